// The road library's hook points.
#include "core/diagnostics/road_hooks.h"

#include <cstdio>

#include "platform/afxwin.h"

namespace {

CTerminalRoadHooks* g_pRoadHooks = nullptr;

}  // namespace

BOOL LoadRoadLibrary(LPCSTR lpszPath) {
  HMODULE hLibrary = lpszPath != nullptr && *lpszPath != '\0' ? ::LoadLibrary(lpszPath) : nullptr;
  if (hLibrary == nullptr) {
    std::fprintf(stderr, "terminal: the road library %s could not be loaded\n", lpszPath != nullptr ? lpszPath : "");
    return FALSE;
  }
  auto entry = reinterpret_cast<TerminalRoadHooksEntry>(reinterpret_cast<void*>(::GetProcAddress(hLibrary, "TerminalRoadHooks")));
  CTerminalRoadHooks* pHooks = entry != nullptr ? entry() : nullptr;
  if (pHooks == nullptr) {
    std::fprintf(stderr, "terminal: the road library %s gives no hooks (TerminalRoadHooks)\n", lpszPath);
    ::FreeLibrary(hLibrary);
    return FALSE;
  }
  // The library stays loaded with the process: its hooks are called until the end.
  g_pRoadHooks = pHooks;
  return TRUE;
}

void LoadNamedRoadLibrary() {
  char path[4096];
  const DWORD n = ::GetEnvironmentVariable("TERMINAL_ROAD_LIBRARY", path, sizeof path);
  if (n > 0 && n < sizeof path) LoadRoadLibrary(path);
}

void RoadLoginComplete(CMainFrame* pFrame) {
  if (g_pRoadHooks != nullptr) g_pRoadHooks->LoginComplete(pFrame);
}

void RoadTickerQuote(const char* pszCell, int bRealtime, const char* pszCode, double dPrice) {
  if (g_pRoadHooks != nullptr) g_pRoadHooks->TickerQuote(pszCell, bRealtime, pszCode, dPrice);
}
