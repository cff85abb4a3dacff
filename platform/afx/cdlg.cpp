// The common dialogs of the framework. The object attaches to the dialog window as it is
// created (the creation hook), except the explorer-style file dialog, whose object is the
// hook's child dialog and attaches at the hook's first message, as the framework does.
// The shared hook answers the registered messages with the objects' virtuals.
#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "afximpl.h"
#include "platform/afxcdlg.h"
#include "platform/detail/text.h"
#include "platform/winglobal.h"
#include "platform/winnls.h"

// Wraps the system's common dialogs and its rich edit control in framework classes. A dialog's
// constructor zeroes the Win32 record it holds as a member, then sets its size, flags and hook;
// running the dialog passes that record to the system, which writes the user's choices back for
// the getters to read. The modal dialogs run between PreModal and PostModal and answer IDOK or
// IDCANCEL. Find/replace is modeless: it is started by Create, is looked up by its record's
// address in a shared, locked map, and deletes itself. The rich edit methods mostly turn their
// arguments into one message to the control.
IMPLEMENT_DYNAMIC(CCommonDialog, CDialog)
IMPLEMENT_DYNAMIC(CFileDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CColorDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CFontDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CPrintDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CPageSetupDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CFindReplaceDialog, CCommonDialog)

namespace {

// The explorer-style file dialog waiting for its hook dialog.
thread_local CFileDialog* t_pendingFileDialog = nullptr;

UINT Msg(const char* name) { return ::RegisterWindowMessage(name); }

// Picks one string out of a DEVNAMES block: 0 is the driver, 1 the device, any other value the
// output port. A null handle, a failed lock or an offset outside the block gives an empty string.
CString DevNamesPart(HGLOBAL h, int which) {
  if (!h) return CString();
  SIZE_T size = ::GlobalSize(h);
  auto* dn = static_cast<const DEVNAMES*>(::GlobalLock(h));
  if (!dn) return CString();
  CString out;
  WORD off = which == 0 ? dn->wDriverOffset : which == 1 ? dn->wDeviceOffset : dn->wOutputOffset;
  // The offsets count from the start of the block, so the block's size bounds both the start and
  // the scan. In a 40-byte block an offset of 8 scans at most 32 bytes, and an offset of 48 gives
  // an empty string.
  if (size >= sizeof(DEVNAMES) && off < size) {
    const char* p = reinterpret_cast<const char*>(dn) + off;
    out = CString(std::string(p, strnlen(p, size - off)).c_str());
  }
  ::GlobalUnlock(h);
  // The text was copied into the string before the unlock, so nothing returned points into the
  // block.
  return out;
}

// Builds a printer device context from the two global handles a print dialog returns. Null names
// give null; a null devMode is allowed and leaves the driver's defaults in force. The caller owns
// the result and must delete it.
HDC CreateDCFromHandles(HGLOBAL devNames, HGLOBAL devMode) {
  if (!devNames) return nullptr;
  CString driver = DevNamesPart(devNames, 0), device = DevNamesPart(devNames, 1), port = DevNamesPart(devNames, 2);
  const DEVMODE* dm = devMode ? static_cast<const DEVMODE*>(::GlobalLock(devMode)) : nullptr;
  HDC dc = ::CreateDC(driver, device, port.IsEmpty() || port == "FILE:" ? nullptr : static_cast<LPCSTR>(port), dm);
  // Unlocked only after CreateDC, which reads the DEVMODE through the locked pointer.
  if (dm) ::GlobalUnlock(devMode);
  return dc;
}

// The dialogs that GetNotifier finds by their record.
std::mutex& NotifierLock() {
  // A function-local static is built at first use, so a dialog constructed during another file's
  // static initialization still finds a working mutex. The map below relies on the same rule.
  static std::mutex m;
  return m;
}
// Hold NotifierLock around every use. The keys are addresses of records inside the dialog objects
// and the values are plain pointers that own nothing, so an entry may not outlive its dialog.
std::map<const FINDREPLACE*, CFindReplaceDialog*>& Notifiers() {
  static std::map<const FINDREPLACE*, CFindReplaceDialog*> m;
  return m;
}

}  // namespace

// The hook of every framework common dialog.
UINT_PTR CALLBACK AfxCommonDialogHook(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!hWnd) return 0;
  bool attachedNow = false;
  // A waiting file dialog takes the first hook window that has no permanent object yet. The
  // pointer is cleared before SubclassWindow, so a message that re-enters the hook during the
  // attach can't attach the object twice.
  if (t_pendingFileDialog && !CWnd::FromHandlePermanent(hWnd)) {
    CFileDialog* pending = t_pendingFileDialog;
    t_pendingFileDialog = nullptr;
    pending->SubclassWindow(hWnd);
    attachedNow = true;
  }
  // Looked up after the attach, so the very message that caused it already reaches the object.
  CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
  if (message == WM_INITDIALOG) {
    // A dialog attached by this very call missed the framework's WM_INITDIALOG.
    if (attachedNow) {
      if (auto* pDlg = DYNAMIC_DOWNCAST(CDialog, pWnd)) return static_cast<UINT_PTR>(pDlg->OnInitDialog());
    }
    // Objects attached at window creation get OnInitDialog through the framework, so it isn't
    // called a second time here.
    return 1;
  }
  if (!pWnd) return 0;
  // Registered message numbers are assigned at run time, so they can't be case labels. The statics
  // register each string once, at the first message that gets this far.
  static const UINT fileOk = Msg(FILEOKSTRING), shareVi = Msg(SHAREVISTRING), lbSelChange = Msg(LBSELCHSTRING),
                    colorOk = Msg(COLOROKSTRING);
  if (message == fileOk) {
    // A nonzero answer rejects the name and keeps the dialog open; zero lets it close.
    if (auto* d = DYNAMIC_DOWNCAST(CFileDialog, pWnd)) return static_cast<UINT_PTR>(d->OnFileNameOK());
  } else if (message == shareVi) {
    if (auto* d = DYNAMIC_DOWNCAST(CFileDialog, pWnd))
      return static_cast<UINT_PTR>(d->OnShareViolation(reinterpret_cast<LPCSTR>(lParam)));
  } else if (message == lbSelChange) {
    // wParam is the control's id, the low word of lParam the item and the high word the kind of
    // change. There is no answer to give back, so control falls through to the final 0.
    if (auto* d = DYNAMIC_DOWNCAST(CFileDialog, pWnd))
      d->OnLBSelChangedNotify(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
  } else if (message == colorOk) {
    // As with the file name, nonzero refuses the colour and keeps the dialog open.
    if (auto* d = DYNAMIC_DOWNCAST(CColorDialog, pWnd)) return static_cast<UINT_PTR>(d->OnColorOK());
  }
  return 0;
}

