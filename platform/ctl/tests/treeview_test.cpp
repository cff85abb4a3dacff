// The tree view: building and walking the hierarchy, expanding by message and by the
// user (with Windows' once-only notices for messages), selection by mouse and keys in
// Windows order, check boxes, deletion notices, sorting, geometry, drag start, label
// editing, callbacks and custom draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/commctrl.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "platform/wingdi.h"
#include "platform/winkernel.h"
#include "platform/winres.h"

namespace {

using platform::test::Button;
using platform::test::InjectClick;
using platform::test::InjectKey;
using platform::test::InjectKeyPress;
using platform::test::PumpMessages;

// A copy of one WM_NOTIFY, taken while the notice was being handled because the structures it
// points to belong to the sender. What a field holds depends on code: action is a TVE_ or TVC_
// value for tree notices but the item mask for TVN_GETDISPINFO.
struct Note {
  HWND from = nullptr;
  UINT code = 0;
  UINT action = 0;
  HTREEITEM oldItem = nullptr, newItem = nullptr;
  LPARAM oldParam = 0, newParam = 0;
  UINT newState = 0;
  HTREEITEM caretThen = nullptr;   // the selection when the notice came
  UINT checkThen = 0;              // the check state of newItem/hit item then
  std::string text;
  // Tells a cancelled label edit, which reports a null pointer, from an edit that ended with empty
  // text.
  bool nullText = false;
  DWORD stage = 0;
  int level = 0;
  POINT pt{0, 0};
};

// Notices in order of arrival, shared by all tests in this file. Tests call Reset to drop what
// came before the step they check.
std::vector<Note> g_notes;
// An optional reply for the current test. ParentProc calls it after recording the notice and
// returns its result to the control; while it is empty the reply is 0.
std::function<LRESULT(NMHDR*)> g_answer;

LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg != WM_NOTIFY) return DefWindowProc(hwnd, msg, wParam, lParam);
  auto* nm = reinterpret_cast<NMHDR*>(lParam);
  Note n;
  n.from = nm->hwndFrom;
  n.code = nm->code;
  // Asks the tree during its own notice, which is how a test can see whether the selection had
  // already moved when the notice was sent.
  if (IsWindow(nm->hwndFrom)) n.caretThen = TreeView_GetSelection(nm->hwndFrom);
  switch (nm->code) {
    // These notices share one structure. Deletion fills the old item, so tests on deletion read
    // oldParam.
    case TVN_SELCHANGINGA:
    case TVN_SELCHANGEDA:
    case TVN_ITEMEXPANDINGA:
    case TVN_ITEMEXPANDEDA:
    case TVN_DELETEITEMA:
    case TVN_BEGINDRAGA:
    case TVN_BEGINRDRAGA: {
      auto* tv = reinterpret_cast<NMTREEVIEWA*>(nm);
      n.action = tv->action;
      n.oldItem = tv->itemOld.hItem;
      n.newItem = tv->itemNew.hItem;
      n.oldParam = tv->itemOld.lParam;
      n.newParam = tv->itemNew.lParam;
      n.newState = tv->itemNew.state;
      n.pt = tv->ptDrag;
      break;
    }
    case TVN_BEGINLABELEDITA:
    case TVN_ENDLABELEDITA: {
      auto* di = reinterpret_cast<NMTVDISPINFOA*>(nm);
      n.newItem = di->item.hItem;
      // The pointer is tested before it is copied, since building a string from null is not
      // allowed.
      n.nullText = di->item.pszText == nullptr;
      if (di->item.pszText) n.text = di->item.pszText;
      break;
    }
    case TVN_GETDISPINFOA: {
      auto* di = reinterpret_cast<NMTVDISPINFOA*>(nm);
      n.newItem = di->item.hItem;
      // Records which fields the tree asked for, not an action.
      n.action = di->item.mask;
      n.newParam = di->item.lParam;
      break;
    }
    case NM_CUSTOMDRAW: {
      auto* cd = reinterpret_cast<NMTVCUSTOMDRAW*>(nm);
      n.stage = cd->nmcd.dwDrawStage;
      // For a tree view the item being drawn is identified by its handle, carried in dwItemSpec.
      n.newItem = reinterpret_cast<HTREEITEM>(cd->nmcd.dwItemSpec);
      n.level = cd->iLevel;
      break;
    }
    default: break;
  }
  // Recorded before the reply is worked out, so notices set off by the reply itself come later in
  // the list.
  g_notes.push_back(n);
  if (g_answer) return g_answer(nm);
  // 0 lets a selection or an expansion go ahead, but it turns down the new text of a label edit. A
  // test that wants edited text kept must install its own answer.
  return 0;
}

const char* ParentClass() {
  // The static initialiser registers the class on the first call only; later calls just return the
  // name.
  static bool done = [] {
    WNDCLASSEX wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = ParentProc;
    wc.lpszClassName = "TvTestParent";
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    return RegisterClassEx(&wc) != 0;
  }();
  (void)done;
  return "TvTestParent";
}

// Reduces the log to the order of the chosen codes, repeats included, so drawing and focus notices
// do not disturb a comparison.
std::vector<UINT> Codes(const std::vector<Note>& notes, std::initializer_list<UINT> keep) {
  std::vector<UINT> out;
  for (auto& n : notes)
    if (std::find(keep.begin(), keep.end(), n.code) != keep.end()) out.push_back(n.code);
  return out;
}

// Returns copies, so the result stays usable after Reset has cleared the log.
std::vector<Note> Only(const std::vector<Note>& notes, UINT code) {
  std::vector<Note> out;
  for (auto& n : notes)
    if (n.code == code) out.push_back(n);
  return out;
}

// A key released while its window was already gone can leave the key down in this
// thread's state; start every test with the modifiers up.
void ReleaseModifiers(HWND focus) {
  // The focus goes to a live window first, so that the key-up messages have somewhere to arrive.
  SetFocus(focus);
  // A negative value means the top bit is set, that is, the key is down. The thread's state and
  // the global state can differ, so either one is enough to send a release.
  for (UINT vk : {VK_SHIFT, VK_CONTROL, VK_MENU})
    if (GetKeyState(static_cast<int>(vk)) < 0 || GetAsyncKeyState(static_cast<int>(vk)) < 0) platform::test::InjectKey(vk, false);
  PumpMessages();
}

// The style set most tests use. TVS_DISABLEDRAGDROP keeps a press from turning into a drag, and
// TVS_SHOWSELALWAYS keeps the selection painted without the focus.
constexpr DWORD kScreenTree = TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_DISABLEDRAGDROP | TVS_SHOWSELALWAYS;

