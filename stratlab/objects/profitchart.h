#pragma once
// The profit chart of a strategy simulation (kind 154), in a pane of its own: the
// simulation's profit curve. A stand-in that draws only its caption entry.
#include "stratlab/objects/formulachart.h"

class CSystem;

class STRATLAB_API CProfitChart : public CFormulaChart {
 public:
  CProfitChart(CSystem* pSimulation, CStock* pStock = nullptr);
  CSystem* GetSimulation() const { return m_pSimulation; }

 private:
  CSystem* m_pSimulation;
};
