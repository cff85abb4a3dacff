// The Q statement parser: its grammar as bison reports it, syntax errors and recovery, and
// the code of expressions, names and calls, each unit checked by the verifier and the reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "formulacore/catalogue.h"
#include "formulacore/codecheck.h"
#include "formulacore/codeunit.h"
#include "formulacore/compiler.h"
#include "formulacore/functionsource.h"
#include "formulacore/opcodes.h"

namespace {

int g_parseAllocations = 0;
int g_parseFailAt = 0;
size_t g_parseFailSize = 0;
bool ParseFailNth(size_t) { return ++g_parseAllocations == g_parseFailAt; }
bool ParseFailSize(size_t size) { return size == g_parseFailSize; }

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

struct Record {
  std::string name;
  int kind;
  int dataSet;
  int32_t a;
  int32_t b;
};

struct Compiled {
  int result = -1;
  std::vector<std::string> messages;  // "line:column:kind text"
  std::vector<Record> records;  // the formula's unit
  std::string listing;  // its opcode names, blank-separated
  int32_t dataCount = 0;
  std::vector<int32_t> masks;
  int32_t variables = 0;
  int32_t crossSlots = 0;
  int units = 0;  // units the compile made, its functions' and its own
  std::vector<UnitInput> inputs;  // texts point into `texts`
  std::vector<std::string> texts;
  std::vector<UnitVariable> declared;
  int32_t plotCount = 0;
  std::vector<std::string> plotNames;  // by slot
  std::vector<std::pair<std::string, uint32_t>> orders;  // name and flags
  std::string Messages() const {
    std::string text;
    for (const std::string& m : messages)
      text += m + "\n";
    return text;
  }
  bool Has(const std::string& opcode) const {
    return (" " + listing + " ").find(" " + opcode + " ") != std::string::npos;
  }
  const Record* Find(const std::string& opcode) const {
    for (const Record& r : records)
      if (r.name == opcode)
        return &r;
    return nullptr;
  }
};

class QStatementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetFormulaLanguage(kFormulaLangEnglish);
    SetStatementParser(DialectQ, ParseQStatements);
  }

  // Compiles the text; every unit it makes must pass the reader and the code check.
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
    out.result = CompileFormulaText(name, 'Q', text.c_str(), &context, mode, 'N');
    for (int32_t i = 0; i < messages.count; ++i) {
      const ErrorInfo& m = messages.records[i];
      out.messages.push_back(std::to_string(m.line) + ":" + std::to_string(m.column) + ":" +
                             std::to_string(m.kind) + " " + m.text);
    }
    if (out.result == 0) {
      CodeUnit* unit = BuildCodeUnit(&context);
      // Under an injected allocation failure the unit may not be had.
      EXPECT_TRUE(unit || injecting) << text;
      if (unit) {
        out.dataCount = unit->dataCount;
        out.masks.assign(unit->dataMasks, unit->dataMasks + 100);
        out.variables = unit->variableCount;
        out.crossSlots = unit->crossSlots;
        out.texts.reserve(size_t(2 * unit->inputCount));
        for (int32_t i = 0; i < unit->inputCount; ++i) {
          UnitInput input = unit->inputs[i];
          out.texts.push_back(input.name);
          out.texts.push_back(input.defaultText ? input.defaultText : "");
          input.name = out.texts[out.texts.size() - 2].c_str();
          input.defaultText = out.texts.back().c_str();
          out.inputs.push_back(input);
        }
        out.declared.assign(unit->variables, unit->variables + unit->variableCount);
        auto pooled = [&](int32_t offset) {
          return offset >= 0 && offset < unit->poolSize ? std::string(unit->pool + offset)
                                                        : std::string("<none>");
        };
        out.plotCount = unit->plotCount;
        int32_t slots = unit->mode == kModePaintBar ? 1 : unit->plotCount;
        for (int32_t i = 0; unit->plots && i < slots; ++i)
          out.plotNames.push_back(pooled(unit->plots[i]));
        for (int32_t i = 0; i < unit->orderCount; ++i)
          out.orders.push_back({pooled(unit->orders[i].nameOffset), unit->orders[i].flags});
        for (int32_t i = 0; i < unit->codeCount; ++i) {
          const UnitCode& c = unit->codes[i];
          const char* name = GetOpcodeName(c.opcode);
          std::string op = name && *name ? name : std::to_string(c.opcode);
          out.records.push_back({op, c.operandKind, c.dataSet, c.a, c.b});
          out.listing += (i ? " " : "") + op;
        }
      }
    }
    out.units = units.count;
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

  FixtureFunctions functions;
  bool injecting = false;
};

// The body's records between the prologue's CALLINITVAR and the first HALT.
std::string Body(const Compiled& c) {
  std::string listing = c.listing;
  size_t start = listing.find("CALLINITVAR ");
  start = start == std::string::npos ? 0 : start + 12;
  size_t end = listing.find(" HALT", start);
  return listing.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Counts of bison's report: terminals, nonterminals, rules, states and conflicts.
TEST(QStatementGrammar, ReportCountsTheTranscribedGrammar) {
  std::ifstream report(FORMULA_Q_STATEMENT_REPORT);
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
    else if (sscanf(line.c_str(), "State %d", &state) == 1 && line == "State " + std::to_string(state))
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
  EXPECT_EQ(141, terminals);
  EXPECT_EQ(143, lastSymbol + 1 - terminals);
  EXPECT_EQ(321, rules);
  EXPECT_EQ(466, states);
  ASSERT_EQ(1u, conflicts.size());
  EXPECT_EQ("1 shift/reduce", conflicts[0]);
}

TEST_F(QStatementTest, SyntaxErrorsHaveTheirTextsAndPlaces) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"Value1 = Value2 = Value3;", "1:17:0 syntax Error, Wrong token:`=`, able to get here:`;`"},
      {"Condition1 = Value1 < Value2 < Value3;",
       "1:30:0 syntax Error, Wrong token:`<`, able to get here:`;`"},
      {"Value1 = - -Value2;", "1:12:0 syntax Error, Wrong token:`-`"},
      {"Condition1 = !!Condition2;", "1:15:0 syntax Error, Wrong token:`!`"},
      {"Value1 = Close[1][2];", "1:18:0 syntax Error, Wrong token:`[`, able to get here:`;`"},
      {"// nothing but comments\n# and more", "2:11:0 syntax Error, Wrong token:`<File End>`"},
      // Up to four expected tokens are listed, in the order of their codes.
      {"Var 1;", "1:5:0 syntax Error, Wrong token:`Number`, able to get here:`:`"},
      {"Value1 = Plot(Close);",
       "1:15:0 syntax Error, Wrong token:`Close`, able to get here:`Number` `String`"},
      {"Value1 = Data2(Close;", "1:21:0 syntax Error, Wrong token:`;`, able to get here:`)`"},
  };
  for (const Case& c : cases) {
    Compiled compiled = Compile(c.text);
    EXPECT_NE(0, compiled.result) << c.text;
    ASSERT_FALSE(compiled.messages.empty()) << c.text;
    // A declaration's error form adds its own message beside the syntax error.
    EXPECT_NE(compiled.messages.end(),
              std::find(compiled.messages.begin(), compiled.messages.end(), c.message))
        << c.text << "\n" << compiled.Messages();
  }
}

