#include "stratlab/reports/systemperformancetermview.h"

IMPLEMENT_DYNCREATE(CSystemPerformanceTermView, CSystemPerformancePageView)

CSystemPerformanceTermView::CSystemPerformanceTermView() = default;
CSystemPerformanceTermView::~CSystemPerformanceTermView() = default;
