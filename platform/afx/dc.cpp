// The drawing members of the device-context, GDI-object, image-list and menu wrappers.
// Output goes to m_hDC; attribute changes go to both DCs when they differ, as in the
// framework, so that metrics asked of m_hAttribDC follow what is drawn.
#include <cstdlib>

#include "afximpl.h"

namespace {

CRect Rect(int x, int y, int cx, int cy) { return CRect(x, y, x + cx, y + cy); }

}  // namespace

CWnd* CDC::GetWindow() const { return m_hDC ? CWnd::FromHandle(::WindowFromDC(m_hDC)) : nullptr; }

BOOL CDC::CreateDC(LPCSTR lpszDriverName, LPCSTR lpszDeviceName, LPCSTR lpszOutput, const void* lpInitData) {
  if (!Attach(::CreateDC(lpszDriverName, lpszDeviceName, lpszOutput, static_cast<const DEVMODEA*>(lpInitData))))
    return FALSE;
  m_bOwned = TRUE;
  return TRUE;
}

BOOL CDC::CreateIC(LPCSTR lpszDriverName, LPCSTR lpszDeviceName, LPCSTR lpszOutput, const void* lpInitData) {
  if (!Attach(::CreateIC(lpszDriverName, lpszDeviceName, lpszOutput, static_cast<const DEVMODEA*>(lpInitData))))
    return FALSE;
  m_bOwned = TRUE;
  return TRUE;
}

BOOL CDC::CreateCompatibleDC(CDC* pDC) {
  if (!Attach(::CreateCompatibleDC(pDC ? pDC->m_hDC : nullptr))) return FALSE;
  m_bOwned = TRUE;
  return TRUE;
}

BOOL CDC::DeleteDC() {
  if (!m_hDC) return FALSE;
  m_bOwned = FALSE;
  return ::DeleteDC(Detach());
}

// ---- Objects ------------------------------------------------------------------------

HGDIOBJ CDC::SelectObject(HGDIOBJ hObject) {
  HGDIOBJ old = nullptr;
  if (m_hDC) old = ::SelectObject(m_hDC, hObject);
  if (m_hAttribDC && m_hAttribDC != m_hDC) old = ::SelectObject(m_hAttribDC, hObject);
  return old;
}

CPen* CDC::SelectObject(CPen* pPen) { return CPen::FromHandle((HPEN)SelectObject(pPen->GetSafeHandle())); }
CBrush* CDC::SelectObject(CBrush* pBrush) {
  return CBrush::FromHandle((HBRUSH)SelectObject(pBrush->GetSafeHandle()));
}
CFont* CDC::SelectObject(CFont* pFont) { return CFont::FromHandle((HFONT)SelectObject(pFont->GetSafeHandle())); }
CBitmap* CDC::SelectObject(CBitmap* pBitmap) {
  return CBitmap::FromHandle((HBITMAP)SelectObject(pBitmap->GetSafeHandle()));
}
int CDC::SelectObject(CRgn* pRgn) {
  return static_cast<int>(reinterpret_cast<INT_PTR>(SelectObject(pRgn->GetSafeHandle())));
}
CGdiObject* CDC::SelectObject(CGdiObject* pObject) {
  return CGdiObject::FromHandle(SelectObject(pObject->GetSafeHandle()));
}
CGdiObject* CDC::SelectStockObject(int nIndex) { return CGdiObject::FromHandle(SelectObject(::GetStockObject(nIndex))); }

CPalette* CDC::SelectPalette(CPalette* pPalette, BOOL bForceBackground) {
  return CPalette::FromHandle(::SelectPalette(m_hDC, (HPALETTE)pPalette->GetSafeHandle(), bForceBackground));
}

// ---- Attributes ---------------------------------------------------------------------

#define AFX_DC_SETTER(Type, Name, Arg)                                 \
  Type CDC::Name(Arg value) {                                          \
    Type old{};                                                        \
    if (m_hDC && m_hDC != m_hAttribDC) old = ::Name(m_hDC, value);     \
    if (m_hAttribDC) old = ::Name(m_hAttribDC, value);                 \
    return old;                                                        \
  }
