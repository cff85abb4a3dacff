// The list view control (SysListView32): items with sub-items in report, icon, small-icon
// and list views; selection and focus by mouse and keyboard; check boxes as state images;
// virtual (owner-data) lists that ask only for what they show; owner-draw and custom draw;
// in-place label editing. In report view a header child carries the columns.
#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "listview_support.h"
#include "platform/mbstring.h"
#include "platform/winkernel.h"
#include "platform/winnls.h"
#include "platform/winres.h"
#include "platform/wintime.h"

namespace platform::ctl {
namespace {

using namespace views;

// ContentWidth and RectsOf add this twice to a text width and the drawing code insets by it once
// per side, so measuring and drawing must keep using the same value. Text 40 pixels wide gives a
// 44 pixel label.
constexpr int kLabelPad = 2;   // text inside the label of column 0 and of icon labels
// Also stands in for the header's bitmap margin in HeaderTextWidth when there is no header window.
constexpr int kSubPad = 6;     // text inside a sub-item cell
constexpr int kIconLabelGap = 2;
constexpr int kDefaultListColumnChars = 16;
// Identifies the timer that FinishClick starts for a delayed label edit. The next button press,
// EditLabel, the timer's own handler and OnDestroy each kill it.
constexpr UINT_PTR kEditTimer = 1;
// Compared with an unsigned difference of tick counts, so the wrap of GetTickCount back to zero
// does not upset the test.
constexpr DWORD kSearchResetMs = 1000;

// Sorted, disjoint, inclusive index ranges: the selection of a virtual list.
class RangeSet {
 public:
  // The ranges are sorted and disjoint, so just the range before the first one starting above i
  // can hold it. With {2-4, 8-9}, index 5 steps back to 2-4 and fails the end test.
  bool Contains(int i) const {
    auto it = UpperBound(i);
    if (it == r_.begin()) return false;
    --it;
    return i <= it->second;
  }
  // Rebuilds the list in one pass: ranges clear of from..to are copied, those that overlap or
  // touch it are swallowed by widening from and to. With {1-3, 7-9}, Add(4, 6) first grows to 1-6,
  // then to 1-9, leaving one range.
  void Add(int from, int to) {
    if (from > to) return;
    std::vector<std::pair<int, int>> out;
    out.reserve(r_.size() + 1);
    bool placed = false;
    for (auto& p : r_) {
      // The extra one on each side makes neighbours count as touching, which keeps adjacent ranges
      // joined. It also means that to must stay below INT_MAX; callers pass item indexes, which
      // are at most the count minus one.
      if (p.second < from - 1) {
        out.push_back(p);
      } else if (p.first > to + 1) {
        if (!placed) out.emplace_back(from, to), placed = true;
        out.push_back(p);
      } else {
        from = std::min(from, p.first);
        to = std::max(to, p.second);
      }
    }
    if (!placed) out.emplace_back(from, to);
    r_.swap(out);
  }
  // A range cut in the middle leaves two pieces, hence the reserve of one more than the current
  // size. Remove(4, 6) on {1-9} leaves {1-3, 7-9}.
  void Remove(int from, int to) {
    if (from > to) return;
    std::vector<std::pair<int, int>> out;
    out.reserve(r_.size() + 1);
    for (auto& p : r_) {
      if (p.second < from || p.first > to) {
        out.push_back(p);
        continue;
      }
      if (p.first < from) out.emplace_back(p.first, from - 1);
      if (p.second > to) out.emplace_back(to + 1, p.second);
    }
    r_.swap(out);
  }
  void Clear() { r_.clear(); }
  bool Empty() const { return r_.empty(); }
  long long Count() const {
    long long n = 0;
    // The end is widened before the subtraction so that the length is worked out in 64 bits;
    // SelectedCount later clamps the sum to what an int can hold.
    for (auto& p : r_) n += static_cast<long long>(p.second) - p.first + 1;
    return n;
  }
  // First member >= i, or -1.
  int NextFrom(int i) const {
    // If the range that starts at or before i reaches i, then i is the answer; otherwise it is the
    // start of the following range. With {2-4, 8-9}, 3 gives 3, 5 gives 8 and 10 gives -1.
    auto it = UpperBound(i);
    if (it != r_.begin()) {
      auto prev = it - 1;
      if (i <= prev->second) return i;
    }
    return it == r_.end() ? -1 : it->first;
  }
  // Last member <= i, or -1.
  int PrevFrom(int i) const {
    auto it = UpperBound(i);
    if (it == r_.begin()) return -1;
    --it;
    return std::min(i, it->second);
  }
  // Index i was removed: later members move down by one.
  void Erase(int i) {
    // Removing i first splits a range that holds it, so the loop below can shift both ends
    // independently. The two halves then touch and need Normalise: {2-6} with 4 erased goes
    // through {2-3, 5-6} and {2-3, 4-5} to {2-5}.
    Remove(i, i);
    for (auto& p : r_) {
      if (p.first > i) --p.first;
      if (p.second > i) --p.second;
    }
    Normalise();
  }
  // Members from count on are dropped.
  void Truncate(int count) { Remove(count, INT_MAX - 1); }

