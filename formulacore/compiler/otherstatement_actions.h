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

// `named_id` `historical_word_index`: a name read with a bar shift written in words.
SemanticValue* NamedWordShift(ParseContext* context, SemanticValue* name,
                              SemanticValue* shift);

// Orders: the word sets the scanner's order flags, the statement's end clears them.
SemanticValue* OrderWord(ParseContext* context, SemanticValue* token);
SemanticValue* OrderName(ParseContext* context, SemanticValue* word, SemanticValue* name);
SemanticValue* OrderParts(ParseContext* context, SemanticValue* first, SemanticValue* second);
SemanticValue* Order(ParseContext* context, SemanticValue* word, SemanticValue* condition);
SemanticValue* OrderEnd(ParseContext* context, SemanticValue* order);

}  // namespace os
