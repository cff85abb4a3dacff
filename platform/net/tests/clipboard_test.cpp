/*
 * Exercises the clipboard through two windows: formats made from one another, malformed bitmaps,
 * ownership, promised data and the exchange with a desktop back end. Tests open, empty, set and
 * close in that order, because emptying is what makes the opening window the owner. OwnerProc
 * notes the owner messages in the running test's list and supplies promised data while
 * GetClipboardData is waiting for it. The clipboard outlives a single test, so TearDown empties
 * it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/winclipboard.h"
#include "platform/wingdi.h"
#include "platform/winkernel.h"
#include "platform/winuser.h"

namespace {

// Points to the running fixture's seen_, null outside a test.
std::vector<UINT>* g_seen = nullptr;
// The format OwnerProc will render. Zero is no clipboard format, so nothing is rendered until a
// test sets this.
UINT g_promised = 0;

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Tests look at the list without pumping, so both messages have to be sent directly to the
  // window, not posted.
  if (msg == WM_DESTROYCLIPBOARD || msg == WM_RENDERFORMAT) {
    if (g_seen) g_seen->push_back(msg);
    if (msg == WM_RENDERFORMAT && wParam == g_promised) {
      HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 4);
      std::memcpy(GlobalLock(h), "late", 4);
      GlobalUnlock(h);
      // The handler does not open the clipboard, since the thread asking for the data has it open.
      // After this call the block belongs to the clipboard and must not be freed here.
      SetClipboardData(UINT(wParam), h);
    }
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

class ClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static bool registered = [] {
      WNDCLASS wc{};
      wc.lpfnWndProc = OwnerProc;
      wc.lpszClassName = "ClipboardTestOwner";
      return RegisterClass(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
    a_ = CreateWindowEx(0, "ClipboardTestOwner", "a", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    b_ = CreateWindowEx(0, "ClipboardTestOwner", "b", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    g_seen = &seen_;
  }
  void TearDown() override {
    // Emptying comes first, while the owner window still exists and g_seen is still valid for the
    // message it causes.
    if (OpenClipboard(nullptr)) {
      EmptyClipboard();
      CloseClipboard();
    }
    g_seen = nullptr;
    DestroyWindow(a_);
    DestroyWindow(b_);
  }
  // Returns an unlocked movable block, as SetClipboardData expects. Once that call succeeds the
  // clipboard owns it, so tests never free it.
  static HGLOBAL Block(const void* data, size_t n) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, n);
    std::memcpy(GlobalLock(h), data, n);
    GlobalUnlock(h);
    return h;
  }
  // Copies up to the terminator, so it suits only terminated text. A handle that cannot be locked
  // gives an empty string, and the block stays the clipboard's.
  static std::string Narrow(HANDLE h) {
    const char* p = static_cast<const char*>(GlobalLock(h));
    std::string s = p ? p : "";
    GlobalUnlock(h);
    return s;
  }
  static std::u16string Wide(HANDLE h) {
    const char16_t* p = static_cast<const char16_t*>(GlobalLock(h));
    std::u16string s = p ? p : u"";
    GlobalUnlock(h);
    return s;
  }
  HWND a_, b_;
  std::vector<UINT> seen_;
};

TEST_F(ClipboardTest, TextFormatsAreMadeFromEachOther) {
  const char narrow[] = "中文 text";  // system code page bytes
  ASSERT_TRUE(OpenClipboard(a_));
  ASSERT_TRUE(EmptyClipboard());
  // sizeof includes the terminator, which readers of the text rely on.
  ASSERT_NE(nullptr, SetClipboardData(CF_TEXT, Block(narrow, sizeof(narrow))));
  ASSERT_TRUE(CloseClipboard());
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));

  // Opening from another window leaves the data in place; only EmptyClipboard discards it and
  // changes the owner.
  ASSERT_TRUE(OpenClipboard(b_));
  HANDLE w = GetClipboardData(CF_UNICODETEXT);
  ASSERT_NE(nullptr, w);
  EXPECT_EQ(u"中文 text", Wide(w));
  EXPECT_EQ(w, GetClipboardData(CF_UNICODETEXT));  // kept, not made twice
  EXPECT_EQ(narrow, Narrow(GetClipboardData(CF_TEXT)));
  // Unicode in, code page out.
  ASSERT_TRUE(EmptyClipboard());
  const char16_t wide[] = u"行情 €";
  // The size is in bytes, not characters: four characters and the terminator make 10.
  ASSERT_NE(nullptr, SetClipboardData(CF_UNICODETEXT, Block(wide, sizeof(wide))));
  EXPECT_EQ("行情 €", Narrow(GetClipboardData(CF_TEXT)));
  UINT f = 0;
  std::vector<UINT> formats;
  while ((f = EnumClipboardFormats(f)) != 0) formats.push_back(f);
  // One stored format is listed as three, here in ascending order of their numbers: 1, 7, 13.
  EXPECT_EQ((std::vector<UINT>{CF_TEXT, CF_OEMTEXT, CF_UNICODETEXT}), formats);
  ASSERT_TRUE(CloseClipboard());
}

// A bitmap hands out its DIB and a DIB its bitmap; each is made once, owned by the
// clipboard, and made anew when its source is replaced.
TEST_F(ClipboardTest, BitmapAndDibAreMadeFromEachOther) {
  // 3 x 2: top row red, green, blue; bottom row white, black, grey.
  const uint32_t pixels[6] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x808080};
  HBITMAP bitmap = CreateBitmap(3, 2, 1, 32, nullptr);
  ASSERT_NE(nullptr, bitmap);
  // Six pixels of four bytes: 24 bytes copied. SetBitmapBits takes the top row first.
  ASSERT_EQ(24, SetBitmapBits(bitmap, sizeof pixels, pixels));
  ASSERT_TRUE(OpenClipboard(a_));
  ASSERT_TRUE(EmptyClipboard());
  // The bitmap now belongs to the clipboard, which is why the test does not delete it.
  ASSERT_EQ(bitmap, SetClipboardData(CF_BITMAP, bitmap));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_EQ(2, CountClipboardFormats());
  std::vector<UINT> formats;
  for (UINT f = EnumClipboardFormats(0); f; f = EnumClipboardFormats(f)) formats.push_back(f);
  EXPECT_EQ((std::vector<UINT>{CF_BITMAP, CF_DIB}), formats);

  HANDLE dib = GetClipboardData(CF_DIB);
  ASSERT_NE(nullptr, dib);
  EXPECT_EQ(dib, GetClipboardData(CF_DIB)) << "kept, not made twice";
  ASSERT_EQ(40u + 24u, GlobalSize(dib)) << "header, no colour table, 3 x 4 bytes a row";
  const auto* bytes = static_cast<const BYTE*>(GlobalLock(dib));
  BITMAPINFOHEADER head;
  std::memcpy(&head, bytes, sizeof head);
  EXPECT_EQ(40u, head.biSize);
  EXPECT_EQ(3, head.biWidth);
  EXPECT_EQ(2, head.biHeight) << "bottom-up";
  EXPECT_EQ(32, head.biBitCount);
  EXPECT_EQ(static_cast<DWORD>(BI_RGB), head.biCompression);
  EXPECT_EQ(24u, head.biSizeImage);
  uint32_t rows[6];
  std::memcpy(rows, bytes + 40, sizeof rows);
  GlobalUnlock(dib);
  // The DIB is bottom-up, so source pixels 3 to 5 come first and pixels 0 to 2 follow.
  EXPECT_EQ((std::vector<uint32_t>{0xFFFFFF, 0x000000, 0x808080, 0xFF0000, 0x00FF00, 0x0000FF}),
            std::vector<uint32_t>(rows, rows + 6)) << "the bottom row first";

  // A new bitmap: the DIB made from the old one goes.
  const uint32_t black[6] = {};
  HBITMAP second = CreateBitmap(3, 2, 1, 32, black);
  ASSERT_NE(nullptr, SetClipboardData(CF_BITMAP, second));
  HANDLE again = GetClipboardData(CF_DIB);
  ASSERT_NE(nullptr, again);
  std::memcpy(rows, static_cast<const BYTE*>(GlobalLock(again)) + 40, sizeof rows);
  GlobalUnlock(again);
  // Entry 3 is the top left pixel, red in the old bitmap. Zero shows that the DIB was made from
  // the new one.
  EXPECT_EQ(0u, rows[3]);

  // A 24-bit DIB (rows padded to 4 bytes) gives a bitmap of its pixels.
  ASSERT_TRUE(EmptyClipboard());
  // Three 24-bit pixels take 9 bytes, padded to 12 a row: 40 + 2 x 12 = 64 bytes.
  std::vector<BYTE> packed(40 + 2 * 12, 0);
  BITMAPINFOHEADER h24{};
  h24.biSize = 40;
  h24.biWidth = 3;
  h24.biHeight = 2;
  h24.biPlanes = 1;
  h24.biBitCount = 24;
  std::memcpy(packed.data(), &h24, sizeof h24);
  const BYTE bottom[9] = {0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00};  // BGR: red, green, blue
  // Only the first stored row, the bottom one, gets colours; the top row stays black.
  std::memcpy(packed.data() + 40, bottom, sizeof bottom);
  ASSERT_NE(nullptr, SetClipboardData(CF_DIB, Block(packed.data(), packed.size())));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
  auto* made = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
  ASSERT_NE(nullptr, made);
  BITMAP info{};
  ASSERT_NE(0, GetObject(made, sizeof info, &info));
  EXPECT_EQ(3, info.bmWidth);
  EXPECT_EQ(2, info.bmHeight);
  uint32_t back[6] = {};
  ASSERT_EQ(24, GetBitmapBits(made, sizeof back, back));
  // GetBitmapBits gives the top row first, so the bottom row starts at index 3. The mask drops the
  // high byte, which carries no colour.
  EXPECT_EQ(0xFF0000u, back[3] & 0xFFFFFF);
  EXPECT_EQ(0x00FF00u, back[4] & 0xFFFFFF);
  EXPECT_EQ(0x0000FFu, back[5] & 0xFFFFFF);
  EXPECT_EQ(0u, back[0] & 0xFFFFFF);
  ASSERT_TRUE(CloseClipboard());
}

// Blocks that are not whole DIBs give no bitmap.
TEST_F(ClipboardTest, DamagedDibsGiveNoBitmap) {
  // Each case breaks one property of a DIB. A 3 x 2 image at 32 bits needs 24 bytes of pixels, so
  // 40 + 23 is one byte short.
  struct Case {
    const char* name;
    size_t size;
    LONG width, height;
    WORD bpp;
    DWORD compression;
  };
  const Case cases[] = {
      {"shorter than its pixels", 40 + 23, 3, 2, 32, BI_RGB},
      {"shorter than its header", 20, 3, 2, 32, BI_RGB},
      {"no width", 40 + 24, 0, 2, 32, BI_RGB},
      {"unknown depth", 40 + 24, 3, 2, 7, BI_RGB},
      {"compressed", 40 + 24, 3, 2, 8, 1 /* BI_RLE8 */},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<BYTE> packed(std::max<size_t>(c.size, 1), 0);
    BITMAPINFOHEADER h{};
    h.biSize = 40;
    h.biWidth = c.width;
    h.biHeight = c.height;
    h.biPlanes = 1;
    h.biBitCount = c.bpp;
    h.biCompression = c.compression;
    // A block smaller than the header gets just its beginning: 20 bytes end right after
    // biCompression.
    std::memcpy(packed.data(), &h, std::min(packed.size(), sizeof h));
    ASSERT_TRUE(OpenClipboard(a_));
    ASSERT_TRUE(EmptyClipboard());
    ASSERT_NE(nullptr, SetClipboardData(CF_DIB, Block(packed.data(), packed.size())));
    // SetClipboardData accepted the block, so the check happens when the bitmap is asked for.
    EXPECT_EQ(nullptr, GetClipboardData(CF_BITMAP));
    EXPECT_NE(nullptr, GetClipboardData(CF_DIB)) << "the block itself stays";
    ASSERT_TRUE(CloseClipboard());
  }
}