namespace {

// The page set-up dialog's sample page, through the object's virtuals.
UINT_PTR CALLBACK PaintHook(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The page set-up dialog passes its own window here, so the permanent map leads to the object.
  // Without one, 0 leaves the drawing to the dialog.
  auto* d = DYNAMIC_DOWNCAST(CPageSetupDialog, CWnd::FromHandlePermanent(hWnd));
  if (!d) return 0;
  // Sent before any part of the sample is drawn. A nonzero answer stops the rest of the drawing
  // messages for this repaint.
  if (message == WM_PSD_PAGESETUPDLG)
    return d->PreDrawPage(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<LPPAGESETUPDLG>(lParam));
  // The drawing messages have consecutive numbers, so a range test covers them. Here wParam
  // carries the device context and lParam the rectangle; a nonzero answer says that this part has
  // been drawn.
  if (message >= WM_PSD_FULLPAGERECT && message <= WM_PSD_YAFULLPAGERECT)
    return d->OnDrawPage(CDC::FromHandle(reinterpret_cast<HDC>(wParam)), message, reinterpret_cast<LPRECT>(lParam));
  return 0;
}

// Runs fn with the object attached to the dialog window it creates.
template <class Fn>
BOOL RunHooked(CCommonDialog* dlg, Fn fn) {
  // The hook takes the next window created on behalf of dlg, so it must be gone on every way out.
  // Left in place, it could claim an unrelated window for this object.
  AfxHookWindowCreate(dlg);
  BOOL ok = FALSE;
  try {
    ok = fn();
  } catch (...) {
    AfxUnhookWindowCreate();
    throw;
  }
  AfxUnhookWindowCreate();
  return ok;
}

}  // namespace

// ---- CCommonDialog ---------------------------------------------------------------------------

CCommonDialog::CCommonDialog(CWnd* pParentWnd) { m_pParentWnd = pParentWnd; }

CCommonDialog::~CCommonDialog() = default;

// When UpdateData refuses the input, the dialog stays open. Otherwise the message goes on to the
// system's procedure, which must see it to write the results into the record; ending the dialog
// directly would skip that.
void CCommonDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  // The dialog's own procedure ends it.
  Default();
}

// The system's procedure must see the cancel as well, so that its call returns FALSE and DoModal
// gives IDCANCEL.
void CCommonDialog::OnCancel() { Default(); }

// ---- CFileDialog -----------------------------------------------------------------------------

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt, LPCSTR lpszFileName, DWORD dwFlags,
                         LPCSTR lpszFilter, CWnd* pParentWnd, DWORD, BOOL)
    : CCommonDialog(pParentWnd), m_bOpenFileDialog(bOpenFileDialog) {
  std::memset(&m_ofn, 0, sizeof m_ofn);
  std::memset(m_szFileTitle, 0, sizeof m_szFileTitle);
  std::memset(m_szFileName, 0, sizeof m_szFileName);
  m_ofn.lStructSize = sizeof m_ofn;
  // The record points into this object's own buffers, so it is valid only as long as the object
  // lives and stays where it is.
  m_ofn.lpstrFile = m_szFileName;
  m_ofn.nMaxFile = sizeof m_szFileName;
  m_ofn.lpstrFileTitle = m_szFileTitle;
  m_ofn.nMaxFileTitle = sizeof m_szFileTitle;
  // The hook and explorer flags are forced on whatever the caller passes. DoModal tests them
  // again, because m_ofn can be changed in between.
  m_ofn.Flags = dwFlags | OFN_ENABLEHOOK | OFN_EXPLORER;
  m_ofn.lpfnHook = &AfxCommonDialogHook;
  if (lpszDefExt) {
    // Copied into a member, so the record doesn't depend on the caller's string after the
    // constructor returns.
    m_strDefExt = lpszDefExt;
    m_ofn.lpstrDefExt = m_strDefExt;
  }
  // Cuts a name that is too long and always terminates it, so the dialog starts with a valid
  // string.
  if (lpszFileName) lstrcpyn(m_szFileName, lpszFileName, sizeof m_szFileName);
  if (lpszFilter) {
    // "a|b|c|d||" into NUL-separated pairs; a '|' that is the trail byte of a
    // double-byte character stays.
    std::string f = lpszFilter;
    for (size_t i = 0; i < f.size();) {
      // The step is at least 1, so the loop ends even if the length comes back as 0. Only
      // single-byte characters are tested for '|'.
      int n = std::max(1, platform::AcpCharLength(f.data() + i, f.data() + f.size()));
      if (n == 1 && f[i] == '|') f[i] = '\0';
      i += static_cast<size_t>(n);
    }
    // The list must end in an empty string. With these two bytes even "Text|*.txt", lacking its
    // final bars, becomes "Text", NUL, "*.txt", NUL, NUL.
    f.push_back('\0');
    f.push_back('\0');
    // The std::string is passed whole: c_str() would end the filter at its first embedded NUL.
    m_strFilter = CString(f);
    m_ofn.lpstrFilter = m_strFilter;
  }
}

CFileDialog::~CFileDialog() = default;

