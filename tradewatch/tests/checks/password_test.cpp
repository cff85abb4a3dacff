// The account-password check against the main frame's account table.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "basekit/passwordstore.h"
#include "basekit/window_messages.h"
#include "gateway/commdef.h"
#include "gateway/orderrecords.h"
#include "tradewatch/ordercheck.h"
#include "widgetplus/accounts.h"

namespace password_cases {

using namespace ordercheck;

// Answers the account table and records the notices it gets.
class CAccountsWnd : public CWnd {
 public:
  CAccountsWnd() {
    EXPECT_TRUE(CreateEx(0, AfxRegisterWndClass(0), "accounts", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    records.resize(2);
    for (auto& r : records) r.Init();
    std::memcpy(records[0].szAccNo, "demo01", 6);
    // As the terminal keeps them: the records carry none, the password store has them.
    passwordstore::Clear();
    passwordstore::Set(passwordstore::AccountName("demo01"), "right", 5);
    std::memcpy(records[1].szAccNo, "demo02", 6);  // no password stored
    // Points into the storage of records, so the vector must not grow after this.
    table = {2, records.data()};
  }
  ~CAccountsWnd() override {
    DestroyWindow();
    // The password store outlives the window, so it is emptied to keep these passwords out of
    // later tests.
    passwordstore::Clear();
  }

  struct Notice {
    TRADE_NOTIFY_HEADER head;
    std::string text;
  };
  std::vector<KEJA_DETAIL> records;
  KEJA_TABLE table;
  std::vector<Notice> notices;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIV_GET_ACCOUNT_TABLE) return reinterpret_cast<LRESULT>(&table);
    if (message == WM_TIV_NOTIFY_TRADE) {
      const auto* h = reinterpret_cast<const TRADE_NOTIFY_HEADER*>(wParam);
      notices.push_back({*h, lParam ? std::string(reinterpret_cast<const char*>(lParam), h->nDataLen) : "<none>"});
      return 1;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

TEST(AccountPasswordCheck, RightWrongAndEmptyPasswords) {
  // One window answers the account table, the other is the requester whose notices are examined.
  CAccountsWnd main, screen;
  struct {
    const char* account;
    const char* password;
    int result;
    const char* text;
  } cases[] = {
      {"demo01", "right", 0, "<none>"},   {"demo01", "wrong", 2, "wrong password"},
      {"demo02", "", 2, "wrong password"}, {"demo03", "right", 2, "wrong password"},
  };
  // demo02 has no stored password and demo03 is not in the table; both get the same result and
  // text as a wrong password.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.account) + "/" + c.password);
    screen.notices.clear();
    ORDER_COMMONFRAME f;
    f.Init();
    f.nOrderKind = ORDERKIND_CHECK_PASSWORD;
    std::memcpy(f.szAccountNo, c.account, std::strlen(c.account));
    std::memcpy(f.szPassword, c.password, std::strlen(c.password));
    f.nReqWnd = gateway::HandleToInt(screen.GetSafeHwnd());
    // The return value is 3 for right and wrong alike; the verdict travels in the notice, as
    // result 0 or 2.
    EXPECT_EQ(CheckAccountPassword(f, main.GetSafeHwnd(), "wrong password"), 3);
    // The password must be blanked over its full 40 bytes whatever the outcome.
    EXPECT_EQ(std::string(f.szPassword, 40), std::string(40, ' '));
    ASSERT_EQ(screen.notices.size(), 1u);
    const auto& n = screen.notices[0];
    EXPECT_EQ(int{n.head.nNoticeKind}, 2702);
    EXPECT_EQ(int{n.head.nResult}, c.result);
    EXPECT_EQ(int{n.head.nReqWnd}, int{f.nReqWnd});
    EXPECT_EQ(n.text, c.text);
  }
  ORDER_COMMONFRAME f;  // no requesting window: nothing is sent
  f.Init();
  f.nOrderKind = ORDERKIND_CHECK_PASSWORD;
  // The return value stays 3 even when there is nobody to notify.
  EXPECT_EQ(CheckAccountPassword(f, main.GetSafeHwnd(), "x"), 3);
  EXPECT_TRUE(main.notices.empty());
}

}  // namespace password_cases
