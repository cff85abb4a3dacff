// Account with its Balance and Unfill views over a recording account information: the totals
// family, the selections of the Set methods with PrevBalance off and on, the reads each
// selection asks, and the errors without an interface.
#include <cmath>
#include <cstring>
#include <limits>

#include "accountinfo_recorder.h"
#include "autoshared/messages.h"
#include "engine_support.h"

namespace account_tests {

using engine_test::EngineTest;
using engine_test::RecordingAccountInfo;
using Calls = std::vector<std::string>;

// Keeps what the engine asks of the host, in call order, so a test can compare whole vectors and
// notice an extra call as well as a missing one.
class RefreshingHost : public engine_test::TestHost {
 public:
  void RefreshAccount(const char* account) override { refreshed.emplace_back(account); }
  // The record field by field: type|account|code|order number|quantity|price kind|price|broker|
  // stop price|position day|loan date|loan kind|exit code|FX extra.
  int SendOrder(SPOT_ORDER_REQ* r) override {
    // The record is turned into text during the call, so nothing depends on how long the caller
    // keeps it. An empty string leaves two bars side by side, and %g drops trailing zeros: 3800.0
    // becomes 3800 and 3800.5 stays as it is.
    CString text;
    text.Format("%d|%s|%s|%s|%d|%d|%g|%s|%g|%d|%d|%d|%s|%d", r->orderType, r->account.GetString(),
                r->code.GetString(), r->orderNumber.GetString(), r->quantity, r->priceKind, r->price,
                r->brokerID.GetString(), r->stopPrice, r->positionDay, r->loanDate, r->loanKind,
                r->exitCode.GetString(), r->fxExtra);
    orders.emplace_back(text.GetString());
    return orderAnswer;
  }
  std::vector<std::string> refreshed;
  std::vector<std::string> orders;
  int orderAnswer = 41;
};

// One row: a script that selects (or nothing), then a read and what it asked.
struct SelectionRow {
  // The script "undefined" selects nothing, so such a row reads under the selection left by the
  // rows before it.
  const char* select;
  const char* read;
  const char* expected;
  // The exact interface calls of the read, in order; an empty list means the object answered from
  // what it holds itself.
  Calls calls;
};

// The interface and the host are members of the fixture, while each engine is a local of the test
// body, so the engine is gone before either of them is destroyed.
class AccountTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The pointer is set on the class and not on one engine, so it would outlast this test;
    // TearDown clears it before info_ is destroyed.
    CWrapSpotCore::SetIAccountInfo(&info_);
  }
  void TearDown() override {
    CWrapSpotCore::SetIAccountInfo(nullptr);
    // The file has to go before the reload, or the reload would read this test's settings again
    // and carry them into the next test.
    std::filesystem::remove(Path("autoengine.ini"));
    autoengine::LoadSpotConfig(autoengine::kEngineSettingsFile);  // the defaults again
    EngineTest::TearDown();
  }
  // The settings file is written and loaded even when no settings are given, so that the options
  // are known before the engine is created. The account has different numbers for use and display,
  // A1 and A-1, so a call made with the wrong one shows up in the recorded text.
  void Open(CWrapSpotCore& engine, const std::string& settings = "") {
    autoengine_test::WriteBytes(Path("autoengine.ini"), "[Config]\r\n" + settings);
    autoengine::LoadSpotConfig(autoengine::kEngineSettingsFile);
    const std::string path = Strategy(
        "account", "<Object Name=\"Acc\" Type=\"4\" AccountNumber=\"A1\" AccountName=\"Main account\" "
                   "DisplayAccountNumber=\"A-1\" BrokerID=\"B9\"/>");
    ASSERT_EQ(engine.Create(path.c_str(), &host_, &parent_), 1);
  }
  // Each row's selection asks nothing; its read answers and asks as given.
  void RunRows(CWrapSpotCore& engine, const std::vector<SelectionRow>& rows) {
    RecordingAccountInfo& info = info_;
    for (const SelectionRow& row : rows) {
      EXPECT_EQ(Eval(engine, row.select), "undefined") << row.select;
      // Take also empties the record, so the check after the read sees the calls of that read
      // alone.
      EXPECT_TRUE(info.Take().empty()) << row.select;  // a selection asks nothing
      EXPECT_EQ(Eval(engine, row.read), row.expected) << row.select << " / " << row.read;
      EXPECT_EQ(info.Take(), row.calls) << row.select << " / " << row.read;
    }
  }
  RecordingAccountInfo info_;
  RefreshingHost host_;
};

