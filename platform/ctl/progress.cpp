// The progress bar (msctls_progress32): a position within a range shown as a bar of
// blocks (or a smooth bar), horizontal or vertical, or a moving marquee.
#include <algorithm>

#include "ctl_internal.h"
#include "platform/commctrl.h"
#include "platform/wingdi.h"

namespace platform::ctl {
namespace {

// Keeps one Progress record per window and draws the bar from it. ProgressProc creates the record
// at WM_NCCREATE, and the PBM_ handlers change it and call Redraw, which forces a WM_PAINT that
// ends in Paint. Style bits are not cached: Paint, StartMarquee and the timer read them from the
// window again. In marquee mode the timer moves marqueeOffset, and the position and range play no
// part in the drawing.
constexpr UINT_PTR kMarqueeTimer = 1;
constexpr int kGap = 2;           // between blocks
constexpr int kMarqueeBlocks = 5; // blocks of the moving marquee

// Owned by its window: allocated at WM_NCCREATE and deleted at WM_NCDESTROY.
struct Progress {
  HWND hwnd = nullptr;
  int low = 0;
  int high = 100;
  int pos = 0;
  int step = 10;
  // CLR_DEFAULT stays stored as such and becomes a system colour at paint time, so a change of the
  // system colours shows at the next repaint.
  COLORREF bar = CLR_DEFAULT;
  COLORREF bk = CLR_DEFAULT;
  int state = PBST_NORMAL;
  // Remembered even without PBS_MARQUEE; the timer runs only when both the flag and the style are
  // set.
  bool marquee = false;
  UINT marqueeMs = 30;
  int marqueeOffset = 0;  // pixels from the start of the bar
};

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }

// The error and paused states override a colour set with PBM_SETBARCOLOR.
COLORREF BarColor(const Progress& s) {
  if (s.state == PBST_ERROR) return RGB(204, 0, 0);
  if (s.state == PBST_PAUSED) return RGB(204, 170, 0);
  return s.bar == CLR_DEFAULT ? GetSysColor(COLOR_HIGHLIGHT) : s.bar;
}
COLORREF BkColor(const Progress& s) { return s.bk == CLR_DEFAULT ? GetSysColor(COLOR_3DFACE) : s.bk; }

// Length of the filled part along a bar of `length` pixels.
int FilledLength(const Progress& s, int length) {
  // An empty or inverted range shows no bar, and the division below never sees zero.
  if (s.high <= s.low) return 0;
  // The product is formed in 64 bits because position times length can exceed an int. Range 0 to
  // 100, position 50 and 200 pixels give 10000 / 100 = 100 pixels.
  long long num = static_cast<long long>(s.pos - s.low) * length;
  return static_cast<int>(std::clamp<long long>(num / (s.high - s.low), 0, length));
}

void FillColor(HDC dc, const RECT& r, COLORREF c) {
  HBRUSH b = CreateSolidBrush(c);
  FillRect(dc, &r, b);
  DeleteObject(b);
}

void Paint(Progress& s, HDC dc) {
  RECT rc;
  GetClientRect(s.hwnd, &rc);
  FillColor(dc, rc, BkColor(s));
  DWORD style = StyleOf(s.hwnd);
  bool vertical = (style & PBS_VERTICAL) != 0;
  bool smooth = (style & PBS_SMOOTH) != 0;
  RECT area = rc;
  InflateRect(&area, -1, -1);
  if (area.right <= area.left || area.bottom <= area.top) return;
  int length = vertical ? area.bottom - area.top : area.right - area.left;
  int thickness = vertical ? area.right - area.left : area.bottom - area.top;
  // Blocks are two thirds as long as the bar is thick: a thickness of 15 gives 10 pixels.
  int block = std::max(1, MulDiv(thickness, 2, 3));
  COLORREF barColor = BarColor(s);
  HBRUSH brush = CreateSolidBrush(barColor);
  // Segment [from, to) along the bar, measured from its start (left, or bottom when vertical).
  auto fill = [&](int from, int to) {
    // Clamping lets callers pass segments that stick out at either end.
    from = std::clamp(from, 0, length);
    to = std::clamp(to, 0, length);
    if (to <= from) return;
    RECT r = vertical ? RECT{area.left, area.bottom - to, area.right, area.bottom - from}
                      : RECT{area.left + from, area.top, area.left + to, area.bottom};
    FillRect(dc, &r, brush);
  };
  // Blocks are counted from `from`, and the last one is cut at `to`.
  auto blocks = [&](int from, int to) {
    if (smooth) {
      fill(from, to);
      return;
    }
    for (int x = from; x < to; x += block + kGap) fill(x, std::min(x + block, to));
  };
  if (style & PBS_MARQUEE) {
    if (s.marquee) {
      int span = kMarqueeBlocks * (block + kGap);
      // The offset is the leading edge of the marquee. With blocks of 10 the span is 5 * 12 = 60,
      // so offset 24 puts the tail at -36 and pixels 0 to 24 are drawn.
      int start = s.marqueeOffset - span;
      blocks(std::max(start, 0), std::min(s.marqueeOffset, length));
    }
  } else {
    int filled = FilledLength(s, length);
    if (smooth) {
      fill(0, filled);
    } else {
      // Whole blocks up to the filled length; the last one may pass it, never the bar's end.
      for (int x = 0; x < filled; x += block + kGap) fill(x, std::min(x + block, length));
    }
  }
  DeleteObject(brush);
}

// Repaints at once: programs move the bar from loops that pump no messages.
void Redraw(Progress& s) {
  InvalidateRect(s.hwnd, nullptr, FALSE);
  UpdateWindow(s.hwnd);
}

// Returns the previous position, as PBM_SETPOS and PBM_DELTAPOS report it. The min and max keep
// the clamp bounds ordered when the range is inverted.
int SetPos(Progress& s, int value) {
  int old = s.pos;
  value = std::clamp(value, std::min(s.low, s.high), std::max(s.low, s.high));
  if (value != s.pos) {
    s.pos = value;
    Redraw(s);
  }
  return old;
}

LRESULT SetRange(Progress& s, int low, int high) {
  // The reply carries the low 16 bits of each old limit; PBM_GETRANGE gives the full values.
  LRESULT old = MAKELONG(static_cast<WORD>(s.low), static_cast<WORD>(s.high));
  if (low != s.low || high != s.high) {
    s.low = low;
    s.high = high;
    s.pos = std::clamp(s.pos, std::min(low, high), std::max(low, high));
    Redraw(s);
  }
  return old;
}

void StartMarquee(Progress& s, bool on, UINT ms) {
  s.marquee = on;
  // Zero keeps the previous interval; WM_STYLECHANGED relies on this to re-evaluate the timer
  // without changing its speed.
  if (ms) s.marqueeMs = ms;
  KillTimer(s.hwnd, kMarqueeTimer);
  if (on && (StyleOf(s.hwnd) & PBS_MARQUEE)) SetTimer(s.hwnd, kMarqueeTimer, s.marqueeMs, nullptr);
  Redraw(s);
}

LRESULT CALLBACK ProgressProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Progress* s = StateOf<Progress>(hwnd);
  if (!s) {
    if (msg == WM_NCCREATE) {
      s = new Progress;
      s->hwnd = hwnd;
      SetState(hwnd, s);
      // The classic bar sits in a thin sunken frame.
      LONG ex = GetWindowLong(hwnd, GWL_EXSTYLE);
      SetWindowLong(hwnd, GWL_EXSTYLE, (ex & ~(WS_EX_CLIENTEDGE | WS_EX_WINDOWEDGE)) | WS_EX_STATICEDGE);
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
  }
  switch (msg) {
    case WM_NCDESTROY:
      // Cleared before the delete, so a later message finds no record and takes the default path
      // above.
      SetState(hwnd, nullptr);
      delete s;
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      Paint(*s, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_PRINTCLIENT:
      Paint(*s, reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_ERASEBKGND:
      // Paint fills the whole client area itself, so erasing first would only add flicker.
      return 1;
    case WM_TIMER:
      if (wParam == kMarqueeTimer) {
        RECT rc;
        GetClientRect(hwnd, &rc);
        bool vertical = (StyleOf(hwnd) & PBS_VERTICAL) != 0;
        // The 2 matches the one-pixel margin Paint leaves on each side; both places must agree on
        // length and block size.
        int length = vertical ? rc.bottom - rc.top - 2 : rc.right - rc.left - 2;
        int thickness = vertical ? rc.right - rc.left - 2 : rc.bottom - rc.top - 2;
        int block = std::max(1, MulDiv(std::max(thickness, 1), 2, 3));
        int span = kMarqueeBlocks * (block + kGap);
        s->marqueeOffset += block + kGap;
        // Starts over once the tail has left the bar. With length 100, blocks of 10 and span 60,
        // offset 156 still shows the tail at 96, and 168 resets to 0.
        if (s->marqueeOffset - span >= length) s->marqueeOffset = 0;
        Redraw(*s);
      }
      return 0;
    case WM_STYLECHANGED:
      if (wParam == static_cast<WPARAM>(GWL_STYLE)) StartMarquee(*s, s->marquee, 0);
      Redraw(*s);
      return 0;

    case PBM_SETRANGE:
      // The casts to short keep the sign: a low word of 0xFFF6 becomes -10.
      return SetRange(*s, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    case PBM_SETRANGE32:
      return SetRange(*s, static_cast<int>(wParam), static_cast<int>(lParam));
    case PBM_GETRANGE: {
      if (lParam) {
        PBRANGE* r = reinterpret_cast<PBRANGE*>(lParam);
        r->iLow = s->low;
        r->iHigh = s->high;
      }
      return wParam ? s->low : s->high;
    }
    case PBM_SETPOS:
      return SetPos(*s, static_cast<int>(wParam));
    case PBM_DELTAPOS:
      return SetPos(*s, s->pos + static_cast<int>(wParam));
    case PBM_GETPOS:
      return s->pos;
    case PBM_SETSTEP: {
      int old = s->step;
      s->step = static_cast<int>(wParam);
      return old;
    }
    case PBM_GETSTEP:
      return s->step;
    case PBM_STEPIT: {
      int old = s->pos;
      int next = s->pos + s->step;
      // The span is the modulus for wrapping: in 0 to 100, position 95 with step 10 gives 105,
      // which becomes 5.
      int span = s->high - s->low;
      // Past either end the bar starts over from the other.
      if (span > 0 && next > s->high) next = s->low + (next - s->low) % span;
      // The same downwards: position 3 with step -10 gives -7, which becomes 100 - 107 % 100 = 93.
      if (span > 0 && next < s->low) next = s->high - (s->high - next) % span;
      SetPos(*s, next);
      return old;
    }
    case PBM_SETBARCOLOR: {
      COLORREF old = s->bar;
      s->bar = static_cast<COLORREF>(lParam);
      Redraw(*s);
      return old;
    }
    case PBM_GETBARCOLOR:
      return s->bar;
    case PBM_SETBKCOLOR: {
      COLORREF old = s->bk;
      s->bk = static_cast<COLORREF>(lParam);
      Redraw(*s);
      return old;
    }
    case PBM_GETBKCOLOR:
      return s->bk;
    case PBM_SETMARQUEE:
      StartMarquee(*s, wParam != 0, static_cast<UINT>(lParam));
      return TRUE;
    case PBM_SETSTATE: {
      int old = s->state;
      // Other values leave the state as it was; the old state is returned either way.
      if (wParam >= PBST_NORMAL && wParam <= PBST_PAUSED) s->state = static_cast<int>(wParam);
      Redraw(*s);
      return old;
    }
    case PBM_GETSTATE:
      return s->state;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

void Register() {
  RegisterControlClass(PROGRESS_CLASS, ProgressProc, CS_HREDRAW | CS_VREDRAW, 0, IDC_ARROW, nullptr);
}
ControlClassRegistrar g_registrar(Register);

}  // namespace
}  // namespace platform::ctl
