// GrayString's masked drawing in a brush, and the printer escapes of the older interface.
#include "gditest.h"

using gditest::Canvas;

namespace graystring_escape_test {

constexpr COLORREF W = RGB(255, 255, 255), R = RGB(255, 0, 0);

BOOL CALLBACK DrawBlock(HDC dc, LPARAM data, int) {
  const RECT* r = reinterpret_cast<const RECT*>(data);
  HGDIOBJ old = SelectObject(dc, GetStockObject(BLACK_BRUSH));
  PatBlt(dc, r->left, r->top, r->right - r->left, r->bottom - r->top, PATCOPY);
  SelectObject(dc, old);
  return TRUE;
}

BOOL CALLBACK Refuse(HDC, LPARAM, int) { return FALSE; }

TEST(GrayString, TextAndProcedureDrawingsTakeTheBrushInsideTheirBox) {
  HBRUSH red = CreateSolidBrush(R);
  {
    // What the procedure draws black lands in the brush, at (x, y); nothing else changes.
    Canvas c(12, 8);
    RECT block{1, 1, 4, 3};
    ASSERT_TRUE(GrayString(c.dc(), red, DrawBlock, reinterpret_cast<LPARAM>(&block), 0, 5, 2, 6, 4));
    EXPECT_EQ(c.Art({{W, '.'}, {R, 'r'}}),
              "............\n"
              "............\n"
              "............\n"
              "......rrr...\n"
              "......rrr...\n"
              "............\n"
              "............\n"
              "............");
    // A failing procedure draws nothing and is the answer.
    EXPECT_FALSE(GrayString(c.dc(), red, Refuse, 0, 0, 0, 0, 12, 8));
    EXPECT_EQ(c.CountNot(W), 6);
  }
  {
    // A text measured from its extent: only brush pixels, all inside the extent.
    Canvas c(80, 30);
    HFONT font = CreateFont(-16, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
    HGDIOBJ old = SelectObject(c.dc(), font);
    SIZE sz{};
    GetTextExtentPoint32(c.dc(), "Hi", 2, &sz);
    ASSERT_TRUE(GrayString(c.dc(), red, nullptr, reinterpret_cast<LPARAM>("Hi"), 0, 4, 3, 0, 0));
    int inside = 0;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 80; ++x) {
        const COLORREF px = c.At(x, y);
        EXPECT_TRUE(px == W || px == R) << x << "," << y;
        if (px == R) {
          EXPECT_TRUE(x >= 4 && x < 4 + sz.cx && y >= 3 && y < 3 + sz.cy) << x << "," << y;
          ++inside;
        }
      }
    EXPECT_GT(inside, 10);
    // Without a brush the text is in the gray-text colour.
    c.Fill(W);
    ASSERT_TRUE(GrayString(c.dc(), nullptr, nullptr, reinterpret_cast<LPARAM>("Hi"), 2, 4, 3, 0, 0));
    const COLORREF gray = GetSysColor(COLOR_GRAYTEXT);
    int grayed = 0;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 80; ++x) {
        EXPECT_TRUE(c.At(x, y) == W || c.At(x, y) == gray) << x << "," << y;
        grayed += c.At(x, y) == gray;
      }
    EXPECT_EQ(grayed, inside);
    SelectObject(c.dc(), old);
    DeleteObject(font);
  }
  DeleteObject(red);
}

int Query(HDC dc, int escape) { return Escape(dc, QUERYESCSUPPORT, sizeof escape, reinterpret_cast<LPCSTR>(&escape), nullptr); }

TEST(Escape, PrinterEscapesOnAPrinterOnly) {
  gditest::TempDir tmp;
  HDC printer = CreateDC("WINSPOOL", "PDF", nullptr, nullptr);
  ASSERT_NE(printer, nullptr);
  for (int e : {NEWFRAME, ABORTDOC, STARTDOC, ENDDOC, GETPHYSPAGESIZE, GETPRINTINGOFFSET}) EXPECT_EQ(Query(printer, e), 1) << e;
  EXPECT_EQ(Query(printer, 999), 0);
  POINT size{}, offset{-1, -1};
  EXPECT_EQ(Escape(printer, GETPHYSPAGESIZE, 0, nullptr, &size), 1);
  EXPECT_EQ(size.x, GetDeviceCaps(printer, PHYSICALWIDTH));
  EXPECT_EQ(size.y, GetDeviceCaps(printer, PHYSICALHEIGHT));
  EXPECT_GT(size.x, 0);
  EXPECT_EQ(Escape(printer, GETPRINTINGOFFSET, 0, nullptr, &offset), 1);
  EXPECT_EQ(offset.x, GetDeviceCaps(printer, PHYSICALOFFSETX));

  // A document of two pages: NEWFRAME closes the first and opens the next.
  const std::string out = tmp.File("frames.pdf");
  DOCINFOA di{sizeof(di), "frames", out.c_str(), nullptr, 0};
  ASSERT_GT(StartDoc(printer, &di), 0);
  ASSERT_GT(StartPage(printer), 0);
  EXPECT_EQ(Escape(printer, NEWFRAME, 0, nullptr, nullptr), 1);
  EXPECT_GT(Escape(printer, ENDDOC, 0, nullptr, nullptr), 0);
  const std::string pdf = gditest::ReadAll(out);
  size_t pages = 0;
  for (size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
    pages += pdf.compare(at, 12, "/Type /Pages") != 0;
  EXPECT_EQ(pages, 2u);
  // Ending again fails: the job is gone.
  EXPECT_EQ(Escape(printer, ENDDOC, 0, nullptr, nullptr), SP_ERROR);
  DeleteDC(printer);

  // A screen or memory DC supports none of them.
  Canvas c(4, 4);
  EXPECT_EQ(Query(c.dc(), GETPHYSPAGESIZE), 0);
  EXPECT_EQ(Escape(c.dc(), GETPHYSPAGESIZE, 0, nullptr, &size), 0);
  EXPECT_EQ(Escape(c.dc(), NEWFRAME, 0, nullptr, nullptr), 0);
}

}  // namespace graystring_escape_test
