#pragma once
// Secrets in memory: a wipe that the compiler keeps even where the memory is freed or goes
// out of scope next, and a process whose memory no core file carries.
#include <cstddef>

#include "platform/export.h"

namespace platform {

// Fills n bytes at p with zeros; a null p or n of 0 does nothing.
PLATFORM_BASE_API void SecureWipe(void* p, size_t n);

// Makes the calling process not dumpable: no core file is written of it and other processes
// of the same user can neither trace it nor read its memory. Programs it starts are not
// affected. False when the system refused.
PLATFORM_BASE_API bool KeepOutOfCoreFiles();

}  // namespace platform
