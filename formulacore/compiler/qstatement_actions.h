#pragma once
// Actions of the Q statement grammar (qstatement.y). Each answers the production's record,
// or null with errno set when memory ran out, which ends the parse.
#include "formulacore/compiler.h"
#include "formulacore/records.h"

namespace qs {

// Set in the parse context's flags when a message or another record could not be had; the
// parse then ends with errno 12.
enum : uint32_t { kParseOutOfMemory = 0x80000000u };
inline bool OutOfMemory(const ParseContext* context) {
  return (context->flags & kParseOutOfMemory) != 0;
}
void NoteFailure(ParseContext* context, int rc);

SemanticValue* Empty(ParseContext* context, SemanticValue* at);
int EndProgram(ParseContext* context, int* result);
SemanticValue* FlushStatement(ParseContext* context, SemanticValue* statement, bool lookahead);
SemanticValue* AppendStatement(ParseContext* context, SemanticValue* list,
                               SemanticValue* statement, bool lookahead);
SemanticValue* SimpleStatement(ParseContext* context, SemanticValue* statement);
SemanticValue* OpenBlock(ParseContext* context, SemanticValue* token);
SemanticValue* CloseBlock(ParseContext* context, SemanticValue* open, SemanticValue* body);
SemanticValue* EmptyStatement(ParseContext* context, SemanticValue* token);
SemanticValue* StatementExpression(ParseContext* context, SemanticValue* expression);

SemanticValue* Assign(ParseContext* context, SemanticValue* left, SemanticValue* op,
                      SemanticValue* right);
SemanticValue* Logical(ParseContext* context, SemanticValue* left, SemanticValue* op,
                       SemanticValue* right);
SemanticValue* Equality(ParseContext* context, SemanticValue* left, SemanticValue* op,
                        SemanticValue* right);
SemanticValue* Compare(ParseContext* context, SemanticValue* left, SemanticValue* op,
                       SemanticValue* right);
SemanticValue* Add(ParseContext* context, SemanticValue* left, SemanticValue* op,
                   SemanticValue* right);
SemanticValue* Arith(ParseContext* context, SemanticValue* left, SemanticValue* op,
                     SemanticValue* right);
SemanticValue* Negate(ParseContext* context, SemanticValue* op, SemanticValue* operand);
SemanticValue* Not(ParseContext* context, SemanticValue* op, SemanticValue* operand);
SemanticValue* Condition(ParseContext* context, SemanticValue* expression);

SemanticValue* BoolConstant(ParseContext* context, SemanticValue* token, int value);
SemanticValue* NumberConstant(ParseContext* context, SemanticValue* token);
SemanticValue* StringConstant(ParseContext* context, SemanticValue* token);
SemanticValue* NamedConstant(ParseContext* context, SemanticValue* token);
SemanticValue* Keyword(ParseContext* context, SemanticValue* token);
SemanticValue* PriceData(ParseContext* context, SemanticValue* word, SemanticValue* index);
SemanticValue* ShiftIndex(ParseContext* context, SemanticValue* expression);
SemanticValue* DataWord(ParseContext* context, SemanticValue* token);
SemanticValue* DataParen(ParseContext* context, SemanticValue* token);
SemanticValue* PriceName(ParseContext* context, SemanticValue* token);
SemanticValue* DataSet(ParseContext* context, SemanticValue* word, SemanticValue* member);
SemanticValue* DataSetValue(ParseContext* context, SemanticValue* word, SemanticValue* member);
SemanticValue* Cross(ParseContext* context, SemanticValue* word, SemanticValue* first,
                     SemanticValue* second);
SemanticValue* Parenthesised(ParseContext* context, SemanticValue* paren,
                             SemanticValue* expression, SemanticValue* index);
SemanticValue* ParenthesisedValue(ParseContext* context, SemanticValue* expression,
                                  SemanticValue* index);
SemanticValue* PlotWord(ParseContext* context, SemanticValue* token);
SemanticValue* PlotByIdentifier(ParseContext* context, SemanticValue* word, SemanticValue* id,
                                SemanticValue* index);
SemanticValue* PlotByWord(ParseContext* context, SemanticValue* word, SemanticValue* index);

SemanticValue* ResolveName(ParseContext* context, SemanticValue* token);
SemanticValue* ResolveNumbered(ParseContext* context, SemanticValue* token, char type);
SemanticValue* PlainName(ParseContext* context, SemanticValue* name);
SemanticValue* FirstIndex(ParseContext* context, SemanticValue* index);
SemanticValue* NextIndex(ParseContext* context, SemanticValue* list, SemanticValue* index);
SemanticValue* NumericIndex(ParseContext* context, SemanticValue* expression);
SemanticValue* Element(ParseContext* context, SemanticValue* name, SemanticValue* bracket,
                       SemanticValue* indexes);
SemanticValue* ElementHistory(ParseContext* context, SemanticValue* name,
                              SemanticValue* bracket, SemanticValue* indexes,
                              SemanticValue* history);
SemanticValue* Call(ParseContext* context, SemanticValue* name, SemanticValue* paren,
                    SemanticValue* arguments, SemanticValue* index);
SemanticValue* FirstArgument(ParseContext* context, SemanticValue* argument);
SemanticValue* NextArgument(ParseContext* context, SemanticValue* list,
                            SemanticValue* argument);
SemanticValue* Argument(ParseContext* context, SemanticValue* expression);

// Shared with the other dialect's statement parser.
// Keeps the value in a generated variable and reads it back through the shift's code.
bool KeepInGeneratedVariable(ParseContext* context, SemanticValue* value, SemanticValue* shift);
// Encloses the value's code in the next guard pair with these type bits.
bool GuardPair(ParseContext* context, SemanticValue* value, int32_t typeBits);
// Inside a conditional and outside an input's default.
bool InGuardedRegion(const ParseContext* context);
// The end of a call of a series function: the outermost one in a conditional is guarded.
bool CloseSeriesCallOf(ParseContext* context, SemanticValue* call);

}  // namespace qs

