// Block transfers: PatBlt, BitBlt and StretchBlt with ternary raster operations, MaskBlt,
// TransparentBlt, AlphaBlend, GradientFill, DIBs to devices, ScrollDC.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "gdi_internal.h"
#include "platform/winkernel.h"

namespace platform::gdi {

namespace {

// Evaluates a ternary raster code on whole pixels, all 32 bits at once. Bit i of the code is the
// result where the pattern bit is bit 2 of i, the source bit is bit 1 and the destination bit is
// bit 0. In 0xCC (11001100) the set bits are 2, 3, 6 and 7, exactly those with the source bit on,
// so the result is s. The listed cases are shortcuts for what the loop below would give.
inline uint32_t Rop3(uint8_t code, uint32_t p, uint32_t s, uint32_t d) {
  switch (code) {
    case 0x00: return 0;
    case 0xFF: return 0xFFFFFF;
    case 0xCC: return s;
    case 0x33: return ~s;
    case 0x88: return s & d;
    case 0xEE: return s | d;
    case 0x66: return s ^ d;
    case 0x44: return s & ~d;
    case 0x11: return ~(s | d);
    case 0xC0: return p & s;
    case 0xBB: return ~s | d;
    case 0xF0: return p;
    case 0x0F: return ~p;
    case 0xFB: return p | ~s | d;
    case 0x5A: return p ^ d;
    case 0x55: return ~d;
    case 0xAA: return d;
    case 0xB8: return ((p ^ d) & s) ^ p;
    case 0xE2: return ((p ^ d) & s) ^ d;
    default: break;
  }
  // Builds the result as an OR of one term for each set bit of the code. For 0x22, bits 1 and 5
  // are set: (~p & ~s & d) | (p & ~s & d), which is ~s & d. Complements also set the top byte,
  // which the caller has to mask off.
  uint32_t r = 0;
  for (int i = 0; i < 8; ++i) {
    if (!((code >> i) & 1)) continue;
    r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
  }
  return r;
}

// The result depends on the source if two code bits that differ just in the source bit, and so lie
// two places apart, are unequal. 0xCC gives 0x33 after the mask, so it reads the source; 0xF0
// gives 0, so it does not.
bool UsesSource(uint8_t c) { return ((c >> 2) ^ c) & 0x33; }
// The same test for the pattern, whose bit pairs lie four places apart: 0xF0 gives 0x0F, 0xCC
// gives 0.
bool UsesPattern(uint8_t c) { return ((c >> 4) ^ c) & 0x0F; }

// The C++ remainder takes the sign of the dividend, so it is shifted into 0..m-1: Mod(-3, 8) is 5.
// Without this a brush would be indexed below zero left of or above its origin.
inline int Mod(int a, int m) {
  int r = a % m;
  return r < 0 ? r + m : r;
}

// Pattern colour at a device pixel (solid, hatch or pattern brush).
uint32_t PatternAt(const Paint& p, int x, int y) {
  if (p.none) return 0;
  if (p.kind == 0) return p.color;
  const Brush* b = p.brush;
  if (p.kind == 2) {
    // Hatches repeat in cells of 8 x 8 pixels counted from the brush origin, so neighbouring fills
    // with the same origin join without a seam.
    int hx = Mod(x - p.orgX, 8), hy = Mod(y - p.orgY, 8);
    bool on;
    switch (b->hatch) {
      case HS_HORIZONTAL: on = hy == 7; break;
      case HS_VERTICAL: on = hx == 7; break;
      case HS_FDIAGONAL: on = hx == hy; break;
      case HS_BDIAGONAL: on = hx + hy == 7; break;
      case HS_CROSS: on = hx == 7 || hy == 7; break;
      default: on = hx == hy || hx + hy == 7; break;
    }
    return on ? p.fg : p.bg;
  }
  // The tile is stored row by row, pw pixels to a row, and repeats from the brush origin in both
  // directions.
  uint32_t v = b->pattern[static_cast<size_t>(Mod(y - p.orgY, b->ph)) * b->pw + Mod(x - p.orgX, b->pw)];
  // In a monochrome pattern a nonzero pixel takes the background colour and a zero pixel the
  // foreground colour.
  return b->mono ? (v ? p.bg : p.fg) : v;
}

// Both arrays are indexed by y * w + x within the destination rectangle. Where ok is 0, px holds
// just a filler, and Blit leaves the destination pixel as it was.
struct Source {
  std::vector<uint32_t> px;  // w * h, source pixels mapped to destination pixels
  std::vector<uint8_t> ok;   // pixel came from inside the source
};

// Samples the source for a destination rectangle of w x h (nearest pixel).
bool SampleSource(DC* s, int sx, int sy, int sw, int sh, int w, int h, bool dstMono, COLORREF dstText,
                  COLORREF dstBk, Source* out, int stretchMode = COLORONCOLOR) {
  Canvas c;
  if (!MakeCanvas(s, &c)) return false;
  out->px.assign(static_cast<size_t>(w) * h, 0);
  out->ok.assign(static_cast<size_t>(w) * h, 0);
  uint32_t srcBk = ToPixel(s->s.bk), text = ToPixel(dstText), bk = ToPixel(dstBk);
  // The source's whole buffer is readable, not only its clip region.
  RECT readable{-c.ox, -c.oy, c.buf.width - c.ox, c.buf.height - c.oy};
  // A window is readable within the bounding box of its visible region rather than over the whole
  // buffer. The test is against the box, so a hole inside the region still counts as readable.
  if (s->dcKind == DCKind::Window) readable = s->vis.Bounds();
  bool convert = c.mono != dstMono;
  if (sw == w && sh == h && !convert) {
    // Unstretched: whole rows at once.
    for (int y = 0; y < h; ++y) {
      int yy = sy + y;
      if (yy < readable.top || yy >= readable.bottom) continue;
      // Columns outside the readable part are cut off and keep ok at 0. With sx = -5,
      // readable.left = 0 and w = 20, x0 is 5, so the first five destination columns stay
      // untouched.
      int x0 = std::max<int>(0, readable.left - sx), x1 = std::min<int>(w, readable.right - sx);
      if (x0 >= x1) continue;
      size_t i = static_cast<size_t>(y) * w;
      std::memcpy(&out->px[i + x0], c.Px(sx + x0, yy), static_cast<size_t>(x1 - x0) * 4);
      std::memset(&out->ok[i + x0], 1, static_cast<size_t>(x1 - x0));
    }
    c.clip.clear();
    return true;
  }
  // Averaging applies to colour sources and destinations alone, since the mean of monochrome
  // pixels would be neither text nor background colour.
  if (stretchMode == HALFTONE && !c.mono && !dstMono && (sw > w || sh > h)) {
    // Shrinking with halftone: each destination pixel is the average of the source pixels
    // it covers (enlarged directions still repeat the nearest one).
    auto span = [](int i, int srcLen, int dstLen, int* a, int* b) {
      // Enlarging picks the one source pixel under the centre of destination pixel i. Shrinking
      // takes a half-open run instead: 5 pixels onto 2 give [0,2) and [2,5), which cover the
      // source with no gap or overlap. The 64-bit product keeps large extents from overflowing.
      if (srcLen <= dstLen) {
        *a = static_cast<int>(std::floor((i + 0.5) * srcLen / dstLen));
        *b = *a + 1;
        return;
      }
      *a = static_cast<int>(static_cast<int64_t>(i) * srcLen / dstLen);
      *b = std::max(*a + 1, static_cast<int>(static_cast<int64_t>(i + 1) * srcLen / dstLen));
    };
    for (int y = 0; y < h; ++y) {
      int ya, yb;
      span(y, sh, h, &ya, &yb);
      for (int x = 0; x < w; ++x) {
        int xa, xb;
        span(x, sw, w, &xa, &xb);
        uint32_t r = 0, g = 0, b = 0, n = 0;
        for (int yy = sy + ya; yy < sy + yb; ++yy) {
          if (yy < readable.top || yy >= readable.bottom) continue;
          for (int xx = sx + xa; xx < sx + xb; ++xx) {
            if (xx < readable.left || xx >= readable.right) continue;
            uint32_t v = *c.Px(xx, yy);
            r += (v >> 16) & 0xFF;
            g += (v >> 8) & 0xFF;
            b += v & 0xFF;
            ++n;
          }
        }
        // With no readable source pixel under it, the destination pixel keeps ok at 0, which also
        // avoids a division by zero.
        if (!n) continue;
        size_t i = static_cast<size_t>(y) * w + x;
        // Adding n / 2 rounds to nearest: a sum of 5 over 2 pixels gives 3. The top byte of the
        // averaged pixel is 0, whereas the unstretched path copies it along.
        out->px[i] = (((r + n / 2) / n) << 16) | (((g + n / 2) / n) << 8) | ((b + n / 2) / n);
        out->ok[i] = 1;
      }
    }
    c.clip.clear();
    return true;
  }
  // Nearest-pixel sampling at pixel centres. Four source rows onto two take floor(0.5 * 4 / 2) = 1
  // and floor(1.5 * 4 / 2) = 3.
  for (int y = 0; y < h; ++y) {
    int yy = sy + static_cast<int>(std::floor((y + 0.5) * sh / h));
    for (int x = 0; x < w; ++x) {
      int xx = sx + static_cast<int>(std::floor((x + 0.5) * sw / w));
      if (xx < readable.left || xx >= readable.right || yy < readable.top || yy >= readable.bottom) continue;
      uint32_t v = *c.Px(xx, yy);
      // Between depths the colours are mapped: a white monochrome pixel becomes the destination's
      // background colour and a black one its text colour. The other way, a pixel equal to the
      // source's background colour becomes white and the rest black. The top byte is left out of
      // the comparisons.
      if (c.mono && !dstMono) v = (v & 0xFFFFFF) ? bk : text;
      else if (!c.mono && dstMono) v = ((v & 0xFFFFFF) == srcBk) ? 0xFFFFFF : 0;
      size_t i = static_cast<size_t>(y) * w + x;
      out->px[i] = v;
      out->ok[i] = 1;
    }
  }
  c.clip.clear();
  return true;
}

// SRCCOPY of an unstretched, unmirrored colour source of dw x dh at device (sx, sy) to the
// destination's device (dl, dt): rows go straight from buffer to buffer. False, with nothing
// done, where the copy must sample (monochrome, source and destination overlapping);
// *result is what the blit returns otherwise.
bool CopyDirect(DC* d, DC* s, int sx, int sy, int dl, int dt, int dw, int dh, BOOL* result) {
  Canvas src;
  // A source with no canvas ends the blit here, with the same answers Blit gives when SampleSource
  // fails: FALSE for an Info DC, TRUE for other kinds.
  if (!MakeCanvas(s, &src)) {
    *result = s->dcKind == DCKind::Info ? FALSE : TRUE;
    return true;
  }
  src.clip.clear();  // read only: no damage
  Canvas c;
  if (!MakeCanvas(d, &c)) {
    *result = TRUE;
    return true;
  }
  // Monochrome on either side goes to the sampled path, which knows how to map the colours.
  // Nothing has been written yet, so the caller can still take that path.
  if (src.mono || c.mono) return false;
  RECT readable{-src.ox, -src.oy, src.buf.width - src.ox, src.buf.height - src.oy};
  if (s->dcKind == DCKind::Window) readable = s->vis.Bounds();
  bool upward = false;  // rows from the bottom up, when a row's source lies above it
  if (src.buf.pixels == c.buf.pixels) {
    // One buffer: overlapping rectangles copy row by row in the order that reads each row
    // before it is written, within one clip rectangle; with several, one rectangle's rows
    // could be the source of another's, and the sampled copy takes them.
    const int ax = sx + src.ox, ay = sy + src.oy, bx = dl + c.ox, by = dt + c.oy;
    // Both rectangles are compared in buffer coordinates, because two DCs can share one buffer
    // with different origins.
    if (ax < bx + dw && bx < ax + dw && ay < by + dh && by < ay + dh) {
      if (c.clip.size() != 1) return false;
      // Moving rows 0..9 down to 3..12 from the top would overwrite row 3 before it is read as the
      // source of row 6. From the bottom, row 9 goes to row 12 first and each source row is still
      // intact when its turn comes.
      upward = ay < by;
    }
  }
  for (const RECT& r : c.clip) {
    const int l = std::max<int>(dl, r.left), t = std::max<int>(dt, r.top);
    const int rr = std::min<int>(dl + dw, r.right), b = std::min<int>(dt + dh, r.bottom);
    if (l >= rr || t >= b) continue;
    // The columns whose source pixel is readable.
    const int cl = std::max<int>(l, readable.left - sx + dl), cr = std::min<int>(rr, readable.right - sx + dl);
    // If no column is readable, cl is not below cr and the loop does not run, so memmove never
    // gets a negative length turned into a huge size_t.
    for (int i = 0; i < b - t && cl < cr; ++i) {
      const int yy = upward ? b - 1 - i : t + i;
      const int from = sy + (yy - dt);
      if (from < readable.top || from >= readable.bottom) continue;
      // memmove, not memcpy: in a purely sideways scroll the source and destination of one row
      // overlap.
      std::memmove(c.Px(cl, yy), src.Px(sx + (cl - dl), from), static_cast<size_t>(cr - cl) * 4);
    }
    c.Touch(l, t, rr, b);
  }
  *result = TRUE;
  return true;
}

}  // namespace

// Common core of the blits. Coordinates are logical; the raster code for unmasked pixels is in
// bits 16 to 23 of rop, and with a mask the code for its zero pixels is in bits 24 to 31. The
// order is: convert both rectangles, try the direct copy, otherwise sample the source to
// destination size, then combine pixel by pixel within the clip. Sampling first means the
// destination can be the same surface as the source. Callers in this file hold Mutex() around it.
BOOL Blit(DC* d, int x, int y, int w, int h, DC* s, int sx, int sy, int sw, int sh, DWORD rop, const PixelBuffer* mask,
          int mx, int my) {
  // For a masked rop of 0xAACC0020, fore is 0xCC (copy the source) and back is 0xAA (keep the
  // destination). Without a mask both codes are the same.
  uint8_t fore = static_cast<uint8_t>(rop >> 16), back = mask ? static_cast<uint8_t>(rop >> 24) : fore;
  bool needSrc = UsesSource(fore) || UsesSource(back);
  bool needPat = UsesPattern(fore) || UsesPattern(back);
  // Device rectangles.
  POINT p0 = ToDevice(d, x, y), p1 = ToDevice(d, x + w, y + h);
  // The corners are converted and then ordered, so a mirrored mapping still gives a positive size.
  // Corners at x 10 and 4 give dl = 4 and dw = 6, with flipX recording the mirroring.
  int dl = std::min(p0.x, p1.x), dt = std::min(p0.y, p1.y), dw = std::abs(p1.x - p0.x), dh = std::abs(p1.y - p0.y);
  bool flipX = (p1.x < p0.x), flipY = (p1.y < p0.y);
  if (dw == 0 || dh == 0) return TRUE;
  Source src;
  if (needSrc) {
    if (!s) return FALSE;
    POINT q0 = ToDevice(s, sx, sy), q1 = ToDevice(s, sx + sw, sy + sh);
    int qw = q1.x - q0.x, qh = q1.y - q0.y;
    // Mirroring of the destination is moved onto the source by walking it from its other end:
    // source 0..10 becomes start 10, width -10. If the source is mirrored too, the two cancel and
    // the width ends up positive.
    if (flipX) {
      q0.x += qw;
      qw = -qw;
    }
    if (flipY) {
      q0.y += qh;
      qh = -qh;
    }
    if (qw == 0 || qh == 0) return TRUE;
    BOOL copied = TRUE;
    // dw and dh are positive here, so equal sizes also rule out mirroring, which CopyDirect cannot
    // do.
    if (!mask && fore == 0xCC && qw == dw && qh == dh &&
        CopyDirect(d, s, q0.x, q0.y, dl, dt, dw, dh, &copied))
      return copied;
    // SampleSource takes positive extents, so a negative width is turned into its left edge: start
    // 10 and width -10 become start 0 and width 10. The mirroring is made up for afterwards.
    if (!SampleSource(s, qw < 0 ? q0.x + qw : q0.x, qh < 0 ? q0.y + qh : q0.y, std::abs(qw), std::abs(qh), dw, dh,
                      false, d->s.text, d->s.bk, &src, d->s.stretchMode)) {
      if (s->dcKind == DCKind::Info) return FALSE;
      return TRUE;
    }
    if (qw < 0 || qh < 0) {
      // Mirror the sampled source.
      Source m = src;
      for (int yy = 0; yy < dh; ++yy)
        for (int xx = 0; xx < dw; ++xx) {
          // With dw = 4 and a mirrored width, column 0 reads sampled column 3. The ok flags move
          // with their pixels, so an unreadable edge ends up on the correct side.
          int fx = qw < 0 ? dw - 1 - xx : xx, fy = qh < 0 ? dh - 1 - yy : yy;
          m.px[static_cast<size_t>(yy) * dw + xx] = src.px[static_cast<size_t>(fy) * dw + fx];
          m.ok[static_cast<size_t>(yy) * dw + xx] = src.ok[static_cast<size_t>(fy) * dw + fx];
        }
      src = std::move(m);
    }
  }
  Canvas c;
  // Having no destination canvas counts as success with nothing to draw.
  if (!MakeCanvas(d, &c)) return TRUE;
  if (needSrc && c.mono) {
    // Re-sample with the monochrome conversion of the destination.
    POINT q0 = ToDevice(s, sx, sy);
    SampleSource(s, q0.x, q0.y, ScaleX(s, sw), ScaleY(s, sh), dw, dh, true, d->s.text, d->s.bk, &src);
  }
  Paint pat = needPat ? BrushPaint(d, d->s.brush) : Paint{};
  if (needPat && pat.kind == 2) pat.opaque = true;
  RECT area{dl, dt, dl + dw, dt + dh};
  for (const RECT& r : c.clip) {
    int l = std::max(area.left, r.left), t = std::max(area.top, r.top);
    int rr = std::min(area.right, r.right), b = std::min(area.bottom, r.bottom);
    if (l >= rr || t >= b) continue;
    for (int yy = t; yy < b; ++yy) {
      uint32_t* row = c.Px(0, yy);
      // The row pointers are shifted by -dl so that the device column xx can index them directly:
      // xx = dl is the first sample of the row.
      const uint32_t* srow = needSrc ? src.px.data() + static_cast<size_t>(yy - dt) * dw - dl : nullptr;
      const uint8_t* okrow = needSrc ? src.ok.data() + static_cast<size_t>(yy - dt) * dw - dl : nullptr;
      if (!mask && fore == 0xCC) {
        for (int xx = l; xx < rr; ++xx)
          if (okrow[xx]) row[xx] = c.mono ? MonoOf(srow[xx]) : srow[xx];
        continue;
      }
      for (int xx = l; xx < rr; ++xx) {
        // The flag is checked before the mask, so outside the source a pixel is kept even if the
        // mask picks a code that does not read the source.
        if (needSrc && !okrow[xx]) continue;
        uint8_t code = fore;
        if (mask) {
          int mxx = mx + (xx - dl), myy = my + (yy - dt);
          // Mask positions are counted in device pixels from the destination's top left, so the
          // mask is not stretched. Outside its bounds a pixel counts as zero and takes the back
          // code.
          bool bit = mxx >= 0 && myy >= 0 && mxx < mask->width && myy < mask->height &&
                     (mask->Row(myy)[mxx] & 0xFFFFFF);
          code = bit ? fore : back;
        }
        uint32_t S = needSrc ? srow[xx] : 0;
        uint32_t P = needPat ? (c.mono ? MonoOf(PatternAt(pat, xx, yy)) : PatternAt(pat, xx, yy)) : 0;
        uint32_t D = row[xx];
        uint32_t v = Rop3(code, P, S, D);
        // Complements set the top byte, so it is cleared for other codes: ~0 becomes 0xFFFFFF. A
        // plain source copy keeps it, since it may carry the alpha that AlphaBlend reads.
        if (code != 0xCC) v &= 0xFFFFFF;
        row[xx] = c.mono ? MonoOf(v) : v;
      }
    }
    c.Touch(l, t, rr, b);
  }
  return TRUE;
}

}  // namespace platform::gdi

