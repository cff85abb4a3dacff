// The log-in password change (TR 52011), from the menu or when the session reports an
// expired password, and the box shown while the session authenticates.
#include <algorithm>
#include <cstring>

#include "basekit/passwordstore.h"
#include "basekit/screenmsg.h"
#include "core/accounts/account_data.h"
#include "core/mainframe/mainframe.h"
#include "core/connection/trade_notices.h"
#include "gateway/commdef.h"
#include "widgetplus/buttons.h"
#include "widgetplus/statics.h"

namespace {

constexpr int kLoginUserChars = 15;
constexpr int kRequestUserChars = 13;
constexpr int kBrokerChars = 10;
constexpr int kHolderChars = 80;
constexpr int kMaxErrorText = 1024;  // an answer's error text is never read past this
constexpr LRESULT kOrderAccepted = 3;
constexpr UINT kWaitImage = 965;
constexpr UINT kWaitButtonBitmap = 773;
constexpr int kWaitButtonCx = 53;
constexpr int kWaitButtonCy = 22;

const UINT kPasswordEdits[] = {IDC_PWCHANGE_OLD, IDC_PWCHANGE_NEW, IDC_PWCHANGE_REPEAT};

// A fixed-width text field up to its first zero byte, trailing blanks removed.
CString FixedField(const char* p, int nWidth) {
  if (p == nullptr) return CString();
  CString s(p, static_cast<int>(strnlen(p, static_cast<size_t>(nWidth))));
  s.TrimRight();
  return s;
}

// At most nMax characters of the text into the zero-filled field.
void PutText(char* pField, size_t nMax, const char* pszText) {
  if (pszText == nullptr) return;
  std::memcpy(pField, pszText, std::min(std::strlen(pszText), nMax));
}

// The trimmed text of a dialog edit (the caller wipes it after use).
CString TrimmedItemText(CWnd* pDlg, UINT nID) {
  CString text;
  pDlg->GetDlgItemText(static_cast<int>(nID), text);
  text.Trim();
  return text;
}

void WipeString(CString& text) {
  const int n = text.GetLength();
  if (n > 0) {
    WpSecureZero(text.GetBuffer(n), static_cast<size_t>(n));
    text.ReleaseBuffer(0);
  }
  text.Empty();
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Request

void BuildPasswordChange(REQ_TRADE& req, PASSWORD_CHANGE_BODY& body, HWND hAsker, LPCSTR lpszBroker,
                         LPCSTR lpszUser, const char* pszOld, const char* pszNew) {
  InitTradeRequest(req);
  req.nReqWnd = gateway::HandleToInt(hAsker);
  req.nValue1 = 0;   // screen number
  req.nValue2 = 0;
  req.nValue3 = -1;  // order sequence number
  req.cFlag1 = ' ';
  PutText(req.szBrokerID, sizeof req.szBrokerID, lpszBroker);
  PutText(req.szUserID, kRequestUserChars, lpszUser);
  req.nTrCode = kTrPasswordChange;

  std::memset(&body, 0, sizeof body);
  PutText(body.szBrokerID, sizeof body.szBrokerID - 1, lpszBroker);
  PutText(body.szUserID, kRequestUserChars, lpszUser);
  PutText(body.szOldPassword, sizeof body.szOldPassword - 1, pszOld);
  PutText(body.szNewPassword, sizeof body.szNewPassword - 1, pszNew);
  req.nBodyLen = static_cast<int>(sizeof body);
  req.pBody = reinterpret_cast<BYTE*>(&body);
}

// ---------------------------------------------------------------------------------------
// Password change dialog

BEGIN_MESSAGE_MAP(CPWChangeDlg, CDialog)
  ON_MESSAGE(WM_TIV_NOTIFY_TRADE, &CPWChangeDlg::OnNotifyTrade)
  ON_WM_TIMER()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CPWChangeDlg::CPWChangeDlg(CWnd* pParent, HWND hMain) : CDialog(IDD_PASSWORD_CHANGE, pParent), m_hMain(hMain) {}

CPWChangeDlg::~CPWChangeDlg() {
  WpSecureZero(m_szSentPassword, sizeof m_szSentPassword);
  WipeNewPassword();
}

void CPWChangeDlg::WipeNewPassword() { WpSecureZero(m_szNewPassword, sizeof m_szNewPassword); }

HWND CPWChangeDlg::MainWnd() const {
  if (m_hMain != nullptr) return m_hMain;
  CWnd* pMain = AfxGetMainWnd();
  return pMain != nullptr ? pMain->GetSafeHwnd() : nullptr;
}

BOOL CPWChangeDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const HWND hMain = MainWnd();
  if (hMain != nullptr) {
    m_strUser = FixedField(reinterpret_cast<const char*>(::SendMessage(hMain, WM_TIV_GET_SESSION_INFO, 0, 0)),
                           kLoginUserChars);
    m_strBroker = FixedField(reinterpret_cast<const char*>(::SendMessage(hMain, WM_TIV_GET_ACCOUNT_RECORD, 0, 0)),
                             kBrokerChars);
    const auto* pTable = reinterpret_cast<const ACCOUNT_TABLE*>(::SendMessage(hMain, WM_TIV_GET_ACCOUNT_TABLE, 0, 0));
    if (pTable != nullptr && pTable->nCount > 0 && pTable->pRecords != nullptr) {
      const ACCOUNT_RECORD& first = pTable->pRecords[0];
      if (!m_strUser.IsEmpty() && FixedField(first.szAccNo, sizeof first.szAccNo) == m_strUser)
        SetDlgItemText(IDC_PWCHANGE_HOLDER, FixedField(first.szAccName, kHolderChars));
    }
  }
  SetDlgItemText(IDC_PWCHANGE_USER, m_strUser);
  for (UINT id : kPasswordEdits)
    if (CWnd* pEdit = GetDlgItem(static_cast<int>(id))) pEdit->SendMessage(EM_LIMITTEXT, kLoginPasswordChars, 0);
  GotoDlgCtrl(GetDlgItem(IDC_PWCHANGE_OLD));
  return FALSE;
}

void CPWChangeDlg::EnableInputs(BOOL bEnable) {
  for (UINT id : kPasswordEdits)
    if (CWnd* pEdit = GetDlgItem(static_cast<int>(id))) pEdit->EnableWindow(bEnable);
  if (CWnd* pOk = GetDlgItem(IDOK)) pOk->EnableWindow(bEnable);
}

void CPWChangeDlg::ClearInputs() {
  for (UINT id : kPasswordEdits) SetDlgItemText(static_cast<int>(id), "");
}

void CPWChangeDlg::OnOK() {
  if (m_bPending) return;  // Enter while the answer is awaited
  CString strOld = TrimmedItemText(this, IDC_PWCHANGE_OLD);
  CString strNew = TrimmedItemText(this, IDC_PWCHANGE_NEW);
  CString strRepeat = TrimmedItemText(this, IDC_PWCHANGE_REPEAT);
  UINT nRefusal = 0, nFocus = 0;
  if (strOld.IsEmpty()) {
    nRefusal = 60813;
    nFocus = IDC_PWCHANGE_OLD;
  } else if (strNew.IsEmpty()) {
    nRefusal = 60813;
    nFocus = IDC_PWCHANGE_NEW;
  } else if (strRepeat != strNew) {
    nRefusal = 60065;
    nFocus = IDC_PWCHANGE_REPEAT;
  }
  WipeString(strRepeat);
  if (nRefusal != 0) {
    WipeString(strOld);
    WipeString(strNew);
    ScreenMsgBox(0, nRefusal, this, MB_ICONEXCLAMATION);
    GotoDlgCtrl(GetDlgItem(static_cast<int>(nFocus)));
    return;
  }
  SendChange(strOld, strNew);
  WipeString(strOld);
  WipeString(strNew);
}

BOOL CPWChangeDlg::SendChange(const CString& strOld, const CString& strNew) {
  REQ_TRADE req;
  PASSWORD_CHANGE_BODY body;
  BuildPasswordChange(req, body, m_hWnd, m_strBroker, m_strUser, strOld, strNew);
  // The answer may come inside the request: what it accepts must already be known.
  char previous[sizeof m_szSentPassword];
  std::memcpy(previous, m_szSentPassword, sizeof previous);
  std::memset(m_szSentPassword, 0, sizeof m_szSentPassword);
  std::memcpy(m_szSentPassword, body.szNewPassword, sizeof body.szNewPassword - 1);
  const int nAnswersBefore = m_nAnswers;
  const HWND hMain = MainWnd();
  const LRESULT nTaken = hMain != nullptr ? ::SendMessage(hMain, WM_TIV_SEND_ORDER, 0, reinterpret_cast<LPARAM>(&req)) : 0;
  WpSecureZero(&body, sizeof body);
  const BOOL bAccepted = nTaken == kOrderAccepted;
  // A request not taken cannot be answered: an earlier one still may be.
  if (!bAccepted && m_nAnswers == nAnswersBefore) std::memcpy(m_szSentPassword, previous, sizeof previous);
  WpSecureZero(previous, sizeof previous);
  if (m_nAnswers != nAnswersBefore || !::IsWindow(m_hWnd)) return bAccepted;
  if (bAccepted) {
    m_bPending = TRUE;
    EnableInputs(FALSE);
  }
  // Taken or not, the wait runs: its end tells the user that nothing came back.
  SetTimer(kPasswordChangeTimer, kPasswordChangeTimeoutMs, nullptr);
  return bAccepted;
}

LRESULT CPWChangeDlg::OnNotifyTrade(WPARAM wParam, LPARAM lParam) {
  const BYTE* pNotice = reinterpret_cast<const BYTE*>(wParam);
  if (pNotice == nullptr) return 0;
  ++m_nAnswers;
  KillTimer(kPasswordChangeTimer);
  m_bPending = FALSE;
  EnableInputs(TRUE);
  const int nResult = AcctIntAt(pNotice, tradenotice::kNoticeResult);
  const char* pData = reinterpret_cast<const char*>(lParam);
  if (nResult != 0) {
    const int nLength = std::min(AcctIntAt(pNotice, tradenotice::kNoticeDataLen), kMaxErrorText);
    CString text;
    if (pData != nullptr && nLength > 0) text = CString(pData, static_cast<int>(strnlen(pData, static_cast<size_t>(nLength))));
    ScreenMsgBox(0, 0, this, MB_ICONSTOP, text);
    return 0;
  }
  const bool bChange = AcctIntAt(pNotice, tradenotice::kNoticeKind) == kTrPasswordChange ||
                       AcctIntAt(pNotice, tradenotice::kNoticeKind + 4) == kTrPasswordChange;
  // Success for a change this dialog never sent changes nothing.
  if (!bChange || m_szSentPassword[0] == 0) return 0;
  ScreenMsgBox(0, 60151, this, MB_ICONINFORMATION);
  std::memcpy(m_szNewPassword, m_szSentPassword, sizeof m_szNewPassword);
  WpSecureZero(m_szSentPassword, sizeof m_szSentPassword);
  ClearInputs();
  EndDialog(IDOK);
  return 0;
}

void CPWChangeDlg::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kPasswordChangeTimer) {
    CDialog::OnTimer(nIDEvent);
    return;
  }
  KillTimer(kPasswordChangeTimer);
  m_bPending = FALSE;
  ScreenMsgBox(0, 60881, this, MB_ICONSTOP);
  EnableInputs(TRUE);
}

