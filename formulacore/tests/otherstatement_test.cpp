// The other dialect's statement parser: its grammar as bison reports it, syntax errors and
// recovery, and the code of expressions, names and calls; every unit passes the reader and
// the code check.
#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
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
  std::map<std::string, char> selectors;  // 'E' unless given
  std::string GetUserFunctionBody(const char* name, char* selector,
                                  char* returnType) const override {
    std::string key(name);
    for (char& c : key)
      c = char(tolower(static_cast<unsigned char>(c)));
    auto found = texts.find(key);
    if (found == texts.end())
      return std::string();
    auto chosen = selectors.find(key);
    *selector = chosen == selectors.end() ? 'E' : chosen->second;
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
  std::vector<std::pair<std::string, uint32_t>> orders;  // name and flags
  std::vector<std::string> plotNames;  // by slot
  std::vector<UnitInput> inputs;  // texts point into `texts`
  std::vector<std::string> texts;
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

// The symbols a parse declared, by name: read and write counts and type flags, kept by a
// parser that wraps the real one and looks at its context before the passes free it.
struct SymbolCounts {
  int reads;
  int writes;
  uint32_t flags;
};
std::vector<std::pair<std::string, SymbolCounts>> g_symbols;
int KeepingSymbols(int unused, ParseContext* context) {
  int rc = ParseOtherStatements(unused, context);
  g_symbols.clear();
  for (int32_t i = 0; i < context->symbols.count; ++i) {
    auto* symbol = static_cast<SymbolRecord*>(context->symbols.items[i]);
    g_symbols.push_back({std::string(symbol->name ? symbol->name : "", size_t(symbol->nameLength)),
                         {symbol->reads, symbol->writes, symbol->typeFlags}});
  }
  return rc;
}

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
      // Under an injected allocation failure the unit may not be had.
      EXPECT_TRUE(unit || injecting) << text;
      if (unit) {
        out.dataCount = unit->dataCount;
        out.masks.assign(unit->dataMasks, unit->dataMasks + 100);
        out.variables.assign(unit->variables, unit->variables + unit->variableCount);
        int32_t slots = unit->mode == kModePaintBar ? 1 : unit->plotCount;
        for (int32_t i = 0; unit->plots && i < slots; ++i) {
          int32_t offset = unit->plots[i];
          out.plotNames.push_back(offset >= 0 && offset < unit->poolSize ? unit->pool + offset
                                                                         : "");
        }
        out.texts.reserve(size_t(2 * unit->inputCount));
        for (int32_t i = 0; i < unit->inputCount; ++i) {
          UnitInput input = unit->inputs[i];
          out.texts.push_back(input.name);
          out.texts.push_back(input.defaultText ? input.defaultText : "");
          input.name = out.texts[out.texts.size() - 2].c_str();
          input.defaultText = out.texts.back().c_str();
          out.inputs.push_back(input);
        }
        for (int32_t i = 0; i < unit->orderCount; ++i) {
          int32_t offset = unit->orders[i].nameOffset;
          out.orders.push_back({offset >= 0 && offset < unit->poolSize ? unit->pool + offset : "",
                                unit->orders[i].flags});
        }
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
  bool injecting = false;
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

TEST_F(OtherStatementTest, ElseBelongsToTheInnerIf) {
  // The outer If has no jump over an Else; the inner one has.
  Compiled inner = Compile("If Condition1 Then If Condition2 Then Value1 = 1 Else Value1 = 2;");
  EXPECT_EQ(0, inner.result) << inner.Messages();
  EXPECT_EQ("LOAD_BOOL JUMP_FALSE LOAD_BOOL JUMP_FALSE CONST_NUM STORE_NUM POP_NUM JUMP "
            "CONST_NUM STORE_NUM POP_NUM", inner.Body());
  Compiled outer =
      Compile("If Condition1 Then Begin If Condition2 Then Value1 = 1; End Else Value1 = 2;");
  EXPECT_EQ(0, outer.result) << outer.Messages();
  EXPECT_EQ("LOAD_BOOL JUMP_FALSE LOAD_BOOL JUMP_FALSE CONST_NUM STORE_NUM POP_NUM JUMP "
            "CONST_NUM STORE_NUM POP_NUM", outer.Body());
  // Same records, other distances: the outer If's false jump lands on the Else.
  const Code* innerJump = inner.Find("JUMP_FALSE");
  const Code* outerJump = outer.Find("JUMP_FALSE");
  ASSERT_TRUE(innerJump && outerJump);
  EXPECT_EQ(10, innerJump->a);
  EXPECT_EQ(7, outerJump->a);
}

TEST_F(OtherStatementTest, SyntaxErrorsHaveTheirTextsAndPlaces) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      // `:=` is always an assignment; a second `=` in a statement reads as a comparison.
      {"Value1 := Value2 := Value3;",
       "1:18:0 syntax Error, Wrong token:`Assign`, able to get here:`;`"},
      {"Condition1 = Value1 < Value2 < Value3;",
       "1:30:0 syntax Error, Wrong token:`<`, able to get here:`;`"},
      {"Value1 = - - Value2;", "1:12:0 syntax Error, Wrong token:`-`"},
      {"Condition1 = ! ! Condition2;", "1:16:0 syntax Error, Wrong token:`!`"},
      // The data number comes after every Tick and Point.
      {"Value1 = Close Data2 Tick;",
       "1:22:0 syntax Error, Wrong token:`Tick`, able to get here:`;`"},
      // A formula without a statement ends at the end of the text.
      {"{ nothing }", "1:12:0 syntax Error, Wrong token:`<File End>`"},
      {"Value1 = Close +\n  ;", "2:3:0 syntax Error, Wrong token:`;`"},
  };
  for (const Case& c : cases) {
    Compiled compiled = Compile(c.text);
    EXPECT_EQ(EBADF, compiled.result) << c.text;
    EXPECT_TRUE(compiled.Has(c.message)) << c.text << "\n" << compiled.Messages();
  }
  // With `=` the same text compares the second pair and stores a true/false value.
  Compiled equality = Compile("Value1 = Value2 = Value3;");
  EXPECT_EQ("1:8:0 Both front Data type and rear Data type of operators must be accorded.\n",
            equality.Messages());
  EXPECT_EQ("LOAD_NUM LOAD_NUM EQ_NUM STORE_BOOL POP_BOOL",
            Compile("Condition1 = Value2 = Value3;").Body());
}

