// The regression channels on a loaded canvas: drawn with the mouse, shown with their bands,
// and edited in their sheet from a double click.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "loaded_canvas_fixture.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "sheet_watcher.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xpoint.h"
#include "stratlab/tools/regression/regression_sheets.h"

namespace {

using platform::test::Button;
using platform::test::InjectMouseButton;
using platform::test::InjectMouseMove;

// Lets a test speak in bar indexes and pane heights: At turns them into canvas points, Mouse sends
// the input there, and Draw joins both into one drag and looks up the tool it made. The watcher
// catches the modal sheet that a double click opens.
class RegressionCanvasTest : public charttests::LoadedCanvasTest {
 protected:
  void SetUp() override {
    LoadedCanvasTest::SetUp();
    // A fatal failure in the base SetUp returns from that function alone, so without this check
    // the code below would go on with a fixture that isn't ready.
    if (HasFatalFailure()) return;
    frame_->ShowWindow(SW_SHOW);
    canvas_->RedrawAll();
    platform::test::PumpMessages();
    int n = 0;
    const LONGLONG* stamps = canvas_->GetXPoint()->GetDateTimeList(n);
    // A copy of the stamps, so that the tests' indexes don't depend on the axis keeping its
    // buffer.
    stamps_.assign(stamps, stamps + n);
    watcher_.CreateEx(0, AfxRegisterWndClass(0), "watcher", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr);
  }
  void TearDown() override {
    watcher_.DestroyWindow();
    LoadedCanvasTest::TearDown();
    platform::test::PumpMessages();
  }
  // The x comes from the bar's stamp and the y from a share of the pane's height: a pane with top
  // 20 and height 300 gives 170 for 0.5. The index must lie within stamps_.
  CPoint At(int nIndex, double dHeight) {
    const CRect pane = price_pane_->GetChartRect();
    return CPoint(canvas_->GetXPoint()->GetXOfDateTime(stamps_[nIndex]),
                  pane.top + static_cast<int>(pane.Height() * dHeight));
  }
  // down is 1 for a press, 0 for a release and negative for a move alone. Injected input uses
  // screen coordinates, hence the conversion.
  void Mouse(CPoint point, int down) {
    canvas_->ClientToScreen(&point);
    InjectMouseMove(point.x, point.y);
    if (down >= 0) InjectMouseButton(Button::Left, down == 1, point.x, point.y);
    platform::test::PumpMessages();
  }
  CRegressionTool* Draw(int nKind, int from, int to) {
    canvas_->SetToolKind(nKind);
    Mouse(At(from, 0.5), 1);
    // A few pixels first and then halfway, so the tool gets a drag in steps instead of one jump to
    // the end.
    Mouse(At(from, 0.5) + CPoint(3, 0), -1);
    Mouse(At((from + to) / 2, 0.5), -1);
    Mouse(At(to, 0.5), -1);
    Mouse(At(to, 0.5), 0);
    CObList* tools = main_stock_->GetToolList();
    // Searching back from the tail returns the later of two tools, which the second Draw in a test
    // relies on. The result is null if no regression tool was added.
    for (POSITION pos = tools->GetTailPosition(); pos;)
      if (auto* tool = dynamic_cast<CRegressionTool*>(tools->GetPrev(pos))) return tool;
    return nullptr;
  }
  static void Shot(HWND hWnd, const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(SCREENSHOT_DIR) / "tools" / "regression";
    std::filesystem::create_directories(dir);
    ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    platform::test::PumpMessages();
    EXPECT_TRUE(platform::test::CaptureWindowToPng(hWnd, (dir / name).string()));
  }

  std::vector<LONGLONG> stamps_;
  toolsheettests::SheetWatcher<CRegressionSheet> watcher_;
};

TEST_F(RegressionCanvasTest, ChannelsAreDrawnWithTheMouseAndEditedFromADoubleClick) {
  const int n = static_cast<int>(stamps_.size());
  // The first channel starts at n - 30, which has to be a valid index.
  ASSERT_GT(n, 30);
  CRegressionTool* raff = Draw(516, n - 30, n - 12);
  ASSERT_NE(raff, nullptr);
  LONGLONG from = 0, to = 0;
  raff->GetChannelPoints(&from, &to);
  EXPECT_EQ(from, stamps_[n - 30]);
  EXPECT_EQ(to, stamps_[n - 12]);
  EXPECT_GT(raff->GetFit().halfWidth, 0);
  CRegressionTool* line = Draw(515, n - 25, n - 5);
  ASSERT_NE(line, nullptr);
  canvas_->RedrawAll();
  Shot(frame_->GetSafeHwnd(), "raff-channel-and-line.png");

  // A double click on the Raff channel's centre opens its sheet.
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  // The ends are read after the redraw, so the midpoint lies on the line as it is now shown.
  raff->GetLineEnds(&x1, &y1, &x2, &y2);
  const CPoint mid((x1 + x2) / 2, (y1 + y2) / 2);
  // These messages go straight to the canvas in client coordinates. The single click selects the
  // channel first, and the selection is checked before the double click.
  canvas_->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(mid.x, mid.y));
  canvas_->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(mid.x, mid.y));
  platform::test::PumpMessages();
  ASSERT_EQ(canvas_->GetSelectObject(), raff);
  int kind = 0;
  // Runs while the sheet is open, inside the double click's SendMessage. It has to close the sheet
  // itself, and it must be set, and Look called, before the double click.
  watcher_.onSheet = [&](CRegressionSheet& sheet) {
    kind = sheet.GetKind();
    CWnd* values = sheet.GetTabCtrl().GetPage(0);
    // Ticking the box changes the record, without which OK would answer Cancel and the channel
    // would stay as it was.
    static_cast<CButton*>(values->GetDlgItem(8015))->SetCheck(BST_CHECKED);
    Shot(frame_->GetSafeHwnd(), "raff-sheet-over-the-chart.png");
    sheet.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  };
  watcher_.Look();
  canvas_->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(mid.x, mid.y));
  platform::test::PumpMessages();
  EXPECT_EQ(watcher_.seen, 1);
  EXPECT_EQ(kind, 516);
  EXPECT_EQ(raff->Record().extendRight, 1);
  Shot(frame_->GetSafeHwnd(), "raff-channel-extended.png");
}

}  // namespace
