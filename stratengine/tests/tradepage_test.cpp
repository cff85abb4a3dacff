// The trade page of the strategy settings inside a test sheet whose owner answers the
// settings dialog's accessors, the multi-account grid, the alarm sounds and the
// automatic-order confirmation; pictures under screenshots/stratengine.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "charthost.h"
#include "engine_fixture.h"
#include "platform/mmsystem.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "tradepage/accountgrid.h"
#include "shown_whole.h"

namespace enginetest {
namespace {

using charttest::TradeChartHost;

// Records the message boxes and answers them with the answer set.
class AnsweringFrame : public BoxFrame {
 public:
  // The result handed back for a message box. Tests set it before the action that raises the box,
  // IDCANCEL standing for a user who declines.
  int answer = IDOK;

 protected:
  // The base handles every message first, so its own work on a box is still done; only the result
  // of WM_TIV_SHOW_MESSAGE is then replaced by the answer.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    const LRESULT r = BoxFrame::WindowProc(message, wParam, lParam);
    return message == WM_TIV_SHOW_MESSAGE ? answer : r;
  }
};

// The settings dialog as the page sees it.
class OwnerWnd : public CWnd, public CTradePageOwner {
 public:
  // Value returned to the page by GetChartType. A test sets it before Open; 1 stands for a
  // back-test chart in the mode table below.
  int chartType = 0;
  int running = 0;
  int GetChartType() override { return chartType; }
  int IsSystemRunning() override { return running; }
};

// Replaces the three hooks that would run a modal dialog, so that a click handler returns without
// a user. The using lines give the tests access to the page's account list and its message filter.
class TestPage : public CSystemSettingMemePage {
 public:
  std::function<INT_PTR(CAlarmSettingDlg&)> alarm;
  std::function<INT_PTR(CMultiAccountSettingDlg&)> multi;
  std::function<INT_PTR(CAutoOrderConfirm&)> confirm;
  using CSystemSettingMemePage::m_AccountList;
  using CSystemSettingMemePage::PreTranslateMessage;

 protected:
  // The callback gets the constructed dialog, so it can read or change its members, or run DoModal
  // itself. With no callback set the dialog counts as cancelled.
  INT_PTR RunAlarmDialog(CAlarmSettingDlg& d) override { return alarm ? alarm(d) : IDCANCEL; }
  INT_PTR RunMultiAccountDialog(CMultiAccountSettingDlg& d) override { return multi ? multi(d) : IDCANCEL; }
  INT_PTR RunConfirmDialog(CAutoOrderConfirm& d) override { return confirm ? confirm(d) : IDCANCEL; }
};

std::string Text(CWnd* wnd, int id) {
  CString s;
  wnd->GetDlgItemText(id, s);
  return s.GetString();
}
// The control must exist on the window, as the pointer is used unchecked; where absence is the
// question, the tests compare GetDlgItem with nullptr instead.
bool Enabled(CWnd* wnd, int id) { return wnd->GetDlgItem(id)->IsWindowEnabled() != FALSE; }
// Reads the control's own style bit. IsWindowVisible would also be false while a parent is hidden,
// and some dialogs here are checked before ShowWindow.
bool Visible(CWnd* wnd, int id) { return (wnd->GetDlgItem(id)->GetStyle() & WS_VISIBLE) != 0; }

// A code record: code text blank-padded to 40 bytes, name, direction and order fields.
CODE_INFO Code(int orderField = 2, int orderFlag = 1, int direction = 2) {
  // Blanks fill the first 40 bytes and the code then overwrites 6 of them, leaving "rb2705" and 34
  // blanks with no terminator in that range. The signal key test builds its key the same way. The
  // default arguments describe a code on which all three modes are allowed.
  CODE_INFO c{};
  std::memset(&c, ' ', 40);
  std::memcpy(&c, "rb2705", 6);
  std::strcpy(c.name, "螺纹钢2705");
  c.orderField = orderField;
  c.orderFlag = orderFlag;
  c.tradingDirection = direction;
  return c;
}

// Allocates with new and hands the entry to the array it is added to. CPtrArray stores bare
// pointers and deletes nothing itself, so such arrays are emptied through RemoveAllAccountInfo.
M_ACCOUNT_INFO* Entry(const char* number, const char* name, const char* password = "", int quantity = 0,
                      int confirmed = 0) {
  auto* e = new M_ACCOUNT_INFO;
  e->Number = number;
  e->AccountName = name;
  e->Password = password;
  e->Quantity = quantity;
  e->Confirmed = confirmed;
  return e;
}

// The path is relative to the current directory. Creating folders that are already there is no
// error, so each test can call this in any order.
std::string ShotPath(const std::string& name) {
  const fs::path dir = fs::path("screenshots") / "stratengine";
  fs::create_directories(dir);
  return (dir / name).string();
}

// A test first fills host_, setup_ and accounts_, then calls Open, which passes them to a new
// page. Results are read from page.GetSetup() and page.m_AccountList after the clicks.
class TradePage : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    platform::test::ConfigureDisplay(platform::test::DisplayLayout{});
    frame_ = new AnsweringFrame;
    ASSERT_TRUE(frame_->Create(nullptr, "Terminal"));
    App().m_pMainWnd = frame_;
    ASSERT_TRUE(owner_.CreateEx(0, AfxRegisterWndClass(0), "chart", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                                nullptr));
    // The usage type is process-wide state that several tests change; TearDown puts this value
    // back so that later tests are not affected.
    usage_ = legacykit::TIV_AFX_DATA::GetData().nLibraryUsage;
    SetUsage(2);
    // A copy of the shared user record, restored in TearDown, since tests and the page itself
    // write to its flags.
    user_ = *CSysTradeMain::GetTivUserInfo();
    TIV_USERINFO& u = *CSysTradeMain::GetTivUserInfo();
    // Index 0 is the order right, index 1 automatic orders and index 4 the password entry. Tests
    // turn one off by writing '0' at its index. Five bytes are copied, without a terminator.
    std::memcpy(u.flags, "11001", 5);  // order right, automatic orders, automatic password entry
    // Number, name and stored password. Only 8002 has a stored password, and the tests pick
    // accounts by position: index 0 is 8001, 1 is 8002, 2 is 8003.
    host_.accounts = {{"8001", "张三", ""}, {"8002", "李四", "stored"}, {"8003", "王五", ""}};
    // Name, value and a bit set of where the kind is offered: 1 for entry, 2 for exit, 3 for both.
    // So the kind with value 11 appears in the entry list but not in the exit list.
    host_.orderKinds = {{"限价", 1, 3}, {"市价", 2, 3}, {"对手价", 11, 1}};
    setup_.Excute = 0;
  }
  void TearDown() override {
    // Many tests destroy the sheet window themselves, so the handle is checked as well as the
    // object.
    if (sheet_ && sheet_->GetSafeHwnd()) sheet_->DestroyWindow();
    // The sheet object goes before the page object, because the sheet holds a pointer to the page
    // added to it.
    sheet_.reset();
    page_.reset();
    // The entries are freed after the page is gone, since the page was given a pointer to this
    // array through setup_.AccountList.
    CSystemSettingMemePage::RemoveAllAccountInfo(&accounts_);
    owner_.DestroyWindow();
    App().m_pMainWnd = nullptr;
    frame_->DestroyWindow();
    *CSysTradeMain::GetTivUserInfo() = user_;
    // A test may end while a page is still registered as the receiver of a password answer.
    // Clearing the shared pointer keeps it from outliving the page.
    CSysTradeMain::SetPasswordIF(nullptr);
    SetUsage(usage_);
    // Runs what was posted while the windows were being destroyed, so that no message is left for
    // the next test.
    platform::test::PumpMessages();
    CWnd::DeleteTempMap();
  }
  static void SetUsage(int usage) { legacykit::TIV_AFX_DATA::GetData().nLibraryUsage = usage; }

  // Opens the page in a sheet owned by the test owner.
  TestPage& Open(const CODE_INFO& code, char orderRight = '1') {
    // Deletes the previous page. A test that opens a second time must call sheet_->DestroyWindow()
    // first, or the old sheet would still have a live window around a deleted page.
    page_ = std::make_unique<TestPage>();
    setup_.AccountList = &accounts_;
    // The parameters go in before the sheet creates the page window, so the page has them when it
    // sets up its controls. The user flags and the usage type must be set by then too.
    page_->SetParam(&setup_, &code, orderRight, 0, &host_);
    sheet_ = std::make_unique<CPropertySheet>("程序化交易设置", &owner_);
    sheet_->AddPage(page_.get());
    // The sheet is modeless, so control returns to the test. EXPECT is used because ASSERT needs a
    // function returning void.
    EXPECT_TRUE(sheet_->Create(&owner_, WS_POPUP | WS_CAPTION | WS_VISIBLE | WS_SYSMENU));
    platform::test::PumpMessages();
    return *page_;
  }
  // Sends only the command, as if the button had been pressed, and does not change a check box's
  // state. Tests of check boxes therefore call CheckDlgButton first and then Click.
  void Click(CWnd* wnd, int id) { wnd->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
  // SetCurSel sends no notification, so CBN_SELCHANGE is sent by hand, with the combo's handle in
  // lParam as Windows does.
  void Choose(CWnd* wnd, int id, int index) {
    static_cast<CComboBox*>(wnd->GetDlgItem(id))->SetCurSel(index);
    wnd->SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(wnd->GetDlgItem(id)->m_hWnd));
  }
  // The three mode radios have consecutive ids in the order of the Excute values, so 11049 gives 0
  // for test, 11050 gives 1 for alert and 11051 gives 2 for automatic. -1 means none is checked.
  int Radio() const {
    for (int id = 11049; id <= 11051; ++id)
      if (page_->IsDlgButtonChecked(id) == BST_CHECKED) return id - 11049;
    return -1;
  }

  AnsweringFrame* frame_ = nullptr;
  OwnerWnd owner_;
  TradeChartHost host_;
  SYSTRADE_SETUP setup_;
  CPtrArray accounts_;
  // Declared before sheet_, so that the sheet is destroyed first even if TearDown does not get to
  // reset them.
  std::unique_ptr<TestPage> page_;
  std::unique_ptr<CPropertySheet> sheet_;
  TIV_USERINFO user_{};
  int usage_ = 0;
};

