// The quadrant lines and Tirone levels on a loaded canvas: drawn with the mouse, removed when
// their span is degenerate, edited in their sheets from a double click (the method switch, the
// OK rule, the remembered tab, ticked defaults), and on an indicator's displaced plot.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "formulacore/syslang.h"
#include "formulaui/manager.h"
#include "loaded_canvas_fixture.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/objects/indicator.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/basicchart.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xpoint.h"
#include "stratlab/tools/levels/level_sheets.h"
#include "stratlab/tools/sheets/tool_defaults.h"

namespace levelcanvastests {

namespace fs = std::filesystem;
using platform::test::Button;
using platform::test::InjectMouseButton;
using platform::test::InjectMouseMove;

// A private message in the WM_APP range cannot collide with system or control messages, so
// SheetWatcher can pass everything else on to CWnd.
constexpr UINT kLookAtSheet = WM_APP + 62;
// Marks a bar without a value in a plot result: MakeIndicator writes it for bars past the end of a
// plot's values.
constexpr double kMissing = 18446744073709551616.0;

// Posted before a modal run starts, its message reaches this window from inside the sheet's
// loop: the sheet is then the active window.
class SheetWatcher : public CWnd {
 public:
  // Runs inside the sheet's modal loop. When empty, the sheet is just counted and closed.
  std::function<void(CLevelSheet&)> onSheet;
  // Counts the sheets handed to onSheet. Tests assert 1 after a modal run to prove that a sheet
  // did open, and set it back to 0 before using the watcher again in the same test.
  int seen = 0;
  // Retries spent waiting for a sheet. Nothing resets it, so the limit in WindowProc holds for the
  // whole life of the watcher, across several sheets.
  int misses = 0;
  // The callbacks pump messages, so another look message could arrive while one is still being
  // handled; this flag turns the nested one away.
  bool busy = false;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != kLookAtSheet) return CWnd::WindowProc(message, wParam, lParam);
    CWnd* active = CWnd::GetActiveWindow();
    // FromHandlePermanent yields only the C++ object already attached to the handle, not a
    // temporary CWnd wrapper, so the dynamic_cast sees the real class of the sheet.
    auto* sheet = active ? dynamic_cast<CLevelSheet*>(CWnd::FromHandlePermanent(active->GetSafeHwnd())) : nullptr;
    if (sheet == nullptr) {
      // The sheet is not active yet, so the message goes to the back of the queue and gives the
      // window creation a chance to proceed. The bound ends the cycle when no sheet ever opens.
      if (++misses < 2000) PostMessage(kLookAtSheet);
      return 0;
    }
    if (busy) return 0;
    busy = true;
    ++seen;
    if (onSheet) onSheet(*sheet);
    // A callback that neither confirms nor cancels would leave DoModal running and hang the test.
    // ContinueModal tells a sheet that has already been ended from one still in its loop.
    if (sheet->GetSafeHwnd() && sheet->ContinueModal()) sheet->EndDialog(IDABORT);
    busy = false;
    return 0;
  }
};

