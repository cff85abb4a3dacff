#pragma once
// The threads the platform knows for tests of what an operation leaves running: those it
// started (CreateThread and the run-time's thread starts) and those that took a thread
// object of their own (a handle of the current thread).
#include <vector>

#include "platform/export.h"
#include "platform/wintypes.h"

namespace platform::test {

// The ids of those threads that have not ended, in ascending order.
PLATFORM_BASE_API std::vector<DWORD> RunningThreadIds();

}  // namespace platform::test
