#include "stratlab/graphs/simulationprofitlossspreadgraph.h"

#include <algorithm>
#include <cmath>

#include "stratlab/reports/performancegraphrecords.h"
#include "widgetlegacy/common.h"

namespace {
constexpr UINT kCaptionList = 62499;
constexpr int kClasses = 20;
}  // namespace

CSimulationProfitLossSpreadGraph::CSimulationProfitLossSpreadGraph() {
  m_bConvertY = FALSE;
  m_nPlainDecimals = 0;
}

void CSimulationProfitLossSpreadGraph::SetValueRange(CPtrArray* pPoints, double dMinResult, double dMaxResult) {
  SetDataSource(pPoints);
  m_dRangeLow = m_dRangeHigh = m_dStep = m_dXLow = m_dXHigh = 0;
  // Without trades the results are still at their starting extremes.
  if (!pPoints || pPoints->GetSize() == 0 || dMinResult > dMaxResult || !std::isfinite(dMinResult) ||
      !std::isfinite(dMaxResult))
    return;
  const double half = std::max(std::fabs(dMinResult), std::fabs(dMaxResult));
  m_dRangeLow = -half;
  m_dRangeHigh = half;
  m_dStep = (m_dRangeHigh - m_dRangeLow) / kClasses;
  m_dXLow = m_dRangeLow - std::fabs(m_dRangeLow) / 10;
  m_dXHigh = m_dRangeHigh + std::fabs(m_dRangeHigh) / 10;
}

void CSimulationProfitLossSpreadGraph::BuildPoints() {
  m_points.clear();
  m_dBarSpan = m_dStep;
  m_dValueLow = 0;
  m_dValueHigh = 4;
  if (!m_pDataSource || m_dStep <= 0) return;
  int counts[kClasses] = {};
  for (INT_PTR i = 0; i < m_pDataSource->GetSize(); ++i) {
    const auto* point = static_cast<const TRADE_POINT*>(m_pDataSource->GetAt(i));
    if (!point || !std::isfinite(point->Value)) continue;
    const int k = static_cast<int>(std::floor((point->Value - m_dRangeLow) / m_dStep));
    ++counts[std::clamp(k, 0, kClasses - 1)];
  }
  int most = 0;
  for (int k = 0; k < kClasses; ++k) {
    m_points.push_back({m_dRangeLow + (k + 0.5) * m_dStep, static_cast<double>(counts[k])});
    most = std::max(most, counts[k]);
  }
  // Whole counts on the four steps of the scale, with room above the highest bar.
  m_dValueHigh = 4 * std::ceil((most + 1) / 4.0);
}

CString CSimulationProfitLossSpreadGraph::GetCaption() const {
  CString field;
  AfxExtractSubString(field, widgetlegacy::LoadKitString(kCaptionList), 1, '|');
  return field;
}