// Adds to the loaded canvas a working folder per test, the window that looks at modal sheets, and
// helpers for mouse input and test indicators. Bar numbers passed to the helpers index stamps_,
// the time map of the canvas, and not the stock's bar list.
class LevelCanvasTest : public charttests::LoadedCanvasTest {
 protected:
  void SetUp() override {
    saved_ = fs::current_path();
    dir_ = fs::temp_directory_path() / ("stratlab_levelcanvas_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The process id and the test name in the folder's name keep parallel runs apart; anything
    // left under the same name is deleted first, so a test starts without a defaults file.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    LoadedCanvasTest::SetUp();
    // A failed ASSERT in the base only returns from the base's SetUp, so the frame and canvas may
    // not be usable below.
    if (HasFatalFailure()) return;
    // The folder changes only after the base has set up, which therefore still runs in the folder
    // the process was started in. From here on the tool defaults are read and written in dir_.
    fs::current_path(dir_);
    frame_->ShowWindow(SW_SHOW);
    canvas_->RedrawAll();
    platform::test::PumpMessages();
    int n = 0;
    const LONGLONG* stamps = canvas_->GetXPoint()->GetDateTimeList(n);
    // Copied, so the tests' bar numbers do not depend on the list inside the time map staying in
    // place.
    stamps_.assign(stamps, stamps + n);
    // A one-pixel popup that is not shown; it exists to have a handle that messages can be posted
    // to.
    watcher_.CreateEx(0, AfxRegisterWndClass(0), "watcher", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr);
    // The remembered tab is static and outlives a test, so both sheets are put back to their first
    // tab to keep the tests independent of their order.
    CQuadrantLineSheet::m_nLastTab = 0;
    CTironeLevelSheet::m_nLastTab = 0;
  }
  void TearDown() override {
    // Goes first, so that no look message still in the queue can reach the watcher during the rest
    // of the teardown.
    watcher_.DestroyWindow();
    for (CIndicator* object : made_) {
      // The results belong to this fixture, not to the indicator, so the indicator lets go of them
      // before it is removed from the stock.
      object->SetFormResult(nullptr);
      main_stock_->RemoveFormulaChart(object);
    }
    LoadedCanvasTest::TearDown();
    platform::test::PumpMessages();
    // The process leaves the folder before it is deleted, and the next test starts from the
    // original one.
    fs::current_path(saved_);
    fs::remove_all(dir_);
  }
  CDataObjectArray& Bars() { return *main_stock_->GetStockDynamicList(); }
  int Count() const { return static_cast<int>(stamps_.size()); }
  // nIndex must lie in 0..Count()-1; it is not checked here.
  int XOf(int nIndex) { return canvas_->GetXPoint()->GetXOfDateTime(stamps_[nIndex]); }
  // dHeight is the fraction of the pane's height measured from its top: 0.3 in a pane 200 pixels
  // high gives top + 60. Without a pane the price pane is used.
  CPoint At(int nIndex, double dHeight, CSubCanvas* pPane = nullptr) {
    const CRect pane = (pPane ? pPane : price_pane_)->GetChartRect();
    return CPoint(XOf(nIndex), pane.top + static_cast<int>(pane.Height() * dHeight));
  }
  // down is 1 for a press, 0 for a release and -1 for a move alone. The point is taken by value
  // because ClientToScreen rewrites it, and the pump lets the canvas handle the input before the
  // next step.
  void Mouse(CPoint point, int down) {
    canvas_->ClientToScreen(&point);
    InjectMouseMove(point.x, point.y);
    if (down >= 0) InjectMouseButton(Button::Left, down == 1, point.x, point.y);
    platform::test::PumpMessages();
  }
  // Searches from the tail of the stock's tool list, so the match nearest the end is returned, or
  // null when no tool has this type.
  template <class Tool>
  Tool* Last() {
    CObList* tools = main_stock_->GetToolList();
    for (POSITION pos = tools->GetTailPosition(); pos;)
      if (auto* tool = dynamic_cast<Tool*>(tools->GetPrev(pos))) return tool;
    return nullptr;
  }
  // Adds one for each successful cast, so tools of other kinds on the chart do not disturb the
  // count.
  template <class Tool>
  int CountOf() {
    int n = 0;
    CObList* tools = main_stock_->GetToolList();
    for (POSITION pos = tools->GetHeadPosition(); pos;) n += dynamic_cast<Tool*>(tools->GetNext(pos)) != nullptr;
    return n;
  }
  // A drag with the tool of the kind from bar a to bar b over the price pane.
  template <class Tool>
  Tool* Draw(int nKind, int a, int b, CSubCanvas* pPane = nullptr, CObList* pTools = nullptr) {
    // The drag is made in steps: a press at bar a, a nudge of a few pixels, the middle, bar b, and
    // a release at the same point as the last move. The canvas thus sees real movement between
    // press and release.
    canvas_->SetToolKind(nKind);
    Mouse(At(a, 0.3, pPane), 1);
    Mouse(At(a, 0.3, pPane) + CPoint(3, 2), -1);
    Mouse(At((a + b) / 2, 0.5, pPane), -1);
    Mouse(At(b, 0.6, pPane), -1);
    Mouse(At(b, 0.6, pPane), 0);
    // Tools drawn on an indicator are kept in that indicator's own list, so the caller has to pass
    // the list for them; by default the stock's list is searched.
    if (pTools == nullptr) return Last<Tool>();
    for (POSITION pos = pTools->GetTailPosition(); pos;)
      if (auto* tool = dynamic_cast<Tool*>(pTools->GetPrev(pos))) return tool;
    return nullptr;
  }
  // The sheet is looked at by onSheet when the tool's properties open from a double click on
  // the point.
  void DoubleClick(CPoint point) {
    canvas_->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
    canvas_->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
    platform::test::PumpMessages();
    // The double click below does not return until the sheet has closed, so the watcher must be
    // told beforehand. It is told after the pump, because a look message pumped with no sheet
    // coming would only use up retries.
    watcher_.PostMessage(kLookAtSheet);
    canvas_->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(point.x, point.y));
    platform::test::PumpMessages();
  }
  static void Click(CWnd* pPage, int nId) {
    auto* button = static_cast<CButton*>(pPage->GetDlgItem(nId));
    ASSERT_NE(button, nullptr) << nId;
    // The low four bits of a button's style hold its type.
    const bool radio = (button->GetStyle() & 0x0F) == BS_AUTORADIOBUTTON;
    // SetCheck sends no notification, so the state is set first and the click is then reported by
    // hand. A ticked check box becomes unticked, while a radio button that is already on stays on.
    button->SetCheck(button->GetCheck() == BST_CHECKED && !radio ? BST_UNCHECKED : BST_CHECKED);
    pPage->SendMessage(WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), reinterpret_cast<LPARAM>(button->GetSafeHwnd()));
    platform::test::PumpMessages();
  }
  // Fails only if the picture cannot be captured or written; its content is not compared with a
  // reference.
  static void Shot(HWND hWnd, const std::string& name) {
    const fs::path dir = fs::path(SCREENSHOT_DIR) / "tools" / "levels";
    fs::create_directories(dir);
    ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    platform::test::PumpMessages();
    EXPECT_TRUE(platform::test::CaptureWindowToPng(hWnd, (dir / name).string()));
  }
  // Each tab of the sheet shown, shot, and the first one active again.
  void ShootPages(CLevelSheet& sheet, const std::string& prefix) {
    sheet.ShowWindow(SW_SHOW);
    for (int i = 0; i < sheet.GetTabCtrl().GetPageCount(); ++i) {
      sheet.GetTabCtrl().SetActivePage(i);
      platform::test::PumpMessages();
      // File names count from 1: the first tab with prefix "tirone-sheet" becomes
      // tirone-sheet-page1.png.
      Shot(sheet.GetSafeHwnd(), prefix + "-page" + std::to_string(i + 1) + ".png");
    }
  }
  // An indicator of plots in a pane of its own, a fixed scale 0..100.
  CIndicator* MakeIndicator(const std::vector<std::vector<double>>& plots, const std::vector<int>& displacements) {
    auto* object = static_cast<CIndicator*>(main_stock_->NewFormulaChart(FORMULA_OBJECT_INDICATOR, 0));
    // Remembered so that TearDown can detach the results and remove the indicator.
    made_.push_back(object);
    _FORMULA_BASICINFO formula;
    formula.name = "LV";
    formula.kind = KIND_INDICATOR;
    auto* block = new INDICATOR;
    block->plots = new CPtrArray;
    block->fillStyles = new CPtrArray;
    block->inputs = new CPtrArray;
    block->scale.scaleMode = 2;
    block->scale.scaleValue1 = 0;
    block->scale.scaleValue2 = 100;
    block->scale.pointPlace = 2;
    auto list = std::make_unique<CPtrArray>();
    // One result per bar of the stock's list, whatever part of it the canvas has in its time map.
    const int bars = Bars().GetSize();
    for (size_t p = 0; p < plots.size(); ++p) {
      auto* property = new FormulaPlotProperty;
      property->name = p == 0 ? "A" : "B";
      property->color = RGB(200, 0, 0);
      // The displacement in bars: 3 draws the plot three bars to the right of the bars its values
      // belong to, -3 three bars to the left.
      property->value5 = displacements[p];
      property->value7 = 1;
      block->plots->Add(property);
      auto points = std::make_unique<CArrayEx<PLOT_RESULT>>();
      points->SetSize(bars);
      for (int i = 0; i < bars; ++i) {
        const std::vector<double>& values = plots[p];
        (*points)[i] = {CBasicChart::KeyStamp(Bars()[i]), i < static_cast<int>(values.size()) ? values[i] : kMissing, -1,
                        -1};
      }
      // The id goes on from the results already made, so it stays unique when one test builds
      // several indicators. The result keeps a raw pointer to the points, which is why both are
      // stored in the fixture.
      auto result = std::make_unique<SysLangPlotResults>(SysLangPlotResults{
          static_cast<int32_t>(results_.size() + 1), property->name, 0, points.get()});
      list->Add(result.get());
      points_.push_back(std::move(points));
      results_.push_back(std::move(result));
    }
    formula.data = block;
    object->TakeFormula(formula);
    object->SetFormResult(list.get());
    // Moving the unique_ptr does not move the list itself, so the pointer given to SetFormResult
    // above stays valid.
    lists_.push_back(std::move(list));
    object->SetSubCanvas(canvas_->AddSubCanvas());
    object->SetScaleMode(2);
    // The new pane needs its rectangle before a test can turn bars and heights into mouse points
    // on it.
    canvas_->RecalcLayout();
    canvas_->RedrawAll();
    return object;
  }

  fs::path saved_, dir_;
  std::vector<LONGLONG> stamps_;
  SheetWatcher watcher_;
  // Not owned; TearDown removes these from the stock.
  std::vector<CIndicator*> made_;
  // Members are destroyed in reverse order, so the lists go first, then the results, then the
  // points, and no holder outlives what it points to.
  std::vector<std::unique_ptr<CArrayEx<PLOT_RESULT>>> points_;
  std::vector<std::unique_ptr<SysLangPlotResults>> results_;
  std::vector<std::unique_ptr<CPtrArray>> lists_;
};