// Owns a visible parent window that receives the tree's notices. A test makes its tree with Make,
// fills it with Add or Build, drives it by macros or injected input, and then reads g_notes.
class TreeViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    parent_ = CreateWindowEx(0, ParentClass(), "trees", WS_POPUP | WS_VISIBLE, 60, 60, 420, 360, nullptr, nullptr,
                             nullptr, nullptr);
    ASSERT_NE(parent_, nullptr);
    ReleaseModifiers(parent_);
    Reset();
  }
  void TearDown() override {
    // Cleared before the window goes, because destroying the tree still sends deletion notices and
    // these should not run a finished test's reply.
    g_answer = nullptr;
    if (IsWindow(parent_)) DestroyWindow(parent_);
    PumpMessages();
  }
  void Reset() {
    // Pumps first, so messages already queued are logged and then dropped instead of turning up in
    // the next step.
    PumpMessages();
    g_notes.clear();
  }
  // The width and height include the client edge. Notices from creation are dropped. tree_ is
  // overwritten, so a test that makes several trees destroys each one itself.
  HWND Make(DWORD style, int w = 260, int h = 240) {
    tree_ = CreateWindowEx(WS_EX_CLIENTEDGE, WC_TREEVIEW, "", WS_CHILD | WS_VISIBLE | style, 10, 10, w, h, parent_,
                           reinterpret_cast<HMENU>(200), nullptr, nullptr);
    EXPECT_NE(tree_, nullptr);
    Reset();
    return tree_;
  }
  // after takes an item handle or one of the TVI_ constants. Returns null when the tree refuses
  // the insertion. The handles stay valid until the item is deleted.
  HTREEITEM Add(HTREEITEM parent, const char* text, LPARAM data = 0, HTREEITEM after = TVI_LAST) {
    TVINSERTSTRUCT is{};
    is.hParent = parent;
    is.hInsertAfter = after;
    is.item.mask = TVIF_TEXT | TVIF_PARAM;
    is.item.pszText = const_cast<char*>(text);
    is.item.lParam = data;
    return TreeView_InsertItem(tree_, &is);
  }
  // The result of the query is ignored and the buffer starts zeroed, so an unknown or deleted
  // handle yields an empty string. Tests on stale handles rely on that.
  std::string Text(HTREEITEM h) {
    char buf[128] = {0};
    TVITEM it{};
    it.mask = TVIF_TEXT;
    it.hItem = h;
    it.pszText = buf;
    it.cchTextMax = sizeof buf;
    TreeView_GetItem(tree_, &it);
    return buf;
  }
  // Lists direct children in display order, whether or not the parent is expanded. TVI_ROOT gives
  // the top level.
  std::vector<std::string> Children(HTREEITEM parent) {
    std::vector<std::string> out;
    for (HTREEITEM c = TreeView_GetChild(tree_, parent); c; c = TreeView_GetNextSibling(tree_, c)) out.push_back(Text(c));
    return out;
  }
  // TRUE asks for the label alone, not the full row. An item hidden inside a collapsed one has no
  // rectangle, and the result then stays as initialised.
  RECT TextRect(HTREEITEM h) {
    RECT r{};
    TreeView_GetItemRect(tree_, h, &r, TRUE);
    return r;
  }
  // Item rectangles are in the tree's client coordinates, but injected input and pixel reading
  // need screen ones.
  POINT Screen(int x, int y) {
    POINT p{x, y};
    ClientToScreen(tree_, &p);
    return p;
  }
  void Click(int x, int y, Button b = Button::Left) {
    POINT p = Screen(x, y);
    InjectClick(b, p.x, p.y);
    PumpMessages();
  }
  void ClickText(HTREEITEM h) {
    RECT r = TextRect(h);
    // Three pixels in from the left edge stays on the label even when the text is a single letter.
    Click(r.left + 3, (r.top + r.bottom) / 2);
  }
  void Key(UINT vk) {
    InjectKeyPress(vk);
    PumpMessages();
  }
  // Root A (1) with A1 (11) and A2 (12, which holds A21 (121)), root B (2) with B1 (21).
  void Build() {
    // Each item goes in last among its siblings, so the order is as written. Nothing is expanded
    // yet, so A and B are the visible rows. Tests count on six items in total.
    a_ = Add(TVI_ROOT, "A", 1);
    a1_ = Add(a_, "A1", 11);
    a2_ = Add(a_, "A2", 12);
    a21_ = Add(a2_, "A21", 121);
    b_ = Add(TVI_ROOT, "B", 2);
    b1_ = Add(b_, "B1", 21);
  }

  HWND parent_ = nullptr;
  HWND tree_ = nullptr;
  HTREEITEM a_{}, a1_{}, a2_{}, a21_{}, b_{}, b1_{};
};

// ---- Building and walking ------------------------------------------------------------

TEST_F(TreeViewTest, InsertPlacesFirstLastSortedAndAfterAnItem) {
  Make(kScreenTree);
  HTREEITEM m = Add(TVI_ROOT, "m");
  HTREEITEM z = Add(TVI_ROOT, "z");
  Add(TVI_ROOT, "first", 0, TVI_FIRST);
  Add(TVI_ROOT, "after m", 0, m);
  Add(TVI_ROOT, "Beta", 0, TVI_SORT);  // sorted among what is there: before "first"
  EXPECT_EQ(Children(TVI_ROOT), (std::vector<std::string>{"Beta", "first", "m", "after m", "z"}));
  HTREEITEM kids = Add(z, "k");
  // "c" sorts ahead of the existing "k", and "x" after it.
  Add(z, "c", 0, TVI_SORT);
  Add(z, "x", 0, TVI_SORT);
  EXPECT_EQ(Children(z), (std::vector<std::string>{"c", "k", "x"}));
  // Five items at the top level and three under z.
  EXPECT_EQ(TreeView_GetCount(tree_), 8u);
  // Handles fit in 32 bits and a bad one fails cleanly.
  EXPECT_LE(reinterpret_cast<ULONG_PTR>(kids), 0xFFFFFFFFu);
  // The parent handle is made up. Insertion must return null, and reading the same handle must
  // find no text.
  TVINSERTSTRUCT is{};
  is.hParent = reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(0x7FFFFFF0));
  is.hInsertAfter = TVI_LAST;
  is.item.mask = TVIF_TEXT;
  is.item.pszText = const_cast<char*>("orphan");
  EXPECT_EQ(TreeView_InsertItem(tree_, &is), nullptr);
  EXPECT_EQ(Text(reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(0x7FFFFFF0))), "");
}