// Covers each method with each listed group and both sides, and compares the full call, so a wrong
// bit, side or item number fails by itself.
TEST_F(AccountTest, TheTotalsFamilyTurnsTheGroupIntoSelectorBits) {
  CWrapSpotCore engine;
  Open(engine);
  const char* const methods[] = {"GetTotalAmount", "GetTotalAvgCost", "GetTotalCount", "GetTotalDelta",
                                 "GetTotalGamma",  "GetTotalTheta",   "GetTotalVega"};
  // Pairs of the group a script passes and the selector the interface gets. Groups 0, 1 and 2
  // become 1, 2 and 4; groups 4 and 5 become 8 and 16; group 3 stands for those two together, 8 +
  // 16 = 24. Group 7 arrives as 7, which is 1 + 2 + 4.
  const int groups[][2] = {{0, 1}, {1, 2}, {2, 4}, {3, 24}, {4, 8}, {5, 16}, {7, 7}};
  // The index is also the last argument expected in the call, so the order of the method names
  // above matters. Item 2 is GetTotalCount, whose 2.75 is cut to 2.
  for (int item = 0; item < 7; ++item) {
    for (const auto& group : groups) {
      for (int side : {1, 2}) {
        const std::string call = std::string("Acc.") + methods[item] + "(" + std::to_string(group[0]) + ", " +
                                 std::to_string(side) + ")";
        EXPECT_EQ(Eval(engine, call), item == 2 ? "2" : "2.75") << call;  // the count is a whole number
        EXPECT_EQ(info_.Take(), Calls{"OnGetTotalBalanceData(A1," + std::to_string(group[1]) + "," +
                                      std::to_string(side) + "," + std::to_string(item) + ")"})
            << call;
      }
    }
  }
  // A count toward zero, and INT32_MIN where no whole 32-bit number holds the sum.
  const struct {
    double sum;
    const char* expected;
  } counts[] = {{-2.9, "-2"},
                {2147483647.0, "2147483647"},
                {3e9, "-2147483648"},
                {-3e9, "-2147483648"},
                {std::numeric_limits<double>::quiet_NaN(), "-2147483648"}};
  for (const auto& row : counts) {
    // No reset is needed afterwards, because each test gets a fresh fixture with its own info_.
    info_.number = row.sum;
    EXPECT_EQ(Eval(engine, "Acc.GetTotalCount(0, 0)"), row.expected) << row.sum;
  }
  // One argument is too few for this method; the message names the method and the count of 2 it
  // wants.
  EXPECT_EQ(Eval(engine, "Acc.GetTotalAmount(1)"), "TypeError: " + std::string([] {
                                                     CString t;
                                                     t.Format(autoshared::GetSpotMsg(23), "GetTotalAmount", 2);
                                                     return t;
                                                   }().GetString()));
}

