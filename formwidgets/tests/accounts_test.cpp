// The account number window and the password window against a stand-in main frame that
// answers the account questions as the terminal does: default account, held passwords,
// selection and change reports, the total account list, reloads, focus, the name tooltip,
// the password modes, the check order and pushed account records.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "basekit/kitdata.h"
#include "basekit/passwordstore.h"
#include "dock.h"
#include "formwidgets/accounts.h"
#include "gateway/orderrecords.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "standin_frame.h"

namespace accounts_test {

// The terminal's answers about accounts, and what the windows sent it.
struct AccountRecords {
  // The table answer points straight into this vector, so a pointer handed out earlier is stale
  // once an account is added.
  std::vector<KEJA_DETAIL> accounts;
  std::map<std::string, std::string> held;  // the passwords the terminal holds, by account
  BOOL simulation = FALSE;
  char connectMode = 'N';
  char login[64] = {};
  struct Request {
    int tr;
    std::string input;
    HWND from;
  };
  std::vector<Request> requests;
  // One check order, copied out of the sender's frame while the message is being handled. The
  // strings keep their full field width, so padding can be compared.
  struct Order {
    int kind, seq, screenTr, screenNo;
    char confirm;
    std::string account, password;
    HWND owner;
  };
  std::vector<Order> orders;
  // What the frame returns for an order; the tests use 0 for a refused order and 3 for an accepted
  // one.
  LRESULT orderAnswer = 3;
  // Every registration message in the order it came: the code from wParam, 1 on registering and 2
  // on leaving, with the window's handle.
  std::vector<std::pair<WPARAM, HWND>> orderWindows;

  // Builds a listed account with a held password. Number and name are blank-filled, not
  // zero-terminated, and must fit their fields, since their lengths are not checked here.
  void Add(char kind, const char* number, const char* name, const char* password) {
    KEJA_DETAIL d;
    d.Init();
    d.cKind = kind;
    std::memset(d.szAccNo, ' ', sizeof(d.szAccNo));
    std::memcpy(d.szAccNo, number, std::strlen(number));
    std::memset(d.szAccName, ' ', sizeof(d.szAccName));
    std::memcpy(d.szAccName, name, std::strlen(name));
    accounts.push_back(d);
    Hold(number, password);
  }
  // The terminal keeps passwords in the password store; the combo lists only such accounts.
  void Hold(const std::string& number, const std::string& password) {
    // Written in two places: the map answers the password question, while the store decides
    // whether an account is listed.
    held[number] = password;
    passwordstore::Set(passwordstore::AccountName(number.c_str()), password.c_str(), password.size());
  }
  // 1533 answers nothing for the account; it stays listed.
  void Forget(const std::string& number) { held[number].clear(); }

