#pragma once
// The extended control library: trading edits and combos, order and skinned buttons,
// and the general composite controls of screens.
#include "widgetplus/common.h"

#if __has_include("widgetplus/wp_numedit.h")
#include "widgetplus/wp_numedit.h"
#endif
#if __has_include("widgetplus/wp_combos.h")
#include "widgetplus/wp_combos.h"
#endif
#if __has_include("widgetplus/wp_editnum.h")
#include "widgetplus/wp_editnum.h"
#endif
#if __has_include("widgetplus/wp_password.h")
#include "widgetplus/wp_password.h"
#endif
#if __has_include("widgetplus/wp_account.h")
#include "widgetplus/wp_account.h"
#endif
#if __has_include("widgetplus/wp_accwnd.h")
#include "widgetplus/wp_accwnd.h"
#endif
#if __has_include("widgetplus/wp_orderbtn.h")
#include "widgetplus/wp_orderbtn.h"
#endif
#if __has_include("widgetplus/wp_pubbutton.h")
#include "widgetplus/wp_pubbutton.h"
#endif
#if __has_include("widgetplus/wp_rollover.h")
#include "widgetplus/wp_rollover.h"
#endif
#if __has_include("widgetplus/wp2.h")
#include "widgetplus/wp2.h"
#endif
#if __has_include("widgetplus/wr.h")
#include "widgetplus/wr.h"
#endif
#if __has_include("widgetplus/ws.h")
#include "widgetplus/ws.h"
#endif
#if __has_include("widgetplus/wt.h")
#include "widgetplus/wt.h"
#endif
#if __has_include("widgetplus/wu.h")
#include "widgetplus/wu.h"
#endif
#if __has_include("widgetplus/wv.h")
#include "widgetplus/wv.h"
#endif
#if __has_include("widgetplus/wx.h")
#include "widgetplus/wx.h"
#endif
