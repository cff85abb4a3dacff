#pragma once
// Stand-in for the optimisation report's 3D surface graph: the three-dimensional graph's
// stand-in under the surface graph's name, until the surface drawing is built.
#include "stratlab/graphs/tiv3dgraph.h"

class STRATLAB_API C3DSurfaceGraph : public CTiv3DGraph {};
