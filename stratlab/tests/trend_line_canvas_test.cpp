// The trend line on a loaded canvas: drawn with the mouse, its sheet opens from a double click
// on it and from its entry of the canvas's menu, and what OK takes back shows on the chart.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "loaded_canvas_fixture.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xpoint.h"
#include "sheet_watcher.h"
#include "stratlab/tools/lines/trend_line_sheet.h"

namespace {

using platform::test::Button;
using platform::test::InjectMouseButton;
using platform::test::InjectMouseMove;

// Runs the canvas in a shown window. Lines are drawn with input injected at screen points, while
// the clicks on a finished line are sent straight to the canvas.
class TrendLineCanvasTest : public charttests::LoadedCanvasTest {
 protected:
  void SetUp() override {
    LoadedCanvasTest::SetUp();
    // An ASSERT in the base ends only the base's SetUp, so a failed load must stop here before
    // frame_ and canvas_ are used.
    if (HasFatalFailure()) return;
    frame_->ShowWindow(SW_SHOW);
    canvas_->RedrawAll();
    platform::test::PumpMessages();
    int n = 0;
    const LONGLONG* stamps = canvas_->GetXPoint()->GetDateTimeList(n);
    // Copied, so At does not depend on the canvas keeping the list in place.
    stamps_.assign(stamps, stamps + n);
    watcher_.CreateEx(0, AfxRegisterWndClass(0), "watcher", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr);
  }
  void TearDown() override {
    watcher_.DestroyWindow();
    LoadedCanvasTest::TearDown();
    platform::test::PumpMessages();
  }
  // dHeight is a fraction of the pane measured from its top: 0.5 in a pane of 200 rows is 100 rows
  // down. nIndex must be a valid bar.
  CPoint At(int nIndex, double dHeight) {
    const CRect pane = price_pane_->GetChartRect();
    return CPoint(canvas_->GetXPoint()->GetXOfDateTime(stamps_[nIndex]),
                  pane.top + static_cast<int>(pane.Height() * dHeight));
  }
  // down is 1 for a press, 0 for a release and negative for a move alone.
  void Mouse(CPoint point, int down) {
    canvas_->ClientToScreen(&point);
    InjectMouseMove(point.x, point.y);
    if (down >= 0) InjectMouseButton(Button::Left, down == 1, point.x, point.y);
    platform::test::PumpMessages();
  }
  // Presses at the start, makes a small first move, passes the middle and releases at the end. The
  // list is searched from its tail, so of several trend lines the last one is returned; null if
  // there is none.
  CTrendLine* Draw(int from, int to) {
    canvas_->SetToolKind(TOOL_KIND_TREND_LINE);
    Mouse(At(from, 0.3), 1);
    Mouse(At(from, 0.3) + CPoint(3, 2), -1);
    Mouse(At((from + to) / 2, 0.5), -1);
    Mouse(At(to, 0.7), -1);
    Mouse(At(to, 0.7), 0);
    CObList* tools = main_stock_->GetToolList();
    for (POSITION pos = tools->GetTailPosition(); pos;)
      if (auto* line = dynamic_cast<CTrendLine*>(tools->GetPrev(pos))) return line;
    return nullptr;
  }
  static void Shot(HWND hWnd, const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(SCREENSHOT_DIR) / "tools" / "trend-line";
    std::filesystem::create_directories(dir);
    ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    platform::test::PumpMessages();
    EXPECT_TRUE(platform::test::CaptureWindowToPng(hWnd, (dir / name).string()));
  }

  std::vector<LONGLONG> stamps_;
  toolsheettests::SheetWatcher<CTrendLineSheet> watcher_;
};

TEST_F(TrendLineCanvasTest, ADoubleClickOnTheLineOpensItsSheetAndOkChangesTheLine) {
  const int n = static_cast<int>(stamps_.size());
  ASSERT_GT(n, 20);
  CTrendLine* line = Draw(n - 20, n - 6);
  ASSERT_NE(line, nullptr);
  ASSERT_EQ(line->GetStyle().extendRight, 0);
  CString caption;
  // Runs while the sheet is open, inside the double click's handling. It has to close the sheet,
  // here with OK, or the test would not go on.
  watcher_.onSheet = [&](CTrendLineSheet& sheet) {
    sheet.GetWindowText(caption);
    sheet.ShowWindow(SW_SHOW);
    CWnd* style = sheet.GetTabCtrl().GetPage(0);
    auto* extend = static_cast<CButton*>(style->GetDlgItem(9601));
    extend->SetCheck(BST_CHECKED);
    // SetCheck alone sends no BN_CLICKED, so the page is notified by hand.
    style->SendMessage(WM_COMMAND, MAKEWPARAM(9601, BN_CLICKED), reinterpret_cast<LPARAM>(extend->GetSafeHwnd()));
    platform::test::PumpMessages();
    Shot(frame_->GetSafeHwnd(), "sheet-over-the-chart.png");
    sheet.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  };
  // A point on the line's middle, where the drag passed.
  const CPoint onLine = At(n - 13, 0.5);
  // Bar n - 13 is midway between n - 20 and n - 6, and 0.5 is midway between the heights 0.3 and
  // 0.7.
  canvas_->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(onLine.x, onLine.y));
  canvas_->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(onLine.x, onLine.y));
  platform::test::PumpMessages();
  ASSERT_EQ(canvas_->GetSelectObject(), line) << "the click selects the line";
  // Called before the double click, because onSheet must act while the sheet is up.
  watcher_.Look();
  canvas_->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(onLine.x, onLine.y));
  platform::test::PumpMessages();
  EXPECT_EQ(watcher_.seen, 1) << "the sheet opened";
  EXPECT_EQ(caption.Find("趋势线"), 0) << caption.GetString();
  EXPECT_EQ(line->GetStyle().extendRight, 1) << "OK took the sheet's record";
  Shot(frame_->GetSafeHwnd(), "extended-on-the-chart.png");
}

TEST_F(TrendLineCanvasTest, TheSelectedLinesPropertiesCommandOpensTheSheet) {
  const int n = static_cast<int>(stamps_.size());
  CTrendLine* line = Draw(n - 18, n - 8);
  ASSERT_NE(line, nullptr);
  canvas_->SetSelectObject(line);
  watcher_.onSheet = [](CTrendLineSheet& sheet) { sheet.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); };
  watcher_.Look();
  // seen is read right after this call without pumping messages, so the sheet must open and close
  // within it.
  canvas_->OnSelectedToolProperties();
  EXPECT_EQ(watcher_.seen, 1);
  EXPECT_EQ(canvas_->GetSelectObject(), line) << "selected by the click";
  EXPECT_EQ(line->GetStyle().extendRight, 0);
}

}  // namespace
