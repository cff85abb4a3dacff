#pragma once
// The formula manager's dialogs: CLangRefDefDlg, the base of its dialogs; GetInfoDlg, the
// name of a new, copied or renamed formula checked as a file name of its kind; CCheckPWDlg,
// the password of a protected formula typed once, or twice when it is being set.
#include "formulaui/controls.h"
#include "formulaui/manager.h"
#include "platform/afxchecklist.h"
#include "platform/afxdlg.h"
#include "platform/afxprop.h"


// Dialog templates and controls of the language libraries.
enum {
  IDD_FORMULA_NAME = 200,
  IDC_FORMULA_NAME = 5021,
  IDD_FORMULA_PASSWORD = 10718,
  IDC_FORMULA_PASSWORD = 1052,
  IDC_FORMULA_PASSWORD_AGAIN = 1053,
  IDC_FORMULA_PASSWORD_AGAIN_LABEL = 2061,
  IDC_FORMULA_PASSWORD_NAME = 2004,
  IDC_FORMULA_PASSWORD_KIND = 2005,
  IDD_SIGNAL_OPTIMIZE = 301,
  IDC_OPTIMIZE_USE = 2007,
  IDC_OPTIMIZE_NAME = 2008,
  IDC_OPTIMIZE_END = 1002,
  IDC_OPTIMIZE_START = 2013,
  IDC_OPTIMIZE_STEP = 2009,
  IDC_OPTIMIZE_LABEL = 2010,
  IDC_OPTIMIZE_VALUE = 2014,
  IDC_OPTIMIZE_FROM_LABEL = 2011,
  IDC_OPTIMIZE_STEP_LABEL = 2012,
  IDD_FILL_STYLE = 302,
  IDC_FILL_FIRST = 1049,
  IDC_FILL_RELATION = 1050,
  IDC_FILL_SECOND = 1051,
  IDC_FILL_COLOR = 1052,
  IDC_FILL_WIDTH = 1053,
  IDC_FILL_ADD = 2010,
  IDC_FILL_DELETE = 2011,
  IDC_FILL_LIST = 2012,
  IDC_FILL_CHANGE = 2013
};

class FORMULAUI_API CLangRefDefDlg : public CDialog {
  DECLARE_DYNAMIC(CLangRefDefDlg)

 public:
  CLangRefDefDlg(UINT nIDTemplate, CWnd* pParentWnd);

  BOOL OnInitDialog() override;

 protected:
  // A dialog destroyed while its modal loop runs ends that loop with IDCANCEL.
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()
};

class FORMULAUI_API GetInfoDlg : public CLangRefDefDlg {
  DECLARE_DYNAMIC(GetInfoDlg)

 public:
  enum { kModeCopy = 1, kModeRename = 3 };  // any other value: a new formula

  explicit GetInfoDlg(CWnd* pParentWnd = nullptr);

  _FORMULA_BASICINFO* formulaInfo = nullptr;  // its kind decides; name and path are set
  int nameMode = 0;

  BOOL OnInitDialog() override;
  void OnOK() override;

  // The checks of a typed name in their order; on acceptance the trimmed name and its path
  // are the descriptor's. FALSE when a message refused it (text then holds what to show).
  BOOL CheckName(CString& text);

 protected:
  afx_msg void OnUpdateOK(CCmdUI* pCmdUI);
  afx_msg LRESULT OnKickIdle(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void SelectName(const CString& text);
  int Message(UINT nID, UINT nType, LPCSTR lpszExtra = nullptr);
};

class FORMULAUI_API CCheckPWDlg : public CLangRefDefDlg {
  DECLARE_DYNAMIC(CCheckPWDlg)

 public:
  explicit CCheckPWDlg(CWnd* pParentWnd = nullptr);
  ~CCheckPWDlg() override;  // wipes both typings

  // The first text is not used; nConfirmMode 0 asks once, any other value twice.
  void SetValue(LPCSTR lpszText, int nKind, LPCSTR lpszFormulaName, int nConfirmMode);
  CString GetValue() const { return password; }
  // With the manager's language library selected.
  INT_PTR DoModal() override;

  BOOL OnInitDialog() override;
  void OnOK() override;

