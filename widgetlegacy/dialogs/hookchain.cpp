// The hook chain: hooks that see a window's messages before its own procedure.
#include "widgetlegacy/dialogs.h"

namespace widgetlegacy {

namespace {

LRESULT CALLBACK HookWndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  _AFX_THREAD_STATE* state = AfxGetThreadState();
  MSG saved = state->m_lastSentMsg;
  state->m_lastSentMsg.hwnd = hWnd;
  state->m_lastSentMsg.message = msg;
  state->m_lastSentMsg.wParam = wParam;
  state->m_lastSentMsg.lParam = lParam;

  CSubclassWndMap& map = CSubclassWndMap::GetHookMap();
  CSubclassWnd* head = map.Lookup(hWnd);
  LRESULT result = 0;
  if (head == nullptr) {
    result = ::DefWindowProc(hWnd, msg, wParam, lParam);
  } else if (msg == WM_NCDESTROY) {
    WNDPROC proc = head->m_pOldWndProc;
    map.RemoveAll(hWnd);
    result = proc ? ::CallWindowProc(proc, hWnd, msg, wParam, lParam) : 0;
  } else {
    result = head->WindowProc(msg, wParam, lParam);
  }
  state->m_lastSentMsg = saved;
  return result;
}

}  // namespace

IMPLEMENT_DYNAMIC(CSubclassWnd, CObject)

CSubclassWnd::CSubclassWnd() : m_hWnd(nullptr), m_pOldWndProc(nullptr), m_pNext(nullptr), m_pfnUserMsg(nullptr) {}

CSubclassWnd::~CSubclassWnd() {
  if (m_hWnd != nullptr) HookWindow((HWND) nullptr);
}

BOOL CSubclassWnd::HookWindow(HWND hWnd) {
  if (hWnd != nullptr) {
    if (m_hWnd != nullptr) HookWindow((HWND) nullptr);
    CSubclassWndMap::GetHookMap().Add(hWnd, this);
  } else if (m_hWnd != nullptr) {
    CSubclassWndMap::GetHookMap().Remove(this);
    m_pOldWndProc = nullptr;
  }
  m_hWnd = hWnd;
  return TRUE;
}

LRESULT CSubclassWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (m_pfnUserMsg != nullptr && m_pfnUserMsg(m_hWnd, msg, wParam, lParam) == 1) return 1;
  if (m_pNext != nullptr) return m_pNext->WindowProc(msg, wParam, lParam);
  if (m_pOldWndProc != nullptr) return ::CallWindowProc(m_pOldWndProc, m_hWnd, msg, wParam, lParam);
  return ::DefWindowProc(m_hWnd, msg, wParam, lParam);
}

LRESULT CSubclassWnd::Default() {
  const MSG& m = AfxGetThreadState()->m_lastSentMsg;
  return WindowProc(m.message, m.wParam, m.lParam);
}

// ---------------------------------------------------------------------------------------

CSubclassWndMap::CSubclassWndMap() : CMapPtrToPtr(10) {}

CSubclassWndMap::~CSubclassWndMap() = default;

CSubclassWndMap& CSubclassWndMap::GetHookMap() {
  static CSubclassWndMap map;
  return map;
}

CSubclassWnd* CSubclassWndMap::Lookup(HWND hWnd) {
  void* value = nullptr;
  if (!CMapPtrToPtr::Lookup((void*)hWnd, value)) return nullptr;
  return static_cast<CSubclassWnd*>(value);
}

void CSubclassWndMap::Add(HWND hWnd, CSubclassWnd* pHook) {
  pHook->m_hWnd = hWnd;
  pHook->m_pNext = Lookup(hWnd);
  SetAt((void*)hWnd, pHook);
  if (pHook->m_pNext != nullptr)
    pHook->m_pOldWndProc = pHook->m_pNext->m_pOldWndProc;
  else
    pHook->m_pOldWndProc = (WNDPROC)::SetWindowLongPtr(hWnd, GWLP_WNDPROC, (LONG_PTR)HookWndProc);
}

void CSubclassWndMap::Remove(CSubclassWnd* pHook) {
  HWND hWnd = pHook->m_hWnd;
  CSubclassWnd* head = Lookup(hWnd);
  if (head == nullptr) return;
  if (head == pHook) {
    if (pHook->m_pNext != nullptr) {
      SetAt((void*)hWnd, pHook->m_pNext);
    } else {
      RemoveKey((void*)hWnd);
      if (::IsWindow(hWnd)) ::SetWindowLongPtr(hWnd, GWLP_WNDPROC, (LONG_PTR)pHook->m_pOldWndProc);
    }
  } else {
    CSubclassWnd* p = head;
    while (p->m_pNext != nullptr && p->m_pNext != pHook) p = p->m_pNext;
    if (p->m_pNext == pHook) p->m_pNext = pHook->m_pNext;
  }
  pHook->m_pNext = nullptr;
}

void CSubclassWndMap::RemoveAll(HWND hWnd) {
  CSubclassWnd* p;
  while ((p = Lookup(hWnd)) != nullptr) p->HookWindow((HWND) nullptr);
}

}  // namespace widgetlegacy
