// The list view: items and columns through messages, selection by mouse and keys in the
// order Windows notifies, virtual lists that ask only for the rows they show, check boxes,
// header tracking forwarded to the parent, owner-draw and custom draw, label editing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/commctrl.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "platform/wingdi.h"
#include "platform/winfile.h"
#include "platform/winkernel.h"
#include "platform/winres.h"

namespace {

using platform::test::Button;
using platform::test::InjectClick;
using platform::test::InjectKey;
using platform::test::InjectKeyPress;
using platform::test::PumpMessages;

struct Note {
  HWND from = nullptr;
  UINT code = 0;
  int item = -1;
  int sub = 0;
  UINT newState = 0, oldState = 0, changed = 0;
  int iFrom = 0, iTo = 0;
  UINT mask = 0;
  DWORD stage = 0;
  std::string text;
  bool nullText = false;
};

std::vector<Note> g_notes;
std::function<LRESULT(NMHDR*)> g_answer;
std::function<void(const DRAWITEMSTRUCT*)> g_drawItem;
int g_measureHeight = 0;
std::vector<std::pair<UINT, int>> g_measured;  // CtlType, height offered

LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_NOTIFY: {
      auto* nm = reinterpret_cast<NMHDR*>(lParam);
      Note n;
      n.from = nm->hwndFrom;
      n.code = nm->code;
      switch (nm->code) {
        case LVN_ITEMCHANGING:
        case LVN_ITEMCHANGED:
        case LVN_INSERTITEM:
        case LVN_DELETEITEM:
        case LVN_DELETEALLITEMS:
        case LVN_COLUMNCLICK:
        case LVN_BEGINDRAG:
        case LVN_BEGINRDRAG: {
          auto* lv = reinterpret_cast<NMLISTVIEW*>(nm);
          n.item = lv->iItem;
          n.sub = lv->iSubItem;
          n.newState = lv->uNewState;
          n.oldState = lv->uOldState;
          n.changed = lv->uChanged;
          break;
        }
        case NM_CLICK:
        case NM_DBLCLK:
        case NM_RCLICK:
        case LVN_ITEMACTIVATE: {
          if (nm->hwndFrom && GetParent(nm->hwndFrom) == hwnd) {
            auto* ia = reinterpret_cast<NMITEMACTIVATE*>(nm);
            n.item = ia->iItem;
            n.sub = ia->iSubItem;
          }
          break;
        }
        case LVN_GETDISPINFOA: {
          auto* di = reinterpret_cast<NMLVDISPINFOA*>(nm);
          n.item = di->item.iItem;
          n.sub = di->item.iSubItem;
          n.mask = di->item.mask;
          break;
        }
        case LVN_ODCACHEHINT: {
          auto* ch = reinterpret_cast<NMLVCACHEHINT*>(nm);
          n.iFrom = ch->iFrom;
          n.iTo = ch->iTo;
          break;
        }
        case LVN_ODSTATECHANGED: {
          auto* os = reinterpret_cast<NMLVODSTATECHANGE*>(nm);
          n.iFrom = os->iFrom;
          n.iTo = os->iTo;
          n.newState = os->uNewState;
          n.oldState = os->uOldState;
          break;
        }
        case LVN_BEGINLABELEDITA:
        case LVN_ENDLABELEDITA: {
          auto* di = reinterpret_cast<NMLVDISPINFOA*>(nm);
          n.item = di->item.iItem;
          n.nullText = di->item.pszText == nullptr;
          if (di->item.pszText) n.text = di->item.pszText;
          break;
        }
        case NM_CUSTOMDRAW: {
          auto* cd = reinterpret_cast<NMCUSTOMDRAW*>(nm);
          n.stage = cd->dwDrawStage;
          n.item = static_cast<int>(cd->dwItemSpec);
          if ((cd->dwDrawStage & CDDS_SUBITEM)) n.sub = reinterpret_cast<NMLVCUSTOMDRAW*>(nm)->iSubItem;
          break;
        }
        case HDN_BEGINTRACKA:
        case HDN_ENDTRACKA:
        case HDN_ITEMCHANGINGA:
        case HDN_ITEMCHANGEDA:
        case HDN_ITEMCLICKA: {
          auto* hn = reinterpret_cast<NMHEADERA*>(nm);
          n.item = hn->iItem;
          if (hn->pitem && (hn->pitem->mask & HDI_WIDTH)) n.iTo = hn->pitem->cxy;
          break;
        }
        default: break;
      }
      g_notes.push_back(n);
      if (g_answer) return g_answer(nm);
      return 0;
    }
    case WM_DRAWITEM:
      if (g_drawItem) g_drawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_MEASUREITEM: {
      auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      g_measured.emplace_back(mis->CtlType, static_cast<int>(mis->itemHeight));
      if (g_measureHeight) mis->itemHeight = static_cast<UINT>(g_measureHeight);
      return TRUE;
    }
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

const char* ParentClass() {
  static bool done = [] {
    WNDCLASSEX wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = ParentProc;
    wc.lpszClassName = "LvTestParent";
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    return RegisterClassEx(&wc) != 0;
  }();
  (void)done;
  return "LvTestParent";
}

std::vector<UINT> Codes(const std::vector<Note>& notes, std::initializer_list<UINT> keep) {
  std::vector<UINT> out;
  for (auto& n : notes)
    if (std::find(keep.begin(), keep.end(), n.code) != keep.end()) out.push_back(n.code);
  return out;
}

std::vector<Note> Only(const std::vector<Note>& notes, UINT code) {
  std::vector<Note> out;
  for (auto& n : notes)
    if (n.code == code) out.push_back(n);
  return out;
}

// A key released while its window was already gone can leave the key down in this
// thread's state; start every test with the modifiers up.
void ReleaseModifiers(HWND focus) {
  SetFocus(focus);
  for (UINT vk : {VK_SHIFT, VK_CONTROL, VK_MENU})
    if (GetKeyState(static_cast<int>(vk)) < 0 || GetAsyncKeyState(static_cast<int>(vk)) < 0) platform::test::InjectKey(vk, false);
  PumpMessages();
}

std::set<int> RowsAsked(const std::vector<Note>& notes) {
  std::set<int> rows;
  for (auto& n : notes)
    if (n.code == LVN_GETDISPINFOA) rows.insert(n.item);
  return rows;
}

class ListViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    parent_ = CreateWindowEx(0, ParentClass(), "lists", WS_POPUP | WS_VISIBLE, 40, 40, 460, 340, nullptr, nullptr,
                             nullptr, nullptr);
    ASSERT_NE(parent_, nullptr);
    ReleaseModifiers(parent_);
    Reset();
  }
  void TearDown() override {
    g_answer = nullptr;
    g_drawItem = nullptr;
    g_measureHeight = 0;
    if (IsWindow(parent_)) DestroyWindow(parent_);
    PumpMessages();
  }
  void Reset() {
    PumpMessages();
    g_notes.clear();
    g_measured.clear();
  }
  HWND Make(DWORD style, int w = 300, int h = 200, DWORD ex = 0) {
    list_ = CreateWindowEx(WS_EX_CLIENTEDGE, WC_LISTVIEW, "", WS_CHILD | WS_VISIBLE | style, 10, 10, w, h, parent_,
                           reinterpret_cast<HMENU>(100), nullptr, nullptr);
    EXPECT_NE(list_, nullptr);
    if (ex) ListView_SetExtendedListViewStyle(list_, ex);
    Reset();
    return list_;
  }
  void AddColumns(std::initializer_list<std::pair<const char*, int>> cols) {
    int i = 0;
    for (auto& c : cols) {
      LVCOLUMN col{};
      col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
      col.pszText = const_cast<char*>(c.first);
      col.cx = c.second;
      col.fmt = LVCFMT_LEFT;
      EXPECT_EQ(ListView_InsertColumn(list_, i, &col), i);
      ++i;
    }
  }
  int AddItem(const char* text, LPARAM data = 0, int at = INT_MAX) {
    LVITEM it{};
    it.mask = LVIF_TEXT | LVIF_PARAM;
    it.iItem = at == INT_MAX ? ListView_GetItemCount(list_) : at;
    it.pszText = const_cast<char*>(text);
    it.lParam = data;
    return ListView_InsertItem(list_, &it);
  }
  void SetText(int i, int sub, const char* text) { ListView_SetItemText(list_, i, sub, const_cast<char*>(text)); }
  std::string Text(int i, int sub = 0) {
    char buf[256] = {0};
    ListView_GetItemText(list_, i, sub, buf, sizeof buf);
    return buf;
  }
  RECT ItemRect(int i, int code = LVIR_BOUNDS) {
    RECT r{};
    ListView_GetItemRect(list_, i, &r, code);
    return r;
  }
  POINT Screen(HWND h, int x, int y) {
    POINT p{x, y};
    ClientToScreen(h, &p);
    return p;
  }
  // A click in the list's client coordinates, with Shift and/or Control held.
  void Click(int x, int y, UINT keys = 0, Button b = Button::Left) {
    if (keys & MK_SHIFT) InjectKey(VK_SHIFT, true);
    if (keys & MK_CONTROL) InjectKey(VK_CONTROL, true);
    POINT p = Screen(list_, x, y);
    InjectClick(b, p.x, p.y);
    PumpMessages();
    if (keys & MK_CONTROL) InjectKey(VK_CONTROL, false);
    if (keys & MK_SHIFT) InjectKey(VK_SHIFT, false);
    PumpMessages();
  }
  void ClickItem(int i, UINT keys = 0) {
    RECT r = ItemRect(i, LVIR_LABEL);
    Click(r.left + 3, (r.top + r.bottom) / 2, keys);
  }
  void Key(UINT vk, UINT keys = 0) {
    if (keys & MK_SHIFT) InjectKey(VK_SHIFT, true);
    if (keys & MK_CONTROL) InjectKey(VK_CONTROL, true);
    InjectKeyPress(vk);
    if (keys & MK_CONTROL) InjectKey(VK_CONTROL, false);
    if (keys & MK_SHIFT) InjectKey(VK_SHIFT, false);
    PumpMessages();
  }
  std::vector<int> Selected() {
    std::vector<int> out;
    for (int i = ListView_GetNextItem(list_, -1, LVNI_SELECTED); i >= 0; i = ListView_GetNextItem(list_, i, LVNI_SELECTED))
      out.push_back(i);
    return out;
  }
  int Focused() { return ListView_GetNextItem(list_, -1, LVNI_FOCUSED); }
  void Fill(int n, const char* prefix = "item") {
    for (int i = 0; i < n; ++i) {
      std::string t = prefix + std::to_string(i);
      AddItem(t.c_str(), 1000 + i);
    }
  }

  HWND parent_ = nullptr;
  HWND list_ = nullptr;
};

