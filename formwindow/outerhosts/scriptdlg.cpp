// The script dialog: a user screen run as a modal or modeless dialog of template 989.
#include "formwindow/outerhosts.h"
#include "outerhosts/openinghost.h"
#include "symboltable/symboltable.h"

using namespace formwindow;

namespace {
// Posted to a modeless dialog that is to go: its form's script may be on the stack when the
// close comes from it.
constexpr UINT kMsgDestroyDialog = WM_APP + 0x2E1;
}  // namespace

IMPLEMENT_DYNAMIC(CScriptDlg, CDialog)

BEGIN_MESSAGE_MAP(CScriptDlg, CDialog)
  ON_WM_NCACTIVATE()
  ON_MESSAGE(kMsgFrameSize, &CScriptDlg::OnReqFrameSize)
  ON_MESSAGE(kMsgDestroyDialog, &CScriptDlg::OnDestroyDialog)
END_MESSAGE_MAP()

CScriptDlg::CScriptDlg(CWnd* pParent) : CDialog(kScriptDialogTemplate, pParent) {}

CScriptDlg::CScriptDlg(const char* lpszScreen, long nDataId, CWnd* pParent)
    : CDialog(kScriptDialogTemplate, pParent), m_strScreen(lpszScreen != nullptr ? lpszScreen : ""),
      m_nDataID(nDataId) {}

CScriptDlg::~CScriptDlg() { DestroyHost(); }

BOOL CScriptDlg::Create(const char* lpszScreen, long nDataId, CDialog** ppOwner, CWnd* pParent) {
  m_strScreen = lpszScreen != nullptr ? lpszScreen : "";
  m_nDataID = nDataId;
  // Kept once the window stands: a creation that fails leaves the deleting to the caller.
  m_ppOwner = nullptr;
  m_bModeless = true;
  if (!CDialog::Create(kScriptDialogTemplate, pParent)) return FALSE;
  if (m_pHost == nullptr) {  // its form could not be used: the host has said why
    DestroyWindow();
    return FALSE;
  }
  m_ppOwner = ppOwner;
  return TRUE;
}

void CScriptDlg::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }

BOOL CScriptDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The dialog answers 0 to the screen-number question: the host's number is "0000".
  auto* host = new CScriptOpeningHost;
  m_pHost = host;
  if (!host->Create(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this, static_cast<UINT>(-1),
                    m_strScreen)) {
    // No empty dialog: the host has said why its form could not be used.
    m_pHost = nullptr;
    delete host;
    if (!m_bModeless) EndDialog(IDCANCEL);
    return TRUE;
  }
  SetWindowText(CMainMenuMan::GetScriptFormName(m_strScreen));
  if (m_pHost != nullptr) {
    m_pHost->InitScreen(0);
    m_pHost->SetDataID(m_nDataID);
  }
  return TRUE;
}

LRESULT CScriptDlg::OnReqFrameSize(WPARAM wParam, LPARAM lParam) {
  const int cx = static_cast<int>(wParam);
  const int cy = static_cast<int>(lParam);
  MoveWindow(0, 0, cx, cy);
  if (m_pHost != nullptr && ::IsWindow(m_pHost->GetSafeHwnd())) {
    m_pHost->MoveWindow(0, 0, cx, cy);
    CenterWindow(GetParent());
  }
  return 0;
}

BOOL CScriptDlg::PreTranslateMessage(MSG* pMsg) {
  const bool ours = pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd);
  if (ours && pMsg->message == WM_KEYDOWN) {
    // Escape closes the dialog from wherever the focus is in the form, also from a control
    // that takes every key for itself.
    if (pMsg->wParam == VK_ESCAPE) {
      OnCancel();
      return TRUE;
    }
    // Enter stays the form's (an input's own Enter): the dialog has no default button.
    if (pMsg->wParam == VK_RETURN) return FALSE;
  }
  return CDialog::PreTranslateMessage(pMsg);
}

void CScriptDlg::OnOK() { Close(IDOK); }

void CScriptDlg::OnCancel() { Close(IDCANCEL); }

void CScriptDlg::Close(int nResult) {
  if (!m_bModeless) {
    EndDialog(nResult);
    return;
  }
  // A modeless dialog that only ended would stay on the screen: it goes from the screen at
  // once and is destroyed once the call that closed it has returned.
  ShowWindow(SW_HIDE);
  PostMessage(kMsgDestroyDialog);
}

LRESULT CScriptDlg::OnDestroyDialog(WPARAM, LPARAM) {
  DestroyWindow();
  return 0;
}

BOOL CScriptDlg::OnNcActivate(BOOL bActive) {
  CWnd* main = AfxGetMainWnd();
  if (bActive && main != nullptr && main != this && ::IsWindow(main->GetSafeHwnd()) && main->IsIconic()) {
    if (auto* frame = DYNAMIC_DOWNCAST(CFrameWnd, main)) frame->ActivateFrame(SW_RESTORE);
    else main->ShowWindow(SW_RESTORE);
  }
  return CDialog::OnNcActivate(bActive);
}

void CScriptDlg::PostNcDestroy() {
  if (m_ppOwner == nullptr) {
    CDialog::PostNcDestroy();
    return;
  }
  DestroyHost();
  CDialog** owner = m_ppOwner;
  m_ppOwner = nullptr;
  if (*owner == this) *owner = nullptr;
  delete this;
}

void CScriptDlg::DestroyHost() {
  if (m_pHost == nullptr) return;
  CScriptBaseWnd* host = m_pHost;
  m_pHost = nullptr;
  if (::IsWindow(host->GetSafeHwnd())) host->DestroyWindow();
  delete host;
}
