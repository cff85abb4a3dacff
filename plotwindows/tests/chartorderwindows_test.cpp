// The chart order windows inside a test screen: the toolbar of each form, symbols through the
// screen, price lines by the show switches, the show-switch menu, the price-line notices that
// reach the screen after the chart's call, the drop check and the saved switches; then the
// click chart over the real chart with the demo bars and a price line.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "charthost.h"  // stratengine's test host: the demo bars
#include "hostfixture.h"
#include "labctl/tivatlchart.h"
#include "platform/testing/capture.h"
#include "platform/testing/shown.h"
#include "platform/testing/display.h"
#include "plotwindows/chartorderchartwnd.h"
#include "plotwindows/charttoolbar.h"
#include "plotwindows/jusikboardviewschartwnd.h"
#include "plotwindows/module.h"
#include "stratlab/tools/lines/price_line.h"
#include "symbolpick/codelists.h"
#include "symboltable/symboltable.h"

namespace fs = std::filesystem;

// Named, for the unity build beside the other host tests.
namespace ordertest {

CODE_TABLE* Code(const char* code) { return CCodeTableMan::GetCodeRecord(code, 0); }

CString FullCode(const char* code, const char* market) {
  CString full(code), m(market);
  while (full.GetLength() < 31) full += ' ';
  while (m.GetLength() < 9) m += ' ';
  return full + m;
}

// The screen around a chart order window: what reaches it, and its answer to symbols.
class OrderScreen : public CWnd {
 public:
  struct Notice {
    int kind, pending;
    bool hasInfo;
    double price;
    CString name;
  };
  std::vector<Notice> notices;
  std::vector<CODE_TABLE*> symbols;
  std::vector<std::pair<WPARAM, LPARAM>> dataNotices;
  LRESULT symbolAnswer = 0;

  BOOL Make() {
    return Create(AfxRegisterWndClass(0), "order screen", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                  CRect(0, 0, 900, 560), &hosttest::Screen(), 0);
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_CODE_SELECTED) {
      symbols.push_back(reinterpret_cast<CODE_TABLE*>(wParam));
      return symbolAnswer;
    }
    if (message == WM_TIV_CHART_DATA_NOTIFY) {
      dataNotices.emplace_back(wParam, lParam);
      return 0;
    }
    if (message == WM_TIV_MAINFRAME_REQUEST) {
      const auto* request = reinterpret_cast<const CHART_ORDER_REQUEST*>(lParam);
      if (request != nullptr && request->nRequestCode == CHART_ORDER_REQUEST_CODE && request->pNotice != nullptr) {
        const PRICE_LINE_NOTICE& n = *request->pNotice;
        notices.push_back({n.nKind, n.bPending, n.pInfo != nullptr, n.pInfo ? n.pInfo->dPrice : 0.0,
                           n.pInfo ? n.pInfo->strName : CString()});
      }
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// A chart object that records what the windows ask of it and shows one symbol.
class RecordingChart : public hosttest::FakeChart {
 public:
  std::vector<std::pair<LONG, LONGLONG>> lines;  // SetPriceLine (kind, id)
  std::vector<CString> loads;                    // SetCodeInfo
  int deletes = 0;
  CString shown;

  STDMETHOD(SetPriceLine)(LONG nKind, LONGLONG nID, LPSTR, LONG_PTR) override {
    lines.emplace_back(nKind, nID);
    return 1;
  }
  STDMETHOD(SetCodeInfo)(LPSTR strFullCode, LONG, LONG) override {
    loads.emplace_back(strFullCode);
    shown = strFullCode;
    return 1;
  }
  STDMETHOD(DeleteCanvas)() override {
    ++deletes;
    return S_OK;
  }
  STDMETHOD(GetRequestMainFullCode)(LONG_PTR pFullCode) override {
    *reinterpret_cast<CString*>(pFullCode) = shown;
    return S_OK;
  }
};

// A window of a class whose chart object a test swaps for the recording one, and whose
// show-switch menu answers a queued choice (recording the check marks it showed).
template <class Window>
class Testable : public Window {
 public:
  RecordingChart fake;
  std::vector<UINT> choices;
  std::vector<std::vector<bool>> checks;  // per menu shown: 993, 994, 995 checked
  std::vector<CString> itemTexts;

  void UseFake() {
    if (m_pReal == nullptr) m_pReal = this->m_pChart;
    this->m_pChart = &fake;
  }
  ~Testable() override {
    if (m_pReal != nullptr) this->m_pChart = m_pReal;
  }

 protected:
  UINT TrackShowMenu(CMenu& menu, CPoint) override {
    std::vector<bool> state;
    itemTexts.clear();
    for (UINT id : {993u, 994u, 995u}) {
      state.push_back((menu.GetMenuState(id, MF_BYCOMMAND) & MF_CHECKED) != 0);
      CString text;
      menu.GetMenuString(id, text, MF_BYCOMMAND);
      itemTexts.push_back(text);
    }
    checks.push_back(state);
    if (choices.empty()) return 0;
    const UINT chosen = choices.front();
    choices.erase(choices.begin());
    return chosen;
  }

 private:
  ITivATLChart* m_pReal = nullptr;
};

// The main frame's record of the symbols last chosen in the selectors.
GTS_HISTORY_FILE& History() {
  static GTS_HISTORY_FILE file{};
  return file;
}

class ChartOrderWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hosttest::StartProgram();
    hosttest::Frame().Answer(WM_TIV_GET_FRAME_VALUE_C,
                             [](WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(&History()); });
    ASSERT_TRUE(IsPlotwindowsReady());
    ASSERT_TRUE(screen_.Make());
  }
  void TearDown() override {
    platform::test::PumpMessages();
    screen_.DestroyWindow();
  }
  template <class W>
  bool Make(W& window, UINT nID = 1000) {
    return window.Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 900, 560), &screen_, nID) !=
           FALSE;
  }

  OrderScreen screen_;
};