TEST_F(QStatementTest, ParsingResumesAfterTheNextSemicolon) {
  Compiled c = Compile("Value1 = ;\nValue2 = zz;\nValue3 = Close +;\nValue4 = yy;");
  EXPECT_EQ(EBADF, c.result);
  ASSERT_EQ(4u, c.messages.size()) << c.Messages();
  EXPECT_EQ("1:10:0 syntax Error, Wrong token:`;`", c.messages[0]);
  EXPECT_EQ("2:10:0 The `zz` is an undeclared name.", c.messages[1]);
  EXPECT_EQ(0u, c.messages[2].rfind("3:17:0 syntax Error", 0)) << c.messages[2];
  EXPECT_EQ("4:10:0 The `yy` is an undeclared name.", c.messages[3]);
}

TEST_F(QStatementTest, DeepNestingExhaustsTheParserStack) {
  std::string text = "Value1 = " + std::string(2001, '(') + "1" + std::string(2001, ')') + ";";
  Compiled c = Compile(text);
  EXPECT_NE(0, c.result);
  ASSERT_FALSE(c.messages.empty());
  EXPECT_NE(std::string::npos, c.Messages().find("memory exhausted")) << c.Messages();
  // Nesting well inside the bound compiles.
  text = "Value1 = " + std::string(300, '(') + "1" + std::string(300, ')') + ";";
  EXPECT_EQ(0, Compile(text).result);
}

TEST_F(QStatementTest, ElseBelongsToTheInnerIf) {
  // Shifting the Else is the only conflict of the grammar (see the report test); the text
  // parses without a syntax error.
  Compiled c = Compile("If Value1 > 0 Then If Value2 > 0 Then Value3 = 1; Else Value3 = 2;");
  for (const std::string& m : c.messages)
    EXPECT_EQ(std::string::npos, m.find("syntax")) << m;
}

TEST_F(QStatementTest, OperatorsGroupAndBind) {
  struct Case {
    const char* text;
    const char* body;
  } cases[] = {
      {"Value1 = 2 ^ 3 ^ 2;", "CONST_NUM CONST_NUM CONST_NUM POW POW STORE_NUM POP_NUM"},
      {"Value1 = Value2 - Value3 * Value4 ^ Value5;",
       "LOAD_NUM LOAD_NUM LOAD_NUM LOAD_NUM POW MUL SUB STORE_NUM POP_NUM"},
      {"Value1 = -Value2 ^ 2;", "LOAD_NUM UMINUS CONST_NUM POW STORE_NUM POP_NUM"},
      {"Value1 = -(-Value2);", "LOAD_NUM UMINUS UMINUS STORE_NUM POP_NUM"},
      {"Condition1 = True == 1;", "CONST_BOOL CONST_NUM NUMTOBOOL EQ_BOOL STORE_BOOL POP_BOOL"},
      {"Condition1 = Close > Open;", "EXTDATA EXTDATA GT_NUM STORE_BOOL POP_BOOL"},
      {"Value1 = Close[1];", "CONST_NUM EXTDATA_HST STORE_NUM POP_NUM"},
      {"Condition1 = Value1 || !Condition2 && Value2 <> 0;",
       "LOAD_NUM NUMTOBOOL LOAD_BOOL NOT LOAD_NUM CONST_NUM NEQ_NUM AND OR STORE_BOOL POP_BOOL"},
      {"XPrint(\"a\" + \"b\");", "CONST_STR CONST_STR ADD_STR CONST_INT_CTRL CONST_INT_CTRL INTFUNC"},
  };
  for (const Case& c : cases) {
    Compiled compiled = Compile(c.text);
    EXPECT_EQ(0, compiled.result) << c.text << "\n" << compiled.Messages();
    EXPECT_EQ(c.body, Body(compiled)) << c.text;
  }
  Compiled two = Compile("Value1 = 2 ^ 3 ^ 2;");
  ASSERT_GE(two.records.size(), 4u);
  // The first operand of the outer POW is the 2, the second the inner power.
  EXPECT_EQ("CONST_NUM", two.records[1].name);
}

TEST_F(QStatementTest, StatementsWithoutEffectCompileToNothing) {
  Compiled kept = Compile("Value1 = 1;");
  EXPECT_EQ(0, kept.result) << kept.Messages();
  EXPECT_EQ("CONST_NUM STORE_NUM POP_NUM", Body(kept));
  Compiled block = Compile("Begin Value1 = 1; { Value2 > 1; Value2 = 2; } End Value3 = 3;");
  EXPECT_EQ(0, block.result) << block.Messages();
  EXPECT_EQ("CONST_NUM STORE_NUM POP_NUM CONST_NUM STORE_NUM POP_NUM CONST_NUM STORE_NUM POP_NUM",
            Body(block));
  Compiled dropped = Compile("Value1 > 1; ; {}");
  EXPECT_EQ(EBADF, dropped.result);
  EXPECT_EQ("0:0:0 Does not have the task to perform.\n", dropped.Messages());
}

