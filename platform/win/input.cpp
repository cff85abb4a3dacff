// Focus, activation, capture, enabling; keyboard and mouse input from the display back
// end (or the test injector) to the queues, and its retrieval as messages.
#include <algorithm>
#include <cctype>
#include <functional>
#include <mutex>

#include "platform/detail/text.h"
#include "platform/testing/display.h"
#include "platform/winkernel.h"
#include "wm.h"

namespace platform::wm {

namespace {

// Covers the client-area messages only. Events wait in the queues in this form, and
// NextInputMessage turns them into non-client ones after the hit test.
bool IsMouseMsg(UINT m) { return m >= WM_MOUSEFIRST && m <= WM_MOUSELAST; }

void SendToThreadTopLevels(DWORD tid, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The windows are collected under the lock and messaged after it is released, because a handler
  // may create, destroy or reorder windows.
  std::vector<HWND> tops;
  {
    Guard g(Lock());
    auto desk = DesktopWindowObject();
    if (!desk) return;
    for (HWND h : desk->children) {
      auto w = Find(h);
      if (w && w->tid == tid && !(w->flags & kSystem)) tops.push_back(h);
    }
  }
  for (HWND h : tops) SendMessage(h, msg, wParam, lParam);
}

DWORD TidOf(HWND h) {
  auto w = Find(h);
  return w ? w->tid : 0;
}

// Picks the successor of a window that is going away: its owner if visible and enabled, else the
// first suitable top-level window in the desktop's child order. Windows owned by the one going are
// passed over. Null means nobody qualifies.
HWND NextToActivate(HWND gone) {
  Guard g(Lock());
  auto w = Find(gone);
  if (w && w->owner && IsWindowVisible(w->owner) && IsWindowEnabled(w->owner)) return w->owner;
  auto desk = DesktopWindowObject();
  if (!desk) return nullptr;
  for (HWND h : desk->children) {
    auto c = Find(h);
    if (!c || h == gone || (c->flags & kSystem) || !(c->style & WS_VISIBLE) || (c->style & WS_DISABLED) ||
        (c->style & WS_MINIMIZE) || (c->exStyle & WS_EX_NOACTIVATE) || c->owner == gone)
      continue;
    // While the old window is still known, activation stays within its thread.
    if (w && c->tid != w->tid) continue;
    return h;
  }
  return nullptr;
}

void PushInput(HWND target, const InputEvent& e);

// Queues an event from the device; it is routed to a window when a thread next looks
// for input, so the capture and focus in force by then decide, as on Windows.
void PushRaw(const InputEvent& e) {
  {
    Guard g(Lock());
    // The raw list is bounded; once 10000 events wait, new ones are dropped.
    if (Input().raw.size() >= 10000) return;
    Input().raw.push_back(e);
  }
  // The target is not known before routing, so every queue is woken to let some thread do it.
  for (auto& q : AllQueues()) Wake(*q);
}

// The wheel follows the focus and falls back to the ordinary mouse rule without one. Other mouse
// events go to the capture, else to the window under the point; keys go to the focus, else to the
// active window. A null result makes RouteRaw discard the event.
HWND RouteTarget(const InputEvent& e) {
  Guard g(Lock());
  InputState& s = Input();
  if (IsMouseMsg(e.msg)) {
    if ((e.msg == WM_MOUSEWHEEL || e.msg == WM_MOUSEHWHEEL) && s.focus) return s.focus;
    return s.capture ? s.capture : WindowAtForInput(e.pt);
  }
  return s.focus ? s.focus : s.active;
}

std::function<void(UINT)>& RouteHook() {
  static std::function<void(UINT)> hook;
  return hook;
}

// Routes raw events until one lands in this thread's queue (or none is left). Every
// thread that reads its queue routes, one at a time: an event taken from the raw list
// reaches its queue before the next one is taken, so that a button's release never
// overtakes its press. A thread that finds another one routing leaves the raw events to
// it; that one wakes every queue when it stops with events left.
void RouteRaw(Queue& q) {
  // Separate from Lock(), which is taken and released several times while one event travels from
  // the raw list to its queue.
  static std::mutex routing;
  std::unique_lock<std::mutex> one(routing, std::try_to_lock);
  if (!one.owns_lock()) return;
  bool left = false;
  for (;;) {
    InputEvent e;
    {
      Guard g(Lock());
      // Stops as soon as this queue has something to read. Later events stay raw, so a focus or
      // capture change made while handling this one still affects where they go.
      if (!q.input.empty() || Input().raw.empty()) {
        left = !Input().raw.empty();
        break;
      }
      e = Input().raw.front();
      Input().raw.pop_front();
    }
    if (RouteHook()) RouteHook()(e.msg);
    HWND target = RouteTarget(e);
    if (!target) continue;
    if (!IsMouseMsg(e.msg) && !Input().focus) {
      // Without a focus window, keys go to the active window as system keys.
      if (e.msg == WM_KEYDOWN) e.msg = WM_SYSKEYDOWN;
      else if (e.msg == WM_KEYUP) e.msg = WM_SYSKEYUP;
    }
    PushInput(target, e);
  }
  // Released before the wake-ups, or a woken thread could find the mutex still taken and leave the
  // remaining events unrouted.
  one.unlock();
  if (left)
    for (auto& other : AllQueues()) Wake(*other);
}

void PushInput(HWND target, const InputEvent& e) {
  auto w = Find(target);
  if (!w || (w->flags & kSystem) || !w->queue) return;
  // The shared pointer keeps the queue object in existence even if the window goes away before the
  // push.
  std::shared_ptr<Queue> q = w->queue;
  {
    Guard g(Lock());
    if (!q->alive || q->input.size() >= 10000) return;
    InputEvent copy = e;
    copy.hwnd = target;
    q->input.push_back(copy);
  }
  Wake(*q);
}

// Builds the MK_ flags from the device state, not from a thread's key state. FeedMouse calls it
// with the lock held.
WPARAM MouseKeys() {
  InputState& s = Input();
  WPARAM k = 0;
  if (s.asyncKeys[VK_LBUTTON] & 0x80) k |= MK_LBUTTON;
  if (s.asyncKeys[VK_RBUTTON] & 0x80) k |= MK_RBUTTON;
  if (s.asyncKeys[VK_MBUTTON] & 0x80) k |= MK_MBUTTON;
  if (s.asyncKeys[VK_SHIFT] & 0x80) k |= MK_SHIFT;
  if (s.asyncKeys[VK_CONTROL] & 0x80) k |= MK_CONTROL;
  return k;
}

// Bit 0x80 means held, bit 0x01 is the toggle. From 0x00, a press gives 0x81, a release 0x01, the
// next press 0x80 and its release 0x00. Auto-repeat finds 0x80 set and leaves the toggle alone.
void SetKey(BYTE* keys, UINT vk, bool down) {
  if (down) {
    if (!(keys[vk] & 0x80)) keys[vk] ^= 0x01;  // toggle on each press
    keys[vk] |= 0x80;
  } else {
    keys[vk] &= ~0x80;
  }
  // The generic modifier keys follow their left and right keys.
  auto both = [&](UINT generic, UINT l, UINT r) {
    // The generic key stays held while either side is: with both Shift keys down, releasing the
    // left one leaves VK_SHIFT at 0x80. Its own toggle bit is kept.
    if (vk == l || vk == r) keys[generic] = ((keys[l] | keys[r]) & 0x80) | (keys[generic] & 0x01);
    if (vk == generic) {
      // A generic key fed by itself counts as the left one, so queries for VK_LSHIFT and the like
      // agree with it.
      keys[l] = (keys[l] & 0x01) | (down ? 0x80 : 0);
    }
  };
  both(VK_SHIFT, VK_LSHIFT, VK_RSHIFT);
  both(VK_CONTROL, VK_LCONTROL, VK_RCONTROL);
  both(VK_MENU, VK_LMENU, VK_RMENU);
}

// Moves and wheel messages give 0, which callers take as "no key state to change".
UINT ButtonVk(UINT msg) {
  switch (msg) {
    case WM_LBUTTONDOWN: case WM_LBUTTONUP: return VK_LBUTTON;
    case WM_RBUTTONDOWN: case WM_RBUTTONUP: return VK_RBUTTON;
    case WM_MBUTTONDOWN: case WM_MBUTTONUP: return VK_MBUTTON;
  }
  return 0;
}

bool IsButtonDown(UINT msg) { return msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN; }

}  // namespace

// Never destroyed: the display's thread may still feed input while the program's statics go.
InputState& Input() {
  static auto* s = new InputState;
  return *s;
}

// Activates the root window of hwnd, or with null leaves no window active. The old window hears of
// it first, then the state changes, then the new window is raised and told. Messages are sent
// without the lock, so handlers may change windows in between; hence the repeated Find calls.
void ActivateWindow(HWND hwnd, bool mouse) {
  HWND top = hwnd ? GetAncestor(hwnd, GA_ROOT) : nullptr;
  HWND old;
  {
    Guard g(Lock());
    old = Input().active;
    if (old == top) return;
  }
  auto tw = Find(top);
  if (top && (!tw || (tw->flags & kSystem))) return;
  if (top && HasHooks(WH_CBT)) {
    CBTACTIVATESTRUCT cbt{mouse, old};
    // A nonzero hook result refuses the activation while nothing has been changed yet.
    if (CallHooks(WH_CBT, HCBT_ACTIVATE, reinterpret_cast<WPARAM>(top), reinterpret_cast<LPARAM>(&cbt))) return;
  }
  DWORD oldTid = old && Find(old) ? TidOf(old) : 0;
  DWORD newTid = top ? TidOf(top) : 0;
  if (old && Find(old)) {
    SendMessage(old, WM_NCACTIVATE, FALSE, 0);
    SendMessage(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(old) ? 1 : 0), reinterpret_cast<LPARAM>(top));
  }
  {
    Guard g(Lock());
    Input().active = top;
    // With no new active window, the foreground window stays as it was.
    if (top) Input().foreground = top;
    if (top) {
      auto w = Find(top);
      // The owner remembers which of its popups was active last.
      if (w && w->owner)
        if (auto o = Find(w->owner)) o->lastActivePopup = top;
    }
  }
  // WM_ACTIVATEAPP marks a change of thread, so switching between two windows of one thread does
  // not send it.
  if (oldTid && oldTid != newTid) SendToThreadTopLevels(oldTid, WM_ACTIVATEAPP, FALSE, newTid);
  if (!top) {
    Guard g(Lock());
    Input().focus = nullptr;
    return;
  }
  {
    // Brought to the top of its band unless it is there already.
    bool atTop = true;
    // The nearest visible window above decides. A topmost window above a normal one does not
    // count, since the normal one cannot pass it.
    for (HWND prev = GetWindow(top, GW_HWNDPREV); prev; prev = GetWindow(prev, GW_HWNDPREV)) {
      auto pw = Find(prev);
      if (!pw || !(pw->style & WS_VISIBLE)) continue;
      if ((pw->exStyle & WS_EX_TOPMOST) && !(tw->exStyle & WS_EX_TOPMOST)) break;
      atTop = false;
      break;
    }
    // SWP_NOACTIVATE keeps the raise from asking for activation again.
    if (!atTop) SetWindowPos(top, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  if (newTid != oldTid) SendToThreadTopLevels(newTid, WM_ACTIVATEAPP, TRUE, oldTid);
  // The handlers run so far may have destroyed the window.
  if (!Find(top)) return;
  SendMessage(top, WM_NCACTIVATE, TRUE, 0);
  SendMessage(top, WM_ACTIVATE, MAKEWPARAM(mouse ? WA_CLICKACTIVE : WA_ACTIVE, IsIconic(top) ? 1 : 0),
              reinterpret_cast<LPARAM>(old));
}

// Takes capture, activation, focus and mouse tracking away from a window that is going. It copes
// with a handle that still resolves and with one that no longer does. Capture and focus are also
// taken from its descendants; activation concerns the window itself.
void OnWindowGone(HWND hwnd) {
  HWND focus, capture, active;
  {
    Guard g(Lock());
    InputState& s = Input();
    focus = s.focus;
    capture = s.capture;
    active = s.active;
  }
  if (capture && (capture == hwnd || IsChild(hwnd, capture))) {
    {
      Guard g(Lock());
      // Cleared before the message, so that a handler asking GetCapture no longer sees the old
      // window.
      Input().capture = nullptr;
    }
    if (Find(capture)) SendMessage(capture, WM_CAPTURECHANGED, 0, 0);
  }
  if (active && active == hwnd) {
    HWND next = NextToActivate(hwnd);
    if (next) {
      ActivateWindow(next, false);
    } else {
      // Without a successor ActivateWindow is not used, so the deactivation messages are sent here
      // and the state is cleared by hand.
      if (Find(hwnd)) {
        SendMessage(hwnd, WM_NCACTIVATE, FALSE, 0);
        SendMessage(hwnd, WM_ACTIVATE, WA_INACTIVE, 0);
      }
      DWORD tid = TidOf(hwnd);
      {
        Guard g(Lock());
        Input().active = nullptr;
        if (Input().foreground == hwnd) Input().foreground = nullptr;
      }
      if (tid) SendToThreadTopLevels(tid, WM_ACTIVATEAPP, FALSE, 0);
    }
  }
  {
    Guard g(Lock());
    focus = Input().focus;  // activation may have moved it already
  }
  if (focus && (focus == hwnd || IsChild(hwnd, focus))) {
    // The focus goes back to the parent of a child window, or to nobody. A parent not shown
    // yet takes it too: a dialog whose page is hidden while the dialog is being set up keeps
    // the focus, and has it when it shows.
    HWND parent = nullptr;
    if (auto w = Find(hwnd); w && (w->style & WS_CHILD)) parent = w->parent;
    bool moved = false;
    // The handover needs both windows to exist and neither to be in destruction.
    if (parent && Find(parent) && !(Find(parent)->flags & kDestroying) && Find(hwnd) &&
        !(Find(hwnd)->flags & kDestroying)) {
      SetFocus(parent);
      // SetFocus can refuse, for example for a disabled parent or through a hook. The focus is
      // then still here and is cleared below.
      moved = GetFocus() != focus;
    }
    if (!moved) {
      {
        Guard g(Lock());
        Input().focus = nullptr;
      }
      if (Find(focus)) SendMessage(focus, WM_KILLFOCUS, 0, 0);
    }
  }
  Guard g(Lock());
  // A window that still exists keeps its foreground status at this point; one whose handle is gone
  // loses it.
  if (Input().foreground == hwnd && !Find(hwnd)) Input().foreground = nullptr;
  if (Input().hover == hwnd) Input().hover = nullptr;
  if (Input().track.hwndTrack == hwnd) Input().track = TRACKMOUSEEVENT{};
}

// Compares the window under the cursor, or the capture, with the tracked and the hovered one. It
// runs after each fed mouse event has updated the cursor.
void CheckMouseTracking() {
  InputState& s = Input();
  HWND under;
  {
    Guard g(Lock());
    under = s.capture ? s.capture : WindowAtForInput(s.cursor);
  }
  HWND leaveTo = nullptr;
  bool leave = false;
  {
    Guard g(Lock());
    if (s.track.hwndTrack && (s.track.dwFlags & TME_LEAVE) && under != s.track.hwndTrack) {
      leave = true;
      leaveTo = s.track.hwndTrack;
      // A leave request is used up by one notification. A hover request made along with it stays
      // in force.
      s.track.dwFlags &= ~TME_LEAVE;
      if (!(s.track.dwFlags & TME_HOVER)) s.track = TRACKMOUSEEVENT{};
    }
    if (under != s.hover) {
      s.hover = under;
      // Entering another window restarts the hover time.
      s.hoverStart = NowNs();
    }
  }
  if (leave) PostMessage(leaveTo, (s.track.dwFlags & TME_NONCLIENT) ? WM_NCMOUSELEAVE : WM_MOUSELEAVE, 0, 0);
}

// Turns the first fitting input event of the queue into a message. Each pass routes raw input,
// picks an event and, for the mouse, settles by hit test what message it becomes. Passes that
// discard or redirect an event start over. With remove false the event stays queued and the key
// and click state is left alone.
bool NextInputMessage(Queue& q, HWND filter, UINT min, UINT max, bool remove, MSG* out) {
  for (;;) {
    RouteRaw(q);
    InputEvent e;
    size_t index = 0;
    bool have = false;
    {
      Guard g(Lock());
      for (size_t i = 0; i < q.input.size(); ++i) {
        const InputEvent& c = q.input[i];
        if (!MatchFilter(c.hwnd, filter)) continue;
        bool ok;
        if (IsMouseMsg(c.msg)) {
          // The final message is not known yet, so an event qualifies if one of its possible forms
          // fits the filter. WM_LBUTTONDOWN (0x201) may become the double click 0x203, or the
          // non-client 0xA1 or 0xA3.
          UINT nc = c.msg == WM_MOUSEWHEEL || c.msg == WM_MOUSEHWHEEL ? c.msg : c.msg - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
          ok = InRange(c.msg, min, max) || InRange(c.msg + 2, min, max) || InRange(nc, min, max) ||
               InRange(nc + 2, min, max);
        } else {
          ok = InRange(c.msg, min, max);
        }
        if (ok) {
          e = c;
          index = i;
          have = true;
          break;
        }
      }
    }
    if (!have) return false;
    auto drop = [&] {
      Guard g(Lock());
      // The lock was released since the search, so the index is checked against the current size.
      if (index < q.input.size()) q.input.erase(q.input.begin() + static_cast<std::ptrdiff_t>(index));
    };
    if (!Find(e.hwnd)) {
      // A key or button released while its window was going away still ends the press:
      // the thread's key state must not keep it held.
      if (remove) {
        Guard g(Lock());
        if (e.msg == WM_KEYUP || e.msg == WM_SYSKEYUP) {
          SetKey(q.keys, static_cast<UINT>(e.wParam), false);
          // wParam holds the generic key and vk the left or right one; both must be released.
          if (e.vk && e.vk != e.wParam) SetKey(q.keys, e.vk, false);
        } else if (UINT vk = ButtonVk(e.msg); vk && !IsButtonDown(e.msg)) {
          SetKey(q.keys, vk, false);
        }
      }
      drop();
      continue;
    }
    MSG m{e.hwnd, e.msg, e.wParam, e.lParam, e.time, e.pt};
    if (!IsMouseMsg(e.msg)) {
      // Keyboard.
      if (e.msg == WM_KEYDOWN || e.msg == WM_KEYUP || e.msg == WM_SYSKEYDOWN || e.msg == WM_SYSKEYUP) {
        // Hooks are called for a peek as well, with HC_NOREMOVE, but their result swallows the key
        // only when it is being removed.
        if (HasHooks(WH_KEYBOARD) &&
            CallHooks(WH_KEYBOARD, remove ? HC_ACTION : HC_NOREMOVE, e.wParam, e.lParam) && remove) {
          drop();
          continue;
        }
        if (remove) {
          Guard g(Lock());
          bool down = e.msg == WM_KEYDOWN || e.msg == WM_SYSKEYDOWN;
          // The thread's key state moves on as it takes the message, so GetKeyState matches the
          // message being handled, while asyncKeys may already be further ahead.
          SetKey(q.keys, static_cast<UINT>(e.wParam), down);
          if (e.vk && e.vk != e.wParam) SetKey(q.keys, e.vk, down);
        }
      }
      if (remove) drop();
      *out = m;
      return true;
    }
    // Mouse: hit test on the target's own thread.
    HWND capture;
    {
      Guard g(Lock());
      capture = Input().capture;
    }
    LRESULT hit = HTCLIENT;
    // The capture window gets its input as client messages without a hit test.
    if (capture != e.hwnd) {
      hit = SendMessage(e.hwnd, WM_NCHITTEST, 0, MAKELPARAM(e.pt.x, e.pt.y));
      if (hit == HTTRANSPARENT) {
        // On to the sibling beneath on this thread, else the parent.
        HWND next = WindowBeneath(e.hwnd, e.pt, GetCurrentThreadId());
        auto p = Find(next);
        if (p && !(p->flags & kSystem)) {
          Guard g(Lock());
          // The queued event is given its new window and the loop starts again, so that window
          // gets a hit test of its own. If there is none to pass to, the hit counts as client.
          if (index < q.input.size()) q.input[index].hwnd = next;
          continue;
        }
        hit = HTCLIENT;
      }
    }
    bool client = hit == HTCLIENT;
    UINT msg = e.msg;
    bool wheel = msg == WM_MOUSEWHEEL || msg == WM_MOUSEHWHEEL;
    // Shifts the message by the distance between the two ranges: 0x201 - 0x200 + 0xA0 = 0xA1,
    // WM_NCLBUTTONDOWN. Wheel messages have no non-client form.
    if (!client && !wheel) msg = msg - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
    if (IsButtonDown(e.msg)) {
      Guard g(Lock());
      auto w = Find(e.hwnd);
      // In the client area the class must ask for double clicks with CS_DBLCLKS; non-client
      // presses can double regardless.
      bool dbl = client ? (w && (w->cls->style & CS_DBLCLKS)) : true;
      int dx = GetSystemMetrics(SM_CXDOUBLECLK) / 2, dy = GetSystemMetrics(SM_CYDOUBLECLK) / 2;
      // The second press must repeat the message and window within the time limit and within half
      // the double-click size on either side of the first.
      if (dbl && q.lastClickMsg == msg && q.lastClickHwnd == e.hwnd && e.time - q.lastClickTime <= Input().doubleClickMs &&
          std::abs(e.pt.x - q.lastClickPt.x) <= dx && std::abs(e.pt.y - q.lastClickPt.y) <= dy) {
        // Forgetting the press makes a quick third click an ordinary one. A peek leaves the
        // record, so the later removal reaches the same verdict.
        if (remove) q.lastClickMsg = 0;
        msg += 2;  // ...BUTTONDOWN -> ...BUTTONDBLCLK
      } else if (remove) {
        q.lastClickMsg = msg;
        q.lastClickHwnd = e.hwnd;
        q.lastClickTime = e.time;
        q.lastClickPt = e.pt;
      }
    }
    // The settled form can lie outside the filter after all; the event then remains queued for a
    // call that wants it.
    if (!InRange(msg, min, max)) return false;
    m.message = msg;
    if (client || wheel) {
      if (!wheel) {
        POINT c = e.pt;
        ScreenToClient(e.hwnd, &c);
        m.lParam = MAKELPARAM(c.x, c.y);
      } else {
        // Wheel messages carry screen coordinates even for a client hit.
        m.lParam = MAKELPARAM(e.pt.x, e.pt.y);
      }
    } else {
      // Non-client messages carry the hit-test code in wParam in place of the MK_ flags, and
      // screen coordinates.
      m.wParam = static_cast<WPARAM>(hit);
      m.lParam = MAKELPARAM(e.pt.x, e.pt.y);
    }
    if (remove) {
      bool down = IsButtonDown(e.msg);
      // A press in an inactive top-level window asks the window first. It may activate or not, and
      // with either answer may also have the click eaten. Captured input skips this.
      if (down && capture != e.hwnd) {
        HWND top = GetAncestor(e.hwnd, GA_ROOT);
        if (top && top != GetActiveWindow()) {
          LRESULT ma = SendMessage(e.hwnd, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top), MAKELPARAM(hit, e.msg));
          if (ma == MA_ACTIVATE || ma == MA_ACTIVATEANDEAT) ActivateWindow(top, true);
          if (ma == MA_ACTIVATEANDEAT || ma == MA_NOACTIVATEANDEAT) {
            drop();
            continue;
          }
        }
      }
      // The window is looked up again because activation has run handlers that may have destroyed
      // it.
      if (capture != e.hwnd && Find(e.hwnd))
        SendMessage(e.hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(e.hwnd), MAKELPARAM(hit, e.msg));
      if (HasHooks(WH_MOUSE)) {
        MOUSEHOOKSTRUCT mh{e.pt, e.hwnd, static_cast<UINT>(hit), 0};
        // A swallowed event is dropped before the key state is updated, so the thread does not see
        // that button change.
        if (CallHooks(WH_MOUSE, HC_ACTION, msg, reinterpret_cast<LPARAM>(&mh))) {
          drop();
          continue;
        }
      }
      {
        Guard g(Lock());
        UINT vk = ButtonVk(e.msg);
        if (vk) SetKey(q.keys, vk, down);
      }
      drop();
    } else if (HasHooks(WH_MOUSE)) {
      MOUSEHOOKSTRUCT mh{e.pt, e.hwnd, static_cast<UINT>(hit), 0};
      CallHooks(WH_MOUSE, HC_NOREMOVE, msg, reinterpret_cast<LPARAM>(&mh));
    }
    *out = m;
    return true;
  }
}

// Feeds one mouse event: the window under the cursor, or the capture, receives it.
void FeedMouse(UINT msg, POINT pt, WPARAM extra) {
  {
    Guard g(Lock());
    InputState& s = Input();
    // Cursor and button state change at once, while the message waits in a queue. GetCursorPos and
    // GetAsyncKeyState can therefore be ahead of the messages.
    s.cursor = pt;
    UINT vk = ButtonVk(msg);
    if (vk) SetKey(s.asyncKeys, vk, IsButtonDown(msg));
  }
  CheckMouseTracking();
  InputEvent e{};
  e.msg = msg;
  e.pt = pt;
  e.time = NowMs();
  {
    Guard g(Lock());
    // Read after the button was recorded: a press includes its own MK_ flag, a release does not.
    e.wParam = MouseKeys();
  }
  // The wheel distance goes in the high word: 120 gives 0x00780000, and -120, passed as 0xFF88,
  // gives 0xFF880000.
  if (msg == WM_MOUSEWHEEL || msg == WM_MOUSEHWHEEL) e.wParam |= extra << 16;
  PushRaw(e);
}

void FeedKey(UINT vk, bool down, bool extended, UINT scanCode = 0) {
  bool alt, wasDown;
  {
    Guard g(Lock());
    InputState& s = Input();
    // Must be read before SetKey overwrites it; it tells a repeat from a first press.
    wasDown = s.asyncKeys[vk] & 0x80;
    SetKey(s.asyncKeys, vk, down);
    alt = s.asyncKeys[VK_MENU] & 0x80;
  }
  // With Ctrl held as well, Alt does not make a system key, so Ctrl+Alt combinations arrive as
  // WM_KEYDOWN.
  bool sys = alt && !(Input().asyncKeys[VK_CONTROL] & 0x80);
  // Alt and F10 are system keys by themselves. Releasing Alt needs this too, as alt is already
  // false by then.
  if (vk == VK_F10 || vk == VK_MENU || vk == VK_LMENU || vk == VK_RMENU) sys = true;
  UINT scan = scanCode ? scanCode : MapVirtualKey(vk, MAPVK_VK_TO_VSC);
  // Layout of lParam: repeat count 1, scan code in bits 16-23, extended in 24, Alt in 29,
  // previously down in 30, released in 31. For 'A' (scan 0x1E) a press gives 0x001E0001, a repeat
  // 0x401E0001 and a release 0xC01E0001.
  LPARAM lp = 1 | (static_cast<LPARAM>(scan & 0xFF) << 16);
  if (extended) lp |= 1 << 24;
  if (alt) lp |= 1 << 29;
  if (down && wasDown) lp |= 1 << 30;
  if (!down) lp |= (1LL << 30) | (1LL << 31);
  InputEvent e{};
  // The message names the generic key, while e.vk keeps the side for SetKey when the event is
  // taken.
  UINT generic = vk;
  if (vk == VK_LSHIFT || vk == VK_RSHIFT) generic = VK_SHIFT;
  if (vk == VK_LCONTROL || vk == VK_RCONTROL) generic = VK_CONTROL;
  if (vk == VK_LMENU || vk == VK_RMENU) generic = VK_MENU;
  e.msg = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
  e.wParam = generic;
  e.vk = vk;
  e.lParam = lp;
  e.time = NowMs();
  e.pt = Input().cursor;
  PushRaw(e);
}

}  // namespace platform::wm

