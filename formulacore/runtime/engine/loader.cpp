// Linking loaded units into run units: the binding of called functions, the objects of a run
// unit and the resolution of every record's operand into its object slot. The code has passed
// the check (formulacore/codecheck.h), so operands lie inside their tables and the calls form
// no cycle; the work lists below keep the native stack flat however deep the calls go.
#include <cerrno>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "formulacore/builtins.h"
#include "formulacore/catalogue.h"
#include "formulacore/codeunit.h"
#include "formulacore/engine.h"
#include "formulacore/opcodes.h"

namespace {

int Fail(int rc) {
  errno = rc;
  return rc;
}

const char kEmptyText[] = "";

const char* PoolText(const CodeUnit* unit, int32_t offset) {
  return offset >= 0 && offset < unit->poolSize ? unit->pool + offset : kEmptyText;
}

// A descriptor of the type in the low five bits, with a history unless it refers to its
// caller's variable.
VarDescriptor* NewDescriptor(RunContext* run, uint32_t flags, uint8_t dataSet, bool storage) {
  VarDescriptor* descriptor = NewVarDescriptor(&run->variables);
  if (!descriptor)
    return nullptr;
  descriptor->flags = flags;
  descriptor->dataSet = dataSet;
  if (storage && !(descriptor->history = NewRunHistory(run, flags)))
    return nullptr;
  return descriptor;
}

template <class T>
T* NewTable(RunContext* run, int32_t count) {
  return static_cast<T*>(NewRunBlock(run, sizeof(T) * size_t(count > 0 ? count : 1)));
}

}  // namespace

int machine_bind_functions(XA_MACHINE_S* m, CodeUnit* unit) {
  std::vector<CodeUnit*> pending = {unit};
  while (!pending.empty()) {
    CodeUnit* next = pending.back();
    pending.pop_back();
    for (int32_t f = 0; f < next->functionCount; ++f) {
      UnitFunction& entry = next->functions[f];
      if (entry.linked)
        continue;
      CodeUnit* bound = LinkUserFunctionRef(&m->main, &entry);
      if (!bound)
        return Fail(errno ? errno : EINVAL);
      pending.push_back(bound);
    }
  }
  return 0;
}