  CString password;
  CString confirmation;
  CString kindText;
  CString formulaName;
  int confirmMode = 0;
};

// One input of a signal or strategy: in the range mode (non-zero) its optimisation entry,
// a fixed value or, ticked, a range; in the value mode (0) the value text of an input.
class FORMULAUI_API CSignalOptimizeDlg : public CLangRefDefDlg {
  DECLARE_DYNAMIC(CSignalOptimizeDlg)

 public:
  explicit CSignalOptimizeDlg(CWnd* pParentWnd = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;

  int m_bOptimize = 0;
  CString m_strName;
  CString m_strEnd;
  CString m_strStart;
  CString m_strStep;
  CString m_strModeLabel;
  CString m_strValue;
  int m_nMode = 0;
  OptimizeInput* m_pEntry = nullptr;  // not owned
  FormulaInput* m_pInput = nullptr;   // not owned

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  // Shows the value or the range row by the box, with the label and focus to match.
  afx_msg void OnSwitchMode();
  DECLARE_MESSAGE_MAP()
};

// The fills between two plots of an indicator. The opener fills m_indicator first: its plot
// list by pointer (read only), its fill styles as a deep copy the dialog owns. After IDOK
// that list holds the edited fills; after IDCANCEL it is freed and null.
class FORMULAUI_API CFillStyleSetDlg : public CLangRefDefDlg {
  DECLARE_DYNAMIC(CFillStyleSetDlg)

 public:
  explicit CFillStyleSetDlg(CWnd* pParentWnd = nullptr);
  ~CFillStyleSetDlg() override;  // frees a fill-style list still held

  BOOL OnInitDialog() override;
  void OnOK() override;

  INDICATOR m_indicator;
  CComboBox m_first;
  CComboBox m_second;
  CCenteredComboBox m_relation;  // "<" (0) and ">" (1)
  CQNLineWeightComboBox m_width;  // item data 0, 1, 2 and 15
  CQNColorPicker* m_picker;
  CMixedListBox m_list;  // item data: the row's FormulaFillStyle, owned

  // The row text of an entry: plots, relation, colour and width joined with "|".
  static CString RowText(const FormulaFillStyle& entry);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnAdd();
  afx_msg void OnChange();
  afx_msg void OnDelete();
  afx_msg void OnSelectRow();
  afx_msg void OnUpdateRowCommand(CCmdUI* pCmdUI);
  afx_msg LRESULT OnKickIdle(WPARAM wParam, LPARAM lParam);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  // The values of the controls, refused with a message when they repeat a row (other than
  // the skipped one) or name one plot twice.
  BOOL ReadFill(FormulaFillStyle& entry, int nSkipRow);
  void FreeRows();
  void FreeList();
  BOOL m_bAccepted = FALSE;
};

// ---- The formula property sheet ----------------------------------------------------------------

class CFormulaPropertySheet;

// One page of the formula property sheet; its kind and position in the sheet choose its
// layout. Pages read and write the sheet's working descriptor.
class FORMULAUI_API CFormulaPropertyPage : public CPropertyPage {
  DECLARE_DYNCREATE(CFormulaPropertyPage)

 public:
  enum Layout {
    kLayoutNone,
    kLayoutInputs,
    kLayoutIndicatorStyle,
    kLayoutScale,
    kLayoutGeneral,
    kLayoutFunctionGeneral,
    kLayoutSignalDisplay,
    kLayoutPyramiding,
    kLayoutSearchPeriod,
    kLayoutShowMeStyle,
    kLayoutPaintBarStyle
  };

  CFormulaPropertyPage();

  // A kind outside 1 to 7 leaves the page untouched; page 4 of a signal or strategy is the
  // inputs page in optimisation mode.
  void SetConstruct(int nKind, int nPageIndex);
  // The layout of a kind's page index with its template and caption string (500 for none).
  static Layout LayoutOf(int nKind, int nPageIndex, UINT* pTemplate, UINT* pCaption);
  Layout GetLayout() const { return LayoutOf(formulaKind, pageIndex, nullptr, nullptr); }

  void* GetFormulaDataPoint();
  _FORMULA_BASICINFO* GetFormulaInfo();
  // The name checks of the general page; the name may come back trimmed.
  int IsValidFormulaName(CString& name);
  // Rounded half away from zero; powers of ten in single precision.
  static CString ConvertDoubleToString(double value, int nDecimals);
  // Trailing zeros after a period, then trailing periods, removed.
  static CString TrimValueText(CString text);
  static int GetReturnType(char letter);  // 'N'/'V' 0, 'B' 1, 'S' 2, else -1
  char GetReturnType(int nIndex) const;   // 'N', 'B', 'S', else the letter found

