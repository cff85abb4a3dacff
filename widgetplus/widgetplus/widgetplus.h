#pragma once
// The extended control library: trading edits and combos, account windows, buttons and the
// composite controls of screens. Sources in accounts/ buttons/ combos/ dialogs/ drawing/ edits/
// layout/ lists/ notices/ progress/ statics/, each declared by widgetplus/<folder>.h; links
// against basekit, widgetbase, toolkitpro, toolkitex and the platform's afx, ctl and ole layers.
#include "widgetplus/common.h"
#include "widgetplus/accounts.h"
#include "widgetplus/buttons.h"
#include "widgetplus/chartlook.h"
#include "widgetplus/combos.h"
#include "widgetplus/dialogs.h"
#include "widgetplus/drawing.h"
#include "widgetplus/edits.h"
#include "widgetplus/layout.h"
#include "widgetplus/lists.h"
#include "widgetplus/notices.h"
#include "widgetplus/progress.h"
#include "widgetplus/statics.h"
