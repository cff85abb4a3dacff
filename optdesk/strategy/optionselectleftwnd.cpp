// The option selection pane: an empty pane in this build.
#include "basekit/kitdata.h"
#include "optdesk/analysis.h"

BEGIN_MESSAGE_MAP(COptionSelectLeftWnd, CWnd)
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

COptionSelectLeftWnd::COptionSelectLeftWnd() = default;
COptionSelectLeftWnd::~COptionSelectLeftWnd() = default;

BOOL COptionSelectLeftWnd::Create(const RECT& rect, CWnd* pParent, UINT nID) {
  return CWnd::Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect, pParent, nID);
}

void COptionSelectLeftWnd::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << 0;
    return;
  }
  int version = 0;
  ar >> version;
}

BOOL COptionSelectLeftWnd::OnEraseBkgnd(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  pDC->FillSolidRect(rc, TIV_AFX_DATA::GetData().clrScreenBack);
  return TRUE;
}
