// The Kingstar API objects: each wraps a CTP API object of libctpapi, converts every
// record between the two layouts (a shorter record is the leading bytes of the longer
// one, the rest zero) and applies Kingstar's own conventions to the order records.
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>

#include "KSMarketDataAPI.h"
#include "KSTradeAPI.h"
#include "ThostFtdcMdApi.h"
#include "ThostFtdcTraderApi.h"

namespace kingstar {

namespace {

// Both GetApiVersion functions return this pointer. It names static storage, so it stays valid
// after an API object is released and the caller has nothing to free.
constexpr const char* kVersion = "ctpapi-sim 1.0 (Kingstar)";

// Works in both directions, because one layout is a prefix of the other and the smaller of the two
// sizes is copied. From a 188-byte log-in to a longer CTP record, 188 bytes are copied and the
// tail stays zero; the other way round, the tail is dropped. A pair of records whose common fields
// sit at different offsets must not go through here, since nothing checks the layouts beyond their
// sizes.
template <class To, class From>
To Convert(const From& from) {
  To to;
  // The zeroing has to come before the copy: it gives the fields that the shorter record lacks a
  // defined value, so text reads as empty and numbers as 0.
  std::memset(&to, 0, sizeof to);
  // The cast to void* tells the compiler that writing raw bytes over a record type is intended.
  std::memcpy(static_cast<void*>(&to), &from, sizeof to < sizeof from ? sizeof to : sizeof from);
  return to;
}

// Exchange order numbers are right-aligned in 12 characters.
void PadSysId(char (&id)[21]) {
  // Works on a copy, because id is cleared and rewritten below. The forced zero at index 20 bounds
  // strlen even if the field came without a terminator.
  char text[21];
  std::memcpy(text, id, sizeof text);
  text[20] = 0;
  const char* start = text;
  while (*start == ' ') ++start;
  size_t n = std::strlen(start);
  while (n > 0 && start[n - 1] == ' ') --n;
  // Blanks are stripped on both sides first, so padding a number that is already padded gives the
  // same text again.
  std::string trimmed(start, n);
  std::memset(id, 0, sizeof id);
  // "1" becomes eleven blanks and "1". An empty number stays empty rather than turning into twelve
  // blanks, so a user can still tell that the order has no exchange number yet. The 12 is a
  // minimum width: a longer number, at most 20 characters here, is written whole and still fits
  // with its terminator.
  if (!trimmed.empty()) std::snprintf(id, sizeof id, "%12s", trimmed.c_str());
}

// Used for pushed orders and for queried ones alike, so the same order shows the same number and
// status by either way. The status is rewritten just for the pair Canceled and Accepted; a
// cancelled order with another submit status, such as a rejected insert, keeps it.
KingstarAPI::CThostFtdcOrderField ToKsOrder(const ::CThostFtdcOrderField& o) {
  auto k = Convert<KingstarAPI::CThostFtdcOrderField>(o);
  PadSysId(k.OrderSysID);
  // A cancelled order is told as a cancel that went through.
  if (k.OrderStatus == THOST_FTDC_OST_Canceled && k.OrderSubmitStatus == THOST_FTDC_OSS_Accepted)
    k.OrderSubmitStatus = THOST_FTDC_OSS_CancelSubmitted;
  return k;
}

// An answer: the record (converted) and the response info, or null for either.
template <class Ks, class Ctp, class Fn>
void Answer(Ctp* record, ::CThostFtdcRspInfoField* info, Fn&& call) {
  // The converted records are locals of this function, declared outside the if blocks so that they
  // still exist while call runs. The pointers handed to the user therefore end with the callback,
  // and a user who wants to keep a record must copy it.
  Ks k;
  Ks* pk = nullptr;
  if (record) {
    k = Convert<Ks>(*record);
    pk = &k;
  }
  KingstarAPI::CThostFtdcRspInfoField i;
  KingstarAPI::CThostFtdcRspInfoField* pi = nullptr;
  if (info) {
    i = Convert<KingstarAPI::CThostFtdcRspInfoField>(*info);
    pi = &i;
  }
  // Runs exactly once, also when both pointers are null: an answer without a record still carries
  // the request id and the last flag, which the user needs to see that a query has ended.
  call(pk, pi);
}

// A response info converted, or null.
struct KsInfo {
  KingstarAPI::CThostFtdcRspInfoField value;
  // Points into this same object once the info is converted, so a KsInfo must stay where it was
  // built: a copy would keep pointing at the value of the first one.
  KingstarAPI::CThostFtdcRspInfoField* ptr = nullptr;
  explicit KsInfo(::CThostFtdcRspInfoField* info) {
    if (info) {
      value = Convert<KingstarAPI::CThostFtdcRspInfoField>(*info);
      ptr = &value;
    }
  }
};

// Receives the CTP object's callbacks and hands them on converted. After the user's
// callback it touches nothing: the user may release the API object in it.
class TraderBridge final : public ::CThostFtdcTraderSpi {
 public:
  // The user's callback object, or null while none is registered. It is atomic because RegisterSpi
  // and Release may change it on the user's thread while a callback runs on the API's. Each
  // callback loads it once into a local, so that the null test and the call see the same pointer.
  std::atomic<KingstarAPI::CThostFtdcTraderSpi*> spi{nullptr};