// Runs the open or the save dialog, as the constructor's first argument chose, and attaches the
// object in one of two ways. Which one depends on the flags and hook as they stand now, not as the
// constructor left them.
INT_PTR CFileDialog::DoModal() {
  m_ofn.hwndOwner = PreModal();
  if (m_ofn.Flags & (OFN_ENABLETEMPLATE | OFN_ENABLETEMPLATEHANDLE)) {
    if (!m_ofn.hInstance) m_ofn.hInstance = AfxGetResourceHandle();
  }
  // The filter string may have moved (CString copy on write): point at its buffer again.
  if (!m_strFilter.IsEmpty()) m_ofn.lpstrFilter = m_strFilter;
  // The pending-object route works only if AfxCommonDialogHook will really be called with the
  // explorer dialog's child window. If the caller cleared a flag or put in another hook, the
  // object attaches through window creation instead.
  bool explorerHook = (m_ofn.Flags & OFN_EXPLORER) && (m_ofn.Flags & OFN_ENABLEHOOK) &&
                      m_ofn.lpfnHook == &AfxCommonDialogHook;
  BOOL ok;
  if (explorerHook) {
    t_pendingFileDialog = this;
    ok = m_bOpenFileDialog ? ::GetOpenFileName(&m_ofn) : ::GetSaveFileName(&m_ofn);
    // If the call failed before its hook ran, the pointer is still set. Clearing it keeps the next
    // hooked dialog on this thread from taking this object.
    t_pendingFileDialog = nullptr;
  } else {
    ok = RunHooked(this, [&] { return m_bOpenFileDialog ? ::GetOpenFileName(&m_ofn) : ::GetSaveFileName(&m_ofn); });
  }
  PostModal();
  return ok ? IDOK : IDCANCEL;
}

// While the explorer dialog is open this asks the dialog itself, which is the parent of the
// attached child window. After it closes, or when no name is typed, the answer comes from the
// record.
CString CFileDialog::GetPathName() const {
  if ((m_ofn.Flags & OFN_EXPLORER) && m_hWnd && ::IsWindow(m_hWnd)) {
    HWND parent = ::GetParent(m_hWnd);
    char buf[MAX_PATH * 4] = {};
    // The returned length counts the terminating NUL, so only a value above 1 means that there is
    // a name.
    if (::SendMessage(parent, CDM_GETSPEC, sizeof buf, reinterpret_cast<LPARAM>(buf)) > 1 && buf[0]) {
      if (::SendMessage(parent, CDM_GETFILEPATH, sizeof buf, reinterpret_cast<LPARAM>(buf)) > 0) return CString(buf);
    }
  }
  return CString(m_ofn.lpstrFile);
}

CString CFileDialog::GetFileName() const {
  if ((m_ofn.Flags & OFN_EXPLORER) && m_hWnd && ::IsWindow(m_hWnd)) {
    char buf[MAX_PATH * 4] = {};
    if (::SendMessage(::GetParent(m_hWnd), CDM_GETSPEC, sizeof buf, reinterpret_cast<LPARAM>(buf)) > 0)
      return CString(buf);
  }
  // With the dialog closed, the title buffer is preferred because it already holds the bare name.
  if (m_ofn.lpstrFileTitle && m_ofn.lpstrFileTitle[0]) return CString(m_ofn.lpstrFileTitle);
  // Otherwise the name is cut from the path at nFileOffset: "C:\a\b.txt" with offset 5 gives
  // "b.txt". The clamp to the string's length gives an empty name if the offset lies past the end.
  return CString(m_ofn.lpstrFile + std::min<size_t>(m_ofn.nFileOffset, std::strlen(m_ofn.lpstrFile)));
}

// Takes the text after the last dot, without the dot: "a.tar.gz" gives "gz". A name with no dot,
// or ending in one, gives an empty string.
CString CFileDialog::GetFileExt() const {
  CString name = GetFileName();
  int dot = name.ReverseFind('.');
  return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString CFileDialog::GetFileTitle() const {
  CString name = GetFileName();
  int dot = name.ReverseFind('.');
  // A dot in first place doesn't count as the start of an extension: ".profile" stays whole, while
  // "a.tar.gz" gives "a.tar".
  return dot <= 0 ? name : name.Left(dot);
}

// Works only while the dialog is open, since the folder is asked of the live window; at other
// times it is empty. In explorer style the window to ask is the parent, otherwise the attached
// window itself.
CString CFileDialog::GetFolderPath() const {
  if (!m_hWnd || !::IsWindow(m_hWnd)) return CString();
  char buf[MAX_PATH * 4] = {};
  HWND dialog = (m_ofn.Flags & OFN_EXPLORER) ? ::GetParent(m_hWnd) : m_hWnd;
  if (::SendMessage(dialog, CDM_GETFOLDERPATH, sizeof buf, reinterpret_cast<LPARAM>(buf)) <= 0) return CString();
  return CString(buf);
}

// The position is a plain pointer into the file buffer, so the buffer must stay unchanged until
// the walk ends. Null means that there is no file.
POSITION CFileDialog::GetStartPosition() const {
  return m_ofn.lpstrFile && m_ofn.lpstrFile[0] ? reinterpret_cast<POSITION>(m_ofn.lpstrFile) : nullptr;
}

// Returns the path at pos and moves pos on, setting it to null after the last. With multiple
// selection, a buffer of "/d", "a.txt", "b.txt" and an empty name yields "/d/a.txt", then
// "/d/b.txt". A null pos gives an empty string.
CString CFileDialog::GetNextPathName(POSITION& pos) const {
  const char* at = reinterpret_cast<const char*>(pos);
  if (!at) return CString();
  const char* first = m_ofn.lpstrFile;
  // With a single file the byte after the first NUL is NUL too, which tells one full path from a
  // folder followed by names.
  const char* second = first + std::strlen(first) + 1;
  bool several = (m_ofn.Flags & OFN_ALLOWMULTISELECT) && *second;
  if (!several) {
    pos = nullptr;
    return CString(first);
  }
  // Several: the folder, then the names, each NUL-terminated, ending in an empty name.
  if (at == first) at = second;
  CString folder(first);
  CString name(at);
  const char* next = at + std::strlen(at) + 1;
  // An empty string after this name marks the end of the list, so the caller's loop stops on null
  // without an extra empty path.
  pos = *next ? reinterpret_cast<POSITION>(const_cast<char*>(next)) : nullptr;
  if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != '/') folder += "/";
  return folder + name;
}

// These three setters act on the live dialog, through the parent of the attached child; before the
// window exists they do nothing.
void CFileDialog::SetControlText(int nID, LPCSTR lpsz) {
  if (m_hWnd) ::SendMessage(::GetParent(m_hWnd), CDM_SETCONTROLTEXT, static_cast<WPARAM>(nID), reinterpret_cast<LPARAM>(lpsz));
}

