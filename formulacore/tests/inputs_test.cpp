// Input values of both dialects: the expression grammars as bison reports them, the code
// and data usage of the texts, and the messages of bad texts.
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "formulacore/builtins.h"
#include "formulacore/catalogue.h"
#include "formulacore/codecheck.h"
#include "formulacore/codeunit.h"
#include "formulacore/inputs.h"
#include "formulacore/opcodes.h"
#include "formulacore/runcontext.h"

namespace {

struct GrammarCounts {
  int terminals = -1;
  int conflicts = 0;
};

GrammarCounts ReadReport(const char* path) {
  GrammarCounts counts;
  std::ifstream report(path);
  std::string line;
  bool nonterminals = false;
  while (std::getline(report, line)) {
    int number = 0, state = 0;
    char name[128];
    if (line.rfind("Nonterminals, with rules", 0) == 0)
      nonterminals = true;
    if (sscanf(line.c_str(), "State %d conflicts", &state) == 1 &&
        line.find("conflicts") != std::string::npos)
      ++counts.conflicts;
    if (nonterminals && sscanf(line.c_str(), "    %127s (%d)", name, &number) == 2 &&
        std::string(name) == "$accept")
      counts.terminals = number;
  }
  return counts;
}

TEST(InputGrammars, ReportsHaveTheirTerminalsAndNoConflicts) {
  GrammarCounts other = ReadReport(FORMULA_OTHER_INPUT_REPORT);
  GrammarCounts q = ReadReport(FORMULA_Q_INPUT_REPORT);
  EXPECT_EQ(100, other.terminals);
  EXPECT_EQ(0, other.conflicts);
  EXPECT_EQ(86, q.terminals);
  EXPECT_EQ(0, q.conflicts);
}

// One emitted record; a numeric constant shows its value in `number`.
struct Code {
  int opcode;
  int kind;
  int dataSet;
  int a;
  int b;
  double number;
};

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetFormulaLanguage(0);
    InitInputParseContext(&context, &messages);
  }
  void TearDown() override {
    FreeInputParseContext(&context);
    FreeErrorInfoList(&messages);
  }

  int Compile(const char* text, char selector = 'O', uint32_t type = 4, uint8_t mode = 0) {
    ClearErrorInfoList(&messages);
    ResetInputEvaluation(&context);
    return CompileInputDefault(&context, selector, mode, type, text);
  }
  std::vector<Code> Codes() const {
    std::vector<Code> out;
    for (int i = 0; i < context.output.length; ++i) {
      const CompiledCode& c = context.output.codes[i];
      Code code = {c.opcode, c.operandKind, c.dataSet, c.a, c.b, 0};
      if (c.operandKind == 2) {
        uint64_t bits = uint64_t(uint32_t(c.a)) | uint64_t(uint32_t(c.b)) << 32;
        memcpy(&code.number, &bits, sizeof bits);
      }
      out.push_back(code);
    }
    return out;
  }
  std::vector<int> Opcodes() const {
    std::vector<int> out;
    for (const Code& code : Codes())
      out.push_back(code.opcode);
    return out;
  }
  // "line:column:kind text" of each message.
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (int i = 0; i < messages.count; ++i) {
      const ErrorInfo& m = messages.records[i];
      out.push_back(std::to_string(m.line) + ":" + std::to_string(m.column) + ":" +
                    std::to_string(m.kind) + " " + m.text);
    }
    return out;
  }
  std::string First() const { return messages.count ? Messages()[0] : std::string(); }
  static std::string Text(int n) { return GetLangMessage(n); }
  static std::string Text(int n, int value) {
    char buffer[512];
    snprintf(buffer, sizeof buffer, GetLangMessage(n), value);
    return buffer;
  }
  static std::string Text(int n, const char* value) {
    char buffer[512];
    snprintf(buffer, sizeof buffer, GetLangMessage(n), value);
    return buffer;
  }

  ErrorInfoList messages = {};
  InputParseContext context;
};

