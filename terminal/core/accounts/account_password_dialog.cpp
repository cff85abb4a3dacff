// The account password dialog: one password per further account of the log-in, each
// checked by logging the account in through the trade connection (52010); in ledger mode
// the local ledger of every checked account is built before the dialog closes.
#include <cstring>

#include "basekit/passwordstore.h"
#include "basekit/dlgheader.h"
#include "basekit/screenmsg.h"
#include "core/accounts/account_dialogs.h"
#include "core/mainframe/mainframe.h"
#include "core/connection/trade_notices.h"
#include "gateway/commdef.h"
#include "gateway/exchapi.h"
#include "platform/winprofile.h"
#include "tradewatch/trademanager.h"
#include "widgetplus/accounts.h"

// ---------------------------------------------------------------------------------------
// Secrets

void CAcctSecret::Set(const char* p, size_t n) {
  Clear();
  if (p != nullptr && n > 0) m_text.assign(p, n);
}

void CAcctSecret::Clear() {
  if (!m_text.empty()) WpSecureZero(m_text.data(), m_text.size());
  m_text.clear();
  m_text.shrink_to_fit();
}

bool CAcctSecret::Equals(const char* p, size_t n) const {
  return m_text.size() == n && (n == 0 || std::memcmp(m_text.data(), p, n) == 0);
}

void WipeText(CString& text) {
  const int n = text.GetLength();
  if (n > 0) {
    WpSecureZero(text.GetBuffer(n), static_cast<size_t>(n));
    text.ReleaseBuffer(0);
  }
  text.Empty();
}

int ReadShowAtStart() {
  return static_cast<int>(
      ::GetPrivateProfileInt("SHOWCONFIRM_WND", "START_POPUP", 1, ".\\SysFiles\\User\\launcher.ini"));
}

void WriteShowAtStart(int nValue) {
  ::WritePrivateProfileString("SHOWCONFIRM_WND", "START_POPUP", nValue ? "1" : "0", ".\\SysFiles\\User\\launcher.ini");
}


CString AcctField(const char* p, int nWidth) {
  CString s(p, static_cast<int>(strnlen(p, static_cast<size_t>(nWidth))));
  s.TrimRight();
  return s;
}

CString StoredAccountPassword(const char* pAccountNo) {
  char buf[passwordstore::kMaxChars + 1];
  passwordstore::CopyTo(passwordstore::AccountName(pAccountNo), buf, sizeof buf);
  CString s = AcctField(buf, static_cast<int>(sizeof buf));
  WpSecureZero(buf, sizeof buf);
  return s;
}

int AcctIntAt(const BYTE* p, int nOffset) {
  int v = 0;
  std::memcpy(&v, p + nOffset, sizeof v);
  return v;
}

