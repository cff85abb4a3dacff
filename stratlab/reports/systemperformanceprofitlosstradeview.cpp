#include "stratlab/reports/systemperformanceprofitlosstradeview.h"

IMPLEMENT_DYNCREATE(CSystemPerformanceProfitLossTradeView, CSystemPerformancePageView)

CSystemPerformanceProfitLossTradeView::CSystemPerformanceProfitLossTradeView() = default;
CSystemPerformanceProfitLossTradeView::~CSystemPerformanceProfitLossTradeView() = default;
