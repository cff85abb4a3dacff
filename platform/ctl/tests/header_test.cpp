// The header control: items, order and layout through messages; hit testing; divider
// tracking, clicks and drag-and-drop reordering through the injector, in the order
// Windows notifies and with the parent's refusals; owner-draw and custom draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/commctrl.h"
#include "platform/testing/display.h"
#include "platform/wingdi.h"
#include "platform/winres.h"

namespace {

using platform::test::Button;
using platform::test::InjectMouseButton;
using platform::test::InjectMouseMove;
using platform::test::PumpMessages;

// One WM_NOTIFY as ParentProc saw it, reduced to plain values because the structures behind lParam
// belong to the sender. A test drives the control, lets the messages run, then picks notes out of
// g_notes by code. A field left at -1 means the notice did not carry that value.
struct Note {
  UINT code = 0;
  int item = -1;
  int width = -1;   // pitem->cxy when the notice carries a width
  int order = -1;   // pitem->iOrder for HDN_ENDDRAG
};

// Notices in order of arrival. Make() empties it after filling a header, so tests start counting
// from a finished control.
std::vector<Note> g_notes;
// The parent's answer to a notice. When empty, ParentProc answers 0, which lets the control go
// ahead; a test sets it to refuse or to ask for more.
std::function<LRESULT(NMHDR*)> g_answer;
// Copies of the WM_DRAWITEM records. The DC inside a copy is stale once the message has returned,
// so read just the plain fields later.
std::vector<DRAWITEMSTRUCT> g_drawn;

LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NOTIFY) {
    auto* nm = reinterpret_cast<NMHDR*>(lParam);
    Note n;
    n.code = nm->code;
    if (nm->code == NM_CUSTOMDRAW) {
      auto* cd = reinterpret_cast<NMCUSTOMDRAW*>(nm);
      n.item = cd->dwDrawStage == CDDS_ITEMPREPAINT ? static_cast<int>(cd->dwItemSpec) : -1;
      // For custom draw, width holds the draw stage instead of a width; the owner-draw test
      // filters on it.
      n.width = static_cast<int>(cd->dwDrawStage);
    } else if (nm->code == HDN_GETDISPINFOA) {
      // This notice has a layout of its own, with the item index in a different structure from the
      // NMHEADER used below.
      auto* di = reinterpret_cast<NMHDDISPINFOA*>(nm);
      n.item = di->iItem;
    } else if (nm->code != NM_RCLICK) {
      // NM_RCLICK is kept out of this branch because it brings a bare NMHDR, and reading iItem
      // would run past its end.
      auto* hn = reinterpret_cast<NMHEADERA*>(nm);
      n.item = hn->iItem;
      // pitem may be null, and its fields mean something only when their mask bit is set, so both
      // are checked before reading.
      if (hn->pitem && (hn->pitem->mask & HDI_WIDTH)) n.width = hn->pitem->cxy;
      if (hn->pitem && (hn->pitem->mask & HDI_ORDER)) n.order = hn->pitem->iOrder;
    }
    // The note is stored before g_answer runs, so a refused notice is recorded too.
    g_notes.push_back(n);
    return g_answer ? g_answer(nm) : 0;
  }
  if (msg == WM_DRAWITEM) {
    g_drawn.push_back(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    return TRUE;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

const char* ParentClass() {
  // The static initialiser runs once per process. Registering the same class name again for the
  // next test would fail.
  static bool done = [] {
    WNDCLASSEX wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = ParentProc;
    wc.lpszClassName = "HdrTestParent";
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    return RegisterClassEx(&wc) != 0;
  }();
  (void)done;
  return "HdrTestParent";
}

// Filters g_notes but keeps arrival order, so a test can compare a sequence without paint or other
// notices getting in between.
std::vector<UINT> Codes(std::initializer_list<UINT> keep) {
  std::vector<UINT> out;
  for (auto& n : g_notes)
    if (std::find(keep.begin(), keep.end(), n.code) != keep.end()) out.push_back(n.code);
  return out;
}

std::vector<Note> Only(UINT code) {
  std::vector<Note> out;
  for (auto& n : g_notes)
    if (n.code == code) out.push_back(n);
  return out;
}

// A key released while its window was already gone can leave the key down in this
// thread's state; start every test with the modifiers up.
void ReleaseModifiers(HWND focus) {
  // Keyboard input goes to the focus window, so a live window gets the focus before any key-up is
  // injected.
  SetFocus(focus);
  // A negative state means the key is down. GetKeyState follows the messages this thread has
  // retrieved and GetAsyncKeyState the current state, so either one alone could miss a held key.
  for (UINT vk : {VK_SHIFT, VK_CONTROL, VK_MENU})
    if (GetKeyState(static_cast<int>(vk)) < 0 || GetAsyncKeyState(static_cast<int>(vk)) < 0) platform::test::InjectKey(vk, false);
  PumpMessages();
}

class HeaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    parent_ = CreateWindowEx(0, ParentClass(), "headers", WS_POPUP | WS_VISIBLE, 30, 30, 500, 200, nullptr, nullptr,
                             nullptr, nullptr);
    ASSERT_NE(parent_, nullptr);
    ReleaseModifiers(parent_);
  }
  void TearDown() override {
    // Cleared before the window goes, so notices sent during destruction get the default answer.
    // Destroying the parent destroys the header with it.
    g_answer = nullptr;
    if (IsWindow(parent_)) DestroyWindow(parent_);
    PumpMessages();
  }
  // Creates a 450 by 24 header and appends the items in order. header_ is overwritten, so a test
  // that calls this twice destroys the first header itself.
  HWND Make(DWORD style, std::initializer_list<std::pair<const char*, int>> items) {
    header_ = CreateWindowEx(0, WC_HEADER, "", WS_CHILD | WS_VISIBLE | style, 0, 0, 450, 24, parent_,
                             reinterpret_cast<HMENU>(300), nullptr, nullptr);
    EXPECT_NE(header_, nullptr);
    int i = 0;
    for (auto& it : items) {
      HDITEM hd{};
      hd.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT | HDI_LPARAM;
      hd.pszText = const_cast<char*>(it.first);
      hd.cxy = it.second;
      hd.fmt = HDF_STRING | HDF_LEFT;
      // Item i carries 100 + i, so a test can recognise it after its index or format has changed.
      hd.lParam = 100 + i;
      EXPECT_EQ(Header_InsertItem(header_, i, &hd), i);
      ++i;
    }
    // The first paint and its notices are let through here, then dropped with those of the
    // insertions.
    PumpMessages();
    g_notes.clear();
    return header_;
  }
  int Width(int i) {
    HDITEM hd{};
    hd.mask = HDI_WIDTH;
    Header_GetItem(header_, i, &hd);
    return hd.cxy;
  }
  // Entry k is the index of the item shown at position k, so {1, 2, 0} means item 0 is shown last.
  std::vector<int> Order() {
    int n = Header_GetItemCount(header_);
    std::vector<int> order(static_cast<size_t>(n));
    Header_GetOrderArray(header_, n, order.data());
    return order;
  }
  // The injector takes screen coordinates, while the tests think in header client coordinates.
  POINT Screen(int x, int y) {
    POINT p{x, y};
    ClientToScreen(header_, &p);
    return p;
  }
  // Presses at x0, moves through the points, releases at the last.
  void Drag(int x0, std::initializer_list<int> xs) {
    POINT p = Screen(x0, 10);
    InjectMouseButton(Button::Left, true, p.x, p.y);
    // Pumping after every step makes the control handle each input separately; waiting mouse moves
    // could otherwise merge into one and change the notice sequence.
    PumpMessages();
    // With an empty list the release lands on x0, which makes Drag(x, {}) a plain click.
    int last = x0;
    for (int x : xs) {
      POINT q = Screen(x, 10);
      InjectMouseMove(q.x, q.y);
      PumpMessages();
      last = x;
    }
    POINT q = Screen(last, 10);
    InjectMouseButton(Button::Left, false, q.x, q.y);
    PumpMessages();
  }

  HWND parent_ = nullptr;
  HWND header_ = nullptr;
};

