// Linking of called user functions to loaded units, and the binding of the input code.
#include <cerrno>
#include <cstring>

#include "formulacore/builtins.h"
#include "formulacore/catalogue.h"
#include "formulacore/codeunit.h"
#include "formulacore/inputs.h"
#include "formulacore/opcodes.h"
#include "formulacore/runcontext.h"

CodeUnit* LinkUserFunctionRef(RunContext* run, UnitFunction* entry) {
  CodeUnit* unit = entry->linked;
  for (int32_t i = 0; !unit && i < run->units.count; ++i) {
    auto* candidate = static_cast<CodeUnit*>(run->units.items[i]);
    if (candidate->mode == kModeFunction && candidate->name &&
        strcasecmp(candidate->name, entry->name) == 0)
      unit = candidate;
  }
  if (!unit) {
    AddErrorInfo(&run->messages, 0, GetLangMessage(146), entry->name);
    errno = EINVAL;
    return nullptr;
  }
  bool same = (unit->typeFlags & 0x1F) == (entry->typeFlags & 0x1F) &&
              unit->inputCount == entry->argCount;
  for (int32_t i = 0; same && i < entry->argCount; ++i)
    same = unit->inputs[i].typeFlags == uint32_t(entry->argTypes[i]) &&
           unit->inputs[i].dimensionCount == entry->argDimensions[i];
  if (!same) {
    AddErrorInfo(&run->messages, 0, GetLangMessage(145), entry->name);
    errno = EBADF;
    return nullptr;
  }
  entry->linked = unit;
  if (run->dataCount < unit->dataCount)
    run->dataCount = unit->dataCount;
  for (int i = 0; i < kRunDataMasks; ++i)
    run->dataMasks[i] |= unit->dataMasks[i];
  return unit;
}

int BuildInputEvalUnit(InputParseContext* context, RunContext* run) {
  InputEvalState& state = run->inputs;
  memset(&state, 0, sizeof state);
  const CodeList& code = context->output;
  state.codeCount = code.length;
  state.bindings = static_cast<uintptr_t*>(
      NewRunBlock(run, sizeof(uintptr_t) * size_t(code.length)));
  if (!state.bindings)
    return errno = ENOMEM;
  int32_t guards = context->guardCounter;
  for (int32_t i = 0; i < code.length; ++i)
    if (code.codes[i].opcode == XA_CDOP_CRAZY_FNCCALL_BEGIN && code.codes[i].a + 1 > guards)
      guards = code.codes[i].a + 1;
  if (guards > 0) {
    state.guardNumbers = static_cast<int32_t*>(NewRunBlock(run, sizeof(int32_t) * (guards + 1)));
    state.guardSlots = static_cast<int32_t*>(NewRunBlock(run, sizeof(int32_t) * (guards + 1)));
    if (!state.guardNumbers || !state.guardSlots)
      return errno = ENOMEM;
  }

  // Temporary series: one descriptor per slot, with the flags and data set of its records.
  state.temporaryCount = context->tempSeriesCounter;
  state.temporaries = static_cast<VarDescriptor**>(
      NewRunBlock(run, sizeof(VarDescriptor*) * size_t(state.temporaryCount)));
  if (!state.temporaries)
    return errno = ENOMEM;
  for (int32_t i = 0; i < state.temporaryCount; ++i) {
    if (!(state.temporaries[i] = NewVarDescriptor(&run->variables)))
      return errno = ENOMEM;
    state.temporaries[i]->dataSet = 100;
  }
  for (int32_t i = 0; i < code.length; ++i) {
    const CompiledCode& record = code.codes[i];
    if (record.operandKind != 7 || record.a < 0 || record.a >= state.temporaryCount)
      continue;
    state.temporaries[record.a]->flags |= uint32_t(record.b);
    state.temporaries[record.a]->dataSet = record.dataSet;
  }
  for (int32_t i = 0; i < state.temporaryCount; ++i) {
    VarDescriptor* temporary = state.temporaries[i];
    temporary->flags |= 0x2000;
    if (!(temporary->history = NewRunHistory(run, temporary->flags)))
      return errno = ENOMEM;
  }

  state.crossCount = context->crossCounter;
  state.crossStates = static_cast<void**>(
      NewRunBlock(run, sizeof(void*) * size_t(state.crossCount)));
  if (!state.crossStates)
    return errno = ENOMEM;
  for (int32_t i = 0; i < state.crossCount; ++i) {
    auto* cross = static_cast<CrossSite*>(NewRunBlock(run, kCrossStateSize));
    if (!(state.crossStates[i] = cross))
      return errno = ENOMEM;
    for (double& value : cross->values)
      value = FcEmptyValue();
  }

  for (int32_t i = 0; i < code.length; ++i) {
    const CompiledCode& record = code.codes[i];
    int32_t at = record.sequence >= 0 && record.sequence < code.length ? record.sequence : i;
    uintptr_t& slot = state.bindings[at];
    switch (record.operandKind) {
      case 3:
        if (record.a >= 0 && record.a < context->pool.used)
          slot = reinterpret_cast<uintptr_t>(context->pool.data + record.a);
        break;
      case 7:
        if (record.a >= 0 && record.a < state.temporaryCount)
          slot = reinterpret_cast<uintptr_t>(state.temporaries[record.a]);
        break;
      case 10: {
        const BuiltinDef* table = record.a ? LibraryBuiltins() : HostBuiltins();
        int32_t count = record.a ? kLibraryBuiltinCount : kHostBuiltinCount;
        if (record.b < 0 || record.b >= count)
          return errno = EBADF;
        ValueCell* cell = NewValueCell(&run->cells);
        if (!cell)
          return errno = ENOMEM;
        cell->builtin = table + record.b;
        cell->run = run;
        cell->dataSet = record.dataSet;
        slot = reinterpret_cast<uintptr_t>(cell);
        break;
      }
      case 11: {  // a called user function: refA is its entry of the called-function table
        auto* entry = static_cast<UnitFunction*>(record.refA);
        CodeUnit* unit = entry ? LinkUserFunctionRef(run, entry) : nullptr;
        if (!unit)
          return errno ? errno : EINVAL;
        RunUnit* runUnit = NewRunUnit(&run->runUnits);
        if (!runUnit)
          return errno = ENOMEM;
        if (int rc = PrepareRunUnit(run, unit, runUnit, record.dataSet))
          return rc;
        if (int rc = BindRunUnitOperands(run, unit, runUnit, record.dataSet))
          return rc;
        slot = reinterpret_cast<uintptr_t>(runUnit);
        break;
      }
      case 12:
      case 13:
        if (record.a >= 0 && record.a < kRunDataSets)
          slot = reinterpret_cast<uintptr_t>(&run->dataSets[record.a]);
        break;
      case 14:
        if (at + record.b >= 0 && at + record.b < code.length)
          slot = reinterpret_cast<uintptr_t>(&state.bindings[at + record.b]);
        break;
      case 16:
        if (record.a >= 0 && record.a < state.crossCount)
          slot = reinterpret_cast<uintptr_t>(state.crossStates[record.a]);
        break;
      case 21:
        if (record.opcode == XA_CDOP_CRAZY_FNCCALL_BEGIN && record.a >= 0 && record.a < guards) {
          state.guardNumbers[state.guardCount++] = record.a;
          state.guardSlots[record.a] = at;
        }
        break;
      default:
        break;
    }
  }
  return 0;
}
