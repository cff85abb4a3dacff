// The virtual screen's pixels and damage list, the DC provider and region bridge handed
// to the window manager, the default WM_PRINT and WM_CTLCOLOR answers, and the classic
// non-client area.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "fonts.h"
#include "gdi_internal.h"
#include "platform/winkernel.h"

namespace platform::gdi {

// Keeps the virtual screen as one pixel array plus a list of changed rectangles, and draws window
// frames into it through DCs. InitGdi registers the provider, the region bridge and the default
// message answers; from then on the window manager asks the provider for DCs, whose origin and
// visible region are set anew on each request. Screen, damage list and kept DCs are shared state
// under the GDI lock, which must be re-entrant because locked methods call others that lock again.
// A presenter reads the pixels through ScreenSurface and collects the changes with TakeDamage.
RegionBridge* TheRegionBridge();

namespace {

// Pixels lie row by row with no padding, so the stride equals width. The origin is the screen
// position of the first pixel and can be negative: with origin.x at -1024, screen x -1000 is
// column 24. Damage is kept in screen coordinates.
struct Screen {
  std::vector<uint32_t> pixels;
  int width = 0, height = 0;
  POINT origin{0, 0};
  std::vector<RECT> damage;
};

Screen& TheScreen() {
  static Screen* s = new Screen;
  return *s;
}

// Null until SetScrollStateSource is called. ScrollBar loads it once into a local, so a change
// from another thread cannot slip in between the test and the call.
std::atomic<ScrollStateSource> g_scrollSource{nullptr};

}  // namespace

// Brings the pixel array in line with the current screen metrics. Without a change it returns
// early, which makes it cheap enough to call for each DC. A change replaces the array, so pixel
// pointers taken earlier become invalid.
void EnsureScreen() {
  Lock lock(Mutex());
  Screen& s = TheScreen();
  int x = GetSystemMetrics(SM_XVIRTUALSCREEN), y = GetSystemMetrics(SM_YVIRTUALSCREEN);
  int w = GetSystemMetrics(SM_CXVIRTUALSCREEN), h = GetSystemMetrics(SM_CYVIRTUALSCREEN);
  // Unusable metrics leave the old screen in place, or no screen at all if there was none yet.
  if (w <= 0 || h <= 0 || w > 32768 || h > 32768) return;
  if (w == s.width && h == s.height && x == s.origin.x && y == s.origin.y) return;
  std::vector<uint32_t> next(static_cast<size_t>(w) * h, SysPixel(COLOR_BACKGROUND));
  // Keep what overlaps the old screen.
  for (int yy = 0; yy < s.height; ++yy) {
    // Goes from old row to screen position to new row. If the top of the screen moves from 0 to
    // -600, old row 10 becomes row 610.
    int ny = yy + s.origin.y - y;
    if (ny < 0 || ny >= h) continue;
    for (int xx = 0; xx < s.width; ++xx) {
      int nx = xx + s.origin.x - x;
      if (nx >= 0 && nx < w) next[static_cast<size_t>(ny) * w + nx] = s.pixels[static_cast<size_t>(yy) * s.width + xx];
    }
  }
  s.pixels.swap(next);
  s.width = w;
  s.height = h;
  s.origin = POINT{x, y};
  // One rectangle for the whole new screen replaces the list, since earlier entries are either
  // inside it or no longer on the screen.
  s.damage.assign(1, RECT{x, y, x + w, y + h});
}

// Takes no lock itself unless it has to create the screen, so the caller must hold the GDI lock
// while using the pointer. The pointer is null when no screen could be made.
PixelBuffer ScreenBuffer(POINT* origin) {
  Screen& s = TheScreen();
  if (s.pixels.empty()) EnsureScreen();
  PixelBuffer b;
  b.pixels = s.pixels.empty() ? nullptr : s.pixels.data();
  b.width = s.width;
  b.height = s.height;
  b.stride = s.width;
  if (origin) *origin = s.origin;
  return b;
}

void Damage(const RECT& r) {
  Lock lock(Mutex());
  auto& list = TheScreen().damage;
  for (RECT& have : list) {
    // Absorb into an existing rectangle that covers it.
    if (r.left >= have.left && r.top >= have.top && r.right <= have.right && r.bottom <= have.bottom) return;
  }
  list.push_back(r);
  // Keeps the list short: the 65th rectangle collapses all of them into their bounding box, which
  // may also cover unchanged pixels.
  if (list.size() > 64) {
    RECT b = list[0];
    for (const RECT& x : list) UnionRect(&b, &b, &x);
    list.assign(1, b);
  }
}

namespace {

// Hands out two sorts of DC. Kept ones belong to a window or a class and are found again by key;
// the others are made for one request and removed in Release.
class Provider : public DCProvider {
 public:
  HDC Acquire(const DCRequest& req) override {
    // Client-area DCs of CS_OWNDC windows (one each) and CS_CLASSDC classes (one for the
    // class) live on with their objects and attributes between GetDC and ReleaseDC.
    DWORD classStyle = 0;
    uintptr_t classKey = 0;
    // Whole-window DCs and the desktop's leave classStyle at 0, so they get a throwaway DC
    // whatever the class says. When a class sets both styles, CS_OWNDC wins.
    if (!req.window && req.hwnd != GetDesktopWindow()) {
      classStyle = GetClassLong(req.hwnd, GCL_STYLE);
      if (!(classStyle & CS_OWNDC) && (classStyle & CS_CLASSDC)) classKey = GetClassWord(req.hwnd, GCW_ATOM);
    }
    bool own = classStyle & CS_OWNDC, shared = !own && (classStyle & CS_CLASSDC) && classKey;
    if (own) {
      // DCs of windows that have gone are freed here.
      std::vector<uintptr_t> keys;
      {
        Lock lock(Mutex());
        for (auto& [w, dc] : owned_) keys.push_back(w);
      }
      // The keys were copied so that IsWindow can run without the GDI lock. As another thread may
      // change the map in between, the entry is looked up again before it is removed.
      for (uintptr_t w : keys) {
        if (reinterpret_cast<HWND>(w) == req.hwnd || IsWindow(reinterpret_cast<HWND>(w))) continue;
        Lock lock(Mutex());
        auto it = owned_.find(w);
        if (it == owned_.end()) continue;
        Remove(it->second);
        owned_.erase(it);
      }
    }
    Lock lock(Mutex());
    EnsureScreen();  // follows changes of the virtual screen
    HDC h = nullptr;
    if (own || shared) {
      auto& map = own ? owned_ : classes_;
      uintptr_t key = own ? reinterpret_cast<uintptr_t>(req.hwnd) : classKey;
      auto it = map.find(key);
      // This GetDC looks up the DC object behind a handle. A kept handle that no longer resolves
      // is replaced by a new DC under the same key.
      if (it != map.end() && GetDC(it->second)) {
        h = it->second;
        DC* d = GetDC(h);
        if (req.paint || d->hwnd != req.hwnd) {
          // BeginPaint, or another window of the class: a fresh clip region.
          d->s.hasClip = false;
          d->s.clip.Clear();
          d->s.hasMeta = false;
          d->s.meta.Clear();
          ClipChanged(d);
        }
      } else {
        h = NewDC(DCKind::Window);
        // Tells Release to leave this DC alone, so its selected objects and attributes are still
        // there at the next request.
        GetDC(h)->kept = true;
        map[key] = h;
      }
    } else {
      h = NewDC(req.hwnd == GetDesktopWindow() ? DCKind::Display : DCKind::Window);
    }
    DC* d = GetDC(h);
    d->hwnd = req.hwnd;
    d->screenOrigin = req.origin;
    d->vis = req.visible;
    // Visible and update regions are both in screen coordinates, so they are intersected before
    // the shift to DC coordinates. With origin (100, 50), a visible area from (100, 50) to (300,
    // 250) becomes (0, 0) to (200, 200).
    if (req.paint) d->vis.Intersect(req.update);
    d->vis.Offset(-req.origin.x, -req.origin.y);
    return h;
  }
  // Kept DCs and other kinds, such as memory DCs, pass through untouched, as does an unknown
  // handle.
  void Release(HWND, HDC dc) override {
    Lock lock(Mutex());
    DC* d = GetDC(dc);
    if (d && !d->kept && (d->dcKind == DCKind::Window || d->dcKind == DCKind::Display)) Remove(dc);
  }
  void FillBackground(HWND, HDC dc, HBRUSH brush, const RECT& client) override { ::FillRect(dc, &client, brush); }
  // Moves pixels so that dest receives what lay at dest minus delta. All rectangles are checked
  // before the first write, so a false result means that no pixel has changed.
  bool MoveScreenPixels(const Region& dest, POINT delta) override {
    Lock lock(Mutex());
    EnsureScreen();
    Screen& s = TheScreen();
    if (s.pixels.empty() || dest.Empty()) return false;
    RECT screen{s.origin.x, s.origin.y, s.origin.x + s.width, s.origin.y + s.height};
    auto inside = [&](const RECT& r) {
      return r.left >= screen.left && r.top >= screen.top && r.right <= screen.right && r.bottom <= screen.bottom;
    };
    for (const RECT& r : dest.Rects()) {
      // With delta (0, -16), content moving up, a destination row 100 is read from row 116.
      RECT from = r;
      OffsetRect(&from, -delta.x, -delta.y);
      if (!inside(r) || !inside(from)) return false;
    }
    // Every source first: a destination may overlap another rectangle's source.
    std::vector<std::vector<uint32_t>> saved;
    saved.reserve(dest.Rects().size());
    for (const RECT& r : dest.Rects()) {
      const int w = r.right - r.left;
      std::vector<uint32_t>& rows = saved.emplace_back(static_cast<size_t>(w) * (r.bottom - r.top));
      for (int y = r.top; y < r.bottom; ++y) {
        const uint32_t* from = &s.pixels[static_cast<size_t>(y - delta.y - s.origin.y) * s.width + (r.left - delta.x - s.origin.x)];
        std::memcpy(&rows[static_cast<size_t>(y - r.top) * w], from, static_cast<size_t>(w) * 4);
      }
    }
    // Relies on saved and dest.Rects() having the same order. The destination is reported as
    // damage; the area the pixels came from is not.
    for (size_t i = 0; i < saved.size(); ++i) {
      const RECT& r = dest.Rects()[i];
      const int w = r.right - r.left;
      for (int y = r.top; y < r.bottom; ++y)
        std::memcpy(&s.pixels[static_cast<size_t>(y - s.origin.y) * s.width + (r.left - s.origin.x)],
                    &saved[i][static_cast<size_t>(y - r.top) * w], static_cast<size_t>(w) * 4);
      Damage(r);
    }
    return true;
  }
  void DrawNonClient(HWND hwnd, const Region& update, bool active) override;
  HWND WindowOf(HDC dc) override {
    Lock lock(Mutex());
    DC* d = GetDC(dc);
    return d && (d->dcKind == DCKind::Window || d->dcKind == DCKind::Display) ? d->hwnd : nullptr;
  }
  // Each of the three shapes is drawn by inverting, so a second call with the same arguments
  // restores the pixels and hides the caret again.
  void InvertCaret(HWND hwnd, const RECT& r, HBITMAP bitmap) override {
    HDC dc = ::GetDC(hwnd);
    if (!dc) return;
    int w = r.right - r.left, h = r.bottom - r.top;
    // The handle value 1 is a marker for a gray caret, not a bitmap, and must not be selected into
    // a DC. Null means a solid caret.
    if (bitmap && bitmap != reinterpret_cast<HBITMAP>(1)) {
      HDC mem = ::CreateCompatibleDC(dc);
      HGDIOBJ old = ::SelectObject(mem, bitmap);
      ::BitBlt(dc, r.left, r.top, w, h, mem, 0, 0, SRCINVERT);
      ::SelectObject(mem, old);
      ::DeleteDC(mem);
    } else if (bitmap) {
      HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(GRAY_BRUSH));
      ::PatBlt(dc, r.left, r.top, w, h, PATINVERT);
      ::SelectObject(dc, old);
    } else {
      ::PatBlt(dc, r.left, r.top, w, h, DSTINVERT);
    }
    ::ReleaseDC(hwnd, dc);
  }

