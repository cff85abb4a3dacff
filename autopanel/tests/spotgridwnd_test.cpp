// The pop-up grid window: the grid rules every ISpotGrid keeps, held against the real window,
// and the window's own edges: writes and reads at the grid's edge, alignment, row styling,
// heading rows, the close button and the smallest size.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "autopanel/popupwnds.h"
#include "hostfixture.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "plotwindows/spotstratlabchart.h"
#include "spotgrid/conformance.h"

namespace spotgridwnd_test {

using platform::test::Button;

// A window whose grid control cannot be made.
class NoGridWnd : public CSpotGridWnd {
 protected:
  // Reports failure without creating anything, so BuildGrid leaves the window without a grid
  // control. WndSubject asks for this case with bGrid false.
  BOOL CreateGridControl(CSpotBasicGrid*, const CRect&) override { return FALSE; }
};

// The application and the window class must be in place before CreateEx. Gives null when the
// window cannot be created, otherwise a hidden window with its grid built and its title set. The
// caller owns it and destroys the window before letting the object go.
std::unique_ptr<CSpotGridWnd> MakeWindow(const SPOT_GRID_REQ& req, bool grid, const char* title = "[s] - Grid1") {
  hostfixture::StartApp();
  autopanel::RegisterPopupClass();
  std::unique_ptr<CSpotGridWnd> window = grid ? std::make_unique<CSpotGridWnd>() : std::make_unique<NoGridWnd>();
  if (!window->CreateEx(WS_EX_TOOLWINDOW, TIV_SPOT_POPUP_CLASS, "", WS_POPUP | WS_CLIPCHILDREN | WS_THICKFRAME,
                        CRect(100, 100, 600, 400), nullptr, 0))
    return nullptr;
  window->BuildGrid(&req);
  window->SetTitle(title);
  return window;
}

class WndSubject : public spotgrid_conformance::Subject {
 public:
  // The window is destroyed while its object is still whole; the unique_ptr deletes the object
  // afterwards. A window already gone has a null handle and is skipped.
  ~WndSubject() override {
    if (window_ != nullptr && window_->GetSafeHwnd() != nullptr) window_->DestroyWindow();
  }
  ISpotGrid* Make(const SPOT_GRID_REQ& req, bool bGrid) override {
    // A subject holds one window at a time, so a pointer returned by an earlier Make is no longer
    // valid after this.
    if (window_ != nullptr && window_->GetSafeHwnd() != nullptr) window_->DestroyWindow();
    window_ = MakeWindow(req, bGrid);
    return window_.get();
  }
  spotgrid_conformance::CELL_LOOK Look(int col, int row) override {
    spotgrid_conformance::CELL_LOOK look;
    // Without a window or a grid control the default look is returned.
    if (window_ == nullptr || window_->GetGrid() == nullptr) return look;
    CUGCell cell;
    window_->GetGrid()->GetCell(col, row, &cell);
    look.align = cell.GetAlignment();
    look.text = cell.GetTextColor();
    look.back = cell.GetBackColor();
    look.hback = cell.GetHBackColor();
    look.border = cell.GetBorder();
    return look;
  }

 private:
  std::unique_ptr<CSpotGridWnd> window_;
};

// A plain function, so that its address can serve as the parameter of the shared suite below.
std::unique_ptr<spotgrid_conformance::Subject> MakeWndSubject() { return std::make_unique<WndSubject>(); }

SPOT_GRID_REQ Request(int cols, int rows, int headers = 1, int height = 20) {
  SPOT_GRID_REQ req;
  req.strName = "Grid1";
  req.nCols = cols;
  req.nRows = rows;
  req.nTopHeaders = headers;
  req.nDefHeight = height;
  return req;
}

class SpotGridWndTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (window_ != nullptr && window_->GetSafeHwnd() != nullptr) window_->DestroyWindow();
    // Takes the messages left in the queue by the destroyed window or by injected input, so they
    // do not reach the next test.
    platform::test::PumpMessages();
  }
  CSpotGridWnd* Make(int cols, int rows, int headers = 1, int height = 20) {
    // Assigning drops the window of an earlier call, so a test must not use its old pointer after
    // a second Make.
    window_ = MakeWindow(Request(cols, rows, headers, height), true);
    return window_.get();
  }
  // A copy of a cell's look at one moment, with getters named as on CUGCell. Later changes to the
  // grid do not show in it.
  struct Look {
    short align;
    COLORREF text, back, hback;
    short GetAlignment() const { return align; }
    COLORREF GetTextColor() const { return text; }
    COLORREF GetBackColor() const { return back; }
    COLORREF GetHBackColor() const { return hback; }
  };
  Look Cell(int col, LONG row) {
    CUGCell cell;
    window_->GetGrid()->GetCell(col, row, &cell);
    return {cell.GetAlignment(), cell.GetTextColor(), cell.GetBackColor(), cell.GetHBackColor()};
  }
  CPoint OnScreen(CPoint point) {
    window_->ClientToScreen(&point);
    return point;
  }
  // A nonzero horizontal reads along the row, zero reads down the column. The result can be
  // shorter than count, because reading stops at the grid's edge.
  static std::vector<CString> Read(ISpotGrid* grid, int col, int row, int count, int horizontal) {
    CStringArray out;
    grid->GetValue(col, row, &out, count, horizontal);
    std::vector<CString> texts;
    for (INT_PTR i = 0; i < out.GetSize(); ++i) texts.push_back(out[i]);
    return texts;
  }
  std::unique_ptr<CSpotGridWnd> window_;
};

