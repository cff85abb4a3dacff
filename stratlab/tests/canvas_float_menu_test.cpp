// The canvas's float menu: the pop-up of each object, the edits by host limits and usage
// type, the object lists with their commands, right clicks that show no menu, and the pane
// caption buttons.
#include <gtest/gtest.h>

#include "tool_points.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "loaded_canvas_fixture.h"
#include "stratlab/objects/indicator.h"
#include "stratlab/objects/system.h"
#include "stratlab/objects/paintbar.h"
#include "stratlab/objects/profitchart.h"
#include "stratlab/objects/showme.h"
#include "platform/afxgdi.h"
#include "platform/testing/capture.h"
#include "stratlab/series/xpoint.h"
#include "stratlab/tools/tool_object.h"
#include "widgetlegacy/common.h"

namespace canvas_float_menu_test {

// Shows menus through the test canvas, which records each one in tracked instead of opening it
// unless realMenus is set. The tests then compare the recorded commands, labels and sub-menus.
class FloatMenuTest : public charttests::LoadedCanvasTest {
 protected:
  void SetUp() override {
    LoadedCanvasTest::SetUp();
    legacykit::TIV_AFX_DATA& data = legacykit::TIV_AFX_DATA::GetData();
    // Process mode and library usage belong to the whole process and outlive a test. They are kept
    // here and put back in TearDown, so a test may change them freely.
    savedHost_ = data.nProcessMode;
    savedUsage_ = data.nLibraryUsage;
  }
  void TearDown() override {
    legacykit::TIV_AFX_DATA& data = legacykit::TIV_AFX_DATA::GetData();
    data.nProcessMode = savedHost_;
    data.nLibraryUsage = savedUsage_;
    // The selection goes first, so it can't point to a chart that the next step removes. The null
    // checks cover a base set-up that failed early.
    if (canvas_) canvas_->SetSelectObject(nullptr);
    if (main_stock_) main_stock_->RemoveAllFormulaCharts();
    LoadedCanvasTest::TearDown();
  }
  CFormulaChart* Add(int nKind, const char* lpszName, CSubCanvas* pPane = nullptr) {
    _FORMULA_BASICINFO f;
    f.name = lpszName;
    f.kind = 1;
    f.path = CString("C:\\F\\") + lpszName;
    CFormulaChart* object = nullptr;
    // Strategies and simulations need a CSystem tied to the main series, which is made here. For
    // other kinds null is passed, and the object is the one AddFormulaChart returns. Without a
    // pane the price pane is used.
    if (nKind == FORMULA_OBJECT_STRATEGY || nKind == FORMULA_OBJECT_SIMULATION)
      object = new CSystem(nKind, f, main_stock_);
    return main_stock_->AddFormulaChart(nKind, object, pPane ? pPane : price_pane_, &f, 0, nullptr, 0, '0');
  }
  // The canvas menu as shown: its property (8) and delete (9) sub-pop-ups filled.
  void LoadCanvasMenu(CMenu& menu, CMenu** ppProperties, CMenu** ppDeletes) {
    ASSERT_TRUE(CCanvas::LoadKitMenu(menu, "CANVAS_FLOAT_MENU"));
    // A menu resource is a bar whose first entry is the actual pop-up. The sub-menus handed back
    // belong to menu, so it has to outlive their use.
    CMenu* popup = menu.GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    *ppProperties = popup->GetSubMenu(8);
    *ppDeletes = popup->GetSubMenu(9);
    ASSERT_NE(*ppProperties, nullptr);
    // Filled by direct calls, so the lists can be read without showing the menu.
    canvas_->FillObjectPropertyMenu(*ppProperties, 0);
    canvas_->FillObjectDeleteMenu(*ppDeletes, 0);
  }
  static std::vector<std::string> Labels(CMenu* pMenu) {
    std::vector<std::string> items, labels;
    charttests::StrategyTestCanvas::Describe(*pMenu, &items, &labels);
    return labels;
  }
  int savedHost_ = 0, savedUsage_ = 0;
};

TEST_F(FloatMenuTest, EachObjectHasItsPopup) {
  CFormulaChart* indicator = Add(FORMULA_OBJECT_INDICATOR, "MA");
  CFormulaChart* strategy = Add(FORMULA_OBJECT_STRATEGY, "Cross");
  CFormulaChart* simulation = Add(FORMULA_OBJECT_SIMULATION, "Sim");
  CFormulaChart* showMe = Add(FORMULA_OBJECT_SHOWME, "Gap");
  CFormulaChart* paintBar = Add(FORMULA_OBJECT_PAINTBAR, "Hot");
  // Lives on the stack and is never added to the series; it exists to have its menu index asked
  // for.
  CProfitChart profit(static_cast<CSystem*>(simulation), main_stock_);
  // The test deletes this tool and the price line itself at the end, while the formulas are left
  // to TearDown.
  CDrawObject* tool = main_stock_->CreateAndAddObject(TOOL_KIND_TREND_LINE, price_pane_, chart_, 0);
  CDrawObject* priceLine = main_stock_->CreateAndAddObject(TOOL_KIND_PRICE_LINE, price_pane_, chart_, 0);
  const struct {
    CDrawObject* object;
    // Pairs an object and a process mode with the expected menu index. Mode 5 turns the empty
    // canvas from 0 to 20 and a strategy from 3 to 21. A price line gives -1, which means no
    // pop-up of its own.
    int host, index;
  } cases[] = {{nullptr, 0, 0},   {chart_, 0, 1},     {indicator, 0, 2},  {strategy, 0, 3},  {tool, 0, 4},
               {simulation, 0, 15}, {&profit, 0, 17}, {showMe, 0, 22},    {paintBar, 0, 23}, {priceLine, 0, -1},
               {nullptr, 5, 20},  {strategy, 5, 21}};
  for (const auto& c : cases) {
    legacykit::TIV_AFX_DATA::GetData().nProcessMode = c.host;
    EXPECT_EQ(canvas_->GetFloatMenuIndex(c.object), c.index) << c.index;
  }
  delete tool;
  delete priceLine;
}

TEST_F(FloatMenuTest, ThePropertyListShowsTheFirstTwentyIndicatorsInMenuOrder) {
  // Added in falling order, so the order of adding would put I21 first. The list has to start with
  // I01 instead, and the one left out of the 21 is I21.
  for (int i = 21; i >= 1; --i) {
    char name[8];
    std::snprintf(name, sizeof name, "I%02d", i);
    Add(FORMULA_OBJECT_INDICATOR, name);
  }
  CMenu menu;
  CMenu *properties = nullptr, *deletes = nullptr;
  LoadCanvasMenu(menu, &properties, &deletes);
  CMenu* indicators = properties->GetSubMenu(1);
  ASSERT_NE(indicators, nullptr);
  const std::vector<std::string> labels = Labels(indicators);
  ASSERT_EQ(labels.size(), 20u);
  EXPECT_EQ(labels.front(), "I01");
  EXPECT_EQ(labels.back(), "I20");
  // The command is 28031 plus the position, so the twentieth entry has 28031 + 19 = 28050.
  EXPECT_EQ(indicators->GetMenuItemID(0), 28031u);
  EXPECT_EQ(indicators->GetMenuItemID(19), 28050u);
  // Lists without objects are disabled.
  EXPECT_TRUE(properties->GetMenuState(2, MF_BYPOSITION) & MF_GRAYED);
  // The state of a sub-menu entry also carries its item count in the high byte, so the grayed flag
  // is masked out of it.
  EXPECT_FALSE(properties->GetMenuState(1, MF_BYPOSITION) & MF_GRAYED);
}

TEST_F(FloatMenuTest, ADeleteListOfTwoEndsWithDeleteAllAndPropertyCommandsFindTheObjects) {
  CFormulaChart* first = Add(FORMULA_OBJECT_INDICATOR, "MA");
  // MA gets the first number here although it was added first, while I01 got it above although it
  // was added last. The numbers thus fit the order of the names, not the order of adding.
  Add(FORMULA_OBJECT_INDICATOR, "RSI");
  CMenu menu;
  CMenu *properties = nullptr, *deletes = nullptr;
  LoadCanvasMenu(menu, &properties, &deletes);
  CMenu* indicators = deletes->GetSubMenu(1);
  ASSERT_NE(indicators, nullptr);
  const std::vector<std::string> labels = Labels(indicators);
  // Two indicators, a separator and the entry that deletes them all make four.
  ASSERT_EQ(labels.size(), 4u);
  EXPECT_EQ(labels[3], "所有指标");
  EXPECT_EQ(indicators->GetMenuItemID(3), static_cast<UINT>(ID_CANVAS_DELETE_INDICATORS));
  EXPECT_TRUE(indicators->GetMenuState(2, MF_BYPOSITION) & MF_SEPARATOR);
  // The object's number is its delete command; the property command still finds it.
  EXPECT_EQ(canvas_->GetMenuCommand(first), 29031);
  // The property number 28031 and the delete number 29031 lie 1000 apart and lead to the same
  // object. The second argument takes part in the search: with 1 the object is found, with 0 it is
  // not.
  EXPECT_EQ(canvas_->FindObjectByMenuCommand(28031, 1), first);
  EXPECT_EQ(canvas_->FindObjectByMenuCommand(28031, 0), nullptr);
  canvas_->OnObjectListCommand(28031);
  EXPECT_EQ(canvas_->GetSelectObject(), first);
  // Deletes the object that first points to, so the pointer is not used after this and just the
  // count is checked.
  canvas_->OnObjectListCommand(29031);
  EXPECT_EQ(main_stock_->GetFormulaChartObjectList()->GetCount(), 1);
}

TEST_F(FloatMenuTest, TheCanvasMenuFollowsTheHostLimitsAndUsageType) {
  // Each row sets one limit bit or the usage type. 0x1 removes the indicator entry, 0x10 the
  // signal and 0x40 the return item, while 0x400 leaves the chart deletion in place but disabled.
  // Usage 0 removes signal and return without any limit set.
  struct Case {
    unsigned limits;
    int usage;
    bool hasIndicatorApply, hasSignal, hasReturn, deleteChartEnabled;
  } cases[] = {
      {0x0, 2, true, true, true, true},
      {0x1, 2, false, true, true, true},
      {0x10, 2, true, false, true, true},
      {0x400, 2, true, true, true, false},
      {0x40, 2, true, true, false, true},
      {0x0, 0, true, false, false, true},
  };
  for (const Case& c : cases) {
    // Puts both inputs in one number to name the failing row: limits 0x10 with usage 2 gives 162.
    SCOPED_TRACE(c.limits * 10 + static_cast<unsigned>(c.usage));
    canvas_->SetLimitAbility(c.limits);
    legacykit::TIV_AFX_DATA::GetData().nLibraryUsage = c.usage;
    // Emptied for each row, so tracked[0] is the menu of this row.
    canvas_->tracked.clear();
    canvas_->ShowFloatMenu(10, 10, nullptr);
    ASSERT_EQ(canvas_->tracked.size(), 1u);
    const auto& t = canvas_->tracked[0];
    EXPECT_EQ(t.index, 0);
    // Compares whole entries. In the recorded lists a command is its number, ~ marks it disabled,
    // * checked, - is a separator and brackets hold a sub-menu's caption. So 26005 does not match
    // 26005~, and both forms are asked for.
    auto has = [](const std::vector<std::string>& v, const std::string& s) {
      return std::find(v.begin(), v.end(), s) != v.end();
    };
    EXPECT_EQ(has(t.items, "33218"), c.hasReturn);
    EXPECT_FALSE(has(t.items, "26006"));  // the help item goes
    EXPECT_EQ(has(t.items, "26005"), c.deleteChartEnabled);
    EXPECT_EQ(has(t.items, "26005~"), !c.deleteChartEnabled);
    // Found by the start of its caption, since more text follows the word.
    const auto apply = std::find_if(t.items.begin(), t.items.end(), [](const std::string& s) {
      return s.rfind("[应用", 0) == 0;
    });
    ASSERT_NE(apply, t.items.end());
    // The subs list runs parallel to items, so the position of the entry also picks its sub-menu.
    const auto& applyItems = t.subs[static_cast<size_t>(apply - t.items.begin())];
    EXPECT_EQ(has(applyItems, "8233"), c.hasIndicatorApply);
    EXPECT_EQ(has(applyItems, "8230"), c.hasSignal);
  }
  canvas_->SetLimitAbility(0);
}

TEST_F(FloatMenuTest, TheOptionSimulatorMenuListsIndicatorsStrategiesAndTools) {
  legacykit::TIV_AFX_DATA::GetData().nProcessMode = 5;
  legacykit::TIV_AFX_DATA::GetData().nLibraryUsage = 2;  // the leading items stay
  Add(FORMULA_OBJECT_INDICATOR, "MA");
  Add(FORMULA_OBJECT_STRATEGY, "Cross");
  canvas_->ShowFloatMenu(10, 10, nullptr);
  ASSERT_EQ(canvas_->tracked.size(), 1u);
  const auto& t = canvas_->tracked[0];
  EXPECT_EQ(t.index, 20);
  // Checked first because the lines below index the lists at 8.
  ASSERT_GT(t.subs.size(), 9u);
  // The display toggles follow the chart settings; the object properties come after them.
  EXPECT_EQ(t.items[4], "[显示选项(&V)]");
  const std::vector<std::string> captions = t.subLabels[8];
  ASSERT_EQ(captions.size(), 4u);
  EXPECT_EQ(captions[0], "指标");
  EXPECT_EQ(captions[1], "策略");
  EXPECT_EQ(captions[3], "辅助工具");
  // The indicator added above keeps its list enabled, while the tool list without objects carries
  // the ~ mark.
  EXPECT_EQ(t.subs[8][0], "[指标]");
  EXPECT_EQ(t.subs[8][3], "[辅助工具]~");  // no tools
}

TEST_F(FloatMenuTest, ObjectMenusLoseTheirHelpAndNameTheTool) {
  CDrawObject* tool = main_stock_->CreateAndAddObject(TOOL_KIND_TREND_LINE, price_pane_, chart_, 0);
  // Once added to the main series the tool is left to it, so this test does not delete it.
  main_stock_->AddObject(static_cast<CDrawObject*>(tool));
  CFormulaChart* indicator = Add(FORMULA_OBJECT_INDICATOR, "MA");
  canvas_->ShowFloatMenu(10, 10, tool);
  canvas_->ShowFloatMenu(10, 10, indicator);
  ASSERT_EQ(canvas_->tracked.size(), 2u);
  EXPECT_EQ(canvas_->tracked[0].items, (std::vector<std::string>{"26011", "26009"}));
  // The label comes from a text with a placeholder, which has to be gone and replaced by the
  // tool's display name.
  EXPECT_EQ(canvas_->tracked[0].labels[0].find("%s"), std::string::npos);
  EXPECT_NE(canvas_->tracked[0].labels[0].find(tool->GetDisplayName().GetString()), std::string::npos);
  EXPECT_EQ(canvas_->tracked[1].items, (std::vector<std::string>{"26017", "26015"}));
}

TEST_F(FloatMenuTest, RightClicksThatShowNoMenu) {
  // An armed tool is only disarmed.
  frame_->SetCurrentToolKind(TOOL_KIND_TREND_LINE);
  CRect rect = price_pane_->GetPaneRect();
  CPoint point = rect.CenterPoint();
  // A context menu message carries screen coordinates, so the point is converted once and used in
  // that form from here on.
  canvas_->ClientToScreen(&point);
  canvas_->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(canvas_->GetSafeHwnd()),
                       MAKELPARAM(point.x, point.y));
  // The click is used up by disarming the tool. The same click at the end of the test, with no
  // tool armed, brings up the canvas menu.
  EXPECT_EQ(frame_->GetAssistToolKind(), 0);
  EXPECT_TRUE(canvas_->tracked.empty());
  // A price line goes to the host.
  CDrawObject* priceLine = main_stock_->CreateAndAddObject(TOOL_KIND_PRICE_LINE, price_pane_, chart_, 0);
  // Passed in directly, so this does not rest on a hit test. The index for a price line is -1,
  // hence nothing is recorded.
  canvas_->ShowFloatMenu(point.x, point.y, priceLine);
  EXPECT_TRUE(canvas_->tracked.empty());
  delete priceLine;
  // Without an object the canvas menu shows.
  canvas_->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(canvas_->GetSafeHwnd()),
                       MAKELPARAM(point.x, point.y));
  ASSERT_FALSE(canvas_->tracked.empty());
  EXPECT_EQ(canvas_->tracked.back().index, 0);
}

