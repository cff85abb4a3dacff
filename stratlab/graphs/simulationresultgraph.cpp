#include "stratlab/graphs/simulationresultgraph.h"

#include <new>

#include "legacykit.h"
#include "stratlab/series/xaxis.h"

CSimulationResultGraph::CSimulationResultGraph() {
  try {
    m_pXAxis = new CProfitXAxis;
  } catch (const std::bad_alloc&) {
    legacykit::AfxThrowMemoryTivException();
  }
  m_pXAxis->SetGraph(this);
}

CSimulationResultGraph::~CSimulationResultGraph() { delete m_pXAxis; }
