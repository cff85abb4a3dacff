// Vertically centred edits, the flat spin button and the spin edit.
#include "widgetbase/vcedit.h"

#include "basekit/drawing.h"
#include "basekit/kitdata.h"
#include "wbshared.h"

namespace {

// Indices: 0 disabled or read-only, 1 editable.
wbdetail::SharedPens g_editGdi;
enum { kEditFramePen0, kEditFramePen1, kEditBackPen0, kEditBackPen1, kEditBrush0, kEditBrush1 };
const COLORREF kEditBack[2] = {RGB(222, 222, 222), RGB(255, 255, 255)};

void EditGdiAddRef() {
  if (!g_editGdi.AddRef()) return;
  g_editGdi.AddPen(RGB(150, 155, 166));
  g_editGdi.AddPen(RGB(150, 155, 166));
  g_editGdi.AddPen(kEditBack[0]);
  g_editGdi.AddPen(kEditBack[1]);
  g_editGdi.AddBrush(kEditBack[0]);
  g_editGdi.AddBrush(kEditBack[1]);
}

wbdetail::SharedPens g_spinGdi;
enum { kSpinFrame, kSpinBrush0, kSpinBrush1, kSpinArrow0, kSpinArrow1, kSpinArrow2, kSpinArrow3 };

void SpinGdiAddRef() {
  if (!g_spinGdi.AddRef()) return;
  g_spinGdi.AddPen(RGB(150, 155, 166));
  g_spinGdi.AddBrush(RGB(222, 222, 222));
  g_spinGdi.AddBrush(RGB(255, 255, 255));
  g_spinGdi.AddPen(RGB(150, 155, 166));
  g_spinGdi.AddPen(RGB(81, 81, 82));
  g_spinGdi.AddPen(RGB(37, 37, 38));
  g_spinGdi.AddPen(RGB(37, 37, 38));
}

}  // namespace

IMPLEMENT_DYNAMIC(CVCBaseEdit, CKeyDefenseEdit)

BEGIN_MESSAGE_MAP(CVCBaseEdit, CKeyDefenseEdit)
END_MESSAGE_MAP()

CVCBaseEdit::CVCBaseEdit() : m_bFrameRecalculated(0), m_bTemplate(0), m_bCentred(0), m_nBorderMode(1) {
  EditGdiAddRef();
}

CVCBaseEdit::~CVCBaseEdit() { g_editGdi.Release(); }

BOOL CVCBaseEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CKeyDefenseEdit::Create(dwStyle & ~WS_BORDER, rect, pParentWnd, nID);
}

void CVCBaseEdit::RedrawAllEditWindow() { wbdetail::RedrawAll(m_hWnd); }

void CVCBaseEdit::SetWindowText(LPCSTR lpszText) {
  CKeyDefenseEdit::SetWindowText(lpszText);
  RedrawAllEditWindow();
}

void CVCBaseEdit::SetSel(int nStartChar, int nEndChar, BOOL bNoScroll) {
  ::SendMessage(m_hWnd, EM_SETSEL, (WPARAM)nStartChar, (LPARAM)nEndChar);
  if (!bNoScroll) ::SendMessage(m_hWnd, EM_SCROLLCARET, 0, 0);
  RedrawAllEditWindow();
}

void CVCBaseEdit::SetSel(DWORD dwSelection, BOOL bNoScroll) {
  SetSel((int)(short)LOWORD(dwSelection), (int)(short)HIWORD(dwSelection), bNoScroll);
}

void CVCBaseEdit::SetTextColor(COLORREF clrText) {
  CIFBaseControl::SetTextColor(clrText);
  RedrawAllEditWindow();
}

void CVCBaseEdit::SetBackColor(COLORREF clrBack) {
  CIFBaseControl::SetBackColor(clrBack);
  m_brBack.DeleteObject();
  m_penBack.DeleteObject();
  if (clrBack != CLR_NOT_SET) {
    m_brBack.CreateSolidBrush(clrBack);
    m_penBack.CreatePen(PS_SOLID, 1, clrBack);
  }
  RedrawAllEditWindow();
}

int CVCBaseEdit::GetEnableStatus() const {
  if (m_hWnd == nullptr) return 0;
  return ::IsWindowEnabled(m_hWnd) && !(GetStyle() & ES_READONLY) ? 1 : 0;
}

