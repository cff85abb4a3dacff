// Module states: the thread's current state and the switch of the resource handle.
#include "platform/afxstate.h"

#include "platform/afxwin.h"

namespace {

AFX_MODULE_STATE& AppState() {
  static AFX_MODULE_STATE state;
  return state;
}

thread_local AFX_MODULE_STATE* t_pCurrent = nullptr;

}  // namespace

AFX_MODULE_STATE* AFXAPI AfxGetAppModuleState() { return &AppState(); }

void AFXAPI AfxInitModuleState(AFX_MODULE_STATE* pState) {
  if (pState == nullptr || pState->m_hCurrentInstanceHandle != nullptr) return;
  HMODULE hModule = nullptr;
  if (::GetModuleHandleEx(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          reinterpret_cast<LPCSTR>(pState), &hModule) &&
      hModule != ::GetModuleHandle(nullptr))  // the program's: the application's handle stands
    pState->m_hCurrentInstanceHandle = hModule;
}

AFX_MODULE_STATE* AFXAPI AfxGetModuleState() { return t_pCurrent != nullptr ? t_pCurrent : &AppState(); }

AFX_MODULE_STATE* AFXAPI AfxSetModuleState(AFX_MODULE_STATE* pState) {
  AFX_MODULE_STATE* pPrevious = AfxGetModuleState();
  AFX_MODULE_STATE* pNext = pState != nullptr ? pState : &AppState();
  if (pNext == pPrevious) return pPrevious;
  pPrevious->m_hCurrentResourceHandle = AfxGetResourceHandle();
  t_pCurrent = pNext;
  if (pNext->m_hCurrentResourceHandle != nullptr) AfxSetResourceHandle(pNext->m_hCurrentResourceHandle);
  return pPrevious;
}
