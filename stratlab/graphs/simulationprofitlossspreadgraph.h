#pragma once
// The profit/loss distribution graph of the graph page: how many closed trades (TRADE_POINT)
// fell into each of twenty classes of result, over a range symmetric about zero.
#include "stratlab/graphs/simulationresultgraph.h"

class STRATLAB_API CSimulationProfitLossSpreadGraph : public CSimulationResultGraph {
 public:
  CSimulationProfitLossSpreadGraph();

  // Keeps the list as the data; the range runs from -h to h, h the larger magnitude of the
  // two results, in steps of a twentieth of it; each end is then widened by a tenth of its
  // magnitude. An empty list or no results give an empty range.
  void SetValueRange(CPtrArray* pPoints, double dMinResult, double dMaxResult);

  double GetRangeLow() const { return m_dRangeLow; }
  double GetRangeHigh() const { return m_dRangeHigh; }
  double GetStep() const { return m_dStep; }
  double GetLowEnd() const { return m_dXLow; }
  double GetHighEnd() const { return m_dXHigh; }

 protected:
  void BuildPoints() override;
  CString GetCaption() const override;

  double m_dRangeLow = 0;
  double m_dRangeHigh = 0;
  double m_dStep = 0;
};
