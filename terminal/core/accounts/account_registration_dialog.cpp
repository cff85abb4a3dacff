// The account registration dialog: the further accounts of this log-in, broker and
// account number per row, each new row proven by a password check; OK writes them to the
// registration file for the next connection.
#include <cstring>

#include "basekit/passwordstore.h"
#include "basekit/screenmsg.h"
#include "core/accounts/account_dialogs.h"
#include "core/mainframe/mainframe.h"
#include "core/connection/trade_notices.h"
#include "gateway/commdef.h"
#include "gateway/exchapi.h"
#include "widgetplus/accounts.h"

ACCT_OWNER CMainFrame::GetAccountOwner() const {
  auto field = [](const char* p, int n) {
    CString s(p, static_cast<int>(strnlen(p, static_cast<size_t>(n))));
    s.TrimRight();
    return s;
  };
  ACCT_OWNER owner;
  owner.strBroker = field(m_LoginInfo.szBrokerID, 10);
  owner.strSite = field(m_LoginInfo.szSiteID, 10);
  owner.strAccount = m_AccTable.nCount > 0 && m_AccTable.pRecords != nullptr
                         ? field(m_AccTable.pRecords[0].szAccNo, 15)
                         : field(m_LoginInfo.szLoginID, 15);
  owner.cListLetter = 'C';  // the Chinese edition reads the Chinese broker list
  owner.cSimLetter = m_LoginInfo.cMode == 'Y' ? 'Y' : 'N';
  return owner;
}


