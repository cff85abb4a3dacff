#pragma once
// Stand-in for the optimisation report's 3D point graph: the three-dimensional graph's
// stand-in under the point graph's name, until points coloured by value are drawn.
#include "stratlab/graphs/tiv3dgraph.h"

class STRATLAB_API COptimized3DPointGraph : public CTiv3DGraph {};
