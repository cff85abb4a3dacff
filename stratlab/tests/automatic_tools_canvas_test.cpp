// The automatic trend line and the support/resistance line on a loaded daily chart: dropped on
// the price pane through their sheets, drawn with marks, lines and break arrows, reopened with a
// double click or the properties command, recomputed (or not) in chart mode 1, and carried
// through a chart form. Pictures go to screenshots/stratlab/tools/automatic.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "loaded_canvas_fixture.h"
#include "pixelcanvas.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xpoint.h"
#include "stratlab/tools/automatic/automatic_sheets.h"

namespace automaticcanvastests {
namespace {

namespace fs = std::filesystem;
// The WM_APP range is reserved for an application's own messages, so the watcher can treat this
// number as its private signal without clashing with system or control messages.
constexpr UINT kLookAtSheet = WM_APP + 66;

// Posted before a modal run starts, its message reaches this window from inside the sheet's
// loop: the sheet is then the active window.
class SheetWatcher : public CWnd {
 public:
  // Stays set after a sheet closes, so each run that expects other behaviour has to replace it
  // before posting kLookAtSheet.
  std::function<void(CToolSheet&)> onSheet;
  // Counts sheets over the whole test and is not reset between runs; the tests compare it with
  // their total of opened sheets.
  int seen = 0;
  int misses = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != kLookAtSheet) return CWnd::WindowProc(message, wParam, lParam);
    CWnd* active = CWnd::GetActiveWindow();
    // FromHandlePermanent returns only a CWnd object already attached to the handle, so the cast
    // sees the real sheet object; any other active window ends up as null.
    auto* sheet = active ? dynamic_cast<CToolSheet*>(CWnd::FromHandlePermanent(active->GetSafeHwnd())) : nullptr;
    if (sheet == nullptr) {
      // Posting again puts the message behind those already queued, which gives the sheet time to
      // become active. The cap of 2000 ends the cycle when no sheet ever appears; misses
      // accumulate over the test.
      if (++misses < 2000) PostMessage(kLookAtSheet);
      return 0;
    }
    ++seen;
    if (onSheet) onSheet(*sheet);
    // A script that did not close its sheet would leave the modal loop running and the test
    // hanging. IDABORT ends it with a result that is neither OK nor Cancel.
    if (sheet->GetSafeHwnd() && sheet->ContinueModal()) sheet->EndDialog(IDABORT);
    return 0;
  }
};

// SendMessage returns only after the sheet has handled the click, so a script may rely on the
// effect of IDOK or IDCANCEL when this returns.
void Press(CToolSheet& sheet, int id) { sheet.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

// SetCheck changes the button without notifying its parent, so the BN_CLICKED command is sent by
// hand afterwards. The order matters: the page's handler then reads the new check state.
void Click(CWnd* page, int id, int check) {
  static_cast<CButton*>(page->GetDlgItem(id))->SetCheck(check);
  page->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(page->GetDlgItem(id)->GetSafeHwnd()));
}

// Activates the page and drains the queue before handing it out, so that a script works on the
// page after the switch has been processed.
CWnd* Page(CToolSheet& sheet, int i) {
  sheet.GetTabCtrl().SetActivePage(i);
  platform::test::PumpMessages();
  return sheet.GetTabCtrl().GetPage(i);
}

