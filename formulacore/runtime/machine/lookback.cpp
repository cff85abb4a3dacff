// The look-back settling before bar 0: the initialisation passes over the input and main
// code, then MaxBarsBack, the first valid bars and the depth every history must keep.
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <limits>

#include "formulacore/codeunit.h"
#include "formulacore/machine.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Reads of 1,024 bars back or more need every bar kept.
constexpr double kWindowDepth = 1024;

// One cell per value cell, and a true/false value takes 4 bytes of the value stack: room for
// as many cells as the value stack can hold.
constexpr size_t kLookCells = kMachineStackBytes / 4 + kMachineStackBase / 8;

int32_t Truncated(double look) {
  int32_t n = std::isnan(look) ? 0 : MachineToInt(look);
  return n == INT32_MIN ? 0 : n;
}

void ClearUnit(RunUnit* unit) {
  unit->lookBack = 0;
  unit->maxBarsBack = 0;
  unit->searchLookBack = 0;
  unit->searchFirstBar = 0;
  const CodeUnit* code = unit->unit;
  if (!code)
    return;
  if (unit->crosses)
    for (int32_t c = 0; c < code->crossSlots; ++c)
      if (auto* site = static_cast<CrossSite*>(unit->crosses[c])) {
        site->lookBack = 0;
        site->counters[0] = 0;
      }
  if (!unit->slots)
    return;
  if (code->mode == 0 || code->mode == 4) {
    auto* plots = static_cast<PlotSlot*>(unit->slots);
    for (int32_t p = 0; p < code->plotCount; ++p) {
      plots[p].lookBack = 0;
      plots[p].firstBar = 0;
    }
  } else if (code->mode == 2) {
    auto* orders = static_cast<OrderSlot*>(unit->slots);
    for (int32_t o = 0; o < code->orderCount; ++o) {
      orders[o].lookBack = 0;
      orders[o].firstBar = 0;
    }
  }
}

// The starting look-back of a context: 1 with any cross test, else 0.
double StartingLookBack(const RunContext* run) {
  for (int32_t i = 0; i < run->runUnits.count; ++i) {
    const auto* unit = static_cast<const RunUnit*>(run->runUnits.items[i]);
    if (unit->unit && unit->unit->crossSlots > 0 && unit->crosses)
      return 1;
  }
  return 0;
}

void RaiseIgnoringNaN(double* l, double r) {
  if (!std::isnan(r) && (std::isnan(*l) || r > *l))
    *l = r;
}

// Both stacks empty, Data1 current, as at the start of a bar.
void StartPass(MachineEval* e, MachineLookStack* look) {
  e->top = e->stack + kMachineStackBase;
  e->temps = e->tempSlots + kMachineTempBase;
  look->top = look->base + kMachineStackBase / 8;
  e->dataSet = 1;
  SetDataSetView(e->run, 0, GetDataSetView(e->run, 1));
}

}  // namespace

int machine_measure_lookback(MachineEval* e, double* settled) {
  double l = 0;
  for (RunContext* run : {e->run, e->partner})
    if (run)
      RaiseIgnoringNaN(&l, StartingLookBack(run));
  auto* cells = static_cast<double*>(calloc(kLookCells, sizeof(double)));
  if (!cells)
    return errno = ENOMEM;
  MachineLookStack look = {cells, cells, cells + kLookCells};
  bool inputs = e->program && e->program->inputCount > 0 && e->inputUnit;
  int32_t marks[3] = {0, 0, 0};
  int rc = 0;
  for (int32_t pass = 0; pass < 3 && !rc; ++pass) {
    if (pass == 1 && marks[0] == 0)
      break;
    if (pass == 2 && marks[0] <= 1 && marks[1] <= 1)
      break;
    if (pass > 0 && (rc = machine_reset_values(e)) != 0)
      break;
    StartPass(e, &look);
    for (RunUnit* unit : {inputs ? e->inputUnit : nullptr, e->mainUnit}) {
      if (!unit)
        continue;
      double r = 0;
      int32_t m = 0;
      rc = machine_calc_prepare(e, 0, unit, &look, pass, &r, &m);
      marks[pass] += m;
      RaiseIgnoringNaN(&l, r);
      if (rc)
        break;
    }
  }
  free(cells);
  e->top = e->stack + kMachineStackBase;
  e->temps = e->tempSlots + kMachineTempBase;
  if (settled)
    *settled = l;
  return rc ? (errno = rc) : 0;
}

void machine_settle_lookback(MachineEval* e) {
  for (RunContext* run : {e->run, e->partner}) {
    if (!run)
      continue;
    // A reference's depth is its source's as well, and the other way round.
    for (int32_t i = 0; i < run->variables.count; ++i) {
      auto* d = static_cast<VarDescriptor*>(run->variables.items[i]);
      VarDescriptor* source = d->source;
      if (!source)
        continue;
      double depth = std::isnan(source->depth) || std::isnan(d->depth)
                         ? kNaN
                         : (source->depth > d->depth ? source->depth : d->depth);
      source->depth = d->depth = depth;
      if (d->depthBars > source->depthBars)
        source->depthBars = d->depthBars;
      d->depthBars = source->depthBars;
    }
  }
  for (RunContext* run : {e->run, e->partner}) {
    if (!run)
      continue;
    for (int32_t i = 0; i < run->variables.count; ++i) {
      auto* d = static_cast<VarDescriptor*>(run->variables.items[i]);
      if (d->source || !(d->flags & 0x2000))
        continue;
      if (std::isnan(d->depth) || d->depth >= kWindowDepth)
        d->flags &= ~uint32_t(0x2000);
    }
  }
  // A reference reads as far back as the storage it refers to keeps.
  for (RunContext* run : {e->run, e->partner}) {
    if (!run)
      continue;
    for (int32_t i = 0; i < run->variables.count; ++i) {
      auto* d = static_cast<VarDescriptor*>(run->variables.items[i]);
      if (d->source)
        d->flags = (d->flags & ~uint32_t(0x2000)) | (d->source->flags & 0x2000);
    }
  }
}

int machine_prepare_program(MachineEval* e) {
  for (RunContext* run : {e->run, e->partner}) {
    if (!run)
      continue;
    for (int32_t i = 0; i < run->runUnits.count; ++i)
      ClearUnit(static_cast<RunUnit*>(run->runUnits.items[i]));
    for (int32_t i = 0; i < run->variables.count; ++i) {
      auto* d = static_cast<VarDescriptor*>(run->variables.items[i]);
      d->lookBack = d->depth = 0;
      d->depthBars = 0;
    }
  }
  e->maxBarsBack = 0;
  e->barSet = 0;
  if (int rc = machine_reset_values(e))
    return rc;
  double l = 0;
  if (int rc = machine_measure_lookback(e, &l))
    return rc;
  for (RunContext* run : {e->run, e->partner}) {
    if (!run)
      continue;
    for (int32_t i = 0; i < run->runUnits.count; ++i) {
      auto* unit = static_cast<RunUnit*>(run->runUnits.items[i]);
      unit->maxBarsBack = Truncated(unit->lookBack);
    }
  }
  if (RunUnit* main = e->mainUnit) {
    main->lookBack = std::isnan(main->lookBack) ? kNaN
                                                : (main->lookBack > l ? main->lookBack : l);
    main->maxBarsBack = Truncated(main->lookBack);
    if (e->inputUnit) {
      e->inputUnit->lookBack = main->lookBack;
      e->inputUnit->maxBarsBack = main->maxBarsBack;
    }
    e->maxBarsBack = main->maxBarsBack;
  }
  machine_settle_lookback(e);
  return 0;
}
