// Device contexts: creation, selected objects, attributes, mapping modes, clipping,
// SaveDC/RestoreDC and device capabilities.
#include <algorithm>
#include <cstring>
#include <strings.h>

#include "gdi_internal.h"
#include "platform/winkernel.h"

namespace platform::gdi {

DC::~DC() = default;

// Finishes the drawing: a bitmap with a native form gets its pixels pushed back, and a canvas on
// the screen reports its dirty rectangle as damage. The dirty rectangle is in DC coordinates. For
// a DC at screen x 100 with the buffer's origin at -1920, ox is 2020, so a dirty left of 10
// becomes 10 + 2020 - 1920 = 110.
Canvas::~Canvas() {
  if (native) PushNative(native);
  if (screen && dirty.left < dirty.right) {
    RECT r{dirty.left + ox + screenOrigin.x, dirty.top + oy + screenOrigin.y, dirty.right + ox + screenOrigin.x,
           dirty.bottom + oy + screenOrigin.y};
    Damage(r);
  }
}

// Fills a new DC with the stock objects, which InitStock must have made first. A memory DC alone
// gets a bitmap, the default one, until another is selected.
HDC NewDC(DCKind kind) {
  InitStock();
  auto d = std::make_shared<DC>();
  d->dcKind = kind;
  d->s.pen = static_cast<HPEN>(GetStockObject(BLACK_PEN));
  d->s.brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  d->s.font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  d->s.palette = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
  if (kind == DCKind::Memory) {
    d->s.bitmap = DefaultBitmap();
  }
  return static_cast<HDC>(Insert(d));
}

namespace {

// Zero counts as positive.
int Sign(int v) { return v < 0 ? -1 : 1; }

// Maps one coordinate from the space with origin org and extent ext to the one with vorg and vext.
// ToDevice and ToLogical both use it with the roles swapped. Equal extents, as in MM_TEXT, need
// just a shift and skip the division.
int Transform(int v, int org, int ext, int vorg, int vext) {
  if (ext == vext) return v - org + vorg;
  // The product is made in 64 bits, since a large coordinate times an extent can pass 32. For 100
  // twips at 96 dpi it is 9600, and (9600 + 720) / 1440 gives 7 pixels.
  int64_t n = static_cast<int64_t>(v - org) * vext;
  // Round half away from zero.
  int64_t q = n >= 0 ? (n + std::abs(ext) / 2) / ext : -((-n + std::abs(ext) / 2) / ext);
  // A negative divisor turns the sign around, so the rounding is redone with -ext. Going back from
  // device y -7 in twips at 96 dpi, n is -10080 and ext -96, which gives 105.
  if (ext < 0) q = n >= 0 ? -((n + (-ext) / 2) / -ext) : ((-n + (-ext) / 2) / -ext);
  return static_cast<int>(q) + vorg;
}

// Keeps both axes at the same scale in MM_ISOTROPIC by shrinking the viewport extent of the axis
// with the larger scale. The window extents stay as set and the signs are kept, so a flipped axis
// stays flipped. With a window of 254 by 254, a viewport of 200 by 100 becomes 100 by 100.
void FixIsotropic(DC* d) {
  if (d->s.mapMode != MM_ISOTROPIC) return;
  SIZE& we = d->s.winExt;
  SIZE& ve = d->s.vpExt;
  if (!we.cx || !we.cy) return;
  double sx = static_cast<double>(ve.cx) / we.cx, sy = static_cast<double>(ve.cy) / we.cy;
  double ax = sx < 0 ? -sx : sx, ay = sy < 0 ? -sy : sy;
  if (ax < ay) ve.cy = static_cast<LONG>(Sign(ve.cy) * (std::abs(ve.cx) * std::abs(we.cy)) / std::abs(we.cx));
  else if (ay < ax) ve.cx = static_cast<LONG>(Sign(ve.cx) * (std::abs(ve.cy) * std::abs(we.cx)) / std::abs(we.cy));
}

// Keeps the count that SelectObject uses to refuse a bitmap already in use. The current state and
// each saved state of a DC hold one count on their bitmap, so every change of state has to pair
// its calls. A handle that is no bitmap is ignored.
void SelectBitmapCount(HBITMAP h, int delta) {
  if (Bitmap* b = GetBitmap(h)) b->selected += delta;
}

}  // namespace

POINT ToDevice(const DC* d, int x, int y) {
  const DCState& s = d->s;
  return POINT{Transform(x, s.winOrg.x, s.winExt.cx, s.vpOrg.x, s.vpExt.cx),
               Transform(y, s.winOrg.y, s.winExt.cy, s.vpOrg.y, s.vpExt.cy)};
}

// The inverse of ToDevice up to rounding: 100 twips go to 7 pixels at 96 dpi, and 7 pixels come
// back as 105.
POINT ToLogical(const DC* d, int x, int y) {
  const DCState& s = d->s;
  return POINT{Transform(x, s.vpOrg.x, s.vpExt.cx, s.winOrg.x, s.winExt.cx),
               Transform(y, s.vpOrg.y, s.vpExt.cy, s.winOrg.y, s.winExt.cy)};
}

// For lengths, not positions: the origins play no part, the sign is dropped and the fraction is
// cut off. 100 twips at 96 dpi are 6 here, where Transform rounds to 7.
int ScaleX(const DC* d, int len) {
  if (d->s.winExt.cx == d->s.vpExt.cx) return len;
  return std::abs(static_cast<int>(static_cast<int64_t>(len) * d->s.vpExt.cx / d->s.winExt.cx));
}

int ScaleY(const DC* d, int len) {
  if (d->s.winExt.cy == d->s.vpExt.cy) return len;
  return std::abs(static_cast<int>(static_cast<int64_t>(len) * d->s.vpExt.cy / d->s.winExt.cy));
}

// The corners are put in order after mapping, because an axis that points up swaps top and bottom.
RECT RectToDevice(const DC* d, int l, int t, int r, int b) {
  POINT a = ToDevice(d, l, t), c = ToDevice(d, r, b);
  RECT out{std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y)};
  return out;
}