namespace qs {

// Declarations.
SemanticValue* DeclarationKeyword(ParseContext* context, SemanticValue* token);
SemanticValue* DeclarationItem(ParseContext* context, SemanticValue* list);
SemanticValue* DeclarationEnd(ParseContext* context, SemanticValue* at);
void InputDefaultBegins(ParseContext* context);
void DimensionNamesBegin(ParseContext* context);
void DimensionNamesEnd(ParseContext* context);
SemanticValue* DeclareName(ParseContext* context, SemanticValue* token);
SemanticValue* Input(ParseContext* context, SemanticValue* name, SemanticValue* value,
                     const TokenLocation& where);
SemanticValue* FirstDimensionName(ParseContext* context, SemanticValue* name);
SemanticValue* NextDimensionName(ParseContext* context, SemanticValue* list,
                                 SemanticValue* name);
SemanticValue* ArrayInput(ParseContext* context, SemanticValue* name, SemanticValue* names,
                          SemanticValue* type);
SemanticValue* InitValue(ParseContext* context, SemanticValue* e, SemanticValue* dataWord);
SemanticValue* Variable(ParseContext* context, SemanticValue* name, SemanticValue* init);
SemanticValue* ArraySize(ParseContext* context, SemanticValue* size);
SemanticValue* FirstSize(ParseContext* context, SemanticValue* size);
SemanticValue* NextSize(ParseContext* context, SemanticValue* list, SemanticValue* size);
SemanticValue* Array(ParseContext* context, SemanticValue* name, SemanticValue* sizes,
                     SemanticValue* init);
// A declaration's error form: the message (by mode: function / other) at the place.
SemanticValue* DeclarationError(ParseContext* context, SemanticValue* at, int line, int column,
                                int functionMessage, int otherMessage);

// Control statements.
SemanticValue* OpenConditional(ParseContext* context, SemanticValue* token, bool condition);
SemanticValue* IfThen(ParseContext* context, SemanticValue* condition, SemanticValue* then);
SemanticValue* IfThenElse(ParseContext* context, SemanticValue* condition, SemanticValue* then,
                          SemanticValue* otherwise);
SemanticValue* While(ParseContext* context, SemanticValue* condition, SemanticValue* body);
SemanticValue* DefaultStep(ParseContext* context);
SemanticValue* Step(ParseContext* context, SemanticValue* e);
// With `unitSteps` a constant step of 1 counts with INC_NUM or DEC_NUM, as in the other
// dialect.
SemanticValue* For(ParseContext* context, SemanticValue* init, SemanticValue* direction,
                   SemanticValue* limit, SemanticValue* step, SemanticValue* body,
                   bool unitSteps = false);

}  // namespace qs

namespace qs {

// Plots, NoPlot and Find.
SemanticValue* PlotNumberWord(ParseContext* context, SemanticValue* token, int prefix);
SemanticValue* PaintBarWord(ParseContext* context, SemanticValue* token);
SemanticValue* NoPlotWord(ParseContext* context, SemanticValue* token);
SemanticValue* FindWord(ParseContext* context, SemanticValue* token);
SemanticValue* Plot(ParseContext* context, SemanticValue* word, SemanticValue* shift,
                    SemanticValue* arguments);
// With `generatedClashes` a base line repeated with its value alone clashes with its
// generated name too, as in the other dialect.
SemanticValue* PlotBaseLine(ParseContext* context, SemanticValue* word, SemanticValue* shift,
                            SemanticValue* arguments, bool generatedClashes = false);
SemanticValue* PlotPaintBar(ParseContext* context, SemanticValue* word, SemanticValue* shift,
                            SemanticValue* arguments);
SemanticValue* NoPlot(ParseContext* context, SemanticValue* word, SemanticValue* argument);
SemanticValue* Find(ParseContext* context, SemanticValue* word, SemanticValue* argument);

// Orders. A missing part of a condition is null.
SemanticValue* OrderWord(ParseContext* context, SemanticValue* token);
SemanticValue* OrderCondition(ParseContext* context, SemanticValue* name, SemanticValue* type,
                              SemanticValue* price, SemanticValue* base,
                              SemanticValue* quantity, SemanticValue* total, bool exit);
SemanticValue* EntryOrder(ParseContext* context, SemanticValue* word, SemanticValue* condition);
SemanticValue* ExitOrder(ParseContext* context, SemanticValue* word, SemanticValue* condition);

}  // namespace qs