void CPWChangeDlg::OnCancel() {
  ClearInputs();
  CDialog::OnCancel();
}

void CPWChangeDlg::OnDestroy() {
  KillTimer(kPasswordChangeTimer);
  ClearInputs();
  CDialog::OnDestroy();
}

// ---------------------------------------------------------------------------------------
// The main frame's use of it

void ApplyChangedLoginPassword(LOGIN_INFO_BLOCK& login, ACCOUNT_TABLE& table, const char* pszNew) {
  if (pszNew == nullptr || *pszNew == 0) return;
  const size_t n = std::min(std::strlen(pszNew), static_cast<size_t>(kLoginPasswordChars));
  // One copy in the password store, named by each field that carried it.
  const CString user = FixedField(login.szLoginID, kLoginUserChars);
  passwordstore::Set(passwordstore::kLogIn, pszNew, n);
  passwordstore::Share(passwordstore::kUser, passwordstore::kLogIn);
  if (table.nCount > 0 && table.pRecords != nullptr && FixedField(table.pRecords[0].szAccNo, 15) == user)
    passwordstore::Share(passwordstore::AccountName(table.pRecords[0].szAccNo), passwordstore::kLogIn);
}

void CMainFrame::OpenPasswordChangeDlg() {
  CPWChangeDlg dlg(nullptr, GetSafeHwnd());
  // The unlock and the later log-ins of this session use the password now in force.
  if (dlg.DoModal() == IDOK) ApplyChangedLoginPassword(m_LoginInfo, m_AccTable, dlg.GetNewPassword());
  dlg.WipeNewPassword();
}

