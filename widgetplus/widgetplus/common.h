#pragma once
// Export macro of the extended control library.
#include "platform/afxwin.h"

#ifndef WIDGETPLUS_API
#define WIDGETPLUS_API PLATFORM_EXPORT
#endif
