#include "stratlab/graphs/simulationfundprofitgrpah.h"

#include "stratlab/reports/performancegraphrecords.h"

CSimulationFundProfitGrpah::CSimulationFundProfitGrpah() : CSimulationSeriesGraph(kStyleBars, 2, FALSE) {}

void CSimulationFundProfitGrpah::ReadPoint(const void* pItem, int, LONGLONG& llKey, double& dValue) const {
  const auto* trade = static_cast<const TRADE_RUN_RECORD*>(pItem);
  llKey = static_cast<LONGLONG>(trade->Number);
  dValue = trade->Result;
}

BOOL CSimulationFundProfitGrpah::ReadSecond(const void* pItem, double& dValue) const {
  const auto* trade = static_cast<const TRADE_RUN_RECORD*>(pItem);
  dValue = m_nDrawMode >= 5 ? trade->RunUp : trade->RunDown;
  return TRUE;
}
