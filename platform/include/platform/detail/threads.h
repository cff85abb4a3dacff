#pragma once
// Per-thread services for the platform libraries.
#include <functional>

#include "platform/wintypes.h"

namespace platform {

// Runs fn on the calling thread when it ends (however it ends), latest first.
PLATFORM_BASE_API void RunAtThreadExit(std::function<void()> fn);

// Releases the mutexes a dead thread still owns, marking them abandoned.
void AbandonMutexesOf(DWORD threadId);

}  // namespace platform
