// Flat buttons, check boxes, radio buttons, statics and the drop-down button.
#include "widgetbase/tpbutton.h"

#include <cstdlib>

#include "basekit/drawing.h"
#include "basekit/kitdata.h"
#include "wbshared.h"

namespace {

const COLORREF kTextColor[2] = {RGB(149, 149, 149), RGB(0, 0, 0)};

wbdetail::SharedPens g_btnGdi;
enum {
  kCheckOutline,
  kCheckInner,
  kBoxBrush0,
  kBoxBrush1,
  kRadioPen0,
  kRadioPen1,
  kMarkPen0,
  kMarkPen1,
  kMarkBrush0,
  kMarkBrush1,
  kPushPen0,  // five states
};
const COLORREF kPushPen[5] = {RGB(150, 155, 166), RGB(74, 74, 74), RGB(74, 74, 74), RGB(180, 182, 188),
                              RGB(221, 135, 135)};
const COLORREF kPushFace[5][3] = {
    {RGB(250, 250, 250), RGB(203, 203, 203), RGB(248, 248, 248)},
    {RGB(250, 250, 250), RGB(203, 203, 203), RGB(248, 248, 248)},
    {RGB(216, 216, 216), RGB(178, 178, 178), RGB(234, 234, 234)},
    {RGB(250, 250, 250), RGB(203, 203, 203), RGB(248, 248, 248)},
    {RGB(255, 237, 237), RGB(246, 163, 163), RGB(252, 229, 230)},
};

void InitDeviceCheck() {
  g_btnGdi.AddPen(RGB(174, 177, 184));
  g_btnGdi.AddPen(RGB(150, 155, 166));
  g_btnGdi.AddBrush(RGB(222, 222, 222));
  g_btnGdi.AddBrush(RGB(255, 255, 255));
}
void InitDeviceRadio() {
  g_btnGdi.AddPen(RGB(150, 155, 166));
  g_btnGdi.AddPen(RGB(150, 155, 166));
  g_btnGdi.AddPen(RGB(150, 154, 163));
  g_btnGdi.AddPen(RGB(126, 132, 144));
  g_btnGdi.AddBrush(RGB(150, 154, 163));
  g_btnGdi.AddBrush(RGB(126, 132, 144));
}
void InitDeviceButton() {
  for (COLORREF c : kPushPen) g_btnGdi.AddPen(c);
}

// Every second pixel along each edge, clockwise from the top-left corner.
void DrawDottedRect(CDC* pDC, const CRect& rc, COLORREF clr) {
  for (int x = rc.left; x < rc.right; x += 2) pDC->SetPixel(x, rc.top, clr);
  for (int y = rc.top; y < rc.bottom; y += 2) pDC->SetPixel(rc.right - 1, y, clr);
  for (int x = rc.right - 1; x >= rc.left; x -= 2) pDC->SetPixel(x, rc.bottom - 1, clr);
  for (int y = rc.bottom - 1; y >= rc.top; y -= 2) pDC->SetPixel(rc.left, y, clr);
}

wbdetail::SharedPens g_dropGdi;

}  // namespace

IMPLEMENT_DYNAMIC(CTPBaseButton, CButton)

BEGIN_MESSAGE_MAP(CTPBaseButton, CButton)
END_MESSAGE_MAP()

CTPBaseButton::CTPBaseButton()
    : m_nBkMode(2),
      m_pOwnerScreen(nullptr),
      m_bStyleConverted(0),
      m_bCheckKind(0),
      m_bRadioKind(0),
      m_bFocus(0),
      m_nCheck(0),
      m_bTracking(0),
      m_bHover(0) {
  if (g_btnGdi.AddRef()) {
    InitDeviceCheck();
    InitDeviceRadio();
    InitDeviceButton();
  }
}

CTPBaseButton::~CTPBaseButton() { g_btnGdi.Release(); }

void CTPBaseButton::SetBkMode(int nMode) {
  m_nBkMode = nMode;
  wbdetail::ApplyBkMode(this, m_brBack, nMode);
}

