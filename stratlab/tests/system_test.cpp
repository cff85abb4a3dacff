// The strategy object over 300 demo bars with the real engine: a moving-average cross written
// by the formula manager, run on an ordinary and on a simulation chart, updated bar by bar;
// its kind and name by chart mode, the property and trade settings commands, applied
// simulation results, its accounts and colours, and the simulation result file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "formulaui/dialogs.h"
#include "formulaui/execution.h"
#include "formulaui/manager.h"
#include "legacykit.h"
#include "loaded_canvas_fixture.h"
#include "pixelcanvas.h"
#include "platform/testing/capture.h"
#include "platform/winglobal.h"
#include "stratlab/series/basicchart.h"
#include "stratlab/series/drawdc.h"
#include "stratlab/series/hittest.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xpoint.h"
#include "platform/detail/paths.h"
#include "stratengine/tradepage.h"
#include "stratengine/tradesheet.h"
#include "stratlab/graphs/optvalmanager.h"
#include "stratlab/graphs/simoptfileman.h"
#include "stratlab/objects/stock.h"
#include "stratlab/objects/system.h"
#include "stratlab/objects/profitchart.h"

namespace system_test {

namespace fs = std::filesystem;
using charttests::StrategyTestCanvas;

// The formula text that Write stores by default. Its declared defaults 3 and 8 match the values
// Write gives Fast and Slow. The strategy can be long or short on the demo bars, which the
// position counts below depend on, so a change to the rules or the averages moves those counts and
// the number of marks drawn.
const char kCross[] =
    "Inputs: Fast(3), Slow(8);\r\n"
    "Value1 = MA(Close, Fast);\r\n"
    "Value2 = MA(Close, Slow);\r\n"
    "If CrossUp(Value1, Value2) Then Buy(\"B\", AtMarket);\r\n"
    "If CrossDown(Value1, Value2) Then Sell(\"S\", AtMarket);";

// Records what the strategy hands the canvas and answers its dialogs.
class SystemCanvas : public StrategyTestCanvas {
 public:
  // Each list grows by one entry per call and keeps call order. The canvas lives for a whole test,
  // so a test that checks one step clears the list first or looks only at the last entry.
  std::vector<int> monitors, lastCalc, logModes;
  int signalHandOvers = 0, handedSignals = 0;
  std::vector<std::string> optimized;
  // Stands in for the user at the trade settings dialog: it may edit the dialog's setup and its
  // return value is the button pressed. While it is empty the dialog is answered with cancel. It
  // stays set until a test replaces it.
  std::function<INT_PTR(CSysTradeSettingDlg&)> tradeDialog;

  // Records first and then forwards, so the canvas still behaves as its base class does. The same
  // pattern holds for the signal, last-calculation and log overrides; the optimisation and dialog
  // overrides replace the base behaviour instead.
  void ModifyMonitorInfo(int nCode, int nValue) override {
    monitors.push_back(nCode);
    StrategyTestCanvas::ModifyMonitorInfo(nCode, nValue);
  }
  // The size is read before the array goes on to the base class, so the count does not depend on
  // what the base does with it. The array must not be null here.
  void SetSignalOfLastData(CPtrArray* pSignals) override {
    ++signalHandOvers;
    handedSignals += static_cast<int>(pSignals->GetSize());
    StrategyTestCanvas::SetSignalOfLastData(pSignals);
  }
  void SetThreadSystemLastCalcInfo(int nMode) override {
    lastCalc.push_back(nMode);
    StrategyTestCanvas::SetThreadSystemLastCalcInfo(nMode);
  }
  BYTE* GetSystemLog(SYSTRADE_INFO* pInfo, int& nLength, int nFull) override {
    logModes.push_back(nFull);
    return StrategyTestCanvas::GetSystemLog(pInfo, nLength, nFull);
  }
  // Keeps only the formula names and starts nothing, so a test can see that an optimisation was
  // asked for without running one. The formulas are read during the call and no pointer to them is
  // kept.
  int StartOptimization(CPtrArray* pFormulas) override {
    for (INT_PTR i = 0; i < pFormulas->GetSize(); ++i)
      optimized.emplace_back(static_cast<_FORMULA_BASICINFO*>(pFormulas->GetAt(i))->name.GetString());
    return 0;
  }
  INT_PTR RunTradeSettingDialog(CSysTradeSettingDlg& dialog) override {
    return tradeDialog ? tradeDialog(dialog) : IDCANCEL;
  }
};

class SystemFrame : public charttests::TestFrame {
 protected:
  // Every canvas this frame creates is a SystemCanvas. The static_casts after CreateCanvas in the
  // fixture and in the stored-values test rely on that.
  CCanvas* NewCanvasObject() override { return new SystemCanvas; }
};

// Counts its runs and help dialogs; a run can be made to fail.
class CountingSystem : public CSystem {
 public:
  using CSystem::CSystem;
  // fullRuns counts calls of ModifyCheckFormula and goes up before the possible throw, so a failed
  // run is counted too. Placing a strategy with AddFormulaChart leaves it at 0, as the tests that
  // read it straight after Apply expect.
  int fullRuns = 0, marketHelps = 0, signalHelps = 0;
  bool failRuns = false, failEngine = false;
  int ModifyCheckFormula() override {
    ++fullRuns;
    if (failRuns) AfxThrowGeneralTivException(0, "run failed");
    return CSystem::ModifyCheckFormula();
  }
  // Throwing where the engine is fetched makes an incremental update fail while
  // ModifyCheckFormula's own switch, failRuns, stays independent. A test can therefore break
  // updates and full runs separately.
  CExecuteLang* GetExecuteLang() override {
    if (failEngine) AfxThrowGeneralTivException(0, "update failed");
    return CSystem::GetExecuteLang();
  }