 private:
  // Finds the first range that starts above i. The binary search depends on the sorted order that
  // Add and Remove preserve.
  std::vector<std::pair<int, int>>::const_iterator UpperBound(int i) const {
    return std::upper_bound(r_.begin(), r_.end(), i, [](int v, const std::pair<int, int>& p) { return v < p.first; });
  }
  // Feeds the ranges back through Add, which joins those that have become adjacent. The swap
  // leaves r_ empty first, so Add starts from nothing.
  void Normalise() {
    std::vector<std::pair<int, int>> old;
    old.swap(r_);
    for (auto& p : old) Add(p.first, p.second);
  }
  std::vector<std::pair<int, int>> r_;
};

// When callback is set, text is empty and TextOf asks the parent instead. The image has its own
// marker for the same purpose, I_IMAGECALLBACK, so text and image can be supplied independently.
struct Cell {
  std::string text;
  bool callback = false;
  int image = I_IMAGENONE;
};

// Holds an item of a list without LVS_OWNERDATA. InsertItem creates cells[0] and DeleteColumn
// erases from cell 1 up, so code may index cells[0] unchecked; other cells exist once something
// has been stored at or beyond their place.
struct Item {
  std::vector<Cell> cells;  // [0] the label, then the sub-items (grown on demand)
  UINT state = 0;           // without LVIS_FOCUSED (the list keeps the focus index)
  LPARAM lParam = 0;
  int indent = 0;
  bool placed = false;      // icon views: position set by the program
  POINT pos{0, 0};          // view coordinates when placed
};

// The place of a column in the vector is also the place of its data in Item::cells, and that index
// is what drawing and hit testing use. The subItem number is stored and handed back by GetColumn.
struct Column {
  int fmt = LVCFMT_LEFT;
  int cx = 0;
  std::string text;
  int image = I_IMAGENONE;
  int subItem = 0;
};

// Pending means a button is down and it is not yet known whether the press ends as a click or a
// drag; OnMouseMove and OnButtonUp settle it.
enum class PressState { None, Pending };

// A snapshot of one button press, filled by OnButtonDown and passed on as a copy, so lv->press can
// be reset before the click or drag is reported. It is a different type from views::Press, the
// result of FollowPress.
struct Press {
  PressState state = PressState::None;
  bool right = false;
  POINT start{0, 0};
  int item = -1;
  int subItem = 0;
  UINT flags = 0;           // hit-test flags at the press
  // Set when the press hit one of several selected items. Reducing the selection to that item
  // waits for the release, because a drag must still carry them together.
  bool deferredSelect = false;
  // Set when the press hit the label of the item that was already focused and the sole selection;
  // the release then starts the edit timer.
  bool editOnRelease = false;
  UINT keys = 0;
};

// The whole state of one control window, created on WM_NCCREATE and deleted on WM_NCDESTROY. Items
// live either in items or, for a virtual list, as ownerCount plus ownerSel; Count and Valid hide
// the difference. The stored indexes must follow whenever items are inserted, deleted or sorted.
struct ListView {
  HWND hwnd = nullptr;
  HWND header = nullptr;
  std::vector<Item> items;
  int ownerCount = 0;       // LVS_OWNERDATA
  RangeSet ownerSel;        // LVS_OWNERDATA selection
  // The one place where the focus is kept; OwnState turns it into LVIS_FOCUSED. -1 means that no
  // item has it.
  int focus = -1;
  // The anchor from which Shift extends a selection; -1 when there is none, and MoveTo then falls
  // back to the focus.
  int mark = -1;
  int hot = -1;
  std::vector<Column> columns;
  HFONT font = nullptr;
  HIMAGELIST normal = nullptr, small = nullptr, state = nullptr;
  bool ownStateList = false;  // the check-box images made by the control
  COLORREF bk = 0, text = 0, textBk = 0;
  DWORD ex = 0;
  // State bits whose values the parent keeps. StoredMask still lets selection and focus be stored
  // here even when their bits are set in this mask.
  UINT callbackMask = 0;
  int top = 0;              // report view: first row shown
  int originX = 0;          // report/icon views: pixels; list view: a multiple of the column width
  int originY = 0;          // icon views
  int headerH = 0;
  int itemHeight = 0;       // 0: to be measured
  int listColumnWidth = 0;  // list view column width (0: default)
  SIZE iconSpacing{0, 0};   // 0: default
  // While false, the invalidation helpers do nothing and InsertItem skips its layout. WM_SETREDRAW
  // with a non-zero value lays out and repaints once to catch up.
  bool redraw = true;
  // Showing or hiding a scroll bar resizes the client area and so can bring WM_SIZE back into
  // Layout while it is still running; this flag makes the inner call return at once.
  bool layingOut = false;
  Press press;
  HWND edit = nullptr;
  int editItem = -1;
  // Set while EndEdit runs. The parent's handler, the focus change or the destruction of the edit
  // window may call back into EndEdit, which must not report the end a second time.
  bool finishing = false;
  std::string search;
  DWORD searchTick = 0;
  // The range last announced by CacheHint. Setting both to -1 makes the next paint announce its
  // range again, which is needed once indexes have come to mean other data.
  int cacheFrom = -1, cacheTo = -1;
  HWND tooltips = nullptr;
  DWORD hoverTime = static_cast<DWORD>(-1);
  // Wheel movement that has not yet added up to a whole notch, kept with its sign for the next
  // message.
  int wheelRest = 0;
};

ListView* Get(HWND hwnd) { return StateOf<ListView>(hwnd); }
// Read from the window each time instead of being cached, so a style changed with SetWindowLong is
// seen by the very next test.
DWORD Style(const ListView* lv) { return static_cast<DWORD>(GetWindowLong(lv->hwnd, GWL_STYLE)); }
DWORD View(const ListView* lv) { return Style(lv) & LVS_TYPEMASK; }
bool Report(const ListView* lv) { return View(lv) == LVS_REPORT; }
bool IconViews(const ListView* lv) { return View(lv) == LVS_ICON || View(lv) == LVS_SMALLICON; }
bool OwnerData(const ListView* lv) { return (Style(lv) & LVS_OWNERDATA) != 0; }
bool SingleSel(const ListView* lv) { return (Style(lv) & LVS_SINGLESEL) != 0; }
// Owner drawing counts in report view alone; the same style bit has no effect on drawing or
// measuring in the other views.
bool OwnerDraw(const ListView* lv) { return (Style(lv) & LVS_OWNERDRAWFIXED) && Report(lv); }
bool FullRow(const ListView* lv) { return (lv->ex & LVS_EX_FULLROWSELECT) && Report(lv); }
int Count(const ListView* lv) { return OwnerData(lv) ? lv->ownerCount : static_cast<int>(lv->items.size()); }
// Notifications run the parent's code, which may delete items. Code here therefore tests an index
// again after notifying before it touches the item.
bool Valid(const ListView* lv, int i) { return i >= 0 && i < Count(lv); }
int ColumnCount(const ListView* lv) { return static_cast<int>(lv->columns.size()); }

RECT Client(const ListView* lv) {
  RECT rc;
  GetClientRect(lv->hwnd, &rc);
  return rc;
}

HFONT Font(const ListView* lv) { return FontOr(lv->font); }

// ---- Notifications -------------------------------------------------------------------

LRESULT Notify(ListView* lv, NMHDR* hdr, UINT code) { return NotifyParent(lv->hwnd, hdr, code); }

LRESULT NotifyItem(ListView* lv, UINT code, int item, int subItem = 0, POINT pt = POINT{0, 0}) {
  NMLISTVIEW nm{};
  nm.iItem = item;
  nm.iSubItem = subItem;
  nm.ptAction = pt;
  // A virtual list has no stored item data, and -1 is passed for notices about the whole list or a
  // column, so in both cases lParam stays zero.
  if (!OwnerData(lv) && Valid(lv, item)) nm.lParam = lv->items[item].lParam;
  return Notify(lv, &nm.hdr, code);
}

// A negative GetKeyState result means that the key is down. The state belongs to the input message
// being handled, not to the keyboard at this instant.
UINT KeyFlags() {
  UINT f = 0;
  if (GetKeyState(VK_MENU) < 0) f |= LVKF_ALT;
  if (GetKeyState(VK_CONTROL) < 0) f |= LVKF_CONTROL;
  if (GetKeyState(VK_SHIFT) < 0) f |= LVKF_SHIFT;
  return f;
}

// Callers use the answer: non-zero to NM_RCLICK suppresses the context menu, and non-zero to a
// double click suppresses the activation that would follow.
LRESULT NotifyActivate(ListView* lv, UINT code, int item, int subItem, POINT pt) {
  NMITEMACTIVATE nm{};
  nm.iItem = item;
  nm.iSubItem = subItem;
  nm.ptAction = pt;
  nm.uKeyFlags = KeyFlags();
  if (!OwnerData(lv) && Valid(lv, item)) nm.lParam = lv->items[item].lParam;
  return Notify(lv, &nm.hdr, code);
}

// Asks the parent for the fields of mask (LVIF_*) of an item or sub-item. text receives the
// text when LVIF_TEXT is asked; the answer's LVIF_DI_SETITEM keeps the values.
struct DispInfo {
  std::string text;
  int image = I_IMAGENONE;
  UINT state = 0;
  int indent = 0;
  LPARAM lParam = 0;
};

// The question is a synchronous LVN_GETDISPINFO. The parent may fill the buffer offered or point
// pszText at a string of its own, so the pointer is read back from the structure after the call.
// The image starts as I_IMAGENONE in case the parent leaves it alone.
DispInfo AskDispInfo(ListView* lv, int item, int subItem, UINT mask, UINT stateMask = 0) {
  char buf[520] = {0};
  NMLVDISPINFOA di{};
  di.item.mask = mask;
  di.item.iItem = item;
  di.item.iSubItem = subItem;
  di.item.pszText = buf;
  di.item.cchTextMax = sizeof buf;
  di.item.stateMask = stateMask;
  di.item.iImage = I_IMAGENONE;
  if (!OwnerData(lv) && Valid(lv, item)) di.item.lParam = lv->items[item].lParam;
  Notify(lv, &di.hdr, LVN_GETDISPINFOA);
  DispInfo out;
  if ((mask & LVIF_TEXT) && di.item.pszText && di.item.pszText != LPSTR_TEXTCALLBACK) {
    // The control's own buffer is read with a bound, so text filling it without a terminator stops
    // at 519 bytes. A string of the parent's has no known size and must be terminated.
    size_t n = di.item.pszText == buf ? strnlen(buf, sizeof buf - 1) : std::strlen(di.item.pszText);
    out.text.assign(di.item.pszText, n);
  }
  out.image = di.item.iImage;
  out.state = di.item.state & stateMask;
  out.indent = di.item.iIndent;
  out.lParam = di.item.lParam;
  // With this flag the parent hands the value over for good: the cell stops being a callback and
  // later reads are served from it. The index is tested again because the parent's handler has
  // just run.
  if ((di.item.mask & LVIF_DI_SETITEM) && !OwnerData(lv) && Valid(lv, item)) {
    Item& it = lv->items[item];
    if (static_cast<int>(it.cells.size()) <= subItem) it.cells.resize(subItem + 1);
    Cell& c = it.cells[subItem];
    if ((mask & LVIF_TEXT) && c.callback) {
      c.text = out.text;
      c.callback = false;
    }
    if ((mask & LVIF_IMAGE) && c.image == I_IMAGECALLBACK) c.image = out.image;
  }
  return out;
}

// ---- Item data -----------------------------------------------------------------------

const Cell* CellOf(const ListView* lv, int item, int sub) {
  const Item& it = lv->items[item];
  if (sub < 0 || sub >= static_cast<int>(it.cells.size())) return nullptr;
  return &it.cells[sub];
}

// Text comes from the parent for a virtual list or a callback cell, and from the cell otherwise.
// Because the parent may be called, do not hold a reference into items across this call.
std::string TextOf(ListView* lv, int item, int sub) {
  if (!Valid(lv, item)) return std::string();
  if (OwnerData(lv)) return AskDispInfo(lv, item, sub, LVIF_TEXT).text;
  const Cell* c = CellOf(lv, item, sub);
  if (!c) return std::string();
  if (c->callback) return AskDispInfo(lv, item, sub, LVIF_TEXT).text;
  return c->text;
}

int ImageOf(ListView* lv, int item, int sub) {
  if (!Valid(lv, item)) return I_IMAGENONE;
  if (OwnerData(lv)) return AskDispInfo(lv, item, sub, LVIF_IMAGE).image;
  const Cell* c = CellOf(lv, item, sub);
  // I_IMAGENONE is negative, and DrawImageIn draws nothing for a negative index, so a missing cell
  // needs no special case when painting.
  if (!c) return I_IMAGENONE;
  if (c->image == I_IMAGECALLBACK) return AskDispInfo(lv, item, sub, LVIF_IMAGE).image;
  return c->image;
}

// Stored state bits (with the focus), without asking for callback bits.
UINT OwnState(const ListView* lv, int i) {
  UINT s = 0;
  if (OwnerData(lv)) {
    if (lv->ownerSel.Contains(i)) s |= LVIS_SELECTED;
  } else {
    // Indexes the vector directly, so callers must have validated i for a list that stores its
    // items.
    s = lv->items[i].state;
  }
  if (i == lv->focus) s |= LVIS_FOCUSED;
  return s;
}

// Starts from the stored bits and replaces those named in callbackMask with the parent's answer.
// The parent is asked just when such a bit is in mask, so pass a narrow mask in loops.
UINT StateOf(ListView* lv, int i, UINT mask) {
  if (!Valid(lv, i)) return 0;
  UINT s = OwnState(lv, i);
  UINT asked = lv->callbackMask & mask;
  // A virtual list keeps selection and focus itself, in ownerSel and focus, so these two bits are
  // not requested from the parent.
  if (OwnerData(lv)) asked = mask & ~(LVIS_SELECTED | LVIS_FOCUSED) & lv->callbackMask;
  if (asked) {
    UINT got = AskDispInfo(lv, i, 0, LVIF_STATE, asked).state;
    s = (s & ~asked) | (got & asked);
  }
  return s & mask;
}

// Looks at the stored bit and sends no notification, which makes it cheap enough for loops over
// the whole list.
bool IsSelected(const ListView* lv, int i) { return (OwnState(lv, i) & LVIS_SELECTED) != 0; }

// The result counts steps, each as wide as a small image; RectsOf and ContentWidth do the
// multiplication. Negative values count as zero.
int IndentOf(ListView* lv, int i) {
  if (!Valid(lv, i)) return 0;
  if (OwnerData(lv)) return 0;
  int n = lv->items[i].indent;
  if (n == I_INDENTCALLBACK) n = AskDispInfo(lv, i, 0, LVIF_INDENT).indent;
  return std::max(0, n);
}

// ---- Geometry ------------------------------------------------------------------------

SIZE SmallSize(const ListView* lv) { return ImageSize(lv->small); }
SIZE NormalSize(const ListView* lv) { return ImageSize(lv->normal); }
SIZE StateSize(const ListView* lv) { return ImageSize(lv->state); }

// Measures once and caches the result; setting itemHeight to 0 forces a new measurement, as is
// done when the font, styles or image lists change. The result is at least 1, which lets other
// methods divide by it.
int ItemHeight(ListView* lv) {
  if (lv->itemHeight > 0) return lv->itemHeight;
  int h = FontHeight(lv->font) + 2;
  // In icon view the images stand above the text and do not affect the line height. Elsewhere, a
  // font height of 13 and images 16 high give max(15, 17) = 17.
  if (View(lv) != LVS_ICON) {
    if (lv->small) h = std::max<int>(h, SmallSize(lv).cy + 1);
    if (lv->state) h = std::max<int>(h, StateSize(lv).cy + 1);
  }
  if (OwnerDraw(lv)) {
    MEASUREITEMSTRUCT mis{};
    mis.CtlType = ODT_LISTVIEW;
    mis.CtlID = static_cast<UINT>(GetDlgCtrlID(lv->hwnd));
    mis.itemHeight = static_cast<UINT>(h);
    SendMessage(GetParent(lv->hwnd), WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
    // The height worked out above is offered as the default. An answer of zero, or of 4096 and
    // more, is ignored and the default stays.
    if (mis.itemHeight > 0 && mis.itemHeight < 4096) h = static_cast<int>(mis.itemHeight);
  }
  lv->itemHeight = std::max(1, h);
  return lv->itemHeight;
}

// Returns the display order: element p is the index of the column shown at place p. The natural
// order 0, 1, 2 is used without a header, or while its item count differs from the columns, as
// between the two halves of InsertColumn.
std::vector<int> ColumnOrder(const ListView* lv) {
  int n = ColumnCount(lv);
  std::vector<int> order(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) order[i] = i;
  if (lv->header && n > 0 && SendMessage(lv->header, HDM_GETITEMCOUNT, 0, 0) == n) {
    std::vector<int> got(static_cast<size_t>(n), -1);
    if (SendMessage(lv->header, HDM_GETORDERARRAY, n, reinterpret_cast<LPARAM>(got.data()))) {
      // The result is used to index columns and left edges, so it must be a true permutation. With
      // three columns, an answer of {0, 2, 2} repeats a value and the natural order is kept.
      std::vector<bool> seen(static_cast<size_t>(n), false);
      bool ok = true;
      for (int v : got) {
        if (v < 0 || v >= n || seen[v]) ok = false;
        else seen[v] = true;
      }
      if (ok) order = got;
    }
  }
  return order;
}

// Left edge (client coordinates) of every column, by column index.
std::vector<int> ColumnLefts(const ListView* lv, const std::vector<int>& order) {
  std::vector<int> left(order.size(), 0);
  int x = -lv->originX;
  // Walks in display order but stores by column index. With widths 50 and 80 for columns 0 and 1,
  // order {1, 0} and originX 10, column 1 starts at -10 and column 0 at 70.
  for (int c : order) {
    left[c] = x;
    x += std::max(0, lv->columns[c].cx);
  }
  return left;
}

int TotalWidth(const ListView* lv) {
  int w = 0;
  for (auto& c : lv->columns) w += std::max(0, c.cx);
  return w;
}

// A width set through SetColumnWidth wins. The default is 16 average characters plus the image
// widths: an average of 6 with 16 pixel small images and no state images gives 96 + 16 = 112.
int ListColumnWidth(ListView* lv) {
  if (lv->listColumnWidth > 0) return lv->listColumnWidth;
  return FontAveWidth(lv->font) * kDefaultListColumnChars + SmallSize(lv).cx + StateSize(lv).cx;
}

// Each axis that is still 0 gets its own default. For icons 32 high, a font height of 13 and
// wrapped labels, the cell is 32 + 2 + 26 + 4 + 4 = 68 high.
SIZE IconSpacing(ListView* lv) {
  SIZE s = lv->iconSpacing;
  SIZE icon = NormalSize(lv);
  if (s.cx <= 0) s.cx = std::max<int>(GetSystemMetrics(SM_CXICONSPACING), icon.cx + 4 * kLabelPad);
  if (s.cy <= 0) {
    int lines = (Style(lv) & LVS_NOLABELWRAP) ? 1 : 2;
    s.cy = std::max<int>(icon.cy, 32) + kIconLabelGap + lines * FontHeight(lv->font) + 2 * kLabelPad + 4;
  }
  return s;
}

SIZE Spacing(ListView* lv) {
  if (View(lv) == LVS_ICON) return IconSpacing(lv);
  return SIZE{ListColumnWidth(lv), ItemHeight(lv)};  // small icons and list columns
}

// The result is at least 1 because CellOrigin and others divide by it. A client area 300 wide with
// cells of 75 holds 4 per row, and a narrower one than a cell still holds 1.
int PerRow(ListView* lv) {
  RECT rc = Client(lv);
  return std::max(1, static_cast<int>(rc.right / std::max<int>(1, Spacing(lv).cx)));
}

// Counts whole rows, since the list view breaks to a new column rather than show a cut row. A
// change of the client height therefore moves items to other columns.
int RowsPerColumn(ListView* lv) {
  RECT rc = Client(lv);
  return std::max(1, static_cast<int>(rc.bottom / ItemHeight(lv)));
}

// Rows of the report view that show at least partly, and those that show whole.
int VisibleRows(ListView* lv) {
  RECT rc = Client(lv);
  int h = ItemHeight(lv);
  int area = std::max(0, static_cast<int>(rc.bottom) - lv->headerH);
  // Rounds up so that a cut last row is counted: an area of 100 with rows of 17 gives 6 here,
  // while PerPage gives 5. Painting needs the first figure and paging the second.
  return (area + h - 1) / h;
}

// May be 0 in a window too low for one row; the scrolling code takes at least 1 where it pages or
// computes a limit.
int PerPage(ListView* lv) {
  RECT rc = Client(lv);
  return std::max(0, static_cast<int>(rc.bottom) - lv->headerH) / ItemHeight(lv);
}

// Top-left of the cell an item occupies, client coordinates (not the report view).
POINT CellOrigin(ListView* lv, int i) {
  switch (View(lv)) {
    case LVS_LIST: {
      int rows = RowsPerColumn(lv);
      // Items run down a column first. With 10 rows per column, item 23 sits in column 2, row 3.
      return POINT{(i / rows) * ListColumnWidth(lv) - lv->originX, (i % rows) * ItemHeight(lv)};
    }
    default: {
      // A position set by the program replaces the grid place of that item. It is in view
      // coordinates, so the scroll origin is taken off to get client coordinates.
      if (!OwnerData(lv) && Valid(lv, i) && lv->items[i].placed) {
        POINT p = lv->items[i].pos;
        return POINT{p.x - lv->originX, p.y - lv->originY};
      }
      SIZE sp = Spacing(lv);
      int per = PerRow(lv);
      // Items run along a row first. With 4 per row, item 9 sits in column 1 of row 2.
      return POINT{(i % per) * sp.cx - lv->originX, (i / per) * sp.cy - lv->originY};
    }
  }
}

struct ItemRects {
  RECT bounds{}, state{}, icon{}, label{}, select{};
};

// Nothing is cached: the text is fetched and measured on every call, which for a virtual list or a
// callback label means a notification. RectsOf uses this outside report view, so rectangles are
// not free there.
int LabelTextWidth(ListView* lv, int i) {
  HDC dc = GetDC(lv->hwnd);
  HGDIOBJ old = SelectObject(dc, Font(lv));
  int w = TextWidth(dc, TextOf(lv, i, 0));
  SelectObject(dc, old);
  ReleaseDC(lv->hwnd, dc);
  return w;
}

// Works out the parts of an item afresh from the view, the scroll position and the images, in
// client coordinates. Painting, hit testing, scrolling into view and label editing all build on
// it, so a change here moves them together.
ItemRects RectsOf(ListView* lv, int i) {
  ItemRects r;
  int h = ItemHeight(lv);
  SIZE st = lv->state ? StateSize(lv) : SIZE{0, 0};
  switch (View(lv)) {
    case LVS_REPORT: {
      std::vector<int> order = ColumnOrder(lv);
      int top = lv->headerH + (i - lv->top) * h;
      r.bounds = RECT{-lv->originX, top, -lv->originX + TotalWidth(lv), top + h};
      // Without columns, the rectangles get no width and the method returns before lefts[0] is
      // read.
      if (lv->columns.empty()) {
        r.state = r.icon = r.label = r.select = RECT{r.bounds.left, top, r.bounds.left, top + h};
        return r;
      }
      std::vector<int> lefts = ColumnLefts(lv, order);
      // The label belongs to column 0 wherever the header shows that column. From its left edge
      // come indent, state image, icon and text: at edge 0 with indent 1 and images 16 wide, the
      // state image is at 16-32, the icon at 32-48 and the label from 48.
      int x = lefts[0], right = x + std::max(0, lv->columns[0].cx);
      SIZE sm = lv->small ? SmallSize(lv) : SIZE{0, 0};
      x += IndentOf(lv, i) * sm.cx;
      r.state = RECT{x, top, x + st.cx, top + h};
      x += st.cx;
      r.icon = RECT{x, top, x + sm.cx, top + h};
      x += sm.cx;
      // When the column is narrower than the images, the label collapses to an empty rectangle at
      // the column's right edge instead of turning inside out.
      r.label = RECT{std::min(x, right), top, right, top + h};
      if (FullRow(lv)) {
        r.select = r.bounds;
        // The highlight leaves out indent and state image when column 0 is shown first. If it has
        // been dragged elsewhere, other cells lie to its left and the highlight has to cover the
        // whole row.
        if (order[0] == 0) r.select.left = lv->small ? r.icon.left : r.label.left;
      } else {
        r.select = RECT{lv->small ? r.icon.left : r.label.left, top, right, top + h};
      }
      return r;
    }
    case LVS_ICON: {
      POINT o = CellOrigin(lv, i);
      SIZE sp = IconSpacing(lv);
      SIZE ic = lv->normal ? NormalSize(lv) : SIZE{32, 32};
      int ix = o.x + (sp.cx - ic.cx) / 2;
      r.icon = RECT{ix, o.y + 2, ix + ic.cx, o.y + 2 + ic.cy};
      // The state image stands to the left of the icon with its bottom on the icon's bottom, so it
      // can reach outside the grid cell.
      r.state = RECT{ix - st.cx, r.icon.bottom - st.cy, ix, r.icon.bottom};
      int maxW = sp.cx - 2;
      int textW = LabelTextWidth(lv, i) + 2 * kLabelPad;
      // A label gets a second line when it does not fit the cell and wrapping is allowed. With a
      // spacing of 75 the limit is 73: a text of 90 needs 94, so the label is 73 wide and two
      // lines high.
      int lines = (textW > maxW && !(Style(lv) & LVS_NOLABELWRAP)) ? 2 : 1;
      int w = std::min(textW, maxW);
      int lx = o.x + (sp.cx - w) / 2;
      int ly = r.icon.bottom + kIconLabelGap;
      r.label = RECT{lx, ly, lx + w, ly + lines * FontHeight(lv->font) + 2};
      UnionRect(&r.bounds, &r.icon, &r.label);
      if (lv->state) UnionRect(&r.bounds, &r.bounds, &r.state);
      UnionRect(&r.select, &r.icon, &r.label);
      return r;
    }
    default: {  // small icons and list
      POINT o = CellOrigin(lv, i);
      int cellRight = o.x + ListColumnWidth(lv);
      SIZE sm = lv->small ? SmallSize(lv) : SIZE{0, 0};
      int x = o.x;
      r.state = RECT{x, o.y, x + st.cx, o.y + h};
      x += st.cx;
      r.icon = RECT{x, o.y, x + sm.cx, o.y + h};
      x += sm.cx;
      int w = LabelTextWidth(lv, i) + 2 * kLabelPad;
      r.label = RECT{x, o.y, std::min(x + w, cellRight), o.y + h};
      // Images wider than the column would leave the right edge before the left one; the label
      // then becomes empty.
      if (r.label.right < r.label.left) r.label.right = r.label.left;
      r.bounds = RECT{r.state.left, o.y, r.label.right, o.y + h};
      r.select = RECT{lv->small ? r.icon.left : r.label.left, o.y, r.label.right, o.y + h};
      return r;
    }
  }
}

// Rectangle of a sub-item cell in report view (client coordinates).
RECT CellRect(ListView* lv, int i, int sub, const std::vector<int>& lefts) {
  int h = ItemHeight(lv);
  int top = lv->headerH + (i - lv->top) * h;
  // The sub-item index is used unchecked here and for the column width, so it must be a valid
  // column.
  int left = lefts[sub];
  return RECT{left, top, left + std::max(0, lv->columns[sub].cx), top + h};
}

// Indexes that may show in the client rectangle (a superset; empty when none).
std::pair<int, int> ShownRange(ListView* lv) {
  int n = Count(lv);
  // The pair {0, -1} stands for nothing shown: loops from first to last do not run, and CacheHint
  // returns without a notice.
  if (n == 0) return {0, -1};
  RECT rc = Client(lv);
  switch (View(lv)) {
    case LVS_REPORT: {
      int first = std::clamp(lv->top, 0, n - 1);
      int last = std::min(n - 1, lv->top + VisibleRows(lv) - 1);
      return {first, last};
    }
    case LVS_LIST: {
      int rows = RowsPerColumn(lv);
      int w = ListColumnWidth(lv);
      int firstCol = std::max(0, lv->originX / std::max(1, w));
      // Rounds up for a cut column and adds one more as reserve. With columns 100 wide, a client
      // width of 250 and 10 rows, this gives 3 + 1 = 4 columns, items 0 to 39 at the left end.
      int cols = (static_cast<int>(rc.right) + w - 1) / std::max(1, w) + 1;
      // Computed in 64 bits because a column or row number times the items in it can exceed an int
      // before it is cut down to the count.
      long long first = static_cast<long long>(firstCol) * rows;
      long long last = first + static_cast<long long>(cols) * rows - 1;
      if (first >= n) return {0, -1};
      return {static_cast<int>(first), static_cast<int>(std::min<long long>(last, n - 1))};
    }
    default: {
      bool anyPlaced = false;
      if (!OwnerData(lv))
        for (auto& it : lv->items)
          if (it.placed) {
            anyPlaced = true;
            break;
          }
      // A placed item can be anywhere, so its index says nothing about where it shows, and callers
      // have to test the rectangles of the whole list.
      if (anyPlaced) return {0, n - 1};
      SIZE sp = Spacing(lv);
      int per = PerRow(lv);
      int firstRow = std::max(0, lv->originY / std::max<int>(1, sp.cy));
      // The two additional rows allow for a cut row at the top and another at the bottom.
      int rows = static_cast<int>(rc.bottom) / std::max<int>(1, sp.cy) + 2;
      long long first = static_cast<long long>(firstRow) * per;
      long long last = first + static_cast<long long>(rows) * per - 1;
      if (first >= n) return {0, -1};
      return {static_cast<int>(first), static_cast<int>(std::min<long long>(last, n - 1))};
    }
  }
}

// Size of everything the items cover, in pixels from the view's origin.
SIZE ContentSize(ListView* lv) {
  int n = Count(lv);
  switch (View(lv)) {
    case LVS_REPORT: return SIZE{TotalWidth(lv), n * ItemHeight(lv)};
    case LVS_LIST: {
      int rows = RowsPerColumn(lv);
      // Rounds up so that a partly filled last column counts: 23 items at 10 rows make 3 columns.
      int cols = (n + rows - 1) / rows;
      return SIZE{cols * ListColumnWidth(lv), rows * ItemHeight(lv)};
    }
    default: {
      SIZE sp = Spacing(lv);
      int per = PerRow(lv);
      int rows = (n + per - 1) / per;
      SIZE s{std::min(n, per) * sp.cx, rows * sp.cy};
      if (!OwnerData(lv))
        for (auto& it : lv->items)
          if (it.placed) {
            // A placed item stretches the content by a full cell from its position, so scrolling
            // can reach items put beyond the grid.
            s.cx = std::max<int>(s.cx, it.pos.x + sp.cx);
            s.cy = std::max<int>(s.cy, it.pos.y + sp.cy);
          }
      return s;
    }
  }
}

// ---- Hit testing ---------------------------------------------------------------------

struct Hit {
  int item = -1;
  int sub = 0;
  UINT flags = LVHT_NOWHERE;
};

// With subItems set, a report view answers for a cell of any column; otherwise cells beyond column
// 0 count just with full-row selection. An item of -1 means a miss, and outside the client area
// the flags then tell the directions, which may be combined.
Hit HitTest(ListView* lv, POINT pt, bool subItems) {
  Hit hit;
  RECT rc = Client(lv);
  if (!PtInRect(&rc, pt)) {
    hit.flags = 0;
    if (pt.y < rc.top) hit.flags |= LVHT_ABOVE;
    if (pt.y >= rc.bottom) hit.flags |= LVHT_BELOW;
    if (pt.x < rc.left) hit.flags |= LVHT_TOLEFT;
    if (pt.x >= rc.right) hit.flags |= LVHT_TORIGHT;
    return hit;
  }
  int n = Count(lv);
  if (Report(lv)) {
    if (pt.y < lv->headerH || lv->columns.empty()) return hit;
    // Example: with a header of 20, rows of 17 and top 5, y = 60 gives (60 - 20) / 17 = 2, so row
    // 7.
    int row = lv->top + (pt.y - lv->headerH) / ItemHeight(lv);
    if (row < 0 || row >= n) return hit;
    std::vector<int> order = ColumnOrder(lv);
    std::vector<int> lefts = ColumnLefts(lv, order);
    int col = -1;
    for (int c : order) {
      RECT cell = CellRect(lv, row, c, lefts);
      // The right edge is exclusive, so a column of zero width cannot be hit and its neighbour
      // takes the point.
      if (pt.x >= cell.left && pt.x < cell.right) {
        col = c;
        break;
      }
    }
    if (col < 0) return hit;
    ItemRects r = RectsOf(lv, row);
    UINT flags = LVHT_ONITEMLABEL;
    if (col == 0) {
      // In column 0 the state image is tested before the icon, and what remains left of the label
      // is the indent, which counts as nowhere. Points to the right of the text still count as the
      // label.
      if (lv->state && pt.x >= r.state.left && pt.x < r.state.right) flags = LVHT_ONITEMSTATEICON;
      else if (pt.x >= r.icon.left && pt.x < r.icon.right) flags = LVHT_ONITEMICON;
      else if (pt.x < r.label.left) flags = LVHT_NOWHERE;
    } else if (!FullRow(lv) && !subItems) {
      return hit;
    }
    // A sub-item test goes on to report the row and column even for a point in the indent, with
    // LVHT_NOWHERE in the flags. Selectable relies on those flags to turn such a hit down.
    if (flags == LVHT_NOWHERE && !subItems) return hit;
    hit.item = row;
    hit.sub = col;
    hit.flags = flags;
    return hit;
  }
  auto [first, last] = ShownRange(lv);
  // Painting goes from the lowest index to the highest, so where items overlap the highest is on
  // top; searching backwards finds the one the user sees.
  for (int i = last; i >= first; --i) {
    ItemRects r = RectsOf(lv, i);
    if (!PtInRect(&r.bounds, pt) && !(lv->state && PtInRect(&r.state, pt))) continue;
    hit.item = i;
    if (lv->state && PtInRect(&r.state, pt)) hit.flags = LVHT_ONITEMSTATEICON;
    else if (PtInRect(&r.icon, pt)) hit.flags = LVHT_ONITEMICON;
    else if (PtInRect(&r.label, pt)) hit.flags = LVHT_ONITEMLABEL;
    else {
      // The bounds are the union of icon and label and contain corners belonging to neither. A
      // point there passes through to an item underneath.
      hit.item = -1;
      continue;
    }
    return hit;
  }
  return hit;
}

// ---- Invalidation, layout and scrolling ----------------------------------------------

void InvalidateAll(ListView* lv) {
  if (lv->redraw) InvalidateRect(lv->hwnd, nullptr, TRUE);
}

void InvalidateItem(ListView* lv, int i) {
  if (!lv->redraw || !Valid(lv, i)) return;
  RECT rc;
  if (Report(lv)) {
    RECT client = Client(lv);
    int h = ItemHeight(lv);
    int top = lv->headerH + (i - lv->top) * h;
    // A row outside the visible part is skipped. The rectangle below spans the full client width,
    // so the row's columns and texts need not be looked at.
    if (top >= client.bottom || top + h <= lv->headerH) return;
    rc = RECT{0, top, client.right, top + h};
  } else {
    ItemRects r = RectsOf(lv, i);
    rc = r.bounds;
    // The margin matches the one Paint uses when it decides which items meet the area to be
    // painted; keep the two equal.
    InflateRect(&rc, 2, 2);
    if (View(lv) == LVS_ICON) rc.bottom += FontHeight(lv->font) * 2;  // a focused label shows whole
  }
  InvalidateRect(lv->hwnd, &rc, TRUE);
}

void InvalidateFrom(ListView* lv, int i) {
  if (!lv->redraw) return;
  if (!Report(lv)) {
    InvalidateAll(lv);
    return;
  }
  RECT client = Client(lv);
  // For an index above the first row shown, the rectangle starts right below the header, so the
  // header itself is not invalidated.
  int top = std::max(lv->headerH, lv->headerH + (i - lv->top) * ItemHeight(lv));
  if (top >= client.bottom) return;
  RECT rc{0, top, client.right, client.bottom};
  InvalidateRect(lv->hwnd, &rc, TRUE);
}

bool HeaderShown(const ListView* lv) { return lv->header && Report(lv) && !(Style(lv) & LVS_NOCOLUMNHEADER); }

void LayoutHeader(ListView* lv) {
  if (!lv->header) return;
  if (!HeaderShown(lv)) {
    // By its own style: a list whose parent is not shown yet hides its header too.
    if (GetWindowLong(lv->header, GWL_STYLE) & WS_VISIBLE) ShowWindow(lv->header, SW_HIDE);
    // With no header showing, rows start at the top of the client area. Row positions are computed
    // from headerH, so it must be reset here.
    lv->headerH = 0;
    return;
  }
  RECT rc = Client(lv);
  WINDOWPOS wp{};
  HDLAYOUT layout{&rc, &wp};
  // HDM_LAYOUT fills wp with the place the header wants inside rc. If it fails, the header and
  // headerH stay as they were.
  if (!SendMessage(lv->header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout))) return;
  // The header is moved left by the scroll offset and widened by the same amount, so its columns
  // stay above the cells and its right edge stays put. With originX 30 and a width of 200, it goes
  // to -30 with a width of 230.
  SetWindowPos(lv->header, nullptr, wp.x - lv->originX, wp.y, wp.cx + lv->originX, wp.cy,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  lv->headerH = wp.cy;
}

// Keeps the scroll origin where something is still shown.
void ClampOrigin(ListView* lv) {
  // Brings the scroll position within the content and zeroes the values the current view does not
  // use, which ScrollTo relies on when it is given any target.
  RECT rc = Client(lv);
  SIZE content = ContentSize(lv);
  switch (View(lv)) {
    case LVS_REPORT:
      // The last page stays full: 100 rows at 10 per page allow a top of at most 90. Counting a
      // page as at least 1 keeps the last row reachable in a very low window.
      lv->top = std::clamp(lv->top, 0, std::max(0, Count(lv) - std::max(1, PerPage(lv))));
      lv->originX = std::clamp(lv->originX, 0, std::max(0, static_cast<int>(content.cx - rc.right)));
      lv->originY = 0;
      break;
    case LVS_LIST: {
      int w = std::max(1, ListColumnWidth(lv));
      int cols = content.cx / w;
      int full = std::max(1, static_cast<int>(rc.right) / w);
      int first = std::clamp(lv->originX / w, 0, std::max(0, cols - full));
      // The list view scrolls by whole columns, so the offset is cut down to a multiple of the
      // width: 250 with columns of 100 becomes 200.
      lv->originX = first * w;
      lv->originY = 0;
      lv->top = 0;
      break;
    }
    default:
      lv->originX = std::clamp(lv->originX, 0, std::max(0, static_cast<int>(content.cx - rc.right)));
      lv->originY = std::clamp(lv->originY, 0, std::max(0, static_cast<int>(content.cy - rc.bottom)));
      lv->top = 0;
      break;
  }
}

void UpdateScrollBars(ListView* lv) {
  if (Style(lv) & LVS_NOSCROLL) {
    SetBar(lv->hwnd, SB_VERT, 0, 0, 0, 0);
    SetBar(lv->hwnd, SB_HORZ, 0, 0, 0, 0);
    return;
  }
  RECT rc = Client(lv);
  SIZE content = ContentSize(lv);
  switch (View(lv)) {
    case LVS_REPORT:
      // The units differ by view: rows for the vertical bar of a report, columns for the
      // horizontal bar of a list, pixels elsewhere. OnScroll must turn positions back with the
      // same units.
      SetBar(lv->hwnd, SB_VERT, 0, Count(lv) - 1, PerPage(lv), lv->top);
      SetBar(lv->hwnd, SB_HORZ, 0, content.cx - 1, rc.right, lv->originX);
      break;
    case LVS_LIST: {
      int w = std::max(1, ListColumnWidth(lv));
      SetBar(lv->hwnd, SB_VERT, 0, 0, 0, 0);
      SetBar(lv->hwnd, SB_HORZ, 0, content.cx / w - 1, std::max(1, static_cast<int>(rc.right) / w), lv->originX / w);
      break;
    }
    default:
      SetBar(lv->hwnd, SB_VERT, 0, content.cy - 1, rc.bottom, lv->originY);
      SetBar(lv->hwnd, SB_HORZ, 0, content.cx - 1, rc.right, lv->originX);
      break;
  }
}

// Header, origin and scroll bars after anything that changes what there is to show.
void Layout(ListView* lv) {
  if (lv->layingOut) return;
  lv->layingOut = true;
  // A scroll bar that appears shrinks the client area, which can change the limits and call for
  // the other bar. The passes repeat until the client size holds, with three as the bound so that
  // bars cannot alternate forever.
  for (int pass = 0; pass < 3; ++pass) {
    RECT before = Client(lv);
    LayoutHeader(lv);
    ClampOrigin(lv);
    UpdateScrollBars(lv);
    RECT after = Client(lv);
    if (EqualRect(&before, &after)) break;
  }
  // Within a pass the header is placed before ClampOrigin may change originX, so it is placed once
  // more with the final offset.
  LayoutHeader(lv);
  lv->layingOut = false;
}

// After items come or go: the header stays, the origin and the bars follow.
void LayoutItems(ListView* lv) {
  // The cheaper form for changes in the number of items. As long as the client rectangle stays the
  // same, the header need not move; if it changed, Layout does the full work.
  if (lv->layingOut) return;
  RECT before = Client(lv);
  ClampOrigin(lv);
  UpdateScrollBars(lv);
  RECT after = Client(lv);
  if (!EqualRect(&before, &after)) Layout(lv);  // a bar came or went
}

void EndEdit(ListView* lv, bool save);

// Moves the view: report rows (top), pixels otherwise.
void ScrollTo(ListView* lv, int top, int originX, int originY) {
  // The target may lie outside the content: it is stored, clamped, and then compared with the old
  // position, so callers can pass out-of-range values and a scroll that leads nowhere costs no
  // repaint.
  int oldTop = lv->top, oldX = lv->originX, oldY = lv->originY;
  lv->top = top;
  lv->originX = originX;
  lv->originY = originY;
  ClampOrigin(lv);
  if (lv->top == oldTop && lv->originX == oldX && lv->originY == oldY) return;
  // The edit window stands where the label was before the scroll, so the edit is closed, with its
  // text offered for saving.
  if (lv->edit) EndEdit(lv, true);
  UpdateScrollBars(lv);
  if (lv->originX != oldX) LayoutHeader(lv);
  if (!lv->redraw) return;
  RECT rc = Client(lv);
  if (Report(lv)) {
    // Scrolling is limited to the rows, because the header handles its own movement.
    RECT rows{0, lv->headerH, rc.right, rc.bottom};
    // A larger top moves the picture up: from top 5 to 8 with rows of 17, dy is -51.
    // ScrollWindowEx moves the pixels and invalidates the strip that comes into view.
    int dy = (oldTop - lv->top) * ItemHeight(lv);
    int dx = oldX - lv->originX;
    ScrollWindowEx(lv->hwnd, dx, dy, &rows, &rows, nullptr, nullptr, SW_INVALIDATE | SW_ERASE);
  } else {
    ScrollWindowEx(lv->hwnd, oldX - lv->originX, oldY - lv->originY, nullptr, nullptr, nullptr, nullptr,
                   SW_INVALIDATE | SW_ERASE);
  }
}

bool EnsureVisible(ListView* lv, int i, bool partialOk) {
  if (!Valid(lv, i)) return false;
  RECT rc = Client(lv);
  switch (View(lv)) {
    case LVS_REPORT: {
      int per = std::max(1, PerPage(lv));
      int top = lv->top;
      if (i < top) top = i;
      else if (i >= top + per) {
        bool partlyShown = i < top + VisibleRows(lv);
        // Puts the row at the bottom of the page: with 10 rows per page, row 12 gives a top of 3.
        // With partialOk a last row that is cut off is left where it is.
        if (!(partialOk && partlyShown)) top = i - per + 1;
      }
      ScrollTo(lv, top, lv->originX, 0);
      return true;
    }
    case LVS_LIST: {
      int w = std::max(1, ListColumnWidth(lv));
      int col = i / RowsPerColumn(lv);
      int first = lv->originX / w;
      int full = std::max(1, static_cast<int>(rc.right) / w);
      if (col < first) first = col;
      else if (col >= first + full) first = col - full + 1;
      ScrollTo(lv, 0, first * w, 0);
      return true;
    }
    default: {
      ItemRects r = RectsOf(lv, i);
      int x = lv->originX, y = lv->originY;
      if (r.bounds.left < 0) x += r.bounds.left;
      else if (r.bounds.right > rc.right) x += std::min<int>(r.bounds.right - rc.right, r.bounds.left);
      if (r.bounds.top < 0) y += r.bounds.top;
      else if (r.bounds.bottom > rc.bottom && !(partialOk && r.bounds.top < rc.bottom))
        y += std::min<int>(r.bounds.bottom - rc.bottom, r.bounds.top);
      ScrollTo(lv, 0, x, y);
      return true;
    }
  }
}

// ---- States and selection ------------------------------------------------------------

UINT StoredMask(const ListView* lv) {
  if (OwnerData(lv)) return LVIS_SELECTED | LVIS_FOCUSED;
  // Bits the parent keeps are not stored, so setting them through ChangeState has no effect here;
  // selection and focus are stored in any case.
  return ~lv->callbackMask | LVIS_SELECTED | LVIS_FOCUSED;
}

// Writes the new state without telling the parent; ChangeState wraps it in the notices. The focus
// bit is not put in the item but turned into lv->focus, and clearing it matters just when i had
// the focus.
void ApplyState(ListView* lv, int i, UINT nw) {
  if (OwnerData(lv)) {
    if (nw & LVIS_SELECTED) lv->ownerSel.Add(i, i);
    else lv->ownerSel.Remove(i, i);
  } else {
    lv->items[i].state = nw & ~LVIS_FOCUSED;
  }
  if (nw & LVIS_FOCUSED) lv->focus = i;
  else if (lv->focus == i) lv->focus = -1;
}

bool ChangeState(ListView* lv, int i, UINT state, UINT mask);

// Clears the selection of every item but keep (-1: all); the focus goes with the
// selection of an item when dropFocus is set.
void DeselectAllExcept(ListView* lv, int keep, bool dropFocus = false) {
  if (OwnerData(lv)) {
    bool keepSel = keep >= 0 && lv->ownerSel.Contains(keep);
    // A copy without the kept item shows whether anything else is selected. If not, the method
    // returns without sending a notice.
    RangeSet others = lv->ownerSel;
    if (keepSel) others.Remove(keep, keep);
    if (others.Empty()) return;
    lv->ownerSel.Clear();
    if (keepSel) lv->ownerSel.Add(keep, keep);
    NMLISTVIEW nm{};
    // For a virtual list one notice with item -1 stands for the whole list, instead of one per
    // deselected index.
    nm.iItem = -1;
    nm.uChanged = LVIF_STATE;
    nm.uOldState = LVIS_SELECTED;
    nm.uNewState = 0;
    Notify(lv, &nm.hdr, LVN_ITEMCHANGED);
    InvalidateAll(lv);
    return;
  }
  // Count is read again on each turn because ChangeState notifies the parent, which may delete
  // items meanwhile.
  for (int j = 0; j < Count(lv); ++j) {
    if (j == keep || !(lv->items[j].state & LVIS_SELECTED)) continue;
    // Focus and selection of the item are cleared in one change, so the parent receives one pair
    // of notices for both.
    UINT mask = LVIS_SELECTED | ((dropFocus && j == lv->focus) ? LVIS_FOCUSED : 0);
    ChangeState(lv, j, 0, mask);
  }
}

// The usual path for a single item's state. Only bits in mask change: SELECTED with state and mask
// FOCUSED becomes SELECTED | FOCUSED. No difference means success without notices; otherwise the
// parent may refuse through LVN_ITEMCHANGING, and the result is then false.
bool ChangeState(ListView* lv, int i, UINT state, UINT mask) {
  if (!Valid(lv, i)) return false;
  mask &= StoredMask(lv);
  UINT old = OwnState(lv, i);
  UINT nw = (old & ~mask) | (state & mask);
  if (nw == old) return true;
  // Room is made before the item takes the selection or the focus. The nested calls clear bits and
  // set none, so they do not come back to these two lines for another item.
  if ((nw & LVIS_SELECTED) && !(old & LVIS_SELECTED) && SingleSel(lv)) DeselectAllExcept(lv, i, true);
  if ((nw & LVIS_FOCUSED) && lv->focus >= 0 && lv->focus != i) ChangeState(lv, lv->focus, 0, LVIS_FOCUSED);
  // The nested calls have notified the parent, which may have removed items or changed this one,
  // so the index is tested and both states are computed again.
  if (!Valid(lv, i)) return false;
  old = OwnState(lv, i);
  nw = (old & ~mask) | (state & mask);
  if (nw == old) return true;
  NMLISTVIEW nm{};
  nm.iItem = i;
  nm.uChanged = LVIF_STATE;
  nm.uNewState = nw;
  nm.uOldState = old;
  if (!OwnerData(lv)) nm.lParam = lv->items[i].lParam;
  // A non-zero answer refuses the change and nothing has been stored yet at this point.
  if (Notify(lv, &nm.hdr, LVN_ITEMCHANGING)) return false;
  if (!Valid(lv, i)) return false;
  ApplyState(lv, i, nw);
  Notify(lv, &nm.hdr, LVN_ITEMCHANGED);
  InvalidateItem(lv, i);
  return true;
}

// LVM_SETITEMSTATE with index -1.
void ChangeAllStates(ListView* lv, UINT state, UINT mask) {
  if (OwnerData(lv)) {
    mask &= LVIS_SELECTED;  // the focus is one item's
    if (!mask) return;
    bool select = state & LVIS_SELECTED;
    if (select && SingleSel(lv)) return;
    bool had = !lv->ownerSel.Empty();
    lv->ownerSel.Clear();
    if (select && Count(lv) > 0) lv->ownerSel.Add(0, Count(lv) - 1);
    // Nothing was selected and nothing is to be, so the parent hears no notice.
    if (!had && !select) return;
    NMLISTVIEW nm{};
    nm.iItem = -1;
    nm.uChanged = LVIF_STATE;
    nm.uNewState = select ? LVIS_SELECTED : 0;
    nm.uOldState = select ? 0 : LVIS_SELECTED;
    Notify(lv, &nm.hdr, LVN_ITEMCHANGED);
    InvalidateAll(lv);
    return;
  }
  // Bits that one item alone can have are taken out of the mask when they are to be set on the
  // whole list. Clearing them still goes through.
  if ((state & mask & LVIS_SELECTED) && SingleSel(lv)) mask &= ~LVIS_SELECTED;
  if ((state & mask & LVIS_FOCUSED)) mask &= ~LVIS_FOCUSED;
  for (int i = 0; i < Count(lv); ++i) ChangeState(lv, i, state, mask);
}

// Selects from..to (either order) and nothing else.
void SelectRange(ListView* lv, int from, int to) {
  if (from > to) std::swap(from, to);
  from = std::max(0, from);
  to = std::min(Count(lv) - 1, to);
  if (OwnerData(lv)) {
    // A virtual list reports in two steps: one notice that the old selection is gone, then one
    // LVN_ODSTATECHANGED for the new range, however long it is.
    DeselectAllExcept(lv, -1);
    if (from > to) return;
    lv->ownerSel.Add(from, to);
    NMLVODSTATECHANGE nm{};
    nm.iFrom = from;
    nm.iTo = to;
    nm.uNewState = LVIS_SELECTED;
    nm.uOldState = 0;
    Notify(lv, &nm.hdr, LVN_ODSTATECHANGED);
    InvalidateAll(lv);
    return;
  }
  for (int j = 0; j < Count(lv); ++j) {
    bool inside = j >= from && j <= to;
    // Items already in the wanted state stay silent. Moving from 2-5 to 4-7 clears 2 and 3, sets 6
    // and 7, and leaves 4 and 5 without notices.
    if (inside != IsSelected(lv, j)) ChangeState(lv, j, inside ? LVIS_SELECTED : 0, LVIS_SELECTED);
  }
}

// A plain click or key: the item alone is selected and has the focus and the mark.
void SelectOnly(ListView* lv, int i) {
  // The item itself is left out of the clearing, so if it was selected already it keeps that state
  // and the parent does not see it go off and on.
  DeselectAllExcept(lv, i, true);
  ChangeState(lv, i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  lv->mark = i;
}

int SelectedCount(const ListView* lv) {
  // The set is counted in 64 bits and cut to INT_MAX. Lists with stored items are counted by
  // walking them, so the cost grows with the list.
  if (OwnerData(lv)) return static_cast<int>(std::min<long long>(lv->ownerSel.Count(), INT_MAX));
  int n = 0;
  for (auto& it : lv->items)
    if (it.state & LVIS_SELECTED) ++n;
  return n;
}

bool Selectable(const Hit& h) { return h.item >= 0 && (h.flags & LVHT_ONITEM); }

// Keyboard and mouse moves of the focus: keys holds MK_SHIFT/MK_CONTROL.
void MoveTo(ListView* lv, int target, UINT keys) {
  if (!Valid(lv, target)) return;
  bool multi = !SingleSel(lv);
  if (multi && (keys & MK_SHIFT)) {
    // The range starts at the mark, or at the focus if there is no valid mark, or else at the
    // target itself, which then makes a range of one.
    int anchor = Valid(lv, lv->mark) ? lv->mark : (Valid(lv, lv->focus) ? lv->focus : target);
    // Shift alone replaces the selection with the range, while Ctrl and Shift together add the
    // range to what is selected.
    if (keys & MK_CONTROL) {
      int from = std::min(anchor, target), to = std::max(anchor, target);
      if (OwnerData(lv)) {
        lv->ownerSel.Add(from, to);
        NMLVODSTATECHANGE nm{};
        nm.iFrom = from;
        nm.iTo = to;
        nm.uNewState = LVIS_SELECTED;
        Notify(lv, &nm.hdr, LVN_ODSTATECHANGED);
        InvalidateAll(lv);
      } else {
        for (int j = from; j <= to; ++j) ChangeState(lv, j, LVIS_SELECTED, LVIS_SELECTED);
      }
    } else {
      SelectRange(lv, anchor, target);
    }
    ChangeState(lv, target, LVIS_FOCUSED, LVIS_FOCUSED);
    // The mark stays at the anchor while the focus moves, so the next Shift move measures from the
    // same place: mark 3 with Shift to 7 and then to 5 ends with 3-5.
    lv->mark = anchor;
  } else if (multi && (keys & MK_CONTROL)) {
    // Ctrl without Shift moves the focus and leaves both selection and mark alone.
    ChangeState(lv, target, LVIS_FOCUSED, LVIS_FOCUSED);
  } else {
    SelectOnly(lv, target);
  }
  EnsureVisible(lv, target, false);
}

// ---- Items ---------------------------------------------------------------------------

void ShiftIndexesAfterInsert(ListView* lv, int at) {
  // Must follow an insertion directly, or the stored indexes name the wrong items. With an
  // insertion at 3, a focus of 3 becomes 4 and one of 2 stays; the value -1 is below any position
  // and is left alone.
  for (int* p : {&lv->focus, &lv->mark, &lv->hot, &lv->editItem})
    if (*p >= at) ++*p;
  if (lv->press.item >= at) ++lv->press.item;
}

void ShiftIndexesAfterDelete(ListView* lv, int at) {
  // An index naming the deleted item becomes -1 and later ones move down by one. A press waiting
  // on the deleted item is forgotten, so its release does not count as a click on the next item.
  for (int* p : {&lv->focus, &lv->mark, &lv->hot, &lv->editItem}) {
    if (*p == at) *p = -1;
    else if (*p > at) --*p;
  }
  if (lv->press.item == at) lv->press = Press{};
  else if (lv->press.item > at) --lv->press.item;
}

void SetCellText(Cell& c, LPCSTR text) {
  // LPSTR_TEXTCALLBACK is a marker and not a readable address, so it must be recognised before the
  // pointer is used as a string. A null pointer gives an empty text.
  c.callback = text == LPSTR_TEXTCALLBACK;
  c.text = (!c.callback && text) ? std::string(text) : std::string();
}

// Walks to the first item that must come after the new text, so equal texts keep the order of
// insertion: apple added to apple, pear goes to place 1. Callback labels are skipped, since their
// text lies with the parent.
int SortedPosition(ListView* lv, const std::string& text) {
  bool descending = Style(lv) & LVS_SORTDESCENDING;
  int n = Count(lv);
  for (int i = 0; i < n; ++i) {
    const Cell& c = lv->items[i].cells[0];
    if (c.callback) continue;
    int cmp = lstrcmpi(text.c_str(), c.text.c_str());
    if (descending ? cmp > 0 : cmp < 0) return i;
  }
  return n;
}

// Returns the index the item really got, or -1. Virtual lists and sub-items are turned down: the
// first store no items, and sub-items are filled through SetItem.
int InsertItem(ListView* lv, const LVITEMA* src) {
  if (!src || OwnerData(lv) || src->iSubItem != 0) return -1;
  Item it;
  it.cells.resize(1);
  // A label without LVIF_IMAGE gets image 0, whereas the cells of sub-items start with no image.
  it.cells[0].image = 0;
  if (src->mask & LVIF_TEXT) SetCellText(it.cells[0], src->pszText);
  if (src->mask & LVIF_IMAGE) it.cells[0].image = src->iImage;
  if (src->mask & LVIF_PARAM) it.lParam = src->lParam;
  if (src->mask & LVIF_INDENT) it.indent = src->iIndent;
  UINT state = 0;
  if (src->mask & LVIF_STATE) state = src->state & src->stateMask;
  // With check boxes on, an item that names no state image starts with number 1, the one
  // ToggleCheck changes to 2 on the first click.
  if ((lv->ex & LVS_EX_CHECKBOXES) && !(state & LVIS_STATEIMAGEMASK)) state |= INDEXTOSTATEIMAGEMASK(1);
  it.state = state & ~LVIS_FOCUSED & StoredMask(lv);
  int n = Count(lv);
  // An index beyond the end appends, so a program can pass a very large number to add at the end.
  int at = std::clamp(src->iItem, 0, n);
  // A sort style overrides the requested place, except for a callback label, which has no text
  // here to sort by.
  if ((Style(lv) & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) && !it.cells[0].callback)
    at = SortedPosition(lv, it.cells[0].text);
  if ((it.state & LVIS_SELECTED) && SingleSel(lv)) DeselectAllExcept(lv, -1);
  lv->items.insert(lv->items.begin() + at, std::move(it));
  ShiftIndexesAfterInsert(lv, at);
  // Set after the shift, so that the new index replaces whichever item had the focus. It is
  // written directly and no LVN_ITEMCHANGED goes out for it.
  if (state & LVIS_FOCUSED) lv->focus = at;
  lv->cacheFrom = lv->cacheTo = -1;
  NotifyItem(lv, LVN_INSERTITEM, at);
  if (!lv->redraw) return at;
  LayoutItems(lv);
  InvalidateFrom(lv, at);
  return at;
}

bool DeleteItem(ListView* lv, int i) {
  if (!Valid(lv, i)) return false;
  // The edit is cancelled first because its index is about to change meaning. That notifies the
  // parent, so the index is tested again below.
  if (lv->edit) EndEdit(lv, false);
  if (!Valid(lv, i)) return false;
  if (OwnerData(lv)) {
    NotifyItem(lv, LVN_DELETEITEM, i);
    --lv->ownerCount;
    lv->ownerSel.Erase(i);
  } else {
    // The notice goes out while the item still exists, so the parent can read its data through the
    // index. The handler may change the list, hence the further test before erasing.
    NotifyItem(lv, LVN_DELETEITEM, i);
    if (!Valid(lv, i)) return false;
    lv->items.erase(lv->items.begin() + i);
  }
  // Follows the removal, as it moves the indexes to what they are in the shortened list.
  ShiftIndexesAfterDelete(lv, i);
  lv->cacheFrom = lv->cacheTo = -1;
  LayoutItems(lv);
  InvalidateFrom(lv, i);
  return true;
}

// The items go; with notify the parent hears LVN_DELETEALLITEMS and, unless it answers
// non-zero, LVN_DELETEITEM for each.
void DeleteAllItems(ListView* lv, bool notify) {
  if (lv->edit) EndEdit(lv, false);
  bool each = false;
  // A non-zero answer to LVN_DELETEALLITEMS spares the parent the single notices; virtual lists do
  // not send those in any case.
  if (notify && Count(lv) > 0) each = !NotifyItem(lv, LVN_DELETEALLITEMS, -1) && !OwnerData(lv);
  if (each) {
    std::vector<Item> gone;
    // The items are moved aside before the loop, so a handler that queries the control finds it
    // empty and cannot disturb the vector being walked.
    gone.swap(lv->items);
    for (int i = 0; i < static_cast<int>(gone.size()); ++i) {
      NMLISTVIEW nm{};
      nm.iItem = i;
      nm.lParam = gone[i].lParam;
      Notify(lv, &nm.hdr, LVN_DELETEITEM);
    }
  }
  lv->items.clear();
  lv->ownerCount = 0;
  lv->ownerSel.Clear();
  lv->focus = lv->mark = lv->hot = -1;
  lv->press = Press{};
  lv->top = lv->originX = lv->originY = 0;
  lv->cacheFrom = lv->cacheTo = -1;
  if (IsWindow(lv->hwnd)) {
    Layout(lv);
    InvalidateAll(lv);
  }
}

bool SetItem(ListView* lv, const LVITEMA* src) {
  if (!src || !Valid(lv, src->iItem) || src->iSubItem < 0) return false;
  int i = src->iItem, sub = src->iSubItem;
  // A virtual list stores nothing but state. Other fields just cause a repaint, since the parent
  // holds the data and is asked again when the item is drawn.
  if (OwnerData(lv)) {
    if (src->mask & LVIF_STATE) return ChangeState(lv, i, src->state, src->stateMask);
    InvalidateItem(lv, i);
    return sub == 0;
  }
  if (sub > 0) {
    // Sub-items need a column of that index to exist. Their cells are grown here, and the change
    // is made without notices to the parent.
    if (sub >= std::max(1, ColumnCount(lv))) return false;
    Item& it = lv->items[i];
    if (static_cast<int>(it.cells.size()) <= sub) it.cells.resize(sub + 1);
    if (src->mask & LVIF_TEXT) SetCellText(it.cells[sub], src->pszText);
    if (src->mask & LVIF_IMAGE) it.cells[sub].image = src->iImage;
    InvalidateItem(lv, i);
    return true;
  }
  UINT changed = src->mask & (LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_INDENT);
  // Text, image, item data and indent are announced together and may be refused as a whole. State
  // is left to ChangeState further down, which sends its own pair of notices.
  if (changed) {
    NMLISTVIEW nm{};
    nm.iItem = i;
    nm.uChanged = changed;
    nm.lParam = lv->items[i].lParam;
    if (Notify(lv, &nm.hdr, LVN_ITEMCHANGING)) return false;
    if (!Valid(lv, i)) return false;
    // The reference is taken after the notice: a handler that inserts items could move the
    // vector's storage and leave an earlier reference dangling.
    Item& it = lv->items[i];
    if (src->mask & LVIF_TEXT) SetCellText(it.cells[0], src->pszText);
    if (src->mask & LVIF_IMAGE) it.cells[0].image = src->iImage;
    if (src->mask & LVIF_PARAM) it.lParam = src->lParam;
    if (src->mask & LVIF_INDENT) it.indent = src->iIndent;
    nm.lParam = it.lParam;
    Notify(lv, &nm.hdr, LVN_ITEMCHANGED);
    if (!Valid(lv, i)) return false;
  }
  bool ok = true;
  if (src->mask & LVIF_STATE) ok = ChangeState(lv, i, src->state, src->stateMask);
  if (!IconViews(lv) || !(Style(lv) & LVS_AUTOARRANGE)) InvalidateItem(lv, i);
  else InvalidateAll(lv);
  return ok;
}

// Copies text into the caller's LVITEM buffer; the answer of LVM_GETITEMTEXT.
int PutText(LVITEMA* out, const std::string& text) {
  if (!out->pszText || out->pszText == LPSTR_TEXTCALLBACK || out->cchTextMax <= 0) return 0;
  return CopyText(text, out->pszText, out->cchTextMax);
}

// First gathers in ask which fields lie with the parent, then fetches them with a single
// LVN_GETDISPINFO, and finally fills the structure from the answer or from the stored values.
// Fields outside out->mask are not written.
bool GetItem(ListView* lv, LVITEMA* out) {
  if (!out || !Valid(lv, out->iItem) || out->iSubItem < 0) return false;
  int i = out->iItem, sub = out->iSubItem;
  UINT ask = 0;
  const Cell* c = OwnerData(lv) ? nullptr : CellOf(lv, i, sub);
  if (out->mask & LVIF_TEXT) {
    if (OwnerData(lv) || (c && c->callback)) ask |= LVIF_TEXT;
  }
  if (out->mask & LVIF_IMAGE) {
    if (OwnerData(lv) || (c && c->image == I_IMAGECALLBACK)) ask |= LVIF_IMAGE;
  }
  if ((out->mask & LVIF_PARAM) && OwnerData(lv)) ask |= LVIF_PARAM;
  if ((out->mask & LVIF_INDENT) && !OwnerData(lv) && lv->items[i].indent == I_INDENTCALLBACK) ask |= LVIF_INDENT;
  UINT askState = (out->mask & LVIF_STATE) ? (out->stateMask & lv->callbackMask) : 0;
  if (OwnerData(lv)) askState &= ~(LVIS_SELECTED | LVIS_FOCUSED);
  if (askState) ask |= LVIF_STATE;
  DispInfo di;
  if (ask) {
    // The parent may write straight into the caller's buffer.
    char buf[520] = {0};
    NMLVDISPINFOA nm{};
    nm.item.mask = ask;
    nm.item.iItem = i;
    nm.item.iSubItem = sub;
    bool callerBuffer = (ask & LVIF_TEXT) && out->pszText && out->pszText != LPSTR_TEXTCALLBACK && out->cchTextMax > 0;
    nm.item.pszText = callerBuffer ? out->pszText : buf;
    nm.item.cchTextMax = callerBuffer ? out->cchTextMax : static_cast<int>(sizeof buf);
    // Emptied in advance, so a parent that writes nothing leaves an empty string and not old
    // contents of the caller's buffer.
    if (callerBuffer) out->pszText[0] = '\0';
    nm.item.stateMask = askState;
    nm.item.iImage = I_IMAGENONE;
    if (!OwnerData(lv)) nm.item.lParam = lv->items[i].lParam;
    Notify(lv, &nm.hdr, LVN_GETDISPINFOA);
    if ((ask & LVIF_TEXT) && nm.item.pszText && nm.item.pszText != LPSTR_TEXTCALLBACK)
      di.text = nm.item.pszText == out->pszText ? std::string(out->pszText) : std::string(nm.item.pszText);
    di.image = nm.item.iImage;
    di.state = nm.item.state;
    di.indent = nm.item.iIndent;
    di.lParam = nm.item.lParam;
    if (!Valid(lv, i)) return false;
    // The handler may have changed the item's cells, so the earlier pointer is no longer reliable
    // and is looked up again.
    c = OwnerData(lv) ? nullptr : CellOf(lv, i, sub);
  }
  if (out->mask & LVIF_TEXT) {
    // di.text is a separate copy, so writing it back into the buffer the parent may have used does
    // not copy a string onto itself.
    if (ask & LVIF_TEXT) PutText(out, di.text);
    else PutText(out, c ? c->text : std::string());
  }
  if (out->mask & LVIF_IMAGE) out->iImage = (ask & LVIF_IMAGE) ? di.image : (c ? c->image : I_IMAGENONE);
  if (out->mask & LVIF_PARAM) out->lParam = (ask & LVIF_PARAM) ? di.lParam : lv->items[i].lParam;
  if (out->mask & LVIF_INDENT) out->iIndent = OwnerData(lv) ? 0 : ((ask & LVIF_INDENT) ? di.indent : lv->items[i].indent);
  if (out->mask & LVIF_STATE) {
    UINT s = OwnState(lv, i);
    if (askState) s = (s & ~askState) | (di.state & askState);
    out->state = s & out->stateMask;
  }
  return true;
}

int GetItemText(ListView* lv, int i, LVITEMA* out) {
  if (!out || !Valid(lv, i)) return 0;
  // Works on a copy so that the index, mask and text pointer in the caller's structure stay as
  // they were; only the text buffer receives something.
  LVITEMA q = *out;
  q.iItem = i;
  q.mask = LVIF_TEXT;
  if (!GetItem(lv, &q)) return 0;
  return (q.pszText && q.pszText != LPSTR_TEXTCALLBACK) ? lstrlen(q.pszText) : 0;
}

bool SetItemText(ListView* lv, int i, const LVITEMA* src) {
  // Otherwise this is SetItem with nothing but text, so a label change goes through
  // LVN_ITEMCHANGING and can be refused, while a sub-item is stored directly.
  if (!src || OwnerData(lv)) return false;
  LVITEMA q{};
  q.mask = LVIF_TEXT;
  q.iItem = i;
  q.iSubItem = src->iSubItem;
  q.pszText = src->pszText;
  return SetItem(lv, &q);
}

// Searches from the item after start, so -1 begins at the first. Without state flags want is 0 and
// each index matches, which makes this a plain step to the next item. Several flags must hold
// together.
int NextItem(ListView* lv, int start, UINT flags) {
  int n = Count(lv);
  UINT want = 0;
  if (flags & LVNI_FOCUSED) want |= LVIS_FOCUSED;
  if (flags & LVNI_SELECTED) want |= LVIS_SELECTED;
  if (flags & LVNI_CUT) want |= LVIS_CUT;
  if (flags & LVNI_DROPHILITED) want |= LVIS_DROPHILITED;
  auto matches = [&](int i) { return (StateOf(lv, i, want) & want) == want; };
  UINT dir = flags & (LVNI_ABOVE | LVNI_BELOW | LVNI_TOLEFT | LVNI_TORIGHT);
  if (dir) {
    if (!Valid(lv, start)) return -1;
    int step = 1;
    switch (View(lv)) {
      case LVS_REPORT:
        if (dir & (LVNI_TOLEFT | LVNI_TORIGHT)) return -1;
        step = (dir & LVNI_ABOVE) ? -1 : 1;
        break;
      case LVS_LIST: {
        int rows = RowsPerColumn(lv);
        if (dir & LVNI_ABOVE) step = -1;
        else if (dir & LVNI_BELOW) step = 1;
        else step = (dir & LVNI_TOLEFT) ? -rows : rows;
        // Stops at the end of the column: with 10 rows, below item 19 would be 20, which is in
        // another column. The test for a negative index is needed too, because -1 / 10 is 0 and
        // would pass as the first column.
        if ((dir & (LVNI_ABOVE | LVNI_BELOW)) && ((start + step) / rows != start / rows || start + step < 0)) return -1;
        break;
      }
      default: {
        int per = PerRow(lv);
        if (dir & LVNI_ABOVE) step = -per;
        else if (dir & LVNI_BELOW) step = per;
        else step = (dir & LVNI_TOLEFT) ? -1 : 1;
        if ((dir & (LVNI_TOLEFT | LVNI_TORIGHT)) && ((start + step) / per != start / per || start + step < 0)) return -1;
        break;
      }
    }
    for (int i = start + step; i >= 0 && i < n; i += step)
      if (matches(i)) return i;
    return -1;
  }
  // The focus is a single index, so the answer needs no walk and no question to the parent.
  if (want == LVIS_FOCUSED) return (lv->focus > start && Valid(lv, lv->focus)) ? lv->focus : -1;
  // Goes through the stored ranges, so the cost does not depend on the length of a virtual list.
  if (want == LVIS_SELECTED && OwnerData(lv)) return lv->ownerSel.NextFrom(std::max(0, start + 1));
  for (int i = std::max(0, start + 1); i < n; ++i)
    if (matches(i)) return i;
  return -1;
}

int FindItem(ListView* lv, int start, const LVFINDINFOA* fi) {
  if (!fi) return -1;
  int n = Count(lv);
  if (n == 0) return -1;
  if (OwnerData(lv)) {
    // The control does not hold a virtual list's texts, so the search is passed on to the parent,
    // and an answer outside the list counts as not found.
    NMLVFINDITEMA nm{};
    nm.iStart = start + 1;
    nm.lvfi = *fi;
    LRESULT r = Notify(lv, &nm.hdr, LVN_ODFINDITEMA);
    return Valid(lv, static_cast<int>(r)) ? static_cast<int>(r) : -1;
  }
  std::string wanted = ((fi->flags & (LVFI_STRING | LVFI_PARTIAL)) && fi->psz) ? std::string(fi->psz) : std::string();
  auto matches = [&](int i) {
    // A search by item data comes first: if this flag is set, the text flags are not looked at.
    if (fi->flags & LVFI_PARAM) return lv->items[i].lParam == fi->lParam;
    if (fi->flags & (LVFI_STRING | LVFI_PARTIAL)) {
      std::string t = TextOf(lv, i, 0);
      return (fi->flags & LVFI_PARTIAL) ? StartsWithNoCase(t, wanted) : EqualsNoCase(t, wanted);
    }
    return false;
  };
  if (fi->flags & LVFI_NEARESTXY) {
    if (!IconViews(lv)) return -1;
    long long best = -1;
    int found = -1;
    for (int i = 0; i < n; ++i) {
      ItemRects r = RectsOf(lv, i);
      long long dx = r.bounds.left - fi->pt.x, dy = r.bounds.top - fi->pt.y;
      long long d = dx * dx + dy * dy;
      // Compares squared distances to the top-left corner of the items' bounds, in 64 bits. On a
      // tie the lower index stays.
      if (best < 0 || d < best) best = d, found = i;
    }
    return found;
  }
  // The search begins after start, and with LVFI_WRAP the second loop covers the rest including
  // start itself: for start 4 of 10 items it looks at 5 to 9, then 0 to 4.
  int from = std::clamp(start + 1, 0, n);
  for (int i = from; i < n; ++i)
    if (matches(i)) return i;
  if (fi->flags & LVFI_WRAP)
    for (int i = 0; i < from && i < n; ++i)
      if (matches(i)) return i;
  return -1;
}

// Orders the items with the program's comparer: on item data (byIndex false) or on the
// indexes the items have before the sort (LVM_SORTITEMSEX).
bool SortItems(ListView* lv, PFNLVCOMPARE compare, LPARAM param, bool byIndex) {
  if (!compare || OwnerData(lv)) return false;
  if (lv->edit) EndEdit(lv, false);
  int n = Count(lv);
  std::vector<int> order(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) order[i] = i;
  // The comparer works on copied item data and sorts a list of indexes, so the items stay in place
  // until the order is final and calls from the comparer into the control find a whole list.
  std::vector<LPARAM> data(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) data[i] = lv->items[i].lParam;
  SafeSort(order, [&](int a, int b) {
    int r = byIndex ? compare(a, b, param) : compare(data[a], data[b], param);
    return r < 0;
  });
  if (Count(lv) != n) return false;  // the comparer changed the list
  std::vector<Item> sorted;
  sorted.reserve(static_cast<size_t>(n));
  std::vector<int> newIndex(static_cast<size_t>(n));
  for (int p = 0; p < n; ++p) {
    // order tells which old item comes to place p, and newIndex is its inverse. With order {2, 0,
    // 1}, old item 0 goes to place 1, so a focus of 0 becomes 1.
    newIndex[order[p]] = p;
    sorted.push_back(std::move(lv->items[order[p]]));
  }
  lv->items.swap(sorted);
  for (int* p : {&lv->focus, &lv->mark, &lv->hot})
    if (*p >= 0 && *p < n) *p = newIndex[*p];
  InvalidateAll(lv);
  return true;
}

void SetItemCount(ListView* lv, int count, DWORD flags) {
  count = std::max(0, count);
  if (!OwnerData(lv)) {
    lv->items.reserve(static_cast<size_t>(std::min(count, 1 << 20)));  // a hint only
    return;
  }
  if (lv->edit) EndEdit(lv, false);
  int old = lv->ownerCount;
  lv->ownerCount = count;
  // Selection, focus, mark and hot index beyond the new count are dropped, so that no stored index
  // points past the end.
  lv->ownerSel.Truncate(count);
  for (int* p : {&lv->focus, &lv->mark, &lv->hot})
    if (*p >= count) *p = -1;
  lv->cacheFrom = lv->cacheTo = -1;
  // Layout clamps the scroll position, so the old one is saved for LVSICF_NOSCROLL and put back
  // afterwards.
  int keepTop = lv->top, keepX = lv->originX, keepY = lv->originY;
  Layout(lv);
  if (flags & LVSICF_NOSCROLL) {
    // The view stays where it was as far as the new count allows.
    lv->top = std::min(keepTop, std::max(0, count - 1));
    lv->originX = keepX;
    lv->originY = keepY;
    UpdateScrollBars(lv);
  }
  // Rows below both counts keep their contents, so with this flag painting starts at the smaller
  // count: from 100 to 120 items, row 100 and what follows.
  if (flags & LVSICF_NOINVALIDATEALL) InvalidateFrom(lv, std::min(old, count));
  else InvalidateAll(lv);
}

// ---- Columns -------------------------------------------------------------------------

int HeaderFormat(int fmt, int index) {
  int justify = index == 0 ? HDF_LEFT : (fmt & LVCFMT_JUSTIFYMASK);  // column 0 is always left
  int f = HDF_STRING | justify;
  if (fmt & LVCFMT_IMAGE) f |= HDF_IMAGE;
  if (fmt & LVCFMT_BITMAP_ON_RIGHT) f |= HDF_BITMAP_ON_RIGHT;
  return f;
}

// Translates the requested LVCF_ parts into their header counterparts. The text pointer leads into
// c.text, so the result must be used before that column is changed or moved.
HDITEMA HeaderItem(const Column& c, int index, UINT lvMask) {
  HDITEMA hd{};
  if (lvMask & LVCF_WIDTH) {
    hd.mask |= HDI_WIDTH;
    hd.cxy = c.cx;
  }
  if (lvMask & LVCF_TEXT) {
    hd.mask |= HDI_TEXT;
    hd.pszText = const_cast<LPSTR>(c.text.c_str());
    hd.cchTextMax = static_cast<int>(c.text.size());
  }
  if (lvMask & LVCF_FMT) {
    hd.mask |= HDI_FORMAT;
    hd.fmt = HeaderFormat(c.fmt, index);
  }
  if (lvMask & LVCF_IMAGE) {
    hd.mask |= HDI_IMAGE;
    hd.iImage = c.image;
  }
  return hd;
}

int InsertColumn(ListView* lv, int index, const LVCOLUMNA* src) {
  if (!src) return -1;
  int n = ColumnCount(lv);
  index = std::clamp(index, 0, n);
  Column c;
  if (src->mask & LVCF_FMT) c.fmt = src->fmt;
  if (src->mask & LVCF_WIDTH) c.cx = std::max(0, src->cx);
  if ((src->mask & LVCF_TEXT) && src->pszText && src->pszText != LPSTR_TEXTCALLBACK) c.text = src->pszText;
  if (src->mask & LVCF_IMAGE) c.image = src->iImage;
  c.subItem = (src->mask & LVCF_SUBITEM) ? src->iSubItem : index;
  if (index == 0) c.fmt &= ~LVCFMT_JUSTIFYMASK;
  // Added before the header learns of it, so that a notice the header sends during its own
  // insertion finds a column with this index.
  lv->columns.insert(lv->columns.begin() + index, c);
  // Sub-item data belongs to column places: a new column shifts those after it.
  if (index > 0)
    for (auto& it : lv->items)
      if (static_cast<int>(it.cells.size()) > index) it.cells.insert(it.cells.begin() + index, Cell{});
  if (lv->header) {
    // The header is given width, text and format in any case, and image and order when the caller
    // named them.
    HDITEMA hd = HeaderItem(c, index, LVCF_WIDTH | LVCF_TEXT | LVCF_FMT | ((src->mask & LVCF_IMAGE) ? LVCF_IMAGE : 0));
    if (src->mask & LVCF_ORDER) {
      hd.mask |= HDI_ORDER;
      hd.iOrder = src->iOrder;
    }
    SendMessage(lv->header, HDM_INSERTITEMA, index, reinterpret_cast<LPARAM>(&hd));
  }
  Layout(lv);
  InvalidateAll(lv);
  return index;
}

bool DeleteColumn(ListView* lv, int index) {
  if (index < 0 || index >= ColumnCount(lv)) return false;
  if (lv->edit) EndEdit(lv, false);
  lv->columns.erase(lv->columns.begin() + index);
  // Deleting column 0 takes out the cell of sub-item 1 and not the label: cells A, B, C become A,
  // C.
  int cell = std::max(1, index);  // the labels stay the labels
  for (auto& it : lv->items)
    if (static_cast<int>(it.cells.size()) > cell) it.cells.erase(it.cells.begin() + cell);
  if (lv->header) SendMessage(lv->header, HDM_DELETEITEM, index, 0);
  if (lv->columns.empty()) lv->originX = 0;
  Layout(lv);
  InvalidateAll(lv);
  return true;
}

bool GetColumn(ListView* lv, int index, LVCOLUMNA* out) {
  if (!out || index < 0 || index >= ColumnCount(lv)) return false;
  const Column& c = lv->columns[index];
  if (out->mask & LVCF_FMT) out->fmt = c.fmt;
  if (out->mask & LVCF_WIDTH) out->cx = c.cx;
  if ((out->mask & LVCF_TEXT) && out->pszText && out->cchTextMax > 0) CopyText(c.text, out->pszText, out->cchTextMax);
  if (out->mask & LVCF_SUBITEM) out->iSubItem = c.subItem;
  if (out->mask & LVCF_IMAGE) out->iImage = c.image;
  if (out->mask & LVCF_ORDER) {
    std::vector<int> order = ColumnOrder(lv);
    // Turns the display order round to find where this column is shown: with order {2, 0, 1},
    // column 0 is at place 1.
    out->iOrder = static_cast<int>(std::find(order.begin(), order.end(), index) - order.begin());
  }
  return true;
}

// Width changes go through the header, which lets its parent (and ours) refuse them.
bool SetHeaderWidth(ListView* lv, int index, int cx) {
  cx = std::max(0, cx);
  // With a header in step, columns[index].cx is not written here. The header answers the request
  // with HDN_ITEMCHANGED, and OnHeaderNotify takes the width from there, so a refused change
  // leaves the column untouched.
  if (lv->header && SendMessage(lv->header, HDM_GETITEMCOUNT, 0, 0) == ColumnCount(lv)) {
    HDITEMA hd{};
    hd.mask = HDI_WIDTH;
    hd.cxy = cx;
    return SendMessage(lv->header, HDM_SETITEMA, index, reinterpret_cast<LPARAM>(&hd)) != 0;
  }
  lv->columns[index].cx = cx;
  Layout(lv);
  InvalidateAll(lv);
  return true;
}

bool SetColumn(ListView* lv, int index, const LVCOLUMNA* src) {
  if (!src || index < 0 || index >= ColumnCount(lv)) return false;
  Column& c = lv->columns[index];
  UINT rest = src->mask & (LVCF_FMT | LVCF_TEXT | LVCF_IMAGE);
  if (src->mask & LVCF_FMT) c.fmt = index == 0 ? (src->fmt & ~LVCFMT_JUSTIFYMASK) : src->fmt;
  if ((src->mask & LVCF_TEXT)) c.text = (src->pszText && src->pszText != LPSTR_TEXTCALLBACK) ? src->pszText : "";
  if (src->mask & LVCF_IMAGE) c.image = src->iImage;
  if (src->mask & LVCF_SUBITEM) c.subItem = src->iSubItem;
  if (rest && lv->header) {
    // Passes on just the parts that were changed, from the column already updated above, so the
    // header and the list get the same values.
    HDITEMA hd = HeaderItem(c, index, rest);
    SendMessage(lv->header, HDM_SETITEMA, index, reinterpret_cast<LPARAM>(&hd));
  }
  if ((src->mask & LVCF_ORDER) && lv->header) {
    HDITEMA hd{};
    hd.mask = HDI_ORDER;
    hd.iOrder = src->iOrder;
    SendMessage(lv->header, HDM_SETITEMA, index, reinterpret_cast<LPARAM>(&hd));
  }
  bool ok = true;
  // Comes last and decides the result, because the width is the part that can be refused on its
  // way through the header.
  if (src->mask & LVCF_WIDTH) ok = SetHeaderWidth(lv, index, src->cx);
  InvalidateAll(lv);
  return ok;
}

// The width a column's contents need (shown items of a virtual list).
int ContentWidth(ListView* lv, int col) {
  HDC dc = GetDC(lv->hwnd);
  HGDIOBJ old = SelectObject(dc, Font(lv));
  int widest = 0;
  int first = 0, last = Count(lv) - 1;
  // Measuring a whole virtual list would mean a question to the parent per item, so the rows in
  // view have to do.
  if (OwnerData(lv)) std::tie(first, last) = ShownRange(lv);
  for (int i = first; i <= last; ++i) {
    int w = TextWidth(dc, TextOf(lv, i, col));
    if (col == 0) {
      w += 2 * kLabelPad + IndentOf(lv, i) * SmallSize(lv).cx;
    } else {
      // The padding added here must match what DrawReportRow takes off, or fitted columns would
      // cut their own text. A sub-item text of 50 needs 50 + 12 = 62.
      w += 2 * kSubPad;
      if ((lv->ex & LVS_EX_SUBITEMIMAGES) && lv->small && ImageOf(lv, i, col) >= 0) w += SmallSize(lv).cx + kIconLabelGap;
    }
    widest = std::max(widest, w);
  }
  if (col == 0) widest += SmallSize(lv).cx + StateSize(lv).cx;
  SelectObject(dc, old);
  ReleaseDC(lv->hwnd, dc);
  return widest;
}

int HeaderTextWidth(ListView* lv, int col) {
  HDC dc = GetDC(lv->hwnd);
  HGDIOBJ old = SelectObject(dc, Font(lv));
  int w = TextWidth(dc, lv->columns[col].text);
  SelectObject(dc, old);
  ReleaseDC(lv->hwnd, dc);
  int margin = lv->header ? static_cast<int>(SendMessage(lv->header, HDM_GETBITMAPMARGIN, 0, 0)) : kSubPad;
  // The margin is counted for both sides, with two more pixels as room.
  return w + 2 * margin + 2;
}

bool SetColumnWidth(ListView* lv, int col, int cx) {
  if (View(lv) == LVS_LIST) {
    if (col != 0) return false;
    if (cx == LVSCW_AUTOSIZE || cx == LVSCW_AUTOSIZE_USEHEADER) {
      int widest = 0;
      for (int i = 0, n = Count(lv); i < n; ++i) widest = std::max(widest, RectsOf(lv, i).bounds.right - RectsOf(lv, i).bounds.left);
      cx = widest;
    }
    // At least 1, because 0 in this field means that the default width applies.
    lv->listColumnWidth = std::max(1, cx);
    Layout(lv);
    InvalidateAll(lv);
    return true;
  }
  if (!Report(lv) || col < 0 || col >= ColumnCount(lv)) return false;
  if (cx == LVSCW_AUTOSIZE) {
    cx = ContentWidth(lv, col);
  } else if (cx == LVSCW_AUTOSIZE_USEHEADER) {
    cx = std::max(ContentWidth(lv, col), HeaderTextWidth(lv, col));
    std::vector<int> order = ColumnOrder(lv);
    if (!order.empty() && order.back() == col) {
      // The last column takes up what is left of the client area.
      int others = TotalWidth(lv) - lv->columns[col].cx;
      RECT rc = Client(lv);
      // Example: columns of 300 in total, 80 of them this one, in a client width of 400 leave 400
      // - 220 = 180, which is used if the contents need less.
      cx = std::max<int>(cx, rc.right - others);
    }
  }
  return SetHeaderWidth(lv, col, cx);
}

// Header notices reach the list's parent first; the list keeps its columns in step.
LRESULT OnHeaderNotify(ListView* lv, WPARAM wParam, NMHDR* nm) {
  HWND parent = GetParent(lv->hwnd);
  // The parent's answer is what the header gets back in most cases below, so a refusal by the
  // parent reaches the header through here.
  LRESULT answer = parent ? SendMessage(parent, WM_NOTIFY, wParam, reinterpret_cast<LPARAM>(nm)) : 0;
  auto* hn = reinterpret_cast<NMHEADERA*>(nm);
  switch (nm->code) {
    case HDN_ITEMCHANGEDA: {
      int c = hn->iItem;
      if (c < 0 || c >= ColumnCount(lv) || !hn->pitem) break;
      // The usual place where a column learns its width, whether the user dragged the divider or
      // the program set it. An open edit is closed first, since its label may move.
      if (hn->pitem->mask & HDI_WIDTH) {
        if (lv->edit) EndEdit(lv, true);
        lv->columns[c].cx = std::max(0, hn->pitem->cxy);
        Layout(lv);
      }
      if ((hn->pitem->mask & HDI_TEXT) && hn->pitem->pszText && hn->pitem->pszText != LPSTR_TEXTCALLBACK)
        lv->columns[c].text = hn->pitem->pszText;
      InvalidateAll(lv);
      break;
    }
    case HDN_ITEMCLICKA: {
      // A click on the header becomes LVN_COLUMNCLICK with the column in iSubItem and -1 as the
      // item.
      NMLISTVIEW col{};
      col.iItem = -1;
      col.iSubItem = hn->iItem;
      Notify(lv, &col.hdr, LVN_COLUMNCLICK);
      break;
    }
    case HDN_DIVIDERDBLCLICKA:
      // Fits the column to its contents, unless the parent answered non-zero and so handled the
      // double click itself.
      if (!answer && hn->iItem >= 0 && hn->iItem < ColumnCount(lv)) SetColumnWidth(lv, hn->iItem, LVSCW_AUTOSIZE);
      break;
    case HDN_BEGINDRAG:
      // A non-zero answer keeps the header from starting the drag, whatever the parent said.
      if (!(lv->ex & LVS_EX_HEADERDRAGDROP)) return TRUE;
      break;
    case HDN_ENDDRAG:
      if (lv->edit) EndEdit(lv, true);
      InvalidateAll(lv);  // the header takes the new order when this returns
      break;
    default: break;
  }
  return answer;
}

// ---- Painting ------------------------------------------------------------------------

bool HasFocus(const ListView* lv) { return GetFocus() == lv->hwnd; }

void FillColor(HDC dc, const RECT& rc, COLORREF color) {
  // CLR_NONE means that what is underneath shows through, so nothing is filled; empty rectangles
  // are skipped before a brush is made.
  if (color == CLR_NONE || rc.right <= rc.left || rc.bottom <= rc.top) return;
  HBRUSH b = CreateSolidBrush(color);
  FillRect(dc, &rc, b);
  DeleteObject(b);
}

void DrawImageIn(HIMAGELIST list, int image, HDC dc, const RECT& area, UINT style, bool center) {
  // This test also covers the negative markers for no image, so callers may pass an index as they
  // got it.
  if (!list || image < 0 || image >= ImageCount(list)) return;
  SIZE s = ImageSize(list);
  int x = center ? area.left + (area.right - area.left - s.cx) / 2 : area.left;
  int y = area.top + (area.bottom - area.top - s.cy) / 2;
  // Icons are centred across and set at the top when there is height to spare; images in rows are
  // centred vertically instead.
  if (center && area.bottom - area.top > s.cy) y = area.top;
  ImageList_Draw(list, image, dc, x, y, style);
}

void DrawTextIn(HDC dc, const std::string& text, RECT rc, UINT align, COLORREF color) {
  if (text.empty() || rc.right <= rc.left) return;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, color);
  // The single line ends in an ellipsis when it is too long, and DT_NOPREFIX keeps an ampersand in
  // the text as a character.
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &rc,
           DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | align);
}

UINT AlignOf(int fmt) {
  switch (fmt & LVCFMT_JUSTIFYMASK) {
    case LVCFMT_RIGHT: return DT_RIGHT;
    case LVCFMT_CENTER: return DT_CENTER;
    default: return DT_LEFT;
  }
}

struct RowLook {
  bool highlighted = false;  // selected (or drop target) and shown as such
  COLORREF hiBack = 0, hiText = 0;
};

// A selection in a list without the keyboard focus shows just with LVS_SHOWSELALWAYS, and then in
// button colours. A drop target is highlighted in the strong colours whether or not the list has
// the focus.
RowLook LookOf(const ListView* lv, UINT state) {
  RowLook look;
  bool focused = HasFocus(lv);
  bool drop = state & LVIS_DROPHILITED;
  bool selected = state & LVIS_SELECTED;
  look.highlighted = drop || (selected && (focused || (Style(lv) & LVS_SHOWSELALWAYS)));
  bool strong = drop || focused;
  look.hiBack = GetSysColor(strong ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
  look.hiText = GetSysColor(strong ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
  return look;
}

COLORREF TextColorOf(const ListView* lv) {
  return IsWindowEnabled(lv->hwnd) ? lv->text : GetSysColor(COLOR_GRAYTEXT);
}

// Reports the true selection even when the highlight is not shown. Callers read the value back
// after the notice, because the parent may clear bits to suppress highlight or focus rectangle.
UINT ItemDrawState(const ListView* lv, int i, UINT state) {
  UINT s = 0;
  if (state & LVIS_SELECTED) s |= CDIS_SELECTED;
  if (i == lv->focus && HasFocus(lv)) s |= CDIS_FOCUS;
  if (i == lv->hot) s |= CDIS_HOT;
  if (!IsWindowEnabled(lv->hwnd)) s |= CDIS_DISABLED;
  return s;
}

// The state image number sits in bits 12 to 15 and counts from 1, with 0 for none. State 0x2000
// gives 2, which is drawn as image 1 of the list.
UINT StateImageIndex(UINT state) { return (state & LVIS_STATEIMAGEMASK) >> 12; }

void DrawOwnerRow(ListView* lv, HDC dc, int i) {
  UINT state = StateOf(lv, i, 0xFFFFFFFF);
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_LISTVIEW;
  dis.CtlID = static_cast<UINT>(GetDlgCtrlID(lv->hwnd));
  dis.itemID = static_cast<UINT>(i);
  dis.itemAction = ODA_DRAWENTIRE;
  if (state & LVIS_SELECTED) dis.itemState |= ODS_SELECTED;
  if (i == lv->focus && HasFocus(lv)) dis.itemState |= ODS_FOCUS;
  if (!IsWindowEnabled(lv->hwnd)) dis.itemState |= ODS_DISABLED;
  dis.hwndItem = lv->hwnd;
  dis.hDC = dc;
  dis.rcItem = RectsOf(lv, i).bounds;
  dis.itemData = OwnerData(lv) ? 0 : static_cast<ULONG_PTR>(lv->items[i].lParam);
  // Saved and restored around the call, so fonts, colours or clipping the parent selects do not
  // carry over to the next row.
  int saved = SaveDC(dc);
  SendMessage(GetParent(lv->hwnd), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
  RestoreDC(dc, saved);
}

// Draws one row: the item notice first, then the cells in display order, then focus rectangle and
// closing notice. Each stage can be altered by the parent's answers to the custom draw notices, so
// the colours and state in cd are read back after each one.
void DrawReportRow(ListView* lv, HDC dc, int i, const std::vector<int>& order, const std::vector<int>& lefts,
                   bool notifyItems, const RECT& paint) {
  ItemRects r = RectsOf(lv, i);
  UINT state = StateOf(lv, i, 0xFFFFFFFF);
  RowLook look = LookOf(lv, state);
  NMLVCUSTOMDRAW cd{};
  cd.nmcd.hdc = dc;
  cd.nmcd.rc = r.bounds;
  cd.nmcd.dwItemSpec = static_cast<DWORD_PTR>(i);
  cd.nmcd.uItemState = ItemDrawState(lv, i, state);
  cd.nmcd.lItemlParam = OwnerData(lv) ? 0 : lv->items[i].lParam;
  cd.clrText = TextColorOf(lv);
  cd.clrTextBk = lv->textBk;
  LRESULT itemAnswer = CDRF_DODEFAULT;
  if (notifyItems) {
    itemAnswer = SendCustomDraw(lv->hwnd, &cd.nmcd, CDDS_ITEMPREPAINT);
    if (itemAnswer & CDRF_SKIPDEFAULT) return;
    // A parent that clears CDIS_SELECTED turns the highlight off and gets its own colours shown; a
    // drop target keeps its highlight.
    if (!(cd.nmcd.uItemState & CDIS_SELECTED) && !(state & LVIS_DROPHILITED)) look.highlighted = false;
  }
  // Kept apart because each sub-item notice may overwrite cd. Every notified cell starts again
  // from the item's colours and state, so colours chosen for one cell do not run on into the next.
  const UINT itemState = cd.nmcd.uItemState;
  const COLORREF itemText = cd.clrText, itemBk = cd.clrTextBk;
  const bool full = FullRow(lv);
  HFONT ours = Font(lv);
  std::string label;
  RECT focusRect = r.select;
  for (int c : order) {
    RECT cell = CellRect(lv, i, c, lefts);
    // Cells outside the area to paint are passed over before their text is fetched, which spares
    // the parent questions for columns scrolled out of view.
    if (cell.right <= cell.left || cell.right <= paint.left || cell.left >= paint.right) continue;
    COLORREF ct = itemText, cb = itemBk;
    LRESULT subAnswer = CDRF_DODEFAULT;
    if (itemAnswer & CDRF_NOTIFYSUBITEMDRAW) {
      cd.iSubItem = c;
      cd.clrText = itemText;
      cd.clrTextBk = itemBk;
      cd.nmcd.rc = cell;
      cd.nmcd.uItemState = itemState;
      subAnswer = SendCustomDraw(lv->hwnd, &cd.nmcd, CDDS_ITEMPREPAINT | CDDS_SUBITEM);
      if (subAnswer & CDRF_SKIPDEFAULT) continue;
      ct = cd.clrText;
      cb = cd.clrTextBk;
    }
    if (cb != CLR_NONE && cb != CLR_DEFAULT) FillColor(dc, cell, cb);
    bool hiCell = look.highlighted && (full || c == 0);
    std::string text = TextOf(lv, i, c);
    if (c == 0) {
      label = text;
      RECT hi = r.label;
      if (!full) {
        // Without full-row selection the highlight hugs the text, cut at the column's edge, and
        // the focus rectangle takes the same shape.
        int w = TextWidth(dc, text) + 2 * kLabelPad;
        hi.right = std::min<int>(hi.left + w, cell.right);
        focusRect = hi;
      } else {
        hi = RECT{std::min(r.select.left, cell.right), cell.top, cell.right, cell.bottom};
      }
      if (hiCell) FillColor(dc, hi, look.hiBack);
      UINT si = StateImageIndex(state);
      // State images count from 1 and the image list from 0, hence the subtraction.
      if (lv->state && si > 0) DrawImageIn(lv->state, static_cast<int>(si) - 1, dc, r.state, ILD_TRANSPARENT, false);
      if (lv->small) {
        UINT style = ILD_TRANSPARENT | (state & LVIS_OVERLAYMASK);
        if (hiCell && HasFocus(lv)) style |= ILD_BLEND50;
        DrawImageIn(lv->small, ImageOf(lv, i, 0), dc, r.icon, style, false);
      }
      RECT tr{r.label.left + kLabelPad, cell.top, cell.right - kLabelPad, cell.bottom};
      DrawTextIn(dc, text, tr, DT_LEFT, hiCell ? look.hiText : ct);
    } else {
      if (hiCell) FillColor(dc, cell, look.hiBack);
      int x = cell.left;
      if ((lv->ex & LVS_EX_SUBITEMIMAGES) && lv->small) {
        int image = ImageOf(lv, i, c);
        if (image >= 0) {
          RECT ir{x + kIconLabelGap, cell.top, x + kIconLabelGap + SmallSize(lv).cx, cell.bottom};
          DrawImageIn(lv->small, image, dc, ir, ILD_TRANSPARENT, false);
          // The text of the cell begins after the image; without one it begins at the cell's edge,
          // with the same padding in both cases.
          x = ir.right;
        }
      }
      RECT tr{x + kSubPad, cell.top, cell.right - kSubPad, cell.bottom};
      DrawTextIn(dc, text, tr, AlignOf(lv->columns[c].fmt), hiCell ? look.hiText : ct);
    }
    if (subAnswer & CDRF_NOTIFYPOSTPAINT) {
      cd.nmcd.rc = cell;
      SendCustomDraw(lv->hwnd, &cd.nmcd, CDDS_ITEMPOSTPAINT | CDDS_SUBITEM);
    }
    // A font the parent selected for one cell is put back before the next. If the parent changed
    // the font for the whole row, this is left to the end of the row.
    if ((subAnswer & CDRF_NEWFONT) && !(itemAnswer & CDRF_NEWFONT)) SelectObject(dc, ours);
  }
  // The parent can suppress the rectangle by clearing CDIS_FOCUS in the item notice, and it is
  // left out while a label is being edited.
  if (i == lv->focus && HasFocus(lv) && (itemState & CDIS_FOCUS) && !lv->edit) {
    RECT fr = full ? r.select : focusRect;
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, RGB(255, 255, 255));
    DrawFocusRect(dc, &fr);
  }
  if (itemAnswer & CDRF_NOTIFYPOSTPAINT) {
    cd.nmcd.rc = r.bounds;
    cd.iSubItem = 0;
    SendCustomDraw(lv->hwnd, &cd.nmcd, CDDS_ITEMPOSTPAINT);
  }
  if (itemAnswer & CDRF_NEWFONT) SelectObject(dc, ours);
}

void DrawGridLines(ListView* lv, HDC dc, const std::vector<int>& order, const std::vector<int>& lefts) {
  RECT client = Client(lv);
  HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNFACE));
  HGDIOBJ old = SelectObject(dc, pen);
  int h = ItemHeight(lv);
  // Lines lie on the last pixel of each row and go on below the last item: with a header of 20 and
  // rows of 17 they are at 36, 53 and so on.
  for (int y = lv->headerH + h - 1; y < client.bottom; y += h) {
    MoveToEx(dc, 0, y, nullptr);
    LineTo(dc, client.right, y);
  }
  for (int c : order) {
    int x = lefts[c] + std::max(0, lv->columns[c].cx) - 1;
    if (x < 0 || x >= client.right) continue;
    MoveToEx(dc, x, lv->headerH, nullptr);
    LineTo(dc, x, client.bottom);
  }
  SelectObject(dc, old);
  DeleteObject(pen);
}

// Serves icon, small-icon and list view, which show the label alone. The order matches
// DrawReportRow: notice, images, background, text, focus rectangle, closing notice.
void DrawIconItem(ListView* lv, HDC dc, int i, bool notifyItems) {
  ItemRects r = RectsOf(lv, i);
  UINT state = StateOf(lv, i, 0xFFFFFFFF);
  RowLook look = LookOf(lv, state);
  NMLVCUSTOMDRAW cd{};
  cd.nmcd.hdc = dc;
  cd.nmcd.rc = r.bounds;
  cd.nmcd.dwItemSpec = static_cast<DWORD_PTR>(i);
  cd.nmcd.uItemState = ItemDrawState(lv, i, state);
  cd.nmcd.lItemlParam = OwnerData(lv) ? 0 : lv->items[i].lParam;
  cd.clrText = TextColorOf(lv);
  cd.clrTextBk = lv->textBk;
  LRESULT answer = CDRF_DODEFAULT;
  if (notifyItems) {
    answer = SendCustomDraw(lv->hwnd, &cd.nmcd, CDDS_ITEMPREPAINT);
    if (answer & CDRF_SKIPDEFAULT) return;
    if (!(cd.nmcd.uItemState & CDIS_SELECTED) && !(state & LVIS_DROPHILITED)) look.highlighted = false;
  }
  bool icon = View(lv) == LVS_ICON;
  HIMAGELIST images = icon ? lv->normal : lv->small;
  UINT si = StateImageIndex(state);
  if (lv->state && si > 0) DrawImageIn(lv->state, static_cast<int>(si) - 1, dc, r.state, ILD_TRANSPARENT, false);
  if (images) {
    UINT style = ILD_TRANSPARENT | (state & LVIS_OVERLAYMASK);
    if (look.highlighted && HasFocus(lv)) style |= ILD_BLEND50;
    DrawImageIn(images, ImageOf(lv, i, 0), dc, r.icon, style, icon);
  }
  std::string text = TextOf(lv, i, 0);
  if (look.highlighted) FillColor(dc, r.label, look.hiBack);
  else if (cd.clrTextBk != CLR_NONE && cd.clrTextBk != CLR_DEFAULT) FillColor(dc, r.label, cd.clrTextBk);
  RECT tr{r.label.left + kLabelPad, r.label.top + 1, r.label.right - kLabelPad, r.label.bottom - 1};
  COLORREF color = look.highlighted ? look.hiText : cd.clrText;
  if (icon) {
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, color);
    // Wrapped labels use the same line breaking as a multi-line edit control; with LVS_NOLABELWRAP
    // the text is one line with an ellipsis.
    UINT f = DT_CENTER | DT_NOPREFIX | DT_END_ELLIPSIS |
             ((Style(lv) & LVS_NOLABELWRAP) ? DT_SINGLELINE : (DT_WORDBREAK | DT_EDITCONTROL));
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &tr, f);
  } else {
    DrawTextIn(dc, text, tr, DT_LEFT, color);
  }
  if (i == lv->focus && HasFocus(lv) && (cd.nmcd.uItemState & CDIS_FOCUS) && !lv->edit) {
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, RGB(255, 255, 255));
    DrawFocusRect(dc, &r.label);
  }
  if (answer & CDRF_NOTIFYPOSTPAINT) SendCustomDraw(lv->hwnd, &cd.nmcd, CDDS_ITEMPOSTPAINT);
  if (answer & CDRF_NEWFONT) SelectObject(dc, Font(lv));
}