COLORREF CVCBaseEdit::GetDrawBackColor() const {
  if (IsBackColorSet()) return m_clrBack;
  return kEditBack[GetEnableStatus()];
}

void CVCBaseEdit::RemoveBorderStyle() {
  ModifyStyle(WS_BORDER | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0);
  ModifyStyleEx(WS_EX_STATICEDGE | WS_EX_CLIENTEDGE, 0);
}

BOOL CVCBaseEdit::InitControls() {
  ApplyStoredColors();
  SetMargins(1, 1);
  RemoveBorderStyle();
  return TRUE;
}

void CVCBaseEdit::PreSubclassWindow() {
  CKeyDefenseEdit::PreSubclassWindow();
  if (GetDlgCtrlID() > 0) {
    m_bTemplate = 1;
    InitControls();
  }
}

int CVCBaseEdit::MeasureTextHeight() {
  HDC hDC = ::GetDC(m_hWnd);
  HFONT hFont = (HFONT)::SendMessage(m_hWnd, WM_GETFONT, 0, 0);
  HGDIOBJ hOld = hFont ? ::SelectObject(hDC, hFont) : nullptr;
  SIZE sz{0, 0};
  static const char kSample[] = "\xC7\xDB" "Mj";
  ::GetTextExtentPoint32(hDC, kSample, 4, &sz);
  if (hOld) ::SelectObject(hDC, hOld);
  ::ReleaseDC(m_hWnd, hDC);
  return sz.cy;
}

void CVCBaseEdit::CenterClient(RECT& rc) {
  if (GetStyle() & ES_MULTILINE) {
    ::InflateRect(&rc, -1, -1);
    return;
  }
  int h = rc.bottom - rc.top;
  if (h >= 1) {
    int nFree = h - MeasureTextHeight();
    int nHalf = nFree / 2, nOdd = nFree % 2;
    rc.top += nHalf;
    rc.bottom -= nHalf;
    if (IsKoreanVersion() == 'C') rc.bottom -= nOdd;
  }
  if (m_nBorderMode == 1) {
    rc.left += 1;
    rc.right -= 1;
  }
  m_bCentred = 1;
}

void CVCBaseEdit::DrawNcRect() {
  if (m_bTemplate && !m_bCentred) return;
  int nState = GetEnableStatus();
  HBRUSH hBrush = m_brBack.GetSafeHandle() ? (HBRUSH)m_brBack.GetSafeHandle() : g_editGdi.Brush(kEditBrush0 + nState);
  HPEN hPen;
  if (m_nBorderMode == 1)
    hPen = g_editGdi.Pen(kEditFramePen0 + nState);
  else
    hPen = m_penBack.GetSafeHandle() ? (HPEN)m_penBack.GetSafeHandle() : g_editGdi.Pen(kEditBackPen0 + nState);
  CRect rcWnd;
  GetWindowRect(&rcWnd);
  CRect rcClient;
  GetClientRect(&rcClient);
  ClientToScreen(&rcClient);
  rcClient.OffsetRect(-rcWnd.left, -rcWnd.top);
  rcWnd.OffsetRect(-rcWnd.left, -rcWnd.top);
  HDC hDC = ::GetWindowDC(m_hWnd);
  if (hDC == nullptr) return;
  if (GetStyle() & ES_MULTILINE) {
    ::FillRect(hDC, &rcWnd, hBrush);
  } else {
    RECT rcTop{rcWnd.left, rcWnd.top, rcWnd.right, rcClient.top};
    RECT rcBottom{rcWnd.left, rcClient.bottom, rcWnd.right, rcWnd.bottom};
    RECT rcLeft{rcWnd.left, rcClient.top, rcClient.left, rcClient.bottom};
    RECT rcRight{rcClient.right, rcClient.top, rcWnd.right, rcClient.bottom};
    for (const RECT* r : {&rcTop, &rcBottom, &rcLeft, &rcRight})
      if (r->right > r->left && r->bottom > r->top) ::FillRect(hDC, r, hBrush);
  }
  HGDIOBJ hOldPen = ::SelectObject(hDC, hPen);
  HGDIOBJ hOldBrush = ::SelectObject(hDC, ::GetStockObject(NULL_BRUSH));
  ::Rectangle(hDC, rcWnd.left, rcWnd.top, rcWnd.right, rcWnd.bottom);
  ::SelectObject(hDC, hOldBrush);
  ::SelectObject(hDC, hOldPen);
  ::ReleaseDC(m_hWnd, hDC);
}

