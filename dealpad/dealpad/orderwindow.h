#pragma once
// The order dialog COrderDlg and the mini order window CMiniOrderWnd it embeds: account
// and password, instrument, side, the parent order when modifying or cancelling, and the
// order input control set. The window asks for the instrument's current price and book
// (TR 1130), keeps them up to date from real-time pushes, checks the input, builds an
// ORDER_COMMONFRAME and sends it to the main window with WM_TIV_SEND_INTEGRATION_ORDER.
//
// Order modes: 0 buy, 1 sell, 2 sell to close, 3 buy to close, 4 modify, 5 cancel.
#include "basekit/window_messages.h"
#include "dealpad/controlset.h"
#include "gateway/orderrecords.h"
#include "platform/afxwin.h"
#include "widgetplus/accounts.h"
#include "widgetplus/buttons.h"
#include "widgetplus/statics.h"

#ifndef DEALPAD_API
#define DEALPAD_API PLATFORM_EXPORT
#endif

#ifndef WM_TIV_RT_BUFFER_READY
#define WM_TIV_RT_BUFFER_READY 1030  // from the receiver thread: records are buffered
#endif

#define IDD_ORDER_DLG 768
#define IDC_ORDER_DLG_PLACE 528
#define IDC_MINI_ORDER_WND 528

class CCurPriceUpdateRcvThread;
class COrderDlg;

#pragma pack(push, 1)
// The start values of an order, built by the screen that opens the dialog.
struct ORDERDLG_INFO {
  char szAccount[15];
  char szPassword[40];
  CODE_TABLE* pCodeTable;   // nothing is taken over when null
  int nQty;                 // -2147483648: not given
  int nReplaceKind;         // modify: the replacement's kind
  char cReserved1;
  char szOrderRef[13];      // of the working order
  char szParentOrderNo[21];
  char cReserved2;
  char cCondition[2];       // "31" day, "11" fill and kill, "13" fill or kill
  char cReserved3;
  int nFrontID;
  int nSessionID;
  double dPrice;            // plain price; -2147483648 not given
  int nCloseFlag;           // modes 2 and 3: 0 closes today's position
  char szBrokerID[11];
  char szUserID[16];
};
#pragma pack(pop)

namespace dealpad {
constexpr int kNotGiven = -2147483647 - 1;

// The market table of an instrument, scaled by 10^d (price x 10^d, rounded).
struct MiniMarket {
  double dCurrent = 0, dUpper = 0, dLower = 0;
  double dAsk[5] = {}, dBid[5] = {};
};

// The frame's order kind for a mode and market kind (-1 for "unchanged").
DEALPAD_API int OrderKindOfMode(int nMode, char cMarket);
// Folds a frame's order kind back to a mode-like value (0 buy .. 5 cancel).
DEALPAD_API int WorkingOrderKind(int nOrderKind);
// The scaled price of a price kind of the order settings (0 none .. 13 lower limit);
// false for kind 0 and kinds outside the table.
DEALPAD_API bool PriceOfKind(const MiniMarket& market, int nKind, double& dPrice);
// Reads a TR 1130 answer body of nLength bytes into the table; false when it is short.
DEALPAD_API bool ReadSnapshot(const char* pBody, int nLength, int nDecimals, MiniMarket& out);
}  // namespace dealpad

class DEALPAD_API CMiniOrderWnd : public CWnd, public CIFAccountWndMan {
 public:
  CMiniOrderWnd();
  ~CMiniOrderWnd() override;

  BOOL Create(CWnd* pParent, const RECT& rect, UINT nID);
  int SetValueByParent(const ORDERDLG_INFO& info, int nMode);
  void SetControls();
  int MoveControls();
  void InitValue();
  void CreateControls();
  int CreateTradeControls(int nTop);
  int GetTradeHeight(int nTop);
  void SetScreenByParent(int nScreenNo, int nScreenTrNo, CWnd* pScreen);
  void SetFromByParent(int nFrom, int nReserved);
  void SetNews(CString strText, int nReserved);
  void SetOrderFrameByParent();
  void SetFocusByParent();
  // Checks and sends; the order sequence number (frame copied into out), or -1.
  int RequestJumun(ORDER_COMMONFRAME& out);
  void RequestCurrentPrice(CODE_TABLE* pCode);
  int RcvCurrentData(const char* pData, int nLength);
  // No snapshot came (the data server refused it or cannot be reached): the last price the
  // terminal holds for the symbol starts the dialog, or none, and live updates follow.
  void StartWithoutSnapshot();
  int SiseHogaAutoUpdateON(CODE_TABLE* pCode);
  void SiseHogaAutoUpdateOFF();
  BOOL IsTicker();
  // Stops real-time delivery and ends the receiver thread without waiting for it.
  void StopReceiver();

  int RequestAccountInfo(CString strFirst, CString strSecond, int nKind) override;
  int SelChangeAccCombo(CString strAccount) override;
  void SetMessageInfo(CString strText) override;
  int EnChangeEditPW(CString strPassword) override;

