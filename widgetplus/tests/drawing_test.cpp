// The device-independent bitmap (reading, refusing crafted files, saving, painting) and
// the arrow button drawing.
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "basekit/kitdata.h"
#include "platform/testing/capture.h"
#include "mainframe_fixture.h"
#include "dialogbundle.h"
#include "widgetplus/drawing.h"

namespace {

using wptest::WpTest;

// A bitmap file image built field by field.
struct BmpSpec {
  // The defaults give the smallest plain case: rows of 9 colour bytes padded to 12, two rows, no
  // colour table, so 54 + 24 = 78 bytes.
  WORD bits = 24;
  LONG width = 3;
  // A negative height marks a top-down image in the header; MakeBmp sizes the pixels by its
  // absolute value.
  LONG height = 2;
  // Kept apart from clrUsed so that a file can carry 256 entries while its header says 0, which
  // stands for the full count of the bit depth.
  DWORD colours = 0;  // colour table entries written
  DWORD clrUsed = 0;
  DWORD compression = 0;
  DWORD sizeImage = 0;
};

// Copies the host's byte order, which matches the file format on a little-endian machine. There is
// no range check: the vector must already reach past the field.
void Put16(std::vector<BYTE>& v, size_t at, WORD x) { std::memcpy(&v[at], &x, 2); }
void Put32(std::vector<BYTE>& v, size_t at, DWORD x) { std::memcpy(&v[at], &x, 4); }

// Lays out the 14-byte file header, the 40-byte information header, the colour table and the pixel
// rows without gaps. The header fields come straight from the spec, so they can disagree with the
// data that is written.
std::vector<BYTE> MakeBmp(const BmpSpec& s) {
  // Rows are rounded up to whole 32-bit units: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3
  // units, so 12 bytes.
  const DWORD stride = ((s.bits * (DWORD)s.width + 31) / 32) * 4;
  const DWORD image = stride * (DWORD)(s.height < 0 ? -s.height : s.height);
  const DWORD off = 14 + 40 + 4 * s.colours;
  std::vector<BYTE> v(off + image, 0);
  v[0] = 'B';
  v[1] = 'M';
  Put32(v, 2, (DWORD)v.size());
  // The crafted cases below patch these same offsets: 10 pixel offset, 14 header size, 18 width,
  // 22 height, 26 planes, 28 bit count, 30 compression, 34 image size, 46 colours used.
  Put32(v, 10, off);
  Put32(v, 14, 40);
  Put32(v, 18, (DWORD)s.width);
  Put32(v, 22, (DWORD)s.height);
  Put16(v, 26, 1);
  Put16(v, 28, s.bits);
  Put32(v, 30, s.compression);
  Put32(v, 34, s.sizeImage);
  Put32(v, 46, s.clrUsed);
  // The three channels differ so that swapped ones show up. Entry 10 is red 30, green 245, blue
  // 10; red wraps in a byte, so entry 100 gets 300 - 256 = 44. The fourth byte stays 0.
  for (DWORD i = 0; i < s.colours; ++i) {
    v[54 + 4 * i] = (BYTE)i;            // blue
    v[54 + 4 * i + 1] = (BYTE)(255 - i);  // green
    v[54 + 4 * i + 2] = (BYTE)(i * 3);  // red
  }
  // A ramp that can be computed from the position: bytes 0, 1 and 2 are 1, 8 and 15, and it
  // repeats after 256 bytes. Row padding is filled as well.
  for (DWORD i = 0; i < image; ++i) v[off + i] = (BYTE)(i * 7 + 1);
  return v;
}

// Takes the bytes by value and frees them on return, so whatever a test later asks of the bitmap
// has to come from the bitmap's own copy.
DWORD ReadBytes(CDib& dib, std::vector<BYTE> bytes) {
  CMemFile mem(bytes.data(), (UINT)bytes.size());
  DWORD n = dib.Read(mem);
  // Lets go of the buffer, which belongs to the vector.
  mem.Detach();
  return n;
}

TEST(Dib, ReadsA24BitBitmapWithoutPalette) {
  CDib dib;
  std::vector<BYTE> file = MakeBmp({});
  EXPECT_EQ(ReadBytes(dib, file), file.size());
  EXPECT_TRUE(dib.IsValid());
  EXPECT_EQ(dib.Width(), 3u);
  EXPECT_EQ(dib.Height(), 2u);
  // At 24 bits the pixels hold their colours themselves, so there is no table to count and no
  // palette to build.
  EXPECT_EQ(dib.NumColors(), 0);
  EXPECT_EQ(dib.PaletteSize(), 0);
  EXPECT_EQ(dib.GetPalette(), nullptr);
  EXPECT_TRUE(dib.GetReadError().IsEmpty());
}

TEST(Dib, EightBitBitmapGetsItsPalette) {
  CDib dib;
  BmpSpec s;
  s.bits = 8;
  s.colours = 256;
  ASSERT_GT(ReadBytes(dib, MakeBmp(s)), 0u);
  // clrUsed is 0 here, so the count comes from the bit depth: 2 to the 8th is 256, at 4 bytes an
  // entry 1024.
  EXPECT_EQ(dib.NumColors(), 256);
  EXPECT_EQ(dib.PaletteSize(), 1024);
  ASSERT_NE(dib.GetPalette(), nullptr);
  PALETTEENTRY e[2];
  // Entry 10 proves that the file's blue, green, red order is turned into the palette's red,
  // green, blue.
  ASSERT_EQ(dib.GetPalette()->GetPaletteEntries(10, 1, e), 1u);
  EXPECT_EQ(e[0].peRed, 30);
  EXPECT_EQ(e[0].peGreen, 245);
  EXPECT_EQ(e[0].peBlue, 10);

  // A short table named by the colours-used count.
  BmpSpec few;
  // Four bits would allow 16 colours; the header's count of 3 limits the table to what the file
  // holds.
  few.bits = 4;
  few.colours = 3;
  few.clrUsed = 3;
  CDib small;
  ASSERT_GT(ReadBytes(small, MakeBmp(few)), 0u);
  EXPECT_EQ(small.NumColors(), 3);
}

// Crafted headers: each is refused with a reason and leaves the object empty.
TEST(Dib, RefusesCraftedFiles) {
  struct Case {
    const char* what;
    // Edits a finished file built from spec, so the rest of the image stays well formed and the
    // refusal comes from the damaged fields.
    std::function<void(std::vector<BYTE>&)> craft;
    BmpSpec spec;
  };
  // The run-length and colour table cases start from this one, since they need 8-bit pixels and a
  // real table.
  BmpSpec eight;
  eight.bits = 8;
  eight.colours = 256;
  // Several values target 32-bit arithmetic. A width of 0x40000000 times 24 bits wraps to 0, which
  // would make the rows seem to fit. 30000 x 30000 needs 90000 * 30000 = 2.7 billion bytes, more
  // than a signed 32-bit number holds. In the case of the table past the offset, pixels start at
  // 70, leaving room for 4 of the 256 entries.
  const Case cases[] = {
      {"not BM", [](std::vector<BYTE>& v) { v[0] = 'M'; v[1] = 'B'; }, {}},
      {"shorter than the file header", [](std::vector<BYTE>& v) { v.resize(10); }, {}},
      {"pixel offset past the end", [](std::vector<BYTE>& v) { Put32(v, 10, 0x7FFFFFF0); }, {}},
      {"pixel offset inside the headers", [](std::vector<BYTE>& v) { Put32(v, 10, 20); }, {}},
      {"information header larger than the file", [](std::vector<BYTE>& v) { Put32(v, 14, 0x7FFFFFFF); }, {}},
      {"information header too small", [](std::vector<BYTE>& v) { Put32(v, 14, 12); }, {}},
      {"no planes", [](std::vector<BYTE>& v) { Put16(v, 26, 0); }, {}},
      {"odd bit count", [](std::vector<BYTE>& v) { Put16(v, 28, 7); }, {}},
      {"zero width", [](std::vector<BYTE>& v) { Put32(v, 18, 0); }, {}},
      {"negative width", [](std::vector<BYTE>& v) { Put32(v, 18, (DWORD)-3); }, {}},
      {"huge width", [](std::vector<BYTE>& v) { Put32(v, 18, 0x40000000); }, {}},
      {"zero height", [](std::vector<BYTE>& v) { Put32(v, 22, 0); }, {}},
      {"huge height", [](std::vector<BYTE>& v) { Put32(v, 22, 0x7FFFFFFF); }, {}},
      {"top-down", [](std::vector<BYTE>& v) { Put32(v, 22, (DWORD)-2); }, {}},
      {"rows larger than the file", [](std::vector<BYTE>& v) { Put32(v, 18, 30000); Put32(v, 22, 30000); }, {}},
      {"truncated pixel rows", [](std::vector<BYTE>& v) { v.resize(v.size() - 1); }, {}},
      {"image size below rows times stride", [](std::vector<BYTE>& v) { Put32(v, 34, 4); }, {}},
      {"bit-field compression", [](std::vector<BYTE>& v) { Put32(v, 30, 3); }, {}},
      {"unknown compression", [](std::vector<BYTE>& v) { Put32(v, 30, 99); }, {}},
      {"run-length without an image size", [](std::vector<BYTE>& v) { Put32(v, 30, 1); }, eight},
      {"run-length size past the end", [](std::vector<BYTE>& v) { Put32(v, 30, 1); Put32(v, 34, 1u << 20); }, eight},
      {"run-length on the wrong bit count", [](std::vector<BYTE>& v) { Put32(v, 30, 2); Put32(v, 34, 8); }, eight},
      {"more colours than 8 bits allow", [](std::vector<BYTE>& v) { Put32(v, 46, 300); }, eight},
      {"colour count far too large", [](std::vector<BYTE>& v) { Put32(v, 46, 0x40000000); }, eight},
      {"colour table past the pixel offset", [](std::vector<BYTE>& v) { Put32(v, 10, 14 + 40 + 16); }, eight},
      {"colours on a deep bitmap past 256", [](std::vector<BYTE>& v) { Put32(v, 46, 257); }, {}},
  };
  for (const Case& c : cases) {
    std::vector<BYTE> file = MakeBmp(c.spec);
    c.craft(file);
    CDib dib;
    ASSERT_GT(ReadBytes(dib, MakeBmp({})), 0u);  // a good bitmap first: a refusal drops it
    // Read reports a refusal by returning 0. The checks after it make sure that nothing of the
    // good bitmap remains and that a reason can be shown.
    EXPECT_EQ(ReadBytes(dib, file), 0u) << c.what;
    EXPECT_FALSE(dib.IsValid()) << c.what;
    EXPECT_EQ(dib.Width(), 0u) << c.what;
    EXPECT_EQ(dib.GetPalette(), nullptr) << c.what;
    EXPECT_FALSE(dib.GetReadError().IsEmpty()) << c.what;
  }
}

TEST(Dib, SavesRowsPaddedToFourBytesAndReadsThemBack) {
  BmpSpec s;
  // One 24-bit pixel takes 3 bytes, so each row needs one byte of padding; five rows make 20
  // bytes.
  s.width = 1;
  s.height = 5;
  std::vector<BYTE> file = MakeBmp(s);
  CDib dib;
  ASSERT_GT(ReadBytes(dib, file), 0u);
  CMemFile out(1024);
  EXPECT_EQ(dib.Save(out), 14u + 40u + 5u * 4u);
  ASSERT_EQ(out.GetLength(), 14u + 40u + 5u * 4u);
  // Detach hands the buffer to the caller, who must free it. The length has to be asked before
  // this, as the file is empty afterwards.
  BYTE* saved = out.Detach();
  std::vector<BYTE> copy(saved, saved + 14 + 40 + 20);
  free(saved);
  Put32(file, 34, 20);  // the writer fills in the image size
  EXPECT_EQ(copy, file);

  CDib none;
  CMemFile empty(64);
  // A bitmap that never read anything writes no bytes and yields no memory block.
  EXPECT_EQ(none.Save(empty), 0u);
  EXPECT_EQ(none.CopyToHandle(), nullptr);
}

TEST(Dib, FileAndGlobalMemoryRoundTrips) {
  char tmpl[] = "/tmp/wt_dib-XXXXXX";
  // mkdtemp replaces the X characters in place, so tmpl is the real folder name from here on.
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string path = std::string(tmpl) + "/picture.bmp";
  BmpSpec s;
  s.bits = 8;
  s.colours = 256;
  // Five 8-bit pixels are padded to 8 bytes, so the file is 54 + 1024 + 3 * 8 = 1102 bytes.
  s.width = 5;
  s.height = 3;
  CDib dib;
  ASSERT_GT(ReadBytes(dib, MakeBmp(s)), 0u);
  {
    // The block closes the file, so its data is written out before it is opened again for reading.
    CFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    EXPECT_GT(dib.Save(f), 0u);
  }
  CDib back;
  {
    CFile f(path.c_str(), CFile::modeRead);
    EXPECT_EQ(back.Read(f), (DWORD)std::filesystem::file_size(path));
  }
  EXPECT_EQ(back.Width(), 5u);
  EXPECT_EQ(back.NumColors(), 256);

  HGLOBAL h = back.CopyToHandle();
  ASSERT_NE(h, nullptr);
  CDib fromMemory;
  // The returned count is compared with the size of the whole block, as with the file size above.
  EXPECT_EQ(fromMemory.ReadFromHandle(h), (DWORD)::GlobalSize(h));
  EXPECT_EQ(fromMemory.Height(), 3u);
  // The block stays the caller's and still holds the image.
  const BYTE* p = static_cast<const BYTE*>(::GlobalLock(h));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p[0], 'B');
  ::GlobalUnlock(h);
  ::GlobalFree(h);
  std::filesystem::remove_all(tmpl);
}

