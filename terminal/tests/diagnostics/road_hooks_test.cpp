// The road library's hook points: a library that is missing or gives no hooks is refused and
// the terminal goes on without it; a loaded library is told of the log-in and of each ticker
// quote with what the terminal passes.
#include <gtest/gtest.h>

#include <cstring>

#include "core/diagnostics/road_hooks.h"
#include "tools/road_hooks_probe.h"

namespace {

TEST(RoadHooks, RefusesWhatGivesNoHooksAndPassesEachPointToALoadedLibrary) {
  // Without a library the points do nothing.
  RoadLoginComplete(nullptr);
  RoadTickerQuote("0_01", 1, "cu2701", 1.0);
  EXPECT_FALSE(LoadRoadLibrary(nullptr));
  EXPECT_FALSE(LoadRoadLibrary(""));
  EXPECT_FALSE(LoadRoadLibrary("/nonexistent/libterminalroads.so"));
  EXPECT_FALSE(LoadRoadLibrary(ROAD_HOOKS_PROBE_EMPTY));

  ASSERT_TRUE(LoadRoadLibrary(ROAD_HOOKS_PROBE));
  HMODULE hProbe = ::GetModuleHandle(ROAD_HOOKS_PROBE);
  ASSERT_NE(hProbe, nullptr);
  using Entry = RoadHooksProbeCalls* (*)();
  auto probe = reinterpret_cast<Entry>(reinterpret_cast<void*>(::GetProcAddress(hProbe, "RoadHooksProbe")));
  ASSERT_NE(probe, nullptr);
  const RoadHooksProbeCalls* calls = probe();
  EXPECT_EQ(calls->nLogins, 0);
  EXPECT_EQ(calls->nQuotes, 0);

  auto* frame = reinterpret_cast<CMainFrame*>(static_cast<uintptr_t>(0x5a10));
  RoadLoginComplete(frame);
  RoadTickerQuote("0_01", 0, "ag2702", 5321.5);
  EXPECT_EQ(calls->nLogins, 1);
  EXPECT_EQ(calls->pFrame, frame);
  EXPECT_EQ(calls->nQuotes, 1);
  EXPECT_STREQ(calls->szCell, "0_01");
  EXPECT_EQ(calls->bRealtime, 0);
  EXPECT_STREQ(calls->szCode, "ag2702");
  EXPECT_DOUBLE_EQ(calls->dPrice, 5321.5);

  // A refused library later keeps the hooks that were loaded.
  EXPECT_FALSE(LoadRoadLibrary(ROAD_HOOKS_PROBE_EMPTY));
  RoadTickerQuote("1_00", 1, "cu2701", 77930.0);
  EXPECT_EQ(calls->nQuotes, 2);
  EXPECT_EQ(calls->bRealtime, 1);
  EXPECT_STREQ(calls->szCode, "cu2701");
}

}  // namespace
