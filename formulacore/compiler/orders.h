#pragma once
// The order records of a parse, which both statement grammars name.
#include "formulacore/compiler.h"
#include "formulacore/records.h"

// The latest record of that name (compared as formula names are), or null.
OrderRecord* FindOrder(ParseContext* context, const char* name);
// A new record of that name in the parse's list; null when memory ran out.
OrderRecord* NewOrder(ParseContext* context, const char* name);
