#pragma once
// Module states: the record of one module's framework context, here its instance and
// resource handles and its application object. Each thread has a current state (the process's own until switched);
// switching the state switches the framework's resource handle to the incoming state's,
// after keeping the outgoing state's in it. A library that is entered from code running
// in another module's state switches to its own for the call and back afterwards.
#include "platform/wintypes.h"

class CWinApp;

#ifndef PLATFORM_AFX_API
#define PLATFORM_AFX_API PLATFORM_EXPORT
#endif

struct AFX_MODULE_STATE {
  HINSTANCE m_hCurrentInstanceHandle = nullptr;  // what AfxGetInstanceHandle answers in it
  HINSTANCE m_hCurrentResourceHandle = nullptr;  // null: the instance handle's resources
  // The module's own application object; null: the process's. A CWinApp constructed while a
  // library's state is current becomes that state's and leaves the process's in place.
  CWinApp* m_pCurrentWinApp = nullptr;
};

// The calling thread's current state; never null.
PLATFORM_AFX_API AFX_MODULE_STATE* AfxGetModuleState();
// The process's own state, current on every thread until switched.
PLATFORM_AFX_API AFX_MODULE_STATE* AfxGetAppModuleState();
// Makes pState current on the calling thread (null: the process's own) and answers the
// state that was current.
PLATFORM_AFX_API AFX_MODULE_STATE* AfxSetModuleState(AFX_MODULE_STATE* pState);

// Gives a library's own state the library's instance handle (found from the record's
// address); the program's own state keeps none and answers the application's.
PLATFORM_AFX_API void AfxInitModuleState(AFX_MODULE_STATE* pState);

// The calling module's own state: every shared library (and the program) that calls it gets
// a state of its own, as the function and its record are private to each module. The state
// starts with the module's instance handle.
__attribute__((visibility("hidden"))) inline AFX_MODULE_STATE* AfxGetStaticModuleState() {
  static AFX_MODULE_STATE state;
  static const bool initialised = (AfxInitModuleState(&state), true);
  (void)initialised;
  return &state;
}

// Keeps pState current for its lifetime and restores the previous state at its end.
class AFX_MAINTAIN_STATE {
 public:
  explicit AFX_MAINTAIN_STATE(AFX_MODULE_STATE* pState) : m_pPrevious(AfxSetModuleState(pState)) {}
  ~AFX_MAINTAIN_STATE() { AfxSetModuleState(m_pPrevious); }
  AFX_MAINTAIN_STATE(const AFX_MAINTAIN_STATE&) = delete;
  AFX_MAINTAIN_STATE& operator=(const AFX_MAINTAIN_STATE&) = delete;

 private:
  AFX_MODULE_STATE* m_pPrevious;
};

#define AFX_MANAGE_STATE(p) AFX_MAINTAIN_STATE _afxManageState(p)
