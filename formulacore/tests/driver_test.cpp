// The compile driver around a stand-in statement parser, with user functions from memory.
#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <cstring>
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

// Takes its argument by value, so the loop edits a private copy. The cast to unsigned char is
// needed because tolower is undefined for negative char values.
std::string Lower(std::string text) {
  for (char& c : text)
    c = char(tolower(static_cast<unsigned char>(c)));
  return text;
}

// Function texts by name, found without regard to case; counts what it was asked for.
class MemoryFunctions : public UserFunctionSource {
 public:
  void Add(const std::string& name, const std::string& text, char selector = 'Q',
           char returnType = 'N') {
    // The lowered name is the key, so adding "F" and then "f" leaves one entry, holding the second
    // text.
    entries_[Lower(name)] = Entry{text, selector, returnType};
  }
  // Uses find rather than operator[], which would insert an entry and could not run in a const
  // method. A name that was not asked for gives 0.
  int Asked(const std::string& name) const {
    auto found = asked_.find(Lower(name));
    return found == asked_.end() ? 0 : found->second;
  }
  // The count goes up before the lookup, so a request for an unknown name is counted too. For such
  // a name the result is an empty string, and *selector and *returnType keep what the caller put
  // there.
  std::string GetUserFunctionBody(const char* name, char* selector,
                                  char* returnType) const override {
    ++asked_[Lower(name)];
    auto found = entries_.find(Lower(name));
    if (found == entries_.end())
      return std::string();
    *selector = found->second.selector;
    *returnType = found->second.returnType;
    return found->second.text;
  }

 private:
  struct Entry {
    std::string text;
    char selector;
    char returnType;
  };
  std::map<std::string, Entry> entries_;
  // Mutable because the lookup is const in the interface but still has to record the request.
  mutable std::map<std::string, int> asked_;
};

// Both counters are global and the CompileRun constructor zeroes them, so creating a second
// CompileRun inside a test discards the counts of the first.
int g_otherParses = 0;
int g_qParses = 0;

// Stand-in statement parser: each line of the text is one command.
//   call NAME   asks the driver for the user function NAME and calls it
//   assign      assigns the function's own name
//   error       records an error at the line
//   fail        fails without a message; nomem fails with errno 12
int StandInParser(int, ParseContext* context) {
  // Remembered so that the parser can check, after a nested compile, that its own scanner buffer
  // is the current one again.
  ScanBuffer* active = CurrentScanBuffer(context->lex);
  if (!active)
    return 1;
  std::istringstream text(context->source);
  std::string line;
  for (int number = 1; std::getline(text, line); ++number) {
    std::istringstream words(line);
    std::string command, name;
    words >> command >> name;
    if (command == "call") {
      uint8_t recursion = 0;
      // Cleared first because a null result has two meanings: with errno set it is a system
      // failure, with errno still 0 the function is undeclared.
      errno = 0;
      UserFunctionRef* ref = ResolveUserFunction(context, name.c_str(), number, 1, &recursion);
      // Resolving a name can compile that function through this same parser, with a scanner buffer
      // of its own. If the outer buffer did not come back, the rest of the outer text would be
      // read from the wrong place.
      if (CurrentScanBuffer(context->lex) != active)
        AddErrorInfoAt(context->messages, number, 1, 0, "scanner buffer lost");
      // Checked before the null test so that recursion gets its own message. The loop then goes
      // on, so later lines can still add their errors.
      if (recursion) {
        AddErrorInfoAt(context->messages, number, 1, 0, "recursion: %s", name.c_str());
      } else if (!ref) {
        // Returned at once with no message added here; the undeclared message below is kept for
        // the case where nothing but the name is at fault.
        if (errno)
          return errno;
        AddErrorInfoAt(context->messages, number, 1, 0, GetLangMessage(60), name.c_str());
      } else {
        // The call hangs as the single child of a skip node. The second node is requested only if
        // the first was obtained, so the one test on call covers both allocations.
        CodeNode* head = NewCodeNode(&context->nodes);
        CodeNode* call = head ? NewCodeNode(&context->nodes) : nullptr;
        if (!call)
          return errno;
        head->opcode = XA_CDOP_SKIP;
        head->first = head->last = call;
        head->count = 1;
        call->opcode = XA_CDOP_EXTFUNC;
        call->operandKind = 11;
        call->operandA.record = ref;
        call->operandB.value = ref->dataCount;
        if (FlattenCodeNodes(&context->code3, head, context->mode == kModeFunction) < 0)
          return errno;
      }
    } else if (command == "assign" && context->functionSymbol) {
      // Without a function symbol the command has no effect, which is why a formula may contain
      // it. A function whose text assigns nothing is refused, as the "no return value" case
      // expects.
      ++context->functionSymbol->ownAssignments;
    } else if (command == "error") {
      AddErrorInfoAt(context->messages, number, 1, 0, "bad statement");
    } else if (command == "fail") {
      // With errno at 0 the parser's 1 carries no reason, and the driver is expected to fall back
      // to EINVAL.
      errno = 0;
      return 1;
    } else if (command == "nomem") {
      errno = ENOMEM;
      return 1;
    }
  }
  // Errors are gathered over the whole text before giving up, and FinishCompile runs only on a
  // text without any. It may record errors itself, hence the second look at the count after it.
  if (context->messages->errors > 0)
    return 1;
  int rc = FinishCompile(context);
  return context->messages->errors > 0 ? 1 : rc;
}

