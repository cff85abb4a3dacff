#pragma once
// The option information screens' common windows: the base window that places the left
// window beside the chart pane, the option symbol list window (series selector, value
// buttons and strike ladder) and its grid, and the left window and chart pane the screen
// kinds derive from.
#include "basekit/window_messages.h"
#include "platform/afxwin.h"
#include "symbolpick/optionselect.h"
#include "tablekit/ctlcells.h"
#include "widgetplus/buttons.h"
#include "widgetplus/layout.h"

#ifndef OPTDESK_API
#define OPTDESK_API PLATFORM_EXPORT
#endif

struct CODE_TABLE;
class CProfile;
class CScreenBase;

// The grid to the symbol list window (wParam 1 call side / 0 put side, lParam grid row, -1
// for the futures), and, under the same numbers, the list window to its chart pane.
#define WM_OPTINFO_CELL_SELECTED 1065
#define WM_OPTINFO_CELL_DESELECTED 1066
#define WM_OPTINFO_ADD_SYMBOL 1065           // wParam CODE_TABLE*
#define WM_OPTINFO_REMOVE_SYMBOL 1066        // wParam CODE_TABLE*
#define WM_OPTINFO_SET_LINKED_FUTURES 1067   // wParam "underlying|futures|month", lParam exchange; 0 refuses
#define WM_OPTINFO_CLEAR 1068
// The grid's click notices: wParam column, lParam grid row (WM_OPTINFO_PUT_CLICK is in
// basekit's header: its number is taken by another library too).
#define WM_OPTINFO_CALL_CLICK 1057
#define WM_OPTINFO_HEADING_CHOICE 1069       // grid to list: wParam CString* month text
#define WM_OPTINFO_GET_SYMBOL_COLOR 1069     // chart pane to left window: wParam CODE_TABLE*
#define WM_OPTINFO_TOGGLE_LIST 1074          // chart pane to base window: wParam left hidden

#define IDC_OPTINFO_VALUE0 1100
#define OPTINFO_VALUE_KINDS 8

// One listed option's latest values.
struct OPTDESK_API OptionDataRecord {
  CODE_TABLE* pCode = nullptr;
  int nSide = 0;  // 1 call, 0 put
  char szOpenInt[10] = {};
  char szVolume[10] = {};
  double dRate = 0;
  double dIV = 0, dDelta = 0, dGamma = 0, dTheta = 0, dVega = 0;
  int nTickDate = 0;
  unsigned int nTickTime = 0;  // HHMMSSffff does not fit a signed int
  int nGreeksLow = 0, nGreeksHigh = 0;
};

// ---- The strike ladder ---------------------------------------------------------------------

class OPTDESK_API COptionInfoJongmokGrid : public COptionGrid {
  DECLARE_DYNCREATE(COptionInfoJongmokGrid)
 public:
  COptionInfoJongmokGrid();
  ~COptionInfoJongmokGrid() override;

  void SetSelectMode(int maxPerSide, int singleAcross, int monthChooser, int futuresSelectable, int markSelection);
  void SetFuturesMonthList(const char* text);
  void SetFuturesMonthText(const char* text);
  void ShowFuturesQuote(double price, double rate, int decimals);
  void SetValueCaption(const char* caption);
  void SetStrikeRow(int index, const char* text);
  void ShowOptionPrice(int index, int isCall, double price, double rate, int decimals, int repaint);
  void ShowValue(int index, int isCall, double value, int decimals, int signMode, int raw, int repaint);
  void ShowGreekValue(int index, int isCall, double value, int decimals, int signMode, int repaint);
  void ClearDataCells();
  void FitRows();
  void ClearSelection();
  void HighlightAtmRow(int index, int noAutoSelect);
  COLORREF GetRowColor(int row, int isCall) const;
  void OnDataCellClick(int col, LONG row);
  int IsFuturesSelected() const { return m_nFuturesState != 0; }

  // Overrides of the grid library.
  void OnSetup() override;
  void OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) override;
  void OnTH_LClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) override;
  int OnHint(int col, LONG row, int section, CString* text) override;
  int OnCellTypeNotify(LONG typeId, int col, LONG row, LONG msg, LONG_PTR param) override;
  CODE_TABLE* GetFullCode(int col, LONG row, CString& code) override;

  // What the owner and the tests read.
  const CUIntArray& SelectedRows(int isCall) const { return isCall ? m_arrCallRows : m_arrPutRows; }
  int GetAtmRow() const { return m_nAtmRow; }
  int GetMaxPerSide() const { return m_nMaxPerSide; }
  int GetFuturesSelectable() const { return m_nFuturesSelectable; }

 protected:
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

  int SelectRow(int col, LONG row);
  int DeselectRow(int col, LONG row, int notify);
  void ToggleSelection(int col, LONG row);
  void PaintRowSelection(int isCall, LONG row, int selected);
  void Notify(UINT message, WPARAM wParam, LPARAM lParam);
  void PaintFutures();

  int m_nMaxPerSide = -1;
  int m_nSingleAcross = 0;
  int m_nMonthChooser = 0;
  int m_nFuturesSelectable = 0;
  int m_nMarkSelection = 0;
  CUIntArray m_arrCallRows, m_arrPutRows;
  int m_nLastCallRow = -1, m_nLastPutRow = -1;
  int m_nFuturesState = 0;
  int m_nLastSide = 0;
  int m_nAtmRow = -1;
  int m_nMinSelect = 2;
  CWnd* m_pOwner = nullptr;
  CPen* m_pLinePen = nullptr;
  COLORREF m_clrText = 0, m_clrUp = 0, m_clrDown = 0, m_clrBack = 0, m_clrFill = 0;
  COLORREF m_clrHeadBack = 0, m_clrHeadText = 0, m_clrCaptionText = 0, m_clrSelect = 0;
};