TEST_F(TreeViewTest, GetNextItemWalksEveryRelation) {
  Make(kScreenTree);
  Build();
  // With A open and both A2 and B closed, the visible order is A, A1, A2, B. The visible-item
  // cases in the table follow from this, while the sibling, parent and child cases do not depend
  // on it.
  TreeView_Expand(tree_, a_, TVE_EXPAND);
  TreeView_SelectItem(tree_, a2_);
  struct {
    HTREEITEM from;
    UINT code;
    HTREEITEM expected;
  } const cases[] = {
      {nullptr, TVGN_ROOT, a_},         {a_, TVGN_NEXT, b_},           {b_, TVGN_NEXT, nullptr},
      {b_, TVGN_PREVIOUS, a_},          {a1_, TVGN_PARENT, a_},        {a_, TVGN_PARENT, nullptr},
      {a_, TVGN_CHILD, a1_},            {nullptr, TVGN_CHILD, a_},     {a1_, TVGN_CHILD, nullptr},
      {nullptr, TVGN_FIRSTVISIBLE, a_}, {a1_, TVGN_NEXTVISIBLE, a2_},  {a2_, TVGN_NEXTVISIBLE, b_},  // A2 is collapsed
      {b_, TVGN_PREVIOUSVISIBLE, a2_},  {a_, TVGN_PREVIOUSVISIBLE, nullptr},
      {a21_, TVGN_NEXTVISIBLE, nullptr},  // inside a collapsed item: not visible
      {nullptr, TVGN_LASTVISIBLE, b_},  {nullptr, TVGN_CARET, a2_},   {nullptr, TVGN_DROPHILITE, nullptr},
  };
  for (auto& c : cases)
    EXPECT_EQ(TreeView_GetNextItem(tree_, c.from, c.code), c.expected) << Text(c.from) << " code " << c.code;
  // The drop target is kept apart from the selection; the table has just shown that it was null
  // while A2 was selected.
  TreeView_SelectDropTarget(tree_, b1_);
  EXPECT_EQ(TreeView_GetDropHilight(tree_), b1_);
}

TEST_F(TreeViewTest, ItemFieldsGoInAndComeOut) {
  Make(kScreenTree);
  TVINSERTSTRUCT is{};
  is.hParent = TVI_ROOT;
  is.hInsertAfter = TVI_LAST;
  is.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_STATE | TVIF_CHILDREN;
  is.item.pszText = const_cast<char*>("期货");
  is.item.iImage = 2;
  is.item.iSelectedImage = 3;
  is.item.lParam = 4242;
  is.item.state = TVIS_BOLD;
  // stateMask names the bits of state that count. Without TVIS_BOLD here the bold bit above would
  // be ignored.
  is.item.stateMask = TVIS_BOLD;
  is.item.cChildren = 1;
  HTREEITEM h = TreeView_InsertItem(tree_, &is);
  ASSERT_NE(h, nullptr);
  char buf[16];
  TVITEM it{};
  it.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_STATE | TVIF_CHILDREN;
  it.hItem = h;
  it.pszText = buf;
  it.cchTextMax = sizeof buf;
  // Asks for all the state bits; the test then looks at the bold one.
  it.stateMask = 0xFFFF;
  ASSERT_TRUE(TreeView_GetItem(tree_, &it));
  EXPECT_STREQ(buf, "期货");
  EXPECT_EQ(it.iImage, 2);
  EXPECT_EQ(it.iSelectedImage, 3);
  EXPECT_EQ(it.lParam, 4242);
  EXPECT_EQ(it.state & TVIS_BOLD, UINT(TVIS_BOLD));
  EXPECT_EQ(it.cChildren, 1);  // asked for, though it has none yet
  // New value 0 under mask TVIS_BOLD clears that one bit and leaves the others as they are.
  TreeView_SetItemState(tree_, h, 0, TVIS_BOLD);
  EXPECT_EQ(TreeView_GetItemState(tree_, h, TVIS_BOLD), 0u);
  // The record still holds the fields read above; narrowing the mask makes the update touch the
  // text alone.
  it.mask = TVIF_TEXT;
  it.pszText = const_cast<char*>("options");
  ASSERT_TRUE(TreeView_SetItem(tree_, &it));
  EXPECT_EQ(Text(h), "options");
}

// ---- Expanding -----------------------------------------------------------------------

TEST_F(TreeViewTest, MessagesExpandSilentlyOnceExpandedBeforeButTheUserIsAlwaysHeard) {
  Make(kScreenTree);
  Build();
  // Reads g_notes on each call, so it reflects what has arrived since the last Reset.
  auto expandNotices = [] { return Codes(g_notes, {TVN_ITEMEXPANDINGA, TVN_ITEMEXPANDEDA}); };
  // The first expansion of A sends both notices and sets TVIS_EXPANDEDONCE. That bit is what
  // silences the messages further down.
  EXPECT_TRUE(TreeView_Expand(tree_, a_, TVE_EXPAND));
  EXPECT_EQ(expandNotices(), (std::vector<UINT>{TVN_ITEMEXPANDINGA, TVN_ITEMEXPANDEDA}));
  auto first = Only(g_notes, TVN_ITEMEXPANDINGA);
  EXPECT_EQ(first[0].action, UINT(TVE_EXPAND));
  EXPECT_EQ(first[0].newItem, a_);
  EXPECT_EQ(first[0].newParam, 1);
  EXPECT_TRUE(TreeView_GetItemState(tree_, a_, TVIS_EXPANDED | TVIS_EXPANDEDONCE) ==
              UINT(TVIS_EXPANDED | TVIS_EXPANDEDONCE));
  Reset();
  EXPECT_TRUE(TreeView_Expand(tree_, a_, TVE_COLLAPSE));
  // A was just collapsed, so the toggle opens it again. Neither step is reported, because A has
  // been expanded before.
  EXPECT_TRUE(TreeView_Expand(tree_, a_, TVE_TOGGLE));
  EXPECT_TRUE(expandNotices().empty());
  EXPECT_TRUE(TreeView_GetItemState(tree_, a_, TVIS_EXPANDED));
  // A click on the button is the user's: heard every time.
  RECT r = TextRect(a_);
  int indent = TreeView_GetIndent(tree_);
  Reset();
  Click(r.left - indent / 2, (r.top + r.bottom) / 2);  // left of the label: the button
  EXPECT_FALSE(TreeView_GetItemState(tree_, a_, TVIS_EXPANDED));
  EXPECT_EQ(expandNotices(), (std::vector<UINT>{TVN_ITEMEXPANDINGA, TVN_ITEMEXPANDEDA}));
  // A was open, so the click closes it, and the notice says which way it goes.
  EXPECT_EQ(Only(g_notes, TVN_ITEMEXPANDINGA)[0].action, UINT(TVE_COLLAPSE));
  EXPECT_TRUE(Codes(g_notes, {TVN_SELCHANGINGA, NM_CLICK}).empty()) << "a button click selects nothing";
  // The parent may refuse.
  g_answer = [](NMHDR* nm) -> LRESULT { return nm->code == TVN_ITEMEXPANDINGA; };
  // B is used because it has never been expanded. A would send no notice for this message, and so
  // there would be nothing to refuse. A nonzero answer blocks the expansion.
  EXPECT_FALSE(TreeView_Expand(tree_, b_, TVE_EXPAND));
  EXPECT_FALSE(TreeView_GetItemState(tree_, b_, TVIS_EXPANDED));
}

