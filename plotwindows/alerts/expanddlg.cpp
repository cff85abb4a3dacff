// CExpandDlg: collapsing to the marker's left part and expanding to the template size.
#include "plotwindows/alerts.h"

#include "platform/winres.h"

CExpandDlg::CExpandDlg(UINT nIDTemplate, CWnd* pParent, UINT nMarkerID, UINT nToggleID, LPCSTR lpszCollapsed,
                       LPCSTR lpszExpanded, int bButtonText)
    : CDialog(nIDTemplate, pParent),
      m_strCollapsed(lpszCollapsed),
      m_strExpanded(lpszExpanded),
      m_nMarkerID(nMarkerID),
      m_nToggleID(nToggleID),
      m_bButtonText(bButtonText) {}

CExpandDlg::~CExpandDlg() = default;

void CExpandDlg::SetTexts(LPCSTR lpszCollapsed, LPCSTR lpszExpanded) {
  m_strCollapsed = lpszCollapsed;
  m_strExpanded = lpszExpanded;
}

BOOL CExpandDlg::CanExpand(BOOL) { return TRUE; }
void CExpandDlg::OnExpanded(BOOL) {}

void CExpandDlg::Expand(BOOL bExpand) {
  bExpand = bExpand ? TRUE : FALSE;
  if (bExpand == m_bExpanded) return;
  CWnd* pToggle = GetDlgItem(static_cast<int>(m_nToggleID));
  CWnd* pMarker = GetDlgItem(static_cast<int>(m_nMarkerID));
  if (pToggle == nullptr || pMarker == nullptr) return;

  CRect rcMarker;
  pMarker->GetWindowRect(&rcMarker);
  // What lies outside the kept part is of no use while it is cut off.
  for (CWnd* pChild = GetWindow(GW_CHILD); pChild != nullptr; pChild = pChild->GetWindow(GW_HWNDNEXT)) {
    CRect rcChild, rcCommon;
    pChild->GetWindowRect(&rcChild);
    if (!rcCommon.IntersectRect(&rcChild, &rcMarker)) pChild->EnableWindow(bExpand);
  }

  CRect rcWindow;
  GetWindowRect(&rcWindow);
  if (bExpand) {
    SetWindowPos(nullptr, 0, 0, m_sizeFull.cx, m_sizeFull.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessage(DM_REPOSITION);
    if (m_bButtonText)
      pToggle->SetWindowText(m_strExpanded);
    else
      pToggle->EnableWindow(FALSE);
  } else {
    if (m_sizeFull.cx == 0 && m_sizeFull.cy == 0) {
      m_sizeFull = rcWindow.Size();
      pMarker->ShowWindow(SW_HIDE);
    }
    SetWindowPos(nullptr, 0, 0, rcMarker.right - rcWindow.left, rcWindow.Height(),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    pToggle->SetWindowText(m_strCollapsed);
    if (!m_bButtonText) pToggle->EnableWindow(TRUE);
  }
  m_bExpanded = bExpand;
}

void CExpandDlg::Toggle() {
  if (!CanExpand(m_bExpanded)) return;
  Expand(!m_bExpanded);
  if (CWnd* pToggle = GetDlgItem(static_cast<int>(m_nToggleID)))
    if (CWnd* pNext = GetNextDlgTabItem(pToggle)) GotoDlgCtrl(pNext);
  OnExpanded(m_bExpanded);
}

BOOL CExpandDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  Expand(FALSE);
  return TRUE;
}

BOOL CExpandDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == m_nToggleID && HIWORD(wParam) == BN_CLICKED) {
    Toggle();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}
