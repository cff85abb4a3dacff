#include "stratlab/reports/optimizedsimulationreport.h"

void COptimizedSimulationReport::SetSystemData(CCanvas* pCanvas, int nFlags) {
  m_pCanvas = pCanvas;
  m_nFlags = nFlags;
  if (GetSafeHwnd()) Invalidate();
}

CString COptimizedSimulationReport::GetOwnTitle() const { return "最优化报告"; }
