// Tool tips (tooltips_class32): a pop-up that shows a tool's text when the mouse rests on
// the tool, on the layer's timers; tracking tips placed by their owner; balloon tips.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "comctl_basic_internal.h"
#include "platform/winnls.h"
#include "platform/winres.h"

namespace platform::ctl {
namespace {

constexpr UINT_PTR kTimerShow = 1;     // the initial (or reshow) delay ran out
constexpr UINT_PTR kTimerAutopop = 2;  // the tip has shown long enough
constexpr UINT_PTR kTimerWatch = 3;    // watches the cursor leave the tool
// The poll catches a mouse that goes to a window which relays no messages; without it a pending or
// visible tip would wait for a WM_MOUSEMOVE that may not come.
constexpr UINT kWatchMs = 100;
constexpr int kPadX = 3, kPadY = 2;  // between the border and the text
constexpr int kBalloonPad = 8;
constexpr int kStem = 13;            // height of a balloon's stem
constexpr int kStemAt = 16;          // the stem's tip from the balloon's left edge
constexpr int kCursorGap = 20;       // tips show this far below the cursor

// A private copy of the caller's TOOLINFO. The pair hwnd and id is its identity (see Find).
// SetText leaves at most one text source active: text, callback or resource.
struct Tool {
  UINT flags = 0;
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  RECT rect{};
  HINSTANCE hinst = nullptr;
  std::string text;
  bool callback = false;
  UINT resource = 0;  // string resource id, or 0
  LPARAM lParam = 0;
};

// Waiting means the show timer runs for Tip::current, Showing that its tip is up. Popped means the
// tip was sent away, or had no text, while the mouse may still rest on the tool; Hover ignores
// that same tool until the mouse has been elsewhere. Tracking tips leave the state at Idle, since
// the mouse does not drive them.
enum class State { Idle, Waiting, Showing, Popped };

// One per tip window, created in WM_NCCREATE and deleted in WM_NCDESTROY. A notification runs the
// owner's code, which may destroy the window and this record with it. Code that goes on after
// SendNotify therefore keeps the handle in a local and tests IsWindow before it touches the record
// again.
struct Tip {
  HWND hwnd = nullptr;
  std::vector<Tool> tools;
  bool active = true;
  State state = State::Idle;
  // This and shown are indexes into tools, with -1 for none. RemoveTool must correct both when the
  // vector shifts. They can differ: current is set as soon as the delay starts, shown once there
  // is text to display.
  int current = -1;  // the tool under the mouse
  int shown = -1;    // the tool whose text shows
  // Milliseconds. SetDelay replaces these during WM_NCCREATE with values derived from the
  // double-click time; a double-click time of 500 gives just these numbers.
  UINT initial = 500, autopop = 5000, reshow = 100;
  bool initialSet = false, autopopSet = false, reshowSet = false;
  COLORREF bk = CLR_DEFAULT, fg = CLR_DEFAULT;
  // Negative means no limit. From 0 up, DrawFlags switches to word breaking, and TextBlock wraps
  // at the width when it is above 0.
  int maxWidth = -1;
  RECT margin{0, 0, 0, 0};
  HFONT font = nullptr;
  std::string title;
  int titleIcon = TTI_NONE;
  bool tracking = false;
  POINT trackPos{0, 0};
  // Kept so that Paint can redraw without asking a callback tool's owner again.
  std::string text;   // the text that shows
  // In the tip window's own coordinates. Place sets it along with stemUp, and ApplyBalloonShape
  // reads both, so placing has to come first.
  POINT stemPoint{0, 0};
  bool stemUp = true;
};

LRESULT CALLBACK RelayProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR ref);

bool Balloon(const Tip& s) { return (StyleBits(s.hwnd) & TTS_BALLOON) != 0; }

// With TTF_IDISHWND the id is itself the handle of the tool's window, and hwnd is the window that
// gets the notifications.
HWND SubclassTarget(const Tool& t) { return (t.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(t.id) : t.hwnd; }

void Subclass(Tip& s, const Tool& t) {
  HWND target = SubclassTarget(t);
  // The tip's handle serves as the subclass id, so several tips can hook one window side by side.
  // A second tool of the same tip on that window reuses the one hook instead of adding another,
  // and messages are not relayed twice.
  if ((t.flags & TTF_SUBCLASS) && target && IsWindow(target))
    SetWindowSubclass(target, RelayProc, reinterpret_cast<UINT_PTR>(s.hwnd), reinterpret_cast<DWORD_PTR>(s.hwnd));
}

void Unsubclass(Tip& s, const Tool& t, int except) {
  HWND target = SubclassTarget(t);
  if (!(t.flags & TTF_SUBCLASS) || !target || !IsWindow(target)) return;
  // Tools of one tip share a hook per window, so it may go only when no other tool needs it. With
  // two TTF_SUBCLASS rectangles on one window, dropping the first finds the second here and
  // returns with the hook in place. `except` is the index of the tool that is leaving, which must
  // not count as a user.
  for (int i = 0; i < static_cast<int>(s.tools.size()); ++i) {
    if (i == except) continue;
    const Tool& o = s.tools[i];
    if ((o.flags & TTF_SUBCLASS) && SubclassTarget(o) == target) return;
  }
  RemoveWindowSubclass(target, RelayProc, reinterpret_cast<UINT_PTR>(s.hwnd));
}

int Find(const Tip& s, HWND hwnd, UINT_PTR id) {
  for (int i = 0; i < static_cast<int>(s.tools.size()); ++i)
    if (s.tools[i].hwnd == hwnd && s.tools[i].id == id) return i;
  return -1;
}

// Accepts any record of at least the V1 size, which ends before lParam. Code that reads lParam
// must check for the V2 size itself, as FromInfo does.
const TOOLINFO* CheckInfo(LPARAM lParam) {
  const TOOLINFO* ti = reinterpret_cast<const TOOLINFO*>(lParam);
  if (!ti || ti->cbSize < TTTOOLINFOA_V1_SIZE) return nullptr;
  return ti;
}

void SetText(Tool& t, LPSTR text) {
  t.callback = false;
  t.resource = 0;
  t.text.clear();
  // This test has to precede the plain string case: LPSTR_TEXTCALLBACK is a marker with all bits
  // set, not a readable address. IS_INTRESOURCE covers values that fit in 16 bits, which are
  // string ids.
  if (text == LPSTR_TEXTCALLBACK)
    t.callback = true;
  else if (text && IS_INTRESOURCE(text))
    t.resource = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(text));
  else if (text)
    t.text = text;
}

void FromInfo(Tool& t, const TOOLINFO& ti) {
  t.flags = ti.uFlags;
  t.hwnd = ti.hwnd;
  t.id = ti.uId;
  t.rect = ti.rect;
  t.hinst = ti.hinst;
  SetText(t, ti.lpszText);
  t.lParam = ti.cbSize >= TTTOOLINFOA_V2_SIZE ? ti.lParam : 0;
}

std::string LoadText(HINSTANCE hinst, UINT id) {
  // Zeroed, so that a failed load gives an empty string, which Show treats as nothing to show.
  // Longer resources are cut to 1023 characters.
  char buf[1024] = {};
  LoadString(hinst, id, buf, sizeof buf);
  return buf;
}

// Copies the tool into the caller's record; the text goes into its buffer when it has one.
void ToInfo(const Tool& t, TOOLINFO* ti, size_t textRoom) {
  ti->uFlags = t.flags;
  ti->hwnd = t.hwnd;
  ti->uId = t.id;
  ti->rect = t.rect;
  ti->hinst = t.hinst;
  // A V1 record ends before this field, and writing it would overrun the caller's memory.
  if (ti->cbSize >= TTTOOLINFOA_V2_SIZE) ti->lParam = t.lParam;
  if (t.callback) {
    // Only the marker is handed back; the owner is not asked for its text here.
    ti->lpszText = LPSTR_TEXTCALLBACK;
  } else if (ti->lpszText && !IS_INTRESOURCE(ti->lpszText) && ti->lpszText != LPSTR_TEXTCALLBACK && textRoom) {
    std::string text = t.resource ? LoadText(t.hinst, t.resource) : t.text;
    lstrcpyn(ti->lpszText, text.c_str(), static_cast<int>(textRoom));
  }
}

// The text to show: the tool's own, its string resource, or the owner's answer.
std::string ToolText(Tip& s, int index) {
  Tool& t = s.tools[index];
  if (!t.callback) return t.resource ? LoadText(t.hinst, t.resource) : t.text;
  NMTTDISPINFOA di{};
  // The owner may write into szText or point lpszText at a string or resource id of its own;
  // starting at szText makes both work.
  di.lpszText = di.szText;
  di.hinst = t.hinst;
  di.uFlags = t.flags;
  di.lParam = t.lParam;
  HWND self = s.hwnd;
  SendNotify(t.hwnd, self, t.id, &di.hdr, TTN_GETDISPINFOA);
  // The owner may have destroyed the tip or deleted tools while it answered. The reference t may
  // dangle by now, so the code below goes through the index again.
  if (!IsWindow(self) || index >= static_cast<int>(s.tools.size())) return std::string();
  std::string text;
  if (di.lpszText && IS_INTRESOURCE(di.lpszText))
    text = LoadText(di.hinst, static_cast<UINT>(reinterpret_cast<ULONG_PTR>(di.lpszText)));
  else if (di.lpszText && di.lpszText != LPSTR_TEXTCALLBACK)
    text = di.lpszText;
  // The owner asked for its answer to be kept: the tool becomes a plain text tool and later calls
  // return the stored string without a notification.
  if (di.uFlags & TTF_DI_SETITEM) {
    s.tools[index].callback = false;
    s.tools[index].text = text;
  }
  return text;
}

bool ToolCanShow(const Tip& s, const Tool& t) {
  if (!s.active) return false;
  // Without this style a tip appears only while the tool's top-level window is the active one. A
  // tool with no hwnd then has no owner to compare and never passes.
  if (StyleBits(s.hwnd) & TTS_ALWAYSTIP) return true;
  HWND owner = t.hwnd ? GetAncestor(t.hwnd, GA_ROOT) : nullptr;
  return owner && GetActiveWindow() == owner;
}

// The tool under a point of `hwnd`'s client area (tracking tools never answer the mouse).
int ToolAt(const Tip& s, HWND hwnd, POINT pt) {
  // The first match wins, so where rectangles overlap the tool added earlier answers. PtInRect
  // leaves out the right and bottom edges: a rectangle from 0 to 10 contains x = 9 but not x = 10.
  for (int i = 0; i < static_cast<int>(s.tools.size()); ++i) {
    const Tool& t = s.tools[i];
    if (t.flags & TTF_TRACK) continue;
    if (t.flags & TTF_IDISHWND) {
      if (reinterpret_cast<HWND>(t.id) == hwnd) return i;
    } else if (t.hwnd == hwnd && PtInRect(&t.rect, pt)) {
      return i;
    }
  }
  return -1;
}

int ToolUnderCursor(const Tip& s) {
  POINT pt;
  GetCursorPos(&pt);
  HWND under = WindowFromPoint(pt);
  if (!under || under == s.hwnd) return -1;
  // Climbs from the window under the cursor to its parents, so a tool set on a dialog is found
  // even when a child control lies under the mouse. The point is converted afresh for each window
  // because tool rectangles are in client coordinates.
  for (HWND w = under; w; w = GetParent(w)) {
    POINT local = pt;
    ScreenToClient(w, &local);
    int i = ToolAt(s, w, local);
    if (i >= 0) return i;
    // Past a window that is not a child, GetParent would return its owner, which is a separate
    // window and not the surroundings of this one.
    if (!(GetWindowLong(w, GWL_STYLE) & WS_CHILD)) break;
  }
  return -1;
}

UINT DrawFlags(const Tip& s) {
  // TextBlock and Paint both take their flags from here; if they differed, the text would not fit
  // the size measured for it.
  UINT f = (StyleBits(s.hwnd) & TTS_NOPREFIX) ? DT_NOPREFIX : DT_HIDEPREFIX;
  if (s.maxWidth >= 0 || Balloon(s))
    f |= DT_WORDBREAK;
  else
    f |= DT_SINGLELINE;
  return f | DT_LEFT | DT_EXPANDTABS;
}

int Pad(const Tip& s, bool vertical) {
  if (Balloon(s)) return kBalloonPad;
  return vertical ? kPadY : kPadX;
}

// Returns a new font that the caller must delete, after selecting another font into the DC.
HFONT BoldFont(HFONT base) {
  LOGFONTA lf{};
  GetObject(base, sizeof lf, &lf);
  lf.lfWeight = FW_BOLD;
  return CreateFontIndirect(&lf);
}

// Size of the text block (title and text) for the current text.
SIZE TextBlock(const Tip& s, const std::string& text, int* titleHeight) {
  HDC dc = GetDC(s.hwnd);
  HFONT font = ControlFont(s.font);
  HGDIOBJ old = SelectObject(dc, font);
  // The width limit for the text. A plain tip with maxWidth -1 gets 0 and so the practically
  // endless 0x7FFF below; a balloon with no limit set wraps at 300; a maxWidth of 200 wraps at
  // 200.
  int wrap = s.maxWidth >= 0 ? s.maxWidth : (Balloon(s) ? 300 : 0);
  RECT r{0, 0, wrap > 0 ? wrap : 0x7FFF, 0};
  if (!text.empty()) {
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r, DrawFlags(s) | DT_CALCRECT);
  } else {
    // With nothing measured, r.right would still hold the wrap limit and make the tip 300 or 32767
    // pixels wide.
    r.right = 0;
  }
  SIZE size{r.right - r.left, r.bottom - r.top};
  *titleHeight = 0;
  if (!s.title.empty()) {
    HFONT bold = BoldFont(font);
    SelectObject(dc, bold);
    RECT t{0, 0, 0x7FFF, 0};
    DrawText(dc, s.title.c_str(), static_cast<int>(s.title.size()), &t, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
    // Room for the icon plus a gap of 4, the same step Paint takes before it draws the title. The
    // title is measured on a single line and can make the block wider than maxWidth.
    int iconW = s.titleIcon != TTI_NONE ? GetSystemMetrics(SM_CXSMICON) + 4 : 0;
    *titleHeight = std::max<int>(t.bottom - t.top, s.titleIcon != TTI_NONE ? GetSystemMetrics(SM_CYSMICON) : 0) + 4;
    size.cx = std::max<LONG>(size.cx, t.right - t.left + iconW);
    size.cy += *titleHeight;
    // The bold font must be out of the DC before it is deleted.
    SelectObject(dc, font);
    DeleteObject(bold);
  }
  SelectObject(dc, old);
  ReleaseDC(s.hwnd, dc);
  return size;
}

// Window size for a text block (the reverse of TTM_ADJUSTRECT's text rectangle).
SIZE WindowSize(const Tip& s, SIZE block) {
  // The final 2 is a one pixel border on each side. A plain 100 by 13 block without margins gives
  // 100 + 6 + 2 = 108 by 13 + 4 + 2 = 19; in a balloon it gives 118 by 31 + 13 = 44. Paint's text
  // rectangle takes off the same amounts, so the two must change together.
  int cx = block.cx + 2 * Pad(s, false) + s.margin.left + s.margin.right + 2;
  int cy = block.cy + 2 * Pad(s, true) + s.margin.top + s.margin.bottom + 2;
  if (Balloon(s)) cy += kStem;
  return SIZE{cx, cy};
}

RECT WorkAreaAt(POINT pt) {
  MONITORINFO mi{};
  mi.cbSize = sizeof mi;
  // The nearest monitor is used, so a point that lies off every screen still gets a work area.
  HMONITOR mon = MonitorFromPoint(pt, MONITOR_DEFAULTTONEAREST);
  if (mon && GetMonitorInfo(mon, &mi)) return mi.rcWork;
  return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

void ApplyBalloonShape(Tip& s, SIZE size) {
  int bodyTop = s.stemUp ? kStem : 0;
  int bodyBottom = s.stemUp ? size.cy : size.cy - kStem;
  HRGN body = CreateRoundRectRgn(0, bodyTop, size.cx + 1, bodyBottom + 1, 16, 16);
  // When Place had to shift the balloon to stay on the monitor, the point can fall outside its
  // width; the stem is then pinned to the nearest edge.
  int sx = std::clamp<int>(s.stemPoint.x, 0, size.cx - 1);
  POINT stem[3];
  if (s.stemUp) {
    // The stem's base overlaps the body by a pixel so the regions join, and stays 8 pixels off the
    // sides, clear of the rounded corners. For a balloon 200 wide with the point at x = 16, the
    // triangle is (16, 0), (29, 14), (16, 14).
    stem[0] = POINT{sx, 0};
    stem[1] = POINT{std::min<int>(sx + kStem, size.cx - 8), bodyTop + 1};
    stem[2] = POINT{std::max(sx, 8), bodyTop + 1};
  } else {
    stem[0] = POINT{sx, size.cy};
    stem[1] = POINT{std::min<int>(sx + kStem, size.cx - 8), bodyBottom - 1};
    stem[2] = POINT{std::max(sx, 8), bodyBottom - 1};
  }
  HRGN tri = CreatePolygonRgn(stem, 3, WINDING);
  CombineRgn(body, body, tri, RGN_OR);
  DeleteObject(tri);
  // On success the system owns the region, so body must not be deleted or used afterwards.
  SetWindowRgn(s.hwnd, body, FALSE);
}

// Places a tip of `size` for a point: below it (or above when the screen ends), kept on the
// monitor; a balloon puts its stem on the point.
POINT Place(Tip& s, SIZE size, POINT at, bool center, bool below) {
  RECT work = WorkAreaAt(at);
  POINT p{center ? at.x - size.cx / 2 : at.x, at.y};
  if (Balloon(s)) {
    p.x = at.x - kStemAt;
    s.stemUp = true;
    p.y = at.y;
    // No room below, so the balloon flips above the point. With the work area ending at 1040, a
    // height of 44 and the point at 1010, 1054 is too low; the top becomes 966 and the stem's end
    // sits on 1010.
    if (p.y + size.cy > work.bottom) {
      s.stemUp = false;
      p.y = at.y - size.cy;
    }
  } else if (below && p.y + size.cy > work.bottom) {
    // Show passes a point already kCursorGap below the cursor, so taking the gap off again puts
    // the bottom edge at the cursor. Cursor 1030 gives at.y 1050; a 19 high tip would end at 1069,
    // past 1040, so it goes to 1050 - 19 - 20 = 1011 and ends at 1030.
    p.y = at.y - size.cy - kCursorGap;
  }
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp
  // requires. A tip larger than the work area lines up with its left or top edge.
  p.x = std::clamp<LONG>(p.x, work.left, std::max<LONG>(work.left, work.right - size.cx));
  p.y = std::clamp<LONG>(p.y, work.top, std::max<LONG>(work.top, work.bottom - size.cy));
  // Taken after the clamping, so the stem still aims at the requested point when the window was
  // moved sideways.
  s.stemPoint = POINT{at.x - p.x, s.stemUp ? 0 : size.cy};
  return p;
}

// Hides the tip and tells its tool; false when the tool's window destroyed the tip meanwhile.
bool Hide(Tip& s) {
  KillTimer(s.hwnd, kTimerAutopop);
  if (s.shown < 0) return true;
  int shown = s.shown;
  // Cleared before the notification, so a call that comes back in from the owner finds no tip
  // showing and does not send TTN_POP twice.
  s.shown = -1;
  HWND self = s.hwnd;
  ShowWindow(self, SW_HIDE);
  if (shown < static_cast<int>(s.tools.size())) {
    NMHDR hdr{};
    const Tool& t = s.tools[shown];
    SendNotify(t.hwnd, self, t.id, &hdr, TTN_POP);
  }
  return IsWindow(self) != FALSE;
}

// Shows tool `index`'s tip. `at` is where a tracking tip goes (screen), or null to place the
// tip below the cursor (or centred below the tool with TTF_CENTERTIP).
bool Show(Tip& s, int index, const POINT* at) {
  HWND self = s.hwnd;
  std::string text = ToolText(s, index);
  // ToolText may have run the owner's code, so both the window and the index are checked before
  // the record is used.
  if (!IsWindow(self) || index >= static_cast<int>(s.tools.size())) return false;
  if (text.empty()) return false;
  // Moving to another tool sends the old one its TTN_POP first. Showing the same tool again leaves
  // the window up and just updates it.
  if (s.shown >= 0 && s.shown != index && !Hide(s)) return false;
  s.text = text;
  s.shown = index;
  int titleHeight = 0;
  SIZE size = WindowSize(s, TextBlock(s, text, &titleHeight));
  const Tool& t = s.tools[index];
  POINT where;
  if (at) {
    // The owner's position is taken as it is, without keeping the tip on the monitor, and a
    // balloon's stem goes to its top left corner.
    if (t.flags & TTF_ABSOLUTE) {
      where = *at;
      s.stemPoint = POINT{0, 0};
      s.stemUp = true;
    } else {
      where = Place(s, size, *at, (t.flags & TTF_CENTERTIP) != 0, false);
    }
  } else if (t.flags & TTF_CENTERTIP) {
    RECT tr = t.rect;
    // For a window tool the whole client area counts and the stored rectangle is ignored, as in
    // ToolAt.
    if (t.flags & TTF_IDISHWND) GetClientRect(reinterpret_cast<HWND>(t.id), &tr);
    HWND owner = (t.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(t.id) : t.hwnd;
    MapWindowPoints(owner, nullptr, reinterpret_cast<POINT*>(&tr), 2);
    where = Place(s, size, POINT{(tr.left + tr.right) / 2, tr.bottom}, true, true);
  } else {
    POINT cursor;
    GetCursorPos(&cursor);
    if (Balloon(s))
      where = Place(s, size, cursor, false, true);
    else
      where = Place(s, size, POINT{cursor.x, cursor.y + kCursorGap}, false, true);
  }
  // Sized and placed without being shown, so TTN_SHOW reaches the owner before the tip appears.
  // The second SetWindowPos shows it with SWP_NOMOVE and SWP_NOSIZE, which keeps any position the
  // owner chose in between.
  SetWindowPos(self, HWND_TOPMOST, where.x, where.y, size.cx, size.cy, SWP_NOACTIVATE);
  if (Balloon(s)) ApplyBalloonShape(s, size);
  NMHDR hdr{};
  SendNotify(t.hwnd, self, t.id, &hdr, TTN_SHOW);  // an owner may move the tip itself
  if (!IsWindow(self)) return false;
  SetWindowPos(self, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  InvalidateRect(self, nullptr, TRUE);
  // A tracking tip stays until its owner ends it, so it gets no time limit. Setting the timer
  // again for a visible tip restarts the count.
  if (!at) SetTimer(self, kTimerAutopop, s.autopop, nullptr);
  return true;
}

// The mouse is now over tool `index` (or none).
void Hover(Tip& s, int index) {
  if (s.tracking) return;
  if (index >= 0 && !ToolCanShow(s, s.tools[index])) index = -1;
  // Moving within one tool must not restart its delay, and this is also what keeps a popped tip
  // from coming back while the mouse stays on the tool.
  if (index == s.current) return;
  // Read before the state is overwritten below. Going straight from a visible tip to another tool
  // uses the short reshow delay, for example 100 ms instead of 500; coming from a popped tip uses
  // the full initial delay.
  bool fromShowing = s.state == State::Showing;
  if (s.shown >= 0 && !Hide(s)) return;
  KillTimer(s.hwnd, kTimerShow);
  s.current = index;
  if (index < 0) {
    s.state = State::Idle;
    KillTimer(s.hwnd, kTimerWatch);
    return;
  }
  s.state = State::Waiting;
  SetTimer(s.hwnd, kTimerShow, fromShowing ? s.reshow : s.initial, nullptr);
  SetTimer(s.hwnd, kTimerWatch, kWatchMs, nullptr);
}

void Pop(Tip& s) {
  KillTimer(s.hwnd, kTimerShow);
  if (!Hide(s)) return;
  // current stays set, so Hover sees the same tool and does not start a new delay. Idle is left
  // alone because there is no tool to remember.
  if (s.state == State::Waiting || s.state == State::Showing) s.state = State::Popped;
}

void Relay(Tip& s, const MSG& m) {
  if (s.tracking) return;
  switch (m.message) {
    case WM_MOUSEMOVE: {
      POINT pt{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
      Hover(s, ToolAt(s, m.hwnd, pt));
      break;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
      // A press cancels even a tip that is still waiting, while a release matters only once the
      // tip shows.
      if (m.message == WM_LBUTTONUP || m.message == WM_RBUTTONUP || m.message == WM_MBUTTONUP) {
        if (s.state == State::Showing) Pop(s);
      } else {
        Pop(s);
      }
      break;
    case WM_MOUSELEAVE:
      Hover(s, -1);
      break;
  }
}

void RemoveTool(Tip& s, int i) {
  // Must run while the tool is still in the list, since Hide reads it to send TTN_POP. False means
  // the owner destroyed the tip, and the record is gone.
  if (i == s.shown && !Hide(s)) return;
  if (i == s.current) {
    KillTimer(s.hwnd, kTimerShow);
    s.current = -1;
    s.state = State::Idle;
  }
  Unsubclass(s, s.tools[i], i);
  s.tools.erase(s.tools.begin() + i);
  // Indexes behind the erased tool move down by one: with tool 2 removed, a shown of 4 becomes 3.
  // An index equal to i was already reset to -1 above, so it needs no case here.
  auto fix = [i](int& v) {
    if (v > i) --v;
  };
  fix(s.shown);
  fix(s.current);
}

COLORREF BkColor(const Tip& s) { return s.bk == CLR_DEFAULT ? GetSysColor(COLOR_INFOBK) : s.bk; }
COLORREF FgColor(const Tip& s) { return s.fg == CLR_DEFAULT ? GetSysColor(COLOR_INFOTEXT) : s.fg; }

void Paint(Tip& s, HDC dc) {
  RECT rc;
  GetClientRect(s.hwnd, &rc);
  COLORREF bk = BkColor(s), fg = FgColor(s);
  RECT body = rc;
  if (Balloon(s)) {
    FillSolid(dc, rc, bk);
    // GetWindowRgn copies into an existing region, so an empty one has to be made first. Its
    // outline is then framed so that the border follows the corners and the stem.
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    if (GetWindowRgn(s.hwnd, rgn) != ERROR) {
      HBRUSH frame = CreateSolidBrush(fg);
      FrameRgn(dc, rgn, frame, 1, 1);
      DeleteObject(frame);
    }
    DeleteObject(rgn);
    if (s.stemUp)
      body.top += kStem;
    else
      body.bottom -= kStem;
  } else {
    FillSolid(dc, rc, bk);
    HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
    FrameRect(dc, &rc, frame);
    DeleteObject(frame);
  }
  // The text area is what remains of the body, without the stem, after the border, padding and
  // margin that WindowSize added.
  RECT text{body.left + 1 + Pad(s, false) + s.margin.left, body.top + 1 + Pad(s, true) + s.margin.top,
            body.right - 1 - Pad(s, false) - s.margin.right, body.bottom - 1 - Pad(s, true) - s.margin.bottom};
  HFONT font = ControlFont(s.font);
  HGDIOBJ old = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, fg);
  if (!s.title.empty()) {
    int x = text.left;
    if (s.titleIcon != TTI_NONE) {
      LPCSTR icons[] = {nullptr, IDI_INFORMATION, IDI_WARNING, IDI_ERROR};
      // The range check guards the table index; a titleIcon outside it draws no icon.
      HICON icon = s.titleIcon >= TTI_INFO && s.titleIcon <= TTI_ERROR ? LoadIcon(nullptr, icons[s.titleIcon]) : nullptr;
      if (icon) {
        DrawIconEx(dc, x, text.top, icon, GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0, nullptr,
                   DI_NORMAL);
        x += GetSystemMetrics(SM_CXSMICON) + 4;
      }
    }
    HFONT bold = BoldFont(font);
    SelectObject(dc, bold);
    RECT t{x, text.top, text.right, text.bottom};
    DrawText(dc, s.title.c_str(), static_cast<int>(s.title.size()), &t, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
    // The same formula as in TextBlock, gap included. If only one of them changed, the text below
    // the title would be cut off or leave a gap.
    int th = std::max<int>(t.bottom - t.top, s.titleIcon != TTI_NONE ? GetSystemMetrics(SM_CYSMICON) : 0) + 4;
    // DT_CALCRECT shrank the rectangle to the measured title; the full width is restored before
    // the drawing call.
    t.right = text.right;
    DrawText(dc, s.title.c_str(), static_cast<int>(s.title.size()), &t, DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, font);
    DeleteObject(bold);
    text.top += th;
  }
  DrawText(dc, s.text.c_str(), static_cast<int>(s.text.size()), &text, DrawFlags(s));
  SelectObject(dc, old);
}

void SetDelay(Tip& s, WPARAM which, int ms) {
  UINT dbl = GetDoubleClickTime();
  switch (which) {
    case TTDT_AUTOMATIC:
      // A negative time restores the defaults from the double-click time. Otherwise all three
      // follow from one value: 300 gives an initial delay of 300, an autopop time of 3000 and a
      // reshow delay of 60.
      if (ms < 0) {
        s.initial = dbl;
        s.autopop = dbl * 10;
        s.reshow = dbl / 5;
      } else {
        s.initial = static_cast<UINT>(ms);
        s.autopop = static_cast<UINT>(ms) * 10;
        s.reshow = static_cast<UINT>(ms) / 5;
      }
      break;
    case TTDT_INITIAL:
      s.initial = ms < 0 ? dbl : static_cast<UINT>(ms);
      break;
    case TTDT_AUTOPOP:
      s.autopop = ms < 0 ? dbl * 10 : static_cast<UINT>(ms);
      break;
    case TTDT_RESHOW:
      s.reshow = ms < 0 ? dbl / 5 : static_cast<UINT>(ms);
      break;
  }
}

void Refresh(Tip& s) {
  if (s.shown < 0) return;
  int index = s.shown;
  if (s.tracking) {
    // Passed as a copy, so that an owner who moves the tip during Show's notifications does not
    // change the point being used.
    POINT at = s.trackPos;
    Show(s, index, &at);
  } else {
    RECT wr;
    GetWindowRect(s.hwnd, &wr);
    std::string text = ToolText(s, index);
    if (!IsWindow(s.hwnd) || s.shown < 0) return;
    s.text = text;
    int titleHeight;
    SIZE size = WindowSize(s, TextBlock(s, text, &titleHeight));
    // A hover tip grows or shrinks from its top left corner. It is not placed again and its
    // autopop timer runs on, unlike when it goes through Show.
    SetWindowPos(s.hwnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (Balloon(s)) ApplyBalloonShape(s, size);
    InvalidateRect(s.hwnd, nullptr, TRUE);
  }
}

LRESULT CALLBACK TipProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Tip* s = StateOf<Tip>(hwnd);
  // Messages can arrive before WM_NCCREATE and after WM_NCDESTROY, when there is no record; they
  // get the default handling.
  if (!s) {
    if (msg == WM_NCCREATE) {
      s = new Tip;
      s->hwnd = hwnd;
      SetState(hwnd, s);
      // A tip is always a pop-up of its own, drawn with its own border.
      LONG style = GetWindowLong(hwnd, GWL_STYLE);
      SetWindowLong(hwnd, GWL_STYLE, (style & ~(WS_CHILD | WS_BORDER | WS_CAPTION | WS_THICKFRAME)) | WS_POPUP);
      LONG ex = GetWindowLong(hwnd, GWL_EXSTYLE);
      SetWindowLong(hwnd, GWL_EXSTYLE, (ex & ~(WS_EX_CLIENTEDGE | WS_EX_WINDOWEDGE)) | WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
      SetDelay(*s, TTDT_AUTOMATIC, -1);
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
  }
  switch (msg) {
    case WM_DESTROY:
      for (int i = 0; i < static_cast<int>(s->tools.size()); ++i) Unsubclass(*s, s->tools[i], -1);
      return 0;
    case WM_NCDESTROY:
      // Detached before the delete, so that a later message cannot find the freed record.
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
    case WM_SETFONT:
      s->font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam)) Refresh(*s);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s->font);
    case WM_MOUSEACTIVATE:
      // A click on the tip must not take activation from the owner's window, which ToolCanShow
      // relies on.
      return MA_NOACTIVATE;
    case WM_NCHITTEST:
      if (s->shown >= 0 && (s->tools[s->shown].flags & TTF_TRANSPARENT)) return HTTRANSPARENT;
      return HTCLIENT;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      // The mouse on the tip itself sends it away.
      if (!s->tracking) Pop(*s);
      return 0;
    case WM_TIMER:
      switch (wParam) {
        case kTimerShow:
          // Windows timers repeat, so each delay is stopped on its first tick.
          KillTimer(hwnd, kTimerShow);
          // The mouse may have left during the delay without any message being relayed, so its
          // real position is checked before showing.
          if (s->state == State::Waiting && s->current >= 0 && s->current == ToolUnderCursor(*s)) {
            if (Show(*s, s->current, nullptr)) s->state = State::Showing;
            else if (IsWindow(hwnd)) s->state = State::Popped;
          }
          return 0;
        case kTimerAutopop:
          KillTimer(hwnd, kTimerAutopop);
          if (!s->tracking) Pop(*s);
          return 0;
        case kTimerWatch:
          if (!s->tracking && s->current >= 0 && ToolUnderCursor(*s) != s->current) Hover(*s, ToolUnderCursor(*s));
          if (s->current < 0) KillTimer(hwnd, kTimerWatch);
          return 0;
      }
      return 0;

    case TTM_ACTIVATE:
      s->active = wParam != 0;
      if (!s->active) {
        Pop(*s);
        if (!IsWindow(hwnd)) return 0;
        s->current = -1;
        s->state = State::Idle;
        if (s->tracking) {
          s->tracking = false;
          Hide(*s);
        }
      }
      return 0;
    case TTM_SETDELAYTIME:
      // The cast to short keeps the sign: a low word of 0xFFFF becomes -1 and asks for the
      // default. The longest delay that can be set this way is 32767 ms.
      SetDelay(*s, wParam, static_cast<short>(LOWORD(lParam)));
      return 0;
    case TTM_GETDELAYTIME:
      switch (wParam) {
        case TTDT_INITIAL:
          return s->initial;
        case TTDT_AUTOPOP:
          return s->autopop;
        case TTDT_RESHOW:
          return s->reshow;
      }
      return 0;
    case TTM_ADDTOOLA: {
      const TOOLINFO* ti = CheckInfo(lParam);
      if (!ti) return FALSE;
      Tool t;
      FromInfo(t, *ti);
      int existing = Find(*s, t.hwnd, t.id);
      if (existing >= 0) {
        // Must come before the overwrite, because the old flags and window decide which hook to
        // drop. Replacing in place keeps the indexes of the other tools valid.
        Unsubclass(*s, s->tools[existing], existing);
        s->tools[existing] = t;
      } else {
        s->tools.push_back(t);
      }
      Subclass(*s, t);
      return TRUE;
    }
    case TTM_DELTOOLA: {
      const TOOLINFO* ti = CheckInfo(lParam);
      if (!ti) return 0;
      int i = Find(*s, ti->hwnd, ti->uId);
      if (i >= 0) RemoveTool(*s, i);
      return 0;
    }
    case TTM_NEWTOOLRECTA: {
      const TOOLINFO* ti = CheckInfo(lParam);
      if (!ti) return 0;
      int i = Find(*s, ti->hwnd, ti->uId);
      if (i >= 0) s->tools[i].rect = ti->rect;
      return 0;
    }
    case TTM_RELAYEVENT:
      if (lParam) Relay(*s, *reinterpret_cast<const MSG*>(lParam));
      return 0;
    case TTM_GETTOOLINFOA: {
      TOOLINFO* ti = reinterpret_cast<TOOLINFO*>(lParam);
      if (!ti || ti->cbSize < TTTOOLINFOA_V1_SIZE) return FALSE;
      int i = Find(*s, ti->hwnd, ti->uId);
      if (i < 0) return FALSE;
      // The message carries no buffer size, so the text is limited to 80 characters with its
      // terminator.
      ToInfo(s->tools[i], ti, 80);
      return TRUE;
    }
    case TTM_SETTOOLINFOA: {
      const TOOLINFO* ti = CheckInfo(lParam);
      if (!ti) return 0;
      int i = Find(*s, ti->hwnd, ti->uId);
      if (i < 0) return 0;
      // The old flags and window are needed here, before FromInfo replaces them; Subclass then
      // hooks whatever the new record names.
      Unsubclass(*s, s->tools[i], i);
      FromInfo(s->tools[i], *ti);
      Subclass(*s, s->tools[i]);
      if (i == s->shown) Refresh(*s);
      return 0;
    }
    case TTM_HITTESTA: {
      TTHITTESTINFO* hi = reinterpret_cast<TTHITTESTINFO*>(lParam);
      if (!hi) return FALSE;
      int i = ToolAt(*s, hi->hwnd, hi->pt);
      if (i < 0) return FALSE;
      if (hi->ti.cbSize >= TTTOOLINFOA_V1_SIZE) ToInfo(s->tools[i], &hi->ti, 80);
      return TRUE;
    }
    case TTM_GETTEXTA: {
      TOOLINFO* ti = reinterpret_cast<TOOLINFO*>(lParam);
      if (!ti || !ti->lpszText) return 0;
      int i = Find(*s, ti->hwnd, ti->uId);
      if (i < 0) {
        ti->lpszText[0] = 0;
        return 0;
      }
      std::string text = ToolText(*s, i);
      // wParam gives the room in characters, terminator included; 0 falls back to 80.
      size_t room = wParam ? wParam : 80;
      lstrcpyn(ti->lpszText, text.c_str(), static_cast<int>(room));
      return 0;
    }
    case TTM_UPDATETIPTEXTA: {
      const TOOLINFO* ti = CheckInfo(lParam);
      if (!ti) return 0;
      int i = Find(*s, ti->hwnd, ti->uId);
      if (i < 0) return 0;
      s->tools[i].hinst = ti->hinst;
      SetText(s->tools[i], ti->lpszText);
      if (i == s->shown) Refresh(*s);
      return 0;
    }
    case TTM_UPDATE:
      Refresh(*s);
      return 0;
    case TTM_GETTOOLCOUNT:
      return static_cast<LRESULT>(s->tools.size());
    case TTM_ENUMTOOLSA: {
      TOOLINFO* ti = reinterpret_cast<TOOLINFO*>(lParam);
      if (wParam >= s->tools.size()) return FALSE;
      if (ti && ti->cbSize >= TTTOOLINFOA_V1_SIZE) ToInfo(s->tools[wParam], ti, 80);
      return TRUE;
    }
    case TTM_GETCURRENTTOOLA: {
      if (s->shown < 0) return FALSE;
      TOOLINFO* ti = reinterpret_cast<TOOLINFO*>(lParam);
      if (ti && ti->cbSize >= TTTOOLINFOA_V1_SIZE) ToInfo(s->tools[s->shown], ti, 80);
      return TRUE;
    }
    case TTM_WINDOWFROMPOINT: {
      const POINT* pt = reinterpret_cast<const POINT*>(lParam);
      return pt ? reinterpret_cast<LRESULT>(WindowFromPoint(*pt)) : 0;
    }
    case TTM_TRACKACTIVATE: {
      if (!wParam) {
        if (s->tracking) {
          s->tracking = false;
          Hide(*s);
        }
        return 0;
      }
      const TOOLINFO* ti = CheckInfo(lParam);
      if (!ti) return 0;
      int i = Find(*s, ti->hwnd, ti->uId);
      if (i < 0 || !(s->tools[i].flags & TTF_TRACK) || !s->active) return 0;
      KillTimer(hwnd, kTimerShow);
      if (s->shown >= 0 && s->shown != i) Hide(*s);
      // Set before Show, so that mouse messages which arrive while the owner handles notifications
      // are ignored by Hover and Relay.
      s->tracking = true;
      s->state = State::Idle;
      POINT at = s->trackPos;
      // Without text there is nothing to track, and leaving the flag on would keep hover tips from
      // working.
      if (!Show(*s, i, &at) && IsWindow(hwnd)) s->tracking = false;
      return 0;
    }
    case TTM_TRACKPOSITION:
      // Remembered even when no tip shows, so an owner can set the position first and activate
      // afterwards. The macros keep the sign, which monitors left of or above the primary one
      // need.
      s->trackPos = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      if (s->tracking && s->shown >= 0) {
        const Tool& t = s->tools[s->shown];
        RECT wr;
        GetWindowRect(hwnd, &wr);
        // Moving uses the window's present size, so the owner is not asked for the text at each
        // step.
        SIZE size{wr.right - wr.left, wr.bottom - wr.top};
        POINT where = s->trackPos;
        if (!(t.flags & TTF_ABSOLUTE)) where = Place(*s, size, s->trackPos, (t.flags & TTF_CENTERTIP) != 0, false);
        SetWindowPos(hwnd, nullptr, where.x, where.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      return 0;
    case TTM_SETTIPBKCOLOR:
      s->bk = static_cast<COLORREF>(wParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case TTM_SETTIPTEXTCOLOR:
      s->fg = static_cast<COLORREF>(wParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case TTM_GETTIPBKCOLOR:
      return BkColor(*s);
    case TTM_GETTIPTEXTCOLOR:
      return FgColor(*s);
    case TTM_SETMAXTIPWIDTH: {
      int old = s->maxWidth;
      // Takes effect the next time a text is measured; a visible tip keeps its size until then.
      s->maxWidth = static_cast<int>(lParam);
      return old;
    }
    case TTM_GETMAXTIPWIDTH:
      return s->maxWidth;
    case TTM_SETMARGIN:
      if (lParam) s->margin = *reinterpret_cast<const RECT*>(lParam);
      return 0;
    case TTM_GETMARGIN:
      if (lParam) *reinterpret_cast<RECT*>(lParam) = s->margin;
      return 0;
    case TTM_POP:
      if (s->tracking) {
        s->tracking = false;
        Hide(*s);
      } else {
        Pop(*s);
      }
      return 0;
    case TTM_POPUP: {
      int i = ToolUnderCursor(*s);
      // With no tool under the cursor, the last hovered one is used. There is no delay, and a
      // failed Show leaves the state as it was.
      if (i < 0) i = s->current;
      if (i < 0 || !s->active) return 0;
      KillTimer(hwnd, kTimerShow);
      s->current = i;
      if (Show(*s, i, nullptr)) {
        s->state = State::Showing;
        SetTimer(hwnd, kTimerWatch, kWatchMs, nullptr);
      }
      return 0;
    }
    case TTM_GETBUBBLESIZE: {
      const TOOLINFO* ti = CheckInfo(lParam);
      if (!ti) return 0;
      int i = Find(*s, ti->hwnd, ti->uId);
      if (i < 0) return 0;
      int titleHeight;
      SIZE size = WindowSize(*s, TextBlock(*s, ToolText(*s, i), &titleHeight));
      return MAKELONG(size.cx, size.cy);
    }
    case TTM_ADJUSTRECT: {
      RECT* r = reinterpret_cast<RECT*>(lParam);
      if (!r) return FALSE;
      int dx = 1 + Pad(*s, false), dy = 1 + Pad(*s, true);
      // Nonzero turns a text rectangle into a window rectangle, zero does the reverse. For a plain
      // tip without margins dx is 4 and dy is 3, so (10, 10, 110, 23) grows to (6, 7, 114, 26),
      // which is the 108 by 19 that WindowSize gives.
      if (wParam) {
        r->left -= dx + s->margin.left;
        r->right += dx + s->margin.right;
        r->top -= dy + s->margin.top;
        r->bottom += dy + s->margin.bottom;
      } else {
        r->left += dx + s->margin.left;
        r->right -= dx + s->margin.right;
        r->top += dy + s->margin.top;
        r->bottom -= dy + s->margin.bottom;
      }
      return TRUE;
    }
    case TTM_SETTITLEA:
      s->title = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
      s->titleIcon = static_cast<int>(wParam);
      Refresh(*s);
      return TRUE;
    case TTM_GETTITLE: {
      TTGETTITLE* gt = reinterpret_cast<TTGETTITLE*>(lParam);
      if (!gt) return 0;
      gt->uTitleBitmap = static_cast<UINT>(s->titleIcon);
      if (gt->pszTitle && gt->cch) {
        // The length of -1 converts the terminator too. A title that does not fit makes the call
        // return 0, and the caller gets an empty string rather than a partial one.
        int n = MultiByteToWideChar(CP_ACP, 0, s->title.c_str(), -1, gt->pszTitle, static_cast<int>(gt->cch));
        if (n <= 0) gt->pszTitle[0] = 0;
        gt->pszTitle[gt->cch - 1] = 0;
      }
      return 0;
    }
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Hands the mouse messages of a TTF_SUBCLASS tool's window to its tip.
LRESULT CALLBACK RelayProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR ref) {
  HWND tip = reinterpret_cast<HWND>(ref);
  if ((msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) || msg == WM_MOUSELEAVE || msg == WM_NCMOUSEMOVE ||
      msg == WM_NCLBUTTONDOWN) {
    // The hook can outlive the tip, so the handle is checked on each message.
    if (IsWindow(tip)) {
      MSG m{};
      m.hwnd = hwnd;
      m.message = msg;
      m.wParam = wParam;
      m.lParam = lParam;
      m.time = static_cast<DWORD>(GetMessageTime());
      GetCursorPos(&m.pt);
      // Sent, not posted, so the tip reacts before the tool's window handles the message. The
      // message still goes on to DefSubclassProc below; relaying does not consume it.
      SendMessage(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
    }
  } else if (msg == WM_NCDESTROY) {
    // A subclass has to be removed before its window is gone, and this is the last message the
    // window gets.
    RemoveWindowSubclass(hwnd, RelayProc, id);
  }
  return DefSubclassProc(hwnd, msg, wParam, lParam);
}

void Register() {
  RegisterControlClass(TOOLTIPS_CLASS, TipProc, CS_SAVEBITS, 0, IDC_ARROW, nullptr);
}
ControlClassRegistrar g_registrar(Register);

}  // namespace
}  // namespace platform::ctl
