#pragma once
// The back-test result graph, so far only what ties it to its x axis and its value
// conversion: it makes its CProfitXAxis and gives itself to it, and owns the axis.
#include "platform/afxobj.h"
#include "stratlab/series/reportvalue.h"
#include "stratlab/shell/module.h"

class CProfitXAxis;

class STRATLAB_API CSimulationResultGraph : public CObject {
 public:
  // Makes the x axis and sets itself as its graph; memory failures raise the memory
  // exception.
  CSimulationResultGraph();
  ~CSimulationResultGraph() override;
  CSimulationResultGraph(const CSimulationResultGraph&) = delete;
  CSimulationResultGraph& operator=(const CSimulationResultGraph&) = delete;

  CProfitXAxis* GetXAxis() const { return m_pXAxis; }
  // How the graph converts and formats its values.
  _ICalcReport& GetCalcReport() { return m_CalcReport; }

 private:
  CProfitXAxis* m_pXAxis = nullptr;  // owned
  _ICalcReport m_CalcReport;
};
