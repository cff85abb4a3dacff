#include "stratlab/reports/systemportfolioreportview.h"

IMPLEMENT_DYNCREATE(CSystemPortfolioReportView, CSystemPortfolioPageView)

CSystemPortfolioReportView::CSystemPortfolioReportView() = default;
CSystemPortfolioReportView::~CSystemPortfolioReportView() = default;