// Sends the caption message with the pane and a button number from 1 to 4. Closing comes last,
// because the pane and its indicator are gone afterwards.
TEST_F(FloatMenuTest, CaptionButtonsMinimiseCloseReshareAndListHiddenPanes) {
  CSubCanvas* lower = canvas_->AddSubCanvas();
  CFormulaChart* indicator = Add(FORMULA_OBJECT_INDICATOR, "MACD", lower);
  ASSERT_EQ(indicator->GetSubCanvas(), lower);
  canvas_->RedrawAll();
  const int panes = canvas_->GetSubCanvasCount();
  // 1: minimised and restored.
  const int before = lower->GetDisplayMode();
  // SendMessage returns after the canvas has handled the click, so the new mode can be read at
  // once. The second click has to bring back the exact mode from before, not just another one.
  canvas_->SendMessage(WM_SUBCANVAS_CAPTION_CLICK, reinterpret_cast<WPARAM>(lower), 1);
  EXPECT_NE(lower->GetDisplayMode(), before);
  canvas_->SendMessage(WM_SUBCANVAS_CAPTION_CLICK, reinterpret_cast<WPARAM>(lower), 1);
  EXPECT_EQ(lower->GetDisplayMode(), before);
  // 3: the shares again; nothing goes.
  canvas_->SendMessage(WM_SUBCANVAS_CAPTION_CLICK, reinterpret_cast<WPARAM>(lower), 3);
  EXPECT_EQ(canvas_->GetSubCanvasCount(), panes);
  // 4: the hidden panes, none here; then the hidden one, whose choice restores it.
  canvas_->SendMessage(WM_SUBCANVAS_CAPTION_CLICK, reinterpret_cast<WPARAM>(price_pane_), 4);
  EXPECT_TRUE(canvas_->tracked.empty());
  canvas_->HideSubCanvasInto(price_pane_, lower);
  ASSERT_EQ(lower->GetHiddenFlag(), 1);
  // Read before the menu runs, since both the command and the label come from it. A pane with
  // index 1 is listed as command 101 with the label [2] MACD.
  const int lowerIndex = canvas_->GetSubCanvasIndex(lower);
  // The test canvas returns this number as the user's choice. It is set back to 0 afterwards, so
  // later menus are not answered by it.
  canvas_->floatAnswer = 100 + static_cast<UINT>(lowerIndex);
  canvas_->SendMessage(WM_SUBCANVAS_CAPTION_CLICK, reinterpret_cast<WPARAM>(price_pane_), 4);
  canvas_->floatAnswer = 0;
  ASSERT_EQ(canvas_->tracked.size(), 1u);
  EXPECT_EQ(canvas_->tracked[0].items, std::vector<std::string>{std::to_string(100 + lowerIndex)});
  EXPECT_EQ(canvas_->tracked[0].labels[0], "[" + std::to_string(lowerIndex + 1) + "] MACD");
  EXPECT_EQ(lower->GetHiddenFlag(), 0);
  // 2: the pane closes with its objects (after the user agrees).
  main_.answer = IDYES;
  canvas_->SendMessage(WM_SUBCANVAS_CAPTION_CLICK, reinterpret_cast<WPARAM>(lower), 2);
  EXPECT_EQ(canvas_->GetSubCanvasCount(), panes - 1);
  EXPECT_TRUE(main_stock_->GetFormulaChartObjectList()->IsEmpty());
}

