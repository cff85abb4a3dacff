// The list box, driven through its messages and the test injector: items, sorting and
// searching, the selection modes with keys and mouse, type-ahead, scrolling, owner drawing
// and the notifications its parent sees.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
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

// One message to the parent, flattened so that tests can look at it after the sender's structures
// are gone. ParentProc appends these to g_events; the fixture's Codes() and Take() read them back
// and empty the list. Fields that a message does not carry are zero, and their meaning depends on
// msg.
struct Event {
  UINT msg;
  UINT code;    // WM_COMMAND notification
  UINT itemID;  // owner-draw records
  UINT action;
  UINT state;
  ULONG_PTR data;
  UINT ctlType;
  HWND from;
};

std::vector<Event> g_events;
std::function<UINT(UINT item, ULONG_PTR data)> g_measure;  // WM_MEASUREITEM answer
HBRUSH g_listBrush = nullptr;                              // WM_CTLCOLORLISTBOX answer
// -1 leaves the key to the list, -2 says the owner has dealt with it, and zero or more names the
// item the key should act on.
LRESULT g_vkeyAnswer = -1;                                 // WM_VKEYTOITEM answer

// Records what the list sends its parent and gives the answers held in the globals above. Those
// must be set before the step that triggers the message; g_measure, for one, before a fixed
// owner-draw list is created.
LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_COMMAND:
      g_events.push_back({msg, HIWORD(wParam), 0, 0, 0, 0, 0, reinterpret_cast<HWND>(lParam)});
      return 0;
    case WM_DRAWITEM: {
      auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
      g_events.push_back({msg, 0, d->itemID, d->itemAction, d->itemState, d->itemData, d->CtlType, d->hwndItem});
      return TRUE;
    }
    case WM_MEASUREITEM: {
      auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      // MEASUREITEMSTRUCT has no window handle, so from stays null for this message.
      g_events.push_back({msg, 0, m->itemID, 0, 0, m->itemData, m->CtlType, nullptr});
      if (g_measure) m->itemHeight = g_measure(m->itemID, m->itemData);
      return TRUE;
    }
    case WM_COMPAREITEM: {
      auto* c = reinterpret_cast<COMPAREITEMSTRUCT*>(lParam);
      g_events.push_back({msg, 0, c->itemID2, 0, 0, c->itemData1, c->CtlType, c->hwndItem});
      // Orders by the items' data as unsigned numbers; the sorted list without strings relies on
      // this answer.
      return c->itemData1 < c->itemData2 ? -1 : c->itemData1 > c->itemData2 ? 1 : 0;
    }
    case WM_DELETEITEM: {
      auto* d = reinterpret_cast<DELETEITEMSTRUCT*>(lParam);
      g_events.push_back({msg, 0, d->itemID, 0, 0, d->itemData, d->CtlType, d->hwndItem});
      return TRUE;
    }
    case WM_CTLCOLORLISTBOX:
      // Without a test brush the message goes on to DefWindowProc, which supplies the system
      // colours.
      if (g_listBrush) return reinterpret_cast<LRESULT>(g_listBrush);
      break;
    case WM_VKEYTOITEM:
      // Here code holds the virtual key and itemID the caret position, not a notification and an
      // item record.
      g_events.push_back({msg, LOWORD(wParam), HIWORD(wParam), 0, 0, 0, 0, reinterpret_cast<HWND>(lParam)});
      return g_vkeyAnswer;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

const char* ParentClass() {
  // The class is registered once, on the first call; later tests reuse it.
  static bool done = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = &ParentProc;
    wc.lpszClassName = "LbTestParent";
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    return RegisterClass(&wc) != 0;
  }();
  (void)done;
  return "LbTestParent";
}

void Pump() { platform::test::PumpMessages(); }

LRESULT Send(HWND h, UINT msg, WPARAM w = 0, LPARAM l = 0) { return SendMessage(h, msg, w, l); }
LRESULT Add(HWND h, const char* text) { return Send(h, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)); }
std::string Text(HWND h, int i) {
  LRESULT n = Send(h, LB_GETTEXTLEN, static_cast<WPARAM>(i));
  // A bad index answers LB_ERR, which is negative and must not become a string size.
  if (n < 0) return "<err>";
  // LB_GETTEXT also writes a terminating zero, so there is one byte more than the length; the
  // resize below cuts it off again.
  std::string t(static_cast<size_t>(n) + 1, '\0');
  Send(h, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(t.data()));
  t.resize(static_cast<size_t>(n));
  return t;
}
std::vector<std::string> Texts(HWND h) {
  std::vector<std::string> out;
  for (int i = 0; i < Send(h, LB_GETCOUNT); ++i) out.push_back(Text(h, i));
  return out;
}
std::vector<int> Selected(HWND h) {
  std::vector<int> out;
  // LB_ERR is negative and would pass as true, hence the comparison with zero.
  for (int i = 0; i < Send(h, LB_GETCOUNT); ++i)
    if (Send(h, LB_GETSEL, static_cast<WPARAM>(i)) > 0) out.push_back(i);
  return out;
}

class ListBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Starts every test from the default display layout, whatever an earlier test configured.
    platform::test::ConfigureDisplay(platform::test::DisplayLayout{});
    parent_ = CreateWindowEx(0, ParentClass(), "parent", WS_POPUP | WS_VISIBLE, 100, 100, 400, 400, nullptr, nullptr,
                             nullptr, nullptr);
    ASSERT_NE(parent_, nullptr);
    SetActiveWindow(parent_);
    Pump();
    g_events.clear();
  }
  void TearDown() override {
    // The list goes with its parent and may still send WM_DELETEITEM, so the events are cleared
    // after this. The brush is also deleted later, when no window can paint with it.
    if (IsWindow(parent_)) DestroyWindow(parent_);
    ReleaseCapture();
    Pump();
    g_events.clear();
    g_measure = nullptr;
    g_vkeyAnswer = -1;
    if (g_listBrush) DeleteObject(g_listBrush);
    g_listBrush = nullptr;
  }
  HWND Make(DWORD style, int height = 100, int width = 150) {
    HWND h = CreateWindowEx(0, WC_LISTBOX, "", WS_CHILD | WS_VISIBLE | style, 10, 10, width, height, parent_,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(7)), nullptr, nullptr);
    EXPECT_NE(h, nullptr);
    Pump();
    return h;
  }
  // The events of creation and filling are dropped at the end, so a test sees just what it causes
  // itself. To look at those events, use Make() and Add() instead.
  HWND MakeFilled(DWORD style, std::initializer_list<const char*> items, int height = 100) {
    HWND h = Make(style, height);
    for (const char* t : items) Add(h, t);
    Pump();
    g_events.clear();
    return h;
  }
  // Screen point in the middle of an item (left part).
  POINT ItemPoint(HWND h, int i) {
    RECT r{};
    Send(h, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
    POINT p{r.left + 20, (r.top + r.bottom) / 2};
    // LB_GETITEMRECT answers in client coordinates, but the injector wants screen ones.
    ClientToScreen(h, &p);
    return p;
  }
  void Click(HWND h, int i, UINT modifier = 0) {
    clock_.AdvanceMs(1000);  // never a double click by accident
    POINT p = ItemPoint(h, i);
    // The modifier goes down before the click and up after it, and the queue is pumped only then,
    // so the list handles the press with the key held.
    if (modifier) platform::test::InjectKey(modifier, true);
    platform::test::InjectClick(Button::Left, p.x, p.y);
    if (modifier) platform::test::InjectKey(modifier, false);
    Pump();
  }
  void Key(UINT vk, UINT modifier = 0) {
    if (modifier) platform::test::InjectKey(modifier, true);
    platform::test::InjectKeyPress(vk);
    if (modifier) platform::test::InjectKey(modifier, false);
    Pump();
  }
  // Returns the WM_COMMAND codes since the last call and empties the whole list, other messages
  // included. Calling it twice in a row gives nothing the second time.
  std::vector<UINT> Codes() {
    std::vector<UINT> out;
    for (const Event& e : g_events)
      if (e.msg == WM_COMMAND) out.push_back(e.code);
    g_events.clear();
    return out;
  }
  // Like Codes(), it discards the events it does not return, so one step can be asked about one
  // kind of message.
  std::vector<Event> Take(UINT msg) {
    std::vector<Event> out;
    for (const Event& e : g_events)
      if (e.msg == msg) out.push_back(e);
    g_events.clear();
    return out;
  }

  platform::ManualClock clock_;
  HWND parent_ = nullptr;
};

TEST_F(ListBoxTest, ItemsAreAddedInsertedDeletedAndReadBack) {
  HWND lb = Make(0);
  EXPECT_EQ(Add(lb, "alpha"), 0);
  EXPECT_EQ(Add(lb, "gamma"), 1);
  EXPECT_EQ(Send(lb, LB_INSERTSTRING, 1, reinterpret_cast<LPARAM>("beta")), 1);
  // Index -1 appends, while 9 lies beyond the end and is refused.
  EXPECT_EQ(Send(lb, LB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("delta")), 3);
  EXPECT_EQ(Send(lb, LB_INSERTSTRING, 9, reinterpret_cast<LPARAM>("far")), LB_ERR);
  EXPECT_EQ(Texts(lb), (std::vector<std::string>{"alpha", "beta", "gamma", "delta"}));
  EXPECT_EQ(Send(lb, LB_GETTEXTLEN, 2), 5);
  EXPECT_EQ(Send(lb, LB_SETITEMDATA, 2, 0x1234), TRUE);
  EXPECT_EQ(Send(lb, LB_GETITEMDATA, 2), 0x1234);
  // Deleting returns what is left; bad indexes are errors and change nothing.
  EXPECT_EQ(Send(lb, LB_DELETESTRING, 1), 3);
  // The data belongs to the item: gamma moved from 2 to 1 when beta was deleted and took its value
  // along.
  EXPECT_EQ(Send(lb, LB_GETITEMDATA, 1), 0x1234);
  // Three items are left, so 3 is the first index past the end; -1 arrives as a huge WPARAM.
  for (WPARAM bad : {WPARAM(3), WPARAM(-1), WPARAM(100)}) {
    EXPECT_EQ(Send(lb, LB_DELETESTRING, bad), LB_ERR);
    EXPECT_EQ(Send(lb, LB_GETTEXTLEN, bad), LB_ERR);
    EXPECT_EQ(Send(lb, LB_GETITEMDATA, bad), LB_ERR);
    EXPECT_EQ(Send(lb, LB_SETITEMDATA, bad, 1), LB_ERR);
  }
  EXPECT_EQ(Send(lb, LB_GETCOUNT), 3);
  // The answer counts the 3 items already there plus the 100 asked for.
  EXPECT_GE(Send(lb, LB_INITSTORAGE, 100, 4000), 103);
  Send(lb, LB_RESETCONTENT);
  EXPECT_EQ(Send(lb, LB_GETCOUNT), 0);
}

TEST_F(ListBoxTest, SortedListOrdersIgnoringCaseAndReturnsWhereItemsWent) {
  HWND lb = Make(LBS_SORT);
  EXPECT_EQ(Add(lb, "banana"), 0);
  // "Apple" goes in front of "banana", though a plain byte comparison would also put capitals
  // before "apple"; the next additions show that case is ignored.
  EXPECT_EQ(Add(lb, "Apple"), 0);
  EXPECT_EQ(Add(lb, "cherry"), 2);
  EXPECT_EQ(Add(lb, "apple"), 1);  // after the equal "Apple"
  EXPECT_EQ(Texts(lb), (std::vector<std::string>{"Apple", "apple", "banana", "cherry"}));
  // Insertion ignores the order.
  EXPECT_EQ(Send(lb, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("zebra")), 0);
  EXPECT_EQ(Text(lb, 0), "zebra");
}

