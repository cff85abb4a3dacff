#pragma once
// Entries of the engine for its tests and tools: script text run in a strategy's context,
// bodies for Main's members that have none yet, Main's events fired by their rules, and the
// number of LeaveScript calls.
#include <functional>
#include <vector>

#include "autoengine/spotcoremanager.h"
#include "autoengine/wrapspotcore.h"

namespace autoengine::testing {

// A host that answers every slot with its neutral value: data requests taken, no orders,
// charts or grids, the code as its own display text and key, every account usable. The hosts of
// the tests and benchmarks derive from it and override only the slots they watch.
class QuietHost : public ISpotCoreManager {
 public:
  int RequestData(SPOT_DATA_REQ*) override { return 1; }
  int SendOrder(SPOT_ORDER_REQ*) override { return 0; }
  void PrintMessage(const char*) override {}
  int CreateChartWnd(CREATE_WND_REQ*) override { return 0; }
  int ConnectChart(WPARAM, LPARAM) override { return 0; }
  CString GetDisplayCode(CODE_TABLE*, const char* code) override { return code; }
  CString GetItemKey(const char* code, CString&) override { return code; }
  CString GetATMCallRecent(int, int) override { return CString(); }
  CString GetATMPutRecent(int, int) override { return CString(); }
  double GetOptionData(const char*, int, int) override { return 0; }
  double GetOptionDataEx(int, int, int, int) override { return 0; }
  double GetRiskFreeRate() override { return 0; }
  double GetVolatility() override { return 0; }
  int ReservedSlot13(int, int) override { return 0; }
  int GetATMCount(int) override { return 0; }
  void OnPaused() override {}
  CString GetRecentFutureCode(const char*) override { return CString(); }
  CString ReservedSlot17(const char*) override { return CString(); }
  double GetInvestorInfo(int, int, int, int, int) override { return 0; }
  int GetItemCountOfInterest(int, const char*) override { return -1; }
  CString GetItemCodeInInterest(int, const char*, int) override { return CString(); }
  int GetItemCodes(int, const char*, CStringArray*) override { return 0; }
  double GetTickSize(CODE_TABLE*, double) override { return 0; }
  void RemoveRealData(CString) override {}
  void RefreshAccount(const char*) override {}
  int ReqPowerSearch(CString) override { return 0; }
  int GetMarketStatus() override { return 0; }
  CString SendInterests(const char*, CStringArray*, BOOL) override { return CString(); }
  CString GetCodeByExercisePrice(int, double) override { return CString(); }
  int GetLimitedTime(int) override { return 0; }
  double GetTickValue(CODE_TABLE*) override { return 0; }
  CString ConvertDecimalToNBases(double, CODE_TABLE*) override { return CString(); }
  double ConvertNBasesToDecimal(const char*, CODE_TABLE*) override { return 0; }
  ISpotGrid* CreateGridWnd(SPOT_GRID_REQ*) override { return nullptr; }
  int IsAccountUsable(CString) override { return 1; }
  CString GetUnderlyingCode(CODE_TABLE*, int) override { return CString(); }
  double GetPriceInfo(CODE_TABLE*, int) override { return 0; }
};

// Runs the text in the strategy's context as one entry under the engine's limits: 1 with the
// completion value's text, 0 with the exception's text ("stopped" for a stopped entry). After
// a run through, the handler flags are refreshed.
AUTOENGINE_API int Evaluate(CWrapSpotCore& engine, LPCSTR lpszScript, CString& strResult);

// A body for one of Main's members (its arguments' texts in, a text out; what it throws becomes
// a script Error). The member is then offered as its table and the catalogue say, to engines
// created afterwards. An empty body takes it away again.
using MemberBody = std::function<CString(const std::vector<CString>& args)>;
AUTOENGINE_API void SetMainMemberBody(LPCSTR lpszName, MemberBody body);

// Main's event of that index (0 OnBarAppended ... 14 OnImportSignal) with no arguments, by the
// firing rules: -1 when the rules drop it, 0 when its handler threw, else 1.
AUTOENGINE_API int FireMainEvent(CWrapSpotCore& engine, int nEvent);

// The option information interface of the strategy's n-th Option object (null without one).
AUTOENGINE_API void* OptionInfoOf(CWrapSpotCore& engine, int nIndex);

// The engine core's hidden window (null without a core).
AUTOENGINE_API HWND CoreWindow(CWrapSpotCore& engine);

// A test object of the script object base under the name in the strategy's global object: one
// member of every kind and argument rule (catalogue entry "TestObject") and the event OnPing.
// 1 when it got an instance (0 without a catalogue entry). Without bCatalogue every member is
// offered and no entry is needed.
AUTOENGINE_API int AddTestObject(CWrapSpotCore& engine, LPCSTR lpszName, int bCatalogue = 1);
// FireEvent of the named object (Main or one of the objects) with no arguments; -1 without it.
AUTOENGINE_API int FireObjectEvent(CWrapSpotCore& engine, LPCSTR lpszObject, LPCSTR lpszEvent);
// Refreshes the object's handler flags and answers that of its n-th event; -1 without it.
AUTOENGINE_API int ObjectEventHandled(CWrapSpotCore& engine, LPCSTR lpszObject, int nEvent);

// Main's report of a thrown text whose exception carries no message information; the send's
// answer (-1 without a context).
AUTOENGINE_API int ReportThrownWithoutMessage(CWrapSpotCore& engine, LPCSTR lpszText);

// How often LeaveScript was called in this process.
AUTOENGINE_API int LeaveScriptCalls();
// The process's live engine cores.
AUTOENGINE_API int LiveEngineCores();

}  // namespace autoengine::testing
