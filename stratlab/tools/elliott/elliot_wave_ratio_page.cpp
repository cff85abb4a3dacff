#include "legacykit.h"
#include "stratlab/tools/elliott/elliot_wave_sheet.h"

namespace {

constexpr UINT kTemplate = 15325;
constexpr int kFirstEdit = 10022;

}  // namespace

CElliotWaveRatioPage::CElliotWaveRatioPage() : CDefBtnPropPage(8013, kTemplate) {}

void CElliotWaveRatioPage::DoDataExchange(CDataExchange* pDX) {
  CDefBtnPropPage::DoDataExchange(pDX);
  for (int i = 0; i < 7; ++i) {
    DDX_Control(pDX, kFirstEdit + i, m_Edits[i]);
    DDX_Text(pDX, kFirstEdit + i, m_Texts[i]);
  }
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
  if (GetSafeHwnd()) {
    UpdateData(TRUE);
    for (int i = 0; i < 7; ++i)
      if (m_Texts[i] != m_Shown[i]) m_Ratios[i] = legacykit::ConvertStringToDouble(m_Texts[i], 1);
  }
  for (int i = 0; i < 7; ++i) pRatios[i] = m_Ratios[i];
}
