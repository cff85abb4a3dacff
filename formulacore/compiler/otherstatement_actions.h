#pragma once
// Actions of the other dialect's statement grammar (otherstatement.y) that dialect Q has no
// counterpart for. Each answers the production's record, or null with errno set when
// memory ran out, which ends the parse.
#include "formulacore/compiler.h"
#include "formulacore/records.h"

namespace os {

// Tells the reduction hook (SetOtherStatementReduceHook) of a reduction.
void NoteReduction(int rule);

// Gives the record the Q statement grammar's code of its token (the grammars name their
// tokens alike), for the shared actions that read the code: type words, plot ids, For's
// direction.
SemanticValue* WithQCode(SemanticValue* token);

// A dimension name of an array input was declared: the next name is one too.
SemanticValue* DeclareNext(ParseContext* context, SemanticValue* list);

// A data number's word also keeps its number as a value, for the declarations.
SemanticValue* DataNumber(SemanticValue* word);

// An expression used as a statement: an array name used as a value is reported before the
// shared rule drops an expression that has no effect.
SemanticValue* StatementExpression(ParseContext* context, SemanticValue* expression);

// An assignment: the shared rule, and message 10 also for a target whose own use already
// failed (a declared name; an unknown one stays silent).
SemanticValue* Assign(ParseContext* context, SemanticValue* left, SemanticValue* op,
                      SemanticValue* right);

// `named_id` `historical_word_index`: a name read with a bar shift written in words.
SemanticValue* NamedWordShift(ParseContext* context, SemanticValue* name,
                              SemanticValue* shift);

// The end of a bar shift. Behind a plot word's shift comes its statement's parenthesis,
// which the scanner reads as a call's (Plot1[1](Close)).
SemanticValue* ShiftEnd(ParseContext* context, SemanticValue* shift);

// A plot's value read by number or name (`Plot(...)`) or by its word (`Plot3`).
SemanticValue* PlotByIdentifier(ParseContext* context, SemanticValue* word, SemanticValue* id,
                                SemanticValue* shift);
SemanticValue* PlotByWord(ParseContext* context, SemanticValue* word, SemanticValue* shift);

// Orders. The word sets the scanner's order flags and the statement's end clears them; the
// declaration makes or finds the order record; a condition record carries its bits, an
// Entry(...) reference and the code of its quantity and price; the clause joins them into
// one order node.
SemanticValue* OrderWord(ParseContext* context, SemanticValue* token);
SemanticValue* OrderDeclaration(ParseContext* context, SemanticValue* word,
                                SemanticValue* name);  // name null: generated
SemanticValue* NoOrderCondition(ParseContext* context);
SemanticValue* Quantity(ParseContext* context, SemanticValue* expression,
                        SemanticValue* total);  // total null: an entry's quantity
SemanticValue* AllQuantity(ParseContext* context, SemanticValue* token);
SemanticValue* BarPosition(ParseContext* context, SemanticValue* token, uint32_t bit);
SemanticValue* PositionAlone(ParseContext* context, SemanticValue* position, int line,
                             int column);
SemanticValue* PriceType(ParseContext* context, SemanticValue* token, SemanticValue* price,
                         uint32_t bits);
SemanticValue* PositionAndType(ParseContext* context, SemanticValue* position,
                               SemanticValue* type);
SemanticValue* EntryBase(ParseContext* context, SemanticValue* entry, SemanticValue* name);
SemanticValue* JoinConditions(ParseContext* context, SemanticValue* first,
                              SemanticValue* second);
SemanticValue* OrderClause(ParseContext* context, SemanticValue* declaration,
                           SemanticValue* condition);
SemanticValue* OrderEnd(ParseContext* context, SemanticValue* order);

}  // namespace os
