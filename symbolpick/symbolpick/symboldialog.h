#pragma once
// The symbol selection dialog: a modal dialog with up to three pages in a page tab, in the
// fixed logical order futures (0), options (1) and user-data series (2). Screens give the
// page flags (0x0002 futures, 0x0004 options, 0x1000 user data), optionally a start
// instrument, run it modally and, on IDOK, read the chosen record. Every record is the
// symbol master's; the dialog and its pages only hand out pointers into its tables.
//
// Futures page: filter buttons (all products, continuous contracts, one per present
// exchange of CFFEX, SHFE, CZCE, DCE, INE), the product list and the code grid with
// sorting by heading and an incremental search by code or name. Options page: the option
// selection strip (no exchange list) over the option chain of one underlying and month,
// with the strike nearest the underlying's price (TR 1100) marked. User-data page: the
// records the caller hands in.
//
// Settings: section "JONGMOK_SELECT" of .\SysFiles\User\launcher.ini: TabIndex (the page
// last used, written on every OK), Select_Button (the futures filter), Abroad_SortStatus
// (kept unchanged) and Seriesfeed_SortNameAccending (the user-data name order).
#include "basekit/window_messages.h"
#include "platform/afxprop.h"
#include "symbolpick/optionselect.h"
#include "tablekit/ctlcells.h"
#include "tablekit/editcells.h"
#include "toolkitex/xtflatcombo.h"
#include "widgetplus/buttons.h"
#include "widgetplus/layout.h"

#ifndef SYMBOLPICK_API
#define SYMBOLPICK_API PLATFORM_EXPORT
#endif

#define SYMSEL_FUTURES 0x0002
#define SYMSEL_OPTIONS 0x0004
#define SYMSEL_USERDATA 0x1000

#define IDD_SYMBOL_SELECT 15297
#define IDD_SYMSEL_FUTURES 15001
#define IDD_SYMSEL_OPTIONS 15000
#define IDD_SYMSEL_USERDATA 1232
#define IDC_SYMSEL_TAB 622
#define IDC_SYMSEL_GRID 10944
#define IDC_SYMSEL_PRODUCTS 10945
#define IDC_SYMSEL_SEARCH 10939
#define IDC_SYMSEL_SEARCH_KIND 572
#define IDC_SYMSEL_STRIP_PLACE 536
#define IDC_SYMSEL_FILTER_FIRST 10145
#define IDC_SYMSEL_FILTER_LAST 10152

namespace symbolpick {

// The strike list of the option chain: texts without thousands separators (a ',' in a
// listed text is ignored), ordered by their value ascending (order 0) or descending;
// an equal text is not inserted again. Returns the text's index.
SYMBOLPICK_API int InsertStrikeText(CStringArray& strikes, const CString& text, int nOrder);
// The at-the-money row among (strike, has a call) rows: walking down over the rows with a
// call, the row just above the first whose distance to the price grows; the last row when
// it never grows; -1 without rows.
SYMBOLPICK_API LONG AtTheMoneyRow(const double* strikes, const bool* hasCall, LONG rows, double price);
// The tab position of a logical page index: the visible pages among 0 to the index, less
// one; never below 0. Indexes above 2 count as 2.
SYMBOLPICK_API int TabPositionOf(const int visible[3], int nLogical);
// Width of a filter button whose caption has n bytes; 0 for an empty caption.
inline int FilterButtonWidth(int nBytes) { return nBytes > 0 ? (nBytes / 2) * 16 + 6 : 0; }

}  // namespace symbolpick

// ---- Grids ----------------------------------------------------------------------------

// The two-column code and name grid of the user-data page, and the base of the others:
// the record of a row is the parameter of its column 0.
class SYMBOLPICK_API CJongMokSelectGrid : public CBasicGridCtrl {
 public:
  CJongMokSelectGrid();
  ~CJongMokSelectGrid() override;

  void OnSetup() override;
  void OnRowChange(LONG oldRow, LONG newRow) override;
  void OnDClicked(int col, LONG row, RECT* rect, POINT* point, int processed) override;
  void OnKeyDown(UINT* key, int processed) override;
  DWORD GetBitmapDrawROPMode() override { return SRCAND; }
  CODE_TABLE* GetFullCode(int col, LONG row, CString& code) override;
  virtual void ResizeColumns();

