// The combo box, driven through its messages and the test injector: the order of the CBN_
// notifications for keys and mouse, the pop-up list, the edit child, sizes, owner drawing,
// colours, dialogs; and the screenshots of the list and combo boxes in their states.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/commctrl.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "platform/wingdi.h"
#include "platform/winres.h"

namespace {

using platform::test::Button;

// Make gives this id to the combo boxes it creates, and Codes filters on it. It differs from IDOK
// and IDCANCEL, so the dialog test can tell the combo box's own WM_COMMAND from the ones the
// dialog makes for Enter and Esc.
constexpr int kComboId = 5;

// One message as a parent window received it, flattened so that a single list can hold commands,
// owner drawing and colour requests in their order of arrival. Fields that a message does not
// carry are stored as zero or null.
struct Event {
  UINT msg;
  UINT id;
  UINT code;
  UINT itemID;
  UINT state;
  UINT ctlType;
  HWND hwnd;  // WM_COMMAND: the control; owner draw: hwndItem; colours: the asking window
};

// Shared by the window procedures, which append, and by the tests, which drain it through Codes
// and Take. Both of those empty the whole list, so the records of two message kinds cannot be
// fetched by two calls in a row.
std::vector<Event> g_events;
UINT g_measure = 0;  // WM_MEASUREITEM answer (0: leave the default)

// Stands in for the application: it records the notifications the tests look at and gives
// owner-drawn controls the answers they need. Other messages get the default treatment.
LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_COMMAND:
      // WM_COMMAND packs the control's id into the low word of wParam and the notification code
      // into the high word; lParam is the control's handle.
      g_events.push_back({msg, LOWORD(wParam), HIWORD(wParam), 0, 0, 0, reinterpret_cast<HWND>(lParam)});
      return 0;
    case WM_DRAWITEM: {
      auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
      g_events.push_back({msg, d->CtlID, d->itemAction, d->itemID, d->itemState, d->CtlType, d->hwndItem});
      // A flat fill is enough here, since the owner-draw tests check the recorded structures and
      // not the pixels. The colour still follows ODS_SELECTED.
      FillRect(d->hDC, &d->rcItem, GetSysColorBrush((d->itemState & ODS_SELECTED) ? COLOR_HIGHLIGHT : COLOR_WINDOW));
      return TRUE;
    }
    case WM_MEASUREITEM: {
      auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      // MEASUREITEMSTRUCT has no window handle, hence the null. With g_measure at 0 the height
      // that the control filled in beforehand is left as it was.
      g_events.push_back({msg, m->CtlID, 0, m->itemID, 0, m->CtlType, nullptr});
      if (g_measure) m->itemHeight = g_measure;
      return TRUE;
    }
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLOREDIT:
      g_events.push_back({msg, 0, 0, 0, 0, 0, reinterpret_cast<HWND>(lParam)});
      // Falls out to DefWindowProc, whose return value is the brush the control paints with.
      // Returning 0 here as for WM_COMMAND would give the control no brush from its parent.
      break;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

const char* ParentClass() {
  // The static initialiser runs once per process, because registering the same class name a second
  // time fails. The result is not tested here: a failed registration shows up as a null window in
  // the callers' ASSERT_NE.
  static bool done = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = &ParentProc;
    wc.lpszClassName = "CbTestParent";
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    return RegisterClass(&wc) != 0;
  }();
  (void)done;
  return "CbTestParent";
}

void Pump() { platform::test::PumpMessages(); }
LRESULT Send(HWND h, UINT msg, WPARAM w = 0, LPARAM l = 0) { return SendMessage(h, msg, w, l); }

// Drop-down and simple combo boxes hold a child of the Edit class. Tests that depend on it ask
// here first, so a missing class is reported as such and not as a string of odd mismatches.
bool HaveEditClass() {
  WNDCLASS wc;
  return GetClassInfo(nullptr, WC_EDIT, &wc) != 0;
}

// Reads at most 255 characters and the terminator; longer text would be cut. An empty window text
// gives an empty string because the buffer starts zeroed.
std::string WindowText(HWND h) {
  char buf[256] = {};
  GetWindowText(h, buf, sizeof buf);
  return buf;
}

// cbSize has to be filled in before the call, as GetComboBoxInfo checks it. The rectangles that
// come back are in the combo box's client coordinates, so callers convert them before injecting
// mouse input.
COMBOBOXINFO Info(HWND combo) {
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  EXPECT_TRUE(GetComboBoxInfo(combo, &info));
  return info;
}

// Gives each test a fresh parent window, a second control to move the focus to, and an empty event
// list. Tests usually make a combo box, inject input or send messages, then compare the drained
// notifications with the expected order.
class ComboTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The display is set up before the windows are created, so their screen positions start from
    // the same layout in each test. The placement test relies on that layout being 1080 pixels
    // high.
    platform::test::ConfigureDisplay(platform::test::DisplayLayout{});
    parent_ = CreateWindowEx(0, ParentClass(), "parent", WS_POPUP | WS_VISIBLE, 100, 100, 500, 400, nullptr, nullptr,
                             nullptr, nullptr);
    ASSERT_NE(parent_, nullptr);
    SetActiveWindow(parent_);
    // A focus target beside the combo box: it covers x from 300 to 400, while a combo box made
    // with the default position ends at 160, so the two do not overlap.
    other_ = CreateWindowEx(0, WC_LISTBOX, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 300, 10, 100, 80, parent_, nullptr,
                            nullptr, nullptr);
    Pump();
    // Drops whatever creation and the first painting reported, so a test sees just what it causes
    // itself.
    g_events.clear();
  }
  void TearDown() override {
    // Destroying the parent takes its child controls along. The capture is released and the queue
    // pumped after that, and the list is cleared last, because the destruction itself can still
    // add records.
    if (IsWindow(parent_)) DestroyWindow(parent_);
    ReleaseCapture();
    Pump();
    g_events.clear();
    g_measure = 0;
  }
  // The height covers the combo box together with its drop-down list, as in CreateWindow for this
  // class, so it is much larger than the closed control. Items are added in the order given; with
  // CBS_SORT the list orders them itself. The final clear also discards messages sent during
  // creation, so a test that wants those has to create the window on its own.
  HWND Make(DWORD style, std::initializer_list<const char*> items = {"apple", "banana", "cherry", "damson", "elder"},
            int x = 10, int y = 10, int width = 150, int height = 200, HWND parent = nullptr) {
    // For a child window the menu argument carries the control id, hence the cast through INT_PTR.
    HWND c = CreateWindowEx(0, WC_COMBOBOX, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | style, x, y, width,
                            height, parent ? parent : parent_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kComboId)),
                            nullptr, nullptr);
    EXPECT_NE(c, nullptr);
    for (const char* t : items) Send(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
    Pump();
    g_events.clear();
    return c;
  }
  // The CBN_ codes the combo box sent since the last call.
  std::vector<UINT> Codes() {
    // Draining is part of the result: events that do not match are thrown away too. The tests
    // therefore compare the codes of one step before they start the next, or let several steps add
    // up on purpose.
    std::vector<UINT> out;
    for (const Event& e : g_events)
      if (e.msg == WM_COMMAND && e.id == kComboId) out.push_back(e.code);
    g_events.clear();
    return out;
  }
  // Works like Codes but keeps the full records of one message kind. Here as well the other kinds
  // are lost with the call.
  std::vector<Event> Take(UINT msg) {
    std::vector<Event> out;
    for (const Event& e : g_events)
      if (e.msg == msg) out.push_back(e);
    g_events.clear();
    return out;
  }
  // The modifier goes down before the key and up after it, and the queue is pumped once at the
  // end, so the input is handled in the order it was injected.
  void Key(UINT vk, UINT modifier = 0) {
    if (modifier) platform::test::InjectKey(modifier, true);
    platform::test::InjectKeyPress(vk);
    if (modifier) platform::test::InjectKey(modifier, false);
    Pump();
  }
  void ClickAt(POINT screen) {
    clock_.AdvanceMs(1000);  // never a double click by accident
    platform::test::InjectClick(Button::Left, screen.x, screen.y);
    Pump();
  }
  // The centre of the drop-down button, moved from the combo box's client area to the screen,
  // since injected clicks take screen positions.
  POINT ButtonPoint(HWND combo) {
    COMBOBOXINFO info = Info(combo);
    POINT p{(info.rcButton.left + info.rcButton.right) / 2, (info.rcButton.top + info.rcButton.bottom) / 2};
    ClientToScreen(combo, &p);
    return p;
  }
  // The item rectangle is relative to the list's client area and its current scroll position. The
  // point is therefore good while the list stays in that place and is not scrolled; a test that
  // scrolls has to ask again.
  POINT ListItemPoint(HWND combo, int i) {
    HWND list = Info(combo).hwndList;
    RECT r{};
    Send(list, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
    POINT p{r.left + 10, (r.top + r.bottom) / 2};
    ClientToScreen(list, &p);
    return p;
  }
  // Client point 250,300 misses the default combo box, whose list reaches no further than x 160
  // and y 210, and also the list box to the right. With the parent at 100,100 the click lands on
  // screen point 350,400.
  POINT Outside() {
    POINT p{250, 300};
    ClientToScreen(parent_, &p);
    return p;
  }

  // Among these helpers only ClickAt advances it. Clicks injected directly, without that step,
  // stay close enough together to count as a double click.
  platform::ManualClock clock_;
  HWND parent_ = nullptr;
  HWND other_ = nullptr;
};

