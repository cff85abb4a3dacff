// OLE initialisation, running objects and storage media.
#include "platform/ole2.h"

#include "ole_internal.h"
#include "platform/winglobal.h"
#include "platform/wingdi.h"

// The calling thread joins a single-threaded apartment. Each successful call, S_FALSE included,
// needs its own OleUninitialize.
HRESULT STDAPICALLTYPE OleInitialize(LPVOID) { return CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }

void STDAPICALLTYPE OleUninitialize() { CoUninitialize(); }

HRESULT STDAPICALLTYPE OleRun(LPUNKNOWN unk) {
  if (!unk) return E_INVALIDARG;
  IRunnableObject* run = nullptr;
  // An object without IRunnableObject has no separate running state, so it counts as running
  // already; OleIsRunning answers TRUE for the same reason.
  if (FAILED(unk->QueryInterface(IID_IRunnableObject, reinterpret_cast<void**>(&run)))) return S_OK;
  HRESULT hr = run->Run(nullptr);
  run->Release();
  return hr;
}

BOOL STDAPICALLTYPE OleIsRunning(LPUNKNOWN unk) {
  if (!unk) return FALSE;
  IRunnableObject* run = nullptr;
  if (FAILED(unk->QueryInterface(IID_IRunnableObject, reinterpret_cast<void**>(&run)))) return TRUE;
  BOOL r = run->IsRunning();
  run->Release();
  return r;
}

void STDAPICALLTYPE ReleaseStgMedium(LPSTGMEDIUM m) {
  if (!m) return;
  // When an owner is given, releasing it frees the medium; freeing the handle here as well would
  // free it twice.
  if (m->pUnkForRelease) {
    m->pUnkForRelease->Release();
  } else {
    switch (m->tymed) {
      case TYMED_HGLOBAL: if (m->hGlobal) GlobalFree(m->hGlobal); break;
      case TYMED_GDI: if (m->hBitmap) DeleteObject(m->hBitmap); break;
      case TYMED_FILE: CoTaskMemFree(m->lpszFileName); break;
      case TYMED_ISTREAM: case TYMED_ISTORAGE:
        // Stream and storage pointers share the union, and Release sits in the same IUnknown slot
        // for both.
        if (m->pstm) reinterpret_cast<IUnknown*>(m->pstm)->Release();
        break;
      default: break;
    }
  }
  // Clearing the medium makes a second call harmless: TYMED_NULL falls to the default case.
  m->tymed = TYMED_NULL;
  m->hGlobal = nullptr;
  m->pUnkForRelease = nullptr;
}