TEST_F(InputTest, ConstantsCompileToOneNodeAndTheTypeIsChecked) {
  EXPECT_EQ(0, Compile("5"));
  ASSERT_EQ(1u, Codes().size());
  EXPECT_EQ(XA_CDOP_CONST_NUM, Codes()[0].opcode);
  EXPECT_EQ(5.0, Codes()[0].number);
  for (int word : context.dataUsage)
    EXPECT_EQ(0, word);
  // A number for a true/false input: message 1 at the number, the code is still emitted,
  // and the evaluator sees the error.
  EXPECT_EQ(9, Compile("5", 'O', 2));
  EXPECT_EQ("1:1:0 " + Text(1), First());
  EXPECT_EQ(1u, Codes().size());

  struct Case {
    const char* text;
    char selector;
    uint32_t type;
    int opcode;
    double number;
  } cases[] = {
      {"True", 'O', 2, XA_CDOP_CONST_BOOL, 0}, {"\"abc\"", 'O', 8, XA_CDOP_CONST_STR, 0},
      {"DarkBrown", 'O', 4, XA_CDOP_CONST_NUM, 3358812}, {"Default", 'O', 4, XA_CDOP_CONST_NUM, -1},
      {"LYellow", 'Q', 4, XA_CDOP_CONST_NUM, 32896}, {"BWhite", 'Q', 4, XA_CDOP_CONST_NUM, 8421504},
      {"14", 'Q', 4, XA_CDOP_CONST_NUM, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(0, Compile(c.text, c.selector, c.type));
    ASSERT_EQ(1u, Codes().size());
    EXPECT_EQ(c.opcode, Codes()[0].opcode);
    if (c.opcode == XA_CDOP_CONST_NUM) {
      EXPECT_EQ(c.number, Codes()[0].number);
    } else if (c.opcode == XA_CDOP_CONST_STR) {
      EXPECT_STREQ("abc", context.pool.data + Codes()[0].a);
    }
  }
}

TEST_F(InputTest, PriceDataAndBarShiftsOfDialectOther) {
  for (const char* text : {"Close[1]", "Close 1 Bar Ago"}) {
    SCOPED_TRACE(text);
    ASSERT_EQ(0, Compile(text));
    auto codes = Codes();
    ASSERT_EQ(2u, codes.size());
    EXPECT_EQ(XA_CDOP_CONST_NUM, codes[0].opcode);
    EXPECT_EQ(1.0, codes[0].number);
    EXPECT_EQ(XA_CDOP_EXTDATA_HST, codes[1].opcode);
    EXPECT_EQ(12, codes[1].kind);
    EXPECT_EQ(8, codes[1].b);
    EXPECT_EQ(1, context.dataUsage[0]);
    EXPECT_EQ(256, context.dataUsage[1]);
    EXPECT_EQ(256, context.dataUsage[2]);
  }
  ASSERT_EQ(0, Compile("Close Tomorrow"));
  ASSERT_EQ(2u, Codes().size());
  EXPECT_EQ(-1.0, Codes()[0].number);
  ASSERT_EQ(0, Compile("Close"));
  EXPECT_EQ(std::vector<int>{XA_CDOP_EXTDATA}, Opcodes());
}

TEST_F(InputTest, DataNumbersQualifyTheirExpression) {
  ASSERT_EQ(0, Compile("Close Data2"));
  ASSERT_EQ(1u, Codes().size());
  EXPECT_EQ(2, Codes()[0].dataSet);
  EXPECT_EQ(2, Codes()[0].a);
  EXPECT_EQ(2, context.dataUsage[0]);
  EXPECT_EQ(256 | 0x100000, context.dataUsage[3]);
  EXPECT_EQ(0, context.dataUsage[1]);

  ASSERT_EQ(0, Compile("Close Data1"));
  EXPECT_EQ(0, Codes()[0].dataSet);
  EXPECT_EQ(256 | 0x100000, context.dataUsage[1]);

  ASSERT_EQ(0, Compile("5 Data2"));
  EXPECT_EQ("1:3:1 " + Text(14), First());
  for (int word : context.dataUsage)
    EXPECT_EQ(0, word);

  // Dialect Q writes the data number as a call.
  ASSERT_EQ(0, Compile("Data2(\"Close\")", 'Q'));
  ASSERT_EQ(1u, Codes().size());
  EXPECT_EQ(XA_CDOP_EXTDATA, Codes()[0].opcode);
  EXPECT_EQ(8, Codes()[0].b);
  EXPECT_EQ(2, Codes()[0].dataSet);
  EXPECT_EQ(2, Codes()[0].a);
  EXPECT_EQ(256 | 0x100000, context.dataUsage[3]);
  EXPECT_EQ(9, Compile("Data2(\"Foo\")", 'Q'));
  EXPECT_EQ("1:7:0 " + Text(15), First());
  ASSERT_EQ(0, Compile("Data1(Close)", 'Q'));
  EXPECT_EQ(0, Codes()[0].dataSet);
  ASSERT_EQ(0, Compile("Data2(5)", 'Q'));
  EXPECT_EQ("1:1:1 " + Text(13), First());
}

TEST_F(InputTest, ComputedHistoryUsesATemporarySeries) {
  ASSERT_EQ(0, Compile("(Close + Open)[2]"));
  EXPECT_EQ((std::vector<int>{XA_CDOP_EXTDATA, XA_CDOP_EXTDATA, XA_CDOP_ADD_NUM,
                              XA_CDOP_STORE_NUM, XA_CDOP_POP_NUM, XA_CDOP_CONST_NUM,
                              XA_CDOP_LOAD_NUM_HST}),
            Opcodes());
  auto codes = Codes();
  EXPECT_EQ(7, codes[3].kind);
  EXPECT_EQ(0, codes[3].a);
  EXPECT_EQ(0x704, codes[3].b);
  EXPECT_EQ(0x704, codes[6].b);
  EXPECT_EQ(1, context.tempSeriesCounter);

  ASSERT_EQ(0, Compile("(5)[2]"));
  EXPECT_EQ(std::vector<int>{XA_CDOP_CONST_NUM}, Opcodes());
  EXPECT_EQ(1, messages.warnings);
  EXPECT_NE(std::string::npos, First().find(Text(12)));
}

TEST_F(InputTest, NamesAndCallsOfLibraryBuiltins) {
  ASSERT_EQ(0, Compile("Iff(Close > Open, 1, 0)"));
  auto ops = Opcodes();
  EXPECT_EQ(XA_CDOP_INTFUNC, ops.back());
  for (int op : ops) {
    EXPECT_NE(XA_CDOP_JUMP, op);
    EXPECT_NE(XA_CDOP_JUMP_FALSE, op);
  }
  EXPECT_EQ(1, Codes().back().a);

  // A series argument goes through a temporary series; the call takes its data set.
  ASSERT_EQ(0, Compile("MA(Close, 20)")) << First();
  EXPECT_EQ((std::vector<int>{XA_CDOP_EXTDATA, XA_CDOP_STORE_NUM_POP, XA_CDOP_LOAD_ADDR_INFNC,
                              XA_CDOP_CONST_NUM, XA_CDOP_INTFUNC}),
            Opcodes());
  EXPECT_EQ(0xB04, Codes()[1].b);
  EXPECT_EQ(0, Codes()[4].dataSet);
  // A variable count gets its argument count.
  ASSERT_EQ(0, Compile("MaxList(Close)"));
  EXPECT_EQ((std::vector<int>{XA_CDOP_EXTDATA, XA_CDOP_CONST_INT_CTRL, XA_CDOP_INTFUNC}),
            Opcodes());
  EXPECT_EQ(1, Codes()[1].a);

  EXPECT_EQ(9, Compile("Abs"));
  EXPECT_EQ("1:1:0 " + Text(22, 1), First());

  EXPECT_EQ(9, Compile("Foo(Close, 1)"));
  EXPECT_EQ("1:1:0 " + Text(60, "Foo"), First());
  EXPECT_EQ(0u, Codes().size());

  // Every index beyond the tenth.
  std::string indexes = "Abs[1,2,3,4,5,6,7,8,9,10,11]";
  EXPECT_EQ(9, Compile(indexes.c_str()));
  bool found52 = false;
  for (const std::string& m : Messages())
    found52 |= m.find(Text(52, 10)) != std::string::npos;
  EXPECT_TRUE(found52);

  std::string call = "MaxList(1";
  for (int i = 1; i < 257; ++i)
    call += ",1";
  call += ")";
  Compile(call.c_str());
  bool found54 = false;
  for (const std::string& m : Messages())
    found54 |= m.find(Text(54, 256)) != std::string::npos;
  EXPECT_TRUE(found54);
}

TEST_F(InputTest, DialectQOperatorsConvertAndCheck) {
  ASSERT_EQ(0, Compile("5 && True", 'Q', 2));
  EXPECT_EQ((std::vector<int>{XA_CDOP_CONST_NUM, XA_CDOP_NUMTOBOOL, XA_CDOP_CONST_BOOL,
                              XA_CDOP_AND}),
            Opcodes());
  EXPECT_EQ(9, Compile("\"a\" || True", 'Q', 2));
  EXPECT_EQ("1:1:0 " + Text(4), First());
  for (const char* text : {"True == 1", "1 != True"}) {
    SCOPED_TRACE(text);
    ASSERT_EQ(0, Compile(text, 'Q', 2));
    int op = Opcodes().back();
    EXPECT_TRUE(op == XA_CDOP_EQ_BOOL || op == XA_CDOP_NEQ_BOOL);
    EXPECT_EQ(0, messages.count);
  }
  EXPECT_EQ(9, Compile("\"a\" == 1", 'Q', 2));
  EXPECT_EQ("1:5:0 " + Text(8), First());

  ASSERT_EQ(0, Compile("CrossUp(Close, Open)", 'Q', 2));
  EXPECT_EQ((std::vector<int>{XA_CDOP_EXTDATA, XA_CDOP_EXTDATA, XA_CDOP_CROSS_OVER}), Opcodes());
  EXPECT_EQ(9, Compile("CrossDown(Close, \"a\")", 'Q', 2));
  EXPECT_EQ("1:18:0 " + Text(2), First());

  ASSERT_EQ(0, Compile("BigPointValue", 'Q'));
  ASSERT_EQ(1u, Codes().size());
  EXPECT_EQ(171, Codes()[0].opcode);
  EXPECT_EQ(0, Codes()[0].dataSet);
  ASSERT_EQ(0, Compile("BigPointValue"));
  EXPECT_EQ(100, Codes()[0].dataSet);  // dialect Other leaves it open
}

TEST_F(InputTest, CrossesOfOneEvaluationHaveDistinctStates) {
  ResetInputEvaluation(&context);
  ClearErrorInfoList(&messages);
  ASSERT_EQ(0, CompileInputDefault(&context, 'O', 0, 2, "Close Cross Over Open"));
  ASSERT_EQ(0, CompileInputDefault(&context, 'O', 0, 2, "Close Cross Open"));
  auto codes = Codes();
  ASSERT_EQ(6u, codes.size());
  EXPECT_EQ(XA_CDOP_CROSS_OVER, codes[2].opcode);
  EXPECT_EQ(0, codes[2].a);
  EXPECT_EQ(XA_CDOP_CROSS, codes[5].opcode);
  EXPECT_EQ(1, codes[5].a);
}

TEST_F(InputTest, BadTextsEndTheParse) {
  struct Case {
    const char* text;
    char selector;
    uint32_t type;
    int result;
  } cases[] = {
      {"", 'O', 4, 22},          {"5", 'O', 0x20, 22},     {"Close +", 'O', 4, 9},
      {"Close Data2", 'Q', 4, 9}, {"Close 1 Bar Ago", 'Q', 4, 9}, {"- -5", 'O', 4, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.result, Compile(c.text, c.selector, c.type));
    EXPECT_EQ(1, messages.errors);
    EXPECT_EQ(0, context.output.length);
  }
  Compile("");
  EXPECT_EQ("0:1:0 " + Text(144), First());
  Compile("5", 'O', 0x20);
  EXPECT_EQ("0:1:0 " + Text(132), First());
  Compile("Close +");
  EXPECT_EQ(0u, First().find("1:8:0 "));

  std::string deep(2100, '(');
  deep += "1";
  deep += std::string(2100, ')');
  EXPECT_EQ(9, Compile(deep.c_str()));
  EXPECT_NE(std::string::npos, First().find("memory exhausted"));
}

// Linking and binding against a run context.
class InputEvalTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    InitRunContext(&run);
    ResetInputEvaluation(&context);
    ClearErrorInfoList(&messages);
  }
  void TearDown() override {
    FreeRunContext(&run);
    InputTest::TearDown();
  }
  // Closes the code with HALT and numbers it, as the evaluator does.
  int Build() {
    CompiledCode halt = {};
    halt.opcode = XA_CDOP_HALT;
    EXPECT_EQ(0, AppendCompiledCode(&context.output, halt));
    for (int32_t i = 0; i < context.output.length; ++i)
      context.output.codes[i].sequence = i;
    return BuildInputEvalUnit(&context, &run);
  }
  CodeUnit* LoadFunction(const char* name, std::vector<UnitInput> arguments) {
    CodeUnit* unit = NewCodeUnit(&run.units);
    unit->mode = kModeFunction;
    unit->name = name;
    unit->typeFlags = 4;
    unit->inputCount = int32_t(arguments.size());
    unit->inputs = static_cast<UnitInput*>(calloc(arguments.size() + 1, sizeof(UnitInput)));
    for (size_t i = 0; i < arguments.size(); ++i)
      unit->inputs[i] = arguments[i];
    unit->dataCount = 2;
    unit->dataMasks[2] = 0x100;
    return unit;
  }
  RunContext run;
};