using namespace platform;
using namespace platform::wm;

namespace platform {

void FeedMouseInput(UINT msg, POINT screen, int wheel) {
  bool wheelMsg = msg == WM_MOUSEWHEEL || msg == WM_MOUSEHWHEEL;
  // Accepts moves, wheels and plain presses and releases. Double clicks are refused because
  // NextInputMessage derives them from the presses.
  bool known = wheelMsg || msg == WM_MOUSEMOVE || (msg >= WM_LBUTTONDOWN && msg <= WM_MBUTTONUP && msg != WM_LBUTTONDBLCLK &&
                                                   msg != WM_RBUTTONDBLCLK && msg != WM_MBUTTONDBLCLK);
  if (!known) return;
  POINT cur;
  GetCursorPos(&cur);
  // A press or wheel at a new position is preceded by a move, so the windows see the cursor arrive
  // first.
  if (msg != WM_MOUSEMOVE && (cur.x != screen.x || cur.y != screen.y)) FeedMouse(WM_MOUSEMOVE, screen, 0);
  FeedMouse(msg, screen, wheelMsg ? static_cast<WORD>(static_cast<SHORT>(wheel)) : 0);
}

void FeedKeyInput(UINT vk, UINT scan, bool down, bool extended) {
  // Keeps vk within 1..254, inside the 256-entry key tables. A scan code of 0 makes FeedKey look
  // one up.
  if (vk == 0 || vk > 0xFE) return;
  FeedKey(vk, down, extended, scan & 0xFF);
}

void FeedTextInput(std::string_view utf8) { test::InjectText(utf8); }

void ReleaseHeldKeys() {
  // Collected first and released afterwards, as FeedKey changes the very table being scanned.
  std::vector<UINT> held;
  {
    Guard g(Lock());
    for (UINT vk = 1; vk < 256; ++vk) {
      // The generic modifiers follow their left and right keys.
      if (vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU) continue;
      // Mouse buttons are ended by mouse messages, not by key releases.
      if (vk == VK_LBUTTON || vk == VK_RBUTTON || vk == VK_MBUTTON) continue;
      if (Input().asyncKeys[vk] & 0x80) held.push_back(vk);
    }
  }
  // Goes through the normal path, so windows receive ordinary key-up messages; releasing VK_LSHIFT
  // also updates VK_SHIFT.
  for (UINT vk : held) FeedKey(vk, false, false);
}

}  // namespace platform