void CFileDialog::HideControl(int nID) {
  if (m_hWnd) ::SendMessage(::GetParent(m_hWnd), CDM_HIDECONTROL, static_cast<WPARAM>(nID), 0);
}

// Changes the extension in the open dialog only; m_strDefExt and the record keep the one given to
// the constructor.
void CFileDialog::SetDefExt(LPCSTR lpsz) {
  if (m_hWnd) ::SendMessage(::GetParent(m_hWnd), CDM_SETDEFEXT, 0, reinterpret_cast<LPARAM>(lpsz));
}

// FALSE accepts the name, so the dialog closes unless an override objects.
BOOL CFileDialog::OnFileNameOK() { return FALSE; }
// Asks the dialog to show its standard sharing warning.
UINT CFileDialog::OnShareViolation(LPCSTR) { return OFN_SHAREWARN; }
void CFileDialog::OnLBSelChangedNotify(UINT, UINT, UINT) {}
void CFileDialog::OnInitDone() {}
void CFileDialog::OnFileNameChange() {}
void CFileDialog::OnFolderChange() {}
void CFileDialog::OnTypeChange() {}

// Turns the explorer dialog's notifications into virtual calls. The base class goes first, so
// whatever it handles never reaches these virtuals; codes not listed return FALSE as unhandled.
BOOL CFileDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (CCommonDialog::OnNotify(wParam, lParam, pResult)) return TRUE;
  auto* n = reinterpret_cast<OFNOTIFY*>(lParam);
  if (!n) return FALSE;
  switch (n->hdr.code) {
    case CDN_INITDONE: OnInitDone(); return TRUE;
    case CDN_SELCHANGE: OnFileNameChange(); return TRUE;
    case CDN_FOLDERCHANGE: OnFolderChange(); return TRUE;
    case CDN_TYPECHANGE: OnTypeChange(); return TRUE;
    case CDN_SHAREVIOLATION: *pResult = OnShareViolation(n->pszFile); return TRUE;
    // A dialog procedure hands back a notification's result through DWLP_MSGRESULT, so the answer
    // is stored there as well as in *pResult. Nonzero keeps the dialog open.
    case CDN_FILEOK:
      *pResult = OnFileNameOK();
      ::SetWindowLongPtr(m_hWnd, DWLP_MSGRESULT, *pResult);
      return TRUE;
    case CDN_HELP: SendMessage(WM_COMMAND, ID_HELP); return TRUE;
  }
  return FALSE;
}

// ---- CColorDialog ----------------------------------------------------------------------------

COLORREF* PASCAL CColorDialog::GetSavedCustomColors() {
  // One array serves every colour dialog in the process, so custom colours mixed in one dialog
  // show up in the next and last until the program ends. ChooseColor requires exactly 16 entries;
  // they start white.
  static COLORREF colors[16] = {
      RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
      RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
      RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
      RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
  };
  return colors;
}

CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, CWnd* pParentWnd) : CCommonDialog(pParentWnd) {
  std::memset(&m_cc, 0, sizeof m_cc);
  m_cc.lStructSize = sizeof m_cc;
  m_cc.lpCustColors = GetSavedCustomColors();
  m_cc.Flags = dwFlags | CC_ENABLEHOOK;
  m_cc.lpfnHook = &AfxCommonDialogHook;
  // Black is RGB(0, 0, 0), the value 0, so it leaves CC_RGBINIT unset; the dialog starts on black
  // without it.
  if ((m_cc.rgbResult = clrInit) != 0) m_cc.Flags |= CC_RGBINIT;
}

CColorDialog::~CColorDialog() = default;

INT_PTR CColorDialog::DoModal() {
  m_cc.hwndOwner = PreModal();
  BOOL ok = RunHooked(this, [&] { return ::ChooseColor(&m_cc); });
  PostModal();
  return ok ? IDOK : IDCANCEL;
}

// Needs the open dialog, which takes the colour through a registered message; before that the call
// has no effect.
void CColorDialog::SetCurrentColor(COLORREF clr) {
  if (m_hWnd) SendMessage(Msg(SETRGBSTRING), 0, static_cast<LPARAM>(clr));
}

BOOL CColorDialog::OnColorOK() { return FALSE; }

// ---- CFontDialog -----------------------------------------------------------------------------

CFontDialog::CFontDialog(LPLOGFONT lplfInitial, DWORD dwFlags, CDC* pdcPrinter, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd) {
  std::memset(&m_cf, 0, sizeof m_cf);
  std::memset(&m_lf, 0, sizeof m_lf);
  std::memset(m_szStyleName, 0, sizeof m_szStyleName);
  m_cf.lStructSize = sizeof m_cf;
  m_cf.lpszStyle = m_szStyleName;
  m_cf.Flags = dwFlags | CF_ENABLEHOOK;
  m_cf.lpfnHook = &AfxCommonDialogHook;
  m_cf.lpLogFont = &m_lf;
  // The font is copied, so the user's choice is written to m_lf and the caller's structure stays
  // as it was.
  if (lplfInitial) {
    m_lf = *lplfInitial;
    m_cf.Flags |= CF_INITTOLOGFONTSTRUCT;
  }
  // Only the handle is kept, so the printer's device context must stay alive until the dialog has
  // closed.
  if (pdcPrinter) {
    m_cf.hDC = pdcPrinter->m_hDC;
    m_cf.Flags |= CF_PRINTERFONTS;
  }
}

CFontDialog::CFontDialog(const CHARFORMAT& charformat, DWORD dwFlags, CDC* pdcPrinter, CWnd* pParentWnd)
    : CFontDialog(nullptr, dwFlags, pdcPrinter, pParentWnd) {
  // The delegated constructor has already run, so the record is ready and any printer context is
  // in place when the height is worked out.
  m_cf.Flags |= FillInLogFont(charformat);
}

CFontDialog::~CFontDialog() = default;