  void OnFrontConnected() override {
    if (auto* s = spi.load()) s->OnFrontConnected();
  }
  void OnFrontDisconnected(int reason) override {
    if (auto* s = spi.load()) s->OnFrontDisconnected(reason);
  }
  void OnHeartBeatWarning(int lapse) override {
    if (auto* s = spi.load()) s->OnHeartBeatWarning(lapse);
  }

// Defines an answer callback that passes on the record, the info, the request id and the last
// flag. A null record or info goes on as null; the answer is dropped just when no user object is
// registered.
#define KS_ANSWER(NAME, CTP, KS)                                                                     \
  void NAME(::CTP* r, ::CThostFtdcRspInfoField* i, int id, bool last) override {                     \
    auto* s = spi.load();                                                                            \
    if (!s) return;                                                                                  \
    Answer<KingstarAPI::KS>(r, i, [&](KingstarAPI::KS* k, KingstarAPI::CThostFtdcRspInfoField* ki) { \
      s->NAME(k, ki, id, last);                                                                      \
    });                                                                                              \
  }
// Shorthand for records that bear the same name in both APIs; the namespaces keep the two types
// apart.
#define KS_SAME(NAME, REC) KS_ANSWER(NAME, REC, REC)
  // These answers get the change of layout and nothing more. OnRspQryOrder and OnRspQryTrade are
  // written out below because they also rework the order number.
  KS_SAME(OnRspAuthenticate, CThostFtdcRspAuthenticateField)
  KS_SAME(OnRspUserLogin, CThostFtdcRspUserLoginField)
  KS_SAME(OnRspUserLogout, CThostFtdcUserLogoutField)
  KS_SAME(OnRspUserPasswordUpdate, CThostFtdcUserPasswordUpdateField)
  KS_SAME(OnRspTradingAccountPasswordUpdate, CThostFtdcTradingAccountPasswordUpdateField)
  KS_SAME(OnRspOrderInsert, CThostFtdcInputOrderField)
  KS_SAME(OnRspOrderAction, CThostFtdcInputOrderActionField)
  KS_SAME(OnRspSettlementInfoConfirm, CThostFtdcSettlementInfoConfirmField)
  KS_SAME(OnRspQryInvestorPosition, CThostFtdcInvestorPositionField)
  KS_SAME(OnRspQryTradingAccount, CThostFtdcTradingAccountField)
  KS_SAME(OnRspQryInvestor, CThostFtdcInvestorField)
  KS_SAME(OnRspQryInstrumentMarginRate, CThostFtdcInstrumentMarginRateField)
  KS_SAME(OnRspQryInstrumentCommissionRate, CThostFtdcInstrumentCommissionRateField)
  KS_SAME(OnRspQryExchange, CThostFtdcExchangeField)
  KS_SAME(OnRspQryInstrument, CThostFtdcInstrumentField)
  KS_SAME(OnRspQryDepthMarketData, CThostFtdcDepthMarketDataField)
  KS_SAME(OnRspQrySettlementInfo, CThostFtdcSettlementInfoField)
  KS_SAME(OnRspQryInvestorPositionDetail, CThostFtdcInvestorPositionDetailField)
  KS_SAME(OnRspQryCFMMCTradingAccountKey, CThostFtdcCFMMCTradingAccountKeyField)
  KS_SAME(OnRspQrySettlementInfoConfirm, CThostFtdcSettlementInfoConfirmField)
  KS_SAME(OnRspQryTransferSerial, CThostFtdcTransferSerialField)
  KS_SAME(OnRspQryAccountregister, CThostFtdcAccountregisterField)
  KS_SAME(OnRspQryContractBank, CThostFtdcContractBankField)
  KS_SAME(OnRspFromBankToFutureByFuture, CThostFtdcReqTransferField)
  KS_SAME(OnRspFromFutureToBankByFuture, CThostFtdcReqTransferField)
  KS_SAME(OnRspQueryBankAccountMoneyByFuture, CThostFtdcReqQueryAccountField)
#undef KS_SAME
#undef KS_ANSWER