// Moves the focus and returns the previous holder. Refusals return null and leave the focus alone,
// except that a hook refusing to clear it gets the old window returned. The top-level window is
// activated first if it is not active.
HWND WINAPI SetFocus(HWND hwnd) {
  HWND old;
  {
    Guard g(Lock());
    old = Input().focus;
  }
  if (!hwnd) {
    if (!old) return nullptr;
    if (HasHooks(WH_CBT) && CallHooks(WH_CBT, HCBT_SETFOCUS, 0, reinterpret_cast<LPARAM>(old))) return old;
    {
      Guard g(Lock());
      Input().focus = nullptr;
    }
    if (Find(old)) SendMessage(old, WM_KILLFOCUS, 0, 0);
    return old;
  }
  auto w = Find(hwnd);
  if (!w || (w->flags & kSystem)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  // A window inside a minimised or disabled top-level window takes no focus.
  HWND top = GetAncestor(hwnd, GA_ROOT);
  // Climbs from the window through its parents as long as WS_CHILD is set, so the top-level window
  // is tested last.
  for (HWND h = hwnd; h; h = (Find(h) && (Find(h)->style & WS_CHILD)) ? GetAncestor(h, GA_PARENT) : nullptr) {
    auto c = Find(h);
    if (!c) break;
    if (c->style & (WS_MINIMIZE | WS_DISABLED)) return nullptr;
  }
  if (HasHooks(WH_CBT) &&
      CallHooks(WH_CBT, HCBT_SETFOCUS, reinterpret_cast<WPARAM>(hwnd), reinterpret_cast<LPARAM>(old)))
    return nullptr;
  if (top != GetActiveWindow()) {
    ActivateWindow(top, false);
    // Activation may have been refused by a hook or undone by a handler.
    if (GetActiveWindow() != top) return nullptr;
    Guard g(Lock());
    // Activation handlers may have moved the focus, so the previous holder is read again.
    old = Input().focus;
  }
  if (old == hwnd) return old;
  {
    Guard g(Lock());
    Input().focus = hwnd;
  }
  if (old && Find(old)) SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  // The WM_KILLFOCUS handler may have set the focus elsewhere; this window is then not told it has
  // it.
  if (GetFocus() == hwnd) SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

HWND WINAPI GetFocus() {
  Guard g(Lock());
  return Input().focus;
}

HWND WINAPI SetActiveWindow(HWND hwnd) {
  HWND old = GetActiveWindow();
  if (hwnd) {
    auto w = Find(hwnd);
    // Child windows cannot be active, so they are refused here instead of being resolved to their
    // root.
    if (!w || (w->style & WS_CHILD)) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
  }
  ActivateWindow(hwnd, false);
  return old;
}

HWND WINAPI GetActiveWindow() {
  Guard g(Lock());
  return Input().active;
}

BOOL WINAPI SetForegroundWindow(HWND hwnd) {
  auto w = Find(hwnd);
  if (!w) {
    // A handle unknown here is offered to the remote transport, if there is one.
    RemoteTransport* t = hwnd ? CurrentRemoteTransport() : nullptr;
    return t && t->Foreground(hwnd) ? TRUE : FALSE;
  }
  ActivateWindow(hwnd, false);
  Guard g(Lock());
  // Set explicitly, because ActivateWindow returns early when the window is already active.
  Input().foreground = GetAncestor(hwnd, GA_ROOT);
  return TRUE;
}

HWND WINAPI GetForegroundWindow() {
  Guard g(Lock());
  return Input().foreground;
}

HWND WINAPI SetCapture(HWND hwnd) {
  if (!Find(hwnd)) return nullptr;
  HWND old;
  {
    Guard g(Lock());
    old = Input().capture;
    // The new capture is in force before the old window is notified. Capturing the same window
    // again sends nothing.
    Input().capture = hwnd;
  }
  if (old && old != hwnd && Find(old))
    SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  return old;
}

BOOL WINAPI ReleaseCapture() {
  HWND old;
  {
    Guard g(Lock());
    old = Input().capture;
    Input().capture = nullptr;
  }
  if (old && Find(old)) SendMessage(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND WINAPI GetCapture() {
  Guard g(Lock());
  return Input().capture;
}

// Returns whether the window was disabled before the call, not whether the call succeeded.
// Messages go out only on a real change.
BOOL WINAPI EnableWindow(HWND hwnd, BOOL enable) {
  auto w = Find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  bool wasDisabled;
  {
    Guard g(Lock());
    wasDisabled = w->style & WS_DISABLED;
  }
  if (enable && wasDisabled) {
    {
      Guard g(Lock());
      w->style &= ~WS_DISABLED;
    }
    SendMessage(hwnd, WM_ENABLE, TRUE, 0);
  } else if (!enable && !wasDisabled) {
    // Sent while the window is still enabled, so that it can end a drag or similar mode first.
    SendMessage(hwnd, WM_CANCELMODE, 0, 0);
    {
      Guard g(Lock());
      w->style |= WS_DISABLED;
    }
    HWND f = GetFocus();
    // A disabled window must not keep the focus, nor may a descendant of it.
    if (f && (f == hwnd || IsChild(hwnd, f))) SetFocus(nullptr);
    SendMessage(hwnd, WM_ENABLE, FALSE, 0);
  }
  return wasDisabled ? TRUE : FALSE;
}

SHORT WINAPI GetKeyState(int vk) {
  if (vk < 0 || vk > 255) return 0;
  auto q = CurrentQueue();
  Guard g(Lock());
  BYTE b = q->keys[vk];
  // A byte of 0x81 becomes 0x8001: held makes the result negative, and bit 0 is the toggle.
  return static_cast<SHORT>(((b & 0x80) ? 0x8000 : 0) | (b & 0x01));
}

// Reads the device state, which changes when input is fed, not when a thread takes the message.
// The toggle bit is not reported.
SHORT WINAPI GetAsyncKeyState(int vk) {
  if (vk < 0 || vk > 255) return 0;
  Guard g(Lock());
  return (Input().asyncKeys[vk] & 0x80) ? static_cast<SHORT>(0x8000) : 0;
}

BOOL WINAPI GetKeyboardState(PBYTE state) {
  if (!state) return FALSE;
  auto q = CurrentQueue();
  Guard g(Lock());
  std::copy(q->keys, q->keys + 256, state);
  return TRUE;
}

// Replaces the calling thread's key state; the device state behind GetAsyncKeyState is untouched.
// The buffer must hold 256 bytes.
BOOL WINAPI SetKeyboardState(PBYTE state) {
  if (!state) return FALSE;
  auto q = CurrentQueue();
  Guard g(Lock());
  std::copy(state, state + 256, q->keys);
  return TRUE;
}

namespace {

// Scan codes of the US keyboard (set 1) for the virtual keys that have one.
struct ScanEntry {
  BYTE vk, scan;
};
// The order matters for lookups by scan code, which take the first match: 0x1D is listed twice and
// answers with VK_CONTROL.
constexpr ScanEntry kScans[] = {
    {VK_ESCAPE, 0x01}, {'1', 0x02}, {'2', 0x03}, {'3', 0x04}, {'4', 0x05}, {'5', 0x06}, {'6', 0x07},
    {'7', 0x08}, {'8', 0x09}, {'9', 0x0A}, {'0', 0x0B}, {VK_OEM_MINUS, 0x0C}, {VK_OEM_PLUS, 0x0D},
    {VK_BACK, 0x0E}, {VK_TAB, 0x0F}, {'Q', 0x10}, {'W', 0x11}, {'E', 0x12}, {'R', 0x13}, {'T', 0x14},
    {'Y', 0x15}, {'U', 0x16}, {'I', 0x17}, {'O', 0x18}, {'P', 0x19}, {VK_OEM_4, 0x1A}, {VK_OEM_6, 0x1B},
    {VK_RETURN, 0x1C}, {VK_CONTROL, 0x1D}, {VK_LCONTROL, 0x1D}, {'A', 0x1E}, {'S', 0x1F}, {'D', 0x20},
    {'F', 0x21}, {'G', 0x22}, {'H', 0x23}, {'J', 0x24}, {'K', 0x25}, {'L', 0x26}, {VK_OEM_1, 0x27},
    {VK_OEM_7, 0x28}, {VK_OEM_3, 0x29}, {VK_SHIFT, 0x2A}, {VK_LSHIFT, 0x2A}, {VK_OEM_5, 0x2B}, {'Z', 0x2C},
    {'X', 0x2D}, {'C', 0x2E}, {'V', 0x2F}, {'B', 0x30}, {'N', 0x31}, {'M', 0x32}, {VK_OEM_COMMA, 0x33},
    {VK_OEM_PERIOD, 0x34}, {VK_OEM_2, 0x35}, {VK_RSHIFT, 0x36}, {VK_MULTIPLY, 0x37}, {VK_MENU, 0x38},
    {VK_LMENU, 0x38}, {VK_SPACE, 0x39}, {VK_CAPITAL, 0x3A}, {VK_F1, 0x3B}, {VK_F2, 0x3C}, {VK_F3, 0x3D},
    {VK_F4, 0x3E}, {VK_F5, 0x3F}, {VK_F6, 0x40}, {VK_F7, 0x41}, {VK_F8, 0x42}, {VK_F9, 0x43},
    {VK_F10, 0x44}, {VK_NUMLOCK, 0x45}, {VK_SCROLL, 0x46}, {VK_HOME, 0x47}, {VK_UP, 0x48}, {VK_PRIOR, 0x49},
    {VK_SUBTRACT, 0x4A}, {VK_LEFT, 0x4B}, {VK_RIGHT, 0x4D}, {VK_ADD, 0x4E}, {VK_END, 0x4F},
    {VK_DOWN, 0x50}, {VK_NEXT, 0x51}, {VK_INSERT, 0x52}, {VK_DELETE, 0x53}, {VK_F11, 0x57},
    {VK_F12, 0x58},
};

// The character a key gives on the US layout (0 for none).
char KeyChar(UINT vk, bool shift, bool caps) {
  if (vk >= 'A' && vk <= 'Z') {
    // Shift and Caps Lock cancel each other for letters; digits and signs ignore Caps Lock.
    bool upper = shift != caps;
    return static_cast<char>(upper ? vk : vk - 'A' + 'a');
  }
  if (vk >= '0' && vk <= '9') {
    static const char shifted[] = ")!@#$%^&*(";
    // Indexed by the digit, so '1' gives '!' and '0' gives ')'.
    return shift ? shifted[vk - '0'] : static_cast<char>(vk);
  }
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return static_cast<char>('0' + vk - VK_NUMPAD0);
  switch (vk) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_BACK: return '\b';
    case VK_TAB: return '\t';
    case VK_ESCAPE: return 0x1B;
    case VK_MULTIPLY: return '*';
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    case VK_DECIMAL: return '.';
    case VK_DIVIDE: return '/';
    case VK_OEM_1: return shift ? ':' : ';';
    case VK_OEM_PLUS: return shift ? '+' : '=';
    case VK_OEM_COMMA: return shift ? '<' : ',';
    case VK_OEM_MINUS: return shift ? '_' : '-';
    case VK_OEM_PERIOD: return shift ? '>' : '.';
    case VK_OEM_2: return shift ? '?' : '/';
    case VK_OEM_3: return shift ? '~' : '`';
    case VK_OEM_4: return shift ? '{' : '[';
    case VK_OEM_5: return shift ? '|' : '\\';
    case VK_OEM_6: return shift ? '}' : ']';
    case VK_OEM_7: return shift ? '"' : '\'';
  }
  return 0;
}

}  // namespace

UINT WINAPI MapVirtualKey(UINT code, UINT mapType) {
  switch (mapType) {
    case MAPVK_VK_TO_VSC:
      for (const ScanEntry& e : kScans)
        if (e.vk == code) return e.scan;
      return 0;
    case MAPVK_VSC_TO_VK:
    case MAPVK_VSC_TO_VK_EX:
      for (const ScanEntry& e : kScans)
        if (e.scan == code) return mapType == MAPVK_VSC_TO_VK && e.vk == VK_LSHIFT ? VK_SHIFT : e.vk;
      return 0;
    case MAPVK_VK_TO_CHAR: {
      char c = KeyChar(code, false, false);
      // Letters are reported in upper case here, where KeyChar without Shift gives lower case.
      if (code >= 'A' && code <= 'Z') c = static_cast<char>(code);
      return static_cast<unsigned char>(c);
    }
  }
  return 0;
}

// Tries the keys in ascending order, plain before shifted, with 0x100 marking Shift. 'a' gives
// 0x41, 'A' 0x141, and '*' 0x138 from Shift+8, as that comes before the numeric pad key.
SHORT WINAPI VkKeyScan(CHAR ch) {
  for (UINT vk = 1; vk < 256; ++vk) {
    if (KeyChar(vk, false, false) == ch) return static_cast<SHORT>(vk);
    if (KeyChar(vk, true, false) == ch) return static_cast<SHORT>(vk | 0x100);
  }
  return -1;
}

BOOL WINAPI TranslateMessage(const MSG* msg) {
  if (!msg) return FALSE;
  if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return FALSE;
  UINT vk = static_cast<UINT>(msg->wParam);
  // The modifiers come from the thread's key state, which was updated when this key message was
  // removed from the queue.
  bool shift = GetKeyState(VK_SHIFT) & 0x8000;
  bool ctrl = GetKeyState(VK_CONTROL) & 0x8000;
  bool alt = GetKeyState(VK_MENU) & 0x8000;
  bool caps = GetKeyState(VK_CAPITAL) & 1;
  char c = KeyChar(vk, shift, caps);
  if (ctrl && !alt) {
    // Ctrl with a letter gives control codes 1..26, so Ctrl+C gives 3. Most other keys give no
    // character with Ctrl; with Alt held too, the plain character stays.
    if (vk >= 'A' && vk <= 'Z') c = static_cast<char>(vk - 'A' + 1);
    else if (vk == VK_OEM_4) c = 0x1B;
    else if (vk == VK_OEM_5) c = 0x1C;
    else if (vk == VK_OEM_6) c = 0x1D;
    else if (vk == VK_RETURN) c = '\n';
    else if (vk != VK_BACK && vk != VK_SPACE) c = 0;
  }
  // A key without a character still counts as translated.
  if (!c) return TRUE;
  PostMessage(msg->hwnd, msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR, static_cast<unsigned char>(c),
              msg->lParam);
  return TRUE;
}

BOOL WINAPI GetCursorPos(LPPOINT point) {
  if (!point) return FALSE;
  Guard g(Lock());
  *point = Input().cursor;
  return TRUE;
}

BOOL WINAPI SetCursorPos(int x, int y) {
  // Handled like real movement, so windows get a WM_MOUSEMOVE and tracking is checked.
  FeedMouse(WM_MOUSEMOVE, POINT{x, y}, 0);
  return TRUE;
}

UINT WINAPI GetDoubleClickTime() {
  Guard g(Lock());
  return Input().doubleClickMs;
}

BOOL WINAPI SetDoubleClickTime(UINT ms) {
  Guard g(Lock());
  // Zero restores the default of 500 ms.
  Input().doubleClickMs = ms ? ms : 500;
  return TRUE;
}

BOOL WINAPI SwapMouseButton(BOOL swap) {
  Guard g(Lock());
  BOOL old = Input().swapButtons;
  Input().swapButtons = swap != FALSE;
  return old;
}

BOOL WINAPI DragDetect(HWND, POINT) { return FALSE; }

BOOL WINAPI TrackMouseEvent(LPTRACKMOUSEEVENT t) {
  if (!t || t->cbSize < sizeof(TRACKMOUSEEVENT)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Guard g(Lock());
  InputState& s = Input();
  if (t->dwFlags & TME_QUERY) {
    *t = s.track;
    t->cbSize = sizeof(TRACKMOUSEEVENT);
    return TRUE;
  }
  if (t->dwFlags & TME_CANCEL) {
    // A cancel for a window other than the tracked one changes nothing and still succeeds. The
    // request is forgotten once neither hover nor leave remains.
    if (s.track.hwndTrack == t->hwndTrack) {
      s.track.dwFlags &= ~(t->dwFlags & (TME_HOVER | TME_LEAVE));
      if (!(s.track.dwFlags & (TME_HOVER | TME_LEAVE))) s.track = TRACKMOUSEEVENT{};
    }
    return TRUE;
  }
  if (!Find(t->hwndTrack)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  HWND under = s.capture ? s.capture : WindowAtForInput(s.cursor);
  if ((t->dwFlags & TME_LEAVE) && under != t->hwndTrack) {
    // Already outside: the leave message comes at once.
    PostMessage(t->hwndTrack, (t->dwFlags & TME_NONCLIENT) ? WM_NCMOUSELEAVE : WM_MOUSELEAVE, 0, 0);
    return TRUE;
  }
  s.track = *t;
  if (s.track.dwHoverTime == HOVER_DEFAULT || s.track.dwHoverTime == 0) s.track.dwHoverTime = 400;
  s.hoverStart = NowNs();
  s.hoverDone = false;
  if (t->dwFlags & TME_HOVER) {
    // Hover is reported by a system timer on the tracked window's thread.
    auto w = Find(t->hwndTrack);
    if (w && w->queue) {
      auto& timers = w->queue->timers;
      // An earlier hover timer of this window is removed first, so a repeated request restarts the
      // wait instead of adding a second timer.
      timers.erase(std::remove_if(timers.begin(), timers.end(),
                                  [&](const Timer& x) { return x.system && x.hwnd == t->hwndTrack && x.id == 0xFFF0; }),
                   timers.end());
      // Timer due times are in nanoseconds: 400 ms becomes NowNs() + 400000000.
      timers.push_back(Timer{t->hwndTrack, 0xFFF0, s.track.dwHoverTime, nullptr,
                             NowNs() + static_cast<int64_t>(s.track.dwHoverTime) * 1000000, true});
      Wake(*w->queue);
    }
  }
  return TRUE;
}

BOOL WINAPI _TrackMouseEvent(LPTRACKMOUSEEVENT t) { return TrackMouseEvent(t); }

UINT WINAPI SendInput(UINT count, LPINPUT inputs, int size) {
  if (!inputs || size != static_cast<int>(sizeof(INPUT))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  for (UINT i = 0; i < count; ++i) {
    const INPUT& in = inputs[i];
    if (in.type == INPUT_KEYBOARD) {
      if (in.ki.dwFlags & KEYEVENTF_UNICODE) {
        std::u16string u(1, static_cast<char16_t>(in.ki.wScan));
        // The text is injected on the press; the matching release is consumed without effect.
        if (!(in.ki.dwFlags & KEYEVENTF_KEYUP)) test::InjectText(Utf16ToUtf8(u));
        continue;
      }
      FeedKey(in.ki.wVk, !(in.ki.dwFlags & KEYEVENTF_KEYUP), in.ki.dwFlags & KEYEVENTF_EXTENDEDKEY);
    } else if (in.type == INPUT_MOUSE) {
      POINT pt;
      GetCursorPos(&pt);
      const MOUSEINPUT& mi = in.mi;
      // The move comes first, so buttons and wheel in the same input act at the new position.
      if (mi.dwFlags & MOUSEEVENTF_MOVE) {
        // On a screen 1920 wide, an absolute dx of 32768 gives 960. The product is formed in 64
        // bits so that it cannot overflow a LONG.
        if (mi.dwFlags & MOUSEEVENTF_ABSOLUTE) {
          // Absolute coordinates are 0..65535 over the primary screen.
          pt.x = static_cast<LONG>(static_cast<long long>(mi.dx) * GetSystemMetrics(SM_CXSCREEN) / 65536);
          pt.y = static_cast<LONG>(static_cast<long long>(mi.dy) * GetSystemMetrics(SM_CYSCREEN) / 65536);
        } else {
          pt.x += mi.dx;
          pt.y += mi.dy;
        }
        FeedMouse(WM_MOUSEMOVE, pt, 0);
      }
      struct {
        DWORD flag;
        UINT msg;
      } const buttons[] = {{MOUSEEVENTF_LEFTDOWN, WM_LBUTTONDOWN},   {MOUSEEVENTF_LEFTUP, WM_LBUTTONUP},
                           {MOUSEEVENTF_RIGHTDOWN, WM_RBUTTONDOWN},  {MOUSEEVENTF_RIGHTUP, WM_RBUTTONUP},
                           {MOUSEEVENTF_MIDDLEDOWN, WM_MBUTTONDOWN}, {MOUSEEVENTF_MIDDLEUP, WM_MBUTTONUP}};
      // One input may carry several flags; left down and up together produce a full click in that
      // order.
      for (const auto& b : buttons)
        if (mi.dwFlags & b.flag) FeedMouse(b.msg, pt, 0);
      if (mi.dwFlags & MOUSEEVENTF_WHEEL) FeedMouse(WM_MOUSEWHEEL, pt, static_cast<WORD>(mi.mouseData));
      if (mi.dwFlags & MOUSEEVENTF_HWHEEL) FeedMouse(WM_MOUSEHWHEEL, pt, static_cast<WORD>(mi.mouseData));
    }
  }
  return count;
}

void WINAPI keybd_event(BYTE vk, BYTE scan, DWORD flags, ULONG_PTR extraInfo) {
  INPUT in{};
  in.type = INPUT_KEYBOARD;
  in.ki = KEYBDINPUT{vk, scan, flags, 0, extraInfo};
  SendInput(1, &in, sizeof(in));
}

void WINAPI mouse_event(DWORD flags, DWORD dx, DWORD dy, DWORD data, ULONG_PTR extraInfo) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  // The casts turn relative distances passed as large DWORD values back into negative ones.
  in.mi = MOUSEINPUT{static_cast<LONG>(dx), static_cast<LONG>(dy), data, flags, 0, extraInfo};
  SendInput(1, &in, sizeof(in));
}

BOOL WINAPI GetGUIThreadInfo(DWORD threadId, PGUITHREADINFO info) {
  if (!info) return FALSE;
  Guard g(Lock());
  InputState& s = Input();
  // Focus, activation and capture are kept once for all threads; windows of other threads are
  // reported as null, unless threadId is 0.
  auto mine = [&](HWND h) { return h && (threadId == 0 || TidOf(h) == threadId) ? h : nullptr; };
  info->flags = 0;
  info->hwndActive = mine(s.active);
  info->hwndFocus = mine(s.focus);
  info->hwndCapture = mine(s.capture);
  info->hwndMenuOwner = nullptr;
  info->hwndMoveSize = nullptr;
  info->hwndCaret = nullptr;
  info->rcCaret = RECT{};
  return TRUE;
}

namespace platform::test {

void InjectMouseMove(int x, int y) { FeedMouse(WM_MOUSEMOVE, POINT{x, y}, 0); }

// The hook runs on the routing thread after an event has left the raw list and before its target
// is chosen. An empty function turns it off.
void SetInputRouteHook(std::function<void(UINT)> hook) { RouteHook() = std::move(hook); }

void InjectMouseButton(Button button, bool down, int x, int y) {
  POINT pt{x, y};
  POINT cur;
  GetCursorPos(&cur);
  if (cur.x != x || cur.y != y) FeedMouse(WM_MOUSEMOVE, pt, 0);
  UINT msg = button == Button::Left ? WM_LBUTTONDOWN : button == Button::Right ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
  // The release message follows its press directly, as in 0x201 and 0x202.
  FeedMouse(down ? msg : msg + 1, pt, 0);
}

void InjectClick(Button button, int x, int y) {
  InjectMouseButton(button, true, x, y);
  InjectMouseButton(button, false, x, y);
}

void InjectWheel(int delta, int x, int y) {
  FeedMouse(WM_MOUSEMOVE, POINT{x, y}, 0);
  FeedMouse(WM_MOUSEWHEEL, POINT{x, y}, static_cast<WORD>(static_cast<SHORT>(delta)));
}

void InjectKey(UINT vk, bool down) { FeedKey(vk, down, false); }

void InjectKeyPress(UINT vk) {
  FeedKey(vk, true, false);
  FeedKey(vk, false, false);
}

void InjectText(std::string_view utf8) {
  std::string acp = Utf8ToAcp(utf8);
  // Each byte of the converted text becomes one WM_CHAR, so a multibyte character takes several.
  // The unsigned type keeps bytes from 0x80 up from turning negative in wParam. Key state is not
  // touched.
  for (unsigned char c : acp) {
    InputEvent e{};
    e.msg = WM_CHAR;
    e.wParam = c;
    e.lParam = 1;
    e.time = NowMs();
    e.pt = Input().cursor;
    // Sharing the raw list with keys and mouse keeps text in order with them.
    PushRaw(e);
  }
}

}  // namespace platform::test
