// Extension libraries: the chain of CDynLinkLibrary objects that lookups search.
#include <mutex>

#include "afximpl.h"
#include "platform/detail/resources.h"

IMPLEMENT_DYNAMIC(CDynLinkLibrary, CCmdTarget)

namespace {

std::recursive_mutex& ChainLock() {
  static std::recursive_mutex m;
  return m;
}
CDynLinkLibrary* g_pFirstDLL = nullptr;

BOOL HoldsResource(HINSTANCE hInst, LPCSTR lpszName, LPCSTR lpszType) {
  return ::FindResource(hInst, lpszName, lpszType) != nullptr;
}
AFX_RESOURCE_PROBE g_pfnProbe = HoldsResource;

void Link(CDynLinkLibrary* p) {
  std::lock_guard<std::recursive_mutex> g(ChainLock());
  p->m_pNextDLL = g_pFirstDLL;
  g_pFirstDLL = p;
  // The resource layer's own searches (CString::LoadString) follow the same chain.
  if (p->m_hResource) platform::AddResourceModule(p->m_hResource, !p->m_bSystem);
}

}  // namespace

BOOL AFXAPI AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule) {
  if (state.bInitialized) return TRUE;
  state.hModule = hModule;
  state.hResource = hModule;
  // The library's run-time classes registered themselves with the process registry when
  // it was loaded; class lookups find them there.
  state.pFirstSharedClass = nullptr;
  state.pFirstSharedFactory = nullptr;
  state.bInitialized = TRUE;
  return TRUE;
}

void AFXAPI AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll) {
  if (!state.bInitialized) return;
  std::lock_guard<std::recursive_mutex> g(ChainLock());
  for (;;) {
    CDynLinkLibrary* victim = nullptr;
    for (CDynLinkLibrary* p = g_pFirstDLL; p; p = p->m_pNextDLL)
      if (p->m_hModule == state.hModule) {
        victim = p;
        break;
      }
    if (!victim) break;
    delete victim;
    if (!bAll) break;
  }
  state.bInitialized = FALSE;
}

CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem)
    : m_hModule(state.hModule), m_hResource(state.hResource), m_bSystem(bSystem) {
  Link(this);
}

CDynLinkLibrary::CDynLinkLibrary(HINSTANCE hModule, HINSTANCE hResource)
    : m_hModule(hModule), m_hResource(hResource), m_bSystem(FALSE) {
  Link(this);
}

CDynLinkLibrary::~CDynLinkLibrary() {
  std::lock_guard<std::recursive_mutex> g(ChainLock());
  if (m_hResource) platform::RemoveResourceModule(m_hResource);
  for (CDynLinkLibrary** pp = &g_pFirstDLL; *pp; pp = &(*pp)->m_pNextDLL) {
    if (*pp == this) {
      *pp = m_pNextDLL;
      break;
    }
  }
}

CDynLinkLibrary* AFXAPI AfxGetFirstDynLinkLibrary() {
  std::lock_guard<std::recursive_mutex> g(ChainLock());
  return g_pFirstDLL;
}

AFX_RESOURCE_PROBE AFXAPI AfxSetResourceProbe(AFX_RESOURCE_PROBE pfnProbe) {
  std::lock_guard<std::recursive_mutex> g(ChainLock());
  AFX_RESOURCE_PROBE old = g_pfnProbe;
  g_pfnProbe = pfnProbe;
  return old;
}

HINSTANCE AFXAPI AfxFindResourceHandle(LPCSTR lpszName, LPCSTR lpszType) {
  std::lock_guard<std::recursive_mutex> g(ChainLock());
  HINSTANCE hFirst = AfxGetResourceHandle();
  AFX_RESOURCE_PROBE probe = g_pfnProbe ? g_pfnProbe : HoldsResource;
  if (probe(hFirst, lpszName, lpszType)) return hFirst;
  // Then every library of the chain, newest first (its own resources, then its module).
  for (CDynLinkLibrary* p = g_pFirstDLL; p; p = p->m_pNextDLL) {
    if (p->m_bSystem) continue;
    if (p->m_hResource && probe(p->m_hResource, lpszName, lpszType)) return p->m_hResource;
  }
  for (CDynLinkLibrary* p = g_pFirstDLL; p; p = p->m_pNextDLL) {
    if (p->m_bSystem && p->m_hResource && probe(p->m_hResource, lpszName, lpszType)) return p->m_hResource;
  }
  return hFirst;
}

CRuntimeClass* AFXAPI AfxFindRuntimeClass(LPCSTR lpszClassName) { return AfxClassFromName(lpszClassName); }
