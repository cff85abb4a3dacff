// The chart window's answers about the user, accounts, passwords and order price kinds,
// against the stand-in main frame.
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "basekit/chart_messages.h"
#include "dock.h"
#include "gateway/commdef.h"
#include "gateway/orderrecords.h"
#include "hostfixture.h"
#include "platform/testing/display.h"
#include "plotwindows/chartwindow.h"
#include "plotwindows/module.h"
#include "stratengine/main.h"
#include "stratengine/tradepage.h"
#include "symboltable/symboltable.h"

namespace fs = std::filesystem;

namespace chartaccountstest {

class AccountsScreen : public CScreenBase {
 public:
  // Both numbers come back in the password check: 6001 as the frame's screen number and 6012 as
  // its transaction number.
  AccountsScreen() : CScreenBase(6001) {
    m_nChartKind = kChartRealTime;
    m_nScreenTR = 6012;
  }
  // The screen is a member of the test fixture, so nothing may delete it when its window goes. The
  // empty override keeps the base class from doing anything at that point.
  void PostNcDestroy() override {}
};

// The price kinds of a list, freed.
std::vector<int> TakeKinds(CPtrArray& list, std::vector<std::string>* pNames = nullptr) {
  std::vector<int> kinds;
  for (INT_PTR i = 0; i < list.GetSize(); ++i) {
    auto* item = static_cast<ORDER_KIND_INFO*>(list[i]);
    kinds.push_back(item->Kind);
    // Each entry of each list has to carry the flags 3, so the check sits here and not in the
    // single tests.
    EXPECT_EQ(item->Flags, 3);
    // Names are appended, so a caller that uses its vector twice has to clear it in between.
    if (pNames) pNames->emplace_back(item->Name);
    // The list holds bare pointers to items the caller has to delete. Emptying it afterwards lets
    // the same list be passed to the next call.
    delete item;
  }
  list.RemoveAll();
  return kinds;
}

// Builds the 40-character code: the symbol padded with blanks to 31 and the exchange to 9. cu2701
// on SHFE gives 6 characters and 25 blanks, then 4 characters and 5 blanks. strnlen stops at the
// field's end, since a full field may have no terminating zero.
std::string Code40Of(const CODE_TABLE& code) {
  std::string symbol(code.szCode, strnlen(code.szCode, sizeof code.szCode));
  std::string market(code.szExchangeId, strnlen(code.szExchangeId, sizeof code.szExchangeId));
  symbol.resize(31, ' ');
  market.resize(9, ' ');
  return symbol + market;
}

// Returns the table's own record and not a copy: what a test writes there is seen by every later
// look-up until it is put back. Null when no record has the kind.
CODE_TABLE* FirstRecordOfKind(char cKind) {
  CPtrArray* all = CCodeTableMan::GetCodeArrayByAll();
  for (INT_PTR i = 0; i < all->GetSize(); ++i) {
    auto* code = static_cast<CODE_TABLE*>(all->GetAt(i));
    if (code->cInstKind == cKind) return code;
  }
  return nullptr;
}

// What the frame was sent as account-password checks.
std::vector<ORDER_COMMONFRAME>& CheckFrames() {
  // Static, so that the frame's answer can reach it without a capture. It outlives the single
  // test, which is why SetUp empties it.
  static std::vector<ORDER_COMMONFRAME> frames;
  return frames;
}

}  // namespace chartaccountstest

using namespace chartaccountstest;

namespace {

class ChartAccountsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hosttest::StartProgram();
    ASSERT_TRUE(IsPlotwindowsReady());
    ASSERT_TRUE(screen_.CreateEx(0, AfxRegisterWndClass(0), "strategy chart", WS_POPUP | WS_VISIBLE,
                                 CRect(0, 0, 600, 400), nullptr, 0));
    // The chart window is a child of the screen, so the screen has to exist first.
    ASSERT_TRUE(window_.Create(AfxRegisterWndClass(0), "chart window", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400),
                               &screen_, 0));
    CheckFrames().clear();
    hosttest::Frame().Answer(WM_TIV_SEND_INTEGRATION_ORDER, [](WPARAM, LPARAM lParam) -> LRESULT {
      // The frame is copied, because the sender's record need not outlive the message. The answer
      // 3 counts as taken and 0 as refused; setting it here for each test also replaces an answer
      // changed by the test before.
      CheckFrames().push_back(*reinterpret_cast<const ORDER_COMMONFRAME*>(lParam));
      return 3;
    });
  }
  void TearDown() override {
    window_.DestroyWindow();
    // Messages posted while the window closed are handled here, while the fixture's objects still
    // exist.
    platform::test::PumpMessages();
  }
  AccountsScreen screen_;
  CTivChartWindow window_;
};

