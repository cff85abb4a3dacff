#pragma once
// The outer windows of a user screen: the docked screen of the terminal's work space
// (CScriptScreen) and the script dialog (CScriptDlg, modal or modeless). Each owns one host
// window (CScriptBaseWnd) over its client area, passes sizes, links and data IDs to it and
// answers the host's messages to its parent. The pop-up is made by the host itself; the
// window that the boards embed is CScriptTmpWnd (formwindow/scripttmpwnd.h).
#include "dock.h"
#include "formwindow/hostwindow.h"
#include "platform/afxdlg.h"

namespace formwindow {

// Posted by an outer host to itself: move the host over the kept size.
constexpr UINT kMsgDeferredSize = 4218;
// The script dialog's template in the terminal's language resources.
constexpr UINT kScriptDialogTemplate = 989;
// The form that command 64010 runs as a modal dialog.
constexpr char kScriptDialogForm[] = "0215";

}  // namespace formwindow

class FORMWINDOW_API CScriptScreen : public CScreenBase {
  DECLARE_DYNCREATE(CScriptScreen)

 public:
  CScriptScreen();
  ~CScriptScreen() override;

  void OnInitialScreenBase(int bRestored) override;
  void OnInitialScreenBaseFinished(int bRestored) override;
  void OnScreenActivate(int bActive) override;
  int GetScreenLinkInfo(void* pLinkInfo, HWND hWnd) override;
  LRESULT OnInterLocking(WPARAM wParam, LPARAM lParam) override;
  void Serialize(CArchive& ar) override;

  CScriptBaseWnd* GetHost() const { return m_pHost; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg LRESULT OnPostMessageSize(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnReqFrameSize(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetScreenTR(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT GetDragImage(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnInitScreenLink(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnDestroyWnd(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  CScriptBaseWnd* m_pHost = nullptr;  // owned
  int m_nSizeCx = 0;                  // the last size WM_SIZE gave
  int m_nSizeCy = 0;
  int m_bDeferredSize = 1;
};

class FORMWINDOW_API CScriptDlg : public CDialog {
  DECLARE_DYNAMIC(CScriptDlg)

 public:
  explicit CScriptDlg(CWnd* pParent = nullptr);
  // A modal dialog of a form (DoModal).
  CScriptDlg(const char* lpszScreen, long nDataId, CWnd* pParent = nullptr);
  ~CScriptDlg() override;

  using CDialog::Create;
  // A modeless dialog; *ppOwner is cleared when the dialog has gone, which deletes itself.
  BOOL Create(const char* lpszScreen, long nDataId, CDialog** ppOwner, CWnd* pParent);

  CScriptBaseWnd* GetHost() const { return m_pHost; }
  CString GetScreen() const { return m_strScreen; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // OK and Cancel (the script's close, Enter, Escape, the caption's close box, Alt+F4) end
  // a modal dialog and destroy a modeless one.
  void OnOK() override;
  void OnCancel() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void PostNcDestroy() override;
  afx_msg BOOL OnNcActivate(BOOL bActive);
  afx_msg LRESULT OnReqFrameSize(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnDestroyDialog(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  void DestroyHost();
  void Close(int nResult);

  CDialog** m_ppOwner = nullptr;      // modeless only
  bool m_bModeless = false;           // made by Create, not run by DoModal
  CScriptBaseWnd* m_pHost = nullptr;  // owned
  CString m_strScreen;
  long m_nDataID = 0;
};
