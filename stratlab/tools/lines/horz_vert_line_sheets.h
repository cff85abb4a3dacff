#pragma once
// The horizontal line's sheet (template 15028: "显示" with colour, weight and the label
// switches, and "输入" with the value) and the vertical line's sheet (template 15059: one
// "显示" page with colour, weight and the date label switches). "右" and "下" are enabled
// only while "数据显示" is ticked; the value page's default box is never shown, so the value
// never becomes a default.
#include "stratlab/tools/lines/line_tools.h"
#include "stratlab/tools/sheets/tool_sheet.h"
#include "widgetlegacy/colors.h"
#include "widgetlegacy/combos.h"
#include "widgetlegacy/edits.h"

// The style page of both lines: colour, weight, the label switch (378) and the switch of the
// label's side, enabled while the label shows; over the four int32 both styles start with
// (colour, weight, label shown, label side).
class STRATLAB_API CLineLabelPage : public CToolPage {
 public:
  // The four fields from and into a record that starts with them.
  void SetValues(const void* pRecord) override;
  int GetValues(void* pRecord) override;

 protected:
  // pFields: the page's style; nSideId: the side switch (379 right, 380 bottom).
  CLineLabelPage(UINT nIDTemplate, int32_t* pFields, int nSideId);
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnShowLabel();
  DECLARE_MESSAGE_MAP()

  int32_t* m_pFields;
  int m_nSideId;
  widgetlegacy::CTivColorPicker m_cpColor;
  widgetlegacy::CLineWeightComboBox m_cbWeight;
};

class STRATLAB_API CHorzLineStylePage : public CLineLabelPage {
 public:
  CHorzLineStylePage();
  void SaveDefaults(const void* pRecord) override;

  HorzLineStyle m_Style;
};

class STRATLAB_API CHorzLineValue : public CToolPage {
 public:
  CHorzLineValue();
  void SetValues(const void* pRecord) override;
  int GetValues(void* pRecord) override;
  void SaveDefaults(const void*) override {}

  double m_dValue = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

  CString m_strValue;
  int m_nBase = 1;
  widgetlegacy::CNumEdit m_edValue;
};

class STRATLAB_API CHorzLineSheet : public CToolSheetOf<HorzLineStyle> {
 public:
  CHorzLineSheet(const CString& strCaption, CToolObject* pTool, CWnd* pParent);
  CHorzLineStylePage& GetStylePage() { return m_StylePage; }
  CHorzLineValue& GetValuePage() { return m_ValuePage; }

 private:
  CHorzLineStylePage m_StylePage;
  CHorzLineValue m_ValuePage;
};

class STRATLAB_API CVertLineStylePage : public CLineLabelPage {
 public:
  CVertLineStylePage();
  void SaveDefaults(const void* pRecord) override;

  VertLineStyle m_Style;
};

class STRATLAB_API CVertLineSheet : public CToolSheetOf<VertLineStyle> {
 public:
  CVertLineSheet(const CString& strCaption, CToolObject* pTool, CWnd* pParent);
  CVertLineStylePage& GetStylePage() { return m_StylePage; }

 private:
  CVertLineStylePage m_StylePage;
};
