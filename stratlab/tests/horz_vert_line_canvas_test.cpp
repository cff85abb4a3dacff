// The horizontal and the vertical line on a loaded canvas: placed by a click of their tools,
// labelled on the chart, and their sheets opened by a double click or the properties command.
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
#include "stratlab/tools/lines/horz_vert_line_sheets.h"

namespace {

// A message in the application's own range, so it cannot be mistaken for one that the system sends
// to the window.
constexpr UINT kLookAtSheet = WM_APP + 62;

// Posted before a modal run starts, its message reaches this window from inside the sheet's
// loop: the sheet is then the active window.
class SheetWatcher : public CWnd {
 public:
  // Runs inside the sheet's modal loop and may close the sheet itself.
  std::function<void(CToolSheet&)> onSheet;
  // Sheets found and looks that found none. A test that watches twice must reset both, since
  // misses counts towards the limit on reposting.
  int seen = 0;
  int misses = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != kLookAtSheet) return CWnd::WindowProc(message, wParam, lParam);
    CWnd* active = CWnd::GetActiveWindow();
    // The permanent map yields the sheet's own C++ object or null. A temporary wrapper would be a
    // plain CWnd, on which the cast to CToolSheet fails.
    auto* sheet = active ? dynamic_cast<CToolSheet*>(CWnd::FromHandlePermanent(active->GetSafeHwnd())) : nullptr;
    if (sheet == nullptr) {
      // The message may arrive before the sheet is active, so it is posted again. After 2000
      // misses it stops, and a sheet that never opens shows up as seen == 0 instead of an endless
      // loop.
      if (++misses < 2000) PostMessage(kLookAtSheet);
      return 0;
    }
    ++seen;
    if (onSheet) onSheet(*sheet);
    // A sheet that the callback left open is ended here, because otherwise the modal call would
    // never return to the test. The checks skip a sheet that is already closing.
    if (sheet->GetSafeHwnd() && sheet->ContinueModal()) sheet->EndDialog(IDABORT);
    return 0;
  }
};

class HorzVertLineCanvasTest : public charttests::LoadedCanvasTest {
 protected:
  void SetUp() override {
    LoadedCanvasTest::SetUp();
    // A failed ASSERT in the base returns from the base's SetUp only, so without this check the
    // code below would go on with a canvas that is not ready.
    if (HasFatalFailure()) return;
    frame_->ShowWindow(SW_SHOW);
    canvas_->RedrawAll();
    platform::test::PumpMessages();
    int n = 0;
    const LONGLONG* stamps = canvas_->GetXPoint()->GetDateTimeList(n);
    stamps_.assign(stamps, stamps + n);
    // A window that is never shown; it exists to have a handle to which messages can be posted.
    watcher_.CreateEx(0, AfxRegisterWndClass(0), "watcher", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr);
  }
  void TearDown() override {
    watcher_.DestroyWindow();
    LoadedCanvasTest::TearDown();
    platform::test::PumpMessages();
  }
  // The height is a fraction of the price pane measured from its top, so 0.4 is a little above the
  // middle at any window size.
  CPoint At(int nIndex, double dHeight) {
    const CRect pane = price_pane_->GetChartRect();
    return CPoint(canvas_->GetXPoint()->GetXOfDateTime(stamps_[nIndex]),
                  pane.top + static_cast<int>(pane.Height() * dHeight));
  }
  // The two messages are sent and so handled at once; pumping then handles whatever they posted.
  void Click(CPoint point) {
    canvas_->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
    canvas_->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
    platform::test::PumpMessages();
  }
  // Searches from the tail, where the newest tool is, and returns null if none has the type.
  // GetPrev moves the position itself, so the loop has no step of its own.
  template <class Tool>
  Tool* Last(CObList* pList) {
    for (POSITION pos = pList->GetTailPosition(); pos;)
      if (auto* tool = dynamic_cast<Tool*>(pList->GetPrev(pos))) return tool;
    return nullptr;
  }
  static void Shot(HWND hWnd, const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(SCREENSHOT_DIR) / "tools" / "horizontal-vertical";
    std::filesystem::create_directories(dir);
    ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    platform::test::PumpMessages();
    EXPECT_TRUE(platform::test::CaptureWindowToPng(hWnd, (dir / name).string()));
  }

