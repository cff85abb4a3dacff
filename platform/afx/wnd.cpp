// CWnd: handle maps, the creation hook, the message path and the window wrappers.
//
// The handle maps are per thread, as the framework keeps them: a window object belongs
// to the thread that created its window, and FromHandle on another thread gives that
// thread a temporary wrapper of its own. No lock is taken on the dispatch path.
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>

#include "afximpl.h"

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

const CWnd CWnd::wndTop(HWND_TOP);
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

namespace {

struct WndMaps {
  std::unordered_map<HWND, CWnd*> permanent;
  std::unordered_map<HWND, CWnd*> temporary;
  ~WndMaps() {
    for (auto& [h, w] : temporary) {
      w->m_hWnd = nullptr;
      delete w;
    }
  }
};

WndMaps& Maps() {
  thread_local WndMaps maps;
  return maps;
}

}  // namespace

_AFX_THREAD_STATE* AFXAPI AfxGetThreadState() {
  thread_local _AFX_THREAD_STATE state;
  return &state;
}

MSG* AFXAPI AfxGetCurrentMessage() { return &AfxGetThreadState()->m_lastSentMsg; }

// ---------------------------------------------------------------------------------------
// Handle maps.

CWnd::CWnd() = default;

CWnd::CWnd(HWND hWnd) { m_hWnd = hWnd; }

CWnd::~CWnd() {
  if (m_hWnd && Maps().permanent.count(m_hWnd) && Maps().permanent[m_hWnd] == this) {
    // The object goes before its window: the window keeps running on its old procedure.
    HWND h = m_hWnd;
    if (m_pfnSuper && ::IsWindow(h) && (WNDPROC)::GetWindowLongPtr(h, GWLP_WNDPROC) == AfxWndProc)
      ::SetWindowLongPtr(h, GWLP_WNDPROC, (LONG_PTR)m_pfnSuper);
    Detach();
  }
}

CWnd* PASCAL CWnd::FromHandlePermanent(HWND hWnd) {
  if (!hWnd) return nullptr;
  auto& m = Maps().permanent;
  auto it = m.find(hWnd);
  return it == m.end() ? nullptr : it->second;
}

CWnd* PASCAL CWnd::FromHandle(HWND hWnd) {
  if (!hWnd) return nullptr;
  if (CWnd* p = FromHandlePermanent(hWnd)) return p;
  auto& t = Maps().temporary;
  auto it = t.find(hWnd);
  if (it != t.end()) return it->second;
  CWnd* p = new CWnd;
  p->m_hWnd = hWnd;
  t.emplace(hWnd, p);
  return p;
}

void PASCAL CWnd::DeleteTempMap() {
  auto& t = Maps().temporary;
  std::unordered_map<HWND, CWnd*> old;
  old.swap(t);
  for (auto& [h, w] : old) {
    w->m_hWnd = nullptr;
    delete w;
  }
}

BOOL CWnd::Attach(HWND hWndNew) {
  if (!hWndNew) return FALSE;
  m_hWnd = hWndNew;
  Maps().permanent[hWndNew] = this;
  // A temporary wrapper of the same handle is dropped with the next clean-up.
  return TRUE;
}

HWND CWnd::Detach() {
  HWND h = m_hWnd;
  if (h) {
    auto& m = Maps().permanent;
    auto it = m.find(h);
    if (it != m.end() && it->second == this) m.erase(it);
  }
  m_hWnd = nullptr;
  return h;
}

// ---------------------------------------------------------------------------------------
// The window procedure and the creation hook.

LRESULT AFXAPI AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
  _AFX_THREAD_STATE* st = AfxGetThreadState();
  MSG saved = st->m_lastSentMsg;
  st->m_lastSentMsg.hwnd = hWnd;
  st->m_lastSentMsg.message = nMsg;
  st->m_lastSentMsg.wParam = wParam;
  st->m_lastSentMsg.lParam = lParam;
  LRESULT lResult = 0;
  try {
    lResult = pWnd->WindowProc(nMsg, wParam, lParam);
  } catch (CException* e) {
    CWinThread* pThread = AfxGetThread();
    lResult = pThread ? pThread->ProcessWndProcException(e, &st->m_lastSentMsg) : (nMsg == WM_CREATE ? -1 : 0);
    e->Delete();
  }
  if (nMsg == WM_NCDESTROY && CWnd::FromHandlePermanent(hWnd) == pWnd) {
    // The class's own WM_NCDESTROY handler did not run the framework's: finish here.
    pWnd->Detach();
    pWnd->PostNcDestroy();
  }
  st->m_lastSentMsg = saved;
  return lResult;
}

