// Text: extents and metrics measured from the substituted fonts, drawing with colours
// and background modes, DrawText's breaking, ellipses and rectangle calculation.
#include "gditest.h"

using gditest::Canvas;

namespace {

// Measures and draws text on a small white canvas and checks single pixels, pixel counts and
// returned sizes. Expected widths mostly come from Extent(), which measures with whatever font and
// spacing the DC holds at that moment, so a setting changed in mid-test affects later
// measurements. Each test gets a new fixture, hence a new canvas, and DC settings do not carry
// over. The East Asian font test works without the fixture and draws on canvases of its own
// through Ink().
constexpr COLORREF W = RGB(255, 255, 255), K = RGB(0, 0, 0);

// A negative height asks for the character height without internal leading, a positive one for the
// whole cell. The caller owns the font and deletes it once it is no longer selected.
HFONT Font(const char* face, int height, int weight = FW_NORMAL) {
  return CreateFont(height, 0, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET, 0, 0, DEFAULT_QUALITY, 0, face);
}

class Text : public ::testing::Test {
 protected:
  void SetUp() override {
    font_ = Font("Tahoma", -13);
    old_ = SelectObject(canvas_.dc(), font_);
  }
  void TearDown() override {
    // The old font goes back first, because a font must not be deleted while a DC has it selected.
    SelectObject(canvas_.dc(), old_);
    DeleteObject(font_);
  }
  SIZE Extent(const char* s) {
    SIZE sz{};
    GetTextExtentPoint32(canvas_.dc(), s, static_cast<int>(strlen(s)), &sz);
    return sz;
  }
  Canvas canvas_{200, 60};
  HFONT font_;
  HGDIOBJ old_;
};

TEST_F(Text, MetricsFollowTheLogicalHeight) {
  TEXTMETRICA tm{};
  ASSERT_TRUE(GetTextMetrics(canvas_.dc(), &tm));
  EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
  EXPECT_GE(tm.tmHeight, 13);
  // The font was made with height -13, so whatever the cell has beyond 13 is internal leading: a
  // cell of 16 would give 3.
  EXPECT_EQ(tm.tmInternalLeading, tm.tmHeight - 13);
  // A positive height asks for the cell height.
  HFONT cell = Font("Tahoma", 20);
  HGDIOBJ old = SelectObject(canvas_.dc(), cell);
  GetTextMetrics(canvas_.dc(), &tm);
  EXPECT_EQ(tm.tmHeight, 20);
  char face[LF_FACESIZE];
  GetTextFace(canvas_.dc(), sizeof(face), face);
  EXPECT_STREQ(face, "Tahoma");
  SelectObject(canvas_.dc(), old);
  DeleteObject(cell);
}

TEST_F(Text, ExtentsAddUpAndCharWidthsAgree) {
  SIZE a = Extent("AB"), b = Extent("ABAB");
  EXPECT_GT(a.cx, 0);
  EXPECT_NEAR(b.cx, 2 * a.cx, 1);
  int fit = 0, dx[4] = {};
  SIZE total{};
  // The limit is exactly the width of "AB", so two of the four characters fit. dx holds running
  // widths and is filled past the fit, its last entry being the width of the whole string.
  ASSERT_TRUE(GetTextExtentExPoint(canvas_.dc(), "ABAB", 4, a.cx, &fit, dx, &total));
  EXPECT_EQ(fit, 2);
  EXPECT_EQ(dx[3], total.cx);
  INT w[2];
  GetCharWidth32(canvas_.dc(), 'A', 'B', w);
  EXPECT_NEAR(w[0] + w[1], a.cx, 1);
  SetTextCharacterExtra(canvas_.dc(), 3);
  // The extra space follows each character, the last included: 2 * 3 = 6. It stays set on the DC,
  // so this check comes last.
  EXPECT_EQ(Extent("AB").cx, a.cx + 6);
}

TEST_F(Text, OpaqueAndTransparentBackgrounds) {
  SetBkColor(canvas_.dc(), RGB(0, 0, 255));
  SetTextColor(canvas_.dc(), RGB(255, 0, 0));
  SIZE s = Extent("Hi");
  TextOut(canvas_.dc(), 10, 10, "Hi", 2);
  // The cell is filled with the background; some pixels carry the text colour.
  EXPECT_EQ(canvas_.At(10, 10), RGB(0, 0, 255));
  // The cell is half-open: its last column is 10 + s.cx - 1, and 10 + s.cx is already outside.
  EXPECT_EQ(canvas_.At(10 + s.cx - 1, 10 + s.cy - 1), RGB(0, 0, 255));
  EXPECT_EQ(canvas_.At(10 + s.cx, 10), W);
  int red = 0;
  for (int y = 10; y < 10 + s.cy; ++y)
    for (int x = 10; x < 10 + s.cx; ++x) {
      COLORREF c = canvas_.At(x, y);
      // Smoothed edges blend red into blue, so a pixel counts when red dominates, not only when it
      // is pure red.
      if (GetRValue(c) > 128 && GetBValue(c) < 128) ++red;
    }
  EXPECT_GT(red, 5);
  canvas_.Fill(W);
  SetBkMode(canvas_.dc(), TRANSPARENT);
  TextOut(canvas_.dc(), 10, 10, "Hi", 2);
  EXPECT_EQ(canvas_.At(10, 10), W);
}

TEST_F(Text, ExtTextOutOpaqueClippedAndAligned) {
  RECT r{0, 0, 20, 20};
  SetBkColor(canvas_.dc(), RGB(0, 255, 0));
  ExtTextOut(canvas_.dc(), 5, 5, ETO_OPAQUE | ETO_CLIPPED, &r, "WWWWWWWW", 8, nullptr);
  // The text starts at (5, 5), so only the rectangle fill of ETO_OPAQUE can have coloured this
  // corner.
  EXPECT_EQ(canvas_.At(0, 0), RGB(0, 255, 0));
  EXPECT_EQ(canvas_.At(19, 19), RGB(0, 255, 0));
  for (int y = 0; y < 60; ++y)
    for (int x = 20; x < 200; ++x) ASSERT_EQ(canvas_.At(x, y), W) << x << "," << y;
  // Right alignment: the text ends at the reference point.
  canvas_.Fill(W);
  SetTextAlign(canvas_.dc(), TA_RIGHT | TA_TOP);
  SetBkMode(canvas_.dc(), OPAQUE);
  SetBkColor(canvas_.dc(), K);
  TextOut(canvas_.dc(), 100, 0, "x", 1);
  EXPECT_EQ(canvas_.At(99, 0), K);
  EXPECT_EQ(canvas_.At(100, 0), W);
  // Spacing arrays place each character.
  canvas_.Fill(W);
  SetTextAlign(canvas_.dc(), TA_LEFT | TA_TOP);
  INT dx[3] = {30, 30, 30};
  // Three advances of 30 make a cell from 0 to 89, still filled with the black background set
  // above.
  ExtTextOut(canvas_.dc(), 0, 0, 0, nullptr, "iii", 3, dx);
  EXPECT_EQ(canvas_.At(89, 0), K);
  EXPECT_EQ(canvas_.At(90, 0), W);
}

TEST_F(Text, EndEllipsisShortensToTheMeasuredWidth) {
  char text[64] = "The quick brown fox jumps over the lazy dog";
  // Measured before drawing, since DT_MODIFYSTRING overwrites text with the shortened string.
  int full = Extent(text).cx;
  RECT r{0, 0, full / 2, 20};
  DrawTextEx(canvas_.dc(), text, -1, &r, DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING, nullptr);
  std::string shown = text;
  ASSERT_GE(shown.size(), 3u);
  EXPECT_EQ(shown.substr(shown.size() - 3), "...");
  EXPECT_LE(Extent(text).cx, full / 2);
  // One character more would not fit.
  std::string head = shown.substr(0, shown.size() - 3);
  // Rebuilt from the literal because text no longer holds the full sentence. If this longer
  // version also fitted, the cut would have come too early.
  std::string longer = std::string("The quick brown fox jumps over the lazy dog").substr(0, head.size() + 1) + "...";
  EXPECT_GT(Extent(longer.c_str()).cx, full / 2);
  // Text that fits is left alone.
  char shortText[16] = "fox";
  RECT wide{0, 0, 190, 20};
  DrawTextEx(canvas_.dc(), shortText, -1, &wide, DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING, nullptr);
  EXPECT_STREQ(shortText, "fox");
}

TEST_F(Text, PathEllipsisKeepsTheFileName) {
  char path[128] = "C:\\Program Files\\Terminal\\SysFiles\\Default\\config.ini";
  // Room for a shortened path with its file name, plus two pixels of slack, but not for the full
  // path.
  int w = Extent("C:\\Pro...\\config.ini").cx + 2;
  RECT r{0, 0, w, 20};
  DrawTextEx(canvas_.dc(), path, -1, &r, DT_SINGLELINE | DT_PATH_ELLIPSIS | DT_MODIFYSTRING, nullptr);
  std::string s = path;
  EXPECT_NE(s.find("..."), std::string::npos);
  EXPECT_EQ(s.substr(s.size() - 11), "\\config.ini");
  EXPECT_LE(Extent(path).cx, w);
}

TEST_F(Text, CalcRectOfAWrappedParagraph) {
  const char* para = "one two three four five six seven eight nine ten eleven twelve";
  TEXTMETRICA tm;
  GetTextMetrics(canvas_.dc(), &tm);
  int width = Extent("three four five").cx;
  RECT r{0, 0, width, 0};
  // DT_CALCRECT draws nothing: it returns the height and writes the size into r. With top at 0,
  // bottom equals that height.
  int h = DrawText(canvas_.dc(), para, -1, &r, DT_WORDBREAK | DT_CALCRECT);
  EXPECT_EQ(h % tm.tmHeight, 0);
  int lines = h / tm.tmHeight;
  EXPECT_GE(lines, 3);
  EXPECT_EQ(r.bottom, h);
  EXPECT_LE(r.right, width);
  // The same lines drawn with a wide rectangle need fewer rows.
  RECT wide{0, 0, 4 * width, 0};
  int h2 = DrawText(canvas_.dc(), para, -1, &wide, DT_WORDBREAK | DT_CALCRECT);
  EXPECT_LT(h2, h);
  // Single line: the rectangle's width is the text's.
  RECT one{0, 0, 1, 0};
  DrawText(canvas_.dc(), "abc", -1, &one, DT_SINGLELINE | DT_CALCRECT);
  EXPECT_EQ(one.right, Extent("abc").cx);
  EXPECT_EQ(one.bottom, tm.tmHeight);
}

TEST_F(Text, DrawTextAlignsAndHandlesPrefixes) {
  SetBkMode(canvas_.dc(), TRANSPARENT);
  RECT r{0, 0, 200, 60};
  int h = DrawText(canvas_.dc(), "&Save", -1, &r, DT_SINGLELINE | DT_RIGHT | DT_BOTTOM);
  // The result runs from the rectangle's top to the text's bottom, so bottom alignment gives 60
  // and not one line's height.
  EXPECT_EQ(h, 60);
  // Nothing drawn in the top half, something at the bottom right.
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 200; ++x) ASSERT_EQ(canvas_.At(x, y), W);
  int dark = 0;
  for (int y = 40; y < 60; ++y)
    for (int x = 150; x < 200; ++x)
      if (canvas_.At(x, y) != W) ++dark;
  EXPECT_GT(dark, 10);
  // The prefix is removed from the measured text.
  RECT a{0, 0, 1, 0}, b{0, 0, 1, 0};
  DrawText(canvas_.dc(), "&Save", -1, &a, DT_SINGLELINE | DT_CALCRECT);
  DrawText(canvas_.dc(), "Save", -1, &b, DT_SINGLELINE | DT_CALCRECT);
  EXPECT_EQ(a.right, b.right);
  // With DT_NOPREFIX the ampersand is an ordinary character and adds its own width.
  DrawText(canvas_.dc(), "&Save", -1, &a, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
  EXPECT_GT(a.right, b.right);
}

// Returns how many pixels the text changed on a fresh canvas. Unequal counts for the same text
// prove that two faces drew it differently.
int Ink(HDC dc, const char* face, const char* text) {
  Canvas c(200, 40);
  HFONT f = Font(face, -20);
  HGDIOBJ old = SelectObject(c.dc(), f);
  SetBkMode(c.dc(), TRANSPARENT);
  TextOut(c.dc(), 2, 2, text, static_cast<int>(strlen(text)));
  SelectObject(c.dc(), old);
  DeleteObject(f);
  (void)dc;
  return c.CountNot(W);
}

TEST(TextFonts, ChineseAndKoreanRenderInTheirFonts) {
  // Narrow literals are in the system code page.
  EXPECT_GT(Ink(nullptr, "宋体", "行情报价"), 50);
  EXPECT_GT(Ink(nullptr, "黑体", "行情报价"), 50);
  EXPECT_GT(Ink(nullptr, "굴림", "주문 체결"), 50);
  // The substituted faces differ in shape.
  EXPECT_NE(Ink(nullptr, "宋体", "行情报价"), Ink(nullptr, "黑体", "行情报价"));
  LOGFONTA want{};
  want.lfCharSet = DEFAULT_CHARSET;
  std::strcpy(want.lfFaceName, "宋体");
  int seen = 0;
  EnumFontFamiliesEx(
      nullptr, &want,
      [](const LOGFONTA* lf, const TEXTMETRICA* tm, DWORD type, LPARAM data) -> int {
        // A lambda used as a C callback cannot capture, so the counter travels through the LPARAM.
        ++*reinterpret_cast<int*>(data);
        EXPECT_STREQ(lf->lfFaceName, "宋体");
        EXPECT_GT(tm->tmHeight, 0);
        EXPECT_EQ(type, static_cast<DWORD>(TRUETYPE_FONTTYPE));
        // Non-zero continues the enumeration; stopping here would hide a second report of the face
        // from the count.
        return 1;
      },
      reinterpret_cast<LPARAM>(&seen), 0);
  EXPECT_EQ(seen, 1);
}

}  // namespace