// ---- Items and columns ---------------------------------------------------------------

TEST_F(ListViewTest, ItemsAndSubItemsKeepTheirTextsThroughInsertsAndDeletes) {
  Make(LVS_REPORT);
  AddColumns({{"代码", 80}, {"名称", 120}, {"价格", 60}});
  EXPECT_EQ(AddItem("IF2501", 1), 0);
  EXPECT_EQ(AddItem("cu2502", 2), 1);
  EXPECT_EQ(AddItem("中证500", 3, 0), 0);  // in front
  SetText(0, 1, "股指");
  SetText(2, 2, "75210");
  ASSERT_EQ(ListView_GetItemCount(list_), 3);
  EXPECT_EQ(Text(0), "中证500");
  EXPECT_EQ(Text(0, 1), "股指");
  EXPECT_EQ(Text(1), "IF2501");
  EXPECT_EQ(Text(2, 2), "75210");
  EXPECT_EQ(Text(1, 2), "");
  // A short buffer gets a terminated prefix that never ends inside a character.
  char small[4];
  ListView_GetItemText(list_, 0, 0, small, sizeof small);
  EXPECT_STREQ(small, "中");
  auto inserted = Only(g_notes, LVN_INSERTITEM);
  ASSERT_EQ(inserted.size(), 3u);
  EXPECT_EQ(inserted[2].item, 0);

  Reset();
  EXPECT_TRUE(ListView_DeleteItem(list_, 1));
  auto deleted = Only(g_notes, LVN_DELETEITEM);
  ASSERT_EQ(deleted.size(), 1u);
  EXPECT_EQ(deleted[0].item, 1);
  EXPECT_EQ(Text(1), "cu2502");
  EXPECT_EQ(Text(1, 2), "75210");
  EXPECT_FALSE(ListView_DeleteItem(list_, 5));

  // A column in the middle moves the sub-items after it.
  LVCOLUMN col{};
  col.mask = LVCF_TEXT | LVCF_WIDTH;
  col.pszText = const_cast<char*>("交易所");
  col.cx = 50;
  EXPECT_EQ(ListView_InsertColumn(list_, 1, &col), 1);
  EXPECT_EQ(Text(0, 2), "股指");
  EXPECT_EQ(Text(1, 3), "75210");
  EXPECT_TRUE(ListView_DeleteColumn(list_, 1));
  EXPECT_EQ(Text(0, 1), "股指");
  char title[32] = {0};
  col.mask = LVCF_TEXT | LVCF_WIDTH;
  col.pszText = title;
  col.cchTextMax = sizeof title;
  ASSERT_TRUE(ListView_GetColumn(list_, 1, &col));
  EXPECT_STREQ(title, "名称");
  EXPECT_EQ(col.cx, 120);
}

TEST_F(ListViewTest, SortStylesPlaceNewItemsCaseInsensitively) {
  struct {
    DWORD style;
    std::vector<std::string> expected;
  } const cases[] = {
      {LVS_SORTASCENDING, {"apple", "Banana", "cherry", "Date"}},
      {LVS_SORTDESCENDING, {"Date", "cherry", "Banana", "apple"}},
      {0, {"cherry", "apple", "Date", "Banana"}},
  };
  for (auto& c : cases) {
    Make(LVS_REPORT | c.style);
    AddColumns({{"name", 100}});
    for (const char* t : {"cherry", "apple", "Date", "Banana"}) AddItem(t);
    std::vector<std::string> got;
    for (int i = 0; i < ListView_GetItemCount(list_); ++i) got.push_back(Text(i));
    EXPECT_EQ(got, c.expected) << std::hex << c.style;
    DestroyWindow(list_);
  }
}

TEST_F(ListViewTest, FindItemMatchesByTextPrefixOrDataAndWraps) {
  Make(LVS_REPORT);
  AddColumns({{"name", 100}});
  for (const char* t : {"rb2505", "RU2509", "rb2510", "中证1000", "IF"}) AddItem(t, std::strlen(t) * 10);
  struct {
    UINT flags;
    const char* text;
    LPARAM data;
    int start;
    int expected;
  } const cases[] = {
      {LVFI_STRING, "ru2509", 0, -1, 1},          // whole text, case-insensitive
      {LVFI_STRING, "rb25", 0, -1, -1},           // a prefix is not a whole text
      {LVFI_PARTIAL | LVFI_STRING, "rb25", 0, -1, 0},
      {LVFI_PARTIAL | LVFI_STRING, "rb25", 0, 0, 2},   // the search starts after start
      {LVFI_PARTIAL | LVFI_STRING, "rb25", 0, 2, -1},
      {LVFI_PARTIAL | LVFI_STRING | LVFI_WRAP, "rb25", 0, 2, 0},
      {LVFI_PARTIAL | LVFI_STRING, "中证", 0, -1, 3},
      {LVFI_PARAM, nullptr, 20, -1, 4},
      {LVFI_PARAM, nullptr, 99, -1, -1},
  };
  for (auto& c : cases) {
    LVFINDINFO fi{};
    fi.flags = c.flags;
    fi.psz = c.text;
    fi.lParam = c.data;
    EXPECT_EQ(ListView_FindItem(list_, c.start, &fi), c.expected) << (c.text ? c.text : "param") << " " << c.start;
  }
}