TEST_F(TreeViewTest, CollapsingMovesTheSelectionUpAndResetDeletesTheChildren) {
  Make(kScreenTree);
  Build();
  TreeView_SelectItem(tree_, a21_);  // expands A and A2 to show it
  EXPECT_TRUE(TreeView_GetItemState(tree_, a2_, TVIS_EXPANDED));
  EXPECT_TRUE(TreeView_GetItemState(tree_, a_, TVIS_EXPANDED));
  // Drops the notices of the selection and of the two expansions it caused, so the one change
  // counted below belongs to the collapse.
  Reset();
  TreeView_Expand(tree_, a_, TVE_COLLAPSE);
  EXPECT_EQ(TreeView_GetSelection(tree_), a_);
  auto changed = Only(g_notes, TVN_SELCHANGEDA);
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0].oldItem, a21_);
  EXPECT_EQ(changed[0].newItem, a_);
  Reset();
  // Resetting deletes what is under A2, here A21 with data 121, and clears TVIS_EXPANDEDONCE, so
  // the next expansion of A2 by message would be reported again.
  TreeView_Expand(tree_, a2_, TVE_COLLAPSE | TVE_COLLAPSERESET);
  EXPECT_EQ(TreeView_GetChild(tree_, a2_), nullptr);
  auto deleted = Only(g_notes, TVN_DELETEITEMA);
  ASSERT_EQ(deleted.size(), 1u);
  EXPECT_EQ(deleted[0].oldParam, 121);
  EXPECT_EQ(TreeView_GetItemState(tree_, a2_, TVIS_EXPANDEDONCE), 0u);
  // Six items from Build less A21.
  EXPECT_EQ(TreeView_GetCount(tree_), 5u);
}

TEST_F(TreeViewTest, AnItemMarkedAsHavingChildrenShowsAButtonUntilExpandingFindsNone) {
  Make(kScreenTree);
  TVINSERTSTRUCT is{};
  is.hParent = TVI_ROOT;
  is.hInsertAfter = TVI_LAST;
  is.item.mask = TVIF_TEXT | TVIF_CHILDREN;
  is.item.pszText = const_cast<char*>("Quotes");
  // Claims children without adding any, as a program does when it fills a branch on demand.
  is.item.cChildren = 1;
  HTREEITEM folder = TreeView_InsertItem(tree_, &is);
  HTREEITEM leaf = Add(TVI_ROOT, "leaf");
  RECT r = TextRect(folder);
  int indent = TreeView_GetIndent(tree_);
  TVHITTESTINFO hi{};
  // Half an indent to the left of the label is the middle of the button column, as this tree has
  // no images.
  hi.pt = POINT{r.left - indent / 2, (r.top + r.bottom) / 2};
  EXPECT_EQ(TreeView_HitTest(tree_, &hi), folder);
  EXPECT_EQ(hi.flags, UINT(TVHT_ONITEMBUTTON));
  RECT lr = TextRect(leaf);
  // The same spot beside an item without children is plain indent, which shows that the button
  // comes from the claimed child.
  hi.pt = POINT{lr.left - indent / 2, (lr.top + lr.bottom) / 2};
  TreeView_HitTest(tree_, &hi);
  EXPECT_EQ(hi.flags, UINT(TVHT_ONITEMINDENT));
  // The parent is asked (it could add children now); none came, so the button goes.
  Click(r.left - indent / 2, (r.top + r.bottom) / 2);
  EXPECT_EQ(Only(g_notes, TVN_ITEMEXPANDINGA).size(), 1u);
  TreeView_HitTest(tree_, &hi);
  // Back to the point on the first item, where the button was before the click.
  hi.pt = POINT{r.left - indent / 2, (r.top + r.bottom) / 2};
  TreeView_HitTest(tree_, &hi);
  EXPECT_EQ(hi.flags, UINT(TVHT_ONITEMINDENT));
}

// ---- Selection -----------------------------------------------------------------------

TEST_F(TreeViewTest, AClickIsReportedBeforeTheSelectionMoves) {
  Make(kScreenTree);
  Build();
  TreeView_Expand(tree_, a_, TVE_EXPAND);
  // A known starting selection, so that the notices have a definite old item to report.
  TreeView_SelectItem(tree_, a_);
  Reset();
  ClickText(a2_);
  EXPECT_EQ(TreeView_GetSelection(tree_), a2_);
  // Filtering to these three codes checks their order relative to each other and leaves out
  // notices about focus or drawing.
  EXPECT_EQ(Codes(g_notes, {NM_CLICK, TVN_SELCHANGINGA, TVN_SELCHANGEDA}),
            (std::vector<UINT>{NM_CLICK, TVN_SELCHANGINGA, TVN_SELCHANGEDA}));
  EXPECT_EQ(Only(g_notes, NM_CLICK)[0].caretThen, a_);  // the old selection still holds
  auto changing = Only(g_notes, TVN_SELCHANGINGA)[0];
  EXPECT_EQ(changing.action, UINT(TVC_BYMOUSE));
  EXPECT_EQ(changing.oldItem, a_);
  EXPECT_EQ(changing.newItem, a2_);
  EXPECT_EQ(changing.oldParam, 1);
  EXPECT_EQ(changing.newParam, 12);
  EXPECT_EQ(GetFocus(), tree_);
  // A refusal keeps the selection.
  g_answer = [](NMHDR* nm) -> LRESULT { return nm->code == TVN_SELCHANGINGA; };
  // A nonzero answer to TVN_SELCHANGING blocks the change, so the click on A1 leaves A2 selected.
  ClickText(a1_);
  EXPECT_EQ(TreeView_GetSelection(tree_), a2_);
  // The refusal is lifted first. Otherwise the next click would keep the selection even if it had
  // hit the label.
  g_answer = nullptr;
  // A click right of the label selects nothing in a tree with lines.
  RECT row{};
  // FALSE gives the whole row, whose right end lies beyond a label as short as "A1".
  TreeView_GetItemRect(tree_, a1_, &row, FALSE);
  Click(row.right - 5, row.top + 2);
  EXPECT_EQ(TreeView_GetSelection(tree_), a2_);
}

TEST_F(TreeViewTest, KeysWalkExpandAndCollapse) {
  Make(kScreenTree);
  Build();
  TreeView_SelectItem(tree_, a_);
  SetFocus(tree_);
  Reset();
  // Each row is one key press with the selection and the state of A expected after it. The steps
  // build on each other, so their order matters: End stops at B because B is collapsed and B1 is
  // not shown.
  struct {
    UINT vk;
    HTREEITEM caret;
    bool aExpanded;
  } const steps[] = {
      {VK_RIGHT, a_, true},    // expands
      {VK_RIGHT, a1_, true},   // then goes in
      {VK_DOWN, a2_, true},
      {VK_LEFT, a_, true},     // A2 is collapsed: to the parent
      {VK_LEFT, a_, false},    // collapses
      {VK_DOWN, b_, false},
      {VK_END, b_, false},
      {VK_HOME, a_, false},
      {VK_MULTIPLY, a_, true},  // everything under A opens
  };
  for (auto& s : steps) {
    Key(s.vk);
    EXPECT_EQ(TreeView_GetSelection(tree_), s.caret) << "key " << s.vk;
    EXPECT_EQ(TreeView_GetItemState(tree_, a_, TVIS_EXPANDED) != 0, s.aExpanded) << "key " << s.vk;
  }
  EXPECT_TRUE(TreeView_GetItemState(tree_, a2_, TVIS_EXPANDED));
  // Reset came after the initial selection by message, so the changes left in the log were made by
  // keys.
  for (auto& n : Only(g_notes, TVN_SELCHANGINGA)) EXPECT_EQ(n.action, UINT(TVC_BYKEYBOARD));
  // One notice for each of the nine keys, including those that did not move the selection.
  EXPECT_EQ(Only(g_notes, TVN_KEYDOWN).size(), std::size(steps));
  // Typing finds shown items by their start.
  platform::ManualClock clock;
  platform::test::InjectText("b");
  PumpMessages();
  EXPECT_EQ(TreeView_GetSelection(tree_), b_);
  // The clock has not moved since "b", so this letter joins it and the search is for "b1". B1 is
  // hidden, and the selection stays where it was.
  platform::test::InjectText("1");
  PumpMessages();
  EXPECT_EQ(TreeView_GetSelection(tree_), b_) << "B1 is inside a collapsed item";
  // A long pause ends the search text. Without it "a2" would be added to what was typed before and
  // match nothing.
  clock.AdvanceMs(2000);
  platform::test::InjectText("a2");
  PumpMessages();
  EXPECT_EQ(TreeView_GetSelection(tree_), a2_);
}