int machine_build_rununit(XA_MACHINE_S* m, CodeUnit* unit, RunUnit* runUnit, uint8_t dataNumber) {
  RunContext* run = &m->main;
  // The object table and one descriptor per declared variable.
  if (int rc = PrepareRunUnit(run, unit, runUnit, dataNumber))
    return Fail(rc);
  for (int32_t v = 0; v < unit->variableCount; ++v) {
    const UnitVariable& declared = unit->variables[v];
    VarDescriptor* variable = runUnit->variables[v];
    uint32_t type = declared.typeFlags & 0x1F;
    if (type == 2 || type == 4)
      variable->flags |= 0x100;
    variable->flags |= 0x2000;
    variable->dataSet = declared.dataNumber ? uint8_t(declared.dataNumber) : dataNumber;
    variable->dimensionCount = declared.dimensionCount;
    int64_t elements = 1;
    for (int32_t d = 0; d < declared.dimensionCount; ++d) {
      variable->dimensions[d] = declared.dimensions[d];
      elements *= declared.dimensions[d];
    }
    variable->elementCount = elements;
  }
  // Inputs: references, arrays and a function's series refer to the caller's storage.
  runUnit->inputs = NewTable<VarDescriptor*>(run, unit->inputCount);
  if (!runUnit->inputs)
    return Fail(ENOMEM);
  for (int32_t k = 0; k < unit->inputCount; ++k) {
    const UnitInput& input = unit->inputs[k];
    bool borrowed = (input.typeFlags & 0x60) || (unit->mode == 3 && (input.typeFlags & 0x100));
    VarDescriptor* descriptor = NewDescriptor(run, input.typeFlags, dataNumber, !borrowed);
    if (!descriptor)
      return Fail(ENOMEM);
    descriptor->dimensionCount = input.dimensionCount;
    runUnit->inputs[k] = descriptor;
  }
  switch (unit->mode) {
    case 0:
    case 4: {
      auto* plots = NewTable<PlotSlot>(run, unit->plotCount);
      if (!plots)
        return Fail(ENOMEM);
      for (int32_t p = 0; p < unit->plotCount; ++p) {
        plots[p].name = PoolText(unit, unit->plots[p]);
        plots[p].values = static_cast<NumHistory*>(NewRunHistory(run, 4));
        if (!plots[p].values)
          return Fail(ENOMEM);
        plots[p].styles[0] = plots[p].styles[1] = plots[p].styles[2] = -1;
      }
      runUnit->slots = plots;
      break;
    }
    case 1:
      if (unit->searchFlag > 0 &&
          !(runUnit->search = static_cast<NumHistory*>(NewRunHistory(run, 4))))
        return Fail(ENOMEM);
      break;
    case 2: {
      auto* orders = NewTable<OrderSlot>(run, unit->orderCount);
      if (!orders)
        return Fail(ENOMEM);
      for (int32_t o = 0; o < unit->orderCount; ++o) {
        const UnitOrder& declared = unit->orders[o];
        OrderSlot& order = orders[o];
        order.index = o;
        order.name = PoolText(unit, declared.nameOffset);
        order.flags = declared.flags;
        order.entryName = declared.entryOffset >= 0 ? PoolText(unit, declared.entryOffset)
                                                    : nullptr;
        if (!(order.fired = static_cast<BoolHistory*>(NewRunHistory(run, 2))))
          return Fail(ENOMEM);
        if ((order.flags & 0x1000000) &&
            !(order.quantity = static_cast<NumHistory*>(NewRunHistory(run, 4))))
          return Fail(ENOMEM);
        if ((order.flags & 0x2000000) &&
            !(order.price = static_cast<NumHistory*>(NewRunHistory(run, 4))))
          return Fail(ENOMEM);
      }
      runUnit->slots = orders;
      break;
    }
    case 3:
      if (!(unit->typeFlags & 1) && (unit->typeFlags & 0x0E) &&
          !(runUnit->result = NewDescriptor(run, unit->typeFlags & 0x11F, dataNumber, true)))
        return Fail(ENOMEM);
      break;
    default:
      break;
  }
  runUnit->crosses = NewTable<void*>(run, unit->crossSlots);
  if (!runUnit->crosses)
    return Fail(ENOMEM);
  for (int32_t c = 0; c < unit->crossSlots; ++c) {
    auto* cross = static_cast<CrossSite*>(NewRunBlock(run, sizeof(CrossSite)));
    if (!cross)
      return Fail(ENOMEM);
    for (double& value : cross->values)
      value = std::nan("");
    cross->dataSet = dataNumber;
    runUnit->crosses[c] = cross;
  }
  if (unit->guardCount > 0) {
    runUnit->regionList = NewTable<int32_t>(run, unit->guardCount + 1);
    runUnit->regionStarts = NewTable<int32_t>(run, unit->guardCount + 1);
    runUnit->regionsRun = NewTable<uint8_t>(run, unit->guardCount + 1);
    if (!runUnit->regionList || !runUnit->regionStarts || !runUnit->regionsRun)
      return Fail(ENOMEM);
  }
  return 0;
}

