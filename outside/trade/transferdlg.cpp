// The bank transfer dialog: the banks of the broker, the bank balance, transfers in both
// directions and the day's transfer records, all as trade requests of the exchange API.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "trade_internal.h"

using namespace trade;

namespace {

// Builds a dialog template in memory: the head, then each item aligned on 4 bytes.
class TemplateBuilder {
 public:
  // Writes the head in the order Windows expects of a DLGTEMPLATE: style, extended style, item
  // count, position and size, menu, class, title, then font size and face. DS_SETFONT is what
  // announces the last two. The count is written as 0 and its index kept (4, after two double
  // words), so Item can correct it.
  TemplateBuilder(LPCSTR title, short cx, short cy, DWORD style) {
    Dword(style | DS_SETFONT);
    Dword(0);
    countAt_ = words_.size();
    Word(0);
    Word(0), Word(0), Word((WORD)cx), Word((WORD)cy);
    Word(0);  // no menu
    Word(0);  // the dialog class
    Text(title);
    Word(9);
    Text("宋体");
  }
  // Appends one control. The vector holds 2-byte words, so an even word count is a 4-byte
  // boundary; after 21 words one zero word is added. The 0xFFFF says that a class ordinal follows
  // instead of a class name, and the last zero word means no creation data. The count in the head
  // is updated each time, so the template is complete after any item.
  void Item(WORD ordinalClass, LPCSTR text, WORD id, short x, short y, short cx, short cy, DWORD style) {
    while (words_.size() % 2) Word(0);
    Dword(style | WS_CHILD | WS_VISIBLE);
    Dword(0);
    Word((WORD)x), Word((WORD)y), Word((WORD)cx), Word((WORD)cy);
    Word(id);
    Word(0xFFFF);
    Word(ordinalClass);
    Text(text);
    Word(0);
    ++count_;
    words_[countAt_] = count_;
  }
  // Returns a copy that the caller must free with delete[]; CTransferDlg does so in its
  // destructor.
  WORD* Detach() {
    WORD* p = new WORD[words_.size()];
    std::copy(words_.begin(), words_.end(), p);
    return p;
  }

 private:
  void Word(WORD w) { words_.push_back(w); }
  void Dword(DWORD d) {
    Word(LOWORD(d));
    Word(HIWORD(d));
  }
  // Converts from the system's ANSI code page and writes up to and including the terminating zero.
  // If the conversion fails, the one-element buffer is zero and an empty string is written, so the
  // template stays well formed.
  void Text(LPCSTR s) {
    int n = ::MultiByteToWideChar(CP_ACP, 0, s, -1, nullptr, 0);
    std::vector<WCHAR> w(n > 0 ? n : 1);
    if (n > 0) ::MultiByteToWideChar(CP_ACP, 0, s, -1, w.data(), n);
    for (WCHAR c : w) {
      Word((WORD)c);
      if (!c) return;
    }
    Word(0);
  }
  std::vector<WORD> words_;
  size_t countAt_ = 0;
  WORD count_ = 0;
};

// The ordinals Windows predefines for its standard control classes.
constexpr WORD kButton = 0x80, kEdit = 0x81, kStatic = 0x82, kListBox = 0x83, kCombo = 0x85;
// Largest amount the form accepts, itself included.
constexpr double kMaxAmount = 1e10;
constexpr char kCurrency[] = "CNY";

// Fields a request does not set go out as zero. T must be a plain struct, since its bytes are
// overwritten.
template <typename T>
T Zeroed() {
  T t;
  std::memset(&t, 0, sizeof t);
  return t;
}

}  // namespace

// A modeless dialog that deletes itself. Each button sends a request and returns at once; the
// answer comes later to OnNotifyTrade, which tells the requests apart by transaction code. The
// selected bank links the two sides: the bank answer fills the combo box and the ID arrays, and
// ReadForm takes the bank from them.
IMPLEMENT_DYNAMIC(CTransferDlg, CDialog)

BEGIN_MESSAGE_MAP(CTransferDlg, CDialog)
  ON_BN_CLICKED(CTransferDlg::IDC_BALANCE, &CTransferDlg::OnBalance)
  ON_BN_CLICKED(CTransferDlg::IDC_TRANSFER, &CTransferDlg::OnTransfer)
  ON_BN_CLICKED(CTransferDlg::IDC_SERIALS, &CTransferDlg::OnSerials)
  ON_MESSAGE(WM_TIV_NOTIFY_TRADE, &CTransferDlg::OnNotifyTrade)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CTransferDlg::CTransferDlg(CWnd* pParent) : m_ppHolder(nullptr), m_pTemplate(nullptr) { m_pParentWnd = pParent; }

