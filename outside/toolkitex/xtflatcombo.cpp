// The flat combo box: the control paints itself, then its frame and drop button are
// painted over flat, raised under the mouse or with the focus, sunken while the list is
// open.
#include "toolkitex/xtflatcombo.h"

IMPLEMENT_DYNAMIC(CXTFlatComboBox, CComboBox)

BEGIN_MESSAGE_MAP(CXTFlatComboBox, CComboBox)
  ON_WM_PAINT()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSELEAVE()
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
  ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {
constexpr UINT_PTR kHoverTimer = 0x5846;  // checks whether the mouse left the control
}

CXTFlatComboBox::CXTFlatComboBox()
    : m_bFlatLook(TRUE), m_bAutoComp(FALSE), m_bHover(FALSE), m_bTracking(FALSE), m_bHasFocus(FALSE), m_nState(0) {}

CXTFlatComboBox::~CXTFlatComboBox() = default;

void CXTFlatComboBox::DisableFlatLook(BOOL bDisable) {
  m_bFlatLook = !bDisable;
  if (::IsWindow(m_hWnd)) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
}

int CXTFlatComboBox::CurrentState() const {
  if (GetDroppedState()) return 2;
  if (m_bHover || m_bHasFocus) return 1;
  return 0;
}

void CXTFlatComboBox::Redraw() {
  if (!::IsWindow(m_hWnd)) return;
  int state = CurrentState();
  if (state == m_nState) return;
  m_nState = state;
  Invalidate(FALSE);
}

void CXTFlatComboBox::DrawCombo(CDC* pDC, int nState, COLORREF clrTopLeft, COLORREF clrBottomRight) {
  const CXTAuxData& aux = CXTAuxData::GetData();
  CRect rc;
  GetClientRect(&rc);
  BOOL enabled = IsWindowEnabled();
  COLORREF field = enabled ? aux.clrWindow : aux.clr3DFace;
  // The control's own 3-D edge (two pixels) becomes an outer frame and a field-coloured ring.
  pDC->Draw3dRect(rc, clrTopLeft, clrBottomRight);
  CRect ring = rc;
  ring.DeflateRect(1, 1);
  pDC->Draw3dRect(ring, field, field);

  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  if ((GetStyle() & 0x3) == CBS_SIMPLE || !GetComboBoxInfo(&info)) return;
  CRect button = info.rcButton;
  if (button.IsRectEmpty()) return;
  // The drop button keeps its place; a gap of field colour separates it from the text.
  button.right = ring.right;
  button.top = ring.top;
  button.bottom = ring.bottom;
  CRect gap(button.left - 1, button.top, button.left, button.bottom);
  pDC->FillSolidRect(gap, field);
  pDC->FillSolidRect(button, aux.clr3DFace);
  if (nState == 1 && enabled)
    pDC->Draw3dRect(button, aux.clr3DHilight, aux.clr3DShadow);
  else if (nState == 2 && enabled)
    pDC->Draw3dRect(button, aux.clr3DShadow, aux.clr3DHilight);
  else
    pDC->Draw3dRect(button, aux.clr3DFace, aux.clr3DFace);
  // The arrow: a small solid triangle.
  COLORREF arrow = enabled ? aux.clrBtnText : aux.clrGrayText;
  int cx = (button.left + button.right) / 2 + (nState == 2 ? 1 : 0);
  int cy = (button.top + button.bottom) / 2 - 1 + (nState == 2 ? 1 : 0);
  for (int i = 0; i < 3; ++i) pDC->FillSolidRect(cx - 2 + i, cy + i, 5 - 2 * i, 1, arrow);
}

void CXTFlatComboBox::OnPaint() {
  // The control paints its field and text first.
  Default();
  if (!m_bFlatLook) return;
  CClientDC dc(this);
  const CXTAuxData& aux = CXTAuxData::GetData();
  m_nState = CurrentState();
  // Flat: a shadow-coloured frame; raised or open: the frame in the highlight colour.
  COLORREF frame = (!IsWindowEnabled() || m_nState == 0) ? aux.clr3DShadow : aux.clrHighlight;
  COLORREF tl = frame, br = frame;
  DrawCombo(&dc, m_nState, tl, br);
}

