// The flat tab control.
#include "widgetbase/tabbase.h"

#include "basekit/drawing.h"
#include "basekit/kitdata.h"
#include "basekit/resizing.h"

namespace {

struct TabGdi {
  int nInstances = 0;
  CPen* pOutline = nullptr;
  CPen* pSelOutline = nullptr;
  CPen* pBody = nullptr;
} g_tabGdi;

COLORREF g_unselGradient[3] = {RGB(248, 248, 248), RGB(201, 203, 206), RGB(199, 202, 208)};
COLORREF g_selGradient[4][3] = {
    {RGB(102, 102, 102), RGB(58, 58, 58), RGB(78, 78, 78)},
    {RGB(81, 136, 189), RGB(30, 81, 133), RGB(14, 30, 45)},
    {RGB(147, 125, 92), RGB(88, 73, 58), RGB(45, 31, 23)},
    {RGB(111, 111, 111), RGB(68, 68, 68), RGB(41, 41, 41)},
};
constexpr COLORREF kTextUnsel = RGB(57, 59, 62);
constexpr COLORREF kTextSel = RGB(255, 255, 255);

}  // namespace

IMPLEMENT_DYNAMIC(CTabBaseCtrl, CXTTabCtrl)

BEGIN_MESSAGE_MAP(CTabBaseCtrl, CXTTabCtrl)
END_MESSAGE_MAP()

CTabBaseCtrl::CTabBaseCtrl()
    : m_rcPage{0, 0, 0, 0}, m_nBoxDrawMode(0), m_nTopTabHeightGap(1), m_pOwnerScreen(nullptr), m_bScreenResize(0) {
  if (g_tabGdi.nInstances++ == 0) {
    g_tabGdi.pOutline = new CPen(PS_SOLID, 1, RGB(150, 155, 166));
    g_tabGdi.pSelOutline = new CPen(PS_SOLID, 1, RGB(57, 59, 62));
    g_tabGdi.pBody = new CPen(PS_SOLID, 1, RGB(103, 106, 115));
  }
}

CTabBaseCtrl::~CTabBaseCtrl() {
  if (--g_tabGdi.nInstances == 0) {
    delete g_tabGdi.pOutline;
    delete g_tabGdi.pSelOutline;
    delete g_tabGdi.pBody;
    g_tabGdi = TabGdi{};
  }
}

int CTabBaseCtrl::CalcTabHeight(double dRate) {
  int h = (int)(21.0 * dRate + 0.5);
  return h < 1 ? 1 : h;
}

void CTabBaseCtrl::InitControls() {
  ApplyStoredColors();
  m_pOwnerScreen = QueryOwnerScreen(this);
  if (m_pOwnerScreen != nullptr && ::IsWindow(m_pOwnerScreen->GetSafeHwnd()))
    m_bScreenResize = (int)m_pOwnerScreen->SendMessage(WM_TIV_GET_RESIZE_MODE);
}

void CTabBaseCtrl::PreSubclassWindow() {
  CXTTabCtrl::PreSubclassWindow();
  if (GetDlgCtrlID() > 0) InitControls();
}

COLORREF CTabBaseCtrl::GetSelectColorBkGnd() { return TIV_AFX_DATA::GetData().clrScreenBack; }

COLORREF* CTabBaseCtrl::GetSelectColorGradient(int& nCount) {
  nCount = 3;
  int n = TIV_AFX_DATA::GetData().nSkinIndex % 4;
  if (n < 0) n += 4;
  return g_selGradient[n];
}

CPen* CTabBaseCtrl::GetSelectPenBorder() { return g_tabGdi.pSelOutline; }
CPen* CTabBaseCtrl::GetBodyBoxPenBorder() { return g_tabGdi.pBody; }
COLORREF CTabBaseCtrl::GetBodyBoxColorBkGnd() {
  return IsBackColorSet() ? m_clrBack : TIV_AFX_DATA::GetData().clrScreenBack;
}

