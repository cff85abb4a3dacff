#pragma once
// Random bytes from the system's cryptographic source.
#include "platform/wintypes.h"

#ifndef PLATFORM_BASE_API
#define PLATFORM_BASE_API PLATFORM_EXPORT
#endif

// Fills the buffer with length random bytes; FALSE (and the buffer zeroed) when the
// source fails.
PLATFORM_BASE_API BOOLEAN WINAPI RtlGenRandom(PVOID buffer, ULONG length);
