#include "stratlab/reports/systemportfoliostrategyview.h"

IMPLEMENT_DYNCREATE(CSystemPortfolioStrategyView, CSystemPortfolioPageView)

CSystemPortfolioStrategyView::CSystemPortfolioStrategyView() = default;
CSystemPortfolioStrategyView::~CSystemPortfolioStrategyView() = default;
