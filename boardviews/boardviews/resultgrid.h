#pragma once
// CResultBaseGrid: the quote list of the favourites and watch-list viewer screens. One row
// per symbol of a handed-over code list, one column per chosen item (settings.h). The rows
// on screen, with as many above and below, are requested with TR 1110 and registered for
// real-time quotes and books, which repaint single rows. Colours come from the common skin
// or from the dark viewer scheme of ./SysFiles/Default/TotalViewerColor.ini.
//
// The value formats are plain functions so that the reply and the real-time path share them.
#include "boardviews/settings.h"
#include "basekit/rtreceiver.h"
#include "tablekit/celltypes.h"
#include "tablekit/quotegrid.h"

class CCurPriceUpdateRcvThread;
struct CODE_TABLE;
struct RT_TICK;
struct RT_HOKA;

#define WM_BOARD_CURPRICE_NOTIFY 2624   // the receiver thread's notice to a result grid
#define IDS_TOTAL_TURNOVER_UNIT 60544   // "(万)"

// The grid's menu (first sub-menu) and its commands.
#define IDR_RESULT_GRID_MENU 6020
#define ID_RESULT_ITEM_SETTING 8089     // asks the host for the item dialog (WM_COMMAND 435)
#define ID_RESULT_ROTATE_SETTING 8090
#define ID_RESULT_ORDER_BUY 5006
#define ID_RESULT_ORDER_SELL 5007
#define ID_RESULT_NEW_ORDER 33118       // the buy side
#define ID_RESULT_ADD_ITEM 8047
#define ID_RESULT_QUOTE_SCREEN 33116
#define ID_RESULT_CHART_SCREEN 33117
#define ID_RESULT_EDIT_GROUP 8091
#define ID_RESULT_DELETE_ITEM 33115
#define IDS_RESULT_DUPLICATE_ITEM 60436
#define IDS_RESULT_GROUP_NOT_SAVED 60411  // the watch-list manager's text
// To the host: the item dialog; a grid command through the notice path; a rotation step.
#define ID_RESULT_HOST_ITEM_DIALOG 435
#define ID_RESULT_STOP_ROTATE 10148
#define WM_BOARD_ROTATE_STOP 2531       // wParam 1 from the rotation control, else the command id of a grid's WM_COMMAND notice (WM_BOARD_ROTATE_STOP)
#define WM_BOARD_ROTATE_STEP 2532

// The per-row state, held as the parameter of the row's name cell.
struct RESULT_ROW_INFO {
  int nCheck = 0;
  CODE_TABLE* pCode = nullptr;
  int nReserved = 0;
  int nSiseDate = 0;           // date and time of the last applied quote
  int nHokaDate = 0;           // and of the last book
  unsigned nSiseTime = 0;
  unsigned nHokaTime = 0;
  char szSpace[32];
  int nPrevClose = 0;          // scaled by 10^decimals
  int nSign = -1;              // 1 upper limit, 2 rise, 3 unchanged, 4 lower limit, 5 fall
  double dHigh = 0, dLow = 0, dOpen = 0;
};

struct RESULT_COL_ITEM {
  int nKey;
  int nWidth;
};

namespace boardviews {

// The request window of mode 0: the visible rows [top, bottom] of rowCount rows, of which
// fit fit on screen, plus as many above and below; end is exclusive.
BOARDVIEWS_API void RequestWindow(LONG top, LONG bottom, LONG rowCount, LONG fit, LONG& first, LONG& end);
// A price cut toward zero at d decimals; "-" for 0 when zeroDash.
BOARDVIEWS_API CString PriceText(double value, int decimals, bool zeroDash);
// A fixed-width field that stands for no value (empty, or 'F', 'n', 'i' first).
BOARDVIEWS_API bool IsNoValue(const char* field, int width);
// 1e7 and more: value / 1e4 with the unit; else the value, both grouped.
BOARDVIEWS_API CString TurnoverText(double value);
// The first six of ten digits as hh:mm:ss.
BOARDVIEWS_API CString TimeText(unsigned value);
// "255255000" -> RGB(255, 255, 0); a text of another form gives fallback.
BOARDVIEWS_API COLORREF ParseColorText(const CString& text, COLORREF fallback);
// A diagnostic observer of the real-time quotes the rows take (the row's code and price),
// or null; set by a host that reports them.
using RowQuoteObserver = void (*)(const char* code, double price);
BOARDVIEWS_API void SetRowQuoteObserver(RowQuoteObserver observer);

// Both colour schemes.
struct BOARDVIEWS_API ResultColors {
  COLORREF text, back, alt, hover, vol, up, down, select, upBack, downBack, minBack, maxBack, header, border,
      empty;
  static ResultColors Skin();
  static ResultColors Viewer();  // read from TotalViewerColor.ini
};

}  // namespace boardviews