// ---- The trade page --------------------------------------------------------------------

TEST_F(TradePage, ModesFollowTheCodeTheChartTheHostAndTheUser) {
  // The inputs come first, then the mode the page must settle on and which radios stay enabled:
  // alert for 11050, automatic for 11051. In the second row a stored mode of 2 drops to 1, because
  // alert is still allowed there and automatic is not.
  struct Case {
    const char* rule;
    int orderField, orderFlag, chartType;
    const char* extra;
    char autoAllowed;
    int stored, excute;
    bool alert, automatic;
  } cases[] = {
      {"order field 0: test only", 0, 1, 0, "", '1', 2, 0, false, false},
      {"order field 1: automatic becomes alert", 1, 1, 0, "", '1', 2, 1, true, false},
      {"order flag 0: test only", 2, 0, 0, "", '1', 2, 0, false, false},
      {"a back-test chart: test only", 2, 1, 1, "", '1', 1, 0, false, false},
      {"the host's restriction text", 2, 1, 0, "该品种禁止下单", '1', 2, 0, false, false},
      {"automatic orders not allowed", 2, 1, 0, "", '0', 2, 1, true, false},
      {"everything allowed", 2, 1, 0, "", '1', 2, 2, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    // Each round sets all its inputs again, so a restriction from one case cannot reach the next.
    // They are in place before Open, when the page evaluates them.
    owner_.chartType = c.chartType;
    host_.extraText = c.extra;
    CSysTradeMain::GetTivUserInfo()->flags[1] = c.autoAllowed;
    setup_.Excute = c.stored;
    TestPage& page = Open(Code(c.orderField, c.orderFlag));
    // The page must lower the mode in its record as well as on the radios; otherwise a disallowed
    // mode could be shown as changed but still be collected.
    EXPECT_EQ(page.GetSetup()->Excute, c.excute);
    EXPECT_EQ(Radio(), c.excute);
    EXPECT_EQ(Enabled(&page, 11050), c.alert);
    EXPECT_EQ(Enabled(&page, 11051), c.automatic);
    EXPECT_EQ(Text(&page, 10254), c.extra);
    EXPECT_EQ(Text(&page, 10812), " 螺纹钢2705");
    // Needed before the next round's Open, which deletes this page.
    sheet_->DestroyWindow();
  }
}

TEST_F(TradePage, WithoutTheOrderRightTheHostDecidesAndARefusalStaysInTestMode) {
  // The order right passed here is '0' although the user record says '1', so the page has to go by
  // its own parameter and ask the host on the first click.
  TestPage& page = Open(Code(), '0');
  ASSERT_EQ(page.GetSetup()->Excute, 0);
  Click(&page, 11051);
  EXPECT_EQ(host_.orderRightAsks, 1);
  // The refused click must leave no trace: the record, the radio and the locked account line are
  // those of test mode again.
  EXPECT_EQ(page.GetSetup()->Excute, 0);
  EXPECT_EQ(Radio(), 0);
  EXPECT_FALSE(Enabled(&page, 10009)) << "account and password stay locked";
  EXPECT_EQ(page.GetOrderRight(), '0');

  // The same page is clicked again, which shows that an earlier refusal is not remembered and the
  // host is asked anew.
  host_.grantOrderRight = 1;
  Click(&page, 11051);
  EXPECT_EQ(page.GetSetup()->Excute, 2);
  EXPECT_EQ(Radio(), 2);
  EXPECT_EQ(page.GetOrderRight(), '1');
  EXPECT_EQ(CSysTradeMain::GetTivUserInfo()->flags[0], '1') << "the user record learns it too";
  EXPECT_TRUE(Enabled(&page, 10009));
}

TEST_F(TradePage, AutomaticOrdersNeedTheAutomaticPasswordEntry) {
  // The order right and automatic orders remain '1', so the missing password entry is the sole
  // reason for the refusal.
  CSysTradeMain::GetTivUserInfo()->flags[4] = '0';
  TestPage& page = Open(Code());
  Click(&page, 11051);
  EXPECT_EQ(page.GetSetup()->Excute, 0);
  // An ASSERT, because the next line indexes the vector.
  ASSERT_EQ(frame_->texts.size(), 1u);
  EXPECT_EQ(frame_->texts[0], legacykit::LoadResString(61096).GetString());
}

TEST_F(TradePage, TheAccountListPicksTheStoredNumberAndHoldsStoredPasswords) {
  // The first account whose text begins with entry 0's number is chosen.
  host_.accounts = {{"7001", "赵六", ""}, {"8002", "李四", "stored"}, {"8003", "王五", ""}};
  // Number 8002 selects index 1 of the host's list. The host also stores a password for it, but
  // the entry's own one is expected to win.
  accounts_.Add(Entry("8002", "李四", "typed before"));
  setup_.Excute = 1;
  TestPage& page = Open(Code());
  auto* list = static_cast<CComboBox*>(page.GetDlgItem(10009));
  EXPECT_EQ(list->GetCurSel(), 1);
  CString shown;
  page.GetDlgItem(10510)->GetWindowText(shown);
  EXPECT_STREQ(shown, "typed before") << "entry 0's password is held";
  EXPECT_FALSE(Enabled(&page, 10510));
  EXPECT_TRUE(page.IsPasswordHeld());

  // Account 7001 has neither an entry password nor a stored one, so the field is emptied and the
  // password of the account shown before is dropped.
  Choose(&page, 10009, 0);  // an account without a stored password unlocks the edit
  EXPECT_TRUE(Enabled(&page, 10510));
  page.GetDlgItem(10510)->GetWindowText(shown);
  EXPECT_STREQ(shown, "");
  EXPECT_FALSE(page.IsPasswordHeld());
  // PutValues collects the controls into the record and decides the OK status, so GetOKStatus is
  // meaningful only after it.
  page.PutValues();
  EXPECT_EQ(page.GetOKStatus(), 0) << "alert orders need a held password";

  Choose(&page, 10009, 1);  // the host's stored password is held
  EXPECT_FALSE(Enabled(&page, 10510));
  page.PutValues();
  EXPECT_EQ(page.GetOKStatus(), 1);
  // PutValues has also rewritten the page's list, whose entry 0 is now the account chosen in the
  // combo.
  EXPECT_STREQ(static_cast<M_ACCOUNT_INFO*>(page.m_AccountList[0])->Number, "8002");

  // A stored number that no account begins with falls back to the first account.
  sheet_->DestroyWindow();
  // The old entry is freed first, so that 9999 becomes entry 0, the one the page looks up.
  CSystemSettingMemePage::RemoveAllAccountInfo(&accounts_);
  accounts_.Add(Entry("9999", "无"));
  Open(Code());
  EXPECT_EQ(static_cast<CComboBox*>(page_->GetDlgItem(10009))->GetCurSel(), 0);
}

TEST_F(TradePage, PasswordConfirmationAnswers) {
  // Status 0 accepts the password and 1 means it could not be checked, where the user's answer to
  // a box decides. Any other status tried here, such as 5, refuses it and shows the host's text.
  // The message "61047" is a marker that is turned into the resource text below; other texts are
  // compared as they stand.
  struct Case {
    const char* rule;
    int status;
    const char* hostText;
    int boxAnswer;
    bool held;
    const char* message;  // expected message text ("" none)
  } cases[] = {
      {"accepted", 0, "", IDOK, true, ""},
      {"cannot be checked, kept", 1, "", IDOK, true, "61047"},
      {"cannot be checked, not kept", 1, "", IDCANCEL, false, "61047"},
      {"refused with the host's text", 5, "密码错误", IDOK, false, "密码错误"},
  };
  setup_.Excute = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    frame_->texts.clear();
    frame_->answer = c.boxAnswer;
    // Cleared for each case, so the comparison below also proves that the host was asked exactly
    // once.
    host_.checkedAccounts.clear();
    TestPage& page = Open(Code());
    // Account 8001 has no stored password, which unlocks the edit for the typed one.
    Choose(&page, 10009, 0);
    page.GetDlgItem(10510)->SetWindowText("s3cret");
    Click(&page, 10210);
    ASSERT_EQ(host_.checkedAccounts, std::vector<std::string>{"8001"});
    // The request is asynchronous. Until the answer comes the page is pending, its edit is locked
    // and it is registered as the receiver, so a second password cannot be typed in between.
    EXPECT_TRUE(page.IsRequestPending());
    EXPECT_FALSE(Enabled(&page, 10510));
    EXPECT_EQ(CSysTradeMain::GetPasswordIF(), static_cast<CIFPasswordStatus*>(&page));

    // Delivers the host's answer. The page must have given up its registration by the time this
    // returns, whatever the status was.
    TradeChartHost::Answer(c.status, c.hostText);
    EXPECT_EQ(CSysTradeMain::GetPasswordIF(), nullptr);
    EXPECT_FALSE(page.IsRequestPending());
    EXPECT_EQ(page.IsPasswordHeld() != 0, c.held);
    // A held password locks the edit, and one that was dropped unlocks it for another try.
    EXPECT_EQ(Enabled(&page, 10510), !c.held);
    const std::string expected =
        std::strcmp(c.message, "61047") == 0 ? legacykit::LoadResString(61047).GetString() : c.message;
    EXPECT_EQ(frame_->texts, expected.empty() ? std::vector<std::string>{} : std::vector<std::string>{expected});
    // The typed password must not show up in a message box.
    for (const std::string& t : frame_->texts) EXPECT_EQ(t.find("s3cret"), std::string::npos);
    page.PutValues();
    // In alert mode OK depends on the held password, so the status follows the case's expected
    // outcome.
    EXPECT_EQ(page.GetOKStatus(), c.held ? 1 : 0);
    sheet_->DestroyWindow();
  }
}

