// The up-down control (msctls_updown32): two arrow buttons that step a position within a
// range, optionally kept in a buddy window's text.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ctl_internal.h"
#include "platform/commctrl.h"
#include "platform/wingdi.h"
#include "platform/winres.h"
#include "platform/winnls.h"
#include "platform/wintime.h"

namespace platform::ctl {
namespace {

// Both ids belong to timers on the up-down window itself, and at most one of the two runs during a
// press. The delay timer's own tick also steps, so a held arrow steps at about 0, 500, 600 and 700
// ms.
constexpr UINT_PTR kTimerDelay = 1;   // from the press until repeating starts
constexpr UINT_PTR kTimerRepeat = 2;  // between repeated steps
constexpr UINT kInitialDelayMs = 500;
constexpr UINT kRepeatMs = 100;

enum Arrow { kNone = 0, kIncrement = 1, kDecrement = 2 };

// One instance exists per control window. UpDownProc allocates it on WM_NCCREATE and deletes it on
// WM_NCDESTROY. A mouse press (pressed, inside, stepped) and a key press (keyArrow) are tracked
// apart, but both measure their hold time from pressStart.
struct UpDown {
  HWND hwnd = nullptr;
  HWND buddy = nullptr;
  int lower = 100;  // the classic default range runs from 100 down to 0
  int upper = 0;
  // Changing the range leaves pos alone. Step and the set-position messages are what bring it back
  // between the limits.
  int pos = 0;
  int base = 10;
  // Kept sorted by nSec, because Increment takes the last entry whose time has been reached.
  std::vector<UDACCEL> accel{{0, 1}, {2, 5}, {5, 20}};
  Arrow pressed = kNone;     // arrow held by the mouse
  bool inside = false;       // the cursor is over the held arrow
  bool stepped = false;      // a step happened since the press (SB_ENDSCROLL follows)
  ULONGLONG pressStart = 0;  // tick count when the arrow or key went down
  Arrow keyArrow = kNone;    // arrow held by a key in the buddy
};

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }

// The class name is compared without regard to case, and a class name other than Edit fails the
// test, so a buddy of another class gets its text but no selection message.
bool IsEditClass(HWND hwnd) {
  char cls[32] = {};
  GetClassName(hwnd, cls, sizeof cls);
  return lstrcmpi(cls, "Edit") == 0;
}

// The increment that applies after the arrow has been held for `heldMs`.
int Increment(const UpDown& s, ULONGLONG heldMs) {
  if (s.accel.empty()) return 1;
  // Whole seconds only, rounded down. With the default table 1999 ms counts as 1 second and steps
  // by 1, 2000 ms steps by 5, and 5000 ms steps by 20.
  UINT secs = static_cast<UINT>(heldMs / 1000);
  // The first entry applies from the start of the press, whatever its nSec says.
  int inc = static_cast<int>(s.accel[0].nInc);
  for (size_t i = 1; i < s.accel.size(); ++i)
    if (s.accel[i].nSec <= secs) inc = static_cast<int>(s.accel[i].nInc);
  return inc;
}

// Produces the text WriteBuddy puts in the buddy. Base 16 pads to at least four digits, so 255
// becomes 0x00FF, and takes no separators. ReadBuddy can parse that prefix back because strtol
// accepts 0x in base 16.
std::string FormatPos(const UpDown& s, int value) {
  char buf[40];
  if (s.base == 16) {
    std::snprintf(buf, sizeof buf, "0x%04X", static_cast<unsigned>(value));
    return buf;
  }
  std::snprintf(buf, sizeof buf, "%d", value);
  std::string digits = buf;
  if (StyleOf(s.hwnd) & UDS_NOTHOUSANDS) return digits;
  char sep[8] = ",";
  GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, sep, sizeof sep);
  bool negative = digits[0] == '-';
  // The sign is set aside before grouping. Counted as a digit it would turn -123 into "-,123".
  std::string body = negative ? digits.substr(1) : digits;
  std::string out;
  int n = static_cast<int>(body.size());
  for (int i = 0; i < n; ++i) {
    // A separator goes in wherever a multiple of three digits remains. For 1234567, n is 7, so it
    // lands before i = 1 (six left) and i = 4 (three left), giving 1,234,567.
    if (i > 0 && (n - i) % 3 == 0) out += sep;
    out += body[i];
  }
  return negative ? "-" + out : out;
}