int QParser(int unused, ParseContext* context) {
  ++g_qParses;
  return StandInParser(unused, context);
}

int OtherParser(int unused, ParseContext* context) {
  ++g_otherParses;
  return StandInParser(unused, context);
}

struct CompileRun {
  CompileRun() {
    // The context member has no initializer, so it is initialized first and the pointers are set
    // on top of that.
    InitCompileContext(&context);
    context.references = &references;
    context.units = &units;
    context.functionStack = &stack;
    context.messages = &messages;
    context.output = &output;
    context.functionSource = &functions;
    SetStatementParser(DialectQ, QParser);
    SetStatementParser(DialectOther, OtherParser);
    g_qParses = g_otherParses = 0;
  }
  ~CompileRun() {
    SetStatementParser(DialectQ, nullptr);
    SetStatementParser(DialectOther, nullptr);
    FreeCompileBuffers(&context);
    // The units are freed one by one while the list can still be read; the list itself goes after
    // them.
    for (int32_t i = 0; i < units.count; ++i)
      FreeCodeUnit(static_cast<CodeUnit*>(units.items[i]));
    FreePtrList(&units);
    FreePtrList(&references);
    FreePtrList(&stack);
    FreeErrorInfoList(&messages);
    FreeByteBuffer(&output);
  }
  // Compiles and builds the formula's unit, as the runtime does.
  int Run(const char* text, uint8_t mode = kModeIndicator, const char* name = "Main",
          char selector = 'Q') {
    // The build step runs only after a successful compile. It signals failure by a null result
    // with the reason in errno, which becomes the return value here, so a test sees one error code
    // for both steps.
    int rc = CompileFormulaText(name, selector, text, &context, mode, 'N');
    if (!rc && !BuildCodeUnit(&context))
      rc = errno;
    return rc;
  }
  // Names of the units in the output, in order; "<bad>" for one that does not read.
  std::vector<std::string> OutputNames() const {
    // Walks the output as a run of units, each a 4-byte length followed by that many bytes. A
    // first unit of 50 bytes puts the next length at 54.
    std::vector<std::string> names;
    int32_t at = 0;
    while (at + 4 <= output.length) {
      int32_t length = 0;
      memcpy(&length, output.data + at, 4);
      CodeUnit unit = {};
      // The length is compared with what remains rather than added to the position, so a huge
      // value cannot overflow. The loop condition keeps the right-hand side from being negative.
      if (length < 0 || length > output.length - at - 4 ||
          ParseCodeUnit(length, output.data + at + 4, &unit) != 0) {
        names.push_back("<bad>");
        break;
      }
      names.push_back(unit.name);
      FreeCodeUnit(&unit);
      at += 4 + length;
    }
    return names;
  }
  const CodeUnit* Unit(int i) const { return static_cast<const CodeUnit*>(units.items[i]); }
  std::string Message(int i) const {
    return i < messages.count ? messages.records[i].text : std::string("<none>");
  }
  std::string Undeclared(const char* name) const {
    char text[300];
    snprintf(text, sizeof text, GetLangMessage(60), name);
    return text;
  }

  PtrList references = {};
  PtrList units = {};
  PtrList stack = {};
  ErrorInfoList messages = {};
  ByteBuffer output = {};
  MemoryFunctions functions;
  CompileContext context;
};

// Message 137 takes the error's description and then its number.
std::string SystemError(int error) {
  char text[300];
  snprintf(text, sizeof text, GetLangMessage(137), strerror(error), error);
  return text;
}

