#pragma once
// The consecutive-trades dialog of the winning and losing trades page. Until its window is
// built it shows nothing: DoModal keeps what it was handed, reads the page's run tables and
// cancels.
#include <cstdint>

#include "stratlab/shell/module.h"

class CWnd;
class CSystemPerformanceProfitLossTradeView;

class STRATLAB_API CSystemPerformanceContinualTradeDlg {
 public:
  // What the last DoModal of the process was handed, and the run rows it found.
  struct Request {
    int Period = 0;
    int PeriodKind = 0;
    int64_t LastTime = 0;
    int Table = 0;  // 0 winning runs, 1 losing runs
    int WinRun = 0;
    int LossRun = 0;
    int PipView = 0;
    int WinRows = 0;
    int LossRows = 0;
  };

  explicit CSystemPerformanceContinualTradeDlg(CSystemPerformanceProfitLossTradeView* pParent);
  virtual ~CSystemPerformanceContinualTradeDlg() = default;

  void SetPeriod(int nPeriod, int nKind) { m_request.Period = nPeriod, m_request.PeriodKind = nKind; }
  void SetLastTime(int64_t llTime) { m_request.LastTime = llTime; }
  void SetTable(int nTable) { m_request.Table = nTable; }
  void SetRunIndexes(int nWin, int nLoss) { m_request.WinRun = nWin, m_request.LossRun = nLoss; }
  void SetPipView(int nPip) { m_request.PipView = nPip; }

  // IDCANCEL; the request becomes the last one and the count of requests grows by one.
  virtual int DoModal();
  static const Request& GetLastRequest();
  static int GetOpenCount();

 private:
  CSystemPerformanceProfitLossTradeView* m_pParent;
  Request m_request;
};
