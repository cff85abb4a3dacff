// The list box ("ListBox"): items with text and data, single, multiple and extended
// selection, owner drawing, scrolling and type-ahead search. Its variant "ComboLBox" is
// the list of a combo box: it reports to the combo box instead of its parent and, as the
// pop-up list of a drop-down combo box, follows the mouse while the combo box keeps the
// keyboard focus.
#include <algorithm>
#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "ctl_internal.h"
#include "platform/detail/text.h"
#include "platform/mbstring.h"
#include "platform/winfile.h"
#include "platform/wingdi.h"
#include "platform/winnls.h"
#include "platform/winres.h"
#include "platform/wintime.h"

namespace platform::ctl {
namespace {

// WM_TIMER compares wParam with this id. TrackTo and DropListMouseMove share it, so setting it
// again restarts the one timer instead of adding a second.
constexpr UINT_PTR kAutoScrollTimer = 1;
constexpr UINT kAutoScrollMs = 60;
constexpr DWORD kTypeAheadMs = 1000;  // a pause this long starts a new search
constexpr int kTextMargin = 2;
// Limits the common height in OnCreate and LB_SETITEMHEIGHT. Heights an owner reports for single
// items in Insert have their own limit, 0x7FFF.
constexpr int kMaxItemHeight = 255;

// Insert fills either text or data, depending on HasStrings. An item with text starts with data 0
// until LB_SETITEMDATA sets it.
struct Item {
  std::string text;
  ULONG_PTR data = 0;
  int height = 0;         // variable owner-draw only
  bool selected = false;  // multiple and extended selection
};

// The mode is not stored: ModeOf reads it from the style at each use, so a change through
// WM_STYLECHANGED takes effect at once.
enum class Mode { Single, Multiple, Extended, NoSel };

// The state of one window, created and freed by Dispatch and passed by reference to the functions
// below. Messages to the owner can run code that deletes items or destroys this window, so after
// such a call the functions check dead, and often the item index too, before going on.
struct ListBox {
  HWND hwnd = nullptr;
  HWND combo = nullptr;   // the combo box a "ComboLBox" belongs to
  bool dropList = false;  // the pop-up list of a drop-down combo box
  DWORD style = 0;
  // SyncScrollBars sets just the bars asked for here, so a list created without WS_VSCROLL does
  // not get one when its items overflow.
  bool wantV = false, wantH = false;  // created with scroll bars
  std::vector<Item> items;
  // An index, or -1 for none. Other modes keep the selection in Item::selected and IsSelected
  // picks the right source.
  int selected = -1;  // single selection
  // The item with the focus, 0 in an empty list. MoveTo sets it to -1 for a moment while the focus
  // travels.
  int caret = 0;
  // The fixed end of a range: Shift with a key or a click selects from here to the caret and
  // leaves the anchor where it is.
  int anchor = 0;
  // Index of the first item shown. Whatever changes the items, their heights or the client size
  // must clamp it to MaxTop again.
  int top = 0;
  // The height of all items unless Variable holds; then it is the value suggested to the owner for
  // a new item.
  int itemHeight = 16;
  int fontHeight = 16;
  int aveWidth = 7;
  // Width in pixels that can be scrolled to, set by LB_SETHORIZONTALEXTENT. The list does not work
  // it out from its texts.
  int hExtent = 0;
  int hPos = 0;
  int columnWidth = 0;  // LB_SETCOLUMNWIDTH; the list is laid out in one column
  std::vector<int> tabStops;  // dialog units; empty: every eight characters
  HFONT font = nullptr;
  LCID locale = 0;
  bool focused = false;
  bool redraw = true;
  // Mouse.
  bool tracking = false;        // a press in the list is held
  bool trackCtrl = false;       // ... with Ctrl (extended selection adds)
  bool trackSelect = true;      // the state a Ctrl drag gives
  bool scrollTracking = false;  // the list's scroll bar has the mouse
  // The part of a wheel movement that did not fill a whole notch, carried to the next message.
  int wheelRest = 0;
  // Type-ahead.
  std::string search;
  DWORD searchTime = 0;
  // Above zero while the list changes its own size or scroll bars. FitHeight then does nothing,
  // which ends the recursion through WM_SIZE.
  int sizing = 0;
  // How many calls of Handle for this window are on the stack; the state may not be freed while
  // there are any.
  int busy = 0;
  // Set on WM_NCDESTROY. The window is gone then, but the struct stays until the outermost Handle
  // returns.
  bool dead = false;
};

// ---- Small helpers -------------------------------------------------------------------

bool OwnerDraw(DWORD st) { return (st & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
// LBS_NODATA turns individual heights off. The items LB_SETCOUNT adds have height 0, which does no
// harm because such a list uses itemHeight throughout.
bool Variable(DWORD st) { return (st & LBS_OWNERDRAWVARIABLE) && !(st & LBS_NODATA); }
// Decides how the lParam of the adding and searching messages is read: as a pointer to text, or as
// the item's data value.
bool HasStrings(DWORD st) { return !OwnerDraw(st) || (st & LBS_HASSTRINGS); }
// The order of the tests settles combined styles: LBS_NOSEL wins over the others, and
// LBS_EXTENDEDSEL with LBS_MULTIPLESEL gives Extended.
Mode ModeOf(DWORD st) {
  if (st & LBS_NOSEL) return Mode::NoSel;
  if (st & LBS_EXTENDEDSEL) return Mode::Extended;
  if (st & LBS_MULTIPLESEL) return Mode::Multiple;
  return Mode::Single;
}
bool Multi(const ListBox& s) {
  Mode m = ModeOf(s.style);
  return m == Mode::Multiple || m == Mode::Extended;
}
int Count(const ListBox& s) { return static_cast<int>(s.items.size()); }
bool Valid(const ListBox& s, int i) { return i >= 0 && i < Count(s); }

// Who hears from the list: the combo box, or the parent.
HWND Owner(const ListBox& s) { return s.combo ? s.combo : GetParent(s.hwnd); }
// The control the owner knows in owner-draw records.
HWND Self(const ListBox& s) { return s.combo ? s.combo : s.hwnd; }
UINT CtlType(const ListBox& s) { return s.combo ? ODT_COMBOBOX : ODT_LISTBOX; }
UINT CtlId(const ListBox& s) { return static_cast<UINT>(GetDlgCtrlID(Self(s))); }

RECT Client(const ListBox& s) {
  RECT r{};
  GetClientRect(s.hwnd, &r);
  return r;
}

HFONT FontOf(const ListBox& s) { return s.font ? s.font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

// The average width is that of the 52 letters, rounded: a total of 364 pixels gives 364 / 26 = 14,
// then (14 + 1) / 2 = 7. Both results are at least 1, as the height becomes the item height that
// other code divides by.
void MeasureFont(ListBox& s) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, FontOf(s));
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  SIZE ext{};
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  GetTextExtentPoint32(dc, kAlphabet, 52, &ext);
  SelectObject(dc, old);
  DeleteDC(dc);
  s.fontHeight = std::max<int>(1, tm.tmHeight);
  s.aveWidth = std::max<int>(1, (ext.cx / 26 + 1) / 2);
}

// The message carries the list's own id and handle even when a combo box receives it. The receiver
// may destroy the list, so callers that go on must check s.dead.
void Notify(ListBox& s, int code) {
  HWND owner = Owner(s);
  if (!owner) return;
  SendMessage(owner, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(s.hwnd), static_cast<WORD>(code)),
              reinterpret_cast<LPARAM>(s.hwnd));
}
void NotifySelChange(ListBox& s) {
  if (s.style & LBS_NOTIFY) Notify(s, LBN_SELCHANGE);
}

bool IsSelected(const ListBox& s, int i) {
  if (!Valid(s, i)) return false;
  return ModeOf(s.style) == Mode::Single ? s.selected == i : s.items[i].selected;
}

// ---- Geometry ------------------------------------------------------------------------

int HeightOf(const ListBox& s, int i) { return Variable(s.style) && Valid(s, i) ? s.items[i].height : s.itemHeight; }

// The top edge of item i in client coordinates, negative above the top item. With height 16 and
// top 3, item 5 is at 32 and item 1 at -32. Variable heights are added up between the two items,
// so the cost grows with the distance.
int ItemTop(const ListBox& s, int i) {
  if (!Variable(s.style)) return (i - s.top) * s.itemHeight;
  int y = 0;
  if (i >= s.top) {
    for (int k = s.top; k < i && k < Count(s); ++k) y += s.items[k].height;
  } else {
    for (int k = i; k < s.top; ++k) y -= s.items[k].height;
  }
  return y;
}

// At least as wide as the client area, and shifted by the horizontal position: client width 100,
// extent 300 and position 50 give left -50 and right 250. The index is not checked; for an empty
// list, index 0 gives the row where an item would be.
RECT ItemRect(const ListBox& s, int i) {
  RECT c = Client(s);
  int width = std::max<int>(c.right, s.hExtent);
  int y = ItemTop(s, i);
  return RECT{-s.hPos, y, width - s.hPos, y + HeightOf(s, i)};
}

// Items wholly visible from the top item (at least one).
int PageSize(const ListBox& s) {
  int ch = Client(s).bottom;
  // A client height of 100 with items of 16 gives 6; the cut-off seventh row does not count.
  if (!Variable(s.style)) return std::max(1, ch / std::max(1, s.itemHeight));
  int n = 0, y = 0;
  for (int i = s.top; i < Count(s); ++i) {
    y += s.items[i].height;
    if (y > ch) break;
    ++n;
  }
  // A top item taller than the client area still counts as one, so paging moves on.
  return std::max(1, n);
}

// The largest top index that leaves no needless empty space at the end: 20 items with 6 to a page
// give 14.
int MaxTop(const ListBox& s) {
  int n = Count(s);
  if (n == 0) return 0;
  int ch = Client(s).bottom;
  if (!Variable(s.style)) return std::max(0, n - std::max(1, ch / std::max(1, s.itemHeight)));
  // Walks back from the last item as long as whole items fit. Heights 30, 30 and 50 in 90 pixels:
  // 50 and 80 fit, 110 does not, so the top is item 1.
  int y = 0, t = n;
  while (t > 0 && y + s.items[t - 1].height <= ch) {
    y += s.items[t - 1].height;
    --t;
  }
  // If not even the last item fits, t is still n, and the last item becomes the limit.
  return std::min(t, n - 1);
}

// The item at a client y, -1 when there is none.
int ItemAtY(const ListBox& s, int y) {
  int n = Count(s);
  if (y < 0 || n == 0) return -1;
  if (!Variable(s.style)) {
    // With top 3 and height 16, y = 40 gives 3 + 2 = 5. Neither x nor the lower edge of the client
    // area is looked at here.
    int i = s.top + y / std::max(1, s.itemHeight);
    return i < n ? i : -1;
  }
  int acc = 0;
  for (int i = s.top; i < n; ++i) {
    acc += s.items[i].height;
    if (y < acc) return i;
  }
  return -1;
}

// The last item that is at least partly visible.
int LastVisible(const ListBox& s) {
  int n = Count(s);
  if (n == 0) return -1;
  int ch = Client(s).bottom;
  // The last pixel row is ch - 1. With height 16 and a client height of 96, 95 / 16 gives row 5,
  // while 96 / 16 would name row 6, which is not visible.
  if (!Variable(s.style)) return std::min(n - 1, s.top + std::max(0, ch - 1) / std::max(1, s.itemHeight));
  int y = 0, i = s.top;
  for (; i < n; ++i) {
    y += s.items[i].height;
    if (y >= ch) break;
  }
  // When all items end above the lower edge, the loop leaves i at n, one past the last item.
  return std::min(i, n - 1);
}

// The item nearest to a client y: above the list the one before the top, below the
// client area the one after the last visible, in the empty space the last one.
int NearestItem(const ListBox& s, int y) {
  int n = Count(s);
  if (n == 0) return -1;
  // One item above the top: a drag held above the list thus scrolls up by one item per timer tick,
  // as the callers bring the result into view.
  if (y < 0) return std::max(0, s.top - 1);
  int i = ItemAtY(s, y);
  if (i >= 0) return i;
  if (y >= Client(s).bottom) return std::min(n - 1, LastVisible(s) + 1);
  return n - 1;
}

// ---- Scrolling -----------------------------------------------------------------------

void SyncScrollBars(ListBox& s) {
  // While redrawing is off the bars are left alone; WM_SETREDRAW calls this again when it is
  // switched on.
  if (s.dead || !s.redraw) return;
  // Setting a bar can show or hide it, which changes the client area and sends WM_SIZE. The
  // counter keeps FitHeight from resizing the window in the middle of that.
  ++s.sizing;
  UINT keep = (s.style & LBS_DISABLENOSCROLL) ? SIF_DISABLENOSCROLL : 0;
  if (s.wantV) {
    // The range is inclusive and the bar stops at maximum - page + 1. 20 items with a page of 6
    // give 19 - 6 + 1 = 14, the same limit as MaxTop for items of one height.
    SCROLLINFO si{sizeof si,
                  SIF_RANGE | SIF_PAGE | SIF_POS | keep,
                  0,
                  std::max(0, Count(s) - 1),
                  static_cast<UINT>(PageSize(s)),
                  s.top,
                  0};
    SetScrollInfo(s.hwnd, SB_VERT, &si, TRUE);
  }
  if (s.wantH && !s.dead) {
    // Read after the vertical bar has been set, because a bar that came or went has changed the
    // client width.
    RECT c = Client(s);
    SCROLLINFO si{sizeof si,
                  SIF_RANGE | SIF_PAGE | SIF_POS | keep,
                  0,
                  std::max(0, s.hExtent - 1),
                  static_cast<UINT>(std::max<LONG>(0, c.right)),
                  s.hPos,
                  0};
    SetScrollInfo(s.hwnd, SB_HORZ, &si, TRUE);
  }
  --s.sizing;
}

void InvalidateAll(ListBox& s) {
  if (s.redraw) InvalidateRect(s.hwnd, nullptr, TRUE);
}

// Repaints from item i down, since the items after it have moved. An item at or above the top
// means the whole client area, one below the lower edge means nothing.
void InvalidateFrom(ListBox& s, int i) {
  if (!s.redraw) return;
  RECT c = Client(s);
  if (i > s.top) c.top = std::max<LONG>(0, ItemTop(s, i));
  if (c.top < c.bottom) InvalidateRect(s.hwnd, &c, TRUE);
}

void SetTop(ListBox& s, int t) {
  // Callers may pass any value, such as a negative one from a page up or Count from SB_BOTTOM; the
  // clamp turns it into the nearest possible top.
  t = std::clamp(t, 0, MaxTop(s));
  // An unchanged top does nothing at all, not even update the bars, so code that changes the item
  // count or heights calls SyncScrollBars itself.
  if (t == s.top) return;
  s.top = t;
  InvalidateAll(s);
  SyncScrollBars(s);
}

void SetHPos(ListBox& s, int x) {
  RECT c = Client(s);
  // An extent of 300 in a client width of 100 allows positions 0 to 200; an extent that fits
  // allows just 0.
  x = std::clamp(x, 0, std::max<int>(0, s.hExtent - c.right));
  if (x == s.hPos) return;
  s.hPos = x;
  InvalidateAll(s);
  SyncScrollBars(s);
}

// Scrolls item i into view: wholly, or at least partly when partial is set.
void EnsureVisible(ListBox& s, int i, bool partial) {
  if (!Valid(s, i)) return;
  if (i < s.top) {
    SetTop(s, i);
    return;
  }
  int ch = Client(s).bottom;
  int bottom = ItemTop(s, i) + HeightOf(s, i);
  if (bottom <= ch || (partial && ItemTop(s, i) < ch)) return;
  if (!Variable(s.style)) {
    // Puts item i in the last whole row: item 10 with 6 rows gives top 5, showing items 5 to 10.
    SetTop(s, i - std::max(1, ch / std::max(1, s.itemHeight)) + 1);
    return;
  }
  // Drops items from the top until the bottom of item i fits. The loop stops at i itself, so an
  // item taller than the client area ends up as the top item.
  int t = s.top, y = bottom;
  while (t < i && y > ch) y -= s.items[t++].height;
  SetTop(s, t);
}

// Keeps the client height a whole number of items, as Windows does unless told not to.
void FitHeight(ListBox& s) {
  // A combo box's list keeps the size it is given, and items of different heights have no common
  // unit to round to.
  if (s.sizing || s.combo || (s.style & LBS_NOINTEGRALHEIGHT) || Variable(s.style)) return;
  RECT c = Client(s);
  int rest = c.bottom % std::max(1, s.itemHeight);
  // A list no taller than one item is left alone; cutting off the rest could shrink its client
  // area to nothing.
  if (rest == 0 || c.bottom <= s.itemHeight) return;
  RECT w;
  GetWindowRect(s.hwnd, &w);
  // SetWindowPos sends WM_SIZE, whose handler calls FitHeight again. The frame stays the same, so
  // taking the rest off the window height takes it off the client height: 100 with items of 16
  // becomes 96.
  ++s.sizing;
  SetWindowPos(s.hwnd, nullptr, 0, 0, w.right - w.left, w.bottom - w.top - rest,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  --s.sizing;
}

// ---- Drawing -------------------------------------------------------------------------

HBRUSH PrepareColors(ListBox& s, HDC dc) {
  // Asks the owner for colours, which it sets in the DC, and for the background brush; without an
  // answer the default ones are used. The brush is not deleted by the callers. The owner's code
  // runs here, so the callers check s.dead before drawing.
  HWND owner = Owner(s);
  LRESULT r = 0;
  if (owner && owner != GetDesktopWindow())
    r = SendMessage(owner, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(s.hwnd));
  if (!r) r = DefWindowProc(s.hwnd, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(s.hwnd));
  return reinterpret_cast<HBRUSH>(r);
}

// A drop-down list does not get the keyboard focus, as the combo box keeps it, so it shows the
// focus whenever it is visible.
bool ShowsFocus(const ListBox& s) { return s.focused || (s.dropList && IsWindowVisible(s.hwnd)); }

UINT StateOfItem(const ListBox& s, int i) {
  UINT state = 0;
  if (IsSelected(s, i)) state |= ODS_SELECTED;
  // While MoveTo holds the caret at -1, no item matches, so items redrawn in that time come
  // without the focus.
  if (i == s.caret && ShowsFocus(s)) state |= ODS_FOCUS;
  if (!IsWindowEnabled(s.hwnd)) state |= ODS_DISABLED;
  return state;
}

std::vector<int> TabPixels(const ListBox& s) {
  std::vector<int> px;
  // A dialog unit is a quarter of the average character width: 32 units at width 7 are 56 pixels.
  for (int t : s.tabStops) px.push_back(MulDiv(t, s.aveWidth, 4));
  return px;
}

// Index -1 stands for the focus in an empty list; its data is then sent as 0. In a combo box the
// record carries the type, id and handle of the combo box.
void SendDrawItem(ListBox& s, HDC dc, int i, UINT action, UINT state, const RECT& r) {
  DRAWITEMSTRUCT dis{};
  dis.CtlType = CtlType(s);
  dis.CtlID = CtlId(s);
  dis.itemID = static_cast<UINT>(i);
  dis.itemAction = action;
  dis.itemState = state;
  dis.hwndItem = Self(s);
  dis.hDC = dc;
  dis.rcItem = r;
  dis.itemData = Valid(s, i) ? s.items[i].data : 0;
  SendMessage(Owner(s), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

// Draws item i; the DC holds the font and the colours of WM_CTLCOLORLISTBOX.
void DrawOne(ListBox& s, HDC dc, int i, UINT action, HBRUSH background) {
  RECT r = ItemRect(s, i);
  UINT state = StateOfItem(s, i);
  // An owner draws everything itself, background, selection and focus included.
  if (OwnerDraw(s.style)) {
    SendDrawItem(s, dc, i, action, state, r);
    return;
  }
  // Saved so that the highlight or grey colours of this item do not carry over to the next one
  // drawn in the same DC.
  COLORREF text = GetTextColor(dc), back = GetBkColor(dc);
  if (state & ODS_SELECTED) {
    FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  } else {
    FillRect(dc, &r, background);
    // Grey text is for items that are not selected; a selected item in a disabled list keeps the
    // highlight colours.
    if (state & ODS_DISABLED) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  }
  int oldMode = SetBkMode(dc, TRANSPARENT);
  const std::string& t = s.items[i].text;
  int x = r.left + kTextMargin;
  // Centres the text: an item of 20 with a font of 16 starts 2 pixels down. Text taller than the
  // item starts at its top edge.
  int y = r.top + std::max(0, (r.bottom - r.top - s.fontHeight) / 2);
  if (s.style & LBS_USETABSTOPS) {
    std::vector<int> tabs = TabPixels(s);
    // Tab positions count from x, the start of the text, so they move with it when the list
    // scrolls sideways.
    TabbedTextOut(dc, x, y, t.data(), static_cast<int>(t.size()), static_cast<int>(tabs.size()),
                  tabs.empty() ? nullptr : tabs.data(), x);
  } else {
    ExtTextOut(dc, x, y, ETO_CLIPPED, &r, t.data(), static_cast<UINT>(t.size()), nullptr);
  }
  SetBkMode(dc, oldMode);
  SetTextColor(dc, text);
  SetBkColor(dc, back);
  if (state & ODS_FOCUS) DrawFocusRect(dc, &r);
}

void PaintAll(ListBox& s, HDC dc) {
  HGDIOBJ oldFont = SelectObject(dc, FontOf(s));
  HBRUSH background = PrepareColors(s, dc);
  if (s.dead) return;
  RECT c = Client(s);  // the colour request may have resized the list
  // Set again before each item, because an owner that draws items may leave other colours in the
  // DC.
  COLORREF text = GetTextColor(dc), back = GetBkColor(dc);
  int y = 0;
  for (int i = s.top; i < Count(s); ++i) {
    RECT r = ItemRect(s, i);
    if (r.top >= c.bottom) break;
    SetTextColor(dc, text);
    SetBkColor(dc, back);
    DrawOne(s, dc, i, ODA_DRAWENTIRE, background);
    if (s.dead) return;
    y = r.bottom;
  }
  // WM_ERASEBKGND does no erasing, so the area below the last item must be filled here. In an
  // empty list y is still 0 and the whole client area is filled.
  if (y < c.bottom) {
    RECT rest{c.left, y, c.right, c.bottom};
    FillRect(dc, &rest, background);
  }
  if (Count(s) == 0 && ShowsFocus(s)) {
    // An empty list shows where the focus is.
    RECT f{0, 0, c.right, s.itemHeight};
    if (OwnerDraw(s.style))
      SendDrawItem(s, dc, -1, ODA_FOCUS, ODS_FOCUS, f);
    else
      DrawFocusRect(dc, &f);
  }
  if (!s.dead) SelectObject(dc, oldFont);
}

bool CanDrawNow(const ListBox& s) { return s.redraw && IsWindowVisible(s.hwnd); }

// Redraws one item at once, with the action Windows reports for the change.
void RedrawItem(ListBox& s, int i, UINT action) {
  // Draws at once instead of through WM_PAINT. Callers pass -1 for "no item", as SelectSingle does
  // when nothing was selected, and nothing happens.
  if (!Valid(s, i) || !CanDrawNow(s)) return;
  RECT c = Client(s);
  RECT r = ItemRect(s, i);
  if (r.bottom <= 0 || r.top >= c.bottom) return;
  HDC dc = GetDC(s.hwnd);
  if (!dc) return;
  // The class style CS_PARENTDC can give a DC that is clipped to the parent, so a partly visible
  // item could otherwise draw outside the list.
  IntersectClipRect(dc, 0, 0, c.right, c.bottom);
  HGDIOBJ oldFont = SelectObject(dc, FontOf(s));
  HBRUSH background = PrepareColors(s, dc);
  // The colour request ran the owner's code, which may have destroyed the list or removed the
  // item.
  if (!s.dead && Valid(s, i)) DrawOne(s, dc, i, action, background);
  SelectObject(dc, oldFont);
  ReleaseDC(s.hwnd, dc);
}

void RedrawFocus(ListBox& s) {
  // Without items the focus mark is drawn by PaintAll, so a repaint is needed to show or remove
  // it.
  if (Count(s) == 0)
    InvalidateAll(s);
  else
    RedrawItem(s, s.caret, ODA_FOCUS);
}

// ---- Selection -----------------------------------------------------------------------

bool SelectSingle(ListBox& s, int i) {
  if (s.selected == i) return false;
  int old = s.selected;
  // Set before the redraws, since StateOfItem reads it: the old item is drawn plain and the new
  // one highlighted. The result tells the caller whether a notification is due; i may be -1 to
  // clear.
  s.selected = i;
  RedrawItem(s, old, ODA_SELECT);
  RedrawItem(s, i, ODA_SELECT);
  return true;
}

// Sets items a to b, in either order and cut to the list, and leaves the rest as they are. Items
// already in the wanted state are not redrawn, and if there was no change the result is false.
bool SetRange(ListBox& s, int a, int b, bool on) {
  if (a > b) std::swap(a, b);
  a = std::max(a, 0);
  b = std::min(b, Count(s) - 1);
  bool changed = false;
  for (int i = a; i <= b; ++i) {
    if (s.items[i].selected == on) continue;
    s.items[i].selected = on;
    changed = true;
    RedrawItem(s, i, ODA_SELECT);
  }
  return changed;
}

// Selects exactly the items a..b (either order) of a multiple-selection list.
bool SelectOnly(ListBox& s, int a, int b) {
  if (a > b) std::swap(a, b);
  bool changed = false;
  // Runs over the whole list, since items outside the range must go off. With 1 and 4 selected,
  // the range 3 to 5 turns 1 off and 3 and 5 on, and 4 is not redrawn.
  for (int i = 0; i < Count(s); ++i) {
    bool on = i >= a && i <= b;
    if (s.items[i].selected == on) continue;
    s.items[i].selected = on;
    changed = true;
    RedrawItem(s, i, ODA_SELECT);
  }
  return changed;
}

// Moves the caret to target around a change of selection, so that an owner drawing the
// focus by inversion sees: focus off the old item, the selection changes, focus on the
// new item.
bool MoveTo(ListBox& s, int target, const std::function<bool()>& change) {
  int old = s.caret;
  // With the caret already on target, just the change runs, and its redraws keep the focus mark
  // because the caret still names the item.
  bool moving = target != old;
  if (moving) {
    s.caret = -1;
    RedrawItem(s, old, ODA_FOCUS);
  }
  // An empty function is allowed: a pure caret move passes nullptr and gets false back.
  bool changed = change ? change() : false;
  if (moving) {
    s.caret = target;
    RedrawItem(s, target, ODA_FOCUS);
  }
  return changed;
}

// ---- Items ---------------------------------------------------------------------------

int CompareText(const ListBox& s, const char* a, const char* b) {
  // CompareString returns 1, 2 or 3, so subtracting CSTR_EQUAL gives -1, 0 or 1. On failure it
  // returns 0, which must not be read as an order; the plain comparison takes over then.
  int r = CompareString(s.locale, NORM_IGNORECASE, a, -1, b, -1);
  if (r == 0) return _mbsicmp(reinterpret_cast<const unsigned char*>(a), reinterpret_cast<const unsigned char*>(b));
  return r - CSTR_EQUAL;
}

// The item sought or to be added is not in the list yet, so it goes first with index -1 and its
// data. A negative answer puts it before item i, 0 means equal.
int CompareOwner(ListBox& s, ULONG_PTR data, int i) {
  COMPAREITEMSTRUCT cis{};
  cis.CtlType = CtlType(s);
  cis.CtlID = CtlId(s);
  cis.hwndItem = Self(s);
  cis.itemID1 = static_cast<UINT>(-1);
  cis.itemData1 = data;
  cis.itemID2 = static_cast<UINT>(i);
  cis.itemData2 = s.items[i].data;
  cis.dwLocaleId = s.locale;
  return static_cast<int>(SendMessage(Owner(s), WM_COMPAREITEM, cis.CtlID, reinterpret_cast<LPARAM>(&cis)));
}

// Where a sorted list puts a new item: after the items that compare equal.
int SortedPosition(ListBox& s, const char* text, ULONG_PTR data) {
  // A binary search that relies on the list being in order. Adding b to a, b, b, d: the middle is
  // index 2, equal, so lo = 3; then d is greater, so hi = 3 and the result is 3. The loop also
  // ends when the owner destroys the list during a comparison.
  bool strings = HasStrings(s.style);
  int lo = 0, hi = Count(s);
  while (lo < hi && !s.dead) {
    int mid = (lo + hi) / 2;
    int c = strings ? CompareText(s, text, s.items[mid].text.c_str()) : CompareOwner(s, data, mid);
    if (c < 0)
      hi = mid;
    else
      lo = mid + 1;
  }
  return lo;
}

// The caller makes sure that index is between 0 and Count. The return value is the index,
// LB_ERRSPACE without memory, or LB_ERR if the list was destroyed meanwhile.
LRESULT Insert(ListBox& s, int index, LPARAM value) {
  bool strings = HasStrings(s.style);
  const char* text = strings ? reinterpret_cast<const char*>(value) : nullptr;
  Item item;
  try {
    if (strings && text) item.text = text;
    if (!strings) item.data = static_cast<ULONG_PTR>(value);
    s.items.insert(s.items.begin() + index, std::move(item));
  } catch (const std::bad_alloc&) {
    Notify(s, LBN_ERRSPACE);
    return LB_ERRSPACE;
  }
  // Keeps the selection on the same item: with item 2 selected, an insertion at 1 makes it 3.
  if (ModeOf(s.style) == Mode::Single && s.selected >= index) ++s.selected;
  // The first item of a list leaves caret and anchor at 0, so they name that item and not one past
  // it.
  if (Count(s) > 1) {
    if (s.caret >= index) ++s.caret;
    if (s.anchor >= index) ++s.anchor;
  }
  // Given before the owner is asked, because its code may query the list while the new item is
  // already there.
  s.items[index].height = s.itemHeight;
  if (Variable(s.style)) {
    MEASUREITEMSTRUCT mis{};
    mis.CtlType = CtlType(s);
    mis.CtlID = CtlId(s);
    mis.itemID = static_cast<UINT>(index);
    mis.itemWidth = static_cast<UINT>(Client(s).right);
    mis.itemHeight = static_cast<UINT>(s.itemHeight);
    mis.itemData = s.items[index].data;
    SendMessage(Owner(s), WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
    if (s.dead) return LB_ERR;
    // The owner may have removed items while measuring. The lower limit of 1 keeps each measured
    // item reachable by a y position.
    if (Valid(s, index)) s.items[index].height = std::clamp(static_cast<int>(mis.itemHeight), 1, 0x7FFF);
  }
  // The top index stays as it is, so an insertion above it shifts the visible items by one row;
  // InvalidateFrom then repaints the whole client area.
  InvalidateFrom(s, index);
  SyncScrollBars(s);
  return index;
}

void SendDeleteItem(ListBox& s, int i) {
  if (s.style & LBS_NODATA) return;
  // A list that draws its own items reports just those that carry data, so an owner that attached
  // something can release it.
  if (!OwnerDraw(s.style) && s.items[i].data == 0) return;
  DELETEITEMSTRUCT d{};
  d.CtlType = CtlType(s);
  d.CtlID = CtlId(s);
  d.itemID = static_cast<UINT>(i);
  d.hwndItem = Self(s);
  d.itemData = s.items[i].data;
  HWND owner = Owner(s);
  // The owner may itself be gone already when the list is being destroyed.
  if (owner && IsWindow(owner)) SendMessage(owner, WM_DELETEITEM, d.CtlID, reinterpret_cast<LPARAM>(&d));
}

LRESULT Delete(ListBox& s, int i) {
  if (!Valid(s, i)) return LB_ERR;
  // Sent while the item is still in place, so the owner can read it; its code may also change the
  // list, hence the second check.
  SendDeleteItem(s, i);
  if (s.dead || !Valid(s, i)) return LB_ERR;
  s.items.erase(s.items.begin() + i);
  int n = Count(s);
  if (s.selected == i)
    s.selected = -1;
  else if (s.selected > i)
    --s.selected;
  // An index behind the removed item moves down by one. If the caret was on the last item it goes
  // to the new last one: with 5 items and caret 4, removing item 4 leaves n = 4 and caret 3. On a
  // removed item further up the index stays and names the item that followed.
  if (s.caret > i || s.caret >= n) s.caret = std::max(0, s.caret - 1);
  if (s.anchor > i || s.anchor >= n) s.anchor = std::max(0, s.anchor - 1);
  s.top = std::clamp(s.top, 0, MaxTop(s));
  InvalidateAll(s);
  SyncScrollBars(s);
  return n;
}

void ResetContent(ListBox& s) {
  // Reports the items from last to first and clears them afterwards together. The index is checked
  // each time, since the owner can change the list in between.
  for (int i = Count(s) - 1; i >= 0 && !s.dead; --i)
    if (Valid(s, i)) SendDeleteItem(s, i);
  if (s.dead) return;
  s.items.clear();
  s.selected = -1;
  s.caret = s.anchor = s.top = 0;
  InvalidateAll(s);
  SyncScrollBars(s);
}

// Whether text starts with prefix, ignoring the case of ASCII letters, without ending the
// prefix inside a multibyte character of text.
bool StartsWith(const std::string& text, const char* prefix, size_t len) {
  if (text.size() < len) return false;
  // Steps through whole characters until at least len bytes are passed. If text starts with a
  // two-byte character and the prefix has one byte, at becomes 2, not 1, so there is no match. A
  // prefix as long as the text cannot split a character.
  if (len < text.size() && len > 0) {
    size_t at = 0;
    while (at < len) {
      int n = AcpCharLength(text.data() + at, text.data() + text.size());
      if (n <= 0) break;
      at += static_cast<size_t>(n);
    }
    if (at != len) return false;
  }
  return _mbsnbicmp(reinterpret_cast<const unsigned char*>(text.data()), reinterpret_cast<const unsigned char*>(prefix),
                    len) == 0;
}

bool Matches(ListBox& s, int i, LPARAM key, bool exact) {
  if (!HasStrings(s.style)) {
    // A sorted list without strings leaves the question of equality to the owner, as it did for
    // the order; an unsorted one compares the data values themselves.
    if (s.style & LBS_SORT) return CompareOwner(s, static_cast<ULONG_PTR>(key), i) == 0;
    return s.items[i].data == static_cast<ULONG_PTR>(key);
  }
  const char* text = reinterpret_cast<const char*>(key);
  if (!text) text = "";
  if (exact)
    return _mbsicmp(reinterpret_cast<const unsigned char*>(s.items[i].text.c_str()),
                    reinterpret_cast<const unsigned char*>(text)) == 0;
  return StartsWith(s.items[i].text, text, std::strlen(text));
}

// Searches from the item after start to the end, then from the top back to start.
LRESULT Find(ListBox& s, int start, LPARAM key, bool exact) {
  int n = Count(s);
  if (n == 0) return LB_ERR;
  // With 10 items, start 4 looks at 5 to 9 and then 0 to 4, so the start item itself comes last.
  // Start 9 gives first = 10, which the remainder turns into 0. Anything out of range, such as -1,
  // begins at the top.
  int first = (start < 0 || start >= n) ? 0 : start + 1;
  for (int k = 0; k < n && !s.dead; ++k) {
    int i = (first + k) % n;
    if (Matches(s, i, key, exact)) return i;
  }
  return LB_ERR;
}

// Files of a folder (LB_DIR): directories in brackets.
LRESULT ListFolder(ListBox& s, UINT attributes, const char* pattern) {
  // Adds the matching files and returns the index of the last item added, or an error. Stopping
  // early on a failed Insert still closes the search handle.
  if (!pattern || !*pattern) return LB_ERR;
  WIN32_FIND_DATA fd;
  HANDLE h = FindFirstFile(pattern, &fd);
  if (h == INVALID_HANDLE_VALUE) return LB_ERR;
  const DWORD special = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                        FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_ARCHIVE;
  LRESULT last = LB_ERR;
  do {
    // Just the entry for the folder itself is left out; ".." stays, so a user can go up.
    if (std::strcmp(fd.cFileName, ".") == 0) continue;
    DWORD a = fd.dwFileAttributes & special;
    bool dir = a & FILE_ATTRIBUTE_DIRECTORY;
    bool wanted;
    // Directories need DDL_DIRECTORY. With DDL_EXCLUSIVE a file must have one of the requested
    // attributes. Otherwise it must have no special attribute that was not requested, with the
    // archive bit ignored: a hidden file needs DDL_HIDDEN, a plain archived one needs nothing.
    if (dir)
      wanted = attributes & DDL_DIRECTORY;
    else if (attributes & DDL_EXCLUSIVE)
      wanted = (a & attributes) != 0;
    else
      wanted = (a & ~FILE_ATTRIBUTE_ARCHIVE & ~static_cast<DWORD>(attributes)) == 0;
    if (!wanted) continue;
    // The brackets are added before the position is looked up, so they take part in the sort
    // order.
    std::string name = dir ? "[" + std::string(fd.cFileName) + "]" : std::string(fd.cFileName);
    int at = (s.style & LBS_SORT) ? SortedPosition(s, name.c_str(), 0) : Count(s);
    LRESULT r = Insert(s, at, reinterpret_cast<LPARAM>(name.c_str()));
    if (r < 0) {
      last = r;
      break;
    }
    last = r;
  } while (FindNextFile(h, &fd) && !s.dead);
  FindClose(h);
  return last;
}

// ---- Keyboard ------------------------------------------------------------------------

// The caret moves to target by a key; what it selects depends on the mode.
void KeyTo(ListBox& s, int target, bool shift, bool ctrl) {
  bool changed = false;
  switch (ModeOf(s.style)) {
    case Mode::Single:
      changed = MoveTo(s, target, [&] { return SelectSingle(s, target); });
      s.anchor = target;
      break;
    case Mode::Multiple:
    case Mode::NoSel:
      MoveTo(s, target, nullptr);
      break;
    case Mode::Extended:
      // Shift keeps the anchor, so a range can grow and shrink: from anchor 2, moving to 5 selects
      // 2 to 5, and going back to 4 selects 2 to 4. With Ctrl as well, the range is added to the
      // selection. Ctrl alone moves just the caret, and a plain key selects one item and sets the
      // anchor there.
      if (shift) {
        int a = s.anchor;
        changed = MoveTo(s, target, [&] { return ctrl ? SetRange(s, a, target, true) : SelectOnly(s, a, target); });
      } else if (ctrl) {
        MoveTo(s, target, nullptr);
      } else {
        changed = MoveTo(s, target, [&] { return SelectOnly(s, target, target); });
        s.anchor = target;
      }
      break;
  }
  if (s.dead) return;
  // Scrolled before the notification, so the owner finds the new item in view.
  EnsureVisible(s, target, false);
  if (changed) NotifySelChange(s);
}

// Acts on the item at the caret without moving it. Multiple selection toggles it; extended
// selection toggles with Ctrl, selects from the anchor with Shift and otherwise selects this item
// alone.
void KeySpace(ListBox& s, bool shift, bool ctrl) {
  int i = s.caret;
  if (!Valid(s, i)) return;
  bool changed = false;
  switch (ModeOf(s.style)) {
    case Mode::Single:
      changed = SelectSingle(s, i);
      break;
    case Mode::Multiple:
      changed = SetRange(s, i, i, !s.items[i].selected);
      s.anchor = i;
      break;
    case Mode::Extended:
      if (ctrl) {
        changed = SetRange(s, i, i, !s.items[i].selected);
        s.anchor = i;
      } else if (shift) {
        changed = SelectOnly(s, s.anchor, i);
      } else {
        changed = SelectOnly(s, i, i);
        s.anchor = i;
      }
      break;
    case Mode::NoSel:
      break;
  }
  if (changed && !s.dead) NotifySelChange(s);
}

void OnKeyDown(ListBox& s, UINT vk) {
  if (s.style & LBS_WANTKEYBOARDINPUT) {
    // The owner sees the key first. -2 means it has dealt with it; a valid index becomes the caret
    // from which the key then acts; other values leave the key to the list.
    LRESULT r = SendMessage(Owner(s), WM_VKEYTOITEM, MAKEWPARAM(vk, s.caret), reinterpret_cast<LPARAM>(s.hwnd));
    if (s.dead || r == -2) return;
    if (r >= 0 && Valid(s, static_cast<int>(r))) s.caret = static_cast<int>(r);
  }
  int n = Count(s);
  if (n == 0) return;
  bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
  int cur = std::clamp(s.caret, 0, n - 1);
  // One item less than a page, so that a row of the old page stays in view: a page of 6 moves by
  // 5, and a page of 1 still moves by 1.
  int step = std::max(1, PageSize(s) - 1);
  int target;
  // With nothing selected yet, an arrow selects the item with the caret first.
  bool fresh = ModeOf(s.style) == Mode::Single && s.selected < 0;
  switch (vk) {
    case VK_UP:
    case VK_LEFT:
      target = fresh ? cur : cur - 1;
      break;
    case VK_DOWN:
    case VK_RIGHT:
      target = fresh ? cur : cur + 1;
      break;
    case VK_PRIOR:
      target = cur - step;
      break;
    case VK_NEXT:
      target = cur + step;
      break;
    case VK_HOME:
      target = 0;
      break;
    case VK_END:
      target = n - 1;
      break;
    case VK_SPACE:
      KeySpace(s, shift, ctrl);
      return;
    default:
      return;
  }
  // At either end the target is cut to the list, so a further key press there selects the end item
  // again and changes nothing.
  KeyTo(s, std::clamp(target, 0, n - 1), shift, ctrl);
}

// Whether the search text ends inside a multibyte character (a trail byte is to come).
bool Incomplete(const std::string& t) {
  size_t at = 0;
  while (at < t.size()) {
    auto b = static_cast<unsigned char>(t[at]);
    if (!IsDBCSLeadByte(b)) {
      ++at;
      continue;
    }
    if (at + 1 >= t.size()) return true;
    auto second = static_cast<unsigned char>(t[at + 1]);
    // A second byte from 0x30 to 0x39 marks a four-byte character, as in GB18030; any other makes
    // a two-byte one. After such a second byte, two more must arrive before the text is complete.
    size_t len = (second >= 0x30 && second <= 0x39) ? 4 : 2;
    if (at + len > t.size()) return true;
    at += len;
  }
  return false;
}

void OnChar(ListBox& s, WPARAM ch) {
  if (!HasStrings(s.style)) {
    if (!(s.style & LBS_WANTKEYBOARDINPUT)) return;
    // Without strings there is nothing to search, so the owner picks the item for the character. A
    // negative or invalid answer leaves the list unchanged.
    LRESULT r = SendMessage(Owner(s), WM_CHARTOITEM, MAKEWPARAM(ch & 0xFF, s.caret), reinterpret_cast<LPARAM>(s.hwnd));
    if (!s.dead && r >= 0 && Valid(s, static_cast<int>(r))) KeyTo(s, static_cast<int>(r), false, false);
    return;
  }
  auto c = static_cast<unsigned char>(ch & 0xFF);
  // Enter, Escape, Backspace and other control characters also arrive as WM_CHAR and do not belong
  // in the search text.
  if (c < 0x20) return;
  DWORD now = GetTickCount();
  // The difference is unsigned, so it stays right when the tick count wraps round to 0.
  if (now - s.searchTime > kTypeAheadMs) s.search.clear();
  s.searchTime = now;
  s.search.push_back(static_cast<char>(c));
  // Half a character stays in the buffer, and the search runs when the WM_CHAR with the rest has
  // come.
  if (Incomplete(s.search) || Count(s) == 0) return;
  // One character looks from the item after the caret, so typing it again steps through
  // the items that start with it; a longer prefix looks from the caret itself, and a
  // character typed over and over falls back to stepping.
  size_t first = static_cast<size_t>(std::max(1, AcpCharLength(s.search.data(), s.search.data() + s.search.size())));
  std::string one = s.search.substr(0, first);
  // True when the text is one character repeated: "aaa" is, "aab" is not. The length test comes
  // first because a rest shorter than that character cannot be a copy of it.
  bool repeated = s.search.size() % first == 0;
  for (size_t at = 0; repeated && at < s.search.size(); at += first) repeated = s.search.compare(at, first, one) == 0;
  LRESULT found;
  if (s.search.size() == first) {
    // Find begins behind its start index, so the caret itself means "from the next item", while
    // caret - 1 below includes the caret's item.
    found = Find(s, s.caret, reinterpret_cast<LPARAM>(one.c_str()), false);
  } else {
    found = Find(s, s.caret - 1, reinterpret_cast<LPARAM>(s.search.c_str()), false);
    if (found == LB_ERR && repeated && !s.dead) found = Find(s, s.caret, reinterpret_cast<LPARAM>(one.c_str()), false);
  }
  if (found != LB_ERR && !s.dead) KeyTo(s, static_cast<int>(found), false, false);
}

// ---- Mouse ---------------------------------------------------------------------------

void StopTracking(ListBox& s) {
  if (!s.tracking) return;
  // Cleared before the capture is released, because ReleaseCapture sends WM_CAPTURECHANGED, whose
  // handler then finds no tracking left to end.
  s.tracking = false;
  KillTimer(s.hwnd, kAutoScrollTimer);
  // A drop-down list keeps the capture, since it must see the mouse outside its window for as long
  // as it is open.
  if (GetCapture() == s.hwnd && !s.dropList) ReleaseCapture();
}

void TrackTo(ListBox& s, POINT pt) {
  RECT c = Client(s);
  bool outside = pt.y < 0 || pt.y >= c.bottom;
  // The mouse sends no moves while it rests outside the list. The timer calls this function again
  // with the cursor position, so the list goes on scrolling.
  if (outside)
    SetTimer(s.hwnd, kAutoScrollTimer, kAutoScrollMs, nullptr);
  else
    KillTimer(s.hwnd, kAutoScrollTimer);
  int i = NearestItem(s, pt.y);
  if (i < 0) return;
  bool changed = false;
  switch (ModeOf(s.style)) {
    case Mode::Single:
      changed = MoveTo(s, i, [&] { return SelectSingle(s, i); });
      break;
    case Mode::Extended: {
      int a = s.anchor;
      bool on = s.trackSelect;
      // After a press with Ctrl, the items from the anchor to the mouse get the state the press
      // gave and the others are kept; otherwise the range replaces the selection.
      changed = MoveTo(s, i, [&] { return s.trackCtrl ? SetRange(s, a, i, on) : SelectOnly(s, a, i); });
      break;
    }
    // Dragging does not select in these modes, but the list still scrolls after the mouse.
    case Mode::Multiple:
    case Mode::NoSel:
      break;
  }
  if (s.dead) return;
  EnsureVisible(s, i, false);
  if (changed && !s.dropList) NotifySelChange(s);
}

void OnButtonDown(ListBox& s, POINT pt, WPARAM keys, bool doubleClick) {
  // The focus belongs to the combo box if there is one. When a child of it, such as its edit
  // field, has the focus already, it stays there.
  HWND takes = s.combo ? s.combo : s.hwnd;
  HWND focus = GetFocus();
  if (focus != takes && !(s.combo && IsChild(s.combo, focus))) SetFocus(takes);
  if (s.dead) return;
  RECT c = Client(s);
  // A press beside the items of an empty list, or outside the client area, has taken the focus and
  // does nothing more.
  if (!PtInRect(&c, pt) || Count(s) == 0) return;
  int i = NearestItem(s, pt.y);
  bool shift = keys & MK_SHIFT, ctrl = keys & MK_CONTROL;
  s.tracking = true;
  s.trackCtrl = ctrl;
  SetCapture(s.hwnd);
  bool changed = false;
  switch (ModeOf(s.style)) {
    case Mode::Single:
      changed = MoveTo(s, i, [&] { return SelectSingle(s, i); });
      s.anchor = i;
      break;
    case Mode::Multiple: {
      bool on = !s.items[i].selected;
      changed = MoveTo(s, i, [&] { return SetRange(s, i, i, on); });
      s.anchor = i;
      break;
    }
    case Mode::Extended: {
      int a = s.anchor;
      if (shift && ctrl) {
        changed = MoveTo(s, i, [&] { return SetRange(s, a, i, true); });
        s.trackSelect = true;
      } else if (shift) {
        changed = MoveTo(s, i, [&] { return SelectOnly(s, a, i); });
      } else if (ctrl) {
        // The pressed item is toggled, and trackSelect keeps its new state for the drag: starting
        // on a selected item, Ctrl and dragging deselects.
        bool on = !s.items[i].selected;
        changed = MoveTo(s, i, [&] { return SetRange(s, i, i, on); });
        s.anchor = i;
        s.trackSelect = on;
      } else {
        changed = MoveTo(s, i, [&] { return SelectOnly(s, i, i); });
        s.anchor = i;
      }
      break;
    }
    case Mode::NoSel:
      MoveTo(s, i, nullptr);
      break;
  }
  if (s.dead) return;
  // Partly visible is enough here. Scrolling the pressed item fully into view would move another
  // one under the mouse.
  EnsureVisible(s, i, true);
  if (changed) NotifySelChange(s);
  if (!s.dead && doubleClick && (s.style & LBS_NOTIFY)) Notify(s, LBN_DBLCLK);
}

// The drop-down list of a combo box: the item under the mouse is highlighted (without a
// notification); a release on an item picks it; a press outside closes the list.
void HotTrack(ListBox& s, POINT pt) {
  int i = ItemAtY(s, pt.y);
  // Over the empty space below the last item, the previous highlight stays.
  if (i < 0) return;
  MoveTo(s, i, [&] { return SelectSingle(s, i); });
}

void DropListButtonDown(ListBox& s, POINT pt) {
  RECT c = Client(s);
  if (PtInRect(&c, pt)) {
    // Records that the press began in the list; DropListButtonUp picks an item just in that case.
    s.tracking = true;
    if (GetCapture() != s.hwnd) SetCapture(s.hwnd);
    HotTrack(s, pt);
    return;
  }
  POINT sp = pt;
  // Because the list has the capture, presses anywhere arrive here in client coordinates. The
  // window rectangle is in screen coordinates and includes the scroll bar.
  ClientToScreen(s.hwnd, &sp);
  RECT w;
  GetWindowRect(s.hwnd, &w);
  if (PtInRect(&w, sp)) {
    // The list's own scroll bar.
    LRESULT hit = SendMessage(s.hwnd, WM_NCHITTEST, 0, MAKELPARAM(sp.x, sp.y));
    // The scroll bar takes the mouse while DefWindowProc runs, and the list loses the capture.
    // Without this flag, WM_CAPTURECHANGED would report that as LBN_SELCANCEL.
    s.scrollTracking = true;
    DefWindowProc(s.hwnd, WM_NCLBUTTONDOWN, static_cast<WPARAM>(hit), MAKELPARAM(sp.x, sp.y));
    if (s.dead) return;
    s.scrollTracking = false;
    // Taken back after scrolling, if the list is still open, so that a later press outside is
    // noticed again.
    if (IsWindowVisible(s.hwnd) && GetCapture() != s.hwnd) SetCapture(s.hwnd);
    return;
  }
  // A press anywhere else, the combo box's own button included, closes the list.
  Notify(s, LBN_SELCANCEL);
}

void DropListMouseMove(ListBox& s, POINT pt, WPARAM keys) {
  RECT c = Client(s);
  if (PtInRect(&c, pt)) {
    KillTimer(s.hwnd, kAutoScrollTimer);
    HotTrack(s, pt);
    return;
  }
  // Moving outside without the button, or to the left or right of the list, leaves the highlight
  // alone.
  if (!(keys & MK_LBUTTON) || pt.x < c.left || pt.x >= c.right) return;
  // Dragged above or below the list: it scrolls.
  SetTimer(s.hwnd, kAutoScrollTimer, kAutoScrollMs, nullptr);
  int i = NearestItem(s, pt.y);
  if (i < 0) return;
  MoveTo(s, i, [&] { return SelectSingle(s, i); });
  if (!s.dead) EnsureVisible(s, i, false);
}

void DropListButtonUp(ListBox& s, POINT pt) {
  bool was = s.tracking;
  s.tracking = false;
  KillTimer(s.hwnd, kAutoScrollTimer);
  RECT c = Client(s);
  // Sent without looking at LBS_NOTIFY, and also when the highlighted item is the old one, as the
  // combo box must learn that an item was picked. The release of a press that began elsewhere
  // sends nothing.
  if (was && PtInRect(&c, pt) && ItemAtY(s, pt.y) >= 0) Notify(s, LBN_SELCHANGE);
}

void OnWheel(ListBox& s, WPARAM wParam) {
  // The value used if the system setting cannot be read.
  UINT lines = 3;
  SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  // Fine wheels send less than a notch at a time: three movements of 40 give one step at the
  // third. The rest keeps its sign, so it also works downwards.
  int delta = GET_WHEEL_DELTA_WPARAM(wParam) + s.wheelRest;
  int steps = delta / WHEEL_DELTA;
  s.wheelRest = delta % WHEEL_DELTA;
  if (!steps) return;
  // The setting "one page at a time" is a very large number, hence the test; 0 lines counts as 1.
  // Positive steps go up: 2 steps of 3 lines take top 10 to 4.
  int by = lines > 0x7FFF ? PageSize(s) : static_cast<int>(std::max<UINT>(1, lines));
  SetTop(s, s.top - steps * by);
}

void OnVScroll(ListBox& s, WPARAM wParam) {
  int page = PageSize(s);
  switch (LOWORD(wParam)) {
    case SB_LINEUP:
      SetTop(s, s.top - 1);
      break;
    case SB_LINEDOWN:
      SetTop(s, s.top + 1);
      break;
    case SB_PAGEUP:
      SetTop(s, s.top - page);
      break;
    case SB_PAGEDOWN:
      SetTop(s, s.top + page);
      break;
    case SB_TOP:
      SetTop(s, 0);
      break;
    case SB_BOTTOM:
      SetTop(s, Count(s));
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      // The message carries 16 bits; longer lists read the 32-bit track position.
      int pos = HIWORD(wParam);
      SCROLLINFO si{sizeof si, SIF_TRACKPOS, 0, 0, 0, 0, 0};
      if (Count(s) > 0xFFFF && GetScrollInfo(s.hwnd, SB_VERT, &si)) pos = si.nTrackPos;
      SetTop(s, pos);
      break;
    }
  }
}

void OnHScroll(ListBox& s, WPARAM wParam) {
  // Horizontal positions are pixels, while the vertical ones are items: a line is one average
  // character and a page is the client width.
  int page = std::max<int>(1, Client(s).right);
  switch (LOWORD(wParam)) {
    case SB_LINELEFT:
      SetHPos(s, s.hPos - s.aveWidth);
      break;
    case SB_LINERIGHT:
      SetHPos(s, s.hPos + s.aveWidth);
      break;
    case SB_PAGELEFT:
      SetHPos(s, s.hPos - page);
      break;
    case SB_PAGERIGHT:
      SetHPos(s, s.hPos + page);
      break;
    case SB_LEFT:
      SetHPos(s, 0);
      break;
    case SB_RIGHT:
      SetHPos(s, s.hExtent);
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      int pos = HIWORD(wParam);
      SCROLLINFO si{sizeof si, SIF_TRACKPOS, 0, 0, 0, 0, 0};
      if (s.hExtent > 0xFFFF && GetScrollInfo(s.hwnd, SB_HORZ, &si)) pos = si.nTrackPos;
      SetHPos(s, pos);
      break;
    }
  }
}

// ---- Creation ------------------------------------------------------------------------

void OnCreate(ListBox& s, const CREATESTRUCT* cs) {
  s.style = static_cast<DWORD>(cs->style);
  s.wantV = s.style & WS_VSCROLL;
  s.wantH = s.style & WS_HSCROLL;
  s.redraw = !(s.style & LBS_NOREDRAW);
  s.locale = GetUserDefaultLCID();
  MeasureFont(s);
  // The font height is also what the owner finds in the measuring record, so an owner that leaves
  // the field alone gets rows as high as the font.
  s.itemHeight = s.fontHeight;
  // Items of one common height are measured once, here; with LBS_OWNERDRAWVARIABLE, Insert asks
  // for each item.
  if (OwnerDraw(s.style) && !Variable(s.style)) {
    MEASUREITEMSTRUCT mis{};
    mis.CtlType = CtlType(s);
    mis.CtlID = CtlId(s);
    mis.itemID = 0;
    mis.itemWidth = static_cast<UINT>(std::max(0, cs->cx));
    mis.itemHeight = static_cast<UINT>(s.itemHeight);
    SendMessage(Owner(s), WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
    if (s.dead) return;
    s.itemHeight = std::clamp(static_cast<int>(mis.itemHeight), 1, kMaxItemHeight);
  }
  // Comes after the item height is settled, as it rounds to that height, and before the bars,
  // whose page depends on the client height.
  FitHeight(s);
  SyncScrollBars(s);
}

void OnSetFont(ListBox& s, HFONT font, bool redraw) {
  // The handle is kept as it is and not deleted here, so the font must exist for as long as the
  // list uses it.
  s.font = font;
  MeasureFont(s);
  // An owner-drawn list keeps the height its owner gave; the new font changes the tab stops and
  // the horizontal line step but not the rows.
  if (!OwnerDraw(s.style)) s.itemHeight = s.fontHeight;
  FitHeight(s);
  s.top = std::clamp(s.top, 0, MaxTop(s));
  SyncScrollBars(s);
  if (redraw) InvalidateAll(s);
}

LRESULT SetSel(ListBox& s, bool on, int i) {
  if (!Multi(s)) return LB_ERR;
  // Index -1 means all items. Neither way sends LBN_SELCHANGE, because the program itself made the
  // change, and the caret stays where it was.
  if (i == -1) {
    if (Count(s)) SetRange(s, 0, Count(s) - 1, on);
    return LB_OKAY;
  }
  if (!Valid(s, i)) return LB_ERR;
  SetRange(s, i, i, on);
  if (on) s.anchor = i;
  return LB_OKAY;
}

LRESULT SetCurSel(ListBox& s, int i) {
  Mode m = ModeOf(s.style);
  if (m != Mode::Single) return LB_ERR;
  if (i == -1) {
    SelectSingle(s, -1);
    // Clearing the selection with -1 also returns LB_ERR, so this value alone does not show a
    // failure.
    return LB_ERR;
  }
  if (!Valid(s, i)) return LB_ERR;
  MoveTo(s, i, [&] { return SelectSingle(s, i); });
  s.anchor = i;
  if (!s.dead) EnsureVisible(s, i, false);
  return i;
}

LRESULT Handle(ListBox& s, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND hwnd = s.hwnd;
  switch (msg) {
    case WM_CREATE:
      OnCreate(s, reinterpret_cast<const CREATESTRUCT*>(lParam));
      return 0;
    case WM_DESTROY:
      StopTracking(s);
      // Done on WM_DESTROY, while the window handle is still valid, so that the owner can still
      // get WM_DELETEITEM for the items.
      ResetContent(s);
      return 0;
    case WM_SIZE:
      // May resize the window, which runs this case once more inside the call. The top and the
      // horizontal position are clamped afterwards, to the final size.
      FitHeight(s);
      s.top = std::clamp(s.top, 0, MaxTop(s));
      s.hPos = std::clamp(s.hPos, 0, std::max<int>(0, s.hExtent - Client(s).right));
      SyncScrollBars(s);
      InvalidateAll(s);
      return 0;
    case WM_SETFONT:
      OnSetFont(s, reinterpret_cast<HFONT>(wParam), LOWORD(lParam) != 0);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s.font);
    case WM_SETREDRAW:
      s.redraw = wParam != 0;
      // Changes made while redrawing was off were neither painted nor shown in the bars, so both
      // are brought up to date here.
      if (s.redraw) {
        SyncScrollBars(s);
        InvalidateRect(hwnd, nullptr, TRUE);
      }
      return 0;
    case WM_STYLECHANGED:
      if (wParam == static_cast<WPARAM>(GWL_STYLE) && lParam) {
        // How items are kept and drawn is settled at creation.
        const DWORD fixed = LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS | LBS_NODATA;
        // The four fixed bits come from the old style and the others from the new one, so a
        // program can change the selection mode or the sorting but not how items are stored.
        s.style = (reinterpret_cast<STYLESTRUCT*>(lParam)->styleNew & ~fixed) | (s.style & fixed);
        InvalidateAll(s);
      }
      return 0;
    case WM_ENABLE:
      InvalidateAll(s);
      return 0;
    case WM_ERASEBKGND:
      // Claims the erasing as done, which avoids flicker; PaintAll fills the whole client area
      // anyway.
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      // BeginPaint and EndPaint run even with redrawing off, because they mark the area as valid.
      // Otherwise WM_PAINT would come again and again.
      if (s.redraw) PaintAll(s, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_PRINTCLIENT:
      PaintAll(s, reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
      // Set before the redraw, because the item's state is worked out from it.
      s.focused = true;
      RedrawFocus(s);
      Notify(s, LBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      // A held press ends with the focus; without this the timer could go on scrolling and
      // selecting.
      StopTracking(s);
      s.focused = false;
      RedrawFocus(s);
      Notify(s, LBN_KILLFOCUS);
      return 0;
    case WM_KEYDOWN:
      OnKeyDown(s, static_cast<UINT>(wParam));
      return 0;
    case WM_CHAR:
      OnChar(s, wParam);
      return 0;
    case WM_MOUSEACTIVATE:
      // A press on the drop-down list must not activate it, as the combo box would lose the
      // keyboard focus.
      if (s.dropList) return MA_NOACTIVATE;
      break;
    case WM_LBUTTONDOWN:
    // In a class with CS_DBLCLKS the second press arrives as this message instead of
    // WM_LBUTTONDOWN, so it has to select as well.
    case WM_LBUTTONDBLCLK: {
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      if (s.dropList)
        DropListButtonDown(s, pt);
      else
        OnButtonDown(s, pt, wParam, msg == WM_LBUTTONDBLCLK);
      return 0;
    }
    case WM_MOUSEMOVE: {
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      if (s.dropList)
        DropListMouseMove(s, pt, wParam);
      else if (s.tracking)
        TrackTo(s, pt);
      return 0;
    }
    case WM_LBUTTONUP:
      if (s.dropList)
        DropListButtonUp(s, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      else
        StopTracking(s);
      return 0;
    case WM_TIMER:
      if (wParam == kAutoScrollTimer) {
        // A timer message has no mouse position of its own, so the cursor is asked for and moved
        // into client coordinates before the normal tracking code runs.
        POINT pt;
        GetCursorPos(&pt);
        ScreenToClient(hwnd, &pt);
        if (s.dropList)
          DropListMouseMove(s, pt, GetKeyState(VK_LBUTTON) < 0 ? MK_LBUTTON : 0);
        else if (s.tracking)
          TrackTo(s, pt);
        else
          KillTimer(hwnd, kAutoScrollTimer);
      }
      return 0;
    case WM_CAPTURECHANGED:
      // Setting the capture again on the same window is no loss.
      if (reinterpret_cast<HWND>(lParam) == hwnd) return 0;
      if (s.dropList) {
        s.tracking = false;
        KillTimer(hwnd, kAutoScrollTimer);
        // Without the capture, the open list would not see a press outside, so it asks to be
        // closed. It does not while its scroll bar has the mouse or once it is hidden.
        if (!s.scrollTracking && IsWindowVisible(hwnd)) Notify(s, LBN_SELCANCEL);
      } else if (s.tracking) {
        s.tracking = false;
        KillTimer(hwnd, kAutoScrollTimer);
      }
      return 0;
    case WM_CANCELMODE:
      StopTracking(s);
      // StopTracking leaves the capture of a drop-down list alone, so it is released here. That
      // leads to WM_CAPTURECHANGED and so closes an open list.
      if (GetCapture() == hwnd) ReleaseCapture();
      return 0;
    case WM_MOUSEWHEEL:
      OnWheel(s, wParam);
      return 0;
    case WM_VSCROLL:
      OnVScroll(s, wParam);
      return 0;
    case WM_HSCROLL:
      OnHScroll(s, wParam);
      return 0;

    // ---- LB_ messages ----
    case LB_ADDSTRING:
    case LB_ADDFILE: {
      // Without strings lParam is the item's data, which only the owner compares.
      const char* text = HasStrings(s.style) ? reinterpret_cast<const char*>(lParam) : nullptr;
      int at = (s.style & LBS_SORT) ? SortedPosition(s, text ? text : "", static_cast<ULONG_PTR>(lParam)) : Count(s);
      if (s.dead) return LB_ERR;
      return Insert(s, at, lParam);
    }
    case LB_INSERTSTRING: {
      int i = static_cast<int>(wParam);
      // Index -1 appends. The position is taken as given even in a sorted list.
      if (i == -1) i = Count(s);
      if (i < 0 || i > Count(s)) return LB_ERR;
      return Insert(s, i, lParam);
    }
    case LB_DELETESTRING:
      return Delete(s, static_cast<int>(wParam));
    case LB_RESETCONTENT:
      ResetContent(s);
      return 0;
    case LB_GETCOUNT:
      return Count(s);
    case LB_GETTEXT: {
      int i = static_cast<int>(wParam);
      if (!Valid(s, i) || !lParam) return LB_ERR;
      if (!HasStrings(s.style)) {
        std::memcpy(reinterpret_cast<void*>(lParam), &s.items[i].data, sizeof(ULONG_PTR));
        return sizeof(ULONG_PTR);
      }
      const std::string& t = s.items[i].text;
      // Copies the ending zero too, so the buffer must hold one byte more than LB_GETTEXTLEN
      // returns.
      std::memcpy(reinterpret_cast<char*>(lParam), t.c_str(), t.size() + 1);
      return static_cast<LRESULT>(t.size());
    }
    case LB_GETTEXTLEN: {
      int i = static_cast<int>(wParam);
      if (!Valid(s, i)) return LB_ERR;
      return HasStrings(s.style) ? static_cast<LRESULT>(s.items[i].text.size())
                                 : static_cast<LRESULT>(sizeof(ULONG_PTR));
    }
    case LB_GETITEMDATA: {
      int i = static_cast<int>(wParam);
      if (!Valid(s, i)) return LB_ERR;
      return static_cast<LRESULT>(s.items[i].data);
    }
    case LB_SETITEMDATA: {
      int i = static_cast<int>(wParam);
      if (!Valid(s, i)) return LB_ERR;
      s.items[i].data = static_cast<ULONG_PTR>(lParam);
      return TRUE;
    }
    case LB_SETCURSEL:
      return SetCurSel(s, static_cast<int>(wParam));
    case LB_GETCURSEL:
      // With nothing selected this is -1, the value of LB_ERR. The other modes answer with the
      // caret.
      if (ModeOf(s.style) == Mode::Single) return s.selected;
      return Count(s) ? s.caret : LB_ERR;
    case LB_SETSEL:
      return SetSel(s, wParam != 0, static_cast<int>(lParam));
    case LB_GETSEL: {
      int i = static_cast<int>(wParam);
      if (!Valid(s, i)) return LB_ERR;
      return IsSelected(s, i) ? 1 : 0;
    }
    case LB_GETSELCOUNT:
      if (!Multi(s)) return LB_ERR;
      return std::count_if(s.items.begin(), s.items.end(), [](const Item& it) { return it.selected; });
    case LB_GETSELITEMS: {
      if (!Multi(s)) return LB_ERR;
      auto* out = reinterpret_cast<int*>(lParam);
      int max = static_cast<int>(wParam), n = 0;
      for (int i = 0; i < Count(s) && n < max && out; ++i)
        if (s.items[i].selected) out[n++] = i;
      return n;
    }
    case LB_SELITEMRANGE: {
      if (!Multi(s)) return LB_ERR;
      // Both ends are packed into one lParam, so they reach no further than 65535; the message
      // below takes full integers.
      int a = LOWORD(lParam), b = HIWORD(lParam);
      if (Count(s)) SetRange(s, a, b, wParam != 0);
      return LB_OKAY;
    }
    case LB_SELITEMRANGEEX: {
      if (!Multi(s)) return LB_ERR;
      int a = static_cast<int>(wParam), b = static_cast<int>(lParam);
      if (Count(s)) {
        // The order of the two indices chooses the action: 2 and 5 select items 2 to 5, while 5
        // and 2 deselect the same items.
        if (a <= b)
          SetRange(s, a, b, true);
        else
          SetRange(s, b, a, false);
      }
      return LB_OKAY;
    }
    case LB_SETANCHORINDEX:
      if (!Valid(s, static_cast<int>(wParam))) return LB_ERR;
      s.anchor = static_cast<int>(wParam);
      return LB_OKAY;
    case LB_GETANCHORINDEX:
      return s.anchor;
    case LB_SETCARETINDEX: {
      int i = static_cast<int>(wParam);
      if (!Valid(s, i)) return LB_ERR;
      MoveTo(s, i, nullptr);
      if (!s.dead) EnsureVisible(s, i, lParam != 0);
      return LB_OKAY;
    }
    case LB_GETCARETINDEX:
      return s.caret;
    case LB_SELECTSTRING: {
      if (Multi(s)) return LB_ERR;
      LRESULT i = Find(s, static_cast<int>(wParam), lParam, false);
      if (i == LB_ERR || s.dead) return LB_ERR;
      return SetCurSel(s, static_cast<int>(i));
    }
    case LB_FINDSTRING:
      return Find(s, static_cast<int>(wParam), lParam, false);
    case LB_FINDSTRINGEXACT:
      return Find(s, static_cast<int>(wParam), lParam, true);
    case LB_GETTOPINDEX:
      return s.top;
    case LB_SETTOPINDEX: {
      int i = static_cast<int>(wParam);
      // Index 0 is accepted for an empty list, where it changes nothing.
      if (i < 0 || (i >= Count(s) && !(i == 0 && Count(s) == 0))) return LB_ERR;
      SetTop(s, i);
      return LB_OKAY;
    }
    case LB_GETITEMRECT: {
      int i = static_cast<int>(wParam);
      // An empty list answers for index 0 as well, with the rectangle a first item would have.
      if (!lParam || i < 0 || i >= std::max(1, Count(s))) return LB_ERR;
      *reinterpret_cast<RECT*>(lParam) = ItemRect(s, i);
      return 1;
    }
    case LB_SETITEMHEIGHT: {
      int h = LOWORD(lParam);
      if (h <= 0 || h > kMaxItemHeight) return LB_ERR;
      if (Variable(s.style)) {
        int i = static_cast<int>(wParam);
        if (!Valid(s, i)) return LB_ERR;
        s.items[i].height = h;
      } else {
        s.itemHeight = h;
        // A new common height gives a new unit for the window height. The clamp of the top
        // follows, as it depends on both.
        FitHeight(s);
      }
      s.top = std::clamp(s.top, 0, MaxTop(s));
      SyncScrollBars(s);
      InvalidateAll(s);
      return LB_OKAY;
    }
    case LB_GETITEMHEIGHT: {
      if (!Variable(s.style)) return s.itemHeight;
      int i = static_cast<int>(wParam);
      if (Count(s) == 0 && i == 0) return s.itemHeight;
      return Valid(s, i) ? s.items[i].height : LB_ERR;
    }
    case LB_SETTABSTOPS: {
      if (!(s.style & LBS_USETABSTOPS)) return FALSE;
      int n = static_cast<int>(wParam);
      const int* stops = reinterpret_cast<const int*>(lParam);
      if (n < 0 || (n > 0 && !stops)) return FALSE;
      // A single value repeats (TabbedTextOut takes it so); none means every eight
      // average characters.
      s.tabStops.assign(stops, stops + n);
      InvalidateAll(s);
      return TRUE;
    }
    case LB_GETHORIZONTALEXTENT:
      return s.hExtent;
    case LB_SETHORIZONTALEXTENT:
      s.hExtent = std::max(0, static_cast<int>(wParam));
      s.hPos = std::clamp(s.hPos, 0, std::max<int>(0, s.hExtent - Client(s).right));
      SyncScrollBars(s);
      InvalidateAll(s);
      return 0;
    case LB_SETCOLUMNWIDTH:
      s.columnWidth = static_cast<int>(wParam);
      return 0;
    case LB_SETLOCALE: {
      LCID old = s.locale;
      s.locale = static_cast<LCID>(wParam);
      return static_cast<LRESULT>(old);
    }
    case LB_GETLOCALE:
      return static_cast<LRESULT>(s.locale);
    case LB_SETCOUNT: {
      if (!(s.style & LBS_NODATA)) return LB_ERR;
      // The items carry no data in this style, so shrinking the list drops them without
      // WM_DELETEITEM.
      int n = static_cast<int>(wParam);
      if (n < 0) return LB_ERR;
      try {
        s.items.resize(static_cast<size_t>(n));
      } catch (const std::bad_alloc&) {
        return LB_ERRSPACE;
      }
      if (s.selected >= n) s.selected = -1;
      // With n = 0 the inner maximum keeps the upper limit at 0, so caret and anchor become 0 and
      // not -1.
      s.caret = std::clamp(s.caret, 0, std::max(0, n - 1));
      s.anchor = std::clamp(s.anchor, 0, std::max(0, n - 1));
      s.top = std::clamp(s.top, 0, MaxTop(s));
      SyncScrollBars(s);
      InvalidateAll(s);
      return LB_OKAY;
    }
    case LB_INITSTORAGE: {
      int more = static_cast<int>(wParam);
      if (more < 0) return LB_ERRSPACE;
      try {
        s.items.reserve(s.items.size() + static_cast<size_t>(more));
      } catch (const std::bad_alloc&) {
        return LB_ERRSPACE;
      }
      // The number of items that now fit without new memory, which may be more than was asked for.
      return static_cast<LRESULT>(s.items.capacity());
    }
    case LB_ITEMFROMPOINT: {
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      RECT c = Client(s);
      int i = NearestItem(s, pt.y);
      bool outside = !PtInRect(&c, pt) || i < 0 || ItemAtY(s, pt.y) < 0;
      // The low word is the nearest item and the high word is 1 if the point is not on an item. In
      // an empty list the index is 0 with the flag set.
      return MAKELRESULT(std::max(i, 0), outside ? 1 : 0);
    }
    case LB_GETLISTBOXINFO:
      return PageSize(s);
    case LB_DIR:
      return ListFolder(s, static_cast<UINT>(wParam), reinterpret_cast<const char*>(lParam));
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Finds the state of a window and passes the message on to Handle. It creates the state on
// WM_NCCREATE, and messages that come before that or after WM_NCDESTROY get the default treatment.
LRESULT Dispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool comboList) {
  ListBox* s = StateOf<ListBox>(hwnd);
  if (!s) {
    if (msg != WM_NCCREATE) return DefWindowProc(hwnd, msg, wParam, lParam);
    auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
    s = new (std::nothrow) ListBox;
    // Returning FALSE to WM_NCCREATE makes the creation of the window fail.
    if (!s) return FALSE;
    s->hwnd = hwnd;
    s->style = static_cast<DWORD>(cs->style);
    if (comboList) {
      HWND combo = reinterpret_cast<HWND>(cs->lpCreateParams);
      // The combo box hands itself over as the creation parameter; if that is not a window, the
      // parent is used.
      s->combo = IsWindow(combo) ? combo : cs->hwndParent;
      // A list that is not a child of its combo box is the pop-up kind; one placed inside the
      // combo box behaves like a normal list.
      s->dropList = cs->hwndParent != s->combo;
    }
    SetState(hwnd, s);
    return DefWindowProc(hwnd, msg, wParam, lParam);
  }
  if (msg == WM_NCDESTROY) {
    // Detached first, so that messages from here on no longer find the state.
    SetState(hwnd, nullptr);
    s->dead = true;
    LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
    // If the window is destroyed from within a notification, Handle is still running with a
    // reference to the state; the outermost call below then frees it. For example, busy is 1
    // during WM_COMMAND, so nothing is deleted here, and it happens when busy returns to 0.
    if (s->busy == 0) delete s;
    return r;
  }
  ++s->busy;
  LRESULT r = Handle(*s, msg, wParam, lParam);
  if (--s->busy == 0 && s->dead) delete s;
  return r;
}

LRESULT CALLBACK ListBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return Dispatch(hwnd, msg, wParam, lParam, false);
}

LRESULT CALLBACK ComboListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return Dispatch(hwnd, msg, wParam, lParam, true);
}

void RegisterListClasses() {
  // RedrawItem relies on its own clipping because of CS_PARENTDC. The combo list has CS_SAVEBITS
  // instead, which suits a window shown briefly over others.
  RegisterControlClass(WC_LISTBOX, &ListBoxProc, CS_DBLCLKS | CS_PARENTDC, 0, IDC_ARROW, nullptr);
  RegisterControlClass(WC_COMBOLBOX, &ComboListProc, CS_DBLCLKS | CS_SAVEBITS, 0, IDC_ARROW, nullptr);
}

ControlClassRegistrar g_registrar(&RegisterListClasses);

}  // namespace
}  // namespace platform::ctl

// Returns the number of items per page, as PageSize counts them. It asks by message, so it needs
// no access to the state, and turns a negative answer or an invalid window into 0.
DWORD WINAPI GetListBoxInfo(HWND listBox) {
  if (!IsWindow(listBox)) return 0;
  LRESULT r = SendMessage(listBox, LB_GETLISTBOXINFO, 0, 0);
  return r < 0 ? 0 : static_cast<DWORD>(r);
}
