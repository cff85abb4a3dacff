#pragma once
// Stand-in for the optimisation report's 3D line graph: the three-dimensional graph's
// stand-in under the line graph's name, until one polyline per row is drawn.
#include "stratlab/graphs/tiv3dgraph.h"

class STRATLAB_API COptimized3DLineGraph : public CTiv3DGraph {};