TEST(CompileDriver, EmptyNameOrTextIsRejectedQuietly) {
  const struct {
    const char* name;
    const char* text;
  } cases[] = {{nullptr, "assign"}, {"", "assign"}, {"Main", nullptr}, {"Main", ""}};
  for (const auto& c : cases) {
    CompileRun run;
    // Calls the driver directly instead of through Run, so EINVAL can only be its own answer and
    // not one from the build step.
    EXPECT_EQ(EINVAL, CompileFormulaText(c.name, 'Q', c.text, &run.context, 0, 'N'));
    EXPECT_EQ(0, run.messages.count);
    EXPECT_EQ(0, run.output.length);
    EXPECT_EQ(0, g_qParses);
  }
}

TEST(CompileDriver, LongNamesAreCutTo255) {
  CompileRun run;
  std::string name(300, 'N');
  ASSERT_EQ(0, run.Run("x", kModeIndicator, name.c_str())) << run.Message(0);
  EXPECT_EQ(std::string(255, 'N'), run.context.name);
  EXPECT_EQ(std::string(255, 'N'), run.context.codeUnit->name);
}

TEST(CompileDriver, CalledFunctionsComeFirstInTheOutput) {
  CompileRun run;
  run.functions.Add("F", "call G\nassign");
  run.functions.Add("G", "assign", 'Q', 'V');
  ASSERT_EQ(0, run.Run("call F")) << run.Message(0);
  // Main is still being parsed when it asks for F, and F when it asks for G. G therefore finishes
  // first and Main last, and the output follows the order of finishing.
  EXPECT_EQ((std::vector<std::string>{"G", "F", "Main"}), run.OutputNames());
  ASSERT_EQ(3, run.units.count);
  EXPECT_STREQ("G", run.Unit(0)->name);
  // The low bits follow the return type: 1 for G, added with 'V', and 4 for F with the default
  // 'N'. The written flag is added to both.
  EXPECT_EQ(uint32_t(1 | kSymbolUnitWritten), run.Unit(0)->typeFlags);
  EXPECT_EQ(uint32_t(4 | kSymbolUnitWritten), run.Unit(1)->typeFlags);
  ASSERT_EQ(1, run.Unit(1)->functionCount);
  EXPECT_STREQ("G", run.Unit(1)->functions[0].name);
  EXPECT_EQ(run.Unit(2), run.context.codeUnit);
  ASSERT_EQ(1, run.context.codeUnit->functionCount);
  EXPECT_STREQ("F", run.context.codeUnit->functions[0].name);
  // Two references for three units: F and G are referenced, the formula is not.
  EXPECT_EQ(2, run.references.count);
  // The list may keep its length after the compile, but its entries must be cleared, since no
  // function is open any more.
  for (int32_t i = 0; i < run.stack.count; ++i)
    EXPECT_EQ(nullptr, run.stack.items[i]);
  EXPECT_EQ(0, run.messages.count);
}

TEST(CompileDriver, AFunctionIsCompiledOnceWhateverItsCase) {
  CompileRun run;
  run.functions.Add("Smooth", "assign");
  ASSERT_EQ(0, run.Run("call Smooth\ncall SMOOTH\ncall smooth")) << run.Message(0);
  EXPECT_EQ(1, run.functions.Asked("smooth"));
  // The source hands back only a text, so the spelling "Smooth" comes from the first call; the two
  // later spellings find the same function.
  EXPECT_EQ((std::vector<std::string>{"Smooth", "Main"}), run.OutputNames());
  const CodeUnit* main = run.context.codeUnit;
  ASSERT_EQ(1, main->functionCount);
  // Three calls and one further code. The skip nodes that wrap the calls take no place of their
  // own, or there would be at least six.
  ASSERT_EQ(4, main->codeCount);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(11, main->codes[i].operandKind);
    // The three calls share entry 0, the unit's single function.
    EXPECT_EQ(0, main->codes[i].a);
  }
}

