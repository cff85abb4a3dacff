// The connection-lost dialogs and the warning sound of a lost connection.
#include "core/connection/connection_lost_dialogs.h"

#include "core/mainframe/frame_data.h"
#include "platform/afxframe.h"
#include "platform/mmsystem.h"
#include "platform/winres.h"

namespace {

CAlertNetworkStateDlg* g_pOpenAlert = nullptr;  // GUI thread only

}  // namespace

IMPLEMENT_DYNAMIC(CAlertNetworkStateDlg, CDialog)
IMPLEMENT_DYNAMIC(CAlertNetworkStateOneDlg, CAlertNetworkStateDlg)
IMPLEMENT_DYNAMIC(CAlertNetworkStateAllDlg, CAlertNetworkStateDlg)

BEGIN_MESSAGE_MAP(CAlertNetworkStateDlg, CDialog)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CAlertNetworkStateDlg::CAlertNetworkStateDlg(UINT nIDTemplate, CWnd* pParent)
    : CDialog(nIDTemplate, pParent), m_nTemplateID(nIDTemplate) {}

CAlertNetworkStateDlg* CAlertNetworkStateDlg::GetOpenDialog() { return g_pOpenAlert; }

void CAlertNetworkStateDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kAlertIconCtrl, m_ctlIcon);
}

void CAlertNetworkStateDlg::OnDestroy() { CDialog::OnDestroy(); }

INT_PTR CAlertNetworkStateDlg::DoModal() {
  LPCSTR lpszName = MAKEINTRESOURCE(m_nTemplateID);
  HINSTANCE hInst = AfxFindResourceHandle(lpszName, RT_DIALOG);
  HRSRC hRes = hInst != nullptr ? ::FindResource(hInst, lpszName, RT_DIALOG) : nullptr;
  HGLOBAL hData = hRes != nullptr ? ::LoadResource(hInst, hRes) : nullptr;
  auto* pTemplate = hData != nullptr ? static_cast<LPCDLGTEMPLATE>(::LockResource(hData)) : nullptr;
  if (pTemplate == nullptr) return -1;

  HWND hOwner = PreModal();
  CWnd* pMain = AfxGetMainWnd();
  HWND hMain = pMain != nullptr ? pMain->GetSafeHwnd() : nullptr;
  BOOL bEnableOwner = FALSE, bEnableMain = FALSE, bModalState = FALSE;
  if (hOwner != nullptr && hOwner != ::GetDesktopWindow() && ::IsWindowEnabled(hOwner)) {
    ::EnableWindow(hOwner, FALSE);
    bEnableOwner = TRUE;
    if (hMain != nullptr && hMain != hOwner && dynamic_cast<CFrameWnd*>(pMain) != nullptr && ::IsWindowEnabled(hMain)) {
      ::EnableWindow(hMain, FALSE);
      bEnableMain = TRUE;
    }
  } else if (auto* pFrame = dynamic_cast<CFrameWnd*>(pMain)) {
    // The owner is already disabled (another modal dialog runs): the frame's modal state
    // keeps it so while this one is up.
    pFrame->BeginModalState();
    bModalState = TRUE;
  }

  CAlertNetworkStateDlg* pOuter = g_pOpenAlert;
  g_pOpenAlert = this;
  try {
    if (CreateDlgIndirect(pTemplate, CWnd::FromHandle(hOwner), hInst)) {
      if (m_nFlags & WF_CONTINUEMODAL) {
        DWORD dwFlags = MLF_SHOWONIDLE;
        if (GetStyle() & DS_NOIDLEMSG) dwFlags |= MLF_NOIDLEMSG;
        RunModalLoop(dwFlags);
      }
      if (m_hWnd != nullptr)
        SetWindowPos(nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    }
  } catch (CException* e) {
    e->Delete();
    m_nModalResult = -1;
  }
  g_pOpenAlert = pOuter;

  if (bEnableMain && ::IsWindow(hMain)) ::EnableWindow(hMain, TRUE);
  if (bEnableOwner && ::IsWindow(hOwner)) ::EnableWindow(hOwner, TRUE);
  if (bModalState) {
    if (auto* pFrame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd())) pFrame->EndModalState();
  }
  if (hOwner != nullptr && m_hWnd != nullptr && ::GetActiveWindow() == m_hWnd) ::SetActiveWindow(hOwner);
  if (m_hWnd != nullptr) DestroyWindow();
  PostModal();
  return m_nModalResult;
}

BOOL CAlertNetworkStateDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_bTopMost == 1) SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  CString title;
  title.LoadString(6039);
  SetWindowText(title);
  UpdateData(FALSE);
  return TRUE;
}

CAlertNetworkStateOneDlg::CAlertNetworkStateOneDlg(LPCSTR lpszName, CWnd* pParent)
    : CAlertNetworkStateDlg(kAlertOneTemplate, pParent), m_strName(lpszName != nullptr ? lpszName : "") {}

BOOL CAlertNetworkStateOneDlg::OnInitDialog() {
  CAlertNetworkStateDlg::OnInitDialog();
  m_ctlIcon.SetIcon(::LoadIcon(nullptr, IDI_QUESTION));
  CString text;
  GetDlgItemText(kAlertOneTextCtrl, text);
  text.Replace("%1", m_strName);
  SetDlgItemText(kAlertOneTextCtrl, text);
  return TRUE;
}

CAlertNetworkStateAllDlg::CAlertNetworkStateAllDlg(CWnd* pParent) : CAlertNetworkStateDlg(kAlertAllTemplate, pParent) {}

BOOL CAlertNetworkStateAllDlg::OnInitDialog() {
  CAlertNetworkStateDlg::OnInitDialog();
  m_ctlIcon.SetIcon(::LoadIcon(nullptr, IDI_INFORMATION));
  return TRUE;
}

CString PlayNetErrorSound(const SETUP_INFO& setup) {
  if (setup.UseNetErrorSnd != 1) return CString();
  CString path = setup.NetErrorSndPath != nullptr ? setup.NetErrorSndPath : "";
  path.Trim();
  if (path.IsEmpty()) path = "./Data/Alert.wav";
  // A missing file plays nothing (no default beep).
  ::PlaySound(path, nullptr, SND_ASYNC | SND_FILENAME | SND_NODEFAULT);
  return path;
}
