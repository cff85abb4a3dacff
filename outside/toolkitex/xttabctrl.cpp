// Tab controls with one view per tab: the view list, the older tab base and its control.
#include "toolkitex/xttabctrl.h"

#include <algorithm>

// ---- View list ---------------------------------------------------------------------------------

CXTTabViewList::CXTTabViewList() : m_pTabCtrl(nullptr), m_nActive(-1) {}

CXTTabViewList::~CXTTabViewList() = default;

namespace {

void InsertTab(CTabCtrl* tab, int index, LPCSTR label, int image) {
  TCITEM item{};
  item.mask = TCIF_TEXT | (image >= 0 ? TCIF_IMAGE : 0);
  item.pszText = const_cast<LPSTR>(label ? label : "");
  item.iImage = image;
  tab->InsertItem(index, &item);
}

// A view made by the list goes with its window: views delete themselves, other windows
// are deleted here.
void DestroyOwned(CWnd* wnd) {
  BOOL selfDeleting = wnd->IsKindOf(RUNTIME_CLASS(CView));
  if (::IsWindow(wnd->GetSafeHwnd())) wnd->DestroyWindow();
  if (!selfDeleting) delete wnd;
}

}  // namespace

CRect CXTTabViewList::GetPageRect() const {
  CRect rc(0, 0, 0, 0);
  if (!m_pTabCtrl || !::IsWindow(m_pTabCtrl->GetSafeHwnd())) return rc;
  m_pTabCtrl->GetClientRect(&rc);
  m_pTabCtrl->AdjustRect(FALSE, &rc);
  return rc;
}

BOOL CXTTabViewList::AddView(LPCSTR lpszLabel, CRuntimeClass* pViewClass, CCreateContext* pContext, int iIndex,
                             int iIconIndex) {
  if (!m_pTabCtrl || !pViewClass) return FALSE;
  CObject* object = pViewClass->CreateObject();
  CWnd* wnd = dynamic_cast<CWnd*>(object);
  if (!wnd) {
    delete object;
    return FALSE;
  }
  CRect page = GetPageRect();
  UINT id = AFX_IDW_PANE_FIRST + static_cast<UINT>(GetCount());
  if (!wnd->Create(nullptr, nullptr, WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, page, m_pTabCtrl, id, pContext)) {
    // A view that failed deletes itself in PostNcDestroy only when its window existed.
    if (!wnd->IsKindOf(RUNTIME_CLASS(CView)) || wnd->GetSafeHwnd() == nullptr) delete wnd;
    return FALSE;
  }
  int index = iIndex < 0 || iIndex > GetCount() ? GetCount() : iIndex;
  m_views.InsertAt(index, View{wnd, TRUE});
  InsertTab(m_pTabCtrl, index, lpszLabel, iIconIndex);
  if (m_nActive >= index) ++m_nActive;
  if (m_nActive < 0) {
    m_pTabCtrl->SetCurSel(index);
    ShowView(index);
  }
  return TRUE;
}

BOOL CXTTabViewList::AddView(LPCSTR lpszLabel, CWnd* pView, int iIndex, int iIconIndex) {
  if (!m_pTabCtrl || !pView || !::IsWindow(pView->GetSafeHwnd())) return FALSE;
  if (::GetParent(pView->GetSafeHwnd()) != m_pTabCtrl->GetSafeHwnd()) pView->SetParent(m_pTabCtrl);
  pView->ShowWindow(SW_HIDE);
  int index = iIndex < 0 || iIndex > GetCount() ? GetCount() : iIndex;
  m_views.InsertAt(index, View{pView, FALSE});
  InsertTab(m_pTabCtrl, index, lpszLabel, iIconIndex);
  if (m_nActive >= index) ++m_nActive;
  if (m_nActive < 0) {
    m_pTabCtrl->SetCurSel(index);
    ShowView(index);
  }
  return TRUE;
}

void CXTTabViewList::DeleteView(int nView, BOOL bDestroyWnd) {
  if (nView < 0 || nView >= GetCount()) return;
  View v = m_views[nView];
  m_views.RemoveAt(nView);
  if (m_pTabCtrl && ::IsWindow(m_pTabCtrl->GetSafeHwnd())) m_pTabCtrl->DeleteItem(nView);
  if (v.bOwned)
    DestroyOwned(v.pWnd);
  else if (bDestroyWnd && ::IsWindow(v.pWnd->GetSafeHwnd()))
    v.pWnd->DestroyWindow();
  if (m_nActive == nView) {
    m_nActive = -1;
    if (GetCount() > 0) {
      int next = std::min(nView, GetCount() - 1);
      if (m_pTabCtrl && ::IsWindow(m_pTabCtrl->GetSafeHwnd())) m_pTabCtrl->SetCurSel(next);
      ShowView(next);
    }
  } else if (m_nActive > nView) {
    --m_nActive;
  }
}