namespace {
UINT WindowThreadCallMessage() {
  static const UINT message = ::RegisterWindowMessage("AfxCallOnWindowThread");
  return message;
}
}  // namespace

LRESULT AFXAPI AfxCallOnWindowThread(HWND hWnd, AFX_WINDOW_THREAD_CALL pfn, void* pContext) {
  if (!pfn) return 0;
  if (!hWnd || ::GetWindowThreadProcessId(hWnd, nullptr) == ::GetCurrentThreadId()) return pfn(pContext);
  if (!::IsWindow(hWnd)) return 0;
  return ::SendMessage(hWnd, WindowThreadCallMessage(), reinterpret_cast<WPARAM>(pfn),
                       reinterpret_cast<LPARAM>(pContext));
}

HWND AFXAPI AfxGetForeignMainWindow() {
  CWinApp* app = AfxGetApp();
  CWnd* main = app ? app->m_pMainWnd : nullptr;
  HWND hWnd = main ? main->m_hWnd : nullptr;
  if (!hWnd || !::IsWindow(hWnd) || ::GetWindowThreadProcessId(hWnd, nullptr) == ::GetCurrentThreadId()) return nullptr;
  return hWnd;
}

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
  if (nMsg == WM_QUERYAFXWNDPROC) return 1;
  if (nMsg == WindowThreadCallMessage() && wParam)
    return reinterpret_cast<AFX_WINDOW_THREAD_CALL>(wParam)(reinterpret_cast<void*>(lParam));
  CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
  if (!pWnd) return ::DefWindowProc(hWnd, nMsg, wParam, lParam);
  return AfxCallWndProc(pWnd, hWnd, nMsg, wParam, lParam);
}

WNDPROC AFXAPI AfxGetAfxWndProc() { return AfxWndProc; }

namespace {

LRESULT CALLBACK CbtFilterHook(int code, WPARAM wParam, LPARAM lParam) {
  _AFX_THREAD_STATE* st = AfxGetThreadState();
  if (code == HCBT_CREATEWND && st->m_pWndInit) {
    CWnd* pWndInit = st->m_pWndInit;
    st->m_pWndInit = nullptr;
    HWND hWnd = reinterpret_cast<HWND>(wParam);
    pWndInit->Attach(hWnd);
    pWndInit->PreSubclassWindow();
    WNDPROC old = (WNDPROC)::GetWindowLongPtr(hWnd, GWLP_WNDPROC);
    if (old != AfxWndProc) {
      ::SetWindowLongPtr(hWnd, GWLP_WNDPROC, (LONG_PTR)AfxWndProc);
      pWndInit->m_pfnSuper = old;
    }
  }
  return ::CallNextHookEx(st->m_hHookOldCbtFilter, code, wParam, lParam);
}

}  // namespace

void AFXAPI AfxHookWindowCreate(CWnd* pWnd) {
  _AFX_THREAD_STATE* st = AfxGetThreadState();
  if (!st->m_hHookOldCbtFilter)
    st->m_hHookOldCbtFilter = ::SetWindowsHookEx(WH_CBT, CbtFilterHook, nullptr, ::GetCurrentThreadId());
  st->m_pWndInit = pWnd;
}

BOOL AFXAPI AfxUnhookWindowCreate() {
  _AFX_THREAD_STATE* st = AfxGetThreadState();
  if (st->m_pWndInit) {
    st->m_pWndInit = nullptr;
    return FALSE;
  }
  return TRUE;
}

void afximpl::UnhookThread() {
  _AFX_THREAD_STATE* st = AfxGetThreadState();
  if (st->m_hHookOldCbtFilter) {
    ::UnhookWindowsHookEx(st->m_hHookOldCbtFilter);
    st->m_hHookOldCbtFilter = nullptr;
  }
}

// ---------------------------------------------------------------------------------------
// Window classes.

namespace {

std::mutex& ClassLock() {
  static std::mutex m;
  return m;
}

}  // namespace

