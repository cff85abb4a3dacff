// CPropertySheet and CPropertyPage on the common controls' property sheet. The sheet
// runs PropertySheet modeless (DoModal adds the framework's modal loop), styles the
// sheet's template through the sheet callback, and is attached to the sheet's window by
// the creation hook; each page's callback hooks the page object onto the page dialog
// the sheet is about to create.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "afximpl.h"
#include "platform/afxprop.h"

// The runtime class information is needed by the DYNAMIC_DOWNCAST checks below, which turn window
// handles and a page record's lParam back into page and sheet objects.
IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)
IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

namespace {

// The sheet whose PropertySheet call is running on this thread (its template callback
// comes before it has a window).
thread_local CPropertySheet* t_sheetInCreation = nullptr;

// Handles nothing itself: the page's messages reach the CPropertyPage object through the window
// hook that PageCallback arms.
INT_PTR CALLBACK PageDlgProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// The page object is attached to the dialog the sheet creates next.
UINT CALLBACK PageCallback(HWND, UINT uMsg, LPPROPSHEETPAGE ppsp) {
  // For PSPCB_CREATE the return value decides whether the page is created, so FALSE below refuses
  // it; for the other notifications it carries no decision.
  if (uMsg != PSPCB_CREATE) return TRUE;
  CPropertyPage* page = DYNAMIC_DOWNCAST(CPropertyPage, reinterpret_cast<CObject*>(ppsp->lParam));
  if (!page || page->m_hWnd) return FALSE;  // one window per page object
  AfxHookWindowCreate(page);
  return TRUE;
}

// Ctrl+Tab, Ctrl+Page Up and Ctrl+Page Down switch pages, so they belong to the sheet even when
// the focus is inside a page. The 0x8000 bit of GetKeyState means that the key is down.
bool ControlKeyForSheet(const MSG* pMsg) {
  return pMsg->message == WM_KEYDOWN && (::GetKeyState(VK_CONTROL) & 0x8000) &&
         (pMsg->wParam == VK_TAB || pMsg->wParam == VK_PRIOR || pMsg->wParam == VK_NEXT);
}

// The DS_SETFONT bit here has no effect on the sheet, as SheetCallback takes that bit from the
// template.
const DWORD kPopupSheetStyle = DS_MODALFRAME | DS_3DLOOK | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
const int kStandardButtons[] = {IDOK, IDCANCEL, ID_APPLY_NOW, IDHELP};

}  // namespace

// ---- CPropertyPage ----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CPropertyPage, CDialog)
  ON_MESSAGE(WM_INITDIALOG, &CPropertyPage::HandlePageInit)
END_MESSAGE_MAP()

CPropertyPage::CPropertyPage() {
  // dwSize must be set before CommonConstruct, which reads it to decide how large a record the
  // page uses.
  std::memset(&m_psp, 0, sizeof m_psp);
  m_psp.dwSize = sizeof m_psp;
  CommonConstruct(nullptr, 0);
}

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption, DWORD dwSize) {
  std::memset(&m_psp, 0, sizeof m_psp);
  m_psp.dwSize = dwSize;
  CommonConstruct(MAKEINTRESOURCE(nIDTemplate), nIDCaption);
}

CPropertyPage::CPropertyPage(LPCSTR lpszTemplateName, UINT nIDCaption, DWORD dwSize) {
  std::memset(&m_psp, 0, sizeof m_psp);
  m_psp.dwSize = dwSize;
  CommonConstruct(lpszTemplateName, nIDCaption);
}

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption, UINT nIDHeaderTitle, UINT nIDHeaderSubTitle,
                             DWORD dwSize) {
  std::memset(&m_psp, 0, sizeof m_psp);
  m_psp.dwSize = dwSize;
  Construct(nIDTemplate, nIDCaption, nIDHeaderTitle, nIDHeaderSubTitle);
}

CPropertyPage::~CPropertyPage() = default;

void CPropertyPage::Construct(UINT nIDTemplate, UINT nIDCaption) {
  CommonConstruct(MAKEINTRESOURCE(nIDTemplate), nIDCaption);
}

void CPropertyPage::Construct(LPCSTR lpszTemplateName, UINT nIDCaption) {
  CommonConstruct(lpszTemplateName, nIDCaption);
}