int CMainFrame::RunPasswordChange(CString& strNewPassword) {
  CPWChangeDlg dlg(nullptr, GetSafeHwnd());
  const int nResult = static_cast<int>(dlg.DoModal());
  if (nResult == IDOK) strNewPassword = dlg.GetNewPassword();
  dlg.WipeNewPassword();
  return nResult;
}

// ---------------------------------------------------------------------------------------
// Authentication wait

BEGIN_MESSAGE_MAP(CUserCertWaitDlg, CDialog)
  ON_BN_CLICKED(IDC_CERT_WAIT_CANCEL, &CUserCertWaitDlg::OnCancelLogin)
END_MESSAGE_MAP()

CUserCertWaitDlg::CUserCertWaitDlg(CWnd* pOwner, CWnd** ppSlot)
    : CDialog(IDD_CERT_WAIT, pOwner), m_pOwner(pOwner), m_ppSlot(ppSlot) {}

CUserCertWaitDlg::~CUserCertWaitDlg() {
  delete m_pImage;
  delete m_pButton;
}

BOOL CUserCertWaitDlg::CreateBox() { return Create(IDD_CERT_WAIT, m_pOwner); }

BOOL CUserCertWaitDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_pImage = new CImageStatic;
  if (m_pImage->Create("STATIC", WS_CHILD | WS_VISIBLE | SS_BITMAP | SS_CENTERIMAGE, CRect(12, 12, 40, 41), this,
                       0xFFFF))
    m_pImage->SetImageInfo(kWaitImage, ::GetSysColor(COLOR_BTNFACE));
  m_pButton = new CXTRollOverButton;
  if (m_pButton->SubclassDlgItem(IDC_CERT_WAIT_CANCEL, this)) {
    m_pButton->SetBitmaps(kWaitButtonBitmap, kWaitButtonCx, kWaitButtonCy);
    CRect client;
    GetClientRect(&client);
    m_pButton->SetWindowPos(nullptr, client.right - 65, client.bottom - 34, kWaitButtonCx, kWaitButtonCy,
                            SWP_NOZORDER | SWP_NOACTIVATE);
  }
  SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return TRUE;
}