  void OnRspQryOrder(::CThostFtdcOrderField* r, ::CThostFtdcRspInfoField* i, int id, bool last) override {
    // Does not use Answer, which would apply the plain Convert; an order record has to pass
    // through ToKsOrder.
    auto* s = spi.load();
    if (!s) return;
    KingstarAPI::CThostFtdcOrderField k;
    if (r) k = ToKsOrder(*r);
    KsInfo ki(i);
    // k is left unset when r is null, so the pointer must be chosen by r. The call is made in both
    // cases, to deliver the info and the last flag.
    s->OnRspQryOrder(r ? &k : nullptr, ki.ptr, id, last);
  }
  void OnRspQryTrade(::CThostFtdcTradeField* r, ::CThostFtdcRspInfoField* i, int id, bool last) override {
    auto* s = spi.load();
    if (!s) return;
    Answer<KingstarAPI::CThostFtdcTradeField>(r, i, [&](KingstarAPI::CThostFtdcTradeField* k,
                                                        KingstarAPI::CThostFtdcRspInfoField* ki) {
      // The test is needed because a query that finds no trades can answer with a null record.
      if (k) PadSysId(k->OrderSysID);
      s->OnRspQryTrade(k, ki, id, last);
    });
  }
  void OnRspError(::CThostFtdcRspInfoField* i, int id, bool last) override {
    auto* s = spi.load();
    if (!s) return;
    KsInfo ki(i);
    s->OnRspError(ki.ptr, id, last);
  }