TEST_F(AccountTest, AccountFiguresComeFromTheInterfaceAndTheStrategyFile) {
  CWrapSpotCore engine;
  Open(engine);
  // Drops whatever opening the engine may have asked, so that the first row starts from an empty
  // record.
  info_.Take();
  // Number, name and broker come from the strategy file without a call. Assigning to number raises
  // no error but changes nothing, so the read after it still gives A1. Refresh has no interface
  // call because it goes to the host, which is checked after the loop.
  const struct {
    const char* script;
    const char* expected;
    Calls calls;
  } rows[] = {
      {"Acc.number + '|' + Acc.name + '|' + Acc.brokerID", "A1|Main account|B9", {}},
      {"Acc.number = 'X'; Acc.number", "A1", {}},
      {"Acc.GetBalanceETCinfo(3)", "2.75", {"OnGetDeposit(A1,3)"}},
      {"Acc.GetTheNumberOfBalances()", "7", {"OnGetTheNumberOfBalances(A1)"}},
      {"Acc.GetTheNumberOfUnfills()", "7", {"OnGetTheNumberOfUncontracts(A1)"}},
      {"Acc.Refresh()", "undefined", {}},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(Eval(engine, row.script), row.expected) << row.script;
    EXPECT_EQ(info_.Take(), row.calls) << row.script;
  }
  EXPECT_EQ(host_.refreshed, std::vector<std::string>{"A1"});
  CString none;
  none.Format(autoshared::GetSpotMsg(26), "Refresh");
  EXPECT_EQ(Eval(engine, "Acc.Refresh(1)"), "TypeError: " + std::string(none.GetString()));
  // Still the one refresh from the table: the call with an argument was refused before it reached
  // the host.
  EXPECT_EQ(host_.refreshed.size(), 1u);
  // Fixes the order in which a script enumerates the members, properties first and then methods.
  // The 60 characters end inside the second method's name, so members from there on are not
  // covered.
  EXPECT_EQ(Eval(engine, "var k = ''; for (var n in Acc) k += n + ','; k.substring(0, 60)"),
            "Balance,brokerID,number,name,Unfill,GetBalanceETCinfo,GetThe");
}


// The rows form one sequence over a single engine and can't be reordered. A number selects by
// index and a text by item, so SetBalance(3) asks with index 3, while SetBalance('3') asks for an
// item named "3" with side 0 and day 1. Before the first selection the account is empty too, not
// just the index at -1.
TEST_F(AccountTest, BalanceReadsWhatItsSelectionAsksWithPrevBalanceOff) {
  CWrapSpotCore engine;
  Open(engine);
  info_.Take();
  // SetBalance('X', 1, 5) sets loan kind 1 and date 5, so assessedAmount goes to the loan call,
  // while countToday still sends side 2 from the row before. SetBalanceItem('Y', 1, 0) leaves the
  // loan values in force, hence 1 and 5 in its call. SetBalance('Y') then ends the loan selection
  // and sends side 0 with the day 0 given just before. SetBalanceItem('Z') without a day brings
  // the day back to 1, which today answers without a call.
  RunRows(engine,
          {
              {"undefined", "Acc.Balance.count", "7", {"OnGetBalanceCount(,-1)"}},  // index -1 before any Set
              {"Acc.SetBalance(3)", "Acc.Balance.assessedAmount", "2.75", {"OnGetBalanceAssessedAmount(A1,3)"}},
              {"Acc.SetBalanceIndex(0)", "Acc.Balance.code", "T1", {"OnGetBalanceItemCode(A1,0)"}},
              {"Acc.SetBalanceIndex(1)", "Acc.Balance.today", "7", {"OnGetBalanceDay(A1,1)"}},
              {"Acc.SetBalance('X')", "Acc.Balance.code", "X", {}},
              {"Acc.SetBalance('3')", "Acc.Balance.count", "7", {"OnGetBalanceCountOfItem(A1,3,0,1)"}},
              {"Acc.SetBalance('X', 2)", "Acc.Balance.profit", "2.75", {"OnGetBalanceProfit(A1,X,2,1)"}},
              // Three arguments: the loan kind and date, the side kept.
              {"Acc.SetBalance('X', 1, 5)", "Acc.Balance.assessedAmount", "2.75", {"OnGetLoanBalanceAmount(A1,X,1,5)"}},
              {"undefined", "Acc.Balance.countToday", "7", {"OnGetBalanceCountOfItemToday(A1,X,2,1)"}},
              {"undefined", "Acc.Balance.loanKind + ':' + Acc.Balance.loanDate", "1:5", {}},
              {"undefined", "Acc.Balance.position", "7", {"OnGetLoanBalanceTradeKind(A1,X,1,5)"}},
              {"undefined", "Acc.Balance.positionNum", "T1", {"OnGetBalancePositionOfItem(A1,X,2,1)"}},
              {"Acc.SetBalanceItem('Y', 1, 0)", "Acc.Balance.current", "2.75", {"OnGetLoanBalanceCurrent(A1,Y,1,5)"}},
              {"Acc.SetBalance('Y')", "Acc.Balance.current", "2.75", {"OnGetBalanceCurrentOfItem(A1,Y,0,0)"}},
              {"Acc.SetBalanceItem('Z')", "Acc.Balance.today", "1", {}},
              {"undefined", "Acc.Balance.underlying", "T1", {"OnGetBalanceUnderlyingOfItem(A1,Z,0,1)"}},
              {"Acc.SetBalanceIndex(2)", "Acc.Balance.loanDate", "7", {"OnGetBalanceLoadDate(A1,2)"}},
          });
}

