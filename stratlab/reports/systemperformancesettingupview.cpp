#include "stratlab/reports/systemperformancesettingupview.h"

IMPLEMENT_DYNCREATE(CSystemPerformanceSettingUpView, CSystemPerformancePageView)

CSystemPerformanceSettingUpView::CSystemPerformanceSettingUpView() = default;
CSystemPerformanceSettingUpView::~CSystemPerformanceSettingUpView() = default;
