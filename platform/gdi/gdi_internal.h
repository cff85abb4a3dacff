#pragma once
// Internals of the GDI library: the object table, DC state, the canvas the rasteriser
// draws on, and the helpers the drawing files share.
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/detail/gdi.h"
#include "platform/detail/win.h"
#include "platform/wingdi.h"

namespace platform::gdi {

// One lock over every GDI object, DC and the text engine.
std::recursive_mutex& Mutex();
using Lock = std::lock_guard<std::recursive_mutex>;

enum class Kind { Pen, ExtPen, Brush, Font, Bitmap, Region, Palette, DC, Icon };

struct Object {
  explicit Object(Kind k) : kind(k) {}
  virtual ~Object() = default;
  Kind kind;
  bool stock = false;
  int selected = 0;  // DCs that have it selected (bitmaps)
};

struct Pen : Object {
  Pen() : Object(Kind::Pen) {}
  UINT style = PS_SOLID;  // PS_ style | end cap | join | type
  int width = 1;
  COLORREF color = 0;
  bool ext = false;
  bool dcPen = false;  // the DC_PEN stock object
  std::vector<DWORD> user;
  UINT Style() const { return style & PS_STYLE_MASK; }
};

struct Brush : Object {
  Brush() : Object(Kind::Brush) {}
  UINT style = BS_SOLID;
  COLORREF color = 0;
  int hatch = 0;
  bool dcBrush = false;
  bool mono = false;  // pattern from a 1-bit bitmap: 0 = text colour, 1 = background colour
  int pw = 0, ph = 0;
  std::vector<uint32_t> pattern;  // pw * ph pixels (mono: 0 or 1)
  int sysIndex = -1;              // GetSysColorBrush
};

struct FontFace;  // text.cpp
struct Font : Object {
  Font() : Object(Kind::Font) {}
  LOGFONTA lf{};
  std::shared_ptr<FontFace> face;  // made on first use
};

struct Bitmap;
// 16- and 24-bit DIB sections keep the caller's bits in their own format beside the
// 32-bit pixels the rasteriser draws on: Pull brings the caller's bits in, Push writes
// the pixels back out.
void PullNative(Bitmap* b);
void PushNative(Bitmap* b);

struct Bitmap : Object {
  Bitmap() : Object(Kind::Bitmap) {}
  int width = 0, height = 0;
  int bpp = 32;  // as created (1 for monochrome); pixels are 32-bit either way
  bool mono() const { return bpp == 1; }
  bool dib = false;
  bool topDown = false;
  std::vector<uint32_t> store;
  uint32_t* bits = nullptr;  // first row in memory
  int nativeBpp = 0;              // 16 or 24 for such sections, else 0
  DWORD masks[3] = {0, 0, 0};     // 16-bit: red, green, blue
  std::vector<uint8_t> native;    // the caller's bits, DibStride(width, nativeBpp) a row
  std::vector<uint8_t> mirror;    // native as last pulled or pushed: pull only what changed
  PixelBuffer Buffer() {
    if (nativeBpp) PullNative(this);
    PixelBuffer b;
    b.width = width;
    b.height = height;
    if (!bits) return b;
    b.stride = topDown ? width : -static_cast<ptrdiff_t>(width);
    b.pixels = topDown ? bits : bits + static_cast<ptrdiff_t>(width) * (height - 1);
    return b;
  }
  SIZE dimension{0, 0};
  std::vector<RGBQUAD> palette;  // for GetObject/GetDIBits of DIB sections with colour tables
};

struct RegionObj : Object {
  RegionObj() : Object(Kind::Region) {}
  Region rgn;
};

struct Palette : Object {
  Palette() : Object(Kind::Palette) {}
  std::vector<PALETTEENTRY> entries;
};

struct IconObj : Object {
  IconObj() : Object(Kind::Icon) {}
  bool icon = true;
  POINT hot{0, 0};
  int width = 0, height = 0;
  bool monoOnly = false;          // no colour bitmap: mask holds AND over XOR (2 * height)
  bool alpha = false;             // colour pixels carry alpha
  std::vector<uint32_t> color;    // width * height, top-down, with alpha in the top byte
  std::vector<uint8_t> mask;      // width * height, 1 = transparent (AND mask)
  bool shared = false;
};

enum class DCKind { Memory, Window, Display, Info, Printer };

struct DCState {
  HPEN pen = nullptr;
  HBRUSH brush = nullptr;
  HFONT font = nullptr;
  HBITMAP bitmap = nullptr;
  HPALETTE palette = nullptr;
  COLORREF text = 0;
  COLORREF bk = 0xFFFFFF;
  COLORREF dcBrush = 0xFFFFFF;
  COLORREF dcPen = 0;
  int bkMode = OPAQUE;
  int rop2 = R2_COPYPEN;
  int fillMode = ALTERNATE;
  int stretchMode = BLACKONWHITE;
  int mapMode = MM_TEXT;
  int arcDir = AD_COUNTERCLOCKWISE;
  int graphicsMode = GM_COMPATIBLE;
  UINT align = TA_LEFT | TA_TOP | TA_NOUPDATECP;
  int charExtra = 0;
  POINT vpOrg{0, 0}, winOrg{0, 0};
  SIZE vpExt{1, 1}, winExt{1, 1};
  POINT brushOrg{0, 0};
  POINT cur{0, 0};
  bool hasClip = false;
  Region clip;  // device coordinates
  bool hasMeta = false;
  Region meta;  // device coordinates; every clip stays inside it
  uint64_t clipStamp = 0;  // new on every change of the clip, the meta region or the bitmap
};

struct PrintJob;  // print.cpp
// Text drawn on a printer page, kept to go to the PDF as text. The page's pixels hold it
// too; if nothing drew over it by the end of the page, its pixels are put back as they
// were before it and the text goes out as glyphs.
struct PrintText {
  struct Piece {
    std::string utf8;
    double x, y;  // top-left of the piece's cell in the turned frame, from the origin
  };
  std::shared_ptr<void> desc;  // PangoFontDescription
  bool underline = false, strike = false;
  double ox = 0, oy = 0;       // device pixels
  double degrees = 0;          // counter-clockwise
  int ascent = 0;
  uint32_t color = 0;
  std::vector<Piece> pieces;
  std::vector<RECT> clip;      // device pixels
  std::vector<uint32_t> at, before, after;  // page pixels the glyphs changed
  size_t seq = 0;
};
// A solid fill on a printer page: drawn as a PDF rectangle when its pixels still hold
// its colour at the end of the page (and lifted text was put back).
struct PrintFill {
  std::vector<RECT> rects;  // device pixels, clipped
  uint32_t color = 0;
  size_t seq = 0;
};
struct PathData;  // draw.cpp
struct PrintJobFree {
  void operator()(PrintJob* p) const;
};
struct PathFree {
  void operator()(PathData* p) const;
};

struct DC : Object {
  DC() : Object(Kind::DC) {}
  ~DC() override;
  DCKind dcKind = DCKind::Memory;
  DCState s;
  std::vector<DCState> saved;
  HWND hwnd = nullptr;
  bool kept = false;         // a class or own DC: ReleaseDC leaves it alive
  POINT screenOrigin{0, 0};  // window DCs: screen position of device (0,0)
  Region vis;                // window DCs: visible region, device coordinates
  // Memory DCs: the device clip last worked out, for the state whose clipStamp it holds.
  uint64_t clipCacheStamp = 0;
  std::vector<RECT> clipCache;
  // Printer DCs.
  std::unique_ptr<PrintJob, PrintJobFree> job;
  DEVMODEA devmode{};
  int dpi = 96;
  int pageWidth = 0, pageHeight = 0;  // pixels
  std::string output;  // file named by CreateDC, used when StartDoc names none
  std::vector<uint32_t> page;
  std::vector<PrintText> pageText;
  std::vector<PrintFill> pageFills;
  size_t pageSeq = 0;
  // Paths.
  std::unique_ptr<PathData, PathFree> path;
};

// Handle table.
HGDIOBJ Insert(std::shared_ptr<Object> obj);
Object* Get(HGDIOBJ h);
template <class T>
T* GetAs(HGDIOBJ h, Kind k) {
  Object* o = Get(h);
  return (o && o->kind == k) ? static_cast<T*>(o) : nullptr;
}
inline DC* GetDC(HDC h) { return GetAs<DC>(h, Kind::DC); }
inline Bitmap* GetBitmap(HBITMAP h) { return GetAs<Bitmap>(h, Kind::Bitmap); }
inline Brush* GetBrush(HBRUSH h) { return GetAs<Brush>(h, Kind::Brush); }
inline Pen* GetPen(HPEN h) {
  Object* o = Get(h);
  return (o && (o->kind == Kind::Pen || o->kind == Kind::ExtPen)) ? static_cast<Pen*>(o) : nullptr;
}
inline Font* GetFont(HFONT h) { return GetAs<Font>(h, Kind::Font); }
inline RegionObj* GetRegion(HRGN h) { return GetAs<RegionObj>(h, Kind::Region); }
inline IconObj* GetIcon(HICON h) { return GetAs<IconObj>(h, Kind::Icon); }
void Remove(HGDIOBJ h);

HBITMAP DefaultBitmap();  // the 1x1 monochrome bitmap of new memory DCs
HDC NewDC(DCKind kind);
void InitStock();

// Colours: COLORREF 0x00BBGGRR <-> pixel 0x00RRGGBB.
// The rows of a DIB header's height, negative for a top-down DIB; INT_MAX for the one height
// whose magnitude does not fit an int (which every size check refuses).
inline int DibRows(LONG biHeight) {
  const int64_t rows = biHeight < 0 ? -static_cast<int64_t>(biHeight) : biHeight;
  return rows > INT32_MAX ? INT32_MAX : static_cast<int>(rows);
}

inline uint32_t ToPixel(COLORREF c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }
inline COLORREF ToColor(uint32_t p) { return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF); }
inline uint32_t MonoOf(uint32_t px) {
  int r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
  return (r * 30 + g * 59 + b * 11) >= 12750 ? 0xFFFFFF : 0;
}