namespace {

constexpr char kMasked[] = "********";
constexpr int kLedgerCheckType = 2;
constexpr LONG kCheckStyle = 0x5000;
constexpr short kAlignCentre = 36;
constexpr short kAlignLeft = 33;

// The request number of the next password check: 110 for the first of the process.
int NextCheckNumber() {
  static int s_nNext = 110;
  return s_nNext++;
}

char NetworkProvideLetter() {
  return static_cast<char>('0' + ::GetPrivateProfileInt("HOSTSET", "NetworkProvide", 0, ".\\hostset.cfg"));
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Grid

BEGIN_MESSAGE_MAP(CKejaPWGrid, CTablekitCtrl)
  ON_MESSAGE(WM_TIV_NOTIFY_TRADE, &CKejaPWGrid::OnNotifyTrade)
  ON_WM_TIMER()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CKejaPWGrid::CKejaPWGrid() { m_editPassword.m_ctrl = this; }

CKejaPWGrid::~CKejaPWGrid() {
  for (CAcctSecret* p : m_passwords) delete p;
}

void CKejaPWGrid::Setup(ACCOUNT_TABLE* pTable, int nLedgerMode, int nSubConnect, HWND hMain) {
  m_pTable = pTable;
  m_nLedgerMode = nLedgerMode;
  m_nSubConnect = nSubConnect;
  m_hMain = hMain;
  m_cNetworkProvide = NetworkProvideLetter();
  SetNumberCols(m_nLedgerMode ? 4 : 3, 0);
  const CString headings[4] = {ResStringField(60796, 0), ResStringField(60796, 1), ResStringField(60870, 0), "가원장"};
  for (int c = 0; c < GetNumberCols(); ++c) {
    QuickSetText(c, -1, headings[c]);
    QuickSetAlignment(c, -1, kAlignCentre);
  }
  SetUserSizingMode(0);
}

void CKejaPWGrid::OnSetup() {
  SetUpAccountGridLayout(*this);
  SetVirtualFill(0);
  SetUserSizingMode(0);
  m_GI->m_bCancelMode = 1;
  if (m_editPassword.m_hWnd == nullptr) {
    m_editPassword.Create(WS_CHILD | ES_PASSWORD | ES_AUTOHSCROLL, CRect(0, 0, 0, 0), this, IDC_ACCT_PASSWORD_EDIT);
    m_editPassword.SetLimitText(40);
    m_editPassword.SetAutoSize(0);
  }
}

void CKejaPWGrid::ResizeColumns() {
  CRect rect;
  GetClientRect(&rect);
  const int width = rect.Width() - GetVS_Width();
  static const int kThree[] = {6000, 2800, 1200};
  static const int kFour[] = {5300, 2000, 1200, 1500};
  const int* shares = GetNumberCols() == 4 ? kFour : kThree;
  for (int c = 0; c < GetNumberCols(); ++c) SetColWidth(c, width * shares[c] / 10000);
  RedrawAll();
}

int CKejaPWGrid::GetCheck(int nCol, LONG nRow) {
  CUGCell cell;
  if (GetCellIndirect(nCol, nRow, &cell) != UG_SUCCESS) return 0;
  return static_cast<int>(cell.GetNumber());
}

void CKejaPWGrid::SetCheck(int nCol, LONG nRow, int nValue) {
  if (nCol >= GetNumberCols()) return;
  QuickSetNumber(nCol, nRow, nValue);
}

bool CKejaPWGrid::IsManagedAccount(const char* pszAccount) const {
  if (m_hMain == nullptr) return false;
  auto* pManager = reinterpret_cast<CTradeManger*>(::SendMessage(m_hMain, WM_TIV_GET_TRADE_MANAGER, 0, 0));
  CString account(pszAccount, static_cast<int>(strnlen(pszAccount, 15)));
  account.TrimRight();
  return pManager != nullptr && pManager->IsManagedAccount(account) != FALSE;
}

void CKejaPWGrid::LoadPasswordRows() {
  const int nRows = m_pTable != nullptr && m_pTable->nCount > 1 ? m_pTable->nCount - 1 : 0;
  for (CAcctSecret* p : m_passwords) delete p;
  m_passwords.clear();
  m_ledgerMarks.assign(static_cast<size_t>(nRows), 0);
  for (int r = 0; r < nRows; ++r) m_passwords.push_back(new CAcctSecret);
  SetNumberRows(nRows, 0);
  for (int r = 0; r < nRows; ++r) {
    const ACCOUNT_RECORD& rec = m_pTable->pRecords[r + 1];
    QuickSetText(0, r, CString(rec.szAccNo, static_cast<int>(strnlen(rec.szAccNo, 15))) + " " +
                           CString(rec.szAccName, static_cast<int>(strnlen(rec.szAccName, 80))));
    for (int c = 0; c < GetNumberCols(); ++c) QuickSetAlignment(c, r, c == 3 ? kAlignCentre : kAlignLeft);
    for (int c = 2; c < GetNumberCols(); ++c) {
      QuickSetCellType(c, r, kLedgerCheckType);
      QuickSetCellTypeEx(c, r, kCheckStyle);
    }
    CString stored = StoredAccountPassword(rec.szAccNo);
    CString trimmed = CString(stored).Trim();
    const bool known = !trimmed.IsEmpty();
    WipeText(trimmed);
    if (known) {
      QuickSetText(1, r, kMasked);
      SetCheck(2, r, 1);
      m_passwords[static_cast<size_t>(r)]->Set(stored, static_cast<size_t>(stored.GetLength()));
      // An account whose books the trade manager's ledger already keeps needs no queries.
      SetCheck(3, r, IsManagedAccount(rec.szAccNo) ? 1 : 0);
    } else {
      SetCheck(2, r, 0);
      SetCheck(3, r, 0);
    }
    WipeText(stored);
  }
  ResizeColumns();
}

int CKejaPWGrid::NextOpenRow(int nFrom) const {
  for (int r = nFrom; r < const_cast<CKejaPWGrid*>(this)->GetNumberRows(); ++r)
    if (const_cast<CKejaPWGrid*>(this)->GetCheck(2, r) != 1) return r;
  return -1;
}

int CKejaPWGrid::OnEditStart(int col, LONG row, CWnd** edit) {
  if (col != 1) return FALSE;
  Dialog()->SendMessage(WM_ACCOUNT_EDIT_ENABLE, 1, 0);
  *edit = &m_editPassword;
  return TRUE;
}

int CKejaPWGrid::OnEditVerify(int col, LONG row, CWnd*, UINT*) {
  SetCheck(2, row, 0);
  SetCheck(3, row, 0);
  return TRUE;
}

int CKejaPWGrid::OnEditContinue(int oldCol, LONG oldRow, int* newCol, LONG* newRow) {
  const int next = NextOpenRow(static_cast<int>(oldRow) + 1);
  if (next < 0 || oldRow >= GetNumberRows() - 1) return FALSE;
  *newCol = 1;
  *newRow = next;
  return TRUE;
}

int CKejaPWGrid::OnEditFinish(int col, LONG row, CWnd* edit, LPCSTR text, BOOL cancelled) {
  if (col != 1 || row < 0 || row >= GetNumberRows()) return TRUE;
  ACCOUNT_RECORD& rec = m_pTable->pRecords[row + 1];
  CAcctSecret& entered = *m_passwords[static_cast<size_t>(row)];
  CString typed(text != nullptr ? text : "");
  if (typed.CompareNoCase(kMasked) == 0) {
    // The stars stand for the password already known for the row.
    WipeText(typed);
    typed = StoredAccountPassword(rec.szAccNo);
    if (typed.IsEmpty() && !entered.Empty()) typed = entered.Get();
  }
  if (edit != nullptr) edit->SetWindowText("");
  if (!typed.IsEmpty()) {
    QuickSetText(1, row, kMasked);
    entered.Set(typed, static_cast<size_t>(typed.GetLength()));
    WipeText(typed);
    if (cancelled) return TRUE;
    if (m_nPendingRow == -1) {
      m_nCheckAllMode = 0;
      if (SendAccountLogin(static_cast<int>(row))) Dialog()->SendMessage(WM_ACCOUNT_EDIT_ENABLE, 0, 0);
    } else {
      m_nCheckAllMode = 1;
    }
    return TRUE;
  }
  QuickSetText(1, row, "");
  passwordstore::Remove(passwordstore::AccountName(rec.szAccNo));
  entered.Clear();
  SetCheck(2, row, 0);
  SetCheck(3, row, 0);
  RedrawRow(row);
  Dialog()->SendMessage(WM_ACCOUNT_EDIT_ENABLE, 1, 0);
  return TRUE;
}

void CKejaPWGrid::OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) {
  CTablekitCtrl::OnLClicked(col, row, updn, rect, point, processed);
  if (updn != 1 || col != 1 || row < 0 || row >= GetNumberRows()) return;
  if (GetCheck(2, row) == 1 || m_nPendingRow != -1) return;
  StartEdit(1, row, 0);
}

int CKejaPWGrid::OnCellTypeNotify(LONG typeId, int col, LONG row, LONG msg, LONG_PTR param) {
  if (msg == UGCT_CHECKBOXSET && row >= 0 && (col == 2 || col == 3)) {
    // The marks are the checks' answers, not the user's.
    SetCheck(col, row, param ? 0 : 1);
    RedrawCell(col, row);
    return FALSE;
  }
  return CTablekitCtrl::OnCellTypeNotify(typeId, col, row, msg, param);
}

BOOL CKejaPWGrid::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_MOUSEWHEEL && pMsg->hwnd == m_editPassword.m_hWnd) return TRUE;
  return CTablekitCtrl::PreTranslateMessage(pMsg);
}

