// Images: BMP and PNG reading and writing, LoadImage and LoadBitmap, icons and cursors
// (creation, drawing, the standard shapes) and SetCursor.
#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <cmath>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "gdi_internal.h"
#include "platform/atomicfile.h"
#include "platform/detail/paths.h"
#include "platform/winkernel.h"

namespace platform::gdi {

namespace {

// Turns BMP, PNG and icon bytes into bitmaps and icons, draws icons, and writes pixels back out as
// PNG or BMP. LoadImage is the centre: bytes come from a file or from the installed resource
// source, DecodeImage or IconFromFile turns them into top-down 0xAARRGGBB pixels, and
// BitmapFromImage or Insert makes the handle. Stock images and shared module icons are cached in
// two tables guarded by the drawing mutex, while the cursor and the resource source are plain
// atomics. DestroyIcon leaves icons marked stock or shared alone, which keeps the cached handles
// valid.
std::atomic<ResourceImageSource> g_resources{nullptr};
// Holds just the handle; setting it neither checks the cursor nor keeps it alive.
std::atomic<HCURSOR> g_cursor{nullptr};
std::atomic<int> g_cursorCount{0};

// Reads a value at any byte offset, aligned or not. The offset is checked before the subtraction
// so that it cannot wrap, and on failure out is left untouched.
template <class T>
bool ReadAt(const std::vector<uint8_t>& b, size_t off, T* out) {
  if (off > b.size() || b.size() - off < sizeof(T)) return false;
  std::memcpy(out, b.data() + off, sizeof(T));
  return true;
}

bool DecodePng(const std::vector<uint8_t>& bytes, Image* out, std::string* error) {
  png_image img{};
  // libpng's simplified API requires the version to be set before the first call.
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size())) {
    *error = std::string("bad PNG data: ") + img.message;
    return false;
  }
  // The pixel count is limited as well as the sides: 16384 x 16384 still passes, while 32768 x
  // 32768 has four times too many pixels. The 64-bit product cannot overflow.
  if (img.width == 0 || img.height == 0 || img.width > 32768 || img.height > 32768 ||
      static_cast<uint64_t>(img.width) * img.height > (1u << 28)) {
    // The read was begun but will not be finished, so libpng's state has to be freed by hand.
    png_image_free(&img);
    *error = "PNG image too large";
    return false;
  }
  // Bytes in B, G, R, A order read as 0xAARRGGBB words on a little-endian machine, the pixel form
  // used throughout.
  img.format = PNG_FORMAT_BGRA;
  out->width = static_cast<int>(img.width);
  out->height = static_cast<int>(img.height);
  out->pixels.assign(static_cast<size_t>(img.width) * img.height, 0);
  // A row stride of 0 means tightly packed rows, matching the width * height buffer.
  if (!png_image_finish_read(&img, nullptr, out->pixels.data(), 0, nullptr)) {
    *error = std::string("bad PNG data: ") + img.message;
    png_image_free(&img);
    return false;
  }
  // Set even for fully opaque files; libpng fills in 255 where the file has no alpha.
  out->alpha = true;
  out->bpp = 32;
  return true;
}

