// The Fibonacci tools' sheets on a loaded canvas: a retracement dragged out with the mouse
// opens its sheet from a double click and draws the levels OK gave it; the arc, fan and time
// zones open theirs from the selected tool's properties command.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fibo_sheet_watcher.h"
#include "loaded_canvas_fixture.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xpoint.h"
#include "stratlab/tools/fibonacci/fibo_arc_fan_sheets.h"
#include "stratlab/tools/fibonacci/fibo_line_sheet.h"
#include "stratlab/tools/fibonacci/fibo_retracement_sheet.h"

namespace fibosheettests {
namespace {

using platform::test::Button;
using platform::test::InjectMouseButton;
using platform::test::InjectMouseMove;

// Fixture that turns bar indexes and pane fractions into mouse input on the loaded canvas. SetUp
// caches the time stamps, At makes points from them, and Mouse and Drag inject those points. A
// sheet's script has to be handed to the watcher before the action that opens the sheet, because
// the script is also what closes it.
class FiboSheetsCanvasTest : public charttests::LoadedCanvasTest {
 protected:
  void SetUp() override {
    LoadedCanvasTest::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so without this test
    // the lines below would use a frame or canvas that was not set up.
    if (HasFatalFailure()) return;
    frame_->ShowWindow(SW_SHOW);
    canvas_->RedrawAll();
    platform::test::PumpMessages();
    int n = 0;
    const LONGLONG* stamps = canvas_->GetXPoint()->GetDateTimeList(n);
    stamps_.assign(stamps, stamps + n);
    // The index is looked up rather than taken as n - 1: the cases count back from this bar,
    // whatever the stamp list holds after it.
    last_ = canvas_->GetXPoint()->FindIndex(canvas_->GetXPoint()->GetLastRealDateTime());
  }
  // The height is a fraction measured from the top of the pane, so 0.85 lies low and 0.25 high; in
  // a pane 400 pixels tall starting at row 0, 0.25 gives row 100. The index is not checked, so
  // callers assert a minimum last_ before subtracting from it.
  CPoint At(int nIndex, double dHeight) {
    const CRect pane = price_pane_->GetChartRect();
    return CPoint(canvas_->GetXPoint()->GetXOfDateTime(stamps_[nIndex]), pane.top + static_cast<int>(pane.Height() * dHeight));
  }
  // The point comes in client coordinates and is converted on the local copy. The move precedes
  // the button so that the press happens at the new position, and the pump lets the canvas handle
  // each step before the next.
  void Mouse(CPoint point, int button) {  // -1 none, 1 down, 0 up
    canvas_->ClientToScreen(&point);
    InjectMouseMove(point.x, point.y);
    if (button >= 0) InjectMouseButton(Button::Left, button == 1, point.x, point.y);
    platform::test::PumpMessages();
  }
  // Passes through intermediate points instead of jumping: from (100, 300) to (200, 100) the
  // pointer visits (103, 302), (150, 200) and (200, 100) before the release.
  void Drag(CPoint from, CPoint to) {
    Mouse(from, 1);
    Mouse(from + CPoint(3, 2), -1);
    Mouse(CPoint((from.x + to.x) / 2, (from.y + to.y) / 2), -1);
    Mouse(to, -1);
    Mouse(to, 0);
  }
  template <class Tool>
  Tool* Last() {
    CObList* tools = main_stock_->GetToolList();
    // GetPrev returns the current element and steps pos back, so the loop has no step of its own.
    // The search runs from the tail and returns the matching tool nearest the end of the list, or
    // null.
    for (POSITION pos = tools->GetTailPosition(); pos;)
      if (auto* tool = dynamic_cast<Tool*>(tools->GetPrev(pos))) return tool;
    return nullptr;
  }
  static void Shot(HWND hWnd, const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(SCREENSHOT_DIR) / "tools" / "fibonacci";
    std::filesystem::create_directories(dir);
    ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    platform::test::PumpMessages();
    EXPECT_TRUE(platform::test::CaptureWindowToPng(hWnd, (dir / name).string()));
  }
  // Opens the selected tool's sheet by the properties command; the sheet is cancelled.
  template <class Sheet>
  int OpenByCommand(CToolObject* pTool) {
    // The drawing kind left by the last drag is replaced before the tool is selected, and the
    // command comes last because it acts on the selection.
    canvas_->SetToolKind(0);
    canvas_->SetSelectObject(pTool);
    FiboSheetWatcher<Sheet> watcher;
    watcher.Expect([](Sheet& sheet) { FiboSheetWatcher<Sheet>::Press(&sheet, IDCANCEL); });
    canvas_->OnSelectedToolProperties();
    return watcher.seen;
  }

