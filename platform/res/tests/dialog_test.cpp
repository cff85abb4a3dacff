// Dialogs from the test bundle: placement in dialog units of the template's font, fonts
// and initialisation, keyboard navigation through the injector, modal loops.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/detail/resources.h"
#include "platform/wingdi.h"
#include "testctl.h"

namespace {

using namespace restest;
using platform::test::InjectKeyPress;
using platform::test::InjectText;

// These ids must match the script that the test bundle is built from. Tests that use the three
// radio ids as a range also need them to be consecutive.
constexpr int kSong = 100, kTabs = 101, kChild = 102;
constexpr int kName = 1100, kCode = 1101, kCheck = 1102, kRadio1 = 1103, kRadio2 = 1104, kRadio3 = 1105,
              kLabel = 1106, kCustom = 1107;

// Holds the low word of each WM_COMMAND in order of arrival. The notification code in the high
// word is dropped, so a notification would be recorded just like a click; the tests compare the
// whole list, so one stray command fails them.
std::vector<int> g_commands;

// WM_SETFONT is recorded but still answers FALSE, so default handling goes on. TRUE for
// WM_INITDIALOG lets the dialog manager put the focus on the control named in wParam.
INT_PTR CALLBACK RecordingDlgProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_INITDIALOG || msg == WM_SETFONT) Record(dlg, msg, wParam, lParam);
  if (msg == WM_INITDIALOG) return TRUE;
  if (msg == WM_COMMAND) {
    g_commands.push_back(LOWORD(wParam));
    return TRUE;
  }
  return FALSE;
}

