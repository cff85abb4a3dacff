// The machine context: compile or load, link, the input values, prepare and calculate, each
// with its state rule and its messages.
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "formulacore/catalogue.h"
#include "formulacore/codecheck.h"
#include "formulacore/codeunit.h"
#include "formulacore/compiler.h"
#include "formulacore/engine.h"
#include "formulacore/machine.h"
#include "formulacore/opcodes.h"

namespace {

MachineRunSteps g_steps = {nullptr, nullptr};

int Done(int rc) {
  errno = rc;
  return rc;
}

void SystemMessage(XA_MACHINE_S* m, int code) {
  AddErrorInfo(&m->main.messages, 0, GetLangMessage(137), strerror(code), code);
}

void Message(XA_MACHINE_S* m, int number) {
  AddErrorInfo(&m->main.messages, 0, "%s", GetLangMessage(number));
}

bool HasError(const XA_MACHINE_S* m) { return m->main.messages.errors > 0; }

// The partner's unit list borrows the loaded units; it is detached before the partner is
// released.
void FreePartner(XA_MACHINE_S* m) {
  m->inputUnit = nullptr;
  if (m->eval)
    m->eval->inputUnit = nullptr;
  memset(&m->partner.units, 0, sizeof m->partner.units);
  FreeRunContext(&m->partner);
  InitRunContext(&m->partner);
}

// Empties everything a compile or load builds: flags, functions, units, code, messages and
// both evaluation contexts.
void ClearMachine(XA_MACHINE_S* m) {
  m->loaded = m->linked = m->inputsReady = m->prepared = 0;
  FreeMachineEval(m->eval);
  m->eval = nullptr;
  FreePtrListItems(&m->functions);
  FreePartner(m);
  FreeRunContext(&m->main);
  InitRunContext(&m->main);
  m->code.length = 0;
  m->program = nullptr;
  m->mainUnit = nullptr;
  ResetInputEvaluation(&m->inputs);
  m->inputs.units = &m->main.units;
}

void StoreHead(XA_MACHINE_S* m, char dialect, const char* name, uint8_t kind) {
  m->dialect = dialect;
  strncpy(m->name, name ? name : "", sizeof m->name);
  m->name[kMaxFormulaName] = '\0';
  m->kind = kind;
}

// The main unit becomes the program, and its data request the context's.
void TakeProgram(XA_MACHINE_S* m, CodeUnit* unit) {
  m->program = unit;
  m->loaded = 1;
  m->main.dataCount = unit->dataCount;
  memcpy(m->main.dataMasks, unit->dataMasks, sizeof m->main.dataMasks);
  m->main.steppedViewCount = 0;  // listed again from the new masks
}

int32_t InputCount(const XA_MACHINE_S* m) { return m->program ? m->program->inputCount : 0; }

// Copies the text into the item; 0 or 12.
int SetItemText(StringItem* item, const char* text) {
  size_t length = strlen(text);
  if (length >= size_t(INT32_MAX))
    return ENOMEM;
  if (!item->text || size_t(item->capacity) < length + 1) {
    char* grown = static_cast<char*>(FcAlloc(length + 1));
    if (!grown)
      return ENOMEM;
    free(item->text);
    item->text = grown;
    item->capacity = int32_t(length + 1);
  }
  memcpy(item->text, text, length + 1);
  item->length = int32_t(length);
  return 0;
}

// Makes the value list hold one item per input; 0 or 12.
int SizeInputValues(XA_MACHINE_S* m, int32_t count) {
  while (m->inputValues.count < count)
    if (!NewStringItem(&m->inputValues))
      return ENOMEM;
  return 0;
}

uint32_t ReadWord(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Moves the partner's messages (those of linking the input code) into the machine's list.
void TakePartnerMessages(XA_MACHINE_S* m) {
  const ErrorInfoList& from = m->partner.messages;
  for (int32_t i = 0; i < from.count; ++i)
    AddErrorInfoAt(&m->main.messages, from.records[i].line, from.records[i].column,
                   from.records[i].kind, "%s", from.records[i].text ? from.records[i].text : "");
  ClearErrorInfoList(&m->partner.messages);
}

}  // namespace

void SetMachineRunSteps(const MachineRunSteps* steps) {
  g_steps = steps ? *steps : MachineRunSteps{nullptr, nullptr};
}

bool MachineRunStepsAre(const MachineRunSteps* steps) {
  return steps && g_steps.calculate == steps->calculate;
}

int machine_init(XA_MACHINE_S* m) {
  memset(m, 0, sizeof *m);
  m->dialect = kSelectorQ;
  InitRunContext(&m->main);
  InitRunContext(&m->partner);
  InitInputParseContext(&m->inputs, &m->main.messages);
  m->inputs.units = &m->main.units;
  if (InitByteBuffer(&m->code) != 0) {
    machine_free(m);
    return Done(ENOMEM);
  }
  return Done(0);
}

void machine_free(XA_MACHINE_S* m) {
  FreeMachineEval(m->eval);
  m->eval = nullptr;
  FreePartner(m);
  FreeRunContext(&m->partner);
  FreeRunContext(&m->main);
  FreeInputParseContext(&m->inputs);
  FreeErrorInfoList(&m->inputMessages);
  FreePtrList(&m->functions);
  FreePtrList(&m->compileStack);
  FreeByteBuffer(&m->code);
  FreeStringList(&m->inputValues);
  memset(m, 0, sizeof *m);
}

int machine_compile(const char* source, XA_MACHINE_S* m, char dialect, const char* name,
                    uint8_t kind, char resultType) {
  ClearMachine(m);
  StoreHead(m, dialect, name, kind);
  if (!m->name[0]) {
    Message(m, 149);
    return Done(EINVAL);
  }
  CompileContext context;
  InitCompileContext(&context);
  context.references = &m->functions;
  context.units = &m->main.units;
  context.functionStack = &m->compileStack;
  context.messages = &m->main.messages;
  context.output = &m->code;
  context.functionSource = m->functionSource;
  int rc = context.unitBuffer.capacity ? 0 : ENOMEM;
  if (!rc)
    rc = CompileFormulaText(m->name, dialect, source ? source : "", &context, kind, resultType);
  CodeUnit* unit = nullptr;
  if (!rc) {
    unit = BuildCodeUnit(&context);
    rc = unit ? 0 : (errno ? errno : ENOMEM);
  }
  FreeCompileBuffers(&context);
  if (!rc) {
    // What the compiler makes passes the check by construction; the call bounds hold too.
    CodeCheckFailure failure = {};
    rc = CheckLoadedUnits(reinterpret_cast<CodeUnit* const*>(m->main.units.items),
                          m->main.units.count, &failure);
  }
  if (rc) {
    if (!HasError(m))
      SystemMessage(m, rc);
    return Done(rc);
  }
  TakeProgram(m, unit);
  return Done(0);
}

int machine_load(XA_MACHINE_S* m, char dialect, const char* name, uint8_t kind,
                 const uint8_t* code, int32_t length) {
  ClearMachine(m);
  StoreHead(m, dialect, name, kind);
  if (!m->name[0] || !code || length <= 3) {
    Message(m, 149);
    return Done(EINVAL);
  }
  int64_t offset = 0;
  CodeUnit* last = nullptr;
  while (offset < length) {
    if (length - offset < 4)
      return Done(EBADF);
    int64_t body = int64_t(ReadWord(code + offset));
    offset += 4;
    if (body > length - offset)
      return Done(EBADF);
    CodeUnit* unit = NewCodeUnit(&m->main.units);
    if (!unit) {
      SystemMessage(m, ENOMEM);
      return Done(ENOMEM);
    }
    if (int rc = ParseCodeUnit(int32_t(body), code + offset, unit)) {
      SystemMessage(m, rc);
      return Done(rc == ENOMEM ? ENOMEM : EINVAL);
    }
    offset += body;
    last = unit;
  }
  // Stored code is outside input: nothing of it links or runs before it is checked.
  CodeCheckFailure failure = {};
  int rc = CheckLoadedUnits(reinterpret_cast<CodeUnit* const*>(m->main.units.items),
                            m->main.units.count, &failure);
  if (rc) {
    SystemMessage(m, rc);
    return Done(rc);
  }
  TakeProgram(m, last);
  return Done(0);
}

int machine_link(XA_MACHINE_S* m) {
  if (!m->loaded) {
    Message(m, 150);
    return Done(EINVAL);
  }
  int rc = machine_link_program(m);
  if (!rc)
    rc = MachineBindStorage(&m->main, m->mainUnit);
  if (rc) {
    if (!HasError(m))
      SystemMessage(m, rc);
    return Done(rc);
  }
  m->linked = 1;
  if (InputCount(m) == 0)
    m->inputsReady = 1;
  return Done(0);
}

int machine_parse_inputs(XA_MACHINE_S* m) {
  int32_t count = InputCount(m);
  if (count == 0) {
    m->inputsReady = 1;
    return Done(0);
  }
  int rc = SizeInputValues(m, count);
  for (int32_t i = 0; !rc && i < count; ++i) {
    const char* text = m->program->inputs[i].defaultText;
    rc = SetItemText(static_cast<StringItem*>(m->inputValues.items[i]), text ? text : "");
  }
  if (rc) {
    SystemMessage(m, rc);
    return Done(rc);
  }
  return machine_eval_inputs(m);
}

int machine_eval_inputs(XA_MACHINE_S* m) {
  int32_t count = InputCount(m);
  if (count > 0 && count != m->inputValues.count) {
    Message(m, 155);
    return Done(EINVAL);
  }
  InputParseContext& inputs = m->inputs;
  inputs.units = &m->main.units;
  ResetInputEvaluation(&inputs);
  for (int32_t i = 0; i < count; ++i) {
    const StringItem* value = static_cast<const StringItem*>(m->inputValues.items[i]);
    if (!value || !value->text || !value->text[0]) {
      AddErrorInfo(&m->main.messages, 0, GetLangMessage(156), i + 1);
      return Done(EINVAL);
    }
    // Each input compiles against a list of its own; its messages carry its number.
    ClearErrorInfoList(&m->inputMessages);
    inputs.messages = &m->inputMessages;
    int rc = CompileInputDefault(&inputs, m->dialect, m->program->mode,
                                 m->program->inputs[i].typeFlags, value->text);
    inputs.messages = &m->main.messages;
    const ErrorInfoList& own = m->inputMessages;
    for (int32_t k = 0; k < own.count; ++k)
      AddErrorInfoAt(&m->main.messages, i + 1, own.records[k].column, own.records[k].kind, "%s",
                     own.records[k].text ? own.records[k].text : "");
    if (rc) {
      if (own.errors == 0)
        SystemMessage(m, rc);
      ClearErrorInfoList(&m->inputMessages);
      return Done(rc);
    }
    ClearErrorInfoList(&m->inputMessages);
  }
  // The input code ends with HALT; its records are numbered by position.
  CompiledCode halt = {};
  halt.opcode = XA_CDOP_HALT;
  if (int rc = AppendCompiledCode(&inputs.output, halt)) {
    SystemMessage(m, rc);
    return Done(rc);
  }
  for (int32_t i = 0; i < inputs.output.length; ++i)
    inputs.output.codes[i].sequence = i;
  FreePartner(m);
  m->partner.units = m->main.units;
  m->partner.dataCount = inputs.dataUsage[0];
  for (int32_t k = 0; k < kRunDataMasks; ++k)
    m->partner.dataMasks[k] = inputs.dataUsage[k + 1];
  m->main.steppedViewCount = 0;
  int rc = BuildInputEvalUnit(&inputs, &m->partner);
  if (!rc)
    rc = machine_build_input_unit(m);
  TakePartnerMessages(m);
  if (rc) {
    if (!HasError(m))
      SystemMessage(m, rc);
    return Done(rc);
  }
  m->inputsReady = 1;
  return Done(0);
}

int machine_set_param(int32_t index, XA_MACHINE_S* m, const char* text) {
  int32_t count = InputCount(m);
  if (index < 0 || index >= count) {
    if (count == 0)
      Message(m, 153);
    else
      AddErrorInfo(&m->main.messages, 0, GetLangMessage(154), count);
    return Done(EINVAL);
  }
  int rc = SizeInputValues(m, count);
  if (!rc)
    rc = SetItemText(static_cast<StringItem*>(m->inputValues.items[index]), text ? text : "");
  if (rc) {
    SystemMessage(m, rc);
    return Done(rc);
  }
  return Done(0);
}

int machine_prepare(XA_MACHINE_S* m) {
  if (!m->inputsReady) {
    Message(m, 151);
    return Done(EINVAL);
  }
  int rc = g_steps.prepare ? g_steps.prepare(m) : ENOSYS;
  if (rc) {
    if (!HasError(m))
      SystemMessage(m, rc);
    return Done(rc);
  }
  m->prepared = 1;
  return Done(0);
}

int machine_calculate(XA_MACHINE_S* m, int32_t globalIndex, int32_t barIndex) {
  if (!m->prepared) {
    Message(m, 152);
    return Done(EINVAL);
  }
  int rc = g_steps.calculate ? g_steps.calculate(m, globalIndex, barIndex) : ENOSYS;
  if (rc && !HasError(m))
    SystemMessage(m, rc);
  return Done(rc);
}

int machine_get_datareq(int32_t* words, XA_MACHINE_S* m, int32_t* count) {
  if (!m->inputsReady || !words)
    return Done(EINVAL);
  words[0] = m->main.dataCount > m->partner.dataCount ? m->main.dataCount
                                                      : m->partner.dataCount;
  int32_t used = 0;
  for (int32_t k = 1; k <= kRunDataMasks; ++k) {
    words[k] = m->main.dataMasks[k - 1] | m->partner.dataMasks[k - 1];
    if (k >= 2 && words[k])
      ++used;
  }
  if (count)
    *count = used;
  return Done(0);
}

int machine_build_input_unit(XA_MACHINE_S* m) {
  RunContext* run = &m->partner;
  const CodeList& list = m->inputs.output;
  const InputEvalState& state = run->inputs;
  if (list.length <= 0 || state.codeCount != list.length || !state.bindings)
    return Done(EINVAL);
  auto* unit = static_cast<CodeUnit*>(NewRunBlock(run, sizeof(CodeUnit)));
  auto* codes = static_cast<UnitCode*>(NewRunBlock(run, sizeof(UnitCode) * size_t(list.length)));
  RunUnit* runUnit = unit && codes ? NewRunUnit(&run->runUnits) : nullptr;
  if (!runUnit)
    return Done(ENOMEM);
  // The records sit at their sequence numbers, as their bindings do.
  for (int32_t i = 0; i < list.length; ++i) {
    const CompiledCode& from = list.codes[i];
    int32_t at = from.sequence >= 0 && from.sequence < list.length ? from.sequence : i;
    codes[at] = UnitCode{from.opcode, from.operandKind, from.dataSet, from.a, from.b, at};
  }
  unit->codes = codes;
  unit->codeCount = list.length;
  unit->crossSlots = state.crossCount;
  unit->name = "";
  unit->pool = "";
  memset(unit->plotMap, 255, sizeof unit->plotMap);
  runUnit->unit = unit;
  runUnit->dataSet = 100;
  runUnit->bindings = state.bindings;
  runUnit->crosses = state.crossStates;
  if (state.guardCount > 0) {
    // Region numbers in order of their BEGIN records, from entry 1, as the evaluator reads
    // them; the run marks are indexed by number.
    int32_t highest = state.guardCount;
    for (int32_t k = 0; k < state.guardCount; ++k)
      if (state.guardNumbers[k] > highest)
        highest = state.guardNumbers[k];
    runUnit->regionList = static_cast<int32_t*>(
        NewRunBlock(run, sizeof(int32_t) * size_t(state.guardCount + 1)));
    runUnit->regionsRun = static_cast<uint8_t*>(NewRunBlock(run, size_t(highest) + 1));
    if (!runUnit->regionList || !runUnit->regionsRun)
      return Done(ENOMEM);
    for (int32_t k = 0; k < state.guardCount; ++k)
      runUnit->regionList[k + 1] = state.guardNumbers[k];
    runUnit->regionStarts = state.guardSlots;
    runUnit->regionCount = state.guardCount;
  }
  if (int rc = MachineBindStorage(run, runUnit))
    return Done(rc);
  m->inputUnit = runUnit;
  if (m->eval)
    m->eval->inputUnit = runUnit;
  return Done(0);
}