AFX_DC_SETTER(COLORREF, SetBkColor, COLORREF)
AFX_DC_SETTER(int, SetBkMode, int)
AFX_DC_SETTER(COLORREF, SetTextColor, COLORREF)
AFX_DC_SETTER(int, SetROP2, int)
AFX_DC_SETTER(int, SetPolyFillMode, int)
AFX_DC_SETTER(int, SetStretchBltMode, int)
AFX_DC_SETTER(UINT, SetTextAlign, UINT)
AFX_DC_SETTER(int, SetTextCharacterExtra, int)
AFX_DC_SETTER(int, SetArcDirection, int)
AFX_DC_SETTER(int, SetGraphicsMode, int)
AFX_DC_SETTER(int, SetMapMode, int)
#undef AFX_DC_SETTER

CPoint CDC::GetBrushOrg() const {
  POINT pt{};
  ::GetBrushOrgEx(m_hDC, &pt);
  return pt;
}
CPoint CDC::SetBrushOrg(int x, int y) {
  POINT pt{};
  ::SetBrushOrgEx(m_hDC, x, y, &pt);
  return pt;
}

// ---- Coordinates --------------------------------------------------------------------

CPoint CDC::GetViewportOrg() const {
  POINT pt{};
  ::GetViewportOrgEx(m_hAttribDC, &pt);
  return pt;
}
CPoint CDC::SetViewportOrg(int x, int y) {
  POINT pt{};
  if (m_hDC && m_hDC != m_hAttribDC) ::SetViewportOrgEx(m_hDC, x, y, &pt);
  if (m_hAttribDC) ::SetViewportOrgEx(m_hAttribDC, x, y, &pt);
  return pt;
}
CPoint CDC::OffsetViewportOrg(int nWidth, int nHeight) {
  POINT pt{};
  if (m_hDC && m_hDC != m_hAttribDC) ::OffsetViewportOrgEx(m_hDC, nWidth, nHeight, &pt);
  if (m_hAttribDC) ::OffsetViewportOrgEx(m_hAttribDC, nWidth, nHeight, &pt);
  return pt;
}
CSize CDC::GetViewportExt() const {
  SIZE sz{};
  ::GetViewportExtEx(m_hAttribDC, &sz);
  return sz;
}
CSize CDC::SetViewportExt(int cx, int cy) {
  SIZE sz{};
  if (m_hDC && m_hDC != m_hAttribDC) ::SetViewportExtEx(m_hDC, cx, cy, &sz);
  if (m_hAttribDC) ::SetViewportExtEx(m_hAttribDC, cx, cy, &sz);
  return sz;
}
CSize CDC::ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom) {
  SIZE sz{};
  if (m_hDC && m_hDC != m_hAttribDC) ::ScaleViewportExtEx(m_hDC, xNum, xDenom, yNum, yDenom, &sz);
  if (m_hAttribDC) ::ScaleViewportExtEx(m_hAttribDC, xNum, xDenom, yNum, yDenom, &sz);
  return sz;
}
CPoint CDC::GetWindowOrg() const {
  POINT pt{};
  ::GetWindowOrgEx(m_hAttribDC, &pt);
  return pt;
}
CPoint CDC::SetWindowOrg(int x, int y) {
  POINT pt{};
  if (m_hDC && m_hDC != m_hAttribDC) ::SetWindowOrgEx(m_hDC, x, y, &pt);
  if (m_hAttribDC) ::SetWindowOrgEx(m_hAttribDC, x, y, &pt);
  return pt;
}
CPoint CDC::OffsetWindowOrg(int nWidth, int nHeight) {
  POINT pt{};
  if (m_hDC && m_hDC != m_hAttribDC) ::OffsetWindowOrgEx(m_hDC, nWidth, nHeight, &pt);
  if (m_hAttribDC) ::OffsetWindowOrgEx(m_hAttribDC, nWidth, nHeight, &pt);
  return pt;
}
CSize CDC::GetWindowExt() const {
  SIZE sz{};
  ::GetWindowExtEx(m_hAttribDC, &sz);
  return sz;
}
CSize CDC::SetWindowExt(int cx, int cy) {
  SIZE sz{};
  if (m_hDC && m_hDC != m_hAttribDC) ::SetWindowExtEx(m_hDC, cx, cy, &sz);
  if (m_hAttribDC) ::SetWindowExtEx(m_hAttribDC, cx, cy, &sz);
  return sz;
}
CSize CDC::ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom) {
  SIZE sz{};
  if (m_hDC && m_hDC != m_hAttribDC) ::ScaleWindowExtEx(m_hDC, xNum, xDenom, yNum, yDenom, &sz);
  if (m_hAttribDC) ::ScaleWindowExtEx(m_hAttribDC, xNum, xDenom, yNum, yDenom, &sz);
  return sz;
}

