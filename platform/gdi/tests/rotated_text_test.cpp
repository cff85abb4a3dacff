// Text of fonts with an escapement: the baseline turns about the reference point,
// extents stay upright, DrawText keeps to one line.
#include "gditest.h"

using gditest::Canvas;

namespace {

constexpr COLORREF W = RGB(255, 255, 255), K = RGB(0, 0, 0);

struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  int width() const { return right < 0 ? 0 : right - left; }
  int height() const { return bottom < 0 ? 0 : bottom - top; }
};

Box Ink(const Canvas& c, COLORREF background = W) {
  Box b;
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x)
      if (c.At(x, y) != background) {
        b.left = std::min(b.left, x);
        b.top = std::min(b.top, y);
        b.right = std::max(b.right, x + 1);
        b.bottom = std::max(b.bottom, y + 1);
      }
  return b;
}

class RotatedText : public ::testing::Test {
 protected:
  HFONT Make(int escapement, BYTE quality = DEFAULT_QUALITY) {
    HFONT f = CreateFont(-14, 0, escapement, escapement, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, quality, 0,
                         "Arial");
    fonts_.push_back(f);
    return f;
  }
  void TearDown() override {
    for (HFONT f : fonts_) DeleteObject(f);
  }
  std::vector<HFONT> fonts_;
  static constexpr const char* kLabel = "15:00 Close";
};

TEST_F(RotatedText, TurnedLabelsAreTallNotWideAndStartAtTheReferencePoint) {
  Canvas flat(200, 200), up(200, 200), down(200, 200);
  SIZE ext{}, turnedExt{};
  SelectObject(flat.dc(), Make(0));
  SetBkMode(flat.dc(), TRANSPARENT);
  TextOut(flat.dc(), 20, 100, kLabel, 11);
  GetTextExtentPoint32(flat.dc(), kLabel, 11, &ext);

  SelectObject(up.dc(), Make(900));
  SetBkMode(up.dc(), TRANSPARENT);
  TextOut(up.dc(), 100, 180, kLabel, 11);
  GetTextExtentPoint32(up.dc(), kLabel, 11, &turnedExt);
  // Extents are measured along the baseline, as for upright text.
  EXPECT_EQ(turnedExt.cx, ext.cx);
  EXPECT_EQ(turnedExt.cy, ext.cy);

  SelectObject(down.dc(), Make(2700));
  SetBkMode(down.dc(), TRANSPARENT);
  TextOut(down.dc(), 100, 20, kLabel, 11);

  Box f = Ink(flat), u = Ink(up), d = Ink(down);
  ASSERT_GT(f.width(), f.height());
  EXPECT_GT(u.height(), 2 * u.width());
  EXPECT_GT(d.height(), 2 * d.width());
  // Turned boxes hold what the upright one does, sideways (within a few pixels of hinting).
  EXPECT_NEAR(u.height(), f.width(), 4);
  EXPECT_NEAR(u.width(), f.height(), 4);
  // 90 degrees: the text reads upwards from the reference point, the cell's top to its
  // left; 270: downwards, the cell's top to its right.
  EXPECT_LE(u.bottom, 181);
  EXPECT_GE(u.left, 100);
  EXPECT_LE(u.left, 104);
  EXPECT_GE(d.top, 19);
  EXPECT_LE(d.right, 101);
}

TEST_F(RotatedText, AliasedFontsGiveOnlyTextAndBackgroundPixels) {
  Canvas c(120, 120);
  SelectObject(c.dc(), Make(450, NONANTIALIASED_QUALITY));
  SetBkColor(c.dc(), RGB(0, 0, 255));
  SetBkMode(c.dc(), OPAQUE);
  SetTextColor(c.dc(), K);
  TextOut(c.dc(), 20, 100, "Bid", 3);
  int text = 0, back = 0, other = 0;
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) {
      COLORREF v = c.At(x, y);
      if (v == K) ++text;
      else if (v == RGB(0, 0, 255)) ++back;
      else if (v != W) ++other;
    }
  EXPECT_GT(text, 10);
  EXPECT_GT(back, 10);  // the opaque cell turns with the text
  EXPECT_EQ(other, 0);
  // The turned cell is diagonal: its box is about as tall as it is wide.
  Box b = Ink(c);
  EXPECT_NEAR(b.width(), b.height(), b.width() / 3 + 2);
}

TEST_F(RotatedText, ClippingAndDrawTextStayUpright) {
  Canvas c(200, 200);
  SelectObject(c.dc(), Make(900));
  SetBkMode(c.dc(), TRANSPARENT);
  // Clipped to an upright rectangle: nothing outside it.
  RECT clip{90, 120, 130, 180};
  ExtTextOut(c.dc(), 100, 180, ETO_CLIPPED, &clip, kLabel, 11, nullptr);
  Box b = Ink(c);
  ASSERT_GT(b.height(), 0);
  EXPECT_GE(b.top, clip.top);
  EXPECT_LE(b.bottom, clip.bottom);

  // DrawText breaks no lines for a turned font: the words stay on one baseline.
  c.Fill(W);
  RECT r{10, 190, 60, 200};
  DrawText(c.dc(), "Open High Low", -1, &r, DT_WORDBREAK | DT_NOCLIP);
  Box t = Ink(c);
  SIZE ext{};
  GetTextExtentPoint32(c.dc(), "Open High Low", 13, &ext);
  EXPECT_NEAR(t.height(), ext.cx, 4);
  EXPECT_LT(t.width(), ext.cy + 4);
}

}  // namespace
