#pragma once
// The pop-up that stands at the main window's top-right corner in full-screen mode: one
// button "关闭全屏" (dialog 809). The button, Enter and Escape send 444 to the owner and
// destroy the pop-up, which then frees itself; a press on its body drags it.
#include "terminal.h"

class TERMINAL_API CFullScreenOffDlg : public CDialog {
 public:
  enum { IDD = 809 };
  CFullScreenOffDlg();
  ~CFullScreenOffDlg() override;

  // The modeless dialog with the owner as parent.
  BOOL Create(CWnd* pOwner);
  CWnd* GetOwnerWnd() const { return m_pOwner; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void PostNcDestroy() override;
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()
  // 444 to the owner, then the window goes.
  void LeaveFullScreen();

  CWnd* m_pOwner = nullptr;
};