TEST_F(HeaderTest, ItemsKeepTheirFieldsAndPlaces) {
  Make(HDS_BUTTONS, {{"代码", 80}, {"名称", 120}, {"最新价", 60}});
  EXPECT_EQ(Header_GetItemCount(header_), 3);
  char text[32];
  HDITEM hd{};
  hd.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT | HDI_LPARAM | HDI_ORDER;
  hd.pszText = text;
  hd.cchTextMax = sizeof text;
  ASSERT_TRUE(Header_GetItem(header_, 1, &hd));
  EXPECT_STREQ(text, "名称");
  EXPECT_EQ(hd.cxy, 120);
  EXPECT_EQ(hd.fmt, HDF_STRING | HDF_LEFT);
  EXPECT_EQ(hd.lParam, 101);
  EXPECT_EQ(hd.iOrder, 1);
  RECT r;
  ASSERT_TRUE(Header_GetItemRect(header_, 2, &r));
  // The left edge is the sum of the widths before it, 80 + 120 = 200, and 60 more gives the right
  // edge.
  EXPECT_EQ(r.left, 200);
  EXPECT_EQ(r.right, 260);
  // A new item in front shifts the others' indexes; one inserted with an order goes there.
  HDITEM add{};
  add.mask = HDI_TEXT | HDI_WIDTH | HDI_ORDER;
  add.pszText = const_cast<char*>("x");
  add.cxy = 30;
  add.iOrder = 3;
  EXPECT_EQ(Header_InsertItem(header_, 0, &add), 0);
  // The new item is index 0 and the old ones became 1 to 3. Order 3 puts it last, so its left edge
  // is 80 + 120 + 60 = 260.
  EXPECT_EQ(Order(), (std::vector<int>{1, 2, 3, 0}));
  EXPECT_EQ(Header_OrderToIndex(header_, 3), 0);
  ASSERT_TRUE(Header_GetItemRect(header_, 0, &r));
  EXPECT_EQ(r.left, 260);
  // Not a permutation: 0 appears twice and 3 is missing, so the whole array must be refused.
  int bad[] = {0, 0, 1, 2};
  EXPECT_FALSE(Header_SetOrderArray(header_, 4, bad));
  int good[] = {3, 2, 1, 0};
  EXPECT_TRUE(Header_SetOrderArray(header_, 4, good));
  EXPECT_EQ(Order(), (std::vector<int>{3, 2, 1, 0}));
  EXPECT_TRUE(Header_DeleteItem(header_, 2));
  // Taking 2 out of {3, 2, 1, 0} leaves {3, 1, 0}; indexes above the deleted one drop by one,
  // giving {2, 1, 0}.
  EXPECT_EQ(Order(), (std::vector<int>{2, 1, 0}));
  EXPECT_FALSE(Header_DeleteItem(header_, 5));
}

