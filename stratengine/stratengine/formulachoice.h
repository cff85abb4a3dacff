#pragma once
// Choosing what a strategy chart applies: the open-formula dialog COpenSystemMainDlg, which
// lists the user's own formulas of one kind, the exported ones, the strategy files and the
// condition wizard's compound formulas on one page and the host's market formulas on a
// second, and remembers its view, page, column widths, preview option and last choice in
// .\TivCanvas.ini; the market list CFormulaMarketListCtrl; the help window of the
// expert-analysis charts; and the signal optimisation dialog, in which one input of a
// strategy gets a value or an optimisation range.
#include <cstdint>

#include "formulaui/controls.h"
#include "platform/afxcmn.h"
#include "stratengine/dialogs.h"
#include "toolkitex/xtlists.h"
#include "toolkitex/xttabctrl.h"

struct _OPEN_ITEM_STRUCT;
struct _FORMULA_BASICINFO;
struct FormulaInput;
struct OptimizeInput;

// ---- Market formulas of the chart host -------------------------------------------------------

// One market formula the host offers. The host owns the records (and what handle points at)
// and keeps them while a dialog that lists them is open.
struct MARKET_FORMULA_DETAIL {
  int32_t valueA = 0;
  int32_t valueB = 0;
};
struct MARKET_FORMULA_ITEM {
  int32_t kind = 0;                // 3 a bought strategy, 7 + level (8 to 12) an expert-analysis one
  const INT_PTR* handle = nullptr;  // the host's handle of the formula, read through the pointer
  char name[64] = {};              // blank-padded, not terminated when full
  int32_t id = 0;
  MARKET_FORMULA_DETAIL detail;
};

// ---- The open-formula dialog -------------------------------------------------------------------

// What the dialog chooses, and the formula kind each mode stands for.
enum FormulaSelect {
  FORMULA_SELECT_INDICATOR = 0,  // kind 1
  FORMULA_SELECT_STRATEGY = 1,   // kind 3
  FORMULA_SELECT_SHOWME = 2,     // kind 6
  FORMULA_SELECT_PAINTBAR = 3    // kind 7
};

// The choice of the dialog.
struct _SELECTFORMULA {
  int source = 0;  // 1 a market formula, 0 any other
  CString name;
  int kind = 0;    // the mode's kind for a market formula, 3 for a compound one
  CString path;    // empty for a market formula
  CString text;    // not filled by the dialog
  int value1 = 0;  // not filled by the dialog
  int value2 = 0;  // not filled by the dialog
  int marketValueA = 0;
  int marketValueB = 0;
  int marketId = 0;
  INT_PTR marketHandle = 0;
};

// The item data of a list row: what the row is and its record (not owned by the row).
struct _FORMULAKIND_INDLG {
  enum : unsigned { kOwn = 0, kMarket = 1, kCompound = 2, kExported = 3 };
  unsigned type = kOwn;
  void* record = nullptr;  // _OPEN_ITEM_STRUCT, MARKET_FORMULA_ITEM or _UCF_FILE_INFO
};

class STRATENGINE_API CFormulaMarketListCtrl : public CXTListCtrl {
  DECLARE_DYNAMIC(CFormulaMarketListCtrl)
 public:
  CFormulaMarketListCtrl();
  ~CFormulaMarketListCtrl() override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  DECLARE_MESSAGE_MAP()
};

class STRATENGINE_API COpenSystemMainDlg : public CDefDlg {
  DECLARE_DYNAMIC(COpenSystemMainDlg)
 public:
  enum {
    IDD = 15093,
    kTab = 10794,
    kFormulaList = 11432,
    kMarketList = 11433,
    kIconView = 10557,
    kDetailView = 10558,
    kDescription = 10559,
    kDescriptionFrame = 10800,
    kPreview = 311,
    kMarketOnly = 0x400  // flag word: only the market page is filled
  };

  // The market lists are the host's (records of MARKET_FORMULA_ITEM); they are read only when
  // the process's library usage type is 2.
  COpenSystemMainDlg(CString strText, FormulaSelect nMode, CPtrArray* pMarketListA, CPtrArray* pMarketListB,
                     CWnd* pParent = nullptr, unsigned int uFlags = 0, unsigned int uMarketLevel = 0);
  ~COpenSystemMainDlg() override;

  // 0: the market lists are not read.
  void SetBuyFormula(int nBuy) { m_nBuyFormula = nBuy; }
  void SetExPopMode() { m_bPopMode = 0; }
  // The stored choice (market fields 0 unless it is a market formula); always 1.
  int GetSelectedFormulaInfo(_SELECTFORMULA* pSelect);
  // -3 when no file is at the path (the lists are reloaded first), else the formula base's
  // load of the file into the record.
  int GetFormulaInfoFromPath(CString strPath, _FORMULA_BASICINFO* pInfo);

  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  // Quicksort of the rows by one column's text (case-sensitive, ordinal); -1 as nHigh is the
  // last row; 0 when the column does not exist.
  static int SortItemsByText(CListCtrl* pList, int nColumn, BOOL bAscending, int nLow, int nHigh);
  static CString ConvertTimeToString(SYSTEMTIME st);