TEST_F(ListBoxTest, SearchesStartAfterTheGivenItemAndWrapAround) {
  HWND lb = MakeFilled(0, {"Apple", "apricot", "banana", "Apricot", "cherry"});
  // The search begins at start + 1 and looks at the start item last. From 3, "ap" tries cherry and
  // then wraps round to Apple at 0.
  struct {
    int start;
    const char* text;
    UINT msg;
    LRESULT found;
  } const cases[] = {
      {-1, "ap", LB_FINDSTRING, 0},
      {0, "ap", LB_FINDSTRING, 1},
      {1, "AP", LB_FINDSTRING, 3},
      {3, "ap", LB_FINDSTRING, 0},  // wrapped
      {-1, "apricot", LB_FINDSTRINGEXACT, 1},
      {1, "apricot", LB_FINDSTRINGEXACT, 3},
      {-1, "apr", LB_FINDSTRINGEXACT, LB_ERR},
      {-1, "kiwi", LB_FINDSTRING, LB_ERR},
      {4, "cherry", LB_FINDSTRING, 4},  // comes round to the start item itself
      {-1, "", LB_FINDSTRING, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Send(lb, c.msg, static_cast<WPARAM>(c.start), reinterpret_cast<LPARAM>(c.text)), c.found)
        << c.start << " " << c.text;
  // LB_SELECTSTRING selects what LB_FINDSTRING finds, and keeps the selection otherwise.
  EXPECT_EQ(Send(lb, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("b")), 2);
  EXPECT_EQ(Send(lb, LB_GETCURSEL), 2);
  EXPECT_EQ(Send(lb, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("kiwi")), LB_ERR);
  EXPECT_EQ(Send(lb, LB_GETCURSEL), 2);
  EXPECT_TRUE(Codes().empty());  // messages do not notify
}

TEST_F(ListBoxTest, PrefixSearchNeverStopsInsideADoubleByteCharacter) {
  HWND lb = MakeFilled(0, {"中国", "中文", "ABC"});
  // The first byte alone is half a character in a double-byte text. Both Chinese items begin with
  // that byte, but a match would end inside their first character, so nothing may be found.
  std::string lead = std::string("中").substr(0, 1);
  EXPECT_EQ(Send(lb, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("中")), 0);
  EXPECT_EQ(Send(lb, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("中文")), 1);
  EXPECT_EQ(Send(lb, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(lead.c_str())), LB_ERR);
}

TEST_F(ListBoxTest, SelectionMessagesFollowTheSelectionMode) {
  struct {
    DWORD style;
    bool multi;
  } const cases[] = {{0, false}, {LBS_MULTIPLESEL, true}, {LBS_EXTENDEDSEL, true}};
  for (const auto& c : cases) {
    HWND lb = MakeFilled(c.style, {"a", "b", "c", "d", "e"});
    SCOPED_TRACE(c.style);
    if (!c.multi) {
      EXPECT_EQ(Send(lb, LB_SETCURSEL, 3), 3);
      EXPECT_EQ(Send(lb, LB_GETCURSEL), 3);
      EXPECT_EQ(Selected(lb), std::vector<int>{3});
      // A bad index is refused and the old selection stays, unlike -1, which clears it.
      EXPECT_EQ(Send(lb, LB_SETCURSEL, 7), LB_ERR);
      EXPECT_EQ(Send(lb, LB_GETCURSEL), 3);
      EXPECT_EQ(Send(lb, LB_SETCURSEL, static_cast<WPARAM>(-1)), LB_ERR);  // clears, yet answers LB_ERR
      EXPECT_TRUE(Selected(lb).empty());
      EXPECT_EQ(Send(lb, LB_SETSEL, TRUE, 1), LB_ERR);
      EXPECT_EQ(Send(lb, LB_GETSELCOUNT), LB_ERR);
      EXPECT_EQ(Send(lb, LB_SELITEMRANGE, TRUE, MAKELPARAM(0, 2)), LB_ERR);
    } else {
      // The single-selection messages fail on a list with multiple selection, just as the multiple
      // ones fail above.
      EXPECT_EQ(Send(lb, LB_SETCURSEL, 1), LB_ERR);
      EXPECT_EQ(Send(lb, LB_SETSEL, TRUE, 1), LB_OKAY);
      EXPECT_EQ(Send(lb, LB_SETSEL, TRUE, 3), LB_OKAY);
      EXPECT_EQ(Send(lb, LB_GETANCHORINDEX), 3);
      EXPECT_EQ(Send(lb, LB_GETSELCOUNT), 2);
      // Filled with -1, which is no valid index, so an entry the list did not write cannot pass
      // for one.
      int items[4] = {-1, -1, -1, -1};
      EXPECT_EQ(Send(lb, LB_GETSELITEMS, 4, reinterpret_cast<LPARAM>(items)), 2);
      EXPECT_EQ(items[0], 1);
      EXPECT_EQ(items[1], 3);
      EXPECT_EQ(Send(lb, LB_SETSEL, TRUE, static_cast<LPARAM>(-1)), LB_OKAY);  // all
      EXPECT_EQ(Send(lb, LB_GETSELCOUNT), 5);
      // The low word is the first item and the high word the last, both included: 1, 2 and 3 are
      // deselected.
      Send(lb, LB_SELITEMRANGE, FALSE, MAKELPARAM(1, 3));
      EXPECT_EQ(Selected(lb), (std::vector<int>{0, 4}));
      Send(lb, LB_SELITEMRANGEEX, 3, 1);  // reversed: deselects
      Send(lb, LB_SELITEMRANGEEX, 2, 3);
      // The first call deselects 1 to 3, the second selects 2 and 3, and 0 and 4 were left over
      // from before.
      EXPECT_EQ(Selected(lb), (std::vector<int>{0, 2, 3, 4}));
      EXPECT_EQ(Send(lb, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("a")), LB_ERR);
    }
    DestroyWindow(lb);
  }
  HWND none = MakeFilled(LBS_NOSEL, {"a", "b"});
  EXPECT_EQ(Send(none, LB_SETCURSEL, 1), LB_ERR);
  EXPECT_TRUE(Selected(none).empty());
}

TEST_F(ListBoxTest, DeletingShiftsTheSelectionWithItsItem) {
  HWND lb = MakeFilled(0, {"a", "b", "c", "d"});
  Send(lb, LB_SETCURSEL, 2);
  Send(lb, LB_DELETESTRING, 0);
  // The selection follows item c, which moved from 2 to 1 when a was deleted.
  EXPECT_EQ(Send(lb, LB_GETCURSEL), 1);
  Send(lb, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("z"));
  EXPECT_EQ(Send(lb, LB_GETCURSEL), 2);
  Send(lb, LB_DELETESTRING, 2);
  // Deleting the selected item leaves no selection; it does not pass to a neighbour.
  EXPECT_EQ(Send(lb, LB_GETCURSEL), LB_ERR);
}

TEST_F(ListBoxTest, KeysMoveTheSelectionAndNotifyOnlyWhenItChanges) {
  // The height of 60 leaves room for a few of the ten items only, so the page keys have something
  // to scroll.
  HWND lb = MakeFilled(LBS_NOTIFY | WS_VSCROLL, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}, 60);
  SetFocus(lb);
  Pump();
  EXPECT_EQ(Codes(), std::vector<UINT>{LBN_SETFOCUS});
  // Steps run in order and each starts from the selection the last one left. At either end the key
  // changes nothing, so no notice may come.
  struct {
    UINT vk;
    LRESULT sel;
    bool notifies;
  } const steps[] = {
      {VK_DOWN, 0, true},  // nothing was selected: the caret item comes first
      {VK_DOWN, 1, true}, {VK_END, 9, true}, {VK_END, 9, false},  {VK_DOWN, 9, false},
      {VK_HOME, 0, true}, {VK_UP, 0, false}, {VK_RIGHT, 1, true}, {VK_LEFT, 0, true},
  };
  for (const auto& s : steps) {
    Key(s.vk);
    EXPECT_EQ(Send(lb, LB_GETCURSEL), s.sel) << s.vk;
    EXPECT_EQ(Codes(), s.notifies ? std::vector<UINT>{LBN_SELCHANGE} : std::vector<UINT>{}) << s.vk;
  }
  // Page down moves by a page less one, keeping the caret in view.
  int page = static_cast<int>(GetListBoxInfo(lb));
  ASSERT_GE(page, 2);
  Key(VK_NEXT);
  // The last step left item 0 selected. With a page of 4, for example, the first press goes to 3
  // and the second to 6.
  EXPECT_EQ(Send(lb, LB_GETCURSEL), page - 1);
  Key(VK_NEXT);
  int sel = static_cast<int>(Send(lb, LB_GETCURSEL));
  EXPECT_EQ(sel, 2 * (page - 1));
  int top = static_cast<int>(Send(lb, LB_GETTOPINDEX));
  EXPECT_LE(top, sel);
  // Together with the check above: the selected item lies between the top item and the last one of
  // the page.
  EXPECT_GT(top + page, sel);
  // Without LBS_NOTIFY the parent hears nothing of the selection.
  HWND quiet = MakeFilled(0, {"a", "b"});
  SetFocus(quiet);
  Pump();
  g_events.clear();
  Key(VK_DOWN);
  // Two presses are needed to reach item 1, since the first one selects the caret item 0.
  Key(VK_DOWN);
  EXPECT_EQ(Send(quiet, LB_GETCURSEL), 1);
  EXPECT_TRUE(Codes().empty());
}

