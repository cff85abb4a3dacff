/*
 * Loads the kagi settings on construction and leaves layout, exchange and number field to the
 * inherited page code, changing only the field's label.
 */
#include "stratlab/canvas/chartproperty/kagi_page.h"

#include "stratlab/canvas/chart_property_sheet.h"

IMPLEMENT_DYNCREATE(CChartPropertyDisplayKagiPage, CChartPropertyDisplaySwingPage)

BEGIN_MESSAGE_MAP(CChartPropertyDisplayKagiPage, CChartPropertyDisplaySwingPage)
END_MESSAGE_MAP()

CChartPropertyDisplayKagiPage::CChartPropertyDisplayKagiPage() { CChartPropertySheet::ReadKagiProperty(m_Display); }
CChartPropertyDisplayKagiPage::~CChartPropertyDisplayKagiPage() = default;