TEST_F(LevelCanvasTest, QuadrantLinesDrawnWithTheMouseTakeTheSpansHighAndLow) {
  // Keeps the bar numbers counted back from the end from going below zero.
  ASSERT_GT(Count(), 30);
  const int a = Count() - 24, b = Count() - 8;
  CQuadrantLine* tool = Draw<CQuadrantLine>(TOOL_KIND_QUADRANT_LINE, a, b);
  ASSERT_NE(tool, nullptr);
  double high = -1e300, low = 1e300;
  for (int i = 0; i < Bars().GetSize(); ++i) {
    const LONGLONG key = CBasicChart::KeyStamp(Bars()[i]);
    // Bars are matched by time stamp, not by index, because the stock's list and the canvas's map
    // need not start at the same bar. Both ends of the span count.
    if (key < stamps_[a] || key > stamps_[b]) continue;
    high = std::max(high, Bars()[i].high);
    low = std::min(low, Bars()[i].low);
  }
  // The braces here, like the unary plus elsewhere, hand EXPECT_EQ a temporary copy instead of a
  // reference to the record's field.
  EXPECT_EQ(int64_t{tool->GetRecord().startTime}, stamps_[a]);
  EXPECT_EQ(int64_t{tool->GetRecord().endTime}, stamps_[b]);
  EXPECT_DOUBLE_EQ(tool->GetHigh(), high);
  EXPECT_DOUBLE_EQ(tool->GetLow(), low);
  // On the price pane a new tool carries 3; on an indicator the same field holds the number of the
  // plot, as the displaced plot test shows.
  EXPECT_EQ(+tool->GetRecord().applyItem, 3);
  Shot(frame_->GetSafeHwnd(), "quadrant-lines.png");
}

