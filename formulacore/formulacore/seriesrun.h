#pragma once
// The series evaluator beside the stack machine. Code without a loop, a user function,
// texts, arrays or a per-bar effect (formulacore/opcodeinfo.h, BuiltinSeriesUse) is computed
// one operation over every bar at a time: each record once over the whole array of bars; an
// If statement's parts as masks over the bars, their stores and a strategy's orders taking
// effect on the bars of the masks. The results are the stack machine's bit for bit (each
// operation and kernel keeps its order of operations), and the evaluation is left as the
// stack machine leaves it after the last bar, so that updates and appended bars go on there.
#include <cstdint>

#include "formulacore/containers.h"

struct MachineEval;
struct SeriesPlan;

// The plan of the evaluation's main and input code, made from the code and the opcode and
// built-in tables; it answers SeriesPlanUsable false when the code does not qualify. Null
// without memory.
FORMULACORE_API SeriesPlan* MakeSeriesPlan(const MachineEval* eval);
FORMULACORE_API void FreeSeriesPlan(SeriesPlan* plan);
FORMULACORE_API bool SeriesPlanUsable(const SeriesPlan* plan);
// Whether, the code not qualifying as a whole, its leading statements do: the series run
// computes them and the stack machine the rest of the code, bar after bar.
FORMULACORE_API bool SeriesPlanLeads(const SeriesPlan* plan);
// Whether the plan's code raises orders (machine_series_orders).
FORMULACORE_API bool SeriesPlanRaises(const SeriesPlan* plan);
// Whether the plan was made for the evaluation's present main and input units.
FORMULACORE_API bool SeriesPlanFits(const SeriesPlan* plan, const MachineEval* eval);

// Called as each block of bars is done, with its bars from..to - 1: their plot values and
// styles are in place, and what the block read of its bars is still in the caches.
typedef void (*SeriesBlockHook)(void* context, int32_t from, int32_t to);
// Bars 1..last after the stack machine computed bar 0 of a full run (machine_calc_bars(0, e,
// 0)): the same values and state as machine_calc_bars(1, e, last). 0 when done; -1, with
// nothing changed, when the plan is not usable or a view converts its bars. Throws
// std::bad_alloc without memory.
FORMULACORE_API int machine_calc_series(MachineEval* eval, SeriesPlan* plan, int32_t last,
                                        SeriesBlockHook hook = nullptr, void* context = nullptr);
// During machine_calc_series's hook, for bar `bar` of the block: the orders the strategy's
// code raises on the bar, in code order, handed to the evaluation's onOrder as the stack
// machine hands them, with the bar's order records set as it sets them (the run clears
// each block's records before the hook).
FORMULACORE_API void machine_series_orders(MachineEval* eval, const SeriesPlan* plan, int32_t bar);
// During the hook: the first of bars bar..to - 1 of the block on which machine_series_orders
// raises or records anything (an order whose mask is not 0 there), or `to` for none.
FORMULACORE_API int32_t machine_series_next_order(const SeriesPlan* plan, int32_t bar, int32_t to);
// During and after machine_calc_series: plot slot p's colour (which 0) or width (which 2) by
// bar, null when the formula sets none (-1 on every bar).
FORMULACORE_API const int32_t* SeriesPlotStyles(const SeriesPlan* plan, int32_t slot, int which);

// After the stack machine computed bar 0 of a full run: computes the leading statements of
// SeriesPlanLeads for bars 0..last and hands them to the evaluation (eval->prefix), so that
// machine_calc_bars runs only the rest on bars 1..last. 0, or -1 with nothing changed.
// machine_end_series takes them back at the end of the run, also one that fails.
FORMULACORE_API int machine_start_series(MachineEval* eval, SeriesPlan* plan, int32_t last);
FORMULACORE_API void machine_end_series(MachineEval* eval);

// Process-wide: whether full runs may use the series evaluator (on by default).
FORMULACORE_API void SetSeriesEvaluation(bool on);
FORMULACORE_API bool SeriesEvaluation();