TEST_F(SpotGridWndTest, BuildsItsGridBelowTheStripFromTheRequest) {
  CSpotGridWnd* window = Make(4, 6, 2, 24);
  ASSERT_NE(window->GetGrid(), nullptr);
  CSpotBasicGrid* grid = window->GetGrid();
  EXPECT_EQ(grid->GetDlgCtrlID(), 536);
  EXPECT_EQ(grid->GetTH_NumberRows(), 2);
  // Two heading rows of 24 make 48. Heading rows have negative numbers, -1 and -2, while data rows
  // count up from 0.
  EXPECT_EQ(grid->GetTH_Height(), 48);
  EXPECT_EQ(grid->GetTH_RowHeight(-1), 24);
  EXPECT_EQ(grid->GetTH_RowHeight(-2), 24);
  EXPECT_EQ(grid->GetRowHeight(0), 24);
  EXPECT_EQ(window->GetCols(), 4);
  EXPECT_EQ(window->GetRows(), 6);
  CRect client, placed;
  window->GetClientRect(&client);
  grid->GetWindowRect(&placed);
  window->ScreenToClient(&placed);
  // GetWindowRect gives screen coordinates, hence the conversion above. The grid leaves the top 18
  // pixels to the strip and fills the rest of the client area.
  EXPECT_EQ(placed, CRect(0, 18, client.right, client.bottom));
  CString title;
  window->GetWindowText(title);
  EXPECT_EQ(title, "[s] - Grid1");
  // A null title falls back to the default text, whose trailing blank is part of the comparison.
  window->SetTitle(nullptr);
  window->GetWindowText(title);
  EXPECT_EQ(title, "[TivSpot Grid] ");

  // No heading rows: the grid library keeps one heading row at least, of no height.
  CSpotGridWnd* bare = Make(2, 2, 0, 20);
  EXPECT_EQ(bare->GetGrid()->GetTH_Height(), 0);
  EXPECT_EQ(bare->GetGrid()->GetRowHeight(0), 20);
}

TEST_F(SpotGridWndTest, WritesAndReadsStopAtTheGridsEdge) {
  CSpotGridWnd* window = Make(4, 3);
  CStringArray five;
  for (const char* v : {"a", "b", "c", "d", "e"}) five.Add(v);
  // From column 2 of 4 only "a" and "b" fit; "c" to "e" are dropped and the grid does not grow.
  // The read below asks for nine texts and gets the four there are.
  window->SetValue(2, 0, &five, 1);
  EXPECT_EQ(Read(window, 0, 0, 9, 1), (std::vector<CString>{"", "", "a", "b"}));
  EXPECT_EQ(window->GetCols(), 4);
  // Down the last row: one text.
  CStringArray one;
  one.Add("z");
  window->SetValue(1, 2, &one, 0);
  EXPECT_EQ(Read(window, 1, 2, 3, 0), (std::vector<CString>{"z"}));
}

TEST_F(SpotGridWndTest, AlignmentFlagsReplaceTheCellsAlignment) {
  CSpotGridWnd* window = Make(3, 3);
  window->SetAlign(1, 1, 0x201);
  EXPECT_EQ(Cell(1, 1).GetAlignment(), 1 | 32);
  // The low part changes from 1 to 2 and the cell from 1 to 4, not to 1 | 4, so the old alignment
  // is cleared first. The 0x200 part shows as 32 both times, and a plain 0 clears everything.
  window->SetAlign(1, 1, 0x202);
  EXPECT_EQ(Cell(1, 1).GetAlignment(), 4 | 32);
  window->SetAlign(1, 1, 0);
  EXPECT_EQ(Cell(1, 1).GetAlignment(), 0);
}

TEST_F(SpotGridWndTest, AddingNoRowsRestylesEveryRowAndInsertingNoneOnlyRebands) {
  CSpotGridWnd* window = Make(2, 4);
  CSpotBasicGrid* grid = window->GetGrid();
  // Turns banding on, which decides whether a background set by hand survives the calls below.
  grid->SetVirtualFill(1);
  window->SetColorBack(0, 1, RGB(9, 9, 9));
  window->SetColorText(0, 1, RGB(7, 7, 7));
  window->AddRows(0);
  EXPECT_EQ(window->GetRows(), 4);
  EXPECT_EQ(Cell(0, 1).GetBackColor(), grid->BandColor(1));  // banding on: the set colour is lost
  EXPECT_EQ(Cell(0, 1).GetHBackColor(), grid->m_clrSelection);
  EXPECT_EQ(Cell(0, 1).GetTextColor(), RGB(7, 7, 7));        // text colours stay

  window->SetColorBack(1, 2, RGB(5, 5, 5));
  // Inserting no rows keeps the count at 4 but still paints the bands again, so the colour set on
  // row 2 is replaced.
  window->InsertRows(1, 0);
  EXPECT_EQ(window->GetRows(), 4);
  EXPECT_EQ(Cell(1, 2).GetBackColor(), grid->BandColor(2));

  // With banding off the colours set stay.
  grid->SetVirtualFill(0);
  window->SetColorBack(1, 3, RGB(4, 4, 4));
  window->AddRows(0);
  window->InsertRows(0, 0);
  EXPECT_EQ(Cell(1, 3).GetBackColor(), RGB(4, 4, 4));
}

