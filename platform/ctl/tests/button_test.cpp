// The "Button" class: push buttons, check boxes, radio groups, group boxes and owner
// drawing, driven through the injector, messages and a dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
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
using platform::test::InjectMouseButton;
using platform::test::InjectMouseMove;
using platform::test::PumpMessages;
using Btn = platform::test::Button;

// One message HostProc noticed. The meaning of from depends on msg: it is the sending control for
// WM_COMMAND, the item's window for WM_DRAWITEM, and the host itself for WM_LBUTTONDOWN. Fields
// that do not apply to a message are zero.
struct Seen {
  UINT msg;
  WORD code;
  HWND from;
  UINT checkAtNotify;  // BM_GETCHECK of the sender when the parent heard of it
  // Copied by value because the structure WM_DRAWITEM points to is only good while that message is
  // being handled.
  DRAWITEMSTRUCT draw;
};

// Global because a window procedure has no access to the fixture. SetUp empties it, and tests
// clear it again just before the step they want to observe, so order matters when adding steps.
std::vector<Seen> g_seen;

LRESULT CALLBACK HostProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  // A nonzero lParam marks a notification from a control; menu and accelerator commands carry zero
  // there and go on to DefWindowProc.
  if (m == WM_COMMAND && l) {
    auto from = reinterpret_cast<HWND>(l);
    // The query goes back to the button while it is still inside its own notification. That is how
    // a test can tell whether the check changed before or after the parent was told.
    g_seen.push_back({m, HIWORD(w), from, static_cast<UINT>(SendMessage(from, BM_GETCHECK, 0, 0)), {}});
    return 0;
  }
  if (m == WM_DRAWITEM) {
    auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(l);
    g_seen.push_back({m, 0, dis->hwndItem, 0, *dis});
    // The fill colour depends on ODS_SELECTED so that a pixel read from the screen shows which
    // state the parent was asked to draw.
    FillRect(dis->hDC, &dis->rcItem, GetSysColorBrush((dis->itemState & ODS_SELECTED) ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    return TRUE;
  }
  // Recorded but not consumed: the message still reaches DefWindowProc below.
  if (m == WM_LBUTTONDOWN) g_seen.push_back({m, 0, h, 0, {}});
  return DefWindowProc(h, m, w, l);
}

class ButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The static initialiser runs once per process, since registering the same class name a second
    // time would fail. Later tests reuse the stored result.
    static bool registered = [] {
      WNDCLASS wc{};
      wc.lpfnWndProc = HostProc;
      wc.lpszClassName = "CtlStdButtonHost";
      wc.hbrBackground = GetSysColorBrush(COLOR_3DFACE);
      return RegisterClass(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
    // The popup has neither border nor caption, so client and screen coordinates differ only by
    // the 30,30 origin. A control from Make at its default place covers 40..140 by 40..64 on the
    // screen, with its centre at 90,52.
    host_ = CreateWindowEx(0, "CtlStdButtonHost", "host", WS_POPUP | WS_VISIBLE, 30, 30, 400, 300, nullptr, nullptr,
                           nullptr, nullptr);
    ASSERT_NE(host_, nullptr);
    SetActiveWindow(host_);
    PumpMessages();
    // Cleared after the pump so that nothing from creating or activating the host counts as a
    // test's result.
    g_seen.clear();
  }
  // Also runs when an assertion ended SetUp or the test early, so the mouse may still be captured
  // and host_ may be null or already gone. Destroying the host takes its child buttons with it.
  void TearDown() override {
    ReleaseCapture();
    if (IsWindow(host_)) DestroyWindow(host_);
    PumpMessages();
  }
  // For a child window the menu argument carries the control id. A failed creation is reported but
  // does not stop the test, because a fatal assertion cannot be used in a function that returns a
  // value.
  HWND Make(DWORD style, const char* text, int id, int x = 10, int y = 10, int w = 100, int h = 24) {
    HWND b = CreateWindowEx(0, WC_BUTTON, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, host_,
                            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
    EXPECT_NE(b, nullptr);
    PumpMessages();
    return b;
  }
  // Gives screen coordinates, which is what the injector calls here are fed.
  static POINT Center(HWND h) {
    RECT r;
    GetWindowRect(h, &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  static void Click(HWND h) {
    POINT c = Center(h);
    InjectClick(Btn::Left, c.x, c.y);
    PumpMessages();
    // Away from the last click, so the next one is not a double click.
    InjectMouseMove(0, 0);
    PumpMessages();
  }
  // Keeps arrival order and drops drawing and mouse records as well as other senders, so a result
  // can be compared with an exact list of codes.
  static std::vector<WORD> Codes(HWND from) {
    std::vector<WORD> out;
    for (const Seen& s : g_seen)
      if (s.msg == WM_COMMAND && s.from == from) out.push_back(s.code);
    return out;
  }
  HWND host_ = nullptr;
};

TEST_F(ButtonTest, ClickSendsClickedOnceAndOnlyWhenReleasedOverTheButton) {
  HWND b = Make(BS_PUSHBUTTON, "OK", 1);
  Click(b);
  EXPECT_EQ(Codes(b), std::vector<WORD>{BN_CLICKED});
  EXPECT_EQ(GetFocus(), b);
  g_seen.clear();
  POINT c = Center(b);
  // Press and release are injected separately here so the pushed state can be read in between.
  InjectMouseButton(Btn::Left, true, c.x, c.y);
  PumpMessages();
  EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED, BST_PUSHED);
  // The centre is 50 pixels from the right edge, so 200 pixels to the right is well outside. The
  // button holds the mouse capture, so it still sees this move and drops its pushed look without
  // ending the press.
  InjectMouseMove(c.x + 200, c.y);
  PumpMessages();
  EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
  // The release also reaches the button through the capture. Being outside, it cancels the click,
  // and the capture has to be given up all the same.
  InjectMouseButton(Btn::Left, false, c.x + 200, c.y);
  PumpMessages();
  EXPECT_TRUE(Codes(b).empty());
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ButtonTest, SpaceActivatesAndADisabledButtonIgnoresTheMouse) {
  HWND b = Make(BS_PUSHBUTTON, "Go", 2);
  SetFocus(b);
  // Key down alone only pushes the button; the notification is expected on key up, as with the
  // mouse.
  InjectKey(VK_SPACE, true);
  PumpMessages();
  EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & (BST_PUSHED | BST_FOCUS), BST_PUSHED | BST_FOCUS);
  EXPECT_TRUE(Codes(b).empty());
  InjectKey(VK_SPACE, false);
  PumpMessages();
  EXPECT_EQ(Codes(b), std::vector<WORD>{BN_CLICKED});
  g_seen.clear();
  EnableWindow(b, FALSE);
  Click(b);
  // BM_CLICK is sent straight to the window and so bypasses the input routing that keeps real
  // clicks from a disabled one. The button has to refuse it by itself.
  SendMessage(b, BM_CLICK, 0, 0);
  EXPECT_TRUE(Codes(b).empty());
}

// Clicks through a table of styles. BS_AUTO3STATE runs checked, indeterminate, unchecked from its
// unchecked start, while plain BS_CHECKBOX stays unchecked because changing it is the parent's job
// and HostProc never does.
TEST_F(ButtonTest, AutomaticCheckBoxesCycleTheirStatesBeforeTellingTheParent) {
  struct Case {
    DWORD style;
    std::vector<UINT> states;  // after each click
  } cases[] = {{BS_AUTOCHECKBOX, {BST_CHECKED, BST_UNCHECKED, BST_CHECKED}},
               {BS_AUTO3STATE, {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}},
               {BS_CHECKBOX, {BST_UNCHECKED, BST_UNCHECKED, BST_UNCHECKED}}};
  for (const Case& c : cases) {
    HWND b = Make(c.style, "check", 3);
    for (UINT want : c.states) {
      g_seen.clear();
      Click(b);
      EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), want) << c.style;
      // Fatal on purpose: the next line indexes g_seen[0], which must exist.
      ASSERT_EQ(Codes(b), std::vector<WORD>{BN_CLICKED});
      // Equal to the state after the click, which proves the box changed before it notified.
      EXPECT_EQ(g_seen[0].checkAtNotify, want);
    }
    // The next case is created at the same place, so the old box must not be left there to take
    // its clicks.
    DestroyWindow(b);
  }
  // A two-state box takes an indeterminate request as checked; push buttons keep no check.
  HWND two = Make(BS_AUTOCHECKBOX, "two", 4);
  // Sends 2 to a box that knows only 0 and 1 and expects 1 back.
  SendMessage(two, BM_SETCHECK, BST_INDETERMINATE, 0);
  EXPECT_EQ(SendMessage(two, BM_GETCHECK, 0, 0), BST_CHECKED);
  HWND push = Make(BS_PUSHBUTTON, "push", 5, 10, 40);
  SendMessage(push, BM_SETCHECK, BST_CHECKED, 0);
  EXPECT_EQ(SendMessage(push, BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

// WS_GROUP on r1 opens a group that runs through r2 and r3 and ends where the next WS_GROUP, on
// other, begins.
TEST_F(ButtonTest, AutomaticRadioButtonsClearTheirGroupAndCarryTheTabStop) {
  HWND r1 = Make(BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, "one", 100, 10, 10);
  HWND r2 = Make(BS_AUTORADIOBUTTON, "two", 101, 10, 40);
  HWND r3 = Make(BS_AUTORADIOBUTTON, "three", 102, 10, 70);
  HWND other = Make(BS_AUTORADIOBUTTON | WS_GROUP, "next group", 103, 10, 100);
  // New children go below their siblings, so creation order is the group order.
  SendMessage(r1, BM_SETCHECK, BST_CHECKED, 0);
  // Checked beforehand so the test can see that clearing stops at the group boundary.
  SendMessage(other, BM_SETCHECK, BST_CHECKED, 0);
  Click(r2);
  EXPECT_EQ(SendMessage(r1, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(SendMessage(r2, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessage(r3, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(SendMessage(other, BM_GETCHECK, 0, 0), BST_CHECKED);
  // The tab stop follows the check, so Tab enters the group at the chosen button.
  EXPECT_EQ(GetWindowLong(r1, GWL_STYLE) & WS_TABSTOP, 0);
  EXPECT_EQ(GetWindowLong(r2, GWL_STYLE) & WS_TABSTOP, WS_TABSTOP);
  EXPECT_EQ(Codes(r2), std::vector<WORD>{BN_CLICKED});
  // Clearing a sibling is silent; only the clicked button notifies.
  EXPECT_TRUE(Codes(r1).empty());
}

TEST_F(ButtonTest, DialogCodesFollowTheTypeAndSetStyleChangesOnlyTheType) {
  struct Case {
    DWORD style;
    UINT code;
  } cases[] = {{BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
               {BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
               {BS_AUTOCHECKBOX, DLGC_BUTTON},
               {BS_3STATE, DLGC_BUTTON},
               {BS_RADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
               {BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
               {BS_GROUPBOX, DLGC_STATIC},
               {BS_OWNERDRAW, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON}};
  for (const Case& c : cases) {
    HWND b = Make(c.style, "x", 6);
    EXPECT_EQ(static_cast<UINT>(SendMessage(b, WM_GETDLGCODE, 0, 0)), c.code) << c.style;
    DestroyWindow(b);
  }
  HWND b = Make(BS_PUSHBUTTON | BS_NOTIFY | BS_FLAT, "x", 7);
  // Only the type bits may change: BS_NOTIFY and BS_FLAT lie outside BS_TYPEMASK and must survive.
  SendMessage(b, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  EXPECT_EQ(GetWindowLong(b, GWL_STYLE) & (BS_TYPEMASK | BS_NOTIFY | BS_FLAT), BS_DEFPUSHBUTTON | BS_NOTIFY | BS_FLAT);
  // An owner-drawn button stays owner-drawn and reports being the default.
  HWND od = Make(BS_OWNERDRAW, "od", 8, 10, 40);
  SendMessage(od, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  EXPECT_EQ(GetWindowLong(od, GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
  // The style bits cannot hold both "owner-drawn" and "default", so the default state has to be
  // visible through the dialog code instead.
  EXPECT_EQ(static_cast<UINT>(SendMessage(od, WM_GETDLGCODE, 0, 0)), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
}

TEST_F(ButtonTest, OwnerDrawnButtonsAreDrawnByTheParentWithTheirState) {
  HWND od = Make(BS_OWNERDRAW, "owner", 9);
  g_seen.clear();
  // RDW_UPDATENOW paints before the call returns, so the record can be examined without pumping
  // messages.
  RedrawWindow(od, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  ASSERT_FALSE(g_seen.empty());
  // A reference into g_seen, valid only until the vector is cleared or grows. Finish with it
  // before the clear below.
  const DRAWITEMSTRUCT& whole = g_seen.back().draw;
  EXPECT_EQ(g_seen.back().msg, static_cast<UINT>(WM_DRAWITEM));
  EXPECT_EQ(whole.CtlType, static_cast<UINT>(ODT_BUTTON));
  EXPECT_EQ(whole.CtlID, 9u);
  EXPECT_EQ(whole.itemAction, static_cast<UINT>(ODA_DRAWENTIRE));
  EXPECT_EQ(whole.itemState & (ODS_SELECTED | ODS_FOCUS), 0u);
  g_seen.clear();
  SetFocus(od);
  PumpMessages();
  // Looks through the records rather than at the last one, since taking focus may cause more than
  // one draw.
  bool focusDraw = false;
  for (const Seen& s : g_seen)
    if (s.msg == WM_DRAWITEM && s.draw.itemAction == ODA_FOCUS && (s.draw.itemState & ODS_FOCUS)) focusDraw = true;
  EXPECT_TRUE(focusDraw);
  g_seen.clear();
  // No pump follows, so the button has to redraw inside BM_SETSTATE itself, both here and when the
  // state is taken back below.
  SendMessage(od, BM_SETSTATE, TRUE, 0);
  ASSERT_FALSE(g_seen.empty());
  EXPECT_EQ(g_seen.back().draw.itemAction, static_cast<UINT>(ODA_SELECT));
  EXPECT_TRUE(g_seen.back().draw.itemState & ODS_SELECTED);
  // What the parent drew shows on the screen.
  POINT c = Center(od);
  EXPECT_EQ(platform::test::ReadPixel(c.x, c.y), GetSysColor(COLOR_HIGHLIGHT));
  SendMessage(od, BM_SETSTATE, FALSE, 0);
  EXPECT_EQ(platform::test::ReadPixel(c.x, c.y), GetSysColor(COLOR_WINDOW));
}

TEST_F(ButtonTest, NotifyStyleReportsFocusAndDoubleClicks) {
  HWND plain = Make(BS_PUSHBUTTON, "plain", 10, 10, 10);
  HWND notify = Make(BS_PUSHBUTTON | BS_NOTIFY, "notify", 11, 10, 50);
  SetFocus(plain);
  SetFocus(notify);
  SetFocus(plain);
  // SetFocus notifies synchronously, so the codes are already recorded without a pump. The move
  // away from notify is what yields BN_KILLFOCUS.
  EXPECT_EQ(Codes(notify), (std::vector<WORD>{BN_SETFOCUS, BN_KILLFOCUS}));
  EXPECT_TRUE(Codes(plain).empty());
  g_seen.clear();
  // A double click on a plain button is a second press; with BS_NOTIFY it is reported.
  for (HWND b : {plain, notify}) {
    POINT c = Center(b);
    // Two injections at one spot with no move in between, unlike Click, so that the second press
    // arrives as a double click.
    InjectClick(Btn::Left, c.x, c.y);
    InjectClick(Btn::Left, c.x, c.y);
    PumpMessages();
  }
  EXPECT_EQ(Codes(plain), (std::vector<WORD>{BN_CLICKED, BN_CLICKED}));
  std::vector<WORD> n = Codes(notify);
  // Only the presence of the code is checked. The list also holds other codes, such as BN_SETFOCUS
  // from the click that moved focus here.
  EXPECT_NE(std::find(n.begin(), n.end(), static_cast<WORD>(BN_DOUBLECLICKED)), n.end());
}

TEST_F(ButtonTest, GroupBoxLetsTheMouseThrough) {
  HWND g = Make(BS_GROUPBOX, "Group", 12, 10, 10, 200, 120);
  // HTTRANSPARENT makes the system look for a window underneath, which here is the host. The real
  // click below checks that effect.
  EXPECT_EQ(SendMessage(g, WM_NCHITTEST, 0, 0), HTTRANSPARENT);
  g_seen.clear();
  POINT c = Center(g);
  InjectClick(Btn::Left, c.x, c.y);
  PumpMessages();
  bool parentGotIt = false;
  for (const Seen& s : g_seen) parentGotIt |= s.msg == WM_LBUTTONDOWN && s.from == host_;
  EXPECT_TRUE(parentGotIt);
  EXPECT_TRUE(Codes(g).empty());
}

TEST_F(ButtonTest, ImagesAreKeptPerType) {
  HWND b = Make(BS_PUSHBUTTON | BS_BITMAP, "", 13);
  HBITMAP bm = CreateBitmap(8, 8, 1, 32, nullptr);
  // BM_SETIMAGE returns the image it replaces: nothing the first time, and bm when the image is
  // cleared below.
  EXPECT_EQ(SendMessage(b, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bm)), 0);
  EXPECT_EQ(reinterpret_cast<HBITMAP>(SendMessage(b, BM_GETIMAGE, IMAGE_BITMAP, 0)), bm);
  EXPECT_EQ(SendMessage(b, BM_GETIMAGE, IMAGE_ICON, 0), 0);
  EXPECT_EQ(reinterpret_cast<HBITMAP>(SendMessage(b, BM_SETIMAGE, IMAGE_BITMAP, 0)), bm);
  DestroyWindow(b);
  // The button never owns the bitmap, so the test deletes it once the button is gone.
  DeleteObject(bm);
}

// ---- In a dialog ---------------------------------------------------------------------

// An in-memory template: a check box, two radio buttons, a default OK and a Cancel.
std::vector<WORD> DialogTemplate() {
  std::vector<WORD> t;
  // Low word first, which matches how a DWORD lies in little-endian memory.
  auto dword = [&](DWORD v) {
    t.push_back(LOWORD(v));
    t.push_back(HIWORD(v));
  };
  auto align = [&] {
    if (t.size() % 2) t.push_back(0);
  };
  // Template strings are zero-terminated 16-bit text. Widening byte by byte is right only for
  // ASCII.
  auto text = [&](const char* s) {
    for (; *s; ++s) t.push_back(static_cast<unsigned char>(*s));
    t.push_back(0);
  };
  // DS_SETFONT announces that a point size and a typeface name follow the title. Without the flag,
  // those words would be read as the start of the first item.
  dword(WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_SETFONT);
  dword(0);
  // Must match the number of entries in items below, because the dialog manager reads exactly this
  // many.
  t.push_back(5);  // items
  for (short v : {10, 10, 200, 100}) t.push_back(static_cast<WORD>(v));
  t.push_back(0);  // menu
  t.push_back(0);  // class
  text("buttons");
  t.push_back(9);
  text("Tahoma");
  // The radio group starts at id 201 and ends before OK, which has WS_GROUP again; arrow keys in
  // the dialog test rely on that.
  struct Item {
    DWORD style;
    short x, y, cx, cy;
    WORD id;
    const char* caption;
  } items[] = {
      {BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 10, 10, 80, 12, 200, "&Check"},
      {BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 10, 26, 80, 12, 201, "&Red"},
      {BS_AUTORADIOBUTTON, 10, 42, 80, 12, 202, "&Blue"},
      {BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 110, 70, 40, 14, IDOK, "OK"},
      {BS_PUSHBUTTON | WS_TABSTOP, 155, 70, 40, 14, IDCANCEL, "Cancel"},
  };
  for (const Item& it : items) {
    // The header is 11 words, the title 8, the point size 1 and "Tahoma" 7, which makes 27. One
    // padding word brings the first item to word 28, byte 56.
    if (t.size() % 2) t.push_back(0);
    // DLGITEMTEMPLATE is DWORD-aligned.
    while ((t.size() * 2) % 4) t.push_back(0);
    dword(it.style | WS_CHILD | WS_VISIBLE);
    dword(0);
    for (short v : {it.x, it.y, it.cx, it.cy}) t.push_back(static_cast<WORD>(v));
    t.push_back(it.id);
    // 0xFFFF says that a predefined class code follows in place of a class name string.
    t.push_back(0xFFFF);
    t.push_back(0x0080);  // Button
    text(it.caption);
    t.push_back(0);  // no creation data
  }
  align();
  return t;
}

// Control ids in the order their WM_COMMAND arrived. Notification codes are not kept, and clicks
// on the check box and radio buttons land here too.
std::vector<int> g_commands;

INT_PTR CALLBACK DlgProc(HWND, UINT msg, WPARAM wParam, LPARAM) {
  // TRUE lets the dialog manager set the initial focus to the first tab stop, the check box, which
  // the test expects.
  if (msg == WM_INITDIALOG) return TRUE;
  if (msg == WM_COMMAND) {
    g_commands.push_back(LOWORD(wParam));
    // Commands are recorded without closing the dialog, so it stays up after Enter and the test
    // destroys it.
    return TRUE;
  }
  return FALSE;
}

// Offers messages to IsDialogMessage first, since that is what turns Tab, arrows, Enter and
// mnemonics into dialog actions. It returns when the queue is empty; the guard ends the loop if
// messages keep producing new ones.
void PumpDialog(HWND dlg) {
  MSG msg;
  for (int guard = 0; guard < 10000 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++guard) {
    if (!IsDialogMessage(dlg, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
}

TEST_F(ButtonTest, DialogKeysDriveTheRealButtons) {
  std::vector<WORD> t = DialogTemplate();
  g_commands.clear();
  HWND dlg = CreateDialogIndirect(nullptr, reinterpret_cast<LPCDLGTEMPLATE>(t.data()), nullptr, DlgProc);
  ASSERT_NE(dlg, nullptr);
  PumpDialog(dlg);
  HWND check = GetDlgItem(dlg, 200), red = GetDlgItem(dlg, 201), blue = GetDlgItem(dlg, 202);
  HWND ok = GetDlgItem(dlg, IDOK), cancel = GetDlgItem(dlg, IDCANCEL);
  EXPECT_EQ(GetFocus(), check);
  // Space toggles the focused check box.
  InjectKeyPress(VK_SPACE);
  PumpDialog(dlg);
  EXPECT_EQ(SendMessage(check, BM_GETCHECK, 0, 0), BST_CHECKED);
  // Alt+B presses "&Blue"; an arrow moves within the group and checks.
  InjectKey(VK_MENU, true);
  InjectKeyPress('B');
  InjectKey(VK_MENU, false);
  PumpDialog(dlg);
  EXPECT_EQ(SendMessage(blue, BM_GETCHECK, 0, 0), BST_CHECKED);
  InjectKeyPress(VK_UP);
  PumpDialog(dlg);
  EXPECT_EQ(GetFocus(), red);
  EXPECT_EQ(SendMessage(red, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessage(blue, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  // Focus on Cancel makes it the default; Enter presses it.
  SendMessage(dlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(cancel), TRUE);
  PumpDialog(dlg);
  EXPECT_EQ(GetWindowLong(cancel, GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
  EXPECT_EQ(GetWindowLong(ok, GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
  // Drops the commands from the earlier check box and radio clicks so that only Enter's result is
  // compared.
  g_commands.clear();
  InjectKeyPress(VK_RETURN);
  PumpDialog(dlg);
  EXPECT_EQ(g_commands, std::vector<int>{IDCANCEL});
  DestroyWindow(dlg);
  PumpMessages();
}

// ---- Screenshots ---------------------------------------------------------------------

// Sheets of the button, static, edit and scroll bar classes in their states, written to
// screenshots/controls for people to look at; nothing compares them.
class StandardControlScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(Dir());
    font_ = CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
  }
  // The windows go first because their controls still use font_, and WM_SETFONT does not hand over
  // ownership.
  void TearDown() override {
    for (HWND h : sheets_)
      if (IsWindow(h)) DestroyWindow(h);
    PumpMessages();
    DeleteObject(font_);
  }
  static std::string Dir() { return "screenshots/controls"; }
  // Width and height are those of the whole window, so the caption and frame take their share and
  // controls have less room than the numbers suggest.
  HWND Sheet(const char* title, int w, int h) {
    static bool registered = [] {
      WNDCLASS wc{};
      wc.lpfnWndProc = DefWindowProc;
      wc.lpszClassName = "CtlStdSheet";
      wc.hbrBackground = GetSysColorBrush(COLOR_3DFACE);
      return RegisterClass(&wc) != 0;
    }();
    EXPECT_TRUE(registered);
    HWND s = CreateWindowEx(WS_EX_DLGMODALFRAME, "CtlStdSheet", title, WS_POPUP | WS_CAPTION | WS_VISIBLE, 20, 20, w,
                            h, nullptr, nullptr, nullptr, nullptr);
    sheets_.push_back(s);
    return s;
  }
  HWND Add(HWND sheet, const char* cls, const char* text, DWORD style, int x, int y, int w, int h, DWORD ex = 0) {
    HWND c = CreateWindowEx(ex, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, sheet, nullptr, nullptr, nullptr);
    EXPECT_NE(c, nullptr) << cls << " " << text;
    SendMessage(c, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    return c;
  }
  // Pumps first so that pending paints are on the window before it is captured.
  void Capture(HWND sheet, const char* name) {
    PumpMessages();
    std::string path = Dir() + "/" + name;
    EXPECT_TRUE(platform::test::CaptureWindowToPng(sheet, path));
    EXPECT_TRUE(std::filesystem::exists(path));
  }
  HFONT font_ = nullptr;
  std::vector<HWND> sheets_;
};

// For people to look at, compared with nothing: scripts/pictures writes it.
TEST_F(StandardControlScreens, DISABLED_PicturesOfButtonsStaticsEditsAndScrollBarsInTheirStates) {
  HWND b = Sheet("按钮 Buttons", 460, 330);
  Add(b, WC_BUTTON, "普通 Push", BS_PUSHBUTTON, 10, 10, 100, 26);
  Add(b, WC_BUTTON, "默认 Default", BS_DEFPUSHBUTTON, 120, 10, 100, 26);
  HWND pressed = Add(b, WC_BUTTON, "按下 Pressed", BS_PUSHBUTTON, 230, 10, 100, 26);
  // Sets the pushed look without any mouse input, so it lasts until the capture.
  SendMessage(pressed, BM_SETSTATE, TRUE, 0);
  Add(b, WC_BUTTON, "禁用 Disabled", BS_PUSHBUTTON | WS_DISABLED, 340, 10, 100, 26);
  HWND focused = Add(b, WC_BUTTON, "焦点 &Focus", BS_PUSHBUTTON, 10, 46, 100, 26);
  Add(b, WC_BUTTON, "平面 Flat", BS_PUSHBUTTON | BS_FLAT, 120, 46, 100, 26);
  HWND like = Add(b, WC_BUTTON, "Push-like", BS_AUTOCHECKBOX | BS_PUSHLIKE, 230, 46, 100, 26);
  SendMessage(like, BM_SETCHECK, BST_CHECKED, 0);
  Add(b, WC_BUTTON, "Multi-line text on a button", BS_PUSHBUTTON | BS_MULTILINE, 340, 46, 100, 40);
  HWND g = Add(b, WC_BUTTON, "复选框 Check boxes", BS_GROUPBOX, 10, 90, 210, 130);
  (void)g;
  Add(b, WC_BUTTON, "未选 Unchecked", BS_AUTOCHECKBOX, 20, 110, 190, 20);
  HWND c2 = Add(b, WC_BUTTON, "选中 Checked", BS_AUTOCHECKBOX, 20, 132, 190, 20);
  SendMessage(c2, BM_SETCHECK, BST_CHECKED, 0);
  HWND c3 = Add(b, WC_BUTTON, "不定 Indeterminate", BS_AUTO3STATE, 20, 154, 190, 20);
  SendMessage(c3, BM_SETCHECK, BST_INDETERMINATE, 0);
  HWND c4 = Add(b, WC_BUTTON, "禁用 Disabled", BS_AUTOCHECKBOX | WS_DISABLED, 20, 176, 190, 20);
  // Disabling blocks user input only; a message can still set the check.
  SendMessage(c4, BM_SETCHECK, BST_CHECKED, 0);
  Add(b, WC_BUTTON, "Text left of box", BS_AUTOCHECKBOX | BS_LEFTTEXT, 20, 198, 190, 20);
  Add(b, WC_BUTTON, "单选 Radio buttons", BS_GROUPBOX | BS_CENTER, 230, 90, 210, 130);
  HWND r1 = Add(b, WC_BUTTON, "选中 Checked", BS_AUTORADIOBUTTON | WS_GROUP, 240, 110, 190, 20);
  SendMessage(r1, BM_SETCHECK, BST_CHECKED, 0);
  Add(b, WC_BUTTON, "未选 Unchecked", BS_AUTORADIOBUTTON, 240, 132, 190, 20);
  HWND r3 = Add(b, WC_BUTTON, "按下 Pressed", BS_AUTORADIOBUTTON, 240, 154, 190, 20);
  SendMessage(r3, BM_SETSTATE, TRUE, 0);
  Add(b, WC_BUTTON, "禁用 Disabled", BS_AUTORADIOBUTTON | WS_DISABLED, 240, 176, 190, 20);
  Add(b, WC_BUTTON, "Flat radio", BS_AUTORADIOBUTTON | BS_FLAT, 240, 198, 190, 20);
  // Created without pixel data and therefore filled below. Two buttons and two statics share this
  // one handle, so it is deleted only after the last sheet is captured.
  HBITMAP bm = CreateBitmap(24, 16, 1, 32, nullptr);
  {
    HDC mem = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(mem, bm);
    RECT all{0, 0, 24, 16};
    HBRUSH br = CreateSolidBrush(RGB(40, 120, 200));
    FillRect(mem, &all, br);
    DeleteObject(br);
    // The bitmap must leave the memory DC before the DC is deleted and before controls draw with
    // it.
    SelectObject(mem, old);
    DeleteDC(mem);
  }
  HWND bmpButton = Add(b, WC_BUTTON, "", BS_PUSHBUTTON | BS_BITMAP, 10, 230, 60, 30);
  SendMessage(bmpButton, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bm));
  HWND bmpOff = Add(b, WC_BUTTON, "", BS_PUSHBUTTON | BS_BITMAP | WS_DISABLED, 80, 230, 60, 30);
  SendMessage(bmpOff, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bm));
  Add(b, WC_BUTTON, "左 Left", BS_PUSHBUTTON | BS_LEFT, 150, 230, 90, 30);
  Add(b, WC_BUTTON, "右 Right", BS_PUSHBUTTON | BS_RIGHT, 250, 230, 90, 30);
  // Done last and just before the capture, because only one window can hold the focus.
  SetFocus(focused);
  Capture(b, "buttons.png");

  HWND s = Sheet("静态 Statics", 460, 300);
  Add(s, WC_STATIC, "左对齐 SS_LEFT wraps long text over lines", SS_LEFT, 10, 10, 140, 40);
  Add(s, WC_STATIC, "居中 SS_CENTER", SS_CENTER, 160, 10, 140, 40);
  Add(s, WC_STATIC, "右对齐 SS_RIGHT", SS_RIGHT, 310, 10, 140, 40);
  Add(s, WC_STATIC, "禁用 Disabled", SS_LEFT | WS_DISABLED, 10, 60, 140, 20);
  Add(s, WC_STATIC, "Centred vertically", SS_CENTER | SS_CENTERIMAGE | WS_BORDER, 160, 60, 140, 40);
  Add(s, WC_STATIC, "SS_ENDELLIPSIS cuts this long text", SS_LEFT | SS_ENDELLIPSIS, 310, 60, 140, 20);
  Add(s, WC_STATIC, "&Prefix and SS_NOPREFIX &", SS_LEFT | SS_NOPREFIX, 10, 110, 200, 20);
  Add(s, WC_STATIC, "&Prefix underlined", SS_LEFT, 220, 110, 200, 20);
  Add(s, WC_STATIC, "Sunken", SS_LEFT | SS_SUNKEN, 10, 140, 100, 22);
  Add(s, WC_STATIC, "", SS_ETCHEDFRAME, 120, 140, 60, 40);
  Add(s, WC_STATIC, "", SS_ETCHEDHORZ, 190, 150, 80, 2);
  Add(s, WC_STATIC, "", SS_ETCHEDVERT, 280, 140, 2, 40);
  Add(s, WC_STATIC, "", SS_BLACKRECT, 290, 140, 30, 30);
  Add(s, WC_STATIC, "", SS_GRAYRECT, 330, 140, 30, 30);
  Add(s, WC_STATIC, "", SS_WHITERECT, 370, 140, 30, 30);
  Add(s, WC_STATIC, "", SS_BLACKFRAME, 290, 180, 30, 30);
  Add(s, WC_STATIC, "", SS_GRAYFRAME, 330, 180, 30, 30);
  Add(s, WC_STATIC, "", SS_WHITEFRAME, 370, 180, 30, 30);
  HWND img = Add(s, WC_STATIC, "", SS_BITMAP, 10, 190, 40, 40);
  SendMessage(img, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bm));
  // SS_CENTERIMAGE keeps the control at its own size with the 24 by 16 image in the middle; the
  // static before it takes the size of its image.
  HWND imgC = Add(s, WC_STATIC, "", SS_BITMAP | SS_CENTERIMAGE | WS_BORDER, 60, 190, 60, 40);
  SendMessage(imgC, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bm));
  Capture(s, "statics.png");

  HWND e = Sheet("编辑框 Edits", 460, 330);
  Add(e, WC_EDIT, "普通 Normal", ES_AUTOHSCROLL, 10, 10, 200, 22, WS_EX_CLIENTEDGE);
  HWND sel = Add(e, WC_EDIT, "选中文字 Selected text", ES_AUTOHSCROLL, 220, 10, 220, 22, WS_EX_CLIENTEDGE);
  Add(e, WC_EDIT, "只读 Read-only", ES_AUTOHSCROLL | ES_READONLY, 10, 40, 200, 22, WS_EX_CLIENTEDGE);
  Add(e, WC_EDIT, "禁用 Disabled", ES_AUTOHSCROLL | WS_DISABLED, 220, 40, 220, 22, WS_EX_CLIENTEDGE);
  Add(e, WC_EDIT, "secret", ES_AUTOHSCROLL | ES_PASSWORD, 10, 70, 200, 22, WS_EX_CLIENTEDGE);
  Add(e, WC_EDIT, "12345", ES_AUTOHSCROLL | ES_NUMBER | ES_RIGHT, 220, 70, 100, 22, WS_EX_CLIENTEDGE);
  Add(e, WC_EDIT, "居中", ES_AUTOHSCROLL | ES_CENTER | WS_BORDER, 330, 70, 110, 22);
  std::string lines;
  // At 12 pixels or more a line, the 120 pixel high edit below shows at most 10 of these 20, so
  // its scroll bar has something to scroll.
  for (int i = 1; i <= 20; ++i) lines += "第" + std::to_string(i) + "行 line of a multi-line edit\r\n";
  Add(e, WC_EDIT, lines.c_str(), ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, 10, 100, 210, 120, WS_EX_CLIENTEDGE);
  // Without ES_AUTOHSCROLL a multi-line edit wraps; the next one has the style and scrolls
  // sideways instead.
  Add(e, WC_EDIT, "A wrapping multi-line edit breaks its long lines at blanks, 中文在字之间换行。", ES_MULTILINE,
      230, 100, 210, 120, WS_EX_CLIENTEDGE);
  Add(e, WC_EDIT, lines.c_str(), ES_MULTILINE | ES_AUTOHSCROLL | WS_HSCROLL | WS_VSCROLL, 10, 230, 430, 60,
      WS_EX_CLIENTEDGE);
  // An edit normally hides its selection while it lacks the focus, so focus has to be there for
  // the picture.
  SetFocus(sel);
  SendMessage(sel, EM_SETSEL, 0, 8);
  Capture(e, "edits.png");

  HWND sb = Sheet("滚动条 Scroll bars", 460, 260);
  HWND h1 = Add(sb, WC_SCROLLBAR, "", SBS_HORZ, 10, 10, 300, 17);
  // Range 0..99 with a page of 20 and position 30. The thumb covers a fifth of the track, and the
  // highest position is 99 - 20 + 1 = 80.
  SCROLLINFO si{sizeof si, SIF_ALL, 0, 99, 20, 30, 0};
  SetScrollInfo(h1, SB_CTL, &si, TRUE);
  HWND h2 = Add(sb, WC_SCROLLBAR, "", SBS_HORZ, 10, 35, 300, 17);
  SetScrollInfo(h2, SB_CTL, &si, TRUE);
  EnableScrollBar(h2, SB_CTL, ESB_DISABLE_BOTH);
  HWND h3 = Add(sb, WC_SCROLLBAR, "", SBS_HORZ, 10, 60, 300, 17);
  SetScrollInfo(h3, SB_CTL, &si, TRUE);
  EnableScrollBar(h3, SB_CTL, ESB_DISABLE_LTUP);
  HWND v1 = Add(sb, WC_SCROLLBAR, "", SBS_VERT, 330, 10, 17, 200);
  // The highest position for this range and page, so the thumb sits at the very end.
  si.nPos = 80;
  SetScrollInfo(v1, SB_CTL, &si, TRUE);
  Add(sb, WC_SCROLLBAR, "", SBS_SIZEGRIP | SBS_SIZEBOXBOTTOMRIGHTALIGN, 360, 10, 80, 200);
  HWND win = Add(sb, "CtlStdSheet", "", WS_VSCROLL | WS_HSCROLL, 10, 90, 300, 120, WS_EX_CLIENTEDGE);
  SCROLLINFO wv{sizeof wv, SIF_ALL, 0, 199, 50, 100, 0};
  SetScrollInfo(win, SB_VERT, &wv, TRUE);
  // A page of 20 exceeds the 11 units of 0..10, so there is nothing to scroll. SIF_DISABLENOSCROLL
  // then keeps the bar visible but disabled, where it would otherwise be hidden.
  SCROLLINFO wh{sizeof wh, SIF_ALL | SIF_DISABLENOSCROLL, 0, 10, 20, 0, 0};
  SetScrollInfo(win, SB_HORZ, &wh, TRUE);
  Capture(sb, "scrollbars.png");
  DeleteObject(bm);
}

}  // namespace
