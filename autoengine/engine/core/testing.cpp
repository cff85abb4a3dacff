// The engine's entries for tests and tools.
#include "autoengine/enginetesting.h"

#include "engine/core/spotcore.h"
#include "objects/scriptoption.h"

namespace autoengine::testing {

int Evaluate(CWrapSpotCore& engine, LPCSTR lpszScript, CString& strResult) {
  strResult.Empty();
  CSpotCoreManager* core = engine.GetCore();
  return core != nullptr ? core->Evaluate(lpszScript != nullptr ? lpszScript : "", strResult) : 0;
}

void SetMainMemberBody(LPCSTR lpszName, MemberBody body) { SetMainTestBody(lpszName, std::move(body)); }

int FireMainEvent(CWrapSpotCore& engine, int nEvent) {
  CSpotCoreManager* core = engine.GetCore();
  if (core == nullptr || !core->HasContext()) return -1;
  return core->GetMain().Fire(nEvent);
}

void* OptionInfoOf(CWrapSpotCore& engine, int nIndex) {
  CSpotCoreManager* core = engine.GetCore();
  if (core == nullptr) return nullptr;
  for (INT_PTR i = 0; i < core->GetObjects().GetSize(); ++i) {
    auto* object = static_cast<CScriptObject*>(core->GetObjects().GetAt(i));
    if (object->GetKind() == autoshared::SPOT_OBJECT_OPTION && nIndex-- == 0)
      return static_cast<CScriptOption*>(object)->GetOptionInfo();
  }
  return nullptr;
}

HWND CoreWindow(CWrapSpotCore& engine) { return engine.GetCore() != nullptr ? engine.GetCore()->GetSafeHwnd() : nullptr; }

int LeaveScriptCalls() { return autoengine::LeaveScriptCalls(); }

int LiveEngineCores() { return CSpotCoreManager::LiveCores(); }

}  // namespace autoengine::testing