TEST_F(ChartOrderWindowsTest, EachFormMakesItsToolbar) {
  Testable<CChartOrderChartWnd> click;
  click.SetHogaClickChartMode(1);
  Testable<CChartOrderChartWnd> plain;
  Testable<CChartOrderChartWnd2> second;
  Testable<CJusikBoardviewsChartWnd> board;
  board.SetCodeSelectType(32772);
  ASSERT_TRUE(Make(click));
  ASSERT_TRUE(Make(plain));
  ASSERT_TRUE(Make(second));
  ASSERT_TRUE(Make(board));
  const struct {
    CChartOrderChartWnd* window;
    UINT selectType;
    int a, b;
    CWnd* selectorWnd;
    bool selector, showSwitch;
    UINT tabStyle;
    const char* form;
  } cases[] = {
      {&click, 33351, 2026, 1024, &screen_, true, true, 33351, "ChartClickOrder"},
      {&plain, 33351, 1642, 0, &screen_, true, false, 33351, "ChartClickOrder"},
      {&second, 33351, 1632, 0, &screen_, false, false, 32833, "ChartClickOrder"},
      {&board, 32772, 2030, 48, &board, true, false, 32772, "SpotBoardviews"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.a);
    CTivChartControlToolBar* bar = c.window->GetOrderToolBar();
    ASSERT_NE(bar, nullptr);
    UINT selectType = 0;
    int a = 0, b = 0;
    CWnd* selectorWnd = nullptr;
    c.window->GetToolBarSettings(selectType, a, b, selectorWnd);
    EXPECT_EQ(selectType, c.selectType);
    EXPECT_EQ(selectorWnd, c.selectorWnd);
    EXPECT_EQ(bar->GetFlagsA(), c.a);
    EXPECT_EQ(bar->GetFlagsB(), c.b);
    EXPECT_EQ(bar->GetQueryMode(), 1);
    EXPECT_EQ(bar->GetSiseGridWindow(), nullptr);
    EXPECT_EQ(bar->GetJongCodeInputWnd() != nullptr, c.selector);
    if (c.selector) EXPECT_EQ(bar->GetJongCodeInputWnd()->GetTabStyle(), c.selectType);
    CRect button;
    EXPECT_EQ(bar->CommandToScreenRect(kChartCmdDisplayMenu, &button) != 0, c.showSwitch);
    // The toolbar lies over the chart window's top rows, across its width.
    CRect barRect, windowRect;
    bar->GetWindowRect(&barRect);
    c.window->GetWindowRect(&windowRect);
    EXPECT_EQ(barRect.TopLeft(), windowRect.TopLeft());
    EXPECT_EQ(barRect.Width(), windowRect.Width());
    EXPECT_EQ(barRect.Height(), CTivChartControlToolBar::GetToolBarHeight());
    EXPECT_EQ(c.window->GetJongMokSelectDlgTabStyle(0), c.tabStyle);

    // The fixed answers of the order windows.
    EXPECT_EQ(c.window->GetChartType(), 0);
    EXPECT_EQ(c.window->IsMyItemUsage(), 0);
    EXPECT_EQ(c.window->IsReqChartWaitMode(), 0);
    unsigned int limits = 0x100;
    c.window->TivGetLimitAbility(limits);
    EXPECT_EQ(limits, 0x12Eu);
    CString name = "kept";
    int result = 5;
    c.window->TivGetBasicChartForm(name, 1, result);
    EXPECT_EQ(name, "kept");
    EXPECT_EQ(result, 5);
    c.window->TivGetBasicChartForm(name, 0, result);
    EXPECT_EQ(name, c.form);
    EXPECT_EQ(result, 0);
  }
  // The second form's tab style is its own.
  second.SetTabStyle(0x8002);
  EXPECT_EQ(second.GetJongMokSelectDlgTabStyle(1), 0x8002u);
}