namespace {

constexpr char kMasked[] = "********";
constexpr COLORREF kGreyText = RGB(142, 142, 142);
constexpr COLORREF kButtonBack = RGB(230, 230, 230);
constexpr COLORREF kDoneBack = RGB(250, 250, 250);
constexpr UINT kEditButtons[] = {IDC_REG_ADD, IDC_REG_DELETE, IDC_REG_TOP, IDC_REG_UP, IDC_REG_DOWN, IDC_REG_BOTTOM};

// The account record of the main window's table with that number, or null.
const ACCOUNT_RECORD* TableAccount(HWND hMain, const CString& account) {
  if (hMain == nullptr) return nullptr;
  const auto* pTable = reinterpret_cast<const ACCOUNT_TABLE*>(::SendMessage(hMain, WM_TIV_GET_ACCOUNT_TABLE, 0, 0));
  if (pTable == nullptr || pTable->pRecords == nullptr) return nullptr;
  for (int i = 0; i < pTable->nCount; ++i)
    if (AcctField(pTable->pRecords[i].szAccNo, 15) == account) return &pTable->pRecords[i];
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Grid

BEGIN_MESSAGE_MAP(CKejaRegGrid, CBasicGridCtrl)
  ON_MESSAGE(WM_TIV_NOTIFY_TRADE, &CKejaRegGrid::OnNotifyTrade)
  ON_WM_TIMER()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CKejaRegGrid::CKejaRegGrid() { m_editPassword.m_ctrl = this; }

CKejaRegGrid::~CKejaRegGrid() {
  for (RowValues& v : m_rows) delete v.pPassword;
}

void CKejaRegGrid::OnSetup() {
  SetUpAccountGridLayout(*this);
  SetUserSizingMode(0);
  SetHighlightRow(TRUE);
  m_GI->m_bCancelMode = 1;
  SetNumberCols(kColCount, 0);
  for (int c = kColBroker; c <= kColRemark; ++c) QuickSetText(c, -1, ResStringField(60875, c - 1));
  QuickSetCellType(kColSelect, -1, 2);
  QuickSetCellTypeEx(kColSelect, -1, 0x1004);
  QuickSetAlignment(kColSelect, -1, UG_ALIGNCENTER | UG_ALIGNVCENTER);
  JoinCells(kColPassword, -1, kColButton, -1);
  if (m_editPassword.m_hWnd == nullptr) {
    m_editPassword.Create(WS_CHILD | ES_PASSWORD | ES_AUTOHSCROLL, CRect(0, 0, 0, 0), this, IDC_ACCT_PASSWORD_EDIT);
    m_editPassword.SetLimitText(40);
    m_editPassword.SetAutoSize(0);
  }
}

void CKejaRegGrid::Setup(int nSubConnect, HWND hMain) {
  m_nSubConnect = nSubConnect;
  m_hMain = hMain;
  m_cNetworkProvide =
      static_cast<char>('0' + ::GetPrivateProfileInt("HOSTSET", "NetworkProvide", 0, ".\\hostset.cfg"));
  Renumber();
}

void CKejaRegGrid::ResizeColumns() {
  CRect rect;
  GetClientRect(&rect);
  const int width = rect.Width() - GetVS_Width();
  static const int kShares[kColCount] = {500, 3500, 2000, 2000, 600, 1400, 0, 0};
  for (int c = 0; c < kColCount; ++c) SetColWidth(c, width * kShares[c] / 10000);
  RedrawAll();
}

void CKejaRegGrid::Renumber() {
  CString heading;
  heading.Format("%s(%d)", static_cast<LPCSTR>(ResStringField(60875, 0)), static_cast<int>(m_rows.size()));
  QuickSetText(kColBroker, -1, heading);
  RedrawCell(kColBroker, -1);
}

const ACCT_BROKER_ENTRY* CKejaRegGrid::RowEntry(int nRow) const {
  return nRow >= 0 && nRow < static_cast<int>(m_rows.size()) ? m_rows[static_cast<size_t>(nRow)].pEntry : nullptr;
}

int CKejaRegGrid::IsConfirmed(int nRow) const {
  return nRow >= 0 && nRow < static_cast<int>(m_rows.size()) ? m_rows[static_cast<size_t>(nRow)].bConfirmed : 0;
}

int CKejaRegGrid::FirstUnconfirmedRow() const {
  for (size_t r = 0; r < m_rows.size(); ++r)
    if (!m_rows[r].bConfirmed) return static_cast<int>(r);
  return -1;
}

BOOL CKejaRegGrid::FindDuplicateRegistration(const ACCT_BROKER_ENTRY* pEntry, const CString& account) {
  if (pEntry != nullptr && account == m_strLoginAccount && m_strLoginBroker == pEntry->szCode) return TRUE;
  for (size_t r = 0; r < m_rows.size(); ++r) {
    const LONG row = static_cast<LONG>(r);
    if (account == QuickGetText(kColAccount, row) && pEntry != nullptr &&
        CString(pEntry->szName) == QuickGetText(kColBroker, row))
      return TRUE;
  }
  return FALSE;
}

void CKejaRegGrid::PaintRow(int nRow) {
  const RowValues& v = m_rows[static_cast<size_t>(nRow)];
  for (int c = 0; c < kColCount; ++c) QuickSetTextColor(c, nRow, v.bConfirmed ? kGreyText : RGB(0, 0, 0));
  if (v.bConfirmed) {
    QuickSetText(kColButton, nRow, "");
    QuickSetBackColor(kColButton, nRow, kDoneBack);
  } else {
    QuickSetText(kColButton, nRow, ResStringField(63144, 0));
    QuickSetBackColor(kColButton, nRow, kButtonBack);
    QuickSetAlignment(kColButton, nRow, UG_ALIGNCENTER | UG_ALIGNVCENTER);
  }
  QuickSetNumber(kColConfirmed, nRow, v.bConfirmed ? 1 : 0);
  RedrawRow(nRow);
}

BOOL CKejaRegGrid::AddRegistrationRow(const ACCT_BROKER_ENTRY* pEntry, const CString& account, int bConfirmed,
                                      BOOL bQuiet) {
  if (pEntry == nullptr) return FALSE;
  if (FindDuplicateRegistration(pEntry, account)) {
    if (!bQuiet) ScreenMsgBox(0, 0, GetParent(), MB_ICONSTOP, ResStringField(60369, 0));
    return FALSE;
  }
  const LONG row = static_cast<LONG>(m_rows.size());
  m_rows.push_back({pEntry, bConfirmed ? 1 : 0, new CAcctSecret});
  SetNumberRows(row + 1, 0);
  QuickSetCellType(kColSelect, row, 2);
  QuickSetCellTypeEx(kColSelect, row, 0x1004);
  QuickSetAlignment(kColSelect, row, UG_ALIGNCENTER | UG_ALIGNVCENTER);
  QuickSetNumber(kColSelect, row, 0);
  QuickSetText(kColBroker, row, pEntry->szName);
  QuickSetText(kColAccount, row, account);
  QuickSetCellType(kColConfirmed, row, 2);
  PaintRow(static_cast<int>(row));
  Renumber();
  ResizeColumns();
  return TRUE;
}

void CKejaRegGrid::ConfirmRow(int nRow, const CString& name) {
  if (nRow < 0 || nRow >= static_cast<int>(m_rows.size())) return;
  m_rows[static_cast<size_t>(nRow)].bConfirmed = 1;
  QuickSetText(kColRemark, nRow, name);
  PaintRow(nRow);
}

int CKejaRegGrid::TickedCount() {
  int n = 0;
  CUGCell cell;
  for (LONG r = 0; r < GetNumberRows(); ++r)
    if (GetCellIndirect(kColSelect, r, &cell) == UG_SUCCESS && cell.GetNumber() != 0) ++n;
  return n;
}

void CKejaRegGrid::DeleteTickedRows() {
  CUGCell cell;
  for (LONG r = GetNumberRows() - 1; r >= 0; --r) {
    if (GetCellIndirect(kColSelect, r, &cell) != UG_SUCCESS || cell.GetNumber() == 0) continue;
    DeleteRow(r);
    delete m_rows[static_cast<size_t>(r)].pPassword;
    m_rows.erase(m_rows.begin() + r);
  }
  QuickSetNumber(kColSelect, -1, 0);
  Renumber();
  RedrawAll();
}

BOOL CKejaRegGrid::MoveRow(int nFrom, int nTo) {
  const int n = static_cast<int>(m_rows.size());
  if (nFrom < 0 || nFrom >= n || nTo < 0 || nTo >= n || nTo == nFrom) return FALSE;
  struct Texts {
    CString t[kColCount];
    double dTick;
  };
  auto take = [this](int r) {
    Texts x;
    for (int c = 0; c < kColCount; ++c) x.t[c] = QuickGetText(c, r);
    CUGCell cell;
    GetCellIndirect(kColSelect, r, &cell);
    x.dTick = cell.GetNumber();
    return x;
  };
  auto put = [this](int r, const Texts& x) {
    for (int c = 0; c < kColCount; ++c)
      if (c != kColSelect && c != kColConfirmed) QuickSetText(c, r, x.t[c]);
    QuickSetNumber(kColSelect, r, x.dTick);
  };
  std::vector<Texts> texts;
  for (int r = 0; r < n; ++r) texts.push_back(take(r));
  const Texts moved = texts[static_cast<size_t>(nFrom)];
  const RowValues values = m_rows[static_cast<size_t>(nFrom)];
  texts.erase(texts.begin() + nFrom);
  m_rows.erase(m_rows.begin() + nFrom);
  texts.insert(texts.begin() + nTo, moved);
  m_rows.insert(m_rows.begin() + nTo, values);
  for (int r = 0; r < n; ++r) {
    put(r, texts[static_cast<size_t>(r)]);
    PaintRow(r);
  }
  GotoRow(nTo);
  return TRUE;
}

int CKejaRegGrid::OnEditStart(int col, LONG row, CWnd** edit) {
  if (col != kColPassword || IsConfirmed(static_cast<int>(row))) return FALSE;
  GetParent()->SendMessage(WM_ACCOUNT_EDIT_ENABLE, 1, 0);
  *edit = &m_editPassword;
  return TRUE;
}

int CKejaRegGrid::OnEditVerify(int, LONG row, CWnd*, UINT*) {
  QuickSetNumber(kColConfirmed, row, 0);
  return TRUE;
}

int CKejaRegGrid::OnEditContinue(int, LONG oldRow, int* newCol, LONG* newRow) {
  for (int r = static_cast<int>(oldRow) + 1; r < static_cast<int>(m_rows.size()); ++r)
    if (!m_rows[static_cast<size_t>(r)].bConfirmed) {
      *newCol = kColPassword;
      *newRow = r;
      return TRUE;
    }
  return FALSE;
}

int CKejaRegGrid::OnEditFinish(int col, LONG row, CWnd* edit, LPCSTR text, BOOL cancelled) {
  if (col != kColPassword || row < 0 || row >= static_cast<LONG>(m_rows.size())) return TRUE;
  CAcctSecret& kept = *m_rows[static_cast<size_t>(row)].pPassword;
  CString typed(text != nullptr ? text : "");
  if (edit != nullptr) edit->SetWindowText("");
  auto* pDlg = dynamic_cast<CKejaRegDlg*>(GetParent());
  if (typed.IsEmpty()) {
    QuickSetText(kColPassword, row, "");
    QuickSetNumber(kColConfirmed, row, 0);
    kept.Clear();
    if (pDlg != nullptr) pDlg->EnableEditButtons(TRUE);
    return TRUE;
  }
  // The stars stand for the password kept for the row.
  if (typed != kMasked) kept.Set(typed, static_cast<size_t>(typed.GetLength()));
  WipeText(typed);
  QuickSetText(kColPassword, row, kMasked);
  if (!cancelled && !kept.Empty() && VerifyRegisteredPassword(static_cast<int>(row)) && pDlg != nullptr)
    pDlg->EnableEditButtons(FALSE);
  return TRUE;
}

void CKejaRegGrid::OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) {
  CBasicGridCtrl::OnLClicked(col, row, updn, rect, point, processed);
  if (row < 0 || row >= static_cast<LONG>(m_rows.size())) return;
  const int r = static_cast<int>(row);
  if (updn == 1) {
    if (auto* pDlg = dynamic_cast<CKejaRegDlg*>(GetParent())) {
      if (const ACCT_BROKER_ENTRY* pEntry = RowEntry(r)) {
        auto* pCombo = static_cast<CComboBox*>(pDlg->GetDlgItem(IDC_REG_BROKER));
        for (int i = 0; pCombo != nullptr && i < pCombo->GetCount(); ++i) {
          const ACCT_BROKER_ENTRY* pItem = GetTerminalBroker(static_cast<int>(pCombo->GetItemData(i)));
          if (pItem != nullptr && std::strcmp(pItem->szCode, pEntry->szCode) == 0 &&
              std::strcmp(pItem->szSite, pEntry->szSite) == 0) {
            pCombo->SetCurSel(i);
            break;
          }
        }
        pDlg->SetDlgItemText(IDC_REG_ACCOUNT, QuickGetText(kColAccount, row));
      }
    }
    if (col == kColPassword && !IsConfirmed(r) && m_nPending == -1) StartEdit(kColPassword, row, 0);
  } else if (updn == 0 && col == kColButton && !IsConfirmed(r) && m_nPending == -1) {
    if (VerifyRegisteredPassword(r))
      if (auto* pDlg = dynamic_cast<CKejaRegDlg*>(GetParent())) pDlg->EnableEditButtons(FALSE);
  }
}

int CKejaRegGrid::OnCellTypeNotify(LONG typeId, int col, LONG row, LONG msg, LONG_PTR param) {
  if (msg == UGCT_CHECKBOXSET) {
    if (col == kColConfirmed && row >= 0) {
      QuickSetNumber(kColConfirmed, row, IsConfirmed(static_cast<int>(row)));
      return FALSE;
    }
    if (col == kColSelect && row == -1) {
      CUGCell cell;
      for (LONG r = 0; r < GetNumberRows(); ++r)
        if (GetCellIndirect(kColSelect, r, &cell) == UG_SUCCESS && !cell.GetReadOnly())
          QuickSetNumber(kColSelect, r, param ? 1 : 0);
      RedrawAll();
      return TRUE;
    }
    if (col == kColSelect) {
      QuickSetNumber(kColSelect, row, param ? 1 : 0);
      QuickSetNumber(kColSelect, -1, GetNumberRows() > 0 && TickedCount() == GetNumberRows() ? 1 : 0);
      RedrawCell(kColSelect, -1);
      return TRUE;
    }
  }
  return CBasicGridCtrl::OnCellTypeNotify(typeId, col, row, msg, param);
}

BOOL CKejaRegGrid::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_MOUSEWHEEL && pMsg->hwnd == m_editPassword.m_hWnd) return TRUE;
  return CBasicGridCtrl::PreTranslateMessage(pMsg);
}