TEST_F(QStatementTest, TypeMessages) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"Value1 = 1 + \"a\";", "1:12:0 Both front Data type and rear Data type of operators must be accorded."},
      {"Value1 = True + 1;", "1:10:0 Use One of the following : numeric value, string, relevant expression."},
      {"Condition1 = 1 == \"1\";", "1:16:0 Both front Data type and rear Data type of operators must be accorded."},
      {"Value1 = Close * \"x\";", "1:18:0 Either numeric value or numeric expression is required."},
      {"Condition1 = \"x\" && True;", "1:14:0 Either logical value(True/false) or numeric value or relevant expression is required."},
      // A message about a built operand stands where the operand begins.
      {"Value1 = 1 + (True && False);", "1:14:0 Use One of the following : numeric value, string, relevant expression."},
      {"Value1 = Close * (Open > Close);", "1:18:0 Either numeric value or numeric expression is required."},
      {"Value1 = 1 + \"a\" + Close * \"b\" + zz;", nullptr},
  };
  for (const Case& c : cases) {
    Compiled compiled = Compile(c.text);
    EXPECT_EQ(EBADF, compiled.result) << c.text;
    if (c.message) {
      ASSERT_EQ(1u, compiled.messages.size()) << c.text << "\n" << compiled.Messages();
      EXPECT_EQ(c.message, compiled.messages[0]);
    }
  }
  // An operand in error raises nothing further: one message each for the two mismatches
  // and the unknown name.
  EXPECT_EQ(3u, Compile(cases[7].text).messages.size()) << Compile(cases[7].text).Messages();
}

TEST_F(QStatementTest, DataSets) {
  for (const char* text : {"Value1 = Data2(Close);", "Value1 = Data2(\"c\");"}) {
    Compiled c = Compile(text);
    ASSERT_EQ(0, c.result) << text << "\n" << c.Messages();
    const Record* price = c.Find("EXTDATA");
    ASSERT_NE(nullptr, price) << text;
    EXPECT_EQ(2, price->dataSet);
    EXPECT_EQ(2, price->a);
    EXPECT_EQ(8, price->b);
    EXPECT_GE(c.dataCount, 2);
    EXPECT_EQ(256 | 0x100000, c.masks[2] & (256 | 0x100000));
    EXPECT_FALSE(c.Has("DATASET_SWITCH"));
  }
  Compiled foo = Compile("Value1 = Data2(\"Foo\");");
  EXPECT_EQ("1:16:0 price data name such as`Close`and`Open` is required .\n", foo.Messages());
  Compiled five = Compile("Value1 = Data2(5);");
  EXPECT_EQ(0, five.result);
  EXPECT_EQ("1:10:1 The rearward formula does not need data number\n", five.Messages());

  functions.texts["myfunction"] = "MyFunction = Close;";
  Compiled call = Compile("Value1 = Data2(MyFunction());");
  ASSERT_EQ(0, call.result) << call.Messages();
  EXPECT_EQ("DATASET_SWITCH EXTFUNC DATASET_RESTORE STORE_NUM POP_NUM", Body(call));
  const Record* sw = call.Find("DATASET_SWITCH");
  EXPECT_EQ(2, sw->a);
  EXPECT_EQ(2, sw->b);
}

TEST_F(QStatementTest, HistoryOfComputedValues) {
  Compiled sum = Compile("Value1 = (Close + Open)[3];");
  ASSERT_EQ(0, sum.result) << sum.Messages();
  EXPECT_EQ("EXTDATA EXTDATA ADD_NUM STORE_NUM POP_NUM CONST_NUM LOAD_NUM_HST STORE_NUM POP_NUM",
            Body(sum));
  EXPECT_EQ(2, sum.variables);  // Value1 and the hidden one
  Compiled constant = Compile("Value1 = (5)[3];");
  EXPECT_EQ(0, constant.result);
  EXPECT_EQ("CONST_NUM STORE_NUM POP_NUM", Body(constant));
  EXPECT_EQ(0u, constant.Messages().find("1:11:1 The constant data does not need"));
}

TEST_F(QStatementTest, CrossesTakeSlotsInOrder) {
  Compiled c = Compile(
      "Condition1 = CrossUp(Close, Open); Condition2 = CrossDown(Close, Open);"
      " Condition3 = CrossUp(High, Low);");
  ASSERT_EQ(0, c.result) << c.Messages();
  std::vector<int32_t> slots;
  for (const Record& r : c.records)
    if (r.name == "CROSS_OVER" || r.name == "CROSS_UNDER")
      slots.push_back(r.a);
  EXPECT_EQ((std::vector<int32_t>{0, 1, 2}), slots);
  EXPECT_EQ(3, c.crossSlots);
}

TEST_F(QStatementTest, PlotReads) {
  EXPECT_EQ("1:15:0 Plot number is from 1 to 99 of integer type.\n",
            Compile("Value1 = Plot(0);").Messages());
  EXPECT_EQ("1:15:0 Plot number is from 1 to 99 of integer type.\n",
            Compile("Value1 = Plot(100);").Messages());
  EXPECT_EQ("1:10:0 Plot function is only used in an indicator.\n",
            Compile("Value1 = Plot(\"Line\")[1];", kModeSystem).Messages());
}

TEST_F(QStatementTest, IffIsACallOfAnyTypes) {
  Compiled c = Compile("Value1 = Iff(Close > Open, 1, \"x\");");
  EXPECT_EQ(0, c.result) << c.Messages();
  EXPECT_EQ(
      "EXTDATA EXTDATA GT_NUM CONST_INT_CTRL CONST_NUM CONST_INT_CTRL CONST_STR CONST_INT_CTRL "
      "CONST_INT_CTRL INTFUNC STORE_NUM POP_NUM",
      Body(c));
}

TEST_F(QStatementTest, NamesAndCalls) {
  Compiled undeclared = Compile("Value1 = zz + zz * 2;");
  EXPECT_EQ("1:10:0 The `zz` is an undeclared name.\n1:15:0 The `zz` is an undeclared name.\n",
            undeclared.Messages());
  Compiled implicit = Compile("Value1 = Value5 + 1;");
  EXPECT_EQ(0, implicit.result) << implicit.Messages();
  EXPECT_EQ("LOAD_NUM CONST_NUM ADD_NUM STORE_NUM POP_NUM", Body(implicit));
  EXPECT_EQ(2, implicit.variables);

  Compiled computed = Compile("Value1 = Highest(Close, 10);");
  ASSERT_EQ(0, computed.result) << computed.Messages();
  EXPECT_EQ("EXTDATA STORE_NUM_POP LOAD_ADDR_INFNC CONST_NUM INTFUNC STORE_NUM POP_NUM",
            Body(computed));
  Compiled named = Compile("Value1 = Highest(Value2, 10);");
  ASSERT_EQ(0, named.result) << named.Messages();
  EXPECT_EQ("LOAD_ADDR_INFNC CONST_NUM INTFUNC STORE_NUM POP_NUM", Body(named));

  Compiled print = Compile("XPrint(\"a\", 1);");
  ASSERT_EQ(0, print.result) << print.Messages();
  EXPECT_EQ("CONST_STR CONST_INT_CTRL CONST_NUM CONST_INT_CTRL CONST_INT_CTRL INTFUNC",
            Body(print));
  std::vector<int32_t> controls;
  for (const Record& r : print.records)
    if (r.name == "CONST_INT_CTRL")
      controls.push_back(r.a);
  EXPECT_EQ((std::vector<int32_t>{'S', 'N', 2}), controls);

  Compiled notCallable = Compile("Value2 = Value1(1);");
  EXPECT_EQ("1:16:0 Only functions can have input value.\n", notCallable.Messages());
}