// ---- Canvas: where a DC's drawing lands ---------------------------------------------

struct Canvas {
  PixelBuffer buf;
  int ox = 0, oy = 0;      // device (0,0) in buffer coordinates
  std::vector<RECT> clip;  // device coordinates, within the buffer
  bool clipByTop = false;  // clip in order of its rectangles' tops
  RECT bounds{0, 0, 0, 0}; // union of clip
  bool mono = false;
  bool screen = false;
  POINT screenOrigin{0, 0};  // screen point of buffer (0,0) when screen
  RECT dirty{0, 0, 0, 0};    // device coordinates touched
  Bitmap* native = nullptr;  // a 16/24-bit section written back when the canvas goes
  bool valid() const { return buf.pixels && !clip.empty(); }
  ~Canvas();
  void Touch(int l, int t, int r, int b) {
    if (l >= r || t >= b) return;
    if (dirty.left >= dirty.right) dirty = RECT{l, t, r, b};
    else {
      if (l < dirty.left) dirty.left = l;
      if (t < dirty.top) dirty.top = t;
      if (r > dirty.right) dirty.right = r;
      if (b > dirty.bottom) dirty.bottom = b;
    }
  }
  uint32_t* Px(int x, int y) { return buf.Row(y + oy) + x + ox; }
  bool Visible(int x, int y) const {
    if (x < bounds.left || x >= bounds.right || y < bounds.top || y >= bounds.bottom) return false;
    if (clip.size() == 1) return true;
    for (const RECT& r : clip)
      if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
    return false;
  }
};