TEST_F(ListBoxTest, OwnerCanTakeOrRedirectKeysFirst) {
  HWND lb = MakeFilled(LBS_WANTKEYBOARDINPUT, {"a", "b", "c", "d", "e"});
  Send(lb, LB_SETCURSEL, 1);
  SetFocus(lb);
  Pump();
  g_events.clear();
  g_vkeyAnswer = -2;  // the owner did it all
  Key(VK_DOWN);
  std::vector<Event> asked = Take(WM_VKEYTOITEM);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].code, static_cast<UINT>(VK_DOWN));  // the key, and the caret in the high word
  EXPECT_EQ(asked[0].itemID, 1u);
  EXPECT_EQ(asked[0].from, lb);
  // After -2 the list must do nothing more with the key, so the selection stays at 1.
  EXPECT_EQ(Send(lb, LB_GETCURSEL), 1);
  g_vkeyAnswer = 3;  // act on item 3
  Key(VK_DOWN);
  // The key acts from item 3 instead of the caret at 1, so Down lands on 4.
  EXPECT_EQ(Send(lb, LB_GETCURSEL), 4);
  g_vkeyAnswer = -1;  // the list's own way
  Key(VK_UP);
  EXPECT_EQ(Send(lb, LB_GETCURSEL), 3);
}

TEST_F(ListBoxTest, ExtendedSelectionTakesShiftAndCtrlWithMouseAndKeys) {
  HWND lb = MakeFilled(LBS_EXTENDEDSEL | LBS_NOTIFY, {"a", "b", "c", "d", "e", "f"});
  Click(lb, 1);
  EXPECT_EQ(Selected(lb), std::vector<int>{1});
  // A plain click set the anchor at 1, and Shift selects from there up to the clicked item.
  Click(lb, 3, VK_SHIFT);
  EXPECT_EQ(Selected(lb), (std::vector<int>{1, 2, 3}));
  Click(lb, 2, VK_CONTROL);
  EXPECT_EQ(Selected(lb), (std::vector<int>{1, 3}));
  // The Ctrl click took item 2 out of the selection, yet it still moved both caret and anchor
  // there.
  EXPECT_EQ(Send(lb, LB_GETCARETINDEX), 2);
  EXPECT_EQ(Send(lb, LB_GETANCHORINDEX), 2);
  // Shift with the arrows extends from the anchor; a plain arrow starts over.
  Key(VK_DOWN, VK_SHIFT);
  Key(VK_DOWN, VK_SHIFT);
  // From the anchor at 2 the caret goes to 4. Item 1, selected before, is dropped because the
  // range replaces the old selection.
  EXPECT_EQ(Selected(lb), (std::vector<int>{2, 3, 4}));
  Key(VK_DOWN);
  EXPECT_EQ(Selected(lb), std::vector<int>{5});
  // Ctrl moves the caret alone; Ctrl+Space toggles the item under it.
  Key(VK_UP, VK_CONTROL);
  Key(VK_UP, VK_CONTROL);
  Key(VK_SPACE, VK_CONTROL);
  // The caret went from 5 to 3 without selecting on the way, and Space added 3 to the selection.
  EXPECT_EQ(Selected(lb), (std::vector<int>{3, 5}));
  Click(lb, 0);
  EXPECT_EQ(Selected(lb), std::vector<int>{0});
  std::vector<UINT> codes = Codes();
  EXPECT_FALSE(codes.empty());
  for (UINT c : codes) EXPECT_TRUE(c == LBN_SELCHANGE || c == LBN_SETFOCUS) << c;
}

