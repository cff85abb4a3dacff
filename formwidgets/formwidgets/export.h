// The export mark of the user-screen input windows.
#pragma once
#include "platform/export.h"

#ifndef FORMWIDGETS_API
#define FORMWIDGETS_API PLATFORM_EXPORT
#endif