BOOL CKejaPWGrid::SendAccountLogin(int nRow) {
  if (m_pTable == nullptr || nRow < 0 || nRow >= GetNumberRows() || m_hMain == nullptr) return FALSE;
  const ACCOUNT_RECORD& rec = m_pTable->pRecords[nRow + 1];
  ACCT_CHECK_FIELDS fields;
  fields.strBroker = AcctField(rec.szBrokerID, 10);
  fields.strAccount = AcctField(rec.szAccNo, 15);
  fields.strProduct = AcctField(rec.szProductID, 10);
  fields.strAuthCode = AcctField(rec.szAuthCode, 16);
  fields.strSite = AcctField(rec.szSiteID, 10);
  REQ_TRADE req;
  BYTE body[sizeof(CTPApiLoginInfo)];
  BuildAccountCheck(req, body, '0', m_hWnd, m_hMain, nRow, fields,
                    m_passwords[static_cast<size_t>(nRow)]->Get(), NextCheckNumber());
  const LRESULT queued = ::SendMessage(m_hMain, WM_TIV_SEND_TRADE, reinterpret_cast<WPARAM>(&req), 0);
  WpSecureZero(body, sizeof body);
  if (queued == 0) return FALSE;
  m_nPendingRow = nRow;
  const int n = CCommRcvDataManCTPSvrThread::GetConnectServerListCount(fields.strSite, '1', m_cNetworkProvide,
                                                                        m_nSubConnect);
  SetTimer(kAcctCheckTimer, static_cast<UINT>((n + 12) * 5000), nullptr);
  return TRUE;
}

