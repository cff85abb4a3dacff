// The "Edit" class driven through the test injector and its messages.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/testing/display.h"
#include "platform/winclipboard.h"
#include "platform/winctl.h"
#include "platform/wingdi.h"
#include "platform/winkernel.h"
#include "platform/winres.h"

namespace {

using platform::test::InjectClick;
using platform::test::InjectKey;
using platform::test::InjectKeyPress;
using platform::test::InjectMouseButton;
using platform::test::InjectMouseMove;
using platform::test::InjectText;
using platform::test::PumpMessages;
using Btn = platform::test::Button;

struct Note {
  UINT msg;   // WM_COMMAND or WM_CTLCOLOR*
  WORD code;  // notification code
};

std::vector<Note> g_notes;
std::function<void(WORD code, HWND edit)> g_onCommand;

LRESULT CALLBACK HostProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_COMMAND && l) {
    g_notes.push_back({m, HIWORD(w)});
    if (g_onCommand) g_onCommand(HIWORD(w), reinterpret_cast<HWND>(l));
    return 0;
  }
  if (m == WM_CTLCOLOREDIT || m == WM_CTLCOLORSTATIC) g_notes.push_back({m, 0});
  return DefWindowProc(h, m, w, l);
}

class EditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static bool registered = [] {
      WNDCLASS wc{};
      wc.lpfnWndProc = HostProc;
      wc.lpszClassName = "CtlStdEditHost";
      wc.hbrBackground = GetSysColorBrush(COLOR_3DFACE);
      return RegisterClass(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
    host_ = CreateWindowEx(0, "CtlStdEditHost", "host", WS_POPUP | WS_VISIBLE, 20, 20, 420, 320, nullptr, nullptr,
                           nullptr, nullptr);
    ASSERT_NE(host_, nullptr);
    SetActiveWindow(host_);
    PumpMessages();
    g_notes.clear();
    g_onCommand = nullptr;
  }
  void TearDown() override {
    g_onCommand = nullptr;
    ReleaseCapture();
    if (IsWindow(host_)) DestroyWindow(host_);
    PumpMessages();
  }
  HWND Make(DWORD style, const char* text = "", int w = 200, int h = 24) {
    HWND e = CreateWindowEx(0, WC_EDIT, text, WS_CHILD | WS_VISIBLE | style, 10, 10, w, h, host_,
                            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(100)), nullptr, nullptr);
    EXPECT_NE(e, nullptr);
    PumpMessages();
    return e;
  }
  HWND Focused(DWORD style, const char* text = "", int w = 200, int h = 24) {
    HWND e = Make(style, text, w, h);
    SetFocus(e);
    PumpMessages();
    g_notes.clear();
    return e;
  }
  static std::string Text(HWND e) {
    char buf[1024];
    int n = GetWindowText(e, buf, sizeof buf);
    return std::string(buf, static_cast<size_t>(n));
  }
  static std::pair<DWORD, DWORD> Sel(HWND e) {
    DWORD a = 0, b = 0;
    SendMessage(e, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    return {a, b};
  }
  static void Type(const char* utf8) {
    InjectText(utf8);
    PumpMessages();
  }
  static void Press(UINT vk, bool shift = false, bool ctrl = false) {
    if (shift) InjectKey(VK_SHIFT, true);
    if (ctrl) InjectKey(VK_CONTROL, true);
    InjectKeyPress(vk);
    if (ctrl) InjectKey(VK_CONTROL, false);
    if (shift) InjectKey(VK_SHIFT, false);
    PumpMessages();
  }
  static std::vector<WORD> Codes() {
    std::vector<WORD> out;
    for (const Note& n : g_notes)
      if (n.msg == WM_COMMAND) out.push_back(n.code);
    return out;
  }
  static int Count(WORD code) {
    int n = 0;
    for (const Note& x : g_notes) n += x.msg == WM_COMMAND && x.code == code;
    return n;
  }
  static void PutClipboard(const char* text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    size_t n = std::strlen(text) + 1;
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, n);
    std::memcpy(GlobalLock(mem), text, n);
    GlobalUnlock(mem);
    SetClipboardData(CF_TEXT, mem);
    CloseClipboard();
  }
  static std::string ClipboardText() {
    std::string s;
    if (!OpenClipboard(nullptr)) return s;
    if (HANDLE h = GetClipboardData(CF_TEXT)) {
      s = static_cast<const char*>(GlobalLock(h));
      GlobalUnlock(h);
    }
    CloseClipboard();
    return s;
  }
  POINT ScreenOf(HWND e, int x, int y) {
    POINT p{x, y};
    ClientToScreen(e, &p);
    return p;
  }
  POINT CharPoint(HWND e, int index) {
    LRESULT r = SendMessage(e, EM_POSFROMCHAR, static_cast<WPARAM>(index), 0);
    return ScreenOf(e, static_cast<short>(LOWORD(r)) + 1, static_cast<short>(HIWORD(r)) + 2);
  }
  HWND host_ = nullptr;
};