BOOL AFXAPI AfxRegisterClass(WNDCLASS* lpWndClass) {
  WNDCLASS existing;
  if (::GetClassInfo(lpWndClass->hInstance, lpWndClass->lpszClassName, &existing)) return TRUE;
  return ::RegisterClass(lpWndClass) != 0;
}

LPCSTR AFXAPI AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon) {
  static std::set<std::string>* names = new std::set<std::string>;  // names live for the process
  char buf[96];
  std::snprintf(buf, sizeof buf, "Afx:%p:%x:%p:%p:%p", (void*)AfxGetInstanceHandle(), nClassStyle, (void*)hCursor,
                (void*)hbrBackground, (void*)hIcon);
  std::lock_guard<std::mutex> g(ClassLock());
  auto it = names->insert(buf).first;
  WNDCLASS wc{};
  wc.style = nClassStyle;
  wc.lpfnWndProc = AfxWndProc;
  wc.hInstance = AfxGetInstanceHandle();
  wc.hIcon = hIcon;
  wc.hCursor = hCursor;
  wc.hbrBackground = hbrBackground;
  wc.lpszClassName = it->c_str();
  if (!AfxRegisterClass(&wc)) AfxThrowResourceException();
  return it->c_str();
}

void afximpl::RegisterStandardClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = AfxWndProc;
    wc.hInstance = AfxGetInstanceHandle();
    wc.style = CS_DBLCLKS;
    wc.lpszClassName = AFX_WND;
    AfxRegisterClass(&wc);
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.hbrBackground = (HBRUSH)(UINT_PTR)(5 + 1);  // COLOR_WINDOW + 1
    wc.lpszClassName = AFX_WNDFRAMEORVIEW;
    AfxRegisterClass(&wc);
    wc.hbrBackground = nullptr;
    wc.lpszClassName = AFX_WNDMDIFRAME;
    AfxRegisterClass(&wc);
    wc.style = 0;
    wc.hbrBackground = (HBRUSH)(UINT_PTR)(15 + 1);  // COLOR_BTNFACE + 1
    wc.lpszClassName = AFX_WNDCONTROLBAR;
    AfxRegisterClass(&wc);
    RegisterMDIClientClass();
  });
}

// ---------------------------------------------------------------------------------------
// Creation and subclassing.

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (!cs.lpszClass) {
    afximpl::RegisterStandardClasses();
    cs.lpszClass = AFX_WND;
  }
  return TRUE;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam) {
  CREATESTRUCT cs{};
  cs.dwExStyle = dwExStyle;
  cs.lpszClass = lpszClassName;
  cs.lpszName = lpszWindowName;
  cs.style = (LONG)dwStyle;
  cs.x = x;
  cs.y = y;
  cs.cx = nWidth;
  cs.cy = nHeight;
  cs.hwndParent = hWndParent;
  cs.hMenu = nIDorHMenu;
  cs.hInstance = AfxGetInstanceHandle();
  cs.lpCreateParams = lpParam;
  if (!PreCreateWindow(cs)) {
    PostNcDestroy();
    return FALSE;
  }
  AfxHookWindowCreate(this);
  HWND hWnd = ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, (DWORD)cs.style, cs.x, cs.y, cs.cx, cs.cy,
                               cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
  if (!AfxUnhookWindowCreate()) PostNcDestroy();  // creation failed before the hook ran
  return hWnd != nullptr;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
  return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, pParentWnd->GetSafeHwnd(), (HMENU)(UINT_PTR)nID, lpParam);
}

BOOL CWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, CCreateContext* pContext) {
  return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, pParentWnd->GetSafeHwnd(), (HMENU)(UINT_PTR)nID, (LPVOID)pContext);
}

BOOL CWnd::DestroyWindow() {
  if (!m_hWnd) return FALSE;
  return ::DestroyWindow(m_hWnd);
}

void CWnd::PreSubclassWindow() {}
void CWnd::PostNcDestroy() {}

