// The rich edit control through its messages and the test injector: text and positions,
// formats per range and how they draw, typing, the event mask, undo, limits, search,
// streams and RTF, the clipboard, printing, links and the OLE interface.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "platform/commctrl.h"
#include "platform/detail/text.h"
#include "platform/richedit.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "platform/winclipboard.h"
#include "platform/wingdi.h"
#include "platform/winres.h"

namespace {

using platform::test::Button;

constexpr int kRichId = 7;

// One notification as the parent received it. msg is WM_COMMAND or WM_NOTIFY, and code is the
// notification code. range is filled for EN_SELCHANGE and EN_LINK. filtered holds the inner
// message carried by EN_LINK or EN_MSGFILTER and stays 0 for the others.
struct Seen {
  UINT msg;
  UINT code;
  CHARRANGE range{};
  UINT filtered = 0;
};
// Shared by all tests in arrival order. SetUp and Make clear it, so a test starts with only what
// its own actions cause.
std::vector<Seen> g_seen;
UINT g_refuseChar = 0;    // EN_MSGFILTER answers non-zero for this WM_CHAR
// The parent's answer to EN_LINK: true tells the control that the parent has dealt with the mouse
// message.
bool g_handleLink = false;

// Records what the control tells its parent and answers as the two globals above direct. The
// answers matter: a non-zero result to EN_MSGFILTER or EN_LINK keeps the control from acting on
// the message itself.
LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The control's id is in the low word and the notification code in the high word. Commands from
  // other children, such as the plain edit in the clipboard test, fall through to DefWindowProc
  // unrecorded.
  if (msg == WM_COMMAND && LOWORD(wParam) == kRichId) {
    g_seen.push_back({msg, HIWORD(wParam)});
    return 0;
  }
  if (msg == WM_NOTIFY) {
    auto* h = reinterpret_cast<NMHDR*>(lParam);
    // Each WM_NOTIFY structure begins with an NMHDR, so the code can be read first and then
    // decides which larger structure lParam really points to.
    Seen s{msg, h->code};
    if (h->code == EN_SELCHANGE) s.range = reinterpret_cast<SELCHANGE*>(lParam)->chrg;
    if (h->code == EN_LINK) s.range = reinterpret_cast<ENLINK*>(lParam)->chrg;
    if (h->code == EN_LINK) s.filtered = reinterpret_cast<ENLINK*>(lParam)->msg;
    if (h->code == EN_MSGFILTER) {
      auto* mf = reinterpret_cast<MSGFILTER*>(lParam);
      s.filtered = mf->msg;
      g_seen.push_back(s);
      // Only a WM_CHAR for the refused character is swallowed. Key down and other filtered
      // messages are recorded and let through.
      return mf->msg == WM_CHAR && mf->wParam == g_refuseChar;
    }
    g_seen.push_back(s);
    if (h->code == EN_LINK) return g_handleLink;
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

const char* ParentClass() {
  // A static initialiser runs once per process, so the class is registered on the first call and
  // later calls only return its name.
  static bool done = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = &ParentProc;
    wc.lpszClassName = "RichTestParent";
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    return RegisterClass(&wc) != 0;
  }();
  (void)done;
  return "RichTestParent";
}

void Pump() { platform::test::PumpMessages(); }
LRESULT Send(HWND h, UINT msg, WPARAM w = 0, LPARAM l = 0) { return SendMessage(h, msg, w, l); }

std::string Text(HWND h) {
  int n = GetWindowTextLength(h);
  // One byte more than the length leaves room for the terminator that GetWindowText writes. The
  // resize to strlen then drops it, along with any surplus if the reported length was larger than
  // the text copied.
  std::string s(static_cast<size_t>(n) + 1, '\0');
  GetWindowText(h, s.data(), n + 1);
  s.resize(std::strlen(s.c_str()));
  return s;
}

CHARRANGE Sel(HWND h) {
  CHARRANGE cr{};
  Send(h, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&cr));
  return cr;
}

// Passing -1 for both ends puts the caret after the last character, which the tests use for
// appending.
void SetSel(HWND h, LONG a, LONG b) { Send(h, EM_SETSEL, static_cast<WPARAM>(a), b); }

std::string RangeText(HWND h, LONG a, LONG b) {
  // Positions count characters while the buffer counts bytes: four bytes for each position cover
  // multibyte text, and eight more cover the terminator. Both ends must be real positions with b
  // not below a, since -1 for the end would give a wrong size.
  std::vector<char> buf(static_cast<size_t>((b - a) * 4 + 8));
  TEXTRANGEA tr{{a, b}, buf.data()};
  Send(h, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&tr));
  return buf.data();
}

// cbSize must be set before the call because the control uses it to tell which version of the
// record it was given. In the result, dwMask has a bit only for attributes that are the same over
// the whole range.
CHARFORMAT2 Format(HWND h, WPARAM scf = SCF_SELECTION) {
  CHARFORMAT2 cf{};
  cf.cbSize = sizeof cf;
  Send(h, EM_GETCHARFORMAT, scf, reinterpret_cast<LPARAM>(&cf));
  return cf;
}

// Leaves a..b selected, so callers that need another selection must set it afterwards. With
// CFM_COLOR in the mask and CFE_AUTOCOLOR absent from the effects, crTextColor is used in place of
// the system text colour.
void Color(HWND h, LONG a, LONG b, COLORREF c, DWORD effects = 0, DWORD effectMask = 0) {
  SetSel(h, a, b);
  CHARFORMAT cf{};
  cf.cbSize = sizeof cf;
  cf.dwMask = CFM_COLOR | effectMask;
  cf.crTextColor = c;
  cf.dwEffects = effects;
  // A fatal assertion returns from this helper only; the calling test records the failure and goes
  // on.
  ASSERT_TRUE(Send(h, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf)));
}

