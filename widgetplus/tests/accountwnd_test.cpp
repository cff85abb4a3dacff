// The account and password window: default account, request flows and main-frame
// messages, with a recording owner.
#include <memory>
#include <string>
#include <vector>

#include "mainframe_fixture.h"

namespace {

using wptest::CTestMainFrame;

// The meaning of the two strings depends on kind: broker and user for 1, account and password for
// 0. The defaulted comparison lets a test check a whole request at once.
struct Request {
  std::string first, second;
  int kind;
  bool operator==(const Request&) const = default;
};

// Stands in for the window's owner and keeps requests and messages in the order they arrive. The
// other two callbacks answer 0 and leave no trace, so these tests cannot see them.
class RecordingOwner : public CIFAccountWndMan {
 public:
  std::vector<Request> requests;
  std::vector<std::string> messages;
  int RequestAccountInfo(CString a, CString b, int kind) override {
    requests.push_back({(LPCSTR)a, (LPCSTR)b, kind});
    return 1;
  }
  int SelChangeAccCombo(CString) override { return 0; }
  void SetMessageInfo(CString text) override { messages.push_back((LPCSTR)text); }
  int EnChangeEditPW(CString) override { return 0; }
};

class AccWndTest : public wptest::WpTest {
 protected:
  void SetUp() override {
    WpTest::SetUp();
    // Only 1002 and 1003 reach the list, so combo index 0 is 1002 and index 1 is 1003.
    MainFrame().accounts = {
        CTestMainFrame::Account('3', "1001", "Zhang San", "", "8888"),
        CTestMainFrame::Account('3', "1002", "Li Si", "pw2", "8888"),
        CTestMainFrame::Account('3', "1003", "Wang Wu", "pw3", "9999"),
    };
  }
  void TearDown() override {
    // A test may have destroyed the window itself, hence the handle check. The object is released
    // here, while owner_, whose address it was given, still exists.
    if (wnd_ && wnd_->GetSafeHwnd()) wnd_->DestroyWindow();
    wnd_.reset();
    WpTest::TearDown();
  }
  CAccNoPassWnd& Make(unsigned buttonMode, int showCaption = 1, int showPassword = 1, int shortCaption = 1) {
    wnd_ = std::make_unique<CAccNoPassWnd>();
    // Both mode calls come before CreateAccWnd, which builds the child controls by them: with
    // showPassword 0 there is no password edit, and with that and button mode 0 no button.
    wnd_->SetMode(KEJA_KIND_3, buttonMode, 1, 1);
    wnd_->SetHiddenMode(showCaption, showPassword, shortCaption);
    EXPECT_TRUE(wnd_->CreateAccWnd(WS_CHILD | WS_VISIBLE, CRect(10, 10, 400, 34), Host(), &owner_, 500));
    Pump();
    return *wnd_;
  }
  CEdit* Password() { return wnd_->GetEditPassWnd(); }
  // Clicks a combo item as the user would: the selection and its notification.
  void Choose(int index) {
    wnd_->GetAccCombo()->SetCurSel(index);
    // Windows sends no CBN_SELCHANGE when a program calls SetCurSel, so the notification is sent
    // by hand.
    wnd_->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ACCWND_COMBO, CBN_SELCHANGE), (LPARAM)wnd_->GetAccCombo()->GetSafeHwnd());
  }
  std::unique_ptr<CAccNoPassWnd> wnd_;
  RecordingOwner owner_;
};

