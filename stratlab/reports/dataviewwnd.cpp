#include "reports/dataviewwnd.h"

void CDataViewWnd::SetSystemData(CCanvas* pCanvas, int nFlags) {
  m_pCanvas = pCanvas;
  m_nFlags = nFlags;
  if (GetSafeHwnd()) Invalidate();
}

CString CDataViewWnd::GetOwnTitle() const { return "数据窗口"; }
