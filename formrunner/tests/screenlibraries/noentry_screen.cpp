// A library for the screen tests that has no screen entry.
#include "platform/afxwin.h"

extern "C" PLATFORM_EXPORT int NoScreenHere() { return 1; }