TEST_F(ListViewTest, GetNextItemFollowsStatesAndDirections) {
  Make(LVS_REPORT);
  AddColumns({{"name", 100}});
  Fill(6);
  ListView_SetItemState(list_, 1, LVIS_SELECTED, LVIS_SELECTED);
  ListView_SetItemState(list_, 4, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  ListView_SetItemState(list_, 3, LVIS_CUT, LVIS_CUT);
  struct {
    int start;
    UINT flags;
    int expected;
  } const cases[] = {
      {-1, LVNI_ALL, 0},          {2, LVNI_ALL, 3},
      {-1, LVNI_SELECTED, 1},     {1, LVNI_SELECTED, 4},     {4, LVNI_SELECTED, -1},
      {-1, LVNI_FOCUSED, 4},      {-1, LVNI_CUT, 3},
      {-1, LVNI_SELECTED | LVNI_FOCUSED, 4},
      {4, LVNI_ABOVE, 3},         {4, LVNI_BELOW, 5},        {5, LVNI_BELOW, -1},
      {4, LVNI_ABOVE | LVNI_SELECTED, 1},
  };
  for (auto& c : cases)
    EXPECT_EQ(ListView_GetNextItem(list_, c.start, c.flags), c.expected) << c.start << " " << std::hex << c.flags;
  EXPECT_EQ(ListView_GetSelectedCount(list_), 2u);
  EXPECT_EQ(ListView_GetItemState(list_, 4, LVIS_SELECTED | LVIS_FOCUSED | LVIS_CUT), UINT(LVIS_SELECTED | LVIS_FOCUSED));
  // One focus at a time: focusing 2 takes it from 4.
  ListView_SetItemState(list_, 2, LVIS_FOCUSED, LVIS_FOCUSED);
  EXPECT_EQ(Focused(), 2);
  EXPECT_EQ(ListView_GetItemState(list_, 4, LVIS_FOCUSED), 0u);
  // Index -1 reaches every item.
  ListView_SetItemState(list_, -1, 0, LVIS_SELECTED);
  EXPECT_EQ(ListView_GetSelectedCount(list_), 0u);
}

TEST_F(ListViewTest, SortItemsUsesItemDataAndKeepsTheFocusOnItsItem) {
  Make(LVS_REPORT);
  AddColumns({{"name", 100}});
  for (LPARAM d : {30, 10, 40, 20}) AddItem(("v" + std::to_string(d)).c_str(), d);
  ListView_SetItemState(list_, 0, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);  // v30
  PFNLVCOMPARE byData = [](LPARAM a, LPARAM b, LPARAM dir) -> int { return static_cast<int>(dir * (a - b)); };
  ASSERT_TRUE(ListView_SortItems(list_, byData, -1));
  std::vector<std::string> got;
  for (int i = 0; i < 4; ++i) got.push_back(Text(i));
  EXPECT_EQ(got, (std::vector<std::string>{"v40", "v30", "v20", "v10"}));
  EXPECT_EQ(Focused(), 1);
  EXPECT_EQ(Selected(), std::vector<int>{1});
  // The indexed form hands out the places the items had before the sort.
  static HWND target;
  target = list_;
  PFNLVCOMPARE byText = [](LPARAM a, LPARAM b, LPARAM) -> int {
    char x[16], y[16];
    ListView_GetItemText(target, static_cast<int>(a), 0, x, sizeof x);
    ListView_GetItemText(target, static_cast<int>(b), 0, y, sizeof y);
    return std::strcmp(x, y);
  };
  ASSERT_TRUE(ListView_SortItemsEx(list_, byText, 0));
  got.clear();
  for (int i = 0; i < 4; ++i) got.push_back(Text(i));
  EXPECT_EQ(got, (std::vector<std::string>{"v10", "v20", "v30", "v40"}));
  // A comparer that contradicts itself leaves every item in the list.
  PFNLVCOMPARE contrary = [](LPARAM, LPARAM, LPARAM) -> int { return 1; };
  ASSERT_TRUE(ListView_SortItems(list_, contrary, 0));
  std::multiset<std::string> all;
  for (int i = 0; i < 4; ++i) all.insert(Text(i));
  EXPECT_EQ(all, (std::multiset<std::string>{"v10", "v20", "v30", "v40"}));
}

TEST_F(ListViewTest, DestroyingTheListReportsEveryItemSoItsDataCanBeFreed) {
  Make(LVS_REPORT);
  AddColumns({{"name", 100}});
  Fill(3);
  Reset();
  DestroyWindow(list_);
  EXPECT_EQ(Codes(g_notes, {LVN_DELETEALLITEMS, LVN_DELETEITEM}),
            (std::vector<UINT>{LVN_DELETEALLITEMS, LVN_DELETEITEM, LVN_DELETEITEM, LVN_DELETEITEM}));
  // Answering LVN_DELETEALLITEMS with TRUE spares the single notices.
  Make(LVS_REPORT);
  AddColumns({{"name", 100}});
  Fill(3);
  Reset();
  g_answer = [](NMHDR* nm) -> LRESULT { return nm->code == LVN_DELETEALLITEMS; };
  ListView_DeleteAllItems(list_);
  EXPECT_EQ(Codes(g_notes, {LVN_DELETEALLITEMS, LVN_DELETEITEM}), (std::vector<UINT>{LVN_DELETEALLITEMS}));
  EXPECT_EQ(ListView_GetItemCount(list_), 0);
}

// ---- Selection by mouse and keys -----------------------------------------------------

TEST_F(ListViewTest, AClickMovesTheSelectionInWindowsOrderThenReportsTheClick) {
  Make(LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS);
  AddColumns({{"code", 80}, {"name", 100}});
  Fill(5);
  ClickItem(1);
  ASSERT_EQ(Selected(), std::vector<int>{1});
  Reset();
  ClickItem(3);
  EXPECT_EQ(Selected(), std::vector<int>{3});
  EXPECT_EQ(Focused(), 3);
  // The old item lets go of selection and focus first, then the new item takes both; the
  // click is reported once the button is up.
  std::vector<Note> seq;
  for (auto& n : g_notes)
    if (n.code == LVN_ITEMCHANGING || n.code == LVN_ITEMCHANGED || n.code == NM_CLICK) seq.push_back(n);
  ASSERT_EQ(seq.size(), 5u);
  EXPECT_EQ(seq[0].code, LVN_ITEMCHANGING);
  EXPECT_EQ(seq[0].item, 1);
  EXPECT_EQ(seq[0].oldState, UINT(LVIS_SELECTED | LVIS_FOCUSED));
  EXPECT_EQ(seq[0].newState, 0u);
  EXPECT_EQ(seq[1].code, LVN_ITEMCHANGED);
  EXPECT_EQ(seq[2].code, LVN_ITEMCHANGING);
  EXPECT_EQ(seq[2].item, 3);
  EXPECT_EQ(seq[2].newState, UINT(LVIS_SELECTED | LVIS_FOCUSED));
  EXPECT_EQ(seq[2].changed, UINT(LVIF_STATE));
  EXPECT_EQ(seq[3].code, LVN_ITEMCHANGED);
  EXPECT_EQ(seq[4].code, NM_CLICK);
  EXPECT_EQ(seq[4].item, 3);
  EXPECT_EQ(GetFocus(), list_);
}

TEST_F(ListViewTest, ShiftAndControlClicksBuildTheSelectionFromTheMark) {
  Make(LVS_REPORT);
  AddColumns({{"code", 80}});
  Fill(8);
  struct {
    int item;
    UINT keys;
    std::vector<int> selected;
    int focus;
  } const steps[] = {
      {2, 0, {2}, 2},
      {5, MK_SHIFT, {2, 3, 4, 5}, 5},
      {0, MK_SHIFT, {0, 1, 2}, 0},          // the mark stays on 2
      {6, MK_CONTROL, {0, 1, 2, 6}, 6},     // Control adds and moves the mark
      {1, MK_CONTROL, {0, 2, 6}, 1},        // and takes away
      {4, MK_SHIFT | MK_CONTROL, {0, 1, 2, 3, 4, 6}, 4},  // adds a range to what is there
      {3, 0, {3}, 3},
  };
  for (auto& s : steps) {
    ClickItem(s.item, s.keys);
    EXPECT_EQ(Selected(), s.selected) << "click " << s.item << " keys " << s.keys;
    EXPECT_EQ(Focused(), s.focus);
  }
  // A click on empty space clears the selection but not the focus.
  Click(250, 180);
  EXPECT_TRUE(Selected().empty());
  EXPECT_EQ(Focused(), 3);
}

TEST_F(ListViewTest, KeysMoveTheFocusAndExtendTheSelection) {
  Make(LVS_REPORT, 300, 120);
  AddColumns({{"code", 80}});
  Fill(30);
  SetFocus(list_);
  ClickItem(0);
  int per = ListView_GetCountPerPage(list_);
  ASSERT_GT(per, 2);
  struct {
    UINT vk;
    UINT keys;
    int focus;
    std::vector<int> selected;
  } const steps[] = {
      {VK_DOWN, 0, 1, {1}},
      {VK_DOWN, MK_SHIFT, 2, {1, 2}},
      {VK_DOWN, MK_CONTROL, 3, {1, 2}},  // Control moves only the focus
      {VK_SPACE, MK_CONTROL, 3, {1, 2, 3}},
      {VK_END, 0, 29, {29}},
      {VK_HOME, MK_SHIFT, 0, {}},         // filled in below: every item
      {VK_NEXT, 0, per - 1, {per - 1}},
      {VK_NEXT, 0, 2 * per - 2, {2 * per - 2}},
      {VK_PRIOR, 0, ListView_GetTopIndex(list_), {}},
  };
  for (size_t k = 0; k < std::size(steps); ++k) {
    auto& s = steps[k];
    Key(s.vk, s.keys);
    if (s.vk == VK_HOME) {
      EXPECT_EQ(Selected().size(), 30u);
      EXPECT_EQ(Focused(), 0);
      continue;
    }
    if (s.vk == VK_PRIOR) {
      EXPECT_EQ(Focused(), ListView_GetTopIndex(list_));
      continue;
    }
    EXPECT_EQ(Focused(), s.focus) << "step " << k;
    EXPECT_EQ(Selected(), s.selected) << "step " << k;
    // The focused item is always scrolled into view.
    int top = ListView_GetTopIndex(list_);
    EXPECT_GE(Focused(), top);
    EXPECT_LT(Focused(), top + per);
  }
  // Every key press is told to the parent first.
  Reset();
  Key(VK_DELETE);
  ASSERT_EQ(Only(g_notes, LVN_KEYDOWN).size(), 1u);
}

TEST_F(ListViewTest, TypingSelectsTheNextItemStartingWithTheText) {
  Make(LVS_REPORT | LVS_SINGLESEL);
  AddColumns({{"name", 120}});
  for (const char* t : {"alpha", "beta", "bravo", "中国", "中证", "Charlie"}) AddItem(t);
  platform::ManualClock clock;
  SetFocus(list_);
  struct {
    const char* typed;  // UTF-8
    int expected;
  } const steps[] = {
      {"b", 1}, {"r", 2},           // "br" goes on to bravo
      {nullptr, -1},                // a pause starts over
      {"b", 1}, {"b", 2}, {"b", 1},  // one letter again and again steps through them
      {nullptr, -1},
      {u8"中", 3}, {u8"证", 4},
      {nullptr, -1},
      {"C", 5},
  };
  for (auto& s : steps) {
    if (!s.typed) {
      clock.AdvanceMs(2000);
      continue;
    }
    platform::test::InjectText(s.typed);
    PumpMessages();
    EXPECT_EQ(Focused(), s.expected) << s.typed;
    EXPECT_EQ(Selected(), std::vector<int>{s.expected});
  }
}

TEST_F(ListViewTest, TheParentCanRefuseAChangeOfSelection) {
  Make(LVS_REPORT | LVS_SINGLESEL);
  AddColumns({{"name", 120}});
  Fill(4);
  ClickItem(0);
  g_answer = [](NMHDR* nm) -> LRESULT {
    if (nm->code != LVN_ITEMCHANGING) return 0;
    auto* lv = reinterpret_cast<NMLISTVIEW*>(nm);
    return lv->iItem == 2 && (lv->uNewState & LVIS_SELECTED);  // item 2 may not be chosen
  };
  ClickItem(2);
  EXPECT_TRUE(ListView_GetItemState(list_, 2, LVIS_SELECTED) == 0);
  ClickItem(3);
  EXPECT_EQ(Selected(), std::vector<int>{3});
  auto changed = Only(g_notes, LVN_ITEMCHANGED);
  for (auto& n : changed) EXPECT_NE(n.item, 2);
}

TEST_F(ListViewTest, DoubleAndRightClicksReachTheParent) {
  platform::ManualClock clock;
  Make(LVS_REPORT | LVS_SINGLESEL);
  AddColumns({{"code", 80}, {"name", 100}});
  Fill(4);
  RECT r = ItemRect(2, LVIR_LABEL);
  ClickItem(2);
  clock.AdvanceMs(50);
  Reset();
  ClickItem(2);
  EXPECT_EQ(Codes(g_notes, {NM_CLICK, NM_DBLCLK, LVN_ITEMACTIVATE}), (std::vector<UINT>{NM_DBLCLK, LVN_ITEMACTIVATE}));
  auto dbl = Only(g_notes, NM_DBLCLK);
  ASSERT_EQ(dbl.size(), 1u);
  EXPECT_EQ(dbl[0].item, 2);
  clock.AdvanceMs(2000);
  Reset();
  // A right click chooses the item under it, then NM_RCLICK and the context menu.
  static int contextMenus;
  contextMenus = 0;
  SetWindowSubclass(parent_, [](HWND h, UINT m, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR) -> LRESULT {
    if (m == WM_CONTEXTMENU) ++contextMenus;
    return DefSubclassProc(h, m, w, l);
  }, 7, 0);
  Click(r.left + 3, ItemRect(1).top + 3, 0, Button::Right);
  EXPECT_EQ(Selected(), std::vector<int>{1});
  auto rc = Only(g_notes, NM_RCLICK);
  ASSERT_EQ(rc.size(), 1u);
  EXPECT_EQ(rc[0].item, 1);
  EXPECT_EQ(contextMenus, 1);
  // A click on a sub-item column reports the cell, though without full-row select it
  // chooses nothing.
  Reset();
  RECT cell{};
  ListView_GetSubItemRect(list_, 3, 1, LVIR_BOUNDS, &cell);
  Click(cell.left + 5, cell.top + 3);
  auto click = Only(g_notes, NM_CLICK);
  ASSERT_EQ(click.size(), 1u);
  EXPECT_EQ(click[0].item, 3);
  EXPECT_EQ(click[0].sub, 1);
  EXPECT_TRUE(Selected().empty());
}

TEST_F(ListViewTest, FullRowSelectChoosesFromAnyColumnAndHitTestsSayWhere) {
  Make(LVS_REPORT, 300, 200, LVS_EX_FULLROWSELECT);
  AddColumns({{"code", 80}, {"name", 100}});
  Fill(3);
  RECT cell{};
  ListView_GetSubItemRect(list_, 1, 1, LVIR_BOUNDS, &cell);
  Click(cell.left + 5, cell.top + 3);
  EXPECT_EQ(Selected(), std::vector<int>{1});
  RECT bounds = ItemRect(2);
  struct {
    POINT pt;
    bool sub;
    int item;
    int subItem;
    UINT flags;
  } const cases[] = {
      {{5, bounds.top + 2}, false, 2, 0, LVHT_ONITEMLABEL},
      {{85, bounds.top + 2}, false, 2, 0, LVHT_ONITEMLABEL},
      {{85, bounds.top + 2}, true, 2, 1, LVHT_ONITEMLABEL},
      {{250, bounds.top + 2}, true, -1, -1, LVHT_NOWHERE},   // right of the columns
      {{5, bounds.bottom + 40}, false, -1, 0, LVHT_NOWHERE},  // below the items
  };
  for (auto& c : cases) {
    LVHITTESTINFO hi{};
    hi.pt = c.pt;
    int got = c.sub ? ListView_SubItemHitTest(list_, &hi) : ListView_HitTest(list_, &hi);
    EXPECT_EQ(got, c.item) << c.pt.x << "," << c.pt.y;
    EXPECT_EQ(hi.iItem, c.item);
    if (c.sub) {
      EXPECT_EQ(hi.iSubItem, c.subItem);
    }
    EXPECT_EQ(hi.flags, c.flags) << c.pt.x << "," << c.pt.y;
  }
  // The row rectangles stack under the header.
  HWND header = ListView_GetHeader(list_);
  RECT hr;
  GetWindowRect(header, &hr);
  RECT b0 = ItemRect(0), b1 = ItemRect(1);
  EXPECT_EQ(b0.top, hr.bottom - hr.top);
  EXPECT_EQ(b1.top, b0.bottom);
  EXPECT_EQ(b0.right - b0.left, 180);
  RECT sub{};
  ListView_GetSubItemRect(list_, 1, 1, LVIR_LABEL, &sub);
  EXPECT_EQ(sub.left, 80);
  EXPECT_EQ(sub.right, 180);
}

TEST_F(ListViewTest, DraggingAnItemStartsADragInsteadOfAClick) {
  Make(LVS_REPORT);
  AddColumns({{"code", 80}});
  Fill(4);
  RECT r = ItemRect(2, LVIR_LABEL);
  POINT a = Screen(list_, r.left + 5, (r.top + r.bottom) / 2);
  Reset();
  platform::test::InjectMouseButton(Button::Left, true, a.x, a.y);
  platform::test::InjectMouseMove(a.x + 15, a.y + 20);
  PumpMessages();
  platform::test::InjectMouseButton(Button::Left, false, a.x + 15, a.y + 20);
  PumpMessages();
  auto drags = Only(g_notes, LVN_BEGINDRAG);
  ASSERT_EQ(drags.size(), 1u);
  EXPECT_EQ(drags[0].item, 2);
  EXPECT_TRUE(Only(g_notes, NM_CLICK).empty());
  EXPECT_EQ(Selected(), std::vector<int>{2}) << "the press chose the item first";
  POINT at{};
  HIMAGELIST image = ListView_CreateDragImage(list_, 2, &at);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(at.y, ItemRect(2).top);
  ImageList_Destroy(image);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ListViewTest, CallbackTextIsAskedForWhenShownAndCanBeKept) {
  Make(LVS_REPORT, 300, 120);
  AddColumns({{"code", 80}, {"name", 100}});
  static int answered;
  answered = 0;
  g_answer = [](NMHDR* nm) -> LRESULT {
    if (nm->code != LVN_GETDISPINFOA) return 0;
    auto* di = reinterpret_cast<NMLVDISPINFOA*>(nm);
    ++answered;
    if (di->item.mask & LVIF_TEXT)
      std::snprintf(di->item.pszText, di->item.cchTextMax, "cb%d.%d", di->item.iItem, di->item.iSubItem);
    if (di->item.iItem == 1) di->item.mask |= LVIF_DI_SETITEM;  // keep it from now on
    return 0;
  };
  for (int i = 0; i < 30; ++i) {
    LVITEM it{};
    it.mask = LVIF_TEXT;
    it.iItem = i;
    it.pszText = LPSTR_TEXTCALLBACK;
    ListView_InsertItem(list_, &it);
    ListView_SetItemText(list_, i, 1, LPSTR_TEXTCALLBACK);
  }
  EXPECT_EQ(answered, 0) << "inserting asks nothing";
  Reset();
  InvalidateRect(list_, nullptr, TRUE);
  UpdateWindow(list_);
  std::set<int> rows = RowsAsked(g_notes);
  ASSERT_FALSE(rows.empty());
  EXPECT_LE(*rows.rbegin(), ListView_GetCountPerPage(list_));
  EXPECT_EQ(Text(7, 1), "cb7.1");
  EXPECT_EQ(Text(1), "cb1.0");
  answered = 0;
  EXPECT_EQ(Text(1), "cb1.0");
  EXPECT_EQ(answered, 0) << "LVIF_DI_SETITEM kept the text";
}

TEST_F(ListViewTest, SetItemTellsTheParentAndMayBeRefused) {
  Make(LVS_REPORT);
  AddColumns({{"code", 80}, {"name", 80}});
  Fill(2);
  Reset();
  LVITEM it{};
  it.mask = LVIF_TEXT | LVIF_PARAM;
  it.iItem = 1;
  it.pszText = const_cast<char*>("renamed");
  it.lParam = 77;
  ASSERT_TRUE(ListView_SetItem(list_, &it));
  auto changed = Only(g_notes, LVN_ITEMCHANGED);
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0].changed, UINT(LVIF_TEXT | LVIF_PARAM));
  // Sub-item texts change quietly.
  Reset();
  SetText(1, 1, "quiet");
  EXPECT_TRUE(Only(g_notes, LVN_ITEMCHANGING).empty());
  g_answer = [](NMHDR* nm) -> LRESULT { return nm->code == LVN_ITEMCHANGING; };
  it.pszText = const_cast<char*>("refused");
  EXPECT_FALSE(ListView_SetItem(list_, &it));
  EXPECT_EQ(Text(1), "renamed");
  EXPECT_EQ(Text(1, 1), "quiet");
}