  // Removes every row with its cells (a sort reorders all stored rows).
  void ClearRows();
  // One row per non-null record: marked code, name; the list is emptied.
  void FillCodeRows(CPtrArray& records);
  // Rows exist and the first selected row is 0 or more.
  BOOL HasSelectedRow();
  int IsNameAscending() const { return m_nAscending[1]; }
  void SetNameAscending(int bAscending) { m_nAscending[1] = bAscending ? 1 : 0; }

  // The code text of a user-data row: the short code with a kind marker from position 6.
  static CString MarkedCodeText(CODE_TABLE* pCode);

 protected:
  // Tells the parent page: a row was chosen (wParam 1 for a double-click).
  void NotifyChosen(WPARAM wParam);

  CUGButtonType m_headButton;
  int m_nHeadButton = -1;
  int m_nAscending[2] = {1, 1};
  int m_nSortColumn = 1;
  LONG m_nCurRow = -1;
  int m_nCurCol = 0;
  CODE_TABLE* m_pCurCode = nullptr;
};

// The futures page's code grid: exchange, code and name (three-column mode) or code and
// name, sorted by a heading click with arrows in the headings.
class SYMBOLPICK_API CJongMokSelectChinaGrid : public CJongMokSelectGrid {
 public:
  CJongMokSelectChinaGrid();
  ~CJongMokSelectChinaGrid() override;

  void OnSetup() override;
  int OnCellTypeNotify(LONG typeId, int col, LONG row, LONG msg, LONG_PTR param) override;
  void OnDClicked(int col, LONG row, RECT* rect, POINT* point, int processed) override;
  void OnKeyDown(UINT* key, int processed) override;
  void ResizeColumns() override;

  // 1: exchange, code, name; 0: code, name. Headings and widths follow.
  void SetExchangeColumnMode(int bThree);
  int GetExchangeColumnMode() const { return m_bThreeColumns; }
  void SetCodeRow(LONG row, CODE_TABLE* pCode);
  // Sorts by a grid column (negative: the sorted column in its direction). nDirection 1
  // or 2 forces ascending or descending, 0 toggles the column's direction.
  void SortByColumn(int nCol, int nDirection);
  // Logical columns: 0 exchange, 1 code, 2 name.
  int GridColumnOf(int nLogical) const { return m_bThreeColumns ? nLogical : nLogical - 1; }
  int LogicalColumnOf(int nCol) const { return m_bThreeColumns ? nCol : nCol + 1; }
  int GetSortedLogical() const { return m_nSortedLogical; }
  int GetSortDirection(int nLogical) const { return m_sortDir[nLogical]; }
  void SetMultiSelect(int bOn) { m_bMultiSelect = bOn; }

 protected:
  void WriteHeadings();

  BYTE m_sortDir[3] = {1, 1, 1};
  int m_nSortedLogical = 1;
  int m_bThreeColumns = 0;
  CUGButtonType m_headButton2;
  int m_nHeadButton2 = -1;
  int m_bMultiSelect = 0;
  int m_nBitmap[3] = {-1, -1, -1};  // no arrow, ascending, descending
};

// The option chain grid: calls, strike, puts. A press and release on one cell, or a
// double-click, tell the page.
class SYMBOLPICK_API CJongMokSelectChaOptGrid : public CJongMokSelectGrid {
 public:
  CJongMokSelectChaOptGrid();
  ~CJongMokSelectChaOptGrid() override;

  void OnSetup() override;
  void OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) override;
  void OnDClicked(int col, LONG row, RECT* rect, POINT* point, int processed) override;
  void OnKeyDown(UINT*, int) override {}
  void OnSetFocus(int section) override;
  void OnKillFocus(int section) override;
  int OnCellTypeNotify(LONG, int, LONG, LONG, LONG_PTR) override { return 0; }
  CODE_TABLE* GetFullCode(int col, LONG row, CString& code) override;
  void ResizeColumns() override;

  int GetNoneSelectIndex() const { return m_nNoneSelect; }
  BOOL HasFocus() const { return m_bHasFocus; }

 protected:
  CUGNoneSelectCell m_noneSelect;
  int m_nNoneSelect = -1;
  int m_nPressCol = -1;
  LONG m_nPressRow = -1;
  BOOL m_bHasFocus = FALSE;
};

