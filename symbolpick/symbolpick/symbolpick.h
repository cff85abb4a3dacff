#pragma once
// The symbol selection library: every public header of its families.
#include "symbolpick/codelists.h"
#include "symbolpick/codeselect.h"
#include "symbolpick/infobar.h"
#include "symbolpick/itemselect.h"
#include "symbolpick/optionselect.h"
#include "symbolpick/symboldialog.h"
#include "symbolpick/watchexport.h"
#include "symbolpick/watchlist.h"
