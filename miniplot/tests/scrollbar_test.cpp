// The chart's own scroll bar on the headless display: its geometry, hit codes, the thumb
// and grip drags as its parent sees them, the scroll-info messages it takes over, its
// colours, and a picture of it in its states.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "miniplot/miniplot.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"

namespace scrollbar_test {

using namespace miniplot;

void Pump() { platform::test::PumpMessages(); }

// A parent that writes down what its bar tells it, reading the track position back at once.
class Recorder : public CWnd {
 public:
  struct Scroll {
    UINT code;
    int pos;
    int trackPos;
  };
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    if (pScrollBar) pScrollBar->GetScrollInfo(&si, SIF_TRACKPOS);
    scrolls.push_back({nSBCode, static_cast<int>(nPos), si.nTrackPos});
  }
  afx_msg LRESULT OnSlider(WPARAM wParam, LPARAM lParam) {
    grips.emplace_back(static_cast<int>(wParam), static_cast<int>(lParam));
    return 0;
  }
  std::vector<Scroll> scrolls;
  std::vector<std::pair<int, int>> grips;
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Recorder, CWnd)
  ON_WM_HSCROLL()
  ON_MESSAGE(WM_SCROLL_SLIDER, &Recorder::OnSlider)
END_MESSAGE_MAP()

// Counts the scroll-info messages that reach the bar's own procedure.
class CountingBar : public CCustomScrollBar {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == SBM_SETSCROLLINFO) ++sets;
    if (message == SBM_GETSCROLLINFO) ++gets;
    return CCustomScrollBar::WindowProc(message, wParam, lParam);
  }
  int sets = 0, gets = 0;
};

class ScrollBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    parent_ = std::make_unique<Recorder>();
    ASSERT_TRUE(parent_->CreateEx(0, AfxRegisterWndClass(0), "bars", WS_POPUP | WS_VISIBLE, 50, 50, 340, 120, nullptr,
                                  nullptr));
    bar_ = std::make_unique<CountingBar>();
    ASSERT_TRUE(bar_->Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, CRect(20, 20, 320, 35), parent_.get(), 7));
    Set(0, 99, 20, 0);
  }
  void TearDown() override {
    bar_.reset();
    if (parent_->GetSafeHwnd()) parent_->DestroyWindow();
    parent_.reset();
    Pump();
  }
  void Set(int nMin, int nMax, UINT nPage, int nPos) {
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = nMin;
    si.nMax = nMax;
    si.nPage = nPage;
    si.nPos = nPos;
    bar_->SetScrollInfo(&si, TRUE);
    bar_->UpdateWindow();
    Pump();
  }
  LPARAM At(int x) const { return MAKELPARAM(x, 7); }
  COLORREF Pixel(int x, int y) const {
    POINT p{x, y};
    ::ClientToScreen(bar_->GetSafeHwnd(), &p);
    return platform::test::ReadPixel(p.x, p.y);
  }

  std::unique_ptr<Recorder> parent_;
  std::unique_ptr<CountingBar> bar_;
};

TEST(ScrollBarGeometryTest, TrackAndThumb) {
  const CRect client(0, 0, 300, 15);
  struct Case {
    int nMin, nMax;
    UINT page;
    int pos;
    int left, width;
  } cases[] = {
      {0, 99, 20, 0, 17, 54},     // track 266: 20 / 99 of it is 53, one more for the edge
      {0, 99, 1, 0, 17, 16},      // the shortest thumb: 15 and the edge
      {0, 99, 20, 99, 229, 54},   // at the end it is moved back to end at the track's end
      {0, 99, 20, 50, 151, 54},   // 266 x 50 / 99 rounded
      {0, 99, 0, 0, 16, 267},     // no page: the whole track and the edge, moved back
      {5, 5, 1, 5, 16, 267},      // an empty range: the same
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nMin << ".." << c.nMax << " page " << c.page << " pos " << c.pos);
    const auto lay = CCustomScrollBar::Geometry(client, 17, c.nMin, c.nMax, c.page, c.pos);
    EXPECT_EQ(lay.rcTrack, CRect(17, 0, 283, 15));
    EXPECT_EQ(lay.rcLeft, CRect(0, 0, 17, 15));
    EXPECT_EQ(lay.rcRight, CRect(283, 0, 300, 15));
    EXPECT_EQ(lay.rcThumb.left, c.left);
    EXPECT_EQ(lay.rcThumb.Width(), c.width);
    EXPECT_LE(lay.rcThumb.right, lay.rcTrack.right);
  }
}