// Paints into a 32-bit memory bitmap and reads pixels back.
class PaintTarget {
 public:
  PaintTarget(int cx, int cy) {
    screen_ = ::GetDC(nullptr);
    dc_.Attach(::CreateCompatibleDC(screen_));
    // Made from the screen's DC: a new memory DC holds a monochrome bitmap, and a bitmap
    // compatible with that would lose the colours.
    bmp_.Attach(::CreateCompatibleBitmap(screen_, cx, cy));
    old_ = dc_.SelectObject(&bmp_);
    // An unlikely colour that marks pixels no drawing has touched.
    dc_.FillSolidRect(0, 0, cx, cy, RGB(1, 2, 3));
  }
  ~PaintTarget() {
    // The old bitmap goes back first because a bitmap cannot be deleted while it is selected, and
    // bmp_ is destroyed before dc_.
    dc_.SelectObject(old_);
    ::ReleaseDC(nullptr, screen_);
  }
  CDC& dc() { return dc_; }

 private:
  HDC screen_;
  CDC dc_;
  CBitmap bmp_;
  CBitmap* old_;
};

TEST(Dib, PaintCopiesOrStretches) {
  // 2 x 2, 24 bits: bottom row blue, red; top row green, white.
  std::vector<BYTE> file = MakeBmp({24, 2, 2});
  // Each pixel is blue, green, red. The two zeros after every six bytes pad the row from 6 to 8.
  const BYTE rows[16] = {255, 0, 0, 0, 0, 255, 0, 0, 0, 255, 0, 255, 255, 255, 0, 0};
  // Without a colour table the pixels start right after the headers, at 14 + 40 = 54.
  std::memcpy(&file[54], rows, 16);
  CDib dib;
  ASSERT_GT(ReadBytes(dib, file), 0u);
  PaintTarget t(8, 8);
  // Source and destination are both 2 x 2, so this is the plain copy; the larger rectangle further
  // down makes Paint stretch.
  CRect src(0, 0, 2, 2), dst(1, 1, 3, 3);
  ASSERT_TRUE(dib.Paint(t.dc().GetSafeHdc(), &dst, &src));
  EXPECT_EQ(t.dc().GetPixel(1, 1), RGB(0, 255, 0));    // top left
  EXPECT_EQ(t.dc().GetPixel(2, 1), RGB(255, 255, 255));
  EXPECT_EQ(t.dc().GetPixel(1, 2), RGB(0, 0, 255));    // bottom left
  EXPECT_EQ(t.dc().GetPixel(2, 2), RGB(255, 0, 0));
  EXPECT_EQ(t.dc().GetPixel(3, 3), RGB(1, 2, 3));      // nothing outside

  CRect big(4, 4, 8, 8);
  ASSERT_TRUE(dib.Paint(t.dc().GetSafeHdc(), &big, &src));
  EXPECT_EQ(t.dc().GetPixel(4, 4), RGB(0, 255, 0));
  EXPECT_EQ(t.dc().GetPixel(7, 7), RGB(255, 0, 0));
  // Each source pixel now covers 2 x 2. Columns 4 and 5 are the left one and rows 6 and 7 the
  // bottom one, so (5, 6) is the bottom left blue.
  EXPECT_EQ(t.dc().GetPixel(5, 6), RGB(0, 0, 255));

  CDib none;
  EXPECT_FALSE(none.Paint(t.dc().GetSafeHdc(), &dst, &src));
}

