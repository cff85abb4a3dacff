/*
 * Replaces the inherited value field with a ratio kept in m_Display.line.value; the constructor
 * reads the turn settings after the swing ones.
 */
#include "stratlab/canvas/chartproperty/turn_line_page.h"

#include <cmath>

#include "legacykit.h"
#include "stratlab/canvas/chart_property_sheet.h"
#include "stratlab/canvas/chartproperty/page_controls.h"

IMPLEMENT_DYNCREATE(CChartPropertyDisplayTurnPage, CChartPropertyDisplaySwingPage)

BEGIN_MESSAGE_MAP(CChartPropertyDisplayTurnPage, CChartPropertyDisplaySwingPage)
END_MESSAGE_MAP()

CChartPropertyDisplayTurnPage::CChartPropertyDisplayTurnPage() { CChartPropertySheet::ReadTurnProperty(m_Display); }
CChartPropertyDisplayTurnPage::~CChartPropertyDisplayTurnPage() = default;

void CChartPropertyDisplayTurnPage::InitValueField() {
  m_edValue.SetInitNumEdit(5, 4);
  // Base 1 and sub-base 0 match the conversion below, so edit and text agree on the notation.
  m_edValue.SetBases(1, 0);
  m_strValue = legacykit::ConvertDoubleToString(m_Display.line.value, 1, 0, 4, 0);
  m_edValue.SetWindowText(m_strValue);
}

void CChartPropertyDisplayTurnPage::ReadValueField() {
  m_edValue.GetWindowText(m_strValue);
  // Parsed with the same base 1 that wrote the text.
  m_Display.line.value = legacykit::ConvertStringToDouble(m_strValue, 1);
}
