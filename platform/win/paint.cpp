// Painting bookkeeping: update regions, WM_PAINT generation, BeginPaint/EndPaint and
// DCs handed over by the GDI library's provider, visible regions.
#include <algorithm>
#include <atomic>

#include "platform/winkernel.h"
#include "wm.h"

namespace platform {

// Keeps track of which parts of each window need painting and turns that into WM_PAINT messages
// and DCs. The invalidate, validate and update calls end in RedrawWindow, which converts client to
// window coordinates and lets InvalidateTree store the area and carry it down to children. A
// queue's paintCount tells NextPaintWindow whether to search; BeginPaint then empties the region
// and gets a DC limited by VisibleRegion, which EndPaint gives back. Update regions are in window
// coordinates, DC requests in screen coordinates. Flags and regions change under wm::Lock(), and
// messages are sent after it is released.
constexpr uintptr_t kDummyDCBase = 0x40000000;

namespace {
std::atomic<DCProvider*> g_provider{nullptr};
std::atomic<RegionBridge*> g_regions{nullptr};

}  // namespace

DCProvider::~DCProvider() = default;
RegionBridge::~RegionBridge() = default;

// Returns the previous provider so that a caller can put it back; nothing is deleted here. With a
// null provider, DCs are plain numbers made by DummyDC.
DCProvider* SetDCProvider(DCProvider* provider) { return g_provider.exchange(provider); }
DCProvider* CurrentDCProvider() { return g_provider.load(); }
RegionBridge* SetRegionBridge(RegionBridge* bridge) { return g_regions.exchange(bridge); }

// Both results are in screen coordinates and either pointer may be null. On false the outputs are
// left untouched.
bool WindowScreenRect(HWND hwnd, RECT* window, RECT* client) {
  auto w = wm::Find(hwnd);
  if (!w) return false;
  wm::Guard g(wm::Lock());
  if (window) *window = wm::ScreenRectOf(*w);
  if (client) {
    POINT o = wm::ClientOriginOf(*w);
    *client = RECT{o.x, o.y, o.x + w->client.right - w->client.left, o.y + w->client.bottom - w->client.top};
  }
  return true;
}

// Starts from the window or client rectangle in screen coordinates and cuts away what hides it:
// the window's own shape, optionally its children, then at each level up the parent's client edge
// and the siblings in front. An unknown or hidden window gives an empty region.
Region VisibleRegion(HWND hwnd, bool window, bool clipChildren, bool clipSiblings) {
  using namespace wm;
  // Held for the whole walk so that the tree cannot change midway. WindowScreenRect takes it
  // again, so the lock has to be re-entrant.
  Guard g(Lock());
  auto w = Find(hwnd);
  if (!w || !IsVisibleChain(hwnd)) return Region();
  RECT wr, cr;
  WindowScreenRect(hwnd, &wr, &cr);
  Region v(window ? wr : cr);
  if (w->flags & kHasWindowRgn) {
    Region shape = w->windowRgn;
    // A window region is stored relative to the window's top left corner, so it must be moved to
    // the screen before it can be intersected.
    shape.Offset(wr.left, wr.top);
    v.Intersect(shape);
  }
  if (clipChildren) {
    for (HWND k : w->children) {
      auto c = Find(k);
      if (!c || !(c->style & WS_VISIBLE)) continue;
      v.Subtract(ScreenRectOf(*c));
    }
  }
  auto cur = w;
  bool first = true;
  while (cur && !(cur->flags & kSystem)) {
    auto p = Find(cur->parent);
    if (!p) break;
    bool top = p->flags & kSystem;
    if (!first || !top) {
      RECT pc;
      if (!top) {
        WindowScreenRect(p->hwnd, nullptr, &pc);
        v.Intersect(pc);
      }
    }
    // Top-level windows are cut by the ones in front whatever their style. Below that, an ancestor
    // needs WS_CLIPSIBLINGS, while the caller's clipSiblings counts only for the window asked
    // about.
    if (top || (cur->style & WS_CLIPSIBLINGS) || (first && clipSiblings)) {
      for (HWND s : p->children) {
        // Children are listed front to back, so those before this one cover it and those after it
        // do not.
        if (s == cur->hwnd) break;
        auto sw = Find(s);
        if (!sw || !(sw->style & WS_VISIBLE) || (sw->flags & kMessageOnly)) continue;
        Region sr(ScreenRectOf(*sw));
        if (sw->flags & kHasWindowRgn) {
          RECT r = ScreenRectOf(*sw);
          // A shaped sibling hides only what its shape covers, so the shape replaces its
          // rectangle.
          sr = sw->windowRgn;
          sr.Offset(r.left, r.top);
        }
        v.Subtract(sr);
      }
    }
    first = false;
    cur = p;
  }
  return v;
}

}  // namespace platform

