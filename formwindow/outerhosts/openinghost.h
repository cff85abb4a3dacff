#pragma once
// What the outer hosts share inside formwindow: the host window they create, which also
// opens the script dialogs and the pop-up of its screen, and the pop-up window itself.
#include "formwindow/hostwindow.h"
#include "platform/afxwin.h"

// The host of every outer window: a CScriptBaseWnd that opens a screen's script dialogs
// (modes 0 and 1) and its pop-up, and closes them when it goes. Both classes are visible
// outside the library for its tests only.
class FORMWINDOW_API CScriptOpeningHost : public CScriptBaseWnd {
 public:
  CScriptOpeningHost() = default;
  ~CScriptOpeningHost() override;

  void OnOpenScreen(const char* lpszScreen, long nMode, long nDataId) override;
  void OnPopUpScreen(const char* lpszScreen, long nUnused, long nDataId, long nLeft, long nTop) override;

  CScriptDlg* GetModelessDialog() const { return m_pModelessDlg; }
  CScriptPopupWnd* GetPopup() const { return m_pPopupWnd; }

 protected:
  // A trade notice the terminal hands to the screens' windows (fills, exercises) reaches the
  // screen, then the hosts of the dialog and the pop-up it opened: they are windows of their
  // own, outside the screen's window tree.
  afx_msg LRESULT OnRelayedTrade(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};

class FORMWINDOW_API CScriptPopupWnd : public CWnd {
 public:
  explicit CScriptPopupWnd(CScriptPopupWnd** ppOwner);
  ~CScriptPopupWnd() override;

  // Creates the host; FALSE when it cannot.
  virtual BOOL CreateHost();

  // The pop-up window owned by pOpener, its top-left corner at the kept position.
  BOOL CreatePopup(CWnd* pOpener);

  CString m_strScreen;
  long m_nDataID = 0;
  COLORREF m_clrBack = RGB(255, 255, 255);
  int m_bCaption = 1;  // shows the close button
  int m_bBorder = 0;
  CPoint m_ptTopLeft;

  CScriptBaseWnd* GetHost() const { return m_pHost; }
  int IsArmed() const { return m_bArmed; }

  static constexpr UINT kCloseButtonId = 454;
  static constexpr UINT kHostId = 536;

 protected:
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void PostNcDestroy() override;
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg LRESULT OnMouseHover(WPARAM wParam, LPARAM lParam);
  afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
  afx_msg void OnCloseButton();
  afx_msg LRESULT OnReqFrameSize(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnDestroyWnd(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 protected:
  CButton m_btnClose;
  CScriptBaseWnd* m_pHost = nullptr;  // owned
  CScriptPopupWnd** m_ppOwner;
  CWnd* m_pOpener = nullptr;
  int m_bArmed = 0;
};
