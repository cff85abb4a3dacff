#pragma once
// The base library: module data, settings files, the exception type and its error tables,
// screen message boxes and screen opening, conversions, packed dates and paths.
#include "platform/afxwin.h"

#ifndef BASEKIT_API
#define BASEKIT_API PLATFORM_EXPORT
#endif

#include "basekit/kitdata.h"
#include "basekit/profile.h"
#include "basekit/screenmsg.h"
#include "basekit/tivexcept.h"
#include "basekit/convert.h"
#include "basekit/datetime.h"
#include "basekit/kitpath.h"
