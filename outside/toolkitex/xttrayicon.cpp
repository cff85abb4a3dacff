// The tray icon: an entry of the process's notification area with its tool tip, icon
// and animation. The window of the object is hidden; it carries the animation timer.
#include "toolkitex/xttrayicon.h"

#include <algorithm>
#include <vector>

// Keeps a process-wide list of tray icon objects, each with its tool tip, current icon, menu and
// the window that receives its mouse messages. Create makes the hidden window, stores the settings
// and enters the object in the list; the show and hide calls then only switch a flag. An animation
// replaces the current icon with one frame after another on a window timer, and stopping it puts
// the earlier icon back. OnTrayNotify passes a mouse message to the owner window first and then
// handles the menu.
IMPLEMENT_DYNAMIC(CXTTrayIcon, CWnd)

BEGIN_MESSAGE_MAP(CXTTrayIcon, CWnd)
  ON_WM_TIMER()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {
// The list is never deleted, so an icon object destroyed late, during static destruction, can
// still take itself off it.
std::vector<CXTTrayIcon*>& Tray() {
  static auto* tray = new std::vector<CXTTrayIcon*>;  // lives as long as the process
  return *tray;
}
}  // namespace

CXTTrayIcon::CXTTrayIcon()
    : m_hIcon(nullptr),
      m_hOwnIcon(nullptr),
      m_nIconID(0),
      m_nMenuID(0),
      m_nDefMenuItem(0),
      m_bDefMenuItemByPos(false),
      m_bVisible(FALSE),
      m_bAdded(FALSE),
      m_bAnimating(FALSE),
      m_nFrame(0),
      m_hIconBeforeAnim(nullptr),
      m_pNotifyWnd(nullptr),
      m_nCallbackMsg(WM_XT_TRAYICONNOTIFY) {}

// Destroying the window runs OnDestroy, which stops the animation and restores m_hIcon; the frames
// may be freed only after that. An icon handed in through SetIcon(HICON) is not destroyed here,
// only the one loaded from a resource.
CXTTrayIcon::~CXTTrayIcon() {
  RemoveIcon();
  if (::IsWindow(m_hWnd)) DestroyWindow();
  FreeAnimation();
  if (m_hOwnIcon) ::DestroyIcon(m_hOwnIcon);
}

// The image is loaded without LR_SHARED, so whoever receives the handle must call DestroyIcon on
// it.
HICON CXTTrayIcon::LoadIconRes(UINT nID) {
  HINSTANCE inst = AfxFindResourceHandle(MAKEINTRESOURCE(nID), RT_GROUP_ICON);
  return static_cast<HICON>(::LoadImage(inst, MAKEINTRESOURCE(nID), IMAGE_ICON, 16, 16, 0));
}

BOOL CXTTrayIcon::Create(LPCSTR lpszToolTip, DWORD dwStyle, CWnd* pParentWnd, UINT nIconID, UINT nMenuID,
                         UINT uDefMenuItemID, bool bDefMenuItemByPos) {
  // A second call keeps the existing window and only replaces the settings.
  if (!::IsWindow(m_hWnd) &&
      !CreateEx(0, AfxRegisterWndClass(0), "XTTrayIcon", WS_POPUP, 0, 0, 0, 0,
                pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr, nullptr))
    return FALSE;
  m_pNotifyWnd = pParentWnd;
  m_strToolTip = lpszToolTip ? lpszToolTip : "";
  m_nIconID = nIconID;
  m_nMenuID = nMenuID;
  m_nDefMenuItem = uDefMenuItemID;
  m_bDefMenuItemByPos = bDefMenuItemByPos;
  SetIcon(nIconID);
  AddIcon();
  if (dwStyle & WS_VISIBLE)
    ShowIcon();
  else
    HideIcon();
  return TRUE;
}

BOOL CXTTrayIcon::AddIcon() {
  if (!m_bAdded) {
    Tray().push_back(this);
    m_bAdded = TRUE;
  }
  return TRUE;
}

BOOL CXTTrayIcon::RemoveIcon() {
  auto& tray = Tray();
  tray.erase(std::remove(tray.begin(), tray.end(), this), tray.end());
  m_bAdded = FALSE;
  m_bVisible = FALSE;
  return TRUE;
}

BOOL CXTTrayIcon::ShowIcon() {
  AddIcon();
  m_bVisible = TRUE;
  return TRUE;
}

// A hidden icon stays in the list and still counts in GetTrayIconCount.
BOOL CXTTrayIcon::HideIcon() {
  m_bVisible = FALSE;
  return TRUE;
}

BOOL CXTTrayIcon::SetTooltipText(LPCSTR lpszTip) {
  // The notification area shows at most 127 characters.
  CString tip = lpszTip ? lpszTip : "";
  if (tip.GetLength() > 127) tip = tip.Left(127);
  m_strToolTip = tip;
  return TRUE;
}