// ---- Virtual lists -------------------------------------------------------------------

// The parent of a virtual list: answers every row from its index and records what it was
// asked for.
LRESULT AnswerVirtualRows(NMHDR* nm) {
  static char buf[64];
  if (nm->code == LVN_GETDISPINFOA) {
    auto* di = reinterpret_cast<NMLVDISPINFOA*>(nm);
    if (di->item.mask & LVIF_TEXT) {
      std::snprintf(buf, sizeof buf, di->item.iSubItem == 0 ? "R%06d" : "name %d", di->item.iItem);
      di->item.pszText = buf;  // the parent's own buffer, as programs often do
    }
    if (di->item.mask & LVIF_IMAGE) di->item.iImage = 0;
  }
  if (nm->code == LVN_ODFINDITEMA) {
    auto* fi = reinterpret_cast<NMLVFINDITEMA*>(nm);
    // Labels are "R" and six digits: "R0042" starts the row 4200.
    if (fi->lvfi.psz && fi->lvfi.psz[0] == 'R') {
      std::string digits(fi->lvfi.psz + 1);
      while (digits.size() < 6) digits += '0';
      return std::atoi(digits.c_str());
    }
    return -1;
  }
  return 0;
}

TEST_F(ListViewTest, AVirtualListOfAHundredThousandRowsAsksOnlyForTheRowsItShows) {
  Make(LVS_REPORT | LVS_OWNERDATA, 320, 220);
  AddColumns({{"code", 90}, {"name", 150}});
  g_answer = AnswerVirtualRows;
  Reset();
  ListView_SetItemCount(list_, 100000);
  EXPECT_EQ(ListView_GetItemCount(list_), 100000);
  EXPECT_TRUE(RowsAsked(g_notes).empty()) << "setting the count asks for nothing";
  UpdateWindow(list_);
  PumpMessages();
  int per = ListView_GetCountPerPage(list_);
  ASSERT_GT(per, 3);
  std::set<int> asked = RowsAsked(g_notes);
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(*asked.begin(), 0);
  EXPECT_LE(*asked.rbegin(), per);  // the whole rows and the one cut by the bottom edge
  // Every cell of a shown row is asked for once per paint; the cache hint came first.
  auto hints = Only(g_notes, LVN_ODCACHEHINT);
  ASSERT_EQ(hints.size(), 1u);
  EXPECT_EQ(hints[0].iFrom, 0);
  EXPECT_GE(hints[0].iTo, *asked.rbegin());
  auto firstHint = std::find_if(g_notes.begin(), g_notes.end(), [](const Note& n) { return n.code == LVN_ODCACHEHINT; });
  auto firstAsk = std::find_if(g_notes.begin(), g_notes.end(), [](const Note& n) { return n.code == LVN_GETDISPINFOA; });
  EXPECT_LT(firstHint - g_notes.begin(), firstAsk - g_notes.begin());

  // Jumping to the end asks only for the last page.
  SetFocus(list_);
  Reset();
  Key(VK_END);
  UpdateWindow(list_);
  PumpMessages();
  EXPECT_EQ(Focused(), 99999);
  EXPECT_EQ(ListView_GetTopIndex(list_), 100000 - per);
  asked = RowsAsked(g_notes);
  ASSERT_FALSE(asked.empty());
  EXPECT_GE(*asked.begin(), 100000 - per - 1);
  EXPECT_EQ(*asked.rbegin(), 99999);

  // Selecting every row keeps one range, told in one notice.
  Reset();
  Key(VK_HOME, MK_SHIFT);
  EXPECT_EQ(ListView_GetSelectedCount(list_), 100000u);
  auto ranges = Only(g_notes, LVN_ODSTATECHANGED);
  ASSERT_EQ(ranges.size(), 1u);
  EXPECT_EQ(ranges[0].iFrom, 0);
  EXPECT_EQ(ranges[0].iTo, 99999);
  EXPECT_EQ(ranges[0].newState, UINT(LVIS_SELECTED));
  EXPECT_EQ(ListView_GetNextItem(list_, 4999, LVNI_SELECTED), 5000);
  UpdateWindow(list_);
  PumpMessages();
  asked = RowsAsked(g_notes);
  EXPECT_LE(asked.size(), static_cast<size_t>(per + 1));

  // Text of any row comes from the parent; a search goes to the parent too.
  EXPECT_EQ(Text(54321, 1), "name 54321");
  Reset();
  platform::ManualClock clock;
  platform::test::InjectText("R0042");
  PumpMessages();
  EXPECT_EQ(Focused(), 4200);
  EXPECT_EQ(Selected(), std::vector<int>{4200});
  EXPECT_FALSE(Only(g_notes, LVN_ODFINDITEMA).empty());

  // A smaller count drops the selection past the end.
  ListView_SetItemState(list_, -1, LVIS_SELECTED, LVIS_SELECTED);
  ListView_SetItemCount(list_, 10);
  EXPECT_EQ(ListView_GetSelectedCount(list_), 10u);
  EXPECT_EQ(ListView_GetItemCount(list_), 10);
}

