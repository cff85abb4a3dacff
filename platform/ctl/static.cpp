// The "Static" class: text with the SS_ alignments and ellipses, icons and bitmaps,
// filled rectangles, frames and etched lines, and owner-drawn statics.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "ctl_internal.h"
#include "platform/wingdi.h"
#include "platform/winres.h"

namespace platform::ctl {
namespace {

struct Static {
  HFONT font = nullptr;
  HANDLE image = nullptr;
  UINT imageType = IMAGE_BITMAP;
  bool ownsImage = false;  // loaded from the resource named by the creation text
};

Static* Get(HWND hwnd) { return StateOf<Static>(hwnd); }
DWORD Style(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }
UINT Type(DWORD style) { return style & SS_TYPEMASK; }

bool IsImageType(UINT t) { return t == SS_ICON || t == SS_BITMAP || t == SS_ENHMETAFILE; }

SIZE ImageSize(HANDLE image, UINT type) {
  SIZE s{0, 0};
  if (!image) return s;
  if (type == IMAGE_BITMAP) {
    BITMAP bm{};
    if (GetObject(image, sizeof bm, &bm)) s = SIZE{bm.bmWidth, std::abs(bm.bmHeight)};
  } else {
    ICONINFO ii{};
    if (GetIconInfo(static_cast<HICON>(image), &ii)) {
      BITMAP bm{};
      HBITMAP src = ii.hbmColor ? ii.hbmColor : ii.hbmMask;
      if (src && GetObject(src, sizeof bm, &bm))
        s = SIZE{bm.bmWidth, ii.hbmColor ? std::abs(bm.bmHeight) : std::abs(bm.bmHeight) / 2};
      if (ii.hbmColor) DeleteObject(ii.hbmColor);
      if (ii.hbmMask) DeleteObject(ii.hbmMask);
    }
  }
  return s;
}

// An image static takes its image's size, unless it centres or stretches the image.
void FitToImage(HWND hwnd) {
  Static* st = Get(hwnd);
  DWORD style = Style(hwnd);
  if (!st || !st->image || (style & (SS_CENTERIMAGE | SS_REALSIZECONTROL))) return;
  SIZE s = ImageSize(st->image, st->imageType);
  if (s.cx <= 0 || s.cy <= 0) return;
  RECT wr, cr;
  GetWindowRect(hwnd, &wr);
  GetClientRect(hwnd, &cr);
  int cx = s.cx + (wr.right - wr.left) - cr.right, cy = s.cy + (wr.bottom - wr.top) - cr.bottom;
  if (style & SS_RIGHTJUST) {
    // Keeps the bottom-right corner.
    HWND parent = GetParent(hwnd);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&wr), 2);
    SetWindowPos(hwnd, nullptr, wr.right - cx, wr.bottom - cy, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    SetWindowPos(hwnd, nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

HANDLE SetImage(HWND hwnd, UINT type, HANDLE image) {
  Static* st = Get(hwnd);
  if (!st) return nullptr;
  HANDLE old = st->imageType == type ? st->image : nullptr;
  if (st->ownsImage && st->image && st->image != image) {
    if (st->imageType == IMAGE_BITMAP) DeleteObject(st->image);
    old = nullptr;
  }
  st->ownsImage = false;
  st->image = image;
  st->imageType = type;
  FitToImage(hwnd);
  InvalidateRect(hwnd, nullptr, TRUE);
  return old;
}

std::string TextOf(HWND hwnd) {
  int n = GetWindowTextLength(hwnd);
  std::string s(static_cast<size_t>(std::max(n, 0)) + 1, '\0');
  int got = GetWindowText(hwnd, s.data(), n + 1);
  s.resize(static_cast<size_t>(std::max(got, 0)));
  return s;
}

void PaintText(HWND hwnd, HDC dc, const RECT& rc, DWORD style) {
  HBRUSH brush = ControlColor(hwnd, dc, WM_CTLCOLORSTATIC);
  if (brush) FillRect(dc, &rc, brush);
  UINT t = Type(style);
  UINT fmt;
  switch (t) {
    case SS_CENTER: fmt = DT_CENTER | DT_WORDBREAK | DT_EXPANDTABS; break;
    case SS_RIGHT: fmt = DT_RIGHT | DT_WORDBREAK | DT_EXPANDTABS; break;
    case SS_SIMPLE: fmt = DT_LEFT | DT_SINGLELINE; break;
    case SS_LEFTNOWORDWRAP: fmt = DT_LEFT | DT_EXPANDTABS; break;
    default: fmt = DT_LEFT | DT_WORDBREAK | DT_EXPANDTABS; break;
  }
  if (style & SS_NOPREFIX) fmt |= DT_NOPREFIX;
  if (t != SS_SIMPLE) {
    if (style & SS_CENTERIMAGE) fmt = (fmt & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
    if (style & SS_EDITCONTROL) fmt |= DT_EDITCONTROL;
    switch (style & SS_ELLIPSISMASK) {
      case SS_ENDELLIPSIS: fmt = (fmt & ~DT_WORDBREAK) | DT_SINGLELINE | DT_END_ELLIPSIS; break;
      case SS_PATHELLIPSIS: fmt = (fmt & ~DT_WORDBREAK) | DT_SINGLELINE | DT_PATH_ELLIPSIS; break;
      case SS_WORDELLIPSIS: fmt = (fmt & ~DT_WORDBREAK) | DT_SINGLELINE | DT_WORD_ELLIPSIS; break;
      default: break;
    }
  }
  std::string text = TextOf(hwnd);
  COLORREF old = 0;
  bool disabled = !IsWindowEnabled(hwnd);
  if (disabled) old = SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  RECT r = rc;
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r, fmt);
  if (disabled) SetTextColor(dc, old);
}

void PaintImage(HWND hwnd, HDC dc, const RECT& rc, DWORD style) {
  Static* st = Get(hwnd);
  HBRUSH brush = ControlColor(hwnd, dc, WM_CTLCOLORSTATIC);
  if (!st || !st->image) {
    if (brush) FillRect(dc, &rc, brush);
    return;
  }
  SIZE s = ImageSize(st->image, st->imageType);
  int x = 0, y = 0, w = s.cx, h = s.cy;
  if (style & SS_REALSIZECONTROL) {
    w = rc.right;
    h = rc.bottom;
  } else if (style & SS_CENTERIMAGE) {
    x = (rc.right - w) / 2;
    y = (rc.bottom - h) / 2;
  } else if (style & SS_RIGHTJUST) {
    x = rc.right - w;
    y = rc.bottom - h;
  }
  bool disabled = !IsWindowEnabled(hwnd);
  if (st->imageType == IMAGE_BITMAP) {
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, st->image);
    if (style & SS_CENTERIMAGE) {
      // Around a centred bitmap: the colour of its top-left pixel.
      HBRUSH fill = CreateSolidBrush(GetPixel(mem, 0, 0));
      FillRect(dc, &rc, fill);
      DeleteObject(fill);
    } else if (brush && (w < rc.right || h < rc.bottom || x > 0 || y > 0)) {
      FillRect(dc, &rc, brush);
    }
    if (disabled) {
      DrawState(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(st->image), 0, x, y, w, h, DST_BITMAP | DSS_DISABLED);
    } else if (w != s.cx || h != s.cy) {
      SetStretchBltMode(dc, COLORONCOLOR);
      StretchBlt(dc, x, y, w, h, mem, 0, 0, s.cx, s.cy, SRCCOPY);
    } else {
      BitBlt(dc, x, y, w, h, mem, 0, 0, SRCCOPY);
    }
    SelectObject(mem, old);
    DeleteDC(mem);
  } else {
    if (brush) FillRect(dc, &rc, brush);
    if (disabled)
      DrawState(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(st->image), 0, x, y, w, h, DST_ICON | DSS_DISABLED);
    else
      DrawIconEx(dc, x, y, static_cast<HICON>(st->image), w, h, 0, nullptr, DI_NORMAL);
  }
}

void Paint(HWND hwnd, HDC dc) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  DWORD style = Style(hwnd);
  Static* st = Get(hwnd);
  HGDIOBJ oldFont =
      SelectObject(dc, st && st->font ? static_cast<HGDIOBJ>(st->font) : GetStockObject(DEFAULT_GUI_FONT));
  switch (UINT t = Type(style)) {
    case SS_BLACKRECT: FillRect(dc, &rc, GetSysColorBrush(COLOR_3DDKSHADOW)); break;
    case SS_GRAYRECT: FillRect(dc, &rc, GetSysColorBrush(COLOR_3DSHADOW)); break;
    case SS_WHITERECT: FillRect(dc, &rc, GetSysColorBrush(COLOR_3DHILIGHT)); break;
    case SS_BLACKFRAME: FrameRect(dc, &rc, GetSysColorBrush(COLOR_3DDKSHADOW)); break;
    case SS_GRAYFRAME: FrameRect(dc, &rc, GetSysColorBrush(COLOR_3DSHADOW)); break;
    case SS_WHITEFRAME: FrameRect(dc, &rc, GetSysColorBrush(COLOR_3DHILIGHT)); break;
    case SS_ETCHEDFRAME: {
      RECT r = rc;
      DrawEdge(dc, &r, EDGE_ETCHED, BF_RECT);
      break;
    }
    case SS_ETCHEDHORZ: {
      RECT r = rc;
      DrawEdge(dc, &r, EDGE_ETCHED, BF_TOP);
      break;
    }
    case SS_ETCHEDVERT: {
      RECT r = rc;
      DrawEdge(dc, &r, EDGE_ETCHED, BF_LEFT);
      break;
    }
    case SS_OWNERDRAW: {
      HBRUSH brush = ControlColor(hwnd, dc, WM_CTLCOLORSTATIC);
      (void)brush;
      DRAWITEMSTRUCT dis{};
      dis.CtlType = ODT_STATIC;
      dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
      dis.itemAction = ODA_DRAWENTIRE;
      dis.itemState = IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED;
      dis.hwndItem = hwnd;
      dis.hDC = dc;
      dis.rcItem = rc;
      if (HWND parent = GetParent(hwnd)) SendMessage(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
      break;
    }
    case SS_ICON:
    case SS_BITMAP:
    case SS_ENHMETAFILE: PaintImage(hwnd, dc, rc, style); break;
    case SS_USERITEM: break;
    default:
      (void)t;
      PaintText(hwnd, dc, rc, style);
      break;
  }
  SelectObject(dc, oldFont);
}

// The image named by the creation text (a resource of the creating module).
void LoadCreationImage(HWND hwnd, const CREATESTRUCT* cs) {
  Static* st = Get(hwnd);
  UINT t = Type(static_cast<DWORD>(cs->style));
  if (!st || !cs->lpszName || (!IS_INTRESOURCE(cs->lpszName) && !*cs->lpszName)) return;
  if (t == SS_ICON) {
    HICON icon = LoadIcon(cs->hInstance, cs->lpszName);
    if (!icon) icon = static_cast<HICON>(LoadImage(cs->hInstance, cs->lpszName, IMAGE_CURSOR, 0, 0, LR_SHARED));
    if (icon) {
      st->image = icon;
      st->imageType = IMAGE_ICON;
    }
  } else if (t == SS_BITMAP) {
    HBITMAP bm = LoadBitmap(cs->hInstance, cs->lpszName);
    if (bm) {
      st->image = bm;
      st->imageType = IMAGE_BITMAP;
      st->ownsImage = true;
    }
  }
  FitToImage(hwnd);
}

LRESULT CALLBACK StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Static* st = Get(hwnd);
  switch (msg) {
    case WM_NCCREATE: {
      SetState(hwnd, new Static);
      auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
      if (cs && (cs->style & SS_SUNKEN))
        SetWindowLong(hwnd, GWL_EXSTYLE, GetWindowLong(hwnd, GWL_EXSTYLE) | WS_EX_STATICEDGE);
      if (cs && IsImageType(Type(static_cast<DWORD>(cs->style)))) {
        // The creation text names the image; the window text stays empty.
        CREATESTRUCT copy = *cs;
        copy.lpszName = nullptr;
        return DefWindowProc(hwnd, msg, wParam, reinterpret_cast<LPARAM>(&copy));
      }
      return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    case WM_NCDESTROY:
      if (st && st->ownsImage && st->image && st->imageType == IMAGE_BITMAP) DeleteObject(st->image);
      delete st;
      SetState(hwnd, nullptr);
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
  if (!st) return DefWindowProc(hwnd, msg, wParam, lParam);
  DWORD style = Style(hwnd);
  switch (msg) {
    case WM_CREATE:
      LoadCreationImage(hwnd, reinterpret_cast<CREATESTRUCT*>(lParam));
      return 0;
    case WM_NCHITTEST:
      if (!(style & SS_NOTIFY)) return HTTRANSPARENT;
      break;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_SETFONT:
      st->font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(st->font);
    case WM_SETTEXT: {
      if (Type(style) == SS_ICON && lParam) {
        HICON icon = LoadIcon(reinterpret_cast<HINSTANCE>(GetWindowLongPtr(hwnd, GWLP_HINSTANCE)),
                              reinterpret_cast<LPCSTR>(lParam));
        if (icon) SetImage(hwnd, IMAGE_ICON, icon);
        return TRUE;
      }
      LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return r;
    }
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, TRUE);
      if (style & SS_NOTIFY) NotifyParent(hwnd, wParam ? STN_ENABLE : STN_DISABLE);
      return 0;
    case WM_STYLECHANGED:
    case WM_SIZE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (dc) Paint(hwnd, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_PRINTCLIENT:
      Paint(hwnd, reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_LBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
      if (style & SS_NOTIFY) NotifyParent(hwnd, STN_CLICKED);
      return 0;
    case WM_LBUTTONDBLCLK:
    case WM_NCLBUTTONDBLCLK:
      if (style & SS_NOTIFY) NotifyParent(hwnd, STN_DBLCLK);
      return 0;
    case STM_GETICON:
      return st->imageType == IMAGE_ICON ? reinterpret_cast<LRESULT>(st->image) : 0;
    case STM_SETICON:
      if (Type(style) != SS_ICON) return 0;
      return reinterpret_cast<LRESULT>(SetImage(hwnd, IMAGE_ICON, reinterpret_cast<HANDLE>(wParam)));
    case STM_GETIMAGE:
      return static_cast<UINT>(wParam) == st->imageType ? reinterpret_cast<LRESULT>(st->image) : 0;
    case STM_SETIMAGE: {
      UINT type = static_cast<UINT>(wParam);
      UINT t = Type(style);
      // Metafiles are not drawn by this layer.
      bool fits = (type == IMAGE_BITMAP && t == SS_BITMAP) || ((type == IMAGE_ICON || type == IMAGE_CURSOR) && t == SS_ICON);
      if (!fits) return 0;
      if (type == IMAGE_CURSOR) type = IMAGE_ICON;
      return reinterpret_cast<LRESULT>(SetImage(hwnd, type, reinterpret_cast<HANDLE>(lParam)));
    }
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

void Register() {
  RegisterControlClass(WC_STATIC, StaticProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, 0, IDC_ARROW, nullptr);
}

ControlClassRegistrar g_registrar(&Register);

}  // namespace
}  // namespace platform::ctl
