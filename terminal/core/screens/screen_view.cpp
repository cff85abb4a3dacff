// The view of a screen frame: one frame tab of the docking library, registered with its
// station under the frame that currently owns the view.
#include "core/screens/screens.h"

IMPLEMENT_DYNCREATE(CTivScreenView, CTivMain_ChinaView)

BEGIN_MESSAGE_MAP(CTivScreenView, CTivMain_ChinaView)
  ON_WM_SIZE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CTivScreenView::CTivScreenView() = default;
CTivScreenView::~CTivScreenView() = default;

CRuntimeClass* ScreenViewClassFor(CCreateContext* pContext) {
  if (!pContext || !pContext->m_pNewViewClass || pContext->m_pNewViewClass == RUNTIME_CLASS(CTivMain_ChinaView))
    return RUNTIME_CLASS(CTivScreenView);
  return pContext->m_pNewViewClass;
}

CScreenBase* CTivScreenView::GetSelectedScreen() const {
  return m_pDockTab && ::IsWindow(m_pDockTab->GetSafeHwnd()) ? m_pDockTab->GetCurSelScreenBase() : nullptr;
}

void CTivScreenView::SetOwner(CIFTivFrame* pOwner) {
  if (pOwner == m_pOwner) return;
  if (CDockStation* pStation = m_pDockTab ? m_pDockTab->GetStation() : nullptr) {
    if (m_pOwner) pStation->RemoveMDIChild(m_pOwner);
    if (pOwner) pStation->AddMDIChild(pOwner);
  }
  m_pOwner = pOwner;
}

void CTivScreenView::FitTab() {
  if (!m_pDockTab || !::IsWindow(m_pDockTab->GetSafeHwnd())) return;
  CRect rc;
  GetClientRect(&rc);
  m_pDockTab->MoveWindow(&rc);
}

CDockTab* CTivScreenView::EnsureTab(CIFTivFrame* pOwner, CDockStation* pStation) {
  if (!m_pDockTab) {
    if (!pStation) {
      if (CWnd* pMain = AfxGetMainWnd())
        pStation = reinterpret_cast<CDockStation*>(pMain->SendMessage(WM_TIV_GET_TAB_STATION, 0, 0));
    }
    auto* pTab = new CDockTab(pStation, this, 1);
    CRect rc;
    GetClientRect(&rc);
    if (!pTab->Create(rc, this, 0)) {
      delete pTab;
      return nullptr;
    }
    m_pDockTab = pTab;
    m_pOwner = nullptr;  // registered below with the tab's station
  }
  SetOwner(pOwner);
  return m_pDockTab;
}

void CTivScreenView::AttachTab(CIFTivFrame* pOwner, CDockTab* pTab) {
  if (!pTab) {
    m_pDockTab = nullptr;
    m_pOwner = nullptr;
    return;
  }
  CDockStation* pStation = pTab->GetStation();
  if (auto* pOld = DYNAMIC_DOWNCAST(CTivScreenView, pTab->GetView()); pOld && pOld != this) {
    if (pStation && pOld->m_pOwner) pStation->RemoveMDIChild(pOld->m_pOwner);
    pOld->m_pOwner = nullptr;
    if (pOld->m_pDockTab == pTab) pOld->m_pDockTab = nullptr;
  }
  if (m_pDockTab && m_pDockTab != pTab) SetOwner(nullptr);
  pTab->SetParent(this);
  pTab->SetView(this);
  m_pDockTab = pTab;
  m_pOwner = nullptr;
  SetOwner(pOwner);
  FitTab();
}

void CTivScreenView::ShowScreen(CIFTivFrame* pOwner, CScreenBase* pScreen, BOOL bInsert, int nPos) {
  CDockTab* pTab = EnsureTab(pOwner, pScreen ? pScreen->GetDockStation() : nullptr);
  if (pTab && pScreen && bInsert) pTab->InsertScreen(pScreen, nPos);
  FitTab();
  ShowWindow(SW_SHOW);
}

CRect CTivScreenView::OntoDesktop(CRect rc, int cxVirtual, int cyVirtual, int cxPrimary) {
  if (rc.left > cxVirtual) {
    const int w = rc.Width();
    rc.left = rc.left - cxPrimary < 0 ? 0 : rc.left - cxPrimary;
    rc.right = rc.left + w;
  }
  if (rc.top > cyVirtual) {
    const int h = rc.Height();
    rc.top = rc.top - h < 0 ? 0 : rc.top - h;
    rc.bottom = rc.top + h;
  }
  return rc;
}

void CTivScreenView::Serialize(CIFTivFrame* pOwner, CWnd* pParent, CArchive& arHeader, CArchive& arBody,
                               SERIALIZE_ARG nArg) {
  if (arBody.IsStoring()) {
    if (!arHeader.IsStoring()) AfxThrowArchiveException(CArchiveException::readOnly);
    arHeader << (int)1 << (int)0;
    CRect rc;
    GetWindowRect(&rc);
    arHeader << (int)rc.left << (int)rc.top << (int)rc.right << (int)rc.bottom;
    if (m_pDockTab) m_pDockTab->Serialize(arHeader, arBody, nArg);
    return;
  }
  if (arHeader.IsStoring()) AfxThrowArchiveException(CArchiveException::writeOnly);
  int nFirst = 0, nSecond = 0;
  arHeader >> nFirst >> nSecond;
  if (nFirst < 1 || nSecond < 0) return;
  int l = 0, t = 0, r = 0, b = 0;
  arHeader >> l >> t >> r >> b;
  const CRect rc = OntoDesktop(CRect(l, t, r, b), ::GetSystemMetrics(SM_CXVIRTUALSCREEN),
                               ::GetSystemMetrics(SM_CYVIRTUALSCREEN), ::GetSystemMetrics(SM_CXSCREEN));
  MoveWindow(&rc, FALSE);
  ShowWindow(SW_HIDE);
  CDockTab* pTab = EnsureTab(pOwner, DYNAMIC_DOWNCAST(CDockStation, pParent));
  if (pTab) pTab->Serialize(arHeader, arBody, nArg);
  ShowWindow(SW_SHOW);
  int size[2] = {rc.Width(), rc.Height()};
  if (CFrameWnd* pFrame = GetParentFrame()) pFrame->SendMessage(WM_TIV_FIT_FRAME, reinterpret_cast<WPARAM>(size), 0);
}

void CTivScreenView::OnSize(UINT nType, int cx, int cy) {
  CTivMain_ChinaView::OnSize(nType, cx, cy);
  FitTab();
}

void CTivScreenView::OnDestroy() {
  CDockTab* pTab = m_pDockTab;
  SetOwner(nullptr);
  m_pDockTab = nullptr;
  if (pTab) {
    if (::IsWindow(pTab->GetSafeHwnd())) pTab->DestroyWindow();
    delete pTab;  // a frame tab is not deleted with its window
  }
  CTivMain_ChinaView::OnDestroy();
}