// The four toolbars one above the other, for people: the click chart in click-chart mode
// (with week, month and the display-switch button), without it, the second form (no
// selector, no data view) and the board chart (add-symbol, ShowMe and PaintBar).
TEST_F(ChartOrderWindowsTest, TheFourToolbarsShowTheirControlsWholeAndApart) {
  Testable<CChartOrderChartWnd> click;
  click.SetHogaClickChartMode(1);
  Testable<CChartOrderChartWnd> plain;
  Testable<CChartOrderChartWnd2> second;
  Testable<CJusikBoardviewsChartWnd> board;
  CChartOrderChartWnd* windows[] = {&click, &plain, &second, &board};
  for (int i = 0; i < 4; ++i)
    ASSERT_TRUE(windows[i]->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, i * 140, 900, i * 140 + 136),
                                   &screen_, 1000 + i));
  for (CChartOrderChartWnd* w : windows) ASSERT_NE(w->GetOrderToolBar(), nullptr);
  CWnd& top = hosttest::Screen();
  top.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  platform::test::PumpMessages();
  const fs::path dir = PLOTWINDOWS_SCREENSHOT_DIR;
  fs::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(top.GetSafeHwnd(), (dir / "chart_order_toolbars.png").string()));
  // Each toolbar shows its controls whole and apart across its window's width.
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    CTivChartControlToolBar* bar = windows[i]->GetOrderToolBar();
    const std::vector<std::string> out = platform::test::ChildrenOutOfPlace(bar->GetSafeHwnd());
    EXPECT_TRUE(out.empty()) << out.size() << " out of place, first: " << out.front();
    CRect barRect, windowRect;
    bar->GetWindowRect(&barRect);
    windows[i]->GetWindowRect(&windowRect);
    CRect both;
    EXPECT_TRUE(both.IntersectRect(&barRect, &windowRect) && both == barRect) << "the bar inside its chart window";
  }
  for (CChartOrderChartWnd* w : windows) w->DestroyWindow();
}

