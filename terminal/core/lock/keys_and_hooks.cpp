// Accelerators, the idle-lock rule and the thread hooks of the main frame.
#include "bars/settings/pages/accel_keys.h"
#include "core/mainframe/mainframe.h"
#include "dock.h"
#include "navigator/menuview.h"
#include "platform/afxhtml.h"
#include "plotwindows/chartcontrol.h"
#include "plotwindows/charttoolbar.h"
#include "plotwindows/chartwindow.h"
#include "tablekit/commongrids.h"
#include "widgetplus/buttons.h"

namespace lockkeys {

// Shift is assumed whenever bCtrl is 0, so the caller has to rule out "neither key held" first.
// Function keys are tried before characters: VK_F5 is 0x74, and 0x74 - 0x70 + 1 gives "F5". An F
// name refused for the table falls through to the character test below.
CString AccelKeyName(UINT vk, BOOL bCtrl) {
  auto allowed = [bCtrl](const CString& n) { return bCtrl ? IsCtrlAccelKeyAllowed(n) : IsShiftAccelKeyAllowed(n); };
  CString name;
  if (vk >= VK_F1 && vk <= VK_F12) {
    name.Format("F%u", vk - VK_F1 + 1);
    if (allowed(name)) return name;
  }
  // The one-character name of the code: number-pad and F1..F11 codes are lower-case
  // letters here and never pass.
  name.Empty();
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9') || (vk >= 'a' && vk <= 'z')) name = static_cast<char>(vk);
  if (!name.IsEmpty() && allowed(name)) return name;
  return CString();
}

// Null is read as an empty entry. "a| 12 |b" gives "12", while an entry with no '|' has no field 1
// and gives an empty string, which HandleAccelKey takes as "no screen assigned".
CString AccelScreenField(LPCSTR lpszEntry) {
  CString field;
  AfxExtractSubString(field, lpszEntry != nullptr ? lpszEntry : "", 1, '|');
  field.Trim();
  return field;
}

// Timer, paint and other routine messages land in the default case, so the wait begins again soon
// after the last key or click without any further input.
int IdleKindOf(UINT nMsg) {
  switch (nMsg) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
      return 0;
    case WM_MOUSEMOVE:
      return 1;
    default:
      return 2;
  }
}

}  // namespace lockkeys

// The number is assigned at run time, so it cannot be a case label. The hooks post it with wParam
// 0 and AskUnlock with 1; OnLockEnforce shows the hidden windows again only for 1, and only once
// the lock is off.
const UINT g_nTivLockEnforceMsg = ::RegisterWindowMessage("TivScreenLockEnforce");

CHookManager::~CHookManager() {
  if (m_hMouseHook != nullptr) ::UnhookWindowsHookEx(m_hMouseHook);
  if (m_hCallWndHook != nullptr) ::UnhookWindowsHookEx(m_hCallWndHook);
  if (m_hCbtHook != nullptr) ::UnhookWindowsHookEx(m_hCbtHook);
}

CHookManager& GetHookManager() {
  static CHookManager manager;
  return manager;
}

namespace {

// Shared by the three hook procedures. It gives null before InstallHooks has run and after the
// main window is destroyed, and the hooks then just pass the event on.
CMainFrame* HookFrame() {
  HWND hMain = GetHookManager().m_hMainWnd;
  if (hMain == nullptr || !::IsWindow(hMain)) return nullptr;
  return dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(hMain));
}

// HC_ACTION leaves out messages that are merely peeked at and stay in the queue, so one click is
// not reported twice. When a screen is found, its answer becomes the hook's result: nonzero keeps
// the button-up from the window under the mouse, and the rest of the hook chain is not called.
LRESULT CALLBACK LockMouseHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION && wParam == WM_RBUTTONUP && lParam != 0) {
    auto* pInfo = reinterpret_cast<MOUSEHOOKSTRUCT*>(lParam);
    if (CMainFrame* pFrame = HookFrame())
      if (CWnd* pScreen = pFrame->FindContextScreen(CWnd::FromHandlePermanent(pInfo->hwnd)))
        return pScreen->SendMessage(WM_TIV_SCREEN_RBUTTONUP, reinterpret_cast<WPARAM>(pInfo->hwnd), lParam);
  }
  return ::CallNextHookEx(GetHookManager().m_hMouseHook, code, wParam, lParam);
}

UINT LockEnforceMessage() { return g_nTivLockEnforceMsg; }

