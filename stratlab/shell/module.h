#pragma once
// The chart library's export macro and its module-wide state.
#include "platform/afxwin.h"

#ifndef STRATLAB_API
#define STRATLAB_API PLATFORM_EXPORT
#endif

namespace stratlab {
// Frees the process-wide lists the charts keep (the host settings cache); runs when the
// library is unloaded.
STRATLAB_API void ReleaseProcessLists();
}  // namespace stratlab