namespace platform::wm {

namespace {

// Replaces the update region and keeps two things in step with it: kNeedsPaint is set exactly when
// the region is not empty or an internal paint is pending, and the queue's paintCount is the
// number of its windows with that flag. Call with the lock held.
void SetUpdate(Window& w, const Region& r) {
  bool before = w.flags & kNeedsPaint;
  w.update = r;
  bool after = !w.update.Empty() || (w.flags & kInternalPaint);
  if (after) w.flags |= kNeedsPaint;
  else w.flags &= ~(kNeedsPaint | kNeedErase | kNeedNcPaint);
  // Counts changes of state only. A window invalidated three times adds 1, and the one validation
  // that empties it takes that 1 off again.
  if (w.queue && before != after) w.queue->paintCount += after ? 1 : -1;
}

// Hides the window handle in the low 28 bits: handle 0x00010020 becomes 0x40010020, which
// WindowFromDC can turn back.
HDC DummyDC(HWND hwnd) {
  return reinterpret_cast<HDC>(kDummyDCBase | (reinterpret_cast<uintptr_t>(hwnd) & 0x0FFFFFFF));
}

// Builds the request for BeginPaint. `update` must already be in screen coordinates, like the
// visible region computed here.
HDC Acquire(HWND hwnd, bool window, bool paint, const Region& update) {
  auto w = Find(hwnd);
  DCProvider* p = CurrentDCProvider();
  if (!w) return nullptr;
  if (!p) return DummyDC(hwnd);
  DCRequest req;
  req.hwnd = hwnd;
  req.window = window;
  req.paint = paint;
  RECT wr, cr;
  WindowScreenRect(hwnd, &wr, &cr);
  req.origin = window ? POINT{wr.left, wr.top} : POINT{cr.left, cr.top};
  DWORD style = w->style;
  req.visible = VisibleRegion(hwnd, window, (style & WS_CLIPCHILDREN) != 0, (style & WS_CLIPSIBLINGS) != 0);
  req.update = update;
  return p->Acquire(req);
}

}  // namespace

RegionBridge* Regions() { return g_regions.load(); }

namespace {

// InvalidateInternal below the top window: `chainVisible` tells that the parents up to the
// top are known to be visible, so only the window's own style needs a look.
void InvalidateTree(HWND hwnd, const Region* rgn, UINT flags, bool chainVisible) {
  auto w = Find(hwnd);
  if (!w || (w->flags & kSystem)) return;
  std::vector<HWND> kids;
  RECT client;
  Region area;
  {
    Guard g(Lock());
    if (chainVisible ? !(w->style & WS_VISIBLE) : !IsVisibleChain(hwnd)) return;
    client = w->client;
    RECT whole{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
    if (rgn) {
      area = *rgn;
      // The caller's region may reach past the window, and for children it usually does, being the
      // parent's area shifted.
      area.Intersect(whole);
    } else {
      area = Region((flags & RDW_FRAME) ? whole : client);
    }
    // The window's update region changes in place (SetUpdate's rule for the flags).
    const bool before = w->flags & kNeedsPaint;
    if (flags & RDW_INVALIDATE) {
      w->update.Add(area);
      if (flags & RDW_ERASE) w->flags |= kNeedErase;
      if (flags & RDW_FRAME) {
        Region nc = area;
        nc.Subtract(client);
        // The frame is due only if the area leaves the client part. With client {4,24,96,96}, an
        // area {0,0,50,50} sets the flag and {10,30,50,50} does not.
        if (!nc.Empty()) w->flags |= kNeedNcPaint;
      }
    }
    if (flags & RDW_VALIDATE) {
      w->update.Subtract(area);
      // Without RDW_NOERASE a pending erase survives a partial validation; it is dropped below
      // once nothing is left to paint.
      if (flags & RDW_NOERASE) w->flags &= ~kNeedErase;
    }
    if (flags & RDW_INTERNALPAINT) w->flags |= kInternalPaint;
    if (flags & RDW_NOINTERNALPAINT) w->flags &= ~kInternalPaint;
    const bool after = !w->update.Empty() || (w->flags & kInternalPaint);
    if (after) w->flags |= kNeedsPaint;
    else w->flags &= ~(kNeedsPaint | kNeedErase | kNeedNcPaint);
    if (w->queue && before != after) w->queue->paintCount += after ? 1 : -1;
    // RDW_ALLCHILDREN wins over RDW_NOCHILDREN. With neither, children are included unless the
    // parent clips them out of its own painting.
    bool recurse = (flags & RDW_ALLCHILDREN) || (!(flags & RDW_NOCHILDREN) && !(w->style & WS_CLIPCHILDREN));
    if (recurse) kids = w->children;
  }
  // Validation gives the thread nothing to do, so only new work wakes it.
  if (w->queue && (flags & (RDW_INVALIDATE | RDW_INTERNALPAINT))) Wake(*w->queue);
  if (kids.empty()) return;
  area.Intersect(client);  // what reaches the children
  // A child's frame lies inside the parent's client area, so an invalidation must cover it even if
  // the caller did not ask for the parent's frame.
  const UINT childFlags = (flags & ~RDW_FRAME) | ((flags & RDW_INVALIDATE) ? RDW_FRAME : 0);
  for (HWND k : kids) {
    auto c = Find(k);
    if (!c) continue;
    Region part;
    {
      Guard g(Lock());
      part = area;
      // Window coordinates of the parent -> window coordinates of the child.
      part.Offset(-client.left - c->rect.left, -client.top - c->rect.top);
    }
    if (part.Empty()) continue;
    InvalidateTree(k, &part, childFlags, true);
  }
}

}  // namespace

void InvalidateInternal(HWND hwnd, const Region* rgn, UINT flags) { InvalidateTree(hwnd, rgn, flags, false); }

void ShowHidePaint(HWND hwnd, bool show) {
  auto w = Find(hwnd);
  if (!w) return;
  std::vector<HWND> kids;
  {
    Guard g(Lock());
    if (!show) {
      // Must go before SetUpdate, which would otherwise see a pending internal paint and keep the
      // window counted.
      w->flags &= ~kInternalPaint;
      SetUpdate(*w, Region());
    }
    kids = w->children;
  }
  for (HWND k : kids) ShowHidePaint(k, show);
}

// Changes nothing: the same window is reported again until its update region is emptied and its
// internal paint ends, as BeginPaint does. `out` is set only on true.
bool NextPaintWindow(Queue& q, HWND filter, HWND* out) {
  Guard g(Lock());
  if (q.paintCount <= 0) return false;
  // Parents before children, front to back.
  std::vector<HWND> stack;
  auto desk = DesktopWindowObject();
  if (!desk) return false;
  // Pushed in reverse so that the frontmost window is popped first.
  for (auto it = desk->children.rbegin(); it != desk->children.rend(); ++it) stack.push_back(*it);
  while (!stack.empty()) {
    HWND h = stack.back();
    stack.pop_back();
    auto w = Find(h);
    // Skipping a hidden window skips its whole subtree, as its children are never pushed.
    if (!w || !(w->style & WS_VISIBLE)) continue;
    if (w->queue.get() == &q && (w->flags & kNeedsPaint) && MatchFilter(h, filter)) {
      *out = h;
      return true;
    }
    // Children are searched even when this window belongs to another queue, since theirs may be
    // the one wanted.
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) stack.push_back(*it);
  }
  return false;
}

}  // namespace platform::wm

