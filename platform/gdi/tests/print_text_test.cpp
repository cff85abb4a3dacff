// Printed pages carry their text as PDF text (fonts and text-showing operators), unless
// something drew over the text before the page ended.
#include <zlib.h>

#include "gditest.h"

namespace {

// The PDF's content with every Flate stream inflated in place.
std::string Inflated(const std::string& pdf) {
  std::string out;
  size_t at = 0;
  while (true) {
    size_t s = pdf.find("stream", at);
    if (s == std::string::npos) break;
    size_t begin = s + 6;
    if (begin < pdf.size() && pdf[begin] == '\r') ++begin;
    if (begin < pdf.size() && pdf[begin] == '\n') ++begin;
    size_t end = pdf.find("endstream", begin);
    if (end == std::string::npos) break;
    out.append(pdf, at, begin - at);
    std::string body = pdf.substr(begin, end - begin);
    z_stream z{};
    std::string plain;
    if (inflateInit(&z) == Z_OK) {
      z.next_in = reinterpret_cast<Bytef*>(body.data());
      z.avail_in = static_cast<uInt>(body.size());
      char buf[65536];
      int rc;
      do {
        z.next_out = reinterpret_cast<Bytef*>(buf);
        z.avail_out = sizeof buf;
        rc = inflate(&z, Z_NO_FLUSH);
        plain.append(buf, sizeof buf - z.avail_out);
      } while (rc == Z_OK);
      inflateEnd(&z);
    }
    out += plain.empty() ? body : plain;
    at = end;
  }
  out.append(pdf, at, std::string::npos);
  return out;
}

bool ShowsText(const std::string& content) {
  for (const char* op : {"Tj", "TJ"}) {
    for (size_t p = content.find(op); p != std::string::npos; p = content.find(op, p + 1)) {
      char before = p ? content[p - 1] : ' ';
      char after = p + 2 < content.size() ? content[p + 2] : ' ';
      if ((before == ' ' || before == ']' || before == '>' || before == ')') && (after == '\n' || after == ' ' || after == '\r'))
        return true;
    }
  }
  return false;
}

// Prints one page with `draw` and returns the inflated PDF.
template <class F>
std::string PrintPage(const gditest::TempDir& tmp, const char* name, F draw) {
  HDC dc = CreateDC("WINSPOOL", "PDF", nullptr, nullptr);
  EXPECT_NE(dc, nullptr);
  std::string out = tmp.File(name);
  DOCINFOA di{sizeof(di), "statement", out.c_str(), nullptr, 0};
  EXPECT_GT(StartDoc(dc, &di), 0);
  StartPage(dc);
  draw(dc);
  EndPage(dc);
  EXPECT_GT(EndDoc(dc), 0);
  DeleteDC(dc);
  return Inflated(gditest::ReadAll(out));
}

TEST(PrintText, TextReachesThePdfAsTextWithItsFont) {
  gditest::TempDir tmp;
  HFONT font = CreateFont(-40, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
  std::string pdf = PrintPage(tmp, "text.pdf", [&](HDC dc) {
    HGDIOBJ old = SelectObject(dc, font);
    RECT band{100, 100, 1200, 200};
    FillRect(dc, &band, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, 120, 120, "Settlement statement", 20);
    SelectObject(dc, old);
  });
  EXPECT_NE(pdf.find("/Font"), std::string::npos);
  EXPECT_NE(pdf.find("/FontFile"), std::string::npos);  // embedded
  EXPECT_TRUE(ShowsText(pdf));

  // Turned text and a Chinese text go out as text too.
  HFONT turned = CreateFont(-40, 0, 900, 900, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "宋体");
  pdf = PrintPage(tmp, "turned.pdf", [&](HDC dc) {
    HGDIOBJ old = SelectObject(dc, turned);
    TextOut(dc, 300, 1500, "结算单", 6);
    SelectObject(dc, old);
  });
  EXPECT_NE(pdf.find("/Font"), std::string::npos);
  EXPECT_TRUE(ShowsText(pdf));
  DeleteObject(turned);
  DeleteObject(font);
}

TEST(PrintText, TextDrawnOverLaterStaysInThePicture) {
  gditest::TempDir tmp;
  std::string pdf = PrintPage(tmp, "covered.pdf", [](HDC dc) {
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, 120, 120, "Hidden", 6);
    // An inverting blit over the text depends on its pixels: the text must stay raster.
    PatBlt(dc, 100, 100, 600, 100, DSTINVERT);
  });
  EXPECT_FALSE(ShowsText(pdf));
  EXPECT_EQ(pdf.find("/Font"), std::string::npos);
}

}  // namespace