void CTPBaseButton::SetCheck(int nCheck) {
  ::SendMessage(m_hWnd, BM_SETCHECK, (WPARAM)nCheck, 0);
  if (m_bRadioKind) {
    for (INT_PTR i = 0; i < m_arrRadioGroup.GetSize(); ++i) {
      auto* p = static_cast<CTPBaseButton*>(m_arrRadioGroup[i]);
      if (p && ::IsWindow(p->m_hWnd)) p->Invalidate();
    }
  }
  Invalidate();
}

int CTPBaseButton::GetCheck() const { return (int)::SendMessage(m_hWnd, BM_GETCHECK, 0, 0); }

void CTPBaseButton::SetRadioGroupArray(CPtrArray* pArray) {
  m_arrRadioGroup.RemoveAll();
  if (pArray) m_arrRadioGroup.Copy(*pArray);
}

void CTPBaseButton::GetMyGroupArray(int nID, CPtrArray& arrOut) {
  arrOut.RemoveAll();
  HWND hParent = ::GetParent(m_hWnd);
  for (int id = nID; id >= 0; --id) {
    HWND hItem = hParent ? ::GetDlgItem(hParent, id) : nullptr;
    if (hItem == nullptr) continue;
    CWnd* pWnd = CWnd::FromHandlePermanent(hItem);
    if (pWnd == nullptr || !pWnd->IsKindOf(RUNTIME_CLASS(CTPBaseButton))) break;
    arrOut.InsertAt(0, pWnd);
    if (::GetWindowLong(hItem, GWL_STYLE) & WS_GROUP) return;
  }
  // No group start found, or a member that is not one of these buttons.
  arrOut.RemoveAll();
  m_arrRadioGroup.RemoveAll();
  m_arrRadioGroup.Add(this);
}

void CTPBaseButton::CheckRadioGroup() {
  if (GetStyle() & WS_GROUP) {
    m_arrRadioGroup.RemoveAll();
    m_arrRadioGroup.Add(this);
    return;
  }
  CPtrArray arr;
  GetMyGroupArray(GetDlgCtrlID(), arr);
  for (INT_PTR i = 0; i < arr.GetSize(); ++i) static_cast<CTPBaseButton*>(arr[i])->SetRadioGroupArray(&arr);
}

void CTPBaseButton::ChangeCheckStatus() {
  if (m_bCheckKind) {
    SetCheck(GetCheck() ? 0 : 1);
  } else if (m_bRadioKind && !GetCheck()) {
    ::SendMessage(m_hWnd, BM_SETCHECK, TRUE, 0);
    for (INT_PTR i = 0; i < m_arrRadioGroup.GetSize(); ++i) {
      auto* p = static_cast<CTPBaseButton*>(m_arrRadioGroup[i]);
      if (p == this || p == nullptr || !::IsWindow(p->m_hWnd)) continue;
      ::SendMessage(p->m_hWnd, BM_SETCHECK, FALSE, 0);
      p->Invalidate();
    }
    Invalidate();
  }
}

void CTPBaseButton::SetWindowText(LPCSTR lpszText) {
  CButton::SetWindowText(lpszText);
  if (m_nBkMode == 1) wbdetail::RedrawAll(m_hWnd);
}

void CTPBaseButton::SetTextColor(COLORREF clrText) {
  CIFBaseControl::SetTextColor(clrText);
  if (m_hWnd) {
    Invalidate();
    UpdateWindow();
  }
}

void CTPBaseButton::SetBackColor(COLORREF clrBack) {
  CIFBaseControl::SetBackColor(clrBack);
  m_nBkMode = 2;
  wbdetail::ResetBackBrush(m_brBack, clrBack);
  if (m_hWnd) {
    ModifyStyleEx(WS_EX_TRANSPARENT, 0);
    wbdetail::RedrawAll(m_hWnd);
  }
}

CFont* CTPBaseButton::GetControlFont() const { return LookupControlFont(m_pOwnerScreen, FALSE); }

int CTPBaseButton::GetTextHeight(CFont* pFont) const {
  if (pFont == nullptr) pFont = GetControlFont();
  LOGFONT lf{};
  if (pFont == nullptr || !pFont->GetLogFont(&lf)) return 0;
  int h = std::abs((int)lf.lfHeight) - 1;
  return h < 0 ? 0 : h;
}