TEST_F(ChartAccountsTest, ThePriceKindsOfASymbolFollowItsKindAndFlags) {
  CODE_TABLE* futures = FirstRecordOfKind('4');
  CODE_TABLE* option = FirstRecordOfKind('6');
  ASSERT_NE(futures, nullptr);
  ASSERT_NE(option, nullptr);
  // The lists below depend on these flags. Stopping here tells changed symbol data apart from a
  // wrong answer.
  ASSERT_EQ(futures->cFutureFlag, '1');
  ASSERT_EQ(option->cFutureFlag, '0');
  const std::string futuresCode = Code40Of(*futures), optionCode = Code40Of(*option);
  CPtrArray list;

  window_.TivGetOrderKind("NOSUCHCODE", &list, 0);
  // An unknown code still gets an answer, the two kinds 0 and 6.
  EXPECT_EQ(TakeKinds(list), (std::vector<int>{0, 6}));
  std::vector<std::string> names;
  window_.TivGetOrderKind(optionCode.c_str(), &list, 0);
  EXPECT_EQ(TakeKinds(list, &names), (std::vector<int>{0, 1, 2, 3, 4, 5, 12, 17, 6, 9, 8, 22}));
  EXPECT_EQ(names, (std::vector<std::string>{"现价", "现价 ±1跳", "现价 ±2跳", "现价 ±3跳", "现价 ±4跳", "现价 ±5跳",
                                             "优先报价1", "相对报价1", "收盘", "最有利指定价", "上/下限价",
                                             "用户自定义价格设置"}));
  window_.TivGetOrderKind(futuresCode.c_str(), &list, 0);
  EXPECT_EQ(TakeKinds(list), (std::vector<int>{0, 1, 2, 3, 4, 5, 12, 17, 6, 8, 22}));

  // Other kind characters and flags, on a record changed for the case.
  const CODE_TABLE saved = *futures;
  // Byte access by offset: the cases set the kind at 420 and flags at 499, 508, 509 and 512.
  auto* bytes = reinterpret_cast<char*>(futures);
  struct Case {
    char kind;
    char flag499, flag508, flag509, flag512;
    std::vector<int> tail;  // after 0, 1, 2, 3, 4, 5, 12, 17, 6
  } const cases[] = {
      {'L', '1', ' ', ' ', ' ', {}},
      {'1', '0', ' ', ' ', ' ', {7, 8, 22}},
      {'4', '0', ' ', '1', ' ', {7, 8, 22}},
      {'4', '0', ' ', '0', ' ', {9, 8, 22}},
      {'4', '1', ' ', '2', ' ', {7, 9, 8, 22}},
      {'S', '1', ' ', ' ', ' ', {7, 9, 8, 22}},
      {'E', '1', '1', ' ', ' ', {7, 9, 8, 22}},
      {'E', '1', '0', ' ', '1', {7, 8, 22}},
      {'E', '3', '0', ' ', '1', {8, 22}},
  };
  // Within the rows of kind '4' the byte at 509 goes with the tail: '1' with 7, '0' with 9, '2'
  // with both. For 'E', '1' at 508 comes with 7 and 9; with '0' there and '1' at 512 only 7 is
  // left, and it goes too when 499 is '3'. Kind 'L' adds nothing after the common nine.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.kind) + c.flag499 + c.flag508 + c.flag509 + c.flag512);
    bytes[420] = c.kind;
    bytes[499] = c.flag499;
    bytes[508] = c.flag508;
    bytes[509] = c.flag509;
    bytes[512] = c.flag512;
    // The code text stays the same, so the look-up reaches the changed record.
    window_.TivGetOrderKind(futuresCode.c_str(), &list, 0);
    std::vector<int> expected{0, 1, 2, 3, 4, 5, 12, 17, 6};
    expected.insert(expected.end(), c.tail.begin(), c.tail.end());
    EXPECT_EQ(TakeKinds(list), expected);
  }
  // With '0' here the kind and the other flags no longer count: the answer is the one for an
  // unknown code.
  bytes[489] = '0';
  window_.TivGetOrderKind(futuresCode.c_str(), &list, 0);
  EXPECT_EQ(TakeKinds(list), (std::vector<int>{0, 6})) << "a symbol that takes no orders";
  *futures = saved;

  window_.TivGetOrderKind(nullptr, &list, 0);
  // A null code leaves the list empty, unlike an unknown one, which gets two kinds.
  EXPECT_EQ(list.GetSize(), 0);
  EXPECT_EQ(window_.TivGetAddOrderKind(0, futuresCode.c_str(), &list, 0), 0);
  EXPECT_EQ(list.GetSize(), 0);
  EXPECT_EQ(window_.TivGetDelOrderKind(0, futuresCode.c_str(), &list), 1);
  names.clear();
  EXPECT_EQ(TakeKinds(list, &names), std::vector<int>{11});
  EXPECT_EQ(names, std::vector<std::string>{"TIV自动修改下单"});
  EXPECT_EQ(window_.TivGetUserPriceKind(22), 1);
  EXPECT_EQ(window_.TivGetUserPriceKind(12), 0);
}