using namespace platform;
using namespace platform::gdi;

// Fills without a source. BitBlt and StretchBlt call this with Mutex() already held, so the mutex
// has to allow the same thread to lock it again.
BOOL WINAPI PatBlt(HDC dc, int x, int y, int w, int h, DWORD rop) {
  Lock lock(Mutex());
  DC* d = GetDC(dc);
  if (!d) return FALSE;
  uint8_t code = static_cast<uint8_t>(rop >> 16);
  if (((code >> 2) ^ code) & 0x33) return FALSE;  // needs a source
  // These five codes map onto a fill with a binary pen operation: 0xF0 copies the brush, 0x5A XORs
  // it, 0x00 and 0xFF are black and white, and 0x55 inverts the destination.
  if (code == 0xF0 || code == 0x00 || code == 0xFF || code == 0x55 || code == 0x5A) {
    // Fast paths through the span filler.
    Canvas c;
    if (!MakeCanvas(d, &c)) return TRUE;
    RECT r = RectToDevice(d, x, y, x + w, y + h);
    Paint p;
    int rop2 = R2_COPYPEN;
    if (code == 0xF0 || code == 0x5A) {
      p = BrushPaint(d, d->s.brush);
      if (p.kind == 2) p.opaque = true;
      rop2 = code == 0x5A ? R2_XORPEN : R2_COPYPEN;
      // A null brush draws nothing but still succeeds.
      if (p.none) return TRUE;
    } else if (code == 0x00) {
      p.color = 0;
    } else if (code == 0xFF) {
      p.color = 0xFFFFFF;
    } else {
      rop2 = R2_NOT;
    }
    FillRectDevice(c, r, p, rop2);
    KeepPrintFill(d, r, p, rop2);
    return TRUE;
  }
  // Other pattern codes, such as 0xA0 (pattern AND destination), need the general loop. The null
  // source is acceptable because codes that read it were refused above.
  return Blit(d, x, y, w, h, nullptr, 0, 0, 0, 0, rop);
}

