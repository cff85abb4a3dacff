/*
 * Loads the renko settings on construction and leaves layout, exchange and number field to the
 * inherited page code, changing only the field's label.
 */
#include "stratlab/canvas/chartproperty/renko_page.h"

#include "stratlab/canvas/chart_property_sheet.h"

IMPLEMENT_DYNCREATE(CChartPropertyDisplayRenkoPage, CChartPropertyDisplaySwingPage)

BEGIN_MESSAGE_MAP(CChartPropertyDisplayRenkoPage, CChartPropertyDisplaySwingPage)
END_MESSAGE_MAP()

CChartPropertyDisplayRenkoPage::CChartPropertyDisplayRenkoPage() { CChartPropertySheet::ReadRenkoProperty(m_Display); }
CChartPropertyDisplayRenkoPage::~CChartPropertyDisplayRenkoPage() = default;