void CWnd::CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType) {
  DWORD exStyle = GetExStyle();
  if (nAdjustType == 0) exStyle &= ~WS_EX_CLIENTEDGE;
  ::AdjustWindowRectEx(lpClientRect, GetStyle(), FALSE, exStyle);
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
  if (!Attach(hWnd)) return FALSE;
  PreSubclassWindow();
  WNDPROC old = (WNDPROC)::SetWindowLongPtr(hWnd, GWLP_WNDPROC, (LONG_PTR)AfxWndProc);
  // A window detached from another object still runs the framework's procedure: its own
  // behaviour is then its class's procedure, which must go on seeing its messages.
  if (old == AfxWndProc) old = (WNDPROC)::GetClassLongPtr(hWnd, GCLP_WNDPROC);
  if (old != AfxWndProc) m_pfnSuper = old;
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
  HWND hWndControl = ::GetDlgItem(pParent->GetSafeHwnd(), (int)nID);
  return hWndControl ? SubclassWindow(hWndControl) : FALSE;
}

HWND CWnd::UnsubclassWindow() {
  if (m_pfnSuper) ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, (LONG_PTR)m_pfnSuper);
  m_pfnSuper = nullptr;
  return Detach();
}

// ---------------------------------------------------------------------------------------
// The message path.

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
  ON_WM_NCDESTROY()
  ON_WM_DRAWITEM()
  ON_WM_MEASUREITEM()
  ON_WM_COMPAREITEM()
  ON_WM_DELETEITEM()
  ON_WM_CTLCOLOR()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_WM_PARENTNOTIFY()
END_MESSAGE_MAP()

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT lResult = 0;
  if (!OnWndMsg(message, wParam, lParam, &lResult)) lResult = DefWindowProc(message, wParam, lParam);
  return lResult;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  LRESULT lResult = 0;
  if (message == WM_COMMAND) {
    if (!OnCommand(wParam, lParam)) return FALSE;
    if (pResult) *pResult = 1;
    return TRUE;
  }
  if (message == WM_NOTIFY) {
    NMHDR* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
    if (!pNMHDR || !pNMHDR->hwndFrom || !OnNotify(wParam, lParam, &lResult)) return FALSE;
    if (pResult) *pResult = lResult;
    return TRUE;
  }
  UINT key = (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) ? (UINT)WM_CTLCOLOR : message;
  const AFX_MSGMAP_ENTRY* e = FindMessageEntry(GetMessageMap(), key);
  if (!e) return FALSE;
  AFX_MSGCALL call{message, wParam, lParam, 0, 0, nullptr, 0};
  BOOL handled = e->pfn(this, call);
  if (handled && pResult) *pResult = call.result;
  return handled;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_pfnSuper) return ::CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
  return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
  const MSG& m = AfxGetThreadState()->m_lastSentMsg;
  return DefWindowProc(m.message, m.wParam, m.lParam);
}

BOOL CWnd::PreTranslateMessage(MSG* pMsg) { return FALSE; }

BOOL PASCAL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg) {
  for (HWND hWnd = pMsg->hwnd; hWnd; hWnd = ::GetParent(hWnd)) {
    CWnd* pWnd = FromHandlePermanent(hWnd);
    if (pWnd && pWnd->PreTranslateMessage(pMsg)) return TRUE;
    if (hWnd == hWndStop) break;
  }
  return FALSE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  UINT nID = LOWORD(wParam);
  HWND hWndCtrl = reinterpret_cast<HWND>(lParam);
  int nCode = HIWORD(wParam);
  if (!hWndCtrl) {
    if (nID == 0) return FALSE;
    nCode = CN_COMMAND;  // menus and accelerators
  } else {
    if (ReflectLastMsg(hWndCtrl)) return TRUE;  // the control handled its own notification
    if (nID == 0) return FALSE;
  }
  return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  NMHDR* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
  if (ReflectLastMsg(pNMHDR->hwndFrom, pResult)) return TRUE;
  AFX_NOTIFY notify{pResult, pNMHDR};
  return OnCmdMsg((UINT)pNMHDR->idFrom, (int)MAKELONG(pNMHDR->code, WM_NOTIFY), &notify, nullptr);
}

