#pragma once
// The strategy simulation drawn in a pane (object kind 153): a strategy object built from an
// optimisation result.
#include "stratlab/objects/formulachart.h"

enum : int { CHART_OBJECT_STRATEGY = FORMULA_OBJECT_STRATEGY, CHART_OBJECT_SIMULATION = FORMULA_OBJECT_SIMULATION };

class STRATLAB_API CStrategySimulation : public CSystem {
 public:
  explicit CStrategySimulation(CStock* pStock = nullptr) : CSystem(FORMULA_OBJECT_SIMULATION, _FORMULA_BASICINFO(), pStock) {}
  CStrategySimulation(const _FORMULA_BASICINFO& formula, CStock* pStock)
      : CSystem(FORMULA_OBJECT_SIMULATION, formula, pStock) {}
};