// Tells a virtual list's parent which rows are about to be asked for.
void CacheHint(ListView* lv, int from, int to) {
  // A range equal to the last one announced is not repeated, so painting the same view again costs
  // no notice. This runs ahead of the requests for text, so the parent can load the rows in one
  // go.
  if (!OwnerData(lv) || from > to || (from == lv->cacheFrom && to == lv->cacheTo)) return;
  lv->cacheFrom = from;
  lv->cacheTo = to;
  NMLVCACHEHINT nm{};
  nm.iFrom = from;
  nm.iTo = to;
  Notify(lv, &nm.hdr, LVN_ODCACHEHINT);
}

void Paint(ListView* lv, HDC dc, RECT paint) {
  RECT client = Client(lv);
  IntersectRect(&paint, &paint, &client);
  int saved = SaveDC(dc);
  // The header and the label edit paint themselves.
  for (HWND child = GetWindow(lv->hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!IsWindowVisible(child)) continue;
    RECT cr;
    GetWindowRect(child, &cr);
    MapWindowPoints(nullptr, lv->hwnd, reinterpret_cast<POINT*>(&cr), 2);
    // Taking the children out of the clipping area keeps the background fill from erasing them,
    // which would show as flicker.
    ExcludeClipRect(dc, cr.left, cr.top, cr.right, cr.bottom);
  }
  FillColor(dc, paint, lv->bk);
  SelectObject(dc, Font(lv));
  NMLVCUSTOMDRAW cd{};
  cd.nmcd.hdc = dc;
  cd.nmcd.rc = client;
  cd.clrText = TextColorOf(lv);
  cd.clrTextBk = lv->textBk;
  // An owner-drawn list sends no custom draw notices; its rows go to the parent through
  // WM_DRAWITEM.
  LRESULT pre = OwnerDraw(lv) ? CDRF_DODEFAULT : SendCustomDraw(lv->hwnd, &cd.nmcd, CDDS_PREPAINT);
  if (!(pre & CDRF_SKIPDEFAULT)) {
    bool notifyItems = pre & CDRF_NOTIFYITEMDRAW;
    int n = Count(lv);
    if (Report(lv)) {
      std::vector<int> order = ColumnOrder(lv);
      std::vector<int> lefts = ColumnLefts(lv, order);
      int h = ItemHeight(lv);
      auto [shownFrom, shownTo] = ShownRange(lv);
      CacheHint(lv, shownFrom, shownTo);
      if (paint.bottom > lv->headerH && !order.empty()) {
        // Turns the area to paint into rows. With top 5, a header of 20, rows of 17 and an area
        // from 54 to 88, the first is 5 + 34 / 17 = 7 and the last 5 + 67 / 17 = 8; the bottom
        // edge is exclusive, hence the minus one.
        int first = lv->top + std::max(0, static_cast<int>(paint.top) - lv->headerH) / h;
        int last = std::min(n - 1, lv->top + (static_cast<int>(paint.bottom) - 1 - lv->headerH) / h);
        for (int i = std::max(0, first); i <= last; ++i) {
          if (OwnerDraw(lv)) DrawOwnerRow(lv, dc, i);
          else DrawReportRow(lv, dc, i, order, lefts, notifyItems, paint);
        }
      }
      if (lv->ex & LVS_EX_GRIDLINES) DrawGridLines(lv, dc, order, lefts);
    } else {
      auto [first, last] = ShownRange(lv);
      CacheHint(lv, first, last);
      for (int i = first; i <= last; ++i) {
        ItemRects r = RectsOf(lv, i);
        RECT area = r.bounds, tmp;
        InflateRect(&area, 2, 2);
        // ShownRange is generous, so items that do not meet the area to paint are dropped here,
        // after their rectangles are known.
        if (!IntersectRect(&tmp, &area, &paint)) continue;
        DrawIconItem(lv, dc, i, notifyItems);
      }
    }
  }
  if (pre & CDRF_NOTIFYPOSTPAINT) {
    cd.nmcd.rc = client;
    SendCustomDraw(lv->hwnd, &cd.nmcd, CDDS_POSTPAINT);
  }
  RestoreDC(dc, saved);
}