// The header texts exist only in records of at least PROPSHEETPAGE_V2_SIZE. For a smaller record,
// writing them would go past the part that its dwSize declares. A string that fails to load leaves
// its flag clear, so the sheet ignores that field.
void CPropertyPage::Construct(UINT nIDTemplate, UINT nIDCaption, UINT nIDHeaderTitle, UINT nIDHeaderSubTitle) {
  CommonConstruct(MAKEINTRESOURCE(nIDTemplate), nIDCaption);
  if (m_psp.dwSize < PROPSHEETPAGE_V2_SIZE) return;  // the record has no room for them
  if (nIDHeaderTitle && m_strHeaderTitle.LoadString(nIDHeaderTitle)) {
    m_psp.pszHeaderTitle = m_strHeaderTitle;
    m_psp.dwFlags |= PSP_USEHEADERTITLE;
  }
  if (nIDHeaderSubTitle && m_strHeaderSubTitle.LoadString(nIDHeaderSubTitle)) {
    m_psp.pszHeaderSubTitle = m_strHeaderSubTitle;
    m_psp.dwFlags |= PSP_USEHEADERSUBTITLE;
  }
}

// Puts the whole record back to its starting state and may run more than once for a page, as when
// Construct follows a constructor. Fields the program set in m_psp earlier are lost, except a
// usable dwSize.
void CPropertyPage::CommonConstruct(LPCSTR lpszTemplateName, UINT nIDCaption) {
  // The size is saved ahead of the memset. A value below PROPSHEETPAGE_V1_SIZE, such as 0, is
  // replaced by the full size of the record.
  DWORD size = m_psp.dwSize >= PROPSHEETPAGE_V1_SIZE ? m_psp.dwSize : static_cast<DWORD>(sizeof m_psp);
  std::memset(&m_psp, 0, sizeof m_psp);
  m_psp.dwSize = size;
  m_psp.dwFlags = PSP_USECALLBACK;
  m_psp.hInstance = lpszTemplateName ? AfxFindResourceHandle(lpszTemplateName, RT_DIALOG) : AfxGetResourceHandle();
  m_psp.pszTemplate = lpszTemplateName;
  m_psp.pfnDlgProc = &PageDlgProc;
  // Stored as a CObject pointer because PageCallback casts it back to exactly that type before
  // checking the class.
  m_psp.lParam = reinterpret_cast<LPARAM>(static_cast<CObject*>(this));
  m_psp.pfnCallback = &PageCallback;
  m_lpszTemplateName = lpszTemplateName;
  // A numeric template id also becomes the page's help id; a template named by a string leaves
  // m_nIDHelp alone.
  if (lpszTemplateName && IS_INTRESOURCE(lpszTemplateName))
    m_nIDHelp = static_cast<UINT>(reinterpret_cast<UINT_PTR>(lpszTemplateName));
  m_strCaption.Empty();
  // pszTitle points into m_strCaption, so code that changes the string later must set the pointer
  // again. Without PSP_USETITLE the tab shows the caption from the dialog template.
  if (nIDCaption && m_strCaption.LoadString(nIDCaption)) {
    m_psp.pszTitle = m_strCaption;
    m_psp.dwFlags |= PSP_USETITLE;
  }
  m_bFirstSetActive = TRUE;
}

// Null while the page has no window, and also when its parent window has no CPropertySheet object
// attached.
CPropertySheet* CPropertyPage::GetParentSheet() const {
  return m_hWnd ? DYNAMIC_DOWNCAST(CPropertySheet, CWnd::FromHandlePermanent(::GetParent(m_hWnd))) : nullptr;
}