TEST_F(TreeViewTest, DoubleClickTogglesUnlessTheParentTakesIt) {
  // Under a manual clock the time between two clicks is what the test says, not what the machine
  // happens to need.
  platform::ManualClock clock;
  Make(kScreenTree);
  Build();
  // 50 ms between the clicks makes them a pair. The 2000 ms afterwards keep the first click of the
  // next pair from being joined to this one.
  auto dbl = [&](HTREEITEM h) {
    ClickText(h);
    clock.AdvanceMs(50);
    ClickText(h);
    clock.AdvanceMs(2000);
  };
  dbl(b_);
  EXPECT_TRUE(TreeView_GetItemState(tree_, b_, TVIS_EXPANDED));
  EXPECT_EQ(Only(g_notes, NM_DBLCLK).size(), 1u);
  // A nonzero answer to NM_DBLCLK tells the tree that the parent has dealt with it, so B keeps the
  // state the first double click gave it.
  g_answer = [](NMHDR* nm) -> LRESULT { return nm->code == NM_DBLCLK; };
  dbl(b_);
  EXPECT_TRUE(TreeView_GetItemState(tree_, b_, TVIS_EXPANDED));
}

// ---- Check boxes ---------------------------------------------------------------------

TEST_F(TreeViewTest, CheckBoxesFlipAfterTheClickNoticeAndWithSpace) {
  Make(kScreenTree | TVS_CHECKBOXES);
  Build();
  TreeView_Expand(tree_, a_, TVE_EXPAND);
  for (HTREEITEM h : {a_, a1_, a2_, b_}) EXPECT_EQ(TreeView_GetCheckState(tree_, h), 0u);
  HWND tree = tree_;
  // Static, so the handler can use it without a capture. The assignments stand apart from the
  // declarations because a static initialiser would not run again if the test were repeated.
  static HTREEITEM watched;
  watched = a1_;
  static UINT stateInClick;
  // 99 is no possible check state here, so reading 0 later also proves that the click notice came.
  stateInClick = 99;
  g_answer = [tree](NMHDR* nm) -> LRESULT {
    if (nm->code == NM_CLICK) stateInClick = TreeView_GetCheckState(tree, watched);
    return 0;
  };
  RECT r = TextRect(a1_);
  // The box is as wide as a small icon and sits directly left of the label, so half that width to
  // the left is its middle.
  int box = GetSystemMetrics(SM_CXSMICON);
  Reset();
  Click(r.left - box / 2, (r.top + r.bottom) / 2);
  EXPECT_EQ(stateInClick, 0u) << "NM_CLICK comes before the box flips";
  EXPECT_EQ(TreeView_GetCheckState(tree_, a1_), 1u);
  EXPECT_NE(TreeView_GetSelection(tree_), a1_) << "the box flips without selecting";
  TVHITTESTINFO hi{};
  hi.pt = POINT{r.left - box / 2, (r.top + r.bottom) / 2};
  TreeView_HitTest(tree_, &hi);
  EXPECT_EQ(hi.flags, UINT(TVHT_ONITEMSTATEICON));
  // A second click on the same spot turns the box off again.
  Click(r.left - box / 2, (r.top + r.bottom) / 2);
  EXPECT_EQ(TreeView_GetCheckState(tree_, a1_), 0u);
  // Space flips the selected item's box.
  TreeView_SelectItem(tree_, a2_);
  SetFocus(tree_);
  Key(VK_SPACE);
  EXPECT_EQ(TreeView_GetCheckState(tree_, a2_), 1u);
  TreeView_SetCheckState(tree_, b_, TRUE);
  EXPECT_EQ(TreeView_GetCheckState(tree_, b_), 1u);
  EXPECT_EQ(ImageList_GetImageCount(TreeView_GetImageList(tree_, TVSIL_STATE)), 3);  // blank, off, on
}

// ---- Deleting and sorting ------------------------------------------------------------

TEST_F(TreeViewTest, DeletingASubtreeReportsEachItemAndMovesTheSelection) {
  Make(kScreenTree);
  Build();
  // Also opens A and A2, and places the selection inside the branch about to be deleted.
  TreeView_SelectItem(tree_, a21_);
  Reset();
  ASSERT_TRUE(TreeView_DeleteItem(tree_, a_));
  std::vector<LPARAM> gone;
  for (auto& n : Only(g_notes, TVN_DELETEITEMA)) gone.push_back(n.oldParam);
  EXPECT_EQ(gone, (std::vector<LPARAM>{11, 121, 12, 1}));  // children before their parent
  // The selected item went away with its branch, so the selection passes to A's next sibling.
  EXPECT_EQ(TreeView_GetSelection(tree_), b_);
  auto sel = Only(g_notes, TVN_SELCHANGEDA);
  // One change for the whole deletion: the selection does not step through A2 or A on its way to
  // B.
  ASSERT_EQ(sel.size(), 1u);
  EXPECT_EQ(sel[0].action, UINT(TVC_UNKNOWN));
  EXPECT_EQ(TreeView_GetCount(tree_), 2u);
  EXPECT_EQ(Text(a1_), "");  // stale handles answer nothing
  TVITEM it{};
  it.mask = TVIF_PARAM;
  it.hItem = a2_;
  EXPECT_FALSE(TreeView_GetItem(tree_, &it));
  EXPECT_FALSE(TreeView_DeleteItem(tree_, a2_));
  Reset();
  EXPECT_TRUE(TreeView_DeleteAllItems(tree_));
  // B and B1 were all that remained.
  EXPECT_EQ(Only(g_notes, TVN_DELETEITEMA).size(), 2u);
  EXPECT_EQ(TreeView_GetCount(tree_), 0u);
  EXPECT_EQ(TreeView_GetSelection(tree_), nullptr);
  // Destroying the window reports what is left.
  Build();
  Reset();
  // Only the tree is destroyed. The parent lives on and can still receive the six deletion
  // notices.
  DestroyWindow(tree_);
  EXPECT_EQ(Only(g_notes, TVN_DELETEITEMA).size(), 6u);
}