TEST_F(AccWndTest, CaptionOnlyModeListsAccountsWithoutPasswordEdit) {
  CAccNoPassWnd& w = Make(0, 1, 0, 1);
  CString caption;
  w.GetDlgItem(IDC_ACCWND_CAPTION)->GetWindowText(caption);
  EXPECT_EQ(caption, CString("账号"));
  EXPECT_EQ(w.GetEditPassWnd(), nullptr);
  EXPECT_EQ(w.GetDlgItem(IDC_ACCWND_BUTTON), nullptr);
  EXPECT_EQ(w.GetAccCount(), 2);  // the account without a password is not listed
  // The strings start out filled, so that an output left untouched would show up in the checks.
  CString account("x"), password("y");
  EXPECT_EQ(w.GetAccNoPass(account, password), 1);
  EXPECT_EQ(account, "1002");  // the main frame's default account
  EXPECT_EQ(password, "");
  CString name;
  w.GetDlgItem(IDC_ACCWND_NAME)->GetWindowText(name);
  EXPECT_EQ(name, "Li Si");
  ASSERT_FALSE(MainFrame().orderWindows.empty());
  EXPECT_EQ(MainFrame().orderWindows.back(), std::make_pair((WPARAM)1, w.GetSafeHwnd()));
  // The handle is kept because GetSafeHwnd gives null once the window is destroyed. The main frame
  // notes 1 with the handle on creation and 2 on destruction.
  HWND h = w.GetSafeHwnd();
  w.DestroyWindow();
  EXPECT_EQ(MainFrame().orderWindows.back(), std::make_pair((WPARAM)2, h));
}

TEST_F(AccWndTest, DefaultAccountTakesStoredPasswordAndBrokerFromRecord) {
  CAccNoPassWnd& w = Make(2);
  CString account, password, broker, user;
  w.GetAccNoPass(account, password);
  EXPECT_EQ(account, "1002");
  EXPECT_EQ(password, "pw2");  // asked of the main frame, not kept in the combo
  EXPECT_EQ(w.IsConfirmPassword(), 1);
  w.GetBrokerIDUserID(broker, user);
  EXPECT_EQ(broker, "8888");
  EXPECT_EQ(user, "1002");
}

TEST_F(AccWndTest, ButtonAndEnterRequestWithPasswordOrAskForOne) {
  CAccNoPassWnd& w = Make(2);
  // The record of 1003 has the password "pw3", yet the edit is empty after the choice. Only the
  // default account gets its stored password filled in.
  Choose(1);  // 1003: a list choice reports broker and user
  ASSERT_EQ(owner_.requests.size(), 1u);
  EXPECT_EQ(owner_.requests[0], (Request{"9999", "1003", 1}));
  CString pw;
  Password()->GetWindowText(pw);
  EXPECT_EQ(pw, "");

  // With an empty edit the click yields one message and moves the focus to the edit, and the
  // request count stays at 1.
  w.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ACCWND_BUTTON, BN_CLICKED), 0);
  ASSERT_EQ(owner_.messages.size(), 1u);
  EXPECT_EQ(owner_.messages[0], std::string("请输入密码."));
  EXPECT_EQ(::GetFocus(), Password()->GetSafeHwnd());
  EXPECT_EQ(owner_.requests.size(), 1u);

  Type(Password(), "abc");
  w.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ACCWND_BUTTON, BN_CLICKED), 0);
  ASSERT_EQ(owner_.requests.size(), 2u);
  EXPECT_EQ(owner_.requests[1], (Request{"1003", "abc", 0}));  // a short account number is a real one

  Password()->SetFocus();
  // SendMessage goes past the message loop, where PreTranslateMessage normally runs, so the Enter
  // key is passed to it directly.
  MSG msg{Password()->GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0};
  static_cast<CWnd&>(w).PreTranslateMessage(&msg);
  ASSERT_EQ(owner_.requests.size(), 3u);
  EXPECT_EQ(owner_.requests[2], (Request{"1003", "abc", 0}));
}

TEST_F(AccWndTest, ConfirmButtonModeNeverRequestsFromButton) {
  CAccNoPassWnd& w = Make(1);
  Choose(1);
  // Drops whatever the list choice reported, so the last check sees the click alone.
  owner_.requests.clear();
  Type(Password(), "abc");
  w.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ACCWND_BUTTON, BN_CLICKED), 0);
  EXPECT_TRUE(owner_.requests.empty());
}

