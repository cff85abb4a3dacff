// A property sheet embedded in a dialog in place of a placeholder tab control.
#include "formulaui/controls.h"

IMPLEMENT_DYNAMIC(CQNTabNotifySheet, CPropertySheet)

BOOL CQNTabNotifySheet::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* notice = reinterpret_cast<const NMHDR*>(lParam);
  if (notice != nullptr && notice->code == static_cast<UINT>(TCN_SELCHANGE))
    if (CWnd* parent = GetParent()) parent->SendMessage(WM_SHEET_TAB_CHANGED);
  return CPropertySheet::OnNotify(wParam, lParam, pResult);
}

void CQNTabNotifySheet::BuildPropPageArray() {
  // The base lays the records out at their own sizes and finds their templates.
  CPropertySheet::BuildPropPageArray();
  auto* at = reinterpret_cast<unsigned char*>(const_cast<PROPSHEETPAGE*>(m_psh.ppsp));
  for (int i = 0; at != nullptr && i < GetPageCount(); ++i) {
    CPropertyPage* page = GetPage(i);
    auto* record = reinterpret_cast<PROPSHEETPAGE*>(at);
    at += page->m_psp.dwSize;
    // Records older than the header fields have none to set.
    if (page->m_psp.dwSize < PROPSHEETPAGEA_V2_SIZE) continue;
    if (!page->m_strHeaderTitle.IsEmpty()) {
      record->pszHeaderTitle = page->m_strHeaderTitle;
      record->dwFlags |= PSP_USEHEADERTITLE;
    }
    if (!page->m_strHeaderSubTitle.IsEmpty()) {
      record->pszHeaderSubTitle = page->m_strHeaderSubTitle;
      record->dwFlags |= PSP_USEHEADERSUBTITLE;
    }
  }
}

IMPLEMENT_DYNAMIC(CQNPageTabCtrl, CTabCtrl)

void CQNPageTabCtrl::PreSubclassWindow() {
  CTabCtrl::PreSubclassWindow();
  if (m_sheet.GetSafeHwnd() != nullptr) return;
  ShowWindow(SW_HIDE);
  EnableWindow(FALSE);
  if (m_sheet.GetPageCount() == 0) return;
  CWnd* parent = GetParent();
  if (!m_sheet.Create(parent, WS_CHILD | WS_VISIBLE | WS_TABSTOP, WS_EX_CONTROLPARENT)) return;
  CRect place;
  GetWindowRect(&place);
  parent->ScreenToClient(&place);
  m_sheet.SetWindowPos(nullptr, place.left, place.top, place.Width(), place.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  if (CTabCtrl* tabs = m_sheet.GetTabControl()) tabs->MoveWindow(0, 0, place.Width(), place.Height());
  m_sheet.SetActivePage(0);
}
