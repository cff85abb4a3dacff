#pragma once
// The older control library of the strategy tools. Sources in buttons/ colors/ combos/
// dialogs/ edits/ tabs/, each declared by widgetlegacy/<folder>.h; links against legacykit,
// toolkitex and the platform's afx, ctl and resource layers.
//
// Its classes live in the namespace widgetlegacy (the current control library has classes
// of the same names); the directive below brings them into the global scope for code that
// uses only this library (define WIDGETLEGACY_NO_USING to keep them qualified).
#include "widgetlegacy/common.h"
#include "widgetlegacy/buttons.h"
#include "widgetlegacy/colors.h"
#include "widgetlegacy/combos.h"
#include "widgetlegacy/dialogs.h"
#include "widgetlegacy/edits.h"
#include "widgetlegacy/tabs.h"

#ifndef WIDGETLEGACY_NO_USING
using namespace widgetlegacy;
#endif