TEST_F(TradePage, PasswordConfirmationRefusals) {
  setup_.Excute = 1;
  // With no account to confirm for, the click ends in message 60611 and no request is made.
  host_.accounts.clear();
  TestPage& page = Open(Code());
  Click(&page, 10210);
  EXPECT_EQ(frame_->texts, std::vector<std::string>{legacykit::LoadResString(60611).GetString()});
  sheet_->DestroyWindow();

  host_.accounts = {{"8001", "张三", ""}};
  frame_->texts.clear();
  Open(Code());
  Click(page_.get(), 10210);  // nothing typed
  EXPECT_EQ(frame_->texts, std::vector<std::string>{legacykit::LoadResString(60813).GetString()});
  EXPECT_TRUE(host_.checkedAccounts.empty());

  // Enter in the edit confirms only a typed password, and goes no further then.
  MSG enter{page_->GetDlgItem(10510)->GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0};
  // False lets the key go on to normal handling, as the edit is still empty; true after typing
  // means the page has used it up.
  EXPECT_FALSE(page_->PreTranslateMessage(&enter));
  page_->GetDlgItem(10510)->SetWindowText("s3cret");
  EXPECT_TRUE(page_->PreTranslateMessage(&enter));
  // Exactly one request: Enter on the empty edit did not reach the host.
  EXPECT_EQ(host_.checkedAccounts, std::vector<std::string>{"8001"});
  TradeChartHost::Answer(0, "");
  EXPECT_TRUE(page_->IsPasswordHeld());

  // Choosing an account reloads its password, even if it is the one already selected. 8001 has
  // none stored, so the one just confirmed is dropped and the edit unlocked.
  Choose(page_.get(), 10009, 0);  // the account again: its password is not held
  host_.takePasswordChecks = 0;  // the host does not take it: nothing waits
  page_->GetDlgItem(10510)->SetWindowText("s3cret");
  Click(page_.get(), 10210);
  // The host was asked a second time but declined the request, so the page must not stay
  // registered or pending for an answer that will not come.
  EXPECT_EQ(host_.checkedAccounts.size(), 2u);
  EXPECT_EQ(CSysTradeMain::GetPasswordIF(), nullptr);
  EXPECT_FALSE(page_->IsRequestPending());
  EXPECT_FALSE(page_->IsPasswordHeld());
}