// The whole area a DC can reach, in device units. An information DC has none, and a window or
// display DC gives the box around its visible region.
RECT DeviceBounds(DC* d) {
  switch (d->dcKind) {
    case DCKind::Memory: {
      Bitmap* b = GetBitmap(d->s.bitmap);
      return b ? RECT{0, 0, b->width, b->height} : RECT{0, 0, 0, 0};
    }
    case DCKind::Printer: return RECT{0, 0, d->pageWidth, d->pageHeight};
    case DCKind::Info: return RECT{0, 0, 0, 0};
    default: return d->vis.Bounds();
  }
}

// The clip that drawing obeys: the visible region or device bounds, cut by the application's clip
// and then by the meta region, where these are set. The two flags matter, since a clip that is set
// but empty hides everything, while one that isn't set hides nothing.
Region DeviceClip(DC* d) {
  Region r;
  if (d->dcKind == DCKind::Window || d->dcKind == DCKind::Display) r = d->vis;
  else r = Region(DeviceBounds(d));
  if (d->s.hasClip) r.Intersect(d->s.clip);
  if (d->s.hasMeta) r.Intersect(d->s.meta);
  return r;
}

// Must be called after each change to the clip, the meta region or a memory DC's bitmap, or
// MemoryClip goes on using its old list. Stamps come from one counter for all DCs and are part of
// the saved state, so after RestoreDC an old stamp again stands for exactly the clip it was given
// to.
void ClipChanged(DC* d) {
  static uint64_t stamps = 0;  // under the GDI lock
  d->s.clipStamp = ++stamps;
}

namespace {

// The device clip of a memory DC, worked out once for each state of its clip.
const std::vector<RECT>& MemoryClip(DC* d) {
  // ClipChanged never hands out 0, so that stamp means nothing was recorded yet and the list is
  // worked out anew each time.
  if (d->s.clipStamp == 0 || d->clipCacheStamp != d->s.clipStamp) {
    d->clipCache = DeviceClip(d).Rects();
    // By their tops: a fill stops at the first rectangle below it.
    std::sort(d->clipCache.begin(), d->clipCache.end(), [](const RECT& a, const RECT& b) {
      return a.top != b.top ? a.top < b.top : a.left < b.left;
    });
    d->clipCacheStamp = d->s.clipStamp;
  }
  return d->clipCache;
}

}  // namespace

// Prepares the pixels, offsets and clip rectangles for drawing on a DC. It returns false when
// there is nothing to draw on or the clip is empty, and callers must then not draw. The clip is in
// DC coordinates, with ox and oy leading from there into the buffer.
bool MakeCanvas(DC* d, Canvas* c) {
  switch (d->dcKind) {
    case DCKind::Memory: {
      Bitmap* b = GetBitmap(d->s.bitmap);
      if (!b || !b->bits) return false;
      c->buf = b->Buffer();
      c->mono = b->mono();
      // Setting native makes the destructor push the pixels back, even if this method returns
      // false further down.
      if (b->nativeBpp) c->native = b;
      break;
    }
    case DCKind::Printer:
      if (d->page.empty()) return false;
      c->buf.pixels = d->page.data();
      c->buf.width = d->pageWidth;
      c->buf.height = d->pageHeight;
      c->buf.stride = d->pageWidth;
      break;
    case DCKind::Window:
    case DCKind::Display: {
      POINT origin;
      c->buf = ScreenBuffer(&origin);
      if (!c->buf.pixels) return false;
      c->screen = true;
      c->screenOrigin = origin;
      // The DC's place within the buffer, not on the screen: a DC at screen x 100 with the
      // buffer's origin at -1920 gets 2020.
      c->ox = d->screenOrigin.x - origin.x;
      c->oy = d->screenOrigin.y - origin.y;
      break;
    }
    case DCKind::Info: return false;
  }
  // The common case of a memory DC without clipping needs no region work, just one rectangle over
  // the whole bitmap.
  if (d->dcKind == DCKind::Memory && !d->s.hasClip && !d->s.hasMeta) {
    c->clip.assign(1, RECT{0, 0, c->buf.width, c->buf.height});
  } else if (d->dcKind == DCKind::Memory && c->ox == 0 && c->oy == 0) {
    // The bitmap's bounds are the buffer's: the clip lies inside it already.
    c->clip = MemoryClip(d);
    c->clipByTop = true;
  } else {
    Region r = DeviceClip(d);
    // Cuts the clip to the buffer, expressed in DC coordinates. With ox 100 and a buffer 800 wide,
    // x runs from -100 to 700, so drawing can't leave the pixel array.
    r.Intersect(RECT{-c->ox, -c->oy, c->buf.width - c->ox, c->buf.height - c->oy});
    c->clip = r.Rects();
  }
  if (c->clip.empty()) return false;
  // The box around all clip rectangles starts from the first of them, which the test above
  // guarantees to exist.
  c->bounds = c->clip[0];
  for (const RECT& r : c->clip) {
    c->bounds.left = std::min(c->bounds.left, r.left);
    c->bounds.top = std::min(c->bounds.top, r.top);
    c->bounds.right = std::max(c->bounds.right, r.right);
    c->bounds.bottom = std::max(c->bounds.bottom, r.bottom);
  }
  return true;
}

}  // namespace platform::gdi