  CString initialName;
  int returnTypeIndex = 0;
  int returnTypeLetter = 0;
  int optimizeMode = 0;
  int scaleRadio = 0;
  int formulaKind = KIND_NONE;
  int pageIndex = -1;
  int currentPlot = -1;
  int pyramidRadio = 0;

  // The controls, each bound by the data exchange on the layouts that use it.
  CQNColorPicker pickers[6];  // plot colour 1018 or the signal rows 2007, 1019, 1021, 1023; links 1024, 1025
  CSignComboBox2 signCombos[4];                 // 2006, 1017, 1020, 1022
  CComboBox sizeCombos[4];                      // 10510 to 10513
  CQNLineStyleComboBox lineStyleCombos[2];      // 1017 (plot styles), 2062 (signal links)
  CQNLineWeightComboBox lineWeightCombos[2];    // 1019 (plot styles), 2063 (signal links)
  CComboBox drawTypeCombo;                      // 1016
  CComboBox patternCombo;                       // 2060
  CNEdit numberEdits[5];                        // plots 1023, 1022; scale 1022, 1021, 1020
  CListCtrl inputList;                          // 2006
  CCheckListBox plotCheckList;                  // 1051 of indicators and ShowMe formulas
  CListBox plotList;                            // 1051 of PaintBar formulas
  CButton checkButtons[2];                      // 308, 307

  BOOL OnInitDialog() override;
  BOOL OnApply() override;
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;

  // The pattern items of FormulaDefault.ini's "Search" section, in their backslash form.
  static void ReadPatternItems(LPCSTR lpszDefaultsFile, CStringArray& items);
  // Whether a search's general page shows its candle-pattern controls: the application
  // profile's "ReadOnlyEnable" "Set" equals its enabling number "Number", which is set (not 0).
  static BOOL PatternControlsEnabled();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  int SheetDefaultFlag();
  void RaiseSaveBits(int nBits);
  int Message(UINT nID, UINT nType, BOOL bCaption, LPCSTR lpszArg = nullptr);
  void ShowSaveButton(int nID);
  BOOL ApplyLayout();
  void FillSearchPeriod();
  void FillGeneral();
  void FillPyramiding();
  void FillInputs();
  BOOL ApplyInputs();
  void FillPlotStyle();
  void FillScale();
  void FillSignalDisplay();
  CPtrArray* Plots();
  CPtrArray* Inputs();
  void SetValueText(int nRow, const CString& text);
  afx_msg void OnValueEdit();
  afx_msg void OnDoubleClickList(NMHDR* pNMHDR, LRESULT* pResult);
  static int ScaleRadioOf(int nMode);
  void SaveCurrentIndicatorStyle(int nIndex);
  void EnableControl(int bEnable);
  afx_msg void OnCheckUserPeriod();
  afx_msg void OnSetReturnType(UINT nID);
  afx_msg void OnIndicatorChartChange();
  afx_msg void OnIndicatorLineWidthChange();
  afx_msg void OnScalingMinMax(UINT nID);
  afx_msg void OnScalingAxis();
  afx_msg void OnSetLinkSignal();
  afx_msg void OnChartCheckChange();
  afx_msg void OnSetFillStyleInfo();
  afx_msg void OnCheckCandlePattern();
  afx_msg void OnPyramidingSet(UINT nID);
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  DECLARE_MESSAGE_MAP()

 private:
  CListBox* PlotListBox();
  void ChartSelect();
  void FillPattern();
  void SetNumberText(CNEdit& edit, const CString& text);
  static CString NumberText(CNEdit& edit);
};

class FORMULAUI_API CFormulaPropertySheet : public CPropertySheet {
  DECLARE_DYNAMIC(CFormulaPropertySheet)

 public:
  enum { kProbeMessage = 10025, kEditorButton = 1102 };