TEST_F(QStatementTest, ArgumentCountIsCappedAt256) {
  std::string text = "XPrint(1";
  for (int i = 1; i < 257; ++i)
    text += ", 1";
  Compiled over = Compile(text + ");");
  EXPECT_EQ(1u, over.messages.size()) << over.Messages();
  EXPECT_NE(std::string::npos, over.Messages().find("The number of function parameters is below 256."));
  std::string kept = "XPrint(1";
  for (int i = 1; i < 256; ++i)
    kept += ", 1";
  Compiled full = Compile(kept + ");");
  ASSERT_EQ(0, full.result) << full.Messages();
  const Record& count = full.records[full.records.size() - 3];  // before INTFUNC and HALT
  EXPECT_EQ("CONST_INT_CTRL", count.name);
  EXPECT_EQ(256, count.a);
}

TEST_F(QStatementTest, KindMaskOfBuiltins) {
  EXPECT_EQ("1:10:0 Unable to use `MarketPosition` at ndicator.\n",
            Compile("Value1 = MarketPosition;").Messages());
  EXPECT_EQ(0, Compile("Value1 = MarketPosition;", kModeSystem).result);
  functions.texts["position"] = "Position = MarketPosition;";
  Compiled c = Compile("Value1 = Position();", kModeSystem);
  EXPECT_EQ(0, c.result) << c.Messages();
  EXPECT_EQ(2, c.units);
}

TEST_F(QStatementTest, UserFunctionsFromTheFixture) {
  functions.texts["twice"] = "Twice = Close * 2;";
  Compiled both = Compile("Value1 = Twice() + Twice();");
  ASSERT_EQ(0, both.result) << both.Messages();
  EXPECT_EQ(1, functions.asked["twice"]);
  EXPECT_EQ(2, both.units);
  EXPECT_EQ("EXTFUNC EXTFUNC ADD_NUM STORE_NUM POP_NUM", Body(both));

  functions.texts["self"] = "Self = Self() + 1;";
  Compiled self = Compile("Value1 = Self();");
  EXPECT_NE(0, self.result);
  EXPECT_EQ("1:10:0 The `Self` is an undeclared name.\n", self.Messages());

  // Compiled as the function itself, the call of its own name is the recursion; the
  // parenthesis after a name that is no function is reported as well.
  Compiled direct = Compile("Self = Self() + 1;", kModeFunction, "Self");
  EXPECT_EQ(
      "1:8:0 The function `Self` is being called recursively(direct/indirect recursion).\n"
      "1:12:0 Only functions can have input value.\n",
      direct.Messages());

  functions.texts["broken"] = "Broken = Close +;";
  Compiled broken = Compile("Value1 = Broken();");
  EXPECT_EQ("1:10:0 The `Broken` is an undeclared name.\n", broken.Messages());
}

TEST_F(QStatementTest, StringConstantsGoToThePool) {
  Compiled c = Compile("XPrint(\"first\", \"second\");");
  ASSERT_EQ(0, c.result) << c.Messages();
  std::vector<int32_t> offsets;
  for (const Record& r : c.records)
    if (r.name == "CONST_STR")
      offsets.push_back(r.a);
  ASSERT_EQ(2u, offsets.size());
  EXPECT_GE(offsets[0], 0);
  EXPECT_GT(offsets[1], offsets[0]);
}

// The driver refuses an empty text; given to the parser, it is a syntax error at the end.
TEST_F(QStatementTest, AnEmptyTextIsASyntaxErrorAtTheEnd) {
  ErrorInfoList messages = {};
  CompileContext context;
  InitCompileContext(&context);
  context.messages = &messages;
  context.mode = kModeIndicator;
  context.source = static_cast<char*>(calloc(2, 1));
  context.sourceLength = 0;
  EXPECT_EQ(EBADF, RunCompilePasses(&context));
  ASSERT_EQ(1, messages.count);
  EXPECT_STREQ("syntax Error, Wrong token:`<File End>`", messages.records[0].text);
  FreeCompileBuffers(&context);
  FreeErrorInfoList(&messages);
}

// A string constant the pool cannot take ends the parse for lack of memory.
TEST_F(QStatementTest, AStringThePoolCannotTakeEndsTheParse) {
  std::string text =
      "XPrint(\"" + std::string(3000, 'a') + "\", \"" + std::string(6000, 'b') + "\");";
  g_parseFailSize = 16384;  // the pool's first growth, at the second string
  SetFcAllocFailHook(ParseFailSize);
  Compiled c = Compile(text);
  SetFcAllocFailHook(nullptr);
  EXPECT_NE(0, c.result);
  EXPECT_EQ("1:3012:0 Insufficient memory\n", c.Messages());
  EXPECT_EQ(0, Compile(text).result);
}

// Every allocation of a compile with a called function fails once in turn: the compile
// either succeeds or ends with an error, and what it makes still passes the checks.
TEST_F(QStatementTest, EveryAllocationFailureEndsTheCompileCleanly) {
  functions.texts["f"] = "F = Close[1] + Highest(High, 5);";
  const char* text = "Value1 = (Close + F())[2]; XPrint(\"a\", Data2(Open)); Value2 = zz;";
  bool completed = false;
  for (int at = 1; at < 2000 && !completed; ++at) {
    SCOPED_TRACE(at);
    g_parseAllocations = 0;
    g_parseFailAt = at;
    SetFcAllocFailHook(ParseFailNth);
    Compiled c = Compile(text);
    SetFcAllocFailHook(nullptr);
    completed = g_parseAllocations < at;
    EXPECT_NE(0, c.result);
    EXPECT_FALSE(c.messages.empty());
  }
  EXPECT_TRUE(completed);
}