TEST_F(ListBoxTest, MultipleSelectionTogglesWithClicksAndSpace) {
  HWND lb = MakeFilled(LBS_MULTIPLESEL | LBS_NOTIFY, {"a", "b", "c", "d"});
  Click(lb, 1);
  Click(lb, 2);
  EXPECT_EQ(Selected(lb), (std::vector<int>{1, 2}));
  Click(lb, 1);
  // A second click on item 1 takes it out again and leaves item 2 alone.
  EXPECT_EQ(Selected(lb), std::vector<int>{2});
  g_events.clear();
  Key(VK_DOWN);  // the caret moves, the selection stays
  EXPECT_EQ(Selected(lb), std::vector<int>{2});
  // The last click left the caret at 1, so Down brings it to 2, the item that Space then
  // deselects.
  EXPECT_EQ(Send(lb, LB_GETCARETINDEX), 2);
  EXPECT_TRUE(Codes().empty());
  Key(VK_SPACE);
  EXPECT_TRUE(Selected(lb).empty());
  EXPECT_EQ(Codes(), std::vector<UINT>{LBN_SELCHANGE});
}

TEST_F(ListBoxTest, DoubleClickNotifiesAfterTheSelection) {
  HWND lb = MakeFilled(LBS_NOTIFY, {"a", "b", "c"});
  SetFocus(lb);
  Pump();
  g_events.clear();
  POINT p = ItemPoint(lb, 1);
  // Click() would move the clock by a second between the two, so the clicks are injected directly
  // at the same time and place.
  platform::test::InjectClick(Button::Left, p.x, p.y);
  platform::test::InjectClick(Button::Left, p.x, p.y);
  Pump();
  // The second click adds LBN_DBLCLK alone; the item was selected already, so there is no second
  // LBN_SELCHANGE.
  EXPECT_EQ(Codes(), (std::vector<UINT>{LBN_SELCHANGE, LBN_DBLCLK}));
  EXPECT_EQ(Send(lb, LB_GETCURSEL), 1);
}

TEST_F(ListBoxTest, DraggingWithTheButtonDownMovesTheSelection) {
  HWND lb = MakeFilled(LBS_NOTIFY, {"a", "b", "c", "d", "e"});
  POINT a = ItemPoint(lb, 0), d = ItemPoint(lb, 3);
  platform::test::InjectMouseButton(Button::Left, true, a.x, a.y);
  Pump();
  // The list holds the capture while the button is down, so moves keep coming to it; the release
  // must give it back.
  EXPECT_EQ(GetCapture(), lb);
  platform::test::InjectMouseMove(d.x, (a.y + d.y) / 2);
  platform::test::InjectMouseMove(d.x, d.y);
  platform::test::InjectMouseButton(Button::Left, false, d.x, d.y);
  Pump();
  EXPECT_EQ(Send(lb, LB_GETCURSEL), 3);
  EXPECT_EQ(GetCapture(), nullptr);
  std::vector<UINT> codes = Codes();
  ASSERT_GE(codes.size(), 2u);
  EXPECT_EQ(codes.back(), static_cast<UINT>(LBN_SELCHANGE));
}

TEST_F(ListBoxTest, TypeAheadFindsItemsByTheirFirstCharacters) {
  HWND lb = MakeFilled(LBS_NOTIFY, {"apple", "banana", "blueberry", "cherry", "中国", "中文"});
  SetFocus(lb);
  Pump();
  // pauseMs is the time before typing. With no pause the characters add to the running search, and
  // after 2000 ms a new one begins.
  struct {
    const char* typed;  // UTF-8, as an input method commits it
    int pauseMs;
    LRESULT sel;
  } const steps[] = {
      {"b", 0, 1},         {"b", 0, 2},  // the same letter again steps on
      {"c", 2000, 3},                    // after a pause a new search starts
      {"bl", 2000, 2},                   // a prefix
      {u8"中文", 2000, 5},               // double-byte characters arrive byte by byte
      {"a", 2000, 0},
  };
  for (const auto& s : steps) {
    clock_.AdvanceMs(s.pauseMs);
    platform::test::InjectText(s.typed);
    Pump();
    // The two Chinese items share their first character, so item 5 is reached only when the second
    // one is joined to it correctly.
    EXPECT_EQ(Send(lb, LB_GETCURSEL), s.sel) << s.typed;
  }
}