// ---- Typing, limits and filters ----------------------------------------------------------

TEST_F(EditTest, NumberEditWithLimitFourTakesFourDigitsOfTwelveThreeFourFive) {
  HWND e = Focused(ES_NUMBER | ES_AUTOHSCROLL);
  SendMessage(e, EM_LIMITTEXT, 4, 0);
  Type("12345");
  EXPECT_EQ(Text(e), "1234");
  EXPECT_EQ(Count(EN_MAXTEXT), 1);
  EXPECT_EQ(Count(EN_UPDATE), 4);
  EXPECT_EQ(Count(EN_CHANGE), 4);
  // Every change tells EN_UPDATE first; the refusal comes last.
  std::vector<WORD> codes = Codes();
  ASSERT_EQ(codes.size(), 9u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(codes[static_cast<size_t>(2 * i)], EN_UPDATE);
    EXPECT_EQ(codes[static_cast<size_t>(2 * i + 1)], EN_CHANGE);
  }
  EXPECT_EQ(codes.back(), EN_MAXTEXT);
  EXPECT_EQ(SendMessage(e, EM_GETLIMITTEXT, 0, 0), 4);
}

TEST_F(EditTest, NumberEditRefusesOtherCharactersWithoutMaxText) {
  HWND e = Focused(ES_NUMBER | ES_AUTOHSCROLL);
  Type(u8"1a-2中3");
  EXPECT_EQ(Text(e), "123");
  EXPECT_EQ(Count(EN_MAXTEXT), 0);
  EXPECT_EQ(Count(EN_CHANGE), 3);
}

TEST_F(EditTest, CaseStylesConvertTypedAndSetText) {
  struct Case {
    DWORD style;
    const char* typed;
    const char* want;
  } cases[] = {{ES_UPPERCASE, u8"abC中d", "ABC中D"}, {ES_LOWERCASE, u8"ABc中D", "abc中d"}, {0, u8"aB", "aB"}};
  for (const Case& c : cases) {
    HWND e = Focused(c.style | ES_AUTOHSCROLL);
    Type(c.typed);
    EXPECT_EQ(Text(e), c.want) << c.style;
    DestroyWindow(e);
  }
  HWND e = Make(ES_UPPERCASE | ES_AUTOHSCROLL);
  SetWindowText(e, "set text");
  EXPECT_EQ(Text(e), "SET TEXT");
}

TEST_F(EditTest, DefaultLimitIsThirtyThousandAndSetTextIgnoresTheLimit) {
  HWND e = Make(ES_AUTOHSCROLL);
  EXPECT_EQ(SendMessage(e, EM_GETLIMITTEXT, 0, 0), 30000);
  SendMessage(e, EM_LIMITTEXT, 3, 0);
  SetWindowText(e, "abcdef");
  EXPECT_EQ(Text(e), "abcdef");
  SendMessage(e, EM_LIMITTEXT, 0, 0);
  EXPECT_EQ(static_cast<UINT>(SendMessage(e, EM_GETLIMITTEXT, 0, 0)), 0x7FFFFFFEu);
}

