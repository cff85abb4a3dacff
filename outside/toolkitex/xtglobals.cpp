// The shared drawing data, the theme host, the memory device context and the shadow.
#include "toolkitex/xtglobals.h"

#include <algorithm>
#include <vector>

// ---- Shared drawing data -------------------------------------------------------------------

CXTAuxData::CXTAuxData() : bXPMode(FALSE), bMenuShadows(TRUE), bFlatFrame(FALSE) {
  UpdateSysColors();
  UpdateSysMetrics();
  LoadSysFonts();
}

CXTAuxData::~CXTAuxData() {
  CFont* fonts[] = {&font, &fontBold, &fontMenu, &fontMenuBold};
  for (CFont* f : fonts)
    if (f->GetSafeHandle()) f->DeleteObject();
}

CXTAuxData& CXTAuxData::GetData() {
  static CXTAuxData data;
  return data;
}

COLORREF XTBlendColor(COLORREF clrFrom, COLORREF clrTo, int nPercent) {
  nPercent = std::clamp(nPercent, 0, 100);
  auto mix = [nPercent](int a, int b) { return (a * (100 - nPercent) + b * nPercent + 50) / 100; };
  return RGB(mix(GetRValue(clrFrom), GetRValue(clrTo)), mix(GetGValue(clrFrom), GetGValue(clrTo)),
             mix(GetBValue(clrFrom), GetBValue(clrTo)));
}

void CXTAuxData::UpdateSysColors() {
  clr3DFace = ::GetSysColor(COLOR_3DFACE);
  clr3DShadow = ::GetSysColor(COLOR_3DSHADOW);
  clr3DDkShadow = ::GetSysColor(COLOR_3DDKSHADOW);
  clr3DHilight = ::GetSysColor(COLOR_3DHILIGHT);
  clr3DLight = ::GetSysColor(COLOR_3DLIGHT);
  clrBtnText = ::GetSysColor(COLOR_BTNTEXT);
  clrGrayText = ::GetSysColor(COLOR_GRAYTEXT);
  clrHighlight = ::GetSysColor(COLOR_HIGHLIGHT);
  clrHighlightText = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
  clrWindow = ::GetSysColor(COLOR_WINDOW);
  clrWindowText = ::GetSysColor(COLOR_WINDOWTEXT);
  clrWindowFrame = ::GetSysColor(COLOR_WINDOWFRAME);
  clrMenu = ::GetSysColor(COLOR_MENU);
  clrMenuText = ::GetSysColor(COLOR_MENUTEXT);
  clrInfoBk = ::GetSysColor(COLOR_INFOBK);
  clrInfoText = ::GetSysColor(COLOR_INFOTEXT);
  clrXPHighlight = XTBlendColor(clrHighlight, clrWindow, 70);
  clrXPHighlightPushed = XTBlendColor(clrHighlight, clrWindow, 50);
  clrXPHighlightBorder = clrHighlight;
  clrXPBarFace = XTBlendColor(clr3DFace, clrWindow, 30);
  clrDisabledFill = clr3DFace;
  clrDisabledOutline = clr3DShadow;
}

void CXTAuxData::UpdateSysMetrics() {
  cxEdge = ::GetSystemMetrics(SM_CXEDGE);
  cyEdge = ::GetSystemMetrics(SM_CYEDGE);
  cxBorder = ::GetSystemMetrics(SM_CXBORDER);
  cyBorder = ::GetSystemMetrics(SM_CYBORDER);
  cxSmIcon = ::GetSystemMetrics(SM_CXSMICON);
  cySmIcon = ::GetSystemMetrics(SM_CYSMICON);
  cxVScroll = ::GetSystemMetrics(SM_CXVSCROLL);
  cxDropArrow = 12;
  cyMenuItem = std::max(::GetSystemMetrics(SM_CYMENU), 20);
}

void CXTAuxData::LoadSysFonts() {
  CFont* fonts[] = {&font, &fontBold, &fontMenu, &fontMenuBold};
  for (CFont* f : fonts)
    if (f->GetSafeHandle()) f->DeleteObject();
  LOGFONT lf{};
  lf.lfHeight = -12;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  lstrcpynA(lf.lfFaceName, "宋体", LF_FACESIZE);
  font.CreateFontIndirect(&lf);
  fontMenu.CreateFontIndirect(&lf);
  lf.lfWeight = FW_BOLD;
  fontBold.CreateFontIndirect(&lf);
  fontMenuBold.CreateFontIndirect(&lf);
}

// ---- Theme host --------------------------------------------------------------------------------

CXTThemeManagerStyleHost::CXTThemeManagerStyleHost(CRuntimeClass* pThemeFactoryClass)
    : m_pThemeFactoryClass(pThemeFactoryClass), m_eTheme(xtThemeDefault) {}