BOOL CKejaPWGrid::CheckAllPasswords() {
  EnableWindow(FALSE);
  m_nCheckAllMode = 1;
  // A check under way: its answer walks on.
  if (m_nPendingRow != -1) return TRUE;
  for (int r = 0; r < GetNumberRows(); ++r) {
    if (GetCheck(2, r) != 0 || m_passwords[static_cast<size_t>(r)]->Empty()) continue;
    // A request the main window does not take leaves the row unconfirmed.
    if (SendAccountLogin(r)) return TRUE;
  }
  EnableWindow(TRUE);
  Dialog()->SendMessage(WM_ACCOUNT_CHECK_DONE, 0, 0);
  return FALSE;
}

void CKejaPWGrid::ResetRow(int nRow) {
  if (nRow < 0 || nRow >= GetNumberRows()) return;
  m_passwords[static_cast<size_t>(nRow)]->Clear();
  QuickSetText(1, nRow, "");
  RedrawRow(nRow);
}

LRESULT CKejaPWGrid::OnNotifyTrade(WPARAM wParam, LPARAM lParam) {
  const BYTE* pNotice = reinterpret_cast<const BYTE*>(wParam);
  if (pNotice == nullptr) return 0;
  const int nTr = AcctIntAt(pNotice, tradenotice::kNoticeKind);
  if (nTr == kTrAccountCheck)
    OnCheckAnswer(pNotice, reinterpret_cast<const BYTE*>(lParam));
  else if (nTr == kTrOrderQuery || nTr == kTrPositionQuery2)
    OnLedgerAnswer(nTr, pNotice);
  return 0;
}