// Without a window the call does nothing and is not remembered, so it has to come after the page
// is created.
void CPropertyPage::SetModified(BOOL bChanged) {
  HWND sheet = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
  if (sheet) ::SendMessage(sheet, bChanged ? PSM_CHANGED : PSM_UNCHANGED, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CPropertyPage::CancelToClose() {
  HWND sheet = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
  if (sheet) ::SendMessage(sheet, PSM_CANCELTOCLOSE, 0, 0);
}

// The sheet passes the message to its pages in turn until one answers with a nonzero value; 0
// therefore means that no page answered, or that there is no sheet.
LRESULT CPropertyPage::QuerySiblings(WPARAM wParam, LPARAM lParam) {
  HWND sheet = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
  return sheet ? ::SendMessage(sheet, PSM_QUERYSIBLINGS, wParam, lParam) : 0;
}

// The first activation skips UpdateData because OnInitDialog has just filled the controls. Later
// activations load them again from the members, which another page may have changed meanwhile.
BOOL CPropertyPage::OnSetActive() {
  if (m_bFirstSetActive) m_bFirstSetActive = FALSE;
  else UpdateData(FALSE);
  return TRUE;
}

// Leaving a page moves its controls into the members. Failed validation returns FALSE, which
// OnNotify turns into a refusal, so the page stays in front.
BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }
// The sheet's apply notification ends up in OnOK, and its reset in OnCancel, so a page can
// override those two as an ordinary dialog does.
BOOL CPropertyPage::OnApply() {
  OnOK();
  return TRUE;
}
void CPropertyPage::OnReset() { OnCancel(); }
void CPropertyPage::OnOK() {}
void CPropertyPage::OnCancel() {}
BOOL CPropertyPage::OnQueryCancel() { return TRUE; }
LRESULT CPropertyPage::OnWizardBack() { return 0; }
LRESULT CPropertyPage::OnWizardNext() { return 0; }
BOOL CPropertyPage::OnWizardFinish() { return TRUE; }
// A null window lets the wizard finish. A refusal from OnWizardFinish becomes the value 1, which
// is nonzero and so keeps the wizard open.
HWND CPropertyPage::OnWizardFinishEx() { return OnWizardFinish() ? nullptr : reinterpret_cast<HWND>(TRUE); }

// A template id answered by a wizard page names the sheet's page of that template; a
// page made from an in-memory template is named by that template.
LRESULT CPropertyPage::MapWizardResult(LRESULT lToMap) {
  // 0 (go on as usual) and -1 (stay) are answers in their own right, not template ids.
  if (lToMap == 0 || lToMap == -1) return lToMap;
  CPropertySheet* sheet = GetParentSheet();
  if (!sheet) return lToMap;
  for (INT_PTR i = 0; i < sheet->m_pages.GetSize(); ++i) {
    CPropertyPage* page = static_cast<CPropertyPage*>(sheet->m_pages[i]);
    if (page && (page->m_psp.dwFlags & PSP_DLGINDIRECT) && page->m_lpszTemplateName &&
        page->m_lpszTemplateName == MAKEINTRESOURCE(lToMap))
      return reinterpret_cast<LRESULT>(page->m_psp.pResource);
  }
  return lToMap;
}

BOOL CPropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // The message map goes first, so a handler there can replace the standard treatment of a
  // notification below.
  if (CDialog::OnNotify(wParam, lParam, pResult)) return TRUE;
  NMHDR* hdr = reinterpret_cast<NMHDR*>(lParam);
  // Only the sheet (or the page itself) speaks for the sheet.
  if (hdr->hwndFrom != m_hWnd && hdr->hwndFrom != ::GetParent(m_hWnd)) return FALSE;
  // The callbacks answer TRUE for "go ahead", but the sheet expects 0 for consent, hence the
  // inverted results for leaving a page and for cancelling.
  switch (hdr->code) {
    case PSN_SETACTIVE: {
      // A modal sheet whose loop has ended activates nothing more.
      CPropertySheet* sheet = GetParentSheet();
      // DoModal sets WF_CONTINUEMODAL before the sheet is created; if it came later, the first
      // page would be refused here.
      if (sheet && !sheet->m_bModeless && !(sheet->m_nFlags & WF_CONTINUEMODAL)) *pResult = -1;
      else *pResult = OnSetActive() ? 0 : -1;
      return TRUE;
    }
    case PSN_KILLACTIVE:
      *pResult = !OnKillActive();
      return TRUE;
    // A refused apply keeps the sheet open with this page in front.
    case PSN_APPLY:
      *pResult = OnApply() ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE;
      return TRUE;
    case PSN_RESET:
      OnReset();
      *pResult = 0;
      return TRUE;
    case PSN_QUERYCANCEL:
      *pResult = !OnQueryCancel();
      return TRUE;
    case PSN_WIZNEXT:
      *pResult = MapWizardResult(OnWizardNext());
      return TRUE;
    case PSN_WIZBACK:
      *pResult = MapWizardResult(OnWizardBack());
      return TRUE;
    case PSN_WIZFINISH:
      *pResult = reinterpret_cast<LRESULT>(OnWizardFinishEx());
      return TRUE;
    case PSN_HELP:
      // The page gets the help request as a plain ID_HELP command, so it is handled like any other
      // command.
      SendMessage(WM_COMMAND, ID_HELP);
      *pResult = 0;
      return TRUE;
  }
  return FALSE;
}

BOOL CPropertyPage::PreTranslateMessage(MSG* pMsg) {
  // PSM_ISDIALOGMESSAGE lets the sheet act on the key; TRUE means that it was used and must not be
  // dispatched again.
  if (m_hWnd && ControlKeyForSheet(pMsg)) {
    HWND sheet = ::GetParent(m_hWnd);
    if (sheet && ::SendMessage(sheet, PSM_ISDIALOGMESSAGE, 0, reinterpret_cast<LPARAM>(pMsg))) return TRUE;
  }
  return FALSE;
}

// Works on the copy of the record that goes to the sheet, not on m_psp. A template held in memory
// needs no module; for a resource, the module is looked up again only when the recorded one does
// not contain it.
void CPropertyPage::PreProcessPageTemplate(PROPSHEETPAGE& psp, BOOL) {
  if ((psp.dwFlags & PSP_DLGINDIRECT) || !psp.pszTemplate) return;
  if (!::FindResource(psp.hInstance, psp.pszTemplate, RT_DIALOG))
    psp.hInstance = AfxFindResourceHandle(psp.pszTemplate, RT_DIALOG);
}