  std::vector<LONGLONG> stamps_;
  SheetWatcher watcher_;
};

TEST_F(HorzVertLineCanvasTest, BothLinesArePlacedByAClickAndOpenTheirSheets) {
  const int n = static_cast<int>(stamps_.size());
  // With more than 20 bars the two lines stay apart: for n = 21 they are at bars 7 and 11.
  ASSERT_GT(n, 20);
  canvas_->SetToolKind(TOOL_KIND_HORZ_LINE);
  const CPoint level = At(n / 3, 0.4);  // far from the vertical line
  Click(level);
  auto* horz = Last<CHorizontalLine>(main_stock_->GetToolList());
  ASSERT_NE(horz, nullptr) << "a click placed the line";
  EXPECT_FLOAT_EQ(horz->GetValue(), horz->GetOwnerChart()->GetValueAtY(level.y));

  canvas_->SetToolKind(TOOL_KIND_VERT_LINE);
  // Only the bar matters for the vertical line; the height just has to lie in the pane.
  const CPoint bar = At(n - 10, 0.7);
  Click(bar);
  auto* vert = Last<CVerticalLine>(canvas_->GetCanvasToolList());
  ASSERT_NE(vert, nullptr) << "the canvas keeps it in its own list";
  EXPECT_EQ(vert->GetDateTime(), stamps_[n - 10]);
  canvas_->RedrawAll();
  Shot(frame_->GetSafeHwnd(), "both-lines-on-the-chart.png");

  CString caption;
  // Called while the double click below is still being handled, so the locals it captures by
  // reference are alive.
  watcher_.onSheet = [&](CToolSheet& sheet) {
    sheet.GetWindowText(caption);
    CWnd* style = sheet.GetTabCtrl().GetPage(0);
    auto* right = static_cast<CButton*>(style->GetDlgItem(379));
    right->SetCheck(BST_CHECKED);
    sheet.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  };
  // With no tool chosen, a click selects what is under it instead of placing another line.
  canvas_->SetToolKind(0);
  Click(level);
  ASSERT_EQ(canvas_->GetSelectObject(), horz);
  // Posted first, because sending the double click does not return until the sheet has closed.
  watcher_.PostMessage(kLookAtSheet);
  canvas_->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(level.x, level.y));
  platform::test::PumpMessages();
  EXPECT_EQ(watcher_.seen, 1) << "the sheet opened";
  // Find gives 0 when the caption begins with the text, and -1 when it is absent.
  EXPECT_EQ(caption.Find("数据转换水平线"), 0) << caption.GetString();
  EXPECT_EQ(horz->GetStyle().valueAtRight, 1) << "OK took the sheet's record";

  // Resetting the counts gives the second sheet its full number of looks and makes seen == 1 mean
  // this sheet alone.
  watcher_.seen = watcher_.misses = 0;
  watcher_.onSheet = [&](CToolSheet& sheet) {
    sheet.GetWindowText(caption);
    sheet.ShowWindow(SW_SHOW);
    Shot(frame_->GetSafeHwnd(), "vertical-sheet-over-the-chart.png");
    // Cancelling is enough here: the point is that the command opens the right sheet.
    sheet.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  };
  // Over the candles a click offers a choice list; the selected line's properties command
  // opens its sheet as well.
  canvas_->SetSelectObject(vert);
  watcher_.PostMessage(kLookAtSheet);
  canvas_->OnSelectedToolProperties();
  platform::test::PumpMessages();
  EXPECT_EQ(watcher_.seen, 1);
  EXPECT_EQ(caption.Find("数据转换垂直线"), 0) << caption.GetString();
}

}  // namespace
