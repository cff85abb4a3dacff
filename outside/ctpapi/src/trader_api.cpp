#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>

#include "ThostFtdcTraderApi.h"
#include "api_channel.h"
#include "api_common.h"
#include "platform/secrets.h"
#include "platform/atomicfile.h"

namespace ctpapi {

namespace {

using namespace ctpwire;

class TraderApi final : public CThostFtdcTraderApi, public ChannelOwner {
 public:
  explicit TraderApi(const char* flowPath) : channel_(this, kSideTrader), flowPrefix_(FlowPrefix(flowPath)) {}

  void Release() override {
    spi_ = nullptr;
    SaveFlowFile();
    if (channel_.OnChannelThread()) {
      channel_.SetExitAction([this] { delete this; });
      channel_.Stop();
      return;
    }
    channel_.Stop();
    delete this;
  }
  void Init() override { channel_.Start(); }
  int Join() override {
    auto end = channel_.endState();
    std::unique_lock<std::mutex> guard(end->lock);
    end->cv.wait(guard, [&] { return end->ended; });
    return 0;
  }
  const char* GetTradingDay() override { return tradingDay_; }
  void RegisterFront(char* address) override { channel_.AddFront(address); }
  void RegisterSpi(CThostFtdcTraderSpi* spi) override { spi_ = spi; }
  void SubscribePrivateTopic(THOST_TE_RESUME_TYPE type) override { privateMode_ = uint8_t(type) <= 2 ? type : 2; }
  void SubscribePublicTopic(THOST_TE_RESUME_TYPE type) override { publicMode_ = uint8_t(type) <= 2 ? type : 2; }

  int ReqAuthenticate(CThostFtdcReqAuthenticateField* r, int id) override { return Send(kReqAuthenticate, id, r); }
  int ReqUserLogin(CThostFtdcReqUserLoginField* r, int id) override;
  int ReqUserLogout(CThostFtdcUserLogoutField* r, int id) override { return Send(kReqUserLogout, id, r); }
  int ReqUserPasswordUpdate(CThostFtdcUserPasswordUpdateField* r, int id) override {
    return Send(kReqUserPasswordUpdate, id, r);
  }
  int ReqTradingAccountPasswordUpdate(CThostFtdcTradingAccountPasswordUpdateField* r, int id) override {
    return Send(kReqTradingAccountPasswordUpdate, id, r);
  }
  int ReqOrderInsert(CThostFtdcInputOrderField* r, int id) override { return Send(kReqOrderInsert, id, r); }
  int ReqOrderAction(CThostFtdcInputOrderActionField* r, int id) override { return Send(kReqOrderAction, id, r); }
  int ReqSettlementInfoConfirm(CThostFtdcSettlementInfoConfirmField* r, int id) override {
    return Send(kReqSettlementInfoConfirm, id, r);
  }
  int ReqQryOrder(CThostFtdcQryOrderField* r, int id) override { return Send(kReqQryOrder, id, r); }
  int ReqQryTrade(CThostFtdcQryTradeField* r, int id) override { return Send(kReqQryTrade, id, r); }
  int ReqQryInvestorPosition(CThostFtdcQryInvestorPositionField* r, int id) override {
    return Send(kReqQryInvestorPosition, id, r);
  }
  int ReqQryTradingAccount(CThostFtdcQryTradingAccountField* r, int id) override {
    return Send(kReqQryTradingAccount, id, r);
  }
  int ReqQryInvestor(CThostFtdcQryInvestorField* r, int id) override { return Send(kReqQryInvestor, id, r); }
  int ReqQryInstrumentMarginRate(CThostFtdcQryInstrumentMarginRateField* r, int id) override {
    return Send(kReqQryInstrumentMarginRate, id, r);
  }
  int ReqQryInstrumentCommissionRate(CThostFtdcQryInstrumentCommissionRateField* r, int id) override {
    return Send(kReqQryInstrumentCommissionRate, id, r);
  }
  int ReqQryExchange(CThostFtdcQryExchangeField* r, int id) override { return Send(kReqQryExchange, id, r); }
  int ReqQryInstrument(CThostFtdcQryInstrumentField* r, int id) override { return Send(kReqQryInstrument, id, r); }
  int ReqQryDepthMarketData(CThostFtdcQryDepthMarketDataField* r, int id) override {
    return Send(kReqQryDepthMarketData, id, r);
  }
  int ReqQrySettlementInfo(CThostFtdcQrySettlementInfoField* r, int id) override {
    return Send(kReqQrySettlementInfo, id, r);
  }
  int ReqQryInvestorPositionDetail(CThostFtdcQryInvestorPositionDetailField* r, int id) override {
    return Send(kReqQryInvestorPositionDetail, id, r);
  }
  int ReqQryCFMMCTradingAccountKey(CThostFtdcQryCFMMCTradingAccountKeyField* r, int id) override {
    return Send(kReqQryCFMMCTradingAccountKey, id, r);
  }
  int ReqQrySettlementInfoConfirm(CThostFtdcQrySettlementInfoConfirmField* r, int id) override {
    return Send(kReqQrySettlementInfoConfirm, id, r);
  }
  int ReqQryTransferSerial(CThostFtdcQryTransferSerialField* r, int id) override {
    return Send(kReqQryTransferSerial, id, r);
  }
  int ReqQryAccountregister(CThostFtdcQryAccountregisterField* r, int id) override {
    return Send(kReqQryAccountregister, id, r);
  }
  int ReqQryContractBank(CThostFtdcQryContractBankField* r, int id) override {
    return Send(kReqQryContractBank, id, r);
  }
  int ReqQryExecOrder(CThostFtdcQryExecOrderField* r, int id) override { return Send(kReqQryExecOrder, id, r); }
  int ReqExecOrderInsert(CThostFtdcInputExecOrderField* r, int id) override {
    return Send(kReqExecOrderInsert, id, r);
  }
  int ReqExecOrderAction(CThostFtdcInputExecOrderActionField* r, int id) override {
    return Send(kReqExecOrderAction, id, r);
  }
  int ReqFromBankToFutureByFuture(CThostFtdcReqTransferField* r, int id) override {
    return SendPrefix(kReqFromBankToFutureByFuture, id, r, kThostReqTransferRequestSize);
  }
  int ReqFromFutureToBankByFuture(CThostFtdcReqTransferField* r, int id) override {
    return SendPrefix(kReqFromFutureToBankByFuture, id, r, kThostReqTransferRequestSize);
  }
  int ReqQueryBankAccountMoneyByFuture(CThostFtdcReqQueryAccountField* r, int id) override {
    return SendPrefix(kReqQueryBankAccountMoneyByFuture, id, r, kThostReqQueryAccountRequestSize);
  }