TEST_F(LevelCanvasTest, AClickOrASpanBackOnItsFirstBarLeavesNoTool) {
  const int a = Count() - 20;
  canvas_->SetToolKind(TOOL_KIND_TIRONE_LEVEL);
  Mouse(At(a, 0.4), 1);
  Mouse(At(a, 0.4), 0);
  EXPECT_EQ(CountOf<CTironeLevel>(), 0) << "a click";
  canvas_->SetToolKind(TOOL_KIND_TIRONE_LEVEL);
  Mouse(At(a, 0.4), 1);
  // Moves six bars away and back, so there was a real drag and only the final span is empty.
  Mouse(At(a + 6, 0.4), -1);
  Mouse(At(a, 0.4), -1);
  Mouse(At(a, 0.4), 0);
  EXPECT_EQ(CountOf<CTironeLevel>(), 0) << "both ends on one bar";
  // An existing tool dragged by its end handle onto its start bar goes too.
  CTironeLevel* tool = Draw<CTironeLevel>(TOOL_KIND_TIRONE_LEVEL, a, a + 8);
  ASSERT_NE(tool, nullptr);
  // The end handle sits on the span's last bar at the height of the line with index 2.
  const CPoint end(XOf(a + 8), tool->GetLevelY(2));
  canvas_->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(end.x, end.y));
  canvas_->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(end.x, end.y));
  platform::test::PumpMessages();
  // The drag below is meant for the handle of a selected tool, so the selection is confirmed
  // first.
  ASSERT_EQ(canvas_->GetSelectObject(), tool);
  Mouse(end, 1);
  Mouse(At(a + 4, 0.4), -1);
  Mouse(At(a, 0.4), -1);
  Mouse(At(a, 0.4), 0);
  // The tool has left the list by now, so its pointer is not used again.
  EXPECT_EQ(CountOf<CTironeLevel>(), 0) << "dragged onto one bar";
}