BOOL CKejaRegGrid::VerifyRegisteredPassword(int nRow) {
  const ACCT_BROKER_ENTRY* pEntry = RowEntry(nRow);
  if (pEntry == nullptr) return FALSE;
  const CAcctSecret& kept = *m_rows[static_cast<size_t>(nRow)].pPassword;
  const CString account = QuickGetText(kColAccount, nRow);
  if (const ACCOUNT_RECORD* pRec = TableAccount(m_hMain, account)) {
    CString stored = StoredAccountPassword(pRec->szAccNo);
    const bool same = !stored.IsEmpty() && kept.Equals(stored, static_cast<size_t>(stored.GetLength()));
    WipeText(stored);
    if (same) {
      ConfirmRow(nRow, AcctField(pRec->szAccName, 80));
      return FALSE;  // confirmed without a request
    }
  }
  ACCT_CHECK_FIELDS fields;
  fields.strBroker = pEntry->szCode;
  fields.strAccount = account;
  fields.strSite = pEntry->szSite;
  if (m_hMain != nullptr) {
    auto* pProduct = reinterpret_cast<const char*>(
        ::SendMessage(m_hMain, WM_TIV_FIND_TABLE_ENTRY_A, 0, reinterpret_cast<LPARAM>(pEntry->szSite)));
    auto* pAuth = reinterpret_cast<const char*>(
        ::SendMessage(m_hMain, WM_TIV_FIND_TABLE_ENTRY_B, 0, reinterpret_cast<LPARAM>(pEntry->szSite)));
    if (pProduct != nullptr) fields.strProduct = CString(AcctField(pProduct, 10)).Trim();
    if (pAuth != nullptr) fields.strAuthCode = CString(AcctField(pAuth, 16)).Trim();
  }
  REQ_TRADE req;
  BYTE body[sizeof(CTPApiLoginInfo)];
  BuildAccountCheck(req, body, '\t', m_hWnd, m_hMain, nRow, fields, kept.Get(), -1);
  const LRESULT queued =
      m_hMain != nullptr ? ::SendMessage(m_hMain, WM_TIV_SEND_TRADE, reinterpret_cast<WPARAM>(&req), 0) : 0;
  WpSecureZero(body, sizeof body);
  if (queued == 0) return FALSE;
  m_nPending = m_nChecking = nRow;
  const int n = CCommRcvDataManCTPSvrThread::GetConnectServerListCount(pEntry->szSite, '1', m_cNetworkProvide,
                                                                        m_nSubConnect);
  SetTimer(kAcctCheckTimer, static_cast<UINT>((n + 12) * 5000), nullptr);
  return TRUE;
}

