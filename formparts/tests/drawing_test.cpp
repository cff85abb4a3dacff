// The drawing routines, checked pixel by pixel on small 32-bit bitmaps.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "formparts/drawing.h"
#include "formparts/form.h"
#include "platform/afxwin.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "screenobjecttest.h"

namespace drawing_test {

using namespace formparts;
using screenobjecttest::Hex;
using screenobjecttest::kFace;
using screenobjecttest::kPaper;
using screenobjecttest::Pixel;
using screenobjecttest::Sys;

// These three are written out as numbers, so they must be worked out again if kFace changes. They
// fit a face of 200, 100, 50: 200 x 185 / 255 is 145.1, and 100 x 185 / 255 is 72.5, which becomes
// 73.
constexpr COLORREF kFaceShadow = RGB(145, 73, 36);    // 185/255 of kFace, rounded
constexpr COLORREF kFaceDarker = RGB(184, 92, 46);    // 235/255 of kFace
// Lightening moves a channel 150/255 of the way to 255: 50 + 205 x 150 / 255 is 170.6, so 171.
constexpr COLORREF kFaceLighter = RGB(232, 191, 171);  // LightenColor(150, kFace)
// Differs from the black that the canvas has selected, so a mark in this colour proves that the
// routine used a pen and brush of its own.
constexpr COLORREF kMark = RGB(2, 60, 186);

// The shared canvas with a black pen and brush selected.
class Canvas : public screenobjecttest::Canvas {
 public:
  // The triangle and arrow routines are given no colour; they draw with what the context has
  // selected, which is why their pixels are expected to be 0.
  Canvas(int width, int height) : screenobjecttest::Canvas(width, height) { SelectBlackPenAndBrush(); }
};

// Frames, faces, borders, triangles and the spin button on a 24 x 24 canvas. Each row
// names the rule its pixels show; a row without pixels must leave the canvas untouched.
TEST(DrawingTest, FramesBordersAndTriangles) {
  // The right and bottom edges of a CRect lie outside it: box covers pixels 2 to 11 and big covers
  // 2 to 13. A sunken or embossed border ends one pixel earlier still, at 10 in box, and leaves 11
  // as it was.
  const CRect box(2, 2, 12, 12);
  const CRect big(2, 2, 14, 14);
  // The triangle rows can be worked out by hand. Each row is one pixel wider on both sides than
  // the one before, starting from a single pixel at the apex. A width of 18 gives 4 rows, so the
  // up triangle from (10, 2) ends at y = 5 with x from 7 to 13. A width of 20 gives 5 rows, so the
  // down triangle from (10, 10) ends at y = 6 with x from 6 to 14.
  struct Case {
    const char* name;
    std::function<void(CDC*)> draw;
    std::vector<Pixel> pixels;
  } cases[] = {
      {"border 0: a frame in the dark shadow",
       [&](CDC* dc) { CBaseDrawHelper::DrawBorder(dc, box, kBorderDarkFrame); },
       {{2, 2, Sys(COLOR_3DDKSHADOW)}, {11, 11, Sys(COLOR_3DDKSHADOW)}, {11, 2, Sys(COLOR_3DDKSHADOW)},
        {3, 3, kPaper}, {12, 12, kPaper}}},
      {"border 1: sunken, right and bottom pulled in",
       [&](CDC* dc) { CBaseDrawHelper::DrawBorder(dc, box, kBorderSunken); },
       {{2, 2, Sys(COLOR_BTNSHADOW)}, {10, 5, Sys(COLOR_BTNHIGHLIGHT)}, {5, 10, Sys(COLOR_BTNHIGHLIGHT)},
        {3, 3, Sys(COLOR_3DDKSHADOW)}, {9, 5, Sys(COLOR_3DLIGHT)}, {11, 5, kPaper}, {4, 4, kPaper}}},
      {"border 2: embossed, the pairs swapped",
       [&](CDC* dc) { CBaseDrawHelper::DrawBorder(dc, box, kBorderEmbossed); },
       {{2, 2, Sys(COLOR_BTNHIGHLIGHT)}, {10, 5, Sys(COLOR_BTNSHADOW)}, {3, 3, Sys(COLOR_3DLIGHT)},
        {9, 5, Sys(COLOR_3DDKSHADOW)}, {11, 5, kPaper}}},
      {"border 3: a frame in the window text colour",
       [&](CDC* dc) { CBaseDrawHelper::DrawBorder(dc, box, kBorderTextFrame); },
       {{2, 2, Sys(COLOR_WINDOWTEXT)}, {11, 11, Sys(COLOR_WINDOWTEXT)}, {3, 3, kPaper}}},
      {"border 4 draws nothing", [&](CDC* dc) { CBaseDrawHelper::DrawBorder(dc, box, 4); }, {}},
      {"border -1 draws nothing", [&](CDC* dc) { CBaseDrawHelper::DrawBorder(dc, box, -1); }, {}},
      {"3-D rect: one pixel in, highlight over the shadow of the colour",
       [&](CDC* dc) { CBaseDrawHelper::Draw3DRect(dc, box, kFace); },
       {{2, 2, kPaper}, {3, 3, Sys(COLOR_3DHIGHLIGHT)}, {10, 10, kFaceShadow}, {10, 4, kFaceShadow},
        {4, 4, kPaper}}},
      {"sunken rect: the shadow of the colour outside, a raised edge inside",
       [&](CDC* dc) { CBaseDrawHelper::DrawSunkenRect(dc, box, kFace); },
       {{2, 2, kFaceShadow}, {10, 10, Sys(COLOR_BTNHIGHLIGHT)}, {3, 3, Sys(COLOR_3DHIGHLIGHT)},
        {9, 9, kFaceShadow}, {4, 4, kPaper}, {11, 11, kPaper}}},
      {"face", [&](CDC* dc) { CBaseDrawHelper::DrawFace(dc, box, kFace); },
       {{2, 2, kFace}, {11, 11, kFace}, {12, 12, kPaper}}},
      {"3-D frame: the face with two nested raised edges",
       [&](CDC* dc) { CBaseDrawHelper::Draw3DFrame(dc, big, kFace); },
       {{2, 2, kFace}, {3, 3, Sys(COLOR_3DHIGHLIGHT)}, {12, 12, kFaceShadow}, {4, 4, Sys(COLOR_3DHIGHLIGHT)},
        {11, 11, kFaceShadow}, {5, 5, kFace}, {13, 13, kFace}, {14, 14, kPaper}}},
      {"3-D frame box with border 3",
       [&](CDC* dc) { CBaseDrawHelper::Draw3DFrameBox(dc, big, kFace, kBorderTextFrame); },
       {{2, 2, Sys(COLOR_WINDOWTEXT)}, {13, 13, Sys(COLOR_WINDOWTEXT)}, {3, 3, Sys(COLOR_3DHIGHLIGHT)},
        {5, 5, kFace}}},
      {"sunken frame box: the face under sunken edges",
       [&](CDC* dc) { CBaseDrawHelper::Draw3DSunkenFrameBox(dc, big, kFace); },
       {{2, 2, Sys(COLOR_BTNSHADOW)}, {3, 3, Sys(COLOR_3DDKSHADOW)}, {11, 6, Sys(COLOR_3DLIGHT)},
        {12, 6, Sys(COLOR_BTNHIGHLIGHT)}, {13, 13, kFace}, {6, 6, kFace}}},
      {"embossed frame box: the face under embossed edges",
       [&](CDC* dc) { CBaseDrawHelper::Draw3DEmbossFrameBox(dc, big, kFace); },
       {{2, 2, Sys(COLOR_BTNHIGHLIGHT)}, {3, 3, Sys(COLOR_3DLIGHT)}, {11, 6, Sys(COLOR_3DDKSHADOW)},
        {12, 6, Sys(COLOR_BTNSHADOW)}, {6, 6, kFace}}},
      {"up triangle: a width of 8 is raised to 18, so 4 rows",
       [](CDC* dc) { CBaseDrawHelper::DrawUpTriangle(dc, CPoint(10, 2), CSize(8, 8)); },
       {{10, 2, 0}, {9, 2, kPaper}, {11, 2, kPaper}, {7, 5, 0}, {13, 5, 0}, {6, 5, kPaper}, {14, 5, kPaper},
        {10, 6, kPaper}, {10, 1, kPaper}}},
      {"down triangle: the rows go up from the apex",
       [](CDC* dc) { CBaseDrawHelper::DrawDnTriangle(dc, CPoint(10, 10), CSize(20, 8)); },
       {{10, 10, 0}, {10, 11, kPaper}, {6, 6, 0}, {14, 6, 0}, {5, 6, kPaper}, {10, 5, kPaper}}},
      {"up arrow: 4 rows of head, then the shaft",
       [](CDC* dc) { CBaseDrawHelper::DrawUpArrow(dc, CPoint(10, 2), CSize(4, 6)); },
       {{10, 2, 0}, {7, 5, 0}, {6, 5, kPaper}, {9, 6, 0}, {11, 11, 0}, {8, 8, kPaper}, {12, 8, kPaper},
        {10, 12, kPaper}}},
      {"down arrow: the shaft above the head",
       [](CDC* dc) { CBaseDrawHelper::DrawDnArrow(dc, CPoint(10, 20), CSize(4, 6)); },
       {{10, 20, 0}, {7, 17, 0}, {10, 21, kPaper}, {9, 16, 0}, {11, 11, 0}, {10, 10, kPaper}, {8, 14, kPaper}}},
      {"arrow button: two framed halves with their triangles",
       [](CDC* dc) { CBaseDrawHelper::DrawArrowButton(dc, CRect(0, 0, 16, 24), 0, 0, 0); },
       {{0, 0, Sys(COLOR_WINDOWTEXT)}, {15, 11, Sys(COLOR_WINDOWTEXT)}, {0, 12, Sys(COLOR_WINDOWTEXT)},
        {15, 23, Sys(COLOR_WINDOWTEXT)}, {1, 1, Sys(COLOR_3DHIGHLIGHT)}, {8, 4, 0}, {5, 7, 0},
        {4, 7, Sys(COLOR_BTNFACE)}, {8, 3, Sys(COLOR_BTNFACE)}, {8, 19, 0}, {5, 16, 0},
        {8, 20, Sys(COLOR_BTNFACE)}, {8, 15, Sys(COLOR_BTNFACE)}, {16, 5, kPaper}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh canvas for each row keeps the pixels of one drawing from satisfying the checks of
    // the next.
    Canvas canvas(24, 24);
    c.draw(&canvas.dc);
    // Without this branch a row with no pixels would pass without checking anything.
    if (c.pixels.empty()) {
      EXPECT_TRUE(canvas.Untouched());
    }
    for (const Pixel& p : c.pixels)
      EXPECT_EQ(Hex(canvas.At(p.x, p.y)), Hex(p.colour)) << "at " << p.x << ", " << p.y;
  }
}

// The five bands on a face 100 pixels high: the first row of each band is its start colour.
TEST(DrawingTest, GradientFaceBands) {
  // The rows are counted from the top of the face. With the default fractions the bands are 10, 5,
  // 30, 40 and 15 rows high; with four fractions of 0.2 they are 20 each. The last band has no
  // fraction of its own and takes what is left.
  struct Case {
    const char* name;
    std::function<void(CDC*, CRect)> draw;
    int band2, band3, solidTop, band5;  // first rows
  } cases[] = {
      {"default fractions", [](CDC* dc, CRect r) { CBaseDrawHelper::DrawGradientFace(dc, r, kFace); }, 10, 15, 45,
       85},
      {"fractions 0.2 each",
       [](CDC* dc, CRect r) { CBaseDrawHelper::DrawGradientFace(dc, r, kFace, 0.2f, 0.2f, 0.2f, 0.2f); }, 20, 40,
       60, 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The face covers canvas rows 5 to 104, which leaves five rows of paper above and below to
    // show any drawing outside it.
    Canvas canvas(10, 110);
    c.draw(&canvas.dc, CRect(0, 5, 10, 105));
    // Turns a row of the face into a row of the canvas, so that the numbers of the table can be
    // used directly.
    auto row = [&](int y) { return Hex(canvas.At(4, 5 + y)); };
    EXPECT_EQ(Hex(canvas.At(4, 4)), Hex(kPaper));
    EXPECT_EQ(Hex(canvas.At(4, 105)), Hex(kPaper));
    EXPECT_EQ(row(0), Hex(Sys(COLOR_WINDOW)));
    EXPECT_NE(row(c.band2 - 1), Hex(Sys(COLOR_WINDOW)));  // on its way to the face
    EXPECT_EQ(row(c.band2), Hex(kFace));
    EXPECT_EQ(row(c.band3), Hex(kFaceDarker));
    // The fourth band is the only one in a single colour, so each of its rows is checked, 45 to 84
    // with the default fractions.
    for (int y = c.solidTop; y < c.band5; ++y) EXPECT_EQ(row(y), Hex(kFace)) << "row " << y;
    EXPECT_NE(row(c.solidTop - 1), Hex(kFace));  // the end of the way back from the darker colour
    // The last band starts from the face colour itself, so there is no visible step where the
    // solid band ends.
    EXPECT_EQ(row(c.band5), Hex(kFace));
    // The last band lightens toward LightenColor(150): every channel above the face's.
    const COLORREF last = canvas.At(4, 104);
    EXPECT_GT(GetRValue(last), GetRValue(kFace));
    EXPECT_GT(GetGValue(last), GetGValue(kFace));
    EXPECT_GT(GetBValue(last), GetBValue(kFace));
    EXPECT_LE(GetBValue(last), GetBValue(kFaceLighter));
  }
  // A face of no height, or upside down, draws nothing.
  Canvas flat(10, 20);
  // The first rectangle has top and bottom both at 10; the second has its top at 15 and its bottom
  // at 5, a height of -10.
  CBaseDrawHelper::DrawGradientFace(&flat.dc, CRect(0, 10, 10, 10), kFace);
  CBaseDrawHelper::DrawGradientFace(&flat.dc, CRect(0, 15, 10, 5), kFace);
  EXPECT_TRUE(flat.Untouched());
}

// The form's background: plain for display kind 0, a gradient face for any other kind.
TEST(DrawingTest, FormBackgroundByDisplayKind) {
  // The form has no window here. The colour and the display kind set on the object are enough,
  // because the background is drawn into the context passed in.
  CBaseForm form;
  form.SetBackgroundColor(kFace);
  Canvas plain(10, 100);
  // No display kind has been set yet, so this also shows that a new form starts out plain. The
  // first and last rows are compared because a gradient would make row 0 the window colour.
  form.DrawBackground(&plain.dc, CRect(0, 0, 10, 100));
  EXPECT_EQ(Hex(plain.At(4, 0)), Hex(kFace));
  EXPECT_EQ(Hex(plain.At(4, 99)), Hex(kFace));
  form.SetBKDSPKind(2);
  Canvas gradient(10, 100);
  form.DrawBackground(&gradient.dc, CRect(0, 0, 10, 100));
  // These rows follow the default fractions on a height of 100: row 0 starts the first band, row
  // 15 the third, and row 60 lies in the solid band from 45 to 84.
  EXPECT_EQ(Hex(gradient.At(4, 0)), Hex(Sys(COLOR_WINDOW)));
  EXPECT_EQ(Hex(gradient.At(4, 15)), Hex(kFaceDarker));
  EXPECT_EQ(Hex(gradient.At(4, 60)), Hex(kFace));
}

TEST(DrawingTest, DarkenAndLighten) {
  // Darkening by n leaves (255 - n) / 255 of a channel, so 255 darkened by 70 gives 185.
  // Lightening by n adds n / 255 of the distance to 255, so 0 lightened by 150 gives 150. An
  // amount over 255 overshoots: 255 darkened by 300 comes to -45, and 100 lightened by 300 to
  // about 282, which is why the results are held to the range of a channel.
  struct {
    int amount;
    COLORREF in;
    bool darken;
    COLORREF out;
  } cases[] = {
      {70, RGB(255, 255, 255), true, RGB(185, 185, 185)},
      {150, RGB(0, 0, 0), false, RGB(150, 150, 150)},
      {0, kFace, true, kFace},
      {150, kFace, false, kFaceLighter},
      {300, RGB(255, 255, 255), true, RGB(0, 0, 0)},      // held to 0
      {300, RGB(100, 100, 100), false, RGB(255, 255, 255)},  // held to 255
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.amount);
    const COLORREF got = c.darken ? CBaseDrawHelper::DarkenColor(c.amount, c.in)
                                  : CBaseDrawHelper::LightenColor(c.amount, c.in);
    EXPECT_EQ(Hex(got), Hex(c.out));
  }
}

// With a font of height -16, H is 16 and q 2; in (0, 0, 40, 40) the vertices are the
// pixels below, and the pixels just beyond them stay paper.
TEST(DrawingTest, PriceMarksFollowTheFontHeight) {
  // The rectangle's centre is (20, 20). The limit marks are centred on x = 22, one q to the right,
  // and the plain marks on x = 24, two q to the right. All of them reach 8 pixels, half of H, to
  // either side. Each down mark is its up mark mirrored at y = 20: the limit tip at y = 14 becomes
  // 26, and the wings at 18 move to 22.
  struct Case {
    const char* name;
    void (*draw)(CDC*, CRect, COLORREF);
    std::vector<POINT> inside, outside;
  } cases[] = {
      {"up limit", CBaseDrawHelper::DrawUpLimitMark,
       {{22, 14}, {14, 18}, {30, 18}, {20, 26}, {24, 26}, {20, 22}, {24, 22}},
       {{22, 13}, {13, 18}, {31, 18}, {22, 27}, {19, 22}, {25, 22}}},
      {"down limit", CBaseDrawHelper::DrawDownLimitMark,
       {{22, 26}, {14, 22}, {30, 22}, {20, 14}, {24, 14}, {20, 18}},
       {{22, 27}, {13, 22}, {31, 22}, {22, 13}, {19, 18}}},
      {"up", CBaseDrawHelper::DrawUpMark, {{24, 16}, {16, 24}, {32, 24}, {24, 20}},
       {{24, 15}, {15, 24}, {33, 24}, {24, 25}}},
      {"down", CBaseDrawHelper::DrawDownMark, {{24, 24}, {16, 16}, {32, 16}, {24, 20}},
       {{24, 25}, {15, 16}, {33, 16}, {24, 15}}},
  };
  LOGFONT lf{};
  // A negative height asks GDI for the height of the characters without the internal leading, so
  // the size is 16 whichever face is chosen.
  lf.lfHeight = -16;
  CFont font;
  ASSERT_TRUE(font.CreateFontIndirect(&lf));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas canvas(40, 40);
    // The mark routines take no size, so the font has to be selected before the drawing call for
    // the expected pixels to hold.
    CFont* oldFont = canvas.dc.SelectObject(&font);
    // The handles are noted just before the call, so the comparison below covers only what the
    // mark routine itself selects.
    HGDIOBJ pen = ::GetCurrentObject(canvas.dc, OBJ_PEN), brush = ::GetCurrentObject(canvas.dc, OBJ_BRUSH);
    c.draw(&canvas.dc, CRect(0, 0, 40, 40), kMark);
    for (POINT p : c.inside) EXPECT_EQ(Hex(canvas.At(p.x, p.y)), Hex(kMark)) << "at " << p.x << ", " << p.y;
    for (POINT p : c.outside) EXPECT_EQ(Hex(canvas.At(p.x, p.y)), Hex(kPaper)) << "at " << p.x << ", " << p.y;
    // The pen and brush of the mark are released.
    EXPECT_EQ(::GetCurrentObject(canvas.dc, OBJ_PEN), pen);
    EXPECT_EQ(::GetCurrentObject(canvas.dc, OBJ_BRUSH), brush);
    // The font is shared by all cases and outlives each canvas, so it is taken out of the context
    // before that canvas goes away.
    canvas.dc.SelectObject(oldFont);
  }
}

// A huge size from a damaged form draws what is visible and returns.
TEST(DrawingTest, HugeTrianglesStopAtTheClipBox) {
  // A width of 20 makes 5 rows, so this width would make over 500 million, nearly all of them off
  // the canvas. The visible parts must still be right: the triangle's row 23 is three below its
  // apex and so reaches x = 9, and the arrow's head, with its tip at y = 3, goes up through row 0.
  Canvas canvas(24, 24);
  CBaseDrawHelper::DrawUpTriangle(&canvas.dc, CPoint(12, 20), CSize(0x7FFFFFF0, 1));
  CBaseDrawHelper::DrawDnArrow(&canvas.dc, CPoint(12, 3), CSize(0x7FFFFFF0, 0x7FFFFFF0));
  EXPECT_EQ(canvas.At(12, 20), 0u);
  EXPECT_EQ(canvas.At(9, 23), 0u);
  EXPECT_EQ(canvas.At(12, 0), 0u);
}

// Paints nothing itself. The red comes from the class brush, with which the default procedure
// erases the background.
LRESULT CALLBACK RedProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

TEST(DrawingTest, LayeredWindowsBecomeOpaque) {
  platform::test::ConfigureDisplay(platform::test::DisplayLayout{});
  // The brush is static because the window class, registered once for the process, keeps using its
  // handle.
  static HBRUSH red = ::CreateSolidBrush(RGB(220, 20, 20));
  // Registering the same class name a second time fails, so the result is kept for the case that
  // the test runs again in one process.
  static bool registered = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = RedProc;
    wc.hbrBackground = red;
    wc.lpszClassName = "LayeredDrawingTest";
    return RegisterClass(&wc) != 0;
  }();
  ASSERT_TRUE(registered);
  HWND layered = CreateWindowEx(WS_EX_LAYERED, "LayeredDrawingTest", "", WS_POPUP | WS_VISIBLE, 50, 60, 40, 30,
                                nullptr, nullptr, nullptr, nullptr);
  HWND plain = CreateWindowEx(0, "LayeredDrawingTest", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                              nullptr);
  ASSERT_TRUE(layered && plain);
  // A layered window stays invisible until its attributes are set, so the screen check further
  // down depends on this call.
  CBaseDrawHelper::SetLayedWndAttributes(layered);
  CBaseDrawHelper::SetLayedWndAttributes(plain);  // not layered: nothing
  // All three start with values other than the expected ones, so a match shows that the call
  // really filled them in.
  COLORREF key = 1;
  BYTE alpha = 0;
  DWORD flags = 0;
  ASSERT_TRUE(GetLayeredWindowAttributes(layered, &key, &alpha, &flags));
  EXPECT_EQ(key, 0u);
  EXPECT_EQ(alpha, 255);
  // LWA_ALPHA alone means that the key of 0 is not in force; with LWA_COLORKEY as well, black
  // pixels would turn transparent.
  EXPECT_EQ(flags, static_cast<DWORD>(LWA_ALPHA));
  // The query fails for a window whose layered attributes were never set, which shows that the
  // helper left the plain window alone.
  EXPECT_FALSE(GetLayeredWindowAttributes(plain, &key, &alpha, &flags));
  // The window has to be painted before the screen is read. It covers x from 50 to 89 and y from
  // 60 to 89, so the pixel read at (70, 75) is in its middle.
  platform::test::PumpMessages();
  UpdateWindow(layered);
  EXPECT_EQ(Hex(platform::test::ReadPixel(70, 75)), Hex(RGB(220, 20, 20)));
  DestroyWindow(layered);
  DestroyWindow(plain);
  // Handles what the two destroyed windows left in the queue, so that it does not reach a later
  // test.
  platform::test::PumpMessages();
}

}  // namespace drawing_test
