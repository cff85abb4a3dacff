// User-screen script events through the script host: a screen object running the engine
// JavaScript fires an event to its handler, once to an empty handler without arguments (one
// entry into script) and once with a long argument whose result comes back; each with the
// time limit armed (as screens run) and unarmed (the reference the arming is measured against).
#include <benchmark/benchmark.h>

#include <vector>

#include "formrunner/scripthost.h"
#include "platform/objbase.h"
#include "platform/scriptruntime.h"

namespace {

constexpr GUID kClsid = {0x2C6A9F10, 0x8E47, 0x4B3D, {0x91, 0x5F, 0x60, 0x1D, 0xA2, 0x7B, 0x34, 0x01}};
constexpr GUID kDispIid = {0x2C6A9F10, 0x8E47, 0x4B3D, {0x91, 0x5F, 0x60, 0x1D, 0xA2, 0x7B, 0x34, 0x02}};
constexpr GUID kEventIid = {0x2C6A9F10, 0x8E47, 0x4B3D, {0x91, 0x5F, 0x60, 0x1D, 0xA2, 0x7B, 0x34, 0x03}};
const platform::AutomationClass kScreenClass{
    "BenchScreen", kClsid, kDispIid, kEventIid, {}, {{"OnIdle", VT_EMPTY, {}}, {"OnTick", VT_I4, {VT_I4}}}};

class Screen final : public CActiveFormrunner {
 public:
  Screen() : CActiveFormrunner(kScreenClass) {}

 protected:
  HRESULT InvokeMember(DISPID, WORD, std::vector<VARIANT>&, VARIANT*) override { return DISP_E_MEMBERNOTFOUND; }
};

// A started screen with both handlers; false when the engine could not be had.
bool Start(Screen& screen) {
  return screen.InitFormrunner() &&
         screen.RunScriptText(u"function Screen::OnIdle() {}\nfunction Screen::OnTick(n) { return n + 1; }\n");
}

void BM_ScriptEntry(benchmark::State& state) {
  CoInitialize(nullptr);
  platform::SetScriptEntriesArmedForMeasurement(state.range(0) != 0);
  {
    Screen screen;
    if (!Start(screen)) state.SkipWithError("the screen's engine did not start");
    for (auto _ : state) screen.FireEvent(1, {});
    state.SetItemsProcessed(state.iterations());
  }
  platform::SetScriptEntriesArmedForMeasurement(true);
  CoUninitialize();
}
BENCHMARK(BM_ScriptEntry)->ArgName("armed")->Arg(1)->Arg(0);

void BM_ScreenScriptEvents(benchmark::State& state) {
  CoInitialize(nullptr);
  platform::SetScriptEntriesArmedForMeasurement(state.range(0) != 0);
  {
    Screen screen;
    if (!Start(screen)) state.SkipWithError("the screen's engine did not start");
    LONG n = 0;
    for (auto _ : state) {
      VARIANT arg, result;
      arg.vt = VT_I4;
      arg.lVal = n;
      screen.FireEvent(2, {arg}, &result);
      n = result.lVal;
    }
    if (n != static_cast<LONG>(state.iterations())) state.SkipWithError("the handler's results did not come back");
    state.SetItemsProcessed(state.iterations());
  }
  platform::SetScriptEntriesArmedForMeasurement(true);
  CoUninitialize();
}
BENCHMARK(BM_ScreenScriptEvents)->ArgName("armed")->Arg(1)->Arg(0);

}  // namespace

BENCHMARK_MAIN();