TEST_F(ChartAccountsTest, AutomaticModificationOffersTheTestKindOnlyWithTheTestFile) {
  const fs::path home = fs::current_path();
  // The process id in the name keeps test runs at the same time out of each other's folder.
  const fs::path own = fs::temp_directory_path() / ("chartaccounts_modify_" + std::to_string(::getpid()));
  fs::create_directories(own);
  // The file is written to and looked for in the current directory, so the test moves to an empty
  // one to start without it.
  fs::current_path(own);
  CPtrArray list;
  std::vector<std::string> names;
  window_.TivGetEXAutoModifyPriceKind("", &list);
  EXPECT_EQ(TakeKinds(list, &names), (std::vector<int>{17, 0}));
  EXPECT_EQ(names, (std::vector<std::string>{"相对报价1", "现价"}));
  // The temporary stream is closed at the end of the statement, so the file is complete before the
  // next call reads it. A file with OK=0 has to act like no file at all.
  std::ofstream("AutoModifyPriceKind.ini") << "[AutoModifyPriceForTest]\nOK=0\n";
  window_.TivGetEXAutoModifyPriceKind("", &list);
  EXPECT_EQ(TakeKinds(list), (std::vector<int>{17, 0}));
  std::ofstream("AutoModifyPriceKind.ini") << "[AutoModifyPriceForTest]\nOK=1\n";
  names.clear();
  window_.TivGetEXAutoModifyPriceKind("", &list);
  EXPECT_EQ(TakeKinds(list, &names), (std::vector<int>{17, 0, 12}));
  EXPECT_EQ(names.back(), "优先报价1");
  // Back to the starting folder before the other one is removed, so the process is not left in a
  // deleted directory.
  fs::current_path(home);
  fs::remove_all(own);
}

TEST_F(ChartAccountsTest, TheUserRecordCarriesTheLogInAndTheSessionFlags) {
  EXPECT_EQ(window_.TivGetUserInfo(nullptr), 0);
  TIV_USERINFO info;
  // Fills the record with a pattern that shows each byte the call leaves unwritten. The user id is
  // compared over its full 20 bytes, 6 characters and 14 zeros, so zeros up to the end have to be
  // written.
  std::memset(&info, 0x7F, sizeof info);
  info.serverDate = 0;
  ASSERT_EQ(window_.TivGetUserInfo(&info), 1);
  EXPECT_EQ(std::string(info.userId, sizeof info.userId), std::string("demo01") + std::string(14, '\0'));
  EXPECT_EQ(info.serverDate, 0);
  EXPECT_EQ(std::string(info.flags, sizeof info.flags), "11210") << "the fixture's 1556 answers 1";
}