TEST_F(OtherStatementTest, OperatorsGroupAndBind) {
  struct Case {
    const char* text;
    const char* body;
  } cases[] = {
      {"Value1 = Value2 ^ Value3 ^ Value4;",
       "LOAD_NUM LOAD_NUM LOAD_NUM POW POW STORE_NUM POP_NUM"},
      {"Value1 = -Value2 ^ 2;", "LOAD_NUM UMINUS CONST_NUM POW STORE_NUM POP_NUM"},
      {"Value1 = Value2 - Value3 * Value4;",
       "LOAD_NUM LOAD_NUM LOAD_NUM MUL SUB STORE_NUM POP_NUM"},
      {"Value1 = Close Tick Point Data2;",
       "EXTDATA EXTDATA_SMP_TICK EXTDATA_SMP_POINT STORE_NUM POP_NUM"},
      {"Condition1 = Close > Open And Close < High Or Condition2;",
       "EXTDATA EXTDATA GT_NUM EXTDATA EXTDATA LT_NUM AND LOAD_BOOL OR STORE_BOOL POP_BOOL"},
      {"Value1 = Close 3 Bar Ago;", "CONST_NUM EXTDATA_HST STORE_NUM POP_NUM"},
      {"Value1 = ((((1))));", "CONST_NUM STORE_NUM POP_NUM"},
  };
  for (const Case& c : cases) {
    Compiled compiled = Compile(c.text);
    EXPECT_EQ(0, compiled.result) << c.text << "\n" << compiled.Messages();
    EXPECT_EQ(c.body, compiled.Body()) << c.text;
  }
  // (a ^ b) ^ c would read LOAD_NUM LOAD_NUM POW LOAD_NUM POW.
  EXPECT_NE("LOAD_NUM LOAD_NUM POW LOAD_NUM POW STORE_NUM POP_NUM",
            Compile("Value1 = Value2 ^ Value3 ^ Value4;").Body());
}

TEST_F(OtherStatementTest, EmptyStatementsBlocksAndClauses) {
  for (const char* text : {";", "Begin End;", "Begin ; End;", "Input: Len(10);"}) {
    Compiled c = Compile(text);
    EXPECT_EQ(EBADF, c.result) << text;
    EXPECT_EQ("0:0:0 Does not have the task to perform.\n", c.Messages()) << text;
  }
  Compiled clause = Compile("If Condition1 Then;");
  EXPECT_EQ(0, clause.result) << clause.Messages();
  EXPECT_EQ("LOAD_BOOL JUMP_FALSE", clause.Body());
}

TEST_F(OtherStatementTest, RecoveryResumesAtTheResynchronisationPoints) {
  // Inside Begin ... End at the End; in an Input statement at its `;`; in an expression
  // statement at its `;`. What follows still reports.
  Compiled block = Compile("Begin Value1 = 1 + End; Value2 = zz;");
  EXPECT_EQ(EBADF, block.result);
  EXPECT_EQ("1:20:0 syntax Error, Wrong token:`End`\n1:34:0 The `zz` is an undeclared name.\n",
            block.Messages());
  Compiled input = Compile("Input: 10; Value1 = zz;");
  ASSERT_EQ(3u, input.messages.size()) << input.Messages();
  EXPECT_EQ(0u, input.messages[0].rfind("1:8:0 syntax Error, Wrong token:`Number`", 0))
      << input.messages[0];
  EXPECT_EQ("1:21:0 The `zz` is an undeclared name.", input.messages[2]);
  Compiled statements = Compile("Value1 = ;\nValue2 = zz;");
  EXPECT_EQ("1:10:0 syntax Error, Wrong token:`;`\n2:10:0 The `zz` is an undeclared name.\n",
            statements.Messages());
}

TEST_F(OtherStatementTest, DeepNestingExhaustsTheParserStack) {
  std::string text = "Value1 = " + std::string(2001, '(') + "1" + std::string(2001, ')') + ";";
  Compiled c = Compile(text);
  EXPECT_NE(0, c.result);
  EXPECT_NE(std::string::npos, c.Messages().find("memory exhausted")) << c.Messages();
  text = "Value1 = " + std::string(300, '(') + "1" + std::string(300, ')') + ";";
  EXPECT_EQ(0, Compile(text).result);
}

// The flag-setting reductions run before the next token is read: `f` is a name, so its `(`
// opens a call; the default of an input begins only after its first token was read, so `f`
// was read before names stopped resolving, yet is looked up as the default's name (60).
TEST_F(OtherStatementTest, ScannerFlagsTakeEffectAtTheNextToken) {
  Compiled input = Compile("Input: x(f(1));");
  EXPECT_EQ("1:10:0 The `f` is an undeclared name.\n", input.Messages());
  // The dimension names of an array input are declared; its closing bracket was read
  // before their list ended.
  Compiled array = Compile("Input: Mat[rows, cols](NumericArray); Fn = Mat[0, 1];",
                           kModeFunction, "Fn");
  EXPECT_EQ(0, array.result) << array.Messages();
  Compiled keyword = Compile("Input: Mat[rows, c](NumericArray); Fn = 1;", kModeFunction, "Fn");
  EXPECT_EQ("1:18:0 The operator `c` cannot be declared as input variable, or array, or a "
            "function.\n", keyword.Messages());
}

