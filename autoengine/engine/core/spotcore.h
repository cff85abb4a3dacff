#pragma once
// CSpotCoreManager: the engine core of one strategy, a hidden child window and the strategy
// document at once. It loads the strategy file, builds the strategy's context on the process's
// one script runtime (Main, the objects of the file, the input variables, the constants and the
// record constructors) and owns the script objects. Private to the engine's V8 sources.
#include <memory>
#include <mutex>
#include <set>

#include "autoengine/wrapspotcore.h"
#include "autoshared/document.h"
#include "engine/core/eventqueue.h"
#include "engine/core/scriptmain.h"
#include "objects/scriptnotifyfill.h"
#include "objects/scriptorderresponse.h"
#include "objects/scriptreference.h"
#include "platform/afxwin.h"
#include "platform/scriptruntime_v8.h"

// The script text of one user module the strategy uses.
struct SPOT_MODULE_CODE {
  CString strName;
  CString strCode;
  int nLines = 0;
};

class CSpotCoreManager : public CWnd, public autoshared::CBaseSpot {
 public:
  CSpotCoreManager();
  ~CSpotCoreManager() override;

  // Create's steps on an open strategy file: 1 loaded, 0 refused (the host and the editor told why).
  int Load(CFile* pFile, ISpotCoreManager* pHost, CWnd* pParent);
  // The facade's destruction: Main_OnClose of a live run, then everything freed.
  void End();

  void SetUsingUserModule(autoshared::_USER_MODULE* pModule) override;

  // Assembles once, asks every object whether it is ready and starts: 0 without a start.
  int Run(int nMode);
  // Compiles and runs the script and queues Main_OnStart (live run); 1 when it started.
  int Start();
  // The host's answers, updates and notices.
  int RcvData(SPOT_DATA_RCV* pReply);
  int RcvUpdate(SPOT_UPDATE_RCV* pUpdate);
  int Notify(SPOT_NOTIFY* pNotice);
  void OnUpdateAccount(const CString& a, const CString& b, const CString& c, long n);
  void OnRcvItemSearch(CStringArray* pCodes, int nFlag, const CString& strText);
  void OnImportSignal(const CString& a, bool b, const CString& c, int d, double e, const CString& f);
  // Pause and its notice to the host.
  void Pause();
  // Delivers one item of this engine (the queue's call).
  void DeliverEvent(SPOT_EVENT_ITEM& item);
  // A new item of this engine.
  SPOT_EVENT_ITEM* NewEvent(int nKind, bool bDeferred = false);
  // Queues an item made on another thread: posted to this core's window, queued on its own.
  void PostFromThread(SPOT_EVENT_ITEM* pItem);
  // Main.ImportLibrary: the Library object of a path (a bare name from Spot\), or null.
  CScriptObject* ImportLibrary(const CString& strFile);
  // Main.ReqMarketData: a MarketData object made or reused for the code, which asks for its
  // data; the object's readiness, or a message of the message table thrown as a TypeError
  // (*pMessage, and *pArgument its text argument).
  // (A MarketDataFX object for that kind, without investor data.)
  int RequestMarketData(const CString& strCode, int nDaily, int nInvestor, int* pMessage, CString* pArgument,
                        int nKind = autoshared::SPOT_OBJECT_MARKETDATA);
  // Main.RemoveMarketData: the object whose script value equals the value stops and waits in
  // the spare list; false when there is none.
  bool RemoveMarketData(v8::Local<v8::Value> value);
  // Main.RemoveIncompleteSignal: the incomplete signal whose script value equals the value
  // leaves the list; false when there is none.
  bool RemoveIncompleteSignal(v8::Local<v8::Value> value);
  // An entry the runtime stopped: reported with message 61 or 62 and the strategy paused.
  void ReportStopped(const platform::ScriptError& error, const CString& strWhere);
  // A script error reported (its text and line from 1, 0 none): the run state tells it until
  // the trader plays the strategy again.
  void NoteScriptError(const CString& strText, int nLine);
  // The trader's play: the stop or error forgotten; a strategy stopped or failed before it
  // started (its top level or Main_OnStart) starts again.
  void Resume();
  // What the run came to (CWrapSpotCore::RunState) and the stop's or error's text and line.
  int GetRunState() const;
  const CString& GetRunProblem() const { return m_strProblem; }
  int GetRunProblemLine() const { return m_nProblemLine; }
  const CString& GetScriptSource() const { return m_strScriptSource; }
  int IsStarted() const { return m_bStarted; }

