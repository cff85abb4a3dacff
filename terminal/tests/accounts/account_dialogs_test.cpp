// The account password and account registration dialogs against a stand-in main window
// that records the trade requests and message boxes and answers as told.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "basekit/passwordstore.h"
#include "basekit/screenmsg.h"
#include "core/accounts/account_dialogs.h"
#include "core/connection/trade_notices.h"
#include "gateway/commdef.h"
#include "gateway/exchapi.h"
#include "support/mainframe_fixture.h"
#include "platform/testing/capture.h"
#include "tradewatch/trademanager.h"

namespace {

// The program folder the tests start in, for the screenshots.
const std::string g_programFolder = std::filesystem::current_path().string();

// The main window as the dialogs see it.
class FakeMain : public CWnd {
 public:
  struct Request {
    int nTr;
    int nRow;
    char cKind;
    std::string password;  // of a check
    int nRequestNo;
    std::string broker, account;
  };
  std::vector<Request> checks, orders;
  std::vector<CString> messages;
  LRESULT nQueue = 1;
  int nAnswer = IDOK;
  ACCOUNT_TABLE table{0, nullptr};
  std::vector<ACCOUNT_RECORD> records;
  CTradeManger* pTradeManager = nullptr;

  FakeMain() { CreateEx(0, AfxRegisterWndClass(0), "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr); }
  ~FakeMain() override {
    if (::IsWindow(m_hWnd)) DestroyWindow();
  }
  void SetAccounts(const std::vector<std::pair<const char*, const char*>>& accounts) {
    records.clear();
    for (const auto& [number, password] : accounts) {
      ACCOUNT_RECORD r;
      r.Init();
      std::memcpy(r.szAccNo, number, std::strlen(number));
      std::memcpy(r.szBrokerID, "9999", 4);
      std::memcpy(r.szSiteID, "SITEA", 5);
      // As the terminal keeps it: in the password store, the record carries none.
      passwordstore::Set(passwordstore::AccountName(number), password, std::strlen(password));
      if (*password) std::memcpy(r.szAccName, "Known holder", 12);
      records.push_back(r);
    }
    table.nCount = static_cast<int>(records.size());
    table.pRecords = records.data();
  }
  CString Password(int nRecord) const {
    char p[41];
    const size_t n =
        passwordstore::CopyTo(passwordstore::AccountName(records[static_cast<size_t>(nRecord)].szAccNo), p, sizeof p);
    return CString(p, static_cast<int>(n));
  }

 protected:
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
    switch (nMsg) {
      case WM_TIV_SEND_TRADE: {
        const auto* req = reinterpret_cast<const REQ_TRADE*>(wParam);
        CTPApiLoginInfo info;
        std::memcpy(&info, req->pBody, sizeof info);
        int no = 0;
        std::memcpy(&no, info.szZero, 4);
        checks.push_back({req->nTrCode, req->nValue3, req->szReqTag[0],
                          std::string(info.szPassword, strnlen(info.szPassword, 41)), no,
                          std::string(info.szBrokerID, strnlen(info.szBrokerID, 11)),
                          std::string(info.szUserID, strnlen(info.szUserID, 16))});
        return nQueue;
      }
      case WM_TIV_SEND_ORDER: {
        const auto* req = reinterpret_cast<const REQ_TRADE*>(lParam);
        const char* body = reinterpret_cast<const char*>(req->pBody);
        orders.push_back({req->nTrCode, req->nBodyLen, 0, "", 0, std::string(body, strnlen(body, 10)),
                          std::string(body + 11, strnlen(body + 11, 13))});
        return 3;
      }
      case WM_TIV_SHOW_MESSAGE: {
        const auto* info = reinterpret_cast<const SCREEN_MSGBOX_INFO*>(wParam);
        CString text;
        if (info->lpszText != nullptr) text = info->lpszText;
        else text.LoadString(info->nStringID);
        messages.push_back(text);
        return nAnswer;
      }
      case WM_TIV_GET_ACCOUNT_TABLE: return reinterpret_cast<LRESULT>(&table);
      case WM_TIV_GET_TRADE_MANAGER: return reinterpret_cast<LRESULT>(pTradeManager);
      case WM_TIV_FIND_TABLE_ENTRY_A: return reinterpret_cast<LRESULT>("PRODUCT1  ");
      case WM_TIV_FIND_TABLE_ENTRY_B: return reinterpret_cast<LRESULT>("AUTH0123456789AB");
      default: return CWnd::WindowProc(nMsg, wParam, lParam);
    }
  }
};

// A check answer or ledger answer as the trade manager gives it.
std::vector<BYTE> Notice(int nTr, int nResult, int nRow) {
  std::vector<BYTE> n(tradenotice::kNoticeSize, 0);
  std::memcpy(n.data() + tradenotice::kNoticeKind, &nTr, 4);
  std::memcpy(n.data() + tradenotice::kNoticeResult, &nResult, 4);
  std::memcpy(n.data() + kNoticeOrderSeq, &nRow, 4);
  return n;
}

void Answer(CWnd& grid, int nTr, int nResult, int nRow, const char* pszName = "") {
  std::vector<BYTE> data(200, 0);
  std::memcpy(data.data() + tradenotice::kLoginAnswerName, pszName, std::strlen(pszName));
  const auto notice = Notice(nTr, nResult, nRow);
  grid.SendMessage(WM_TIV_NOTIFY_TRADE, reinterpret_cast<WPARAM>(notice.data()),
                   reinterpret_cast<LPARAM>(data.data()));
}

// Types a password into the grid's editor and presses Enter.
template <class Grid>
void Type(Grid& grid, const char* text) {
  ASSERT_TRUE(grid.IsEditing());
  grid.m_editPassword.SetWindowText(text);
  grid.m_editPassword.SendMessage(WM_KEYDOWN, VK_RETURN, 0);
}

// A modal dialog that runs a script once it is up.
template <class Base>
class ScriptedDlg : public Base {
 public:
  using Base::Base;
  std::function<void(ScriptedDlg&)> script;