// Translates a rich edit format into m_lf and the text colour, and returns the dialog flags that
// go with it. An attribute outside dwMask is undetermined, as in a mixed selection, and its box
// starts with nothing selected.
DWORD CFontDialog::FillInLogFont(const CHARFORMAT& cf) {
  DWORD flags = 0;
  // The height depends on the device's resolution: the printer's if one was given, else the
  // screen's. Only the borrowed screen context is released.
  HDC dc = m_cf.hDC ? m_cf.hDC : ::GetDC(nullptr);
  int dpi = ::GetDeviceCaps(dc, LOGPIXELSY);
  if (!m_cf.hDC) ::ReleaseDC(nullptr, dc);
  if (dpi <= 0) dpi = 96;
  // yHeight is in twips, 1440 to the inch. 12 points are 240 twips, which at 96 dpi makes 240 * 96
  // / 1440 = 16, stored as -16; the minus sign asks for character height rather than cell height.
  if (cf.dwMask & CFM_SIZE) m_lf.lfHeight = -MulDiv(cf.yHeight, dpi, 1440);
  else flags |= CF_NOSIZESEL;
  if (cf.dwMask & CFM_FACE) {
    lstrcpyn(m_lf.lfFaceName, cf.szFaceName, LF_FACESIZE);
    m_lf.lfPitchAndFamily = cf.bPitchAndFamily;
  } else {
    flags |= CF_NOFACESEL;
  }
  // The dialog offers bold and italic as one style, so both must be known before a style can be
  // preselected.
  if ((cf.dwMask & (CFM_BOLD | CFM_ITALIC)) != (CFM_BOLD | CFM_ITALIC)) flags |= CF_NOSTYLESEL;
  m_lf.lfWeight = (cf.dwEffects & CFE_BOLD) ? FW_BOLD : FW_NORMAL;
  m_lf.lfItalic = (cf.dwEffects & CFE_ITALIC) ? 1 : 0;
  m_lf.lfUnderline = (cf.dwEffects & CFE_UNDERLINE) ? 1 : 0;
  m_lf.lfStrikeOut = (cf.dwEffects & CFE_STRIKEOUT) ? 1 : 0;
  m_lf.lfCharSet = (cf.dwMask & CFM_CHARSET) ? cf.bCharSet : static_cast<BYTE>(DEFAULT_CHARSET);
  // An automatic colour has no value of its own, so it is shown as the system's window text
  // colour, as is an unknown one.
  if ((cf.dwMask & CFM_COLOR) && !(cf.dwEffects & CFE_AUTOCOLOR)) m_cf.rgbColors = cf.crTextColor;
  else m_cf.rgbColors = ::GetSysColor(COLOR_WINDOWTEXT);
  flags |= CF_INITTOLOGFONTSTRUCT;
  return flags;
}

INT_PTR CFontDialog::DoModal() {
  m_cf.hwndOwner = PreModal();
  // Pointed again at this object's buffers, because the getters read m_lf whatever the caller may
  // have put in the record.
  m_cf.lpLogFont = &m_lf;
  m_cf.lpszStyle = m_szStyleName;
  BOOL ok = RunHooked(this, [&] { return ::ChooseFont(&m_cf); });
  PostModal();
  return ok ? IDOK : IDCANCEL;
}

// While the dialog is open, it reports the font currently selected there; otherwise the stored one
// is copied.
void CFontDialog::GetCurrentFont(LPLOGFONT lplf) {
  if (!lplf) return;
  if (m_hWnd) SendMessage(WM_CHOOSEFONT_GETLOGFONT, 0, reinterpret_cast<LPARAM>(lplf));
  else *lplf = m_lf;
}

// The reverse of FillInLogFont. dwMask is built from nothing, and a group the dialog left
// undetermined stays out of it, so applying the result leaves that attribute of the text alone.
void CFontDialog::GetCharFormat(CHARFORMAT& cf) const {
  cf.dwEffects = 0;
  cf.dwMask = 0;
  if (!(m_cf.Flags & CF_NOSTYLESEL)) {
    cf.dwMask |= CFM_BOLD | CFM_ITALIC;
    if (IsBold()) cf.dwEffects |= CFE_BOLD;
    if (IsItalic()) cf.dwEffects |= CFE_ITALIC;
  }
  if (!(m_cf.Flags & CF_NOSIZESEL)) {
    cf.dwMask |= CFM_SIZE;
    // A tenth of a point is two twips: 12 points arrive as 120 and leave as 240.
    cf.yHeight = GetSize() * 2;  // tenths of a point into twips
  }
  if (!(m_cf.Flags & CF_NOFACESEL)) {
    cf.dwMask |= CFM_FACE;
    cf.bPitchAndFamily = m_lf.lfPitchAndFamily;
    lstrcpyn(cf.szFaceName, m_lf.lfFaceName, LF_FACESIZE);
  }
  // Without CF_EFFECTS the dialog doesn't offer underline, strikeout or colour, so they are left
  // out of the mask.
  if (m_cf.Flags & CF_EFFECTS) {
    cf.dwMask |= CFM_UNDERLINE | CFM_STRIKEOUT | CFM_COLOR;
    if (IsUnderline()) cf.dwEffects |= CFE_UNDERLINE;
    if (IsStrikeOut()) cf.dwEffects |= CFE_STRIKEOUT;
    cf.crTextColor = GetColor();
  }
  if (!(m_cf.Flags & CF_NOSCRIPTSEL)) {
    cf.dwMask |= CFM_CHARSET;
    cf.bCharSet = m_lf.lfCharSet;
  }
  cf.yOffset = 0;
}

// ---- CPrintDialog ----------------------------------------------------------------------------

CPrintDialog::CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd) : CCommonDialog(pParentWnd) {
  std::memset(&m_pd, 0, sizeof m_pd);
  m_pd.lStructSize = sizeof m_pd;
  m_pd.Flags = dwFlags | PD_ENABLEPRINTHOOK | PD_ENABLESETUPHOOK;
  m_pd.lpfnPrintHook = &AfxCommonDialogHook;
  m_pd.lpfnSetupHook = &AfxCommonDialogHook;
  // Setup alone needs no device context; a full print dialog returns one in m_pd.hDC.
  if (bPrintSetupOnly) m_pd.Flags |= PD_PRINTSETUP;
  else m_pd.Flags |= PD_RETURNDC;
  // Cleared last, so a flag from the caller can't ask for an information context in place of a
  // device context.
  m_pd.Flags &= ~PD_RETURNIC;
}