CTransferDlg::~CTransferDlg() { delete[] m_pTemplate; }

// The object must come from new, as PostNcDestroy deletes it. OnInitDialog runs inside
// CreateIndirect, so the first bank query is sent before *ppHolder is set.
BOOL CTransferDlg::Create(CTransferDlg** ppHolder) {
  if (!m_pTemplate) {
    TemplateBuilder b("银期转账", 270, 206, WS_POPUP | WS_CAPTION | WS_SYSMENU);
    b.Item(kStatic, "账号", 0xFFFF, 10, 10, 44, 10, SS_LEFT);
    // For a drop-down list the height of 100 includes the opened list, not just the closed box.
    b.Item(kCombo, "", IDC_ACCOUNT, 56, 8, 120, 100, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP);
    b.Item(kStatic, "银行", 0xFFFF, 10, 28, 44, 10, SS_LEFT);
    // Without CBS_SORT the entries stay in the order they are added. ReadForm depends on it, as it
    // uses the selected index for m_bankIDs and m_bankBranches.
    b.Item(kCombo, "", IDC_BANK, 56, 26, 120, 100, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP);
    // WS_GROUP here starts the radio group and WS_GROUP on the amount field ends it, so the two
    // directions exclude each other.
    b.Item(kButton, "银行转期货", IDC_DIRECTION_IN, 56, 44, 62, 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP);
    b.Item(kButton, "期货转银行", IDC_DIRECTION_OUT, 120, 44, 62, 10, BS_AUTORADIOBUTTON);
    b.Item(kStatic, "金额", 0xFFFF, 10, 62, 44, 10, SS_LEFT);
    b.Item(kEdit, "", IDC_AMOUNT, 56, 60, 120, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP);
    b.Item(kStatic, "资金密码", 0xFFFF, 10, 80, 44, 10, SS_LEFT);
    b.Item(kEdit, "", IDC_FUTURE_PASSWORD, 56, 78, 120, 12, ES_PASSWORD | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP);
    b.Item(kStatic, "银行密码", 0xFFFF, 10, 98, 44, 10, SS_LEFT);
    b.Item(kEdit, "", IDC_BANK_PASSWORD, 56, 96, 120, 12, ES_PASSWORD | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP);
    b.Item(kButton, "查询银行余额", IDC_BALANCE, 188, 8, 72, 14, BS_PUSHBUTTON | WS_TABSTOP);
    b.Item(kButton, "转账", IDC_TRANSFER, 188, 26, 72, 14, BS_DEFPUSHBUTTON | WS_TABSTOP);
    b.Item(kButton, "转账流水", IDC_SERIALS, 188, 44, 72, 14, BS_PUSHBUTTON | WS_TABSTOP);
    // With the IDCANCEL id the button reaches OnCancel through CDialog, without an entry in the
    // message map.
    b.Item(kButton, "关闭", IDCANCEL, 188, 62, 72, 14, BS_PUSHBUTTON | WS_TABSTOP);
    b.Item(kListBox, "", IDC_RESULTS, 10, 116, 250, 70, LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER);
    // SS_NOPREFIX shows an ampersand in an answer's text as it is.
    b.Item(kStatic, "", IDC_STATUS, 10, 190, 250, 10, SS_LEFT | SS_NOPREFIX);
    m_pTemplate = b.Detach();
  }
  m_ppHolder = ppHolder;
  if (!CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(m_pTemplate), m_pParentWnd)) {
    m_ppHolder = nullptr;
    return FALSE;
  }
  if (m_ppHolder) *m_ppHolder = this;
  // The template style lacks WS_VISIBLE, so the dialog has to be shown explicitly.
  ShowWindow(SW_SHOW);
  return TRUE;
}

// The first account is selected before QueryBanks runs, because the query reads the account from
// the combo box.
BOOL CTransferDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CStringArray numbers, brokers;
  int n = LoadAccounts(numbers, brokers);
  if (auto* box = static_cast<CComboBox*>(GetDlgItem(IDC_ACCOUNT))) {
    for (int i = 0; i < n; ++i) box->AddString(numbers[i]);
    if (n > 0) box->SetCurSel(0);
  }
  CheckRadioButton(IDC_DIRECTION_IN, IDC_DIRECTION_OUT, IDC_DIRECTION_IN);
  if (n == 0)
    SetStatus("当前无注册账户.");
  else
    QueryBanks();
  return TRUE;
}

