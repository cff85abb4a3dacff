/*
 * Edits two colours and a line weight in m_Display through the shared line display helpers.
 */
#include "stratlab/canvas/chartproperty/three_line_break_page.h"

#include <cstring>

#include "stratlab/canvas/chart_property_sheet.h"
#include "stratlab/canvas/chartproperty/page_controls.h"

IMPLEMENT_DYNCREATE(CChartPropertyDisplaySamsunPage, CDefBtnPropPage)

BEGIN_MESSAGE_MAP(CChartPropertyDisplaySamsunPage, CDefBtnPropPage)
END_MESSAGE_MAP()

CChartPropertyDisplaySamsunPage::CChartPropertyDisplaySamsunPage() : CDefBtnPropPage(8013, 15072) {
  // Zeroed before the read, so a field that ReadSamsunProperty leaves alone holds 0; afterwards it
  // would wipe the result.
  std::memset(&m_Display, 0, sizeof m_Display);
  CChartPropertySheet::ReadSamsunProperty(m_Display);
}

CChartPropertyDisplaySamsunPage::~CChartPropertyDisplaySamsunPage() = default;

void CChartPropertyDisplaySamsunPage::DoDataExchange(CDataExchange* pDX) {
  CDefBtnPropPage::DoDataExchange(pDX);
  chartproperty::ExchangeLineDisplay(pDX, m_Display, m_cpUp, m_cpDown, m_cbWeight);
}

BOOL CChartPropertyDisplaySamsunPage::OnInitDialog() {
  // The base call runs the first data exchange, so ExchangeLineDisplay has seen the controls
  // before InitLineDisplay uses them.
  CDefBtnPropPage::OnInitDialog();
  chartproperty::InitLineDisplay(m_Display, m_cpUp, m_cpDown, m_cbWeight);
  UpdateData(FALSE);
  return TRUE;
}