void CXTTabViewList::DeleteAllViews(BOOL bDestroyWnd) {
  while (GetCount() > 0) DeleteView(GetCount() - 1, bDestroyWnd);
  m_nActive = -1;
}

CWnd* CXTTabViewList::GetView(int nView) const {
  return nView >= 0 && nView < GetCount() ? m_views[nView].pWnd : nullptr;
}

int CXTTabViewList::FindView(const CWnd* pView) const {
  for (int i = 0; i < GetCount(); ++i)
    if (m_views[i].pWnd == pView) return i;
  return -1;
}

void CXTTabViewList::ShowView(int nView) {
  if (nView < 0 || nView >= GetCount()) return;
  if (m_nActive >= 0 && m_nActive < GetCount() && m_nActive != nView) {
    CWnd* old = m_views[m_nActive].pWnd;
    if (::IsWindow(old->GetSafeHwnd())) old->ShowWindow(SW_HIDE);
  }
  m_nActive = nView;
  CWnd* view = m_views[nView].pWnd;
  if (!::IsWindow(view->GetSafeHwnd())) return;
  CRect page = GetPageRect();
  view->SetWindowPos(&CWnd::wndTop, page.left, page.top, page.Width(), page.Height(), SWP_SHOWWINDOW);
  view->EnableWindow(TRUE);
}