// Each test runs with its own temporary folder as the current directory, so an ini file written
// under a relative name affects that test alone.
class AutomaticCanvasTest : public charttests::LoadedCanvasTest {
 protected:
  void SetUp() override {
    LoadedCanvasTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function; without this check the
    // code below would use a frame and canvas that may not exist.
    if (HasFatalFailure()) return;
    saved_ = fs::current_path();
    // The process id and the test name keep test processes running side by side out of each
    // other's folders.
    folder_ = fs::temp_directory_path() / ("automatic-tools-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    fs::current_path(folder_);
    // The remembered page is static and outlives a test, so both sheets are put back to their
    // first page here.
    CAutoTrendLineSheet::SetRememberedPage(0);
    CSRAnalysisLineSheet::SetRememberedPage(0);
    frame_->ShowWindow(SW_SHOW);
    Redraw();
    // The watcher needs a window handle only to receive posted messages, hence a popup of one
    // pixel that is never shown.
    watcher_.CreateEx(0, AfxRegisterWndClass(0), "watcher", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr);
  }
  void TearDown() override {
    watcher_.DestroyWindow();
    LoadedCanvasTest::TearDown();
    platform::test::PumpMessages();
    // saved_ is empty when SetUp stopped early, and then there is no directory to return to.
    // Leaving folder_ comes before deleting it, since a current directory cannot be removed on
    // Windows.
    if (!saved_.empty()) fs::current_path(saved_);
    std::error_code ignored;
    // The overload with an error code does not throw, so a file still in use cannot turn the
    // clean-up into a failure.
    fs::remove_all(folder_, ignored);
  }
  // Pumping lets the queued paint work run, which the tests need because drawing also fills in
  // positions and breaks that they read from the tools.
  void Redraw() {
    canvas_->RedrawAll();
    platform::test::PumpMessages();
  }
  // Picks the tool and clicks the middle of the price pane; the script answers the sheet.
  template <class Tool>
  Tool* Place(int nKind, std::function<void(CToolSheet&)> script) {
    canvas_->SetToolKind(nKind);
    watcher_.onSheet = std::move(script);
    // Has to be posted before the click: the click runs the modal sheet and does not come back
    // until that sheet is closed, so a later post would never be reached.
    watcher_.PostMessage(kLookAtSheet);
    const CPoint at = price_pane_->GetChartRect().CenterPoint();
    canvas_->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    canvas_->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    platform::test::PumpMessages();
    // Gives null after a cancelled sheet only if the stock held no tool of this type before;
    // otherwise the older one would be returned.
    return Last<Tool>(main_stock_);
  }
  template <class Tool>
  static Tool* Last(CStock* pStock) {
    // Walks from the tail, where the newest objects are, and returns the first one of the wanted
    // type, or null if there is none.
    CObList* tools = pStock->GetToolList();
    for (POSITION pos = tools->GetTailPosition(); pos;)
      if (auto* tool = dynamic_cast<Tool*>(tools->GetPrev(pos))) return tool;
    return nullptr;
  }
  static void Shot(HWND hWnd, const std::string& name) {
    const fs::path dir = fs::path(SCREENSHOT_DIR) / "tools" / "automatic";
    fs::create_directories(dir);
    ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    platform::test::PumpMessages();
    EXPECT_TRUE(platform::test::CaptureWindowToPng(hWnd, (dir / name).string()));
  }
  // The tool alone on white, over the canvas's client area.
  template <class Tool>
  std::unique_ptr<stratlabtest::PixelCanvas> DrawAlone(Tool* pTool, bool bPrinting = false) {
    // The bitmap has the size of the client area, so a tool's canvas coordinates can be used
    // directly as pixel positions. Drawing also rewrites the positions kept in the tool: after a
    // printing run, break marks and line ends hold the printing geometry until the next draw.
    CRect client;
    canvas_->GetClientRect(&client);
    auto pixels = std::make_unique<stratlabtest::PixelCanvas>(client.Width(), client.Height());
    pixels->dc().m_bPrinting = bPrinting ? TRUE : FALSE;
    pTool->Draw(&pixels->dc());
    return pixels;
  }

  fs::path saved_, folder_;
  SheetWatcher watcher_;
};

TEST_F(AutomaticCanvasTest, DroppingTheTrendLineOpensTheFilesDefaultsAndDrawsItsLinesAndBreaks) {
  // The temporary stream is destroyed at the end of this statement, so the file is written and
  // closed before the sheet opens and reads it.
  std::ofstream("AssistToolIniDefine.ini") << "[Auto_Trend_Line]\nAuto_Trend_Line_Count=3\nAuto_Trend_Line_History=0\n";
  CString window, caption;
  auto* trend = Place<CAutoTrendLine>(TOOL_KIND_AUTO_TREND, [&](CToolSheet& sheet) {
    sheet.GetWindowText(caption);
    Page(sheet, 0)->GetDlgItemText(10022, window);
    Press(sheet, IDOK);
  });
  ASSERT_NE(trend, nullptr);
  EXPECT_EQ(watcher_.seen, 1);
  EXPECT_EQ(window, CString("3"));
  EXPECT_EQ(caption.Find("自动趋势线"), 0) << caption.GetString();
  // The count of 3 from the ini file arrives as the window length and the history value 0 as the
  // period. Period 0 keeps the older lines too, which is why more than two lines are expected
  // below.
  EXPECT_EQ(trend->Setting().windowLength, 3);
  EXPECT_EQ(trend->Setting().period, 0);
  EXPECT_EQ(canvas_->GetToolKind(), 0) << "the tool is dropped once";
  ASSERT_FALSE(trend->GetPeaks().empty());
  ASSERT_GT(trend->GetLines().size(), 2u);
  // Breaks are found while drawing, so this has to precede the look at GetBreaks.
  Redraw();
  EXPECT_FALSE(trend->GetBreaks().empty()) << "the drawing found the breaks of the lines it showed";
  Shot(frame_->GetSafeHwnd(), "trend-lines-on-the-daily-chart.png");

  // The newest line of each kind shown runs to the pane's edge; older ones stop short of it.
  const CRect pane = price_pane_->GetChartRect();
  LONGLONG first = 0, last = 0;
  canvas_->GetXPoint()->GetViewDateRange(first, last);
  // Indexed by line.kind. The lines of a kind come newest first, so the first visible one met in
  // the loop is the newest.
  bool seen[2] = {false, false};
  int limited = 0;
  for (const AUTO_TRENDLINE& line : trend->GetLines()) {
    // first and second are indexes into the point list of the line's own kind: peaks for falling
    // lines, troughs for rising ones.
    const auto& points = line.kind == AUTO_LINE_FALLING ? trend->GetPeaks() : trend->GetTroughs();
    // Lines wholly outside the visible dates are skipped, as their screen positions say nothing
    // about this view.
    if (points[line.second].dateTime < first || points[line.first].dateTime > last) continue;
    // A steep line can leave through the top or bottom before it gets to the right side, so any of
    // the three counts as the edge.
    const bool edge = line.xEnd >= pane.right || line.yEnd <= pane.top || line.yEnd >= pane.bottom;
    if (!seen[line.kind]) {
      EXPECT_TRUE(edge) << line.xEnd << "," << line.yEnd;
      seen[line.kind] = true;
    } else if (line.x2 + 30 < pane.right - 60) {
      // Checked only where the second point is more than 90 pixels left of the edge. With
      // pane.right at 800 that means x2 below 710, so a 30 pixel extension ends before 740, well
      // inside the pane.
      EXPECT_LT(line.xEnd, pane.right) << "bar " << line.secondBar;
      ++limited;
    }
  }
  // Guards against a chart on which the loop had no older line to check and would pass without
  // testing anything.
  EXPECT_GT(limited, 0);
  // Arrows below the breaking bar's low (up, falling lines) or above its high (down), in the
  // colour of their kind; twice the size when printing. Older lines without a break end at
  // most 30 pixels (60 printing) right of their second point.
  for (bool printing : {false, true}) {
    SCOPED_TRACE(printing);
    auto pixels = DrawAlone(trend, printing);
    const int offset = printing ? 23 : 12;
    for (const AUTO_BREAK& mark : trend->GetBreaks()) {
      if (mark.x < pane.left || mark.x > pane.right) continue;
      const bool up = mark.kind == AUTO_LINE_FALLING;
      // The drawing that just ran has set mark.y, so the offset must match its mode: 12 pixels
      // from the bar on screen, 23 in print.
      EXPECT_EQ(mark.y, up ? trend->ValueToY(mark.low) + offset : trend->ValueToY(mark.high) - offset);
      if (mark.y > pane.top && mark.y < pane.bottom)
        EXPECT_EQ(pixels->At(mark.x, mark.y), trend->GetPointColor(up ? TRUE : FALSE));
    }
    bool newest[2] = {true, true};
    for (const AUTO_TRENDLINE& line : trend->GetLines()) {
      const auto& points = line.kind == AUTO_LINE_FALLING ? trend->GetPeaks() : trend->GetTroughs();
      if (points[line.second].dateTime < first || points[line.first].dateTime > last) continue;
      if (newest[line.kind]) {
        newest[line.kind] = false;
        continue;
      }
      // A breakTime of 0 means that no break was found; broken lines are left out because the
      // short limit does not apply to them.
      if (line.breakTime == 0) EXPECT_LE(line.xEnd, line.x2 + (printing ? 60 : 30));
    }
  }
  // A break arrow and a line both answer the hit test.
  const AUTO_BREAK& arrow = trend->GetBreaks().front();
  // These positions stem from the last drawing, which was the printing one, and the hit test has
  // to agree with them.
  EXPECT_EQ(trend->HitTest(CPoint(arrow.x, arrow.y)), trend);
  EXPECT_EQ(trend->HitTest(CPoint(pane.right + 5, pane.top + 1)), nullptr);
}

TEST_F(AutomaticCanvasTest, CancelDropsNothingAndAPlacedToolReopensWithItsOwnValues) {
  // No line of this type exists yet, so null proves that the cancelled sheet added nothing.
  auto* none = Place<CSRAnalysisLine>(TOOL_KIND_SR_ANALYSIS, [](CToolSheet& sheet) { Press(sheet, IDCANCEL); });
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(canvas_->GetToolKind(), 0);

  auto* sr = Place<CSRAnalysisLine>(TOOL_KIND_SR_ANALYSIS, [](CToolSheet& sheet) {
    Page(sheet, 0)->SetDlgItemText(10022, "2");
    Press(sheet, IDOK);
  });
  ASSERT_NE(sr, nullptr);
  // Three peaks are needed further down, where the two newest must have a line and the third must
  // not.
  ASSERT_GE(sr->GetPeaks().size(), 3u);
  // Clears the selection, so that the selected object found after the click can only come from
  // that click.
  canvas_->SetSelectObject(nullptr);
  Redraw();
  Shot(frame_->GetSafeHwnd(), "support-resistance-lines-on-the-daily-chart.png");

  // A click on the newest peak's line clear of the candles selects the tool; a double click
  // opens the sheet with the tool's values, not the file's.
  const AUTO_POINT peak = sr->GetPeaks().back();
  // A point that has no place on screen holds kToolNoX, which must not be used as a coordinate.
  ASSERT_NE(peak.x, kToolNoX);
  EXPECT_EQ(sr->HitTest(CPoint(peak.x, peak.y)), sr);
  CPoint onLine(peak.x, peak.y);
  // Looks rightwards along the peak's height for a column that has a bar, where the tool answers
  // the hit test and the price series does not; on a candle the click could select the series
  // instead. If no column qualifies, onLine stays on the peak itself.
  for (int x = peak.x + 8; x < price_pane_->GetChartRect().right - 2; ++x) {
    const int index = canvas_->GetXPoint()->GetIndexAtX(x);
    if (index >= 0 && sr->HitTest(CPoint(x, peak.y)) == sr &&
        main_stock_->GetPriceChart()->HitTestSeries(x, peak.y, index, 0) == nullptr) {
      onLine = CPoint(x, peak.y);
      break;
    }
  }
  canvas_->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(onLine.x, onLine.y));
  canvas_->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(onLine.x, onLine.y));
  platform::test::PumpMessages();
  ASSERT_EQ(canvas_->GetSelectObject(), sr) << "the click selects the tool";
  CString window, support;
  // Place is not used for reopening, so the script is set and the message posted by hand, again
  // before the double click that runs the sheet.
  watcher_.onSheet = [&](CToolSheet& sheet) {
    CWnd* page = Page(sheet, 0);
    page->GetDlgItemText(10022, window);
    page->SetDlgItemText(10023, "2");
    Click(page, 9601, BST_UNCHECKED);
    Press(sheet, IDOK);
  };
  watcher_.PostMessage(kLookAtSheet);
  canvas_->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(onLine.x, onLine.y));
  platform::test::PumpMessages();
  // The cancelled sheet, the accepted one and this reopening make three.
  EXPECT_EQ(watcher_.seen, 3);
  EXPECT_EQ(window, CString("2"));
  // supportCount governs the lines drawn from the peaks, as the pixel checks below show: with 2,
  // the peaks at size - 1 and size - 2 keep theirs.
  EXPECT_EQ(sr->Setting().supportCount, 2);
  EXPECT_EQ(sr->Setting().resistanceShown, 0);

  // Lines from the two newest peaks only, to the pane's edge; the same lines hit.
  const CRect pane = price_pane_->GetChartRect();
  auto pixels = DrawAlone(sr);
  const auto& peaks = sr->GetPeaks();
  const COLORREF high = static_cast<COLORREF>(sr->Setting().highColor);
  const AUTO_POINT& newest = peaks[peaks.size() - 1];
  const AUTO_POINT& second = peaks[peaks.size() - 2];
  const AUTO_POINT& third = peaks[peaks.size() - 3];
  // The right side of a CRect is exclusive, so right - 1 is the last column inside the pane.
  EXPECT_EQ(pixels->At(pane.right - 1, newest.y), high);
  EXPECT_EQ(pixels->At(pane.right - 1, second.y), high);
  EXPECT_EQ(sr->HitTest(CPoint(pane.right - 2, second.y)), sr);
  // A third peak at the height of one of the others would share its line, and the test for a
  // missing line would mean nothing.
  if (third.y != newest.y && third.y != second.y) {
    EXPECT_NE(pixels->At(pane.right - 1, third.y), high);
    EXPECT_EQ(sr->HitTest(CPoint(pane.right - 2, third.y)), nullptr);
  }
}

