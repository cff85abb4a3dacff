// Helpers of the API and exchange tests: demo accounts with known passwords, and spies
// that record every callback so that a test can wait for what it expects.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "ThostFtdcMdApi.h"
#include "ThostFtdcTraderApi.h"

namespace ctptest {

// Accounts of broker 9999: demo01 (password "pw-demo01", fund password "fund-01", funds
// 10 million, yesterday 2 cu2701 long and 5 SR703 short),
// demo02 (authentication code "auth-02"), weak03 (log-in answers 131), off04 (disabled).
std::string AccountsText();
std::string InstrumentDir();

// One recorded callback.
struct Event {
  std::string name;      // "OnRtnOrder", "OnRspUserLogin", ...
  std::string record;    // the record's bytes, empty without record
  // Tells a callback without an info record from one whose info says error 0; ErrorID() answers 0
  // for both.
  bool hasInfo = false;
  CThostFtdcRspInfoField info{};
  int requestId = 0;
  bool last = false;
  int value = 0;         // reason of a disconnection, seconds of a heartbeat warning
  int ErrorID() const { return hasInfo ? info.ErrorID : 0; }
  // Reads the bytes back as the record type T. If the sizes differ, as for an event without a
  // record, the result is all zero, so a test that must tell the two apart has to look at record
  // itself. Copying the bytes avoids relying on the string's alignment.
  template <class T>
  T As() const {
    T t;
    std::memset(&t, 0, sizeof t);
    if (record.size() == sizeof t) std::memcpy(&t, record.data(), sizeof t);
    return t;
  }
};

// Shared by the thread that delivers callbacks and the thread that tests. Events are appended and
// not removed singly, so an index from WaitFor stays valid until Clear.
class Recorder {
 public:
  void Add(Event e);
  // Waits until an event named name (after the first `from` events) satisfies pred;
  // its index, or -1 after the time-out.
  int WaitFor(const std::string& name, const std::function<bool(const Event&)>& pred = {}, size_t from = 0,
              int timeoutMs = 10000);
  // Waits for it and returns a copy (a failed expectation and an empty event otherwise).
  Event Next(const std::string& name, const std::function<bool(const Event&)>& pred = {}, int timeoutMs = 10000);
  // A copy, so that a test can walk through the events without the lock while more of them arrive.
  std::vector<Event> Snapshot() const;
  size_t size() const;
  // Counts what is there now, without waiting and regardless of the cursor.
  int Count(const std::string& name) const;
  void Clear();
  // Events before Next's cursor are skipped by later Next calls.
  size_t cursor() const { return cursor_; }

 private:
  // Mutable because the const readers lock it too.
  mutable std::mutex lock_;
  std::condition_variable cv_;
  std::vector<Event> events_;
  // Index of the first event Next still looks at. WaitFor and Count don't use it.
  size_t cursor_ = 0;
};

template <class T>
std::string Bytes(const T* r) {
  // A null record becomes an empty string, which tells it apart from a record of zeros. The bytes
  // are copied, zero bytes included.
  return r ? std::string(reinterpret_cast<const char*>(r), sizeof *r) : std::string();
}

// Turns each overridden callback into one event named like the method. The tests can thus wait for
// a callback by its name and read its record with Event::As and the type given here.
class TraderSpy : public CThostFtdcTraderSpi {
 public:
  // Public, because the tests wait on it directly.
  Recorder events;
  // Called on the API's thread inside each callback, before it is recorded.
  std::function<void(const std::string&)> onCallback;