TEST_F(InputEvalTest, CalledFunctionsMustMatchTheLoadedUnit) {
  int32_t types[] = {4, 2};
  int32_t dimensions[] = {0, 0};
  UnitFunction entry = {"MyFn", 4, 1, types, dimensions, nullptr};
  errno = 0;
  EXPECT_EQ(nullptr, LinkUserFunctionRef(&run, &entry));
  EXPECT_EQ(EINVAL, errno);
  ASSERT_EQ(1, run.messages.count);
  EXPECT_EQ(Text(146, "MyFn"), run.messages.records[0].text);

  // Recompiled with one argument more than the caller knows.
  LoadFunction("myfn", {{"a", 4, "", 0}, {"b", 2, "", 0}});
  EXPECT_EQ(nullptr, LinkUserFunctionRef(&run, &entry));
  EXPECT_EQ(EBADF, errno);
  EXPECT_EQ(Text(145, "MyFn"), run.messages.records[1].text);

  entry.argCount = 2;
  CodeUnit* unit = LinkUserFunctionRef(&run, &entry);
  ASSERT_NE(nullptr, unit);
  EXPECT_EQ(unit, entry.linked);
  EXPECT_EQ(2, run.dataCount);
  EXPECT_EQ(0x100, run.dataMasks[2]);
  EXPECT_EQ(unit, LinkUserFunctionRef(&run, &entry));  // a linked entry keeps its unit

  // A call record of the input code gets a run unit prepared for the linked function.
  CompiledCode call = {};
  call.opcode = XA_CDOP_EXTFUNC;
  call.operandKind = 11;
  call.dataSet = 2;
  call.refA = &entry;
  ASSERT_EQ(0, AppendCompiledCode(&context.output, call));
  ASSERT_EQ(0, Build());
  ASSERT_EQ(1, run.runUnits.count);
  auto* runUnit = static_cast<RunUnit*>(run.runUnits.items[0]);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(runUnit), run.inputs.bindings[0]);
  EXPECT_EQ(unit, runUnit->unit);
  EXPECT_EQ(2, runUnit->dataSet);
}

