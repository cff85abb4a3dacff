#pragma once
// The emergency notice viewer (a server notice on a picture at the bottom-left) and the
// web notice window (an HTML control in a captioned tool window, with an optional bar
// holding OK and "not again today").
#include "platform/afxwin.h"
#include "terminal.h"
#include "widgetbase/tpbutton.h"
#include "widgetplus/buttons.h"
#include "widgetplus/notices.h"

inline constexpr UINT kEmergencyViewerDlg = 816;
inline constexpr UINT kEmergencyViewerPicture = 9508;
inline constexpr UINT kNoticeHtmlID = 6543;
inline constexpr UINT kNoticeOkID = 10145;
inline constexpr UINT kNoticeCheckID = 10217;

class TERMINAL_API CEmergencyContentsViewer : public CDialog {
 public:
  CEmergencyContentsViewer();
  ~CEmergencyContentsViewer() override;
  // Creates the modeless viewer (the desktop as parent when pParent is null) at the
  // bottom-left of the work area, shown without activation. *ppOwner is cleared when the
  // viewer goes. 0 when the dialog cannot be made.
  int CreateViewer(CWnd** ppOwner, LPCSTR lpszTitle, int nTitleLen, LPCSTR lpszText, int nTextLen, int nTopMost,
                   CWnd* pParent = nullptr);
  CString GetTitleText() const { return m_strTitle; }
  CString GetBodyText() const { return m_strText; }

  CTPBaseButton m_btnOK;
  CTPStatic m_stTitle;
  CTPStatic m_stTime;
  CEdit m_edText;
  CBitmap m_bmBack;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void PostNcDestroy() override;
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg LRESULT OnNcHitTest(CPoint point);
  DECLARE_MESSAGE_MAP()

  CWnd** m_ppOwner = nullptr;
  CString m_strTitle;
  CString m_strText;
  int m_nTopMost = 1;
};

class TERMINAL_API CNoticePopupWnd : public CWnd {
 public:
  CNoticePopupWnd(LPCSTR lpszSection, int nScreenID, int nTitleStrID, BYTE bBottomBar);
  explicit CNoticePopupWnd(LPCSTR lpszSection);
  ~CNoticePopupWnd() override;

  // The check box writes today's date into that key instead of the show flag.
  void SetDailyMode(int nDaily, LPCSTR lpszFile, LPCSTR lpszSection, LPCSTR lpszKey);
  // Creates the window hidden; nStrID names the page file (0: string 61158).
  BOOL CreateNoticeWnd(CWnd* pParent, int nStrID);
  // Shows the page (a relative address is taken from the current folder); the first call
  // also sizes and shows the window.
  void NavigateNotice(LPCSTR lpszAddress, BOOL bResizable);
  // 1 when the key holds today's date ("%04d/%02d/%02d", without regard to case).
  static int IsShownToday(LPCSTR lpszFile, LPCSTR lpszSection, LPCSTR lpszKey);
  // Whether a page may open this screen: 1 to 63999 and a screen of the menu table.
  static BOOL IsScreenAllowed(int nScreenNo);

  CHtmlCtrl* GetHtmlCtrl() { return &m_Html; }
  CString GetNavigatedAddress() const { return m_strAddress; }
  int IsResizable() const { return m_bResizable; }

 protected:
  void PostNcDestroy() override;
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg LRESULT OnNcHitTest(CPoint point);
  afx_msg void OnDestroy();
  afx_msg void OnOkButton();
  afx_msg void OnCheckBox();
  afx_msg LRESULT OnOpenScreen(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  CString m_strSection;
  int m_nTitleStrID = 0;
  int m_nScreenID = 0;
  int m_nFirstCx = 0;
  int m_nFirstCy = 0;
  CHtmlCtrl m_Html;
  CPublicCustomButton m_btnOK;
  CButton m_chkToday;
  BYTE m_bBottomBar = 0;
  int m_bResizable = 0;
  int m_bNavigated = 0;
  int m_nDaily = 0;
  CString m_strDailyFile;
  CString m_strDailySection;
  CString m_strDailyKey;
  CString m_strAddress;   // the last address given to the control
};
