// GDI objects: the handle table, stock objects, pens, brushes, palettes, bitmaps,
// system colours, GetObject and DeleteObject.
#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>

#include "gdi_internal.h"
#include "platform/winkernel.h"

namespace platform::gdi {

namespace {

// Maps each handle to the shared_ptr that owns its object, with a small direct-mapped cache in
// front. Insert fills the map, Get reads it and fills the cache, and Remove clears both. These
// three functions take Mutex() before they touch it.
struct Table {
  std::unordered_map<uintptr_t, std::shared_ptr<Object>> objects;
  uint32_t next = 0;
  // The objects last looked up, by handle: drawing asks for the same few pens, brushes and
  // DCs again and again. An entry leaves with its object.
  struct Recent {
    // Zero marks an empty entry. Insert cannot issue it, since its handles start at 0x10000004.
    uintptr_t handle = 0;
    Object* object = nullptr;
  };
  std::array<Recent, 256> recent{};
  // Handles are 4 apart, so dropping the two zero bits gives neighbours their own slots:
  // 0x10000004 lands in slot 1 and 0x10000008 in slot 2. Handles 1024 apart share a slot, and the
  // later lookup replaces the earlier one.
  static size_t Slot(uintptr_t handle) { return (handle >> 2) & 255; }
};

Table& Objects() {
  static Table* t = new Table;
  return *t;
}

// Together these bound the handle values. Insert adds 4 * (1 to kHandleSpan) to the base, giving
// 0x10000004 up to 0x1FFFFFFC, with the low two bits clear as Slot expects.
constexpr uintptr_t kHandleBase = 0x10000000;
constexpr uint32_t kHandleSpan = 0x0FFFFFFF / 4;

// Indexed directly by the stock object constants, DC_PEN being the highest. Filled by InitStock,
// so readers call that first.
HGDIOBJ g_stock[DC_PEN + 1];
HBITMAP g_defaultBitmap;
// Runs parallel to g_sysColors: entry i is the brush for colour i, 0 to 30. SetSysColors has to
// change both together.
HBRUSH g_sysBrush[31];

// Classic scheme colours as COLORREF.
COLORREF g_sysColors[31] = {
    RGB(212, 208, 200),  // COLOR_SCROLLBAR
    RGB(58, 110, 165),   // COLOR_BACKGROUND
    RGB(10, 36, 106),    // COLOR_ACTIVECAPTION
    RGB(128, 128, 128),  // COLOR_INACTIVECAPTION
    RGB(212, 208, 200),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(212, 208, 200),  // COLOR_ACTIVEBORDER
    RGB(212, 208, 200),  // COLOR_INACTIVEBORDER
    RGB(128, 128, 128),  // COLOR_APPWORKSPACE
    RGB(10, 36, 106),    // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(212, 208, 200),  // COLOR_BTNFACE
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(212, 208, 200),  // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    RGB(64, 64, 64),     // COLOR_3DDKSHADOW
    RGB(212, 208, 200),  // COLOR_3DLIGHT
    RGB(0, 0, 0),        // COLOR_INFOTEXT
    RGB(255, 255, 225),  // COLOR_INFOBK
    RGB(181, 181, 181),  // 25 (unused)
    RGB(0, 0, 128),      // COLOR_HOTLIGHT
    RGB(166, 202, 240),  // COLOR_GRADIENTACTIVECAPTION
    RGB(192, 192, 192),  // COLOR_GRADIENTINACTIVECAPTION
    RGB(10, 36, 106),    // COLOR_MENUHILIGHT
    RGB(212, 208, 200),  // COLOR_MENUBAR
};

HGDIOBJ StockPen(COLORREF c, UINT style) {
  auto p = std::make_shared<Pen>();
  p->color = c;
  p->style = style;
  p->width = 0;
  // The stock flag makes DeleteObject report success while leaving the object in the table, so the
  // handles kept in g_stock stay valid.
  p->stock = true;
  return Insert(p);
}

HGDIOBJ StockBrush(COLORREF c, UINT style) {
  auto b = std::make_shared<Brush>();
  b->color = c;
  b->style = style;
  b->stock = true;
  return Insert(b);
}

// A positive height is a cell height and a negative one a character height, as in LOGFONT, so 12
// and -12 ask for different sizes.
HGDIOBJ StockFont(int height, int weight, BYTE pitch, const char* face, BYTE charset) {
  auto f = std::make_shared<Font>();
  f->lf.lfHeight = height;
  f->lf.lfWeight = weight;
  f->lf.lfCharSet = charset;
  f->lf.lfPitchAndFamily = pitch;
  std::strncpy(f->lf.lfFaceName, face, LF_FACESIZE - 1);
  f->stock = true;
  return Insert(f);
}

}  // namespace

// Recursive because functions that already hold the lock call Get, Insert and Remove, which lock
// again; a plain mutex would deadlock there. It is allocated once and not destroyed, so code that
// runs during process exit can still lock it.
std::recursive_mutex& Mutex() {
  static std::recursive_mutex* m = new std::recursive_mutex;
  return *m;
}

// Hands ownership of the object to the table and returns its new handle. The counter moves forward
// on each try, so a deleted handle is not issued again until the numbering has wrapped round.
HGDIOBJ Insert(std::shared_ptr<Object> obj) {
  Lock lock(Mutex());
  Table& t = Objects();
  for (;;) {
    uintptr_t v = kHandleBase + 4 * (uintptr_t)(1 + (t.next++ % kHandleSpan));
    // After a wrap a long-lived object may still hold this value, so the next one is tried. The
    // test comes before std::move, which leaves obj intact for the following pass.
    if (t.objects.count(v)) continue;
    t.objects.emplace(v, std::move(obj));
    return reinterpret_cast<HGDIOBJ>(v);
  }
}

// Returns a borrowed pointer, or null for a null or unknown handle. The table keeps ownership and
// the pointer lasts until Remove drops the object, so callers hold Mutex() for as long as they use
// it.
Object* Get(HGDIOBJ h) {
  if (!h) return nullptr;
  Lock lock(Mutex());
  Table& t = Objects();
  const uintptr_t v = reinterpret_cast<uintptr_t>(h);
  Table::Recent& recent = t.recent[Table::Slot(v)];
  if (recent.handle == v) return recent.object;
  auto it = t.objects.find(v);
  if (it == t.objects.end()) return nullptr;
  // Caching the raw pointer survives a rehash of the map, because it points at the object itself
  // and not at a map node. A failed lookup is not cached, so the slot keeps its previous entry.
  recent = {v, it->second.get()};
  return recent.object;
}

void Remove(HGDIOBJ h) {
  Lock lock(Mutex());
  Table& t = Objects();
  const uintptr_t v = reinterpret_cast<uintptr_t>(h);
  Table::Recent& recent = t.recent[Table::Slot(v)];
  // The cache entry has to go along with the map entry: Get trusts a matching slot without asking
  // the map, and would otherwise hand out a pointer to a destroyed object. Another handle's entry
  // in the same slot is left alone.
  if (recent.handle == v) recent = {};
  t.objects.erase(v);
}

// Builds the stock objects, system brushes and default bitmap on the first call; later calls
// return at once. g_defaultBitmap doubles as the done flag and is assigned last, while the lock
// keeps other threads out until everything is in place.
void InitStock() {
  Lock lock(Mutex());
  if (g_defaultBitmap) return;
  g_stock[WHITE_BRUSH] = StockBrush(RGB(255, 255, 255), BS_SOLID);
  g_stock[LTGRAY_BRUSH] = StockBrush(RGB(192, 192, 192), BS_SOLID);
  g_stock[GRAY_BRUSH] = StockBrush(RGB(128, 128, 128), BS_SOLID);
  g_stock[DKGRAY_BRUSH] = StockBrush(RGB(64, 64, 64), BS_SOLID);
  g_stock[BLACK_BRUSH] = StockBrush(RGB(0, 0, 0), BS_SOLID);
  g_stock[NULL_BRUSH] = StockBrush(0, BS_NULL);
  g_stock[WHITE_PEN] = StockPen(RGB(255, 255, 255), PS_SOLID);
  g_stock[BLACK_PEN] = StockPen(RGB(0, 0, 0), PS_SOLID);
  g_stock[NULL_PEN] = StockPen(0, PS_NULL);
  // Index 9 lies within the stock range but has no object, so GetStockObject(9) returns null even
  // though it passes the bounds check.
  g_stock[9] = nullptr;
  const char* song = "宋体";
  g_stock[OEM_FIXED_FONT] = StockFont(12, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Courier New", OEM_CHARSET);
  g_stock[ANSI_FIXED_FONT] = StockFont(12, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Courier New", ANSI_CHARSET);
  g_stock[ANSI_VAR_FONT] = StockFont(-12, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, song, GB2312_CHARSET);
  g_stock[SYSTEM_FONT] = StockFont(16, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, song, GB2312_CHARSET);
  g_stock[DEVICE_DEFAULT_FONT] = StockFont(16, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, song, GB2312_CHARSET);
  g_stock[DEFAULT_PALETTE] = [] {
    auto p = std::make_shared<Palette>();
    p->stock = true;
    static const BYTE kVga[20][3] = {{0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},
                                     {0, 0, 128},     {128, 0, 128},   {0, 128, 128},   {192, 192, 192},
                                     {192, 220, 192}, {166, 202, 240}, {255, 251, 240}, {160, 160, 164},
                                     {128, 128, 128}, {255, 0, 0},     {0, 255, 0},     {255, 255, 0},
                                     {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
    // Each row is red, green, blue; the fourth PALETTEENTRY member is the flags byte, left at 0.
    for (auto& c : kVga) p->entries.push_back(PALETTEENTRY{c[0], c[1], c[2], 0});
    return Insert(p);
  }();
  g_stock[SYSTEM_FIXED_FONT] = StockFont(16, FW_NORMAL, FIXED_PITCH | FF_MODERN, "新宋体", GB2312_CHARSET);
  g_stock[DEFAULT_GUI_FONT] = StockFont(-12, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, song, GB2312_CHARSET);
  {
    auto b = std::make_shared<Brush>();
    // The colour is not set here; the dcBrush flag, like dcPen below, marks the object as one
    // whose colour belongs to the DC.
    b->dcBrush = true;
    b->stock = true;
    g_stock[DC_BRUSH] = Insert(b);
    auto p = std::make_shared<Pen>();
    p->dcPen = true;
    p->stock = true;
    p->width = 0;
    g_stock[DC_PEN] = Insert(p);
  }
  for (int i = 0; i < 31; ++i) {
    auto b = std::make_shared<Brush>();
    b->color = g_sysColors[i];
    // Ties the brush to its system colour index. The colour itself is a copy, which is why
    // SetSysColors also rewrites the brush.
    b->sysIndex = i;
    b->stock = true;
    g_sysBrush[i] = static_cast<HBRUSH>(Insert(b));
  }
  auto bm = std::make_shared<Bitmap>();
  bm->width = bm->height = 1;
  bm->bpp = 1;
  bm->topDown = true;
  // One 32-bit word holds the single pixel even though the bitmap is 1 bpp. bits points into
  // store, so store must not be resized afterwards.
  bm->store.assign(1, 0);
  bm->bits = bm->store.data();
  bm->stock = true;
  g_defaultBitmap = static_cast<HBITMAP>(Insert(bm));
}

// Returns the shared 1x1 monochrome bitmap, creating the stock set if needed. The bitmap creators
// hand it out for a zero width or height; being stock, it survives DeleteObject.
HBITMAP DefaultBitmap() {
  InitStock();
  return g_defaultBitmap;
}

// Gives a system colour in the internal pixel layout, whereas GetSysColor returns the COLORREF. An
// index outside 0 to 30 gives 0, which is also the value of black.
uint32_t SysPixel(int index) {
  if (index < 0 || index > 30) return 0;
  return ToPixel(g_sysColors[index]);
}

}  // namespace platform::gdi

using namespace platform;
using namespace platform::gdi;

HGDIOBJ WINAPI GetStockObject(int index) {
  InitStock();
  if (index < 0 || index > DC_PEN) return nullptr;
  return g_stock[index];
}

DWORD WINAPI GetSysColor(int index) {
  if (index < 0 || index > 30) return 0;
  return g_sysColors[index];
}

HBRUSH WINAPI GetSysColorBrush(int index) {
  InitStock();
  if (index < 0 || index > 30) return nullptr;
  return g_sysBrush[index];
}

// Changes colours in place, so brush handles already obtained from GetSysColorBrush take on the
// new colour. Out-of-range indices are skipped without failing the call, and if an index is
// repeated the last value wins. A count of 0 succeeds even with null arrays.
BOOL WINAPI SetSysColors(int count, const INT* indices, const COLORREF* colors) {
  if (count < 0 || (count && (!indices || !colors))) return FALSE;
  InitStock();
  Lock lock(Mutex());
  for (int i = 0; i < count; ++i) {
    if (indices[i] < 0 || indices[i] > 30) continue;
    // Clears the top byte, leaving a plain 0x00BBGGRR value in the table and the brush.
    g_sysColors[indices[i]] = colors[i] & 0xFFFFFF;
    if (Brush* b = GetBrush(g_sysBrush[indices[i]])) b->color = colors[i] & 0xFFFFFF;
  }
  return TRUE;
}

DWORD WINAPI GetObjectType(HGDIOBJ h) {
  Object* o = Get(h);
  if (!o) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  switch (o->kind) {
    case Kind::Pen: return OBJ_PEN;
    case Kind::ExtPen: return OBJ_EXTPEN;
    case Kind::Brush: return OBJ_BRUSH;
    case Kind::Font: return OBJ_FONT;
    case Kind::Bitmap: return OBJ_BITMAP;
    case Kind::Region: return OBJ_REGION;
    case Kind::Palette: return OBJ_PAL;
    // Memory DCs share Kind::DC with the others, so the subtype decides between the two public
    // codes.
    case Kind::DC: return static_cast<DC*>(o)->dcKind == DCKind::Memory ? OBJ_MEMDC : OBJ_DC;
    // An icon lives in the same table but has no GDI type code. It yields 0 like a bad handle,
    // though without setting the last error.
    case Kind::Icon: return 0;
  }
  return 0;
}

BOOL WINAPI DeleteObject(HGDIOBJ h) {
  // Held from lookup to removal, so no other thread can select or delete the object between the
  // checks and Remove.
  Lock lock(Mutex());
  Object* o = Get(h);
  // DCs and icons share the handle table but are not deleted through this call, so their handles
  // are treated as invalid here.
  if (!o || o->kind == Kind::DC || o->kind == Kind::Icon) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // Tested before the selection count, so deleting a stock object succeeds even while it is
  // selected, and nothing is removed.
  if (o->stock) return TRUE;
  // A bitmap selected into a DC cannot be deleted; other objects selected stay usable
  // until deselected, which we approximate by refusing as well.
  if (o->selected > 0) return FALSE;
  // Has to precede Remove, which drops the table's reference and may destroy the Font that o
  // points to.
  if (o->kind == Kind::Font) ReleaseFontFace(static_cast<Font*>(o));
  Remove(h);
  return TRUE;
}

// ---- Pens ----------------------------------------------------------------------------

HPEN WINAPI CreatePen(int style, int width, COLORREF color) {
  // An unknown style falls back to a solid pen instead of failing. The range up to PS_INSIDEFRAME
  // includes PS_NULL.
  if (style < 0 || style > PS_INSIDEFRAME) style = PS_SOLID;
  auto p = std::make_shared<Pen>();
  p->style = static_cast<UINT>(style);
  p->width = width < 0 ? 0 : width;
  // Keeps bits 24 and 25 besides the RGB bytes, because they mark palette colours: PALETTEINDEX(5)
  // is 0x01000005, and a 0xFFFFFF mask would turn it into a dark red.
  p->color = color & 0x03FFFFFF;
  // Styled pens wider than one pixel draw solid.
  if (p->width > 1 && style >= PS_DASH && style <= PS_DASHDOTDOT) p->style = PS_SOLID;
  return static_cast<HPEN>(Insert(p));
}

HPEN WINAPI CreatePenIndirect(const LOGPEN* lp) {
  if (!lp) return nullptr;
  return CreatePen(static_cast<int>(lp->lopnStyle), lp->lopnWidth.x, lp->lopnColor);
}

// Validates everything before allocating: a cosmetic pen must be exactly 1 wide, and a user style
// needs 1 to 16 dash lengths. Failures set ERROR_INVALID_PARAMETER and return null.
HPEN WINAPI ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD styleCount, const DWORD* styles) {
  if (!brush) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  DWORD type = style & PS_TYPE_MASK;
  if (type == PS_COSMETIC && width != 1) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if ((style & PS_STYLE_MASK) == PS_USERSTYLE) {
    if (styleCount == 0 || styleCount > 16 || !styles) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
  }
  auto p = std::make_shared<Pen>();
  // The C++ type is still Pen; the kind and ext differ so that GetObjectType and GetObject can
  // report it as an extended pen.
  p->kind = Kind::ExtPen;
  p->ext = true;
  p->style = style;
  p->width = static_cast<int>(width);
  p->color = brush->lbStyle == BS_NULL ? 0 : brush->lbColor & 0xFFFFFF;
  // A null brush turns the pen into PS_NULL but keeps the type, cap and join bits. The user-style
  // test below reads the original style argument, so dash lengths are stored even in this case.
  if (brush->lbStyle == BS_NULL) p->style = (style & ~PS_STYLE_MASK) | PS_NULL;
  if ((style & PS_STYLE_MASK) == PS_USERSTYLE) p->user.assign(styles, styles + styleCount);
  return static_cast<HPEN>(Insert(p));
}

// ---- Brushes -------------------------------------------------------------------------

HBRUSH WINAPI CreateSolidBrush(COLORREF color) {
  auto b = std::make_shared<Brush>();
  b->color = color & 0x03FFFFFF;
  return static_cast<HBRUSH>(Insert(b));
}

HBRUSH WINAPI CreateHatchBrush(int hatch, COLORREF color) {
  if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto b = std::make_shared<Brush>();
  b->style = BS_HATCHED;
  b->hatch = hatch;
  b->color = color & 0xFFFFFF;
  return static_cast<HBRUSH>(Insert(b));
}

// Copies the bitmap's pixels into the brush, so the bitmap may be altered or deleted afterwards.
// The lock is held throughout because bm is a borrowed pointer.
HBRUSH WINAPI CreatePatternBrush(HBITMAP bitmap) {
  Lock lock(Mutex());
  Bitmap* bm = GetBitmap(bitmap);
  if (!bm || bm->width <= 0 || bm->height <= 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  auto b = std::make_shared<Brush>();
  b->style = BS_PATTERN;
  b->mono = bm->mono();
  b->pw = bm->width;
  b->ph = bm->height;
  PixelBuffer px = bm->Buffer();
  b->pattern.resize(static_cast<size_t>(b->pw) * b->ph);
  for (int y = 0; y < b->ph; ++y)
    for (int x = 0; x < b->pw; ++x) {
      uint32_t v = px.Row(y)[x] & 0xFFFFFF;
      // Monochrome patterns store 0 or 1 per pixel instead of a colour, which lets the two values
      // be given colours when painting; b->mono says which form the array has.
      b->pattern[static_cast<size_t>(y) * b->pw + x] = b->mono ? (v ? 1 : 0) : v;
    }
  return static_cast<HBRUSH>(Insert(b));
}

HBRUSH WINAPI CreateDIBPatternBrushPt(const void* packed, UINT usage) {
  if (!packed) return nullptr;
  auto* info = static_cast<const BITMAPINFO*>(packed);
  int count = 0;
  DibColors(info, &count);
  // A packed DIB is header, colour table, then pixels, so the pixel offset is the sum of the first
  // two. With a 40-byte header and 16 colours it is 40 + 16 * 4 = 104.
  size_t headerSize = info->bmiHeader.biSize + static_cast<size_t>(count) * sizeof(RGBQUAD);
  // With a plain BITMAPINFOHEADER, BI_BITFIELDS puts three DWORD masks between header and pixels.
  // Larger headers carry the masks inside biSize, so nothing is added for them.
  if (info->bmiHeader.biCompression == BI_BITFIELDS && info->bmiHeader.biSize == sizeof(BITMAPINFOHEADER))
    headerSize += 12;
  const uint8_t* bits = static_cast<const uint8_t*>(packed) + headerSize;
  std::vector<uint32_t> px;
  int w, h;
  if (!DibToPixels(info, bits, 0, 0, &px, &w, &h)) return nullptr;
  auto b = std::make_shared<Brush>();
  b->style = BS_DIBPATTERN;
  b->pw = w;
  b->ph = h;
  b->pattern.resize(px.size());
  for (size_t i = 0; i < px.size(); ++i) b->pattern[i] = px[i] & 0xFFFFFF;
  return static_cast<HBRUSH>(Insert(b));
}

// Dispatches on lbStyle, which also decides what lbHatch means: a hatch index, a bitmap handle or
// a pointer to a packed DIB. For the DIB styles lbColor carries the usage value instead of a
// colour.
HBRUSH WINAPI CreateBrushIndirect(const LOGBRUSH* lb) {
  if (!lb) return nullptr;
  switch (lb->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(lb->lbColor);
    // No new object is made: callers share the stock null brush, and deleting it is a successful
    // no-op.
    case BS_NULL: return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    case BS_HATCHED: return CreateHatchBrush(static_cast<int>(lb->lbHatch), lb->lbColor);
    case BS_PATTERN:
    case BS_PATTERN8X8: return CreatePatternBrush(reinterpret_cast<HBITMAP>(lb->lbHatch));
    case BS_DIBPATTERNPT:
    case BS_DIBPATTERN8X8: return CreateDIBPatternBrushPt(reinterpret_cast<const void*>(lb->lbHatch), lb->lbColor);
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
  }
}

// ---- Palettes ------------------------------------------------------------------------

HPALETTE WINAPI CreatePalette(const LOGPALETTE* lp) {
  if (!lp || lp->palNumEntries == 0) return nullptr;
  auto p = std::make_shared<Palette>();
  p->entries.assign(lp->palPalEntry, lp->palPalEntry + lp->palNumEntries);
  return static_cast<HPALETTE>(Insert(p));
}

// With a null out it returns the size of the palette, ignoring start and count. Otherwise it
// returns how many entries were copied, which is fewer than count near the end and 0 when start is
// past it.
UINT WINAPI GetPaletteEntries(HPALETTE pal, UINT start, UINT count, LPPALETTEENTRY out) {
  Lock lock(Mutex());
  auto* p = GetAs<Palette>(pal, Kind::Palette);
  if (!p) return 0;
  if (!out) return static_cast<UINT>(p->entries.size());
  UINT n = 0;
  for (UINT i = start; i < p->entries.size() && n < count; ++i) out[n++] = p->entries[i];
  return n;
}

// Linear search for the smallest squared RGB distance. In the default palette RGB(130, 0, 0) is 4
// away from entry 1 (128, 0, 0), so 1 is returned. The strict comparison makes the lowest index
// win a tie.
UINT WINAPI GetNearestPaletteIndex(HPALETTE pal, COLORREF c) {
  Lock lock(Mutex());
  auto* p = GetAs<Palette>(pal, Kind::Palette);
  if (!p || p->entries.empty()) return CLR_INVALID;
  UINT best = 0;
  // Negative means no candidate yet; real distances run from 0 to 3 * 255 * 255 = 195075, which
  // fits a 32-bit long.
  long bestD = -1;
  for (UINT i = 0; i < p->entries.size(); ++i) {
    const auto& e = p->entries[i];
    long dr = e.peRed - GetRValue(c), dg = e.peGreen - GetGValue(c), db = e.peBlue - GetBValue(c);
    long d = dr * dr + dg * dg + db * db;
    if (bestD < 0 || d < bestD) {
      bestD = d;
      best = i;
    }
  }
  return best;
}

// Colours pass through unchanged apart from the top byte, unless a memory DC has a monochrome
// bitmap selected; then the result is whichever of the two mono values MonoOf picks.
COLORREF WINAPI GetNearestColor(HDC dc, COLORREF c) {
  Lock lock(Mutex());
  DC* d = GetDC(dc);
  if (!d) return CLR_INVALID;
  if (d->dcKind == DCKind::Memory) {
    Bitmap* bm = GetBitmap(d->s.bitmap);
    if (bm && bm->mono()) return ToColor(MonoOf(ToPixel(c)));
  }
  return c & 0xFFFFFF;
}

// ---- Bitmaps -------------------------------------------------------------------------

namespace {

// Stores one 32-bit word per pixel whatever bpp says, top row first and zeroed. Callers pass bpp 1
// or 32. The size must have passed SaneSize, since nothing is checked here.
std::shared_ptr<Bitmap> NewBitmap(int w, int h, int bpp) {
  auto b = std::make_shared<Bitmap>();
  b->width = w;
  b->height = h;
  b->bpp = bpp;
  b->topDown = true;
  b->store.assign(static_cast<size_t>(w) * h, 0);
  b->bits = b->store.data();
  return b;
}

// Bounds each side and the pixel count: 16384 x 16384 is exactly 1 << 28 and passes, while 32768 x
// 16384 fails. At four bytes a pixel the limit is 1 GiB.
bool SaneSize(int w, int h) { return w > 0 && h > 0 && w <= 32768 && h <= 32768 && (int64_t)w * h <= (1 << 28); }

// Device-dependent rows are padded to 16 bits, unlike DIB rows, which are padded to 32. A 1-bit
// row of 17 pixels takes (17 + 15) / 16 = 2 words, or 4 bytes.
int DdbWidthBytes(int w, int bpp) { return ((w * bpp + 15) / 16) * 2; }

}  // namespace

HBITMAP WINAPI CreateBitmap(int w, int h, UINT planes, UINT bpp, const void* bits) {
  if (w == 0 || h == 0) {
    InitStock();
    return DefaultBitmap();
  }
  if (!SaneSize(w, h) || planes != 1 || (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Deeper formats are widened to 32 bits on input, so the bitmap does not remember that it was
  // created as, say, 24 bpp.
  auto b = NewBitmap(w, h, bpp == 1 ? 1 : 32);
  if (bits) {
    int wb = DdbWidthBytes(w, static_cast<int>(bpp));
    const uint8_t* src = static_cast<const uint8_t*>(bits);
    for (int y = 0; y < h; ++y) {
      const uint8_t* row = src + static_cast<size_t>(y) * wb;
      uint32_t* out = b->bits + static_cast<size_t>(y) * w;
      if (bpp == 1) {
        // The leftmost pixel is the high bit of each byte: x = 10 tests row[1] against 0x80 >> 2 =
        // 0x20. Set bits become white and clear bits black.
        for (int x = 0; x < w; ++x) out[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 0xFFFFFF : 0;
      } else {
        DecodeDibRow(row, static_cast<int>(bpp), BI_RGB, nullptr, w, nullptr, 0, out);
        for (int x = 0; x < w; ++x) out[x] &= 0xFFFFFF;
      }
    }
  }
  return static_cast<HBITMAP>(Insert(b));
}

HBITMAP WINAPI CreateBitmapIndirect(const BITMAP* bm) {
  if (!bm) return nullptr;
  return CreateBitmap(bm->bmWidth, bm->bmHeight, bm->bmPlanes, bm->bmBitsPixel, bm->bmBits);
}

// Picks the depth from the DC: 1 bpp if it is a memory DC holding a monochrome bitmap, otherwise
// 32. An invalid DC is not an error and also gives 32.
HBITMAP WINAPI CreateCompatibleBitmap(HDC dc, int w, int h) {
  if (w == 0 || h == 0) return DefaultBitmap();
  if (!SaneSize(w, h)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  Lock lock(Mutex());
  DC* d = GetDC(dc);
  int bpp = 32;
  if (d && d->dcKind == DCKind::Memory) {
    Bitmap* sel = GetBitmap(d->s.bitmap);
    if (sel && sel->mono()) bpp = 1;
  }
  return static_cast<HBITMAP>(Insert(NewBitmap(w, h, bpp)));
}

HBITMAP WINAPI CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE, DWORD) {
  // Cleared first, so each failure return leaves the caller with null, as does the 1-bit path.
  if (bits) *bits = nullptr;
  if (!info || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const BITMAPINFOHEADER& bh = info->bmiHeader;
  int w = bh.biWidth, h = DibRows(bh.biHeight);
  int depth = bh.biBitCount;
  if (!SaneSize(w, h) || bh.biPlanes != 1 || (depth != 32 && depth != 24 && depth != 16 && depth != 1) ||
      (bh.biCompression != BI_RGB && bh.biCompression != BI_BITFIELDS) ||
      (bh.biCompression == BI_BITFIELDS && depth != 16 && depth != 32)) {
    // Direct pixel access is offered for 32-, 24- and 16-bit (and 1-bit mask) sections.
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // The 5-5-5 layout used for 16-bit BI_RGB. BI_BITFIELDS replaces it with the caller's masks.
  DWORD masks[3] = {0x7C00, 0x03E0, 0x001F};
  if (depth == 16 && bh.biCompression == BI_BITFIELDS) {
    std::memcpy(masks, reinterpret_cast<const uint8_t*>(info) + bh.biSize, sizeof masks);
    // Each mask must be non-zero, lie within 16 bits and share no bit with the others. 5-6-5
    // passes: 0xF800 | 0x07E0 | 0x001F is exactly 0xFFFF and no pair overlaps.
    if (!masks[0] || !masks[1] || !masks[2] || (masks[0] | masks[1] | masks[2]) > 0xFFFF ||
        (masks[0] & masks[1]) || (masks[1] & masks[2]) || (masks[0] & masks[2])) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
  }
  auto b = std::make_shared<Bitmap>();
  b->width = w;
  b->height = h;
  b->dib = true;
  if (bh.biBitCount == 1) {
    // 1-bit sections keep 32-bit pixels inside; their bits pointer is not offered.
    b->bpp = 1;
    b->topDown = true;
    b->store.assign(static_cast<size_t>(w) * h, 0xFFFFFF);
    b->bits = b->store.data();
    int n = 0;
    if (const RGBQUAD* t = DibColors(info, &n)) b->palette.assign(t, t + n);
    return static_cast<HBITMAP>(Insert(b));
  }
  b->bpp = 32;
  // The sign of biHeight is lost in h, so the row order is recorded here. It matters because the
  // caller addresses the section's memory directly.
  b->topDown = bh.biHeight < 0;
  b->store.assign(static_cast<size_t>(w) * h, 0);
  b->bits = b->store.data();
  if (depth == 16 || depth == 24) {
    // These depths need two representations: native is the memory the caller writes in its own
    // format, while store holds the 32-bit pixels. nativeBpp being non-zero tells other code that
    // native exists.
    b->nativeBpp = depth;
    std::memcpy(b->masks, masks, sizeof masks);
    b->native.assign(static_cast<size_t>(DibStride(w, depth)) * h, 0);
    // An equal copy of native. With store also zeroed, all three buffers start out in agreement.
    b->mirror = b->native;
    // The caller keeps this address for the life of the bitmap, so native must not be resized or
    // reassigned; the same holds for store in the 32-bit case below.
    if (bits) *bits = b->native.data();
  } else if (bits) {
    *bits = b->bits;
  }
  (void)usage;
  return static_cast<HBITMAP>(Insert(b));
}

// Makes an ordinary bitmap, not a section: 1 bpp if the header says so, otherwise 32. The header
// gives the size, while info describes the format of bits. The SetDIBits result is ignored, so the
// bitmap is returned, still zeroed, even when no line could be set.
HBITMAP WINAPI CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                              const BITMAPINFO* info, UINT usage) {
  if (!header) return nullptr;
  int w = header->biWidth, h = DibRows(header->biHeight);
  HBITMAP bm = header->biBitCount == 1 ? CreateBitmap(w, h, 1, 1, nullptr) : CreateBitmap(w, h, 1, 32, nullptr);
  if (bm && (init & CBM_INIT) && bits && info) SetDIBits(dc, bm, 0, static_cast<UINT>(h), bits, info, usage);
  return bm;
}

// Works in three ways. Null bits with biBitCount 0 describes the bitmap in the header; null bits
// with a depth fills in the grey table and image size; otherwise the requested lines are converted
// into bits and their number is returned. The lock covers the whole conversion.
int WINAPI GetDIBits(HDC, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info, UINT) {
  Lock lock(Mutex());
  Bitmap* bm = GetBitmap(bitmap);
  if (!bm || !info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  BITMAPINFOHEADER& bh = info->bmiHeader;
  if (bh.biSize < sizeof(BITMAPINFOHEADER)) return 0;
  if (!bits) {
    if (bh.biBitCount == 0) {
      bh.biWidth = bm->width;
      bh.biHeight = bm->height;
      bh.biPlanes = 1;
      // A 16- or 24-bit section reports the depth its owner sees, not the 32 bits used inside.
      bh.biBitCount = static_cast<WORD>(bm->nativeBpp ? bm->nativeBpp : bm->mono() ? 1 : 32);
      bh.biCompression = BI_RGB;
      bh.biSizeImage = static_cast<DWORD>(DibStride(bm->width, bh.biBitCount) * bm->height);
      bh.biClrUsed = bm->mono() ? 2 : 0;
      return 1;
    }
    if (bh.biBitCount <= 8) {
      int n = 1 << bh.biBitCount;
      for (int i = 0; i < n; ++i) {
        // An even grey ramp from 0 to 255. For 4 bpp the step is 255 / 15 = 17, so entry 3 is 51.
        BYTE v = static_cast<BYTE>(bh.biBitCount == 1 ? (i ? 255 : 0) : (i * 255) / (n - 1));
        info->bmiColors[i] = RGBQUAD{v, v, v, 0};
      }
    }
    bh.biSizeImage = static_cast<DWORD>(DibStride(bm->width, bh.biBitCount) * bm->height);
    return static_cast<int>(bm->height);
  }
  int bpp = bh.biBitCount;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return 0;
  int w = bm->width, h = bm->height;
  // Must be read before biHeight is overwritten just below, since its sign is how the caller asks
  // for top-down rows.
  bool topDown = bh.biHeight < 0;
  // The caller's size is replaced by the bitmap's, so the output rows have the full bitmap width,
  // whatever the header asked for.
  bh.biWidth = w;
  bh.biHeight = topDown ? -h : h;
  bh.biSizeImage = static_cast<DWORD>(DibStride(w, bpp) * h);
  RGBQUAD table[256];
  int tableSize = 0;
  if (bpp <= 8) {
    tableSize = 1 << bpp;
    for (int i = 0; i < tableSize; ++i) {
      BYTE v = static_cast<BYTE>(bpp == 1 ? (i ? 255 : 0) : (i * 255) / (tableSize - 1));
      table[i] = RGBQUAD{v, v, v, 0};
      // The caller gets the same table the encoder uses, so the indices written to bits match the
      // colours in info.
      info->bmiColors[i] = table[i];
    }
  }
  DWORD* masks = nullptr;
  if (bh.biCompression == BI_BITFIELDS && (bpp == 16 || bpp == 32)) {
    masks = reinterpret_cast<DWORD*>(reinterpret_cast<uint8_t*>(info) + bh.biSize);
    // All-zero masks mean the caller left the choice open, so 5-6-5 or 8-8-8 is filled in for it
    // to read back. Masks that are already set are kept.
    if (!(masks[0] | masks[1] | masks[2])) {
      static const DWORD k565[3] = {0xF800, 0x07E0, 0x001F}, k888[3] = {0xFF0000, 0xFF00, 0xFF};
      std::memcpy(masks, bpp == 16 ? k565 : k888, sizeof k565);
    }
    if (bpp == 32) masks = nullptr;  // rows are written as 0x00RRGGBB either way
  } else if (bh.biCompression != BI_RGB) {
    return 0;
  }
  // Also protects the unsigned subtraction on the next line from wrapping. With h = 10, start = 8
  // and lines = 5, n becomes 2.
  if (start >= static_cast<UINT>(h)) return 0;
  UINT n = std::min<UINT>(lines, static_cast<UINT>(h) - start);
  PixelBuffer px = bm->Buffer();
  int stride = DibStride(w, bpp);
  for (UINT i = 0; i < n; ++i) {
    // Scan line (start + i) counted from the bottom for bottom-up DIBs.
    int line = static_cast<int>(start + i);
    int srcY = topDown ? line : h - 1 - line;
    uint8_t* out = static_cast<uint8_t*>(bits) + static_cast<size_t>(i) * stride;
    EncodeDibRow(px.Row(srcY), w, bpp, table, tableSize, out, masks);
  }
  return static_cast<int>(n);
}

// Converts the DIB to 32-bit pixels first, then copies the given lines into the bitmap, clipped to
// its size. Returns the number of DIB lines handled, counting those clipped away.
int WINAPI SetDIBits(HDC, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT) {
  Lock lock(Mutex());
  Bitmap* bm = GetBitmap(bitmap);
  if (!bm || !info || !bits) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::vector<uint32_t> px;
  int w, h;
  const BITMAPINFOHEADER& bh = info->bmiHeader;
  int total = DibRows(bh.biHeight);
  if (lines == 0) return 0;
  if (!DibToPixels(info, bits, start, lines, &px, &w, &h)) return 0;
  PixelBuffer dst = bm->Buffer();
  // px is top-down over the whole DIB height; only the given lines were filled.
  UINT n = std::min<UINT>(lines, static_cast<UINT>(std::max(0, total - static_cast<int>(start))));
  bool topDown = bh.biHeight < 0;
  for (UINT i = 0; i < n; ++i) {
    int line = static_cast<int>(start + i);
    // Both px and dst are addressed from the top. For a bottom-up DIB of 10 rows, start = 2 with 3
    // lines writes rows 7, 6 and 5.
    int y = topDown ? line : total - 1 - line;
    if (y < 0 || y >= bm->height || y >= h) continue;
    int cw = std::min(w, bm->width);
    uint32_t* out = dst.Row(y);
    const uint32_t* in = px.data() + static_cast<size_t>(y) * w;
    for (int x = 0; x < cw; ++x) {
      // DIB sections keep the top byte, which may carry alpha; other bitmaps hold it at zero.
      uint32_t v = bm->dib ? in[x] : (in[x] & 0xFFFFFF);
      out[x] = bm->mono() ? MonoOf(v) : v;
    }
  }
  // Comes after the last row because 16- and 24-bit sections also have native, the memory their
  // owner reads, besides the pixels written here.
  PushNative(bm);
  return static_cast<int>(n);
}

// Packs the whole bitmap into a temporary and copies a prefix, so size may end in the middle of a
// row. Null bits returns the full byte count.
LONG WINAPI GetBitmapBits(HBITMAP bitmap, LONG size, LPVOID bits) {
  Lock lock(Mutex());
  Bitmap* bm = GetBitmap(bitmap);
  if (!bm || size < 0) return 0;
  int bpp = bm->mono() ? 1 : 32;
  int wb = DdbWidthBytes(bm->width, bpp);
  LONG total = wb * bm->height;
  if (!bits) return total;
  LONG n = std::min(size, total);
  // Has to start zeroed: the 1-bit loop sets bits and does not clear them, and row padding is left
  // as it is.
  std::vector<uint8_t> tmp(static_cast<size_t>(total), 0);
  PixelBuffer px = bm->Buffer();
  for (int y = 0; y < bm->height; ++y) {
    uint8_t* row = tmp.data() + static_cast<size_t>(y) * wb;
    const uint32_t* in = px.Row(y);
    if (bpp == 1) {
      for (int x = 0; x < bm->width; ++x)
        if (in[x] & 0xFFFFFF) row[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
    } else {
      std::memcpy(row, in, static_cast<size_t>(bm->width) * 4);
    }
  }
  std::memcpy(bits, tmp.data(), static_cast<size_t>(n));
  return n;
}

// Takes whole rows and ignores a partial one at the end. For a 10-pixel-wide mono bitmap wb is 2,
// so size 5 sets two rows and returns 4.
LONG WINAPI SetBitmapBits(HBITMAP bitmap, DWORD size, const void* bits) {
  Lock lock(Mutex());
  Bitmap* bm = GetBitmap(bitmap);
  if (!bm || !bits) return 0;
  int bpp = bm->mono() ? 1 : 32;
  int wb = DdbWidthBytes(bm->width, bpp);
  int rows = std::min<int>(bm->height, static_cast<int>(size / static_cast<DWORD>(wb)));
  PixelBuffer px = bm->Buffer();
  for (int y = 0; y < rows; ++y) {
    const uint8_t* row = static_cast<const uint8_t*>(bits) + static_cast<size_t>(y) * wb;
    uint32_t* out = px.Row(y);
    if (bpp == 1) {
      for (int x = 0; x < bm->width; ++x) out[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 0xFFFFFF : 0;
    } else {
      std::memcpy(out, row, static_cast<size_t>(bm->width) * 4);
    }
  }
  PushNative(bm);
  return rows * wb;
}

// Reports the separate dimension field, not the width and height in pixels.
BOOL WINAPI GetBitmapDimensionEx(HBITMAP bitmap, LPSIZE size) {
  Lock lock(Mutex());
  Bitmap* bm = GetBitmap(bitmap);
  if (!bm || !size) return FALSE;
  *size = bm->dimension;
  return TRUE;
}

int WINAPI GetObject(HGDIOBJ h, int size, LPVOID out) {
  Lock lock(Mutex());
  Object* o = Get(h);
  if (!o) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  // Shared size convention: a null out returns the full size of the structure; otherwise at most
  // size bytes are copied and that number is returned. A short buffer gets the leading part
  // instead of an error.
  auto put = [&](const void* data, int n) {
    if (!out) return n;
    int c = std::min(n, size);
    if (c <= 0) return 0;
    std::memcpy(out, data, static_cast<size_t>(c));
    return c;
  };
  switch (o->kind) {
    case Kind::Pen:
    case Kind::ExtPen: {
      auto* p = static_cast<Pen*>(o);
      if (p->ext) {
        EXTLOGPEN e{};
        e.elpPenStyle = p->style;
        e.elpWidth = static_cast<DWORD>(p->width);
        e.elpBrushStyle = (p->Style() == PS_NULL) ? BS_NULL : BS_SOLID;
        e.elpColor = p->color;
        e.elpNumEntries = static_cast<DWORD>(p->user.size());
        // EXTLOGPEN has room for one style entry, so the first dash length is given while
        // elpNumEntries holds the full count.
        if (!p->user.empty()) e.elpStyleEntry[0] = p->user[0];
        return put(&e, sizeof(e));
      }
      LOGPEN lp{p->style, POINT{p->width, 0}, p->color};
      return put(&lp, sizeof(lp));
    }
    case Kind::Brush: {
      auto* b = static_cast<Brush*>(o);
      LOGBRUSH lb{b->style, b->color, static_cast<ULONG_PTR>(b->hatch)};
      return put(&lb, sizeof(lb));
    }
    case Kind::Font: {
      auto* f = static_cast<Font*>(o);
      return put(&f->lf, sizeof(LOGFONTA));
    }
    case Kind::Bitmap: {
      auto* b = static_cast<Bitmap*>(o);
      BITMAP bm{};
      bm.bmWidth = b->width;
      bm.bmHeight = b->height;
      bm.bmPlanes = 1;
      bm.bmBitsPixel = static_cast<WORD>(b->nativeBpp ? b->nativeBpp : b->mono() ? 1 : 32);
      // Sections use 32-bit row padding and other bitmaps 16-bit: three pixels at 24 bpp would be
      // 12 bytes against 10.
      bm.bmWidthBytes = b->dib ? DibStride(b->width, bm.bmBitsPixel) : DdbWidthBytes(b->width, bm.bmBitsPixel);
      // Gives the address the section's owner was handed: native for 16 and 24 bpp, store for 32.
      // Monochrome and ordinary bitmaps report null.
      bm.bmBits = b->nativeBpp ? static_cast<void*>(b->native.data()) : (b->dib && !b->mono()) ? b->bits : nullptr;
      // The fuller structure is returned when size has room for it. A null out with size 0
      // therefore gets sizeof(BITMAP), even for a section.
      if (b->dib && size >= static_cast<int>(sizeof(DIBSECTION))) {
        DIBSECTION ds{};
        ds.dsBm = bm;
        ds.dsBmih.biSize = sizeof(BITMAPINFOHEADER);
        ds.dsBmih.biWidth = b->width;
        ds.dsBmih.biHeight = b->topDown ? -b->height : b->height;
        ds.dsBmih.biPlanes = 1;
        ds.dsBmih.biBitCount = bm.bmBitsPixel;
        ds.dsBmih.biCompression = BI_RGB;
        ds.dsBmih.biSizeImage = static_cast<DWORD>(bm.bmWidthBytes * b->height);
        if (b->nativeBpp == 16) {
          std::memcpy(ds.dsBitfields, b->masks, sizeof ds.dsBitfields);
          // 5-5-5 is what BI_RGB implies at 16 bpp, so other masks have to be announced as
          // BI_BITFIELDS.
          if (!(b->masks[0] == 0x7C00 && b->masks[1] == 0x03E0 && b->masks[2] == 0x001F))
            ds.dsBmih.biCompression = BI_BITFIELDS;
        }
        return put(&ds, sizeof(ds));
      }
      return put(&bm, sizeof(bm));
    }
    case Kind::Palette: {
      WORD n = static_cast<WORD>(static_cast<Palette*>(o)->entries.size());
      return put(&n, sizeof(n));
    }
    default: return 0;
  }
}

// Computes number * numerator / denominator with a 64-bit product, which two ints cannot overflow.
// Returns -1 for a zero denominator or a result outside int, and -1 can also be a genuine result.
int WINAPI MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  int64_t v = static_cast<int64_t>(number) * numerator;
  // Rounds half away from zero.
  int64_t d = denominator;
  bool neg = (v < 0) != (d < 0);
  int64_t av = v < 0 ? -v : v, ad = d < 0 ? -d : d;
  // Works on magnitudes, so adding half the divisor rounds away from zero for both signs.
  // MulDiv(-5, 1, 2) gives (5 + 1) / 2 = 3, then -3 once the sign is put back.
  int64_t q = (av + ad / 2) / ad;
  int64_t r = neg ? -q : q;
  if (r > INT32_MAX || r < INT32_MIN) return -1;
  return static_cast<int>(r);
}