 protected:
  // The script runs once the dialog is up (it is shown when the loop first idles).
  BOOL OnInitDialog() override {
    const BOOL result = Base::OnInitDialog();
    this->SetTimer(77, 10, nullptr);
    return result;
  }
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
    if (nMsg == WM_TIMER && wParam == 77) {
      this->KillTimer(77);
      if (script) script(*this);
      if (this->ContinueModal()) this->EndDialog(IDABORT);  // the script left it open
      return 0;
    }
    return Base::WindowProc(nMsg, wParam, lParam);
  }
};
using PWDlg = ScriptedDlg<CKejaPWDlg>;
using RegDlg = ScriptedDlg<CKejaRegDlg>;

class AcctDialogsTest : public termtest::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    main_ = std::make_unique<FakeMain>();
    AfxGetApp()->m_pMainWnd = main_.get();
  }
  void TearDown() override {
    AfxGetApp()->m_pMainWnd = nullptr;
    main_.reset();
    FreeTerminalBrokerList();
    MainFrameTest::TearDown();
  }
  std::unique_ptr<FakeMain> main_;
};

TEST_F(AcctDialogsTest, OkChecksEveryRowWithAPasswordInTurnThenCloses) {
  main_->SetAccounts({{"login", ""}, {"acc1", ""}, {"acc2", ""}, {"acc3", ""}});
  PWDlg dlg(0, &main_->table, main_.get(), 0, 1, main_->GetSafeHwnd());
  dlg.script = [&](PWDlg& d) {
    CKejaPWGrid& g = d.Grid();
    main_->nQueue = 0;  // the connection does not take them now: both stay unconfirmed
    Type(g, "pw-one");
    EXPECT_EQ(g.GetCurrentRow(), 1) << "Enter goes on to the next unconfirmed row";
    if (!g.IsEditing()) g.StartEdit(1, 1, 0);
    Type(g, "pw-two");
    EXPECT_EQ(g.GetPendingRow(), -1);
    g.EditCancel();
    main_->nQueue = 1;
    main_->checks.clear();
    d.CheckDlgButton(IDC_ACCT_SHOW_AT_START, BST_UNCHECKED);
    d.SendMessage(WM_COMMAND, IDOK, 0);
    ASSERT_EQ(main_->checks.size(), 1u);
    EXPECT_FALSE(d.GetDlgItem(IDOK)->IsWindowEnabled()) << "OK waits for the checks";
    Answer(g, kTrAccountCheck, 0, 0, "Holder one");
    ASSERT_EQ(main_->checks.size(), 2u) << "the second row follows the first answer";
    Answer(g, kTrAccountCheck, 0, 1, "Holder two");
  };
  EXPECT_EQ(dlg.DoModal(), IDOK) << "closed after the last answer, row 3 without a password";
  ASSERT_EQ(main_->checks.size(), 2u);
  EXPECT_EQ(main_->checks[0].password, "pw-one");
  EXPECT_EQ(main_->checks[0].account, "acc1");
  EXPECT_EQ(main_->checks[1].nRow, 1);
  EXPECT_EQ(main_->checks[1].password, "pw-two");
  EXPECT_EQ(main_->checks[1].nRequestNo, main_->checks[0].nRequestNo + 1);
  EXPECT_EQ(main_->checks[0].cKind, '0');
  EXPECT_EQ(main_->Password(1), CString("pw-one"));
  EXPECT_EQ(main_->Password(2), CString("pw-two"));
  EXPECT_EQ(main_->Password(3), CString(""));
  EXPECT_STREQ(main_->records[2].szAccName, "Holder two");
  EXPECT_EQ(ReadShowAtStart(), 0) << "plain mode saves the check box";
}