std::vector<UINT> Codes(UINT msg) {
  std::vector<UINT> out;
  for (const Seen& s : g_seen)
    if (s.msg == msg) out.push_back(s.code);
  return out;
}

// The screen point of a character's cell (a little inside its top-left corner).
POINT CharPoint(HWND h, LONG c, int dx = 2, int dy = 4) {
  POINTL p{};
  // This message takes the POINTL to fill in wParam and the character index in lParam, and answers
  // in client coordinates. The injector and ReadPixel work on the screen, hence the conversion
  // below.
  Send(h, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&p), c);
  POINT s{p.x + dx, p.y + dy};
  ClientToScreen(h, &s);
  return s;
}

// Gives each test a fresh display and a visible parent that records notifications. Make adds the
// rich edit as a child, so destroying the parent also removes whatever controls a test left
// behind.
class RichTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::test::ConfigureDisplay(platform::test::DisplayLayout{});
    parent_ = CreateWindowEx(0, ParentClass(), "parent", WS_POPUP | WS_VISIBLE, 50, 50, 640, 480, nullptr, nullptr,
                             nullptr, nullptr);
    ASSERT_NE(parent_, nullptr);
    SetActiveWindow(parent_);
    Pump();
    // Cleared after the pump, so messages from creating and activating the parent are not taken
    // for the test's own.
    g_seen.clear();
    g_refuseChar = 0;
    g_handleLink = false;
  }
  void TearDown() override {
    // The window may already be gone, and destroying it takes the child controls with it. Capture
    // is released and the queue drained afterwards so that neither reaches the next test.
    if (IsWindow(parent_)) DestroyWindow(parent_);
    ReleaseCapture();
    Pump();
  }
  HWND Make(DWORD style = ES_MULTILINE | WS_VSCROLL | ES_AUTOVSCROLL, int w = 400, int h = 200,
            const char* cls = RICHEDIT_CLASS) {
    // For a child window the menu parameter carries the control id, which is how ParentProc
    // recognises its commands.
    HWND r = CreateWindowEx(WS_EX_CLIENTEDGE, cls, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, 10, 10, w, h,
                            parent_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kRichId)), nullptr, nullptr);
    // A non-fatal check, because the fatal ASSERT macros can only be used in functions that return
    // void.
    EXPECT_NE(r, nullptr);
    Pump();
    g_seen.clear();
    return r;
  }
  HWND parent_ = nullptr;
};

TEST_F(RichTest, PositionsCountCharactersAndParagraphsEndWithOneCarriageReturn) {
  HWND r = Make();
  // The "\r\n" pair is stored as one "\r" at position 3, so the second line begins at 4. That
  // gives 3 + 1 + 7 = 11 characters, or 12 when each paragraph end is counted as two.
  SetWindowText(r, "第一行\r\n第二 line");
  EXPECT_EQ(Text(r), "第一行\r\n第二 line");
  EXPECT_EQ(GetWindowTextLength(r), static_cast<int>(std::strlen("第一行\r\n第二 line")));
  GETTEXTLENGTHEX chars{GTL_NUMCHARS, 1200};
  EXPECT_EQ(Send(r, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&chars), 0), 11);
  GETTEXTLENGTHEX crlf{GTL_NUMCHARS | GTL_USECRLF, 1200};
  EXPECT_EQ(Send(r, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&crlf), 0), 12);
  EXPECT_EQ(Send(r, EM_GETLINECOUNT), 2);
  EXPECT_EQ(Send(r, EM_LINEINDEX, 1), 4);
  // The argument is a character position, not a line number: 5 lies in the second line, whose
  // length is 7.
  EXPECT_EQ(Send(r, EM_LINELENGTH, 5), 7);
  EXPECT_EQ(Send(r, EM_EXLINEFROMCHAR, 0, 5), 1);
  EXPECT_EQ(RangeText(r, 1, 3), "一行");
  EXPECT_EQ(RangeText(r, 2, 6), "行\r第二");
  // Appending: the caret to the end, then the new text.
  SetSel(r, -1, -1);
  // Two new characters and one paragraph end take the length from 11 to 14, which is where the
  // caret must be afterwards.
  Send(r, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("\r\n末尾"));
  EXPECT_EQ(Text(r), "第一行\r\n第二 line\r\n末尾");
  EXPECT_EQ(Sel(r).cpMin, 14);
  EXPECT_EQ(Sel(r).cpMax, 14);
  char line[32] = {};
  *reinterpret_cast<WORD*>(line) = sizeof line - 1;
  // The first WORD of the buffer tells the control how much it may write. The copied text is not
  // terminated, so the string below is built from the returned count.
  LRESULT n = Send(r, EM_GETLINE, 1, reinterpret_cast<LPARAM>(line));
  EXPECT_EQ(std::string(line, static_cast<size_t>(n)), "第二 line");
}

