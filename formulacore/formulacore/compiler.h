#pragma once
// The compile driver and the whole-program passes of the formula compiler.
//
// One compile turns a formula's text into one unit and appends it to the caller's output
// after the units of the user functions it calls, so every function precedes its callers.
// A unit is a 32-bit length and a body (formulacore/codeunit.h has the layout and the
// reader). The statement parser of the formula's dialect does the parse; its last reduction
// calls FinishCompile, which checks the program, binds references to slots and writes the
// unit into the context's unit buffer. A name the parser cannot place is offered to
// ResolveUserFunction, which compiles that function once, from the text the function source
// gives, in a nested compile that shares the caller's lists.
//
// Results are 0 or an errno value (9 bad data, 12 out of memory, 22 invalid argument);
// problems in a text are records of the message list. Nothing here is locked: the runtime
// serialises compiles.
#include <cstdint>
#include "formulacore/codeunit.h"
#include "formulacore/containers.h"
#include "formulacore/messages.h"
#include "formulacore/records.h"
#include "formulacore/scanners.h"

class UserFunctionSource;

enum : uint8_t {
  kModeIndicator = 0,
  kModeSearch = 1,
  kModeSystem = 2,
  kModeFunction = 3,
  kModePaintBar = 4,
};

enum {
  kSelectorQ = 'Q',  // the default selector; any other byte chooses the other dialect
  kMaxFormulaName = 255,
  kDataUsageWords = 101,
  kPlotNumbers = 100,
  kMaxPlotSlots = 99,
  kNoPlotSlot = 255,
  // Compiles that may be open at once, the formula's own and its nested function compiles.
  kMaxOpenCompiles = 64,
  // Parse-context flags set by the grammar actions.
  kParseArrayCheckPending = 0x08,
  kParseOwnValueCheckPending = 0x10,
  kParseInCondition = 0x40,
};

// The two dialects, named by their selector. Each compile has a LexState of its own, so a
// nested compile leaves its caller's scanner buffer as it was.
enum Dialect { DialectOther = 0, DialectQ = 1, kDialectCount = 2 };
inline Dialect DialectOfSelector(char selector) {
  return selector == kSelectorQ ? DialectQ : DialectOther;
}

struct ParseContext;
// A statement parser: 0 for success, any other value for failure. Its scanner state is the
// parse context's LexState (formulacore/scanners.h), whose buffer holds the source.
typedef int (*StatementParser)(int unused, ParseContext* context);

// Registers the statement parser of a dialect; null unregisters it.
FORMULACORE_API void SetStatementParser(Dialect dialect, StatementParser parser);
FORMULACORE_API StatementParser GetStatementParser(Dialect dialect);
// The statement parser of dialect Q, registered for it when the library loads.
FORMULACORE_API int ParseQStatements(int unused, ParseContext* context);
// Tests: called with the rule number of every reduction of the Q statement parser.
typedef void (*QStatementReduceHook)(int rule);
FORMULACORE_API void SetQStatementReduceHook(QStatementReduceHook hook);
// The statement parser of the other dialect, registered for it when the library loads, and
// its reduction hook for tests, like the Q parser's.
FORMULACORE_API int ParseOtherStatements(int unused, ParseContext* context);
FORMULACORE_API void SetOtherStatementReduceHook(QStatementReduceHook hook);

// One compiled user function as its callers see it. A single block holds the record, its
// name and its two argument arrays, so the reference list releases it like any item.
struct UserFunctionRef {
  char* name;
  uint32_t typeFlags;
  int32_t argCount;
  int32_t* argTypes;
  int32_t* argDimensions;
  int32_t dataCount;
  CodeUnit* unit;
};

// The record of one compilation. The five lists are the caller's; the message list may be
// null. `source` and `unitBuffer` are the context's own (FreeCompileBuffers).
struct CompileContext {
  PtrList* references;  // UserFunctionRef, functions compiled so far
  PtrList* units;  // CodeUnit
  PtrList* functionStack;  // names whose compile is open; a closed slot stays null
  ErrorInfoList* messages;
  ByteBuffer* output;
  char selector;
  char name[kMaxFormulaName + 1];
  uint8_t mode;
  char returnType;
  char* source;  // followed by two NULs
  int32_t sourceLength;
  CodeUnit* codeUnit;
  ByteBuffer unitBuffer;
  // Shared with the nested compiles. Without a function source no user function is found.
  const UserFunctionSource* functionSource;
  int32_t depth;  // compiles open around this one; 0 for the formula's own
  // The output receives the unit only when the compile succeeds, so it holds whole units.
};

// Plot table of a parse (the base-line table has the same layout), indexed by plot number.
struct PlotTable {
  int32_t count;  // declared numbers; in a PaintBar formula its 2 or 4 price values
  uint8_t referred[kPlotNumbers];
  uint8_t declared[kPlotNumbers];
  uint8_t slotMap[kPlotNumbers];
  uint8_t named[kPlotNumbers];  // 1 named by the formula, 2 a generated name
  int32_t names[kPlotNumbers];  // pool offset of the name, valid where named is set
};

// A code record while the compile runs: the 15-byte record's fields (a unit's code record),
// and beside them the records its operands name until the passes turn them into slots. Only
// numbers reach the written unit. A numeric constant (operand kind 2) keeps its double's
// bytes in a and b.
struct CompiledCode : UnitCode {
  void* refA;
  void* refB;
};

struct CodeList {
  int32_t length;
  int32_t capacity;  // 1024 records, doubled as it fills
  CompiledCode* codes;
};