TEST_F(HeaderTest, LayoutGivesTheHeaderItsRowAndHiddenTakesNone) {
  for (DWORD style : {DWORD(HDS_BUTTONS), DWORD(HDS_BUTTONS | HDS_HIDDEN)}) {
    Make(style, {{"a", 50}});
    RECT area{10, 20, 310, 220};
    WINDOWPOS wp{};
    // The layout call answers through both pointers: wp receives the header's place, and area.top
    // moves down by the height the header takes.
    HDLAYOUT layout{&area, &wp};
    ASSERT_TRUE(Header_Layout(header_, &layout));
    EXPECT_EQ(wp.x, 10);
    EXPECT_EQ(wp.y, 20);
    EXPECT_EQ(wp.cx, 300);
    if (style & HDS_HIDDEN) {
      EXPECT_EQ(wp.cy, 0);
      EXPECT_EQ(area.top, 20);
    } else {
      EXPECT_GT(wp.cy, 10);
      EXPECT_EQ(area.top, 20 + wp.cy);
    }
    DestroyWindow(header_);
  }
}

TEST_F(HeaderTest, HitTestsFindItemsDividersAndHiddenItems) {
  Make(HDS_BUTTONS, {{"a", 80}, {"hidden", 0}, {"c", 60}});
  // The items span 0 to 80, nothing at 80, and 80 to 140. Two dividers therefore share x = 80, and
  // the side of the point decides which one is meant.
  struct {
    POINT pt;
    UINT flags;
    int item;
  } const cases[] = {
      {{20, 10}, HHT_ONHEADER, 0},
      {{77, 10}, HHT_ONDIVIDER, 0},      // left of the place where a and the hidden item meet
      {{82, 10}, HHT_ONDIVOPEN, 1},      // right of it: opens the hidden item
      {{100, 10}, HHT_ONHEADER, 2},
      {{139, 10}, HHT_ONDIVIDER, 2},
      {{300, 10}, HHT_NOWHERE, -1},
      {{20, -5}, HHT_ABOVE, -1},
      {{-3, 10}, HHT_TOLEFT, -1},
  };
  for (auto& c : cases) {
    HDHITTESTINFO hi{};
    hi.pt = c.pt;
    // The index comes back twice, as the result of the message and in iItem, and both must agree.
    EXPECT_EQ(SendMessage(header_, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hi)), c.item) << c.pt.x << "," << c.pt.y;
    EXPECT_EQ(hi.flags, c.flags) << c.pt.x << "," << c.pt.y;
    EXPECT_EQ(hi.iItem, c.item);
  }
}