void CKejaPWGrid::OnCheckAnswer(const BYTE* pNotice, const BYTE* pData) {
  const int nRow = AcctIntAt(pNotice, kNoticeOrderSeq);
  if (nRow < 0 || nRow >= GetNumberRows() || nRow != m_nPendingRow) return;
  KillTimer(kAcctCheckTimer);
  m_nPendingRow = -1;
  auto* pDlg = dynamic_cast<CKejaPWDlg*>(Dialog());
  ACCOUNT_RECORD& rec = m_pTable->pRecords[nRow + 1];
  if (AcctIntAt(pNotice, tradenotice::kNoticeResult) == 0) {
    SetCheck(2, nRow, 1);
    const CAcctSecret& entered = *m_passwords[static_cast<size_t>(nRow)];
    passwordstore::Set(passwordstore::AccountName(rec.szAccNo), entered.Get(), std::strlen(entered.Get()));
    if (pData != nullptr) std::memcpy(rec.szAccName, pData + tradenotice::kLoginAnswerName, sizeof rec.szAccName);
    QuickSetText(0, nRow, AcctField(rec.szAccNo, 15) + " " + AcctField(rec.szAccName, 80));
    QueueLedgerQueries(nRow, AcctField(rec.szAccNo, 15), AcctField(rec.szBrokerID, 10));
    RedrawAll();
    if (m_nCheckAllMode == 0) {
      EnableWindow(TRUE);
      Dialog()->SendMessage(WM_ACCOUNT_CHECK_DONE, 0, 0);
      const int next = NextOpenRow(nRow + 1);
      if (next >= 0) StartEdit(1, next, 0);
      if (pDlg != nullptr && pDlg->IsOkDisabled()) pDlg->ContinueOk();
    } else if (!CheckAllPasswords() && pDlg != nullptr && pDlg->IsOkDisabled()) {
      pDlg->ContinueOk();
    }
    return;
  }
  for (UINT id : {static_cast<UINT>(IDOK), IDC_ACCT_CONFIRM})
    if (CWnd* p = Dialog()->GetDlgItem(id)) p->EnableWindow(TRUE);
  EnableWindow(TRUE);
  SetCheck(2, nRow, 0);
  passwordstore::Remove(passwordstore::AccountName(rec.szAccNo));
  ResetRow(nRow);
  SetFocus();
  GotoCell(1, nRow);
}

void CKejaPWGrid::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kAcctCheckTimer) {
    CTablekitCtrl::OnTimer(nIDEvent);
    return;
  }
  KillTimer(kAcctCheckTimer);
  ScreenMsgBox(0, 60881, Dialog(), MB_ICONSTOP);
  ResetRow(m_nPendingRow);
  m_nPendingRow = -1;
  if (m_nCheckAllMode == 1 && CheckAllPasswords()) return;
  EnableWindow(TRUE);
  // OK pressed meanwhile: it can be pressed again.
  if (CWnd* pOk = Dialog()->GetDlgItem(IDOK)) pOk->EnableWindow(TRUE);
  Dialog()->SendMessage(WM_ACCOUNT_EDIT_ENABLE, 1, 0);
}

void CKejaPWGrid::QueueLedgerQueries(int nRow, const char* pszAccount, const char* pszBroker) {
  LedgerItem item;
  std::memset(&item, 0, sizeof item);
  std::strncpy(item.szAccount, pszAccount, 15);
  item.nRow = nRow;
  m_ledger.push_back(item);
  static const int kQueries[2][2] = {{kTrOrderQuery, 103}, {kTrPositionQuery2, 55}};
  for (const auto& q : kQueries) {
    BYTE body[103] = {};
    std::strncpy(reinterpret_cast<char*>(body), pszBroker, 10);
    std::strncpy(reinterpret_cast<char*>(body) + 11, pszAccount, 13);
    REQ_TRADE req;
    InitTradeRequest(req);
    req.nReqWnd = static_cast<int>(reinterpret_cast<intptr_t>(m_hWnd));
    req.nTrCode = q[0];
    std::strncpy(req.szBrokerID, pszBroker, 10);
    std::strncpy(req.szUserID, pszAccount, 15);
    req.nBodyLen = q[1];
    req.pBody = body;
    if (m_hMain != nullptr) ::SendMessage(m_hMain, WM_TIV_SEND_ORDER, 0, reinterpret_cast<LPARAM>(&req));
  }
}