TEST_F(ChartAccountsTest, ATrainingQuestionDeclinedLeavesTheFlagAndOpensNothing) {
  auto& frame = hosttest::Frame();
  // 7 is neither of the flag's real values, so an unchanged 7 shows that the call did not write.
  // 49 is the character code of '1'.
  int flag = 7;
  window_.TivSetNoEduSignal(flag);
  EXPECT_EQ(flag, 49) << "the fixture's user is trained";

  // Static, because the answer is the address of this character and is read after the handler has
  // returned.
  static char untrained = '0';
  frame.Answer(WM_TIV_GET_SESSION_FLAG_B, [](WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(&untrained); });
  static std::vector<UINT> opened;
  frame.Answer(WM_TIV_MAINFRAME_REQUEST, [](WPARAM, LPARAM lParam) -> LRESULT {
    const auto* request = reinterpret_cast<const MAINFRAME_REQUEST*>(lParam);
    // Other requests can come through the same message, and pData is an OPEN_SCREEN_INFO only for
    // this code, so the code is tested before the cast.
    if (request->nRequestCode == TIV_REQUEST_OPEN_SCREEN)
      opened.push_back(static_cast<const OPEN_SCREEN_INFO*>(request->pData)->nScreenNo);
    return 0;
  });
  frame.boxes.clear();
  frame.nAnswer = IDNO;
  flag = 7;
  window_.TivSetNoEduSignal(flag);
  EXPECT_EQ(flag, 7);
  ASSERT_EQ(frame.boxes.size(), 1u);
  EXPECT_EQ(frame.boxes[0].text,
            "未受程序化交易培训.\n首先要接受培训并签署自动下单使用条款同意书，方可使用.\n是否接受培训?\n");
  // 36 is MB_YESNO (4) plus MB_ICONQUESTION (32).
  EXPECT_EQ(frame.boxes[0].style, 36u);
  EXPECT_TRUE(opened.empty());

  frame.nAnswer = IDYES;
  window_.TivSetNoEduSignal(flag);
  // Agreeing opens the training screen but does not set the flag: the user is not trained yet.
  EXPECT_EQ(flag, 7);
  EXPECT_EQ(opened, std::vector<UINT>{8302u}) << "the training screen";
}

TEST_F(ChartAccountsTest, APasswordCheckGoesToTheTerminalOnlyWithinTheFieldLengths) {
  EXPECT_EQ(window_.TivCheckPassword("123-456-7890", "  s3cret "), 1);
  ASSERT_EQ(CheckFrames().size(), 1u);
  const ORDER_COMMONFRAME& frame = CheckFrames()[0];
  EXPECT_EQ(frame.nOrderKind, ORDERKIND_CHECK_PASSWORD);
  EXPECT_EQ(frame.nScreenTrNo, 6012);
  EXPECT_EQ(frame.nScreenNo, 6001);
  // The dashes are removed, which leaves 10 digits in a field of 15, and the rest has to be zero.
  // The password loses its outer blanks in the same way.
  EXPECT_EQ(std::string(frame.szAccountNo, sizeof frame.szAccountNo), std::string("1234567890") + std::string(5, '\0'));
  EXPECT_EQ(std::string(frame.szPassword, sizeof frame.szPassword), std::string("s3cret") + std::string(34, '\0'));
  EXPECT_EQ(frame.nReqWnd, gateway::HandleToInt(window_.GetSafeHwnd()));

  // The limits are the full field lengths: 15 digits and 40 characters are accepted although no
  // terminating zero fits behind them, and one more of either is refused.
  const std::string password40(40, 'p'), password41(41, 'p');
  EXPECT_EQ(window_.TivCheckPassword("123456789012345", password40.c_str()), 1);
  struct Refused {
    const char* account;
    const char* password;
  } const refused[] = {{"1234567890123456", "pw"}, {"12-34567890-123456", "pw"}, {"", "pw"},
                       {"123", password41.c_str()}, {"123", "   "}, {nullptr, "pw"}};
  for (const Refused& r : refused) {
    SCOPED_TRACE(r.account ? r.account : "(null)");
    EXPECT_EQ(window_.TivCheckPassword(r.account, r.password), 0);
  }
  EXPECT_EQ(CheckFrames().size(), 2u) << "nothing sent for refused texts";

  hosttest::Frame().Answer(WM_TIV_SEND_INTEGRATION_ORDER, [](WPARAM, LPARAM) -> LRESULT { return 0; });
  EXPECT_EQ(window_.TivCheckPassword("123", "pw"), 0) << "the terminal did not take it";
}

