#pragma once
// The optimisation report's 3D surface: the three-dimensional graph's surface drawing with
// triangle strips and filled polygons, so each cell between two neighbouring rows is two
// triangles shaded by the scale colour of the result; the painting then draws the mesh of
// every point in its line colour.
#include "stratlab/graphs/tiv3dgraph.h"

class STRATLAB_API C3DSurfaceGraph : public CTiv3DGraph {
 public:
  C3DSurfaceGraph();
};