int machine_resolve_operands(XA_MACHINE_S* m, CodeUnit* unit, RunUnit* runUnit,
                             uint8_t dataNumber) {
  RunContext* run = &m->main;
  RunUnit* main = m->mainUnit ? m->mainUnit : runUnit;
  std::vector<std::pair<RunUnit*, uint8_t>> pending = {{runUnit, dataNumber}};
  while (!pending.empty()) {
    RunUnit* current = pending.back().first;
    uint8_t own = pending.back().second;
    pending.pop_back();
    CodeUnit* code = current->unit;
    if (!code)
      continue;
    for (int32_t i = 0; i < code->codeCount; ++i) {
      const UnitCode& record = code->codes[i];
      uintptr_t& slot = current->bindings[i];
      uint8_t recordData = record.dataSet ? record.dataSet : own;
      switch (record.operandKind) {
        case 3:
          slot = reinterpret_cast<uintptr_t>(PoolText(code, record.a));
          break;
        case 5:
          slot = reinterpret_cast<uintptr_t>(current->result);
          break;
        case 6:
          slot = reinterpret_cast<uintptr_t>(current->inputs[record.a]);
          break;
        case 7:
          slot = reinterpret_cast<uintptr_t>(current->variables[record.a]);
          break;
        case 8:
          slot = reinterpret_cast<uintptr_t>(&current->inputs[record.a]->dimensions[record.b]);
          break;
        case 9: {
          auto* pair = static_cast<ElementBinding*>(NewRunBlock(run, sizeof(ElementBinding)));
          VarDescriptor* variable = current->variables[record.a];
          if (!pair)
            return Fail(ENOMEM);
          pair->variable = variable;
          pair->element =
              NewDescriptor(run, variable->flags & ~uint32_t(0x40), variable->dataSet, false);
          if (!pair->element)
            return Fail(ENOMEM);
          slot = reinterpret_cast<uintptr_t>(pair);
          break;
        }
        case 10: {
          // Operand A 1: the library table; 0: the host table.
          const BuiltinDef* table = record.a ? LibraryBuiltins() : HostBuiltins();
          int32_t size = record.a ? kLibraryBuiltinCount : kHostBuiltinCount;
          if (record.b < 0 || record.b >= size)
            return Fail(EBADF);
          ValueCell* cell = NewValueCell(&run->cells);
          if (!cell)
            return Fail(ENOMEM);
          cell->builtin = table + record.b;
          cell->run = run;
          cell->dataSet = recordData;
          if (int rc = BuiltinLinkCall(run, cell))
            return Fail(rc);
          slot = reinterpret_cast<uintptr_t>(cell);
          break;
        }
        case 11: {
          CodeUnit* callee = code->functions[record.a].linked;
          if (!callee)
            return Fail(EINVAL);
          RunUnit* called = NewRunUnit(&run->runUnits);
          if (!called)
            return Fail(ENOMEM);
          if (int rc = machine_build_rununit(m, callee, called, recordData))
            return rc;
          pending.push_back({called, recordData});
          slot = reinterpret_cast<uintptr_t>(called);
          break;
        }
        case 12:
        case 13:
          slot = reinterpret_cast<uintptr_t>(&run->dataSets[record.a]);
          break;
        case 14:
          slot = reinterpret_cast<uintptr_t>(&current->bindings[i + record.b]);
          break;
        case 16:
          slot = reinterpret_cast<uintptr_t>(current->crosses[record.a]);
          break;
        case 18:
          slot = reinterpret_cast<uintptr_t>(static_cast<PlotSlot*>(main->slots) + record.a);
          break;
        case 19:
          slot = reinterpret_cast<uintptr_t>(main->search);
          break;
        case 20:
          slot = reinterpret_cast<uintptr_t>(static_cast<OrderSlot*>(main->slots) + record.a);
          break;
        case 21:
          if (record.opcode == XA_CDOP_CRAZY_FNCCALL_BEGIN && current->regionList &&
              current->regionCount < code->guardCount) {
            current->regionList[++current->regionCount] = record.a;
            current->regionStarts[record.a] = i;
          }
          break;
        case 22:
          slot = reinterpret_cast<uintptr_t>(main->slots);
          break;
        default:
          break;
      }
    }
  }
  return 0;
}

int machine_link_program(XA_MACHINE_S* m) {
  CodeUnit* program = m->program;
  if (!program)
    return Fail(EINVAL);
  RunUnit* main = NewRunUnit(&m->main.runUnits);
  if (!main)
    return Fail(ENOMEM);
  // Objects without a data number of their own follow the data set being read (view 0); the
  // unit's own number, 100, binds its conversion switch.
  if (int rc = machine_build_rununit(m, program, main, 0))
    return rc;
  main->dataSet = 100;
  m->mainUnit = main;
  if (int rc = machine_bind_functions(m, program))
    return rc;
  return machine_resolve_operands(m, program, main, 0);
}