TEST(ArrowButton, FrameFillAndArrowRows) {
  PaintTarget t(40, 40);
  // 15 x 13 outside: the inside is 13 x 11, so four rows.
  CRect r(0, 0, 15, 13);
  // After the rectangle come the direction, 1 for up and 0 for down, then the enabled, hot and
  // pressed flags.
  DrawArrowButton(&t.dc(), r, 1, TRUE, FALSE, FALSE);
  EXPECT_EQ(t.dc().GetPixel(0, 0), RGB(112, 112, 112));
  EXPECT_EQ(t.dc().GetPixel(14, 12), RGB(77, 77, 77));
  EXPECT_EQ(t.dc().GetPixel(2, 2), RGB(230, 230, 230));
  // Inside (1,1)-(14,12): centre (7, 6); rows 4 to 7, 1 to 7 pixels wide, narrowest on top.
  EXPECT_EQ(t.dc().GetPixel(7, 4), RGB(112, 112, 112));
  EXPECT_EQ(t.dc().GetPixel(6, 4), RGB(230, 230, 230));
  EXPECT_EQ(t.dc().GetPixel(4, 7), RGB(112, 112, 112));
  EXPECT_EQ(t.dc().GetPixel(10, 7), RGB(112, 112, 112));
  EXPECT_EQ(t.dc().GetPixel(3, 7), RGB(230, 230, 230));
  EXPECT_EQ(t.dc().GetPixel(7, 8), RGB(230, 230, 230));
  // Not pressed: light right and bottom edges inside the frame, the right one moved in.
  EXPECT_EQ(t.dc().GetPixel(12, 5), RGB(213, 213, 213));
  EXPECT_EQ(t.dc().GetPixel(5, 11), RGB(213, 213, 213));

  CRect down(20, 0, 35, 13);
  DrawArrowButton(&t.dc(), down, 0, FALSE, FALSE, TRUE);  // disabled: no white, grey arrow, no edges
  EXPECT_EQ(t.dc().GetPixel(27, 4), RGB(165, 165, 165));
  // The inside starts at x 21 and its centre is 27, so the seven-pixel row runs from 24 to 30; at
  // y 7 only 27 is left.
  EXPECT_EQ(t.dc().GetPixel(24, 4), RGB(165, 165, 165));  // widest on top
  EXPECT_EQ(t.dc().GetPixel(27, 7), RGB(165, 165, 165));
  EXPECT_EQ(t.dc().GetPixel(26, 7), RGB(230, 230, 230));
  // The column where the unpressed button has its light right edge; pressed, it keeps the fill
  // colour.
  EXPECT_EQ(t.dc().GetPixel(32, 5), RGB(230, 230, 230));

  CRect hot(0, 20, 15, 33);
  DrawArrowButton(&t.dc(), hot, 1, TRUE, TRUE, TRUE);  // hot and pressed
  // The button's top is at 20, so 21 is the first row inside the frame. Pressed, it is darkest
  // there and along the left edge, and lighter one row further in.
  EXPECT_EQ(t.dc().GetPixel(5, 21), RGB(178, 175, 175));
  EXPECT_EQ(t.dc().GetPixel(1, 25), RGB(178, 175, 175));
  EXPECT_EQ(t.dc().GetPixel(5, 22), RGB(223, 222, 222));
  EXPECT_EQ(t.dc().GetPixel(3, 30), RGB(255, 255, 255));

  // Small buttons: one pixel.
  CRect tiny(20, 20, 25, 24);
  DrawArrowButton(&t.dc(), tiny, 1, FALSE, FALSE, FALSE);
  // The inside is only 3 x 2 pixels, too small for the four rows, so the arrow shrinks to the
  // centre pixel with the fill on both sides.
  EXPECT_EQ(t.dc().GetPixel(22, 22), RGB(165, 165, 165));
  EXPECT_EQ(t.dc().GetPixel(21, 22), RGB(230, 230, 230));
  EXPECT_EQ(t.dc().GetPixel(23, 22), RGB(230, 230, 230));
}

