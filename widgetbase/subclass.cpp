// The window-procedure hook chain.
#include "widgetbase/subclass.h"

IMPLEMENT_DYNAMIC(CSubclassWnd2, CObject)

CSubclassWnd2::CSubclassWnd2() : m_pWndHooked(nullptr), m_pOldWndProc(nullptr), m_pNext(nullptr), m_hWndHooked(nullptr) {}

CSubclassWnd2::~CSubclassWnd2() {
  // The owner unhooks first; a hook still in a chain is taken out so that the chain
  // never holds a dead object.
  if (m_hWndHooked != nullptr) CSubclassWnd2Map::GetHookMap().Remove(this);
}

BOOL CSubclassWnd2::HookWindow(CWnd* pWnd) {
  if (pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr) {
    if (m_hWndHooked != nullptr) CSubclassWnd2Map::GetHookMap().Remove(this);
    m_pWndHooked = pWnd;
    CSubclassWnd2Map::GetHookMap().Add(pWnd->GetSafeHwnd(), this);
  } else if (m_hWndHooked != nullptr) {
    CSubclassWnd2Map::GetHookMap().Remove(this);
  }
  return TRUE;
}

BOOL CSubclassWnd2::HookWindow(HWND hWnd) { return HookWindow(hWnd ? CWnd::FromHandle(hWnd) : nullptr); }

LRESULT CSubclassWnd2::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (m_pNext != nullptr) return m_pNext->WindowProc(msg, wp, lp);
  if (m_pOldWndProc != nullptr) return ::CallWindowProc(m_pOldWndProc, m_hWndHooked, msg, wp, lp);
  return ::DefWindowProc(m_hWndHooked, msg, wp, lp);
}

LRESULT CSubclassWnd2::Default() {
  const MSG& cur = AfxGetThreadState()->m_lastSentMsg;
  return CSubclassWnd2::WindowProc(cur.message, cur.wParam, cur.lParam);
}

void CSubclassWnd2::RemoveAllHooks(HWND hWnd) { CSubclassWnd2Map::GetHookMap().RemoveAll(hWnd); }

CSubclassWnd2* CSubclassWnd2::FindHook(HWND hWnd) { return CSubclassWnd2Map::GetHookMap().Lookup(hWnd); }

LRESULT CALLBACK CSubclassWnd2::HookWndProc(HWND hWnd, UINT msg, WPARAM wp, LPARAM lp) {
  _AFX_THREAD_STATE* state = AfxGetThreadState();
  MSG saved = state->m_lastSentMsg;
  state->m_lastSentMsg.hwnd = hWnd;
  state->m_lastSentMsg.message = msg;
  state->m_lastSentMsg.wParam = wp;
  state->m_lastSentMsg.lParam = lp;
  LRESULT result = 0;
  CSubclassWnd2Map& map = CSubclassWnd2Map::GetHookMap();
  CSubclassWnd2* pHook = map.Lookup(hWnd);
  if (pHook == nullptr) {
    result = ::DefWindowProc(hWnd, msg, wp, lp);
  } else if (msg == WM_NCDESTROY) {
    WNDPROC pOld = pHook->m_pOldWndProc;
    map.RemoveAll(hWnd);
    result = pOld ? ::CallWindowProc(pOld, hWnd, msg, wp, lp) : ::DefWindowProc(hWnd, msg, wp, lp);
  } else {
    result = pHook->WindowProc(msg, wp, lp);
  }
  state->m_lastSentMsg = saved;
  return result;
}

// ---------------------------------------------------------------------------------------

CSubclassWnd2Map::CSubclassWnd2Map() : CMapPtrToPtr(10) {}

CSubclassWnd2Map::~CSubclassWnd2Map() = default;

CSubclassWnd2Map& CSubclassWnd2Map::GetHookMap() {
  static CSubclassWnd2Map theMap;
  return theMap;
}

CSubclassWnd2* CSubclassWnd2Map::Lookup(HWND hWnd) const {
  void* value = nullptr;
  if (hWnd == nullptr || !CMapPtrToPtr::Lookup((void*)hWnd, value)) return nullptr;
  return static_cast<CSubclassWnd2*>(value);
}

void CSubclassWnd2Map::Add(HWND hWnd, CSubclassWnd2* pHook) {
  CSubclassWnd2* pHead = Lookup(hWnd);
  pHook->m_hWndHooked = hWnd;
  pHook->m_pNext = pHead;
  SetAt((void*)hWnd, pHook);
  if (pHead != nullptr) {
    pHook->m_pOldWndProc = pHead->m_pOldWndProc;
  } else {
    pHook->m_pOldWndProc =
        (WNDPROC)::SetWindowLongPtr(hWnd, GWLP_WNDPROC, (LONG_PTR)&CSubclassWnd2::HookWndProc);
  }
}

void CSubclassWnd2Map::Remove(CSubclassWnd2* pUnHook) {
  HWND hWnd = pUnHook->m_hWndHooked;
  if (hWnd == nullptr) return;
  CSubclassWnd2* pHook = Lookup(hWnd);
  if (pHook == pUnHook) {
    if (pHook->m_pNext != nullptr) {
      SetAt((void*)hWnd, pHook->m_pNext);
    } else {
      RemoveKey((void*)hWnd);
      if (::IsWindow(hWnd)) ::SetWindowLongPtr(hWnd, GWLP_WNDPROC, (LONG_PTR)pUnHook->m_pOldWndProc);
    }
  } else {
    while (pHook != nullptr && pHook->m_pNext != pUnHook) pHook = pHook->m_pNext;
    if (pHook != nullptr) pHook->m_pNext = pUnHook->m_pNext;
  }
  pUnHook->m_pWndHooked = nullptr;
  pUnHook->m_hWndHooked = nullptr;
  pUnHook->m_pOldWndProc = nullptr;
  pUnHook->m_pNext = nullptr;
}

void CSubclassWnd2Map::RemoveAll(HWND hWnd) {
  for (CSubclassWnd2* pHook = Lookup(hWnd); pHook != nullptr; pHook = Lookup(hWnd)) Remove(pHook);
}
