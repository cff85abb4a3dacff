#pragma once
// The optimisation report's 3D line graph: one line strip per row of the grid (the second
// parameter running along z), at the graph's line width, each row in its own colour from
// the seeded generator (SeededColors, colours modulo 256), so the rows keep their
// colours on every repaint.
#include "stratlab/graphs/tiv3dgraph.h"

class STRATLAB_API COptimized3DLineGraph : public CTiv3DGraph {
 public:
  COptimized3DLineGraph();
  void DrawSurface() override;
};