  // The handlers hold a pointer to this object, so it must live as long as the frame can be asked.
  void AnswerOn(testframe::CStandInMainFrame& frame) {
    std::memset(login, ' ', sizeof(login));
    std::memcpy(login, "demo01", 6);
    frame.Answer(WM_TIV_GET_ACCOUNT_TABLE, [this](WPARAM, LPARAM) -> LRESULT {
      // Rebuilt at each question, because the vector may have grown and moved. It is a member
      // because the caller reads it after the handler has returned.
      table_ = {static_cast<int>(accounts.size()), accounts.empty() ? nullptr : accounts.data()};
      return reinterpret_cast<LRESULT>(&table_);
    });
    frame.Answer(WM_TIV_GET_ACCOUNT_PASSWORD, [this](WPARAM wParam, LPARAM lParam) -> LRESULT {
      // The account arrives as zero-terminated text and must equal the map key exactly. For an
      // unknown one the buffer is left untouched.
      auto it = held.find(reinterpret_cast<const char*>(lParam));
      if (it == held.end()) return 0;
      // 41 bytes take a password of up to 40 characters and its terminating zero.
      std::memset(reinterpret_cast<char*>(wParam), 0, 41);
      std::memcpy(reinterpret_cast<char*>(wParam), it->second.data(), it->second.size());
      // Success is any nonzero value; here it is the password's first character, 'p' for
      // "pw-demo01".
      return it->second.empty() ? 0 : it->second[0];
    });
    // Gives the default account: the first whose kind is in the mask and which has an entry in the
    // store. If none qualifies the buffer stays as the caller left it.
    frame.Answer(WM_TIV_GET_ACCOUNT_INFO, [this](WPARAM wParam, LPARAM lParam) -> LRESULT {
      char* buffer = reinterpret_cast<char*>(lParam);
      for (const KEJA_DETAIL& d : accounts) {
        const std::string number = KejaField(d.szAccNo, 15).GetString();
        if ((KejaKindBit(d.cKind) & wParam) == 0 || !passwordstore::Has(passwordstore::AccountName(d.szAccNo)))
          continue;
        // The number is written blank-padded to 15 characters, with no terminating zero.
        std::memset(buffer, ' ', 15);
        std::memcpy(buffer, number.data(), number.size());
        break;
      }
      return 0;
    });
    frame.Answer(WM_TIV_IS_SIMULATION, [this](WPARAM, LPARAM) -> LRESULT { return simulation; });
    frame.Answer(WM_TIV_GET_CONNECT_MODE, [this](WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(&connectMode); });
    frame.Answer(WM_TIV_GET_SESSION_INFO, [this](WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(login); });
    frame.Answer(WM_TIV_REQUEST_DATA, [this](WPARAM wParam, LPARAM lParam) -> LRESULT {
      const auto* request = reinterpret_cast<const DATA_REQRECORD*>(lParam);
      // Takes 18 bytes, the whole input of the total-list request: one character, 15 for the login
      // and two more. A shorter input must not be sent here.
      requests.push_back({request->hdr.nTrCode, std::string(static_cast<const char*>(request->pInData), 18),
                          reinterpret_cast<HWND>(wParam)});
      return 1;
    });
    frame.Answer(WM_TIV_SEND_INTEGRATION_ORDER, [this](WPARAM, LPARAM lParam) -> LRESULT {
      const auto* f = reinterpret_cast<const ORDER_COMMONFRAME*>(lParam);
      orders.push_back({f->nOrderKind, f->nOrderSeqNo, f->nScreenTrNo, f->nScreenNo, f->cConfirmMode,
                        std::string(f->szAccountNo, 15), std::string(f->szPassword, 40),
                        gateway::IntToHandle(f->nReqWnd)});
      // The order is recorded before the answer is given, so refused orders are counted in the
      // list too.
      return orderAnswer;
    });
    frame.Answer(WM_TIV_REGISTER_ORDER_WINDOW, [this](WPARAM wParam, LPARAM lParam) -> LRESULT {
      // Keeps the handle instead of the window pointer, since tests compare entries after the
      // window objects may have gone.
      orderWindows.emplace_back(wParam, reinterpret_cast<CWnd*>(lParam)->GetSafeHwnd());
      return 0;
    });
  }