// A packed DIB (info header, colour table, bits) as in RT_BITMAP resources and inside
// BMP files. maskRows: icon images carry an AND mask after the colour bits.
bool DecodeDib(const std::vector<uint8_t>& b, size_t off, size_t bitsOff, bool icon, Image* out,
               std::vector<uint8_t>* mask, std::string* error) {
  DWORD hsize;
  if (!ReadAt(b, off, &hsize)) {
    *error = "truncated bitmap header";
    return false;
  }
  BITMAPINFOHEADER h{};
  if (hsize == 12) {
    // Core header: 16-bit width/height, RGB triples.
    uint16_t w, ht, planes, bpp;
    if (!ReadAt(b, off + 4, &w) || !ReadAt(b, off + 6, &ht) || !ReadAt(b, off + 8, &planes) || !ReadAt(b, off + 10, &bpp)) {
      *error = "truncated bitmap header";
      return false;
    }
    // The short header is copied into the common structure so that the rest of the function
    // handles one form.
    h.biSize = 12;
    h.biWidth = w;
    h.biHeight = ht;
    h.biPlanes = planes;
    h.biBitCount = bpp;
  } else if (hsize >= 40 && hsize <= 124) {
    // Of the longer headers just the first 40 bytes are read here; their colour masks are picked
    // up further down.
    if (!ReadAt(b, off, &h)) {
      *error = "truncated bitmap header";
      return false;
    }
  } else {
    *error = "unknown bitmap header";
    return false;
  }
  int w = h.biWidth, ht = DibRows(h.biHeight);
  // Icon images state the height of colour rows and mask rows together, so 64 means a 32-row icon.
  if (icon) ht /= 2;
  int bpp = h.biBitCount;
  // These limits keep the buffer sizes and row offsets computed below within range.
  if (w <= 0 || ht <= 0 || w > 32768 || ht > 32768 || static_cast<int64_t>(w) * ht > (1 << 28)) {
    *error = "bitmap size out of range";
    return false;
  }
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) {
    *error = "unsupported bit depth";
    return false;
  }
  if (h.biCompression != BI_RGB && h.biCompression != BI_BITFIELDS) {
    *error = "compressed bitmaps are not supported";
    return false;
  }
  DWORD masks[3] = {0, 0, 0};
  size_t tableOff = off + hsize;
  if (h.biCompression == BI_BITFIELDS) {
    // With a 40-byte header the three masks follow it and push the colour table back by 12 bytes.
    // Longer headers contain the masks at offset 40, so the table position does not move.
    if (hsize == 40) {
      for (int i = 0; i < 3; ++i)
        if (!ReadAt(b, tableOff + 4 * i, &masks[i])) return false;
      tableOff += 12;
    } else {
      for (int i = 0; i < 3; ++i)
        if (!ReadAt(b, off + 40 + 4 * i, &masks[i])) return false;
    }
  }
  std::vector<RGBQUAD> table;
  if (bpp <= 8) {
    // A count of zero stands for the full table of the depth, 256 entries at 8 bits.
    size_t n = h.biClrUsed ? h.biClrUsed : (1u << bpp);
    if (n > 256) n = 256;
    for (size_t i = 0; i < n; ++i) {
      RGBQUAD q{};
      if (hsize == 12) {
        uint8_t t[3];
        // A table cut short by the end of the data is accepted; the row decoder is told how many
        // entries were really read.
        if (tableOff + 3 * i + 3 > b.size()) break;
        std::memcpy(t, b.data() + tableOff + 3 * i, 3);
        q = RGBQUAD{t[0], t[1], t[2], 0};
      } else if (!ReadAt(b, tableOff + 4 * i, &q)) {
        break;
      }
      table.push_back(q);
    }
    // Uses the declared entry count and not the number read. For 8 bits with a 40-byte header and
    // a full table, the bits start 40 + 1024 = 1064 bytes after off.
    if (!bitsOff) bitsOff = tableOff + n * (hsize == 12 ? 3 : 4);
  } else if (!bitsOff) {
    bitsOff = tableOff;
  }
  size_t stride = static_cast<size_t>(DibStride(w, bpp));
  // Dividing the remaining bytes by the stride avoids a product that could overflow, and
  // guarantees that every row read below lies inside the data.
  if (bitsOff > b.size() || (b.size() - bitsOff) / stride < static_cast<size_t>(ht)) {
    *error = "truncated bitmap bits";
    return false;
  }
  // A negative height marks rows stored from the top. Otherwise the first stored row is the bottom
  // one, so with 32 rows y = 0 lands in row 31.
  bool topDown = h.biHeight < 0;
  out->width = w;
  out->height = ht;
  out->bpp = bpp;
  out->pixels.assign(static_cast<size_t>(w) * ht, 0);
  for (int y = 0; y < ht; ++y) {
    int dy = topDown ? y : ht - 1 - y;
    DecodeDibRow(b.data() + bitsOff + static_cast<size_t>(y) * stride, bpp, h.biCompression,
                 h.biCompression == BI_BITFIELDS ? masks : nullptr, w, table.data(), static_cast<int>(table.size()),
                 out->pixels.data() + static_cast<size_t>(dy) * w);
  }
  out->alpha = false;
  // The top byte of 32-bit pixels is often left at zero. Alpha is assumed only if some pixel has
  // it set, since an unused zero byte would otherwise make the image invisible.
  if (bpp == 32) {
    for (uint32_t p : out->pixels)
      if (p >> 24) {
        out->alpha = true;
        break;
      }
  } else {
    // Shallower depths have no alpha, so the pixels are made opaque.
    for (uint32_t& p : out->pixels) p |= 0xFF000000u;
  }
  if (mask) {
    mask->assign(static_cast<size_t>(w) * ht, 0);
    // The AND mask follows the colour rows directly, one bit per pixel, with its rows padded to
    // their own stride.
    size_t moff = bitsOff + stride * static_cast<size_t>(ht);
    size_t mstride = static_cast<size_t>(DibStride(w, 1));
    // A missing or short mask is no error; the mask then stays zero, which means opaque
    // everywhere.
    if (moff <= b.size() && (b.size() - moff) / mstride >= static_cast<size_t>(ht)) {
      for (int y = 0; y < ht; ++y) {
        const uint8_t* row = b.data() + moff + static_cast<size_t>(y) * mstride;
        int dy = topDown ? y : ht - 1 - y;
        // The leftmost pixel is the highest bit of its byte: x = 10 reads bit 5 of byte 1.
        for (int x = 0; x < w; ++x) (*mask)[static_cast<size_t>(dy) * w + x] = (row[x >> 3] >> (7 - (x & 7))) & 1;
      }
    }
  }
  return true;
}

bool IsPng(const std::vector<uint8_t>& b) { return b.size() >= 8 && !std::memcmp(b.data(), "\x89PNG\r\n\x1a\n", 8); }

}  // namespace

// Reads the whole file, refusing anything above 256 MiB. An empty file succeeds with an empty
// vector, and a short read fails with out already resized.
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  std::streamoff n = in.tellg();
  // The position is negative when seeking or telling failed.
  if (n < 0 || n > (256 << 20)) return false;
  in.seekg(0);
  out->resize(static_cast<size_t>(n));
  in.read(reinterpret_cast<char*>(out->data()), n);
  return static_cast<bool>(in);
}

// Tries the PNG signature, then the BMP file header, then a bare DIB as stored in bitmap
// resources. The last has no signature, so a plausible header size in the first four bytes has to
// do.
bool DecodeImage(const std::vector<uint8_t>& b, Image* out, std::string* error) {
  if (IsPng(b)) return DecodePng(b, out, error);
  if (b.size() >= 14 && b[0] == 'B' && b[1] == 'M') {
    BITMAPFILEHEADER fh;
    ReadAt(b, 0, &fh);
    size_t bits = fh.bfOffBits;
    // An offset inside the file header or past the end is replaced by 0, which makes DecodeDib
    // work out the position from the header and colour table.
    if (bits < 14 || bits >= b.size()) bits = 0;
    return DecodeDib(b, 14, bits, false, out, nullptr, error);
  }
  DWORD hs = 0;
  if (ReadAt(b, 0, &hs) && (hs == 12 || (hs >= 40 && hs <= 124))) return DecodeDib(b, 0, 0, false, out, nullptr, error);
  *error = "not a BMP or PNG image";
  return false;
}

