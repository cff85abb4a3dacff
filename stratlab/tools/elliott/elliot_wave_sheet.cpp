#include "stratlab/tools/elliott/elliot_wave_sheet.h"

#include <cstring>

#include "stratlab/canvas/canvas.h"

namespace {

constexpr UINT kSheetTemplate = 15324;
constexpr int kTabId = 10794;

}  // namespace

int CElliotWaveSheet::m_nLastPage = 0;

BEGIN_MESSAGE_MAP(CElliotWaveSheet, CDefToolDlg)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CElliotWaveSheet::CElliotWaveSheet(const CString& strTitle, CToolObject* pTool, CCanvas* pCanvas, int nWaveFlag)
    : CDefToolDlg(kSheetTemplate, pTool, pCanvas), m_strTitle(strTitle), m_nWaveFlag(nWaveFlag) {
  m_ValuePage.SetSheet(this);
  m_tabCtrl.AddPage(&m_StylePage);
  m_tabCtrl.AddPage(&m_ValuePage);
  if (m_nWaveFlag == 0) m_tabCtrl.AddPage(&m_RatioPage);
  LoadElliottWaveStyle(&m_Style, m_nWaveFlag);
}

void CElliotWaveSheet::DoDataExchange(CDataExchange* pDX) {
  CDefToolDlg::DoDataExchange(pDX);
  DDX_Control(pDX, kTabId, m_tabCtrl);
}

BOOL CElliotWaveSheet::OnInitDialog() {
  const int32_t fields[6] = {m_Style.color, m_Style.weight, m_Style.showLabels, m_Style.showValue, m_Style.showAngle, m_Style.showRate};
  std::memcpy(m_StylePage.m_Fields, fields, sizeof fields);
  std::memcpy(m_ValuePage.m_Values, m_Style.values, sizeof m_Style.values);
  if (m_nWaveFlag == 0) std::memcpy(m_RatioPage.m_Ratios, m_Style.ratios, sizeof m_Style.ratios);
  CDefToolDlg::OnInitDialog();  // binds the tab control, which builds the pages
  SetWindowText(m_strTitle);
  UpdateData(FALSE);
  const int count = m_tabCtrl.GetPageCount();
  if (count > 0) m_tabCtrl.SetActivePage(m_nLastPage >= 0 && m_nLastPage < count ? m_nLastPage : 0);
  return TRUE;
}

void CElliotWaveSheet::OnDestroy() {
  if (m_tabCtrl.GetPropertySheet()->GetSafeHwnd()) {
    const int active = m_tabCtrl.GetActiveIndex();
    if (active >= 0) m_nLastPage = active;
  }
  CDefToolDlg::OnDestroy();
}

void CElliotWaveSheet::OnOK() {
  if (CPropertyPage* active = m_tabCtrl.GetActivePage()) {
    if (!active->UpdateData(TRUE)) return;
  }
  ELLIOTTWAVE_STYLE edited = m_Style;
  const int32_t* f = m_StylePage.m_Fields;
  edited.color = f[0];
  edited.weight = f[1];
  edited.showLabels = f[2];
  edited.showValue = f[3];
  edited.showAngle = f[4];
  edited.showRate = f[5];
  if (m_StylePage.GetDefaultCheck()) WriteElliottWaveStyle(edited, m_nWaveFlag);
  m_ValuePage.GetValues(edited.values);
  if (m_nWaveFlag == 0) {
    m_RatioPage.GetRatios(edited.ratios);
    if (m_RatioPage.GetDefaultCheck()) WriteElliottWaveRatios(edited);
  }
  if (std::memcmp(&edited, &m_Style, sizeof edited) != 0) {
    m_Style = edited;
    EndDialog(IDOK);
  } else {
    EndDialog(IDCANCEL);
  }
}