 private:
  KEJA_TABLE table_{};
};

using CMainFrame = testframe::CStandInMainFrameWith<AccountRecords>;

// Collects what the account window reports, in order. An empty list after an action therefore
// shows that nothing was reported.
class CRecordingAccFacade : public CWrappingScriptAccWnd {
 public:
  std::vector<std::string> changes;
  int edits = 0;
  int OnAccComboChanged(const char* lpszAccount) override {
    changes.emplace_back(lpszAccount);
    return 1;
  }
  void OnAccEditChanged() override { ++edits; }
};

// Collects the password window's reports: the text at each edit change, the messages of checks,
// and counts of confirm clicks and Enter keys.
class CRecordingPassFacade : public CWrappingScriptPassWnd {
 public:
  std::vector<std::string> edits, verified;
  int clicks = 0, enters = 0;
  int OnPassEditChanged(const char* lpszText) override {
    edits.emplace_back(lpszText);
    return 1;
  }
  void OnVerifyPassWord(CString strMessage) override { verified.emplace_back(strMessage.GetString()); }
  void OnBtnClick() override { ++clicks; }
  void OnEnterKey() override { ++enters; }
};

class TestApp : public CWinApp {
 public:
  TestApp() : CWinApp("FormwidgetsAccountsTest") {}
};

constexpr UINT kKind3 = 0x20000;  // the kind of the demo accounts

class AccountsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A function static runs its initialiser once, so the application and the font are set up by
    // the first test and shared by the rest.
    static bool ready = [] {
      if (!AfxGetApp()) {
        new TestApp;
        AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
        AfxGetApp()->InitApplication();
      }
      ::InitCommonControls();
      TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
      if (data.fontNormal.GetSafeHandle() == nullptr)
        data.fontNormal.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Sans");
      return true;
    }();
    (void)ready;
    platform::test::ConfigureDisplay(platform::test::DisplayLayout{});
    // The store outlives a single test, so it is emptied before and after each one; a leftover
    // entry would change which accounts are listed.
    passwordstore::Clear();
    previousResources_ = AfxGetResourceHandle();
    // The string texts come from this library, so it must be the resource handle before any of the
    // windows load one.
    bundle_ = ::LoadLibrary("termres.dll");
    ASSERT_NE(bundle_, nullptr);
    AfxSetResourceHandle(bundle_);
    frame_ = new CMainFrame;
    frame_->Create(nullptr, "main", WS_OVERLAPPEDWINDOW);
    previousMain_ = AfxGetApp()->m_pMainWnd;
    AfxGetApp()->m_pMainWnd = frame_;
    // Two accounts of kind 3 and one of kind 1: with the mask kKind3 the combo should hold two,
    // and "other01" shows that the filter works.
    frame_->Add('3', "demo01", "Demo one", "pw-demo01");
    frame_->Add('3', "demo02", "Demo two", "pw-demo02");
    frame_->Add('1', "other01", "Other kind", "pw-other");
    screen_.CreateEx(0, AfxRegisterWndClass(0), "screen", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 20, 20, 400,
                     120, nullptr, nullptr);
    // The tests read status bar texts from this window.
    frame_->ownerScreen = &screen_;
  }
  void TearDown() override {
    passFacade_.DestroyPassWnd();
    accFacade_.DestroyAccNoWnd();
    // One test destroys the screen itself, hence the check.
    if (screen_.GetSafeHwnd() != nullptr) screen_.DestroyWindow();
    AfxGetApp()->m_pMainWnd = previousMain_;
    frame_->DestroyWindow();
    // Lets messages still queued be handled before the resource library goes.
    Pump();
    // The handle is put back before the library is freed, so it never refers to an unloaded one.
    AfxSetResourceHandle(previousResources_);
    ::FreeLibrary(bundle_);
    passwordstore::Clear();
  }
  // Runs the queue until it is empty and then returns, in place of the application's message loop.
  static void Pump() {
    MSG m;
    while (::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
      // Gives windows the first look at a message, as the MFC loop does. Keys handled in
      // PreTranslateMessage would otherwise go straight to the focused control.
      if (CWnd::WalkPreTranslateTree(nullptr, &m)) continue;
      ::TranslateMessage(&m);
      ::DispatchMessage(&m);
    }
  }
  // The password window first, then the account window linked to it, as the runtime does.
  void MakePair(int nMode, UINT nMask = kKind3, int nNameLabel = 1) {
    ASSERT_TRUE(passFacade_.LoadPassWnd(WS_CHILD | WS_VISIBLE, CRect(200, 10, 300, 34), &screen_, &passFacade_, 2,
                                        nMode));
    ASSERT_TRUE(accFacade_.LoadAccWnd(WS_CHILD | WS_VISIBLE, CRect(10, 10, 190, 34), &screen_, &accFacade_,
                                      &passFacade_, 1, nMask, 1, 0, nNameLabel));
    Pump();
  }
  CScriptAccNoWnd* Acc() { return accFacade_.GetAccWnd(); }
  CScriptPassWnd* Pass() { return passFacade_.GetPassWindow(); }
  // What stands in the edit, confirmed or not. The facade's RecvGetPass differs: in commit mode it
  // gives nothing until the password is confirmed.
  std::string Typed() { return Pass()->GetPass().GetString(); }
  // Typing goes through injected input to whichever window has the focus. The first Pump lets the
  // focus settle, the second delivers the characters.
  void Type(const std::string& text) {
    Pass()->GetEdit()->SetFocus();
    Pump();
    platform::test::InjectText(text);
    Pump();
  }
  // For blank-filled fields: "demo01" at width 15 gets nine blanks. A longer text would be cut to
  // the width.
  static std::string Padded(const char* text, size_t width) {
    std::string s(text);
    s.resize(width, ' ');
    return s;
  }
  // The same with zero bytes, which is how the password field of an order is filled.
  static std::string Zeroed(const char* text, size_t width) {
    std::string s(text);
    s.resize(width, '\0');
    return s;
  }

  // Made anew in SetUp for each test and destroyed in TearDown, so changes to its records don't
  // reach the next test.
  CMainFrame* frame_ = nullptr;
  CWnd* previousMain_ = nullptr;
  HINSTANCE previousResources_ = nullptr;
  HINSTANCE bundle_ = nullptr;
  CScreenBase screen_;
  CRecordingAccFacade accFacade_;
  CRecordingPassFacade passFacade_;
};

