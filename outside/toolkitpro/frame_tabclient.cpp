// The tab row of an MDI client: one tab per child frame, in the order they came, the
// active one marked; a click activates a frame.
#include <algorithm>

#include "frame_internal.h"

#if TOOLKITPRO_FRAME_PARTS

using namespace tkframe;

namespace {
constexpr UINT kRefreshMessage = WM_APP + 0x3E8;
constexpr UINT kRowId = AFX_IDW_CONTROLBAR_FIRST + 0x40;
constexpr COLORREF kRowBack = RGB(212, 208, 200);
constexpr COLORREF kTabFace = RGB(236, 233, 226);
constexpr COLORREF kTabActive = RGB(255, 255, 255);
constexpr COLORREF kTabBorder = RGB(128, 128, 128);
}  // namespace

IMPLEMENT_DYNAMIC(CXTPTabClientWnd, CWnd)

BEGIN_MESSAGE_MAP(CXTPTabClientWnd::CTabRow, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
  ON_MESSAGE(WM_SIZEPARENT, &CXTPTabClientWnd::CTabRow::OnSizeParent)
  ON_MESSAGE(kRefreshMessage, &CXTPTabClientWnd::CTabRow::OnRefresh)
END_MESSAGE_MAP()

CXTPTabClientWnd::CXTPTabClientWnd() : m_pFrame(nullptr), m_bRefreshPosted(FALSE) { m_wndRow.m_pOwner = this; }

CXTPTabClientWnd::~CXTPTabClientWnd() = default;

BOOL CXTPTabClientWnd::Attach(CMDIFrameWnd* pFrame, BOOL) {
  if (!pFrame || !pFrame->m_hWnd || !pFrame->m_hWndMDIClient || m_pFrame) return FALSE;
  if (!SubclassWindow(pFrame->m_hWndMDIClient)) return FALSE;
  LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW), nullptr, nullptr);
  if (!m_wndRow.CreateEx(0, cls, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), pFrame, kRowId)) {
    UnsubclassWindow();
    return FALSE;
  }
  // Last among the frame's children, so that the bars take their edges first.
  m_wndRow.SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  m_pFrame = pFrame;
  pFrame->RecalcLayout();
  Refresh();
  return TRUE;
}

void CXTPTabClientWnd::Detach() {
  if (!m_pFrame) return;
  CMDIFrameWnd* pFrame = m_pFrame;
  m_pFrame = nullptr;
  if (m_wndRow.m_hWnd) m_wndRow.DestroyWindow();
  if (m_hWnd) UnsubclassWindow();
  if (pFrame->m_hWnd) pFrame->RecalcLayout();
}

// The child frames: known ones in their order, new ones at the end.
void CXTPTabClientWnd::Collect(CPtrArray& frames) {
  frames.RemoveAll();
  if (!m_hWnd) return;
  CPtrArray present;
  for (HWND h = ::GetWindow(m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
    CWnd* p = CWnd::FromHandlePermanent(h);
    if (p && p->IsKindOf(RUNTIME_CLASS(CMDIChildWnd)) && (p->GetStyle() & WS_VISIBLE)) present.Add(h);
  }
  CPtrArray& order = m_order;
  for (INT_PTR i = order.GetSize(); i-- > 0;) {
    BOOL alive = FALSE;
    for (INT_PTR j = 0; j < present.GetSize(); ++j) alive |= present[j] == order[i];
    if (!alive) order.RemoveAt(i);
  }
  for (INT_PTR j = present.GetSize(); j-- > 0;) {
    BOOL known = FALSE;
    for (INT_PTR i = 0; i < order.GetSize(); ++i) known |= present[j] == order[i];
    if (!known) order.Add(present[j]);
  }
  for (INT_PTR i = 0; i < order.GetSize(); ++i) frames.Add(CWnd::FromHandlePermanent((HWND)order[i]));
}

int CXTPTabClientWnd::GetItemCount() {
  CPtrArray frames;
  Collect(frames);
  return (int)frames.GetSize();
}

CMDIChildWnd* CXTPTabClientWnd::GetItemFrame(int nIndex) {
  CPtrArray frames;
  Collect(frames);
  return nIndex >= 0 && nIndex < frames.GetSize() ? (CMDIChildWnd*)frames[nIndex] : nullptr;
}

CString CXTPTabClientWnd::GetItemCaption(int nIndex) {
  CString text;
  if (CMDIChildWnd* p = GetItemFrame(nIndex)) p->GetWindowText(text);
  return text;
}

int CXTPTabClientWnd::GetCurSel() {
  if (!m_pFrame) return -1;
  CMDIChildWnd* pActive = m_pFrame->MDIGetActive();
  CPtrArray frames;
  Collect(frames);
  for (INT_PTR i = 0; i < frames.GetSize(); ++i)
    if (frames[i] == pActive) return (int)i;
  return -1;
}

void CXTPTabClientWnd::SetCurSel(int nIndex) {
  CMDIChildWnd* p = GetItemFrame(nIndex);
  if (!p || !m_pFrame) return;
  if (p->IsIconic()) m_pFrame->MDIRestore(p);
  m_pFrame->MDIActivate(p);
  Refresh();
}

HICON CXTPTabClientWnd::GetItemIcon(CWnd* pFrame) {
  if (pFrame == nullptr || !::IsWindow(pFrame->GetSafeHwnd())) return nullptr;
  return reinterpret_cast<HICON>(pFrame->SendMessage(XTPWM_TABCLIENT_ICON, 0, 0));
}

namespace {
// A tab's width: its caption, and its icon when it has one.
int TabWidth(CDC& dc, CWnd* pFrame, const CString& text) {
  return std::clamp<int>(dc.GetTextExtent(text).cx + 20, 60, 200) + (CXTPTabClientWnd::GetItemIcon(pFrame) ? 18 : 0);
}
}  // namespace

int CXTPTabClientWnd::HitTest(CPoint point) {
  if (!m_wndRow.m_hWnd || point.y < 0 || point.y >= kRowHeight) return -1;
  CPtrArray frames;
  Collect(frames);
  CClientDC dc(&m_wndRow);
  CFont* pOld = dc.SelectObject(XTPPaintManager()->GetRegularFont());
  int x = 2, hit = -1;
  for (INT_PTR i = 0; i < frames.GetSize() && hit < 0; ++i) {
    CString text;
    ((CWnd*)frames[i])->GetWindowText(text);
    int w = TabWidth(dc, (CWnd*)frames[i], text);
    if (point.x >= x && point.x < x + w) hit = (int)i;
    x += w + 1;
  }
  dc.SelectObject(pOld);
  return hit;
}

void CXTPTabClientWnd::Refresh() {
  if (!m_wndRow.m_hWnd || m_bRefreshPosted) return;
  m_bRefreshPosted = TRUE;
  m_wndRow.PostMessage(kRefreshMessage);
}

LRESULT CXTPTabClientWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = CWnd::WindowProc(message, wParam, lParam);
  switch (message) {
    case WM_MDICREATE:
    case WM_MDIDESTROY:
    case WM_MDIACTIVATE:
    case WM_MDINEXT:
    case WM_MDIRESTORE:
    case WM_MDIMAXIMIZE:
    case WM_PARENTNOTIFY:
    case WM_CHILDACTIVATE:
      if (m_pFrame) Refresh();
      break;
    default:
      break;
  }
  return result;
}