 private:
  // Under the GDI lock.
  std::unordered_map<uintptr_t, HDC> classes_;  // by class atom
  std::unordered_map<uintptr_t, HDC> owned_;    // by window
};

Provider* TheProvider() {
  static Provider* p = new Provider;
  return p;
}

// ---- Non-client area -----------------------------------------------------------------

HFONT CaptionFont() {
  // Created at first use and then shared by later calls. Callers select it and put the old font
  // back, but do not own it.
  static HFONT f = [] {
    LOGFONTA lf{};
    // A negative height asks for a character height of 12 pixels, without the internal leading.
    lf.lfHeight = -12;
    lf.lfWeight = FW_BOLD;
    lf.lfCharSet = GB2312_CHARSET;
    std::strcpy(lf.lfFaceName, "宋体");
    HFONT h = CreateFontIndirect(&lf);
    if (Object* o = Get(h)) o->stock = true;
    return h;
  }();
  return f;
}

void Fill(HDC dc, int l, int t, int r, int b, int sys) {
  RECT rc{l, t, r, b};
  ::FillRect(dc, &rc, GetSysColorBrush(sys));
}

// Draws arrows and track in any case, but a thumb only when the scroll source knows the bar, it is
// enabled and it has a range. Without a source the bar therefore looks enabled but has no thumb.
void ScrollBar(HDC dc, HWND hwnd, RECT r, bool vertical) {
  int len = vertical ? r.bottom - r.top : r.right - r.left;
  int arrow = vertical ? GetSystemMetrics(SM_CYVSCROLL) : GetSystemMetrics(SM_CXHSCROLL);
  ScrollBarState st;
  bool known = false;
  if (ScrollStateSource src = g_scrollSource.load()) known = src(hwnd, vertical, &st);
  UINT off = (known && !st.enabled) ? DFCS_INACTIVE : 0;
  // A bar too short for two full arrows is split between them: length 20 with 17-pixel arrows
  // gives 10 each and no track.
  if (len < 2 * arrow) arrow = len / 2;
  RECT a = r, b = r;
  if (vertical) {
    a.bottom = a.top + arrow;
    b.top = b.bottom - arrow;
  } else {
    a.right = a.left + arrow;
    b.left = b.right - arrow;
  }
  DrawFrameControl(dc, &a, DFC_SCROLL, (vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) | off);
  DrawFrameControl(dc, &b, DFC_SCROLL, (vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) | off);
  RECT track = r;
  if (vertical) {
    track.top = a.bottom;
    track.bottom = b.top;
  } else {
    track.left = a.right;
    track.right = b.left;
  }
  // The classic track: a checker of highlight and face.
  static HBRUSH checker = [] {
    HBITMAP bm = CreateBitmap(8, 8, 1, 1, nullptr);
    uint8_t bits[16];
    for (int i = 0; i < 8; ++i) {
      // SetBitmapBits expects rows aligned to 16 bits, so a row of eight pixels takes two bytes,
      // the second being padding. Swapping the pattern on odd rows makes the checker.
      bits[2 * i] = (i & 1) ? 0xAA : 0x55;
      bits[2 * i + 1] = 0;
    }
    SetBitmapBits(bm, sizeof(bits), bits);
    HBRUSH br = CreatePatternBrush(bm);
    // The brush keeps its own copy of the pattern, so the bitmap can go.
    DeleteObject(bm);
    if (Object* o = Get(br)) o->stock = true;
    return br;
  }();
  // A monochrome pattern brush takes its two colours from the DC's text and background colour, so
  // they are set for this fill and put back after it.
  COLORREF oldText = SetTextColor(dc, GetSysColor(COLOR_BTNFACE)), oldBk = SetBkColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
  ::FillRect(dc, &track, checker);
  SetTextColor(dc, oldText);
  SetBkColor(dc, oldBk);
  int tlen = vertical ? track.bottom - track.top : track.right - track.left;
  if (known && st.enabled && st.max > st.min && tlen > 8) {
    int range = st.max - st.min + 1;
    int page = std::max(0, st.page);
    // The thumb's share of the track equals the page's share of the range, but at least 8 pixels;
    // without a page it is as long as an arrow. Track 200, range 0 to 99 and page 25 give a thumb
    // of 50. The 64-bit product avoids overflow with large ranges.
    int thumb = page ? std::max(8, static_cast<int>(static_cast<int64_t>(tlen) * page / range)) : arrow;
    thumb = std::min(thumb, tlen);
    // The last reachable position is a full page before the end. In the same example span is 75,
    // so position 30 puts the thumb at 150 * 30 / 75 = 60. A page that fills the range leaves no
    // span, and the thumb stays at the start.
    int span = range - std::max(page, 1);
    int pos = span > 0 ? static_cast<int>(static_cast<int64_t>(tlen - thumb) * (st.pos - st.min) / span) : 0;
    // A position outside the range would otherwise push the thumb over an arrow.
    pos = std::clamp(pos, 0, tlen - thumb);
    RECT t = track;
    if (vertical) {
      t.top += pos;
      t.bottom = t.top + thumb;
    } else {
      t.left += pos;
      t.right = t.left + thumb;
    }
    DrawEdge(dc, &t, EDGE_RAISED, BF_RECT | BF_MIDDLE);
  }
}

}  // namespace

