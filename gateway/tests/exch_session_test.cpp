// The exchange-API connection thread against the simulated exchange on loopback: the
// start-up order and status posts, refused log-ins, lost sides with and without automatic
// reconnection, orders and their notices, local answers, the session list, the log.
#include <algorithm>
#include <cstring>
#include <vector>

#include "basekit/passwordstore.h"
#include "exch_fixture.h"

using namespace exchtest;
using namespace gateway;

namespace {

// Reads four bytes in the machine's own order; memcpy because the offset need not be aligned. A
// string that is too short gives 0, which looks like a real zero, so the tests check the body's
// size as well.
int IntOf(const std::string& s, size_t at) {
  int v = 0;
  if (s.size() >= at + 4) memcpy(&v, s.data() + at, 4);
  return v;
}

// Cuts a fixed-width text field at its first NUL. A field filled to its full width has none: find
// then returns npos and all n characters stay. An offset past the end of the string makes substr
// throw.
std::string Field(const std::string& s, size_t at, size_t n) {
  std::string f = s.substr(at, n);
  return f.substr(0, f.find('\0'));
}

// The tests share one pattern: StartThread opens the sessions, WaitStatus or WaitState waits until
// they have settled, SendTrade or SendData passes a request, and WaitTrade or WaitData gives the
// index of the first matching record in trades_ or datas_. The index is negative when nothing
// matched in time, so it is checked before it is used.
class ExchSessionTest : public ExchFixture {};

TEST_F(ExchSessionTest, TradingLogsInFirstMarketDataFollowsAndSecretsStayOutOfTheLog) {
  // Switched on before the start, since the lines looked for below are written during the log-in.
  EnableLog();
  StartThread("demo02", "pw-demo02", true, 0, "DEMO", "auth-02");
  ASSERT_TRUE(WaitStatus(kStatusApiConnected));
  // Two sessions start but there is one post: it stands for both sides being ready, as the two
  // states below confirm.
  EXPECT_EQ(Statuses(), std::vector<int>{kStatusApiConnected});
  EXPECT_EQ(thread_->GetSessionState(kSessionLogin), kStateReady);
  EXPECT_EQ(thread_->GetSessionState(kSessionMarketData), kStateReady);

  CThostFtdcInvestorField investor;
  ASSERT_EQ(thread_->GetCertSvrInvestorInfo(investor), 1);
  EXPECT_STREQ(investor.InvestorID, "demo02");
  char day[9] = {}, time[9] = {};
  ASSERT_EQ(thread_->GetCertSvrLoginDate(day, time), 1);
  EXPECT_EQ(strlen(day), 8u);

  const std::string log = ReadLog();
  const size_t auth = log.find("TDAuthenticate => ");
  const size_t td = log.find("TDUserLogin => ");
  const size_t md = log.find("MDUserLogin => ");
  ASSERT_NE(auth, std::string::npos) << log;
  ASSERT_NE(td, std::string::npos);
  ASSERT_NE(md, std::string::npos);
  // Positions in the log stand for the order of calls: authentication, trading log-in, market-data
  // log-in.
  EXPECT_LT(auth, td);
  EXPECT_LT(td, md) << "the market-data session starts only after the trading session is ready";
  EXPECT_EQ(log.find("pw-demo02"), std::string::npos);
  EXPECT_EQ(log.find("auth-02"), std::string::npos);
  // The masked fields have to be present too; a log that merely left out the two lines would pass
  // the checks for the plain secrets.
  EXPECT_NE(log.find("Password[********]"), std::string::npos);
  EXPECT_NE(log.find("AuthCode[********]"), std::string::npos);
  EXPECT_NE(log.find("[9999][demo02]=>"), std::string::npos);
}

TEST_F(ExchSessionTest, LogInRefusedWith131GivesState13AndStatusMinus23) {
  StartThread("weak03", "pw-weak03");
  ASSERT_TRUE(WaitStatus(kStatusApiRefused));
  EXPECT_EQ(thread_->GetSessionState(kSessionLogin), kStateRefused);
  // The market-data session waits for a ready trading session, so after a refusal it stays as it
  // was created.
  EXPECT_EQ(thread_->GetSessionState(kSessionMarketData), kStateCreated);
  CString text;
  // The return value names the session the text belongs to; 0 means that no error is pending.
  EXPECT_EQ(thread_->GetLastError(text), kSessionLogin);
  // rfind with position 0 can match only at the start, so a result of 0 means "begins with". The
  // answers of the simulated exchange are tested for OK in the same way.
  EXPECT_EQ(std::string(text).rfind("<weak03> ", 0), 0u) << text.GetString();
  // Read once: the next call finds nothing.
  EXPECT_EQ(thread_->GetLastError(text), 0);
  EXPECT_TRUE(text.IsEmpty());
}

TEST_F(ExchSessionTest, MarketDataLostWithoutReconnectionTakesTheTradingSessionDown) {
  StartThread();
  ASSERT_TRUE(WaitStatus(kStatusApiConnected));
  // Only the market-data side is cut. The trading session's own connection is left alone, yet it
  // has to end as kStatePartnerFailed, a state that tells it apart from the side that was really
  // lost.
  ASSERT_EQ(exchange_.Command("disconnect md").rfind("OK", 0), 0u);
  ASSERT_TRUE(WaitStatus(kStatusApiLost));
  EXPECT_TRUE(WaitState(kSessionMarketData, kStateLost));
  EXPECT_TRUE(WaitState(kSessionLogin, kStatePartnerFailed));

  // An order now: the session exists but is not logged in.
  CThostFtdcInputOrderField order = Order("cu2701", THOST_FTDC_D_Buy, 77000, 1, "7");
  SendTrade(TR_ORDER_INSERT, &order, sizeof order);
  const int at = WaitTrade([](const TradeRec& r) { return r.head.nTrCode == TR_ORDER_INSERT; });
  ASSERT_GE(at, 0);
  const TradeRec& r = trades_[size_t(at)];
  // kResultTemplate0 is the answer for a session that exists but is not ready; an account with no
  // session at all gets kResultTemplate1 and another text.
  EXPECT_EQ(r.head.nResult, kResultTemplate0);
  EXPECT_EQ(r.head.nRequester, 0x1234);
  EXPECT_EQ(r.body, "TestSys(demo01) is not connected");
  // An order answered locally must give back its request slot, or lost connections would slowly
  // use the slots up.
  EXPECT_EQ(thread_->GetReqSlots().GetUsedCount(), 0);
}

// Both sides lost at once (the exchange restarting): each status post keeps the session it
// was about, though both are posted before the window takes the first.
TEST_F(ExchSessionTest, BothSidesReconnectingEachStatusKeepsItsSession) {
  // The fourth argument is 1 in the tests that expect automatic reconnection and 0 in those that
  // pass it without expecting any.
  StartThread("demo01", "pw-demo01", true, 1);
  ASSERT_TRUE(WaitStatus(kStatusApiConnected));
  ASSERT_EQ(exchange_.Command("disconnect trader").rfind("OK", 0), 0u);
  ASSERT_EQ(exchange_.Command("disconnect md").rfind("OK", 0), 0u);
  // The 2 asks for two posts of this status, one for each side that was cut.
  ASSERT_TRUE(WaitStatus(kStatusApiRetryOk, 2));
  EXPECT_TRUE(WaitState(kSessionLogin, kStateReconnected));
  EXPECT_TRUE(WaitState(kSessionMarketData, kStateReconnected));
  for (int status : {kStatusApiRetrying, kStatusApiRetryOk}) {
    SCOPED_TRACE(status);
    CString text;
    std::vector<int> sessions;
    // TakeStatus hands over one pending post of the given status and returns its session. Which
    // side reports first is not fixed, so the two results are sorted before they are compared.
    for (int i = 0; i < 2; ++i) sessions.push_back(thread_->TakeStatus(status, text));
    std::sort(sessions.begin(), sessions.end());
    EXPECT_EQ(sessions, (std::vector<int>{std::min(kSessionLogin, kSessionMarketData),
                                          std::max(kSessionLogin, kSessionMarketData)}));
    // A third take finds nothing and gives 0; had both posts shared one entry, the second take
    // would already have failed.
    EXPECT_EQ(thread_->TakeStatus(status, text), 0) << "each post is taken once";
  }
  StopThread();
}

// The CTP kind leaves reconnecting to its API; the Kingstar kind makes a new trader object.
TEST_F(ExchSessionTest, TradingLostWithReconnectionRetriesAndComesBack) {
  for (const char* site : {"DEMO", "KSDEMO"}) {
    SCOPED_TRACE(site);
    // The notes of the first site would otherwise be counted with those of the second, and the
    // check for exactly three statuses would fail.
    notify_.notes.clear();
    StartThread("demo01", "pw-demo01", true, 1, site);
    ASSERT_TRUE(WaitStatus(kStatusApiConnected));
    ASSERT_EQ(exchange_.Command("disconnect trader").rfind("OK", 0), 0u);
    ASSERT_TRUE(WaitStatus(kStatusApiRetrying));
    ASSERT_TRUE(WaitStatus(kStatusApiRetryOk));
    EXPECT_EQ(thread_->GetSessionState(kSessionLogin), kStateReconnected);
    EXPECT_EQ(thread_->GetSessionState(kSessionMarketData), kStateReady);
    const std::vector<int> s = Statuses();
    // Index 0 is the first connection, 1 the retry, 2 its success. A second kStatusApiConnected
    // after the reconnection would make it four.
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[1], kStatusApiRetrying);
    EXPECT_EQ(s[2], kStatusApiRetryOk);
    // The thread of one site has to be gone before the loop starts the next.
    StopThread();
  }
}