// ---- Label editing -------------------------------------------------------------------

void FinishEditOf(HWND owner, bool save) {
  // The callback gets a window and not the list, so if the control's state is already gone the
  // call does nothing.
  if (ListView* lv = Get(owner)) EndEdit(lv, save);
}

HWND EditLabel(ListView* lv, int i) {
  KillTimer(lv->hwnd, kEditTimer);
  // An earlier edit is ended first and its text offered for saving. The parent's answer may change
  // the list, so the index is tested afterwards.
  if (lv->edit) EndEdit(lv, true);
  if (!Valid(lv, i)) return nullptr;
  // Scrolling comes before the rectangle is computed, since it moves the label and would also
  // close an edit window already open.
  EnsureVisible(lv, i, false);
  if (GetFocus() != lv->hwnd) SetFocus(lv->hwnd);
  ItemRects r = RectsOf(lv, i);
  RECT rc = r.label;
  std::string text = TextOf(lv, i, 0);
  if (View(lv) == LVS_ICON) {
    rc.bottom = std::max<int>(rc.bottom, rc.top + FontHeight(lv->font) + 6);
  } else {
    HDC dc = GetDC(lv->hwnd);
    HGDIOBJ old = SelectObject(dc, Font(lv));
    // Gives the edit field room for the text, both paddings and one more character. In report view
    // the width stays that of the label's column.
    int want = TextWidth(dc, text) + 4 * kLabelPad + FontAveWidth(lv->font);
    SelectObject(dc, old);
    ReleaseDC(lv->hwnd, dc);
    if (View(lv) != LVS_REPORT) rc.right = std::max<int>(rc.right, rc.left + want);
  }
  HWND edit = CreateLabelEdit(lv->hwnd, rc, text, lv->font, FinishEditOf);
  if (!edit) return nullptr;
  // Set before the notice goes out, so that the parent can reach the edit window with
  // LVM_GETEDITCONTROL while it handles LVN_BEGINLABELEDIT.
  lv->edit = edit;
  lv->editItem = i;
  std::vector<char> buf(text.begin(), text.end());
  buf.push_back('\0');
  NMLVDISPINFOA di{};
  di.item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE;
  di.item.iItem = i;
  di.item.pszText = buf.data();
  di.item.cchTextMax = static_cast<int>(buf.size());
  di.item.state = StateOf(lv, i, 0xFFFFFFFF);
  di.item.lParam = OwnerData(lv) ? 0 : lv->items[i].lParam;
  bool refused = Notify(lv, &di.hdr, LVN_BEGINLABELEDITA) != 0;
  // Besides refusing, the parent may have ended the edit from within its handler, in which case
  // lv->edit no longer names this window.
  if (refused || lv->edit != edit || !IsWindow(edit)) {
    if (lv->edit == edit) {
      // Cleared before the window is destroyed, so a callback during the destruction finds no edit
      // and sends no end notice for a refused one.
      lv->edit = nullptr;
      lv->editItem = -1;
    }
    if (IsWindow(edit)) DestroyWindow(edit);
    return nullptr;
  }
  // Shown after the parent has agreed, so a refused edit does not flash up.
  ShowLabelEdit(edit);
  InvalidateItem(lv, i);
  return edit;
}