TEST_F(OtherStatementTest, AssignmentsAndTheirCounts) {
  SetStatementParser(DialectOther, KeepingSymbols);
  Compiled c = Compile("Value1 = Close;");
  EXPECT_EQ(0, c.result) << c.Messages();
  EXPECT_EQ("EXTDATA STORE_NUM POP_NUM", c.Body());
  ASSERT_EQ(1u, g_symbols.size());
  EXPECT_EQ("Value1", g_symbols[0].first);
  EXPECT_EQ(0, g_symbols[0].second.reads);
  EXPECT_EQ(1, g_symbols[0].second.writes);
  // Close is no target; with `=` after it the statement compares and is dropped.
  Compiled close = Compile("Close := 1;");
  EXPECT_EQ("1:1:0 Use One of the following : variable for value substitution, array element, "
            "input variable, input variable's element.\n", close.Messages());
  EXPECT_EQ("0:0:0 Does not have the task to perform.\n", Compile("Close = 1;").Messages());
  EXPECT_EQ("1:8:0 Both front Data type and rear Data type of operators must be accorded.\n",
            Compile("Value1 = \"a\";").Messages());
}

TEST_F(OtherStatementTest, DataNumbers) {
  Compiled data2 = Compile("Value1 = Close Data2;");
  ASSERT_EQ(0, data2.result) << data2.Messages();
  EXPECT_EQ("EXTDATA STORE_NUM POP_NUM", data2.Body());
  EXPECT_EQ(2, data2.Find("EXTDATA")->dataSet);
  EXPECT_EQ(2, data2.dataCount);
  EXPECT_EQ(0x100 | 0x100000, data2.masks[2]);
  Compiled call = Compile("Value1 = Highest(Close, 10) Data2;");
  ASSERT_EQ(0, call.result) << call.Messages();
  EXPECT_EQ("DATASET_SWITCH EXTDATA STORE_NUM_POP LOAD_ADDR_INFNC CONST_NUM INTFUNC "
            "DATASET_RESTORE STORE_NUM POP_NUM", call.Body());
  EXPECT_EQ(2, call.Find("DATASET_SWITCH")->a);
  Compiled data1 = Compile("Value1 = Close Data1;");
  ASSERT_EQ(0, data1.result) << data1.Messages();
  EXPECT_EQ(0, data1.Find("EXTDATA")->dataSet);
  Compiled function = Compile("Fn = Close Data1;", kModeFunction, "Fn");
  ASSERT_EQ(0, function.result) << function.Messages();
  EXPECT_EQ(1, function.Find("EXTDATA")->dataSet);
  EXPECT_EQ(1, function.Find("EXTDATA")->a);
  // The symbol properties read the data set that is current.
  Compiled property = Compile("Value1 = BigPointValue + PriceScale;");
  ASSERT_EQ(0, property.result) << property.Messages();
  EXPECT_EQ("171 172 ADD_NUM STORE_NUM POP_NUM", property.Body());
  EXPECT_EQ(0, property.Find("171")->dataSet);
  EXPECT_EQ(0, property.Find("172")->dataSet);
  Compiled constant = Compile("Value1 = 5 Data2;");
  EXPECT_EQ("1:12:1 The front formula does not need data number.\n", constant.Messages());
}

TEST_F(OtherStatementTest, FutureBarsReadOnlyTheOpen) {
  EXPECT_EQ("1:10:0 Open price of Next bar's data should be refered.\n",
            Compile("Value1 = Close Next Bar;").Messages());
  EXPECT_EQ("1:10:0 Open price of Next bar's data should be refered.\n",
            Compile("Value1 = High Tomorrow;").Messages());
  for (const char* text : {"Value1 = Open Next Bar;", "Value1 = Close[-1];"}) {
    Compiled c = Compile(text);
    EXPECT_EQ(0, c.result) << text << "\n" << c.Messages();
  }
}

TEST_F(OtherStatementTest, ComputedHistoryGoesThroughAGeneratedVariable) {
  SetStatementParser(DialectOther, KeepingSymbols);
  Compiled c = Compile("Value1 = (Close + Open)[1];");
  ASSERT_EQ(0, c.result) << c.Messages();
  EXPECT_EQ("EXTDATA EXTDATA ADD_NUM STORE_NUM POP_NUM CONST_NUM LOAD_NUM_HST STORE_NUM POP_NUM",
            c.Body());
  int generated = 0;
  for (const auto& symbol : g_symbols)
    if (symbol.first == "__Parser_Generated__") {
      ++generated;
      EXPECT_EQ(0x704u, symbol.second.flags & 0xFFFu);
    }
  EXPECT_EQ(1, generated);
  // Its initial value is in the variables' code: 0, then INIT_NUM.
  EXPECT_NE(std::string::npos, c.listing.find("CONST_NUM INIT_NUM")) << c.listing;
  EXPECT_EQ("1:11:1 The constant data does not need to get historical data. the historical data "
            "expression will be ignored.\n", Compile("Value1 = (5)[1];").Messages());
}

