#pragma once
// The standard controls: styles, messages and records of the button, static, edit,
// scroll bar, list box and combo box classes, and the window scroll bars.
#include "platform/winuser.h"

#define PLATFORM_CTL_API PLATFORM_EXPORT

#include "platform/ctl_std.h"
#include "platform/ctl_lists.h"
