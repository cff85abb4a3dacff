/*
 * Swaps the inherited number field for a whole number that is kept in the clock part of the
 * display record.
 */
#include "stratlab/canvas/chartproperty/count_clock_page.h"

#include <cmath>

#include "legacykit.h"
#include "stratlab/canvas/chart_property_sheet.h"
#include "stratlab/canvas/chartproperty/page_controls.h"

IMPLEMENT_DYNCREATE(CChartPropertyDisplayCountClockPage, CChartPropertyDisplaySwingPage)

BEGIN_MESSAGE_MAP(CChartPropertyDisplayCountClockPage, CChartPropertyDisplaySwingPage)
END_MESSAGE_MAP()

CChartPropertyDisplayCountClockPage::CChartPropertyDisplayCountClockPage() { CChartPropertySheet::ReadCountClockProperty(m_Display); }
CChartPropertyDisplayCountClockPage::~CChartPropertyDisplayCountClockPage() = default;

// The field takes three digits and no decimals, whatever price format the item has. The weight is
// selected from the clock part here.
void CChartPropertyDisplayCountClockPage::InitValueField() {
  chartproperty::Enable(this, 10621, false);
  chartproperty::Enable(this, 10622, false);
  m_cbWeight.SetCurSel(m_Display.clock.clock_lineweight);
  m_edValue.SetInitNumEdit(3, 0);
  m_edValue.SetBases(1, 0);
  m_strValue.Format("%d", static_cast<int>(m_Display.clock.clock_aveValue));
  m_edValue.SetWindowText(m_strValue);
}

void CChartPropertyDisplayCountClockPage::ReadValueField() {
  m_edValue.GetWindowText(m_strValue);
  // The record holds an integer, so a fraction is cut toward zero: 12.7 would become 12.
  m_Display.clock.clock_aveValue = static_cast<int32_t>(std::trunc(legacykit::ConvertStringToDouble(m_strValue, 1)));
}