TEST_F(HeaderTest, TrackingADividerNotifiesInOrderAndEndsWithTheWidth) {
  // Two moves are made in each case. The cases differ in whether a changing/changed pair follows
  // every HDN_TRACK or comes once after HDN_ENDTRACK.
  struct {
    DWORD style;
    std::vector<UINT> expected;
  } const cases[] = {
      // Without full drag a line follows the mouse and the width changes at the end.
      {HDS_BUTTONS,
       {HDN_BEGINTRACKA, HDN_TRACKA, HDN_TRACKA, HDN_ENDTRACKA, HDN_ITEMCHANGINGA, HDN_ITEMCHANGEDA}},
      // With it the item follows the mouse.
      {HDS_BUTTONS | HDS_FULLDRAG,
       {HDN_BEGINTRACKA, HDN_TRACKA, HDN_ITEMCHANGINGA, HDN_ITEMCHANGEDA, HDN_TRACKA, HDN_ITEMCHANGINGA,
        HDN_ITEMCHANGEDA, HDN_ENDTRACKA}},
  };
  for (auto& c : cases) {
    Make(c.style, {{"a", 80}, {"b", 100}});
    Drag(79, {100, 120});
    EXPECT_EQ(Codes({HDN_BEGINTRACKA, HDN_TRACKA, HDN_ENDTRACKA, HDN_ITEMCHANGINGA, HDN_ITEMCHANGEDA}), c.expected)
        << c.style;
    // The press at 79 is one pixel short of the edge at 80. That distance is kept, so letting go
    // at 120 gives a width of 121.
    EXPECT_EQ(Width(0), 121);
    auto end = Only(HDN_ENDTRACKA);
    ASSERT_EQ(end.size(), 1u);
    EXPECT_EQ(end[0].item, 0);
    EXPECT_EQ(end[0].width, 121);
    EXPECT_TRUE(Only(HDN_ITEMCLICKA).empty()) << "tracking is no click";
    DestroyWindow(header_);
  }
}