  // ChannelOwner.
  void OnChannelConnected(const WelcomeBody& welcome) override {
    gate_.Configure(welcome);
    SetTradingDay(welcome.tradingDay);
    if (CThostFtdcTraderSpi* spi = spi_) spi->OnFrontConnected();
  }
  void OnChannelDisconnected(int reason) override {
    gate_.Reset();
    SaveFlowFile();
    if (CThostFtdcTraderSpi* spi = spi_) spi->OnFrontDisconnected(reason);
  }
  void OnChannelHeartbeatWarning(int seconds) override {
    if (CThostFtdcTraderSpi* spi = spi_) spi->OnHeartBeatWarning(seconds);
  }
  void OnChannelFrame(const Frame& frame) override;

 private:
  ~TraderApi() override = default;

  template <class Record>
  int Send(uint8_t kind, int id, Record* record) {
    if (!record) return -1;
    return SendBody(kind, id, std::string(reinterpret_cast<const char*>(record), sizeof *record));
  }
  // A record of which only the leading bytes are read; the rest goes as zeros.
  template <class Record>
  int SendPrefix(uint8_t kind, int id, Record* record, size_t prefix) {
    if (!record) return -1;
    std::string body(sizeof *record, '\0');
    std::memcpy(body.data(), record, prefix);
    return SendBody(kind, id, body);
  }
  int SendBody(uint8_t kind, int id, const std::string& body) {
    if (!channel_.connected()) return -1;
    uint32_t serial = ++serial_;
    int admitted = gate_.Admit(kind, serial, SteadyMs());
    if (admitted != 0) return admitted;
    std::string frame = EncodeFrame(kind, id, serial, body);
    const bool sent = channel_.Send(frame);
    if (kind == kReqUserLogin) platform::SecureWipe(frame.data(), frame.size());  // the password
    if (!sent) {
      gate_.Done(serial);
      return -1;
    }
    return 0;
  }

  void SetTradingDay(const char* day) {
    std::lock_guard<std::mutex> guard(lock_);
    SetField(tradingDay_, FieldText(*reinterpret_cast<const char(*)[9]>(day)));
  }

