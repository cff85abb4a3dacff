#pragma once
// The extended control library: trading edits and combos, order and skinned buttons,
// and the general composite controls of screens.
#include "widgetplus/common.h"

#if __has_include("widgetplus/wp_numedit.h")
#include "widgetplus/wp_numedit.h"
#endif
#if __has_include("widgetplus/combos.h")
#include "widgetplus/combos.h"
#endif
#if __has_include("widgetplus/wp_editnum.h")
#include "widgetplus/wp_editnum.h"
#endif
#if __has_include("widgetplus/wp_password.h")
#include "widgetplus/wp_password.h"
#endif
#if __has_include("widgetplus/accounts.h")
#include "widgetplus/accounts.h"
#endif
#if __has_include("widgetplus/wp_accwnd.h")
#include "widgetplus/wp_accwnd.h"
#endif
#if __has_include("widgetplus/wp_orderbtn.h")
#include "widgetplus/wp_orderbtn.h"
#endif
#if __has_include("widgetplus/buttons.h")
#include "widgetplus/buttons.h"
#endif
#if __has_include("widgetplus/wp_rollover.h")
#include "widgetplus/wp_rollover.h"
#endif
#if __has_include("widgetplus/layout.h")
#include "widgetplus/layout.h"
#endif
#if __has_include("widgetplus/wr.h")
#include "widgetplus/wr.h"
#endif
#if __has_include("widgetplus/lists.h")
#include "widgetplus/lists.h"
#endif
#if __has_include("widgetplus/notices.h")
#include "widgetplus/notices.h"
#endif
#if __has_include("widgetplus/edits.h")
#include "widgetplus/edits.h"
#endif
#if __has_include("widgetplus/statics.h")
#include "widgetplus/statics.h"
#endif
#if __has_include("widgetplus/dialogs.h")
#include "widgetplus/dialogs.h"
#endif
