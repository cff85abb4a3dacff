#pragma once
// The expiry list: open positions of the user's accounts whose symbol expires within
// seven days (or has expired), asked account by account through the trade manager.
#include <vector>

#include "platform/afxwin.h"
#include "terminal.h"
#include "widgetbase/tivcaption.h"
#include "widgetplus/buttons.h"
#include "tablekit/quotegrid.h"

inline constexpr UINT kExpNotifyDlg = 15304;
inline constexpr UINT kExpNotifyGridID = 10944;
inline constexpr UINT kExpNotifyRefreshID = 10145;
inline constexpr UINT_PTR kExpNotifyTimer = 8704;
inline constexpr UINT kExpNotifyTimeoutMs = 10000;
inline constexpr int kExpNotifyCols = 7;

namespace notice {
// Whether a position expiring on nYyyymmdd is listed on the local day of tNow: from
// seven days before expiry on, expired ones included; an invalid date never.
TERMINAL_API BOOL IsExpiryListed(int nYyyymmdd, time_t tNow);
// The settings file of the list (current folder + ".\SysFiles\User\ExpNotify.ini").
TERMINAL_API CString ExpNotifyIniPath();
}  // namespace notice

// One listed position.
struct EXP_NOTIFY_ROW {
  CString strAccount;   // as InsertDash formats it
  CString strName;
  CString strSymbol;    // symbol name
  CString strExchange;
  char cDirection = 0;  // '2' long, '3' short
  int nQuantity = 0;
  int nExpiry = 0;      // yyyymmdd
};

class TERMINAL_API CExpNotifyGrid : public CBasicGridCtrl {
 public:
  void OnSetup() override;
  int OnHint(int col, LONG row, int section, CString* text) override;
  int SetMakeExcelRange(int& startCol, int& endCol, LONG& startRow, LONG& endRow) override;
  void FillRow(LONG row, const EXP_NOTIFY_ROW& rec);

 protected:
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()
};

class TERMINAL_API CExpNotifyWnd : public CDialog {
 public:
  // pFrame answers the account table (1528) and takes the queries (2032).
  explicit CExpNotifyWnd(CWnd* pFrame);
  ~CExpNotifyWnd() override;

  // The one window of the process (null when none).
  static CExpNotifyWnd* s_pWnd;

  BOOL CreateWnd();
  // Empties the list and asks every account with a saved password again.
  void Restart();
  void SetShownOnDemand(int bOnDemand) { m_bShownOnDemand = bOnDemand; }
  int IsShownOnDemand() const { return m_bShownOnDemand; }
  int GetRowCount() const { return static_cast<int>(m_Rows.size()); }
  const EXP_NOTIFY_ROW& GetRow(int n) const { return m_Rows[static_cast<size_t>(n)]; }
  int GetQueueLength() const { return static_cast<int>(m_Queue.GetSize()); }
  UINT_PTR GetTimerID() const { return m_nTimer; }
  // Placement 3: bottom-right corner of the frame's client area (once).
  void PlaceWindow(int nMode);
  CExpNotifyGrid& Grid() { return m_Grid; }
  // The time the expiry window is measured from.
  virtual time_t Now() const;
  CXTRollOverButton& RefreshButton() { return m_btnRefresh; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override;
  void PostNcDestroy() override;
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnRefresh();
  afx_msg void OnSendExcel();
  afx_msg LRESULT OnNotifyTrade(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSkinChanged(WPARAM wParam, LPARAM lParam);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  DECLARE_MESSAGE_MAP()

  void Register(int nAdd);
  void BuildQueue();
  void AskHead();
  void EndCheck();
  void StopTimer();
  void AddRow(const EXP_NOTIFY_ROW& rec);
  void EnableRefresh(BOOL bEnable);

  CButton m_chkTopMost;
  CPublicCustomButton m_btnClose;
  CXTRollOverButton m_btnRefresh;
  CTivCaption m_Caption;
  CExpNotifyGrid m_Grid;
  CPtrArray m_Queue;          // ACCOUNT records still to be asked (the frame's)
  int m_bTopMost = 1;
  int m_bShownOnDemand = 0;
  UINT_PTR m_nTimer = 0;
  int m_nLastPlace = -1;
  CExpNotifyWnd** m_ppSelf = &s_pWnd;
  CWnd* m_pFrame;
  std::vector<EXP_NOTIFY_ROW> m_Rows;  // kept before the grid exists as well
  BYTE m_body[55] = {};
};
