// The base dialogs: a destroyed modal dialog or sheet ends its loop with IDCANCEL.
#include "stratengine/dialogs.h"

IMPLEMENT_DYNAMIC(CDefDlg, CDialog)
IMPLEMENT_DYNAMIC(CDefToolDlg, CDefDlg)
IMPLEMENT_DYNAMIC(CDefPropertySheet, CPropertySheet)

BEGIN_MESSAGE_MAP(CDefDlg, CDialog)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CDefDlg::CDefDlg(UINT nIDTemplate, CWnd* pParentWnd) : CDialog(nIDTemplate, pParentWnd) {}
CDefDlg::~CDefDlg() = default;

BOOL CDefDlg::OnInitDialog() { return CDialog::OnInitDialog(); }

void CDefDlg::OnDestroy() {
  // Before the framework's handling: the caller of DoModal gets its answer.
  if (CWnd::ContinueModal()) EndModalLoop(IDCANCEL);
  CDialog::OnDestroy();
}

void CDefDlg::MoveVertCtrlWnd(UINT nID, CWnd* pDialog, int dy) {
  if (pDialog == nullptr || pDialog->GetSafeHwnd() == nullptr) return;
  CWnd* control = pDialog->GetDlgItem(static_cast<int>(nID));
  if (control == nullptr) return;
  CRect rect;
  control->GetWindowRect(&rect);
  pDialog->ScreenToClient(&rect);
  control->SetWindowPos(nullptr, rect.left, rect.top + dy, rect.Width(), rect.Height(),
                        SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
}

BEGIN_MESSAGE_MAP(CDefToolDlg, CDefDlg)
END_MESSAGE_MAP()

CDefToolDlg::CDefToolDlg(UINT nIDTemplate, CObject* pToolObj, CWnd* pParentWnd)
    : CDefDlg(nIDTemplate, pParentWnd), m_pToolObj(pToolObj) {}
CDefToolDlg::~CDefToolDlg() = default;

BEGIN_MESSAGE_MAP(CDefPropertySheet, CPropertySheet)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CDefPropertySheet::CDefPropertySheet(UINT nIDCaption, CWnd* pParentWnd)
    : CPropertySheet(nIDCaption, pParentWnd, 0), m_nReserved(0) {}
CDefPropertySheet::~CDefPropertySheet() { m_nReserved = 0; }

BOOL CDefPropertySheet::OnInitDialog() { return CPropertySheet::OnInitDialog(); }

void CDefPropertySheet::OnDestroy() {
  // After the framework's handling, unlike the dialog.
  CPropertySheet::OnDestroy();
  m_nReserved = 0;
  if (CWnd::ContinueModal()) EndModalLoop(IDCANCEL);
}
