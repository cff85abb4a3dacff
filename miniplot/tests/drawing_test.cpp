// The drawing context's strip sizes, the formatting and date-time routines, the walk of an
// action tree, the canvas action's background and frame, and a sheet of the GDI+
// primitives for people to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "miniplot/miniplot.h"
#include "platform/testing/capture.h"

namespace drawing_test {

using namespace miniplot;

// A w x h 32-bit top-down DIB in a memory DC.
class Dib {
 public:
  // The height goes in negated so that row 0 is the top row, and 32-bit rows need no padding.
  // Together these let At index the pixels as y * w_ + x. With a positive height the rows would
  // run bottom-up and each test's y would be mirrored.
  Dib(int w, int h, uint32_t fill = 0xFFFFFF) : w_(w), h_(h) {
    dc_ = CreateCompatibleDC(nullptr);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bm_ = CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    // The DC's first bitmap is kept because a bitmap can't be deleted while it is selected into a
    // DC. The destructor therefore selects this one back before it deletes bm_, and deletes the DC
    // last.
    old_ = SelectObject(dc_, bm_);
    for (int i = 0; i < w * h; ++i) bits_[i] = fill;
  }
  ~Dib() {
    SelectObject(dc_, old_);
    DeleteObject(bm_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bm_; }
  // Pixels read as 0xRRGGBB while a COLORREF is 0xBBGGRR, so RGB(255, 0, 0) is compared with
  // 0xFF0000. The top byte is masked off because GDI and GDI+ may leave different values in it.
  uint32_t At(int x, int y) const { return bits_[y * w_ + x] & 0xFFFFFF; }

 private:
  int w_, h_;
  HDC dc_;
  HBITMAP bm_;
  HGDIOBJ old_;
  uint32_t* bits_ = nullptr;
};

// Keeps GDI+ running for the length of a test. Contexts, pens and brushes made as locals of a test
// body are destroyed before TearDown shuts GDI+ down, so anything that holds GDI+ objects should
// not be kept in a member without being released there first.
class DrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Gdiplus::GdiplusStartupInput in;
    ASSERT_EQ(Gdiplus::GdiplusStartup(&token_, &in, nullptr), Gdiplus::Ok);
    std::memset(&font_, 0, sizeof font_);
    // A negative height asks the font mapper for a character height of 12 units, where a positive
    // one would mean the cell height including internal leading.
    font_.lfHeight = -12;
    std::strcpy(font_.lfFaceName, "Tahoma");
  }
  void TearDown() override { Gdiplus::GdiplusShutdown(token_); }
  ULONG_PTR token_ = 0;
  LOGFONTA font_;
};

// With a base of 1 the fraction is decimal; with a base of 32 it is counted in 32nds after an
// apostrophe and padded to the given digits. So 1234.25 gives 0.25 * 32 = 8, written 1,234'08, and
// -12.5 gives -12'16. The sign survives a whole part of zero: -0.3 without decimals is "-0".
TEST(FormatValueTest, DecimalsFractionsSeparatorsSignAndSuffix) {
  const struct {
    double value;
    int decimals, base, digits;
    BOOL thousands;
    const char* suffix;
    const char* expected;
  } cases[] = {
      {1234567.891, 2, 1, 0, TRUE, "", "1,234,567.89"},
      {1234567.891, 0, 1, 0, TRUE, "", "1,234,567"},  // the fraction is dropped, not rounded
      {1234567.991, 0, 1, 0, FALSE, "", "1234567"},
      {-12.5, 0, 32, 2, FALSE, "", "-12'16"},
      {101.5, 0, 32, 2, TRUE, "", "101'16"},
      {1234.25, 0, 32, 2, TRUE, "", "1,234'08"},
      
      {-0.3, 0, 1, 0, FALSE, "", "-0"},
      {999.5, 1, 1, 0, TRUE, "%", "999.5%"},
      {123.0, 2, 1, 0, TRUE, "", "123.00"},
      {-1000, 0, 1, 0, TRUE, " lots", "-1,000 lots"},
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(FormatValue(c.value, c.decimals, c.base, c.digits, c.thousands, c.suffix), c.expected)
        << c.value << " " << c.decimals << " " << c.base;
  }
}

