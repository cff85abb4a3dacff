// ChooseColor: the colour dialog with its 48 basic colours, 16 custom colours and, when
// opened fully, the hue and saturation spectrum, the luminosity bar and the HSL and RGB
// fields. Hue, saturation and luminosity run from 0 to 240, as in the Windows dialog.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "commdlg_internal.h"
#include "ctl_internal.h"
#include "platform/wingdi.h"

namespace platform::ctl::cdlg {
namespace {

// Control ids of the colour dialog's template.
constexpr int kLumScroll = 702;
// ColorTemplate and ColorDialog share these numbers. A caller's own template has to use them too,
// because the dialog finds its controls by id.
constexpr int kHue = 703;
constexpr int kSat = 704;
constexpr int kLum = 705;
constexpr int kRed = 706;
constexpr int kGreen = 707;
constexpr int kBlue = 708;
constexpr int kCurrent = 709;
constexpr int kRainbow = 710;
constexpr int kAdd = 712;
constexpr int kSolid = 713;
constexpr int kMix = 719;
constexpr int kBox1 = 720;
constexpr int kCustom1 = 721;
constexpr int kHueAccel = 723;
constexpr int kSatAccel = 724;
constexpr int kLumAccel = 725;
constexpr int kRedAccel = 726;
constexpr int kGreenAccel = 727;
constexpr int kBlueAccel = 728;
constexpr int kSolidLeft = 730;
constexpr int kSolidRight = 731;

// Divisible by 6 and 12, so the sectors of the colour circle (40 steps each) and the rounding
// terms are exact.
constexpr int kHlsMax = 240;
constexpr int kRgbMax = 255;
// Works out to 160, the hue reported for greys, which have none of their own.
constexpr int kUndefinedHue = kHlsMax * 2 / 3;

// Shown in this order, eight to a row. FindBasic returns the first match, so RGB(64, 0, 64), which
// occurs twice, is found at index 38.
const COLORREF kBasic[48] = {
    RGB(255, 128, 128), RGB(255, 255, 128), RGB(128, 255, 128), RGB(0, 255, 128),
    RGB(128, 255, 255), RGB(0, 128, 255),   RGB(255, 128, 192), RGB(255, 128, 255),
    RGB(255, 0, 0),     RGB(255, 255, 0),   RGB(128, 255, 0),   RGB(0, 255, 64),
    RGB(0, 255, 255),   RGB(0, 128, 192),   RGB(128, 128, 192), RGB(255, 0, 255),
    RGB(128, 64, 64),   RGB(255, 128, 64),  RGB(0, 255, 0),     RGB(0, 128, 128),
    RGB(0, 64, 128),    RGB(128, 128, 255), RGB(128, 0, 64),    RGB(255, 0, 128),
    RGB(128, 0, 0),     RGB(255, 128, 0),   RGB(0, 128, 0),     RGB(0, 128, 64),
    RGB(0, 0, 255),     RGB(0, 0, 160),     RGB(128, 0, 128),   RGB(128, 0, 255),
    RGB(64, 0, 0),      RGB(128, 64, 0),    RGB(0, 64, 0),      RGB(0, 64, 64),
    RGB(0, 0, 128),     RGB(0, 0, 64),      RGB(64, 0, 64),     RGB(64, 0, 128),
    RGB(0, 0, 0),       RGB(128, 128, 0),   RGB(128, 128, 64),  RGB(128, 128, 128),
    RGB(64, 128, 128),  RGB(192, 192, 192), RGB(64, 0, 64),     RGB(255, 255, 255),
};

// ---- Colour model ------------------------------------------------------------------------

struct Hls {
  int h = 0, l = 0, s = 0;
};

// Converts with integers, rounding to the nearest step in the hue and saturation divisions. Pure
// red has mx 255 and mn 0, so l = 61455 / 510 = 120, s = 61327 / 255 = 240 and h = 40 - 40 = 0.
Hls ToHls(COLORREF c) {
  int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
  int mx = std::max({r, g, b}), mn = std::min({r, g, b});
  Hls out;
  out.l = ((mx + mn) * kHlsMax + kRgbMax) / (2 * kRgbMax);
  // Greys leave here, because the divisions by diff below would be by zero.
  if (mx == mn) {
    out.s = 0;
    out.h = kUndefinedHue;
    return out;
  }
  int sum = mx + mn, diff = mx - mn;
  // The spread is measured against the largest one possible at this lightness. Since mx and mn
  // differ, neither divisor can be zero.
  if (out.l <= kHlsMax / 2) out.s = (diff * kHlsMax + sum / 2) / sum;
  else out.s = (diff * kHlsMax + (2 * kRgbMax - sum) / 2) / (2 * kRgbMax - sum);
  // How far each channel lies below the largest, scaled to 0..40, one sixth of the circle.
  int rd = ((mx - r) * (kHlsMax / 6) + diff / 2) / diff;
  int gd = ((mx - g) * (kHlsMax / 6) + diff / 2) / diff;
  int bd = ((mx - b) * (kHlsMax / 6) + diff / 2) / diff;
  int h;
  // The largest channel picks the base hue: red 0, green 80, blue 160. RGB(255, 0, 128) gives 20 -
  // 40 = -20, which wraps to 220 below.
  if (r == mx) h = bd - gd;
  else if (g == mx) h = kHlsMax / 3 + rd - bd;
  else h = 2 * kHlsMax / 3 + gd - rd;
  if (h < 0) h += kHlsMax;
  // Keeps the hue in 0..239, as 240 is the same point as 0.
  if (h >= kHlsMax) h -= kHlsMax;
  out.h = h;
  return out;
}

// One channel's value at a hue: it climbs from n1 to n2 over 0..40, holds n2 up to 120, falls back
// by 160 and stays at n1. FromHls passes -80..320, so a single wrap in either direction is enough.
int HueToRgb(int n1, int n2, int hue) {
  if (hue < 0) hue += kHlsMax;
  if (hue > kHlsMax) hue -= kHlsMax;
  if (hue < kHlsMax / 6) return n1 + ((n2 - n1) * hue + kHlsMax / 12) / (kHlsMax / 6);
  if (hue < kHlsMax / 2) return n2;
  if (hue < kHlsMax * 2 / 3) return n1 + ((n2 - n1) * (kHlsMax * 2 / 3 - hue) + kHlsMax / 12) / (kHlsMax / 6);
  return n1;
}

COLORREF FromHls(int h, int l, int s) {
  h = std::clamp(h, 0, kHlsMax);
  l = std::clamp(l, 0, kHlsMax);
  s = std::clamp(s, 0, kHlsMax);
  // Without saturation the hue plays no part and the channels are equal: l = 120 gives 30720 / 240
  // = 128.
  if (s == 0) {
    int v = (l * kRgbMax + kHlsMax / 2) / kHlsMax;
    return RGB(v, v, v);
  }
  // m2 is the highest and m1 the lowest channel level, still on the 0..240 scale. For h 0, l 120,
  // s 240 they are 240 and 0, which gives red 255 and the others 0.
  int m2 = l <= kHlsMax / 2 ? (l * (kHlsMax + s) + kHlsMax / 2) / kHlsMax : l + s - (l * s + kHlsMax / 2) / kHlsMax;
  int m1 = 2 * l - m2;
  auto part = [&](int hue) {
    return std::clamp((HueToRgb(m1, m2, hue) * kRgbMax + kHlsMax / 2) / kHlsMax, 0, kRgbMax);
  };
  // The three channels read the same curve a third of the circle (80) apart.
  return RGB(part(h + kHlsMax / 3), part(h), part(h - kHlsMax / 3));
}

// ---- The cell grids (basic and custom colours) ------------------------------------------

constexpr UINT kCellsSet = WM_USER + 1;     // wParam count, lParam COLORREF*: the colours
constexpr UINT kCellsSelect = WM_USER + 2;  // wParam index (-1: none)
// Answers the selected index, or -1 when no cell is selected.
constexpr UINT kCellsGetSel = WM_USER + 3;
constexpr UINT kCellsGetColor = WM_USER + 4;  // wParam index
constexpr WORD kCellsChanged = 1;             // WM_COMMAND code: a cell was chosen

// State of one grid. The selection may be empty (-1), while focus keeps a position for the arrow
// keys to start from.
struct Cells {
  std::vector<COLORREF> colors;
  int rows = 1, cols = 8;
  int selected = -1;
  int focus = 0;
  bool focused = false;
};

// Painting and hit testing both use this, so they agree. Sizes are rounded down: 203 pixels over 8
// columns gives cells of 25, and the last 3 pixels belong to no cell. Index 10 lands in column 2
// of row 1.
RECT CellRect(HWND hwnd, const Cells* c, int i) {
  RECT client;
  GetClientRect(hwnd, &client);
  int cw = std::max(1, static_cast<int>(client.right) / c->cols), ch = std::max(1, static_cast<int>(client.bottom) / c->rows);
  int col = i % c->cols, row = i / c->cols;
  return RECT{col * cw, row * ch, col * cw + cw, row * ch + ch};
}

// Ignores an index outside the grid. Selections made by the dialog pass notify as false, so they
// do not come back to it as if the user had clicked.
void SelectCell(HWND hwnd, Cells* c, int i, bool notify) {
  if (i < 0 || i >= static_cast<int>(c->colors.size())) return;
  c->selected = i;
  c->focus = i;
  InvalidateRect(hwnd, nullptr, TRUE);
  if (notify) NotifyParent(hwnd, kCellsChanged);
}

LRESULT CALLBACK CellsProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Cells* c = StateOf<Cells>(hwnd);
  switch (msg) {
    case WM_NCCREATE: {
      c = new Cells;
      // The state lives from WM_NCCREATE to WM_NCDESTROY; the cases that use c rely on arriving
      // between the two.
      SetState(hwnd, c);
      return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    case WM_NCDESTROY:
      delete c;
      SetState(hwnd, nullptr);
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case kCellsSet: {
      int n = static_cast<int>(wParam);
      const auto* p = reinterpret_cast<const COLORREF*>(lParam);
      // The colours are copied, so a later change to the caller's array shows only after another
      // kCellsSet.
      c->colors.assign(p, p + n);
      // Rounds up: 48 colours make 6 rows and 16 make 2. An empty list still counts as one row,
      // since CellRect divides by rows.
      c->rows = std::max(1, (n + c->cols - 1) / c->cols);
      if (c->selected >= n) c->selected = -1;
      c->focus = std::clamp(c->focus, 0, std::max(0, n - 1));
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case kCellsSelect:
      // The cast turns the unsigned wParam back into -1. Only the selection is cleared; focus
      // stays where it was.
      if (static_cast<int>(wParam) < 0) {
        c->selected = -1;
        InvalidateRect(hwnd, nullptr, TRUE);
      } else {
        SelectCell(hwnd, c, static_cast<int>(wParam), false);
      }
      return 0;
    case kCellsGetSel:
      return c->selected;
    case kCellsGetColor:
      // The unsigned comparison also catches a negative index, which answers CLR_INVALID.
      return static_cast<size_t>(wParam) < c->colors.size() ? c->colors[wParam] : CLR_INVALID;
    case WM_GETDLGCODE:
      // Without this the dialog manager would take the arrow keys to move between controls.
      return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      c->focused = msg == WM_SETFOCUS;
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      SetFocus(hwnd);
      POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      for (int i = 0; i < static_cast<int>(c->colors.size()); ++i) {
        RECT r = CellRect(hwnd, c, i);
        if (PtInRect(&r, pt)) {
          SelectCell(hwnd, c, i, true);
          break;
        }
      }
      return 0;
    }
    case WM_KEYDOWN: {
      int n = static_cast<int>(c->colors.size());
      if (!n) return 0;
      int f = c->focus;
      switch (wParam) {
        // Left and right wrap inside the row: from 8 left goes to 15, and from 15 right goes to 8.
        case VK_LEFT: f = f % c->cols ? f - 1 : f + c->cols - 1; break;
        case VK_RIGHT: f = f % c->cols == c->cols - 1 ? f - c->cols + 1 : f + 1; break;
        // Up and down wrap inside the column: with 48 colours, up from 3 goes to 43 and down from
        // 43 returns to 3.
        case VK_UP: f = f >= c->cols ? f - c->cols : f + (c->rows - 1) * c->cols; break;
        case VK_DOWN: f = f + c->cols < n ? f + c->cols : f % c->cols; break;
        case VK_SPACE: SelectCell(hwnd, c, f, true); return 0;
        default: return 0;
      }
      // The clamp matters when the last row is not full. Moving with the arrows selects at once
      // and tells the dialog, so the colour follows the keys.
      SelectCell(hwnd, c, std::clamp(f, 0, n - 1), true);
      return 0;
    }
    case WM_ERASEBKGND:
      // WM_PAINT covers the whole client area, so erasing first would only add flicker.
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT client;
      GetClientRect(hwnd, &client);
      FillRect(dc, &client, GetSysColorBrush(COLOR_3DFACE));
      for (int i = 0; i < static_cast<int>(c->colors.size()); ++i) {
        RECT r = CellRect(hwnd, c, i);
        RECT sw = r;
        // Leaves a margin round the swatch for the selection frame and the focus rectangle.
        InflateRect(&sw, -3, -3);
        if (i == c->selected) {
          RECT f = r;
          InflateRect(&f, -1, -1);
          FrameRect(dc, &f, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        }
        // BF_ADJUST shrinks sw to the inside of the edge, so the fill below does not paint over
        // it.
        DrawEdge(dc, &sw, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        HBRUSH b = CreateSolidBrush(c->colors[static_cast<size_t>(i)]);
        FillRect(dc, &sw, b);
        DeleteObject(b);
        if (c->focused && i == c->focus) {
          RECT f = r;
          DrawFocusRect(dc, &f);
        }
      }
      EndPaint(hwnd, &ps);
      return 0;
    }
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// ---- The spectrum and the luminosity bar -------------------------------------------------

constexpr UINT kPickSet = WM_USER + 1;  // wParam hue, lParam MAKELPARAM(sat, lum)
constexpr WORD kPickChanged = 1;        // WM_COMMAND code: the user moved the mark
// The low word is luminosity from the bar and hue from the spectrum, so the reader must know which
// control answered.
constexpr UINT kPickGet = WM_USER + 2;  // the mark: MAKELRESULT(hue or lum, sat)

// Both controls hold the full colour: the bar needs hue and saturation to paint its gradient,
// though the user moves only its luminosity.
struct Picker {
  bool lumBar = false;
  int hue = 0, sat = 0, lum = 0;
  bool tracking = false;
};

constexpr int kArrow = 8;  // the luminosity bar's pointer column

// The bar without the pointer column on its right; painting and picking both start from it.
RECT BarRect(HWND hwnd) {
  RECT r;
  GetClientRect(hwnd, &r);
  r.right = std::max(r.left, r.right - kArrow);
  return r;
}

void PaintSpectrum(HWND hwnd, HDC dc, const Picker* p) {
  RECT r;
  GetClientRect(hwnd, &r);
  int w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 2 || h <= 2) return;
  DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT);
  InflateRect(&r, -2, -2);
  w = r.right - r.left;
  h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return;
  std::vector<DWORD> px(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    // Saturation runs from 240 in the top row to 0 in the bottom one; with 101 rows, row 50 has
    // 120. The max avoids dividing by zero when there is a single row.
    int sat = kHlsMax - y * kHlsMax / std::max(1, h - 1);
    for (int x = 0; x < w; ++x) {
      int hue = x * kHlsMax / std::max(1, w - 1);
      COLORREF c = FromHls(hue, kHlsMax / 2, sat);
      // A 32-bit DIB pixel holds red in the high colour byte, while COLORREF holds it in the
      // lowest, so the channels are repacked.
      px[static_cast<size_t>(y) * w + x] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    }
  }
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = w;
  // A negative height makes the bitmap top-down, matching the row order of px.
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  SetDIBitsToDevice(dc, r.left, r.top, static_cast<DWORD>(w), static_cast<DWORD>(h), 0, 0, 0,
                    static_cast<UINT>(h), px.data(), &bi, DIB_RGB_COLORS);
  // The cross hair at the current hue and saturation.
  int cx = r.left + p->hue * (w - 1) / kHlsMax;
  // The inverse of the mapping in PickAt, so the mark appears where the user clicked, give or take
  // rounding.
  int cy = r.top + (kHlsMax - p->sat) * (h - 1) / kHlsMax;
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, cx - 9, cy, nullptr);
  // LineTo leaves out its end point, which is why the right and lower arms run to +10 to end at
  // +9. The middle stays open so the chosen colour can be seen.
  LineTo(dc, cx - 3, cy);
  MoveToEx(dc, cx + 3, cy, nullptr);
  LineTo(dc, cx + 10, cy);
  MoveToEx(dc, cx, cy - 9, nullptr);
  LineTo(dc, cx, cy - 3);
  MoveToEx(dc, cx, cy + 3, nullptr);
  LineTo(dc, cx, cy + 10);
  // The pen has to leave the device context before it can be deleted.
  SelectObject(dc, old);
  DeleteObject(pen);
}

void PaintLumBar(HWND hwnd, HDC dc, const Picker* p) {
  RECT client;
  GetClientRect(hwnd, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_3DFACE));
  RECT r = BarRect(hwnd);
  DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  int h = r.bottom - r.top;
  for (int y = 0; y < h; ++y) {
    int lum = kHlsMax - y * kHlsMax / std::max(1, h - 1);
    // Each pixel row gets the colour that picking it would give at the current hue and saturation.
    HBRUSH b = CreateSolidBrush(FromHls(p->hue, lum, p->sat));
    RECT row{r.left, r.top + y, r.right, r.top + y + 1};
    FillRect(dc, &row, b);
    DeleteObject(b);
  }
  // Places the pointer's tip on the row of the current luminosity: 240 at the top, 0 at the
  // bottom.
  int ay = r.top + (kHlsMax - p->lum) * std::max(0, h - 1) / kHlsMax;
  POINT tri[3] = {{r.right + 2, ay}, {static_cast<LONG>(client.right), ay - 4}, {static_cast<LONG>(client.right), ay + 4}};
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  Polygon(dc, tri, 3);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
}

// Turns a mouse position into new values and reports them to the dialog, which reads them back
// with kPickGet.
void PickAt(HWND hwnd, Picker* p, LPARAM lParam) {
  RECT r = p->lumBar ? BarRect(hwnd) : RECT{};
  if (!p->lumBar) GetClientRect(hwnd, &r);
  // Steps inside the sunken edge, so that the first and last painted rows give exactly 240 and 0.
  InflateRect(&r, -2, -2);
  // The coordinates are signed: during a captured drag they can be negative, and the clamps below
  // then hold the mark at the border.
  int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
  int h = std::max(1, static_cast<int>(r.bottom - r.top) - 1);
  int w = std::max(1, static_cast<int>(r.right - r.left) - 1);
  int v = kHlsMax - std::clamp((y - static_cast<int>(r.top)) * kHlsMax / h, 0, kHlsMax);
  if (p->lumBar) {
    p->lum = v;
  } else {
    p->sat = v;
    // Hue stops at 239, since 240 would be the same colour as 0.
    p->hue = std::clamp((x - static_cast<int>(r.left)) * kHlsMax / w, 0, kHlsMax - 1);
  }
  InvalidateRect(hwnd, nullptr, FALSE);
  NotifyParent(hwnd, kPickChanged);
}

LRESULT CALLBACK PickerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Picker* p = StateOf<Picker>(hwnd);
  switch (msg) {
    case WM_NCCREATE: {
      p = new Picker;
      char cls[64] = {};
      GetClassName(hwnd, cls, sizeof cls);
      // One procedure serves two classes; the name decides which, so it must match the one in
      // RegisterClasses.
      p->lumBar = std::strcmp(cls, "PlatformColorLum") == 0;
      SetState(hwnd, p);
      return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    case WM_NCDESTROY:
      delete p;
      SetState(hwnd, nullptr);
      return DefWindowProc(hwnd, msg, wParam, lParam);
    // Sets the mark without notifying, so Refresh can call it without starting a loop.
    case kPickSet:
      p->hue = static_cast<int>(wParam);
      p->sat = LOWORD(lParam);
      p->lum = HIWORD(lParam);
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case kPickGet:
      return MAKELRESULT(p->lumBar ? p->lum : p->hue, p->sat);
    case WM_LBUTTONDOWN:
      // With the mouse captured, a drag goes on outside the control and its release is not missed.
      SetCapture(hwnd);
      p->tracking = true;
      PickAt(hwnd, p, lParam);
      return 0;
    case WM_MOUSEMOVE:
      if (p->tracking) PickAt(hwnd, p, lParam);
      return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      if (p->tracking) {
        // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED straight back into this
        // case.
        p->tracking = false;
        if (GetCapture() == hwnd) ReleaseCapture();
      }
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (p->lumBar) PaintLumBar(hwnd, dc, p);
      else PaintSpectrum(hwnd, dc, p);
      EndPaint(hwnd, &ps);
      return 0;
    }
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// The current colour's swatch: a sunken frame filled with the colour in its user data.
LRESULT CALLBACK SwatchProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_USER + 1:
      // The swatch has no state object; the colour sits in this window slot, where WM_PAINT reads
      // it back.
      SetWindowLongPtr(hwnd, 0, static_cast<LONG_PTR>(wParam));
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT r;
      GetClientRect(hwnd, &r);
      DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
      HBRUSH b = CreateSolidBrush(static_cast<COLORREF>(GetWindowLongPtr(hwnd, 0)));
      FillRect(dc, &r, b);
      DeleteObject(b);
      EndPaint(hwnd, &ps);
      return 0;
    }
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// These names have to match those in ColorTemplate, or the dialog's controls cannot be created.
// The picker classes go without CS_DBLCLKS, so the second press of a quick pair still arrives as
// WM_LBUTTONDOWN and starts a drag.
void RegisterClasses() {
  RegisterControlClass("PlatformColorCells", &CellsProc, CS_DBLCLKS, 0, IDC_ARROW, nullptr);
  RegisterControlClass("PlatformColorSpectrum", &PickerProc, 0, 0, IDC_CROSS, nullptr);
  RegisterControlClass("PlatformColorLum", &PickerProc, 0, 0, IDC_ARROW, nullptr);
  RegisterControlClass("PlatformColorSwatch", &SwatchProc, 0, 0, IDC_ARROW, nullptr);
}
ControlClassRegistrar registrar(&RegisterClasses);

// ---- The dialog ----------------------------------------------------------------------------

class ColorDialog : public Dialog {
 public:
  // Only the pointer is kept: results are written into the caller's structure while the dialog
  // runs, so it must stay valid until then.
  explicit ColorDialog(LPCHOOSECOLORA cc) : cc_(cc) {}
  COLORREF color = 0;

