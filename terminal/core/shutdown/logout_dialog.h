#pragma once
// The log-out dialog shown when the main window closes with a logged-in connection: the
// session's start, end and length from the data server, OK to go on, Cancel to stay.
#include "terminal.h"
#include "basekit/shapedwnd.h"
#include "core/shutdown/logout_session.h"

inline constexpr UINT IDD_TIV_LOGOUT = 781;
inline constexpr UINT IDC_LOGOUT_START = 10103;
inline constexpr UINT IDC_LOGOUT_END = 10104;
inline constexpr UINT IDC_LOGOUT_USAGE = 10105;
inline constexpr UINT IDC_LOGOUT_WORKING = 10109;

class CTivLogOutDlg : public CRGNDlg {
 public:
  explicit CTivLogOutDlg(CWnd* pParent);
  ~CTivLogOutDlg() override;

  // Runs the dialog modally for the user and the local address text; IDOK or IDCANCEL.
  // With working orders, a line names their count; nothing is cancelled.
  INT_PTR Run(LPCSTR lpszUserId, LPCSTR lpszAddress, int nWorkingOrders = 0);

  const CString& GetUserId() const { return m_strUserId; }
  const CString& GetAddress() const { return m_strAddress; }
  HBITMAP GetBackground() const { return m_hBackground; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  afx_msg void OnDestroy();
  afx_msg LRESULT OnNcHitTest(CPoint point);
  afx_msg void OnPaint();
  afx_msg LRESULT OnRcvData(WPARAM wParam, LPARAM lParam);
  afx_msg void OnUpdateEnable(CCmdUI* pCmdUI);
  afx_msg void OnRegister();
  afx_msg void OnOutRegister();
  afx_msg void OnCertHelp();
  afx_msg void OnHomePage();
  afx_msg LRESULT OnKickIdle(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  // Reads the command's address from the web-link file and opens it when it is a web
  // address; anything else is refused.
  BOOL OpenWebLink(UINT nCmd);
  void PlaceControl(CWnd& wnd, UINT nLayoutString);

 protected:
  CGradientTransparentStatic m_stcStart;
  CGradientTransparentStatic m_stcEnd;
  CGradientTransparentStatic m_stcUsage;
  CGradientTransparentStatic m_stcWorking;
  CXTRollOverButton3 m_btnOK;
  CXTRollOverButton3 m_btnCancel;
  CString m_strUserId;
  CString m_strAddress;
  int m_nWorkingOrders = 0;
  HBITMAP m_hBackground = nullptr;  // owned
};
