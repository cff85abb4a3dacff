// Shared pieces of the exchange-API connection tests: the simulated exchange in this
// process on free loopback ports, a temporary program folder with the broker lists, the
// connection thread with a status window, trade frames and the drained stores.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ctpexchange.h"
#include "cx_accounts.h"
#include "gwtest.h"

namespace exchtest {

// Broker 9999: demo01 "pw-demo01", demo02 "pw-demo02" with authentication code "auth-02",
// weak03 "pw-weak03" (log-in answered 131).
std::string AccountsText();

struct TradeRec {
  COMM_RCVHEADER head;
  std::string result;  // the 123-byte result head
  std::string body;
};
struct DataRec {
  COMM_RCVHEADER head;
  SVR_APPHEADER app;
  std::string body;
};

CTPApiLoginInfo LoginInfo(int type, int side, const char* user, const char* password, const char* site = "DEMO",
                          const char* auth = "");

class ExchFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes .\SysFiles\Default\Brokers.ini with a site DEMO (and KSDEMO of kind "KS", HSDEMO
  // of kind "HS") pointing at the exchange's fronts.
  void WriteBrokers();
  void EnableLog();
  // Starts the thread with the log-in trading record of user (and a market-data record).
  void StartThread(const char* user = "demo01", const char* password = "pw-demo01", bool withMarketData = true,
                   int retry = 0, const char* site = "DEMO", const char* auth = "");
  void StopThread();
  bool Alive();
  bool WaitStatus(int status, int count = 1, int limitMs = 15000);
  bool WaitState(int type, int state, int limitMs = 15000);
  std::vector<int> Statuses() { return notify_.Statuses(); }

  // A trade frame of the TR for the account with the body; window and tag identify it.
  // With park, it joins the waiting list (sent one per account and pass).
  void SendTrade(int tr, const void* body, int len, const char* user = "demo01", const char* tag = "req",
                 int window = 0x1234, int park = 0);
  void SendData(int tr, const void* body, int len, const char* tag = "data");
  // Drains the trade store until pred holds for one record (kept in trades_); its index or -1.
  int WaitTrade(const std::function<bool(const TradeRec&)>& pred, int limitMs = 15000);
  int WaitData(const std::function<bool(const DataRec&)>& pred, int limitMs = 15000);
  void DrainAll();
  std::string ReadLog();

  ctpsim::Exchange exchange_;
  std::string dir_, cwd_;
  gwtest::NotifyWindow notify_;
  CCommRcvDataManCTPSvrThread* thread_ = nullptr;
  CWinThread* slot_ = nullptr;
  int info_ = 0;
  std::vector<TradeRec> trades_;
  std::vector<DataRec> datas_;
  std::vector<CThostFtdcDepthMarketDataField> depths_;
};

CThostFtdcInputOrderField Order(const char* instrument, char direction, double price, int volume, const char* ref,
                                const char* user = "demo01");

}  // namespace exchtest