TEST_F(OtherStatementTest, PlotValues) {
  for (const char* text : {"Value1 = Plot(0);", "Value1 = Plot(100);"})
    EXPECT_EQ("1:15:0 Plot number is from 1 to 99 of integer type.\n",
              Compile(text).Messages()) << text;
  // 2.9 reads plot 2: declared it is found, else the plot pass names plot 2.
  Compiled two = Compile("Plot2(Close); Value1 = Plot(2.9);");
  EXPECT_EQ(0, two.result) << two.Messages();
  EXPECT_EQ("EXTDATA PLOTNN_1 PLOT_NUM STORE_NUM POP_NUM", two.Body());
  EXPECT_EQ("1:29:0 Plot`2` does not exist.\n",
            Compile("Plot3(Close); Value1 = Plot(2.9);").Messages());
  Compiled named = Compile("Plot1(Close, \"Avg\"); Value1 = Plot(\"Avg\")[1];");
  EXPECT_EQ(0, named.result) << named.Messages();
  EXPECT_EQ("EXTDATA PLOTNN_1 CONST_NUM PLOT_STR_HST STORE_NUM POP_NUM", named.Body());
  EXPECT_EQ("1:10:0 The `Plot` should be used in an `indicator`.\n",
            Compile("Value1 = Plot1;", kModeSearch).Messages());
  EXPECT_EQ("1:10:0 Plot function is only used in an indicator.\n",
            Compile("Value1 = Plot(1);", kModeSearch).Messages());
}

// Behind a plot word's shift its statement's parenthesis still opens the arguments.
TEST_F(OtherStatementTest, PlotStatementsTakeAShift) {
  Compiled elem = Compile("Plot1[1](Close, \"C\", Red);");
  ASSERT_EQ(0, elem.result) << elem.Messages();
  EXPECT_EQ("CONST_NUM EXTDATA CONST_NUM PLOTNN_2_POS", elem.Body());
  Compiled words = Compile("Plot1 Next Bar (Close);");
  ASSERT_EQ(0, words.result) << words.Messages();
  EXPECT_EQ("CONST_NUM EXTDATA PLOTNN_1_POS", words.Body());
}

TEST_F(OtherStatementTest, GuardPairsInsideConditionals) {
  Compiled cross = Compile("If Close > Open Then Condition1 = Close Cross Over Open;");
  ASSERT_EQ(0, cross.result) << cross.Messages();
  EXPECT_EQ("EXTDATA EXTDATA GT_NUM JUMP_FALSE CRAZY_FNCCALL_BEGIN EXTDATA EXTDATA CROSS_OVER "
            "CRAZY_FNCCALL_END STORE_BOOL POP_BOOL", cross.Body());
  EXPECT_EQ(2, cross.Find("CRAZY_FNCCALL_BEGIN")->b);
  // The outermost If's own condition is not guarded.
  Compiled condition = Compile("If Close Cross Open Then Value1 = 1;");
  ASSERT_EQ(0, condition.result) << condition.Messages();
  EXPECT_EQ(0, condition.Count("CRAZY_FNCCALL_BEGIN"));
  Compiled series = Compile("If Close > Open Then Value1 = Highest(Close, 10);");
  ASSERT_EQ(0, series.result) << series.Messages();
  EXPECT_EQ(1, series.Count("CRAZY_FNCCALL_BEGIN"));
  EXPECT_EQ(4, series.Find("CRAZY_FNCCALL_BEGIN")->b);
  Compiled nested = Compile("If Close > Open Then Value1 = Highest(Highest(Close, 5), 10);");
  ASSERT_EQ(0, nested.result) << nested.Messages();
  EXPECT_EQ("EXTDATA EXTDATA GT_NUM JUMP_FALSE CRAZY_FNCCALL_BEGIN EXTDATA STORE_NUM_POP "
            "LOAD_ADDR_INFNC CONST_NUM INTFUNC STORE_NUM_POP LOAD_ADDR_INFNC CONST_NUM INTFUNC "
            "CRAZY_FNCCALL_END STORE_NUM POP_NUM", nested.Body());
  EXPECT_EQ(0, Compile("Value1 = Highest(Close, 10);").Count("CRAZY_FNCCALL_BEGIN"));
}

TEST_F(OtherStatementTest, ImplicitVariablesDeclareThemselves) {
  Compiled value = Compile("Value1 = Value5 + 1;");
  ASSERT_EQ(0, value.result) << value.Messages();
  EXPECT_EQ("LOAD_NUM CONST_NUM ADD_NUM STORE_NUM POP_NUM", value.Body());
  ASSERT_EQ(2u, value.variables.size());
  EXPECT_EQ(4u, value.variables[1].typeFlags & 0x1F);
  Compiled condition = Compile("Condition1 = Condition2;");
  ASSERT_EQ(0, condition.result) << condition.Messages();
  EXPECT_EQ("LOAD_BOOL STORE_BOOL POP_BOOL", condition.Body());
  EXPECT_NE(std::string::npos, condition.listing.find("CONST_BOOL INIT_BOOL"));
}

TEST_F(OtherStatementTest, BuiltinCalls) {
  Compiled fixed = Compile("Value1 = Highest(Close, 10);");
  ASSERT_EQ(0, fixed.result) << fixed.Messages();
  EXPECT_EQ("EXTDATA STORE_NUM_POP LOAD_ADDR_INFNC CONST_NUM INTFUNC STORE_NUM POP_NUM",
            fixed.Body());
  // Count rules 1 and 2 put the number of arguments after them.
  Compiled open = Compile("Value1 = Max(Close, 10);");
  ASSERT_EQ(0, open.result) << open.Messages();
  EXPECT_EQ("EXTDATA CONST_NUM CONST_INT_CTRL INTFUNC STORE_NUM POP_NUM", open.Body());
  EXPECT_EQ(2, open.Find("CONST_INT_CTRL")->a);
  Compiled iff = Compile("Value1 = Iff(Close > Open, 1, 0);");
  ASSERT_EQ(0, iff.result) << iff.Messages();
  EXPECT_EQ(0, iff.Count("JUMP_FALSE"));
  EXPECT_EQ("1:10:0 The necessary input value of the internal function is 2.\n",
            Compile("Value1 = Highest;").Messages());
  EXPECT_EQ("1:10:0 The `Nowhere` is an undeclared name.\n",
            Compile("Value1 = Nowhere(Close);").Messages());
}