TEST_F(FloatMenuTest, ToolBarDropDownsShowTheirMenus) {
  Add(FORMULA_OBJECT_INDICATOR, "MA");
  Add(FORMULA_OBJECT_INDICATOR, "RSI");
  // With no button to hang the menu on, the drop-down has to do nothing. Each later call that
  // shows a menu adds one entry to tracked, so the counts also catch a missing or doubled menu.
  canvas_->dropDownButtons = false;
  canvas_->OnToolBarDropDown(CCanvas::ID_DROPDOWN_DELETES);
  EXPECT_TRUE(canvas_->tracked.empty());
  canvas_->dropDownButtons = true;
  canvas_->OnToolBarDropDown(CCanvas::ID_DROPDOWN_DELETES);
  ASSERT_EQ(canvas_->tracked.size(), 1u);
  EXPECT_EQ(canvas_->tracked[0].subs[1],
            (std::vector<std::string>{"29031", "29032", "-", std::to_string(ID_CANVAS_DELETE_INDICATORS)}));
  canvas_->OnToolBarDropDown(CCanvas::ID_DROPDOWN_PATTERNS);
  ASSERT_EQ(canvas_->tracked.size(), 2u);
  EXPECT_EQ(canvas_->tracked[1].items.back(), "33019~");  // no pattern to clear
  canvas_->OnToolBarDropDown(CCanvas::ID_DROPDOWN_POINT_TRACKING);
  ASSERT_EQ(canvas_->tracked.size(), 3u);
  EXPECT_EQ(canvas_->tracked[2].items, (std::vector<std::string>{"33077", "33078", "33079"}));
  // The trading signal: its periods, the active one checked; in all-canvases mode a message.
  CFormulaChart* signal = Add(FORMULA_OBJECT_STRATEGY, "Signal");
  // Marks one period of the strategy as running, which puts the check mark on 8231 and not on
  // 8232.
  static_cast<CSystem*>(signal)->GetSysTradeInfo()->RunState[1] = 1;
  canvas_->OnToolBarDropDown(CCanvas::ID_TRADING_SIGNAL_DROPDOWN);
  ASSERT_EQ(canvas_->tracked.size(), 4u);
  EXPECT_EQ(canvas_->tracked[3].items, (std::vector<std::string>{"8231*", "8232"}));
  ASSERT_TRUE(Command(frame_, 8076));  // a second view with its canvas
  frame_->SetApplyToAll(1);
  // Confirms that the mode was taken up; otherwise the drop-down would show a menu as before and
  // the message check would mislead.
  ASSERT_EQ(frame_->GetApplyToAll(), 1);
  main_.texts.clear();
  canvas_->OnToolBarDropDown(CCanvas::ID_TRADING_SIGNAL_DROPDOWN);
  // Switched off before the checks, so a failing assertion that leaves the test does not keep the
  // mode on.
  frame_->SetApplyToAll(0);
  EXPECT_EQ(canvas_->tracked.size(), 4u);
  ASSERT_EQ(main_.texts.size(), 1u);
  EXPECT_NE(main_.texts[0].find("TIV买卖信号"), std::string::npos);
}