TEST_F(ComboTest, DropDownListChosenByKeyboardSendsSelEndOkBeforeSelChange) {
  HWND c = Make(CBS_DROPDOWNLIST);
  SetFocus(c);
  Pump();
  EXPECT_EQ(Codes(), std::vector<UINT>{CBN_SETFOCUS});
  using V = std::vector<UINT>;
  const V chosen{CBN_SELENDOK, CBN_SELCHANGE};
  // The rows form one sequence: each starts from the selection and drop state the row before left
  // behind, so inserting or moving a row changes what the later ones must expect. sel and dropped
  // are the state after the key.
  struct {
    UINT vk;
    UINT modifier;
    V codes;
    LRESULT sel;
    BOOL dropped;
  } const steps[] = {
      // Closed: every move is a choice.
      {VK_DOWN, 0, chosen, 0, FALSE},
      {VK_DOWN, 0, chosen, 1, FALSE},
      {VK_END, 0, chosen, 4, FALSE},
      {VK_END, 0, {}, 4, FALSE},
      {VK_HOME, 0, chosen, 0, FALSE},
      {VK_RIGHT, 0, chosen, 1, FALSE},
      // Dropped: moves tell only of the change; Enter ends with the choice.
      {VK_F4, 0, {CBN_DROPDOWN}, 1, TRUE},
      {VK_DOWN, 0, {CBN_SELCHANGE}, 2, TRUE},
      {VK_DOWN, 0, {CBN_SELCHANGE}, 3, TRUE},
      {VK_RETURN, 0, {CBN_SELENDOK, CBN_CLOSEUP}, 3, FALSE},
      // Alt+Down opens, Esc cancels (the moves were told already and stay).
      {VK_DOWN, VK_MENU, {CBN_DROPDOWN}, 3, TRUE},
      {VK_UP, 0, {CBN_SELCHANGE}, 2, TRUE},
      {VK_ESCAPE, 0, {CBN_SELENDCANCEL, CBN_CLOSEUP}, 2, FALSE},
      // F4 and Alt+Up close with the choice too.
      {VK_F4, 0, {CBN_DROPDOWN}, 2, TRUE},
      {VK_F4, 0, {CBN_SELENDOK, CBN_CLOSEUP}, 2, FALSE},
      {VK_DOWN, VK_MENU, {CBN_DROPDOWN}, 2, TRUE},
      {VK_UP, VK_MENU, {CBN_SELENDOK, CBN_CLOSEUP}, 2, FALSE},
  };
  // The first Down starts with no selection, index -1, and lands on 0. The repeated End stays on 4
  // and must report nothing, since no choice was made.
  for (const auto& s : steps) {
    Key(s.vk, s.modifier);
    EXPECT_EQ(Codes(), s.codes) << "key " << s.vk << " with " << s.modifier;
    EXPECT_EQ(Send(c, CB_GETCURSEL), s.sel) << "key " << s.vk;
    EXPECT_EQ(Send(c, CB_GETDROPPEDSTATE), s.dropped) << "key " << s.vk;
  }
  // Type-ahead in the closed list chooses as well.
  platform::test::InjectText("e");
  // Only "elder" begins with e, so the selection jumps from 2 to 4 with the same pair of codes as
  // an arrow key.
  Pump();
  EXPECT_EQ(Codes(), chosen);
  EXPECT_EQ(Send(c, CB_GETCURSEL), 4);
  EXPECT_EQ(WindowText(c), "elder");
}

TEST_F(ComboTest, MouseDropsATopmostPopUpListThatClosesOnAPickOrAnOutsideClick) {
  HWND c = Make(CBS_DROPDOWNLIST);
  Send(c, CB_SETCURSEL, 1);
  ClickAt(ButtonPoint(c));
  // The click gives the combo box the focus before the list drops, so the focus code comes first.
  EXPECT_EQ(Codes(), (std::vector<UINT>{CBN_SETFOCUS, CBN_DROPDOWN}));
  EXPECT_EQ(GetFocus(), c);
  HWND list = Info(c).hwndList;
  ASSERT_NE(list, nullptr);
  char cls[32] = {};
  GetClassName(list, cls, sizeof cls);
  EXPECT_STREQ(cls, WC_COMBOLBOX);
  EXPECT_TRUE(IsWindowVisible(list));
  // The list is a child of the desktop and not of the combo box, so it can reach beyond the parent
  // window. Topmost keeps it above other windows.
  EXPECT_EQ(GetParent(list), GetDesktopWindow());
  DWORD ex = static_cast<DWORD>(GetWindowLong(list, GWL_EXSTYLE));
  EXPECT_TRUE(ex & WS_EX_TOPMOST);
  EXPECT_TRUE(ex & WS_EX_TOOLWINDOW);
  // With the capture the list also receives clicks outside itself, which is how it learns that it
  // must close. The application's window stays the active one meanwhile.
  EXPECT_EQ(GetCapture(), list);
  EXPECT_EQ(GetActiveWindow(), parent_);
  RECT cr, lr;
  GetWindowRect(c, &cr);
  GetWindowRect(list, &lr);
  EXPECT_EQ(lr.top, cr.bottom);
  EXPECT_EQ(lr.left, cr.left);
  // Pointing only highlights; a click picks and closes.
  POINT three = ListItemPoint(c, 3);
  // The highlight may follow the pointer, but the program must hear nothing until a button is
  // used.
  platform::test::InjectMouseMove(three.x, three.y);
  Pump();
  EXPECT_TRUE(Codes().empty());
  POINT two = ListItemPoint(c, 2);
  ClickAt(two);
  // With the mouse, CBN_SELCHANGE comes after the list has closed. That differs from the keyboard
  // in a dropped list, where each move reports the change at once and closing adds no further one.
  EXPECT_EQ(Codes(), (std::vector<UINT>{CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}));
  EXPECT_EQ(Send(c, CB_GETCURSEL), 2);
  EXPECT_FALSE(IsWindowVisible(list));
  EXPECT_EQ(GetCapture(), nullptr);
  // A click elsewhere cancels and forgets what the mouse pointed at.
  ClickAt(ButtonPoint(c));
  // The point worked out earlier can be used again, because the list reopens in the same place and
  // is not scrolled.
  platform::test::InjectMouseMove(three.x, three.y);
  ClickAt(Outside());
  EXPECT_EQ(Codes(), (std::vector<UINT>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}));
  // Item 3 was under the pointer when the click outside came, yet the earlier choice, 2, has to
  // survive.
  EXPECT_EQ(Send(c, CB_GETCURSEL), 2);
  EXPECT_FALSE(Send(c, CB_GETDROPPEDSTATE));
  // A second click on the combo box closes the list and does not open it again.
  ClickAt(ButtonPoint(c));
  // Two clicks are compared together: the first opens the list, the second reaches it as a click
  // outside and cancels it. A second CBN_DROPDOWN would mean that the same click had also opened
  // it again.
  ClickAt(ButtonPoint(c));
  EXPECT_EQ(Codes(), (std::vector<UINT>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}));
  EXPECT_FALSE(IsWindowVisible(list));
}