TEST_F(ListBoxTest, ScrollingKeepsTheCaretInViewAndStopsAtTheLastPage) {
  HWND lb = Make(LBS_NOTIFY | WS_VSCROLL);
  for (int i = 0; i < 20; ++i) Add(lb, std::to_string(i).c_str());
  int h = static_cast<int>(Send(lb, LB_GETITEMHEIGHT, 0));
  ASSERT_GT(h, 0);
  RECT c;
  GetClientRect(lb, &c);
  // Whole items that fit. The tests below need scrolling, so the page must be smaller than the 20
  // items.
  int page = c.bottom / h;
  ASSERT_GT(page, 1);
  ASSERT_LT(page, 20);
  EXPECT_EQ(Send(lb, LB_SETTOPINDEX, 19), LB_OKAY);
  // Item 19 cannot be on top without leaving empty room below, so the top stops where the last
  // page begins. With 6 to a page that is 14.
  EXPECT_EQ(Send(lb, LB_GETTOPINDEX), 20 - page);
  // Unlike 19, index 20 names no item, so it is an error and not a clamp.
  EXPECT_EQ(Send(lb, LB_SETTOPINDEX, 20), LB_ERR);
  Send(lb, LB_SETTOPINDEX, 0);
  Send(lb, LB_SETCARETINDEX, 10, FALSE);
  // The list scrolls no further than needed: item 10 becomes the last one in view, (page - 1) rows
  // below the top.
  EXPECT_EQ(Send(lb, LB_GETTOPINDEX), 10 - page + 1);
  RECT r{};
  Send(lb, LB_GETITEMRECT, 10, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(r.top, (page - 1) * h);
  EXPECT_EQ(r.bottom - r.top, h);
  // The point's item, and whether it lies outside the items.
  LRESULT hit = Send(lb, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, h + h / 2));
  // One and a half rows down is the second row, so the item is one past the top: (10 - page + 1) +
  // 1.
  EXPECT_EQ(LOWORD(hit), 10 - page + 2);
  EXPECT_EQ(HIWORD(hit), 0);
  // The high word is 1 for a point outside the items.
  EXPECT_EQ(HIWORD(Send(lb, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, c.bottom + 30))), 1);
  // The scroll messages and the wheel move the top item.
  Send(lb, LB_SETTOPINDEX, 0);
  Send(lb, WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(Send(lb, LB_GETTOPINDEX), 1);
  Send(lb, WM_VSCROLL, SB_PAGEDOWN, 0);
  // The scroll bar moves by a full page, while the page keys move the selection by one less.
  EXPECT_EQ(Send(lb, LB_GETTOPINDEX), 1 + page);
  Send(lb, WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(Send(lb, LB_GETTOPINDEX), 20 - page);
  Send(lb, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 4), 0);
  EXPECT_EQ(Send(lb, LB_GETTOPINDEX), 4);
  // A positive delta turns the wheel away from the user, which scrolls towards the first item.
  Send(lb, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
  UINT lines = 3;
  SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  // The wheel moves as many lines as the system setting says, and never above item 0.
  EXPECT_EQ(Send(lb, LB_GETTOPINDEX), std::max(0, 4 - static_cast<int>(lines)));
  // The scroll bar shows the same.
  SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(lb, SB_VERT, &si));
  EXPECT_EQ(si.nMin, 0);
  // nMax is the last index, 19, not the count. With nPage set, the furthest position is 19 - page
  // + 1, the same as the last top item.
  EXPECT_EQ(si.nMax, 19);
  EXPECT_EQ(si.nPage, static_cast<UINT>(page));
  EXPECT_EQ(si.nPos, Send(lb, LB_GETTOPINDEX));
}

TEST_F(ListBoxTest, ScrollBarsShowOnlyWhenThereIsSomethingToScroll) {
  HWND plain = MakeFilled(WS_VSCROLL | WS_HSCROLL, {"a", "b"});
  HWND kept = MakeFilled(WS_VSCROLL | LBS_DISABLENOSCROLL, {"a", "b"});
  // Reads the window's present style: a scroll bar that is not shown has its style bit cleared,
  // even if the list was created with it.
  auto style = [](HWND h) { return static_cast<DWORD>(GetWindowLong(h, GWL_STYLE)); };
  EXPECT_FALSE(style(plain) & WS_VSCROLL);
  EXPECT_FALSE(style(plain) & WS_HSCROLL);
  EXPECT_TRUE(style(kept) & WS_VSCROLL);
  SCROLLBARINFO sbi{};
  sbi.cbSize = sizeof sbi;
  ASSERT_TRUE(GetScrollBarInfo(kept, OBJID_VSCROLL, &sbi));
  // Entry 0 of rgstate is the bar as a whole. LBS_DISABLENOSCROLL keeps the bar in place but
  // disabled.
  EXPECT_TRUE(sbi.rgstate[0] & STATE_SYSTEM_UNAVAILABLE);
  // Enough items bring the bar back; a horizontal extent wider than the list, the other.
  for (int i = 0; i < 20; ++i) Add(plain, "more");
  EXPECT_TRUE(style(plain) & WS_VSCROLL);
  Send(plain, LB_SETHORIZONTALEXTENT, 600);
  EXPECT_EQ(Send(plain, LB_GETHORIZONTALEXTENT), 600);
  EXPECT_TRUE(style(plain) & WS_HSCROLL);
  Send(plain, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 40), 0);
  RECT r{};
  Send(plain, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
  // Scrolling right by 40 moves the items left by 40, and their rectangles are as wide as the
  // extent, not the window.
  EXPECT_EQ(r.left, -40);
  EXPECT_EQ(r.right - r.left, 600);
  // There are 22 items, the first 2 and 20 more. Deleting from the last index down keeps the
  // remaining indexes valid.
  for (int i = 21; i >= 0; --i) Send(plain, LB_DELETESTRING, static_cast<WPARAM>(i));
  EXPECT_FALSE(style(plain) & WS_VSCROLL);
}

TEST_F(ListBoxTest, RedrawOffStopsDrawingButKeepsTheListShown) {
  HWND lb = MakeFilled(LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, {"a", "b"});
  Send(lb, WM_SETREDRAW, FALSE);
  // DefWindowProc's handling of WM_SETREDRAW would clear the visible style, so this shows that the
  // list handles the message its own way.
  EXPECT_TRUE(IsWindowVisible(lb));
  Add(lb, "c");
  Send(lb, LB_SETCURSEL, 2);
  InvalidateRect(lb, nullptr, TRUE);
  UpdateWindow(lb);
  EXPECT_TRUE(Take(WM_DRAWITEM).empty());
  Send(lb, WM_SETREDRAW, TRUE);
  UpdateWindow(lb);
  // All three items are drawn, including "c", which was added while drawing was off.
  EXPECT_EQ(Take(WM_DRAWITEM).size(), 3u);
}