TEST_F(InputEvalTest, BindingsFollowTheRecords) {
  ASSERT_EQ(0, CompileInputDefault(&context, 'O', 0, 2, "Close Cross Over Open"));
  ASSERT_EQ(0, CompileInputDefault(&context, 'Q', 0, 2, "CrossDown(High, Low)"));
  ASSERT_EQ(0, CompileInputDefault(&context, 'O', 0, 4, "(Close + Open)[2]"));
  ASSERT_EQ(0, CompileInputDefault(&context, 'O', 0, 4, "Abs(Close Data3)"));
  ASSERT_EQ(0, CompileInputDefault(&context, 'O', 0, 8, "\"text\""));
  // A guard pair, as a statement parser writes one.
  CompiledCode begin = {};
  begin.opcode = XA_CDOP_CRAZY_FNCCALL_BEGIN;
  begin.operandKind = 21;
  ASSERT_EQ(0, AppendCompiledCode(&context.output, begin));
  context.guardCounter = 1;
  ASSERT_EQ(0, Build());

  const InputEvalState& state = run.inputs;
  ASSERT_EQ(context.output.length, state.codeCount);
  ASSERT_EQ(2, state.crossCount);
  EXPECT_NE(state.crossStates[0], state.crossStates[1]);
  ASSERT_EQ(1, state.temporaryCount);
  EXPECT_EQ(uint32_t(0x2000 | 0x704), state.temporaries[0]->flags);
  ASSERT_NE(nullptr, state.temporaries[0]->history);
  EXPECT_TRUE(std::isnan(static_cast<NumHistory*>(state.temporaries[0]->history)->window[0]));
  ASSERT_EQ(1, state.guardCount);
  EXPECT_EQ(0, state.guardNumbers[0]);
  EXPECT_EQ(context.output.length - 2, state.guardSlots[0]);

  int crosses = 0;
  for (int32_t i = 0; i < context.output.length; ++i) {
    const CompiledCode& record = context.output.codes[i];
    uintptr_t slot = state.bindings[record.sequence];
    SCOPED_TRACE(i);
    switch (record.operandKind) {
      case 16:
        EXPECT_EQ(reinterpret_cast<uintptr_t>(state.crossStates[crosses++]), slot);
        break;
      case 7:
        EXPECT_EQ(reinterpret_cast<uintptr_t>(state.temporaries[0]), slot);
        break;
      case 12:
        EXPECT_EQ(reinterpret_cast<uintptr_t>(&run.dataSets[record.a]), slot);
        break;
      case 3:
        EXPECT_STREQ("text", reinterpret_cast<const char*>(slot));
        break;
      case 10: {
        auto* cell = reinterpret_cast<ValueCell*>(slot);
        EXPECT_STREQ("Abs", cell->builtin->name);
        EXPECT_EQ(&run, cell->run);
        EXPECT_EQ(0, cell->dataSet);
        break;
      }
      default:
        break;
    }
  }
  EXPECT_EQ(2, crosses);
}

}  // namespace

