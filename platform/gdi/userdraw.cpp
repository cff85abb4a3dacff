// The USER drawing helpers: FillRect, FrameRect, InvertRect, DrawFocusRect, DrawEdge,
// DrawFrameControl, DrawState and GrayString, in the classic look.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "gdi_internal.h"
#include "platform/winkernel.h"

using namespace platform;
using namespace platform::gdi;

namespace {

// Carries out the USER drawing calls on top of the GDI layer's device-pixel primitives. The simple
// fills look up the DC under the shared lock, turn the caller's logical rectangle into device
// pixels and paint through a Canvas, drawing nothing when MakeCanvas fails. DrawFrameControl
// builds on DrawEdge and Glyph, so it mixes logical rectangles for the first with device
// rectangles for the second. DrawState and GrayString use public GDI calls instead: images and
// grayed strings become a 1-bit mask through which a brush is painted. Whatever those two select
// or set on the caller's DC is put back before they return.
void FillDevice(DC* d, const RECT& r, const Paint& p, int rop2) {
  Canvas c;
  if (!MakeCanvas(d, &c)) return;
  FillRectDevice(c, r, p, rop2);
}

Paint Solid(uint32_t px) {
  Paint p;
  p.color = px;
  return p;
}

// Takes device pixels and a COLOR_ index rather than an RGB value, so callers must have converted
// logical rectangles first.
void FillSys(DC* d, int l, int t, int r, int b, int sys) { FillDevice(d, RECT{l, t, r, b}, Solid(SysPixel(sys)), R2_COPYPEN); }

}  // namespace

// Returns 1 once the DC and the rectangle are accepted, even if no canvas could be made, because
// FillDevice reports nothing back. The same device rectangle and paint also go to KeepPrintFill,
// which the other helpers here do not call.
int WINAPI FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  Lock lock(Mutex());
  DC* d = GetDC(dc);
  if (!d || !rect) return 0;
  Paint p = BrushPaint(d, brush);
  if (p.kind == 2) p.opaque = true;
  RECT r = RectToDevice(d, rect->left, rect->top, rect->right, rect->bottom);
  FillDevice(d, r, p, R2_COPYPEN);
  KeepPrintFill(d, r, p, R2_COPYPEN);
  return 1;
}

int WINAPI FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
  Lock lock(Mutex());
  DC* d = GetDC(dc);
  if (!d || !rect) return 0;
  RECT r = RectToDevice(d, rect->left, rect->top, rect->right, rect->bottom);
  // Emptiness is tested after the conversion because the frame is one device pixel thick whatever
  // the mapping; a rectangle that comes out empty returns 0.
  if (r.right <= r.left || r.bottom <= r.top) return 0;
  Paint p = BrushPaint(d, brush);
  if (p.kind == 2) p.opaque = true;
  Canvas c;
  if (!MakeCanvas(d, &c)) return 1;
  // The two rows own the corners and the columns run between them. With device edges 0, 0, 10, 5
  // the rows are y = 0 and y = 4 over x = 0 to 9, and the columns x = 0 and x = 9 cover y = 1 to
  // 3. The size tests keep a frame one pixel high or wide from painting the same strip twice.
  FillRectDevice(c, RECT{r.left, r.top, r.right, r.top + 1}, p, R2_COPYPEN);
  if (r.bottom - r.top > 1) FillRectDevice(c, RECT{r.left, r.bottom - 1, r.right, r.bottom}, p, R2_COPYPEN);
  FillRectDevice(c, RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1}, p, R2_COPYPEN);
  if (r.right - r.left > 1) FillRectDevice(c, RECT{r.right - 1, r.top + 1, r.right, r.bottom - 1}, p, R2_COPYPEN);
  return 1;
}

BOOL WINAPI InvertRect(HDC dc, const RECT* rect) {
  Lock lock(Mutex());
  DC* d = GetDC(dc);
  if (!d || !rect) return FALSE;
  // R2_NOT flips the destination and ignores the source colour, so the 0 is a filler. A second
  // call on the same rectangle restores the pixels.
  FillDevice(d, RectToDevice(d, rect->left, rect->top, rect->right, rect->bottom), Solid(0), R2_NOT);
  return TRUE;
}

