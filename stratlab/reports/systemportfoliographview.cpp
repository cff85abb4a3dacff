#include "stratlab/reports/systemportfoliographview.h"

IMPLEMENT_DYNCREATE(CSystemPortfolioGraphView, CSystemPortfolioPageView)

CSystemPortfolioGraphView::CSystemPortfolioGraphView() = default;
CSystemPortfolioGraphView::~CSystemPortfolioGraphView() = default;

void CSystemPortfolioGraphView::PrintPage() {}