 protected:
  BOOL OnInitDialog() override {
    colorOk_ = Registered(COLOROKSTRING);
    setRgb_ = Registered(SETRGBSTRING);
    // The high byte is masked off, since FindBasic compares whole values. Without CC_RGBINIT the
    // dialog starts at black.
    color = (cc_->Flags & CC_RGBINIT) ? (cc_->rgbResult & 0x00FFFFFF) : RGB(0, 0, 0);
    std::memcpy(custom_, cc_->lpCustColors, sizeof custom_);
    SendMessage(Item(kBox1), kCellsSet, 48, reinterpret_cast<LPARAM>(kBasic));
    SendMessage(Item(kCustom1), kCellsSet, 16, reinterpret_cast<LPARAM>(custom_));
    for (int id : {kHue, kSat, kLum, kRed, kGreen, kBlue}) SendMessage(Item(id), EM_LIMITTEXT, 3, 0);
    if (!(cc_->Flags & CC_SHOWHELP)) Show(pshHelp, false);
    if (cc_->Flags & CC_PREVENTFULLOPEN) Enable(kMix, false);
    // Measured before SetOpen can narrow the window, because this is the width it restores later.
    GetWindowRect(hwnd, &full_);
    if (HWND rainbow = Item(kRainbow)) {
      RECT rr;
      GetWindowRect(rainbow, &rr);
      // The closed dialog ends where the spectrum begins. If the template has no spectrum this
      // stays 0 and SetOpen leaves the width alone.
      collapsedWidth_ = rr.left - full_.left;
    }
    // -1 matches none of the fields, so all of them are filled.
    SetColor(color, -1);
    int basic = FindBasic(color);
    if (basic >= 0) SendMessage(Item(kBox1), kCellsSelect, static_cast<WPARAM>(basic), 0);
    SetOpen((cc_->Flags & CC_FULLOPEN) && !(cc_->Flags & CC_PREVENTFULLOPEN));
    // Comes after SetOpen, so the final width is the one centred.
    CenterOnOwner(hwnd, owner);
    if (HWND box = Item(kBox1)) {
      SetFocus(box);
      // FALSE tells the dialog manager to leave the focus where it was just put.
      return FALSE;
    }
    return TRUE;
  }

