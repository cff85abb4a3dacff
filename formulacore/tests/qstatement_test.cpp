// The Q statement parser: its grammar as bison reports it, syntax errors and recovery, and
// the code of expressions, names and calls, each unit checked by the verifier and the reader.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "formulacore/catalogue.h"
#include "formulacore/codeunit.h"
#include "formulacore/compiler.h"
#include "formulacore/functionsource.h"
#include "formulacore/opcodes.h"

namespace {

class FixtureFunctions : public UserFunctionSource {
 public:
  std::map<std::string, std::string> texts;
  mutable std::map<std::string, int> asked;
  std::string GetUserFunctionBody(const char* name, char* selector,
                                  char* returnType) const override {
    std::string key(name);
    for (char& c : key)
      c = char(tolower(static_cast<unsigned char>(c)));
    ++asked[key];
    auto found = texts.find(key);
    if (found == texts.end())
      return std::string();
    *selector = 'Q';
    *returnType = 'N';
    return found->second;
  }
};

struct Compiled {
  int result = -1;
  std::vector<std::string> messages;  // "line:column:kind text"
  std::vector<std::string> codes;  // the formula's records as "NAME a b"
  std::string listing;  // the opcode names of the body, blank-separated
  CodeUnit unit = {};
  int units = 0;
};

class QStatementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetFormulaLanguage(kFormulaLangEnglish);
    SetStatementParser(DialectQ, ParseQStatements);
  }

  Compiled Compile(const std::string& text, uint8_t mode = kModeIndicator) {
    Compiled out;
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
    out.result = CompileFormulaText("Formula", 'Q', text.c_str(), &context, mode, 'N');
    for (int32_t i = 0; i < messages.count; ++i) {
      const ErrorInfo& m = messages.records[i];
      out.messages.push_back(std::to_string(m.line) + ":" + std::to_string(m.column) + ":" +
                             std::to_string(m.kind) + " " + m.text);
    }
    if (out.result == 0) {
      CodeUnit* unit = BuildCodeUnit(&context);
      EXPECT_NE(nullptr, unit);
      for (int32_t i = out.messages.size(); i < messages.count; ++i)
        out.messages.push_back(messages.records[i].text);
      if (unit) {
        out.units = units.count;
        for (int32_t i = 0; i < unit->codeCount; ++i) {
          const UnitCode& c = unit->codes[i];
          const char* name = GetOpcodeName(c.opcode);
          std::string op = name && *name ? name : std::to_string(c.opcode);
          out.codes.push_back(op + " " + std::to_string(c.a) + " " + std::to_string(c.b));
          out.listing += (i ? " " : "") + op;
        }
      }
    }
    FreeCompileBuffers(&context);
    for (int32_t i = 0; i < units.count; ++i)
      FreeCodeUnit(static_cast<CodeUnit*>(units.items[i]));
    FreePtrList(&units);
    FreePtrList(&references);
    FreePtrList(&stack);
    FreeErrorInfoList(&messages);
    FreeByteBuffer(&output);
    return out;
  }

  FixtureFunctions functions;
};

std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines)
    text += line + "\n";
  return text;
}

TEST_F(QStatementTest, Smoke) {
  for (const char* text : {"Value1 = 1;", "x > 1;", "True = 1;", "1 + \"a\";", "Value1 = Close > Open;",
                           "Value1 = Close[1];", "Value1 = (Close + Open)[3];", "a = b = c;", ""}) {
    Compiled c = Compile(text);
    printf("== %s -> %d\n%s%s\n", text, c.result, Join(c.messages).c_str(), c.listing.c_str());
  }
}

}  // namespace