// Sizes convert as vectors: the difference of two converted points.
void CDC::DPtoLP(LPSIZE lpSize) const {
  POINT pts[2] = {{0, 0}, {lpSize->cx, lpSize->cy}};
  ::DPtoLP(m_hAttribDC, pts, 2);
  lpSize->cx = pts[1].x - pts[0].x;
  lpSize->cy = pts[1].y - pts[0].y;
}
void CDC::LPtoDP(LPSIZE lpSize) const {
  POINT pts[2] = {{0, 0}, {lpSize->cx, lpSize->cy}};
  ::LPtoDP(m_hAttribDC, pts, 2);
  lpSize->cx = pts[1].x - pts[0].x;
  lpSize->cy = pts[1].y - pts[0].y;
}

// HIMETRIC is 0.01 mm: device pixels through the DC's pixels per logical inch.
void CDC::DPtoHIMETRIC(LPSIZE lpSize) const {
  int px = GetDeviceCaps(LOGPIXELSX), py = GetDeviceCaps(LOGPIXELSY);
  if (px <= 0 || py <= 0) return;
  lpSize->cx = ::MulDiv(lpSize->cx, 2540, px);
  lpSize->cy = ::MulDiv(lpSize->cy, 2540, py);
}
void CDC::HIMETRICtoDP(LPSIZE lpSize) const {
  int px = GetDeviceCaps(LOGPIXELSX), py = GetDeviceCaps(LOGPIXELSY);
  lpSize->cx = ::MulDiv(lpSize->cx, px, 2540);
  lpSize->cy = ::MulDiv(lpSize->cy, py, 2540);
}
void CDC::LPtoHIMETRIC(LPSIZE lpSize) const {
  LPtoDP(lpSize);
  DPtoHIMETRIC(lpSize);
}
void CDC::HIMETRICtoLP(LPSIZE lpSize) const {
  HIMETRICtoDP(lpSize);
  DPtoLP(lpSize);
}

// ---- Clipping -----------------------------------------------------------------------

int CDC::SelectClipRgn(CRgn* pRgn) {
  int r = ERROR;
  if (m_hDC && m_hDC != m_hAttribDC) r = ::SelectClipRgn(m_hDC, (HRGN)pRgn->GetSafeHandle());
  if (m_hAttribDC) r = ::SelectClipRgn(m_hAttribDC, (HRGN)pRgn->GetSafeHandle());
  return r;
}
int CDC::SelectClipRgn(CRgn* pRgn, int nMode) {
  int r = ERROR;
  if (m_hDC && m_hDC != m_hAttribDC) r = ::ExtSelectClipRgn(m_hDC, (HRGN)pRgn->GetSafeHandle(), nMode);
  if (m_hAttribDC) r = ::ExtSelectClipRgn(m_hAttribDC, (HRGN)pRgn->GetSafeHandle(), nMode);
  return r;
}
int CDC::ExcludeClipRect(int x1, int y1, int x2, int y2) {
  int r = ERROR;
  if (m_hDC && m_hDC != m_hAttribDC) r = ::ExcludeClipRect(m_hDC, x1, y1, x2, y2);
  if (m_hAttribDC) r = ::ExcludeClipRect(m_hAttribDC, x1, y1, x2, y2);
  return r;
}
int CDC::IntersectClipRect(int x1, int y1, int x2, int y2) {
  int r = ERROR;
  if (m_hDC && m_hDC != m_hAttribDC) r = ::IntersectClipRect(m_hDC, x1, y1, x2, y2);
  if (m_hAttribDC) r = ::IntersectClipRect(m_hAttribDC, x1, y1, x2, y2);
  return r;
}
int CDC::OffsetClipRgn(int x, int y) {
  int r = ERROR;
  if (m_hDC && m_hDC != m_hAttribDC) r = ::OffsetClipRgn(m_hDC, x, y);
  if (m_hAttribDC) r = ::OffsetClipRgn(m_hAttribDC, x, y);
  return r;
}
// The window's update region in client coordinates is taken out of the clipping region.
int CDC::ExcludeUpdateRgn(CWnd* pWnd) {
  HRGN update = ::CreateRectRgn(0, 0, 0, 0);
  int r = ::GetUpdateRgn(pWnd->GetSafeHwnd(), update, FALSE);
  if (r != ERROR && r != NULLREGION) r = ::ExtSelectClipRgn(m_hDC, update, RGN_DIFF);
  if (r == NULLREGION) r = ::GetClipBox(m_hDC, CRect());
  ::DeleteObject(update);
  return r;
}