// A null source handle turns the call into PatBlt, which refuses codes that need a source. A
// handle that is given but does not resolve to a DC is an error whatever the code.
BOOL WINAPI BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop) {
  Lock lock(Mutex());
  DC* d = GetDC(dst);
  if (!d) return FALSE;
  DC* s = src ? GetDC(src) : nullptr;
  if (src && !s) return FALSE;
  if (!s) return PatBlt(dst, x, y, w, h, rop);
  return Blit(d, x, y, w, h, s, sx, sy, w, h, rop);
}

// Unlike BitBlt, the source has its own size, and the stretch mode used is the one set in the
// destination DC.
BOOL WINAPI StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, DWORD rop) {
  Lock lock(Mutex());
  DC* d = GetDC(dst);
  if (!d) return FALSE;
  DC* s = src ? GetDC(src) : nullptr;
  if (src && !s) return FALSE;
  if (!s) return PatBlt(dst, x, y, w, h, rop);
  return Blit(d, x, y, w, h, s, sx, sy, sw, sh, rop);
}

BOOL WINAPI MaskBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, HBITMAP mask, int mx, int my,
                    DWORD rop) {
  Lock lock(Mutex());
  DC* d = GetDC(dst);
  if (!d) return FALSE;
  DC* s = src ? GetDC(src) : nullptr;
  // Without a mask the back code is dropped and this is an ordinary blit. A missing source is not
  // refused here but in Blit, and there only if the code reads it.
  if (!mask) return Blit(d, x, y, w, h, s, sx, sy, w, h, (rop & 0x00FFFFFF));
  Bitmap* m = GetBitmap(mask);
  if (!m || !m->mono()) return FALSE;
  PixelBuffer mb = m->Buffer();
  return Blit(d, x, y, w, h, s, sx, sy, w, h, rop, &mb, mx, my);
}

