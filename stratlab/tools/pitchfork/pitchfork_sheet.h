#pragma once
// CAndrewsPitchForkSheet, the pitchfork's property sheet (template 15303) with three pages:
// "属性" the calculation method (15304), "显示" the retracement line's style, colour and weight
// and the value labels (15302), "输入" the handle, trend and retracement values (15319; no
// defaults). The other lines' settings and the further tines pass through unchanged. OK writes
// the defaults of the pages whose box is ticked and ends with IDOK only when the record
// changed, else with IDCANCEL. Every pitchfork sheet opens on the tab the last one closed on.
#include "stratlab/tools/pitchfork/andrews_pitchfork.h"
#include "stratlab/tools/sheets/tool_sheet.h"
#include "widgetlegacy/colors.h"
#include "widgetlegacy/combos.h"
#include "widgetlegacy/edits.h"

// "Andrew's Pitch Fork Section" of the tools' defaults file: the method alone, and the style
// (labels flag, the five lines, the further tines).
STRATLAB_API void SavePitchForkMethodDefaults(const PITCHFORK_PROPERTY& property);
STRATLAB_API void SavePitchForkStyleDefaults(const PITCHFORK_PROPERTY& property);

class STRATLAB_API CAndrewsPitchForkPropertyPage : public CToolPage {
 public:
  CAndrewsPitchForkPropertyPage();
  void SetValues(const void* pRecord) override;
  int GetValues(void* pRecord) override;
  void SaveDefaults(const void* pRecord) override;

  int m_nCalcMethod = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
};

class STRATLAB_API CAndrewsPitchForkStylePage : public CToolPenPage {
 public:
  CAndrewsPitchForkStylePage();
  void SetValues(const void* pRecord) override;
  // The labels flag, the five lines and the further tines.
  int GetValues(void* pRecord) override;
  void SaveDefaults(const void* pRecord) override;

  PITCHFORK_PROPERTY m_Style;  // all but the method and the values used

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

};

class STRATLAB_API CAndrewsPitchForkValuePage : public CToolPage {
 public:
  CAndrewsPitchForkValuePage();
  void SetValues(const void* pRecord) override;
  int GetValues(void* pRecord) override;
  void SaveDefaults(const void*) override {}

  // The three texts parsed (while the page's window exists) and the values copied out.
  void GetValues(double* pValues);

  double m_dValues[3] = {0, 0, 0};
  CString m_strValues[3];

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

  int m_nBase = 1;
  widgetlegacy::CNumEdit m_edValues[3];
};

class STRATLAB_API CAndrewsPitchForkSheet : public CToolSheetOf<PITCHFORK_PROPERTY> {
 public:
  CAndrewsPitchForkSheet(const CString& strCaption, CToolObject* pTool, CWnd* pParent);

  CAndrewsPitchForkPropertyPage& GetPropertyPage() { return m_PropertyPage; }
  CAndrewsPitchForkStylePage& GetStylePage() { return m_StylePage; }
  CAndrewsPitchForkValuePage& GetValuePage() { return m_ValuePage; }
  // The tab the next sheet opens on.
  static int GetLastTab() { return m_nLastTab; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

  CAndrewsPitchForkPropertyPage m_PropertyPage;
  CAndrewsPitchForkStylePage m_StylePage;
  CAndrewsPitchForkValuePage m_ValuePage;
  static int m_nLastTab;
};
