#pragma once
// The host window of a user screen, as the boards embed it. This build runs no user
// screens: the window stays empty, named by its screen number, and keeps its account.
#include "basekit/window_messages.h"
#include "platform/afxwin.h"

#ifndef FORMWINDOW_API
#define FORMWINDOW_API PLATFORM_EXPORT
#endif

struct CODE_TABLE;

class FORMWINDOW_API CScriptTmpWnd : public CWnd {
 public:
  CScriptTmpWnd();
  ~CScriptTmpWnd() override;

  // A child of pParent showing user screen strScreen (its window text).
  BOOL CreateWnd(CWnd* pParent, CRect rect, CString strScreen, UINT nID, int nMode);
  // bRestored: 1 after a restore of saved state.
  void InitScreen(int bRestored);
  void Serialize(CArchive& ar, int nMode);
  CString GetAccountNo();
  void SetAccountNo(CString strAccount);

 protected:
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg LRESULT OnCodeChange(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  CString m_strAccount;
  CODE_TABLE* m_pCode = nullptr;
  int m_nMode = 0;
};