CXTThemeManagerStyleHost::~CXTThemeManagerStyleHost() = default;

void CXTThemeManagerStyleHost::SetTheme(XTThemeStyle eTheme) {
  if (m_eTheme == eTheme) return;
  m_eTheme = eTheme;
  OnThemeChanged();
}

// ---- Memory device context ---------------------------------------------------------------------

CXTMemDC::CXTMemDC(CDC* pDC, const CRect& rect, COLORREF clrColor)
    : m_pOldBitmap(nullptr), m_pDC(pDC), m_rc(rect), m_bMemDC(FALSE), m_bValid(TRUE) {
  if (!pDC) {
    m_bValid = FALSE;
    return;
  }
  m_bMemDC = !pDC->IsPrinting() && !m_rc.IsRectEmpty();
  if (m_bMemDC && CreateCompatibleDC(pDC) && m_bitmap.CreateCompatibleBitmap(pDC, m_rc.Width(), m_rc.Height())) {
    m_pOldBitmap = SelectObject(&m_bitmap);
    SetWindowOrg(m_rc.left, m_rc.top);
    if (clrColor == CLR_NONE)
      FromDC();
    else
      FillSolidRect(m_rc, clrColor == CLR_DEFAULT ? CXTAuxData::GetData().clr3DFace : clrColor);
    // Text and drawing settings of the target carry over.
    SelectObject(pDC->GetCurrentFont());
    SetTextColor(pDC->GetTextColor());
    SetBkColor(pDC->GetBkColor());
  } else {
    if (m_hDC) DeleteDC();
    m_bMemDC = FALSE;
    m_bPrinting = pDC->IsPrinting();
    m_hDC = pDC->m_hDC;
    m_hAttribDC = pDC->m_hAttribDC;
  }
}

CXTMemDC::~CXTMemDC() {
  if (m_bMemDC) {
    if (m_bValid && m_pDC)
      m_pDC->BitBlt(m_rc.left, m_rc.top, m_rc.Width(), m_rc.Height(), this, m_rc.left, m_rc.top, SRCCOPY);
    if (m_pOldBitmap) SelectObject(m_pOldBitmap);
  } else {
    // Borrowed from the target: not ours to delete.
    m_hDC = nullptr;
    m_hAttribDC = nullptr;
  }
}

void CXTMemDC::Discard() { m_bValid = FALSE; }

void CXTMemDC::FromDC() {
  if (m_bMemDC && m_pDC)
    BitBlt(m_rc.left, m_rc.top, m_rc.Width(), m_rc.Height(), m_pDC, m_rc.left, m_rc.top, SRCCOPY);
}

// ---- Shadows ---------------------------------------------------------------------------------

void XTDrawShadow(CDC* pDC, const CRect& rect, BOOL bRightStrip, int nDepth) {
  if (!pDC || rect.IsRectEmpty() || nDepth <= 0) return;
  // Each pixel darkens by a share that falls off across the strip, and at the strip's
  // start (the corner beside the window) too, so the shadow has soft ends.
  for (int y = rect.top; y < rect.bottom; ++y) {
    for (int x = rect.left; x < rect.right; ++x) {
      int across = bRightStrip ? x - rect.left : y - rect.top;   // 0 next to the window
      int along = bRightStrip ? y - rect.top : x - rect.left;    // 0 at the strip's start
      int share = 45 - across * 40 / nDepth;
      if (along < nDepth) share = share * (along + 1) / (nDepth + 1);
      if (share <= 0) continue;
      COLORREF c = pDC->GetPixel(x, y);
      if (c == CLR_INVALID) continue;
      pDC->SetPixelV(x, y, XTBlendColor(c, RGB(0, 0, 0), share));
    }
  }
}

namespace {

const char kShadowClass[] = "XTShadowWnd";

struct ShadowData {
  HBITMAP bitmap;  // the darkened screen under the strip
  int width, height;
};

LRESULT CALLBACK ShadowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* data = reinterpret_cast<ShadowData*>(::GetWindowLongPtr(hwnd, GWLP_USERDATA));
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = ::BeginPaint(hwnd, &ps);
      if (data && data->bitmap) {
        HDC mem = ::CreateCompatibleDC(dc);
        HGDIOBJ old = ::SelectObject(mem, data->bitmap);
        ::BitBlt(dc, 0, 0, data->width, data->height, mem, 0, 0, SRCCOPY);
        ::SelectObject(mem, old);
        ::DeleteDC(mem);
      }
      ::EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_NCHITTEST:
      return HTTRANSPARENT;
    case WM_NCDESTROY:
      if (data) {
        if (data->bitmap) ::DeleteObject(data->bitmap);
        delete data;
        ::SetWindowLongPtr(hwnd, GWLP_USERDATA, 0);
      }
      break;
  }
  return ::DefWindowProc(hwnd, msg, wParam, lParam);
}