// The stride counts pixels, not bytes, and may be negative for buffers stored bottom row first,
// with px at the top row. The alpha byte is dropped.
bool WritePng(const std::string& path, const uint32_t* px, int w, int h, ptrdiff_t stride, std::string* error) {
  if (w <= 0 || h <= 0) {
    *error = "empty image";
    return false;
  }
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = px + y * stride;
    uint8_t* o = rgb.data() + static_cast<size_t>(y) * w * 3;
    for (int x = 0; x < w; ++x) {
      o[3 * x] = static_cast<uint8_t>(row[x] >> 16);
      o[3 * x + 1] = static_cast<uint8_t>(row[x] >> 8);
      o[3 * x + 2] = static_cast<uint8_t>(row[x]);
    }
  }
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  img.width = static_cast<png_uint_32>(w);
  img.height = static_cast<png_uint_32>(h);
  img.format = PNG_FORMAT_RGB;
  // Captures are read back, not shipped: speed over size. One pass into a buffer of the
  // largest size the image can take, rather than a pass that only measures.
  img.flags = PNG_IMAGE_FLAG_FAST;
  std::vector<uint8_t> out(PNG_IMAGE_PNG_SIZE_MAX(img));
  // Carries the buffer's capacity into the call and the number of bytes written out of it, so it
  // is used instead of out.size() afterwards.
  png_alloc_size_t size = out.size();
  if (!png_image_write_to_memory(&img, out.data(), &size, 0, rgb.data(), 0, nullptr)) {
    *error = img.message;
    return false;
  }
  if (!WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(out.data()), size))) {
    *error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

// Writes an uncompressed BMP. Depths up to 8 bits get a grey ramp as colour table, and
// EncodeDibRow is given that table for each row. As in WritePng, the stride counts pixels.
bool WriteBmp(const std::string& path, const uint32_t* px, int w, int h, ptrdiff_t stride, int bpp, std::string* error) {
  if (w <= 0 || h <= 0 || (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32)) {
    *error = "unsupported image";
    return false;
  }
  int tableSize = bpp <= 8 ? (1 << bpp) : 0;
  std::vector<RGBQUAD> table(static_cast<size_t>(tableSize));
  for (int i = 0; i < tableSize; ++i) {
    // Spreads the entries evenly from black to white: at 4 bits the step is 17, so entry 5 is 85.
    BYTE v = static_cast<BYTE>(bpp == 1 ? (i ? 255 : 0) : i * 255 / (tableSize - 1));
    table[static_cast<size_t>(i)] = RGBQUAD{v, v, v, 0};
  }
  int rowBytes = DibStride(w, bpp);
  // File header, info header and colour table come before the bits; at 8 bits that is 14 + 40 +
  // 1024 = 1078 bytes.
  size_t bitsOff = 14 + 40 + static_cast<size_t>(tableSize) * 4;
  std::vector<uint8_t> out(bitsOff + static_cast<size_t>(rowBytes) * h);
  BITMAPFILEHEADER fh{0x4D42, static_cast<DWORD>(out.size()), 0, 0, static_cast<DWORD>(bitsOff)};
  BITMAPINFOHEADER ih{40, w, h, 1, static_cast<WORD>(bpp), BI_RGB, static_cast<DWORD>(rowBytes * h), 3780, 3780,
                      static_cast<DWORD>(tableSize), 0};
  std::memcpy(out.data(), &fh, 14);
  std::memcpy(out.data() + 14, &ih, 40);
  if (tableSize) std::memcpy(out.data() + 54, table.data(), static_cast<size_t>(tableSize) * 4);
  // The positive height in the header means bottom-up rows, so the first file row is taken from
  // the last image row.
  for (int y = 0; y < h; ++y)
    EncodeDibRow(px + (h - 1 - y) * stride, w, bpp, table.data(), tableSize, out.data() + bitsOff + static_cast<size_t>(y) * rowBytes);
  if (!WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(out.data()), out.size()))) {
    *error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

HBITMAP BitmapFromImage(const Image& img, bool dibSection) {
  // A 1-bit image becomes a true monochrome bitmap unless a DIB section was asked for, which is
  // made with 32 bits whatever the source depth.
  if (img.bpp == 1 && !dibSection) {
    HBITMAP bm = CreateBitmap(img.width, img.height, 1, 1, nullptr);
    Lock lock(Mutex());
    if (Bitmap* b = GetBitmap(bm)) {
      PixelBuffer px = b->Buffer();
      for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
          px.Row(y)[x] = MonoOf(img.pixels[static_cast<size_t>(y) * img.width + x] & 0xFFFFFF);
    }
    return bm;
  }
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = img.width;
  // The sign sets the memory order of the rows. The copy below goes through Row in both cases and
  // so does not depend on it.
  bi.bmiHeader.biHeight = dibSection ? img.height : -img.height;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bm = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bm) return nullptr;
  Lock lock(Mutex());
  Bitmap* b = GetBitmap(bm);
  PixelBuffer px = b->Buffer();
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      uint32_t v = img.pixels[static_cast<size_t>(y) * img.width + x];
      // Images without alpha carry an opaque filler byte. It is cleared here, because
      // CreateIconIndirect and AddPixels would take any non-zero top byte in a DIB section for
      // alpha.
      px.Row(y)[x] = img.alpha ? v : (v & 0xFFFFFF);
    }
  if (!dibSection) b->dib = false;  // behaves as a device-dependent bitmap
  return bm;
}

// ---- Icons ---------------------------------------------------------------------------