// The product list of the futures page: one column; a press tells the page.
class SYMBOLPICK_API CListGrid : public CBasicGridCtrl {
 public:
  CListGrid();
  ~CListGrid() override;

  void OnSetup() override;
  void OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) override;
  void ClearRows();
  // Rows of (text, record); a record may be null.
  void AddRow(const CString& strText, CODE_TABLE* pCode);
  void InsertTopRow(const CString& strText);
  CODE_TABLE* RowRecord(LONG row);
};

// ---- Pages ----------------------------------------------------------------------------

class SYMBOLPICK_API CJongMokSelectChinaFuturePage : public CPropertyPage {
 public:
  explicit CJongMokSelectChinaFuturePage(int bMultiSelect = 0);
  ~CJongMokSelectChinaFuturePage() override;

  void SetSelectInfo(CODE_TABLE* pCode, int bLock, int bExact, const CString& strUnderlying);
  CODE_TABLE* GetSelectedCode() const { return m_pSelected; }
  void SetSelectedCode(CODE_TABLE* pCode) { m_pSelected = pCode; }

  CJongMokSelectChinaGrid& CodeGrid() { return m_grid; }
  CListGrid& ProductList() { return m_products; }
  CEdit& SearchEdit() { return m_edit; }
  CXTFlatComboBox& SearchKind() { return m_kind; }
  CPublicToggleButton* FilterButton(int n) const;
  int FilterButtonCount() const { return static_cast<int>(m_buttons.GetSize()); }
  int GetFilter() const { return m_nFilter; }
  const CStringArray& PresentExchanges() const { return m_arrPresent; }

  // The filter button press, the product list's click and the search, as the user does them.
  void PressFilter(int nFilter);
  void OnProductSelected(CODE_TABLE* pProduct);
  void FindCode();