// The record one parse and its passes work on; it lives for one RunCompilePasses call.
struct ParseContext {
  PtrList* references;
  PtrList* units;
  ByteBuffer* output;
  PtrList* functionStack;
  uint8_t mode;
  const char* name;
  char returnType;
  const char* source;
  SymbolRecord* functionSymbol;  // mode 3: the function itself
  uint32_t flags;
  LexState* lex;
  int32_t crossCounter;
  int32_t findCounter;
  int32_t buyCounter;
  int32_t sellCounter;
  int32_t exitLongCounter;
  int32_t exitShortCounter;
  int32_t conditionalDepth;
  int32_t guardCounter;
  int32_t pendingSeriesCalls;
  PlotTable plots;
  PlotTable baselines;
  int32_t dataUsage[kDataUsageWords];  // 0: highest data number; k+1: fields of data k
  PtrList orders;  // OrderRecord, released with FreeOrderRecords
  ErrorInfoList* messages;  // the compile's list, or privateMessages
  BlockList strings;
  PtrList nodes;
  PtrList symbols;
  // FindSymbol's index of the names of symbols[0, symbolsIndexed): open-addressed slots of
  // a symbol's index + 1, the first symbol of each name; the slots are a block of `strings`.
  int32_t* symbolSlots;
  int32_t symbolSlotCount;  // a power of two, or 0
  int32_t symbolNamesIndexed;
  int32_t symbolsIndexed;
  PtrList positions;
  PtrList values;
  StringPool pool;
  CodeList code1;  // prologue: input fetches, CALLINITVAR
  CodeList code2;  // initial values of variables, closed by HALT
  CodeList code3;  // the body, closed by HALT
  ByteBuffer* unitBuffer;
  CompileContext* compile;  // the compile this parse belongs to
  ErrorInfoList privateMessages;
  LexState lexState;
};

// Unit buffer of 64 KB (capacity 0 when it cannot be had), no lists, selector Q, mode 3,
// return type N.
FORMULACORE_API void InitCompileContext(CompileContext* context);
FORMULACORE_API void FreeCompileBuffers(CompileContext* context);

// Compiles one text: 22 without a message for an empty name or text; a name is cut to 255.
FORMULACORE_API int CompileFormulaText(const char* name, char selector, const char* text,
                                       CompileContext* context, uint8_t mode, char returnType);
// Takes the function's text, selector and return type from the context's function source
// and copies the text; 22 without a message when there is none.
FORMULACORE_API int LoadUserFunctionSource(const char* name, CompileContext* context);
FORMULACORE_API int RunCompilePasses(CompileContext* context);
// Reads the context's unit into a new code unit appended to the unit list; null and errno
// on failure.
FORMULACORE_API CodeUnit* BuildCodeUnit(CompileContext* context);
// The compiled function of that name, or null: with *recursion set to 1 when the name's
// compile is open, with errno 0 when it cannot be found or compiled or too many compiles are
// open, with errno set when its record cannot be made (message 137 at line, column).
FORMULACORE_API UserFunctionRef* ResolveUserFunction(ParseContext* context, const char* name,
                                                     int line, int column, uint8_t* recursion);

// The passes that end a parse, in order; 0 or errno. On success the unit buffer holds one
// whole unit.
FORMULACORE_API int FinishCompile(ParseContext* context);
FORMULACORE_API int CheckFunctionReturn(ParseContext* context);
FORMULACORE_API int ResolvePlotReferences(ParseContext* context);
FORMULACORE_API int ResolveOrderReferences(ParseContext* context);
FORMULACORE_API int EmitUnitFrame(ParseContext* context);
FORMULACORE_API void RewriteReturnValueOps(ParseContext* context);
FORMULACORE_API void NumberCodeRecords(ParseContext* context);
// The distinct called functions (UserFunctionRef) in order of first use, lists 1, 2, 3.
FORMULACORE_API int CollectCalledFunctions(ParseContext* context, PtrList* functions);
FORMULACORE_API void AssignSlots(ParseContext* context, PtrList* functions);

// Whether the first `length` bytes of a (or a up to its NUL) name the same as b. ASCII
// letters are folded; the bytes of a code-page character compare as they are, so a trail
// byte that looks like a letter keeps two characters apart.
FORMULACORE_API bool SameFormulaName(const char* a, int32_t length, const char* b);
FORMULACORE_API SymbolRecord* FindSymbol(ParseContext* context, const char* name);
// 1 when an array name used as a value was reported, else 0.
FORMULACORE_API int CheckArrayNameUse(ParseContext* context, SemanticValue* value);
// -1 when a read of the function's own value was reported, else 0.
FORMULACORE_API int CheckReturnValueRead(SemanticValue* value, ParseContext* context);
FORMULACORE_API int CallsRefArgFunction(SemanticValue* value);
FORMULACORE_API int HasIntFuncZero(SemanticValue* value);
FORMULACORE_API int CountCrazyCalls(SemanticValue* value);

// Appends a chain's nodes (the head node first) as records, skipping SKIP nodes; the
// default data set becomes 0 in a function, else 100. The first record's index, or -1.
FORMULACORE_API int32_t FlattenCodeNodes(CodeList* list, CodeNode* head, bool isFunction);
// Appends one record; 0 or errno.
FORMULACORE_API int AppendCompiledCode(CodeList* list, const CompiledCode& code);
FORMULACORE_API void FreeCodeList(CodeList* list);
// Writes the context's unit into its unit buffer; 0 or errno (the buffer is then incomplete).
FORMULACORE_API int WriteCodeUnit(ParseContext* context, PtrList* functions);
