#pragma once
// The library's export mark for its public classes and functions.
#include "platform/export.h"

#ifndef OPTDESK_API
#define OPTDESK_API PLATFORM_EXPORT
#endif
