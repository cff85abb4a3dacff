#pragma once
// The regression tools' property sheets: a value page (the anchors shown as text, the apply
// item, the extensions and, for the two deviation channels, the multiplier) and a style page
// (style, colour, weight). OK ends with IDOK only when a field changed; ticked default boxes
// write their keys even then. Each sheet class opens on the tab it last closed on.
#include "stratlab/tools/regression/regression_tools.h"
#include "stratlab/tools/sheets/tool_sheet.h"
#include "widgetlegacy/colors.h"
#include "widgetlegacy/combos.h"

class CObList;
class CRegressionSheet;

class STRATLAB_API CRegressionValuePage : public CToolPage {
 public:
  CRegressionValuePage(int nKind, UINT nIDTemplate);
  void SetSheet(CRegressionSheet* pSheet) { m_pSheet = pSheet; }
  void SetValues(const void* pRecord) override;
  int GetValues(void* pRecord) override;
  void SaveDefaults(const void* pRecord) override;

  DEVIATION_PROPERTY m_Record;
  CString m_strMultiplier;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  bool HasMultiplier() const;

  int m_nKind;
  CRegressionSheet* m_pSheet = nullptr;
  CString m_strStart, m_strEnd;
};

class STRATLAB_API CRegressionStylePage : public CToolPenPage {
 public:
  CRegressionStylePage(int nKind, UINT nIDTemplate);
  void SetValues(const void* pRecord) override;
  int GetValues(void* pRecord) override;
  void SaveDefaults(const void* pRecord) override;

  DEVIATION_PROPERTY m_Record;

 protected:
  int m_nKind;
};

class STRATLAB_API CRegressionSheet : public CToolSheetOf<DEVIATION_PROPERTY> {
 public:
  // The sheet of the tool's kind; pLastTab is the class's remembered tab.
  CRegressionSheet(int nKind, const CString& strCaption, CToolObject* pTool, CWnd* pParent, int* pLastTab);
  ~CRegressionSheet() override;

  // The apply list (the owner chart's value names), owned from here on.
  void SetChartList(CObList* pList);
  CObList* GetChartList() const { return m_pChartList; }
  int GetKind() const { return m_nKind; }

 protected:
  void OnOK() override;

  int m_nKind;
  CRegressionValuePage m_ValuePage;
  CRegressionStylePage m_StylePage;
  CObList* m_pChartList = nullptr;
};

#define STRATLAB_REGRESSION_SHEET(Name)                                             \
  class STRATLAB_API Name : public CRegressionSheet {                             \
   public:                                                                        \
    Name(const CString& strCaption, CToolObject* pTool, CWnd* pParent);           \
    static int m_nLastTab;                                                        \
  };
STRATLAB_REGRESSION_SHEET(CLinearRegressSheet)
STRATLAB_REGRESSION_SHEET(CRaffRegressSheet)
STRATLAB_REGRESSION_SHEET(CStandardDevSheet)
STRATLAB_REGRESSION_SHEET(CStandardErrorSheet)
#undef STRATLAB_REGRESSION_SHEET

// The sheet of the tool's kind, on the heap.
STRATLAB_API CRegressionSheet* NewRegressionSheet(int nKind, const CString& strCaption, CToolObject* pTool, CWnd* pParent);