TEST_F(ComboTest, PressDragAndReleasePicksInOneGesture) {
  HWND c = Make(CBS_DROPDOWNLIST);
  POINT b = ButtonPoint(c);
  // Only the press is injected, so the button state can be read while the mouse button is still
  // down.
  platform::test::InjectMouseButton(Button::Left, true, b.x, b.y);
  Pump();
  EXPECT_EQ(Info(c).stateButton, static_cast<DWORD>(STATE_SYSTEM_PRESSED));
  POINT three = ListItemPoint(c, 3);
  // Two moves, the first two pixels higher, make the pointer travel within the item before the
  // button is released, as in a real drag.
  platform::test::InjectMouseMove(three.x, three.y - 2);
  platform::test::InjectMouseMove(three.x, three.y);
  platform::test::InjectMouseButton(Button::Left, false, three.x, three.y);
  Pump();
  EXPECT_EQ(Codes(), (std::vector<UINT>{CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}));
  EXPECT_EQ(Send(c, CB_GETCURSEL), 3);
  // Releasing over the list must also let the button up, or it would go on being drawn as pressed.
  EXPECT_EQ(Info(c).stateButton, 0u);
  // A press released on the button leaves the list down, with the mouse.
  platform::test::InjectMouseButton(Button::Left, true, b.x, b.y);
  platform::test::InjectMouseButton(Button::Left, false, b.x, b.y);
  Pump();
  EXPECT_TRUE(Send(c, CB_GETDROPPEDSTATE));
  EXPECT_EQ(GetCapture(), Info(c).hwndList);
}

TEST_F(ComboTest, TheDroppedListScrollsWithItsOwnBarAndStaysDown) {
  HWND c = Make(CBS_DROPDOWNLIST, {}, 10, 10, 150, 120);
  // Thirty items do not fit into a combo box of 120 pixels, list included, so a vertical bar is
  // needed. The temporary string lives until SendMessage has returned, and the list keeps its own
  // copy.
  for (int i = 0; i < 30; ++i) Send(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_string(i).c_str()));
  SetFocus(c);
  Send(c, CB_SHOWDROPDOWN, TRUE);
  Pump();
  // Throws away the focus and drop-down codes, so that the later check for silence concerns the
  // scrolling alone.
  Codes();
  HWND list = Info(c).hwndList;
  ASSERT_TRUE(GetWindowLong(list, GWL_STYLE) & WS_VSCROLL);
  SCROLLBARINFO sbi{};
  sbi.cbSize = sizeof sbi;
  ASSERT_TRUE(GetScrollBarInfo(list, OBJID_VSCROLL, &sbi));
  // Aims at the middle of the lower arrow. With a bar that ends at 200 and an arrow 16 high this
  // gives 200 - 8 - 1 = 191. rcScrollBar is already in screen coordinates, so no conversion
  // follows.
  POINT down{(sbi.rcScrollBar.left + sbi.rcScrollBar.right) / 2, sbi.rcScrollBar.bottom - sbi.dxyLineButton / 2 - 1};
  ClickAt(down);
  // One click on the arrow moves the list by one line. It must not be taken for a click outside
  // the items, which would cancel the list and lose the capture.
  EXPECT_EQ(Send(list, LB_GETTOPINDEX), 1);
  EXPECT_TRUE(Send(c, CB_GETDROPPEDSTATE));
  EXPECT_EQ(GetCapture(), list);
  EXPECT_TRUE(Codes().empty());
  // The wheel, which goes to the combo box with the focus, scrolls it too.
  POINT in = ListItemPoint(c, 3);
  // A negative wheel delta scrolls down. The distance depends on the wheel settings, so the check
  // asks only for more than the one line already scrolled.
  platform::test::InjectWheel(-WHEEL_DELTA, in.x, in.y);
  Pump();
  EXPECT_GT(Send(list, LB_GETTOPINDEX), 1);
  EXPECT_TRUE(Send(c, CB_GETDROPPEDSTATE));
}

TEST_F(ComboTest, LosingTheFocusWhileDroppedCancels) {
  HWND c = Make(CBS_DROPDOWNLIST);
  SetFocus(c);
  Pump();
  Key(VK_F4);
  Codes();
  SetFocus(other_);
  Pump();
  // The list is cancelled and closed before the loss of focus is reported, so a program that
  // reacts to CBN_KILLFOCUS finds it closed.
  EXPECT_EQ(Codes(), (std::vector<UINT>{CBN_SELENDCANCEL, CBN_CLOSEUP, CBN_KILLFOCUS}));
  EXPECT_FALSE(Send(c, CB_GETDROPPEDSTATE));
}

TEST_F(ComboTest, ShowDropDownOpensAndClosesByMessage) {
  HWND c = Make(CBS_DROPDOWN);
  EXPECT_EQ(Send(c, CB_SHOWDROPDOWN, TRUE), TRUE);
  EXPECT_TRUE(Send(c, CB_GETDROPPEDSTATE));
  // Opening an open list and closing a closed one must stay silent: four messages give one
  // drop-down and one close. Closing by message counts as a cancel.
  Send(c, CB_SHOWDROPDOWN, TRUE);
  Send(c, CB_SHOWDROPDOWN, FALSE);
  Send(c, CB_SHOWDROPDOWN, FALSE);
  EXPECT_EQ(Codes(), (std::vector<UINT>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}));
  EXPECT_FALSE(Send(c, CB_GETDROPPEDSTATE));
}

