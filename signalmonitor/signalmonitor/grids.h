#pragma once
// The monitor's grids: the strategy list with its ready-signal pop-up, the signal list, the
// order-message list and the strategy order grid; and the texts their cells show, by code.
#include "autoorders/records.h"
#include "platform/afxwin.h"
#include "signalmonitor/systemmonitor.h"
#include "tablekit/commongrids.h"
#include "tablekit/editcells.h"
#include "tablekit/messagelines.h"

struct CODE_TABLE;
struct SYSTEM_MONITOR_INFO;
class CSignalInfoWnd;
class CSystemKindGrid;

// Commands of the grids' menus.
enum : UINT { kCmdViewChart = 8067, kCmdPerformanceReport = 8068, kCmdForwardFirst = 40000, kCmdForwardLast = 40020 };
// Rows a live list keeps.
constexpr int kLiveRowLimit = 300;
// Background of a changed row while it is highlighted.
constexpr COLORREF kChangedRowBack = 0xBDFFFF;

namespace monitortext {
// A fixed-width record field: up to its first zero byte, at most nWidth bytes, blanks
// removed on the right; sDash when that leaves nothing (empty sDash: the empty text).
SIGNALMONITOR_API CString Field(const char* p, int nWidth, const char* sDash = "-");
// A piece of a '|' string of the resources.
SIGNALMONITOR_API CString Piece(UINT nID, int nIndex);
SIGNALMONITOR_API CString Resource(UINT nID);
// Signal type (1-4 and 11-15), order kind (1-4), order mode (0-2) as the lists show them;
// an unknown code gives the empty text.
SIGNALMONITOR_API CString SignalType(int nType);
SIGNALMONITOR_API CString OrderKind(int nKind);
SIGNALMONITOR_API CString OrderMode(int nMode);
// Entry and exit price kinds of a strategy, automatic-modification price kinds.
SIGNALMONITOR_API CString EntryPriceKind(int nKind);
SIGNALMONITOR_API CString ModifyPriceKind(int nKind);
// The order status text and the modification text of the order grid.
SIGNALMONITOR_API CString OrderStatus(int nStatus, int nSignalType);
SIGNALMONITOR_API CString ModifyText(int nModifyState, int nStatus);
// "%02d:%02d:%02d" of a signal time.
SIGNALMONITOR_API CString SignalTime(double dTime);
// The symbol record of a record's code-table reference; null when unknown.
SIGNALMONITOR_API CODE_TABLE* CodeTable(uint32_t nReference);
// The exchange name of a 40-byte symbol key, trimmed; empty without one.
SIGNALMONITOR_API CString ExchangeName(const char* pKey);
// Copies at most nWidth bytes of text into the link record at nOffset, without terminator.
void PutLinkText(void* pLinkInfo, int nOffset, const CString& text, int nWidth);
void SetLinkFlags(void* pLinkInfo, uint32_t nFlags);
// The link record of a row's 40-byte symbol key: its exchange and code (flag 1) and, unless
// pAccount is null, the account (flag 2).
void PutLinkSymbolAndAccount(void* pLinkInfo, const char* pKey, const CString* pAccount);
}  // namespace monitortext

// Band colours of the grids: the second band colour for row r when r mod (2 x band) >=
// band and the flag is set, else cBase.
COLORREF MonitorBandColor(const CUGGridSubBase& grid, LONG nRow, bool bFlag, COLORREF cBase);

// ---- Ready-signal pop-up ---------------------------------------------------------------------
class SIGNALMONITOR_API CSigDetailWnd : public CWnd {
 public:
  explicit CSigDetailWnd(CSigDetailWnd** ppSlot);
  ~CSigDetailWnd() override;
  // Shows the list of ready signals (SEQUENCE_SIGNAL*) at the screen point; false when
  // the window cannot be made.
  BOOL Open(CWnd* pParent, CPoint ptScreen, CPtrArray* pSignals);
  CTablekitCtrl& GetGrid() { return m_Grid; }
  // Escape closes the window.
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  void PostNcDestroy() override;
  afx_msg void OnPaint();
  afx_msg void OnTimer(UINT_PTR nID);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg LRESULT OnMouseHover(WPARAM, LPARAM);
  afx_msg LRESULT OnMouseLeave(WPARAM, LPARAM);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()
  void CloseIfOutside(CPoint ptClient);

  CTablekitCtrl m_Grid;
  CSigDetailWnd** m_ppSlot;
};

// ---- Strategy list ---------------------------------------------------------------------------
class SIGNALMONITOR_API CSystemKindGrid : public CTablekitCtrl2 {
 public:
  CSystemKindGrid();
  ~CSystemKindGrid() override;