// Works from the outside inwards: r starts as the whole window in window coordinates, and each
// part drawn shrinks it for the next, so the order of the steps matters. A null update draws the
// entire frame.
void DrawNonClientArea(HWND hwnd, const Region* update, bool active) {
  RECT wr, cr;
  if (!WindowScreenRect(hwnd, &wr, &cr)) return;
  DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
  DWORD ex = static_cast<DWORD>(GetWindowLong(hwnd, GWL_EXSTYLE));
  HDC dc = GetDCEx(hwnd, nullptr, DCX_WINDOW | DCX_CACHE | DCX_CLIPSIBLINGS);
  if (!dc) return;
  {
    Lock lock(Mutex());
    DC* d = GetDC(dc);
    if (!d) return;
    if (update) {
      // The update region comes in screen coordinates while the DC's visible region counts from
      // its own origin, so a shifted copy is intersected.
      Region u = *update;
      u.Offset(-d->screenOrigin.x, -d->screenOrigin.y);
      d->vis.Intersect(u);
    }
  }
  int W = wr.right - wr.left, H = wr.bottom - wr.top;
  RECT client{cr.left - wr.left, cr.top - wr.top, cr.right - wr.left, cr.bottom - wr.top};
  // Keeps the client area out of the drawing, as the edges and fills below work on rectangles that
  // may span it.
  ExcludeClipRect(dc, client.left, client.top, client.right, client.bottom);
  RECT r{0, 0, W, H};
  bool dlgModal = ex & WS_EX_DLGMODALFRAME;
  // The static edge applies only without a modal dialog frame; with both styles the raised edge
  // below is drawn.
  if ((ex & (WS_EX_STATICEDGE | WS_EX_DLGMODALFRAME)) == WS_EX_STATICEDGE) {
    DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  } else if (dlgModal || (style & (WS_THICKFRAME | WS_DLGFRAME))) {
    DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
  }
  if (style & WS_THICKFRAME) {
    // One ring for each pixel by which the sizing frame is wider than the dialog frame; widths of
    // 4 and 3 give a single ring.
    int n = GetSystemMetrics(SM_CXFRAME) - GetSystemMetrics(SM_CXDLGFRAME);
    int col = active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER;
    for (int i = 0; i < n; ++i) {
      RECT f = r;
      FrameRect(dc, &f, GetSysColorBrush(col));
      InflateRect(&r, -1, -1);
    }
  }
  if ((style & (WS_BORDER | WS_DLGFRAME)) || dlgModal) {
    // A border with no other frame style gets the window frame colour; in all other cases this
    // ring blends in with the button face.
    bool plainBorder = (style & WS_BORDER) && !(style & WS_DLGFRAME) && !(style & WS_THICKFRAME) && !dlgModal;
    FrameRect(dc, &r, GetSysColorBrush(plainBorder ? COLOR_WINDOWFRAME : COLOR_BTNFACE));
    InflateRect(&r, -1, -1);
  }
  // WS_CAPTION consists of the WS_BORDER and WS_DLGFRAME bits, so a plain non-zero test would give
  // a caption to windows with just a border.
  if ((style & WS_CAPTION) == WS_CAPTION) {
    bool tool = ex & WS_EX_TOOLWINDOW;
    int cap = GetSystemMetrics(tool ? SM_CYSMCAPTION : SM_CYCAPTION);
    // The gradient stops one row short of the caption height, and that last row is filled in
    // button face. A height of 19 means 18 rows of gradient and one of face.
    RECT bar{r.left, r.top, r.right, r.top + cap - 1};
    Fill(dc, r.left, r.top + cap - 1, r.right, r.top + cap, COLOR_BTNFACE);
    COLORREF c1 = GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    COLORREF c2 = GetSysColor(active ? COLOR_GRADIENTACTIVECAPTION : COLOR_GRADIENTINACTIVECAPTION);
    // Gradient colours have 16 bits per channel, so the 8-bit values move to the high byte: 0x80
    // becomes 0x8000.
    TRIVERTEX v[2] = {{bar.left, bar.top, static_cast<COLOR16>(GetRValue(c1) << 8), static_cast<COLOR16>(GetGValue(c1) << 8),
                       static_cast<COLOR16>(GetBValue(c1) << 8), 0},
                      {bar.right, bar.bottom, static_cast<COLOR16>(GetRValue(c2) << 8), static_cast<COLOR16>(GetGValue(c2) << 8),
                       static_cast<COLOR16>(GetBValue(c2) << 8), 0}};
    GRADIENT_RECT gr{0, 1};
    GradientFill(dc, v, 2, &gr, 1, GRADIENT_FILL_RECT_H);
    int bw = GetSystemMetrics(tool ? SM_CXSMSIZE : SM_CXSIZE);
    // Buttons are placed from right to left, and this edge moves along with them. With bar.right
    // at 200 and 18-pixel buttons, close covers 182 to 198, maximize 164 to 182, minimize 146 to
    // 164, and the title ends at 144.
    int right = bar.right;
    if (style & WS_SYSMENU) {
      RECT b{right - bw, bar.top + 2, right - 2, bar.bottom - 2};
      DrawFrameControl(dc, &b, DFC_CAPTION, DFCS_CAPTIONCLOSE);
      right -= bw;
      // One of the two box styles is enough to show both buttons; the one whose style is absent is
      // drawn inactive.
      if (!tool && (style & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX))) {
        RECT mx{right - bw, bar.top + 2, right, bar.bottom - 2};
        DrawFrameControl(dc, &mx, DFC_CAPTION, ((style & WS_MAXIMIZE) ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMAX) |
                                                    ((style & WS_MAXIMIZEBOX) ? 0 : DFCS_INACTIVE));
        right -= bw;
        RECT mn{right - bw, bar.top + 2, right, bar.bottom - 2};
        DrawFrameControl(dc, &mn, DFC_CAPTION, ((style & WS_MINIMIZE) ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMIN) |
                                                    ((style & WS_MINIMIZEBOX) ? 0 : DFCS_INACTIVE));
        right -= bw;
      }
    }
    char title[256];
    int n = GetWindowText(hwnd, title, sizeof(title));
    if (n > 0) {
      HGDIOBJ old = SelectObject(dc, CaptionFont());
      int oldMode = SetBkMode(dc, TRANSPARENT);
      COLORREF oldColor = SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
      int iconSpace = (!tool && (style & WS_SYSMENU)) ? GetSystemMetrics(SM_CXSMICON) + 2 : 0;
      RECT tr{bar.left + 2 + iconSpace, bar.top, right - 2, bar.bottom};
      DrawText(dc, title, n, &tr, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS | DT_NOPREFIX);
      SetTextColor(dc, oldColor);
      SetBkMode(dc, oldMode);
      SelectObject(dc, old);
    }
    r.top += cap;
  }
  // Menu bar space (drawn by the menu code when a menu is attached).
  if (client.top > r.top && !(ex & WS_EX_CLIENTEDGE) && !(style & WS_CHILD)) {
    Fill(dc, r.left, r.top, r.right, client.top, COLOR_MENU);
    r.top = client.top;
  }
  if (ex & WS_EX_CLIENTEDGE) {
    // The sunken edge starts just above the client area, and what remains over it counts as menu
    // space. With r.top 22, client.top 43 and an edge height of 2, the menu colour fills rows 22
    // to 40 and the edge starts at 41.
    RECT e{r.left, std::max(r.top, client.top - GetSystemMetrics(SM_CYEDGE)), r.right, r.bottom};
    if (client.top - GetSystemMetrics(SM_CYEDGE) > r.top) Fill(dc, r.left, r.top, r.right, e.top, COLOR_MENU);
    DrawEdge(dc, &e, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    r = e;
  }
  bool vs = style & WS_VSCROLL, hs = style & WS_HSCROLL;
  int sw = GetSystemMetrics(SM_CXVSCROLL), sh = GetSystemMetrics(SM_CYHSCROLL);
  bool leftBar = ex & WS_EX_LEFTSCROLLBAR;
  // Scroll bars lie outside the client rectangle, against its right or left side and its bottom,
  // so the clip set above does not cut them off.
  if (vs) ScrollBar(dc, hwnd, RECT{leftBar ? client.left - sw : client.right, client.top, leftBar ? client.left : client.right + sw, client.bottom}, true);
  if (hs) ScrollBar(dc, hwnd, RECT{client.left, client.bottom, client.right, client.bottom + sh}, false);
  // With both bars present neither covers the square where they meet, so it is filled here.
  if (vs && hs) {
    int x0 = leftBar ? client.left - sw : client.right;
    Fill(dc, x0, client.bottom, x0 + sw, client.bottom + sh, COLOR_BTNFACE);
  }
  ReleaseDC(hwnd, dc);
}

