#pragma once
// Export macro of the navigator library.
#include "platform/afxwin.h"

#ifndef NAVIGATOR_API
#define NAVIGATOR_API PLATFORM_EXPORT
#endif