void RegisterShadowClass() {
  WNDCLASS wc{};
  if (::GetClassInfo(nullptr, kShadowClass, &wc)) return;
  wc.style = CS_SAVEBITS;
  wc.lpfnWndProc = ShadowProc;
  wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = kShadowClass;
  ::RegisterClass(&wc);
}

// The screen under rect, darkened, as a new bitmap.
HBITMAP SnapShadow(const CRect& rect, BOOL bRight, int nDepth) {
  HDC screen = ::GetDC(nullptr);
  if (!screen) return nullptr;
  HDC mem = ::CreateCompatibleDC(screen);
  HBITMAP bmp = ::CreateCompatibleBitmap(screen, rect.Width(), rect.Height());
  if (mem && bmp) {
    HGDIOBJ old = ::SelectObject(mem, bmp);
    ::BitBlt(mem, 0, 0, rect.Width(), rect.Height(), screen, rect.left, rect.top, SRCCOPY);
    CDC* dc = CDC::FromHandle(mem);
    XTDrawShadow(dc, CRect(0, 0, rect.Width(), rect.Height()), bRight, nDepth);
    ::SelectObject(mem, old);
  }
  if (mem) ::DeleteDC(mem);
  ::ReleaseDC(nullptr, screen);
  return bmp;
}

HWND MakeStrip(HWND owner, const CRect& rect, BOOL bRight, int nDepth) {
  RegisterShadowClass();
  DWORD ex = WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
  if (::GetWindowLong(owner, GWL_EXSTYLE) & WS_EX_TOPMOST) ex |= WS_EX_TOPMOST;
  HWND h = ::CreateWindowEx(ex, kShadowClass, "", WS_POPUP | WS_DISABLED, rect.left, rect.top, rect.Width(),
                            rect.Height(), owner, nullptr, nullptr, nullptr);
  if (!h) return nullptr;
  auto* data = new ShadowData{SnapShadow(rect, bRight, nDepth), rect.Width(), rect.Height()};
  ::SetWindowLongPtr(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(data));
  ::SetWindowPos(h, owner, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  return h;
}

}  // namespace

CXTWndShadow::CXTWndShadow() : m_hOwner(nullptr), m_hRight(nullptr), m_hBottom(nullptr), m_nDepth(4) {}

CXTWndShadow::~CXTWndShadow() { Destroy(); }

BOOL CXTWndShadow::Create(HWND hWndOwner, int nDepth) {
  Destroy();
  if (!::IsWindow(hWndOwner) || nDepth <= 0) return FALSE;
  m_hOwner = hWndOwner;
  m_nDepth = nDepth;
  Update();
  return m_hRight != nullptr && m_hBottom != nullptr;
}

void CXTWndShadow::Destroy() {
  if (m_hRight && ::IsWindow(m_hRight)) ::DestroyWindow(m_hRight);
  if (m_hBottom && ::IsWindow(m_hBottom)) ::DestroyWindow(m_hBottom);
  m_hRight = m_hBottom = nullptr;
  m_hOwner = nullptr;
}

void CXTWndShadow::Update() {
  if (!::IsWindow(m_hOwner)) return;
  HWND owner = m_hOwner;
  if (m_hRight && ::IsWindow(m_hRight)) ::DestroyWindow(m_hRight);
  if (m_hBottom && ::IsWindow(m_hBottom)) ::DestroyWindow(m_hBottom);
  CRect w;
  ::GetWindowRect(owner, &w);
  CRect right(w.right, w.top + m_nDepth, w.right + m_nDepth, w.bottom);
  CRect bottom(w.left + m_nDepth, w.bottom, w.right + m_nDepth, w.bottom + m_nDepth);
  m_hRight = MakeStrip(owner, right, TRUE, m_nDepth);
  m_hBottom = MakeStrip(owner, bottom, FALSE, m_nDepth);
}

BOOL CXTWndShadow::IsVisible() const {
  return m_hRight && ::IsWindow(m_hRight) && ::IsWindowVisible(m_hRight);
}

CRect CXTWndShadow::GetRightRect() const {
  CRect r(0, 0, 0, 0);
  if (m_hRight && ::IsWindow(m_hRight)) ::GetWindowRect(m_hRight, &r);
  return r;
}

CRect CXTWndShadow::GetBottomRect() const {
  CRect r(0, 0, 0, 0);
  if (m_hBottom && ::IsWindow(m_hBottom)) ::GetWindowRect(m_hBottom, &r);
  return r;
}