LRESULT CPropertyPage::HandlePageInit(WPARAM wParam, LPARAM lParam) {
  m_bFirstSetActive = TRUE;  // a new window: its first activation follows OnInitDialog
  return HandleInitDialog(wParam, lParam);
}

// ---- CPropertySheet ---------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CPropertySheet, CWnd)
  ON_MESSAGE(WM_INITDIALOG, &CPropertySheet::HandleInitDialog)
  ON_WM_CLOSE()
END_MESSAGE_MAP()

CPropertySheet::CPropertySheet() { CommonConstruct(nullptr, 0); }

CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage) {
  CommonConstruct(pParentWnd, iSelectPage);
  Construct(nIDCaption, pParentWnd, iSelectPage);
}

CPropertySheet::CPropertySheet(LPCSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage) {
  CommonConstruct(pParentWnd, iSelectPage);
  Construct(pszCaption, pParentWnd, iSelectPage);
}

CPropertySheet::~CPropertySheet() {
  // A window still open is destroyed first, while the page array and the caption it was created
  // from still exist.
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
  std::free(const_cast<PROPSHEETPAGE*>(m_psh.ppsp));
  m_psh.ppsp = nullptr;
}

// Everything not set here starts as null or 0, including the callback, the module and the page
// array, which BuildPropPageArray passes to free.
void CPropertySheet::CommonConstruct(CWnd* pParentWnd, UINT iSelectPage) {
  std::memset(&m_psh, 0, sizeof m_psh);
  m_psh.dwSize = sizeof m_psh;
  m_psh.dwFlags = PSH_PROPSHEETPAGE;
  m_psh.nStartPage = iSelectPage;
  m_pParentWnd = pParentWnd;
}

void CPropertySheet::Construct(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage) {
  m_strCaption.Empty();
  if (nIDCaption) m_strCaption.LoadString(nIDCaption);
  // The header keeps a pointer into m_strCaption, so it is set again after each change of the
  // string; the old buffer may be gone.
  m_psh.pszCaption = m_strCaption;
  m_psh.nStartPage = iSelectPage;
  m_pParentWnd = pParentWnd;
}

void CPropertySheet::Construct(LPCSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage) {
  m_strCaption = pszCaption ? pszCaption : "";
  m_psh.pszCaption = m_strCaption;
  m_psh.nStartPage = iSelectPage;
  m_pParentWnd = pParentWnd;
}

BOOL CPropertySheet::IsWizard() const { return (m_psh.dwFlags & (PSH_WIZARD | PSH_WIZARD97)) != 0; }

// Packs the page records into one block for PropertySheet. RunSheet calls it on each run, so
// changes made to a page's m_psp before then are picked up.
void CPropertySheet::BuildPropPageArray() {
  // The old array is dropped and the fields cleared before GetPage or the allocation can throw;
  // the header then describes an empty array and the destructor has nothing to free twice.
  std::free(const_cast<PROPSHEETPAGE*>(m_psh.ppsp));
  m_psh.ppsp = nullptr;
  m_psh.nPages = 0;
  size_t total = 0;
  for (INT_PTR i = 0; i < m_pages.GetSize(); ++i) total += GetPage(static_cast<int>(i))->m_psp.dwSize;
  // Zeroed, so a record whose dwSize exceeds the structure known here has a clean tail. An empty
  // sheet still asks for 1 byte, because a null result is taken as out of memory.
  unsigned char* block = static_cast<unsigned char*>(std::calloc(total ? total : 1, 1));
  if (!block) AfxThrowMemoryException();
  unsigned char* at = block;
  BOOL wizard = IsWizard();
  for (INT_PTR i = 0; i < m_pages.GetSize(); ++i) {
    CPropertyPage* page = GetPage(static_cast<int>(i));
    DWORD size = page->m_psp.dwSize;
    std::memcpy(at, &page->m_psp, std::min<size_t>(size, sizeof page->m_psp));
    page->PreProcessPageTemplate(*reinterpret_cast<PROPSHEETPAGE*>(at), wizard);
    // The sheet walks the array by each record's own dwSize, so the records are packed by that and
    // not by sizeof. With sizes 104 and 72, the second starts at offset 104 and the block is 176
    // bytes long.
    at += size;
  }
  m_psh.ppsp = reinterpret_cast<LPCPROPSHEETPAGE>(block);
  m_psh.nPages = static_cast<UINT>(m_pages.GetSize());
}

