#include "stratlab/reports/dataviewwnd.h"

#include "stratlab/shell/chartview.h"

void CDataViewWnd::SetSystemData(CCanvas* pCanvas, int nFlags) {
  m_pCanvas = pCanvas;
  m_nFlags = nFlags;
  if (GetSafeHwnd()) Invalidate();
}

CString CDataViewWnd::GetOwnTitle() const { return "数据窗口"; }

void CDataViewWnd::SetDataText(CCanvas* pCanvas, const CString& strText, int) {
  m_pTextCanvas = pCanvas;
  m_strText = strText;
  if (GetSafeHwnd()) Invalidate();
}

CDataViewWnd* CDataViewWnd::GetShared() { return static_cast<CDataViewWnd*>(CStratlabChart::GetReportWindow(0)); }