// Copies with nearest-pixel scaling, skipping pixels of the key colour. It writes straight to the
// canvas rather than through Blit, and a destination that maps to a mirrored or empty rectangle
// succeeds without drawing.
BOOL WINAPI TransparentBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                           UINT transparent) {
  Lock lock(Mutex());
  DC* d = GetDC(dst);
  DC* s = GetDC(src);
  if (!d || !s || w < 0 || h < 0 || sw < 0 || sh < 0) return FALSE;
  POINT p0 = ToDevice(d, x, y), p1 = ToDevice(d, x + w, y + h);
  int dw = p1.x - p0.x, dh = p1.y - p0.y;
  if (dw <= 0 || dh <= 0) return TRUE;
  POINT q0 = ToDevice(s, sx, sy), q1 = ToDevice(s, sx + sw, sy + sh);
  Canvas sc;
  if (!MakeCanvas(s, &sc)) return FALSE;
  Canvas c;
  if (!MakeCanvas(d, &c)) return TRUE;
  uint32_t key = ToPixel(transparent);
  int qw = q1.x - q0.x, qh = q1.y - q0.y;
  for (int yy = 0; yy < dh; ++yy) {
    int ty = p0.y + yy;
    int syy = q0.y + static_cast<int>((yy + 0.5) * qh / dh);
    if (syy < -sc.oy || syy >= sc.buf.height - sc.oy) continue;
    for (int xx = 0; xx < dw; ++xx) {
      int tx = p0.x + xx;
      if (!c.Visible(tx, ty)) continue;
      int sxx = q0.x + static_cast<int>((xx + 0.5) * qw / dw);
      if (sxx < -sc.ox || sxx >= sc.buf.width - sc.ox) continue;
      // The top byte is dropped before the comparison, so the key matches whatever alpha the
      // source pixel holds. Written pixels then have a top byte of 0.
      uint32_t v = *sc.Px(sxx, syy) & 0xFFFFFF;
      if (v == key) continue;
      *c.Px(tx, ty) = c.mono ? MonoOf(v) : v;
    }
  }
  c.Touch(p0.x, p0.y, p0.x + dw, p0.y + dh);
  return TRUE;
}

