// The speed-resistance arc and fan on a loaded canvas: dragged out with the mouse, their sheets
// open from a double click on the tool and from the selected tool's properties command, and
// what OK takes back shows on the chart. Pictures go to
// screenshots/stratlab/tools/speed-resistance.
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
#include "stratlab/series/chartobject.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xpoint.h"
#include "stratlab/tools/speedresistance/speed_resistance_arc.h"
#include "stratlab/tools/speedresistance/speed_resistance_fan.h"
#include "stratlab/tools/speedresistance/speed_resistance_sheets.h"

namespace speedresistancecanvastests {
namespace {

using platform::test::Button;
using platform::test::InjectMouseButton;
using platform::test::InjectMouseMove;

// A test stores its script in onSheet, posts this message to the watcher and then makes the call
// that opens a sheet. That call blocks, but the sheet's own modal loop delivers the message, so
// the script runs against the live sheet, and the test checks the tool once the call has returned.
constexpr UINT kLookAtSheet = WM_APP + 64;

// Posted before a modal run starts, its message reaches this window from inside the sheet's
// loop: the sheet is then the active window.
class SheetWatcher : public CWnd {
 public:
  std::function<void(CToolSheet&)> onSheet;
  int seen = 0;
  int misses = 0;
  bool busy = false;

 protected:
  // Looks for an active CToolSheet and, while there is none, posts the message to itself again.
  // The cap of 2000 misses ends the polling when a sheet never opens; onSheet then stays uncalled
  // and seen stays 0.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != kLookAtSheet) return CWnd::WindowProc(message, wParam, lParam);
    CWnd* active = CWnd::GetActiveWindow();
    // FromHandlePermanent gives only the C++ object attached to the handle; a temporary CWnd
    // wrapper would fail the cast even for a real sheet.
    auto* sheet = active ? dynamic_cast<CToolSheet*>(CWnd::FromHandlePermanent(active->GetSafeHwnd())) : nullptr;
    if (sheet == nullptr) {
      if (++misses < 2000) PostMessage(kLookAtSheet);
      return 0;
    }
    // The script pumps messages, so another look could arrive while it runs. busy is not cleared
    // again, which limits a watcher to one script run.
    if (busy) return 0;
    busy = true;
    ++seen;
    if (onSheet) onSheet(*sheet);
    // A script that did not close its sheet would leave the caller blocked in the modal loop;
    // IDABORT ends it with a result that is neither OK nor Cancel.
    if (sheet->GetSafeHwnd() && sheet->ContinueModal()) sheet->EndDialog(IDABORT);
    return 0;
  }
};

class SpeedResistanceCanvasTest : public charttests::LoadedCanvasTest {
 protected:
  void SetUp() override {
    LoadedCanvasTest::SetUp();
    // A failed ASSERT in the base SetUp returns from that function alone, so without this check
    // the code below would run on a half-built fixture.
    if (HasFatalFailure()) return;
    frame_->ShowWindow(SW_SHOW);
    canvas_->RedrawAll();
    platform::test::PumpMessages();
    int n = 0;
    const LONGLONG* stamps = canvas_->GetXPoint()->GetDateTimeList(n);
    stamps_.assign(stamps, stamps + n);
    watcher_.CreateEx(0, AfxRegisterWndClass(0), "watcher", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr);
  }
  void TearDown() override {
    watcher_.DestroyWindow();
    LoadedCanvasTest::TearDown();
    platform::test::PumpMessages();
  }
  // Turns a bar index and a share of the pane's height into client coordinates, 0 being the top:
  // with a pane from 20 to 420, 0.5 gives row 220. A drag from 0.6 to 0.35 therefore goes up.
  CPoint At(int nIndex, double dHeight) {
    const CRect pane = price_pane_->GetChartRect();
    return CPoint(canvas_->GetXPoint()->GetXOfDateTime(stamps_[nIndex]), pane.top + static_cast<int>(pane.Height() * dHeight));
  }
  // down is 1 to press, 0 to release and -1 to move only. The pump after each step lets the canvas
  // handle it before the next one is injected.
  void Mouse(CPoint point, int down) {
    canvas_->ClientToScreen(&point);
    InjectMouseMove(point.x, point.y);
    if (down >= 0) InjectMouseButton(Button::Left, down == 1, point.x, point.y);
    platform::test::PumpMessages();
  }
  template <class Tool>
  Tool* Drag(int nKind, CPoint from, CPoint to) {
    canvas_->SetToolKind(nKind);
    Mouse(from, 1);
    Mouse(from + CPoint(3, 2), -1);
    Mouse(CPoint((from.x + to.x) / 2, (from.y + to.y) / 2), -1);
    Mouse(to, -1);
    Mouse(to, 0);
    CObList* tools = main_stock_->GetToolList();
    for (POSITION pos = tools->GetTailPosition(); pos;)
      if (auto* tool = dynamic_cast<Tool*>(tools->GetPrev(pos))) return tool;
    return nullptr;
  }
  static void Shot(HWND hWnd, const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(SCREENSHOT_DIR) / "tools" / "speed-resistance";
    std::filesystem::create_directories(dir);
    ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    platform::test::PumpMessages();
    EXPECT_TRUE(platform::test::CaptureWindowToPng(hWnd, (dir / name).string()));
  }
  void Redraw() {
    canvas_->RedrawAll();
    platform::test::PumpMessages();
  }

