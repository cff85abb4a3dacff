#pragma once
// The expression rules of the other dialect, shared by its input-value grammar
// (otherinput.y) and its statement grammar (otherstatement.y), and serving dialect Q's
// input-value grammar (qinput.y) too; `q` selects the few rules where dialect Q differs.
// Each answers the production's record, or null when memory ran out, which ends the parse
// with errno 12.
#include "formulacore/compiler.h"
#include "formulacore/inputs.h"
#include "formulacore/records.h"

namespace inx {

enum : uint32_t { kOutOfMemory = 0x80000000u };
inline bool OutOfMemory(const InputParseContext* c) { return (c->actionFlags & kOutOfMemory) != 0; }

// What the rules work on: the parse context's lists and counters. An input value keeps a
// computed series in a numbered temporary slot; a statement keeps it in a generated
// variable, and guards series state inside conditionals.
struct Scope {
  uint8_t mode;
  uint32_t* flags;  // kOutOfMemory is set here
  LexState* lex;
  int32_t* crossCounter;
  int32_t* dataUsage;
  PtrList* values;
  PtrList* nodes;
  BlockList* strings;
  StringPool* pool;
  ErrorInfoList* messages;
  int32_t* tempSeriesCounter;  // input values
  ParseContext* statement;  // statements
};
Scope InputScope(InputParseContext* context);
Scope StatementScope(ParseContext* context);

using V = SemanticValue;
using C = Scope;

V* Logical(C* c, V* left, V* op, V* right, bool isAnd, bool q);
V* Equality(C* c, V* left, V* op, V* right, bool equal, bool q);
V* Compare(C* c, V* left, V* op, V* right, uint8_t numOp, uint8_t strOp);
V* Add(C* c, V* left, V* op, V* right);
V* Arith(C* c, V* left, V* op, V* right, uint8_t opcode);
V* Negate(C* c, V* op, V* operand);
V* Not(C* c, V* op, V* operand, bool q);
V* CrossDirection(C* c, V* token, int direction);  // token null: the empty alternative
V* Cross(C* c, V* left, V* op, V* direction, V* right);
V* CrossCall(C* c, V* word, V* first, V* second);  // q: CrossUp, CrossDown
V* DataWord(C* c, V* token, bool q);
V* DataParen(C* c, V* token);
V* PriceName(C* c, V* token);
V* DataSet(C* c, V* expression, V* word, int warning);
V* TickPoint(C* c, V* expression, V* token);
V* Keyword(C* c, V* token, bool q);
V* Member(C* c, V* token, bool q);
V* ExternalData(C* c, V* member, V* shift);
V* Parenthesised(C* c, V* expression, V* shift);
V* NoShift(C* c);
V* ElementShift(C* c, V* expression);
V* ThisShift(C* c, V* token);
V* NextShift(C* c, V* token);
V* AgoShift(C* c, V* primary);
V* BoolConstant(C* c, V* token, int value);
V* NumberConstant(C* c, V* token);
V* StringConstant(C* c, V* token);
V* NewLineConstant(C* c, V* token);
V* Colour(C* c, V* token, double value);
V* NamedId(C* c, V* token);
V* Named(C* c, V* name);
V* NamedShift(C* c, V* name, V* shift);
V* NamedElement(C* c, V* name, V* bracket, V* indexes, V* extra);  // extra may be null
V* Call(C* c, V* name, V* paren, V* arguments, V* shift);
V* NoArguments(C* c);
V* FirstArgument(C* c, V* argument);
V* NextArgument(C* c, V* list, V* argument);
V* Argument(C* c, V* expression);
V* FirstIndex(C* c, V* index);
V* NextIndex(C* c, V* list, V* index);
V* ElementIndex(C* c, V* expression);
// The top rule: 0 to accept, else the parse's result.
int Finish(InputParseContext* input, C* c, V* expression);

}  // namespace inx

namespace inx {
// Formats bison's syntax error (the unexpected token and up to four expected ones, all by
// grammar name) and reports it at the scanner's last place; false when memory ran out.
bool ReportSyntax(InputParseContext* c, const TokenDisplay* table, const char* unexpected,
                  const char* const* expected, int count);
// The same for any parser: its message list, its scanner state and its flags word.
bool ReportSyntaxAt(ErrorInfoList* messages, const LexState* lex, uint32_t* flags,
                    const TokenDisplay* table, const char* unexpected,
                    const char* const* expected, int count);
// Tells the rule hook (SetInputRuleHook) of a reduction.
void NoteRule(int dialect, int rule);
// Runs a generated parser's result through the out-of-memory rule.
int ParseResult(InputParseContext* c, int parsed, int result);
}  // namespace inx
