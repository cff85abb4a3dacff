// Positions, sizes, z-order, showing and hiding, coordinate mapping, hit windows and
// placement.
#include <algorithm>

#include "platform/wingdi.h"
#include "platform/winkernel.h"
#include "wm.h"

namespace platform::wm {

namespace {

// These two bits are added to the flags sent with WM_WINDOWPOSCHANGED when the client area kept
// its size or its place, so the receiver can tell the cases apart.
constexpr UINT kNoClientSize = 0x0800;
constexpr UINT kNoClientMove = 0x1000;

RECT Offset(RECT r, POINT p) {
  OffsetRect(&r, p.x, p.y);
  return r;
}

// Calls ClientOriginOf on the parent, which calls back here for its own parent, so the two climb
// the tree together. The climb ends with (0, 0) at a system window or at a parent that no longer
// resolves.
POINT ParentClientOrigin(const Window& w) {
  auto p = Find(w.parent);
  if (!p || (p->flags & kSystem)) return POINT{0, 0};
  return ClientOriginOf(*p);
}

// True when `owner` is w's owner or an owner of its owner.
bool OwnedBy(const Window& w, HWND owner) {
  for (HWND o = w.owner; o; ) {
    if (o == owner) return true;
    auto ow = Find(o);
    if (!ow) break;
    o = ow->owner;
  }
  return false;
}

// Owned windows stay in front of their owners, as on Windows: the windows that `w` owns
// (directly or through others) and that share its band come right in front of it, in their
// order; and `w` itself goes right in front of an owner of its band that it had got behind.
void KeepOwnedInFront(std::vector<HWND>& kids, Window& w) {
  // Precondition: w.hwnd is already in `kids`, which lists siblings front first. The second step
  // starts one past its position, so Reorder inserts the window before it calls this.
  const bool topmost = w.exStyle & WS_EX_TOPMOST;
  auto sameBand = [&](const Window& k) { return ((k.exStyle & WS_EX_TOPMOST) != 0) == topmost; };
  auto self = std::find(kids.begin(), kids.end(), w.hwnd);
  // The scan runs from the front, so the first owner found is the foremost one and w ends up ahead
  // of the rest of its owners too. With w owned by O, [O, A, w] becomes [w, O, A].
  for (auto it = kids.begin(); it != self; ++it) {
    auto k = Find(*it);
    if (k && sameBand(*k) && OwnedBy(w, k->hwnd)) {
      const HWND owner = k->hwnd;
      // Erasing and inserting invalidate the loop's iterators. That is why the owner is looked up
      // again by handle, `self` is reassigned and the loop ends here.
      kids.erase(self);
      self = kids.insert(std::find(kids.begin(), kids.end(), owner), w.hwnd);
      break;
    }
  }
  std::vector<HWND> owned;
  // Owned windows already in front of w stay where they are; those behind it are gathered in their
  // order. With P and Q owned by w, [w, A, P, B, Q] becomes [P, Q, w, A, B].
  for (auto it = self + 1; it != kids.end(); ++it) {
    auto k = Find(*it);
    if (k && sameBand(*k) && OwnedBy(*k, w.hwnd)) owned.push_back(*it);
  }
  if (owned.empty()) return;
  kids.erase(std::remove_if(kids.begin(), kids.end(),
                            [&](HWND h) { return std::find(owned.begin(), owned.end(), h) != owned.end(); }),
             kids.end());
  // The removal above made `self` stale, so w's position is searched for afresh.
  kids.insert(std::find(kids.begin(), kids.end(), w.hwnd), owned.begin(), owned.end());
}

// Takes w out of its parent's list and puts it back at the place `after` names. The caller holds
// the lock. Topmost windows form a run at the front of the desktop's list, and the insertion point
// is chosen to follow that run.
void Reorder(Window& w, HWND after) {
  auto p = Find(w.parent);
  if (!p) return;
  auto& kids = p->children;
  kids.erase(std::remove(kids.begin(), kids.end(), w.hwnd), kids.end());
  bool top = IsTopLevel(w);
  // The two topmost constants change the style bit first and then act as HWND_TOP, so the band
  // start below is computed from the new state. A child does not get the bit.
  if (after == HWND_TOPMOST) {
    if (top) w.exStyle |= WS_EX_TOPMOST;
    after = HWND_TOP;
  } else if (after == HWND_NOTOPMOST) {
    w.exStyle &= ~WS_EX_TOPMOST;
    after = HWND_TOP;
  }
  auto bandStart = kids.begin();
  // Finds the first place behind the topmost run. Bringing a normal window to the top of [T1, T2,
  // A, B] inserts it at index 2, behind T2 and in front of A.
  if (top && !(w.exStyle & WS_EX_TOPMOST)) {
    while (bandStart != kids.end()) {
      auto k = Find(*bandStart);
      if (!k || !(k->exStyle & WS_EX_TOPMOST)) break;
      ++bandStart;
    }
  }
  if (after == HWND_TOP) {
    kids.insert(bandStart, w.hwnd);
  } else if (after == HWND_BOTTOM) {
    // A topmost window sent to the bottom loses the bit, because a topmost window at the end of
    // the list would break the run at the front.
    if (top && (w.exStyle & WS_EX_TOPMOST)) w.exStyle &= ~WS_EX_TOPMOST;
    kids.push_back(w.hwnd);
  } else {
    auto it = std::find(kids.begin(), kids.end(), after);
    // A window that is not a sibling cannot serve as a reference, so w goes to the start of its
    // band instead.
    if (it == kids.end()) kids.insert(bandStart, w.hwnd);
    else kids.insert(it + 1, w.hwnd);
  }
  if (top) KeepOwnedInFront(kids, w);
}

// After a change of z-order among siblings (front first, `before` and `after`), each visible
// window paints what is shown now of it where a sibling covered it that is behind it now.
// `moved` is the window that was placed; it covered its old place (`movedWas`, screen
// coordinates) too, and nothing when it was hidden before.
void ExposeReordered(const std::vector<HWND>& before, const std::vector<HWND>& after, HWND moved,
                     const RECT& movedWas, bool movedWasHidden) {
  // Both lists are empty when the z-order was left alone, so that case ends here as well.
  if (before == after) return;
  struct Entry {
    HWND hwnd;
    size_t was;  // place in `before`
    RECT rect;
  };
  std::vector<Entry> shown;  // in the order of `after`
  {
    Guard g(Lock());
    for (HWND h : after) {
      auto k = Find(h);
      if (!k || !(k->style & WS_VISIBLE) || (k->flags & (kDestroyed | kMessageOnly))) continue;
      auto it = std::find(before.begin(), before.end(), h);
      // A window missing from the earlier list has no old place to compare with and is left out.
      if (it == before.end()) continue;
      shown.push_back(Entry{h, static_cast<size_t>(it - before.begin()), ScreenRectOf(*k)});
    }
  }
  for (size_t i = 0; i < shown.size(); ++i) {
    // Siblings that were in front of this one and are behind it now.
    Region uncovered;
    for (size_t j = i + 1; j < shown.size(); ++j) {
      // A larger old index means the sibling was already behind this one and covered nothing of
      // it. When C comes to the front of [A, B, C], the new order is [C, A, B]: C had index 2, A
      // and B had 0 and 1, so C repaints where they overlapped it.
      if (shown[j].was > shown[i].was) continue;
      if (shown[j].hwnd == moved) {
        if (movedWasHidden) continue;
        uncovered.Add(movedWas);
      }
      uncovered.Add(shown[j].rect);
    }
    if (uncovered.Empty()) continue;
    Region part = VisibleRegion(shown[i].hwnd, true, false, false);
    part.Intersect(uncovered);
    if (part.Empty()) continue;
    // The visible region is in screen coordinates, while InvalidateInternal is given one relative
    // to the window's top left corner.
    part.Offset(-shown[i].rect.left, -shown[i].rect.top);
    InvalidateInternal(shown[i].hwnd, &part, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  }
}

// The desktop has no window procedure: the part of the area no window covers shows the
// desktop's colour again.
void PaintDesktop(const Region& screen) {
  DCProvider* p = CurrentDCProvider();
  HWND desk = Desktop();
  if (!p || !desk) return;
  DCRequest req;
  req.hwnd = desk;
  req.window = true;
  req.paint = true;
  RECT wr;
  // From here on the desktop's screen rectangle supplies the origin, and the fill rectangle is
  // moved by it from screen to window coordinates.
  if (!WindowScreenRect(desk, &wr, nullptr)) return;
  req.origin = POINT{wr.left, wr.top};
  req.visible = VisibleRegion(desk, true, true, false);
  req.update = screen;
  req.visible.Intersect(screen);
  if (req.visible.Empty()) return;
  HDC dc = p->Acquire(req);
  if (!dc) return;
  // This is the bounding box of the region, so it can be larger than the region itself; the exact
  // shape went to the provider with the request.
  RECT area = req.visible.Bounds();
  OffsetRect(&area, -wr.left, -wr.top);
  // A system colour index plus one is the Windows convention for a brush given by colour, which
  // keeps index 0 distinct from a null brush.
  p->FillBackground(desk, dc, reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BACKGROUND + 1)), area);
  p->Release(desk, dc);
}

// The pixels of a top-level window that show on the virtual screen.
Region ShownPart(HWND hwnd) {
  Region v = VisibleRegion(hwnd, true, false, false);
  // The virtual screen can start at negative coordinates when a monitor lies left of or above the
  // primary one, so its origin is read and not taken as zero.
  int x = GetSystemMetrics(SM_XVIRTUALSCREEN), y = GetSystemMetrics(SM_YVIRTUALSCREEN);
  v.Intersect(RECT{x, y, x + GetSystemMetrics(SM_CXVIRTUALSCREEN), y + GetSystemMetrics(SM_CYVIRTUALSCREEN)});
  return v;
}

// Marks the screen area as needing paint in the windows that show it (but `except` and its
// descendants). The walk goes down from the desktop: a hidden window hides its descendants,
// and a window outside the area holds no pixel of it in its descendants, which never show
// beyond their parent.
void Expose(const Region& screen, HWND except) {
  if (screen.Empty()) return;
  PaintDesktop(screen);
  std::vector<HWND> pending;
  {
    Guard g(Lock());
    if (auto desktop = Find(Desktop())) pending = desktop->children;
  }
  // The list serves as a stack of handles. The lock is held for one window's look-up at a time and
  // released before invalidating, so a window may vanish in between and is then skipped.
  while (!pending.empty()) {
    const HWND hwnd = pending.back();
    pending.pop_back();
    if (hwnd == except) continue;
    RECT sr;
    {
      Guard g(Lock());
      auto w = Find(hwnd);
      if (!w || (w->flags & (kDestroyed | kSystem | kMessageOnly)) || !(w->style & WS_VISIBLE)) continue;
      sr = ScreenRectOf(*w);
      if (!screen.Intersects(sr)) continue;
      pending.insert(pending.end(), w->children.begin(), w->children.end());
    }
    Region part = screen;
    part.Intersect(sr);
    part.Offset(-sr.left, -sr.top);
    // Children are excluded here because the walk visits them itself, each with its own share of
    // the area.
    InvalidateInternal(hwnd, &part, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_NOCHILDREN);
  }
}

}  // namespace

