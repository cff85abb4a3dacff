#pragma once
// The symbol selection library: every public header of its families.
#include "symbolpick/infobar.h"
#include "symbolpick/optionselect.h"
#include "symbolpick/symboldialog.h"
