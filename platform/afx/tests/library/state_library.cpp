// A library for the module-state tests: answers the framework's instance handle in its own
// module state and in its caller's.
#include "platform/afxstate.h"
#include "platform/afxwin.h"

extern "C" PLATFORM_EXPORT HINSTANCE StateLibraryOwnInstance() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return AfxGetInstanceHandle();
}

extern "C" PLATFORM_EXPORT HINSTANCE StateLibraryCallersInstance() { return AfxGetInstanceHandle(); }