CRect CTPBaseButton::GetCheckRect(int nTextHeight, int nTop) const {
  return CRect(1, nTop, nTextHeight + 1, nTop + nTextHeight);
}

UINT CTPBaseButton::GetTextFormat() const {
  UINT nFormat = DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX;
  DWORD dwStyle = GetStyle();
  if ((dwStyle & BS_VCENTER) == BS_TOP)
    nFormat |= DT_TOP;
  else if ((dwStyle & BS_VCENTER) == BS_BOTTOM)
    nFormat |= DT_BOTTOM;
  else
    nFormat |= DT_VCENTER;
  return nFormat;
}

void CTPBaseButton::RepaintParentWindow() {
  wbdetail::RepaintParentArea(this);
}

void CTPBaseButton::ModifyButtonStyle() {
  if (m_bStyleConverted || m_hWnd == nullptr) return;
  m_bStyleConverted = 1;
  UINT nType = GetStyle() & BS_TYPEMASK;
  if (nType == BS_OWNERDRAW || nType == BS_GROUPBOX) return;
  if (nType == BS_CHECKBOX || nType == BS_AUTOCHECKBOX || nType == BS_3STATE || nType == BS_AUTO3STATE) {
    m_bCheckKind = 1;
  } else if (nType == BS_RADIOBUTTON || nType == BS_AUTORADIOBUTTON) {
    m_bRadioKind = 1;
    ::SendMessage(m_hWnd, BM_SETSTYLE, (GetStyle() & ~BS_TYPEMASK & 0xFFFF) | BS_AUTORADIOBUTTON, FALSE);
    CheckRadioGroup();
  }
  // Owner-drawn from now on. The class keeps CS_DBLCLKS: double clicks of check and
  // radio kinds are taken as second presses by this control.
  ::SetWindowLong(m_hWnd, GWL_STYLE, (::GetWindowLong(m_hWnd, GWL_STYLE) & ~BS_TYPEMASK) | BS_OWNERDRAW);
}

BOOL CTPBaseButton::InitControls() {
  ApplyStoredColors();
  m_pOwnerScreen = QueryOwnerScreen(this);
  ModifyButtonStyle();
  return TRUE;
}

void CTPBaseButton::PreSubclassWindow() {
  CButton::PreSubclassWindow();
  if (GetDlgCtrlID() > 0) InitControls();
}

int CTPBaseButton::GetPushState(UINT nItemState) const {
  int nState;
  if (nItemState & ODS_SELECTED)
    nState = 2;
  else if (nItemState & ODS_DISABLED)
    nState = 3;
  else
    nState = m_bHover ? 1 : 0;
  if (m_nCheck && !((nItemState & ODS_DISABLED) && !(nItemState & ODS_SELECTED))) nState = 4;
  return nState;
}

void CTPBaseButton::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  if (m_bCheckKind || m_bRadioKind)
    DrawCheckRadioBtn(lpDIS);
  else
    DrawBtnDefault(lpDIS);
}

void CTPBaseButton::DrawBtnDefault(DRAWITEMSTRUCT* pDIS) {
  CDC* pDC = CDC::FromHandle(pDIS->hDC);
  CRect rc(pDIS->rcItem);
  int nState = GetPushState(pDIS->itemState);
  bool bEnabled = !(pDIS->itemState & ODS_DISABLED);
  if (IsBackColorSet()) {
    pDC->FillSolidRect(rc, m_clrBack);
  } else {
    CRect rcFace = rc;
    rcFace.DeflateRect(1, 1);
    COLORREF colors[3] = {kPushFace[nState][0], kPushFace[nState][1], kPushFace[nState][2]};
    if (rcFace.Width() > 0 && rcFace.Height() > 0) DrawGradientRectN(pDC, rcFace, 3, colors);
  }
  CString strText;
  GetWindowText(strText);
  CFont* pOldFont = pDC->SelectObject(GetControlFont());
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(bEnabled && IsTextColorSet() ? m_clrText : kTextColor[bEnabled ? 1 : 0]);
  CSize sz = pDC->GetTextExtent(strText);
  pDC->TextOut(rc.left + (rc.Width() - sz.cx) / 2, rc.top + (rc.Height() - sz.cy) / 2, strText);
  pDC->SelectObject(pOldFont);
  HGDIOBJ hOldPen = ::SelectObject(pDIS->hDC, g_btnGdi.Pen(kPushPen0 + nState));
  HGDIOBJ hOldBrush = ::SelectObject(pDIS->hDC, ::GetStockObject(NULL_BRUSH));
  ::Rectangle(pDIS->hDC, rc.left, rc.top, rc.right, rc.bottom);
  ::SelectObject(pDIS->hDC, hOldBrush);
  ::SelectObject(pDIS->hDC, hOldPen);
}