namespace {

HICON NewIcon(std::shared_ptr<IconObj> ic) { return static_cast<HICON>(Insert(std::move(ic))); }

// Icon or cursor files: the entry closest to the wanted size.
HICON IconFromFile(const std::vector<uint8_t>& b, bool cursor, int cx, int cy, std::string* error) {
  // The file begins with three 16-bit values: zero, then 1 for icons or 2 for cursors, then the
  // number of directory entries.
  uint16_t reserved, type, count;
  if (!ReadAt(b, 0, &reserved) || !ReadAt(b, 2, &type) || !ReadAt(b, 4, &count) || reserved != 0 ||
      (type != 1 && type != 2) || count == 0 || count > 256) {
    // Plain images can serve as icons too.
    Image img;
    if (!DecodeImage(b, &img, error)) return nullptr;
    auto ic = std::make_shared<IconObj>();
    ic->icon = !cursor;
    ic->width = img.width;
    ic->height = img.height;
    ic->color = img.pixels;
    ic->alpha = img.alpha;
    // There is no AND mask in a plain image, so every pixel counts as opaque and transparency
    // comes from alpha alone.
    ic->mask.assign(img.pixels.size(), 0);
    return NewIcon(ic);
  }
  int best = -1, bestScore = 1 << 30;
  for (int i = 0; i < count; ++i) {
    uint8_t e[16];
    // Entry i needs the bytes up to 22 + 16 * i. In a cut-off directory the entries that do fit
    // still compete.
    if (16 + 6 + static_cast<size_t>(i) * 16 > b.size()) break;
    std::memcpy(e, b.data() + 6 + i * 16, 16);
    // A size byte cannot hold 256, so zero stands for it.
    int w = e[0] ? e[0] : 256, h = e[1] ? e[1] : 256;
    int score = std::abs(w - cx) + std::abs(h - cy);
    // The strict comparison keeps the first of equal scores: for a wanted 32 x 32, entries of 16 x
    // 16 and 48 x 48 both score 32 and the earlier one wins.
    if (score < bestScore) {
      bestScore = score;
      best = i;
    }
  }
  if (best < 0) {
    *error = "truncated icon directory";
    return nullptr;
  }
  uint8_t e[16];
  std::memcpy(e, b.data() + 6 + best * 16, 16);
  uint32_t size, offset;
  std::memcpy(&size, e + 8, 4);
  std::memcpy(&offset, e + 12, 4);
  // The offset is tested first so that the subtraction cannot wrap; together the tests keep the
  // copied range inside the file.
  if (offset >= b.size() || size > b.size() - offset) {
    *error = "icon image out of the file";
    return nullptr;
  }
  std::vector<uint8_t> data(b.begin() + offset, b.begin() + offset + size);
  auto ic = std::make_shared<IconObj>();
  // The file's own type decides between icon and cursor here, not the caller's wish.
  ic->icon = type == 1;
  // In cursor files bytes 4 to 7 of the entry are the hotspot, two little-endian 16-bit values;
  // icon files use them for other data.
  if (type == 2) ic->hot = POINT{e[4] | (e[5] << 8), e[6] | (e[7] << 8)};
  Image img;
  if (IsPng(data)) {
    if (!DecodePng(data, &img, error)) return nullptr;
    // A PNG entry has alpha and no AND mask, so the mask is filled with opaque.
    ic->mask.assign(img.pixels.size(), 0);
  } else if (!DecodeDib(data, 0, 0, true, &img, &ic->mask, error)) {
    return nullptr;
  }
  ic->width = img.width;
  ic->height = img.height;
  ic->color = img.pixels;
  ic->alpha = img.alpha;
  return NewIcon(ic);
}

// Distance from p to the segment a-b.
double SegmentDistance(double px, double py, double ax, double ay, double bx, double by) {
  const double vx = bx - ax, vy = by - ay;
  const double len2 = vx * vx + vy * vy;
  // t is the position of the nearest point along the line, 0 at a and 1 at b; clamping it makes
  // points beyond an end measure to that end. From (13, 4) to the segment (0, 0)-(10, 0), t is cut
  // from 1.3 to 1 and the distance is 5. A segment of zero length counts as the point a.
  double t = len2 > 0 ? ((px - ax) * vx + (py - ay) * vy) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  const double dx = px - (ax + t * vx), dy = py - (ay + t * vy);
  return std::sqrt(dx * dx + dy * dy);
}

// The four message icons, 32 x 32, pixel by pixel: the error's white cross on a red disc,
// the warning's black exclamation mark on a yellow triangle, the information's white "i"
// on a blue disc, and the question's blue question mark on a white disc ringed in blue.
// Any other id gets a grey disc.
template <typename Set>
void DrawStandardIcon(uintptr_t id, Set set) {
  constexpr uint32_t kRed = 0xD42020, kDarkRed = 0x901010, kYellow = 0xFFD21E, kDarkYellow = 0x9A7A00;
  constexpr uint32_t kBlue = 0x1E5FC8, kDarkBlue = 0x123C82, kWhite = 0xFFFFFF, kBlack = 0x000000;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // Shapes are tested at pixel centres, which keeps them symmetric about the middle at 16.
      const double px = x + 0.5, py = y + 0.5;
      const double r = std::hypot(px - 16, py - 16);
      switch (id) {
        case 32513: {  // error
          // Pixels left unset stay transparent, because the caller's mask starts out that way.
          if (r >= 15) break;
          // Each bar is the set of points within 2.1 of a diagonal, which gives strokes about 4
          // pixels wide with round ends.
          const bool cross = SegmentDistance(px, py, 10, 10, 22, 22) < 2.1 || SegmentDistance(px, py, 22, 10, 10, 22) < 2.1;
          set(x, y, cross ? kWhite : r >= 13.8 ? kDarkRed : kRed);
          break;
        }
        case 32515: {  // warning
          // Inside the triangle (16,2) (1,29) (31,29), by the distance to its edges.
          const double left = SegmentDistance(px, py, 16, 2, 1, 29), right = SegmentDistance(px, py, 16, 2, 31, 29);
          // The half width grows with the row, from 0.5 at the tip (y = 2) to 15.5 at y = 29.
          const bool inside = py <= 29.5 && std::fabs(px - 16) <= (py - 2) * 15.0 / 27.0 + 0.5;
          if (!inside) break;
          const bool edge = left < 1.2 || right < 1.2 || py > 28.3;
          const bool mark = SegmentDistance(px, py, 16, 10, 16, 20) < 2.0 || std::hypot(px - 16, py - 24.5) < 2.0;
          set(x, y, mark ? kBlack : edge ? kDarkYellow : kYellow);
          break;
        }
        case 32516: {  // information
          if (r >= 15) break;
          // The letter is built from a round dot and three overlapping rectangles: the stem, a
          // wide foot, and a cap that sticks out to the left.
          const bool dot = std::hypot(px - 16, py - 9) < 2.4;
          const bool stem = px >= 14 && px <= 18 && py >= 13 && py <= 24;
          const bool foot = px >= 12 && px <= 20 && py >= 22 && py <= 25;
          const bool cap = px >= 12.5 && px <= 18 && py >= 13 && py <= 15;
          set(x, y, dot || stem || foot || cap ? kWhite : r >= 13.8 ? kDarkBlue : kBlue);
          break;
        }
        case 32514: {  // question
          if (r >= 15) break;
          // The hook: the upper three quarters of a ring round (16, 11.5), then down to the
          // stem and the dot.
          const double a = std::atan2(py - 11.5, px - 16);  // 0 to the right, y grows down
          const double ring = std::fabs(std::hypot(px - 16, py - 11.5) - 5.0);
          // Above the ring's centre the full arc is kept. Below it the angle runs from 0 at the
          // right to pi at the left, so a < 1.0 keeps just the first part on the right.
          const bool hook = ring < 1.9 && (py <= 11.5 || a < 1.0);
          // The point where the hook stops, about (18.7, 15.7). The neck starts exactly there, so
          // the stroke has no gap.
          const double endX = 16 + 5.0 * std::cos(1.0), endY = 11.5 + 5.0 * std::sin(1.0);
          const bool neck = SegmentDistance(px, py, endX, endY, 16, 17.5) < 1.9 || SegmentDistance(px, py, 16, 17.5, 16, 19.5) < 1.9;
          const bool dot = std::hypot(px - 16, py - 24.5) < 2.1;
          set(x, y, hook || neck || dot ? kBlue : r >= 13.6 ? kBlue : kWhite);
          break;
        }
        default:
          if (r < 15) set(x, y, 0x808080);
          break;
      }
    }
}