BOOL PASCAL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult) {
  CWnd* pWnd = FromHandlePermanent(hWndChild);
  if (!pWnd) return FALSE;
  const MSG& m = AfxGetThreadState()->m_lastSentMsg;
  return pWnd->OnChildNotify(m.message, m.wParam, m.lParam, pResult);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  return ReflectChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::ReflectChildNotify(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  LRESULT local = 0;
  if (!pResult) pResult = &local;
  switch (uMsg) {
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_PARENTNOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_COMPAREITEM:
      return CWnd::OnWndMsg(WM_REFLECT_BASE + uMsg, wParam, lParam, pResult);
    case WM_COMMAND: {
      int nCode = HIWORD(wParam);
      if (CCmdTarget::OnCmdMsg(0, (int)MAKELONG(nCode, WM_REFLECT_BASE + WM_COMMAND), nullptr, nullptr)) {
        *pResult = 1;
        return TRUE;
      }
      return FALSE;
    }
    case WM_NOTIFY: {
      NMHDR* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
      AFX_NOTIFY notify{pResult, pNMHDR};
      return CCmdTarget::OnCmdMsg(0, (int)MAKELONG(pNMHDR->code, WM_REFLECT_BASE + WM_NOTIFY), &notify, nullptr);
    }
    default:
      break;
  }
  if (uMsg >= WM_CTLCOLORMSGBOX && uMsg <= WM_CTLCOLORSTATIC) {
    AFX_CTLCOLOR ctl{reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam), uMsg - WM_CTLCOLORMSGBOX};
    *pResult = 0;
    BOOL bResult = CWnd::OnWndMsg(WM_REFLECT_BASE + WM_CTLCOLOR, 0, reinterpret_cast<LPARAM>(&ctl), pResult);
    return bResult && *pResult != 0;
  }
  return FALSE;
}

// ---------------------------------------------------------------------------------------
// Default handlers.

int CWnd::OnCreate(LPCREATESTRUCT) { return (int)Default(); }
BOOL CWnd::OnNcCreate(LPCREATESTRUCT) { return (BOOL)Default(); }
void CWnd::OnDestroy() { Default(); }

void CWnd::OnNcDestroy() {
  CWinThread* pThread = AfxGetThread();
  if (pThread) {
    if (pThread->m_pMainWnd == this) {
      ::PostQuitMessage(0);  // the thread's main window is gone: its loop ends
      pThread->m_pMainWnd = nullptr;
    }
    if (pThread->m_pActiveWnd == this) pThread->m_pActiveWnd = nullptr;
  }
  if (CWinApp* pApp = AfxGetApp(); pApp && pApp != pThread && pApp->m_pMainWnd == this) pApp->m_pMainWnd = nullptr;
  WNDPROC proc = (WNDPROC)::GetWindowLongPtr(m_hWnd, GWLP_WNDPROC);
  Default();
  if (m_pfnSuper && (WNDPROC)::GetWindowLongPtr(m_hWnd, GWLP_WNDPROC) == proc)
    ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, (LONG_PTR)m_pfnSuper);
  Detach();
  PostNcDestroy();
}

