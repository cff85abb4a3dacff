#pragma once
// Resource internals for the framework and the other platform libraries: the resource
// handle hooks and chain of the framework, raw resource data, bundle diagnostics.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/winres.h"

namespace platform {

// The resource handle (initially the program) and the search over the chain, for the
// framework's AfxGetResourceHandle, AfxSetResourceHandle and AfxFindResourceHandle.
PLATFORM_RES_API HINSTANCE GetResourceHandle();
PLATFORM_RES_API void SetResourceHandle(HINSTANCE instance);
// The first module of ResourceSearchOrder() that has the resource; the resource handle
// when none has it.
PLATFORM_RES_API HINSTANCE FindResourceHandle(LPCSTR name, LPCSTR type);

// The framework keeps the resource handle in its module state: it installs its own
// getter and setter here (nullptr restores the built-in process-wide handle).
using ResourceHandleGetter = HINSTANCE (*)();
using ResourceHandleSetter = void (*)(HINSTANCE);
PLATFORM_RES_API void SetResourceHandleHooks(ResourceHandleGetter get, ResourceHandleSetter set);

// The chain searched after the resource handle (extension libraries, in the order added;
// front puts a module first). The program is searched last.
PLATFORM_RES_API void AddResourceModule(HINSTANCE module, bool front = false);
PLATFORM_RES_API void RemoveResourceModule(HINSTANCE module);
// Resource handle, chain, program: the modules AfxFindResourceHandle and CString's
// LoadString search (the string loader hook is installed when this library loads), in order, without repeats.
PLATFORM_RES_API std::vector<HINSTANCE> ResourceSearchOrder();

// The data of a resource, or false when the module has no such resource.
PLATFORM_RES_API bool FindResourceData(HMODULE module, LPCSTR name, LPCSTR type, const void** data, size_t* size);

// The bytes a dialog template spans when the whole of it lies within the first size bytes
// at data, else 0 (a truncated or damaged template). A copy of a template resource that a
// caller changes is checked with it before the copy is created from.
PLATFORM_RES_API size_t DialogTemplateLength(const void* data, size_t size);

// Why the last bundle of this process that failed to open was refused ("" if none).
PLATFORM_RES_API std::string LastBundleError();

// Validates a bundle file as the loader does; "" when it is sound, else the reason.
PLATFORM_RES_API std::string CheckBundleFile(const std::string& path);

}  // namespace platform