// Ends an edit on every path, saved or cancelled: the parent is asked first, then the text is
// stored, and the window goes last. Without an open edit it does nothing, so it can be called
// freely.
void EndEdit(ListView* lv, bool save) {
  if (!lv->edit || lv->finishing) return;
  lv->finishing = true;
  HWND edit = lv->edit;
  int i = lv->editItem;
  std::string text = WindowTextOf(edit);
  std::vector<char> buf(text.begin(), text.end());
  buf.push_back('\0');
  NMLVDISPINFOA di{};
  di.item.mask = LVIF_TEXT;
  di.item.iItem = i;
  // A null text tells the parent that the edit was cancelled.
  di.item.pszText = save ? buf.data() : nullptr;
  di.item.cchTextMax = save ? static_cast<int>(buf.size()) : 0;
  if (!OwnerData(lv) && Valid(lv, i)) di.item.lParam = lv->items[i].lParam;
  LRESULT keep = Notify(lv, &di.hdr, LVN_ENDLABELEDITA);
  // The text is stored here if the edit was saved, the parent answered non-zero and the item still
  // exists. Virtual lists and callback labels hold no text of their own, so there the parent has
  // to keep it.
  if (save && keep && Valid(lv, i) && !OwnerData(lv) && !lv->items[i].cells[0].callback) {
    // The parent may have changed the text in the buffer or put another pointer in its place, so
    // the structure is read again.
    const char* now = di.item.pszText ? di.item.pszText : buf.data();
    lv->items[i].cells[0].text = now;
  }
  // Cleared before the focus moves and the window is destroyed, so that code running then sees no
  // open edit.
  lv->edit = nullptr;
  lv->editItem = -1;
  if (IsWindow(edit)) {
    // The focus returns to the list just if the edit still had it; if the user has gone to another
    // window, it stays there.
    if (GetFocus() == edit) SetFocus(lv->hwnd);
    DestroyWindow(edit);
  }
  lv->finishing = false;
  // Outside report view the edit field may have covered neighbouring items, so more than the
  // edited one has to be redrawn.
  if (IconViews(lv) || View(lv) == LVS_LIST) InvalidateAll(lv);
  else InvalidateItem(lv, i);
}