TEST_F(LevelCanvasTest, DraggingTheEndHandlePastTheStartMirrorsTheSpan) {
  const int a = Count() - 16, b = Count() - 8;
  CQuadrantLine* tool = Draw<CQuadrantLine>(TOOL_KIND_QUADRANT_LINE, a, b);
  ASSERT_NE(tool, nullptr);
  const CPoint end(XOf(b), tool->GetLevelY(2));
  canvas_->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(end.x, end.y));
  canvas_->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(end.x, end.y));
  platform::test::PumpMessages();
  ASSERT_EQ(canvas_->GetSelectObject(), tool);
  Mouse(end, 1);
  // Here both ends meet on bar a in the middle of the drag. The tool has to survive this, since an
  // empty span counts only at the release.
  Mouse(At(a, 0.5), -1);
  Mouse(At(a - 6, 0.5), -1);
  Mouse(At(a - 6, 0.5), 0);
  ASSERT_EQ(Last<CQuadrantLine>(), tool);
  // The old start becomes the end: a span of a..b with its end pulled to a - 6 is stored as a -
  // 6..a, so startTime stays the earlier one.
  EXPECT_EQ(int64_t{tool->GetRecord().startTime}, stamps_[a - 6]);
  EXPECT_EQ(+tool->GetRecord().endTime, stamps_[a]);
  EXPECT_EQ(tool->GetSpanLeft(), XOf(a - 6));
}

TEST_F(LevelCanvasTest, TheTironeSheetSwitchesTheMethodAndKeepsTheHandlesOnTheThirdLine) {
  const int a = Count() - 24, b = Count() - 14;
  CTironeLevel* tool = Draw<CTironeLevel>(TOOL_KIND_TIRONE_LEVEL, a, b);
  ASSERT_NE(tool, nullptr);
  // The test's folder holds no saved defaults, so the new tool has the midpoint method with its
  // three lines.
  ASSERT_EQ(tool->GetLineCount(), 3);
  Shot(frame_->GetSafeHwnd(), "tirone-midpoint.png");
  CString start, caption;
  bool applyShown = true;
  // Runs while the sheet is modal. What it reads is copied into locals, because the controls are
  // gone when the checks after the double click run.
  watcher_.onSheet = [&](CLevelSheet& sheet) {
    sheet.GetWindowText(caption);
    CWnd* page = sheet.GetTabCtrl().GetPage(0);
    page->GetDlgItemText(11129, start);
    applyShown = page->GetDlgItem(8035)->IsWindowVisible() || page->GetDlgItem(8019)->IsWindowVisible();
    // SetCheck changes this one button and not its group, so the other method is cleared by hand
    // before 8068 is clicked.
    static_cast<CButton*>(page->GetDlgItem(8067))->SetCheck(BST_UNCHECKED);
    Click(page, 8068);
    ShootPages(sheet, "tirone-sheet");
    sheet.GetTabCtrl().SetActivePage(0);
    sheet.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  };
  // The middle of the first line is clear of the handles, which sit at the span's ends on the
  // third line.
  DoubleClick(CPoint((XOf(a) + XOf(b)) / 2, tool->GetLevelY(0)));
  ASSERT_EQ(watcher_.seen, 1) << "the sheet opened";
  // Find returning 0 means that the caption starts with this text.
  EXPECT_EQ(caption.Find("Tirone Levels"), 0) << caption.GetString();
  EXPECT_FALSE(applyShown) << "no apply item on a price pane";
  LONG date = 0;
  ULONG time = 0;
  legacykit::SeparateDateTime(date, time, stamps_[a]);
  EXPECT_EQ(start, " " + legacykit::__strYYYYMMDD(date)) << "a daily chart shows dates only";
  EXPECT_EQ(+tool->GetRecord().method, TIRONE_MEAN);
  // Switching to the mean raises the count from three to five, yet index 2 remains the middle
  // value: the midpoint in one method and the mean in the other. The handles therefore need no
  // special case.
  ASSERT_EQ(tool->GetLineCount(), 5);
  Shot(frame_->GetSafeHwnd(), "tirone-mean.png");
  ASSERT_EQ(tool->HitTest(CPoint(XOf(a), tool->GetLevelY(2))), tool);
  EXPECT_EQ(tool->GetHitPart(), TOOL_HIT_LEFT) << "the start handle on the third line";
  // Extended both ways with the labels on the right.
  TIRONE_PROPERTY record = tool->GetRecord();
  record.extendLeft = record.extendRight = record.displayRight = 1;
  tool->SetRecord(record);
  canvas_->RedrawAll();
  Shot(frame_->GetSafeHwnd(), "tirone-mean-extended.png");
}

