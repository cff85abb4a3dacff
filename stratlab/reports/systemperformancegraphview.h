#pragma once
// The graph page of the performance report (an empty page for now): it prints no graph yet
// but counts the requests.
#include "stratlab/reports/performancepageview.h"

class STRATLAB_API CSystemPerformanceGraphView : public CSystemPerformancePageView {
  DECLARE_DYNCREATE(CSystemPerformanceGraphView)
 public:
  CSystemPerformanceGraphView();
  ~CSystemPerformanceGraphView() override;

  // Prints the page's graph; counts the requests.
  virtual void PrintGraph();
  int GetPrintRequests() const { return m_nPrintRequests; }

 private:
  int m_nPrintRequests = 0;
};