TEST_F(FloatMenuTest, TheHostsItemsFollowAndReachTheHost) {
  // The entry with -1 gets a separator of its own in front, besides the one that divides the
  // host's items from those of the canvas.
  host_.menuItems = {{0, "Order"}, {-1, "Watch"}};
  legacykit::TIV_AFX_DATA::GetData().nLibraryUsage = 2;
  // The host's commands start at 27000, so 27001 is the second item and the host has to receive
  // index 1.
  canvas_->floatAnswer = 27001;
  canvas_->ShowFloatMenu(10, 10, nullptr);
  ASSERT_EQ(canvas_->tracked.size(), 1u);
  const auto& items = canvas_->tracked[0].items;
  ASSERT_GE(items.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(items.end() - 4, items.end()),
            (std::vector<std::string>{"-", "27000", "-", "27001"}));
  EXPECT_EQ(host_.menuEvents, std::vector<int>{1});
  host_.menuItems.clear();
}

TEST_F(FloatMenuTest, AStrategyOnASimulationFrameStartsTheOptimisationRun) {
  frame_->SetChartMode(CHARTMODE_SIMULATION);
  // Accepts the settings in advance, as the call below asks for them before it returns.
  canvas_->tradeAnswer = IDOK;
  _FORMULA_BASICINFO formula;
  formula.name = "Cross";
  formula.kind = 3;
  formula.path = "C:\\F\\Cross.qsg";
  EXPECT_EQ(canvas_->ApplySystemWithSettings(formula), 1);
  // Put back before the checks, since a failing assertion would leave the test at once.
  frame_->SetChartMode(CHARTMODE_REALTIME);
  ASSERT_EQ(canvas_->GetOptimizationFormulas()->GetSize(), 1);
  EXPECT_EQ(std::string(static_cast<_FORMULA_BASICINFO*>(canvas_->GetOptimizationFormulas()->GetAt(0))->name), "Cross");
  // The strategy goes to the list of formulas to optimise and is not placed on the chart.
  EXPECT_EQ(main_stock_->GetSystemChart(), nullptr);
}