TEST_F(ChartOrderWindowsTest, PriceLinesFollowTheShowSwitches) {
  Testable<CChartOrderChartWnd> chart;
  chart.SetHogaClickChartMode(1);
  ASSERT_TRUE(Make(chart));
  chart.UseFake();
  auto shownTypes = [&] {
    chart.fake.lines.clear();
    std::vector<int> types;
    for (int type = -1; type <= 5; ++type) {
      const size_t before = chart.fake.lines.size();
      chart.SetPriceLine(1, 100 + type, "line", nullptr, type);
      if (chart.fake.lines.size() > before) types.push_back(type);
    }
    return types;
  };
  EXPECT_EQ(shownTypes(), (std::vector<int>{0, 1, 2, 3, 4}));
  // Every switch off through the menu: only types 3 and 4 remain.
  chart.choices = {993, 994, 995};
  for (int i = 0; i < 3; ++i) chart.ShowHogaClickChartMenu(CPoint(10, 10));
  EXPECT_EQ(chart.GetShowSwitches(), 0);
  EXPECT_EQ(shownTypes(), (std::vector<int>{3, 4}));
  chart.choices = {994};
  chart.ShowHogaClickChartMenu(CPoint(10, 10));
  EXPECT_EQ(shownTypes(), (std::vector<int>{1, 3, 4}));
  // What is passed on is the screen's own line.
  chart.fake.lines.clear();
  chart.SetPriceLine(1, 77, "avg", nullptr, 1);
  ASSERT_EQ(chart.fake.lines.size(), 1u);
  EXPECT_EQ(chart.fake.lines[0], std::make_pair(LONG(1), LONGLONG(77)));
}

TEST_F(ChartOrderWindowsTest, ThePositionSwitchToggledTwiceComesBackWithTwoNotices) {
  Testable<CChartOrderChartWnd> chart;
  chart.SetHogaClickChartMode(1);
  ASSERT_TRUE(Make(chart));
  chart.choices = {994, 994};
  chart.ShowHogaClickChartMenu(CPoint(10, 10));
  EXPECT_EQ(chart.GetShowSwitches(), 5);
  chart.ShowHogaClickChartMenu(CPoint(10, 10));
  EXPECT_EQ(chart.GetShowSwitches(), 7);
  // The menu of the language library, checked as the switches stood.
  ASSERT_EQ(chart.itemTexts.size(), 3u);
  EXPECT_EQ(chart.itemTexts[0], "均价");
  EXPECT_EQ(chart.itemTexts[1], "持仓量");
  EXPECT_EQ(chart.itemTexts[2], "预埋单");
  ASSERT_EQ(chart.checks.size(), 2u);
  EXPECT_EQ(chart.checks[0], (std::vector<bool>{true, true, true}));
  EXPECT_EQ(chart.checks[1], (std::vector<bool>{true, false, true}));
  ASSERT_EQ(screen_.notices.size(), 2u);
  for (const auto& n : screen_.notices) {
    EXPECT_EQ(n.kind, 1);
    EXPECT_EQ(n.pending, 0);
    EXPECT_FALSE(n.hasInfo);
  }
  // A menu closed without a choice changes nothing and tells nobody.
  chart.ShowHogaClickChartMenu(CPoint(10, 10));
  EXPECT_EQ(chart.GetShowSwitches(), 7);
  EXPECT_EQ(screen_.notices.size(), 2u);
  // A click on the toolbar's display-switch button opens the same menu.
  CWnd* button = chart.GetOrderToolBar()->GetDlgItem(kChartCmdDisplayMenu);
  ASSERT_NE(button, nullptr);
  chart.choices = {995};
  button->SendMessage(BM_CLICK);
  EXPECT_EQ(chart.GetShowSwitches(), 3);
  EXPECT_EQ(screen_.notices.size(), 3u);
}

