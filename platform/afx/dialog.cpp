// CDialog: dialogs from templates, modal through the framework's own loop so that
// PreTranslateMessage sees every message, and the modal loop of CWnd.
#include <cstdint>
#include <cstring>
#include <string>

#include "afximpl.h"
#include "platform/detail/win.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)
IMPLEMENT_DYNAMIC(CDialogEx, CDialog)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_COMMAND(IDOK, &CDialog::OnOK)
  ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
  ON_MESSAGE(WM_INITDIALOG, &CDialog::HandleInitDialog)
  ON_MESSAGE(WM_SETFONT, &CDialog::HandleSetFont)
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CDialogEx, CDialog)
  ON_WM_ERASEBKGND()
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

// ---- The modal loop of any window ----------------------------------------------------

int CWnd::RunModalLoop(DWORD dwFlags) {
  BOOL bIdle = TRUE;
  LONG lIdleCount = 0;
  BOOL bShowIdle = (dwFlags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
  HWND hWndParent = ::GetParent(m_hWnd);
  m_nFlags |= WF_MODALLOOP | WF_CONTINUEMODAL;
  _AFX_THREAD_STATE* st = AfxGetThreadState();
  CWinThread* pThread = AfxGetThread();
  MSG& msg = st->m_msgCur;

  auto pump = [&]() -> BOOL {
    if (pThread) {
      BOOL r = pThread->PumpMessage();
      msg = pThread->m_msgCur;
      return r;
    }
    if (!::GetMessage(&msg, nullptr, 0, 0)) return FALSE;
    if (msg.message != WM_KICKIDLE && !CWnd::WalkPreTranslateTree(m_hWnd, &msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessage(&msg);
    }
    return TRUE;
  };

  // Waiting input and painting are not kept back by a stream of posted messages, and a
  // window to show on idle shows at the latest after the messages that a few pumps take.
  platform::EnterModalLoop();
  int pumpsBeforeShow = 0;
  for (;;) {
    if (!ContinueModal()) break;
    // Idle: show the window once nothing is waiting, tell the owner, kick idle work.
    while (bIdle && !::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      if (bShowIdle) {
        ShowWindow(SW_SHOWNORMAL);
        UpdateWindow();
        bShowIdle = FALSE;
      }
      if (!(dwFlags & MLF_NOIDLEMSG) && hWndParent && lIdleCount == 0)
        ::SendMessage(hWndParent, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(m_hWnd));
      if ((dwFlags & MLF_NOKICKIDLE) || !SendMessage(WM_KICKIDLE, MSGF_DIALOGBOX, lIdleCount++)) bIdle = FALSE;
      if (!ContinueModal()) break;
    }
    if (!ContinueModal()) break;
    do {
      if (!pump()) {
        // WM_QUIT ends the loop and is put back for the outer loop.
        ::PostQuitMessage(static_cast<int>(msg.wParam));
        m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
        platform::LeaveModalLoop();
        return -1;
      }
      if (bShowIdle && (msg.message == 0x0118 || msg.message == WM_SYSKEYDOWN || ++pumpsBeforeShow >= 4)) {
        ShowWindow(SW_SHOWNORMAL);
        UpdateWindow();
        bShowIdle = FALSE;
      }
      if (!ContinueModal()) break;
      if (pThread ? pThread->IsIdleMessage(&msg) : (msg.message != WM_PAINT && msg.message != 0x0118)) {
        bIdle = TRUE;
        lIdleCount = 0;
      }
    } while (::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
  }
  platform::LeaveModalLoop();
  m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
  return m_nModalResult;
}

BOOL CWnd::ContinueModal() { return (m_nFlags & WF_CONTINUEMODAL) != 0; }

void CWnd::EndModalLoop(int nResult) {
  m_nModalResult = nResult;
  if (m_nFlags & WF_CONTINUEMODAL) {
    m_nFlags &= ~WF_CONTINUEMODAL;
    PostMessage(WM_NULL);  // wakes the loop
  }
}

// ---- The dialog manager for any window -----------------------------------------------

BOOL CWnd::IsDialogMessage(LPMSG lpMsg) { return ::IsDialogMessage(m_hWnd, lpMsg); }

BOOL CWnd::PreTranslateInput(LPMSG lpMsg) {
  // Only keyboard and mouse messages go to the dialog manager.
  if ((lpMsg->message < WM_KEYFIRST || lpMsg->message > WM_KEYLAST) &&
      (lpMsg->message < WM_MOUSEFIRST || lpMsg->message > WM_MOUSELAST))
    return FALSE;
  return IsDialogMessage(lpMsg);
}

void CWnd::NextDlgCtrl() const { ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
void CWnd::PrevDlgCtrl() const { ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 1, 0); }
void CWnd::GotoDlgCtrl(CWnd* pWndCtrl) {
  ::SendMessage(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(pWndCtrl->GetSafeHwnd()), 1);
}
CWnd* CWnd::GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious) const {
  return CWnd::FromHandle(::GetNextDlgTabItem(m_hWnd, pWndCtl->GetSafeHwnd(), bPrevious));
}
CWnd* CWnd::GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious) const {
  return CWnd::FromHandle(::GetNextDlgGroupItem(m_hWnd, pWndCtl->GetSafeHwnd(), bPrevious));
}
void CWnd::MapDialogRect(LPRECT lpRect) const { ::MapDialogRect(m_hWnd, lpRect); }

BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
  CDataExchange dx(this, bSaveAndValidate);
  // A permanent wrapper made for a control during the exchange stays; temporary ones
  // made on the way are not deleted in the middle of it.
  AfxLockTempMaps();
  BOOL ok = FALSE;
  try {
    DoDataExchange(&dx);
    ok = TRUE;
  } catch (CUserException* e) {
    e->Delete();
  }
  AfxUnlockTempMaps(TRUE);
  return ok;
}

