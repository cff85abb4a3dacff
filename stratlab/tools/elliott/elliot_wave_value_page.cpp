#include "legacykit.h"
#include "stratengine/series.h"
#include "stratlab/tools/elliott/elliot_wave_sheet.h"

namespace {

constexpr UINT kTemplate = 15322;
constexpr int kFirstEdit = 10022;
constexpr int kEndLabel = 10249;

}  // namespace

CElliotWaveValuePage::CElliotWaveValuePage() : CDefBtnPropPage(8013, kTemplate) {}

void CElliotWaveValuePage::DoDataExchange(CDataExchange* pDX) {
  CDefBtnPropPage::DoDataExchange(pDX);
  for (int i = 0; i < 3; ++i) {
    DDX_Control(pDX, kFirstEdit + i, m_Edits[i]);
    DDX_Text(pDX, kFirstEdit + i, m_Texts[i]);
  }
}

BOOL CElliotWaveValuePage::OnInitDialog() {
  CDefBtnPropPage::OnInitDialog();
  auto* tool = m_pSheet ? dynamic_cast<CToolObject*>(m_pSheet->GetToolObj()) : nullptr;
  const CODE_INFO* code = tool ? tool->GetChartCodeInfo() : nullptr;
  const int decimals = code ? code->priceDecimals : tool ? tool->GetChartDecimals() : 5;
  const int base = code ? code->notationBase : 1, subBase = code ? code->notationSubBase : 0;
  m_nBase = code && code->notationBase != 0 ? code->notationBase : 1;
  for (int i = 0; i < 3; ++i) {
    m_Edits[i].SetInitNumEdit(9, decimals);
    m_Edits[i].SetBases(base, subBase);
    m_Texts[i] = legacykit::ConvertDoubleToString(m_Values[i], base, subBase, decimals, 1);
    m_Shown[i] = m_Texts[i];
  }
  UpdateData(FALSE);
  if (m_pSheet && m_pSheet->GetWaveFlag() == 0) {
    for (int id : {kEndLabel, kFirstEdit + 2})
      if (CWnd* item = GetDlgItem(id)) item->ShowWindow(SW_HIDE);
  }
  return TRUE;
}

void CElliotWaveValuePage::GetValues(double* pValues) {
  if (GetSafeHwnd()) {
    UpdateData(TRUE);
    // A text left as written keeps its value, which the text shows rounded.
    for (int i = 0; i < 3; ++i)
      if (m_Texts[i] != m_Shown[i]) m_Values[i] = legacykit::ConvertStringToDouble(m_Texts[i], m_nBase);
  }
  for (int i = 0; i < 3; ++i) pValues[i] = m_Values[i];
}