TEST_F(TradePage, PriceKindsMailGroupsAndTheSignalKey) {
  host_.addKinds = {{"最优价", 21, 2}, {"限价", 1, 3}};  // the duplicate name is skipped
  // Marks kind 11 as one with its own settings. The entry price is 11, so the button beside it
  // shows; the exit price is 21, so the exit button 10147 stays hidden.
  host_.extendKinds = {11};
  host_.mailGroups = {"交易组", "通知组"};
  host_.mailShown = 1;
  host_.signalKeyCaption = "信号键";
  host_.signalKeyAccounts = 1;
  setup_.EnterPrice = 11;
  setup_.ExitPrice = 21;
  setup_.GroupIndex = 1;
  setup_.Excute = 2;
  TestPage& page = Open(Code());
  auto* entry = static_cast<CComboBox*>(page.GetDlgItem(10446));
  auto* exit = static_cast<CComboBox*>(page.GetDlgItem(10492));
  // The entry list takes the kinds with bit 1: values 1, 2 and 11. The added kind 21 has only bit
  // 2 and goes to the exit list, and the repeated 1 is not added twice.
  EXPECT_EQ(entry->GetCount(), 3);
  EXPECT_EQ(exit->GetCount(), 3);  // 限价, 市价, 最优价
  EXPECT_TRUE(Visible(&page, 10146)) << "an extended kind shows its set-up";
  EXPECT_FALSE(Visible(&page, 10147));
  Click(&page, 10146);
  EXPECT_EQ(host_.extendSettings, 1);
  EXPECT_TRUE(Visible(&page, 9600));
  EXPECT_EQ(static_cast<CComboBox*>(page.GetDlgItem(10077))->GetCurSel(), 1);
  EXPECT_TRUE(Visible(&page, 460));
  EXPECT_EQ(Text(&page, 460), "信号键");

  // The key must be the code's.
  Click(&page, 460);
  EXPECT_EQ(host_.extActions.back(), 0);
  // A key is the code padded with blanks to 40 characters, followed by the key itself, here "K1".
  // The page compares the code part with its own code.
  std::string key(40, ' ');
  std::memcpy(key.data(), "rb2705", 6);
  CSysTradeMain::GetPasswordIF()->RcvSignalKey((key + "K1").c_str(), "键 1");
  EXPECT_EQ(Text(&page, 461), "键 1");
  // Asks again, so that the page is registered as the receiver for the second key. That key
  // belongs to another code, so the caption set before is cleared and message 61190 shown.
  Click(&page, 460);
  CSysTradeMain::GetPasswordIF()->RcvSignalKey("ag2706", "键 2");
  EXPECT_EQ(Text(&page, 461), "");
  EXPECT_EQ(frame_->texts.back(), legacykit::LoadResString(61190).GetString());

  // A running strategy keeps its price kinds and start.
  sheet_->DestroyWindow();
  // Set before reopening, as the page asks its owner while setting up. The mode radio stays
  // usable, so a running strategy can still change its mode.
  owner_.running = 1;
  Open(Code());
  EXPECT_FALSE(Enabled(page_.get(), 10446));
  EXPECT_FALSE(Enabled(page_.get(), 10543));
  EXPECT_TRUE(Enabled(page_.get(), 11049));
}

TEST_F(TradePage, TheConfirmationTextsAndTheAlarmAndMultiAccountDialogs) {
  setup_.Excute = 2;
  setup_.MultiAccount = 1;
  accounts_.Add(Entry("8001", "张三", "a", 5, 1));
  accounts_.Add(Entry("8002", "李四", "b", 7, 1));
  accounts_.Add(Entry("8003", "王五", "c", 0, 1));
  TestPage& page = Open(Code());
  // Filled inside the callback, because the dialog object exists only while AutoOrderConfirm runs.
  AUTOORDER_CONFIRM_INFO shown;
  // No window is created; only the prepared texts are read. Element 0 is the account line, 1 the
  // name and 2 the quantity.
  page.confirm = [&](CAutoOrderConfirm& d) {
    shown.Account = d.m_strText[0];
    shown.Name = d.m_strText[1];
    shown.Quantity = d.m_strText[2];
    return IDOK;
  };
  // Returns 1 when the dialog ends with IDOK and 0 otherwise. Of three accounts the line names the
  // first and counts the other 2, and the quantity is the sum 5 + 7 + 0 = 12.
  EXPECT_EQ(page.AutoOrderConfirm(page.GetSetup()), 1);
  EXPECT_STREQ(shown.Account, "8001 张三 外2");
  EXPECT_STREQ(shown.Quantity, "总 12");
  EXPECT_STREQ(shown.Name, "螺纹钢2705");
  page.confirm = [](CAutoOrderConfirm&) { return IDCANCEL; };
  EXPECT_EQ(page.AutoOrderConfirm(page.GetSetup()), 0);

  // Alarm sounds come back from the dialog; a cancelled one changes nothing.
  page.alarm = [](CAlarmSettingDlg& d) {
    // Changes the dialog's own copy of the record; the page takes the sounds over only because
    // IDOK follows.
    d.m_SysTradeSetup.AlertSounds[1].OnOff = 1;
    d.m_SysTradeSetup.AlertSounds[1].File = "/snd/exit.wav";
    return IDOK;
  };
  Click(&page, 407);
  EXPECT_EQ(page.GetSetup()->AlertSounds[1].OnOff, 1);
  EXPECT_STREQ(page.GetSetup()->AlertSounds[1].File, "/snd/exit.wav");

  // The multi-account dialog gets the page's entries of kind '1' and replaces them on OK.
  static_cast<M_ACCOUNT_INFO*>(page.m_AccountList[2])->Kind = '0';
  int offered = -1;
  page.multi = [&](CMultiAccountSettingDlg& d) {
    offered = d.GetGrid()->GetEntryCount();
    return IDCANCEL;
  };
  Click(&page, 10578);
  EXPECT_EQ(offered, 2);
  EXPECT_EQ(page.m_AccountList.GetSize(), 3) << "a cancelled dialog keeps the list";

  page.multi = [](CMultiAccountSettingDlg& d) {
    // DoModal does not return until the dialog closes, so the driver that presses OK must be armed
    // before it.
    ModalDriver driver;
    driver.Arm([](CWnd& modal) { modal.SendMessage(WM_COMMAND, IDOK, 0); });
    return d.DoModal();
  };
  Click(&page, 10578);
  // The list is replaced as a whole, not merged: the entry of kind '0' that was never offered is
  // gone too.
  ASSERT_EQ(page.m_AccountList.GetSize(), 2) << "replaced by the dialog's rows";
  EXPECT_STREQ(static_cast<M_ACCOUNT_INFO*>(page.m_AccountList[1])->Number, "8002");
  // Both remaining entries were created as confirmed, which in multi-account mode counts as a held
  // password.
  EXPECT_TRUE(page.IsPasswordHeld());
  EXPECT_EQ(page.GetOKStatus(), 1);
}

