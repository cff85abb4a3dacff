#pragma once
// CTrendLineSheet, the trend line's property sheet (template 15057) with two pages: "显示"
// (pen style, colour, weight, extensions and label switches; fields 1-9 of the record) and
// "输入" (the anchors' times and values and the apply settings; fields 10-16). The sheet owns
// the apply list it is given (the owner chart's value names) and frees it with its entries.
#include "stratlab/tools/lines/trend_line.h"
#include "stratlab/tools/sheets/tool_sheet.h"
#include "widgetlegacy/buttons.h"
#include "widgetlegacy/colors.h"
#include "widgetlegacy/combos.h"
#include "widgetlegacy/edits.h"

class CObList;

class STRATLAB_API CTrendLineStylePage : public CToolPenPage {
 public:
  CTrendLineStylePage();
  void SetValues(const void* pRecord) override;
  int GetValues(void* pRecord) override;
  void SaveDefaults(const void* pRecord) override;

  TrendLineStyle m_Style;  // fields 1-9 used

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnShowLabel();
  DECLARE_MESSAGE_MAP()

};

class CTrendLineSheet;

class STRATLAB_API CTrendLinePropPage : public CToolPage {
 public:
  CTrendLinePropPage();
  void SetSheet(CTrendLineSheet* pSheet) { m_pSheet = pSheet; }
  void SetValues(const void* pRecord) override;
  int GetValues(void* pRecord) override;
  void SaveDefaults(const void* pRecord) override;

  TrendLineStyle m_Style;  // fields 10-16 used

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnApplyKind();
  DECLARE_MESSAGE_MAP()

  void EnableApplyValue();
  CTrendLineSheet* m_pSheet = nullptr;
  CString m_strStartTime, m_strEndTime;
  CString m_strStartValue, m_strEndValue;
  int m_nBase = 1;
  widgetlegacy::CNumEdit m_edStart, m_edEnd;
  widgetlegacy::CXTAdjustWidthCombo m_cbApply;
};

class STRATLAB_API CTrendLineSheet : public CToolSheetOf<TrendLineStyle> {
 public:
  CTrendLineSheet(const CString& strCaption, CToolObject* pTool, CWnd* pParent);
  ~CTrendLineSheet() override;

  // The apply list, owned from here on.
  void SetChartList(CObList* pList);
  CObList* GetChartList() const { return m_pChartList; }
  CTrendLineStylePage& GetStylePage() { return m_StylePage; }
  CTrendLinePropPage& GetPropPage() { return m_PropPage; }

 private:
  void FreeChartList();
  CTrendLineStylePage m_StylePage;
  CTrendLinePropPage m_PropPage;
  CObList* m_pChartList = nullptr;
};
