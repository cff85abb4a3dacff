#include "stratlab/reports/systemportfoliotermview.h"

IMPLEMENT_DYNCREATE(CSystemPortfolioTermView, CSystemPortfolioPageView)

CSystemPortfolioTermView::CSystemPortfolioTermView() = default;
CSystemPortfolioTermView::~CSystemPortfolioTermView() = default;