TEST_F(ExchSessionTest, FirstOrderNoticeCarriesTheRequestHeadAndTheFillComesAs53002) {
  StartThread();
  ASSERT_TRUE(WaitStatus(kStatusApiConnected));
  // Quotes of the instrument through the market-data session.
  BYTE block[8 + 48] = {};
  // The block is an int mode, an int count and then records of 48 bytes. The instrument stands at
  // offset 9 of its record, padded with blanks to 31 characters, so here it fills bytes 17 to 47
  // of the block.
  const int mode = 1, count = 1;
  memcpy(block, &mode, 4);
  memcpy(block + 4, &count, 4);
  memset(block + 8 + 9, ' ', 31);
  memcpy(block + 8 + 9, "cu2701", 6);
  ASSERT_EQ(thread_->SendAutoUpdatePacket(block, sizeof block, 0), 1);
  // Gives the subscription time to reach the exchange; a tick sent before that would bring no
  // quote for this thread.
  gwtest::PumpFor(300);
  ASSERT_EQ(exchange_.Command("tick").rfind("OK", 0), 0u);
  // DrainAll belongs inside the condition: it moves what has arrived into depths_, which would
  // otherwise stay empty however long the pump ran.
  ASSERT_TRUE(gwtest::PumpUntil([&] {
    DrainAll();
    return !depths_.empty();
  }));
  const CThostFtdcDepthMarketDataField depth = depths_.back();
  EXPECT_STREQ(depth.InstrumentID, "cu2701");

  // A buy at the upper limit price of the quote just received is as high as the day allows, so it
  // can be expected to fill; the wait for the trade notice below depends on that.
  CThostFtdcInputOrderField order = Order("cu2701", THOST_FTDC_D_Buy, depth.UpperLimitPrice, 1, "11");
  SendTrade(TR_ORDER_INSERT, &order, sizeof order, "demo01", "order-tag");
  const int first = WaitTrade([](const TradeRec& r) { return r.head.nTrCode == TR_ORDER_INSERT; });
  ASSERT_GE(first, 0);
  // A copy and not a reference, because the later waits add to trades_ and may move its elements.
  const TradeRec n = trades_[size_t(first)];
  EXPECT_EQ(n.head.nRequester, 0x1234);
  EXPECT_EQ(n.head.nResult, 0);
  EXPECT_EQ(n.head.nMsgKind, 3);
  EXPECT_EQ(std::string(n.head.szReqTag, 9), "order-tag");
  // An int for the notice kind, an int for the number of records, then the order itself.
  ASSERT_EQ(n.body.size(), 8 + sizeof(CThostFtdcOrderField));
  EXPECT_EQ(IntOf(n.body, 0), 0);  // accepted, opening
  EXPECT_EQ(IntOf(n.body, 4), 1);
  CThostFtdcOrderField o;
  memcpy(&o, n.body.data() + 8, sizeof o);
  EXPECT_STREQ(o.OrderRef, "11");
  // The result head: the copied head fields and the session's account.
  EXPECT_EQ(n.result.substr(0, 8), "12  34  ");
  // The broker takes 11 bytes from offset 84 and the investor 16 bytes from 95, the layout that
  // BuildTradeResultHead writes.
  EXPECT_EQ(Field(n.result, 84, 11), "9999");
  EXPECT_EQ(Field(n.result, 95, 16), "demo01");

  const int fill = WaitTrade([](const TradeRec& r) { return r.head.nTrCode == TR_RTN_TRADE; });
  ASSERT_GE(fill, 0);
  const TradeRec f = trades_[size_t(fill)];
  // A fill is not the answer to a request, so it names no requesting window; its body also has
  // just the count before the record, without a notice kind.
  EXPECT_EQ(f.head.nRequester, 0);
  EXPECT_EQ(f.head.nFlags, 0);
  EXPECT_EQ(f.head.nBodyLen, int(4 + sizeof(CThostFtdcTradeField)));
  EXPECT_EQ(IntOf(f.body, 0), 1);
  EXPECT_EQ(Field(f.result, 95, 16), "demo01");
  // Every later notice of the order goes without a requesting window.
  for (size_t i = size_t(first) + 1; i < trades_.size(); ++i)
    if (trades_[i].head.nTrCode == TR_ORDER_INSERT) {
      EXPECT_EQ(trades_[i].head.nRequester, 0);
    }
  // The first notice used up the stored reference to the request. That is why the later notices
  // have no window to go to, and an entry still here would mean that the request was never
  // matched.
  EXPECT_EQ(thread_->GetOrderRefs().GetCount(), 0);
}

