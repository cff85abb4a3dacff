// DIB rows: decoding and encoding the device-independent formats.
#include <cstring>

#include "gdi_internal.h"

namespace platform::gdi {

namespace {

// Gives the position of the lowest set bit, which is how far Channel shifts a field down: 0x7C00
// gives 10. A zero mask has to return early, because the loop below would never meet a set bit.
int MaskShift(DWORD m) {
  int s = 0;
  if (!m) return 0;
  while (!(m & 1)) {
    m >>= 1;
    ++s;
  }
  return s;
}

// Counts the run of set bits starting at the lowest one, so 0x7C00 gives 5. Counting stops at the
// first gap, so the width is only meaningful for a contiguous mask.
int MaskBits(DWORD m) {
  int n = 0;
  m >>= MaskShift(m);
  while (m & 1) {
    m >>= 1;
    ++n;
  }
  return n;
}

// Extracts one colour field and scales it to 0..255. Wide fields drop their low bits; narrow ones
// are scaled with rounding so that full intensity stays full. With 5 bits, 31 gives (31 * 255 +
// 15) / 31 = 255 and 16 gives 4095 / 31 = 132.
uint32_t Channel(uint32_t v, DWORD mask) {
  if (!mask) return 0;
  int bits = MaskBits(mask);
  uint32_t c = (v & mask) >> MaskShift(mask);
  if (bits >= 8) return c >> (bits - 8);
  return (c * 255 + ((1u << bits) - 1) / 2) / ((1u << bits) - 1);
}

}  // namespace

// Refreshes the 32-bit store from the bytes in the bitmap's own format. The mirror holds the
// native bytes as last decoded, so a difference means someone has written to them since; equal
// buffers leave the store alone and skip the decoding.
void PullNative(Bitmap* b) {
  if (!b->nativeBpp || b->native.empty()) return;
  if (b->mirror == b->native) return;
  b->mirror = b->native;
  int stride = DibStride(b->width, b->nativeBpp);
  for (int line = 0; line < b->height; ++line) {
    // Memory order: bottom-up sections keep the last row first, as the 32-bit store does.
    DecodeDibRow(b->native.data() + static_cast<size_t>(line) * stride, b->nativeBpp, BI_BITFIELDS, b->masks,
                 b->width, nullptr, 0, b->store.data() + static_cast<size_t>(line) * b->width);
  }
}

void PushNative(Bitmap* b) {
  if (!b->nativeBpp || b->native.empty()) return;
  int stride = DibStride(b->width, b->nativeBpp);
  for (int line = 0; line < b->height; ++line)
    EncodeDibRow(b->store.data() + static_cast<size_t>(line) * b->width, b->width, b->nativeBpp, nullptr, 0,
                 b->native.data() + static_cast<size_t>(line) * stride, b->masks);
  // Back again, so the pixels read as the format holds them.
  b->mirror.clear();
  // With the mirror emptied, the comparison in PullNative cannot match, which forces a decode. The
  // store then holds the rounded colours: a channel of 135 kept in 5 bits becomes 16 and reads
  // back as 132.
  PullNative(b);
}

// Finds the colour table behind the header and its entry count. A zero biClrUsed means the full
// table for the depth, for example 16 entries at 4 bits. Depths above 8 give a count of 0 and
// null. The result points into the caller's header and lives only as long as it does.
const RGBQUAD* DibColors(const BITMAPINFO* info, int* count) {
  const BITMAPINFOHEADER& h = info->bmiHeader;
  int n = 0;
  if (h.biBitCount <= 8) n = h.biClrUsed ? static_cast<int>(h.biClrUsed) : (1 << h.biBitCount);
  if (n > 256) n = 256;
  *count = n;
  if (!n) return nullptr;
  return reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const uint8_t*>(info) + h.biSize);
}