BOOL CVCBaseEdit::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message == WM_CTLCOLOREDIT || message == WM_CTLCOLORSTATIC) {
    if (!m_bFrameRecalculated) {
      m_bFrameRecalculated = 1;
      SetWindowPos(nullptr, 0, 0, 0, 0,
                   SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
      SendMessage(WM_NCPAINT, 1, 0);
    }
    HDC hDC = (HDC)wParam;
    int nState = GetEnableStatus();
    ::SetBkColor(hDC, GetDrawBackColor());
    if (nState == 1 && IsTextColorSet()) ::SetTextColor(hDC, m_clrText);
    if (pResult)
      *pResult = (LRESULT)(m_brBack.GetSafeHandle() ? (HBRUSH)m_brBack.GetSafeHandle()
                                                    : g_editGdi.Brush(kEditBrush0 + nState));
    return TRUE;
  }
  return CKeyDefenseEdit::OnChildNotify(message, wParam, lParam, pResult);
}

void CVCBaseEdit::OnSize(UINT nType, int cx, int cy) { CKeyDefenseEdit::OnSize(nType, cx, cy); }
void CVCBaseEdit::OnSetFocus(CWnd* pOldWnd) { CKeyDefenseEdit::OnSetFocus(pOldWnd); }
void CVCBaseEdit::OnKillFocus(CWnd* pNewWnd) { CKeyDefenseEdit::OnKillFocus(pNewWnd); }
BOOL CVCBaseEdit::PreTranslateMessage(MSG* pMsg) { return CKeyDefenseEdit::PreTranslateMessage(pMsg); }

LRESULT CVCBaseEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      LRESULT lr = CKeyDefenseEdit::WindowProc(message, wParam, lParam);
      if (lr != -1) InitControls();
      return lr;
    }
    case WM_NCCALCSIZE: {
      if (GetStyle() & ES_MULTILINE) {
        RECT* pRc = reinterpret_cast<RECT*>(lParam);
        if (pRc) ::InflateRect(pRc, -1, -1);
        return CKeyDefenseEdit::WindowProc(message, wParam, lParam);
      }
      if (lParam) CenterClient(*reinterpret_cast<RECT*>(lParam));
      return 0;
    }
    case WM_NCPAINT:
      DrawNcRect();
      if (GetStyle() & ES_MULTILINE) CKeyDefenseEdit::WindowProc(message, wParam, lParam);
      ::InvalidateRect(m_hWnd, nullptr, FALSE);
      ::UpdateWindow(m_hWnd);
      return 0;
    case WM_KEYDOWN: {
      LRESULT lr = CKeyDefenseEdit::WindowProc(message, wParam, lParam);
      if (GetStyle() & ES_MULTILINE) PostMessage(WM_TIV_REDRAW_ALL_CHILD);
      return lr;
    }
    case WM_ENABLE: {
      LRESULT lr = CKeyDefenseEdit::WindowProc(message, wParam, lParam);
      PostMessage(WM_TIV_REDRAW_ALL_CHILD);
      return lr;
    }
    case WM_TIV_REDRAW_ALL_CHILD:
      RedrawAllEditWindow();
      return 0;
    case WM_ERASEBKGND:
      return 0;
    case WM_SYSCOLORCHANGE:
      Invalidate();
      return 0;
  }
  return CKeyDefenseEdit::WindowProc(message, wParam, lParam);
}

IMPLEMENT_DYNAMIC(CVCEdit, CVCBaseEdit)
CVCEdit::CVCEdit() = default;
CVCEdit::~CVCEdit() = default;

// ---------------------------------------------------------------------------------------
// Spin button.

IMPLEMENT_DYNAMIC(CSpinButton, CSpinButtonCtrl)

BEGIN_MESSAGE_MAP(CSpinButton, CSpinButtonCtrl)
END_MESSAGE_MAP()

CSpinButton::CSpinButton()
    : m_nDefaultWidth(-1),
      m_pParentWnd(nullptr),
      m_pIFSpin(nullptr),
      m_nUnused(0),
      m_bPressedAfterDelta(0),
      m_bTracking(0),
      m_bHover(0),
      m_nLastX(-1),
      m_nLastY(-1) {
  SpinGdiAddRef();
}