TEST_F(AutomaticCanvasTest, MarksAreFilledOrHollowByKindAndTwiceTheSizeWhenPrinting) {
  auto* sr = Place<CSRAnalysisLine>(TOOL_KIND_SR_ANALYSIS, [](CToolSheet& sheet) {
    CWnd* page = Page(sheet, 0);
    page->SetDlgItemText(10022, "1");
    // The lines are switched off because one running through a mark would colour the centre that
    // has to stay white in a hollow mark.
    Click(page, 9600, BST_UNCHECKED);
    Click(page, 9601, BST_UNCHECKED);
    Press(sheet, IDOK);
  });
  ASSERT_NE(sr, nullptr);
  Redraw();
  // Points with no other point within 12 pixels.
  std::vector<AUTO_POINT> all(sr->GetPeaks().begin(), sr->GetPeaks().end());
  // The copies are taken after the redraw, so they carry current screen positions.
  all.insert(all.end(), sr->GetTroughs().begin(), sr->GetTroughs().end());
  const CRect pane = price_pane_->GetChartRect();
  auto alone = [&](const AUTO_POINT& p) {
    // The margin of 10 pixels leaves room for a printed mark, which reaches 6 pixels from its
    // centre.
    if (p.x == kToolNoX || p.x < pane.left + 10 || p.x > pane.right - 10 || p.y < pane.top + 10 || p.y > pane.bottom - 10)
      return false;
    // Points are told apart by address, so the lambda must be given a reference into all; a copy
    // would find its original at distance 0 and never count as alone.
    for (const AUTO_POINT& q : all)
      if (&q != &p && std::abs(q.x - p.x) < 12 && std::abs(q.y - p.y) < 12) return false;
    return true;
  };
  auto screen = DrawAlone(sr), printed = DrawAlone(sr, true);
  int filled = 0, hollow = 0;
  for (const AUTO_POINT& p : all) {
    if (!alone(p)) continue;
    // Relies on the order of the point kinds: those up to AUTO_POINT_MINOR_PEAK are peaks, the
    // later ones troughs.
    const bool peak = p.kind <= AUTO_POINT_MINOR_PEAK;
    const COLORREF color = static_cast<COLORREF>(peak ? sr->Setting().highColor : sr->Setting().lowColor);
    SCOPED_TRACE(p.barIndex);
    // A mark 7 pixels wide covers the centre and 3 pixels on each side, so x - 3 is its outermost
    // column and x - 5 lies outside. The printed 13 reach 6 to each side.
    EXPECT_EQ(screen->At(p.x - 3, p.y), color) << "the ring";
    EXPECT_NE(screen->At(p.x - 5, p.y), color) << "screen marks are 7 pixels wide";
    EXPECT_EQ(printed->At(p.x - 6, p.y), color) << "printed marks are 13 wide";
    if (p.kind == AUTO_POINT_PEAK || p.kind == AUTO_POINT_TROUGH) {
      EXPECT_EQ(screen->At(p.x, p.y), color);
      ++filled;
    } else {
      EXPECT_EQ(screen->At(p.x, p.y), RGB(255, 255, 255));
      ++hollow;
    }
  }
  EXPECT_GT(filled, 0);
}