// "line:column:kind text" of a catalogue message, with its one argument when it has one.
std::string Said(int line, int column, int number, int kind = 0, const char* text = nullptr) {
  char buffer[512];
  snprintf(buffer, sizeof buffer, GetLangMessage(number), text ? text : "");
  return std::to_string(line) + ":" + std::to_string(column) + ":" + std::to_string(kind) + " " +
         buffer;
}
std::string SaidInt(int line, int column, int number, int value) {
  char buffer[512];
  snprintf(buffer, sizeof buffer, GetLangMessage(number), value);
  return std::to_string(line) + ":" + std::to_string(column) + ":0 " + buffer;
}
bool Holds(const Compiled& c, const std::string& message) {
  for (const std::string& m : c.messages)
    if (m == message)
      return true;
  return false;
}

TEST_F(QStatementTest, InputsOfFormulasAndFunctions) {
  Compiled indicator = Compile("Input: Length(14), Name(\"a\" + \"b\");\nValue1 = Length;");
  ASSERT_EQ(0, indicator.result) << indicator.Messages();
  ASSERT_EQ(2u, indicator.inputs.size());
  EXPECT_STREQ("Length", indicator.inputs[0].name);
  EXPECT_EQ(4u, indicator.inputs[0].typeFlags);
  EXPECT_STREQ("14", indicator.inputs[0].defaultText);
  EXPECT_EQ(8u, indicator.inputs[1].typeFlags);
  EXPECT_STREQ("\"a\" + \"b\"", indicator.inputs[1].defaultText);

  Compiled typed = Compile("Input: Length(Numeric);\nValue1 = 1;");
  EXPECT_EQ(Said(1, 15, 56) + "\n", typed.Messages());

  Compiled function =
      Compile("Input: Price(NumericSeries), Flag(TrueFalseRef);\nF = Price + 1;", kModeFunction,
              "F");
  ASSERT_EQ(0, function.result) << function.Messages();
  ASSERT_EQ(2u, function.inputs.size());
  EXPECT_EQ(0x104u, function.inputs[0].typeFlags);
  EXPECT_EQ(0x22u, function.inputs[1].typeFlags);

  Compiled initialised = Compile("Input: Length(14);\nF = 1;", kModeFunction, "F");
  EXPECT_EQ(Said(1, 15, 55) + "\n" + Said(1, 15, 118) + "\n", initialised.Messages());

  Compiled array = Compile("Input: Mat[Rows, Cols](NumericArray);\nF = Mat[Rows - 1, Cols - 1];",
                           kModeFunction, "F");
  ASSERT_EQ(0, array.result) << array.Messages();
  ASSERT_EQ(1u, array.inputs.size());
  EXPECT_EQ(0x44u, array.inputs[0].typeFlags);
  EXPECT_EQ(2, array.inputs[0].dimensionCount);
  EXPECT_TRUE(array.Has("ARRELEMVAR")) << array.listing;
  Compiled outside = Compile("Input: Mat[Rows](NumericArray);\nValue1 = 1;");
  EXPECT_TRUE(Holds(outside, Said(1, 18, 56))) << outside.Messages();
}

TEST_F(QStatementTest, VariablesAndArrays) {
  Compiled twice = Compile("Var: x(0), x(1);\nValue1 = x;");
  EXPECT_EQ(Said(1, 12, 130) + "\n", twice.Messages());
  Compiled once = Compile("Var: x(0);\nValue1 = x;");
  ASSERT_EQ(0, once.result) << once.Messages();
  // The initialisation runs apart from the body, after the prologue.
  EXPECT_NE(std::string::npos, once.listing.find("CONST_NUM INIT_NUM HALT")) << once.listing;
  EXPECT_EQ("LOAD_NUM STORE_NUM POP_NUM", Body(once));

  Compiled own = Compile("Var: F(0);\nF = 1;", kModeFunction, "F");
  EXPECT_EQ(Said(1, 6, 129) + "\n", own.Messages());

  struct Case {
    const char* text;
    int size;  // of the first dimension, 0 when the array stays undeclared
    std::string message;
  } cases[] = {
      {"Array: A[10](0);", 11, ""},
      {"Array: A[2.5](0);", 3, Said(1, 10, 128, 1)},
      {"Array: A[0](0);", 0, Said(1, 10, 127)},
      {"Array: A[1e300](0);", 0, Said(1, 10, 127)},
      {"Array: A[2147483647](0);", 0, Said(1, 10, 127)},
      {"Array: A[70000, 70000](0);", 0, Said(1, 17, 127)},
      {"Array: A[1,1,1,1,1,1,1,1,1,1,1](0);", 0, SaidInt(1, 30, 52, 10)},
  };
  for (const Case& c : cases) {
    Compiled compiled = Compile(std::string(c.text) + "\nValue1 = 1;");
    EXPECT_EQ(c.message.empty() ? "" : c.message + "\n", compiled.Messages()) << c.text;
    if (c.size) {
      ASSERT_EQ(0, compiled.result) << c.text;
      bool found = false;
      for (const UnitVariable& v : compiled.declared)
        if (v.typeFlags & kSymbolArray) {
          found = true;
          EXPECT_EQ(c.size, v.dimensions[0]) << c.text;
        }
      EXPECT_TRUE(found) << c.text;
      EXPECT_NE(std::string::npos, compiled.listing.find("INIT_NUM_ARR")) << c.text;
    }
  }

  Compiled data = Compile("Var: w(Close, Data2);\nValue1 = w;");
  ASSERT_EQ(0, data.result) << data.Messages();
  EXPECT_GE(data.dataCount, 2);
  EXPECT_EQ(0x100000, data.masks[2] & 0x100000);

  Compiled alone = Compile("Input: Length(14);\nVar: x(0);\nArray: A[3](0);");
  EXPECT_EQ("0:0:0 " + std::string(GetLangMessage(9)) + "\n", alone.Messages());
}

TEST_F(QStatementTest, DeclarationErrorForms) {
  struct Case {
    const char* text;
    uint8_t mode;
    int number;
  } cases[] = {
      {"Input 5;", kModeIndicator, 115},
      {"Input: 5;", kModeFunction, 116},
      {"Input: 5;", kModeIndicator, 117},
      {"Input: L(Numeric 5);", kModeFunction, 120},
      {"Input: L(Numeric 5);", kModeIndicator, 121},
      {"Input: L 5);", kModeFunction, 122},
      {"Var: 5;", kModeIndicator, 123},
      {"Var 5;", kModeIndicator, 124},
      {"Var: x 5);", kModeIndicator, 123},
      {"Array 5;", kModeIndicator, 125},
      {"Array: 5;", kModeIndicator, 126},
      {"Array: A 5);", kModeIndicator, 126},
  };
  for (const Case& c : cases) {
    Compiled compiled = Compile(std::string(c.text) + "\nValue1 = 1;", c.mode, "F");
    std::string text = GetLangMessage(c.number);
    EXPECT_NE(std::string::npos, compiled.Messages().find(text)) << c.text << "\n"
                                                                 << compiled.Messages();
    EXPECT_NE(0, compiled.result) << c.text;
  }
}

