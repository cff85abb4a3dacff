#pragma once
// Process services for the platform libraries: the per-user runtime directory, names
// claimed across processes, program lookup and the desktop opener.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/wintypes.h"

namespace platform {

// $XDG_RUNTIME_DIR/terminal-platform, or /tmp/<uid>-terminal-platform; created with
// mode 0700 on first use. Linux path.
PLATFORM_BASE_API std::string RuntimeDirectory();

// The folder of the Unix sockets of processes sharing this runtime directory:
// /tmp/terminal-platform-<uid>/<hash of RuntimeDirectory()>, short at any depth of the runtime
// directory; created with mode 0700 on first use. Empty (last error set) when the folder
// cannot be made or is not this user's alone.
PLATFORM_BASE_API std::string SocketDirectory();

// Claims a name for the whole user session (all processes): an flock on a lock file in
// the runtime directory. *heldElsewhere is set when another process holds it (the token
// returned then holds nothing). Dropping the returned token releases the claim. Null
// (and GetLastError) on failure. Named CreateMutex/CreateEvent use it so that a second
// instance of a program sees ERROR_ALREADY_EXISTS.
PLATFORM_BASE_API std::shared_ptr<void> ClaimSystemName(const std::string& name, bool* heldElsewhere);
// True while some process (this one included) holds a claim on the name.
PLATFORM_BASE_API bool SystemNameHeld(const std::string& name);

// The Linux program a module name maps to ("terminal.exe", ".\launcher.exe"), looked
// up beside the calling program, in the directory given (or the current one), then on
// PATH. Empty when nothing executable is found.
PLATFORM_BASE_API std::string FindProgram(const char* moduleName, const char* directory = nullptr);

// Starts a program (argv in UTF-8, no shell) in a directory (Linux path, "" = current)
// with an environment ("" = inherited). Returns the pid, or -1 with the last error set.
PLATFORM_BASE_API int SpawnProgram(const std::string& path, const std::vector<std::string>& argv,
                                   const std::string& directory, const std::vector<std::string>* environment);

// Opens a web address or a file (UTF-8) with the desktop's opener. Tests replace it;
// the default runs xdg-open. Returns the previous opener.
using DesktopOpener = std::function<bool(const std::string& target)>;
PLATFORM_BASE_API DesktopOpener SetDesktopOpener(DesktopOpener opener);

}  // namespace platform
