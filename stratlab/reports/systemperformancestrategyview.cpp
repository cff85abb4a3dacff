#include "stratlab/reports/systemperformancestrategyview.h"

IMPLEMENT_DYNCREATE(CSystemPerformanceStrategyView, CSystemPerformancePageView)

CSystemPerformanceStrategyView::CSystemPerformanceStrategyView() = default;
CSystemPerformanceStrategyView::~CSystemPerformanceStrategyView() = default;