TEST_F(ClipboardTest, OwnershipRules) {
  // Data only with the clipboard open; open by one thread at a time.
  EXPECT_EQ(nullptr, GetClipboardData(CF_TEXT));
  EXPECT_EQ(DWORD(ERROR_CLIPBOARD_NOT_OPEN), GetLastError());
  EXPECT_FALSE(EmptyClipboard());
  ASSERT_TRUE(OpenClipboard(a_));
  EXPECT_EQ(a_, GetOpenClipboardWindow());
  BOOL other = TRUE;
  DWORD otherError = 0;
  // Last errors are kept per thread, so the error is read inside the lambda. join makes both
  // results visible before they are compared.
  std::thread([&] {
    other = OpenClipboard(b_);
    otherError = GetLastError();
  }).join();
  EXPECT_FALSE(other);
  EXPECT_EQ(DWORD(ERROR_ACCESS_DENIED), otherError);
  ASSERT_TRUE(EmptyClipboard());
  EXPECT_EQ(a_, GetClipboardOwner());
  SetClipboardData(CF_TEXT, Block("x", 2));
  ASSERT_TRUE(CloseClipboard());
  EXPECT_FALSE(CloseClipboard());

  // Emptying from another window tells the previous owner.
  DWORD before = GetClipboardSequenceNumber();
  ASSERT_TRUE(OpenClipboard(b_));
  ASSERT_TRUE(EmptyClipboard());
  // Exactly one message: the first EmptyClipboard in this test had no previous owner to tell.
  EXPECT_EQ(std::vector<UINT>{WM_DESTROYCLIPBOARD}, seen_);
  EXPECT_EQ(b_, GetClipboardOwner());
  EXPECT_GT(GetClipboardSequenceNumber(), before);
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));

  // A promised format is rendered by the owner when asked for.
  UINT custom = RegisterClipboardFormat("Grid Rows");
  // Registered formats start at 0xC000. Names are compared without regard to case, and the first
  // spelling is the one reported.
  EXPECT_GE(custom, 0xC000u);
  EXPECT_EQ(custom, RegisterClipboardFormat("GRID ROWS"));
  EXPECT_NE(custom, RegisterClipboardFormat("Other"));
  char name[32];
  // The length leaves out the terminator: "Grid Rows" is 9.
  EXPECT_EQ(9, GetClipboardFormatName(custom, name, sizeof(name)));
  EXPECT_STREQ("Grid Rows", name);
  g_promised = custom;
  // A null handle promises the format for later. The call returns null here as well, so that is
  // not a failure.
  EXPECT_EQ(nullptr, SetClipboardData(custom, nullptr));
  // Drops the earlier WM_DESTROYCLIPBOARD, so that the list then shows the render request alone.
  seen_.clear();
  HANDLE h = GetClipboardData(custom);
  ASSERT_NE(nullptr, h);
  EXPECT_EQ(std::vector<UINT>{WM_RENDERFORMAT}, seen_);
  // The rendered block has four bytes and no terminator, so it is compared by length and not as a
  // string.
  EXPECT_EQ(0, std::memcmp(GlobalLock(h), "late", 4));
  GlobalUnlock(h);
  ASSERT_TRUE(CloseClipboard());
}

