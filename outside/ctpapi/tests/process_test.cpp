// The ctpexchange program as other deliverables' tests start it: free ports, a ready line,
// the control port, a clean stop; a bad accounts file stops it with a clear message.
#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "ctp_testing.h"
#include "ctpexchange_fixture.h"

namespace ctptest {
namespace {

class Program : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/ctpprogXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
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
  const std::string insertLine = "order insert: session " + s + ", ref 41, instrument zz9999, answer refused ";
  const std::string actionLine = "order action: session " + s + ", ref 40, instrument cu2701, answer refused ";
  EXPECT_TRUE(Eventually([&] { return Read("exchange.log").find(actionLine) != std::string::npos; }));
  api->Release();
  EXPECT_TRUE(exchange_.Stop());
  const std::string log = Read("exchange.log");
  const size_t first = log.find(insertLine);
  EXPECT_NE(first, std::string::npos) << log;
  EXPECT_EQ(log.find(insertLine, first + 1), std::string::npos) << "one line per request";
  EXPECT_EQ(log.find("pw-demo01"), std::string::npos);
}

TEST_F(Program, ABadAccountsFileStopsItWithTheReason) {
  ctpsim::ExchangeProcessOptions o;
  o.args = {"--accounts", Write("accounts.ini", "[user 9999 a]\npassword=plain\n"), "--instruments", InstrumentDir()};
  o.logPath = dir_ + "/exchange.log";
  EXPECT_FALSE(exchange_.Start(o));
  EXPECT_NE(Read("exchange.log").find("accounts.ini:2: password must be a crypt(3) hash"), std::string::npos);
}

}  // namespace
}  // namespace ctptest
