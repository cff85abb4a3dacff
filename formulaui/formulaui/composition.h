#pragma once
// Strategies composed from signal formulas: CSystemCompositionManager, the dialog that keeps
// the strategy files (new, copy, rename, delete), lists the signals that can be added with a
// filter by their order kinds, and shows the composed strategy in five pages (the signals,
// the input values, the look of the signal marks, pyramiding and the comment); saving
// merges the signals into the strategy's text, writes its file and tells the open charts.
#include "formulaui/controls.h"
#include "formulaui/dialogs.h"
#include "formulaui/manager.h"
#include "platform/afxcmn.h"
#include "platform/afxprop.h"
#include "xlistctrl/xlistctrl.h"

class CSystemCompositionManager;

// The base of the composition pages. Each page works on the dialog's working copy and
// reports every change the user makes to the dialog's UpdateOKButton.
class FORMULAUI_API CCompositionPage : public CPropertyPage {
  DECLARE_DYNCREATE(CCompositionPage)

 public:
  CCompositionPage();
  explicit CCompositionPage(UINT nIDTemplate);

  BOOL OnInitDialog() override;
  // Writes the controls into the working copy: 1 accepted, 0 refused.
  virtual int SavePageData();
  // Fills the controls from the working copy.
  virtual void LoadPageData();

  // The dialog: the parent of the sheet.
  CSystemCompositionManager* Manager() const;
  _FORMULA_BASICINFO* WorkInfo() const;
  STRATEGY* Strategy() const;  // the working copy's block, or null
  // A block with a signal list that has entries.
  bool HasSignals() const;

  CString userId;

 protected:
  void ReportChange();
  bool loading_ = false;  // control changes made while loading report nothing
};

// One row of the add page.
struct CompositionSignalRow {
  CString name;
  CString path;
  int orderKinds[4] = {-1, -1, -1, -1};  // buy, exit long, sell, exit short: 1 or -1
};

class FORMULAUI_API CSysCompositionAddPage : public CCompositionPage {
  DECLARE_DYNCREATE(CSysCompositionAddPage)

 public:
  enum { IDD = 316, kList = 1051 };

  CSysCompositionAddPage();
  ~CSysCompositionAddPage() override;

  BOOL OnInitDialog() override;
  int SavePageData() override;
  void LoadPageData() override;

  // Names joined with '|'; nCount is not trusted beyond the names given.
  void AddSignals(int nCount, LPCSTR lpszNames);
  void DeleteSelectedSignals();
  void DeleteAllSignals();
  void MoveSelectedSignals(int nDirection);  // 0 up, 1 down
  void RefreshSignalRows();
  int GetRowCount();
  int GetSelectedCount();

  CXListCtrl m_list;
  AdvHeaderCtrl m_header;

 protected:
  // One row for a signal by name: 1 added, 0 refused with a message.
  int AddSignalRow(const CString& name);
  void FreeRows();
  CompositionSignalRow* RowData(int nRow);
  void ShowRow(int nRow, const CString& name, CompositionSignalRow* pData);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

  BYTE dialect_ = 0;  // of the first row's signal
};

class FORMULAUI_API CSysCompositionInputPage : public CCompositionPage {
  DECLARE_DYNCREATE(CSysCompositionInputPage)

 public:
  enum { IDD = 318, kList = 2006, kReset = 2048, kEdit = 2050 };

  CSysCompositionInputPage();
  ~CSysCompositionInputPage() override;

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  int SavePageData() override;
  void LoadPageData() override;

  // One row per named input, each holding a copy of its pair.
  void FillInputRows(CPtrArray* pInputs);

  CXListCtrl m_list;

 protected:
  void FreeRows();
  afx_msg void OnEditValue();
  afx_msg void OnResetValues();
  afx_msg void OnDoubleClickList(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()
};

class FORMULAUI_API CSysCompositionStylePage : public CCompositionPage {
  DECLARE_DYNCREATE(CSysCompositionStylePage)