CSpinButton::~CSpinButton() { g_spinGdi.Release(); }

BOOL CSpinButton::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CSpinButtonCtrl::Create(dwStyle, rect, pParentWnd, nID);
}

CWnd* CSpinButton::SetBuddy(CWnd* pWndBuddy) {
  CWnd* pOld = CSpinButtonCtrl::SetBuddy(pWndBuddy);
  MoveDefaultWidth();
  return pOld;
}

void CSpinButton::MoveDefaultWidth() {
  if (m_nDefaultWidth <= 0 || m_hWnd == nullptr) return;
  CRect rc;
  GetClientRect(&rc);
  SetWindowPos(nullptr, 0, 0, m_nDefaultWidth, rc.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CSpinButton::PreSubclassWindow() {
  CSpinButtonCtrl::PreSubclassWindow();
  if (GetDlgCtrlID() > 0) m_nDefaultWidth = 13;
}

int CSpinButton::GetHalfState(int nHalf) const {
  if (!::IsWindowEnabled(m_hWnd)) return 0;
  CRect rc;
  ::GetClientRect(m_hWnd, &rc);
  int nMid = rc.top + rc.Height() / 2;
  auto inHalf = [&](int y) { return nHalf == 0 ? y <= nMid : y > nMid; };
  if (m_bPressedAfterDelta && m_nLastY >= 0 && inHalf(m_nLastY)) return 3;
  if (m_bHover) {
    POINT pt;
    ::GetCursorPos(&pt);
    ::ScreenToClient(m_hWnd, &pt);
    if (::PtInRect(&rc, pt) && inHalf(pt.y)) return 2;
  }
  return 1;
}

void CSpinButton::Paint(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  int nMid = rc.top + rc.Height() / 2;
  int nUpper = GetHalfState(0), nLower = GetHalfState(1);
  m_bPressedAfterDelta = 0;
  bool bEnabled = IsWindowEnabled() != FALSE;
  HGDIOBJ hOldPen = ::SelectObject(pDC->GetSafeHdc(), g_spinGdi.Pen(kSpinFrame));
  HGDIOBJ hOldBrush = ::SelectObject(pDC->GetSafeHdc(), g_spinGdi.Brush(bEnabled ? kSpinBrush1 : kSpinBrush0));
  pDC->Rectangle(rc);
  ::SelectObject(pDC->GetSafeHdc(), hOldBrush);
  auto gradient = [&](const CRect& r, int nState, bool bUpper) {
    COLORREF colors[2];
    if (nState == 3) {
      colors[0] = bUpper ? RGB(216, 216, 216) : RGB(178, 178, 178);
      colors[1] = bUpper ? RGB(195, 195, 195) : RGB(234, 234, 234);
    } else {
      colors[0] = bUpper ? RGB(250, 250, 250) : RGB(203, 203, 203);
      colors[1] = bUpper ? RGB(225, 225, 225) : RGB(248, 248, 248);
    }
    if (r.Width() > 0 && r.Height() > 0) DrawGradientRectN(pDC, r, 2, colors);
  };
  CRect rcUp(rc.left + 1, rc.top + 1, rc.right - 2, nMid);
  CRect rcDown(rc.left + 1, nMid + 1, rc.right - 2, rc.bottom - 2);
  gradient(rcUp, nUpper, true);
  ::SelectObject(pDC->GetSafeHdc(), g_spinGdi.Pen(kSpinArrow0 + nUpper));
  DrawTriangle(pDC, rcUp, 0, 0.05);
  gradient(rcDown, nLower, false);
  ::SelectObject(pDC->GetSafeHdc(), g_spinGdi.Pen(kSpinArrow0 + nLower));
  DrawTriangle(pDC, rcDown, 1, -0.05);
  ::SelectObject(pDC->GetSafeHdc(), hOldPen);
}

BOOL CSpinButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message == WM_NOTIFY) {
    NMHDR* pHdr = reinterpret_cast<NMHDR*>(lParam);
    if (pHdr && pHdr->code == UDN_DELTAPOS) {
      m_bPressedAfterDelta = 1;
      Invalidate();
      if (m_pIFSpin != nullptr) {
        LRESULT lr = 0;
        m_pIFSpin->DeltaPos(pHdr, &lr);
      } else if (m_pParentWnd != nullptr && ::IsWindow(m_pParentWnd->GetSafeHwnd())) {
        NMUPDOWN* pUD = reinterpret_cast<NMUPDOWN*>(lParam);
        m_pParentWnd->PostMessage(WM_TIV_SPIN_DELTA, (WPARAM)(LONG_PTR)(-pUD->iDelta), (LPARAM)m_hWnd);
      }
      if (pResult) *pResult = 0;
      return FALSE;
    }
  }
  return CSpinButtonCtrl::OnChildNotify(message, wParam, lParam, pResult);
}

