// The strategy form: an empty pane in this build.
#include "basekit/kitdata.h"
#include "optdesk/analysis.h"

BEGIN_MESSAGE_MAP(CStrategyFormWnd, CWnd)
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CStrategyFormWnd::CStrategyFormWnd() = default;
CStrategyFormWnd::~CStrategyFormWnd() = default;

BOOL CStrategyFormWnd::Create(CWnd* pParent, UINT nID, COptionMainWnd* pMain) {
  m_pMain = pMain;
  return CWnd::Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 0, 0),
                      pParent, nID);
}

void CStrategyFormWnd::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << 0;
    return;
  }
  int version = 0;
  ar >> version;
}

BOOL CStrategyFormWnd::OnEraseBkgnd(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  pDC->FillSolidRect(rc, TIV_AFX_DATA::GetData().clrScreenBack);
  return TRUE;
}