 public:
  enum { IDD = 328, kLinkSignal = 20088, kShowMarks = 10672, kShowNames = 20087, kShowPrices = 2008,
         kLineStyle = 2062, kLineWeight = 2063, kProfitColor = 1024, kLossColor = 1025 };
  // Per row (buy, exit long, sell, exit short): shape combo, colour picker, size combo.
  static const int kRowControls[4][3];

  CSysCompositionStylePage();
  ~CSysCompositionStylePage() override;

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  int SavePageData() override;
  void LoadPageData() override;

  CSignComboBox2 m_shapes[4];
  CQNColorPicker m_colors[4];
  CComboBox m_sizes[4];
  CQNLineStyleComboBox m_lineStyle;
  CQNLineWeightComboBox m_lineWeight;
  CQNColorPicker m_profitColor;
  CQNColorPicker m_lossColor;

 protected:
  void EnableLinkControls();
  afx_msg void OnLinkSignal();
  afx_msg void OnChange();
  afx_msg LRESULT OnColorChanged(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};

class FORMULAUI_API CSysCompositionPyramidPage : public CCompositionPage {
  DECLARE_DYNCREATE(CSysCompositionPyramidPage)

 public:
  enum { IDD = 326, kFirstRadio = 1003, kLastRadio = 1005, kContracts = 2014, kEntries = 2015 };

  CSysCompositionPyramidPage();

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  int SavePageData() override;
  void LoadPageData() override;

  // A numeric text with thousands separators as a whole number; 0 for no number.
  static int ReadNumber(const CString& text);

  CNEdit m_contracts;
  CNEdit m_entries;

 protected:
  afx_msg void OnRadio(UINT nID);
  afx_msg LRESULT OnNumberTyped(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};

class FORMULAUI_API CSysCompositionPage : public CCompositionPage {
  DECLARE_DYNCREATE(CSysCompositionPage)

 public:
  enum { IDD = 327, kName = 1000, kComment = 1001 };

  CSysCompositionPage();

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  int SavePageData() override;
  void LoadPageData() override;

 protected:
  afx_msg void OnCommentChange();
  DECLARE_MESSAGE_MAP()
};

class FORMULAUI_API CSystemCompositionManager : public CLangRefDefDlg {
  DECLARE_DYNAMIC(CSystemCompositionManager)

 public:
  enum {
    IDD = 325,
    kTabs = 2054,
    kStrategyList = 2036,
    kSignalList = 2037,
    kFilter = 2045,
    kNew = 2031,
    kCopy = 2034,
    kRename = 2052,
    kDelete = 2033,
    kAdd = 2040,
    kDeleteSignals = 2041,
    kDeleteAllSignals = 2059,
    kUp = 2038,
    kDown = 2039
  };
  // The strategy's node kind in the charts' formula trees.
  enum { kStrategyNodeKind = 6 };
  enum { kPageAdd, kPageInput, kPageStyle, kPagePyramid, kPageGeneral };

  CSystemCompositionManager(LPCSTR lpszUserId, LPCSTR lpszStrategyName, CWnd* pParentWnd = nullptr);
  ~CSystemCompositionManager() override;

  // With the manager's language library selected.
  INT_PTR DoModal() override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  _FORMULA_BASICINFO* GetFormulaInfo() const { return workInfo; }
  CString GetSelectStrategyName() const { return workInfo != nullptr ? workInfo->name : CString(); }
  CString GetUserID() const { return userId; }
  const CString& GetCurrentStrategyName() const { return strategyName; }
  int IsModified() const { return modified; }
  int IsNewStrategy() const { return newStrategy; }

  // For the pages.
  void UpdateOKButton(int bModified);
  void SaveCheckValues();
  void ReSetOriValue();
  void ResetTempArray();

