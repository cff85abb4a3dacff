#pragma once
// The strategy simulation drawn in a pane (object kind 153), as far as the panes read it
// until the chart formula objects replace it: whether it stays out of the pane caption.
#include "series/chartobject.h"

enum : int { CHART_OBJECT_STRATEGY = 152, CHART_OBJECT_SIMULATION = 153 };

class STRATLAB_API CStrategySimulation : public CChartObject {
 public:
  explicit CStrategySimulation(CStock* pStock = nullptr) : CChartObject(CHART_OBJECT_SIMULATION, pStock) {}
  int m_bNoCaption = 0;
};