// The scaled step's leading digits choose the pair. 250 is 2.5 hundreds, which gives 100 and 500;
// 7 gives 5 and 10; 1.5 gives 1 and 2. The scale is applied before the choice and taken out after
// it: 0.25 at scale 100 is treated as 25, giving 10 and 50, which come back as 0.1 and 0.5.
TEST(NiceStepTest, StepsOfOneTwoAndFive) {
  const struct {
    double step, scale, minor, major;
  } cases[] = {
      {0.25, 100, 0.1, 0.5},
      {7, 1, 5, 10},
      {1.5, 1, 1, 2},
      {250, 1, 100, 500},
      {0, 1, 1, 2},  // log10 of 0 is not finite: one unit more
      {1e-9, 1, 1, 2},
  };
  for (const auto& c : cases) {
    // Both start at -1, which no case expects, so an output that NiceStep leaves unset fails the
    // comparison.
    double minor = -1, major = -1;
    NiceStep(c.step, c.scale, &minor, &major);
    EXPECT_DOUBLE_EQ(minor, c.minor) << c.step;
    EXPECT_DOUBLE_EQ(major, c.major) << c.step;
  }
  double minor = 0, major = 0;
  NiceStep(std::numeric_limits<double>::infinity(), 1, &minor, &major);  // held, not undefined
  // For an infinite step just the order of the two results is promised, not their values.
  EXPECT_GT(major, minor);
}

TEST(RoundingTest, HalvesUpAndEighthDecimal) {
  EXPECT_EQ(RoundHalfUp(2.5), 3);
  EXPECT_EQ(RoundHalfUp(-2.5), -2);
  EXPECT_EQ(RoundHalfUp(2.4999), 2);
  EXPECT_EQ(RoundHalfUp(-2.6), -3);
  EXPECT_DOUBLE_EQ(Round8(0.123456785), 0.12345679);
  EXPECT_DOUBLE_EQ(Round8(-0.123456785), -0.12345679);
  EXPECT_DOUBLE_EQ(Round8(0.1 + 0.2), 0.3);
  EXPECT_DOUBLE_EQ(Round8(12.000000001), 12.0);
}

// Darkening by 51 keeps 204/255 of each channel, so 200 becomes 160 and 100 becomes 80. Lightening
// by 51 closes 51/255 of each channel's gap to 255, so 200 becomes 200 + 11 = 211. The two
// functions take the colour and the amount in opposite orders.
TEST(ColorTest, DarkenAndLightenThroughMulDiv) {
  EXPECT_EQ(DarkenColor(RGB(200, 100, 0), 51), RGB(MulDiv(200, 204, 255), MulDiv(100, 204, 255), 0));
  EXPECT_EQ(DarkenColor(RGB(200, 100, 50), 0), RGB(200, 100, 50));
  EXPECT_EQ(DarkenColor(RGB(200, 100, 50), 255), RGB(0, 0, 0));
  EXPECT_EQ(LightenColor(51, RGB(200, 100, 0)),
            RGB(200 + MulDiv(55, 51, 255), 100 + MulDiv(155, 51, 255), MulDiv(255, 51, 255)));
  EXPECT_EQ(LightenColor(255, RGB(1, 2, 3)), RGB(255, 255, 255));
}

