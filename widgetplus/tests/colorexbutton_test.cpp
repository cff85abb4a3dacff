// The image button: which strip image each state shows and where the image is placed.
#include <gtest/gtest.h>

#include "widgetplus/widgetplus.h"
#include "mainframe_fixture.h"

namespace {

// Builds small strips of known cell size and checks the button's answers about them: the image
// index for a given state, and the rectangle for a given alignment. ImageForState is asked
// directly, so no mouse input is needed.
class ColorExButtonTest : public wptest::WpTest {
 protected:
  // A strip of n cells 16 x 12, cell i filled with a grey of its own.
  void MakeStrip(CBitmap& bmp, int n) {
    CClientDC screen(Host());
    CDC mem;
    mem.CreateCompatibleDC(&screen);
    bmp.CreateCompatibleBitmap(&screen, 16 * n, 12);
    CBitmap* old = mem.SelectObject(&bmp);
    // The greys are 0, 40 and 80 for three cells, which keeps neighbouring images apart in a
    // picture.
    for (int i = 0; i < n; ++i) mem.FillSolidRect(16 * i, 0, 16, 12, RGB(40 * i, 40 * i, 40 * i));
    // The bitmap must leave this DC before the caller uses it, as a bitmap can be selected into
    // only one DC at a time.
    mem.SelectObject(old);
  }
};

TEST_F(ColorExButtonTest, StripImagesFollowTheState) {
  CColorExButton button;
  ASSERT_TRUE(button.Create("查询", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 110, 40), Host(), 5));
  CBitmap three, one;
  MakeStrip(three, 3);
  MakeStrip(one, 1);
  ASSERT_EQ(button.SetButtonImageEx(&three, 3, RGB(255, 0, 255)), 1);
  // Hover wins over pressed: both together give image 1, and image 2 needs pressed without hover.
  // With three images there is none for the disabled state, which falls back to image 0.
  const struct {
    BOOL disabled, hover, pressed;
    int image;
  } table[] = {{0, 0, 0, 0}, {0, 1, 0, 1}, {0, 0, 1, 2}, {0, 1, 1, 1}, {1, 0, 0, 0}};
  for (const auto& row : table)
    EXPECT_EQ(button.ImageForState(row.disabled, row.hover, row.pressed), row.image)
        << row.disabled << row.hover << row.pressed;

  EXPECT_EQ(button.SetButtonImage(1, 0, 0), 0);  // count 0: the strip stays
  EXPECT_TRUE(button.IsImageLoaded());
  EXPECT_EQ(button.GetImageCount(), 3);

  ASSERT_EQ(button.SetButtonImageEx(&one, 1, RGB(255, 0, 255)), 1);
  EXPECT_EQ(button.ImageForState(TRUE, FALSE, FALSE), -1);  // one image: none when disabled
  // A missing bitmap is refused with 0 instead of the 1 returned on success.
  EXPECT_EQ(button.SetButtonImageEx(nullptr, 1, 0), 0);
}

TEST_F(ColorExButtonTest, AlignmentFlagsPlaceTheImage) {
  CColorExButton button;
  ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 100, 40), Host(), 6));
  CBitmap strip;
  MakeStrip(strip, 2);
  button.SetGabSize(4, 3, 0);
  // The image is 16 by 12 in a button of 100 by 40, with gaps 4 and 3. Centred it stands at (100 -
  // 16) / 2 = 42 and (40 - 12) / 2 = 14. At the bottom y is 40 - 12 - 3 = 25, and with 0x08 x is
  // 100 - 16 - 4 = 80. The left placements start at 0, without the horizontal gap.
  const struct {
    DWORD flags;
    CPoint topLeft;
  } table[] = {{0x20 | 0x10, CPoint(42, 14)},
               {0x02 | 0x01, CPoint(0, 3)},
               {0x02 | 0x20, CPoint(0, 25)},
               {0x04, CPoint(88, 3)},
               {0x08, CPoint(80, 3)}};
  for (const auto& row : table) {
    // The flags are set before the image in each round, and the rectangle is read only after both.
    button.SetAlignStyle(row.flags);
    ASSERT_EQ(button.SetButtonImageEx(&strip, 2, 0), 1);
    EXPECT_EQ(button.GetImageRect().TopLeft(), row.topLeft) << std::hex << row.flags;
    EXPECT_EQ(button.GetImageRect().Size(), CSize(16, 12));
  }
  button.SetAlignStyle(0xE0);
  button.SetButtonImageEx(&strip, 2, 0);
  Shot(Host(), "image_button");
}

}  // namespace