TEST_F(SpotGridWndTest, TheCloseButtonHidesOnlyWhenReleasedOnIt) {
  CSpotGridWnd* window = Make(3, 3);
  window->ShowWindow(SW_SHOW);
  platform::test::PumpMessages();
  CRect client;
  window->GetClientRect(&client);
  // The button is a 12 by 12 square, 2 pixels from the right edge and 3 from the top.
  EXPECT_EQ(window->GetCloseRect(), CRect(client.right - 14, 3, client.right - 2, 15));
  const CPoint centre = OnScreen(window->GetCloseRect().CenterPoint());
  // Pressed on it, moved away, released: the window stays.
  platform::test::InjectMouseButton(Button::Left, true, centre.x, centre.y);
  platform::test::PumpMessages();
  EXPECT_EQ(window->GetCloseState(), 1);
  // 60 pixels to the left is well outside the 12 pixel button, so this release must not count as a
  // click.
  platform::test::InjectMouseMove(centre.x - 60, centre.y + 5);
  platform::test::InjectMouseButton(Button::Left, false, centre.x - 60, centre.y + 5);
  platform::test::PumpMessages();
  EXPECT_TRUE(window->IsWindowVisible());
  // The mouse capture must be given up on a release off the button too, or later mouse input would
  // keep going to this window.
  EXPECT_EQ(::GetCapture(), nullptr);
  // Pressed and released on it: hidden, still alive and writable.
  platform::test::InjectClick(Button::Left, centre.x, centre.y);
  platform::test::PumpMessages();
  EXPECT_FALSE(window->IsWindowVisible());
  // Closing only hides: the handle and the grid live on, so writes and reads that come later still
  // work.
  EXPECT_TRUE(::IsWindow(window->GetSafeHwnd()));
  EXPECT_EQ(window->GetCloseState(), -1);
  CStringArray one;
  one.Add("still");
  window->SetValue(0, 0, &one, 1);
  EXPECT_EQ(Read(window, 0, 0, 1, 1), (std::vector<CString>{"still"}));

  // The strip drags; the button does not.
  const CPoint strip = OnScreen(CPoint(40, 8));
  // The hit test takes screen coordinates. HTCAPTION makes Windows move the window when the strip
  // is dragged, while HTCLIENT on the button lets its clicks arrive as ordinary client clicks.
  EXPECT_EQ(window->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(strip.x, strip.y)), HTCAPTION);
  EXPECT_EQ(window->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(centre.x, centre.y)), HTCLIENT);
}

TEST_F(SpotGridWndTest, CannotBeMadeSmallerThanItsLeastAndShowsItsStrip) {
  CSpotGridWnd* window = Make(3, 4);
  // Zeroed first, so the 200 and 140 below can only come from the window's own handling.
  MINMAXINFO info{};
  window->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMinTrackSize.x, 200);
  EXPECT_EQ(info.ptMinTrackSize.y, 140);
  EXPECT_EQ(window->SendMessage(WM_TIV_SKIN_CHANGED, 0, 0), 1);

  CStringArray row;
  for (const char* v : {"cu2701", "70,120", "+35"}) row.Add(v);
  window->SetValue(0, 0, &row, 1);
  window->ShowWindow(SW_SHOW);
  // RDW_UPDATENOW paints before the call returns, so the pixel read and the picture below show the
  // filled grid and not a stale surface.
  window->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  platform::test::PumpMessages();
  CRect client;
  window->GetClientRect(&client);
  // The middle of the width at height 4 lies within the 18 pixel strip and away from the close
  // button at the right.
  CPoint strip(client.Width() / 2, 4);
  window->ClientToScreen(&strip);
  EXPECT_EQ(platform::test::ReadPixel(strip.x, strip.y), RGB(211, 211, 211));
  const std::filesystem::path dir = AUTOPANEL_SCREENSHOT_DIR;
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(window->GetSafeHwnd(), (dir / "spot-grid-window.png").string()));
}

}  // namespace spotgridwnd_test

namespace spotgrid_conformance {
// Runs the shared grid rules against the real window. GoogleTest wants this in the namespace that
// defines the suite, which is why it stands outside the test namespace. The last argument gives
// the test names the ending "Window".
INSTANTIATE_TEST_SUITE_P(PopupGridWindow, SpotGridConformance, ::testing::Values(&spotgridwnd_test::MakeWndSubject),
                         [](const auto&) { return std::string("Window"); });
}  // namespace spotgrid_conformance
