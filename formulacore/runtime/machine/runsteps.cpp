// The machine context's prepare and calculate steps over the evaluator, registered with the
// machine layer when the library loads.
#include <cerrno>
#include <cstring>

#include "formulacore/catalogue.h"
#include "formulacore/engine.h"
#include "formulacore/machine.h"

namespace {

void HandOrder(MachineEval* eval, OrderSlot* order, int32_t bar) {
  machine_emit_signal(eval, order, bar);
}

// Makes the context's evaluation on first use and points it at the input code's unit.
int PrepareSteps(XA_MACHINE_S* m) {
  if (!m->mainUnit || !m->program)
    return errno = EINVAL;
  if (!m->eval) {
    m->eval = NewMachineEval(&m->main, m->program, m->mainUnit);
    if (!m->eval)
      return errno = ENOMEM;
    m->eval->owner = m;
    m->eval->onOrder = HandOrder;
  }
  m->eval->inputUnit = m->inputUnit;
  return 0;
}

// Computes bar `globalIndex`: the input code reads the partner's views, which follow the
// main context's.
int CalculateSteps(XA_MACHINE_S* m, int32_t globalIndex, int32_t /*barIndex*/) {
  MachineEval* e = m->eval;
  if (!e || globalIndex < 0)
    return errno = EINVAL;
  // Bars follow one another from bar 0; the last one may be computed again, or an earlier
  // one after it. The bar is recorded before the check, so a refused jump still counts.
  int32_t previous = e->currentBar;
  bool set = e->barSet != 0;
  e->currentBar = globalIndex;
  e->barSet = 1;
  if (globalIndex != 0 && (!set || globalIndex > previous + 1)) {
    AddErrorInfo(&m->main.messages, 0, "%s", GetLangMessage(147));
    return errno = EINVAL;
  }
  if (globalIndex == 0) {
    // A restart runs every initialisation subroutine again.
    for (PtrList* units : {&m->main.runUnits, &m->partner.runUnits})
      for (int32_t i = 0; i < units->count; ++i)
        static_cast<RunUnit*>(units->items[i])->flags &= ~uint32_t(kUnitInitDone);
  }
  memcpy(m->partner.dataSets, m->main.dataSets, sizeof m->main.dataSets);
  return machine_calc_bars(globalIndex, m->eval, globalIndex);
}

const MachineRunSteps kEvaluatorSteps = {PrepareSteps, CalculateSteps};

[[maybe_unused]] const bool g_registered = [] {
  SetMachineRunSteps(&kEvaluatorSteps);
  return true;
}();

}  // namespace

const MachineRunSteps* EvaluatorRunSteps() { return &kEvaluatorSteps; }
