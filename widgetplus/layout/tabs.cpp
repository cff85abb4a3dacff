// Order-section tab control, flat multi-colour tab control and the page tab that turns
// a template placeholder into a child property sheet.
#include <cstdlib>
#include <cstring>

#include "basekit/basekit.h"
#include "widgetplus/layout.h"

namespace {

// Colours an order tab strip by section and puts a property sheet where a tab placeholder stood.
// The order control takes its border, background and gradient from a four-row table, picked by the
// section number. The page tab forwards its calls to an inner sheet: pages are added first, then
// subclassing the placeholder builds the sheet over its rectangle. The sheet packs its page list
// into one block for the system and tells its parent when the tab selection changes.
struct SectionColours {
  COLORREF tabBk;
  COLORREF border;
  COLORREF gradient[3];
};

// Indexed by m_nSection, so the number of rows must agree with the limit of 3 in SetJumunSection.
// Rows 2 and 3 hold the same colours.
const SectionColours kSections[4] = {
    {RGB(254, 212, 213), RGB(217, 13, 14), {RGB(213, 76, 76), RGB(237, 28, 29), RGB(242, 71, 71)}},
    {RGB(200, 228, 249), RGB(11, 112, 184), {RGB(57, 165, 234), RGB(27, 132, 199), RGB(32, 138, 205)}},
    {RGB(217, 244, 187), RGB(0, 100, 48), {RGB(18, 144, 78), RGB(11, 121, 64), RGB(14, 152, 80)}},
    {RGB(217, 244, 187), RGB(0, 100, 48), {RGB(18, 144, 78), RGB(11, 121, 64), RGB(14, 152, 80)}},
};

}  // namespace

// ---- CTabCtrlOrder ---------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CTabCtrlOrder, CTabBaseCtrl)
BEGIN_MESSAGE_MAP(CTabCtrlOrder, CTabBaseCtrl)
END_MESSAGE_MAP()

CTabCtrlOrder::CTabCtrlOrder() : m_nSection(0) {
  // Border, tab background and outer area start in the same screen colour, so the border does not
  // stand out until SetJumunSection applies a section.
  COLORREF back = TIV_AFX_DATA::GetData().clrScreenBack;
  m_clrOutArea = back;
  m_clrTabBk = back;
  m_penBorder.CreatePen(PS_SOLID, 1, back);
  std::memcpy(m_clrGradient, kSections[0].gradient, sizeof m_clrGradient);
}

CTabCtrlOrder::~CTabCtrlOrder() = default;

void CTabCtrlOrder::SetOutAreaColor(COLORREF clr) {
  m_clrOutArea = clr;
  // The colour may be set before the window exists; it is then just stored, as there is nothing to
  // repaint.
  if (m_hWnd) Invalidate(FALSE);
}

void CTabCtrlOrder::SetTabBkColor(COLORREF clr) {
  m_clrTabBk = clr;
  if (m_hWnd) Invalidate(FALSE);
}

// Accepts sections 0 to 3; a larger number leaves the current section in place. With bApply false
// just the number is stored, and the border and tab background keep their old colours.
void CTabCtrlOrder::SetJumunSection(UINT nSection, bool bApply) {
  if (nSection > 3) return;
  m_nSection = nSection;
  if (!bApply) return;
  const SectionColours& s = kSections[nSection];
  // The pen object must give up its old handle before CreatePen attaches a new one. The pen
  // getters hand out the address of this same object, so their pointers survive the change.
  m_penBorder.DeleteObject();
  m_penBorder.CreatePen(PS_SOLID, 1, s.border);
  m_clrTabBk = s.tabBk;
  if (m_hWnd) {
    Invalidate(TRUE);
    UpdateWindow();
  }
}

// The selected tab and the body box share one colour and one pen, so they look like a single
// surface.
COLORREF CTabCtrlOrder::GetSelectColorBkGnd() { return m_clrTabBk; }
COLORREF CTabCtrlOrder::GetBodyBoxColorBkGnd() { return m_clrTabBk; }
CPen* CTabCtrlOrder::GetSelectPenBorder() { return &m_penBorder; }
CPen* CTabCtrlOrder::GetBodyBoxPenBorder() { return &m_penBorder; }

// Returns a pointer into the control itself, rewritten by the next call. The caller gets this copy
// because the table is const.
COLORREF* CTabCtrlOrder::GetSelectColorGradient(int& nCount) {
  // The gradient follows the stored section at once, even before it is applied.
  std::memcpy(m_clrGradient, kSections[m_nSection].gradient, sizeof m_clrGradient);
  nCount = 3;
  return m_clrGradient;
}

// ---- CXTFlatManyColorTab -----------------------------------------------------------------

