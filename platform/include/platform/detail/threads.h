#pragma once
// Per-thread services for the platform libraries.
#include <functional>

#include "platform/wintypes.h"

namespace platform {

// Runs fn on the calling thread when it ends (however it ends), latest first.
PLATFORM_BASE_API void RunAtThreadExit(std::function<void()> fn);

// Whether a short spin before a sleep can pay on the calling thread: false while it may run
// on one processor only, where the spin keeps the thread that would end it from running.
// Looked at again every few hundred calls, as the affinity may change.
PLATFORM_BASE_API bool SpinningPays();

// Releases the mutexes a dead thread still owns, marking them abandoned.
void AbandonMutexesOf(DWORD threadId);

}  // namespace platform