  void OnRtnOrder(::CThostFtdcOrderField* r) override {
    auto* s = spi.load();
    // A pushed notice without a record has nothing to tell and is dropped, unlike an answer, which
    // is passed on for its id and last flag.
    if (!s || !r) return;
    KingstarAPI::CThostFtdcOrderField k = ToKsOrder(*r);
    s->OnRtnOrder(&k);
  }
  void OnRtnTrade(::CThostFtdcTradeField* r) override {
    auto* s = spi.load();
    if (!s || !r) return;
    auto k = Convert<KingstarAPI::CThostFtdcTradeField>(*r);
    // Same padding as in ToKsOrder, so that a user can match a trade to its order by comparing
    // OrderSysID as text.
    PadSysId(k.OrderSysID);
    s->OnRtnTrade(&k);
  }
// Defines a notice callback that has a record but no response info; a null record ends it before
// the conversion reads it.
#define KS_NOTICE(NAME, CTP, KS)                 \
  void NAME(::CTP* r) override {                 \
    auto* s = spi.load();                        \
    if (!s || !r) return;                        \
    auto k = Convert<KingstarAPI::KS>(*r);       \
    s->NAME(&k);                                 \
  }
// Defines an error notice. The record must be there, while the info may be null and then reaches
// the user as null.
#define KS_ERROR(NAME, CTP, KS)                                                                       \
  void NAME(::CTP* r, ::CThostFtdcRspInfoField* i) override {                                         \
    auto* s = spi.load();                                                                             \
    if (!s || !r) return;                                                                             \
    Answer<KingstarAPI::KS>(r, i, [&](KingstarAPI::KS* k, KingstarAPI::CThostFtdcRspInfoField* ki) { \
      s->NAME(k, ki);                                                                                 \
    });                                                                                               \
  }
  KS_NOTICE(OnRtnFromBankToFutureByFuture, CThostFtdcRspTransferField, CThostFtdcRspTransferField)
  KS_NOTICE(OnRtnFromFutureToBankByFuture, CThostFtdcRspTransferField, CThostFtdcRspTransferField)
  KS_NOTICE(OnRtnQueryBankBalanceByFuture, CThostFtdcNotifyQueryAccountField, CThostFtdcNotifyQueryAccountField)
  KS_NOTICE(OnRtnInstrumentStatus, CThostFtdcInstrumentStatusField, CThostFtdcInstrumentStatusField)
  KS_ERROR(OnErrRtnOrderInsert, CThostFtdcInputOrderField, CThostFtdcInputOrderField)
  KS_ERROR(OnErrRtnBankToFutureByFuture, CThostFtdcReqTransferField, CThostFtdcReqTransferField)
  KS_ERROR(OnErrRtnFutureToBankByFuture, CThostFtdcReqTransferField, CThostFtdcReqTransferField)
  KS_ERROR(OnErrRtnQueryBankBalanceByFuture, CThostFtdcReqQueryAccountField, CThostFtdcReqQueryAccountField)
#undef KS_NOTICE
#undef KS_ERROR
  void OnErrRtnOrderAction(::CThostFtdcOrderActionField* r, ::CThostFtdcRspInfoField* i) override {
    auto* s = spi.load();
    if (!s || !r) return;
    Answer<KingstarAPI::CThostFtdcOrderActionField>(
        r, i, [&](KingstarAPI::CThostFtdcOrderActionField* k, KingstarAPI::CThostFtdcRspInfoField* ki) {
          // No null test is needed here, unlike in OnRspQryTrade: r was checked above, so Answer
          // passes a converted record.
          PadSysId(k->OrderSysID);
          s->OnErrRtnOrderAction(k, ki);
        });
  }
};

// Forwards requests to the CTP object straight away and gets its callbacks back through bridge_.
// It holds the CTP object by a plain pointer and gives it up in Release, not in the destructor, so
// Release is the way to end it.
class TraderApi final : public KingstarAPI::CThostFtdcTraderApi {
 public:
  explicit TraderApi(const char* flowPath) : inner_(::CThostFtdcTraderApi::CreateFtdcTraderApi(flowPath)) {
    // Registered in the body, not in the initializer list, because bridge_ is declared after
    // inner_ and is not yet constructed when inner_ is set. Until the user calls RegisterSpi the
    // bridge drops what it receives.
    inner_->RegisterSpi(&bridge_);
  }
  void Release() override {
    // The order matters. First the user's object is cut off, then the bridge is taken off the CTP
    // object, since it is a member and dies with this one, then the CTP object is released. After
    // the delete no member may be touched.
    bridge_.spi = nullptr;
    inner_->RegisterSpi(nullptr);
    inner_->Release();  // from one of its callbacks, it ends its thread after the callback
    delete this;
  }
  void Init() override { inner_->Init(); }
  int Join() override { return inner_->Join(); }
  const char* GetTradingDay() override { return inner_->GetTradingDay(); }
  void RegisterFront(char* address) override { inner_->RegisterFront(address); }
  // Changes just the target of the bridge; the CTP object keeps calling the bridge. A new object
  // gets the callbacks that start from now on, and null silences them.
  void RegisterSpi(KingstarAPI::CThostFtdcTraderSpi* spi) override { bridge_.spi = spi; }
  void SubscribePrivateTopic(THOST_TE_RESUME_TYPE t) override { inner_->SubscribePrivateTopic(t); }
  void SubscribePublicTopic(THOST_TE_RESUME_TYPE t) override { inner_->SubscribePublicTopic(t); }

// Defines a request. A null record returns -1 without reaching the CTP object; otherwise a
// converted copy on the stack is sent and the CTP object's own return code is handed back. Fields
// that Kingstar's record lacks go out as zero.
#define KS_REQUEST(NAME, KS, CTP)                  \
  int NAME(KingstarAPI::KS* r, int id) override {  \
    if (!r) return -1;                             \
    auto c = Convert<::CTP>(*r);                   \
    return inner_->NAME(&c, id);                   \
  }
#define KS_SAME(NAME, REC) KS_REQUEST(NAME, REC, REC)
  // Requests carry their fields on unchanged: the OrderSysID of a ReqOrderAction goes out with the
  // blanks it was given.
  KS_SAME(ReqAuthenticate, CThostFtdcReqAuthenticateField)
  KS_SAME(ReqUserLogin, CThostFtdcReqUserLoginField)
  KS_SAME(ReqUserLogout, CThostFtdcUserLogoutField)
  KS_SAME(ReqUserPasswordUpdate, CThostFtdcUserPasswordUpdateField)
  KS_SAME(ReqTradingAccountPasswordUpdate, CThostFtdcTradingAccountPasswordUpdateField)
  KS_SAME(ReqOrderInsert, CThostFtdcInputOrderField)
  KS_SAME(ReqOrderAction, CThostFtdcInputOrderActionField)
  KS_SAME(ReqSettlementInfoConfirm, CThostFtdcSettlementInfoConfirmField)
  KS_SAME(ReqQryOrder, CThostFtdcQryOrderField)
  KS_SAME(ReqQryTrade, CThostFtdcQryTradeField)
  KS_SAME(ReqQryInvestorPosition, CThostFtdcQryInvestorPositionField)
  KS_SAME(ReqQryTradingAccount, CThostFtdcQryTradingAccountField)
  KS_SAME(ReqQryInvestor, CThostFtdcQryInvestorField)
  KS_SAME(ReqQryInstrumentMarginRate, CThostFtdcQryInstrumentMarginRateField)
  KS_SAME(ReqQryInstrumentCommissionRate, CThostFtdcQryInstrumentCommissionRateField)
  KS_SAME(ReqQryExchange, CThostFtdcQryExchangeField)
  KS_SAME(ReqQryInstrument, CThostFtdcQryInstrumentField)
  KS_SAME(ReqQryDepthMarketData, CThostFtdcQryDepthMarketDataField)
  KS_SAME(ReqQrySettlementInfo, CThostFtdcQrySettlementInfoField)
  KS_SAME(ReqQryInvestorPositionDetail, CThostFtdcQryInvestorPositionDetailField)
  KS_SAME(ReqQryCFMMCTradingAccountKey, CThostFtdcQryCFMMCTradingAccountKeyField)
  KS_SAME(ReqQrySettlementInfoConfirm, CThostFtdcQrySettlementInfoConfirmField)
  KS_SAME(ReqQryTransferSerial, CThostFtdcQryTransferSerialField)
  KS_SAME(ReqQryAccountregister, CThostFtdcQryAccountregisterField)
  KS_SAME(ReqQryContractBank, CThostFtdcQryContractBankField)
  KS_SAME(ReqFromBankToFutureByFuture, CThostFtdcReqTransferField)
  KS_SAME(ReqFromFutureToBankByFuture, CThostFtdcReqTransferField)
  KS_SAME(ReqQueryBankAccountMoneyByFuture, CThostFtdcReqQueryAccountField)
#undef KS_SAME
#undef KS_REQUEST