BOOL WINAPI DrawFocusRect(HDC dc, const RECT* rect) {
  Lock lock(Mutex());
  DC* d = GetDC(dc);
  if (!d || !rect) return FALSE;
  RECT r = RectToDevice(d, rect->left, rect->top, rect->right, rect->bottom);
  if (r.right <= r.left || r.bottom <= r.top) return TRUE;
  Canvas c;
  if (!MakeCanvas(d, &c)) return TRUE;
  // Every other pixel of the border, inverted: drawing it twice removes it.
  auto dot = [&](int x, int y) {
    // The parity comes from absolute device coordinates, not from the offset to the corner, so a
    // rectangle moved by one pixel gets a different set of dots. Erasing therefore needs the same
    // device position as drawing.
    if (((x + y) & 1) == 0) PlotPixel(c, x, y, 0xFFFFFF, R2_XORPEN);
  };
  // No pixel may be visited twice, since a second XOR would undo the first. The rows take the
  // corners, the sides start one row in, and the size tests drop the second row or column when it
  // would coincide with the first. For edges 0, 0, 4, 3 the dots are x = 0 and 2 in rows 0 and 2,
  // and x = 3 in row 1.
  for (int x = r.left; x < r.right; ++x) dot(x, r.top);
  if (r.bottom - r.top > 1)
    for (int x = r.left; x < r.right; ++x) dot(x, r.bottom - 1);
  for (int y = r.top + 1; y < r.bottom - 1; ++y) {
    dot(r.left, y);
    if (r.right - r.left > 1) dot(r.right - 1, y);
  }
  return TRUE;
}

namespace {

// One ring of an edge: top-left colour then bottom-right colour.
void EdgeRing(DC* d, const RECT& r, int tl, int br, UINT flags) {
  if (r.right - r.left <= 0 || r.bottom - r.top <= 0) return;
  // The right and bottom strips own the two shared corners, so the top and left strips stop one
  // pixel short, but only where that neighbour is drawn. For edges 0, 0, 10, 5 with all four
  // sides, the top covers x = 0 to 8, the left y = 0 to 3, and the other two run their full length
  // in the br colour.
  if (flags & BF_TOP) FillSys(d, r.left, r.top, r.right - ((flags & BF_RIGHT) ? 1 : 0), r.top + 1, tl);
  if (flags & BF_LEFT) FillSys(d, r.left, r.top, r.left + 1, r.bottom - ((flags & BF_BOTTOM) ? 1 : 0), tl);
  if (flags & BF_RIGHT) FillSys(d, r.right - 1, r.top, r.right, r.bottom, br);
  if (flags & BF_BOTTOM) FillSys(d, r.left, r.bottom - 1, r.right, r.bottom, br);
}

}  // namespace

