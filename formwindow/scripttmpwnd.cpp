#include "formwindow/scripttmpwnd.h"

BEGIN_MESSAGE_MAP(CScriptTmpWnd, CWnd)
  ON_WM_ERASEBKGND()
  ON_MESSAGE(WM_TIV_SCRIPT_CODE_CHANGE, &CScriptTmpWnd::OnCodeChange)
END_MESSAGE_MAP()

CScriptTmpWnd::CScriptTmpWnd() = default;
CScriptTmpWnd::~CScriptTmpWnd() = default;

BOOL CScriptTmpWnd::CreateWnd(CWnd* pParent, CRect rect, CString strScreen, UINT nID, int nMode) {
  m_nMode = nMode;
  return CWnd::Create(nullptr, strScreen, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, pParent, nID);
}

// No screen to start yet.
void CScriptTmpWnd::InitScreen(int) {}

// Nothing of its own is kept yet.
void CScriptTmpWnd::Serialize(CArchive&, int) {}

CString CScriptTmpWnd::GetAccountNo() { return m_strAccount; }
void CScriptTmpWnd::SetAccountNo(CString strAccount) { m_strAccount = strAccount; }

BOOL CScriptTmpWnd::OnEraseBkgnd(CDC* pDC) {
  CRect client;
  GetClientRect(&client);
  pDC->FillSolidRect(&client, RGB(255, 255, 255));
  return TRUE;
}

LRESULT CScriptTmpWnd::OnCodeChange(WPARAM wParam, LPARAM) {
  m_pCode = reinterpret_cast<CODE_TABLE*>(wParam);
  return m_pCode != nullptr ? 1 : 0;
}
