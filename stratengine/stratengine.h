#pragma once
// The strategy engine: the exported bases of every chart object, formula object and formula
// structure access, and the base dialogs of the strategy dialogs.
#include "stratengine/bases.h"
#include "stratengine/dialogs.h"
