#pragma once
// The window in which a board embeds a user screen: a child window owning one host over its
// client area. Symbols and accounts that the screen's script hands over through a data ID
// go to the parent (WM_BOARD_CHILD_CODE_CLICK with the record as lParam, WM_TIV_INTERLOCKING
// with an account link); the board hands its account to the script the same way.
#include "basekit/window_messages.h"
#include "formrunner/scriptdatamaker.h"
#include "formwindow/hostwindow.h"
#include "platform/afxwin.h"

class FORMWINDOW_API CScriptTmpWnd : public CWnd, public _ISCRIPTDATA {
  DECLARE_DYNCREATE(CScriptTmpWnd)

 public:
  CScriptTmpWnd();
  ~CScriptTmpWnd() override;

  // A child of pParent running form strFormName; nSizeMode is kept by the host for forms
  // without a menu entry.
  BOOL CreateWnd(CWnd* pParent, CRect rect, CString strFormName, UINT nID, int nSizeMode);
  // bRestored: 1 after a restore of saved state.
  void InitScreen(int bRestored);
  void* GetCodeTable();
  CString GetAccountNo();
  // Hands the account to the screen's script under a new data ID ("S_KEJA").
  void SetAccountNo(CString strAccount);
  void Serialize(CArchive& ar, int nMode);

  CScriptBaseWnd* GetHost() const { return m_pHost; }

  // ---- _ISCRIPTDATA ----
  void OnSendScriptDataID(long nId) override;
  void OnDestroyScreen() override;

 protected:
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg LRESULT OnPostMessageSize(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnCodeChange(WPARAM wParam, LPARAM lParam);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

  void ForgetDataIDs();

  CScriptBaseWnd* m_pHost = nullptr;  // owned
  int m_nSizeCx = 0;                  // the last size WM_SIZE gave
  int m_nSizeCy = 0;
  // A 64-bit build moves its host at once.
  int m_bDeferredSize = 0;
};