// A window's rect is stored relative to its parent's client area. Callers in this code may already
// hold the lock, so it has to be one that the same thread can take again.
RECT ScreenRectOf(const Window& w) {
  Guard g(Lock());
  return Offset(w.rect, ParentClientOrigin(w));
}

// Adds up parent client origin, window position and client offset. With the parent's client area
// at (0, 0), a window at (100, 100) and a client offset of (8, 31), the result is (108, 131). A
// system window has no frame to add.
POINT ClientOriginOf(const Window& w) {
  Guard g(Lock());
  if (w.flags & kSystem) return POINT{w.rect.left, w.rect.top};
  POINT o = ParentClientOrigin(w);
  return POINT{o.x + w.rect.left + w.client.left, o.y + w.rect.top + w.client.top};
}

// Each ancestor up to the system window at the root must be visible. A message-only root, or a
// parent link that leads nowhere, counts as hidden.
bool IsVisibleChain(HWND hwnd) {
  Guard g(Lock());
  auto w = Find(hwnd);
  if (!w) return false;
  while (w) {
    if (!(w->style & WS_VISIBLE)) return false;
    if (w->flags & kSystem) return !(w->flags & kMessageOnly);
    w = Find(w->parent);
  }
  return false;
}

// The common path for moving, sizing, ordering, showing and hiding. It settles the flags, lets the
// window change the request, computes the new client area, stores everything under the lock, then
// repaints, activates and reports. Messages go out with no lock taken here, and the handle is
// looked up again after them because a handler may destroy the window.
void SetPosInternal(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
  auto w = Find(hwnd);
  if (!w) return;
  bool child;
  {
    Guard g(Lock());
    child = (w->style & WS_CHILD) != 0;
    bool visible = (w->style & WS_VISIBLE) != 0;
    // Dropping requests that change nothing means that SWP_SHOWWINDOW and SWP_HIDEWINDOW, as set
    // here, stand for a real change of visibility.
    if (visible) flags &= ~SWP_SHOWWINDOW;
    else flags &= ~SWP_HIDEWINDOW;
    if (child || (w->flags & kMessageOnly)) flags |= SWP_NOACTIVATE;
    // Reorder removes the window from the list before it searches for `after`, so placing a window
    // behind itself would send it to the front of its band.
    if (after == hwnd) flags |= SWP_NOZORDER;
    if (flags & SWP_NOSIZE) {
      cx = w->rect.right - w->rect.left;
      cy = w->rect.bottom - w->rect.top;
    }
    if (flags & SWP_NOMOVE) {
      x = w->rect.left;
      y = w->rect.top;
    }
  }
  if (cx < 0) cx = 0;
  if (cy < 0) cy = 0;
  WINDOWPOS wp{hwnd, after, x, y, cx, cy, flags};
  if (!(flags & SWP_NOSENDCHANGING)) {
    SendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
    if (!Find(hwnd)) return;
    // The handler may rewrite the request, so position, size, order and flags are read from `wp`
    // from here on; the handle alone is put back.
    wp.hwnd = hwnd;
  }
  flags = wp.flags;
  if (wp.cx < 0) wp.cx = 0;
  if (wp.cy < 0) wp.cy = 0;

  // A top-level window that only moves takes the pixels it shows along (the screen keeps
  // none per window); what it did not show before paints anew.
  Region shownBefore;
  bool mayCopy = !(flags & (SWP_NOMOVE | SWP_NOCOPYBITS | SWP_NOREDRAW | SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_FRAMECHANGED));
  // Beyond the flags, the window must be top-level, really change position and keep its size.
  if (mayCopy) {
    Guard g(Lock());
    mayCopy = IsTopLevel(*w) && (wp.x != w->rect.left || wp.y != w->rect.top) &&
              ((flags & SWP_NOSIZE) || (wp.cx == w->rect.right - w->rect.left && wp.cy == w->rect.bottom - w->rect.top));
  }
  // This has to be captured while the old rectangle is still stored; afterwards the visible region
  // describes the new place.
  if (mayCopy && IsVisibleChain(hwnd)) shownBefore = ShownPart(hwnd);
  else mayCopy = false;
  RECT oldRect, oldClient, oldScreen;
  RECT newRect{wp.x, wp.y, wp.x + wp.cx, wp.y + wp.cy};
  std::vector<HWND> orderBefore, orderAfter;
  {
    Guard g(Lock());
    if (!(flags & SWP_NOZORDER))
      if (auto p = Find(w->parent)) orderBefore = p->children;
    oldRect = w->rect;
    oldClient = w->client;
    oldScreen = ScreenRectOf(*w);
    // The flags may have changed in the handler, so they are applied again here. With SWP_NOSIZE
    // or SWP_NOMOVE set, whatever size or position `wp` holds is ignored in favour of the stored
    // one.
    if (flags & SWP_NOSIZE) {
      newRect.right = newRect.left + (oldRect.right - oldRect.left);
      newRect.bottom = newRect.top + (oldRect.bottom - oldRect.top);
    }
    if (flags & SWP_NOMOVE) OffsetRect(&newRect, oldRect.left - newRect.left, oldRect.top - newRect.top);
  }
  bool sized = (newRect.right - newRect.left) != (oldRect.right - oldRect.left) ||
               (newRect.bottom - newRect.top) != (oldRect.bottom - oldRect.top);
  bool moved = newRect.left != oldRect.left || newRect.top != oldRect.top;
  RECT newClient = oldClient;  // relative to the window
  // A plain move keeps the frame, so the client offset stays valid and the window is not asked.
  // SWP_FRAMECHANGED forces the question at equal size.
  if (sized || (flags & SWP_FRAMECHANGED)) {
    NCCALCSIZE_PARAMS p{};
    p.rgrc[0] = newRect;
    p.rgrc[1] = oldRect;
    p.rgrc[2] = Offset(oldClient, POINT{oldRect.left, oldRect.top});
    p.lppos = &wp;
    SendMessage(hwnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&p));
    if (!Find(hwnd)) return;
    // The first rectangle goes in as the new window and comes back as the client area, both in the
    // parent's coordinates. For a window at (100, 100, 500, 400), an answer of (108, 131, 492,
    // 392) is stored as (8, 31, 392, 292). An inverted answer is flattened to zero width or
    // height.
    RECT c = p.rgrc[0];
    if (c.right < c.left) c.right = c.left;
    if (c.bottom < c.top) c.bottom = c.top;
    newClient = RECT{c.left - newRect.left, c.top - newRect.top, c.right - newRect.left, c.bottom - newRect.top};
  }
  bool clientSized = (newClient.right - newClient.left) != (oldClient.right - oldClient.left) ||
                     (newClient.bottom - newClient.top) != (oldClient.bottom - oldClient.top);
  // A change of frame thickness also moves the client area on the screen, even when the window
  // stays put.
  bool clientMoved = moved || newClient.left != oldClient.left || newClient.top != oldClient.top;
  UINT style;
  UINT classStyle;
  {
    Guard g(Lock());
    w->rect = newRect;
    w->client = newClient;
    // The normal position follows the window just while it is neither minimized nor maximized, so
    // a later restore has a rectangle to return to.
    if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) w->placement.rcNormalPosition = newRect;
    if (!(flags & SWP_NOZORDER)) {
      Reorder(*w, wp.hwndInsertAfter);
      // The new order is copied under the same lock that changed it; the comparison with the old
      // one runs after the lock is released.
      if (auto p = Find(w->parent)) orderAfter = p->children;
    }
    if (flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
    if (flags & SWP_HIDEWINDOW) w->style &= ~WS_VISIBLE;
    style = w->style;
    classStyle = w->cls->style;
  }
  // Windows that come in front of others show what those covered.
  if (!(flags & SWP_NOREDRAW)) ExposeReordered(orderBefore, orderAfter, hwnd, oldScreen, (flags & SWP_SHOWWINDOW) != 0);
  // Painting bookkeeping.
  if (flags & SWP_HIDEWINDOW) {
    ShowHidePaint(hwnd, false);
    // The window just hidden is passed as the exception, and its whole former area is repainted by
    // the others.
    Expose(Region(oldScreen), hwnd);
  } else if (style & WS_VISIBLE) {
    if (flags & SWP_SHOWWINDOW) {
      RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    } else if (!(flags & SWP_NOREDRAW)) {
      bool carried = false;
      if (mayCopy && moved && !sized && EqualRect(&newClient, &oldClient) && IsVisibleChain(hwnd)) {
        // Before the uncovered part repaints: it is where the pixels come from.
        RECT ns = ScreenRectOf(*w);
        const POINT delta{ns.left - oldScreen.left, ns.top - oldScreen.top};
        // What showed before, shifted by the move, is kept where the window still shows. A window
        // 200 wide going from x = -50 to x = 0 showed 0 to 150, which lands on 50 to 200; the
        // strip from 0 to 50 is invalidated as fresh.
        Region copied = shownBefore;
        copied.Offset(delta.x, delta.y);
        copied.Intersect(ShownPart(hwnd));
        DCProvider* p = CurrentDCProvider();
        if (!copied.Empty() && p && p->MoveScreenPixels(copied, delta)) {
          Region fresh(ns);
          fresh.Subtract(copied);
          fresh.Offset(-ns.left, -ns.top);
          if (!fresh.Empty()) InvalidateInternal(hwnd, &fresh, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
          // If the provider is missing or declines the move, this stays false and the full redraw
          // below takes over.
          carried = true;
        }
      }
      if ((sized || moved) && IsVisibleChain(hwnd)) {
        Region uncovered(oldScreen);
        RECT ns = ScreenRectOf(*w);
        // Just the part of the old rectangle that the new one no longer covers is handed to the
        // windows behind.
        uncovered.Subtract(ns);
        Expose(uncovered, hwnd);
      }
      // A changed frame, or a changed width or height in a class that asks for it through
      // CS_HREDRAW or CS_VREDRAW, repaints the whole window and not just the new strips.
      bool redraw = (flags & SWP_FRAMECHANGED) ||
                    ((classStyle & CS_HREDRAW) && (newClient.right - newClient.left) != (oldClient.right - oldClient.left)) ||
                    ((classStyle & CS_VREDRAW) && (newClient.bottom - newClient.top) != (oldClient.bottom - oldClient.top));
      if (redraw || (clientMoved && !carried && IsVisibleChain(hwnd))) {
        // Nothing carried along: a window that moved paints again where it landed, its
        // children with it.
        RedrawWindow(hwnd, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | (clientMoved ? RDW_ALLCHILDREN : 0));
      } else if (clientSized) {
        // Only the newly exposed strips of the client area, with the parts of the children
        // that lie there: they were clipped away until now.
        Region strips(RECT{0, 0, newClient.right - newClient.left, newClient.bottom - newClient.top});
        // When the client area grows from 300 by 200 to 340 by 200, the strip (300, 0, 340, 200)
        // remains. The offset that follows turns client coordinates into window coordinates.
        strips.Subtract(RECT{0, 0, oldClient.right - oldClient.left, oldClient.bottom - oldClient.top});
        strips.Offset(newClient.left, newClient.top);
        InvalidateInternal(hwnd, &strips, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        // The frame is repainted separately without erasing, because its edges moved with the size
        // while the old client content stays.
        RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_NOCHILDREN | RDW_NOERASE);
      }
    }
  }
  if (!(flags & SWP_NOACTIVATE) && (style & WS_VISIBLE) && !(flags & SWP_HIDEWINDOW)) ActivateWindow(hwnd, false);
  if (!Find(hwnd)) return;
  // The final message reports the geometry that was stored, which can differ from the numbers
  // requested when SWP_NOSIZE or SWP_NOMOVE was set.
  wp.x = newRect.left;
  wp.y = newRect.top;
  wp.cx = newRect.right - newRect.left;
  wp.cy = newRect.bottom - newRect.top;
  wp.flags = flags;
  if (!clientSized) wp.flags |= kNoClientSize;
  if (!clientMoved) wp.flags |= kNoClientMove;
  SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
  // A hidden window gives up activation, focus and capture after it has moved.
  if (flags & SWP_HIDEWINDOW) OnWindowGone(hwnd);
}

