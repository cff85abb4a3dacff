#pragma once
// The parameter optimiser's worker thread. It back-tests the strategies of a canvas's
// optimisation set over every combination of their optimised inputs, the innermost input's
// values in parallel, writes every tested combination to the strategy's result file, keeps
// the best combination's formula copy and engine in the canvas and sends
// WM_TIV_OPTIMIZE_DONE to the canvas when it ends. It deletes itself, and its run context
// with it, when its thread ends.
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/afxmt.h"
#include "platform/afxwin.h"
#include "stratlab/shell/module.h"

class CCanvas;
class CExecuteLang;
class CStrategy;
struct CompiledFormula;
class CSimOptCalcThread;
class CSimOptCalcProgStatusDlg;
struct OptimizeInput;
struct TRADE_INFO;
struct DATA_OBJECT;
struct _FORMULA_BASICINFO;
struct _I_PARAMETER;
struct SysLangSeriesInfo;
template <class T>
class CArrayEx;

// The message the worker sends to the canvas window when it ends: wParam the stop flag,
// lParam the run context.
enum : UINT { WM_TIV_OPTIMIZE_DONE = 4559 };

// What the canvas, the worker and the progress window share of one run.
struct STRATLAB_API OptRunContext {
  std::atomic<int> state{0};            // 1 while the progress dialog holds the run paused
  CSimOptCalcThread* thread = nullptr;  // filled when attached to the worker
  HWND mainWindow = nullptr;            // the process's main window
  CSimOptCalcProgStatusDlg* progressDialog = nullptr;  // the progress window's form; the GUI thread's
  std::atomic<HWND> progressWnd{nullptr};  // its window, the only way workers reach it
  CCanvas* canvas = nullptr;
  std::atomic<int> position{0};         // progress position, from the canvas's counter c1
  CCriticalSection progressLock;        // the canvas's OptimizeProgress while the worker runs
  CEvent resumed{TRUE, TRUE};           // set to wake a paused worker
  std::atomic<bool> held{false};        // the worker waits at its pause point

  // The dialog's pause and resume (state 1 alone also pauses): a resume before the worker
  // reaches its pause point is not lost.
  void Pause();
  void Resume();
  // The progress form, for the GUI thread and the workers.
  void SetProgressDialog(CSimOptCalcProgStatusDlg* pDialog);
};

// One tested combination: per optimisation entry, the input index (-1: no value) and the
// value used.
struct STRATLAB_API OptResultRow {
  int32_t RoundIndex = -1;
  int32_t RowKind = 1;
  unsigned char report[360] = {};  // STRATEGY_REPORT, all zero without an engine
  std::vector<int32_t> Indexes;
  std::vector<double> Values;
  int OwnPane = 0;  // the strategy's charts want a pane of their own

  double NetProfit() const;  // gross profit + gross loss of all trades
  double Trades() const;     // trades of all trades
};

// One input's range of values, scaled by 100000.
struct STRATLAB_API OptParamRange {
  double scaledMin = 0;
  double scaledMax = 0;
  double scaledStep = 0;
  double current = 0;
  int32_t inputIndex = 0;
  bool named = false;  // false for a free input slot
  bool Optimised() const { return scaledMin != scaledMax; }
  // trunc((max - min) / step + 1); 0 when that is not a count of at least 1.
  int64_t Count() const;
  double Value(int64_t i) const { return (static_cast<double>(i) * scaledStep + scaledMin) / 100000.0; }
};

// What one back-test needs.
struct OptBacktestInput {
  TRADE_INFO* trade = nullptr;
  int inputCount = 0;
  _I_PARAMETER* inputs = nullptr;
  _FORMULA_BASICINFO* formula = nullptr;
  CArrayEx<DATA_OBJECT>* mainBars = nullptr;
  CArrayEx<DATA_OBJECT>* dailyBars = nullptr;
  CArrayEx<DATA_OBJECT>** referenceBars = nullptr;  // 99
  SysLangSeriesInfo* mainInfo = nullptr;
  SysLangSeriesInfo** referenceInfos = nullptr;     // 99; null: absent
  double exchangeRate = 1.0;
  const char* userId = nullptr;
  // The formula compiled before, which the engine loads; null: the engine compiles it.
  const CompiledFormula* compiled = nullptr;
  // Where the engine's back-test takes the pool of an engine done with; null: none.
  class OptPoolBank* pools = nullptr;
};

// The back-test pools of the engines a run is done with, for the back-tests after them: a
// back-test in a new engine reuses the records and lists of one before instead of making
// its own. Any thread.
class STRATLAB_API OptPoolBank {
 public:
  OptPoolBank() = default;
  OptPoolBank(const OptPoolBank&) = delete;
  OptPoolBank& operator=(const OptPoolBank&) = delete;
  ~OptPoolBank();
  // Keeps the pool of the engine's back-test (the engine's results go with it); the engine
  // is then deleted by the caller.
  void Give(CExecuteLang* pEngine);
  // Moves a kept pool into the engine's back-test; nothing when none is kept.
  void Lend(CExecuteLang* pEngine);