// ---- Lines and figures --------------------------------------------------------------

CPoint CDC::GetCurrentPosition() const {
  POINT pt{};
  ::GetCurrentPositionEx(m_hAttribDC, &pt);
  return pt;
}
CPoint CDC::MoveTo(int x, int y) {
  POINT pt{};
  if (m_hDC && m_hDC != m_hAttribDC) ::MoveToEx(m_hDC, x, y, &pt);
  if (m_hAttribDC) ::MoveToEx(m_hAttribDC, x, y, &pt);
  return pt;
}
BOOL CDC::LineTo(int x, int y) {
  if (m_hAttribDC && m_hAttribDC != m_hDC) ::MoveToEx(m_hAttribDC, x, y, nullptr);
  return ::LineTo(m_hDC, x, y);
}

void CDC::FillRect(LPCRECT lpRect, CBrush* pBrush) { ::FillRect(m_hDC, lpRect, (HBRUSH)pBrush->GetSafeHandle()); }
void CDC::FrameRect(LPCRECT lpRect, CBrush* pBrush) { ::FrameRect(m_hDC, lpRect, (HBRUSH)pBrush->GetSafeHandle()); }

// The framework's solid fill: an opaque ExtTextOut with no text, which leaves the DC's
// background colour as the fill colour.
void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr) {
  ::SetBkColor(m_hDC, clr);
  ::ExtTextOut(m_hDC, 0, 0, ETO_OPAQUE, lpRect, nullptr, 0, nullptr);
}
void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr) {
  CRect r = Rect(x, y, cx, cy);
  FillSolidRect(&r, clr);
}

void CDC::Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight) {
  Draw3dRect(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, clrTopLeft,
             clrBottomRight);
}
void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight) {
  FillSolidRect(x, y, cx - 1, 1, clrTopLeft);
  FillSolidRect(x, y, 1, cy - 1, clrTopLeft);
  FillSolidRect(x + cx - 1, y, 1, cy, clrBottomRight);
  FillSolidRect(x, y + cy - 1, cx, 1, clrBottomRight);
}