void CTPBaseButton::DrawCheckRadioBtn(DRAWITEMSTRUCT* pDIS) {
  CDC* pDC = CDC::FromHandle(pDIS->hDC);
  CRect rc(pDIS->rcItem);
  bool bEnabled = !(pDIS->itemState & ODS_DISABLED);
  int nSize = rc.Width() < rc.Height() ? rc.Width() : rc.Height();
  CFont* pFont = GetControlFont();
  if (m_nBkMode != 1) pDC->FillSolidRect(rc, IsBackColorSet() ? m_clrBack : TIV_AFX_DATA::GetData().clrScreenBack);
  int nTextH = GetTextHeight(pFont);
  int nMargin = (nSize - nTextH) / 2;
  CRect rcBox = GetCheckRect(nTextH, nMargin);
  if (m_bCheckKind)
    DrawStyleCheck(pDC, rcBox, bEnabled);
  else
    DrawStyleRadio(pDC, rcBox, bEnabled);
  CString strText;
  GetWindowText(strText);
  CFont* pOldFont = pDC->SelectObject(pFont);
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(bEnabled && IsTextColorSet() ? m_clrText : kTextColor[bEnabled ? 1 : 0]);
  CRect rcText(rcBox.right + 3, rc.top, rc.right, rc.bottom);
  pDC->DrawText(strText, rcText, GetTextFormat());
  if (m_bFocus) {
    CSize sz = pDC->GetTextExtent(strText);
    CRect rcFocus(rcText.left - 1, rc.top + (rc.Height() - sz.cy) / 2 - 1, rcText.left + sz.cx + 1,
                  rc.top + (rc.Height() - sz.cy) / 2 + sz.cy + 1);
    if (rcFocus.right > rc.right) rcFocus.right = rc.right;
    DrawDottedRect(pDC, rcFocus, RGB(0, 0, 0));
  }
  pDC->SelectObject(pOldFont);
}

void CTPBaseButton::DrawStyleCheck(CDC* pDC, CRect rc, int bEnabled) {
  HDC hDC = pDC->GetSafeHdc();
  int e = bEnabled ? 1 : 0;
  HGDIOBJ hOldPen = ::SelectObject(hDC, g_btnGdi.Pen(kCheckOutline));
  HGDIOBJ hOldBrush = ::SelectObject(hDC, g_btnGdi.Brush(kBoxBrush0 + e));
  ::Rectangle(hDC, rc.left, rc.top, rc.right, rc.bottom);
  ::SelectObject(hDC, g_btnGdi.Pen(kCheckInner));
  ::MoveToEx(hDC, rc.left + 1, rc.bottom - 2, nullptr);
  ::LineTo(hDC, rc.right - 2, rc.bottom - 2);
  ::LineTo(hDC, rc.right - 2, rc.top);
  if (m_nCheck) {
    ::SelectObject(hDC, g_btnGdi.Pen(kMarkPen0 + e));
    int h = rc.Height(), w = rc.Width();
    int n = CheckMarkStrokes(h);
    for (int i = 0; i < n; ++i) {
      ::MoveToEx(hDC, rc.left + 2 + i, rc.top + h / 2, nullptr);
      ::LineTo(hDC, rc.left + w / 2 - 1, rc.bottom - i - 3);
      ::LineTo(hDC, rc.right - 2, rc.top - i + 3);
    }
  }
  ::SelectObject(hDC, hOldBrush);
  ::SelectObject(hDC, hOldPen);
}