TEST_F(ChartAccountsTest, AccountsWithASavedPasswordComeFirstInTheirOrder) {
  auto& frame = hosttest::Frame();
  // Static, since the answer adds the addresses of these records to the list and not copies.
  static char records[4][96];
  const char* numbers[4] = {"1000000001", "1000000002", "1000000003", "1000000004"};
  for (int i = 0; i < 4; ++i) {
    std::memset(records[i], 0, sizeof records[i]);
    // The account number follows this leading character. The '3' does not appear in the result,
    // where the items' kind is expected to be '1'.
    records[i][0] = '3';
    std::memcpy(records[i] + 1, numbers[i], std::strlen(numbers[i]));
  }
  static const CODE_TABLE* asked = nullptr;
  frame.Answer(WM_TIV_GET_ACCOUNTS_WITH_PASSWORD, [](WPARAM wParam, LPARAM lParam) -> LRESULT {
    // Keeps the record the frame was asked about, to prove that the 40-character code was resolved
    // to the table's own entry.
    asked = reinterpret_cast<const CODE_TABLE*>(wParam);
    for (auto& record : records) reinterpret_cast<CPtrArray*>(lParam)->Add(record);
    return 1;
  });
  frame.Answer(WM_TIV_GET_ACCOUNT_NAME, [](WPARAM wParam, LPARAM lParam) -> LRESULT {
    std::string name = std::string("户名") + reinterpret_cast<const char*>(lParam);
    std::strcpy(reinterpret_cast<char*>(wParam), name.c_str());
    return 1;
  });
  frame.Answer(WM_TIV_GET_ACCOUNT_PASSWORD, [](WPARAM wParam, LPARAM lParam) -> LRESULT {
    const std::string account = reinterpret_cast<const char*>(lParam);
    // Accounts 1 and 3 leave the buffer alone although the answer is still 1, so only the text
    // tells whether a password is saved.
    if (account == "1000000002" || account == "1000000004") std::strcpy(reinterpret_cast<char*>(wParam), "pw");
    return 1;
  });
  CODE_TABLE* futures = FirstRecordOfKind('4');
  ASSERT_NE(futures, nullptr);
  const std::string code = Code40Of(*futures);
  CPtrArray list;
  window_.TivGetAccountInfo(code.c_str(), &list);
  EXPECT_EQ(asked, futures);
  std::vector<std::string> order;
  for (INT_PTR i = 0; i < list.GetSize(); ++i) {
    auto* item = static_cast<ACCOUNT_ITEM_INFO*>(list[i]);
    order.push_back(std::string(item->Number) + "/" + std::string(item->Name) + "/" + std::string(item->Password));
    EXPECT_EQ(item->Kind, '1');
    EXPECT_EQ(item->KindValue, 0);
    delete item;
  }
  // Two groups, each in the order the frame gave: 2 and 4 with a password, then 1 and 3 without
  // one.
  EXPECT_EQ(order, (std::vector<std::string>{"1000000002/户名1000000002/pw", "1000000004/户名1000000004/pw",
                                             "1000000001/户名1000000001/", "1000000003/户名1000000003/"}));

  // The items were deleted in the loop, so the list still holds dead pointers until it is emptied.
  list.RemoveAll();
  window_.TivGetAccountInfo("NOSUCHCODE", &list);
  EXPECT_EQ(list.GetSize(), 0);
  CString password = "old";
  // The dash is removed before the frame is asked: its answer knows only 1000000002.
  window_.TivGetAccountPassword("1000-000002", password);
  EXPECT_STREQ(password, "pw");
  // An empty account has to clear the text. Otherwise the password of the call before would pass
  // for this one's.
  window_.TivGetAccountPassword("", password);
  EXPECT_TRUE(password.IsEmpty());
}

}  // namespace
