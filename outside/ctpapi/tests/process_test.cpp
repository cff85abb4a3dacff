// The ctpexchange program as other deliverables' tests start it: free ports, a ready line,
// the control port, a clean stop; a bad accounts file stops it with a clear message.
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "ctp_testing.h"
#include "ctpexchange_fixture.h"

namespace ctptest {
namespace {

// Starts the exchange as a separate process and checks it from outside, through its control port,
// its API fronts, its log and the signals it receives. Each test writes an accounts file into a
// temporary directory of its own, passes it on the command line and has the log written there too.
// Log contents are mostly read once the process has stopped or failed to start, when nothing more
// is added. The restart tests call Start twice with the same options, so what survives can only
// come from what the first run saved.
class Program : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/ctpprogXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    // The process is stopped before its files are deleted, so it cannot write new ones into the
    // directory while it is being emptied. Names starting with a dot are skipped, which leaves out
    // the directory's own two entries.
    exchange_.Stop();
    if (DIR* d = opendir(dir_.c_str())) {
      while (dirent* e = readdir(d))
        if (e->d_name[0] != '.') std::remove((dir_ + "/" + e->d_name).c_str());
      closedir(d);
    }
    rmdir(dir_.c_str());
  }
  std::string Write(const std::string& name, const std::string& text) {
    std::string path = dir_ + "/" + name;
    std::ofstream(path) << text;
    return path;
  }
  // A file that does not exist reads as an empty string, so a check that looks for text in it
  // simply fails.
  std::string Read(const std::string& name) {
    std::ifstream in(dir_ + "/" + name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string dir_;
  ctpsim::ExchangeProcess exchange_;
};

TEST_F(Program, StartsOnFreePortsServesAndStops) {
  ctpsim::ExchangeProcessOptions o;
  o.args = {"--accounts", Write("accounts.ini", AccountsText()), "--instruments", InstrumentDir(),
            "--clock", "20261215100000", "--market", "manual"};
  o.logPath = dir_ + "/exchange.log";
  ASSERT_TRUE(exchange_.Start(o)) << exchange_.error();
  // The ports are chosen when the process starts, so the test can only check that there are some
  // and ask the fixture for the addresses.
  EXPECT_GT(exchange_.traderPort(), 0);
  EXPECT_GT(exchange_.mdPort(), 0);
  EXPECT_EQ(exchange_.Control("ping"), "OK pong");
  EXPECT_EQ(exchange_.Control("status"), "OK day=20261215 market=manual sessions=auto");
  EXPECT_EQ(exchange_.Control("nonsense").rfind("ERR", 0), 0u);

  TraderSpy spy;
  CThostFtdcTraderApi* api = CThostFtdcTraderApi::CreateFtdcTraderApi("");
  api->RegisterSpi(&spy);
  std::string front = exchange_.traderFront();
  api->RegisterFront(front.data());
  api->Init();
  spy.events.Next("OnFrontConnected");
  auto req = Login("9999", "demo01", "pw-demo01");
  ASSERT_EQ(api->ReqUserLogin(&req, 1), 0);
  EXPECT_EQ(spy.events.Next("OnRspUserLogin").ErrorID(), 0);
  api->Release();

  EXPECT_TRUE(exchange_.Stop());
  // The log is read after the stop, so it holds everything the session caused, including the
  // log-in whose password must not appear.
  std::string log = Read("exchange.log");
  EXPECT_NE(log.find("logged in"), std::string::npos);
  EXPECT_EQ(log.find("pw-demo01"), std::string::npos);  // no secret reaches the log
}

TEST_F(Program, LogsEachOrderRequestOnceWithoutSecrets) {
  ctpsim::ExchangeProcessOptions o;
  o.args = {"--accounts", Write("accounts.ini", AccountsText()), "--instruments", InstrumentDir(),
            "--clock", "20261215100000", "--market", "manual"};
  o.logPath = dir_ + "/exchange.log";
  ASSERT_TRUE(exchange_.Start(o)) << exchange_.error();
  TraderSpy spy;
  CThostFtdcTraderApi* api = CThostFtdcTraderApi::CreateFtdcTraderApi("");
  api->RegisterSpi(&spy);
  std::string front = exchange_.traderFront();
  api->RegisterFront(front.data());
  api->Init();
  spy.events.Next("OnFrontConnected");
  auto req = Login("9999", "demo01", "pw-demo01");
  ASSERT_EQ(api->ReqUserLogin(&req, 1), 0);
  auto login = spy.events.Next("OnRspUserLogin");
  ASSERT_EQ(login.ErrorID(), 0);
  const int session = login.As<CThostFtdcRspUserLoginField>().SessionID;

  // Both requests are meant to be refused: the instrument is unknown, and no order with reference
  // 40 was ever sent. The 0 returned shows only that they left the client.
  auto unknown = LimitOrder("zz9999", THOST_FTDC_D_Buy, THOST_FTDC_OF_Open, 100, 1, "41");
  ASSERT_EQ(api->ReqOrderInsert(&unknown, 2), 0);
  CThostFtdcInputOrderActionField cancel{};
  Set(cancel.BrokerID, "9999");
  Set(cancel.InvestorID, "demo01");
  Set(cancel.OrderRef, "40");
  Set(cancel.InstrumentID, "cu2701");
  cancel.ActionFlag = THOST_FTDC_AF_Delete;
  ASSERT_EQ(api->ReqOrderAction(&cancel, 3), 0);
  const std::string s = std::to_string(session);
  // The expected lines end just before the reason, so its wording is left open. The session number
  // comes from the log-in answer and ties the lines to this client.
  const std::string insertLine = "order insert: session " + s + ", ref 41, instrument zz9999, answer refused ";
  const std::string actionLine = "order action: session " + s + ", ref 40, instrument cu2701, answer refused ";
  // The cancel was sent after the order, so once its line is in the log the order's line should be
  // there as well.
  EXPECT_TRUE(Eventually([&] { return Read("exchange.log").find(actionLine) != std::string::npos; }));
  api->Release();
  EXPECT_TRUE(exchange_.Stop());
  const std::string log = Read("exchange.log");
  const size_t first = log.find(insertLine);
  EXPECT_NE(first, std::string::npos) << log;
  // Searching again from one character past the first match finds a second copy if there is one.
  EXPECT_EQ(log.find(insertLine, first + 1), std::string::npos) << "one line per request";
  EXPECT_EQ(log.find("pw-demo01"), std::string::npos);
}

// The state letter of a process ('T' stopped), from /proc.
char ProcessState(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The program name stands in parentheses before the state and may itself contain spaces or a
  // closing parenthesis, so the last one is looked for. In "123 (name) T 1" the state is two
  // characters after it. A question mark means the file was missing or too short.
  const size_t close = text.rfind(')');
  return close != std::string::npos && close + 2 < text.size() ? text[close + 2] : '?';
}

// What a test does around one order: the process its control port names is frozen, takes
// the order once resumed, and, killed, starts again with its books.
TEST_F(Program, FrozenResumedKilledAndStartedAgainWithItsBooks) {
  ctpsim::ExchangeProcessOptions o;
  o.args = {"--accounts", Write("accounts.ini", AccountsText()), "--instruments", InstrumentDir(),
            "--clock", "20261215100000", "--market", "manual", "--always-open", "--persist"};
  o.logPath = dir_ + "/exchange.log";
  ASSERT_TRUE(exchange_.Start(o)) << exchange_.error();
  // The control port's answer has to match the child's own process id, since a test may send its
  // signals to the number it gets there.
  const std::string pid = exchange_.Control("pid");
  ASSERT_EQ(pid, "OK " + std::to_string(exchange_.pid()));

  TraderSpy spy;
  CThostFtdcTraderApi* api = CThostFtdcTraderApi::CreateFtdcTraderApi("");
  api->RegisterSpi(&spy);
  std::string front = exchange_.traderFront();
  api->RegisterFront(front.data());
  api->Init();
  spy.events.Next("OnFrontConnected");
  auto req = Login("9999", "demo01", "pw-demo01");
  ASSERT_EQ(api->ReqUserLogin(&req, 1), 0);
  ASSERT_EQ(spy.events.Next("OnRspUserLogin").ErrorID(), 0);
  CThostFtdcSettlementInfoConfirmField c{};
  Set(c.BrokerID, "9999");
  Set(c.InvestorID, "demo01");
  ASSERT_EQ(api->ReqSettlementInfoConfirm(&c, 2), 0);
  ASSERT_EQ(spy.events.Next("OnRspSettlementInfoConfirm").ErrorID(), 0);

  ASSERT_EQ(kill(exchange_.pid(), SIGSTOP), 0);
  // The signal takes effect a moment after kill returns. Without this wait the order could still
  // reach a running process and the test would prove nothing.
  ASSERT_TRUE(Eventually([&] { return ProcessState(exchange_.pid()) == 'T'; }));
  auto order = LimitOrder("cu2701", THOST_FTDC_D_Buy, THOST_FTDC_OF_Open, 72540, 1, "7");
  // The send succeeds although the exchange is frozen; the request waits until the process runs
  // again.
  ASSERT_EQ(api->ReqOrderInsert(&order, 3), 0);
  ASSERT_EQ(kill(exchange_.pid(), SIGCONT), 0);
  // Waiting for the queued notice makes sure the exchange has taken the order before it is killed.
  spy.events.Next("OnRtnOrder", [](const Event& e) {
    return e.As<CThostFtdcOrderField>().OrderStatus == THOST_FTDC_OST_NoTradeQueueing;
  });

  // SIGKILL cannot be caught, so the process has no chance to save on the way out. The order must
  // already be in its books file by now.
  ASSERT_EQ(kill(exchange_.pid(), SIGKILL), 0);
  int code = 0;
  ASSERT_TRUE(exchange_.Wait(10000, &code));
  // Death by a signal is reported as the negative signal number, which sets it apart from an
  // ordinary exit code.
  EXPECT_EQ(code, -SIGKILL);
  api->Release();
  ASSERT_TRUE(exchange_.Start(o)) << exchange_.error();
  // The one resting order is reference 7 from before the kill. The positions are unchanged because
  // that order never filled.
  EXPECT_EQ(exchange_.Control("books 9999/demo01"), "OK resting 1 positions cu2701:long:2,SR703:short:5");
  EXPECT_TRUE(exchange_.Stop());

  // Books that do not read stop the start with the reason; the file stays as it was.
  const std::string books = Read("exchange_books.dat");
  ASSERT_NE(books.find("ctpexchange-books 1\n"), std::string::npos);
  // Half of a good file keeps a valid first line but breaks off further on, so the reader has to
  // notice the damage inside the file.
  Write("exchange_books.dat", books.substr(0, books.size() / 2));
  EXPECT_FALSE(exchange_.Start(o));
  EXPECT_NE(Read("exchange.log").find("exchange_books.dat: line "), std::string::npos) << Read("exchange.log");
  EXPECT_EQ(Read("exchange_books.dat"), books.substr(0, books.size() / 2));
}

// A snapshot's moment as text that sorts as time does: action day, time, half second.
std::string Moment(const CThostFtdcDepthMarketDataField& d) {
  // The parts have fixed widths, so comparing the strings compares the times: "20261215
  // 10:00:02.0" sorts before "20261215 10:00:02.5". Having the day in front keeps the order across
  // midnight.
  return std::string(d.ActionDay) + " " + d.UpdateTime + (d.UpdateMillisec >= 500 ? ".5" : ".0");
}

// A market-data session subscribed to one instrument.
CThostFtdcMdApi* Subscribe(MdSpy& spy, const std::string& front, const char* code) {
  CThostFtdcMdApi* md = CThostFtdcMdApi::CreateFtdcMdApi("");
  md->RegisterSpi(&spy);
  std::string f = front;
  md->RegisterFront(f.data());
  md->Init();
  spy.events.Next("OnFrontConnected");
  auto req = Login("9999", "demo01", "pw-demo01");
  EXPECT_EQ(md->ReqUserLogin(&req, 1), 0);
  EXPECT_EQ(spy.events.Next("OnRspUserLogin").ErrorID(), 0);
  std::string c = code;
  char* ids[] = {c.data()};
  EXPECT_EQ(md->SubscribeMarketData(ids, 1), 0);
  return md;
}

// Killed and started again with the same --clock, the market goes on where it was: no
// snapshot comes with a time or a cumulative volume below one sent before the kill.
TEST_F(Program, KilledAndStartedAgainItsMarketGoesOnWhereItWas) {
  ctpsim::ExchangeProcessOptions o;
  o.args = {"--accounts", Write("accounts.ini", AccountsText()), "--instruments", InstrumentDir(),
            "--clock", "20261215100000", "--market", "auto", "--always-open", "--persist"};
  o.logPath = dir_ + "/exchange.log";
  ASSERT_TRUE(exchange_.Start(o)) << exchange_.error();
  MdSpy before;
  CThostFtdcMdApi* md = Subscribe(before, exchange_.mdFront(), "cu2701");
  // Two seconds of the market, then killed.
  before.events.Next("OnRtnDepthMarketData", [](const Event& e) {
    // Times written as HH:MM:SS can be compared as text, so this accepts the first snapshot at or
    // after that second.
    return std::string(e.As<CThostFtdcDepthMarketDataField>().UpdateTime) >= "10:00:02";
  });
  ASSERT_EQ(kill(exchange_.pid(), SIGKILL), 0);
  ASSERT_TRUE(exchange_.Wait(10000));
  // The session is released before its events are collected, so the list is complete and no longer
  // changes.
  md->Release();
  std::string last;
  int volume = 0;
  for (const Event& e : before.events.Snapshot())
    if (e.name == "OnRtnDepthMarketData") {
      const auto d = e.As<CThostFtdcDepthMarketDataField>();
      // The highest moment and volume are kept, not those of the final event, so the limit holds
      // against each snapshot received before the kill.
      last = std::max(last, Moment(d));
      volume = std::max(volume, d.Volume);
    }
  ASSERT_GE(last, "20261215 10:00:02.0");

  // The clock option again says 10:00:00. A market starting over from it would send times two
  // seconds or more below the recorded one and fail the checks.
  ASSERT_TRUE(exchange_.Start(o)) << exchange_.error();
  MdSpy after;
  md = Subscribe(after, exchange_.mdFront(), "cu2701");
  // The snapshot that follows the subscription, then two more.
  for (int n = 0; n < 3; ++n) {
    const auto d = after.events.Next("OnRtnDepthMarketData").As<CThostFtdcDepthMarketDataField>();
    // Equal values pass, because the first snapshot after the restart may repeat the last one sent
    // before it.
    EXPECT_GE(Moment(d), last) << n;
    EXPECT_GE(d.Volume, volume) << n;
  }
  md->Release();
  EXPECT_TRUE(exchange_.Stop());
}

TEST_F(Program, ABadAccountsFileStopsItWithTheReason) {
  ctpsim::ExchangeProcessOptions o;
  o.args = {"--accounts", Write("accounts.ini", "[user 9999 a]\npassword=plain\n"), "--instruments", InstrumentDir()};
  o.logPath = dir_ + "/exchange.log";
  // Start has to report failure when the program gives up, and the reason is then found in the
  // log.
  EXPECT_FALSE(exchange_.Start(o));
  EXPECT_NE(Read("exchange.log").find("accounts.ini:2: password must be a crypt(3) hash"), std::string::npos);
}

}  // namespace
}  // namespace ctptest