void CKejaPWGrid::OnLedgerAnswer(int nTr, const BYTE* pNotice) {
  if (GetNumberCols() < 4 || m_ledger.empty() || AcctIntAt(pNotice, tradenotice::kNoticeResult) < 0) return;
  LedgerItem& last = m_ledger.back();
  last.nCount += nTr == kTrPositionQuery2 ? 2 : 1;
  if (last.nCount != 3) return;
  if (last.nRow >= 0 && last.nRow < GetNumberRows()) {
    SetCheck(3, last.nRow, 1);
    m_ledgerMarks[static_cast<size_t>(last.nRow)] = 1;
    RedrawRow(last.nRow);
  }
  if (m_bOkPressed && NextLedgerAccount(TRUE)) Dialog()->SendMessage(WM_COMMAND, IDOK, 0);
}

BOOL CKejaPWGrid::NextLedgerAccount(BOOL bIncludeLogin) {
  if (m_pTable != nullptr) {
    for (int i = bIncludeLogin ? 0 : 1; i < m_pTable->nCount; ++i) {
      if (i >= 1 && (GetCheck(2, i - 1) != 1 || GetCheck(3, i - 1) == 1)) continue;
      const CString account = AcctField(m_pTable->pRecords[i].szAccNo, 15);
      bool listed = false;
      for (const LedgerItem& item : m_ledger) listed = listed || account == item.szAccount;
      if (listed) continue;
      QueueLedgerQueries(i - 1, account, AcctField(m_pTable->pRecords[i].szBrokerID, 10));
      break;
    }
  }
  return m_bOkPressed && (m_ledger.empty() || m_ledger.back().nCount == 3);
}

void CKejaPWGrid::ClearUnbuiltLedgerMarks() {
  if (GetNumberCols() < 4) return;
  for (int r = 0; r < GetNumberRows(); ++r)
    if (m_ledgerMarks[static_cast<size_t>(r)] == 0) SetCheck(3, r, 0);
  RedrawAll();
}

void CKejaPWGrid::OnDestroy() {
  KillTimer(kAcctCheckTimer);
  m_ledger.clear();
  for (CAcctSecret* p : m_passwords) p->Clear();
  if (m_editPassword.m_hWnd != nullptr) m_editPassword.SetWindowText("");
  CTablekitCtrl::OnDestroy();
}

// ---------------------------------------------------------------------------------------
// Dialog

BEGIN_MESSAGE_MAP(CKejaPWDlg, CDialog)
  ON_WM_SHOWWINDOW()
  ON_BN_CLICKED(IDC_ACCT_CONFIRM, &CKejaPWDlg::OnConfirmPassword)
  ON_MESSAGE(WM_ACCOUNT_EDIT_ENABLE, &CKejaPWDlg::OnAccountEditEnable)
  ON_MESSAGE(WM_ACCOUNT_CHECK_DONE, &CKejaPWDlg::OnAccountCheckDone)
END_MESSAGE_MAP()

CKejaPWDlg::CKejaPWDlg(int nSubConnect, ACCOUNT_TABLE* pTable, CWnd* pOwner, int nLedgerMode, int nBanner,
                       HWND hMain)
    : CDialog(IDD_ACCOUNT_PASSWORD, pOwner),
      m_pTable(pTable),
      m_nSubConnect(nSubConnect),
      m_nLedgerMode(nLedgerMode),
      m_nBanner(nBanner),
      m_hMain(hMain != nullptr ? hMain : (AfxGetMainWnd() != nullptr ? AfxGetMainWnd()->GetSafeHwnd() : nullptr)) {}

CKejaPWDlg::~CKejaPWDlg() { delete m_pHeader; }

