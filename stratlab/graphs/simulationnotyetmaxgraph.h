#pragma once
// The largest-unrealised-excursion graph of the graph page: for each closed trade
// (TRADE_RUN_RECORD) its result against its run-down (data kind 2), run-down in percent (3),
// run-up (6) or run-up in percent (7), as a scatter of markers.
#include "stratlab/graphs/simulationresultgraph.h"

class STRATLAB_API CSimulationNotYetMaxGraph : public CSimulationResultGraph {
 public:
  CSimulationNotYetMaxGraph();

 protected:
  void BuildPoints() override;
  CString GetCaption() const override;
};