TEST_F(OtherStatementTest, ElementsAndHistoryOfDeclaredNames) {
  SetStatementParser(DialectOther, KeepingSymbols);
  Compiled history = Compile("Var: x(0); Value1 = x[1];");
  ASSERT_EQ(0, history.result) << history.Messages();
  EXPECT_EQ("CONST_NUM LOAD_NUM_HST STORE_NUM POP_NUM", history.Body());
  ASSERT_FALSE(g_symbols.empty());
  EXPECT_EQ("x", g_symbols[0].first);
  EXPECT_EQ(0x100u, g_symbols[0].second.flags & 0x100u);
  EXPECT_EQ("1:22:0 The variable is not array.\n",
            Compile("Var: x(0); Value1 = x[1, 2];").Messages());
  // A procedure has no history: message 6, not its call.
  EXPECT_EQ("1:1:0 Use One of the following : numeric value, logical value, string.\n",
            Compile("ClearDebug 1 Bar Ago;").Messages());
  Compiled words = Compile("Var: x(0); Value1 = x 3 Bar Ago;");
  ASSERT_EQ(0, words.result) << words.Messages();
  EXPECT_EQ("CONST_NUM LOAD_NUM_HST STORE_NUM POP_NUM", words.Body());
  SetStatementParser(DialectOther, ParseOtherStatements);
  Compiled store = Compile("Array: Arr[3, 4](0); Arr[1, 2] = 5;");
  ASSERT_EQ(0, store.result) << store.Messages();
  EXPECT_EQ("CONST_NUM CONST_NUM CONST_NUM STORE_NUM_ARR POP_NUM", store.Body());
  EXPECT_EQ("1:22:0 Use One of the following : variable for value substitution, array element, "
            "input variable, input variable's element.\n"
            "1:25:0 The variable is 2 dimensions array.\n",
            Compile("Array: Arr[3, 4](0); Arr[1] = 5;").Messages());
  EXPECT_EQ("1:31:0 The array element is required. the array name cannot be used.\n",
            Compile("Array: Arr[3, 4](0); Value1 = Arr;").Messages());
  // Alone, the name is reported before the statement is dropped for having no effect.
  EXPECT_EQ("1:22:0 The array element is required. the array name cannot be used.\n",
            Compile("Array: Arr[3, 4](0); Arr;").Messages());
}

TEST_F(OtherStatementTest, UserFunctionCalls) {
  functions.texts["myfunc"] = "Input: Len(Numeric); MyFunc = Close[Len];";
  functions.texts["matfirst"] = "Input: Mat[rows, cols](NumericArray); MatFirst = Mat[0, 0];";
  EXPECT_EQ("1:10:0 The necessary input value of the external function is 1.\n",
            Compile("Value1 = MyFunc;").Messages());
  Compiled call = Compile("Value1 = MyFunc(3);");
  ASSERT_EQ(0, call.result) << call.Messages();
  EXPECT_EQ("CONST_NUM EXTFUNC STORE_NUM POP_NUM", call.Body());
  Compiled array = Compile("Array: Arr[3, 4](0); Value1 = MatFirst(Arr);");
  ASSERT_EQ(0, array.result) << array.Messages();
  EXPECT_EQ("LOAD_ADDR_EXFNC EXTFUNC STORE_NUM POP_NUM", array.Body());
  // A one-dimensional array is no argument for it, and stays an array name used as a value.
  EXPECT_EQ("1:28:0 The array element is required. the array name cannot be used.\n"
            "1:37:0 2 dimensions array name is required.\n",
            Compile("Array: Arr[3](0); Value1 = MatFirst(Arr);").Messages());
  Compiled recursion = Compile("Rec = Rec(1) + 1;", kModeFunction, "Rec");
  EXPECT_EQ(EBADF, recursion.result);
  EXPECT_TRUE(recursion.Has(
      "1:7:0 The function `Rec` is being called recursively(direct/indirect recursion)."))
      << recursion.Messages();
}