// Builds the canvas of a DC (false when it draws nowhere). Damage is recorded when the
// canvas goes away.
bool MakeCanvas(DC* dc, Canvas* c);
// Effective clip region of a DC in device coordinates (visible region and clip region).
Region DeviceClip(DC* dc);
// Marks the clip, the meta region or the bitmap of the DC's state as changed.
void ClipChanged(DC* dc);
RECT DeviceBounds(DC* dc);

// What a span is painted with.
struct Paint {
  int kind = 0;  // 0 solid, 1 pattern, 2 hatch
  uint32_t color = 0;
  const Brush* brush = nullptr;
  int orgX = 0, orgY = 0;
  uint32_t fg = 0, bg = 0xFFFFFF;  // hatch colour/background, or mono pattern colours
  bool opaque = true;              // hatch background drawn
  bool none = false;               // null brush / pen
};
Paint BrushPaint(DC* dc, HBRUSH brush);
Paint PenPaint(DC* dc, const Pen* pen);

uint32_t Rop2(int mode, uint32_t pen, uint32_t dst);
// n pixels set to one value, two to a 64-bit store and eight to a turn.
inline void FillPixels(uint32_t* px, int n, uint32_t value) {
  const uint64_t two = (static_cast<uint64_t>(value) << 32) | value;
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    std::memcpy(px + i, &two, 8);
    std::memcpy(px + i + 2, &two, 8);
    std::memcpy(px + i + 4, &two, 8);
    std::memcpy(px + i + 6, &two, 8);
  }
  for (; i < n; ++i) px[i] = value;
}
void FillSpan(Canvas& c, int y, int x0, int x1, const Paint& p, int rop2);
void FillRectDevice(Canvas& c, RECT r, const Paint& p, int rop2);
void PlotPixel(Canvas& c, int x, int y, uint32_t color, int rop2);

// Rows of pixel spans: the shapes' pixels before they are painted once.
class SpanSet {
 public:
  void Add(int y, int x0, int x1);  // [x0, x1)
  void AddRect(const RECT& r);
  void Subtract(const SpanSet& other);
  void Normalize();
  bool Empty() const { return rows_.empty(); }
  void Paint(Canvas& c, const gdi::Paint& p, int rop2) const;
  Region ToRegion() const;
  void Offset(int dx, int dy);
  struct Row {
    int y;
    std::vector<std::pair<int, int>> spans;
  };
  const std::vector<Row>& Rows() const { return rows_; }