IMPLEMENT_DYNAMIC(CXTFlatManyColorTab, CTabBaseCtrl)
BEGIN_MESSAGE_MAP(CXTFlatManyColorTab, CTabBaseCtrl)
END_MESSAGE_MAP()

CXTFlatManyColorTab::CXTFlatManyColorTab() = default;
CXTFlatManyColorTab::~CXTFlatManyColorTab() = default;

// ---- CTabNotifySheet --------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CTabNotifySheet, CPropertySheet)

CTabNotifySheet::CTabNotifySheet() = default;

CTabNotifySheet::~CTabNotifySheet() = default;  // the base frees the page block

BOOL CTabNotifySheet::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lParam);
  if (hdr && hdr->code == static_cast<UINT>(TCN_SELCHANGE)) {
    // SendMessage waits for the answer, so the parent has finished its handler before the base
    // class sees the notification.
    if (CWnd* parent = GetParent()) parent->SendMessage(WM_TABSHEET_SELCHANGE, 0, 0);
  }
  return CPropertySheet::OnNotify(wParam, lParam, pResult);
}

// Lays the page records end to end in one malloc block, in two passes: the first adds up the
// dwSize values, the second copies. Pages of 52 and 60 bytes give a block of 112 bytes with the
// second record at offset 52. The block must come from malloc, because it is released with free.
void CTabNotifySheet::BuildPropPageArray() {
  std::free(const_cast<PROPSHEETPAGE*>(m_psh.ppsp));
  // Cleared before the steps that can throw, so a failed build leaves an empty header and no
  // pointer to freed memory.
  m_psh.ppsp = nullptr;
  m_psh.nPages = 0;

  const int count = static_cast<int>(m_pages.GetSize());
  size_t total = 0;
  for (int i = 0; i < count; ++i) {
    auto* page = static_cast<CPropertyPage*>(m_pages[i]);
    if (!page) AfxThrowInvalidArgException();
    total += page->m_psp.dwSize;
  }
  // malloc(0) may return null, which the next line would take for lack of memory; hence one byte
  // for an empty sheet.
  BYTE* block = static_cast<BYTE*>(std::malloc(total ? total : 1));
  if (!block) AfxThrowMemoryException();
  BYTE* at = block;
  for (int i = 0; i < count; ++i) {
    auto* page = static_cast<CPropertyPage*>(m_pages[i]);
    const DWORD size = page->m_psp.dwSize;
    std::memset(at, 0, size);
    // A record may be shorter or longer than the structure. The smaller size is copied, and the
    // bytes beyond it stay zero from the memset.
    std::memcpy(at, &page->m_psp, size < sizeof(PROPSHEETPAGE) ? size : sizeof(PROPSHEETPAGE));
    // With PSP_DLGINDIRECT the record points to a template in memory instead of naming a resource,
    // so the lookup is skipped. A new module handle goes into this copy; the page's own record is
    // not changed.
    auto* psp = reinterpret_cast<PROPSHEETPAGE*>(at);
    // A page template that its module lacks is looked up along the resource chain.
    if (!(psp->dwFlags & PSP_DLGINDIRECT) && psp->pszTemplate &&
        !::FindResource(psp->hInstance, psp->pszTemplate, RT_DIALOG))
      psp->hInstance = AfxFindResourceHandle(psp->pszTemplate, RT_DIALOG);
    at += size;
  }
  m_psh.ppsp = reinterpret_cast<PROPSHEETPAGE*>(block);
  m_psh.nPages = static_cast<UINT>(count);
}

// ---- CXTPageTabCtrl ---------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CXTPageTabCtrl, CTabCtrl)
BEGIN_MESSAGE_MAP(CXTPageTabCtrl, CTabCtrl)
END_MESSAGE_MAP()

CXTPageTabCtrl::CXTPageTabCtrl() = default;
CXTPageTabCtrl::~CXTPageTabCtrl() = default;

BOOL CXTPageTabCtrl::Create(CWnd* pParentWnd, DWORD dwStyle, DWORD dwExStyle) {
  return m_sheet.Create(pParentWnd, dwStyle, dwExStyle);
}

// Works without a sheet, unlike the calls below: PreSubclassWindow builds one only if pages are
// already in the list.
void CXTPageTabCtrl::AddPage(CPropertyPage* pPage) { m_sheet.AddPage(pPage); }

void CXTPageTabCtrl::RemovePage(CPropertyPage* pPage) {
  if (SheetMade()) m_sheet.RemovePage(pPage);
}

void CXTPageTabCtrl::RemovePage(int nPage) {
  if (SheetMade()) m_sheet.RemovePage(nPage);
}