 private:
  struct Kept {
    DWORD thread;  // the thread that gave it
    CStrategy* pool;
  };
  CCriticalSection m_lock;
  std::vector<Kept> m_pools;
};

class STRATLAB_API CSimOptCalcLib : public CObject {
 public:
  // Compiles (or loads) and runs the formula in a new engine; the engine, or null when it
  // failed to compile or run or a series it needs has no bars.
  static CExecuteLang* RunBacktest(OptBacktestInput input);
};

class STRATLAB_API CSimOptCalcThread : public CWinThread {
 public:
  CSimOptCalcThread();
  ~CSimOptCalcThread() override;  // deletes the run context

  void SetWorkerThreadProc(AFX_THREADPROC pfnProc) { m_pfnThreadProc = pfnProc; }
  // Links the context both ways and takes it over; the canvas's window is noted here, on
  // the canvas's thread.
  void SetRunContext(OptRunContext* pContext);
  OptRunContext* GetRunContext() const { return m_pContext; }

  void RequestStop();
  int IsStopRequested() const { return m_bStopRequested; }
  // The run result: 1 finished or stopped, 0 abandoned after an error.
  int IsCompleted() const { return m_nRunResult; }
  // The best row of the run; null before a back-test ran. Read after the end message.
  OptResultRow* GetBestResult() { return m_bHasBest ? &m_Best : nullptr; }
  int64_t GetDoneCount() const { return m_nDone; }
  int64_t GetTotalCount() const { return m_nTotal; }
  // Fills a newly made progress dialog from the run's state; the canvas's thread only.
  void RefreshProgress(OptRunContext* pContext);
  int GetRoundCounter() const { return m_nRoundCounter; }

  // The thread procedure; the parameter is the run context.
  static UINT OptimizeWorkerProc(LPVOID pContext);

  // ---- The counts (no run) ----
  // The back-tests a strategy takes in a mode (1 in mode 0 without ranges); *pAnyOn is set
  // when an entry is marked optimised.
  static int64_t CountBacktests(_FORMULA_BASICINFO* pFormula, int nMode, int nRounds, int* pAnyOn);
  // The ranges of the formula's entries (none without entries or inputs).
  static std::vector<OptParamRange> BuildRanges(_FORMULA_BASICINFO* pFormula);
  // The full grid's capacity: the product of the optimised ranges' counts, or -1 when a
  // range has no valid count or the product is below 1 or reaches 200000000.
  static int64_t GridCapacity(const std::vector<OptParamRange>& ranges);
  // Ascending value vectors, then RowKind.
  static int CompareOptRows(const OptResultRow& a, const OptResultRow& b);

 private:
  struct Sweep;
  struct Grid;
  struct Quick;

  int RunOptimize(OptRunContext* pContext);
  void TakeChartSnapshot(CCanvas* pCanvas);
  void OptimizeStrategy(_FORMULA_BASICINFO* pFormula, bool bResumed);
  void EnumerateGrid(Grid& grid);
  // Whether the combinations of innermost sweep nGroup run: the pause point and the stop
  // check before a sweep, decided once per sweep in order.
  bool SweepGoesOn(Grid& grid, Sweep& sweep, int64_t nGroup);
  // Under m_BestEngineLock: commits the finished combinations that are next in sequence.
  void Drain(Grid& grid, Sweep& sweep, std::vector<CExecuteLang*>& retired);
  // One back-test: the row and its engine (null when it failed).
  CExecuteLang* Backtest(_FORMULA_BASICINFO* pFormula, std::vector<_I_PARAMETER>& inputs,
                         const std::vector<OptParamRange>* pRanges, OptResultRow& row);
  // The strategy run on a private copy with the inputs; the engine, or null.
  CExecuteLang* RunPrivateBacktest(_FORMULA_BASICINFO* pFormula, std::vector<_I_PARAMETER>& inputs);
  // One back-test with the current values, bookkept but not written.
  void PlainBacktest(_FORMULA_BASICINFO* pFormula, std::vector<_I_PARAMETER>& inputs);
  // The bookkeeping of one row, in sequence order: minimum, maximum, best, result list. The
  // engines it is done with (the row's unless it became the best, the best before) join
  // retired, to be given to the pool bank and deleted once the lock is let go: clearing a
  // back-test's records is long beside the bookkeeping.
  void Commit(_FORMULA_BASICINFO* pFormula, OptResultRow* pRow, CExecuteLang* pEngine, bool bPlain,
              std::vector<CExecuteLang*>& retired);
  void StoreBestFormula(_FORMULA_BASICINFO* pFormula, const OptResultRow& row);
  // The steps both searches take after a result: the new best kept (its formula written
  // back, its trades and row), the extremes told to the canvas's progress (with the best's
  // values when given) and the result texts kept for the dialog.
  void KeepBest(_FORMULA_BASICINFO* pFormula, const OptResultRow& row);
  void PostExtremes(const OptResultRow* pBest);
  void KeepResultTexts(bool bMaximum, bool bMinimum, double dLast);
  void PausePoint();
  void ShowProgress();
  void AdvanceProgress(int nBy);
  void WriteHeader(_FORMULA_BASICINFO* pFormula);
  int ReportError(CException* e, bool bLast);
  HWND ProgressWnd() const;
  // The dialog's controls, from any thread; nothing without a dialog.
  void ShowText(UINT nId, const CString& text);
  void ShowBar(int nPosition, int nTotal = -1);
  // The minimum, maximum and latest result texts after a result (those made, or not empty).
  void ShowResultTexts(bool bMaximum, bool bMinimum);
  // After a commit, outside m_BestEngineLock: the texts its commits made, shown by one
  // thread at a time (the dialog answers on the window's thread, the workers go on).
  void ShowCommittedTexts();
  CString ResultText(double dValue) const;
  void SetParamText(const CString& text);