TEST_F(AccWndTest, BrokerUserChangeSelectsAndNotifiesOnlyOnChange) {
  CAccNoPassWnd& w = Make(2);
  // 1002 with broker 8888 is already the current account: the call succeeds and the owner hears
  // nothing.
  EXPECT_EQ(w.ChangeBrokerIDUserID("8888", "1002", 1), 1);
  EXPECT_TRUE(owner_.requests.empty());
  EXPECT_EQ(w.ChangeBrokerIDUserID(" 9999", "1003 ", 1), 1);
  ASSERT_EQ(owner_.requests.size(), 1u);
  EXPECT_EQ(owner_.requests[0], (Request{"9999", "1003", 1}));
  // No account has broker 7777, so the call returns 0 and the selection stays on 1003.
  EXPECT_EQ(w.ChangeBrokerIDUserID("7777", "1002", 1), 0);
  CString account, password;
  w.GetAccNoPass(account, password);
  EXPECT_EQ(account, "1003");
}

TEST_F(AccWndTest, MainFrameMessages) {
  CAccNoPassWnd& w = Make(2);
  // Moves off the default account 1002. Otherwise a reload that fell back to the default would
  // look the same as one that kept the selection.
  w.ChangeBrokerIDUserID("9999", "1003", 0);
  // The new first row pushes 1003 from index 1 to index 2, so the reload has to find the selection
  // again by number and not by position.
  MainFrame().accounts.insert(MainFrame().accounts.begin(), CTestMainFrame::Account('3', "0999", "New", "p"));
  EXPECT_EQ(w.SendMessage(WM_TIV_ACCOUNTS_RELOADED, 0, 0), 0);
  CString account, password;
  w.GetAccNoPass(account, password);
  EXPECT_EQ(account, "1003");
  EXPECT_EQ(w.GetAccCount(), 3);

  EXPECT_EQ(w.SendMessage(WM_TIV_RESIZE_OWN_LAYOUT, 0, 0), 1);
  // The message carries the length in wParam and the data in lParam. A length of 28 or a null
  // pointer is answered with 0, and 29 bytes with 1.
  char data[29] = {};
  EXPECT_EQ(w.SendMessage(WM_TIV_CTI_ACCOUNT_INFO, 28, (LPARAM)data), 0);
  EXPECT_EQ(w.SendMessage(WM_TIV_CTI_ACCOUNT_INFO, 29, (LPARAM)data), 1);
  EXPECT_EQ(w.SendMessage(WM_TIV_CTI_ACCOUNT_INFO, 29, 0), 0);
  EXPECT_EQ(w.SendMessage(WM_TIV_SKIN_CHANGED, 0, 0), 1);
}

TEST_F(AccWndTest, UnchangedModeKeepsConfirmationChangedModeClearsIt) {
  CAccNoPassWnd& w = Make(2);
  ASSERT_EQ(w.IsConfirmPassword(), 1);
  // These are the values Make gave to SetMode, so nothing is reset and the confirmation survives.
  w.ChangeAccComboMode(KEJA_KIND_3, 1, 1);
  EXPECT_EQ(w.IsConfirmPassword(), 1);
  // Turns 1002 into the one account of kind '1', so the new mode lists it alone.
  MainFrame().accounts[1].cKind = '1';
  w.ChangeAccComboMode(KEJA_KIND_1, 1, 1);
  EXPECT_EQ(w.GetAccCount(), 1);
  CString account, password;
  w.GetAccNoPass(account, password);
  EXPECT_EQ(account, "1002");

  w.RemoveAllAccInfo();
  EXPECT_EQ(w.GetAccCount(), 0);
  EXPECT_EQ(w.IsConfirmPassword(), 0);
  EXPECT_FALSE(w.IsWindowEnabled());
}

// For people to look at, compared with nothing: scripts/pictures writes it.
TEST_F(AccWndTest, DISABLED_PictureOfTheAccountAndPasswordWindow) {
  Make(2, 1, 1, 0);
  Shot(Host(), "account_password_window");
}

}  // namespace
