/*
 * Turns mouse input on the grip into a drag carried by the owned CChartContext. A left press takes
 * the capture and stores the start point, and the first move past the threshold calls StartDrag.
 * Later moves call Track, and release calls EndDrag. A right press during a drag calls CancelDrag
 * instead.
 */
#include "stratlab/canvas/chart_dock_handle.h"

#include <cstdlib>

#include "legacykit.h"
#include "stratlab/canvas/chart_context.h"

BEGIN_MESSAGE_MAP(CChartDockHandle, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

CChartDockHandle::CChartDockHandle()
    : m_pContext(nullptr), m_bPressed(0), m_bDragging(0), m_nPressX(0), m_nPressY(0) {}

CChartDockHandle::~CChartDockHandle() { delete m_pContext; }

void CChartDockHandle::SetContext(CChartContext* pContext) {
  // Without this test, passing the current context again would delete the object that is then
  // kept.
  if (m_pContext == pContext) return;
  delete m_pContext;
  m_pContext = pContext;
}

void CChartDockHandle::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, legacykit::TIV_AFX_DATA::GetData().clrBtnFace);
  // Two raised bars, the second 3 pixels below the first.
  CRect bar(client.left + 5, client.top + 6, client.right - 5, client.bottom - 7);
  if (bar.IsRectEmpty()) return;
  const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT), shadow = ::GetSysColor(COLOR_BTNSHADOW);
  dc.Draw3dRect(&bar, light, shadow);
  bar.OffsetRect(0, 3);
  dc.Draw3dRect(&bar, light, shadow);
}

BOOL CChartDockHandle::OnEraseBkgnd(CDC*) { return TRUE; }

void CChartDockHandle::OnLButtonDown(UINT, CPoint point) {
  SetCapture();
  m_nPressX = point.x;
  m_nPressY = point.y;
  m_bPressed = 1;
}

void CChartDockHandle::OnMouseMove(UINT, CPoint point) {
  if (!m_bPressed || m_pContext == nullptr) return;
  CPoint screen = point;
  ClientToScreen(&screen);
  if (m_bDragging) {
    m_pContext->Track(screen);
    return;
  }
  // Either axis alone can start the drag: a move of 3 pixels does nothing, 4 starts it. The
  // distance is measured in client coordinates, while the context gets screen ones.
  if (std::abs(point.x - m_nPressX) > kDragThreshold || std::abs(point.y - m_nPressY) > kDragThreshold) {
    m_bDragging = 1;
    m_pContext->StartDrag(screen);
  }
}

void CChartDockHandle::OnLButtonUp(UINT, CPoint) {
  if (GetCapture() == this) ::ReleaseCapture();
  m_bPressed = 0;
  if (!m_bDragging) return;
  m_bDragging = 0;
  if (m_pContext) m_pContext->EndDrag();
}

void CChartDockHandle::OnRButtonDown(UINT, CPoint) {
  if (!m_bDragging) return;
  if (m_pContext) m_pContext->CancelDrag();
  // Clearing the press too keeps further moves from starting a new drag while the left button is
  // still down.
  m_bDragging = m_bPressed = 0;
  if (GetCapture() == this) ::ReleaseCapture();
}