void CTPBaseButton::DrawStyleRadio(CDC* pDC, CRect rc, int bEnabled) {
  HDC hDC = pDC->GetSafeHdc();
  int e = bEnabled ? 1 : 0;
  HGDIOBJ hOldPen = ::SelectObject(hDC, g_btnGdi.Pen(kRadioPen0 + e));
  HGDIOBJ hOldBrush = ::SelectObject(hDC, g_btnGdi.Brush(kBoxBrush0 + e));
  ::Ellipse(hDC, rc.left, rc.top, rc.right, rc.bottom);
  if (m_nCheck) {
    int d = rc.Width() / 3;
    ::SelectObject(hDC, g_btnGdi.Pen(kMarkPen0 + e));
    ::SelectObject(hDC, g_btnGdi.Brush(kMarkBrush0 + e));
    ::Ellipse(hDC, rc.left + d, rc.top + d, rc.right - d, rc.bottom - d);
  }
  ::SelectObject(hDC, hOldBrush);
  ::SelectObject(hDC, hOldPen);
}

BOOL CTPBaseButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
    HDC hDC = (HDC)wParam;
    ::SetBkMode(hDC, TRANSPARENT);
    bool bEnabled = IsWindowEnabled() != FALSE;
    ::SetTextColor(hDC, bEnabled && IsTextColorSet() ? m_clrText : kTextColor[bEnabled ? 1 : 0]);
    HBRUSH hBrush;
    if (m_nBkMode == 1) {
      hBrush = (HBRUSH)::GetStockObject(NULL_BRUSH);
    } else if (m_brBack.GetSafeHandle()) {
      ::SetBkColor(hDC, m_clrBack);
      hBrush = (HBRUSH)m_brBack.GetSafeHandle();
    } else {
      TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
      ::SetBkColor(hDC, data.clrScreenBack);
      hBrush = data.hbrScreenBack ? data.hbrScreenBack : (HBRUSH)::GetStockObject(WHITE_BRUSH);
    }
    if (pResult) *pResult = (LRESULT)hBrush;
    return TRUE;
  }
  return CButton::OnChildNotify(message, wParam, lParam, pResult);
}

LRESULT CTPBaseButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      LRESULT lr = CButton::WindowProc(message, wParam, lParam);
      if (lr != -1) InitControls();
      return lr;
    }
    case WM_DESTROY:
      m_bStyleConverted = 0;
      break;
    case BM_SETCHECK:
      m_nCheck = (int)wParam;
      Invalidate();
      return 0;
    case BM_GETCHECK:
      return m_nCheck;
    case WM_TIV_SKIN_CHANGED:
      Invalidate();
      return 1;
    case WM_ERASEBKGND:
      return 0;
    case WM_LBUTTONDBLCLK:
      // A double click on a check box or radio button is a second press.
      if (m_bCheckKind || m_bRadioKind) return CButton::WindowProc(WM_LBUTTONDOWN, wParam, lParam);
      break;
    case WM_LBUTTONUP: {
      bool bHadFocus = m_bFocus != 0;
      LRESULT lr = CButton::WindowProc(message, wParam, lParam);
      if (!::IsWindow(m_hWnd)) return lr;
      CRect rc;
      GetClientRect(&rc);
      if (bHadFocus) {
        if (rc.PtInRect(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)))) {
          ChangeCheckStatus();
        } else {
          m_bFocus = 0;
          Invalidate();
        }
      }
      return lr;
    }
    case WM_MOUSEMOVE:
      if (!m_bTracking) {
        wbdetail::TrackMouse(m_hWnd);
        m_bTracking = 1;
      }
      break;
    case WM_MOUSEHOVER:
      if (!m_bHover) {
        m_bHover = 1;
        if (!m_bCheckKind && !m_bRadioKind) Invalidate();
      }
      break;
    case WM_MOUSELEAVE:
      m_bTracking = 0;
      if (m_bHover) {
        m_bHover = 0;
        if (!m_bCheckKind && !m_bRadioKind) Invalidate();
      }
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      LRESULT lr = CButton::WindowProc(message, wParam, lParam);
      m_bFocus = message == WM_SETFOCUS ? 1 : 0;
      Invalidate();
      RepaintParentWindow();
      return lr;
    }
  }
  return CButton::WindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CTPStatic, CStatic)