class DialogTest : public ::testing::Test {
 protected:
  // Both logs outlive a single test, so they are emptied here; TakeSeen is called just for that
  // and its result is dropped.
  void SetUp() override {
    RegisterTestClasses();
    ASSERT_NE(Bundle(), nullptr);
    TakeSeen();
    g_commands.clear();
  }
  // The IsWindow check covers a dialog that is already gone. Pumping after the destruction keeps
  // leftover messages from reaching the next test.
  void TearDown() override {
    if (dlg_ && IsWindow(dlg_)) DestroyWindow(dlg_);
    Pump();
  }
  // The handle goes into dlg_ so that TearDown destroys the dialog even when an ASSERT leaves the
  // test early. The 77 is what the font test expects back as the lParam of WM_INITDIALOG.
  HWND Open(int id, HWND parent = nullptr) {
    dlg_ = CreateDialogParam(Bundle(), MAKEINTRESOURCE(id), parent, &RecordingDlgProc, 77);
    return dlg_;
  }
  // Treats the rectangle as two points, top left and bottom right, and moves both from screen to
  // client coordinates of dlg_, which are the coordinates a template uses for its controls.
  RECT ChildRect(HWND child) {
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, dlg_, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
  // Pumps before returning, so a caller can check focus and commands on its next line.
  void Key(UINT vk) {
    InjectKeyPress(vk);
    PumpDialog(dlg_);
  }
  HWND dlg_ = nullptr;
};

TEST_F(DialogTest, ControlsLandWhereTheSongFontsDialogUnitsPutThem) {
  ASSERT_NE(Open(kSong), nullptr);
  // Base units of 9-point "宋体" measured here the way Windows does it.
  LOGFONT lf{};
  // 9 points at 96 dots per inch are 9 * 96 / 72 = 12 pixels. The negative sign asks for that
  // character height rather than the cell height.
  lf.lfHeight = -MulDiv(9, 96, 72);
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = 0x86;
  std::strcpy(lf.lfFaceName, "宋体");
  HFONT font = CreateFontIndirect(&lf);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE ext;
  TEXTMETRIC tm;
  ASSERT_TRUE(GetTextExtentPoint32(dc, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &ext));
  ASSERT_TRUE(GetTextMetrics(dc, &tm));
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(font);
  // Halves the width of 26 letter pairs with rounding: an extent of 338 gives 338 / 26 = 13, then
  // (13 + 1) / 2 = 7, where a plain division would give 6.
  int bx = (ext.cx / 26 + 1) / 2, by = tm.tmHeight;
  ASSERT_GT(bx, 0);
  // Positions and sizes here are in dialog units: four horizontal units make one bx and eight
  // vertical units one by. With bx 6 and by 12, x = 50 becomes 75, and y = 7 becomes 10.5, which
  // MulDiv rounds to 11.
  struct {
    int id, x, y, cx, cy;
  } controls[] = {{1106, 7, 9, 40, 8}, {kName, 50, 7, 100, 14}, {kCode, 50, 25, 100, 14}, {IDOK, 90, 99, 50, 14},
                  {IDCANCEL, 143, 99, 50, 14}};
  for (auto& c : controls) {
    HWND h = GetDlgItem(dlg_, c.id);
    ASSERT_NE(h, nullptr) << c.id;
    RECT r = ChildRect(h);
    EXPECT_EQ(r.left, MulDiv(c.x, bx, 4)) << c.id;
    EXPECT_EQ(r.top, MulDiv(c.y, by, 8)) << c.id;
    EXPECT_EQ(r.right - r.left, MulDiv(c.cx, bx, 4)) << c.id;
    EXPECT_EQ(r.bottom - r.top, MulDiv(c.cy, by, 8)) << c.id;
  }
  // The template's 200 by 120 units describe the client area, so the caption and borders must come
  // on top of them.
  RECT client;
  GetClientRect(dlg_, &client);
  EXPECT_EQ(client.right, MulDiv(200, bx, 4));
  EXPECT_EQ(client.bottom, MulDiv(120, by, 8));
  // Four horizontal and eight vertical units are exactly one base unit, so left and top come back
  // as the dialog's own bx and by.
  RECT du{4, 8, 8, 16};
  ASSERT_TRUE(MapDialogRect(dlg_, &du));
  EXPECT_EQ(du.left, bx);
  EXPECT_EQ(du.top, by);
  // The template's position is relative to the owner's client area (none: the screen).
  RECT wr;
  GetWindowRect(dlg_, &wr);
  EXPECT_EQ(wr.left, MulDiv(10, bx, 4));
  EXPECT_EQ(wr.top, MulDiv(20, by, 8));
  char caption[64];
  GetWindowText(dlg_, caption, sizeof caption);
  EXPECT_STREQ(caption, "显示项设置");
  char label[32];
  EXPECT_GT(GetDlgItemText(dlg_, 1106, label, sizeof label), 0u);
  EXPECT_STREQ(label, "名称:");
  EXPECT_TRUE(GetWindowLong(GetDlgItem(dlg_, kCode), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
}

TEST_F(DialogTest, TheFontReachesEveryControlBeforeInitDialog) {
  ASSERT_NE(Open(kSong), nullptr);
  auto seen = TakeSeen();
  // The handle the dialog reports must be the very one passed to the controls, so the search below
  // compares handles and not font properties.
  HFONT font = reinterpret_cast<HFONT>(SendMessage(dlg_, WM_GETFONT, 0, 0));
  ASSERT_NE(font, nullptr);
  // The log's size stands for not found, so the ASSERT_LT below fails if no WM_INITDIALOG was
  // recorded.
  size_t init = seen.size();
  for (size_t i = 0; i < seen.size(); ++i)
    if (seen[i].msg == WM_INITDIALOG) init = i;
  ASSERT_LT(init, seen.size());
  EXPECT_EQ(seen[init].lParam, 77);  // the creation parameter
  EXPECT_EQ(reinterpret_cast<HWND>(seen[init].wParam), GetDlgItem(dlg_, kName));  // first tab stop
  for (int id : {kName, kCode, static_cast<int>(IDOK), static_cast<int>(IDCANCEL)}) {
    HWND h = GetDlgItem(dlg_, id);
    bool before = false;
    // Stops at the WM_INITDIALOG entry: a font that arrives later would not count, since a dialog
    // procedure may already measure or change its controls in that message.
    for (size_t i = 0; i < init; ++i)
      if (seen[i].hwnd == h && seen[i].msg == WM_SETFONT && seen[i].wParam == reinterpret_cast<WPARAM>(font))
        before = true;
    EXPECT_TRUE(before) << id;
  }
  EXPECT_EQ(Count(seen, WM_SETFONT, dlg_), 1);
}

TEST_F(DialogTest, TabEnterAndEscapeThroughTheInjector) {
  ASSERT_NE(Open(kTabs), nullptr);
  ShowWindow(dlg_, SW_SHOW);
  SetActiveWindow(dlg_);
  PumpDialog(dlg_);
  HWND name = GetDlgItem(dlg_, kName), check = GetDlgItem(dlg_, kCheck), r1 = GetDlgItem(dlg_, kRadio1),
       ok = GetDlgItem(dlg_, IDOK), cancel = GetDlgItem(dlg_, IDCANCEL);
  // TRUE in lParam says that wParam is a window handle. Unlike a plain SetFocus, this message also
  // updates which button is drawn as the default, which the end of the test depends on.
  SendMessage(dlg_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(name), TRUE);
  EXPECT_EQ(GetFocus(), name);
  // Tab goes through the WS_TABSTOP controls in template order, and wraps.
  HWND order[] = {check, r1, ok, cancel, name};
  // Five tabs starting from the name field come back to it. The first radio button stands for its
  // whole group; the other two are reached with the arrow keys.
  for (HWND want : order) {
    Key(VK_TAB);
    EXPECT_EQ(GetFocus(), want);
  }
  // Shift is held only around this Tab and released before the next key, or the Return below would
  // arrive shifted. Going backwards from the first control must wrap to Cancel.
  platform::test::InjectKey(VK_SHIFT, true);
  Key(VK_TAB);
  platform::test::InjectKey(VK_SHIFT, false);
  PumpDialog(dlg_);
  EXPECT_EQ(GetFocus(), cancel);
  // Enter on a push button with the focus clicks it; elsewhere the default button.
  Key(VK_RETURN);
  SendMessage(dlg_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(name), TRUE);
  Key(VK_RETURN);
  Key(VK_ESCAPE);
  // In order: Return while Cancel had the focus, Return from the name field, which goes to the
  // default OK, and Escape, which arrives as IDCANCEL.
  EXPECT_EQ(g_commands, (std::vector<int>{IDCANCEL, IDOK, IDCANCEL}));
  // While Cancel has the focus it looks like the default button; afterwards OK again.
  SendMessage(dlg_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(cancel), TRUE);
  // The button type is a number in the low style bits and BS_PUSHBUTTON is zero, so the masked
  // value has to be compared; testing a single bit could not tell the types apart.
  EXPECT_EQ(GetWindowLong(cancel, GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
  EXPECT_EQ(GetWindowLong(ok, GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
  SendMessage(dlg_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(name), TRUE);
  EXPECT_EQ(GetWindowLong(ok, GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
  EXPECT_EQ(GetWindowLong(cancel, GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
}

TEST_F(DialogTest, DefaultIdArrowsInGroupsAndMnemonics) {
  ASSERT_NE(Open(kTabs), nullptr);
  ShowWindow(dlg_, SW_SHOW);
  SetActiveWindow(dlg_);
  PumpDialog(dlg_);
  // The low word carries the id and the high word the flag saying that there is a default button
  // at all.
  EXPECT_EQ(SendMessage(dlg_, DM_GETDEFID, 0, 0), MAKELRESULT(IDOK, DC_HASDEFID));
  // Moves the default from OK to Cancel, so the Return from the name field below must record
  // IDCANCEL where the template's default would give IDOK.
  SendMessage(dlg_, DM_SETDEFID, IDCANCEL, 0);
  EXPECT_EQ(SendMessage(dlg_, DM_GETDEFID, 0, 0), MAKELRESULT(IDCANCEL, DC_HASDEFID));
  HWND name = GetDlgItem(dlg_, kName);
  SendMessage(dlg_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(name), TRUE);
  Key(VK_RETURN);
  EXPECT_EQ(g_commands, (std::vector<int>{IDCANCEL}));
  g_commands.clear();

  // Arrows move inside the radio group and check the radio button reached; they wrap.
  HWND r1 = GetDlgItem(dlg_, kRadio1), r2 = GetDlgItem(dlg_, kRadio2), r3 = GetDlgItem(dlg_, kRadio3);
  SendMessage(dlg_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(r1), TRUE);
  Key(VK_DOWN);
  EXPECT_EQ(GetFocus(), r2);
  EXPECT_EQ(IsDlgButtonChecked(dlg_, kRadio2), static_cast<UINT>(BST_CHECKED));
  // With the first Down this makes three: button 1 to 2, 2 to 3, then 3 back to 1. The Up that
  // follows wraps the other way, to 3.
  Key(VK_DOWN);
  Key(VK_DOWN);
  EXPECT_EQ(GetFocus(), r1);
  Key(VK_UP);
  EXPECT_EQ(GetFocus(), r3);
  EXPECT_EQ(IsDlgButtonChecked(dlg_, kRadio3), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(IsDlgButtonChecked(dlg_, kRadio1), static_cast<UINT>(BST_UNCHECKED));
  // The last argument asks for the previous item when TRUE. Both calls cross the ends of the
  // group, one in each direction.
  EXPECT_EQ(GetNextDlgGroupItem(dlg_, r3, FALSE), r1);
  EXPECT_EQ(GetNextDlgGroupItem(dlg_, r1, TRUE), r3);

  // A mnemonic clicks its button; a label's mnemonic focuses the control after it.
  InjectText("c");
  // The focus is on a radio button here, which takes no characters, so the letter is looked up as
  // a mnemonic.
  PumpDialog(dlg_);
  EXPECT_EQ(GetFocus(), GetDlgItem(dlg_, kCheck));
  EXPECT_EQ(IsDlgButtonChecked(dlg_, kCheck), static_cast<UINT>(BST_CHECKED));
  InjectText("n");
  PumpDialog(dlg_);
  EXPECT_EQ(GetFocus(), name);
  // The edit wants characters: they reach it, not the mnemonics.
  InjectText("c");
  PumpDialog(dlg_);
  // Had the letter been taken as a mnemonic, the focus would have jumped to the check box as it
  // did above.
  EXPECT_EQ(GetFocus(), name);
}

TEST_F(DialogTest, DlgItemHelpersAndChildDialogs) {
  ASSERT_NE(Open(kTabs), nullptr);
  SetDlgItemInt(dlg_, kName, static_cast<UINT>(-42), TRUE);
  BOOL ok = FALSE;
  EXPECT_EQ(static_cast<int>(GetDlgItemInt(dlg_, kName, &ok, TRUE)), -42);
  EXPECT_TRUE(ok);
  // The field still holds -42. An unsigned read refuses the minus sign, so it returns 0 and clears
  // the flag.
  EXPECT_EQ(GetDlgItemInt(dlg_, kName, &ok, FALSE), 0u);
  EXPECT_FALSE(ok);
  // The numbers sit on both sides of the limits: 4294967295 is the largest unsigned value and one
  // more fails, while -2147483648 fits a signed read and 2147483648 is one too many. Surrounding
  // blanks are accepted, trailing letters are not. A failure also returns 0, so the flag is
  // checked along with the value.
  struct {
    const char* text;
    BOOL isSigned;
    UINT value;
    BOOL translated;
  } cases[] = {{" 17 ", FALSE, 17, TRUE}, {"4294967295", FALSE, 4294967295u, TRUE}, {"4294967296", FALSE, 0, FALSE},
               {"-2147483648", TRUE, 0x80000000u, TRUE}, {"2147483648", TRUE, 0, FALSE}, {"12a", TRUE, 0, FALSE},
               {"", TRUE, 0, FALSE}};
  for (auto& c : cases) {
    SetDlgItemText(dlg_, kName, c.text);
    EXPECT_EQ(GetDlgItemInt(dlg_, kName, &ok, c.isSigned), c.value) << c.text;
    EXPECT_EQ(ok, c.translated) << c.text;
  }
  // Clears the buttons in the id range from first to last and checks the one named last.
  CheckRadioButton(dlg_, kRadio1, kRadio3, kRadio2);
  EXPECT_EQ(IsDlgButtonChecked(dlg_, kRadio1), 0u);
  EXPECT_EQ(IsDlgButtonChecked(dlg_, kRadio2), 1u);
  CheckDlgButton(dlg_, kCheck, BST_CHECKED);
  EXPECT_EQ(SendDlgItemMessage(dlg_, kCheck, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(GetDlgCtrlID(GetDlgItem(dlg_, kLabel)), kLabel);

  // A DS_CONTROL child dialog is a child window whose controls join the parent's tab order.
  HWND child = CreateDialogParam(Bundle(), MAKEINTRESOURCE(kChild), dlg_, &RecordingDlgProc, 0);
  ASSERT_NE(child, nullptr);
  EXPECT_TRUE(GetWindowLong(child, GWL_STYLE) & WS_CHILD);
  // This style makes the tab search go down into the child dialog instead of treating it as a
  // single control.
  EXPECT_TRUE(GetWindowLong(child, GWL_EXSTYLE) & WS_EX_CONTROLPARENT);
  EXPECT_EQ(GetParent(child), dlg_);
  HWND custom = GetDlgItem(child, kCustom);
  ASSERT_NE(custom, nullptr);
  EXPECT_FALSE(IsWindowVisible(custom));  // NOT WS_VISIBLE in the template
  ShowWindow(dlg_, SW_SHOW);
  // The tab search passes over hidden controls, and this one was created hidden.
  ShowWindow(custom, SW_SHOW);
  // Cancel is the parent's last tab stop and the child dialog was created after it, so its first
  // control comes next, before the wrap to the name field.
  EXPECT_EQ(GetNextDlgTabItem(dlg_, GetDlgItem(dlg_, IDCANCEL), FALSE), custom);
}

// A modal dialog keeps serving a worker thread's SendMessage, and EndDialog from that
// message ends it.
TEST_F(DialogTest, ModalDialogServesAWorkersSendMessage) {
  // These are static because the lambda must convert to a plain dialog procedure pointer and so
  // cannot capture locals.
  static std::atomic<LRESULT> answer{0};
  static std::thread worker;
  auto proc = [](HWND dlg, UINT msg, WPARAM wParam, LPARAM) -> INT_PTR {
    if (msg == WM_INITDIALOG) {
      // The worker blocks in SendMessage until the dialog's thread handles WM_APP, which happens
      // only once that thread is waiting for or fetching messages. Starting it here guarantees
      // that the dialog window exists.
      worker = std::thread([dlg] { answer = SendMessage(dlg, WM_APP, 5, 0); });
      return TRUE;
    }
    if (msg == WM_APP) {
      EndDialog(dlg, 42);  // sends messages of its own: the result is set after it
      // TRUE tells the sender's side that the message was handled, and the answer is then taken
      // from this slot: 5 * 10 = 50.
      SetWindowLongPtr(dlg, DWLP_MSGRESULT, static_cast<LONG_PTR>(wParam * 10));
      return TRUE;
    }
    return FALSE;
  };
  WNDCLASS wc{};
  wc.lpfnWndProc = &DefWindowProc;
  wc.lpszClassName = "ResTestOwner";
  RegisterClass(&wc);
  HWND owner = CreateWindowEx(0, "ResTestOwner", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                              nullptr, nullptr, nullptr);
  INT_PTR r = DialogBoxParam(Bundle(), MAKEINTRESOURCE(kTabs), owner, proc, 0);
  // DialogBoxParam may return before the worker has stored its answer, so it is joined before the
  // answer is read. A thread object still joinable at destruction would end the program.
  worker.join();
  // Two separate results: 42 is what EndDialog gives the modal call, 50 what the worker's
  // SendMessage returned.
  EXPECT_EQ(r, 42);
  EXPECT_EQ(answer.load(), 50);
  EXPECT_TRUE(IsWindowEnabled(owner));  // the owner is enabled again
  DestroyWindow(owner);
}

TEST_F(DialogTest, ModalDialogEndsFromTheKeyboard) {
  WNDCLASS wc{};
  wc.lpfnWndProc = &DefWindowProc;
  wc.lpszClassName = "ResTestOwner";
  // If the other modal test has already registered this class in the same process, this call fails
  // and the existing class, with the same procedure, is used. That is why the result is not
  // checked.
  RegisterClass(&wc);
  HWND owner = CreateWindowEx(0, "ResTestOwner", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                              nullptr, nullptr, nullptr);
  static bool ownerDisabledInside = false;
  static HWND s_owner;
  s_owner = owner;
  auto proc = [](HWND dlg, UINT msg, WPARAM wParam, LPARAM) -> INT_PTR {
    if (msg == WM_INITDIALOG) {
      // Samples the state during initialisation, which shows that the owner is disabled before the
      // dialog procedure first runs its setup.
      ownerDisabledInside = !IsWindowEnabled(s_owner);
      // Posted rather than handled at once, so the Escape is injected while the modal loop is
      // running and passes through that loop's keyboard handling.
      PostMessage(dlg, WM_APP, 0, 0);
      return TRUE;
    }
    if (msg == WM_APP) {
      InjectKeyPress(VK_ESCAPE);
      return TRUE;
    }
    // This is the only way out of the dialog: if Escape were not turned into IDCANCEL,
    // DialogBoxParam would not return and the test would hang.
    if (msg == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
      EndDialog(dlg, IDCANCEL);
      return TRUE;
    }
    return FALSE;
  };
  EXPECT_EQ(DialogBoxParam(Bundle(), MAKEINTRESOURCE(kTabs), owner, proc, 0), IDCANCEL);
  EXPECT_TRUE(ownerDisabledInside);
  EXPECT_TRUE(IsWindowEnabled(owner));
  DestroyWindow(owner);
}

}  // namespace

namespace {

// The extended template rescomp writes for the standard control statements.
HBRUSH g_dialogBrush = nullptr;

// WM_CTLCOLORDLG is one of the messages whose answer is the return value itself, not
// DWLP_MSGRESULT. A null brush equals FALSE, so the default colour applies.
INT_PTR CALLBACK ColouredDlgProc(HWND, UINT msg, WPARAM, LPARAM) {
  if (msg == WM_INITDIALOG) return TRUE;
  if (msg == WM_CTLCOLORDLG) return reinterpret_cast<INT_PTR>(g_dialogBrush);
  return FALSE;
}

TEST_F(DialogTest, BackgroundIsErasedWithTheBrushTheDialogAnswers) {
  // CLR_INVALID marks the second round, in which the dialog procedure has no brush to give.
  for (COLORREF colour : {RGB(254, 212, 213), CLR_INVALID}) {
    g_dialogBrush = colour == CLR_INVALID ? nullptr : CreateSolidBrush(colour);
    dlg_ = CreateDialogParam(Bundle(), MAKEINTRESOURCE(kSong), nullptr, &ColouredDlgProc, 0);
    ASSERT_NE(dlg_, nullptr);
    HDC screen = GetDC(dlg_);
    HDC dc = CreateCompatibleDC(screen);
    // Made from the window's DC: a new memory DC holds a monochrome bitmap, and one compatible
    // with it could not show the colour.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 8, 8);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // Sending the erase with a memory DC tests the background without showing the dialog.
    SendMessage(dlg_, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    // Without an answer the dialog answers the face colour by default.
    EXPECT_EQ(GetPixel(dc, 2, 2), colour == CLR_INVALID ? GetSysColor(COLOR_3DFACE) : colour);
    // The bitmap must be selected out of the DC before it can be deleted.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(dlg_, screen);
    // The dialog goes before its brush, and dlg_ is cleared so that TearDown does not touch a
    // destroyed window.
    DestroyWindow(dlg_);
    dlg_ = nullptr;
    if (g_dialogBrush) DeleteObject(g_dialogBrush);
  }
}

TEST(DialogTemplate, StandardStatementsGetWindowsDefaultStyles) {
  const void* data;
  size_t size;
  ASSERT_TRUE(platform::FindResourceData(restest::Bundle(), MAKEINTRESOURCE(103), RT_DIALOG, &data, &size));
  const auto* p = static_cast<const unsigned char*>(data);
  size_t pos = 0;
  auto u16 = [&] {
    WORD v = static_cast<WORD>(p[pos] | (p[pos + 1] << 8));
    pos += 2;
    return v;
  };
  auto u32 = [&] {
    // Read in its own statement because the operands of | have no fixed order of evaluation; two
    // reads in one expression could swap the halves.
    DWORD lo = u16();
    return lo | (static_cast<DWORD>(u16()) << 16);
  };
  auto str = [&] {
    std::u16string s;
    for (WORD c; (c = u16()) != 0;) s.push_back(static_cast<char16_t>(c));
    return s;
  };
  // Version 1 followed by 0xFFFF marks the extended template layout, on which the order of the
  // reads below depends.
  ASSERT_EQ(u16(), 1);
  ASSERT_EQ(u16(), 0xFFFF);
  u32();  // help id
  u32();  // extended style
  EXPECT_EQ(u32(), static_cast<DWORD>(DS_SETFONT | WS_POPUP));
  ASSERT_EQ(u16(), 6);  // controls
  // Passes over the position and size, four WORDs.
  pos += 8;
  EXPECT_EQ(u16(), 0);  // no menu
  EXPECT_EQ(u16(), 0);  // the dialog class
  EXPECT_EQ(str(), u"");
  EXPECT_EQ(u16(), 9);    // points
  EXPECT_EQ(u16(), 700);  // weight
  EXPECT_EQ(p[pos++], 1);     // italic
  EXPECT_EQ(p[pos++], 0x86);  // character set
  EXPECT_EQ(str(), u"宋体");
  const DWORD base = WS_CHILD | WS_VISIBLE;
  struct {
    WORD atom;
    DWORD style;
    DWORD id;
  } want[] = {
      {0x82, base | WS_GROUP | 0x0 /* SS_LEFT */, 1106},
      {0x81, base | WS_TABSTOP | 0x80 /* ES_AUTOHSCROLL, NOT WS_BORDER */, 1100},
      {0x80, base | WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK},
      {0x80, base | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 1103},
      {0x85, base | WS_TABSTOP | WS_VSCROLL | 0x3 /* CBS_DROPDOWNLIST */, 1101},
      {0x82, base | 0x3 /* SS_ICON */, 1107},
  };
  for (auto& w : want) {
    // Items start on a multiple of four counted from the start of the template: 66 moves to 68,
    // and 68 stays.
    pos = (pos + 3) & ~static_cast<size_t>(3);
    u32();  // help id
    u32();  // extended style
    EXPECT_EQ(u32(), w.style) << w.id;
    pos += 8;
    EXPECT_EQ(u32(), w.id);
    // 0xFFFF announces a class given by its atom instead of by a string.
    EXPECT_EQ(u16(), 0xFFFF);
    EXPECT_EQ(u16(), w.atom) << w.id;
    if (w.id == 1107) {
      EXPECT_EQ(u16(), 0xFFFF);  // the icon named by its id
      EXPECT_EQ(u16(), 402);
    } else {
      // Reads past the control's text so that the next read lands on the length of the creation
      // data.
      str();
    }
    EXPECT_EQ(u16(), 0);  // no creation data
  }
  // Having walked through the last control, the position must still lie within the resource.
  EXPECT_LE(pos, size);
}

// A template is measured only when all of it lies within the bytes given: a copy cut
// anywhere short of its end has no length, so a changed copy is never created from.
TEST(DialogTemplate, LengthOnlyForATemplateThatFitsWhole) {
  for (int id : {kSong, kTabs, kChild, 103}) {
    const void* data;
    size_t size;
    ASSERT_TRUE(platform::FindResourceData(restest::Bundle(), MAKEINTRESOURCE(id), RT_DIALOG, &data, &size));
    // The length may be smaller than the resource, so the cuts below are made against the length.
    const size_t length = platform::DialogTemplateLength(data, size);
    ASSERT_GT(length, 0u) << id;
    EXPECT_LE(length, size) << id;
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t cut = 0; cut < length; ++cut) {
      std::vector<unsigned char> copy(p, p + cut);  // exactly cut bytes, so a read past them is caught
      EXPECT_EQ(platform::DialogTemplateLength(copy.data(), cut), 0u) << id << " cut at " << cut;
    }
    // The counterpart of the cuts: exactly length bytes, with nothing behind them, must be enough.
    std::vector<unsigned char> whole(p, p + length);
    EXPECT_EQ(platform::DialogTemplateLength(whole.data(), length), length) << id;
  }
  EXPECT_EQ(platform::DialogTemplateLength(nullptr, 100), 0u);
}

}  // namespace
