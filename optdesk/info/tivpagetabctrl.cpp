// The page tab control and its notifying sheet: the control, bound to a tab control of a
// dialog template, hides itself and lays the sheet of its pages over its own rectangle.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "basekit/kitdata.h"
#include "basekit/window_messages.h"
#include "optdesk/pagetabctrl.h"

// ---- Notifying sheet ---------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTivNotifySheet, CPropertySheet)
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CTivNotifySheet::CTivNotifySheet() = default;
CTivNotifySheet::~CTivNotifySheet() = default;  // the base frees the page block

// The parent hears of a tab change synchronously, before the base class handles the same
// notification, so its handler runs inside this call. The notification is always passed on, with
// or without a parent.
BOOL CTivNotifySheet::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  if (hdr != nullptr && hdr->code == static_cast<UINT>(TCN_SELCHANGE)) {
    if (CWnd* parent = GetParent()) parent->SendMessage(WM_TABSHEET_SELCHANGE, 0, 0);
  }
  return CPropertySheet::OnNotify(wParam, lParam, pResult);
}

BOOL CTivNotifySheet::OnEraseBkgnd(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  // ExcludeClipRect and FillSolidRect both change the DC, which the caller goes on using; the
  // saved state undoes the clipping and the background colour.
  const int saved = pDC->SaveDC();
  if (CTabCtrl* tabs = GetTabControl(); tabs != nullptr && tabs->GetSafeHwnd() != nullptr) {
    CRect rcTabs;
    tabs->GetWindowRect(&rcTabs);
    ScreenToClient(&rcTabs);
    // Leaving the tab control out of the fill keeps its pixels from being overpainted, which would
    // flicker. Until that control exists the whole client area is filled.
    pDC->ExcludeClipRect(&rcTabs);
  }
  pDC->FillSolidRect(&rc, TIV_AFX_DATA::GetData().clrScreenBack);
  pDC->RestoreDC(saved);
  return TRUE;
}

// Packs the pages' records end to end, each taking its own dwSize bytes. Sizes of 52 and 104, for
// example, give a 156-byte block with the second record at byte 52.
void CTivNotifySheet::BuildPropPageArray() {
  // Every page is checked and the block sized before the old block goes.
  const INT_PTR count = m_pages.GetSize();
  size_t total = 0;
  for (INT_PTR i = 0; i < count; ++i) {
    const auto* page = static_cast<const CPropertyPage*>(m_pages[i]);
    if (page == nullptr) AfxThrowInvalidArgException();
    total += page->m_psp.dwSize;
  }
  // With no pages one byte is still requested, because calloc(0) may return null and would pass
  // for a lack of memory.
  auto* block = static_cast<unsigned char*>(std::calloc(total ? total : 1, 1));
  if (block == nullptr) AfxThrowMemoryException();

  unsigned char* at = block;
  for (INT_PTR i = 0; i < count; ++i) {
    const auto* page = static_cast<const CPropertyPage*>(m_pages[i]);
    const DWORD size = page->m_psp.dwSize;
    // A record declared longer than the page's own keeps zeros past it.
    std::memcpy(at, &page->m_psp, std::min<size_t>(size, sizeof page->m_psp));
    auto* psp = reinterpret_cast<PROPSHEETPAGE*>(at);
    // A template its module lacks is looked up along the resource chain.
    if (size >= PROPSHEETPAGE_V1_SIZE && !(psp->dwFlags & PSP_DLGINDIRECT) && psp->pszTemplate != nullptr &&
        !::FindResource(psp->hInstance, psp->pszTemplate, RT_DIALOG))
      psp->hInstance = AfxFindResourceHandle(psp->pszTemplate, RT_DIALOG);
    at += size;
  }
  // The block must come from the malloc family, since it is released with free here and in the
  // base. On a first build the pointer is null, which free ignores.
  std::free(const_cast<PROPSHEETPAGE*>(m_psh.ppsp));
  m_psh.ppsp = reinterpret_cast<LPCPROPSHEETPAGE>(block);
  m_psh.nPages = static_cast<UINT>(count);
}

// ---- Page tab control --------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CTivPageTabCtrl, CTabBaseCtrl)

BEGIN_MESSAGE_MAP(CTivPageTabCtrl, CTabBaseCtrl)
END_MESSAGE_MAP()

CTivPageTabCtrl::CTivPageTabCtrl() = default;
CTivPageTabCtrl::~CTivPageTabCtrl() = default;

// Creates the sheet alone; unlike PreSubclassWindow it neither hides this control nor places the
// sheet over it.
BOOL CTivPageTabCtrl::Create(CWnd* pParentWnd, DWORD dwStyle, DWORD dwExStyle) {
  return m_sheet.Create(pParentWnd, dwStyle, dwExStyle);
}

// Needs no sheet window, unlike the calls below: pages have to be added before the control is
// bound, or PreSubclassWindow creates no sheet.
void CTivPageTabCtrl::AddPage(CPropertyPage* pPage) { m_sheet.AddPage(pPage); }