TEST_F(ExchSessionTest, OrderRefusedByTheFrontAnswersWithTheErrorInTheBody) {
  StartThread();
  ASSERT_TRUE(WaitStatus(kStatusApiConnected));
  // The exchange is told to refuse with code 22, which has to come back both as nResult and, five
  // digits wide, as [00022] in the text.
  ASSERT_EQ(exchange_.Command("reject-order 1 22").rfind("OK", 0), 0u);
  CThostFtdcInputOrderField order = Order("cu2701", THOST_FTDC_D_Buy, 77000, 1, "21");
  SendTrade(TR_ORDER_INSERT, &order, sizeof order);
  // The test for a result other than 0 passes over an ordinary order notice with the same TR.
  const int at = WaitTrade([](const TradeRec& r) { return r.head.nTrCode == TR_ORDER_INSERT && r.head.nResult; });
  ASSERT_GE(at, 0);
  const TradeRec& r = trades_[size_t(at)];
  EXPECT_EQ(r.head.nResult, 22);
  EXPECT_EQ(r.head.nRequester, 0x1234);
  EXPECT_EQ(r.body.rfind("<demo01> [00022]", 0), 0u) << r.body;
  // Something has to follow the code: the message of the error, whatever its wording.
  EXPECT_GT(r.body.size(), strlen("<demo01> [00022]"));
  // A refusal ends the request as a notice would, so no reference may stay behind to be matched by
  // a later order.
  EXPECT_EQ(thread_->GetOrderRefs().GetCount(), 0);
}