void CXTFlatComboBox::OnMouseMove(UINT nFlags, CPoint point) {
  if (!m_bTracking) {
    TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE, m_hWnd, 0};
    m_bTracking = ::TrackMouseEvent(&tme);
  }
  if (!m_bHover) {
    m_bHover = TRUE;
    SetTimer(kHoverTimer, 50, nullptr);
    Redraw();
  }
  CComboBox::OnMouseMove(nFlags, point);
}

void CXTFlatComboBox::OnMouseLeave() {
  m_bTracking = FALSE;
  // Moving onto the edit child leaves the combo's own client: the timer decides.
  CComboBox::OnMouseLeave();
}

void CXTFlatComboBox::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kHoverTimer) {
    CComboBox::OnTimer(nIDEvent);
    return;
  }
  CPoint pt;
  ::GetCursorPos(&pt);
  CRect rc;
  GetWindowRect(&rc);
  if (!rc.PtInRect(pt)) {
    KillTimer(kHoverTimer);
    m_bHover = FALSE;
    Redraw();
  }
}

void CXTFlatComboBox::OnSetFocus(CWnd* pOldWnd) {
  CComboBox::OnSetFocus(pOldWnd);
  m_bHasFocus = TRUE;
  Redraw();
}

void CXTFlatComboBox::OnKillFocus(CWnd* pNewWnd) {
  CComboBox::OnKillFocus(pNewWnd);
  m_bHasFocus = FALSE;
  Redraw();
}

BOOL CXTFlatComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message == WM_COMMAND) {
    switch (HIWORD(wParam)) {
      case CBN_SETFOCUS:
        m_bHasFocus = TRUE;
        Redraw();
        break;
      case CBN_KILLFOCUS:
        m_bHasFocus = FALSE;
        Redraw();
        break;
      case CBN_DROPDOWN:
        m_nState = 2;
        Invalidate(FALSE);
        break;
      case CBN_CLOSEUP:
        // The list is still marked open while it closes.
        m_nState = -1;
        PostMessage(WM_NULL);
        Invalidate(FALSE);
        break;
      case CBN_EDITUPDATE:
        if (m_bAutoComp) CompleteEditText();
        break;
    }
  }
  return CComboBox::OnChildNotify(message, wParam, lParam, pResult);
}

void CXTFlatComboBox::CompleteEditText() {
  // Completes the typed start from the list and selects the completed part, unless the
  // user deleted (the text got shorter than last time).
  CString text;
  GetWindowText(text);
  BOOL shorter = text.GetLength() <= m_strLastTyped.GetLength() && m_strLastTyped.Left(text.GetLength()) == text;
  m_strLastTyped = text;
  if (text.IsEmpty() || shorter) return;
  DWORD sel = GetEditSel();
  if (static_cast<int>(LOWORD(sel)) != text.GetLength() || static_cast<int>(HIWORD(sel)) != text.GetLength()) return;
  int found = FindString(-1, text);
  if (found < 0) return;
  CString item;
  GetLBText(found, item);
  if (item.GetLength() <= text.GetLength()) return;
  SetWindowText(item);
  SetEditSel(text.GetLength(), item.GetLength());
}

LRESULT CXTFlatComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT r = CComboBox::WindowProc(message, wParam, lParam);
  switch (message) {
    case WM_ENABLE:
    case CB_SETCURSEL:
    case WM_SETTEXT:
      if (::IsWindow(m_hWnd)) Invalidate(FALSE);
      break;
    case WM_NULL:
      // After the list closed: the state follows the mouse and the focus again.
      if (m_nState == -1) {
        m_nState = CurrentState();
        Invalidate(FALSE);
      }
      break;
  }
  return r;
}