TEST_F(TradePage, NoticesAndWhatThePageCollects) {
  host_.smsTargets = {"8001"};
  host_.mailGroups = {"交易组", "通知组"};
  host_.mailShown = 1;
  accounts_.Add(Entry("8001", "张三", "p"));
  setup_.Excute = 2;
  setup_.SmsOn = 1;
  TestPage& page = Open(Code());
  EXPECT_TRUE(Visible(&page, 10554));
  EXPECT_TRUE(Enabled(&page, 10554)) << "an accepted account in automatic mode";
  EXPECT_EQ(page.IsDlgButtonChecked(10554), BST_CHECKED);
  // The check is set before the click because Click sends only the command; the handler then finds
  // it checked and asks the host.
  page.CheckDlgButton(10554, BST_CHECKED);
  Click(&page, 10554);  // the host says no
  EXPECT_EQ(page.IsDlgButtonChecked(10554), BST_UNCHECKED);
  host_.canUseSMS = 1;
  page.CheckDlgButton(10554, BST_CHECKED);
  Click(&page, 10554);
  EXPECT_EQ(page.IsDlgButtonChecked(10554), BST_CHECKED);
  // Leaving automatic mode clears the notice, which is why SmsOn is 0 in the record collected
  // below although it started as 1.
  Click(&page, 11050);  // not automatic: cleared and locked
  EXPECT_EQ(page.IsDlgButtonChecked(10554), BST_UNCHECKED);
  EXPECT_FALSE(Enabled(&page, 10554));

  // What goes into the record.
  page.CheckDlgButton(9600, BST_CHECKED);
  static_cast<CComboBox*>(page.GetDlgItem(10077))->SetCurSel(1);
  static_cast<CComboBox*>(page.GetDlgItem(10543))->SetCurSel(1);
  page.PutValues();
  const SYSTRADE_SETUP& s = *page.GetSetup();
  EXPECT_EQ(s.Mail, 1);
  EXPECT_EQ(s.GroupIndex, 1);
  EXPECT_EQ(s.Start, 1);
  EXPECT_EQ(s.SmsOn, 0);
  // The record takes the kind's value, not its position: the limit price has value 1.
  EXPECT_EQ(s.EnterPrice, 1);
  ASSERT_EQ(page.m_AccountList.GetSize(), 1);
  EXPECT_STREQ(static_cast<M_ACCOUNT_INFO*>(page.m_AccountList[0])->Password, "p");
  Click(&page, 11049);  // test mode without a held password keeps none
  // Index 2 is 8003, which has no stored password. Entry 0 must take the new number and must not
  // keep "p" from the account before it.
  Choose(&page, 10009, 2);
  page.PutValues();
  const auto* entry = static_cast<M_ACCOUNT_INFO*>(page.m_AccountList[0]);
  EXPECT_STREQ(entry->Number, "8003");
  EXPECT_STREQ(entry->Password, "");

  // Multi-account on empties the list and locks the account; off puts the chosen one back.
  Click(&page, 11051);
  page.CheckDlgButton(10212, BST_CHECKED);
  Click(&page, 10212);
  EXPECT_EQ(page.m_AccountList.GetSize(), 0);
  EXPECT_FALSE(Enabled(&page, 10009));
  EXPECT_FALSE(Enabled(&page, 10510));
  page.CheckDlgButton(10212, BST_UNCHECKED);
  Click(&page, 10212);
  // Rebuilt from the account still chosen in the combo, so turning the option on and off does not
  // lose the selection.
  ASSERT_EQ(page.m_AccountList.GetSize(), 1);
  EXPECT_STREQ(static_cast<M_ACCOUNT_INFO*>(page.m_AccountList[0])->Number, "8003");
  EXPECT_TRUE(Enabled(&page, 10009));
  sheet_->DestroyWindow();

  // The host may hide the notice; usage types other than 2 never offer it; usage 1 has
  // no account line and the Mail check takes its place.
  host_.limitAbility = 0x20;
  Open(Code());
  EXPECT_FALSE(Visible(page_.get(), 10554));
  sheet_->DestroyWindow();
  host_.limitAbility = 0;
  SetUsage(1);
  Open(Code());
  EXPECT_FALSE(Visible(page_.get(), 10554));
  // The whole account line, with its labels, edit and confirm button, is hidden for this usage
  // type.
  for (int id : {10251, 10009, 10253, 10510, 10210}) EXPECT_FALSE(Visible(page_.get(), id)) << id;
  CRect label, mail;
  // Both rectangles are in screen coordinates, so equal corners show that the Mail check was moved
  // to where the hidden label stands.
  page_->GetDlgItem(10251)->GetWindowRect(&label);
  page_->GetDlgItem(9600)->GetWindowRect(&mail);
  EXPECT_EQ(mail.TopLeft(), label.TopLeft());
}

TEST_F(TradePage, TradePageScreenshotsInItsThreeModes) {
  // The mail group and the notice target make the optional controls appear, so that the pictures
  // include them.
  host_.mailGroups = {"交易组"};
  host_.mailShown = 1;
  host_.smsTargets = {"8001"};
  accounts_.Add(Entry("8001", "张三"));
  TestPage& page = Open(Code());
  const char* names[] = {"tradepage_test_mode.png", "tradepage_alert_mode.png", "tradepage_auto_mode.png"};
  for (int mode = 0; mode < 3; ++mode) {
    // The loop index serves both as the offset of the radio id and as the expected Excute value.
    Click(&page, 11049 + mode);
    EXPECT_EQ(page.GetSetup()->Excute, mode);
    // RDW_UPDATENOW paints at once, children included, so the capture does not catch the controls
    // of the previous mode.
    sheet_->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    platform::test::PumpMessages();
    EXPECT_TRUE(platform::test::CaptureWindowToPng(sheet_->GetSafeHwnd(), ShotPath(names[mode])));
    SCOPED_TRACE(names[mode]);
    EXPECT_GT(testframe::ExpectShownWhole(&page), 5) << "the mode's controls whole on the page";
  }
  EXPECT_TRUE(Visible(&page, 10212)) << "multi-account is offered for ordering modes";
}

// ---- The multi-account grid ----------------------------------------------------------

class MultiAccount : public TradePage {
 protected:
  // Fills the host's account list and opens the dialog modeless, so a test can work on the grid
  // step by step. Entries must be in output_ beforehand, because the grid takes them over on
  // opening and leaves the array empty.
  void OpenDialog() {
    hostList_.RemoveAll();
    host_.TivGetAccountInfo("", &hostList_);
    dialog_ = std::make_unique<CMultiAccountSettingDlg>(-1, &output_, &hostList_, &host_, &owner_);
    ASSERT_TRUE(dialog_->Create(CMultiAccountSettingDlg::IDD, &owner_));
    grid_ = dialog_->GetGrid();
  }
  // The dialog goes first, as it uses the lists, the host and the owner window. The base runs
  // last, since it destroys that owner.
  void TearDown() override {
    if (dialog_ && dialog_->GetSafeHwnd()) dialog_->DestroyWindow();
    dialog_.reset();
    CSystemSettingMemePage::RemoveAllAccountInfo(&output_);
    FreeAccountItems(&hostList_);
    TradePage::TearDown();
  }
  // Goes over all rows, including the empty one kept at the end for a new account, so the expected
  // lists finish with "".
  std::vector<std::string> Column(int col) {
    std::vector<std::string> out;
    for (LONG r = 0; r < grid_->GetNumberRows(); ++r) out.emplace_back(grid_->QuickGetText(col, r));
    return out;
  }
  // The tick of the confirmed column.
  int Ticked(LONG row) {
    CUGCell cell;
    grid_->GetCell(CAccountSettingGird::kColConfirmed, row, &cell);
    return static_cast<int>(cell.GetNumber());
  }
  // Has the button's state worked out again before it is read, so the answer fits the rows as they
  // are now.
  bool OKEnabled() {
    dialog_->UpdateOKButton();
    return Enabled(dialog_.get(), IDOK);
  }
  CPtrArray output_, hostList_;
  std::unique_ptr<CMultiAccountSettingDlg> dialog_;
  // Belongs to dialog_ and must be fetched again after each OpenDialog.
  CAccountSettingGird* grid_ = nullptr;
};