TEST_F(ExchSessionTest, LocalAnswersForAccountsWithoutASession) {
  StartThread();
  ASSERT_TRUE(WaitStatus(kStatusApiConnected));
  // The account is unknown in the order and in the request head alike, so neither can lead to the
  // running session.
  CThostFtdcInputOrderField order = Order("cu2701", THOST_FTDC_D_Buy, 77000, 1, "1", "nobody");
  SendTrade(TR_ORDER_INSERT, &order, sizeof order, "nobody");
  int at = WaitTrade([](const TradeRec& r) { return r.head.nResult == kResultTemplate1; });
  ASSERT_GE(at, 0);
  EXPECT_EQ(trades_[size_t(at)].body, "TestSys(nobody) has no server");

  // A TR that no adapter sends is answered, not left waiting.
  const char unknown[8] = "x";
  SendTrade(52999, unknown, sizeof unknown);
  at = WaitTrade([](const TradeRec& r) { return r.head.nTrCode == 52999; });
  ASSERT_GE(at, 0);
  EXPECT_EQ(trades_[size_t(at)].head.nResult, kApiNotSupported);
  // The five-wide number format counts the sign, so minus nine reads -0009 where 22 reads 00022.
  EXPECT_EQ(trades_[size_t(at)].body, "<demo01> [-0009]Request not supported by this API kind");

  // Closing a session that does not exist.
  BYTE close[27] = {};
  // The 27 bytes are the broker in 11 and the investor in 16, both ended by the NULs of the
  // cleared array.
  strcpy(reinterpret_cast<char*>(close), "9999");
  strcpy(reinterpret_cast<char*>(close) + 11, "nobody");
  SendData(TR_SESSION_CLOSE, close, sizeof close);
  at = WaitData([](const DataRec& r) { return r.head.nTrCode == TR_SESSION_CLOSE; });
  ASSERT_GE(at, 0);
  // The same result code as for the order above, but on the data path the text travels in
  // szMessage and not in the body.
  EXPECT_EQ(datas_[size_t(at)].head.nResult, kResultTemplate1);
  EXPECT_EQ(std::string(datas_[size_t(at)].app.szMessage), "TestSys(nobody) has no server");
}