// Inverts the frame of lpRect with the given thickness, first erasing the frame drawn last
// (the parts of both that overlap are not touched, so nothing flickers).
void CDC::DrawDragRect(LPCRECT lpRect, SIZE size, LPCRECT lpRectLast, SIZE sizeLast, CBrush* pBrush,
                       CBrush* pBrushLast) {
  auto frameRgn = [](LPCRECT r, SIZE sz, CRgn& out) {
    out.CreateRectRgn(0, 0, 0, 0);
    CRgn inner;
    CRect in(r);
    in.InflateRect(-sz.cx, -sz.cy);
    in.IntersectRect(in, r);
    out.SetRectRgn(r);
    inner.CreateRectRgnIndirect(&in);
    out.CombineRgn(&out, &inner, RGN_XOR);
  };
  HBRUSH halftone = nullptr;
  if (!pBrush) {
    static const WORD pattern[8] = {0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA};
    HBITMAP bmp = ::CreateBitmap(8, 8, 1, 1, pattern);
    halftone = ::CreatePatternBrush(bmp);
    ::DeleteObject(bmp);
  }
  HBRUSH brush = pBrush ? (HBRUSH)pBrush->GetSafeHandle() : halftone;
  HBRUSH brushLast = pBrushLast ? (HBRUSH)pBrushLast->GetSafeHandle() : brush;

  CRgn now;
  frameRgn(lpRect, size, now);
  CRgn last, update;
  if (lpRectLast) {
    frameRgn(lpRectLast, sizeLast, last);
    update.CreateRectRgn(0, 0, 0, 0);
    update.CombineRgn(&last, &now, RGN_XOR);
  }
  auto paint = [this](CRgn& rgn, HBRUSH b) {
    CRect box;
    rgn.GetRgnBox(&box);
    ::SelectClipRgn(m_hDC, (HRGN)rgn.m_hObject);
    HGDIOBJ old = ::SelectObject(m_hDC, b);
    ::PatBlt(m_hDC, box.left, box.top, box.Width(), box.Height(), PATINVERT);
    ::SelectObject(m_hDC, old);
    ::SelectClipRgn(m_hDC, nullptr);
  };
  if (lpRectLast && brush == brushLast) {
    paint(update, brush);
  } else {
    if (lpRectLast) paint(last, brushLast);
    paint(now, brush);
  }
  if (halftone) ::DeleteObject(halftone);
}

BOOL CDC::DrawState(CPoint pt, CSize size, HBITMAP hBitmap, UINT nFlags, HBRUSH hBrush) {
  return ::DrawState(m_hDC, hBrush, nullptr, reinterpret_cast<LPARAM>(hBitmap), 0, pt.x, pt.y, size.cx, size.cy,
                     nFlags | DST_BITMAP);
}
BOOL CDC::DrawState(CPoint pt, CSize size, HICON hIcon, UINT nFlags, HBRUSH hBrush) {
  return ::DrawState(m_hDC, hBrush, nullptr, reinterpret_cast<LPARAM>(hIcon), 0, pt.x, pt.y, size.cx, size.cy,
                     nFlags | DST_ICON);
}
BOOL CDC::DrawState(CPoint pt, CSize size, LPCSTR lpszText, UINT nFlags, BOOL bPrefixText, int nTextLen,
                    HBRUSH hBrush) {
  return ::DrawState(m_hDC, hBrush, nullptr, reinterpret_cast<LPARAM>(lpszText), static_cast<WPARAM>(nTextLen), pt.x,
                     pt.y, size.cx, size.cy, nFlags | (bPrefixText ? DST_PREFIXTEXT : DST_TEXT));
}

BOOL CDC::FillRgn(CRgn* pRgn, CBrush* pBrush) {
  return ::FillRgn(m_hDC, (HRGN)pRgn->GetSafeHandle(), (HBRUSH)pBrush->GetSafeHandle());
}
BOOL CDC::FrameRgn(CRgn* pRgn, CBrush* pBrush, int nWidth, int nHeight) {
  return ::FrameRgn(m_hDC, (HRGN)pRgn->GetSafeHandle(), (HBRUSH)pBrush->GetSafeHandle(), nWidth, nHeight);
}
BOOL CDC::InvertRgn(CRgn* pRgn) { return ::InvertRgn(m_hDC, (HRGN)pRgn->GetSafeHandle()); }
BOOL CDC::PaintRgn(CRgn* pRgn) { return ::PaintRgn(m_hDC, (HRGN)pRgn->GetSafeHandle()); }