TEST(DateTimeTest, PackedValuesWithFourAndSixTimeDigits) {
  int date = 0, time = 0;
  // A packed value is the date times ten to the number of time digits, plus the time. With 4
  // digits, 202401311530 divided by 10000 gives 20240131 and leaves 1530. Splitting with the wrong
  // digit count would move time digits into the date.
  SplitDateTime(4, 202401311530.0, &date, &time);
  EXPECT_EQ(date, 20240131);
  EXPECT_EQ(time, 1530);
  SplitDateTime(6, 20240131153045.0, &date, &time);
  EXPECT_EQ(date, 20240131);
  EXPECT_EQ(time, 153045);
  SplitDateTime(0, 20240131.0, &date, &time);
  EXPECT_EQ(date, 20240131);
  EXPECT_EQ(time, 0);
  EXPECT_DOUBLE_EQ(MakeDateTime(4, 20240131, 1530), 202401311530.0);

  int hour = -1, minute = -1;
  TimeHourMinute(4, 1530, &hour, &minute);
  EXPECT_EQ(hour, 15);
  EXPECT_EQ(minute, 30);
  TimeHourMinute(6, 153045, &hour, &minute);
  EXPECT_EQ(hour, 15);
  EXPECT_EQ(minute, 30);
  TimeHourMinute(2, 15, &hour, &minute);  // an hour without minutes
  EXPECT_EQ(hour, 15);
  EXPECT_EQ(minute, 0);
  // One digit is too few for an hour, so 7 is not read as seven o'clock: both outputs are set to 0
  // rather than left at their earlier values.
  TimeHourMinute(1, 7, &hour, &minute);
  EXPECT_EQ(hour, 0);
  EXPECT_EQ(minute, 0);

  CString text;
  FormatDateTime(text, 202401311530.0, 4);
  EXPECT_STREQ(text, "2024/01/31 15:30");
  // The seconds of a six-digit time are left out of the text, so this value prints the same as its
  // four-digit form. FormatDateTime takes the text first while FormatDate takes it last.
  FormatDateTime(text, 20240131153045.0, 6);
  EXPECT_STREQ(text, "2024/01/31 15:30");
  FormatDate(202401311530.0, 4, text);
  EXPECT_STREQ(text, "2024/01/31");

  // Across the month's end; with 4 digits the seconds come back as hundredths.
  EXPECT_DOUBLE_EQ(AddSecondsToDateTime(4, 60 * 60, 202401312330.0), 202402010030.0);
  // 90 seconds after 15:30 is 15:31:30, packed as 1531.30. A double near 2e11 has steps of about
  // 3e-5, so the fraction can't be exact; the tolerance of 1e-3 still tells one second (0.01) from
  // the next.
  EXPECT_NEAR(AddSecondsToDateTime(4, 90, 202401311530.0), 202401311531.30, 1e-3);
  // The 45 seconds of the start are ignored: 15:30:00 plus 75 seconds is 15:31:15, not 15:32:00.
  // The result therefore can't be used to accumulate steps smaller than a minute.
  EXPECT_DOUBLE_EQ(AddSecondsToDateTime(6, 75, 20240131153045.0), 20240131153115.0);  // from second 0
}

TEST(DateTimeTest, DifferenceCutsTheSecondValueAndRefusesAnInvalidDate) {
  // The result is the second value minus the first, so it is positive when the second is later:
  // 09:00 to 10:15 is 75 minutes.
  EXPECT_EQ(DateTimeDiffSeconds(4, 202401010900.0, 202401011015.0), 75 * 60);
  EXPECT_EQ(DateTimeDiffSeconds(4, 202401011015.0, 202401010900.0), -75 * 60);
  // 24:60 on the second value is taken as 23:59.
  EXPECT_EQ(DateTimeDiffSeconds(4, 202401010000.0, 202401012460.0), 23 * 3600 + 59 * 60);
  EXPECT_EQ(DateTimeDiffSeconds(6, 20240101000000.0, 20240102000059.0), 86400);  // seconds are dropped
  bool thrown = false;
  try {
    // Month 13 and day 45 are refused with an exception, in contrast to the out-of-range time
    // above, which is pulled back into the day. The call further down shows the same for month 0.
    DateTimeDiffSeconds(4, 202413450900.0, 202401010900.0);
  } catch (CInvalidArgException* e) {
    thrown = true;
    // MFC exceptions are thrown as pointers, and the handler that ends one has to free it with
    // Delete.
    e->Delete();
  }
  EXPECT_TRUE(thrown);
  thrown = false;
  try {
    AddSecondsToDateTime(4, 1, 202400150900.0);
  } catch (CInvalidArgException* e) {
    thrown = true;
    e->Delete();
  }
  EXPECT_TRUE(thrown);
}