using namespace platform;
using namespace platform::gdi;

// The failure value for calls whose normal result may be 0, such as a text alignment of TA_LEFT
// and TA_TOP.
#define GDI_ERROR_VALUE 0xFFFFFFFFu
// Opens the calls below that work on a DC: it takes the GDI lock and declares d, or sets the error
// and returns ret for a bad handle. As it declares names in the caller's own scope, it must stand
// as a plain statement, and the lock lasts until the function returns. Some of these calls use one
// another, as SelectObject does SelectClipRgn, so the lock has to allow being taken again by the
// same thread.
#define DC_OR(ret)   \
  Lock lock(Mutex()); \
  DC* d = GetDC(dc);  \
  if (!d) {           \
    SetLastError(ERROR_INVALID_HANDLE); \
    return ret;       \
  }

// A memory DC made for a printer takes over its resolution, which SetMapMode uses for the metric
// and English modes. Any other source leaves the default, and a bad handle is not an error here.
HDC WINAPI CreateCompatibleDC(HDC dc) {
  HDC h = NewDC(DCKind::Memory);
  if (dc) {
    Lock lock(Mutex());
    DC* src = GetDC(dc);
    if (src && src->dcKind == DCKind::Printer) {
      DC* d = GetDC(h);
      d->dpi = src->dpi;
    }
  }
  return h;
}

// The device name wins over the driver name. The display gives the DC of the whole screen, and any
// other name is taken as a printer.
HDC WINAPI CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODEA* mode) {
  const char* name = device ? device : driver;
  // One byte longer than the field and zeroed, so the name ends properly even if it fills
  // dmDeviceName. The sizeof doesn't read mode, which may be null.
  char fromMode[sizeof mode->dmDeviceName + 1] = {};
  if (!device && mode && driver && !strcasecmp(driver, "WINSPOOL")) {
    std::memcpy(fromMode, mode->dmDeviceName, sizeof mode->dmDeviceName);
    if (fromMode[0]) name = fromMode;
  }
  if (name && (!strcasecmp(name, "DISPLAY") || !strcasecmp(name, "\\\\.\\DISPLAY1"))) {
    return ::GetDC(nullptr);
  }
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return CreatePrinterDC(name, output, mode, false);
}

// Like CreateDC, but for asking only: the display gives an Info DC, for which MakeCanvas refuses
// to draw, and the printer call gets true as its last argument.
HDC WINAPI CreateIC(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODEA* mode) {
  const char* name = device ? device : driver;
  if (name && !strcasecmp(name, "DISPLAY")) {
    HDC h = NewDC(DCKind::Info);
    return h;
  }
  return CreatePrinterDC(name, output, mode, true);
}

BOOL WINAPI DeleteDC(HDC dc) {
  DC_OR(FALSE);
  // DCs of windows and the screen are handed back through ReleaseDC instead of being taken apart
  // here.
  if (d->dcKind == DCKind::Window || d->dcKind == DCKind::Display) {
    ReleaseDC(d->hwnd, dc);
    return TRUE;
  }
  SelectBitmapCount(d->s.bitmap, -1);
  // Each SaveDC that was never restored still holds a count on its bitmap. Without this loop those
  // bitmaps could not be selected again.
  for (auto& s : d->saved) SelectBitmapCount(s.bitmap, -1);
  Remove(dc);
  return TRUE;
}

// Returns the new depth, so the first save gives 1, which RestoreDC takes as an absolute level.
// The copy holds its own count on the bitmap.
int WINAPI SaveDC(HDC dc) {
  DC_OR(0);
  d->saved.push_back(d->s);
  SelectBitmapCount(d->s.bitmap, 1);
  return static_cast<int>(d->saved.size());
}

// A positive value names a level, a negative one counts back from the latest: with three saves, -1
// is level 3 and -3 is level 1. Zero and levels outside the stack fail and change nothing.
BOOL WINAPI RestoreDC(HDC dc, int saved) {
  DC_OR(FALSE);
  int n = static_cast<int>(d->saved.size());
  int level = saved < 0 ? n + saved + 1 : saved;
  if (level < 1 || level > n) return FALSE;
  SelectBitmapCount(d->s.bitmap, -1);
  // The count held by the saved copy passes to the current state, so it is neither raised nor
  // lowered. Restoring level 1 of 3 takes saved[0], then drops the counts of saved[1] and saved[2]
  // and empties the stack.
  d->s = d->saved[static_cast<size_t>(level - 1)];
  for (int i = level; i < n; ++i) SelectBitmapCount(d->saved[static_cast<size_t>(i)].bitmap, -1);
  d->saved.resize(static_cast<size_t>(level - 1));
  return TRUE;
}