  void Dispatch(CThostFtdcTraderSpi* spi, uint8_t kind, int id, const Answer& a);
  bool AcceptFlow(uint8_t kind, uint32_t seq);

  std::string FlowFilePath() const {
    return flowPrefix_ + "Flow_" + broker_ + "_" + user_ + ".con";
  }
  void LoadFlowFile();
  void SaveFlowFile();

  Channel channel_;
  std::string flowPrefix_;
  std::atomic<CThostFtdcTraderSpi*> spi_{nullptr};
  std::atomic<uint32_t> serial_{0};
  RequestGate gate_;
  uint8_t privateMode_ = THOST_TERT_RESTART;
  uint8_t publicMode_ = THOST_TERT_RESTART;

  std::mutex lock_;  // guards what follows
  char tradingDay_[9] = {};
  std::string broker_, user_;
  std::string seqDay_;  // the day of the flow positions
  bool privateKnown_ = false, publicKnown_ = false;
  uint32_t privateSeq_ = 0, publicSeq_ = 0;
  bool flowDirty_ = false;
};

int TraderApi::ReqUserLogin(CThostFtdcReqUserLoginField* r, int id) {
  if (!r) return -1;
  LoginExt ext;
  {
    std::lock_guard<std::mutex> guard(lock_);
    std::string broker(FieldText(r->BrokerID)), user(FieldText(r->UserID));
    if (broker != broker_ || user != user_) {
      broker_ = broker;
      user_ = user;
      seqDay_.clear();
      privateKnown_ = publicKnown_ = false;
      privateSeq_ = publicSeq_ = 0;
    }
    if ((privateMode_ == THOST_TERT_RESUME && !privateKnown_) || (publicMode_ == THOST_TERT_RESUME && !publicKnown_))
      LoadFlowFile();
    ext.privateMode = privateMode_;
    ext.publicMode = publicMode_;
    if (privateKnown_) ext.known |= kKnownPrivate;
    if (publicKnown_) ext.known |= kKnownPublic;
    ext.privateSeq = privateSeq_;
    ext.publicSeq = publicSeq_;
    SetField(ext.seqDay, seqDay_);
  }
  // One allocation: a grown buffer would leave the password behind in the freed one.
  const std::string extText = EncodeLoginExt(ext);
  std::string body;
  body.reserve(sizeof *r + extText.size());
  body.append(reinterpret_cast<const char*>(r), sizeof *r).append(extText);
  const int result = SendBody(kReqUserLogin, id, body);
  platform::SecureWipe(body.data(), body.size());
  return result;
}

// Called with lock_ held.
void TraderApi::LoadFlowFile() {
  std::ifstream in(FlowFilePath());
  std::string day;
  long long priv = -1, pub = -1;
  if (!(in >> day >> priv >> pub) || day.size() != 8 || priv < 0 || pub < 0 || priv > UINT32_MAX ||
      pub > UINT32_MAX)
    return;  // missing or unreadable: start from the beginning
  if (!seqDay_.empty() && seqDay_ != day) return;
  seqDay_ = day;
  if (privateMode_ == THOST_TERT_RESUME && !privateKnown_) {
    privateSeq_ = uint32_t(priv);
    privateKnown_ = true;
  }
  if (publicMode_ == THOST_TERT_RESUME && !publicKnown_) {
    publicSeq_ = uint32_t(pub);
    publicKnown_ = true;
  }
}

void TraderApi::SaveFlowFile() {
  std::lock_guard<std::mutex> guard(lock_);
  if (!flowDirty_ || user_.empty() || seqDay_.empty()) return;
  if (privateMode_ != THOST_TERT_RESUME && publicMode_ != THOST_TERT_RESUME) return;
  const std::string text = seqDay_ + ' ' + std::to_string(privateSeq_) + ' ' + std::to_string(publicSeq_) + '\n';
  if (platform::WriteFileAtomically(FlowFilePath(), text)) flowDirty_ = false;
}

bool TraderApi::AcceptFlow(uint8_t kind, uint32_t seq) {
  std::lock_guard<std::mutex> guard(lock_);
  if (kind == kRtnInstrumentStatus) {
    if (publicKnown_ && seq <= publicSeq_) return false;
    publicSeq_ = seq;
    publicKnown_ = true;
  } else {
    if (privateKnown_ && seq <= privateSeq_) return false;
    privateSeq_ = seq;
    privateKnown_ = true;
  }
  flowDirty_ = true;
  return true;
}

void TraderApi::OnChannelFrame(const Frame& frame) {
  const uint8_t kind = frame.header.kind;
  if (kind == kAck) {
    gate_.Done(frame.header.serial);
    return;
  }
  if (kind == kFlowStart) {
    FlowStartBody start;
    if (!DecodeFlowStart(frame.body, &start)) return;
    std::lock_guard<std::mutex> guard(lock_);
    seqDay_ = FieldText(start.tradingDay);
    privateSeq_ = start.privateSeq;
    publicSeq_ = start.publicSeq;
    privateKnown_ = publicKnown_ = true;
    flowDirty_ = true;
    return;
  }
  Answer a;
  if (!DecodeAnswer(kind, frame.body, &a)) return;
  if (IsAnswer(kind)) {
    if (a.flags & kLast) gate_.Done(frame.header.serial);
  } else if (IsFlowNotice(kind) || kind == kRtnInstrumentStatus) {
    if (!AcceptFlow(kind, frame.header.serial)) return;
  }
  if (kind == RspOf(kReqUserLogin) && a.record && (!a.info || a.info->ErrorID == 0 ||
                                                    a.info->ErrorID == 131 || a.info->ErrorID == 141)) {
    auto* login = reinterpret_cast<const CThostFtdcRspUserLoginField*>(a.record);
    SetTradingDay(login->TradingDay);
  }
  if (kind == RspOf(kReqUserLogout)) SaveFlowFile();
  CThostFtdcTraderSpi* spi = spi_;
  if (spi) Dispatch(spi, kind, frame.header.requestId, a);
}

void TraderApi::Dispatch(CThostFtdcTraderSpi* spi, uint8_t kind, int id, const Answer& a) {
#define ANSWER(REQ, REC, CALL)            \
  case RspOf(REQ): {                      \
    Delivered<REC> d(a);                  \
    spi->CALL(d.r, d.i, id, d.last);      \
    break;                                \
  }
#define NOTICE(KIND, REC, CALL) \
  case KIND: {                  \
    Delivered<REC> d(a);        \
    if (d.r) spi->CALL(d.r);    \
    break;                      \
  }
#define ERRNOTICE(KIND, REC, CALL) \
  case KIND: {                     \
    Delivered<REC> d(a);           \
    if (d.r) spi->CALL(d.r, d.i);  \
    break;                         \
  }
  switch (kind) {
    case kRspError: {
      Delivered<CThostFtdcRspInfoField> d(a);
      spi->OnRspError(d.i, id, d.last);
      break;
    }
    ANSWER(kReqAuthenticate, CThostFtdcRspAuthenticateField, OnRspAuthenticate)
    ANSWER(kReqUserLogin, CThostFtdcRspUserLoginField, OnRspUserLogin)
    ANSWER(kReqUserLogout, CThostFtdcUserLogoutField, OnRspUserLogout)
    ANSWER(kReqUserPasswordUpdate, CThostFtdcUserPasswordUpdateField, OnRspUserPasswordUpdate)
    ANSWER(kReqTradingAccountPasswordUpdate, CThostFtdcTradingAccountPasswordUpdateField,
           OnRspTradingAccountPasswordUpdate)
    ANSWER(kReqOrderInsert, CThostFtdcInputOrderField, OnRspOrderInsert)
    ANSWER(kReqOrderAction, CThostFtdcInputOrderActionField, OnRspOrderAction)
    ANSWER(kReqSettlementInfoConfirm, CThostFtdcSettlementInfoConfirmField, OnRspSettlementInfoConfirm)
    ANSWER(kReqQryOrder, CThostFtdcOrderField, OnRspQryOrder)
    ANSWER(kReqQryTrade, CThostFtdcTradeField, OnRspQryTrade)
    ANSWER(kReqQryInvestorPosition, CThostFtdcInvestorPositionField, OnRspQryInvestorPosition)
    ANSWER(kReqQryTradingAccount, CThostFtdcTradingAccountField, OnRspQryTradingAccount)
    ANSWER(kReqQryInvestor, CThostFtdcInvestorField, OnRspQryInvestor)
    ANSWER(kReqQryInstrumentMarginRate, CThostFtdcInstrumentMarginRateField, OnRspQryInstrumentMarginRate)
    ANSWER(kReqQryInstrumentCommissionRate, CThostFtdcInstrumentCommissionRateField,
           OnRspQryInstrumentCommissionRate)
    ANSWER(kReqQryExchange, CThostFtdcExchangeField, OnRspQryExchange)
    ANSWER(kReqQryInstrument, CThostFtdcInstrumentField, OnRspQryInstrument)
    ANSWER(kReqQryDepthMarketData, CThostFtdcDepthMarketDataField, OnRspQryDepthMarketData)
    ANSWER(kReqQrySettlementInfo, CThostFtdcSettlementInfoField, OnRspQrySettlementInfo)
    ANSWER(kReqQryInvestorPositionDetail, CThostFtdcInvestorPositionDetailField, OnRspQryInvestorPositionDetail)
    ANSWER(kReqQryCFMMCTradingAccountKey, CThostFtdcCFMMCTradingAccountKeyField, OnRspQryCFMMCTradingAccountKey)
    ANSWER(kReqQrySettlementInfoConfirm, CThostFtdcSettlementInfoConfirmField, OnRspQrySettlementInfoConfirm)
    ANSWER(kReqQryTransferSerial, CThostFtdcTransferSerialField, OnRspQryTransferSerial)
    ANSWER(kReqQryAccountregister, CThostFtdcAccountregisterField, OnRspQryAccountregister)
    ANSWER(kReqQryContractBank, CThostFtdcContractBankField, OnRspQryContractBank)
    ANSWER(kReqQryExecOrder, CThostFtdcExecOrderField, OnRspQryExecOrder)
    ANSWER(kReqExecOrderInsert, CThostFtdcInputExecOrderField, OnRspExecOrderInsert)
    ANSWER(kReqExecOrderAction, CThostFtdcInputExecOrderActionField, OnRspExecOrderAction)
    ANSWER(kReqFromBankToFutureByFuture, CThostFtdcReqTransferField, OnRspFromBankToFutureByFuture)
    ANSWER(kReqFromFutureToBankByFuture, CThostFtdcReqTransferField, OnRspFromFutureToBankByFuture)
    ANSWER(kReqQueryBankAccountMoneyByFuture, CThostFtdcReqQueryAccountField, OnRspQueryBankAccountMoneyByFuture)
    NOTICE(kRtnOrder, CThostFtdcOrderField, OnRtnOrder)
    NOTICE(kRtnTrade, CThostFtdcTradeField, OnRtnTrade)
    ERRNOTICE(kErrRtnOrderInsert, CThostFtdcInputOrderField, OnErrRtnOrderInsert)
    ERRNOTICE(kErrRtnOrderAction, CThostFtdcOrderActionField, OnErrRtnOrderAction)
    NOTICE(kRtnExecOrder, CThostFtdcExecOrderField, OnRtnExecOrder)
    ERRNOTICE(kErrRtnExecOrderInsert, CThostFtdcInputExecOrderField, OnErrRtnExecOrderInsert)
    ERRNOTICE(kErrRtnExecOrderAction, CThostFtdcExecOrderActionField, OnErrRtnExecOrderAction)
    NOTICE(kRtnFromBankToFutureByFuture, CThostFtdcRspTransferField, OnRtnFromBankToFutureByFuture)
    NOTICE(kRtnFromFutureToBankByFuture, CThostFtdcRspTransferField, OnRtnFromFutureToBankByFuture)
    NOTICE(kRtnQueryBankBalanceByFuture, CThostFtdcNotifyQueryAccountField, OnRtnQueryBankBalanceByFuture)
    ERRNOTICE(kErrRtnBankToFutureByFuture, CThostFtdcReqTransferField, OnErrRtnBankToFutureByFuture)
    ERRNOTICE(kErrRtnFutureToBankByFuture, CThostFtdcReqTransferField, OnErrRtnFutureToBankByFuture)
    ERRNOTICE(kErrRtnQueryBankBalanceByFuture, CThostFtdcReqQueryAccountField, OnErrRtnQueryBankBalanceByFuture)
    NOTICE(kRtnInstrumentStatus, CThostFtdcInstrumentStatusField, OnRtnInstrumentStatus)
    default:
      break;  // answers of the market-data side do not come here
  }
#undef ANSWER
#undef NOTICE
#undef ERRNOTICE
}

}  // namespace

}  // namespace ctpapi

CThostFtdcTraderApi* CThostFtdcTraderApi::CreateFtdcTraderApi(const char* pszFlowPath) {
  return new ctpapi::TraderApi(pszFlowPath);
}

const char* CThostFtdcTraderApi::GetApiVersion() { return ctpapi::kApiVersion; }
