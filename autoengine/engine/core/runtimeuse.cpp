// The engine library's one use of the process's script runtime: taken by the first Create with
// the heap limit of .\autoengine.ini, kept across engines, ended by LeaveScript.
#include "autoengine/config.h"
#include "engine/core/notifywnd.h"
#include "engine/core/spotcore.h"

using platform::script::Runtime;

namespace autoengine {
namespace {

struct EngineUse {
  bool held = false;
  bool left = false;
  int leaveCalls = 0;
  ~EngineUse() {
    // The library's unload: a runtime already disposed of at exit is not touched again.
    if (held && Runtime::Instance() != nullptr) Runtime::Release();
  }
};

EngineUse& Use() {
  static EngineUse use;
  return use;
}

}  // namespace

Runtime* EngineRuntime(CString* pWhy) {
  EngineUse& use = Use();
  if (use.left) {
    if (pWhy) *pWhy = "The script engine has ended for this process (LeaveScript); no strategy can start.";
    return nullptr;
  }
  if (!use.held) {
    Runtime* rt = Runtime::Acquire(ReadScriptLimits(kEngineSettingsFile).nHeapLimitMb);
    if (rt == nullptr) {
      if (pWhy) *pWhy = "The script runtime refused the engine (another thread owns it, or it has ended).";
      return nullptr;
    }
    use.held = true;
    return rt;
  }
  Runtime* rt = Runtime::Instance();
  if (rt == nullptr && pWhy) *pWhy = "The script runtime has ended; no strategy can start.";
  return rt;
}

void LeaveEngineRuntime() {
  EngineUse& use = Use();
  ++use.leaveCalls;
  use.left = true;
  DestroyNotifyWindow();
  // An engine still alive keeps its context until it ends; the use goes with the last one.
  if (use.held && CSpotCoreManager::LiveCores() == 0) {
    use.held = false;
    Runtime::Release();
  }
}

void OnLastCoreEnded() {
  EngineUse& use = Use();
  if (use.left && use.held) {
    use.held = false;
    Runtime::Release();
  }
}

int LeaveScriptCalls() { return Use().leaveCalls; }

}  // namespace autoengine
