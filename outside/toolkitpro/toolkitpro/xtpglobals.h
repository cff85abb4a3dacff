#pragma once
// The current edition of the outside control toolkit, as far as the controls stand on it.
// Its controls (buttons, colour picker and popup, tip window, masked edit, list ...) are
// those of the older edition, which this edition carries; the tab control with its view
// list is its own and lives in namespace toolkitpro because the older edition has a tab
// control of the same name.
#include "toolkitex/xtglobals.h"
#include "toolkitex/xtbutton.h"
#include "toolkitex/xtflatcombo.h"
#include "toolkitex/xtcolor.h"
#include "toolkitex/xtcoolmenu.h"
#include "toolkitex/xttipwnd.h"
#include "toolkitex/xtmaskedit.h"
#include "toolkitex/xtsplitter.h"
#include "toolkitex/xtlists.h"
#include "toolkitex/xtregistry.h"
#include "toolkitex/xttrayicon.h"
#include "toolkitex/xtbars.h"
#include "toolkitex/xtoutbar.h"

#ifndef TOOLKITPRO_API
#define TOOLKITPRO_API PLATFORM_EXPORT
#endif
