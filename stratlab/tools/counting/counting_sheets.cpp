#include "stratlab/tools/counting/counting_sheets.h"

#include <cstring>

#include "platform/afxwin.h"
#include "stratlab/tools/sheets/tool_defaults.h"
#include "toolkitex/xtcolor.h"

namespace {

constexpr UINT kSheetTemplate = 15307;
constexpr UINT kPageTemplate = 15306;

// The switches' boxes and keys in record order.
struct Switch {
  int id;
  const char* key;
  int32_t COUNTINGBAR_STYLE::*field;
};
constexpr Switch kSwitches[] = {
    {379, "CountingBar_DisplayRight", &COUNTINGBAR_STYLE::textAtRight},
    {381, "CountingBar_DisplayClose", &COUNTINGBAR_STYLE::showClose},
    {383, "CountingBar_DisplayHighLow", &COUNTINGBAR_STYLE::showHighLow},
    {385, "CountingBar_DisplayHighLow_InTerm", &COUNTINGBAR_STYLE::showRange},
    {467, "CountingBar_DisplayVolumn", &COUNTINGBAR_STYLE::showVolume},
    {387, "CountingBar_DisplayDate", &COUNTINGBAR_STYLE::showDate},
    {389, "CountingBar_DisplayDouble", &COUNTINGBAR_STYLE::showProjection},
};

}  // namespace

// ---- The counting bar's page and sheet ------------------------------------------------------

CCountingBarStylePage::CCountingBarStylePage() : CToolRecordPage(kPageTemplate) {
  LoadCountingBarDefaults(&m_Style);
  BindPen(&m_Style.lineStyle, &m_Style.lineWidth, &m_Style.lineColor, true);
}

void CCountingBarStylePage::SaveDefaults(const void* pRecord) {
  const auto& style = *static_cast<const COUNTINGBAR_STYLE*>(pRecord);
  const CToolDefaults file("CountingBar");
  for (const Switch& s : kSwitches) file.WriteInt(s.key, style.*s.field);
  file.WriteInt("CountingBar_Line_Style", style.lineStyle);
  file.WriteInt("CountingBar_Line_Color", style.lineColor);
  file.WriteInt("CountingBar_Line_Width", style.lineWidth);
}

void CCountingBarStylePage::DoDataExchange(CDataExchange* pDX) {
  CToolPenPage::DoDataExchange(pDX);
  for (const Switch& s : kSwitches) {
    int on = m_Style.*s.field != 0;
    DDX_Check(pDX, s.id, on);
    if (pDX->m_bSaveAndValidate) m_Style.*s.field = on;
  }
}

CCountingBarSheet::CCountingBarSheet(const CString& strCaption, CWnd* pParent)
    : CToolSheetOf<COUNTINGBAR_STYLE>(kSheetTemplate, strCaption, nullptr, pParent) {
  AddToolPage(&m_Page);
  LoadCountingBarDefaults(&m_Record);
}

void CCountingBarSheet::OnOK() {
  if (m_Page.GetSafeHwnd() && !m_Page.UpdateData(TRUE)) return;
  COUNTINGBAR_STYLE edited = m_Record;
  m_Page.GetValues(&edited);
  if (m_Page.GetDefaultCheck() == 1) m_Page.SaveDefaults(&edited);
  if (std::memcmp(&edited, &m_Record, sizeof edited) == 0) {
    EndDialog(IDCANCEL);
    return;
  }
  m_Record = edited;
  EndDialog(IDOK);
}