// The same three-argument call that chooses a loan when the option is off here sends side 2 and
// day 5 to the ordinary item call. The second row shows that neither is kept: SetBalance('X')
// alone goes back to side 0 and day 1.
TEST_F(AccountTest, WithPrevBalanceTheThirdArgumentIsThePositionDay) {
  CWrapSpotCore engine;
  Open(engine, "PrevBalance=1\r\n");
  info_.Take();
  RunRows(engine,
          {
              {"Acc.SetBalance('X', 2, 5)", "Acc.Balance.count", "7", {"OnGetBalanceCountOfItem(A1,X,2,5)"}},
              {"Acc.SetBalance('X')", "Acc.Balance.avgUnitCost", "2.75", {"OnGetBalanceAvgUnitCostOfItem(A1,X,0,1)"}},
          });
}

// As with Balance, the argument's type decides: SetUnfill(0) selects index 0 and SetUnfill('0')
// the order number "0". Under an order number, orderNum is answered from the selection itself;
// under an index it has to be asked.
TEST_F(AccountTest, UnfillReadsWhatItsSelectionAsks) {
  CWrapSpotCore engine;
  Open(engine);
  info_.Take();
  // brokerid is filled by SetUnfill and left alone by SetUnfillOrderNumber, so it is empty after
  // '123' and still B9 after '9'. Script names are case-sensitive: the view has brokerid, whereas
  // the account itself has brokerID, which is why the last row finds undefined.
  RunRows(engine,
          {
              {"undefined", "Acc.Unfill.price", "2.75", {"OnGetUncontractPrice(,-1)"}},
              {"undefined", "'[' + Acc.Unfill.brokerid + ']'", "[]", {}},
              {"Acc.SetUnfillOrderNumber('123')", "Acc.Unfill.orderNum", "123", {}},
              {"undefined", "Acc.Unfill.price", "2.75", {"OnGetUncontractPriceOfOrderNumber(A1,123)"}},
              {"undefined", "'[' + Acc.Unfill.brokerid + ']'", "[]", {}},  // not set by SetUnfillOrderNumber
              {"Acc.SetUnfill(0)", "Acc.Unfill.code", "T1", {"OnGetUncontractItemCode(A1,0)"}},
              {"undefined", "Acc.Unfill.brokerid", "B9", {}},
              {"Acc.SetUnfill('0')", "Acc.Unfill.count", "7", {"OnGetUncontractCountOfOrderNumber(A1,0)"}},
              {"Acc.SetUnfillOrderNumber('9')", "Acc.Unfill.brokerid", "B9", {}},  // kept
              {"Acc.SetUnfillIndex(4)", "Acc.Unfill.orderNum", "T1", {"OnGetUncontractOrderNumber(A1,4)"}},
              {"undefined", "Acc.Unfill.orgOrderNum", "T1", {"OnGetUncontractOriginalOrderNumber(A1,4)"}},
              {"undefined", "Acc.Unfill.stopPrice", "2.75", {"OnGetUncontractStopPrice(A1,4)"}},
              {"undefined", "Acc.Unfill.priceKind", "7", {"OnGetUncontractTradeKind(A1,4)"}},
              {"undefined", "Acc.Unfill.orderKind", "7", {"OnGetUncontractOrderKind(A1,4)"}},
              {"undefined", "Acc.Unfill.condition", "7", {"OnGetUncontractOrderCondition(A1,4)"}},
              {"undefined", "typeof Acc.Unfill.brokerID", "undefined", {}},
          });
}

