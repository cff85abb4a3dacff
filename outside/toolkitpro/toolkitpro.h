#pragma once
// The current edition of the outside control toolkit: the older edition's controls it
// carries, its own tab control with views (namespace toolkitpro), the sheet tabs, the frame
// templates, drawing helpers, the colour and image managers, the hook manager and tool tips.
#include "toolkitpro/xtpglobals.h"
#include "toolkitpro/xtptabctrl.h"
#include "toolkitpro/xtexceltabctrl.h"
#include "toolkitpro_frame.h"
#include "toolkitpro/xtpdraw.h"
#include "toolkitpro/xtphook.h"
#include "toolkitpro/xtptooltip.h"