bool DecodeDibRow(const uint8_t* row, int bpp, DWORD compression, const DWORD* masks, int width,
                  const RGBQUAD* table, int tableSize, uint32_t* out) {
  // Indexes outside the table, or any index when there is no table, still give a colour: 0 is
  // black and everything else white.
  auto lookup = [&](int i) -> uint32_t {
    if (!table || i >= tableSize) return i ? 0xFFFFFF : 0;
    const RGBQUAD& q = table[i];
    return (static_cast<uint32_t>(q.rgbRed) << 16) | (q.rgbGreen << 8) | q.rgbBlue;
  };
  switch (bpp) {
    case 1:
      // The leftmost pixel sits in the highest bit: x = 0 reads bit 7 of byte 0, and x = 9 reads
      // bit 6 of byte 1.
      for (int x = 0; x < width; ++x) out[x] = lookup((row[x >> 3] >> (7 - (x & 7))) & 1);
      return true;
    case 4:
      for (int x = 0; x < width; ++x) out[x] = lookup((x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4));
      return true;
    case 8:
      for (int x = 0; x < width; ++x) out[x] = lookup(row[x]);
      return true;
    case 16: {
      // 5-5-5 is the layout unless the header brings its own masks.
      DWORD r = 0x7C00, g = 0x03E0, b = 0x001F;
      if (compression == BI_BITFIELDS && masks) {
        r = masks[0];
        g = masks[1];
        b = masks[2];
      }
      for (int x = 0; x < width; ++x) {
        uint32_t v = row[2 * x] | (row[2 * x + 1] << 8);
        out[x] = (Channel(v, r) << 16) | (Channel(v, g) << 8) | Channel(v, b);
      }
      return true;
    }
    case 24:
      for (int x = 0; x < width; ++x)
        out[x] = (static_cast<uint32_t>(row[3 * x + 2]) << 16) | (row[3 * x + 1] << 8) | row[3 * x];
      return true;
    case 32:
      // Rows already laid out as 0xRRGGBB are copied whole, including whatever the top byte holds.
      // Other mask orders are rebuilt channel by channel, which leaves the top byte zero.
      if (compression == BI_BITFIELDS && masks &&
          !(masks[0] == 0xFF0000 && masks[1] == 0xFF00 && masks[2] == 0xFF)) {
        for (int x = 0; x < width; ++x) {
          uint32_t v;
          std::memcpy(&v, row + 4 * x, 4);
          out[x] = (Channel(v, masks[0]) << 16) | (Channel(v, masks[1]) << 8) | Channel(v, masks[2]);
        }
      } else {
        std::memcpy(out, row, static_cast<size_t>(width) * 4);
      }
      return true;
    default: return false;
  }
}