void CWnd::DoDataExchange(CDataExchange*) {}

// ---- Initialisation data of a template -----------------------------------------------

namespace {

// The list and combo messages as the resource tools write them (the 16-bit numbers), the
// extended combo's, and the 32-bit numbers themselves.
UINT DlgInitMessage(WORD nMsg) {
  switch (nMsg) {
    case 0x0401:  // list box, 16-bit
    case LB_ADDSTRING:
      return LB_ADDSTRING;
    case 0x0403:  // combo box, 16-bit
    case 0x1234:  // extended combo box: its item text goes in as a plain combo entry
    case CB_ADDSTRING:
      return CB_ADDSTRING;
    default:
      return 0;
  }
}

// Walks the records up to the zero id, or up to size bytes when size is known. Records
// of other messages (control persistence data) are skipped.
BOOL RunDlgInit(HWND hWnd, const BYTE* p, size_t size) {
  size_t pos = 0;
  auto have = [&](size_t n) { return size == SIZE_MAX || (pos <= size && size - pos >= n); };
  for (;;) {
    if (!have(2)) return FALSE;
    WORD nIDC;
    std::memcpy(&nIDC, p + pos, sizeof nIDC);
    if (nIDC == 0) return TRUE;
    if (!have(8)) return FALSE;
    WORD nMsg;
    DWORD dwLen;
    std::memcpy(&nMsg, p + pos + 2, sizeof nMsg);
    std::memcpy(&dwLen, p + pos + 4, sizeof dwLen);
    pos += 8;
    if (!have(dwLen)) return FALSE;
    if (UINT msg = DlgInitMessage(nMsg)) {
      const char* text = reinterpret_cast<const char*>(p + pos);
      std::string s(text, strnlen(text, dwLen));  // the terminator is part of the length
      // A control that is not on the template takes nothing and fails nothing.
      if (HWND hCtl = ::GetDlgItem(hWnd, nIDC)) {
        LRESULT r = ::SendMessage(hCtl, msg, 0, reinterpret_cast<LPARAM>(s.c_str()));
        if (r == LB_ERR || r == LB_ERRSPACE) return FALSE;
      }
    }
    pos += dwLen;
  }
}

}  // namespace

BOOL CWnd::ExecuteDlgInit(LPCSTR lpszResourceName) {
  if (!lpszResourceName) return TRUE;
  HINSTANCE hInst = AfxFindResourceHandle(lpszResourceName, RT_DLGINIT);
  HRSRC hRes = ::FindResource(hInst, lpszResourceName, RT_DLGINIT);
  if (!hRes) return TRUE;
  const BYTE* data = static_cast<const BYTE*>(::LockResource(::LoadResource(hInst, hRes)));
  if (!data) return FALSE;
  return RunDlgInit(m_hWnd, data, ::SizeofResource(hInst, hRes));
}

BOOL CWnd::ExecuteDlgInit(LPVOID lpResource) {
  if (!lpResource) return TRUE;
  return RunDlgInit(m_hWnd, static_cast<const BYTE*>(lpResource), SIZE_MAX);
}

#ifndef IS_COMMAND_ID
#define IS_COMMAND_ID(nID) ((nID) & 0x8000)
#endif

// ---- CDialog ------------------------------------------------------------------------

CDialog::CDialog() = default;
CDialog::CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName), m_pParentWnd(pParentWnd) {
  if (lpszTemplateName && IS_INTRESOURCE(lpszTemplateName))
    m_nIDHelp = static_cast<UINT>(reinterpret_cast<UINT_PTR>(lpszTemplateName));
}
CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCE(nIDTemplate)), m_pParentWnd(pParentWnd), m_nIDHelp(nIDTemplate) {}