TEST_F(AccountsTest, ThePairStartsWithTheDefaultAccountAndItsHeldPasswordUnreported) {
  MakePair(0);
  CString account;
  EXPECT_TRUE(accFacade_.RecvGetAccNo(account));
  EXPECT_EQ(account, "demo01");
  EXPECT_EQ(accFacade_.RecvGetAccCount(), 2) << "kind 3 only";
  EXPECT_EQ(accFacade_.RecvGetCurrentAccKind(), "3");
  // The mode is the kind mask the window was loaded with, not an index.
  EXPECT_EQ(accFacade_.RecvGetCurrentComboMode(), static_cast<long>(kKind3));
  EXPECT_EQ(accFacade_.GetCurrentAccName(), "Demo one");
  CString label;
  Acc()->GetNameLabel()->GetWindowText(label);
  EXPECT_EQ(label, "Demo one");
  // Plain mode: the held password fills the masked edit and counts as confirmed.
  EXPECT_EQ(Typed(), "pw-demo01");
  EXPECT_TRUE(Pass()->GetEdit()->GetStyle() & ES_PASSWORD);
  EXPECT_EQ(passFacade_.GetIsConfirmPass(), 1);
  EXPECT_EQ(passFacade_.RecvGetPass(), "pw-demo01");
  EXPECT_TRUE(accFacade_.changes.empty()) << "the default account is not reported";
  // Both registered as order windows (the account window; the password window only in
  // staff mode).
  ASSERT_EQ(frame_->orderWindows.size(), 1u);
  EXPECT_EQ(frame_->orderWindows[0], std::make_pair(WPARAM(1), Acc()->GetSafeHwnd()));
}

TEST_F(AccountsTest, SettingAnAccountReportsOnlyARealChangeAndNeverThePassword) {
  MakePair(0);
  // The rows share one pair and run in order. "demo01" is selected at the start, and the two
  // refused rows must leave it so, which makes the last row a real change.
  struct Case {
    const char* account;
    int result;
    std::vector<std::string> reported;
  } cases[] = {
      {"demo01", 1, {}},          // already selected
      {"nosuch", 0, {}},          // not listed
      {"other01", 0, {}},         // another kind: not in the combo
      {"demo02", 1, {"demo02"}},  // once, with the number
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.account);
    accFacade_.changes.clear();
    EXPECT_EQ(accFacade_.SendSetAccNo(c.account), c.result);
    EXPECT_EQ(accFacade_.changes, c.reported);
  }
  EXPECT_EQ(Typed(), "pw-demo02") << "the held password follows the account";
  EXPECT_EQ(accFacade_.GetCurrentAccName(), "Demo two");
}