TEST(CompileDriver, RecursionIsCaughtDirectAndIndirect) {
  const struct {
    const char* what;
    std::vector<std::pair<const char*, const char*>> functions;
  } cases[] = {
      {"direct", {{"F", "call f\nassign"}}},
      {"indirect", {{"F", "call G\nassign"}, {"G", "call F\nassign"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CompileRun run;
    for (const auto& function : c.functions)
      run.functions.Add(function.first, function.second);
    EXPECT_EQ(EBADF, run.Run("call F"));
    // The function's own report is not kept; the formula reports the name.
    ASSERT_EQ(1, run.messages.count);
    EXPECT_EQ(run.Undeclared("F"), run.Message(0));
    EXPECT_EQ(0, run.output.length);
    // The inner call is recognized while F is still open, so the source is not asked for the text
    // a second time.
    EXPECT_EQ(1, run.functions.Asked("F"));
  }
  // Compiled as a function itself, the formula sees the recursion.
  CompileRun run;
  // In function mode the formula's own name counts as open, so "SELF" is caught without regard to
  // case and before the source is asked.
  EXPECT_EQ(EBADF, CompileFormulaText("Self", 'Q', "call SELF\nassign", &run.context,
                                      kModeFunction, 'N'));
  EXPECT_EQ("recursion: SELF", run.Message(0));
  EXPECT_EQ(0, run.functions.Asked("Self"));
}

TEST(CompileDriver, AFunctionThatFailsIsReportedByName) {
  const struct {
    const char* what;
    const char* text;  // null: no such function
  } cases[] = {{"its own error", "error"}, {"missing", nullptr}, {"its parser fails", "fail"},
               {"no return value", "call G"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CompileRun run;
    if (c.text)
      run.functions.Add("F", c.text);
    run.functions.Add("G", "assign", 'Q', 'V');
    EXPECT_EQ(EBADF, run.Run("assign\ncall F"));
    ASSERT_EQ(1, run.messages.count);
    EXPECT_EQ(run.Undeclared("F"), run.Message(0));
    EXPECT_EQ(2, run.messages.records[0].line);
    EXPECT_EQ(nullptr, run.context.codeUnit);
  }
}

TEST(CompileDriver, TheSelectorChoosesTheParser) {
  CompileRun run;
  run.functions.Add("F", "assign", 'X');
  ASSERT_EQ(0, run.Run("call F", kModeIndicator, "Main", 'Q'));
  EXPECT_EQ(1, g_qParses);
  EXPECT_EQ(1, g_otherParses);
  CompileRun other;
  // Selectors are case sensitive: 'q' goes to the other parser, as 'X' does above.
  ASSERT_EQ(0, other.Run("x", kModeIndicator, "Main", 'q'));
  EXPECT_EQ(0, g_qParses);
  EXPECT_EQ(1, g_otherParses);
  SetStatementParser(DialectOther, nullptr);
  EXPECT_EQ(ENOSYS, other.Run("x", kModeIndicator, "Main", 'E'));
  EXPECT_EQ(SystemError(ENOSYS), other.Message(0));
}

TEST(CompileDriver, ParserFailuresWithoutAMessageAreSystemErrors) {
  const struct {
    const char* text;
    int expected;
  } cases[] = {{"fail", EINVAL}, {"nomem", ENOMEM}};
  for (const auto& c : cases) {
    CompileRun run;
    EXPECT_EQ(c.expected, run.Run(c.text));
    ASSERT_EQ(1, run.messages.count);
    EXPECT_EQ(SystemError(c.expected), run.Message(0));
  }
}

TEST(CompileDriver, OpenCompilesAreBounded) {
  CompileRun run;
  const int chain = 70;
  for (int i = 0; i < chain; ++i) {
    // Each function calls the next, and the last, F69, only assigns. The chain is longer than the
    // number of compiles that may be open at once.
    std::string next = i + 1 < chain ? "call F" + std::to_string(i + 1) + "\n" : "";
    run.functions.Add("F" + std::to_string(i), next + "assign");
  }
  EXPECT_EQ(EBADF, run.Run("call F0"));
  ASSERT_EQ(1, run.messages.count);
  EXPECT_EQ(run.Undeclared("F0"), run.Message(0));
  // The formula and F0 to F62 are open at once; F63 is never asked for.
  EXPECT_EQ(1, run.functions.Asked("F62"));
  EXPECT_EQ(0, run.functions.Asked("F63"));

  CompileRun shorter;
  for (int i = 0; i < 10; ++i)
    shorter.functions.Add("F" + std::to_string(i),
                          (i < 9 ? "call F" + std::to_string(i + 1) + "\n" : "") + "assign");
  EXPECT_EQ(0, shorter.Run("call F0")) << shorter.Message(0);
  // Ten functions and the formula make eleven units.
  EXPECT_EQ(11u, shorter.OutputNames().size());
}

size_t g_driverFailSize = 0;
int g_driverFailAt = 0;
int g_driverAllocations = 0;
bool FailSize(size_t size) { return size == g_driverFailSize; }
// Counts requests and fails exactly one of them; those after it succeed again, so the clean-up and
// error paths run with memory available.
bool FailNth(size_t) { return ++g_driverAllocations == g_driverFailAt; }

TEST(CompileDriver, OutOfMemoryIsASystemError) {
  CompileRun run;
  const char* text = "assign\n#copy me";
  // The text has 15 characters, so the request of 17 bytes is the one made to fail. The parse
  // count of 0 below shows that this comes before the parser runs.
  g_driverFailSize = strlen(text) + 2;
  SetFcAllocFailHook(FailSize);
  int rc = run.Run(text);
  SetFcAllocFailHook(nullptr);
  EXPECT_EQ(ENOMEM, rc);
  ASSERT_EQ(1, run.messages.count);
  EXPECT_EQ(SystemError(ENOMEM), run.Message(0));
  EXPECT_EQ(0, g_qParses);
}

// Every allocation of a compile with a called function fails once in turn (the source copy,
// the scanner buffer, the parse records, the pool, the unit and its reading); the compile
// ends each time with a result and a message that say so, and never leaves part of a unit
// behind.
TEST(CompileDriver, EveryAllocationFailureEndsTheCompileCleanly) {
  bool completed = false;
  // The failing request moves on by one per round. The limit of 400 only stops a runaway loop, and
  // the check after the loop fails if it is reached.
  for (int at = 1; at < 400 && !completed; ++at) {
    SCOPED_TRACE(at);
    CompileRun run;
    run.functions.Add("F", "assign");
    g_driverAllocations = 0;
    g_driverFailAt = at;
    SetFcAllocFailHook(FailNth);
    int rc = run.Run("call F");
    SetFcAllocFailHook(nullptr);
    // When a run made fewer requests than the number that was to fail, nothing failed and all
    // positions have been tried. With 30 requests, for example, round 31 ends the loop.
    completed = g_driverAllocations < at;
    if (rc == 0) {
      EXPECT_EQ((std::vector<std::string>{"F", "Main"}), run.OutputNames());
    } else {
      // ENOMEM is a failure in the formula's own compile; EBADF arises when the called function
      // could not be compiled and is reported as undeclared.
      EXPECT_TRUE(rc == ENOMEM || rc == EBADF) << rc;
      EXPECT_GT(run.messages.errors, 0);
      if (rc == ENOMEM) {
        EXPECT_EQ(SystemError(ENOMEM), run.Message(run.messages.count - 1));
      }
      // Units written before the failure may stay in the output, but they must read back whole.
      for (const std::string& name : run.OutputNames())
        EXPECT_NE("<bad>", name);
    }
  }
  EXPECT_TRUE(completed);
}

TEST(BuildCodeUnit, MissingListsAndUnits) {
  CompileRun run;
  run.context.units = nullptr;
  errno = 0;
  EXPECT_EQ(nullptr, BuildCodeUnit(&run.context));
  EXPECT_EQ(EINVAL, errno);
  EXPECT_EQ(GetLangMessage(141), run.Message(0));

  // An earlier error stays the sole message: the missing unit is then taken as its consequence and
  // not reported again.
  const struct {
    bool errorFirst;
    int messages;
  } cases[] = {{false, 1}, {true, 1}};
  for (const auto& c : cases) {
    CompileRun empty;
    if (c.errorFirst)
      AddErrorInfo(&empty.messages, 0, "earlier error");
    // Three bytes are too few for the 4-byte length that opens a unit.
    uint8_t three[3] = {1, 0, 0};
    AppendBytes(&empty.context.unitBuffer, three, 3);
    errno = 0;
    EXPECT_EQ(nullptr, BuildCodeUnit(&empty.context));
    EXPECT_EQ(EINVAL, errno);
    ASSERT_EQ(c.messages, empty.messages.count);
    EXPECT_EQ(c.errorFirst ? "earlier error" : GetLangMessage(142), empty.Message(0));
  }

  CompileRun damaged;
  // The length word, 4, agrees with the bytes that follow, so it is the content that fails to
  // parse. Nothing may be added to the unit list then.
  uint8_t unit[8] = {4, 0, 0, 0, 9, 9, 9, 9};
  AppendBytes(&damaged.context.unitBuffer, unit, sizeof unit);
  EXPECT_EQ(nullptr, BuildCodeUnit(&damaged.context));
  EXPECT_EQ(SystemError(EBADF), damaged.Message(0));
  EXPECT_EQ(0, damaged.units.count);
}

}  // namespace