 protected:
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnDestroy();
  afx_msg void OnFilterButton(UINT nID);
  afx_msg void OnSearchUpdate();
  afx_msg void OnSearchKind();
  afx_msg LRESULT OnListItemClick(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGridSelect(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  void CreateFilterButtons();
  void LoadPageSettings();
  void RelabelExchangeButtons();
  void FillProductList();
  void FillCodeList(EXCHANGE_RECORD* pExchange, CODE_TABLE* pProduct, int bContinuous);
  bool IsSameUnderlying(CODE_TABLE* pCode) const;
  EXCHANGE_RECORD* PresentExchangeRecord(int n) const;
  void FocusSearch();

  CJongMokSelectChinaGrid m_grid;
  CListGrid m_products;
  CEdit m_edit;
  CXTFlatComboBox m_kind;
  CStringArray m_arrPresent;  // exchange codes, CFFEX SHFE CZCE DCE INE order
  int m_nExchangeCount = 0;
  CPtrArray m_buttons;        // CPublicToggleButton*, owned
  int m_nFilter = 0;
  CODE_TABLE* m_pStart = nullptr;
  CODE_TABLE* m_pSelected = nullptr;
  int m_bLock = 0;
  int m_bExact = 0;
  CString m_strUnderlying;
  int m_nSortStatus = 1;
  int m_bMultiSelect = 0;
};

class SYMBOLPICK_API CJongMokSelectChinaOptPage : public CPropertyPage, public CIFOptSelWndMan {
 public:
  explicit CJongMokSelectChinaOptPage(int bMultiSelect = 0);
  ~CJongMokSelectChinaOptPage() override;

  void SetSelectInfo(CODE_TABLE* pCode, int bLock, const CString& strMonth);
  CODE_TABLE* GetSelectedCode() const { return m_pSelected; }
  int SelChangeMonthCombo(CString strExchange, CString strUnderlying, CString strIgnored,
                          CString strMonth) override;
  void FillOptionChain(const CString& strExchange, const CString& strUnderlying, const CString& strIgnored,
                       const CString& strMonth);
  void MarkAtTheMoneyRow();

  COptionSelectWnd& Strip() { return m_strip; }
  CJongMokSelectChaOptGrid& ChainGrid() { return m_grid; }
  LONG GetAtTheMoneyRow() const { return m_nAtmRow; }
  int GetStrikeOrder() const { return m_nStrikeOrder; }
  double GetUnderlyingPrice() const { return m_dUnderlyingPrice; }

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnDestroy();
  afx_msg LRESULT OnGridSelect(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnRcvData(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  void RequestUnderlyingPrice();
  void PaintStrikeCell(LONG row, COLORREF text, COLORREF back);

  COptionSelectWnd m_strip;
  CJongMokSelectChaOptGrid m_grid;
  CODE_TABLE* m_pSelected = nullptr;
  LONG m_nAtmRow = -1;
  double m_dUnderlyingPrice = 0;
  CODE_TABLE* m_pPricedUnderlying = nullptr;  // whose price is known
  CODE_TABLE* m_pAskedUnderlying = nullptr;   // whose price was asked
  int m_nStrikeOrder = 0;
  CODE_TABLE* m_pStart = nullptr;
  int m_bLock = 0;
  CString m_strMonth;
  int m_bMultiSelect = 0;
};

class SYMBOLPICK_API CJongMokSelectDMPage : public CPropertyPage {
 public:
  CJongMokSelectDMPage();
  ~CJongMokSelectDMPage() override;

  void SetListArray(CPtrArray* pList) { m_pList = pList; }
  CJongMokSelectGrid& Grid() { return m_grid; }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  afx_msg void OnDestroy();
  afx_msg LRESULT OnGridSelect(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  void FillItem();

  CJongMokSelectGrid m_grid;
  CPtrArray* m_pList = nullptr;
  CODE_TABLE* m_pSelected = nullptr;
};

// ---- The dialog -----------------------------------------------------------------------

class SYMBOLPICK_API CJongMokSelectDlg : public CDialog {
 public:
  CJongMokSelectDlg(CWnd* pParent, UINT nFlags, POINT ptStart);
  ~CJongMokSelectDlg() override;

  void SetLastCode(CODE_TABLE* pCode, int bLock, int bExact);
  void SetLastCode(CString strCode, CString strUnderlying, int bLock, int bExact, CString strMonth);
  // The user-data records of page 2; the list must outlive the dialog.
  void SetDMListArray(CPtrArray* pList) { m_pDMList = pList; }
  // The chosen record after IDOK; null otherwise.
  CODE_TABLE* GetSelectedCodeTable() const { return m_bChosen ? m_pSelected : nullptr; }

  UINT GetPageFlags() const { return m_nFlags; }
  // The logical index of the active page; -1 without a tab control.
  int GetActivePageIndex();
  int IsPageVisible(int nLogical) const { return nLogical >= 0 && nLogical < 3 ? m_bVisible[nLogical] : 0; }
  CXTPageTabCtrl& PageTab() { return m_tab; }
  CJongMokSelectChinaFuturePage* FuturePage() { return m_pFuture; }
  CJongMokSelectChinaOptPage* OptionPage() { return m_pOption; }
  CJongMokSelectDMPage* UserDataPage() { return m_pUserData; }

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg void OnDestroy();
  afx_msg LRESULT OnDbClickGrid(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnKickIdle(WPARAM wParam, LPARAM lParam);
  afx_msg void OnUpdateOKButton(CCmdUI* pCmdUI);
  DECLARE_MESSAGE_MAP()

  void CreateTabWnd();
  void AddPages();
  void DeleteTabWnd();

  UINT m_nFlags;
  CPoint m_ptStart;
  CODE_TABLE* m_pSelected = nullptr;
  BOOL m_bChosen = FALSE;
  int m_bLock = 0;
  int m_bExact = 0;
  CString m_strUnderlying;
  CString m_strMonth;
  CPtrArray* m_pDMList = nullptr;
  CXTPageTabCtrl m_tab;
  CPublicCustomButton m_btnOK;
  CPublicCustomButton m_btnCancel;
  CJongMokSelectChinaFuturePage* m_pFuture = nullptr;
  CJongMokSelectChinaOptPage* m_pOption = nullptr;
  CJongMokSelectDMPage* m_pUserData = nullptr;
  CPropertyPage* m_pPages[3] = {nullptr, nullptr, nullptr};
  int m_bVisible[3] = {0, 0, 0};
  int m_nStartTab = 0;
  int m_nActivePage = -1;
};
