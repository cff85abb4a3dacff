#include "exch_fixture.h"

#include <cstdlib>
#include <cstring>
#include <sstream>

namespace exchtest {

using gwtest::PumpUntil;

std::string AccountsText() {
  static const std::string text = [] {
    using ctpsim::HashSecret;
    std::string t;
    t += "[broker 9999]\nname=Demo broker\nbank=1:0000:Bank one\n";
    t += "[user 9999 demo01]\nname=Demo one\npassword=" + HashSecret("pw-demo01") +
         "\nfund_password=" + HashSecret("fund-01") +
         "\nbalance=10000000\nbank=1:0000:6222020000000001:500000\nposition=cu2701:long:2:77900\n"
         "position=cu2702:long:1:77800\nposition=SR703:short:5:5600\n";
    t += "[user 9999 demo02]\nname=Demo two\npassword=" + HashSecret("pw-demo02") +
         "\nauth_code=" + HashSecret("auth-02") + "\nproduct=TESTPROD\nbalance=500000\n";
    t += "[user 9999 weak03]\npassword=" + HashSecret("pw-weak03") + "\npassword_state=weak\nbalance=1000\n";
    return t;
  }();
  return text;
}

CTPApiLoginInfo LoginInfo(int type, int side, const char* user, const char* password, const char* site,
                          const char* auth) {
  CTPApiLoginInfo info;
  memset(&info, 0, sizeof info);
  info.nSessionType = type;
  info.nApiSide = side;
  strcpy(info.szBrokerID, "9999");
  strncpy(info.szUserID, user, 15);
  strncpy(info.szPassword, password, 40);
  strcpy(info.szUserProductInfo, "TESTPROD");
  strncpy(info.szAuthCode, auth, 16);
  memset(info.szSiteID, ' ', sizeof info.szSiteID);
  memcpy(info.szSiteID, site, strlen(site));
  return info;
}

CThostFtdcInputOrderField Order(const char* instrument, char direction, double price, int volume, const char* ref,
                                const char* user) {
  CThostFtdcInputOrderField o;
  memset(&o, 0, sizeof o);
  strcpy(o.BrokerID, "9999");
  strcpy(o.InvestorID, user);
  strcpy(o.UserID, user);
  strcpy(o.InstrumentID, instrument);
  strcpy(o.OrderRef, ref);
  o.OrderPriceType = THOST_FTDC_OPT_LimitPrice;
  o.Direction = direction;
  o.CombOffsetFlag[0] = THOST_FTDC_OF_Open;
  o.CombHedgeFlag[0] = THOST_FTDC_HF_Speculation;
  o.LimitPrice = price;
  o.VolumeTotalOriginal = volume;
  o.TimeCondition = THOST_FTDC_TC_GFD;
  o.VolumeCondition = THOST_FTDC_VC_AV;
  o.MinVolume = 1;
  o.ContingentCondition = THOST_FTDC_CC_Immediately;
  o.ForceCloseReason = THOST_FTDC_FCC_NotForceClose;
  strcpy(o.ExchangeID, "SHFE");
  return o;
}

void ExchFixture::SetUp() {
  gwtest::EnsureApp();
  ctpsim::ExchangeOptions o;
  o.accountsText = AccountsText();
  o.alwaysOpen = true;
  // A fixed hour of the day session: the trading day and the sessions do not follow the wall clock.
  o.startDate = 20261216;
  o.startTime = 100000;
  o.marketMode = 1;  // snapshots only by "tick"
  o.queryRate = 0;
  ASSERT_TRUE(exchange_.Start(o)) << exchange_.error();
  char pattern[] = "/tmp/gateway_exch_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  dir_ = pattern;
  char cwd[MAX_PATH] = {};
  ::GetCurrentDirectory(sizeof cwd, cwd);
  cwd_ = cwd;
  std::filesystem::create_directories(dir_ + "/SysFiles/Default");
  std::filesystem::create_directories(dir_ + "/SysFiles/user");
  ASSERT_TRUE(::SetCurrentDirectory(dir_.c_str()));
  WriteBrokers();
}

void ExchFixture::TearDown() {
  StopThread();
  exchange_.Stop();
  DrainAll();
  ::SetCurrentDirectory(cwd_.c_str());
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

void ExchFixture::WriteBrokers() {
  std::ofstream f(dir_ + "/SysFiles/Default/Brokers.ini");
  for (const char* site : {"DEMO", "KSDEMO", "HSDEMO"}) {
    f << "[" << site << "]\n";
    if (std::string(site) == "KSDEMO") f << "ApiKind=KS\n";
    if (std::string(site) == "HSDEMO") f << "ApiKind=HS\n";
    f << "Count00=2\n";
    f << "Address00_000=0|0|" << exchange_.mdFront() << "\n";
    f << "Address00_001=1|0|" << exchange_.traderFront() << "\n";
  }
}

void ExchFixture::EnableLog() { std::ofstream(dir_ + "/LogingMessage.ini") << "[Flag]\nNetwork=1\n"; }

void ExchFixture::StartThread(const char* user, const char* password, bool withMarketData, int retry,
                              const char* site, const char* auth) {
  thread_ = new CCommRcvDataManCTPSvrThread(gateway::kDeviceExchangeApi, 0, retry);
  slot_ = thread_;
  thread_->SetNetworkInfo(&info_, &slot_);
  thread_->InitializeCriticalSec();
  auto* param = new CTPServerThreadParam;
  param->hStatusWnd = notify_.hwnd();
  param->nStatusMsg = WM_TIV_CONNECTION_STATE;
  param->cProvideKind = '0';
  param->cSimulFlag = 'N';
  param->nServerGroup = 0;
  param->strSystemName = "TestSys";
  param->strMsgTemplates = "%1 is not connected|%1 has no server|%1 cannot change the password now";
  thread_->SetCTPThreadParams(param);
  if (withMarketData) {
    CTPApiLoginInfo md = LoginInfo(gateway::kSessionMarketData, gateway::kSideMarketData, user, password, site);
    thread_->AddInitLoginInfo(&md);
  }
  CTPApiLoginInfo td = LoginInfo(gateway::kSessionLogin, gateway::kSideTrading, user, password, site, auth);
  thread_->AddInitLoginInfo(&td);
  ASSERT_TRUE(thread_->CreateThread());
}

bool ExchFixture::Alive() {
  return ::InterlockedCompareExchangePointer(reinterpret_cast<PVOID volatile*>(&slot_), nullptr, nullptr) != nullptr;
}

void ExchFixture::StopThread() {
  if (!thread_) return;
  if (Alive()) {
    thread_->CloseSocket();
    EXPECT_TRUE(PumpUntil([&] { return !Alive(); }, 15000));
  }
  thread_ = nullptr;
}

bool ExchFixture::WaitStatus(int status, int count, int limitMs) {
  return PumpUntil([&] { return notify_.Count(WM_TIV_CONNECTION_STATE, status) >= count; }, limitMs);
}

bool ExchFixture::WaitState(int type, int state, int limitMs) {
  return PumpUntil([&] { return thread_->GetSessionState(type) == state; }, limitMs);
}

void ExchFixture::SendTrade(int tr, const void* body, int len, const char* user, const char* tag, int window,
                            int park) {
  REQ_TRADE f;
  memset(&f, ' ', sizeof f);
  f.nReqWnd = window;
  f.nTrCode = tr;
  f.nValue1 = 12;
  f.nValue2 = 34;
  f.nValue3 = 56;
  memcpy(f.szReqTag, tag, strlen(tag));
  memset(f.szBrokerID, 0, sizeof f.szBrokerID);
  memset(f.szUserID, 0, sizeof f.szUserID);
  strcpy(f.szBrokerID, "9999");
  strcpy(f.szUserID, user);
  f.nValue4 = 78;
  f.nBodyLen = len;
  f.pBody = static_cast<BYTE*>(const_cast<void*>(body));
  ASSERT_EQ(thread_->SendTradePacket(&f, park), 1);
}

void ExchFixture::SendData(int tr, const void* body, int len, const char* tag) {
  DATA_REQHEADER h = gwtest::Head(tr, "NN0N", tag);
  h.nDeviceID = gateway::kDeviceExchangeApi;
  ASSERT_EQ(thread_->SendDataPacket(notify_.hwnd(), &h, static_cast<const BYTE*>(body), len, 0), 1);
}

void ExchFixture::DrainAll() {
  if (!thread_ || !Alive()) return;
  CPtrArray got;
  thread_->GetTradeDataSvrData(got);
  for (INT_PTR i = 0; i < got.GetSize(); ++i) {
    auto* item = static_cast<TRADE_RCVITEM*>(got[i]);
    trades_.push_back(TradeRec{item->head, gwtest::Bytes(item->tradeHead, gateway::kTradeResultHeadSize),
                               gwtest::Bytes(item->pBody, item->pBody ? size_t(item->head.nBodyLen) : 0)});
    FreeTradeRcvItem(item);
  }
  CPtrArray data;
  thread_->GetDataSvrData(data);
  for (INT_PTR i = 0; i < data.GetSize(); ++i) {
    auto* item = static_cast<DATA_RCVITEM*>(data[i]);
    datas_.push_back(DataRec{item->head, item->appHead,
                             gwtest::Bytes(item->pBody, item->pBody ? size_t(item->head.nBodyLen) : 0)});
    FreeDataRcvItem(item);
  }
  CPtrArray autos;
  thread_->GetAutoUpdateSvrData(autos);
  for (INT_PTR i = 0; i < autos.GetSize(); ++i) {
    auto* item = static_cast<AUTO_RCVITEM*>(autos[i]);
    if (item->head.nTrCode == gateway::TR_RT_DEPTH_MARKET_DATA &&
        item->head.nBodyLen == int(sizeof(CThostFtdcDepthMarketDataField))) {
      CThostFtdcDepthMarketDataField d;
      memcpy(&d, item->pBody, sizeof d);
      depths_.push_back(d);
    }
    FreeAutoRcvItem(item);
  }
}

int ExchFixture::WaitTrade(const std::function<bool(const TradeRec&)>& pred, int limitMs) {
  int found = -1;
  PumpUntil(
      [&] {
        DrainAll();
        for (size_t i = 0; i < trades_.size(); ++i)
          if (pred(trades_[i])) {
            found = int(i);
            return true;
          }
        return false;
      },
      limitMs);
  return found;
}

int ExchFixture::WaitData(const std::function<bool(const DataRec&)>& pred, int limitMs) {
  int found = -1;
  PumpUntil(
      [&] {
        DrainAll();
        for (size_t i = 0; i < datas_.size(); ++i)
          if (pred(datas_[i])) {
            found = int(i);
            return true;
          }
        return false;
      },
      limitMs);
  return found;
}

std::string ExchFixture::ReadLog() {
  std::string all;
  for (auto& e : std::filesystem::directory_iterator(dir_ + "/SysFiles/user")) {
    std::ifstream in(e.path());
    std::stringstream s;
    s << in.rdbuf();
    all += s.str();
  }
  return all;
}

}  // namespace exchtest