// ---- Blocks -------------------------------------------------------------------------

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop) {
  return ::BitBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC->GetSafeHdc(), xSrc, ySrc, dwRop);
}
BOOL CDC::StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                     int nSrcHeight, DWORD dwRop) {
  return ::StretchBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC->GetSafeHdc(), xSrc, ySrc, nSrcWidth, nSrcHeight, dwRop);
}
BOOL CDC::MaskBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, CBitmap& maskBitmap,
                  int xMask, int yMask, DWORD dwRop) {
  return ::MaskBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC->GetSafeHdc(), xSrc, ySrc, (HBITMAP)maskBitmap.m_hObject,
                   xMask, yMask, dwRop);
}
BOOL CDC::TransparentBlt(int xDest, int yDest, int nDestWidth, int nDestHeight, CDC* pSrcDC, int xSrc, int ySrc,
                         int nSrcWidth, int nSrcHeight, UINT clrTransparent) {
  return ::TransparentBlt(m_hDC, xDest, yDest, nDestWidth, nDestHeight, pSrcDC->GetSafeHdc(), xSrc, ySrc, nSrcWidth,
                          nSrcHeight, clrTransparent);
}
BOOL CDC::AlphaBlend(int xDest, int yDest, int nDestWidth, int nDestHeight, CDC* pSrcDC, int xSrc, int ySrc,
                     int nSrcWidth, int nSrcHeight, BLENDFUNCTION blend) {
  return ::AlphaBlend(m_hDC, xDest, yDest, nDestWidth, nDestHeight, pSrcDC->GetSafeHdc(), xSrc, ySrc, nSrcWidth,
                      nSrcHeight, blend);
}
BOOL CDC::ScrollDC(int dx, int dy, LPCRECT lpRectScroll, LPCRECT lpRectClip, CRgn* pRgnUpdate, LPRECT lpRectUpdate) {
  return ::ScrollDC(m_hDC, dx, dy, lpRectScroll, lpRectClip, (HRGN)pRgnUpdate->GetSafeHandle(), lpRectUpdate);
}

// ---- Text ---------------------------------------------------------------------------

BOOL CDC::TextOut(int x, int y, LPCSTR lpszString, int nCount) { return ::TextOut(m_hDC, x, y, lpszString, nCount); }
BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCSTR lpszString, UINT nCount, LPINT lpDxWidths) {
  return ::ExtTextOut(m_hDC, x, y, nOptions, lpRect, lpszString, nCount, lpDxWidths);
}
CSize CDC::TabbedTextOut(int x, int y, LPCSTR lpszString, int nCount, int nTabPositions, LPINT lpnTabStopPositions,
                         int nTabOrigin) {
  LONG r = ::TabbedTextOut(m_hDC, x, y, lpszString, nCount, nTabPositions, lpnTabStopPositions, nTabOrigin);
  return CSize(LOWORD(r), HIWORD(r));
}
int CDC::DrawText(LPCSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat) {
  return ::DrawText(m_hDC, lpszString, nCount, lpRect, nFormat);
}
BOOL CDC::GrayString(CBrush* pBrush, BOOL(CALLBACK* lpfnOutput)(HDC, LPARAM, int), LPARAM lpData, int nCount, int x,
                     int y, int nWidth, int nHeight) {
  return ::GrayString(m_hDC, static_cast<HBRUSH>(pBrush ? pBrush->GetSafeHandle() : nullptr), lpfnOutput, lpData,
                      nCount, x, y, nWidth, nHeight);
}

int CDC::Escape(int nEscape, int nCount, LPCSTR lpszInData, LPVOID lpOutData) {
  return ::Escape(m_hDC, nEscape, nCount, lpszInData, lpOutData);
}

int CDC::DrawTextEx(LPSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat, LPDRAWTEXTPARAMS lpDTParams) {
  return ::DrawTextEx(m_hDC, lpszString, nCount, lpRect, nFormat, lpDTParams);
}
int CDC::DrawTextEx(const CString& str, LPRECT lpRect, UINT nFormat, LPDRAWTEXTPARAMS lpDTParams) {
  // DT_MODIFYSTRING may write into the text: give it a private copy.
  CString copy(str);
  int n = copy.GetLength();
  int r = ::DrawTextEx(m_hDC, copy.GetBuffer(n + 4), n, lpRect, nFormat & ~DT_MODIFYSTRING, lpDTParams);
  copy.ReleaseBuffer();
  return r;
}
CSize CDC::GetTextExtent(LPCSTR lpszString, int nCount) const {
  SIZE sz{};
  ::GetTextExtentPoint32(m_hAttribDC, lpszString, nCount, &sz);
  return sz;
}
CSize CDC::GetOutputTextExtent(LPCSTR lpszString, int nCount) const {
  SIZE sz{};
  ::GetTextExtentPoint32(m_hDC, lpszString, nCount, &sz);
  return sz;
}
CSize CDC::GetTabbedTextExtent(LPCSTR lpszString, int nCount, int nTabPositions, LPINT lpnTabStopPositions) const {
  DWORD r = ::GetTabbedTextExtent(m_hAttribDC, lpszString, nCount, nTabPositions, lpnTabStopPositions);
  return CSize(LOWORD(r), HIWORD(r));
}
int CDC::GetTextFace(CString& rString) const {
  char face[LF_FACESIZE] = {};
  int n = ::GetTextFace(m_hAttribDC, LF_FACESIZE, face);
  rString = face;
  return n;
}