  // 0 and 4 give 0 ... (WorkingOrderKind) for bFolded, else the frame's order kind.
  int GetOrderKind(int bFolded);
  int GetMode() const { return m_nMode; }
  ORDER_COMMONFRAME& Frame() { return m_frame; }
  CTradeControlSetMan& ControlSet() { return m_controlSet; }
  CAccNoPassWnd& AccountWnd() { return m_account; }
  const dealpad::MiniMarket& Market() const { return m_market; }
  CODE_TABLE* Registered() const { return m_pRegistered; }
  CCurPriceUpdateRcvThread* Receiver() const { return m_pThread; }
  COLORREF BackColor() const { return m_clrBack; }
  CRect FrameRect() const { return m_rcFrame; }
  // Wipes the password copies of the frame.
  void WipeSecrets();
  // Enter and Tab move the focus along the order inputs.
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg LRESULT OnNotifyDataLoad(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnNotifyTrade(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnThreadReturn(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT GetSpinPrice(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  void OnChangeMeme(UINT nID);
  void OnClickToday();
  void SetWorkingCountKind(int nWorking);
  void ApplyModeColours();
  void HandleRecord(const void* pNode);
  CWnd* NextFocus(HWND hFocus);

 public:
  CNewsStatic m_news;
  CAccNoPassWnd m_account;
  CColorStatic m_stAccount, m_stCodeTitle, m_stNameTitle, m_stSideTitle, m_stOrderNoTitle;
  CColorStatic m_stAccountValue, m_stCode, m_stName, m_stOrderNo;
  CTPBaseButton m_btnSide1, m_btnSide2, m_chkToday;

 protected:
  CTradeControlSetMan m_controlSet;
  CRect m_rcFrame;
  COrderDlg* m_pDialog = nullptr;
  CWnd* m_pScreen = nullptr;
  CODE_TABLE* m_pCodeTable = nullptr;
  CODE_TABLE* m_pRegistered = nullptr;
  CString m_strNews, m_strAccount, m_strBrokerID, m_strUserID, m_strParentOrderNo;
  int m_nFrom = 0;
  ORDER_COMMONFRAME m_frame;
  int m_nMode = 0;
  int m_nScreenNo = 0, m_nScreenTrNo = 0;
  int m_nRowGap = 5;
  int m_bBusy = 0;
  CCurPriceUpdateRcvThread* m_pThread = nullptr;
  COLORREF m_clrBack;
  int m_nTradeTop = 0;
  dealpad::MiniMarket m_market;
  int m_nLastCount = 0;
};

class DEALPAD_API COrderDlg : public CDialog {
 public:
  COrderDlg(CWnd* pParent, int nMode, ORDERDLG_INFO info);
  explicit COrderDlg(CWnd* pParent);
  COrderDlg(CWnd* pParent, LPCSTR lpszCode, int nMode, LPCSTR lpszExchange);
  ~COrderDlg() override;

  void PreInitScreenInfo(int nScreenNo, int nScreenTrNo, CWnd* pScreen);
  void PreInitSetCommValue(long lValue1, long lValue2, char cFlag);
  void PreInitSetByTicker(int nPriceKind, int nStep);
  void PreInitSetFrom(int nFrom, int bTicker);
  void PreInitSetNews(CString strText, int nReserved);
  void PreInitSetHogaType(int nHogaType);

  // The frame that was sent, without the password.
  ORDER_COMMONFRAME GetResultOrderInfo();
  int GetResultOrderSeqNum() const { return m_nResultSeqNo; }
  int GetTickerValue() const { return m_bTicker; }
  int GetTickerPriceKind() const { return m_nTickerPriceKind == 6 ? m_nTickerStep + 6 : m_nTickerPriceKind; }

  void ChangeGubun(int nMode);
  void ChangeButtonTitle(int nMode);
  void OrderButtonState(BOOL bEnable);
  void SetFocus();
  CMiniOrderWnd& MiniWnd() { return m_wndMini; }
  COrderCustomButton& OkButton() { return m_btnOk; }
  int GetMode() const { return m_nMode; }
  int HeightDropped() const { return m_nHeightDiff; }
  COLORREF BackColor() const { return m_clrBack; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  afx_msg void OnPaint();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

  CMiniOrderWnd m_wndMini;
  int m_nMode = 0;
  int m_nStartMode = 0;
  long m_lComm1, m_lComm2;
  char m_cComm = '0';
  COrderCustomButton m_btnOk;
  CODE_TABLE* m_pCodeTable = nullptr;
  ORDERDLG_INFO m_info;
  int m_nHogaType = 0;
  int m_nTickerPriceKind = 0, m_nTickerStep = 0;
  int m_bTicker = 0, m_nFrom = 0;
  CString m_strNews;
  int m_nScreenNo = 0, m_nScreenTrNo = 0;
  CWnd* m_pScreen = nullptr;
  COLORREF m_clrBack;
  int m_nHeightDiff = 0;
  int m_nResultSeqNo = -1;
  ORDER_COMMONFRAME m_result;
};