TEST_F(RichTest, FormatsBelongToRangesAndDrawInTheirColour) {
  HWND r = Make();
  SetWindowText(r, "REDblue plain");
  Color(r, 0, 3, RGB(255, 0, 0), CFE_BOLD, CFM_BOLD);
  Color(r, 3, 7, RGB(0, 0, 255));
  SetSel(r, 0, 3);
  CHARFORMAT2 red = Format(r);
  EXPECT_TRUE(red.dwMask & CFM_COLOR);
  EXPECT_TRUE(red.dwMask & CFM_BOLD);
  EXPECT_EQ(red.crTextColor, RGB(255, 0, 0));
  EXPECT_TRUE(red.dwEffects & CFE_BOLD);
  EXPECT_FALSE(red.dwEffects & CFE_AUTOCOLOR);
  SetSel(r, 0, 7);
  // Red bold and blue plain text are both selected, so the colour and bold bits drop out of the
  // mask, while the face, the same throughout, stays in.
  CHARFORMAT2 mixed = Format(r);
  EXPECT_FALSE(mixed.dwMask & CFM_COLOR);
  EXPECT_FALSE(mixed.dwMask & CFM_BOLD);
  EXPECT_TRUE(mixed.dwMask & CFM_FACE);
  SetSel(r, 8, 13);
  EXPECT_TRUE(Format(r).dwEffects & CFE_AUTOCOLOR);
  // The pixels: red among the first letters, blue among the next, neither in "plain".
  SetSel(r, 13, 13);
  // Paints any pending area at once, so the pixels read below show the formats just set.
  UpdateWindow(r);
  // Counts matching pixels in the columns from character a up to character b, over 14 rows from
  // the top of a. Both must be on the same line, or the x range means nothing.
  auto count = [&](LONG a, LONG b, auto pred) {
    POINTL pa{}, pb{};
    Send(r, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&pa), a);
    Send(r, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&pb), b);
    int n = 0;
    for (LONG x = pa.x; x < pb.x; ++x)
      for (LONG y = pa.y; y < pa.y + 14; ++y) {
        POINT s{x, y};
        ClientToScreen(r, &s);
        COLORREF c = platform::test::ReadPixel(s.x, s.y);
        n += pred(GetRValue(c), GetGValue(c), GetBValue(c)) ? 1 : 0;
      }
    return n;
  };
  // Thresholds rather than exact colours, because smoothed glyph edges blend the text colour with
  // the background.
  auto reddish = [](int rr, int g, int b) { return rr > 150 && g < 100 && b < 100; };
  auto bluish = [](int rr, int g, int b) { return b > 150 && rr < 100 && g < 100; };
  EXPECT_GT(count(0, 3, reddish), 5);
  EXPECT_EQ(count(0, 3, bluish), 0);
  EXPECT_GT(count(3, 7, bluish), 5);
  EXPECT_EQ(count(8, 13, reddish) + count(8, 13, bluish), 0);
}

