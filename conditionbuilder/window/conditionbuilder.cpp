// CConditionbuilder: the host's handle on one wizard window. Without a window every
// operation does nothing and CheckOperation lets the host close.
#include "conditionbuilder/conditionbuilder.h"
#include "conditionbuilder/window.h"

CConditionbuilder::~CConditionbuilder() = default;

int CConditionbuilder::Create(_IConditionbuilder* pHost, RECT* pRect, CWnd* pParent, CWnd*) {
  auto* wnd = new CConditionbuilderWnd;
  wnd->m_pHost = pHost;
  const CRect rect = pRect ? CRect(*pRect) : CRect();
  if (!wnd->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, pParent, nullptr, 0, nullptr)) {
    if (IsLivingConditionbuilderWnd(wnd)) delete wnd;  // no window was made to delete it
    m_pWnd = nullptr;
    return 0;
  }
  m_pWnd = wnd;
  return 1;
}

void CConditionbuilder::MoveWindow(int x, int y, int cx, int cy) {
  if (m_pWnd != nullptr && ::IsWindow(m_pWnd->GetSafeHwnd())) m_pWnd->MoveWindow(x, y, cx, cy, TRUE);
}

void CConditionbuilder::DestroyWindow() {
  if (m_pWnd != nullptr && ::IsWindow(m_pWnd->GetSafeHwnd())) m_pWnd->DestroyWindow();
  m_pWnd = nullptr;
}

int CConditionbuilder::CheckOperation() {
  if (m_pWnd == nullptr || !::IsWindow(m_pWnd->GetSafeHwnd())) return 1;
  return m_pWnd->CheckOperation();
}

void CConditionbuilder::ChangeColor(INT_PTR nColors) {
  if (m_pWnd == nullptr || !::IsWindow(m_pWnd->GetSafeHwnd()) || nColors == 0) return;
  m_pWnd->ChangeColor(reinterpret_cast<const COLORREF*>(nColors));
}