 protected:
  // No window opens; the call is only counted. This one answers IDOK and the signal help answers
  // IDCANCEL, yet the property command is expected to return 0 after either.
  INT_PTR RunMarketHelpDialog(CWnd*) override {
    ++marketHelps;
    return IDOK;
  }
  INT_PTR RunSignalHelpDialog(CWnd*) override {
    ++signalHelps;
    return IDCANCEL;
  }
};

class SystemTest : public charttests::FormulaChartTest {
 protected:
  // The steps depend on each other: resources before the frame, the frame before the canvas, the
  // request before the code, and the delivered bars before the series and its price chart can be
  // asked for. The fatal assertions stop at the first missing link, which leaves the later members
  // null.
  void SetUp() override {
    FormulaChartTest::SetUp();
    legacykit::TIV_AFX_DATA& data = legacykit::TIV_AFX_DATA::GetData();
    // The resource handle belongs to the whole process, so its earlier value is kept and TearDown
    // puts it back. The library is loaded only when no handle is set yet.
    savedResources_ = data.hResourceDll;
    if (!data.hResourceDll) {
      const std::string library = fs::path(TIVCHART_PROGRAM).parent_path().string() + "/kitres.dll";
      data.hResourceDll = ::LoadLibrary(library.c_str());
    }
    frame_ = MakeFrame<SystemFrame>(CHARTMODE_REALTIME);
    ASSERT_NE(frame_, nullptr);
    frame_->recording = false;
    canvas_ = static_cast<SystemCanvas*>(frame_->CreateCanvas(1, 0));
    ASSERT_NE(canvas_, nullptr);
    // The request is filled before ChangeMainCode asks for the bars. The period kind 4 set here is
    // the one the simulation result file is later expected to carry in its header, and the 300
    // bars are what the first test requires as a minimum.
    CHART_REQUEST_INFO& request = canvas_->GetChartPropertyP()->request;
    request.chartkind = 0;
    request.bongjugi_kind = 4;
    request.bongjugi = 1;
    request.bongcount = 300;
    ASSERT_TRUE(canvas_->ChangeMainCode("cu2701"));
    // Delivering one answer may queue another request, so the loop goes on until nothing is
    // pending. The limit of ten rounds keeps a chart that goes on asking from hanging the test.
    for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
    stock_ = canvas_->GetMainStock();
    ASSERT_NE(stock_, nullptr);
    ASSERT_NE(stock_->GetPriceChart(), nullptr);
    pane_ = stock_->GetPriceChart()->GetSubCanvas();
    // The process id in the name keeps test processes running side by side from sharing the
    // folder, which TearDown deletes with its contents.
    folder_ = fs::temp_directory_path() / ("system_test_" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    // Strategies look their functions up in the function folder.
    std::string functions = CFormulaManager::GetFormulaPath(KIND_FUNCTION).GetString();
    // The formula path is written with backslashes, which std::filesystem takes as ordinary
    // characters on a POSIX system. Without the replacement a single oddly named directory would
    // be made instead of the nested ones.
    std::replace(functions.begin(), functions.end(), '\\', '/');
    fs::create_directories(std::string(CFormulaManager::GetExcuteDirectory()) + functions);
  }
  // GoogleTest calls this even when SetUp stopped at a fatal assertion, hence the null checks. The
  // charts and the result files go first because both need the series and the canvas, which the
  // base class may take down.
  void TearDown() override {
    if (stock_) stock_->RemoveAllFormulaCharts();
    if (canvas_) CSimOptFileMan::DeleteResultFiles(canvas_);
    FormulaChartTest::TearDown();
    legacykit::TIV_AFX_DATA::GetData().hResourceDll = savedResources_;
    // With an error code remove_all reports a failure through it instead of throwing, so a folder
    // that cannot be deleted does not fail the test.
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  // Mode 1 is the simulation chart and 0 the ordinary one. A strategy asks for the mode afresh, so
  // a change also affects objects made earlier.
  void SetChartMode(int nMode) { frame_->SetChartMode(nMode); }

  // The cross strategy as the formula manager makes it (owned by the caller).
  _FORMULA_BASICINFO Write(const char* lpszName = "Cross", const char* lpszText = kCross,
                           std::vector<std::pair<const char*, const char*>> inputs = {{"Fast", "3"}, {"Slow", "8"}}) {
    // Builds the formula in memory without parsing its text. A faulty text therefore passes
    // through here unnoticed and shows only when something runs it, which the failing-run test
    // uses.
    _FORMULA_BASICINFO f;
    f.kind = KIND_STRATEGY;
    CFormulaManager manager;
    manager.LoadNewFormula(&f);
    // The kind is set again after LoadNewFormula, so the formula is a strategy whatever the load
    // leaves there. The cast of its data block to STRATEGY below relies on this.
    f.kind = KIND_STRATEGY;
    f.name = lpszName;
    f.path = (folder_ / (std::string(lpszName) + CFormulaManager::GetFormulaDotExtension(KIND_STRATEGY).GetString()))
                 .string()
                 .c_str();
    CString text = lpszText;
    CFormulaManager::SecurityTempSet(text, 1);
    CFormulaManager::GetFormulaBody(&f)->text = text;
    CFormulaManager::GetFormulaHeader(&f)->verified = 1;
    auto* block = static_cast<STRATEGY*>(f.data);
    // Either list may still be null after LoadNewFormula. They have to exist before the loop adds
    // to them, and with an empty inputs argument they simply stay empty.
    if (block->inputs == nullptr) block->inputs = new CPtrArray;
    if (block->optimizeInputs == nullptr) block->optimizeInputs = new CPtrArray;
    // Input and optimisation entry are added in step, so index i names the same parameter in both
    // lists. The range 1 to 9 by 2 differs from the stored values of the last simulation test,
    // which lets that test tell a replaced entry from an untouched one.
    for (const auto& [name, value] : inputs) {
      auto* input = new FormulaInput;
      input->name = name;
      input->value = value;
      block->inputs->Add(input);
      auto* entry = new OptimizeInput;
      entry->name = name;
      entry->use = 1;
      entry->start = 1;
      entry->end = 9;
      entry->step = 2;
      block->optimizeInputs->Add(entry);
    }
    // Two different colours, so the colour test can tell whether a change reached only the first
    // mark or the second one as well.
    block->properties[0].color = RGB(255, 0, 0);
    block->properties[1].color = RGB(0, 0, 255);
    return f;
  }
  // A strategy object of the chart's kind with the formula applied (a full run).
  template <typename T = CountingSystem>
  T* Apply(_FORMULA_BASICINFO& formula) {
    // The object is made here but belongs to the chart once it is placed; tests do not delete it,
    // and RemoveAllFormulaCharts takes it away. The kind passed on is the object's own, so the
    // chart mode must be set before Apply is called.
    auto* object = new T(stock_);
    SYSTRADE_INFO info;
    info.Name = formula.name;
    CSysTradeSettingFile::SetDefaultSysTradeInfo(&info.Setup);
    info.Setup.Trade.FixedContracts = 1;
    // Direction 2 allows long and short trades. The display tests pass 1 to get a strategy that
    // only goes short.
    info.Setup.Trade.TradeDirection = 2;
    try {
      return static_cast<T*>(stock_->AddFormulaChart(object->GetObjectKind(), object, pane_, &formula, nullptr, &info,
                                                     0, '0'));
    } catch (CTivException* e) {
      // These exceptions are thrown as pointers and must be released with Delete. The error
      // becomes a test failure and the null result makes the caller's ASSERT_NE end the test.
      ADD_FAILURE() << e->GetErrorMessage().GetString();
      e->Delete();
      return nullptr;
    }
  }
  int BarCount() { return stock_->GetMainStockDataCount(); }
  // The total of message boxes so far. Tests compare it with a count taken earlier, as boxes from
  // the setup may already be in it.
  size_t Boxes() { return Messages().size(); }

  SystemFrame* frame_ = nullptr;
  SystemCanvas* canvas_ = nullptr;
  CStock* stock_ = nullptr;
  CSubCanvas* pane_ = nullptr;
  fs::path folder_;
  HINSTANCE savedResources_ = nullptr;
};

// ---- Runs with the real engine ----

TEST_F(SystemTest, ACrossStrategyRunsOnAnOrdinaryChartAndUpdatesBarByBar) {
  ASSERT_GE(BarCount(), 300);
  _FORMULA_BASICINFO formula = Write();
  CountingSystem* object = Apply(formula);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->GetObjectKind(), FORMULA_OBJECT_STRATEGY);
  EXPECT_STREQ(object->GetName(), "Cross");
  CPtrArray* result = object->GetResultList();
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(object->GetFormResult(), result);
  // The per-bar table is the first element: positions flip between long and short.
  auto* table = static_cast<CPtrArray*>(result->GetAt(0));
  ASSERT_NE(table, nullptr);
  // One row per bar, so a bar index is also a row index. The loop below depends on this when it
  // reads the rows directly.
  ASSERT_EQ(table->GetSize(), BarCount());
  int longs = 0, shorts = 0;
  for (int i = 0; i < BarCount(); ++i) {
    int position = 0;
    // The accessor answers 1 for a bar of the result and must agree with the row itself. One past
    // the end, checked after the loop, it answers 0 and accepts a null output pointer.
    ASSERT_EQ(object->GetPositionAt(i, &position), 1);
    EXPECT_EQ(position, static_cast<SIGNAL_RESULT*>(table->GetAt(i))->Position);
    // The comparison adds 0 or 1, so a position of several contracts still counts as one bar, and
    // a flat bar counts on neither side.
    longs += position > 0;
    shorts += position < 0;
  }
  EXPECT_GT(longs, 10);
  EXPECT_GT(shorts, 10);
  EXPECT_EQ(object->GetPositionAt(BarCount(), nullptr), 0);
  // The run handed the last bar's signals over and told the data thread.
  EXPECT_EQ(canvas_->signalHandOvers, 1);
  ASSERT_FALSE(canvas_->lastCalc.empty());
  EXPECT_EQ(canvas_->lastCalc.back(), 1);
  EXPECT_NE(std::find(canvas_->monitors.begin(), canvas_->monitors.end(), kMonitorSystemRunEnded),
            canvas_->monitors.end());
  EXPECT_EQ(stock_->GetSystemChart(), object);

  // Updates of the last bar and of an appended bar merge into the result.
  EXPECT_EQ(object->UpdateStockDynamicList(1, 0, 1), 1);
  ASSERT_NE(object->GetResultList(), nullptr);
  CDataObjectArray& bars = *stock_->GetStockDynamicList();
  // A copy rather than a reference, so the new keys do not alter the bar that is already in the
  // list.
  DATA_OBJECT next = bars[bars.GetSize() - 1];
  // All three keys move on by 86400 seconds, one day, so the added bar comes after the last one. A
  // copy with unchanged keys would stand for the same time twice.
  next.firstKey = next.secondKey = next.alignKey = legacykit::GetNextDtimeBySec(next.secondKey, 86400);
  bars.Add(next);
  // The arguments are 2, 1, 1 after a bar has been appended, against 1, 0, 1 when only the last
  // bar was updated. Both must succeed without a full run.
  EXPECT_EQ(object->UpdateStockDynamicList(2, 1, 1), 1);
  ASSERT_NE(object->GetResultList(), nullptr);
  EXPECT_EQ(object->GetUpdateFailureCount(), 0);
  EXPECT_EQ(object->fullRuns, 0) << "updates never run in full while a result is there";
}

TEST_F(SystemTest, ASimulationChartRunsKind153AndWritesTheResultFile) {
  // The mode is set before the strategy is made, because the constructor's choice of kind is
  // checked on the very next lines.
  SetChartMode(1);
  _FORMULA_BASICINFO formula = Write();
  auto* object = new CountingSystem(stock_);
  EXPECT_EQ(object->GetObjectKind(), FORMULA_OBJECT_SIMULATION);
  EXPECT_EQ(object->GetInputMode(), 9);
  // The trade info is left without a name and without defaults. The name expected below comes from
  // the formula: \"Cross\" with its input values 3 and 8 in parentheses.
  SYSTRADE_INFO info;
  stock_->AddFormulaChart(FORMULA_OBJECT_SIMULATION, object, pane_, &formula, nullptr, &info, 0, '0');
  ASSERT_NE(object->GetResultList(), nullptr);
  EXPECT_STREQ(object->GetName(), "Cross(3,8)");
  EXPECT_EQ(canvas_->signalHandOvers, 1);

  // The result file holds the header and one row: -1, 1, the engine's report, then the pairs.
  const std::string path = platform::ResolvePath(CSimOptFileMan::GetResultTablePath(canvas_));
  ASSERT_TRUE(fs::exists(path)) << path;
  OptimizeResultHeader header;
  CPtrArray rows;
  // Reads back what the run wrote, so header and rows are checked as a later reader would see
  // them. The rows are allocated for the caller and go back through FreeOptimizeRows at the end.
  ASSERT_TRUE(CSimOptFileMan::LoadOptimizeResult(canvas_->GetSafeHwnd(), header, rows));
  // Takes exactly six characters of the code field, so the comparison does not depend on a
  // terminator after them.
  EXPECT_EQ(std::string(header.series.code, 6), "cu2701");
  EXPECT_EQ(header.range.barCount, BarCount());
  EXPECT_EQ(header.series.periodKind, 4);
  EXPECT_EQ(header.mode, 0);
  EXPECT_EQ(std::string(header.name), "Cross");
  ASSERT_EQ(rows.GetSize(), 1);
  const auto* row = static_cast<const OptimizeResultRow*>(rows[0]);
  EXPECT_EQ(row->RoundIndex, -1);
  EXPECT_EQ(row->RowKind, 1);
  ASSERT_EQ(row->n, 2);
  ASSERT_NE(object->GetActiveExecuteLang(), nullptr);
  // The stored report must match the engine's own report byte for byte over 360 bytes. The check
  // for an active engine comes first because the report is reached through it.
  EXPECT_EQ(std::memcmp(row->report, object->GetActiveExecuteLang()->GetStrategyReport(), 360), 0);
  // The row holds pairs of input index and numeric value: Fast is input 0 with \"3\" stored as
  // 3.0, and Slow is input 1 with \"8\" stored as 8.0. This is why the row's n is 2.
  EXPECT_EQ(row->indexes[0], 0);
  EXPECT_EQ(row->values[0], 3.0);
  EXPECT_EQ(row->indexes[1], 1);
  EXPECT_EQ(row->values[1], 8.0);
  CSimOptFileMan::FreeOptimizeRows(rows);

  // Not while the canvas applies an optimisation result, nor on an ordinary chart.
  fs::remove(path);
  SetChartMode(0);
  object->SetMakeSimulationFile();
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(SystemTest, FailingUpdatesKeepTheResultAndShowOneBox) {
  _FORMULA_BASICINFO formula = Write();
  CountingSystem* object = Apply(formula);
  ASSERT_NE(object, nullptr);
  CPtrArray* result = object->GetResultList();
  ASSERT_NE(result, nullptr);
  const size_t before = Boxes();
  object->failEngine = true;
  // The counter goes 1, 2, 3 here, back to 0 at the successful update and to 1 at the next
  // failure. A box appears only when a series begins, so five updates with four failures show two
  // boxes.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(object->UpdateStockDynamicList(1, 0, 1), 0);
  EXPECT_EQ(Boxes(), before + 1) << "one box for a series of failures";
  EXPECT_EQ(object->GetUpdateFailureCount(), 3);
  EXPECT_EQ(object->GetResultList(), result) << "the previous result stays";
  object->failEngine = false;
  EXPECT_EQ(object->UpdateStockDynamicList(1, 0, 1), 1);
  EXPECT_EQ(object->GetUpdateFailureCount(), 0);
  object->failEngine = true;
  EXPECT_EQ(object->UpdateStockDynamicList(1, 0, 1), 0);
  EXPECT_EQ(Boxes(), before + 2) << "a new series of failures shows its box";
  // Left on, the switch would make every later request for the engine throw, including one made
  // while the chart is taken down.
  object->failEngine = false;
}

// ---- Kind, names, accounts, colours ----

TEST_F(SystemTest, TheKindFollowsTheChartModeAskedAfreshEveryTime) {
  // These objects live on the stack and are not placed in the chart. They only borrow the series,
  // so nothing has to be removed at the end.
  CSystem ordinary(stock_);
  EXPECT_EQ(ordinary.GetObjectKind(), FORMULA_OBJECT_STRATEGY);
  SetChartMode(1);
  EXPECT_EQ(ordinary.GetChartMode(), 1) << "not cached";
  CSystem simulation(stock_);
  EXPECT_EQ(simulation.GetObjectKind(), FORMULA_OBJECT_SIMULATION);
  SetChartMode(0);
  EXPECT_EQ(simulation.GetChartMode(), 0);
  CSystem alone;  // no series: not a simulation chart
  EXPECT_EQ(alone.GetObjectKind(), FORMULA_OBJECT_STRATEGY);
}

TEST_F(SystemTest, NamesByKindModeAndInputs) {
  // For kind 153 on a simulation chart the name gets the input values in parentheses, without
  // trailing zeros and without empty values: \"20\", \"\", \"0.250\" give S(20,0.25). With no
  // value left the parentheses go too. Kind 153 on an ordinary chart, or without a formula block,
  // has an empty name, and kind 152 shows the bare formula name.
  const struct {
    int kind, mode;
    std::vector<std::pair<const char*, const char*>> inputs;
    bool withBlock;
    const char* name;
  } cases[] = {
      {153, 1, {{"A", "10.500"}, {"B", "3.0"}}, true, "S(10.5,3)"},
      {153, 1, {{"A", "20"}, {"B", ""}, {"C", "0.250"}}, true, "S(20,0.25)"},
      {153, 1, {}, true, "S"},
      {153, 1, {{"A", ""}}, true, "S"},
      {153, 1, {}, false, ""},
      {153, 0, {{"A", "10.500"}}, true, ""},
      {152, 1, {{"A", "10.500"}}, true, "S"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + std::to_string(c.kind) + std::to_string(c.mode));
    SetChartMode(c.mode);
    _FORMULA_BASICINFO formula;
    if (c.withBlock) {
      formula = Write("S", kCross, c.inputs);
    } else {
      // Only name and kind are set, so the formula has no data block. The expected empty name
      // shows that the block is needed even though a name is there.
      formula.name = "S";
      formula.kind = KIND_STRATEGY;
    }
    CSystem object(c.kind, formula, stock_);
    object.TakeFormula(formula);
    EXPECT_STREQ(object.GetName(), c.name);
  }
  SetChartMode(0);
  EXPECT_STREQ(CSystem::GetColumnTitle(), "策略名称");
  EXPECT_STREQ(CSystem::GetExecuteModeName(2), "自动买卖");
}

TEST_F(SystemTest, AccountsColoursAndDecimals) {
  _FORMULA_BASICINFO formula = Write();
  CountingSystem* object = Apply(formula);
  ASSERT_NE(object, nullptr);
  SYSTRADE_SETUP& setup = object->GetSysTradeInfo()->Setup;
  setup.AccountList = new CPtrArray;
  setup.AccountList->Add(new M_ACCOUNT_INFO);
  for (int mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    setup.Excute = mode;
    // Asked with 0, the list comes back in every mode. Asked with 1, it comes back only in mode 2,
    // automatic trading, and otherwise the answer is null.
    EXPECT_EQ(object->GetAccountList(0), setup.AccountList);
    EXPECT_EQ(object->GetAccountList(1), mode == 2 ? setup.AccountList : nullptr);
  }
  setup.Excute = 0;
  EXPECT_EQ(object->GetColor(), RGB(255, 0, 0));
  // Only as many marks as the result has entries take part.
  const bool second = object->GetResultList()->GetSize() > 1;
  EXPECT_EQ(object->SetColor(RGB(255, 0, 0), canvas_), second ? 1 : 0);
  EXPECT_EQ(CStructManager::GetFormulaSignalProperty(object->GetSelectFormula(), 1)->color,
            second ? RGB(255, 0, 0) : RGB(0, 0, 255));
  EXPECT_EQ(object->SetColor(RGB(0, 255, 0), canvas_), 1);
  EXPECT_EQ(object->GetColor(), RGB(0, 255, 0));
  CSystem empty(stock_);
  EXPECT_EQ(empty.GetColor(), 0u) << "no kind block";
  EXPECT_EQ(empty.SetColor(RGB(1, 2, 3), canvas_), 0);
  const CHART_PROPERTY property = stock_->GetChartProperty();
  EXPECT_EQ(object->GetPriceFormat(), int32_t{property.code.priceDecimals});
  EXPECT_EQ(object->GetEditTag(), 424080);
}

TEST_F(SystemTest, AMarketFormulaWithoutItsBlockIsNeverRun) {
  CountingSystem object(stock_);
  object.SetFormulaSourceKind(3);
  // Earlier notifications from the setup are dropped, so an empty list afterwards can only mean
  // that neither the run nor the update reported anything.
  canvas_->monitors.clear();
  EXPECT_EQ(object.ModifyCheckFormula(), 0);
  EXPECT_EQ(object.UpdateStockDynamicList(1, 0, 1), 0);
  EXPECT_EQ(object.GetResultList(), nullptr);
  EXPECT_TRUE(canvas_->monitors.empty()) << "the engine was never asked";
}

// ---- The property command ----

TEST_F(SystemTest, ThePropertyCommandBySourceKind) {
  _FORMULA_BASICINFO formula = Write();
  CountingSystem* object = Apply(formula);
  ASSERT_NE(object, nullptr);
  // One opening of the property command: the formula's source kind and the canvas's limit bits
  // going in, then the expected return value, full runs and help dialogs. The edit function plays
  // the user inside the sheet; null means nothing is edited.
  struct Case {
    const char* what;
    int source;
    unsigned limits;
    std::function<void(_FORMULA_BASICINFO*)> edit;
    int answer, runs, marketHelps, signalHelps;
  };
  // Writes the first input, Fast, of the formula the sheet is editing. The values are text but are
  // compared as numbers: \"3.000\" against \"3\" counts as no change, while \"4\" causes a run.
  auto input = [](_FORMULA_BASICINFO* f, const char* value) {
    static_cast<FormulaInput*>(CStructManager::GetFormulaInputPtr(f)->GetAt(0))->value = value;
  };
  // The cases run on one object and build on each other, and the checks after the loop read what
  // they leave behind. Source kind 3 shows the market help only when bit 0x400 is set and
  // otherwise opens the normal sheet; source kind 1 shows the signal help.
  const Case cases[] = {
      {"market help", 3, 0x400, nullptr, 0, 0, 1, 0},
      {"no change", 0, 0, [&](_FORMULA_BASICINFO* f) { input(f, "3.000"); }, 1, 0, 0, 0},
      {"market without the bit edits", 3, 0, nullptr, 1, 0, 0, 0},
      {"changed input", 0, 0, [&](_FORMULA_BASICINFO* f) { input(f, "4"); }, 1, 1, 0, 0},
      {"changed pyramiding", 0, 0,
       [](_FORMULA_BASICINFO* f) {
         FormulaSignalPyramiding* p = CStructManager::GetFormulaPyramiding(f);
         p->pyramiding = 2;
         p->openEntries = 3;
         p->openContracts = 7;
       },
       1, 1, 0, 0},
      {"built-in signal", 1, 0, nullptr, 0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    object->SetFormulaSourceKind(c.source);
    canvas_->SetLimitAbility(c.limits);
    object->fullRuns = object->marketHelps = object->signalHelps = 0;
    // The canvas counts sheets over the whole test, so each case compares with the count before
    // it. A help dialog takes the place of the sheet, which is why the expected difference is 0
    // when either help was shown and 1 otherwise.
    const int sheets = canvas_->sheets;
    canvas_->editSheet = [&](CFormulaPropertySheet& sheet) {
      if (c.edit) c.edit(sheet.GetFormulaInfo());
    };
    EXPECT_EQ(object->EditProperty(canvas_), c.answer);
    EXPECT_EQ(object->fullRuns, c.runs);
    EXPECT_EQ(object->marketHelps, c.marketHelps);
    EXPECT_EQ(object->signalHelps, c.signalHelps);
    EXPECT_EQ(canvas_->sheets - sheets, c.marketHelps + c.signalHelps ? 0 : 1);
  }
  const TRADE_INFO& trade = object->GetSysTradeInfo()->Setup.Trade;
  // The pyramiding entered in the sheet has to arrive in the trade settings: mode 2, at most 3
  // entries and 7 contracts. The last case does not open a sheet, so these values still stand.
  EXPECT_EQ(trade.PyramidingMode, 2);
  EXPECT_EQ(trade.EntryLimit, 3);
  EXPECT_EQ(trade.ContractLimit, 7);
  EXPECT_EQ(static_cast<FormulaInput*>(CStructManager::GetFormulaInputPtr(object->GetSelectFormula())->GetAt(0))->value,
            "4");
  // The stored function refers to the loop's case, which no longer exists here. The sheet opened
  // next would call it, so it is cleared first.
  canvas_->editSheet = nullptr;
  canvas_->SetLimitAbility(0);
  object->SetFormulaSourceKind(0);
  canvas_->sheetAnswer = IDCANCEL;
  EXPECT_EQ(object->EditProperty(canvas_), 0);
  canvas_->sheetAnswer = IDOK;
}

// ---- The trade settings command ----

TEST_F(SystemTest, TradeSettingsOnAnOrdinaryChart) {
  _FORMULA_BASICINFO formula = Write();
  CountingSystem* object = Apply(formula);
  ASSERT_NE(object, nullptr);
  // Starting in mode 2 makes the dialog's change to 1 a departure from automatic trading. That
  // departure must ask for the system log exactly once with mode 0.
  object->GetSysTradeInfo()->Setup.Excute = 2;
  int origin = -1;
  canvas_->tradeDialog = [&](CSysTradeSettingDlg& dialog) {
    origin = dialog.GetOpenType();
    // The edit goes into the dialog's setup, not into the strategy. The cancelled round below
    // writes 2 the same way, and the strategy still answers 1, so an edit counts only once the
    // dialog is confirmed.
    dialog.GetSysTradeSetup()->Excute = 1;
    return IDOK;
  };
  canvas_->logModes.clear();
  EXPECT_EQ(object->ShowTradeSettings(), 1);
  EXPECT_EQ(object->fullRuns, 1);
  EXPECT_EQ(origin, 0);
  EXPECT_EQ(object->GetSystemTradeExcute(), 1);
  EXPECT_EQ(std::count(canvas_->logModes.begin(), canvas_->logModes.end(), 0), 1) << "leaving automatic trading";
  // Cancel changes nothing; a compound formula opens with origin 5, a .qesg one with 7.
  canvas_->tradeDialog = [&](CSysTradeSettingDlg& dialog) {
    origin = dialog.GetOpenType();
    dialog.GetSysTradeSetup()->Excute = 2;
    return IDCANCEL;
  };
  EXPECT_EQ(object->ShowTradeSettings(), 0);
  EXPECT_EQ(object->GetSystemTradeExcute(), 1);
  for (const auto& [path, expected] :
       {std::pair<const char*, int>{"C:\\Tiv\\TivLang\\Conditionbuilder\\Compound\\X.qst", 5}, {"C:\\F\\X.QESG", 7}}) {
    // The origin is worked out from the path at each opening: the Compound folder gives 5 and the
    // extension .QESG gives 7 although it is in capitals. The dialog function still answers
    // cancel, so these paths do not lead to a run.
    object->GetSelectFormula()->path = path;
    object->ShowTradeSettings();
    EXPECT_EQ(origin, expected) << path;
  }
  // A failing re-run answers 0.
  canvas_->tradeDialog = [](CSysTradeSettingDlg&) { return IDOK; };
  // The dialog is confirmed but the run throws. The command has to catch the exception and answer
  // 0, since an escaping one would end the test here.
  object->failRuns = true;
  EXPECT_EQ(object->ShowTradeSettings(), 0);
  object->failRuns = false;
  // The canvas's strategy-settings command reaches the dialog of the selected strategy.
  int dialogs = 0;
  canvas_->tradeDialog = [&](CSysTradeSettingDlg&) {
    ++dialogs;
    return IDCANCEL;
  };
  // The command acts on the selected object, so the strategy is selected before the message is
  // sent. SendMessage returns only after the command was handled, which is why the counter can be
  // read at once.
  canvas_->SetSelectObject(object);
  canvas_->SendMessage(WM_COMMAND, 26033, 0);
  EXPECT_EQ(dialogs, 1);
}

TEST_F(SystemTest, TradeSettingsOnASimulationChart) {
  SetChartMode(1);
  _FORMULA_BASICINFO formula = Write();
  CountingSystem* object = Apply(formula);
  ASSERT_NE(object, nullptr);
  ASSERT_EQ(object->GetObjectKind(), FORMULA_OBJECT_SIMULATION);
  // Changed optimisation settings: a copy of the formula starts the optimisation.
  canvas_->tradeDialog = [](CSysTradeSettingDlg& dialog) {
    // This flag sends the confirmed dialog to the optimisation instead of a run of this strategy.
    // The formula name therefore appears in the canvas's list, the 9 contracts reach both the
    // simulation setup and the optimisation's trade settings, and fullRuns stays 0.
    dialog.SetChangeOptimizeInfo();
    dialog.GetSysTradeSetup()->Trade.FixedContracts = 9;
    return IDOK;
  };
  EXPECT_EQ(object->ShowTradeSettings(), 1);
  EXPECT_EQ(canvas_->optimized, std::vector<std::string>{"Cross"});
  EXPECT_EQ(canvas_->GetSimulationSetup()->Trade.FixedContracts, 9);
  EXPECT_EQ(canvas_->GetOptimizeTradeInfo()->FixedContracts, 9) << "the run's trade settings";
  EXPECT_EQ(object->fullRuns, 0);

  // A changed trade block re-runs; a failing re-run restores the working copy.
  canvas_->tradeDialog = [](CSysTradeSettingDlg& dialog) {
    dialog.GetSysTradeSetup()->Trade.FixedContracts = 4;
    return IDOK;
  };
  EXPECT_EQ(object->ShowTradeSettings(), 1);
  EXPECT_EQ(object->fullRuns, 1);
  EXPECT_EQ(object->GetWorkTradeSettings()->Trade.FixedContracts, 4);
  canvas_->tradeDialog = [](CSysTradeSettingDlg& dialog) {
    dialog.GetSysTradeSetup()->Trade.FixedContracts = 6;
    return IDOK;
  };
  // The edit to 6 contracts is confirmed but its run fails. The working copy has to go back to the
  // 4 of the last good run, or the settings would no longer belong to the result on the chart.
  object->failRuns = true;
  EXPECT_EQ(object->ShowTradeSettings(), 0);
  object->failRuns = false;
  EXPECT_EQ(object->GetWorkTradeSettings()->Trade.FixedContracts, 4);

  // Changed profit chart settings show and remove the profit chart.
  object->GetWorkTradeSettings()->ProfitChart.DrawProfit = 0;
  for (int draw : {1, 0}) {
    SCOPED_TRACE(draw);
    canvas_->tradeDialog = [&](CSysTradeSettingDlg& dialog) {
      // The trade block is taken over unchanged, so only the profit chart settings differ. A
      // difference in the trade block would cause a full run, and the equal run count below would
      // fail.
      dialog.GetSysTradeSetup()->Trade = object->GetWorkTradeSettings()->Trade;
      dialog.GetSysTradeSetup()->ProfitChart.DrawProfit = draw;
      return IDOK;
    };
    const int runs = object->fullRuns;
    canvas_->lastCalc.clear();
    EXPECT_EQ(object->ShowTradeSettings(), 1);
    EXPECT_EQ(object->fullRuns, runs);
    EXPECT_EQ(object->GetProfitChart() != nullptr, draw == 1);
    EXPECT_EQ(object->GetWorkTradeSettings()->ProfitChart.DrawProfit, draw);
    // Showing the chart informs the data thread once, while removing it sends nothing.
    EXPECT_EQ(canvas_->lastCalc.size(), draw == 1 ? 1u : 0u);
    if (draw == 1) {
      // In a new pane inserted before the pane at index 1.
      CSubCanvas* profitPane = object->GetProfitChart()->GetSubCanvas();
      EXPECT_NE(profitPane, nullptr);
      EXPECT_NE(profitPane, pane_);
      EXPECT_EQ(profitPane, canvas_->GetSubCanvasAt(1));
    }
  }
}

// ---- Applied results ----

TEST_F(SystemTest, ApplyingASimulationResult) {
  // One formula serves all the cases and stays with the test, which frees it after the loop. Each
  // applied object must therefore still find it intact after the previous object has been removed.
  _FORMULA_BASICINFO formula = Write();
  // The record asks for a profit chart in every case. Its 5 contracts and its second date must
  // turn up in the strategy's settings, so the test sees that the record replaced the defaults.
  SIMULATION_RECORD record;
  record.Flags = 1;
  record.Trade.FixedContracts = 5;
  record.Period[0] = 20260101;
  record.Period[1] = 20261201;
  record.Settings.ProfitChart.DrawProfit = 1;
  struct Case {
    const char* what;
    bool engine;
    int runCode;
    bool profitChart;
    int handOvers;
  };
  // With an engine handed in, the result is taken from it and no signals are handed over. Without
  // one the strategy runs itself and hands them over once. Run code 350 suppresses the profit
  // chart although the record asks for it.
  const Case cases[] = {
      {"the optimiser's engine", true, 0, true, 0},
      {"350: own run, no profit chart", false, 350, false, 1},
      {"351: own run", false, 351, true, 1},
      {"another code: the engine's run", false, 0, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Made as an ordinary strategy without a formula on purpose: applying the result has to turn
    // it into the simulation kind, set its formula and give it the price pane. Adding it to the
    // series' list lets RemoveAllFormulaCharts dispose of it each round.
    auto* object = new CSystem(FORMULA_OBJECT_STRATEGY, _FORMULA_BASICINFO(), stock_);
    stock_->GetFormulaChartObjectList()->AddTail(object);
    CExecuteLang* engine = nullptr;
    if (c.engine) {
      // This engine has run the formula before the strategy sees it. Afterwards the strategy must
      // use this very object as its active engine, so the test does not delete it.
      engine = new CExecuteLang;
      ASSERT_TRUE(engine->ParseExecute(&formula, 1, nullptr));
    }
    // The canvas is shared by the cases, so its records are cleared to count only this one.
    canvas_->signalHandOvers = 0;
    canvas_->lastCalc.clear();
    EXPECT_EQ(object->ApplySimulationFormula(nullptr, &formula, engine, &record, c.runCode), 1);
    EXPECT_EQ(object->GetObjectKind(), FORMULA_OBJECT_SIMULATION);
    EXPECT_EQ(object->GetSubCanvas(), pane_);
    EXPECT_EQ(object->GetProfitChart() != nullptr, c.profitChart);
    EXPECT_EQ(canvas_->signalHandOvers, c.handOvers);
    EXPECT_FALSE(canvas_->lastCalc.empty());
    EXPECT_EQ(object->GetSysTradeInfo()->Setup.Trade.FixedContracts, 5);
    EXPECT_EQ(object->GetSimulationPeriod()[1], 20261201);
    if (c.engine) {
      EXPECT_EQ(object->GetActiveExecuteLang(), engine);
      EXPECT_EQ(object->GetAppliedDataRange()[4], BarCount());
      EXPECT_FALSE(object->GetAppliedSeriesName().IsEmpty());
    } else {
      EXPECT_NE(object->GetResultList(), nullptr);
    }
    stock_->RemoveAllFormulaCharts();
  }
  CFormulaManager::DeleteFormulaPointer(&formula, FALSE);
}

TEST_F(SystemTest, ApplyingWithoutBarsOrWithAFailingRun) {
  // A broken formula: the result is cleared and the error raised.
  _FORMULA_BASICINFO broken = Write("Broken", "Value1 = MA(Close;");
  auto* object = new CSystem(FORMULA_OBJECT_STRATEGY, _FORMULA_BASICINFO(), stock_);
  stock_->GetFormulaChartObjectList()->AddTail(object);
  bool raised = false;
  try {
    object->ApplySimulationFormula(nullptr, &broken, nullptr, nullptr, 351);
  } catch (CTivException* e) {
    raised = true;
    e->Delete();
  }
  EXPECT_TRUE(raised);
  EXPECT_EQ(object->GetResultList(), nullptr);
  CFormulaManager::DeleteFormulaPointer(&broken, FALSE);

  // No bars: 6028 is posted and nothing runs.
  _FORMULA_BASICINFO formula = Write();
  // Emptying the list leaves the series without bars but keeps its charts. Applying still answers
  // 1, posts the end of the run so that waiting parts are told, and hands no signals over.
  stock_->GetStockDynamicList()->SetSize(0);
  canvas_->monitors.clear();
  canvas_->signalHandOvers = 0;
  // The object of the failed run is used again, so this also shows that the earlier exception does
  // not keep it from taking another formula.
  EXPECT_EQ(object->ApplySimulationFormula(nullptr, &formula, nullptr, nullptr, 351), 1);
  EXPECT_EQ(object->GetResultList(), nullptr);
  EXPECT_EQ(canvas_->monitors, std::vector<int>{kMonitorSystemRunEnded});
  EXPECT_EQ(canvas_->signalHandOvers, 0);
  CFormulaManager::DeleteFormulaPointer(&formula, FALSE);
}

}  // namespace system_test

namespace system_test {

// On a simulation chart a full run takes the optimiser's stored values into the formula.
TEST_F(SystemTest, ASimulationRunTakesTheStoredOptimisationValues) {
  // Another simulation chart (without a view: its series' request says the kind), for the
  // strategy placed there below.
  auto* other = static_cast<SystemCanvas*>(frame_->CreateCanvas(1, 0));
  ASSERT_NE(other, nullptr);
  // The other chart asks for the same bars as the first. Only its own request gets chart type 1,
  // which stands in for the mode that the first canvas takes from the frame.
  other->GetChartPropertyP()->request = canvas_->GetChartPropertyP()->request;
  other->GetChartPropertyP()->request.charttype = 1;
  ASSERT_TRUE(other->ChangeMainCode("cu2701"));
  for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
  SetChartMode(1);
  _FORMULA_BASICINFO formula = Write();
  CountingSystem* object = Apply(formula);
  ASSERT_NE(object, nullptr);
  OptimizeKind stored{1, 2};
  // Both entries differ from what Write puts in, use 1 and a range of 1 to 9 by 2: Fast now starts
  // at 2 and ends at 8, and Slow is switched off. The checks below could not pass with the
  // formula's original entries.
  OptimizeInput fastStored{"Fast", 1, 4, 2, 8, 2}, slowStored{"Slow", 0, 8, 8, 8, 0};
  CPtrArray storedEntries;
  // The array points at local variables. They live until the test ends, past the point where the
  // store is emptied.
  storedEntries.Add(&fastStored);
  storedEntries.Add(&slowStored);
  EXPECT_EQ(canvas_->InsertOptimizeInfo("Cross", &stored, &storedEntries), 1);  // as the strategy page stores them
  EXPECT_EQ(object->ModifyCheckFormula(), 1);
  // The store is the process's: the strategy placed on the other chart takes the same values.
  CStock* otherStock = other->GetMainStock();
  ASSERT_NE(otherStock, nullptr);
  ASSERT_NE(otherStock->GetPriceChart(), nullptr);
  ASSERT_EQ(otherStock->GetChartProperty().request.charttype, 1);
  _FORMULA_BASICINFO otherFormula = Write();
  // Apply cannot be used here because it places strategies on the first chart. This object takes
  // its series, and with it its chart mode, from the other canvas.
  auto* placed = new CountingSystem(otherStock);
  SYSTRADE_INFO info;
  info.Name = otherFormula.name;
  CSysTradeSettingFile::SetDefaultSysTradeInfo(&info.Setup);
  placed = static_cast<CountingSystem*>(otherStock->AddFormulaChart(placed->GetObjectKind(), placed,
                                                                     otherStock->GetPriceChart()->GetSubCanvas(),
                                                                     &otherFormula, nullptr, &info, 0, '0'));
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->ModifyCheckFormula(), 1);
  const OptimizeKind* otherKind = CStructManager::GetOptimizeKind(placed->GetSelectFormula());
  ASSERT_NE(otherKind, nullptr);
  EXPECT_EQ(otherKind->method, 1);
  EXPECT_EQ(otherKind->value, 2);
  const CPtrArray* otherEntries = CStructManager::GetFormulaOptimizeArr(placed->GetSelectFormula());
  ASSERT_EQ(otherEntries->GetSize(), 2);
  EXPECT_EQ(static_cast<const OptimizeInput*>(otherEntries->GetAt(0))->start, 2);
  EXPECT_EQ(static_cast<const OptimizeInput*>(otherEntries->GetAt(1))->use, 0);
  // TearDown looks after the first chart only, so the second chart's strategies, result files and
  // formula are released here, the strategies first.
  otherStock->RemoveAllFormulaCharts();
  CSimOptFileMan::DeleteResultFiles(other);
  CFormulaManager::DeleteFormulaPointer(&otherFormula, FALSE);
  // The store outlives the test and would pass these values to later tests. Emptying it before the
  // first strategy is checked also shows that the values were taken into its formula and are not
  // read from the store each time.
  COptValManager::GetStore().DeleteAllItem();
  const OptimizeKind* kind = CStructManager::GetOptimizeKind(object->GetSelectFormula());
  ASSERT_NE(kind, nullptr);
  EXPECT_EQ(kind->method, 1);
  EXPECT_EQ(kind->value, 2);
  const CPtrArray* entries = CStructManager::GetFormulaOptimizeArr(object->GetSelectFormula());
  ASSERT_EQ(entries->GetSize(), 2);
  const auto* fast = static_cast<const OptimizeInput*>(entries->GetAt(0));
  const auto* slow = static_cast<const OptimizeInput*>(entries->GetAt(1));
  EXPECT_EQ(fast->use, 1);
  EXPECT_EQ(fast->start, 2);
  EXPECT_EQ(fast->end, 8);
  EXPECT_EQ(fast->step, 2);
  EXPECT_EQ(slow->use, 0);
  EXPECT_EQ(slow->start, 8);
}

}  // namespace system_test

namespace system_test {

// ---- The signal display ----

class SystemDisplayTest : public SystemTest {
 protected:
  // The cross strategy with its marks: shape, colour and size per signal kind.
  CountingSystem* Marked(int nShape, int nSize, int nDirection = 2) {
    _FORMULA_BASICINFO formula = Write();
    auto* block = static_cast<STRATEGY*>(formula.data);
    const COLORREF colors[4] = {kLongEntry, kLongExit, kShortEntry, kShortExit};
    // Index 0 is the long entry, 1 the long exit, 2 the short entry and 3 the short exit. Four
    // different colours let a test recognise the kind of a mark by its pixels.
    for (int i = 0; i < 4; ++i) block->properties[i] = {nShape, colors[i], nSize};
    block->show.option2 = 1;  // names
    block->show.option3 = 1;  // no counts
    CountingSystem* object = Apply(formula);
    if (object) {
      // Apply sets direction 2 itself, so the wanted direction can be written only afterwards. The
      // result then still belongs to the old direction, and a full run brings it up to date.
      object->GetSysTradeInfo()->Setup.Trade.TradeDirection = nDirection;
      object->ModifyCheckFormula();
    }
    return object;
  }
  // The whole canvas painted into the picture, the newest bars at the right.
  void Paint(stratlabtest::PixelCanvas& pic, double dSpacing = 3) {
    // A new spacing makes the stored positions out of date, so they are cleared and the layout is
    // worked out again before drawing. The upper view index 1 << 30 lies far past the last bar and
    // brings the view to the end of the data.
    CXPoint* x = canvas_->GetXPoint();
    x->SetBarSpacingRaw(dSpacing);
    x->ClearPositionCount();
    x->SetViewIndexRange(-1, 1 << 30);
    x->SetSpacingChanged(1);
    canvas_->RecalcLayout();
    canvas_->DrawAll(&pic.dc());
  }
  // Counts exact matches only, so blended or inverted pixels are left out. The expected numbers
  // are therefore lower bounds with some margin, or zero.
  static int Count(const stratlabtest::PixelCanvas& pic, COLORREF clr) {
    int n = 0;
    for (int y = 0; y < pic.height(); ++y)
      for (int x = 0; x < pic.width(); ++x) n += pic.At(x, y) == clr ? 1 : 0;
    return n;
  }
  CRect Client() {
    CRect rc;
    canvas_->GetClientRect(&rc);
    return rc;
  }
  static constexpr COLORREF kLongEntry = RGB(230, 0, 0);
  static constexpr COLORREF kLongExit = RGB(0, 160, 0);
  static constexpr COLORREF kShortEntry = RGB(0, 0, 230);
  static constexpr COLORREF kShortExit = RGB(200, 0, 200);
};

TEST_F(SystemDisplayTest, AppendSignalRectIgnoresARepeatedRectangle) {
  // The handle is passed by address because enlarging a movable block can give a new one. The
  // block starts with a single byte, so the first rectangle already needs it to grow.
  HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 1);
  int count = 0;
  EXPECT_EQ(CSystem::AppendSignalRect(&block, 1, 2, 3, 4, &count), 1);
  EXPECT_EQ(CSystem::AppendSignalRect(&block, 1, 2, 3, 4, &count), 1);
  EXPECT_EQ(count, 1) << "the same rectangle again";
  EXPECT_EQ(CSystem::AppendSignalRect(&block, 5, 6, 7, 8, &count), 1);
  EXPECT_EQ(count, 2);
  // Each rectangle takes four 32-bit values, so two of them fill eight. The repeated call must
  // leave no gap and no second copy between them.
  const auto* rects = static_cast<const int32_t*>(::GlobalLock(block));
  EXPECT_EQ(std::vector<int32_t>(rects, rects + 8), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  ::GlobalUnlock(block);
  ::GlobalFree(block);
  HGLOBAL none = nullptr;
  EXPECT_EQ(CSystem::AppendSignalRect(&none, 1, 2, 3, 4, &count), 0);
}

TEST_F(SystemDisplayTest, MarksOfEveryShapeOverTheDemoBarsWithHitsAndHandles) {
  const std::string dir = std::string(SCREENSHOT_DIR) + "/strategy";
  fs::create_directories(dir);
  const CRect client = Client();
  for (const auto& [shape, name] : {std::pair<int, const char*>{0, "arrows"}, {1, "triangles"}, {2, "circles"},
                                    {3, "boxes"}}) {
    SCOPED_TRACE(name);
    CountingSystem* object = Marked(shape, 1);
    ASSERT_NE(object, nullptr);
    stratlabtest::PixelCanvas pic(client.Width(), client.Height());
    Paint(pic);
    std::vector<CRect> rects;
    ASSERT_GT(object->GetMarkRects(&rects), 4);
    for (COLORREF clr : {kLongEntry, kLongExit, kShortEntry, kShortExit}) EXPECT_GT(Count(pic, clr), 10) << clr;
    // Every mark stays inside the price pane's chart area.
    const CRect chart = pane_->GetChartRect();
    // Only the centre has to lie inside the chart area, so a mark may reach a little over its
    // edge.
    for (const CRect& r : rects) EXPECT_TRUE(chart.PtInRect(r.CenterPoint())) << r.left << "," << r.top;
    EXPECT_TRUE(platform::test::SaveBitmapToPng(pic.bitmap(), dir + "/signals_" + name + ".png"));
    // Hits within 3 pixels of a mark; handles at the centres.
    const CRect r = rects.front();
    EXPECT_EQ(object->HitTestSeries(r.right + 3, r.top, 0, 0), object);
    // The second point is probably a miss, but another mark may lie near it. The expected answer
    // is therefore worked out from all the rectangles with the same margin of 3 pixels instead of
    // being fixed.
    EXPECT_EQ(object->HitTestSeries(r.right + 4, r.bottom + 60, 0, 0) == object,
              std::any_of(rects.begin(), rects.end(), [&](const CRect& o) {
                return CPtInRegion::PtInInflatedRect(o.left, o.top, o.right, o.bottom, CPoint(r.right + 4, r.bottom + 60), 3);
              }));
    const COLORREF before = pic.At(r.CenterPoint().x, r.CenterPoint().y);
    object->DrawTracker(&pic.dc());
    EXPECT_NE(pic.At(r.CenterPoint().x, r.CenterPoint().y), before) << "a handle inverts the centre";
    // The next shape starts on an empty chart. Otherwise marks of the previous shape would be
    // drawn too and the pixel counts could pass because of them.
    stock_->RemoveAllFormulaCharts();
  }
}

TEST_F(SystemDisplayTest, AShortOnlyStrategyDrawsNoLongEntriesAndAHiddenOneNothing) {
  CountingSystem* object = Marked(0, 2, 1);
  ASSERT_NE(object, nullptr);
  const CRect client = Client();
  stratlabtest::PixelCanvas pic(client.Width(), client.Height());
  Paint(pic);
  EXPECT_EQ(Count(pic, kLongEntry), 0);
  EXPECT_GT(Count(pic, kShortEntry), 10);
  object->SetHideMode(1);
  // The same picture is used twice, so it is wiped before the hidden strategy is painted.
  // Otherwise the marks of the first painting could still be counted.
  pic.Fill(RGB(255, 255, 255));
  Paint(pic);
  // A null list asks for the number of marks only.
  EXPECT_EQ(object->GetMarkRects(nullptr), 0);
  EXPECT_EQ(Count(pic, kShortEntry), 0);
  EXPECT_EQ(object->HitTestSeries(10, 10, 0, 0), nullptr);
}

}  // namespace system_test

namespace system_test {

// A strategy whose per-bar table is made by hand: cores at chosen bars.
class HandMadeSystem : public CSystem {
 public:
  using CSystem::CSystem;
  // The base class's result pointers lead to members of this class, which are destroyed before the
  // base destructor runs and were not allocated for it. They are set to null first, and the lists,
  // cores and orders made here are deleted by hand.
  ~HandMadeSystem() override {
    m_pResultList = nullptr;
    m_pFormResult = nullptr;
    for (auto& list : fills_) delete list;
    for (auto* core : cores_) delete core;
    delete orders_;
  }
  void Build(int nBars) {
    // The vector gets its full size before the table takes the addresses of its elements. Any
    // later growth would leave the table with dangling pointers, so rows are changed in place and
    // only Build resizes it.
    bars_.assign(static_cast<size_t>(nBars), SIGNAL_RESULT{});
    table_.RemoveAll();
    for (int i = 0; i < nBars; ++i) {
      bars_[i].Stamp = i + 1;
      table_.Add(&bars_[i]);
    }
    result_.RemoveAll();
    // The table becomes element 0 of the result, the place where a real run also keeps its per-bar
    // rows.
    result_.Add(&table_);
    m_pResultList = &result_;
  }
  // Puts one executed signal on a bar. The types used are 1 and 2 for entering and leaving long, 3
  // and 4 for entering and leaving short, and 11 and 15 for forced exits. The object keeps
  // ownership, so the returned pointer is valid as long as the strategy exists.
  SIGNAL_CORE* Add(int nBar, int nType, double dPrice, int nSide = 1, const char* lpszName = "") {
    auto* core = new SIGNAL_CORE{};
    core->Status = 1;
    core->Type = nType;
    core->Price = dPrice;
    core->Side = nSide;
    core->Name = lpszName;
    cores_.push_back(core);
    // A bar without signals has no list at all. It is made with the first one, and further signals
    // on that bar follow in the order of the calls.
    if (bars_[nBar].Fills == nullptr) {
      fills_.push_back(new CPtrArray);
      bars_[nBar].Fills = fills_.back();
    }
    bars_[nBar].Fills->Add(core);
    return core;
  }
  void SetPositions(int nBar, int nPosition) { bars_[nBar].Position = nPosition; }
  void SetEquity(int nBar, double dValue) { bars_[nBar].Equity = dValue; }
  // Keeps only the first n bars of the result.
  void Shorten(int nBars) { table_.SetSize(nBars); }
  void SetObjectKind153() { SetObjectKind(FORMULA_OBJECT_SIMULATION); }
  // Makes an order that waits instead of a fill: the core goes into the buy-at-market list of the
  // bar's order sequence, not into its fills. There is one sequence pointer per object, so a test
  // calls this once.
  void Pending(int nBar, int nType, double dPrice) {
    auto* core = new SIGNAL_CORE{};
    core->Type = nType;
    core->Price = dPrice;
    core->Status = 1;
    core->Name = "P";
    cores_.push_back(core);
    orders_ = new SIGNAL_SEQUENCE_CORE{};
    fills_.push_back(new CPtrArray);
    fills_.back()->Add(core);
    orders_->BuyMarket = fills_.back();
    orders_->BuyMarketCount = 1;
    bars_[nBar].Orders = orders_;
    // The bar gets an empty fill list if it has none; a list that is already there keeps its
    // signals.
    if (bars_[nBar].Fills == nullptr) {
      fills_.push_back(new CPtrArray);
      bars_[nBar].Fills = fills_.back();
    }
  }

 private:
  std::vector<SIGNAL_RESULT> bars_;
  CPtrArray table_, result_;
  std::vector<CPtrArray*> fills_;
  std::vector<SIGNAL_CORE*> cores_;
  SIGNAL_SEQUENCE_CORE* orders_ = nullptr;
};

class HandMadeSignalsTest : public SystemDisplayTest {
 protected:
  HandMadeSystem* Make(int nShape, int nSize, int bNames = 0) {
    _FORMULA_BASICINFO formula = Write();
    auto* block = static_cast<STRATEGY*>(formula.data);
    const COLORREF colors[4] = {kLongEntry, kLongExit, kShortEntry, kShortExit};
    for (int i = 0; i < 4; ++i) block->properties[i] = {nShape, colors[i], nSize};
    block->show = FormulaSignalShow{};
    block->show.option2 = bNames;
    block->show.option3 = 1;
    // The strategy is put on the chart by hand instead of through AddFormulaChart, so the engine
    // does not run and cannot replace the rows that Build makes.
    auto* object = new HandMadeSystem(FORMULA_OBJECT_STRATEGY, formula, stock_);
    object->TakeFormula(formula);
    stock_->GetFormulaChartObjectList()->AddTail(object);
    object->SetSubCanvas(pane_);
    TRADE_INFO& trade = object->GetSysTradeInfo()->Setup.Trade;
    trade.TradeDirection = 2;
    // The two stop options carry the colours of forced exits here: the stop-loss colour is
    // expected for a signal of type 11 and the end-of-day colour for type 15.
    trade.StopLoss.Option = static_cast<int32_t>(kStopLoss);
    trade.StopEndOfDay.Option = static_cast<int32_t>(kOtherStop);
    // Comes last because it needs the bar count of the loaded series. Rows and bars then share the
    // same index.
    object->Build(BarCount());
    return object;
  }
  const DATA_OBJECT& Bar(int i) { return (*stock_->GetStockDynamicList())[i]; }
  // Pixel rows count downwards, so a higher price gives a smaller number. In the tests \"above the
  // high\" therefore reads as less than Y(high).
  int Y(double v) { return stock_->GetPriceChart()->GetYPos(v); }
  static constexpr COLORREF kStopLoss = RGB(250, 130, 0);
  static constexpr COLORREF kOtherStop = RGB(0, 200, 200);
};

TEST_F(HandMadeSignalsTest, ForcedExitsCarryTheirLetterCircleOnTheOuterEdge) {
  HandMadeSystem* object = Make(0, 2);
  const int last = BarCount() - 1;
  object->Add(last - 20, 11, Bar(last - 20).close, 1);   // long position: above
  object->Add(last - 10, 15, Bar(last - 10).close, -1);  // short position: below
  const CRect client = Client();
  stratlabtest::PixelCanvas pic(client.Width(), client.Height());
  Paint(pic);
  std::vector<CRect> rects;
  ASSERT_EQ(object->GetMarkRects(&rects), 2);
  // The marks are drawn from the last bar backwards in the walk order: oldest first.
  const CRect above = rects[0], below = rects[1];
  // A mark of size class 2 is 13 pixels high and the letter circle adds 14, so the joint rectangle
  // must reach at least 27.
  EXPECT_GE(above.Height(), 14 + 13) << "the circle sits on the mark";
  EXPECT_LE(above.bottom, Y(Bar(last - 20).high) + 1);
  EXPECT_GE(below.top, Y(Bar(last - 10).low) - 1);
  EXPECT_GT(Count(pic, kStopLoss), 14 * 10) << "the circle and the mark in the stop's colour";
  EXPECT_GT(Count(pic, kOtherStop), 14 * 10);
}

TEST_F(HandMadeSignalsTest, AMarkWithoutRoomBelowGoesAboveTheBar) {
  HandMadeSystem* object = Make(0, 2, 1);
  // The lowest bar in view sits at the pane's bottom edge.
  const int last = BarCount() - 1;
  int lowest = last;
  // The search covers the last 151 bars. Ties keep the bar found first, as only a strictly lower
  // low replaces it.
  for (int i = last - 150; i <= last; ++i)
    if (Bar(i).low < Bar(lowest).low) lowest = i;
  object->Add(lowest, 1, Bar(lowest).low, 1, "B");
  const CRect client = Client();
  stratlabtest::PixelCanvas pic(client.Width(), client.Height());
  Paint(pic);
  std::vector<CRect> rects;
  ASSERT_EQ(object->GetMarkRects(&rects), 1);
  // The start goes to the high less the height and 8 pixels, the name over it.
  EXPECT_LE(rects[0].top, Y(Bar(lowest).high) - 13 - 8 - 1) << "placed over the bar's high";
  EXPECT_LT(rects[0].bottom, Y(Bar(lowest).low));
}

TEST_F(HandMadeSignalsTest, MarkSizesByClassAndTwoMarksOnOneBarStackedTwoPixelsApart) {
  const int last = BarCount() - 1;
  int highest = last - 100;
  // Chooses the bar whose low is highest, so there is free room below it. A bar near the pane's
  // bottom would send the marks to the other side and spoil the measured distances.
  for (int i = last - 100; i <= last - 10; ++i)
    if (Bar(i).low > Bar(highest).low) highest = i;
  const CSize sizes[3] = {{5, 7}, {7, 10}, {10, 13}};
  const CRect client = Client();
  stratlabtest::PixelCanvas scratch(64, 64);
  for (int cls = 0; cls < 3; ++cls) {
    SCOPED_TRACE(cls);
    EXPECT_EQ(CFormulaChart::GetSignalMarkSize(nullptr, 'U', nullptr, cls), sizes[cls]);
    HandMadeSystem* object = Make(3, cls);
    object->Add(highest, 1, Bar(highest).low, 1);
    stratlabtest::PixelCanvas pic(client.Width(), client.Height());
    Paint(pic);
    std::vector<CRect> rects;
    ASSERT_EQ(object->GetMarkRects(&rects), 1);
    // A box below the bar, its anchor moved 2 pixels down from the low.
    const CRect expected = CDrawDC::DrawBoxBelow(&scratch.dc(), 20, 10, sizes[cls].cx, sizes[cls].cy);
    EXPECT_EQ(rects[0].Width(), expected.Width());
    EXPECT_GE(rects[0].Height(), expected.Height()) << "the name label joins the rectangle";
    EXPECT_EQ(rects[0].top - Y(Bar(highest).low), expected.top - 10 + 2);
    EXPECT_GT(Count(pic, kLongEntry), sizes[cls].cx * sizes[cls].cy / 2);
    stock_->RemoveAllFormulaCharts();
  }
  // A long entry and a short exit on one bar, both below: the second 2 pixels under the first.
  HandMadeSystem* object = Make(3, 1);
  object->Add(highest, 1, Bar(highest).low, 1);
  object->Add(highest, 4, Bar(highest).low, -1);
  stratlabtest::PixelCanvas pic(client.Width(), client.Height());
  Paint(pic);
  std::vector<CRect> rects;
  ASSERT_EQ(object->GetMarkRects(&rects), 2);
  // The gap is measured from the bottom of the first rectangle, which includes its label. Stacking
  // by the mark alone would let the second mark cover the first one's text.
  EXPECT_EQ(rects[1].top - rects[0].bottom, 2) << rects[0].bottom << " " << rects[1].top;
  EXPECT_GT(Count(pic, kLongEntry), 20);
  EXPECT_GT(Count(pic, kShortExit), 20);
  stock_->RemoveAllFormulaCharts();
}

TEST_F(HandMadeSignalsTest, AMarkWithoutRoomAboveGoesBelowTheBarAndSaveInverseYSwapsTheSides) {
  const int last = BarCount() - 1;
  int highest = last - 150;
  for (int i = last - 150; i <= last; ++i)
    if (Bar(i).high > Bar(highest).high) highest = i;
  const CRect client = Client();
  {
    // The highest bar in view touches the pane's top: a short entry goes under the bar.
    HandMadeSystem* object = Make(3, 2, 1);
    object->Add(highest, 3, Bar(highest).high, -1, "S");
    stratlabtest::PixelCanvas pic(client.Width(), client.Height());
    Paint(pic);
    std::vector<CRect> rects;
    ASSERT_GE(object->GetMarkRects(&rects), 1);
    // The mark ends h + 8 pixels under the low (the mirror of y - h - 8).
    stratlabtest::PixelCanvas scratch(64, 64);
    // Row 40 stands for the bar's low, so the anchor lies at 40 + 13 + 8 = 61. Taking 40 away
    // again gives the offset of the mark's top from the low, whatever the real pixel row is.
    const CRect expected = CDrawDC::DrawBoxAbove(&scratch.dc(), 20, 40 + 13 + 8, 10, 13);
    EXPECT_EQ(rects[0].top - Y(Bar(highest).low), expected.top - 40);
    EXPECT_GE(rects[0].Height(), expected.Height()) << "the name label joins the rectangle";
    stock_->RemoveAllFormulaCharts();
  }
  // A long entry sits under the low; with SaveInverseY it takes the other side, at the high.
  int middle = last - 40;
  for (const int inverse : {0, 1}) {
    SCOPED_TRACE(inverse);
    // The setting belongs to the canvas and not to the strategy, so it would affect whatever is
    // drawn afterwards; it is set back to 0 after the loop.
    canvas_->GetCanvasProperty()->etc.SaveInverseY = inverse;
    HandMadeSystem* object = Make(3, 1);
    object->Add(middle, 1, Bar(middle).low, 1);
    stratlabtest::PixelCanvas pic(client.Width(), client.Height());
    Paint(pic);
    std::vector<CRect> rects;
    ASSERT_EQ(object->GetMarkRects(&rects), 1);
    if (inverse == 0)
      EXPECT_LE(std::abs(rects[0].top - Y(Bar(middle).low)), 3) << rects[0].top << " " << Y(Bar(middle).low);
    else
      EXPECT_LE(std::abs(rects[0].bottom - Y(Bar(middle).high)), 3) << rects[0].bottom << " " << Y(Bar(middle).high);
    stock_->RemoveAllFormulaCharts();
  }
  canvas_->GetCanvasProperty()->etc.SaveInverseY = 0;
}

TEST_F(HandMadeSignalsTest, TradeLinesInProfitAndLossColoursAndAPendingMarkHollow) {
  HandMadeSystem* object = Make(0, 1);
  auto* block = static_cast<STRATEGY*>(object->GetSelectFormula()->data);
  block->show.linkSignal = 1;
  block->show.linkProfitColor = RGB(255, 200, 0);
  block->show.linkLossColor = RGB(0, 120, 255);
  const int last = BarCount() - 1;
  // The signals point to these local positions. The chart is emptied at the end of the test, while
  // both still exist.
  POSITION_CORE win{}, loss{};
  auto trade = [&](POSITION_CORE& t, int from, int to, double net) {
    t.EntryBar = from;
    t.ExitBar = to;
    t.Profit.Net = net;
    t.EntrySignal = object->Add(from, 1, Bar(from).close);
    t.ExitSignal = object->Add(to, 2, Bar(to).close);
    // Entry and exit signal point to the same position, which is how a line can be drawn between
    // them. The sign of the net profit picks its colour: 500 gives the profit colour and -300 the
    // loss colour.
    t.EntrySignal->Entry = t.ExitSignal->Entry = &t;
  };
  trade(win, last - 40, last - 30, 500);
  trade(loss, last - 25, last - 15, -300);
  object->Pending(last, 1, Bar(last).close);
  const CRect client = Client();
  stratlabtest::PixelCanvas pic(client.Width(), client.Height());
  Paint(pic);
  EXPECT_GT(Count(pic, RGB(255, 200, 0)), 10);
  EXPECT_GT(Count(pic, RGB(0, 120, 255)), 10);
  std::vector<CRect> rects;
  // Two trades with two marks each and the pending order make five. The marks are listed oldest
  // first, so the order on the last bar is the last rectangle.
  ASSERT_EQ(object->GetMarkRects(&rects), 5);
  // The pending long entry on the last bar: an outline with the background inside.
  const CRect hollow = rects.back();
  int outline = 0;
  for (int y = hollow.top; y <= hollow.bottom; ++y)
    for (int x = hollow.left; x <= hollow.right; ++x) outline += pic.At(x, y) == kLongEntry;
  EXPECT_GT(outline, 4);
  // A filled mark would colour most of its rectangle. More than 4 but fewer than half of the
  // pixels means that only the outline is drawn.
  EXPECT_LT(outline, hollow.Width() * hollow.Height() / 2) << "not filled";
  stock_->RemoveAllFormulaCharts();
}

}  // namespace system_test

namespace system_test {

// The items of a tip text: (first colour, text) in order.
std::vector<std::pair<int, std::string>> TipItems(const CString& text) {
  // A tip text is a row of fields that each end with a backspace character, three fields to an
  // item. For example, 255, 0 and Cross give the pair (255, \"Cross\"); the middle field is
  // skipped. Text after the last backspace and an incomplete item are dropped.
  std::vector<std::pair<int, std::string>> items;
  std::vector<std::string> parts;
  std::string part;
  for (char c : std::string(text.GetString())) {
    if (c == '\b') {
      parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  for (size_t i = 0; i + 2 < parts.size(); i += 3)
    items.emplace_back(std::stoi(parts[i]), parts[i + 2]);
  return items;
}

TEST_F(HandMadeSignalsTest, TipItemsNameTheStrategyItsModeAndTheBarsStatus) {
  HandMadeSystem* object = Make(0, 1);
  const int last = BarCount() - 1;
  object->Add(last - 5, 1, Bar(last - 5).close, 1, "B");
  object->Pending(last, 1, Bar(last).close);
  CString text;
  // Bar index -1 with key 0 asks for the tip without a bar, so only the item that names the
  // strategy comes back.
  object->GetCaptionText(0, -1, &text);
  std::vector<std::pair<int, std::string>> items = TipItems(text);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_NE(items[0].second.find("Cross"), std::string::npos);
  EXPECT_NE(items[0].second.find("(策略 测试应用)"), std::string::npos) << items[0].second;

  // A bar while the strategy is long: its date, then the holding text when no signal says more.
  object->SetPositions(last - 3, 2);
  const LONGLONG key = CBasicChart::KeyStamp(Bar(last - 3));
  object->GetCaptionText(key, last - 3, &text);
  items = TipItems(text);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[2].second, "持多仓");
  // The last bar's pending order comes as a grey item.
  object->GetCaptionText(CBasicChart::KeyStamp(Bar(last)), last, &text);
  items = TipItems(text);
  ASSERT_GE(items.size(), 3u);
  EXPECT_EQ(items.back().first, 0x808080);

  // A name over 100 characters is cut to 97 and "...)".
  object->SetObjectKind153();
  SetChartMode(1);
  object->GetSelectFormula()->name = CString(std::string(120, 'N').c_str());
  object->GetCaptionText(0, -1, &text);
  items = TipItems(text);
  ASSERT_FALSE(items.empty());
  EXPECT_NE(items[0].second.find(std::string(97, 'N') + "...)"), std::string::npos);
  EXPECT_EQ(items[0].second.find(std::string(98, 'N')), std::string::npos);
  SetChartMode(0);
  stock_->RemoveAllFormulaCharts();
}


// ---- The profit chart --------------------------------------------------------------------------

class ProfitChartTest : public HandMadeSignalsTest {
 protected:
  // A kind-153 strategy whose equity is given per bar, with its profit chart in the price pane.
  CProfitChart* MakeProfit(int nStyle, double (*fValue)(int), int bBaseLine = 1, int nPercent = 0) {
    // The engine does not run, so the curve is exactly what fValue gives for each bar. The work
    // settings are filled before the chart is shown, since ShowProfitChart works from them.
    system_ = Make(0, 1);
    system_->SetObjectKind153();
    for (int i = 0; i < BarCount(); ++i) system_->SetEquity(i, fValue(i));
    STRATEGY_TRADE_SETTINGS* settings = system_->GetWorkTradeSettings();
    settings->Trade.SizingMethod = nPercent;
    PROFITCHART_INFO& info = settings->ProfitChart;
    // The settings are reset first, so options a test does not set, such as the range mode or the
    // per-trade display, start at their defaults.
    info = PROFITCHART_INFO{};
    info.DrawProfit = 1;
    info.ChartKind = nStyle;
    info.LineStyle = PS_SOLID;
    info.LineWeight = 1;
    info.ChartColor = static_cast<int32_t>(kMain);
    info.ProfitColor = static_cast<int32_t>(kRising);
    info.LossColor = static_cast<int32_t>(kFalling);
    info.BaseLine = bBaseLine;
    info.BaseLineColor = static_cast<int32_t>(kBase);
    // The curve gets a new pane of its own. Its pixels and its range can then be checked apart
    // from the price bars.
    profitPane_ = canvas_->AddSubCanvas();
    system_->ShowProfitChart(1, profitPane_);
    return dynamic_cast<CProfitChart*>(system_->GetProfitChart());
  }
  // A sine of 600 around 1000 that sinks by 3 per bar. It is about 1528 at bar 24 and about -377
  // at bar 259, so the curve rises, falls and crosses the base line at 0.
  static double Wave(int i) { return 1000 + 600 * std::sin(i / 15.0) - 3 * i; }
  static double Fifty(int) { return 50; }
  static constexpr COLORREF kMain = RGB(10, 90, 250);
  static constexpr COLORREF kRising = RGB(250, 10, 90);
  static constexpr COLORREF kFalling = RGB(90, 250, 10);
  static constexpr COLORREF kBase = RGB(120, 60, 30);
  HandMadeSystem* system_ = nullptr;
  CSubCanvas* profitPane_ = nullptr;
};

TEST_F(ProfitChartTest, RangesOfEmptyFlatAndFixedCurves) {
  CProfitChart* profit = MakeProfit(0, Fifty);
  ASSERT_NE(profit, nullptr);
  EXPECT_EQ(profit->GetSimulation(), system_);
  EXPECT_EQ(profit->GetSubCanvas(), profitPane_);
  double low = 0, high = 0;
  profit->CalcRange();
  profit->GetViewRange(&low, &high);
  // A flat curve has no height of its own, so 5 percent of its value is added on both sides: 50 -
  // 2.5 and 50 + 2.5. At 0 that margin would be nothing, and the fixed range from -100 to 100 is
  // used instead.
  EXPECT_DOUBLE_EQ(low, 47.5);
  EXPECT_DOUBLE_EQ(high, 52.5);
  // Mode 0 stores the whole range in the settings.
  EXPECT_DOUBLE_EQ(system_->GetWorkTradeSettings()->ProfitChart.MinValue, 47.5);
  EXPECT_DOUBLE_EQ(system_->GetWorkTradeSettings()->ProfitChart.MaxValue, 52.5);
  for (int i = 0; i < BarCount(); ++i) system_->SetEquity(i, 0);
  profit->CalcRange();
  profit->GetViewRange(&low, &high);
  EXPECT_DOUBLE_EQ(low, -100);
  EXPECT_DOUBLE_EQ(high, 100);
  // No result: the amount or the percent default.
  system_->Shorten(0);
  profit->CalcRange();
  profit->GetViewRange(&low, &high);
  EXPECT_DOUBLE_EQ(low, -100);
  EXPECT_DOUBLE_EQ(high, 100);
  // Sizing method 1 makes this a percent curve, whose range without a result is 0 to 200 and not
  // -100 to 100.
  system_->GetWorkTradeSettings()->Trade.SizingMethod = 1;
  profit->CalcRange();
  profit->GetViewRange(&low, &high);
  EXPECT_DOUBLE_EQ(low, 0);
  EXPECT_DOUBLE_EQ(high, 200);
  // Mode 2: the stored range.
  system_->GetWorkTradeSettings()->ProfitChart.yStyle = 2;
  system_->GetWorkTradeSettings()->ProfitChart.MinValue = -7;
  system_->GetWorkTradeSettings()->ProfitChart.MaxValue = 9;
  profit->CalcRange();
  profit->GetViewRange(&low, &high);
  EXPECT_DOUBLE_EQ(low, -7);
  EXPECT_DOUBLE_EQ(high, 9);
  EXPECT_EQ(profit->GetName(), system_->GetName());
  EXPECT_EQ(profit->GetColor(), kMain);
  stock_->RemoveAllFormulaCharts();
}

TEST_F(ProfitChartTest, TheVisibleRangeModeTakesOnlyTheBarsInView) {
  // Each bar's value is its own index, so the range found tells directly which bars took part.
  CProfitChart* profit = MakeProfit(0, [](int i) { return static_cast<double>(i); });
  // The low bits hold range mode 1. The bits in 0x30 are there to show that a change of mode
  // leaves them alone.
  system_->GetWorkTradeSettings()->ProfitChart.yStyle = 1 | 0x30;
  const CRect client = Client();
  stratlabtest::PixelCanvas pic(client.Width(), client.Height());
  Paint(pic);
  int first = 0, last = 0;
  profit->GetVisibleRange(&first, &last);
  ASSERT_GT(first, 0);
  EXPECT_EQ(last, BarCount() - 1);
  profit->CalcRange();
  double low = 0, high = 0;
  profit->GetViewRange(&low, &high);
  EXPECT_DOUBLE_EQ(low, first);
  EXPECT_DOUBLE_EQ(high, BarCount() - 1);
  // Pushing then popping restores the mode bits and the range exactly; bits 4 to 7 stay.
  PROFITCHART_INFO& info = system_->GetWorkTradeSettings()->ProfitChart;
  info.MinValue = 3.25;
  info.MaxValue = 8.5;
  // The call gives the old range, 3.25 to 8.5, and the new one, -1 to 1. The mode becomes 2, a
  // fixed range, so yStyle goes from 0x31 to 0x32 and back to 0x31 with PopScale. A second
  // PopScale finds nothing to undo and answers 0.
  ASSERT_EQ(profit->PushScale(0, 3, 0, 1, 3.25, 8.5, -1, 1), 1);
  EXPECT_EQ(info.yStyle, 0x32);
  EXPECT_DOUBLE_EQ(info.MinValue, -1);
  EXPECT_DOUBLE_EQ(info.MaxValue, 1);
  ASSERT_EQ(profit->PopScale(), 1);
  EXPECT_EQ(info.yStyle, 0x31);
  EXPECT_DOUBLE_EQ(info.MinValue, 3.25);
  EXPECT_DOUBLE_EQ(info.MaxValue, 8.5);
  EXPECT_EQ(profit->PopScale(), 0);
  stock_->RemoveAllFormulaCharts();
}

TEST_F(ProfitChartTest, EachStyleDrawsItsCurveWithPointRecordsHitsAndHandles) {
  const std::string dir = std::string(SCREENSHOT_DIR) + "/strategy";
  fs::create_directories(dir);
  const CRect client = Client();
  for (const auto& [style, name] : {std::pair<int, const char*>{0, "line"}, {1, "bars"}, {2, "dots"}}) {
    SCOPED_TRACE(name);
    CProfitChart* profit = MakeProfit(style, Wave);
    ASSERT_NE(profit, nullptr);
    stratlabtest::PixelCanvas pic(client.Width(), client.Height());
    Paint(pic);
    EXPECT_TRUE(platform::test::SaveBitmapToPng(pic.bitmap(), dir + "/profit_" + name + ".png"));
    int first = 0, last = 0;
    profit->GetVisibleRange(&first, &last);
    // There must be a bar to the left of the view, because the line style adds a record for it so
    // that the line enters from the pane's edge. 100 visible bars would give 101 records for the
    // line and 100 for the other styles.
    ASSERT_GE(first, 1);
    const int visible = last - first + 1;
    // Per bar: a record per visible bar, plus the left point for the line.
    EXPECT_EQ(profit->GetPointsUsed(), visible + (style == 0 ? 1 : 0));
    EXPECT_EQ(profit->GetPointsAllocated(), profit->GetPointsUsed());
    EXPECT_GE(Count(pic, kMain), visible) << "the curve in the main colour";
    // The base line at 0, across the pane.
    const CRect chart = profitPane_->GetChartRect();
    const int baseY = profit->GetYPos(0);
    // The line can be counted only while its row lies strictly inside the pane. At the border or
    // outside, the check is left out.
    if (baseY > chart.top && baseY < chart.bottom) EXPECT_GT(Count(pic, kBase), chart.Width() / 2);
    // Hits on a drawn point, none far from the curve and the base line.
    const PROFIT_POINT* p = profit->GetPoint(visible / 2);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(profit->HitTestSeries(p->x, p->y, 0, 0), profit) << p->x << "," << p->y << " in " << chart.left << ","
        << chart.top << "," << chart.right << "," << chart.bottom << " hidden " << profit->IsHidden() << " merged " << profit->GetMerged() << " mode " << profit->GetScaleMode()
        << " range " << [&] { double a = 0, b = 0; profit->GetValueRange(&a, &b); return std::to_string(a) + ".." + std::to_string(b); }()
        << " y0 " << profit->GetYPos(0) << " log " << profit->GetLogScaleFlag();
    EXPECT_EQ(system_->HitTestSeries(p->x, p->y + 2, 0, 0), profit) << "the strategy passes its hit test on";
    // A row at the opposite edge of the pane from the chosen point. It serves as a miss only when
    // it is more than 5 pixels from the base line and no curve point lies close to it, which the
    // loop makes sure of.
    int farY = p->y > chart.CenterPoint().y ? chart.top + 1 : chart.bottom - 2;
    bool farFromAll = std::abs(farY - baseY) > 5;
    for (int i = 0; i < profit->GetPointsUsed() && farFromAll; ++i)
      if (std::abs(profit->GetPoint(i)->x - p->x) < 4 && std::abs(profit->GetPoint(i)->y - farY) < 5) farFromAll = false;
    // Bars are left out of this check, since a bar covers a stretch of its column and could reach
    // the far row.
    if (farFromAll && style != 1) EXPECT_EQ(profit->HitTestSeries(p->x, farY, 0, 0), nullptr);
    // The base line is hit anywhere across the pane.
    if (baseY > chart.top && baseY < chart.bottom)
      EXPECT_EQ(profit->HitTestSeries(chart.left + 2, baseY + 1, 0, 0), profit);
    // Handles: drawing them twice restores the pixels.
    stratlabtest::PixelCanvas before(client.Width(), client.Height());
    // The same state painted a second time gives the same picture as pic. Any pixel that differs
    // after DrawTracker therefore comes from the handles.
    Paint(before);
    profit->DrawTracker(&before.dc());
    int changed = 0;
    for (int y = 0; y < pic.height(); ++y)
      for (int x = 0; x < pic.width(); ++x) changed += before.At(x, y) != pic.At(x, y) ? 1 : 0;
    EXPECT_GT(changed, 0) << "handles change the picture";
    stock_->RemoveAllFormulaCharts();
  }
}

TEST_F(ProfitChartTest, NoVisibleValueDrawsNothingAndFreesEveryPointRecord) {
  // The base line is switched off, so the picture depends on the curve alone.
  CProfitChart* profit = MakeProfit(0, Wave, 0);
  const CRect client = Client();
  stratlabtest::PixelCanvas pic(client.Width(), client.Height());
  Paint(pic);
  ASSERT_GT(profit->GetPointsAllocated(), 10);
  // The result ends long before the bars in view.
  system_->Shorten(20);
  stratlabtest::PixelCanvas after(client.Width(), client.Height());
  // The wider spacing brings fewer bars into view, and those lie beyond the 20 rows that are left.
  // The visible range becomes -1 to -1 and the records of the first painting must be released.
  Paint(after, 8);
  int first = 0, last = 0;
  profit->GetVisibleRange(&first, &last);
  EXPECT_EQ(first, -1);
  EXPECT_EQ(last, -1);
  EXPECT_EQ(profit->GetPointsAllocated(), 0);
  EXPECT_EQ(Count(after, kMain), 0);
  stock_->RemoveAllFormulaCharts();
}

TEST_F(ProfitChartTest, TipAndInfoTextGiveTheValueAtTheBar) {
  CProfitChart* profit = MakeProfit(0, [](int i) { return 10.0 * i; });
  const int last = BarCount() - 1;
  const LONGLONG key = CBasicChart::KeyStamp(Bar(last - 2));
  CString text;
  profit->GetCaptionText(key, last - 2, &text);
  std::vector<std::pair<int, std::string>> items = TipItems(text);
  // With a date there are four items and the value comes last. With 300 bars the index last - 2 is
  // 297, so the text must begin with 2970.
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].first, static_cast<int>(kMain));
  EXPECT_EQ(items[1].second, std::string(system_->GetName().GetString()) + "_盈利");
  EXPECT_EQ(items[3].second.substr(0, std::to_string(10 * (last - 2)).size()), std::to_string(10 * (last - 2)));
  // Without a date the date item is left out; past the list no value.
  profit->GetCaptionText(0, last + 5, &text);
  EXPECT_EQ(TipItems(text).size(), 2u);
  CString info;
  profit->AppendDataTip(last, key, &info);
  const std::string s(info.GetString());
  // Searching backwards from position 0 can match only at the start, so this checks the beginning
  // of the text.
  EXPECT_EQ(s.rfind("\n\n策略盈利\n" + std::string(system_->GetName().GetString()) + "\n", 0), 0u);
  EXPECT_NE(s.find("\n盈利\n" + std::to_string(10 * last)), std::string::npos);
  // The strategy forwards its info text to the profit chart.
  CString forwarded;
  system_->AppendDataTip(last, key, &forwarded);
  EXPECT_EQ(forwarded, info);
  stock_->RemoveAllFormulaCharts();
}

TEST_F(ProfitChartTest, WithoutAnOwnerItAnswersNothing) {
  // A profit chart without a strategy behind it. Each question has to check for the missing owner
  // and leave the passed text empty.
  CProfitChart orphan(nullptr, stock_);
  EXPECT_EQ(orphan.GetName(), CString());
  EXPECT_EQ(orphan.EditProperty(nullptr), 0);
  CString text;
  orphan.GetCaptionText(0, 0, &text);
  EXPECT_TRUE(text.IsEmpty());
  orphan.AppendDataTip(0, 0, &text);
  EXPECT_TRUE(text.IsEmpty());
  // Deleting the profit chart clears its owner's link.
  CProfitChart* profit = MakeProfit(0, Wave);
  ASSERT_EQ(system_->GetProfitChart(), profit);
  // The chart is taken out of its pane before it is deleted by hand. Its destructor then has to
  // clear the strategy's pointer, or removing the strategy below would reach a deleted object.
  profit->SetSubCanvas(nullptr);
  delete profit;
  EXPECT_EQ(system_->GetProfitChart(), nullptr);
  stock_->RemoveAllFormulaCharts();
}

TEST_F(ProfitChartTest, PerTradeWithoutTradesDrawsOnlyTheBaseLine) {
  CProfitChart* profit = MakeProfit(0, Wave);
  system_->GetWorkTradeSettings()->ProfitChart.DisplaySignal = 1;
  // Signals at some bars, but no executed position closes there: no trade points.
  const int last = BarCount() - 1;
  // The signal is an entry with no position attached, so no trade is closed. The curve gets no
  // points, while the base line is still drawn.
  system_->Add(last - 30, 1, Bar(last - 30).close, 1, "B");
  const CRect client = Client();
  stratlabtest::PixelCanvas pic(client.Width(), client.Height());
  Paint(pic);
  EXPECT_TRUE(profit->GetTradeBars().empty());
  EXPECT_EQ(profit->GetPointsUsed(), 0);
  EXPECT_EQ(Count(pic, kMain) + Count(pic, kRising) + Count(pic, kFalling), 0);
  EXPECT_GT(Count(pic, kBase), 0);
  stock_->RemoveAllFormulaCharts();
}

TEST_F(ProfitChartTest, TradeMarksCircleEveryBarWithSignalsInView) {
  CProfitChart* profit = MakeProfit(0, Wave, 0);
  system_->GetWorkTradeSettings()->ProfitChart.ViewEntryExit = 1;
  const int last = BarCount() - 1;
  for (int bar : {3, last - 60, last - 30, last - 2}) system_->Add(bar, 1, Bar(bar).close, 1, "B");
  const CRect client = Client();
  stratlabtest::PixelCanvas pic(client.Width(), client.Height());
  Paint(pic, 6);
  int first = 0, lastVisible = 0;
  profit->GetVisibleRange(&first, &lastVisible);
  // Makes sure that bar 3 lies left of the view. It is still expected in the list, as the one
  // signal bar before the visible ones.
  ASSERT_GT(first, 3);
  // The one before the view, then those in view.
  EXPECT_EQ(profit->GetTradeBars(), (std::vector<int>{3, last - 60, last - 30, last - 2}));
  // One pixel per visible bar for the curve and at least 10 for each of the three circles in view.
  // The base line is switched off and could not help to reach the number.
  EXPECT_GT(Count(pic, kMain), lastVisible - first + 3 * 10) << "the curve and three filled circles";
  stock_->RemoveAllFormulaCharts();
}

TEST_F(SystemDisplayTest, APerTradeProfitChartOfARealRunRisesAndFallsAtTheClosedTrades) {
  SetChartMode(1);
  _FORMULA_BASICINFO formula = Write();
  auto* object = new CountingSystem(stock_);
  SYSTRADE_INFO info;
  CSysTradeSettingFile::SetDefaultSysTradeInfo(&info.Setup);
  info.Setup.Trade.FixedContracts = 1;
  info.Setup.Trade.TradeDirection = 2;
  info.Setup.ProfitChart = PROFITCHART_INFO{};
  info.Setup.ProfitChart.DrawProfit = 1;
  info.Setup.ProfitChart.DisplaySignal = 1;
  info.Setup.ProfitChart.ViewEntryExit = 1;
  info.Setup.ProfitChart.LineWeight = 1;
  info.Setup.ProfitChart.ChartColor = static_cast<int32_t>(RGB(10, 90, 250));
  info.Setup.ProfitChart.ProfitColor = static_cast<int32_t>(RGB(250, 10, 90));
  info.Setup.ProfitChart.LossColor = static_cast<int32_t>(RGB(90, 250, 10));
  // The pane is made before the strategy is added, so it is ready on both ways to the profit chart
  // below.
  CSubCanvas* lower = canvas_->AddSubCanvas();
  stock_->AddFormulaChart(FORMULA_OBJECT_SIMULATION, object, pane_, &formula, nullptr, &info, 0, '0');
  ASSERT_NE(object->GetResultList(), nullptr);
  auto* profit = dynamic_cast<CProfitChart*>(object->GetProfitChart());
  // Whether placing the strategy already made the chart is left open; if not, it is shown through
  // the working settings. Both ways continue from the same settings and the same pane.
  if (profit == nullptr) {
    // The settings dialog path: the working settings ask for the chart.
    object->GetWorkTradeSettings()->ProfitChart = info.Setup.ProfitChart;
    object->ShowProfitChart(1, lower);
    profit = dynamic_cast<CProfitChart*>(object->GetProfitChart());
  }
  ASSERT_NE(profit, nullptr);
  object->GetWorkTradeSettings()->ProfitChart = info.Setup.ProfitChart;
  // Into a pane of its own, as the canvas's profit-chart command does.
  profit->SetSettings(lower, object->GetWorkTradeSettings(), 0);
  EXPECT_EQ(object->GetSubCanvas(), pane_);
  const CRect client = Client();
  stratlabtest::PixelCanvas pic(client.Width(), client.Height());
  Paint(pic);
  const std::string dir = std::string(SCREENSHOT_DIR) + "/strategy";
  fs::create_directories(dir);
  EXPECT_TRUE(platform::test::SaveBitmapToPng(pic.bitmap(), dir + "/profit_per_trade.png"));
  CPtrArray* positions = object->GetExecutePositionInfo();
  ASSERT_NE(positions, nullptr);
  std::vector<int> closed;
  for (INT_PTR i = 0; i < positions->GetSize(); ++i)
    if (auto* p = static_cast<POSITION_INFO*>(positions->GetAt(i)); p->ExitBar >= 0) closed.push_back(p->ExitBar);
  ASSERT_FALSE(closed.empty()) << positions->GetSize() << " positions";
  const std::vector<int>& points = profit->GetTradeBars();
  ASSERT_GT(points.size(), 2u);
  // The points must be a subset of the closing bars. Equality is not asked for, since closed
  // trades outside the view need no point.
  for (int bar : points) EXPECT_NE(std::find(closed.begin(), closed.end(), bar), closed.end()) << bar;
  EXPECT_EQ(profit->GetPointsUsed(), static_cast<int>(points.size()));
  // The two colours are added together, because the test does not fix how many of the visible
  // trades win or lose.
  EXPECT_GT(Count(pic, RGB(250, 10, 90)) + Count(pic, RGB(90, 250, 10)), 30);
  SetChartMode(0);
  stock_->RemoveAllFormulaCharts();
}

}  // namespace system_test
