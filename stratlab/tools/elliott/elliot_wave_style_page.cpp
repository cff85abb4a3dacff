#include "stratlab/tools/elliott/elliot_wave_sheet.h"
#include "stratlab/tools/sheets/tool_sheet.h"
#include "toolkitex/xtcolor.h"

namespace {

constexpr UINT kTemplate = 15323;
constexpr int kShowLabelsId = 9600;

}  // namespace

BEGIN_MESSAGE_MAP(CElliotWaveStylePage, CDefBtnPropPage)
  ON_BN_CLICKED(kShowLabelsId, &CElliotWaveStylePage::OnShowLabels)
END_MESSAGE_MAP()

CElliotWaveStylePage::CElliotWaveStylePage() : CDefBtnPropPage(8013, kTemplate) {}

void CElliotWaveStylePage::DoDataExchange(CDataExchange* pDX) {
  CDefBtnPropPage::DoDataExchange(pDX);
  DDX_Control(pDX, kToolPenColorId, m_cpColor);
  DDX_Control(pDX, kToolPenWeightId, m_cbWeight);
  COLORREF color = static_cast<COLORREF>(m_Fields[0]);
  DDX_XTColorPicker(pDX, kToolPenColorId, color);
  m_Fields[0] = static_cast<int32_t>(color);
  int weight = m_Fields[1];
  DDX_CBIndex(pDX, kToolPenWeightId, weight);
  m_Fields[1] = weight;
  for (int i = 0; i < 4; ++i) CToolPage::ExchangeCheck(pDX, kShowLabelsId + i, m_Fields[2 + i]);
}

BOOL CElliotWaveStylePage::OnInitDialog() {
  CDefBtnPropPage::OnInitDialog();
  m_cpColor.RegisterDefaultItem(static_cast<DWORD>(m_Fields[0]));
  m_cbWeight.RegisterDefaultItem(m_Fields[1]);
  UpdateData(FALSE);
  OnShowLabels();
  return TRUE;
}

void CElliotWaveStylePage::OnShowLabels() {
  CToolPage::EnableByCheck(this, kShowLabelsId, {kShowLabelsId + 1, kShowLabelsId + 2, kShowLabelsId + 3});
}