TEST_F(ListBoxTest, HeightIsWholeItemsUnlessIntegralHeightIsOff) {
  // The row height depends on the font, so a throwaway list supplies it before the heights are
  // worked out.
  HWND probe = Make(0);
  int h = static_cast<int>(Send(probe, LB_GETITEMHEIGHT, 0));
  DestroyWindow(probe);
  // Half a row too many. With rows of 16 this asks for 88: the fitted list shrinks to 80 and the
  // exact one keeps 88.
  int asked = 5 * h + h / 2;
  HWND fitted = Make(0, asked);
  HWND exact = Make(LBS_NOINTEGRALHEIGHT, asked);
  RECT a, b;
  GetClientRect(fitted, &a);
  GetClientRect(exact, &b);
  EXPECT_EQ(a.bottom % h, 0);
  EXPECT_EQ(a.bottom, 5 * h);
  EXPECT_EQ(b.bottom, asked);
}

TEST_F(ListBoxTest, TheFontSetsTheItemHeight) {
  HWND lb = MakeFilled(LBS_NOINTEGRALHEIGHT, {"a", "b"});
  // A negative height asks for the character height and not the cell height, so the row height is
  // taken from the metrics and not assumed to be 24.
  HFONT big = CreateFont(-24, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, big);
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  // The font must be out of the DC before the DC goes, because it is still needed for the list.
  SelectObject(dc, old);
  DeleteDC(dc);
  Send(lb, WM_SETFONT, reinterpret_cast<WPARAM>(big), TRUE);
  EXPECT_EQ(Send(lb, WM_GETFONT), reinterpret_cast<LRESULT>(big));
  EXPECT_EQ(Send(lb, LB_GETITEMHEIGHT, 0), tm.tmHeight);
  RECT r{};
  Send(lb, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(r.top, tm.tmHeight);
  // WM_SETFONT does not hand over the font, so the test deletes it, and only after the window
  // using it is gone.
  DestroyWindow(lb);
  DeleteObject(big);
}

TEST_F(ListBoxTest, FixedOwnerDrawIsMeasuredOnceAtCreation) {
  // Set before Make(), because the list asks for the height while it is being created.
  g_measure = [](UINT, ULONG_PTR) { return 23u; };
  HWND lb = Make(LBS_OWNERDRAWFIXED | LBS_HASSTRINGS);
  std::vector<Event> m = Take(WM_MEASUREITEM);
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].itemID, 0u);
  EXPECT_EQ(m[0].ctlType, static_cast<UINT>(ODT_LISTBOX));
  EXPECT_EQ(Send(lb, LB_GETITEMHEIGHT, 0), 23);
  Add(lb, "x");
  Add(lb, "y");
  // The height from creation serves all items, so adding some asks nothing more.
  EXPECT_TRUE(Take(WM_MEASUREITEM).empty());
  RECT r{};
  Send(lb, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(r.top, 23);
  EXPECT_EQ(Text(lb, 1), "y");
  // Item heights are limited to 255 pixels, so 300 is refused.
  EXPECT_EQ(Send(lb, LB_SETITEMHEIGHT, 0, 300), LB_ERR);
}

TEST_F(ListBoxTest, VariableOwnerDrawMeasuresEachItem) {
  // The list has no strings, so the value passed to LB_ADDSTRING is the item's data, and here it
  // doubles as the height to answer.
  g_measure = [](UINT, ULONG_PTR data) { return static_cast<UINT>(data); };
  HWND lb = Make(LBS_OWNERDRAWVARIABLE | LBS_NOINTEGRALHEIGHT, 200);
  for (ULONG_PTR h : {ULONG_PTR(10), ULONG_PTR(30), ULONG_PTR(20)}) Send(lb, LB_ADDSTRING, 0, static_cast<LPARAM>(h));
  std::vector<Event> m = Take(WM_MEASUREITEM);
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[1].itemID, 1u);
  EXPECT_EQ(m[1].data, 30u);
  std::vector<int> tops;
  for (int i = 0; i < 3; ++i) {
    RECT r{};
    Send(lb, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
    tops.push_back(r.top);
  }
  // Each top is the sum of the heights before it: 0, then 10, then 10 + 30.
  EXPECT_EQ(tops, (std::vector<int>{0, 10, 40}));
  EXPECT_EQ(Send(lb, LB_GETITEMHEIGHT, 1), 30);
  Send(lb, LB_SETITEMHEIGHT, 1, 5);
  EXPECT_EQ(Send(lb, LB_GETITEMHEIGHT, 1), 5);
  // Item 1 is now 5 high, so item 2 spans 15 to 35 and takes y = 17. With the old height that
  // point would still be in item 1.
  EXPECT_EQ(LOWORD(Send(lb, LB_ITEMFROMPOINT, 0, MAKELPARAM(3, 17))), 2);
}

TEST_F(ListBoxTest, SortedItemsWithoutStringsAreComparedByTheOwner) {
  HWND lb = Make(LBS_OWNERDRAWFIXED | LBS_SORT);
  // Without strings the list cannot compare items itself, so placing each one relies on the
  // parent's WM_COMPAREITEM answer.
  for (ULONG_PTR v : {ULONG_PTR(30), ULONG_PTR(10), ULONG_PTR(20)}) Send(lb, LB_ADDSTRING, 0, static_cast<LPARAM>(v));
  std::vector<Event> cmp = Take(WM_COMPAREITEM);
  EXPECT_FALSE(cmp.empty());
  for (const Event& e : cmp) EXPECT_EQ(e.from, lb);
  std::vector<ULONG_PTR> order;
  for (int i = 0; i < 3; ++i) order.push_back(static_cast<ULONG_PTR>(Send(lb, LB_GETITEMDATA, static_cast<WPARAM>(i))));
  EXPECT_EQ(order, (std::vector<ULONG_PTR>{10, 20, 30}));
  // Without strings, the "text" of an item is its data, and searches compare data.
  ULONG_PTR got = 0;
  // The data is copied into the buffer in place of text, and the result is its size in bytes.
  EXPECT_EQ(Send(lb, LB_GETTEXT, 2, reinterpret_cast<LPARAM>(&got)), static_cast<LRESULT>(sizeof(ULONG_PTR)));
  EXPECT_EQ(got, 30u);
  // The lParam is the value to look for, not a pointer to text; 20 was sorted to index 1.
  EXPECT_EQ(Send(lb, LB_FINDSTRING, static_cast<WPARAM>(-1), 20), 1);
}

