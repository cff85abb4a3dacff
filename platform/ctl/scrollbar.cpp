// The "ScrollBar" class (horizontal and vertical bars, size boxes), and the drawing
// library's view of the window scroll bars: their state for the default non-client
// painter and the pixel copy behind ScrollWindowEx.
#include <algorithm>
#include <cstddef>

#include "ctl_internal.h"
#include "platform/detail/gdi.h"
#include "platform/wingdi.h"
#include "platform/winres.h"

namespace platform::ctl {
namespace {

// Paces a held arrow or track: the first repeat comes after 300 ms, the later ones every 50 ms.
constexpr UINT_PTR kRepeatTimer = 0x7E11;
constexpr UINT kFirstDelayMs = 300;
constexpr UINT kRepeatDelayMs = 50;

// The values also index rgstate in SBM_GETSCROLLBARINFO, so they can't be renumbered. On a
// horizontal bar "up" means left and "down" means right.
enum Part { kNone = 0, kArrowUp = 1, kPageUp = 2, kThumb = 3, kPageDown = 4, kArrowDown = 5 };

// One per window, created in WM_NCCREATE and deleted in WM_NCDESTROY. After SetInfo or SBM_SETPOS,
// pos lies between min and MaxPos.
struct Bar {
  int min = 0;
  int max = 0;
  UINT page = 0;
  int pos = 0;
  // The position shown while the thumb is dragged. A drag leaves pos alone; the owner moves it by
  // setting the position.
  int trackPos = 0;
  bool tracking = false;
  UINT arrows = ESB_ENABLE_BOTH;
  // Set when SetInfo itself disabled the bar because there was nothing to scroll. Only then does
  // SetInfo enable it again.
  bool disabledForRange = false;
  bool focused = false;
  int pressed = kNone;  // part drawn pressed
  int held = kNone;     // part the mouse went down on
  int grab = 0;         // mouse offset into the thumb
  // Where the thumb goes back to when the mouse strays too far during a drag.
  int startPos = 0;
  int lastTrack = 0;
  UINT keyCode = 0xFFFF;  // scroll code of the key held down
};

// Null before WM_NCCREATE and after WM_NCDESTROY. Code that sends messages has to call it again
// afterwards, as a handler may have destroyed the bar.
Bar* Get(HWND hwnd) { return StateOf<Bar>(hwnd); }
DWORD Style(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }
bool Vertical(HWND hwnd) { return Style(hwnd) & SBS_VERT; }
bool SizeBox(HWND hwnd) { return Style(hwnd) & (SBS_SIZEBOX | SBS_SIZEGRIP); }

// The last position still shows a full page: 0 to 99 with page 10 gives 90, with page 0 or 1 it
// gives 99. It is at least min, which std::clamp in Clamp requires. The 64-bit arithmetic keeps
// extreme ranges from overflowing.
int MaxPos(const Bar& b) {
  int64_t top = static_cast<int64_t>(b.max) - std::max<int64_t>(static_cast<int64_t>(b.page) - 1, 0);
  return static_cast<int>(std::max<int64_t>(top, b.min));
}
int Clamp(const Bar& b, int pos) { return std::clamp(pos, b.min, MaxPos(b)); }
// True when there is something to scroll. The range 0 to 9 has ten positions, so page 9 is usable
// and page 10 is not.
bool Usable(const Bar& b) {
  return b.max > b.min && (b.page == 0 || static_cast<int64_t>(b.page) <= static_cast<int64_t>(b.max) - b.min);
}
// One disabled arrow leaves the rest of the bar working; only both together disable it.
bool Disabled(HWND hwnd, const Bar& b) {
  return !IsWindowEnabled(hwnd) || (b.arrows & ESB_DISABLE_BOTH) == ESB_DISABLE_BOTH;
}

// Measures along the bar, in pixels from its top or left end. It is computed anew for each use, so
// it must not be kept across a change of size or position.
struct Layout {
  bool vertical = false;
  int length = 0;
  int thickness = 0;
  int arrow = 0;
  int trackLen = 0;
  bool hasThumb = false;
  int thumbStart = 0;
  int thumbLen = 0;
};

Layout LayoutOf(HWND hwnd, const Bar& b) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  Layout l;
  l.vertical = Vertical(hwnd);
  l.length = l.vertical ? rc.bottom : rc.right;
  l.thickness = l.vertical ? rc.right : rc.bottom;
  l.arrow = l.vertical ? GetSystemMetrics(SM_CYVSCROLL) : GetSystemMetrics(SM_CXHSCROLL);
  // On a short bar the arrows share the length: 20 pixels with arrows of 17 give 10 each and no
  // track.
  if (l.length < 2 * l.arrow) l.arrow = l.length / 2;
  l.trackLen = l.length - 2 * l.arrow;
  int shown = b.tracking ? b.trackPos : b.pos;
  if (!Disabled(hwnd, b) && b.max > b.min && l.trackLen > 8) {
    int64_t range = static_cast<int64_t>(b.max) - b.min + 1;
    // The thumb takes the page's share of the track, at least 8 pixels: page 10 of 100 positions
    // on a track of 200 gives 20. Without a page it is as long as an arrow.
    int thumb = b.page ? std::max<int>(8, static_cast<int>(l.trackLen * static_cast<int64_t>(b.page) / range)) : l.arrow;
    thumb = std::min(thumb, l.trackLen);
    int64_t span = range - std::max<int64_t>(b.page, 1);
    // Spreads the positions over the room the thumb leaves. With 180 pixels free and a span of 90,
    // position 45 puts it 90 pixels into the track.
    int at = span > 0 ? static_cast<int>(static_cast<int64_t>(l.trackLen - thumb) * (shown - b.min) / span) : 0;
    l.hasThumb = true;
    l.thumbStart = l.arrow + std::clamp(at, 0, l.trackLen - thumb);
    l.thumbLen = thumb;
  }
  return l;
}

int Along(const Layout& l, POINT pt) { return l.vertical ? pt.y : pt.x; }

RECT PartRect(const Layout& l, int part) {
  int a = 0, b = 0;
  switch (part) {
    case kArrowUp: a = 0; b = l.arrow; break;
    case kArrowDown: a = l.length - l.arrow; b = l.length; break;
    case kThumb: a = l.thumbStart; b = l.thumbStart + l.thumbLen; break;
    // Without a thumb the two page parts meet in the middle of the track, so painting still covers
    // all of it. PartAt has to split it at the same point.
    case kPageUp: a = l.arrow; b = l.hasThumb ? l.thumbStart : l.arrow + l.trackLen / 2; break;
    case kPageDown: a = l.hasThumb ? l.thumbStart + l.thumbLen : l.arrow + l.trackLen / 2; b = l.length - l.arrow; break;
    default: break;
  }
  return l.vertical ? RECT{0, a, l.thickness, b} : RECT{a, 0, b, l.thickness};
}

// Uses the same borders as PartRect, each part including its start but not its end. Points outside
// the bar give kNone.
int PartAt(const Layout& l, POINT pt) {
  int across = l.vertical ? pt.x : pt.y;
  int a = Along(l, pt);
  if (across < 0 || across >= l.thickness || a < 0 || a >= l.length) return kNone;
  if (a < l.arrow) return kArrowUp;
  if (a >= l.length - l.arrow) return kArrowDown;
  if (!l.hasThumb) return a < l.arrow + l.trackLen / 2 ? kPageUp : kPageDown;
  if (a < l.thumbStart) return kPageUp;
  if (a >= l.thumbStart + l.thumbLen) return kPageDown;
  return kThumb;
}

// The reverse of the thumb placement in LayoutOf. Adding room / 2 rounds to the nearest position:
// with room 180 and span 90, a thumb 91 pixels in gives 8280 / 180 = 46.
int PosForThumb(const Layout& l, const Bar& b, int start) {
  int room = l.trackLen - l.thumbLen;
  // A thumb that fills the track has nowhere to go, and the division below would be by zero.
  if (room <= 0) return b.min;
  int64_t range = static_cast<int64_t>(b.max) - b.min + 1;
  int64_t span = range - std::max<int64_t>(b.page, 1);
  int64_t at = std::clamp(start - l.arrow, 0, room);
  return Clamp(b, static_cast<int>(b.min + (at * span + room / 2) / room));
}

// The message holds just the low 16 bits of the position; owners with larger ranges can read
// nTrackPos through SBM_GETSCROLLINFO. The parent handles it before this returns and may change or
// destroy the bar.
void Notify(HWND hwnd, UINT code, int pos) {
  HWND parent = GetParent(hwnd);
  if (!parent) return;
  SendMessage(parent, Vertical(hwnd) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, static_cast<WORD>(pos)),
              reinterpret_cast<LPARAM>(hwnd));
}

