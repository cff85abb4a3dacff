// The "Static" class: text placement and colours on the screen, images, frames,
// SS_NOTIFY and owner drawing.
#include <gtest/gtest.h>

#include <vector>

#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "platform/winctl.h"
#include "platform/wingdi.h"
#include "platform/winres.h"

namespace {

using platform::test::InjectClick;
using platform::test::InjectKey;
using platform::test::InjectKeyPress;
using platform::test::InjectMouseMove;
using platform::test::PumpMessages;
using platform::test::ReadPixel;
using Btn = platform::test::Button;

// The tests put static controls on a host window and check them by reading screen pixels, by
// querying the controls and by looking at what the host received. HostProc appends the
// notifications, colour requests, draw requests and button presses it gets to g_seen, and supplies
// the red brush for one chosen control and for owner drawing. The log and the handles are globals
// because a window procedure has no access to the fixture. SetUp registers the host class once,
// then gives each test a new host and an empty log. The last test works on a dialog built in
// memory instead.
constexpr COLORREF kRed = RGB(220, 30, 30);

// `code` is filled only for WM_COMMAND and `draw` only for WM_DRAWITEM. `from` is the control,
// except for WM_LBUTTONDOWN, where it is the host itself.
struct Seen {
  UINT msg;
  WORD code;
  HWND from;
  DRAWITEMSTRUCT draw;
};
std::vector<Seen> g_seen;
// The one control that HostProc answers with its own colours. SetUp resets it, since a handle
// value can be reused by a later window.
HWND g_redStatic = nullptr;
HBRUSH g_red = nullptr;

LRESULT CALLBACK HostProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  switch (m) {
    case WM_COMMAND:
      // A zero lParam means a menu or accelerator command, which is not a control's notification
      // and is not logged.
      if (l) g_seen.push_back({m, HIWORD(w), reinterpret_cast<HWND>(l), {}});
      return 0;
    case WM_CTLCOLORSTATIC:
      g_seen.push_back({m, 0, reinterpret_cast<HWND>(l), {}});
      if (reinterpret_cast<HWND>(l) == g_redStatic) {
        // Without transparent mode the text would be drawn on boxes of the DC's background colour,
        // hiding the brush behind it.
        SetBkMode(reinterpret_cast<HDC>(w), TRANSPARENT);
        SetTextColor(reinterpret_cast<HDC>(w), RGB(255, 255, 255));
        return reinterpret_cast<LRESULT>(g_red);
      }
      break;
    case WM_DRAWITEM: {
      auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(l);
      // The structure is valid only while the message is handled, so a copy is kept for the test
      // to read later.
      g_seen.push_back({m, 0, dis->hwndItem, *dis});
      FillRect(dis->hDC, &dis->rcItem, g_red);
      return TRUE;
    }
    case WM_LBUTTONDOWN:
      g_seen.push_back({m, 0, h, {}});
      break;
  }
  return DefWindowProc(h, m, w, l);
}

class StaticTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A class name can be registered only once per process, so the static initialiser runs for the
    // first test and later ones reuse its result. The shared brush is created along with it.
    static bool registered = [] {
      WNDCLASS wc{};
      wc.lpfnWndProc = HostProc;
      wc.lpszClassName = "CtlStdStaticHost";
      wc.hbrBackground = GetSysColorBrush(COLOR_3DFACE);
      g_red = CreateSolidBrush(kRed);
      return RegisterClass(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
    // A popup without border or caption has its client origin at its window corner, so a child at
    // (10, 10) appears at screen (50, 50).
    host_ = CreateWindowEx(0, "CtlStdStaticHost", "host", WS_POPUP | WS_VISIBLE, 40, 40, 420, 320, nullptr, nullptr,
                           nullptr, nullptr);
    ASSERT_NE(host_, nullptr);
    SetActiveWindow(host_);
    PumpMessages();
    g_seen.clear();
    g_redStatic = nullptr;
  }
  void TearDown() override {
    // Destroying the host also destroys its child statics, so tests may leave theirs in place.
    if (IsWindow(host_)) DestroyWindow(host_);
    PumpMessages();
  }
  // Updates and pumps before returning, so the control is already painted when a test reads
  // pixels. The messages this causes stay in g_seen. The check is an EXPECT because gtest's ASSERT
  // macros need a function that returns void.
  HWND Make(DWORD style, const char* text, int x = 10, int y = 10, int w = 200, int h = 40, int id = 300) {
    HWND s = CreateWindowEx(0, WC_STATIC, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, host_,
                            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
    EXPECT_NE(s, nullptr);
    UpdateWindow(host_);
    PumpMessages();
    return s;
  }
  // Screen bounds of the pixels that differ from the background colour.
  static RECT Ink(HWND h, COLORREF background) {
    RECT r;
    GetWindowRect(h, &r);
    // Starts inside out, so if no pixel differs the result keeps left > right, which callers
    // detect with left < right.
    RECT ink{r.right, r.bottom, r.left, r.top};
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if (ReadPixel(x, y) != background) {
          ink.left = std::min<LONG>(ink.left, x);
          ink.top = std::min<LONG>(ink.top, y);
          // Right and bottom are exclusive: a single differing pixel at x = 60 gives 60 to 61.
          ink.right = std::max<LONG>(ink.right, x + 1);
          ink.bottom = std::max<LONG>(ink.bottom, y + 1);
        }
    return ink;
  }
  static std::vector<WORD> Codes(HWND from) {
    std::vector<WORD> out;
    for (const Seen& s : g_seen)
      if (s.msg == WM_COMMAND && s.from == from) out.push_back(s.code);
    return out;
  }
  static HBITMAP TwoColourBitmap(int w, int h, COLORREF corner, COLORREF rest) {
    HDC screen = GetDC(nullptr);
    // Made from the screen DC, because a new memory DC holds a monochrome bitmap and would yield
    // another one.
    HBITMAP bm = CreateCompatibleBitmap(screen, w, h);
    HDC mem = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(mem, bm);
    RECT all{0, 0, w, h};
    HBRUSH b = CreateSolidBrush(rest);
    FillRect(mem, &all, b);
    DeleteObject(b);
    SetPixel(mem, 0, 0, corner);
    // A bitmap can be selected into only one DC at a time, so it is released here before a control
    // draws it. The caller must delete it.
    SelectObject(mem, old);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return bm;
  }
  HWND host_ = nullptr;
};

TEST_F(StaticTest, AlignmentStylesPlaceTheText) {
  COLORREF face = GetSysColor(COLOR_3DFACE);
  LONG left[3];
  DWORD styles[3] = {SS_LEFT, SS_CENTER, SS_RIGHT};
  for (int i = 0; i < 3; ++i) {
    HWND s = Make(styles[i], "text");
    RECT ink = Ink(s, face);
    RECT wr;
    GetWindowRect(s, &wr);
    // With nothing drawn, every offset would come out as the window width, 200, and the
    // comparisons below would say nothing about alignment.
    ASSERT_LT(ink.left, ink.right) << "nothing drawn";
    left[i] = ink.left - wr.left;
    DestroyWindow(s);
    UpdateWindow(host_);
  }
  EXPECT_LT(left[0], left[1]);
  EXPECT_LT(left[1], left[2]);
  // SS_CENTERIMAGE centres one line vertically.
  HWND top = Make(SS_LEFT, "text", 10, 10, 200, 60);
  HWND mid = Make(SS_LEFT | SS_CENTERIMAGE, "text", 10, 100, 200, 60);
  RECT a = Ink(top, face), b = Ink(mid, face), ta, tb;
  GetWindowRect(top, &ta);
  GetWindowRect(mid, &tb);
  // A 16-pixel line centred in 60 pixels would start 22 pixels down, well beyond the margin of 10.
  EXPECT_GT(b.top - tb.top, a.top - ta.top + 10);
}

TEST_F(StaticTest, TheParentsColourAnswerPaintsTheBackgroundAndText) {
  // Created hidden so that g_redStatic is set before the first paint asks the host for colours.
  HWND s = CreateWindowEx(0, WC_STATIC, "", WS_CHILD | SS_LEFT, 10, 10, 120, 30, host_, nullptr, nullptr, nullptr);
  g_redStatic = s;
  SetWindowText(s, "IIII");
  ShowWindow(s, SW_SHOW);
  UpdateWindow(host_);
  PumpMessages();
  RECT wr;
  GetWindowRect(s, &wr);
  // Two pixels in from the lower right corner is clear of the left-aligned text, so this reads the
  // brush alone.
  EXPECT_EQ(ReadPixel(wr.right - 2, wr.bottom - 2), kRed);
  RECT ink = Ink(s, kRed);
  bool white = false;
  for (int y = ink.top; y < ink.bottom && !white; ++y)
    for (int x = ink.left; x < ink.right && !white; ++x) white = ReadPixel(x, y) == RGB(255, 255, 255);
  EXPECT_TRUE(white) << "the text colour set by the parent was not used";
  // Disabled text is grey whatever the parent said.
  EnableWindow(s, FALSE);
  UpdateWindow(s);
  bool grey = false, anyWhite = false;
  for (int y = ink.top; y < ink.bottom; ++y)
    for (int x = ink.left; x < ink.right; ++x) {
      COLORREF c = ReadPixel(x, y);
      grey |= c == GetSysColor(COLOR_GRAYTEXT);
      anyWhite |= c == RGB(255, 255, 255);
    }
  EXPECT_TRUE(grey);
  EXPECT_FALSE(anyWhite);
}

TEST_F(StaticTest, NotifyStyleReportsClicksOtherwiseTheMouseGoesThrough) {
  HWND quiet = Make(SS_LEFT, "quiet", 10, 10);
  HWND loud = Make(SS_LEFT | SS_NOTIFY, "loud", 10, 100);
  // HTTRANSPARENT sends the mouse on to the window beneath, which is how the click below reaches
  // the host.
  EXPECT_EQ(SendMessage(quiet, WM_NCHITTEST, 0, 0), HTTRANSPARENT);
  RECT q, l;
  GetWindowRect(quiet, &q);
  GetWindowRect(loud, &l);
  InjectClick(Btn::Left, q.left + 5, q.top + 5);
  PumpMessages();
  ASSERT_FALSE(g_seen.empty());
  bool parentGotIt = false;
  for (const Seen& s : g_seen) parentGotIt |= s.msg == WM_LBUTTONDOWN;
  EXPECT_TRUE(parentGotIt);
  g_seen.clear();
  InjectClick(Btn::Left, l.left + 5, l.top + 5);
  // The second press at the same spot turns into a double click, so the pair reports STN_CLICKED
  // and then STN_DBLCLK.
  InjectClick(Btn::Left, l.left + 5, l.top + 5);
  PumpMessages();
  EXPECT_EQ(Codes(loud), (std::vector<WORD>{STN_CLICKED, STN_DBLCLK}));
  g_seen.clear();
  EnableWindow(loud, FALSE);
  EnableWindow(loud, TRUE);
  EnableWindow(quiet, FALSE);
  // Read without pumping, so EnableWindow has to deliver these codes before it returns.
  EXPECT_EQ(Codes(loud), (std::vector<WORD>{STN_DISABLE, STN_ENABLE}));
  EXPECT_TRUE(Codes(quiet).empty());
  EXPECT_EQ(SendMessage(loud, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}

TEST_F(StaticTest, BitmapStaticsTakeTheImageSizeUnlessCentred) {
  HBITMAP bm = TwoColourBitmap(16, 10, RGB(0, 0, 200), RGB(0, 160, 0));
  HWND fit = Make(SS_BITMAP, "", 10, 10, 60, 60);
  // The result is the previous image, and there was none.
  EXPECT_EQ(SendMessage(fit, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bm)), 0);
  RECT c;
  GetClientRect(fit, &c);
  EXPECT_EQ(c.right, 16);
  EXPECT_EQ(c.bottom, 10);
  EXPECT_EQ(reinterpret_cast<HBITMAP>(SendMessage(fit, STM_GETIMAGE, IMAGE_BITMAP, 0)), bm);
  EXPECT_EQ(SendMessage(fit, STM_GETIMAGE, IMAGE_ICON, 0), 0);
  HWND centred = Make(SS_BITMAP | SS_CENTERIMAGE, "", 100, 10, 60, 60);
  SendMessage(centred, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bm));
  UpdateWindow(centred);
  GetClientRect(centred, &c);
  EXPECT_EQ(c.right, 60);
  RECT wr;
  GetWindowRect(centred, &wr);
  // Centred in 60 by 60, the 16 by 10 bitmap starts at (22, 25), so (30, 30) shows its pixel (8,
  // 5), away from the odd corner.
  EXPECT_EQ(ReadPixel(wr.left + 30, wr.top + 30), RGB(0, 160, 0));
  // Around a centred bitmap: the colour of its top-left pixel.
  EXPECT_EQ(ReadPixel(wr.left + 1, wr.top + 1), RGB(0, 0, 200));
  // A text static does not take an image.
  HWND text = Make(SS_LEFT, "t", 10, 100);
  EXPECT_EQ(SendMessage(text, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bm)), 0);
  EXPECT_EQ(SendMessage(text, STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
  // The statics that hold the bitmap go before the bitmap does.
  DestroyWindow(fit);
  DestroyWindow(centred);
  DeleteObject(bm);
}

TEST_F(StaticTest, IconStaticsTakeTheIconSize) {
  HICON icon = LoadIcon(nullptr, IDI_APPLICATION);
  ASSERT_NE(icon, nullptr);
  HWND s = Make(SS_ICON, "", 10, 10, 100, 100);
  // STM_SETICON passes the handle in wParam, whereas STM_SETIMAGE passes it in lParam.
  EXPECT_EQ(SendMessage(s, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0), 0);
  EXPECT_EQ(reinterpret_cast<HICON>(SendMessage(s, STM_GETICON, 0, 0)), icon);
  EXPECT_EQ(reinterpret_cast<HICON>(SendMessage(s, STM_GETIMAGE, IMAGE_ICON, 0)), icon);
  RECT c;
  GetClientRect(s, &c);
  EXPECT_EQ(c.right, GetSystemMetrics(SM_CXICON));
  EXPECT_EQ(c.bottom, GetSystemMetrics(SM_CYICON));
  UpdateWindow(s);
  RECT ink = Ink(s, GetSysColor(COLOR_3DFACE));
  EXPECT_LT(ink.left, ink.right) << "the icon was not drawn";
}

TEST_F(StaticTest, RectanglesFramesAndOwnerDrawing) {
  struct Case {
    DWORD style;
    int colour;     // system colour in the middle (-1: not painted there)
    int edgeColour; // system colour on the edge
  } cases[] = {{SS_BLACKRECT, COLOR_3DDKSHADOW, COLOR_3DDKSHADOW},
               {SS_GRAYRECT, COLOR_3DSHADOW, COLOR_3DSHADOW},
               {SS_WHITEFRAME, COLOR_3DFACE, COLOR_3DHILIGHT},
               {SS_ETCHEDFRAME, COLOR_3DFACE, COLOR_3DSHADOW}};
  for (const Case& c : cases) {
    HWND s = Make(c.style, "", 10, 10, 50, 30);
    RECT wr;
    GetWindowRect(s, &wr);
    EXPECT_EQ(ReadPixel(wr.left + 25, wr.top + 15), GetSysColor(c.colour)) << c.style;
    EXPECT_EQ(ReadPixel(wr.left, wr.top + 15), GetSysColor(c.edgeColour)) << c.style;
    DestroyWindow(s);
    UpdateWindow(host_);
  }
  // The draw request arrives while Make runs, so the log is emptied before it.
  g_seen.clear();
  HWND od = Make(SS_OWNERDRAW, "", 10, 10, 50, 30, 301);
  const DRAWITEMSTRUCT* dis = nullptr;
  for (const Seen& s : g_seen)
    if (s.msg == WM_DRAWITEM) dis = &s.draw;
  ASSERT_NE(dis, nullptr);
  EXPECT_EQ(dis->CtlType, static_cast<UINT>(ODT_STATIC));
  EXPECT_EQ(dis->CtlID, 301u);
  EXPECT_EQ(dis->hwndItem, od);
  RECT wr;
  GetWindowRect(od, &wr);
  EXPECT_EQ(ReadPixel(wr.left + 25, wr.top + 15), kRed);
}

TEST_F(StaticTest, SunkenStyleGetsTheStaticEdge) {
  HWND s = Make(SS_LEFT | SS_SUNKEN, "x");
  EXPECT_TRUE(GetWindowLong(s, GWL_EXSTYLE) & WS_EX_STATICEDGE);
  RECT wr, cr;
  GetWindowRect(s, &wr);
  GetClientRect(s, &cr);
  // The static edge takes one pixel on each side: a 200-pixel window has a 198-pixel client area.
  EXPECT_EQ(cr.right, wr.right - wr.left - 2);
}

// A label's mnemonic gives the focus to the edit after it, with its text selected.
TEST_F(StaticTest, LabelMnemonicFocusesTheNextControlInADialog) {
  // The dialog template as 16-bit words, in the exact order the dialog manager reads them.
  std::vector<WORD> t;
  auto dword = [&](DWORD v) {
    t.push_back(LOWORD(v));
    t.push_back(HIWORD(v));
  };
  // Widens byte by byte, which is correct for ASCII only.
  auto text = [&](const char* s) {
    for (; *s; ++s) t.push_back(static_cast<unsigned char>(*s));
    t.push_back(0);
  };
  dword(WS_POPUP | WS_VISIBLE | DS_SETFONT);
  dword(0);
  // Must equal the number of entries in items.
  t.push_back(3);
  for (short v : {10, 10, 160, 60}) t.push_back(static_cast<WORD>(v));
  t.push_back(0);
  t.push_back(0);
  text("");
  // Font size and face are read only because DS_SETFONT is set.
  t.push_back(9);
  text("Tahoma");
  struct Item {
    DWORD style;
    WORD id, cls;
    const char* caption;
  } items[] = {{SS_LEFT, 400, 0x0082, "&Name:"},
               {ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 401, 0x0081, "value"},
               {BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK, 0x0080, "OK"}};
  short y = 5;
  // Each item must start on a 4-byte boundary. The header takes 20 words (40 bytes) and needs no
  // padding; the label ends at word 39 (78 bytes), so one zero word follows.
  for (const Item& it : items) {
    while ((t.size() * 2) % 4) t.push_back(0);
    dword(it.style | WS_CHILD | WS_VISIBLE);
    dword(0);
    for (short v : {short(5), y, short(100), short(12)}) t.push_back(static_cast<WORD>(v));
    y = static_cast<short>(y + 16);
    t.push_back(it.id);
    t.push_back(0xFFFF);
    t.push_back(it.cls);
    text(it.caption);
    t.push_back(0);
  }
  HWND dlg = CreateDialogIndirect(nullptr, reinterpret_cast<LPCDLGTEMPLATE>(t.data()), nullptr,
                                  [](HWND, UINT m, WPARAM, LPARAM) -> INT_PTR { return m == WM_INITDIALOG; });
  ASSERT_NE(dlg, nullptr);
  HWND edit = GetDlgItem(dlg, 401), ok = GetDlgItem(dlg, IDOK);
  // Starting on the button proves that the mnemonic moved the focus.
  SetFocus(ok);
  auto pump = [&] {
    MSG msg;
    // IsDialogMessage must see each message first, as it is what matches Alt+N to the label.
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
      if (!IsDialogMessage(dlg, &msg)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      }
  };
  pump();
  InjectKey(VK_MENU, true);
  InjectKeyPress('N');
  InjectKey(VK_MENU, false);
  pump();
  EXPECT_EQ(GetFocus(), edit);
  DWORD a = 0, b = 0;
  SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
  EXPECT_EQ(a, 0u);
  // All five characters of "value" are selected.
  EXPECT_EQ(b, 5u);
  DestroyWindow(dlg);
  PumpMessages();
}

}  // namespace