// ---- The option symbol list window -----------------------------------------------------------

class OPTDESK_API COptionInfoJongmokListWnd : public CWnd, public CIFOptSelWndMan {
  DECLARE_DYNAMIC(COptionInfoJongmokListWnd)
 public:
  COptionInfoJongmokListWnd();
  ~COptionInfoJongmokListWnd() override;

  // Before Create.
  void SetOptionSelectView(int viewMode1, int viewMode2, int viewMode3, int title, int comboHeight,
                           int notifyFuturesChange);
  void SetGridSelectMode(int maxPerSide, int singleAcross, int monthChooser, int futuresSelectable,
                         int markSelection);
  void SetValueItems(int count, const int* kinds);
  void SetNotifyTarget(CWnd* pTarget) { m_pNotify = pTarget; }
  CWnd* GetNotifyTarget() const { return m_pNotify; }

  BOOL Create(CWnd* pParent, UINT nID);
  void GetOptionSelectInfo(CString& exchange, CString& underlying, CString& code, CString& month);
  void SetOptionSelectInfo(CString exchange, CString underlying, CString code, CString month);
  void SetOptionCodeTable(CODE_TABLE* pCode);
  int SelChangeMonthCombo(CString exchange, CString underlying, CString futuresCode, CString month) override;
  void SetSelectCodes(CPtrArray* codes);
  void CopySelectedCodes(CPtrArray* out);
  COLORREF GetSymbolRowColor(CODE_TABLE* pCode);
  virtual void LoadSelectState(CProfile* profile);
  virtual void SaveSelectState(CProfile* profile);
  void Serialize(CArchive& ar) override;

  // The feed of the listed options; until it exists these only keep the list's state.
  virtual int RequestQuotes(const CPtrArray& codes);
  // The underlying's price text arrived (fromTick 1 for a tick): marks the at-the-money row.
  void SetUnderlyingPrice(const CString& price, int fromTick);
  int FindAtmRow(double price) const;
  // Writes one option's value cell for the current kind.
  void WriteValueCell(const OptionDataRecord* record, int repaint);