TEST_F(ComboTest, ExtendedUiOpensWithDownAndIgnoresF4) {
  HWND c = Make(CBS_DROPDOWNLIST);
  Send(c, CB_SETEXTENDEDUI, TRUE);
  EXPECT_TRUE(Send(c, CB_GETEXTENDEDUI));
  SetFocus(c);
  Pump();
  Codes();
  Key(VK_F4);
  EXPECT_FALSE(Send(c, CB_GETDROPPEDSTATE));
  Key(VK_DOWN);
  EXPECT_TRUE(Send(c, CB_GETDROPPEDSTATE));
  // In the extended interface Down on a closed list opens it and does not select, so the selection
  // remains CB_ERR, the value for none.
  EXPECT_EQ(Codes(), std::vector<UINT>{CBN_DROPDOWN});
  EXPECT_EQ(Send(c, CB_GETCURSEL), CB_ERR);
}

TEST_F(ComboTest, DropDownComboHasAnEditChildThatProgramsCanSubclass) {
  ASSERT_TRUE(HaveEditClass()) << "the Edit class is not registered";
  HWND c = Make(CBS_DROPDOWN | CBS_AUTOHSCROLL);
  // 1001 is the fixed id of the edit inside a combo box, which programs use to find it with
  // GetDlgItem.
  HWND edit = GetDlgItem(c, 1001);
  ASSERT_NE(edit, nullptr);
  char cls[32] = {};
  GetClassName(edit, cls, sizeof cls);
  EXPECT_STREQ(cls, WC_EDIT);
  EXPECT_TRUE(GetWindowLong(edit, GWL_STYLE) & ES_AUTOHSCROLL);
  HWND upper = Make(CBS_DROPDOWN | CBS_UPPERCASE, {}, 10, 60);
  // The combo box passes its own style bits on to the edit under different names. The check on the
  // next line makes sure that a bit not asked for is not added.
  EXPECT_TRUE(GetWindowLong(GetDlgItem(upper, 1001), GWL_STYLE) & ES_UPPERCASE);
  EXPECT_FALSE(GetWindowLong(GetDlgItem(upper, 1001), GWL_STYLE) & ES_AUTOHSCROLL);
  DestroyWindow(upper);
  COMBOBOXINFO info = Info(c);
  EXPECT_EQ(info.hwndItem, edit);
  EXPECT_EQ(info.hwndCombo, c);
  RECT er;
  GetWindowRect(edit, &er);
  // A null source window means screen coordinates. The rectangle is converted as two points, hence
  // the count of 2, to make it comparable with rcItem in the combo box's client area.
  MapWindowPoints(nullptr, c, reinterpret_cast<POINT*>(&er), 2);
  EXPECT_TRUE(EqualRect(&er, &info.rcItem));

  // The program's own procedure on the edit sees what is typed.
  static std::string seen;
  // The procedure below must be a lambda without captures to become a plain function pointer, so
  // it reaches these two variables through static storage. They outlive the test body, which is
  // why the text is cleared before use.
  static WNDPROC old = nullptr;
  seen.clear();
  old = reinterpret_cast<WNDPROC>(SetWindowLongPtr(
      edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        // The character is noted first and then handed on to the previous procedure; without that
        // call the edit would not insert it and the change notifications would not come.
        if (m == WM_CHAR) seen.push_back(static_cast<char>(w));
        return CallWindowProc(old, h, m, w, l);
      })));
  SetFocus(c);
  Pump();
  // Focus set on the combo box is passed to its edit, yet the parent hears of one CBN_SETFOCUS
  // only.
  EXPECT_EQ(GetFocus(), edit);
  EXPECT_EQ(Codes(), std::vector<UINT>{CBN_SETFOCUS});
  platform::test::InjectText("ba");
  Pump();
  EXPECT_EQ(seen, "ba");
  // Each typed character produces an update and a change, in that order, so two characters give
  // four codes.
  EXPECT_EQ(Codes(), (std::vector<UINT>{CBN_EDITUPDATE, CBN_EDITCHANGE, CBN_EDITUPDATE, CBN_EDITCHANGE}));
  EXPECT_EQ(WindowText(c), "ba");
  EXPECT_EQ(Send(c, CB_GETCURSEL), 1);  // the list follows the typed prefix
  // A choice from the list writes the edit without edit notifications.
  Key(VK_DOWN);
  // The list had followed the text to "banana" at 1, so Down goes on to "cherry" at 2. Writing
  // that text into the edit must not look like typing.
  EXPECT_EQ(Codes(), (std::vector<UINT>{CBN_SELENDOK, CBN_SELCHANGE}));
  EXPECT_EQ(WindowText(c), "cherry");
  Send(c, CB_SETCURSEL, 4);
  EXPECT_EQ(WindowText(edit), "elder");
  EXPECT_TRUE(Codes().empty());
  // The edit part's selection and limit.
  EXPECT_EQ(Send(c, CB_SETEDITSEL, 0, MAKELPARAM(1, 3)), TRUE);
  DWORD start = 0, end = 0;
  Send(c, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 1u);
  EXPECT_EQ(end, 3u);
  // The text is emptied first so that the limit of 3 applies from the start: of the five
  // characters typed, "123" gets in.
  SetWindowText(c, "");
  EXPECT_EQ(Send(c, CB_LIMITTEXT, 3), TRUE);
  platform::test::InjectText("12345");
  Pump();
  EXPECT_EQ(WindowText(c), "123");
  // Puts the edit's own procedure back before the fixture destroys the window.
  SetWindowLongPtr(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
  // A drop-down list has no edit part.
  HWND list = Make(CBS_DROPDOWNLIST, {}, 10, 60);
  EXPECT_EQ(GetDlgItem(list, 1001), nullptr);
  EXPECT_EQ(Send(list, CB_LIMITTEXT, 3), CB_ERR);
  EXPECT_EQ(Send(list, CB_SETEDITSEL, 0, 0), CB_ERR);
  // Without an edit the combo box names itself as the item window.
  EXPECT_EQ(Info(list).hwndItem, list);
}

TEST_F(ComboTest, TypingWhileDroppedMovesTheListWithoutChoosing) {
  ASSERT_TRUE(HaveEditClass()) << "the Edit class is not registered";
  HWND c = Make(CBS_DROPDOWN);
  SetFocus(c);
  Pump();
  Key(VK_F4);
  EXPECT_TRUE(Send(c, CB_GETDROPPEDSTATE));
  Codes();
  platform::test::InjectText("ch");
  Pump();
  EXPECT_EQ(Send(c, CB_GETCURSEL), 2);
  // The index follows the prefix "ch" to "cherry", but no CBN_SELCHANGE is sent. Enter afterwards
  // confirms and closes, still without one.
  EXPECT_EQ(Codes(), (std::vector<UINT>{CBN_EDITUPDATE, CBN_EDITCHANGE, CBN_EDITUPDATE, CBN_EDITCHANGE}));
  Key(VK_RETURN);
  EXPECT_EQ(Codes(), (std::vector<UINT>{CBN_SELENDOK, CBN_CLOSEUP}));
  EXPECT_EQ(Send(c, CB_GETCURSEL), 2);
}

