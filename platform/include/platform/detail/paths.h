#pragma once
// The path resolver: every file access of the layer goes through it.
#include <string>

#include "platform/wintypes.h"

namespace platform {

// Turns a path as the system writes it (system code page, '\' or '/', ".\x", "\x",
// any letter case) into the Linux path in UTF-8: '\' becomes '/', a leading '\' or
// ".\" means the current directory, a drive prefix "C:\" means the root, and each
// existing component is matched case-insensitively against what exists. Components
// that do not exist keep the case given. Returns an empty string for an empty path.
PLATFORM_BASE_API std::string ResolvePath(const char* path);

// Linux path (UTF-8) back to the system's form: '/' separators, system code page.
PLATFORM_BASE_API std::string ToSystemPath(const std::string& linuxPath);

// Sets the Win32 last error from errno.
PLATFORM_BASE_API DWORD ErrnoToWin32(int err);

}  // namespace platform
