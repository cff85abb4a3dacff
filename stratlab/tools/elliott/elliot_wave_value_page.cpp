#include "legacykit.h"
#include "stratengine/series.h"
#include "stratlab/tools/elliott/elliot_wave_sheet.h"
#include "stratlab/tools/sheets/tool_sheet.h"

namespace {

constexpr UINT kTemplate = 15322;
constexpr int kEndLabel = 10249;

}  // namespace

CElliotWaveValuePage::CElliotWaveValuePage() : CDefBtnPropPage(8013, kTemplate) {}

void CElliotWaveValuePage::DoDataExchange(CDataExchange* pDX) {
  CDefBtnPropPage::DoDataExchange(pDX);
  CToolPage::ExchangeEditRun(pDX, m_Edits, m_Texts, 3);
}

BOOL CElliotWaveValuePage::OnInitDialog() {
  CDefBtnPropPage::OnInitDialog();
  auto* tool = m_pSheet ? dynamic_cast<CToolObject*>(m_pSheet->GetToolObj()) : nullptr;
  const TOOL_PRICE_NOTATION notation = CToolPage::PriceNotationOf(tool);
  m_nBase = notation.ReadBase();
  for (int i = 0; i < 3; ++i) {
    notation.SetUpEdit(&m_Edits[i]);
    m_Texts[i] = notation.Text(m_Values[i]);
    m_Shown[i] = m_Texts[i];
  }
  UpdateData(FALSE);
  if (m_pSheet && m_pSheet->GetWaveFlag() == 0) {
    for (int id : {kEndLabel, kToolFirstEditId + 2})
      if (CWnd* item = GetDlgItem(id)) item->ShowWindow(SW_HIDE);
  }
  return TRUE;
}

void CElliotWaveValuePage::GetValues(double* pValues) {
  CToolPage::ReadEditRun(this, m_Texts, m_Shown, m_Values, 3, m_nBase, pValues);
}
