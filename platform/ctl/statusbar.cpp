// The status bar (msctls_statusbar32): a strip of parts along the bottom of a window,
// each with a text drawn sunken, raised or flat, or drawn by the owner; a simple mode
// with one text; and a size grip that sizes the top-level window.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "comctl_basic_internal.h"
#include "platform/commctrl.h"
#include "platform/wingdi.h"

namespace platform::ctl {
namespace {

constexpr int kBorderX = 0;       // left edge
constexpr int kBorderY = 2;       // above and below the parts
constexpr int kBetween = 2;       // between parts
constexpr int kGrip = 16;         // the size grip's square
constexpr int kMaxParts = 256;

struct Part {
  int right = -1;    // right edge, -1: to the end
  std::string text;
  LPARAM data = 0;   // owner-draw parts carry data instead of text
  UINT type = 0;     // SBT_
  std::string tip;
};

struct StatusBar {
  HWND hwnd = nullptr;
  std::vector<Part> parts{Part{}};
  Part simpleText;
  bool simple = false;
  int minHeight = 0;
  HFONT font = nullptr;
  COLORREF bk = CLR_DEFAULT;
};

bool HasGrip(const StatusBar& s) {
  if (!(StyleBits(s.hwnd) & SBARS_SIZEGRIP)) return false;
  HWND top = GetAncestor(s.hwnd, GA_ROOT);
  return top && !IsZoomed(top);
}

int FontHeight(const StatusBar& s) {
  HDC dc = GetDC(s.hwnd);
  HGDIOBJ old = SelectObject(dc, ControlFont(s.font));
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(s.hwnd, dc);
  return tm.tmHeight;
}

// The bar's height for its font.
int Height(const StatusBar& s) { return std::max(s.minHeight, FontHeight(s) + 2 * kBorderY + 4); }

RECT PartRect(const StatusBar& s, int i) {
  RECT client;
  GetClientRect(s.hwnd, &client);
  RECT r{kBorderX, kBorderY, client.right, client.bottom};
  if (s.simple) return r;
  if (i > 0) {
    int prev = s.parts[i - 1].right;
    r.left = (prev < 0 ? client.right : prev) + kBetween;
  }
  int right = s.parts[i].right;
  r.right = right < 0 ? client.right : std::min<int>(right, client.right);
  if (r.left > r.right) r.left = r.right;
  return r;
}

void DrawGrip(HDC dc, const RECT& client) {
  HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DHILIGHT));
  HPEN dark = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DSHADOW));
  HGDIOBJ old = SelectObject(dc, dark);
  int x = client.right - 1, y = client.bottom - 1;
  for (int k = 3; k < kGrip - 2; k += 4) {
    for (int d = 0; d < 2; ++d) {
      SelectObject(dc, dark);
      MoveToEx(dc, x - k - d, y, nullptr);
      LineTo(dc, x + 1, y - k - d - 1);
    }
    SelectObject(dc, light);
    MoveToEx(dc, x - k - 2, y, nullptr);
    LineTo(dc, x + 1, y - k - 3);
  }
  SelectObject(dc, old);
  DeleteObject(light);
  DeleteObject(dark);
}