TEST_F(ComboTest, RedrawOffKeepsTheComboBoxShown) {
  HWND c = Make(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS);
  Send(c, CB_SETCURSEL, 0);
  Send(c, WM_SETREDRAW, FALSE);
  // DefWindowProc answers WM_SETREDRAW with FALSE by taking WS_VISIBLE away. The combo box has to
  // suppress its painting in another way, or it would count as hidden here.
  EXPECT_TRUE(IsWindowVisible(c));
  InvalidateRect(c, nullptr, TRUE);
  UpdateWindow(c);
  EXPECT_TRUE(Take(WM_DRAWITEM).empty());
  Send(c, WM_SETREDRAW, TRUE);
  UpdateWindow(c);
  // A single draw request, for the selection field: the list is closed and asks for nothing.
  EXPECT_EQ(Take(WM_DRAWITEM).size(), 1u);
}

TEST_F(ComboTest, TextOfADropDownListIsItsSelection) {
  HWND c = Make(CBS_DROPDOWNLIST);
  EXPECT_EQ(WindowText(c), "");
  // Setting the text selects the item that equals it as a whole. The prefix "dam" in the next step
  // is refused and leaves the selection where it was.
  EXPECT_EQ(Send(c, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("damson")), TRUE);
  EXPECT_EQ(Send(c, CB_GETCURSEL), 3);
  EXPECT_EQ(Send(c, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("dam")), CB_ERR);
  EXPECT_EQ(Send(c, CB_GETCURSEL), 3);
  EXPECT_EQ(WindowText(c), "damson");
  EXPECT_EQ(Send(c, WM_GETTEXTLENGTH), 6);
  // Start index -1 means a search from the top, and unlike WM_SETTEXT a prefix is enough here. The
  // exact search further down ignores case but wants the full text.
  EXPECT_EQ(Send(c, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("b")), 1);
  EXPECT_EQ(WindowText(c), "banana");
  EXPECT_EQ(Send(c, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("CHERRY")), 2);
  char buf[32] = {};
  EXPECT_EQ(Send(c, CB_GETLBTEXT, 4, reinterpret_cast<LPARAM>(buf)), 5);
  EXPECT_STREQ(buf, "elder");
  Send(c, CB_RESETCONTENT);
  EXPECT_EQ(Send(c, CB_GETCOUNT), 0);
  EXPECT_EQ(WindowText(c), "");
  // Selections made by messages are not reported; notifications are for what the user does.
  EXPECT_TRUE(Codes().empty());
  // A sorted combo box sorts its list.
  HWND sorted = Make(CBS_DROPDOWNLIST | CBS_SORT, {"pear", "Apple", "fig"}, 10, 60);
  // The list stands as Apple, fig, pear before this, so "banana" goes in at 1 and pushes "pear" to
  // 3.
  EXPECT_EQ(Send(sorted, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("banana")), 1);
  Send(sorted, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(buf));
  EXPECT_STREQ(buf, "Apple");
  Send(sorted, CB_GETLBTEXT, 3, reinterpret_cast<LPARAM>(buf));
  EXPECT_STREQ(buf, "pear");
}

TEST_F(ComboTest, FieldHeightSetsTheComboHeightAndExtraHeightGoesToTheList) {
  HWND c = Make(CBS_DROPDOWNLIST, {"a", "b", "c"}, 10, 10, 150, 300);
  RECT w;
  GetWindowRect(c, &w);
  // Index -1 addresses the selection field; 0 and up address the list's items. The two heights are
  // set separately.
  int field = static_cast<int>(Send(c, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1)));
  int height = w.bottom - w.top;
  EXPECT_GT(height, field);
  EXPECT_LT(height, 300);
  EXPECT_EQ(Send(c, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), field + 10), CB_OKAY);
  EXPECT_EQ(Send(c, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1)), field + 10);
  GetWindowRect(c, &w);
  // The border around the field keeps its size, so the closed control grows by exactly the 10
  // pixels added to the field.
  EXPECT_EQ(w.bottom - w.top, height + 10);
  EXPECT_EQ(Send(c, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 0), CB_ERR);
  EXPECT_EQ(Send(c, CB_SETITEMHEIGHT, 0, 25), CB_OKAY);
  EXPECT_EQ(Send(c, CB_GETITEMHEIGHT, 0), 25);
  // The list shrinks to its three items.
  Send(c, CB_SHOWDROPDOWN, TRUE);
  HWND list = Info(c).hwndList;
  RECT lc;
  GetClientRect(list, &lc);
  EXPECT_EQ(lc.bottom, 3 * 25);
  // The dropped rectangle: from the combo box's corner, as wide as the list, and as much
  // below the combo box as its creation gave the list.
  RECT dropped{}, lr;
  Send(c, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
  GetWindowRect(list, &lr);
  GetWindowRect(c, &w);
  EXPECT_EQ(dropped.left, w.left);
  EXPECT_EQ(dropped.top, w.top);
  EXPECT_EQ(dropped.right, lr.right);
  // The list's share is what the creation height left: with a closed height of 24 it would be 300
  // - 24 = 276. Raising the field by 10 moves the list's bottom down but does not take from that
  // share, so the old height is used here.
  EXPECT_EQ(dropped.bottom, w.bottom + (300 - height));
  Send(c, CB_SHOWDROPDOWN, FALSE);
  // Without integral heights the list keeps all the height it was given.
  HWND loose = Make(CBS_DROPDOWNLIST | CBS_NOINTEGRALHEIGHT, {"a", "b", "c"}, 10, 60, 150, 300);
  Send(loose, CB_SHOWDROPDOWN, TRUE);
  RECT lw, cw;
  GetWindowRect(Info(loose).hwndList, &lw);
  GetWindowRect(loose, &cw);
  EXPECT_EQ((lw.bottom - lw.top) + (cw.bottom - cw.top), 300);
  Send(loose, CB_SHOWDROPDOWN, FALSE);
  DestroyWindow(loose);
  // Moving the combo box with a larger height changes only the list.
  int before = w.bottom - w.top;
  // The height of 120 is again the room for both parts, so the closed control must come out as
  // high as before.
  MoveWindow(c, 10, 10, 150, 120, TRUE);
  GetWindowRect(c, &w);
  EXPECT_EQ(w.bottom - w.top, before);
}

TEST_F(ComboTest, TheFontReachesTheChildrenAndSizesTheField) {
  ASSERT_TRUE(HaveEditClass()) << "the Edit class is not registered";
  HWND c = Make(CBS_DROPDOWN);
  RECT before;
  GetWindowRect(c, &before);
  LRESULT field = Send(c, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1));
  HFONT big = CreateFont(-24, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
  Send(c, WM_SETFONT, reinterpret_cast<WPARAM>(big), TRUE);
  COMBOBOXINFO info = Info(c);
  EXPECT_EQ(Send(c, WM_GETFONT), reinterpret_cast<LRESULT>(big));
  EXPECT_EQ(Send(info.hwndItem, WM_GETFONT), reinterpret_cast<LRESULT>(big));
  EXPECT_EQ(Send(info.hwndList, WM_GETFONT), reinterpret_cast<LRESULT>(big));
  LRESULT grown = Send(c, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1));
  EXPECT_GT(grown, field);
  RECT after;
  GetWindowRect(c, &after);
  // The window grows by the same amount as the field, whatever the font's actual height is, so the
  // test needs no fixed pixel numbers.
  EXPECT_EQ((after.bottom - after.top) - (before.bottom - before.top), grown - field);
  // The combo box and its children still refer to the font, so they go first and the font is
  // deleted after them.
  DestroyWindow(c);
  DeleteObject(big);
}

