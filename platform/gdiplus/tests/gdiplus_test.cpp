// GDI+ on small DIBs: lines aliased and smoothed, the dash periods, gradients with their
// wrap modes, fill modes, pies, clips, alpha, text measuring against the drawn ink, and the
// start-up tokens with calls refused after the shut-down.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/gdiplus.h"
#include "platform/wingdi.h"

namespace gdiplus_test {

using namespace Gdiplus;

// Colours in the form At() returns: red in bits 16 to 23, green in 8 to 15, blue in 0 to 7, the
// top byte zero.
constexpr uint32_t kWhite = 0xFFFFFF, kRed = 0xFF0000, kBlue = 0x0000FF;

// A memory DC with a white 32-bit bitmap selected into it. Drawing goes in through dc(), while the
// tests read the same memory through bits_, which belongs to bm_ and is valid only until the
// destructor runs.
class Dib {
 public:
  Dib(int w, int h, bool bottomUp = false) : w_(w), h_(h), bottomUp_(bottomUp) {
    dc_ = CreateCompatibleDC(nullptr);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w;
    // A negative height stores the top row first, a positive one the bottom row first. At() evens
    // out the difference.
    bi.bmiHeader.biHeight = bottomUp ? h : -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bm_ = CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    // The bitmap that the DC held before is kept, because the destructor has to put it back.
    old_ = SelectObject(dc_, bm_);
    // At 32 bits a row needs no padding, so the bitmap is w * h consecutive values and one index
    // reaches them all.
    for (int i = 0; i < w * h; ++i) bits_[i] = kWhite;
  }
  // The pixels top row first, whatever the row order in memory.
  std::vector<uint32_t> Rows() const {
    std::vector<uint32_t> out;
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) out.push_back(At(x, y));
    return out;
  }
  ~Dib() {
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first
    // and the DC goes last.
    SelectObject(dc_, old_);
    DeleteObject(bm_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  // For a bottom-up bitmap 48 high, y = 0 reads memory row 47. The mask drops the top byte, which
  // drawing may change and which is no part of the colour.
  uint32_t At(int x, int y) const { return bits_[(bottomUp_ ? h_ - 1 - y : y) * w_ + x] & 0xFFFFFF; }
  int w() const { return w_; }
  int h() const { return h_; }
  // Pixels of a row (or a column) that are not white.
  std::string Row(int y) const {
    std::string s;
    for (int x = 0; x < w_; ++x) s += At(x, y) == kWhite ? '.' : '#';
    return s;
  }
  // Runs in memory order, as a count does not depend on which row comes first.
  int Count(uint32_t c) const {
    int n = 0;
    for (int i = 0; i < w_ * h_; ++i) n += (bits_[i] & 0xFFFFFF) == c;
    return n;
  }
  // Meaningful only after drawing in black on white: a pixel of any other colour counts as
  // blended, so a plain red one would too.
  bool AnyBetween() const {  // a pixel neither white nor fully the drawn colour
    for (int i = 0; i < w_ * h_; ++i) {
      uint32_t c = bits_[i] & 0xFFFFFF;
      if (c != kWhite && c != 0) return true;
    }
    return false;
  }

 private:
  int w_, h_;
  bool bottomUp_;
  HDC dc_;
  HBITMAP bm_;
  HGDIOBJ old_;
  uint32_t* bits_ = nullptr;
};

// Gives each test its own token for the length of its body. Tests about the shut-down itself
// cannot use it, since this token would keep the library started.
class GdiplusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GdiplusStartupInput in;
    // The null output is accepted only because the default input does not suppress the background
    // thread.
    ASSERT_EQ(GdiplusStartup(&token_, &in, nullptr), Ok);
  }
  void TearDown() override { GdiplusShutdown(token_); }
  ULONG_PTR token_ = 0;
};

// One row of the table: draw paints on a fresh white w by h bitmap, and check reads it once the
// Graphics is gone.
struct Case {
  const char* name;
  int w, h;
  std::function<void(Graphics&)> draw;
  std::function<void(const Dib&)> check;
};

// Compares red, green and blue separately and ignores the top byte. With the default tolerance
// 0xFF0000 and 0xFD0002 are near, as both differences are 2, but 0xFF0000 and 0xFC0000 are not.
bool Near(uint32_t a, uint32_t b, int by = 2) {
  for (int shift : {0, 8, 16})
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > by) return false;
  return true;
}