  void OnSetup() override;
  int OnCellTypeNotify(LONG typeId, int col, LONG row, LONG msg, LONG_PTR param) override;
  void OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) override;
  void OnRClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) override;
  int OnSortEvaluate(CUGCell* a, CUGCell* b, int flags) override;
  void OnDrawFocusRect(CDC*, RECT*) override {}
  void ResetAutoSelectBar() override;
  CODE_TABLE* GetFullCode(int col, LONG row, CString& code) override;
  int IsLClickEvent(int col, LONG row) override;
  int SetMakeExcelRange(int& startCol, int& endCol, LONG& startRow, LONG& endRow) override;
  void DefaultHeaderSize(unsigned count) override;
  void HeaderSetting() override;
  void UpdateHeaderData() override;

  int FillStrategyRow(LONG nRow, SYSTEM_MONITOR_INFO* pInfo, BOOL bRecount);
  void DeleteStrategyRow(SYSTEM_MONITOR_INFO* pInfo);
  void HighlightRow(LONG nRow);
  void RecountTotals();
  void RecolourBands();
  int FillLinkInfo(void* pLinkInfo);
  // The strategy of a row (column 0's parameter), or null.
  SYSTEM_MONITOR_INFO* RowStrategy(LONG nRow);
  LONG FindRow(HWND hChart);
  // Header click on a column position (the sort of the header buttons).
  void SortColumn(int nPos);
  // The column id at a display position (-1 outside).
  int ColumnId(int nPos) const;
  CSigDetailWnd* GetOpenPopup() const { return m_pPopup; }
  void OpenReadySignals(int col, LONG row);

  int m_nButtonType = -1;
  int m_nSortDir[17] = {};
  int m_nSortedCol = -1;
  LONG m_nRClickedRow = -1;

 protected:
  afx_msg void OnViewChart();
  afx_msg void OnPerformanceReport();
  afx_msg void OnForward(UINT nID);
  afx_msg void OnSendExcelCmd();
  DECLARE_MESSAGE_MAP()
  void AskChart(LONG nRow, int nAction);
  CSignalInfoWnd* Pane() const;

  CUGButtonType m_Button;
  CSigDetailWnd* m_pPopup = nullptr;
};

// ---- Signal rows ------------------------------------------------------------------------------
// The signal and strategy order grids: a right click on a row opens the grid menu's first
// pop-up (sending to Excel greyed below the rows) and keeps the row for the chosen command.
// Both send their rows from the heading row down to Excel and hand the forward commands to
// the main window.
class SIGNALMONITOR_API CSignalRowGrid : public CTablekitCtrl2 {
 public:
  void OnRClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) override;
  int SetMakeExcelRange(int& startCol, int& endCol, LONG& startRow, LONG& endRow) override;

  LONG m_nRClickedRow = -1;

 protected:
  afx_msg void OnForward(UINT nID);
  afx_msg void OnSendExcelCmd();
  DECLARE_MESSAGE_MAP()
};

// ---- Signal list -----------------------------------------------------------------------------
class SIGNALMONITOR_API CSystemSignalGrid : public CSignalRowGrid {
 public:
  CSystemSignalGrid();
  ~CSystemSignalGrid() override = default;

  void OnSetup() override;
  void OnDrawFocusRect(CDC*, RECT*) override {}
  void ResetAutoSelectBar() override;
  CODE_TABLE* GetFullCode(int col, LONG row, CString& code) override;
  int IsLClickEvent(int col, LONG row) override;
  void DefaultHeaderSize(unsigned count) override;
  void UpdateHeaderData() override;

  // Whether the pane's filter lets the record through.
  bool PassesFilter(const RISE_SIGNAL_INFO& record) const;
  int AcceptSignal(const RISE_SIGNAL_INFO& record);
  int AddLiveSignalRow(const RISE_SIGNAL_INFO& record);
  void RecolourSignals();
  int FillLinkInfo(void* pLinkInfo);


 protected:
  void FillRow(LONG nRow, const RISE_SIGNAL_INFO& record);
  CSignalInfoWnd* Pane() const;
};

// ---- Order messages (one column of texts over the whole width) -------------------------------
class SIGNALMONITOR_API COrderMsgGrid : public CMessageLineGrid {};

// ---- Strategy order grid ---------------------------------------------------------------------
class SIGNALMONITOR_API CSystemOrderGrid : public CSignalRowGrid {
 public:
  CSystemOrderGrid();
  ~CSystemOrderGrid() override = default;

  void OnSetup() override;
  void OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) override;
  void OnDrawFocusRect(CDC*, RECT*) override {}
  void ResetAutoSelectBar() override;
  void DefaultHeaderSize(unsigned count) override;

  void FillRow(LONG nRow, const RISE_SIGNAL_INFO& record, bool bUpdate);
  void RecolourBands();
  LONG FindRow(int nSignalSeq);
  int FillLinkInfo(void* pLinkInfo);
  // The manager's in-memory detail of a row's signal, or null.
  RISE_SIGNAL_INFO_DETAIL* RowDetail(LONG nRow);
  // Opens the order dialog for a row's order (mode 4); false when the order cannot change.
  bool ModifyOrder(LONG nRow);

  int m_nButtonType = -1;

 protected:
  CUGButtonType m_Button;
};

// Whether an order of that status, order number, quantity and filled quantity may still
// be modified or cancelled.
SIGNALMONITOR_API bool OrderCanChange(const char* pOrderNumber, int nQuantity, int nFilled, int nStatus);
// Whether the order grid lists a record under tab t (0 all, 1 filled, 2 unfilled).
SIGNALMONITOR_API bool OrderTabAccepts(int nTab, const RISE_SIGNAL_INFO& record);