class BOARDVIEWS_API CResultBaseGrid : public CBasicGridCtrl, public CIFAutoCommRcv {
 public:
  CResultBaseGrid();
  ~CResultBaseGrid() override;

  // ---- For the hosts ----
  void SetCodeList(CString codes, BOOL reset, CString groupName);
  void SetTotalViewerColor(BOOL on);
  BOOL IsTotalViewerColor() const { return m_bViewer; }
  CODE_TABLE* GetCurrentCodeTable();
  // Default font: the bold grid font (on) or the normal one.
  void SetBoldFont(BOOL on);
  // Once: the name fixed with price, change, ratio, volume, average and open-interest change.
  void SetFixedItemMode();
  // Sheet tabs of one screenful of rows each, in a tab area of half the width (at least
  // 200 pixels); off: no tab area.
  void SetSheetTabMode(BOOL on);
  int GetRowsPerSheet() const { return m_nRowsPerSheet; }
  int GetSheetCount() const;
  virtual int GetResultCheck() { return m_nResultCheck; }
  virtual int GetFixedItemCount() { return 1; }
  virtual void ApplyItemList(BOOL request);
  virtual void LoadItemList();
  const CUIntArray& ItemList() const { return m_arrItems; }

  // mode 0 the request window, 1 every row before a sort, 2 every row before an export.
  void RequestVisibleQuotes(int mode);
  void RegisterRealTime(BOOL on);
  LONG RequestFirst() const { return m_nReqFirst; }
  LONG RequestEnd() const { return m_nReqEnd; }
  int ColumnOfKey(UINT key) const;
  int CurrentSortColumn() const { return m_nPendingSortCol; }

  // ---- Commands, links, watch-list edits and auto-rotation ----
  // The receiver of the grid's notices; without one they go to the grandparent.
  void SetNotifyWnd(CWnd* wnd) { m_pNotifyWnd = wnd; }
  CWnd* GetNotifyWnd() const { return m_pNotifyWnd; }
  void SetRotateSetting(const ROTATE_SETTING& setting) { m_rotate = setting; }
  const ROTATE_SETTING& GetRotateSetting() const { return m_rotate; }
  // The running flag is set and cleared by the host.
  void SetAutoRotating(BOOL on) { m_bRotating = on; }
  BOOL IsAutoRotating() const { return m_bRotating; }
  // Each rotation step is timer 1300 at the setting's interval; a row's link to the linked
  // screens waits on timer 1400.
  void StartAutoRotate();
  void StopAutoRotate();
  // The host's answer to a step notice: ends, sounds or re-arms the loop.
  void OnAutoRotateLoop();
  LONG GetRotateStartRow() const { return m_nRotateStart; }
  LONG GetLinkRow() const { return m_nLinkRow; }
  void StepPrevRow();
  void StepNextRow();
  void OpenOrderLink(BOOL buy);
  void OnOpenQuoteScreen();
  void OnOpenChartScreen();
  void OnAddGroupItem();
  void OnDeleteGroupItem();
  void OnEditGroup();
  void ShowStatusText(const CString& text);
  CString GetGroupName() const { return m_strGroup; }

  // ---- Real-time records (also reached from the receiver thread's notice) ----
  virtual void DrawAutoData(RT_TICK* tick);
  virtual void DrawHokaData(RT_HOKA* hoka);