// ---- Drawing -------------------------------------------------------------------------

HBRUSH TrackBrush() {
  // Made on first use and kept for later calls. Rows of 0x55 and 0xAA alternate, which gives a
  // one-pixel checker.
  static HBRUSH checker = [] {
    WORD bits[8];
    for (int i = 0; i < 8; ++i) bits[i] = (i & 1) ? 0xAA : 0x55;
    HBITMAP bm = CreateBitmap(8, 8, 1, 1, bits);
    HBRUSH br = CreatePatternBrush(bm);
    // The brush keeps its own copy of the pattern, so the bitmap can go.
    DeleteObject(bm);
    return br;
  }();
  return checker;
}

void FillTrack(HDC dc, const RECT& r, HBRUSH brush, bool pressed) {
  if (IsRectEmpty(&r)) return;
  if (pressed) {
    FillRect(dc, &r, GetSysColorBrush(COLOR_3DDKSHADOW));
  } else if (brush == GetSysColorBrush(COLOR_SCROLLBAR)) {
    // The default track: a checker of highlight and face.
    COLORREF t = SetTextColor(dc, GetSysColor(COLOR_3DFACE)), k = SetBkColor(dc, GetSysColor(COLOR_3DHILIGHT));
    // A monochrome pattern takes its two colours from the DC's text and background colours, which
    // are put back afterwards.
    FillRect(dc, &r, TrackBrush());
    SetTextColor(dc, t);
    SetBkColor(dc, k);
  } else {
    FillRect(dc, &r, brush);
  }
}