LRESULT CALLBACK LockCallWndHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code >= 0 && lParam != 0) {
    auto* pCall = reinterpret_cast<CWPSTRUCT*>(lParam);
    if (CMainFrame* pFrame = HookFrame()) {
      // This hook runs before the target's window procedure, so the screen hears of the popup menu
      // before the menu's owner does.
      if (pCall->message == WM_INITMENUPOPUP) {
        if (CWnd* pScreen = pFrame->FindContextScreen(CWnd::FromHandlePermanent(pCall->hwnd)))
          pScreen->SendMessage(WM_TIV_SCREEN_INITMENUPOPUP, reinterpret_cast<WPARAM>(pCall->hwnd), lParam);
      } else if (pCall->message == WM_SHOWWINDOW && pCall->wParam && pFrame->IsScreenLocked() &&
                 pCall->hwnd != pFrame->GetSafeHwnd() && (::GetWindowLong(pCall->hwnd, GWL_STYLE) & WS_CHILD) == 0) {
        // A top-level window appears while locked: hide it again once it is shown.
        ::PostMessage(pFrame->GetSafeHwnd(), LockEnforceMessage(), 0, 0);
      }
    }
  }
  return ::CallNextHookEx(GetHookManager().m_hCallWndHook, code, wParam, lParam);
}

// Every restore or maximise of the main window passes the lock check.
LRESULT CALLBACK LockCbtHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_MINMAX) {
    HWND hWnd = reinterpret_cast<HWND>(wParam);
    if (CMainFrame* pFrame = HookFrame(); pFrame != nullptr && hWnd == pFrame->GetSafeHwnd()) {
      // Minimising is let through, and the posted message then hides whatever top-level windows
      // are still visible if the lock is on.
      if (LOWORD(lParam) == SW_MINIMIZE || LOWORD(lParam) == SW_SHOWMINIMIZED) {
        ::PostMessage(hWnd, LockEnforceMessage(), 0, 0);
      } else if (!pFrame->CanRestoreWhileLocked()) {
        // A nonzero result from a CBT hook cancels the size change, so the window stays as it is.
        return 1;
      }
    }
  }
  return ::CallNextHookEx(GetHookManager().m_hCbtHook, code, wParam, lParam);
}

}  // namespace


// May be called again: the window handle is refreshed, while a hook already in place is kept
// rather than installed twice. The hooks cover only the calling thread, which must therefore be
// the one that owns the main window.
void CMainFrame::InstallHooks() {
  CHookManager& hooks = GetHookManager();
  hooks.m_hMainWnd = GetSafeHwnd();
  HINSTANCE hInst = AfxGetInstanceHandle();
  DWORD tid = ::GetCurrentThreadId();
  if (hooks.m_hMouseHook == nullptr) hooks.m_hMouseHook = ::SetWindowsHookEx(WH_MOUSE, LockMouseHook, hInst, tid);
  if (hooks.m_hCallWndHook == nullptr)
    hooks.m_hCallWndHook = ::SetWindowsHookEx(WH_CALLWNDPROC, LockCallWndHook, hInst, tid);
  if (hooks.m_hCbtHook == nullptr) hooks.m_hCbtHook = ::SetWindowsHookEx(WH_CBT, LockCbtHook, hInst, tid);
}

// Climbs from the clicked window to the screen that should handle its context menu. Null means no
// screen takes part, also when pWnd itself is null.
CWnd* CMainFrame::FindContextScreen(CWnd* pWnd) {
  bool bChartToolBar = false;  // the walk came up through a chart control toolbar
  while (pWnd != nullptr) {
    // An edit box is skipped in favour of its parent, which then goes through the same tests in
    // this pass.
    if (pWnd->IsKindOf(RUNTIME_CLASS(CEdit))) {
      pWnd = pWnd->GetParent();
      if (pWnd == nullptr) return nullptr;
    }
    if (pWnd->IsKindOf(RUNTIME_CLASS(CHtmlView)) || pWnd->IsKindOf(RUNTIME_CLASS(CTextDropDownBtn)) ||
        pWnd->IsKindOf(RUNTIME_CLASS(CSplitSetDropDownBtn)) || pWnd->IsKindOf(RUNTIME_CLASS(CPublicCustomButton)) ||
        pWnd->IsKindOf(RUNTIME_CLASS(CXTRollOverButton)) || pWnd->IsKindOf(RUNTIME_CLASS(CMenuView)))
      return nullptr;  // these keep their own context menus
    if (pWnd->IsKindOf(RUNTIME_CLASS(CTivChartControlToolBar))) {
      bChartToolBar = true;
      pWnd = pWnd->GetParent();
      continue;
    }
    // A chart keeps its own context menu; its toolbar's belongs to the screen.
    if (pWnd->IsKindOf(RUNTIME_CLASS(CTivChartWindow)) || pWnd->IsKindOf(RUNTIME_CLASS(CTivChartControl))) {
      // The flag stays set for the rest of the climb, so from a toolbar both the chart control and
      // the chart window are passed through, while a click on the chart itself ends here.
      if (!bChartToolBar) return nullptr;
      pWnd = pWnd->GetParent();
      continue;
    }
    if (pWnd->IsKindOf(RUNTIME_CLASS(CScreenBase))) return pWnd;
    pWnd = pWnd->GetParent();
  }
  return nullptr;
}