// The template callback gives the sheet the style DoModal or Create asked for, then the
// program's own callback (m_psh.pfnCallback with PSH_USECALLBACK) runs.
int CALLBACK CPropertySheet::SheetCallback(HWND hwnd, UINT uMsg, LPARAM lParam) {
  // Before the sheet has a window its object can be found only through the thread variable; later
  // calls find it by the window handle.
  CPropertySheet* sheet = t_sheetInCreation;
  if (!sheet && hwnd) sheet = DYNAMIC_DOWNCAST(CPropertySheet, CWnd::FromHandlePermanent(hwnd));
  if (!sheet) return 0;
  if (uMsg == PSCB_PRECREATE && lParam) {
    unsigned char* t = reinterpret_cast<unsigned char*>(lParam);
    WORD w0, w1;
    std::memcpy(&w0, t, 2);
    std::memcpy(&w1, t + 2, 2);
    // An extended dialog template begins with the words 1 and 0xFFFF and has its extended style at
    // byte 8 and its style at byte 12. A plain one has the style at 0 and the extended style at 4.
    // The fields are copied with memcpy so that the template's alignment does not matter.
    bool ex = w0 == 1 && w1 == 0xFFFF;
    size_t styleAt = ex ? 12 : 0, exStyleAt = ex ? 8 : 4;
    DWORD style;
    std::memcpy(&style, t + styleAt, 4);
    // The template's font stays.
    DWORD want = (sheet->m_dwSheetStyle & ~DS_SETFONT) | (style & DS_SETFONT);
    // DS_SETFONT tells the dialog manager that font data follows in the template, so the bit has
    // to match what the template really contains.
    std::memcpy(t + styleAt, &want, 4);
    std::memcpy(t + exStyleAt, &sheet->m_dwSheetExStyle, 4);
  }
  return sheet->m_pfnUserCallback ? sheet->m_pfnUserCallback(hwnd, uMsg, lParam) : 0;
}

// Both DoModal and Create come through here. The header is changed just for the PropertySheet call
// and then put back, so the program sees its own flags, callback and module and the sheet can be
// run again. The result is TRUE only when the window exists and is attached to this object.
BOOL CPropertySheet::RunSheet(DWORD dwStyle, DWORD dwExStyle) {
  m_dwSheetStyle = dwStyle;
  m_dwSheetExStyle = dwExStyle;
  // The resource handle of the moment, unless the program chose a module.
  BuildPropPageArray();
  HINSTANCE instance = m_psh.hInstance;
  if (!instance) m_psh.hInstance = AfxGetResourceHandle();
  DWORD flags = m_psh.dwFlags;
  PFNPROPSHEETCALLBACK callback = m_psh.pfnCallback;
  // Kept in its own member, because the sheet can call back after m_psh has been restored.
  m_pfnUserCallback = (flags & PSH_USECALLBACK) ? callback : nullptr;
  m_psh.dwFlags |= PSH_MODELESS | PSH_USECALLBACK;
  m_psh.pfnCallback = &SheetCallback;
  // The previous value is kept, since a sheet may be created while another is still being created
  // on this thread.
  CPropertySheet* outer = t_sheetInCreation;
  t_sheetInCreation = this;
  AfxHookWindowCreate(this);
  INT_PTR r = ::PropertySheet(&m_psh);
  BOOL attached = AfxUnhookWindowCreate();
  t_sheetInCreation = outer;
  m_psh.dwFlags = flags;
  m_psh.pfnCallback = callback;
  m_psh.hInstance = instance;
  // No window was attached, so no window destruction will bring the final cleanup call; it is made
  // here instead.
  if (!attached) PostNcDestroy();
  // The locals are tested before m_hWnd: when nothing was attached, the test ends without touching
  // a member, which matters if PostNcDestroy has deleted the object.
  return r != 0 && r != -1 && attached && m_hWnd != nullptr;
}

INT_PTR CPropertySheet::DoModal() {
  // The owner is the top-level window of the parent (or of the main window).
  HWND parent = m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr;
  if (!parent) {
    CWnd* main = AfxGetMainWnd();
    parent = main ? main->GetSafeHwnd() : nullptr;
  }
  while (parent && (::GetWindowLong(parent, GWL_STYLE) & WS_CHILD)) parent = ::GetParent(parent);
  m_psh.hwndParent = parent;
  BOOL enableParent = FALSE;
  // Only an owner that was enabled is disabled and later enabled again; one disabled by somebody
  // else stays that way.
  if (parent && ::IsWindowEnabled(parent)) {
    ::EnableWindow(parent, FALSE);
    enableParent = TRUE;
  }
  // Whatever holds the mouse, such as a drag or an open menu, is told to let go before the sheet
  // takes over the input.
  if (HWND capture = ::GetCapture()) ::SendMessage(capture, WM_CANCELMODE, 0, 0);

  // Set before RunSheet, because page notifications and button clicks arrive while the sheet is
  // still being created.
  m_bModeless = FALSE;
  m_nModalResult = 0;
  m_nFlags |= WF_CONTINUEMODAL;
  INT_PTR result = -1;
  try {
    if (RunSheet(kPopupSheetStyle, WS_EX_DLGMODALFRAME)) {
      result = m_nModalResult;
      // The sheet may have been closed during its creation. The loop is then skipped and the
      // result is the one recorded by OnCommand or OnClose.
      if (ContinueModal()) {
        DWORD loop = MLF_SHOWONIDLE;
        if (GetStyle() & DS_NOIDLEMSG) loop |= MLF_NOIDLEMSG;
        result = RunModalLoop(loop);
      }
    }
  } catch (CException* e) {
    // A framework exception ends here and the caller sees -1, the same as for a sheet that could
    // not be created. The cleanup below runs in both cases.
    e->Delete();
    result = -1;
  }
  m_nFlags &= ~(WF_CONTINUEMODAL | WF_MODALLOOP);
  // The owner is enabled before the sheet hides, so that the activation goes back to it.
  if (enableParent) ::EnableWindow(parent, TRUE);
  if (m_hWnd)
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
  // The activation is moved only if the sheet still has it, so a window the user has switched to
  // is not disturbed.
  if (parent && m_hWnd && ::GetActiveWindow() == m_hWnd) ::SetActiveWindow(parent);
  if (m_hWnd) DestroyWindow();
  return result;
}

