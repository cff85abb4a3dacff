#pragma once
// The hook through which CreateFile opens the client end of a named pipe.
#include "platform/wintypes.h"

namespace platform {

// True for "\\.\pipe\..." (either slash, any letter case).
PLATFORM_BASE_API bool IsPipeName(const char* name);
// Connects to the pipe; INVALID_HANDLE_VALUE with ERROR_FILE_NOT_FOUND (no such pipe) or
// ERROR_PIPE_BUSY (no instance free) on failure.
PLATFORM_BASE_API HANDLE OpenPipeClient(const char* name, DWORD access, DWORD flagsAndAttributes);

}  // namespace platform