class CShowWnd : public CWnd {
 public:
  // Not owned. It must be set before the window first paints, since the paint code uses it without
  // a check.
  CDib* dib = nullptr;
  std::vector<CString> lines;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_PAINT) return CWnd::WindowProc(message, wParam, lParam);
    // The paint DC also validates the window; without it Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(client, RGB(255, 255, 255));
    // Drawn unscaled with its corner at (8, 8), the offset that the screenshot test adds when it
    // looks for a pixel.
    CRect src(0, 0, (int)dib->Width(), (int)dib->Height()), dst(8, 8, 8 + (int)dib->Width(), 8 + (int)dib->Height());
    dib->Paint(dc.GetSafeHdc(), &dst, &src);
    DrawArrowButton(&dc, CRect(90, 8, 105, 21), 1, TRUE, FALSE, TRUE);
    DrawArrowButton(&dc, CRect(90, 21, 105, 34), 0, TRUE, TRUE, FALSE);
    DrawArrowButton(&dc, CRect(110, 8, 125, 21), 1, FALSE, FALSE, FALSE);
    DrawArrowButton(&dc, CRect(110, 21, 125, 34), 0, FALSE, FALSE, FALSE);
    CFont* old = dc.SelectObject(&TIV_AFX_DATA::GetData().fontNormal);
    dc.SetBkMode(TRANSPARENT);
    // The 48-pixel picture ends at 56, so the text starts below it; four lines at 18 pixels each
    // begin at 64, 82, 100 and 118.
    int y = 64;
    for (const CString& line : lines) {
      dc.TextOut(8, y, line);
      y += 18;
    }
    // The font is shared data and must not stay selected when the DC goes away.
    dc.SelectObject(old);
    return 0;
  }
};