void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnSizing(UINT, LPRECT) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnMoving(UINT, LPRECT) { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnNcPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return (BOOL)Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnActivateApp(BOOL, DWORD) { Default(); }
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) { return (int)Default(); }
BOOL CWnd::OnNcActivate(BOOL) { return (BOOL)Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
void CWnd::OnWindowPosChanging(WINDOWPOS*) { Default(); }
void CWnd::OnWindowPosChanged(WINDOWPOS*) { Default(); }
void CWnd::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) { Default(); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return (BOOL)Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return (BOOL)Default(); }
void CWnd::OnMouseHover(UINT, CPoint) { Default(); }
void CWnd::OnMouseLeave() { Default(); }
void CWnd::OnNcLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnNcRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnNcRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnNcMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnNcMouseLeave() { Default(); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysChar(UINT, UINT, UINT) { Default(); }
UINT CWnd::OnGetDlgCode() { return (UINT)Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
BOOL CWnd::OnCopyData(CWnd*, COPYDATASTRUCT*) { return (BOOL)Default(); }

HBRUSH CWnd::OnCtlColor(CDC*, CWnd* pWnd, UINT) {
  LRESULT lResult = 0;
  if (pWnd && ReflectLastMsg(pWnd->m_hWnd, &lResult)) return (HBRUSH)lResult;
  return (HBRUSH)Default();
}

namespace {
// The attached wrapper of the menu, or of one of its pop-ups, that holds the item id.
CMenu* FindMenuOfItem(HMENU hMenu, UINT nID, int nDepth = 0) {
  if (!hMenu || nDepth > 8) return nullptr;
  const int n = ::GetMenuItemCount(hMenu);
  for (int i = 0; i < n; ++i) {
    if (HMENU hSub = ::GetSubMenu(hMenu, i)) {
      if (CMenu* p = FindMenuOfItem(hSub, nID, nDepth + 1)) return p;
    } else if (::GetMenuItemID(hMenu, i) == nID) {
      return afximpl::PermanentMenu(hMenu);
    }
  }
  return nullptr;
}
}  // namespace

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT lpDrawItemStruct) {
  if (lpDrawItemStruct && lpDrawItemStruct->CtlType == ODT_MENU) {
    if (CMenu* pMenu = afximpl::PermanentMenu(reinterpret_cast<HMENU>(lpDrawItemStruct->hwndItem))) {
      pMenu->DrawItem(lpDrawItemStruct);
      return;
    }
  } else if (lpDrawItemStruct && ReflectLastMsg(lpDrawItemStruct->hwndItem)) {
    return;
  }
  Default();
}

void CWnd::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
  if (lpMeasureItemStruct && lpMeasureItemStruct->CtlType == ODT_MENU) {
    const UINT nID = lpMeasureItemStruct->itemID;
    CMenu* pMenu = FindMenuOfItem(afximpl::TrackingMenu(), nID);
    if (!pMenu && (GetStyle() & WS_CHILD) == 0) pMenu = FindMenuOfItem(::GetMenu(m_hWnd), nID);
    if (pMenu) {
      pMenu->MeasureItem(lpMeasureItemStruct);
      return;
    }
  } else if (nIDCtl != 0) {
    HWND hWndChild = ::GetDlgItem(m_hWnd, nIDCtl);
    if (hWndChild && ReflectLastMsg(hWndChild)) return;
  }
  Default();
}

int CWnd::OnCompareItem(int, LPCOMPAREITEMSTRUCT lpCompareItemStruct) {
  LRESULT lResult = 0;
  if (lpCompareItemStruct && ReflectLastMsg(lpCompareItemStruct->hwndItem, &lResult)) return (int)lResult;
  return (int)Default();
}

void CWnd::OnDeleteItem(int, LPDELETEITEMSTRUCT lpDeleteItemStruct) {
  if (lpDeleteItemStruct && ReflectLastMsg(lpDeleteItemStruct->hwndItem)) return;
  Default();
}

void CWnd::OnHScroll(UINT, UINT, CScrollBar* pScrollBar) {
  if (pScrollBar && ReflectLastMsg(pScrollBar->m_hWnd)) return;
  Default();
}

void CWnd::OnVScroll(UINT, UINT, CScrollBar* pScrollBar) {
  if (pScrollBar && ReflectLastMsg(pScrollBar->m_hWnd)) return;
  Default();
}

void CWnd::OnParentNotify(UINT message, LPARAM lParam) {
  if ((LOWORD(message) == WM_CREATE || LOWORD(message) == WM_DESTROY) &&
      ReflectLastMsg(reinterpret_cast<HWND>(lParam)))
    return;
  Default();
}

void CWnd::OnStyleChanged(int, LPSTYLESTRUCT) { Default(); }
void CWnd::OnStyleChanging(int, LPSTYLESTRUCT) { Default(); }
void CWnd::OnInitMenu(CMenu*) { Default(); }
void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) { Default(); }
void CWnd::OnMenuSelect(UINT, UINT, HMENU) { Default(); }
void CWnd::OnEnterIdle(UINT, CWnd*) { Default(); }
void CWnd::OnCancelMode() { Default(); }
void CWnd::OnSettingChange(UINT, LPCSTR) { Default(); }
void CWnd::OnSysColorChange() { Default(); }
void CWnd::OnDropFiles(HDROP) { Default(); }
BOOL CWnd::OnHelpInfo(void*) { return (BOOL)Default(); }
BOOL CWnd::OnQueryEndSession() { return (BOOL)Default(); }
void CWnd::OnEndSession(BOOL) { Default(); }
void CWnd::OnEnterSizeMove() { Default(); }
void CWnd::OnExitSizeMove() { Default(); }
void CWnd::OnChildActivate() { Default(); }
void CWnd::OnMDIActivate(BOOL, CWnd*, CWnd*) { Default(); }
void CWnd::OnHotKey(UINT, UINT, UINT) { Default(); }