// Enter starts a transfer. The base class version is not called, as it would end the dialog.
void CTransferDlg::OnOK() { OnTransfer(); }

// A modeless dialog is closed with DestroyWindow, not EndDialog. This leads to PostNcDestroy, so
// the object no longer exists when the call returns.
void CTransferDlg::OnCancel() { DestroyWindow(); }

// Windows destroys child controls after the parent's WM_DESTROY, so the edit fields can still be
// reached here.
void CTransferDlg::OnDestroy() {
  // Passwords do not outlive the dialog's window.
  SetDlgItemText(IDC_FUTURE_PASSWORD, "");
  SetDlgItemText(IDC_BANK_PASSWORD, "");
  CDialog::OnDestroy();
}

// Last message of the window. The holder is cleared only if it still points to this dialog, so a
// pointer to another one is left alone.
void CTransferDlg::PostNcDestroy() {
  if (m_ppHolder && *m_ppHolder == this) *m_ppHolder = nullptr;
  delete this;
}

// The text is kept in m_strStatus even when there is no window to show it.
void CTransferDlg::SetStatus(const CString& text) {
  m_strStatus = text;
  if (m_hWnd) SetDlgItemText(IDC_STATUS, text);
}

int CTransferDlg::GetBankCount() const { return (int)m_bankIDs.GetSize(); }

// Returns 1 when the terminal took the request (answer 3), which says nothing yet about its
// outcome. On 0 the reason is already in the status line, so callers must not overwrite it.
int CTransferDlg::SendRequest(int nTR, const void* pBody, int nLength) {
  CString account;
  GetDlgItemText(IDC_ACCOUNT, account);
  if (account.IsEmpty()) {
    SetStatus("当前无注册账户.");
    return 0;
  }
  LRESULT r = SendTradeRequest(this, nTR, account, BrokerOf(account), pBody, nLength);
  if (r != 3) {
    SetStatus("请求未能发送.");
    return 0;
  }
  return 1;
}

// Reads and checks the form; a bad value is reported and nothing is sent.
BOOL CTransferDlg::ReadForm(CString& account, CString& broker, CString& bankID, CString& bankBranch, double& amount,
                            CString& futurePassword, CString& bankPassword, BOOL bNeedAmount) {
  GetDlgItemText(IDC_ACCOUNT, account);
  if (account.IsEmpty()) {
    SetStatus("当前无注册账户.");
    return FALSE;
  }
  broker = BrokerOf(account);
  auto* banks = static_cast<CComboBox*>(GetDlgItem(IDC_BANK));
  int bank = banks ? banks->GetCurSel() : -1;
  // GetCurSel gives -1 without a selection, as is the case until the bank answer has arrived.
  if (bank < 0 || bank >= m_bankIDs.GetSize()) {
    SetStatus("请选择银行.");
    return FALSE;
  }
  bankID = m_bankIDs[bank];
  bankBranch = m_bankBranches[bank];
  amount = 0;
  // Without bNeedAmount the amount field is ignored and amount stays 0, so a balance query works
  // with the field empty.
  if (bNeedAmount) {
    CString text;
    GetDlgItemText(IDC_AMOUNT, text);
    text.Trim();
    char* end = nullptr;
    amount = std::strtod(text, &end);
    // The whole text must be a number: "1,000" stops at the comma and is refused. strtod also
    // accepts "inf" and "nan"; isfinite is needed because nan would pass both comparisons.
    if (text.IsEmpty() || !end || *end || !std::isfinite(amount) || amount <= 0 || amount > kMaxAmount) {
      SetStatus("转账金额有误.");
      return FALSE;
    }
    // Rounds to two decimals: 100.129 becomes 10012.9, then 10013, then 100.13.
    amount = std::round(amount * 100) / 100;
  }
  GetDlgItemText(IDC_FUTURE_PASSWORD, futurePassword);
  GetDlgItemText(IDC_BANK_PASSWORD, bankPassword);
  return TRUE;
}

int CTransferDlg::QueryBanks() {
  CString account;
  GetDlgItemText(IDC_ACCOUNT, account);
  auto body = Zeroed<CThostFtdcQryContractBankField>();
  PutField(body.BrokerID, sizeof body.BrokerID, BrokerOf(account));
  return SendRequest(TR_QRY_CONTRACT_BANK, &body, sizeof body);
}