BOOL CPropertySheet::Create(CWnd* pParentWnd, DWORD dwStyle, DWORD dwExStyle) {
  // The value -1 asks for the default: the style of a modal sheet, made visible.
  if (dwStyle == static_cast<DWORD>(-1)) dwStyle = kPopupSheetStyle | WS_VISIBLE;
  if (!pParentWnd) pParentWnd = m_pParentWnd;
  if (!pParentWnd && !(dwStyle & WS_CHILD)) pParentWnd = AfxGetMainWnd();
  m_pParentWnd = pParentWnd;
  m_psh.hwndParent = pParentWnd->GetSafeHwnd();
  m_bModeless = TRUE;
  return RunSheet(dwStyle, dwExStyle);
}

LRESULT CPropertySheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT r = CWnd::WindowProc(message, wParam, lParam);
  // A page whose window could not be made leaves the creation hook armed for it.
  _AFX_THREAD_STATE* st = AfxGetThreadState();
  // Left armed, the hook would attach the page object to whatever window is created next. The
  // class check leaves alone a hook armed for some other kind of window.
  if (st->m_pWndInit && DYNAMIC_DOWNCAST(CPropertyPage, st->m_pWndInit)) AfxUnhookWindowCreate();
  return r;
}

BOOL CPropertySheet::ContinueModal() {
  if (!CWnd::ContinueModal()) return FALSE;
  // A sheet that has been closed has no page left to show.
  return m_hWnd && ::SendMessage(m_hWnd, PSM_GETCURRENTPAGEHWND, 0, 0) != 0;
}

BOOL CPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (CWnd::OnCommand(wParam, lParam)) return TRUE;
  // A push button that is clicked is the sheet's result should it close now.
  HWND control = reinterpret_cast<HWND>(lParam);
  // Menu and accelerator commands have no control handle. BN_CLICKED is 0, a code that another
  // kind of control may also send, so the control is asked whether it is a button at all.
  if (control && HIWORD(wParam) == BN_CLICKED) {
    UINT code = static_cast<UINT>(::SendMessage(control, WM_GETDLGCODE, 0, 0));
    if (code & (DLGC_BUTTON | DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
      // Check boxes, radio buttons and group boxes are buttons too, but clicking them must not
      // change the result.
      DWORD type = static_cast<DWORD>(::GetWindowLong(control, GWL_STYLE)) & BS_TYPEMASK;
      if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_USERBUTTON || type == BS_OWNERDRAW)
        m_nModalResult = LOWORD(wParam);
    }
  }
  // The command counts as not handled, so the sheet's own window procedure still carries out OK,
  // Cancel and Apply.
  return FALSE;
}

void CPropertySheet::OnClose() {
  m_nModalResult = IDCANCEL;
  // A modeless sheet has no loop to end and is destroyed directly. A modal one leaves the closing
  // to the common control, with the result already recorded.
  if (m_bModeless) DestroyWindow();
  else Default();
}

LRESULT CPropertySheet::HandleInitDialog(WPARAM, LPARAM) { return OnInitDialog(); }