LRESULT CKejaRegGrid::OnNotifyTrade(WPARAM wParam, LPARAM lParam) {
  const BYTE* pNotice = reinterpret_cast<const BYTE*>(wParam);
  if (pNotice == nullptr || AcctIntAt(pNotice, tradenotice::kNoticeKind) != kTrAccountCheck) return 0;
  KillTimer(kAcctCheckTimer);
  m_nPending = -1;
  auto* pDlg = dynamic_cast<CKejaRegDlg*>(GetParent());
  if (pDlg != nullptr) pDlg->EnableEditButtons(TRUE);
  const int nRow = AcctIntAt(pNotice, kNoticeOrderSeq);
  if (nRow != m_nChecking || nRow < 0 || nRow >= static_cast<int>(m_rows.size())) return 0;
  const BYTE* pData = reinterpret_cast<const BYTE*>(lParam);
  if (AcctIntAt(pNotice, tradenotice::kNoticeResult) == 0) {
    CString name;
    if (pData != nullptr) name = AcctField(reinterpret_cast<const char*>(pData) + tradenotice::kLoginAnswerName, 80);
    ConfirmRow(nRow, name);
    return 0;
  }
  EnableWindow(TRUE);
  QuickSetNumber(kColConfirmed, nRow, 0);
  QuickSetText(kColPassword, nRow, "");
  m_rows[static_cast<size_t>(nRow)].pPassword->Clear();
  RedrawRow(nRow);
  SetFocus();
  GotoRow(nRow);
  return 0;
}