LRESULT CXTPTabClientWnd::CTabRow::OnRefresh(WPARAM, LPARAM) {
  if (m_pOwner) {
    m_pOwner->m_bRefreshPosted = FALSE;
    CPtrArray frames;
    m_pOwner->Collect(frames);
  }
  Invalidate(FALSE);
  return 0;
}

LRESULT CXTPTabClientWnd::CTabRow::OnSizeParent(WPARAM, LPARAM lParam) {
  auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
  CRect& rc = *reinterpret_cast<CRect*>(&layout->rect);
  CRect place(rc.left, rc.top, rc.right, rc.top + kRowHeight);
  rc.top += kRowHeight;
  if (layout->hDWP)
    layout->hDWP = ::DeferWindowPos(layout->hDWP, m_hWnd, nullptr, place.left, place.top, place.Width(), place.Height(),
                                    SWP_NOZORDER | SWP_NOACTIVATE);
  return 0;
}

BOOL CXTPTabClientWnd::CTabRow::OnEraseBkgnd(CDC*) { return TRUE; }

void CXTPTabClientWnd::CTabRow::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(&rc, kRowBack);
  if (!m_pOwner) return;
  CPtrArray frames;
  m_pOwner->Collect(frames);
  CMDIChildWnd* pActive = m_pOwner->m_pFrame ? m_pOwner->m_pFrame->MDIGetActive() : nullptr;
  CFont* pOld = dc.SelectObject(XTPPaintManager()->GetRegularFont());
  dc.SetBkMode(TRANSPARENT);
  int x = 2;
  for (INT_PTR i = 0; i < frames.GetSize(); ++i) {
    CWnd* f = (CWnd*)frames[i];
    CString text;
    f->GetWindowText(text);
    int w = TabWidth(dc, f, text);
    BOOL active = f == pActive;
    CRect tab(x, active ? 2 : 4, x + w, rc.bottom);
    dc.FillSolidRect(&tab, active ? kTabActive : kTabFace);
    dc.FillSolidRect(tab.left, tab.top, tab.Width(), 1, kTabBorder);
    dc.FillSolidRect(tab.left, tab.top, 1, tab.Height(), kTabBorder);
    dc.FillSolidRect(tab.right - 1, tab.top, 1, tab.Height(), kTabBorder);
    CRect t = tab;
    t.DeflateRect(8, 0);
    if (HICON icon = GetItemIcon(f)) {
      ::DrawIconEx(dc.m_hDC, t.left - 4, t.top + (t.Height() - 16) / 2, icon, 16, 16, 0, nullptr, DI_NORMAL);
      t.left += 14;
    }
    dc.DrawText(text, &t, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    x += w + 1;
  }
  dc.FillSolidRect(rc.left, rc.bottom - 1, rc.Width(), 1, kTabBorder);
  dc.SelectObject(pOld);
}

void CXTPTabClientWnd::CTabRow::OnLButtonDown(UINT nFlags, CPoint point) {
  if (m_pOwner) {
    int i = m_pOwner->HitTest(point);
    if (i >= 0) {
      m_pOwner->SetCurSel(i);
      return;
    }
  }
  CWnd::OnLButtonDown(nFlags, point);
}

#endif  // TOOLKITPRO_FRAME_PARTS