// ---- Mouse ---------------------------------------------------------------------------

void FinishClick(ListView* lv, Press p) {
  // The press was on one of several selected items and did not turn into a drag, so now the others
  // are deselected.
  if (p.deferredSelect && Valid(lv, p.item)) SelectOnly(lv, p.item);
  // Tests again for any column, because the press itself was tested without sub-items and the
  // parent wants to know which cell was clicked.
  Hit sub = HitTest(lv, p.start, true);
  int clickItem = p.item >= 0 ? p.item : sub.item;
  int clickSub = sub.item == clickItem ? sub.sub : 0;
  if (p.right) {
    // If the parent does not handle the right click, the control sends itself WM_CONTEXTMENU in
    // screen coordinates. ListViewProc has no case for it, so DefWindowProc passes it on up to the
    // parent.
    if (!NotifyActivate(lv, NM_RCLICK, clickItem, clickSub, p.start) && IsWindow(lv->hwnd)) {
      POINT sp = p.start;
      ClientToScreen(lv->hwnd, &sp);
      SendMessage(lv->hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(lv->hwnd), MAKELPARAM(sp.x, sp.y));
    }
    return;
  }
  NotifyActivate(lv, NM_CLICK, clickItem, clickSub, p.start);
  if (!IsWindow(lv->hwnd)) return;
  if ((lv->ex & LVS_EX_ONECLICKACTIVATE) && Valid(lv, p.item)) NotifyActivate(lv, LVN_ITEMACTIVATE, p.item, clickSub, p.start);
  // Editing waits for the double-click time, because a second click would mean activation instead.
  // That click's OnButtonDown kills the timer.
  if (p.editOnRelease && Valid(lv, p.item)) SetTimer(lv->hwnd, kEditTimer, GetDoubleClickTime(), nullptr);
}

void BeginDrag(ListView* lv, const Press& p) {
  if (!Valid(lv, p.item)) return;  // no marquee: a drag from empty space selects nothing
  NotifyItem(lv, p.right ? LVN_BEGINRDRAG : LVN_BEGINDRAG, p.item, 0, p.start);
}

void ToggleCheck(ListView* lv, int i) {
  UINT si = StateImageIndex(StateOf(lv, i, LVIS_STATEIMAGEMASK));
  // Image 2 goes to 1 and anything else to 2, so an item without a state image becomes checked. As
  // this uses ChangeState, the parent can refuse the click.
  ChangeState(lv, i, INDEXTOSTATEIMAGEMASK(si == 2 ? 1 : 2), LVIS_STATEIMAGEMASK);
}

