// The standard scroll bars of WS_HSCROLL/WS_VSCROLL windows: their state and the
// SetScrollInfo family (scroll bar controls answer the same calls through SBM_ messages),
// their geometry, tracking with the mouse (arrows and page areas repeat, the thumb sends
// SB_THUMBTRACK), and ScrollWindowEx.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <unordered_map>

#include "platform/ctl_std.h"
#include "platform/winkernel.h"
#include "wm.h"

namespace platform::wm {

namespace {

// Parts of a bar, in the order of SCROLLBARINFO's rgstate.
enum Part { kNone = 0, kArrowUp = 1, kPageUp = 2, kThumb = 3, kPageDown = 4, kArrowDown = 5 };

// The model of one bar. Callers reach it through StateOf under the lock and copy it out before
// doing geometry or sending messages.
struct BarState {
  int min = 0;
  int max = 100;
  // Units visible at once. Zero means no page was set, and the thumb then gets the length of an
  // arrow button.
  UINT page = 0;
  int pos = 0;
  // Where the dragged thumb stands. It differs from pos only while tracking is set, since
  // SetScrollInfo keeps the two equal at other times.
  int trackPos = 0;
  bool tracking = false;
  UINT arrows = ESB_ENABLE_BOTH;  // ESB_DISABLE_ bits
  bool disabledForRange = false;  // disabled by SIF_DISABLENOSCROLL, not by EnableScrollBar
  // A Part value. GetScrollBarInfo uses it directly as an index into rgstate.
  int pressed = kNone;
};

// State for both bars of one window, horizontal at index 0 and vertical at index 1.
struct WindowBars {
  std::weak_ptr<Window> window;  // a handle that comes back for another window starts afresh
  BarState bar[2];
};

// Guarded by the window manager's lock.
std::unordered_map<HWND, WindowBars>& Table() {
  // Allocated once and never freed, so no destructor runs at exit while a window call could still
  // use the map.
  static auto* t = new std::unordered_map<HWND, WindowBars>;
  return *t;
}

// Null until SetClientPixelScroller installs one. Without a scroller, ScrollWindowEx copies no
// pixels and reports the whole limited area as exposed.
std::atomic<ClientPixelScroller> g_scroller{nullptr};

constexpr UINT_PTR kRepeatTimer = 0xFFF1;  // system timer of a tracking loop
constexpr UINT kFirstDelayMs = 300;
constexpr UINT kRepeatDelayMs = 50;

bool IsStandardBar(int bar) { return bar == SB_HORZ || bar == SB_VERT; }

DWORD StyleBit(int bar) { return bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL; }

// Lock held. nullptr when the window is gone, or has no state and create is false.
BarState* StateOf(HWND hwnd, int bar, bool create) {
  // The pointer returned here leads into the table and is only good while the lock stays held,
  // because a later call may erase the entry.
  auto w = Find(hwnd);
  if (!w) return nullptr;
  auto& table = Table();
  auto it = table.find(hwnd);
  // The handle is known but belongs to another Window object, so the old ranges and positions must
  // not leak into the new window.
  if (it != table.end() && it->second.window.lock() != w) {
    table.erase(it);
    it = table.end();
  }
  if (it == table.end()) {
    if (!create) return nullptr;
    // Entries of windows that died without ForgetScrollBars are swept only when the table has
    // grown past 256, which keeps ordinary inserts cheap.
    if (table.size() > 256) {
      for (auto k = table.begin(); k != table.end();) {
        if (k->second.window.expired()) k = table.erase(k);
        else ++k;
      }
    }
    it = table.emplace(hwnd, WindowBars{}).first;
    it->second.window = w;
  }
  return &it->second.bar[bar == SB_VERT ? 1 : 0];
}

DWORD StyleOf(HWND hwnd) {
  auto w = Find(hwnd);
  if (!w) return 0;
  Guard g(Lock());
  return w->style;
}

// Tells whether there is anything to scroll. With 0..99 a page of 99 still leaves two positions
// and is usable, while a page of 100 covers the whole range and is not. The subtraction is done in
// 64 bits because max - min can overflow an int.
bool RangeUsable(const BarState& s) {
  if (s.max <= s.min) return false;
  return s.page == 0 || static_cast<int64_t>(s.page) <= static_cast<int64_t>(s.max) - s.min;
}

// The last position that still shows a full page: 0..99 with page 10 gives 99 - 9 = 90. A page of
// 0 or 1 takes nothing off. The result never falls below min, even for an inverted range, which
// std::clamp in ClampPos depends on.
int MaxPos(const BarState& s) {
  int64_t top = static_cast<int64_t>(s.max) - std::max<int64_t>(static_cast<int64_t>(s.page) - 1, 0);
  return static_cast<int>(std::max<int64_t>(top, s.min));
}

int ClampPos(const BarState& s, int pos) { return std::clamp(pos, s.min, MaxPos(s)); }

// Screen rectangle of a window's bar (whether or not the style shows it now).
bool BarScreenRect(HWND hwnd, int bar, RECT* out) {
  RECT wr, cr;
  if (!WindowScreenRect(hwnd, &wr, &cr)) return false;
  auto w = Find(hwnd);
  if (!w) return false;
  DWORD style, ex;
  {
    Guard g(Lock());
    style = w->style;
    ex = w->exStyle;
  }
  // A bar whose style bit is off has no rectangle. GetLayout passes this failure on:
  // TrackScrollBar then does nothing or ends its loop, and GetScrollBarInfo takes its invisible
  // branch.
  if (!(style & StyleBit(bar))) return false;
  if (bar == SB_VERT) {
    int sw = GetSystemMetrics(SM_CXVSCROLL);
    // The bar lies outside the client rectangle, beside its left edge or its right one, so the
    // client edges are enough to place it.
    if (ex & WS_EX_LEFTSCROLLBAR) *out = RECT{cr.left - sw, cr.top, cr.left, cr.bottom};
    else *out = RECT{cr.right, cr.top, cr.right + sw, cr.bottom};
  } else {
    *out = RECT{cr.left, cr.bottom, cr.right, cr.bottom + GetSystemMetrics(SM_CYHSCROLL)};
  }
  return true;
}

// The parts of a bar along its length, as the default non-client drawing lays them out.
struct Layout {
  RECT rect{};      // screen
  bool vertical = false;
  int length = 0;   // along the bar
  int arrow = 0;    // arrow button length
  int trackLen = 0;
  bool hasThumb = false;
  int thumbStart = 0;  // from the bar's start
  int thumbLen = 0;
};

// Works on plain values without the lock. For a 200 pixel bar with 17 pixel arrows, the range
// 0..99, page 10 and position 45, the track is 166, the thumb 166 * 10 / 100 = 16, and its offset
// 150 * 45 / 90 = 75, so thumbStart is 92.
Layout LayoutOf(const RECT& rect, bool vertical, const BarState& s, int shownPos) {
  Layout l;
  l.rect = rect;
  l.vertical = vertical;
  l.length = vertical ? rect.bottom - rect.top : rect.right - rect.left;
  l.arrow = vertical ? GetSystemMetrics(SM_CYVSCROLL) : GetSystemMetrics(SM_CXHSCROLL);
  // A bar too short for two full buttons is split between them: 20 pixels with 17 pixel arrows
  // give two of 10 and a track of 0.
  if (l.length < 2 * l.arrow) l.arrow = l.length / 2;
  l.trackLen = l.length - 2 * l.arrow;
  bool enabled = (s.arrows & ESB_DISABLE_BOTH) != ESB_DISABLE_BOTH;
  // The thumb is at least 8 pixels long, so a track of 8 or less has no room to move one and gets
  // none.
  if (enabled && s.max > s.min && l.trackLen > 8) {
    int64_t range = static_cast<int64_t>(s.max) - s.min + 1;
    int64_t page = s.page;
    int thumb = page ? std::max<int>(8, static_cast<int>(l.trackLen * page / range)) : l.arrow;
    thumb = std::min(thumb, l.trackLen);
    // The number of steps from the first to the last position. It is 0 when the page fills the
    // range, and the thumb then stays at the start instead of dividing by zero.
    int64_t span = range - std::max<int64_t>(page, 1);
    int at = span > 0 ? static_cast<int>(static_cast<int64_t>(l.trackLen - thumb) * (shownPos - s.min) / span) : 0;
    // Keeps the thumb inside the track if shownPos lies outside the reachable positions.
    at = std::clamp(at, 0, l.trackLen - thumb);
    l.hasThumb = true;
    l.thumbStart = l.arrow + at;
    l.thumbLen = thumb;
  }
  return l;
}

int Along(const Layout& l, POINT pt) { return l.vertical ? pt.y - l.rect.top : pt.x - l.rect.left; }

// Hit test in screen coordinates. The arrows are tested first, so what remains is track, and the
// thumb is what neither page area claims.
int PartAt(const Layout& l, POINT pt) {
  if (!PtInRect(&l.rect, pt)) return kNone;
  int a = Along(l, pt);
  if (a < l.arrow) return kArrowUp;
  if (a >= l.length - l.arrow) return kArrowDown;
  // Without a thumb the track is split in the middle, so a press there still counts as a page
  // area.
  if (!l.hasThumb) return a < l.arrow + l.trackLen / 2 ? kPageUp : kPageDown;
  if (a < l.thumbStart) return kPageUp;
  if (a >= l.thumbStart + l.thumbLen) return kPageDown;
  return kThumb;
}

// Position for a thumb whose start is at `start` (from the bar's start).
int PosForThumb(const Layout& l, const BarState& s, int start) {
  // The inverse of the thumb placement in LayoutOf. Zero room means the thumb fills the track, so
  // min is the only answer and the division below is avoided.
  int room = l.trackLen - l.thumbLen;
  if (room <= 0) return s.min;
  int64_t range = static_cast<int64_t>(s.max) - s.min + 1;
  int64_t span = range - std::max<int64_t>(s.page, 1);
  int64_t at = std::clamp(start - l.arrow, 0, room);
  // Adding half of room rounds to the nearest position. In a track with 150 pixels of room and 90
  // steps, an offset of 75 gives (6750 + 75) / 150 = 45, the position LayoutOf would draw there.
  int pos = static_cast<int>(s.min + (at * span + room / 2) / room);
  return ClampPos(s, pos);
}

// Takes a snapshot of state and geometry together. A window that has no stored state yet is laid
// out with the BarState defaults, and nothing is created for it. While the thumb is dragged, the
// layout follows trackPos instead of pos.
bool GetLayout(HWND hwnd, int bar, Layout* out, BarState* copy) {
  RECT r;
  if (!BarScreenRect(hwnd, bar, &r)) return false;
  BarState s;
  {
    Guard g(Lock());
    if (BarState* st = StateOf(hwnd, bar, false)) s = *st;
  }
  *out = LayoutOf(r, bar == SB_VERT, s, s.tracking ? s.trackPos : s.pos);
  if (copy) *copy = s;
  return true;
}

void RedrawBars(HWND hwnd) {
  if (IsWindowVisible(hwnd)) SendMessage(hwnd, WM_NCPAINT, 1, 0);
}

// Shows or hides a standard bar by its style bit; the frame is recalculated.
bool SetBarShown(HWND hwnd, int bar, bool show) {
  auto w = Find(hwnd);
  if (!w) return false;
  {
    Guard g(Lock());
    DWORD bit = StyleBit(bar);
    DWORD style = show ? (w->style | bit) : (w->style & ~bit);
    if (style == w->style) return false;
    w->style = style;
  }
  // Done after the lock is released, because SetWindowPos sends messages to the window procedure.
  SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  return true;
}

// Stores the pressed part and repaints only on a real change, outside the lock because RedrawBars
// sends a message.
void SetPressed(HWND hwnd, int bar, int part) {
  bool changed = false;
  {
    Guard g(Lock());
    if (BarState* s = StateOf(hwnd, bar, true)) {
      changed = s->pressed != part;
      s->pressed = part;
    }
  }
  if (changed) RedrawBars(hwnd);
}

}  // namespace

bool ScrollBarRect(HWND hwnd, int bar, RECT* screen) { return BarScreenRect(hwnd, bar, screen); }

void ForgetScrollBars(HWND hwnd) {
  Guard g(Lock());
  Table().erase(hwnd);
}

// The modal loop of a press on a window's bar; the window gets WM_HSCROLL/WM_VSCROLL
// (lParam 0) until the button goes up, then SB_ENDSCROLL.
void TrackScrollBar(HWND hwnd, int bar, POINT start) {
  Layout l;
  BarState s;
  if (!GetLayout(hwnd, bar, &l, &s)) return;
  if ((s.arrows & ESB_DISABLE_BOTH) == ESB_DISABLE_BOTH) return;
  int part = PartAt(l, start);
  if (part == kNone) return;
  if ((part == kArrowUp && (s.arrows & ESB_DISABLE_LTUP)) || (part == kArrowDown && (s.arrows & ESB_DISABLE_RTDN)))
    return;
  UINT msg = bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
  // Only 16 bits of the position fit in wParam: 70000 arrives as 4464. A window with a larger
  // range reads the full value with GetScrollInfo and SIF_TRACKPOS during SB_THUMBTRACK.
  auto send = [&](UINT code, int pos) {
    SendMessage(hwnd, msg, MAKEWPARAM(code, static_cast<WORD>(pos)), 0);
  };
  UINT code = part == kArrowUp ? SB_LINEUP : part == kArrowDown ? SB_LINEDOWN : part == kPageUp ? SB_PAGEUP : SB_PAGEDOWN;
  // Distance from the thumb's start to the press. Subtracting it on each move keeps the same spot
  // of the thumb under the pointer, so it doesn't jump at the first move.
  int grab = Along(l, start) - l.thumbStart;
  int originalPos = s.pos;
  // The last position reported, so that mouse moves within the same position send nothing.
  int lastPos = s.pos;

  SetCapture(hwnd);
  if (part == kThumb) {
    Guard g(Lock());
    if (BarState* st = StateOf(hwnd, bar, true)) {
      st->tracking = true;
      st->trackPos = st->pos;
    }
  }
  SetPressed(hwnd, bar, part);
  if (part != kThumb) {
    // The first repeat counts from the press.
    SetTimerSystem(hwnd, kRepeatTimer, kFirstDelayMs);
    send(code, 0);
  }
  bool over = true;
  MSG m;
  for (;;) {
    // Checked before each wait: capture taken by another window, or released by the handler of a
    // scroll message, ends the tracking.
    if (!Find(hwnd) || GetCapture() != hwnd) break;
    if (!GetMessage(&m, nullptr, 0, 0)) {
      // This loop has swallowed the quit message, so it is posted again for the outer message loop
      // to end too.
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    if (CallMsgFilter(&m, MSGF_SCROLLBAR)) continue;
    bool mouse = m.message == WM_MOUSEMOVE || m.message == WM_LBUTTONUP || m.message == WM_NCMOUSEMOVE ||
                 m.message == WM_NCLBUTTONUP;
    if (mouse) {
      Layout now;
      BarState cur;
      // Geometry is read afresh for each mouse message, since the window's handler may have
      // changed the range, the page or the size in the meantime.
      if (!GetLayout(hwnd, bar, &now, &cur)) break;
      if (part == kThumb) {
        // Far from the bar the thumb goes back to where it started.
        int across = now.vertical ? m.pt.x : m.pt.y;
        int lo = now.vertical ? now.rect.left : now.rect.top;
        int hi = now.vertical ? now.rect.right : now.rect.bottom;
        // Eight bar widths on either side. A vertical bar at x 300..317 has a slack of 136, so the
        // thumb springs back when x is below 164 or at least 453.
        int slack = 8 * (hi - lo);
        int pos = (across < lo - slack || across >= hi + slack) ? originalPos
                                                                : PosForThumb(now, cur, Along(now, m.pt) - grab);
        if (pos != lastPos) {
          lastPos = pos;
          {
            Guard g(Lock());
            if (BarState* st = StateOf(hwnd, bar, false)) st->trackPos = pos;
          }
          RedrawBars(hwnd);
          send(SB_THUMBTRACK, pos);
        }
      } else {
        // Leaving the pressed part only releases its look. The loop goes on, and coming back
        // presses it again.
        bool nowOver = PartAt(now, m.pt) == part;
        if (nowOver != over) {
          over = nowOver;
          SetPressed(hwnd, bar, over ? part : kNone);
        }
      }
      if (m.message == WM_LBUTTONUP || m.message == WM_NCLBUTTONUP) break;
      // Mouse messages are consumed here and not dispatched, so the window sees none of them
      // during the drag.
      continue;
    }
    if (m.message == 0x0118 && m.hwnd == hwnd && m.wParam == kRepeatTimer) {
      if (part != kThumb) {
        Layout now;
        if (!GetLayout(hwnd, bar, &now, nullptr)) break;
        POINT pt;
        GetCursorPos(&pt);
        // Set again at each tick, which replaces the long first delay with the short one. It also
        // runs while the pointer is off the part, so that repeating resumes when the pointer
        // returns.
        SetTimerSystem(hwnd, kRepeatTimer, kRepeatDelayMs);
        if (PartAt(now, pt) == part) send(code, 0);
      }
      continue;
    }
    if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE) break;
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  KillTimerSystem(hwnd, kRepeatTimer);
  // Capture is released only if still held here; another window may have taken it, which is one of
  // the ways the loop ends.
  if (GetCapture() == hwnd) ReleaseCapture();
  if (!Find(hwnd)) return;
  if (part == kThumb) {
    {
      Guard g(Lock());
      if (BarState* st = StateOf(hwnd, bar, false)) st->tracking = false;
    }
    send(SB_THUMBPOSITION, lastPos);
  }
  // The handler of SB_THUMBPOSITION may have destroyed the window.
  if (!Find(hwnd)) return;
  send(SB_ENDSCROLL, 0);
  SetPressed(hwnd, bar, kNone);
}

}  // namespace platform::wm

using namespace platform;
using namespace platform::wm;

namespace platform {
void SetClientPixelScroller(ClientPixelScroller scroller) { g_scroller.store(scroller); }
}  // namespace platform

// Updates the stored state under the lock, then shows, hides or repaints the bar after releasing
// it. Returns the position after clamping, which may differ from the one asked for.
int WINAPI SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw) {
  // The size may leave out nTrackPos, the last field, which is not read here.
  if (!info || info->cbSize < offsetof(SCROLLINFO, nTrackPos)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (bar == SB_CTL) return static_cast<int>(SendMessage(hwnd, SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(info)));
  if (!IsStandardBar(bar) || !Find(hwnd)) {
    SetLastError(Find(hwnd) ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  int pos;
  bool usable;
  bool enableChange = false;
  {
    Guard g(Lock());
    BarState* s = StateOf(hwnd, bar, true);
    if (!s) return 0;
    if (info->fMask & SIF_RANGE) {
      s->min = info->nMin;
      s->max = info->nMax;
    }
    if (info->fMask & SIF_PAGE) s->page = info->nPage;
    // A page is cut to the size of the range: 0..99 with page 500 becomes 100. The cast is
    // lossless, because it happens only when full is below a UINT. An inverted range has no size,
    // so its page becomes 0.
    if (s->max >= s->min) {
      uint64_t full = static_cast<uint64_t>(static_cast<int64_t>(s->max) - s->min) + 1;
      if (s->page > full) s->page = static_cast<UINT>(full);
    } else {
      s->page = 0;
    }
    if (info->fMask & SIF_POS) s->pos = info->nPos;
    // Clamped even when SIF_POS is absent, since a smaller range or larger page can leave the old
    // position out of reach. Range and page must therefore be stored first.
    s->pos = ClampPos(*s, s->pos);
    // During a drag trackPos belongs to TrackScrollBar, so a handler that sets pos doesn't move
    // the thumb away from the mouse.
    if (!s->tracking) s->trackPos = s->pos;
    pos = s->pos;
    usable = RangeUsable(*s);
    if (info->fMask & (SIF_RANGE | SIF_PAGE)) {
      if (!usable && (info->fMask & SIF_DISABLENOSCROLL)) {
        if (s->arrows != ESB_DISABLE_BOTH) {
          s->arrows = ESB_DISABLE_BOTH;
          s->disabledForRange = true;
          enableChange = true;
        }
      } else if (usable && s->disabledForRange) {
        s->arrows = ESB_ENABLE_BOTH;
        s->disabledForRange = false;
        enableChange = true;
      }
    }
  }
  bool frame = false;
  // Only a new range or page can show or hide the bar; setting the position alone leaves the style
  // untouched. With SIF_DISABLENOSCROLL a useless bar stays visible but disabled.
  if (info->fMask & (SIF_RANGE | SIF_PAGE)) {
    bool shown = StyleOf(hwnd) & StyleBit(bar);
    if (usable && !shown) frame = SetBarShown(hwnd, bar, true);
    else if (!usable && shown && !(info->fMask & SIF_DISABLENOSCROLL)) frame = SetBarShown(hwnd, bar, false);
  }
  if (!frame && (redraw || enableChange) && (StyleOf(hwnd) & StyleBit(bar))) RedrawBars(hwnd);
  return pos;
}

BOOL WINAPI GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info) {
  if (!info || info->cbSize < offsetof(SCROLLINFO, nTrackPos)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (bar == SB_CTL) return SendMessage(hwnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)) ? TRUE : FALSE;
  if (!IsStandardBar(bar) || !Find(hwnd)) {
    SetLastError(Find(hwnd) ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  BarState s;
  {
    Guard g(Lock());
    BarState* st = StateOf(hwnd, bar, false);
    if (st) s = *st;
    else if (!(StyleOf(hwnd) & StyleBit(bar))) {
      SetLastError(1447L);  // ERROR_NO_SCROLLBARS
      return FALSE;
    }
  }
  if (info->fMask & SIF_RANGE) {
    info->nMin = s.min;
    info->nMax = s.max;
  }
  if (info->fMask & SIF_PAGE) info->nPage = s.page;
  if (info->fMask & SIF_POS) info->nPos = s.pos;
  // The shorter structure ends before nTrackPos, and writing it would run past the caller's
  // memory.
  if ((info->fMask & SIF_TRACKPOS) && info->cbSize >= sizeof(SCROLLINFO))
    info->nTrackPos = s.tracking ? s.trackPos : s.pos;
  return TRUE;
}

int WINAPI SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
  if (bar == SB_CTL) return static_cast<int>(SendMessage(hwnd, SBM_SETPOS, static_cast<WPARAM>(pos), redraw));
  SCROLLINFO si{static_cast<UINT>(sizeof(SCROLLINFO)), SIF_POS, 0, 0, 0, 0, 0};
  if (!GetScrollInfo(hwnd, bar, &si)) {
    // The window exists but has no such bar yet: the old position counts as 0 and the new one is
    // still stored below.
    if (!Find(hwnd)) return 0;
    si.nPos = 0;
  }
  int old = si.nPos;
  si.fMask = SIF_POS;
  si.nPos = pos;
  SetScrollInfo(hwnd, bar, &si, redraw);
  return old;
}

int WINAPI GetScrollPos(HWND hwnd, int bar) {
  if (bar == SB_CTL) return static_cast<int>(SendMessage(hwnd, SBM_GETPOS, 0, 0));
  SCROLLINFO si{static_cast<UINT>(sizeof(SCROLLINFO)), SIF_POS, 0, 0, 0, 0, 0};
  return GetScrollInfo(hwnd, bar, &si) ? si.nPos : 0;
}

BOOL WINAPI SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw) {
  if (bar == SB_CTL) {
    SendMessage(hwnd, redraw ? SBM_SETRANGEREDRAW : SBM_SETRANGE, static_cast<WPARAM>(minPos), maxPos);
    return TRUE;
  }
  // The width must fit in an int. From -2147483648 to 0 it is 2147483648, one too many, and the
  // call fails with the state unchanged.
  if (static_cast<int64_t>(maxPos) - minPos > 0x7FFFFFFF) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!Find(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  SCROLLINFO si{static_cast<UINT>(sizeof(SCROLLINFO)), SIF_RANGE, minPos, maxPos, 0, 0, 0};
  SetScrollInfo(hwnd, bar, &si, redraw);
  return TRUE;
}

BOOL WINAPI GetScrollRange(HWND hwnd, int bar, LPINT minPos, LPINT maxPos) {
  if (!minPos || !maxPos) return FALSE;
  if (bar == SB_CTL) {
    SendMessage(hwnd, SBM_GETRANGE, reinterpret_cast<WPARAM>(minPos), reinterpret_cast<LPARAM>(maxPos));
    return TRUE;
  }
  SCROLLINFO si{static_cast<UINT>(sizeof(SCROLLINFO)), SIF_RANGE, 0, 0, 0, 0, 0};
  if (!GetScrollInfo(hwnd, bar, &si)) {
    *minPos = *maxPos = 0;
    return FALSE;
  }
  *minPos = si.nMin;
  *maxPos = si.nMax;
  return TRUE;
}

BOOL WINAPI ShowScrollBar(HWND hwnd, int bar, BOOL show) {
  if (!Find(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (bar == SB_CTL) {
    ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE);
    return TRUE;
  }
  if (bar != SB_HORZ && bar != SB_VERT && bar != SB_BOTH) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto w = Find(hwnd);
  // SB_BOTH needs its own case, as StyleBit would answer it with the horizontal bit alone. Both
  // bits change together, so the frame is recalculated once.
  DWORD bits = bar == SB_BOTH ? (WS_HSCROLL | WS_VSCROLL) : StyleBit(bar);
  bool changed;
  {
    Guard g(Lock());
    DWORD style = show ? (w->style | bits) : (w->style & ~bits);
    changed = style != w->style;
    w->style = style;
  }
  if (changed)
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  return TRUE;
}

BOOL WINAPI EnableScrollBar(HWND hwnd, UINT bar, UINT arrows) {
  if (bar == SB_CTL) return SendMessage(hwnd, SBM_ENABLE_ARROWS, arrows, 0) ? TRUE : FALSE;
  if (!Find(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (bar != SB_HORZ && bar != SB_VERT && bar != SB_BOTH) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Bits outside the two disable flags are dropped, so the comparison with the stored value below
  // is exact.
  arrows &= ESB_DISABLE_BOTH;
  bool changed = false;
  {
    Guard g(Lock());
    for (int b = SB_HORZ; b <= SB_VERT; ++b) {
      if (bar != SB_BOTH && static_cast<int>(bar) != b) continue;
      BarState* s = StateOf(hwnd, b, true);
      // A bar already in the requested state is no change, and if that holds for each bar asked
      // for, the function returns FALSE.
      if (!s || s->arrows == arrows) continue;
      s->arrows = arrows;
      // The caller has now chosen the arrows, so a later usable range must not enable them on its
      // own.
      s->disabledForRange = false;
      changed = true;
    }
  }
  if (changed) RedrawBars(hwnd);
  return changed ? TRUE : FALSE;
}

BOOL WINAPI GetScrollBarInfo(HWND hwnd, LONG idObject, PSCROLLBARINFO info) {
  if (!info || info->cbSize != sizeof(SCROLLBARINFO)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (idObject == OBJID_CLIENT) return SendMessage(hwnd, SBM_GETSCROLLBARINFO, 0, reinterpret_cast<LPARAM>(info)) ? TRUE : FALSE;
  if (idObject != OBJID_HSCROLL && idObject != OBJID_VSCROLL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!Find(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  int bar = idObject == OBJID_VSCROLL ? SB_VERT : SB_HORZ;
  // Saved because the structure is cleared as a whole, and the caller's cbSize must survive that.
  DWORD size = info->cbSize;
  *info = SCROLLBARINFO{};
  info->cbSize = size;
  Layout l;
  BarState s;
  if (!GetLayout(hwnd, bar, &l, &s)) {
    // Not shown: the rectangle it would have, and the invisible state.
    RECT wr, cr;
    WindowScreenRect(hwnd, &wr, &cr);
    info->rcScrollBar = bar == SB_VERT ? RECT{cr.right, cr.top, cr.right, cr.bottom}
                                       : RECT{cr.left, cr.bottom, cr.right, cr.bottom};
    info->rgstate[0] = STATE_SYSTEM_INVISIBLE;
    return TRUE;
  }
  info->rcScrollBar = l.rect;
  info->dxyLineButton = l.arrow;
  // Without a thumb, top and bottom both sit at the end of the first arrow, giving an empty thumb.
  info->xyThumbTop = l.hasThumb ? l.thumbStart : l.arrow;
  info->xyThumbBottom = l.hasThumb ? l.thumbStart + l.thumbLen : l.arrow;
  if ((s.arrows & ESB_DISABLE_BOTH) == ESB_DISABLE_BOTH) info->rgstate[0] |= STATE_SYSTEM_UNAVAILABLE;
  if (s.arrows & ESB_DISABLE_LTUP) info->rgstate[kArrowUp] |= STATE_SYSTEM_UNAVAILABLE;
  if (s.arrows & ESB_DISABLE_RTDN) info->rgstate[kArrowDown] |= STATE_SYSTEM_UNAVAILABLE;
  if (!l.hasThumb) info->rgstate[kThumb] |= STATE_SYSTEM_INVISIBLE;
  if (s.pressed != kNone) info->rgstate[s.pressed] |= STATE_SYSTEM_PRESSED;
  return TRUE;
}

// Copies what it can, moves the pending update region and optionally the children, then reports
// what must be painted. The rectangles and the reported region are in client coordinates, while
// the window's update region is in window coordinates, hence the offsets by clientInWindow.
int WINAPI ScrollWindowEx(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update,
                          LPRECT updateRect, UINT flags) {
  auto w = Find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return ERROR;
  }
  RECT client;
  GetClientRect(hwnd, &client);
  RECT area = scroll ? *scroll : client;
  IntersectRect(&area, &area, &client);
  // Both the source and the destination of the copy are confined to this rectangle. The clip
  // narrows it, but does not affect which children move.
  RECT lim = area;
  if (clip) IntersectRect(&lim, &lim, clip);
  RECT wr, cr;
  WindowScreenRect(hwnd, &wr, &cr);
  POINT clientInWindow{cr.left - wr.left, cr.top - wr.top};

  Region exposed;
  bool visible = IsWindowVisible(hwnd);
  if (!IsRectEmpty(&lim) && (dx || dy)) {
    // Starts as the whole area and shrinks only if the pixels were really copied, so a hidden
    // window or a failed copy leaves everything exposed.
    exposed = Region(lim);
    if (visible) {
      DWORD style = StyleOf(hwnd);
      ClientPixelScroller scroller = g_scroller.load();
      if (scroller && scroller(hwnd, dx, dy, lim)) {
        // What the copy filled from visible pixels is done; the rest must be painted.
        Region vis = VisibleRegion(hwnd, false, (style & WS_CLIPCHILDREN) != 0, (style & WS_CLIPSIBLINGS) != 0);
        // From screen to client coordinates. The region then becomes the visible source pixels,
        // and after the offset the places they landed. In a fully visible 100 pixel high client
        // scrolled by dy = -10, rows 0..90 are filled and rows 90..100 stay exposed.
        vis.Offset(-cr.left, -cr.top);
        vis.Intersect(lim);
        vis.Offset(dx, dy);
        vis.Intersect(lim);
        exposed.Subtract(vis);
      }
    }
    // The pending update region moves with the pixels.
    Region inside;
    {
      Guard g(Lock());
      inside = w->update;
    }
    RECT limWindow = lim;
    OffsetRect(&limWindow, clientInWindow.x, clientInWindow.y);
    inside.Intersect(limWindow);
    if (!inside.Empty()) {
      // The old place is validated first and the shifted part invalidated after it. In the other
      // order, an overlap of the two would lose its pending paint.
      InvalidateInternal(hwnd, &inside, RDW_VALIDATE | RDW_NOCHILDREN);
      inside.Offset(dx, dy);
      inside.Intersect(limWindow);
      if (!inside.Empty()) InvalidateInternal(hwnd, &inside, RDW_INVALIDATE | RDW_NOCHILDREN);
    }
  }
  if (flags & SW_SCROLLCHILDREN) {
    std::vector<HWND> kids;
    {
      Guard g(Lock());
      // A copy, because SetWindowPos sends messages that can change the list of children. A child
      // destroyed meanwhile fails GetWindowRect and is skipped.
      kids = w->children;
    }
    for (HWND k : kids) {
      RECT kr;
      if (!GetWindowRect(k, &kr)) continue;
      MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&kr), 2);
      RECT hit;
      // With a scroll rectangle only the children touching it move; without one, each child moves.
      if (scroll && !IntersectRect(&hit, &kr, &area)) continue;
      SetWindowPos(k, nullptr, kr.left + dx, kr.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  if ((flags & SW_INVALIDATE) && !exposed.Empty()) {
    Region inWindow = exposed;
    inWindow.Offset(clientInWindow.x, clientInWindow.y);
    InvalidateInternal(hwnd, &inWindow, RDW_INVALIDATE | ((flags & SW_ERASE) ? RDW_ERASE : 0));
  }
  if (update) {
    // The caller's HRGN is filled through the bridge. If there is no bridge or the write fails,
    // the result is ERROR even though the scrolling above has taken place.
    RegionBridge* b = Regions();
    if (!b || !b->Write(update, exposed)) return ERROR;
  }
  if (updateRect) *updateRect = exposed.Bounds();
  return exposed.Complexity();
}

BOOL WINAPI ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip) {
  // Children move along only when the whole client area scrolls, that is, when no scroll rectangle
  // is given.
  UINT flags = SW_INVALIDATE | SW_ERASE | (scroll ? 0 : SW_SCROLLCHILDREN);
  return ScrollWindowEx(hwnd, dx, dy, scroll, clip, nullptr, nullptr, flags) != ERROR;
}
