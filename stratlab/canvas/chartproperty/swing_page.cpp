/*
 * Starts the page from the swing settings: the point-and-figure base constructor runs first, so
 * what ReadSwingProperty loads into the inherited m_Display wins.
 */
#include "stratlab/canvas/chartproperty/swing_page.h"

#include "stratlab/canvas/chart_property_sheet.h"

IMPLEMENT_DYNCREATE(CChartPropertyDisplaySwingPage, CChartPropertyDisplayPNFPage)

BEGIN_MESSAGE_MAP(CChartPropertyDisplaySwingPage, CChartPropertyDisplayPNFPage)
END_MESSAGE_MAP()

CChartPropertyDisplaySwingPage::CChartPropertyDisplaySwingPage() { CChartPropertySheet::ReadSwingProperty(m_Display); }
CChartPropertyDisplaySwingPage::~CChartPropertyDisplaySwingPage() = default;