// Puts the object into the slot for its kind and returns the one it replaces, which the caller
// needs for putting things back. A region is the exception: it becomes the clip, and the result is
// a region code in the shape of a handle.
HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ obj) {
  DC_OR(nullptr);
  Object* o = Get(obj);
  if (!o) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  HGDIOBJ old = nullptr;
  switch (o->kind) {
    case Kind::Pen:
    case Kind::ExtPen: old = d->s.pen; d->s.pen = static_cast<HPEN>(obj); break;
    case Kind::Brush: old = d->s.brush; d->s.brush = static_cast<HBRUSH>(obj); break;
    case Kind::Font: old = d->s.font; d->s.font = static_cast<HFONT>(obj); break;
    case Kind::Palette: old = d->s.palette; d->s.palette = static_cast<HPALETTE>(obj); break;
    case Kind::Region: {
      int r = SelectClipRgn(dc, static_cast<HRGN>(obj));
      return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(r));
    }
    case Kind::Bitmap: {
      if (d->dcKind != DCKind::Memory) return nullptr;
      auto* b = static_cast<Bitmap*>(o);
      // Has to come before the next test, as the DC's own bitmap has a count above zero and would
      // be refused.
      if (obj == d->s.bitmap) return obj;
      if (b->selected > 0 && !b->stock) return nullptr;  // selected into another DC
      old = d->s.bitmap;
      SelectBitmapCount(static_cast<HBITMAP>(old), -1);
      d->s.bitmap = static_cast<HBITMAP>(obj);
      b->selected++;
      // Both regions are in the device units of the old bitmap and mean nothing for the new one,
      // so they go. The new stamp makes MemoryClip pick up the new bounds.
      d->s.hasClip = false;
      d->s.clip.Clear();
      d->s.hasMeta = false;
      d->s.meta.Clear();
      ClipChanged(d);
      break;
    }
    default: return nullptr;
  }
  return old;
}

HGDIOBJ WINAPI GetCurrentObject(HDC dc, UINT type) {
  DC_OR(nullptr);
  switch (type) {
    case OBJ_PEN:
    case OBJ_EXTPEN: return d->s.pen;
    case OBJ_BRUSH: return d->s.brush;
    case OBJ_FONT: return d->s.font;
    case OBJ_BITMAP: return d->s.bitmap;
    case OBJ_PAL: return d->s.palette;
    default: return nullptr;
  }
}

// The last argument, which asks for a background palette, has no effect.
HPALETTE WINAPI SelectPalette(HDC dc, HPALETTE pal, BOOL) {
  DC_OR(nullptr);
  if (!GetAs<Palette>(pal, Kind::Palette)) return nullptr;
  HPALETTE old = d->s.palette;
  d->s.palette = pal;
  return old;
}

// No palette entries are ever remapped, so a valid DC gets 0.
UINT WINAPI RealizePalette(HDC dc) {
  DC_OR(GDI_ERROR_VALUE);
  return 0;
}

// ---- Attributes ----------------------------------------------------------------------