TEST_F(ComboTest, DroppedWidthAndPlacementNearTheScreenEdge) {
  HWND c = Make(CBS_DROPDOWNLIST);
  RECT w;
  GetWindowRect(c, &w);
  EXPECT_EQ(Send(c, CB_GETDROPPEDWIDTH), w.right - w.left);
  EXPECT_EQ(Send(c, CB_SETDROPPEDWIDTH, 260), 260);
  Send(c, CB_SHOWDROPDOWN, TRUE);
  RECT lr;
  GetWindowRect(Info(c).hwndList, &lr);
  EXPECT_EQ(lr.right - lr.left, 260);
  Send(c, CB_SHOWDROPDOWN, FALSE);
  EXPECT_EQ(Send(c, CB_SETDROPPEDWIDTH, 0), w.right - w.left);  // never narrower than the combo box
  // Without room below, the list opens above the combo box.
  SetWindowPos(parent_, nullptr, 100, 1080 - 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  Send(c, CB_SHOWDROPDOWN, TRUE);
  GetWindowRect(c, &w);
  GetWindowRect(Info(c).hwndList, &lr);
  EXPECT_EQ(lr.bottom, w.top);
  Send(c, CB_SHOWDROPDOWN, FALSE);
}

TEST_F(ComboTest, OwnerDrawComboMeasuresFieldAndItemsAndDrawsBoth) {
  // Must be set before the window is created, because a fixed-height control asks for its measures
  // during creation. For the same reason this test does not use Make, which would clear those
  // requests.
  g_measure = 20;
  HWND c = CreateWindowEx(0, WC_COMBOBOX, "",
                          WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, 10, 60, 150,
                          200, parent_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kComboId)), nullptr, nullptr);
  ASSERT_NE(c, nullptr);
  std::vector<Event> m = Take(WM_MEASUREITEM);
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].itemID, static_cast<UINT>(-1));  // the selection field
  EXPECT_EQ(m[1].itemID, 0u);                     // the list's items
  for (const Event& e : m) {
    EXPECT_EQ(e.ctlType, static_cast<UINT>(ODT_COMBOBOX));
    EXPECT_EQ(e.id, static_cast<UINT>(kComboId));
  }
  EXPECT_EQ(Send(c, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1)), 20);
  EXPECT_EQ(Send(c, CB_GETITEMHEIGHT, 0), 20);
  for (const char* t : {"one", "two", "three"}) Send(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
  Send(c, CB_SETCURSEL, 1);
  InvalidateRect(c, nullptr, TRUE);
  UpdateWindow(c);
  std::vector<Event> d = Take(WM_DRAWITEM);
  ASSERT_EQ(d.size(), 1u);
  // The field is drawn with the index of the selected item; ODS_COMBOBOXEDIT is what tells the
  // owner that it is the field and not a list row.
  EXPECT_EQ(d[0].itemID, 1u);
  EXPECT_TRUE(d[0].state & ODS_COMBOBOXEDIT);
  EXPECT_EQ(d[0].hwnd, c);
  EXPECT_EQ(d[0].ctlType, static_cast<UINT>(ODT_COMBOBOX));
  // The dropped list's items name the combo box too, and are not the field.
  Send(c, CB_SHOWDROPDOWN, TRUE);
  UpdateWindow(Info(c).hwndList);
  d = Take(WM_DRAWITEM);
  // One request for each of the three items, in index order, so d[1] is the selected "two".
  ASSERT_EQ(d.size(), 3u);
  for (const Event& e : d) {
    EXPECT_EQ(e.hwnd, c);
    EXPECT_FALSE(e.state & ODS_COMBOBOXEDIT);
  }
  EXPECT_TRUE(d[1].state & ODS_SELECTED);
  Send(c, CB_SHOWDROPDOWN, FALSE);
  // Variable heights: the field once, then every item as it comes.
  HWND v = CreateWindowEx(0, WC_COMBOBOX, "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE, 10, 100,
                          150, 200, parent_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kComboId)), nullptr, nullptr);
  m = Take(WM_MEASUREITEM);
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].itemID, static_cast<UINT>(-1));
  // Without CBS_HASSTRINGS the last argument is not a string but the item's own value, so plain
  // numbers can be stored and read back with CB_GETITEMDATA.
  Send(v, CB_ADDSTRING, 0, 11);
  Send(v, CB_ADDSTRING, 0, 12);
  m = Take(WM_MEASUREITEM);
  // With variable heights an item is measured when it is added, so two additions give two
  // requests, with the index of the new item in each.
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[1].itemID, 1u);
  EXPECT_EQ(m[1].ctlType, static_cast<UINT>(ODT_COMBOBOX));
  EXPECT_EQ(Send(v, CB_GETITEMDATA, 1), 12);
}

TEST_F(ComboTest, ColourRequestsOfTheListReachTheComboBoxThenItsParent) {
  HWND c = Make(CBS_DROPDOWNLIST);
  // Static for the same reason as in the edit test: the subclass procedure cannot capture a local
  // variable. It is cleared because it keeps its contents from one run to the next.
  static std::vector<UINT> atCombo;
  atCombo.clear();
  SetWindowSubclass(
      c,
      [](HWND h, UINT m, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR) -> LRESULT {
        // Notes the request and passes it on. DefSubclassProc lets the combo box forward it to its
        // parent, where ParentProc records it as the second station.
        if (m == WM_CTLCOLORLISTBOX) atCombo.push_back(m);
        return DefSubclassProc(h, m, w, l);
      },
      1, 0);
  Send(c, CB_SHOWDROPDOWN, TRUE);
  HWND list = Info(c).hwndList;
  UpdateWindow(list);
  EXPECT_FALSE(atCombo.empty());
  std::vector<Event> colours = Take(WM_CTLCOLORLISTBOX);
  ASSERT_FALSE(colours.empty());
  EXPECT_EQ(colours[0].hwnd, list);
  Send(c, CB_SHOWDROPDOWN, FALSE);
  // The field of a drop-down list asks for the edit colours.
  InvalidateRect(c, nullptr, TRUE);
  UpdateWindow(c);
  std::vector<Event> field = Take(WM_CTLCOLOREDIT);
  ASSERT_FALSE(field.empty());
  // With no edit child the combo box paints the field itself, so the request carries its own
  // handle.
  EXPECT_EQ(field[0].hwnd, c);
  // The edit part's requests name the edit.
  if (!HaveEditClass()) return;
  HWND withEdit = Make(CBS_DROPDOWN, {}, 10, 60);
  HWND edit = Info(withEdit).hwndItem;
  InvalidateRect(edit, nullptr, TRUE);
  UpdateWindow(edit);
  bool asked = false;
  for (const Event& e : Take(WM_CTLCOLOREDIT)) asked = asked || e.hwnd == edit;
  EXPECT_TRUE(asked);
}