CDialog::~CDialog() {
  if (m_hWnd) DestroyWindow();
}

LPCDLGTEMPLATE CDialog::LoadTemplate(HINSTANCE* phInst) const {
  if (m_lpDialogTemplate) {
    *phInst = AfxGetResourceHandle();
    return m_lpDialogTemplate;
  }
  if (!m_lpszTemplateName) return nullptr;
  HINSTANCE hInst = AfxFindResourceHandle(m_lpszTemplateName, RT_DIALOG);
  HRSRC hRes = ::FindResource(hInst, m_lpszTemplateName, RT_DIALOG);
  if (!hRes) return nullptr;
  *phInst = hInst;
  return static_cast<LPCDLGTEMPLATE>(::LockResource(::LoadResource(hInst, hRes)));
}

BOOL CDialog::CreateDlgIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst) {
  if (!lpDialogTemplate) return FALSE;
  if (!hInst) hInst = AfxGetResourceHandle();
  m_nModalResult = -1;
  m_nFlags |= WF_CONTINUEMODAL;
  AfxHookWindowCreate(this);
  HWND hWnd = ::CreateDialogIndirectParam(hInst, lpDialogTemplate, pParentWnd->GetSafeHwnd(), nullptr, 0);
  if (!AfxUnhookWindowCreate()) PostNcDestroy();  // the hook never attached: nothing was made
  if (!hWnd) {
    m_nFlags &= ~WF_CONTINUEMODAL;
    // A dialog that failed in OnInitDialog or on a control class is gone already.
    if (m_hWnd && !::IsWindow(m_hWnd)) Detach();
    return FALSE;
  }
  return m_hWnd == hWnd;
}

BOOL CDialog::Create(LPCSTR lpszTemplateName, CWnd* pParentWnd) {
  m_lpszTemplateName = lpszTemplateName;
  if (IS_INTRESOURCE(lpszTemplateName) && !m_nIDHelp)
    m_nIDHelp = static_cast<UINT>(reinterpret_cast<UINT_PTR>(lpszTemplateName));
  HINSTANCE hInst = nullptr;
  LPCDLGTEMPLATE t = LoadTemplate(&hInst);
  if (!t) return FALSE;
  if (!pParentWnd) pParentWnd = AfxGetMainWnd();
  m_pParentWnd = pParentWnd;
  return CreateDlgIndirect(t, pParentWnd, hInst);
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) { return Create(MAKEINTRESOURCE(nIDTemplate), pParentWnd); }

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, void* lpDialogInit) {
  if (!pParentWnd) pParentWnd = AfxGetMainWnd();
  m_pParentWnd = pParentWnd;
  m_lpDialogInit = lpDialogInit;
  return CreateDlgIndirect(lpDialogTemplate, pParentWnd, nullptr);
}

BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, void* lpDialogInit) {
  m_lpDialogTemplate = lpDialogTemplate;
  m_pParentWnd = pParentWnd;
  m_lpDialogInit = lpDialogInit;
  return lpDialogTemplate != nullptr;
}

HWND CDialog::PreModal() {
  HWND parent = m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr;
  if (!parent) {
    CWnd* main = AfxGetMainWnd();
    parent = main ? main->GetSafeHwnd() : nullptr;
  }
  // The owner is the top-level window of the parent.
  while (parent && (::GetWindowLong(parent, GWL_STYLE) & WS_CHILD)) parent = ::GetParent(parent);
  m_hWndTop = parent;
  return parent;
}

void CDialog::PostModal() {
  AfxUnhookWindowCreate();
  Detach();
  m_hWndTop = nullptr;
}

INT_PTR CDialog::DoModal() {
  HINSTANCE hInst = nullptr;
  LPCDLGTEMPLATE t = LoadTemplate(&hInst);
  if (!t) return -1;
  HWND hWndParent = PreModal();
  BOOL bEnableParent = FALSE;
  if (hWndParent && hWndParent != ::GetDesktopWindow() && ::IsWindowEnabled(hWndParent)) {
    ::EnableWindow(hWndParent, FALSE);
    bEnableParent = TRUE;
  }
  try {
    if (CreateDlgIndirect(t, CWnd::FromHandle(hWndParent), hInst)) {
      if (m_nFlags & WF_CONTINUEMODAL) {
        DWORD flags = MLF_SHOWONIDLE;
        if (GetStyle() & DS_NOIDLEMSG) flags |= MLF_NOIDLEMSG;
        RunModalLoop(flags);
      }
      // The owner is enabled before the dialog hides, so that the activation goes back to it.
      if (bEnableParent) ::EnableWindow(hWndParent, TRUE);
      bEnableParent = FALSE;
      if (m_hWnd)
        SetWindowPos(nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    }
  } catch (CException* e) {
    e->Delete();
    m_nModalResult = -1;
  }
  if (bEnableParent) ::EnableWindow(hWndParent, TRUE);
  if (hWndParent && ::GetActiveWindow() == m_hWnd) ::SetActiveWindow(hWndParent);
  if (m_hWnd) DestroyWindow();
  PostModal();
  return m_nModalResult;
}

void CDialog::EndDialog(int nResult) {
  if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL)) EndModalLoop(nResult);
  ::EndDialog(m_hWnd, nResult);
}

