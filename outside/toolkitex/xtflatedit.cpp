// The flat edit: the control paints its field and text, then a flat frame is painted over
// its border.
#include "toolkitex/xtflatedit.h"

IMPLEMENT_DYNAMIC(CXTFlatEdit, CEdit)

BEGIN_MESSAGE_MAP(CXTFlatEdit, CEdit)
  ON_WM_PAINT()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSELEAVE()
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CXTFlatEdit::CXTFlatEdit() : m_bFlatLook(TRUE), m_bHover(FALSE), m_bTracking(FALSE), m_bHasFocus(FALSE), m_nState(0) {}

CXTFlatEdit::~CXTFlatEdit() = default;

void CXTFlatEdit::DisableFlatLook(BOOL bDisable) {
  m_bFlatLook = !bDisable;
  if (::IsWindow(m_hWnd)) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
}

void CXTFlatEdit::Redraw() {
  if (!::IsWindow(m_hWnd)) return;
  const int state = (m_bHover || m_bHasFocus) ? 1 : 0;
  if (state == m_nState) return;
  m_nState = state;
  Invalidate(FALSE);
}

void CXTFlatEdit::DrawBorder(CDC* pDC, int nState) {
  const CXTAuxData& aux = CXTAuxData::GetData();
  CRect rc;
  GetClientRect(&rc);
  const COLORREF frame = (!IsWindowEnabled() || nState == 0) ? aux.clr3DShadow : aux.clrHighlight;
  pDC->Draw3dRect(rc, frame, frame);
}

void CXTFlatEdit::OnPaint() {
  Default();
  if (!m_bFlatLook) return;
  CClientDC dc(this);
  m_nState = (m_bHover || m_bHasFocus) ? 1 : 0;
  DrawBorder(&dc, m_nState);
}

void CXTFlatEdit::OnMouseMove(UINT nFlags, CPoint point) {
  if (!m_bTracking) {
    TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE, m_hWnd, 0};
    m_bTracking = ::TrackMouseEvent(&tme);
  }
  if (!m_bHover) {
    m_bHover = TRUE;
    Redraw();
  }
  CEdit::OnMouseMove(nFlags, point);
}

void CXTFlatEdit::OnMouseLeave() {
  m_bTracking = FALSE;
  m_bHover = FALSE;
  Redraw();
}

void CXTFlatEdit::OnSetFocus(CWnd* pOldWnd) {
  CEdit::OnSetFocus(pOldWnd);
  m_bHasFocus = TRUE;
  Redraw();
}

void CXTFlatEdit::OnKillFocus(CWnd* pNewWnd) {
  CEdit::OnKillFocus(pNewWnd);
  m_bHasFocus = FALSE;
  Redraw();
}
