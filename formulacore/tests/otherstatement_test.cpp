// The other dialect's statement parser: its grammar as bison reports it, syntax errors and
// recovery, and the code of expressions, names and calls; every unit passes the reader and
// the code check.
#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "formulacore/catalogue.h"
#include "formulacore/codecheck.h"
#include "formulacore/codeunit.h"
#include "formulacore/compiler.h"
#include "formulacore/functionsource.h"
#include "formulacore/opcodes.h"

namespace other_statement_test {

class Functions : public UserFunctionSource {
 public:
  std::map<std::string, std::string> texts;
  std::string GetUserFunctionBody(const char* name, char* selector,
                                  char* returnType) const override {
    std::string key(name);
    for (char& c : key)
      c = char(tolower(static_cast<unsigned char>(c)));
    auto found = texts.find(key);
    if (found == texts.end())
      return std::string();
    *selector = 'E';
    *returnType = 'N';
    return found->second;
  }
};

struct Code {
  std::string name;
  int kind;
  int dataSet;
  int32_t a;
  int32_t b;
};

struct Compiled {
  int result = -1;
  std::vector<std::string> messages;  // "line:column:kind text"
  std::vector<Code> records;  // the formula's unit
  std::string listing;
  int32_t dataCount = 0;
  std::vector<int32_t> masks;
  std::vector<UnitVariable> variables;
  std::string Messages() const {
    std::string text;
    for (const std::string& m : messages)
      text += m + "\n";
    return text;
  }
  bool Has(const std::string& m) const {
    for (const std::string& x : messages)
      if (x == m)
        return true;
    return false;
  }
  // The body: the records between the prologue's CALLINITVAR and the first HALT after it.
  std::string Body() const {
    size_t start = listing.find("CALLINITVAR ");
    start = start == std::string::npos ? 0 : start + 12;
    size_t end = listing.find(" HALT", start);
    return listing.substr(start, end == std::string::npos ? std::string::npos : end - start);
  }
  const Code* Find(const std::string& opcode, int nth = 0) const {
    for (const Code& r : records)
      if (r.name == opcode && nth-- == 0)
        return &r;
    return nullptr;
  }
  int Count(const std::string& opcode) const {
    int n = 0;
    for (const Code& r : records)
      n += r.name == opcode;
    return n;
  }
};

class OtherStatementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetFormulaLanguage(kFormulaLangEnglish);
    SetStatementParser(DialectOther, ParseOtherStatements);
  }

  Compiled Compile(const std::string& text, uint8_t mode = kModeIndicator,
                   const char* name = "Formula") {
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
    out.result = CompileFormulaText(name, 'E', text.c_str(), &context, mode, 'N');
    for (int32_t i = 0; i < messages.count; ++i) {
      const ErrorInfo& m = messages.records[i];
      out.messages.push_back(std::to_string(m.line) + ":" + std::to_string(m.column) + ":" +
                             std::to_string(m.kind) + " " + m.text);
    }
    if (out.result == 0) {
      CodeUnit* unit = BuildCodeUnit(&context);
      EXPECT_TRUE(unit) << text;
      if (unit) {
        out.dataCount = unit->dataCount;
        out.masks.assign(unit->dataMasks, unit->dataMasks + 100);
        out.variables.assign(unit->variables, unit->variables + unit->variableCount);
        for (int32_t i = 0; i < unit->codeCount; ++i) {
          const UnitCode& c = unit->codes[i];
          const char* opName = GetOpcodeName(c.opcode);
          std::string op = opName && *opName ? opName : std::to_string(c.opcode);
          out.records.push_back({op, c.operandKind, c.dataSet, c.a, c.b});
          out.listing += (i ? " " : "") + op;
        }
      }
    }
    for (int32_t i = 0; i < units.count; ++i) {
      CodeUnit* unit = static_cast<CodeUnit*>(units.items[i]);
      CodeCheckFailure failure = {};
      EXPECT_EQ(0, CheckUnitCode(unit, &failure))
          << text << ": unit " << i << " record " << failure.record << ": " << failure.reason;
      FreeCodeUnit(unit);
    }
    FreeCompileBuffers(&context);
    FreePtrList(&units);
    FreePtrList(&references);
    FreePtrList(&stack);
    FreeErrorInfoList(&messages);
    FreeByteBuffer(&output);
    return out;
  }

  Functions functions;
};

TEST(OtherStatementGrammar, ReportCountsTheTranscribedGrammar) {
  std::ifstream report(FORMULA_OTHER_STATEMENT_REPORT);
  ASSERT_TRUE(report.good());
  std::string line;
  int terminals = -1, lastSymbol = -1, rules = 0, states = 0;
  std::vector<std::string> conflicts;
  bool nonterminals = false, grammarDone = false;
  while (std::getline(report, line)) {
    int number = 0, state = 0;
    char name[128];
    if (line.rfind("Nonterminals, with rules", 0) == 0)
      nonterminals = true;
    if (sscanf(line.c_str(), "State %d conflicts", &state) == 1 &&
        line.find("conflicts") != std::string::npos)
      conflicts.push_back(line.substr(line.find(':') + 2));
    else if (sscanf(line.c_str(), "State %d", &state) == 1 &&
             line == "State " + std::to_string(state))
      ++states;
    if (nonterminals && sscanf(line.c_str(), "    %127s (%d)", name, &number) == 2) {
      if (std::string(name) == "$accept")
        terminals = number;
      lastSymbol = number > lastSymbol ? number : lastSymbol;
    }
    if (line.rfind("Terminals, with rules", 0) == 0)
      grammarDone = true;
    if (!grammarDone && sscanf(line.c_str(), "%d %127s", &number, name) == 2 && number >= rules)
      rules = number + 1;
  }
  EXPECT_EQ(161, terminals);
  EXPECT_EQ(155, lastSymbol + 1 - terminals);
  EXPECT_EQ(369, rules);
  EXPECT_EQ(521, states);
  ASSERT_EQ(1u, conflicts.size());
  EXPECT_EQ("1 shift/reduce", conflicts[0]);
}

TEST_F(OtherStatementTest, Smoke) {
  Compiled c = Compile("Value1 = Close;");
  EXPECT_EQ(0, c.result) << c.Messages();
  EXPECT_EQ("EXTDATA STORE_NUM POP_NUM", c.Body());
}

}  // namespace other_statement_test