void CKejaRegGrid::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kAcctCheckTimer) {
    CBasicGridCtrl::OnTimer(nIDEvent);
    return;
  }
  KillTimer(kAcctCheckTimer);
  ScreenMsgBox(0, 60881, GetParent(), MB_ICONSTOP);
  m_nPending = -1;
  if (auto* pDlg = dynamic_cast<CKejaRegDlg*>(GetParent())) pDlg->EnableEditButtons(TRUE);
}

void CKejaRegGrid::OnDestroy() {
  KillTimer(kAcctCheckTimer);
  for (RowValues& v : m_rows) v.pPassword->Clear();
  if (m_editPassword.m_hWnd != nullptr) m_editPassword.SetWindowText("");
  CBasicGridCtrl::OnDestroy();
}

// ---------------------------------------------------------------------------------------
// Dialog

BEGIN_MESSAGE_MAP(CKejaRegDlg, CDialog)
  ON_BN_CLICKED(IDC_REG_ADD, &CKejaRegDlg::OnAdd)
  ON_BN_CLICKED(IDC_REG_DELETE, &CKejaRegDlg::OnDelete)
  ON_COMMAND_RANGE(IDC_REG_TOP, IDC_REG_BOTTOM, &CKejaRegDlg::OnMove)
  ON_CBN_SELCHANGE(IDC_REG_BROKER, &CKejaRegDlg::OnBrokerChange)
  ON_MESSAGE(WM_ACCOUNT_EDIT_ENABLE, &CKejaRegDlg::OnAccountEditEnable)
