// Fuzz target: input-value texts of both dialects through their expression parsers. The
// input's first byte picks the dialect (bit 0: Q) and the input's type (bits 1 and 2:
// numeric, true/false, string, none); the rest is the text. A text that compiles must give
// code that passes the code check and binds into an evaluation unit; every message must
// have a text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "formulacore/codecheck.h"
#include "formulacore/codeunit.h"
#include "formulacore/inputs.h"
#include "formulacore/opcodes.h"
#include "formulacore/runcontext.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > (1u << 16))
    return 0;
  char selector = (data[0] & 1) ? 'Q' : 'O';
  static const uint32_t kTypes[] = {4, 2, 8, 0x10};
  uint32_t type = kTypes[(data[0] >> 1) & 3];
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

  ErrorInfoList messages = {};
  InputParseContext context;
  InitInputParseContext(&context, &messages);
  ResetInputEvaluation(&context);
  int rc = CompileInputDefault(&context, selector, 0, type, text.c_str());
  for (int32_t i = 0; i < messages.count; ++i)
    if (!messages.records[i].text)
      abort();
  if (rc == 0) {
    std::vector<UnitCode> codes;
    for (int32_t i = 0; i < context.output.length; ++i) {
      const CompiledCode& c = context.output.codes[i];
      codes.push_back({c.opcode, c.operandKind, c.dataSet, c.a, c.b, i});
    }
    codes.push_back({uint8_t(XA_CDOP_HALT), 0, 100, 0, 0, int32_t(codes.size())});
    std::vector<UnitVariable> temporaries(size_t(context.tempSeriesCounter) + 1);
    // The temporaries take their types from the records that name them, as when bound.
    for (int32_t i = 0; i < context.output.length; ++i) {
      const CompiledCode& c = context.output.codes[i];
      if (c.operandKind == 7 && c.a >= 0 && c.a < context.tempSeriesCounter)
        temporaries[size_t(c.a)].typeFlags |= uint32_t(c.b);
    }
    CodeUnit unit = {};
    unit.mode = 3;
    unit.typeFlags = type;
    unit.name = "Inputs";
    unit.codes = codes.data();
    unit.codeCount = int32_t(codes.size());
    unit.variables = temporaries.data();
    unit.variableCount = context.tempSeriesCounter;
    unit.crossSlots = context.crossCounter;
    unit.pool = context.pool.data;
    unit.poolSize = context.pool.used;
    if (CheckUnitCode(&unit, nullptr) != 0)
      abort();
    CompiledCode halt = {};
    halt.opcode = XA_CDOP_HALT;
    if (AppendCompiledCode(&context.output, halt) != 0)
      abort();
    for (int32_t i = 0; i < context.output.length; ++i)
      context.output.codes[i].sequence = i;
    RunContext run;
    InitRunContext(&run);
    if (BuildInputEvalUnit(&context, &run) != 0)
      abort();
    FreeRunContext(&run);
  }
  FreeInputParseContext(&context);
  FreeErrorInfoList(&messages);
  return 0;
}