TEST_F(ExchSessionTest, SessionListCarriesNoPasswordOrAuthenticationCode) {
  StartThread("demo02", "pw-demo02", true, 0, "DEMO", "auth-02");
  ASSERT_TRUE(WaitStatus(kStatusApiConnected));
  SendData(TR_SESSION_LIST, nullptr, 0);
  const int at = WaitData([](const DataRec& r) { return r.head.nTrCode == TR_SESSION_LIST; });
  ASSERT_GE(at, 0);
  const DataRec& r = datas_[size_t(at)];
  EXPECT_EQ(r.head.nResult, 0);
  EXPECT_EQ(r.head.nMsgKind, 1);
  EXPECT_EQ(std::string(r.head.szReqTag, 4), "data");
  // The count and two records, one for the trading and one for the market-data session.
  ASSERT_EQ(r.body.size(), 4 + 2 * sizeof(API_SESSION_RECORD));
  EXPECT_EQ(IntOf(r.body, 0), 2);
  for (int i = 0; i < 2; ++i) {
    API_SESSION_RECORD s;
    memcpy(&s, r.body.data() + 4 + i * sizeof s, sizeof s);
    EXPECT_STREQ(s.loginInfo.szUserID, "demo02");
    EXPECT_EQ(int(s.nState), 0);
    // Built with an explicit size, so the whole field is compared. A plain string comparison would
    // stop at the first NUL and miss the rest of a password of which only the first byte was
    // cleared.
    const std::string secrets(s.loginInfo.szPassword, sizeof s.loginInfo.szPassword);
    EXPECT_EQ(secrets, std::string(sizeof s.loginInfo.szPassword, '\0'));
    EXPECT_EQ(std::string(s.loginInfo.szAuthCode, sizeof s.loginInfo.szAuthCode),
              std::string(sizeof s.loginInfo.szAuthCode, '\0'));
    CThostFtdcInvestorField inv;
    memcpy(&inv, s.investor, sizeof inv);
    // The investor is checked for the trading session alone; nothing is expected of the other
    // record's copy.
    if (s.loginInfo.nSessionType == kSessionLogin) {
      EXPECT_STREQ(inv.InvestorID, "demo02");
    }
  }
  // The secrets are still the session's own.
  CTPApiLoginInfo kept;
  // Blanking must touch only the records sent out. The session needs its own password later, for
  // instance to compare a repeated log-in with it.
  ASSERT_EQ(thread_->GetTDSvrLoginInfo("9999", "demo02", kept), 1);
  EXPECT_STREQ(kept.szPassword, "pw-demo02");
}

TEST_F(ExchSessionTest, SessionsKeepTheirPasswordOnceInTheStoreAndCompareAgainstIt) {
  // Empties what earlier tests may have left, since the counts below are exact.
  passwordstore::Clear();
  StartThread("demo02", "pw-demo02", true, 0, "DEMO", "auth-02");
  ASSERT_TRUE(WaitStatus(kStatusApiConnected));
  // Two sessions and their adapters: one password.
  EXPECT_EQ(passwordstore::Count(), 1);
  CTPApiLoginInfo kept;
  ASSERT_EQ(thread_->GetTDSvrLoginInfo("9999", "demo02", kept), 1);
  EXPECT_STREQ(kept.szPassword, "pw-demo02");

  // The account's log-in again while its session is ready: the same password is answered
  // by that session, a longer or a shorter one is refused.
  int at = -1;
  // The wrong passwords differ from the right one by one character at the end, longer and shorter,
  // so a comparison that checks only a common prefix fails in one direction or the other.
  for (const char* password : {"pw-demo02", "pw-demo02x", "pw-demo0"}) {
    // Without this, WaitTrade would find the answer of the round before.
    trades_.clear();
    CTPApiLoginInfo again = LoginInfo(kSessionExtra, kSideTrading, "demo02", password, "DEMO", "auth-02");
    SendTrade(TR_CREATE_SESSION, &again, sizeof again, "demo02");
    at = WaitTrade([](const TradeRec& r) { return r.head.nTrCode == TR_CREATE_SESSION; });
    ASSERT_GE(at, 0);
    EXPECT_EQ(trades_[size_t(at)].head.nResult, strcmp(password, "pw-demo02") == 0 ? 0 : kResultPasswordRefused)
        << password;
  }
  // Still the two start-up sessions: the matching log-in was answered by the ready one and the
  // refused ones created nothing.
  EXPECT_EQ(thread_->GetSessionCount(), 2);
  EXPECT_EQ(passwordstore::Count(), 1);
  StopThread();
  // The entry lives as long as a session uses it; once the thread has stopped, none may be left.
  EXPECT_EQ(passwordstore::Count(), 0);
}