TEST_F(MultiAccount, AnUnconfirmedFirstRowKeepsOKDisabledUntilTheHostConfirms) {
  output_.Add(Entry("8001", "张三", "", 3));
  output_.Add(Entry("8002", "李四", "", 4));  // the host keeps its password: confirmed
  OpenDialog();
  EXPECT_EQ(output_.GetSize(), 0) << "the grid took the entries";
  EXPECT_EQ(Column(0), (std::vector<std::string>{"1", "2", ""}));
  // A held password shows as eight asterisks whatever its length, so the cell does not give the
  // length away.
  EXPECT_EQ(Column(2), (std::vector<std::string>{"", "********", ""}));
  EXPECT_EQ(grid_->GetEntry(1)->Confirmed, 1);
  EXPECT_EQ(Ticked(0), 0);
  EXPECT_EQ(Ticked(1), 1);
  EXPECT_FALSE(OKEnabled());

  // Stops at the row without a password and starts no request, so the buttons stay enabled.
  dialog_->OnConfirmAll();  // row 1 has no password
  EXPECT_EQ(frame_->texts, std::vector<std::string>{legacykit::LoadResString(60813).GetString()});
  EXPECT_TRUE(Enabled(dialog_.get(), 10001));

  // Storing a password asks the host at once, without a separate press of the confirm button.
  grid_->StorePassword(0, "pw-1");
  EXPECT_EQ(host_.checkedAccounts, std::vector<std::string>{"8001"});
  EXPECT_FALSE(Enabled(dialog_.get(), 10001)) << "buttons wait for the answer";
  TradeChartHost::Answer(0, "");
  EXPECT_TRUE(Enabled(dialog_.get(), 10001));
  EXPECT_EQ(grid_->GetEntry(0)->Confirmed, 1);
  EXPECT_EQ(Ticked(0), 1);
  // The cell's text is read only after the waiting messages have been handled.
  platform::test::PumpMessages();
  EXPECT_EQ(Column(2)[0], "********");
  EXPECT_TRUE(OKEnabled());

  // A refusal clears the password, shows the host's text and edits the cell again.
  grid_->StorePassword(0, "wrong");
  TradeChartHost::Answer(7, "密码错误");
  EXPECT_EQ(grid_->GetEntry(0)->Confirmed, 0);
  EXPECT_STREQ(grid_->GetEntry(0)->Password, "");
  EXPECT_EQ(frame_->texts.back(), "密码错误");
  EXPECT_TRUE(grid_->IsEditing());
  EXPECT_FALSE(OKEnabled());
  // Ends the edit that the refusal opened, before the dialog is destroyed.
  grid_->EditCancel();
}

TEST_F(MultiAccount, RowsMoveDeleteAndChangeAccount) {
  OpenDialog();
  // There are no entries here, only the empty row, which must not be movable.
  grid_->GotoRow(0);
  grid_->MoveSelectedRow(-1);  // nothing at all
  EXPECT_EQ(grid_->GetEntryCount(), 0);
  dialog_->DestroyWindow();

  output_.Add(Entry("8001", "张三", "x", 5, 1));
  OpenDialog();
  grid_->GotoRow(0);
  grid_->MoveSelectedRow(-1);
  grid_->MoveSelectedRow(1);
  EXPECT_EQ(Column(1), (std::vector<std::string>{"8001 张三", ""})) << "the only row stays";
  dialog_->DestroyWindow();

  // The array is empty again, since the previous dialog's grid took its entry; these three make up
  // the whole grid.
  output_.Add(Entry("8001", "张三", "x", 5, 1));
  output_.Add(Entry("8002", "李四", "y", 6, 1));
  output_.Add(Entry("8003", "王五", "z", 7, 1));
  OpenDialog();
  grid_->GotoRow(0);
  // Moving wraps around: 8001, 8002, 8003 becomes 8002, 8003, 8001, and the current row follows
  // the moved entry from 0 to 2.
  grid_->MoveSelectedRow(-1);  // the first row moved up becomes the last
  EXPECT_EQ(Column(1), (std::vector<std::string>{"8002 李四", "8003 王五", "8001 张三", ""}));
  EXPECT_EQ(grid_->GetCurrentRow(), 2);
  grid_->MoveSelectedRow(1);  // the last moved down goes to the top
  EXPECT_EQ(Column(1)[0], "8001 张三");
  // The first column numbers the positions and does not travel with the entries.
  EXPECT_EQ(Column(0), (std::vector<std::string>{"1", "2", "3", ""}));

  grid_->GotoRow(1);
  dialog_->OnDeleteRow();
  EXPECT_EQ(Column(1), (std::vector<std::string>{"8001 张三", "8003 王五", ""}));
  EXPECT_EQ(Column(0), (std::vector<std::string>{"1", "2", ""})) << "the rows below are renumbered";

  // The drop-down offers the accounts not in the grid; another account clears the row.
  CPtrArray offered;
  // Of the host's three accounts 8001 and 8003 are in the grid, so 8002 is the one left to offer.
  grid_->GetOfferedAccounts(&offered);
  ASSERT_EQ(offered.GetSize(), 1);
  EXPECT_TRUE(OKEnabled());
  grid_->ChooseAccount(1, static_cast<ACCOUNT_ITEM_INFO*>(offered[0]));  // 8002 has a stored password
  EXPECT_EQ(Column(1)[1], "8002 李四");
  EXPECT_EQ(Column(3)[1], "") << "its quantity is gone";
  // The entry must be reset as well as the cell, or the old account's quantity would be handed
  // over for the new one.
  EXPECT_EQ(grid_->GetEntry(1)->Quantity, 0);
  EXPECT_FALSE(OKEnabled());
  // Reuses the array: the list is filled anew rather than appended to, so the size is 1 again, now
  // holding 8003.
  grid_->GetOfferedAccounts(&offered);
  ASSERT_EQ(offered.GetSize(), 1);
  const auto* wang = static_cast<ACCOUNT_ITEM_INFO*>(offered[0]);
  grid_->ChooseAccount(0, wang);  // no stored password: the row has none
  EXPECT_STREQ(grid_->GetEntry(0)->Password, "");
  EXPECT_EQ(grid_->GetEntry(0)->Confirmed, 0);
  EXPECT_EQ(Column(2)[0], "");

  // The empty row adds an entry; "初始化" leaves one empty row.
  grid_->ClearRows();
  EXPECT_EQ(grid_->GetNumberRows(), 1);
  grid_->GetOfferedAccounts(&offered);
  // Choosing an account in the last, empty row creates an entry there and adds a new empty row
  // below, so 1 row becomes 2.
  grid_->ChooseAccount(0, static_cast<ACCOUNT_ITEM_INFO*>(offered[0]));
  EXPECT_EQ(grid_->GetNumberRows(), 2);
  // Separators are skipped and the fraction is cut off, not rounded.
  EXPECT_EQ(CAccountSettingGird::ParseQuantity("1,250.7"), 1250);
}