void EncodeDibRow(const uint32_t* px, int width, int bpp, const RGBQUAD* table, int tableSize, uint8_t* row,
                  const DWORD* masks) {
  // The 1-bit and 4-bit cases only OR bits into the row, so it must start out zeroed. This also
  // clears the padding up to the stride.
  std::memset(row, 0, static_cast<size_t>(DibStride(width, bpp)));
  // Picks the table entry with the smallest squared RGB distance. The strict comparison lets the
  // lowest index win a tie, and -1 marks that nothing has been measured yet.
  auto nearest = [&](uint32_t p) {
    int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    int best = 0;
    long bestD = -1;
    for (int i = 0; i < tableSize; ++i) {
      long dr = table[i].rgbRed - r, dg = table[i].rgbGreen - g, db = table[i].rgbBlue - b;
      long d = dr * dr + dg * dg + db * db;
      if (bestD < 0 || d < bestD) {
        bestD = d;
        best = i;
      }
    }
    return best;
  };
  switch (bpp) {
    case 1:
      for (int x = 0; x < width; ++x)
        if ((px[x] & 0xFFFFFF) == 0xFFFFFF || (tableSize == 2 && nearest(px[x]) == 1))
          row[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
      break;
    case 4:
      for (int x = 0; x < width; ++x) row[x >> 1] |= static_cast<uint8_t>(nearest(px[x]) << ((x & 1) ? 0 : 4));
      break;
    case 8:
      for (int x = 0; x < width; ++x) row[x] = static_cast<uint8_t>(nearest(px[x]));
      break;
    case 16:
      if (masks && (masks[0] | masks[1] | masks[2])) {
        // Goes the opposite way to Channel, keeping the top bits of the 8-bit value: with a 5-bit
        // field 132 >> 3 gives 16, the value Channel expanded to 132.
        auto put = [](uint32_t c8, DWORD m) -> uint32_t {
          if (!m) return 0;
          int bits = MaskBits(m);
          uint32_t c = bits >= 8 ? (c8 << (bits - 8)) : (c8 >> (8 - bits));
          return (c << MaskShift(m)) & m;
        };
        for (int x = 0; x < width; ++x) {
          uint32_t p = px[x];
          uint32_t v = put((p >> 16) & 0xFF, masks[0]) | put((p >> 8) & 0xFF, masks[1]) | put(p & 0xFF, masks[2]);
          row[2 * x] = static_cast<uint8_t>(v);
          row[2 * x + 1] = static_cast<uint8_t>(v >> 8);
        }
        break;
      }
      for (int x = 0; x < width; ++x) {
        uint32_t p = px[x];
        uint16_t v = static_cast<uint16_t>((((p >> 19) & 0x1F) << 10) | (((p >> 11) & 0x1F) << 5) | ((p >> 3) & 0x1F));
        row[2 * x] = static_cast<uint8_t>(v);
        row[2 * x + 1] = static_cast<uint8_t>(v >> 8);
      }
      break;
    case 24:
      for (int x = 0; x < width; ++x) {
        row[3 * x] = static_cast<uint8_t>(px[x]);
        row[3 * x + 1] = static_cast<uint8_t>(px[x] >> 8);
        row[3 * x + 2] = static_cast<uint8_t>(px[x] >> 16);
      }
      break;
    case 32: std::memcpy(row, px, static_cast<size_t>(width) * 4); break;
  }
}

bool DibToPixels(const BITMAPINFO* info, const void* bits, UINT start, UINT lines, std::vector<uint32_t>* out,
                 int* width, int* height) {
  if (!info || !bits) return false;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biWidth <= 0 || h.biHeight == 0 || h.biWidth > 32768) return false;
  if (h.biCompression != BI_RGB && h.biCompression != BI_BITFIELDS) return false;
  int w = h.biWidth, ht = DibRows(h.biHeight);
  // The product is formed in 64 bits, since two sides of 32768 multiply to 2^30 pixels, above the
  // 2^28 allowed here.
  if (ht > 32768 || static_cast<int64_t>(w) * ht > (1 << 28)) return false;
  int bpp = h.biBitCount;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
  int tableSize = 0;
  const RGBQUAD* table = DibColors(info, &tableSize);
  const DWORD* masks = nullptr;
  // The masks start right after the basic 40-byte header, not after biSize: larger headers hold
  // their mask fields at this same offset.
  if (h.biCompression == BI_BITFIELDS)
    masks = reinterpret_cast<const DWORD*>(reinterpret_cast<const uint8_t*>(info) + sizeof(BITMAPINFOHEADER));
  bool topDown = h.biHeight < 0;
  // Zero lines asks for the whole image, whatever start says.
  if (lines == 0) {
    start = 0;
    lines = static_cast<UINT>(ht);
  }
  if (start >= static_cast<UINT>(ht)) return false;
  // Comparing with the rows left after start avoids adding start and lines, a sum that could wrap
  // around.
  if (lines > static_cast<UINT>(ht) - start) lines = static_cast<UINT>(ht) - start;
  // Pixels outside the requested scan lines stay 0, because the output always has the full image
  // size.
  out->assign(static_cast<size_t>(w) * ht, 0);
  int stride = DibStride(w, bpp);
  for (UINT i = 0; i < lines; ++i) {
    int line = static_cast<int>(start + i);
    // Scan lines count from the bottom in a bottom-up image: with 10 rows and start = 2, the first
    // row supplied lands at y = 7. The source offset uses i, not line, because bits begins at scan
    // line start.
    int y = topDown ? line : ht - 1 - line;
    const uint8_t* row = static_cast<const uint8_t*>(bits) + static_cast<size_t>(i) * stride;
    DecodeDibRow(row, bpp, h.biCompression, masks, w, table, tableSize, out->data() + static_cast<size_t>(y) * w);
  }
  *width = w;
  *height = ht;
  return true;
}

}  // namespace platform::gdi