// No selection is made, so each read goes to the interface and its text makes the whole way into a
// script string and back to code-page bytes.
TEST_F(AccountTest, TextsFromTheInterfaceKeepTheirChineseCharacters) {
  CWrapSpotCore engine;
  Open(engine);
  info_.text = "\xD6\xD0\xCE\xC4";  // 中文
  for (const char* read : {"Acc.Balance.positionNum", "Acc.Balance.underlying", "Acc.Unfill.code", "Acc.Unfill.orderNum",
                           "Acc.Unfill.orgOrderNum"})
    EXPECT_EQ(Eval(engine, read), info_.text) << read;
  // Equal bytes alone would not show that the script saw characters; a length of 2 for four bytes
  // does.
  EXPECT_EQ(Eval(engine, "Acc.Unfill.orderNum.length"), "2");
}

TEST_F(AccountTest, WithoutAnInterfaceEveryQueryThrowsButTheBrokerIdAnswers) {
  // SetUp has already installed the recorder, so it is taken away again before the engine is
  // created.
  CWrapSpotCore::SetIAccountInfo(nullptr);
  CWrapSpotCore engine;
  Open(engine);
  const std::string error = "TypeError: " + std::string(autoshared::GetSpotMsg(60));
  for (const char* read : {"Acc.Balance.count", "Acc.Balance.code", "Acc.Unfill.price", "Acc.GetTheNumberOfBalances()",
                           "Acc.GetTotalCount(0, 0)", "Acc.GetBalanceETCinfo(1)"})
    EXPECT_EQ(Eval(engine, read), error) << read;
  // The selection itself needs no interface, and the broker comes from the strategy file, as does
  // the account number below.
  EXPECT_EQ(Eval(engine, "Acc.SetUnfill(1); Acc.Unfill.brokerid"), "B9");
  EXPECT_EQ(Eval(engine, "Acc.number"), "A1");
}

// Builds the text a script sees for a wrong argument count. In the table below message 23 goes
// with an exact count and message 24 with a least count: OrderReplace takes 3, while
// OrderReplacePrice takes 2 or 3 and so reports "2" with message 24.
std::string CountError(int number, const char* name, int count) {
  CString text;
  text.Format(autoshared::GetSpotMsg(number), name, count);
  return "TypeError: " + std::string(text.GetString());
}

