// The ledger's price table and real-time prices, the account figures from the books and
// the funds record, and the account interfaces answered from them.
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "autoengine/wrapspotcore.h"
#include "basekit/rtreceiver.h"
#include "ledgerfixture.h"
#include "push_feed.h"
#include "symboltable/symboltable.h"
#include "tradewatch/accountinfo.h"

namespace ledger_figure_cases {

using namespace ledgertest;

// The helpers fill separate sources: AnswerBooks the positions, StoreFunds the funds record, Push
// the real-time prices. A figure that combines sources needs each of them filled first, so the
// tests call the helpers in that order.
class LedgerFigureTest : public LedgerTest {
 public:
  // demo01: m2705 long 2 opened today (open cost 20200) and cu2702 short 3 from yesterday
  // (position cost 15150), settled at 1015 and 1000; its funds record.
  void AnswerBooks(const char* account = "demo01") {
    // The two costs differ so that an average shows which one was used: the open cost gives 20200
    // / (2 x 10) = 1010, the position cost 20000 / (2 x 10) = 1000.
    auto m = Position("m2705", '2', 0, 2, 20000, 1015, account);
    m.OpenCost = 20200;
    // Here the position cost gives 15150 / (3 x 5) = 1010 and the open cost 15000 / 15 = 1000, the
    // reverse of the row above.
    auto cu = Position("cu2702", '3', 3, 3, 15150, 1000, account);
    cu.OpenCost = 15000;
    CNoticeWnd w;
    // The query has to come first, because Answer takes its tag, transaction code, account and
    // broker from the last request the main frame recorded.
    Query(w, orders::kTrQueryPositions, 0, account);
    Answer(Body(std::vector<CThostFtdcInvestorPositionField>{m, cu}));
  }
  static void StoreFunds(const char* account = "demo01") {
    // Zero-initialised, so the copied names end in a terminator and the figures not set below are
    // 0.
    CThostFtdcTradingAccountField f{};
    std::strcpy(f.BrokerID, "9999");
    std::strcpy(f.AccountID, account);
    f.PreBalance = 1000000;
    f.CloseProfit = 500;
    f.Commission = 20;
    f.Deposit = 3000;
    f.Withdraw = 1000;
    f.Available = 800000;
    f.PositionProfit = 250;
    f.FrozenMargin = 4321;
    f.CurrMargin = 7777;
    std::strcpy(f.TradingDay, "20261216");
    // The temporary returned by Body lives to the end of this statement, so its bytes are valid
    // for the whole call and no longer.
    LibStoreDeposit(books::kTrFunds, reinterpret_cast<const BYTE*>(Body(std::vector<CThostFtdcTradingAccountField>{f}).data()));
  }
  // A quote of the symbol through the ledger's receiver; waits (bounded) until the ledger
  // has taken its buffer.
  void Push(const char* symbol, const char* price, int kind = TIV_PUSH_TICK) {
    RT_TICK tick;
    std::memset(&tick, ' ', sizeof tick);  // blank-padded fields, as the main frame builds them
    // Copies the characters without a terminator, which would break the blank padding. The text
    // must fit its field, as nothing here checks the length.
    std::memcpy(tick.szCode, symbol, std::strlen(symbol));
    std::memcpy(tick.szPrice, price, std::strlen(price));
    // Set after the blank fill, which would otherwise leave a pointer made of space characters.
    tick.pCodeTable = CCodeTableMan::GetCodeRecord(symbol, 1);
    // Holds the head's integers followed by a pointer to the tick, not the tick itself.
    BYTE head[basekit::kRtPushHeadLen + sizeof(BYTE*)] = {};
    RT_PUSH push{2, 1, 0, kind, reinterpret_cast<BYTE*>(&tick)};
    std::memcpy(head, &push, sizeof head);  // the four integers and the body pointer
    CIFAutoCommRcv* rcv = ledger_->PriceReceiver();
    // A failed ASSERT leaves only this helper. The calling test goes on, with the failure
    // recorded.
    ASSERT_NE(rcv, nullptr);
    // The length counts the head and the whole tick, although the head carries just the tick's
    // address. Both are locals and stay valid until the wait below has ended.
    ASSERT_EQ(rcv->RcvAutoUpdateData(basekit::kRtPushHeadLen + static_cast<LONG>(sizeof tick), head), 1);
    auto* thread = static_cast<CCurPriceUpdateRcvThread*>(rcv);
    // The bound is 400 rounds of 5 ms, so about two seconds of real time and the same two seconds
    // on the test's clock.
    for (int i = 0; i < 400; ++i) {
      clock_->AdvanceMs(5);  // the receiver polls on the test's clock
      Pump();
      CPtrArray left;
      // Checked after the pump, so that messages already posted to the ledger are handled before
      // the buffer is looked at.
      if (!thread->GetReadBuffer(&left)) return;
      // Moving the manual clock gives no other thread time to run; the real sleep does.
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    FAIL() << "the ledger never took the quote";
  }
};

TEST_F(LedgerFigureTest, PositionAnswersSeedTheTableAndRealTimePricesMoveOnlyItsSymbols) {
  AnswerBooks();
  // The main frame files registrations under the receiver's address. It is kept here as a plain
  // key and not dereferenced, so it can still be looked up after the window is destroyed.
  const void* rcv = ledger_->PriceReceiver();
  // The order is that of the rows in the position answer.
  ASSERT_EQ(main_->registered[rcv], (std::vector<std::string>{"m2705", "cu2702"}));
  EXPECT_EQ(main_->registrationModes, (std::vector<int>{1, 1}));
  // Before any quote arrives the price is the settlement price of the position row.
  EXPECT_DOUBLE_EQ(ledger_->GetCurrentPriceByFullCode("m2705"), 1015);
  EXPECT_DOUBLE_EQ(ledger_->GetCurPrice("cu2702"), 1000);
  EXPECT_DOUBLE_EQ(ledger_->GetCurrentPriceByFullCode("zz9999"), 0) << "unknown symbol";

  // The same symbols again: no second registration.
  AnswerBooks();
  // The main frame keeps duplicates and logs each request's mode, so a repeated registration would
  // raise this count to 3 or 4.
  EXPECT_EQ(main_->registrationModes.size(), 2u);
  // A symbol already on the list answers 1 without a new message to the main frame; the count
  // checked below covers this call and the refused one.
  EXPECT_EQ(ledger_->SiseHogaAutoUpdateON("m2705"), 1);
  EXPECT_EQ(ledger_->SiseHogaAutoUpdateON("zz9999"), 0) << "unknown to the symbol master";
  EXPECT_EQ(main_->registrationModes.size(), 2u);

  Push("m2705", "1020");
  EXPECT_DOUBLE_EQ(ledger_->GetCurrentPriceByFullCode("m2705"), 1020);
  Push("cu2702", "990", TIV_PUSH_FIRST_TICK);
  EXPECT_DOUBLE_EQ(ledger_->GetCurrentPriceByFullCode("cu2702"), 990) << "the first quote counts as a quote";
  Push("cu2702", "900", TIV_PUSH_HOKA);
  EXPECT_DOUBLE_EQ(ledger_->GetCurrentPriceByFullCode("cu2702"), 990) << "price levels are no price";
  // The ledger still has to take this buffer, or Push would fail, even though no price results
  // from it.
  Push("zz9999", "5");
  EXPECT_DOUBLE_EQ(ledger_->GetCurrentPriceByFullCode("zz9999"), 0) << "not in the table: nothing changes";

  // The valuation follows: m (1020-1010)x2x10 = 200, cu short (1010-990)x3x5 = 300.
  EXPECT_DOUBLE_EQ(ledger_->LibCalcValuation("demo01"), 500);

  // Destruction takes the symbols off the main frame's list.
  ledger_->DestroyWindow();
  // Looking up a missing key would also give an empty list; the check near the start of the test
  // shows that the list was filled before.
  EXPECT_TRUE(main_->registered[rcv].empty());
}

// Each case pairs a figure's index with the value expected from the record and the books. Index
// 100 comes to 1002730 and index 1000 to 799750. Index 21 turns the trading day's text into the
// number 20261216, and 12 and -1 give the same figure.
TEST_F(LedgerFigureTest, FundsFiguresFromTheLastFundsRecordOfTheAccount) {
  AnswerBooks();
  StoreFunds();
  // Valuation at the settlement prices: m (1015-1010)x2x10 = 100, cu short (1010-1000)x3x5 = 150.
  struct Case {
    int index;
    double value;
  } cases[] = {
      {3, 1000000}, {7, 3000},   {8, 1000},     {9, 4321},       {12, 7777}, {-1, 7777},
      {18, 800000}, {21, 20261216}, {55, 0},
      {100, 250 + 1000000 + 500 - 20 + 3000 - 1000},  // deposits and withdrawals of the day included
      {1000, 800000 - 250},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(ledger_->GetDepositData("demo01", c.index), c.value) << c.index;

  // An account with books but without a funds record answers 0 everywhere.
  AnswerBooks("demo02");
  // The demo02 positions have a valuation of 250, so treating the missing record as zeros would
  // give 250 at index 100 and -250 at index 1000 instead of 0.
  for (int index : {-1, 0, 3, 9, 17, 18, 21, 27, 100, 1000})
    EXPECT_DOUBLE_EQ(ledger_->GetDepositData("demo02", index), 0) << index;
  EXPECT_DOUBLE_EQ(ledger_->GetDepositData("nobody", 3), 0);
}

// Side 0 takes both sides, 1 the short one and 2 the long one, so the quantities are 3 + 2 = 5, 3
// and 2. A side outside these, such as 3, sums to 0.
TEST_F(LedgerFigureTest, SumsOverPositionsByKindAndSide) {
  AnswerBooks();
  struct Case {
    int flags, side, figure;
    double sum;
  } cases[] = {
      {1, 0, 2, 5},        {1, 1, 2, 3},    {1, 2, 2, 2},  {1, 3, 2, 0},  // quantities by side
      {4, 0, 2, 5},        {2, 0, 2, 0},    {8, 0, 2, 0},                 // futures pass bit 4 only
      {1, 2, 0, 1015 * 2 * 10},                                           // traded amount at the table's price
      {1, 0, 1, 1010 + 1010},                                             // open cost today, position cost else
      {1, 0, 3, 0},        {1, 0, 6, 0},    {1, 0, 7, 0},                 // no option quote window
  };
  // The traded amount is 1015 x 2 x 10 = 20300. Figure 1 adds the averages per row without
  // weighting them by quantity: 20200 / 20 + 15150 / 15 = 2020.
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(ledger_->GetTotalBalanceData("demo01", c.flags, c.side, c.figure), c.sum)
        << c.flags << "/" << c.side << "/" << c.figure;
}

TEST_F(LedgerFigureTest, ARowLeftAtQuantityZeroAveragesToZero) {
  AnswerBooks();
  // Points at a row of the books, so the quantity written below is the one the ledger's own sums
  // meet.
  GWJANGO_ITEM* row = books::GetBalanceInfoByIndex("demo01", 0);
  ASSERT_NE(row, nullptr);
  row->nPosition = 0;
  // The row keeps its open cost of 20200, so dividing by 0 x 10 would give infinity and spoil the
  // valuation and the sums checked next.
  EXPECT_DOUBLE_EQ(ledger::AveragePrice(*row), 0);
  EXPECT_TRUE(std::isfinite(ledger_->LibCalcValuation("demo01")));
  EXPECT_TRUE(std::isfinite(ledger_->GetTotalBalanceData("demo01", 1, 0, 1)));
  // A copy, so that the stored row keeps its code record.
  GWJANGO_ITEM bare = *row;
  bare.pCodeTable = nullptr;
  EXPECT_DOUBLE_EQ(ledger::AveragePrice(bare), 0) << "without an instrument";
}

TEST_F(LedgerFigureTest, UnfilledOptionOrdersSumInSixtyFourBits) {
  // Symbols whose fourth character is '2' or '3' count; the master knows none of them.
  auto a = Order("1", "S1", "ab32", '3', 30, 30);  // 1000.00 x 30 lots: 100000 x 30 x 1000
  // The remaining 2 lots count, not the 5 ordered.
  auto b = Order("2", "S2", "cd23", '1', 2, 5);
  b.LimitPrice = 2.5;                                // 250 x 2 x 1000
  auto c = Order("3", "S3", "ef2x", '3', 4, 4);
  c.LimitPrice = 0;                                  // no price, no instrument: passed over
  auto d = Order("4", "S4", "m2705", '3', 9, 9);      // fourth character '7'
  // Feed hands the orders straight to the books, so no request has to be recorded beforehand.
  ASSERT_EQ(Feed(orders::kTrQueryOrders, Body(std::vector<CThostFtdcOrderField>{a, b, c, d})), 0);
  // The first order alone is worth 3000000000, above the 2147483647 a signed 32-bit integer can
  // hold.
  EXPECT_EQ(ledger_->GetOptNocPrice("9999", "demo01"), 3000000000LL + 500000LL);
  EXPECT_EQ(ledger_->GetOptNocPrice("9999", "nobody"), 0);
}

// ---- the account interfaces ----

class AccountInfoTest : public LedgerFigureTest {
 public:
  void SetUp() override {
    LedgerFigureTest::SetUp();
    records_.resize(2);
    // Init must come before the copies below: they write six characters and no terminator, so the
    // rest of the field is what Init left.
    for (KEJA_DETAIL& r : records_) r.Init();
    std::memcpy(records_[0].szAccNo, "demo01", 6);
    records_[0].cKind = '1';
    std::memcpy(records_[1].szAccNo, "demo02", 6);
    records_[1].cKind = '2';
    // The table holds a bare pointer into the vector, so records_ must not be resized after this.
    main_->accountTable = {2, records_.data()};
    // Records the module state current now, before a test switches to another one. The formula
    // calls are later expected to run in this state.
    info_.SaveMyModuleState();
    info_.Attach(ledger_.get(), main_->GetSafeHwnd());
  }
  // The fixture's members are destroyed after TearDown, so the records outlive the main frame that
  // points at them.
  std::vector<KEJA_DETAIL> records_;
  CTradeAccountInfo info_;
};

TEST_F(AccountInfoTest, TheAccountTableAndUnmanagedAccounts) {
  // One object answers both interfaces. For an account without books they differ: the automation
  // side gives -1 or an empty text, the formula side 0.
  CIFSystemAccountInfo& sys = info_;
  ISpotAccountInfo& spot = info_;
  EXPECT_EQ(sys.GetNumAccounts(), 2);
  EXPECT_EQ(sys.GetAccount(0), "demo01");
  EXPECT_EQ(sys.GetAccount(1), "demo02");
  EXPECT_EQ(sys.GetAccount(-1), "");
  EXPECT_EQ(sys.GetAccount(2), "") << "the table's size";
  EXPECT_EQ(sys.GetAccountType("demo01"), 1);
  EXPECT_EQ(sys.GetAccountType("demo02"), 2);
  EXPECT_EQ(sys.GetAccountStatus("demo01"), 0);
  EXPECT_EQ(spot.OnGetBalanceCount("demo01", 0), -1) << "not managed by the ledger";
  EXPECT_DOUBLE_EQ(spot.OnGetBalanceAvgUnitCost("demo01", 0), -1.0);
  EXPECT_EQ(spot.OnGetBalanceItemCode("demo01", 0), "");
  EXPECT_EQ(spot.OnGetTheNumberOfUncontracts("demo01"), -1);
  EXPECT_EQ(sys.GetNumPositions("demo01"), 0);
  // With a count of 0 the main frame answers no table at all, so the null record pointer is never
  // handed out.
  main_->accountTable = {0, nullptr};
  EXPECT_EQ(sys.GetNumAccounts(), 0) << "no table";
  EXPECT_EQ(sys.GetAccount(0), "");
}

TEST_F(AccountInfoTest, AShortOfTwoAboveItsAverageLosesAndTheMarginIsTheFrozenOne) {
  // The position cost is 0, so an average of 1000 can come only from the open cost set next.
  auto cu = Position("cu2702", '3', 0, 2, 0, 1030);
  cu.OpenCost = 10000;  // average 10000 / (5 x 2) = 1000; opened today on a Shanghai-type exchange
  CNoticeWnd w;
  Query(w, orders::kTrQueryPositions, 0);
  Answer(Body(std::vector<CThostFtdcInvestorPositionField>{cu}));
  StoreFunds();
  CIFSystemAccountInfo& sys = info_;
  EXPECT_EQ(sys.GetAccountStatus("demo01"), 1);
  EXPECT_EQ(sys.GetNumPositions("demo01"), 1);
  EXPECT_EQ(sys.GetPositionQuantity("demo01", "cu2702", 0), 2);
  EXPECT_DOUBLE_EQ(sys.GetPositionAveragePrice("demo01", "cu2702", 1), 1000);
  EXPECT_DOUBLE_EQ(sys.GetPositionMarketValue("demo01", "cu2702"), 1030);
  // A short loses when the price rises: 30 points x 2 lots x 5 = 300, negative. The quantity
  // itself is reported as a positive 2.
  EXPECT_DOUBLE_EQ(sys.GetPositionOpenPL("demo01", "cu2702", 0), -(1030 - 1000) * 2 * 5);
  EXPECT_DOUBLE_EQ(sys.GetPositionOpenPL("demo01", "cu2702", 2), 0) << "no long position";
  EXPECT_DOUBLE_EQ(sys.GetOpenOrderInitialMargin("demo01"), 4321) << "the frozen margin";
  EXPECT_DOUBLE_EQ(sys.GetUnclearedDeposits("demo01"), 7777);
  // Positions are numbered from 0 and named by the display short code, not by the instrument code
  // the other calls take.
  EXPECT_EQ(sys.GetPositionSymbol(0, "demo01"), CCodeTableMan::GetDisplayShortCode(CCodeTableMan::GetCodeRecord("cu2702")));
  EXPECT_EQ(sys.GetPositionSymbol(1, "demo01"), "");
}

TEST_F(AccountInfoTest, EveryFormulaCallRunsInTheTradeManagersModuleState) {
  AnswerBooks();
  AFX_MODULE_STATE caller;
  // The caller's state is a local, so the former one has to be put back before the test ends. The
  // checks in between are EXPECTs, which do not return early, so the last line is reached.
  AFX_MODULE_STATE* before = AfxSetModuleState(&caller);
  CIFSystemAccountInfo& sys = info_;
  using Call = std::function<void()>;
  const std::vector<std::pair<const char*, Call>> calls = {
      {"GetAccount", [&] { sys.GetAccount(0); }},
      {"GetAccountStatus", [&] { sys.GetAccountStatus("demo01"); }},
      {"GetAccountType", [&] { sys.GetAccountType("demo01"); }},
      {"GetNumAccounts", [&] { sys.GetNumAccounts(); }},
      {"GetNumPositions", [&] { sys.GetNumPositions("demo01"); }},
      {"GetOpenOrderInitialMargin", [&] { sys.GetOpenOrderInitialMargin("demo01"); }},
      {"GetPositionAveragePrice", [&] { sys.GetPositionAveragePrice("demo01", "m2705", 0); }},
      {"GetPositionMarketValue", [&] { sys.GetPositionMarketValue("demo01", "m2705"); }},
      {"GetPositionOpenPL", [&] { sys.GetPositionOpenPL("demo01", "m2705", 0); }},
      {"GetPositionQuantity", [&] { sys.GetPositionQuantity("demo01", "m2705", 0); }},
      {"GetPositionSymbol", [&] { sys.GetPositionSymbol(0, "demo01"); }},
      {"GetUnclearedDeposits", [&] { sys.GetUnclearedDeposits("demo01"); }},
  };
  for (const auto& [name, call] : calls) {
    // Cleared before each call; otherwise the state recorded by an earlier call would satisfy the
    // check for one that records nothing.
    info_.SetTargetModuleState(nullptr);
    call();
    EXPECT_EQ(AfxGetModuleState(), &caller) << name << " returns in the caller's state";
    EXPECT_EQ(info_.GetTargetModuleState(), &caller) << name;
  }
  main_->tableAskedIn = nullptr;
  // This call asks the main frame for the account table, and the main frame notes the module state
  // current at that moment. That shows the state inside the call, which cannot be seen from
  // outside.
  sys.GetAccountType("demo01");
  EXPECT_EQ(main_->tableAskedIn, info_.GetMyModuleState()) << "the answer runs in the trade manager's state";
  // Without this, the check above would also hold if no switch had taken place.
  EXPECT_NE(info_.GetMyModuleState(), &caller);
  // The automation engine's interface does not switch.
  main_->tableAskedIn = nullptr;
  static_cast<ISpotAccountInfo&>(info_).OnGetTheNumberOfBalances("demo01");
  EXPECT_EQ(AfxGetModuleState(), &caller);
  AfxSetModuleState(before);
}

TEST_F(AccountInfoTest, TheLedgerWindowHandsTheInterfaceToTheAutomationEngineWhileItExists) {
  AFX_MODULE_STATE creator;
  AFX_MODULE_STATE* before = AfxSetModuleState(&creator);
  {
    CGawonLedgerLink link;
    ASSERT_TRUE(link.CreateLedgerWnd(manager_.get(), main_->GetSafeHwnd()));
    // Switched back before the checks, so that finding the creator's state below proves it was
    // saved at creation rather than read now.
    AfxSetModuleState(before);
    // The cast matters: with several bases, the interface's address can differ from that of the
    // whole object.
    EXPECT_EQ(CWrapSpotCore::GetIAccountInfo(), static_cast<ISpotAccountInfo*>(&link.AccountInfo()));
    EXPECT_EQ(link.AccountInfo().GetMyModuleState(), &creator) << "the state current at creation";
    link.DestroyLedgerWnd();
    EXPECT_EQ(CWrapSpotCore::GetIAccountInfo(), nullptr);
    // The same link can create its window again. This one is left open, so the end of the scope
    // has to withdraw the interface.
    ASSERT_TRUE(link.CreateLedgerWnd(manager_.get(), main_->GetSafeHwnd()));
    EXPECT_NE(CWrapSpotCore::GetIAccountInfo(), nullptr);
  }
  EXPECT_EQ(CWrapSpotCore::GetIAccountInfo(), nullptr) << "a link freed without its window's end";
}

}  // namespace ledger_figure_cases

namespace ledger_figure_cases {

using namespace ledgertest;

class LedgerThreadTest : public LedgerFigureTest {
 protected:
  void SetUp() override {
    LedgerFigureTest::SetUp();
    // Set after the base SetUp, which creates the main frame, and before any books are answered,
    // so that the feed sees the ledger's first registration.
    main_->onRegistration = [this](WPARAM w, LPARAM l) { feed_.Track(w, l); };
  }
  // Quotes of m2705 from 1016 up, one a point: the last at 1015 + count.
  static std::vector<testframe::PushRecord> Rising(int count) {
    std::vector<testframe::PushRecord> ticks;
    for (int i = 1; i <= count; ++i) {
      RT_TICK tick;
      std::memset(&tick, ' ', sizeof tick);
      std::memcpy(tick.szCode, "m2705", 5);
      const std::string price = std::to_string(1015 + i);
      std::memcpy(tick.szPrice, price.data(), price.size());
      tick.pCodeTable = CCodeTableMan::GetCodeRecord("m2705", 1);
      // The tick's bytes are copied into the record, including the code record pointer, so the
      // records are usable only while the code table stays loaded.
      ticks.push_back({TIV_PUSH_TICK, std::string(reinterpret_cast<const char*>(&tick), sizeof tick)});
    }
    return ticks;
  }
  // Outlives the main frame, which TearDown frees, so the registration hook never refers to a
  // destroyed feed.
  testframe::CPushFeed feed_{testframe::CPushFeed::Head::Realtime};
};

// Quotes pushed from another thread while the window thread reads the prices and the
// valuation, then while the ledger closes: the last quote's price and valuation stand, and
// the closed ledger leaves the pusher no receiver.
TEST_F(LedgerThreadTest, QuotesFromAnotherThreadWhileTheLedgerValuesAndCloses) {
  testframe::CPushFeed& feed = feed_;
  AnswerBooks();
  // Two symbols are registered, but under one receiver.
  ASSERT_EQ(feed.Receivers(), 1);
  feed.Start(Rising(200));
  double valuation = 0;
  auto step = [&] {
    clock_->AdvanceMs(5);  // the receiver polls on the test's clock
    valuation = ledger_->LibCalcValuation("demo01");
  };
  // Both conditions are needed: the feed can have pushed its last quote before the ledger has read
  // it. The last of 200 quotes is 1015 + 200 = 1215.
  EXPECT_TRUE(feed.ServeUntil(step, [&] { return feed.Ended() && ledger_->GetCurrentPriceByFullCode("m2705") == 1215; }))
      << ledger_->GetCurrentPriceByFullCode("m2705");
  EXPECT_EQ(feed.Refused(), 0);
  // m (1215-1010)x2x10 = 4100, cu short (1010-1000)x3x5 = 150.
  EXPECT_TRUE(feed.ServeUntil(step, [&] { return valuation == 4250; })) << valuation;

  feed.Start(Rising(400));
  ASSERT_TRUE(feed.ServeUntil(step, [&] { return feed.Queued() >= 300; }));
  // Taken before the window is destroyed and used afterwards just as a key.
  const void* rcv = ledger_->PriceReceiver();
  ledger_->DestroyWindow();
  EXPECT_EQ(feed.Receivers(), 0) << "the stopped receiver is out of the table";
  EXPECT_TRUE(main_->registered[rcv].empty());
  // Read after the close, so any quote queued from here on would show as a difference once the
  // feed has ended.
  const int queued = feed.Queued();
  EXPECT_TRUE(feed.ServeUntil(step, [&] { return feed.Ended(); }));
  EXPECT_EQ(feed.Queued(), queued) << "nothing reached the closed ledger's receiver";
}

}  // namespace ledger_figure_cases
