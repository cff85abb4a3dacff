#pragma once
// The frame of the drawing tools' property sheets: a modal dialog that keeps the tool, holds
// a tab control of pages (control 10794), OK and Cancel, and a copy of the tool's style
// record. Each page edits a run of the record's fields and carries a "设置为默认" box; at OK
// every page in tab order copies its fields into a local copy of the record and, with its
// box ticked, writes its keys to the tool's section of the defaults file. A page that finds
// its part invalid becomes the active tab and OK stops. The local copy then becomes the
// sheet's record and the dialog ends with IDOK; Cancel changes nothing.
#include <initializer_list>
#include <vector>

#include "stratengine/dialogs.h"
#include "stratlab/shell/defbtnproppage.h"
#include "widgetlegacy/colors.h"
#include "widgetlegacy/combos.h"
#include "widgetlegacy/tabs.h"

class CCanvas;
class CToolObject;
namespace widgetlegacy {
class CNumEdit;
}

// Controls the tools' page templates share.
enum : int {
  kToolPenStyleId = 8035,    // line style combo box
  kToolPenWeightId = 8037,   // line weight combo box
  kToolPenColorId = 10623,   // colour picker
  kToolShowValueId = 378,    // labels shown
  kToolLabelRightId = 379,   // labels at the right
  kToolShowRatioId = 384,    // ratios in the labels
  kToolShowPriceId = 386,    // prices in the labels
  kToolStartTimeId = 11129,  // the start and end point's times
  kToolEndTimeId = 11130,
  kToolFirstEditId = 10022,  // the first of a page's run of number edits
  kToolFirstSwitchId = 9600,  // the first of a page's run of check boxes
  kToolInitValuesId = 10146,  // "restore the built-in values"
};

// How a page shows the prices of its tool's chart: the code's decimals and notation bases, else
// the chart's decimals (5 without chart) in plain decimals.
struct TOOL_PRICE_NOTATION {
  int decimals = 5;
  int base = 1;
  int subBase = 0;
  // The base the page's texts are read back in (never 0).
  int ReadBase() const { return base != 0 ? base : 1; }
  CString Text(double dValue) const;
  // A price edit: nine digits with the decimals, in the notation.
  void SetUpEdit(widgetlegacy::CNumEdit* pEdit) const;
};

// One tab of a tool sheet; pRecord is the sheet's whole style record.
class STRATLAB_API CToolPage : public CDefBtnPropPage {
 public:
  explicit CToolPage(UINT nIDTemplate);

  // The page's fields from the record.
  virtual void SetValues(const void* pRecord) = 0;
  // The page's fields into the record; 1 when they are valid.
  virtual int GetValues(void* pRecord) = 0;
  // The page's keys from the record into the defaults file.
  virtual void SaveDefaults(const void* pRecord) = 0;

  // The tool of the sheet the page lies on (tab control, then sheet); null without one.
  CToolObject* GetSheetTool();
  // A style record's pen through the page's pen controls: style and weight as combo box
  // indexes, the colour through the colour picker.
  static void ExchangeLinePen(CDataExchange* pDX, int32_t* pStyle, int32_t* pWeight, int32_t* pColor);
  // The price notation of the tool's chart (see TOOL_PRICE_NOTATION).
  static TOOL_PRICE_NOTATION PriceNotationOf(CToolObject* pTool);
  // A run of nCount number edits from kToolFirstEditId on: subclassed, their texts exchanged.
  static void ExchangeEditRun(CDataExchange* pDX, widgetlegacy::CNumEdit* pEdits, CString* pTexts, int nCount);
  // The values of such a run back out into pOut, after reading the page's texts when it is
  // open: a text left as shown keeps its value (the text shows it rounded), an edited one is
  // read in nBase.
  static void ReadEditRun(CWnd* pPage, const CString* pTexts, const CString* pShown, double* pValues, int nCount,
                          int nBase, double* pOut);
  // A check box over an int32 field of a record.
  static void ExchangeCheck(CDataExchange* pDX, int nId, int32_t& field);
  // The page's items of pIds enabled while its check box nBoxId is checked, else greyed.
  static void EnableByCheck(CWnd* pPage, int nBoxId, const int* pIds, size_t nIds);
  static void EnableByCheck(CWnd* pPage, int nBoxId, std::initializer_list<int> ids) {
    EnableByCheck(pPage, nBoxId, ids.begin(), ids.size());
  }
  // A point's time as its page shows it: a blank, then the date, or the date and time.
  static CString AnchorTimeText(int64_t llTime, bool bDateOnly);
};