CPrintDialog::~CPrintDialog() = default;

// On success the record may hold a device context and the two global handles. The destructor frees
// none of them, so they are the caller's to release.
INT_PTR CPrintDialog::DoModal() {
  m_pd.hwndOwner = PreModal();
  BOOL ok = RunHooked(this, [&] { return ::PrintDlg(&m_pd); });
  PostModal();
  return ok ? IDOK : IDCANCEL;
}

// Fetches the default printer without showing a dialog. PrintDlg demands that hDevMode and
// hDevNames be null for this.
BOOL CPrintDialog::GetDefaults() {
  DWORD saved = m_pd.Flags;
  m_pd.Flags |= PD_RETURNDEFAULT;
  // No window appears, so there is nothing to hook. The saved flags are put back afterwards, or a
  // later DoModal would return the defaults instead of showing the dialog.
  m_pd.Flags &= ~(PD_ENABLEPRINTHOOK | PD_ENABLESETUPHOOK);
  BOOL ok = ::PrintDlg(&m_pd);
  m_pd.Flags = saved;
  return ok;
}

int CPrintDialog::GetCopies() const {
  if (m_pd.Flags & PD_USEDEVMODECOPIES) {
    LPDEVMODE dm = GetDevMode();
    // Trusts dmCopies only if the driver marks the field as set: 3 gives 3, while an unmarked
    // field, a zero or a null DEVMODE gives 1.
    int copies = dm && (dm->dmFields & DM_COPIES) && dm->dmCopies > 0 ? dm->dmCopies : 1;
    // Balances the lock that GetDevMode took.
    if (dm) ::GlobalUnlock(m_pd.hDevMode);
    return copies;
  }
  return m_pd.nCopies ? m_pd.nCopies : 1;
}

BOOL CPrintDialog::PrintCollate() const {
  if (m_pd.Flags & PD_USEDEVMODECOPIESANDCOLLATE) {
    LPDEVMODE dm = GetDevMode();
    BOOL collate = dm && dm->dmCollate;
    if (dm) ::GlobalUnlock(m_pd.hDevMode);
    return collate;
  }
  return (m_pd.Flags & PD_COLLATE) != 0;
}

// Returns the block locked. A caller that gets a non-null pointer must call GlobalUnlock on
// m_pd.hDevMode, as GetCopies and PrintCollate do.
LPDEVMODE CPrintDialog::GetDevMode() const {
  return m_pd.hDevMode ? static_cast<LPDEVMODE>(::GlobalLock(m_pd.hDevMode)) : nullptr;
}
CString CPrintDialog::GetDriverName() const { return DevNamesPart(m_pd.hDevNames, 0); }
CString CPrintDialog::GetDeviceName() const { return DevNamesPart(m_pd.hDevNames, 1); }
CString CPrintDialog::GetPortName() const { return DevNamesPart(m_pd.hDevNames, 2); }

HDC CPrintDialog::CreatePrinterDC() {
  HDC dc = CreateDCFromHandles(m_pd.hDevNames, m_pd.hDevMode);
  // The record and the caller now hold the same handle, so it must be deleted only once.
  m_pd.hDC = dc;
  return dc;
}

// ---- CPageSetupDialog --------------------------------------------------------------------------

CPageSetupDialog::CPageSetupDialog(DWORD dwFlags, CWnd* pParentWnd) : CCommonDialog(pParentWnd) {
  std::memset(&m_psd, 0, sizeof m_psd);
  m_psd.lStructSize = sizeof m_psd;
  m_psd.Flags = dwFlags | PSD_ENABLEPAGESETUPHOOK | PSD_ENABLEPAGEPAINTHOOK;
  m_psd.lpfnPageSetupHook = &AfxCommonDialogHook;
  m_psd.lpfnPagePaintHook = &PaintHook;
}

CPageSetupDialog::~CPageSetupDialog() = default;

INT_PTR CPageSetupDialog::DoModal() {
  m_psd.hwndOwner = PreModal();
  BOOL ok = RunHooked(this, [&] { return ::PageSetupDlg(&m_psd); });
  PostModal();
  return ok ? IDOK : IDCANCEL;
}

// Either pointer may be null when that rectangle isn't wanted. The units are those of the record,
// inches or millimetres by its flags.
void CPageSetupDialog::GetMargins(LPRECT lpRectMargins, LPRECT lpRectMinMargins) const {
  if (lpRectMargins) *lpRectMargins = m_psd.rtMargin;
  if (lpRectMinMargins) *lpRectMinMargins = m_psd.rtMinMargin;
}

// Locked on return, as in CPrintDialog: unlock m_psd.hDevMode after use.
LPDEVMODE CPageSetupDialog::GetDevMode() const {
  return m_psd.hDevMode ? static_cast<LPDEVMODE>(::GlobalLock(m_psd.hDevMode)) : nullptr;
}
CString CPageSetupDialog::GetDriverName() const { return DevNamesPart(m_psd.hDevNames, 0); }
CString CPageSetupDialog::GetDeviceName() const { return DevNamesPart(m_psd.hDevNames, 1); }
CString CPageSetupDialog::GetPortName() const { return DevNamesPart(m_psd.hDevNames, 2); }
// The handle isn't stored in the object, so the returned value is the only one to delete it by.
HDC CPageSetupDialog::CreatePrinterDC() { return CreateDCFromHandles(m_psd.hDevNames, m_psd.hDevMode); }
// The zero from this and from OnDrawPage lets the dialog draw the sample page itself.
UINT CPageSetupDialog::PreDrawPage(WORD, WORD, LPPAGESETUPDLG) { return 0; }
UINT CPageSetupDialog::OnDrawPage(CDC*, UINT, LPRECT) { return 0; }

// ---- CFindReplaceDialog ------------------------------------------------------------------------

CFindReplaceDialog::CFindReplaceDialog() : CCommonDialog(nullptr) {
  std::memset(&m_fr, 0, sizeof m_fr);
  m_szFindWhat[0] = m_szReplaceWith[0] = '\0';
  m_fr.lStructSize = sizeof m_fr;
  m_fr.Flags = FR_ENABLEHOOK;
  m_fr.lpfnHook = &AfxCommonDialogHook;
  std::lock_guard<std::mutex> g(NotifierLock());
  // Entered at construction, so GetNotifier can find the object from the first message the dialog
  // sends.
  Notifiers()[&m_fr] = this;
}