BOOL WINAPI DrawEdge(HDC dc, LPRECT rect, UINT edge, UINT flags) {
  Lock lock(Mutex());
  DC* d = GetDC(dc);
  if (!d || !rect) return FALSE;
  RECT r = RectToDevice(d, rect->left, rect->top, rect->right, rect->bottom);
  UINT outer = edge & BDR_OUTER, inner = edge & BDR_INNER;
  // Picks the two colours of a ring. BF_MONO wins over BF_FLAT, and both win over the raised and
  // sunken bits. BF_SOFT swaps the two light colours of raised rings and leaves sunken ones alone.
  // EDGE_RAISED without it gives 3DLIGHT and 3DDKSHADOW outside, then BTNHIGHLIGHT and BTNSHADOW
  // inside.
  auto colors = [&](bool outerRing, UINT bits, int* tl, int* br) {
    if (flags & BF_MONO) {
      *tl = *br = COLOR_WINDOWFRAME;
      return;
    }
    if (flags & BF_FLAT) {
      *tl = *br = outerRing ? COLOR_BTNSHADOW : COLOR_BTNFACE;
      return;
    }
    bool raised = outerRing ? (bits & BDR_RAISEDOUTER) : (bits & BDR_RAISEDINNER);
    bool soft = flags & BF_SOFT;
    if (outerRing) {
      *tl = raised ? (soft ? COLOR_BTNHIGHLIGHT : COLOR_3DLIGHT) : COLOR_BTNSHADOW;
      *br = raised ? COLOR_3DDKSHADOW : COLOR_BTNHIGHLIGHT;
    } else {
      *tl = raised ? (soft ? COLOR_3DLIGHT : COLOR_BTNHIGHLIGHT) : COLOR_3DDKSHADOW;
      *br = raised ? COLOR_BTNSHADOW : COLOR_3DLIGHT;
    }
  };
  int tl, br;
  if (flags & BF_DIAGONAL) {
    // Diagonal edges: one line from corner to corner.
    colors(true, outer ? outer : inner, &tl, &br);
    // This line goes through the public calls on dc, so it uses the logical rect and not r. LineTo
    // leaves out its end point, which is why the target lies one step past the top right corner.
    // The pen must be deselected before it is deleted, and the caller's current position is put
    // back. BF_MIDDLE and BF_ADJUST play no part in this branch.
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(br));
    HGDIOBJ old = SelectObject(dc, pen);
    POINT prev;
    MoveToEx(dc, rect->left, rect->bottom - 1, &prev);
    LineTo(dc, rect->right, rect->top - 1);
    SelectObject(dc, old);
    MoveToEx(dc, prev.x, prev.y, nullptr);
    DeleteObject(pen);
    return TRUE;
  }
  if (outer) {
    colors(true, outer, &tl, &br);
    EdgeRing(d, r, tl, br, flags);
    // A side moves inward only if it was drawn, so the inner ring, the middle and the adjusted
    // rectangle all start right beside the strips that exist.
    if (flags & BF_LEFT) r.left++;
    if (flags & BF_TOP) r.top++;
    if (flags & BF_RIGHT) r.right--;
    if (flags & BF_BOTTOM) r.bottom--;
  }
  if (inner) {
    colors(false, inner, &tl, &br);
    EdgeRing(d, r, tl, br, flags);
    if (flags & BF_LEFT) r.left++;
    if (flags & BF_TOP) r.top++;
    if (flags & BF_RIGHT) r.right--;
    if (flags & BF_BOTTOM) r.bottom--;
  }
  if (flags & BF_MIDDLE) FillSys(d, r.left, r.top, r.right, r.bottom, (flags & BF_MONO) ? COLOR_WINDOW : COLOR_BTNFACE);
  // r now holds what is left inside the rings, in device pixels, and goes back to the caller in
  // logical units. Without BF_ADJUST the caller's rectangle stays untouched.
  if (flags & BF_ADJUST) {
    POINT a = ToLogical(d, r.left, r.top), b = ToLogical(d, r.right, r.bottom);
    *rect = RECT{a.x, a.y, b.x, b.y};
  }
  return TRUE;
}