TEST_F(RichTest, TypedTextTakesTheFormatBeforeItOrTheOneSetAtTheCaret) {
  HWND r = Make();
  SetWindowText(r, "ab");
  Color(r, 0, 2, RGB(0, 128, 0));
  SetFocus(r);
  SetSel(r, 2, 2);
  // Position 2 is the end of the green text, so the new character takes the green of the "b"
  // before it.
  platform::test::InjectText("c");
  Pump();
  SetSel(r, 2, 3);
  EXPECT_EQ(Format(r).crTextColor, RGB(0, 128, 0));
  // A format set at an empty selection is for the next typed text only.
  SetSel(r, 3, 3);
  CHARFORMAT cf{};
  cf.cbSize = sizeof cf;
  cf.dwMask = CFM_ITALIC | CFM_COLOR;
  cf.dwEffects = CFE_ITALIC;
  cf.crTextColor = RGB(200, 0, 200);
  // With nothing selected, no existing text changes; the format waits at the caret for the next
  // insertion. The last check, on position 0, shows that the italic did not spread backwards.
  Send(r, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
  platform::test::InjectText(u8"中");
  Pump();
  EXPECT_EQ(Text(r), "abc中");
  SetSel(r, 3, 4);
  CHARFORMAT2 typed = Format(r);
  EXPECT_TRUE(typed.dwEffects & CFE_ITALIC);
  EXPECT_EQ(typed.crTextColor, RGB(200, 0, 200));
  SetSel(r, 0, 1);
  EXPECT_FALSE(Format(r).dwEffects & CFE_ITALIC);
}

TEST_F(RichTest, TheEventMaskDecidesWhatTheParentHears) {
  HWND r = Make();
  SetFocus(r);
  Pump();
  // Focus notifications do not depend on the event mask, which is still empty here.
  EXPECT_EQ(Codes(WM_COMMAND), std::vector<UINT>{EN_SETFOCUS});
  g_seen.clear();
  platform::test::InjectText("x");
  Pump();
  EXPECT_TRUE(g_seen.empty());  // no EN_CHANGE without ENM_CHANGE
  // The message returns the previous mask, so ENM_NONE also confirms that a new control starts
  // with nothing enabled.
  EXPECT_EQ(Send(r, EM_SETEVENTMASK, 0, ENM_CHANGE | ENM_SELCHANGE | ENM_UPDATE), ENM_NONE);
  EXPECT_EQ(Send(r, EM_GETEVENTMASK), ENM_CHANGE | ENM_SELCHANGE | ENM_UPDATE);
  platform::test::InjectText("y");
  Pump();
  EXPECT_EQ(Codes(WM_COMMAND), (std::vector<UINT>{EN_UPDATE, EN_CHANGE}));
  ASSERT_EQ(Codes(WM_NOTIFY), std::vector<UINT>{EN_SELCHANGE});
  // The selection notice is the last entry recorded, after EN_UPDATE and EN_CHANGE. The caret is
  // at 2 because "x" was typed earlier and "y" follows it.
  EXPECT_EQ(g_seen.back().range.cpMin, 2);
  g_seen.clear();
  // Programmatic changes tell too.
  SetWindowText(r, "new");
  EXPECT_EQ(Codes(WM_COMMAND), (std::vector<UINT>{EN_UPDATE, EN_CHANGE}));
}

TEST_F(RichTest, KeysAndFiltersReachTheParentFirst) {
  HWND r = Make();
  // EN_MSGFILTER is sent for keyboard messages only with this bit set. The parent is asked before
  // the character is inserted, so refusing "q" leaves "ab".
  Send(r, EM_SETEVENTMASK, 0, ENM_KEYEVENTS);
  g_refuseChar = 'q';
  SetFocus(r);
  platform::test::InjectText("aqb");
  Pump();
  EXPECT_EQ(Text(r), "ab");
  bool sawChar = false;
  for (const Seen& s : g_seen) sawChar |= s.code == EN_MSGFILTER && s.filtered == WM_CHAR;
  EXPECT_TRUE(sawChar);
}

TEST_F(RichTest, UndoTakesBackTypingAsOneStepAndRedoBringsItBack) {
  HWND r = Make();
  SetFocus(r);
  platform::test::InjectText("abc");
  Pump();
  // Control must be down while Z is pressed and released afterwards, or the later injected keys
  // would count as control combinations.
  platform::test::InjectKey(VK_CONTROL, true);
  platform::test::InjectKeyPress('Z');
  platform::test::InjectKey(VK_CONTROL, false);
  Pump();
  EXPECT_EQ(Text(r), "");
  EXPECT_TRUE(Send(r, EM_CANREDO));
  EXPECT_TRUE(Send(r, EM_REDO));
  EXPECT_EQ(Text(r), "abc");
  // A format survives undo of a deletion.
  Color(r, 0, 3, RGB(255, 0, 0));
  // The deletion is its own undo step, separate from the colour change before it. One undo
  // therefore brings back the text still red.
  SetSel(r, 0, 3);
  platform::test::InjectKeyPress(VK_DELETE);
  Pump();
  EXPECT_EQ(Text(r), "");
  EXPECT_TRUE(Send(r, EM_UNDO));
  EXPECT_EQ(Text(r), "abc");
  SetSel(r, 0, 3);
  EXPECT_EQ(Format(r).crTextColor, RGB(255, 0, 0));
  // A limit of zero turns undo off, so the typed "z", although it replaces the selected text,
  // leaves nothing to undo.
  Send(r, EM_SETUNDOLIMIT, 0);
  platform::test::InjectText("z");
  Pump();
  EXPECT_FALSE(Send(r, EM_CANUNDO));
}

TEST_F(RichTest, ReadOnlyRefusesTheUserButNotTheProgram) {
  HWND r = Make(ES_MULTILINE | ES_READONLY);
  SetWindowText(r, "fixed");
  SetFocus(r);
  platform::test::InjectText("x");
  Pump();
  SetSel(r, 0, 5);
  platform::test::InjectKeyPress(VK_DELETE);
  Pump();
  EXPECT_EQ(Text(r), "fixed");
  SetSel(r, -1, -1);
  // Replacing the selection by message counts as the program's change and works on a read-only
  // control, unlike the typed and deleted characters above.
  Send(r, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(" text"));
  EXPECT_EQ(Text(r), "fixed text");
  EXPECT_EQ(Send(r, EM_GETOPTIONS) & ECO_READONLY, static_cast<LRESULT>(ECO_READONLY));
  // ECOOP_AND keeps only the options present in the operand, so the complement of one bit clears
  // that bit and leaves the rest alone.
  Send(r, EM_SETOPTIONS, ECOOP_AND, ~static_cast<LPARAM>(ECO_READONLY));
  SetSel(r, 0, 0);
  platform::test::InjectText("x");
  Pump();
  EXPECT_EQ(Text(r), "xfixed text");
}

TEST_F(RichTest, TheLimitCutsTypingAndPastingAndSaysSo) {
  HWND r = Make();
  Send(r, EM_EXLIMITTEXT, 0, 5);
  Send(r, EM_SETEVENTMASK, 0, ENM_CHANGE);
  SetFocus(r);
  platform::test::InjectText("1234567");
  Pump();
  EXPECT_EQ(Text(r), "12345");
  int maxText = 0;
  for (UINT c : Codes(WM_COMMAND)) maxText += c == EN_MAXTEXT;
  // Seven characters are typed against a limit of five; the sixth and seventh are each refused
  // with one EN_MAXTEXT.
  EXPECT_EQ(maxText, 2);
  // The program's WM_SETTEXT is not limited: a loaded file is never cut.
  SetWindowText(r, "a longer memo");
  EXPECT_EQ(Text(r), "a longer memo");
}

TEST_F(RichTest, FindTextSearchesBothWaysWithCaseAndWholeWords) {
  HWND r = Make();
  SetWindowText(r, "Rb rb2705 RB 螺纹 rb");
  // Positions in the text: "Rb" 0, "rb2705" 3, "RB" 10, "螺纹" 13, the last "rb" 16, end 18. Without
  // FR_DOWN the search runs backwards, so from is the higher bound. An end of -1 means the end of
  // the text. In the last case "2705" begins at 5, just outside the range 0 to 5.
  struct {
    DWORD flags;
    LONG from, to;
    const char* what;
    LONG found, length;
  } const cases[] = {
      {FR_DOWN, 0, -1, "rb", 0, 2},
      {FR_DOWN | FR_MATCHCASE, 0, -1, "rb", 3, 2},
      {FR_DOWN | FR_MATCHCASE | FR_WHOLEWORD, 0, -1, "rb", 16, 2},
      {FR_DOWN | FR_WHOLEWORD, 1, -1, "rb", 10, 2},
      {0, 18, 0, "rb", 16, 2},
      {0, 15, 0, "RB", 10, 2},
      {FR_DOWN, 0, -1, "螺纹", 13, 2},
      {FR_DOWN, 0, 5, "2705", -1, 0},
  };
  for (const auto& c : cases) {
    FINDTEXTEX ft{{c.from, c.to}, c.what, {0, 0}};
    EXPECT_EQ(Send(r, EM_FINDTEXTEX, c.flags, reinterpret_cast<LPARAM>(&ft)), c.found) << c.what << " " << c.flags;
    if (c.found >= 0) {
      EXPECT_EQ(ft.chrgText.cpMax - ft.chrgText.cpMin, c.length) << c.what;
    }
  }
}

// The memory behind a stream: Out appends to data, and In reads from it and moves at forward.
struct Buffer {
  std::string data;
  size_t at = 0;
};

// The control may deliver the text in several pieces, so each is appended. Returning 0 means no
// error and lets the stream continue.
DWORD CALLBACK Out(DWORD_PTR cookie, LPBYTE buf, LONG cb, LONG* done) {
  reinterpret_cast<Buffer*>(cookie)->data.append(reinterpret_cast<const char*>(buf), static_cast<size_t>(cb));
  *done = cb;
  return 0;
}

DWORD CALLBACK In(DWORD_PTR cookie, LPBYTE buf, LONG cb, LONG* done) {
  auto* b = reinterpret_cast<Buffer*>(cookie);
  // Never hands over more than the control asked for or more than is left. Once everything is
  // read, n is 0, and zero bytes with no error ends the stream.
  size_t n = std::min(static_cast<size_t>(cb), b->data.size() - b->at);
  std::memcpy(buf, b->data.data() + b->at, n);
  b->at += n;
  *done = static_cast<LONG>(n);
  return 0;
}

std::string StreamOut(HWND r, WPARAM format) {
  Buffer b;
  // The cookie is the address of a local, which is valid because SendMessage returns only after
  // the last callback.
  EDITSTREAM es{reinterpret_cast<DWORD_PTR>(&b), 0, &Out};
  Send(r, EM_STREAMOUT, format, reinterpret_cast<LPARAM>(&es));
  return b.data;
}

LRESULT StreamIn(HWND r, WPARAM format, const std::string& data) {
  Buffer b{data};
  EDITSTREAM es{reinterpret_cast<DWORD_PTR>(&b), 0, &In};
  return Send(r, EM_STREAMIN, format, reinterpret_cast<LPARAM>(&es));
}

TEST_F(RichTest, RtfCarriesTextFormatsAndAlignmentBothWays) {
  HWND a = Make();
  SetWindowText(a, "标题\r\n正文 red");
  Color(a, 0, 2, RGB(0, 0, 0), CFE_BOLD, CFM_BOLD);
  Color(a, 6, 9, RGB(255, 0, 0));
  // The paragraph format goes to the paragraph holding the caret, so only the title is centred and
  // the second paragraph keeps its left alignment.
  SetSel(a, 0, 0);
  PARAFORMAT pf{};
  pf.cbSize = sizeof pf;
  pf.dwMask = PFM_ALIGNMENT;
  pf.wAlignment = PFA_CENTER;
  EXPECT_TRUE(Send(a, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf)));
  std::string rtf = StreamOut(a, SF_RTF);
  // Searching backwards from position 0 can only match at the very start, so this is a test for
  // the prefix.
  EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
  HWND b = Make(ES_MULTILINE, 300, 100);
  // The result is the number of characters read: 2 for the title, 1 paragraph end, 6 for the
  // second line.
  EXPECT_EQ(StreamIn(b, SF_RTF, rtf), 9);
  EXPECT_EQ(Text(b), "标题\r\n正文 red");
  SetSel(b, 0, 2);
  EXPECT_TRUE(Format(b).dwEffects & CFE_BOLD);
  SetSel(b, 6, 9);
  EXPECT_EQ(Format(b).crTextColor, RGB(255, 0, 0));
  SetSel(b, 0, 0);
  PARAFORMAT got{};
  got.cbSize = sizeof got;
  Send(b, EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&got));
  EXPECT_EQ(got.wAlignment, PFA_CENTER);
  SetSel(b, 4, 4);
  Send(b, EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&got));
  EXPECT_EQ(got.wAlignment, PFA_LEFT);
  // Plain text out has "\r\n" ends in the system code page.
  EXPECT_EQ(StreamOut(b, SF_TEXT), "标题\r\n正文 red");
}

