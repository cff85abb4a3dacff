#include "stratlab/reports/systemperformancetradeview.h"

IMPLEMENT_DYNCREATE(CSystemPerformanceTradeView, CSystemPerformancePageView)

CSystemPerformanceTradeView::CSystemPerformanceTradeView() = default;
CSystemPerformanceTradeView::~CSystemPerformanceTradeView() = default;