// One engine serves all rows while the settings change under it, so the options have to act on
// orders sent after a reload and not just when the engine is created.
TEST_F(AccountTest, OrderMethodsFillTheRecordByTheirArgumentsAndTheOptions) {
  CWrapSpotCore engine;
  Open(engine);
  // The first number of a record is the order type. Buy is 1, sell 2, replace price 8, cancel 16,
  // exit long 32, exit short 64, stop buy 128 and stop sell 256. Two types are sums: OrderExit
  // sends 96, which is 32 + 64, and OrderReplace sends 12, which is 8 + 4.
  const struct {
    // With FX=1 and price kind 6 exactly five arguments are wanted, and the fifth ends up in the
    // FX extra: 8 is the record's last field. With price kind 3 the extra arguments are accepted
    // but leave the loan fields at 0. PrevBalance=1 lets the exit orders take a position day as
    // fifth argument, and BrokerID=1 makes them carry B9, which the buy, sell and stop orders
    // carry without it.
    const char* settings;
    const char* call;
    std::string result;  // the host's answer, or the exception
    // Fields a method has no argument for keep the record's initial values, such as position day
    // 1. OrderExit fills its optional ones: quantity 0 and price kind 1 when left out. Its price
    // kind 6 demands a fourth argument even without the FX setting.
    const char* record;  // "" when nothing is sent
  } rows[] = {
      {"", "Acc.OrderBuy('IF2701', 2, 3800.5, 3)", "41", "1|A1|IF2701||2|3|3800.5|B9|0|1|0|0||0"},
      {"", "Acc.OrderBuy('IF2701', 2, 3800.5, 3, 4, 9)", "41", "1|A1|IF2701||2|3|3800.5|B9|0|1|0|4||0"},  // no loan date
      {"", "Acc.OrderBuy('IF2701', 2, 3800.5)", CountError(24, "OrderBuy", 4), ""},
      {"", "Acc.OrderSell('IF2701', 1, 3801, 2, 5, 20260105)", "41", "2|A1|IF2701||1|2|3801|B9|0|1|20260105|5||0"},
      {"", "Acc.OrderSell('IF2701', 1, 3801, 6, 8)", "41", "2|A1|IF2701||1|6|3801|B9|0|1|0|8||0"},  // FX off: a loan kind
      {"FX=1\r\n", "Acc.OrderBuy('IF2701', 1, 3800, 6, 8)", "41", "1|A1|IF2701||1|6|3800|B9|0|1|0|0||8"},
      {"FX=1\r\n", "Acc.OrderSell('IF2701', 1, 3800, 6)", CountError(23, "OrderSell", 5), ""},
      {"FX=1\r\n", "Acc.OrderSell('IF2701', 1, 3800, 6, 8, 9)", CountError(23, "OrderSell", 5), ""},
      {"FX=1\r\n", "Acc.OrderSell('IF2701', 1, 3800, 3, 8, 9)", "41", "2|A1|IF2701||1|3|3800|B9|0|1|0|0||0"},
      {"", "Acc.OrderCancel('77')", "41", "16|A1||77|0|0|0||0|1|0|0||0"},
      {"", "Acc.OrderCancel('77', 1)", CountError(23, "OrderCancel", 1), ""},
      {"", "Acc.OrderReplace('77', 3, 3799)", "41", "12|A1||77|3|0|3799||0|1|0|0||0"},
      {"", "Acc.OrderReplace('77', 3)", CountError(23, "OrderReplace", 3), ""},
      {"", "Acc.OrderReplacePrice('77', 3799)", "41", "8|A1||77|0|0|3799||0|1|0|0||0"},
      {"", "Acc.OrderReplacePrice('77', 3799, 3790)", "41", "8|A1||77|0|0|3799||3790|1|0|0||0"},
      {"", "Acc.OrderReplacePrice('77')", CountError(24, "OrderReplacePrice", 2), ""},
      {"", "Acc.OrderExit('X')", "41", "96|A1|||0|1|0||0|1|0|0|X|0"},
      {"", "Acc.OrderExit('X', 2)", "41", "96|A1|||2|1|0||0|1|0|0|X|0"},
      {"", "Acc.OrderExit('X', 2, 3)", "41", "96|A1|||2|3|0||0|1|0|0|X|0"},
      {"", "Acc.OrderExit('X', 2, 6, 4)", "41", "96|A1|||2|6|0||0|1|0|0|X|4"},
      {"", "Acc.OrderExit('X', 2, 6)", CountError(23, "OrderExit", 4), ""},
      {"", "Acc.OrderExit()", CountError(24, "OrderExit", 1), ""},
      {"", "Acc.OrderExitLong('IF2701', 1, 3800, 3)", "41", "32|A1|IF2701||1|3|3800||0|1|0|0||0"},
      {"", "Acc.OrderExitShort('IF2701', 1, 3800, 3, 0)", CountError(23, "OrderExitShort", 4), ""},
      {"PrevBalance=1\r\n", "Acc.OrderExitShort('IF2701', 1, 3800, 3, 0)", "41", "64|A1|IF2701||1|3|3800||0|0|0|0||0"},
      {"PrevBalance=1\r\n", "Acc.OrderExitLong('IF2701', 1, 3800)", CountError(24, "OrderExitLong", 4), ""},
      {"BrokerID=1\r\n", "Acc.OrderExitLong('IF2701', 1, 3800, 3)", "41", "32|A1|IF2701||1|3|3800|B9|0|1|0|0||0"},
      {"BrokerID=1\r\n", "Acc.OrderExitLong('IF2701', 1, 3800, 3, 1)", CountError(23, "OrderExitLong", 4), ""},
      {"", "Acc.OrderStopBuy('IF2701', 1, 3800, 3810, 4)", "41", "128|A1|IF2701||1|4|3800|B9|3810|1|0|0||0"},
      {"", "Acc.OrderStopSell('IF2701', 1, 3800, 3790, 4)", "41", "256|A1|IF2701||1|4|3800|B9|3790|1|0|0||0"},
      {"", "Acc.OrderStopSell('IF2701', 1, 3800, 3790)", CountError(23, "OrderStopSell", 5), ""},
  };
  for (const auto& row : rows) {
    // The file is rewritten in full for each row, so an option from the row before does not
    // linger.
    autoengine_test::WriteBytes(Path("autoengine.ini"), std::string("[Config]\r\n") + row.settings);
    autoengine::LoadSpotConfig(autoengine::kEngineSettingsFile);
    host_.orders.clear();
    EXPECT_EQ(Eval(engine, row.call), row.result) << row.settings << row.call;
    // Comparing the whole list proves two things: a refused call sent nothing, and an accepted one
    // sent exactly one order.
    EXPECT_EQ(host_.orders, std::string(row.record).empty() ? std::vector<std::string>{}
                                                             : std::vector<std::string>{row.record})
        << row.settings << row.call;
  }
  // The host's answer comes back unchanged, 0 and negative values included.
  for (int answer : {0, -1, -7, 123456}) {
    host_.orderAnswer = answer;
    EXPECT_EQ(Eval(engine, "Acc.OrderCancel('1')"), std::to_string(answer));
  }
}

