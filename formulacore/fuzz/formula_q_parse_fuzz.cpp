// Fuzz target: formula texts through the whole compile, of dialect Q or, built with
// FORMULA_FUZZ_SELECTOR set to another selector, of the other dialect. The input's first
// byte picks the mode (its value modulo 5); the rest is the text. Calls of the user function
// F compile its fixed text. A compile that succeeds must give a unit that the reader takes
// and whose code passes the code check; every message must have a text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "formulacore/codecheck.h"
#include "formulacore/codeunit.h"
#include "formulacore/compiler.h"
#include "formulacore/functionsource.h"

#ifndef FORMULA_FUZZ_SELECTOR
#define FORMULA_FUZZ_SELECTOR 'Q'
#endif

namespace {

constexpr char kSelector = FORMULA_FUZZ_SELECTOR;

class OneFunction : public UserFunctionSource {
 public:
  std::string GetUserFunctionBody(const char* name, char* selector,
                                  char* returnType) const override {
    if ((name[0] != 'F' && name[0] != 'f') || name[1])
      return std::string();
    *selector = kSelector;
    *returnType = 'N';
    return kSelector == 'Q' ? "F = Close[1] + Highest(High, 5);"
                            : "Input: Len(Numeric); F = Close[Len] + Highest(High, 5);";
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > (1u << 16))
    return 0;
  SetStatementParser(DialectQ, ParseQStatements);
  SetStatementParser(DialectOther, ParseOtherStatements);
  uint8_t mode = uint8_t(data[0] % 5);
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

  OneFunction functions;
  PtrList references = {}, units = {}, stack = {};
  ErrorInfoList messages = {};
  ByteBuffer output = {};
  CompileContext context;
  InitCompileContext(&context);
  context.references = &references;
  context.units = &units;
  context.functionStack = &stack;
  context.messages = &messages;
  context.output = &output;
  context.functionSource = &functions;
  int rc = CompileFormulaText("Fuzz", kSelector, text.c_str(), &context, mode, 'N');
  if (rc == 0 && !BuildCodeUnit(&context))
    abort();
  for (int32_t i = 0; i < units.count; ++i) {
    CodeUnit* unit = static_cast<CodeUnit*>(units.items[i]);
    if (CheckUnitCode(unit, nullptr) != 0)
      abort();
    FreeCodeUnit(unit);
  }
  for (int32_t i = 0; i < messages.count; ++i)
    if (!messages.records[i].text)
      abort();
  FreeCompileBuffers(&context);
  FreePtrList(&units);
  FreePtrList(&references);
  FreePtrList(&stack);
  FreeErrorInfoList(&messages);
  FreeByteBuffer(&output);
  return 0;
}