// Stands in for the desktop's clipboard: it records each published text and hands out an incoming
// one once. Fetch returns false while there is nothing new, which leaves the string untouched.
class FakeDesktop : public platform::ClipboardBackend {
 public:
  void Publish(const std::string& utf8) override { published.push_back(utf8); }
  bool Fetch(std::string* utf8) override {
    if (incoming.empty()) return false;
    *utf8 = incoming;
    incoming.clear();
    return true;
  }
  std::vector<std::string> published;
  std::string incoming;
};

TEST_F(ClipboardTest, DesktopBackEndSeesTextBothWays) {
  FakeDesktop desktop;
  platform::ClipboardBackend* old = platform::SetClipboardBackend(&desktop);
  ASSERT_TRUE(OpenClipboard(a_));
  EmptyClipboard();
  const char narrow[] = "买入";
  SetClipboardData(CF_TEXT, Block(narrow, sizeof(narrow)));
  CloseClipboard();
  // Opening, setting and closing publish the text once, converted from the system code page to
  // UTF-8.
  ASSERT_EQ(1u, desktop.published.size());
  EXPECT_EQ(u8"买入", desktop.published[0]);

  desktop.incoming = u8"卖出 copied elsewhere";
  ASSERT_TRUE(OpenClipboard(a_));
  // Text waiting at the desktop replaces what this process had set itself, and comes back in the
  // system code page.
  EXPECT_EQ("卖出 copied elsewhere", Narrow(GetClipboardData(CF_TEXT)));
  CloseClipboard();
  EXPECT_EQ(1u, desktop.published.size());  // nothing set: nothing published
  // The fake is a local object and TearDown still uses the clipboard, so the former back end must
  // be restored before the test returns.
  platform::SetClipboardBackend(old);
}

}  // namespace