TEST_F(ComboTest, SimpleComboShowsItsListAsAChild) {
  ASSERT_TRUE(HaveEditClass()) << "the Edit class is not registered";
  HWND c = Make(CBS_SIMPLE, {"apple", "banana", "cherry"}, 10, 10, 150, 150);
  COMBOBOXINFO info = Info(c);
  // A simple combo box has its list permanently inside itself, unlike the desktop child of the
  // drop-down kinds, and there is no button to press.
  EXPECT_EQ(GetParent(info.hwndList), c);
  EXPECT_TRUE(IsWindowVisible(info.hwndList));
  EXPECT_EQ(info.stateButton, static_cast<DWORD>(STATE_SYSTEM_INVISIBLE));
  RECT w;
  GetWindowRect(c, &w);
  EXPECT_EQ(w.bottom - w.top, 150);  // a simple combo box keeps its height
  POINT p = ListItemPoint(c, 1);
  ClickAt(p);
  EXPECT_EQ(GetFocus(), info.hwndItem);
  // The pick is reported without CBN_CLOSEUP, since nothing was dropped. The click on the list
  // gives the focus to the edit.
  EXPECT_EQ(Codes(), (std::vector<UINT>{CBN_SETFOCUS, CBN_SELENDOK, CBN_SELCHANGE}));
  EXPECT_EQ(WindowText(c), "banana");
  Key(VK_DOWN);
  EXPECT_EQ(Codes(), (std::vector<UINT>{CBN_SELENDOK, CBN_SELCHANGE}));
  EXPECT_EQ(WindowText(c), "cherry");
  // Two clicks at the same point without advancing the clock between them make a double click;
  // ClickAt would have kept them apart.
  platform::test::InjectClick(Button::Left, p.x, p.y);
  platform::test::InjectClick(Button::Left, p.x, p.y);
  Pump();
  std::vector<UINT> codes = Codes();
  ASSERT_FALSE(codes.empty());
  EXPECT_EQ(codes.back(), static_cast<UINT>(CBN_DBLCLK));
  // Passes if either message answers zero: the list of a simple combo box must not get into a
  // dropped state.
  EXPECT_FALSE(Send(c, CB_SHOWDROPDOWN, TRUE) && Send(c, CB_GETDROPPEDSTATE));
}

// A dialog holding a drop-down list and a default button.
struct DialogTemplate {
  // A dialog template has to start on a DWORD boundary, which an array of WORDs alone does not
  // guarantee. The zero fill also supplies the empty entries after the header.
  alignas(4) WORD words[64] = {};
  DialogTemplate() {
    auto* t = reinterpret_cast<DLGTEMPLATE*>(words);
    t->style = WS_POPUP | WS_VISIBLE;
    // The template lists no controls; the test adds the combo box with Make. Where a dialog has no
    // default push button, IsDialogMessage sends IDOK for Enter, and that is the command the test
    // waits for.
    t->cdit = 0;
    t->cx = 200;
    t->cy = 100;
    // No menu, default class, no title follow as zero words.
  }
};

// Records commands in the same form as ParentProc, so Codes works for a dialog parent too. It does
// not close the dialog on IDOK or IDCANCEL, which lets one dialog be used for both keys.
INT_PTR CALLBACK DialogProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_INITDIALOG) return TRUE;
  if (msg == WM_COMMAND) {
    g_events.push_back({msg, LOWORD(wParam), HIWORD(wParam), 0, 0, 0, reinterpret_cast<HWND>(lParam)});
    return TRUE;
  }
  return FALSE;
}

TEST_F(ComboTest, InADialogEnterClosesTheListBeforeItPressesTheDefaultButton) {
  for (DWORD type : {CBS_DROPDOWNLIST, CBS_DROPDOWN}) {
    if (type == CBS_DROPDOWN && !HaveEditClass()) continue;
    SCOPED_TRACE(type);
    DialogTemplate tpl;
    HWND dlg = CreateDialogIndirectParam(nullptr, reinterpret_cast<LPCDLGTEMPLATE>(tpl.words), parent_, &DialogProc, 0);
    ASSERT_NE(dlg, nullptr);
    HWND c = Make(type, {"a", "b", "c"}, 10, 10, 100, 100, dlg);
    SetFocus(c);
    // The message loop of a program with a modeless dialog: IsDialogMessage sees each message
    // first, and what it takes must not be dispatched again. Pump is not used for the keys, as
    // this handling is what the test is about.
    auto pumpDialog = [&] {
      MSG msg;
      while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        if (!IsDialogMessage(dlg, &msg)) {
          TranslateMessage(&msg);
          DispatchMessage(&msg);
        }
    };
    auto press = [&](UINT vk) {
      platform::test::InjectKeyPress(vk);
      pumpDialog();
    };
    // Collects commands from sources other than the combo box and, unlike Codes, leaves the event
    // list as it is. So it has to be called before Codes within a step.
    auto commands = [&] {
      std::vector<UINT> ids;
      for (const Event& e : g_events)
        if (e.msg == WM_COMMAND && e.id != kComboId) ids.push_back(e.id);
      return ids;
    };
    pumpDialog();
    g_events.clear();
    press(VK_F4);
    press(VK_DOWN);
    press(VK_RETURN);
    EXPECT_FALSE(Send(c, CB_GETDROPPEDSTATE));
    // The combo box must claim Enter while its list is down, so the dialog makes no IDOK of it.
    // The next Enter finds the list closed and goes to the dialog; Esc follows the same pattern
    // with IDCANCEL.
    EXPECT_TRUE(commands().empty());
    EXPECT_EQ(Codes(), (std::vector<UINT>{CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
    press(VK_RETURN);
    EXPECT_EQ(commands(), std::vector<UINT>{IDOK});
    g_events.clear();
    press(VK_F4);
    press(VK_ESCAPE);
    EXPECT_TRUE(commands().empty());
    EXPECT_EQ(Codes(), (std::vector<UINT>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}));
    press(VK_ESCAPE);
    EXPECT_EQ(commands(), std::vector<UINT>{IDCANCEL});
    DestroyWindow(dlg);
    g_events.clear();
  }
}

TEST_F(ComboTest, DestroyingTheComboBoxTakesItsListAlong) {
  HWND c = Make(CBS_DROPDOWNLIST);
  Send(c, CB_SHOWDROPDOWN, TRUE);
  HWND list = Info(c).hwndList;
  ASSERT_TRUE(IsWindow(list));
  // The list belongs to the desktop, so it is not destroyed as a child of the combo box would be.
  // The combo box has to do it, and the capture the list held must go as well.
  DestroyWindow(c);
  EXPECT_FALSE(IsWindow(list));
  EXPECT_EQ(GetCapture(), nullptr);
}

// The colours a window shows in a rectangle of its client area, counted.
int Shown(HWND h, RECT area, COLORREF colour) {
  // Pixels are read from the screen at the window's position, so a window lying on top would be
  // counted in its place. The comparison is exact: blended pixels at the edges of letters do not
  // count.
  POINT origin{0, 0};
  ClientToScreen(h, &origin);
  int n = 0;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) n += platform::test::ReadPixel(origin.x + x, origin.y + y) == colour;
  return n;
}
int Shown(HWND h, COLORREF colour) {
  RECT client;
  GetClientRect(h, &client);
  return Shown(h, client, colour);
}

// Each shown item of a list box on the screen: a selected one on the highlight with its text
// in the highlight's text colour, any other on no highlight with its text in the given ink.
void ExpectItems(HWND lb, const std::vector<int>& selected, COLORREF ink) {
  // Expects the list box to be painted already, since it looks at the screen as it is. Selected
  // items are held to the highlight colours in the disabled state too; the ink applies to the
  // others.
  RECT client;
  GetClientRect(lb, &client);
  const int count = static_cast<int>(SendMessage(lb, LB_GETCOUNT, 0, 0));
  int seen = 0;
  for (int i = 0; i < count; ++i) {
    RECT r;
    if (SendMessage(lb, LB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r)) == LB_ERR) continue;
    if (r.top < client.top || r.bottom > client.bottom) continue;  // scrolled out of sight
    // Counts the items really examined. The check for at least three at the end keeps a list with
    // nothing in view from passing without a single comparison.
    ++seen;
    SCOPED_TRACE("item " + std::to_string(i));
    const int area = (r.right - r.left) * (r.bottom - r.top);
    const bool on = std::find(selected.begin(), selected.end(), i) != selected.end();
    if (on) {
      // The text covers part of the row, so more than half is asked for: a row of 160 by 16 has
      // 2560 pixels and needs over 1280 in the highlight colour.
      EXPECT_GT(Shown(lb, r, GetSysColor(COLOR_HIGHLIGHT)), area / 2);
      EXPECT_GT(Shown(lb, r, GetSysColor(COLOR_HIGHLIGHTTEXT)), 4) << "its text";
    } else {
      EXPECT_EQ(Shown(lb, r, GetSysColor(COLOR_HIGHLIGHT)), 0);
      EXPECT_GT(Shown(lb, r, ink), 4) << "its text";
    }
  }
  EXPECT_GE(seen, 3);
}