int CDC::StartDoc(LPCSTR lpszDocName) {
  DOCINFO di{};
  di.cbSize = sizeof di;
  di.lpszDocName = lpszDocName;
  return ::StartDoc(m_hDC, &di);
}

// ---- GDI objects --------------------------------------------------------------------

CPen::CPen(int nPenStyle, int nWidth, COLORREF crColor) {
  if (!CreatePen(nPenStyle, nWidth, crColor)) AfxThrowResourceException();
}
CPen::CPen(int nPenStyle, int nWidth, const LOGBRUSH* pLogBrush, int nStyleCount, const DWORD* lpStyle) {
  if (!CreatePen(nPenStyle, nWidth, pLogBrush, nStyleCount, lpStyle)) AfxThrowResourceException();
}

CBrush::CBrush(COLORREF crColor) {
  if (!CreateSolidBrush(crColor)) AfxThrowResourceException();
}
CBrush::CBrush(int nIndex, COLORREF crColor) {
  if (!CreateHatchBrush(nIndex, crColor)) AfxThrowResourceException();
}
CBrush::CBrush(CBitmap* pBitmap) {
  if (!CreatePatternBrush(pBitmap)) AfxThrowResourceException();
}
BOOL CBrush::CreatePatternBrush(CBitmap* pBitmap) {
  return Attach(::CreatePatternBrush((HBITMAP)pBitmap->GetSafeHandle()));
}

BOOL CFont::CreatePointFont(int nPointSize, LPCSTR lpszFaceName, CDC* pDC) {
  LOGFONT lf{};
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfHeight = nPointSize;
  if (lpszFaceName) {
    size_t n = 0;
    while (lpszFaceName[n] && n < LF_FACESIZE - 1) {
      lf.lfFaceName[n] = lpszFaceName[n];
      ++n;
    }
  }
  return CreatePointFontIndirect(&lf, pDC);
}

// lfHeight is in tenths of a point: converted to logical units of pDC (or the screen).
BOOL CFont::CreatePointFontIndirect(const LOGFONT* lpLogFont, CDC* pDC) {
  HDC dc = pDC ? pDC->m_hAttribDC : ::GetDC(nullptr);
  LOGFONT lf = *lpLogFont;
  POINT pt{0, ::MulDiv(::GetDeviceCaps(dc, LOGPIXELSY), lf.lfHeight, 720)};
  ::DPtoLP(dc, &pt, 1);
  POINT org{0, 0};
  ::DPtoLP(dc, &org, 1);
  lf.lfHeight = -std::abs(pt.y - org.y);
  if (!pDC) ::ReleaseDC(nullptr, dc);
  return CreateFontIndirect(&lf);
}

BOOL CBitmap::LoadBitmap(LPCSTR lpszResourceName) {
  HINSTANCE inst = AfxFindResourceHandle(lpszResourceName, RT_BITMAP);
  return Attach(::LoadBitmap(inst, lpszResourceName));
}
BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight) {
  return Attach(::CreateCompatibleBitmap(pDC->GetSafeHdc(), nWidth, nHeight));
}
CSize CBitmap::GetBitmapDimension() const {
  SIZE sz{};
  ::GetBitmapDimensionEx((HBITMAP)m_hObject, &sz);
  return sz;
}

