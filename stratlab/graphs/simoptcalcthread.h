#pragma once
// The parameter optimiser's worker, in its small form: it walks the optimisation entries of
// every formula of a canvas's optimisation set, gives each input combination a made-up
// result instead of a back-test, keeps the best combination in the canvas and sends
// WM_TIV_OPTIMIZE_DONE to the canvas when it ends. It deletes itself, and its run context
// with it, when its thread ends.
#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/afxmt.h"
#include "platform/afxwin.h"
#include "stratlab/shell/module.h"

class CCanvas;
class CSimOptCalcThread;
struct OptimizeInput;

// The message the worker sends to the canvas window when it ends: wParam the stop flag,
// lParam the run context.
enum : UINT { WM_TIV_OPTIMIZE_DONE = 4559 };

// What the canvas, the worker and the progress window share of one run.
struct OptRunContext {
  std::atomic<int> state{0};            // 1 while the progress dialog holds the run paused
  CSimOptCalcThread* thread = nullptr;  // filled when attached to the worker
  HWND mainWindow = nullptr;            // the process's main window
  CWnd* progressDialog = nullptr;       // the progress window's inner form; null while closed
  CCanvas* canvas = nullptr;
  int position = 0;                     // progress position, from the canvas's counter c1
  CCriticalSection progressLock;        // the canvas's OptimizeProgress while the worker runs
};

// One tested combination.
struct OptResultRow {
  int RoundIndex = -1;
  int RowKind = 1;
  int FormulaIndex = 0;         // the formula of the optimisation set it belongs to
  double NetProfit = 0.0;       // the ranking measure
  int OwnPane = 0;              // the strategy's charts want a pane of their own
  std::vector<double> Values;   // per optimisation entry of the formula, the value used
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

  void RequestStop() { m_bStopRequested = 1; }
  int IsStopRequested() const { return m_bStopRequested; }
  // 1 when every combination ran.
  int IsCompleted() const { return m_bCompleted; }
  // The best row of the run; null before a combination ran. Read after the end message.
  OptResultRow* GetBestResult() { return m_bHasBest ? &m_Best : nullptr; }
  int64_t GetDoneCount() const { return m_nDone; }
  int64_t GetTotalCount() const { return m_nTotal; }
  // Shows the counts in the context's progress dialog; the canvas's thread only.
  void RefreshProgress(OptRunContext* pContext);

  // The thread procedure; the parameter is the run context.
  static UINT OptimizeWorkerProc(LPVOID pContext);
  // The values an entry takes: trunc((last - first) / step + 1) for an entry that is on,
  // has a step and a first value other than its last; 0 for any other entry.
  static int64_t CountValues(const OptimizeInput& entry);

 private:
  void RunOptimize(OptRunContext* pContext);
  // The best row's formula, with the row's input values, into the canvas's main strategy.
  void StoreBestFormula(CCanvas* pCanvas);

  OptRunContext* m_pContext = nullptr;
  HWND m_hCanvasWnd = nullptr;
  std::atomic<int> m_bStopRequested{0};
  std::atomic<int> m_bCompleted{0};
  std::atomic<int64_t> m_nDone{0};
  std::atomic<int64_t> m_nTotal{0};
  OptResultRow m_Best;
  bool m_bHasBest = false;
};