  v8::Isolate* GetIsolate() const { return m_pIsolate; }
  v8::Local<v8::Context> GetContext() const { return m_context.Get(m_pIsolate); }
  BOOL HasContext() const { return !m_context.IsEmpty(); }
  ISpotCoreManager* GetHost() const { return m_pHost; }
  const CString& GetStrategyName() const { return m_strStrategyName; }
  int GetPreludeLines() const { return m_nPreludeLines; }
  const CPtrArray& GetModuleCode() const { return m_arModuleCode; }
  int GetTimeLimitMs() const { return m_nTimeLimitMs; }
  int IsPaused() const { return m_bPaused; }
  // The deferral setting: events of outside calls reach the script through this window.
  int IsDeferredDelivery() const { return m_bDeferredDelivery; }
  // An IncompleteSignal made at run time; freed with the engine (or by RemoveIncompleteSignal).
  void AddIncompleteSignal(CScriptObject* pSignal) { m_arIncompleteSignals.Add(pSignal); }
  void SetPaused(int bPaused) { m_bPaused = bPaused; }
  int GetRunMode() const { return m_nRunMode; }
  CScriptMain& GetMain() { return m_main; }
  CPtrArray& GetObjects() { return m_arObjects; }
  CPtrArray& GetInputVars() { return m_arInputVars; }
  CPtrArray& GetAccounts() { return m_arAccounts; }
  CPtrArray& GetPending() { return m_arPending; }

  // The input variable of that name (first match), or null.
  SPOT_INPUTVAR_ITEM* FindInputVar(LPCSTR lpszName) const;

  // Runs text in the strategy's context as one entry (tests and tools); afterwards the objects'
  // handler flags are refreshed when it ran through.
  int Evaluate(LPCSTR lpszScript, CString& strResult);

  // A refusal of Create: the box when one is given, and the text to the host and the editor.
  void Refuse(LPCSTR lpszBox, LPCSTR lpszText);

  // The process's live cores.
  static int LiveCores();

 private:
  int BuildContext(IXMLDOMElementPtr pStrategy);
  int CreateObjects(IXMLDOMElementPtr pObjects);
  // Offers a reply to the pending entries; 1 when one took it.
  int OfferReply(int nKind, void* pData);
  void ProduceScriptFile();

 protected:
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;

 private:
  void AddInputVar(IXMLDOMElementPtr pElement);
  void FreeAll();

  v8::Isolate* m_pIsolate = nullptr;
  v8::Global<v8::Context> m_context;
  int m_nPreludeLines = 0;
  CString m_strStrategyName;
  int m_bDeferredDelivery = 0;
  CPtrArray m_arIncompleteSignals;
  int m_nUseOption = 0;
  int m_nUseReference = 0;
  CString m_strScriptSource;
  ISpotCoreManager* m_pHost = nullptr;
  CScriptMain m_main;
  CScriptReference m_reference;
  CScriptOrderResponse m_orderResponse;
  CScriptNotifyFill m_notifyFill;
  CPtrArray m_arObjects;       // CScriptObject*, owned
  CPtrArray m_arSpareObjects;  // CScriptObject*, owned
  CPtrArray m_arPending;       // SPOT_PENDING_REQ*, owned
  CPtrArray m_arInputVars;     // SPOT_INPUTVAR_ITEM*, owned
  CPtrArray m_arModuleCode;    // SPOT_MODULE_CODE*, owned
  CPtrArray m_arAccounts;      // SPOT_ACCOUNT_ITEM*, owned
  int m_bStarted = 0;
  CString m_strFilePath;
  int m_bPaused = 1;
  int m_nRunMode = 0;
  int m_nTimeLimitMs = 5000;
  BOOL m_bWindow = FALSE;
  BOOL m_bAssembled = FALSE;  // the prelude is put in front of the script once
  BOOL m_bRunAsked = FALSE;   // Run was called: the last initial reply may start the script
  BOOL m_bStartDelivered = FALSE;  // Main_OnStart's turn came: a pause since is one
  BOOL m_bStopped = FALSE;         // a limit stopped an entry
  BOOL m_bFailed = FALSE;          // an entry ended with a script error
  BOOL m_bStartCut = FALSE;        // the stop or error was in the top level or Main_OnStart
  CString m_strProblem;
  int m_nProblemLine = 0;
  std::mutex m_postLock;      // the items other threads posted to this window
  std::set<SPOT_EVENT_ITEM*> m_posted;
};

namespace autoengine {

// The engine library's one use of the runtime, taken at the first call; null once LeaveScript
// ended it or when the runtime refuses it (another thread, V8 gone), with the reason.
platform::script::Runtime* EngineRuntime(CString* pWhy);
// Ends the use for good (LeaveScript); while an engine lives, when the last one ends.
void LeaveEngineRuntime();
void OnLastCoreEnded();
int LeaveScriptCalls();

}  // namespace autoengine