namespace {

// Rules of a bison report: number -> "lhs: rhs".
std::vector<std::string> ReportRules(const char* path) {
  std::ifstream report(path);
  std::vector<std::string> rules;
  std::string line, lhs;
  bool grammar = false;
  while (std::getline(report, line)) {
    if (line == "Grammar")
      grammar = true;
    else if (grammar && line.rfind("Terminals", 0) == 0)
      break;
    int number = 0;
    if (!grammar || sscanf(line.c_str(), "%d", &number) != 1)
      continue;
    std::string text = line.substr(line.find_first_not_of(" 0123456789"));
    if (text[0] != '|')
      lhs = text.substr(0, text.find(':'));
    if (int(rules.size()) <= number)
      rules.resize(number + 1);
    rules[number] = lhs + ":" + text.substr(text.find_first_of(":|") + 1);
  }
  return rules;
}

std::vector<std::vector<bool>> g_inputRulesReduced(2);
void NoteInputRule(int dialect, int rule) {
  auto& reduced = g_inputRulesReduced[dialect];
  if (int(reduced.size()) <= rule)
    reduced.resize(rule + 1);
  reduced[rule] = true;
}

// Texts that reduce every rule of the two grammars but those of Iff.
const char* const kOtherCorpus[] = {
    "1 > 0 Or True And False", "1 = 2", "1 <> 2", "\"a\" > \"b\"", "1 >= 2", "1 < 2", "1 <= 2",
    "Close Cross Open", "Close Cross Over Open", "Close Cross Above Open", "Close Cross Up Open",
    "Close Cross Under Open", "Close Cross Below Open", "Close Cross Down Open",
    "1 + 2 - 3 * 4 / 5 % 6 ^ 7", "-Close", "!True", "Close Data2", "Close Tick Point",
    "\"s\" + NewLine", "Default + Black + Blue + Cyan + Green + Magenta + Red + Yellow + White",
    "DarkBlue + DarkCyan + DarkGreen + DarkMagenta + DarkRed + DarkBrown + DarkGray + LightGray",
    "CurrentBar + MaxBarsBack + GlobalBarIndex + BarIndex + DataCompression + BarInterval",
    "BigPointValue + PointValue + PriceScale + DeliveryMonth + DeliveryYear + ExpirationDate",
    "(Close + 1)[1]", "(Close)",
    "Index + SDate + STime + Date + Time + Close + Open + High + Low + Volume + Money",
    "OpenInterest + Bids + Asks + Ticks + DownTicks + UpTicks + DownVol + UpVol + BasePrice",
    "BDate", "NaN", "NaN This Bar", "NaN Today", "NaN Next Day", "NaN Tomorrow", "NaN 1 Bar Ago",
    "NaN[1]", "NaN[1, 2]", "NaN[1][2]", "NaN[1] Today", "Abs(1)[1]", "CurrentDate()",
    "MaxList(1, 2, 3)",
};
const char* const kQCorpus[] = {
    "1 > 0 || True && False", "1 == 2", "1 != 2", "\"a\" > \"b\"", "1 >= 2", "1 < 2", "1 <= 2",
    "CrossUp(Close, Open)", "CrossDown(Close, Open)", "1 + 2 - 3 * 4 / 5 % 6 ^ 7", "-Close",
    "!True", "Data2(\"Close\")", "Data2(Close + 1)", "\"s\"",
    "DEF + Black + Blue + Cyan + Green + Magenta + Red + Yellow + White",
    "LBlue + LCyan + LGreen + LMagenta + Pink + LYellow + Gray + BWhite",
    "CurrentBar + MaxBarsBack + GlobalBarIndex + BarIndex + DataCompress + BarInterval",
    "BigPointValue + PointValue + PriceScale + DeliveryMonth + DeliveryYear + ExpirationDate",
    "(Close + 1)[1]", "(Close)",
    "Index + SDate + STime + Date + Time + Close + Open + High + Low + Volume + Money",
    "OI + Bids + Asks + Ticks + DownTicks + UpTicks + DownVol + UpVol + BasePrice",
    "BDate", "Close[1]", "NaN", "NaN[1]", "NaN[1, 2]", "NaN[1][2]", "Abs(1)[1]",
    "CurrentDate()", "MaxList(1, 2, 3)",
};

// The code of a clean compile as a unit of its own, for the code check: it leaves its one
// value on the stack, as a function's code leaves its result.
int CheckInputCode(const InputParseContext& context, uint32_t type) {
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
  unit.mode = kModeFunction;
  unit.typeFlags = type;
  unit.name = "Inputs";
  unit.codes = codes.data();
  unit.codeCount = int32_t(codes.size());
  unit.variables = temporaries.data();
  unit.variableCount = context.tempSeriesCounter;
  unit.crossSlots = context.crossCounter;
  unit.pool = context.pool.data;
  unit.poolSize = context.pool.used;
  CodeCheckFailure failure = {};
  int rc = CheckUnitCode(&unit, &failure);
  if (rc)
    ADD_FAILURE() << failure.record << ": " << failure.reason;
  return rc;
}

TEST(InputCorpus, ReducesEveryRuleAndItsCodePassesTheCheck) {
  SetFormulaLanguage(0);
  SetInputRuleHook(NoteInputRule);
  struct Dialect {
    char selector;
    const char* const* texts;
    size_t count;
    const char* report;
  } dialects[] = {
      {'O', kOtherCorpus, sizeof kOtherCorpus / sizeof *kOtherCorpus, FORMULA_OTHER_INPUT_REPORT},
      {'Q', kQCorpus, sizeof kQCorpus / sizeof *kQCorpus, FORMULA_Q_INPUT_REPORT},
  };
  for (int d = 0; d < 2; ++d) {
    const Dialect& dialect = dialects[d];
    int clean = 0;
    for (size_t i = 0; i < dialect.count; ++i) {
      SCOPED_TRACE(dialect.texts[i]);
      ErrorInfoList messages = {};
      InputParseContext context;
      InitInputParseContext(&context, &messages);
      for (uint32_t type : {4u, 2u, 8u}) {
        ClearErrorInfoList(&messages);
        ResetInputEvaluation(&context);
        if (CompileInputDefault(&context, dialect.selector, 0, type, dialect.texts[i]) == 0) {
          ++clean;
          EXPECT_EQ(0, CheckInputCode(context, type));
          break;
        }
      }
      FreeInputParseContext(&context);
      FreeErrorInfoList(&messages);
    }
    EXPECT_GE(clean, int(dialect.count) - 3);
    std::vector<std::string> rules = ReportRules(dialect.report);
    ASSERT_GT(rules.size(), 50u);
    std::vector<bool>& reduced = g_inputRulesReduced[d];
    reduced.resize(rules.size());
    std::string missing;
    for (size_t rule = 1; rule < rules.size(); ++rule) {
      // Iff is scanned as a name: its productions are never reduced, nor in dialect Other
      // the one primary that only leads to them.
      const std::string& text = rules[rule];
      bool iff = text.find("iff") != std::string::npos ||
                 (d == 0 && text == "primary: special_functions");
      if (!reduced[rule] && !iff)
        missing += " " + std::to_string(rule) + ":" + text;
    }
    EXPECT_EQ("", missing) << dialect.selector;
  }
  SetInputRuleHook(nullptr);
}

}  // namespace