// Fills in default limits from the monitor, the frame and the system metrics, then lets the window
// change them through WM_GETMINMAXINFO. Call it without the lock, since the window's procedure
// runs inside. If the handle does not resolve, the defaults stand.
void GetMinMax(HWND hwnd, MINMAXINFO* mmi) {
  auto w = Find(hwnd);
  DWORD style = w ? w->style : 0;
  DWORD ex = w ? w->exStyle : 0;
  RECT work = WorkAreaOf(MonitorFromWindow(hwnd, MONITOR_DEFAULTTOPRIMARY));
  // The maximised window's frame lies just outside the work area.
  RECT frame{0, 0, 0, 0};
  // Adjusting an empty rectangle gives the frame thickness as negative left and top. The caption
  // and scroll bar styles are taken out so that the border alone is measured.
  AdjustWindowRectEx(&frame, style & ~(WS_CAPTION & ~WS_BORDER) & ~WS_VSCROLL & ~WS_HSCROLL, FALSE,
                     ex & ~WS_EX_CLIENTEDGE);
  int bx = -frame.left, by = -frame.top;
  if (!(style & (WS_THICKFRAME | WS_DLGFRAME | WS_BORDER))) bx = by = 0;
  mmi->ptReserved = POINT{0, 0};
  // With a work area of 1920 by 1040 and a frame of 8, the size is 1936 by 1056 at (-8, -8). The
  // position is relative to the work area; ShowWindow adds the work area's origin.
  mmi->ptMaxSize = POINT{work.right - work.left + 2 * bx, work.bottom - work.top + 2 * by};
  mmi->ptMaxPosition = POINT{-bx, -by};
  mmi->ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
  mmi->ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
  if (w) SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(mmi));
}

}  // namespace platform::wm

