#pragma once
// Win32 as the system uses it: types, kernel, files, text, time, settings, modules.
#include "platform/wintypes.h"
#include "platform/winkernel.h"
#include "platform/winfile.h"
#include "platform/winnls.h"
#include "platform/mbstring.h"
#include "platform/wintime.h"
#include "platform/winprofile.h"
#include "platform/winreg.h"
#include "platform/winmodule.h"
#include "platform/winuser.h"
#include "platform/winimm.h"