int CTransferDlg::QueryBankBalance() {
  CString account, broker, bankID, branch, futurePw, bankPw;
  double amount = 0;
  if (!ReadForm(account, broker, bankID, branch, amount, futurePw, bankPw, FALSE)) return 0;
  auto body = Zeroed<CThostFtdcReqQueryAccountField>();
  PutField(body.TradeCode, sizeof body.TradeCode, "204002");
  PutField(body.BankID, sizeof body.BankID, bankID);
  PutField(body.BankBranchID, sizeof body.BankBranchID, branch);
  PutField(body.BrokerID, sizeof body.BrokerID, broker);
  PutField(body.AccountID, sizeof body.AccountID, account);
  PutField(body.Password, sizeof body.Password, futurePw);
  PutField(body.BankPassWord, sizeof body.BankPassWord, bankPw);
  PutField(body.CurrencyID, sizeof body.CurrencyID, kCurrency);
  body.SecuPwdFlag = '1';
  // The flag follows whether a bank password was typed.
  body.BankPwdFlag = bankPw.IsEmpty() ? '0' : '1';
  int r = SendRequest(TR_QRY_BANK_BALANCE, &body, sizeof body);
  std::memset(&body, 0, sizeof body);
  // Set only on success, to keep the error text of SendRequest.
  if (r) SetStatus("正在查询银行余额...");
  return r;
}

int CTransferDlg::SendTransfer() {
  CString account, broker, bankID, branch, futurePw, bankPw;
  double amount = 0;
  if (!ReadForm(account, broker, bankID, branch, amount, futurePw, bankPw, TRUE)) return 0;
  // OnInitDialog checks one of the two radio buttons, so an unchecked first one means the
  // direction to the bank. The trade code and the transaction code below both derive from this
  // value and must agree.
  BOOL toFutures = IsDlgButtonChecked(IDC_DIRECTION_IN) == BST_CHECKED;
  auto body = Zeroed<CThostFtdcReqTransferField>();
  PutField(body.TradeCode, sizeof body.TradeCode, toFutures ? "202001" : "202002");
  PutField(body.BankID, sizeof body.BankID, bankID);
  PutField(body.BankBranchID, sizeof body.BankBranchID, branch);
  PutField(body.BrokerID, sizeof body.BrokerID, broker);
  PutField(body.AccountID, sizeof body.AccountID, account);
  PutField(body.Password, sizeof body.Password, futurePw);
  PutField(body.BankPassWord, sizeof body.BankPassWord, bankPw);
  PutField(body.CurrencyID, sizeof body.CurrencyID, kCurrency);
  body.TradeAmount = amount;
  body.SecuPwdFlag = '1';
  body.BankPwdFlag = bankPw.IsEmpty() ? '0' : '1';
  body.FeePayFlag = '0';
  int r = SendRequest(toFutures ? TR_BANK_TO_FUTURE : TR_FUTURE_TO_BANK, &body, sizeof body);
  std::memset(&body, 0, sizeof body);
  // The password fields are emptied only once the request is taken; after a failed send the user
  // can try again without typing them anew.
  if (r) {
    SetDlgItemText(IDC_FUTURE_PASSWORD, "");
    SetDlgItemText(IDC_BANK_PASSWORD, "");
  }
  return r;
}

// Does not use ReadForm, so no bank has to be selected; the bank fields stay zero.
int CTransferDlg::QueryTransferSerials() {
  CString account;
  GetDlgItemText(IDC_ACCOUNT, account);
  auto body = Zeroed<CThostFtdcQryTransferSerialField>();
  PutField(body.BrokerID, sizeof body.BrokerID, BrokerOf(account));
  PutField(body.AccountID, sizeof body.AccountID, account);
  PutField(body.CurrencyID, sizeof body.CurrencyID, kCurrency);
  return SendRequest(TR_QRY_TRANSFER_SERIAL, &body, sizeof body);
}

void CTransferDlg::OnBalance() { QueryBankBalance(); }
void CTransferDlg::OnTransfer() { SendTransfer(); }
void CTransferDlg::OnSerials() { QueryTransferSerials(); }