namespace {

int g_inputAllocations = 0;
int g_inputFailAt = 0;
bool InputFailNth(size_t) { return ++g_inputAllocations == g_inputFailAt; }

TEST_F(InputTest, SyntaxErrorsNameTheirTokens) {
  // After an operator too many tokens could follow to list them.
  Compile("Close +");
  EXPECT_EQ("1:8:0 syntax Error, Wrong token:`<File End>`", First());
  Compile("Close Data2", 'Q');
  EXPECT_EQ("1:7:0 syntax Error, Wrong token:`Data Number`, able to get here:`<File End>`",
            First());
  Compile("Close Cross Over )");
  EXPECT_EQ(0u, First().find("1:18:0 syntax Error, Wrong token:`)`"));
}

// Every allocation of a compile may fail: the call answers an error and leaves no code.
TEST_F(InputTest, EveryAllocationFailureEndsTheCompileCleanly) {
  const char* texts[] = {"MA(Close, 20) + (Close + Open)[1]", "\"abc\" + \"d\""};
  for (const char* text : texts) {
    for (g_inputFailAt = 1; g_inputFailAt < 400; ++g_inputFailAt) {
      SCOPED_TRACE(g_inputFailAt);
      FreeInputParseContext(&context);
      ClearErrorInfoList(&messages);
      g_inputAllocations = 0;
      SetFcAllocFailHook(InputFailNth);
      int rc = CompileInputDefault(&context, 'O', 0, text[0] == '"' ? 8 : 4, text);
      SetFcAllocFailHook(nullptr);
      if (g_inputAllocations < g_inputFailAt) {
        EXPECT_EQ(0, rc);
        break;
      }
      EXPECT_NE(0, rc);
      EXPECT_EQ(0, context.output.length);
    }
    EXPECT_LT(g_inputFailAt, 400);
    EXPECT_GT(g_inputFailAt, 5);
  }
}

}  // namespace

