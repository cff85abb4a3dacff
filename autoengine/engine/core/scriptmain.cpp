// The global object Main: its member table, the argument-check convention and its events.
#include "engine/core/scriptmain.h"

#include <map>
#include <string>

#include "autoengine/objectinfo.h"
#include "autoshared/messages.h"
#include "engine/core/mainmembers.h"
#include "engine/core/spotcore.h"

using platform::script::Runtime;

namespace {

// Indexed by MainEvent, so both lists must change together: MAIN_ON_CLOSE is 1 and has to find
// "OnClose" here. A name out of place would look up and call another event's handler.
const char* const kEventNames[MAIN_EVENT_COUNT] = {
    "OnBarAppended",   "OnClose",       "OnNotifyFill",           "OnOrderResponse", "OnRcvChartEx",
    "OnRcvItemList",   "OnRcvMarketData", "OnRcvMarketDataFX",    "OnRiseIncompleteSignal", "OnRiseSignal",
    "OnStart",         "OnTimer",       "OnUpdateAccount",        "OnUpdateMarket",  "OnImportSignal",
};

using R = MainArgRule;
namespace M = autoengine::mainmembers;

// Registration order; a body comes with the code of its member.
const MAIN_MEMBER kMembers[] = {
    {"ClearMessage", true, R::kNone, 0, M::ClearMessage},
    {"ExtractSubstring", true, R::kAtLeast, 2, M::ExtractSubstring},
    {"GetItemCodeInCategory", false, R::kExactly, 2, M::GetItemCodeInCategory},
    {"GetItemCodeInInterest", false, R::kOwn, 0, M::GetItemCodeInInterest},  // 2 or 1 by the InterestGroup switch
    {"GetItemCountOfCategory", false, R::kExactly, 1, M::GetItemCountOfCategory},
    {"GetItemCountOfInterest", false, R::kOwn, 0, M::GetItemCountOfInterest},  // 1 or none by the InterestGroup switch
    {"GetLastError", false, R::kNone, 0, M::GetLastError},
    {"GetMarketStatus", false, R::kNone, 0, M::GetMarketStatus},
    {"GetOrderCode", false, R::kExactly, 1, M::GetOrderCode},
    {"GetLimitedTime", false, R::kExactly, 1, M::GetLimitedTime},
    {"GetUserValue", false, R::kExactly, 1, M::GetUserValue},
    {"ImportLibrary", false, R::kExactly, 1, M::ImportLibrary},
    {"KillTimer", false, R::kExactly, 1, M::KillTimer},
    {"MessageBox", true, R::kExactly, 1, M::Print},
    {"MessageList", false, R::kAtLeast, 1, M::Print},
    {"MessageLog", false, R::kExactly, 1, M::Print},
    {"OrderBuy", false, R::kOwn, 0, M::OrderBuy},
    {"OrderCancel", false, R::kOwn, 0, M::OrderCancel},  // 2, or 3 with the BrokerID switch
    {"OrderReplace", false, R::kExactly, 4, M::OrderReplace},
    {"OrderReplacePrice", false, R::kAtLeast, 3, M::OrderReplacePrice},
    {"OrderSell", false, R::kOwn, 0, M::OrderSell},
    {"OrderExit", false, R::kAtLeast, 2, M::OrderExit},
    {"OrderExitLong", false, R::kOwn, 0, M::OrderExitLong},
    {"OrderExitShort", false, R::kOwn, 0, M::OrderExitShort},
    {"OrderStopBuy", false, R::kExactly, 6, M::OrderStopBuy},
    {"OrderStopSell", false, R::kExactly, 6, M::OrderStopSell},
    {"Pause", false, R::kNone, 0, M::Pause},
    {"Play", false, R::kNone, 0, M::Play},
    {"PlaySound", false, R::kExactly, 1, M::PlaySound},
    {"PrintOnFile", false, R::kAtLeast, 2, M::PrintOnFile},
    {"PrintList", true, R::kAtLeast, 2, M::PrintList},
    {"RefreshAccount", false, R::kExactly, 1, M::RefreshAccount},
    {"RemoveIncompleteSignal", false, R::kExactly, 1, M::RemoveIncompleteSignal},
    {"RemoveMarketData", false, R::kExactly, 1, M::RemoveMarketData},
    {"ReqMarketData", false, R::kAtLeast, 1, M::ReqMarketData},
    {"ReqMarketDataFX", false, R::kAtLeast, 1, M::ReqMarketDataFX},
    {"ReqChartEx", false, R::kAtLeast, 1, M::ReqChartEx},
    {"SendInterests", false, R::kAtLeast, 2, M::SendInterests},
    {"SetTimer", false, R::kExactly, 2, M::SetTimer},
    {"SetUserValue", false, R::kAtLeast, 2, M::SetUserValue},
    {"ReqPowerSearch", false, R::kAtLeast, 1, M::ReqPowerSearch},
};
constexpr int kMemberCount = static_cast<int>(sizeof kMembers / sizeof kMembers[0]);
// Fails the build when a row is added or lost without adjusting the number. A row's position is
// also what its script function carries as data, and MemberCall uses it to find the row again.
static_assert(kMemberCount == 41);

// Built on first use, so a test can set a body before anything else here has run. Keyed by the
// member's script name.
std::map<std::string, MainTestBody>& TestBodies() {
  static std::map<std::string, MainTestBody> bodies;
  return bodies;
}

// The test body of a member, called as a member's body is.
void CallTestBody(CScriptMain& main, const v8::FunctionCallbackInfo<v8::Value>& info, const MainTestBody& body) {
  v8::Isolate* isolate = info.GetIsolate();
  std::vector<CString> args;
  // A test body sees texts only: a script number 5 arrives as "5", and its answer goes back to the
  // script as a string.
  for (int i = 0; i < info.Length(); ++i) args.push_back(autoengine::DBCSValue(isolate, info[i]));
  const CString result = body(args);
  info.GetReturnValue().Set(autoengine::ToScript(isolate, result));
  (void)main;
}

// The script objects' count rule of a main member's rule; kOwn leaves the count to the member.
ScriptArgs ObjectRule(MainArgRule rule) {
  switch (rule) {
    case R::kNone: return ScriptArgs::kNone;
    case R::kExactly: return ScriptArgs::kExactly;
    case R::kAtLeast: return ScriptArgs::kAtLeast;
    case R::kOwn: break;
  }
  // Reached by kOwn, whose members accept differing counts depending on a switch and so check
  // inside their bodies.
  return ScriptArgs::kAny;
}

// Messages 23, 24 and 26; true when the count fits the rule.
bool CheckArguments(v8::Isolate* isolate, const MAIN_MEMBER& member, int argc) {
  return CheckScriptArgs(isolate, member.name, ObjectRule(member.rule), member.count, argc);
}

// Every member's callback: the object from the receiver, the argument check, then the body
// inside the runtime's guard.
void MemberCall(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Isolate* isolate = info.GetIsolate();
  v8::HandleScope scope(isolate);
  const int index = info.Data().As<v8::Int32>()->Value();
  // The index was bound by Initialize; one outside the table ends the call with undefined as its
  // result.
  if (index < 0 || index >= kMemberCount) return;
  // Script can detach a member and call it on something else, so the object is taken from the
  // receiver and its kind is checked before the cast to CScriptMain.
  CScriptObject* holder = CScriptObject::FromInstance(info.Holder());
  if (holder == nullptr || holder->GetKind() != autoshared::SPOT_OBJECT_MAIN) return;  // another receiver
  auto* main = static_cast<CScriptMain*>(holder);
  const MAIN_MEMBER& member = kMembers[index];
  // A wrong count ends the call here, so a body with kExactly or kAtLeast may read its first count
  // arguments without testing the length. Bodies with kOwn have no such promise.
  if (!CheckArguments(isolate, member, info.Length())) return;
  Runtime* rt = Runtime::Instance();
  if (rt == nullptr) return;
  // Looked up at call time, so a test body set after Initialize still replaces the member's own,
  // provided the member was registered at all.
  auto test = TestBodies().find(member.name);
  rt->Guard([&] {
    if (test != TestBodies().end())
      CallTestBody(*main, info, test->second);
    else if (member.body != nullptr)
      member.body(*main, info);
  });
}

}  // namespace