BOOL CRgn::CreateFromPath(CDC* pDC) { return Attach(::PathToRegion(pDC->GetSafeHdc())); }

// ---- Image lists --------------------------------------------------------------------

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow) {
  return Attach(ImageList_Create(cx, cy, nFlags, nInitial, nGrow));
}
BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask) {
  return Create(MAKEINTRESOURCE(nBitmapID), cx, nGrow, crMask);
}
BOOL CImageList::Create(LPCSTR lpszBitmapID, int cx, int nGrow, COLORREF crMask) {
  HINSTANCE inst = AfxFindResourceHandle(lpszBitmapID, RT_BITMAP);
  return Attach(ImageList_LoadImage(inst, lpszBitmapID, cx, nGrow, crMask, IMAGE_BITMAP, LR_CREATEDIBSECTION));
}
int CImageList::Add(CBitmap* pbmImage, CBitmap* pbmMask) {
  return ImageList_Add(m_hImageList, (HBITMAP)pbmImage->GetSafeHandle(), (HBITMAP)pbmMask->GetSafeHandle());
}
int CImageList::Add(CBitmap* pbmImage, COLORREF crMask) {
  return ImageList_AddMasked(m_hImageList, (HBITMAP)pbmImage->GetSafeHandle(), crMask);
}
BOOL CImageList::Replace(int nImage, CBitmap* pbmImage, CBitmap* pbmMask) {
  return ImageList_Replace(m_hImageList, nImage, (HBITMAP)pbmImage->GetSafeHandle(),
                           (HBITMAP)pbmMask->GetSafeHandle());
}
BOOL CImageList::Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle) {
  return ImageList_Draw(m_hImageList, nImage, pDC->GetSafeHdc(), pt.x, pt.y, nStyle);
}
BOOL CImageList::DrawEx(CDC* pDC, int nImage, POINT pt, SIZE sz, COLORREF clrBk, COLORREF clrFg, UINT nStyle) {
  return ImageList_DrawEx(m_hImageList, nImage, pDC->GetSafeHdc(), pt.x, pt.y, sz.cx, sz.cy, clrBk, clrFg, nStyle);
}

// ---- Menus --------------------------------------------------------------------------

BOOL CMenu::LoadMenu(LPCSTR lpszResourceName) {
  HINSTANCE inst = AfxFindResourceHandle(lpszResourceName, RT_MENU);
  return Attach(::LoadMenu(inst, lpszResourceName));
}
namespace {
thread_local HMENU g_trackingMenu = nullptr;

// Names the tracked menu for the owner's measuring while it is tracked; nested tracking
// restores the outer one.
class TrackingScope {
 public:
  explicit TrackingScope(HMENU h) : m_previous(g_trackingMenu) { g_trackingMenu = h; }
  ~TrackingScope() { g_trackingMenu = m_previous; }
  TrackingScope(const TrackingScope&) = delete;
  TrackingScope& operator=(const TrackingScope&) = delete;

 private:
  HMENU m_previous;
};
}  // namespace

HMENU afximpl::TrackingMenu() { return g_trackingMenu; }

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect) {
  TrackingScope scope(m_hMenu);
  return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, pWnd->GetSafeHwnd(), lpRect);
}
BOOL CMenu::TrackPopupMenuEx(UINT fuFlags, int x, int y, CWnd* pWnd, LPTPMPARAMS lptpm) {
  TrackingScope scope(m_hMenu);
  return ::TrackPopupMenuEx(m_hMenu, fuFlags, x, y, pWnd->GetSafeHwnd(), lptpm);
}
int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const {
  int n = ::GetMenuString(m_hMenu, nIDItem, nullptr, 0, nFlags);
  if (n <= 0) {
    rString.Empty();
    return n;
  }
  n = ::GetMenuString(m_hMenu, nIDItem, rString.GetBuffer(n + 1), n + 1, nFlags);
  rString.ReleaseBuffer();
  return n;
}
void CMenu::DrawItem(LPDRAWITEMSTRUCT) {}
void CMenu::MeasureItem(LPMEASUREITEMSTRUCT) {}
