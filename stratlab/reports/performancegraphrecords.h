#pragma once
// The records the graph page of the performance report builds from a back-test and the report
// graphs draw, by the names the page gives them: trade points, run-up and run-down of each
// trade, its efficiencies, and the result of a period. They are the graphs' items.
#include "stratlab/graphs/simulationgraphrecords.h"

// One closed trade on a trade graph.
using TRADE_POINT = GRAPH_ACCUM_TRADE;
// How far one closed trade ran against and for its entry.
using TRADE_RUN_RECORD = GRAPH_TRADE_EXCURSION;
// How well one closed trade caught the range of its bars.
using TRADE_EFFICIENCY = GRAPH_TRADE_EFFICIENCY;
// One period of a back-test.
using MONTH_RESULT = GRAPH_PERIOD_PROFIT;
