#pragma once
// The Gann fan's and Gann line's property sheets (templates 15022 and 15025), each with two
// pages: "属性", the slope as rise per run (15021, 15024; no default box), and "显示", style,
// colour, weight and, on the line's page, the extension (15023, 15026). The record is the
// tool's GANN_STYLE with run and rise filled. OK takes a run or rise text only when it reads
// as a number (a whole one for the run), else the previous value stays; the display defaults
// are written when their box is ticked; the sheet ends with IDOK only when the run (as a whole
// number), the rise (to 2 decimals) or a display field changed, else with IDCANCEL.
#include "stratlab/tools/gann/gann_tool.h"
#include "stratlab/tools/sheets/tool_sheet.h"
#include "widgetlegacy/colors.h"
#include "widgetlegacy/combos.h"
#include "widgetlegacy/edits.h"

// The display defaults of GANNFAN_SECTION and GANNLINE_SECTION (the line's with its extend).
STRATLAB_API void SaveGannFanDefaults(const GANNFAN_PROPERTY& property);
STRATLAB_API void SaveGannLineDefaults(const GANNLINE_PROPERTY& property);

// The slope page, one implementation for both tools.
class STRATLAB_API CGannPropertyPage : public CPropertyPage {
 public:
  explicit CGannPropertyPage(UINT nIDTemplate);

  // Run and rise, and their texts (0 and 2 decimals).
  void SetValues(double dRun, double dRise);
  // The texts read back: each value taken when its text reads (the run as a whole number),
  // else the previous one kept.
  void TakeValues();
  double GetRun() const { return m_dRun; }
  double GetRise() const { return m_dRise; }

  CString m_strRise, m_strRun;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

  double m_dRun = 0, m_dRise = 0;
  widgetlegacy::CNumEdit m_edRise, m_edRun;
};

class STRATLAB_API CGannFanPropertyPage : public CGannPropertyPage {
 public:
  CGannFanPropertyPage();
};

class STRATLAB_API CGannLinePropertyPage : public CGannPropertyPage {
 public:
  CGannLinePropertyPage();
};

// The display page; bLine adds the extension box 8014.
class STRATLAB_API CGannStylePage : public CToolPenPage {
 public:
  CGannStylePage(UINT nIDTemplate, bool bLine);
  void SetValues(const void* pRecord) override;
  int GetValues(void* pRecord) override;
  void SaveDefaults(const void* pRecord) override;

  GANN_STYLE m_Style;  // the display fields used

 protected:
  void DoDataExchange(CDataExchange* pDX) override;

  bool m_bLine;
};

class STRATLAB_API CGannFanStylePage : public CGannStylePage {
 public:
  CGannFanStylePage();
};

class STRATLAB_API CGannLineStylePage : public CGannStylePage {
 public:
  CGannLineStylePage();
};

// What both sheets share; the pages are the derived sheet's.
class STRATLAB_API CGannToolSheet : public CToolSheetOf<GANN_STYLE> {
 public:
  CGannToolSheet(UINT nIDTemplate, const CString& strCaption, CToolObject* pTool, CWnd* pParent, bool bLine);

  CGannPropertyPage& GetPropertyPage() { return *m_pPropertyPage; }
  CGannStylePage& GetStylePage() { return *m_pStylePage; }

 protected:
  // Adds the pages in tab order.
  void AddPages(CGannPropertyPage* pPropertyPage, CGannStylePage* pStylePage);
  BOOL OnInitDialog() override;
  void OnOK() override;

  bool m_bLine;
  CGannPropertyPage* m_pPropertyPage = nullptr;
  CGannStylePage* m_pStylePage = nullptr;
};

class STRATLAB_API CGannFanSheet : public CGannToolSheet {
 public:
  CGannFanSheet(const CString& strCaption, CToolObject* pTool, CWnd* pParent);

 private:
  CGannFanPropertyPage m_PropertyPage;
  CGannFanStylePage m_StylePage;
};

class STRATLAB_API CGannLineSheet : public CGannToolSheet {
 public:
  CGannLineSheet(const CString& strCaption, CToolObject* pTool, CWnd* pParent);

 private:
  CGannLinePropertyPage m_PropertyPage;
  CGannLineStylePage m_StylePage;
};