// Three results: -1 for no shortcut, so normal handling goes on; FALSE for an allowed key with no
// screen assigned; TRUE when a screen was opened. Ctrl wins if both keys are down: Ctrl+Shift+F5
// looks up "F5" in Accel_Ctrl.
BOOL CMainFrame::HandleAccelKey(MSG* pMsg) {
  BOOL bCtrl = (::GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0;
  BOOL bShift = (::GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0;
  if (!bCtrl && !bShift) return -1;
  CString name = lockkeys::AccelKeyName(static_cast<UINT>(pMsg->wParam), bCtrl);
  if (name.IsEmpty()) return -1;
  char value[512] = {};
  ::GetPrivateProfileString(bCtrl ? "Accel_Ctrl" : "Accel_Shift", name, "", value, sizeof(value), GetAccelFilePath());
  if (lockkeys::AccelScreenField(value).IsEmpty()) return FALSE;
  OpenScreenFromEntry(value);
  return TRUE;
}

BOOL CMainFrame::PreTranslateMessage(MSG* pMsg) {
  // A lock that came due in a modal state runs at the first message after it.
  if (m_nDeferredLock && !InModalState()) {
    // Cleared before the command is sent, since a handler that pumps messages would come back here
    // and send it again.
    m_nDeferredLock = 0;
    SendMessage(WM_COMMAND, lockkeys::kCmdLockScreen, 0);
  }

  switch (lockkeys::IdleKindOf(pMsg->message)) {
    case 0:
      if (m_bIdleTimerRunning) {
        KillTimer(lockkeys::kIdleLockTimer);
        m_bIdleTimerRunning = 0;
      }
      break;
    case 2:
      // A running timer is not restarted, so the delay counts from the first such message after
      // the last input. A SecTime of 5 gives 300000 ms; 0 turns the idle lock off.
      if (m_SetupInfo.SecTime != 0 && !m_nLocked && !m_bIdleTimerRunning) {
        SetTimer(lockkeys::kIdleLockTimer, static_cast<UINT>(m_SetupInfo.SecTime) * lockkeys::kIdleLockMsPerMinute, nullptr);
        m_bIdleTimerRunning = 1;
      }
      break;
    default:
      break;
  }

  if (pMsg->message == WM_TIMECHANGE && !m_bTimeChangeSeen) {
    m_bTimeChangeSeen = 1;
    StartServerTimeCheck();
    return TRUE;
  }

  if (pMsg->message == WM_KEYDOWN && m_SetupInfo.Check_Accel == 1) {
    BOOL r = HandleAccelKey(pMsg);
    // -1 matches neither test and falls through to the code below; FALSE leaves at once, skipping
    // the base class's translation.
    if (r == TRUE) return TRUE;
    if (r == FALSE) return FALSE;
  }

  // Alt+1 to Alt+6 select groups 0 to 5. There is no return, so the base class still sees the key.
  if (pMsg->message == WM_SYSKEYDOWN && (::GetKeyState(VK_MENU) & 0x8000) != 0 && pMsg->wParam >= '1' &&
      pMsg->wParam <= '6')
    m_wndMDIClient.SelectGroup(static_cast<int>(pMsg->wParam - '1'));

  if (pMsg->message == WM_RBUTTONDOWN) ForwardStationRightClick(pMsg);

  return CXTPMDIFrameWnd::PreTranslateMessage(pMsg);
}

// A right click on the empty dock station goes to the main toolbar, in the frame's client
// coordinates less the menu bar's height.
void CMainFrame::ForwardStationRightClick(MSG* pMsg) {
  CDockStation* pStation = m_wndMDIClient.GetCurrentStation();
  if (pStation == nullptr || pMsg->hwnd == nullptr || pMsg->hwnd != pStation->GetSafeHwnd()) return;
  CXTPCommandBars* pBars = GetCommandBars();
  CXTPToolBar* pMainBar = pBars != nullptr ? pBars->GetToolBar(1005) : nullptr;
  if (pMainBar == nullptr || !::IsWindow(pMainBar->GetSafeHwnd())) return;
  // The signed macros matter because client coordinates can be negative while the mouse is
  // captured.
  CPoint pt(GET_X_LPARAM(pMsg->lParam), GET_Y_LPARAM(pMsg->lParam));
  ::ClientToScreen(pMsg->hwnd, &pt);
  ScreenToClient(&pt);
  CXTPMenuBar* pMenu = pBars->GetMenuBar();
  if (pMenu != nullptr && ::IsWindow(pMenu->GetSafeHwnd()) && pMenu->IsWindowVisible()) {
    CRect rc;
    pMenu->GetClientRect(&rc);
    // With a menu bar 25 pixels high, a click at y 60 in the frame reaches the toolbar as y 35. A
    // hidden menu bar takes up no room and is not subtracted.
    pt.y -= rc.Height();
  }
  pMainBar->SendMessage(WM_RBUTTONDOWN, pMsg->wParam, MAKELPARAM(pt.x, pt.y));
}