TEST_F(GdiplusTest, PrimitivesLandOnTheExpectedPixels) {
  const Case cases[] = {
      {"1-pixel line aliased covers exactly its row", 20, 20,
       [](Graphics& g) {
         Pen pen(Color(255, 0, 0, 0), 1);
         g.DrawLine(&pen, 2, 10, 17, 10);
       },
       [](const Dib& d) {
         // The neighbouring rows must be wholly white, so a line that is too thick or shifted by
         // one row fails here.
         EXPECT_EQ(d.Row(9), std::string(20, '.'));
         EXPECT_EQ(d.Row(11), std::string(20, '.'));
         EXPECT_EQ(d.At(5, 10), 0u);
         EXPECT_EQ(d.At(1, 10), kWhite);
       }},
      {"a diagonal aliased has no blended pixels", 20, 20,
       [](Graphics& g) {
         Pen pen(Color(255, 0, 0, 0), 1);
         g.DrawLine(&pen, 1.0f, 1.0f, 18.0f, 13.0f);
       },
       [](const Dib& d) {
         // The line spans 17 columns, so a bound of 10 leaves the exact treatment of its ends
         // open.
         EXPECT_GT(d.Count(0), 10);
         EXPECT_FALSE(d.AnyBetween());
       }},
      {"a diagonal in high quality is anti-aliased", 20, 20,
       [](Graphics& g) {
         g.SetSmoothingMode(SmoothingModeHighQuality);
         Pen pen(Color(255, 0, 0, 0), 1);
         g.DrawLine(&pen, 1.0f, 1.0f, 18.0f, 13.0f);
       },
       [](const Dib& d) { EXPECT_TRUE(d.AnyBetween()); }},
      {"a 1-pixel line in high quality along y = 10 stays on row 10", 20, 20,
       [](Graphics& g) {
         // With pixel centres on whole coordinates, a pen of width 1 along y = 10 covers 9.5 to
         // 10.5, which is exactly row 10. With centres at the halves, smoothing would spread it as
         // grey over rows 9 and 10.
         g.SetSmoothingMode(SmoothingModeHighQuality);
         Pen pen(Color(255, 0, 0, 0), 1);
         g.DrawLine(&pen, 2, 10, 17, 10);
       },
       [](const Dib& d) {
         EXPECT_EQ(d.Row(9), std::string(20, '.'));
         EXPECT_EQ(d.Row(11), std::string(20, '.'));
         EXPECT_EQ(d.At(8, 10), 0u);
       }},
      {"a vertical gradient runs from its first colour to its second", 4, 10,
       [](Graphics& g) {
         LinearGradientBrush b(RectF(0, 0, 4, 10), Color(255, 255, 0, 0), Color(255, 0, 0, 255),
                               LinearGradientModeVertical);
         g.FillRectangle(&b, 0, 0, 4, 10);
       },
       [](const Dib& d) {
         // The first row sits at the very start of the gradient, so its colour is exact.
         EXPECT_EQ(d.At(0, 0), kRed);
         const uint32_t last = d.At(0, 9);
         // Row 9 lies nine tenths of the way along, not at the end: blue is about 230 and red
         // about 25, hence the bounds of 200 and 50.
         EXPECT_GT(last & 0xFF, 200u) << std::hex << last;
         EXPECT_LT(last >> 16, 50u) << std::hex << last;
         // Red may stay level but must not rise from one row to the next.
         for (int y = 1; y < 10; ++y) EXPECT_LE(d.At(0, y) >> 16, d.At(0, y - 1) >> 16);
       }},
      {"tile-flip-XY mirrors the band beyond its rectangle", 2, 30,
       [](Graphics& g) {
         LinearGradientBrush b(RectF(0, 0, 2, 10), Color(255, 255, 0, 0), Color(255, 0, 0, 255),
                               LinearGradientModeVertical);
         // Flipping makes the period 20 rows: rows 0 to 9 run forward, 10 to 19 backward, and 20
         // starts again at red. Row 13 therefore matches row 7, and row 15 matches row 5.
         b.SetWrapMode(WrapModeTileFlipXY);
         g.FillRectangle(&b, 0, 0, 2, 30);
       },
       [](const Dib& d) {
         // Equal but for the gradient's rounding.
         for (int k = 1; k < 10; ++k) EXPECT_TRUE(Near(d.At(0, 10 + k), d.At(0, 10 - k))) << k;
         EXPECT_TRUE(Near(d.At(0, 20), kRed));
         EXPECT_TRUE(Near(d.At(0, 15), d.At(0, 5)));
       }},
      {"plain tile repeats the band", 2, 30,
       [](Graphics& g) {
         LinearGradientBrush b(RectF(0, 0, 2, 10), Color(255, 255, 0, 0), Color(255, 0, 0, 255),
                               LinearGradientModeVertical);
         g.FillRectangle(&b, 0, 0, 2, 30);
       },
       [](const Dib& d) {
         // Without a wrap mode set the period is the 10 rows of the band, so row 13 equals row 3
         // and row 10 jumps back to red.
         for (int k = 0; k < 10; ++k) EXPECT_EQ(d.At(0, 10 + k), d.At(0, k)) << k;
       }},
      {"a 90 degree pie from 0 fills the lower right quarter", 40, 40,
       [](Graphics& g) {
         SolidBrush b(Color(255, 0, 0, 0));
         // Angles grow clockwise from the x axis because y points down, so 0 to 90 is the lower
         // right. The centre is (20, 20), and (28, 28) lies about 11 from it, well inside the
         // radius of 20.
         g.FillPie(&b, 0.0f, 0.0f, 40.0f, 40.0f, 0.0f, 90.0f);
       },
       [](const Dib& d) {
         EXPECT_EQ(d.At(28, 28), 0u);
         EXPECT_EQ(d.At(10, 10), kWhite);
         EXPECT_EQ(d.At(28, 10), kWhite);
         EXPECT_EQ(d.At(10, 28), kWhite);
       }},
      {"a clip keeps a fill inside its rectangle", 20, 20,
       [](Graphics& g) {
         g.SetClip(Rect(5, 5, 6, 4));
         SolidBrush b(Color(255, 0, 0, 0));
         g.FillRectangle(&b, 0, 0, 20, 20);
       },
       [](const Dib& d) {
         // The clip spans columns 5 to 10 and rows 5 to 8, 6 * 4 = 24 pixels. (10, 8) is its last
         // pixel; the two white checks lie one step beyond it to the right and below.
         EXPECT_EQ(d.Count(0), 24);
         EXPECT_EQ(d.At(5, 5), 0u);
         EXPECT_EQ(d.At(10, 8), 0u);
         EXPECT_EQ(d.At(11, 8), kWhite);
         EXPECT_EQ(d.At(10, 9), kWhite);
       }},
      {"ARGB(100, red) blends over white", 4, 4,
       [](Graphics& g) {
         SolidBrush b(Color(100, 255, 0, 0));
         g.FillRectangle(&b, 0, 0, 4, 4);
       },
       [](const Dib& d) {
         const uint32_t c = d.At(1, 1);
         // Red is 255 in both the brush and the background, so blending leaves it there. Green and
         // blue keep only the background's share, 255 - 100 = 155, give or take rounding.
         EXPECT_EQ(c >> 16, 255u);
         const int gb = static_cast<int>(c & 0xFF);
         EXPECT_NEAR(gb, 255 - 100, 2);
         EXPECT_EQ((c >> 8) & 0xFF, c & 0xFF);
       }},
      {"a rectangle fill at integers covers w by h pixels", 10, 10,
       [](Graphics& g) {
         SolidBrush b(Color(255, 0, 0, 0));
         g.FillRectangle(&b, 2, 3, 4, 5);
       },
       [](const Dib& d) {
         // The right and bottom edges are exclusive: columns 2 to 5 and rows 3 to 7, 4 * 5 = 20
         // pixels.
         EXPECT_EQ(d.Count(0), 20);
         EXPECT_EQ(d.At(2, 3), 0u);
         EXPECT_EQ(d.At(5, 7), 0u);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dib d(c.w, c.h);
    {
      // The inner block ends the Graphics before check reads the bitmap, so output that arrives
      // only on its release is seen too.
      Graphics g(d.dc());
      // A failure here leaves the whole test, so later cases do not run; the EXPECT after the
      // drawing lets them go on.
      ASSERT_EQ(g.GetLastStatus(), Ok);
      c.draw(g);
      // The draw functions drop the return values of their calls, so an error in them shows up
      // here.
      EXPECT_EQ(g.GetLastStatus(), Ok);
    }
    c.check(d);
  }
}

TEST_F(GdiplusTest, DashStylesRepeatByThePenWidth) {
  // Dash, dot, dash-dot and dash-dot-dot in pen widths: on 3 off 1, on 1 off 1, 3 1 1 1, 3 1 1 1 1 1.
  const struct {
    DashStyle style;
    const char* unit;
  } styles[] = {{DashStyleSolid, "#"},
                {DashStyleDash, "###."},
                {DashStyleDot, "#."},
                {DashStyleDashDot, "###.#."},
                {DashStyleDashDotDot, "###.#.#."}};
  for (int width : {1, 2}) {
    for (const auto& s : styles) {
      SCOPED_TRACE(testing::Message() << "style " << s.style << " width " << width);
      // The line runs the full 48 columns, so the pattern starts at column 0 and Row(4) can be
      // compared as a whole.
      Dib d(48, 8);
      {
        Graphics g(d.dc());
        Pen pen(Color(255, 0, 0, 0), static_cast<REAL>(width));
        pen.SetDashStyle(s.style);
        g.DrawLine(&pen, 0.0f, 4.0f, 48.0f, 4.0f);
      }
      std::string unit;
      // Each mark is stretched to the pen width: at width 2 the dash "###." becomes "######..".
      for (const char* p = s.unit; *p; ++p) unit += std::string(static_cast<size_t>(width), *p);
      std::string expected;
      while (expected.size() < 48) expected += unit;
      // The units used here are 1 to 16 long and divide 48 evenly, so nothing is cut. A unit or
      // width that does not fit would be trimmed at the right edge.
      expected.resize(48);
      // Row 4 is covered by both widths; the thin pen's dashes are half the wide one's.
      EXPECT_EQ(d.Row(4), expected);
      // A polyline strokes its dashes the same way.
      Dib p(48, 8);
      {
        Graphics g(p.dc());
        Pen pen(Color(255, 0, 0, 0), static_cast<REAL>(width));
        pen.SetDashStyle(s.style);
        const PointF line[] = {PointF(0, 4), PointF(48, 4)};
        g.DrawLines(&pen, line, 2);
      }
      EXPECT_EQ(p.Row(4), expected);
    }
  }
}

TEST_F(GdiplusTest, AGridLineHasTheDashesOfTheStrokedPolyline) {
  // Along either axis, either way, from whole and half pixels, in every dash style and two
  // widths: the line's pixels are those of the same segment stroked as a polyline.
  for (DashStyle style : {DashStyleDash, DashStyleDot, DashStyleDashDot, DashStyleDashDotDot}) {
    for (int width : {1, 2}) {
      for (bool across : {true, false}) {
        for (float from : {3.0f, 30.0f, 4.5f}) {
          // The start picks the direction: from 3 and 4.5 the line runs up to 37, from 30 it runs
          // back to 5. The dashes must count from the first point given, not from the smaller
          // coordinate.
          const float to = from < 20 ? 37.0f : 5.0f, at = 6.0f;
          SCOPED_TRACE(testing::Message() << "style " << style << " width " << width << " across " << across
                                          << " from " << from);
          Dib line(40, 40), poly(40, 40);
          Pen pen(Color(255, 0, 0, 160), static_cast<REAL>(width));
          pen.SetDashStyle(style);
          // The same two distances serve both axes; across only decides which coordinate varies
          // and which stays at 6.
          const PointF a = across ? PointF(from, at) : PointF(at, from), b = across ? PointF(to, at) : PointF(at, to);
          {
            Graphics g(line.dc());
            g.DrawLine(&pen, a, b);
          }
          {
            Graphics g(poly.dc());
            const PointF pts[] = {a, b};
            g.DrawLines(&pen, pts, 2);
          }
          // Whole pictures are compared, so a difference in thickness, in the ends or beside the
          // line counts as well as one in the dashes.
          EXPECT_EQ(line.Rows(), poly.Rows());
          // Keeps two empty bitmaps from passing as equal. 0x0000A0 is the pen's blue of 160,
          // unblended.
          EXPECT_GT(line.Count(0x0000A0), 3);
        }
      }
    }
  }
}

TEST_F(GdiplusTest, FillModesOfAFivePointedStar) {
  // A star drawn in one stroke: its centre pentagon is outside for alternate, inside for winding.
  std::vector<PointF> star;
  for (int i = 0; i < 5; ++i) {
    // Steps of 144 degrees are two fifths of a turn, so each edge passes over one corner and the
    // outline crosses itself. Starting at -90 puts the first tip at the top, (30, 5).
    const double a = (-90 + i * 144) * 3.14159265358979 / 180;
    star.emplace_back(static_cast<REAL>(30 + 25 * std::cos(a)), static_cast<REAL>(30 + 25 * std::sin(a)));
  }
  for (FillMode mode : {FillModeAlternate, FillModeWinding}) {
    SCOPED_TRACE(mode);
    Dib d(60, 60);
    {
      Graphics g(d.dc());
      SolidBrush b(Color(255, 0, 0, 0));
      EXPECT_EQ(g.FillPolygon(&b, star.data(), 5, mode), Ok);
    }
    // The outline winds around the centre twice: an even number, so outside for alternate, but not
    // zero, so inside for winding.
    EXPECT_EQ(d.At(30, 30), mode == FillModeWinding ? 0u : kWhite);
    // Four pixels below the tip the outline winds around the point just once, which both modes
    // count as inside.
    EXPECT_EQ(d.At(30, 9), 0u);  // inside the top point either way
    EXPECT_EQ(d.At(2, 2), kWhite);
  }
}

TEST_F(GdiplusTest, RoundJoinsAndPathsAndRegions) {
  for (LineJoin join : {LineJoinMiter, LineJoinRound}) {
    SCOPED_TRACE(join);
    Dib d(40, 40);
    {
      Graphics g(d.dc());
      GraphicsPath path;
      // The circle has its centre at (10, 10) and a radius of 10; the corner pixel (1, 1) is more
      // than 12 away from that centre.
      path.AddEllipse(0.0f, 0.0f, 20.0f, 20.0f);
      Region r(&path);
      SolidBrush b(Color(255, 0, 0, 255));
      EXPECT_EQ(g.FillRegion(&b, &r), Ok);
      Pen pen(Color(255, 255, 0, 0), 5);
      pen.SetLineJoin(join);
      // The lines meet at (35, 35) with half a width of 2.5. The miter reaches (37.5, 37.5) and so
      // covers pixel (37, 37). That pixel is about 2.83 from the corner, beyond the round join's
      // 2.5, while (36, 36) at 1.41 is red with either join.
      const PointF corner[] = {PointF(25, 35), PointF(35, 35), PointF(35, 25)};
      EXPECT_EQ(g.DrawLines(&pen, corner, 3), Ok);
    }
    EXPECT_EQ(d.At(10, 10), kBlue);
    EXPECT_EQ(d.At(1, 1), kWhite);  // outside the circle
    EXPECT_EQ(d.At(36, 36), kRed);
    // The square corner is the miter's; a round join stays within half the width of the corner.
    EXPECT_EQ(d.At(37, 37), join == LineJoinMiter ? kRed : kWhite);
  }
}

TEST_F(GdiplusTest, MeasureStringBoundsTheDrawnText) {
  Dib d(60, 40);
  LOGFONTA lf{};
  // A negative height gives the em size rather than the cell height, so GetSize() must return
  // exactly 12.
  lf.lfHeight = -12;
  std::strcpy(lf.lfFaceName, "Tahoma");
  Graphics g(d.dc());
  Font font(d.dc(), &lf);
  ASSERT_EQ(font.GetLastStatus(), Ok);
  EXPECT_FLOAT_EQ(font.GetSize(), 12.0f);
  RectF box;
  // A length of -1 means that the text ends at its null character.
  ASSERT_EQ(g.MeasureString(u"9", -1, &font, PointF(10, 10), &box), Ok);
  EXPECT_GT(box.Width, 3.0f);
  EXPECT_GT(box.Height, 10.0f);
  SolidBrush black(Color(255, 0, 0, 0));
  ASSERT_EQ(g.DrawString(u"9", -1, &font, PointF(10, 10), &black), Ok);
  // The starting values lie outside any ink: the first inked pixel replaces all four, and r stays
  // -1 if nothing was drawn.
  int l = 99, t = 99, r = -1, b = -1;
  bool between = false;
  for (int y = 0; y < d.h(); ++y)
    for (int x = 0; x < d.w(); ++x)
      if (d.At(x, y) != kWhite) {
        l = std::min(l, x), t = std::min(t, y), r = std::max(r, x), b = std::max(b, y);
        // The brush is black, so a pixel that is neither white nor 0 is a blended edge.
        between |= d.At(x, y) != 0;
      }
  ASSERT_GE(r, 0) << "nothing drawn";
  EXPECT_TRUE(between) << "text is anti-aliased";
  // Ink may start one pixel left of the box; on the other sides the box is only rounded outwards
  // to whole pixels.
  EXPECT_GE(l, static_cast<int>(std::floor(box.X)) - 1);
  EXPECT_LE(r, static_cast<int>(std::ceil(box.X + box.Width)));
  EXPECT_GE(t, static_cast<int>(std::floor(box.Y)));
  EXPECT_LE(b, static_cast<int>(std::ceil(box.Y + box.Height)));
  // Centred in a rectangle, the measured box is centred too.
  StringFormat f;
  f.SetAlignment(StringAlignmentCenter);
  f.SetLineAlignment(StringAlignmentCenter);
  RectF centred;
  ASSERT_EQ(g.MeasureString(u"9", -1, &font, RectF(0, 0, 60, 40), &f, &centred), Ok);
  // The middle of the 60 by 40 rectangle is (30, 20), whatever size the font gives the box.
  EXPECT_NEAR(centred.X + centred.Width / 2, 30.0f, 0.01f);
  EXPECT_NEAR(centred.Y + centred.Height / 2, 20.0f, 0.01f);
  // Alignment moves the box but must not change its width.
  EXPECT_FLOAT_EQ(centred.Width, box.Width);
  // A Chinese face resolves through the substitution table and measures wider text wider.
  std::strcpy(lf.lfFaceName, "宋体");
  Font song(d.dc(), &lf);
  ASSERT_EQ(song.GetLastStatus(), Ok);
  RectF one, two;
  g.MeasureString(u"\u4E2D", -1, &song, PointF(0, 0), &one);
  g.MeasureString(u"\u4E2D\u4E2D", -1, &song, PointF(0, 0), &two);
  EXPECT_GT(one.Width, 6.0f);
  // A margin added once per string would appear once in two.Width but twice in 2 * one.Width, so
  // the tolerance also limits such a margin to one pixel.
  EXPECT_NEAR(two.Width, 2 * one.Width, 1.0f);
}

TEST_F(GdiplusTest, EveryTargetGetsTheSamePixels) {
  // Drawn in place into top-down and bottom-up bitmaps and into a DC with a clip region.
  auto draw = [](Dib& d) {
    // The Graphics ends with the lambda, before any of the bitmaps are compared.
    Graphics g(d.dc());
    Pen thin(Color(255, 0, 0, 0), 1), wide(Color(255, 200, 0, 0), 2);
    g.DrawLine(&thin, 2, 5, 40, 5);
    g.DrawLine(&wide, 2, 9, 40, 9);
    g.DrawRectangle(&wide, 5, 14, 20, 10);
    SolidBrush blue(Color(255, 0, 0, 255)), glass(Color(120, 0, 160, 0));
    g.FillPie(&blue, 30.0f, 14.0f, 16.0f, 16.0f, 30.0f, 200.0f);
    // This translucent fill overlaps both the red frame and the blue pie, so its result depends on
    // reading back what was drawn before it from each kind of target.
    g.FillRectangle(&glass, 10, 20, 30, 10);
    // Set last, so that only the ellipse is smoothed and the shapes above can be compared exactly.
    g.SetSmoothingMode(SmoothingModeHighQuality);
    g.DrawEllipse(&wide, 4.0f, 30.0f, 40.0f, 12.0f);
  };
  Dib topDown(48, 48), bottomUp(48, 48, true), clipped(48, 48);
  draw(topDown);
  draw(bottomUp);
  HRGN all = CreateRectRgn(0, 0, 48, 48);
  // The region covers the whole bitmap and cuts nothing off; only its presence may make a
  // difference. SelectClipRgn works on a copy, so the region can be deleted at once.
  SelectClipRgn(clipped.dc(), all);
  DeleteObject(all);
  draw(clipped);
  // Aliased pixels match exactly; smoothed ones (the ellipse, from row 29) within a shade.
  auto differences = [&](const Dib& other) {
    std::string where;
    const auto a = other.Rows(), b = topDown.Rows();
    for (size_t i = 0; i < a.size(); ++i) {
      // Index i is column i % 48 of row i / 48: 1400 is column 8 of row 29. Row 29 also holds the
      // last row of the translucent rectangle, which is thus compared loosely too.
      const bool smoothed = i / 48 >= 29;
      int worst = 0;
      for (int shift : {0, 8, 16})
        worst = std::max(worst, std::abs(static_cast<int>((a[i] >> shift) & 0xFF) - static_cast<int>((b[i] >> shift) & 0xFF)));
      // The worst channel decides. The offending pixels are collected as text, so a failure shows
      // where the pictures differ rather than only that they do.
      if (worst > (smoothed ? 40 : 0)) where += "(" + std::to_string(i % 48) + "," + std::to_string(i / 48) + ") ";
    }
    return where;
  };
  EXPECT_EQ(differences(bottomUp), "");
  EXPECT_EQ(differences(clipped), "");
  // Fixed values as well, since three targets that are wrong in the same way would still agree
  // with each other.
  EXPECT_EQ(topDown.At(10, 5), 0u);
  // The pen of width 2 along y = 9 covers 8 to 10, that is rows 8 and 9 but not row 10. Its red of
  // 200 is 0xC8.
  EXPECT_EQ(topDown.At(10, 8), 0xC80000u);
  EXPECT_EQ(topDown.At(10, 9), 0xC80000u);
  EXPECT_EQ(topDown.At(10, 10), kWhite);
}

TEST_F(GdiplusTest, TheDCsClipRegionBoundsEveryCall) {
  // A band of the DC clipped: within it the pixels of an unclipped drawing (smoothed edges
  // within a shade: cairo tessellates a clipped path on its own), outside it the bitmap as it
  // was, also after the graphics' own clip was set and reset; text outside is not drawn.
  auto draw = [](Dib& d) {
    Graphics g(d.dc());
    Pen thin(Color(255, 0, 120, 0), 1);
    g.DrawRectangle(&thin, 1, 1, 44, 44);
    g.SetSmoothingMode(SmoothingModeHighQuality);
    Pen wide(Color(255, 200, 0, 0), 3);
    wide.SetLineJoin(LineJoinRound);
    const PointF zigzag[] = {{2, 40}, {14, 4}, {26, 40}, {38, 4}, {46, 30}};
    g.DrawLines(&wide, zigzag, 5);
    // This clip has to combine with the DC's region, not replace it: in the band only rows 0 to 19
    // of columns 12 to 27 may take the blue.
    g.SetClip(Rect(0, 0, 48, 20));
    SolidBrush blue(Color(255, 0, 0, 255));
    g.FillEllipse(&blue, 4.0f, 8.0f, 40.0f, 20.0f);
    // Resetting must fall back to the DC's region and not to no clip at all; otherwise the
    // gradient below would fill all 48 columns.
    g.ResetClip();
    LinearGradientBrush fade(RectF(0, 30, 48, 18), Color(255, 0, 160, 0), Color(40, 0, 0, 0), LinearGradientModeVertical);
    g.FillRectangle(&fade, 0, 30, 48, 18);
    LOGFONTA lf{};
    lf.lfHeight = -11;
    std::strcpy(lf.lfFaceName, "Tahoma");
    Font font(d.dc(), &lf);
    StringFormat format;
    SolidBrush black(Color(255, 0, 0, 0));
    // The text box starts at column 30, to the right of the band's last column 27, so no ink of it
    // may reach the clipped bitmap.
    g.DrawString(u"Wx", -1, &font, RectF(30, 0, 18, 14), &format, &black);
  };
  Dib whole(48, 48), band(48, 48), textOnly(48, 48);
  // The reference gets a region too, one that covers everything, so both drawings run with a clip
  // region on their DC.
  HRGN full = CreateRectRgn(0, 0, 48, 48);
  SelectClipRgn(whole.dc(), full);
  DeleteObject(full);
  draw(whole);
  HRGN rgn = CreateRectRgn(12, 0, 28, 48);
  SelectClipRgn(band.dc(), rgn);
  SelectClipRgn(textOnly.dc(), rgn);
  DeleteObject(rgn);
  draw(band);
  std::string wrong;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 48; ++x) {
      const bool inside = x >= 12 && x < 28;
      // Inside the band each channel may differ by 8 from the reference; outside it a pixel must
      // still be exactly white.
      if (inside ? !Near(band.At(x, y), whole.At(x, y), 8) : band.At(x, y) != kWhite) {
        wrong += "(" + std::to_string(x) + "," + std::to_string(y) + ") ";
      }
    }
  EXPECT_EQ(wrong, "");
  // (20, 1) lies on the top edge of the frame, where no later shape reaches. Green 120 is 0x78.
  EXPECT_EQ(band.At(20, 1), 0x007800u);  // the aliased frame exactly
  // More than 100 pixels of the reference must be drawn, or comparing the band with it would prove
  // little.
  EXPECT_LT(whole.Count(kWhite), 48 * 48 - 100);
  int inked = 0;
  for (int y = 0; y < 14; ++y)
    for (int x = 30; x < 48; ++x) inked += whole.At(x, y) != kWhite && whole.At(x, y) != band.At(x, y);
  EXPECT_GT(inked, 0);  // the text showed unclipped
  {
    Graphics g(textOnly.dc());
    LOGFONTA lf{};
    lf.lfHeight = -11;
    std::strcpy(lf.lfFaceName, "Tahoma");
    Font font(textOnly.dc(), &lf);
    StringFormat format;
    SolidBrush black(Color(255, 0, 0, 0));
    // Text that is clipped away entirely is still a successful call, not an error.
    EXPECT_EQ(g.DrawString(u"Wx", -1, &font, RectF(30, 0, 18, 14), &format, &black), Ok);
  }
  EXPECT_EQ(textOnly.Count(kWhite), 48 * 48);
}

// Uses no fixture, because it needs full control of which tokens are live, down to none.
TEST(GdiplusStartupTest, TokensHooksAndCallsAfterTheShutDown) {
  GdiplusStartupInput in;
  in.SuppressBackgroundThread = TRUE;
  ULONG_PTR token = 0;
  EXPECT_EQ(GdiplusStartup(&token, &in, nullptr), InvalidParameter);  // the hook needs an output
  GdiplusStartupOutput out;
  ASSERT_EQ(GdiplusStartup(&token, &in, &out), Ok);
  ASSERT_NE(token, 0u);
  ASSERT_NE(out.NotificationHook, nullptr);
  ASSERT_NE(out.NotificationUnhook, nullptr);
  ULONG_PTR hook = 0;
  EXPECT_EQ(out.NotificationHook(&hook), Ok);
  EXPECT_NE(hook, 0u);
  GdiplusStartupInput bad;
  bad.GdiplusVersion = 9;
  ULONG_PTR other = 0;
  // Version 9 is above the highest accepted, 3. The null output plays no part, as this input
  // leaves the background thread on.
  EXPECT_EQ(GdiplusStartup(&other, &bad, nullptr), UnsupportedGdiplusVersion);
  // A second user keeps the library alive past the first one's shut-down.
  GdiplusStartupInput plain;
  ASSERT_EQ(GdiplusStartup(&other, &plain, nullptr), Ok);
  EXPECT_NE(other, token);
  // The hook is released while both tokens are live; the first shut-down then leaves the second
  // user's token in place.
  out.NotificationUnhook(hook);
  GdiplusShutdown(token);
  GpPen* pen = nullptr;
  // Must still succeed, since other is live.
  EXPECT_EQ(GdipCreatePen1(0xFF000000, 1, UnitPixel, &pen), Ok);
  GdipDeletePen(pen);
  GdiplusShutdown(other);
  // Deleting the pen did not clear the pointer. It is set to null here so that the check below can
  // show that a refused call hands out no object.
  pen = nullptr;
  EXPECT_EQ(GdipCreatePen1(0xFF000000, 1, UnitPixel, &pen), GdiplusNotInitialized);
  EXPECT_EQ(pen, nullptr);
  // The bitmap is plain GDI and does not depend on the GDI+ tokens, so it can be made after the
  // last shut-down.
  Dib d(4, 4);
  GpGraphics* g = nullptr;
  EXPECT_EQ(GdipCreateFromHDC(d.dc(), &g), GdiplusNotInitialized);
  // A constructor cannot return a status, so the wrapper keeps the refusal for GetLastStatus(),
  // and later calls on it must report the same.
  Graphics wrapper(d.dc());
  EXPECT_EQ(wrapper.GetLastStatus(), GdiplusNotInitialized);
  Pen thin(Color(255, 0, 0, 0));
  EXPECT_EQ(wrapper.DrawLine(&thin, 0, 0, 3, 3), GdiplusNotInitialized);
  // All 4 * 4 pixels are still white, so the refused line left no mark.
  EXPECT_EQ(d.Count(kWhite), 16);
}

}  // namespace gdiplus_test