// The standard cursors and icons, drawn here.
HICON StandardImage(uintptr_t id, bool cursor) {
  // Maps a key to the handle made for it. Each image is drawn on first request and then kept for
  // the life of the process.
  static std::vector<std::pair<uintptr_t, HICON>>* cache = new std::vector<std::pair<uintptr_t, HICON>>;
  // Held from the search to the insertion, so two threads cannot both make the same image.
  Lock lock(Mutex());
  // Icons and cursors share numbers, such as 32513 for both the error icon and the I-beam. The
  // extra bit lies above the 16-bit id range and keeps them apart.
  uintptr_t key = id | (cursor ? 0x10000 : 0);
  for (auto& p : *cache)
    if (p.first == key) return p.second;
  auto ic = std::make_shared<IconObj>();
  ic->icon = !cursor;
  // With these flags DestroyIcon reports success without removing the icon, so the cached handle
  // stays good.
  ic->shared = true;
  ic->stock = true;
  ic->width = ic->height = 32;
  ic->color.assign(32 * 32, 0);
  // Everything starts transparent; set makes a pixel opaque as it colours it.
  ic->mask.assign(32 * 32, 1);
  auto set = [&](int x, int y, uint32_t c) {
    // Lets the shapes run over the edge without writing outside the two buffers.
    if (x < 0 || y < 0 || x >= 32 || y >= 32) return;
    ic->color[static_cast<size_t>(y) * 32 + x] = c;
    ic->mask[static_cast<size_t>(y) * 32 + x] = 0;
  };
  if (cursor) {
    switch (id) {
      case 32513:  // I-beam
        ic->hot = POINT{4, 8};
        for (int y = 0; y < 16; ++y) set(4, y, 0);
        for (int x = 2; x < 7; ++x) {
          set(x, 0, 0);
          set(x, 15, 0);
        }
        break;
      case 32515:  // cross
      case 32646:
        ic->hot = POINT{10, 10};
        for (int i = 0; i < 21; ++i) {
          set(10, i, 0);
          set(i, 10, 0);
        }
        break;
      default:  // arrow
        // Each row is one pixel longer than the one above, up to 12. Row 5 has black at x = 0 and
        // x = 5 with white between, and row 16 is all black.
        for (int y = 0; y < 17; ++y)
          for (int x = 0; x <= y && x < 12; ++x) set(x, y, (x == 0 || x == y || y == 16) ? 0 : 0xFFFFFF);
        break;
    }
  } else {
    DrawStandardIcon(id, set);
  }
  HICON h = NewIcon(ic);
  cache->emplace_back(key, h);
  return h;
}

// Asks the installed source for the bytes. It is loaded once into a local, so a concurrent change
// cannot come between the null test and the call.
bool LoadResourceBytes(HINSTANCE inst, LPCSTR name, LPCSTR type, std::vector<uint8_t>* out) {
  ResourceImageSource src = g_resources.load();
  return src && src(inst, name, type, out);
}

}  // namespace

// Stretches the icon to cx * cy by nearest pixel and combines it with what the DC already shows.
// The caller has to keep the icon alive during the call, as the pointer is used directly.
BOOL DrawIconPixels(HDC dc, int x, int y, const IconObj* ic, int cx, int cy, UINT flags) {
  Lock lock(Mutex());
  DC* d = GetDC(dc);
  if (!d || !ic) return FALSE;
  // A missing size comes from the system metrics with DI_DEFAULTSIZE and from the icon itself
  // otherwise.
  if (cx <= 0) cx = (flags & DI_DEFAULTSIZE) ? GetSystemMetrics(ic->icon ? SM_CXICON : SM_CXCURSOR) : ic->width;
  if (cy <= 0) cy = (flags & DI_DEFAULTSIZE) ? GetSystemMetrics(ic->icon ? SM_CYICON : SM_CYCURSOR) : ic->height;
  Canvas c;
  if (!MakeCanvas(d, &c)) return TRUE;
  POINT p = ToDevice(d, x, y);
  bool useMask = flags & DI_MASK, useImage = flags & DI_IMAGE;
  // Naming neither part means both, the normal way to draw.
  if (!useMask && !useImage) useMask = useImage = true;
  for (int yy = 0; yy < cy; ++yy) {
    // Integer scaling from target to source: drawing a 32-row icon 16 high, row 5 reads source row
    // 10, and the result stays below the icon height.
    int sy = yy * ic->height / cy;
    for (int xx = 0; xx < cx; ++xx) {
      int tx = p.x + xx, ty = p.y + yy;
      if (!c.Visible(tx, ty)) continue;
      int sx = xx * ic->width / cx;
      size_t i = static_cast<size_t>(sy) * ic->width + sx;
      uint32_t* dst = c.Px(tx, ty);
      uint32_t col = ic->color.empty() ? 0 : ic->color[i];
      // Alpha icons are blended and their AND mask is ignored. Drawing just one of the two parts
      // goes the mask and colour way below.
      if (ic->alpha && useMask && useImage) {
        uint32_t a = col >> 24;
        if (!a) continue;
        uint32_t out = 0;
        for (int s = 0; s < 24; s += 8) {
          uint32_t sv = (col >> s) & 0xFF, dv = (*dst >> s) & 0xFF;
          // Adding 127 rounds to the nearest value: 255 over 0 at opacity 128 gives 128.
          out |= ((sv * a + dv * (255 - a) + 127) / 255) << s;
        }
        *dst = c.mono ? MonoOf(out) : out;
        continue;
      }
      uint32_t v = *dst & 0xFFFFFF;
      // The classic two steps: the mask keeps or clears the background, then the colour is XORed
      // in. Mask 1 with black leaves the background alone, mask 1 with white inverts it, and mask
      // 0 gives the plain colour.
      if (useMask) v = ic->mask[i] ? v : 0;
      if (useImage) v ^= (col & 0xFFFFFF);
      *dst = c.mono ? MonoOf(v) : v;
    }
  }
  c.Touch(p.x, p.y, p.x + cx, p.y + cy);
  return TRUE;
}

}  // namespace platform::gdi