  std::vector<LONGLONG> stamps_;
  int last_ = 0;
};

TEST_F(FiboSheetsCanvasTest, ADoubleClickOpensTheRetracementsSheetAndOkRedrawsItsLevels) {
  ASSERT_GT(last_, 40);
  canvas_->SetToolKind(TOOL_KIND_FIBO_RETRACEMENT);
  Drag(At(last_ - 32, 0.85), At(last_ - 12, 0.25));
  CFibonacciRetracement* tool = Last<CFibonacciRetracement>();
  ASSERT_NE(tool, nullptr);
  tool->Style().lineColor = static_cast<int32_t>(RGB(230, 200, 40));
  canvas_->SetToolKind(0);
  canvas_->RedrawAll();
  platform::test::PumpMessages();

  // A point of the diagonal, halfway.
  const int x1 = canvas_->GetXPoint()->GetXOfDateTime(tool->GetStartKey());
  // The midpoint comes from the tool's stored anchors, not from the drag points, so the click
  // meets the line wherever the drag placed it.
  const int x2 = canvas_->GetXPoint()->GetXOfDateTime(tool->GetEndKey());
  const int y1 = tool->ValueToY(tool->GetStartPrice()), y2 = tool->ValueToY(tool->GetEndPrice());
  const CPoint onLine((x1 + x2) / 2, (y1 + y2) / 2);
  canvas_->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(onLine.x, onLine.y));
  canvas_->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(onLine.x, onLine.y));
  platform::test::PumpMessages();
  ASSERT_EQ(canvas_->GetSelectObject(), tool) << "the click selects the retracement";

  CString caption, start;
  FiboSheetWatcher<CFiboRetracementSheet> watcher;
  watcher.Expect([&](CFiboRetracementSheet& sheet) {
    using W = FiboSheetWatcher<CFiboRetracementSheet>;
    sheet.GetWindowText(caption);
    sheet.ShowWindow(SW_SHOW);
    W::Page(sheet, 1)->GetDlgItemText(11129, start);
    CWnd* ratios = W::Page(sheet, 2);
    const char* texts[4] = {"23.6", "38.2", "61.8", ""};
    // Row i pairs text 10022 + i with box 9600 + i. The fourth row is emptied and unticked; a
    // ratio left there would raise the count above three.
    for (int i = 0; i < 4; ++i) {
      ratios->SetDlgItemText(10022 + i, texts[i]);
      W::Click(ratios, 9600 + i, i < 3 ? BST_CHECKED : BST_UNCHECKED);
    }
    platform::test::PumpMessages();
    Shot(frame_->GetSafeHwnd(), "fibo_retracement_sheet_over_the_chart.png");
    W::Press(&sheet, IDOK);
  });
  canvas_->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(onLine.x, onLine.y));
  platform::test::PumpMessages();
  EXPECT_EQ(watcher.seen, 1) << "the sheet opened";
  EXPECT_EQ(caption, tool->GetDisplayName());
  // Eleven characters are a leading blank and a ten-character date, as in " 2026/12/16"; a time
  // such as " 09:30" would make it seventeen.
  EXPECT_EQ(start.GetLength(), 11) << "daily bars: the start as a date, " << start.GetString();
  EXPECT_EQ(tool->Levels().count, 3);
  EXPECT_FLOAT_EQ(tool->Levels().percent[2], 61.8f);
  EXPECT_FLOAT_EQ(tool->Levels().percent[3], 0.0f);
  canvas_->SetSelectObject(nullptr);
  canvas_->RedrawAll();
  platform::test::PumpMessages();
  Shot(canvas_->GetSafeHwnd(), "fibo_retracement_new_levels.png");
}

TEST_F(FiboSheetsCanvasTest, TheSelectedToolsPropertiesCommandOpensEachSheet) {
  ASSERT_GT(last_, 50);
  canvas_->SetToolKind(TOOL_KIND_FIBO_ARC);
  // The arc spans bars 30 to 20 back, the fan 18 to 8, and the zones stand at 45, so no press
  // starts on a tool drawn before. The farthest offset, 45, is covered by the guard of 50.
  Drag(At(last_ - 30, 0.85), At(last_ - 20, 0.5));
  canvas_->SetToolKind(TOOL_KIND_FIBO_FAN);
  Drag(At(last_ - 18, 0.8), At(last_ - 8, 0.3));
  canvas_->SetToolKind(TOOL_KIND_FIBO_LINE);
  // The time zones have a single anchor, so a press and release at one point is enough to place
  // them.
  Mouse(At(last_ - 45, 0.5), 1);
  Mouse(At(last_ - 45, 0.5), 0);
  CFibonacciArc* arc = Last<CFibonacciArc>();
  CFibonacciFan* fan = Last<CFibonacciFan>();
  CFibonacciLine* zones = Last<CFibonacciLine>();
  ASSERT_NE(arc, nullptr);
  ASSERT_NE(fan, nullptr);
  ASSERT_NE(zones, nullptr);
  EXPECT_EQ(OpenByCommand<CFiboArcSheet>(arc), 1);
  EXPECT_EQ(OpenByCommand<CFiboFanSheet>(fan), 1);
  EXPECT_EQ(OpenByCommand<CFiboLineSheet>(zones), 1);
}

}  // namespace
}  // namespace fibosheettests
