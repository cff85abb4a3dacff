#pragma once
// A strategy library's place on the framework's chain of extension modules, with its texts
// and templates taken from the common libraries' resource library.
#include "legacykit.h"

namespace legacykit {

// Loads the common libraries' resource library (LoadResourceDll), makes it the settings
// block's resource library, initialises the library's own module record with it and adds the
// record to the chain (which owns the link). FALSE, with nothing added, when the resource
// library is missing. Call once per library, from its start-up.
LEGACYKIT_API BOOL AttachToResourceChain(AFX_EXTENSION_MODULE& module);
// Undoes AttachToResourceChain when the library is unloaded.
LEGACYKIT_API void DetachFromResourceChain(AFX_EXTENSION_MODULE& module);

}  // namespace legacykit
