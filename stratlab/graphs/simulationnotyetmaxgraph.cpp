#include "stratlab/graphs/simulationnotyetmaxgraph.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "stratlab/reports/performancegraphrecords.h"
#include "widgetlegacy/common.h"

namespace {

constexpr UINT kCaptionList = 62499;

bool Percent(int nKind) { return nKind == 3 || nKind == 7; }
bool RunUp(int nKind) { return nKind >= 6; }

// A range that holds zero, with a twentieth of room on each side.
void Widen(double& lo, double& hi) {
  lo = std::min(lo, 0.0);
  hi = std::max(hi, 0.0);
  const double pad = hi > lo ? (hi - lo) / 20 : 1;
  lo -= pad;
  hi += pad;
}

}  // namespace

CSimulationNotYetMaxGraph::CSimulationNotYetMaxGraph() = default;

void CSimulationNotYetMaxGraph::BuildPoints() {
  m_points.clear();
  m_bConvertX = m_bConvertY = !Percent(m_nDataKind);
  double xlo = DBL_MAX, xhi = -DBL_MAX, ylo = DBL_MAX, yhi = -DBL_MAX;
  if (m_pDataSource)
    for (INT_PTR i = 0; i < m_pDataSource->GetSize(); ++i) {
      const auto* trade = static_cast<const TRADE_RUN_RECORD*>(m_pDataSource->GetAt(i));
      if (!trade) continue;
      // Positions take the values as recorded; the scales show them converted.
      const Point p = Percent(m_nDataKind)
                          ? Point{RunUp(m_nDataKind) ? trade->RunUpPercent : trade->RunDownPercent, trade->ResultPercent}
                          : Point{RunUp(m_nDataKind) ? trade->RunUp : trade->RunDown, trade->Result};
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
      m_points.push_back(p);
      xlo = std::min(xlo, p.x), xhi = std::max(xhi, p.x);
      ylo = std::min(ylo, p.y), yhi = std::max(yhi, p.y);
    }
  if (m_points.empty()) xlo = xhi = ylo = yhi = 0;
  Widen(xlo, xhi);
  Widen(ylo, yhi);
  m_dXLow = xlo, m_dXHigh = xhi, m_dValueLow = ylo, m_dValueHigh = yhi;
}

CString CSimulationNotYetMaxGraph::GetCaption() const {
  CString field;
  AfxExtractSubString(field, widgetlegacy::LoadKitString(kCaptionList), RunUp(m_nDataKind) ? 10 : 9, '|');
  return field;
}