TEST_F(AutomaticCanvasTest, InChartModeOneOnlyTheChangesThatNeedItRecalculateOrRebuild) {
  auto* trend = Place<CAutoTrendLine>(TOOL_KIND_AUTO_TREND, [](CToolSheet& sheet) {
    Page(sheet, 0)->SetDlgItemText(10022, "2");
    Press(sheet, IDOK);
  });
  ASSERT_NE(trend, nullptr);
  ASSERT_FALSE(trend->GetPeaks().empty());
  ASSERT_EQ(trend->GetLines().size(), 2u) << "recent data only";
  auto* sr = Place<CSRAnalysisLine>(TOOL_KIND_SR_ANALYSIS, [](CToolSheet& sheet) {
    Page(sheet, 0)->SetDlgItemText(10022, "2");
    Press(sheet, IDOK);
  });
  ASSERT_NE(sr, nullptr);
  ASSERT_FALSE(sr->GetPeaks().empty());
  // Flat bars: a new calculation would find no point.
  CDataObjectArray* bars = main_stock_->GetStockDynamicList();
  // With equal highs and equal lows no bar stands out from its neighbours. From here on, points
  // that survive an edit prove that nothing was recalculated, and empty lists prove that it was.
  for (int i = 0; i < bars->GetSize(); ++i) {
    (*bars)[i].high = 100;
    (*bars)[i].low = 90;
  }
  // Selects the tool, trend unless another is given, then changes and accepts its sheet. Capturing
  // change by reference is sound because the modal run ends before edit returns.
  auto edit = [&](std::function<void(CToolSheet&)> change, CDrawObject* pTool = nullptr) {
    canvas_->SetSelectObject(pTool ? pTool : trend);
    watcher_.onSheet = [&](CToolSheet& sheet) {
      change(sheet);
      Press(sheet, IDOK);
    };
    watcher_.PostMessage(kLookAtSheet);
    canvas_->OnSelectedToolProperties();
  };
  frame_->SetChartMode(1);
  edit([](CToolSheet& sheet) { static_cast<CComboBox*>(Page(sheet, 1)->GetDlgItem(8035))->SetCurSel(2); });
  EXPECT_EQ(trend->Setting().highStyle, 2);
  EXPECT_FALSE(trend->GetPeaks().empty()) << "a style change keeps the points";
  EXPECT_EQ(trend->GetLines().size(), 2u);
  edit([](CToolSheet& sheet) {
    CWnd* page = Page(sheet, 0);
    // SetCheck affects only the button it is called on, so both buttons of the pair are set, the
    // old choice cleared first.
    Click(page, 11050, BST_UNCHECKED);
    Click(page, 11049, BST_CHECKED);
  });
  EXPECT_EQ(trend->Setting().period, 0);
  EXPECT_FALSE(trend->GetPeaks().empty()) << "a period change keeps the points";
  // The extra lines can only come from the kept points, since the flattened bars no longer yield
  // any.
  EXPECT_GT(trend->GetLines().size(), 2u) << "and builds the lines anew";
  // The support/resistance line recalculates in mode 1 only for a new window length.
  edit([](CToolSheet& sheet) { Page(sheet, 0)->SetDlgItemText(10023, "4"); }, sr);
  EXPECT_EQ(sr->Setting().supportCount, 4);
  EXPECT_FALSE(sr->GetPeaks().empty());
  edit([](CToolSheet& sheet) { Page(sheet, 0)->SetDlgItemText(10022, "3"); }, sr);
  EXPECT_TRUE(sr->GetPeaks().empty());
  frame_->SetChartMode(0);
  edit([](CToolSheet& sheet) { static_cast<CComboBox*>(Page(sheet, 1)->GetDlgItem(8035))->SetCurSel(1); });
  EXPECT_TRUE(trend->GetPeaks().empty()) << "outside mode 1 every OK calculates anew";
  // Two placements and five edits.
  EXPECT_EQ(watcher_.seen, 7);
}

