// The combo box ("ComboBox"): a selection field or an edit child (id 1001) with a list
// ("ComboLBox", id 1000) that is always shown (simple) or drops down as a pop-up window.
// The combo box keeps the keyboard focus; keys are handed to its list, which reports its
// selection changes back as LBN_ notifications. The CBN_ notifications go out in the order
// Windows sends them.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "ctl_internal.h"
#include "platform/wingdi.h"
#include "platform/winkernel.h"
#include "platform/winnls.h"
#include "platform/winres.h"

namespace platform::ctl {
namespace {

// Joins a field or edit child and a list window into one control, with its state in a Combo record
// per window. ComboProc creates the record and passes messages to Handle, which forwards item
// requests through ToList and sends input to OnKey and the mouse routines. DropDown and RollUp
// open and close the list, whose WM_COMMAND reports come back through OnCommand. Notifications can
// let the parent destroy the combo box at nearly any step. Therefore busy counts the calls in
// progress, WM_NCDESTROY sets dead, the last call out deletes the record, and code tests dead
// after calls that may reach the parent.
constexpr int kEditId = 1001;
constexpr int kListId = 1000;
constexpr int kEdge = 2;  // the sunken 3-D frame
// Upper limit for the field, both for CB_SETITEMHEIGHT and for what an owner answers to
// WM_MEASUREITEM.
constexpr int kMaxFieldHeight = 255;

struct Combo {
  HWND hwnd = nullptr;
  HWND edit = nullptr;
  HWND list = nullptr;
  // The style given at creation. It keeps the scroll-bar bits that are taken off the window
  // itself, which is how OnCreate can pass them to the list.
  DWORD style = 0;
  // Not owned; null means the stock GUI font.
  HFONT font = nullptr;
  int fieldHeight = 16;  // the selection field (CB_SETITEMHEIGHT -1)
  int dropHeight = 0;    // the list's share of the height given at creation
  // A minimum set by CB_SETDROPPEDWIDTH; 0 means as wide as the combo box.
  int droppedWidth = 0;
  int current = -1;  // the selection the parent knows while the list is down
  bool dropped = false;
  bool extendedUI = false;
  bool focused = false;
  bool pressed = false;   // the drop button is drawn down
  bool captured = false;  // the press that dropped the list is held on the combo box
  bool keyNav = false;    // a key handed to the list: its changes do not close it
  // A counter, so calls can nest. While it is above 0, EN_UPDATE and EN_CHANGE are not passed to
  // the parent.
  int quietEdit = 0;      // the combo box is setting the edit text
  bool redraw = true;
  // Calls now using this record; it must not be deleted while this is above 0.
  int busy = 0;
  // The window is gone and the record waits for busy to reach 0. No further work should be done
  // for it.
  bool dead = false;
};

int TypeOf(DWORD style) {
  int t = static_cast<int>(style & 3);
  // A style without type bits counts as simple, so the other code has one value to compare with.
  return t == 0 ? CBS_SIMPLE : t;
}
int TypeOf(const Combo& c) { return TypeOf(c.style); }
bool OwnerDraw(const Combo& c) { return c.style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE); }
// An owner-drawn list without CBS_HASSTRINGS holds only the program's item data, so there is no
// text to ask for.
bool HasStrings(const Combo& c) { return !OwnerDraw(c) || (c.style & CBS_HASSTRINGS); }

HFONT FontOf(const Combo& c) { return c.font ? c.font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

int FontHeight(HFONT font) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  // The font has to be deselected before the device context is deleted.
  SelectObject(dc, old);
  DeleteDC(dc);
  return std::max<int>(1, tm.tmHeight);
}

void Notify(Combo& c, int code) { NotifyParent(c.hwnd, static_cast<WORD>(code)); }

// Without a list, before creation or after WM_DESTROY, this returns CB_ERR. That has the same
// value as LB_ERR, so callers see it as an ordinary list error.
LRESULT ToList(const Combo& c, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) {
  return c.list ? SendMessage(c.list, msg, wParam, lParam) : CB_ERR;
}

int CurSel(const Combo& c) { return static_cast<int>(ToList(c, LB_GETCURSEL)); }

std::string ItemText(const Combo& c, int i) {
  if (i < 0 || !HasStrings(c)) return std::string();
  LRESULT n = ToList(c, LB_GETTEXTLEN, static_cast<WPARAM>(i));
  if (n < 0) return std::string();
  std::string t(static_cast<size_t>(n) + 1, '\0');
  LRESULT got = ToList(c, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(t.data()));
  // Keeps no more than the n characters that the buffer was sized for, and nothing if the list
  // reports an error.
  t.resize(got < 0 ? 0 : std::min(static_cast<size_t>(got), static_cast<size_t>(n)));
  return t;
}

std::string EditText(const Combo& c) {
  if (!c.edit) return std::string();
  int n = GetWindowTextLength(c.edit);
  std::string t(static_cast<size_t>(std::max(0, n)) + 1, '\0');
  int got = GetWindowText(c.edit, t.data(), n + 1);
  t.resize(static_cast<size_t>(std::max(0, got)));
  return t;
}

// ---- Layout --------------------------------------------------------------------------

struct Parts {
  RECT client;
  RECT button;  // empty for a simple combo box
  RECT item;    // the edit child or the selection field
};

// Works out the areas from the current client size; mouse, painting and layout all use it, so they
// agree. With a client area of 100 x 22 and a scroll bar 16 wide, the button covers x 82 to 98,
// and the item runs from (3, 3) to (81, 19).
Parts PartsOf(const Combo& c) {
  Parts p{};
  GetClientRect(c.hwnd, &p.client);
  if (TypeOf(c) == CBS_SIMPLE) {
    // In a simple combo box the client area also holds the list, so the bottom of the field comes
    // from fieldHeight and not from the client area.
    RECT inner{kEdge, kEdge, p.client.right - kEdge, c.fieldHeight + 2 + kEdge};
    p.item = RECT{inner.left + 1, inner.top + 1, std::max(inner.left + 1, inner.right - 1), inner.bottom - 1};
    return p;
  }
  // The limits keep a very small window from giving rectangles with a right edge left of the left
  // one.
  RECT inner{kEdge, kEdge, std::max<LONG>(kEdge, p.client.right - kEdge),
             std::max<LONG>(kEdge, p.client.bottom - kEdge)};
  int bw = GetSystemMetrics(SM_CXVSCROLL);
  p.button = RECT{std::max<LONG>(inner.left, inner.right - bw), inner.top, inner.right, inner.bottom};
  p.item = RECT{inner.left + 1, inner.top + 1, std::max<LONG>(inner.left + 1, p.button.left - 1),
                std::max<LONG>(inner.top + 1, inner.bottom - 1)};
  return p;
}

// The reverse of PartsOf: one pixel around the item and the frame on both sides, so a field of 16
// needs 16 + 2 + 4 = 22.
int ComboHeight(const Combo& c) { return c.fieldHeight + 2 + 2 * kEdge; }

// At least 1, which also covers an error from the list and keeps DroppedListHeight from dividing
// by 0.
int ListItemHeight(const Combo& c) { return std::max(1, static_cast<int>(ToList(c, LB_GETITEMHEIGHT, 0))); }

// Height of the dropped list: what the creation height left for it, shrunk to the items
// it has unless integral heights are off.
int DroppedListHeight(const Combo& c) {
  int frame = 2;  // WS_BORDER
  // Even when the creation height left nothing for the list, there is room for one item.
  int room = std::max(c.dropHeight, ListItemHeight(c) + frame);
  if (c.style & CBS_NOINTEGRALHEIGHT) return room;
  int n = static_cast<int>(ToList(c, LB_GETCOUNT));
  int h = 0;
  if (c.style & CBS_OWNERDRAWVARIABLE) {
    for (int i = 0; i < n; ++i) {
      int ih = static_cast<int>(ToList(c, LB_GETITEMHEIGHT, static_cast<WPARAM>(i)));
      // Stops before the first item that does not fit in full, but takes the very first item even
      // if it is too high.
      if (h > 0 && h + ih > room - frame) break;
      h += ih;
    }
    if (h == 0) h = ListItemHeight(c);
  } else {
    int ih = ListItemHeight(c);
    // With room 100 and items 16 high, (100 - 2) / 16 = 6 items fit. Three items give 3 * 16 + 2 =
    // 50, twenty give 98, and an empty list keeps the height of one item.
    int fit = std::max(1, (room - frame) / ih);
    h = std::max(1, std::min(std::max(n, 1), fit)) * ih;
  }
  return h + frame;
}

int DroppedWidth(const Combo& c) {
  RECT w;
  GetWindowRect(c.hwnd, &w);
  // The set width can only widen the list; it never gets narrower than the combo box.
  return std::max<int>(w.right - w.left, c.droppedWidth);
}

// Where the list drops: below the combo box, or above it when the screen has no room below.
RECT DropRect(const Combo& c) {
  RECT w;
  GetWindowRect(c.hwnd, &w);
  int width = DroppedWidth(c), height = DroppedListHeight(c);
  MONITORINFO mi{};
  mi.cbSize = sizeof mi;
  GetMonitorInfo(MonitorFromWindow(c.hwnd, MONITOR_DEFAULTTONEAREST), &mi);
  RECT work = mi.rcWork;
  int x = w.left, y = w.bottom;
  // Goes above only if the whole list fits there; otherwise it stays below, even where it runs
  // past the work area.
  if (y + height > work.bottom && w.top - height >= work.top) y = w.top - height;
  // Moves left to stay on the screen, but not past the left edge. With the work area ending at
  // 1024, a list 100 wide at 1000 moves to 924.
  if (x + width > work.right) x = std::max<int>(work.left, work.right - width);
  return RECT{x, y, x + width, y + height};
}

// The hidden list keeps the size it will drop with, so keys page through it rightly.
void SizeHiddenList(Combo& c) {
  // A dropped list is placed by DropDown and a simple one by Layout, so both are left alone.
  if (!c.list || c.dropped || TypeOf(c) == CBS_SIMPLE) return;
  SetWindowPos(c.list, nullptr, 0, 0, DroppedWidth(c), DroppedListHeight(c),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Places the edit and the list; only when the combo box changes size, since programs may
// move the edit themselves.
void Layout(Combo& c) {
  Parts p = PartsOf(c);
  if (c.edit)
    SetWindowPos(c.edit, nullptr, p.item.left, p.item.top, p.item.right - p.item.left, p.item.bottom - p.item.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  if (c.list && TypeOf(c) == CBS_SIMPLE) {
    // The list of a simple combo box takes what is left below the field, down to a height of 0.
    int top = c.fieldHeight + 2 + 2 * kEdge;
    SetWindowPos(c.list, nullptr, 0, top, p.client.right, std::max<LONG>(0, p.client.bottom - top),
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  SizeHiddenList(c);
}

void Resize(Combo& c) {
  // A simple combo box keeps its outer size; only the split between field and list moves.
  if (TypeOf(c) != CBS_SIMPLE) {
    RECT w;
    GetWindowRect(c.hwnd, &w);
    if (w.bottom - w.top != ComboHeight(c))
      SetWindowPos(c.hwnd, nullptr, 0, 0, w.right - w.left, ComboHeight(c), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Needed even if the window kept its size, because no WM_SIZE comes then and the children still
  // have to be placed.
  Layout(c);
  InvalidateRect(c.hwnd, nullptr, TRUE);
}

// ---- Text of the edit or the field ---------------------------------------------------

void SetEditText(Combo& c, const std::string& text) {
  if (!c.edit) return;
  // Keeps the text change from coming back through OnCommand, where it would be reported as typing
  // and searched for in the list.
  ++c.quietEdit;
  SetWindowText(c.edit, text.c_str());
  // While the combo box has the focus, new text is shown fully selected, so typing replaces it.
  if (c.focused) SendMessage(c.edit, EM_SETSEL, 0, -1);
  --c.quietEdit;
}

// Shows the list's selection in the edit, or redraws the selection field.
void ShowSelection(Combo& c) {
  if (c.edit) {
    int i = CurSel(c);
    // If an item is selected but the list holds no strings, neither branch applies and the edit
    // keeps its text.
    if (i >= 0 && HasStrings(c))
      SetEditText(c, ItemText(c, i));
    else if (i < 0)
      SetEditText(c, std::string());
  } else {
    Parts p = PartsOf(c);
    InvalidateRect(c.hwnd, &p.item, FALSE);
  }
}

// The user typed: the list follows with the first item that starts with the text.
void MatchEditText(Combo& c) {
  // An empty edit selects nothing. The start index -1 makes the search cover the list from its
  // first item.
  std::string t = EditText(c);
  LRESULT i =
      t.empty() ? LB_ERR : ToList(c, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(t.c_str()));
  ToList(c, LB_SETCURSEL, static_cast<WPARAM>(i < 0 ? -1 : i));
  // Typing moves the agreed selection too, so cancelling the open list returns to the match and
  // not to an older item.
  if (c.dropped) c.current = static_cast<int>(i < 0 ? -1 : i);
}

// ---- Dropping and closing ------------------------------------------------------------

void InvalidateButton(Combo& c) {
  Parts p = PartsOf(c);
  InvalidateRect(c.hwnd, &p.button, FALSE);
}

void DropDown(Combo& c) {
  if (c.dropped || TypeOf(c) == CBS_SIMPLE || !c.list) return;
  // Sent before the list is measured or searched, so the parent can fill it in reply. The parent
  // may also destroy or open the combo box, hence the test that follows.
  Notify(c, CBN_DROPDOWN);
  if (c.dead || c.dropped) return;
  if (c.edit) {
    // The list opens on the item the edit shows.
    std::string t = EditText(c);
    // An exact match wins over a prefix match. If "Red" is in the edit and "Redwood" comes first
    // in the list, "Red" is still the one selected.
    LRESULT i = ToList(c, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(t.c_str()));
    if (i < 0 && !t.empty()) i = ToList(c, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(t.c_str()));
    ToList(c, LB_SETCURSEL, static_cast<WPARAM>(i < 0 ? -1 : i));
  }
  // Remembered so that RollUp can go back to it on cancel.
  c.current = CurSel(c);
  RECT r = DropRect(c);
  // Set before the list is shown, so SizeHiddenList leaves it alone from here on.
  c.dropped = true;
  SetWindowPos(c.list, HWND_TOPMOST, r.left, r.top, r.right - r.left, r.bottom - r.top,
               SWP_NOACTIVATE | SWP_SHOWWINDOW);
  if (c.dead) return;
  // Brings the selected item to the top of the list, or the first item when nothing is selected.
  ToList(c, LB_SETTOPINDEX, static_cast<WPARAM>(std::max(c.current, 0)));
  InvalidateRect(c.hwnd, nullptr, FALSE);
  // During a press on the combo box, capture stays there so that OnMouseMove and OnButtonUp still
  // work; OnButtonUp hands it to the list later.
  if (!c.captured) SetCapture(c.list);
}

void RollUp(Combo& c, bool ok) {
  if (!c.dropped) return;
  // The verdict goes out while the list is still open, and CBN_CLOSEUP follows once it is hidden.
  // The parent may close the list itself in its handler, so dropped is tested again.
  Notify(c, ok ? CBN_SELENDOK : CBN_SELENDCANCEL);
  if (c.dead || !c.dropped) return;
  // A cancelled list forgets where the mouse only pointed.
  if (!ok && CurSel(c) != c.current) ToList(c, LB_SETCURSEL, static_cast<WPARAM>(c.current));
  // These are cleared before the list is hidden and capture released, because both can send
  // messages back here that would otherwise start a second closing.
  c.dropped = false;
  c.pressed = false;
  c.captured = false;
  SetWindowPos(c.list, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  HWND capture = GetCapture();
  // Capture is released only if it is ours; another window may have taken it by now.
  if (capture == c.list || capture == c.hwnd) ReleaseCapture();
  if (c.dead) return;
  // Works only after dropped is false. Items may have been added while the list was open.
  SizeHiddenList(c);
  InvalidateRect(c.hwnd, nullptr, FALSE);
  Notify(c, CBN_CLOSEUP);
}

void Toggle(Combo& c) {
  // Closing with a key this way accepts the selection, so the parent gets CBN_SELENDOK.
  if (c.dropped)
    RollUp(c, true);
  else
    DropDown(c);
}

// A key the list handles for the combo box; its selection changes come back as
// LBN_SELCHANGE with keyNav set.
void ToListKey(Combo& c, UINT msg, WPARAM key, LPARAM lParam) {
  if (!c.list) return;
  // The old value is restored rather than cleared, so a nested key does not end the marking of the
  // outer one.
  bool was = c.keyNav;
  c.keyNav = true;
  SendMessage(c.list, msg, key, lParam);
  if (!c.dead) c.keyNav = was;
}

// Keys of the combo box and of its edit. Returns whether the key was used.
bool OnKey(Combo& c, UINT vk, LPARAM lParam, bool alt) {
  int type = TypeOf(c);
  // Alt with Up or Down opens or closes the list, whichever arrow it is. A simple combo box uses
  // the key up but does nothing.
  if (alt) {
    if (vk != VK_UP && vk != VK_DOWN) return false;
    if (type != CBS_SIMPLE) Toggle(c);
    return true;
  }
  switch (vk) {
    case VK_F4:
      // With the extended interface F4 is not used, and a simple combo box has nothing to open.
      if (type == CBS_SIMPLE || c.extendedUI) return false;
      Toggle(c);
      return true;
    case VK_RETURN:
    case VK_ESCAPE:
      // With the list closed, Enter and Esc are reported as unused, so a dialog can have them.
      if (!c.dropped) return false;
      RollUp(c, vk == VK_RETURN);
      return true;
    case VK_DOWN:
      // With the extended interface Down opens a closed list; otherwise it moves the selection
      // without opening.
      if (type != CBS_SIMPLE && c.extendedUI && !c.dropped) {
        DropDown(c);
        return true;
      }
      ToListKey(c, WM_KEYDOWN, vk, lParam);
      return true;
    case VK_UP:
    case VK_PRIOR:
    case VK_NEXT:
      ToListKey(c, WM_KEYDOWN, vk, lParam);
      return true;
    case VK_HOME:
    case VK_END:
    case VK_LEFT:
    case VK_RIGHT:
      // Where there is an edit, these keys move its caret and must not reach the list.
      if (type != CBS_DROPDOWNLIST) return false;
      ToListKey(c, WM_KEYDOWN, vk, lParam);
      return true;
  }
  return false;
}

// What a changed list selection means to the combo box.
void OnListSelChange(Combo& c) {
  ShowSelection(c);
  if (c.dead) return;
  if (c.keyNav || TypeOf(c) == CBS_SIMPLE) {
    // Chosen by keyboard (or in a simple combo box): a closed list takes the choice at once.
    if (!c.dropped) Notify(c, CBN_SELENDOK);
    if (c.dead) return;
    // The order for a closed list is CBN_SELENDOK, then CBN_SELCHANGE. An open list stays open,
    // and its CBN_SELENDOK comes when it is closed.
    c.current = CurSel(c);
    Notify(c, CBN_SELCHANGE);
    return;
  }
  // Picked with the mouse in the dropped list.
  c.current = CurSel(c);
  // current must already hold the new item, as the field is painted from it while the list is
  // open. The parent sees CBN_SELENDOK, CBN_CLOSEUP and then CBN_SELCHANGE.
  RollUp(c, true);
  if (!c.dead) Notify(c, CBN_SELCHANGE);
}

// ---- Focus ---------------------------------------------------------------------------

void GotFocus(Combo& c) {
  // Both the combo box and its edit can report the focus; the flag makes it one CBN_SETFOCUS.
  if (c.focused) return;
  c.focused = true;
  if (c.edit) SendMessage(c.edit, EM_SETSEL, 0, -1);
  InvalidateRect(c.hwnd, nullptr, FALSE);
  Notify(c, CBN_SETFOCUS);
}

void LostFocus(Combo& c, HWND to) {
  // Focus that moves between the combo box, its edit and its list has not left the control.
  if (to && (to == c.hwnd || to == c.edit || to == c.list)) return;
  if (!c.focused) return;
  // An open list is cancelled before CBN_KILLFOCUS, so the parent gets the closing notifications
  // first.
  if (c.dropped) RollUp(c, false);
  if (c.dead) return;
  c.focused = false;
  if (c.edit && IsWindow(c.edit)) SendMessage(c.edit, EM_SETSEL, 0, 0);
  InvalidateRect(c.hwnd, nullptr, FALSE);
  Notify(c, CBN_KILLFOCUS);
}

// Only while the list is open does the combo box claim Enter and Esc; otherwise a dialog would
// press its default or cancel button instead of letting them close the list.
bool WantsDialogKey(const Combo& c, const MSG* m) {
  return c.dropped && m && m->message == WM_KEYDOWN && (m->wParam == VK_RETURN || m->wParam == VK_ESCAPE);
}

// The edit child: keys that belong to the list, focus, and dialog codes go through the
// combo box. Programs may subclass the edit on top of this.
LRESULT CALLBACK EditSubclass(HWND edit, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR ref) {
  // The reference is the window and not the record, so a record that has been detached is found
  // missing here instead of being used.
  HWND combo = reinterpret_cast<HWND>(ref);
  Combo* c = StateOf<Combo>(combo);
  if (!c || c->dead) return DefSubclassProc(edit, msg, wParam, lParam);
  switch (msg) {
    case WM_KEYDOWN:
      if (wParam == VK_UP || wParam == VK_DOWN || wParam == VK_PRIOR || wParam == VK_NEXT || wParam == VK_F4 ||
          ((wParam == VK_RETURN || wParam == VK_ESCAPE) && c->dropped)) {
        // The edit's procedure is entered directly and not through ComboProc, so it has to count
        // itself in busy.
        ++c->busy;
        bool used = OnKey(*c, static_cast<UINT>(wParam), lParam, false);
        bool gone = --c->busy == 0 && c->dead;
        if (gone) delete c;
        // c may have been deleted just above; only the saved result is used from here on.
        if (used) return 0;
      }
      break;
    case WM_SYSKEYDOWN:
      if (wParam == VK_UP || wParam == VK_DOWN) {
        ++c->busy;
        OnKey(*c, static_cast<UINT>(wParam), lParam, true);
        if (--c->busy == 0 && c->dead) delete c;
        return 0;
      }
      break;
    case WM_CHAR:
      // Enter and Esc close the list or belong to the dialog; the edit does not see them.
      if (wParam == '\r' || wParam == 27) return 0;
      break;
    case WM_GETDLGCODE: {
      LRESULT r = DefSubclassProc(edit, msg, wParam, lParam);
      if (WantsDialogKey(*c, reinterpret_cast<const MSG*>(lParam))) r |= DLGC_WANTMESSAGE;
      return r;
    }
    case WM_SETFOCUS: {
      LRESULT r = DefSubclassProc(edit, msg, wParam, lParam);
      // The default handling can run other code that destroys the combo box, so the record is
      // looked up again before it is touched.
      if (StateOf<Combo>(combo) == c) {
        ++c->busy;
        GotFocus(*c);
        if (--c->busy == 0 && c->dead) delete c;
      }
      return r;
    }
    case WM_KILLFOCUS: {
      LRESULT r = DefSubclassProc(edit, msg, wParam, lParam);
      if (StateOf<Combo>(combo) == c) {
        ++c->busy;
        LostFocus(*c, reinterpret_cast<HWND>(wParam));
        if (--c->busy == 0 && c->dead) delete c;
      }
      return r;
    }
    case WM_MOUSEWHEEL:
      // The combo box decides whether the wheel scrolls the open list or steps through the
      // selection.
      return SendMessage(combo, msg, wParam, lParam);
    case WM_NCDESTROY:
      // The id has to match the 1 given to SetWindowSubclass in OnCreate.
      RemoveWindowSubclass(edit, &EditSubclass, 1);
      break;
  }
  return DefSubclassProc(edit, msg, wParam, lParam);
}

// ---- Mouse ---------------------------------------------------------------------------

void OnButtonDown(Combo& c, POINT pt) {
  HWND focus = GetFocus();
  // An edit that already has the focus keeps it. Moving the focus can run the parent's code, so
  // dead is tested next.
  if (focus != c.hwnd && focus != c.edit) SetFocus(c.hwnd);
  if (c.dead || !IsWindowEnabled(c.hwnd)) return;
  int type = TypeOf(c);
  if (type == CBS_SIMPLE) return;
  Parts p = PartsOf(c);
  // With an edit only the button opens the list; a drop-down list opens from anywhere on it.
  if (type == CBS_DROPDOWN && !PtInRect(&p.button, pt)) return;
  if (c.dropped) {
    // Pressing the combo box while its list is open cancels the list.
    RollUp(c, false);
    return;
  }
  // The press is held on the combo box until it is released or dragged into the list.
  c.captured = true;
  c.pressed = true;
  // Must come before DropDown, which sees captured set and then leaves the mouse with the combo
  // box.
  SetCapture(c.hwnd);
  InvalidateButton(c);
  DropDown(c);
  // The list did not stay open, for instance because the parent closed it in a notification, so
  // the press is undone.
  if (!c.dead && !c.dropped) {
    c.captured = false;
    c.pressed = false;
    if (GetCapture() == c.hwnd) ReleaseCapture();
    InvalidateButton(c);
  }
}

void OnMouseMove(Combo& c, POINT pt, WPARAM keys) {
  if (!c.captured) return;
  // The list is a separate window, so the pointer is compared with it in screen coordinates.
  POINT sp = pt;
  ClientToScreen(c.hwnd, &sp);
  RECT lr;
  GetWindowRect(c.list, &lr);
  if (c.dropped && PtInRect(&lr, sp)) {
    // Dragged into the list: the list takes over the press.
    c.captured = false;
    c.pressed = false;
    // captured is already false here; otherwise the WM_CAPTURECHANGED that this sends would make
    // Handle close the list.
    ReleaseCapture();
    InvalidateButton(c);
    POINT lp = sp;
    ScreenToClient(c.list, &lp);
    // The list never saw the real press, so it is sent one at the same point in its own client
    // coordinates, with the left button marked as down.
    SendMessage(c.list, WM_LBUTTONDOWN, keys | MK_LBUTTON, MAKELPARAM(lp.x, lp.y));
    return;
  }
  Parts p = PartsOf(c);
  // The button springs up when the pointer leaves it. In a drop-down list the whole client area
  // counts as the button.
  bool over = TypeOf(c) == CBS_DROPDOWNLIST ? PtInRect(&p.client, pt) : PtInRect(&p.button, pt);
  if (over != c.pressed) {
    c.pressed = over;
    InvalidateButton(c);
  }
}

void OnButtonUp(Combo& c) {
  if (!c.captured) return;
  c.captured = false;
  c.pressed = false;
  InvalidateButton(c);
  // As in OnMouseMove, captured has to be false before the capture is released.
  ReleaseCapture();
  if (c.dead) return;
  // Released on the combo box: the list stays down and has the mouse from now on.
  if (c.dropped) SetCapture(c.list);
}

// ---- Painting ------------------------------------------------------------------------

void PaintField(Combo& c, HDC dc, const RECT& r, HBRUSH background) {
  // While the list is open its own selection follows the mouse, so the field shows the agreed item
  // instead.
  int sel = c.dropped ? c.current : CurSel(c);
  bool enabled = IsWindowEnabled(c.hwnd);
  bool highlight = c.focused && !c.dropped && enabled;
  if (OwnerDraw(c)) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_COMBOBOX;
    dis.CtlID = static_cast<UINT>(GetDlgCtrlID(c.hwnd));
    // With nothing selected, -1 is passed on as itemID, and itemData is 0.
    dis.itemID = static_cast<UINT>(sel);
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = ODS_COMBOBOXEDIT | (highlight ? ODS_SELECTED | ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED);
    dis.hwndItem = c.hwnd;
    dis.hDC = dc;
    dis.rcItem = r;
    dis.itemData = sel >= 0 ? static_cast<ULONG_PTR>(ToList(c, LB_GETITEMDATA, static_cast<WPARAM>(sel))) : 0;
    // The clip region keeps the owner's drawing inside the field. Restoring the saved state also
    // undoes what the owner changed in the device context.
    int saved = SaveDC(dc);
    IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
    SendMessage(GetParent(c.hwnd), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    RestoreDC(dc, saved);
    return;
  }
  RECT box = r;
  COLORREF oldText = GetTextColor(dc);
  if (highlight) {
    FillRect(dc, &box, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  } else {
    FillRect(dc, &box, background);
    if (!enabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  }
  std::string t = ItemText(c, sel);
  int oldMode = SetBkMode(dc, TRANSPARENT);
  RECT tr{box.left + 2, box.top, box.right - 1, box.bottom};
  // DT_NOPREFIX shows an ampersand in an item as it is, not as an underline.
  DrawText(dc, t.c_str(), static_cast<int>(t.size()), &tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
  SetBkMode(dc, oldMode);
  SetTextColor(dc, oldText);
  if (highlight) DrawFocusRect(dc, &box);
}

void Paint(Combo& c, HDC dc) {
  HGDIOBJ oldFont = SelectObject(dc, FontOf(c));
  bool enabled = IsWindowEnabled(c.hwnd);
  // Asks for colours through a message that can run the parent's code, so dead is tested right
  // after it. A disabled combo box asks for the static colours.
  HBRUSH background = ControlColor(c.hwnd, dc, enabled ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC);
  if (c.dead) return;
  Parts p = PartsOf(c);
  int saved = SaveDC(dc);
  // Keeps the frame and background from painting over the edit, which draws itself.
  if (c.edit && IsWindowVisible(c.edit)) ExcludeClipRect(dc, p.item.left, p.item.top, p.item.right, p.item.bottom);
  if (TypeOf(c) == CBS_SIMPLE) {
    RECT frame{0, 0, p.client.right, c.fieldHeight + 2 + 2 * kEdge};
    DrawEdge(dc, &frame, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    FillRect(dc, &frame, background);
  } else {
    RECT frame = p.client;
    DrawEdge(dc, &frame, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    RECT field = frame;
    field.right = p.button.left;
    FillRect(dc, &field, background);
    RECT b = p.button;
    UINT state = DFCS_SCROLLCOMBOBOX | (c.pressed ? DFCS_PUSHED | DFCS_FLAT : 0) | (enabled ? 0 : DFCS_INACTIVE);
    DrawFrameControl(dc, &b, DFC_SCROLL, state);
  }
  RestoreDC(dc, saved);
  // Drawn last, over the background that was filled above; only a drop-down list has a field of
  // its own.
  if (TypeOf(c) == CBS_DROPDOWNLIST) PaintField(c, dc, p.item, background);
  if (!c.dead) SelectObject(dc, oldFont);
}

// ---- Creation ------------------------------------------------------------------------

int MeasureField(Combo& c, int width) {
  int h = FontHeight(FontOf(c)) + 2;
  if (!OwnerDraw(c)) return h;
  MEASUREITEMSTRUCT mis{};
  mis.CtlType = ODT_COMBOBOX;
  mis.CtlID = static_cast<UINT>(GetDlgCtrlID(c.hwnd));
  // The item number -1 tells the owner that the field is being measured and not a list item.
  mis.itemID = static_cast<UINT>(-1);
  mis.itemWidth = static_cast<UINT>(std::max(0, width));
  mis.itemHeight = static_cast<UINT>(h);
  SendMessage(GetParent(c.hwnd), WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
  // An owner's answer of 0 becomes 1, and 400 becomes 255.
  return std::clamp(static_cast<int>(mis.itemHeight), 1, kMaxFieldHeight);
}

LRESULT OnCreate(Combo& c, const CREATESTRUCT* cs, DWORD scrollStyles) {
  int type = TypeOf(c);
  // Must come first, since ComboHeight depends on it and dropHeight is worked out from that.
  c.fieldHeight = MeasureField(c, cs->cx);
  if (c.dead) return -1;
  // The height given at creation includes the open list: 120 with a field of 16 leaves 120 - 22 =
  // 98 for it.
  if (type != CBS_SIMPLE) c.dropHeight = std::max(0, cs->cy - ComboHeight(c));

  // The list must not round its own height, because DroppedListHeight already fits it to the
  // items.
  DWORD ls = LBS_NOTIFY | LBS_COMBOBOX | LBS_NOINTEGRALHEIGHT | scrollStyles;
  if (c.style & CBS_OWNERDRAWFIXED) ls |= LBS_OWNERDRAWFIXED;
  if (c.style & CBS_OWNERDRAWVARIABLE) ls |= LBS_OWNERDRAWVARIABLE;
  if (c.style & CBS_HASSTRINGS) ls |= LBS_HASSTRINGS;
  if (c.style & CBS_SORT) ls |= LBS_SORT;
  if (c.style & CBS_DISABLENOSCROLL) ls |= LBS_DISABLENOSCROLL;
  if (cs->style & WS_DISABLED) ls |= WS_DISABLED;
  HINSTANCE inst = cs->hInstance;
  // The list gets the combo box as its creation parameter. A drop-down list has the desktop as its
  // parent and could not find the combo box that way.
  LPVOID self = reinterpret_cast<LPVOID>(c.hwnd);
  if (type == CBS_SIMPLE) {
    c.list = CreateWindowEx(WS_EX_CLIENTEDGE, WC_COMBOLBOX, nullptr, ls | WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, c.hwnd,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListId)), inst, self);
  } else {
    c.list = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, WC_COMBOLBOX, nullptr, ls | WS_CHILD | WS_BORDER, 0, 0, 0,
                            0, GetDesktopWindow(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListId)), inst, self);
  }
  if (c.dead) return -1;
  if (!c.list) return -1;

  if (type != CBS_DROPDOWNLIST) {
    DWORD es = WS_CHILD | WS_VISIBLE | ES_LEFT;
    if (c.style & CBS_AUTOHSCROLL) es |= ES_AUTOHSCROLL;
    if (c.style & CBS_UPPERCASE) es |= ES_UPPERCASE;
    if (c.style & CBS_LOWERCASE) es |= ES_LOWERCASE;
    if (c.style & CBS_OEMCONVERT) es |= ES_OEMCONVERT;
    if (cs->style & WS_DISABLED) es |= WS_DISABLED;
    c.edit = CreateWindowEx(0, WC_EDIT, "", es, 0, 0, 0, 0, c.hwnd,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kEditId)), inst, nullptr);
    if (c.dead) return -1;
    // Installed right after creation, so a program that subclasses the edit later sits above this
    // and sees the messages first.
    if (c.edit) SetWindowSubclass(c.edit, &EditSubclass, 1, reinterpret_cast<DWORD_PTR>(c.hwnd));
  }
  if (c.font) {
    if (c.edit) SendMessage(c.edit, WM_SETFONT, reinterpret_cast<WPARAM>(c.font), FALSE);
    SendMessage(c.list, WM_SETFONT, reinterpret_cast<WPARAM>(c.font), FALSE);
  }
  // Done last, since it places both children and reads the item height from the list.
  Resize(c);
  return 0;
}

void OnSetFont(Combo& c, HFONT font, bool redraw) {
  c.font = font;
  if (c.edit) SendMessage(c.edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  if (c.list) SendMessage(c.list, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  if (c.dead) return;
  // An owner-drawn field keeps the height that its owner gave or that was set by message.
  if (!OwnerDraw(c)) c.fieldHeight = FontHeight(FontOf(c)) + 2;
  Resize(c);
  if (redraw) InvalidateRect(c.hwnd, nullptr, TRUE);
}

LRESULT GetText(Combo& c, WPARAM size, LPARAM buffer) {
  if (c.edit) return SendMessage(c.edit, WM_GETTEXT, size, buffer);
  if (!size || !buffer) return 0;
  std::string t = ItemText(c, CurSel(c));
  auto* out = reinterpret_cast<char*>(buffer);
  // The size is limited to what fits an int. The result is the number of characters copied,
  // without the terminator.
  lstrcpyn(out, t.c_str(), static_cast<int>(std::min<WPARAM>(size, 0x7FFFFFFF)));
  return lstrlen(out);
}

LRESULT SetText(Combo& c, LPCSTR text) {
  if (c.edit) {
    SetEditText(c, text ? text : "");
    return TRUE;
  }
  // Without an edit there is no free text: setting it selects the item that matches as a whole,
  // and CB_ERR leaves the selection as it was.
  LRESULT i = ToList(c, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text ? text : ""));
  if (i < 0) return CB_ERR;
  ToList(c, LB_SETCURSEL, static_cast<WPARAM>(i));
  ShowSelection(c);
  return TRUE;
}

LRESULT OnCommand(Combo& c, WPARAM wParam, LPARAM lParam) {
  HWND from = reinterpret_cast<HWND>(lParam);
  WORD code = HIWORD(wParam);
  if (from && from == c.list) {
    switch (code) {
      case LBN_SELCHANGE:
        OnListSelChange(c);
        break;
      case LBN_SELCANCEL:
        RollUp(c, false);
        break;
      case LBN_DBLCLK:
        Notify(c, CBN_DBLCLK);
        break;
      // This code is negative, while HIWORD gives an unsigned 16-bit value; without the cast the
      // two would not match.
      case static_cast<WORD>(LBN_ERRSPACE):
        Notify(c, CBN_ERRSPACE);
        break;
    }
    return 0;
  }
  if (from && from == c.edit) {
    switch (code) {
      case EN_UPDATE:
        if (!c.quietEdit) Notify(c, CBN_EDITUPDATE);
        break;
      case EN_CHANGE:
        // The list is matched before the parent hears of the change, so a CBN_EDITCHANGE handler
        // already finds the new selection.
        if (!c.quietEdit) {
          MatchEditText(c);
          if (!c.dead) Notify(c, CBN_EDITCHANGE);
        }
        break;
      case EN_ERRSPACE:
        Notify(c, CBN_ERRSPACE);
        break;
    }
    return 0;
  }
  return 0;
}

LRESULT Handle(Combo& c, UINT msg, WPARAM wParam, LPARAM lParam, DWORD scrollStyles) {
  HWND hwnd = c.hwnd;
  switch (msg) {
    case WM_CREATE:
      return OnCreate(c, reinterpret_cast<const CREATESTRUCT*>(lParam), scrollStyles);
    case WM_DESTROY:
      // A drop-down list is a child of the desktop and does not go away with the combo box. The
      // list of a simple one is a child and is destroyed with it.
      if (c.list && TypeOf(c) != CBS_SIMPLE) {
        c.dropped = false;
        DestroyWindow(c.list);
      }
      // From here on ToList answers CB_ERR instead of sending to a window that is gone.
      c.list = nullptr;
      return 0;
    case WM_WINDOWPOSCHANGING: {
      auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
      if (wp && !(wp->flags & SWP_NOSIZE) && TypeOf(c) != CBS_SIMPLE) {
        // The combo box is as high as its field; more height given is the list's.
        if (wp->cy > ComboHeight(c)) c.dropHeight = wp->cy - ComboHeight(c);
        // With a field of 16, a requested height of 200 becomes 22 and the list gets 178. Asking
        // for 22 or less leaves the list's share unchanged.
        wp->cy = ComboHeight(c);
      }
      return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    case WM_SIZE:
      Layout(c);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_SETFONT:
      OnSetFont(c, reinterpret_cast<HFONT>(wParam), LOWORD(lParam) != 0);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(c.font);
    case WM_SETREDRAW:
      // Drawing stops here and in the list; the edit is left alone, since a window that
      // does not take the message itself would be hidden by it.
      c.redraw = wParam != 0;
      if (c.list) SendMessage(c.list, msg, wParam, lParam);
      if (c.redraw && !c.dead) RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
      return 0;
    case WM_ENABLE:
      // The list is closed as cancelled before anything is disabled.
      if (!wParam && c.dropped) RollUp(c, false);
      if (c.dead) return 0;
      if (c.edit) EnableWindow(c.edit, wParam != 0);
      if (c.list) EnableWindow(c.list, wParam != 0);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      // BeginPaint and EndPaint run even while drawing is off; without them the area would stay
      // invalid and WM_PAINT would keep coming.
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (c.redraw) Paint(c, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_PRINTCLIENT:
      Paint(c, reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
      if (WantsDialogKey(c, reinterpret_cast<const MSG*>(lParam))) code |= DLGC_WANTMESSAGE;
      return code;
    }
    case WM_SETFOCUS:
      // With an edit, the focus is passed on, and GotFocus is called when the edit receives it.
      if (c.edit)
        SetFocus(c.edit);
      else
        GotFocus(c);
      return 0;
    case WM_KILLFOCUS:
      if (!c.edit) LostFocus(c, reinterpret_cast<HWND>(wParam));
      return 0;
    case WM_KEYDOWN:
      if (OnKey(c, static_cast<UINT>(wParam), lParam, false)) return 0;
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_SYSKEYDOWN:
      if (OnKey(c, static_cast<UINT>(wParam), lParam, true)) return 0;
      return DefWindowProc(hwnd, msg, wParam, lParam);
    // Characters below 0x20, such as Enter and Esc, are dropped and do not reach the list's
    // search.
    case WM_CHAR:
      // Type-ahead in the list of a drop-down list.
      if (TypeOf(c) == CBS_DROPDOWNLIST && (wParam & 0xFF) >= 0x20) ToListKey(c, WM_CHAR, wParam, lParam);
      return 0;
    case WM_MOUSEWHEEL:
      if (c.dropped) return SendMessage(c.list, msg, wParam, lParam);
      if (c.focused && TypeOf(c) != CBS_SIMPLE) {
        // Each wheel message moves the selection by one item in the direction of its sign, however
        // large the delta is.
        int d = GET_WHEEL_DELTA_WPARAM(wParam);
        if (d) ToListKey(c, WM_KEYDOWN, d > 0 ? VK_UP : VK_DOWN, 0);
      }
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      OnButtonDown(c, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(c, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, wParam);
      return 0;
    case WM_LBUTTONUP:
      OnButtonUp(c);
      return 0;
    case WM_CAPTURECHANGED:
      // A press that loses the mouse is over. The list stays open if the mouse went to the list
      // itself, and is cancelled if it went elsewhere.
      if (c.captured && reinterpret_cast<HWND>(lParam) != hwnd) {
        c.captured = false;
        c.pressed = false;
        InvalidateButton(c);
        if (c.dropped && reinterpret_cast<HWND>(lParam) != c.list) RollUp(c, false);
      }
      return 0;
    case WM_CANCELMODE:
      if (c.dropped) RollUp(c, false);
      return 0;
    case WM_COMMAND:
      return OnCommand(c, wParam, lParam);
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
      // The children's colours are the parent's to give.
      HWND parent = GetParent(hwnd);
      LRESULT r = parent ? SendMessage(parent, msg, wParam, lParam) : 0;
      // A parent that answers 0 has given no brush, so the default colours apply.
      return r ? r : DefWindowProc(hwnd, msg, wParam, lParam);
    }
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_COMPAREITEM:
    case WM_DELETEITEM: {
      // The list's records already name the combo box.
      HWND parent = GetParent(hwnd);
      // The list's control id is replaced by the combo box's, which is the one the parent knows.
      return parent ? SendMessage(parent, msg, static_cast<WPARAM>(GetDlgCtrlID(hwnd)), lParam) : 0;
    }
    case WM_SETTEXT:
      return SetText(c, reinterpret_cast<LPCSTR>(lParam));
    case WM_GETTEXT:
      return GetText(c, wParam, lParam);
    case WM_GETTEXTLENGTH:
      if (c.edit) return GetWindowTextLength(c.edit);
      return static_cast<LRESULT>(ItemText(c, CurSel(c)).size());

    // ---- CB_ messages ----
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
      LRESULT r = ToList(c, msg == CB_ADDSTRING ? LB_ADDSTRING : LB_INSERTSTRING, wParam, lParam);
      if (c.dead) return r;
      // Here the field may show another item after the change, while an edit keeps its text. The
      // hidden list is resized because its height depends on the number of items.
      if (!c.edit) ShowSelection(c);
      SizeHiddenList(c);
      return r;
    }
    case CB_DELETESTRING: {
      LRESULT r = ToList(c, LB_DELETESTRING, wParam);
      if (c.dead) return r;
      if (!c.edit) ShowSelection(c);
      SizeHiddenList(c);
      return r;
    }
    case CB_RESETCONTENT:
      ToList(c, LB_RESETCONTENT);
      if (c.dead) return 0;
      // An edit is emptied, as no item is left for its text to stand for; a field is simply
      // redrawn.
      if (c.edit)
        SetEditText(c, std::string());
      else
        ShowSelection(c);
      SizeHiddenList(c);
      return CB_OKAY;
    case CB_DIR:
      return ToList(c, LB_DIR, wParam, lParam);
    case CB_GETCOUNT:
      return ToList(c, LB_GETCOUNT);
    case CB_GETCURSEL:
      return ToList(c, LB_GETCURSEL);
    case CB_SETCURSEL: {
      int i = static_cast<int>(wParam);
      LRESULT r = ToList(c, LB_SETCURSEL, wParam);
      // LB_ERR is also the normal answer to -1, which clears the selection, so that case has to
      // update the display too.
      if (r != LB_ERR || i == -1) {
        if (c.dropped) c.current = CurSel(c);
        ShowSelection(c);
      }
      return r;
    }
    case CB_SELECTSTRING: {
      LRESULT r = ToList(c, LB_SELECTSTRING, wParam, lParam);
      if (r != LB_ERR) {
        // Keeps a later cancel from going back to the item chosen before this message.
        if (c.dropped) c.current = static_cast<int>(r);
        ShowSelection(c);
      }
      return r;
    }
    case CB_GETLBTEXT:
      return ToList(c, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN:
      return ToList(c, LB_GETTEXTLEN, wParam);
    case CB_FINDSTRING:
      return ToList(c, LB_FINDSTRING, wParam, lParam);
    case CB_FINDSTRINGEXACT:
      return ToList(c, LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_GETITEMDATA:
      return ToList(c, LB_GETITEMDATA, wParam);
    case CB_SETITEMDATA:
      return ToList(c, LB_SETITEMDATA, wParam, lParam);
    case CB_GETTOPINDEX:
      return ToList(c, LB_GETTOPINDEX);
    case CB_SETTOPINDEX:
      return ToList(c, LB_SETTOPINDEX, wParam);
    case CB_GETHORIZONTALEXTENT:
      return ToList(c, LB_GETHORIZONTALEXTENT);
    case CB_SETHORIZONTALEXTENT:
      return ToList(c, LB_SETHORIZONTALEXTENT, wParam);
    case CB_GETLOCALE:
      return ToList(c, LB_GETLOCALE);
    case CB_SETLOCALE:
      return ToList(c, LB_SETLOCALE, wParam);
    case CB_INITSTORAGE:
      return ToList(c, LB_INITSTORAGE, wParam, lParam);
    case CB_SETITEMHEIGHT: {
      int h = static_cast<int>(lParam);
      // Item -1 means the field. Heights outside 1 to 255 are refused, and an unchanged height
      // skips the new layout.
      if (static_cast<int>(wParam) == -1) {
        if (h <= 0 || h > kMaxFieldHeight) return CB_ERR;
        if (h != c.fieldHeight) {
          c.fieldHeight = h;
          Resize(c);
        }
        return CB_OKAY;
      }
      LRESULT r = ToList(c, LB_SETITEMHEIGHT, wParam, MAKELPARAM(h, 0));
      if (r != LB_ERR) SizeHiddenList(c);
      return r;
    }
    case CB_GETITEMHEIGHT:
      if (static_cast<int>(wParam) == -1) return c.fieldHeight;
      return ToList(c, LB_GETITEMHEIGHT, wParam);
    case CB_SETDROPPEDWIDTH: {
      int w = static_cast<int>(wParam);
      if (w < 0) return CB_ERR;
      c.droppedWidth = w;
      SizeHiddenList(c);
      // Returns the width in effect, which is larger than w when the combo box itself is wider.
      return DroppedWidth(c);
    }
    case CB_GETDROPPEDWIDTH:
      return DroppedWidth(c);
    case CB_SHOWDROPDOWN:
      // Hiding the list by message counts as a cancel, so the parent gets CBN_SELENDCANCEL.
      if (wParam)
        DropDown(c);
      else
        RollUp(c, false);
      return TRUE;
    case CB_GETDROPPEDSTATE:
      return c.dropped ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (!r) return CB_ERR;
      // The combo box with its list down, as sized at creation: from the combo box's
      // top-left corner, as wide as the list drops.
      RECT w;
      GetWindowRect(hwnd, &w);
      // Uses the height reserved at creation and not the one shrunk to the items; the 2 is the
      // list's border.
      int list = TypeOf(c) == CBS_SIMPLE ? 0 : std::max(c.dropHeight, ListItemHeight(c) + 2);
      *r = RECT{w.left, w.top, w.left + DroppedWidth(c), w.bottom + list};
      return TRUE;
    }
    case CB_SETEXTENDEDUI:
      c.extendedUI = wParam != 0;
      return CB_OKAY;
    case CB_GETEXTENDEDUI:
      return c.extendedUI ? TRUE : FALSE;
    case CB_LIMITTEXT:
      if (!c.edit) return CB_ERR;
      SendMessage(c.edit, EM_LIMITTEXT, wParam, 0);
      return TRUE;
    case CB_SETEDITSEL:
      if (!c.edit) return CB_ERR;
      // The positions are signed 16-bit values. The casts extend the sign, so 0xFFFF reaches the
      // edit as -1 and not as 65535.
      SendMessage(c.edit, EM_SETSEL, static_cast<WPARAM>(static_cast<INT_PTR>(static_cast<short>(LOWORD(lParam)))),
                  static_cast<LPARAM>(static_cast<short>(HIWORD(lParam))));
      return TRUE;
    case CB_GETEDITSEL:
      if (!c.edit) return CB_ERR;
      return SendMessage(c.edit, EM_GETSEL, wParam, lParam);
    case CB_GETCOMBOBOXINFO: {
      auto* info = reinterpret_cast<COMBOBOXINFO*>(lParam);
      // The caller has to fill in cbSize; any other size is refused before anything is written.
      if (!info || info->cbSize != sizeof(COMBOBOXINFO)) return FALSE;
      Parts p = PartsOf(c);
      info->rcItem = p.item;
      info->rcButton = p.button;
      info->stateButton = TypeOf(c) == CBS_SIMPLE ? STATE_SYSTEM_INVISIBLE : (c.pressed ? STATE_SYSTEM_PRESSED : 0);
      info->hwndCombo = hwnd;
      // Without an edit, the combo box itself stands for the item window.
      info->hwndItem = c.edit ? c.edit : hwnd;
      info->hwndList = c.list;
      return TRUE;
    }
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK ComboProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Combo* c = StateOf<Combo>(hwnd);
  if (!c) {
    // Messages before WM_NCCREATE and after the record is detached get the default handling.
    if (msg != WM_NCCREATE) return DefWindowProc(hwnd, msg, wParam, lParam);
    c = new (std::nothrow) Combo;
    // FALSE from WM_NCCREATE makes the creation of the window fail.
    if (!c) return FALSE;
    c->hwnd = hwnd;
    auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
    c->style = static_cast<DWORD>(cs->style);
    // The frame is drawn by the combo box; scroll bars belong to its list.
    DWORD own = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
    // The copy in c->style keeps these bits, and the list is created with the scroll bars from
    // there.
    SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(own & ~(WS_BORDER | WS_VSCROLL | WS_HSCROLL)));
    SetWindowLong(hwnd, GWL_EXSTYLE, GetWindowLong(hwnd, GWL_EXSTYLE) & ~WS_EX_CLIENTEDGE);
    SetState(hwnd, c);
    return DefWindowProc(hwnd, msg, wParam, lParam);
  }
  if (msg == WM_NCDESTROY) {
    // Detached before the default handling, so messages sent from now on no longer find the
    // record.
    SetState(hwnd, nullptr);
    c->dead = true;
    LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
    // If a handler is still running further up the stack, that call deletes the record when its
    // own count drops to 0.
    if (c->busy == 0) delete c;
    return r;
  }
  ++c->busy;
  DWORD scrollStyles = c->style & (WS_VSCROLL | WS_HSCROLL);
  LRESULT r = Handle(*c, msg, wParam, lParam, scrollStyles);
  // The count drops first, so of several nested calls only the outermost can delete the record. c
  // must not be used after this.
  if (--c->busy == 0 && c->dead) delete c;
  return r;
}

void RegisterComboClass() {
  // CS_DBLCLKS turns a quick second press into WM_LBUTTONDBLCLK, which Handle treats like any
  // other press.
  RegisterControlClass(WC_COMBOBOX, &ComboProc, CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW, 0, IDC_ARROW,
                       nullptr);
}

ControlClassRegistrar g_registrar(&RegisterComboClass);

}  // namespace
}  // namespace platform::ctl

BOOL WINAPI GetComboBoxInfo(HWND combo, PCOMBOBOXINFO info) {
  if (!info || info->cbSize != sizeof(COMBOBOXINFO) || !IsWindow(combo)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // A window that does not know the message is expected to answer 0, which becomes FALSE; the last
  // error is set only for the bad arguments above.
  return SendMessage(combo, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(info)) ? TRUE : FALSE;
}
