// Formula objects on a loaded canvas: their caption entries and selection, the removal of a
// running strategy, formula application and notices, strategy application, signals to the
// host and listeners, and the trading-mode guard.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "stratlab/canvas/chart_request.h"
#include "stratlab/objects/system.h"
#include "basekit/scriptchart.h"
#include "script_chart_recorder.h"
#include "loaded_canvas_fixture.h"
#include "modal_script.h"
#include "formulacore/backtest.h"
#include "stratlab/reports/performancereport.h"
#include "stratlab/reports/systemperformancewnd.h"
#include "platform/testing/capture.h"
#include "stratlab/objects/indicator.h"
#include "stratlab/objects/paintbar.h"
#include "stratlab/objects/showme.h"
#include "pixelcanvas.h"
#include "stratengine/settings.h"
#include "stratengine/signals.h"
#include "stratengine/tradepage.h"

namespace canvas_strategies_test {

using charttests::LoadedCanvasTest;

// Fills in just the name, kind and path. Tests that need a formula with its data use WithData,
// which starts from such a record.
_FORMULA_BASICINFO Identity(const char* lpszName, int nKind, const char* lpszPath) {
  _FORMULA_BASICINFO f;
  f.name = lpszName;
  f.kind = nKind;
  f.path = lpszPath;
  return f;
}

class FormulaObjectsTest : public LoadedCanvasTest {
 protected:
  // Puts a strategy on the price pane without going through the trade settings dialog. nMode
  // becomes Setup.Excute: 0 places no orders, 1 orders after an alert and 2 orders automatically.
  // The record and the info are locals, so the chart object may not keep pointers to them.
  CSystem* AddStrategy(int nMode) {
    _FORMULA_BASICINFO formula = Identity("Cross", 5, "C:\\F\\Cross.qst");
    SYSTRADE_INFO info;
    info.Name = "Cross";
    info.Setup.Excute = nMode;
    auto* object = main_stock_->AddFormulaChart(FORMULA_OBJECT_STRATEGY, new CSystem(FORMULA_OBJECT_STRATEGY, formula),
                                                price_pane_, &formula, 0, &info, 0, '0');
    return static_cast<CSystem*>(object);
  }
  // Finds the entry by the object's address. The result is null when the pane has no entry for it,
  // so callers check before they read the rectangle or the text.
  SUBCANVAS_CAPTION_ITEM* CaptionOf(CSubCanvas* pPane, CDrawObject* pObject) {
    for (int i = 0; i < pPane->GetCaption()->GetItemCount(); ++i)
      if (pPane->GetCaption()->GetItem(i)->pObject == pObject) return pPane->GetCaption()->GetItem(i);
    return nullptr;
  }
};

// The objects are added with a null object argument, so AddFormulaChart has to create the class
// that matches each kind itself. The dynamic casts check that choice.
TEST_F(FormulaObjectsTest, EachObjectDrawsItsCaptionEntryAndIsSelectedThere) {
  _FORMULA_BASICINFO ma = Identity("MA", 1, "C:\\F\\MA.qid");
  _FORMULA_BASICINFO find = Identity("Gap", 6, "C:\\F\\Gap.qsm");
  _FORMULA_BASICINFO paint = Identity("Hot", 7, "C:\\F\\Hot.qpb");
  CFormulaChart* indicator =
      main_stock_->AddFormulaChart(FORMULA_OBJECT_INDICATOR, nullptr, price_pane_, &ma, 0, nullptr, 0, '1');
  CFormulaChart* showMe =
      main_stock_->AddFormulaChart(FORMULA_OBJECT_SHOWME, nullptr, price_pane_, &find, 0, nullptr, 0, '0');
  CFormulaChart* paintBar =
      main_stock_->AddFormulaChart(FORMULA_OBJECT_PAINTBAR, nullptr, price_pane_, &paint, 0, nullptr, 0, '0');
  ASSERT_NE(indicator, nullptr);
  EXPECT_NE(dynamic_cast<CIndicator*>(indicator), nullptr);
  EXPECT_NE(dynamic_cast<CShowMe*>(showMe), nullptr);
  EXPECT_NE(dynamic_cast<CPaintBar*>(paintBar), nullptr);
  EXPECT_EQ(indicator->GetDisplayOption(), '1');
  EXPECT_EQ(CCanvas::GetObjectOrderWeight(showMe), 150);
  // With neither an object nor a formula to build one from, a strategy cannot be added and the
  // call gives null.
  EXPECT_EQ(main_stock_->AddFormulaChart(FORMULA_OBJECT_STRATEGY, nullptr, price_pane_, nullptr, 0, nullptr, 0, '0'),
            nullptr);
  canvas_->GetCanvasPropertyP()->info.SubTitleKind = 2;  // every object's entry
  // The entries are brought up to date first and painted second. The rectangles and texts are read
  // after both steps.
  canvas_->UpdateCursorCaptions();
  stratlabtest::PixelCanvas pixels(1200, 800);
  price_pane_->PaintCaption(&pixels.dc(), 2);

  for (CFormulaChart* object : {indicator, showMe, paintBar}) {
    SUBCANVAS_CAPTION_ITEM* item = CaptionOf(price_pane_, object);
    ASSERT_NE(item, nullptr) << object->GetName().GetString();
    // An object in the price pane is named with the symbol and ends in a blank.
    const std::string name =
        std::string(main_stock_->GetStockName().GetString()) + " " + object->GetName().GetString() + "  ";
    // For a symbol S and the indicator MA the expected text is S, one blank, MA and two blanks.
    EXPECT_EQ(std::string(item->strPlain.GetString()), name);
    const CRect rect(item->rect);
    ASSERT_FALSE(rect.IsRectEmpty());
    // A hit test in the middle of the caption rectangle must give back the object itself, which is
    // how a click on the caption selects it.
    EXPECT_EQ(canvas_->FindObjectAtPoint(rect.CenterPoint().x, rect.CenterPoint().y, 1), object);
  }
  main_stock_->RemoveAllFormulaCharts();
}

// The answer is prepared in every case, even where no question is expected. With mode 0 the answer
// on hand is No and the strategy still goes, which shows that nobody was asked.
TEST_F(FormulaObjectsTest, ARunningStrategyGoesOnlyWhenTheUserAgrees) {
  // The field asked tells whether a message box must appear, and label is the name of the order
  // mode its text must contain. For mode 0 the label is empty because no text is looked at.
  struct Case {
    int mode;
    int answer;
    bool asked, removed;
    const char* label;
  } cases[] = {
      {0, IDNO, false, true, ""},
      {1, IDNO, true, false, "警报后下单"},
      {2, IDNO, true, false, "自动下单"},
      {2, IDYES, true, true, "自动下单"},
  };
  for (const Case& c : cases) {
    // The trace number joins the two inputs. IDYES is 6 and IDNO is 7, so mode 2 answered with Yes
    // shows as 26 and mode 1 answered with No as 17.
    SCOPED_TRACE(c.mode * 10 + c.answer);
    CSystem* strategy = AddStrategy(c.mode);
    ASSERT_NE(strategy, nullptr);
    EXPECT_EQ(main_stock_->GetSystemChart(), strategy);
    main_.texts.clear();
    main_.answer = c.answer;
    // The delete command works on the selected object, so the selection has to be made first.
    canvas_->SetSelectObject(strategy);
    canvas_->OnCommandDeleteFormula();
    ASSERT_EQ(main_.texts.size(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_NE(main_.texts[0].find("Cross"), std::string::npos);
      EXPECT_NE(main_.texts[0].find(c.label), std::string::npos);
    }
    EXPECT_EQ(main_stock_->GetSystemChart() == nullptr, c.removed);
    // Where the user refused, the strategy is still selected. The selection is dropped before the
    // charts are removed, so that the canvas does not hold on to a deleted object.
    canvas_->SetSelectObject(nullptr);
    main_stock_->RemoveAllFormulaCharts();
  }
}


// ---- Signals and trading notices ----

using RecordingListener = charttests::ScriptChartRecorder;

class CanvasSignalsTest : public FormulaObjectsTest {
 protected:
  // The canvas is given the addresses of the two recorders, which are members of the test, so they
  // are taken off before the test object goes. Tests that never added them come through here too,
  // hence removing an unknown listener must do no harm. The null checks cover a set-up that ended
  // early and a chart without a main stock. The base class comes last because it takes down what
  // the lines above still use.
  void TearDown() override {
    if (canvas_) {
      canvas_->RemoveUpdateListener(&first_);
      canvas_->RemoveUpdateListener(&second_);
    }
    if (main_stock_) main_stock_->RemoveAllFormulaCharts();
    FormulaObjectsTest::TearDown();
  }
  // A strategy of the order mode with one account.
  CSystem* OrderingStrategy(int nMode) {
    CSystem* strategy = AddStrategy(nMode);
    SYSTRADE_INFO* info = strategy->GetSysTradeInfo();
    // The tests never free this list or its account: from here on they belong to the strategy's
    // trade info.
    info->Setup.AccountList = new CPtrArray;
    auto* account = new M_ACCOUNT_INFO;
    account->Number = "8800123";
    info->Setup.AccountList->Add(account);
    return strategy;
  }
  RecordingListener first_, second_;
};

// Sends one signal under three chart kinds. The host must get it each time, the listeners only
// under kind 0, and both listeners alike.
TEST_F(CanvasSignalsTest, SignalsReachTheHostAndOnTimeChartsTheListeners) {
  AddStrategy(2);
  canvas_->AddUpdateListener(&first_);
  canvas_->AddUpdateListener(&second_);
  EXPECT_EQ(canvas_->GetUpdateListenerCount(), 2);
  EXPORT_SIGNAL_INFO signal;
  // Six characters are copied without a terminator, and the notice must still read as exactly
  // cu2701.
  std::memcpy(signal.CodeInfo.shortCode, "cu2701", 6);
  signal.SignalName = "Cross up";
  signal.Excute = 2;
  signal.Contracts = 3;
  signal.Type = 1;
  signal.OrderKind = 4;
  signal.Price = 61230.5;
  // Two 32-bit halves in one number, 5 above and 7 below, which makes 21474836487. A copy through
  // a 32-bit type would lose the upper half.
  signal.Time = (5LL << 32) | 7;
  const struct {
    int chartKind;
    size_t heard;
  } cases[] = {{0, 1}, {1, 0}, {2, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chartKind);
    SetMainChartKind(c.chartKind);
    // The host's record keeps growing over the cases, so the check is against its size before the
    // call. The listeners' records are emptied instead and compared with the full count.
    const size_t raised = host_.raised.size();
    first_.signals.clear();
    second_.signals.clear();
    canvas_->OnRiseSignal(&signal, nullptr);
    ASSERT_EQ(host_.raised.size(), raised + 1);
    EXPECT_EQ(host_.raised.back().name, "Cross up");
    ASSERT_EQ(first_.signals.size(), c.heard);
    ASSERT_EQ(second_.signals.size(), c.heard);
  }
  // The last case left the listeners' records empty. Another signal under kind 0 is needed before
  // back() may be used.
  SetMainChartKind(0);
  canvas_->OnRiseSignal(&signal, nullptr);
  const CANVAS_SIGNAL_NOTICE& n = first_.signals.back();
  EXPECT_EQ(std::string(n.code.GetString()), "cu2701");
  EXPECT_EQ(std::string(n.name.GetString()), "Cross up");
  EXPECT_EQ(n.apply, 2);
  EXPECT_EQ(n.count, 3);
  // The names cross over here: the signal's Type arrives as signalKind, and its OrderKind arrives
  // as signalType.
  EXPECT_EQ(n.signalKind, 1);
  EXPECT_EQ(n.signalType, 4);
  EXPECT_EQ(n.price, 61230.5);
  EXPECT_EQ(n.dateTime, (5LL << 32) | 7);  // the stamp as one number
}

TEST_F(CanvasSignalsTest, OpenSignalsReachTheListenersOfATimeChart) {
  canvas_->AddUpdateListener(&first_);
  CPtrArray none, one;
  // The list holds the address of a plain int, so this test relies on nobody reading through the
  // entry.
  int record = 0;
  one.Add(&record);
  canvas_->OnRiseIncompletionSignal(&none);
  canvas_->OnRiseIncompletionSignal(&one);
  // Two calls were made and one is counted, because the empty list is not passed on.
  EXPECT_EQ(first_.openCalls, 1);
  SetMainChartKind(2);
  canvas_->OnRiseIncompletionSignal(&one);
  // Still 1: under chart kind 2 the same list does not reach the listener.
  EXPECT_EQ(first_.openCalls, 1);
  SetMainChartKind(0);
}

// The log needs a strategy and an execution object in that strategy. The three calls add one
// condition at a time, and the host hears only the last.
TEST_F(CanvasSignalsTest, TheSystemLogGoesToTheHostWithItsFlagsAndLength) {
  canvas_->NotifyMainSystemLog();
  EXPECT_EQ(host_.Count(1001), 0);
  CSystem* strategy = AddStrategy(1);
  canvas_->NotifyMainSystemLog();
  EXPECT_EQ(host_.Count(1001), 0);  // no execution object
  strategy->SetExecuteLang(new CExecuteLang, nullptr);
  canvas_->NotifyMainSystemLog();
  ASSERT_EQ(host_.Count(1001), 1);
  EXPECT_EQ(host_.systemLogFlags, "00000");
  // The host is told the length separately, and it must match the text that came with it.
  EXPECT_EQ(host_.systemLogCount, static_cast<int>(host_.systemLogText.size()));
}

// CheckTradeModeChange answers 1 when the change may go ahead and 0 when it must stop. With a
// listener connected the user's answer decides. With no listener and a strategy in mode 0 the
// change passes without a question or a dialog.
TEST_F(CanvasSignalsTest, AnItemChangeWhileListenersAreConnectedAsksFirst) {
  canvas_->AddUpdateListener(&first_);
  main_.answer = IDNO;
  EXPECT_EQ(canvas_->CheckTradeModeChange("al2702", -1), 0);
  ASSERT_EQ(main_.texts.size(), 1u);
  EXPECT_NE(main_.texts[0].find("目前已使用图表数据"), std::string::npos) << main_.texts[0].size();
  main_.answer = IDYES;
  EXPECT_EQ(canvas_->CheckTradeModeChange("al2702", -1), 1);  // no strategy: nothing more
  canvas_->RemoveUpdateListener(&first_);
  // The two questions above are still recorded, so the list is emptied before the silent case.
  main_.texts.clear();
  AddStrategy(0);
  EXPECT_EQ(canvas_->CheckTradeModeChange("al2702", -1), 1);
  EXPECT_TRUE(main_.texts.empty());
  EXPECT_EQ(canvas_->tradeModeDialogs, 0);
}

TEST_F(CanvasSignalsTest, AnOrderingStrategyAsksOrNoticesByTheAccountAndItemFlag) {
  // The first column is the strategy's order mode, the next two are what the host reports, and
  // then come the answers to the message box and to the settings dialog. The last three are
  // expected: the return value, how often the dialog opened, and the order mode left behind. In
  // the second row the user says No to keeping mode 1, the dialog opens once and is accepted, and
  // its mode 0 replaces the 1.
  struct Case {
    int mode, accountAnswer, orderFlag, answer, dialogAnswer;
    const char* text;
    int result, dialogs, modeAfter;
  } cases[] = {
      {2, 0, 1, IDYES, IDOK, "是否继续维持当前设置", 1, 0, 2},
      {1, 0, 1, IDNO, IDOK, "是否继续维持当前的设置", 1, 1, 0},
      {2, 1, 1, IDOK, IDCANCEL, "请确认程序化交易设置", 0, 1, 2},
      {1, 0, 0, IDOK, IDOK, "当前设置为警报下单.\n\n请确认", 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CSystem* strategy = OrderingStrategy(c.mode);
    host_.accountAnswer = c.accountAnswer;
    host_.orderFlag = c.orderFlag;
    main_.answer = c.answer;
    main_.texts.clear();
    canvas_->tradeModeDialogs = 0;
    // The third row cancels the dialog, so the call returns 0 and the strategy stays in mode 2.
    canvas_->tradeAnswer = c.dialogAnswer;
    // This is the mode an accepted dialog hands back. It explains the 0 in the last column of the
    // rows where the dialog ends with OK.
    canvas_->tradeMode = 0;
    EXPECT_EQ(canvas_->CheckTradeModeChange("al2702", -1), c.result);
    ASSERT_EQ(main_.texts.size(), 1u);
    // The questions of the first two rows differ by a single character, so the search also tells
    // the text for automatic orders from the one for alert orders.
    EXPECT_NE(main_.texts[0].find(c.text), std::string::npos) << main_.texts[0];
    EXPECT_EQ(canvas_->tradeModeDialogs, c.dialogs);
    // Read through the pointer taken before the call, so the dialog's result must change this
    // strategy in place.
    EXPECT_EQ(strategy->GetSysTradeInfo()->Setup.Excute, c.modeAfter);
    main_stock_->RemoveAllFormulaCharts();
  }
  host_.orderFlag = 0;
}

// A wParam of 1 leaves the mode alone and returns 0. A wParam of 0 turns mode 2 into 1 and returns
// 1. Sent again, it finds no automatic orders left to turn down and returns 0.
TEST_F(CanvasSignalsTest, TradeSettingMessageTurnsAutomaticOrdersIntoAlertOrders) {
  CSystem* strategy = AddStrategy(2);
  EXPECT_EQ(canvas_->SendMessage(WM_CANVAS_TRADE_SETTING, 1, 0), 0);
  EXPECT_EQ(strategy->GetSysTradeInfo()->Setup.Excute, 2);
  EXPECT_EQ(canvas_->SendMessage(WM_CANVAS_TRADE_SETTING, 0, 0), 1);
  EXPECT_EQ(strategy->GetSysTradeInfo()->Setup.Excute, 1);
  EXPECT_EQ(canvas_->SendMessage(WM_CANVAS_TRADE_SETTING, 0, 0), 0);
}

TEST_F(CanvasSignalsTest, FrameMessagesActivateTheCanvasAndReachItsStrategy) {
  EXPECT_EQ(canvas_->SendMessage(WM_CANVAS_FRAME_ACTIVATE, 0, 0), 0);
  EXPECT_EQ(frame_->GetActiveCanvas(), canvas_);
  // Added in mode 0, so that the delete message below removes it without asking.
  CSystem* strategy = AddStrategy(0);
  EXPECT_EQ(canvas_->SendMessage(WM_CANVAS_EDIT_STRATEGY, 0, 0), 0);
  // The edit message selects the strategy by itself, since the test made no selection.
  EXPECT_EQ(canvas_->GetSelectObject(), strategy);
  EXPECT_EQ(canvas_->SendMessage(WM_CANVAS_DELETE_STRATEGY, 0, 0), 0);
  EXPECT_EQ(main_stock_->GetSystemChart(), nullptr);
  // Emptied so that the comparison below sees just what the last message caused, a single command
  // to the frame.
  frame_->commands.clear();
  EXPECT_EQ(canvas_->SendMessage(WM_CANVAS_FRAME_ACTIVATE_COMMAND, 0, 0), 0);
  EXPECT_EQ(frame_->commands, std::vector<UINT>{8251});
}

// ---- Strategy application ----

class StrategyApplyTest : public CanvasSignalsTest {};

// The refusal is checked on both ways in: ApplySystemWithInfo with ready settings and
// ApplySystemWithSettings, which would open the dialog. Each must show one message and return 0.
TEST_F(StrategyApplyTest, ChartKindsThatTakeNoStrategyShowTheirMessage) {
  _FORMULA_BASICINFO formula = Identity("Cross", 3, "C:\\F\\Cross.qsg");
  SYSTRADE_INFO given;
  given.Name = "Cross";
  const struct {
    int chartKind;
    bool withInfo;
    const char* text;
  } cases[] = {{2, true, "P&F"}, {1, true, "삼선전환도"}, {3, false, "相关图表类型上无法适用系统"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    SetMainChartKind(c.chartKind);
    main_.texts.clear();
    const int applied =
        c.withInfo ? canvas_->ApplySystemWithInfo(nullptr, &formula, &given) : canvas_->ApplySystemWithSettings(formula);
    EXPECT_EQ(applied, 0);
    ASSERT_EQ(main_.texts.size(), 1u);
    EXPECT_NE(main_.texts[0].find(c.text), std::string::npos);
    EXPECT_EQ(main_stock_->GetSystemChart(), nullptr);
    // An origin is recorded when the settings dialog is asked for. An empty list shows that the
    // refusal came before the dialog.
    EXPECT_TRUE(canvas_->origins.empty());
  }
  SetMainChartKind(0);
}

TEST_F(StrategyApplyTest, TheSettingsDialogLearnsTheFormulasOrigin) {
  // The origin depends on kind, folder and extension together. Kind 5 gives 5 under
  // Conditionbuilder\Compound and 4 under Strategy, while kind 3 gives 7 for the extension QESG
  // and 0 for qsg, although both lie in the same folder.
  const struct {
    const char* path;
    int kind, origin;
  } cases[] = {
      {"D:\\Tiv\\TivLang\\Conditionbuilder\\Compound\\Mix.qst", 5, 5},
      {"D:\\Tiv\\TivLang\\Strategy\\Mix.qst", 5, 4},
      {"D:\\Tiv\\TivLang\\Signal\\Mix.QESG", 3, 7},
      {"D:\\Tiv\\TivLang\\Signal\\Mix.qsg", 3, 0},
  };
  // Cancelling makes every call return 0 after the origin was recorded, so no strategy from one
  // case is left for the next.
  canvas_->tradeAnswer = IDCANCEL;
  for (const auto& c : cases) {
    _FORMULA_BASICINFO formula = Identity("Mix", c.kind, c.path);
    EXPECT_EQ(canvas_->ApplySystemWithSettings(formula), 0);
    ASSERT_FALSE(canvas_->origins.empty());
    EXPECT_EQ(canvas_->origins.back(), c.origin) << c.path;
  }
  EXPECT_EQ(main_stock_->GetSystemChart(), nullptr);
}

// The new strategy must take over the account list and the extra block of the old one, although
// the dialog supplies neither.
TEST_F(StrategyApplyTest, ASecondStrategyReplacesTheFirstAndKeepsItsAccountsAndBlock) {
  CSystem* first = OrderingStrategy(1);
  // A raw block stands in the old strategy's settings as something whose contents only the host
  // knows. Its address is what the test follows.
  void* block = ::operator new(8);
  first->GetSysTradeInfo()->Setup.ExtInfo = block;
  canvas_->tradeAnswer = IDOK;
  canvas_->tradeMode = 1;
  _FORMULA_BASICINFO formula = Identity("Breakout", 3, "C:\\F\\Breakout.qsg");
  ASSERT_EQ(canvas_->ApplySystemWithSettings(formula), 1);
  // From here on first may no longer be used, because the strategy it points to has been replaced.
  CSystem* second = main_stock_->GetSystemChart();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(std::string(second->GetName().GetString()), "Breakout");
  int strategies = 0;
  CObList* list = main_stock_->GetFormulaChartObjectList();
  // GetNext moves pos forward itself, which is why the loop has no step of its own.
  for (POSITION pos = list->GetHeadPosition(); pos;)
    strategies += dynamic_cast<CSystem*>(list->GetNext(pos)) != nullptr;
  EXPECT_EQ(strategies, 1);
  const SYSTRADE_SETUP& setup = second->GetSysTradeInfo()->Setup;
  ASSERT_NE(setup.AccountList, nullptr);
  ASSERT_EQ(setup.AccountList->GetSize(), 1);
  EXPECT_EQ(std::string(static_cast<M_ACCOUNT_INFO*>(setup.AccountList->GetAt(0))->Number.GetString()), "8800123");
  // The host was asked exactly once to copy a block, and the source was the old strategy's.
  EXPECT_EQ(host_.copiedExtBlocks, std::vector<void*>{block});
  EXPECT_NE(setup.ExtInfo, nullptr);
  EXPECT_EQ(second->GetSubCanvas(), price_pane_);
}

// Settings given by the caller are used without a dialog, but the strategy must work on copies,
// all the way down to the single account records.
TEST_F(StrategyApplyTest, AFirstStrategyWithGivenSettingsOrdersThroughCopiesOfTheGivenAccounts) {
  SYSTRADE_INFO given;
  given.Name = "Cross";
  given.Setup.Excute = 2;
  given.Setup.EnterPrice = 1;
  given.Setup.ExitPrice = 1;
  given.Setup.AccountList = new CPtrArray;
  auto* account = new M_ACCOUNT_INFO;
  account->Number = "8800123";
  account->Password = "pw";
  account->Quantity = 1;
  given.Setup.AccountList->Add(account);
  void* block = ::operator new(8);
  given.Setup.ExtInfo = block;
  _FORMULA_BASICINFO formula = Identity("Cross", 3, "C:\\F\\Cross.qsg");
  ASSERT_EQ(canvas_->ApplySystemWithInfo(nullptr, &formula, &given), 1);
  CSystem* strategy = main_stock_->GetSystemChart();
  ASSERT_NE(strategy, nullptr);
  const SYSTRADE_SETUP& setup = strategy->GetSysTradeInfo()->Setup;
  EXPECT_EQ(setup.Excute, 2);
  ASSERT_NE(setup.AccountList, nullptr);
  // Both the list and the record in it must be new objects. Sharing either would leave two owners,
  // and freeing the caller's blocks at the end would pull the accounts from under the strategy.
  EXPECT_NE(setup.AccountList, given.Setup.AccountList);
  ASSERT_EQ(setup.AccountList->GetSize(), 1);
  auto* copy = static_cast<M_ACCOUNT_INFO*>(setup.AccountList->GetAt(0));
  EXPECT_NE(copy, account);
  EXPECT_STREQ(copy->Number, "8800123");
  EXPECT_STREQ(copy->Password, "pw");
  EXPECT_EQ(copy->Quantity, 1);
  EXPECT_EQ(host_.copiedExtBlocks, std::vector<void*>{block});
  EXPECT_NE(setup.ExtInfo, block);
  // The caller's blocks stay its own.
  EXPECT_STREQ(account->Number, "8800123");
  // The account records go first, while the list that leads to them still exists, and then the
  // list and the block.
  CSystemSettingMemePage::RemoveAllAccountInfo(given.Setup.AccountList);
  delete given.Setup.AccountList;
  ::operator delete(block);
}

// Once the dialog is accepted, a stop loss by price leads to one more question, and No to it makes
// the whole call return 0. Without the price setting nothing is asked, even though No is the
// prepared answer.
TEST_F(StrategyApplyTest, ForcedExitsByPriceAsk62696) {
  _FORMULA_BASICINFO formula = Identity("Cross", 3, "C:\\F\\Cross.qsg");
  const struct {
    bool byPrice;
    int answer, result;
    size_t asked;
  } cases[] = {{false, IDNO, 1, 0}, {true, IDYES, 1, 1}, {true, IDNO, 0, 1}};
  canvas_->tradeAnswer = IDOK;
  for (const auto& c : cases) {
    canvas_->stopLossByPrice = c.byPrice;
    main_.answer = c.answer;
    main_.texts.clear();
    SYSTRADE_INFO out;
    EXPECT_EQ(canvas_->ShowSystemTradeSetting(&formula, &out), c.result);
    ASSERT_EQ(main_.texts.size(), c.asked);
    if (c.asked) EXPECT_NE(main_.texts[0].find("强制平仓"), std::string::npos);
    // The name is filled in for every outcome, including the case that returns 0.
    EXPECT_EQ(std::string(out.Name.GetString()), "Cross");
  }
  // With the dialog cancelled the result is 0, whatever the question would have brought.
  canvas_->tradeAnswer = IDCANCEL;
  SYSTRADE_INFO out;
  EXPECT_EQ(canvas_->ShowSystemTradeSetting(&formula, &out), 0);
}

TEST_F(StrategyApplyTest, DailySignalOnADailyRevisedChartRemovesAnActiveSignal) {
  // A copy of the property is changed and then set as a whole, so the rest of the request stays as
  // the fixture loaded it.
  CHART_PROPERTY property = main_stock_->GetChartProperty();
  property.request.bongjugi_kind = 4;
  property.request.sujungjuga = 1;
  main_stock_->SetProperty(&property);
  canvas_->SetSignalRequest(1, 0);
  // Without this check the test would also pass if the signal had never been active.
  ASSERT_EQ(canvas_->IsTradingSignalActive(), 1);
  // Mode 0 keeps the removal below free of the question that running strategies bring up.
  CSystem* signal = AddStrategy(0);
  signal->GetSysTradeInfo()->RunState[1] = 1;
  // One command has two effects that must go together: the request is no longer active, and the
  // strategy on the chart is removed.
  canvas_->OnTradingSignalCommand(CCanvas::ID_TRADING_SIGNAL_DAILY);
  EXPECT_EQ(canvas_->IsTradingSignalActive(), 0);
  EXPECT_EQ(main_stock_->GetSystemChart(), nullptr);
}

// A request is put in the pending state, and the reply is eight bytes that do not form a formula
// record. The call must return 0 and set the request's kind to 0 with nothing marked as received.
TEST_F(StrategyApplyTest, AReceivedSignalThatCannotBeReadResetsTheRequest) {
  canvas_->SetSignalRequest(0, 1);
  EXPECT_EQ(canvas_->GetSignalRequestPending(), 1);
  const char junk[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(canvas_->RcvTivSignalSystem(const_cast<char*>(junk), sizeof junk), 0);
  EXPECT_EQ(canvas_->GetTivSignalReqInfo()->kind, 0);
  EXPECT_EQ(canvas_->IsSignalReceived(), 0);
  // A null pointer with length zero is a reply that can arrive too, and it is turned down the same
  // way.
  EXPECT_EQ(canvas_->RcvTivSignalSystem(nullptr, 0), 0);
}

// ---- Formula application and notices ----

class FormulaApplyTest : public CanvasSignalsTest {
 protected:
  // A formula of the kind with its data, drawn over the price chart when asked.
  static _FORMULA_BASICINFO WithData(const char* lpszName, int nKind, int nScaleMode) {
    // Every formula gets the same path. It serves as identity here and is not read as a file;
    // tests that save a formula set their own path afterwards.
    _FORMULA_BASICINFO f = Identity(lpszName, nKind, "C:\\F\\x.qid");
    CFormulaManager manager;
    manager.LoadNewFormula(&f);
    // Kind and name are set again after the load, so they hold whatever LoadNewFormula did to the
    // record.
    f.kind = nKind;
    f.name = lpszName;
    // The data has this type for kind 1 alone, so the cast must stay behind the test of the kind.
    if (nKind == 1) static_cast<INDICATOR*>(f.data)->scale.scaleMode = nScaleMode;
    CString text = nKind == 7 ? "PlotPaintBar(High, Low);" : "Plot1(Close);";
    // A formula's body holds its text in the form SecurityTempSet gives it, so plain text has to
    // pass through this call before it is stored.
    CFormulaManager::SecurityTempSet(text, 1);
    CFormulaManager::GetFormulaBody(&f)->text = text;
    // The returned record carries loaded data, and the caller has to free it with
    // DeleteFormulaPointer.
    return f;
  }
};

// For indicators the scale mode decides: 3 draws over the price chart, and 0 opens a pane of its
// own. Kinds 6 and 7 go into the price pane although their scale mode is 0.
TEST_F(FormulaApplyTest, IndicatorsOverThePriceChartShowMeAndPaintBarGoIntoThePricePane) {
  const struct {
    int kind, scaleMode;
    bool pricePane;
  } cases[] = {{1, 3, true}, {1, 0, false}, {6, 0, true}, {7, 0, true}};
  for (const auto& c : cases) {
    // The trace shows kind and scale mode as one number: 13 is kind 1 with mode 3, and 60 is kind
    // 6 with mode 0.
    SCOPED_TRACE(c.kind * 10 + c.scaleMode);
    const int panes = canvas_->GetSubCanvasCount();
    _FORMULA_BASICINFO formula = WithData("F", c.kind, c.scaleMode);
    CFormulaChart* object = canvas_->InsertFormulaObject(formula, 1, '0');
    // The caller's data is freed before the object is looked at, so the object must have made its
    // own copy.
    CFormulaManager::DeleteFormulaPointer(&formula, FALSE);
    ASSERT_NE(object, nullptr);
    EXPECT_NE(object->GetActiveExecuteLang(), nullptr);  // compiled
    EXPECT_EQ(object->GetSubCanvas() == price_pane_, c.pricePane);
    EXPECT_EQ(canvas_->GetSubCanvasCount(), panes + (c.pricePane ? 0 : 1));
    EXPECT_EQ(canvas_->sheets, 0);  // the formula had its data
    main_stock_->RemoveFormulaChartEx(object);
    EXPECT_EQ(canvas_->GetSubCanvasCount(), panes);  // an emptied pane goes
  }
  EXPECT_EQ(canvas_->RemoveSubCanvas(nullptr), 0);
  // The first call makes a new pane. The second, with 2 and that pane's index, must find the
  // existing one and not add another.
  CSubCanvas* extra = canvas_->GetInsertSubCanvas(0, 0);
  EXPECT_EQ(canvas_->GetInsertSubCanvas(2, canvas_->GetSubCanvasIndex(extra)), extra);
  EXPECT_EQ(canvas_->RemoveSubCanvas(extra), 1);
  // The pane is already gone and only its old address is passed. The canvas has to look the
  // address up in its list and may not read through it.
  EXPECT_EQ(canvas_->RemoveSubCanvas(extra), 0);
}

// Scale mode 0 would give this indicator its own pane, so an unchanged pane count shows that a
// failed compile leaves nothing half built.
TEST_F(FormulaApplyTest, AFormulaThatDoesNotCompileLeavesNoObjectNorPane) {
  const int panes = canvas_->GetSubCanvasCount();
  _FORMULA_BASICINFO formula = WithData("Broken", 1, 0);
  // The closing bracket is missing. The text replaces the valid one that WithData stored.
  CString text = "Plot1(Close";
  CFormulaManager::SecurityTempSet(text, 1);
  CFormulaManager::GetFormulaBody(&formula)->text = text;
  // Emptied so that the count at the end covers this insertion alone.
  legacykit::TIV_AFX_DATA::GetData().arLoadMessages.RemoveAll();
  EXPECT_EQ(canvas_->InsertFormulaObject(formula, 1, '0'), nullptr);
  CFormulaManager::DeleteFormulaPointer(&formula, FALSE);
  EXPECT_EQ(canvas_->GetSubCanvasCount(), panes);
  EXPECT_TRUE(main_stock_->GetFormulaChartObjectList()->IsEmpty());
  EXPECT_EQ(Messages().size(), 1u);  // the compile error
}

// The formula is saved to a real file first, because the records inserted later carry a path and
// no data. That makes InsertFormulaObject load the formula itself.
TEST_F(FormulaApplyTest, ThePreviewSheetOpensOnlyWhenItsKeyIsSet) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / "canvas_preview_formulas";
  fs::create_directories(folder);
  _FORMULA_BASICINFO file = WithData("Preview", 1, 0);
  file.path = (folder / "Preview.qid").string().c_str();
  CFormulaManager::GetFormulaHeader(&file)->verified = 1;
  CFormulaManager manager;
  // SaveFormula reports success with 0.
  ASSERT_EQ(manager.SaveFormula(&file), 0);
  CFormulaManager::DeleteFormulaPointer(&file, FALSE);
  // With the key at 0 the formula goes straight in and no sheet is opened. With the key at 1 the
  // sheet opens once, and its answer decides whether the object is inserted.
  const struct {
    const char* key;
    int answer;
    bool inserted;
    int sheets;
  } cases[] = {{"0", IDOK, true, 0}, {"1", IDCANCEL, false, 1}, {"1", IDOK, true, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + std::to_string(c.answer));
    ::WritePrivateProfileString("Preview_Sec", "Prev_indicator_dlg", c.key, ".\\TivCanvas.ini");
    // The counter starts again in each case, so the expected numbers are per insertion.
    canvas_->sheets = 0;
    canvas_->sheetAnswer = c.answer;
    _FORMULA_BASICINFO formula = Identity("Preview", 1, file.path);
    CFormulaChart* object = canvas_->InsertFormulaObject(formula, 1, '0');
    EXPECT_EQ(object != nullptr, c.inserted);
    EXPECT_EQ(canvas_->sheets, c.sheets);
    EXPECT_EQ(formula.data, nullptr);  // the caller's record stays without data
    if (object) main_stock_->RemoveFormulaChartEx(object);
  }
  // The sheet's Cancel frees what it loaded.
  ::WritePrivateProfileString("Preview_Sec", "Prev_indicator_dlg", "1", ".\\TivCanvas.ini");
  canvas_->sheetAnswer = IDCANCEL;
  _FORMULA_BASICINFO loaded = Identity("Preview", 1, file.path);
  EXPECT_EQ(canvas_->ShowFormulaPropertySheet(canvas_, &loaded, 1, 0), 0);
  EXPECT_EQ(loaded.data, nullptr);
  ::WritePrivateProfileString("Preview_Sec", nullptr, nullptr, ".\\TivCanvas.ini");
  // The calls that take an error code do not throw, so a file that cannot be removed does not fail
  // the test.
  std::error_code ignored;
  fs::remove("TivCanvas.ini", ignored);
  fs::remove_all(folder, ignored);
}

// Sends a whole chart request with one series, two indicators, a strategy and a listener. The
// indicators are named without a path, so they must be found in the formula folder, which is moved
// to a temporary root for the length of the test.
TEST_F(FormulaApplyTest, ASetChartRequestAppliesItsIndicatorsAndStrategy) {
  namespace fs = std::filesystem;
  // The root is shared by the whole process, so the old value is kept and put back at the end.
  const std::string savedRoot = CFormulaManager::GetExcuteDirectory();
  const fs::path root = fs::temp_directory_path() / "canvas_setchart_formulas";
  std::string sub = CFormulaManager::GetFormulaPath(1).GetString();
  // The formula path comes with backslashes, which this file system does not take as separators,
  // so they are turned before the folder is made.
  std::replace(sub.begin(), sub.end(), '\\', '/');
  fs::create_directories(root.string() + sub);
  CFormulaManager::SetExecuteDirectory(root.string().c_str());
  // The two differ in scale mode only. By the rule tested above, OverPrice must land in the price
  // pane and OwnPane in a new one.
  for (const auto& [name, scale] : {std::pair<const char*, int>{"OverPrice", 3}, {"OwnPane", 0}}) {
    _FORMULA_BASICINFO file = WithData(name, 1, scale);
    file.path = CString(root.string().c_str()) + CFormulaManager::GetFormulaPath(1) + name +
                CFormulaManager::GetFormulaDotExtension(1);
    CFormulaManager::GetFormulaHeader(&file)->verified = 1;
    CFormulaManager manager;
    ASSERT_EQ(manager.SaveFormula(&file), 0) << file.path.GetString();
    CFormulaManager::DeleteFormulaPointer(&file, FALSE);
  }
  CHART_SET_SERIES daily{"cu2701", 60, 1, 4, 0, 0, 0, -1};
  // Both arrays hold addresses of locals, which therefore have to live until SetChart has
  // returned.
  CPtrArray items, indicators;
  items.Add(&daily);
  CHART_SET_INDICATOR over, own;
  over.name = "OverPrice";
  own.name = "OwnPane";
  indicators.Add(&over);
  indicators.Add(&own);
  TRADE_INFO trade{};
  trade.PyramidingMode = 2;
  CHART_SET_STRATEGY strategy;
  strategy.kind = 2;
  strategy.name = "Cross";
  strategy.tradeInfo = &trade;
  CHART_SET_REQUEST request;
  request.series = &items;
  request.indicators = &indicators;
  request.strategy = &strategy;
  request.title = "popup";
  RecordingListener listener;
  request.listener = &listener;
  // The result is kept and not asserted at once, so that main_stock_ can be refreshed first.
  // SetChart builds a new chart, and a failed assertion leads straight to TearDown, which would
  // otherwise use the old stock.
  const bool built = canvas_->SetChart(&request, 1, nullptr, nullptr, '0') == 1;
  main_stock_ = canvas_->GetMainStock();
  ASSERT_TRUE(built);
  CStock* main = main_stock_;
  ASSERT_NE(main, nullptr);
  // The price pane is fetched anew, because price_pane_ was taken from the chart that has just
  // been replaced.
  CSubCanvas* pricePane = main->GetPriceChart()->GetSubCanvas();
  CFormulaChart* overPrice = canvas_->FindFormulaObjectByName(FORMULA_OBJECT_INDICATOR, "OverPrice");
  CFormulaChart* ownPane = canvas_->FindFormulaObjectByName(FORMULA_OBJECT_INDICATOR, "OwnPane");
  ASSERT_NE(overPrice, nullptr);
  ASSERT_NE(ownPane, nullptr);
  EXPECT_EQ(overPrice->GetSubCanvas(), pricePane);
  EXPECT_NE(ownPane->GetSubCanvas(), pricePane);
  CSystem* system = main->GetSystemChart();
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->GetSysTradeInfo()->Setup.Trade.PyramidingMode, 2);
  EXPECT_EQ(system->GetSubCanvas(), pricePane);
  EXPECT_EQ(canvas_->GetUpdateListenerCount(), 1);
  // This recorder is a local that TearDown does not know about, so it has to be taken off before
  // it goes out of scope.
  canvas_->RemoveUpdateListener(&listener);
  // A missing indicator ends the call.
  CHART_SET_INDICATOR missing;
  missing.name = "NoSuchFormula";
  // RemoveAll drops the pointers and frees nothing, which suits entries that are locals.
  indicators.RemoveAll();
  indicators.Add(&missing);
  request.strategy = nullptr;
  EXPECT_EQ(canvas_->SetChart(&request, 1, nullptr, nullptr, '0'), 0);
  // Refreshed after the failed call as well, since it may have changed the main stock before it
  // gave up.
  main_stock_ = canvas_->GetMainStock();
  CFormulaManager::SetExecuteDirectory(savedRoot.c_str());
  std::error_code ignored;
  fs::remove_all(root, ignored);
}

// ---- Formulas that arrive in frames ----

class ServerFormulaTest : public FormulaApplyTest {
 protected:
  // The formula's record as the data server sends it.
  static std::vector<char> Record(_FORMULA_BASICINFO& formula) {
    // Writes the formula through an archive into memory and returns the bytes as a vector, which
    // tests can put in a frame or cut short.
    CMemFile file;
    {
      CArchive ar(&file, CArchive::store);
      EXPECT_EQ(CFormulaManager::SerializeFormula(ar, &formula), 0);
      // The archive buffers what it writes. It is closed before the file's length is taken, or the
      // last bytes would be missing.
      ar.Close();
    }
    std::vector<char> out(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    // An empty vector may have no buffer, so nothing is read into it.
    if (!out.empty()) file.Read(out.data(), UINT(out.size()));
    return out;
  }
  // A server indicator's frame: the length field as given (padded to 8), the name, the record.
  static std::vector<char> Frame(const std::string& lengthField, const char* lpszName, const std::vector<char>& record) {
    SERVER_INDICATOR_HEAD head;
    // Blanks fill the head first, so short fields end in blanks and not in zeros: a length of 312
    // is stored as those three digits and five blanks.
    memset(&head, ' ', sizeof head);
    // The smaller of the two sizes is copied, so text that is too long is cut at the end of its
    // field.
    memcpy(head.dataLength, lengthField.data(), std::min(lengthField.size(), sizeof head.dataLength));
    memcpy(head.name, lpszName, std::min(strlen(lpszName), sizeof head.name));
    std::vector<char> frame(reinterpret_cast<const char*>(&head), reinterpret_cast<const char*>(&head) + sizeof head);
    // The record follows the head directly. Its true size need not agree with the length field,
    // which is what the bad frames below make use of.
    frame.insert(frame.end(), record.begin(), record.end());
    return frame;
  }
  // An indicator of the main series that waits for its formula, queued.
  CFormulaChart* QueuePending(const char* lpszName) {
    // With an empty path and no data there is nothing to load from, so the indicator depends on a
    // frame to bring its formula.
    _FORMULA_BASICINFO identity = Identity(lpszName, 1, "");
    CFormulaChart* object = main_stock_->AddFormulaChart(FORMULA_OBJECT_INDICATOR, nullptr, price_pane_, &identity, 0,
                                                         nullptr, 0, '0');
    canvas_->QueueServerIndicator(object);
    return object;
  }
  // Compares addresses and never reads the object, so it may be asked about an indicator that has
  // already been deleted.
  bool Listed(CFormulaChart* pObject) const {
    return main_stock_->GetFormulaChartObjectList()->Find(pObject) != nullptr;
  }
};

// Follows a queued indicator until its frame arrives, then tries a second frame with nothing
// waiting, and last a frame for an indicator that is no longer on the chart.
TEST_F(ServerFormulaTest, AServerIndicatorTakesItsFormulaAndNameFromTheFrame) {
  CFormulaChart* pending = QueuePending("pending");
  // The index counts from 0 and points at the queued indicator whose formula is expected next. It
  // is -1 when none is waiting.
  ASSERT_EQ(canvas_->GetMarketIndicatorIndex(), 0);
  _FORMULA_BASICINFO formula = WithData("on the wire", 1, 0);
  const std::vector<char> record = Record(formula);
  CFormulaManager::DeleteFormulaPointer(&formula, FALSE);
  // The frame's name has blanks at both ends and differs from the one inside the record. The
  // object must end up with the frame's name, trimmed to Server MA.
  std::vector<char> frame = Frame(std::to_string(record.size()), "  Server MA  ", record);
  EXPECT_EQ(canvas_->RcvPurIndicInfo(frame.data(), int(frame.size())), 1);
  // Checked before the object is read, since a refused frame would have removed it.
  ASSERT_TRUE(Listed(pending));
  EXPECT_EQ(std::string(pending->GetName()), "Server MA");
  EXPECT_EQ(pending->GetFormulaFileKind(), KIND_INDICATOR);
  EXPECT_TRUE(pending->GetSelectFormula()->path.IsEmpty());
  EXPECT_NE(pending->GetActiveExecuteLang(), nullptr);
  // Nothing else is to be sent: the list is complete and the fetch idle.
  EXPECT_EQ(canvas_->IsServerIndicatorListDone(), 1);
  EXPECT_EQ(canvas_->GetMarketIndicatorIndex(), -1);
  EXPECT_EQ(canvas_->RcvPurIndicInfo(frame.data(), int(frame.size())), 0);  // none queued at the index

  // One taken off the chart before its definition came is passed over without a message.
  CFormulaChart* removed = QueuePending("removed");
  ASSERT_EQ(canvas_->GetMarketIndicatorIndex(), 0);
  // The object is deleted while it is still queued, so the canvas may not reach through the queued
  // pointer before it has checked the chart's list.
  main_stock_->RemoveFormulaChartEx(removed);
  legacykit::TIV_AFX_DATA::GetData().arLoadMessages.RemoveAll();
  EXPECT_EQ(canvas_->RcvPurIndicInfo(frame.data(), int(frame.size())), 0);
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(canvas_->IsServerIndicatorListDone(), 1);
}

// Whatever is wrong with the frame, the outcome is the same: a result of 0, the waiting indicator
// gone from the chart, nothing left to fetch and exactly one message.
TEST_F(ServerFormulaTest, AFrameWhoseLengthCannotBeTrustedRemovesTheIndicator) {
  _FORMULA_BASICINFO formula = WithData("f", 1, 0);
  const std::vector<char> record = Record(formula);
  CFormulaManager::DeleteFormulaPointer(&formula, FALSE);
  // This record is complete and readable. Its fault is in the text, so it gets past the length
  // checks and fails when it is compiled.
  _FORMULA_BASICINFO broken = WithData("f", 1, 0);
  CString text = "Plot1(Close";
  CFormulaManager::SecurityTempSet(text, 1);
  CFormulaManager::GetFormulaBody(&broken)->text = text;
  const std::vector<char> brokenRecord = Record(broken);
  CFormulaManager::DeleteFormulaPointer(&broken, FALSE);
  const std::string size = std::to_string(record.size());
  // The length field is wrong in the first four rows, the last of them by a single byte too many.
  // In the next two the field is right, but fewer bytes follow: 40 bytes end inside the head, and
  // 20 bytes of record are less than the field promises.
  const struct {
    const char* what;
    std::vector<char> frame;
    int length;  // the bytes received; -1 the whole frame
  } cases[] = {
      {"not a number", Frame("12ab", "X", record), -1},
      {"negative", Frame("-" + size, "X", record), -1},
      {"empty", Frame("", "X", record), -1},
      {"past the bytes received", Frame(std::to_string(record.size() + 1), "X", record), -1},
      {"shorter than its head", Frame(size, "X", record), 40},
      {"a record cut short", Frame(size, "X", std::vector<char>(record.begin(), record.begin() + 20)), -1},
      {"a formula that does not compile", Frame(std::to_string(brokenRecord.size()), "X", brokenRecord), -1},
  };
  // The row is taken by value because the table is const and the canvas wants a pointer to bytes
  // it may change.
  for (auto c : cases) {
    SCOPED_TRACE(c.what);
    legacykit::TIV_AFX_DATA::GetData().arLoadMessages.RemoveAll();
    CFormulaChart* pending = QueuePending("pending");
    // The stated number of received bytes may be smaller than the buffer, so a short delivery is
    // tested without cutting the frame itself.
    const int length = c.length < 0 ? int(c.frame.size()) : c.length;
    EXPECT_EQ(canvas_->RcvPurIndicInfo(c.frame.data(), length), 0);
    EXPECT_FALSE(Listed(pending));
    EXPECT_EQ(canvas_->GetMarketIndicatorIndex(), -1);
    EXPECT_EQ(Messages().size(), 1u);
  }
}

// One error entry point serves several kinds of request, and the request mode set beforehand
// decides who is affected. Mode 6 is used for the waiting indicator and mode 4 for the signal
// system.
TEST_F(ServerFormulaTest, RequestErrorsOfServerIndicatorsAndTheSignalSystem) {
  CFormulaChart* pending = QueuePending("pending");
  legacykit::TIV_AFX_DATA::GetData().arLoadMessages.RemoveAll();
  canvas_->SetReqMode(6);
  EXPECT_EQ(canvas_->RcvNetworkError("server refused"), 1);
  // The error ends the wait: the indicator is removed, the list counts as complete, and the text
  // reaches the user unchanged.
  EXPECT_FALSE(Listed(pending));
  EXPECT_EQ(canvas_->IsServerIndicatorListDone(), 1);
  EXPECT_EQ(Messages(), std::vector<std::string>{"server refused"});

  canvas_->SetSignalRequest(0, 1);
  canvas_->SetReqMode(4);
  EXPECT_EQ(canvas_->RcvNetworkError("no signal"), 0);  // handled, not a stop
  EXPECT_EQ(canvas_->GetTivSignalReqInfo()->kind, 0);
  EXPECT_EQ(canvas_->GetSignalRequestPending(), 0);
  // The first error's message is still in the list, so the second one makes it two.
  EXPECT_EQ(Messages().size(), 2u);
  canvas_->SetReqMode(0);
}

// The counterpart to the junk reply: a signal formula written by the same serializer is accepted,
// the request is marked as received, and its status becomes 2.
TEST_F(ServerFormulaTest, AReadableSignalSystemIsKept) {
  canvas_->SetSignalRequest(0, 0);
  _FORMULA_BASICINFO formula = WithData("signal", KIND_SIGNAL, 0);
  std::vector<char> record = Record(formula);
  CFormulaManager::DeleteFormulaPointer(&formula, FALSE);
  EXPECT_EQ(canvas_->RcvTivSignalSystem(record.data(), int(record.size())), 1);
  EXPECT_EQ(canvas_->IsSignalReceived(), 1);
  EXPECT_EQ(canvas_->GetTivSignalReqInfo()->status, 2);
}

TEST_F(FormulaApplyTest, TheFloatMenuAppliesHereAndTheToolBarThroughTheFrame) {
  canvas_->choice.name = "MA";
  // An unknown kind lets the command run through the chooser without putting an object on the
  // chart. What remains to be seen is which way the choice went.
  canvas_->choice.kind = 9;  // no kind this canvas applies
  canvas_->OnApplyFormulaCommand(CCanvas::ID_APPLY_INDICATOR);
  EXPECT_EQ(canvas_->openDialogs, 1);
  // The first command handles the choice in this canvas, so nothing is passed to the frame. The
  // second command passes the name on.
  EXPECT_TRUE(canvas_->framed.empty());
  canvas_->OnApplyFormulaCommand(CCanvas::ID_APPLY_INDICATOR_ALL);
  EXPECT_EQ(canvas_->framed, std::vector<std::string>{"MA"});
  canvas_->openAnswer = IDCANCEL;
  canvas_->OnApplyFormulaCommand(CCanvas::ID_APPLY_INDICATOR_ALL);
  // The cancelled chooser adds nothing: the one entry is from the call before.
  EXPECT_EQ(canvas_->framed.size(), 1u);
}

TEST_F(FormulaApplyTest, ANoticeForAPathUsedTwiceReloadsItOnce) {
  // Each formula gets the address of one of these counters, so they have to outlive the reloads
  // that add to them.
  int reloadsA = 0, reloadsB = 0, reloadsC = 0;
  auto add = [&](const char* name, const char* path, int* counter) {
    auto* formula = new charttests::TestFormula(FORMULA_OBJECT_INDICATOR, name, path);
    formula->state = 1;
    formula->reapplied = counter;
    main_stock_->AddFormulaList(formula);
  };
  add("MA", "C:\\F\\MA.qid", &reloadsA);
  // The same file as the first one, written in other letter case. Paths must be compared without
  // regard to case for the two to count as one.
  add("MA", "c:\\f\\ma.QID", &reloadsB);
  add("RSI", "C:\\F\\RSI.qid", &reloadsC);
  EXPECT_EQ(canvas_->ReloadFormulasOfKind(FORMULA_OBJECT_INDICATOR), 1);
  EXPECT_EQ(reloadsA + reloadsB, 2);  // each object of the path once
  // Reloading the whole path once for each object would give 2 here and 4 in the sum.
  EXPECT_EQ(reloadsA, 1);
  EXPECT_EQ(reloadsC, 1);
  EXPECT_EQ(canvas_->OnFormulaRenamed("C:\\F\\RSI.qid", "C:\\F\\RSI2.qid"), 1);
  // The notice carries paths only, so the object's new name must come from the file name of the
  // new path.
  EXPECT_NE(canvas_->FindFormulaObjectByName(FORMULA_OBJECT_INDICATOR, "RSI2"), nullptr);
  EXPECT_EQ(canvas_->RemoveFormulaObjectsByName(FORMULA_OBJECT_INDICATOR, "MA"), 1);
  // Both objects named MA went in one call, which leaves just the renamed one.
  EXPECT_EQ(main_stock_->GetFormulaChartObjectList()->GetCount(), 1);
}


// ---- The choosers on the delivered library ----

// The control of that id under the window: the visible one, else any.
HWND Control(HWND hParent, int nId) {
  // The search state is passed through the LPARAM of the enumeration, since the callback is a
  // plain function and cannot capture anything.
  struct Search {
    int id;
    HWND visible = nullptr, any = nullptr;
    static BOOL CALLBACK Visit(HWND hwnd, LPARAM lParam) {
      auto* self = reinterpret_cast<Search*>(lParam);
      // TRUE carries on with the next window, and FALSE further down ends the search.
      if (::GetDlgCtrlID(hwnd) != self->id) return TRUE;
      // The first match is remembered even when hidden. It is the answer if no visible control has
      // the id, as on a page that is not shown.
      if (self->any == nullptr) self->any = hwnd;
      if (!::IsWindowVisible(hwnd)) return TRUE;
      self->visible = hwnd;
      return FALSE;
    }
  } search{nId};
  ::EnumChildWindows(hParent, Search::Visit, reinterpret_cast<LPARAM>(&search));
  return search.visible ? search.visible : search.any;
}

// The row of that name selected alone, as a click leaves it; its index.
int ClickRow(HWND hList, const char* pszName) {
  // The cast is valid only if the handle belongs to a list control, which is up to the caller.
  auto* list = static_cast<CListCtrl*>(CWnd::FromHandle(hList));
  LVFINDINFO find{};
  find.flags = LVFI_STRING;
  find.psz = pszName;
  const int row = list->FindItem(&find);
  // A name that is not in the list gives -1 and leaves the selection as it was.
  if (row < 0) return row;
  // Row -1 means all rows. Clearing them first leaves the wanted row as the only one selected.
  list->SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  list->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  return row;
}

// Keeps a running sum over the last n closes, and gives 0 until n of them exist. For closes 1, 2,
// 3, 4 and n = 3 the sums are 1, 3, 6 and 10 - 1 = 9, so the result is 0, 0, 2, 3.
std::vector<double> MovingAverage(const std::vector<double>& closes, size_t n) {
  std::vector<double> out(closes.size(), 0);
  double sum = 0;
  for (size_t i = 0; i < closes.size(); ++i) {
    sum += closes[i];
    if (i >= n) sum -= closes[i - n];
    out[i] = i + 1 >= n ? sum / static_cast<double>(n) : 0;
  }
  return out;
}

// The indicator chooser's MACD and the strategy chooser's MA cross of the delivered library,
// each chosen by the clicks' messages on the real dialogs; the cross's inputs set in its
// trade settings. MACD gets a pane below the candles; the strategy's position turns on the
// bar after each cross of the two averages (computed here from the bars) and nowhere else;
// the back-test report opened from the chart's menu sums the closed trades of its list.
TEST_F(StrategyApplyTest, TheChoosersApplyTheDeliveredMACDAndTheMACrossWhoseReportSumsItsTrades) {
  // Set before the first command, so that the dialogs really open and the script below has
  // something to answer.
  canvas_->realDialogs = true;
  canvas_->realParse = true;
  const std::pair<const char*, const char*> inputs[] = {{"Fast", "3"}, {"Slow", "8"}};
  std::vector<std::string> dialogs, missing;
  // The script runs for each modal dialog while the canvas command waits inside it. It tells the
  // dialogs apart by class and collects names it could not find, which are checked after the
  // commands have returned.
  charttests::ModalScript script([&](CDialog& d) {
    CString title;
    d.GetWindowText(title);
    dialogs.emplace_back(title.GetString());
    if (dynamic_cast<COpenSystemMainDlg*>(&d) != nullptr) {
      // Both choosers are of the same class, so the title decides which formula is picked.
      const char* name = title == "指标选择" ? "MACD" : "MACross";
      if (ClickRow(Control(d.GetSafeHwnd(), 11432), name) < 0) missing.emplace_back(name);
      charttests::ModalScript::Press(d, IDOK);
    } else if (auto* input = dynamic_cast<stratengine::CSignalOptimizeDlg*>(&d)) {
      CString name;
      input->GetDlgItemText(stratengine::CSignalOptimizeDlg::kName, name);
      // The dialog shows one input at a time. Its name field selects the value: 3 for Fast and 8
      // for Slow.
      for (const auto& [key, value] : inputs)
        if (name == key) input->SetDlgItemText(stratengine::CSignalOptimizeDlg::kValue, value);
      charttests::ModalScript::Press(d, IDOK);
    } else if (dynamic_cast<CSysTradeSettingDlg*>(&d) != nullptr) {
      // The parameter page (the first): each input's row, then its edit button.
      HWND pages = nullptr;
      // The property sheet is recognised by behaviour: it is the child that answers the question
      // for its current page with a window.
      for (HWND c = ::GetWindow(d.GetSafeHwnd(), GW_CHILD); c && !pages; c = ::GetWindow(c, GW_HWNDNEXT))
        if (::SendMessage(c, PSM_GETCURRENTPAGEHWND, 0, 0)) pages = c;
      ASSERT_NE(pages, nullptr);
      ::SendMessage(pages, PSM_SETCURSEL, 0, 0);
      for (const auto& [key, value] : inputs) {
        // The row is selected first, because the edit button works on the selected input.
        if (ClickRow(Control(d.GetSafeHwnd(), 10906), key) < 0) missing.emplace_back(key);
        // The button's parent gets the same notification a click would send. The message returns
        // once the value dialog it opens has been closed, so the inputs are handled one after the
        // other.
        HWND button = Control(d.GetSafeHwnd(), 10905);
        ::SendMessage(::GetParent(button), WM_COMMAND, MAKEWPARAM(10905, BN_CLICKED), reinterpret_cast<LPARAM>(button));
      }
      charttests::ModalScript::Press(d, IDOK);
    }
  });
  const int panes = canvas_->GetSubCanvasCount();
  canvas_->OnApplyFormulaCommand(CCanvas::ID_APPLY_INDICATOR);
  CFormulaChart* macd = canvas_->FindFormulaObjectByName(FORMULA_OBJECT_INDICATOR, "MACD");
  ASSERT_NE(macd, nullptr) << ::testing::PrintToString(dialogs);
  EXPECT_NE(macd->GetSubCanvas(), price_pane_);
  EXPECT_EQ(canvas_->GetSubCanvasCount(), panes + 1);
  // Indexes start at 0, so the old pane count is the index of a pane added at the end.
  EXPECT_EQ(canvas_->GetSubCanvasIndex(macd->GetSubCanvas()), panes) << "below the candles";

  canvas_->OnApplyFormulaCommand(CCanvas::ID_APPLY_STRATEGY);
  // This checks the order as well as the number: the value dialog appears twice, once for each
  // input, before the strategy is applied.
  EXPECT_EQ(dialogs, (std::vector<std::string>{"指标选择", "策略选择", "程序化交易设置 - MACross", "参数值变更", "参数值变更"}));
  EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
  CSystem* system = main_stock_->GetSystemChart();
  ASSERT_NE(system, nullptr);
  CDataObjectArray* bars = main_stock_->GetStockDynamicList();
  std::vector<double> closes;
  for (INT_PTR i = 0; i < bars->GetSize(); ++i) closes.push_back(bars->GetAt(i).close);
  // The same lengths that were typed into the dialogs. If the inputs had not reached the strategy,
  // its positions would not follow these averages.
  const std::vector<double> fast = MovingAverage(closes, 3), slow = MovingAverage(closes, 8);
  int crosses = 0, previous = 0;
  // The slow average first exists at bar 7, and a cross seen at bar i compares bars i - 1 and i -
  // 2, so the first usable bar is 9. Each comparison is 0 or 1: a change from below to above gives
  // 1 - 0 = 1, the opposite gives -1, and no change gives 0. The result is also the position
  // expected after the cross.
  for (size_t i = 0; i < closes.size(); ++i) {
    int position = 0;
    ASSERT_EQ(system->GetPositionAt(static_cast<int>(i), &position), 1) << i;
    // A cross at bar i - 1 fills at bar i's open.
    const int cross = i >= 9 ? (fast[i - 1] > slow[i - 1]) - (fast[i - 2] > slow[i - 2]) : 0;
    crosses += cross != 0;
    if (cross != 0)
      EXPECT_EQ(position, cross) << i;
    else
      EXPECT_EQ(position, previous) << i;
    // Between crosses the position must stay what it was on the bar before. It starts at 0, since
    // no trade is open yet.
    previous = position;
  }
  // At least two crosses are needed for the loop to have seen a change of position and not just
  // the first entry.
  EXPECT_GT(crosses, 1);

  // The back-test report from the chart's menu: its summary is that of its trade list.
  frame_->SendMessage(WM_COMMAND, 8108, 0);
  // The report is a window of its own, so it is looked for among the top-level windows of this
  // thread.
  CSystemPerformanceWnd* report = nullptr;
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND hwnd, LPARAM lParam) {
        // Gives null for a window that has no permanent C++ object, and the cast passes the null
        // on, so other windows are skipped without temporary wrappers being made.
        if (auto* p = dynamic_cast<CSystemPerformanceWnd*>(CWnd::FromHandlePermanent(hwnd)))
          *reinterpret_cast<CSystemPerformanceWnd**>(lParam) = p;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&report));
  ASSERT_NE(report, nullptr);
  // The data is used by reference and belongs to the report, so the window is destroyed only after
  // the last check.
  const PERFORMANCE_DATA& data = report->GetReportData();
  ASSERT_TRUE(report->IsReportValid());
  ASSERT_NE(data.pReport, nullptr);
  ASSERT_NE(data.pPositions, nullptr);
  double net = 0, won = 0, lost = 0;
  int trades = 0, winners = 0, losers = 0;
  for (INT_PTR i = 0; i < data.pPositions->GetSize(); ++i) {
    const auto* position = static_cast<const POSITION_INFO*>(data.pPositions->GetAt(i));
    if (position->Contracts != 0) continue;  // still open
    ++trades;
    // Losses stay negative in their sum. Closed trades of 5, -2 and 0 give a net of 3, won 5 and
    // lost -2, with three trades, one winner and one loser.
    net += position->RealizedProfit;
    if (position->RealizedProfit > 0) ++winners, won += position->RealizedProfit;
    if (position->RealizedProfit < 0) ++losers, lost += position->RealizedProfit;
  }
  const STRATEGY_REPORT_BLOCK& all = data.pReport->AllTrades;
  EXPECT_GT(trades, 0);
  EXPECT_EQ(all.TotalTrades, trades);
  EXPECT_EQ(all.NumWinTrades, winners);
  EXPECT_EQ(all.NumLosTrades, losers);
  EXPECT_NEAR(all.NetProfit, net, 1e-6);
  EXPECT_NEAR(all.GrossProfit, won, 1e-6);
  EXPECT_NEAR(all.GrossLoss, lost, 1e-6);
  report->DestroyWindow();

  frame_->MoveWindow(0, 0, 900, 600);
  canvas_->RedrawAll();
  // Waiting messages are handled before and after the forced redraw, so the picture is taken of a
  // window that has finished painting.
  platform::test::PumpMessages();
  frame_->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  platform::test::PumpMessages();
  const std::filesystem::path dir = SCREENSHOT_DIR;
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(frame_->GetSafeHwnd(), (dir / "chooser_macd_macross.png").string()));
}

}  // namespace canvas_strategies_test