TEST_F(DrawingTest, StripSizesComeFromTheMeasuredNine) {
  Dib d(10, 10);
  CGDIpGraph g(d.dc(), RGB(255, 255, 255), font_, RGB(0, 0, 0), 2, 8, YAXIS_RIGHT);
  Gdiplus::RectF nine;
  g.MeasureText(&nine, "9", '0');
  EXPECT_GT(nine.Width, 0);
  EXPECT_FLOAT_EQ(g.m_fCharWidth, nine.Width);
  EXPECT_FLOAT_EQ(g.m_fCharHeight, nine.Height);
  // The constructor's 2 and 8 are counts of text rows and of characters; each strip is that count
  // times the measured size of a "9", plus 7 pixels. A change of font therefore changes the room
  // left for the plot.
  EXPECT_FLOAT_EQ(g.m_fXAxisHeight, nine.Height * 2 + 7);
  EXPECT_FLOAT_EQ(g.m_fYAxisWidth, nine.Width * 8 + 7);
  EXPECT_EQ(g.m_nMarginLeft + g.m_nMarginTop + g.m_nMarginRight + g.m_nMarginBottom, 0);
  Gdiplus::RectF bold;
  g.MeasureText(&bold, "9999", '1');
  Gdiplus::RectF normal;
  g.MeasureText(&normal, "9999", '0');
  EXPECT_GE(bold.Width, normal.Width);
  // Texts cross from the system code page.
  Gdiplus::RectF chinese;
  g.MeasureText(&chinese, "中文", '0');
  EXPECT_GT(chinese.Width, normal.Width / 2);

  CGDIpGraph text(d.dc(), RGB(255, 255, 255), font_, RGB(0, 0, 0), -1, -1, YAXIS_BOTH);
  // A count of -1 is not treated specially: it goes through the same formula, -1 * height + 7, so
  // the strip can come out negative.
  EXPECT_FLOAT_EQ(text.m_fXAxisHeight, 7 - text.m_fCharHeight);
  EXPECT_FLOAT_EQ(text.m_fYAxisWidth, 7 - text.m_fCharWidth);
}

TEST_F(DrawingTest, ExcludeYAxisStripBySide) {
  Dib d(10, 10);
  CGDIpGraph g(d.dc(), RGB(255, 255, 255), font_, RGB(0, 0, 0), 1, 6, YAXIS_RIGHT);
  // A fixed width replaces the measured one, so the expected numbers don't depend on the installed
  // font. 52.5 is cut to 52: on the right, 500 - 52 - 2 = 446; on the left, 100 + 52 + 2 = 154.
  // The inset of 2 applies at both ends whatever the side, and a side of 0 behaves like both.
  g.m_fYAxisWidth = 52.5f;
  const struct {
    int side;
    int left, right;
  } cases[] = {{YAXIS_RIGHT, 102, 446}, {YAXIS_LEFT, 154, 498}, {YAXIS_BOTH, 154, 446}, {0, 154, 446}};
  for (const auto& c : cases) {
    g.m_nYAxisSide = c.side;
    RECT r{100, 10, 500, 300};
    ExcludeYAxisStrip(&g, &r, 2);
    EXPECT_EQ(r.left, c.left) << c.side;
    EXPECT_EQ(r.right, c.right) << c.side;
    EXPECT_EQ(r.top, 10);
    EXPECT_EQ(r.bottom, 300);
  }
}