namespace {

void Provider::DrawNonClient(HWND hwnd, const Region& update, bool active) { DrawNonClientArea(hwnd, &update, active); }

// Returns true with *result set when it has answered the message, and false for messages it does
// not handle.
bool DefaultAnswers(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  switch (msg) {
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSCROLLBAR: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      // Edit and list box controls get the window colour as background, the remaining kinds the
      // button face. The text background is set to match the brush, so letters show no differing
      // box behind them.
      bool window = msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX;
      if (msg == WM_CTLCOLORSCROLLBAR) {
        SetTextColor(dc, GetSysColor(COLOR_3DFACE));
        SetBkColor(dc, GetSysColor(COLOR_3DHILIGHT));
        *result = reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_SCROLLBAR));
        return true;
      }
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      SetBkColor(dc, GetSysColor(window ? COLOR_WINDOW : COLOR_3DFACE));
      *result = reinterpret_cast<LRESULT>(GetSysColorBrush(window ? COLOR_WINDOW : COLOR_3DFACE));
      return true;
    }
    case WM_PRINT: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      if ((lParam & PRF_CHECKVISIBLE) && !IsWindowVisible(hwnd)) {
        *result = 0;
        return true;
      }
      RECT wr, cr;
      WindowScreenRect(hwnd, &wr, &cr);
      POINT org;
      if (lParam & PRF_NONCLIENT) {
        // The default frame, drawn into the given DC through a memory copy of the screen's.
        DrawNonClientArea(hwnd, nullptr, GetActiveWindow() == GetAncestor(hwnd, GA_ROOT));
        HDC screen = GetWindowDC(hwnd);
        // Copies the full window rectangle, so the client part also receives what the screen shows
        // there until the steps below draw over it.
        BitBlt(dc, 0, 0, wr.right - wr.left, wr.bottom - wr.top, screen, 0, 0, SRCCOPY);
        ReleaseDC(hwnd, screen);
      }
      int saved = SaveDC(dc);
      // With the frame included, the DC's origin is the window's corner, so it is moved to the
      // client corner and clipped there. Without it, the origin is taken to be the client corner
      // already.
      if (lParam & PRF_NONCLIENT) {
        OffsetViewportOrgEx(dc, cr.left - wr.left, cr.top - wr.top, &org);
        IntersectClipRect(dc, 0, 0, cr.right - cr.left, cr.bottom - cr.top);
      }
      if (lParam & PRF_ERASEBKGND) SendMessage(hwnd, WM_ERASEBKGND, wParam, 0);
      if (lParam & PRF_CLIENT) SendMessage(hwnd, WM_PRINTCLIENT, wParam, lParam);
      if (lParam & PRF_CHILDREN) {
        for (HWND k = GetWindow(hwnd, GW_CHILD); k; k = GetWindow(k, GW_HWNDNEXT)) {
          if (!IsWindowVisible(k)) continue;
          RECT kr;
          GetWindowRect(k, &kr);
          int s2 = SaveDC(dc);
          // Moves the origin to the child's window corner, which is what WM_PRINT with
          // PRF_NONCLIENT expects. A parent client area at (104, 123) and a child at (114, 143)
          // give an offset of (10, 20). The flags are passed on, so the child prints its own
          // children in the same way.
          OffsetViewportOrgEx(dc, kr.left - cr.left, kr.top - cr.top, nullptr);
          SendMessage(k, WM_PRINT, wParam, lParam | PRF_NONCLIENT);
          RestoreDC(dc, s2);
        }
      }
      RestoreDC(dc, saved);
      *result = 0;
      return true;
    }
    case WM_PRINTCLIENT: *result = 0; return true;
    case WM_SETCURSOR: {
      // The parent decides first; then the class cursor over the client area and the
      // sizing shapes over the frame.
      if (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD) {
        HWND parent = GetParent(hwnd);
        // A parent that is itself a child asks its own parent first when it falls back to this
        // default, so the outermost one gets the first say.
        if (parent && SendMessage(parent, WM_SETCURSOR, wParam, lParam)) {
          *result = TRUE;
          return true;
        }
      }
      // The cast to short keeps the sign, as hit codes can be negative: 0xFFFE becomes -2, which
      // is HTERROR.
      int hit = static_cast<short>(LOWORD(lParam));
      if (hit == HTCLIENT) {
        HCURSOR c = reinterpret_cast<HCURSOR>(GetClassLongPtr(hwnd, GCLP_HCURSOR));
        // A class without a cursor leaves the current shape alone and answers FALSE, so the window
        // can set its own.
        if (c) SetCursor(c);
        *result = c ? TRUE : FALSE;
        return true;
      }
      LPCSTR shape = IDC_ARROW;
      switch (hit) {
        case HTLEFT:
        case HTRIGHT: shape = IDC_SIZEWE; break;
        case HTTOP:
        case HTBOTTOM: shape = IDC_SIZENS; break;
        case HTTOPLEFT:
        case HTBOTTOMRIGHT: shape = IDC_SIZENWSE; break;
        case HTTOPRIGHT:
        case HTBOTTOMLEFT: shape = IDC_SIZENESW; break;
        default: break;
      }
      if (hit != HTERROR) SetCursor(LoadCursor(nullptr, shape));
      *result = FALSE;
      return true;
    }
    default: return false;
  }
}

}  // namespace

}  // namespace platform::gdi