namespace canvas_strategies_test {

// A strategy heads the price pane it is applied to; the value axis still scales by the price
// series and tags its current price, in the same place and the same pixels as before.
TEST_F(StrategyApplyTest, TheCurrentPriceTagStaysWithAStrategyOnThePriceChart) {
  // The canvas hands its property out as const. The cast lets the test change the live settings in
  // place, so the next drawing uses them.
  auto* property = const_cast<CANVAS_PROPERTY*>(canvas_->GetCanvasProperty());
  property->info.IsCurrent = 1;
  // Mode 0 is switched to 1, and any other mode is left as loaded.
  if (property->info.YAxisMode == 0) property->info.YAxisMode = 1;
  stratlabtest::PixelCanvas picture(1200, 800);
  struct Drawn {
    CRect tag;
    std::vector<COLORREF> pixels;
  };
  // Draws the value axis on a white picture and returns the tag's rectangle with the pixels inside
  // it, so two drawings can be compared exactly.
  auto draw = [&] {
    // The stored rectangle is emptied first, so the one read afterwards comes from this drawing
    // and not from an earlier one.
    main_stock_->SetPriceTagRect(0, CRect());
    picture.Fill(RGB(255, 255, 255));
    price_pane_->DrawYAxisArea(&picture.dc(), 0);
    Drawn d{main_stock_->GetPriceTagRect(0), {}};
    // The rectangle is cut to the 1200 by 800 picture, so no pixel outside it is read.
    for (int y = std::max(0, d.tag.top); y < std::min(800, static_cast<int>(d.tag.bottom)); ++y)
      for (int x = std::max(0, d.tag.left); x < std::min(1200, static_cast<int>(d.tag.right)); ++x)
        d.pixels.push_back(picture.At(x, y));
    return d;
  };
  const Drawn before = draw();
  // An empty rectangle would have no pixels, and the comparison at the end would then hold without
  // showing anything.
  ASSERT_FALSE(before.tag.IsRectEmpty()) << "the price chart alone is tagged";
  EXPECT_GT(std::count_if(before.pixels.begin(), before.pixels.end(), [](COLORREF c) { return c != RGB(255, 255, 255); }),
            0);
  canvas_->tradeAnswer = IDOK;
  canvas_->tradeMode = 1;
  _FORMULA_BASICINFO formula = Identity("Breakout", 3, "C:\\F\\Breakout.qsg");
  ASSERT_EQ(canvas_->ApplySystemWithSettings(formula), 1);
  ASSERT_NE(main_stock_->GetSystemChart(), nullptr);
  // This is the situation the test is about: the pane's first object is no longer the price
  // series, so an axis that took its scale or price from the first object would draw something
  // else.
  ASSERT_EQ(price_pane_->GetFirstObject(), main_stock_->GetSystemChart()) << "the strategy heads the pane";
  const Drawn after = draw();
  EXPECT_EQ(after.tag, before.tag);
  // Compared as a plain condition, so a failure does not print both pixel arrays.
  EXPECT_TRUE(after.pixels == before.pixels) << "the tag looks as it did";
}

// On a trading chart the strategy's menu greys its optimisation and says where it is done;
// a simulation chart's strategy keeps the item as it is.
TEST_F(StrategyApplyTest, TheGreyedOptimisationOfATradingChartsStrategySaysWhere) {
  // The mark after the number 8252 stands for a greyed item. The trading chart's label adds in
  // brackets that optimisation is done in the simulation chart.
  const struct {
    int kind, menu;
    const char* item;
    const char* label;
  } cases[] = {{FORMULA_OBJECT_STRATEGY, 3, "8252~", "优化(&O)... (在模拟图表中优化)"},
               {FORMULA_OBJECT_SIMULATION, 15, "8252", "优化(&O)..."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    _FORMULA_BASICINFO formula = Identity("Cross", 3, "C:\\F\\Cross.qsg");
    SYSTRADE_INFO info;
    info.Name = "Cross";
    // The kind goes to both the object and the call, because the two must agree.
    auto* object = main_stock_->AddFormulaChart(c.kind, new CSystem(c.kind, formula), price_pane_, &formula, 0, &info,
                                                0, '0');
    ASSERT_NE(object, nullptr);
    canvas_->tracked.clear();
    canvas_->ShowFloatMenu(10, 10, object);
    ASSERT_EQ(canvas_->tracked.size(), 1u);
    const auto& menu = canvas_->tracked[0];
    EXPECT_EQ(menu.index, c.menu);
    // Searched by its first four characters, so the item is found with or without the grey mark
    // and the exact form is compared afterwards.
    const auto at = std::find_if(menu.items.begin(), menu.items.end(),
                                 [](const std::string& item) { return item.rfind("8252", 0) == 0; });
    ASSERT_NE(at, menu.items.end()) << ::testing::PrintToString(menu.items);
    EXPECT_EQ(*at, c.item);
    // The labels run parallel to the items, so the position of the item found is also the index of
    // its label.
    EXPECT_EQ(menu.labels[static_cast<size_t>(at - menu.items.begin())], c.label);
    main_stock_->RemoveAllFormulaCharts();
  }
}

}  // namespace canvas_strategies_test