void CDialog::SetDefID(UINT nID) { ::SendMessage(m_hWnd, DM_SETDEFID, nID, 0); }
DWORD CDialog::GetDefID() const { return static_cast<DWORD>(::SendMessage(m_hWnd, DM_GETDEFID, 0, 0)); }

BOOL CDialog::OnInitDialog() {
  // The template's list and combo entries first: bad data ends the dialog.
  BOOL bDlgInit = m_lpDialogInit ? ExecuteDlgInit(m_lpDialogInit) : ExecuteDlgInit(m_lpszTemplateName);
  if (!bDlgInit) {
    EndDialog(-1);
    return FALSE;
  }
  // Controls get their values; a failure here still shows the dialog.
  UpdateData(FALSE);
  return TRUE;  // focus to the first control
}

void CDialog::OnSetFont(CFont*) {}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
  // Messages for windows of other top-level windows are not this dialog's.
  if (!m_hWnd || (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd))) return FALSE;
  return PreTranslateInput(pMsg);
}

BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  // Commands only (no notifications) go on to the owner when it is not a frame, then to
  // the thread.
  if ((nCode != CN_COMMAND && nCode != static_cast<int>(CN_UPDATE_COMMAND_UI)) || !IS_COMMAND_ID(nID) || nID >= 0xF000) return FALSE;
  CWnd* pOwner = GetParent();
  if (pOwner && !pOwner->IsKindOf(RUNTIME_CLASS(CFrameWnd)) && pOwner->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
    return TRUE;
  CWinThread* pThread = AfxGetThread();
  return pThread && pThread->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) {
  Default();
  CRect before;
  GetWindowRect(&before);
  // The dialog font as a framework object, then the program's initialisation.
  if (HFONT f = (HFONT)SendMessage(WM_GETFONT)) OnSetFont(CFont::FromHandle(f));
  const LRESULT result = OnInitDialog();
  // A top-level dialog that neither placed itself nor asked for a template placement opens
  // centred on its owner.
  if (!::IsWindow(m_hWnd) || (GetStyle() & (WS_CHILD | DS_CENTER | DS_CENTERMOUSE | DS_ABSALIGN))) return result;
  CRect after;
  GetWindowRect(&after);
  if (after.TopLeft() == before.TopLeft()) CenterWindow();
  return result;
}

LRESULT CDialog::HandleSetFont(WPARAM wParam, LPARAM) {
  OnSetFont(CFont::FromHandle((HFONT)wParam));
  return Default();
}

HBRUSH CDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  LRESULT r = 0;
  // A control that reflects the message answers for itself.
  if (pWnd && pWnd->m_hWnd != m_hWnd && ReflectLastMsg(pWnd->m_hWnd, &r)) return (HBRUSH)r;
  return (HBRUSH)Default();
}

// ---- CDialogEx ----------------------------------------------------------------------

CDialogEx::~CDialogEx() {
  if (m_brBackground) ::DeleteObject(m_brBackground);
}

void CDialogEx::SetBackgroundColor(COLORREF color, BOOL bRepaint) {
  if (m_brBackground) ::DeleteObject(m_brBackground);
  m_brBackground = color == static_cast<COLORREF>(-1) ? nullptr : ::CreateSolidBrush(color);
  if (bRepaint && m_hWnd) Invalidate();
}

BOOL CDialogEx::OnEraseBkgnd(CDC* pDC) {
  if (!m_brBackground) return CDialog::OnEraseBkgnd(pDC);
  CRect r;
  GetClientRect(&r);
  ::FillRect(pDC->m_hDC, &r, m_brBackground);
  return TRUE;
}

HBRUSH CDialogEx::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  if (m_brBackground && (nCtlColor == CTLCOLOR_DLG || nCtlColor == CTLCOLOR_STATIC)) {
    pDC->SetBkMode(TRANSPARENT);
    return m_brBackground;
  }
  return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}