COLORREF WINAPI SetTextColor(HDC dc, COLORREF c) {
  DC_OR(CLR_INVALID);
  COLORREF old = d->s.text;
  // Keeps the two low bits of the top byte, where PALETTEINDEX and PALETTERGB put their marks, and
  // drops the rest.
  d->s.text = c & 0x03FFFFFF;
  return old;
}
COLORREF WINAPI GetTextColor(HDC dc) {
  DC_OR(CLR_INVALID);
  return d->s.text;
}
COLORREF WINAPI SetBkColor(HDC dc, COLORREF c) {
  DC_OR(CLR_INVALID);
  COLORREF old = d->s.bk;
  d->s.bk = c & 0x03FFFFFF;
  return old;
}
COLORREF WINAPI GetBkColor(HDC dc) {
  DC_OR(CLR_INVALID);
  return d->s.bk;
}
int WINAPI SetBkMode(HDC dc, int mode) {
  DC_OR(0);
  // An unknown mode leaves the DC as it was. Since 0 is no valid mode, it can serve as the failure
  // result, and the setters below for drawing modes work alike.
  if (mode != OPAQUE && mode != TRANSPARENT) return 0;
  int old = d->s.bkMode;
  d->s.bkMode = mode;
  return old;
}
int WINAPI GetBkMode(HDC dc) {
  DC_OR(0);
  return d->s.bkMode;
}
int WINAPI SetROP2(HDC dc, int mode) {
  DC_OR(0);
  if (mode < R2_BLACK || mode > R2_WHITE) return 0;
  int old = d->s.rop2;
  d->s.rop2 = mode;
  return old;
}
int WINAPI GetROP2(HDC dc) {
  DC_OR(0);
  return d->s.rop2;
}
int WINAPI SetPolyFillMode(HDC dc, int mode) {
  DC_OR(0);
  if (mode != ALTERNATE && mode != WINDING) return 0;
  int old = d->s.fillMode;
  d->s.fillMode = mode;
  return old;
}
int WINAPI GetPolyFillMode(HDC dc) {
  DC_OR(0);
  return d->s.fillMode;
}
int WINAPI SetStretchBltMode(HDC dc, int mode) {
  DC_OR(0);
  if (mode < BLACKONWHITE || mode > HALFTONE) return 0;
  int old = d->s.stretchMode;
  d->s.stretchMode = mode;
  return old;
}
int WINAPI GetStretchBltMode(HDC dc) {
  DC_OR(0);
  return d->s.stretchMode;
}
UINT WINAPI SetTextAlign(HDC dc, UINT align) {
  DC_OR(GDI_ERROR_VALUE);
  UINT old = d->s.align;
  d->s.align = align;
  return old;
}
UINT WINAPI GetTextAlign(HDC dc) {
  DC_OR(GDI_ERROR_VALUE);
  return d->s.align;
}
int WINAPI SetTextCharacterExtra(HDC dc, int extra) {
  // Zero and small negative spacings are ordinary values, so failure needs a number far outside
  // their range.
  DC_OR(static_cast<int>(0x80000000));
  int old = d->s.charExtra;
  d->s.charExtra = extra;
  return old;
}
int WINAPI GetTextCharacterExtra(HDC dc) {
  DC_OR(static_cast<int>(0x80000000));
  return d->s.charExtra;
}
int WINAPI SetArcDirection(HDC dc, int dir) {
  DC_OR(0);
  if (dir != AD_CLOCKWISE && dir != AD_COUNTERCLOCKWISE) return 0;
  int old = d->s.arcDir;
  d->s.arcDir = dir;
  return old;
}
int WINAPI GetArcDirection(HDC dc) {
  DC_OR(0);
  return d->s.arcDir;
}
int WINAPI SetGraphicsMode(HDC dc, int mode) {
  DC_OR(0);
  if (mode != GM_COMPATIBLE && mode != GM_ADVANCED) return 0;
  int old = d->s.graphicsMode;
  d->s.graphicsMode = mode;
  return old;
}
int WINAPI GetGraphicsMode(HDC dc) {
  DC_OR(0);
  return d->s.graphicsMode;
}
COLORREF WINAPI SetDCBrushColor(HDC dc, COLORREF c) {
  DC_OR(CLR_INVALID);
  COLORREF old = d->s.dcBrush;
  // Unlike the text and background colours, the DC brush and pen colours keep no palette marks,
  // just the 24 colour bits.
  d->s.dcBrush = c & 0xFFFFFF;
  return old;
}
COLORREF WINAPI SetDCPenColor(HDC dc, COLORREF c) {
  DC_OR(CLR_INVALID);
  COLORREF old = d->s.dcPen;
  d->s.dcPen = c & 0xFFFFFF;
  return old;
}
COLORREF WINAPI GetDCBrushColor(HDC dc) {
  DC_OR(CLR_INVALID);
  return d->s.dcBrush;
}
COLORREF WINAPI GetDCPenColor(HDC dc) {
  DC_OR(CLR_INVALID);
  return d->s.dcPen;
}
BOOL WINAPI GetCurrentPositionEx(HDC dc, LPPOINT pt) {
  DC_OR(FALSE);
  if (pt) *pt = d->s.cur;
  return TRUE;
}
BOOL WINAPI GdiFlush() { return TRUE; }

// ---- Mapping -------------------------------------------------------------------------