 private:
  // Private, so that such an object cannot be a local variable or be deleted through a TraderApi
  // pointer from outside; Release does the delete.
  ~TraderApi() override = default;
  ::CThostFtdcTraderApi* inner_;
  // The CTP object holds a pointer to this member, which is why Release must unregister it before
  // the object goes.
  TraderBridge bridge_;
};

// The market data counterpart of TraderBridge, under the same rules: load the user's object once,
// pass converted stack copies, touch no member after the user's callback. No record here needs its
// order number or status reworked, so plain conversion is enough.
class MdBridge final : public ::CThostFtdcMdSpi {
 public:
  std::atomic<KingstarAPI::CThostFtdcMdSpi*> spi{nullptr};
  void OnFrontConnected() override {
    if (auto* s = spi.load()) s->OnFrontConnected();
  }
  void OnFrontDisconnected(int reason) override {
    if (auto* s = spi.load()) s->OnFrontDisconnected(reason);
  }
  void OnHeartBeatWarning(int lapse) override {
    if (auto* s = spi.load()) s->OnHeartBeatWarning(lapse);
  }
  void OnRspUserLogin(::CThostFtdcRspUserLoginField* r, ::CThostFtdcRspInfoField* i, int id, bool last) override {
    auto* s = spi.load();
    if (!s) return;
    // The generic lambda takes its parameter types from Answer, whose first template argument
    // names the Kingstar record.
    Answer<KingstarAPI::CThostFtdcRspUserLoginField>(r, i, [&](auto* k, auto* ki) { s->OnRspUserLogin(k, ki, id, last); });
  }
  void OnRspUserLogout(::CThostFtdcUserLogoutField* r, ::CThostFtdcRspInfoField* i, int id, bool last) override {
    auto* s = spi.load();
    if (!s) return;
    Answer<KingstarAPI::CThostFtdcUserLogoutField>(r, i, [&](auto* k, auto* ki) { s->OnRspUserLogout(k, ki, id, last); });
  }
  void OnRspError(::CThostFtdcRspInfoField* i, int id, bool last) override {
    auto* s = spi.load();
    if (!s) return;
    // An error without a record, so the info alone is converted; ki lives until the user's
    // callback has returned.
    KsInfo ki(i);
    s->OnRspError(ki.ptr, id, last);
  }
  void OnRspSubMarketData(::CThostFtdcSpecificInstrumentField* r, ::CThostFtdcRspInfoField* i, int id,
                          bool last) override {
    auto* s = spi.load();
    if (!s) return;
    Answer<KingstarAPI::CThostFtdcSpecificInstrumentField>(
        r, i, [&](auto* k, auto* ki) { s->OnRspSubMarketData(k, ki, id, last); });
  }
  void OnRspUnSubMarketData(::CThostFtdcSpecificInstrumentField* r, ::CThostFtdcRspInfoField* i, int id,
                            bool last) override {
    auto* s = spi.load();
    if (!s) return;
    Answer<KingstarAPI::CThostFtdcSpecificInstrumentField>(
        r, i, [&](auto* k, auto* ki) { s->OnRspUnSubMarketData(k, ki, id, last); });
  }
  void OnRtnDepthMarketData(::CThostFtdcDepthMarketDataField* r) override {
    auto* s = spi.load();
    // A quote without a record is dropped before the conversion would read through the null
    // pointer.
    if (!s || !r) return;
    auto k = Convert<KingstarAPI::CThostFtdcDepthMarketDataField>(*r);
    s->OnRtnDepthMarketData(&k);
  }
};

// Pairs a CTP market data object with its bridge in the way TraderApi does for trading, with the
// same ownership: Release ends both.
class MdApi final : public KingstarAPI::CThostFtdcMdApi {
 public:
  MdApi(const char* flowPath, bool udp, bool multicast) : inner_(::CThostFtdcMdApi::CreateFtdcMdApi(flowPath, udp, multicast)) {
    inner_->RegisterSpi(&bridge_);
  }
  void Release() override {
    // Same order as in TraderApi::Release: silence the user's object, detach the bridge, release
    // the CTP object, and delete this one last.
    bridge_.spi = nullptr;
    inner_->RegisterSpi(nullptr);
    inner_->Release();
    delete this;
  }
  void Init() override { inner_->Init(); }
  int Join() override { return inner_->Join(); }
  const char* GetTradingDay() override { return inner_->GetTradingDay(); }
  void RegisterFront(char* address) override { inner_->RegisterFront(address); }
  void RegisterSpi(KingstarAPI::CThostFtdcMdSpi* spi) override { bridge_.spi = spi; }
  // Instrument ids are plain strings with no layout to convert, so the caller's array goes
  // straight through, as does the count.
  int SubscribeMarketData(char* ids[], int count) override { return inner_->SubscribeMarketData(ids, count); }
  int UnSubscribeMarketData(char* ids[], int count) override { return inner_->UnSubscribeMarketData(ids, count); }
  int ReqUserLogin(KingstarAPI::CThostFtdcReqUserLoginField* r, int id) override {
    if (!r) return -1;
    // The CTP record may be longer than Kingstar's; its extra fields are sent as zero.
    auto c = Convert<::CThostFtdcReqUserLoginField>(*r);
    return inner_->ReqUserLogin(&c, id);
  }
  int ReqUserLogout(KingstarAPI::CThostFtdcUserLogoutField* r, int id) override {
    if (!r) return -1;
    auto c = Convert<::CThostFtdcUserLogoutField>(*r);
    return inner_->ReqUserLogout(&c, id);
  }

 private:
  ~MdApi() override = default;
  ::CThostFtdcMdApi* inner_;
  MdBridge bridge_;
};

}  // namespace

}  // namespace kingstar

namespace KingstarAPI {

// The caller owns the returned object and must end it with Release.
CThostFtdcTraderApi* CThostFtdcTraderApi::CreateFtdcTraderApi(const char* pszFlowPath) {
  return new kingstar::TraderApi(pszFlowPath);
}
const char* CThostFtdcTraderApi::GetApiVersion() { return kingstar::kVersion; }

// Both transport flags go to the CTP object as given. The result is owned by the caller, as with
// the trader API.
CThostFtdcMdApi* CThostFtdcMdApi::CreateFtdcMdApi(const char* pszFlowPath, const bool bIsUsingUdp,
                                                  const bool bIsMulticast) {
  return new kingstar::MdApi(pszFlowPath, bIsUsingUdp, bIsMulticast);
}
const char* CThostFtdcMdApi::GetApiVersion() { return kingstar::kVersion; }

}  // namespace KingstarAPI
