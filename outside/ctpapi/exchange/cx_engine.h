// The trading engine of the simulated exchange and broker front: accounts with funds and
// positions, orders matched against the simulated book (the five levels of each
// instrument's snapshot and the resting orders of other accounts) with partial fills,
// cancels, exercise orders, settlement statements, password changes and bank transfers.
// It is driven by one thread (the server's loop); nothing in it is locked.
//
// Requests come in as the API's request records; answers go back as Replies (the
// records of the answer, in order), and notices go into the private flow of the account
// they concern (orders, fills, errors, transfers) or the public flow (instrument status).
//
// Order life, as the notices tell it:
//   the front takes the order:   OrderSubmitStatus '0', OrderStatus 'a', no OrderSysID;
//   the exchange refuses it:     '4', '5', with the reason in StatusMsg (and an error notice);
//   the exchange takes it:       '3', '3', OrderSysID given;
//   each fill:                   the order ('1' or '0') and then the fill;
//   cancelled (by the user, the time condition or the administrator): '3', '5'.
// Errors the front finds before it takes the order come as an answer and an error notice.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "ThostFtdcUserApiStruct.h"
#include "cx_accounts.h"
#include "cx_clock.h"
#include "cx_market.h"

namespace ctpsim {

struct SessionCtx {
  int frontId = 0;
  int sessionId = 0;
  std::string broker, user, investor, productInfo;
  std::string account;  // AccountBook::Key(broker, user)
};

struct Reply {
  bool last = false;
  bool hasInfo = false;
  CThostFtdcRspInfoField info{};
  std::string record;  // empty: no record
};
using Replies = std::vector<Reply>;

// A message of a flow: its kind and its encoded answer body.
struct FlowMessage {
  uint8_t kind = 0;
  std::string body;
};

struct Lot {
  std::string tradeId;
  int openDate = 0;
  double openPrice = 0;
  int volume = 0;
  bool today = true;
};

struct Position {
  int inst = 0;
  char direction = '2';  // '2' long, '3' short
  std::deque<Lot> lots;  // oldest first
  int ydStart = 0;       // the position at the start of the day
  int frozenToday = 0, frozenYd = 0;  // held by resting close orders
  int openVolume = 0, closeVolume = 0;
  double openAmount = 0, closeAmount = 0;
  double closeProfitByDate = 0, closeProfitByTrade = 0, commission = 0;
  int Today() const;
  int Yd() const;
  int Total() const { return Today() + Yd(); }
};

struct OrderEntry {
  CThostFtdcOrderField rec{};
  std::string account;
  int inst = 0;
  long long priority = 0;  // time priority in the book
  bool resting = false;
  bool open = true;
  int frozenToday = 0, frozenYd = 0;  // close orders: position still held
  double marginPerLot = 0, commissionPerLot = 0;  // open orders: funds still held per lot
  double premiumPerLot = 0;                        // option buys: premium still held per lot
  int Remaining() const { return rec.VolumeTotal; }
};

struct ExecEntry {
  CThostFtdcExecOrderField rec{};
  std::string account;
  bool live = true;
};

struct Funds {
  double currMargin = 0, positionProfit = 0, balance = 0, available = 0, withdrawQuota = 0;
};

struct AccountState {
  const UserConfig* cfg = nullptr;
  std::string key;
  double preBalance = 0, deposit = 0, withdraw = 0, closeProfit = 0, commission = 0;
  double frozenMargin = 0, frozenCommission = 0;
  // Options are paid for in full: the premiums received less those paid today, and the
  // premium held by resting buy orders.
  double cashIn = 0, frozenCash = 0;
  std::map<std::pair<int, char>, Position> positions;  // by instrument and direction
  std::vector<int> orders;                             // indices into the engine's orders
  std::vector<CThostFtdcTradeField> trades;
  std::vector<int> execOrders;
  std::vector<FlowMessage> flow;  // the private flow of the trading day
  std::string confirmedDay, confirmedTime;
  std::string statementDay, statement;  // the last settlement statement (GB18030)
  std::vector<BankLink> banks;
  std::vector<CThostFtdcTransferSerialField> transfers;
};

struct EngineOptions {
  uint64_t seed = 20261215;
  int tickMs = 500;
  bool alwaysOpen = false;  // every instrument trades at any hour
  std::string replayPath;
};

enum class MarketMode { Auto, Manual, Off };

class Engine {
 public:
  Engine(const instruments::InstrumentSet& set, AccountBook& book, Clock& clock, EngineOptions options);