TEST_F(AcctDialogsTest, RefusedAndUnansweredChecksDropThePassword) {
  main_->SetAccounts({{"login", ""}, {"acc1", ""}});
  PWDlg dlg(0, &main_->table, main_.get(), 0, 1, main_->GetSafeHwnd());
  dlg.script = [&](PWDlg& d) {
    CKejaPWGrid& g = d.Grid();
    Type(g, "bad-pw");
    ASSERT_EQ(g.GetPendingRow(), 0);
    EXPECT_FALSE(d.GetDlgItem(IDC_ACCT_CONFIRM)->IsWindowEnabled());
    Answer(g, kTrAccountCheck, 1000001, 0);
    EXPECT_EQ(g.GetPendingRow(), -1);
    EXPECT_TRUE(g.EnteredPassword(0).Empty());
    EXPECT_STREQ(g.QuickGetText(1, 0), "");
    EXPECT_EQ(g.GetCheck(2, 0), 0);

    g.StartEdit(1, 0, 0);
    Type(g, "slow-pw");
    ASSERT_EQ(g.GetPendingRow(), 0);
    g.SendMessage(WM_TIMER, kAcctCheckTimer, 0);  // no answer in time
    EXPECT_EQ(g.GetPendingRow(), -1);
    EXPECT_TRUE(g.EnteredPassword(0).Empty());
    EXPECT_TRUE(d.GetDlgItem(IDC_ACCT_CONFIRM)->IsWindowEnabled());
    // A late answer for the dropped check changes nothing.
    Answer(g, kTrAccountCheck, 0, 0, "late");
    EXPECT_EQ(g.GetCheck(2, 0), 0);
    d.EndDialog(IDCANCEL);
  };
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  ASSERT_EQ(main_->messages.size(), 1u);
  EXPECT_EQ(main_->messages[0], CString("服务器没有响应"));
  EXPECT_EQ(main_->Password(1), CString(""));
}