TEST_F(ExchSessionTest, AnAdditionalSessionAnswersItsOpeningAndClosesOnRequest) {
  StartThread();
  ASSERT_TRUE(WaitStatus(kStatusApiConnected));
  CTPApiLoginInfo extra = LoginInfo(kSessionExtra, kSideTrading, "demo02", "pw-demo02", "DEMO", "auth-02");
  SendTrade(TR_CREATE_SESSION, &extra, sizeof extra, "demo02");
  int at = WaitTrade([](const TradeRec& r) { return r.head.nTrCode == TR_CREATE_SESSION; });
  ASSERT_GE(at, 0);
  EXPECT_EQ(trades_[size_t(at)].head.nResult, 0);
  // A successful opening answers with an int and the investor record.
  ASSERT_EQ(trades_[size_t(at)].body.size(), 4 + sizeof(CThostFtdcInvestorField));
  EXPECT_EQ(thread_->GetSessionState(kSessionExtra, "9999", "demo02"), kStateReady);

  // Again, ready, with another password: refused without a new session.
  trades_.clear();
  CTPApiLoginInfo wrong = LoginInfo(kSessionExtra, kSideTrading, "demo02", "other", "DEMO", "auth-02");
  SendTrade(TR_CREATE_SESSION, &wrong, sizeof wrong, "demo02");
  at = WaitTrade([](const TradeRec& r) { return r.head.nTrCode == TR_CREATE_SESSION; });
  ASSERT_GE(at, 0);
  EXPECT_EQ(trades_[size_t(at)].head.nResult, kResultPasswordRefused);
  EXPECT_EQ(trades_[size_t(at)].body, "TestSys(demo02) cannot change the password now");
  // Two start-up sessions and the additional one; the refused request added none.
  EXPECT_EQ(thread_->GetSessionCount(), 3);

  // Its loss is told by a session notice, without the secrets.
  ASSERT_EQ(exchange_.Command("disconnect trader 9999/demo02").rfind("OK", 0), 0u);
  at = WaitData([](const DataRec& r) { return r.head.nTrCode == TR_SESSION_STATUS_NOTICE; });
  ASSERT_GE(at, 0);
  {
    const DataRec& n = datas_[size_t(at)];
    // Nobody asked for this notice, hence no requesting window, unlike the answer to the opening.
    EXPECT_EQ(n.head.nRequester, 0);
    ASSERT_EQ(n.body.size(), 4 + sizeof(API_SESSION_RECORD));
    API_SESSION_RECORD s;
    memcpy(&s, n.body.data() + 4, sizeof s);
    EXPECT_EQ(int(s.nState), kStateLost);
    EXPECT_STREQ(s.loginInfo.szUserID, "demo02");
    EXPECT_EQ(std::string(s.loginInfo.szPassword, sizeof s.loginInfo.szPassword),
              std::string(sizeof s.loginInfo.szPassword, '\0'));
    EXPECT_EQ(std::string(s.loginInfo.szAuthCode, sizeof s.loginInfo.szAuthCode),
              std::string(sizeof s.loginInfo.szAuthCode, '\0'));
  }
  // The loss of an additional session stays with it, whereas the start-up pair fall together.
  EXPECT_EQ(thread_->GetSessionState(kSessionLogin), kStateReady);

  BYTE close[27] = {};
  strcpy(reinterpret_cast<char*>(close), "9999");
  strcpy(reinterpret_cast<char*>(close) + 11, "demo02");
  SendData(TR_SESSION_CLOSE, close, sizeof close);
  at = WaitData([](const DataRec& r) { return r.head.nTrCode == TR_SESSION_CLOSE; });
  ASSERT_GE(at, 0);
  EXPECT_EQ(datas_[size_t(at)].head.nResult, 0);
  // Four bytes more than the 27-byte request.
  EXPECT_EQ(datas_[size_t(at)].body.size(), 31u);
  // The closed session is gone from the list even though its connection had been lost before the
  // request came.
  EXPECT_EQ(thread_->GetSessionCount(), 2);
}

TEST_F(ExchSessionTest, KingstarSessionLogsInAndAnswersExerciseOrdersAsNotSupported) {
  StartThread("demo01", "pw-demo01", true, 0, "KSDEMO");
  ASSERT_TRUE(WaitStatus(kStatusApiConnected));
  CThostFtdcInputExecOrderField exec;
  memset(&exec, 0, sizeof exec);
  strcpy(exec.BrokerID, "9999");
  strcpy(exec.InvestorID, "demo01");
  strcpy(exec.ExecOrderRef, "5");
  // The log-in works as for the other kind, but this adapter has no exercise orders, so the answer
  // comes from the gateway itself.
  SendTrade(TR_EXEC_ORDER_INSERT, &exec, sizeof exec);
  const int at = WaitTrade([](const TradeRec& r) { return r.head.nTrCode == TR_EXEC_ORDER_INSERT; });
  ASSERT_GE(at, 0);
  EXPECT_EQ(trades_[size_t(at)].head.nResult, kApiNotSupported);
  EXPECT_NE(trades_[size_t(at)].body.find("not supported"), std::string::npos);
  EXPECT_EQ(thread_->GetOrderRefs().GetCount(), 0);
  // The refusal comes after the request was accepted for sending, so both the stored reference and
  // the slot must have been given back.
  EXPECT_EQ(thread_->GetReqSlots().GetUsedCount(), 0);
}