void CTivPageTabCtrl::RemovePage(CPropertyPage* pPage) {
  if (HasSheet()) m_sheet.RemovePage(pPage);
}

void CTivPageTabCtrl::RemovePage(int nPage) {
  if (HasSheet()) m_sheet.RemovePage(nPage);
}

// Without a sheet the result is -1, as 0 is the first page.
int CTivPageTabCtrl::GetActiveIndex() const { return HasSheet() ? m_sheet.GetActiveIndex() : -1; }

int CTivPageTabCtrl::GetPageIndex(CPropertyPage* pPage) { return HasSheet() ? m_sheet.GetPageIndex(pPage) : -1; }

int CTivPageTabCtrl::GetPageCount() const { return HasSheet() ? m_sheet.GetPageCount() : 0; }

CPropertyPage* CTivPageTabCtrl::GetPage(int nPage) const { return HasSheet() ? m_sheet.GetPage(nPage) : nullptr; }

CPropertyPage* CTivPageTabCtrl::GetActivePage() const { return HasSheet() ? m_sheet.GetActivePage() : nullptr; }

BOOL CTivPageTabCtrl::SetActivePage(int nPage) { return HasSheet() ? m_sheet.SetActivePage(nPage) : FALSE; }

BOOL CTivPageTabCtrl::SetActivePage(CPropertyPage* pPage) {
  return HasSheet() ? m_sheet.SetActivePage(pPage) : FALSE;
}

void CTivPageTabCtrl::SetTitle(LPCSTR lpszText, UINT nStyle) {
  if (HasSheet()) m_sheet.SetTitle(lpszText, nStyle);
}

CTabCtrl* CTivPageTabCtrl::GetTabControl() const {
  if (!HasSheet()) return nullptr;
  auto tabs = reinterpret_cast<HWND>(m_sheet.SendMessage(PSM_GETTABCONTROL, 0, 0));
  // FromHandle may return a temporary object that MFC deletes at idle time, so callers should
  // fetch the pointer again and not store it.
  return tabs != nullptr ? static_cast<CTabCtrl*>(CWnd::FromHandle(tabs)) : nullptr;
}

BOOL CTivPageTabCtrl::ModifyTabStyle(DWORD dwRemove, DWORD dwAdd) {
  CTabCtrl* tabs = GetTabControl();
  // FALSE means either that there is no tab control or that the style was already as asked.
  return tabs != nullptr ? tabs->ModifyStyle(dwRemove, dwAdd) : FALSE;
}

void CTivPageTabCtrl::SetFinishText(LPCSTR lpszText) {
  if (HasSheet()) m_sheet.SendMessage(PSM_SETFINISHTEXT, 0, reinterpret_cast<LPARAM>(lpszText));
}

void CTivPageTabCtrl::SetWizardButtons(DWORD dwFlags) {
  // Posted, so the buttons change only after the current message is handled; the flags travel by
  // value and nothing must outlive the call.
  if (HasSheet()) m_sheet.PostMessage(PSM_SETWIZBUTTONS, 0, static_cast<LPARAM>(dwFlags));
}

void CTivPageTabCtrl::SetWizardMode() {
  if (HasSheet()) m_sheet.m_psh.dwFlags |= PSH_WIZARD;
}

BOOL CTivPageTabCtrl::PressButton(int nButton) {
  if (!HasSheet()) return FALSE;
  // The result is set first because the press is handled inside SendMessage.
  if (nButton == PSBTN_FINISH) m_sheet.SetResult(ID_WIZFINISH);
  m_sheet.SendMessage(PSM_PRESSBUTTON, static_cast<WPARAM>(nButton), 0);
  return TRUE;
}

void CTivPageTabCtrl::EndDialog(int nResult) {
  if (HasSheet()) m_sheet.EndDialog(nResult);
}

void CTivPageTabCtrl::PreSubclassWindow() {
  CTabBaseCtrl::PreSubclassWindow();
  // A sheet already made through Create is kept, and the control stays visible.
  if (HasSheet()) return;

  ShowWindow(SW_HIDE);
  EnableWindow(FALSE);
  if (m_sheet.GetAddedCount() == 0) return;

  CWnd* parent = GetParent();
  if (parent == nullptr || !m_sheet.Create(parent, WS_CHILD | WS_VISIBLE, 0)) return;
  // WS_EX_CONTROLPARENT lets the dialog's Tab key handling reach the controls inside the pages.
  m_sheet.ModifyStyleEx(0, WS_EX_CONTROLPARENT | WS_EX_TRANSPARENT);
  m_sheet.ModifyStyle(0, WS_TABSTOP);

  CRect rc;
  GetWindowRect(&rc);
  // A child window is placed in its parent's client coordinates: with the client origin at screen
  // (100, 200), a control at (110, 230) gives (10, 30).
  parent->ScreenToClient(&rc);
  m_sheet.SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  if (CTabCtrl* tabs = GetTabControl())
    tabs->SetWindowPos(nullptr, 0, 0, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  m_sheet.SetActivePage(0);
}