TEST_F(ChartOrderWindowsTest, ADroppedPriceLineReachesTheScreenAfterTheChartsCall) {
  Testable<CChartOrderChartWnd> chart;
  ASSERT_TRUE(Make(chart));
  CIFSystemChart& callbacks = *chart.ChartInterface();
  PriceLineInfo line;
  line.name = "buy 1";
  line.id1 = 7;
  line.price = 71230;
  for (unsigned kind : {0u, 1u, 3u}) EXPECT_EQ(callbacks.TivSendPriceLineInfo(kind, &line), 1) << kind;
  EXPECT_EQ(callbacks.TivSendPriceLineInfo(2, &line), 0) << "the chart's line goes back";
  EXPECT_TRUE(screen_.notices.empty()) << "nothing while the chart's call runs";
  line.price = 1;  // the chart's record is copied, not kept
  platform::test::PumpMessages();
  ASSERT_EQ(screen_.notices.size(), 1u);
  EXPECT_EQ(screen_.notices[0].kind, 0);
  EXPECT_EQ(screen_.notices[0].pending, 0);
  ASSERT_TRUE(screen_.notices[0].hasInfo);
  EXPECT_DOUBLE_EQ(screen_.notices[0].price, 71230);
  EXPECT_EQ(screen_.notices[0].name, "buy 1");

  // Requests that are not its own notices are left alone.
  PRICE_LINE_NOTICE foreign{0, 1, nullptr};
  CHART_ORDER_REQUEST other{CHART_ORDER_REQUEST_CODE, screen_.GetSafeHwnd(), &foreign};
  chart.SendMessage(WM_TIV_MAINFRAME_REQUEST, 0, reinterpret_cast<LPARAM>(&other));
  EXPECT_EQ(foreign.bPending, 1);
  EXPECT_EQ(screen_.notices.size(), 1u);
  // A notice still queued when the window goes is freed with it, never delivered.
  EXPECT_EQ(callbacks.TivSendPriceLineInfo(2, &line), 0);
  chart.DestroyWindow();
  platform::test::PumpMessages();
  EXPECT_EQ(screen_.notices.size(), 1u);
}

TEST_F(ChartOrderWindowsTest, TheDropCheckTakesOrdinarySymbolsAndRefusesSpreads) {
  Testable<CChartOrderChartWnd> chart;
  ASSERT_TRUE(Make(chart));
  CODE_TABLE* cu = Code("cu2701");
  ASSERT_NE(cu, nullptr);
  const CString full = FullCode("cu2701", "SHFE");
  const char savedKind = cu->cInstKind, savedCodeKind = cu->cCodeKind;
  const struct {
    char kind, codeKind;
    int mode, answer;
    bool toScreen;
  } cases[] = {
      {'1', '0', 0, 1, false}, {'1', '0', 1, 0, true},  {'4', '0', 0, 1, false}, {'S', '0', 0, 1, false},
      {'6', '0', 0, 1, false}, {'4', '2', 0, 0, false}, {'1', '2', 0, 0, false}, {'5', '0', 0, 0, false},
      {'L', '0', 0, 0, false}, {'1', '0', 2, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << c.codeKind << c.mode);
    cu->cInstKind = c.kind;
    cu->cCodeKind = c.codeKind;
    screen_.symbols.clear();
    EXPECT_EQ(chart.TivGetCheckDragNDrop(c.mode, full), c.answer);
    EXPECT_EQ(screen_.symbols.size(), c.toScreen ? 1u : 0u);
    if (c.toScreen && !screen_.symbols.empty()) EXPECT_EQ(screen_.symbols[0], cu);
  }
  cu->cInstKind = savedKind;
  cu->cCodeKind = savedCodeKind;
  EXPECT_EQ(chart.TivGetCheckDragNDrop(0, FullCode("xx9999", "SHFE")), 0) << "not in the code table";
  EXPECT_EQ(chart.TivGetCheckDragNDrop(0, "cu2701"), 0) << "shorter than 40 characters";
}

