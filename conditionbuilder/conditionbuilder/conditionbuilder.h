#pragma once
// The condition wizard: composing signal formulas and compound conditions from condition
// items. Its data files and their reader and writer are in conditionfiles.h.
#include "conditionbuilder/conditionfiles.h"
