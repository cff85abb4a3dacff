// The run context: ownership of what a run binds, and the preparation of run units.
#include "formulacore/runcontext.h"

#include <cerrno>
#include <cstring>
#include <initializer_list>

#include "formulacore/codeunit.h"

// Sets up, fills and tears down the storage of one run. The context starts zeroed; units,
// variables, histories and raw blocks then hang off its lists, and FreeRunContext releases them
// together. PrepareRunUnit gives a unit its binding slots, variable descriptors and histories,
// after which BindRunUnitOperands can store addresses in those slots. Nothing is rolled back when
// preparation fails midway, so what was already listed stays with the context until it is freed.
void InitRunContext(RunContext* run) { memset(run, 0, sizeof *run); }

void FreeRunContext(RunContext* run) {
  FreeErrorInfoList(&run->messages);
  // The windows are reached only through the list items, so these three loops must run before the
  // lists are released.
  for (int32_t i = 0; i < run->strHistories.count; ++i)
    FreeStrHistoryItems(static_cast<StrHistory*>(run->strHistories.items[i]));
  for (int32_t i = 0; i < run->boolHistories.count; ++i)
    FcDeleteObject(static_cast<BoolHistory*>(run->boolHistories.items[i])->window);
  for (int32_t i = 0; i < run->numHistories.count; ++i)
    FcDeleteObject(static_cast<NumHistory*>(run->numHistories.items[i])->window);
  for (PtrList* list : {&run->boolHistories, &run->numHistories, &run->strHistories,
                        &run->cells, &run->runUnits, &run->variables})
    FreePtrList(list);
  for (int32_t i = 0; i < run->units.count; ++i)
    FreeCodeUnit(static_cast<CodeUnit*>(run->units.items[i]));
  FreePtrList(&run->units);
  FreeBlockList(&run->blocks);
  // Counts return to zero, as after InitRunContext, so no loop here would revisit a released item.
  memset(run, 0, sizeof *run);
}

void* NewRunBlock(RunContext* run, size_t size) {
  // A zero size asks for one byte, so a unit without codes or variables still gets a block and
  // null can only mean failure.
  void* block = FcAlloc(size ? size : 1);
  if (!block)
    return nullptr;
  if (!PushBlockListItem(&run->blocks, block)) {
    errno = ENOMEM;
    return nullptr;
  }
  return block;
}

void* NewRunHistory(RunContext* run, uint32_t type) {
  // Only the low five bits choose the kind: flags 0x28 give 8, a string history, and any value but
  // 2 or 8 becomes numeric.
  switch (type & 0x1F) {
    case 2: {
      BoolHistory* h = NewBoolHistory(&run->boolHistories);
      return h && h->window ? h : nullptr;
    }
    case 8: {
      StrHistory* h = NewStrHistory(&run->strHistories);
      return h && h->window ? h : nullptr;
    }
    default: {
      NumHistory* h = NewNumHistory(&run->numHistories);
      return h && h->window ? h : nullptr;
    }
  }
}

int PrepareRunUnit(RunContext* run, CodeUnit* unit, RunUnit* runUnit, uint8_t dataSet) {
  runUnit->unit = unit;
  runUnit->dataSet = dataSet;
  runUnit->bindings = static_cast<uintptr_t*>(
      NewRunBlock(run, sizeof(uintptr_t) * size_t(unit->codeCount)));
  if (!runUnit->bindings)
    return errno = ENOMEM;
  runUnit->variables = static_cast<VarDescriptor**>(
      NewRunBlock(run, sizeof(VarDescriptor*) * size_t(unit->variableCount)));
  if (!runUnit->variables)
    return errno = ENOMEM;
  for (int32_t i = 0; i < unit->variableCount; ++i) {
    VarDescriptor* variable = NewVarDescriptor(&run->variables);
    if (!variable)
      return errno = ENOMEM;
    // The flags must be set before the history is made, because NewRunHistory picks its kind from
    // them.
    variable->flags = unit->variables[i].typeFlags;
    variable->dataSet = dataSet;
    // An array keeps one history per element, bound with its storage.
    if (unit->variables[i].dimensionCount <= 0 &&
        !(variable->history = NewRunHistory(run, variable->flags)))
      return errno = ENOMEM;
    runUnit->variables[i] = variable;
  }
  return 0;
}

// Needs a successful PrepareRunUnit first, as it writes to bindings and reads variables. Slots
// hold addresses, not values, so the unit's pool and the context itself must stay in place while
// the bindings are used.
int BindRunUnitOperands(RunContext* run, CodeUnit* unit, RunUnit* runUnit, uint8_t) {
  for (int32_t i = 0; i < unit->codeCount; ++i) {
    const UnitCode& code = unit->codes[i];
    uintptr_t& slot = runUnit->bindings[i];
    switch (code.operandKind) {
      case 3:  // string constant
        if (code.a >= 0 && code.a < unit->poolSize)
          slot = reinterpret_cast<uintptr_t>(unit->pool + code.a);
        break;
      case 7:  // variable
        if (code.a >= 0 && code.a < unit->variableCount)
          slot = reinterpret_cast<uintptr_t>(runUnit->variables[code.a]);
        break;
      case 12:
      case 13:  // price data of a data set
        if (code.a >= 0 && code.a < kRunDataSets)
          slot = reinterpret_cast<uintptr_t>(&run->dataSets[code.a]);
        break;
      default:
        break;
    }
  }
  return 0;
}
