#pragma once
// The auto-trade monitor (the strategy-chart screens that send orders automatically) and
// the re-login monitor (the lines of the terminal's reconnection log). Each is one
// modeless tool window owned by the main window, created on demand and then only shown and
// hidden; closing hides it. GUI thread only.
#include "basekit/screenmsg.h"
#include "basekit/window_messages.h"
#include "platform/afxwin.h"
#include "tablekit/layer.h"
#include "widgetbase/tivcaption.h"
#include "widgetplus/buttons.h"

#ifndef TRADEWATCH_API
#define TRADEWATCH_API PLATFORM_EXPORT
#endif

// The auto-trade monitor's items are basekit's AUTOTRADE_MONITOR_ITEM records.

namespace monitors {

constexpr UINT kAutoTradeDialog = 15278;
constexpr UINT kReLoginDialog = 15298;
constexpr UINT kGridID = 10944;
constexpr UINT kTopMostID = 10217;
constexpr UINT kHintID = 10241;
// Request code of message 1614 that brings a screen forward: {screen, key, 0}.
constexpr int kRequestActivateScreen = 1045;
// Message to the main window: wParam a CStringArray* to fill with the reconnection log.

// The text of column 1 of a reconnection-log line: "[hh:mm:ss] state", from the first,
// next and last two characters of field 0 and the state of field 2 (connected unless it is
// 0). states holds the connected and the ended text.
TRADEWATCH_API CString ReLoginEntryText(const CString& strLine, const CString& strConnected,
                                        const CString& strEnded);

}  // namespace monitors

// What the two monitors share: caption bar, top-most check box, close button, grid place,
// registration with the main frame, placement and colours.
class TRADEWATCH_API CMonitorToolWnd : public CDialog {
 public:
  CMonitorToolWnd(UINT nIDTemplate, const char* pszIniName);
  ~CMonitorToolWnd() override;

  // "ViewWndPos" of the options (3 when missing).
  virtual int GetWindowRunPos();
  // "ViewWndDelayTime" of the options (30 when missing, negative as 0).
  int GetWindowDelayTime();
  // Places the window by its placement code unless that code was applied last.
  void WindowForceMove();
  // Placed (WindowForceMove), shown and activated when hidden; hidden when shown.
  void ToggleShown();
  // 1 when the window is there and visible.
  static int IsShown(CMonitorToolWnd* pWnd);
  // The grid's rows, 0 while it has no window.
  int GridRowCount();
  // -1 when no monitor spans pt.x; else bit 1 near that monitor's right edge, bit 2 near
  // its bottom.
  int IsScreenValidZone(POINT pt);
  void WindowStyleChange();
  // Registers (1) or unregisters (0) the window in the main frame's pop-up window list.
  int SendTivPopupWnd(int nRegister);
  int IsTopMost() const { return m_bTopMost; }
  // The settings file: the current folder's SysFiles\User\<name>.
  CString IniPath() const;
  virtual CBaseGridCtrl* GetGrid() = 0;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override;
  void DoDataExchange(CDataExchange* pDX) override;
  // Creates the grid over the placeholder's place.
  virtual BOOL CreateGrid(const CRect& rect) = 0;
  // Places the controls below the grid, whose right edge is nRight.
  virtual void PlaceControls(int nRight);
  HWND MainWindow() const;

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnSendExcel();
  afx_msg void OnAlwayUpStyle();
  afx_msg LRESULT OnBroadCastChangeColor(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 protected:
  CTivCaption m_Caption;
  CPublicCustomButton m_btnClose;
  CButton m_chkTopMost;
  CString m_strIniName;
  int m_bTopMost = 1;
  int m_nLastPos = -1;
};

class TRADEWATCH_API CAutoTradeMonitorGrid : public CBaseGridCtrl {
 public:
  CAutoTradeMonitorGrid();
  ~CAutoTradeMonitorGrid() override;

  void OnSetup() override;
  int OnHint(int col, LONG row, int section, CString* text) override;
  void OnDClicked(int col, LONG row, RECT* rect, POINT* point, int processed) override;
  int SetMakeExcelRange(int& startCol, int& endCol, LONG& startRow, LONG& endRow) override;

  // Applies one item (Run's steps); the window is not shown.
  void ApplyItem(const AUTOTRADE_MONITOR_ITEM& item);
  // The row copy of row (null when none).
  const AUTOTRADE_MONITOR_ITEM* RowItem(LONG row);
  void SetIniPath(const CString& strPath) { m_strIniPath = strPath; }

 protected:
  void FreeRowItem(LONG row);
  void FillTopRow(const AUTOTRADE_MONITOR_ITEM& item);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 protected:
  CString m_strIniPath;
};

class TRADEWATCH_API CAutoTradeMonitorWnd : public CMonitorToolWnd {
 public:
  CAutoTradeMonitorWnd();
  ~CAutoTradeMonitorWnd() override;

  // The one window of the process (null when none).
  static CAutoTradeMonitorWnd* s_pWnd;

  // Creates the monitor when needed, then Run with the item; without an item the window
  // is shown and activated, with one the focus goes back to the window that had it.
  static int CreateAutoTradeMonitorWnd(void* pItem);
  // Creates the window hidden when needed, then shows it when hidden, hides it when shown.
  static void ToggleShowWindow();
  static int IsShowingNow();
  // Rows of the monitor, 0 without a window.
  static int GetAutoTraderCount();
  int GetCountAutoTrader();

  // Creates the hidden modeless dialog owned by pParent (the main window when null).
  BOOL Create(CWnd* pParent);
  // Applies an item to the rows (null: nothing); the window is placed, not shown.
  void Run(void* pItem);
  CBaseGridCtrl* GetGrid() override { return &m_Grid; }
  CAutoTradeMonitorGrid& Grid() { return m_Grid; }

 protected:
  BOOL CreateGrid(const CRect& rect) override;
  void PlaceControls(int nRight) override;
  void PostNcDestroy() override;

  CAutoTradeMonitorGrid m_Grid;
};

class TRADEWATCH_API CReLoginMonitorGrid : public CBaseGridCtrl {
 public:
  void OnSetup() override;
  int OnHint(int, LONG, int, CString*) override { return 0; }
  int SetMakeExcelRange(int& startCol, int& endCol, LONG& startRow, LONG& endRow) override;
  // Reads the reconnection log from the main window once and lists it, newest first.
  void FillLog(HWND hMain);
  void SetIniPath(const CString& strPath) { m_strIniPath = strPath; }

 protected:
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 protected:
  CString m_strIniPath;
  CString m_strConnected;
  CString m_strEnded;
};

class TRADEWATCH_API CReLoginMonitorWnd : public CMonitorToolWnd {
 public:
  CReLoginMonitorWnd();
  ~CReLoginMonitorWnd() override;

  static CReLoginMonitorWnd* s_pWnd;

  // Creates the monitor when needed, then shows and activates it (the item is ignored).
  static int CreateReLoginMonitorWnd(void* pItem);
  static void ToggleShowWindow();
  static int IsShowingNow();
  static int GetReLoginCount();
  int GetCountReLogin();

  BOOL Create(CWnd* pParent);
  // Shows the window without activating it.
  void Run(void* pItem);
  // The placement code is always 3 (bottom right).
  int GetWindowRunPos() override { return 3; }
  CBaseGridCtrl* GetGrid() override { return &m_Grid; }
  CReLoginMonitorGrid& Grid() { return m_Grid; }

 protected:
  BOOL CreateGrid(const CRect& rect) override;
  void PlaceControls(int nRight) override;
  void PostNcDestroy() override;

  CReLoginMonitorGrid m_Grid;
};
