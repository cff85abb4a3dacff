// The current edition's tab control with its view list.
#include "toolkitpro/xtptabctrl.h"

namespace toolkitpro {

CXTTabExBase::CXTTabExBase() : m_pTabCtrl(nullptr), m_pNotifyWnd(nullptr) {}

CXTTabExBase::~CXTTabExBase() = default;

void CXTTabExBase::AttachTabCtrl(CTabCtrl* pTabCtrl) {
  m_pTabCtrl = pTabCtrl;
  m_views.Attach(pTabCtrl);
}

BOOL CXTTabExBase::AddView(LPCSTR lpszLabel, CRuntimeClass* pViewClass, CDocument* pDoc, CCreateContext* pContext,
                           int iIndex, int iIconIndex) {
  CCreateContext context{};
  if (!pContext && pDoc) {
    context.m_pCurrentDoc = pDoc;
    pContext = &context;
  }
  if (m_pTabCtrl) m_pTabCtrl->ModifyStyle(0, WS_CLIPCHILDREN);
  return m_views.AddView(lpszLabel, pViewClass, pContext, iIndex, iIconIndex);
}

BOOL CXTTabExBase::AddView(LPCSTR lpszLabel, CWnd* pView, int iIndex, int iIconIndex) {
  if (m_pTabCtrl) m_pTabCtrl->ModifyStyle(0, WS_CLIPCHILDREN);
  return m_views.AddView(lpszLabel, pView, iIndex, iIconIndex);
}

void CXTTabExBase::DeleteView(int nView, BOOL bDestroyWnd) { m_views.DeleteView(nView, bDestroyWnd); }

void CXTTabExBase::DeleteAllViews(BOOL bDestroyWnd) { m_views.DeleteAllViews(bDestroyWnd); }

void CXTTabExBase::SetActiveView(int nView) {
  if (!m_pTabCtrl || nView < 0 || nView >= m_pTabCtrl->GetItemCount()) return;
  m_pTabCtrl->SetCurSel(nView);
  OnSelChange();
}

void CXTTabExBase::SetActiveView(CWnd* pView) { SetActiveView(m_views.FindView(pView)); }

void CXTTabExBase::ActivateView(CWnd* pView) {
  int index = m_views.FindView(pView);
  if (index >= 0) m_views.ShowView(index);
}

CWnd* CXTTabExBase::GetNotifyWnd() const {
  if (m_pNotifyWnd) return m_pNotifyWnd;
  return m_pTabCtrl ? m_pTabCtrl->GetParent() : nullptr;
}

void CXTTabExBase::OnSelChange() {
  if (!m_pTabCtrl) return;
  int sel = m_pTabCtrl->GetCurSel();
  if (sel >= 0 && sel != m_views.GetActive()) m_views.ShowView(sel);
}

// The run-time class carries the namespace in its name, so that it stays apart from the
// older edition's control of the same name in the class registry.
CRuntimeClass* PASCAL CXTTabCtrl::GetThisClass() { return &CXTTabCtrl::classCXTTabCtrl; }
CRuntimeClass CXTTabCtrl::classCXTTabCtrl = {"toolkitpro::CXTTabCtrl",
                                             static_cast<int>(sizeof(CXTTabCtrl)),
                                             0xFFFF,
                                             nullptr,
                                             &CTabCtrl::GetThisClass,
                                             nullptr,
                                             nullptr,
                                             nullptr};
static AFX_CLASSINIT _init_toolkitpro_CXTTabCtrl(&CXTTabCtrl::classCXTTabCtrl);
CRuntimeClass* CXTTabCtrl::GetRuntimeClass() const { return &CXTTabCtrl::classCXTTabCtrl; }

BEGIN_MESSAGE_MAP(CXTTabCtrl, CTabCtrl)
  ON_WM_SIZE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CXTTabCtrl::CXTTabCtrl() { AttachTabCtrl(this); }

CXTTabCtrl::~CXTTabCtrl() = default;

void CXTTabCtrl::OnSize(UINT nType, int cx, int cy) {
  CTabCtrl::OnSize(nType, cx, cy);
  m_views.RecalcLayout();
}

void CXTTabCtrl::OnDestroy() {
  for (int i = m_views.GetCount() - 1; i >= 0; --i) m_views.DeleteView(i, FALSE);
  CTabCtrl::OnDestroy();
}

BOOL CXTTabCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message == WM_NOTIFY) {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (hdr && hdr->hwndFrom == m_hWnd) {
      if (hdr->code == TCN_SELCHANGE) OnSelChange();
      if (hdr->code == TCN_SELCHANGING) OnSelChanging();
    }
  }
  return CTabCtrl::OnChildNotify(message, wParam, lParam, pResult);
}

BOOL CXTTabCtrl::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (CTabCtrl::OnCommand(wParam, lParam)) return TRUE;
  CWnd* target = GetNotifyWnd();
  if (lParam && target && ::IsWindow(target->GetSafeHwnd())) {
    target->SendMessage(WM_COMMAND, wParam, lParam);
    return TRUE;
  }
  return FALSE;
}

BOOL CXTTabCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (CTabCtrl::OnNotify(wParam, lParam, pResult)) return TRUE;
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  CWnd* target = GetNotifyWnd();
  if (hdr && hdr->hwndFrom != m_hWnd && target && ::IsWindow(target->GetSafeHwnd())) {
    LRESULT r = target->SendMessage(WM_NOTIFY, wParam, lParam);
    if (pResult) *pResult = r;
    return TRUE;
  }
  return FALSE;
}

}  // namespace toolkitpro