TEST_F(LevelCanvasTest, OkWithoutChangesLeavesTheToolButWritesTheTickedDefaultsAndTheTabIsRemembered) {
  const int a = Count() - 20, b = Count() - 10;
  CQuadrantLine* tool = Draw<CQuadrantLine>(TOOL_KIND_QUADRANT_LINE, a, b);
  ASSERT_NE(tool, nullptr);
  canvas_->SetSelectObject(tool);
  int firstTab = -1;
  bool switches = true;
  watcher_.onSheet = [&](CLevelSheet& sheet) {
    firstTab = sheet.GetTabCtrl().GetActiveIndex();
    sheet.GetTabCtrl().SetActivePage(1);
    platform::test::PumpMessages();
    CWnd* display = sheet.GetTabCtrl().GetPage(1);
    Click(display, 378);  // label switches off and greyed
    // False only when all three controls are greyed.
    switches = display->GetDlgItem(379)->IsWindowEnabled() || display->GetDlgItem(384)->IsWindowEnabled() ||
               display->GetDlgItem(386)->IsWindowEnabled();
    Shot(sheet.GetSafeHwnd(), "quadrant-sheet-labels-off.png");
    Click(display, 378);  // and back
    // Ticks the box on this page that saves its settings as defaults; the first page's box is left
    // alone.
    Click(display, 8013);
    sheet.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  };
  const QUADRANT_PROPERTY before = tool->GetRecord();
  watcher_.PostMessage(kLookAtSheet);
  EXPECT_EQ(tool->EditProperty(canvas_), 0) << "nothing changed: the sheet ended with 2";
  ASSERT_EQ(watcher_.seen, 1);
  EXPECT_EQ(firstTab, 0);
  EXPECT_FALSE(switches) << "unchecked, the label options are disabled";
  const QUADRANT_PROPERTY after = tool->GetRecord();
  // Compares the whole record byte by byte, so a change in a field not named here would show too.
  EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
  const CToolDefaults file("QUADRANTLINE_SECTION");
  // The fallback -1 tells a missing key from a stored 0 or 1.
  EXPECT_EQ(file.ReadInt("QuadrantLine_DisplayValue", -1), 1) << "the ticked page's keys";
  EXPECT_EQ(file.ReadInt("quadrantline_left", -1), -1) << "the unticked page's keys";
  EXPECT_EQ(CQuadrantLineSheet::m_nLastTab, 1);
  // The next quadrant sheet opens on that tab; the Tirone sheet keeps its own.
  int reopened = -1;
  watcher_.seen = 0;
  watcher_.onSheet = [&](CLevelSheet& sheet) {
    reopened = sheet.GetTabCtrl().GetActiveIndex();
    ShootPages(sheet, "quadrant-sheet");
    sheet.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  };
  watcher_.PostMessage(kLookAtSheet);
  tool->EditProperty(canvas_);
  EXPECT_EQ(reopened, 1);
  EXPECT_EQ(CTironeLevelSheet::m_nLastTab, 0);
}

