#pragma once
// Helpers shared by the settings files (profile.cpp) and the registry store (registry.cpp).
#include <string>
#include <string_view>

#include "platform/wintypes.h"

namespace platform {

// The Linux path of the registry store.
std::string RegistryStorePath();

namespace settings {

DWORD MakeDirectories(const std::string& dir);
std::string ParentDirectory(const std::string& path);
std::string AbsolutePath(const std::string& path);
// Folds the ASCII letters of single-byte characters only.
std::string FoldCase(std::string_view s, bool upper);
size_t FindChar(std::string_view s, char c, size_t from);

}  // namespace settings
}  // namespace platform
