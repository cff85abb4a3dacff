#pragma once
// Module table internals for the platform libraries: the hook through which the resource
// layer opens resource bundles, and what it needs to know of a loaded module.
#include <functional>
#include <string>
#include <vector>

#include "platform/wintypes.h"

namespace platform {

// What a data-module opener is asked for.
struct DataModuleRequest {
  std::string name;                  // the module name as the system wrote it (system code page)
  std::string stem;                  // its file name without folder and .dll/.exe extension (UTF-8)
  std::vector<std::string> folders;  // Linux folders to look in, in order
  std::string libraryPath;           // the shared library found for the name, "" if none
  bool dataOnly = false;             // LOAD_LIBRARY_AS_DATAFILE or LOAD_LIBRARY_AS_IMAGE_RESOURCE
  bool program = false;              // the request is for the program's own resources
};

// What an opener hands back: an opaque bundle, the file it came from, and how to close it
// when the module is freed.
struct DataModule {
  void* bundle = nullptr;
  std::string path;
  std::function<void(void*)> close;
};

// Openers are asked in the order registered, for every LoadLibrary/LoadLibraryEx, until one
// returns true. A name with no shared library loads if an opener opens a bundle for it (a
// resource-only library); a library that has one gets the bundle attached. Openers run
// without the module table locked and may call the functions below.
using DataModuleOpener = std::function<bool(const DataModuleRequest& request, DataModule* out)>;
PLATFORM_BASE_API int RegisterDataModuleOpener(DataModuleOpener opener);
PLATFORM_BASE_API void UnregisterDataModuleOpener(int id);

struct ModuleInfo {
  std::string path;      // Linux path: the library, the bundle of a resource-only module, or the program
  void* dl = nullptr;    // dlopen handle; nullptr for modules loaded as data
  void* bundle = nullptr;
  bool dataFile = false;  // loaded with LOAD_LIBRARY_AS_DATAFILE / AS_IMAGE_RESOURCE
  bool program = false;
};
PLATFORM_BASE_API bool GetModuleInfo(HMODULE module, ModuleInfo* info);
PLATFORM_BASE_API std::string GetModulePath(HMODULE module);
PLATFORM_BASE_API void* GetModuleDlHandle(HMODULE module);
PLATFORM_BASE_API void* GetModuleBundle(HMODULE module);
// Attaches a bundle to a module that has none (the program's own resources, for one);
// close runs when the module is freed. False if the handle is unknown or has a bundle.
PLATFORM_BASE_API bool AttachModuleBundle(HMODULE module, void* bundle, std::function<void(void*)> close);
// Every module in the table, the program first.
PLATFORM_BASE_API std::vector<HMODULE> LoadedModules();

// Why the last LoadLibrary of this thread that failed to open a library failed (the
// dynamic linker's message), for diagnostics.
PLATFORM_BASE_API std::string LastModuleError();

// The Linux folder of the program (that of /proc/self/exe) and its file name.
PLATFORM_BASE_API std::string ProgramFolder();
PLATFORM_BASE_API std::string ProgramPath();
// The shared library a module name maps to, "" when none is found.
PLATFORM_BASE_API std::string FindModuleFile(const char* name);

// The program's arguments (program name first) in the system code page.
PLATFORM_BASE_API const std::vector<std::string>& CommandLineArguments();
// Command lines by Windows' rules: quotes group blanks, 2n backslashes before a quote
// give n backslashes, 2n+1 give n and a literal quote.
PLATFORM_BASE_API std::vector<std::string> SplitCommandLine(const char* commandLine);
PLATFORM_BASE_API std::string QuoteCommandLineArgument(const std::string& arg);

}  // namespace platform