TEST_F(MultiAccount, EditingQuantitiesAndPasswordsInTheGrid) {
  output_.Add(Entry("8001", "张三", "held", 1, 1));
  output_.Add(Entry("8003", "王五", "", 2));
  OpenDialog();
  // Sends the characters straight to the grid's edit control, so its filter for typed keys runs
  // without the real keyboard or the focus.
  auto type = [&](const char* keys) {
    for (const char* k = keys; *k; ++k) grid_->m_editCtrl->SendMessage(WM_CHAR, static_cast<BYTE>(*k), 0);
  };
  auto press = [&](UINT vk) { grid_->m_editCtrl->SendMessage(WM_KEYDOWN, vk, 0); };

  // Digits, one point, a leading minus and separators; Enter goes to the next row.
  ASSERT_EQ(grid_->StartEdit(CAccountSettingGird::kColQuantity, 0, 0), UG_SUCCESS);
  grid_->m_editCtrl->SetWindowText("");
  // The letter, the minus after the first position and the second point are dropped, which leaves
  // "1,25.03". Without the separator and the fraction that is 125.
  type("1a,2-5.0.3");
  CString typed;
  grid_->m_editCtrl->GetWindowText(typed);
  EXPECT_STREQ(typed, "1,25.03");
  press(VK_RETURN);
  EXPECT_EQ(grid_->GetEntry(0)->Quantity, 125);
  EXPECT_TRUE(grid_->IsEditing()) << "on to the next row";
  EXPECT_EQ(grid_->m_editRow, 1);
  grid_->m_editCtrl->SetWindowText("");
  type("-7");
  press(VK_RETURN);
  // The entry keeps the typed value, although the cell shows nothing for it.
  EXPECT_EQ(grid_->GetEntry(1)->Quantity, -7);
  EXPECT_FALSE(grid_->IsEditing()) << "not past the last entry";
  EXPECT_EQ(Column(3)[1], "") << "below 1 shows nothing";

  // The password edit starts from the held password; a key makes it unconfirmed and
  // Escape keeps the held one with its confirmation.
  ASSERT_EQ(grid_->StartEdit(CAccountSettingGird::kColPassword, 0, 0), UG_SUCCESS);
  grid_->m_editCtrl->GetWindowText(typed);
  EXPECT_STREQ(typed, "held");
  // The confirmation is withdrawn at the first key, before the edit ends, so a changed password
  // never counts as confirmed in the meantime.
  type("x");
  EXPECT_EQ(grid_->GetEntry(0)->Confirmed, 0);
  // Escape has to restore two things, the password and the confirmation that the first key took
  // away, and it must not ask the host again.
  press(VK_ESCAPE);
  EXPECT_STREQ(grid_->GetEntry(0)->Password, "held");
  EXPECT_EQ(grid_->GetEntry(0)->Confirmed, 1);
  EXPECT_TRUE(host_.checkedAccounts.empty());

  // A new password is confirmed as soon as the edit ends.
  ASSERT_EQ(grid_->StartEdit(CAccountSettingGird::kColPassword, 1, 0), UG_SUCCESS);
  // Emptied first, because the edit opens with the held password and the new characters would join
  // it.
  grid_->m_editCtrl->SetWindowText("");
  type("n3w");
  press(VK_RETURN);
  EXPECT_STREQ(grid_->GetEntry(1)->Password, "n3w");
  EXPECT_EQ(host_.checkedAccounts, std::vector<std::string>{"8003"});
  platform::test::PumpMessages();
  EXPECT_EQ(Column(2), (std::vector<std::string>{"********", "********", ""}));
  TradeChartHost::Answer(0, "");
  EXPECT_EQ(Ticked(1), 1);
}

TEST_F(MultiAccount, OKHandsOverTheRowsInOrderAndTheScreenshotShowsThree) {
  host_.useTradePassword = 1;
  output_.Add(Entry("8001", "张三", "a", 5, 1));
  output_.Add(Entry("8003", "王五", "c", 2, 1));
  output_.Add(Entry("8002", "李四", "b", 3, 1));
  OpenDialog();
  // Row -1 is the heading; its caption depends on useTradePassword, which must be set before the
  // dialog is built.
  EXPECT_STREQ(grid_->QuickGetText(2, -1), "交易密码");
  dialog_->ShowWindow(SW_SHOW);
  dialog_->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  platform::test::PumpMessages();
  EXPECT_TRUE(platform::test::CaptureWindowToPng(dialog_->GetSafeHwnd(), ShotPath("multiaccount_dialog.png")));
  dialog_->DestroyWindow();

  // Modal: OK copies the rows into the output.
  CPtrArray result;
  result.Add(Entry("8001", "张三", "a", 5, 1));
  result.Add(Entry("8002", "李四", "b", 3, 1));
  // Values the dialog does not keep: every row handed over on OK gets kind '1' and value 0, which
  // the checks below would miss had the entry started with those.
  static_cast<M_ACCOUNT_INFO*>(result[0])->Kind = '0';
  static_cast<M_ACCOUNT_INFO*>(result[0])->KindValue = 9;
  // Uses the host list that OpenDialog filled above; that list stays alive until TearDown.
  CMultiAccountSettingDlg modal(-1, &result, &hostList_, &host_, &owner_);
  ModalDriver driver;
  driver.Arm([](CWnd& d) { d.SendMessage(WM_COMMAND, IDOK, 0); });
  EXPECT_EQ(modal.DoModal(), IDOK);
  ASSERT_EQ(result.GetSize(), 2);
  const auto* first = static_cast<const M_ACCOUNT_INFO*>(result[0]);
  EXPECT_STREQ(first->Number, "8001");
  EXPECT_EQ(first->Kind, '1');
  EXPECT_EQ(first->KindValue, 0);
  EXPECT_EQ(static_cast<const M_ACCOUNT_INFO*>(result[1])->Quantity, 3);
  // The array is local, so the fixture's TearDown does not know it and the entries are freed here.
  CSystemSettingMemePage::RemoveAllAccountInfo(&result);
}

// ---- The alarm sounds ----------------------------------------------------------------

class TestAlarm : public CAlarmSettingDlg {
 public:
  using CAlarmSettingDlg::CAlarmSettingDlg;
  // Stands in for the file chooser. It gets the dialog before it runs and may write the chosen
  // path into it; without a callback browsing counts as cancelled.
  std::function<INT_PTR(CFileDialog&)> browse;

 protected:
  INT_PTR RunBrowseDialog(CFileDialog& d) override { return browse ? browse(d) : IDCANCEL; }
};

TEST_F(TradePage, AlarmDefaultsAndTheShortRows) {
  SetUsage(0);
  // Usage type 0 takes the sound from the current directory. The expected path is brought to the
  // same form, with forward slashes and no slash at the end, so that the two can be compared.
  CString folder = legacykit::GetCurrentDirectoryA();
  legacykit::ConvertBackSlashToSlash(folder);
  folder.TrimRight('/');
  EXPECT_STREQ(CAlarmSettingDlg::GetDefaultAlarmPath(), folder + "/Data/Alert.wav");
  SetUsage(1);
  const CString program = CAlarmSettingDlg::GetDefaultAlarmPath();
  EXPECT_EQ(program.Find('\\'), -1);
  // The suffix is 36 characters long. The part before it depends on where the program is installed
  // and is left unchecked.
  EXPECT_EQ(program.Right(36), CString("/Theme/Sound/acoustic_inst/alert.wav"));
  SetUsage(2);

  SYSTRADE_SETUP s;
  s.AlertSounds[0].OnOff = 0;
  // Sounds 2 and 3 belong to short selling. They are stored as on, to show that locking their rows
  // neither clears them nor loses the file.
  s.AlertSounds[2].OnOff = 1;
  s.AlertSounds[3].OnOff = 1;
  s.AlertSounds[3].File = "/keep/short.wav";
  // The 0 is the direction without short selling, which locks rows 2 and 3; the browse test passes
  // 2.
  TestAlarm dialog(s, 0, &owner_);
  ASSERT_TRUE(dialog.Create(CAlarmSettingDlg::IDD, &owner_));
  // Ids run by row: checks from 9600, file names from 10665, browse from 10359 and play from
  // 10389. Only the last part of the path is shown, and a row without a file shows the default
  // sound.
  for (int row = 0; row < 3; ++row) EXPECT_EQ(Text(&dialog, 10665 + row), "...\\Alert.wav") << row;
  EXPECT_EQ(Text(&dialog, 10668), "...\\short.wav");
  EXPECT_FALSE(Enabled(&dialog, 10665)) << "row 0 is off";
  EXPECT_TRUE(Enabled(&dialog, 9601));
  for (int id : {9602, 9603, 10667, 10668, 10361, 10362, 10391, 10392}) EXPECT_FALSE(Enabled(&dialog, id)) << id;
  EXPECT_EQ(dialog.IsDlgButtonChecked(9602), BST_CHECKED) << "the stored state stays";
  dialog.CheckDlgButton(9600, BST_CHECKED);
  Click(&dialog, 9600);
  EXPECT_TRUE(Enabled(&dialog, 10665));
  EXPECT_TRUE(Enabled(&dialog, 10359));
  // The click on row 0 makes the dialog set its rows again, which must not unlock the short ones.
  EXPECT_FALSE(Enabled(&dialog, 10391)) << "short rows stay off after a click";
  dialog.ShowWindow(SW_SHOW);
  platform::test::PumpMessages();
  EXPECT_TRUE(platform::test::CaptureWindowToPng(dialog.GetSafeHwnd(), ShotPath("alarm_no_short_selling.png")));
  Click(&dialog, IDOK);
  EXPECT_EQ(dialog.m_SysTradeSetup.AlertSounds[0].OnOff, 1);
  EXPECT_EQ(dialog.m_SysTradeSetup.AlertSounds[2].OnOff, 1) << "disabled rows come back unchanged";
  EXPECT_STREQ(dialog.m_SysTradeSetup.AlertSounds[3].File, "/keep/short.wav");
}