TEST_F(ExchSessionTest, UnansweredExerciseCancelTimesOutAsNotYetConfirmed) {
  StartThread();
  ASSERT_TRUE(WaitStatus(kStatusApiConnected));
  // With this call muted the exchange never answers, so the timeout is the one way the request can
  // end.
  ASSERT_EQ(exchange_.Command("mute ReqExecOrderAction").rfind("OK", 0), 0u);
  CThostFtdcInputExecOrderActionField cancel;
  memset(&cancel, 0, sizeof cancel);
  strcpy(cancel.BrokerID, "9999");
  strcpy(cancel.InvestorID, "demo01");
  strcpy(cancel.ExecOrderRef, "9");
  // Front, session and reference together make the key of a waiting request. Both sends use the
  // same three values, so the second meets the entry of the first.
  cancel.FrontID = 1;
  cancel.SessionID = 5;
  cancel.ActionFlag = THOST_FTDC_AF_Delete;
  SendTrade(TR_EXEC_ORDER_ACTION, &cancel, sizeof cancel);
  // Lets the first cancellation be stored before the second arrives.
  gwtest::PumpFor(100);
  // The same cancellation again while the first waits: neither sent nor answered.
  SendTrade(TR_EXEC_ORDER_ACTION, &cancel, sizeof cancel, "demo01", "second");
  const int at = WaitTrade([](const TradeRec& r) { return r.head.nTrCode == TR_EXEC_ORDER_ACTION; }, 5000);
  ASSERT_GE(at, 0);
  const TradeRec& r = trades_[size_t(at)];
  EXPECT_EQ(r.head.nResult, kResultExecTimeout);
  // The second send carries another tag, so "req" shows that the answer went to the first.
  EXPECT_EQ(std::string(r.head.szReqTag, 3), "req");
  EXPECT_EQ(r.body, "<demo01> [11000]Timeout: cancellation not yet confirmed");
  // Time for a wrong second answer to show itself; the count over all records must still be one.
  gwtest::PumpFor(1200);
  DrainAll();
  int answers = 0;
  for (const TradeRec& t : trades_) answers += t.head.nTrCode == TR_EXEC_ORDER_ACTION;
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(thread_->GetOrderRefs().GetCount(), 0);
  EXPECT_EQ(thread_->GetReqSlots().GetUsedCount(), 0);
}

// Positions as each kind delivers them: the CTP kind moves the first record to the end,
// the Kingstar kind hands them over in reverse arrival order.
TEST_F(ExchSessionTest, PositionAnswersKeepTheOrderOfTheirKind) {
  // Runs one position query against a site and returns the records as short names in the order
  // delivered. It uses EXPECT throughout because ASSERT leaves with a plain return, which a lambda
  // that returns a vector cannot have.
  auto query = [&](const char* site) {
    trades_.clear();
    StartThread("demo01", "pw-demo01", false, 0, site);
    // Waits for the trading session's state and not for a connected post; the query needs no more
    // than that session.
    EXPECT_TRUE(WaitState(kSessionLogin, kStateReady));
    CThostFtdcQryInvestorPositionField q;
    memset(&q, 0, sizeof q);
    strcpy(q.BrokerID, "9999");
    strcpy(q.InvestorID, "demo01");
    SendTrade(TR_QRY_INVESTOR_POSITION, &q, sizeof q);
    const int at = WaitTrade([](const TradeRec& r) { return r.head.nTrCode == TR_QRY_INVESTOR_POSITION; });
    std::vector<std::string> names;
    if (at >= 0) {
      const TradeRec& r = trades_[size_t(at)];
      EXPECT_EQ(r.head.nResult, 0) << r.body;
      const int n = IntOf(r.body, 0);
      EXPECT_EQ(r.body.size(), 4 + size_t(n) * sizeof(CThostFtdcInvestorPositionField));
      // The size is tested again for each record, since a failed EXPECT above does not stop the
      // function and a wrong count would lead the copy past the body.
      for (int i = 0; i < n && r.body.size() >= 4 + size_t(i + 1) * sizeof(CThostFtdcInvestorPositionField); ++i) {
        CThostFtdcInvestorPositionField p;
        memcpy(&p, r.body.data() + 4 + i * sizeof p, sizeof p);
        names.push_back(std::string(p.InstrumentID) + p.PosiDirection + std::to_string(p.Position));
      }
    }
    StopThread();
    slot_ = nullptr;
    return names;
  };
  const std::vector<std::string> ctp = query("DEMO");
  const std::vector<std::string> ks = query("KSDEMO");
  // Two records would prove nothing: for the arrival A B both rules give B A. From three on they
  // differ.
  ASSERT_GE(ctp.size(), 3u);
  ASSERT_EQ(ks.size(), ctp.size());
  // Rebuilds the arrival order from the CTP answer. For the arrival A B C the CTP kind delivers B
  // C A; putting the last one in front gives A B C again, and Kingstar's answer has to be its
  // reverse, C B A.
  std::vector<std::string> arrival{ctp.back()};
  arrival.insert(arrival.end(), ctp.begin(), ctp.end() - 1);
  EXPECT_EQ(ks, std::vector<std::string>(arrival.rbegin(), arrival.rend()));
}

