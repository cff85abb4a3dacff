#pragma once
// The quote screens' library: every public header of its families.
#include "quoteviews/chaingrid.h"
#include "quoteviews/datagrid.h"
#include "quoteviews/greeksboard.h"
#include "quoteviews/quotewindow.h"
#include "quoteviews/ticklist.h"
#include "quoteviews/tradegrid.h"
#include "quoteviews/screenentry.h"