TEST_F(RichTest, RtfFromElsewhereIsReadAndUnknownPartsSkipped) {
  HWND r = Make();
  std::string gbk = platform::Utf8ToAcp(u8"价格");
  char hex[32];
  // Writes each byte of the two characters as an RTF hex escape. This relies on the system code
  // page using two bytes for each of them, which matches the character set given to font 1 below.
  std::snprintf(hex, sizeof hex, "\\'%02x\\'%02x\\'%02x\\'%02x", static_cast<unsigned char>(gbk[0]),
                static_cast<unsigned char>(gbk[1]), static_cast<unsigned char>(gbk[2]),
                static_cast<unsigned char>(gbk[3]));
  std::string rtf = std::string("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
                                "{\\f1\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}"
                                "{\\colortbl ;\\red0\\green128\\blue0;}{\\*\\generator Writer 1.0;}"
                                "{\\stylesheet{\\s0 Normal;}}\\pard\\f0\\fs24 caf\\'e9 {\\b bold}\\par"
                                "\\f1\\cf1 ") +
                    hex + " \\u8364?\\f0\\cf0  end\\par}";
  // Text that begins with an RTF header is parsed as RTF even when it is set as the window text.
  ASSERT_TRUE(SetWindowText(r, rtf.c_str()));
  EXPECT_EQ(Text(r), platform::Utf8ToAcp(u8"café bold\r\n价格 € end"));
  SetSel(r, 5, 9);
  EXPECT_TRUE(Format(r).dwEffects & CFE_BOLD);
  SetSel(r, 0, 4);
  CHARFORMAT2 first = Format(r);
  EXPECT_STREQ(first.szFaceName, "Arial");
  // \fs counts half points: 24 is 12 points, and at 20 twips a point that makes 240.
  EXPECT_EQ(first.yHeight, 240);
  SetSel(r, 10, 12);
  CHARFORMAT2 chinese = Format(r);
  EXPECT_EQ(chinese.crTextColor, RGB(0, 128, 0));
  EXPECT_STREQ(chinese.szFaceName, "宋体");
  // Not RTF: nothing read, the text stays.
  EXPECT_EQ(StreamIn(r, SF_RTF, "plain words"), 0);
  EXPECT_NE(Text(r).find("end"), std::string::npos);
  // Broken RTF never overruns: unbalanced groups and a cut escape.
  SetWindowText(r, "{\\rtf1 {{{ a\\'4");
  // The blank after \rtf1 ends the control word, while the one before "a" is text. The escape cut
  // after one digit adds nothing.
  EXPECT_EQ(Text(r), " a");
}

