#include "graphs/simulationresultgraph.h"

#include <new>

#include "legacykit.h"
#include "series/xaxis.h"

CSimulationResultGraph::CSimulationResultGraph() {
  try {
    m_pXAxis = new CProfitXAxis;
  } catch (const std::bad_alloc&) {
    legacykit::AfxThrowMemoryTivException();
  }
  m_pXAxis->SetGraph(this);
}

CSimulationResultGraph::~CSimulationResultGraph() { delete m_pXAxis; }