// Blends the source over the destination, with one constant alpha and optionally the alpha in each
// source pixel. A source rectangle reaching outside the source fails the call instead of being
// clipped, so the pixel loop reads the source without bounds checks.
BOOL WINAPI AlphaBlend(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                       BLENDFUNCTION bf) {
  Lock lock(Mutex());
  DC* d = GetDC(dst);
  DC* s = GetDC(src);
  if (!d || !s || w < 0 || h < 0 || sw < 0 || sh < 0 || bf.BlendOp != AC_SRC_OVER) return FALSE;
  POINT p0 = ToDevice(d, x, y), p1 = ToDevice(d, x + w, y + h);
  int dw = p1.x - p0.x, dh = p1.y - p0.y;
  if (dw <= 0 || dh <= 0) return TRUE;
  POINT q0 = ToDevice(s, sx, sy), q1 = ToDevice(s, sx + sw, sy + sh);
  Canvas sc;
  if (!MakeCanvas(s, &sc)) return FALSE;
  // The source rectangle must lie inside the source.
  if (q0.x < -sc.ox || q0.y < -sc.oy || q1.x > sc.buf.width - sc.ox || q1.y > sc.buf.height - sc.oy) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Canvas c;
  if (!MakeCanvas(d, &c)) return TRUE;
  int qw = q1.x - q0.x, qh = q1.y - q0.y;
  uint32_t sca = bf.SourceConstantAlpha;
  bool perPixel = bf.AlphaFormat & AC_SRC_ALPHA;
  for (int yy = 0; yy < dh; ++yy) {
    int ty = p0.y + yy;
    int syy = q0.y + static_cast<int>((yy + 0.5) * qh / dh);
    for (int xx = 0; xx < dw; ++xx) {
      int tx = p0.x + xx;
      if (!c.Visible(tx, ty)) continue;
      int sxx = q0.x + static_cast<int>((xx + 0.5) * qw / dw);
      uint32_t S = *sc.Px(sxx, syy);
      uint32_t* D = c.Px(tx, ty);
      uint32_t out = 0;
      // The effective alpha is the pixel's own alpha scaled by the constant one; it weights just
      // the destination, as the colours of such a source are already multiplied by their alpha.
      uint32_t sa = perPixel ? (S >> 24) * sca / 255 : sca;
      for (int sh2 = 0; sh2 < 32; sh2 += 8) {
        uint32_t sv = (S >> sh2) & 0xFF, dv = (*D >> sh2) & 0xFF;
        uint32_t v;
        // Example with source red 128, alpha 128, constant 255 and destination red 200: 128 + (200
        // * 127 + 127) / 255 = 128 + 100 = 228. Adding 127 rounds to nearest.
        if (perPixel) v = (sv * sca + 127) / 255 + (dv * (255 - sa) + 127) / 255;
        else v = (sv * sca + dv * (255 - sca) + 127) / 255;
        // The cap matters when a source colour is larger than its alpha: a sum above 255 would
        // otherwise spill into the next channel. The loop covers the top byte too, so alpha is
        // blended like a colour.
        out |= std::min<uint32_t>(v, 255) << sh2;
      }
      *D = c.mono ? MonoOf(out) : out;
    }
  }
  c.Touch(p0.x, p0.y, p0.x + dw, p0.y + dh);
  return TRUE;
}