END_MESSAGE_MAP()

CKejaRegDlg::CKejaRegDlg(const ACCT_OWNER& owner, int nMultiCount, int nSubConnect, CWnd* pOwner, HWND hMain)
    : CDialog(IDD_ACCOUNT_REGISTRATION, pOwner),
      m_owner(owner),
      m_nMultiCount(nMultiCount),
      m_nSubConnect(nSubConnect),
      m_hMain(hMain != nullptr ? hMain : (AfxGetMainWnd() != nullptr ? AfxGetMainWnd()->GetSafeHwnd() : nullptr)) {}

CKejaRegDlg::~CKejaRegDlg() = default;

BOOL CKejaRegDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_grid.AttachGrid(this, IDC_ACCT_GRID);
  m_grid.Setup(m_nSubConnect, m_hMain);
  m_grid.SetLoginAccount(m_owner.strBroker, m_owner.strAccount);
  if (CEdit* pEdit = static_cast<CEdit*>(GetDlgItem(IDC_REG_ACCOUNT))) pEdit->SetLimitText(15);
  CStringArray records;
  ReadRegisteredAccounts(m_owner, FALSE, records);
  auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_REG_BROKER));
  for (int i = 0; pCombo != nullptr && i < GetTerminalBrokerCount(); ++i) {
    const int item = pCombo->AddString(GetTerminalBroker(i)->szName);
    pCombo->SetItemData(item, static_cast<DWORD_PTR>(i));
  }
  if (pCombo != nullptr && pCombo->GetCount() > 0) pCombo->SetCurSel(0);
  if (GetTerminalBrokerCount() == 0) {
    GetDlgItem(IDC_REG_ADD)->EnableWindow(FALSE);
    GetDlgItem(IDC_REG_DELETE)->EnableWindow(FALSE);
  }
  for (INT_PTR i = 0; i < records.GetSize(); ++i) {
    const ACCT_BROKER_ENTRY* pEntry = FindBrokerEntry(RecordField(records[i], 2), RecordField(records[i], 4));
    const CString account = RecordField(records[i], 3);
    if (!m_grid.AddRegistrationRow(pEntry, account, 1, TRUE)) continue;
    const int row = static_cast<int>(m_grid.GetNumberRows()) - 1;
    if (const ACCOUNT_RECORD* pRec = TableAccount(m_hMain, account)) {
      if (passwordstore::Has(passwordstore::AccountName(pRec->szAccNo))) {
        m_grid.QuickSetText(CKejaRegGrid::kColPassword, row, kMasked);
        m_grid.QuickSetText(CKejaRegGrid::kColRemark, row, AcctField(pRec->szAccName, 80));
      }
    }
  }
  m_grid.ResizeColumns();
  return TRUE;
}