TEST_F(ScrollBarTest, HitCodes) {
  const int a = ::GetSystemMetrics(SM_CXHSCROLL);
  Set(0, 99, 20, 40);
  const auto lay = bar_->CurrentLayout();
  ASSERT_GT(lay.rcThumb.Width(), 20);
  const int mid = lay.rcThumb.CenterPoint().x;
  const struct {
    int x;
    int part;
  } cases[] = {{2, 1}, {a, 1}, {300 - a, 2}, {298, 2}, {lay.rcThumb.left + 1, 4}, {lay.rcThumb.right - 2, 5},
               {mid, 3}, {a + 3, 0}, {lay.rcThumb.right + 5, 0}};
  for (const auto& c : cases) EXPECT_EQ(bar_->HitTest(CPoint(c.x, 7)), c.part) << "x " << c.x;
  EXPECT_EQ(bar_->HitTest(CPoint(lay.rcThumb.left + 1, 0)), 3);  // the grips are a pixel short of the edges
}

TEST_F(ScrollBarTest, AThumbDragReportsEachPositionOnceAndEndsOnRelease) {
  Set(0, 99, 20, 10);
  const int x0 = bar_->CurrentLayout().rcThumb.CenterPoint().x;
  bar_->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(x0));
  for (int dx = 1; dx <= 60; ++dx) bar_->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(x0 + dx));
  for (int dx = 59; dx >= -200; dx -= 7) bar_->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(x0 + dx));
  ASSERT_FALSE(parent_->scrolls.empty());
  const int width = 300 - 2 * ::GetSystemMetrics(SM_CXHSCROLL);
  int previous = 10;
  for (const auto& s : parent_->scrolls) {
    EXPECT_EQ(s.code, static_cast<UINT>(SB_THUMBTRACK));
    EXPECT_NE(s.pos, previous);  // never the same position twice in a row
    EXPECT_EQ(s.trackPos, s.pos);
    EXPECT_GE(s.pos, 0);
    previous = s.pos;
  }
  EXPECT_EQ(parent_->scrolls.back().pos, 0);  // dragged far left: cut to the minimum
  // Sixty pixels right moved the thumb by 99 x 60 / width keys at its furthest.
  int furthest = 0;
  for (const auto& s : parent_->scrolls) furthest = std::max(furthest, s.pos);
  EXPECT_EQ(furthest, 10 + 99 * 60 / width);
  // The bar's own position is untouched: the parent sets it.
  bar_->SendMessage(WM_LBUTTONUP, 0, At(x0 - 200));
  EXPECT_EQ(::GetCapture(), nullptr);
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  bar_->GetScrollInfo(&si, SIF_TRACKPOS | SIF_POS);
  EXPECT_EQ(si.nPos, 10);
  EXPECT_EQ(si.nTrackPos, 10);
}

TEST_F(ScrollBarTest, AGripDragKeepsThePageWithinOneAndTheRange) {
  Set(0, 99, 20, 40);
  bar_->UpdateWindow();
  struct Case {
    bool right;
    int dx;
    int wParam, page;
  } cases[] = {{true, 30, 1, 20 + 99 * 30 / 268}, {true, 1000, 1, 99}, {false, 1000, 0, 1}, {false, -40, 0, 20 + 99 * 40 / 268}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.right ? "right" : "left") << " by " << c.dx);
    ASSERT_EQ(::GetSystemMetrics(SM_CXHSCROLL), 16);  // the 268-pixel track of the expectations
    parent_->grips.clear();
    const auto lay = bar_->CurrentLayout();
    const int x0 = c.right ? lay.rcThumb.right - 2 : lay.rcThumb.left + 1;
    ASSERT_EQ(bar_->HitTest(CPoint(x0, 7)), c.right ? 5 : 4);
    bar_->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(x0));
    bar_->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(x0 + c.dx / 2));
    bar_->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(x0 + c.dx));
    bar_->SendMessage(WM_LBUTTONUP, 0, At(x0 + c.dx));
    ASSERT_FALSE(parent_->grips.empty());
    for (const auto& g : parent_->grips) {
      EXPECT_EQ(g.first, c.wParam);
      EXPECT_GE(g.second, 1);
      EXPECT_LE(g.second, 99);
    }
    EXPECT_EQ(parent_->grips.back().second, c.page);
    EXPECT_TRUE(parent_->scrolls.empty());
  }
}

TEST_F(ScrollBarTest, TheBarTakesBothScrollInfoMessages) {
  const int sets = bar_->sets, gets = bar_->gets;
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_POS;
  si.nPos = 30;
  bar_->SetScrollInfo(&si, TRUE);
  EXPECT_EQ(bar_->sets, sets + 1);
  // A redraw is asked for without erasing.
  CRect update;
  EXPECT_TRUE(bar_->GetUpdateRect(&update, FALSE));
  bar_->GetScrollInfo(&si, SIF_POS);
  EXPECT_EQ(bar_->gets, gets + 1);
  EXPECT_EQ(si.nPos, 30);
}