namespace {

// Glyphs drawn inside a square box of size s at (x, y), in the given system colour.
void Glyph(DC* d, int kind, RECT box, int sys) {
  // The box is in device pixels. Glyphs are centred in it and sized from its shorter side; a side
  // of 2 or less draws nothing.
  int w = box.right - box.left, h = box.bottom - box.top;
  int s = std::min(w, h);
  if (s <= 2) return;
  int cx = box.left + w / 2, cy = box.top + h / 2;
  Canvas c;
  if (!MakeCanvas(d, &c)) return;
  uint32_t col = SysPixel(sys);
  auto px = [&](int x, int y) { PlotPixel(c, x, y, col, R2_COPYPEN); };
  int g = std::max(3, s * 3 / 8);  // glyph half size
  switch (kind) {
    case 0: {  // close: an X two pixels thick
      // Both strokes cover the same 2a rows, cy - a to cy + a - 1, which is why the rising one
      // uses cy - i - 1. A side of 12 gives a = 4: eight rows, each stroke two pixels wide.
      int a = std::max(2, s / 3);
      for (int i = -a; i < a; ++i) {
        px(cx + i, cy + i);
        px(cx + i + 1, cy + i);
        px(cx + i, cy - i - 1);
        px(cx + i + 1, cy - i - 1);
      }
      break;
    }
    case 1: {  // minimise: a bar at the bottom
      int a = std::max(2, s / 3);
      for (int x = cx - a; x < cx + a - 1; ++x) {
        px(x, cy + a - 1);
        px(x, cy + a);
      }
      break;
    }
    case 2: {  // maximise: a box with a thick top
      int a = std::max(2, s / 3);
      for (int x = cx - a; x <= cx + a; ++x) {
        px(x, cy - a);
        px(x, cy - a + 1);
        px(x, cy + a);
      }
      for (int y = cy - a; y <= cy + a; ++y) {
        px(cx - a, y);
        px(cx + a, y);
      }
      break;
    }
    case 3: {  // restore: two overlapping boxes
      int a = std::max(2, s / 4);
      for (int k = 0; k < 2; ++k) {
        // k = 0 is the upper right box and k = 1 the lower left one, two pixels to the left and
        // two down. The final - 1 centres the pair as a whole.
        int ox = cx - a + (k ? 0 : 2) - 1, oy = cy - a + (k ? 2 : 0) - 1;
        for (int x = ox; x <= ox + 2 * a; ++x) {
          px(x, oy);
          px(x, oy + 1);
          px(x, oy + 2 * a);
        }
        for (int y = oy; y <= oy + 2 * a; ++y) {
          px(ox, y);
          px(ox + 2 * a, y);
        }
      }
      break;
    }
    case 10:
    case 11:
    case 12:
    case 13: {  // arrows: up, down, left, right
      // Row i, counted from the tip, is 2i + 1 pixels wide. A side of 12 gives n = 3 and rows of
      // 1, 3 and 5 pixels; the four kinds differ just in the axis and the direction in which i
      // runs.
      int n = std::max(2, s / 4);
      for (int i = 0; i < n; ++i)
        for (int j = -i; j <= i; ++j) {
          switch (kind) {
            case 10: px(cx + j, cy - n / 2 + i); break;
            case 11: px(cx + j, cy + n / 2 - i); break;
            case 12: px(cx - n / 2 + i, cy + j); break;
            case 13: px(cx + n / 2 - i, cy + j); break;
          }
        }
      break;
    }
    case 20: {  // check mark
      // A short falling arm of a columns meets a rising arm of 2a + 1 columns, both three pixels
      // tall. A 13-pixel check box leaves an inner box of 9, so g = 3 and a = 2: two columns down,
      // then five up.
      int a = std::max(2, g - 1);
      for (int i = 0; i < a; ++i)
        for (int t = 0; t < 3; ++t) px(cx - a + i, cy - 1 + i + t - a / 2);
      for (int i = 0; i <= 2 * a; ++i)
        for (int t = 0; t < 3; ++t) px(cx + i - 1, cy + a - 1 - i + t - a / 2);
      break;
    }
    case 21: {  // bullet
      SpanSet sp;
      // Here g is the full width of the dot, since g / 2 and (g + 1) / 2 add up to g for odd sizes
      // too: g = 3 spans cx - 1 to cx + 2.
      EllipseSpans(cx - g / 2, cy - g / 2, cx + (g + 1) / 2, cy + (g + 1) / 2, &sp);
      Paint p;
      p.color = col;
      sp.Paint(c, p, R2_COPYPEN);
      break;
    }
  }
}

}  // namespace