// Reads the buddy's text as a number; false when it holds none or one outside the range.
bool ReadBuddy(UpDown& s) {
  // Without UDS_SETBUDDYINT the buddy's text has no tie to the position, so it is neither read
  // here nor written by WriteBuddy.
  if (!s.buddy || !IsWindow(s.buddy) || !(StyleOf(s.hwnd) & UDS_SETBUDDYINT)) return false;
  int len = GetWindowTextLength(s.buddy);
  std::string text(static_cast<size_t>(len) + 1, '\0');
  GetWindowText(s.buddy, text.data(), len + 1);
  // Cuts the buffer at the first terminator, which drops the extra byte and whatever lies beyond
  // the text actually returned.
  text.resize(std::strlen(text.c_str()));
  char sep[8] = ",";
  GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, sep, sizeof sep);
  std::string clean;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ' ') continue;
    if (s.base == 10 && sep[0] && text.compare(i, std::strlen(sep), sep) == 0) {
      // The separator may be several bytes long. One less than its length is added because the
      // loop's own ++i supplies the last step.
      i += std::strlen(sep) - 1;
      continue;
    }
    clean += text[i];
  }
  if (clean.empty()) return false;
  char* end = nullptr;
  long value = std::strtol(clean.c_str(), &end, s.base == 16 ? 16 : 10);
  // Trailing characters reject the whole text: "12a" leaves end at the a, and the stored position
  // stays as it was.
  if (!end || *end) return false;
  // The limits may be given in either order, as in the default 100 to 0, so they are sorted before
  // the comparison.
  int lo = std::min(s.lower, s.upper), hi = std::max(s.lower, s.upper);
  if (value < lo || value > hi) return false;
  s.pos = static_cast<int>(value);
  return true;
}

// Pushes pos into the buddy's text. It does nothing without a live buddy or without
// UDS_SETBUDDYINT, so callers need not test for either.
void WriteBuddy(UpDown& s) {
  if (!s.buddy || !IsWindow(s.buddy) || !(StyleOf(s.hwnd) & UDS_SETBUDDYINT)) return;
  std::string text = FormatPos(s, s.pos);
  char old[64] = {};
  GetWindowText(s.buddy, old, sizeof old);
  // Text that already matches is not set again, which spares the buddy a needless change. The
  // selection below is renewed either way.
  if (text != old) SetWindowText(s.buddy, text.c_str());
  if (IsEditClass(s.buddy)) SendMessage(s.buddy, EM_SETSEL, 0, -1);
}

int Clamp(const UpDown& s, int value) {
  int lo = std::min(s.lower, s.upper), hi = std::max(s.lower, s.upper);
  return std::clamp(value, lo, hi);
}