TEST_F(HeaderTest, TheParentCanRefuseOrStopTheTrackingAndEscapeRestores) {
  platform::ManualClock clock;  // presses far apart in time: no double clicks
  Make(HDS_BUTTONS | HDS_FULLDRAG, {{"a", 80}, {"b", 100}});
  // A non-zero answer to HDN_BEGINTRACK refuses the tracking, so the width stays at 80 and no end
  // notice comes.
  g_answer = [](NMHDR* nm) -> LRESULT { return nm->code == HDN_BEGINTRACKA; };
  Drag(79, {120});
  EXPECT_EQ(Width(0), 80);
  EXPECT_TRUE(Only(HDN_ENDTRACKA).empty());
  // A non-zero answer to HDN_TRACK ends the tracking there.
  clock.AdvanceMs(2000);
  g_notes.clear();
  g_answer = [](NMHDR* nm) -> LRESULT {
    return nm->code == HDN_TRACKA && reinterpret_cast<NMHEADERA*>(nm)->pitem->cxy > 100;
  };
  Drag(79, {90, 110, 140});
  // The moves propose 91, then 111. The answer to 111 stops the tracking, yet that width stays,
  // and the move to 140 has no effect.
  EXPECT_EQ(Width(0), 111);
  EXPECT_EQ(Only(HDN_ENDTRACKA).size(), 1u);
  // Escape puts the width back.
  clock.AdvanceMs(2000);
  g_answer = nullptr;
  g_notes.clear();
  // The divider is now at 111, so the press at 110 again grabs it one pixel inside.
  POINT p = Screen(110, 10);
  InjectMouseButton(Button::Left, true, p.x, p.y);
  PumpMessages();
  POINT q = Screen(150, 10);
  InjectMouseMove(q.x, q.y);
  PumpMessages();
  EXPECT_EQ(Width(0), 151);
  // Escape is a key, so the header needs the focus to receive it.
  SetFocus(header_);
  platform::test::InjectKeyPress(VK_ESCAPE);
  PumpMessages();
  // The button is still down after Escape; its release must not bring the tracked width back.
  InjectMouseButton(Button::Left, false, q.x, q.y);
  PumpMessages();
  EXPECT_EQ(Width(0), 111);
}

TEST_F(HeaderTest, ClicksNeedButtonsAndARelease) {
  platform::ManualClock clock;
  Make(HDS_BUTTONS, {{"a", 80}, {"b", 100}});
  Drag(120, {});
  auto clicks = Only(HDN_ITEMCLICKA);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].item, 1);
  // Released outside the item: no click.
  g_notes.clear();
  clock.AdvanceMs(2000);
  // Item b ends at 180, so 250 is past the last item.
  Drag(120, {250});
  EXPECT_TRUE(Only(HDN_ITEMCLICKA).empty());
  // A double click on a divider asks the parent to fit the column.
  clock.AdvanceMs(2000);
  g_notes.clear();
  for (int k = 0; k < 2; ++k) {
    POINT p = Screen(79, 10);
    platform::test::InjectClick(Button::Left, p.x, p.y);
    PumpMessages();
    // The two clicks are 30 ms apart on the manual clock, near enough to count as a double click.
    clock.AdvanceMs(30);
  }
  auto dbl = Only(HDN_DIVIDERDBLCLICKA);
  ASSERT_EQ(dbl.size(), 1u);
  EXPECT_EQ(dbl[0].item, 0);
  DestroyWindow(header_);
  Make(0, {{"a", 80}, {"b", 100}});
  Drag(120, {});
  EXPECT_TRUE(Only(HDN_ITEMCLICKA).empty()) << "without HDS_BUTTONS";
}

TEST_F(HeaderTest, DragAndDropReordersUnlessTheParentKeepsTheOrder) {
  platform::ManualClock clock;
  Make(HDS_BUTTONS | HDS_DRAGDROP, {{"a", 80}, {"b", 80}, {"c", 80}});
  Drag(40, {60, 120, 200, 215});  // a is dropped behind c
  EXPECT_EQ(Codes({HDN_BEGINDRAG, HDN_ENDDRAG}), (std::vector<UINT>{HDN_BEGINDRAG, HDN_ENDDRAG}));
  auto end = Only(HDN_ENDDRAG);
  ASSERT_EQ(end.size(), 1u);
  EXPECT_EQ(end[0].item, 0);
  // The drop at 215 is past the middle of c, which spans 160 to 240, so a takes the last position,
  // 2.
  EXPECT_EQ(end[0].order, 2);
  EXPECT_EQ(Order(), (std::vector<int>{1, 2, 0}));
  EXPECT_TRUE(Only(HDN_ITEMCLICKA).empty());
  g_notes.clear();
  clock.AdvanceMs(2000);
  // A non-zero answer to HDN_ENDDRAG lets the drag run its course but keeps the order. Item a now
  // lies at 160 to 240, so the press at 200 picks it up.
  g_answer = [](NMHDR* nm) -> LRESULT { return nm->code == HDN_ENDDRAG; };
  Drag(200, {180, 100, 10, 5});
  EXPECT_EQ(Order(), (std::vector<int>{1, 2, 0}));
  // Refusing HDN_BEGINDRAG stops it earlier: no end notice follows.
  g_answer = [](NMHDR* nm) -> LRESULT { return nm->code == HDN_BEGINDRAG; };
  g_notes.clear();
  clock.AdvanceMs(2000);
  Drag(200, {180, 100, 10, 5});
  EXPECT_TRUE(Only(HDN_ENDDRAG).empty());
  EXPECT_EQ(Order(), (std::vector<int>{1, 2, 0}));
}

