// A road library for the tests of the terminal's hook points: its hooks note what they were
// told; built a second time (ROAD_HOOKS_PROBE_EMPTY) with an export that gives no hooks.
#include <cstring>

#include "core/diagnostics/road_hooks.h"
#include "tools/road_hooks_probe.h"

namespace {

RoadHooksProbeCalls g_calls;

class CProbeHooks final : public CTerminalRoadHooks {
 public:
  void LoginComplete(CMainFrame* pFrame) override {
    ++g_calls.nLogins;
    g_calls.pFrame = pFrame;
  }
  void TickerQuote(const char* pszCell, int bRealtime, const char* pszCode, double dPrice) override {
    ++g_calls.nQuotes;
    std::strncpy(g_calls.szCell, pszCell, sizeof g_calls.szCell - 1);
    g_calls.bRealtime = bRealtime;
    std::strncpy(g_calls.szCode, pszCode, sizeof g_calls.szCode - 1);
    g_calls.dPrice = dPrice;
  }
};

}  // namespace

extern "C" PLATFORM_EXPORT CTerminalRoadHooks* TerminalRoadHooks() {
#ifdef ROAD_HOOKS_PROBE_EMPTY
  return nullptr;
#else
  static CProbeHooks s_hooks;
  return &s_hooks;
#endif
}

extern "C" PLATFORM_EXPORT RoadHooksProbeCalls* RoadHooksProbe() { return &g_calls; }