  COptionInfoJongmokGrid& GetGrid() { return m_grid; }
  COptionSelectWnd& GetSelector() { return m_selector; }
  CPushButton* GetButton(int k) { return k >= 0 && k < m_arrButtons.GetSize() ? static_cast<CPushButton*>(m_arrButtons[k]) : nullptr; }
  int GetButtonCount() const { return static_cast<int>(m_arrButtons.GetSize()); }
  int GetValueKind() const { return m_nValueKind; }
  int GetStrikeOrder() const { return m_nStrikeOrder; }
  void SetStrikeOrder(int order) { m_nStrikeOrder = order; }
  const CStringArray& GetStrikeTexts() const { return m_arrStrikes; }
  const CPtrArray& GetSelectedCodes() const { return m_arrSelected; }
  const CPtrArray& GetCallCodes() const { return m_arrCallCodes; }
  const CPtrArray& GetPutCodes() const { return m_arrPutCodes; }
  OptionDataRecord* GetData(int isCall, int strikeRow) const;
  const CUIntArray& GetFuturesMonths() const { return m_arrMonths; }
  const CPtrArray& GetMonthFutures() const { return m_arrMonthFutures; }
  CODE_TABLE* GetFutures() const { return m_pFutures; }
  const CString& GetFuturesMonthText() const { return m_strFuturesMonth; }
  CODE_TABLE* GetUnderlying() const { return m_pUnderlying; }
  const CString& GetOptExchange() const { return m_strOptExchange; }
  const CString& GetOptUnderlying() const { return m_strOptUnderlying; }
  CScreenBase* GetOwnerScreen() const { return m_pScreen; }
  // The chooser text of the heading ("yy.mm\n" per month).
  const CString& GetMonthListText() const { return m_strMonthList; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnDestroy();
  afx_msg void OnValueButton(UINT nID);
  afx_msg LRESULT OnCellSelected(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnCellDeselected(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnCallClick(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnPutClick(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnHeadingChoice(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  void ChooseValueKind(int k);
  void SetFuturesSelection(const CString& exchange, const CString& underlying, CODE_TABLE* futures);
  int LoadOptionSeries(const CString& exchange, const CString& underlying, const CString& month);
  void InsertStrike(CODE_TABLE* option);
  void FreeData();
  CODE_TABLE* CellSymbol(int isCall, LONG row) const;
  void ToggleSelected(CODE_TABLE* pCode);
  CString MonthLabel(UINT month) const;
  void SendToTarget(UINT message, WPARAM wParam, LPARAM lParam);

  CScreenBase* m_pScreen = nullptr;
  CWnd* m_pNotify = nullptr;
  COptionSelectWnd m_selector;
  COptionInfoJongmokGrid m_grid;
  int m_nView[3] = {0, 1, 1};
  int m_nTitle = 0;
  int m_nComboHeight = 0;
  int m_nNotifyFutures = 0;
  int m_nGridMode[5] = {1, 0, 1, 0, 1};
  CPtrArray m_arrButtons;  // CPushButton*, owned
  CUIntArray m_arrValueItems;
  int m_nValueCount = 0;
  int m_nValueKind = -1;
  CODE_TABLE* m_pLastRemoved = nullptr;
  int m_nStrikeOrder = 0;
  CUIntArray m_arrMonths;
  CPtrArray m_arrMonthFutures;
  CODE_TABLE* m_pFutures = nullptr;
  CString m_strFuturesMonth;
  CString m_strMonthList;
  CPtrArray m_arrSelected;
  CPtrArray m_arrCallCodes, m_arrPutCodes;
  CPtrArray m_arrCallData, m_arrPutData;  // OptionDataRecord*, owned
  CStringArray m_arrStrikes;
  CODE_TABLE* m_pUnderlying = nullptr;
  CString m_strUnderlyingPrice;
  CString m_strOptExchange, m_strOptUnderlying;
};

// ---- The left window and the chart pane ------------------------------------------------------

class COptionInfoRightWnd;

// The left window: in mode 0 it holds the option symbol list window (control id 1011),
// whose notices go to the chart pane.
class OPTDESK_API COptionInfoLeftWnd : public CWnd {
  DECLARE_DYNAMIC(COptionInfoLeftWnd)
 public:
  COptionInfoLeftWnd();
  ~COptionInfoLeftWnd() override;

  void SetMode(int mode) { m_nMode = mode; }
  int GetMode() const { return m_nMode; }
  void SetRightWnd(COptionInfoRightWnd* pRight);
  COptionInfoRightWnd* GetRightWnd() const { return m_pRight; }
  virtual void RestoreSelection(int fromLayout);
  void Serialize(CArchive& ar) override;
  COptionInfoJongmokListWnd* GetListWnd() { return m_list.GetSafeHwnd() != nullptr ? &m_list : nullptr; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg LRESULT OnGetSymbolColor(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  int m_nMode = 0;
  COptionInfoRightWnd* m_pRight = nullptr;
  COptionInfoJongmokListWnd m_list;
};

// The chart pane: it takes the symbols the list passes on.
class OPTDESK_API COptionInfoRightWnd : public CWnd {
  DECLARE_DYNAMIC(COptionInfoRightWnd)
 public:
  COptionInfoRightWnd();
  ~COptionInfoRightWnd() override;

  void SetLeftWnd(COptionInfoLeftWnd* pLeft) { m_pLeft = pLeft; }
  COptionInfoLeftWnd* GetLeftWnd() const { return m_pLeft; }
  void Serialize(CArchive& ar) override;
  // The symbols passed on, in order.
  const CPtrArray& GetSymbols() const { return m_arrSymbols; }

 protected:
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg LRESULT OnAddSymbol(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnRemoveSymbol(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetLinkedFutures(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnClear(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  COptionInfoLeftWnd* m_pLeft = nullptr;
  CPtrArray m_arrSymbols;
};

// ---- The base window -------------------------------------------------------------------------

class OPTDESK_API COptionInfoChartBaseWnd : public CWnd {
  DECLARE_DYNAMIC(COptionInfoChartBaseWnd)
 public:
  COptionInfoChartBaseWnd();
  ~COptionInfoChartBaseWnd() override;

  virtual COptionInfoLeftWnd* CreateLeftWnd() = 0;
  virtual COptionInfoRightWnd* CreateRightWnd() = 0;
  virtual int GetLeftWndMode() { return 0; }

  void Serialize(CArchive& ar) override;
  void OnInitialScreenBaseFinished(int fromLayout);
  COptionInfoLeftWnd* GetLeftWnd() const { return m_pLeft; }
  COptionInfoRightWnd* GetRightWnd() const { return m_pRight; }
  int IsLeftHidden() const { return m_bLeftHidden; }
  CScreenBase* GetOwnerScreen() const { return m_pScreen; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnToggleList(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  void Layout();

  CScreenBase* m_pScreen = nullptr;
  COptionInfoLeftWnd* m_pLeft = nullptr;
  COptionInfoRightWnd* m_pRight = nullptr;
  int m_bLeftHidden = 0;
  CSplitterStaticWnd m_splitter;
};