TEST_F(ChartOrderWindowsTest, SymbolsGoThroughTheScreen) {
  Testable<CJusikBoardviewsChartWnd> chart;
  ASSERT_TRUE(Make(chart));
  chart.UseFake();
  CODE_TABLE* cu = Code("cu2701");
  ASSERT_NE(cu, nullptr);
  // From the screen: shown in the selector and loaded; null deletes the canvas.
  EXPECT_EQ(chart.SendMessage(WM_TIV_FORWARD_JUMUN, reinterpret_cast<WPARAM>(cu), 0), 0);
  ASSERT_EQ(chart.fake.loads.size(), 1u);
  EXPECT_EQ(chart.fake.loads[0], FullCode("cu2701", "SHFE"));
  ASSERT_NE(chart.GetJongCodeInputWnd2(), nullptr);
  EXPECT_EQ(chart.GetJongCodeInputWnd2()->GetSelectedCodeTable(), cu);
  // The last valid symbol is the toolbar's: the newest of the shared history.
  CODE_TABLE* newest = CJongCodeSelect::GetDefaultCode(1, 0, CString());
  ASSERT_NE(newest, nullptr);
  CString last;
  EXPECT_EQ(chart.GetLastValidJongMokCode(1, last), 1);
  EXPECT_EQ(last, CString(newest->szCode, static_cast<int>(strnlen(newest->szCode, sizeof newest->szCode))).Trim());
  EXPECT_EQ(chart.SendMessage(WM_TIV_FORWARD_JUMUN, 0, 0), 0);
  EXPECT_EQ(chart.fake.deletes, 1);

  // Chosen in the toolbar: the screen hears it first; the symbol already shown is loaded
  // again only when the screen answers nonzero.
  chart.fake.loads.clear();
  screen_.symbolAnswer = 0;
  EXPECT_EQ(chart.SendMessage(WM_CODE_SELECTED, reinterpret_cast<WPARAM>(cu), 0), 0);
  EXPECT_TRUE(chart.fake.loads.empty());
  screen_.symbolAnswer = 1;
  EXPECT_EQ(chart.SendMessage(WM_CODE_SELECTED, reinterpret_cast<WPARAM>(cu), 0), 1);
  EXPECT_EQ(chart.fake.loads.size(), 1u);
  EXPECT_EQ(screen_.symbols.size(), 2u);
  // Another symbol loads whatever the screen answers; a null record is nobody's.
  CODE_TABLE* other = nullptr;
  for (INT_PTR i = 0; i < CCodeTableMan::GetCodeArrayByAll()->GetSize() && other == nullptr; ++i) {
    auto* record = static_cast<CODE_TABLE*>(CCodeTableMan::GetCodeArrayByAll()->GetAt(i));
    if (record != cu) other = record;
  }
  ASSERT_NE(other, nullptr);
  screen_.symbolAnswer = 0;
  EXPECT_EQ(chart.SendMessage(WM_CODE_SELECTED, reinterpret_cast<WPARAM>(other), 0), 1);
  EXPECT_EQ(chart.fake.loads.size(), 2u);
  EXPECT_EQ(chart.SendMessage(WM_CODE_SELECTED, 0, 0), 0);
  EXPECT_EQ(screen_.symbols.size(), 3u);

  // The default symbol is the newest of the shared history, shown in the selector.
  chart.fake.loads.clear();
  chart.OnDefaultJongmok();
  ASSERT_EQ(chart.fake.loads.size(), 1u);
  EXPECT_EQ(chart.GetJongCodeInputWnd2()->GetSelectedCodeTable(), newest);
}