TEST_F(QStatementTest, ControlStatementsAsListings) {
  struct Case {
    const char* text;
    const char* body;
  } cases[] = {
      {"If Condition1 Then Value1 = 1; Else Value1 = 2;",
       "LOAD_BOOL JUMP_FALSE CONST_NUM STORE_NUM POP_NUM JUMP CONST_NUM STORE_NUM POP_NUM"},
      {"If Value2 > 1 Then Value1 = 1;",
       "LOAD_NUM CONST_NUM GT_NUM JUMP_FALSE CONST_NUM STORE_NUM POP_NUM"},
      {"While Value1 < 3 Value1 = Value1 + 1;",
       "LOAD_NUM CONST_NUM LT_NUM JUMP_FALSE LOAD_NUM CONST_NUM ADD_NUM STORE_NUM POP_NUM JUMP"},
      {"For Value1 = 1 To 3 { Value2 = Value2 + Value1; }",
       "CONST_NUM STORE_NUM CONST_NUM LEQ_NUM JUMP_FALSE LOAD_NUM LOAD_NUM ADD_NUM STORE_NUM "
       "POP_NUM CONST_NUM ADDASS_NUM JUMP"},
      {"For Value1 = 3 DownTo 1 Step 2 Value2 = 1;",
       "CONST_NUM STORE_NUM CONST_NUM GEQ_NUM JUMP_FALSE CONST_NUM STORE_NUM POP_NUM CONST_NUM "
       "SUBASS_NUM JUMP"},
  };
  for (const Case& c : cases) {
    Compiled compiled = Compile(c.text);
    ASSERT_EQ(0, compiled.result) << c.text << "\n" << compiled.Messages();
    EXPECT_EQ(c.body, Body(compiled)) << c.text;
  }
  // Distances count from the jump; the If jumps carry the mark in operand B.
  Compiled ifElse = Compile(cases[0].text);
  std::vector<std::pair<int32_t, int32_t>> jumps;
  for (const Record& r : ifElse.records)
    if (r.name == "JUMP_FALSE" || r.name == "JUMP")
      jumps.push_back({r.a, r.b & 1});
  EXPECT_EQ((std::vector<std::pair<int32_t, int32_t>>{{5, 1}, {4, 1}}), jumps);
  Compiled loop = Compile(cases[3].text);
  jumps.clear();
  for (const Record& r : loop.records)
    if (r.name == "JUMP_FALSE" || r.name == "JUMP")
      jumps.push_back({r.a, r.b & 1});
  EXPECT_EQ((std::vector<std::pair<int32_t, int32_t>>{{9, 0}, {-10, 0}}), jumps);

  Compiled noInit = Compile("For 5 To 10 Value1 = 1;\nValue2 = 2;");
  EXPECT_EQ(Said(1, 5, 61) + "\n", noInit.Messages());
  Compiled text = Compile("For Value1 = 1 To \"a\" Value2 = 1;");
  EXPECT_EQ(Said(1, 19, 2) + "\n", text.Messages());
}

TEST_F(QStatementTest, PlotStatements) {
  Compiled generated = Compile("Plot1(Close);");
  ASSERT_EQ(0, generated.result) << generated.Messages();
  EXPECT_EQ("EXTDATA PLOTNN_1", Body(generated));
  EXPECT_EQ((std::vector<std::string>{"_PlotNo1"}), generated.plotNames);
  Compiled full = Compile("Plot2[1](Close, \"Line\", Red, Blue, 2);");
  ASSERT_EQ(0, full.result) << full.Messages();
  EXPECT_EQ("CONST_NUM EXTDATA CONST_NUM CONST_NUM CONST_NUM PLOTNN_4_POS", Body(full));
  EXPECT_EQ((std::vector<std::string>{"Line"}), full.plotNames);

  struct Case {
    const char* text;
    uint8_t mode;
    std::string message;
  } cases[] = {
      {"Plot1(Close); Plot1(Open, \"A\");", kModeIndicator, Said(1, 27, 72)},
      {"Plot1(Close, \"A\"); Plot1(Open, \"B\");", kModeIndicator, Said(1, 32, 71, 0, "A")},
      {"Plot1(Close, 5);", kModeIndicator, Said(1, 14, 69)},
      {"Plot1(Close, \"\");", kModeIndicator, Said(1, 14, 70)},
      {"Plot1(\"x\");", kModeIndicator, Said(1, 7, 73)},
      {"Plot1(Close, \"A\", \"red\");", kModeIndicator, Said(1, 19, 68)},
      {"Plot1(Close);", kModeSystem, Said(1, 1, 63)},
      {"Plot1(1, \"a\", 1, 1, 1, 1);", kModeIndicator, Said(1, 1, 65)},
      {"PlotBaseLine1(0, \"Zero\"); PlotBaseLine1(1);", kModeIndicator, Said(1, 41, 80)},
      {"PlotPaintBar(High, Low);", kModeIndicator, Said(1, 1, 82)},
      {"PlotPaintBar(High);", kModePaintBar, Said(1, 1, 83)},
      {"PlotPaintBar(High, Low, 5, 6, 7);", kModePaintBar, Said(1, 31, 84)},
      {"NoPlot(0);", kModeIndicator, SaidInt(1, 8, 64, 99)},
      {"NoPlot(1);", kModeSystem, Said(1, 1, 91)},
      // A plot the formula does not draw has no slot for the run to blank.
      {"NoPlot(1);", kModeIndicator, Said(0, 0, 90)},
      {"Plot1(Close); NoPlot(2);", kModeIndicator, Said(0, 0, 90)},
      {"NoPlot(1);", kModePaintBar, Said(0, 0, 90)},
      {"Find(\"a\");", kModeSearch, Said(1, 6, 4)},
      {"Find(True);", kModeIndicator, Said(1, 1, 92)},
  };
  for (const Case& c : cases) {
    Compiled compiled = Compile(c.text, c.mode);
    EXPECT_TRUE(Holds(compiled, c.message)) << c.text << "\n" << compiled.Messages();
  }

  Compiled bar = Compile("PlotPaintBar(High, Low, \"Bar\", Red);", kModePaintBar);
  ASSERT_EQ(0, bar.result) << bar.Messages();
  EXPECT_EQ("EXTDATA EXTDATA CONST_NUM CONST_NUM CONST_NUM PLOTPAINTBAR", Body(bar));
  EXPECT_EQ(2, bar.plotCount);
  EXPECT_EQ((std::vector<std::string>{"Bar"}), bar.plotNames);
  const Record* count = &bar.records[bar.records.size() - 4];
  EXPECT_EQ("CONST_NUM", count->name);
  Compiled four = Compile("PlotPaintBar(High, Low, Open, Close, \"Bar\");", kModePaintBar);
  ASSERT_EQ(0, four.result) << four.Messages();
  EXPECT_EQ(4, four.plotCount);

  Compiled found = Compile("Find(Close > Open);", kModeSearch);
  ASSERT_EQ(0, found.result) << found.Messages();
  EXPECT_EQ("EXTDATA EXTDATA GT_NUM BOOLTONUM FOUND", Body(found));
  Compiled hidden = Compile("Plot1(Close); NoPlot(1);");
  ASSERT_EQ(0, hidden.result) << hidden.Messages();
  EXPECT_EQ("EXTDATA PLOTNN_1 CONST_NUM NOPLOT", Body(hidden));
}