// Settles the selection on the press, then lets FollowPress find out whether the press becomes a
// click or a drag. Double clicks are reported and end here, without touching the selection.
void OnButtonDown(ListView* lv, POINT pt, UINT keys, bool right, bool dbl) {
  KillTimer(lv->hwnd, kEditTimer);
  if (lv->edit) EndEdit(lv, true);
  bool hadFocus = HasFocus(lv);
  if (!hadFocus) SetFocus(lv->hwnd);
  if (!IsWindow(lv->hwnd)) return;
  Hit hit = HitTest(lv, pt, false);
  Press p;
  p.right = right;
  p.start = pt;
  p.keys = keys;
  p.flags = hit.flags;
  // A press on empty space or in the indent gives -1, which below leads to deselecting and later
  // to a click notice without a selected item.
  p.item = Selectable(hit) ? hit.item : -1;
  p.subItem = hit.sub;
  if (dbl) {
    Hit sub = HitTest(lv, pt, true);
    int item = p.item >= 0 ? p.item : sub.item;
    if (!right && p.item >= 0 && (lv->ex & LVS_EX_CHECKBOXES) && (hit.flags & LVHT_ONITEMSTATEICON)) {
      ToggleCheck(lv, p.item);  // the second click of a double click still flips the box
      return;
    }
    // A non-zero answer means that the parent has dealt with the double click, so no activation
    // follows.
    if (NotifyActivate(lv, right ? NM_RDBLCLK : NM_DBLCLK, item, sub.item == item ? sub.sub : 0, pt)) return;
    if (!right && Valid(lv, p.item) && !(lv->ex & LVS_EX_ONECLICKACTIVATE))
      NotifyActivate(lv, LVN_ITEMACTIVATE, p.item, sub.sub, pt);
    return;
  }
  bool multi = !SingleSel(lv);
  if (!right && p.item >= 0 && (lv->ex & LVS_EX_CHECKBOXES) && (hit.flags & LVHT_ONITEMSTATEICON)) {
    ToggleCheck(lv, p.item);
  } else if (p.item >= 0) {
    int i = p.item;
    if (right) {
      // A right press on an item already selected keeps the whole selection, so a menu can act on
      // all of it; just the focus moves.
      if (!IsSelected(lv, i)) SelectOnly(lv, i);
      else ChangeState(lv, i, LVIS_FOCUSED, LVIS_FOCUSED);
    } else if (multi && (keys & MK_SHIFT)) {
      MoveTo(lv, i, keys & (MK_SHIFT | MK_CONTROL));
    } else if (multi && (keys & MK_CONTROL)) {
      ChangeState(lv, i, (IsSelected(lv, i) ? 0 : LVIS_SELECTED) | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
      lv->mark = i;
    } else {
      // Must be computed before the selection changes below. It is true for a repeated click on
      // the sole selected item of a list that already had the keyboard focus, the case that may
      // start a label edit.
      bool wasCurrent = hadFocus && i == lv->focus && IsSelected(lv, i) && SelectedCount(lv) == 1;
      if (IsSelected(lv, i) && SelectedCount(lv) > 1) {
        // Several chosen items may be dragged together: the others go on release.
        p.deferredSelect = true;
        ChangeState(lv, i, LVIS_FOCUSED, LVIS_FOCUSED);
        lv->mark = i;
      } else {
        SelectOnly(lv, i);
      }
      p.editOnRelease = wasCurrent && (Style(lv) & LVS_EDITLABELS) && (hit.flags & LVHT_ONITEMLABEL);
    }
    // A row that is partly visible stays put, so the picture does not jump under the mouse in the
    // middle of a click.
    if (Valid(lv, i)) EnsureVisible(lv, i, true);
  } else if (!multi || !(keys & (MK_SHIFT | MK_CONTROL))) {
    // A press on empty space clears the selection; in a multiple-selection list, Shift or Ctrl
    // held down keeps it.
    DeselectAllExcept(lv, -1);
  }
  if (!IsWindow(lv->hwnd)) return;
  POINT where;
  switch (FollowPress(lv->hwnd, pt, right, &where)) {
    case views::Press::Released: FinishClick(lv, p); break;
    case views::Press::Dragged: BeginDrag(lv, p); break;
    case views::Press::Cancelled: break;
    // The result is not known yet, so the press is kept in lv->press, and later mouse messages
    // finish it in OnMouseMove or OnButtonUp.
    case views::Press::Pending:
      p.state = PressState::Pending;
      lv->press = p;
      break;
  }
}

void OnMouseMove(ListView* lv, POINT pt) {
  if (lv->press.state != PressState::Pending) return;
  if (!BeyondDragDistance(lv->press.start, pt)) return;
  Press p = lv->press;
  // The press is copied and reset before the capture is given up, because ReleaseCapture sends
  // WM_CAPTURECHANGED and so can run code that clears it. OnButtonUp keeps the same order.
  lv->press = Press{};
  if (GetCapture() == lv->hwnd) ReleaseCapture();
  BeginDrag(lv, p);
}

void OnButtonUp(ListView* lv, bool right) {
  // The release must be of the button that made the press; the other one is ignored here.
  if (lv->press.state != PressState::Pending || lv->press.right != right) return;
  Press p = lv->press;
  lv->press = Press{};
  if (GetCapture() == lv->hwnd) ReleaseCapture();
  FinishClick(lv, p);
}

// ---- Keyboard ------------------------------------------------------------------------

void OnKeyDown(ListView* lv, UINT vk) {
  NMLVKEYDOWN kd{};
  kd.wVKey = static_cast<WORD>(vk);
  // The parent hears of the key first, so the count and the focus are read after its handler has
  // run.
  Notify(lv, &kd.hdr, LVN_KEYDOWN);
  if (!IsWindow(lv->hwnd)) return;
  int n = Count(lv);
  UINT keys = (GetKeyState(VK_SHIFT) < 0 ? MK_SHIFT : 0) | (GetKeyState(VK_CONTROL) < 0 ? MK_CONTROL : 0);
  int cur = Valid(lv, lv->focus) ? lv->focus : -1;
  int target = -1;
  // Without a focused item a move goes to item 0, and a move beyond either end stays where it is.
  // In a list view of 20 items with 10 rows, Right from 15 would be 25, so 15 stays.
  auto step = [&](int delta) {
    if (cur < 0) return 0;
    int t = cur + delta;
    return (t < 0 || t >= n) ? cur : t;
  };
  switch (vk) {
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT: {
      if (n == 0) return;
      bool vertical = vk == VK_UP || vk == VK_DOWN;
      int sign = (vk == VK_UP || vk == VK_LEFT) ? -1 : 1;
      switch (View(lv)) {
        case LVS_REPORT:
          if (!vertical) {
            // In report view Left and Right scroll sideways by four average characters and leave
            // the selection alone.
            ScrollTo(lv, lv->top, lv->originX + sign * FontAveWidth(lv->font) * 4, 0);
            return;
          }
          target = step(sign);
          break;
        case LVS_LIST: target = step(vertical ? sign : sign * RowsPerColumn(lv)); break;
        default: target = step(vertical ? sign * PerRow(lv) : sign); break;
      }
      break;
    }
    case VK_HOME: target = n > 0 ? 0 : -1; break;
    case VK_END: target = n - 1; break;
    case VK_PRIOR:
    case VK_NEXT: {
      if (n == 0) return;
      int per = 1;
      switch (View(lv)) {
        case LVS_REPORT: per = std::max(1, PerPage(lv)); break;
        case LVS_LIST: per = RowsPerColumn(lv) * std::max(1, static_cast<int>(Client(lv).right) / ListColumnWidth(lv)); break;
        default: per = PerRow(lv) * std::max(1, static_cast<int>(Client(lv).bottom) / static_cast<int>(Spacing(lv).cy)); break;
      }
      if (cur < 0) {
        target = 0;
      } else if (Report(lv)) {
        int first = lv->top, last = std::min(n - 1, lv->top + per - 1);
        // The first Page Down goes to the last whole row in view, and the next moves a page less
        // one, so one row stays visible for orientation. With 10 rows and top 0, focus 3 goes to 9
        // and then to 18.
        if (vk == VK_NEXT) target = cur < last ? last : std::min(n - 1, cur + std::max(1, per - 1));
        else target = cur > first ? first : std::max(0, cur - std::max(1, per - 1));
      } else {
        target = vk == VK_NEXT ? std::min(n - 1, cur + per) : std::max(0, cur - per);
      }
      break;
    }
    case VK_SPACE:
      if (cur < 0) return;
      // With check boxes, Space flips the box of the focused item and leaves the selection as it
      // is. Otherwise Ctrl and Space toggles the selection, and Space alone selects an item not
      // yet selected.
      if (lv->ex & LVS_EX_CHECKBOXES) {
        ToggleCheck(lv, cur);
      } else if ((keys & MK_CONTROL) && !SingleSel(lv)) {
        ChangeState(lv, cur, IsSelected(lv, cur) ? 0 : LVIS_SELECTED, LVIS_SELECTED);
        lv->mark = cur;
      } else if (!IsSelected(lv, cur)) {
        SelectOnly(lv, cur);
      }
      return;
    case VK_RETURN: {
      NMHDR nm{};
      Notify(lv, &nm, NM_RETURN);
      if (IsWindow(lv->hwnd) && cur >= 0) NotifyActivate(lv, LVN_ITEMACTIVATE, cur, 0, POINT{0, 0});
      return;
    }
    case VK_F2:
      if ((Style(lv) & LVS_EDITLABELS) && cur >= 0) EditLabel(lv, cur);
      return;
    case VK_ADD:
      // Ctrl with the plus key of the number pad fits all columns to their contents.
      if ((keys & MK_CONTROL) && Report(lv))
        for (int c = 0; c < ColumnCount(lv); ++c) SetColumnWidth(lv, c, LVSCW_AUTOSIZE);
      return;
    default: return;
  }
  if (target >= 0) MoveTo(lv, target, keys);
}

// Typing selects the next item whose label starts with what was typed.
void OnChar(ListView* lv, BYTE ch) {
  // Characters of a double-byte code page arrive one byte at a time. If a lead byte is waiting,
  // this byte belongs to it, so it is accepted whatever its value and does not start a new search.
  bool midCharacter = EndsWithLeadByte(lv->search);
  if (ch < 0x20 && !midCharacter) return;
  DWORD now = GetTickCount();
  bool fresh = !midCharacter && (lv->search.empty() || now - lv->searchTick > kSearchResetMs);
  lv->searchTick = now;
  if (fresh) lv->search.clear();
  if (fresh && ch == ' ') return;  // Space alone works the selection, not the search
  lv->search.push_back(static_cast<char>(ch));
  // Half a character cannot be searched for, so the search waits for the second byte.
  if (EndsWithLeadByte(lv->search)) return;
  int n = Count(lv);
  if (n == 0) return;
  // One character typed again and again steps through the items starting with it.
  size_t firstLen = _mbclen(reinterpret_cast<const unsigned char*>(lv->search.c_str()));
  // The length must be a multiple of the first character's before the pieces are compared. Typing
  // a, a, a is searched as a single a, while a, b keeps the whole string.
  bool repeated = lv->search.size() > firstLen && lv->search.size() % firstLen == 0;
  for (size_t k = firstLen; repeated && k < lv->search.size(); k += firstLen)
    if (lv->search.compare(k, firstLen, lv->search, 0, firstLen) != 0) repeated = false;
  std::string key = repeated ? lv->search.substr(0, firstLen) : lv->search;
  bool restart = repeated || lv->search.size() == firstLen;
  int cur = Valid(lv, lv->focus) ? lv->focus : -1;
  // A first or repeated character looks beyond the current item, to move on. A longer string
  // starts at the current item itself, so typing on stays there as long as its label still
  // matches.
  int startAfter = restart ? cur : cur - 1;
  LVFINDINFOA fi{};
  fi.flags = LVFI_STRING | LVFI_PARTIAL | LVFI_WRAP;
  fi.psz = key.c_str();
  int found = FindItem(lv, startAfter, &fi);
  if (found >= 0) MoveTo(lv, found, 0);
}

// ---- Scrolling by the user -----------------------------------------------------------

void OnScroll(ListView* lv, int bar, WPARAM wParam) {
  RECT rc = Client(lv);
  SIZE content = ContentSize(lv);
  if (bar == SB_VERT) {
    if (Report(lv)) {
      // Lines, pages and the end of the range are in rows here, as in UpdateScrollBars; ScrollTo
      // clamps the result once more.
      int per = std::max(1, PerPage(lv));
      int target = ScrollTarget(lv->hwnd, SB_VERT, wParam, lv->top, 1, per, std::max(0, Count(lv) - per));
      ScrollTo(lv, target, lv->originX, 0);
    } else if (IconViews(lv)) {
      // One click of an arrow scrolls half a cell, as whole icons would be a coarse step.
      int line = std::max<int>(1, Spacing(lv).cy / 2);
      int target = ScrollTarget(lv->hwnd, SB_VERT, wParam, lv->originY, line, rc.bottom,
                                std::max(0, static_cast<int>(content.cy - rc.bottom)));
      ScrollTo(lv, 0, lv->originX, target);
    }
    return;
  }
  if (View(lv) == LVS_LIST) {
    int w = std::max(1, ListColumnWidth(lv));
    int full = std::max(1, static_cast<int>(rc.right) / w);
    int cols = content.cx / w;
    int target = ScrollTarget(lv->hwnd, SB_HORZ, wParam, lv->originX / w, 1, full, std::max(0, cols - full));
    // The bar counts columns, so the target is turned back into pixels for originX.
    ScrollTo(lv, 0, target * w, 0);
    return;
  }
  int line = FontAveWidth(lv->font) * 4;
  int target = ScrollTarget(lv->hwnd, SB_HORZ, wParam, lv->originX, line, rc.right,
                            std::max(0, static_cast<int>(content.cx - rc.right)));
  ScrollTo(lv, lv->top, target, lv->originY);
}

void OnWheel(ListView* lv, int delta) {
  // Devices with fine steps send less than a notch at a time. With a notch of 120, three messages
  // of 50 give 150: one notch is used and 30 is kept.
  lv->wheelRest += delta;
  int notches = lv->wheelRest / WHEEL_DELTA;
  if (!notches) return;
  lv->wheelRest -= notches * WHEEL_DELTA;
  UINT lines = 3;
  SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  if (lines == 0) return;
  // Turning the wheel forward gives a positive delta and must scroll up, hence the sign. The
  // setting for scrolling by pages is the largest UINT, so the value is cut to 100 before it is
  // converted.
  int rows = -notches * static_cast<int>(std::min<UINT>(lines, 100));
  switch (View(lv)) {
    case LVS_REPORT: ScrollTo(lv, lv->top + rows, lv->originX, 0); break;
    // The list view moves one column in the direction of the wheel, whatever the number of lines.
    case LVS_LIST: ScrollTo(lv, 0, lv->originX + (rows < 0 ? -1 : 1) * ListColumnWidth(lv), 0); break;
    default: ScrollTo(lv, 0, lv->originX, lv->originY + rows * ItemHeight(lv)); break;
  }
}

// ---- Styles and image lists ----------------------------------------------------------

void SyncHeaderStyle(ListView* lv) {
  if (!lv->header) return;
  DWORD hs = static_cast<DWORD>(GetWindowLong(lv->header, GWL_STYLE));
  DWORD want = hs & ~(HDS_BUTTONS | HDS_DRAGDROP);
  if (!(Style(lv) & LVS_NOSORTHEADER)) want |= HDS_BUTTONS;
  if (lv->ex & LVS_EX_HEADERDRAGDROP) want |= HDS_DRAGDROP;
  // The style is written just when something differs, which spares the header needless style
  // messages.
  if (want != hs) SetWindowLong(lv->header, GWL_STYLE, static_cast<LONG>(want));
}

void SetCheckBoxes(ListView* lv, bool on) {
  if (on) {
    // A state image list supplied by the program is used as it is. A list made here is marked with
    // ownStateList, which decides who destroys it later.
    if (!lv->state) {
      int cx = GetSystemMetrics(SM_CXSMICON), cy = GetSystemMetrics(SM_CYSMICON);
      lv->state = CreateCheckBoxImages(cx, cy, false);
      lv->ownStateList = lv->state != nullptr;
    }
    for (auto& it : lv->items)
      if (!(it.state & LVIS_STATEIMAGEMASK)) it.state |= INDEXTOSTATEIMAGEMASK(1);
  } else {
    if (lv->ownStateList) {
      ImageList_Destroy(lv->state);
      lv->state = nullptr;
      lv->ownStateList = false;
    }
    // Switching the boxes off also removes the state images from the items, including those the
    // program set itself.
    for (auto& it : lv->items) it.state &= ~LVIS_STATEIMAGEMASK;
  }
}

DWORD SetExtendedStyle(ListView* lv, DWORD mask, DWORD style) {
  DWORD old = lv->ex;
  // A mask of zero stands for all bits, so the whole style is replaced. Otherwise bits outside the
  // mask stay: 0x21 with mask 0x01 and style 0 becomes 0x20.
  if (!mask) mask = 0xFFFFFFFF;
  lv->ex = (old & ~mask) | (style & mask);
  if ((old ^ lv->ex) & LVS_EX_CHECKBOXES) SetCheckBoxes(lv, lv->ex & LVS_EX_CHECKBOXES);
  SyncHeaderStyle(lv);
  // State images can change the height of a row, so it is measured again by the layout that
  // follows.
  lv->itemHeight = 0;
  Layout(lv);
  InvalidateAll(lv);
  return old;
}

// Returns the list that was set before, which becomes the caller's to deal with.
HIMAGELIST SetImageList(ListView* lv, int which, HIMAGELIST list) {
  HIMAGELIST old = nullptr;
  switch (which) {
    case LVSIL_NORMAL:
      old = lv->normal;
      lv->normal = list;
      break;
    case LVSIL_SMALL:
      old = lv->small;
      lv->small = list;
      // The header draws from the same small images, so it has to follow the change.
      if (lv->header) SendMessage(lv->header, HDM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list));
      break;
    case LVSIL_STATE:
      old = lv->state;
      if (lv->ownStateList) {
        // The check-box list made by the control was not the program's, so it is destroyed here
        // and null is returned instead of a dead handle.
        if (lv->state != list) ImageList_Destroy(lv->state);
        old = nullptr;
      }
      lv->state = list;
      lv->ownStateList = false;
      break;
    default: return nullptr;
  }
  lv->itemHeight = 0;
  Layout(lv);
  InvalidateAll(lv);
  return old;
}

HIMAGELIST GetImageList(const ListView* lv, int which) {
  switch (which) {
    case LVSIL_NORMAL: return lv->normal;
    case LVSIL_SMALL: return lv->small;
    case LVSIL_STATE: return lv->state;
    default: return nullptr;
  }
}

void OnCreate(ListView* lv) {
  lv->bk = GetSysColor(COLOR_WINDOW);
  lv->text = GetSysColor(COLOR_WINDOWTEXT);
  lv->textBk = GetSysColor(COLOR_WINDOW);
  DWORD hs = WS_CHILD | HDS_HORZ | HDS_FULLDRAG;
  if (!(Style(lv) & LVS_NOSORTHEADER)) hs |= HDS_BUTTONS;
  // Made for every view, since the view can change later through the style. It is created
  // invisible, and LayoutHeader shows it when report view calls for it.
  lv->header = CreateWindowEx(0, WC_HEADERA, "", hs, 0, 0, 0, 0, lv->hwnd, nullptr, nullptr, nullptr);
  Layout(lv);
}

void OnDestroy(ListView* lv) {
  KillTimer(lv->hwnd, kEditTimer);
  if (lv->edit) EndEdit(lv, false);
  // The parent gets its delete notices here, while the control's state is still intact, so it can
  // free what the items' lParam values refer to.
  DeleteAllItems(lv, true);
  bool shared = Style(lv) & LVS_SHAREIMAGELISTS;
  if (!shared) {
    if (lv->normal) ImageList_Destroy(lv->normal);
    // The program may have set one list for both sizes, which must be destroyed once only.
    if (lv->small && lv->small != lv->normal) ImageList_Destroy(lv->small);
    if (lv->state && !lv->ownStateList) ImageList_Destroy(lv->state);
  }
  // The control's own check-box list goes in any case; LVS_SHAREIMAGELISTS speaks for the
  // program's lists.
  if (lv->ownStateList && lv->state) ImageList_Destroy(lv->state);
  lv->normal = lv->small = lv->state = nullptr;
  lv->ownStateList = false;
  if (lv->header && IsWindow(lv->header)) SendMessage(lv->header, HDM_SETIMAGELIST, 0, 0);
}

void OnStyleChanged(ListView* lv, WPARAM which, const STYLESTRUCT* ss) {
  if (which != static_cast<WPARAM>(GWL_STYLE) || !ss) return;
  // Scroll values mean rows in one view and pixels in another, so they cannot be carried over a
  // change of view and start from zero.
  if ((ss->styleOld ^ ss->styleNew) & LVS_TYPEMASK) {
    if (lv->edit) EndEdit(lv, true);
    lv->top = lv->originX = lv->originY = 0;
    lv->cacheFrom = lv->cacheTo = -1;
  }
  lv->itemHeight = 0;
  SyncHeaderStyle(lv);
  Layout(lv);
  InvalidateAll(lv);
}

LRESULT SetView(ListView* lv, DWORD view) {
  // The view numbers from 0 to LV_VIEW_LIST are the same as the type bits of the window style, so
  // view can be put straight into it. Higher numbers, such as the tile view, are turned down.
  if (view > LV_VIEW_LIST) return -1;
  DWORD style = Style(lv);
  DWORD next = (style & ~LVS_TYPEMASK) | view;
  // The layout is not done here: SetWindowLong brings WM_STYLECHANGED, and OnStyleChanged does the
  // rest.
  if (next != style) SetWindowLong(lv->hwnd, GWL_STYLE, static_cast<LONG>(next));
  return 1;
}

// ---- Rectangles for messages ---------------------------------------------------------

BOOL GetItemRect(ListView* lv, int i, RECT* out) {
  if (!out || !Valid(lv, i)) return FALSE;
  ItemRects r = RectsOf(lv, i);
  // On entry, the left field holds the code of the part that is wanted, and the answer then
  // overwrites it.
  switch (out->left) {
    case LVIR_BOUNDS: *out = r.bounds; break;
    case LVIR_ICON: *out = r.icon; break;
    case LVIR_LABEL: *out = r.label; break;
    case LVIR_SELECTBOUNDS: *out = r.select; break;
    default: return FALSE;
  }
  return TRUE;
}

BOOL GetSubItemRect(ListView* lv, int i, RECT* out) {
  if (!out || !Valid(lv, i) || !Report(lv)) return FALSE;
  // Both inputs travel in the rectangle, the sub-item in top and the part in left, so they are
  // read before the result is written over them.
  int sub = out->top, code = out->left;
  if (sub < 0 || sub >= std::max(1, ColumnCount(lv))) return FALSE;
  ItemRects r = RectsOf(lv, i);
  if (sub == 0) {
    switch (code) {
      case LVIR_BOUNDS: *out = r.bounds; return TRUE;
      case LVIR_ICON: *out = r.icon; return TRUE;
      case LVIR_LABEL: *out = r.label; return TRUE;
      case LVIR_SELECTBOUNDS: *out = r.select; return TRUE;
      default: return FALSE;
    }
  }
  std::vector<int> order = ColumnOrder(lv);
  std::vector<int> lefts = ColumnLefts(lv, order);
  RECT cell = CellRect(lv, i, sub, lefts);
  bool image = (lv->ex & LVS_EX_SUBITEMIMAGES) && lv->small && ImageOf(lv, i, sub) >= 0;
  // The icon part reaches past the gap and the image: with a cell at 100 and images 16 wide it
  // ends at 118. Without an image it is empty and the label takes up the whole cell.
  int iconRight = cell.left + (image ? kIconLabelGap + SmallSize(lv).cx : 0);
  switch (code) {
    case LVIR_BOUNDS:
    case LVIR_SELECTBOUNDS: *out = cell; return TRUE;
    case LVIR_ICON: *out = RECT{cell.left, cell.top, std::min<int>(iconRight, cell.right), cell.bottom}; return TRUE;
    case LVIR_LABEL: *out = RECT{std::min<int>(iconRight, cell.right), cell.top, cell.right, cell.bottom}; return TRUE;
    default: return FALSE;
  }
}

HIMAGELIST CreateItemDragImage(ListView* lv, int i, POINT* upLeft) {
  if (!Valid(lv, i)) return nullptr;
  ItemRects r = RectsOf(lv, i);
  HIMAGELIST icons = View(lv) == LVS_ICON ? lv->normal : lv->small;
  // Tells the caller where the image's corner lies in the client area, so the drag can start right
  // over the item.
  if (upLeft) *upLeft = POINT{icons ? r.icon.left : r.label.left, r.bounds.top};
  return CreateDragImage(icons, icons ? ImageOf(lv, i, 0) : -1, TextOf(lv, i, 0), lv->font);
}

