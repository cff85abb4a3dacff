// Script entries on the process's runtime: one entry into an empty function (arming the
// deadline, entering the context, the try-catch, the call, the microtask checkpoint,
// disarming), and one event with a long argument from an automation object through the
// engine's sink to a handler and its result back.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/activscp.h"
#include "platform/automation.h"
#include "platform/objbase.h"
#include "platform/scriptruntime.h"

namespace {

// The handler is defined and called once before timing, so a runtime that refuses calls is
// reported instead of being measured. The loop itself does not check results; DoNotOptimize only
// keeps them from being discarded.
void BM_ScriptEntry(benchmark::State& state) {
  platform::ScriptContext context;
  context.Run(u"function handler() {}");
  std::vector<VARIANT> none;
  if (!context.Call(u"handler", none)) state.SkipWithError("the runtime refused the call");
  for (auto _ : state) benchmark::DoNotOptimize(context.Call(u"handler", none));
}
BENCHMARK(BM_ScriptEntry);

constexpr GUID kClsid = {0x7B3C1E20, 0x4D5F, 0x4A61, {0xB2, 0x73, 0x84, 0x95, 0xA6, 0xB7, 0xC8, 0x01}};
constexpr GUID kDispIid = {0x7B3C1E20, 0x4D5F, 0x4A61, {0xB2, 0x73, 0x84, 0x95, 0xA6, 0xB7, 0xC8, 0x02}};
constexpr GUID kEventIid = {0x7B3C1E20, 0x4D5F, 0x4A61, {0xB2, 0x73, 0x84, 0x95, 0xA6, 0xB7, 0xC8, 0x03}};
// Describes one event, OnTick, with a VT_I4 argument and a VT_I4 result, matching the script
// handler below.
const platform::AutomationClass kScreenClass{"Screen", kClsid, kDispIid, kEventIid, {}, {{"OnTick", VT_I4, {VT_I4}}}};

class Screen final : public platform::AutomationObject {
 public:
  Screen() : AutomationObject(kScreenClass) {}

 protected:
  // The object offers no members to call; traffic runs only from its event to the script and back.
  HRESULT InvokeMember(DISPID, WORD, std::vector<VARIANT>&, VARIANT*) override { return DISP_E_MEMBERNOTFOUND; }
};

// The host side an engine needs: the one item.
class Site final : public IActiveScriptSite {
 public:
  // Keeps the pointer without taking a reference, so the screen must outlive the site.
  explicit Site(IDispatch* screen) : screen_(screen) {}
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (riid == IID_IUnknown || riid == IID_IActiveScriptSite) {
      *ppv = static_cast<IActiveScriptSite*>(this);
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  // The site lives on the stack of the benchmark, so the counts are constants and Release never
  // deletes it.
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP GetLCID(LCID* lcid) override {
    *lcid = 9;
    return S_OK;
  }
  // Answers every name with the same object, as only one item is ever added. The reference added
  // here belongs to the caller.
  STDMETHODIMP GetItemInfo(LPCOLESTR, DWORD, IUnknown** unknown, ITypeInfo** info) override {
    if (info) *info = nullptr;
    screen_->AddRef();
    *unknown = screen_;
    return S_OK;
  }
  STDMETHODIMP GetDocVersionString(BSTR*) override { return E_NOTIMPL; }
  STDMETHODIMP OnScriptTerminate(const VARIANT*, const EXCEPINFO*) override { return S_OK; }
  STDMETHODIMP OnStateChange(SCRIPTSTATE) override { return S_OK; }
  STDMETHODIMP OnScriptError(IActiveScriptError*) override { return S_OK; }
  STDMETHODIMP OnEnterScript() override { return S_OK; }
  STDMETHODIMP OnLeaveScript() override { return S_OK; }

 private:
  IDispatch* screen_;
};

// The screen and site are locals that the engine uses, so the engine is closed and released before
// they go out of scope.
void BM_ScreenScriptEvents(benchmark::State& state) {
  CoInitialize(nullptr);
  Screen screen;
  Site site(screen.GetIDispatch(false));
  IActiveScript* engine = nullptr;
  CoCreateInstance(CLSID_JavaScriptEngine, nullptr, CLSCTX_ALL, IID_IActiveScript, reinterpret_cast<void**>(&engine));
  IActiveScriptParse* parse = nullptr;
  engine->QueryInterface(IID_IActiveScriptParse, reinterpret_cast<void**>(&parse));
  // The site comes before the named item and the script, since the engine asks it for the object
  // behind the name.
  engine->SetScriptSite(&site);
  parse->InitNew();
  // ISSOURCE marks the item as a source of events; the name must match the prefix in
  // Screen::OnTick below.
  engine->AddNamedItem(u"Screen", SCRIPTITEM_ISVISIBLE | SCRIPTITEM_ISSOURCE | SCRIPTITEM_GLOBALMEMBERS);
  engine->SetScriptState(SCRIPTSTATE_STARTED);
  parse->ParseScriptText(u"function Screen::OnTick(n) { return n + 1; }", nullptr, nullptr, nullptr, 0, 0, 0x42,
                         nullptr, nullptr);
  // The connected state is the one in which handlers are attached to the items' events, so it must
  // be reached before the first FireEvent.
  engine->SetScriptState(SCRIPTSTATE_CONNECTED);
  LONG n = 0;
  for (auto _ : state) {
    VARIANT arg, result;
    arg.vt = VT_I4;
    arg.lVal = n;
    // Each result becomes the next argument, so n counts the answered events: 1000 iterations must
    // end at n = 1000. An event that did not return its argument plus one would show in the check
    // after the loop.
    screen.FireEvent(1, {arg}, &result);
    n = result.lVal;
  }
  if (n != static_cast<LONG>(state.iterations())) state.SkipWithError("the handler's results did not come back");
  state.SetItemsProcessed(state.iterations());
  parse->Release();
  engine->Close();
  engine->Release();
  CoUninitialize();
}
BENCHMARK(BM_ScreenScriptEvents);

}  // namespace

// The program holds the runtime for its whole run: V8 does not start twice in a process.
int main(int argc, char** argv) {
  // Declared first in main, so it is destroyed last, after the benchmarks have run and the library
  // has shut down.
  platform::ScriptRuntimeUse use;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
