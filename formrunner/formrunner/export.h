// The export mark of the runtime's classes and functions.
#pragma once
#include "platform/export.h"

#ifndef FORMRUNNER_API
#define FORMRUNNER_API PLATFORM_EXPORT
#endif