BOOL CPropertySheet::OnInitDialog() {
  // The sheet makes its tab control, buttons and first page.
  BOOL result = static_cast<BOOL>(Default());
  // The object may have lost its window during that call, for instance when a page's
  // initialization closed the sheet.
  if (!m_hWnd) return result;
  HWND tab = ::GetDlgItem(m_hWnd, AFX_IDC_TAB_CONTROL);
  // Tabs in a single row take less height than stacked ones, so the sheet has to work out its page
  // sizes again.
  if (!m_bStacked && tab && !IsWizard()) {
    CWnd::ModifyStyle(tab, TCS_MULTILINE, TCS_SINGLELINE, 0);
    SendMessage(PSM_RECALCPAGESIZES);
  }
  if (m_bModeless && !IsWizard()) {
    // No buttons: the sheet ends above where they were.
    HWND ok = ::GetDlgItem(m_hWnd, IDOK);
    if (ok) {
      RECT wnd, button;
      GetWindowRect(&wnd);
      ::GetWindowRect(ok, &button);
      // Both rectangles are in screen coordinates, so their difference is the new height: a sheet
      // with its top at 100 and the OK button at 420 becomes 320 high.
      SetWindowPos(nullptr, 0, 0, wnd.right - wnd.left, button.top - wnd.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Disabled as well as hidden, since a hidden button could otherwise still be reached by its
    // access key.
    for (int id : kStandardButtons) {
      if (HWND b = ::GetDlgItem(m_hWnd, id)) {
        ::ShowWindow(b, SW_HIDE);
        ::EnableWindow(b, FALSE);
      }
    }
  }
  // A sheet placed inside another window keeps the position it was given.
  if (!(GetStyle() & WS_CHILD)) CenterWindow();
  return result;
}

// The order matters: the base class sees the message first, then the page-switching keys are
// offered to the sheet, and only a top-level sheet goes on to the general dialog input.
BOOL CPropertySheet::PreTranslateMessage(MSG* pMsg) {
  if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
  if (ControlKeyForSheet(pMsg) && SendMessage(PSM_ISDIALOGMESSAGE, 0, reinterpret_cast<LPARAM>(pMsg))) return TRUE;
  // A sheet inside another window leaves the keys to that window's dialog manager.
  if (GetStyle() & WS_CHILD) return FALSE;
  return PreTranslateInput(pMsg);
}

// Before the sheet has a window the page just joins the list, and RunSheet hands it over later.
// The list stores the pointer alone, so the page object must outlive its place in the sheet.
void CPropertySheet::AddPage(CPropertyPage* pPage) {
  if (!pPage) AfxThrowInvalidArgException();
  m_pages.Add(pPage);
  if (!m_hWnd) return;
  // The sheet's copy of the record, prepared as BuildPropPageArray prepares it.
  PROPSHEETPAGE psp;
  std::memset(&psp, 0, sizeof psp);
  std::memcpy(&psp, &pPage->m_psp, std::min<size_t>(pPage->m_psp.dwSize, sizeof psp));
  psp.dwSize = std::min<DWORD>(pPage->m_psp.dwSize, sizeof psp);
  pPage->PreProcessPageTemplate(psp, IsWizard());
  HPROPSHEETPAGE handle = ::CreatePropertySheetPage(&psp);
  // A page handle belongs to the sheet once PSM_ADDPAGE succeeds; after a failure it is still ours
  // to destroy. The list entry, which is the last one, is taken out again so that list and sheet
  // stay in step.
  if (!handle || !SendMessage(PSM_ADDPAGE, 0, reinterpret_cast<LPARAM>(handle))) {
    if (handle) ::DestroyPropertySheetPage(handle);
    m_pages.RemoveAt(m_pages.GetSize() - 1);
    AfxThrowMemoryException();
  }
}

// A page that is not in the list is ignored here, whereas the overload taking an index throws for
// a bad one.
void CPropertySheet::RemovePage(CPropertyPage* pPage) {
  int i = GetPageIndex(pPage);
  if (i >= 0) RemovePage(i);
}

void CPropertySheet::RemovePage(int nPage) {
  GetPage(nPage);  // throws for a page that is not there
  // The sheet drops its page first, while the index means the same in the sheet and in the list.
  if (m_hWnd) SendMessage(PSM_REMOVEPAGE, static_cast<WPARAM>(nPage), 0);
  m_pages.RemoveAt(nPage);
}

// With a window the tab control's count is the answer; the list serves before creation.
int CPropertySheet::GetPageCount() const {
  if (m_hWnd) {
    HWND tab = reinterpret_cast<HWND>(::SendMessage(m_hWnd, PSM_GETTABCONTROL, 0, 0));
    if (tab) return TabCtrl_GetItemCount(tab);
  }
  return static_cast<int>(m_pages.GetSize());
}

CPropertyPage* CPropertySheet::GetPage(int nPage) const {
  CPropertyPage* page = static_cast<CPropertyPage*>(m_pages.GetAt(nPage));
  if (!page) AfxThrowInvalidArgException();
  return page;
}

int CPropertySheet::GetPageIndex(CPropertyPage* pPage) {
  for (INT_PTR i = 0; i < m_pages.GetSize(); ++i)
    if (m_pages[i] == pPage) return static_cast<int>(i);
  return -1;
}

// Before creation this is the page that will be shown first. With a window, the current page's
// handle is turned into an index, and the tab selection is the fallback when the sheet reports no
// current page.
int CPropertySheet::GetActiveIndex() const {
  if (!m_hWnd) return static_cast<int>(m_psh.nStartPage);
  HWND page = reinterpret_cast<HWND>(::SendMessage(m_hWnd, PSM_GETCURRENTPAGEHWND, 0, 0));
  if (page) return static_cast<int>(::SendMessage(m_hWnd, PSM_HWNDTOINDEX, reinterpret_cast<WPARAM>(page), 0));
  HWND tab = reinterpret_cast<HWND>(::SendMessage(m_hWnd, PSM_GETTABCONTROL, 0, 0));
  return tab ? TabCtrl_GetCurSel(tab) : -1;
}

CPropertyPage* CPropertySheet::GetActivePage() const {
  if (m_hWnd) {
    HWND page = reinterpret_cast<HWND>(::SendMessage(m_hWnd, PSM_GETCURRENTPAGEHWND, 0, 0));
    return DYNAMIC_DOWNCAST(CPropertyPage, CWnd::FromHandlePermanent(page));
  }
  int i = GetActiveIndex();
  // The start page is not checked when it is set, so the index is checked here: after
  // SetActivePage(-1) the result is null instead of an exception from GetPage.
  return i >= 0 && i < m_pages.GetSize() ? GetPage(i) : nullptr;
}

BOOL CPropertySheet::SetActivePage(int nPage) {
  if (!m_hWnd) {
    m_psh.nStartPage = static_cast<UINT>(nPage);
    return TRUE;
  }
  // The sheet may refuse the change, for example when the current page fails its validation in
  // OnKillActive.
  return static_cast<BOOL>(SendMessage(PSM_SETCURSEL, static_cast<WPARAM>(nPage), 0));
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* pPage) {
  int i = GetPageIndex(pPage);
  return i >= 0 && SetActivePage(i);
}

void CPropertySheet::SetTitle(LPCSTR lpszText, UINT nStyle) {
  if (m_hWnd) {
    SendMessage(PSM_SETTITLE, nStyle, reinterpret_cast<LPARAM>(lpszText));
    return;
  }
  // PSH_PROPTITLE is the one bit taken from nStyle, so other bits cannot disturb the header's
  // flags.
  m_psh.dwFlags = (m_psh.dwFlags & ~PSH_PROPTITLE) | (nStyle & PSH_PROPTITLE);
  // The text may be a string resource id in place of a pointer, so it is told apart before
  // anything is read through it.
  if (lpszText && IS_INTRESOURCE(lpszText)) m_strCaption.LoadString(static_cast<UINT>(reinterpret_cast<UINT_PTR>(lpszText)));
  else m_strCaption = lpszText ? lpszText : "";
  m_psh.pszCaption = m_strCaption;
}

// FromHandle may return a temporary object, so the pointer is for immediate use and should not be
// stored.
CTabCtrl* CPropertySheet::GetTabControl() const {
  if (!m_hWnd) return nullptr;
  return static_cast<CTabCtrl*>(CWnd::FromHandle(reinterpret_cast<HWND>(::SendMessage(m_hWnd, PSM_GETTABCONTROL, 0, 0))));
}

void CPropertySheet::MapDialogRect(LPRECT lpRect) const { ::MapDialogRect(m_hWnd, lpRect); }

// Takes effect when RunSheet next passes the flags to PropertySheet, so it belongs before DoModal
// or Create.
void CPropertySheet::SetWizardMode() { m_psh.dwFlags |= PSH_WIZARD; }

void CPropertySheet::SetFinishText(LPCSTR lpszText) {
  if (m_hWnd) SendMessage(PSM_SETFINISHTEXT, 0, reinterpret_cast<LPARAM>(lpszText));
}

// Posted, not sent, so a call made from a page's OnSetActive is carried out after the sheet has
// finished switching pages.
void CPropertySheet::SetWizardButtons(DWORD dwFlags) {
  if (m_hWnd) PostMessage(PSM_SETWIZBUTTONS, 0, static_cast<LPARAM>(dwFlags));
}

BOOL CPropertySheet::PressButton(int nButton) {
  if (!m_hWnd) return FALSE;
  SendMessage(PSM_PRESSBUTTON, static_cast<WPARAM>(nButton), 0);
  // TRUE says that the request reached a sheet window, not that the button did anything.
  return TRUE;
}

void CPropertySheet::EndDialog(int nEndID) {
  // The loop is told the result first; the Cancel press posted below then closes the sheet without
  // being what sets nEndID.
  EndModalLoop(nEndID);
  if (m_bModeless) {
    DestroyWindow();
  } else if (m_hWnd) {
    // The pages hear of it as of Cancel.
    PostMessage(PSM_PRESSBUTTON, PSBTN_CANCEL);
  }
}