TEST_F(ScrollBarTest, TheThumbIsTranslucentAndItsGripsFramedInWhite) {
  Set(0, 99, 30, 40);
  bar_->InvalidateRect(nullptr, FALSE);
  bar_->UpdateWindow();
  Pump();
  const auto lay = bar_->CurrentLayout();
  const COLORREF face = RGB(192, 192, 192);
  auto near = [](COLORREF got, int want) {
    for (int shift : {0, 8, 16})
      if (std::abs(static_cast<int>((got >> shift) & 0xFF) - want) > 1) return false;
    return true;
  };
  // 0x0A over the face with alpha 130.
  const int blended = (0x0A * 130 + GetRValue(face) * 125) / 255;
  EXPECT_TRUE(near(Pixel(lay.rcThumb.CenterPoint().x, 7), blended)) << std::hex << Pixel(lay.rcThumb.CenterPoint().x, 7);
  EXPECT_EQ(Pixel(lay.rcTrack.left + 2, 7), face);
  EXPECT_EQ(Pixel(lay.rcThumb.left + 1, 7), RGB(30, 30, 30));
  EXPECT_EQ(Pixel(lay.rcThumb.right - 2, 7), RGB(30, 30, 30));
  EXPECT_EQ(Pixel(lay.rcThumb.left, 7), RGB(255, 255, 255));
  EXPECT_EQ(Pixel(lay.rcThumb.right - 1, 7), RGB(255, 255, 255));
  EXPECT_EQ(Pixel(lay.rcThumb.left + 1, 1), RGB(255, 255, 255));
}

TEST_F(ScrollBarTest, Pictures) {
  // From the top: a page of a fifth, a tiny page, the end, a pressed left arrow, a
  // parentless grey face in a chart control's own colour.
  std::vector<std::unique_ptr<CCustomScrollBar>> more;
  const struct {
    int page, pos, pressed;
  } states[] = {{5, 60, 0}, {20, 99, 0}, {30, 10, 1}};
  int y = 40;
  for (const auto& s : states) {
    auto bar = std::make_unique<CCustomScrollBar>();
    ASSERT_TRUE(bar->Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, CRect(20, y, 320, y + 15), parent_.get(), 8));
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMax = 99;
    si.nPage = static_cast<UINT>(s.page);
    si.nPos = s.pos;
    bar->SetScrollInfo(&si, TRUE);
    bar->m_nPressed = s.pressed;
    more.push_back(std::move(bar));
    y += 20;
  }
  parent_->UpdateWindow();
  Pump();
  const std::filesystem::path dir = MINIPLOT_SCREENSHOT_DIR;
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(parent_->GetSafeHwnd(), (dir / "scroll_bar.png").string()));
  // On the screen each bar's thumb where the track's geometry puts it for its page and
  // position: its grips dark inside its ends, the track's face just outside them; the
  // pressed arrow looks other than a resting one.
  auto pixel = [](CWnd* bar, int x, int yy) {
    POINT p{x, yy};
    ::ClientToScreen(bar->GetSafeHwnd(), &p);
    return platform::test::ReadPixel(p.x, p.y);
  };
  const COLORREF face = RGB(192, 192, 192), grip = RGB(30, 30, 30);
  for (size_t i = 0; i < std::size(states); ++i) {
    SCOPED_TRACE(i);
    CWnd* bar = more[i].get();
    CRect client;
    bar->GetClientRect(&client);
    const auto lay = CCustomScrollBar::Geometry(client, 17, 0, 99, states[i].page, states[i].pos);
    EXPECT_EQ(pixel(bar, lay.rcThumb.left + 1, 7), grip);
    EXPECT_EQ(pixel(bar, lay.rcThumb.right - 2, 7), grip);
    if (lay.rcThumb.left - 2 >= lay.rcTrack.left) EXPECT_EQ(pixel(bar, lay.rcThumb.left - 2, 7), face);
    if (lay.rcThumb.right + 1 < lay.rcTrack.right) EXPECT_EQ(pixel(bar, lay.rcThumb.right + 1, 7), face);
  }
  int differing = 0;
  for (int yy = 0; yy < 15; ++yy)
    for (int x = 0; x < 17; ++x) differing += pixel(more[2].get(), x, yy) != pixel(more[0].get(), x, yy);
  EXPECT_GT(differing, 10) << "the pressed left arrow";
}

}  // namespace scrollbar_test