TEST_F(QStatementTest, OrderStatements) {
  Compiled twice = Compile("Buy(\"A\"); Buy(\"A\");", kModeSystem);
  EXPECT_EQ(Said(1, 15, 111, 0, "A") + "\n", twice.Messages());
  Compiled unnamed = Compile("Buy(); Buy(); Sell(); ExitLong();", kModeSystem);
  ASSERT_EQ(0, unnamed.result) << unnamed.Messages();
  EXPECT_EQ("ORDER ORDER ORDER ORDER", Body(unnamed));
  ASSERT_EQ(4u, unnamed.orders.size());
  EXPECT_EQ("_BuyNo1", unnamed.orders[0].first);
  EXPECT_EQ("_BuyNo2", unnamed.orders[1].first);
  EXPECT_EQ("_SellNo1", unnamed.orders[2].first);
  EXPECT_EQ("_ExitLongNo1", unnamed.orders[3].first);

  Compiled priced = Compile(
      "Buy(\"B\", AtStop, Close + 1, 2);\nExitLong(\"X\", AtLimit, Close, \"B\", 1, 1);",
      kModeSystem);
  ASSERT_EQ(0, priced.result) << priced.Messages();
  EXPECT_EQ("CONST_NUM EXTDATA CONST_NUM ADD_NUM ORDER_QTY_PRC CONST_NUM EXTDATA ORDER_QTY_PRC",
            Body(priced));
  ASSERT_EQ(2u, priced.orders.size());
  EXPECT_EQ(0x1u | 0x1000 | 0x8040 | 0x3004000, priced.orders[0].second);
  EXPECT_EQ(0x4u | 0x1000 | 0x8080 | 0x3004000 | 0x2000 | 0x20000, priced.orders[1].second);
  Compiled priceOnly = Compile("Sell(DEF, OnClose, Close, DEF);", kModeSystem);
  ASSERT_EQ(0, priceOnly.result) << priceOnly.Messages();
  EXPECT_EQ("EXTDATA ORDER_PRC", Body(priceOnly));

  struct Case {
    const char* text;
    uint8_t mode;
    std::string message;
  } cases[] = {
      {"ExitLong(\"X\", DEF, 0, \"E1\"); Sell(\"E1\");", kModeSystem, Said(1, 23, 94)},
      {"ExitShort(\"X\", DEF, 0, \"E1\"); Buy(\"E1\");", kModeSystem, Said(1, 24, 93)},
      {"Buy(\"E1\"); ExitShort(\"X\", DEF, 0, \"E1\");", kModeSystem, Said(1, 35, 93)},
      {"Buy(\"B\", AtStop);", kModeSystem, Said(1, 10, 102)},
      {"Sell(\"B\", AtLimit);", kModeSystem, Said(1, 11, 103)},
      {"ExitShort(DEF, DEF, 0, DEF, 1, 3);", kModeSystem, Said(1, 32, 114)},
      {"ExitShort(DEF, DEF, 0, DEF, DEF, 1);", kModeSystem, Said(1, 29, 113)},
      {"Buy(\"A\", DEF, \"x\");", kModeSystem, Said(1, 15, 2)},
      {"Buy();", kModeIndicator, Said(1, 1, 95)},
      {"ExitShort();", kModeSearch, Said(1, 1, 98)},
  };
  for (const Case& c : cases) {
    Compiled compiled = Compile(c.text, c.mode);
    EXPECT_TRUE(Holds(compiled, c.message)) << c.text << "\n" << compiled.Messages();
  }
  // An exit may name its entry before the entry is declared.
  Compiled later = Compile("ExitLong(\"X\", DEF, 0, \"E1\"); Buy(\"E1\");", kModeSystem);
  EXPECT_EQ(0, later.result) << later.Messages();
  Compiled never = Compile("ExitLong(\"X\", DEF, 0, \"E1\");", kModeSystem);
  EXPECT_NE(0, never.result);
}

std::set<int> g_reducedRules;
void NoteRule(int rule) { g_reducedRules.insert(rule); }

struct CorpusFormula {
  std::string file;
  std::string text;
  uint8_t mode = kModeIndicator;
  std::string name = "Formula";
  std::vector<std::string> expected;  // "kind line column number"
  std::string listing;  // empty when the formula has none to check
};

std::vector<CorpusFormula> ReadCorpus() {
  namespace fs = std::filesystem;
  fs::path folder = fs::path(__FILE__).parent_path() / "corpus";
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".q")
      files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  static const std::map<std::string, uint8_t> kModes = {
      {"indicator", kModeIndicator}, {"search", kModeSearch}, {"system", kModeSystem},
      {"function", kModeFunction}, {"paintbar", kModePaintBar}};
  std::vector<CorpusFormula> corpus;
  for (const fs::path& path : files) {
    CorpusFormula formula;
    formula.file = path.filename().string();
    std::ifstream in(path);
    std::stringstream whole;
    whole << in.rdbuf();
    formula.text = whole.str();
    std::istringstream lines(formula.text);
    std::string line;
    while (std::getline(lines, line)) {
      auto field = [&](const char* key) {
        std::string prefix = std::string("// ") + key + ": ";
        return line.rfind(prefix, 0) == 0 ? line.substr(prefix.size()) : std::string();
      };
      if (!field("mode").empty())
        formula.mode = kModes.at(field("mode"));
      if (!field("name").empty())
        formula.name = field("name");
      if (!field("expect").empty())
        formula.expected.push_back(field("expect"));
      if (!field("listing").empty())
        formula.listing = field("listing");
    }
    corpus.push_back(formula);
  }
  return corpus;
}