// Interpolates vertex colours over rectangles or triangles. Vertex indices are checked as each
// mesh entry is reached, so a bad index returns FALSE with the earlier entries already drawn.
BOOL WINAPI GradientFill(HDC dc, PTRIVERTEX v, ULONG nv, PVOID mesh, ULONG nm, ULONG mode) {
  Lock lock(Mutex());
  DC* d = GetDC(dc);
  if (!d || !v || !mesh) return FALSE;
  Canvas c;
  if (!MakeCanvas(d, &c)) return TRUE;
  auto put = [&](int x, int y, double r, double g, double b) {
    if (!c.Visible(x, y)) return;
    // Vertex channels have 16 bits and lose their low byte: 0x8000 becomes 0x80. Clamping comes
    // first because converting a negative double to an unsigned integer is undefined.
    uint32_t px = (static_cast<uint32_t>(std::clamp(r, 0.0, 65535.0)) >> 8 << 16) |
                  (static_cast<uint32_t>(std::clamp(g, 0.0, 65535.0)) >> 8 << 8) |
                  (static_cast<uint32_t>(std::clamp(b, 0.0, 65535.0)) >> 8);
    *c.Px(x, y) = c.mono ? MonoOf(px) : px;
  };
  if (mode == GRADIENT_FILL_RECT_H || mode == GRADIENT_FILL_RECT_V) {
    auto* rects = static_cast<GRADIENT_RECT*>(mesh);
    for (ULONG i = 0; i < nm; ++i) {
      if (rects[i].UpperLeft >= nv || rects[i].LowerRight >= nv) return FALSE;
      TRIVERTEX a = v[rects[i].UpperLeft], b = v[rects[i].LowerRight];
      POINT pa = ToDevice(d, a.x, a.y), pb = ToDevice(d, b.x, b.y);
      // Corners may come in either order. The colours are swapped along with them only on the axis
      // of the gradient, so that each colour stays at its own end.
      if (pa.x > pb.x) {
        std::swap(pa.x, pb.x);
        if (mode == GRADIENT_FILL_RECT_H) std::swap(a, b);
      }
      if (pa.y > pb.y) {
        std::swap(pa.y, pb.y);
        if (mode == GRADIENT_FILL_RECT_V) std::swap(a, b);
      }
      int len = mode == GRADIENT_FILL_RECT_H ? pb.x - pa.x : pb.y - pa.y;
      if (len <= 0) continue;
      for (int y = pa.y; y < pb.y; ++y)
        for (int x = pa.x; x < pb.x; ++x) {
          // t runs from 0 to (len - 1) / len, so with len = 4 the steps are 0, 0.25, 0.5 and 0.75:
          // the first colour is reached exactly, the second is not.
          double t = (mode == GRADIENT_FILL_RECT_H ? x - pa.x : y - pa.y) / static_cast<double>(len);
          put(x, y, a.Red + (b.Red - a.Red) * t, a.Green + (b.Green - a.Green) * t, a.Blue + (b.Blue - a.Blue) * t);
        }
      c.Touch(pa.x, pa.y, pb.x, pb.y);
    }
    return TRUE;
  }
  if (mode != GRADIENT_FILL_TRIANGLE) return FALSE;
  auto* tris = static_cast<GRADIENT_TRIANGLE*>(mesh);
  for (ULONG i = 0; i < nm; ++i) {
    if (tris[i].Vertex1 >= nv || tris[i].Vertex2 >= nv || tris[i].Vertex3 >= nv) return FALSE;
    TRIVERTEX t[3] = {v[tris[i].Vertex1], v[tris[i].Vertex2], v[tris[i].Vertex3]};
    POINT p[3];
    for (int k = 0; k < 3; ++k) p[k] = ToDevice(d, t[k].x, t[k].y);
    // Twice the signed area of the triangle. It is 0 when the points lie on one line, and such a
    // triangle is skipped because the weights below divide by it.
    double den = static_cast<double>(p[1].y - p[2].y) * (p[0].x - p[2].x) + static_cast<double>(p[2].x - p[1].x) * (p[0].y - p[2].y);
    if (den == 0) continue;
    SpanSet s;
    PolygonSpans({{p[0], p[1], p[2]}}, ALTERNATE, &s);
    s.Normalize();
    for (auto& row : s.Rows())
      for (auto& sp : row.spans)
        for (int x = sp.first; x < sp.second; ++x) {
          double px = x + 0.5, py = row.y + 0.5;
          // Weights of the three vertices at the pixel's centre: at p[0] they are 1, 0 and 0, and
          // they add up to 1 everywhere. A centre slightly outside an edge gives a small negative
          // weight, which the clamp in put absorbs.
          double w0 = ((p[1].y - p[2].y) * (px - p[2].x) + (p[2].x - p[1].x) * (py - p[2].y)) / den;
          double w1 = ((p[2].y - p[0].y) * (px - p[2].x) + (p[0].x - p[2].x) * (py - p[2].y)) / den;
          double w2 = 1 - w0 - w1;
          put(x, row.y, t[0].Red * w0 + t[1].Red * w1 + t[2].Red * w2,
              t[0].Green * w0 + t[1].Green * w1 + t[2].Green * w2, t[0].Blue * w0 + t[1].Blue * w1 + t[2].Blue * w2);
          c.Touch(x, row.y, x + 1, row.y + 1);
        }
  }
  return TRUE;
}

