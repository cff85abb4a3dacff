#pragma once
// The current basic control library: the control mix-in and drawing routines, frame
// mix-ins and window-procedure hooks, the caption bar, the keyboard-protected edit,
// vertically centred edits and the spin edit, flat buttons, check boxes, radio buttons
// and statics, the flat combo box and date-time picker, the flat tab control.
#include "platform/afxwin.h"

#ifndef WIDGETBASE_API
#define WIDGETBASE_API PLATFORM_EXPORT
#endif

#include "widgetbase/ifbasecontrol.h"
#include "widgetbase/subclass.h"
#include "widgetbase/tivframe.h"
#include "widgetbase/tivcaption.h"
#include "widgetbase/kdefense.h"
#include "widgetbase/vcedit.h"
#include "widgetbase/tpbutton.h"
#include "widgetbase/colorcombo.h"
#include "widgetbase/tabbase.h"
#include "widgetbase/drawarrow.h"