void SendScroll(UpDown& s, int code) {
  HWND parent = GetParent(s.hwnd);
  if (!parent) return;
  UINT msg = (StyleOf(s.hwnd) & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
  // The message has room for only 16 bits of position: 70000 arrives as 4464. The full value is
  // available through UDM_GETPOS32.
  SendMessage(parent, msg, MAKEWPARAM(code, static_cast<WORD>(s.pos)), reinterpret_cast<LPARAM>(s.hwnd));
}

// One step of `arrow`: UDN_DELTAPOS (which may refuse it), the new position, the buddy's
// text, then the scroll message to the parent.
void Step(UpDown& s, Arrow arrow, int increment) {
  if (arrow == kNone || !IsWindowEnabled(s.hwnd)) return;
  // Takes in a number typed since the last step, so stepping continues from what the user sees. If
  // the text is unusable, pos keeps its last value.
  ReadBuddy(s);
  int direction = arrow == kIncrement ? 1 : -1;
  // With the default range (lower 100, upper 0) the increment arrow gives a delta of -1, so 50
  // becomes 49.
  if (s.lower > s.upper) direction = -direction;  // toward the upper limit
  NMUPDOWN nm{};
  nm.iPos = s.pos;
  nm.iDelta = direction * increment;
  // The handle is copied because the parent may destroy the control while handling the
  // notification. That deletes s, so the check afterwards must not go through it.
  HWND self = s.hwnd;
  if (NotifyParent(self, &nm.hdr, UDN_DELTAPOS)) return;
  if (!IsWindow(self)) return;
  int lo = std::min(s.lower, s.upper), hi = std::max(s.lower, s.upper);
  // Uses nm.iDelta, not the computed increment, so a parent that edits the delta changes the step.
  // The 64-bit sum cannot overflow near the int limits.
  long long next = static_cast<long long>(s.pos) + nm.iDelta;
  if (next < lo || next > hi) {
    // Wrapping lands on the opposite limit and does not carry the excess: in a range of 0 to 10, 9
    // plus 5 gives 0, not 3.
    if (StyleOf(self) & UDS_WRAP)
      next = next < lo ? hi : lo;
    else
      next = std::clamp<long long>(next, lo, hi);
  }
  // At a limit the position may stay the same. The text is then not rewritten, but the step still
  // counts and the parent still gets its scroll message.
  bool changed = next != s.pos;
  s.pos = static_cast<int>(next);
  if (changed) WriteBuddy(s);
  s.stepped = true;
  SendScroll(s, SB_THUMBPOSITION);
}

// Splits the client area in two for both hit testing and painting, so the two agree. An odd pixel
// goes to the second half: a height of 21 gives the upper arrow 10 rows and the lower one 11.
void ArrowRects(HWND hwnd, RECT* inc, RECT* dec) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  if (StyleOf(hwnd) & UDS_HORZ) {
    int mid = (rc.left + rc.right) / 2;
    *dec = RECT{rc.left, rc.top, mid, rc.bottom};
    *inc = RECT{mid, rc.top, rc.right, rc.bottom};
  } else {
    int mid = (rc.top + rc.bottom) / 2;
    *inc = RECT{rc.left, rc.top, rc.right, mid};
    *dec = RECT{rc.left, mid, rc.right, rc.bottom};
  }
}

// PtInRect leaves out the right and bottom edges, so a point on the dividing line belongs to
// exactly one arrow. Points outside the client area yield kNone, which mouse tracking under
// capture relies on.
Arrow ArrowAt(HWND hwnd, POINT pt) {
  RECT inc, dec;
  ArrowRects(hwnd, &inc, &dec);
  if (PtInRect(&inc, pt)) return kIncrement;
  if (PtInRect(&dec, pt)) return kDecrement;
  return kNone;
}

