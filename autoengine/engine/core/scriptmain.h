#pragma once
// CScriptMain: the global object Main of a strategy. Its members are registered from one table
// in their fixed order: the four always offered, the others when the catalogue's "Main" entry
// lists them, each only once its body exists. Every member first checks its argument count.
#include <functional>
#include <vector>

#include "objects/scriptobject.h"

// Main's events in their table order.
enum MainEvent {
  MAIN_ON_BAR_APPENDED,
  MAIN_ON_CLOSE,
  MAIN_ON_NOTIFY_FILL,
  MAIN_ON_ORDER_RESPONSE,
  MAIN_ON_RCV_CHARTEX,
  MAIN_ON_RCV_ITEM_LIST,
  MAIN_ON_RCV_MARKETDATA,
  MAIN_ON_RCV_MARKETDATAFX,
  MAIN_ON_RISE_INCOMPLETE_SIGNAL,
  MAIN_ON_RISE_SIGNAL,
  MAIN_ON_START,
  MAIN_ON_TIMER,
  MAIN_ON_UPDATE_ACCOUNT,
  MAIN_ON_UPDATE_MARKET,
  MAIN_ON_IMPORT_SIGNAL,
  MAIN_EVENT_COUNT
};

// How a member checks its argument count (messages 23, 24 and 26), or that it checks itself.
enum class MainArgRule { kNone, kExactly, kAtLeast, kOwn };

class CScriptMain;
// A member's body, called after its argument check inside the runtime's guard.
using MainMemberBody = void (*)(CScriptMain& main, const v8::FunctionCallbackInfo<v8::Value>& info);

struct MAIN_MEMBER {
  const char* name;
  bool always;  // offered whatever the catalogue lists
  MainArgRule rule;
  int count;
  MainMemberBody body;  // null: not offered, unless a test gives it a body
};

// The member table in registration order.
const MAIN_MEMBER* MainMembers(int* pCount);

// Bodies that tests put in place of a member's own: the arguments' texts in, a text out
// (what it throws becomes a script Error).
using MainTestBody = std::function<CString(const std::vector<CString>& args)>;
void SetMainTestBody(LPCSTR lpszName, MainTestBody body);

class CScriptMain : public CScriptObject {
 public:
  CScriptMain();
  ~CScriptMain() override;

  int Initialize(CSpotCoreManager* pCore) override;
  void CheckEventHandlers() override;
  void RefreshEventHandlers() { CheckEventHandlers(); }

  // Fires an event by the rules: nothing while paused (but OnClose) or without a handler;
  // -1 then, else FireEvent's answer.
  int Fire(int nEvent, int argc = 0, v8::Local<v8::Value>* argv = nullptr);
  BOOL IsHandled(int nEvent) const { return m_pEvents[nEvent].handled; }

  CString m_strLastError;
  CString m_strSearchName;
};