LRESULT CSpinButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      LRESULT lr = CSpinButtonCtrl::WindowProc(message, wParam, lParam);
      const CREATESTRUCT* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
      if (cs && cs->cx > 0) m_nDefaultWidth = cs->cx;
      return lr;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: {
      m_nUnused = 0;
      m_nLastX = GET_X_LPARAM(lParam);
      m_nLastY = GET_Y_LPARAM(lParam);
      LRESULT lr = CSpinButtonCtrl::WindowProc(message, wParam, lParam);
      bool bNoBuddy = ::SendMessage(m_hWnd, UDM_GETBUDDY, 0, 0) == 0;
      if (m_pIFSpin != nullptr && bNoBuddy) {
        if (message == WM_LBUTTONDOWN)
          m_pIFSpin->SetEditFocus();
        else
          m_pIFSpin->SetEditSel();
      }
      if (message == WM_LBUTTONUP) Invalidate();
      return lr;
    }
    case WM_MOUSEMOVE:
      if (!m_bTracking) {
        wbdetail::TrackMouse(m_hWnd);
        m_bTracking = 1;
      }
      m_bHover = 1;
      Invalidate();
      break;
    case WM_MOUSELEAVE:
      m_bHover = 0;
      m_bTracking = 0;
      Invalidate();
      break;
    case WM_PAINT:
      return wbdetail::ServePaint(this, &CSpinButton::Paint);
    case WM_ERASEBKGND:
      return 1;
  }
  return CSpinButtonCtrl::WindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------------------------------
// Spin edit.

IMPLEMENT_DYNAMIC(CVCSpinEdit, CVCBaseEdit)

BEGIN_MESSAGE_MAP(CVCSpinEdit, CVCBaseEdit)
END_MESSAGE_MAP()

CVCSpinEdit::CVCSpinEdit() : m_nSpinWidth(::GetSystemMetrics(SM_CXHTHUMB)) {}

CVCSpinEdit::~CVCSpinEdit() = default;

BOOL CVCSpinEdit::CreateSpinButtonCtrl(HWND hParent) {
  if (IsSafeSpinButton() || hParent == nullptr) return FALSE;
  return m_spin.Create(WS_CHILD | UDS_WRAP | UDS_SETBUDDYINT | UDS_ARROWKEYS, CRect(0, 0, 0, 0),
                       CWnd::FromHandle(hParent), 1023);
}

BOOL CVCSpinEdit::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CVCBaseEdit::PreCreateWindow(cs)) return FALSE;
  CreateSpinButtonCtrl(cs.hwndParent);
  return TRUE;
}

void CVCSpinEdit::PreSubclassWindow() {
  CVCBaseEdit::PreSubclassWindow();
  if (GetDlgCtrlID() > 0 && !IsSafeSpinButton()) {
    CreateSpinButtonCtrl(::GetParent(m_hWnd));
    if (IsSafeSpinButton()) {
      m_spin.SetBuddy(this);
      m_spin.SetIFSpinButton(this);
    }
  }
}

void CVCSpinEdit::CheckSpinButtonWidth(int nEditWidth, int& nWidth) const {
  if (nWidth >= 0.6 * nEditWidth) {
    nWidth = (int)(0.3 * nEditWidth);
    if (nWidth < 2) nWidth = 2;
  }
}