TEST_F(EditTest, SingleLineWithoutAutoScrollRefusesWhatDoesNotFit) {
  HWND e = Focused(0, "", 40, 24);
  Type("WWWWWWWWWWWWWWWWWWWW");
  std::string t = Text(e);
  EXPECT_GT(t.size(), 0u);
  EXPECT_LT(t.size(), 20u);
  EXPECT_GE(Count(EN_MAXTEXT), 1);
  RECT r;
  SendMessage(e, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
  HDC dc = GetDC(e);
  auto font = reinterpret_cast<HFONT>(SendMessage(e, WM_GETFONT, 0, 0));
  SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
  SIZE s{};
  GetTextExtentPoint32(dc, t.c_str(), static_cast<int>(t.size()), &s);
  ReleaseDC(e, dc);
  EXPECT_LE(s.cx, r.right - r.left);
}

// ---- Double-byte text -------------------------------------------------------------------

TEST_F(EditTest, CaretAndSelectionNeverSplitADoubleByteCharacter) {
  HWND e = Focused(ES_AUTOHSCROLL, "中文ab");
  SendMessage(e, EM_SETSEL, 0, 0);
  Press(VK_RIGHT);
  EXPECT_EQ(Sel(e), std::make_pair(DWORD{2}, DWORD{2}));
  Press(VK_RIGHT, true);
  EXPECT_EQ(Sel(e), std::make_pair(DWORD{2}, DWORD{4}));
  SendMessage(e, EM_SETSEL, 1, 3);  // both ends inside characters
  EXPECT_EQ(Sel(e), std::make_pair(DWORD{0}, DWORD{2}));
  SendMessage(e, EM_SETSEL, 4, 4);
  Press(VK_BACK);
  EXPECT_EQ(Text(e), "中ab");
  Press(VK_LEFT);
  Press(VK_LEFT);
  EXPECT_EQ(Sel(e), std::make_pair(DWORD{0}, DWORD{0}));
}

TEST_F(EditTest, LimitRefusesADoubleByteCharacterThatHasNoRoomForBothBytes) {
  HWND e = Focused(ES_AUTOHSCROLL);
  SendMessage(e, EM_LIMITTEXT, 3, 0);
  Type(u8"中文");
  EXPECT_EQ(Text(e), "中");
  EXPECT_EQ(Count(EN_MAXTEXT), 1);
  Type("a");
  EXPECT_EQ(Text(e), "中a");
  // A replacement that is cut keeps whole characters.
  SendMessage(e, EM_SETSEL, 0, -1);
  SendMessage(e, EM_LIMITTEXT, 5, 0);
  SendMessage(e, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("文字符"));
  EXPECT_EQ(Text(e), "文字");
}

TEST_F(EditTest, InputMethodBytesWaitForTheirTrailBytes) {
  HWND e = Focused(ES_AUTOHSCROLL);
  const char* zhong = "中";
  SendMessage(e, WM_CHAR, static_cast<unsigned char>(zhong[0]), 1);
  EXPECT_EQ(Text(e), "");
  EXPECT_EQ(Count(EN_CHANGE), 0);
  SendMessage(e, WM_CHAR, static_cast<unsigned char>(zhong[1]), 1);
  EXPECT_EQ(Text(e), "中");
  EXPECT_EQ(Count(EN_CHANGE), 1);
  // A four-byte character of GB18030 arrives byte by byte as well.
  g_notes.clear();
  Type(u8"𠀀x");
  EXPECT_EQ(Text(e), std::string("中") + "\x95\x32\x82\x36" + "x");
  EXPECT_EQ(Count(EN_CHANGE), 2);
  Press(VK_LEFT);
  Press(VK_LEFT);
  EXPECT_EQ(Sel(e), std::make_pair(DWORD{2}, DWORD{2}));
  // A lead byte followed by something that cannot continue it is dropped.
  SendMessage(e, EM_SETSEL, -1, 0);
  SendMessage(e, EM_SETSEL, 0, 0);
  SendMessage(e, WM_CHAR, 0xD6, 1);
  SendMessage(e, WM_CHAR, '!', 1);
  EXPECT_EQ(Text(e).substr(0, 1), "!");
}

// ---- Keyboard selection and movement -------------------------------------------------------

TEST_F(EditTest, ShiftHomeSelectsFromTheCaretToTheLineStart) {
  HWND e = Focused(ES_AUTOHSCROLL, "hello world");
  SendMessage(e, EM_SETSEL, 11, 11);
  Press(VK_HOME, true);
  EXPECT_EQ(Sel(e), std::make_pair(DWORD{0}, DWORD{11}));
  // The caret went to the start: Shift+Right takes one character off the selection.
  Press(VK_RIGHT, true);
  EXPECT_EQ(Sel(e), std::make_pair(DWORD{1}, DWORD{11}));
  // Left without Shift collapses to the selection's start.
  Press(VK_LEFT);
  EXPECT_EQ(Sel(e), std::make_pair(DWORD{1}, DWORD{1}));

  HWND m = Focused(ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL, "first\r\nsecond line");
  SendMessage(m, EM_SETSEL, 13, 13);
  Press(VK_HOME, true);
  EXPECT_EQ(Sel(m), std::make_pair(DWORD{7}, DWORD{13}));
  // The anchor stays where the selection began.
  Press(VK_END, true, true);
  EXPECT_EQ(Sel(m), std::make_pair(DWORD{13}, DWORD{18}));
  Press(VK_HOME, true, true);
  EXPECT_EQ(Sel(m), std::make_pair(DWORD{0}, DWORD{13}));
}

TEST_F(EditTest, ArrowsWordsAndLines) {
  HWND e = Focused(ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL, "one two\r\nthree");
  struct Step {
    UINT vk;
    bool shift, ctrl;
    DWORD a, b;
  } steps[] = {
      {VK_HOME, false, true, 0, 0},  {VK_RIGHT, false, true, 4, 4}, {VK_RIGHT, false, true, 7, 7},
      {VK_RIGHT, false, false, 9, 9},  // over the whole line break
      {VK_LEFT, false, false, 7, 7},   {VK_DOWN, false, false, 14, 14}, {VK_UP, false, false, 7, 7},
      {VK_LEFT, true, true, 4, 7},     {VK_END, false, true, 14, 14},   {VK_LEFT, false, true, 9, 9},
  };
  for (const Step& s : steps) {
    Press(s.vk, s.shift, s.ctrl);
    EXPECT_EQ(Sel(e), std::make_pair(s.a, s.b)) << "key " << s.vk;
  }
  // The caret never stands between the two bytes of a break.
  SendMessage(e, EM_SETSEL, 8, 8);
  EXPECT_EQ(Sel(e), std::make_pair(DWORD{7}, DWORD{7}));
  Press(VK_DELETE);
  EXPECT_EQ(Text(e), "one twothree");
}

TEST_F(EditTest, EnterTabAndBackspaceInMultiAndSingleLine) {
  HWND m = Focused(ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL);
  Type("ab");
  Press(VK_RETURN);
  Press(VK_TAB);
  Type("c");
  EXPECT_EQ(Text(m), "ab\r\n\tc");
  EXPECT_EQ(SendMessage(m, EM_GETLINECOUNT, 0, 0), 2);
  Press(VK_BACK);
  Press(VK_BACK);
  Press(VK_BACK);
  EXPECT_EQ(Text(m), "ab");
  HWND s = Focused(ES_AUTOHSCROLL);
  Type("x");
  Press(VK_RETURN);
  Press(VK_TAB);
  EXPECT_EQ(Text(s), "x");
}

// ---- Clipboard and undo --------------------------------------------------------------------

TEST_F(EditTest, PasteIntoAReadOnlyEditDoesNothing) {
  PutClipboard("pasted");
  HWND e = Focused(ES_READONLY | ES_AUTOHSCROLL, "fixed");
  SendMessage(e, EM_SETSEL, 0, -1);
  g_notes.clear();
  SendMessage(e, WM_PASTE, 0, 0);
  Press('V', false, true);
  Press(VK_INSERT, true);
  SendMessage(e, WM_CUT, 0, 0);
  SendMessage(e, WM_CLEAR, 0, 0);
  Type("typed");
  EXPECT_EQ(Text(e), "fixed");
  EXPECT_EQ(Count(EN_CHANGE), 0);
  EXPECT_EQ(Count(EN_UPDATE), 0);
  // Copying from it still works.
  Press('C', false, true);
  EXPECT_EQ(ClipboardText(), "fixed");
}

TEST_F(EditTest, ClipboardKeysCopyCutPasteAndSelectAll) {
  HWND e = Focused(ES_AUTOHSCROLL, "alpha beta");
  Press('A', false, true);
  EXPECT_EQ(Sel(e), std::make_pair(DWORD{0}, DWORD{10}));
  SendMessage(e, EM_SETSEL, 6, 10);
  Press('X', false, true);
  EXPECT_EQ(Text(e), "alpha ");
  EXPECT_EQ(ClipboardText(), "beta");
  SendMessage(e, EM_SETSEL, 0, 0);
  Press('V', false, true);
  EXPECT_EQ(Text(e), "betaalpha ");
  // A single line takes the clipboard text up to its first break.
  PutClipboard("one\r\ntwo");
  SendMessage(e, EM_SETSEL, 0, -1);
  SendMessage(e, WM_PASTE, 0, 0);
  EXPECT_EQ(Text(e), "one");
  // A multi-line edit keeps the lines, with "\r\n" breaks.
  HWND m = Focused(ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL);
  PutClipboard("a\nb\r\nc");
  Press('V', false, true);
  EXPECT_EQ(Text(m), "a\r\nb\r\nc");
  EXPECT_EQ(SendMessage(m, EM_GETLINECOUNT, 0, 0), 3);
}

TEST_F(EditTest, PasswordEditShowsStarsAndKeepsItsTextOffTheClipboard) {
  PutClipboard("before");
  HWND e = Focused(ES_PASSWORD | ES_AUTOHSCROLL);
  EXPECT_EQ(SendMessage(e, EM_GETPASSWORDCHAR, 0, 0), '*');
  Type("secret");
  Press('A', false, true);
  Press('C', false, true);
  SendMessage(e, WM_CUT, 0, 0);
  EXPECT_EQ(ClipboardText(), "before");
  EXPECT_EQ(Text(e), "secret");
  SendMessage(e, EM_SETPASSWORDCHAR, 0, 0);
  EXPECT_EQ(GetWindowLong(e, GWL_STYLE) & ES_PASSWORD, 0);
  Press('C', false, true);
  EXPECT_EQ(ClipboardText(), "secret");
}

TEST_F(EditTest, UndoTakesBackTheLastEditAndThenRedoesIt) {
  HWND e = Focused(ES_AUTOHSCROLL, "keep ");
  SendMessage(e, EM_SETSEL, 5, 5);
  EXPECT_FALSE(SendMessage(e, EM_CANUNDO, 0, 0));  // WM_SETTEXT leaves nothing to undo
  Type("abc");
  EXPECT_TRUE(SendMessage(e, EM_CANUNDO, 0, 0));
  Press('Z', false, true);
  EXPECT_EQ(Text(e), "keep ");
  Press('Z', false, true);
  EXPECT_EQ(Text(e), "keep abc");
  EXPECT_EQ(Sel(e), std::make_pair(DWORD{5}, DWORD{8}));  // the text that came back is selected
  // Backspaces in a row come back together.
  Press(VK_END);
  Press(VK_BACK);
  Press(VK_BACK);
  EXPECT_EQ(Text(e), "keep a");
  SendMessage(e, EM_UNDO, 0, 0);
  EXPECT_EQ(Text(e), "keep abc");
  SendMessage(e, EM_EMPTYUNDOBUFFER, 0, 0);
  EXPECT_FALSE(SendMessage(e, EM_UNDO, 0, 0));
  EXPECT_EQ(Text(e), "keep abc");
}

TEST_F(EditTest, UndoFromTheUpdateNotificationRefusesTheChange) {
  // A range check in the parent undoes a change before it shows (EN_UPDATE).
  HWND e = Focused(ES_AUTOHSCROLL | ES_NUMBER, "50");
  bool undoing = false;
  int updates = 0;
  g_onCommand = [&](WORD code, HWND from) {
    if (code != EN_UPDATE) return;
    ++updates;
    if (undoing) return;
    char buf[16];
    GetWindowText(from, buf, sizeof buf);
    if (atoi(buf) > 100) {
      undoing = true;
      SendMessage(from, EM_UNDO, 0, 0);
      undoing = false;
    }
  };
  SendMessage(e, EM_SETSEL, 2, 2);
  Type("0");
  EXPECT_EQ(Text(e), "50");
  EXPECT_EQ(updates, 2);  // the change's and the undo's own
  SendMessage(e, EM_SETSEL, 0, 2);
  Type("7");
  EXPECT_EQ(Text(e), "7");
}

// ---- Notifications, focus and dialog codes ---------------------------------------------------

TEST_F(EditTest, SetTextNotifiesOnlyForASingleLine) {
  HWND s = Make(ES_AUTOHSCROLL);
  HWND m = Make(ES_MULTILINE);
  g_notes.clear();
  SetWindowText(s, "one");
  EXPECT_EQ(Codes(), (std::vector<WORD>{EN_UPDATE, EN_CHANGE}));
  g_notes.clear();
  SetWindowText(m, "two");
  EXPECT_TRUE(Codes().empty());
  EXPECT_EQ(Text(m), "two");
  EXPECT_FALSE(SendMessage(s, EM_GETMODIFY, 0, 0));
  SetFocus(s);
  Type("x");
  EXPECT_TRUE(SendMessage(s, EM_GETMODIFY, 0, 0));
}

TEST_F(EditTest, FocusNotificationsAndTheDialogCodes) {
  HWND a = Make(ES_AUTOHSCROLL);
  HWND b = Make(ES_AUTOHSCROLL);
  g_notes.clear();
  SetFocus(a);
  SetFocus(b);
  EXPECT_EQ(Codes(), (std::vector<WORD>{EN_SETFOCUS, EN_KILLFOCUS, EN_SETFOCUS}));

  HWND multi = Make(ES_MULTILINE);
  HWND wantReturn = Make(ES_MULTILINE | ES_WANTRETURN);
  const UINT base = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
  MSG ret{};
  ret.message = WM_KEYDOWN;
  ret.wParam = VK_RETURN;
  MSG tab{};
  tab.message = WM_KEYDOWN;
  tab.wParam = VK_TAB;
  struct Case {
    HWND e;
    MSG* msg;
    UINT want;
  } cases[] = {{a, nullptr, base},       {multi, nullptr, base}, {wantReturn, nullptr, base | DLGC_WANTALLKEYS},
               {multi, &ret, base},      {wantReturn, &ret, base | DLGC_WANTALLKEYS}, {wantReturn, &tab, base}};
  for (const Case& c : cases)
    EXPECT_EQ(static_cast<UINT>(SendMessage(c.e, WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(c.msg))), c.want);
}

TEST_F(EditTest, ColourRequestsFollowTheEditableState) {
  struct Case {
    DWORD style;
    bool enabled;
    UINT want;
  } cases[] = {{0, true, WM_CTLCOLOREDIT}, {ES_READONLY, true, WM_CTLCOLORSTATIC}, {0, false, WM_CTLCOLORSTATIC}};
  for (const Case& c : cases) {
    HWND e = Make(c.style | ES_AUTOHSCROLL, "text");
    EnableWindow(e, c.enabled);
    PumpMessages();
    g_notes.clear();
    RedrawWindow(e, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    bool saw = false, other = false;
    for (const Note& n : g_notes) {
      if (n.msg == c.want) saw = true;
      else if (n.msg == WM_CTLCOLOREDIT || n.msg == WM_CTLCOLORSTATIC) other = true;
    }
    EXPECT_TRUE(saw) << c.style << " " << c.enabled;
    EXPECT_FALSE(other);
    DestroyWindow(e);
  }
}

// ---- Lines, positions and the formatting rectangle -------------------------------------------

TEST_F(EditTest, LineMessagesOfAMultiLineEdit) {
  HWND e = Make(ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL, "first\r\n\r\n第三行");
  EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessage(e, EM_LINEINDEX, 2, 0), 9);
  EXPECT_EQ(SendMessage(e, EM_LINEINDEX, 3, 0), -1);
  EXPECT_EQ(SendMessage(e, EM_LINELENGTH, 9, 0), 6);
  EXPECT_EQ(SendMessage(e, EM_LINELENGTH, 7, 0), 0);
  EXPECT_EQ(SendMessage(e, EM_LINEFROMCHAR, 10, 0), 2);
  char buf[16];
  WORD size = 4;
  std::memcpy(buf, &size, sizeof size);
  EXPECT_EQ(SendMessage(e, EM_GETLINE, 0, reinterpret_cast<LPARAM>(buf)), 4);
  EXPECT_EQ(std::string(buf, 4), "firs");
  size = 3;  // room for one and a half characters: only whole ones are copied
  std::memcpy(buf, &size, sizeof size);
  EXPECT_EQ(SendMessage(e, EM_GETLINE, 2, reinterpret_cast<LPARAM>(buf)), 2);
  EXPECT_EQ(std::string(buf, 2), "第");
  SendMessage(e, EM_SETSEL, 2, 11);
  EXPECT_EQ(SendMessage(e, EM_LINELENGTH, static_cast<WPARAM>(-1), 0), 2 + 4);
}

TEST_F(EditTest, PositionsAndCharactersFromPointsAgree) {
  HWND e = Make(ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL, "abc\r\ndef中");
  LRESULT a = SendMessage(e, EM_POSFROMCHAR, 1, 0), d = SendMessage(e, EM_POSFROMCHAR, 6, 0);
  EXPECT_GT(static_cast<short>(LOWORD(a)), 0);
  EXPECT_GT(static_cast<short>(HIWORD(d)), static_cast<short>(HIWORD(a)));
  EXPECT_EQ(SendMessage(e, EM_POSFROMCHAR, 100, 0), -1);
  for (int index : {0, 2, 5, 7, 8}) {
    LRESULT p = SendMessage(e, EM_POSFROMCHAR, static_cast<WPARAM>(index), 0);
    LRESULT c = SendMessage(e, EM_CHARFROMPOS, 0, MAKELPARAM(LOWORD(p) + 1, HIWORD(p) + 2));
    EXPECT_EQ(LOWORD(c), index);
    EXPECT_EQ(HIWORD(c), index < 5 ? 0 : 1);
  }
}

TEST_F(EditTest, MarginsShapeTheFormattingRectangle) {
  HWND e = Make(ES_AUTOHSCROLL, "x", 200, 24);
  SendMessage(e, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(5, 7));
  EXPECT_EQ(SendMessage(e, EM_GETMARGINS, 0, 0), MAKELONG(5, 7));
  RECT r, c;
  SendMessage(e, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
  GetClientRect(e, &c);
  EXPECT_EQ(r.left, 5);
  EXPECT_EQ(r.right, c.right - 7);
  LRESULT p = SendMessage(e, EM_POSFROMCHAR, 0, 0);
  EXPECT_EQ(static_cast<short>(LOWORD(p)), 5);
  HWND m = Make(ES_MULTILINE, "x", 200, 100);
  RECT want{20, 10, 150, 90};
  SendMessage(m, EM_SETRECT, 0, reinterpret_cast<LPARAM>(&want));
  SendMessage(m, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
  EXPECT_TRUE(EqualRect(&r, &want));
  p = SendMessage(m, EM_POSFROMCHAR, 0, 0);
  EXPECT_EQ(static_cast<short>(LOWORD(p)), 20);
  EXPECT_EQ(static_cast<short>(HIWORD(p)), 10);
}

TEST_F(EditTest, AlignmentStylesPlaceTheText) {
  int xs[3];
  DWORD styles[3] = {ES_LEFT, ES_CENTER, ES_RIGHT};
  for (int i = 0; i < 3; ++i) {
    HWND e = Make(styles[i], "abc", 200, 24);
    xs[i] = static_cast<short>(LOWORD(SendMessage(e, EM_POSFROMCHAR, 0, 0)));
    DestroyWindow(e);
  }
  EXPECT_LT(xs[0], xs[1]);
  EXPECT_LT(xs[1], xs[2]);
}

TEST_F(EditTest, WordWrapBreaksLongLinesAtBlanks) {
  HWND e = Make(ES_MULTILINE, "alpha beta gamma delta epsilon", 70, 200);
  LRESULT lines = SendMessage(e, EM_GETLINECOUNT, 0, 0);
  EXPECT_GT(lines, 1);
  for (LRESULT i = 1; i < lines; ++i) {
    LRESULT start = SendMessage(e, EM_LINEINDEX, static_cast<WPARAM>(i), 0);
    ASSERT_GT(start, 0);
    char buf[64];
    GetWindowText(e, buf, sizeof buf);
    EXPECT_EQ(buf[start - 1], ' ') << "line " << i << " starts inside a word";
  }
  // A horizontally scrolling edit keeps one line.
  HWND h = Make(ES_MULTILINE | ES_AUTOHSCROLL, "alpha beta gamma delta epsilon", 70, 200);
  EXPECT_EQ(SendMessage(h, EM_GETLINECOUNT, 0, 0), 1);
}

TEST_F(EditTest, TypingPastTheEndScrollsTheText) {
  HWND e = Focused(ES_AUTOHSCROLL, "", 60, 24);
  Type("abcdefghijklmnopqrstuvwxyz");
  EXPECT_GT(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  LRESULT p = SendMessage(e, EM_POSFROMCHAR, 0, 0);
  EXPECT_LT(static_cast<short>(LOWORD(p)), 0);
  Press(VK_HOME);
  EXPECT_EQ(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
}

TEST_F(EditTest, VerticalScrollBarFollowsTheLines) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "line " + std::to_string(i) + "\r\n";
  HWND e = Make(ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, text.c_str(), 200, 120);
  SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(e, SB_VERT, &si));
  EXPECT_EQ(si.nMax, 40);
  EXPECT_GT(si.nPage, 0u);
  EXPECT_EQ(si.nPos, 0);
  SetFocus(e);
  Press(VK_END, false, true);
  LRESULT top = SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0);
  EXPECT_GT(top, 0);
  GetScrollInfo(e, SB_VERT, &si);
  EXPECT_EQ(si.nPos, top);
  g_notes.clear();
  SendMessage(e, WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  EXPECT_EQ(Count(EN_VSCROLL), 1);
  EXPECT_EQ(SendMessage(e, EM_SCROLL, SB_LINEDOWN, 0), MAKELRESULT(1, TRUE));
  EXPECT_EQ(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), 1);
  SendMessage(e, EM_SCROLLCARET, 0, 0);
  EXPECT_EQ(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), top);
}

TEST_F(EditTest, WrappedLinesAfterEditsMatchAFreshLayout) {
  // Changes lay out only the paragraphs they touch; the result must equal a full layout.
  const DWORD style = ES_MULTILINE | ES_AUTOVSCROLL;
  HWND e = Make(style, "", 120, 200);
  HWND fresh = Make(style, "", 120, 200);
  const char* pieces[] = {"word ", "\r\n", "中文字", "x", "", "averyveryverylongwordwithoutblanks", "  ", "a b c d e f "};
  std::mt19937 rng(20260105);
  auto lineStarts = [](HWND h) {
    std::vector<LRESULT> v;
    LRESULT n = SendMessage(h, EM_GETLINECOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) v.push_back(SendMessage(h, EM_LINEINDEX, static_cast<WPARAM>(i), 0));
    return v;
  };
  for (int step = 0; step < 300; ++step) {
    int len = GetWindowTextLength(e);
    int a = len ? static_cast<int>(rng() % (len + 1)) : 0;
    int b = (rng() % 3 == 0 && len) ? static_cast<int>(rng() % (len + 1)) : a;
    SendMessage(e, EM_SETSEL, static_cast<WPARAM>(a), b);
    const char* piece = pieces[rng() % (sizeof pieces / sizeof pieces[0])];
    SendMessage(e, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(piece));
    std::string text = Text(e);
    if (text.size() > 900) {
      SetWindowText(e, "");
      text.clear();
    }
    SetWindowText(fresh, text.c_str());
    ASSERT_EQ(lineStarts(e), lineStarts(fresh)) << "after step " << step;
  }
}

TEST_F(EditTest, ClickingTheScrollBarArrowScrollsOneLine) {
  std::string text;
  for (int i = 0; i < 30; ++i) text += "row " + std::to_string(i) + "\r\n";
  HWND e = Make(ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, text.c_str(), 200, 120);
  SCROLLBARINFO sbi{};
  sbi.cbSize = sizeof sbi;
  ASSERT_TRUE(GetScrollBarInfo(e, OBJID_VSCROLL, &sbi));
  int x = (sbi.rcScrollBar.left + sbi.rcScrollBar.right) / 2, y = sbi.rcScrollBar.bottom - sbi.dxyLineButton / 2;
  g_notes.clear();
  InjectMouseButton(Btn::Left, true, x, y);
  InjectMouseButton(Btn::Left, false, x, y);
  PumpMessages();
  EXPECT_EQ(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), 1);
  EXPECT_EQ(GetScrollPos(e, SB_VERT), 1);
  EXPECT_EQ(Count(EN_VSCROLL), 1);
}