LRESULT CTransferDlg::OnNotifyTrade(WPARAM wParam, LPARAM lParam) {
  const auto* notice = reinterpret_cast<const TradeNotice*>(wParam);
  // The record carries the window handle as 32 bits. Handles have no more significant bits on
  // 64-bit Windows, so comparing the truncated value is enough.
  if (!notice || notice->nReqWnd != (int)(intptr_t)m_hWnd) return 0;
  const BYTE* data = reinterpret_cast<const BYTE*>(lParam);
  auto* results = static_cast<CListBox*>(GetDlgItem(IDC_RESULTS));
  if (notice->nResult != 0) {
    // On a failure the data is message text, not records. The length is passed along because a
    // terminating zero is not assumed: 5000 is cut to 1024, and a negative length becomes 0 and
    // gives the general message.
    int len = std::clamp(notice->nDataLen, 0, 1024);
    SetStatus(data && len > 0 ? CString(reinterpret_cast<const char*>(data), len) : CString("请求失败."));
    return 0;
  }
  int count = 0;
  switch (notice->nTrCode) {
    case TR_QRY_CONTRACT_BANK: {
      // Zero records are valid here and empty the bank list. A null pointer means the data does
      // not hold its records; the break then leads to the size message at the end.
      const BYTE* p = AnswerRecords(notice, data, sizeof(CThostFtdcContractBankField), count);
      if (!p) break;
      auto* banks = static_cast<CComboBox*>(GetDlgItem(IDC_BANK));
      if (banks) banks->ResetContent();
      m_bankIDs.RemoveAll();
      m_bankBranches.RemoveAll();
      for (int i = 0; i < count; ++i) {
        CThostFtdcContractBankField r;
        // Copying each record out avoids relying on its alignment in the buffer.
        std::memcpy(&r, p + (size_t)i * sizeof r, sizeof r);
        // The two arrays and the combo box grow in step, so one index fits all three.
        m_bankIDs.Add(Field(r.BankID));
        m_bankBranches.Add(Field(r.BankBrchID));
        if (banks) banks->AddString(Field(r.BankName) + " (" + Field(r.BankID) + ")");
      }
      if (banks && count > 0) banks->SetCurSel(0);
      // The empty text removes an earlier message once banks are there.
      SetStatus(count ? CString() : CString("没有签约银行."));
      return 0;
    }
    case TR_QRY_BANK_BALANCE: {
      const BYTE* p = AnswerRecords(notice, data, sizeof(CThostFtdcNotifyQueryAccountField), count);
      // Unlike the lists, a balance needs at least one record.
      if (!p || count < 1) break;
      CThostFtdcNotifyQueryAccountField r;
      std::memcpy(&r, p, sizeof r);
      SetStatus("银行可用余额 " + Money(r.BankUseAmount) + "  可取 " + Money(r.BankFetchAmount));
      std::memset(&r, 0, sizeof r);
      return 0;
    }
    case TR_BANK_TO_FUTURE:
    case TR_FUTURE_TO_BANK: {
      const BYTE* p = AnswerRecords(notice, data, sizeof(CThostFtdcRspTransferField), count);
      if (!p || count < 1) break;
      CThostFtdcRspTransferField r;
      std::memcpy(&r, p, sizeof r);
      CString line;
      // A transfer can be refused although the notice itself reports success, so the record's own
      // error number decides.
      if (r.ErrorID != 0) {
        line = "转账失败: " + Field(r.ErrorMsg);
      } else {
        // The temporary CString from Money lives until the call ends, so its pointer is valid
        // inside Format.
        line.Format("%s成功, 金额 %s", notice->nTrCode == TR_BANK_TO_FUTURE ? "银行转期货" : "期货转银行",
                    (LPCSTR)Money(r.TradeAmount));
      }
      std::memset(&r, 0, sizeof r);
      // Transfer results add up in the list box until a transfer record answer clears it.
      if (results) results->AddString(line);
      SetStatus(line);
      return 0;
    }
    case TR_QRY_TRANSFER_SERIAL: {
      const BYTE* p = AnswerRecords(notice, data, sizeof(CThostFtdcTransferSerialField), count);
      if (!p) break;
      if (results) results->ResetContent();
      for (int i = 0; i < count; ++i) {
        CThostFtdcTransferSerialField r;
        std::memcpy(&r, p + (size_t)i * sizeof r, sizeof r);
        // Kept in a variable because an unknown code is printed as it stands, through a pointer
        // into this string.
        CString code = Field(r.TradeCode);
        CString line;
        line.Format("%s %s %s %s", (LPCSTR)Field(r.TradeDate), (LPCSTR)Field(r.TradeTime),
                    code == "202001" ? "银行转期货" : code == "202002" ? "期货转银行" : (LPCSTR)code,
                    (LPCSTR)Money(r.TradeAmount));
        if (results) results->AddString(line);
      }
      CString status;
      status.Format("%d 笔转账", count);
      SetStatus(status);
      return 0;
    }
    default:
      return 0;
  }
  // Reached by the breaks above, when the data lacks the records its transaction code calls for.
  // Unknown transaction codes return earlier and leave the status as it was.
  SetStatus("接收数据大小出错");
  return 0;
}
