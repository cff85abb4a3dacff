#pragma once
// Screen lock, keyboard accelerators and the thread hooks of the main frame.
#include "platform/afxwin.h"
#include "platform/afxdlgs.h"
#include "platform/afxcoll.h"

#include <functional>
#include <vector>

// Hook messages sent to a screen (wParam the window, lParam the hook structure).
inline constexpr UINT WM_TIV_SCREEN_INITMENUPOPUP = 4158;
inline constexpr UINT WM_TIV_SCREEN_RBUTTONUP = 4161;

// Posted to the main window when the lock must hide windows that appeared.
extern const UINT g_nTivLockEnforceMsg;

namespace lockkeys {

// Idle-lock timer of the main window and its tick per minute of the delay.
inline constexpr UINT_PTR kIdleLockTimer = 208;
inline constexpr UINT kIdleLockMsPerMinute = 60000;
// Lock command and the unlock password width.
inline constexpr UINT kCmdLockScreen = 8134;
inline constexpr int kLockPasswordChars = 40;
inline constexpr int kLockUserChars = 15;

// The name of a key code for the Ctrl (bCtrl 1) or Shift table: "F1".."F12", else the
// key's character; empty when the key has none or its name is refused for that table
// (IsCtrlAccelKeyAllowed, IsShiftAccelKeyAllowed).
CString AccelKeyName(UINT nVirtKey, BOOL bCtrl);
// Field 1 of an accelerator entry (the screen number), spaces trimmed.
CString AccelScreenField(LPCSTR lpszEntry);
// Which messages restart (1) or stop (0) the idle wait: 0 = key or left/right button
// (stops the wait), 1 = mouse move (no effect), 2 = anything else (starts the wait).
int IdleKindOf(UINT nMsg);

}  // namespace lockkeys

// Screen-lock dialog: only the log-in password closes it, compared where the password store
// keeps it (under lpszPasswordName).
class CLockScreenDlg : public CDialog {
 public:
  CLockScreenDlg(LPCSTR lpszUser, LPCSTR lpszPasswordName, CWnd* pParent = nullptr);
  enum { IDD = 15141 };

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override {}
  afx_msg void OnPasswordChange();
  afx_msg LRESULT OnKickIdle(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 public:
  CString m_strUser;
  CString m_strPasswordName;
  CEdit m_editPassword;
};

// Process-wide owner of the two thread hooks; removes them at program end.
class CHookManager {
 public:
  CHookManager() = default;
  virtual ~CHookManager();
  HHOOK m_hMouseHook = nullptr;
  HHOOK m_hCallWndHook = nullptr;
  HHOOK m_hCbtHook = nullptr;  // refuses restoring the main window while locked
  HWND m_hMainWnd = nullptr;
};
CHookManager& GetHookManager();