void CVCSpinEdit::CalcInitControl() {
  if (!IsSafeSpinButton()) return;
  CRect rc;
  GetWindowRect(&rc);
  CheckSpinButtonWidth(rc.Width(), m_nSpinWidth);
  CRect rcSpin(rc.right - 2 - GetRightMargin(), rc.top + 2, rc.right - 2, rc.bottom - 2);
  CWnd* pParent = m_spin.GetParent();
  if (pParent) pParent->ScreenToClient(&rcSpin);
  DWORD dwStyle = GetStyle();
  m_spin.EnableWindow(!(dwStyle & WS_DISABLED));
  m_spin.ModifyStyleEx(0, WS_EX_TRANSPARENT);
  m_spin.SetWindowPos(&CWnd::wndTop, rcSpin.left, rcSpin.top, rcSpin.Width(), rcSpin.Height(),
                      SWP_NOACTIVATE | ((dwStyle & WS_VISIBLE) ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

int CVCSpinEdit::SetSpinButtonWidth(int nWidth) {
  if (!IsSafeSpinButton()) return -1;
  CRect rcEdit;
  GetWindowRect(&rcEdit);
  CheckSpinButtonWidth(rcEdit.Width(), nWidth);
  int nOld = m_nSpinWidth;
  int d = nOld - nWidth;
  CWnd* pParent = GetParent();
  if (pParent) pParent->ScreenToClient(&rcEdit);
  SetWindowPos(nullptr, 0, 0, rcEdit.Width() + d, rcEdit.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  CRect rcSpin;
  m_spin.GetWindowRect(&rcSpin);
  if (m_spin.GetParent()) m_spin.GetParent()->ScreenToClient(&rcSpin);
  m_spin.SetWindowPos(nullptr, rcSpin.left + d, rcSpin.top, rcSpin.Width() - d, rcSpin.Height(),
                      SWP_NOZORDER | SWP_NOACTIVATE);
  m_nSpinWidth = nWidth;
  return nOld;
}

BOOL CVCSpinEdit::SetAccel(int nAccel, UDACCEL* pAccel) {
  return IsSafeSpinButton() ? m_spin.SetAccel(nAccel, pAccel) : 0;
}
UINT CVCSpinEdit::GetAccel(int nAccel, UDACCEL* pAccel) const {
  return IsSafeSpinButton() ? m_spin.GetAccel(nAccel, pAccel) : 0;
}
int CVCSpinEdit::SetBase(int nBase) { return IsSafeSpinButton() ? m_spin.SetBase(nBase) : 0; }
UINT CVCSpinEdit::GetBase() const { return IsSafeSpinButton() ? m_spin.GetBase() : 0; }
CWnd* CVCSpinEdit::SetBuddy(CWnd* pWndBuddy) { return IsSafeSpinButton() ? m_spin.SetBuddy(pWndBuddy) : nullptr; }
CWnd* CVCSpinEdit::GetBuddy() const { return IsSafeSpinButton() ? m_spin.GetBuddy() : nullptr; }
int CVCSpinEdit::SetPos(int nPos) { return IsSafeSpinButton() ? m_spin.SetPos(nPos) : 0; }
int CVCSpinEdit::GetPos() const { return IsSafeSpinButton() ? m_spin.GetPos() : 0; }
void CVCSpinEdit::SetRange32(int nLower, int nUpper) {
  if (IsSafeSpinButton()) m_spin.SetRange32(nLower, nUpper);
}
void CVCSpinEdit::GetRange32(int& nLower, int& nUpper) const {
  nLower = nUpper = 0;
  if (IsSafeSpinButton()) m_spin.GetRange32(nLower, nUpper);
}

BOOL CVCSpinEdit::DeltaPos(NMHDR*, LRESULT*) { return 1; }
void CVCSpinEdit::SetEditFocus() { SetFocus(); }
void CVCSpinEdit::SetEditSel() { CVCBaseEdit::SetSel(0, -1); }

LRESULT CVCSpinEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      LRESULT lr = CVCBaseEdit::WindowProc(message, wParam, lParam);
      if (lr != -1 && IsSafeSpinButton()) {
        m_spin.SetBuddy(this);
        m_spin.SetIFSpinButton(this);
      }
      return lr;
    }
    case WM_SHOWWINDOW:
      if (IsSafeSpinButton()) m_spin.ShowWindow(wParam ? SW_SHOW : SW_HIDE);
      break;
    case WM_ENABLE:
      if (IsSafeSpinButton()) m_spin.EnableWindow((BOOL)wParam);
      break;
    case WM_PAINT:
    case WM_NCPAINT: {
      // The spin lies over the edit's right end: it is drawn again after the edit.
      LRESULT lr = CVCBaseEdit::WindowProc(message, wParam, lParam);
      if (IsSafeSpinButton() && m_spin.IsWindowVisible()) m_spin.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
      return lr;
    }
  }
  return CVCBaseEdit::WindowProc(message, wParam, lParam);
}