TEST_F(EditTest, MultiLineWithoutVerticalScrollingRefusesLinesThatDoNotFit) {
  HWND e = Focused(ES_MULTILINE | ES_AUTOHSCROLL, "", 200, 40);
  for (int i = 0; i < 6; ++i) {
    Type("x");
    Press(VK_RETURN);
  }
  LRESULT lines = SendMessage(e, EM_GETLINECOUNT, 0, 0);
  EXPECT_GE(lines, 1);
  EXPECT_LT(lines, 6);
  EXPECT_GE(Count(EN_MAXTEXT), 1);
  EXPECT_EQ(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
}

// ---- In a dialog -----------------------------------------------------------------------

std::vector<int> g_dialogCommands;

// A dialog with one multi-line edit of the given style and a default OK button.
HWND EditDialog(DWORD editStyle) {
  static std::vector<WORD> t;
  t.clear();
  auto dword = [&](DWORD v) {
    t.push_back(LOWORD(v));
    t.push_back(HIWORD(v));
  };
  auto text = [&](const char* s) {
    for (; *s; ++s) t.push_back(static_cast<unsigned char>(*s));
    t.push_back(0);
  };
  dword(WS_POPUP | WS_VISIBLE | DS_SETFONT);
  dword(0);
  t.push_back(2);
  for (short v : {10, 10, 160, 90}) t.push_back(static_cast<WORD>(v));
  t.push_back(0);
  t.push_back(0);
  text("");
  t.push_back(9);
  text("Tahoma");
  struct Item {
    DWORD style;
    short x, y, cx, cy;
    WORD id, cls;
  } items[] = {{static_cast<DWORD>(editStyle | WS_TABSTOP | WS_BORDER), 5, 5, 150, 50, 600, 0x0081},
               {BS_DEFPUSHBUTTON | WS_TABSTOP, 100, 60, 50, 14, IDOK, 0x0080}};
  for (const Item& it : items) {
    while ((t.size() * 2) % 4) t.push_back(0);
    dword(it.style | WS_CHILD | WS_VISIBLE);
    dword(0);
    for (short v : {it.x, it.y, it.cx, it.cy}) t.push_back(static_cast<WORD>(v));
    t.push_back(it.id);
    t.push_back(0xFFFF);
    t.push_back(it.cls);
    text(it.id == IDOK ? "OK" : "");
    t.push_back(0);
  }
  return CreateDialogIndirect(nullptr, reinterpret_cast<LPCDLGTEMPLATE>(t.data()), nullptr,
                              [](HWND, UINT m, WPARAM w, LPARAM) -> INT_PTR {
                                if (m == WM_COMMAND && LOWORD(w) == IDOK) g_dialogCommands.push_back(IDOK);
                                return m == WM_INITDIALOG || m == WM_COMMAND;
                              });
}

void PumpDialog(HWND dlg) {
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
    if (!IsDialogMessage(dlg, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
}

TEST_F(EditTest, EnterInADialogBreaksTheLineOnlyWithWantReturn) {
  struct Case {
    DWORD style;
    const char* text;
    size_t okPresses;
  } cases[] = {{ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, "ab\r\ncd", 0},
               {ES_MULTILINE | ES_AUTOVSCROLL, "abcd", 1},
               {ES_AUTOHSCROLL, "abcd", 1}};
  for (const Case& c : cases) {
    g_dialogCommands.clear();
    HWND dlg = EditDialog(c.style);
    ASSERT_NE(dlg, nullptr);
    PumpDialog(dlg);
    HWND e = GetDlgItem(dlg, 600);
    EXPECT_EQ(GetFocus(), e);
    InjectText("ab");
    InjectKeyPress(VK_RETURN);
    InjectText("cd");
    PumpDialog(dlg);
    EXPECT_EQ(Text(e), c.text) << c.style;
    EXPECT_EQ(g_dialogCommands.size(), c.okPresses) << c.style;
    DestroyWindow(dlg);
    PumpMessages();
  }
}

// ---- Mouse ---------------------------------------------------------------------------------

TEST_F(EditTest, ClickPlacesTheCaretDragSelectsDoubleClickTakesAWord) {
  HWND e = Make(ES_AUTOHSCROLL, "alpha beta gamma", 260, 24);
  POINT p2 = CharPoint(e, 2), p8 = CharPoint(e, 8);
  InjectClick(Btn::Left, p2.x, p2.y);
  PumpMessages();
  EXPECT_EQ(GetFocus(), e);
  EXPECT_EQ(Sel(e), std::make_pair(DWORD{2}, DWORD{2}));
  InjectMouseButton(Btn::Left, true, p8.x, p8.y + 1);
  InjectMouseMove(p2.x, p2.y + 1);
  InjectMouseButton(Btn::Left, false, p2.x, p2.y + 1);
  PumpMessages();
  EXPECT_EQ(Sel(e), std::make_pair(DWORD{2}, DWORD{8}));
  EXPECT_EQ(GetCapture(), nullptr);
  // Shift+click extends from the anchor.
  POINT p12 = CharPoint(e, 12);
  InjectKey(VK_SHIFT, true);
  InjectClick(Btn::Left, p12.x + 30, p12.y + 3);  // away from the last click
  InjectKey(VK_SHIFT, false);
  PumpMessages();
  EXPECT_EQ(Sel(e).first, 8u);
  POINT w = CharPoint(e, 7);
  InjectClick(Btn::Left, w.x, w.y);
  InjectClick(Btn::Left, w.x, w.y);
  PumpMessages();
  EXPECT_EQ(Sel(e), std::make_pair(DWORD{6}, DWORD{11}));  // "beta " with its blank
}

TEST_F(EditTest, DoubleClickOnChineseTakesTheRunOfDoubleByteCharacters) {
  HWND e = Make(ES_AUTOHSCROLL, "ab中文字cd", 260, 24);
  POINT p = CharPoint(e, 4);
  InjectClick(Btn::Left, p.x, p.y);
  InjectClick(Btn::Left, p.x, p.y);
  PumpMessages();
  EXPECT_EQ(Sel(e), std::make_pair(DWORD{2}, DWORD{8}));
}

}  // namespace
