#include "stratlab/reports/optimizedsimulationreport.h"

COptimizedSimulationReport::COptimizedSimulationReport() { m_bUpdateMainFrame = TRUE; }

BOOL COptimizedSimulationReport::CreatePopUpWnd(COptimizedSimulationReport** ppSelf) {
  return CreatePopUp(reinterpret_cast<void**>(ppSelf), GetOwnTitle(), CRect(0, 0, 600, 400));
}

void COptimizedSimulationReport::SetSystemData(CCanvas* pCanvas, int nFlags) {
  m_pCanvas = pCanvas;
  m_nFlags = nFlags;
  if (GetSafeHwnd()) Invalidate();
}

CString COptimizedSimulationReport::GetOwnTitle() const { return "最优化报告"; }
