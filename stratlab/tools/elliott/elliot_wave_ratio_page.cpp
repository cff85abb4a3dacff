#include "legacykit.h"
#include "stratlab/tools/elliott/elliot_wave_sheet.h"
#include "stratlab/tools/sheets/tool_sheet.h"

namespace {

constexpr UINT kTemplate = 15325;

}  // namespace

CElliotWaveRatioPage::CElliotWaveRatioPage() : CDefBtnPropPage(8013, kTemplate) {}

void CElliotWaveRatioPage::DoDataExchange(CDataExchange* pDX) {
  CDefBtnPropPage::DoDataExchange(pDX);
  CToolPage::ExchangeEditRun(pDX, m_Edits, m_Texts, 7);
}

BOOL CElliotWaveRatioPage::OnInitDialog() {
  CDefBtnPropPage::OnInitDialog();
  for (int i = 0; i < 7; ++i) {
    m_Edits[i].SetInitNumEdit(9, 3);
    m_Texts[i] = legacykit::ConvertDoubleToString(m_Ratios[i], 1, 0, 3, 1);
    m_Shown[i] = m_Texts[i];
  }
  UpdateData(FALSE);
  return TRUE;
}

void CElliotWaveRatioPage::GetRatios(double* pRatios) {
  CToolPage::ReadEditRun(this, m_Texts, m_Shown, m_Ratios, 7, 1, pRatios);
}