using namespace platform;
using namespace platform::wm;

// Checks the handles and leaves the work to SetPosInternal. System windows are refused. Unless
// SWP_NOZORDER is set, `insertAfter` must be one of the four constants or an existing window.
BOOL WINAPI SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  auto w = Find(hwnd);
  if (!w || (w->flags & kSystem)) {
    SetLastError(w ? ERROR_ACCESS_DENIED : ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (!(flags & SWP_NOZORDER) && insertAfter != HWND_TOP && insertAfter != HWND_BOTTOM &&
      insertAfter != HWND_TOPMOST && insertAfter != HWND_NOTOPMOST && !Find(insertAfter)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  SetPosInternal(hwnd, insertAfter, x, y, cx, cy, flags);
  return TRUE;
}

BOOL WINAPI MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(hwnd, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL WINAPI BringWindowToTop(HWND hwnd) { return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

// Turns a show command into a new state, a target rectangle and position flags, then lets
// SetPosInternal carry them out. The return value tells whether the window was visible before, not
// whether the call worked. A handle unknown here is first offered to the remote transport.
BOOL WINAPI ShowWindow(HWND hwnd, int cmd) {
  auto w = Find(hwnd);
  if (!w && hwnd) {
    BOOL result = FALSE;
    RemoteTransport* t = CurrentRemoteTransport();
    if (t && t->Show(hwnd, cmd, &result)) return result;
  }
  if (!w || (w->flags & kSystem)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  DWORD style;
  bool child;
  {
    Guard g(Lock());
    style = w->style;
    child = (style & WS_CHILD) != 0;
  }
  bool wasVisible = (style & WS_VISIBLE) != 0;
  UINT swp = 0;
  bool show = true;
  int newState = 0;  // 0 keep, 1 normal, 2 minimized, 3 maximized
  switch (cmd) {
    case SW_HIDE:
      // Hiding a hidden window ends here, before a message is sent.
      if (!wasVisible) return FALSE;
      show = false;
      swp = SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER;
      if (child) swp |= SWP_NOACTIVATE;
      break;
    case SW_SHOWMINNOACTIVE:
    case SW_MINIMIZE:
    case SW_FORCEMINIMIZE:
      swp = SWP_NOACTIVATE;
      newState = 2;
      break;
    case SW_SHOWMINIMIZED:
      newState = 2;
      break;
    case SW_SHOWMAXIMIZED:
      newState = 3;
      break;
    case SW_SHOWNA:
      swp = SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOSIZE | SWP_NOMOVE;
      break;
    case SW_SHOW:
      swp = SWP_NOSIZE | SWP_NOMOVE;
      break;
    case SW_SHOWNOACTIVATE:
      // A minimized or maximized window is restored to its normal rectangle; otherwise size and
      // place are left alone.
      swp = SWP_NOACTIVATE | SWP_NOZORDER;
      if (style & (WS_MINIMIZE | WS_MAXIMIZE)) newState = 1;
      else swp |= SWP_NOSIZE | SWP_NOMOVE;
      break;
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT:
    case SW_RESTORE:
      if (style & (WS_MINIMIZE | WS_MAXIMIZE)) newState = 1;
      else swp = SWP_NOSIZE | SWP_NOMOVE;
      break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
  }
  // Showing or hiding a child neither activates it nor changes its place among its siblings.
  if (child) swp |= SWP_NOACTIVATE | SWP_NOZORDER;
  if (show && !wasVisible) {
    SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
    // The handler may have destroyed the window, and the code below works on its state.
    if (!Find(hwnd)) return FALSE;
  } else if (!show) {
    SendMessage(hwnd, WM_SHOWWINDOW, FALSE, 0);
    if (!Find(hwnd)) return FALSE;
  }
  RECT target{};
  if (newState) {
    UINT cbtCmd = newState == 2 ? SW_MINIMIZE : newState == 3 ? SW_MAXIMIZE : SW_RESTORE;
    // A hook that answers nonzero cancels the change of state before the style or the placement is
    // touched.
    if (HasHooks(WH_CBT) && CallHooks(WH_CBT, HCBT_MINMAX, reinterpret_cast<WPARAM>(hwnd), cbtCmd))
      return wasVisible;
    Guard g(Lock());
    bool wasNormal = !(w->style & (WS_MINIMIZE | WS_MAXIMIZE));
    // The normal rectangle must be saved before the state bits are set, because SetPosInternal
    // stops tracking it once the window is minimized or maximized.
    if (wasNormal) w->placement.rcNormalPosition = w->rect;
  }
  if (newState == 3) {
    MINMAXINFO mmi;
    GetMinMax(hwnd, &mmi);  // outside the lock: the procedure may do anything
    Guard g(Lock());
    w->style = (w->style & ~WS_MINIMIZE) | WS_MAXIMIZE;
    POINT pos = mmi.ptMaxPosition;
    if (!child) {
      RECT work = WorkAreaOf(MonitorFromWindow(hwnd, MONITOR_DEFAULTTOPRIMARY));
      pos.x += work.left;
      pos.y += work.top;
    } else if (auto p = Find(w->parent)) {
      // A maximized child fills its parent's client area, with its frame just outside. From a
      // position of (-8, -8) the border is read back as 8, so a parent of 800 by 600 gives 816 by
      // 616. This replaces the size from GetMinMax, which was based on the monitor.
      RECT pc = p->client;
      int bx = -mmi.ptMaxPosition.x, by = -mmi.ptMaxPosition.y;
      mmi.ptMaxSize = POINT{pc.right - pc.left + 2 * bx, pc.bottom - pc.top + 2 * by};
    }
    target = RECT{pos.x, pos.y, pos.x + mmi.ptMaxSize.x, pos.y + mmi.ptMaxSize.y};
    w->placement.ptMaxPosition = pos;
    w->placement.flags &= ~WPF_RESTORETOMAXIMIZED;
    // SWP_FRAMECHANGED makes SetPosInternal compute the client area anew even if the target has
    // the window's present size.
    swp |= SWP_FRAMECHANGED | SWP_STATECHANGED;
  } else if (newState == 2) {
    Guard g(Lock());
    // Remembers whether the window was maximized, since the style bit is cleared next; a later
    // restore then returns it to that state.
    if (w->style & WS_MAXIMIZE) w->placement.flags |= WPF_RESTORETOMAXIMIZED;
    else w->placement.flags &= ~WPF_RESTORETOMAXIMIZED;
    w->style = (w->style & ~WS_MAXIMIZE) | WS_MINIMIZE;
    int cx = GetSystemMetrics(SM_CXMINIMIZED), cy = GetSystemMetrics(SM_CYMINIMIZED);
    // A minimized top-level window is parked far off the screen. A child goes to the bottom left
    // of its parent instead: with a client height of 600 and a minimized height of 30, its y is
    // 570.
    POINT pos{-32000, -32000};
    if (child) {
      auto p = Find(w->parent);
      pos = POINT{0, p ? p->client.bottom - p->client.top - cy : 0};
    }
    w->placement.ptMinPosition = pos;
    target = RECT{pos.x, pos.y, pos.x + cx, pos.y + cy};
    swp |= SWP_FRAMECHANGED | SWP_STATECHANGED;
  } else if (newState == 1) {
    bool toMax;
    {
      Guard g(Lock());
      // This has to be read before the next statement clears the minimized bit.
      toMax = (w->style & WS_MINIMIZE) && (w->placement.flags & WPF_RESTORETOMAXIMIZED);
      w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
      target = w->placement.rcNormalPosition;
    }
    swp |= SWP_FRAMECHANGED | SWP_STATECHANGED;
    // Returning to the maximized state uses the position saved when the window was maximized, but
    // asks for the size again, as the limits may have changed since.
    if (toMax) {
      MINMAXINFO mmi;
      GetMinMax(hwnd, &mmi);
      Guard g(Lock());
      w->style |= WS_MAXIMIZE;
      POINT pos = w->placement.ptMaxPosition;
      target = RECT{pos.x, pos.y, pos.x + mmi.ptMaxSize.x, pos.y + mmi.ptMaxSize.y};
    }
  }
  if (show) swp |= SWP_SHOWWINDOW;
  if (!newState) {
    // With no change of state the zero coordinates are ignored, because size and move are both
    // switched off.
    SetPosInternal(hwnd, HWND_TOP, 0, 0, 0, 0, swp | SWP_NOSIZE | SWP_NOMOVE);
  } else {
    SetPosInternal(hwnd, HWND_TOP, target.left, target.top, target.right - target.left, target.bottom - target.top,
                   swp);
  }
  if (!Find(hwnd)) return wasVisible;
  // These commands minimize without activating, so a window that was active has to give up
  // activation. SW_SHOWMINIMIZED is left out because it activates the window.
  if (newState == 2 && (cmd == SW_MINIMIZE || cmd == SW_SHOWMINNOACTIVE || cmd == SW_FORCEMINIMIZE) &&
      GetActiveWindow() == hwnd) {
    OnWindowGone(hwnd);
  }
  // Keyboard focus must not stay on the minimized window or on one of its descendants.
  if (newState == 2 && GetFocus() && (GetFocus() == hwnd || IsChild(hwnd, GetFocus()))) SetFocus(nullptr);
  return wasVisible;
}

// Runs to completion on the calling thread, messages included, before it returns.
BOOL WINAPI ShowWindowAsync(HWND hwnd, int cmd) { return ShowWindow(hwnd, cmd); }

BOOL WINAPI OpenIcon(HWND hwnd) {
  if (!IsIconic(hwnd)) return TRUE;
  ShowWindow(hwnd, SW_SHOWNORMAL);
  return TRUE;
}

// Minimizes the window and does not destroy it.
BOOL WINAPI CloseWindow(HWND hwnd) {
  if (!Find(hwnd)) return FALSE;
  ShowWindow(hwnd, SW_MINIMIZE);
  return TRUE;
}

namespace {

struct DeferList {
  std::vector<WINDOWPOS> items;
};

// Open batches by handle value. The map is built on first use, and the functions below reach it
// while holding the lock.
std::unordered_map<uintptr_t, DeferList>& Defers() {
  static std::unordered_map<uintptr_t, DeferList> d;
  return d;
}
uintptr_t g_nextDefer = 0x40004;

}  // namespace

// `count` just reserves space: zero is accepted, and a batch may grow beyond it.
HDWP WINAPI BeginDeferWindowPos(int count) {
  if (count < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  Guard g(Lock());
  uintptr_t h = g_nextDefer;
  g_nextDefer += 4;
  Defers()[h].items.reserve(static_cast<size_t>(count));
  return reinterpret_cast<HDWP>(h);
}

HDWP WINAPI DeferWindowPos(HDWP info, HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  Guard g(Lock());
  auto it = Defers().find(reinterpret_cast<uintptr_t>(info));
  if (it == Defers().end() || !Find(hwnd)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // A window appears at most once in a batch. A second request replaces the first in its original
  // place, flags included, so a move followed by a request with SWP_NOMOVE loses the move.
  for (WINDOWPOS& p : it->second.items) {
    if (p.hwnd == hwnd) {
      p = WINDOWPOS{hwnd, insertAfter, x, y, cx, cy, flags};
      return info;
    }
  }
  it->second.items.push_back(WINDOWPOS{hwnd, insertAfter, x, y, cx, cy, flags});
  return info;
}

BOOL WINAPI EndDeferWindowPos(HDWP info) {
  std::vector<WINDOWPOS> items;
  {
    Guard g(Lock());
    auto it = Defers().find(reinterpret_cast<uintptr_t>(info));
    if (it == Defers().end()) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    // The batch is taken out of the map and the lock released before anything is applied, because
    // SetWindowPos sends messages whose handlers may open or end batches themselves.
    items = std::move(it->second.items);
    Defers().erase(it);
  }
  // The requests are applied one after the other in list order. A window destroyed meanwhile makes
  // its own call fail without stopping the rest or changing the result.
  for (const WINDOWPOS& p : items) SetWindowPos(p.hwnd, p.hwndInsertAfter, p.x, p.y, p.cx, p.cy, p.flags);
  return TRUE;
}

BOOL WINAPI GetWindowRect(HWND hwnd, LPRECT rect) {
  auto w = Find(hwnd);
  if (!w || !rect) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  *rect = ScreenRectOf(*w);
  return TRUE;
}

BOOL WINAPI GetClientRect(HWND hwnd, LPRECT rect) {
  auto w = Find(hwnd);
  if (!w || !rect) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  Guard g(Lock());
  *rect = RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
  return TRUE;
}

BOOL WINAPI ClientToScreen(HWND hwnd, LPPOINT point) {
  auto w = Find(hwnd);
  if (!w || !point) return FALSE;
  POINT o = ClientOriginOf(*w);
  point->x += o.x;
  point->y += o.y;
  return TRUE;
}

BOOL WINAPI ScreenToClient(HWND hwnd, LPPOINT point) {
  auto w = Find(hwnd);
  if (!w || !point) return FALSE;
  POINT o = ClientOriginOf(*w);
  point->x -= o.x;
  point->y -= o.y;
  return TRUE;
}

// Shifts points from one client area to another; a null window stands for the screen, with origin
// (0, 0). From origin (108, 131) to (208, 181) the shift is (-100, -50), so (5, 5) becomes (-95,
// -45). The result packs the horizontal shift in the low word and the vertical one in the high
// word.
int WINAPI MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
  POINT a{0, 0}, b{0, 0};
  if (from) {
    auto w = Find(from);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    a = ClientOriginOf(*w);
  }
  if (to) {
    auto w = Find(to);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    b = ClientOriginOf(*w);
  }
  int dx = a.x - b.x, dy = a.y - b.y;
  for (UINT i = 0; points && i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  // A shift of zero also returns 0, so the error is cleared to let the caller tell it from a
  // failure.
  SetLastError(0);
  return MAKELONG(static_cast<WORD>(static_cast<SHORT>(dx)), static_cast<WORD>(static_cast<SHORT>(dy)));
}

namespace {

bool HitWindowRegion(const Window& w, POINT screen) {
  RECT r = ScreenRectOf(w);
  if (!PtInRect(&r, screen)) return false;
  // The window region is stored relative to the window's top left corner. A point inside the
  // rectangle but outside the region misses the window.
  if (w.flags & kHasWindowRgn) return w.windowRgn.Contains(POINT{screen.x - r.left, screen.y - r.top});
  return true;
}

// The deepest visible window containing the point, by geometry.
HWND DeepestAt(HWND parent, POINT screen, bool skipDisabledChildren) {
  std::vector<HWND> kids;
  {
    Guard g(Lock());
    auto p = Find(parent);
    if (!p) return nullptr;
    kids = p->children;
  }
  // The copied list is front first, so the first window hit hides its siblings behind it. The copy
  // lets the walk and its recursion go on without the lock.
  for (HWND k : kids) {
    auto w = Find(k);
    if (!w || !(w->style & WS_VISIBLE) || (w->flags & kMessageOnly)) continue;
    if (!HitWindowRegion(*w, screen)) continue;
    // A disabled child ends the search at this level, so the calling level returns the parent. A
    // disabled top-level window is still returned itself.
    if ((w->style & WS_DISABLED) && (w->style & WS_CHILD) && skipDisabledChildren) return nullptr;
    POINT o = ClientOriginOf(*w);
    RECT c{o.x, o.y, o.x + w->client.right - w->client.left, o.y + w->client.bottom - w->client.top};
    // Children are searched just when the point lies in the client area; on the frame, or on a
    // minimized window, the window itself is the answer.
    if (!(w->style & WS_MINIMIZE) && PtInRect(&c, screen)) {
      HWND inner = DeepestAt(k, screen, skipDisabledChildren);
      if (inner) return inner;
    }
    return k;
  }
  return nullptr;
}

}  // namespace

namespace platform::wm {
HWND WindowAtForInput(POINT screen) { return DeepestAt(Desktop(), screen, true); }

// Finds what lies under h at the point: first the siblings behind it that belong to thread `tid`,
// each searched down to its deepest window, then the parent. The result is null when the parent is
// the desktop.
HWND WindowBeneath(HWND h, POINT screen, DWORD tid) {
  HWND parent = nullptr;
  std::vector<HWND> kids;
  {
    Guard g(Lock());
    auto w = Find(h);
    if (!w) return nullptr;
    parent = w->parent;
    auto p = Find(parent);
    if (!p) return nullptr;
    kids = p->children;
  }
  auto at = std::find(kids.begin(), kids.end(), h);
  if (at != kids.end()) {
    for (auto it = at + 1; it != kids.end(); ++it) {
      auto k = Find(*it);
      if (!k || !(k->style & WS_VISIBLE) || (k->flags & kMessageOnly) || k->tid != tid) continue;
      if (!HitWindowRegion(*k, screen)) continue;
      // A disabled child blocks the siblings behind it, and the parent is returned.
      if ((k->style & WS_DISABLED) && (k->style & WS_CHILD)) break;
      POINT o = ClientOriginOf(*k);
      RECT c{o.x, o.y, o.x + k->client.right - k->client.left, o.y + k->client.bottom - k->client.top};
      if (!(k->style & WS_MINIMIZE) && PtInRect(&c, screen))
        if (HWND inner = DeepestAt(*it, screen, true)) return inner;
      return *it;
    }
  }
  return parent == Desktop() ? nullptr : parent;
}
}  // namespace platform::wm

HWND WINAPI WindowFromPoint(POINT point) {
  HWND h = DeepestAt(Desktop(), point, true);
  // A window of this thread answering HTTRANSPARENT lets the point through to the sibling
  // beneath it, or to its parent.
  DWORD self = GetCurrentThreadId();
  // Each round steps to a window beneath or to the parent. The loop stops at a window of another
  // thread, which is not asked, and keeps the last window when nothing lies under it.
  while (h) {
    auto w = Find(h);
    if (!w || w->tid != self) break;
    if (SendMessage(h, WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y)) != HTTRANSPARENT) break;
    HWND next = platform::wm::WindowBeneath(h, point, self);
    if (!next) break;
    h = next;
  }
  return h;
}

// Looks at direct children alone, front first, and filters them by the given flags. `point` is in
// the parent's client coordinates. Outside the client area the result is null; inside it, with no
// child hit, it is the parent.
HWND WINAPI ChildWindowFromPointEx(HWND parent, POINT point, UINT flags) {
  auto p = Find(parent);
  if (!p) return nullptr;
  POINT screen = point;
  ClientToScreen(parent, &screen);
  RECT pr;
  GetClientRect(parent, &pr);
  if (!PtInRect(&pr, point)) return nullptr;
  std::vector<HWND> kids;
  {
    Guard g(Lock());
    kids = p->children;
  }
  for (HWND k : kids) {
    auto w = Find(k);
    if (!w) continue;
    if ((flags & CWP_SKIPINVISIBLE) && !(w->style & WS_VISIBLE)) continue;
    if ((flags & CWP_SKIPDISABLED) && (w->style & WS_DISABLED)) continue;
    if ((flags & CWP_SKIPTRANSPARENT) && (w->exStyle & WS_EX_TRANSPARENT)) continue;
    if (HitWindowRegion(*w, screen)) return k;
  }
  return parent;
}

HWND WINAPI ChildWindowFromPoint(HWND parent, POINT point) { return ChildWindowFromPointEx(parent, point, CWP_ALL); }

HWND WINAPI RealChildWindowFromPoint(HWND parent, POINT point) {
  return ChildWindowFromPointEx(parent, point, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
}

namespace {

// Top-level windows keep their normal position in workspace coordinates (relative to
// the work area) unless they are tool windows.
POINT WorkspaceOffset(const Window& w) {
  // The monitor is chosen from the stored normal position, so that must be set before the call.
  // With a bar of 40 pixels along the top, the offset is (0, 40), and a screen y of 140 becomes
  // 100 in the workspace.
  if (!IsTopLevel(w) || (w.exStyle & WS_EX_TOOLWINDOW)) return POINT{0, 0};
  RECT work = WorkAreaOf(MonitorFromRect(&w.placement.rcNormalPosition, MONITOR_DEFAULTTOPRIMARY));
  HMONITOR m = MonitorFromRect(&w.placement.rcNormalPosition, MONITOR_DEFAULTTOPRIMARY);
  MONITORINFO mi{sizeof(mi)};
  GetMonitorInfo(m, &mi);
  return POINT{work.left - mi.rcMonitor.left, work.top - mi.rcMonitor.top};
}

}  // namespace

BOOL WINAPI GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement) {
  auto w = Find(hwnd);
  if (!w || !placement) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  Guard g(Lock());
  *placement = w->placement;
  placement->length = sizeof(WINDOWPLACEMENT);
  // A window in its normal state reports its live rectangle; otherwise the saved one is reported.
  if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) placement->rcNormalPosition = w->rect;
  POINT off = WorkspaceOffset(*w);
  OffsetRect(&placement->rcNormalPosition, -off.x, -off.y);
  placement->showCmd = (w->style & WS_MINIMIZE)   ? SW_SHOWMINIMIZED
                       : (w->style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                                                  : SW_SHOWNORMAL;
  // The restore-to-maximized flag is reported just while the window is minimized; in other states
  // the flags are 0.
  placement->flags &= WPF_RESTORETOMAXIMIZED;
  if (!(w->style & WS_MINIMIZE)) placement->flags = 0;
  return TRUE;
}

BOOL WINAPI SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement) {
  auto w = Find(hwnd);
  if (!w || !placement) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  RECT normal = placement->rcNormalPosition;
  bool normalState;
  {
    Guard g(Lock());
    // The position is stored twice on purpose. WorkspaceOffset picks the monitor from the stored
    // rectangle, so the workspace value goes in first and is then replaced by the one in screen
    // coordinates.
    w->placement.rcNormalPosition = normal;
    POINT off = WorkspaceOffset(*w);
    OffsetRect(&normal, off.x, off.y);
    w->placement.rcNormalPosition = normal;
    if (placement->flags & WPF_SETMINPOSITION) w->placement.ptMinPosition = placement->ptMinPosition;
    w->placement.ptMaxPosition = placement->ptMaxPosition;
    if (placement->flags & WPF_RESTORETOMAXIMIZED) w->placement.flags |= WPF_RESTORETOMAXIMIZED;
    normalState = !(w->style & (WS_MINIMIZE | WS_MAXIMIZE));
  }
  UINT cmd = placement->showCmd;
  if (normalState || cmd == SW_SHOWNORMAL || cmd == SW_RESTORE || cmd == SW_SHOWDEFAULT) {
    // A window in its normal state moves at once. A minimized or maximized one keeps its present
    // rectangle and uses the stored normal one when it is restored.
    if (normalState)
      SetWindowPos(hwnd, nullptr, normal.left, normal.top, normal.right - normal.left, normal.bottom - normal.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
  }
  ShowWindow(hwnd, static_cast<int>(cmd));
  return TRUE;
}

BOOL WINAPI AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle) {
  if (!rect) return FALSE;
  // Measures the frame on a trial rectangle and adds it to each side. If the client area comes
  // back as (8, 31, 92, 92), a rectangle of (0, 0, 300, 200) grows to (-8, -31, 308, 208). The
  // size of `rect` itself plays no part.
  RECT inner{0, 0, 100, 100};
  RECT r = inner;
  NcCalcDefault(style, exStyle, menu != FALSE, &r);
  rect->left -= r.left - inner.left;
  rect->top -= r.top - inner.top;
  rect->right += inner.right - r.right;
  rect->bottom += inner.bottom - r.bottom;
  return TRUE;
}

BOOL WINAPI AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) {
  return AdjustWindowRectEx(rect, style & ~(WS_VSCROLL | WS_HSCROLL), menu, 0);
}

// Sets the window's shape, or removes it when `region` is null. The shape is copied and the handle
// deleted once it has been read, so the caller must not use it afterwards; if the read fails, the
// caller still has it.
int WINAPI SetWindowRgn(HWND hwnd, HRGN region, BOOL redraw) {
  auto w = Find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  Region r;
  if (region) {
    RegionBridge* b = Regions();
    if (!b || !b->Read(region, &r)) {
      SetLastError(ERROR_INVALID_HANDLE);
      return 0;
    }
    b->Delete(region);
  }
  RECT before;
  GetWindowRect(hwnd, &before);
  {
    Guard g(Lock());
    if (region) {
      w->windowRgn = r;
      w->flags |= kHasWindowRgn;
    } else {
      w->windowRgn.Clear();
      w->flags &= ~kHasWindowRgn;
    }
  }
  // Nothing moves here; SWP_FRAMECHANGED has the client area computed again and the window
  // repainted in its new shape.
  SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
               SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED |
                   (redraw ? 0 : SWP_NOREDRAW));
  // The windows behind may now show through where the shape has shrunk, so the whole rectangle is
  // marked for them.
  if (redraw) Expose(Region(before), hwnd);
  return 1;
}

int WINAPI GetWindowRgn(HWND hwnd, HRGN region) {
  auto w = Find(hwnd);
  if (!w || !region) return ERROR;
  Region r;
  {
    Guard g(Lock());
    if (!(w->flags & kHasWindowRgn)) return ERROR;
    r = w->windowRgn;
  }
  // The region was copied under the lock, so the bridge is called after the lock is released.
  RegionBridge* b = Regions();
  if (!b || !b->Write(region, r)) return ERROR;
  return r.Complexity();
}

BOOL WINAPI SetLayeredWindowAttributes(HWND hwnd, COLORREF key, BYTE alpha, DWORD flags) {
  auto w = Find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  Guard g(Lock());
  // The window must carry WS_EX_LAYERED, and a flag bit other than the two known ones rejects the
  // whole call before anything is stored.
  if (!(w->exStyle & WS_EX_LAYERED) || (flags & ~static_cast<DWORD>(LWA_COLORKEY | LWA_ALPHA))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  w->layerKey = key;
  w->layerAlpha = alpha;
  w->layerFlags = flags;
  // Records that attributes were set; until then GetLayeredWindowAttributes fails even for a
  // layered window.
  w->flags |= kLayerAttributes;
  return TRUE;
}

BOOL WINAPI GetLayeredWindowAttributes(HWND hwnd, COLORREF* key, BYTE* alpha, DWORD* flags) {
  auto w = Find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  Guard g(Lock());
  if (!(w->exStyle & WS_EX_LAYERED) || !(w->flags & kLayerAttributes)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Each output is optional, and a null pointer skips that value.
  if (key) *key = w->layerKey;
  if (alpha) *alpha = w->layerAlpha;
  if (flags) *flags = w->layerFlags;
  return TRUE;
}
