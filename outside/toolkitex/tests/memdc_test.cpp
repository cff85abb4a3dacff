// The memory device context copies its drawing to the target when it goes (unless
// discarded), in the target's coordinates; the window shadow darkens the screen beside
// its window.
#include "xttest.h"

namespace {

using namespace xttest;

// Draws through a memory context inside a block and reads the target's pixels before and after the
// block ends, since the copy happens on destruction. The second block reuses the picture the first
// one left, so their order matters. The shadow test works on real screen pixels and needs its
// windows painted before it reads them.
class MemDCTest : public ToolkitTest {};

TEST_F(MemDCTest, DrawingReachesTheTargetAtTheEnd) {
  CDC target;
  ASSERT_TRUE(target.CreateCompatibleDC(nullptr));
  CBitmap bmp;
  CWindowDC screen(nullptr);
  ASSERT_TRUE(bmp.CreateCompatibleBitmap(&screen, 100, 100));
  CBitmap* old = target.SelectObject(&bmp);
  target.FillSolidRect(0, 0, 100, 100, RGB(255, 255, 255));
  {
    CXTMemDC mem(&target, CRect(20, 20, 60, 60), RGB(0, 0, 255));
    EXPECT_TRUE(mem.IsMemDC());
    mem.FillSolidRect(30, 30, 10, 10, RGB(255, 0, 0));  // target coordinates
    EXPECT_EQ(target.GetPixel(35, 35), RGB(255, 255, 255)) << "nothing shows before the end";
  }
  EXPECT_EQ(target.GetPixel(35, 35), RGB(255, 0, 0));
  EXPECT_EQ(target.GetPixel(21, 21), RGB(0, 0, 255));
  EXPECT_EQ(target.GetPixel(10, 10), RGB(255, 255, 255)) << "outside the rectangle nothing changes";
  {
    CXTMemDC mem(&target, CRect(0, 0, 100, 100), CLR_NONE);
    EXPECT_EQ(mem.GetPixel(35, 35), RGB(255, 0, 0)) << "CLR_NONE starts from the target's pixels";
    mem.FillSolidRect(0, 0, 100, 100, RGB(0, 0, 0));
    mem.Discard();
  }
  EXPECT_EQ(target.GetPixel(35, 35), RGB(255, 0, 0));
  // The bitmap is destroyed before the target context, being declared later, so it must be
  // deselected first.
  target.SelectObject(old);
}

TEST_F(MemDCTest, ShadowDarkensTheScreenBesideItsWindow) {
  Host back(400, 300);
  CWnd popup;
  ASSERT_TRUE(popup.CreateEx(WS_EX_TOOLWINDOW, AfxRegisterWndClass(0, nullptr, ::GetSysColorBrush(COLOR_WINDOW)), "",
                             WS_POPUP | WS_VISIBLE | WS_BORDER, 150, 150, 100, 80, back.GetSafeHwnd(), nullptr));
  Pump();
  // Sampled before the shadow exists, at a point its right strip will cover.
  COLORREF before = platform::test::ReadPixel(252, 200);
  CXTWndShadow shadow;
  ASSERT_TRUE(shadow.Create(popup.GetSafeHwnd(), 4));
  EXPECT_TRUE(shadow.IsVisible());
  // The popup spans 150 to 250 across and 150 to 230 down. With size 4 the right strip starts 4
  // lower, at 154, and stops at 230; the bottom strip starts at 154 and runs to 254, so it takes
  // the corner and the two do not overlap.
  EXPECT_EQ(shadow.GetRightRect(), CRect(250, 154, 254, 230));
  EXPECT_EQ(shadow.GetBottomRect(), CRect(154, 230, 254, 234));
  Pump();
  COLORREF after = platform::test::ReadPixel(250, 200);
  EXPECT_LT(GetRValue(after) + GetGValue(after) + GetBValue(after),
            GetRValue(before) + GetGValue(before) + GetBValue(before));
  shadow.Destroy();
  EXPECT_FALSE(shadow.IsVisible());
  popup.DestroyWindow();
}

}  // namespace
