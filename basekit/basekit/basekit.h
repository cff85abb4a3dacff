#pragma once
// The base library: module data, settings files, the exception type and its error tables,
// screen message boxes and screen opening, conversions, packed dates and paths; the
// text cipher, Base64, screens in libraries and the resizing manager, skin colours,
// drawing routines, the dialog header, symbol keys, monitors.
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
#include "basekit/cipher.h"
#include "basekit/base64.h"
#include "basekit/resizing.h"
#include "basekit/dllscreen.h"
#include "basekit/skincolor.h"
#include "basekit/drawing.h"
#include "basekit/dlgheader.h"
#include "basekit/exchcode.h"
#include "basekit/monitors.h"
#include "basekit/rtreceiver.h"
#include "basekit/datasecurity.h"