void PaintPart(StatusBar& s, HDC dc, const Part& p, int index, RECT r) {
  if (!(p.type & SBT_NOBORDERS)) DrawEdge(dc, &r, (p.type & SBT_POPOUT) ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT);
  RECT inner = r;
  InflateRect(&inner, -1, -1);
  if (p.type & SBT_OWNERDRAW) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = 0;
    dis.CtlID = static_cast<UINT>(GetDlgCtrlID(s.hwnd));
    dis.itemID = static_cast<UINT>(index);
    dis.itemAction = ODA_DRAWENTIRE;
    dis.hwndItem = s.hwnd;
    dis.hDC = dc;
    dis.rcItem = inner;
    dis.itemData = static_cast<ULONG_PTR>(p.data);
    SendMessage(GetParent(s.hwnd), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    return;
  }
  if (p.text.empty()) return;
  RECT tr = inner;
  tr.left += 2;
  tr.right -= 2;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  // Tabs split the text into left, centred and right-aligned runs.
  std::string runs[3];
  int run = 0;
  for (char c : p.text) {
    if (c == '\t' && !(p.type & SBT_NOTABPARSING) && run < 2) ++run;
    else runs[run] += c;
  }
  UINT align[3] = {DT_LEFT, DT_CENTER, DT_RIGHT};
  for (int k = 0; k < 3; ++k) {
    if (runs[k].empty()) continue;
    DrawText(dc, runs[k].c_str(), static_cast<int>(runs[k].size()), &tr,
             align[k] | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  }
}

void Paint(StatusBar& s, HDC dc) {
  RECT client;
  GetClientRect(s.hwnd, &client);
  if (s.bk == CLR_DEFAULT) FillRect(dc, &client, GetSysColorBrush(COLOR_3DFACE));
  else FillSolid(dc, client, s.bk);
  HGDIOBJ old = SelectObject(dc, ControlFont(s.font));
  bool grip = HasGrip(s);
  if (s.simple) {
    RECT r = PartRect(s, 0);
    if (grip) r.right = std::max(r.left, r.right - kGrip);
    PaintPart(s, dc, s.simpleText, SB_SIMPLEID, r);
  } else {
    for (size_t i = 0; i < s.parts.size(); ++i) {
      RECT r = PartRect(s, static_cast<int>(i));
      if (grip && s.parts[i].right < 0) r.right = std::max(r.left, r.right - kGrip);
      if (r.right > r.left) PaintPart(s, dc, s.parts[i], static_cast<int>(i), r);
    }
  }
  SelectObject(dc, old);
  if (grip) DrawGrip(dc, client);
}

// Takes its place along the parent's bottom unless the styles say otherwise.
void Place(StatusBar& s) {
  DWORD style = StyleBits(s.hwnd);
  HWND parent = GetParent(s.hwnd);
  if (!parent || (style & CCS_NORESIZE)) return;
  RECT pc, wr;
  GetClientRect(parent, &pc);
  GetWindowRect(s.hwnd, &wr);
  int h = Height(s);
  if (style & CCS_NOPARENTALIGN) {
    POINT at{wr.left, wr.top};
    ScreenToClient(parent, &at);
    SetWindowPos(s.hwnd, nullptr, at.x, at.y, wr.right - wr.left, h, SWP_NOZORDER | SWP_NOACTIVATE);
    return;
  }
  SetWindowPos(s.hwnd, nullptr, 0, pc.bottom - h, pc.right - pc.left, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

Part* PartAt(StatusBar& s, int index) {
  if (index == SB_SIMPLEID) return &s.simpleText;
  if (index < 0 || index >= static_cast<int>(s.parts.size())) return nullptr;
  return &s.parts[index];
}

void InvalidatePart(StatusBar& s, int index) {
  if (index == SB_SIMPLEID || s.simple) {
    InvalidateRect(s.hwnd, nullptr, TRUE);
    return;
  }
  RECT r = PartRect(s, index);
  InvalidateRect(s.hwnd, &r, TRUE);
}

LRESULT TextResult(const Part& p) {
  if (p.type & SBT_OWNERDRAW) return static_cast<LRESULT>(p.data);
  return MAKELONG(static_cast<WORD>(p.text.size()), static_cast<WORD>(p.type));
}

LRESULT CALLBACK StatusProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  StatusBar* s = StateOf<StatusBar>(hwnd);
  if (!s) {
    if (msg == WM_NCCREATE) {
      s = new StatusBar;
      s->hwnd = hwnd;
      SetState(hwnd, s);
      auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
      if (cs && cs->lpszName) s->parts[0].text = cs->lpszName;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
  }
  switch (msg) {
    case WM_CREATE:
      Place(*s);
      return 0;
    case WM_NCDESTROY:
      SetState(hwnd, nullptr);
      delete s;
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      Paint(*s, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_PRINTCLIENT:
      Paint(*s, reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_SIZE:
      // The parent passes its own size on; the bar answers by taking its place.
      Place(*s);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_SETFONT:
      s->font = reinterpret_cast<HFONT>(wParam);
      if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s->font);
    case WM_SETTEXT:
      s->parts[0].text = lParam ? reinterpret_cast<const char*>(lParam) : "";
      s->parts[0].type &= ~static_cast<UINT>(SBT_OWNERDRAW);
      InvalidatePart(*s, 0);
      DefWindowProc(hwnd, msg, wParam, lParam);
      return TRUE;
    case WM_GETTEXT: {
      const std::string& t = s->parts[0].text;
      if (!lParam || wParam == 0) return 0;
      size_t n = std::min<size_t>(t.size(), wParam - 1);
      memcpy(reinterpret_cast<char*>(lParam), t.data(), n);
      reinterpret_cast<char*>(lParam)[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(s->parts[0].text.size());
    case WM_NCHITTEST: {
      if (HasGrip(*s)) {
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ScreenToClient(hwnd, &pt);
        RECT client;
        GetClientRect(hwnd, &client);
        if (pt.x >= client.right - kGrip && pt.y >= client.bottom - kGrip) return HTBOTTOMRIGHT;
      }
      return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    case WM_NCLBUTTONDOWN:
      if (wParam == HTBOTTOMRIGHT) {
        // The grip sizes the top-level window.
        HWND top = GetAncestor(hwnd, GA_ROOT);
        if (top) return SendMessage(top, WM_NCLBUTTONDOWN, HTBOTTOMRIGHT, lParam);
      }
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK: {
      NMMOUSE nm{};
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      nm.pt = pt;
      nm.dwItemSpec = static_cast<DWORD_PTR>(-1);
      for (size_t i = 0; i < s->parts.size() && !s->simple; ++i) {
        RECT r = PartRect(*s, static_cast<int>(i));
        if (PtInRect(&r, pt)) nm.dwItemSpec = i;
      }
      UINT code = msg == WM_LBUTTONUP ? NM_CLICK : msg == WM_RBUTTONUP ? NM_RCLICK
                  : msg == WM_LBUTTONDBLCLK ? NM_DBLCLK : NM_RDBLCLK;
      SendNotify(GetParent(hwnd), hwnd, static_cast<UINT_PTR>(GetDlgCtrlID(hwnd)), &nm.hdr, code);
      return 0;
    }

    case SB_SETTEXTA: {
      int index = static_cast<int>(wParam & 0xFF);
      Part* p = PartAt(*s, index);
      if (!p) return FALSE;
      p->type = static_cast<UINT>(wParam & 0xFF00);
      if (p->type & SBT_OWNERDRAW) {
        p->data = lParam;
        p->text.clear();
      } else {
        p->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        p->data = 0;
      }
      InvalidatePart(*s, index);
      return TRUE;
    }
    case SB_GETTEXTA: {
      Part* p = PartAt(*s, static_cast<int>(wParam));
      if (!p) return 0;
      if (lParam && !(p->type & SBT_OWNERDRAW)) memcpy(reinterpret_cast<char*>(lParam), p->text.c_str(), p->text.size() + 1);
      return TextResult(*p);
    }
    case SB_GETTEXTLENGTHA: {
      Part* p = PartAt(*s, static_cast<int>(wParam));
      if (!p) return 0;
      return MAKELONG(static_cast<WORD>(p->text.size()), static_cast<WORD>(p->type));
    }
    case SB_SETPARTS: {
      int n = static_cast<int>(wParam);
      const int* edges = reinterpret_cast<const int*>(lParam);
      if (n <= 0 || n > kMaxParts || !edges) return FALSE;
      s->parts.resize(static_cast<size_t>(n));
      for (int i = 0; i < n; ++i) s->parts[i].right = edges[i];
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case SB_GETPARTS: {
      int n = static_cast<int>(s->parts.size());
      int* edges = reinterpret_cast<int*>(lParam);
      if (edges)
        for (int i = 0; i < std::min<int>(n, static_cast<int>(wParam)); ++i) edges[i] = s->parts[i].right;
      return n;
    }
    case SB_GETBORDERS: {
      int* b = reinterpret_cast<int*>(lParam);
      if (!b) return FALSE;
      b[0] = kBorderX;
      b[1] = kBorderY;
      b[2] = kBetween;
      return TRUE;
    }
    case SB_GETRECT: {
      int i = static_cast<int>(wParam);
      if (!lParam || (!s->simple && (i < 0 || i >= static_cast<int>(s->parts.size())))) return FALSE;
      *reinterpret_cast<RECT*>(lParam) = PartRect(*s, s->simple ? 0 : i);
      return TRUE;
    }
    case SB_SETMINHEIGHT:
      s->minHeight = static_cast<int>(wParam) + 2 * kBorderY;
      return 0;
    case SB_SIMPLE: {
      bool on = wParam != 0;
      if (on == s->simple) return 0;
      s->simple = on;
      InvalidateRect(hwnd, nullptr, TRUE);
      NMHDR nm{};
      SendNotify(GetParent(hwnd), hwnd, static_cast<UINT_PTR>(GetDlgCtrlID(hwnd)), &nm, SBN_SIMPLEMODECHANGE);
      return 0;
    }
    case SB_ISSIMPLE:
      return s->simple;
    case SB_SETBKCOLOR: {
      COLORREF old = s->bk;
      s->bk = static_cast<COLORREF>(lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return old;
    }
    case SB_SETTIPTEXTA: {
      Part* p = PartAt(*s, static_cast<int>(wParam));
      if (p) p->tip = lParam ? reinterpret_cast<const char*>(lParam) : "";
      return 0;
    }
    case SB_GETTIPTEXTA: {
      Part* p = PartAt(*s, LOWORD(wParam));
      int room = HIWORD(wParam);
      if (!p || !lParam || room <= 0) return 0;
      size_t n = std::min<size_t>(p->tip.size(), static_cast<size_t>(room - 1));
      memcpy(reinterpret_cast<char*>(lParam), p->tip.data(), n);
      reinterpret_cast<char*>(lParam)[n] = 0;
      return 0;
    }
    case SB_SETICON:
      return TRUE;
    case SB_GETICON:
      return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

void Register() { RegisterControlClass(STATUSCLASSNAME, StatusProc, CS_DBLCLKS, 0, IDC_ARROW, nullptr); }
ControlClassRegistrar g_registrar(Register);

}  // namespace
}  // namespace platform::ctl

HWND WINAPI CreateStatusWindow(LONG style, LPCSTR lpszText, HWND hwndParent, UINT wID) {
  return CreateWindowEx(0, STATUSCLASSNAME, lpszText, static_cast<DWORD>(style) | WS_CHILD, 0, 0, 0, 0, hwndParent,
                        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(wID)), nullptr, nullptr);
}
