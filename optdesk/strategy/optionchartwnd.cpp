// The chart tab window: an empty pane in this build.
#include "basekit/kitdata.h"
#include "optdesk/analysis.h"

IMPLEMENT_DYNCREATE(COptionChartWnd, CWnd)

BEGIN_MESSAGE_MAP(COptionChartWnd, CWnd)
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

COptionChartWnd::COptionChartWnd() = default;
COptionChartWnd::~COptionChartWnd() = default;

void COptionChartWnd::PostNcDestroy() { delete this; }

void COptionChartWnd::SetMainWnd(COptionMainWnd* pMain, OPT_PROPERTY* pCondition) {
  m_pMain = pMain;
  m_pCondition = pCondition;
}

void COptionChartWnd::Initialize(int) {}

void COptionChartWnd::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << 0;
    return;
  }
  int version = 0;
  ar >> version;
}

BOOL COptionChartWnd::OnEraseBkgnd(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  pDC->FillSolidRect(rc, TIV_AFX_DATA::GetData().clrScreenBack);
  return TRUE;
}
