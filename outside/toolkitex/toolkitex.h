#pragma once
// The older edition of the outside control toolkit: buttons, flat combo box, colour
// picker and popup, menu hook, tip window, tab control with views, window shadow,
// masked edit, frame, splitter, list, tree and date-time controls, memory device context, tray
// icon, registry manager, control bars and the folder bar, with the shared drawing data.
#include "toolkitex/xtglobals.h"
#include "toolkitex/xtbutton.h"
#include "toolkitex/xtflatcombo.h"
#include "toolkitex/xtflatedit.h"
#include "toolkitex/xtcolor.h"
#include "toolkitex/xtcoolmenu.h"
#include "toolkitex/xttipwnd.h"
#include "toolkitex/xttabctrl.h"
#include "toolkitex/xtmaskedit.h"
#include "toolkitex/xtsplitter.h"
#include "toolkitex/xtframe.h"
#include "toolkitex/xtlists.h"
#include "toolkitex/xtregistry.h"
#include "toolkitex/xttrayicon.h"
#include "toolkitex/xtbars.h"
#include "toolkitex/xtoutbar.h"