TEST_F(HeaderTest, OwnerDrawnItemsGoToTheParentAndCustomDrawSeesTheRest) {
  Make(HDS_BUTTONS, {{"a", 80}, {"b", 100}});
  HDITEM hd{};
  // The mask names the format alone, so the item keeps its width and the lParam 101 checked below.
  hd.mask = HDI_FORMAT;
  hd.fmt = HDF_OWNERDRAW;
  Header_SetItem(header_, 1, &hd);
  g_answer = [](NMHDR* nm) -> LRESULT {
    if (nm->code != NM_CUSTOMDRAW) return 0;
    auto* cd = reinterpret_cast<NMCUSTOMDRAW*>(nm);
    // Item stages are sent only if the answer at CDDS_PREPAINT asks for them.
    return cd->dwDrawStage == CDDS_PREPAINT ? CDRF_NOTIFYITEMDRAW : CDRF_DODEFAULT;
  };
  g_drawn.clear();
  g_notes.clear();
  InvalidateRect(header_, nullptr, TRUE);
  UpdateWindow(header_);
  ASSERT_EQ(g_drawn.size(), 1u);
  EXPECT_EQ(g_drawn[0].CtlType, UINT(ODT_HEADER));
  EXPECT_EQ(g_drawn[0].itemID, 1u);
  EXPECT_EQ(g_drawn[0].itemData, 101u);
  RECT r;
  Header_GetItemRect(header_, 1, &r);
  EXPECT_TRUE(EqualRect(&g_drawn[0].rcItem, &r));
  std::vector<int> items;
  for (auto& n : Only(NM_CUSTOMDRAW))
    if (n.width == static_cast<int>(CDDS_ITEMPREPAINT)) items.push_back(n.item);
  // Item 1 is listed too: being owner-drawn does not take it out of custom draw.
  EXPECT_EQ(items, (std::vector<int>{0, 1}));
  // A text given by callback is asked for when drawn.
  hd.mask = HDI_TEXT | HDI_FORMAT;
  hd.fmt = HDF_STRING;
  hd.pszText = LPSTR_TEXTCALLBACK;
  Header_SetItem(header_, 0, &hd);
  g_notes.clear();
  // Nothing is invalidated by hand here; changing the item must itself make the header repaint and
  // ask for the text.
  UpdateWindow(header_);
  auto asked = Only(HDN_GETDISPINFOA);
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked[0].item, 0);
}

TEST_F(HeaderTest, SetItemIsRefusableAndReported) {
  Make(HDS_BUTTONS, {{"a", 80}});
  g_answer = [](NMHDR* nm) -> LRESULT { return nm->code == HDN_ITEMCHANGINGA; };
  HDITEM hd{};
  hd.mask = HDI_WIDTH;
  hd.cxy = 40;
  // The refusal must show both in the result and in the unchanged width.
  EXPECT_FALSE(Header_SetItem(header_, 0, &hd));
  EXPECT_EQ(Width(0), 80);
  g_answer = nullptr;
  g_notes.clear();
  EXPECT_TRUE(Header_SetItem(header_, 0, &hd));
  EXPECT_EQ(Width(0), 40);
  auto changed = Only(HDN_ITEMCHANGEDA);
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0].width, 40);
}

}  // namespace