// Shared by WM_PAINT, WM_PRINTCLIENT and Redraw. It covers the whole client area, which is why
// WM_ERASEBKGND has nothing to do.
void Paint(HWND hwnd, HDC dc) {
  Bar* b = Get(hwnd);
  RECT rc;
  GetClientRect(hwnd, &rc);
  if (!b) return;
  DWORD style = Style(hwnd);
  if (style & (SBS_SIZEBOX | SBS_SIZEGRIP)) {
    FillRect(dc, &rc, GetSysColorBrush(COLOR_3DFACE));
    if (style & SBS_SIZEGRIP) DrawFrameControl(dc, &rc, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
    return;
  }
  HBRUSH brush = ControlColor(hwnd, dc, WM_CTLCOLORSCROLLBAR);
  Layout l = LayoutOf(hwnd, *b);
  bool off = Disabled(hwnd, *b);
  UINT upKind = l.vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT, downKind = l.vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT;
  RECT up = PartRect(l, kArrowUp), down = PartRect(l, kArrowDown);
  auto arrowState = [&](int part, UINT disableBit) {
    UINT s = 0;
    // Disabled wins over pressed, so an arrow that was disabled while held doesn't look pushed.
    if (off || (b->arrows & disableBit)) s |= DFCS_INACTIVE;
    else if (b->pressed == part) s |= DFCS_PUSHED | DFCS_FLAT;
    return s;
  };
  if (!IsRectEmpty(&up)) DrawFrameControl(dc, &up, DFC_SCROLL, upKind | arrowState(kArrowUp, ESB_DISABLE_LTUP));
  if (!IsRectEmpty(&down)) DrawFrameControl(dc, &down, DFC_SCROLL, downKind | arrowState(kArrowDown, ESB_DISABLE_RTDN));
  FillTrack(dc, PartRect(l, kPageUp), brush, b->pressed == kPageUp);
  FillTrack(dc, PartRect(l, kPageDown), brush, b->pressed == kPageDown);
  if (l.hasThumb) {
    RECT t = PartRect(l, kThumb);
    DrawEdge(dc, &t, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    if (b->focused) {
      RECT f = t;
      InflateRect(&f, -3, -3);
      if (!IsRectEmpty(&f)) DrawFocusRect(dc, &f);
    }
  }
}

// Draws now; a pending paint of the bar (or of its parent over it) still comes.
void Redraw(HWND hwnd) {
  if (!IsWindowVisible(hwnd)) return;
  HDC dc = GetDC(hwnd);
  if (!dc) return;
  Paint(hwnd, dc);
  ReleaseDC(hwnd, dc);
}

// ---- Mouse and keyboard ----------------------------------------------------------------

UINT CodeOf(int part) {
  // The line and page codes have the same values for both directions; Notify's choice of message
  // tells them apart. Callers rule out kNone and kThumb, so the default is the lower page part.
  switch (part) {
    case kArrowUp: return SB_LINEUP;
    case kArrowDown: return SB_LINEDOWN;
    case kPageUp: return SB_PAGEUP;
    default: return SB_PAGEDOWN;
  }
}

void CALLBACK RepeatProc(HWND hwnd, UINT, UINT_PTR, DWORD) {
  Bar* b = Get(hwnd);
  // The press may have ended while a timer message was still on its way.
  if (!b || b->held == kNone || b->held == kThumb) {
    KillTimer(hwnd, kRepeatTimer);
    return;
  }
  POINT pt;
  GetCursorPos(&pt);
  ScreenToClient(hwnd, &pt);
  // Setting the same timer again replaces the first delay with the shorter one. It comes before
  // Notify, after which the window may be gone.
  SetTimer(hwnd, kRepeatTimer, kRepeatDelayMs, RepeatProc);
  // Repeats pause while the mouse is off the held part and go on when it returns. Paging also
  // stops once the thumb has moved under the mouse.
  if (PartAt(LayoutOf(hwnd, *b), pt) == b->held) Notify(hwnd, CodeOf(b->held), 0);
}

void Press(HWND hwnd, POINT pt) {
  Bar* b = Get(hwnd);
  if (!b) return;
  if (SizeBox(hwnd)) {
    HWND parent = GetParent(hwnd);
    if (!parent) return;
    ClientToScreen(hwnd, &pt);
    bool topLeft = Style(hwnd) & SBS_SIZEBOXTOPLEFTALIGN;
    // Hands the size box over to the parent as if its own corner had been grabbed; that message
    // takes screen coordinates.
    SendMessage(parent, WM_SYSCOMMAND, SC_SIZE + (topLeft ? WMSZ_TOPLEFT : WMSZ_BOTTOMRIGHT), MAKELPARAM(pt.x, pt.y));
    return;
  }
  if (Disabled(hwnd, *b)) return;
  Layout l = LayoutOf(hwnd, *b);
  int part = PartAt(l, pt);
  if (part == kNone) return;
  if ((part == kArrowUp && (b->arrows & ESB_DISABLE_LTUP)) || (part == kArrowDown && (b->arrows & ESB_DISABLE_RTDN)))
    return;
  // Focus handlers run inside SetFocus and may destroy the bar, so the state is fetched again
  // below.
  if ((Style(hwnd) & WS_TABSTOP) && GetFocus() != hwnd) SetFocus(hwnd);
  b = Get(hwnd);
  if (!b) return;
  // Keeps mouse messages coming here after the mouse leaves the bar, until Finish releases it.
  SetCapture(hwnd);
  b->held = part;
  b->pressed = part;
  if (part == kThumb) {
    b->tracking = true;
    b->trackPos = b->lastTrack = b->startPos = b->pos;
    // Keeps the thumb from jumping to the mouse: a press at 47 on a thumb starting at 40 stores 7,
    // which Drag subtracts again.
    b->grab = Along(l, pt) - l.thumbStart;
    Redraw(hwnd);
    return;
  }
  Redraw(hwnd);
  SetTimer(hwnd, kRepeatTimer, kFirstDelayMs, RepeatProc);  // the first repeat counts from the press
  Notify(hwnd, CodeOf(part), 0);
}

void Drag(HWND hwnd, POINT pt) {
  Bar* b = Get(hwnd);
  if (!b || b->held == kNone) return;
  Layout l = LayoutOf(hwnd, *b);
  if (b->held == kThumb) {
    // Far from the bar the thumb goes back to where it started.
    int across = l.vertical ? pt.x : pt.y;
    // For a bar 17 pixels thick the drag holds up to 136 pixels to either side.
    int slack = 8 * std::max(1, l.thickness);
    int pos = (across < -slack || across >= l.thickness + slack) ? b->startPos
                                                                  : PosForThumb(l, *b, Along(l, pt) - b->grab);
    // Mouse moves that don't change the position send nothing to the parent.
    if (pos == b->lastTrack) return;
    b->lastTrack = b->trackPos = pos;
    Redraw(hwnd);
    Notify(hwnd, SB_THUMBTRACK, pos);
    return;
  }
  // The part pops up when the mouse leaves it and goes down again on return; held stays set all
  // the while.
  int pressed = PartAt(l, pt) == b->held ? b->held : kNone;
  if (pressed != b->pressed) {
    b->pressed = pressed;
    Redraw(hwnd);
  }
}

// The press ends (button up or capture lost).
void Finish(HWND hwnd) {
  Bar* b = Get(hwnd);
  if (!b || b->held == kNone) return;
  int held = b->held;
  // Cleared first, because ReleaseCapture sends WM_CAPTURECHANGED, which calls Finish again. That
  // inner call then finds nothing held and returns.
  b->held = kNone;
  b->pressed = kNone;
  KillTimer(hwnd, kRepeatTimer);
  if (GetCapture() == hwnd) ReleaseCapture();
  b = Get(hwnd);
  if (!b) return;
  if (held == kThumb) {
    // From here the thumb shows pos again, so it falls back unless the owner sets the new
    // position. The dragged value is copied first, since b may not outlive the messages.
    b->tracking = false;
    int pos = b->lastTrack;
    Redraw(hwnd);
    Notify(hwnd, SB_THUMBPOSITION, pos);
    if (!IsWindow(hwnd)) return;
  } else {
    Redraw(hwnd);
  }
  Notify(hwnd, SB_ENDSCROLL, 0);
}

UINT KeyCode(WPARAM vk) {
  switch (vk) {
    case VK_UP:
    case VK_LEFT: return SB_LINEUP;
    case VK_DOWN:
    case VK_RIGHT: return SB_LINEDOWN;
    case VK_PRIOR: return SB_PAGEUP;
    case VK_NEXT: return SB_PAGEDOWN;
    case VK_HOME: return SB_TOP;
    case VK_END: return SB_BOTTOM;
    default: return 0xFFFF;
  }
}

// ---- Messages ------------------------------------------------------------------------

int SetInfo(HWND hwnd, Bar* b, const SCROLLINFO* si, bool redraw) {
  // Records without the final nTrackPos field are accepted too; anything shorter changes nothing.
  if (!si || si->cbSize < offsetof(SCROLLINFO, nTrackPos)) return b->pos;
  if (si->fMask & SIF_RANGE) {
    b->min = si->nMin;
    b->max = si->nMax;
  }
  if (si->fMask & SIF_PAGE) b->page = si->nPage;
  // A page can't exceed the number of positions: 0 to 99 with page 500 becomes 100. The count is
  // 64-bit, as a full int range has more positions than a UINT can hold.
  if (b->max >= b->min) {
    uint64_t full = static_cast<uint64_t>(static_cast<int64_t>(b->max) - b->min) + 1;
    if (b->page > full) b->page = static_cast<UINT>(full);
  } else {
    b->page = 0;
  }
  if (si->fMask & SIF_POS) b->pos = si->nPos;
  // Done even when no position was given, since a new range or page can leave the old one too
  // high: with 0 to 99 and page 10, position 95 becomes 90.
  b->pos = Clamp(*b, b->pos);
  bool enableChange = false;
  if (si->fMask & (SIF_RANGE | SIF_PAGE)) {
    bool usable = Usable(*b);
    // With SIF_DISABLENOSCROLL a bar with nothing to scroll is disabled and marked, so a later
    // usable range can undo it. Bars disabled by SBM_ENABLE_ARROWS carry no mark and stay
    // disabled.
    if (!usable && (si->fMask & SIF_DISABLENOSCROLL) && b->arrows != ESB_DISABLE_BOTH) {
      b->arrows = ESB_DISABLE_BOTH;
      b->disabledForRange = true;
      enableChange = true;
    } else if (usable && b->disabledForRange) {
      b->arrows = ESB_ENABLE_BOTH;
      b->disabledForRange = false;
      enableChange = true;
    }
  }
  if (redraw || enableChange) Redraw(hwnd);
  return b->pos;
}

// With an alignment style the bar gets the standard thickness at one edge of the given rectangle;
// without one it keeps the rectangle. Right-aligned at x 0 with width 100 and a standard 17, it
// goes to x 83.
void PlaceAtCreation(HWND hwnd, const CREATESTRUCT* cs) {
  DWORD style = static_cast<DWORD>(cs->style);
  int cxv = GetSystemMetrics(SM_CXVSCROLL), cyh = GetSystemMetrics(SM_CYHSCROLL);
  int x = cs->x, y = cs->y, w = cs->cx, h = cs->cy;
  // The kind has to be tested before the alignment, because the alignment styles of the three
  // kinds share the same bit values.
  if (style & (SBS_SIZEBOX | SBS_SIZEGRIP)) {
    if (style & SBS_SIZEBOXTOPLEFTALIGN) {
      w = cxv;
      h = cyh;
    } else if (style & SBS_SIZEBOXBOTTOMRIGHTALIGN) {
      x += w - cxv;
      y += h - cyh;
      w = cxv;
      h = cyh;
    } else {
      return;
    }
  } else if (style & SBS_VERT) {
    if (style & SBS_LEFTALIGN) w = cxv;
    else if (style & SBS_RIGHTALIGN) {
      x += w - cxv;
      w = cxv;
    } else {
      return;
    }
  } else {
    if (style & SBS_TOPALIGN) h = cyh;
    else if (style & SBS_BOTTOMALIGN) {
      y += h - cyh;
      h = cyh;
    } else {
      return;
    }
  }
  SetWindowPos(hwnd, nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK ScrollBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Bar* b = Get(hwnd);
  switch (msg) {
    case WM_NCCREATE:
      SetState(hwnd, new Bar);
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_NCDESTROY:
      delete b;
      // Later messages then find no state and go straight to DefWindowProc.
      SetState(hwnd, nullptr);
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
  if (!b) return DefWindowProc(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_CREATE:
      PlaceAtCreation(hwnd, reinterpret_cast<CREATESTRUCT*>(lParam));
      return 0;
    case WM_DESTROY:
      KillTimer(hwnd, kRepeatTimer);
      return 0;
    case WM_GETDLGCODE:
      // Keeps a dialog from using the arrow keys to move between its controls.
      return DLGC_WANTARROWS;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (dc) Paint(hwnd, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_PRINTCLIENT:
      Paint(hwnd, reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_ENABLE:
    case WM_SIZE:
    case WM_STYLECHANGED:
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      b->focused = msg == WM_SETFOCUS;
      // The key's release will go to another window, so the scroll it started is ended here.
      if (msg == WM_KILLFOCUS && b->keyCode != 0xFFFF) {
        b->keyCode = 0xFFFF;
        Notify(hwnd, SB_ENDSCROLL, 0);
      }
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_SETCURSOR:
      if (SizeBox(hwnd) && LOWORD(lParam) == HTCLIENT) {
        SetCursor(LoadCursor(nullptr, IDC_SIZENWSE));
        return TRUE;
      }
      break;
    case WM_LBUTTONDOWN:
    // The class has CS_DBLCLKS, so every second quick click arrives as a double click and must
    // count as a press as well.
    case WM_LBUTTONDBLCLK:
      Press(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_MOUSEMOVE:
      Drag(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_LBUTTONUP:
      Finish(hwnd);
      return 0;
    case WM_CAPTURECHANGED:
      // Losing the capture in any way ends the press, or the bar would stay pressed and keep
      // repeating.
      if (reinterpret_cast<HWND>(lParam) != hwnd) Finish(hwnd);
      return 0;
    case WM_KEYDOWN: {
      UINT code = KeyCode(wParam);
      if (code == 0xFFFF || SizeBox(hwnd) || Disabled(hwnd, *b)) break;
      b->keyCode = code;
      Notify(hwnd, code, 0);
      return 0;
    }
    case WM_KEYUP:
      if (KeyCode(wParam) != 0xFFFF && b->keyCode != 0xFFFF) {
        b->keyCode = 0xFFFF;
        Notify(hwnd, SB_ENDSCROLL, 0);
        return 0;
      }
      break;
    case SBM_SETPOS: {
      int old = b->pos;
      b->pos = Clamp(*b, static_cast<int>(wParam));
      // During a drag the thumb keeps following the mouse even if the owner sets the position.
      if (!b->tracking) b->trackPos = b->pos;
      if (lParam && b->pos != old) Redraw(hwnd);
      return old;
    }
    case SBM_GETPOS:
      return b->pos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
      int old = b->pos;
      // Only the range is masked, so the page stays. The reply is the position from before any
      // clamping.
      SCROLLINFO si{static_cast<UINT>(sizeof si), SIF_RANGE, static_cast<int>(wParam), static_cast<int>(lParam), 0, 0, 0};
      SetInfo(hwnd, b, &si, msg == SBM_SETRANGEREDRAW);
      return old;
    }
    case SBM_GETRANGE:
      if (wParam) *reinterpret_cast<LPINT>(wParam) = b->min;
      if (lParam) *reinterpret_cast<LPINT>(lParam) = b->max;
      return 0;
    case SBM_ENABLE_ARROWS: {
      UINT arrows = static_cast<UINT>(wParam) & ESB_DISABLE_BOTH;
      if (arrows == b->arrows) return FALSE;
      b->arrows = arrows;
      // The owner's own choice replaces the automatic one, so SetInfo won't undo it.
      b->disabledForRange = false;
      Redraw(hwnd);
      return TRUE;
    }
    case SBM_SETSCROLLINFO:
      return SetInfo(hwnd, b, reinterpret_cast<const SCROLLINFO*>(lParam), wParam != 0);
    case SBM_GETSCROLLINFO: {
      auto* si = reinterpret_cast<SCROLLINFO*>(lParam);
      if (!si || si->cbSize < offsetof(SCROLLINFO, nTrackPos)) return FALSE;
      if (si->fMask & SIF_RANGE) {
        si->nMin = b->min;
        si->nMax = b->max;
      }
      if (si->fMask & SIF_PAGE) si->nPage = b->page;
      if (si->fMask & SIF_POS) si->nPos = b->pos;
      // Written only if the caller's record has the field. This is the full position, not the 16
      // bits that Notify sends.
      if ((si->fMask & SIF_TRACKPOS) && si->cbSize >= sizeof(SCROLLINFO)) si->nTrackPos = b->tracking ? b->trackPos : b->pos;
      return TRUE;
    }
    case SBM_GETSCROLLBARINFO: {
      auto* info = reinterpret_cast<SCROLLBARINFO*>(lParam);
      if (!info || info->cbSize != sizeof(SCROLLBARINFO)) return FALSE;
      Layout l = LayoutOf(hwnd, *b);
      *info = SCROLLBARINFO{};
      info->cbSize = sizeof(SCROLLBARINFO);
      GetWindowRect(hwnd, &info->rcScrollBar);
      info->dxyLineButton = l.arrow;
      // Without a thumb both ends are reported at the start of the track, which makes it empty.
      info->xyThumbTop = l.hasThumb ? l.thumbStart : l.arrow;
      info->xyThumbBottom = l.hasThumb ? l.thumbStart + l.thumbLen : l.arrow;
      if (!IsWindowVisible(hwnd)) info->rgstate[0] |= STATE_SYSTEM_INVISIBLE;
      if (Disabled(hwnd, *b)) info->rgstate[0] |= STATE_SYSTEM_UNAVAILABLE;
      if (b->arrows & ESB_DISABLE_LTUP) info->rgstate[kArrowUp] |= STATE_SYSTEM_UNAVAILABLE;
      if (b->arrows & ESB_DISABLE_RTDN) info->rgstate[kArrowDown] |= STATE_SYSTEM_UNAVAILABLE;
      if (!l.hasThumb) info->rgstate[kThumb] |= STATE_SYSTEM_INVISIBLE;
      if (b->pressed != kNone) info->rgstate[b->pressed] |= STATE_SYSTEM_PRESSED;
      return TRUE;
    }
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// ---- Window scroll bars for the drawing library -------------------------------------------

bool WindowBarState(HWND hwnd, bool vertical, ScrollBarState* out) {
  SCROLLINFO si{static_cast<UINT>(sizeof si), SIF_ALL, 0, 0, 0, 0, 0};
  if (!GetScrollInfo(hwnd, vertical ? SB_VERT : SB_HORZ, &si)) return false;
  SCROLLBARINFO sbi{};
  sbi.cbSize = sizeof sbi;
  GetScrollBarInfo(hwnd, vertical ? OBJID_VSCROLL : OBJID_HSCROLL, &sbi);
  out->min = si.nMin;
  out->max = si.nMax;
  // ScrollBarState has an int page, so larger values are cut to the highest int.
  out->page = static_cast<int>(std::min<UINT>(si.nPage, 0x7FFFFFFF));
  out->pos = si.nTrackPos;  // the thumb follows the mouse while dragged
  out->enabled = !(sbi.rgstate[0] & STATE_SYSTEM_UNAVAILABLE);
  out->visible = !(sbi.rgstate[0] & STATE_SYSTEM_INVISIBLE);
  return true;
}

bool ScrollClientPixels(HWND hwnd, int dx, int dy, const RECT& area) {
  HDC dc = GetDC(hwnd);
  if (!dc) return false;
  // The area is both source and clip, so nothing outside it is drawn over. No update region is
  // asked for, so the uncovered strip is not reported or repainted here.
  BOOL ok = ScrollDC(dc, dx, dy, &area, &area, nullptr, nullptr);
  ReleaseDC(hwnd, dc);
  return ok != FALSE;
}

void Register() {
  RegisterControlClass(WC_SCROLLBAR, ScrollBarProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, 0, IDC_ARROW, nullptr);
  // Hooks the window scroll bars up to the drawing library; both functions are private to this
  // file and are reached through these pointers.
  SetScrollStateSource(&WindowBarState);
  SetClientPixelScroller(&ScrollClientPixels);
}

ControlClassRegistrar g_registrar(&Register);

}  // namespace
}  // namespace platform::ctl