BOOL CXTTrayIcon::SetTooltipText(UINT nID) {
  CString tip;
  if (!tip.LoadString(nID)) return FALSE;
  // The CString selects the LPCSTR overload, so resource texts are cut to 127 characters as well.
  return SetTooltipText(tip);
}

BOOL CXTTrayIcon::SetIcon(HICON hIcon) {
  m_hIcon = hIcon;
  return hIcon != nullptr;
}

BOOL CXTTrayIcon::SetIcon(UINT nIDResource) {
  HICON icon = LoadIconRes(nIDResource);
  if (!icon) return FALSE;
  // The icon remembered by StartAnimation is spared, because StopAnimation puts that handle back
  // into m_hIcon.
  if (m_hOwnIcon && m_hOwnIcon != m_hIconBeforeAnim) ::DestroyIcon(m_hOwnIcon);
  m_hOwnIcon = icon;
  m_nIconID = nIDResource;
  return SetIcon(icon);
}

void CXTTrayIcon::FreeAnimation() {
  for (INT_PTR i = 0; i < m_arAnimIcons.GetSize(); ++i)
    if (m_arAnimIcons[i]) ::DestroyIcon(m_arAnimIcons[i]);
  m_arAnimIcons.RemoveAll();
}

BOOL CXTTrayIcon::SetAnimationIcons(const UINT* pIDs, int nCount) {
  // Stopping comes first: while animating, m_hIcon is one of the frames about to be destroyed.
  StopAnimation();
  FreeAnimation();
  for (int i = 0; i < nCount; ++i) {
    HICON icon = LoadIconRes(pIDs[i]);
    if (icon) m_arAnimIcons.Add(icon);
  }
  return m_arAnimIcons.GetSize() > 0;
}

void CXTTrayIcon::StartAnimation(UINT uElapse) {
  if (m_arAnimIcons.GetSize() == 0 || !::IsWindow(m_hWnd)) return;
  // On a restart m_hIcon already holds a frame, so the icon to restore is saved only at the first
  // start.
  if (!m_bAnimating) m_hIconBeforeAnim = m_hIcon;
  m_bAnimating = TRUE;
  m_nFrame = 0;
  m_hIcon = m_arAnimIcons[0];
  SetTimer(kAnimTimer, uElapse ? uElapse : 500, nullptr);
}

void CXTTrayIcon::StopAnimation() {
  if (!m_bAnimating) return;
  if (::IsWindow(m_hWnd)) KillTimer(kAnimTimer);
  m_bAnimating = FALSE;
  m_hIcon = m_hIconBeforeAnim;
  m_nFrame = 0;
}

void CXTTrayIcon::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kAnimTimer && m_bAnimating && m_arAnimIcons.GetSize() > 0) {
    // Wraps around: three frames run 0, 1, 2, 0.
    m_nFrame = (m_nFrame + 1) % static_cast<int>(m_arAnimIcons.GetSize());
    m_hIcon = m_arAnimIcons[m_nFrame];
    return;
  }
  CWnd::OnTimer(nIDEvent);
}

void CXTTrayIcon::OnDestroy() {
  StopAnimation();
  RemoveIcon();
  CWnd::OnDestroy();
}

void CXTTrayIcon::OnTrayNotify(UINT nMouseMessage) {
  CWnd* target = m_pNotifyWnd;
  if (target && ::IsWindow(target->GetSafeHwnd()))
    target->SendMessage(m_nCallbackMsg, m_nIconID, nMouseMessage);
  if (!m_nMenuID || !target) return;
  CMenu menu;
  if (!menu.LoadMenu(m_nMenuID)) return;
  CMenu* popup = menu.GetSubMenu(0);
  if (!popup) return;
  if (nMouseMessage == WM_RBUTTONUP) {
    if (m_nDefMenuItem) popup->SetDefaultItem(m_nDefMenuItem, m_bDefMenuItemByPos);
    CPoint pt;
    ::GetCursorPos(&pt);
    // Without the foreground window, the popup would not close when the user clicks elsewhere.
    target->SetForegroundWindow();
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, pt.x, pt.y, target);
  } else if (nMouseMessage == WM_LBUTTONDBLCLK && m_nDefMenuItem) {
    // WM_COMMAND needs a command id, so a default item given by position is translated first.
    UINT id = m_bDefMenuItemByPos ? popup->GetMenuItemID(static_cast<int>(m_nDefMenuItem)) : m_nDefMenuItem;
    target->SendMessage(WM_COMMAND, id, 0);
  }
}

int CXTTrayIcon::GetTrayIconCount() { return static_cast<int>(Tray().size()); }

// Indexes follow the order of adding; removing an icon shifts the later ones down. An index out of
// range gives null.
CXTTrayIcon* CXTTrayIcon::GetTrayIcon(int nIndex) {
  return nIndex >= 0 && nIndex < GetTrayIconCount() ? Tray()[static_cast<size_t>(nIndex)] : nullptr;
}