  void OnFrontConnected() override { Push("OnFrontConnected"); }
  void OnFrontDisconnected(int reason) override { Push("OnFrontDisconnected", {}, nullptr, 0, false, reason); }
  void OnHeartBeatWarning(int lapse) override { Push("OnHeartBeatWarning", {}, nullptr, 0, false, lapse); }
// #NAME turns the method's name into the event's name, so the two can't drift apart. The override
// makes the compiler refuse a name or record type that the API's interface doesn't have.
#define RSP(NAME, TYPE) \
  void NAME(TYPE* r, CThostFtdcRspInfoField* i, int id, bool last) override { Push(#NAME, Bytes(r), i, id, last); }
  RSP(OnRspAuthenticate, CThostFtdcRspAuthenticateField)
  RSP(OnRspUserLogin, CThostFtdcRspUserLoginField)
  RSP(OnRspUserLogout, CThostFtdcUserLogoutField)
  RSP(OnRspUserPasswordUpdate, CThostFtdcUserPasswordUpdateField)
  RSP(OnRspTradingAccountPasswordUpdate, CThostFtdcTradingAccountPasswordUpdateField)
  RSP(OnRspOrderInsert, CThostFtdcInputOrderField)
  RSP(OnRspOrderAction, CThostFtdcInputOrderActionField)
  RSP(OnRspSettlementInfoConfirm, CThostFtdcSettlementInfoConfirmField)
  RSP(OnRspQryOrder, CThostFtdcOrderField)
  RSP(OnRspQryTrade, CThostFtdcTradeField)
  RSP(OnRspQryInvestorPosition, CThostFtdcInvestorPositionField)
  RSP(OnRspQryTradingAccount, CThostFtdcTradingAccountField)
  RSP(OnRspQryInvestor, CThostFtdcInvestorField)
  RSP(OnRspQryInstrumentMarginRate, CThostFtdcInstrumentMarginRateField)
  RSP(OnRspQryInstrumentCommissionRate, CThostFtdcInstrumentCommissionRateField)
  RSP(OnRspQryExchange, CThostFtdcExchangeField)
  RSP(OnRspQryInstrument, CThostFtdcInstrumentField)
  RSP(OnRspQryDepthMarketData, CThostFtdcDepthMarketDataField)
  RSP(OnRspQrySettlementInfo, CThostFtdcSettlementInfoField)
  RSP(OnRspQryInvestorPositionDetail, CThostFtdcInvestorPositionDetailField)
  RSP(OnRspQryCFMMCTradingAccountKey, CThostFtdcCFMMCTradingAccountKeyField)
  RSP(OnRspQrySettlementInfoConfirm, CThostFtdcSettlementInfoConfirmField)
  RSP(OnRspQryTransferSerial, CThostFtdcTransferSerialField)
  RSP(OnRspQryAccountregister, CThostFtdcAccountregisterField)
  RSP(OnRspQryContractBank, CThostFtdcContractBankField)
  RSP(OnRspQryExecOrder, CThostFtdcExecOrderField)
  RSP(OnRspExecOrderInsert, CThostFtdcInputExecOrderField)
  RSP(OnRspExecOrderAction, CThostFtdcInputExecOrderActionField)
  RSP(OnRspFromBankToFutureByFuture, CThostFtdcReqTransferField)
  RSP(OnRspFromFutureToBankByFuture, CThostFtdcReqTransferField)
  RSP(OnRspQueryBankAccountMoneyByFuture, CThostFtdcReqQueryAccountField)
#undef RSP
  void OnRspError(CThostFtdcRspInfoField* i, int id, bool last) override { Push("OnRspError", {}, i, id, last); }
// Notices without a request: the event keeps the defaults of Push, request id 0, last false and no
// info.
#define RTN(NAME, TYPE) \
  void NAME(TYPE* r) override { Push(#NAME, Bytes(r)); }
// Error notices carry a record and an info but no request id, so requestId stays 0 and last stays
// false.
#define ERR(NAME, TYPE) \
  void NAME(TYPE* r, CThostFtdcRspInfoField* i) override { Push(#NAME, Bytes(r), i); }
  RTN(OnRtnOrder, CThostFtdcOrderField)
  RTN(OnRtnTrade, CThostFtdcTradeField)
  ERR(OnErrRtnOrderInsert, CThostFtdcInputOrderField)
  ERR(OnErrRtnOrderAction, CThostFtdcOrderActionField)
  RTN(OnRtnExecOrder, CThostFtdcExecOrderField)
  ERR(OnErrRtnExecOrderInsert, CThostFtdcInputExecOrderField)
  ERR(OnErrRtnExecOrderAction, CThostFtdcExecOrderActionField)
  RTN(OnRtnFromBankToFutureByFuture, CThostFtdcRspTransferField)
  RTN(OnRtnFromFutureToBankByFuture, CThostFtdcRspTransferField)
  RTN(OnRtnQueryBankBalanceByFuture, CThostFtdcNotifyQueryAccountField)
  ERR(OnErrRtnBankToFutureByFuture, CThostFtdcReqTransferField)
  ERR(OnErrRtnFutureToBankByFuture, CThostFtdcReqTransferField)
  ERR(OnErrRtnQueryBankBalanceByFuture, CThostFtdcReqQueryAccountField)
  RTN(OnRtnInstrumentStatus, CThostFtdcInstrumentStatusField)
#undef RTN
#undef ERR

 private:
  void Push(const char* name, std::string record = {}, CThostFtdcRspInfoField* info = nullptr, int id = 0,
            bool last = false, int value = 0);
};

// The market data counterpart of TraderSpy, with the same kind of events but without a hook that
// runs before recording.
class MdSpy : public CThostFtdcMdSpi {
 public:
  Recorder events;
  void OnFrontConnected() override { Push("OnFrontConnected"); }
  void OnFrontDisconnected(int reason) override { Push("OnFrontDisconnected", {}, nullptr, 0, false, reason); }
  void OnHeartBeatWarning(int lapse) override { Push("OnHeartBeatWarning", {}, nullptr, 0, false, lapse); }
  void OnRspUserLogin(CThostFtdcRspUserLoginField* r, CThostFtdcRspInfoField* i, int id, bool last) override {
    Push("OnRspUserLogin", Bytes(r), i, id, last);
  }
  void OnRspUserLogout(CThostFtdcUserLogoutField* r, CThostFtdcRspInfoField* i, int id, bool last) override {
    Push("OnRspUserLogout", Bytes(r), i, id, last);
  }
  void OnRspError(CThostFtdcRspInfoField* i, int id, bool last) override { Push("OnRspError", {}, i, id, last); }
  void OnRspSubMarketData(CThostFtdcSpecificInstrumentField* r, CThostFtdcRspInfoField* i, int id,
                          bool last) override {
    Push("OnRspSubMarketData", Bytes(r), i, id, last);
  }
  void OnRspUnSubMarketData(CThostFtdcSpecificInstrumentField* r, CThostFtdcRspInfoField* i, int id,
                            bool last) override {
    Push("OnRspUnSubMarketData", Bytes(r), i, id, last);
  }
  // Each snapshot becomes an event of its own, so a long subscription makes the list grow until
  // Clear.
  void OnRtnDepthMarketData(CThostFtdcDepthMarketDataField* r) override { Push("OnRtnDepthMarketData", Bytes(r)); }

 private:
  void Push(const char* name, std::string record = {}, CThostFtdcRspInfoField* info = nullptr, int id = 0,
            bool last = false, int value = 0);
};

// Request records.
CThostFtdcReqUserLoginField Login(const char* broker, const char* user, const char* password);
// A buy or sell that is good for the day, takes any volume and is for speculation. Tests for other
// conditions change the returned record before sending it.
CThostFtdcInputOrderField LimitOrder(const char* instrument, char direction, char offset, double price, int volume,
                                     const char* ref, const char* user = "demo01");
// N is deduced from the array, so a plain pointer doesn't compile. Longer text is cut to leave the
// closing zero: "abcdef" in a field of 4 becomes "abc". Clearing the whole field first removes
// what an earlier, longer text left behind.
template <size_t N>
void Set(char (&field)[N], const std::string& text) {
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}
// Reads up to the first zero byte and keeps blanks; Trimmed is for fields padded with them.
inline std::string Text(const char* field) { return std::string(field); }
std::string Trimmed(const char* field);

// Waits until a predicate holds, polling; false after the time-out.
bool Eventually(const std::function<bool()>& pred, int timeoutMs = 10000);

}  // namespace ctptest