  // Rolls the trading day when the clock passed into the next one, makes the snapshots
  // that are due, and matches resting orders against them. The instruments with a new
  // snapshot are added to *updated.
  void Poll(std::vector<int>* updated);
  // Makes count snapshots of every trading instrument now (modes Auto and Manual).
  void Tick(int count, std::vector<int>* updated);

  // A trading request of a logged-in session (every kind but authentication, log-in
  // and log-out).
  Replies Request(const SessionCtx& session, uint8_t kind, const char* body, int requestId);

  AccountState* Account(const std::string& key);
  const AccountState* Account(const std::string& key) const;
  const std::vector<FlowMessage>& PublicFlow() const { return publicFlow_; }
  // Accounts whose private flow grew since the last call; and the public flow.
  std::vector<std::string> TakeDirtyAccounts();
  bool TakePublicDirty();
  // Changes when the trading day rolls: the flows then start again.
  int dayGeneration() const { return dayGeneration_; }

  int tradingDay() const { return tradingDay_; }
  const MarketModel& market() const { return market_; }
  CThostFtdcDepthMarketDataField Depth(int index) const { return market_.Snapshot(market_.states()[size_t(index)]); }
  CThostFtdcInvestorField Investor(const AccountState& a) const;
  Funds ComputeFunds(const AccountState& a) const;
  const OrderEntry& order(int index) const { return orders_[size_t(index)]; }
  bool Trades(const instruments::Instrument& inst) const;
  std::string TimeText() const { return Now(); }  // HH:MM:SS of the clock

  // Control.
  void SetMarketMode(MarketMode mode) { mode_ = mode; }
  MarketMode marketMode() const { return mode_; }
  void SetSessions(int mode) { sessions_ = mode; }  // -1 by the clock, 0 all closed, 1 all open
  int sessions() const { return sessions_; }
  // Cancels the account's resting orders as the administrator; returns how many.
  int CancelAll(const std::string& key);
  // The market of an instrument moves to price (rounded to the tick, within the day's
  // limits): a snapshot with its levels around it, and the resting orders it reaches
  // trade. False for an unknown or continuous code.
  bool MoveMarket(std::string_view code, double price, std::vector<int>* updated);

  // Session numbers of the trading front: each log-in takes one above both floor and
  // every number given before (kept with the books, so that a restarted exchange never
  // gives one twice).
  int TakeSessionId(int floor);

  // The books (accounts' funds, positions, orders, fills, flows, order references and the
  // market) as text, and read back. LoadBooks throws BooksError naming source and line;
  // the engine is unchanged then. Books of an earlier trading day are rolled into the
  // current one; books of a later day are refused.
  std::string SaveBooks() const;
  void LoadBooks(std::string_view text, const std::string& source);
  // Changes with every change of the books.
  uint64_t revision() const { return revision_; }
  // The next count orders are refused: by the front with code and text, or (code 0) by
  // the exchange with text.
  void RejectOrders(int count, int code, const std::string& text);
  // The next count cancels are refused by the front with code and text.
  void RejectCancels(int count, int code, const std::string& text);

 private:
  struct Fill {
    double price = 0;
    int volume = 0;
    int level = -1;    // a level of the snapshot
    int counter = -1;  // a resting order
  };

  void StartDay(int day, bool first);
  void Roll(int newDay);
  void Publish(AccountState& a, uint8_t kind, const void* record, size_t size,
               const CThostFtdcRspInfoField* info = nullptr);
  void PublishOrder(OrderEntry& o);
  void UpdateInstrumentStatus(bool initial);
  void MatchResting(int inst);