  std::vector<LONGLONG> stamps_;
  SheetWatcher watcher_;
};

TEST_F(SpeedResistanceCanvasTest, ADoubleClickOnTheArcOpensItsSheetAndOkMakesWholeCircles) {
  const int n = static_cast<int>(stamps_.size());
  ASSERT_GT(n, 30);
  auto* arc = Drag<CSpeedResistanceArc>(TOOL_KIND_SPEED_ARC, At(n - 20, 0.6), At(n - 12, 0.35));
  ASSERT_NE(arc, nullptr);
  ASSERT_EQ(arc->Style().fullCircle, 0);
  // Clears a selection the drag may have left; otherwise the later check that a click selects the
  // arc could pass without the click doing anything.
  canvas_->SetSelectObject(nullptr);
  Redraw();
  ASSERT_EQ(arc->HitList().size(), 3u) << "the line and two arcs";
  Shot(frame_->GetSafeHwnd(), "half-arcs-on-the-chart.png");
  const SPEEDARC_HIT_ITEM line = arc->HitList()[0];
  // A point of the line clear of the candles, so that the click finds the arc alone.
  CPoint onLine((line.v[0] + line.v[2]) / 2, (line.v[1] + line.v[3]) / 2);
  // Steps 3 to 17 of 20 cover 15 to 85 percent of the line and so keep off the grips at its ends.
  // From x 100 to 160 they run from 109 to 151. If no step is clear, the midpoint stays.
  for (int step = 3; step <= 17; ++step) {
    const CPoint at(line.v[0] + (line.v[2] - line.v[0]) * step / 20, line.v[1] + (line.v[3] - line.v[1]) * step / 20);
    const int index = canvas_->GetXPoint()->GetIndexAtX(at.x);
    if (arc->HitTest(at) == arc && main_stock_->GetPriceChart()->HitTestSeries(at.x, at.y, index, 0) == nullptr) {
      onLine = at;
      break;
    }
  }
  int page = -1;
  CString caption;
  watcher_.onSheet = [&](CToolSheet& sheet) {
    sheet.GetWindowText(caption);
    page = sheet.GetTabCtrl().GetActiveIndex();
    sheet.ShowWindow(SW_SHOW);
    CWnd* display = sheet.GetTabCtrl().GetPage(0);
    auto* whole = static_cast<CButton*>(display->GetDlgItem(9600));
    whole->SetCheck(BST_CHECKED);
    // SetCheck changes the box without telling its parent, so the click notification is sent by
    // hand for the page to react to.
    display->SendMessage(WM_COMMAND, MAKEWPARAM(9600, BN_CLICKED), reinterpret_cast<LPARAM>(whole->GetSafeHwnd()));
    platform::test::PumpMessages();
    Shot(frame_->GetSafeHwnd(), "arc-sheet-over-the-chart.png");
    sheet.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  };
  canvas_->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(onLine.x, onLine.y));
  canvas_->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(onLine.x, onLine.y));
  platform::test::PumpMessages();
  ASSERT_EQ(canvas_->GetSelectObject(), arc) << "the click selects the arc";
  watcher_.PostMessage(kLookAtSheet);
  canvas_->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(onLine.x, onLine.y));
  platform::test::PumpMessages();
  EXPECT_EQ(watcher_.seen, 1) << "the sheet opened";
  EXPECT_EQ(caption.Find("加速/阻力Arc"), 0) << caption.GetString();
  EXPECT_EQ(page, 0) << "on the display page";
  EXPECT_EQ(arc->Style().fullCircle, 1) << "OK took the sheet's record";
  // A whole circle is hit below the start, where no half ran.
  ASSERT_EQ(arc->HitList().size(), 3u);
  const SPEEDARC_HIT_ITEM inner = arc->HitList()[1];
  ASSERT_LT(inner.v[7], price_pane_->GetChartRect().bottom);
  // v[4] to v[7] are the arc's box as left, top, right, bottom, so this point is the lowest of the
  // inner circle.
  EXPECT_EQ(arc->HitTest(CPoint((inner.v[4] + inner.v[6]) / 2, inner.v[7])), arc);
  canvas_->SetSelectObject(nullptr);
  Redraw();
  Shot(frame_->GetSafeHwnd(), "whole-arcs-on-the-chart.png");
}

TEST_F(SpeedResistanceCanvasTest, TheSelectedFansPropertiesCommandOpensItsSheet) {
  const int n = static_cast<int>(stamps_.size());
  auto* fan = Drag<CSpeedResistanceFan>(TOOL_KIND_SPEED_FAN, At(n - 24, 0.8), At(n - 14, 0.4));
  ASSERT_NE(fan, nullptr);
  EXPECT_EQ(fan->Style().timeFan, 1);
  EXPECT_EQ(fan->Style().priceFan, 1);
  canvas_->SetSelectObject(nullptr);
  Redraw();
  Shot(frame_->GetSafeHwnd(), "fan-both-divisions-on-the-chart.png");
  // The properties command works on the selected tool, and the selection was cleared for the
  // picture.
  canvas_->SetSelectObject(fan);
  int page = -1;
  watcher_.onSheet = [&](CToolSheet& sheet) {
    page = sheet.GetTabCtrl().GetActiveIndex();
    CWnd* display = sheet.GetTabCtrl().GetPage(0);
    auto* price = static_cast<CButton*>(display->GetDlgItem(9601));
    price->SetCheck(BST_UNCHECKED);
    display->SendMessage(WM_COMMAND, MAKEWPARAM(9601, BN_CLICKED), reinterpret_cast<LPARAM>(price->GetSafeHwnd()));
    sheet.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  };
  watcher_.PostMessage(kLookAtSheet);
  canvas_->OnSelectedToolProperties();
  EXPECT_EQ(watcher_.seen, 1);
  EXPECT_EQ(page, 0);
  EXPECT_EQ(fan->Style().priceFan, 0);
  EXPECT_EQ(fan->Style().timeFan, 1);
  EXPECT_EQ(canvas_->GetSelectObject(), fan);
}

}  // namespace
}  // namespace speedresistancecanvastests