BOOL CUserCertWaitDlg::PreTranslateMessage(MSG* pMsg) {
  // The box cannot be closed from the keyboard.
  const UINT m = pMsg->message;
  if ((m == WM_KEYDOWN || m == WM_KEYUP || m == WM_CHAR) && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE))
    return TRUE;
  return CDialog::PreTranslateMessage(pMsg);
}

void CUserCertWaitDlg::OnCancelLogin() {
  HWND hMain = m_pOwner != nullptr ? m_pOwner->GetSafeHwnd() : nullptr;
  if (hMain == nullptr && AfxGetMainWnd() != nullptr) hMain = AfxGetMainWnd()->GetSafeHwnd();
  if (hMain != nullptr) ::PostMessage(hMain, WM_TIV_CANCEL_LOGIN, 0, 0);
}

void CUserCertWaitDlg::PostNcDestroy() {
  if (m_ppSlot != nullptr && *m_ppSlot == this) *m_ppSlot = nullptr;
  delete this;
}

CWnd* CreateCertWaitDlg(CWnd* pOwner, CWnd** ppSlot) {
  if (ppSlot == nullptr) return nullptr;
  if (*ppSlot != nullptr && ::IsWindow((*ppSlot)->GetSafeHwnd())) return *ppSlot;
  auto* pDlg = new CUserCertWaitDlg(pOwner, ppSlot);
  *ppSlot = pDlg;
  if (!pDlg->CreateBox()) {
    // A window that came and went has deleted itself and cleared the slot.
    if (*ppSlot == pDlg) {
      *ppSlot = nullptr;
      delete pDlg;
    }
    return nullptr;
  }
  pDlg->ShowWindow(SW_SHOW);
  pDlg->UpdateWindow();
  return pDlg;
}