BOOL WINAPI DrawFrameControl(HDC dc, LPRECT rect, UINT type, UINT state) {
  if (!rect) return FALSE;
  // The lock stays held while DrawEdge takes it again, so Mutex() has to allow re-entry from the
  // same thread.
  Lock lock(Mutex());
  DC* d = GetDC(dc);
  if (!d) return FALSE;
  RECT r = *rect;
  bool pushed = state & DFCS_PUSHED, flat = state & DFCS_FLAT, inactive = state & DFCS_INACTIVE;
  auto button = [&](RECT box) {
    UINT edge = pushed ? EDGE_SUNKEN : EDGE_RAISED;
    DrawEdge(dc, &box, edge, BF_RECT | BF_MIDDLE | BF_SOFT | (flat ? BF_FLAT : 0));
  };
  // Turns the logical control rectangle into the device box for Glyph. The 2 pixels taken off are
  // the two rings DrawEdge has drawn, and a pushed button moves its glyph by shift.
  auto inner = [&](RECT box, int shift) {
    RECT i = RectToDevice(d, box.left, box.top, box.right, box.bottom);
    InflateRect(&i, -2, -2);
    if (pushed) OffsetRect(&i, shift, shift);
    return i;
  };
  auto glyph = [&](int kind, RECT box) {
    if (inactive) {
      RECT b = box;
      OffsetRect(&b, 1, 1);
      // The highlight copy must come first, so that the gray glyph covers it where they overlap
      // and a light rim remains at the lower right.
      Glyph(d, kind, b, COLOR_BTNHIGHLIGHT);
      Glyph(d, kind, box, COLOR_GRAYTEXT);
    } else {
      Glyph(d, kind, box, COLOR_BTNTEXT);
    }
  };
  switch (type) {
    case DFC_CAPTION: {
      button(r);
      int k = 0;
      switch (state & 0xFF) {
        case DFCS_CAPTIONCLOSE: k = 0; break;
        case DFCS_CAPTIONMIN: k = 1; break;
        case DFCS_CAPTIONMAX: k = 2; break;
        case DFCS_CAPTIONRESTORE: k = 3; break;
        default: k = 0; break;
      }
      glyph(k, inner(r, 1));
      return TRUE;
    }
    case DFC_SCROLL: {
      UINT part = state & 0xFF;
      if (part == DFCS_SCROLLSIZEGRIP || part == DFCS_SCROLLSIZEGRIPRIGHT) {
        RECT dr = RectToDevice(d, r.left, r.top, r.right, r.bottom);
        FillSys(d, dr.left, dr.top, dr.right, dr.bottom, COLOR_BTNFACE);
        Canvas c;
        if (MakeCanvas(d, &c)) {
          int n = std::min(dr.right - dr.left, dr.bottom - dr.top);
          // Each groove is a diagonal from the right edge down to the bottom edge, one highlight
          // pixel above two shadow pixels, and grooves lie 4 pixels apart. With n = 13, k takes 0,
          // 4 and 8, which gives three grooves.
          for (int k = 0; k + 3 < n; k += 4)
            for (int i = 0; i < n - k; ++i) {
              PlotPixel(c, dr.right - 1 - i, dr.bottom - n + k + i, SysPixel(COLOR_BTNHIGHLIGHT), R2_COPYPEN);
              PlotPixel(c, dr.right - 1 - i, dr.bottom - n + k + i + 1, SysPixel(COLOR_BTNSHADOW), R2_COPYPEN);
              PlotPixel(c, dr.right - 1 - i, dr.bottom - n + k + i + 2, SysPixel(COLOR_BTNSHADOW), R2_COPYPEN);
            }
        }
        return TRUE;
      }
      button(r);
      int k = 10;
      if (part == DFCS_SCROLLDOWN || part == DFCS_SCROLLCOMBOBOX) k = 11;
      else if (part == DFCS_SCROLLLEFT) k = 12;
      else if (part == DFCS_SCROLLRIGHT) k = 13;
      glyph(k, inner(r, 1));
      return TRUE;
    }
    case DFC_MENU:
    case DFC_POPUPMENU: {
      // Menu marks are drawn without a button or background, so whatever is already in the DC
      // shows around them.
      RECT dr = RectToDevice(d, r.left, r.top, r.right, r.bottom);
      UINT part = state & 0xFF;
      int k = part == DFCS_MENUCHECK ? 20 : part == DFCS_MENUBULLET ? 21 : 13;
      Glyph(d, k, dr, COLOR_MENUTEXT);
      return TRUE;
    }
    case DFC_BUTTON: {
      UINT part = state & 0xFF;
      RECT dr = RectToDevice(d, r.left, r.top, r.right, r.bottom);
      if (part & DFCS_BUTTONPUSH) {
        button(r);
        return TRUE;
      }
      int s = std::min(dr.right - dr.left, dr.bottom - dr.top);
      // The mark is a square at the left edge, centred vertically. A rectangle 13 wide and 20 high
      // gives s = 13 and a top offset of 3.
      RECT box{dr.left, dr.top + (dr.bottom - dr.top - s) / 2, dr.left + s, dr.top + (dr.bottom - dr.top - s) / 2 + s};
      if (part & (DFCS_BUTTONRADIO | DFCS_BUTTONRADIOIMAGE | DFCS_BUTTONRADIOMASK)) {
        Canvas c;
        if (!MakeCanvas(d, &c)) return TRUE;
        SpanSet outer, in1, in2;
        EllipseSpans(box.left, box.top, box.right, box.bottom, &outer);
        EllipseSpans(box.left + 1, box.top + 1, box.right - 1, box.bottom - 1, &in1);
        EllipseSpans(box.left + 2, box.top + 2, box.right - 2, box.bottom - 2, &in2);
        // Subtract changes the set it is called on, so the rings are cut from copies and in1 can
        // still be taken from outer afterwards. Each ring is one ellipse minus the next smaller
        // one.
        SpanSet ring1 = outer, ring2 = in1;
        ring1.Subtract(in1);
        ring2.Subtract(in2);
        ring1.Paint(c, Solid(SysPixel(COLOR_BTNSHADOW)), R2_COPYPEN);
        ring2.Paint(c, Solid(SysPixel(COLOR_3DDKSHADOW)), R2_COPYPEN);
        in2.Paint(c, Solid(SysPixel((pushed || inactive) ? COLOR_BTNFACE : COLOR_WINDOW)), R2_COPYPEN);
        if (state & DFCS_CHECKED) {
          SpanSet dot;
          int m = s / 3;
          EllipseSpans(box.left + m, box.top + m, box.right - m, box.bottom - m, &dot);
          dot.Paint(c, Solid(SysPixel(inactive ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT)), R2_COPYPEN);
        }
        return TRUE;
      }
      // Check box.
      POINT a = ToLogical(d, box.left, box.top), b = ToLogical(d, box.right, box.bottom);
      RECT lb{a.x, a.y, b.x, b.y};
      DrawEdge(dc, &lb, EDGE_SUNKEN, BF_RECT | (flat ? BF_FLAT : 0));
      RECT in = box;
      InflateRect(&in, -2, -2);
      FillSys(d, in.left, in.top, in.right, in.bottom, (pushed || inactive) ? COLOR_BTNFACE : COLOR_WINDOW);
      if (state & DFCS_CHECKED) Glyph(d, 20, in, inactive ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
      return TRUE;
    }
    default: return FALSE;
  }
}

namespace {
// Disabled and mono images: the pixels that are black in the 1-bit shape (0 = part of the
// image) drawn embossed, in highlight one pixel down-right and then in shadow (or the
// brush for mono) in place.
void DrawShapeEmbossed(HDC dc, HDC monoDC, HBRUSH brush, int x, int y, int cx, int cy, UINT flags) {
  // A 1-bit source takes the text colour for its 0 bits and the background colour for its 1 bits.
  // Black and white make the shape arrive as pure zeros and ones, which the raster operation needs
  // to choose between brush and destination.
  COLORREF oldText = SetTextColor(dc, 0), oldBk = SetBkColor(dc, 0xFFFFFF);
  HBRUSH hi = GetSysColorBrush(COLOR_BTNHIGHLIGHT), sh = GetSysColorBrush(COLOR_BTNSHADOW);
  HGDIOBJ oldBrush = SelectObject(dc, hi);
  if (flags & DSS_DISABLED) BitBlt(dc, x + 1, y + 1, cx, cy, monoDC, 0, 0, 0x00B8074A);
  // This pass follows the offset highlight and covers it where they overlap. A null brush falls
  // back to the shadow colour even with DSS_MONO.
  SelectObject(dc, (flags & DSS_MONO) && brush ? brush : sh);
  BitBlt(dc, x, y, cx, cy, monoDC, 0, 0, 0x00B8074A);
  SelectObject(dc, oldBrush);
  SetTextColor(dc, oldText);
  SetBkColor(dc, oldBk);
}
}  // namespace

BOOL WINAPI DrawState(HDC dc, HBRUSH brush, DRAWSTATEPROC proc, LPARAM data, WPARAM wData, int x, int y, int cx,
                      int cy, UINT flags) {
  UINT type = flags & 0x0F;
  if (type == DST_TEXT || type == DST_PREFIXTEXT) {
    const char* text = reinterpret_cast<const char*>(data);
    if (!text) return FALSE;
    int len = wData ? static_cast<int>(wData) : -1;
    UINT fmt = DT_SINGLELINE | DT_NOCLIP | (type == DST_TEXT ? DT_NOPREFIX : 0) |
               ((flags & DSS_HIDEPREFIX) ? DT_HIDEPREFIX : 0);
    // A zero width or height is measured from the text, and a nonzero one is kept. A length of 0
    // in wData means the text ends at its terminator.
    if (cx == 0 || cy == 0) {
      SIZE sz{};
      GetTextExtentPoint32(dc, text, len < 0 ? static_cast<int>(std::strlen(text)) : len, &sz);
      if (!cx) cx = sz.cx;
      if (!cy) cy = sz.cy;
    }
    RECT r{x, y, x + cx, y + cy};
    int oldMode = SetBkMode(dc, TRANSPARENT);
    COLORREF old = GetTextColor(dc);
    if (flags & DSS_DISABLED) {
      RECT r2 = r;
      OffsetRect(&r2, 1, 1);
      SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
      DrawText(dc, text, len, &r2, fmt);
      SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
    } else if (flags & DSS_MONO) {
      // The lock covers just the look-up of the brush colour. An unknown brush leaves the DC's
      // text colour in use, and DSS_DISABLED takes precedence over DSS_MONO for text.
      Lock lock(Mutex());
      DC* d = GetDC(dc);
      Brush* b = GetBrush(brush);
      if (d && b) SetTextColor(dc, b->color);
    }
    DrawText(dc, text, len, &r, fmt);
    SetTextColor(dc, old);
    SetBkMode(dc, oldMode);
    return TRUE;
  }
  if (type == DST_ICON) {
    HICON icon = reinterpret_cast<HICON>(data);
    if (!(flags & (DSS_DISABLED | DSS_MONO))) return DrawIconEx(dc, x, y, icon, cx, cy, 0, nullptr, DI_NORMAL);
    // The icon's mask is its shape: 1 where it is transparent.
    ICONINFO ii{};
    if (!GetIconInfo(icon, &ii)) return FALSE;
    BITMAP info{};
    GetObject(ii.hbmMask, sizeof(info), &info);
    if (!cx) cx = info.bmWidth;
    // An icon without a colour bitmap stores two masks on top of each other in hbmMask, so its
    // real height is half: a 32 by 64 mask is a 32 by 32 icon.
    if (!cy) cy = ii.hbmColor ? info.bmHeight : info.bmHeight / 2;
    HDC maskDC = CreateCompatibleDC(dc);
    HDC monoDC = CreateCompatibleDC(dc);
    HBITMAP mono = CreateBitmap(cx, cy, 1, 1, nullptr);
    HGDIOBJ oldMask = SelectObject(maskDC, ii.hbmMask);
    HGDIOBJ oldMono = SelectObject(monoDC, mono);
    BitBlt(monoDC, 0, 0, cx, cy, maskDC, 0, 0, SRCCOPY);
    DrawShapeEmbossed(dc, monoDC, brush, x, y, cx, cy, flags);
    SelectObject(monoDC, oldMono);
    SelectObject(maskDC, oldMask);
    DeleteObject(mono);
    DeleteDC(monoDC);
    DeleteDC(maskDC);
    // GetIconInfo hands out bitmaps that the caller must delete; by now both DCs have let go of
    // them.
    if (ii.hbmMask) DeleteObject(ii.hbmMask);
    if (ii.hbmColor) DeleteObject(ii.hbmColor);
    return TRUE;
  }
  if (type == DST_BITMAP) {
    HBITMAP bm = reinterpret_cast<HBITMAP>(data);
    BITMAP info{};
    if (!GetObject(bm, sizeof(info), &info)) return FALSE;
    if (!cx) cx = info.bmWidth;
    if (!cy) cy = info.bmHeight;
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, bm);
    if (!(flags & (DSS_DISABLED | DSS_MONO))) {
      BitBlt(dc, x, y, cx, cy, mem, 0, 0, SRCCOPY);
    } else {
      // Disabled bitmaps: the non-background pixels embossed in highlight and shadow.
      HDC monoDC = CreateCompatibleDC(dc);
      HBITMAP mono = CreateBitmap(cx, cy, 1, 1, nullptr);
      HGDIOBJ oldMono = SelectObject(monoDC, mono);
      // The top left pixel decides what counts as background. In a blit from colour to 1 bit,
      // pixels equal to the source DC's background colour become 1 and the rest 0, so everything
      // unlike that corner forms the shape.
      SetBkColor(mem, GetPixel(mem, 0, 0));
      BitBlt(monoDC, 0, 0, cx, cy, mem, 0, 0, SRCCOPY);
      DrawShapeEmbossed(dc, monoDC, brush, x, y, cx, cy, flags);
      SelectObject(monoDC, oldMono);
      DeleteObject(mono);
      DeleteDC(monoDC);
    }
    // bm belongs to the caller: it is deselected here, not deleted.
    SelectObject(mem, old);
    DeleteDC(mem);
    return TRUE;
  }
  if (type == DST_COMPLEX && proc) {
    // The callback draws as if its image began at 0, 0, and RestoreDC undoes the offset with any
    // DC state the callback left changed.
    int saved = SaveDC(dc);
    OffsetViewportOrgEx(dc, x, y, nullptr);
    BOOL r = proc(dc, data, wData, cx, cy);
    RestoreDC(dc, saved);
    return r;
  }
  return FALSE;
}

