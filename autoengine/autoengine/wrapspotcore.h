#pragma once
// CWrapSpotCore: the engine facade. A host makes one per strategy, loads the strategy file with
// Create and its ISpotCoreManager, and destroys the facade when the strategy ends. Every engine
// of the process runs on the process's one script runtime, on the GUI thread; the engine
// library holds one use of it from the first Create until LeaveScript (or the library's unload).
#include "autoengine/spotcoremanager.h"
#include "basekit/spotaccountinfo.h"
#include "platform/afx.h"
#include "platform/afxcoll.h"
#include "platform/afxwin.h"

#ifndef AUTOENGINE_API
#define AUTOENGINE_API PLATFORM_EXPORT
#endif

class CSpotCoreManager;

// One input variable of a strategy; the script reads InitValue at every access.
struct AUTOENGINE_API SPOT_INPUTVAR_ITEM {
  CString Name;
  CString InitValue;
  int DataType = 0;  // 0 text, 1 number, other: undefined to the script
  CString Explane;
};

// One Account object: its name and pointers into its data object, valid while the engine lives.
struct AUTOENGINE_API SPOT_ACCOUNT_ITEM {
  CString strName;
  CString* pAccountName = nullptr;
  CString* pAccountNumber = nullptr;
  CString* pDisplayAccountNumber = nullptr;
};

class AUTOENGINE_API CWrapSpotCore {
 public:
  CWrapSpotCore();
  ~CWrapSpotCore();
  CWrapSpotCore(const CWrapSpotCore&) = delete;
  CWrapSpotCore& operator=(const CWrapSpotCore&) = delete;

  // Loads the strategy file (opened deny-write; 0 without a word when it cannot be opened).
  int Create(LPCSTR lpszPath, ISpotCoreManager* pHost, CWnd* pParent);
  // Builds the engine core from an open strategy file: 1 loaded, 0 failed (the facade must
  // still be destroyed). A damaged file or object is refused and reported to the host.
  int Create(CFile* pFile, ISpotCoreManager* pHost, CWnd* pParent);

  int Run(int nMode);
  int RcvData(void* pReply);
  int RcvUpdate(void* pUpdate);
  int Notify(void* pNotice);
  void OnUpdateAccount(CString strFirst, CString strSecond, CString strThird, long nValue);
  void OnUpdateAccount(CString strSecond, CString strThird, long nValue);
  void OnRcvItemSearch(CStringArray* pCodes, int nFlag, CString strText);
  void OnImportSignal(CString strA, bool bB, CString strC, int nD, double dE, CString strF);

  void Pause();
  // Plays a paused strategy; one a limit stopped or an error ended before it started (its
  // top level or Main_OnStart) starts again.
  void Play();
  int IsPaused();
  // What the strategy's run came to, for its host to show.
  enum RunState {
    kRunWaiting,  // not started: Run not asked yet, or its initial data awaited
    kRunRunning,
    kRunPaused,
    kRunStopped,  // a limit stopped an entry; paused until played
    kRunFailed,   // an entry ended with a script error; the others go on
  };
  int GetRunState();
  // The text of the stop or error the state tells ("" for the other states), and its line in
  // the strategy's script (from 1; 0 when it has none).
  CString GetRunProblem(int* pnLine = nullptr);

  // The item names of the MarketData and MarketDataFX objects, sorted, each once.
  void GetStocks(CStringArray& arStocks);
  // "<display number> <name>" of each Account object (name right-trimmed, skipped when empty).
  void GetAccounts(CStringArray& arAccounts);
  // SPOT_ACCOUNT_ITEM* of each Account object.
  void GetAccounts(CPtrArray& arAccounts);
  // The code of each Option object.
  void GetOptions(CStringArray& arOptions);
  // The SPOT_OPTIONGOODS* of each Option object (its first member is the code).
  void GetOptions(CPtrArray& arOptions);
  // SPOT_INPUTVAR_ITEM* of the strategy; null without a core.
  CPtrArray* GetInputVars();
  // Gives the option information provider (an ISpotOptionInfo*, basekit/spotoptioninfo.h) to the
  // first Option object of that goods code.
  void SetISpotOptionInfo(CString strUnderlying, void* pInfo);

  // Keeps the account interface for every engine of the process (null clears it).
  static void SetIAccountInfo(ISpotAccountInfo* pInfo);
  static ISpotAccountInfo* GetIAccountInfo();
  // Ends the script engine for the process, once every facade is gone; a later Create is
  // refused.
  static void LeaveScript();

  CSpotCoreManager* GetCore() const { return m_pCore; }

 private:
  CSpotCoreManager* m_pCore = nullptr;
};