TEST_F(ExchSessionTest, AnAdditionalSessionRefusedWith131FailsWithTheExchangesCode) {
  StartThread();
  ASSERT_TRUE(WaitStatus(kStatusApiConnected));
  CTPApiLoginInfo extra = LoginInfo(kSessionExtra, kSideTrading, "weak03", "pw-weak03");
  SendTrade(TR_CREATE_SESSION, &extra, sizeof extra, "weak03");
  const int at = WaitTrade([](const TradeRec& r) { return r.head.nTrCode == TR_CREATE_SESSION; });
  ASSERT_GE(at, 0);
  // The exchange's own code goes to the window that asked, while the same refusal at start-up is
  // told by a status post.
  EXPECT_EQ(trades_[size_t(at)].head.nResult, 131);
  EXPECT_EQ(trades_[size_t(at)].body.rfind("<weak03> ", 0), 0u) << trades_[size_t(at)].body;
  // A different state from the kStateRefused that a start-up session takes after the same code.
  EXPECT_EQ(thread_->GetSessionState(kSessionExtra, "9999", "weak03"), kStateLoginFailed);
  // The start-up sessions are not touched.
  EXPECT_EQ(Statuses(), std::vector<int>{kStatusApiConnected});
}

TEST_F(ExchSessionTest, SessionListWithoutSessionsSaysNoData) {
  // The thread is set up by hand because StartThread would log in. Parameters that name no account
  // leave it running without any session.
  thread_ = new CCommRcvDataManCTPSvrThread(kDeviceExchangeApi, 0, 0);
  slot_ = thread_;
  thread_->SetNetworkInfo(&info_, &slot_);
  thread_->SetCTPThreadParams(new CTPServerThreadParam);
  ASSERT_TRUE(thread_->CreateThread());
  SendData(TR_SESSION_LIST, nullptr, 0);
  const int at = WaitData([](const DataRec& r) { return r.head.nTrCode == TR_SESSION_LIST; });
  ASSERT_GE(at, 0);
  EXPECT_EQ(datas_[size_t(at)].head.nResult, kResultNoSession);
  EXPECT_STREQ(datas_[size_t(at)].app.szMessage, "No data");
}

}  // namespace

// Every subscription block waits 100 ms on the connection thread: a close must not queue
// behind two hundred of them (twenty seconds, past the wait for the thread's end).
TEST_F(ExchSessionTest, ACloseIsNotHeldUpBehindQueuedSubscriptions) {
  StartThread();
  ASSERT_TRUE(WaitStatus(kStatusApiConnected));
  for (int i = 0; i < 200; ++i) {
    BYTE block[8 + 48] = {};
    // Subscribing and unsubscribing take turns, so consecutive blocks differ.
    const int mode = i % 2 == 0 ? 1 : 0, count = 1;
    memcpy(block, &mode, 4);
    memcpy(block + 4, &count, 4);
    memset(block + 8 + 9, ' ', 31);
    memcpy(block + 8 + 9, "cu2701", 6);
    ASSERT_EQ(thread_->SendAutoUpdatePacket(block, sizeof block, 0), 1);
  }
  thread_->CloseSocket();
  // Fifteen seconds is less than the twenty the queue would need, so a close that waited its turn
  // fails here.
  EXPECT_TRUE(gwtest::PumpUntil([&] { return !Alive(); }, 15000));
}
