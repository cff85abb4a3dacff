// The machine context's prepare and calculate steps over the evaluator, registered with the
// machine layer when the library loads.
#include <cerrno>

#include "formulacore/engine.h"
#include "formulacore/machine.h"

namespace {

void HandOrder(MachineEval* eval, OrderSlot* order, int32_t bar) {
  machine_emit_signal(eval, order, bar);
}

// Makes the context's evaluation on first use, points it at the input code's unit and
// settles the look-back with the initialisation run.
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
  m->eval->partner = &m->partner;
  return machine_prepare_program(m->eval);
}

// Computes bar `globalIndex`. The bookkeeping refuses a jump over bars and recomputes a bar
// asked again; the input code reads the partner's views, which follow the main context's.
int CalculateSteps(XA_MACHINE_S* m, int32_t globalIndex, int32_t /*barIndex*/) {
  MachineEval* e = m->eval;
  if (!e || globalIndex < 0)
    return errno = EINVAL;
  e->inputUnit = m->inputUnit;
  e->partner = &m->partner;
  return machine_calc_bars(globalIndex, m->eval, globalIndex);
}

const MachineRunSteps kEvaluatorSteps = {PrepareSteps, CalculateSteps};

[[maybe_unused]] const bool g_registered = [] {
  SetMachineRunSteps(&kEvaluatorSteps);
  return true;
}();

}  // namespace

const MachineRunSteps* EvaluatorRunSteps() { return &kEvaluatorSteps; }