// While a menu is tracked, a timer takes the picture of its window and closes it.
std::string g_menuPicture;
bool g_menuCaptured = false;
// An open menu runs its own message loop, which still dispatches this timer while the showing call
// waits. The menu is ended even when its window was not found, or that call would not return. In
// that case g_menuCaptured stays false and the picture counts as missing.
void CALLBACK CaptureMenu(HWND, UINT, UINT_PTR nTimer, DWORD) {
  ::KillTimer(nullptr, nTimer);
  if (HWND menu = ::FindWindow("#32768", nullptr)) g_menuCaptured = platform::test::CaptureWindowToPng(menu, g_menuPicture);
  ::EndMenu();
}

// Opens real menus and saves a picture of each. The test fails if a menu did not appear or could
// not be captured, but it does not compare the pictures with anything.
TEST_F(FloatMenuTest, Pictures) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(SCREENSHOT_DIR) / "menus";
  fs::create_directories(dir);
  legacykit::TIV_AFX_DATA::GetData().nLibraryUsage = 2;
  CFormulaChart* indicator = Add(FORMULA_OBJECT_INDICATOR, "MA");
  Add(FORMULA_OBJECT_INDICATOR, "RSI");
  // From here on the canvas opens its menus on the screen and waits for them, which take relies
  // on.
  canvas_->realMenus = true;
  CPoint at(40, 40);
  canvas_->ClientToScreen(&at);
  // File name and flag have to be set before the timer starts, because the callback reads and
  // writes them while show is waiting. The timer has no window, so the system picks its number and
  // the callback stops it by that number.
  auto take = [&](const char* name, auto show) {
    g_menuPicture = (dir / name).string();
    g_menuCaptured = false;
    ::SetTimer(nullptr, 0, 150, &CaptureMenu);
    show();
    EXPECT_TRUE(g_menuCaptured) << name;
  };
  take("canvas_menu.png", [&] { canvas_->ShowFloatMenu(at.x, at.y, nullptr); });
  take("indicator_menu.png", [&] { canvas_->ShowFloatMenu(at.x, at.y, indicator); });
  // The choice among overlapping objects: two lines over the same bars.
  int n = 0;
  const LONGLONG* stamps = canvas_->GetXPoint()->GetDateTimeList(n);
  // The lines reach back to the twentieth bar from the end, so there have to be enough bars to
  // index.
  ASSERT_GT(n, 20);
  double low = 0, high = 0;
  chart_->GetDataRange(&low, &high);
  std::vector<CToolObject*> lines;
  for (int i = 0; i < 2; ++i) {
    auto* line = static_cast<CToolObject*>(main_stock_->CreateAndAddObject(TOOL_KIND_TREND_LINE, price_pane_, chart_, 0));
    main_stock_->AddObject(line);
    // Both lines get the same two ends, bars n - 20 and n - 2, so they cover each other and a
    // point on one hits both.
    static_cast<CTwoPointTool*>(line)->SetPoints(stamps[n - 20], low, stamps[n - 2], high);
    line->SetDateRange(stamps[0], stamps[n - 1], stamps[0], stamps[n - 1]);  // as placing sets it
    lines.push_back(line);
  }
  canvas_->RedrawAll();
  TOOL_POINT mid{};
  mid.stamp = stamps[n - 11];
  mid.value = (low + high) / 2;
  TOOL_POINT ends[2];
  ASSERT_EQ(tooltests::EndPointsOf(lines[0], ends), 2);
  const CPoint a = lines[0]->ToScreen(ends[0], canvas_->GetXPoint());
  const CPoint b = lines[0]->ToScreen(ends[1], canvas_->GetXPoint());
  // The middle is taken between the two ends in screen pixels, which puts it on the drawn line
  // whatever the scales are.
  const CPoint middle((a.x + b.x) / 2, (a.y + b.y) / 2);
  take("overlap_list.png", [&] {
    // Starts at 1 so that the 0 checked below must have been written by the call.
    int noHit = 1;
    canvas_->ChooseObjectAtPoint(middle.x, middle.y, &noHit);
    EXPECT_EQ(noHit, 0);
  });
  canvas_->realMenus = false;
}

}  // namespace canvas_float_menu_test