BEGIN_MESSAGE_MAP(CTPStatic, CStatic)
END_MESSAGE_MAP()

CTPStatic::CTPStatic() : m_nBkMode(2) {}
CTPStatic::~CTPStatic() = default;

void CTPStatic::SetBkMode(int nMode) {
  m_nBkMode = nMode;
  wbdetail::ApplyBkMode(this, m_brBack, nMode);
}

void CTPStatic::SetWindowText(LPCSTR lpszText) {
  CStatic::SetWindowText(lpszText);
  RedrawAllWindow();
}

void CTPStatic::SetTextColor(COLORREF clrText) {
  CIFBaseControl::SetTextColor(clrText);
  if (m_hWnd) {
    Invalidate();
    UpdateWindow();
  }
}

void CTPStatic::SetBackColor(COLORREF clrBack) {
  CIFBaseControl::SetBackColor(clrBack);
  m_nBkMode = 2;
  wbdetail::ResetBackBrush(m_brBack, clrBack);
  if (m_hWnd) {
    ModifyStyleEx(WS_EX_TRANSPARENT, 0);
    Invalidate();
    UpdateWindow();
  }
}

HBRUSH CTPStatic::GetBkBrush() {
  if (m_nBkMode == 1) return (HBRUSH)::GetStockObject(NULL_BRUSH);
  if (m_brBack.GetSafeHandle()) return (HBRUSH)m_brBack.GetSafeHandle();
  HBRUSH h = TIV_AFX_DATA::GetData().hbrScreenBack;
  return h ? h : (HBRUSH)::GetStockObject(WHITE_BRUSH);
}

void CTPStatic::RedrawAllWindow() { wbdetail::RedrawAll(m_hWnd); }

void CTPStatic::RepaintParentWindow() {
  wbdetail::RepaintParentArea(this);
}

BOOL CTPStatic::InitControls() {
  ApplyStoredColors();
  if (GetStyle() & WS_BORDER) PostMessage(WM_NCPAINT, 1, 0);
  return TRUE;
}

void CTPStatic::PreSubclassWindow() {
  CStatic::PreSubclassWindow();
  if (GetDlgCtrlID() > 0 && GetDlgCtrlID() != 0xFFFF) InitControls();
}

BOOL CTPStatic::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message == WM_CTLCOLORSTATIC || message == WM_CTLCOLORBTN) {
    HDC hDC = (HDC)wParam;
    bool bEnabled = IsWindowEnabled() != FALSE;
    ::SetTextColor(hDC, bEnabled && IsTextColorSet() ? m_clrText : kTextColor[bEnabled ? 1 : 0]);
    if (m_nBkMode == 1) {
      ::SetBkMode(hDC, TRANSPARENT);
    } else {
      ::SetBkColor(hDC, IsBackColorSet() ? m_clrBack : TIV_AFX_DATA::GetData().clrScreenBack);
    }
    if (pResult) *pResult = (LRESULT)GetBkBrush();
    return TRUE;
  }
  return CStatic::OnChildNotify(message, wParam, lParam, pResult);
}

LRESULT CTPStatic::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      LRESULT lr = CStatic::WindowProc(message, wParam, lParam);
      if (lr != -1) InitControls();
      return lr;
    }
    case WM_ERASEBKGND:
      if (m_nBkMode == 1) return 0;
      {
        CRect rc;
        GetClientRect(&rc);
        ::SetBkColor((HDC)wParam, IsBackColorSet() ? m_clrBack : TIV_AFX_DATA::GetData().clrScreenBack);
        ::ExtTextOut((HDC)wParam, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
      }
      return 1;
    case WM_ENABLE: {
      LRESULT lr = CStatic::WindowProc(message, wParam, lParam);
      PostMessage(WM_TIV_REDRAW_ALL_CHILD);
      return lr;
    }
    case WM_TIV_REDRAW_ALL_CHILD:
      RedrawAllWindow();
      return 0;
    case WM_TIV_SKIN_CHANGED:
      RedrawAllWindow();
      return 1;
  }
  return CStatic::WindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDropButton, CButton)

