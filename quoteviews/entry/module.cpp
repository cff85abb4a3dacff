// The library's start and its export.
#include <cstdio>

#include "basekit/kitdata.h"
#include "quoteviews/greeksboard.h"
#include "quoteviews/screenentry.h"

namespace {

AFX_EXTENSION_MODULE g_module = {};
BOOL g_bReady = FALSE;

// Runs when the library is mapped, as the process-attach notification does.
struct LoadTimeStartup {
  LoadTimeStartup() {
    if (!InitQuoteviews()) std::fprintf(stderr, "quoteviews: the library could not join the extension chain\n");
  }
} g_startup;

}  // namespace

BOOL InitQuoteviews() {
  if (g_bReady) return TRUE;
  if (!g_module.bInitialized && !AfxInitExtensionModule(g_module, ::GetModuleHandle("quoteviews"))) return FALSE;
  // The grids' texts come from the terminal's language library; without it they fall back
  // to whatever the chain holds.
  if (HINSTANCE resources = LoadResourceDll()) g_module.hResource = resources;
  new CDynLinkLibrary(g_module);  // owned by the chain
  g_bReady = TRUE;
  return TRUE;
}

// LoadLibrary of the library fails when it cannot join the chain.
extern "C" QUOTEVIEWS_API BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) return InitQuoteviews();
  return TRUE;
}

extern "C" QUOTEVIEWS_API _IFDLLScreen* CreateDLLScreen(CWnd* pParent, CRect rect, _IFScreenMgr* pManager,
                                                        CString strName, CSize size) {
  auto* pScreen = new CQuoteviewsScript;
  pScreen->SetFollower(strName.CompareNoCase(kFollowerScreenName) == 0);
  // A failed creation deletes the object.
  return pScreen->CreateDLLScreen(pParent, rect, pManager, strName, size);
}