int WINAPI SetMapMode(HDC dc, int mode) {
  DC_OR(0);
  if (mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
  int old = d->s.mapMode;
  d->s.mapMode = mode;
  int dpi = d->dpi;
  switch (mode) {
    case MM_TEXT: d->s.winExt = SIZE{1, 1}; d->s.vpExt = SIZE{1, 1}; break;
    // The fixed modes set as many logical units as make an inch against the pixels of an inch.
    // Here 254 tenths of a millimetre are dpi pixels, so at 96 dpi 508 units are 192 pixels. The
    // negative y extent makes y grow upwards. The origins stay as they are in every mode.
    case MM_LOMETRIC: d->s.winExt = SIZE{254, 254}; d->s.vpExt = SIZE{dpi, -dpi}; break;
    case MM_HIMETRIC: d->s.winExt = SIZE{2540, 2540}; d->s.vpExt = SIZE{dpi, -dpi}; break;
    case MM_LOENGLISH: d->s.winExt = SIZE{100, 100}; d->s.vpExt = SIZE{dpi, -dpi}; break;
    case MM_HIENGLISH: d->s.winExt = SIZE{1000, 1000}; d->s.vpExt = SIZE{dpi, -dpi}; break;
    case MM_TWIPS: d->s.winExt = SIZE{1440, 1440}; d->s.vpExt = SIZE{dpi, -dpi}; break;
    case MM_ISOTROPIC:
      // Coming from a mode whose extents the caller could set, those are kept and merely evened
      // out. From a fixed mode it starts with tenths of a millimetre.
      if (old != MM_ISOTROPIC && old != MM_ANISOTROPIC) {
        d->s.winExt = SIZE{254, 254};
        d->s.vpExt = SIZE{dpi, -dpi};
      }
      FixIsotropic(d);
      break;
    // Keeps the extents of the mode before it until the caller sets others.
    case MM_ANISOTROPIC: break;
  }
  return old;
}

int WINAPI GetMapMode(HDC dc) {
  DC_OR(0);
  return d->s.mapMode;
}

BOOL WINAPI SetViewportOrgEx(HDC dc, int x, int y, LPPOINT old) {
  DC_OR(FALSE);
  if (old) *old = d->s.vpOrg;
  d->s.vpOrg = POINT{x, y};
  return TRUE;
}
BOOL WINAPI GetViewportOrgEx(HDC dc, LPPOINT org) {
  DC_OR(FALSE);
  if (org) *org = d->s.vpOrg;
  return TRUE;
}
BOOL WINAPI OffsetViewportOrgEx(HDC dc, int dx, int dy, LPPOINT old) {
  DC_OR(FALSE);
  if (old) *old = d->s.vpOrg;
  d->s.vpOrg.x += dx;
  d->s.vpOrg.y += dy;
  return TRUE;
}
BOOL WINAPI SetWindowOrgEx(HDC dc, int x, int y, LPPOINT old) {
  DC_OR(FALSE);
  if (old) *old = d->s.winOrg;
  d->s.winOrg = POINT{x, y};
  return TRUE;
}
BOOL WINAPI GetWindowOrgEx(HDC dc, LPPOINT org) {
  DC_OR(FALSE);
  if (org) *org = d->s.winOrg;
  return TRUE;
}
BOOL WINAPI OffsetWindowOrgEx(HDC dc, int dx, int dy, LPPOINT old) {
  DC_OR(FALSE);
  if (old) *old = d->s.winOrg;
  d->s.winOrg.x += dx;
  d->s.winOrg.y += dy;
  return TRUE;
}
// Extents can be set in the isotropic and anisotropic modes only. In the others the call succeeds
// without effect, and the old extent is reported in any case.
BOOL WINAPI SetViewportExtEx(HDC dc, int x, int y, LPSIZE old) {
  DC_OR(FALSE);
  if (old) *old = d->s.vpExt;
  if (d->s.mapMode != MM_ISOTROPIC && d->s.mapMode != MM_ANISOTROPIC) return TRUE;
  if (!x || !y) return FALSE;
  d->s.vpExt = SIZE{x, y};
  // The evening out happens at once, with the window extents of the moment, so in MM_ISOTROPIC
  // those should be set first. From 254 by 254, a viewport of 200 by 100 shrinks to 100 by 100,
  // and a later window of 200 by 100 makes it 100 by 50. The other way round it stays 200 by 100.
  FixIsotropic(d);
  return TRUE;
}
BOOL WINAPI GetViewportExtEx(HDC dc, LPSIZE ext) {
  DC_OR(FALSE);
  if (ext) *ext = d->s.vpExt;
  return TRUE;
}
BOOL WINAPI SetWindowExtEx(HDC dc, int x, int y, LPSIZE old) {
  DC_OR(FALSE);
  if (old) *old = d->s.winExt;
  if (d->s.mapMode != MM_ISOTROPIC && d->s.mapMode != MM_ANISOTROPIC) return TRUE;
  // A zero extent is refused because Transform divides by it.
  if (!x || !y) return FALSE;
  d->s.winExt = SIZE{x, y};
  // May change the viewport extent, never the window extent just set.
  FixIsotropic(d);
  return TRUE;
}
BOOL WINAPI GetWindowExtEx(HDC dc, LPSIZE ext) {
  DC_OR(FALSE);
  if (ext) *ext = d->s.winExt;
  return TRUE;
}
BOOL WINAPI ScaleViewportExtEx(HDC dc, int xn, int xd, int yn, int yd, LPSIZE old) {
  DC_OR(FALSE);
  if (old) *old = d->s.vpExt;
  if (!xd || !yd) return FALSE;
  if (d->s.mapMode != MM_ISOTROPIC && d->s.mapMode != MM_ANISOTROPIC) return TRUE;
  // Multiplies before dividing to keep fractions: 100 scaled by 3/2 is 150, while 3/2 alone would
  // be cut to 1.
  d->s.vpExt.cx = d->s.vpExt.cx * xn / xd;
  d->s.vpExt.cy = d->s.vpExt.cy * yn / yd;
  // A small extent can be cut to 0, as 1 * 1 / 2 is. Both are then set to 1, so that neither is
  // left at zero.
  if (!d->s.vpExt.cx || !d->s.vpExt.cy) d->s.vpExt = SIZE{1, 1};
  FixIsotropic(d);
  return TRUE;
}
BOOL WINAPI ScaleWindowExtEx(HDC dc, int xn, int xd, int yn, int yd, LPSIZE old) {
  DC_OR(FALSE);
  if (old) *old = d->s.winExt;
  if (!xd || !yd) return FALSE;
  if (d->s.mapMode != MM_ISOTROPIC && d->s.mapMode != MM_ANISOTROPIC) return TRUE;
  d->s.winExt.cx = d->s.winExt.cx * xn / xd;
  d->s.winExt.cy = d->s.winExt.cy * yn / yd;
  if (!d->s.winExt.cx || !d->s.winExt.cy) d->s.winExt = SIZE{1, 1};
  FixIsotropic(d);
  return TRUE;
}
// Converts the points in place, so the caller's device coordinates are overwritten. A count of 0
// succeeds and does nothing.
BOOL WINAPI DPtoLP(HDC dc, LPPOINT pts, int count) {
  DC_OR(FALSE);
  if (!pts || count < 0) return FALSE;
  for (int i = 0; i < count; ++i) pts[i] = ToLogical(d, pts[i].x, pts[i].y);
  return TRUE;
}
BOOL WINAPI LPtoDP(HDC dc, LPPOINT pts, int count) {
  DC_OR(FALSE);
  if (!pts || count < 0) return FALSE;
  for (int i = 0; i < count; ++i) pts[i] = ToDevice(d, pts[i].x, pts[i].y);
  return TRUE;
}
BOOL WINAPI SetBrushOrgEx(HDC dc, int x, int y, LPPOINT old) {
  DC_OR(FALSE);
  if (old) *old = d->s.brushOrg;
  d->s.brushOrg = POINT{x, y};
  return TRUE;
}
BOOL WINAPI GetBrushOrgEx(HDC dc, LPPOINT org) {
  DC_OR(FALSE);
  if (org) *org = d->s.brushOrg;
  return TRUE;
}
BOOL WINAPI GetDCOrgEx(HDC dc, LPPOINT org) {
  DC_OR(FALSE);
  if (org) *org = d->screenOrigin;
  return TRUE;
}

// ---- Clipping ------------------------------------------------------------------------

namespace {

// Classifies the clip in force, not just the region the caller passed, so a clip wholly outside
// the visible area is reported as empty.
int ClipResult(DC* d) { return DeviceClip(d).Complexity(); }

}  // namespace

// Combines a region with the application's clip. The region is taken in device units, with no
// mapping, unlike the rectangles of IntersectClipRect and ExcludeClipRect. Without a region the
// sole valid mode is RGN_COPY, which removes the clip.
int WINAPI ExtSelectClipRgn(HDC dc, HRGN rgn, int mode) {
  DC_OR(ERROR);
  if (!rgn) {
    if (mode != RGN_COPY) return ERROR;
    d->s.hasClip = false;
    d->s.clip.Clear();
    ClipChanged(d);
    return ClipResult(d);
  }
  RegionObj* r = GetRegion(rgn);
  if (!r) return ERROR;
  // With no clip set, the modes that combine start from all the DC can show: the device bounds, or
  // the visible region for a window or the screen.
  Region cur = d->s.hasClip ? d->s.clip : Region(DeviceBounds(d));
  if (!d->s.hasClip && (d->dcKind == DCKind::Window || d->dcKind == DCKind::Display)) {
    cur = d->vis;
  }
  switch (mode) {
    case RGN_COPY: cur = r->rgn; break;
    case RGN_AND: cur.Intersect(r->rgn); break;
    case RGN_OR: cur.Add(r->rgn); break;
    case RGN_DIFF: cur.Subtract(r->rgn); break;
    // What lies in exactly one of the two: the union less the overlap. The overlap has to be
    // worked out first, because Add changes cur.
    case RGN_XOR: {
      Region both = cur;
      both.Intersect(r->rgn);
      cur.Add(r->rgn);
      cur.Subtract(both);
      break;
    }
    default: return ERROR;
  }
  d->s.hasClip = true;
  d->s.clip = cur;
  ClipChanged(d);
  return ClipResult(d);
}

int WINAPI SelectClipRgn(HDC dc, HRGN rgn) { return ExtSelectClipRgn(dc, rgn, RGN_COPY); }

// Moves the clip into the meta region, cutting the one already there, and removes the clip.
// DeviceClip intersects both, so what can be drawn stays the same, but later clip calls can no
// longer widen it.
int WINAPI SetMetaRgn(HDC dc) {
  DC_OR(ERROR);
  if (d->s.hasClip) {
    if (d->s.hasMeta)
      d->s.meta.Intersect(d->s.clip);
    else
      d->s.meta = d->s.clip;
    d->s.hasMeta = true;
  }
  d->s.hasClip = false;
  d->s.clip.Clear();
  ClipChanged(d);
  return d->s.hasMeta ? d->s.meta.Complexity() : SIMPLEREGION;
}

int WINAPI GetMetaRgn(HDC dc, HRGN rgn) {
  DC_OR(0);
  RegionObj* r = GetRegion(rgn);
  if (!r) return 0;
  if (!d->s.hasMeta) return 0;
  r->rgn = d->s.meta;
  return 1;
}

int WINAPI IntersectClipRect(HDC dc, int l, int t, int r, int b) {
  DC_OR(ERROR);
  RECT rc = RectToDevice(d, l, t, r, b);
  if (!d->s.hasClip) {
    // The rectangle alone will do as a first clip, since DeviceClip cuts it to the visible area
    // anyway.
    d->s.clip = Region(rc);
    d->s.hasClip = true;
  } else {
    d->s.clip.Intersect(rc);
  }
  ClipChanged(d);
  return ClipResult(d);
}

int WINAPI ExcludeClipRect(HDC dc, int l, int t, int r, int b) {
  DC_OR(ERROR);
  RECT rc = RectToDevice(d, l, t, r, b);
  if (!d->s.hasClip) {
    // Taking something away needs an area to take it from, so an unset clip first becomes
    // everything the DC can show.
    d->s.clip = (d->dcKind == DCKind::Window || d->dcKind == DCKind::Display) ? d->vis : Region(DeviceBounds(d));
    d->s.hasClip = true;
  }
  d->s.clip.Subtract(rc);
  ClipChanged(d);
  return ClipResult(d);
}

int WINAPI OffsetClipRgn(HDC dc, int dx, int dy) {
  DC_OR(ERROR);
  if (d->s.hasClip) d->s.clip.Offset(ScaleX(d, dx), ScaleY(d, dy));
  ClipChanged(d);
  return ClipResult(d);
}

// Gives the box around the clip in force, in logical units, and returns its complexity even when
// rect is null.
int WINAPI GetClipBox(HDC dc, LPRECT rect) {
  DC_OR(ERROR);
  Region r = DeviceClip(d);
  // An information DC has empty bounds, so the size of the main screen stands in for them.
  if (d->dcKind == DCKind::Info) r = Region(RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
  RECT b = r.Bounds();
  if (rect) {
    POINT a = ToLogical(d, b.left, b.top), c = ToLogical(d, b.right, b.bottom);
    *rect = RECT{std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y)};
  }
  return r.Complexity();
}

// Returns 1 with the application's clip, 0 if none is set and -1 for a bad handle. The clip comes
// back as stored, in device units and without the visible or meta region.
int WINAPI GetClipRgn(HDC dc, HRGN rgn) {
  DC_OR(-1);
  RegionObj* r = GetRegion(rgn);
  if (!r) return -1;
  if (!d->s.hasClip) return 0;
  r->rgn = d->s.clip;
  return 1;
}

BOOL WINAPI PtVisible(HDC dc, int x, int y) {
  DC_OR(FALSE);
  POINT p = ToDevice(d, x, y);
  return DeviceClip(d).Contains(p) ? TRUE : FALSE;
}

BOOL WINAPI RectVisible(HDC dc, const RECT* rect) {
  DC_OR(FALSE);
  if (!rect) return FALSE;
  RECT r = RectToDevice(d, rect->left, rect->top, rect->right, rect->bottom);
  // Uses the cached list rather than building a region for each question.
  if (d->dcKind == DCKind::Memory) {
    // Right and bottom edges are exclusive, so a rectangle that ends at 10 doesn't meet one that
    // starts at 10.
    for (const RECT& c : MemoryClip(d))
      if (c.left < r.right && r.left < c.right && c.top < r.bottom && r.top < c.bottom) return TRUE;
    return FALSE;
  }
  return DeviceClip(d).Intersects(r) ? TRUE : FALSE;
}

// ---- Capabilities --------------------------------------------------------------------

int WINAPI GetDeviceCaps(HDC dc, int index) {
  DC_OR(0);
  // An information DC with a page width belongs to a printer and answers as one.
  bool printer = d->dcKind == DCKind::Printer || (d->dcKind == DCKind::Info && d->pageWidth > 0);
  int dpi = printer ? d->dpi : 96;
  int w = printer ? d->pageWidth : GetSystemMetrics(SM_CXSCREEN);
  int h = printer ? d->pageHeight : GetSystemMetrics(SM_CYSCREEN);
  switch (index) {
    case DRIVERVERSION: return 0x4000;
    case TECHNOLOGY: return printer ? DT_RASPRINTER : DT_RASDISPLAY;
    // Millimetres are pixels times 25.4 over dpi, kept in whole numbers by using ten times both:
    // 1920 pixels at 96 dpi give 1920 * 254 / 960 = 508.
    case HORZSIZE: return MulDiv(w, 254, dpi * 10);
    case VERTSIZE: return MulDiv(h, 254, dpi * 10);
    case HORZRES: return w;
    case VERTRES: return h;
    case DESKTOPHORZRES: return printer ? w : GetSystemMetrics(SM_CXSCREEN);
    case DESKTOPVERTRES: return printer ? h : GetSystemMetrics(SM_CYSCREEN);
    case BITSPIXEL: {
      if (d->dcKind == DCKind::Memory) {
        Bitmap* b = GetBitmap(d->s.bitmap);
        // Just a monochrome bitmap the caller selected counts as 1 bit. A stock one still reports
        // 32.
        if (b && b->mono() && !b->stock) return 1;
      }
      return 32;
    }
    case PLANES: return 1;
    case NUMBRUSHES:
    case NUMPENS:
    case NUMCOLORS: return -1;
    case NUMFONTS: return 0;
    case ASPECTX:
    case ASPECTY: return 36;
    // The diagonal of the two values above: the root of 36² + 36² is about 51.
    case ASPECTXY: return 51;
    case LOGPIXELSX:
    case LOGPIXELSY: return dpi;
    case SIZEPALETTE:
    case NUMRESERVED: return 0;
    case COLORRES: return 24;
    case RASTERCAPS:
      return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB |
             (printer ? RC_BANDING : 0);
    case PHYSICALWIDTH: return printer ? w : 0;
    case PHYSICALHEIGHT: return printer ? h : 0;
    case PHYSICALOFFSETX:
    case PHYSICALOFFSETY:
    case SCALINGFACTORX:
    case SCALINGFACTORY: return 0;
    case VREFRESH: return printer ? 0 : 60;
    case BLTALIGNMENT: return 0;
    case SHADEBLENDCAPS: return 0x7F;
    default: return 0;
  }
}
