// The road library's hook points.
#include "core/diagnostics/road_hooks.h"

#include <cstdio>

#include "platform/afxwin.h"

namespace {

CTerminalRoadHooks* g_pRoadHooks = nullptr;

}  // namespace

void LoadRoadLibrary() {
  static bool s_bTried = false;
  if (s_bTried) return;
  s_bTried = true;
  char path[4096];
  const DWORD n = ::GetEnvironmentVariable("TERMINAL_ROAD_LIBRARY", path, sizeof path);
  if (n == 0 || n >= sizeof path) return;
  HMODULE hLibrary = ::LoadLibrary(path);
  if (hLibrary == nullptr) {
    std::fprintf(stderr, "terminal: the road library %s could not be loaded\n", path);
    return;
  }
  auto entry = reinterpret_cast<TerminalRoadHooksEntry>(::GetProcAddress(hLibrary, "TerminalRoadHooks"));
  if (entry == nullptr) {
    std::fprintf(stderr, "terminal: the road library %s has no TerminalRoadHooks\n", path);
    return;
  }
  // The library stays loaded with the process: its hooks are called until the end.
  g_pRoadHooks = entry();
}

void RoadLoginComplete(CMainFrame* pFrame) {
  if (g_pRoadHooks != nullptr) g_pRoadHooks->LoginComplete(pFrame);
}

void RoadTickerQuote(const char* pszCell, int bRealtime, const char* pszCode, double dPrice) {
  if (g_pRoadHooks != nullptr) g_pRoadHooks->TickerQuote(pszCell, bRealtime, pszCode, dPrice);
}