// The refused files' reasons beside the picture, for people to look at.
class DibScreenshotTest : public WpTest {};

TEST_F(DibScreenshotTest, Screenshot) {
  CDib dib;
  BmpSpec s;
  s.bits = 8;
  s.colours = 256;
  // 64 pixels of 8 bits fill a row exactly. Without padding, row * width + x is the true byte
  // position, which the pixel check below relies on.
  s.width = 64;
  s.height = 48;
  ASSERT_GT(ReadBytes(dib, MakeBmp(s)), 0u);
  CShowWnd show;
  show.dib = &dib;
  struct Crafted {
    const char* name;
    size_t at;
    DWORD value;
  } crafted[] = {{"offset 0x7FFFFFF0", 10, 0x7FFFFFF0}, {"header size 0x7FFFFFFF", 14, 0x7FFFFFFF},
                 {"width 0x40000000", 18, 0x40000000}, {"colours used 300", 46, 300}};
  for (const Crafted& c : crafted) {
    std::vector<BYTE> file = MakeBmp(s);
    // Overwrites one 32-bit field at its file offset and leaves the rest intact, so the text shown
    // is the reason for that field.
    Put32(file, c.at, c.value);
    CDib bad;
    EXPECT_EQ(ReadBytes(bad, file), 0u);
    show.lines.push_back(CString(c.name) + ": " + bad.GetReadError());
  }
  // The window is created visible and may paint at once, so the picture and the lines are set
  // before this.
  ASSERT_TRUE(show.CreateEx(0, AfxRegisterWndClass(0), "dib", WS_POPUP | WS_VISIBLE, 50, 50, 520, 150, nullptr, nullptr));
  show.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  Pump();
  std::filesystem::create_directories("screenshots/widgetplus");
  EXPECT_TRUE(platform::test::CaptureWindowToPng(show.GetSafeHwnd(), "screenshots/widgetplus/wt_dib_refused.png"));
  // On the screen the good picture shows each pixel in the colour of its palette entry, the
  // file's last row at the top.
  int wrong = 0;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      // Repeats MakeBmp's ramp with the rows turned over. The top left pixel is byte 47 * 64 =
      // 3008, so its value is 3008 * 7 + 1 = 21057, which is 65 in a byte.
      const BYTE entry = static_cast<BYTE>(((s.height - 1 - y) * s.width + x) * 7 + 1);
      CPoint at(8 + x, 8 + y);
      show.ClientToScreen(&at);
      // Applies the colour table's formula: entry 65 must show as red 195, green 190, blue 65.
      // Mismatches are counted so that a bad picture gives one failure, not up to 3072.
      wrong += platform::test::ReadPixel(at.x, at.y) != RGB(static_cast<BYTE>(entry * 3), 255 - entry, entry);
    }
  EXPECT_EQ(wrong, 0) << "pixels not in their palette colour";
  show.DestroyWindow();
}

}  // namespace