TEST_F(LevelCanvasTest, OffADailyChartTheSheetShowsDatesWithTimes) {
  for (int dateOnly : {0, 1}) {
    // The sheet is opened on a record filled in by hand, with no tool behind it, so dateOnly can
    // be tried both ways on the same canvas.
    CTironeLevelSheet sheet("Tirone Levels", nullptr, canvas_);
    sheet.m_Record.startTime = stamps_[3] + 1430000000LL;  // 14:30
    sheet.m_Record.endTime = stamps_[9];
    sheet.m_Record.dateOnly = dateOnly;
    CString start, end;
    watcher_.seen = 0;
    watcher_.onSheet = [&](CLevelSheet& shown) {
      shown.GetTabCtrl().GetPage(0)->GetDlgItemText(11129, start);
      shown.GetTabCtrl().GetPage(0)->GetDlgItemText(11130, end);
      shown.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    };
    watcher_.PostMessage(kLookAtSheet);
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    ASSERT_EQ(watcher_.seen, 1);
    LONG date = 0;
    ULONG time = 0;
    legacykit::SeparateDateTime(date, time, sheet.m_Record.startTime);
    const CString expected = " " + (dateOnly ? legacykit::__strYYYYMMDD(date) : legacykit::__strYYYYMMDDhhmm(date, time));
    EXPECT_EQ(start, expected) << dateOnly;
    // The length is enough here: it shows whether the end text carries a time as well.
    EXPECT_EQ(end.GetLength(), expected.GetLength()) << end.GetString();
  }
}

TEST_F(LevelCanvasTest, OnADisplacedPlotTheLevelsAreDrawnShiftedAndTheSheetShowsShiftedTimes) {
  const int bars = Bars().GetSize();
  std::vector<double> a(static_cast<size_t>(bars)), b(static_cast<size_t>(bars));
  for (int i = 0; i < bars; ++i) {
    // This plot runs over 50..68 and the second over 20..70, so levels taken from the wrong plot
    // would give different numbers.
    a[static_cast<size_t>(i)] = 50 + (i % 7) * 3;
    b[static_cast<size_t>(i)] = 20 + (i % 11) * 5;
  }
  CIndicator* indicator = MakeIndicator({a, b}, {3, 0});
  CSubCanvas* pane = indicator->GetSubCanvas();
  ASSERT_NE(pane, nullptr);
  const int first = Count() - 30, last = Count() - 15;
  // The mouse on the drawn plot, three bars right of the bars its values belong to.
  auto* tool = Draw<CQuadrantLine>(TOOL_KIND_QUADRANT_LINE, first + 3, last + 3, pane, indicator->GetToolList());
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->GetOwnerChart(), indicator);
  EXPECT_EQ(+tool->GetRecord().applyItem, 0);
  // The source is 10 for plot 0 and 11 for plot 1 further down, where the sheet changes applyItem.
  EXPECT_EQ(tool->GetLevelSource(), 10);
  EXPECT_EQ(+tool->GetRecord().startTime, stamps_[first]);
  EXPECT_EQ(+tool->GetRecord().endTime, stamps_[last]);
  canvas_->RedrawAll();
  ASSERT_TRUE(tool->IsDrawn());
  const double spacing = canvas_->GetXPoint()->GetBarSpacing();
  // The shift is cut to whole pixels: a spacing of 8.5 would give 25, not 25.5.
  EXPECT_EQ(tool->GetShiftPixels(), static_cast<int>(3 * spacing));
  EXPECT_EQ(tool->GetSpanLeft(), XOf(first)) << "measured over the plot's own bars";
  double high = -1e9, low = 1e9;
  for (int i = 0; i < bars; ++i) {
    const LONGLONG key = CBasicChart::KeyStamp(Bars()[i]);
    if (key < stamps_[first] || key > stamps_[last]) continue;
    high = std::max(high, a[static_cast<size_t>(i)]);
    low = std::min(low, a[static_cast<size_t>(i)]);
  }
  EXPECT_DOUBLE_EQ(tool->GetHigh(), high);
  EXPECT_DOUBLE_EQ(tool->GetLow(), low);
  // The span is kept at the plot's own bars, and the shift is added for drawing and hit testing,
  // so the point must include it.
  ASSERT_EQ(tool->HitTest(CPoint(XOf(first) + tool->GetShiftPixels(), tool->GetLevelY(2))), tool);
  EXPECT_EQ(tool->GetHitPart(), TOOL_HIT_LEFT) << "the handle drawn with the plot";
  Shot(frame_->GetSafeHwnd(), "quadrant-on-displaced-plot.png");

  CString start;
  int items = 0;
  bool applyShown = false;
  watcher_.onSheet = [&](CLevelSheet& sheet) {
    CWnd* page = sheet.GetTabCtrl().GetPage(0);
    page->GetDlgItemText(11129, start);
    auto* combo = static_cast<CComboBox*>(page->GetDlgItem(8035));
    items = combo->GetCount();
    applyShown = combo->IsWindowVisible() != FALSE;
    // SetCurSel sends no selection notice; the choice still has to arrive in the record when the
    // sheet is confirmed.
    combo->SetCurSel(1);  // the second plot
    Click(page, 8014);    // extend left
    sheet.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  };
  watcher_.PostMessage(kLookAtSheet);
  // 1 reports a changed tool, where the unchanged sheet of the earlier test gave 0.
  EXPECT_EQ(tool->EditProperty(canvas_), 1);
  LONG date = 0;
  ULONG time = 0;
  legacykit::SeparateDateTime(date, time, stamps_[first + 3]);
  EXPECT_EQ(start, " " + legacykit::__strYYYYMMDD(date)) << "the displaced start";
  EXPECT_EQ(items, 2);
  EXPECT_TRUE(applyShown);
  EXPECT_EQ(+tool->GetRecord().extendLeft, 1);
  // The sheet showed the start three bars later. Confirming it must not write that shifted time
  // back, or the tool would wander with each edit.
  EXPECT_EQ(+tool->GetRecord().startTime, stamps_[first]) << "the record keeps the plot's own bars";
  EXPECT_EQ(+tool->GetRecord().endTime, stamps_[last]);
  EXPECT_EQ(+tool->GetRecord().applyItem, 1);
  EXPECT_EQ(tool->GetLevelSource(), 11);
}

}  // namespace levelcanvastests

