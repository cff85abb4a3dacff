// Coloured, picture, ticker and panel statics and the tool-bar separator.
#include <algorithm>
#include <cstdlib>

#include "basekit/drawing.h"
#include "basekit/kitdata.h"
#include "widgetplus/drawing.h"
#include "widgetplus/statics.h"

// ---- CColorStatic -----------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CColorStatic, CStatic)

BEGIN_MESSAGE_MAP(CColorStatic, CStatic)
  ON_WM_CTLCOLOR_REFLECT()
  ON_WM_SYSCOLORCHANGE()
  ON_MESSAGE(WM_TIV_SKIN_CHANGED, &CColorStatic::OnBroadCastChangeColor)
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CColorStatic::CColorStatic() : m_textColor(::GetSysColor(COLOR_BTNTEXT)) {}

CColorStatic::~CColorStatic() { DeleteBrush(); }

void CColorStatic::SetTextColor(COLORREF clr) {
  m_textColor = clr;
  m_bTextColorSet = TRUE;
  if (::IsWindow(m_hWnd)) Invalidate(TRUE);
}

void CColorStatic::SetBkColor(COLORREF clr) {
  CreateBrush(clr);
  if (::IsWindow(m_hWnd)) Invalidate(TRUE);
}

void CColorStatic::CreateBrush(COLORREF clr) {
  DeleteBrush();
  m_bBrushBorrowed = FALSE;
  m_backBrush = ::CreateSolidBrush(clr);
}

void CColorStatic::SetBrush(HBRUSH hBrush) {
  DeleteBrush();
  m_bBrushBorrowed = TRUE;
  m_backBrush = hBrush;
  if (::IsWindow(m_hWnd)) Invalidate(TRUE);
}

void CColorStatic::DeleteBrush() {
  if (!m_bBrushBorrowed && m_backBrush) ::DeleteObject(m_backBrush);
  m_backBrush = nullptr;
  m_bBrushBorrowed = TRUE;
}

HBRUSH CColorStatic::GetBrush() const {
  if (m_bBrushBorrowed && !m_backBrush) return TIV_AFX_DATA::GetData().hbrScreenBack;
  return m_backBrush;
}

HBRUSH CColorStatic::CtlColor(CDC* pDC, UINT /*nCtlColor*/) {
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(m_textColor);
  return GetBrush();
}

void CColorStatic::OnSysColorChange() {
  CStatic::OnSysColorChange();
  if (!m_bTextColorSet) m_textColor = ::GetSysColor(COLOR_BTNTEXT);
  Invalidate(TRUE);
}

LRESULT CColorStatic::OnBroadCastChangeColor(WPARAM, LPARAM) {
  Invalidate(TRUE);
  return 0;
}

void CColorStatic::OnLButtonDown(UINT nFlags, CPoint point) {
  if (m_bUseDragDrop) {
    m_nDownX = point.x;
    m_nDownY = point.y;
  }
  CStatic::OnLButtonDown(nFlags, point);
}

void CColorStatic::OnMouseMove(UINT nFlags, CPoint point) {
  if (nFlags == MK_LBUTTON && m_bUseDragDrop &&
      (std::abs(point.x - m_nDownX) > 2 || std::abs(point.y - m_nDownY) > 2)) {
    if (CWnd* parent = GetParent()) parent->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
    return;
  }
  CStatic::OnMouseMove(nFlags, point);
}

void CColorStatic::OnDestroy() { CStatic::OnDestroy(); }

// ---- CImageStatic -----------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CImageStatic, CStatic)

BEGIN_MESSAGE_MAP(CImageStatic, CStatic)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CImageStatic::~CImageStatic() = default;

void CImageStatic::DeleteImageInfo() {
  if (!::IsWindow(m_hWnd)) return;
  if (HBITMAP old = GetBitmap()) {
    SetBitmap(nullptr);
    ::DeleteObject(old);
  }
}

void CImageStatic::SetImageInfo(UINT nID) {
  DeleteImageInfo();
  HANDLE h = ::LoadImage(AfxGetResourceHandle(), MAKEINTRESOURCE(nID), IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS);
  if (h) SetBitmap(static_cast<HBITMAP>(h));
}

void CImageStatic::SetImageInfo(UINT nID, COLORREF color) {
  DeleteImageInfo();
  HBITMAP loaded = static_cast<HBITMAP>(
      ::LoadImage(AfxGetResourceHandle(), MAKEINTRESOURCE(nID), IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS));
  if (!loaded) return;
  HBITMAP recoloured = ReplaceColor(loaded, POINT{0, 0}, color, nullptr);
  if (recoloured) {
    SetBitmap(recoloured);
    ::DeleteObject(loaded);
  } else {
    SetBitmap(loaded);  // not enough memory for the copy: show it as it is
  }
}

void CImageStatic::SetImageInfo(const char* lpszPath) {
  DeleteImageInfo();
  if (!lpszPath || !*lpszPath) return;
  HANDLE h = ::LoadImage(nullptr, lpszPath, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION | LR_DEFAULTSIZE);
  if (h) SetBitmap(static_cast<HBITMAP>(h));
}

void CImageStatic::OnDestroy() {
  DeleteImageInfo();
  CStatic::OnDestroy();
}

// ---- CNewsStatic --------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CNewsStatic, CStatic)

