#include "optdesk/optrefexwnd.h"

BEGIN_MESSAGE_MAP(COptRefExWnd, CWnd)
  ON_WM_ERASEBKGND()
  ON_MESSAGE(WM_OPT_SELECT_ROW, &COptRefExWnd::OnChangeSelectionRow)
END_MESSAGE_MAP()

COptRefExWnd::COptRefExWnd() = default;
COptRefExWnd::~COptRefExWnd() = default;

BOOL COptRefExWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                          CWnd* pParentWnd, UINT nID, CCreateContext* pContext) {
  return CWnd::Create(lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID, pContext);
}

// Nothing to load yet.
void COptRefExWnd::InitWnd() {}

// Nothing of its own is kept yet.
void COptRefExWnd::Serialize(CArchive&) {}

BOOL COptRefExWnd::OnEraseBkgnd(CDC* pDC) {
  CRect client;
  GetClientRect(&client);
  pDC->FillSolidRect(&client, RGB(255, 255, 255));
  return TRUE;
}

LRESULT COptRefExWnd::OnChangeSelectionRow(WPARAM wParam, LPARAM) {
  m_pSelected = reinterpret_cast<CODE_TABLE*>(wParam);
  return 0;
}
