#pragma once
// CXTTrayIcon: an icon of the program in the notification area, with a tool tip and an
// animation through a list of icons. The notification area of this desktop is kept by
// the toolkit: the entries of the process, each visible or hidden. A click on the icon
// reaches the notify window as its callback message (wParam the icon's id, lParam the
// mouse message).
#include "toolkitex/xtglobals.h"

#define WM_XT_TRAYICONNOTIFY (WM_USER + 0x3A0)

class TOOLKITEX_API CXTTrayIcon : public CWnd {
  DECLARE_DYNAMIC(CXTTrayIcon)
 public:
  CXTTrayIcon();
  ~CXTTrayIcon() override;

  // Makes the (hidden) window and the entry; the entry shows when dwStyle has WS_VISIBLE.
  // nIconID is an icon resource; nMenuID, when not 0, a menu shown on a right click.
  virtual BOOL Create(LPCSTR lpszToolTip, DWORD dwStyle, CWnd* pParentWnd, UINT nIconID, UINT nMenuID = 0,
                      UINT uDefMenuItemID = 0, bool bDefMenuItemByPos = false);

  BOOL AddIcon();     // the entry appears
  BOOL RemoveIcon();  // the entry goes
  BOOL ShowIcon();
  BOOL HideIcon();
  BOOL IsVisible() const { return m_bVisible; }
  BOOL IsAdded() const { return m_bAdded; }

  BOOL SetTooltipText(LPCSTR lpszTip);
  BOOL SetTooltipText(UINT nID);
  CString GetTooltipText() const { return m_strToolTip; }
  BOOL SetIcon(HICON hIcon);
  BOOL SetIcon(UINT nIDResource);
  HICON GetIcon() const { return m_hIcon; }

  // Icons of the animation, by resource id.
  BOOL SetAnimationIcons(const UINT* pIDs, int nCount);
  virtual void StartAnimation(UINT uElapse = 500);
  virtual void StopAnimation();
  BOOL IsAnimating() const { return m_bAnimating; }
  int GetAnimationFrame() const { return m_nFrame; }

  void SetNotificationWnd(CWnd* pWnd) { m_pNotifyWnd = pWnd; }
  void SetCallbackMessage(UINT nMsg) { m_nCallbackMsg = nMsg; }
  UINT GetIconID() const { return m_nIconID; }

  // The entries of the process's notification area, in the order they were added.
  static int GetTrayIconCount();
  static CXTTrayIcon* GetTrayIcon(int nIndex);

  // The notification area calls this with a mouse message over the icon.
  void OnTrayNotify(UINT nMouseMessage);

 protected:
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 protected:
  HICON LoadIconRes(UINT nID);
  void FreeAnimation();

  CString m_strToolTip;
  HICON m_hIcon;
  HICON m_hOwnIcon;         // the icon loaded by id (freed by the tray icon)
  UINT m_nIconID;
  UINT m_nMenuID;
  UINT m_nDefMenuItem;
  bool m_bDefMenuItemByPos;
  BOOL m_bVisible;
  BOOL m_bAdded;
  BOOL m_bAnimating;
  CArray<HICON, HICON> m_arAnimIcons;
  int m_nFrame;
  HICON m_hIconBeforeAnim;
  CWnd* m_pNotifyWnd;
  UINT m_nCallbackMsg;
  static constexpr UINT_PTR kAnimTimer = 0x7A01;
};