BEGIN_MESSAGE_MAP(CDropButton, CButton)
END_MESSAGE_MAP()

CDropButton::CDropButton() : m_rcBase{0, 0, 0, 0}, m_bBaseRect(0), m_pReceiver(nullptr), m_bPressed(0), m_bHover(0), m_bTracking(0) {
  if (g_dropGdi.AddRef()) {
    g_dropGdi.AddPen(RGB(150, 155, 166));
    g_dropGdi.AddPen(RGB(150, 155, 166));
    g_dropGdi.AddPen(RGB(150, 155, 166));
    g_dropGdi.AddPen(RGB(37, 37, 38));
  }
}

CDropButton::~CDropButton() { g_dropGdi.Release(); }

void CDropButton::SetMouseStatus(int bPressed, int bHover) {
  m_bPressed = bPressed;
  m_bHover = bHover;
  if (m_hWnd) {
    Invalidate();
    UpdateWindow();
  }
}

BOOL CDropButton::InitControls() {
  ModifyStyle(WS_BORDER, 0);
  ::SetWindowLong(m_hWnd, GWL_STYLE, (::GetWindowLong(m_hWnd, GWL_STYLE) & ~BS_TYPEMASK) | BS_OWNERDRAW);
  return TRUE;
}

void CDropButton::PreSubclassWindow() {
  CButton::PreSubclassWindow();
  if (GetDlgCtrlID() > 0) InitControls();
}

int CDropButton::GetDrawState() const {
  if (!::IsWindowEnabled(m_hWnd)) return 0;
  return m_bPressed ? 3 : (m_bHover ? 2 : 1);
}

void CDropButton::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  CRect rc(lpDIS->rcItem);
  if (m_bBaseRect) {
    rc.top = m_rcBase.top;
    rc.bottom = m_rcBase.bottom;
  }
  int nState = GetDrawState();
  int e = nState == 0 ? 0 : 1;
  DrawDropRect(CDC::FromHandle(lpDIS->hDC), rc, (ENUM_STATUS_CTRL)nState, e,
               CPen::FromHandle(g_dropGdi.Pen(e)), CPen::FromHandle(g_dropGdi.Pen(2 + e)));
}

void CDropButton::Forward(UINT message, LPARAM lParam) {
  if (m_pReceiver == nullptr || !::IsWindow(m_pReceiver->GetSafeHwnd())) return;
  POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  ::MapWindowPoints(m_hWnd, m_pReceiver->GetSafeHwnd(), &pt, 1);
  m_pReceiver->SendMessage(message, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
}

LRESULT CDropButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      LRESULT lr = CButton::WindowProc(message, wParam, lParam);
      if (lr != -1) InitControls();
      return lr;
    }
    case WM_LBUTTONDOWN: {
      m_bPressed = 1;
      LRESULT lr = CButton::WindowProc(message, wParam, lParam);
      if (m_pReceiver && ::IsWindow(m_pReceiver->GetSafeHwnd()))
        m_pReceiver->SendMessage(WM_COMMAND, (WPARAM)GetDlgCtrlID(), (LPARAM)m_hWnd);
      return lr;
    }
    case WM_LBUTTONUP: {
      m_bPressed = 0;
      LRESULT lr = CButton::WindowProc(message, wParam, lParam);
      Forward(WM_LBUTTONUP, lParam);
      return lr;
    }
    case WM_MOUSEMOVE:
      if (!m_bTracking) {
        wbdetail::TrackMouse(m_hWnd);
        m_bTracking = 1;
      }
      if (!m_bHover) {
        m_bHover = 1;
        Invalidate();
      }
      Forward(WM_MOUSEMOVE, lParam);
      break;
    case WM_MOUSELEAVE:
      m_bTracking = 0;
      m_bHover = 0;
      Invalidate();
      if (m_pReceiver && ::IsWindow(m_pReceiver->GetSafeHwnd())) m_pReceiver->SendMessage(WM_MOUSELEAVE);
      break;
  }
  return CButton::WindowProc(message, wParam, lParam);
}