TEST_F(TreeViewTest, SortChildrenByTextOrByTheProgramsComparer) {
  Make(kScreenTree);
  HTREEITEM root = Add(TVI_ROOT, "root");
  // The data runs against the alphabet on purpose: by number the order is charlie, bravo, Alpha,
  // delta, so the two kinds of sort cannot be mistaken for each other.
  for (auto [t, d] : std::vector<std::pair<const char*, LPARAM>>{{"delta", 4}, {"Alpha", 3}, {"charlie", 1}, {"bravo", 2}})
    Add(root, t, d);
  // The first child at this point is "delta", taken before any sorting. Its own children go in as
  // z, y so that a recursive sort would show.
  HTREEITEM sub = TreeView_GetChild(tree_, root);
  Add(sub, "z", 2);
  Add(sub, "y", 1);
  ASSERT_TRUE(TreeView_SortChildren(tree_, root, FALSE));
  EXPECT_EQ(Children(root), (std::vector<std::string>{"Alpha", "bravo", "charlie", "delta"}));
  EXPECT_EQ(Children(sub), (std::vector<std::string>{"z", "y"})) << "not recursive";
  TVSORTCB cb{};
  cb.hParent = root;
  // The comparer is given the items' data, not their handles or texts; a negative result puts the
  // first one ahead. It captures nothing, as it must convert to a plain function pointer.
  cb.lpfnCompare = [](LPARAM a, LPARAM b, LPARAM) -> int { return static_cast<int>(a - b); };
  // TRUE sorts the levels below as well, so y with data 1 now comes before z with data 2.
  ASSERT_TRUE(TreeView_SortChildrenCB(tree_, &cb, TRUE));
  EXPECT_EQ(Children(root), (std::vector<std::string>{"charlie", "bravo", "Alpha", "delta"}));
  EXPECT_EQ(Children(sub), (std::vector<std::string>{"y", "z"}));
}

// ---- Geometry and scrolling ----------------------------------------------------------

HIMAGELIST MakeImages(int size, int count) {
  // Builds a list of plain square images, each with a different red part: 0, 60, 120, 180 for
  // four. The caller owns the list and must destroy it.
  HIMAGELIST list = ImageList_Create(size, size, ILC_COLOR32, count, 1);
  HDC dc = CreateCompatibleDC(nullptr);
  for (int i = 0; i < count; ++i) {
    HBITMAP bm = CreateBitmap(size, size, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bm);
    RECT r{0, 0, size, size};
    HBRUSH b = CreateSolidBrush(RGB(60 * i, 90, 160));
    FillRect(dc, &r, b);
    DeleteObject(b);
    // The bitmap has to be out of the device context before ImageList_Add, which cannot use one
    // that is still selected.
    SelectObject(dc, old);
    ImageList_Add(list, bm, nullptr);
    // The list holds its own copy of the pixels by now, so the bitmap can go.
    DeleteObject(bm);
  }
  DeleteDC(dc);
  return list;
}

TEST_F(TreeViewTest, RectanglesAndHitTestsFollowIndentImagesAndLabels) {
  Make(kScreenTree);
  // The 15-pixel size returns in the hit-test table, where one x value is reckoned past the image.
  HIMAGELIST images = MakeImages(15, 4);
  TreeView_SetImageList(tree_, images, TVSIL_NORMAL);
  Build();
  TreeView_Expand(tree_, a_, TVE_EXPAND);
  int indent = TreeView_GetIndent(tree_);
  int h = TreeView_GetItemHeight(tree_);
  EXPECT_GE(h, 16);
  // Without the style for odd heights the default height is even too.
  EXPECT_EQ(h % 2, 0);
  RECT ra = TextRect(a_), ra1 = TextRect(a1_);
  EXPECT_EQ(ra1.left - ra.left, indent);  // one level deeper
  EXPECT_EQ(ra1.top, ra.bottom);
  RECT row{};
  TreeView_GetItemRect(tree_, a1_, &row, FALSE);
  RECT client;
  GetClientRect(tree_, &client);
  EXPECT_EQ(row.left, 0);
  EXPECT_EQ(row.right, client.right);
  EXPECT_EQ(row.top, ra1.top);
  EXPECT_FALSE(TreeView_GetItemRect(tree_, a21_, &row, TRUE)) << "A21 is inside a collapsed item";
  int mid = (ra1.top + ra1.bottom) / 2;
  // Points along the row of A1, each with the part it should hit. The fourth steps left over the
  // 15-pixel image and a gap of 2, then half an indent, and so lands in the column where a button
  // would be.
  struct {
    int x;
    UINT flags;
  } const cases[] = {
      {ra1.left + 2, TVHT_ONITEMLABEL},
      {ra1.right + 3, TVHT_ONITEMRIGHT},
      {ra1.left - 4, TVHT_ONITEMICON},  // the image sits just left of the label
      {ra1.left - 15 - 2 - indent / 2, TVHT_ONITEMINDENT},  // A1 has no children: no button
      {1, TVHT_ONITEMINDENT},
  };
  for (auto& c : cases) {
    TVHITTESTINFO hi{};
    hi.pt = POINT{c.x, mid};
    EXPECT_EQ(TreeView_HitTest(tree_, &hi), a1_) << c.x;
    EXPECT_EQ(hi.flags, c.flags) << c.x;
  }
  TVHITTESTINFO below{};
  // Four rows are shown, and they end well above the bottom of the tree, so no item is under this
  // point.
  below.pt = POINT{10, client.bottom - 2};
  EXPECT_EQ(TreeView_HitTest(tree_, &below), nullptr);
  EXPECT_EQ(below.flags, UINT(TVHT_NOWHERE));
  // Odd heights round down to even unless the style allows them.
  int old = TreeView_SetItemHeight(tree_, 21);
  // The call returns the height in force before it; the 21 asked for becomes 20.
  EXPECT_EQ(old, h);
  EXPECT_EQ(TreeView_GetItemHeight(tree_), 20);
  // -1 restores the default height.
  TreeView_SetItemHeight(tree_, -1);
  EXPECT_EQ(TreeView_GetItemHeight(tree_), h);
  // The tree has to be gone before the check below can show that the list survived it.
  DestroyWindow(tree_);
  EXPECT_EQ(ImageList_GetImageCount(images), 4) << "a tree never destroys the program's image list";
  ImageList_Destroy(images);
}