// A tool page with the pen controls of a style: the line style and weight combo boxes and the
// colour picker.
class STRATLAB_API CToolPenPage : public CToolPage {
 public:
  using CToolPage::CToolPage;

 protected:
  // The three controls subclassed, then the pen exchanged through them as ExchangeLinePen
  // does; with bKeepUnselected a combo box without a selection leaves its field as it was.
  void ExchangePenControls(CDataExchange* pDX, int32_t* pStyle, int32_t* pWeight, int32_t* pColor,
                           bool bKeepUnselected = false);
  // The pen as the controls' default items (the weight's list counts from 0).
  void RegisterPenDefaults(int nStyle, int32_t nColor, int nWeight);
  // The page's pen fields and their controls: then the page's exchange takes the pen as
  // ExchangePenControls after the base's, and its start registers it as the default items and
  // shows the fields. A page that binds nothing does its own.
  void BindPen(int32_t* pStyle, int32_t* pWeight, int32_t* pColor, bool bKeepUnselected = false);
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

  widgetlegacy::CLineStyleComboBox m_cbStyle;
  widgetlegacy::CTivColorPicker m_cpColor;
  widgetlegacy::CLineWeightComboBox m_cbWeight;

 private:
  struct PenFields {
    int32_t* style = nullptr;
    int32_t* weight = nullptr;
    int32_t* color = nullptr;
    bool keepUnselected = false;
  };
  PenFields m_Pen;
};

// A page over the sheet's whole record: the record's copy in m_Style is what the page shows
// and gives back.
template <class Record, class Base = CToolPage>
class CToolRecordPage : public Base {
 public:
  using Base::Base;
  void SetValues(const void* pRecord) override { m_Style = *static_cast<const Record*>(pRecord); }
  int GetValues(void* pRecord) override {
    *static_cast<Record*>(pRecord) = m_Style;
    return 1;
  }

  Record m_Style;
};

// A page over one field of the sheet's record: the field's copy in m_Style is what the page
// shows and gives back, and pSave writes it to the defaults file.
template <class Record, class Field, Field Record::*Member, void (*pSave)(const Field&), class Base = CToolPage>
class CToolFieldPage : public Base {
 public:
  using Base::Base;
  void SetValues(const void* pRecord) override { m_Style = static_cast<const Record*>(pRecord)->*Member; }
  int GetValues(void* pRecord) override {
    static_cast<Record*>(pRecord)->*Member = m_Style;
    return 1;
  }
  void SaveDefaults(const void* pRecord) override { pSave(static_cast<const Record*>(pRecord)->*Member); }

  Field m_Style;
};

class STRATLAB_API CToolSheet : public CDefToolDlg {
 public:
  CToolSheet(UINT nIDTemplate, const CString& strCaption, CToolObject* pTool, CWnd* pParent);

  widgetlegacy::CXTPageTabCtrl& GetTabCtrl() { return m_tabCtrl; }
  int GetPageCount() const { return static_cast<int>(m_Pages.size()); }
  CToolPage* GetToolPage(int nIndex) const { return m_Pages[static_cast<size_t>(nIndex)]; }
  const CString& GetCaption() const { return m_strCaption; }

  // The OK steps on a local copy of the record: 0 when a page refused (it is then the active
  // tab), else 1 with every ticked page's keys written.
  int CollectPages(void* pLocal);

 protected:
  // Adds the page in tab order.
  void AddToolPage(CToolPage* pPage);
  // The sheet's record, and a local copy of it kept until CommitLocal.
  virtual void* SheetRecord() = 0;
  virtual void* NewLocalCopy() = 0;
  virtual void CommitLocal(void* pLocal) = 0;
  virtual void FreeLocal(void* pLocal) = 0;

  // The tab the sheet opens on (the first when *pTab is not one of its tabs) and where the
  // active tab is kept when it closes; without one the sheet opens on the first tab.
  void RememberTabIn(int* pTab) { m_pRememberedTab = pTab; }

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 protected:
  CString m_strCaption;
  std::vector<CToolPage*> m_Pages;
  widgetlegacy::CXTPageTabCtrl m_tabCtrl;
  int* m_pRememberedTab = nullptr;
};

// A tool sheet over a style record of type RecordType.
template <class RecordType>
class CToolSheetOf : public CToolSheet {
 public:
  using CToolSheet::CToolSheet;
  RecordType m_Record{};

 protected:
  void* SheetRecord() override { return &m_Record; }
  void* NewLocalCopy() override { return new RecordType(m_Record); }
  void CommitLocal(void* pLocal) override { m_Record = *static_cast<RecordType*>(pLocal); }
  void FreeLocal(void* pLocal) override { delete static_cast<RecordType*>(pLocal); }
};