namespace platform {

HFONT NonClientCaptionFont() { return gdi::CaptionFont(); }

// Can be called repeatedly and from several threads; the setup runs once. Stock objects are made
// first, so they exist before the provider can be asked for a DC.
void InitGdi() {
  static std::once_flag once;
  std::call_once(once, [] {
    gdi::InitStock();
    SetDCProvider(gdi::TheProvider());
    SetRegionBridge(gdi::TheRegionBridge());
    AddDefWindowProcHandler(&gdi::DefaultAnswers);
  });
}

// The result points into the live pixel array, and the lock taken here ends on return. Hold
// LockScreen around this call and the reading, or a screen change may free the array.
ScreenInfo ScreenSurface() {
  gdi::Lock lock(gdi::Mutex());
  gdi::EnsureScreen();
  ScreenInfo s;
  s.buffer = gdi::ScreenBuffer(&s.origin);
  return s;
}

// Takes the same lock as all drawing here; each call needs a matching UnlockScreen on the same
// thread.
void LockScreen() { gdi::Mutex().lock(); }
void UnlockScreen() { gdi::Mutex().unlock(); }

// Swaps the list out under the lock, so a rectangle is handed over once and damage added
// afterwards waits for the next call.
std::vector<RECT> TakeDamage() {
  gdi::Lock lock(gdi::Mutex());
  std::vector<RECT> out;
  out.swap(gdi::TheScreen().damage);
  return out;
}

void AddDamage(const RECT& r) { gdi::Damage(r); }

PixelBuffer BitmapPixels(HBITMAP h) {
  gdi::Lock lock(gdi::Mutex());
  gdi::Bitmap* b = gdi::GetBitmap(h);
  return b ? b->Buffer() : PixelBuffer{};
}

// Writes its outputs only on success, and either may be null if the caller does not need it.
bool DCPixels(HDC dc, PixelBuffer* out, POINT* origin) {
  gdi::Lock lock(gdi::Mutex());
  gdi::DC* d = gdi::GetDC(dc);
  if (!d) return false;
  gdi::Canvas c;
  if (!gdi::MakeCanvas(d, &c)) return false;
  c.screen = false;
  if (out) *out = c.buf;
  if (origin) *origin = POINT{c.ox, c.oy};
  return true;
}

std::string SubstitutedFamily(const char* acpFace) {
  gdi::Lock lock(gdi::Mutex());
  return gdi::SubstituteFamily(acpFace);
}

// Passing null is allowed and makes scroll bars appear without a thumb again.
void SetScrollStateSource(ScrollStateSource source) { gdi::g_scrollSource.store(source); }

void DrawDefaultNonClient(HWND hwnd, bool active) { gdi::DrawNonClientArea(hwnd, nullptr, active); }

}  // namespace platform

namespace {
// The hand-over is in place as soon as the library is loaded.
const bool g_registered = [] {
  platform::InitGdi();
  return true;
}();
}  // namespace
