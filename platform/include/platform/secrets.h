#pragma once
// Secrets in memory: a wipe that the compiler keeps even where the memory is
// freed or goes out of scope next, memory for secrets that is never swapped out
// nor written to a core file, and a process whose memory no core file carries.
#include <cstddef>

#include "platform/export.h"

namespace platform {

// Fills n bytes at p with zeros; a null p or n of 0 does nothing.
PLATFORM_BASE_API void SecureWipe(void* p, size_t n);

// Makes the calling process not dumpable: no core file is written of it and
// other processes of the same user can neither trace it nor read its memory.
// Programs it starts are not affected. False when the system refused.
PLATFORM_BASE_API bool KeepOutOfCoreFiles();

// n zero-filled bytes of their own pages (n rounded up to whole pages), locked
// in memory where the system allows it and left out of core files; null when n
// is 0 or no memory is left. *pLocked, when given, tells whether the pages
// could be locked (a low locked-memory limit refuses it; the memory is still
// usable).
PLATFORM_BASE_API void* AllocSecretMemory(size_t n, bool* pLocked = nullptr);
// Wipes and releases what AllocSecretMemory gave for the same n; null does
// nothing.
PLATFORM_BASE_API void FreeSecretMemory(void* p, size_t n);

}  // namespace platform