TEST_F(TradePage, AlarmBrowseKeepsTheFolderAndPlayPlaysTheRowsFile) {
  // The process id in the name keeps test runs going on at the same time out of each other's
  // folder.
  const fs::path dir = fs::current_path() / ("alarm_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path wav = dir / "ding.wav";
  {
    // A valid 8-bit mono wave of four samples.
    const unsigned char bytes[] = {'R', 'I', 'F', 'F', 40, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,
                                   1,   0,   1,   0,   0x40, 0x1f, 0, 0, 0x40, 0x1f, 0, 0, 1, 0, 8, 0,
                                   'd', 'a', 't', 'a', 4, 0, 0, 0, 128, 140, 128, 116};
    std::ofstream(wav, std::ios::binary).write(reinterpret_cast<const char*>(bytes), sizeof bytes);
  }
  int plays = 0;
  // Takes the place of the real sound device: play only counts, and playing reports that nothing
  // is running.
  platform::SoundOutput output;
  output.play = [&](const platform::WaveSound&, bool) {
    ++plays;
    return true;
  };
  output.stop = [] {};
  output.playing = [] { return false; };
  platform::SetSoundOutput(output);

  SYSTRADE_SETUP s;
  s.AlertSounds[1].OnOff = 1;
  TestAlarm dialog(s, 2, &owner_);
  ASSERT_TRUE(dialog.Create(CAlarmSettingDlg::IDD, &owner_));
  const std::string start = fs::current_path().string();
  std::string initial;
  dialog.browse = [&](CFileDialog& d) {
    initial = d.m_ofn.lpstrFile;
    ::SetCurrentDirectoryA(dir.string().c_str());  // as a chooser may do
    return IDCANCEL;
  };
  Click(&dialog, 10360);
  // The chooser moved the current directory, and the dialog must put it back even when cancelled,
  // since relative paths depend on it.
  EXPECT_EQ(fs::current_path().string(), start);
  EXPECT_EQ(Text(&dialog, 10666), "...\\Alert.wav") << "a cancelled browse changes nothing";
  EXPECT_NE(initial.find("Alert.wav"), std::string::npos) << "the row's file is offered";

  dialog.browse = [&](CFileDialog& d) {
    ::SetCurrentDirectoryA(dir.string().c_str());
    // A real chooser returns the path in this buffer as well, so the dialog reads it from where it
    // normally would.
    std::strcpy(d.m_ofn.lpstrFile, wav.string().c_str());
    return IDOK;
  };
  Click(&dialog, 10360);
  EXPECT_EQ(fs::current_path().string(), start);
  EXPECT_EQ(Text(&dialog, 10666), "...\\ding.wav");
  EXPECT_STREQ(dialog.m_SysTradeSetup.AlertSounds[1].File, wav.string().c_str());
  // The play button of row 1 starts one sound, from the file just chosen.
  Click(&dialog, 10390);
  EXPECT_EQ(plays, 1);
  dialog.DestroyWindow();
  // The play callback refers to the local counter, so it must be removed before the test returns.
  platform::SetSoundOutput(platform::SoundOutput{});
  std::error_code ignored;
  // The error_code form does not throw, so a folder that cannot be removed does not fail the test.
  fs::remove_all(dir, ignored);
}

// ---- The confirmation ----------------------------------------------------------------

TEST_F(TradePage, ConfirmationByUsageType) {
  AUTOORDER_CONFIRM_INFO info;
  info.Account = "8001 张三";
  info.Name = "螺纹钢2705";
  info.Quantity = "1,000,000";
  info.QuantityMode = 0;
  info.EnterPrice = "限价";
  info.ExitPrice = "市价";
  info.Parent = &owner_;
  std::error_code ignored;
  // The path used is the constant without its first two characters. A file left by an earlier run
  // would let the first block pass the agreement check, so it is removed.
  fs::remove(CAutoOrderConfirm::kAgreementFile + 2, ignored);

  // Usage type 1 without the agreement: refused at creation, after the message.
  SetUsage(1);
  {
    CAutoOrderConfirm dialog(info);
    // No driver is armed: creation itself fails, so DoModal returns without waiting for anyone.
    EXPECT_NE(dialog.DoModal(), IDOK);
    EXPECT_EQ(frame_->texts, std::vector<std::string>{legacykit::LoadResString(62660).GetString()});
  }

  // Usage type 2: the account line, no agreement.
  SetUsage(2);
  // Keeps the size of the dialog with the account line, as the measure for the taller one below.
  CRect withAccount;
  {
    CAutoOrderConfirm dialog(info);
    ASSERT_TRUE(dialog.Create(CAutoOrderConfirm::IDD, &owner_));
    EXPECT_TRUE(Visible(&dialog, 11071));
    EXPECT_EQ(Text(&dialog, 11071), "8001 张三");
    EXPECT_EQ(Text(&dialog, 10249), legacykit::ExtractSubString(62659, 1).GetString());
    // The agreement's text control is created only when an agreement is shown, so here it is
    // absent rather than hidden.
    EXPECT_EQ(dialog.GetDlgItem(5000), nullptr);
    dialog.GetWindowRect(&withAccount);
    dialog.ShowWindow(SW_SHOW);
    platform::test::PumpMessages();
    EXPECT_TRUE(platform::test::CaptureWindowToPng(dialog.GetSafeHwnd(), ShotPath("autoorder_confirm.png")));
    dialog.DestroyWindow();
  }

  // Usage type 1 with the agreement: no account line, the text below, 300 pixels taller.
  std::ofstream(CAutoOrderConfirm::kAgreementFile + 2) << "第一条 自动下单由用户负责.\n第二条 系统故障时停止.\n\n  \n";
  SetUsage(1);
  {
    CAutoOrderConfirm dialog(info);
    ASSERT_TRUE(dialog.Create(CAutoOrderConfirm::IDD, &owner_));
    EXPECT_FALSE(Visible(&dialog, 11071));
    CWnd* text = dialog.GetDlgItem(5000);
    ASSERT_NE(text, nullptr);
    CString agreement;
    text->GetWindowText(agreement);
    // Line ends become CR LF, which a multi-line edit control needs to break lines, and the blank
    // lines at the end of the file are dropped.
    EXPECT_STREQ(agreement, "第一条 自动下单由用户负责.\r\n第二条 系统故障时停止.");
    CRect r;
    dialog.GetWindowRect(&r);
    // The hidden account line takes 20 pixels away and the agreement adds 300, a net 280 over the
    // other dialog.
    EXPECT_EQ(r.Height(), withAccount.Height() - 20 + 300);
    dialog.ShowWindow(SW_SHOW);
    platform::test::PumpMessages();
    EXPECT_TRUE(platform::test::CaptureWindowToPng(dialog.GetSafeHwnd(), ShotPath("autoorder_confirm_agreement.png")));
    dialog.DestroyWindow();
  }
  // Removed again, because the file's presence alone changes how later dialogs of usage type 1
  // behave.
  fs::remove(CAutoOrderConfirm::kAgreementFile + 2, ignored);
}

}  // namespace
}  // namespace enginetest
