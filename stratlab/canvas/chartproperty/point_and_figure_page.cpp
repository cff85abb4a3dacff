/*
 * Runs the shared life of a page with a number field: the constructor reads stored settings,
 * OnInitDialog fills the controls, and GetDisplayProperty hands the edited record back. Colours
 * and weight travel through the dialog exchange, the number through InitValueField and
 * ReadValueField.
 */
#include "stratlab/canvas/chartproperty/point_and_figure_page.h"

#include <cstring>

#include "legacykit.h"
#include "stratlab/canvas/chart_property_sheet.h"
#include "stratlab/canvas/chartproperty/page_controls.h"

using namespace chartproperty;

IMPLEMENT_DYNCREATE(CChartPropertyDisplayPNFPage, CDefBtnPropPage)

BEGIN_MESSAGE_MAP(CChartPropertyDisplayPNFPage, CDefBtnPropPage)
END_MESSAGE_MAP()

CChartPropertyDisplayPNFPage::CChartPropertyDisplayPNFPage() : CDefBtnPropPage(8013, 15071) {
  std::memset(&m_Display, 0, sizeof m_Display);
  CChartPropertySheet::ReadPNFProperty(m_Display);
}

CChartPropertyDisplayPNFPage::~CChartPropertyDisplayPNFPage() = default;

void CChartPropertyDisplayPNFPage::DoDataExchange(CDataExchange* pDX) {
  CDefBtnPropPage::DoDataExchange(pDX);
  ExchangeLineDisplay(pDX, m_Display, m_cpUp, m_cpDown, m_cbWeight);
  // Only binds the edit control; its number is not exchanged here, so UpdateData alone does not
  // store it.
  DDX_Control(pDX, 10022, m_edValue);
}

BOOL CChartPropertyDisplayPNFPage::OnInitDialog() {
  // The base call binds the controls, so it must precede the steps that use them.
  CDefBtnPropPage::OnInitDialog();
  InitLineDisplay(m_Display, m_cpUp, m_cpDown, m_cbWeight);
  InitValueField();
  // A label of 0 leaves the template's caption.
  if (const UINT label = GetValueLabel()) SetDlgItemText(10249, legacykit::LoadResString(label));
  UpdateData(FALSE);
  return TRUE;
}

// The item's price format: nine digits in all, its decimals among them, its fraction bases.
void CChartPropertyDisplayPNFPage::InitValueField() {
  const CODE_INFO& code = CodeOf(this);
  const int decimals = CodeDecimals(code);
  // With 2 decimals the field takes 7 digits before the point and 2 after it.
  m_edValue.SetInitNumEdit(9 - decimals, decimals);
  m_edValue.SetBases(CodeBase(code), CodeSubBase(code));
  m_strValue = legacykit::ConvertDoubleToString(m_Display.line.value, CodeBase(code), CodeSubBase(code), decimals, 0);
  m_edValue.SetWindowText(m_strValue);
}

void CChartPropertyDisplayPNFPage::ReadValueField() {
  m_edValue.GetWindowText(m_strValue);
  m_Display.line.value = legacykit::ConvertStringToDouble(m_strValue, CodeBase(CodeOf(this)));
}

void CChartPropertyDisplayPNFPage::GetDisplayProperty(CHART_DISPLAY_INFO& display) {
  // Before the page has been opened there is no text to parse, and the record is returned as it
  // was set.
  if (GetSafeHwnd() && m_edValue.GetSafeHwnd()) ReadValueField();
  display = m_Display;
}