  // ---- One input at a time over rounds ----
  void OptimizeQuick(_FORMULA_BASICINFO* pFormula, bool bResumed, std::vector<_I_PARAMETER>& inputs,
                     const std::vector<OptParamRange>& ranges);
  void PrepareQuickRows(Quick& quick, bool bResumed);
  void SweepQuickParam(Quick& quick, size_t nRange);
  void CommitQuickValue(Quick& quick, size_t nRange, int nValue, OptResultRow* pRow, CExecuteLang* pEngine);
  CExecuteLang* RunQuickBacktest(_FORMULA_BASICINFO* pFormula, std::vector<_I_PARAMETER>& inputs);
  // 1 when the result took part in the maximum; the row and engine are taken over.
  int InsertQuickResult(_FORMULA_BASICINFO* pFormula, CExecuteLang** ppEngine, OptResultRow* pRow);
  void InsertRoundSummary(const OptResultRow& summary);
  // The set's position for a row (binary search); *pFound when an equal row is there.
  size_t FindInResultSet(const OptResultRow& row, bool* pFound) const;
  void ShowParamValues(const OptResultRow& row);
  void WriteQuickResult(_FORMULA_BASICINFO* pFormula);
  void FreeResultSet();

  OptRunContext* m_pContext = nullptr;
  HWND m_hCanvasWnd = nullptr;
  std::atomic<int> m_bStopRequested{0};
  int m_nRunResult = 0;
  std::atomic<int64_t> m_nDone{0};
  std::atomic<int64_t> m_nTotal{0};
  std::atomic<int> m_nCounted{0};
  int m_nResumeDone = 0;  // sequence numbers up to this one ran before the state was saved
  int m_nStrategyCombinations = 0;
  int m_nMode = 0;
  int m_nRounds = 0;
  // The strategy being optimised, compiled once; its back-tests load it (none when it did
  // not compile: each back-test then compiles and reports the failure itself).
  std::unique_ptr<CompiledFormula> m_pCompiled;
  OptPoolBank m_Pools;

  double m_dMinimum = 2147483647.0;
  double m_dMaximum = -2147483648.0;
  double m_dTradesOfBest = 0;
  OptResultRow m_Best;
  bool m_bHasBest = false;
  std::vector<OptResultRow*> m_Results;
  std::vector<OptResultRow*> m_ResultSet;  // one input at a time: kept in CompareOptRows order
  std::atomic<int> m_nRoundCounter{0};
  CString m_strMaximumText, m_strMinimumText, m_strLastText, m_strStrategy;
  std::atomic<int> m_nTextsToShow{0};  // kShowMaximum | kShowMinimum | kShowLast
  std::atomic<bool> m_bShowingTexts{false};

  // The chart's snapshot.
  CArrayEx<DATA_OBJECT>* m_pMainBars = nullptr;
  CArrayEx<DATA_OBJECT>* m_pDailyBars = nullptr;
  CArrayEx<DATA_OBJECT>* m_pReferenceBars[99] = {};
  SysLangSeriesInfo* m_pMainInfo = nullptr;
  SysLangSeriesInfo* m_pReferenceInfos[99] = {};
  CString m_strUserId;
  double m_dExchangeRate = 1.0;
  unsigned char m_SymbolBlock[68] = {};
  unsigned char m_BarBlock[44] = {};
  unsigned char m_SettingsBlock[288] = {};
  TRADE_INFO* m_pTrade = nullptr;

  CCriticalSection m_ParamTextLock;
  CCriticalSection m_ResultListLock;
  CCriticalSection m_ResultSetLock;
  CCriticalSection m_TextLock;  // the result texts and the current strategy
  CCriticalSection m_BestEngineLock;
  CCriticalSection m_BestFormulaLock;
  CCriticalSection m_FormulaLock;
  CString m_strParamText;
};