using namespace platform;
using namespace platform::gdi;

// Builds an icon from copies of the bitmap pixels, so the caller still owns both bitmaps and may
// delete them afterwards. The mask is required; without a colour bitmap it has to contain both
// halves of a monochrome icon.
HICON WINAPI CreateIconIndirect(PICONINFO info) {
  if (!info || !info->hbmMask) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  Lock lock(Mutex());
  Bitmap* mask = GetBitmap(info->hbmMask);
  Bitmap* color = info->hbmColor ? GetBitmap(info->hbmColor) : nullptr;
  if (!mask || (info->hbmColor && !color)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  auto ic = std::make_shared<IconObj>();
  ic->icon = info->fIcon != 0;
  // An icon's hotspot fields are ignored and stored as zero; they count for cursors alone.
  ic->hot = info->fIcon ? POINT{0, 0} : POINT{static_cast<LONG>(info->xHotspot), static_cast<LONG>(info->yHotspot)};
  PixelBuffer mb = mask->Buffer();
  if (color) {
    ic->width = color->width;
    ic->height = color->height;
    PixelBuffer cb = color->Buffer();
    ic->color.resize(static_cast<size_t>(ic->width) * ic->height);
    ic->mask.resize(ic->color.size());
    bool anyAlpha = false;
    for (int y = 0; y < ic->height; ++y)
      for (int x = 0; x < ic->width; ++x) {
        uint32_t v = cb.Row(y)[x];
        // The top byte means alpha in DIB sections only, and one non-zero value switches the whole
        // icon to blending.
        if (color->dib && (v >> 24)) anyAlpha = true;
        ic->color[static_cast<size_t>(y) * ic->width + x] = v;
        // Where the mask bitmap is smaller than the colour bitmap, the remaining pixels are
        // opaque.
        bool m = y < mask->height && x < mask->width && (mb.Row(y)[x] & 0xFFFFFF);
        ic->mask[static_cast<size_t>(y) * ic->width + x] = m ? 1 : 0;
      }
    ic->alpha = anyAlpha && color->dib;
  } else {
    // A monochrome icon: AND mask on top, XOR mask below.
    ic->width = mask->width;
    // The bitmap is twice the icon's height: 32 x 64 gives a 32 x 32 icon whose XOR rows start at
    // row 32.
    ic->height = mask->height / 2;
    ic->monoOnly = true;
    ic->color.resize(static_cast<size_t>(ic->width) * ic->height);
    ic->mask.resize(ic->color.size());
    for (int y = 0; y < ic->height; ++y)
      for (int x = 0; x < ic->width; ++x) {
        ic->mask[static_cast<size_t>(y) * ic->width + x] = (mb.Row(y)[x] & 0xFFFFFF) ? 1 : 0;
        ic->color[static_cast<size_t>(y) * ic->width + x] = mb.Row(y + ic->height)[x] & 0xFFFFFF;
      }
  }
  return static_cast<HICON>(Insert(ic));
}

HICON WINAPI CreateIcon(HINSTANCE, int w, int h, BYTE planes, BYTE bpp, const BYTE* andBits, const BYTE* xorBits) {
  HBITMAP mask = CreateBitmap(w, h, 1, 1, andBits);
  HBITMAP color = CreateBitmap(w, h, planes, bpp, xorBits);
  ICONINFO ii{TRUE, 0, 0, mask, color};
  HICON icon = CreateIconIndirect(&ii);
  // CreateIconIndirect has copied the pixels, so the temporary bitmaps go whether or not it
  // succeeded.
  DeleteObject(mask);
  DeleteObject(color);
  return icon;
}

HICON WINAPI CopyIcon(HICON icon) {
  Lock lock(Mutex());
  IconObj* ic = GetIcon(icon);
  if (!ic) return nullptr;
  auto copy = std::make_shared<IconObj>(*ic);
  // The copy belongs to the caller. Keeping the flags would make DestroyIcon skip it and the copy
  // would never be freed.
  copy->stock = false;
  copy->shared = false;
  return static_cast<HICON>(Insert(copy));
}

BOOL WINAPI DestroyIcon(HICON icon) {
  Lock lock(Mutex());
  IconObj* ic = GetIcon(icon);
  if (!ic) return FALSE;
  // Stock and shared icons are held by the caches, so the call succeeds without removing them.
  if (!ic->stock && !ic->shared) Remove(icon);
  return TRUE;
}

BOOL WINAPI DestroyCursor(HCURSOR cursor) { return DestroyIcon(cursor); }

// Hands out two new bitmaps that the caller has to delete. A monochrome icon also gets a colour
// bitmap.
BOOL WINAPI GetIconInfo(HICON icon, PICONINFO info) {
  if (!info) return FALSE;
  std::shared_ptr<IconObj> copy;
  {
    Lock lock(Mutex());
    IconObj* ic = GetIcon(icon);
    if (!ic) return FALSE;
    // Working on a snapshot lets the mutex be released while the bitmaps are created, even if the
    // icon is destroyed meanwhile.
    copy = std::make_shared<IconObj>(*ic);
  }
  info->fIcon = copy->icon;
  info->xHotspot = static_cast<DWORD>(copy->hot.x);
  info->yHotspot = static_cast<DWORD>(copy->hot.y);
  int w = copy->width, h = copy->height;
  info->hbmMask = CreateBitmap(w, h, 1, 1, nullptr);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = w;
  // Top-down rows match the order of the icon's colour vector, so the pixels can be copied with
  // one running index.
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  info->hbmColor = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  Lock lock(Mutex());
  if (Bitmap* m = GetBitmap(info->hbmMask)) {
    PixelBuffer mb = m->Buffer();
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) mb.Row(y)[x] = copy->mask[static_cast<size_t>(y) * w + x] ? 0xFFFFFF : 0;
  }
  // The colour bitmap carries alpha only when the icon has it: the opaque top byte an image
  // without alpha was decoded with would hide the AND mask from whoever reads the bitmaps.
  if (auto* out = static_cast<uint32_t*>(bits))
    for (size_t i = 0; i < copy->color.size(); ++i) out[i] = copy->alpha ? copy->color[i] : copy->color[i] & 0xFFFFFFu;
  return TRUE;
}