// Rule numbers of the grammar with their left-hand sides, from bison's report.
std::map<int, std::string> GrammarRules() {
  std::ifstream report(FORMULA_Q_STATEMENT_REPORT);
  std::map<int, std::string> rules;
  std::string line, lhs;
  while (std::getline(report, line)) {
    if (line.rfind("Terminals, with rules", 0) == 0)
      break;
    int number = 0;
    char name[128];
    if (sscanf(line.c_str(), " %d %127[^:]:", &number, name) == 2 &&
        line.find('|') == std::string::npos) {
      lhs = name;
      rules[number] = lhs + ":" + line.substr(line.find(':') + 1);
    } else if (sscanf(line.c_str(), " %d |", &number) == 1 &&
               line.find('|') != std::string::npos) {
      rules[number] = lhs + ":" + line.substr(line.find('|') + 1);
    }
  }
  return rules;
}

// Each formula of the corpus gets its expected messages, in place order, and a checked unit
// when it has none; the hand-checked ones also their listing. Together they reduce every
// rule of the grammar but those of Iff, whose word the scanner never returns.
TEST_F(QStatementTest, CorpusMessagesListingsAndGrammarCoverage) {
  std::vector<CorpusFormula> corpus = ReadCorpus();
  ASSERT_GE(corpus.size(), 8u);
  g_reducedRules.clear();
  SetQStatementReduceHook(NoteRule);
  for (const CorpusFormula& formula : corpus) {
    SCOPED_TRACE(formula.file);
    Compiled c = Compile(formula.text, formula.mode, formula.name.c_str());
    std::vector<std::string> expected, actual;
    for (const std::string& e : formula.expected) {
      int kind = 0, line = 0, column = 0, number = 0;
      ASSERT_EQ(4, sscanf(e.c_str(), "%d %d %d %d", &kind, &line, &column, &number)) << e;
      std::string text = GetLangMessage(number);
      expected.push_back(std::to_string(line) + ":" + std::to_string(column) + ":" +
                         std::to_string(kind) + " " + text.substr(0, text.find('%')));
    }
    // Syntax errors have tests of their own; the corpus lists the messages of the actions.
    for (const std::string& message : c.messages) {
      if (message.find(" syntax Error") != std::string::npos)
        continue;
      size_t i = actual.size();
      actual.push_back(i < expected.size() && message.rfind(expected[i], 0) == 0 ? expected[i]
                                                                                 : message);
    }
    EXPECT_EQ(expected, actual) << c.Messages();
    if (expected.empty()) {
      EXPECT_EQ(0, c.result);
    } else {
      EXPECT_NE(0, c.result);
    }
    if (!formula.listing.empty()) {
      EXPECT_EQ(formula.listing, Body(c));
    }
  }
  SetQStatementReduceHook(nullptr);
  std::string missing;
  for (const auto& rule : GrammarRules()) {
    std::string lhs = rule.second.substr(0, rule.second.find(':'));
    bool iff = lhs == "iff_function" || lhs == "tkn_iff" || lhs == "iff_switch_expression" ||
               rule.second.find("iff_function") != std::string::npos;
    if (rule.first == 0 || iff)
      continue;
    if (!g_reducedRules.count(rule.first))
      missing += std::to_string(rule.first) + " " + rule.second + "\n";
  }
  EXPECT_EQ("", missing);
}

// Declarations, loops, plots and orders meet an allocation failure at every step in turn:
// each compile succeeds or ends with a message, and what it makes passes the checks.
TEST_F(QStatementTest, StatementsSurviveEveryAllocationFailure) {
  struct Case {
    const char* text;
    uint8_t mode;
  } cases[] = {
      {"Input: Length(14);\nVar: x(0), w(Close, Data2);\nArray: A[3, 2](0);\n"
       "For x = 1 To Length { A[1, 1] = A[1, 1] + x; }\nWhile x > 0 x = x - 1;\n"
       "If x > 1 Then Plot1(x, \"X\"); Else Plot2[1](Close);\nPlotBaseLine1(0);\nNoPlot(2);",
       kModeIndicator},
      {"Buy(\"A\", AtStop, Close, 2);\nExitShort(\"X\", DEF, 0, \"B\");\nSell(\"B\");\nBuy();",
       kModeSystem},
      {"Input: Mat[Rows, Cols](NumericArray), P(NumericSeries);\n"
       "Fn = Mat[Rows - 1, Cols - 1] + P[1];",
       kModeFunction},
      {"PlotPaintBar(High, Low, Open, Close, \"Bar\", Red, 2);", kModePaintBar},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_EQ(0, Compile(c.text, c.mode, "Fn").result) << Compile(c.text, c.mode, "Fn").Messages();
    bool completed = false;
    injecting = true;
    for (int at = 1; at < 5000 && !completed; ++at) {
      g_parseAllocations = 0;
      g_parseFailAt = at;
      SetFcAllocFailHook(ParseFailNth);
      Compiled compiled = Compile(c.text, c.mode, "Fn");
      SetFcAllocFailHook(nullptr);
      completed = g_parseAllocations < at;
      // A compile that lost an allocation says so with a message, or still succeeds.
      EXPECT_TRUE(compiled.result == 0 || !compiled.messages.empty()) << at;
    }
    EXPECT_TRUE(completed);
    injecting = false;
  }
}

TEST_F(QStatementTest, ForLoopOverAnArrayElement) {
  Compiled c = Compile("Array: A[3](0);\nFor A[1] = 1 To 3 Value1 = A[1];");
  ASSERT_EQ(0, c.result) << c.Messages();
  EXPECT_EQ(
      "CONST_NUM CONST_NUM STORE_NUM_ARR CONST_NUM LEQ_NUM JUMP_FALSE CONST_NUM LOAD_NUM_ARR "
      "STORE_NUM POP_NUM CONST_NUM CONST_NUM ADDASS_NUM_ARR JUMP",
      Body(c));
}

}  // namespace