TEST_F(OtherStatementTest, OrdersAndTheirConditions) {
  Compiled plain = Compile("Buy;", kModeSystem);
  ASSERT_EQ(0, plain.result) << plain.Messages();
  EXPECT_EQ("ORDER", plain.Body());
  ASSERT_EQ(1u, plain.orders.size());
  EXPECT_EQ("_BuyNo1", plain.orders[0].first);
  Compiled market = Compile("Buy(\"A\") Next Bar Market;", kModeSystem);
  ASSERT_EQ(0, market.result) << market.Messages();
  ASSERT_EQ(1u, market.orders.size());
  EXPECT_EQ("A", market.orders[0].first);
  EXPECT_EQ(0x9021u, market.orders[0].second);
  Compiled quantity = Compile("Sell(\"S\") 2 Contract Close;", kModeSystem);
  ASSERT_EQ(0, quantity.result) << quantity.Messages();
  EXPECT_EQ("CONST_NUM ORDER_QTY", quantity.Body());
  Compiled both = Compile(
      "ExitShort 3 Contracts Total Entry(\"Q\") Next Bar Close + 1 Limit; Sell(\"Q\");",
      kModeSystem);
  ASSERT_EQ(0, both.result) << both.Messages();
  EXPECT_EQ("CONST_NUM EXTDATA CONST_NUM ADD_NUM ORDER_QTY_PRC ORDER", both.Body());
  struct Case {
    const char* text;
    const char* messages;
  } cases[] = {
      {"Buy This Bar Market;", "1:5:0 `At Market` of order types cannot use `this Bar`.\n"},
      {"Buy Next Bar Close;", "1:5:0 `On Close` of order types cannot use `Next Bar`\n"},
      {"Buy Next Bar;", "1:13:0 `On Close` of order types should be specified here.\n"},
      {"Buy Today Close + 1 Stop;",
       "1:5:0 `At PRICE Stop` of order types cannot use `this Bar`.\n"},
      {"ExitLong Entry(\"L\") Next Bar 100 Stop; Sell(\"L\");",
       "1:16:0 The name of `Buy` order is required,.\n"},
      {"Buy(\"X\"); Buy(\"X\");", "1:15:0 The order name `X` is already declared.\n"},
      {"Buy; Buy(\"_BuyNo1\");",
       "1:10:0 the order name `_BuyNo1` overlapped with the auto-setting name of the system.\n"},
      {"Buy(\"\");", "1:5:0 No order name. The word is more then 1 for naming.\n"},
      {"Sell Next Bar \"a\" Stop;",
       "1:15:0 Either numeric value or numeric expression is required.\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.messages, Compile(c.text, kModeSystem).Messages()) << c.text;
  // An exit may name its entry before the entry is declared.
  Compiled ahead = Compile("ExitLong Entry(\"L\") Next Bar 100 Stop; Buy(\"L\");", kModeSystem);
  EXPECT_EQ(0, ahead.result) << ahead.Messages();
  EXPECT_EQ("1:1:0 `Buy` should be used in a system.\n", Compile("Buy;").Messages());
  // Inside an order's price `Or` is the price word.
  Compiled higher = Compile("Buy Next Bar Close Or Higher;", kModeSystem);
  EXPECT_EQ(0, higher.result) << higher.Messages();
  EXPECT_EQ("EXTDATA ORDER_PRC", higher.Body());
}

std::string Said(int line, int column, int number) {
  return std::to_string(line) + ":" + std::to_string(column) + ":0 " + GetLangMessage(number) +
         "\n";
}

TEST_F(OtherStatementTest, PlotStatements) {
  Compiled plot = Compile("Plot1(Close);");
  ASSERT_EQ(0, plot.result) << plot.Messages();
  EXPECT_EQ("EXTDATA PLOTNN_1", plot.Body());
  ASSERT_EQ(1u, plot.plotNames.size());
  EXPECT_EQ("_PlotNo1", plot.plotNames[0]);
  EXPECT_EQ("1:32:0 The plot name `A` is already being used as another.\n",
            Compile("Plot1(Close, \"A\"); Plot1(Open, \"B\");").Messages());
  EXPECT_EQ(Said(1, 27, 72), Compile("Plot1(Close); Plot1(Open, \"B\");").Messages());
  EXPECT_EQ(Said(1, 33, 80), Compile("PlotBaseLine1(0); PlotBaseLine1(0);").Messages());
  Compiled lines = Compile("PlotBaseLine2(0, \"Zero\"); PlotBaseLine2(1, \"Zero\");");
  EXPECT_EQ(0, lines.result) << lines.Messages();
  Compiled bar = Compile("PlotPaintBar(High, Low);", kModePaintBar);
  ASSERT_EQ(0, bar.result) << bar.Messages();
  EXPECT_EQ("EXTDATA EXTDATA CONST_NUM CONST_NUM PLOTPAINTBAR", bar.Body());
  Compiled named = Compile("PlotPaintBar(High, Low, Open, Close, \"PB\", Red);", kModePaintBar);
  ASSERT_EQ(0, named.result) << named.Messages();
  EXPECT_EQ("EXTDATA EXTDATA EXTDATA EXTDATA CONST_NUM CONST_NUM CONST_NUM PLOTPAINTBAR",
            named.Body());
  Compiled find = Compile("Find(Close > Open);", kModeSearch);
  ASSERT_EQ(0, find.result) << find.Messages();
  EXPECT_EQ("EXTDATA EXTDATA GT_NUM BOOLTONUM FOUND", find.Body());
  EXPECT_EQ(Said(1, 1, 92), Compile("Find(Close > Open);").Messages());
}

TEST_F(OtherStatementTest, LoopsAndDroppedStatements) {
  Compiled up = Compile("Var: Cnt(0); For Cnt = 1 To 10 Begin Value1 = Cnt; End;");
  ASSERT_EQ(0, up.result) << up.Messages();
  EXPECT_EQ("CONST_NUM STORE_NUM CONST_NUM LEQ_NUM JUMP_FALSE LOAD_NUM STORE_NUM POP_NUM INC_NUM "
            "JUMP", up.Body());
  // The jump back lands on the limit's first node.
  EXPECT_EQ(-7, up.Find("JUMP")->a);
  Compiled down = Compile("Var: Cnt(0); For Cnt = 10 DownTo 1 Step 2 Begin Value1 = Cnt; End;");
  ASSERT_EQ(0, down.result) << down.Messages();
  EXPECT_EQ("CONST_NUM STORE_NUM CONST_NUM GEQ_NUM JUMP_FALSE LOAD_NUM STORE_NUM POP_NUM CONST_NUM "
            "SUBASS_NUM JUMP", down.Body());
  EXPECT_EQ(Said(1, 5, 61), Compile("For 1 To 10 Begin End;").Messages());
  Compiled loop = Compile("Var: x(0); While x > 0 Begin x = x - 1; End;");
  ASSERT_EQ(0, loop.result) << loop.Messages();
  EXPECT_EQ("LOAD_NUM CONST_NUM GT_NUM JUMP_FALSE LOAD_NUM CONST_NUM SUB STORE_NUM POP_NUM JUMP",
            loop.Body());
  EXPECT_EQ(-9, loop.Find("JUMP")->a);
  EXPECT_EQ(Said(0, 0, 9), Compile("Value1 + 1;").Messages());
  EXPECT_EQ("LOAD_NUM CONST_NUM ADD_NUM STORE_NUM POP_NUM",
            Compile("Value1 = Value1 + 1;").Body());
}

TEST_F(OtherStatementTest, Declarations) {
  Compiled inputs = Compile("Input: Length(10), Src(Close); Value1 = Length + Src;");
  ASSERT_EQ(0, inputs.result) << inputs.Messages();
  ASSERT_EQ(2u, inputs.inputs.size());
  EXPECT_STREQ("10", inputs.inputs[0].defaultText);
  EXPECT_STREQ("Close", inputs.inputs[1].defaultText);
  EXPECT_EQ(Said(1, 15, 56), Compile("Input: Length(Numeric); Value1 = 1;").Messages());
  EXPECT_EQ(Said(1, 15, 55) + Said(1, 15, 118),
            Compile("Input: Length(14); Fn = 1;", kModeFunction, "Fn").Messages());
  Compiled typed =
      Compile("Input: L1(NumericSeries), L2(Numeric); Fn = L1 + L2;", kModeFunction, "Fn");
  ASSERT_EQ(0, typed.result) << typed.Messages();
  ASSERT_EQ(2u, typed.inputs.size());
  EXPECT_EQ(0x104u, typed.inputs[0].typeFlags & 0x1FFu);
  EXPECT_EQ(0x04u, typed.inputs[1].typeFlags & 0x1FFu);
  Compiled ref = Compile("Input: Buf[Rows, Cols](NumericArrayRef); Fn = Buf[0, 0];",
                         kModeFunction, "Fn");
  ASSERT_EQ(0, ref.result) << ref.Messages();
  ASSERT_EQ(1u, ref.inputs.size());
  EXPECT_EQ(0x64u, ref.inputs[0].typeFlags & 0x1FFu);
  EXPECT_EQ(Said(1, 12, 130), Compile("Var: x(0), x(1); Value1 = x;").Messages());
  EXPECT_EQ(Said(1, 6, 129), Compile("Var: Fn(0); Fn = 1;", kModeFunction, "Fn").Messages());
  Compiled data2 = Compile("Var: Avg(0, Data2); Value1 = Avg;");
  ASSERT_EQ(0, data2.result) << data2.Messages();
  EXPECT_EQ(2, data2.variables[0].dataNumber);
  Compiled sized = Compile("Array: Arr[5](0); Value1 = Arr[5];");
  ASSERT_EQ(0, sized.result) << sized.Messages();
  EXPECT_EQ(6, sized.variables[0].dimensions[0]);
  Compiled cut = Compile("Array: Arr[2.5](0); Value1 = Arr[1];");
  EXPECT_EQ("1:12:1 " + std::string(GetLangMessage(128)) + "\n", cut.Messages());
  EXPECT_EQ(3, cut.variables[0].dimensions[0]);
  EXPECT_EQ(Said(1, 12, 127), Compile("Array: Arr[0](0); Value1 = 1;").Messages());
  EXPECT_EQ(Said(1, 12, 127), Compile("Array: Big[1e300](0); Value1 = 1;").Messages());
  EXPECT_EQ("1:32:0 The number of array dimensions is below 10.\n",
            Compile("Array: Arr[1,1,1,1,1,1,1,1,1,1,1](0); Value1 = 1;").Messages());
  Compiled text = Compile("Var: s(\"a\"); Value1 = 1;");
  ASSERT_EQ(0, text.result) << text.Messages();
  EXPECT_NE(std::string::npos, text.listing.find("CONST_STR INIT_STR")) << text.listing;
}

// Each user function compiles in the dialect its own file names, whichever dialect calls it.
TEST_F(OtherStatementTest, BothDialectsCallEachOthersFunctions) {
  SetStatementParser(DialectQ, ParseQStatements);
  functions.texts["qspread"] = "Input: Len(Numeric);\nQSpread = Highest(High, Len) - Low;";
  functions.selectors["qspread"] = 'Q';
  functions.texts["ospread"] = "Input: Len(Numeric);\nOSpread = Highest(High, Len) - Low Data1;";
  Compiled other = Compile("Value1 = QSpread(5) + OSpread(3);");
  ASSERT_EQ(0, other.result) << other.Messages();
  EXPECT_EQ(2, other.Count("EXTFUNC"));
  // A Q formula calls the other dialect's function.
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
  EXPECT_EQ(0, CompileFormulaText("QFormula", 'Q', "Value1 = OSpread(3);", &context,
                                  kModeIndicator, 'N'));
  EXPECT_EQ(0, messages.count);
  EXPECT_NE(nullptr, BuildCodeUnit(&context));
  ASSERT_EQ(2, units.count);
  for (int32_t i = 0; i < units.count; ++i) {
    CodeUnit* unit = static_cast<CodeUnit*>(units.items[i]);
    EXPECT_EQ(0, CheckUnitCode(unit, nullptr)) << i;
    FreeCodeUnit(unit);
  }
  FreeCompileBuffers(&context);
  FreePtrList(&units);
  FreePtrList(&references);
  FreePtrList(&stack);
  FreeErrorInfoList(&messages);
  FreeByteBuffer(&output);
}

int g_allocations = 0;
int g_failAt = 0;
bool FailNth(size_t) { return ++g_allocations == g_failAt; }

// Every allocation of a compile fails in turn: the compile succeeds or ends with a message,
// and what it makes passes the checks.
TEST_F(OtherStatementTest, FormulasSurviveEveryAllocationFailure) {
  functions.texts["f"] = "Input: Len(Numeric); F = Close[Len];";
  struct Case {
    const char* text;
    uint8_t mode;
  } cases[] = {
      {"Input: Length(14);\nVars: x(0), w(Close, Data2);\nArray: Arr[3, 2](0);\n"
       "For x = 1 To Length Begin Arr[1, 1] = Arr[1, 1] + x; End;\n"
       "While x > 0 Begin x = x - 1; End;\n"
       "If x > 1 Then Plot1(x, \"X\") Else Plot2[1](Close);\nPlotBaseLine1(0);\n"
       "Value1 = (Close + Open)[1] + Highest(Close, 5) Data2 + F(3) + Close 2 Bar Ago;\n"
       "If Close Cross Over Open Then Value2 = Highest(Highest(Close, 3), 4);",
       kModeIndicator},
      {"Buy(\"A\") 2 Shares Next Bar Close + 1 Stop;\nExitLong(\"X\") Entry(\"A\") All Shares;\n"
       "Sell;\nExitShort Next Bar Market;",
       kModeSystem},
      {"Input: Mat[Rows, Cols](NumericArray), P(NumericSeries);\n"
       "Fn = Mat[Rows - 1, Cols - 1] + P[1] + Fn[1];",
       kModeFunction},
      {"PlotPaintBar(High, Low, Open, Close, \"Bar\", Red, 2);", kModePaintBar},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_EQ(0, Compile(c.text, c.mode, "Fn").result) << Compile(c.text, c.mode, "Fn").Messages();
    bool completed = false;
    injecting = true;
    int runs = 0;
    for (int at = 1; at < 5000 && !completed; ++at, ++runs) {
      g_allocations = 0;
      g_failAt = at;
      SetFcAllocFailHook(FailNth);
      Compiled compiled = Compile(c.text, c.mode, "Fn");
      SetFcAllocFailHook(nullptr);
      completed = g_allocations < at;
      EXPECT_TRUE(compiled.result == 0 || !compiled.messages.empty()) << at;
    }
    EXPECT_TRUE(completed);
    EXPECT_GT(runs, 20);
    injecting = false;
  }
}

std::set<int> g_reduced;
void NoteReduced(int rule) { g_reduced.insert(rule); }

// Rule numbers of the grammar with their left-hand sides, from bison's report.
std::map<int, std::string> GrammarRules() {
  std::ifstream report(FORMULA_OTHER_STATEMENT_REPORT);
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

// The formulas of tests/corpus/other: each gets the messages its `// expect: kind line
// column number` lines list (syntax errors aside) or compiles, and the listing of its
// `// listing:` line. Together they reduce every rule but those that lead to Iff, whose
// word the scanner never returns.
TEST_F(OtherStatementTest, CorpusMessagesListingsAndGrammarCoverage) {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(fs::path(__FILE__).parent_path() / "corpus" /
                                                  "other"))
    if (entry.path().extension() == ".fml")
      files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  ASSERT_GE(files.size(), 8u);
  static const std::map<std::string, uint8_t> kModes = {
      {"indicator", kModeIndicator}, {"search", kModeSearch}, {"system", kModeSystem},
      {"function", kModeFunction}, {"paintbar", kModePaintBar}};
  g_reduced.clear();
  SetOtherStatementReduceHook(NoteReduced);
  for (const fs::path& path : files) {
    SCOPED_TRACE(path.filename().string());
    std::ifstream in(path);
    std::stringstream whole;
    whole << in.rdbuf();
    std::string text = whole.str(), name = "Formula", listing;
    uint8_t mode = kModeIndicator;
    std::vector<std::string> expected;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      auto field = [&](const char* key) {
        std::string prefix = std::string("// ") + key + ": ";
        return line.rfind(prefix, 0) == 0 ? line.substr(prefix.size()) : std::string();
      };
      if (!field("mode").empty())
        mode = kModes.at(field("mode"));
      if (!field("name").empty())
        name = field("name");
      if (!field("listing").empty())
        listing = field("listing");
      std::string e = field("expect");
      if (e.empty())
        continue;
      int kind = 0, at = 0, column = 0, number = 0;
      ASSERT_EQ(4, sscanf(e.c_str(), "%d %d %d %d", &kind, &at, &column, &number)) << e;
      std::string message = GetLangMessage(number);
      expected.push_back(std::to_string(at) + ":" + std::to_string(column) + ":" +
                         std::to_string(kind) + " " + message.substr(0, message.find('%')));
    }
    Compiled c = Compile(text, mode, name.c_str());
    std::vector<std::string> actual;
    for (const std::string& message : c.messages) {
      if (message.find(" syntax Error") != std::string::npos)
        continue;
      size_t i = actual.size();
      actual.push_back(i < expected.size() && message.rfind(expected[i], 0) == 0 ? expected[i]
                                                                                 : message);
    }
    EXPECT_EQ(expected, actual) << c.Messages();
    bool syntax = c.Messages().find(" syntax Error") != std::string::npos;
    if (expected.empty() && !syntax) {
      EXPECT_EQ(0, c.result) << c.Messages();
    } else {
      EXPECT_NE(0, c.result);
    }
    if (!listing.empty()) {
      EXPECT_EQ(listing, c.Body());
    }
  }
  SetOtherStatementReduceHook(nullptr);
  std::string missing;
  for (const auto& rule : GrammarRules()) {
    std::string lhs = rule.second.substr(0, rule.second.find(':'));
    bool iff = lhs == "iff_function" || lhs == "tkn_tiff" || lhs == "iff_switch_expression" ||
               lhs == "special_functions" ||
               rule.second.find("special_functions") != std::string::npos;
    if (rule.first == 0 || iff)
      continue;
    if (!g_reduced.count(rule.first))
      missing += std::to_string(rule.first) + " " + rule.second + "\n";
  }
  EXPECT_EQ("", missing);
}

}  // namespace other_statement_test