BOOL WINAPI DrawIconEx(HDC dc, int x, int y, HICON icon, int cx, int cy, UINT, HBRUSH flicker, UINT flags) {
  // Held over the whole call, because ic points into an object that another thread could otherwise
  // remove while it is drawn.
  Lock lock(Mutex());
  IconObj* ic = GetIcon(icon);
  if (!ic) return FALSE;
  // The brush paints the background first and the icon is drawn over it. A zero size falls back to
  // the icon's own size for this rectangle.
  if (flicker) {
    RECT r{x, y, x + (cx ? cx : ic->width), y + (cy ? cy : ic->height)};
    FillRect(dc, &r, flicker);
  }
  // Flags of zero are taken as a normal draw with mask and image.
  return DrawIconPixels(dc, x, y, ic, cx, cy, flags ? flags : DI_NORMAL);
}

BOOL WINAPI DrawIcon(HDC dc, int x, int y, HICON icon) {
  // Zero sizes with DI_DEFAULTSIZE draw at the system icon or cursor size, whatever the icon's own
  // size is.
  return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
}

namespace {
// What identifies a shared icon or cursor: its module, its name or number, its kind and size.
struct SharedIconKey {
  HINSTANCE module = nullptr;
  // A key uses either name or number; the other keeps its default, so a string name and a numeric
  // id cannot be confused.
  std::string name;
  uintptr_t number = 0;
  UINT type = 0;
  // The requested size after system defaults are filled in, so asking for the default and naming
  // that same size explicitly share one icon.
  int cx = 0, cy = 0;
  bool operator==(const SharedIconKey& o) const {
    return module == o.module && name == o.name && number == o.number && type == o.type && cx == o.cx && cy == o.cy;
  }
};

std::vector<std::pair<SharedIconKey, HICON>>& SharedIcons() {
  static auto* icons = new std::vector<std::pair<SharedIconKey, HICON>>;
  return *icons;
}

HICON FindSharedIcon(const SharedIconKey& key) {
  Lock lock(Mutex());
  for (const auto& [known, icon] : SharedIcons())
    if (known == key && GetIcon(icon)) return icon;
  return nullptr;
}

// Keeps a newly made icon as the shared one of its key; when another thread kept one first,
// that one is answered and the new one goes.
HICON KeepSharedIcon(const SharedIconKey& key, HICON icon) {
  // The second search and the insertion happen under one lock. This is needed because the icon was
  // loaded after FindSharedIcon had released it.
  Lock lock(Mutex());
  for (const auto& [known, kept] : SharedIcons())
    if (known == key && GetIcon(kept)) {
      Remove(icon);
      return kept;
    }
  // Marked before the handle is published, so nobody can destroy it through DestroyIcon once it is
  // in the table.
  if (IconObj* ic = GetIcon(icon)) ic->shared = true;
  SharedIcons().emplace_back(key, icon);
  return icon;
}
}  // namespace