void CTabBaseCtrl::DrawTab(CDC* pDC, int nItem, bool bSelected, CRect rc, bool bBottom) {
  CPen* pPen = bSelected ? GetSelectPenBorder() : g_tabGdi.pOutline;
  int nCount = 3;
  COLORREF* pColors = bSelected ? GetSelectColorGradient(nCount) : g_unselGradient;
  CPen* pOldPen = pDC->SelectObject(pPen);
  if (!bBottom) {
    pDC->MoveTo(rc.left, rc.bottom - 1);
    pDC->LineTo(rc.left, rc.top);
    pDC->LineTo(rc.right, rc.top);
    pDC->LineTo(rc.right, rc.bottom);
  } else {
    pDC->MoveTo(rc.left, rc.top + 1);
    pDC->LineTo(rc.left, rc.bottom);
    pDC->LineTo(rc.right, rc.bottom);
    pDC->LineTo(rc.right, rc.top);
  }
  pDC->SelectObject(pOldPen);
  CRect rcFace = rc;
  rcFace.DeflateRect(1, 1);
  if (rcFace.Width() > 0 && rcFace.Height() > 0 && pColors) DrawGradientRectN(pDC, rcFace, nCount, pColors);
  char szText[260] = {};
  TCITEM item{};
  item.mask = TCIF_TEXT;
  item.pszText = szText;
  item.cchTextMax = sizeof(szText);
  GetItem(nItem, &item);
  szText[sizeof(szText) - 1] = 0;
  pDC->SetTextColor(bSelected ? kTextSel : kTextUnsel);
  CRect rcText = bBottom ? CRect(rc.left, rc.top + 1, rc.right, rc.bottom + 1) : rc;
  pDC->DrawText(szText, -1, rcText, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
}

void CTabBaseCtrl::DrawRowOfTabs(CDC* pDC, CRect rcClient, bool bBottom) {
  int n = GetItemCount(), nSel = GetCurSel();
  CRect rcLast(0, 0, 0, 0);
  for (int i = 0; i < n; ++i) {
    CRect rc;
    GetItemRect(i, &rc);
    // Each tab reaches one pixel further towards the page.
    if (bBottom)
      rc.top -= 1;
    else
      rc.bottom += 1;
    rc.right -= 2;
    if (i == 0) rc.left -= 2;
    DrawTab(pDC, i, i == nSel, rc, bBottom);
    rcLast = rc;
  }
  if (n > 0) {
    m_rcPage = bBottom ? CRect(rcClient.left, rcClient.top, rcClient.right, rcLast.top)
                       : CRect(rcClient.left, rcLast.bottom, rcClient.right, rcClient.bottom);
    DrawBodyBox(pDC, CRect(m_rcPage));
  }
}

void CTabBaseCtrl::DrawStyleTop(CDC* pDC, CRect rcClient) { DrawRowOfTabs(pDC, rcClient, false); }

void CTabBaseCtrl::DrawStyleBottom(CDC* pDC, CRect rcClient) { DrawRowOfTabs(pDC, rcClient, true); }

void CTabBaseCtrl::DrawStyleLeft(CDC*, CRect) {}
void CTabBaseCtrl::DrawStyleRight(CDC*, CRect) {}

void CTabBaseCtrl::DrawBodyBox(CDC* pDC, CRect rc) {
  if (rc.Width() <= 0 || rc.Height() <= 0) return;
  pDC->FillSolidRect(rc, GetBodyBoxColorBkGnd());
  DWORD dwStyle = GetStyle();
  if (dwStyle & TCS_VERTICAL) return;
  CPen* pOld = pDC->SelectObject(GetBodyBoxPenBorder());
  if (!(dwStyle & TCS_BOTTOM)) {
    pDC->MoveTo(rc.left, rc.top);
    pDC->LineTo(rc.right, rc.top);
    if (m_nBoxDrawMode == 1) {
      pDC->MoveTo(rc.right - 1, rc.top);
      pDC->LineTo(rc.right - 1, rc.bottom - 1);
      pDC->LineTo(rc.left, rc.bottom - 1);
      pDC->LineTo(rc.left, rc.top);
    }
  } else {
    pDC->MoveTo(rc.left, rc.bottom - 1);
    pDC->LineTo(rc.right, rc.bottom - 1);
    if (m_nBoxDrawMode == 1) {
      pDC->MoveTo(rc.right - 1, rc.bottom - 1);
      pDC->LineTo(rc.right - 1, rc.top);
      pDC->LineTo(rc.left, rc.top);
      pDC->LineTo(rc.left, rc.bottom - 1);
    }
  }
  pDC->SelectObject(pOld);
}

void CTabBaseCtrl::OnSelChange() {
  int nSel = GetCurSel();
  if (nSel >= 0) {
    CWnd* pView = GetView(nSel);
    if (pView != nullptr && ::IsWindow(pView->GetSafeHwnd())) {
      pView->ShowWindow(SW_HIDE);
      pView->EnableWindow(FALSE);
      pView->EnableWindow(TRUE);
      ActivateView(pView);
    } else {
      CXTTabCtrl::OnSelChange();
    }
  }
  CWnd* pNotify = GetNotifyWnd();
  if (pNotify == nullptr) pNotify = GetParent();
  if (pNotify != nullptr && ::IsWindow(pNotify->GetSafeHwnd()))
    pNotify->SendMessage(WM_TIV_TAB_SELCHANGED, (WPARAM)GetDlgCtrlID(), (LPARAM)this);
}

void CTabBaseCtrl::ApplyTabHeight() {
  int n = GetItemCount();
  if (n <= 0) return;
  double dRate = -1.0;
  if (m_fRateCy >= 0.0f) {
    dRate = m_fRateCy;
  } else if (m_bScreenResize == 1 && m_pOwnerScreen != nullptr) {
    double dX = 1.0, dY = 1.0;
    if (!QueryScreenRate(m_pOwnerScreen, dX, dY)) return;
    dRate = dY;
  }
  int nHeight = dRate >= 0.0 ? CalcTabHeight(dRate) : 21;
  int nWidth = 0;
  for (int i = 0; i < n; ++i) {
    CRect rc;
    GetItemRect(i, &rc);
    nWidth += rc.Width();
  }
  SendMessage(TCM_SETITEMSIZE, 0, MAKELPARAM(nWidth, nHeight));
}

LRESULT CTabBaseCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      LRESULT lr = CXTTabCtrl::WindowProc(message, wParam, lParam);
      if (lr != -1) InitControls();
      return lr;
    }
    case WM_SIZE: {
      LRESULT lr = CXTTabCtrl::WindowProc(message, wParam, lParam);
      ApplyTabHeight();
      return lr;
    }
    case WM_ERASEBKGND:
      return 0;
    case WM_TIV_SKIN_CHANGED:
      Invalidate();
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      CDC* pDC = CDC::FromHandle(::BeginPaint(m_hWnd, &ps));
      CRect rc;
      GetClientRect(&rc);
      pDC->FillSolidRect(rc, TIV_AFX_DATA::GetData().clrScreenBack);
      pDC->SetBkMode(TRANSPARENT);
      CFont* pOldFont = pDC->SelectObject(GetControlFont());
      DWORD dwStyle = GetStyle();
      if ((dwStyle & TCS_VERTICAL) && (dwStyle & TCS_RIGHT))
        DrawStyleRight(pDC, rc);
      else if (dwStyle & TCS_VERTICAL)
        DrawStyleLeft(pDC, rc);
      else if (dwStyle & TCS_BOTTOM)
        DrawStyleBottom(pDC, rc);
      else
        DrawStyleTop(pDC, rc);
      pDC->SelectObject(pOldFont);
      ::EndPaint(m_hWnd, &ps);
      return 0;
    }
  }
  return CXTTabCtrl::WindowProc(message, wParam, lParam);
}