TEST_F(RichTest, CopiedFormatsPasteIntoAnotherRichEdit) {
  HWND a = Make();
  HWND b = Make(ES_MULTILINE, 300, 100);
  SetWindowText(a, "keep red");
  Color(a, 5, 8, RGB(255, 0, 0));
  SetSel(a, 0, 8);
  Send(a, WM_COPY);
  ASSERT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_TRUE(Send(b, EM_CANPASTE));
  // The formats travel with the text, so the red run lands at the same positions 5 to 8 in the
  // second control.
  Send(b, WM_PASTE);
  EXPECT_EQ(Text(b), "keep red");
  SetSel(b, 5, 8);
  EXPECT_EQ(Format(b).crTextColor, RGB(255, 0, 0));
  // A plain edit takes the text.
  HWND e = CreateWindowEx(0, WC_EDIT, "", WS_CHILD | WS_VISIBLE, 10, 250, 200, 24, parent_, nullptr, nullptr, nullptr);
  Send(e, WM_PASTE);
  EXPECT_EQ(Text(e), "keep red");
}

TEST_F(RichTest, TheMouseAndKeysMoveTheCaretByCharactersAndWords) {
  HWND r = Make();
  SetWindowText(r, "alpha beta gamma");
  SetFocus(r);
  POINT p = CharPoint(r, 6);
  platform::test::InjectClick(Button::Left, p.x, p.y);
  Pump();
  EXPECT_EQ(Sel(r).cpMin, 6);
  platform::test::InjectKey(VK_SHIFT, true);
  platform::test::InjectKeyPress(VK_END);
  platform::test::InjectKey(VK_SHIFT, false);
  Pump();
  // Shift keeps the anchor at 6 and moves only the other end, to the end of the line at 16.
  EXPECT_EQ(Sel(r).cpMin, 6);
  EXPECT_EQ(Sel(r).cpMax, 16);
  platform::test::InjectKeyPress(VK_HOME);
  platform::test::InjectKey(VK_CONTROL, true);
  platform::test::InjectKeyPress(VK_RIGHT);
  platform::test::InjectKey(VK_CONTROL, false);
  Pump();
  // From the start of the line, one word to the right passes "alpha" and its blank and stops at
  // "beta".
  EXPECT_EQ(Sel(r).cpMin, 6);
  // A double click selects the word with its trailing blank.
  POINT g = CharPoint(r, 12);
  platform::test::InjectClick(Button::Left, g.x, g.y);
  platform::test::InjectClick(Button::Left, g.x, g.y);
  Pump();
  // Two clicks at the same point with no delay count as a double click. "gamma" is the last word
  // and has no blank after it, so the selection ends at 16.
  EXPECT_EQ(Sel(r).cpMin, 11);
  EXPECT_EQ(Sel(r).cpMax, 16);
}

TEST_F(RichTest, SurrogatePairsMoveAndDeleteAsOneCharacter) {
  HWND r = Make();
  SetWindowText(r, platform::Utf8ToAcp(u8"a𠀀b").c_str());
  GETTEXTLENGTHEX chars{GTL_NUMCHARS, 1200};
  // The character outside the basic plane takes two positions: "a" is 0, the pair 1 and 2, "b" 3.
  EXPECT_EQ(Send(r, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&chars), 0), 4);
  SetFocus(r);
  SetSel(r, 3, 3);
  platform::test::InjectKeyPress(VK_LEFT);
  Pump();
  // One key press moves from 3 to 1, over both halves; stopping at 2 would split the character.
  // Backspace below removes both halves in the same way.
  EXPECT_EQ(Sel(r).cpMin, 1);
  SetSel(r, 2, 2);  // inside the pair: snapped to its start
  EXPECT_EQ(Sel(r).cpMin, 1);
  SetSel(r, 3, 3);
  platform::test::InjectKeyPress(VK_BACK);
  Pump();
  EXPECT_EQ(Text(r), "ab");
}

TEST_F(RichTest, LinesWrapToTheWindowUnlessTheTargetSaysNot) {
  HWND r = Make(ES_MULTILINE, 120, 200);
  SetWindowText(r, "one two three four five six seven eight nine ten");
  LRESULT wrapped = Send(r, EM_GETLINECOUNT);
  EXPECT_GT(wrapped, 2);
  // Every line starts at a word.
  for (LRESULT i = 1; i < wrapped; ++i) {
    LONG at = static_cast<LONG>(Send(r, EM_LINEINDEX, static_cast<WPARAM>(i)));
    EXPECT_NE(RangeText(r, at - 1, at), std::string("x"));
    // The blank at a break belongs to the end of the upper line, so no wrapped line begins with
    // one.
    EXPECT_NE(RangeText(r, at, at + 1), " ");
  }
  // With no device given, a line width of 1 turns wrapping off and 0 turns it back on. The text
  // holds no paragraph end, so without wrapping it is one line.
  Send(r, EM_SETTARGETDEVICE, 0, 1);
  EXPECT_EQ(Send(r, EM_GETLINECOUNT), 1);
  // Centred paragraphs start further right.
  Send(r, EM_SETTARGETDEVICE, 0, 0);
  SetWindowText(r, "mid");
  POINTL left{};
  Send(r, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&left), 0);
  PARAFORMAT pf{};
  pf.cbSize = sizeof pf;
  pf.dwMask = PFM_ALIGNMENT;
  pf.wAlignment = PFA_CENTER;
  Send(r, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf));
  POINTL centred{};
  Send(r, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&centred), 0);
  // The window is 120 pixels wide and the word is short, so half of the free width is well over 20
  // pixels.
  EXPECT_GT(centred.x, left.x + 20);
}