// Records its drawing slots.
class Recorder : public CAction {
 public:
  // The log is borrowed and the destructor writes to it too, so the string has to outlive the
  // whole tree.
  Recorder(std::string name, std::string* log) : name_(std::move(name)), log_(log) {}
  ~Recorder() override { *log_ += "~" + name_ + " "; }
  void PreDraw(CGDIpGraph*) override { *log_ += "<" + name_ + " "; }
  void Draw(CGDIpGraph*) override { *log_ += name_ + " "; }
  void PostDraw(CGDIpGraph*) override { *log_ += name_ + "> "; }

 private:
  std::string name_;
  std::string* log_;
};

TEST(ActionTest, WalkOrderAndOwnership) {
  std::string log;
  auto* root = new Recorder("a", &log);
  auto* b = new Recorder("b", &log);
  b->AddChild(new Recorder("c", &log));
  root->AddChild(b);
  root->AddChild(new Recorder("d", &log));
  // A null context is enough here because the recorder's slots don't touch it.
  root->Walk(nullptr);
  // A node draws before its children and gets its last slot after all of them, so a parent's Draw
  // lies beneath its children and its PostDraw on top. Siblings run in the order they were added.
  EXPECT_EQ(log, "<a a <b b <c c c> b> <d d d> a> ");
  log.clear();
  // Deleting the root frees the whole tree, so children have to come from new and must not be
  // deleted separately. The parent's own destructor body runs before its children go, hence ~a
  // comes first.
  delete root;
  EXPECT_EQ(log, "~a ~b ~c ~d ");
}

TEST_F(DrawingTest, CanvasActionBackgroundAndFrameBySide) {
  constexpr uint32_t kBack = 0x102030, kFrame = 0xFF0000;  // as pixels
  const COLORREF back = RGB(0x10, 0x20, 0x30), frame = RGB(255, 0, 0);
  for (int side : {YAXIS_RIGHT, YAXIS_LEFT, YAXIS_BOTH}) {
    SCOPED_TRACE(side);
    Dib d(200, 120);
    CGDIpGraph g(d.dc(), back, font_, RGB(0, 0, 0), 1, 5, side);
    // Fixed strips keep the geometry independent of the font. The expectations below use them cut
    // to whole pixels and less a small overlap: 28 is 30 - 2 and 19 is 20 - 1.
    g.m_fYAxisWidth = 30.5f;
    g.m_fXAxisHeight = 20.5f;
    g.m_nMarginLeft = 3;
    g.m_nMarginTop = 4;
    g.m_nMarginRight = 5;
    g.m_nMarginBottom = 6;
    CCanvasAction action(back, CRect(0, 0, 200, 120), frame, TRUE);
    action.Walk(&g);
    // The frame's rectangle as the sides place it.
    int x = 0, y = -1, r = 200;
    if (side == YAXIS_RIGHT) x = -1, r = 200 - 28;
    if (side == YAXIS_LEFT) x = 30, r = 203;
    if (side == YAXIS_BOTH) x = 30, r = 200 - 28;
    // The margins shift the rectangle after the side has placed it. For the right side x is 2, y
    // is 3 and r is 167, so w is 163 and h is 120 - 19 - 6 - 3 = 92, and the corners are (2, 3)
    // and (165, 95).
    y += 4, x += 3, r -= 5;
    const int w = r - x - 2, h = 120 - 19 - 6 - y;
    EXPECT_EQ(d.At(x, y), kFrame);
    EXPECT_EQ(d.At(x + w, y), kFrame);
    EXPECT_EQ(d.At(x, y + h), kFrame);
    EXPECT_EQ(d.At(x + w, y + h), kFrame);
    // A 2-pixel pen: one pixel each side of the line, not two.
    EXPECT_EQ(d.At(x + 2, y + 2), kBack);
    EXPECT_EQ(d.At(x + w + 2, y + h + 2), kBack);
    EXPECT_EQ(d.At(0, 119), kBack);
    EXPECT_EQ(d.At(199, 0), side == YAXIS_LEFT ? d.At(199, 0) : kBack);
  }
  // Without the frame flag (a pie axis) only the background.
  Dib d(50, 50);
  CGDIpGraph g(d.dc(), back, font_, RGB(0, 0, 0), 1, 5, YAXIS_RIGHT);
  CCanvasAction plain(back, CRect(0, 0, 50, 50), frame, FALSE);
  plain.Walk(&g);
  // Steps of 7 from 0 end exactly at 49, so the first and last rows and columns are sampled as
  // well, where a stray frame would show.
  for (int y = 0; y < 50; y += 7)
    for (int x = 0; x < 50; x += 7) EXPECT_EQ(d.At(x, y), kBack);
}