BOOL CKejaPWDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_grid.AttachGrid(this, IDC_ACCT_GRID);
  m_grid.Setup(m_pTable, m_nLedgerMode, m_nSubConnect, m_hMain);
  CheckDlgButton(IDC_ACCT_SHOW_AT_START, ReadShowAtStart() != 0 ? BST_CHECKED : BST_UNCHECKED);
  m_grid.SetFocus();
  m_grid.LoadPasswordRows();
  if (m_nBanner != 0) {
    CString text;
    text.LoadString(62506);
    SetWindowText(text);
    text.LoadString(62508);
    SetDlgItemText(IDC_ACCT_SHOW_AT_START, text);
  } else {
    m_pHeader = new CDialogHeader;
    if (m_pHeader->Init(this)) {
      m_pHeader->SetTitleText(ResStringField(62507, 0));
      m_pHeader->SetDescText(ResStringField(62507, 1));
      if (!m_pHeader->SetBitmap(577, 48, 48, RGB(255, 255, 255))) m_pHeader->SetBlankIcon(TRUE);
      m_pHeader->MoveCtrls(this);
    }
  }
  return FALSE;
}

void CKejaPWDlg::OnShowWindow(BOOL bShow, UINT nStatus) {
  CDialog::OnShowWindow(bShow, nStatus);
  if (!bShow || m_bShownOnce) return;
  m_bShownOnce = TRUE;
  if (m_pTable == nullptr || m_pTable->nCount < 2) return;
  for (int r = 0; r < m_grid.GetNumberRows(); ++r)
    if (m_grid.GetCheck(2, r) != 1) {
      m_grid.StartEdit(1, r, 0);
      break;
    }
}

BOOL CKejaPWDlg::IsOkDisabled() {
  CWnd* pOk = GetDlgItem(IDOK);
  return pOk != nullptr && !pOk->IsWindowEnabled();
}

void CKejaPWDlg::OnOK() {
  if (m_grid.IsEditing()) m_grid.EditCancel();
  if (CWnd* pOk = GetDlgItem(IDOK)) pOk->EnableWindow(FALSE);
  if (m_grid.CheckAllPasswords()) {
    if (CWnd* pConfirm = GetDlgItem(IDC_ACCT_CONFIRM)) pConfirm->EnableWindow(FALSE);
    return;
  }
  ContinueOk();
}

void CKejaPWDlg::ContinueOk() {
  if (m_nLedgerMode == 0) {
    WriteShowAtStart(IsDlgButtonChecked(IDC_ACCT_SHOW_AT_START) == BST_CHECKED ? 1 : 0);
    EndDialog(IDOK);
    return;
  }
  if (!m_bLedgerOkDone) {
    m_bLedgerOkDone = TRUE;
    m_grid.ClearUnbuiltLedgerMarks();
    m_grid.m_bOkPressed = 1;
  }
  if (m_grid.NextLedgerAccount(TRUE)) EndDialog(IDOK);
}

void CKejaPWDlg::OnCancel() { EndDialog(IDCANCEL); }

void CKejaPWDlg::OnConfirmPassword() {
  if (CWnd* pConfirm = GetDlgItem(IDC_ACCT_CONFIRM)) pConfirm->EnableWindow(FALSE);
  m_grid.CheckAllPasswords();
}

LRESULT CKejaPWDlg::OnAccountEditEnable(WPARAM wParam, LPARAM) {
  if (CWnd* pConfirm = GetDlgItem(IDC_ACCT_CONFIRM)) pConfirm->EnableWindow(wParam != 0);
  return 0;
}

LRESULT CKejaPWDlg::OnAccountCheckDone(WPARAM, LPARAM) {
  if (CWnd* pConfirm = GetDlgItem(IDC_ACCT_CONFIRM)) pConfirm->EnableWindow(TRUE);
  if (CWnd* pOk = GetDlgItem(IDOK)) pOk->SetFocus();
  return 0;
}

int CMainFrame::RunAccountPasswordDlg(CWnd* pOwner, int nLedgerMode, int nBanner) {
  CKejaPWDlg dlg(m_Session.servers[1].nValue, &m_AccTable, pOwner != nullptr ? pOwner : this, nLedgerMode, nBanner,
                 m_hWnd);
  return static_cast<int>(dlg.DoModal());
}