// Converts the DIB to 32-bit pixels, wraps them in a temporary memory DC and lets StretchBlt do
// the clipping, scaling and raster operation. The source row is turned to count from the top: in a
// bottom-up DIB 100 rows high, sy = 10 with sh = 20 becomes 70.
int WINAPI StretchDIBits(HDC dc, int x, int y, int w, int h, int sx, int sy, int sw, int sh, const void* bits,
                         const BITMAPINFO* info, UINT usage, DWORD rop) {
  std::vector<uint32_t> px;
  int bw, bh;
  if (!DibToPixels(info, bits, 0, 0, &px, &bw, &bh)) return 0;
  // Source y counts from the bottom for bottom-up DIBs.
  if (info->bmiHeader.biHeight > 0) sy = bh - sy - sh;
  HDC mem = CreateCompatibleDC(dc);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = bw;
  // A negative height makes the section top-down, matching the order of the converted rows.
  bi.bmiHeader.biHeight = -bh;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* dst = nullptr;
  HBITMAP bm = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &dst, nullptr, 0);
  if (!bm) {
    DeleteDC(mem);
    return 0;
  }
  // At 32 bits a row needs no padding, so the pixels can be copied in one block.
  std::memcpy(dst, px.data(), px.size() * 4);
  HGDIOBJ old = SelectObject(mem, bm);
  BOOL ok = StretchBlt(dc, x, y, w, h, mem, sx, sy, sw, sh, rop);
  // The old bitmap goes back first, because GDI does not delete a bitmap that is still selected
  // into a DC.
  SelectObject(mem, old);
  DeleteObject(bm);
  DeleteDC(mem);
  (void)usage;
  return ok ? std::abs(h) : 0;
}