TEST_F(RichTest, LinksTellTheParentOfClicks) {
  HWND r = Make();
  SetWindowText(r, "see www.example.cn now");
  SetSel(r, 4, 18);
  CHARFORMAT2 cf{};
  cf.cbSize = sizeof cf;
  cf.dwMask = CFM_LINK;
  cf.dwEffects = CFE_LINK;
  Send(r, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
  Send(r, EM_SETEVENTMASK, 0, ENM_LINK);
  // The caret is put outside the link, so if the control acted on the click at position 8 the
  // selection would visibly change.
  SetSel(r, 0, 0);
  g_handleLink = true;
  POINT p = CharPoint(r, 8);
  platform::test::InjectClick(Button::Left, p.x, p.y);
  Pump();
  bool down = false;
  for (const Seen& s : g_seen)
    if (s.code == EN_LINK && s.filtered == WM_LBUTTONDOWN) {
      down = true;
      EXPECT_EQ(s.range.cpMin, 4);
      EXPECT_EQ(s.range.cpMax, 18);
    }
  EXPECT_TRUE(down);
  EXPECT_EQ(Sel(r).cpMin, 0);  // the parent handled the click
}

TEST_F(RichTest, FormatRangePrintsPageByPage) {
  HWND r = Make();
  std::string text;
  for (int i = 0; i < 60; ++i) text += "line " + std::to_string(i) + "\r\n";
  SetWindowText(r, text.c_str());
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bmp = CreateCompatibleBitmap(GetDC(nullptr), 400, 300);
  // The old bitmap is kept because a bitmap must be selected out of its device context before it
  // can be deleted.
  HGDIOBJ old = SelectObject(dc, bmp);
  RECT all{0, 0, 400, 300};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  FORMATRANGE fr{};
  fr.hdc = fr.hdcTarget = dc;
  // An inch has 1440 twips, so one pixel at 96 dots per inch is 15 twips and the page matches the
  // 400 by 300 bitmap.
  fr.rc = RECT{0, 0, 400 * 15, 300 * 15};  // twips at 96 dots per inch
  fr.rcPage = fr.rc;
  fr.chrg = CHARRANGE{0, -1};
  std::vector<LONG> starts{0};
  for (int guard = 0; guard < 20; ++guard) {
    LONG next = static_cast<LONG>(Send(r, EM_FORMATRANGE, TRUE, reinterpret_cast<LPARAM>(&fr)));
    // The result is the first character of the next page. If it did not advance, the same page
    // would be printed again, so the test stops here.
    ASSERT_GT(next, fr.chrg.cpMin);
    starts.push_back(next);
    GETTEXTLENGTHEX chars{GTL_NUMCHARS, 1200};
    if (next >= Send(r, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&chars), 0)) break;
    fr.chrg.cpMin = next;
  }
  // Ends the print run and lets the control drop what it cached for the device, which must happen
  // before the device context is deleted.
  Send(r, EM_FORMATRANGE, FALSE, 0);
  // The list starts with 0 and gains one entry per page, so three entries mean two pages.
  EXPECT_GT(starts.size(), 2u);  // more than one page
  // Something dark was drawn on the page.
  bool ink = false;
  for (int y = 0; y < 40 && !ink; ++y)
    for (int x = 0; x < 100 && !ink; ++x) ink = GetPixel(dc, x, y) != RGB(255, 255, 255);
  EXPECT_TRUE(ink);
  SelectObject(dc, old);
  DeleteObject(bmp);
  DeleteDC(dc);
}

TEST_F(RichTest, TheOleInterfaceCountsItsReferences) {
  HWND r = Make();
  IRichEditOle* ole = nullptr;
  // The interface arrives with a reference that the caller owns and must release.
  ASSERT_TRUE(Send(r, EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&ole)));
  ASSERT_NE(ole, nullptr);
  EXPECT_EQ(ole->GetObjectCount(), 0);
  IUnknown* unk = nullptr;
  EXPECT_EQ(ole->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unk)), S_OK);
  // QueryInterface added a second reference; releasing it leaves 1, the one taken from the
  // message.
  EXPECT_EQ(unk->Release(), 1u);
  EXPECT_EQ(ole->QueryInterface(IID_IClassFactory, reinterpret_cast<void**>(&unk)), E_NOINTERFACE);
  // The interface may outlive the window.
  DestroyWindow(r);
  // Releasing the last reference after the window is gone must still reach 0, so the object cannot
  // depend on the window's lifetime.
  EXPECT_EQ(ole->Release(), 0u);
}

TEST_F(RichTest, TheWindowFontBecomesTheFormatOfAllText) {
  HWND r = Make();
  SetWindowText(r, "price");
  LOGFONT lf{};
  // A negative height is the character height without internal leading, here 16 pixels; 16 times
  // 15 twips gives the 240 checked below.
  lf.lfHeight = -16;
  lf.lfWeight = FW_BOLD;
  std::strcpy(lf.lfFaceName, "Tahoma");
  HFONT f = CreateFontIndirect(&lf);
  Send(r, WM_SETFONT, reinterpret_cast<WPARAM>(f), TRUE);
  EXPECT_EQ(reinterpret_cast<HFONT>(Send(r, WM_GETFONT)), f);
  SetSel(r, 0, 5);
  CHARFORMAT2 cf = Format(r);
  EXPECT_STREQ(cf.szFaceName, "Tahoma");
  EXPECT_EQ(cf.yHeight, 240);  // 16 pixels at 96 dots per inch is 12 points
  EXPECT_TRUE(cf.dwEffects & CFE_BOLD);
  // The control goes first because it uses the font handle without owning it, so the font must
  // outlive it.
  DestroyWindow(r);
  DeleteObject(f);
}

