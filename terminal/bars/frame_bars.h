#pragma once
// The main frame's own command bars: the main toolbar (bar 1005) with its work-space group
// tabs, the screen-list bar (1004) with one button per screen of the shown group, and the
// ticker bar (1003).
#include "terminal.h"
#include "toolkitpro_frame.h"
#include "bars/toolbar/main_toolbar.h"
#include "bars/ticker/ticker_toolbar.h"
#include "bars/screenlist/screen_list_toolbar.h"

inline constexpr UINT kTickerBarID = 1003;
inline constexpr UINT kScreenListBarID = 1004;
inline constexpr UINT kMainToolbarID = 1005;
inline constexpr int kScreenGroupCount = 6;