bool BuddyHasEdge(HWND buddy) {
  return buddy && (GetWindowLong(buddy, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
}
bool BuddyHasBorder(HWND buddy) { return buddy && (StyleOf(buddy) & WS_BORDER); }

// Draws the complete control from the current state. Since it fills the whole client area first,
// WM_ERASEBKGND can report the background as done.
void Paint(UpDown& s, HDC dc) {
  RECT rc;
  GetClientRect(s.hwnd, &rc);
  FillRect(dc, &rc, GetSysColorBrush(COLOR_BTNFACE));
  DWORD style = StyleOf(s.hwnd);
  bool aligned = s.buddy && IsWindow(s.buddy) && (style & (UDS_ALIGNLEFT | UDS_ALIGNRIGHT));
  RECT inner = rc;
  if (aligned) {
    // Continue the buddy's border around the arrows so the pair reads as one field.
    UINT sides = BF_TOP | BF_BOTTOM | ((style & UDS_ALIGNLEFT) ? BF_LEFT : BF_RIGHT);
    if (BuddyHasEdge(s.buddy)) {
      // BF_ADJUST shrinks inner by the border just drawn, and the arrow rectangles are clipped to
      // it below so they do not paint over that border.
      DrawEdge(dc, &inner, EDGE_SUNKEN, sides | BF_ADJUST);
    } else if (BuddyHasBorder(s.buddy)) {
      DrawEdge(dc, &inner, BDR_SUNKENOUTER, sides | BF_FLAT | BF_MONO | BF_ADJUST);
    }
  }
  bool enabled = IsWindowEnabled(s.hwnd) != FALSE;
  int lo = std::min(s.lower, s.upper), hi = std::max(s.lower, s.upper);
  RECT inc, dec;
  ArrowRects(s.hwnd, &inc, &dec);
  IntersectRect(&inc, &inc, &inner);
  IntersectRect(&dec, &dec, &inner);
  bool horz = (style & UDS_HORZ) != 0;
  UINT incKind = horz ? DFCS_SCROLLRIGHT : DFCS_SCROLLUP;
  UINT decKind = horz ? DFCS_SCROLLLEFT : DFCS_SCROLLDOWN;
  UINT incState = incKind, decState = decKind;
  // A range with a single value leaves nowhere to step, so both arrows look disabled even when the
  // window is enabled.
  if (!enabled || lo == hi) {
    incState |= DFCS_INACTIVE;
    decState |= DFCS_INACTIVE;
  }
  // A mouse-held arrow pops up when the cursor leaves it, while a key-held arrow below stays
  // pushed until EndKey.
  if (s.pressed == kIncrement && s.inside) incState |= DFCS_PUSHED;
  if (s.pressed == kDecrement && s.inside) decState |= DFCS_PUSHED;
  if (s.keyArrow == kIncrement) incState |= DFCS_PUSHED;
  if (s.keyArrow == kDecrement) decState |= DFCS_PUSHED;
  DrawFrameControl(dc, &inc, DFC_SCROLL, incState);
  DrawFrameControl(dc, &dec, DFC_SCROLL, decState);
}

// Places the up-down beside its buddy and narrows the buddy by the up-down's width.
void AlignToBuddy(UpDown& s) {
  DWORD style = StyleOf(s.hwnd);
  if (!s.buddy || !IsWindow(s.buddy) || !(style & (UDS_ALIGNLEFT | UDS_ALIGNRIGHT))) return;
  HWND parent = GetParent(s.hwnd);
  RECT br;
  GetWindowRect(s.buddy, &br);
  // GetWindowRect gives screen coordinates, but SetWindowPos places a child in its parent's client
  // coordinates.
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&br), 2);
  RECT mine;
  GetWindowRect(s.hwnd, &mine);
  int width = mine.right - mine.left;
  if (width <= 0) width = GetSystemMetrics(SM_CXVSCROLL);
  int overlap = (BuddyHasEdge(s.buddy) || BuddyHasBorder(s.buddy)) ? 2 : 0;
  // The overlap lets the up-down cover the buddy's 2-pixel border. The minimum keeps the buddy's
  // width from going negative when it is narrower than the control.
  int shrink = std::min(width - overlap, static_cast<int>(br.right - br.left));
  int height = br.bottom - br.top;
  if (style & UDS_ALIGNLEFT) {
    int x = br.left;
    SetWindowPos(s.buddy, nullptr, br.left + shrink, br.top, br.right - br.left - shrink, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(s.hwnd, nullptr, x, br.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    int buddyWidth = br.right - br.left - shrink;
    SetWindowPos(s.buddy, nullptr, 0, 0, buddyWidth, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The pair keeps the buddy's original extent. For a bordered buddy from 100 to 200 and a width
    // of 16, shrink is 14: the buddy ends at 186 and the up-down runs from 184 to 200.
    SetWindowPos(s.hwnd, nullptr, br.left + buddyWidth - overlap, br.top, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

LRESULT CALLBACK BuddyProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR ref);

// The up-down's handle serves as the subclass id, so several up-downs can hook one window and each
// removes only its own hook.
void Unhook(UpDown& s) {
  if (s.buddy && IsWindow(s.buddy)) RemoveWindowSubclass(s.buddy, BuddyProc, reinterpret_cast<UINT_PTR>(s.hwnd));
}

HWND SetBuddy(UpDown& s, HWND buddy) {
  HWND old = s.buddy;
  // Must run before s.buddy is replaced, because Unhook finds the window to release through that
  // field.
  Unhook(s);
  s.buddy = (buddy && IsWindow(buddy)) ? buddy : nullptr;
  if (s.buddy) {
    // The reference data is the window handle, not the state pointer. BuddyProc looks the state up
    // afresh on each message, so it does not follow a pointer to state already deleted.
    SetWindowSubclass(s.buddy, BuddyProc, reinterpret_cast<UINT_PTR>(s.hwnd), reinterpret_cast<DWORD_PTR>(s.hwnd));
    AlignToBuddy(s);
  }
  InvalidateRect(s.hwnd, nullptr, TRUE);
  return old;
}

// Ends a key hold and reports SB_ENDSCROLL once; with no key held it does nothing, so the key-up
// and focus-loss paths may both call it.
void EndKey(UpDown& s) {
  if (s.keyArrow == kNone) return;
  s.keyArrow = kNone;
  InvalidateRect(s.hwnd, nullptr, FALSE);
  SendScroll(s, SB_ENDSCROLL);
}

// Arrow keys held in the buddy (or the up-down itself) step like a held arrow button.
bool HandleKey(UpDown& s, UINT msg, WPARAM vk, LPARAM lParam) {
  // Returning false lets the caller pass the key on to its default handling, so an ordinary buddy
  // keeps its own use of the arrow keys.
  if (!(StyleOf(s.hwnd) & UDS_ARROWKEYS) || !IsWindowEnabled(s.hwnd)) return false;
  if (vk != VK_UP && vk != VK_DOWN) return false;
  Arrow arrow = vk == VK_UP ? kIncrement : kDecrement;
  if (msg == WM_KEYUP) {
    EndKey(s);
    return true;
  }
  // Bit 30 of lParam says the key was already down, which marks an auto-repeat. Only a fresh press
  // or a change of arrow restarts the clock, so a held key speeds up through the same table as the
  // mouse.
  bool repeat = (lParam & (1 << 30)) != 0;
  if (!repeat || s.keyArrow != arrow) s.pressStart = GetTickCount64();
  if (s.keyArrow != arrow) {
    s.keyArrow = arrow;
    InvalidateRect(s.hwnd, nullptr, FALSE);
  }
  Step(s, arrow, Increment(s, GetTickCount64() - s.pressStart));
  return true;
}

LRESULT CALLBACK BuddyProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR ref) {
  HWND ud = reinterpret_cast<HWND>(ref);
  UpDown* s = IsWindow(ud) ? StateOf<UpDown>(ud) : nullptr;
  if (s && s->buddy == hwnd) {
    switch (msg) {
      case WM_KEYDOWN:
      case WM_KEYUP:
        if (HandleKey(*s, msg, wParam, lParam)) return 0;
        break;
      case WM_MOUSEWHEEL: {
        if (!(StyleOf(ud) & UDS_ARROWKEYS)) break;
        // A delta of 240 is two notches, hence two separate steps of 1 with a notification each.
        // The acceleration table plays no part.
        int notches = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
        // Each step notifies the parent, which may destroy the up-down, so its existence is
        // checked again before every further use of s.
        for (int i = 0; i < std::abs(notches) && IsWindow(ud); ++i) Step(*s, notches > 0 ? kIncrement : kDecrement, 1);
        if (IsWindow(ud) && notches) SendScroll(*s, SB_ENDSCROLL);
        return 0;
      }
      case WM_NCDESTROY:
        RemoveWindowSubclass(hwnd, BuddyProc, reinterpret_cast<UINT_PTR>(ud));
        // Forgets the dying buddy so that later calls do not use its handle. The message still
        // goes on to DefSubclassProc.
        s->buddy = nullptr;
        break;
    }
  }
  return DefSubclassProc(hwnd, msg, wParam, lParam);
}

void EndPress(UpDown& s) {
  if (s.pressed == kNone) return;
  KillTimer(s.hwnd, kTimerDelay);
  KillTimer(s.hwnd, kTimerRepeat);
  // Saved first because the fields are cleared before ReleaseCapture, which sends
  // WM_CAPTURECHANGED back into this function. With pressed already kNone, that nested call
  // returns at once and SB_ENDSCROLL goes out only once.
  bool stepped = s.stepped;
  s.pressed = kNone;
  s.inside = false;
  s.stepped = false;
  InvalidateRect(s.hwnd, nullptr, FALSE);
  if (GetCapture() == s.hwnd) ReleaseCapture();
  // Sent last, since the parent may destroy the control in reply and nothing after this touches s.
  if (stepped) SendScroll(s, SB_ENDSCROLL);
}

LRESULT CALLBACK UpDownProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  UpDown* s = StateOf<UpDown>(hwnd);
  if (!s) {
    // Messages that arrive before WM_NCCREATE, or after the state is gone, find no state and get
    // default handling.
    if (msg == WM_NCCREATE) {
      s = new UpDown;
      s->hwnd = hwnd;
      SetState(hwnd, s);
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
  }
  switch (msg) {
    case WM_CREATE:
      // Takes the window just before this one in the Z order as the buddy.
      if (StyleOf(hwnd) & UDS_AUTOBUDDY) SetBuddy(*s, GetWindow(hwnd, GW_HWNDPREV));
      return 0;
    case WM_DESTROY:
      Unhook(*s);
      s->buddy = nullptr;
      return 0;
    case WM_NCDESTROY:
      // The link is cleared before the delete, so a message sent during or after the default
      // handling cannot reach freed state.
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
      return 1;
    case WM_ENABLE:
      // Disabling the control in mid-press stops its timers and releases the capture.
      if (!wParam) EndPress(*s);
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
    // The second press of a fast pair can arrive as a double-click. Handling both alike keeps
    // rapid clicking from losing steps.
    case WM_LBUTTONDBLCLK: {
      if (!IsWindowEnabled(hwnd)) return 0;
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      Arrow arrow = ArrowAt(hwnd, pt);
      if (arrow == kNone) return 0;
      if (s->buddy && IsWindow(s->buddy) && GetFocus() != s->buddy) SetFocus(s->buddy);
      SetCapture(hwnd);
      // The press state is set up before Step, because handlers run by that step may end the press
      // and must find it complete.
      s->pressed = arrow;
      s->inside = true;
      s->stepped = false;
      s->pressStart = GetTickCount64();
      InvalidateRect(hwnd, nullptr, FALSE);
      Step(*s, arrow, Increment(*s, 0));
      // If the first step led to the control being destroyed or the press ended, no timer may
      // start. The IsWindow test comes first because s is gone with the window.
      if (IsWindow(hwnd) && s->pressed != kNone) SetTimer(hwnd, kTimerDelay, kInitialDelayMs, nullptr);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (s->pressed != kNone) {
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // Under capture the cursor may roam outside the window. Leaving the arrow only pauses the
        // stepping, and the hold time goes on counting, so on return the increment may be larger.
        bool inside = ArrowAt(hwnd, pt) == s->pressed;
        if (inside != s->inside) {
          s->inside = inside;
          InvalidateRect(hwnd, nullptr, FALSE);
        }
      }
      return 0;
    case WM_LBUTTONUP:
      EndPress(*s);
      return 0;
    case WM_CAPTURECHANGED:
      if (reinterpret_cast<HWND>(lParam) != hwnd) EndPress(*s);
      return 0;
    case WM_TIMER:
      if (wParam == kTimerDelay) {
        // Windows timers repeat, so the delay timer is killed on its first tick and the faster one
        // takes over.
        KillTimer(hwnd, kTimerDelay);
        if (s->pressed != kNone) SetTimer(hwnd, kTimerRepeat, kRepeatMs, nullptr);
      }
      if ((wParam == kTimerDelay || wParam == kTimerRepeat) && s->pressed != kNone && s->inside)
        Step(*s, s->pressed, Increment(*s, GetTickCount64() - s->pressStart));
      return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
      if (HandleKey(*s, msg, wParam, lParam)) return 0;
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_KILLFOCUS:
      // Once the up-down has lost the focus, the key-up goes to another window, so the hold ends
      // here.
      EndKey(*s);
      return 0;

    case UDM_SETRANGE:
      // The upper limit is in the low word and the lower limit in the high word. The cast to short
      // restores negative limits: 0xFFFF becomes -1.
      s->upper = static_cast<short>(LOWORD(lParam));
      s->lower = static_cast<short>(HIWORD(lParam));
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case UDM_GETRANGE:
      return MAKELONG(static_cast<short>(s->upper), static_cast<short>(s->lower));
    case UDM_SETRANGE32:
      s->lower = static_cast<int>(wParam);
      s->upper = static_cast<int>(lParam);
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case UDM_GETRANGE32:
      if (wParam) *reinterpret_cast<int*>(wParam) = s->lower;
      if (lParam) *reinterpret_cast<int*>(lParam) = s->upper;
      return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
      // Reads the buddy first so that the position returned as the old one includes what the user
      // had typed.
      ReadBuddy(*s);
      int old = s->pos;
      int value = msg == UDM_SETPOS ? static_cast<short>(LOWORD(lParam)) : static_cast<int>(lParam);
      s->pos = Clamp(*s, value);
      WriteBuddy(*s);
      // The 16-bit form returns the old position with a zero high half, so -1 comes back as 65535
      // and the caller must narrow it to short.
      return msg == UDM_SETPOS ? static_cast<LRESULT>(static_cast<WORD>(old)) : old;
    }
    case UDM_GETPOS: {
      // An unreadable or out-of-range text is an error only when the control really maintains a
      // buddy's text. The high word is then 1 and the low word holds the last good position.
      bool ok = ReadBuddy(*s) || !(StyleOf(hwnd) & UDS_SETBUDDYINT) || !s->buddy;
      return MAKELONG(static_cast<short>(s->pos), ok ? 0 : 1);
    }
    case UDM_GETPOS32: {
      bool ok = ReadBuddy(*s) || !(StyleOf(hwnd) & UDS_SETBUDDYINT) || !s->buddy;
      if (lParam) *reinterpret_cast<BOOL*>(lParam) = ok ? FALSE : TRUE;
      return s->pos;
    }
    case UDM_SETBUDDY:
      return reinterpret_cast<LRESULT>(SetBuddy(*s, reinterpret_cast<HWND>(wParam)));
    case UDM_GETBUDDY:
      return reinterpret_cast<LRESULT>(s->buddy);
    case UDM_SETACCEL: {
      const UDACCEL* in = reinterpret_cast<const UDACCEL*>(lParam);
      if (!in || wParam == 0) return FALSE;
      s->accel.assign(in, in + wParam);
      // Increment depends on ascending times. The sort is stable, so of two entries with the same
      // nSec the one given later wins.
      std::stable_sort(s->accel.begin(), s->accel.end(),
                       [](const UDACCEL& a, const UDACCEL& b) { return a.nSec < b.nSec; });
      return TRUE;
    }
    case UDM_GETACCEL: {
      UDACCEL* out = reinterpret_cast<UDACCEL*>(lParam);
      size_t n = std::min<size_t>(wParam, s->accel.size());
      if (out)
        for (size_t i = 0; i < n; ++i) out[i] = s->accel[i];
      // Returns the full table size, not the number copied, so a caller can pass a null buffer to
      // learn how much room it needs.
      return static_cast<LRESULT>(s->accel.size());
    }
    case UDM_SETBASE: {
      if (wParam != 10 && wParam != 16) return 0;
      int old = s->base;
      s->base = static_cast<int>(wParam);
      // Rewrites the buddy's text in the new base. An unsupported base returns 0 and changes
      // nothing.
      if (old != s->base) WriteBuddy(*s);
      return old;
    }
    case UDM_GETBASE:
      return s->base;
    case UDM_SETUNICODEFORMAT:
    case UDM_GETUNICODEFORMAT:
      return FALSE;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

void Register() {
  RegisterControlClass(UPDOWN_CLASS, UpDownProc, CS_HREDRAW | CS_VREDRAW, 0, IDC_ARROW, nullptr);
}
ControlClassRegistrar g_registrar(Register);

}  // namespace
}  // namespace platform::ctl

HWND WINAPI CreateUpDownControl(DWORD style, int x, int y, int cx, int cy, HWND parent, int id, HINSTANCE instance,
                                HWND buddy, int upper, int lower, int pos) {
  HWND hwnd = CreateWindowEx(0, UPDOWN_CLASS, nullptr, style, x, y, cx, cy, parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
  if (!hwnd) return nullptr;
  // The range must come before the position, which is clamped to it: under the default 100 to 0
  // range a starting position of 500 would end up as 100.
  SendMessage(hwnd, UDM_SETRANGE32, static_cast<WPARAM>(lower), upper);
  // A null buddy sends nothing, so one chosen through UDS_AUTOBUDDY during creation stays in
  // place.
  if (buddy) SendMessage(hwnd, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy), 0);
  // Sent last so that the buddy, by now attached, receives the starting position as its text.
  SendMessage(hwnd, UDM_SETPOS32, 0, pos);
  return hwnd;
}