// The entry goes before the record's memory does, so a later lookup can't return a dead object.
CFindReplaceDialog::~CFindReplaceDialog() {
  std::lock_guard<std::mutex> g(NotifierLock());
  Notifiers().erase(&m_fr);
}

// Opens the dialog and returns at once. The object must come from new, because it deletes itself
// when its window goes, and also when this call fails to make one.
BOOL CFindReplaceDialog::Create(BOOL bFindDialogOnly, LPCSTR lpszFindWhat, LPCSTR lpszReplaceWith, DWORD dwFlags,
                                CWnd* pParentWnd) {
  // The dialog goes on using the text buffers after Create returns, so they are members and not
  // the caller's strings. A null text counts as empty.
  lstrcpyn(m_szFindWhat, lpszFindWhat ? lpszFindWhat : "", sizeof m_szFindWhat);
  m_fr.lpstrFindWhat = m_szFindWhat;
  m_fr.wFindWhatLen = sizeof m_szFindWhat;
  if (!bFindDialogOnly) {
    lstrcpyn(m_szReplaceWith, lpszReplaceWith ? lpszReplaceWith : "", sizeof m_szReplaceWith);
    m_fr.lpstrReplaceWith = m_szReplaceWith;
    m_fr.wReplaceWithLen = sizeof m_szReplaceWith;
  }
  m_fr.Flags |= dwFlags;
  // The system needs an owner window, which also receives the find messages; the main window
  // stands in when no parent is given.
  if (!pParentWnd) pParentWnd = AfxGetMainWnd();
  m_pParentWnd = pParentWnd;
  m_fr.hwndOwner = pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr;
  AfxHookWindowCreate(this);
  HWND hWnd = bFindDialogOnly ? ::FindText(&m_fr) : ::ReplaceText(&m_fr);
  // PostNcDestroy deletes the object, so the function must return straight away without touching a
  // member, and the caller must drop its pointer.
  if (!AfxUnhookWindowCreate()) {
    // No window was made: the object goes as a closed dialog would.
    PostNcDestroy();
    return FALSE;
  }
  return hWnd != nullptr;
}

// lParam of the registered find message is the address of the dialog's record, used here only as a
// key. An address not in the map gives null.
CFindReplaceDialog* PASCAL CFindReplaceDialog::GetNotifier(LPARAM lParam) {
  std::lock_guard<std::mutex> g(NotifierLock());
  auto it = Notifiers().find(reinterpret_cast<const FINDREPLACE*>(lParam));
  return it == Notifiers().end() ? nullptr : it->second;
}

void CFindReplaceDialog::PostNcDestroy() { delete this; }

// ---- CRichEditCtrl ---------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CRichEditCtrl, CWnd)

BOOL AFXAPI AfxInitRichEdit() { return TRUE; }
// Both initializers load nothing and just report success.
BOOL AFXAPI AfxInitRichEdit2() { return TRUE; }

// Destroyed here, while the object is still a CRichEditCtrl; in the base destructor, virtual calls
// would no longer reach this class.
CRichEditCtrl::~CRichEditCtrl() { DestroyWindow(); }

BOOL CRichEditCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(RICHEDIT_CLASS, nullptr, dwStyle, rect, pParentWnd, nID);
}

// Adds WS_CHILD itself, whereas Create passes the style on as given.
BOOL CRichEditCtrl::CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::CreateEx(dwExStyle, RICHEDIT_CLASS, nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

int CRichEditCtrl::GetLine(int nIndex, LPSTR lpszBuffer) const {
  // The buffer's first WORD says its size, as the message expects.
  return static_cast<int>(Send(EM_GETLINE, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszBuffer)));
}

// Writes the size into the buffer for the caller, then terminates the text if there is room.
// Returns the number of characters copied, or 0 for a null buffer or one too small to hold the
// WORD.
int CRichEditCtrl::GetLine(int nIndex, LPSTR lpszBuffer, int nMaxLength) const {
  if (!lpszBuffer || nMaxLength < static_cast<int>(sizeof(WORD))) return 0;
  // The size travels in 16 bits, so a larger buffer is announced as 65535 rather than wrapping to
  // a small number.
  WORD room = static_cast<WORD>(std::min(nMaxLength, 0xFFFF));
  std::memcpy(lpszBuffer, &room, sizeof room);
  int n = GetLine(nIndex, lpszBuffer);
  // With a buffer of 10, a line of 4 gets its NUL at index 4, but one of 10 fills the buffer and
  // stays unterminated. Callers should go by the returned count.
  if (n < nMaxLength) lpszBuffer[n] = '\0';
  return n;
}

long CRichEditCtrl::GetTextLengthEx(DWORD dwFlags, UINT uCodePage) const {
  // A code page of -1 stands for the system's ANSI page.
  GETTEXTLENGTHEX gl{dwFlags, uCodePage == static_cast<UINT>(-1) ? static_cast<UINT>(CP_ACP) : uCodePage};
  return static_cast<long>(Send(EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&gl), 0));
}

// Copies the characters from nFirst up to but not including nLast. A reversed range empties the
// string and returns 0 without asking the control.
long CRichEditCtrl::GetTextRange(int nFirst, int nLast, CString& refString) const {
  if (nLast < nFirst) {
    refString.Empty();
    return 0;
  }
  // Positions count characters, but the text comes back in bytes, so each character gets four,
  // plus eight spare for the terminator. The range 10 to 20 makes 48 bytes.
  std::vector<char> buf(static_cast<size_t>(nLast - nFirst) * 4 + 8, '\0');
  TEXTRANGEA tr{{nFirst, nLast}, buf.data()};
  long n = static_cast<long>(Send(EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&tr)));
  refString = buf.data();
  return n;
}

CString CRichEditCtrl::GetSelText() const {
  CHARRANGE cr{};
  GetSel(cr);
  // Sized like GetTextRange: a selection from 5 to 8 gets 20 bytes. The max keeps a negative
  // difference from turning into a huge unsigned size.
  std::vector<char> buf(static_cast<size_t>(std::max<LONG>(0, cr.cpMax - cr.cpMin)) * 4 + 8, '\0');
  Send(EM_GETSELTEXT, 0, reinterpret_cast<LPARAM>(buf.data()));
  return CString(buf.data());
}

