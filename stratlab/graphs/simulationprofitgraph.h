#pragma once
// The cumulative profit graph of the performance report: the back-test's accumulated profit
// at each point of its result series (items of a 64-bit date-time and a real profit) as a red
// line over the date axis.
#include "stratlab/graphs/simulationgraph.h"

class STRATLAB_API CSimulationProfitGraph : public CSimulationGraph {
 public:
  void BuildPoints() override;
  void DrawGraph(CDC* pDC) override;
  // By date: the base's fit and placement, which keep the boundary gaps of the date axis.
  void FitToView() override { CTiv2DGraph::FitToView(); }
  void RecalcPositions() override { CTiv2DGraph::RecalcPositions(); }
};