  // The lists and the tab control (null before the window exists).
  CFormulaMarketListCtrl& FormulaList() { return m_listFormula; }
  CFormulaMarketListCtrl& MarketList() { return m_listMarket; }
  CXTTabCtrl& Tab() { return m_tab; }
  int GetViewMode() const { return m_nViewMode; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL InitListCtrl(CFormulaMarketListCtrl& list, UINT nID, LPCSTR lpszKeyPrefix);
  void UpdateListCtrlHeader(CListCtrl& list);
  void DeleteListItems(CListCtrl& list);
  void GetFormulaInfo();
  void SetSelectedFormulaInfo(const _SELECTFORMULA& select);
  // The records of src the mode takes, into dest in name order; a name already there is skipped.
  void InsertMarketList(CPtrArray& dest, const CPtrArray* src);
  void GetBuyFormulaList();
  void FillMarketList(const CPtrArray& markets);
  void FillStrategyList();
  void FillUserCompound();
  void DeleteUCFArray();
  void FillTheExported();
  void DeleteTreeData();
  void LoadItems();
  // Appends one row at the end of the list.
  void AddItemToListCtrlWithAscendingSort(CListCtrl& list, unsigned nType, void* pRecord);
  CListCtrl* CurrentList();
  CString ItemTypeName(int nField) const;

  afx_msg void OnDestroy();
  afx_msg void OnUpdateOK(CCmdUI* pCmdUI);
  afx_msg LRESULT OnKickIdle(WPARAM wParam, LPARAM lParam);
  afx_msg void OnSwitchingView(UINT nID);
  afx_msg void OnColumnclick(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnDoubleClickList(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnItemchanging(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 protected:
  _SELECTFORMULA m_selected;
  CString m_strText;  // the creator's, kept
  CToolTipCtrl m_tooltip;
  CPtrArray m_formulaTree;  // roots of the own formulas' tree (owned)
  CPtrArray m_formulaFlat;  // its formula nodes by name (not owned)
  CPtrArray m_exported;     // _OPEN_ITEM_STRUCT, owned
  CPtrArray* m_pStrategyFiles = nullptr;  // _OPEN_ITEM_STRUCT, owned
  AdvHeaderCtrl m_headerFormula;
  AdvHeaderCtrl m_headerMarket;
  CFormulaMarketListCtrl m_listFormula;
  CFormulaMarketListCtrl m_listMarket;
  CXTTabCtrl m_tab;
  CImageList m_imageLarge;
  CImageList m_imageSmall;
  CBitmap m_bitmapIconView;
  CBitmap m_bitmapDetailView;
  int m_nViewMode = 1;   // 0 icons, 1 details
  int m_nPreview = 0;
  CPtrArray m_marketA;   // MARKET_FORMULA_ITEM of the host, by name
  CPtrArray m_marketB;
  CPtrArray m_compound;  // _UCF_FILE_INFO, owned
  CString m_strItemTypes;
  FormulaSelect m_nMode;
  CPtrArray* m_pMarketListA;
  CPtrArray* m_pMarketListB;
  unsigned int m_uFlags;
  unsigned int m_uMarketLevel;
  int m_nBuyFormula = 1;
  int m_bPopMode = 1;
  BOOL m_bSortAscending = FALSE;
  int m_nSortColumn = -1;
  CListCtrl* m_pSortList = nullptr;
};

// The help window of the expert-analysis charts (fixed texts, one button).
class STRATENGINE_API CMarketFormulaExHlpDlg : public CDialog {
  DECLARE_DYNAMIC(CMarketFormulaExHlpDlg)
 public:
  enum { IDD = 15321 };
  explicit CMarketFormulaExHlpDlg(CWnd* pParent = nullptr);
  ~CMarketFormulaExHlpDlg() override;
  BOOL OnInitDialog() override;
};

// ---- The signal optimisation dialog ----------------------------------------------------------

// Named in the library's namespace: the formula manager has a dialog of the same class name
// on its own template.
namespace stratengine {

// One input of a strategy: an optimisation entry (a base value, or with the box ticked a
// range of minimum, maximum and step) or a plain input's value. The caller sets one target
// and, after IDOK, copies it back into the formula.
class STRATENGINE_API CSignalOptimizeDlg : public CDefDlg {
  DECLARE_DYNAMIC(CSignalOptimizeDlg)
 public:
  enum {
    IDD = 15182,
    kOptimize = 10907,
    kName = 10908,
    kValueLabel = 10918,
    kValue = 10542,
    kBase = 10919,
    kMinimumLabel = 10910,
    kMinimum = 10913,
    kMaximumLabel = 10911,
    kMaximum = 10718,
    kStepLabel = 10912,
    kStep = 10909
  };
  explicit CSignalOptimizeDlg(CWnd* pParent = nullptr);
  ~CSignalOptimizeDlg() override;

  void SetOptimizeInfo(OptimizeInput* pEntry);  // not owned
  void SetInputInfo(FormulaInput* pInput);      // not owned

  BOOL OnInitDialog() override;
  void OnOK() override;

  // "%f" without trailing zeros after a point, then without a trailing point.
  static CString NumberText(double dValue);

  int m_bOptimize = 0;
  CString m_strName;
  CString m_strBase;
  CString m_strMinimum;
  CString m_strMaximum;
  CString m_strStep;
  CString m_strLabel;
  CString m_strValue;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnCheckOptimize();
  void Refuse(UINT nMessage, UINT nFocus);
  DECLARE_MESSAGE_MAP()

 protected:
  int m_nTarget = 0;  // 1 optimisation entry, 2 plain input
  OptimizeInput* m_pEntry = nullptr;
  FormulaInput* m_pInput = nullptr;
};

}  // namespace stratengine