TEST_F(TreeViewTest, TheLastItemCanBeScrolledToTheTopAsFarAsTheTreeAllows) {
  // Low enough that 30 rows do not fit, which the two assertions on the visible count confirm.
  Make(kScreenTree, 200, 120);
  std::vector<HTREEITEM> items;
  for (int i = 0; i < 30; ++i) items.push_back(Add(TVI_ROOT, ("row " + std::to_string(i)).c_str(), i));
  int visible = static_cast<int>(TreeView_GetVisibleCount(tree_));
  ASSERT_GT(visible, 2);
  ASSERT_LT(visible, 30);
  SCROLLINFO si{sizeof si, SIF_ALL};
  ASSERT_TRUE(GetScrollInfo(tree_, SB_VERT, &si));
  // The range counts rows from 0, so 29 is the last, and one page is the number of rows fully in
  // view.
  EXPECT_EQ(si.nMax, 29);
  EXPECT_EQ(si.nPage, UINT(visible));
  // The screen tree's start: the last item selected and scrolled to the top.
  TreeView_SelectItem(tree_, items.back());
  TreeView_Select(tree_, items.back(), TVGN_FIRSTVISIBLE);
  // The tree does not scroll beyond the last row, so the top row can be at most 30 less the
  // visible count. With 6 in view that would be row 24.
  EXPECT_EQ(TreeView_GetFirstVisible(tree_), items[30 - visible]);
  TreeView_Select(tree_, items[5], TVGN_FIRSTVISIBLE);
  EXPECT_EQ(TreeView_GetFirstVisible(tree_), items[5]);
  EXPECT_TRUE(TreeView_EnsureVisible(tree_, items[2]));
  // Row 2 lay above the view, so the tree scrolls up just until it is the top row.
  EXPECT_EQ(TreeView_GetFirstVisible(tree_), items[2]);
  EXPECT_FALSE(TreeView_EnsureVisible(tree_, items[3])) << "already in view";
  // One line down from row 2 puts row 3 at the top.
  SendMessage(tree_, WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(TreeView_GetFirstVisible(tree_), items[3]);
  SendMessage(tree_, WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(TreeView_GetFirstVisible(tree_), items[30 - visible]);
  // Selecting an item inside collapsed ones opens them.
  HTREEITEM deep = Add(items[0], "deep");
  HTREEITEM deeper = Add(deep, "deeper");
  TreeView_SelectItem(tree_, deeper);
  EXPECT_TRUE(TreeView_GetItemState(tree_, items[0], TVIS_EXPANDED));
  EXPECT_TRUE(TreeView_GetItemState(tree_, deep, TVIS_EXPANDED));
  // The view was at the bottom, and the item now lies above it, so scrolling up stops as soon as
  // it becomes the top row.
  EXPECT_EQ(TreeView_GetFirstVisible(tree_), deeper);
}

// ---- Dragging ------------------------------------------------------------------------

TEST_F(TreeViewTest, MovingThePressedMouseStartsADragUnlessDisabled) {
  // Runs the same gesture twice: first in a tree that allows dragging, then in one whose style
  // forbids it.
  for (DWORD style : {DWORD(TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT), kScreenTree}) {
    Make(style);
    Build();
    RECT r = TextRect(b_);
    POINT a = Screen(r.left + 3, (r.top + r.bottom) / 2);
    Reset();
    platform::test::InjectMouseButton(Button::Left, true, a.x, a.y);
    // 20 by 10 pixels is meant to exceed the system's drag distance. The pump comes before the
    // release, so the tree sees the movement while the button is still down.
    platform::test::InjectMouseMove(a.x + 20, a.y + 10);
    PumpMessages();
    platform::test::InjectMouseButton(Button::Left, false, a.x + 20, a.y + 10);
    PumpMessages();
    auto drags = Only(g_notes, TVN_BEGINDRAGA);
    if (style & TVS_DISABLEDRAGDROP) {
      EXPECT_TRUE(drags.empty());
    } else {
      ASSERT_EQ(drags.size(), 1u);
      EXPECT_EQ(drags[0].newItem, b_);
      EXPECT_EQ(drags[0].newParam, 2);
      // The notice carries the point where the button went down, in client coordinates, not the
      // point the mouse had reached.
      EXPECT_EQ(drags[0].pt.x, r.left + 3);
      EXPECT_TRUE(Only(g_notes, NM_CLICK).empty()) << "a drag is no click";
      HIMAGELIST image = TreeView_CreateDragImage(tree_, b_);
      ASSERT_NE(image, nullptr);
      EXPECT_EQ(ImageList_GetImageCount(image), 1);
      // The drag image is a new list that belongs to the caller.
      ImageList_Destroy(image);
    }
    // The next round overwrites tree_, so this tree is removed here.
    DestroyWindow(tree_);
  }
}

// ---- Label editing -------------------------------------------------------------------

TEST_F(TreeViewTest, LabelEditingOffersTheEditBeforeShowingItAndKeepsAcceptedText) {
  WNDCLASSEX wc{sizeof wc};
  // Label editing creates a child of the Edit class; checking that first gives a clear message
  // when the class is the cause.
  ASSERT_TRUE(GetClassInfoEx(nullptr, "Edit", &wc)) << "the Edit class is not registered";
  Make(kScreenTree | TVS_EDITLABELS);
  Build();
  HWND tree = tree_;
  // Static so that the handler can set and read them; they are assigned anew below for each run of
  // the test.
  static HWND editSeen;
  static bool accept;
  editSeen = nullptr;
  accept = true;
  // Replies to both ends of an edit: 0 at the start lets it begin, and at the end accept decides
  // whether the new text is kept.
  g_answer = [tree](NMHDR* nm) -> LRESULT {
    if (nm->code == TVN_BEGINLABELEDITA) {
      editSeen = TreeView_GetEditControl(tree);  // programs limit the text here
      if (editSeen) SendMessage(editSeen, EM_LIMITTEXT, 8, 0);
    }
    return nm->code == TVN_ENDLABELEDITA ? accept : 0;
  };
  HWND edit = TreeView_EditLabel(tree_, b_);
  ASSERT_NE(edit, nullptr);
  // The control existed when the opening notice was sent and is the same one the call returned.
  EXPECT_EQ(editSeen, edit);
  EXPECT_EQ(TreeView_GetSelection(tree_), b_);
  EXPECT_EQ(GetFocus(), edit);
  SetWindowText(edit, "行情");
  // Return ends the edit and offers the text to the parent; the edit window is gone once the key
  // has been handled.
  Key(VK_RETURN);
  EXPECT_FALSE(IsWindow(edit));
  EXPECT_EQ(Text(b_), "行情");
  auto end = Only(g_notes, TVN_ENDLABELEDITA);
  ASSERT_EQ(end.size(), 1u);
  EXPECT_EQ(end[0].newItem, b_);
  EXPECT_EQ(end[0].text, "行情");
  EXPECT_EQ(GetFocus(), tree_);
  Reset();
  edit = TreeView_EditLabel(tree_, a_);
  SetWindowText(edit, "nope");
  // TRUE cancels. accept is still true at this point, so "A" stays because the notice carries a
  // null text and not because the parent refused.
  ASSERT_TRUE(TreeView_EndEditLabelNow(tree_, TRUE));
  end = Only(g_notes, TVN_ENDLABELEDITA);
  ASSERT_EQ(end.size(), 1u);
  EXPECT_TRUE(end[0].nullText);
  EXPECT_EQ(Text(a_), "A");
  // Now the edit ends normally with text, and the parent's answer alone keeps the old label.
  accept = false;
  edit = TreeView_EditLabel(tree_, a_);
  SetWindowText(edit, "refused");
  Key(VK_RETURN);
  EXPECT_EQ(Text(a_), "A");
}

// ---- Callbacks and drawing -----------------------------------------------------------

TEST_F(TreeViewTest, CallbackItemsAreAskedForOnlyWhenShown) {
  Make(kScreenTree, 200, 100);
  // Static because the tree reads the text through the pointer after the handler has returned.
  // Each answer overwrites the last.
  static char buf[32];
  g_answer = [](NMHDR* nm) -> LRESULT {
    if (nm->code == TVN_GETDISPINFOA) {
      auto* di = reinterpret_cast<NMTVDISPINFOA*>(nm);
      if (di->item.mask & TVIF_TEXT) {
        std::snprintf(buf, sizeof buf, "node %ld", static_cast<long>(di->item.lParam));
        di->item.pszText = buf;
      }
      // Odd numbers claim children and even ones do not, so item 7 must report 1.
      if (di->item.mask & TVIF_CHILDREN) di->item.cChildren = di->item.lParam % 2;
    }
    return 0;
  };
  std::vector<HTREEITEM> items;
  for (int i = 0; i < 40; ++i) {
    TVINSERTSTRUCT is{};
    is.hParent = TVI_ROOT;
    is.hInsertAfter = TVI_LAST;
    is.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN;
    is.item.pszText = LPSTR_TEXTCALLBACK;
    is.item.cChildren = I_CHILDRENCALLBACK;
    is.item.lParam = i;
    items.push_back(TreeView_InsertItem(tree_, &is));
  }
  // Drops questions asked while the items were added, so those counted below come from painting.
  Reset();
  InvalidateRect(tree_, nullptr, TRUE);
  // Paints at once instead of waiting for the message loop, so the notices are in the log on
  // return.
  UpdateWindow(tree_);
  int visible = static_cast<int>(TreeView_GetVisibleCount(tree_));
  LPARAM highest = -1;
  for (auto& n : Only(g_notes, TVN_GETDISPINFOA)) highest = std::max(highest, n.newParam);
  // Rows start at 0, so the last fully visible one is one less than the count. One more row may be
  // partly in view and is allowed by the upper bound.
  EXPECT_GE(highest, visible - 1);
  EXPECT_LE(highest, visible);
  // Item 33 is far below the view; reading its text asks the parent on the spot.
  EXPECT_EQ(Text(items[33]), "node 33");
  TVITEM it{};
  it.mask = TVIF_CHILDREN;
  it.hItem = items[7];
  TreeView_GetItem(tree_, &it);
  EXPECT_EQ(it.cChildren, 1);
}

// Reads the colour from the screen at a client position, so the window must have been painted
// before the call.
COLORREF PixelAt(HWND h, int x, int y) {
  POINT p{x, y};
  ClientToScreen(h, &p);
  return platform::test::ReadPixel(p.x, p.y);
}

TEST_F(TreeViewTest, CustomDrawSeesEachItemWithItsLevelAndColoursIt) {
  Make(kScreenTree);
  Build();
  TreeView_Expand(tree_, a_, TVE_EXPAND);
  HWND tree = tree_;
  static HTREEITEM red;
  red = a1_;
  g_answer = [tree](NMHDR* nm) -> LRESULT {
    // Other notices keep the default answer of 0, which leaves the tree's behaviour alone.
    if (nm->code != NM_CUSTOMDRAW || nm->hwndFrom != tree) return 0;
    auto* cd = reinterpret_cast<NMTVCUSTOMDRAW*>(nm);
    // Item stages come only when this is the answer. Before this handler was installed the parent
    // answered 0, so no earlier painting can have added items to the list below.
    if (cd->nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
    if (cd->nmcd.dwDrawStage == CDDS_ITEMPREPAINT && reinterpret_cast<HTREEITEM>(cd->nmcd.dwItemSpec) == red)
      cd->clrTextBk = RGB(255, 0, 0);
    // The tree goes on to draw the item itself, using the background colour just changed.
    return CDRF_DODEFAULT;
  };
  InvalidateRect(tree_, nullptr, TRUE);
  UpdateWindow(tree_);
  std::vector<std::pair<HTREEITEM, int>> items;
  for (auto& n : Only(g_notes, NM_CUSTOMDRAW))
    if (n.stage == CDDS_ITEMPREPAINT) items.emplace_back(n.newItem, n.level);
  // The four rows in view from top to bottom with their depth. A21 and B1 are hidden and therefore
  // not drawn.
  std::vector<std::pair<HTREEITEM, int>> expected{{a_, 0}, {a1_, 1}, {a2_, 1}, {b_, 0}};
  EXPECT_EQ(items, expected);
  RECT r = TextRect(a1_);
  // Two pixels in from the right edge of the label and halfway down, where background is expected
  // and not a letter.
  EXPECT_EQ(PixelAt(tree_, r.right - 2, (r.top + r.bottom) / 2), RGB(255, 0, 0));
  RECT r2 = TextRect(a2_);
  EXPECT_EQ(PixelAt(tree_, r2.right - 2, (r2.top + r2.bottom) / 2), GetSysColor(COLOR_WINDOW));
  // The selection shows in the highlight colour while the tree has the focus.
  g_answer = nullptr;
  TreeView_SelectItem(tree_, a2_);
  SetFocus(tree_);
  // The focus and selection changes have marked rows for repainting, and this makes them visible
  // before the pixel is read.
  UpdateWindow(tree_);
  EXPECT_EQ(PixelAt(tree_, r2.right - 2, (r2.top + r2.bottom) / 2), GetSysColor(COLOR_HIGHLIGHT));
  // Without the focus the selected row stays marked, but in the button face colour.
  SetFocus(parent_);
  UpdateWindow(tree_);
  EXPECT_EQ(PixelAt(tree_, r2.right - 2, (r2.top + r2.bottom) / 2), GetSysColor(COLOR_BTNFACE)) << "TVS_SHOWSELALWAYS";
  // The program's colours; CLR_DEFAULT (-1) goes back to the system's.
  EXPECT_EQ(TreeView_SetBkColor(tree_, RGB(1, 2, 3)), static_cast<COLORREF>(-1));
  UpdateWindow(tree_);
  RECT client;
  GetClientRect(tree_, &client);
  // Near the bottom right corner, below the last row, so this is the tree's own background.
  EXPECT_EQ(PixelAt(tree_, client.right - 3, client.bottom - 3), RGB(1, 2, 3));
  EXPECT_EQ(TreeView_GetBkColor(tree_), RGB(1, 2, 3));
  // Back to the default, after which the system's window colour must appear at the same pixel.
  TreeView_SetBkColor(tree_, static_cast<COLORREF>(-1));
  UpdateWindow(tree_);
  EXPECT_EQ(PixelAt(tree_, client.right - 3, client.bottom - 3), GetSysColor(COLOR_WINDOW));
}

}  // namespace