TEST_F(RichTest, BadRecordsAreRefused) {
  HWND r = Make();
  SetWindowText(r, "abc");
  CHARFORMAT cf{};
  // The size identifies the record's version, and 7 fits none of them, so the control must refuse
  // before reading any other field.
  cf.cbSize = 7;
  cf.dwMask = CFM_BOLD;
  SetSel(r, 0, 3);
  EXPECT_FALSE(Send(r, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf)));
  EXPECT_FALSE(Send(r, EM_SETCHARFORMAT, SCF_SELECTION, 0));
  // This message returns the mask of attributes found, so 0 means that nothing was filled in.
  EXPECT_EQ(Send(r, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf)), 0);
  PARAFORMAT pf{};
  pf.cbSize = 3;
  EXPECT_FALSE(Send(r, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf)));
  // A stream whose callback fails leaves the text and reports the error.
  EDITSTREAM es{0, 0, [](DWORD_PTR, LPBYTE, LONG, LONG*) -> DWORD { return 42; }};
  EXPECT_EQ(Send(r, EM_STREAMIN, SF_TEXT, reinterpret_cast<LPARAM>(&es)), 0);
  // The callback's non-zero result stops the stream and is handed back in dwError, which is how a
  // caller tells failure from an empty stream.
  EXPECT_EQ(es.dwError, 42u);
  EXPECT_EQ(Text(r), "abc");
}

// Pictures of a rich edit's formats and of it disabled, checked on the screen.
TEST_F(RichTest, Screenshots) {
  std::filesystem::create_directories("screenshots/controls");
  HWND r = Make(ES_MULTILINE | WS_VSCROLL, 360, 160);
  SetWindowText(r, "合约 rb2705  最新价 3521\r\n涨跌 +12  红色上涨  绿色下跌\r\n"
                   "Bold, italic and underlined text in one line.\r\nA link: www.example.cn");
  // Each paragraph end counts as one position: the second line starts at 20, the third at 39 and
  // the fourth at 85. The ranges here and below are counted that way.
  Color(r, 0, 2, RGB(0, 0, 0), CFE_BOLD, CFM_BOLD);
  Color(r, 28, 32, RGB(220, 0, 0));
  Color(r, 34, 38, RGB(0, 150, 0));
  CHARFORMAT2 cf{};
  cf.cbSize = sizeof cf;
  // Mask and effect share the same bit value for these attributes, so one constant serves for
  // both. Each pass sets one attribute and leaves the rest of the format alone.
  for (auto [a, b, effect] : {std::tuple{39L, 43L, CFE_BOLD}, std::tuple{45L, 51L, CFE_ITALIC},
                              std::tuple{56L, 66L, CFE_UNDERLINE}}) {
    SetSel(r, a, b);
    cf.dwMask = static_cast<DWORD>(effect);
    cf.dwEffects = static_cast<DWORD>(effect);
    Send(r, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
  }
  SetSel(r, 93, 107);
  cf.dwMask = CFM_LINK;
  cf.dwEffects = CFE_LINK;
  Send(r, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
  // An edit control normally hides its selection without the focus, so the focus is needed for the
  // highlight to be drawn.
  SetFocus(r);
  SetSel(r, 8, 11);
  Pump();
  EXPECT_TRUE(platform::test::CaptureWindowToPng(r, "screenshots/controls/richedit_formats.png"));
  // On the screen: the pixels of a colour in the client area, and in the cells of a run of
  // characters on one line, placed by the control's own character positions.
  auto count = [&](RECT area, COLORREF colour) {
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) {
        POINT p{x, y};
        ClientToScreen(r, &p);
        n += platform::test::ReadPixel(p.x, p.y) == colour;
      }
    return n;
  };
  RECT client;
  GetClientRect(r, &client);
  POINTL top{}, below{};
  Send(r, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&top), 0);
  Send(r, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&below), static_cast<LPARAM>(Send(r, EM_LINEINDEX, 1)));
  // The distance between the tops of the first two lines gives the line height, whatever font is
  // in use.
  const int lineHeight = static_cast<int>(below.y - top.y);
  ASSERT_GT(lineHeight, 8);
  auto run = [&](LONG a, LONG b) {
    POINTL pa{}, pb{};
    Send(r, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&pa), a);
    Send(r, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&pb), b);
    EXPECT_EQ(pa.y, pb.y) << "one line";
    return RECT{pa.x, pa.y, pb.x, pa.y + lineHeight};
  };
  // The red and the green words in their colours, and nowhere else.
  for (auto [a, b, colour] : {std::tuple{28L, 32L, RGB(220, 0, 0)}, std::tuple{34L, 38L, RGB(0, 150, 0)}}) {
    SCOPED_TRACE(a);
    const int inRun = count(run(a, b), colour);
    EXPECT_GT(inRun, 10);
    // If the whole client area has as many pixels of the colour as the run itself, none lie
    // outside the run.
    EXPECT_EQ(count(client, colour), inRun);
  }
  // The selection on the highlight, its cells alone.
  const RECT selected = run(8, 11);
  const int area = (selected.right - selected.left) * (selected.bottom - selected.top);
  const int highlit = count(selected, GetSysColor(COLOR_HIGHLIGHT));
  // The selected cells are the "5" and two blanks, so glyph ink covers only a small part and the
  // highlight must fill more than half.
  EXPECT_GT(highlit, area / 2);
  EXPECT_EQ(count(client, GetSysColor(COLOR_HIGHLIGHT)), highlit);
  // FALSE means that the colour in lParam is used rather than the system window colour.
  Send(r, EM_SETBKGNDCOLOR, FALSE, RGB(255, 255, 224));
  EnableWindow(r, FALSE);
  Pump();
  EXPECT_TRUE(platform::test::CaptureWindowToPng(r, "screenshots/controls/richedit_disabled.png"));
  // Disabled: the new background, every text grey.
  const int all = (client.right - client.left) * (client.bottom - client.top);
  EXPECT_GT(count(client, RGB(255, 255, 224)), all / 2);
  EXPECT_GT(count(client, GetSysColor(COLOR_GRAYTEXT)), 50);
  // Disabling overrides even explicit character colours: neither the red, the green nor the normal
  // text colour may be left anywhere.
  for (COLORREF ink : {RGB(220, 0, 0), RGB(0, 150, 0), GetSysColor(COLOR_WINDOWTEXT)}) EXPECT_EQ(count(client, ink), 0);
}

}  // namespace
