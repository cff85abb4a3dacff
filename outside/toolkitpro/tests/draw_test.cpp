// The current edition's DCs and managers: a compatible DC holding a bitmap, the buffered
// DC, the colour manager's own colours over the system's, the image manager's images.
#include "protest.h"

namespace {

using namespace protest;

// Exercises the drawing helpers on real GDI objects and checks the outcome by reading back pixels,
// colours and image counts. The DC tests rely on scope: a helper DC gives up its bitmap or copies
// its buffer when its block ends, so the checks after the block see the result. The colour manager
// is one shared instance, so the test that changes its colours also puts the system's back.
class DrawTest : public ProTest {};

TEST_F(DrawTest, CompatibleAndBufferedDCs) {
  CWindowDC screen(nullptr);
  CBitmap bmp;
  ASSERT_TRUE(bmp.CreateCompatibleBitmap(&screen, 50, 50));
  {
    // The block ends the DC's life before probe selects bmp, because a bitmap can be selected into
    // just one DC at a time.
    CXTPCompatibleDC dc(&screen, &bmp);
    dc.FillSolidRect(0, 0, 50, 50, RGB(0, 128, 0));
  }
  CDC probe;
  ASSERT_TRUE(probe.CreateCompatibleDC(&screen));
  CBitmap* old = probe.SelectObject(&bmp);  // deselected by the compatible DC, so it can be selected again
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(probe.GetPixel(10, 10), RGB(0, 128, 0));
  {
    CXTPBufferDC buffer(probe.m_hDC, CRect(10, 10, 30, 30));
    buffer.FillSolidRect(10, 10, 20, 20, RGB(255, 0, 0));
    // The target stays green while the buffer lives; the red arrives when its destructor runs.
    EXPECT_EQ(probe.GetPixel(15, 15), RGB(0, 128, 0));
  }
  EXPECT_EQ(probe.GetPixel(15, 15), RGB(255, 0, 0));
  // Lies outside the buffer's rectangle of 10 to 30, so it must keep the old colour.
  EXPECT_EQ(probe.GetPixel(35, 35), RGB(0, 128, 0));
  {
    CXTPBufferDC buffer(probe.m_hDC, CRect(0, 0, 50, 50));
    // Fills the buffer with what the target shows, hence the red read back from the earlier step.
    buffer.TakeSnapshot();
    EXPECT_EQ(buffer.GetPixel(15, 15), RGB(255, 0, 0));
    buffer.FillSolidRect(0, 0, 50, 50, RGB(0, 0, 0));
    // After this the destructor must not copy the black fill to the target.
    buffer.Discard();
  }
  EXPECT_EQ(probe.GetPixel(15, 15), RGB(255, 0, 0));
  // Puts the original bitmap back, so bmp is no longer selected when it is deleted.
  probe.SelectObject(old);
}

TEST_F(DrawTest, ColourManagerOwnColoursOverTheSystems) {
  CXTPColorManager& cm = CXTPColorManager::Instance();
  EXPECT_EQ(XTPColorManager(), &cm);
  for (int index : {COLOR_BTNFACE, COLOR_3DSHADOW, COLOR_3DHILIGHT, COLOR_3DDKSHADOW, COLOR_WINDOWFRAME})
    EXPECT_EQ(cm.GetColor(index), ::GetSysColor(index)) << index;
  cm.SetColor(COLOR_3DSHADOW, RGB(1, 2, 3));
  EXPECT_EQ(cm.GetColor(COLOR_3DSHADOW), RGB(1, 2, 3));
  // CLR_DEFAULT removes the manager's own colour, and the system's shows through again.
  cm.SetColor(COLOR_3DSHADOW, CLR_DEFAULT);
  EXPECT_EQ(cm.GetColor(COLOR_3DSHADOW), ::GetSysColor(COLOR_3DSHADOW));
  cm.SetColor(COLOR_BTNFACE, RGB(9, 9, 9));
  // Drops the colours set by hand, here the one for COLOR_BTNFACE.
  cm.RefreshColors();
  EXPECT_EQ(cm.GetColor(COLOR_BTNFACE), ::GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(cm.GetColor(-1), static_cast<COLORREF>(CLR_NONE));
  // The system colour indexes end at 30, so 31 is the first one above the range.
  EXPECT_EQ(cm.GetColor(31), static_cast<COLORREF>(CLR_NONE));
}

TEST_F(DrawTest, ImageManagerKeepsOneImagePerCommandAndWidth) {
  CXTPImageManager images;
  // LoadIcon returns a shared icon that must not be destroyed; the copy belongs to the test and is
  // destroyed below.
  HICON icon = ::CopyIcon(::LoadIcon(nullptr, IDI_APPLICATION));
  if (!icon) GTEST_SKIP() << "no stock icon on this platform";
  ASSERT_TRUE(images.SetIcon(icon, 100, CSize(16, 16)));
  ASSERT_TRUE(images.SetIcon(icon, 100, CSize(32, 32)));
  ASSERT_TRUE(images.SetIcon(icon, 100, CSize(16, 16)));
  // Three calls with widths 16, 32 and 16 leave two images.
  EXPECT_EQ(images.GetCount(), 2) << "the same width replaces";
  ASSERT_NE(images.GetImage(100, 32), nullptr);
  EXPECT_EQ(images.GetImage(100, 32)->GetWidth(), 32);
  EXPECT_NE(images.GetImage(100, 24), nullptr) << "another width answers with any image";
  EXPECT_EQ(images.GetImage(101), nullptr);
  ::DestroyIcon(icon);
  images.RemoveAll();
  EXPECT_TRUE(images.IsEmpty());
}

TEST_F(DrawTest, TheMaskColourIsTheBitmapsTopLeftPixel) {
  CWindowDC screen(nullptr);
  CBitmap bmp;
  ASSERT_TRUE(bmp.CreateCompatibleBitmap(&screen, 8, 8));
  {
    CXTPCompatibleDC dc(&screen, &bmp);
    dc.FillSolidRect(0, 0, 8, 8, RGB(10, 20, 30));
    // One pixel differs from the rest, so the result shows which pixel was read.
    dc.SetPixel(0, 0, RGB(255, 0, 255));
  }
  EXPECT_EQ(CXTPImageManager::GetBitmapMaskColor(bmp), RGB(255, 0, 255));
  EXPECT_EQ(CXTPImageManager::GetBitmapMaskColor(bmp, CPoint(3, 3)), RGB(10, 20, 30));
  CBitmap none;
  EXPECT_EQ(CXTPImageManager::GetBitmapMaskColor(none), CLR_NONE);
}

}  // namespace