BEGIN_MESSAGE_MAP(CNewsStatic, CStatic)
  ON_WM_PAINT()
  ON_WM_TIMER()
END_MESSAGE_MAP()

CNewsStatic::CNewsStatic() {
  CString face;
  if (!face.LoadString(60229) || face.IsEmpty()) face = "宋体";
  m_font.CreateFont(16, 0, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face);
}

CNewsStatic::~CNewsStatic() = default;

void CNewsStatic::OnPaint() {
  CPaintDC dc(this);
  if (m_bNeedMeasure) {
    CSize size(0, 0);
    ::GetTextExtentPoint32(dc.m_hDC, m_strText, m_strText.GetLength(), &size);
    m_nTextWidth = size.cx;
    m_nTextHeight = size.cy;
    SetTimer(kTimerId, kPeriodMs, nullptr);
    m_bNeedMeasure = FALSE;
  }
  GetClientRect(&m_rcClient);
  CRect rc(m_rcClient);
  CDC mem;
  CBitmap bmp;
  if (!mem.CreateCompatibleDC(&dc) || !bmp.CreateCompatibleBitmap(&dc, std::max(1, rc.Width()), std::max(1, rc.Height())))
    return;
  CBitmap* oldBmp = mem.SelectObject(&bmp);
  CFont* oldFont = mem.SelectObject(&m_font);
  const COLORREF back = RGB(240, 240, 200);
  mem.SetBkColor(back);
  CBrush brush(back);
  mem.FillRect(&rc, &brush);
  mem.SetTextColor(RGB(0, 0, 0));
  mem.TextOut(m_nXPos, 2, m_strText);
  dc.BitBlt(0, 0, rc.Width(), rc.Height(), &mem, 0, 0, SRCCOPY);
  mem.SelectObject(oldFont);
  mem.SelectObject(oldBmp);
}

void CNewsStatic::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kTimerId) {
    CStatic::OnTimer(nIDEvent);
    return;
  }
  const int width = m_rcClient.right - m_rcClient.left;
  if (m_nTextWidth > width) m_nXPos -= 10;
  if (m_nXPos < -m_nTextWidth) m_nXPos = width - 100;
  Invalidate(TRUE);
}

// ---- CStaticControlWnd ------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CStaticControlWnd, CStatic)

BEGIN_MESSAGE_MAP(CStaticControlWnd, CStatic)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_PAINT()
  ON_MESSAGE(WM_TIV_SKIN_CHANGED, &CStaticControlWnd::OnBroadCastChangeColor)
END_MESSAGE_MAP()

CStaticControlWnd::CStaticControlWnd() : m_backColor(TIV_AFX_DATA::GetData().clrScreenBack) {}

CStaticControlWnd::~CStaticControlWnd() = default;

BOOL CStaticControlWnd::Create(const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CStatic::Create("", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, pParentWnd, nID);
}

BOOL CStaticControlWnd::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style |= SS_NOTIFY;
  return CStatic::PreCreateWindow(cs);
}

void CStaticControlWnd::TakeAreaColour() {
  const TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
  if (m_nDesignArea == 1 || m_nDesignArea == 3)
    m_backColor = data.clrScreenBack;
  else if (m_nDesignArea == 2)
    m_backColor = data.clrSubBack;
}

void CStaticControlWnd::SetDesignArea(int nType) {
  m_nDesignArea = nType;
  TakeAreaColour();
  if (::IsWindow(m_hWnd)) Invalidate();
}

void CStaticControlWnd::SetBkColor(COLORREF clr) {
  m_backColor = clr;
  if (::IsWindow(m_hWnd)) Invalidate();
}

LRESULT CStaticControlWnd::OnBroadCastChangeColor(WPARAM wParam, LPARAM) {
  if (m_nDesignArea == -1) return 1;
  if (wParam) m_nDesignArea = (int)wParam;
  TakeAreaColour();
  if (::IsWindow(m_hWnd)) Invalidate();
  return 1;
}

void CStaticControlWnd::OnAutoUpdate(void*, int) {}

void CStaticControlWnd::OnChangeCode(CString strCode) { m_strCode = strCode; }

int CStaticControlWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  return CStatic::OnCreate(lpCreateStruct) == -1 ? -1 : 0;
}

void CStaticControlWnd::OnSize(UINT nType, int cx, int cy) { CStatic::OnSize(nType, cx, cy); }

BOOL CStaticControlWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CStaticControlWnd::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(&rc, m_backColor);
}

// ---- CToolBarGroupBar -------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CToolBarGroupBar, CStatic)

BEGIN_MESSAGE_MAP(CToolBarGroupBar, CStatic)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CToolBarGroupBar::~CToolBarGroupBar() = default;

void CToolBarGroupBar::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  CPen dark(PS_SOLID, 1, RGB(0x7B, 0x7D, 0x7B));
  CPen light(PS_SOLID, 1, RGB(0xFF, 0xFF, 0xFF));
  CPen* old = dc.SelectObject(&dark);
  dc.MoveTo(rc.left, rc.top);
  dc.LineTo(rc.left, rc.bottom);
  dc.SelectObject(&light);
  dc.MoveTo(rc.left + 1, rc.top);
  dc.LineTo(rc.left + 1, rc.bottom);
  dc.SelectObject(old);
}