// ---- Check boxes ---------------------------------------------------------------------

TEST_F(ListViewTest, CheckBoxesAreStateImagesTheUserFlips) {
  Make(LVS_REPORT | LVS_SINGLESEL, 300, 200, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
  AddColumns({{"name", 120}, {"value", 80}});
  Fill(3);
  ASSERT_NE(ListView_GetImageList(list_, LVSIL_STATE), nullptr);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ListView_GetCheckState(list_, i), 0u) << i;
  RECT b = ItemRect(1);
  Reset();
  Click(b.left + 8, (b.top + b.bottom) / 2);  // on the box
  EXPECT_EQ(ListView_GetCheckState(list_, 1), 1u);
  EXPECT_TRUE(Selected().empty()) << "the box flips without choosing the row";
  auto changed = Only(g_notes, LVN_ITEMCHANGED);
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0].item, 1);
  EXPECT_EQ(changed[0].oldState & LVIS_STATEIMAGEMASK, INDEXTOSTATEIMAGEMASK(1));
  EXPECT_EQ(changed[0].newState & LVIS_STATEIMAGEMASK, INDEXTOSTATEIMAGEMASK(2));
  // Space flips the focused row's box.
  ClickItem(2);
  Key(VK_SPACE);
  EXPECT_EQ(ListView_GetCheckState(list_, 2), 1u);
  Key(VK_SPACE);
  EXPECT_EQ(ListView_GetCheckState(list_, 2), 0u);
  ListView_SetCheckState(list_, 0, TRUE);
  EXPECT_EQ(ListView_GetCheckState(list_, 0), 1u);
  // Turning the style off takes the boxes away.
  ListView_SetExtendedListViewStyleEx(list_, LVS_EX_CHECKBOXES, 0);
  EXPECT_EQ(ListView_GetImageList(list_, LVSIL_STATE), nullptr);
  EXPECT_EQ(ListView_GetItemState(list_, 0, LVIS_STATEIMAGEMASK), 0u);
}

// ---- Columns and the header ----------------------------------------------------------

TEST_F(ListViewTest, ColumnWidthsFollowTheHeaderAndAutosize) {
  Make(LVS_REPORT, 400, 200);
  AddColumns({{"c", 50}, {"a much longer title", 40}, {"last", 60}});
  AddItem("short");
  AddItem("a rather longer label");
  SetText(0, 1, "x");
  HDC dc = GetDC(list_);
  HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SIZE label{}, title{};
  GetTextExtentPoint32(dc, "a rather longer label", 21, &label);
  GetTextExtentPoint32(dc, "a much longer title", 19, &title);
  SelectObject(dc, old);
  ReleaseDC(list_, dc);
  ASSERT_TRUE(ListView_SetColumnWidth(list_, 0, LVSCW_AUTOSIZE));
  int w0 = ListView_GetColumnWidth(list_, 0);
  EXPECT_GE(w0, label.cx);
  EXPECT_LE(w0, label.cx + 20);
  ASSERT_TRUE(ListView_SetColumnWidth(list_, 1, LVSCW_AUTOSIZE_USEHEADER));
  EXPECT_GE(ListView_GetColumnWidth(list_, 1), title.cx);
  // The last column stretches to the right edge.
  ASSERT_TRUE(ListView_SetColumnWidth(list_, 2, LVSCW_AUTOSIZE_USEHEADER));
  RECT client;
  GetClientRect(list_, &client);
  EXPECT_EQ(w0 + ListView_GetColumnWidth(list_, 1) + ListView_GetColumnWidth(list_, 2), client.right);
  // The header holds the same widths.
  HWND header = ListView_GetHeader(list_);
  ASSERT_EQ(Header_GetItemCount(header), 3);
  RECT hr;
  Header_GetItemRect(header, 0, &hr);
  EXPECT_EQ(hr.right - hr.left, w0);
}