// Pumps until done (bounded: the selector tells its window through a short timer).
bool PumpUntil(const std::function<bool()>& done) {
  for (int i = 0; i < 1000; ++i) {
    if (done()) return true;
    platform::test::PumpMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return done();
}

// A symbol chosen in the toolbar's selector: after the selector's short timer the toolbar
// hands it to the chart window (WM_CODE_SELECTED from the toolbar), which passes it on to
// the screen and loads it (the screen answers 0 but the symbol is new).
TEST_F(ChartOrderWindowsTest, ASymbolChosenInTheSelectorReachesTheScreenThroughTheChart) {
  CODE_TABLE* cu = Code("cu2701");
  ASSERT_NE(cu, nullptr);
  {
    Testable<CChartOrderChartWnd> click;
    ASSERT_TRUE(Make(click));
    click.UseFake();
    CJongCodeSelect* selector = click.GetJongCodeInputWnd2();
    ASSERT_NE(selector, nullptr);
    selector->GetEdit()->SelectChange(cu);
    ASSERT_TRUE(PumpUntil([&] { return !click.fake.loads.empty(); }));
    ASSERT_EQ(screen_.symbols.size(), 1u);
    EXPECT_EQ(screen_.symbols[0], cu);
    ASSERT_EQ(click.fake.loads.size(), 1u);
    EXPECT_EQ(click.fake.loads[0], FullCode("cu2701", "SHFE"));
  }
  // The option total board's chart takes options (code select type 32772) ...
  CODE_TABLE* option = nullptr;
  for (INT_PTR i = 0; i < CCodeTableMan::GetCodeArrayByAll()->GetSize() && option == nullptr; ++i) {
    auto* record = static_cast<CODE_TABLE*>(CCodeTableMan::GetCodeArrayByAll()->GetAt(i));
    if (record->cInstKind == '6') option = record;
  }
  ASSERT_NE(option, nullptr);
  screen_.symbols.clear();
  Testable<CJusikBoardviewsChartWnd> board;
  board.SetCodeSelectType(32772);
  ASSERT_TRUE(Make(board));
  board.UseFake();
  board.GetJongCodeInputWnd2()->GetEdit()->SelectChange(option);
  ASSERT_TRUE(PumpUntil([&] { return !board.fake.loads.empty(); }));
  ASSERT_EQ(screen_.symbols.size(), 1u);
  EXPECT_EQ(screen_.symbols[0], option);
  EXPECT_EQ(board.fake.loads.size(), 1u);
  // ... and not futures: the toolbar keeps them from the chart.
  board.fake.loads.clear();
  screen_.symbols.clear();
  board.GetJongCodeInputWnd2()->GetEdit()->SelectChange(cu);
  // Refused by the toolbar, the selector keeps the symbol in its history.
  ASSERT_TRUE(PumpUntil([&] { return CJongCodeSelect::GetDefaultCode(1, 0, CString()) == cu; }));
  EXPECT_TRUE(screen_.symbols.empty());
  EXPECT_TRUE(board.fake.loads.empty());
}

TEST_F(ChartOrderWindowsTest, TheOwnerSetsPeriodsAndHearsOfData) {
  Testable<CChartOrderChartWnd> chart;
  chart.SetHogaClickChartMode(1);
  ASSERT_TRUE(Make(chart));
  CTivChartControlToolBar* bar = chart.GetOrderToolBar();
  ASSERT_NE(bar, nullptr);
  const int firstMinute = bar->GetMinPeriod();
  const struct {
    long kind, value;
    int tick, minute;
  } cases[] = {{0, 30, 30, firstMinute}, {1, 300, 30, 5}, {1, 59, 30, 5}, {2, 600, 30, 5}, {0, 5, 5, 5}};
  for (const auto& c : cases) {
    chart.SetToolBarCurrentPeriod2(c.kind, c.value);
    EXPECT_EQ(bar->GetTickPeriod(), c.tick) << c.kind << " " << c.value;
    EXPECT_EQ(bar->GetMinPeriod(), c.minute) << c.kind << " " << c.value;
  }
  chart.ChartDataRcvNotify(1, 3);
  ASSERT_EQ(screen_.dataNotices.size(), 1u);
  EXPECT_EQ(screen_.dataNotices[0], std::make_pair(WPARAM(1), LPARAM(3)));
  long kind = 5, period = 5;
  EXPECT_EQ(chart.GetCurrentPeriod2(kind, period), 0) << "no series yet";
  EXPECT_EQ(kind, -1);
  EXPECT_EQ(period, 0);
  EXPECT_EQ(chart.SetActiveATLChart2(), 1);
}

TEST_F(ChartOrderWindowsTest, TheShowSwitchesSurviveSerialization) {
  Testable<CChartOrderChartWnd> saved;
  saved.SetHogaClickChartMode(1);
  ASSERT_TRUE(Make(saved));
  saved.choices = {994};
  saved.ShowHogaClickChartMenu(CPoint(0, 0));
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    saved.ChartSerialize(ar);
  }
  ASSERT_GE(file.GetLength(), 8u);
  file.SeekToBegin();
  int32_t head[2] = {};
  file.Read(head, sizeof head);
  EXPECT_EQ(head[0], 1) << "version";
  EXPECT_EQ(head[1], 5) << "switches";
  file.SeekToBegin();
  Testable<CChartOrderChartWnd> restored;
  ASSERT_TRUE(Make(restored, 1001));
  {
    CArchive ar(&file, CArchive::load);
    restored.ChartSerialize(ar);
  }
  EXPECT_EQ(restored.GetShowSwitches(), 5);
  EXPECT_EQ(file.GetPosition(), file.GetLength()) << "the chart read its own part";
}