  // ---- Overrides ----
  void OnSetup() override;
  void OnTopRowChange(LONG oldRow, LONG newRow) override;
  void OnTH_LClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) override;
  void OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) override;
  void OnRClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  int RcvData(int length, char* data) override;
  CODE_TABLE* GetFullCode(int col, LONG row, CString& code) override;
  int SetMakeExcelRange(int& startCol, int& endCol, LONG& startRow, LONG& endRow) override;
  void ResetGridCell() override;
  COLORREF OnGetDefBackColor(int section) override;
  int OnHint(int col, LONG row, int section, CString* text) override;
  void ResetAutoSelectBar() override;
  void FillAutoUpdateLine(LONG row) override;
  void OnTabSelected(int tabId) override;
  DWORD GetBitmapDrawROPMode() override { return m_bViewer ? SRCPAINT : SRCAND; }
  // The empty area below the rows and right of the columns, with the scheme's border pen.
  int DrawVirtualGridLine(int left, int top, LONG row, CDC* dc) override;
  int RcvAutoUpdateData(LONG, BYTE*) override { return 0; }
  unsigned int GetScreenID() override { return 0; }

 protected:
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg LRESULT OnThreadNotice(WPARAM, LPARAM);
  afx_msg LRESULT OnSkinChanged(WPARAM, LPARAM);
  afx_msg LRESULT OnDataLinkRestored(WPARAM, LPARAM);
  afx_msg LRESULT OnForwardNotice(WPARAM, LPARAM);
  afx_msg BOOL OnGridCommand(UINT id);
  DECLARE_MESSAGE_MAP()

  // The modal parts, one call each: the menu (the command chosen, 0 for none), the symbol
  // dialog (the chosen record or null), the watch-list manager, the rotation dialog (TRUE
  // on OK) and the sound.
  virtual UINT TrackResultMenu(CMenu* popup, POINT screen);
  virtual CODE_TABLE* ChooseSymbol();
  virtual void RunGroupManager();
  virtual BOOL RunRotateDialog();
  virtual void PlayRotateSound(const CString& path);
  void Notify(UINT message, WPARAM wParam, LPARAM lParam);
  void SendStopNotice();
  void AfterStep(LONG row);
  void SendLinkNotice();
  CWnd* OwnerScreen();
  void OpenLinkedScreen(UINT item);
  // The group's records in row order, without the row of code (for a delete) or FALSE
  // when a row holds code (for an add).
  BOOL CollectGroup(const CString& code, BOOL forAdd, CPtrArray& codes);
  // Stores the group and tells the screens; a store that fails is told, and nothing changes.
  BOOL SaveGroup(CPtrArray& codes);

 protected:
  // Sends a TR 1110 request of rows [from, to) that hold symbols; the count of rows sent.
  virtual int SendQuoteRequest(LONG from, LONG to);
  void FillQuoteReply(const char* body, int bodyLength);
  void WriteItemCell(UINT key, LONG row, const CString& text, COLORREF colour, int sign);
  void SetRowSignColor(LONG row, int sign);
  RESULT_ROW_INFO* RowInfo(LONG row);
  LONG FindRow(const char* code);
  // The row and row info of a quote or book record's symbol, when the record's date and time
  // are not older than the row's last ones of that kind (pLastDate, pLastTime), which then
  // become the record's; null for an unknown symbol or an older record.
  template <class Rec>
  RESULT_ROW_INFO* TakeFreshRow(const Rec* r, int RESULT_ROW_INFO::*pLastDate, unsigned RESULT_ROW_INFO::*pLastTime,
                                LONG& row, unsigned& time);
  COLORREF RowBackColor(LONG row) const;
  void RenewNameTitle();
  void RebuildSheetTabs();
  void RenewRowsPerSheet();
  void WriteCandle(LONG row, const RESULT_ROW_INFO& info, double current, double change, double upper, double lower,
                   double volume);
  // A right line on every cell of the row and a bottom line closing each band.
  void SetRowBorders(LONG row);
  CPen* SchemePen() { return m_bViewer ? &m_penBorder : &m_penGrid; }
  void RedrawSortArrow();
  void RenewAfterSort();

  CUIntArray m_arrItems;
  CPtrArray m_arrCols;             // RESULT_COL_ITEM*
  int m_nResultCheck = 1;
  LONG m_nReqFirst = -1, m_nReqEnd = -1;
  CCurPriceUpdateRcvThread* m_pRcvThread = nullptr;
  ROTATE_SETTING m_rotate;
  boardviews::ResultColors m_skin, m_viewer;
  CString m_strCodes, m_strGroup;
  CPtrArray m_arrRegistered;       // CODE_TABLE*
  int m_bDraining = 0;
  int m_nPendingAction = 0;        // 1 sort, 2 export after a full load
  int m_nPendingSortCol = -1;
  int m_nPendingReplies = 0;       // parts of a full load not answered yet
  BOOL m_bViewer = FALSE;
  int m_nDefWidth[boardviews::kItemKinds];
  CSingleCandleType m_candle;
  int m_nCandleType = -1;
  CNewsViewType m_news;            // added for the news marks of the rows
  int m_nNewsType = -1;
  BOOL m_bFixedItem = FALSE;
  BOOL m_bSheetTabMode = TRUE;
  int m_nRowsPerSheet = 0;
  BOOL m_bSyncingTab = FALSE;
  CPen m_penRed, m_penGrid, m_penBorder;
  CWnd* m_pNotifyWnd = nullptr;
  BOOL m_bRotating = FALSE;
  LONG m_nRotateStart = -1;
  LONG m_nLinkRow = -1;
  CMenu* m_pMenu = nullptr;       // the last pop-up menu, kept until the next right click
};