LRESULT CALLBACK ListViewProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  ListView* lv = Get(hwnd);
  // Until WM_NCCREATE has attached a state, and again after WM_NCDESTROY, messages go straight to
  // DefWindowProc.
  if (!lv) {
    if (msg == WM_NCCREATE) {
      lv = new ListView;
      lv->hwnd = hwnd;
      SetState(hwnd, lv);
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
  }
  switch (msg) {
    case WM_CREATE: OnCreate(lv); return 0;
    case WM_DESTROY: OnDestroy(lv); return 0;
    case WM_NCDESTROY:
      // The window's link to the state is cut before the state is deleted, so that a message
      // arriving afterwards finds none.
      SetState(hwnd, nullptr);
      delete lv;
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_PAINT:
    case WM_PRINTCLIENT: {
      // A caller may pass its own device context in wParam; the whole client area is then drawn
      // there, without BeginPaint.
      if (msg == WM_PRINTCLIENT || wParam) {
        Paint(lv, reinterpret_cast<HDC>(wParam), Client(lv));
        return 0;
      }
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      // BeginPaint and EndPaint run even while drawing is off. They mark the area as painted;
      // otherwise Windows would send WM_PAINT over and over.
      if (lv->redraw) Paint(lv, dc, ps.rcPaint);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: return 1;  // painting fills the background
    case WM_SETFONT:
      // The handle is kept and not copied, and nothing here deletes it, so the program must keep
      // the font alive as long as it is in use.
      lv->font = reinterpret_cast<HFONT>(wParam);
      if (lv->header) SendMessage(lv->header, WM_SETFONT, wParam, FALSE);
      lv->itemHeight = 0;
      Layout(lv);
      if (LOWORD(lParam)) InvalidateAll(lv);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(lv->font);
    case WM_SETREDRAW:
      lv->redraw = wParam != 0;
      if (lv->redraw) {
        Layout(lv);
        InvalidateRect(hwnd, nullptr, TRUE);
      }
      return 0;
    case WM_SIZE:
      if (OwnerDraw(lv)) lv->itemHeight = 0;
      if (lv->edit) EndEdit(lv, true);
      Layout(lv);
      InvalidateAll(lv);
      return 0;
    case WM_STYLECHANGED: OnStyleChanged(lv, wParam, reinterpret_cast<const STYLESTRUCT*>(lParam)); return 0;
    case WM_ENABLE:
    case WM_SYSCOLORCHANGE: InvalidateAll(lv); return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS: {
      NMHDR nm{};
      Notify(lv, &nm, NM_SETFOCUS);
      // The colour of the selection and the focus rectangle depend on the keyboard focus, so the
      // list is redrawn when it comes or goes.
      InvalidateAll(lv);
      return 0;
    }
    case WM_KILLFOCUS: {
      NMHDR nm{};
      Notify(lv, &nm, NM_KILLFOCUS);
      InvalidateAll(lv);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
      OnButtonDown(lv, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, static_cast<UINT>(wParam),
                   msg == WM_RBUTTONDOWN || msg == WM_RBUTTONDBLCLK, msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDBLCLK);
      return 0;
    case WM_MOUSEMOVE: OnMouseMove(lv, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); return 0;
    case WM_LBUTTONUP: OnButtonUp(lv, false); return 0;
    case WM_RBUTTONUP:
      // A release without a waiting right press is left to DefWindowProc.
      if (lv->press.state == PressState::Pending && lv->press.right) {
        OnButtonUp(lv, true);
        return 0;
      }
      break;
    case WM_CAPTURECHANGED:
      // Losing the capture to another window ends a waiting press, so that a later mouse move is
      // not taken for its continuation.
      if (reinterpret_cast<HWND>(lParam) != hwnd) lv->press = Press{};
      return 0;
    case WM_CANCELMODE:
      lv->press = Press{};
      if (GetCapture() == hwnd) ReleaseCapture();
      if (lv->edit) EndEdit(lv, false);
      return 0;
    case WM_TIMER:
      if (wParam == kEditTimer) {
        KillTimer(hwnd, kEditTimer);
        // The timer fires some time after the click, so the conditions are checked anew: the
        // focused item must still be selected and the list must have the keyboard focus.
        if (Valid(lv, lv->focus) && IsSelected(lv, lv->focus) && HasFocus(lv)) EditLabel(lv, lv->focus);
        return 0;
      }
      break;
    case WM_KEYDOWN: OnKeyDown(lv, static_cast<UINT>(wParam)); return 0;
    case WM_CHAR: OnChar(lv, static_cast<BYTE>(wParam)); return 0;
    case WM_VSCROLL: OnScroll(lv, SB_VERT, wParam); return 0;
    case WM_HSCROLL: OnScroll(lv, SB_HORZ, wParam); return 0;
    case WM_MOUSEWHEEL: OnWheel(lv, GET_WHEEL_DELTA_WPARAM(wParam)); return 0;
    case WM_NOTIFY: {
      auto* nm = reinterpret_cast<NMHDR*>(lParam);
      // Notices from windows other than the header are answered with 0 and go no further.
      if (nm && lv->header && nm->hwndFrom == lv->header) return OnHeaderNotify(lv, wParam, nm);
      return 0;
    }
    case WM_DRAWITEM: {
      auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      // Owner-drawn header items are the parent's business, so the message is passed up unchanged.
      if (dis && dis->CtlType == ODT_HEADER) return SendMessage(GetParent(hwnd), msg, wParam, lParam);
      return 0;
    }
    case WM_COMMAND: return 0;  // the label edit's notices

    case LVM_GETBKCOLOR: return static_cast<LRESULT>(lv->bk);
    case LVM_SETBKCOLOR:
      lv->bk = static_cast<COLORREF>(lParam);
      InvalidateAll(lv);
      return TRUE;
    case LVM_GETTEXTCOLOR: return static_cast<LRESULT>(lv->text);
    case LVM_SETTEXTCOLOR:
      lv->text = static_cast<COLORREF>(lParam);
      InvalidateAll(lv);
      return TRUE;
    case LVM_GETTEXTBKCOLOR: return static_cast<LRESULT>(lv->textBk);
    case LVM_SETTEXTBKCOLOR:
      lv->textBk = static_cast<COLORREF>(lParam);
      InvalidateAll(lv);
      return TRUE;
    case LVM_GETIMAGELIST: return reinterpret_cast<LRESULT>(GetImageList(lv, static_cast<int>(wParam)));
    case LVM_SETIMAGELIST:
      return reinterpret_cast<LRESULT>(SetImageList(lv, static_cast<int>(wParam), reinterpret_cast<HIMAGELIST>(lParam)));
    case LVM_GETITEMCOUNT: return Count(lv);
    case LVM_GETITEMA: return GetItem(lv, reinterpret_cast<LVITEMA*>(lParam));
    case LVM_SETITEMA: return SetItem(lv, reinterpret_cast<const LVITEMA*>(lParam));
    case LVM_INSERTITEMA: return InsertItem(lv, reinterpret_cast<const LVITEMA*>(lParam));
    case LVM_DELETEITEM: return DeleteItem(lv, static_cast<int>(wParam));
    case LVM_DELETEALLITEMS: DeleteAllItems(lv, true); return TRUE;
    case LVM_GETCALLBACKMASK: return lv->callbackMask;
    case LVM_SETCALLBACKMASK:
      lv->callbackMask = static_cast<UINT>(wParam);
      InvalidateAll(lv);
      return TRUE;
    case LVM_GETNEXTITEM: return NextItem(lv, static_cast<int>(wParam), LOWORD(lParam));
    case LVM_FINDITEMA: return FindItem(lv, static_cast<int>(wParam), reinterpret_cast<const LVFINDINFOA*>(lParam));
    case LVM_GETITEMRECT: return GetItemRect(lv, static_cast<int>(wParam), reinterpret_cast<RECT*>(lParam));
    case LVM_GETSUBITEMRECT: return GetSubItemRect(lv, static_cast<int>(wParam), reinterpret_cast<RECT*>(lParam));
    case LVM_SETITEMPOSITION:
    case LVM_SETITEMPOSITION32: {
      int i = static_cast<int>(wParam);
      if (!Valid(lv, i) || OwnerData(lv) || !IconViews(lv)) return FALSE;
      // The older message packs two 16-bit coordinates into lParam, while the other one passes a
      // pointer to a POINT and so takes larger values.
      POINT p = msg == LVM_SETITEMPOSITION ? POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}
                                           : (lParam ? *reinterpret_cast<const POINT*>(lParam) : POINT{0, 0});
      lv->items[i].placed = true;
      lv->items[i].pos = p;
      Layout(lv);
      InvalidateAll(lv);
      return TRUE;
    }
    case LVM_GETITEMPOSITION: {
      auto* p = reinterpret_cast<POINT*>(lParam);
      int i = static_cast<int>(wParam);
      if (!p || !Valid(lv, i)) return FALSE;
      RECT b = RectsOf(lv, i).bounds;
      // Icon views answer in view coordinates, the same that LVM_SETITEMPOSITION takes, so the
      // scroll origin is added back. The other views answer with the client position of the item.
      if (IconViews(lv)) {
        POINT o = CellOrigin(lv, i);
        *p = POINT{o.x + lv->originX, o.y + lv->originY};
      } else {
        *p = POINT{b.left, b.top};
      }
      return TRUE;
    }
    case LVM_GETSTRINGWIDTHA: {
      auto* s = reinterpret_cast<LPCSTR>(lParam);
      if (!s) return 0;
      HDC dc = GetDC(hwnd);
      HGDIOBJ old = SelectObject(dc, Font(lv));
      int w = TextWidth(dc, s);
      SelectObject(dc, old);
      ReleaseDC(hwnd, dc);
      return w;
    }
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST: {
      auto* hi = reinterpret_cast<LVHITTESTINFO*>(lParam);
      if (!hi) return -1;
      Hit h = HitTest(lv, hi->pt, msg == LVM_SUBITEMHITTEST && Report(lv));
      hi->flags = h.flags;
      hi->iItem = h.item;
      hi->iSubItem = msg == LVM_SUBITEMHITTEST ? h.sub : 0;
      // A miss is shown as sub-item -1 for the sub-item test and as 0 for the plain one.
      if (h.item < 0) hi->iSubItem = msg == LVM_SUBITEMHITTEST ? -1 : 0;
      return h.item;
    }
    case LVM_ENSUREVISIBLE: return EnsureVisible(lv, static_cast<int>(wParam), LOWORD(lParam) != 0);
    case LVM_SCROLL: {
      int dx = static_cast<int>(wParam), dy = static_cast<int>(lParam);
      switch (View(lv)) {
        case LVS_REPORT: {
          int h = ItemHeight(lv);
          // Pixels are turned into rows, rounded away from zero so that a small amount still
          // moves: with rows of 17, 20 gives 2 and -20 gives -2.
          int rows = dy == 0 ? 0 : (dy > 0 ? (dy + h - 1) / h : -((-dy + h - 1) / h));
          ScrollTo(lv, lv->top + rows, lv->originX + dx, 0);
          break;
        }
        case LVS_LIST: {
          int w = std::max(1, ListColumnWidth(lv));
          int cols = dx == 0 ? 0 : (dx > 0 ? (dx + w - 1) / w : -((-dx + w - 1) / w));
          ScrollTo(lv, 0, lv->originX + cols * w, 0);
          break;
        }
        default: ScrollTo(lv, 0, lv->originX + dx, lv->originY + dy); break;
      }
      return TRUE;
    }
    case LVM_REDRAWITEMS: {
      int from = std::max(0, static_cast<int>(wParam)), to = std::min(Count(lv) - 1, static_cast<int>(lParam));
      auto [first, last] = ShownRange(lv);
      // Cut to what can be seen, so a request for millions of rows of a virtual list costs no more
      // than one screen.
      from = std::max(from, first);
      to = std::min(to, last);
      for (int i = from; i <= to; ++i) InvalidateItem(lv, i);
      return TRUE;
    }
    case LVM_UPDATE:
      if (IconViews(lv) && (Style(lv) & LVS_AUTOARRANGE)) InvalidateAll(lv);
      else InvalidateItem(lv, static_cast<int>(wParam));
      return TRUE;
    case LVM_ARRANGE:
      if (!IconViews(lv)) return FALSE;
      // The items go back to their grid places, in the order of their indexes.
      for (auto& it : lv->items) it.placed = false;
      Layout(lv);
      InvalidateAll(lv);
      return TRUE;
    case LVM_EDITLABELA: return reinterpret_cast<LRESULT>(EditLabel(lv, static_cast<int>(wParam)));
    case LVM_GETEDITCONTROL: return reinterpret_cast<LRESULT>(lv->edit);
    case LVM_CANCELEDITLABEL: EndEdit(lv, false); return 0;
    case LVM_GETCOLUMNA: return GetColumn(lv, static_cast<int>(wParam), reinterpret_cast<LVCOLUMNA*>(lParam));
    case LVM_SETCOLUMNA: return SetColumn(lv, static_cast<int>(wParam), reinterpret_cast<const LVCOLUMNA*>(lParam));
    case LVM_INSERTCOLUMNA:
      return InsertColumn(lv, static_cast<int>(wParam), reinterpret_cast<const LVCOLUMNA*>(lParam));
    case LVM_DELETECOLUMN: return DeleteColumn(lv, static_cast<int>(wParam));
    case LVM_GETCOLUMNWIDTH: {
      int c = static_cast<int>(wParam);
      if (View(lv) == LVS_LIST) return c == 0 ? ListColumnWidth(lv) : 0;
      return (c >= 0 && c < ColumnCount(lv)) ? lv->columns[c].cx : 0;
    }
    case LVM_SETCOLUMNWIDTH:
      // The width is the signed low word of lParam, so 0xFFFF comes out as -1, which is
      // LVSCW_AUTOSIZE.
      return SetColumnWidth(lv, static_cast<int>(wParam), static_cast<short>(LOWORD(lParam)));
    case LVM_GETHEADER: return reinterpret_cast<LRESULT>(lv->header);
    case LVM_SETCOLUMNORDERARRAY: {
      if (!lv->header) return FALSE;
      LRESULT ok = SendMessage(lv->header, HDM_SETORDERARRAY, wParam, lParam);
      InvalidateAll(lv);
      return ok;
    }
    case LVM_GETCOLUMNORDERARRAY:
      return lv->header ? SendMessage(lv->header, HDM_GETORDERARRAY, wParam, lParam) : FALSE;
    case LVM_CREATEDRAGIMAGE:
      return reinterpret_cast<LRESULT>(CreateItemDragImage(lv, static_cast<int>(wParam), reinterpret_cast<POINT*>(lParam)));
    case LVM_GETVIEWRECT: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (!r || !IconViews(lv)) return FALSE;
      SIZE c = ContentSize(lv);
      *r = RECT{-lv->originX, -lv->originY, c.cx - lv->originX, c.cy - lv->originY};
      return TRUE;
    }
    case LVM_GETTOPINDEX:
      switch (View(lv)) {
        case LVS_REPORT: return Count(lv) ? lv->top : 0;
        case LVS_LIST: return (lv->originX / std::max(1, ListColumnWidth(lv))) * RowsPerColumn(lv);
        default: return 0;
      }
    case LVM_GETCOUNTPERPAGE:
      switch (View(lv)) {
        case LVS_REPORT: return PerPage(lv);
        case LVS_LIST: return RowsPerColumn(lv) * std::max(1, static_cast<int>(Client(lv).right) / ListColumnWidth(lv));
        default: return Count(lv);
      }
    case LVM_GETORIGIN: {
      auto* p = reinterpret_cast<POINT*>(lParam);
      if (!p) return FALSE;
      *p = POINT{lv->originX, lv->originY};
      return IconViews(lv);
    }
    case LVM_SETITEMSTATE: {
      auto* src = reinterpret_cast<const LVITEMA*>(lParam);
      if (!src) return FALSE;
      int i = static_cast<int>(wParam);
      if (i == -1) {
        ChangeAllStates(lv, src->state, src->stateMask);
        return TRUE;
      }
      return ChangeState(lv, i, src->state, src->stateMask);
    }
    case LVM_GETITEMSTATE: return StateOf(lv, static_cast<int>(wParam), static_cast<UINT>(lParam));
    case LVM_GETITEMTEXTA: return GetItemText(lv, static_cast<int>(wParam), reinterpret_cast<LVITEMA*>(lParam));
    case LVM_SETITEMTEXTA: return SetItemText(lv, static_cast<int>(wParam), reinterpret_cast<const LVITEMA*>(lParam));
    case LVM_SETITEMCOUNT: SetItemCount(lv, static_cast<int>(wParam), static_cast<DWORD>(lParam)); return TRUE;
    case LVM_SORTITEMS:
      return SortItems(lv, reinterpret_cast<PFNLVCOMPARE>(lParam), static_cast<LPARAM>(wParam), false);
    case LVM_SORTITEMSEX:
      return SortItems(lv, reinterpret_cast<PFNLVCOMPARE>(lParam), static_cast<LPARAM>(wParam), true);
    case LVM_GETSELECTEDCOUNT: return SelectedCount(lv);
    case LVM_GETITEMSPACING: {
      // A non-zero wParam asks for the small-icon spacing, which comes from the column width and
      // the row height.
      SIZE s = wParam ? SIZE{ListColumnWidth(lv), ItemHeight(lv)} : IconSpacing(lv);
      return MAKELONG(s.cx, s.cy);
    }
    case LVM_SETICONSPACING: {
      SIZE old = IconSpacing(lv);
      int cx = static_cast<short>(LOWORD(lParam)), cy = static_cast<short>(HIWORD(lParam));
      // Zero or a negative value puts that axis back to its computed default.
      lv->iconSpacing = SIZE{cx > 0 ? cx : 0, cy > 0 ? cy : 0};
      if (View(lv) == LVS_ICON) {
        Layout(lv);
        InvalidateAll(lv);
      }
      return MAKELONG(old.cx, old.cy);
    }
    case LVM_GETISEARCHSTRINGA: {
      // Typed text that is older than the limit no longer counts, so it is dropped before it is
      // reported.
      if (GetTickCount() - lv->searchTick > kSearchResetMs) lv->search.clear();
      // The caller's buffer must hold the text and its terminator; a call with lParam 0 gives the
      // length beforehand.
      if (lParam) CopyText(lv->search, reinterpret_cast<LPSTR>(lParam), static_cast<int>(lv->search.size()) + 1);
      return static_cast<LRESULT>(lv->search.size());
    }
    case LVM_SETEXTENDEDLISTVIEWSTYLE:
      return SetExtendedStyle(lv, static_cast<DWORD>(wParam), static_cast<DWORD>(lParam));
    case LVM_GETEXTENDEDLISTVIEWSTYLE: return lv->ex;
    case LVM_SETHOTITEM: {
      int old = lv->hot;
      lv->hot = static_cast<int>(wParam);
      // Both are redrawn, the item that was hot and the one that now is; InvalidateItem ignores an
      // index that is not valid.
      InvalidateItem(lv, old);
      InvalidateItem(lv, lv->hot);
      return old;
    }
    case LVM_GETHOTITEM: return lv->hot;
    case LVM_GETSELECTIONMARK: return lv->mark;
    case LVM_SETSELECTIONMARK: {
      int old = lv->mark;
      lv->mark = static_cast<int>(lParam);
      return old;
    }
    case LVM_SETHOVERTIME: {
      DWORD old = lv->hoverTime;
      lv->hoverTime = static_cast<DWORD>(lParam);
      return old;
    }
    case LVM_GETHOVERTIME: return lv->hoverTime;
    case LVM_SETTOOLTIPS: {
      HWND old = lv->tooltips;
      lv->tooltips = reinterpret_cast<HWND>(wParam);
      return reinterpret_cast<LRESULT>(old);
    }
    case LVM_GETTOOLTIPS: return reinterpret_cast<LRESULT>(lv->tooltips);
    case LVM_APPROXIMATEVIEWRECT: {
      // A negative count asks for the size the present items would take up.
      int count = static_cast<int>(wParam) < 0 ? Count(lv) : static_cast<int>(wParam);
      SIZE s;
      if (Report(lv)) {
        s = SIZE{TotalWidth(lv), lv->headerH + count * ItemHeight(lv)};
      } else {
        SIZE sp = Spacing(lv);
        int per = PerRow(lv);
        s = SIZE{std::min(count, per) * sp.cx, ((count + per - 1) / std::max(1, per)) * sp.cy};
      }
      return MAKELONG(s.cx, s.cy);
    }
    case LVM_SETVIEW: return SetView(lv, static_cast<DWORD>(wParam));
    case LVM_GETVIEW: return View(lv);
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

void Register() {
  // CS_DBLCLKS is needed for Windows to send the double-click messages that OnButtonDown handles.
  RegisterControlClass(WC_LISTVIEWA, ListViewProc, CS_DBLCLKS, 0, IDC_ARROW, nullptr);
}

// An object at namespace scope, so its constructor receives Register during static initialisation,
// without a call from elsewhere in this code.
ControlClassRegistrar registrar(Register);

}  // namespace
}  // namespace platform::ctl