TEST_F(AccountsTest, AnAccountWithoutHeldPasswordEmptiesAndEnablesTheEdit) {
  MakePair(1);
  // Done after the pair is made, so the default account still starts confirmed. The empty password
  // is met only when "demo02" is selected.
  frame_->Forget("demo02");
  EXPECT_EQ(passFacade_.GetIsConfirmPass(), 1);
  EXPECT_FALSE(Pass()->GetEdit()->IsWindowEnabled()) << "a held password in commit mode is locked";
  EXPECT_FALSE(Pass()->GetConfirmButton()->IsWindowEnabled());
  EXPECT_EQ(accFacade_.SendSetAccNo("demo02"), 1);
  EXPECT_EQ(Typed(), "");
  EXPECT_TRUE(Pass()->GetEdit()->IsWindowEnabled());
  EXPECT_EQ(passFacade_.GetIsConfirmPass(), 0);
  // Typed but not confirmed: commit mode gives nothing.
  Type("secret");
  EXPECT_EQ(Typed(), "secret");
  EXPECT_EQ(passFacade_.RecvGetPass(), "");
  ASSERT_FALSE(passFacade_.edits.empty());
  EXPECT_EQ(passFacade_.edits.back(), "secret");

  // The same by the user's selection, which is reported with the number.
  auto choose = [this](int index) {
    // SetCurSel sends no notification of its own, so the message the combo would send after a
    // user's choice is sent by hand.
    Acc()->GetCombo()->SetCurSel(index);
    Acc()->SendMessage(WM_COMMAND, MAKEWPARAM(CScriptAccNoWnd::kComboID, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(Acc()->GetCombo()->GetSafeHwnd()));
  };
  // Drops the report of the earlier SendSetAccNo, so only the two choices below are compared.
  accFacade_.changes.clear();
  choose(0);
  EXPECT_EQ(Typed(), "pw-demo01");
  EXPECT_FALSE(Pass()->GetEdit()->IsWindowEnabled());
  choose(1);
  EXPECT_EQ(Typed(), "");
  EXPECT_TRUE(Pass()->GetEdit()->IsWindowEnabled());
  EXPECT_EQ(accFacade_.changes, (std::vector<std::string>{"demo01", "demo02"}));
}

TEST_F(AccountsTest, AnEmptyKindMaskListsNothingAndDisablesThePair) {
  // A mask of 0 matches no kind, so the frame names no default account either.
  MakePair(0, 0);
  EXPECT_EQ(accFacade_.RecvGetAccCount(), 0);
  EXPECT_FALSE(Acc()->GetCombo()->IsWindowEnabled());
  EXPECT_FALSE(Pass()->GetEdit()->IsWindowEnabled());
  // Starts with text in it, so the check shows that the call empties the string as well as
  // returning true.
  CString account = "x";
  EXPECT_TRUE(accFacade_.RecvGetAccNo(account));
  EXPECT_EQ(account, "");
  EXPECT_TRUE(frame_->requests.empty()) << "no total-list request without the sign bit";
}

TEST_F(AccountsTest, TheSignBitAsksForTheTotalListUnlessTheConnectModeIsY) {
  MakePair(0, kKind3 | KEJA_KIND_9);
  ASSERT_EQ(frame_->requests.size(), 1u);
  EXPECT_EQ(frame_->requests[0].tr, 4526);
  // 1 + 15 + 2 = 18 characters, with the login padded by blanks.
  EXPECT_EQ(frame_->requests[0].input, "4" + Padded("demo01", 15) + "  ");
  EXPECT_EQ(frame_->requests[0].from, Acc()->GetSafeHwnd());

  // A reply with no entries re-applies the current selection, which is reported.
  std::string reply(sizeof(DATA_RCVHEADER), '\0');
  // Valid only until the string grows: the append below may move the buffer. The failing case
  // further down therefore takes the address again.
  auto* head = reinterpret_cast<DATA_RCVHEADER*>(reply.data());
  head->nTrCode = 4526;
  // The body has the request's layout, with "00" at the end as the number of entries.
  reply += "4" + Padded("demo01", 15) + "00";
  accFacade_.changes.clear();
  // wParam carries the length of the body alone, so the header's size is taken off.
  EXPECT_EQ(Acc()->SendMessage(WM_TIV_RCV_DATA, reply.size() - sizeof(DATA_RCVHEADER),
                               reinterpret_cast<LPARAM>(reply.data())),
            1);
  EXPECT_EQ(accFacade_.changes, std::vector<std::string>{"demo01"});
  // A failed reply only clears the name.
  reinterpret_cast<DATA_RCVHEADER*>(reply.data())->nResult = 7;
  accFacade_.changes.clear();
  EXPECT_EQ(Acc()->SendMessage(WM_TIV_RCV_DATA, 18, reinterpret_cast<LPARAM>(reply.data())), 0);
  EXPECT_TRUE(accFacade_.changes.empty());

  // The connect mode matters when the account window is loaded, so the pair is destroyed and built
  // again after the change to 'Y'.
  accFacade_.DestroyAccNoWnd();
  passFacade_.DestroyPassWnd();
  frame_->requests.clear();
  frame_->connectMode = 'Y';
  MakePair(0, kKind3 | KEJA_KIND_9);
  EXPECT_TRUE(frame_->requests.empty());
}

TEST_F(AccountsTest, AReloadPicksUpAPasswordTheTerminalNowHolds) {
  // Forgotten before the pair exists, so it starts with an empty, unconfirmed edit, unlike the
  // tests that forget an account later.
  frame_->Forget("demo01");
  MakePair(1);
  EXPECT_EQ(Typed(), "");
  EXPECT_EQ(passFacade_.GetIsConfirmPass(), 0);
  // Changes only what the terminal would answer; the windows learn of it through the reload
  // message sent next.
  frame_->Hold("demo01", "pw-demo01");
  accFacade_.changes.clear();
  Acc()->SendMessage(WM_TIV_ACCOUNTS_RELOADED);
  EXPECT_EQ(Typed(), "pw-demo01");
  EXPECT_EQ(passFacade_.GetIsConfirmPass(), 1) << "a held password confirms in commit mode";
  EXPECT_EQ(passFacade_.RecvGetPass(), "pw-demo01");
  // The reload empties the combo, so selecting the account again is a change.
  EXPECT_EQ(accFacade_.changes, std::vector<std::string>{"demo01"});
}

TEST_F(AccountsTest, TabOnTheComboMovesToThePasswordWithItsTextSelected) {
  // Without a held password the edit is unconfirmed, which the last check needs: only then does
  // the account window pass its focus on.
  frame_->Forget("demo01");
  MakePair(0);
  Pass()->GetEdit()->SetWindowText("abc");
  Acc()->GetCombo()->SetFocus();
  Pump();
  platform::test::InjectKeyPress(VK_TAB);
  Pump();
  EXPECT_EQ(::GetFocus(), Pass()->GetEdit()->GetSafeHwnd());
  int start = -1, end = -1;
  // Start 0 and end 3 are the whole of "abc". The starting values of -1 make an unfilled answer
  // fail.
  Pass()->GetEdit()->GetSel(start, end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 3);
  // The focus given to the account window passes to an unconfirmed password.
  Acc()->GetCombo()->SetFocus();
  Acc()->SetFocus();
  EXPECT_EQ(::GetFocus(), Pass()->GetEdit()->GetSafeHwnd());
}

TEST_F(AccountsTest, TheNameTooltipShowsTheLabelsText) {
  MakePair(0);
  // Builds the message a tooltip control sends when it needs its text. The sender must be the
  // window's own tooltip.
  NMTTDISPINFOA info{};
  info.hdr.hwndFrom = Acc()->GetToolTip()->GetSafeHwnd();
  info.hdr.code = TTN_NEEDTEXTA;
  Acc()->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_STREQ(info.lpszText, "Demo one");
}

TEST_F(AccountsTest, PlainModeTypingClearsTheConfirmation) {
  MakePair(0);
  EXPECT_EQ(passFacade_.GetIsConfirmPass(), 1);
  Type("x");
  EXPECT_EQ(passFacade_.GetIsConfirmPass(), 0);
  EXPECT_EQ(passFacade_.RecvGetPass(), Pass()->GetPass()) << "plain mode gives whatever is typed";
  // The nine characters of "pw-demo01" and the typed one make ten, so typing adds to the held
  // password and doesn't replace it. Where the character lands is left open.
  EXPECT_EQ(Typed().size(), 10u);
}

TEST_F(AccountsTest, StaffModeUsesPlainModeAndCountsAnyTextAsConfirmed) {
  // Set before the pair is made. Mode 1 is then asked for, yet the window reports mode 0 and has
  // no confirm button.
  frame_->simulation = TRUE;
  frame_->Forget("demo01");
  MakePair(1);
  EXPECT_EQ(Pass()->GetMode(), 0);
  EXPECT_FALSE(Pass()->GetConfirmButton()->GetSafeHwnd() != nullptr);
  EXPECT_EQ(passFacade_.GetIsConfirmPass(), 0);
  Type("s");
  EXPECT_EQ(passFacade_.GetIsConfirmPass(), 1);
  // It registers for the pushed account information.
  bool registered = false;
  // Searches all entries, because the account window registers too and the order of the two is not
  // fixed here.
  for (const auto& entry : frame_->orderWindows) registered |= entry == std::make_pair(WPARAM(1), Pass()->GetSafeHwnd());
  EXPECT_TRUE(registered);
}

TEST_F(AccountsTest, TheConfirmActionWithAnEmptyEditOnlyTellsTheFacade) {
  frame_->Forget("demo01");
  MakePair(1);
  // With nothing typed the action counts as a click, but no order is sent and no message comes
  // back.
  Pass()->OnReqBtn();
  EXPECT_EQ(passFacade_.clicks, 1);
  EXPECT_TRUE(frame_->orders.empty());
  EXPECT_TRUE(passFacade_.verified.empty());
}

TEST_F(AccountsTest, ACheckWithoutPasswordAsksForOneInTheStatusBar) {
  MakePair(1);
  CString please;
  please.LoadString(CScriptPassWnd::kTextEnterPassword);
  // Guards the comparisons below: if the text failed to load, an empty status bar would match it.
  ASSERT_FALSE(please.IsEmpty());
  // Two blanks count as no password. The pair begins confirmed through the held one, so the 0
  // checked below is the work of this call.
  EXPECT_FALSE(Pass()->ReqPassWord("demo01", "  "));
  EXPECT_EQ(screen_.GetStatusBarText(), please);
  EXPECT_EQ(passFacade_.verified, std::vector<std::string>{please.GetString()});
  EXPECT_EQ(passFacade_.GetIsConfirmPass(), 0) << "a check clears the confirmation";
  EXPECT_TRUE(frame_->orders.empty());
  // An account that is no account is refused without a word.
  EXPECT_FALSE(Pass()->ReqPassWord("", "pw"));
  // 16 characters, one more than the account field holds.
  EXPECT_FALSE(Pass()->ReqPassWord("1234567890123456", "pw"));
  EXPECT_TRUE(frame_->orders.empty());
}

TEST_F(AccountsTest, TheCheckOrderCarriesTheAccountAndPasswordToTheTerminal) {
  frame_->Forget("demo01");
  MakePair(1);
  // Possible because "demo01" was forgotten first: in commit mode a held password would leave the
  // edit locked.
  Type("typed-pw");
  Pass()->GetEdit()->SetFocus();
  platform::test::InjectKeyPress(VK_RETURN);
  Pump();
  EXPECT_EQ(passFacade_.clicks, 1) << "Enter is the confirm action";
  ASSERT_EQ(frame_->orders.size(), 1u);
  const auto& order = frame_->orders[0];
  EXPECT_EQ(order.kind, ORDERKIND_CHECK_PASSWORD);
  EXPECT_EQ(order.seq, 0);
  EXPECT_EQ(order.screenTr, 0);
  EXPECT_EQ(order.screenNo, 0);
  EXPECT_EQ(order.confirm, '0');
  EXPECT_EQ(order.account, Padded("demo01", 15)) << "a short account is blank-padded, not refused";
  // The two fields are filled differently: the account with blanks, the password with zero bytes
  // up to 40.
  EXPECT_EQ(order.password, Zeroed("typed-pw", 40));
  EXPECT_EQ(order.owner, Pass()->GetSafeHwnd());
  EXPECT_EQ(Pass()->SendMessage(WM_TIV_NOTIFY_TRADE), 1) << "the answer is acknowledged";
  // The script's request in plain mode sets the script-request flag when accepted; a refused
  // one leaves it.
  passFacade_.DestroyPassWnd();
  accFacade_.DestroyAccNoWnd();
  MakePair(0);
  // The script's request needs the account from the linked window, so the test stops if the link
  // is missing.
  ASSERT_EQ(Pass()->GetAccWnd(), Acc());
  Type("pw");
  frame_->orderAnswer = 0;
  passFacade_.SetScriptReqPass();
  EXPECT_EQ(Pass()->IsScriptRequest(), 0);
  frame_->orderAnswer = 3;
  passFacade_.SetScriptReqPass();
  EXPECT_EQ(Pass()->IsScriptRequest(), 1);
  // One order from the Enter key and two from the script's requests; the refused one was sent as
  // well.
  EXPECT_EQ(frame_->orders.size(), 3u);
}

TEST_F(AccountsTest, SetPassShowsTheHeldPasswordOverTheGivenOne) {
  MakePair(0);
  // The result is 1 although the given text is not shown, so it doesn't tell which password was
  // used.
  EXPECT_EQ(passFacade_.SendSetPass("given"), 1);
  EXPECT_EQ(Typed(), "pw-demo01");
  frame_->Forget("demo01");
  // With nothing held the given text is shown, without its outer blanks.
  EXPECT_EQ(passFacade_.SendSetPass("  given  "), 1);
  EXPECT_EQ(Typed(), "given");
}

TEST_F(AccountsTest, PushedAccountRecordsOfTwentyNineBytesAndMore) {
  frame_->Forget("demo01");
  MakePair(0);
  // The password is the last 8 of the 29 bytes, at offset 21. The filler 'x' would show in the
  // edit if other bytes were read.
  std::string record(29, 'x');
  std::memcpy(record.data() + 21, "pushed  ", 8);
  // One byte too short: the record is refused with 0 and the edit stays as it was.
  EXPECT_EQ(Pass()->SendMessage(WM_TIV_CTI_ACCOUNT_INFO, 28, reinterpret_cast<LPARAM>(record.data())), 0);
  EXPECT_EQ(Typed(), "");
  std::string blanks(29, 'x');
  std::memset(blanks.data() + 21, ' ', 8);
  // Long enough, so it is accepted with 1, but a blank password field leaves the edit empty.
  EXPECT_EQ(Pass()->SendMessage(WM_TIV_CTI_ACCOUNT_INFO, 29, reinterpret_cast<LPARAM>(blanks.data())), 1);
  EXPECT_EQ(Typed(), "");
  EXPECT_EQ(Pass()->SendMessage(WM_TIV_CTI_ACCOUNT_INFO, 29, reinterpret_cast<LPARAM>(record.data())), 1);
  EXPECT_EQ(Typed(), "pushed");
}

TEST_F(AccountsTest, WindowsGoneWithTheirParentAreForgottenByTheirFacades) {
  MakePair(0);
  // Destroys the parent, not the pair through its facades, so the windows must tell their facades
  // themselves.
  screen_.DestroyWindow();
  Pump();
  EXPECT_EQ(accFacade_.GetAccWnd(), nullptr);
  EXPECT_EQ(passFacade_.GetPassWindow(), nullptr);
  CString account = "x";
  // The facades stay usable without a window and give fixed answers: false with an emptied string,
  // kind "0", no password, and 0 for a refused set.
  EXPECT_FALSE(accFacade_.RecvGetAccNo(account));
  EXPECT_EQ(account, "");
  EXPECT_EQ(accFacade_.RecvGetCurrentAccKind(), "0");
  EXPECT_EQ(passFacade_.RecvGetPass(), "");
  EXPECT_EQ(passFacade_.SendSetPass("x"), 0);
  // Unregistered on the way out.
  EXPECT_EQ(frame_->orderWindows.back().first, WPARAM(2));
}

TEST_F(AccountsTest, ScreenshotOfThePairInBothModes) {
  screen_.MoveWindow(20, 20, 400, 200);
  MakePair(1);
  // A second pair in plain mode under the first, with its own facades and control ids 3 and 4, so
  // both modes appear in one picture.
  CRecordingAccFacade plainAcc;
  CRecordingPassFacade plainPass;
  // Leaves the second pair's edit open for the text "abc", while the first pair shows a held
  // password and a locked edit.
  frame_->Forget("demo02");
  ASSERT_TRUE(plainPass.LoadPassWnd(WS_CHILD | WS_VISIBLE, CRect(200, 50, 300, 74), &screen_, &plainPass, 4, 0));
  ASSERT_TRUE(plainAcc.LoadAccWnd(WS_CHILD | WS_VISIBLE, CRect(10, 50, 190, 74), &screen_, &plainAcc, &plainPass, 3,
                                  kKind3, 1, 0, 1));
  plainAcc.SendSetAccNo("demo02");
  plainPass.GetPassWindow()->GetEdit()->SetWindowText("abc");
  Pump();
  // Paints the window and its children at once, so the capture doesn't depend on paint messages
  // still waiting.
  screen_.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  std::filesystem::create_directories(FORMWIDGETS_SCREENSHOT_DIR);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(screen_.GetSafeHwnd(),
                                                 std::string(FORMWIDGETS_SCREENSHOT_DIR) + "/account_password_pair.png"));
  // The combo dropped.
  Acc()->GetCombo()->ShowDropDown(TRUE);
  Pump();
  CRect area;
  screen_.GetWindowRect(&area);
  // The dropped list is a window of its own and may reach past the screen's edge, so this picture
  // is taken from the display, within the screen window's rectangle.
  EXPECT_TRUE(platform::test::CaptureScreenToPng(std::string(FORMWIDGETS_SCREENSHOT_DIR) + "/account_combo_dropped.png",
                                                 &area));
  Acc()->GetCombo()->ShowDropDown(FALSE);
  // The local facades end with this function, so their windows are destroyed first; the fixture's
  // own pair is left to TearDown.
  plainPass.DestroyPassWnd();
  plainAcc.DestroyAccNoWnd();
}

}  // namespace accounts_test