 private:
  std::vector<Row> rows_;  // sorted by y after Normalize
  bool normal_ = true;
};

// Shape builders (device coordinates; right and bottom excluded).
void EllipseSpans(int l, int t, int r, int b, SpanSet* out);
void RoundRectSpans(int l, int t, int r, int b, int ew, int eh, SpanSet* out);
void PolygonSpans(const std::vector<std::vector<POINT>>& polys, int fillMode, SpanSet* out);
void PolygonSpansF(const std::vector<std::vector<std::pair<double, double>>>& polys, int fillMode, SpanSet* out);

// Coordinate transforms.
POINT ToDevice(const DC* dc, int x, int y);
POINT ToLogical(const DC* dc, int x, int y);
int ScaleX(const DC* dc, int len);
int ScaleY(const DC* dc, int len);
RECT RectToDevice(const DC* dc, int l, int t, int r, int b);

// Lines with a pen (device coordinates). Styled pens keep their phase in *phase.
void StrokePolyline(DC* dc, Canvas& c, const std::vector<POINT>& pts, bool closed);
void StrokeSegmentsWide(DC* dc, Canvas& c, const std::vector<std::vector<POINT>>& lines, bool closed);

// Built-in system colours.
uint32_t SysPixel(int index);
// Flattens a cubic Bézier (device coordinates) onto out (start point excluded).
void FlattenBezier(POINT p0, POINT p1, POINT p2, POINT p3, std::vector<POINT>* out);

// Blits between buffers (device coordinates of each DC).
BOOL Blit(DC* dst, int x, int y, int w, int h, DC* src, int sx, int sy, int sw, int sh, DWORD rop,
          const PixelBuffer* mask = nullptr, int mx = 0, int my = 0);

// Text (text.cpp).
void ReleaseFontFace(Font* f);

// DC of the virtual screen (window DCs) and the surface.
PixelBuffer ScreenBuffer(POINT* origin);
void Damage(const RECT& screen);
void EnsureScreen();

// Icons drawn into a DC (images.cpp); used by image lists.
BOOL DrawIconPixels(HDC dc, int x, int y, const IconObj* icon, int cx, int cy, UINT flags);

// Loads BMP or PNG bytes into a 32-bit top-down image (alpha kept when present).
struct Image {
  int width = 0, height = 0;
  int bpp = 32;  // of the source
  bool alpha = false;
  std::vector<uint32_t> pixels;  // top-down, 0xAARRGGBB
};
bool DecodeImage(const std::vector<uint8_t>& bytes, Image* out, std::string* error);
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>* out);
bool WritePng(const std::string& path, const uint32_t* pixels, int width, int height, ptrdiff_t stride,
              std::string* error);
bool WriteBmp(const std::string& path, const uint32_t* pixels, int width, int height, ptrdiff_t stride, int bpp,
              std::string* error);
HBITMAP BitmapFromImage(const Image& img, bool dibSection);

}  // namespace platform::gdi

namespace platform::gdi {
// DIB rows (dib.cpp). Bytes per row of a DIB, 4-byte aligned.
inline int DibStride(int width, int bpp) { return ((width * bpp + 31) / 32) * 4; }
// Colour table of a BITMAPINFO (nullptr without one) and its entry count.
const RGBQUAD* DibColors(const BITMAPINFO* info, int* count);
// Decodes one row of a DIB into 0xAARRGGBB pixels (alpha 0 unless 32-bit).
bool DecodeDibRow(const uint8_t* row, int bpp, DWORD compression, const DWORD* masks, int width,
                  const RGBQUAD* table, int tableSize, uint32_t* out);
// Encodes pixels as a DIB row of 1, 4, 8, 16, 24 or 32 bits (1-bit: white -> 1).
// 16-bit rows use `masks` (red, green, blue) when given, else 5-5-5.
void EncodeDibRow(const uint32_t* px, int width, int bpp, const RGBQUAD* table, int tableSize, uint8_t* row,
                  const DWORD* masks = nullptr);
// Whole DIB (start scan line and count as for SetDIBits) into a top-down pixel buffer.
bool DibToPixels(const BITMAPINFO* info, const void* bits, UINT start, UINT lines, std::vector<uint32_t>* out,
                 int* width, int* height);
}  // namespace platform::gdi

namespace platform::gdi {
// Printer and printer-information DCs (print.cpp).
HDC CreatePrinterDC(LPCSTR device, LPCSTR output, const DEVMODEA* mode, bool info);
// Notes a rectangle (device pixels) just filled on a printer page; ignored elsewhere and
// for anything but a solid copy.
void KeepPrintFill(DC* d, const RECT& r, const Paint& p, int rop2);
}  // namespace platform::gdi