// A one-to-one StretchDIBits: w and h serve as both the source and the destination size. On
// success the caller's own line count is returned.
int WINAPI SetDIBitsToDevice(HDC dc, int x, int y, DWORD w, DWORD h, int sx, int sy, UINT, UINT lines,
                             const void* bits, const BITMAPINFO* info, UINT usage) {
  if (!StretchDIBits(dc, x, y, static_cast<int>(w), static_cast<int>(h), sx, sy, static_cast<int>(w),
                     static_cast<int>(h), bits, info, usage, SRCCOPY))
    return 0;
  return static_cast<int>(lines);
}

// Scrolls within the scroll rectangle, or the clip box if none is given, cut down by clip. Pixels
// are neither read from nor written outside that limit.
BOOL WINAPI ScrollDC(HDC dc, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update, LPRECT updateRect) {
  Lock lock(Mutex());
  DC* d = GetDC(dc);
  if (!d) return FALSE;
  RECT area;
  if (scroll) area = *scroll;
  else GetClipBox(dc, &area);
  RECT lim = area;
  if (clip) IntersectRect(&lim, &area, clip);
  // Copy what stays visible, then report what was uncovered.
  RECT srcArea = lim;
  RECT dstArea;
  OffsetRect(&srcArea, 0, 0);
  RECT moved = lim;
  OffsetRect(&moved, dx, dy);
  // With a limit of rows 0..100 and dy = -10, the moved rectangle is -10..90 and the part kept is
  // 0..90, copied from 10..100.
  IntersectRect(&dstArea, &moved, &lim);
  if (!IsRectEmpty(&dstArea)) {
    int w = dstArea.right - dstArea.left, h = dstArea.bottom - dstArea.top;
    // Source and destination are the same DC and usually overlap; Blit copes with this by ordering
    // the rows or by sampling first.
    Blit(d, dstArea.left, dstArea.top, w, h, d, dstArea.left - dx, dstArea.top - dy, w, h, SRCCOPY);
  }
  // What the copy did not cover must be repainted: rows 90..100 in the example above. If the
  // scroll is larger than the area, dstArea is empty and the whole limit is reported.
  Region exposed(lim);
  exposed.Subtract(dstArea);
  if (update)
    if (RegionObj* r = GetRegion(update)) r->rgn = exposed;
  if (updateRect) *updateRect = exposed.Bounds();
  return TRUE;
}