const MAIN_MEMBER* MainMembers(int* pCount) {
  if (pCount != nullptr) *pCount = kMemberCount;
  return kMembers;
}

void SetMainTestBody(LPCSTR lpszName, MainTestBody body) {
  if (lpszName == nullptr) return;
  // An empty function takes the test body away, and the member's own body answers again.
  if (body)
    TestBodies()[lpszName] = std::move(body);
  else
    TestBodies().erase(lpszName);
}

CScriptMain::CScriptMain() {
  m_pData = autoshared::CBaseObject::CreateObject(autoshared::SPOT_OBJECT_MAIN);
  m_pData->SetObjectName("Main");
  m_nEvents = MAIN_EVENT_COUNT;
  // The parentheses zero the entries, so no event counts as handled until CheckEventHandlers has
  // run after the script's top level.
  m_pEvents = new SPOT_EVENT_ENTRY[MAIN_EVENT_COUNT]();
  for (int i = 0; i < MAIN_EVENT_COUNT; ++i) m_pEvents[i].name = kEventNames[i];
}

CScriptMain::~CScriptMain() = default;

int CScriptMain::Initialize(CSpotCoreManager* pCore) {
  // Comes first because the core must be attached before Fire can work: it answers -1 while
  // m_pCore is null.
  Attach(pCore);
  v8::Isolate* isolate = pCore->GetIsolate();
  v8::HandleScope scope(isolate);
  v8::Local<v8::ObjectTemplate> templ = v8::ObjectTemplate::New(isolate);
  m_pInfo = autoengine::GetSpotObjManager().FindObject("Main");
  if (m_pInfo == nullptr) return 0;  // Main is not offered: the strategy cannot start
  for (int i = 0; i < kMemberCount; ++i) {
    const MAIN_MEMBER& member = kMembers[i];
    const bool built = member.body != nullptr || TestBodies().count(member.name) != 0;
    // A member without a body is left out even if the catalogue lists it, so a script can test for
    // its presence. PrintList is offered regardless of the catalogue; SetTimer needs its name in
    // Main's entry.
    if (!built || (!member.always && !m_pInfo->HasMethod(member.name))) continue;
    // All members share the one callback, and the row number i tells them apart. For ClearMessage,
    // the first row, it is 0.
    v8::Local<v8::FunctionTemplate> function =
        v8::FunctionTemplate::New(isolate, MemberCall, v8::Int32::New(isolate, i));
    templ->Set(autoengine::ToScript(isolate, member.name), function);
  }
  return BindInstance(templ);
}

void CScriptMain::CheckEventHandlers() {
  // Records which handlers the script has defined at this moment. It must run again after script
  // code that may add or remove handlers, or Fire goes by the old answer.
  for (int i = 0; i < MAIN_EVENT_COUNT; ++i) m_pEvents[i].handled = HasEventHandler(m_pEvents[i].name) ? 1 : 0;
}

int CScriptMain::Fire(int nEvent, int argc, v8::Local<v8::Value>* argv) {
  if (nEvent < 0 || nEvent >= MAIN_EVENT_COUNT || m_pCore == nullptr) return -1;
  // OnClose passes even while paused, so that a strategy stopped by its user can still finish its
  // work when End fires it.
  if (nEvent != MAIN_ON_CLOSE && m_pCore->IsPaused()) return -1;
  // Saves the call into the script when no handler was found at the last check.
  if (!m_pEvents[nEvent].handled) return -1;
  v8::HandleScope scope(m_pCore->GetIsolate());
  return FireEvent(m_pEvents[nEvent].name, argc, argv);
}