  CFormulaPropertySheet(_FORMULA_BASICINFO* pInfo, int bEditorButton, int nDefaultFlag, int nOptimize,
                        CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
  ~CFormulaPropertySheet() override;

  // The flagged defaults are written into the formula file after OK only.
  INT_PTR DoModal() override;
  _FORMULA_BASICINFO* GetFormulaInfo() const { return workInfo; }
  const _FORMULA_BASICINFO* GetCallerInfo() const { return callerInfo; }
  int GetDefaultFlag() const { return defaultFlag; }
  void SetBasicSaveFlag(int nBits) { basicSaveFlags |= nBits; }
  int GetBasicSaveFlag() const { return basicSaveFlags; }
  int HasEditorButton() const { return showEditorButton; }
  // Writes the parts the save flags name from the working copy into the caller's file; the
  // file's other parts stay as the caller's descriptor holds them. The save's code.
  int SaveDefaults();
  // The probe's answer for a text: 1 for the caller's path exactly.
  LRESULT AnswerProbe(LPCSTR lpszPath) const;

  BOOL OnInitDialog() override;

  int blockReadOnly = 0;
  CFormulaPropertyPage pages[6];  // A to F
  CButton editorButton;
  int showEditorButton = 0;
  int defaultFlag = 0;
  int optimizeMode = 0;
  int basicSaveFlags = 0;
  _FORMULA_BASICINFO* workInfo = nullptr;
  _FORMULA_BASICINFO* callerInfo = nullptr;

 protected:
  afx_msg void OnDestroy();
  afx_msg LRESULT OnKickIdle(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnFomulaRemoveDlg(WPARAM wParam, LPARAM lParam);
  afx_msg void OnExecuteYesEdit();
  DECLARE_MESSAGE_MAP()

 private:
  void AddLayoutPage(CFormulaPropertyPage& page, int nPageIndex);
};

// ---- The open-formula dialog ---------------------------------------------------------------

// Picks a formula file of one kind (or of any kind but strategies) as icons or as a report
// list, and deletes formula files.
class FORMULAUI_API COpenFormulaDlg : public CLangRefDefDlg {
  DECLARE_DYNAMIC(COpenFormulaDlg)

 public:
  enum { IDD = 550, kKindCombo = 1070, kDelete = 1071, kList = 1073, kDescription = 1074, kIconView = 508,
         kReportView = 509 };

  explicit COpenFormulaDlg(int nKind = -1, CWnd* pParentWnd = nullptr);
  ~COpenFormulaDlg() override;

  _FORMULA_BASICINFO GetOpenFormulaFileInfo() const;
  // -3 when no file is at the path (the list is reloaded first), else the load's code.
  int GetFormulaInfoFromPath(LPCSTR lpszPath, _FORMULA_BASICINFO* pInfo);
  // Sorts rows low to high (-1 the last) by one column's text; 1 when it sorted.
  static int SortItemsByText(CListCtrl* pList, int nColumn, BOOL bAscending, int nLow, int nHigh);

  BOOL OnInitDialog() override;
  void OnOK() override;
  // Every message goes to the tool tip first.
  BOOL PreTranslateMessage(MSG* pMsg) override;

  CToolTipCtrl toolTip;
  AdvHeaderCtrl header;
  CImageList largeImages;  // 32 x 32, bitmap 548
  CImageList smallImages;  // 16 x 16, bitmap 547
  CBitmap bitmaps[5];      // the icon and report buttons, the delete button, the two strips
  int currentKind = -1;
  int kindFilter = -1;
  int viewMode = 1;
  int sortAscending = 0;
  int sortColumn = 0;
  CListCtrl* sortList = nullptr;
  CString lastSelection;
  CString chosenName;
  CString chosenPath;
  int chosenKind = KIND_NONE;

 protected:
  CListCtrl* List();
  void LoadItems();
  void FillItemList(int nKind);
  void AddItemToListCtrlWithAscendingSort(_OPEN_ITEM_STRUCT* pItem);
  void DeleteListItems();
  void UpdateListCtrlHeader();
  // The delete button's bitmap and state for a selection (or none).
  void InitDeleteBtn();
  void ShowDeleteState(BOOL bSelected);
  // Text number nIndex of string 20082 (';'-separated); a missing string is told once.
  CString GetResourceString(int nIndex);
  int DeleteConfirmMain(const _OPEN_ITEM_STRUCT* pItem);
  afx_msg void SwitchingView(UINT nID);
  afx_msg void OnKindSelChanged();
  afx_msg void OnBtnDeleteItem();
  afx_msg void OnUpdateOK(CCmdUI* pCmdUI);
  afx_msg LRESULT OnKickIdle(WPARAM wParam, LPARAM lParam);
  afx_msg void OnColumnclick(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnDoubleClickList(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnItemchanging(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()
};