using namespace platform;
using namespace platform::wm;

namespace {

// Region in the window's coordinates from client-area rectangle or HRGN arguments.
bool AreaArgument(HWND hwnd, const RECT* rect, HRGN rgn, bool frame, Region* out, bool* whole) {
  auto w = Find(hwnd);
  if (!w) return false;
  *whole = false;
  RECT client;
  {
    Guard g(Lock());
    client = w->client;
  }
  if (rect) {
    *out = Region(*rect);
  } else if (rgn) {
    RegionBridge* b = Regions();
    if (!b || !b->Read(rgn, out)) return false;
  } else {
    *whole = true;
    if (!frame) {
      *out = Region(RECT{0, 0, client.right - client.left, client.bottom - client.top});
    }
  }
  // From client to window coordinates, the form update regions are kept in.
  out->Offset(client.left, client.top);
  if (!frame && !*whole) out->Intersect(client);
  return true;
}

}  // namespace

BOOL WINAPI RedrawWindow(HWND hwnd, const RECT* update, HRGN region, UINT flags) {
  if (!hwnd) {
    // The whole screen: every top-level window.
    std::vector<HWND> tops;
    {
      Guard g(Lock());
      if (auto d = DesktopWindowObject()) tops = d->children;
    }
    for (HWND h : tops) {
      auto w = Find(h);
      if (!w || (w->flags & kSystem)) continue;
      RECT wr = ScreenRectOf(*w);
      if (update) {
        RECT x;
        if (!IntersectRect(&x, update, &wr)) continue;
      }
      // The rectangle only picks the windows; each one it touches is redrawn in full, frame
      // included.
      RedrawWindow(h, nullptr, nullptr, flags | RDW_FRAME);
    }
    return TRUE;
  }
  if (!Find(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  Region area;
  bool whole;
  if (!AreaArgument(hwnd, update, region, (flags & RDW_FRAME) != 0, &area, &whole)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (flags & (RDW_INVALIDATE | RDW_VALIDATE | RDW_INTERNALPAINT | RDW_NOINTERNALPAINT))
    InvalidateInternal(hwnd, (whole && (flags & RDW_FRAME)) ? nullptr : &area, flags);
  if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) {
    // Paint (or erase) now, parents first.
    std::vector<HWND> order{hwnd};
    // Goes by index because the list grows while it is walked. Handlers may destroy windows, so
    // each handle is looked up again at its turn.
    for (size_t i = 0; i < order.size(); ++i) {
      auto w = Find(order[i]);
      if (!w) continue;
      bool needs;
      {
        Guard g(Lock());
        needs = (w->flags & kNeedsPaint) && IsVisibleChain(order[i]);
        if ((flags & RDW_ALLCHILDREN) || !(flags & RDW_NOCHILDREN))
          order.insert(order.end(), w->children.begin(), w->children.end());
      }
      // Only the calling thread's windows are painted here. Their children are already in the list
      // and are judged on their own.
      if (!needs || w->tid != GetCurrentThreadId()) continue;
      if (flags & RDW_UPDATENOW) {
        SendMessage(order[i], WM_PAINT, 0, 0);
      } else {
        bool erase, nc;
        {
          Guard g(Lock());
          erase = w->flags & kNeedErase;
          nc = w->flags & kNeedNcPaint;
          // Cleared before sending, so that an invalidation made by a handler sets the flags anew
          // and is not lost. The update region stays, and WM_PAINT still follows.
          w->flags &= ~(kNeedErase | kNeedNcPaint);
        }
        if (nc) SendMessage(order[i], WM_NCPAINT, 1, 0);
        if (erase) {
          HDC dc = GetDCEx(order[i], nullptr, DCX_CACHE | DCX_USESTYLE);
          SendMessage(order[i], WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
          ReleaseDC(order[i], dc);
        }
      }
    }
  }
  return TRUE;
}

BOOL WINAPI InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  return RedrawWindow(hwnd, rect, nullptr, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL WINAPI InvalidateRgn(HWND hwnd, HRGN region, BOOL erase) {
  return RedrawWindow(hwnd, nullptr, region, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL WINAPI ValidateRect(HWND hwnd, const RECT* rect) { return RedrawWindow(hwnd, rect, nullptr, RDW_VALIDATE); }

BOOL WINAPI ValidateRgn(HWND hwnd, HRGN region) { return RedrawWindow(hwnd, nullptr, region, RDW_VALIDATE); }

// Invalidates nothing itself: only windows that already need painting get a WM_PAINT.
BOOL WINAPI UpdateWindow(HWND hwnd) {
  if (!Find(hwnd)) return FALSE;
  return RedrawWindow(hwnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

BOOL WINAPI GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase) {
  auto w = Find(hwnd);
  if (!w) return FALSE;
  Region u;
  RECT client;
  {
    Guard g(Lock());
    u = w->update;
    client = w->client;
  }
  // An update that touches only the frame counts as empty here. With the client at (4,24),
  // {14,34,24,44} is reported as {10,10,20,20}.
  u.Intersect(client);
  u.Offset(-client.left, -client.top);
  if (rect) *rect = u.Bounds();
  if (erase && !u.Empty()) RedrawWindow(hwnd, nullptr, nullptr, RDW_ERASENOW | RDW_NOCHILDREN);
  return u.Empty() ? FALSE : TRUE;
}

int WINAPI GetUpdateRgn(HWND hwnd, HRGN region, BOOL erase) {
  auto w = Find(hwnd);
  if (!w) return ERROR;
  Region u;
  RECT client;
  {
    Guard g(Lock());
    u = w->update;
    client = w->client;
  }
  u.Intersect(client);
  u.Offset(-client.left, -client.top);
  RegionBridge* b = Regions();
  if (!b || !b->Write(region, u)) return ERROR;
  // Comes after the region was written out, since the handlers it calls may invalidate more.
  if (erase && !u.Empty()) RedrawWindow(hwnd, nullptr, nullptr, RDW_ERASENOW | RDW_NOCHILDREN);
  return u.Complexity();
}

HDC WINAPI BeginPaint(HWND hwnd, LPPAINTSTRUCT ps) {
  auto w = Find(hwnd);
  if (!w || !ps) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  bool nc, erase;
  {
    Guard g(Lock());
    nc = w->flags & kNeedNcPaint;
    w->flags &= ~kNeedNcPaint;
  }
  if (nc) SendMessage(hwnd, WM_NCPAINT, 1, 0);
  // The WM_NCPAINT handler may have destroyed the window.
  if (!Find(hwnd)) return nullptr;
  Region area;
  RECT client, wr, cr;
  {
    Guard g(Lock());
    client = w->client;
    area = w->update;
    area.Intersect(client);
    erase = w->flags & kNeedErase;
    w->flags &= ~(kNeedErase | kInternalPaint);
    // Emptied before WM_ERASEBKGND is sent, so whatever the handlers invalidate from here on leads
    // to another paint. The internal paint flag has to be gone by now, or the window would stay
    // counted.
    SetUpdate(*w, Region());
  }
  WindowScreenRect(hwnd, &wr, &cr);
  Region screen = area;
  screen.Offset(wr.left, wr.top);
  CaretBeginPaint(hwnd);
  HDC dc = Acquire(hwnd, false, true, screen);
  area.Offset(-client.left, -client.top);
  *ps = PAINTSTRUCT{};
  ps->hdc = dc;
  ps->rcPaint = area.Bounds();
  ps->fErase = FALSE;
  // TRUE tells the painter that an erase was due and the window procedure returned 0 for it.
  if (erase) ps->fErase = SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
  return dc;
}

// Leaves the update region alone, since BeginPaint has already emptied it.
BOOL WINAPI EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
  if (!ps) return FALSE;
  DCProvider* p = CurrentDCProvider();
  if (p && ps->hdc) p->Release(hwnd, ps->hdc);
  CaretEndPaint(hwnd);
  return TRUE;
}

HDC WINAPI GetDCEx(HWND hwnd, HRGN clip, DWORD flags) {
  if (!hwnd) hwnd = GetDesktopWindow();
  auto w = Find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  DCProvider* p = CurrentDCProvider();
  if (!p) return DummyDC(hwnd);
  bool window = flags & DCX_WINDOW;
  DCRequest req;
  req.hwnd = hwnd;
  req.window = window;
  req.paint = false;
  RECT wr, cr;
  WindowScreenRect(hwnd, &wr, &cr);
  req.origin = window ? POINT{wr.left, wr.top} : POINT{cr.left, cr.top};
  // WS_CLIPCHILDREN counts with DCX_USESTYLE or without DCX_CACHE; DCX_CACHE alone ignores the
  // style.
  bool clipChildren = (flags & DCX_CLIPCHILDREN) || ((flags & DCX_USESTYLE) && (w->style & WS_CLIPCHILDREN)) ||
                      (!(flags & DCX_CACHE) && (w->style & WS_CLIPCHILDREN));
  bool clipSiblings = (flags & DCX_CLIPSIBLINGS) || (w->style & WS_CLIPSIBLINGS);
  req.visible = (w->flags & kSystem) ? Region(wr) : VisibleRegion(hwnd, window, clipChildren, clipSiblings);
  if (clip && (flags & (DCX_INTERSECTRGN | DCX_EXCLUDERGN))) {
    Region c;
    if (Regions() && Regions()->Read(clip, &c)) {
      // The clip region is taken as relative to the DC's origin and moved to the screen to match
      // the visible region.
      c.Offset(req.origin.x, req.origin.y);
      if (flags & DCX_INTERSECTRGN) req.visible.Intersect(c);
      else req.visible.Subtract(c);
    }
  }
  return p->Acquire(req);
}

HDC WINAPI GetDC(HWND hwnd) { return GetDCEx(hwnd, nullptr, DCX_CACHE | DCX_USESTYLE); }

HDC WINAPI GetWindowDC(HWND hwnd) { return GetDCEx(hwnd, nullptr, DCX_WINDOW | DCX_CACHE | DCX_USESTYLE); }

int WINAPI ReleaseDC(HWND hwnd, HDC dc) {
  if (!dc) return 0;
  DCProvider* p = CurrentDCProvider();
  if (p) p->Release(hwnd, dc);
  return 1;
}

HWND WINAPI WindowFromDC(HDC dc) {
  if (DCProvider* p = CurrentDCProvider()) {
    if (HWND h = p->WindowOf(dc)) return Find(h) ? h : nullptr;
  }
  uintptr_t v = reinterpret_cast<uintptr_t>(dc);
  // Only values made by DummyDC carry this top digit; 0x40010020 gives back handle 0x00010020,
  // which must still name a window.
  if ((v & 0xF0000000) != kDummyDCBase) return nullptr;
  HWND h = reinterpret_cast<HWND>(v & 0x0FFFFFFF);
  return Find(h) ? h : nullptr;
}

BOOL WINAPI LockWindowUpdate(HWND) { return TRUE; }