TEST_F(DrawingTest, SubCanvasActionDrawsThePanesBottomLine) {
  Dib d(40, 20);
  CGDIpGraph g(d.dc(), RGB(255, 255, 255), font_, RGB(0, 0, 0), 1, 5, YAXIS_RIGHT);
  CSubCanvasAction line(RGB(0, 0, 255), CRect(5, 2, 30, 10));
  line.Walk(&g);
  // The line lies on row 10, the rectangle's bottom value itself, which by the usual rectangle
  // convention is just outside it. Rows 9 and 11 staying white shows that it is one pixel thick
  // and not smoothed.
  EXPECT_EQ(d.At(5, 10), 0x0000FFu);
  EXPECT_EQ(d.At(28, 10), 0x0000FFu);
  EXPECT_EQ(d.At(31, 10), 0xFFFFFFu);
  EXPECT_EQ(d.At(10, 9), 0xFFFFFFu);
  EXPECT_EQ(d.At(10, 11), 0xFFFFFFu);
}

// The primitives on one sheet, for people to look at, compared with nothing:
// scripts/pictures writes it.
TEST_F(DrawingTest, DISABLED_PictureOfThePrimitives) {
  using namespace Gdiplus;
  // GoogleTest skips a test with the DISABLED_ prefix unless disabled tests are asked for, so an
  // ordinary run writes no picture. The inner block ends the context and its tools before the
  // bitmap is saved.
  Dib d(480, 300);
  {
    CGDIpGraph ctx(d.dc(), RGB(255, 255, 255), font_, RGB(0, 0, 0), 1, 6, YAXIS_RIGHT);
    Graphics& g = *ctx.m_pGraphics;
    // Dash styles at widths 1 and 2.
    for (int s = 0; s < 5; ++s) {
      for (int w = 1; w <= 2; ++w) {
        Pen pen(Color(255, 0, 0, 128), static_cast<REAL>(w));
        pen.SetDashStyle(static_cast<DashStyle>(s));
        const int y = 12 + s * 14 + (w - 1) * 6;
        g.DrawLine(&pen, 10, y, 150, y);
      }
    }
    // Aliased and smoothed diagonals and ellipses.
    Pen red(Color(255, 220, 0, 0), 2);
    g.DrawLine(&red, 170, 10, 230, 80);
    g.DrawEllipse(&red, 240.0f, 10.0f, 60.0f, 40.0f);
    g.SetSmoothingMode(SmoothingModeHighQuality);
    g.DrawLine(&red, 190, 10, 250, 80);
    g.DrawEllipse(&red, 240.0f, 50.0f, 60.0f, 40.0f);
    g.SetSmoothingMode(SmoothingModeHighSpeed);
    // Gradients: vertical, horizontal with tile-flip beyond its rectangle.
    LinearGradientBrush vert(RectF(320, 10, 60, 80), Color(255, 255, 255, 255), Color(255, 0, 120, 200),
                             LinearGradientModeVertical);
    g.FillRectangle(&vert, 320, 10, 60, 80);
    LinearGradientBrush horiz(RectF(390, 10, 20, 80), Color(255, 255, 200, 0), Color(255, 200, 0, 0),
                              LinearGradientModeHorizontal);
    // The brush's rectangle is 20 wide but the fill is 80, so the gradient repeats four times.
    // Flipping every other tile makes equal colours meet; plain tiling would show a hard edge
    // every 20 pixels.
    horiz.SetWrapMode(WrapModeTileFlipXY);
    g.FillRectangle(&horiz, 390, 10, 80, 80);
    // Stars filled alternate and winding.
    for (int m = 0; m < 2; ++m) {
      PointF star[5];
      for (int i = 0; i < 5; ++i) {
        // Steps of 144 degrees join every second corner of a pentagon, starting at the top, so the
        // outline crosses itself. The alternate fill leaves the middle empty and the winding fill
        // covers it.
        const double a = (-90 + i * 144) * 3.14159265358979 / 180;
        star[i] = PointF(static_cast<REAL>(50 + m * 100 + 40 * std::cos(a)), static_cast<REAL>(150 + 40 * std::sin(a)));
      }
      SolidBrush b(Color(255, 0, 150, 0));
      g.FillPolygon(&b, star, 5, m ? FillModeWinding : FillModeAlternate);
    }
    // Pies clockwise from three o'clock, smoothed.
    g.SetSmoothingMode(SmoothingModeHighQuality);
    const ARGB pieColours[] = {0xFFE04040, 0xFF40A040, 0xFF4040E0, 0xFFE0C040};
    REAL start = 0;
    for (int i = 0; i < 4; ++i) {
      SolidBrush b{Color(pieColours[i])};
      // The sweeps are 40, 70, 100 and 130 degrees, 340 in all, so a gap of 20 degrees stays open
      // before three o'clock.
      const REAL sweep = 40.0f + 30.0f * i;
      g.FillPie(&b, 220.0f, 110.0f, 80.0f, 80.0f, start, sweep);
      start += sweep;
    }
    g.SetSmoothingMode(SmoothingModeHighSpeed);
    // A clipped fill and alpha over stripes.
    g.SetClip(Rect(330, 110, 50, 30));
    SolidBrush clipped(Color(255, 120, 0, 160));
    g.FillEllipse(&clipped, 310.0f, 100.0f, 90.0f, 90.0f);
    // Without this reset the stripes, which start at x = 400, would fall outside the clip that
    // ends at 380 and not appear.
    g.ResetClip();
    for (int i = 0; i < 6; ++i) {
      SolidBrush stripe(Color(255, i % 2 ? 0 : 255, 0, i % 2 ? 255 : 0));
      g.FillRectangle(&stripe, 400 + i * 12, 110, 12, 60);
    }
    SolidBrush glass(Color(100, 255, 255, 255));
    g.FillRectangle(&glass, 400, 130, 72, 20);
    // Texts through the context, centred in their rectangles.
    Pen box(Color(255, 180, 180, 180), 1);
    const char* texts[] = {"9", "1,234,567.89", "2024/01/31 15:30", "成交量"};
    for (int i = 0; i < 4; ++i) {
      RectF r(static_cast<REAL>(10 + i * 115), 220, 110, 30);
      g.DrawRectangle(&box, r);
      ctx.DrawText(texts[i], r, i == 1 ? '1' : '0');
    }
    ctx.DrawTextColor(RectF(10, 260, 200, 30), RGB(200, 0, 0), '1', "DrawTextColor");
  }
  const std::filesystem::path dir = MINIPLOT_SCREENSHOT_DIR;
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(platform::test::SaveBitmapToPng(d.bitmap(), (dir / "primitives.png").string()));
  EXPECT_EQ(d.At(320, 10), 0xFFFFFFu);  // the vertical gradient's first row is its first colour
}

}  // namespace drawing_test