namespace {

TEST(RunUnits, PrepareAndBindAUnitsOwnOperands) {
  RunContext run;
  InitRunContext(&run);
  UnitVariable variables[2] = {};
  variables[0].typeFlags = 2;
  variables[1].typeFlags = 8;
  const char pool[] = "ab\0cd";
  UnitCode codes[] = {{XA_CDOP_CONST_STR, 3, 100, 3, 0, 0},
                      {XA_CDOP_LOAD_STR_HST, 7, 100, 1, 0, 1},
                      {XA_CDOP_EXTDATA, 12, 2, 2, 8, 2},
                      {XA_CDOP_HALT, 0, 100, 0, 0, 3}};
  CodeUnit unit = {};
  unit.variables = variables;
  unit.variableCount = 2;
  unit.codes = codes;
  unit.codeCount = 4;
  unit.pool = pool;
  unit.poolSize = int32_t(sizeof pool);
  RunUnit* runUnit = NewRunUnit(&run.runUnits);
  ASSERT_EQ(0, PrepareRunUnit(&run, &unit, runUnit, 2));
  EXPECT_EQ(&unit, runUnit->unit);
  ASSERT_EQ(2, run.variables.count);
  EXPECT_EQ(1, run.boolHistories.count);
  EXPECT_EQ(1, run.strHistories.count);
  EXPECT_EQ(run.strHistories.items[0], runUnit->variables[1]->history);
  EXPECT_EQ(2, runUnit->variables[0]->dataSet);
  ASSERT_EQ(0, BindRunUnitOperands(&run, &unit, runUnit, 2));
  EXPECT_STREQ("cd", reinterpret_cast<const char*>(runUnit->bindings[0]));
  EXPECT_EQ(reinterpret_cast<uintptr_t>(runUnit->variables[1]), runUnit->bindings[1]);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(&run.dataSets[2]), runUnit->bindings[2]);
  EXPECT_EQ(0u, runUnit->bindings[3]);
  FreeRunContext(&run);
}

}  // namespace
