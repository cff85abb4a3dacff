#pragma once
// The older control library of the strategy tools. Its classes live in the namespace
// widgetlegacy (the current control library has classes of the same names); the
// directive below brings them into the global scope for code that uses only this
// library (define WIDGETLEGACY_NO_USING to keep them qualified).
#include "widgetlegacy/common.h"
#include "widgetlegacy/edits.h"
#include "widgetlegacy/combos.h"
#include "widgetlegacy/colors.h"
#if __has_include("widgetlegacy/dialogs.h")
#include "widgetlegacy/dialogs.h"
#endif

#ifndef WIDGETLEGACY_NO_USING
using namespace widgetlegacy;
#endif