  Replies InsertOrder(const SessionCtx& s, const CThostFtdcInputOrderField& in, int requestId);
  Replies ActionOrder(const SessionCtx& s, const CThostFtdcInputOrderActionField& in);
  void ExchangeStage(OrderEntry& o);
  void Match(OrderEntry& o, bool incoming);
  std::vector<Fill> Plan(const OrderEntry& o, int wanted, bool withOrders) const;
  void Execute(OrderEntry& o, const Fill& f);
  void ApplyFill(AccountState& a, OrderEntry& o, double price, int volume, const CThostFtdcTradeField& trade);
  void CancelOrder(OrderEntry& o, const char* by, const char* message);
  void Unfreeze(AccountState& a, OrderEntry& o, int volume);
  void AddToBook(int index);
  void RemoveFromBook(int index);

  Replies ExecInsert(const SessionCtx& s, const CThostFtdcInputExecOrderField& in, int requestId);
  Replies ExecAction(const SessionCtx& s, const CThostFtdcInputExecOrderActionField& in);
  Replies Transfer(const SessionCtx& s, uint8_t kind, const CThostFtdcReqTransferField& in);
  Replies BankQuery(const SessionCtx& s, const CThostFtdcReqQueryAccountField& in);
  Replies PasswordUpdate(const SessionCtx& s, const CThostFtdcUserPasswordUpdateField& in);
  Replies AccountPasswordUpdate(const SessionCtx& s, const CThostFtdcTradingAccountPasswordUpdateField& in);

  Replies QueryPositions(const AccountState& a, std::string_view instrument) const;
  Replies QueryPositionDetails(const AccountState& a, std::string_view instrument) const;
  Replies QueryAccount(const AccountState& a) const;
  Replies QueryInstruments(const CThostFtdcQryInstrumentField& q) const;
  Replies QuerySettlement(const AccountState& a, std::string_view day) const;

  std::string Statement(const AccountState& a, int day) const;
  double MarginRatio(int inst, char posDirection) const;
  bool IsOption(int inst) const { return market_.states()[size_t(inst)].inst->IsOption(); }
  // The margin of one lot of a short option at a premium price: the premium plus the
  // futures margin of its series at the previous settlement, less a share of the amount
  // it is out of the money, but never below a share of the futures margin (the shares
  // are settings of the instrument).
  double ShortOptionMargin(int inst, double price) const;
  // The margin a lot of a position uses: none for a bought option.
  double LotMargin(const Position& p, const Lot& lot) const;
  double Mark(int inst) const;  // the price positions are valued at
  double Commission(int inst, double price, int volume, char kind) const;  // kind 'o', 'c', 't'
  std::string Now() const;   // HH:MM:SS
  std::string NextOrderSysId(const std::string& exchange);
  std::string NextTradeId(const std::string& exchange);

  const instruments::InstrumentSet& set_;
  AccountBook& book_;
  Clock& clock_;
  EngineOptions options_;
  MarketModel market_;
  int tradingDay_ = 0;
  int dayGeneration_ = 0;
  MarketMode mode_ = MarketMode::Auto;
  int sessions_ = -1;
  int64_t nextTickMs_ = 0;

  std::map<std::string, AccountState> accounts_;
  std::vector<OrderEntry> orders_;
  std::vector<ExecEntry> execOrders_;
  std::map<int, std::vector<int>> book_orders_;  // resting orders by instrument
  std::map<std::string, int> sysIds_, tradeIds_;  // counters by exchange
  long long sequence_ = 0;
  int localId_ = 0;
  std::map<std::string, int> brokerSeq_;
  std::set<std::string> dirty_;
  bool publicDirty_ = false;
  std::vector<FlowMessage> publicFlow_;
  std::map<std::string, char> productStatus_;  // by exchange/product
  std::vector<std::pair<std::string, const instruments::Instrument*>> products_;  // one instrument of each
  int64_t statusMinute_ = -1;  // the minute the status was last looked at
  int statusSessions_ = -2;
  std::set<std::tuple<int, int, std::string>> orderRefs_;  // front, session, reference
  int rejectCount_ = 0, rejectCode_ = 0;
  std::string rejectText_;
  int rejectCancelCount_ = 0, rejectCancelCode_ = 0;
  std::string rejectCancelText_;
  int lastSession_ = 0;
  uint64_t revision_ = 0;
};

class BooksError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace ctpsim
