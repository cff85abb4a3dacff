#include "stratlab/reports/systemperformancegraphview.h"

IMPLEMENT_DYNCREATE(CSystemPerformanceGraphView, CSystemPerformancePageView)

CSystemPerformanceGraphView::CSystemPerformanceGraphView() = default;
CSystemPerformanceGraphView::~CSystemPerformanceGraphView() = default;

void CSystemPerformanceGraphView::PrintGraph() { ++m_nPrintRequests; }