TEST_F(AutomaticCanvasTest, AChartFormCarriesTheSettingsAndTheLoadRecalculates) {
  auto* trend = Place<CAutoTrendLine>(TOOL_KIND_AUTO_TREND, [](CToolSheet& sheet) {
    Page(sheet, 0)->SetDlgItemText(10022, "2");
    Press(sheet, IDOK);
  });
  auto* sr = Place<CSRAnalysisLine>(TOOL_KIND_SR_ANALYSIS, [](CToolSheet& sheet) {
    Page(sheet, 0)->SetDlgItemText(10024, "3");
    Press(sheet, IDOK);
  });
  ASSERT_NE(trend, nullptr);
  ASSERT_NE(sr, nullptr);
  // Switches on the saving of tools with the form; the load below depends on it.
  canvas_->GetCanvasPropertyP()->etc.SaveAssistTool = 1;
  const CString path((folder_ / "automatic.scd").string().c_str());
  canvas_->WriteChartFormFile(path, CCanvas::FORM_CHART_DATA);
  auto* other = static_cast<charttests::StrategyTestCanvas*>(frame_->CreateCanvas(1, 0));
  ASSERT_NE(other, nullptr);
  ASSERT_EQ(other->ReadChartFormFile(path, nullptr, nullptr, nullptr, CCanvas::FORM_CHART_DATA), 1);
  ASSERT_NE(other->GetMainStock(), nullptr);
  auto* loadedTrend = Last<CAutoTrendLine>(other->GetMainStock());
  auto* loadedSR = Last<CSRAnalysisLine>(other->GetMainStock());
  ASSERT_NE(loadedTrend, nullptr);
  ASSERT_NE(loadedSR, nullptr);
  EXPECT_EQ(loadedTrend->Setting().windowLength, 2);
  EXPECT_EQ(loadedSR->Setting().resistanceCount, 3);
  // The other canvas received only settings from the file, so equal counts mean that it worked out
  // the points itself from the loaded bars.
  EXPECT_EQ(loadedTrend->GetPeaks().size(), trend->GetPeaks().size()) << "the load recalculated";
  EXPECT_EQ(loadedTrend->GetLines().size(), trend->GetLines().size());
  EXPECT_EQ(loadedSR->GetTroughs().size(), sr->GetTroughs().size());
  frame_->RemoveCanvas(other, TRUE);
}

}  // namespace
}  // namespace automaticcanvastests