// The click chart with the demo market's bars, as the data link will bring them.
class DemoClickChart : public CChartOrderChartWnd {
 public:
  charttest::TestChartHost data;
  int FillChartSymbolInfo(const char* pszCode40, CODE_INFO* pInfo) override {
    char code[41] = {};
    std::memcpy(code, pszCode40, strnlen(pszCode40, 31));
    return data.TivGetCodeInfo(code, pInfo);
  }
  int TivSendRequest(void* pRequest, void* pExtra, int nExtraLen) override {
    if (CTivChartBase::TivSendRequest(pRequest, pExtra, nExtraLen)) return 1;
    auto* request = static_cast<REQUEST_RECORD*>(pRequest);
    if (request->data != nullptr) std::memset(static_cast<char*>(request->data) + 31, ' ', 9);
    return data.TivRequestData(pRequest);
  }
};

TEST_F(ChartOrderWindowsTest, TheClickChartShowsTheBarsAndTheScreensPriceLine) {
  DemoClickChart chart;
  chart.SetHogaClickChartMode(1);
  ASSERT_TRUE(Make(chart));
  CODE_TABLE* cu = Code("cu2701");
  ASSERT_NE(cu, nullptr);
  chart.SendMessage(WM_TIV_FORWARD_JUMUN, reinterpret_cast<WPARAM>(cu), 0);
  for (int i = 0; i < 20 && chart.data.Deliver() > 0; ++i) platform::test::PumpMessages();
  ASSERT_GT(chart.GetATLChart()->GetStockCnt(), 0);
  EXPECT_EQ(chart.GetFinishJongMokFullCode2(), "cu2701");
  long kind = -1, period = 0;
  EXPECT_EQ(chart.GetCurrentPeriod2(kind, period), 1);

  // A position line (type 3) from the screen, at the last close.
  const auto pages = chart.data.Pages(chart.data.requests.front().bars);
  ASSERT_FALSE(pages.empty());
  ASSERT_FALSE(pages.front().empty());
  PriceLineInfo line;
  line.name = "持仓 2";
  line.id1 = 1;
  const int decimals = reinterpret_cast<const char*>(cu)[421] - '0';
  line.price = pages.front().back().close / std::pow(10.0, decimals);
  line.color = RGB(0, 0, 255);
  chart.SetPriceLine(1, 1, "持仓 2", &line, 3);
  EXPECT_NE(chart.GetPriceLine(1, "持仓 2"), nullptr) << "the chart holds the line";

  CWnd& top = hosttest::Screen();
  top.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  platform::test::PumpMessages();
  const fs::path dir = PLOTWINDOWS_SCREENSHOT_DIR;
  fs::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(top.GetSafeHwnd(), (dir / "chart_click_order.png").string()));
  // The position line shows in its colour across the plot: some row below the toolbar holds
  // a third of the window's width in blue.
  CRect shown, bar;
  chart.GetWindowRect(&shown);
  chart.GetOrderToolBar()->GetWindowRect(&bar);
  int widest = 0;
  for (int y = bar.bottom; y < shown.bottom; ++y)
    widest = std::max(widest, platform::test::CountShown(CRect(shown.left, y, shown.right, y + 1), RGB(0, 0, 255)));
  EXPECT_GT(widest, shown.Width() / 3) << "the screen's price line drawn across the chart";
  chart.DestroyWindow();
}

}  // namespace ordertest