// Pictures of the list and combo boxes in their states, each checked on the screen: the
// selected items on the highlight, the others' text in the window's or, disabled, the grey
// text colour; a combo box's face highlighted only while it has the focus.
TEST(ListControlsScreenshots, WriteEachStateToAPicture) {
  namespace fs = std::filesystem;
  fs::path dir = fs::path("screenshots") / "controls";
  fs::create_directories(dir);
  HWND host = CreateWindowEx(0, ParentClass(), "host", WS_POPUP | WS_VISIBLE, 50, 50, 640, 480, nullptr, nullptr,
                             nullptr, nullptr);
  ASSERT_NE(host, nullptr);
  SetActiveWindow(host);
  // Pumps first so that pending painting is done before the picture is taken. The pixel checks
  // after a shot depend on this as well.
  auto shot = [&](HWND h, const char* name) {
    Pump();
    EXPECT_TRUE(platform::test::CaptureWindowToPng(h, (dir / name).string())) << name;
  };
  // Takes the add message as a parameter, so the same eight lines can fill list boxes with
  // LB_ADDSTRING and combo boxes with CB_ADDSTRING.
  auto fill = [](HWND h, UINT msg) {
    for (const char* t : {"IF2503 沪深300", "IC2503 中证500", "IH2503 上证50", "cu2504 沪铜", "au2506 沪金",
                          "m2505 豆粕", "SR505 白糖", "TA505 PTA"})
      SendMessage(h, msg, 0, reinterpret_cast<LPARAM>(t));
  };
  HWND lb = CreateWindowEx(WS_EX_CLIENTEDGE, WC_LISTBOX, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY, 10, 10,
                           180, 120, host, nullptr, nullptr, nullptr);
  fill(lb, LB_ADDSTRING);
  shot(lb, "listbox_normal.png");
  ExpectItems(lb, {}, GetSysColor(COLOR_WINDOWTEXT));
  SendMessage(lb, LB_SETCURSEL, 2, 0);
  SetFocus(lb);
  shot(lb, "listbox_focused_selected.png");
  ExpectItems(lb, {2}, GetSysColor(COLOR_WINDOWTEXT));
  EnableWindow(lb, FALSE);
  shot(lb, "listbox_disabled.png");
  {
    SCOPED_TRACE("disabled");
    ExpectItems(lb, {2}, GetSysColor(COLOR_GRAYTEXT));
  }
  HWND multi = CreateWindowEx(WS_EX_CLIENTEDGE, WC_LISTBOX, "",
                              WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_EXTENDEDSEL | LBS_USETABSTOPS, 200, 10, 200, 120,
                              host, nullptr, nullptr, nullptr);
  for (const char* t : {"合约\t最新\t涨跌", "IF2503\t3921.4\t+12.6", "IC2503\t5873.0\t-4.2", "IH2503\t2650.8\t+1.0"})
    SendMessage(multi, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
  // Selects the range from 1 to 2, both included, so item 0, the heading row, and item 3 stay
  // plain.
  SendMessage(multi, LB_SELITEMRANGEEX, 1, 2);
  SetFocus(multi);
  shot(multi, "listbox_extended_tabs.png");
  ExpectItems(multi, {1, 2}, GetSysColor(COLOR_WINDOWTEXT));

  HWND list = CreateWindowEx(0, WC_COMBOBOX, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, 10, 150, 180,
                             200, host, nullptr, nullptr, nullptr);
  fill(list, CB_ADDSTRING);
  SendMessage(list, CB_SETCURSEL, 1, 0);
  shot(list, "combobox_dropdownlist.png");
  // The focus is still on the list box with the tabs, so the face must show no highlight at all
  // although an item is chosen.
  EXPECT_EQ(Shown(list, GetSysColor(COLOR_HIGHLIGHT)), 0);
  EXPECT_GT(Shown(list, GetSysColor(COLOR_WINDOWTEXT)), 10) << "the chosen item's text";
  SetFocus(list);
  shot(list, "combobox_dropdownlist_focused.png");
  EXPECT_GT(Shown(list, GetSysColor(COLOR_HIGHLIGHT)), 200) << "the focused face";
  EXPECT_GT(Shown(list, GetSysColor(COLOR_HIGHLIGHTTEXT)), 10);
  SendMessage(list, CB_SHOWDROPDOWN, TRUE, 0);
  Pump();
  RECT cr, lr;
  GetWindowRect(list, &cr);
  GetWindowRect(reinterpret_cast<HWND>(Info(list).hwndList), &lr);
  // The dropped list is a window of its own, so a capture of the combo box would miss it. The
  // screen is captured instead, over the smallest rectangle that holds both.
  RECT both;
  UnionRect(&both, &cr, &lr);
  EXPECT_TRUE(platform::test::CaptureScreenToPng((dir / "combobox_dropped.png").string(), &both));
  {
    SCOPED_TRACE("dropped");
    ExpectItems(reinterpret_cast<HWND>(Info(list).hwndList), {1}, GetSysColor(COLOR_WINDOWTEXT));
  }
  SendMessage(list, CB_SHOWDROPDOWN, FALSE, 0);
  EnableWindow(list, FALSE);
  shot(list, "combobox_dropdownlist_disabled.png");
  EXPECT_EQ(Shown(list, GetSysColor(COLOR_HIGHLIGHT)), 0);
  EXPECT_GT(Shown(list, GetSysColor(COLOR_GRAYTEXT)), 10) << "the chosen item's text, grey";
  // None of the normal text colour may be left over from the enabled state; the grey has to
  // replace it entirely.
  EXPECT_EQ(Shown(list, GetSysColor(COLOR_WINDOWTEXT)), 0);
  HWND edit = CreateWindowEx(0, WC_COMBOBOX, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL,
                             200, 150, 180, 200, host, nullptr, nullptr, nullptr);
  fill(edit, CB_ADDSTRING);
  // The last two pictures are checked just for being written; their pixels are not compared.
  SendMessage(edit, CB_SETCURSEL, 3, 0);
  shot(edit, "combobox_dropdown.png");
  HWND simple = CreateWindowEx(0, WC_COMBOBOX, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_SIMPLE, 400, 150, 180, 140,
                               host, nullptr, nullptr, nullptr);
  fill(simple, CB_ADDSTRING);
  SendMessage(simple, CB_SETCURSEL, 0, 0);
  shot(simple, "combobox_simple.png");
  DestroyWindow(host);
  Pump();
}

}  // namespace
