// A shared library without the user-library entry.
#include "platform/export.h"

extern "C" PLATFORM_EXPORT int NotTheEntry() { return 1; }