BOOL WINAPI GrayString(HDC dc, HBRUSH brush, GRAYSTRINGPROC proc, LPARAM data, int count, int x, int y, int cx,
                       int cy) {
  // With a procedure, data is its private argument and must not be read as text. Its size is not
  // measured either, so a zero cx or cy then ends in the early TRUE below.
  const char* text = proc ? nullptr : reinterpret_cast<const char*>(data);
  if (!proc && !text) return FALSE;
  if (text && count <= 0) count = static_cast<int>(std::strlen(text));
  if (text && (cx == 0 || cy == 0)) {
    SIZE sz{};
    GetTextExtentPoint32(dc, text, count, &sz);
    if (!cx) cx = sz.cx;
    if (!cy) cy = sz.cy;
  }
  if (cx <= 0 || cy <= 0) return TRUE;
  // The text or the procedure's drawing in black on white, in the DC's font ...
  HDC mem = CreateCompatibleDC(dc);
  HBITMAP picture = CreateCompatibleBitmap(dc, cx, cy);
  HGDIOBJ oldPicture = SelectObject(mem, picture);
  HGDIOBJ oldFont = SelectObject(mem, GetCurrentObject(dc, OBJ_FONT));
  PatBlt(mem, 0, 0, cx, cy, WHITENESS);
  SetTextColor(mem, 0);
  SetBkMode(mem, TRANSPARENT);
  BOOL drawn = proc ? proc(mem, data, count) : TextOut(mem, 0, 0, text, count);
  if (drawn) {
    // ... as a mask whose set pixels take the brush, the others keep the destination.
    HDC maskDC = CreateCompatibleDC(dc);
    HBITMAP mask = CreateBitmap(cx, cy, 1, 1, nullptr);
    HGDIOBJ oldMask = SelectObject(maskDC, mask);
    // White turns into 1 in the mask and every other shade into 0, so softened edges of the glyphs
    // count as text and get the full brush colour.
    SetBkColor(mem, 0xFFFFFF);
    BitBlt(maskDC, 0, 0, cx, cy, mem, 0, 0, SRCCOPY);
    COLORREF oldText = SetTextColor(dc, 0), oldBk = SetBkColor(dc, 0xFFFFFF);
    HGDIOBJ oldBrush = SelectObject(dc, brush ? brush : GetSysColorBrush(COLOR_GRAYTEXT));
    BitBlt(dc, x, y, cx, cy, maskDC, 0, 0, 0x00B8074A);
    SelectObject(dc, oldBrush);
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBk);
    SelectObject(maskDC, oldMask);
    DeleteObject(mask);
    DeleteDC(maskDC);
  }
  SelectObject(mem, oldFont);
  SelectObject(mem, oldPicture);
  DeleteObject(picture);
  DeleteDC(mem);
  return drawn;
}