HICON WINAPI LoadIcon(HINSTANCE inst, LPCSTR name) {
  // With a null module and a numeric name this gives the stock icons; with a module it gives one
  // shared handle per name and size.
  return static_cast<HICON>(LoadImage(inst, name, IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
}

HCURSOR WINAPI LoadCursor(HINSTANCE inst, LPCSTR name) {
  return static_cast<HCURSOR>(LoadImage(inst, name, IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
}

HCURSOR WINAPI LoadCursorFromFile(LPCSTR file) {
  // File cursors are not shared, so each call makes a new one that the caller has to destroy.
  return static_cast<HCURSOR>(LoadImage(nullptr, file, IMAGE_CURSOR, 0, 0, LR_LOADFROMFILE | LR_DEFAULTSIZE));
}

// Returns the previous cursor, swapped in one atomic step so that concurrent callers do not lose
// one.
HCURSOR WINAPI SetCursor(HCURSOR cursor) { return g_cursor.exchange(cursor); }
HCURSOR WINAPI GetCursor() { return g_cursor.load(); }
// Returns the count after the change, which may go below zero.
int WINAPI ShowCursor(BOOL show) { return show ? ++g_cursorCount : --g_cursorCount; }

// Runs in stages: fill in default sizes, look for a shared icon, fetch the bytes, decode them, and
// make the handle. Failures return null, and those raised here also set the last error.
HANDLE WINAPI LoadImage(HINSTANCE inst, LPCSTR name, UINT type, int cx, int cy, UINT flags) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if ((flags & LR_DEFAULTSIZE) && type != IMAGE_BITMAP) {
    if (!cx) cx = GetSystemMetrics(type == IMAGE_ICON ? SM_CXICON : SM_CXCURSOR);
    if (!cy) cy = GetSystemMetrics(type == IMAGE_ICON ? SM_CYICON : SM_CYCURSOR);
  }
  // A numeric name cannot be a path, so it is treated as a resource id even when LR_LOADFROMFILE
  // is set.
  bool fromFile = (flags & LR_LOADFROMFILE) && !IS_INTRESOURCE(name);
  // A shared icon or cursor of a module is made once and handed out again; DestroyIcon
  // leaves it alone.
  const bool shared = (flags & LR_SHARED) && !fromFile && inst && type != IMAGE_BITMAP;
  SharedIconKey sharedKey;
  if (shared) {
    sharedKey = SharedIconKey{inst, IS_INTRESOURCE(name) ? std::string() : std::string(name),
                              IS_INTRESOURCE(name) ? reinterpret_cast<uintptr_t>(name) : 0, type, cx, cy};
    if (HICON known = FindSharedIcon(sharedKey)) return known;
  }
  std::vector<uint8_t> bytes;
  if (fromFile) {
    if (!ReadFileBytes(ResolvePath(name), &bytes)) {
      SetLastError(ERROR_FILE_NOT_FOUND);
      return nullptr;
    }
  } else if (!inst && IS_INTRESOURCE(name) && type != IMAGE_BITMAP) {
    // Stock images come back at their fixed 32 x 32 size; cx and cy are not used for them.
    return StandardImage(reinterpret_cast<uintptr_t>(name), type == IMAGE_CURSOR);
  } else {
    // Standard resource types: 2 for bitmaps, 14 for icon groups, 12 for cursor groups. The bytes
    // go to the same decoders as files, so the source has to deliver a group as a complete icon or
    // cursor file.
    LPCSTR rt = type == IMAGE_BITMAP ? MAKEINTRESOURCE(2) : type == IMAGE_ICON ? MAKEINTRESOURCE(14) : MAKEINTRESOURCE(12);
    if (!LoadResourceBytes(inst, name, rt, &bytes)) {
      SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
      return nullptr;
    }
  }
  std::string error;
  if (type == IMAGE_BITMAP) {
    Image img;
    if (!DecodeImage(bytes, &img, &error)) {
      SetLastError(ERROR_INVALID_DATA);
      return nullptr;
    }
    if ((flags & LR_LOADTRANSPARENT) && !img.pixels.empty()) {
      // The top left pixel names the transparent colour. Matching pixels become the window colour
      // and keep their alpha byte.
      uint32_t key = img.pixels[0] & 0xFFFFFF, win = SysPixel(COLOR_WINDOW);
      for (uint32_t& p : img.pixels)
        if ((p & 0xFFFFFF) == key) p = (p & 0xFF000000u) | win;
    }
    // Replaces three fixed greys with the current system shades and leaves other colours alone.
    if (flags & LR_LOADMAP3DCOLORS) {
      for (uint32_t& p : img.pixels) {
        uint32_t v = p & 0xFFFFFF;
        uint32_t n = v == 0x808080 ? SysPixel(COLOR_BTNSHADOW) : v == 0xC0C0C0 ? SysPixel(COLOR_BTNFACE)
                   : v == 0xDFDFDF ? SysPixel(COLOR_3DLIGHT) : v;
        p = (p & 0xFF000000u) | n;
      }
    }
    HBITMAP bm = BitmapFromImage(img, (flags & LR_CREATEDIBSECTION) != 0);
    // Scaling needs both sizes to be positive; giving just one leaves the bitmap at its own size.
    if (bm && cx > 0 && cy > 0 && (cx != img.width || cy != img.height)) {
      // Scaled copy.
      HBITMAP scaled = static_cast<HBITMAP>(CopyImage(bm, IMAGE_BITMAP, cx, cy, LR_COPYDELETEORG));
      return scaled;
    }
    return bm;
  }
  // The size picks the nearest entry in the file and does not scale it, so the icon may come out
  // at another size. Zero asks for 32.
  HICON icon = IconFromFile(bytes, type == IMAGE_CURSOR, cx ? cx : 32, cy ? cy : 32, &error);
  if (!icon) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  return shared ? KeepSharedIcon(sharedKey, icon) : icon;
}

HBITMAP WINAPI LoadBitmap(HINSTANCE inst, LPCSTR name) {
  return static_cast<HBITMAP>(LoadImage(inst, name, IMAGE_BITMAP, 0, 0, 0));
}

HANDLE WINAPI CopyImage(HANDLE image, UINT type, int cx, int cy, UINT flags) {
  // Icons and cursors are copied as they are; the size and flags apply to bitmaps alone.
  if (type == IMAGE_ICON || type == IMAGE_CURSOR) return CopyIcon(static_cast<HICON>(image));
  if (type != IMAGE_BITMAP) return nullptr;
  HBITMAP src = static_cast<HBITMAP>(image);
  BITMAP bm{};
  if (!GetObject(src, sizeof(bm), &bm)) return nullptr;
  // A size of zero or less keeps the source's own.
  if (cx <= 0) cx = bm.bmWidth;
  if (cy <= 0) cy = bm.bmHeight;
  HBITMAP dst;
  // A monochrome source stays monochrome unless a DIB section is asked for. Other sources are
  // copied to 32 bits.
  if (bm.bmBitsPixel == 1 && !(flags & LR_CREATEDIBSECTION)) {
    dst = CreateBitmap(cx, cy, 1, 1, nullptr);
  } else {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = cx;
    bi.bmiHeader.biHeight = -cy;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits;
    dst = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  }
  if (!dst) return nullptr;
  HDC a = CreateCompatibleDC(nullptr), b = CreateCompatibleDC(nullptr);
  HGDIOBJ oa = SelectObject(a, src), ob = SelectObject(b, dst);
  // COLORONCOLOR drops or repeats pixels instead of mixing them, so scaling brings in no new
  // colours.
  SetStretchBltMode(b, COLORONCOLOR);
  StretchBlt(b, 0, 0, cx, cy, a, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
  // Both bitmaps have to leave their DCs first: a selected bitmap cannot be deleted, and the
  // caller needs dst free to select it elsewhere.
  SelectObject(a, oa);
  SelectObject(b, ob);
  DeleteDC(a);
  DeleteDC(b);
  // Done last, because the stretch above still reads the source.
  if (flags & LR_COPYDELETEORG) DeleteObject(src);
  return dst;
}

namespace platform {
// Installs the function that supplies module resources. Until then, loading them by name or number
// fails with ERROR_RESOURCE_NAME_NOT_FOUND, while files and stock images work without it.
void SetResourceImageSource(ResourceImageSource source) { gdi::g_resources.store(source); }
HCURSOR CurrentCursor() { return GetCursor(); }
}  // namespace platform
