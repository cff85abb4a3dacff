#pragma once
// The overview boards' library: every public header of its families.
#include "boardviews/boards.h"
#include "boardviews/checkinfo.h"
#include "boardviews/favourites.h"
#include "boardviews/module.h"
#include "boardviews/optiontotal.h"
#include "boardviews/resultgrid.h"
#include "boardviews/settings.h"