TEST(OrderRequestRecord, InitGivesTheInitialValuesInRawStorageAndFreeEndsItsTexts) {
  // The array is bare bytes, so it needs the record's alignment spelled out before a record may be
  // constructed in it.
  alignas(SPOT_ORDER_REQ) unsigned char storage[sizeof(SPOT_ORDER_REQ)];
  // The non-zero pattern makes a field that the construction left untouched show up, where zeroed
  // storage could hide it.
  std::memset(storage, 0xA5, sizeof storage);  // whatever the stack held
  SPOT_ORDER_REQ* req = InitSpotOrderReq(reinterpret_cast<SPOT_ORDER_REQ*>(storage));
  ASSERT_EQ(static_cast<void*>(req), static_cast<void*>(storage));
  EXPECT_TRUE(req->account.IsEmpty() && req->code.IsEmpty() && req->orderNumber.IsEmpty() && req->brokerID.IsEmpty() &&
              req->exitCode.IsEmpty());
  // The OR of the values is 0 only when each of them is 0. The position day is checked apart
  // because it starts at 1.
  EXPECT_EQ(req->orderType | req->quantity | req->priceKind | req->loanDate | req->loanKind | req->fxExtra, 0);
  EXPECT_EQ(req->price, 0.0);
  EXPECT_EQ(req->stopPrice, 0.0);
  EXPECT_EQ(req->positionDay, 1);
  req->exitCode = "a text long enough to live outside the string itself";
  // This ends the record's life but not the storage, which is a local array; req must not be read
  // after it.
  FreeSpotOrderReq(req);  // the sanitizers see a leak or a bad free
  EXPECT_EQ(InitSpotOrderReq(nullptr), nullptr);
  FreeSpotOrderReq(nullptr);
}

// Both numbers in the strategy file carry trailing blanks. The host has to recognise the account
// as "9999", and the message has to show the display number as "99-99", so each is trimmed.
TEST_F(AccountTest, ALiveRunAsksTheHostAboutTheTrimmedNumber) {
  const std::string path = Strategy("padded", "<Object Name=\"Acc\" Type=\"4\" AccountNumber=\"9999  \" "
                                              "DisplayAccountNumber=\"99-99  \"/>");
  CWrapSpotCore engine;
  ASSERT_EQ(engine.Create(path.c_str(), &host_, &parent_), 1);
  EXPECT_EQ(engine.Run(1), 1);  // a verification asks nothing
  EXPECT_EQ(engine.Run(0), 0);  // "9999" is the host's unknown account
  CString text;
  text.Format(autoshared::GetSpotMsg(59), "Acc", "99-99");
  // The list holds this one message, which also shows that the verification before it reported
  // nothing.
  EXPECT_EQ(host_.messages, std::vector<std::string>{text.GetString()});
}

}  // namespace account_tests