TEST_F(ListViewTest, DraggingADividerResizesTheColumnAndTheParentMayForbidIt) {
  Make(LVS_REPORT, 400, 200);
  AddColumns({{"code", 80}, {"name", 100}});
  Fill(3);
  HWND header = ListView_GetHeader(list_);
  auto drag = [&](int x0, int x1) {
    POINT a = Screen(header, x0, 5), b = Screen(header, x1, 5);
    platform::test::InjectMouseButton(Button::Left, true, a.x, a.y);
    PumpMessages();
    platform::test::InjectMouseMove((a.x + b.x) / 2, b.y);
    platform::test::InjectMouseMove(b.x, b.y);
    PumpMessages();
    platform::test::InjectMouseButton(Button::Left, false, b.x, b.y);
    PumpMessages();
  };
  Reset();
  drag(80, 130);
  EXPECT_EQ(ListView_GetColumnWidth(list_, 0), 130);
  EXPECT_EQ(ItemRect(0).right, 230);
  auto codes = Codes(g_notes, {HDN_BEGINTRACKA, HDN_ENDTRACKA});
  EXPECT_EQ(codes, (std::vector<UINT>{HDN_BEGINTRACKA, HDN_ENDTRACKA}));
  for (auto& n : g_notes) {
    if (n.code == HDN_BEGINTRACKA) {
      EXPECT_EQ(n.from, header);
    }
  }
  // A frozen column: the parent refuses the tracking, and refuses changes of its width.
  g_answer = [](NMHDR* nm) -> LRESULT {
    if (nm->code == HDN_BEGINTRACKA || nm->code == HDN_ITEMCHANGINGA) return reinterpret_cast<NMHEADERA*>(nm)->iItem == 0;
    return 0;
  };
  drag(130, 60);
  EXPECT_EQ(ListView_GetColumnWidth(list_, 0), 130);
  EXPECT_FALSE(ListView_SetColumnWidth(list_, 0, 70));
  EXPECT_EQ(ListView_GetColumnWidth(list_, 0), 130);
  EXPECT_TRUE(ListView_SetColumnWidth(list_, 1, 70));
  EXPECT_EQ(ListView_GetColumnWidth(list_, 1), 70);
}

TEST_F(ListViewTest, AHeaderClickIsAColumnClickUnlessTheHeaderDoesNotSort) {
  for (DWORD style : {DWORD(0), DWORD(LVS_NOSORTHEADER)}) {
    Make(LVS_REPORT | style, 400, 200);
    AddColumns({{"code", 80}, {"name", 100}});
    HWND header = ListView_GetHeader(list_);
    Reset();
    POINT p = Screen(header, 120, 5);
    InjectClick(Button::Left, p.x, p.y);
    PumpMessages();
    auto clicks = Only(g_notes, LVN_COLUMNCLICK);
    if (style) {
      EXPECT_TRUE(clicks.empty());
    } else {
      ASSERT_EQ(clicks.size(), 1u);
      EXPECT_EQ(clicks[0].sub, 1);
      EXPECT_EQ(clicks[0].item, -1);
    }
    DestroyWindow(list_);
  }
}

TEST_F(ListViewTest, ReorderedColumnsDrawAndHitTestInTheirNewPlaces) {
  Make(LVS_REPORT, 400, 200, LVS_EX_HEADERDRAGDROP | LVS_EX_FULLROWSELECT);
  AddColumns({{"code", 80}, {"name", 100}, {"price", 60}});
  Fill(2);
  int order[] = {2, 0, 1};
  ASSERT_TRUE(ListView_SetColumnOrderArray(list_, 3, order));
  int back[3] = {0};
  ASSERT_TRUE(ListView_GetColumnOrderArray(list_, 3, back));
  EXPECT_EQ(std::vector<int>(back, back + 3), std::vector<int>(order, order + 3));
  RECT price{}, code{};
  ListView_GetSubItemRect(list_, 0, 2, LVIR_BOUNDS, &price);
  ListView_GetSubItemRect(list_, 0, 0, LVIR_LABEL, &code);
  EXPECT_EQ(price.left, 0);
  EXPECT_EQ(code.left, 60);
  LVHITTESTINFO hi{};
  hi.pt = POINT{10, price.top + 2};
  EXPECT_EQ(ListView_SubItemHitTest(list_, &hi), 0);
  EXPECT_EQ(hi.iSubItem, 2);
  LVCOLUMN col{};
  col.mask = LVCF_ORDER;
  ASSERT_TRUE(ListView_GetColumn(list_, 1, &col));
  EXPECT_EQ(col.iOrder, 2);
}

// ---- Drawing -------------------------------------------------------------------------

COLORREF PixelAt(HWND h, int x, int y) {
  POINT p{x, y};
  ClientToScreen(h, &p);
  return platform::test::ReadPixel(p.x, p.y);
}

TEST_F(ListViewTest, CustomDrawColoursRowsAndCellsAndSeesEveryStage) {
  Make(LVS_REPORT, 320, 200);
  AddColumns({{"code", 80}, {"name", 100}});
  Fill(3);
  HWND list = list_;
  g_answer = [list](NMHDR* nm) -> LRESULT {
    if (nm->code != NM_CUSTOMDRAW || nm->hwndFrom != list) return CDRF_DODEFAULT;
    auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(nm);
    switch (cd->nmcd.dwDrawStage) {
      case CDDS_PREPAINT: return CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
      case CDDS_ITEMPREPAINT:
        if (cd->nmcd.dwItemSpec == 1) cd->clrTextBk = RGB(255, 0, 0);
        return cd->nmcd.dwItemSpec == 2 ? CDRF_NOTIFYSUBITEMDRAW : CDRF_DODEFAULT;
      case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
        if (cd->iSubItem == 1) cd->clrTextBk = RGB(0, 255, 0);
        return CDRF_DODEFAULT;
    }
    return CDRF_DODEFAULT;
  };
  InvalidateRect(list_, nullptr, TRUE);
  UpdateWindow(list_);
  std::vector<std::pair<DWORD, int>> stages;
  for (auto& n : g_notes)
    if (n.code == NM_CUSTOMDRAW && n.from == list_)
      stages.emplace_back(n.stage, (n.stage & CDDS_ITEM) ? n.item * 10 + n.sub : -1);
  std::vector<std::pair<DWORD, int>> expected{
      {CDDS_PREPAINT, -1},
      {CDDS_ITEMPREPAINT, 0},
      {CDDS_ITEMPREPAINT, 10},
      {CDDS_ITEMPREPAINT, 20},
      {CDDS_ITEMPREPAINT | CDDS_SUBITEM, 20},
      {CDDS_ITEMPREPAINT | CDDS_SUBITEM, 21},
      {CDDS_POSTPAINT, -1},
  };
  EXPECT_EQ(stages, expected);
  RECT r1 = ItemRect(1), r2 = ItemRect(2);
  int mid1 = (r1.top + r1.bottom) / 2, mid2 = (r2.top + r2.bottom) / 2;
  EXPECT_EQ(PixelAt(list_, 76, mid1), RGB(255, 0, 0));   // the end of row 1's first cell
  EXPECT_EQ(PixelAt(list_, 176, mid1), RGB(255, 0, 0));
  EXPECT_EQ(PixelAt(list_, 176, mid2), RGB(0, 255, 0));  // row 2, sub-item 1 only
  EXPECT_EQ(PixelAt(list_, 76, mid2), GetSysColor(COLOR_WINDOW));
}

TEST_F(ListViewTest, SelectionShowsInTheHighlightColourOnlyWhileItMay) {
  struct {
    DWORD style;
    bool focused;
    COLORREF expected;
  } const cases[] = {
      {0, true, GetSysColor(COLOR_HIGHLIGHT)},
      {0, false, GetSysColor(COLOR_WINDOW)},
      {LVS_SHOWSELALWAYS, false, GetSysColor(COLOR_BTNFACE)},
  };
  for (auto& c : cases) {
    Make(LVS_REPORT | c.style, 320, 200, LVS_EX_FULLROWSELECT);
    AddColumns({{"code", 80}, {"name", 100}});
    Fill(3);
    ListView_SetItemState(list_, 1, LVIS_SELECTED, LVIS_SELECTED);
    if (c.focused) SetFocus(list_);
    else SetFocus(parent_);
    UpdateWindow(list_);
    RECT r = ItemRect(1);
    EXPECT_EQ(PixelAt(list_, 150, (r.top + r.bottom) / 2), c.expected) << c.style << c.focused;
    DestroyWindow(list_);
  }
}