  bool OnMessage(UINT msg, WPARAM wParam, LPARAM lParam, INT_PTR* result) override {
    // The id is known only at run time, so it cannot be a switch case. The second test keeps a
    // failed registration, which gives 0, from matching message 0.
    if (msg == setRgb_ && setRgb_) {
      SetColor(static_cast<COLORREF>(lParam) & 0x00FFFFFF, -1);
      *result = TRUE;
      return true;
    }
    if (msg != WM_COMMAND) return false;
    int id = LOWORD(wParam), code = HIWORD(wParam);
    switch (id) {
      case kBox1:
      case kCustom1:
        if (code == kCellsChanged) {
          HWND cells = Item(id);
          int sel = static_cast<int>(SendMessage(cells, kCellsGetSel, 0, 0));
          if (sel >= 0) {
            // Remembers the slot that the Add button will overwrite. Choosing a basic colour later
            // does not clear it, so that colour can be put into the chosen slot.
            if (id == kCustom1) customSel_ = sel;
            // Only one of the two grids shows a selection at a time.
            SendMessage(Item(id == kBox1 ? kCustom1 : kBox1), kCellsSelect, static_cast<WPARAM>(-1), 0);
            SetColor(static_cast<COLORREF>(SendMessage(cells, kCellsGetColor, static_cast<WPARAM>(sel), 0)), -1);
          }
        }
        break;
      case kRainbow:
      case kLumScroll:
        if (code == kPickChanged) {
          LRESULT v = SendMessage(Item(id), kPickGet, 0, 0);
          Hls h = hls_;
          if (id == kRainbow) {
            h.h = LOWORD(v);
            h.s = HIWORD(v);
            // At luminosity 0 or 240 every hue is plain black or white, so a pick in the spectrum
            // would seem to do nothing; the middle value makes it visible.
            if (h.l == 0 || h.l == kHlsMax) h.l = kHlsMax / 2;
          } else {
            h.l = LOWORD(v);
          }
          SetHls(h, id);
        }
        break;
      case kHue:
      case kSat:
      case kLum:
      case kRed:
      case kGreen:
      case kBlue:
        // Changes that Refresh or FieldChanged writes into the fields are skipped; only the user's
        // typing counts.
        if (code == EN_CHANGE && !updating_) FieldChanged(id);
        break;
      case kMix:
        SetOpen(true);
        // SetOpen has just disabled the button that was pressed, so the focus needs a new place.
        if (HWND r = Item(kRainbow)) SetFocus(r);
        break;
      case kAdd: {
        // A chosen custom cell is replaced, otherwise the slots fill in turn: the first goes to 0,
        // the next to 1, and after 15 it starts again at 0.
        int slot = customSel_ >= 0 ? customSel_ : nextCustom_;
        custom_[slot] = color;
        // Copied to the caller right away, so an added colour remains even if the dialog is then
        // cancelled.
        std::memcpy(cc_->lpCustColors, custom_, sizeof custom_);
        SendMessage(Item(kCustom1), kCellsSet, 16, reinterpret_cast<LPARAM>(custom_));
        SendMessage(Item(kCustom1), kCellsSelect, static_cast<WPARAM>(slot), 0);
        // The new cell is shown as selected, but the next Add moves on to the following slot
        // unless the user picks a cell again.
        customSel_ = -1;
        nextCustom_ = (slot + 1) % 16;
        break;
      }
      case kSolid:
        break;
      case IDOK: {
        // Stored before the hook is asked, so the hook can read the colour it is to judge.
        cc_->rgbResult = color;
        // The hook may refuse the colour (non-zero answer to COLOROKSTRING).
        if (hook && hook(hwnd, colorOk_, 0, hookParam)) break;
        std::memcpy(cc_->lpCustColors, custom_, sizeof custom_);
        EndDialog(hwnd, IDOK);
        break;
      }
      case IDCANCEL:
        EndDialog(hwnd, IDCANCEL);
        break;
      case pshHelp:
        Help();
        break;
      default:
        return false;
    }
    *result = TRUE;
    (void)lParam;
    return true;
  }