int CXTPageTabCtrl::GetActiveIndex() const { return SheetMade() ? m_sheet.GetActiveIndex() : -1; }
int CXTPageTabCtrl::GetPageIndex(CPropertyPage* pPage) { return SheetMade() ? m_sheet.GetPageIndex(pPage) : -1; }
int CXTPageTabCtrl::GetPageCount() const { return SheetMade() ? m_sheet.GetPageCount() : 0; }

CPropertyPage* CXTPageTabCtrl::GetPage(int nPage) const {
  if (!SheetMade() || nPage < 0 || nPage >= m_sheet.Pages().GetSize()) return nullptr;
  return static_cast<CPropertyPage*>(m_sheet.Pages()[nPage]);
}

CPropertyPage* CXTPageTabCtrl::GetActivePage() const { return SheetMade() ? m_sheet.GetActivePage() : nullptr; }
BOOL CXTPageTabCtrl::SetActivePage(int nPage) { return SheetMade() ? m_sheet.SetActivePage(nPage) : FALSE; }
BOOL CXTPageTabCtrl::SetActivePage(CPropertyPage* pPage) { return SheetMade() ? m_sheet.SetActivePage(pPage) : FALSE; }

void CXTPageTabCtrl::SetTitle(LPCSTR lpszText, UINT nStyle) {
  if (SheetMade()) m_sheet.SetTitle(lpszText, nStyle);
}

CTabCtrl* CXTPageTabCtrl::GetTabControl() const {
  if (!SheetMade()) return nullptr;
  // FromHandle may return a temporary wrapper, so callers should use the pointer at once and not
  // store it.
  HWND tab = reinterpret_cast<HWND>(::SendMessage(m_sheet.m_hWnd, PSM_GETTABCONTROL, 0, 0));
  return tab ? static_cast<CTabCtrl*>(CWnd::FromHandle(tab)) : nullptr;
}

void CXTPageTabCtrl::SetFinishText(LPCSTR lpszText) {
  if (SheetMade()) ::SendMessage(m_sheet.m_hWnd, PSM_SETFINISHTEXT, 0, reinterpret_cast<LPARAM>(lpszText));
}

void CXTPageTabCtrl::SetWizardButtons(DWORD dwFlags) {
  // Posted, so the buttons change when the message loop next runs; the finish text above is sent
  // and takes effect before the call returns.
  if (SheetMade()) ::PostMessage(m_sheet.m_hWnd, PSM_SETWIZBUTTONS, 0, static_cast<LPARAM>(dwFlags));
}

void CXTPageTabCtrl::SetWizardMode() {
  if (SheetMade()) m_sheet.Header().dwFlags |= PSH_WIZARD;
}

BOOL CXTPageTabCtrl::PressButton(int nButton) {
  if (!SheetMade()) return FALSE;
  // The result is set before the press, since the sheet may close while SendMessage is still
  // running.
  if (nButton == PSBTN_FINISH) m_sheet.SetModalResult(ID_WIZFINISH);
  ::SendMessage(m_sheet.m_hWnd, PSM_PRESSBUTTON, static_cast<WPARAM>(nButton), 0);
  return TRUE;
}

BOOL CXTPageTabCtrl::ModifyTabStyle(DWORD dwRemove, DWORD dwAdd) {
  CTabCtrl* tab = GetTabControl();
  return tab ? tab->ModifyStyle(dwRemove, dwAdd) : FALSE;
}

void CXTPageTabCtrl::EndDialog(int nEndID) {
  if (SheetMade()) m_sheet.EndDialog(nEndID);
}

// Turns the placeholder into the sheet's seat. The control stays hidden and disabled whether or
// not a sheet can be made, and an existing sheet is not built twice.
void CXTPageTabCtrl::PreSubclassWindow() {
  CTabCtrl::PreSubclassWindow();
  if (SheetMade()) return;

  ShowWindow(SW_HIDE);
  EnableWindow(FALSE);
  if (m_sheet.Pages().GetSize() == 0) return;

  CWnd* parent = GetParent();
  if (!parent || !m_sheet.Create(parent, WS_CHILD | WS_VISIBLE, 0)) return;
  // Lets the dialog's Tab key handling go into the sheet and reach the controls on its pages.
  m_sheet.ModifyStyleEx(0, WS_EX_CONTROLPARENT);
  m_sheet.ModifyStyle(0, WS_TABSTOP);

  CRect rc;
  // A child is placed in its parent's client coordinates. A placeholder at screen (310, 220) in a
  // parent whose client area starts at (300, 200) puts the sheet at (10, 20).
  GetWindowRect(&rc);
  parent->ScreenToClient(&rc);
  m_sheet.SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);

  if (CTabCtrl* tab = m_sheet.GetTabControl()) {
    tab->SetFont(&TIV_AFX_DATA::GetData().fontNormal);
    tab->SetWindowPos(nullptr, 0, 0, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  }
  m_sheet.SetActivePage(0);
}
