#pragma once
// The optimisation report's 3D point graph: every point inside the axis range in the scale
// colour of its result (ColorForValue), at the graph's point size.
#include "stratlab/graphs/tiv3dgraph.h"

class STRATLAB_API COptimized3DPointGraph : public CTiv3DGraph {
 public:
  COptimized3DPointGraph();
  void DrawSurface() override;
};