void CRichEditCtrl::GetSel(long& nStartChar, long& nEndChar) const {
  CHARRANGE cr{};
  GetSel(cr);
  nStartChar = cr.cpMin;
  nEndChar = cr.cpMax;
}

// The pair 0, -1 selects the whole text, by the control's own rule.
void CRichEditCtrl::SetSel(long nStartChar, long nEndChar) {
  CHARRANGE cr{static_cast<LONG>(nStartChar), static_cast<LONG>(nEndChar)};
  SetSel(cr);
}

void CRichEditCtrl::HideSelection(BOOL bHide, BOOL bPerm) {
  Send(EM_HIDESELECTION, bHide, 0);
  if (bPerm) {
    // The lasting setting is the ECO_NOHIDESEL option. Hiding clears just that bit, by an AND with
    // every other bit set; showing sets it with an OR. The other options stay as they are.
    Send(EM_SETOPTIONS, bHide ? ECOOP_AND : ECOOP_OR, bHide ? ~static_cast<LPARAM>(ECO_NOHIDESEL) : ECO_NOHIDESEL);
  }
}

namespace {
// cbSize tells the control which version of the structure it is given. Taking it from the template
// type lets the CHARFORMAT and CHARFORMAT2 overloads share one body, and the caller needn't set
// it.
template <class CF>
DWORD GetFormat(const CRichEditCtrl* c, UINT scf, CF& cf) {
  cf.cbSize = sizeof(CF);
  return static_cast<DWORD>(::SendMessage(c->m_hWnd, EM_GETCHARFORMAT, scf, reinterpret_cast<LPARAM>(&cf)));
}
// Takes a non-const reference because it writes cbSize into the caller's structure. The caller's
// dwMask decides which attributes change.
template <class CF>
BOOL SetFormat(CRichEditCtrl* c, UINT scf, CF& cf) {
  cf.cbSize = sizeof(CF);
  return static_cast<BOOL>(::SendMessage(c->m_hWnd, EM_SETCHARFORMAT, scf, reinterpret_cast<LPARAM>(&cf)));
}
// The same size rule for PARAFORMAT and PARAFORMAT2. Paragraph messages act on the selection, so
// there is no scope argument.
template <class PF>
DWORD GetPara(const CRichEditCtrl* c, PF& pf) {
  pf.cbSize = sizeof(PF);
  return static_cast<DWORD>(::SendMessage(c->m_hWnd, EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf)));
}
template <class PF>
BOOL SetPara(CRichEditCtrl* c, PF& pf) {
  pf.cbSize = sizeof(PF);
  return static_cast<BOOL>(::SendMessage(c->m_hWnd, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf)));
}
}  // namespace

DWORD CRichEditCtrl::GetDefaultCharFormat(CHARFORMAT& cf) const { return GetFormat(this, SCF_DEFAULT, cf); }
DWORD CRichEditCtrl::GetDefaultCharFormat(CHARFORMAT2& cf) const { return GetFormat(this, SCF_DEFAULT, cf); }
DWORD CRichEditCtrl::GetSelectionCharFormat(CHARFORMAT& cf) const { return GetFormat(this, SCF_SELECTION, cf); }
DWORD CRichEditCtrl::GetSelectionCharFormat(CHARFORMAT2& cf) const { return GetFormat(this, SCF_SELECTION, cf); }
BOOL CRichEditCtrl::SetDefaultCharFormat(CHARFORMAT& cf) { return SetFormat(this, SCF_DEFAULT, cf); }
BOOL CRichEditCtrl::SetDefaultCharFormat(CHARFORMAT2& cf) { return SetFormat(this, SCF_DEFAULT, cf); }
BOOL CRichEditCtrl::SetSelectionCharFormat(CHARFORMAT& cf) { return SetFormat(this, SCF_SELECTION, cf); }
BOOL CRichEditCtrl::SetSelectionCharFormat(CHARFORMAT2& cf) { return SetFormat(this, SCF_SELECTION, cf); }
// SCF_WORD must go together with SCF_SELECTION. With an empty selection the format applies to the
// word at the insertion point.
BOOL CRichEditCtrl::SetWordCharFormat(CHARFORMAT& cf) { return SetFormat(this, SCF_SELECTION | SCF_WORD, cf); }
BOOL CRichEditCtrl::SetWordCharFormat(CHARFORMAT2& cf) { return SetFormat(this, SCF_SELECTION | SCF_WORD, cf); }
DWORD CRichEditCtrl::GetParaFormat(PARAFORMAT& pf) const { return GetPara(this, pf); }
DWORD CRichEditCtrl::GetParaFormat(PARAFORMAT2& pf) const { return GetPara(this, pf); }
BOOL CRichEditCtrl::SetParaFormat(PARAFORMAT& pf) { return SetPara(this, pf); }
BOOL CRichEditCtrl::SetParaFormat(PARAFORMAT2& pf) { return SetPara(this, pf); }

CPoint CRichEditCtrl::GetCharPos(long lChar) const {
  POINTL p{};
  // The rich edit form of this message writes the point through wParam and takes the character
  // index in lParam.
  Send(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&p), lChar);
  return CPoint(p.x, p.y);
}

int CRichEditCtrl::CharFromPos(CPoint pt) const {
  POINTL p{pt.x, pt.y};
  // A rich edit control takes a pointer to the point and returns the plain character index, not a
  // line and index packed into words as a simple edit control does.
  return static_cast<int>(Send(EM_CHARFROMPOS, 0, reinterpret_cast<LPARAM>(&p)));
}

// Only the format is sent; the last two arguments are ignored.
void CRichEditCtrl::PasteSpecial(UINT nClipFormat, DWORD, HANDLE) { Send(EM_PASTESPECIAL, nClipFormat, 0); }

// The control adds a reference to the interface it hands out, so the caller must call Release. If
// the control supplies none, the result is null.
IRichEditOle* CRichEditCtrl::GetIRichEditOle() const {
  IRichEditOle* ole = nullptr;
  Send(EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&ole));
  return ole;
}