TEST_F(AcctDialogsTest, StoredPasswordsConfirmRowsAndEmptyingOneClearsIt) {
  main_->SetAccounts({{"login", ""}, {"acc1", "stored-pw"}, {"acc2", ""}});
  PWDlg dlg(0, &main_->table, main_.get(), 0, 0, main_->GetSafeHwnd());
  dlg.script = [&](PWDlg& d) {
    CKejaPWGrid& g = d.Grid();
    EXPECT_EQ(g.GetCheck(2, 0), 1);
    EXPECT_STREQ(g.QuickGetText(1, 0), "********");
    EXPECT_TRUE(g.IsEditing()) << "editing starts on the first unconfirmed row";
    EXPECT_EQ(g.GetCurrentRow(), 1);
    g.EditCancel();
    // The stars re-check the stored password.
    g.StartEdit(1, 0, 0);
    Type(g, "********");
    ASSERT_EQ(main_->checks.size(), 1u);
    EXPECT_EQ(main_->checks[0].password, "stored-pw");
    Answer(g, kTrAccountCheck, 0, 0, "Holder");
    g.EditCancel();
    // Emptying the row forgets the password at once.
    g.StartEdit(1, 0, 0);
    Type(g, "");
    EXPECT_EQ(main_->Password(1), CString(""));
    EXPECT_EQ(g.GetCheck(2, 0), 0);
    d.EndDialog(IDCANCEL);
  };
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(AcctDialogsTest, LedgerModeBuildsTheLoginLedgerBeforeClosing) {
  main_->SetAccounts({{"login", ""}});
  PWDlg dlg(0, &main_->table, main_.get(), 1, 0, main_->GetSafeHwnd());
  dlg.script = [&](PWDlg& d) {
    CKejaPWGrid& g = d.Grid();
    EXPECT_EQ(g.GetNumberRows(), 0);
    EXPECT_EQ(g.GetNumberCols(), 4);
    std::filesystem::create_directories(g_programFolder + "/screenshots/terminal/accounts");
    platform::test::CaptureWindowToPng(d.GetSafeHwnd(),
                                       (g_programFolder + "/screenshots/terminal/accounts/password_ledger.png").c_str());
    d.SendMessage(WM_COMMAND, IDOK, 0);
    ASSERT_EQ(main_->orders.size(), 2u);
    EXPECT_EQ(main_->orders[0].nTr, 52002);
    EXPECT_EQ(main_->orders[0].nRow, 103) << "body length";
    EXPECT_EQ(main_->orders[1].nTr, 52001);
    EXPECT_EQ(main_->orders[1].nRow, 55);
    EXPECT_EQ(main_->orders[1].account, "login");
    EXPECT_EQ(main_->orders[1].broker, "9999");
    Answer(g, 52001, 0, -1);
    EXPECT_TRUE(d.ContinueModal()) << "still waiting for the order query";
    Answer(g, 52002, 0, -1);
  };
  EXPECT_EQ(dlg.DoModal(), IDOK);
}

// A trade manager whose ledger keeps the books of the accounts named.
class BookKeepingLedger : public CTradeLedgerLink {
 public:
  explicit BookKeepingLedger(std::vector<std::string> accounts) : accounts_(std::move(accounts)) {}
  BOOL IsManagedAccount(const char* pszAccount) override {
    for (const std::string& a : accounts_)
      if (a == pszAccount) return TRUE;
    return FALSE;
  }

 private:
  std::vector<std::string> accounts_;
};

class BookKeepingManager : public CTradeManger {
 public:
  explicit BookKeepingManager(std::vector<std::string> accounts) : accounts_(std::move(accounts)) {}

 protected:
  std::unique_ptr<CTradeLedgerLink> CreateLedger() override { return std::make_unique<BookKeepingLedger>(accounts_); }

 private:
  std::vector<std::string> accounts_;
};

TEST_F(AcctDialogsTest, LedgerColumnMarksTheStoredAccountsWhoseBooksTheTradeManagerKeeps) {
  BookKeepingManager manager({"kept"});
  ASSERT_TRUE(manager.CreateInFrame(main_.get()));
  main_->pTradeManager = &manager;
  main_->SetAccounts({{"login", ""}, {"kept", "pw-kept"}, {"queried", "pw-queried"}, {"new", ""}});
  for (int nLedgerMode : {1, 0}) {
    PWDlg dlg(0, &main_->table, main_.get(), nLedgerMode, 0, main_->GetSafeHwnd());
    dlg.script = [&](PWDlg& d) {
      CKejaPWGrid& g = d.Grid();
      ASSERT_EQ(g.GetNumberRows(), 3);
      for (int r = 0; r < 3; ++r) EXPECT_EQ(g.GetCheck(2, r), r < 2 ? 1 : 0) << "row " << r << " confirmed";
      if (nLedgerMode == 0) {
        EXPECT_EQ(g.GetNumberCols(), 3) << "no ledger column outside ledger mode";
        return;
      }
      EXPECT_EQ(g.GetCheck(3, 0), 1) << "the ledger keeps its books";
      EXPECT_EQ(g.GetCheck(3, 1), 0) << "stored password, books not kept";
      EXPECT_EQ(g.GetCheck(3, 2), 0) << "no password";
    };
    EXPECT_EQ(dlg.DoModal(), IDABORT) << "ledger mode " << nLedgerMode;
  }
  main_->pTradeManager = nullptr;
  manager.DestroyWindow();
}

// ---------------------------------------------------------------------------------------
// Registration

class AcctRegistrationTest : public AcctDialogsTest {
 protected:
  void SetUp() override {
    AcctDialogsTest::SetUp();
    FreeTerminalBrokerList();
    folder_->Write("SysFiles/Default/Brokers.ini", "[SITEA]\nApiKind=CTP\n[SITEB]\nApiKind=CTP\n");
    folder_->Write("SysFiles/Default/BrokerListCha.ini",
                   "[Info]\nCount=2\nBroker001=9999|N|Demo futures|SITEA\nBroker002=8888|N|Other futures|SITEB\n");
    owner_.strBroker = "9999";
    owner_.strAccount = "login";
    owner_.strSite = "SITEA";
    CStringArray rows;
    rows.Add("8888|filed|SITEB");
    ASSERT_TRUE(WriteRegisteredAccounts(owner_, rows));
    FreeTerminalBrokerList();
    main_->SetAccounts({{"login", ""}, {"known", "known-pw"}});
  }
  void Add(RegDlg& d, int nBroker, const char* account) {
    static_cast<CComboBox*>(d.GetDlgItem(IDC_REG_BROKER))->SetCurSel(nBroker);
    d.SetDlgItemText(IDC_REG_ACCOUNT, account);
    d.SendMessage(WM_COMMAND, IDC_REG_ADD, 0);
  }
  ACCT_OWNER owner_;
};

TEST_F(AcctRegistrationTest, RowsAreProvenStoredAndCountedAgainstTheLimit) {
  RegDlg dlg(owner_, 2, 0, main_.get(), main_->GetSafeHwnd());
  dlg.script = [&](RegDlg& d) {
    CKejaRegGrid& g = d.Grid();
    ASSERT_EQ(g.GetNumberRows(), 1);
    EXPECT_TRUE(g.IsConfirmed(0)) << "rows from the file are confirmed";
    EXPECT_STREQ(g.QuickGetText(CKejaRegGrid::kColBroker, 0), "Other futures");

    Add(d, 0, "login");  // the log-in account under its own broker
    Add(d, 1, "filed");  // already listed
    EXPECT_EQ(main_->messages, (std::vector<CString>{"已存在的帐号", "已存在的帐号"}));
    EXPECT_EQ(g.GetNumberRows(), 1);
    main_->messages.clear();

    Add(d, 0, "fresh");
    ASSERT_EQ(g.GetNumberRows(), 2);
    EXPECT_FALSE(g.IsConfirmed(1));
    d.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_EQ(main_->messages.back(), CString("输入密码，才可登录账户."));
    ASSERT_TRUE(g.IsEditing()) << "OK starts the editor on the unconfirmed row";
    Type(g, "fresh-pw");
    ASSERT_EQ(main_->checks.size(), 1u);
    EXPECT_EQ(main_->checks[0].cKind, '\t');
    EXPECT_EQ(main_->checks[0].nRequestNo, -1);
    EXPECT_EQ(main_->checks[0].password, "fresh-pw");
    EXPECT_EQ(main_->checks[0].account, "fresh");
    EXPECT_FALSE(d.GetDlgItem(IDC_REG_ADD)->IsWindowEnabled());
    Answer(g, kTrAccountCheck, 0, 1, "Fresh holder");
    EXPECT_TRUE(g.IsConfirmed(1));
    EXPECT_STREQ(g.QuickGetText(CKejaRegGrid::kColRemark, 1), "Fresh holder");
    EXPECT_TRUE(d.GetDlgItem(IDC_REG_ADD)->IsWindowEnabled());

    // An account whose password the table already holds is confirmed without a request.
    Add(d, 0, "known");
    g.StartEdit(CKejaRegGrid::kColPassword, 2, 0);
    Type(g, "known-pw");
    EXPECT_EQ(main_->checks.size(), 1u);
    EXPECT_TRUE(g.IsConfirmed(2));

    // Three rows for two allowed: written and reported, then refused.
    main_->messages.clear();
    d.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_EQ(main_->messages, (std::vector<CString>{"账户已变更.变更后的账户将在重新连接时适用.", "最多可设置2个."}));
    EXPECT_TRUE(d.ContinueModal());

    // Tick and delete the first row, move "known" to the top, and close.
    g.QuickSetNumber(CKejaRegGrid::kColSelect, 0, 1);
    main_->nAnswer = IDYES;
    d.SendMessage(WM_COMMAND, IDC_REG_DELETE, 0);
    ASSERT_EQ(g.GetNumberRows(), 2);
    g.GotoRow(1);
    d.SendMessage(WM_COMMAND, IDC_REG_TOP, 0);
    EXPECT_STREQ(g.QuickGetText(CKejaRegGrid::kColAccount, 0), "known");
    d.SendMessage(WM_COMMAND, IDOK, 0);
  };
  EXPECT_EQ(dlg.DoModal(), IDOK);
  CStringArray mine;
  FreeTerminalBrokerList();
  ASSERT_TRUE(ReadRegisteredAccounts(owner_, FALSE, mine));
  ASSERT_EQ(mine.GetSize(), 2);
  EXPECT_EQ(mine[0], CString("TIV1|9999_login_SITEA|9999|known|SITEA"));
  EXPECT_EQ(mine[1], CString("TIV1|9999_login_SITEA|9999|fresh|SITEA"));
  EXPECT_EQ(folder_->Read("SysFiles/User/VodoZadezavu.inf").find("pw"), std::string::npos);

  // Reopened: the stored rows come back confirmed.
  RegDlg again(owner_, 2, 0, main_.get(), main_->GetSafeHwnd());
  again.script = [&](RegDlg& d) {
    CKejaRegGrid& g = d.Grid();
    ASSERT_EQ(g.GetNumberRows(), 2);
    EXPECT_STREQ(g.QuickGetText(CKejaRegGrid::kColAccount, 0), "known");
    EXPECT_STREQ(g.QuickGetText(CKejaRegGrid::kColPassword, 0), "********") << "the table knows its password";
    EXPECT_TRUE(g.IsConfirmed(0) && g.IsConfirmed(1));
    std::filesystem::create_directories(g_programFolder + "/screenshots/terminal/accounts");
    const std::string shot = g_programFolder + "/screenshots/terminal/accounts/registration.png";
    platform::test::CaptureWindowToPng(d.GetSafeHwnd(), shot.c_str());
    d.EndDialog(IDCANCEL);
  };
  EXPECT_EQ(again.DoModal(), IDCANCEL);
}

}  // namespace
