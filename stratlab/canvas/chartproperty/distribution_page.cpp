/*
 * Loads the distribution settings and turns both number field hooks into steps that leave the
 * stored value alone.
 */
#include "stratlab/canvas/chartproperty/distribution_page.h"

#include <cmath>

#include "legacykit.h"
#include "stratlab/canvas/chart_property_sheet.h"
#include "stratlab/canvas/chartproperty/page_controls.h"

IMPLEMENT_DYNCREATE(CChartPropertyDisplayDistributePage, CChartPropertyDisplaySwingPage)

BEGIN_MESSAGE_MAP(CChartPropertyDisplayDistributePage, CChartPropertyDisplaySwingPage)
END_MESSAGE_MAP()

CChartPropertyDisplayDistributePage::CChartPropertyDisplayDistributePage() { CChartPropertySheet::ReadDistributeProperty(m_Display); }
CChartPropertyDisplayDistributePage::~CChartPropertyDisplayDistributePage() = default;

void CChartPropertyDisplayDistributePage::InitValueField() {
  chartproperty::Show(this, 10022, false);
  chartproperty::Show(this, 10249, false);
}

// Has to exist although it does nothing: without this override the inherited code would parse the
// hidden field's text into the record.
void CChartPropertyDisplayDistributePage::ReadValueField() {}