 private:
  static int FindBasic(COLORREF c) {
    for (int i = 0; i < 48; ++i)
      if (kBasic[i] == c) return i;
    return -1;
  }

  // Shows or hides the right-hand part and sets the width to match. Nothing closes the dialog
  // again once it is open, so the button that opens it is disabled for good.
  void SetOpen(bool open) {
    open_ = open;
    for (int id : {kRainbow, kLumScroll, kCurrent, kSolid, kSolidLeft, kSolidRight, kHueAccel, kHue, kSatAccel, kSat,
                   kLumAccel, kLum, kRedAccel, kRed, kGreenAccel, kGreen, kBlueAccel, kBlue, kAdd})
      Show(id, open);
    if (open) Enable(kMix, false);
    if (collapsedWidth_ > 0) {
      int w = open ? full_.right - full_.left : collapsedWidth_;
      RECT now;
      GetWindowRect(hwnd, &now);
      SetWindowPos(hwnd, nullptr, 0, 0, w, now.bottom - now.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }

  // A new colour from a cell or from outside: every view follows (skip: the control the
  // user is editing).
  void SetColor(COLORREF c, int skip) {
    color = c;
    hls_ = ToHls(c);
    Refresh(skip);
  }

  // The values given are kept as they are and only the RGB colour is derived. Going through ToHls
  // would lose them for greys: hue 40 with saturation 0 would come back as 160.
  void SetHls(const Hls& h, int skip) {
    hls_ = h;
    color = FromHls(h.h, h.l, h.s);
    Refresh(skip);
  }

  void Refresh(int skip) {
    // Setting a field's text sends EN_CHANGE before the call returns; without the flag each write
    // would run FieldChanged and come back here.
    updating_ = true;
    auto put = [&](int id, int v) {
      // Rewriting the field being typed in would disturb the caret and the user's text.
      if (id == skip) return;
      SetDlgItemInt(hwnd, id, static_cast<UINT>(v), FALSE);
    };
    put(kHue, hls_.h);
    put(kSat, hls_.s);
    put(kLum, hls_.l);
    put(kRed, GetRValue(color));
    put(kGreen, GetGValue(color));
    put(kBlue, GetBValue(color));
    updating_ = false;
    SendMessage(Item(kRainbow), kPickSet, static_cast<WPARAM>(hls_.h), MAKELPARAM(hls_.s, hls_.l));
    SendMessage(Item(kLumScroll), kPickSet, static_cast<WPARAM>(hls_.h), MAKELPARAM(hls_.s, hls_.l));
    SendMessage(Item(kCurrent), WM_USER + 1, color, 0);
  }

  void FieldChanged(int id) {
    BOOL ok = FALSE;
    UINT v = GetDlgItemInt(hwnd, id, &ok, FALSE);
    // An emptied field is no number; the colour stays as it was until a digit is typed.
    if (!ok) return;
    bool rgb = id == kRed || id == kGreen || id == kBlue;
    int limit = rgb ? kRgbMax : (id == kHue ? kHlsMax - 1 : kHlsMax);
    if (static_cast<int>(v) > limit) {
      // A value over the limit is corrected in the field itself, as Refresh will skip it: 300
      // typed for red becomes 255.
      v = static_cast<UINT>(limit);
      updating_ = true;
      SetDlgItemInt(hwnd, id, v, FALSE);
      updating_ = false;
    }
    int n = static_cast<int>(v);
    if (rgb) {
      // The two other channels come from the current colour, so one field changes only its own
      // part.
      int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
      if (id == kRed) r = n;
      if (id == kGreen) g = n;
      if (id == kBlue) b = n;
      SetColor(RGB(r, g, b), id);
    } else {
      Hls h = hls_;
      if (id == kHue) h.h = n;
      if (id == kSat) h.s = n;
      if (id == kLum) h.l = n;
      SetHls(h, id);
    }
  }

  LPCHOOSECOLORA cc_;
  COLORREF custom_[16]{};
  Hls hls_;
  bool open_ = false;
  bool updating_ = false;
  int customSel_ = -1;
  int nextCustom_ = 0;
  RECT full_{};
  int collapsedWidth_ = 0;
  UINT colorOk_ = 0, setRgb_ = 0;
};

const DLGTEMPLATE* ColorTemplate() {
  // Built on first use and then shared by later calls, so the returned template must not be
  // changed.
  static TemplateBuilder t = [] {
    TemplateBuilder b(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK, "Color", 298, 184);
    // The order of items is also the tab order, and a label's access key moves the focus to the
    // next control that can take it, so each label stands just before its control.
    b.Add(kStatic, "&Basic colors:", -1, 4, 4, 140, 9, WS_VISIBLE | SS_LEFT);
    b.Add("PlatformColorCells", "", kBox1, 4, 14, 140, 86, WS_VISIBLE | WS_TABSTOP | WS_GROUP);
    b.Add(kStatic, "&Custom colors:", -1, 4, 106, 140, 9, WS_VISIBLE | SS_LEFT);
    b.Add("PlatformColorCells", "", kCustom1, 4, 116, 140, 28, WS_VISIBLE | WS_TABSTOP | WS_GROUP);
    b.Add(kButton, "&Define Custom Colors >>", kMix, 4, 150, 140, 14,
          WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON);
    b.Add(kButton, "OK", IDOK, 4, 166, 44, 14, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON);
    b.Add(kButton, "Cancel", IDCANCEL, 52, 166, 44, 14, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON);
    b.Add(kButton, "&Help", pshHelp, 100, 166, 44, 14, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON);
    b.Add("PlatformColorSpectrum", "", kRainbow, 152, 4, 118, 116, WS_VISIBLE);
    b.Add("PlatformColorLum", "", kLumScroll, 280, 4, 14, 116, WS_VISIBLE);
    b.Add("PlatformColorSwatch", "", kCurrent, 152, 124, 40, 26, WS_VISIBLE);
    // Placed beyond the dialog's 298 by 184 units, so it stays out of sight even when SetOpen
    // shows it.
    b.Add(kButton, "&o", kSolid, 300, 200, 4, 14, WS_GROUP | BS_PUSHBUTTON);
    b.Add(kStatic, "Color", kSolidLeft, 150, 152, 22, 9, WS_VISIBLE | SS_RIGHT);
    b.Add(kStatic, "|S&olid", kSolidRight, 172, 152, 22, 9, WS_VISIBLE | SS_LEFT);
    b.Add(kStatic, "Hu&e:", kHueAccel, 194, 126, 20, 9, WS_VISIBLE | SS_RIGHT);
    // ES_NUMBER accepts digits only, so the fields cannot be given a minus sign by typing.
    b.Add(kEdit, "", kHue, 216, 124, 18, 12, WS_VISIBLE | WS_BORDER | WS_GROUP | WS_TABSTOP | ES_NUMBER);
    b.Add(kStatic, "&Sat:", kSatAccel, 194, 140, 20, 9, WS_VISIBLE | SS_RIGHT);
    b.Add(kEdit, "", kSat, 216, 138, 18, 12, WS_VISIBLE | WS_BORDER | WS_GROUP | WS_TABSTOP | ES_NUMBER);
    b.Add(kStatic, "&Lum:", kLumAccel, 194, 154, 20, 9, WS_VISIBLE | SS_RIGHT);
    b.Add(kEdit, "", kLum, 216, 152, 18, 12, WS_VISIBLE | WS_BORDER | WS_GROUP | WS_TABSTOP | ES_NUMBER);
    b.Add(kStatic, "&Red:", kRedAccel, 243, 126, 24, 9, WS_VISIBLE | SS_RIGHT);
    b.Add(kEdit, "", kRed, 269, 124, 18, 12, WS_VISIBLE | WS_BORDER | WS_GROUP | WS_TABSTOP | ES_NUMBER);
    b.Add(kStatic, "&Green:", kGreenAccel, 243, 140, 24, 9, WS_VISIBLE | SS_RIGHT);
    b.Add(kEdit, "", kGreen, 269, 138, 18, 12, WS_VISIBLE | WS_BORDER | WS_GROUP | WS_TABSTOP | ES_NUMBER);
    b.Add(kStatic, "Bl&ue:", kBlueAccel, 243, 154, 24, 9, WS_VISIBLE | SS_RIGHT);
    b.Add(kEdit, "", kBlue, 269, 152, 18, 12, WS_VISIBLE | WS_BORDER | WS_GROUP | WS_TABSTOP | ES_NUMBER);
    b.Add(kButton, "&Add to Custom Colors", kAdd, 152, 166, 142, 14,
          WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON);
    return b;
  }();
  return t.Get();
}

}  // namespace
}  // namespace platform::ctl::cdlg

using namespace platform::ctl::cdlg;

BOOL WINAPI ChooseColor(LPCHOOSECOLORA cc) {
  // Cleared first, so that after a cancelled dialog CommDlgExtendedError returns 0 and the caller
  // can tell that from a failure.
  SetError(0);
  if (!cc) {
    SetError(CDERR_INITIALIZATION);
    return FALSE;
  }
  // Checked before the other members are read, since their places depend on this layout.
  if (cc->lStructSize != sizeof(CHOOSECOLORA)) {
    SetError(CDERR_STRUCTSIZE);
    return FALSE;
  }
  if (!cc->lpCustColors) {
    SetError(CDERR_INITIALIZATION);
    return FALSE;
  }
  if ((cc->Flags & CC_ENABLEHOOK) && !cc->lpfnHook) {
    SetError(CDERR_NOHOOK);
    return FALSE;
  }
  // hInstance has two meanings: the module that holds a named template, or the memory handle of a
  // ready one. The flags tell ChooseTemplate which applies.
  HINSTANCE inst = reinterpret_cast<HINSTANCE>(cc->hInstance);
  const DLGTEMPLATE* t = ChooseTemplate(cc->Flags, CC_ENABLETEMPLATE, CC_ENABLETEMPLATEHANDLE, inst,
                                        cc->lpTemplateName, reinterpret_cast<HGLOBAL>(cc->hInstance),
                                        ColorTemplate());
  if (!t) return FALSE;
  ColorDialog d(cc);
  d.owner = cc->hwndOwner;
  if (cc->Flags & CC_ENABLEHOOK) {
    d.hook = cc->lpfnHook;
    // The hook gets the caller's structure as lParam of WM_INITDIALOG.
    d.hookParam = reinterpret_cast<LPARAM>(cc);
  }
  // Cancelling and a failed creation (-1) both end as FALSE. The object can live on the stack
  // because the call returns only after the dialog has ended.
  return d.RunModal(t, inst) == IDOK;
}