void CKejaRegDlg::EnableEditButtons(BOOL bEnable) {
  for (UINT id : kEditButtons)
    if (CWnd* p = GetDlgItem(id)) p->EnableWindow(bEnable && (GetTerminalBrokerCount() > 0 ||
                                                              (id != IDC_REG_ADD && id != IDC_REG_DELETE)));
}

LRESULT CKejaRegDlg::OnAccountEditEnable(WPARAM wParam, LPARAM) {
  EnableEditButtons(wParam != 0);
  return 0;
}

void CKejaRegDlg::OnBrokerChange() { SetDlgItemText(IDC_REG_ACCOUNT, ""); }

void CKejaRegDlg::OnAdd() {
  auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_REG_BROKER));
  const int sel = pCombo != nullptr ? pCombo->GetCurSel() : CB_ERR;
  if (sel == CB_ERR) return;
  const ACCT_BROKER_ENTRY* pEntry = GetTerminalBroker(static_cast<int>(pCombo->GetItemData(sel)));
  CString account;
  GetDlgItemText(IDC_REG_ACCOUNT, account);
  account.Trim();
  // The record separator cannot be part of an account number.
  if (account.IsEmpty() || account.FindOneOf("|\r\n") >= 0) {
    GetDlgItem(IDC_REG_ACCOUNT)->SetFocus();
    return;
  }
  if (m_grid.AddRegistrationRow(pEntry, account, 0)) m_bChanged = TRUE;
}

void CKejaRegDlg::OnDelete() {
  if (m_grid.TickedCount() == 0) {
    ScreenMsgBox(0, 62664, this, MB_ICONSTOP);
    return;
  }
  if (ScreenMsgBox(0, 0, this, MB_YESNO | MB_ICONQUESTION, ResStringField(60128, 5)) == IDNO) return;
  m_grid.DeleteTickedRows();
  m_bChanged = TRUE;
}

void CKejaRegDlg::OnMove(UINT nID) {
  const int current = static_cast<int>(m_grid.GetCurrentRow());
  if (current < 0 || current >= m_grid.GetNumberRows()) {
    ScreenMsgBox(0, 62664, this, MB_ICONSTOP);
    return;
  }
  const int last = static_cast<int>(m_grid.GetNumberRows()) - 1;
  const int target = nID == IDC_REG_TOP ? 0 : nID == IDC_REG_UP ? current - 1 : nID == IDC_REG_DOWN ? current + 1 : last;
  if (m_grid.MoveRow(current, target)) m_bChanged = TRUE;
}

void CKejaRegDlg::OnOK() {
  if (m_grid.IsEditing()) m_grid.EditCancel();
  const int unconfirmed = m_grid.FirstUnconfirmedRow();
  if (unconfirmed >= 0) {
    ScreenMsgBox(0, 60536, this, MB_ICONSTOP);
    m_grid.StartEdit(CKejaRegGrid::kColPassword, unconfirmed, 0);
    return;
  }
  if (m_bChanged) {
    CStringArray rows;
    for (int r = 0; r < m_grid.GetNumberRows(); ++r) {
      const ACCT_BROKER_ENTRY* pEntry = m_grid.RowEntry(r);
      if (pEntry == nullptr || !m_grid.IsConfirmed(r)) continue;
      rows.Add(CString(pEntry->szCode) + "|" + m_grid.QuickGetText(CKejaRegGrid::kColAccount, r) + "|" +
               pEntry->szSite);
    }
    WriteRegisteredAccounts(m_owner, rows);
    ScreenMsgBox(0, 62666, this, MB_ICONINFORMATION);
  }
  if (m_grid.GetNumberRows() > m_nMultiCount) {
    CString format, text;
    format.LoadString(60504);
    text.Format(format, m_nMultiCount);
    ScreenMsgBox(0, 0, this, MB_ICONSTOP, text);
    return;
  }
  EndDialog(IDOK);
}

void CMainFrame::OpenAccountRegistration() {
  CKejaRegDlg dlg(GetAccountOwner(), m_LoginInfo.nMultiCount, m_Session.servers[1].nValue, this, m_hWnd);
  dlg.DoModal();
}