  // The signal filter on order-kind flags in block order (buy, sell, exit long, exit short).
  static int CheckSignal(int nFilter, const int flags[4]);
  // Writes the strategy: 1 saved, 0 not (a message said why).
  int SaveFormula();
  CCompositionPage* Page(int nIndex);
  CCompositionPage* ActivePage();
  void ShowPage(int nIndex);

  CQNPageTabCtrl m_tabs;
  CSysCompositionAddPage m_addPage;
  CSysCompositionInputPage m_inputPage;
  CSysCompositionStylePage m_stylePage;
  CSysCompositionPyramidPage m_pyramidPage;
  CSysCompositionPage m_generalPage;
  CXListCtrl m_strategyList;
  CXListCtrl m_signalList;
  CComboBox m_filterCombo;
  AdvHeaderCtrl m_strategyHeader;
  AdvHeaderCtrl m_signalHeader;
  CImageList m_images;

 protected:
  void LoadStrategyListRect();
  void FillStrategyItemList();
  int StrategyLoadItem(_OPEN_ITEM_STRUCT* pItem);
  void LoadSystemListRect();
  void FillSysItemList();
  void SysLoadItem(_OPEN_ITEM_STRUCT* pItem);
  void FreeListRows(CListCtrl& list);
  // The first row whose title begins with the name (case ignored), or -1.
  int FindStrategyRow(const CString& name);
  void SelectStrategyRow(int nRow);
  _OPEN_ITEM_STRUCT* SelectedStrategy();
  int GetFormulaInfoFromPath(LPCSTR lpszPath, _FORMULA_BASICINFO* pInfo);
  // Makes the loaded strategy current: both copies, the snapshot and the pages.
  void TakeStrategy(const _FORMULA_BASICINFO& loaded);
  void FreeCopies();
  void FreeSnapshot();
  void LoadCreatedPages();
  int AskToSave();  // IDYES, IDNO
  void SendFormulaTreeStateToChart(int nAction, LPCSTR lpszName, LPCSTR lpszPath, LPCSTR lpszOldName,
                                   LPCSTR lpszOldPath);
  static int SendFormulaNotice(int nCode, LPCSTR lpszName, LPCSTR lpszPath, LPCSTR lpszNewName,
                               LPCSTR lpszNewPath);
  void ResetAfterDeletion();
  // The input pairs of a descriptor given to the working copy by name (case ignored).
  void PutBackValues(const CPtrArray* pFrom);

  afx_msg void OnBtnNewItem();
  afx_msg void OnBtnCopyItem();
  afx_msg void OnBtnRenameItem();
  afx_msg void OnBtnDeleteItem();
  afx_msg void OnBtnAddSignals();
  afx_msg void OnBtnDeleteSignals();
  afx_msg void OnBtnDeleteAllSignals();
  afx_msg void OnBtnUp();
  afx_msg void OnBtnDown();
  afx_msg void OnSignalChange();
  afx_msg void OnStrategychanging(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnColumnclick(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnSignalDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg LRESULT OnTabChange(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnFomulaRemoveDlg(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnKickIdle(WPARAM wParam, LPARAM lParam);
  afx_msg void OnUpdateStrategyCommand(CCmdUI* pCmdUI);
  afx_msg void OnUpdateDelete(CCmdUI* pCmdUI);
  afx_msg void OnUpdateSignalCommand(CCmdUI* pCmdUI);
  afx_msg void OnUpdateDeleteAll(CCmdUI* pCmdUI);
  afx_msg void OnUpdateAdd(CCmdUI* pCmdUI);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

  CString userId;
  CString strategyName;
  int signalFilter = 0;
  _FORMULA_BASICINFO* workInfo = nullptr;
  _FORMULA_BASICINFO* loadedInfo = nullptr;
  CPtrArray* inputSnapshot = nullptr;  // FormulaInput
  int modified = 0;
  int refusing = 0;
  int sortAscending = 1;
  int sortColumn = -1;
  CListCtrl* sortList = nullptr;
  int newStrategy = 0;
};
