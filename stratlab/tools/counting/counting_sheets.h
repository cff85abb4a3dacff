#pragma once
// CCountingBarSheet, the counting bar's property sheet: one page "显示" with the pen's style,
// colour and weight, the seven label switches and "设置为默认", which stores the ten fields in
// section CountingBar of the tools' defaults file (also when the sheet then ends with Cancel).
// OK with no field changed ends the sheet with IDCANCEL. The sheet keeps no tool.
#include "platform/afxstr.h"
#include "stratlab/tools/counting/counting_bar.h"
#include "stratlab/tools/sheets/tool_sheet.h"
#include "widgetlegacy/colors.h"
#include "widgetlegacy/combos.h"

class STRATLAB_API CCountingBarStylePage : public CToolRecordPage<COUNTINGBAR_STYLE, CToolPenPage> {
 public:
  CCountingBarStylePage();
  void SaveDefaults(const void* pRecord) override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
};

class STRATLAB_API CCountingBarSheet : public CToolSheetOf<COUNTINGBAR_STYLE> {
 public:
  CCountingBarSheet(const CString& strCaption, CWnd* pParent);
  CCountingBarStylePage& GetStylePage() { return m_Page; }

 protected:
  void OnOK() override;

 private:
  CCountingBarStylePage m_Page;
};