namespace levelcanvastests {

TEST_F(LevelCanvasTest, APlotDisplacedLeftKeepsTheDrawnSpanInsideTheBarsWhileDragged) {
  const int bars = Bars().GetSize();
  std::vector<double> values(static_cast<size_t>(bars));
  for (int i = 0; i < bars; ++i) values[static_cast<size_t>(i)] = 30 + (i % 9) * 4;
  CIndicator* indicator = MakeIndicator({values}, {-3});
  CSubCanvas* pane = indicator->GetSubCanvas();
  ASSERT_GE(XOf(0), pane->GetChartRect().left) << "the first bar in view";
  // Drawn bars 6..16 stand for the plot's bars 9..19, since a displacement of -3 draws a value
  // three bars to the left of its own bar.
  auto* tool = Draw<CTironeLevel>(TOOL_KIND_TIRONE_LEVEL, 6, 16, pane, indicator->GetToolList());
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(+tool->GetRecord().startTime, stamps_[9]) << "the drawn bar 6 holds bar 9's value";
  ASSERT_TRUE(tool->IsDrawn());
  // The body, bar by bar, towards the first bar.
  const CPoint grab(XOf(10), tool->GetLevelY(0));
  canvas_->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(grab.x, grab.y));
  canvas_->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(grab.x, grab.y));
  platform::test::PumpMessages();
  ASSERT_EQ(canvas_->GetSelectObject(), tool);
  Mouse(grab, 1);
  // One move for each bar lets the limit at the first bar be met step by step instead of in a
  // single jump.
  for (int bar = 9; bar >= 0; --bar) Mouse(CPoint(XOf(bar), grab.y), -1);
  Mouse(CPoint(XOf(0), grab.y), 0);
  // Stored start 3 is drawn at bar 0. A start of 2 would have to be drawn at bar -1, which does
  // not exist.
  EXPECT_EQ(+tool->GetRecord().startTime, stamps_[3]) << "drawn at the first bar, no further";
  EXPECT_EQ(tool->GetSpanLeft() + tool->GetShiftPixels(), XOf(0));
}

}  // namespace levelcanvastests