TEST_F(ListViewTest, OwnerDrawnRowsAreMeasuredThenDrawnByTheParent) {
  g_measureHeight = 24;
  std::vector<DRAWITEMSTRUCT> drawn;
  g_drawItem = [&](const DRAWITEMSTRUCT* dis) { drawn.push_back(*dis); };
  list_ = CreateWindowEx(0, WC_LISTVIEW, "", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED, 10, 10, 300, 200,
                         parent_, reinterpret_cast<HMENU>(100), nullptr, nullptr);
  ASSERT_FALSE(g_measured.empty());
  EXPECT_EQ(g_measured[0].first, UINT(ODT_LISTVIEW));
  AddColumns({{"code", 80}, {"name", 100}});
  Fill(4);
  ListView_SetItemState(list_, 2, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_EQ(ItemRect(1).bottom - ItemRect(1).top, 24);
  drawn.clear();
  InvalidateRect(list_, nullptr, TRUE);
  UpdateWindow(list_);
  ASSERT_EQ(drawn.size(), 4u);
  for (size_t i = 0; i < drawn.size(); ++i) {
    EXPECT_EQ(drawn[i].CtlType, UINT(ODT_LISTVIEW));
    EXPECT_EQ(drawn[i].itemID, i);
    EXPECT_EQ(drawn[i].itemData, 1000 + i);
    EXPECT_EQ(drawn[i].hwndItem, list_);
    RECT b = ItemRect(static_cast<int>(i));
    EXPECT_TRUE(EqualRect(&drawn[i].rcItem, &b)) << i;
    EXPECT_EQ((drawn[i].itemState & ODS_SELECTED) != 0, i == 2) << i;
  }
}

// ---- Scrolling -----------------------------------------------------------------------

TEST_F(ListViewTest, ScrollingKeepsTheBarsTheHeaderAndTheRowsTogether) {
  Make(LVS_REPORT, 300, 150);
  AddColumns({{"code", 200}, {"name", 250}});
  Fill(50);
  int per = ListView_GetCountPerPage(list_);
  ASSERT_GT(per, 2);
  int h = ItemRect(1).top - ItemRect(0).top;
  SCROLLINFO si{sizeof si, SIF_ALL};
  ASSERT_TRUE(GetScrollInfo(list_, SB_VERT, &si));
  EXPECT_EQ(si.nMax, 49);
  EXPECT_EQ(si.nPage, UINT(per));
  EXPECT_TRUE(ListView_EnsureVisible(list_, 40, FALSE));
  EXPECT_EQ(ListView_GetTopIndex(list_), 40 - per + 1);
  EXPECT_TRUE(ListView_EnsureVisible(list_, 3, FALSE));
  EXPECT_EQ(ListView_GetTopIndex(list_), 3);
  SendMessage(list_, WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(ListView_GetTopIndex(list_), 4);
  SendMessage(list_, WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_EQ(ListView_GetTopIndex(list_), 4 + per);
  SendMessage(list_, WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(ListView_GetTopIndex(list_), 50 - per);
  ListView_Scroll(list_, 0, -2 * h);
  EXPECT_EQ(ListView_GetTopIndex(list_), 48 - per);
  si.fMask = SIF_POS;
  GetScrollInfo(list_, SB_VERT, &si);
  EXPECT_EQ(si.nPos, 48 - per);
  EXPECT_EQ(ItemRect(48 - per).top, ItemRect(0).top + (48 - per) * h);  // rows above go up out of view
  RECT hr;
  GetWindowRect(ListView_GetHeader(list_), &hr);
  EXPECT_EQ(ItemRect(48 - per).top, hr.bottom - hr.top);
  // The wheel scrolls three rows a notch.
  SendMessage(list_, WM_VSCROLL, SB_TOP, 0);
  SetFocus(list_);  // the wheel goes to the focus
  POINT c = Screen(list_, 50, 60);
  platform::test::InjectWheel(-WHEEL_DELTA, c.x, c.y);
  PumpMessages();
  EXPECT_EQ(ListView_GetTopIndex(list_), 3);
  // Sideways the header moves with the rows.
  ListView_Scroll(list_, 60, 0);
  RECT b = ItemRect(0);
  EXPECT_EQ(b.left, -60);
  POINT hp{0, 0};
  MapWindowPoints(ListView_GetHeader(list_), list_, &hp, 1);
  EXPECT_EQ(hp.x, -60);
}

// ---- Other views ---------------------------------------------------------------------

HIMAGELIST MakeImages(int size, int count) {
  HIMAGELIST list = ImageList_Create(size, size, ILC_COLOR32, count, 1);
  HDC dc = CreateCompatibleDC(nullptr);
  for (int i = 0; i < count; ++i) {
    HBITMAP bm = CreateBitmap(size, size, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bm);
    RECT r{0, 0, size, size};
    HBRUSH b = CreateSolidBrush(RGB(40 * i, 120, 200));
    FillRect(dc, &r, b);
    DeleteObject(b);
    SelectObject(dc, old);
    ImageList_Add(list, bm, nullptr);
    DeleteObject(bm);
  }
  DeleteDC(dc);
  return list;
}

TEST_F(ListViewTest, ListViewFillsColumnsDownwardsAndIconViewRowsAcross) {
  Make(LVS_LIST | LVS_SHAREIMAGELISTS, 300, 120);
  HIMAGELIST small = MakeImages(16, 2), big = MakeImages(32, 2);
  ListView_SetImageList(list_, small, LVSIL_SMALL);
  ListView_SetImageList(list_, big, LVSIL_NORMAL);
  Fill(20);
  RECT r0 = ItemRect(0), r1 = ItemRect(1);
  EXPECT_EQ(r1.left, r0.left);
  EXPECT_EQ(r1.top, r0.bottom);
  int rows = 0;
  while (rows < 20 && ItemRect(rows).left == r0.left) ++rows;
  ASSERT_GT(rows, 1);
  ASSERT_LT(rows, 20);
  int colWidth = ListView_GetColumnWidth(list_, 0);
  EXPECT_EQ(ItemRect(rows).left, r0.left + colWidth);
  EXPECT_EQ(ItemRect(rows).top, r0.top);
  ListView_SetColumnWidth(list_, 0, 90);
  EXPECT_EQ(ItemRect(rows).left, r0.left + 90);
  RECT icon = ItemRect(1, LVIR_ICON);
  EXPECT_EQ(icon.right - icon.left, 16);
  // Right moves a column over; Down one row.
  ClickItem(0);
  Key(VK_RIGHT);
  EXPECT_EQ(Focused(), rows);
  Key(VK_DOWN);
  EXPECT_EQ(Focused(), rows + 1);

  ListView_SetView(list_, LV_VIEW_ICON);
  EXPECT_EQ(GetWindowLong(list_, GWL_STYLE) & LVS_TYPEMASK, LVS_ICON);
  DWORD spacing = ListView_GetItemSpacing(list_, FALSE);
  RECT a = ItemRect(0), b = ItemRect(1);
  EXPECT_EQ(b.left - a.left, static_cast<int>(LOWORD(spacing)));
  EXPECT_EQ(b.top, a.top);
  RECT bigIcon = ItemRect(0, LVIR_ICON);
  EXPECT_EQ(bigIcon.right - bigIcon.left, 32);
  RECT label = ItemRect(0, LVIR_LABEL);
  EXPECT_GE(label.top, bigIcon.bottom);
  LVHITTESTINFO hi{};
  hi.pt = POINT{(bigIcon.left + bigIcon.right) / 2, (bigIcon.top + bigIcon.bottom) / 2};
  EXPECT_EQ(ListView_HitTest(list_, &hi), 0);
  EXPECT_EQ(hi.flags, UINT(LVHT_ONITEMICON));
  hi.pt = POINT{(label.left + label.right) / 2, (label.top + label.bottom) / 2};
  EXPECT_EQ(ListView_HitTest(list_, &hi), 0);
  EXPECT_EQ(hi.flags, UINT(LVHT_ONITEMLABEL));
  EXPECT_FALSE(IsWindowVisible(ListView_GetHeader(list_)));
  ListView_SetView(list_, LV_VIEW_DETAILS);
  EXPECT_TRUE(IsWindowVisible(ListView_GetHeader(list_)));
  DestroyWindow(list_);
  // With LVS_SHAREIMAGELISTS the lists outlive the control.
  EXPECT_EQ(ImageList_GetImageCount(small), 2);
  ImageList_Destroy(small);
  ImageList_Destroy(big);
}

// ---- Label editing -------------------------------------------------------------------

TEST_F(ListViewTest, LabelEditingAsksBeforeAndAfterAndKeepsWhatTheParentAccepts) {
  WNDCLASSEX wc{sizeof wc};
  ASSERT_TRUE(GetClassInfoEx(nullptr, "Edit", &wc)) << "the Edit class is not registered";
  Make(LVS_REPORT | LVS_EDITLABELS, 300, 200);
  AddColumns({{"name", 150}});
  Fill(3);
  static bool accept;
  accept = true;
  g_answer = [](NMHDR* nm) -> LRESULT { return nm->code == LVN_ENDLABELEDITA ? accept : 0; };
  HWND edit = ListView_EditLabel(list_, 1);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(ListView_GetEditControl(list_), edit);
  EXPECT_EQ(GetFocus(), edit);
  auto begin = Only(g_notes, LVN_BEGINLABELEDITA);
  ASSERT_EQ(begin.size(), 1u);
  EXPECT_EQ(begin[0].item, 1);
  EXPECT_EQ(begin[0].text, "item1");
  SetWindowText(edit, "螺纹钢");
  Key(VK_RETURN);
  EXPECT_FALSE(IsWindow(edit));
  EXPECT_EQ(ListView_GetEditControl(list_), nullptr);
  auto end = Only(g_notes, LVN_ENDLABELEDITA);
  ASSERT_EQ(end.size(), 1u);
  EXPECT_EQ(end[0].text, "螺纹钢");
  EXPECT_EQ(Text(1), "螺纹钢");
  EXPECT_EQ(GetFocus(), list_);
  // Escape cancels: the parent hears a NULL text and nothing changes.
  Reset();
  edit = ListView_EditLabel(list_, 2);
  ASSERT_NE(edit, nullptr);
  SetWindowText(edit, "changed");
  Key(VK_ESCAPE);
  end = Only(g_notes, LVN_ENDLABELEDITA);
  ASSERT_EQ(end.size(), 1u);
  EXPECT_TRUE(end[0].nullText);
  EXPECT_EQ(Text(2), "item2");
  // A parent that answers FALSE keeps the old text; one that refuses to begin gets no edit.
  accept = false;
  edit = ListView_EditLabel(list_, 0);
  SetWindowText(edit, "other");
  SetFocus(parent_);  // losing the focus ends the editing
  EXPECT_FALSE(IsWindow(edit));
  EXPECT_EQ(Text(0), "item0");
  g_answer = [](NMHDR* nm) -> LRESULT { return nm->code == LVN_BEGINLABELEDITA; };
  EXPECT_EQ(ListView_EditLabel(list_, 0), nullptr);
  EXPECT_EQ(ListView_GetEditControl(list_), nullptr);
}

TEST_F(ListViewTest, ASecondClickOnTheChosenLabelStartsEditingAfterAPause) {
  WNDCLASSEX wc{sizeof wc};
  ASSERT_TRUE(GetClassInfoEx(nullptr, "Edit", &wc)) << "the Edit class is not registered";
  platform::ManualClock clock;
  Make(LVS_REPORT | LVS_EDITLABELS | LVS_SINGLESEL, 300, 200);
  AddColumns({{"name", 150}});
  Fill(3);
  ClickItem(1);
  clock.AdvanceMs(1000);
  ClickItem(1);
  EXPECT_EQ(ListView_GetEditControl(list_), nullptr);
  clock.AdvanceMs(GetDoubleClickTime() + 10);
  PumpMessages();
  HWND edit = ListView_GetEditControl(list_);
  ASSERT_NE(edit, nullptr);
  Key(VK_ESCAPE);
  EXPECT_FALSE(IsWindow(edit));
}

// ---- Screenshots of the header, list view and tree view ------------------------------

// For people to look at, compared with nothing: scripts/pictures writes it.
TEST_F(ListViewTest, DISABLED_PicturesOfTheViewsInTheirStates) {
  CreateDirectory("screenshots", nullptr);
  CreateDirectory("screenshots/controls", nullptr);
  auto shot = [](HWND h, const char* name) {
    UpdateWindow(h);
    std::string path = std::string("screenshots/controls/") + name + ".png";
    EXPECT_TRUE(platform::test::CaptureWindowToPng(h, path)) << path;
  };
  HIMAGELIST small = MakeImages(16, 3), big = MakeImages(32, 3);
  auto fillReport = [&] {
    AddColumns({{"合约", 90}, {"名称", 110}, {"最新价", 70}});
    const char* rows[][3] = {{"IF2501", "沪深300", "3912.4"}, {"cu2502", "铜", "75210"}, {"rb2505", "螺纹钢", "3301"},
                             {"m2505", "豆粕", "2876"},      {"SR505", "白糖", "5920"}};
    for (auto& r : rows) {
      int i = AddItem(r[0]);
      SetText(i, 1, r[1]);
      SetText(i, 2, r[2]);
    }
    LVCOLUMN col{};
    col.mask = LVCF_FMT;
    col.fmt = LVCFMT_RIGHT;
    ListView_SetColumn(list_, 2, &col);
  };
  // Report view: full-row selection, grid lines and check boxes, focused.
  Make(LVS_REPORT | LVS_SHOWSELALWAYS, 300, 150, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES);
  fillReport();
  ListView_SetCheckState(list_, 1, TRUE);
  ListView_SetItemState(list_, 2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  SetFocus(list_);
  shot(list_, "listview_report_focused");
  SetFocus(parent_);
  shot(list_, "listview_report_showselalways");
  EnableWindow(list_, FALSE);
  shot(list_, "listview_report_disabled");
  DestroyWindow(list_);
  // Label selection with small icons; a pressed header item.
  Make(LVS_REPORT | LVS_SHAREIMAGELISTS, 300, 150);
  ListView_SetImageList(list_, small, LVSIL_SMALL);
  fillReport();
  ListView_SetItemState(list_, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  SetFocus(list_);
  HWND header = ListView_GetHeader(list_);
  HDITEM hd{};
  hd.mask = HDI_FORMAT;
  hd.fmt = HDF_STRING | HDF_SORTUP;
  Header_SetItem(header, 1, &hd);
  shot(list_, "listview_report_icons");
  POINT p = Screen(header, 120, 5);
  platform::test::InjectMouseButton(Button::Left, true, p.x, p.y);
  PumpMessages();
  shot(header, "header_pressed");
  platform::test::InjectMouseButton(Button::Left, false, p.x, p.y);
  PumpMessages();
  shot(header, "header_sorted");
  DestroyWindow(list_);
  // Icon, small-icon and list views.
  for (auto [style, name] : std::vector<std::pair<DWORD, const char*>>{
           {LVS_ICON, "listview_icon"}, {LVS_SMALLICON, "listview_smallicon"}, {LVS_LIST, "listview_list"}}) {
    Make(style | LVS_SHAREIMAGELISTS | LVS_AUTOARRANGE, 300, 150);
    ListView_SetImageList(list_, small, LVSIL_SMALL);
    ListView_SetImageList(list_, big, LVSIL_NORMAL);
    for (const char* t : {"日线", "分时", "闪电图", "资金流向", "成交明细", "持仓", "委托"}) {
      LVITEM it{};
      it.mask = LVIF_TEXT | LVIF_IMAGE;
      it.iItem = ListView_GetItemCount(list_);
      it.pszText = const_cast<char*>(t);
      it.iImage = it.iItem % 3;
      ListView_InsertItem(list_, &it);
    }
    ListView_SetItemState(list_, 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    SetFocus(list_);
    shot(list_, name);
    DestroyWindow(list_);
  }
  // Trees: lines, buttons, images and check boxes; selection with and without the focus.
  HWND tree = CreateWindowEx(WS_EX_CLIENTEDGE, WC_TREEVIEW, "",
                             WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                             10, 10, 240, 200, parent_, reinterpret_cast<HMENU>(300), nullptr, nullptr);
  TreeView_SetImageList(tree, small, TVSIL_NORMAL);
  auto add = [&](HTREEITEM parent, const char* text, int image) {
    TVINSERTSTRUCT is{};
    is.hParent = parent;
    is.hInsertAfter = TVI_LAST;
    is.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    is.item.pszText = const_cast<char*>(text);
    is.item.iImage = image;
    is.item.iSelectedImage = image;
    return TreeView_InsertItem(tree, &is);
  };
  auto fillTree = [&] {
    HTREEITEM quotes = add(TVI_ROOT, "行情", 0);
    add(quotes, "0101 期货报价", 2);
    HTREEITEM charts = add(quotes, "图表", 0);
    add(charts, "0201 分时走势", 2);
    add(charts, "0202 K线图", 2);
    HTREEITEM trade = add(TVI_ROOT, "交易", 0);
    HTREEITEM order = add(trade, "0301 下单", 2);
    add(TVI_ROOT, "设置", 1);
    TreeView_Expand(tree, quotes, TVE_EXPAND);
    TreeView_Expand(tree, charts, TVE_EXPAND);
    TreeView_Expand(tree, trade, TVE_EXPAND);
    TreeView_SelectItem(tree, order);
  };
  fillTree();
  SetFocus(tree);
  shot(tree, "treeview_focused");
  SetFocus(parent_);
  shot(tree, "treeview_showselalways");
  DestroyWindow(tree);
  tree = CreateWindowEx(WS_EX_CLIENTEDGE, WC_TREEVIEW, "",
                        WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_CHECKBOXES, 10, 10,
                        240, 200, parent_, reinterpret_cast<HMENU>(300), nullptr, nullptr);
  TreeView_SetImageList(tree, small, TVSIL_NORMAL);
  fillTree();
  TreeView_SetCheckState(tree, TreeView_GetRoot(tree), TRUE);
  SetFocus(tree);
  shot(tree, "treeview_checkboxes");
  EnableWindow(tree, FALSE);
  shot(tree, "treeview_disabled");
  DestroyWindow(tree);
  ImageList_Destroy(small);
  ImageList_Destroy(big);
}

}  // namespace