TEST_F(ListBoxTest, RemovedItemsAreReportedToTheOwner) {
  HWND lb = Make(LBS_OWNERDRAWFIXED | LBS_HASSTRINGS);
  for (const char* t : {"a", "b", "c", "d"}) Add(lb, t);
  Send(lb, LB_SETITEMDATA, 1, 0xB);
  g_events.clear();
  Send(lb, LB_DELETESTRING, 1);
  std::vector<Event> d = Take(WM_DELETEITEM);
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].itemID, 1u);
  EXPECT_EQ(d[0].data, 0xBu);
  EXPECT_EQ(d[0].ctlType, static_cast<UINT>(ODT_LISTBOX));
  Send(lb, LB_RESETCONTENT);
  // One item was deleted before, so the reset reports the remaining three, one message for each.
  EXPECT_EQ(Take(WM_DELETEITEM).size(), 3u);
  Add(lb, "e");
  // Destroying the list reports what it still holds, here just "e".
  DestroyWindow(lb);
  EXPECT_EQ(Take(WM_DELETEITEM).size(), 1u);
  // A plain list reports only the items that carry data.
  HWND plain = MakeFilled(0, {"x", "y", "z"});
  // Only z gets data, so the reset below reports one item out of three.
  Send(plain, LB_SETITEMDATA, 2, 7);
  Send(plain, LB_RESETCONTENT);
  d = Take(WM_DELETEITEM);
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].data, 7u);
}

TEST_F(ListBoxTest, OwnerSeesTheFocusLeaveBeforeAndArriveAfterTheSelection) {
  HWND lb = MakeFilled(LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, {"a", "b", "c"});
  Send(lb, LB_SETCURSEL, 0);
  SetFocus(lb);
  Pump();
  g_events.clear();
  Key(VK_DOWN);
  std::vector<Event> d = Take(WM_DRAWITEM);
  struct Step {
    UINT item, action, state;
  };
  std::vector<Step> got;
  // Other state bits are masked out, as the test is about selection and focus alone.
  for (const Event& e : d) got.push_back({e.itemID, e.action, e.state & (ODS_SELECTED | ODS_FOCUS)});
  // The old item first loses the focus while still selected, then the selection; the new one gains
  // them in the reverse order. An owner that inverts its focus rectangle on every change depends
  // on this order.
  const Step want[] = {{0, ODA_FOCUS, ODS_SELECTED},
                       {0, ODA_SELECT, 0},
                       {1, ODA_SELECT, ODS_SELECTED},
                       {1, ODA_FOCUS, ODS_SELECTED | ODS_FOCUS}};
  // A fatal check, because the loop below indexes want by the size of got.
  ASSERT_EQ(got.size(), std::size(want));
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].item, want[i].item) << i;
    EXPECT_EQ(got[i].action, want[i].action) << i;
    EXPECT_EQ(got[i].state, want[i].state) << i;
  }
  // A full repaint draws every item entire.
  InvalidateRect(lb, nullptr, TRUE);
  UpdateWindow(lb);
  d = Take(WM_DRAWITEM);
  ASSERT_EQ(d.size(), 3u);
  for (const Event& e : d) {
    EXPECT_EQ(e.action, static_cast<UINT>(ODA_DRAWENTIRE));
    EXPECT_EQ(e.from, lb);
  }
}

TEST_F(ListBoxTest, ColoursComeFromTheParent) {
  // Must exist before the list is painted; TearDown deletes it after the window is gone.
  g_listBrush = CreateSolidBrush(RGB(10, 200, 30));
  HWND lb = MakeFilled(0, {"a"});
  Send(lb, LB_SETCURSEL, 0);
  InvalidateRect(lb, nullptr, TRUE);
  UpdateWindow(lb);
  RECT c;
  GetClientRect(lb, &c);
  // One item fills the top row only, so a point near the bottom corner shows the bare background.
  POINT empty{c.right - 3, c.bottom - 3};
  ClientToScreen(lb, &empty);
  EXPECT_EQ(platform::test::ReadPixel(empty.x, empty.y), RGB(10, 200, 30));
  // The selected item has the highlight colour.
  POINT sel{c.right - 3, 2};
  ClientToScreen(lb, &sel);
  // Read at the right end of the first row, away from the letter, so the pixel is background and
  // not text.
  EXPECT_EQ(platform::test::ReadPixel(sel.x, sel.y), GetSysColor(COLOR_HIGHLIGHT));
}

TEST_F(ListBoxTest, FolderListingHasFilesAndBracketedFolders) {
  std::string pattern = (std::filesystem::temp_directory_path() / "lbdirXXXXXX").string();
  // mkdtemp writes the name of the new folder over the X characters, so the path is taken from
  // pattern only afterwards.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  std::filesystem::path dir(pattern);
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // folder is listed.
  std::ofstream(dir / "a.txt") << "a";
  std::ofstream(dir / "b.log") << "b";
  std::filesystem::create_directory(dir / "sub");
  HWND lb = Make(LBS_SORT);
  std::string all = (dir / "*").string();
  // The answer is an index, or negative on failure. The test then looks for names and not
  // positions, since other entries may be listed as well.
  EXPECT_GE(Send(lb, LB_DIR, DDL_DIRECTORY, reinterpret_cast<LPARAM>(all.c_str())), 0);
  std::vector<std::string> got = Texts(lb);
  EXPECT_NE(std::find(got.begin(), got.end(), "a.txt"), got.end());
  EXPECT_NE(std::find(got.begin(), got.end(), "b.log"), got.end());
  EXPECT_NE(std::find(got.begin(), got.end(), "[sub]"), got.end());
  Send(lb, LB_RESETCONTENT);
  std::string txt = (dir / "*.txt").string();
  // DDL_READWRITE asks for ordinary files without folders, so the pattern leaves a.txt alone.
  Send(lb, LB_DIR, DDL_READWRITE, reinterpret_cast<LPARAM>(txt.c_str()));
  EXPECT_EQ(Texts(lb), std::vector<std::string>{"a.txt"});
  std::filesystem::remove_all(dir);
}

}  // namespace