void CXTTabViewList::RecalcLayout() {
  CWnd* view = GetActiveView();
  if (!view || !::IsWindow(view->GetSafeHwnd())) return;
  CRect page = GetPageRect();
  view->SetWindowPos(nullptr, page.left, page.top, page.Width(), page.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---- Tab base ----------------------------------------------------------------------------------

CXTTabCtrlBase::CXTTabCtrlBase()
    : m_pTabCtrl(nullptr), m_pNotifyWnd(nullptr), m_bBoldFont(TRUE), m_bXPBorder(TRUE), m_nTabSpacing(4) {
  const CXTAuxData& aux = CXTAuxData::GetData();
  m_penOutline.CreatePen(PS_SOLID, 1, aux.clr3DDkShadow);
  m_penLight.CreatePen(PS_SOLID, 1, aux.clr3DHilight);
  m_penShadow.CreatePen(PS_SOLID, 1, aux.clr3DShadow);
}

CXTTabCtrlBase::~CXTTabCtrlBase() = default;

void CXTTabCtrlBase::AttachTabCtrl(CTabCtrl* pTabCtrl) {
  m_pTabCtrl = pTabCtrl;
  m_views.Attach(pTabCtrl);
}

BOOL CXTTabCtrlBase::AddView(LPCSTR lpszLabel, CRuntimeClass* pViewClass, CDocument* pDoc, CCreateContext* pContext,
                             int iIndex, int iIconIndex) {
  CCreateContext context{};
  if (!pContext && pDoc) {
    context.m_pCurrentDoc = pDoc;
    pContext = &context;
  }
  if (m_pTabCtrl) m_pTabCtrl->ModifyStyle(0, WS_CLIPCHILDREN);
  return m_views.AddView(lpszLabel, pViewClass, pContext, iIndex, iIconIndex);
}

BOOL CXTTabCtrlBase::AddView(LPCSTR lpszLabel, CWnd* pView, int iIndex, int iIconIndex) {
  if (m_pTabCtrl) m_pTabCtrl->ModifyStyle(0, WS_CLIPCHILDREN);
  return m_views.AddView(lpszLabel, pView, iIndex, iIconIndex);
}

void CXTTabCtrlBase::DeleteView(int nView, BOOL bDestroyWnd) { m_views.DeleteView(nView, bDestroyWnd); }

void CXTTabCtrlBase::DeleteAllViews(BOOL bDestroyWnd) { m_views.DeleteAllViews(bDestroyWnd); }

void CXTTabCtrlBase::SetActiveView(int nView) {
  if (!m_pTabCtrl || nView < 0 || nView >= m_pTabCtrl->GetItemCount()) return;
  m_pTabCtrl->SetCurSel(nView);
  OnSelChange();
}

void CXTTabCtrlBase::SetActiveView(CWnd* pView) { SetActiveView(m_views.FindView(pView)); }

void CXTTabCtrlBase::ActivateView(CWnd* pView) {
  int index = m_views.FindView(pView);
  if (index >= 0) m_views.ShowView(index);
}

void CXTTabCtrlBase::GetChildRect(CRect& rcChild) const { rcChild = m_views.GetPageRect(); }

CWnd* CXTTabCtrlBase::GetNotifyWnd() const {
  if (m_pNotifyWnd) return m_pNotifyWnd;
  return m_pTabCtrl ? m_pTabCtrl->GetParent() : nullptr;
}

void CXTTabCtrlBase::OnSelChange() {
  if (!m_pTabCtrl) return;
  int sel = m_pTabCtrl->GetCurSel();
  if (sel >= 0 && sel != m_views.GetActive()) m_views.ShowView(sel);
}

void CXTTabCtrlBase::DrawTabText(CDC* pDC, int nItem, CRect rcItem, BOOL bSelected) {
  const CXTAuxData& aux = CXTAuxData::GetData();
  char text[260] = {};
  TCITEM item{};
  item.mask = TCIF_TEXT | TCIF_IMAGE;
  item.pszText = text;
  item.cchTextMax = sizeof text;
  if (!m_pTabCtrl->GetItem(nItem, &item)) return;
  CImageList* images = m_pTabCtrl->GetImageList();
  CRect rcText = rcItem;
  if (images && images->GetSafeHandle() && item.iImage >= 0) {
    IMAGEINFO info{};
    images->GetImageInfo(item.iImage, &info);
    int cx = info.rcImage.right - info.rcImage.left, cy = info.rcImage.bottom - info.rcImage.top;
    images->Draw(pDC, item.iImage, CPoint(rcItem.left + m_nTabSpacing, rcItem.top + (rcItem.Height() - cy) / 2),
                 ILD_TRANSPARENT);
    rcText.left += m_nTabSpacing + cx;
  }
  pDC->SelectObject(const_cast<CFont*>(bSelected && m_bBoldFont ? &aux.fontBold : &aux.font));
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(aux.clrBtnText);
  pDC->DrawText(text, -1, &rcText, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
}

void CXTTabCtrlBase::DrawTabItem(CDC* pDC, int nItem, CRect rcItem, BOOL bSelected) {
  const CXTAuxData& aux = CXTAuxData::GetData();
  pDC->FillSolidRect(rcItem, bSelected ? aux.clrWindow : aux.clr3DFace);
  CPen* old = pDC->SelectObject(const_cast<CPen*>(bSelected ? &m_penOutline : &m_penShadow));
  pDC->MoveTo(rcItem.left, rcItem.bottom - 1);
  pDC->LineTo(rcItem.left, rcItem.top);
  pDC->LineTo(rcItem.right - 1, rcItem.top);
  pDC->LineTo(rcItem.right - 1, rcItem.bottom);
  pDC->SelectObject(old);
  DrawTabText(pDC, nItem, rcItem, bSelected);
}

void CXTTabCtrlBase::OnDrawTop(CDC* pDC, CRect rcClient, CRect rcSel) {
  int count = m_pTabCtrl->GetItemCount();
  int sel = m_pTabCtrl->GetCurSel();
  for (int i = 0; i < count; ++i) {
    if (i == sel) continue;
    CRect rc;
    m_pTabCtrl->GetItemRect(i, &rc);
    rc.top += 2;
    DrawTabItem(pDC, i, rc, FALSE);
  }
  CRect page = m_views.GetPageRect();
  int base = rcSel.IsRectEmpty() ? page.top - 3 : rcSel.bottom;
  CPen* old = pDC->SelectObject(&m_penOutline);
  pDC->MoveTo(rcClient.left, base);
  pDC->LineTo(rcClient.right, base);
  pDC->SelectObject(old);
  if (sel >= 0 && !rcSel.IsRectEmpty()) {
    CRect rc = rcSel;
    rc.bottom += 1;
    DrawTabItem(pDC, sel, rc, TRUE);
  }
}

void CXTTabCtrlBase::OnDrawBottom(CDC* pDC, CRect rcClient, CRect rcSel) {
  const CXTAuxData& aux = CXTAuxData::GetData();
  int count = m_pTabCtrl->GetItemCount();
  int sel = m_pTabCtrl->GetCurSel();
  for (int i = 0; i < count; ++i) {
    if (i == sel) continue;
    CRect rc;
    m_pTabCtrl->GetItemRect(i, &rc);
    rc.bottom -= 2;
    pDC->FillSolidRect(rc, aux.clr3DFace);
    CPen* old = pDC->SelectObject(&m_penShadow);
    pDC->MoveTo(rc.left, rc.top);
    pDC->LineTo(rc.left, rc.bottom - 1);
    pDC->LineTo(rc.right - 1, rc.bottom - 1);
    pDC->LineTo(rc.right - 1, rc.top - 1);
    pDC->SelectObject(old);
    DrawTabText(pDC, i, rc, FALSE);
  }
  CRect page = m_views.GetPageRect();
  int base = rcSel.IsRectEmpty() ? page.bottom + 2 : rcSel.top - 1;
  CPen* old = pDC->SelectObject(&m_penOutline);
  pDC->MoveTo(rcClient.left, base);
  pDC->LineTo(rcClient.right, base);
  pDC->SelectObject(old);
  if (sel >= 0 && !rcSel.IsRectEmpty()) {
    CRect rc = rcSel;
    rc.top -= 1;
    pDC->FillSolidRect(rc, aux.clrWindow);
    CPen* o = pDC->SelectObject(&m_penOutline);
    pDC->MoveTo(rc.left, rc.top);
    pDC->LineTo(rc.left, rc.bottom - 1);
    pDC->LineTo(rc.right - 1, rc.bottom - 1);
    pDC->LineTo(rc.right - 1, rc.top - 1);
    pDC->SelectObject(o);
    DrawTabText(pDC, sel, rc, TRUE);
  }
}

void CXTTabCtrlBase::OnDrawLeft(CDC* pDC, CRect, CRect) {
  int count = m_pTabCtrl->GetItemCount();
  int sel = m_pTabCtrl->GetCurSel();
  for (int i = 0; i < count; ++i) {
    CRect rc;
    m_pTabCtrl->GetItemRect(i, &rc);
    DrawTabItem(pDC, i, rc, i == sel);
  }
}

void CXTTabCtrlBase::OnDrawRight(CDC* pDC, CRect rcClient, CRect rcSel) { OnDrawLeft(pDC, rcClient, rcSel); }

void CXTTabCtrlBase::PaintTabs(CDC* pDC) {
  const CXTAuxData& aux = CXTAuxData::GetData();
  CRect client;
  m_pTabCtrl->GetClientRect(&client);
  pDC->FillSolidRect(client, aux.clr3DFace);
  if (m_pTabCtrl->GetItemCount() == 0) return;
  CRect sel(0, 0, 0, 0);
  int cur = m_pTabCtrl->GetCurSel();
  if (cur >= 0) m_pTabCtrl->GetItemRect(cur, &sel);
  DWORD style = m_pTabCtrl->GetStyle();
  CFont* oldFont = pDC->SelectObject(const_cast<CFont*>(&aux.font));
  if (style & TCS_VERTICAL) {
    if (style & TCS_RIGHT)
      OnDrawRight(pDC, client, sel);
    else
      OnDrawLeft(pDC, client, sel);
  } else if (style & TCS_BOTTOM) {
    OnDrawBottom(pDC, client, sel);
  } else {
    OnDrawTop(pDC, client, sel);
  }
  if (m_bXPBorder) {
    CRect page = m_views.GetPageRect();
    page.InflateRect(1, 1);
    pDC->Draw3dRect(page, aux.clr3DShadow, aux.clr3DShadow);
  }
  pDC->SelectObject(oldFont);
}

// ---- The older tab control ---------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CXTTabCtrl, CTabCtrl)

BEGIN_MESSAGE_MAP(CXTTabCtrl, CTabCtrl)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CXTTabCtrl::CXTTabCtrl() { AttachTabCtrl(this); }

CXTTabCtrl::~CXTTabCtrl() = default;

void CXTTabCtrl::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  CXTMemDC mem(&dc, client, CXTAuxData::GetData().clr3DFace);
  PaintTabs(&mem);
}

BOOL CXTTabCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CXTTabCtrl::OnSize(UINT nType, int cx, int cy) {
  CTabCtrl::OnSize(nType, cx, cy);
  m_views.RecalcLayout();
}

void CXTTabCtrl::OnDestroy() {
  // Views made from a run-time class go with the control; handed windows stay their owners'.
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
  // Commands of the views' controls go on to the window that holds the tab control.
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
