/*
 * Runs the simulated exchange and the broker's books behind it: accounts, orders, fills,
 * positions, funds, settlement and bank transfers. Request dispatches a client's record; an order
 * then goes through InsertOrder, ExchangeStage, Match, Plan, Execute and ApplyFill, with each
 * result appended to the account's flow by Publish. Poll drives the clock side: it rolls the
 * trading day, announces session changes and steps the market, after which resting orders are
 * matched again. orders_ and execOrders_ own the entries, while accounts and the book hold indexes
 * into them, so these are cleared together in Roll. Money and lots frozen at insert have to be
 * given back by a fill, a refusal or a cancel.
 */
#include "cx_engine.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <tuple>

#include "ctp_wire.h"
#include "cx_errors.h"
#include "cx_text.h"

namespace ctpsim {

using ctpwire::FieldText;
using ctpwire::SetField;

namespace {

// Fields that no later line sets read as 0 or as empty text, which the callers rely on since they
// fill in only part of each record. T has to be a plain C struct, as its bytes are overwritten
// directly.
template <class T>
T Zero() {
  T t;
  std::memset(&t, 0, sizeof t);
  return t;
}

// Copies the bytes instead of casting the pointer, because body need not be aligned for T. No
// length is passed, so body must hold at least sizeof(T) bytes.
template <class T>
T Read(const char* body) {
  T t;
  std::memcpy(&t, body, sizeof t);
  return t;
}

// The string holds the raw struct, zero bytes included, so its size() has to be used and not a C
// string length.
template <class T>
std::string Bytes(const T& t) {
  return std::string(reinterpret_cast<const char*>(&t), sizeof t);
}

// The text is cut to one byte less than the field, which leaves room for the closing zero.
CThostFtdcRspInfoField InfoOf(int id, const char* text) {
  CThostFtdcRspInfoField info = Zero<CThostFtdcRspInfoField>();
  info.ErrorID = id;
  SetField(info.ErrorMsg, CutGb(text, sizeof info.ErrorMsg - 1));
  return info;
}
CThostFtdcRspInfoField InfoOf(const ErrorText& e) { return InfoOf(e.id, e.text); }

// A refusal is a single reply, so it is marked last at once. record may be empty when there is
// nothing to echo, as for an unknown account or an unsupported request.
Reply ErrorReply(const CThostFtdcRspInfoField& info, const std::string& record) {
  Reply r;
  r.last = true;
  r.hasInfo = true;
  r.info = info;
  r.record = record;
  return r;
}

// Sends the client's own record back beside the error.
template <class T>
Replies Error(const ErrorText& e, const T& echo) {
  return {ErrorReply(InfoOf(e), Bytes(echo))};
}

Replies Done() { return {}; }  // no answer records: the front acknowledges

// Only the final reply is marked last: three records give three replies with the mark on the
// third.
template <class T>
Replies List(const std::vector<T>& records) {
  Replies out;
  for (const T& r : records) {
    Reply reply;
    reply.record = Bytes(r);
    out.push_back(std::move(reply));
  }
  // Without records one reply is still made, with an empty record, so that there is something to
  // carry the last mark and end the answer.
  if (out.empty()) out.emplace_back();
  out.back().last = true;
  return out;
}

// The answer to a request that changed something: one record with an info whose ErrorID is 0.
// List, in contrast, leaves hasInfo untouched.
template <class T>
Replies One(const T& record) {
  Reply r;
  r.last = true;
  r.hasInfo = true;
  r.info = Zero<CThostFtdcRspInfoField>();
  r.record = Bytes(record);
  return {r};
}

// Ids and references made here with "%12d" are padded with blanks on the left, so comparisons use
// the trimmed text: eleven blanks and a 7 equal a plain "7".
std::string Text(std::string_view s) { return std::string(Trim(s)); }

// These two exchanges keep today's and older positions apart. The answer governs which lots a
// close may take, how positions are reported, and whether order and trade ids are padded.
bool IsShanghai(const std::string& exchange) { return exchange == "SHFE" || exchange == "INE"; }

std::string Day(int d) { return std::to_string(d); }

// Time within [start, end] of HH:MM:SS texts; an empty bound is open.
bool InTimeRange(std::string_view t, std::string_view start, std::string_view end) {
  // Plain text comparison orders the times correctly because each part has two digits: "09:30:00"
  // sorts before "10:00:00". Both bounds belong to the range.
  if (!start.empty() && t < start) return false;
  if (!end.empty() && t > end) return false;
  return true;
}

}  // namespace

// Roll clears the today mark on each lot, so this falls to 0 at the start of a trading day and
// grows again with that day's opens.
int Position::Today() const {
  int n = 0;
  for (const Lot& l : lots)
    if (l.today) n += l.volume;
  return n;
}

// Lots held since before the trading day began. Only Roll and the initial positions make such
// lots, so during a day this number can only fall.
int Position::Yd() const {
  int n = 0;
  for (const Lot& l : lots)
    if (!l.today) n += l.volume;
  return n;
}

// market_ reads options_.seed after options_ has been moved into place. Members are initialised in
// the order of their declaration and not of this list, so options_ must stay declared before
// market_.
Engine::Engine(const instruments::InstrumentSet& set, AccountBook& book, Clock& clock, EngineOptions options)
    : set_(set), book_(book), clock_(clock), options_(std::move(options)), market_(set, options_.seed) {
  // The lower bound also keeps the divisions by tickMs, here and in Poll, away from zero.
  if (options_.tickMs < 10) options_.tickMs = 10;
  if (!options_.replayPath.empty()) market_.LoadReplay(options_.replayPath);
  // emplace keeps the first instrument met for an exchange and product, so that one instrument's
  // sessions speak for the whole product in UpdateInstrumentStatus. The pointers lead into
  // set_.instruments, which must not be changed or moved while the engine lives.
  std::map<std::string, const instruments::Instrument*> products;
  for (const instruments::Instrument& inst : set_.instruments)
    if (inst.kind != instruments::Kind::Link) products.emplace(inst.exchange + "/" + inst.product, &inst);
  products_.assign(products.begin(), products.end());
  DateTime now = clock_.Now();
  StartDay(TradingDayOf(now), true);
  // The first multiple of tickMs strictly after now: with 500 ms ticks, 1250 gives 1500 and
  // exactly 1500 gives 2000.
  nextTickMs_ = (clock_.NowMs() / options_.tickMs + 1) * options_.tickMs;
}

// sessions_ 0 closes everything, even with alwaysOpen set, as it is tested first. 1 opens
// everything, and other values follow the instrument's own sessions.
bool Engine::Trades(const instruments::Instrument& inst) const {
  if (sessions_ == 0) return false;
  if (sessions_ == 1 || options_.alwaysOpen) return true;
  return InSession(inst, clock_.Now());
}

std::string Engine::Now() const {
  DateTime t = clock_.Now();
  return Format("%02d:%02d:%02d", t.time / 10000, t.time / 100 % 100, t.time % 100);
}

// With first set, which only the constructor does, the accounts are built from the configuration;
// later days keep the accounts that Roll has carried over. The market starts its day before that,
// because the initial positions and the first statement read its prices and ticks.
void Engine::StartDay(int day, bool first) {
  tradingDay_ = day;
  market_.StartDay(day);
  if (first) {
    for (const auto& [key, cfg] : book_.users()) {
      AccountState& a = accounts_[key];
      // A pointer into the account book's own map, read for as long as the account lives, so the
      // book must outlive the engine and keep this entry.
      a.cfg = &cfg;
      a.key = key;
      a.preBalance = cfg.balance;
      a.banks = cfg.banks;
      for (const InitialPosition& p : cfg.positions) {
        const InstrumentState* s = market_.Find(p.instrument);
        if (!s || s->link >= 0) continue;  // not in the instrument set: dropped
        Position& pos = a.positions[{s->index, p.direction}];
        pos.inst = s->index;
        pos.direction = p.direction;
        Lot lot;
        // Initial lots have no trade behind them, so they get numbers by their place in the
        // position, beginning with 1. They are dated to the previous business day and not marked
        // as today's, so margin and profit are reckoned from the previous settlement price and not
        // from openPrice.
        lot.tradeId = Format("%12d", int(pos.lots.size()) + 1);
        lot.openDate = PreviousBusinessDay(day);
        lot.openPrice = RoundToTick(p.price, s->tick);
        lot.volume = p.volume;
        lot.today = false;
        pos.lots.push_back(lot);
        pos.ydStart = pos.Total();
      }
      // Gives the settlement query something to return on the first day, before any Roll has made
      // a statement. It needs the positions seeded above.
      a.statementDay = Day(PreviousBusinessDay(day));
      a.statement = Statement(a, PreviousBusinessDay(day));
    }
  }
  // Forced, since the minute may be the same as at the last look and the new day must still
  // announce its products.
  UpdateInstrumentStatus(true);
}

// Closes one trading day and opens the next. Statements come first, as they list trades and sums
// that are cleared below; then the balances are carried over; market_.Settle comes after both, so
// that funds are computed at the old day's prices.
void Engine::Roll(int newDay) {
  const int oldDay = tradingDay_;
  // The day's statement is made before its orders and fills go.
  for (auto& [key, a] : accounts_) {
    a.statement = Statement(a, oldDay);
    a.statementDay = Day(oldDay);
  }
  // Settlement: every account's balance carries over; positions become yesterday's,
  // valued at the settlement price.
  for (auto& [key, a] : accounts_) {
    // Must run while the lots still have their today marks, since those choose between open price
    // and previous settlement price as the basis. A long lot opened today at 3000 and marked at
    // 3010 with multiplier 10 adds 100 to the balance, and that 100 becomes part of the new
    // preBalance.
    Funds f = ComputeFunds(a);
    a.preBalance = f.balance;
    a.deposit = a.withdraw = a.closeProfit = a.commission = 0;
    a.frozenMargin = a.frozenCommission = 0;
    a.cashIn = a.frozenCash = 0;
    for (auto it = a.positions.begin(); it != a.positions.end();) {
      Position& p = it->second;
      for (Lot& l : p.lots) l.today = false;  // valued at the settlement price from now on
      p.ydStart = p.Total();
      p.frozenToday = p.frozenYd = 0;
      p.openVolume = p.closeVolume = 0;
      p.openAmount = p.closeAmount = p.closeProfitByDate = p.closeProfitByTrade = p.commission = 0;
      // Closed positions are dropped only here. During the day an empty one stays, because its
      // close volume, profit and fees are still reported by QueryPositions.
      if (p.lots.empty())
        it = a.positions.erase(it);
      else
        ++it;
    }
    a.orders.clear();
    a.trades.clear();
    a.execOrders.clear();
    a.flow.clear();
    a.transfers.clear();
  }
  // These go together with the accounts' own lists above: the lists and the book hold indexes into
  // orders_ and execOrders_, and an index left behind would point at another order the next day.
  // The counters for system ids, trade ids and local ids are not reset and run on.
  orders_.clear();
  execOrders_.clear();
  book_orders_.clear();
  // Frees the order references, so a session may use the same ones again on the new trading day.
  orderRefs_.clear();
  publicFlow_.clear();
  // With no remembered status each product counts as changed, so StartDay fills the emptied public
  // flow with a full set again.
  productStatus_.clear();
  market_.Settle();
  ++dayGeneration_;
  ++revision_;
  StartDay(newDay, false);
}

// The day is rolled before anything else, so that statuses and ticks belong to the new day.
// updated receives the indexes of instruments whose market changed and is left alone when no tick
// is due.
void Engine::Poll(std::vector<int>* updated) {
  const DateTime now = clock_.Now();
  const int day = TradingDayOf(now);
  if (day != tradingDay_) Roll(day);
  UpdateInstrumentStatus(false);
  const int64_t ms = clock_.NowMs();
  if (ms < nextTickMs_) return;
  // Counted from the present time and not from the last tick, so missed ticks are skipped and not
  // made up: with 500 ms ticks, a call at 3700 after a long pause makes one tick and waits for
  // 4000. It moves on in the other market modes too, so a return to Auto brings no burst.
  nextTickMs_ = (ms / options_.tickMs + 1) * options_.tickMs;
  if (mode_ == MarketMode::Auto) Tick(1, updated);
}

// Steps the market count times and matches the resting orders after each step. It does nothing
// when the market mode is Off, whoever calls it.
void Engine::Tick(int count, std::vector<int>* updated) {
  if (mode_ == MarketMode::Off) return;
  const DateTime now = clock_.Now();
  for (int n = 0; n < count; ++n) {
    // Options after the futures they are priced from.
    for (bool options : {false, true})
      for (InstrumentState& s : market_.states()) {
        if ((s.future >= 0) != options || !Trades(*s.inst)) continue;
        market_.Step(s, now);
        // The market is part of the books: kept before its snapshot leaves.
        ++revision_;
        // Only the last round reports, so an instrument appears once in updated however many steps
        // were asked for. updated may be null.
        if (updated && n + 1 == count) updated->push_back(s.index);
      }
    for (auto& [inst, list] : book_orders_)
      if (!list.empty()) MatchResting(inst);
  }
}

// Gives out the keys of accounts whose flow has grown since the last call and forgets them. A
// caller that drops the list will not see an account again until its next message.
std::vector<std::string> Engine::TakeDirtyAccounts() {
  std::vector<std::string> out(dirty_.begin(), dirty_.end());
  dirty_.clear();
  return out;
}

// The same hand-over for the public flow: reading the mark clears it.
bool Engine::TakePublicDirty() {
  bool d = publicDirty_;
  publicDirty_ = false;
  return d;
}

// Null for an unknown key. Request turns such a session away before it dispatches, which is why
// the request handlers dereference the result without a test.
AccountState* Engine::Account(const std::string& key) {
  auto it = accounts_.find(key);
  return it == accounts_.end() ? nullptr : &it->second;
}

const AccountState* Engine::Account(const std::string& key) const {
  auto it = accounts_.find(key);
  return it == accounts_.end() ? nullptr : &it->second;
}

// Appends one message to the account's flow and marks the account dirty. Messages keep the order
// of the calls, so callers publish an order's state before the trade that goes with it. info is
// null for plain notices and set for error notices.
void Engine::Publish(AccountState& a, uint8_t kind, const void* record, size_t size,
                     const CThostFtdcRspInfoField* info) {
  FlowMessage m;
  m.kind = kind;
  m.body = ctpwire::EncodeAnswer(0, info, record, size);
  a.flow.push_back(std::move(m));
  dirty_.insert(a.key);
  ++revision_;
}

// Stamps the update time into the stored order and then sends the whole record, so status, volumes
// and message must be set before the call.
void Engine::PublishOrder(OrderEntry& o) {
  AccountState* a = Account(o.account);
  if (!a) return;
  SetField(o.rec.UpdateTime, Now());
  Publish(*a, ctpwire::kRtnOrder, &o.rec, sizeof o.rec);
}

// Sessions open and close on whole minutes: the status is looked at once a minute, and
// when the session mode changes.
void Engine::UpdateInstrumentStatus(bool initial) {
  const int64_t minute = clock_.NowMs() / 60000;
  if (!initial && minute == statusMinute_ && sessions_ == statusSessions_) return;
  statusMinute_ = minute;
  statusSessions_ = sessions_;
  const DateTime now = clock_.Now();
  for (const auto& [key, inst] : products_) {
    char status = Trades(*inst) ? THOST_FTDC_IS_Continous : THOST_FTDC_IS_NoTrading;
    auto it = productStatus_.find(key);
    // Only changes are announced: a product that goes on trading from one minute to the next adds
    // nothing to the flow.
    if (it != productStatus_.end() && it->second == status) continue;
    productStatus_[key] = status;
    auto rec = Zero<CThostFtdcInstrumentStatusField>();
    SetField(rec.ExchangeID, inst->exchange);
    SetField(rec.InstrumentID, inst->product);
    SetField(rec.ExchangeInstID, inst->product);
    rec.InstrumentStatus = status;
    // The number is the message's place in the public flow, beginning with 1 each trading day
    // because Roll empties the flow.
    rec.TradingSegmentSN = int(publicFlow_.size()) + 1;
    SetField(rec.EnterTime, Format("%02d:%02d:%02d", now.time / 10000, now.time / 100 % 100, now.time % 100));
    rec.EnterReason = THOST_FTDC_IER_Automatic;
    FlowMessage m;
    m.kind = ctpwire::kRtnInstrumentStatus;
    m.body = ctpwire::EncodeAnswer(0, nullptr, &rec, sizeof rec);
    publicFlow_.push_back(std::move(m));
    publicDirty_ = true;
    ++revision_;
  }
}

// A ratio that is missing or not positive becomes 0.1, so a position that needs margin is not
// carried for nothing. inst must be a valid index into the market's states.
double Engine::MarginRatio(int inst, char posDirection) const {
  const instruments::Instrument& i = *market_.states()[size_t(inst)].inst;
  double r = posDirection == THOST_FTDC_PD_Long ? i.longMargin : i.shortMargin;
  return r > 0 ? r : 0.1;
}

// Margin for one sold option lot: its premium plus the larger of the futures margin less part of
// the out-of-the-money amount, and a floor share of the futures margin. Take a call at 20, strike
// 3100, future 3000, multiplier 10, margin ratio 0.1 and both option ratios 0.5: 200 + max(3000 -
// 500, 1500) = 2700.
double Engine::ShortOptionMargin(int inst, double price) const {
  const instruments::Instrument& i = *market_.states()[size_t(inst)].inst;
  const InstrumentState* series = market_.Find(i.series);
  // When the series is not found the future counts as 0. The futures margin is then 0 as well and,
  // with ratios that are not negative, only the premium part is left.
  const double future = series ? series->preSettle : 0;
  const double futuresMargin = future * i.multiplier * MarginRatio(inst, THOST_FTDC_PD_Short);
  const double outOfMoney =
      std::max(0.0, i.kind == instruments::Kind::Call ? i.strike - future : future - i.strike) * i.multiplier;
  return price * i.multiplier +
         std::max(futuresMargin - i.shortOtmRatio * outOfMoney, i.shortFloorRatio * futuresMargin);
}

// Lots opened today are valued at their own price, older ones at the previous settlement price.
// Two futures lots opened today at 3000 with multiplier 10 and ratio 0.1 take 6000. A bought
// option takes nothing, as its premium has been paid in full.
double Engine::LotMargin(const Position& p, const Lot& lot) const {
  const InstrumentState& s = market_.states()[size_t(p.inst)];
  const double basis = lot.today ? lot.openPrice : s.preSettle;
  if (!s.inst->IsOption()) return basis * lot.volume * s.inst->multiplier * MarginRatio(p.inst, p.direction);
  return p.direction == THOST_FTDC_PD_Short ? ShortOptionMargin(p.inst, basis) * lot.volume : 0;
}

// Until the first trade of the day there is no last price to use, so the previous settlement price
// stands in and older lots show a profit of 0.
double Engine::Mark(int inst) const {
  const InstrumentState& s = market_.states()[size_t(inst)];
  return s.traded ? s.last : s.preSettle;
}

// Fees: by turnover for futures, by lot for options; closing today's positions costs
// more at the financial exchange.
double Engine::Commission(int inst, double price, int volume, char kind) const {
  const instruments::Instrument& i = *market_.states()[size_t(inst)].inst;
  if (i.IsOption()) return 2.0 * volume;
  double rate = 0.00005;
  // kind is 'o' for opening, 't' for closing today's lots and 'c' for closing older ones, and only
  // 't' at CFFEX changes the rate. One lot at 4000 with multiplier 300 costs 27.6 there, or 276
  // when it closes a lot of the same day. The commission rate query in Request repeats these rates
  // and has to change with them.
  if (i.exchange == "CFFEX") rate = kind == 't' ? 0.00023 : 0.000023;
  return price * i.multiplier * volume * rate;
}

// Futures are marked to market into the balance; options are booked at the premiums paid
// and received (cashIn), so their profit stays out of the account's figures.
Funds Engine::ComputeFunds(const AccountState& a) const {
  Funds f;
  for (const auto& [key, p] : a.positions) {
    const InstrumentState& s = market_.states()[size_t(p.inst)];
    const double mult = s.inst->multiplier;
    const double sign = p.direction == THOST_FTDC_PD_Long ? 1 : -1;
    for (const Lot& l : p.lots) {
      f.currMargin += LotMargin(p, l);
      if (s.inst->IsOption()) continue;
      double basis = l.today ? l.openPrice : s.preSettle;
      f.positionProfit += (Mark(p.inst) - basis) * l.volume * mult * sign;
    }
  }
  // With preBalance 100000, one long lot opened today at 3000 and marked at 3010, multiplier 10,
  // margin ratio 0.1 and a fee of 1.5, the balance is 100000 + 100 - 1.5 = 100098.5. The margin of
  // 3000 then leaves 97098.5 available.
  f.balance = a.preBalance + a.deposit - a.withdraw + a.closeProfit + f.positionProfit + a.cashIn - a.commission;
  f.available = f.balance - f.currMargin - a.frozenMargin - a.frozenCash - a.frozenCommission;
  // Open profit counts as available for new orders but cannot be withdrawn: in the example above
  // the quota is 97098.5 - 100 = 96998.5. An open loss is not added back, since it has already
  // lowered the balance.
  f.withdrawQuota = std::max(0.0, f.available - std::max(0.0, f.positionProfit));
  return f;
}

CThostFtdcInvestorField Engine::Investor(const AccountState& a) const {
  auto rec = Zero<CThostFtdcInvestorField>();
  SetField(rec.InvestorID, a.cfg->investor);
  SetField(rec.BrokerID, a.cfg->broker);
  SetField(rec.InvestorGroupID, "1");
  SetField(rec.InvestorName, CutGb(ToGb(a.cfg->name), sizeof rec.InvestorName - 1));
  rec.IdentifiedCardType = THOST_FTDC_ICT_IDCard;
  SetField(rec.IdentifiedCardNo, "000000000000000000");
  rec.IsActive = a.cfg->enabled ? 1 : 0;
  SetField(rec.OpenDate, "20200101");
  SetField(rec.CommModelID, "1");
  SetField(rec.MarginModelID, "1");
  return rec;
}

// Each exchange has its own counter, so a system id is unique only together with its exchange.
// Shanghai ids are right-aligned to twelve characters, others are plain digits.
std::string Engine::NextOrderSysId(const std::string& exchange) {
  int n = ++sysIds_[exchange];
  return IsShanghai(exchange) ? Format("%12d", n) : Format("%d", n);
}

std::string Engine::NextTradeId(const std::string& exchange) {
  int n = ++tradeIds_[exchange];
  return IsShanghai(exchange) ? Format("%12d", n) : Format("%d", n);
}

// Arms a refusal for the next count orders and replaces an earlier setting. A code other than 0
// refuses in InsertOrder, before an order exists; code 0 lets the order be recorded and refuses it
// in ExchangeStage. An empty text selects a default message.
void Engine::RejectOrders(int count, int code, const std::string& text) {
  rejectCount_ = count;
  rejectCode_ = code;
  rejectText_ = text;
}

// The same for cancels, but with a single place of refusal, in ActionOrder, whatever the code is.
void Engine::RejectCancels(int count, int code, const std::string& text) {
  rejectCancelCount_ = count;
  rejectCancelCode_ = code;
  rejectCancelText_ = text;
}

// ---------------------------------------------------------------------------
// Requests.

Replies Engine::Request(const SessionCtx& s, uint8_t kind, const char* body, int requestId) {
  AccountState* a = Account(s.account);
  // No account means no flow to publish to, so the error goes out as a reply only.
  if (!a) return {ErrorReply(InfoOf(kErrInvestorNotFound), {})};
  const DateTime now = clock_.Now();
  // The day may have turned since the last Poll, and a request must not be booked into the old
  // one. Roll neither adds nor removes accounts, so the pointer a stays good.
  if (TradingDayOf(now) != tradingDay_) Roll(TradingDayOf(now));

  // The queries name the investor; another investor's records are not given.
  auto otherInvestor = [&](std::string_view broker, std::string_view investor) {
    // Empty names pass, as a query may leave them out; a name that is given has to be the
    // session's own.
    return (!broker.empty() && broker != s.broker) || (!investor.empty() && investor != s.investor);
  };

  using namespace ctpwire;
  switch (kind) {
    case kReqSettlementInfoConfirm: {
      auto in = Read<CThostFtdcSettlementInfoConfirmField>(body);
      if (otherInvestor(FieldText(in.BrokerID), FieldText(in.InvestorID))) return Error(kErrNoPrivilege, in);
      // Keyed by trading day, since InsertOrder compares it with the current one: a confirmation
      // on Friday at 21:00 counts for Monday, and a new one is needed after each roll. The date in
      // the reply below is the calendar date.
      a->confirmedDay = Day(tradingDay_);
      a->confirmedTime = Now();
      ++revision_;
      SetField(in.BrokerID, s.broker);
      SetField(in.InvestorID, s.investor);
      SetField(in.ConfirmDate, Day(now.date));
      SetField(in.ConfirmTime, a->confirmedTime);
      return One(in);
    }
    case kReqQrySettlementInfoConfirm: {
      auto in = Read<CThostFtdcQrySettlementInfoConfirmField>(body);
      if (otherInvestor(FieldText(in.BrokerID), FieldText(in.InvestorID))) return Error(kErrNoPrivilege, in);
      std::vector<CThostFtdcSettlementInfoConfirmField> out;
      // Roll does not clear the confirmation, so after a roll the last one is still returned, with
      // its old day. Only an account that has never confirmed gets an empty answer.
      if (!a->confirmedDay.empty()) {
        auto rec = Zero<CThostFtdcSettlementInfoConfirmField>();
        SetField(rec.BrokerID, s.broker);
        SetField(rec.InvestorID, s.investor);
        SetField(rec.ConfirmDate, a->confirmedDay);
        SetField(rec.ConfirmTime, a->confirmedTime);
        out.push_back(rec);
      }
      return List(out);
    }
    case kReqQrySettlementInfo: {
      auto in = Read<CThostFtdcQrySettlementInfoField>(body);
      if (otherInvestor(FieldText(in.BrokerID), FieldText(in.InvestorID))) return Error(kErrNoPrivilege, in);
      return QuerySettlement(*a, FieldText(in.TradingDay));
    }
    case kReqOrderInsert:
      return InsertOrder(s, Read<CThostFtdcInputOrderField>(body), requestId);
    case kReqOrderAction:
      return ActionOrder(s, Read<CThostFtdcInputOrderActionField>(body));
    case kReqExecOrderInsert:
      return ExecInsert(s, Read<CThostFtdcInputExecOrderField>(body), requestId);
    case kReqExecOrderAction:
      return ExecAction(s, Read<CThostFtdcInputExecOrderActionField>(body));
    case kReqQryOrder: {
      auto in = Read<CThostFtdcQryOrderField>(body);
      if (otherInvestor(FieldText(in.BrokerID), FieldText(in.InvestorID))) return Error(kErrNoPrivilege, in);
      std::vector<CThostFtdcOrderField> out;
      // Follows the account's own index list, so the orders come in the order of their insertion
      // and none of another account can appear. An empty filter field accepts every order.
      for (int i : a->orders) {
        const CThostFtdcOrderField& r = orders_[size_t(i)].rec;
        if (!FieldText(in.InstrumentID).empty() && FieldText(in.InstrumentID) != FieldText(r.InstrumentID)) continue;
        if (!FieldText(in.ExchangeID).empty() && FieldText(in.ExchangeID) != FieldText(r.ExchangeID)) continue;
        // Trimmed on both sides, because Shanghai ids are stored with leading blanks that a client
        // may leave out.
        if (!Trim(FieldText(in.OrderSysID)).empty() && Trim(FieldText(in.OrderSysID)) != Trim(FieldText(r.OrderSysID)))
          continue;
        if (!InTimeRange(FieldText(r.InsertTime), FieldText(in.InsertTimeStart), FieldText(in.InsertTimeEnd))) continue;
        out.push_back(r);
      }
      return List(out);
    }
    case kReqQryTrade: {
      auto in = Read<CThostFtdcQryTradeField>(body);
      if (otherInvestor(FieldText(in.BrokerID), FieldText(in.InvestorID))) return Error(kErrNoPrivilege, in);
      std::vector<CThostFtdcTradeField> out;
      for (const CThostFtdcTradeField& r : a->trades) {
        if (!FieldText(in.InstrumentID).empty() && FieldText(in.InstrumentID) != FieldText(r.InstrumentID)) continue;
        if (!FieldText(in.ExchangeID).empty() && FieldText(in.ExchangeID) != FieldText(r.ExchangeID)) continue;
        if (!Trim(FieldText(in.TradeID)).empty() && Trim(FieldText(in.TradeID)) != Trim(FieldText(r.TradeID)))
          continue;
        if (!InTimeRange(FieldText(r.TradeTime), FieldText(in.TradeTimeStart), FieldText(in.TradeTimeEnd))) continue;
        out.push_back(r);
      }
      return List(out);
    }
    case kReqQryExecOrder: {
      auto in = Read<CThostFtdcQryExecOrderField>(body);
      if (otherInvestor(FieldText(in.BrokerID), FieldText(in.InvestorID))) return Error(kErrNoPrivilege, in);
      std::vector<CThostFtdcExecOrderField> out;
      for (int i : a->execOrders) {
        const CThostFtdcExecOrderField& r = execOrders_[size_t(i)].rec;
        if (!FieldText(in.InstrumentID).empty() && FieldText(in.InstrumentID) != FieldText(r.InstrumentID)) continue;
        out.push_back(r);
      }
      return List(out);
    }
    case kReqQryInvestorPosition: {
      auto in = Read<CThostFtdcQryInvestorPositionField>(body);
      if (otherInvestor(FieldText(in.BrokerID), FieldText(in.InvestorID))) return Error(kErrNoPrivilege, in);
      return QueryPositions(*a, FieldText(in.InstrumentID));
    }
    case kReqQryInvestorPositionDetail: {
      auto in = Read<CThostFtdcQryInvestorPositionDetailField>(body);
      if (otherInvestor(FieldText(in.BrokerID), FieldText(in.InvestorID))) return Error(kErrNoPrivilege, in);
      return QueryPositionDetails(*a, FieldText(in.InstrumentID));
    }
    case kReqQryTradingAccount: {
      auto in = Read<CThostFtdcQryTradingAccountField>(body);
      if (otherInvestor(FieldText(in.BrokerID), FieldText(in.InvestorID))) return Error(kErrNoPrivilege, in);
      return QueryAccount(*a);
    }
    case kReqQryInvestor: {
      auto in = Read<CThostFtdcQryInvestorField>(body);
      if (otherInvestor(FieldText(in.BrokerID), FieldText(in.InvestorID))) return Error(kErrNoPrivilege, in);
      return List(std::vector<CThostFtdcInvestorField>{Investor(*a)});
    }
    case kReqQryInstrumentMarginRate: {
      auto in = Read<CThostFtdcQryInstrumentMarginRateField>(body);
      std::vector<CThostFtdcInstrumentMarginRateField> out;
      for (const InstrumentState& st : market_.states()) {
        // Link codes only mirror another instrument and cannot be traded, so they have no rates.
        if (st.link >= 0) continue;
        if (!FieldText(in.InstrumentID).empty() && FieldText(in.InstrumentID) != st.inst->code) continue;
        auto rec = Zero<CThostFtdcInstrumentMarginRateField>();
        SetField(rec.InstrumentID, st.inst->code);
        rec.InvestorRange = THOST_FTDC_IR_Single;
        SetField(rec.BrokerID, s.broker);
        SetField(rec.InvestorID, s.investor);
        // A query that leaves the flag at 0 gets its rates labelled as speculation. The ratios are
        // the same for each flag.
        rec.HedgeFlag = in.HedgeFlag ? in.HedgeFlag : THOST_FTDC_HF_Speculation;
        rec.LongMarginRatioByMoney = MarginRatio(st.index, THOST_FTDC_PD_Long);
        rec.ShortMarginRatioByMoney = MarginRatio(st.index, THOST_FTDC_PD_Short);
        out.push_back(rec);
      }
      return List(out);
    }
    case kReqQryInstrumentCommissionRate: {
      auto in = Read<CThostFtdcQryInstrumentCommissionRateField>(body);
      std::vector<CThostFtdcInstrumentCommissionRateField> out;
      for (const InstrumentState& st : market_.states()) {
        if (st.link >= 0) continue;
        if (!FieldText(in.InstrumentID).empty() && FieldText(in.InstrumentID) != st.inst->code) continue;
        auto rec = Zero<CThostFtdcInstrumentCommissionRateField>();
        SetField(rec.InstrumentID, st.inst->code);
        rec.InvestorRange = THOST_FTDC_IR_Single;
        SetField(rec.BrokerID, s.broker);
        SetField(rec.InvestorID, s.investor);
        if (st.inst->IsOption()) {
          // These figures restate what Commission charges, by lot for options and by turnover for
          // futures. The two places share no constant, so a change to one has to be made in the
          // other.
          rec.OpenRatioByVolume = rec.CloseRatioByVolume = rec.CloseTodayRatioByVolume = 2.0;
        } else {
          double m = st.inst->exchange == "CFFEX" ? 0.000023 : 0.00005;
          rec.OpenRatioByMoney = rec.CloseRatioByMoney = m;
          rec.CloseTodayRatioByMoney = st.inst->exchange == "CFFEX" ? 0.00023 : m;
        }
        out.push_back(rec);
      }
      return List(out);
    }
    case kReqQryExchange: {
      auto in = Read<CThostFtdcQryExchangeField>(body);
      std::vector<CThostFtdcExchangeField> out;
      for (const instruments::Exchange& e : set_.exchanges) {
        if (!FieldText(in.ExchangeID).empty() && FieldText(in.ExchangeID) != e.code) continue;
        auto rec = Zero<CThostFtdcExchangeField>();
        SetField(rec.ExchangeID, e.code);
        SetField(rec.ExchangeName, CutGb(ToGb(e.name), sizeof rec.ExchangeName - 1));
        rec.ExchangeProperty = THOST_FTDC_EXP_Normal;
        out.push_back(rec);
      }
      return List(out);
    }
    case kReqQryInstrument:
      return QueryInstruments(Read<CThostFtdcQryInstrumentField>(body));
    case kReqQryDepthMarketData: {
      auto in = Read<CThostFtdcQryDepthMarketDataField>(body);
      std::vector<CThostFtdcDepthMarketDataField> out;
      std::string_view id = FieldText(in.InstrumentID);
      for (const InstrumentState& st : market_.states())
        if (id.empty() || id == st.inst->code) out.push_back(market_.Snapshot(st));
      // An unknown code is an error here, while the other market queries answer it with an empty
      // list.
      if (!id.empty() && out.empty()) return Error(kErrInstrumentNotFound, in);
      return List(out);
    }
    case kReqQryCFMMCTradingAccountKey: {
      auto in = Read<CThostFtdcQryCFMMCTradingAccountKeyField>(body);
      if (otherInvestor(FieldText(in.BrokerID), FieldText(in.InvestorID))) return Error(kErrNoPrivilege, in);
      auto rec = Zero<CThostFtdcCFMMCTradingAccountKeyField>();
      SetField(rec.BrokerID, s.broker);
      SetField(rec.ParticipantID, s.broker);
      SetField(rec.AccountID, s.investor);
      rec.KeyID = 1;
      // Computed afresh from the seed, the account and the trading day, so no key has to be
      // stored; it is written as 16 hexadecimal digits.
      uint64_t h = SeedOf(options_.seed, s.account, tradingDay_);
      SetField(rec.CurrentKey, Format("%016llX", static_cast<unsigned long long>(h)));
      return List(std::vector<CThostFtdcCFMMCTradingAccountKeyField>{rec});
    }
    case kReqQryAccountregister: {
      auto in = Read<CThostFtdcQryAccountregisterField>(body);
      if (!FieldText(in.AccountID).empty() && FieldText(in.AccountID) != s.investor)
        return Error(kErrNoPrivilege, in);
      std::vector<CThostFtdcAccountregisterField> out;
      // Reads the account's own copy of the bank links, the one whose balances Transfer changes,
      // and not the configuration.
      for (const BankLink& b : a->banks) {
        if (!FieldText(in.BankID).empty() && FieldText(in.BankID) != b.bankId) continue;
        auto rec = Zero<CThostFtdcAccountregisterField>();
        SetField(rec.TradeDay, Day(tradingDay_));
        SetField(rec.BankID, b.bankId);
        SetField(rec.BankBranchID, b.branch);
        SetField(rec.BankAccount, b.account);
        SetField(rec.BrokerID, s.broker);
        SetField(rec.AccountID, s.investor);
        rec.IdCardType = THOST_FTDC_ICT_IDCard;
        SetField(rec.CustomerName, CutGb(ToGb(a->cfg->name), sizeof rec.CustomerName - 1));
        SetField(rec.LongCustomerName, CutGb(ToGb(a->cfg->name), sizeof rec.LongCustomerName - 1));
        SetField(rec.CurrencyID, "CNY");
        rec.OpenOrDestroy = THOST_FTDC_OOD_Open;
        SetField(rec.RegDate, "20200101");
        rec.CustType = THOST_FTDC_CUSTT_Person;
        rec.BankAccType = THOST_FTDC_BAT_SavingCard;
        out.push_back(rec);
      }
      return List(out);
    }
    case kReqQryContractBank: {
      auto in = Read<CThostFtdcQryContractBankField>(body);
      std::vector<CThostFtdcContractBankField> out;
      // A broker that is not in the account book gives an empty answer, not an error.
      if (const BrokerConfig* b = book_.Broker(s.broker)) {
        for (const ContractBank& cb : b->banks) {
          if (!FieldText(in.BankID).empty() && FieldText(in.BankID) != cb.id) continue;
          auto rec = Zero<CThostFtdcContractBankField>();
          SetField(rec.BrokerID, s.broker);
          SetField(rec.BankID, cb.id);
          SetField(rec.BankBrchID, cb.branch);
          SetField(rec.BankName, CutGb(ToGb(cb.name), sizeof rec.BankName - 1));
          out.push_back(rec);
        }
      }
      return List(out);
    }
    case kReqQryTransferSerial: {
      auto in = Read<CThostFtdcQryTransferSerialField>(body);
      std::vector<CThostFtdcTransferSerialField> out;
      // Only successful transfers are in this list, as Transfer records nothing when the bank
      // refuses. It starts empty each trading day.
      for (const auto& t : a->transfers)
        if (FieldText(in.BankID).empty() || FieldText(in.BankID) == FieldText(t.BankID)) out.push_back(t);
      return List(out);
    }
    case kReqFromBankToFutureByFuture:
    case kReqFromFutureToBankByFuture: {
      auto in = Read<CThostFtdcReqTransferField>(body);
      // The record is echoed back in replies and notices, so this field goes out empty whatever
      // the client sent.
      std::memset(in.LongCustomerName, 0, sizeof in.LongCustomerName);
      return Transfer(s, kind, in);
    }
    case kReqQueryBankAccountMoneyByFuture: {
      auto in = Read<CThostFtdcReqQueryAccountField>(body);
      std::memset(in.LongCustomerName, 0, sizeof in.LongCustomerName);
      return BankQuery(s, in);
    }
    case kReqUserPasswordUpdate:
      return PasswordUpdate(s, Read<CThostFtdcUserPasswordUpdateField>(body));
    case kReqTradingAccountPasswordUpdate:
      return AccountPasswordUpdate(s, Read<CThostFtdcTradingAccountPasswordUpdateField>(body));
    default:
      return {ErrorReply(InfoOf(kErrUnsupported), {})};
  }
}

// ---------------------------------------------------------------------------
// Orders.

Replies Engine::InsertOrder(const SessionCtx& s, const CThostFtdcInputOrderField& in, int requestId) {
  AccountState& a = *Account(s.account);
  // A refused order is told twice: as an error notice in the account's flow, which other sessions
  // of the account can see too, and as the direct reply to the request. It must be called before
  // anything is frozen or stored, since it undoes nothing.
  auto refuse = [&](const ErrorText& e) {
    CThostFtdcRspInfoField info = InfoOf(e);
    Publish(a, ctpwire::kErrRtnOrderInsert, &in, sizeof in, &info);
    return Replies{ErrorReply(info, Bytes(in))};
  };
  // Comes before the checks, so an armed refusal is used up even by an order that would have
  // failed anyway. Code 0 is left for ExchangeStage.
  if (rejectCount_ > 0 && rejectCode_ != 0) {
    --rejectCount_;
    CThostFtdcRspInfoField info = InfoOf(rejectCode_, rejectText_.empty() ? kErrBadField.text : rejectText_.c_str());
    Publish(a, ctpwire::kErrRtnOrderInsert, &in, sizeof in, &info);
    return {ErrorReply(info, Bytes(in))};
  }
  if (FieldText(in.BrokerID) != s.broker || FieldText(in.InvestorID) != s.investor) return refuse(kErrNoPrivilege);
  // Trading needs the settlement confirmed for the current trading day, so the first order after a
  // roll is refused until the client confirms again.
  if (a.confirmedDay != Day(tradingDay_)) return refuse(kErrNotConfirmed);
  InstrumentState* st = market_.Find(FieldText(in.InstrumentID));
  if (!st) return refuse(kErrInstrumentNotFound);
  if (st->link >= 0) return refuse(kErrInstrumentNotTrading);
  const char dir = in.Direction;
  const char offset = in.CombOffsetFlag[0];
  const char hedge = in.CombHedgeFlag[0];
  if (dir != THOST_FTDC_D_Buy && dir != THOST_FTDC_D_Sell) return refuse(kErrBadField);
  // Admits each offset code between the two constants. Below, only Open opens, and each of the
  // others is handled as a close.
  if (offset < THOST_FTDC_OF_Open || offset > THOST_FTDC_OF_CloseYesterday) return refuse(kErrBadField);
  if (hedge != THOST_FTDC_HF_Speculation && hedge != THOST_FTDC_HF_Arbitrage && hedge != THOST_FTDC_HF_Hedge)
    return refuse(kErrBadField);
  const char priceType = in.OrderPriceType;
  if (priceType < THOST_FTDC_OPT_AnyPrice || priceType > THOST_FTDC_OPT_LastPrice) return refuse(kErrBadField);
  if (in.TimeCondition != THOST_FTDC_TC_IOC && in.TimeCondition != THOST_FTDC_TC_GFD) return refuse(kErrBadField);
  if (in.VolumeCondition < THOST_FTDC_VC_AV || in.VolumeCondition > THOST_FTDC_VC_CV) return refuse(kErrBadField);
  const int volume = in.VolumeTotalOriginal;
  // Each price type other than a limit price counts as a market order. Where maxMarketVolume is
  // not positive no volume bound applies here, and ExchangeStage refuses the order instead.
  const bool market = priceType != THOST_FTDC_OPT_LimitPrice;
  const int maxVolume = market ? st->inst->maxMarketVolume : st->inst->maxLimitVolume;
  if (volume <= 0 || (maxVolume > 0 && volume > maxVolume)) return refuse(kErrBadField);
  if (in.VolumeCondition == THOST_FTDC_VC_MV && (in.MinVolume <= 0 || in.MinVolume > volume))
    return refuse(kErrBadField);
  // isfinite comes first because NaN would pass the comparison with 0. The daily price limits are
  // not looked at here; ExchangeStage does that once the order is recorded.
  if (!market && (!std::isfinite(in.LimitPrice) || in.LimitPrice <= 0 || !OnTick(in.LimitPrice, st->tick)))
    return refuse(kErrBadField);
  std::string ref = Text(FieldText(in.OrderRef));
  if (ref.size() > 12) return refuse(kErrBadField);
  // A reference has to be new for its front and session within the trading day. An empty one is
  // not checked, as it gets a generated number further down.
  if (!ref.empty() && orderRefs_.count({s.frontId, s.sessionId, ref})) return refuse(kErrDuplicateOrderRef);

  const bool open = offset == THOST_FTDC_OF_Open;
  // A close acts on the opposite side: a sell that closes reduces a long position, and a buy that
  // closes reduces a short one.
  const char posDir = open ? (dir == THOST_FTDC_D_Buy ? THOST_FTDC_PD_Long : THOST_FTDC_PD_Short)
                           : (dir == THOST_FTDC_D_Buy ? THOST_FTDC_PD_Short : THOST_FTDC_PD_Long);
  // The price the order is valued at: its limit, or the limit price of its side.
  const double value = market ? (priceType == THOST_FTDC_OPT_LastPrice ? Mark(st->index)
                                                                       : (dir == THOST_FTDC_D_Buy ? st->upper : st->lower))
                              : in.LimitPrice;
  OrderEntry o;
  o.open = open;
  const bool option = st->inst->IsOption();
  // An option buy holds its premium; a sale's premium comes in only with the fill.
  if (option && dir == THOST_FTDC_D_Buy) o.premiumPerLot = value * st->inst->multiplier;
  if (open) {
    if (!option)
      o.marginPerLot = value * st->inst->multiplier * MarginRatio(st->index, posDir);
    else if (posDir == THOST_FTDC_PD_Short)
      o.marginPerLot = ShortOptionMargin(st->index, value);
    // Kept per lot, so that partial fills and cancels can give back exactly their share. One
    // future at 3000 with multiplier 10, margin ratio 0.1 and rate 0.00005 freezes 3000 + 1.5, so
    // two lots need 6003 available.
    o.commissionPerLot = Commission(st->index, value, 1, 'o');
    Funds f = ComputeFunds(a);
    // The small allowance lets an order through that uses the available money exactly, in spite of
    // rounding.
    if ((o.marginPerLot + o.premiumPerLot + o.commissionPerLot) * volume > f.available + 1e-6)
      return refuse(kErrInsufficientMoney);
  } else {
    auto it = a.positions.find({st->index, posDir});
    Position* p = it == a.positions.end() ? nullptr : &it->second;
    // Lots already promised to other closing orders are taken off, so two orders cannot both close
    // the same lot.
    const int today = p ? p->Today() - p->frozenToday : 0;
    const int yd = p ? p->Yd() - p->frozenYd : 0;
    // For Shanghai only CloseToday reaches today's lots; each other close offset takes older ones
    // and is refused when these do not suffice, even if today's would.
    if (IsShanghai(st->inst->exchange)) {
      if (offset == THOST_FTDC_OF_CloseToday) {
        if (today < volume) return refuse(kErrOverCloseToday);
        o.frozenToday = volume;
      } else {
        if (yd < volume) return refuse(offset == THOST_FTDC_OF_Close ? kErrOverClose : kErrOverCloseYesterday);
        o.frozenYd = volume;
      }
    } else {
      if (today + yd < volume) return refuse(kErrOverClose);
      // Elsewhere older lots are promised first: with 3 older and 4 of today, closing 5 freezes 3
      // older and 2 of today.
      o.frozenYd = std::min(yd, volume);
      o.frozenToday = volume - o.frozenYd;
    }
    // Buying back a sold option costs its premium, so the money is checked for closes too. For the
    // rest premiumPerLot is 0 and the test fails only if the available money is already negative.
    if (o.premiumPerLot * volume > ComputeFunds(a).available + 1e-6) return refuse(kErrInsufficientMoney);
    // p cannot be null here: volume is at least 1, and without a position both counts above are 0
    // and the order has been refused.
    p->frozenToday += o.frozenToday;
    p->frozenYd += o.frozenYd;
  }
  if (open) {
    a.frozenMargin += o.marginPerLot * volume;
    a.frozenCommission += o.commissionPerLot * volume;
  }
  // Past the last refusal, so what is frozen now is carried by the stored order and given back by
  // ApplyFill or Unfreeze.
  a.frozenCash += o.premiumPerLot * volume;

  const DateTime now = clock_.Now();
  CThostFtdcOrderField& r = o.rec;
  r = Zero<CThostFtdcOrderField>();
  std::memcpy(r.BrokerID, in.BrokerID, sizeof r.BrokerID);
  std::memcpy(r.InvestorID, in.InvestorID, sizeof r.InvestorID);
  std::memcpy(r.InstrumentID, in.InstrumentID, sizeof r.InstrumentID);
  // The generated reference is padded with blanks, but the trimmed form goes into orderRefs_,
  // because the check above looks up trimmed text.
  if (ref.empty()) ref = Format("%12d", ++localId_);
  orderRefs_.insert({s.frontId, s.sessionId, Text(ref)});
  SetField(r.OrderRef, ref);
  SetField(r.UserID, s.user);
  r.OrderPriceType = priceType;
  r.Direction = dir;
  std::memcpy(r.CombOffsetFlag, in.CombOffsetFlag, sizeof r.CombOffsetFlag);
  std::memcpy(r.CombHedgeFlag, in.CombHedgeFlag, sizeof r.CombHedgeFlag);
  // The flags were copied byte for byte from the client's record, which need not end in a zero.
  r.CombOffsetFlag[sizeof r.CombOffsetFlag - 1] = r.CombHedgeFlag[sizeof r.CombHedgeFlag - 1] = 0;
  r.LimitPrice = market ? 0 : in.LimitPrice;
  r.VolumeTotalOriginal = volume;
  // A market order becomes immediate-or-cancel whatever the client asked for, so it never rests in
  // the book with a price of 0.
  r.TimeCondition = market ? THOST_FTDC_TC_IOC : in.TimeCondition;
  r.VolumeCondition = in.VolumeCondition;
  r.MinVolume = in.MinVolume;
  r.ContingentCondition = THOST_FTDC_CC_Immediately;
  r.ForceCloseReason = THOST_FTDC_FCC_NotForceClose;
  std::memcpy(r.BusinessUnit, in.BusinessUnit, sizeof r.BusinessUnit);
  r.BusinessUnit[sizeof r.BusinessUnit - 1] = 0;
  r.RequestID = requestId;
  SetField(r.OrderLocalID, Format("%12d", ++localId_));
  SetField(r.ExchangeID, st->inst->exchange);
  SetField(r.ParticipantID, s.broker);
  SetField(r.ClientID, s.investor);
  SetField(r.ExchangeInstID, st->inst->code);
  SetField(r.TraderID, s.broker + "01");
  r.InstallID = 1;
  r.OrderSubmitStatus = THOST_FTDC_OSS_InsertSubmitted;
  r.NotifySequence = 0;
  SetField(r.TradingDay, Day(tradingDay_));
  r.SettlementID = 1;
  r.OrderSource = THOST_FTDC_OSRC_Participant;
  // The first notice says only that the broker has the order; ExchangeStage sends the second, with
  // the outcome and NotifySequence 1.
  r.OrderStatus = THOST_FTDC_OST_Unknown;
  r.OrderType = THOST_FTDC_ORDT_Normal;
  r.VolumeTraded = 0;
  r.VolumeTotal = volume;
  SetField(r.InsertDate, Day(now.date));
  SetField(r.InsertTime, Now());
  SetField(r.ClearingPartID, s.broker);
  r.SequenceNo = int(++sequence_);
  r.FrontID = s.frontId;
  r.SessionID = s.sessionId;
  SetField(r.UserProductInfo, s.productInfo);
  SetField(r.StatusMsg, "报单已提交");
  r.BrokerOrderSeq = ++brokerSeq_[s.broker];
  SetField(r.CurrencyID, "CNY");
  o.account = a.key;
  o.inst = st->index;
  // sequence_ only grows, so a smaller priority means an older order. It is the number just given
  // to SequenceNo.
  o.priority = sequence_;
  int index = int(orders_.size());
  // Stores a copy and may move the other entries, so from here on the order is reached through its
  // index. The references o and r still mean the local one.
  orders_.push_back(o);
  a.orders.push_back(index);
  PublishOrder(orders_[size_t(index)]);
  ExchangeStage(orders_[size_t(index)]);
  // No direct answer: the client learns the outcome from the notices in the flow.
  return Done();
}

// The exchange's side of an insert: it refuses the recorded order or gives it a system id and
// matches it. o has to be an element of orders_, because Match works out its index from its
// address.
void Engine::ExchangeStage(OrderEntry& o) {
  AccountState& a = *Account(o.account);
  InstrumentState& st = market_.states()[size_t(o.inst)];
  CThostFtdcOrderField& r = o.rec;
  const char* refusal = nullptr;
  // Declared outside the branch because refusal points into it until the end of the method.
  std::string forced;
  const bool market = r.OrderPriceType != THOST_FTDC_OPT_LimitPrice;
  // Tested before the sessions and price limits, so a forced refusal wins over a genuine one and
  // is counted even outside trading hours.
  if (rejectCount_ > 0 && rejectCode_ == 0) {
    --rejectCount_;
    forced = rejectText_.empty() ? std::string("交易所拒绝报单") : rejectText_;
    refusal = forced.c_str();
  } else if (!Trades(*st.inst)) {
    refusal = "非交易时段";
  } else if (market && st.inst->maxMarketVolume <= 0) {
    refusal = "交易所不支持市价单";
  } else if (!market && (r.LimitPrice > st.upper + 1e-9 || r.LimitPrice < st.lower - 1e-9)) {
    refusal = "报单价格超出涨跌停板";
  }
  if (refusal) {
    // Nothing has been filled yet, so the whole volume is released, and before the notice goes
    // out.
    Unfreeze(a, o, r.VolumeTotal);
    r.OrderSubmitStatus = THOST_FTDC_OSS_InsertRejected;
    r.OrderStatus = THOST_FTDC_OST_Canceled;
    r.NotifySequence = 1;
    SetField(r.StatusMsg, CutGb(refusal, sizeof r.StatusMsg - 1));
    SetField(r.CancelTime, Now());
    PublishOrder(o);
    // The error notice has the type of the input record, which is rebuilt from the stored order. A
    // refusal thus gives three messages: the order as submitted, the order as cancelled, and this
    // error. Such an order gets no system id.
    auto in = Zero<CThostFtdcInputOrderField>();
    std::memcpy(in.BrokerID, r.BrokerID, sizeof in.BrokerID);
    std::memcpy(in.InvestorID, r.InvestorID, sizeof in.InvestorID);
    std::memcpy(in.InstrumentID, r.InstrumentID, sizeof in.InstrumentID);
    std::memcpy(in.OrderRef, r.OrderRef, sizeof in.OrderRef);
    std::memcpy(in.UserID, r.UserID, sizeof in.UserID);
    in.OrderPriceType = r.OrderPriceType;
    in.Direction = r.Direction;
    std::memcpy(in.CombOffsetFlag, r.CombOffsetFlag, sizeof in.CombOffsetFlag);
    std::memcpy(in.CombHedgeFlag, r.CombHedgeFlag, sizeof in.CombHedgeFlag);
    in.LimitPrice = r.LimitPrice;
    in.VolumeTotalOriginal = r.VolumeTotalOriginal;
    in.TimeCondition = r.TimeCondition;
    in.VolumeCondition = r.VolumeCondition;
    in.MinVolume = r.MinVolume;
    in.ContingentCondition = r.ContingentCondition;
    in.RequestID = r.RequestID;
    std::memcpy(in.ExchangeID, r.ExchangeID, sizeof in.ExchangeID);
    // The reasons above have no codes of their own: they share the id of the bad-field error, and
    // only the text differs.
    CThostFtdcRspInfoField info = InfoOf(kErrBadField.id, refusal);
    Publish(a, ctpwire::kErrRtnOrderInsert, &in, sizeof in, &info);
    return;
  }
  r.OrderSubmitStatus = THOST_FTDC_OSS_Accepted;
  r.OrderStatus = THOST_FTDC_OST_NoTradeQueueing;
  r.NotifySequence = 1;
  SetField(r.OrderSysID, NextOrderSysId(st.inst->exchange));
  SetField(r.StatusMsg, "未成交");
  // The accepted state is sent before matching, so that the client hears of the system id before
  // it hears of a fill.
  PublishOrder(o);
  Match(o, true);
}

// Lists the fills o could get now, best price first, without changing anything; Execute then
// carries them out. The price is that of the other side and not the order's own limit. wanted caps
// the total volume, and the list is empty when nothing crosses.
std::vector<Engine::Fill> Engine::Plan(const OrderEntry& o, int wanted, bool withOrders) const {
  const InstrumentState& st = market_.states()[size_t(o.inst)];
  const CThostFtdcOrderField& r = o.rec;
  const bool buy = r.Direction == THOST_FTDC_D_Buy;
  // Stands for limit orders. Any-price and best-price orders accept everything between the daily
  // limits, and last-price orders nothing worse than Mark.
  double limit = r.LimitPrice;
  if (r.OrderPriceType == THOST_FTDC_OPT_AnyPrice || r.OrderPriceType == THOST_FTDC_OPT_BestPrice)
    limit = buy ? st.upper : st.lower;
  else if (r.OrderPriceType == THOST_FTDC_OPT_LastPrice)
    limit = Mark(o.inst);
  // A buy limited to 3005 takes sellers at 3005 or lower, a sell the reverse. The allowance keeps
  // equal prices equal in spite of rounding.
  auto crosses = [&](double price) { return buy ? price <= limit + 1e-9 : price >= limit - 1e-9; };

  // Either a level of the market's depth, with level 0 to 4 and counter -1, or another account's
  // order, with level -1 and counter as its index in orders_. Fill takes over both numbers and
  // Execute tells the cases apart by them.
  struct Source {
    double price;
    int volume;
    int level;
    int counter;
    long long priority;
  };
  std::vector<Source> sources;
  const Level* side = buy ? st.ask : st.bid;
  for (int i = 0; i < 5; ++i)
    if (side[i].price > 0 && side[i].volume > 0 && crosses(side[i].price))
      sources.push_back({side[i].price, side[i].volume, i, -1, -1});
  // Left out when resting orders are matched again after a market move: they meet only the depth
  // then, while orders of other accounts were looked at when each came in.
  if (withOrders) {
    auto it = book_orders_.find(o.inst);
    if (it != book_orders_.end()) {
      for (int idx : it->second) {
        const OrderEntry& c = orders_[size_t(idx)];
        // The cheap tests first: a book holds mostly orders of one side, often one account's.
        if (c.rec.Direction == r.Direction || !c.resting || c.account == o.account) continue;
        if (c.rec.OrderPriceType != THOST_FTDC_OPT_LimitPrice || !crosses(c.rec.LimitPrice)) continue;
        sources.push_back({c.rec.LimitPrice, c.Remaining(), -1, idx, c.priority});
      }
    }
  }
  // A buy of 10 facing 4 from the depth at 3001, an account's 5 at 3001 and 9 from the depth at
  // 3002 gets 4, 5 and then 1.
  std::stable_sort(sources.begin(), sources.end(), [&](const Source& x, const Source& y) {
    if (std::fabs(x.price - y.price) > 1e-9) return buy ? x.price < y.price : x.price > y.price;
    return x.priority < y.priority;  // the snapshot's levels (-1) first, then by time
  });
  std::vector<Fill> fills;
  for (const Source& src : sources) {
    if (wanted <= 0) break;
    int v = std::min(wanted, src.volume);
    fills.push_back({src.price, v, src.level, src.counter});
    wanted -= v;
  }
  return fills;
}

// incoming is true for the one pass of a new order and false for later passes of a resting one.
// Only the first pass meets other accounts' orders, tests the volume conditions and may put the
// order into the book.
void Engine::Match(OrderEntry& o, bool incoming) {
  // Valid only while o is an element of orders_; a copy would give a meaningless index.
  const int index = int(&o - orders_.data());
  CThostFtdcOrderField& r = o.rec;
  std::vector<Fill> plan = Plan(o, r.VolumeTotal, incoming);
  int available = 0;
  for (const Fill& f : plan) available += f.volume;
  const bool immediate = r.TimeCondition == THOST_FTDC_TC_IOC;
  if (incoming) {
    // The whole plan is summed before the first fill, since a fill cannot be taken back. An order
    // for all of 10 lots that finds 6, or one with a minimum of 5 that finds 3, is cancelled
    // without a trade. The test applies to immediate orders only.
    bool allOrNothing = r.VolumeCondition == THOST_FTDC_VC_CV && available < r.VolumeTotal;
    bool belowMinimum = r.VolumeCondition == THOST_FTDC_VC_MV && available < r.MinVolume;
    if (immediate && (allOrNothing || belowMinimum)) {
      CancelOrder(orders_[size_t(index)], nullptr, "已撤单报单被拒绝");
      return;
    }
  }
  for (const Fill& f : plan) Execute(orders_[size_t(index)], f);
  OrderEntry& self = orders_[size_t(index)];
  if (self.rec.VolumeTotal == 0) return;
  // What an immediate order could not fill is cancelled: of 10 lots with 6 filled, 4 are released,
  // and the trades stand.
  if (immediate) {
    CancelOrder(self, nullptr, "已撤单");
    return;
  }
  // A resting order is in the book already and must not be listed twice.
  if (incoming) AddToBook(index);
}

// Gives the resting orders of one instrument another chance against the depth after the market
// moved. Outside its session nothing is filled. It only shortens the list and never adds a key to
// book_orders_, which Tick relies on while it walks that map.
void Engine::MatchResting(int inst) {
  auto it = book_orders_.find(inst);
  if (it == book_orders_.end() || !Trades(*market_.states()[size_t(inst)].inst)) return;
  std::vector<int> list = it->second;  // Execute changes the book
  // Oldest first, because each fill uses up the volume of a level and later orders get what is
  // left.
  std::sort(list.begin(), list.end(),
            [&](int x, int y) { return orders_[size_t(x)].priority < orders_[size_t(y)].priority; });
  for (int idx : list) {
    OrderEntry& o = orders_[size_t(idx)];
    if (o.resting && o.rec.VolumeTotal > 0) Match(o, false);
  }
}

// Carries out one planned fill as one trade, for the order and, if the other side is an account's
// order, for that one too. Both sides get the same trade id, price and volume.
void Engine::Execute(OrderEntry& o, const Fill& f) {
  const int index = int(&o - orders_.data());
  InstrumentState& st = market_.states()[size_t(o.inst)];
  if (f.level >= 0) {
    Level* side = o.rec.Direction == THOST_FTDC_D_Buy ? st.ask : st.bid;
    // The volume taken leaves the depth, so the next order cannot buy the same lots again before
    // the market moves.
    side[f.level].volume -= f.volume;
  }
  const std::string tradeId = NextTradeId(st.inst->exchange);
  const DateTime now = clock_.Now();
  // Books one side: order volumes, trade record, position and money, then the notices. It works
  // through the index, as the other side's order is known only by that.
  auto fillOne = [&](int idx, double price, int volume) {
    OrderEntry& e = orders_[size_t(idx)];
    AccountState& a = *Account(e.account);
    CThostFtdcOrderField& r = e.rec;
    // The two always move together, so VolumeTraded plus VolumeTotal stays equal to
    // VolumeTotalOriginal; VolumeTotal is the part still open.
    r.VolumeTraded += volume;
    r.VolumeTotal -= volume;
    if (r.VolumeTotal == 0) {
      r.OrderStatus = THOST_FTDC_OST_AllTraded;
      SetField(r.StatusMsg, "全部成交");
    } else {
      r.OrderStatus = THOST_FTDC_OST_PartTradedQueueing;
      SetField(r.StatusMsg, "部分成交");
    }
    auto t = Zero<CThostFtdcTradeField>();
    std::memcpy(t.BrokerID, r.BrokerID, sizeof t.BrokerID);
    std::memcpy(t.InvestorID, r.InvestorID, sizeof t.InvestorID);
    std::memcpy(t.InstrumentID, r.InstrumentID, sizeof t.InstrumentID);
    std::memcpy(t.OrderRef, r.OrderRef, sizeof t.OrderRef);
    std::memcpy(t.UserID, r.UserID, sizeof t.UserID);
    std::memcpy(t.ExchangeID, r.ExchangeID, sizeof t.ExchangeID);
    SetField(t.TradeID, tradeId);
    t.Direction = r.Direction;
    std::memcpy(t.OrderSysID, r.OrderSysID, sizeof t.OrderSysID);
    std::memcpy(t.ParticipantID, r.ParticipantID, sizeof t.ParticipantID);
    std::memcpy(t.ClientID, r.ClientID, sizeof t.ClientID);
    t.TradingRole = THOST_FTDC_ER_Broker;
    std::memcpy(t.ExchangeInstID, r.ExchangeInstID, sizeof t.ExchangeInstID);
    t.OffsetFlag = r.CombOffsetFlag[0];
    t.HedgeFlag = r.CombHedgeFlag[0];
    t.Price = price;
    t.Volume = volume;
    SetField(t.TradeDate, Day(now.date));
    SetField(t.TradeTime, Now());
    t.TradeType = THOST_FTDC_TRDT_Common;
    t.PriceSource = THOST_FTDC_PSRC_LastPrice;
    std::memcpy(t.TraderID, r.TraderID, sizeof t.TraderID);
    std::memcpy(t.OrderLocalID, r.OrderLocalID, sizeof t.OrderLocalID);
    std::memcpy(t.ClearingPartID, r.ClearingPartID, sizeof t.ClearingPartID);
    std::memcpy(t.BusinessUnit, r.BusinessUnit, sizeof t.BusinessUnit);
    t.SequenceNo = int(++sequence_);
    SetField(t.TradingDay, Day(tradingDay_));
    t.SettlementID = 1;
    t.BrokerOrderSeq = r.BrokerOrderSeq;
    t.TradeSource = THOST_FTDC_TSRC_NORMAL;
    // Needs the trade record filled in, as a new lot takes its id from there. It comes before the
    // notices, so a client that queries after hearing of the trade finds it booked.
    ApplyFill(a, e, price, volume, t);
    a.trades.push_back(t);
    // A partly filled order keeps its place in the book. For an incoming order, which is not
    // resting, the call does nothing.
    if (r.VolumeTotal == 0) RemoveFromBook(idx);
    PublishOrder(e);
    Publish(a, ctpwire::kRtnTrade, &t, sizeof t);
  };
  fillOne(index, f.price, f.volume);
  // The resting order's side comes second, with the same volume, which Plan has limited to what
  // that order had left.
  if (f.counter >= 0) fillOne(f.counter, f.price, f.volume);
  // Once for the trade, not once for each side, or the market would count the volume twice.
  market_.ApplyTrade(st, f.price, f.volume);
}

// Books one side of a fill into positions and money and releases what the order had frozen for it.
// An open adds a lot; a close takes lots away and realises their profit.
void Engine::ApplyFill(AccountState& a, OrderEntry& o, double price, int volume, const CThostFtdcTradeField& trade) {
  const InstrumentState& st = market_.states()[size_t(o.inst)];
  const double mult = st.inst->multiplier;
  const bool buy = o.rec.Direction == THOST_FTDC_D_Buy;
  const bool option = st.inst->IsOption();
  if (option) {
    // Premiums go straight into cash: buying 2 lots at 50 with multiplier 10 books -1000, selling
    // them +1000.
    a.cashIn += (buy ? -1 : 1) * price * volume * mult;
    // Released at the rate frozen at insert and not at the fill price, so a full fill brings the
    // hold back to nothing even when the price was better. The lower bound takes care of rounding.
    a.frozenCash = std::max(0.0, a.frozenCash - o.premiumPerLot * volume);
  }
  if (o.open) {
    const char dir = buy ? THOST_FTDC_PD_Long : THOST_FTDC_PD_Short;
    // Creates the position on the first open of this side, which is why instrument and direction
    // are set each time.
    Position& p = a.positions[{o.inst, dir}];
    p.inst = o.inst;
    p.direction = dir;
    Lot lot;
    lot.tradeId = FieldText(trade.TradeID);
    lot.openDate = tradingDay_;
    lot.openPrice = price;
    lot.volume = volume;
    lot.today = true;
    p.lots.push_back(lot);
    p.openVolume += volume;
    p.openAmount += price * volume * mult;
    // The fee is charged at the real price, while the hold released below was reckoned at the
    // order's valuation price.
    double fee = Commission(o.inst, price, volume, 'o');
    p.commission += fee;
    a.commission += fee;
    a.frozenMargin = std::max(0.0, a.frozenMargin - o.marginPerLot * volume);
    a.frozenCommission = std::max(0.0, a.frozenCommission - o.commissionPerLot * volume);
    return;
  }
  const char dir = buy ? THOST_FTDC_PD_Short : THOST_FTDC_PD_Long;
  auto it = a.positions.find({o.inst, dir});
  if (it == a.positions.end()) return;  // cannot happen: the position was held at insert
  Position& p = it->second;
  const double sign = dir == THOST_FTDC_PD_Long ? 1 : -1;
  // Today's lots first when the order closes today's position, yesterday's first otherwise.
  int fromToday = std::min(volume, o.frozenToday);
  int fromYd = volume - fromToday;
  // Older lots go first as long as the order holds any. With 3 older and 2 of today frozen, a fill
  // of 4 takes 3 and 1; the remaining fill of 1 finds no older lots held and takes one of today's.
  if (o.frozenYd > 0) {
    fromYd = std::min(volume, o.frozenYd);
    fromToday = volume - fromYd;
  }
  // Order and position give up the same lots, so a later cancel frees only what has not been
  // closed yet.
  o.frozenToday -= fromToday;
  o.frozenYd -= fromYd;
  p.frozenToday = std::max(0, p.frozenToday - fromToday);
  p.frozenYd = std::max(0, p.frozenYd - fromYd);
  double fee = 0;
  // Closes n lots of the given kind, in the order in which they were opened, and may end within a
  // lot. fee is added up over both calls, as today's lots can cost more.
  auto take = [&](bool today, int n) {
    for (auto lot = p.lots.begin(); lot != p.lots.end() && n > 0;) {
      if (lot->today != today) {
        ++lot;
        continue;
      }
      int v = std::min(n, lot->volume);
      double basis = lot->today ? lot->openPrice : st.preSettle;
      // By date, profit starts from the last settlement; by trade, from the opening. A long lot
      // opened earlier at 3000, settled at 3050 and closed at 3080 with multiplier 10 makes 300 by
      // date and 800 by trade. The account books the 300, because the other 500 entered the
      // balance at settlement.
      p.closeProfitByDate += (price - basis) * v * mult * sign;
      p.closeProfitByTrade += (price - lot->openPrice) * v * mult * sign;
      if (!option) a.closeProfit += (price - basis) * v * mult * sign;  // an option's comes as its premium
      fee += Commission(o.inst, price, v, today ? 't' : 'c');
      lot->volume -= v;
      n -= v;
      if (lot->volume == 0)
        lot = p.lots.erase(lot);
      else
        ++lot;
    }
  };
  take(false, fromYd);
  take(true, fromToday);
  p.closeVolume += volume;
  p.closeAmount += price * volume * mult;
  p.commission += fee;
  a.commission += fee;
}

// Gives back what the unfilled part of an order still holds. Money goes by volume and the per-lot
// amounts; a close instead frees the lots the order still has on hold, and sets them to 0 so that
// they cannot be freed twice.
void Engine::Unfreeze(AccountState& a, OrderEntry& o, int volume) {
  a.frozenCash = std::max(0.0, a.frozenCash - o.premiumPerLot * volume);
  if (o.open) {
    a.frozenMargin = std::max(0.0, a.frozenMargin - o.marginPerLot * volume);
    a.frozenCommission = std::max(0.0, a.frozenCommission - o.commissionPerLot * volume);
    return;
  }
  const bool buy = o.rec.Direction == THOST_FTDC_D_Buy;
  auto it = a.positions.find({o.inst, buy ? THOST_FTDC_PD_Short : THOST_FTDC_PD_Long});
  if (it != a.positions.end()) {
    it->second.frozenToday = std::max(0, it->second.frozenToday - o.frozenToday);
    it->second.frozenYd = std::max(0, it->second.frozenYd - o.frozenYd);
  }
  o.frozenToday = o.frozenYd = 0;
}

// Takes the order out of the book, releases its hold and tells the account. VolumeTotal is left as
// it is and shows how much was never filled. by names the user who cancelled and is null when the
// exchange ended the order itself.
void Engine::CancelOrder(OrderEntry& o, const char* by, const char* message) {
  AccountState& a = *Account(o.account);
  const int index = int(&o - orders_.data());
  RemoveFromBook(index);
  Unfreeze(a, o, o.rec.VolumeTotal);
  o.rec.OrderSubmitStatus = THOST_FTDC_OSS_Accepted;
  o.rec.OrderStatus = THOST_FTDC_OST_Canceled;
  SetField(o.rec.CancelTime, Now());
  SetField(o.rec.StatusMsg, CutGb(message, sizeof o.rec.StatusMsg - 1));
  if (by) SetField(o.rec.ActiveUserID, by);
  PublishOrder(o);
}

// The flag and the list change together here and in RemoveFromBook; the rest of the code asks the
// flag to learn whether an order can still be filled or cancelled.
void Engine::AddToBook(int index) {
  OrderEntry& o = orders_[size_t(index)];
  o.resting = true;
  book_orders_[o.inst].push_back(index);
}

// May be called for an order that never rested, such as an immediate one, and then does nothing.
// The emptied list keeps its key in the map.
void Engine::RemoveFromBook(int index) {
  OrderEntry& o = orders_[size_t(index)];
  if (!o.resting) return;
  o.resting = false;
  auto it = book_orders_.find(o.inst);
  if (it == book_orders_.end()) return;
  auto& list = it->second;
  list.erase(std::remove(list.begin(), list.end(), index), list.end());
}

Replies Engine::ActionOrder(const SessionCtx& s, const CThostFtdcInputOrderActionField& in) {
  AccountState& a = *Account(s.account);
  // The notice carries an order action record built from the request, while the reply returns the
  // request itself.
  auto refuse = [&](const ErrorText& e) {
    CThostFtdcRspInfoField info = InfoOf(e);
    auto rec = Zero<CThostFtdcOrderActionField>();
    std::memcpy(rec.BrokerID, in.BrokerID, sizeof rec.BrokerID);
    std::memcpy(rec.InvestorID, in.InvestorID, sizeof rec.InvestorID);
    rec.OrderActionRef = in.OrderActionRef;
    std::memcpy(rec.OrderRef, in.OrderRef, sizeof rec.OrderRef);
    rec.RequestID = in.RequestID;
    rec.FrontID = in.FrontID;
    rec.SessionID = in.SessionID;
    std::memcpy(rec.ExchangeID, in.ExchangeID, sizeof rec.ExchangeID);
    std::memcpy(rec.OrderSysID, in.OrderSysID, sizeof rec.OrderSysID);
    rec.ActionFlag = in.ActionFlag;
    rec.LimitPrice = in.LimitPrice;
    rec.VolumeChange = in.VolumeChange;
    SetField(rec.ActionDate, Day(clock_.Now().date));
    SetField(rec.ActionTime, Now());
    rec.OrderActionStatus = THOST_FTDC_OAS_Rejected;
    SetField(rec.UserID, s.user);
    SetField(rec.StatusMsg, CutGb(e.text, sizeof rec.StatusMsg - 1));
    std::memcpy(rec.InstrumentID, in.InstrumentID, sizeof rec.InstrumentID);
    // The texts above were copied byte for byte, so each gets its closing zero here.
    rec.BrokerID[sizeof rec.BrokerID - 1] = rec.InvestorID[sizeof rec.InvestorID - 1] = 0;
    rec.OrderRef[sizeof rec.OrderRef - 1] = rec.ExchangeID[sizeof rec.ExchangeID - 1] = 0;
    rec.OrderSysID[sizeof rec.OrderSysID - 1] = rec.InstrumentID[sizeof rec.InstrumentID - 1] = 0;
    Publish(a, ctpwire::kErrRtnOrderAction, &rec, sizeof rec, &info);
    return Replies{ErrorReply(info, Bytes(in))};
  };
  if (FieldText(in.BrokerID) != s.broker || FieldText(in.InvestorID) != s.investor) return refuse(kErrNoPrivilege);
  if (in.ActionFlag != THOST_FTDC_AF_Delete) return refuse(kErrUnsupported);
  // Stands after the checks of owner and action, so a malformed cancel does not use up one of the
  // armed refusals.
  if (rejectCancelCount_ > 0) {
    --rejectCancelCount_;
    return refuse(ErrorText{rejectCancelCode_, rejectCancelText_.empty() ? kErrBadField.text : rejectCancelText_.c_str()});
  }
  const std::string ref = Text(FieldText(in.OrderRef));
  const std::string sysId = Text(FieldText(in.OrderSysID));
  int found = -1;
  // An order is named either by front, session and reference or by its system id, with the
  // exchange as an optional narrowing, since ids repeat between exchanges. The first match wins,
  // and only the account's own orders are searched.
  for (int i : a.orders) {
    const CThostFtdcOrderField& r = orders_[size_t(i)].rec;
    bool byRef = !ref.empty() && r.FrontID == in.FrontID && r.SessionID == in.SessionID &&
                 Text(FieldText(r.OrderRef)) == ref;
    bool bySys = !sysId.empty() && Text(FieldText(r.OrderSysID)) == sysId &&
                 (FieldText(in.ExchangeID).empty() || FieldText(in.ExchangeID) == FieldText(r.ExchangeID));
    if (byRef || bySys) {
      found = i;
      break;
    }
  }
  if (found < 0) return refuse(kErrOrderNotFound);
  OrderEntry& o = orders_[size_t(found)];
  // Filled, cancelled and refused orders are still found but no longer rest, so they get the
  // status error and not the one for an unknown order.
  if (!o.resting) return refuse(kErrUnsuitableStatus);
  CancelOrder(o, s.user.c_str(), "已撤单");
  return Done();
}

// Sets an instrument's price by hand. An unknown code, a link code or a price that is not finite
// and positive returns false and changes nothing. updated may be null.
bool Engine::MoveMarket(std::string_view code, double price, std::vector<int>* updated) {
  InstrumentState* s = market_.Find(code);
  if (!s || s->link >= 0 || !std::isfinite(price) || price <= 0) return false;
  market_.MoveTo(*s, price, clock_.Now());
  if (updated) updated->push_back(s->index);
  // The continuous codes that mirror it and the options priced from it follow, and the
  // resting orders of each of them meet its new book.
  std::vector<int> moved{s->index};
  for (InstrumentState& m : market_.states())
    if (m.link == s->index || m.future == s->index) {
      market_.Step(m, clock_.Now());
      moved.push_back(m.index);
      if (updated) updated->push_back(m.index);
    }
  // Matching waits until all related instruments have moved, so no order is filled against a depth
  // that is about to change. MatchResting itself ignores instruments that are not trading.
  for (int index : moved) MatchResting(index);
  ++revision_;
  return true;
}

// The result is always higher than the one before and never below floor: after 7, a floor of 1
// gives 8 and a floor of 100 gives 100.
int Engine::TakeSessionId(int floor) {
  lastSession_ = std::max(floor, lastSession_ + 1);
  ++revision_;
  return lastSession_;
}

// Cancels the account's resting orders and returns how many there were; an unknown account gives
// 0.
int Engine::CancelAll(const std::string& key) {
  AccountState* a = Account(key);
  if (!a) return 0;
  int n = 0;
  for (int i : std::vector<int>(a->orders)) {
    OrderEntry& o = orders_[size_t(i)];
    if (!o.resting) continue;
    // Set before the cancel, because CancelOrder publishes the record.
    o.rec.OrderSource = THOST_FTDC_OSRC_Administrator;
    CancelOrder(o, "admin", "已撤单");
    ++n;
  }
  return n;
}

// ---------------------------------------------------------------------------
// Exercise orders.

Replies Engine::ExecInsert(const SessionCtx& s, const CThostFtdcInputExecOrderField& in, int requestId) {
  AccountState& a = *Account(s.account);
  // As for orders, a refusal goes into the account's flow and back as the reply, and has to happen
  // before anything is stored.
  auto refuse = [&](const ErrorText& e) {
    CThostFtdcRspInfoField info = InfoOf(e);
    Publish(a, ctpwire::kErrRtnExecOrderInsert, &in, sizeof in, &info);
    return Replies{ErrorReply(info, Bytes(in))};
  };
  if (FieldText(in.BrokerID) != s.broker || FieldText(in.InvestorID) != s.investor) return refuse(kErrNoPrivilege);
  const InstrumentState* st = market_.Find(FieldText(in.InstrumentID));
  if (!st) return refuse(kErrInstrumentNotFound);
  if (!st->inst->IsOption()) return refuse(kErrBadField);
  if (in.Volume <= 0 || (in.ActionType != THOST_FTDC_ACTP_Exec && in.ActionType != THOST_FTDC_ACTP_Abandon))
    return refuse(kErrBadField);
  // Each value other than short counts as the long side.
  const char side = in.PosiDirection == THOST_FTDC_PD_Short ? THOST_FTDC_PD_Short : THOST_FTDC_PD_Long;
  auto pos = a.positions.find({st->index, side});
  // No lots are frozen for an exercise order; instead the live ones are added up each time. With 5
  // lots held and 3 declared, another 3 are refused because only 2 are left.
  int held = pos == a.positions.end() ? 0 : pos->second.Total();
  int pending = 0;
  for (int i : a.execOrders) {
    const ExecEntry& e = execOrders_[size_t(i)];
    if (e.live && FieldText(e.rec.InstrumentID) == st->inst->code) pending += e.rec.Volume;
  }
  if (held - pending < in.Volume) return refuse(kErrOverClose);
  const std::string ref = Text(FieldText(in.ExecOrderRef));
  // References are compared within this account's exercise orders only; orderRefs_ is for ordinary
  // orders, so the same text may be used once in each.
  for (int i : a.execOrders) {
    const CThostFtdcExecOrderField& r = execOrders_[size_t(i)].rec;
    if (!ref.empty() && r.FrontID == s.frontId && r.SessionID == s.sessionId && Text(FieldText(r.ExecOrderRef)) == ref)
      return refuse(kErrDuplicateOrderRef);
  }
  ExecEntry e;
  e.account = a.key;
  CThostFtdcExecOrderField& r = e.rec;
  r = Zero<CThostFtdcExecOrderField>();
  SetField(r.BrokerID, s.broker);
  SetField(r.InvestorID, s.investor);
  SetField(r.InstrumentID, st->inst->code);
  SetField(r.ExecOrderRef, ref.empty() ? Format("%12d", ++localId_) : ref);
  SetField(r.UserID, s.user);
  r.Volume = in.Volume;
  r.RequestID = requestId;
  r.OffsetFlag = in.OffsetFlag;
  r.HedgeFlag = in.HedgeFlag;
  r.ActionType = in.ActionType;
  r.PosiDirection = in.PosiDirection;
  r.ReservePositionFlag = in.ReservePositionFlag;
  r.CloseFlag = in.CloseFlag;
  SetField(r.ExecOrderLocalID, Format("%12d", ++localId_));
  SetField(r.ExchangeID, st->inst->exchange);
  SetField(r.ParticipantID, s.broker);
  SetField(r.ClientID, s.investor);
  SetField(r.ExchangeInstID, st->inst->code);
  SetField(r.TraderID, s.broker + "01");
  r.InstallID = 1;
  r.OrderSubmitStatus = THOST_FTDC_OSS_InsertSubmitted;
  r.NotifySequence = 0;
  SetField(r.TradingDay, Day(tradingDay_));
  r.SettlementID = 1;
  SetField(r.InsertDate, Day(clock_.Now().date));
  SetField(r.InsertTime, Now());
  r.ExecResult = THOST_FTDC_OER_Unknown;
  SetField(r.ClearingPartID, s.broker);
  r.SequenceNo = int(++sequence_);
  r.FrontID = s.frontId;
  r.SessionID = s.sessionId;
  SetField(r.UserProductInfo, s.productInfo);
  SetField(r.StatusMsg, "执行宣告已提交");
  r.BrokerExecOrderSeq = ++brokerSeq_[s.broker];
  SetField(r.CurrencyID, "CNY");
  int index = int(execOrders_.size());
  execOrders_.push_back(e);
  a.execOrders.push_back(index);
  // Taken after push_back, which may move the entries. The local r is a reference to the copy that
  // was pushed and no longer counts.
  CThostFtdcExecOrderField& live = execOrders_[size_t(index)].rec;
  Publish(a, ctpwire::kRtnExecOrder, &live, sizeof live);
  // The exchange takes it; it waits for the exercise day.
  live.OrderSubmitStatus = THOST_FTDC_OSS_Accepted;
  // The stored entry goes from submitted to accepted at once, and both states are published, with
  // NotifySequence 0 and then 1.
  live.ExecResult = THOST_FTDC_OER_NoExec;
  live.NotifySequence = 1;
  SetField(live.ExecOrderSysID, NextOrderSysId(st->inst->exchange));
  SetField(live.StatusMsg, "执行宣告已接受");
  Publish(a, ctpwire::kRtnExecOrder, &live, sizeof live);
  return Done();
}

Replies Engine::ExecAction(const SessionCtx& s, const CThostFtdcInputExecOrderActionField& in) {
  AccountState& a = *Account(s.account);
  auto refuse = [&](const ErrorText& e) {
    CThostFtdcRspInfoField info = InfoOf(e);
    auto rec = Zero<CThostFtdcExecOrderActionField>();
    SetField(rec.BrokerID, FieldText(in.BrokerID));
    SetField(rec.InvestorID, FieldText(in.InvestorID));
    rec.ExecOrderActionRef = in.ExecOrderActionRef;
    SetField(rec.ExecOrderRef, FieldText(in.ExecOrderRef));
    rec.RequestID = in.RequestID;
    rec.FrontID = in.FrontID;
    rec.SessionID = in.SessionID;
    SetField(rec.ExchangeID, FieldText(in.ExchangeID));
    SetField(rec.ExecOrderSysID, FieldText(in.ExecOrderSysID));
    rec.ActionFlag = in.ActionFlag;
    SetField(rec.ActionDate, Day(clock_.Now().date));
    SetField(rec.ActionTime, Now());
    rec.OrderActionStatus = THOST_FTDC_OAS_Rejected;
    SetField(rec.UserID, s.user);
    SetField(rec.StatusMsg, CutGb(e.text, sizeof rec.StatusMsg - 1));
    SetField(rec.InstrumentID, FieldText(in.InstrumentID));
    Publish(a, ctpwire::kErrRtnExecOrderAction, &rec, sizeof rec, &info);
    return Replies{ErrorReply(info, Bytes(in))};
  };
  if (FieldText(in.BrokerID) != s.broker || FieldText(in.InvestorID) != s.investor) return refuse(kErrNoPrivilege);
  if (in.ActionFlag != THOST_FTDC_AF_Delete) return refuse(kErrUnsupported);
  const std::string ref = Text(FieldText(in.ExecOrderRef));
  const std::string sysId = Text(FieldText(in.ExecOrderSysID));
  // Found by front, session and reference or by system id, as for orders. The first match decides,
  // so a declaration that has been cancelled already gives the status error.
  for (int i : a.execOrders) {
    ExecEntry& e = execOrders_[size_t(i)];
    bool byRef = !ref.empty() && e.rec.FrontID == in.FrontID && e.rec.SessionID == in.SessionID &&
                 Text(FieldText(e.rec.ExecOrderRef)) == ref;
    bool bySys = !sysId.empty() && Text(FieldText(e.rec.ExecOrderSysID)) == sysId;
    if (!byRef && !bySys) continue;
    if (!e.live) return refuse(kErrUnsuitableStatus);
    // Takes the declaration out of the pending sum in ExecInsert, so its lots can be declared
    // again.
    e.live = false;
    e.rec.OrderSubmitStatus = THOST_FTDC_OSS_Accepted;
    e.rec.ExecResult = THOST_FTDC_OER_Canceled;
    e.rec.NotifySequence = 2;
    SetField(e.rec.CancelTime, Now());
    SetField(e.rec.ActiveUserID, s.user);
    SetField(e.rec.StatusMsg, "执行宣告已撤销");
    Publish(a, ctpwire::kRtnExecOrder, &e.rec, sizeof e.rec);
    return Done();
  }
  return refuse(kErrOrderNotFound);
}

// ---------------------------------------------------------------------------
// Funds, positions and settlement.

Replies Engine::QueryAccount(const AccountState& a) const {
  // Computed at the moment of the query from positions and current prices; nothing is cached, so
  // the figures agree with the check an order would meet.
  Funds f = ComputeFunds(a);
  auto rec = Zero<CThostFtdcTradingAccountField>();
  SetField(rec.BrokerID, a.cfg->broker);
  SetField(rec.AccountID, a.cfg->investor);
  rec.PreBalance = a.preBalance;
  rec.Deposit = a.deposit;
  rec.Withdraw = a.withdraw;
  rec.FrozenMargin = a.frozenMargin;
  rec.FrozenCommission = a.frozenCommission;
  rec.FrozenCash = a.frozenCash;
  rec.CashIn = a.cashIn;
  rec.CurrMargin = f.currMargin;
  rec.ExchangeMargin = f.currMargin;
  rec.Commission = a.commission;
  rec.CloseProfit = a.closeProfit;
  rec.PositionProfit = f.positionProfit;
  rec.Balance = f.balance;
  rec.Available = f.available;
  rec.WithdrawQuota = f.withdrawQuota;
  SetField(rec.TradingDay, Day(tradingDay_));
  rec.SettlementID = 1;
  SetField(rec.CurrencyID, "CNY");
  return List(std::vector<CThostFtdcTradingAccountField>{rec});
}

Replies Engine::QueryPositions(const AccountState& a, std::string_view instrument) const {
  std::vector<CThostFtdcInvestorPositionField> out;
  for (const auto& [key, p] : a.positions) {
    const InstrumentState& st = market_.states()[size_t(p.inst)];
    if (!instrument.empty() && instrument != st.inst->code) continue;
    const double mult = st.inst->multiplier;
    const double sign = p.direction == THOST_FTDC_PD_Long ? 1 : -1;
    const bool boughtOption = st.inst->IsOption() && p.direction == THOST_FTDC_PD_Long;
    const double ratio = boughtOption ? 0 : MarginRatio(p.inst, p.direction);  // a bought option takes no margin
    const bool split = IsShanghai(st.inst->exchange);
    // One record, or for Shanghai one for today's and one for the older position.
    for (int part = 0; part < (split ? 2 : 1); ++part) {
      // Both flags are false for the other exchanges, and the filter below then lets each lot
      // through into the single record.
      const bool todayPart = split && part == 0;
      const bool ydPart = split && part == 1;
      auto rec = Zero<CThostFtdcInvestorPositionField>();
      SetField(rec.InstrumentID, st.inst->code);
      SetField(rec.BrokerID, a.cfg->broker);
      SetField(rec.InvestorID, a.cfg->investor);
      rec.PosiDirection = p.direction;
      rec.HedgeFlag = THOST_FTDC_HF_Speculation;
      rec.PositionDate = ydPart ? THOST_FTDC_PSD_History : THOST_FTDC_PSD_Today;
      int frozen = 0;
      for (const Lot& l : p.lots) {
        if ((todayPart && !l.today) || (ydPart && l.today)) continue;
        const double basis = l.today ? l.openPrice : st.preSettle;
        rec.Position += l.volume;
        if (l.today) rec.TodayPosition += l.volume;
        // PositionCost starts older lots at the previous settlement price, OpenCost at the price
        // they were opened at. For a lot opened today the two are equal.
        rec.PositionCost += basis * l.volume * mult;
        rec.OpenCost += l.openPrice * l.volume * mult;
        rec.UseMargin += LotMargin(p, l);
        rec.PositionProfit += (Mark(p.inst) - basis) * l.volume * mult * sign;
      }
      frozen = todayPart ? p.frozenToday : ydPart ? p.frozenYd : p.frozenToday + p.frozenYd;
      // A long position is held back by sell orders, so its frozen lots are reported on the short
      // side, and the reverse.
      if (p.direction == THOST_FTDC_PD_Long)
        rec.ShortFrozen = frozen;
      else
        rec.LongFrozen = frozen;
      // The volume at the start of the day, which closes do not reduce; Position gives what is
      // left of it.
      rec.YdPosition = todayPart ? 0 : p.ydStart;
      // Opens are told with today's part, closes with the older part (with one record,
      // both are in it).
      if (!split || todayPart) {
        rec.OpenVolume = p.openVolume;
        rec.OpenAmount = p.openAmount;
        rec.Commission = p.commission;
      }
      if (!split || ydPart) {
        rec.CloseVolume = p.closeVolume;
        rec.CloseAmount = p.closeAmount;
        rec.CloseProfit = rec.CloseProfitByDate = p.closeProfitByDate;
        rec.CloseProfitByTrade = p.closeProfitByTrade;
      }
      rec.ExchangeMargin = rec.UseMargin;
      rec.PreSettlementPrice = st.preSettle;
      rec.SettlementPrice = Mark(p.inst);
      SetField(rec.TradingDay, Day(tradingDay_));
      rec.SettlementID = 1;
      rec.MarginRateByMoney = ratio;
      // A position closed during the day is still reported, so that its volumes and profit can be
      // seen. Shanghai with 3 older lots, all closed, gives a history record with Position 0 and
      // CloseVolume 3.
      bool activity = rec.Position > 0 || (ydPart && p.ydStart > 0) || (todayPart && p.openVolume > 0) ||
                      (!split && (p.openVolume > 0 || p.closeVolume > 0 || p.ydStart > 0));
      if (activity) out.push_back(rec);
    }
  }
  return List(out);
}

Replies Engine::QueryPositionDetails(const AccountState& a, std::string_view instrument) const {
  std::vector<CThostFtdcInvestorPositionDetailField> out;
  for (const auto& [key, p] : a.positions) {
    const InstrumentState& st = market_.states()[size_t(p.inst)];
    if (!instrument.empty() && instrument != st.inst->code) continue;
    const double mult = st.inst->multiplier;
    const double sign = p.direction == THOST_FTDC_PD_Long ? 1 : -1;
    const bool boughtOption = st.inst->IsOption() && p.direction == THOST_FTDC_PD_Long;
    const double ratio = boughtOption ? 0 : MarginRatio(p.inst, p.direction);  // a bought option takes no margin
    // One record for each lot, so opens at different prices stay apart. Closed lots have been
    // erased, so none has a volume of 0.
    for (const Lot& l : p.lots) {
      auto rec = Zero<CThostFtdcInvestorPositionDetailField>();
      SetField(rec.InstrumentID, st.inst->code);
      SetField(rec.BrokerID, a.cfg->broker);
      SetField(rec.InvestorID, a.cfg->investor);
      rec.HedgeFlag = THOST_FTDC_HF_Speculation;
      rec.Direction = p.direction == THOST_FTDC_PD_Long ? THOST_FTDC_D_Buy : THOST_FTDC_D_Sell;
      SetField(rec.OpenDate, Day(l.openDate));
      SetField(rec.TradeID, l.tradeId);
      rec.Volume = l.volume;
      rec.OpenPrice = l.openPrice;
      SetField(rec.TradingDay, Day(tradingDay_));
      rec.SettlementID = 1;
      rec.TradeType = THOST_FTDC_TRDT_Common;
      SetField(rec.ExchangeID, st.inst->exchange);
      const double basis = l.today ? l.openPrice : st.preSettle;
      // By date starts from the day's basis, by trade from the opening price; they differ only for
      // lots held over a settlement.
      rec.PositionProfitByDate = (Mark(p.inst) - basis) * l.volume * mult * sign;
      rec.PositionProfitByTrade = (Mark(p.inst) - l.openPrice) * l.volume * mult * sign;
      rec.Margin = rec.ExchMargin = LotMargin(p, l);
      rec.MarginRateByMoney = ratio;
      rec.LastSettlementPrice = st.preSettle;
      rec.SettlementPrice = Mark(p.inst);
      out.push_back(rec);
    }
  }
  return List(out);
}

Replies Engine::QueryInstruments(const CThostFtdcQryInstrumentField& q) const {
  std::vector<CThostFtdcInstrumentField> out;
  std::string_view id = FieldText(q.InstrumentID), ex = FieldText(q.ExchangeID), product = FieldText(q.ProductID);
  for (const InstrumentState& st : market_.states()) {
    const instruments::Instrument& i = *st.inst;
    // Empty filters accept everything, and those that are given must all match.
    if (!id.empty() && id != i.code) continue;
    if (!ex.empty() && ex != i.exchange) continue;
    if (!product.empty() && product != i.product) continue;
    auto rec = Zero<CThostFtdcInstrumentField>();
    SetField(rec.InstrumentID, i.code);
    SetField(rec.ExchangeID, i.exchange);
    SetField(rec.InstrumentName, CutGb(ToGb(i.name), sizeof rec.InstrumentName - 1));
    SetField(rec.ExchangeInstID, i.code);
    SetField(rec.ProductID, i.product);
    rec.ProductClass = i.IsOption() ? THOST_FTDC_PC_Options
                                    : i.kind == instruments::Kind::Link ? THOST_FTDC_PC_Combination : THOST_FTDC_PC_Futures;
    rec.DeliveryYear = i.DeliveryYear();
    rec.DeliveryMonth = i.DeliveryMonth();
    rec.MaxMarketOrderVolume = i.maxMarketVolume;
    // A minimum of 0 goes with instruments that take no market orders, the same condition on which
    // ExchangeStage refuses them.
    rec.MinMarketOrderVolume = i.maxMarketVolume > 0 ? 1 : 0;
    rec.MaxLimitOrderVolume = i.maxLimitVolume;
    rec.MinLimitOrderVolume = 1;
    rec.VolumeMultiple = i.multiplier;
    rec.PriceTick = i.tick;
    // A date of 0 means none is known and is sent as empty text, not as "0".
    SetField(rec.CreateDate, i.openDate ? Day(i.openDate) : "");
    SetField(rec.OpenDate, i.openDate ? Day(i.openDate) : "");
    SetField(rec.ExpireDate, i.expireDate ? Day(i.expireDate) : "");
    SetField(rec.StartDelivDate, i.startDelivDate ? Day(i.startDelivDate) : "");
    SetField(rec.EndDelivDate, i.endDelivDate ? Day(i.endDelivDate) : "");
    rec.InstLifePhase = THOST_FTDC_IP_Started;
    // Link codes are listed but marked as not trading, in line with InsertOrder, which refuses
    // them.
    rec.IsTrading = st.link < 0 ? 1 : 0;
    rec.PositionType = THOST_FTDC_PT_Gross;
    // Tells the client whether today's and older lots are closed separately, so it has to agree
    // with the rule in InsertOrder.
    rec.PositionDateType = IsShanghai(i.exchange) ? THOST_FTDC_PDT_UseHistory : THOST_FTDC_PDT_NoUseHistory;
    rec.LongMarginRatio = MarginRatio(st.index, THOST_FTDC_PD_Long);
    rec.ShortMarginRatio = MarginRatio(st.index, THOST_FTDC_PD_Short);
    rec.MaxMarginSideAlgorithm = THOST_FTDC_MMSA_NO;
    SetField(rec.UnderlyingInstrID, i.underlying);
    rec.StrikePrice = i.strike;
    rec.OptionsType = i.kind == instruments::Kind::Call ? THOST_FTDC_CP_CallOptions
                      : i.kind == instruments::Kind::Put ? THOST_FTDC_CP_PutOptions : 0;
    rec.UnderlyingMultiple = i.IsOption() ? 1 : 0;
    rec.CombinationType = THOST_FTDC_COMBT_Future;
    out.push_back(rec);
  }
  return List(out);
}

Replies Engine::QuerySettlement(const AccountState& a, std::string_view day) const {
  std::vector<CThostFtdcSettlementInfoField> out;
  // Only the latest statement is kept. An empty day asks for that one, and another day gets an
  // empty answer.
  if (!day.empty() && day != a.statementDay) return List(out);
  // Pieces of at most 500 bytes, never splitting a character.
  std::string_view text = a.statement;
  int seq = 0;
  while (!text.empty()) {
    std::string piece = CutGb(text, 500);
    // If no whole character could be cut, one byte is taken as it is. Without this the text would
    // never shrink and the loop would not end.
    if (piece.empty()) piece = std::string(text.substr(0, 1));
    auto rec = Zero<CThostFtdcSettlementInfoField>();
    SetField(rec.TradingDay, a.statementDay);
    rec.SettlementID = 1;
    SetField(rec.BrokerID, a.cfg->broker);
    SetField(rec.InvestorID, a.cfg->investor);
    rec.SequenceNo = ++seq;
    // No zero is written after the piece; the record was zeroed, so Content ends properly as long
    // as the field is longer than 500 bytes.
    std::memcpy(rec.Content, piece.data(), piece.size());
    out.push_back(rec);
    text.remove_prefix(piece.size());
  }
  return List(out);
}

// Writes the day's account as plain text from the current books. Roll therefore has to call it
// before it clears the trades and sums.
std::string Engine::Statement(const AccountState& a, int day) const {
  Funds f = ComputeFunds(a);
  std::string s;
  s += "                              结算单\n";
  s += Format("交易日期: %d    经纪公司: %s    投资者: %s  ", day, a.cfg->broker.c_str(), a.cfg->investor.c_str());
  // QuerySettlement cuts the text by GB characters, so the name is converted before it is added.
  s += ToGb(a.cfg->name) + "\n";
  s += "------------------------------------------------------------\n";
  s += "上日结存: " + Money(a.preBalance) + "    当日结存: " + Money(f.balance) + "\n";
  s += "出入金:   " + Money(a.deposit - a.withdraw) + "    平仓盈亏: " + Money(a.closeProfit) + "\n";
  s += "权利金收支: " + Money(a.cashIn) + "\n";
  s += "持仓盈亏: " + Money(f.positionProfit) + "    手续费:   " + Money(a.commission) + "\n";
  s += "保证金占用: " + Money(f.currMargin) + "    可用资金: " + Money(f.available) + "\n";
  s += "------------------------------------------------------------\n";
  s += "成交记录\n";
  if (a.trades.empty()) s += "  (无)\n";
  for (const CThostFtdcTradeField& t : a.trades) {
    s += Format("  %-12s %s %s %12.4f %6d  %s\n", t.InstrumentID, t.Direction == THOST_FTDC_D_Buy ? "买" : "卖",
                t.OffsetFlag == THOST_FTDC_OF_Open ? "开" : "平", t.Price, t.Volume, t.TradeTime);
  }
  s += "持仓汇总\n";
  bool any = false;
  for (const auto& [key, p] : a.positions) {
    // Positions closed during the day are still in the map with no lots and are left out here.
    if (p.Total() == 0) continue;
    any = true;
    const InstrumentState& st = market_.states()[size_t(p.inst)];
    s += Format("  %-12s %s %6d  结算价 %.4f\n", st.inst->code.c_str(),
                p.direction == THOST_FTDC_PD_Long ? "买持" : "卖持", p.Total(), Mark(p.inst));
  }
  if (!any) s += "  (无)\n";
  return s;
}

// ---------------------------------------------------------------------------
// Passwords and transfers.

Replies Engine::PasswordUpdate(const SessionCtx& s, const CThostFtdcUserPasswordUpdateField& in) {
  if (FieldText(in.BrokerID) != s.broker || FieldText(in.UserID) != s.user) return Error(kErrNoPrivilege, in);
  const UserConfig* u = book_.User(s.broker, s.user);
  // A user missing from the account book gets the same answer as a wrong old password.
  if (!u || !VerifySecret(u->passwordHash, FieldText(in.OldPassword))) return Error(kErrOldPasswordMismatch, in);
  std::string_view next = FieldText(in.NewPassword);
  // The new password needs at least 6 bytes and must differ from the old one; both are checked
  // before anything is stored.
  if (next.size() < 6 || next == FieldText(in.OldPassword)) return Error(kErrNewPassword, in);
  book_.SetSecret(s.broker, s.user, "password", next);
  if (u->passwordState) book_.SetPasswordState(s.broker, s.user, 0);
  auto echo = in;
  // The successful reply returns the request with both passwords blanked.
  std::memset(echo.OldPassword, 0, sizeof echo.OldPassword);
  std::memset(echo.NewPassword, 0, sizeof echo.NewPassword);
  return One(echo);
}

Replies Engine::AccountPasswordUpdate(const SessionCtx& s, const CThostFtdcTradingAccountPasswordUpdateField& in) {
  if (FieldText(in.BrokerID) != s.broker || FieldText(in.AccountID) != s.investor) return Error(kErrNoPrivilege, in);
  const UserConfig* u = book_.User(s.broker, s.user);
  // This password is separate from the login password: it is the one Transfer and BankQuery ask
  // for.
  if (!u || !VerifySecret(u->fundPasswordHash, FieldText(in.OldPassword))) return Error(kErrOldPasswordMismatch, in);
  std::string_view next = FieldText(in.NewPassword);
  if (next.size() < 6 || next == FieldText(in.OldPassword)) return Error(kErrNewPassword, in);
  book_.SetSecret(s.broker, s.user, "fund_password", next);
  auto echo = in;
  std::memset(echo.OldPassword, 0, sizeof echo.OldPassword);
  std::memset(echo.NewPassword, 0, sizeof echo.NewPassword);
  return One(echo);
}

// Moves money between a linked bank account and the trading account. Problems with the request go
// through refuse; a lack of money is the bank's answer and goes out in the normal notice with an
// error id.
Replies Engine::Transfer(const SessionCtx& s, uint8_t kind, const CThostFtdcReqTransferField& in) {
  AccountState& a = *Account(s.account);
  const bool toFuture = kind == ctpwire::kReqFromBankToFutureByFuture;
  const uint8_t errNotice = toFuture ? ctpwire::kErrRtnBankToFutureByFuture : ctpwire::kErrRtnFutureToBankByFuture;
  auto echo = in;
  // Cleared before the copy is used in a notice or reply, and the bank's notice below starts from
  // this copy too.
  std::memset(echo.Password, 0, sizeof echo.Password);
  std::memset(echo.BankPassWord, 0, sizeof echo.BankPassWord);
  auto refuse = [&](const ErrorText& e) {
    CThostFtdcRspInfoField info = InfoOf(e);
    Publish(a, errNotice, &echo, sizeof echo, &info);
    return Replies{ErrorReply(info, Bytes(echo))};
  };
  if (FieldText(in.BrokerID) != s.broker || FieldText(in.AccountID) != s.investor) return refuse(kErrNoPrivilege);
  BankLink* bank = nullptr;
  for (BankLink& b : a.banks)
    if (b.bankId == FieldText(in.BankID)) bank = &b;
  if (!bank) return refuse(kErrBankNotRegistered);
  if (!VerifySecret(a.cfg->fundPasswordHash, FieldText(in.Password))) return refuse(kErrFundPassword);
  // The bank's own password is asked for only when money leaves the bank, and only if the link has
  // one.
  if (toFuture && !bank->passwordHash.empty() && !VerifySecret(bank->passwordHash, FieldText(in.BankPassWord)))
    return refuse(kErrBankPassword);
  const double amount = in.TradeAmount;
  // isfinite is needed because NaN would pass both comparisons.
  if (!std::isfinite(amount) || amount <= 0 || amount > 1e12) return refuse(kErrBadAmount);

  // The bank's answer is a notice; a refusal by the bank carries its error in the notice.
  auto rsp = Zero<CThostFtdcRspTransferField>();
  // Copies the part the two records have in common. It works only while their fields are laid out
  // alike up to LongCustomerName.
  std::memcpy(&rsp, &echo, offsetof(CThostFtdcReqTransferField, LongCustomerName));
  const DateTime now = clock_.Now();
  SetField(rsp.TradeCode, toFuture ? "202001" : "202002");
  SetField(rsp.BankBranchID, bank->branch);
  SetField(rsp.BankAccount, bank->account);
  SetField(rsp.TradeDate, Day(now.date));
  SetField(rsp.TradeTime, Now());
  SetField(rsp.TradingDay, Day(tradingDay_));
  // The first transfer of the day with sequence_ at 123 gets 1 + 123 * 10 = 1231. sequence_ also
  // counts orders and trades, so the numbers have gaps.
  rsp.PlateSerial = int(a.transfers.size()) + 1 + int(++sequence_ % 100000) * 10;
  SetField(rsp.BankSerial, Format("%d", rsp.PlateSerial));
  rsp.FutureSerial = rsp.PlateSerial;
  SetField(rsp.CurrencyID, "CNY");
  rsp.TransferStatus = THOST_FTDC_TRFS_Normal;
  Funds f = ComputeFunds(a);
  const ErrorText* bankError = nullptr;
  if (toFuture && amount > bank->balance + 1e-9) bankError = &kErrBankInsufficient;
  // A withdrawal is limited by the quota and not by the available money, so open profit cannot be
  // taken out.
  if (!toFuture && amount > f.withdrawQuota + 1e-9) bankError = &kErrWithdrawQuota;
  if (bankError) {
    rsp.ErrorID = bankError->id;
    SetField(rsp.ErrorMsg, CutGb(bankError->text, sizeof rsp.ErrorMsg - 1));
  } else {
    if (toFuture) {
      // Both sides change together. The bank's balance lives in the account state and not in the
      // configuration, and deposit and withdraw enter the balance through ComputeFunds until Roll
      // folds them into preBalance.
      bank->balance -= amount;
      a.deposit += amount;
    } else {
      bank->balance += amount;
      a.withdraw += amount;
    }
    auto serial = Zero<CThostFtdcTransferSerialField>();
    serial.PlateSerial = rsp.PlateSerial;
    SetField(serial.TradeDate, Day(now.date));
    SetField(serial.TradingDay, Day(tradingDay_));
    SetField(serial.TradeTime, Now());
    SetField(serial.TradeCode, FieldText(rsp.TradeCode));
    serial.SessionID = in.SessionID;
    SetField(serial.BankID, bank->bankId);
    SetField(serial.BankBranchID, bank->branch);
    serial.BankAccType = THOST_FTDC_BAT_SavingCard;
    SetField(serial.BankAccount, bank->account);
    SetField(serial.BankSerial, FieldText(rsp.BankSerial));
    SetField(serial.BrokerID, s.broker);
    serial.FutureAccType = THOST_FTDC_FAT_BankBook;
    SetField(serial.AccountID, s.investor);
    SetField(serial.InvestorID, s.investor);
    serial.FutureSerial = rsp.FutureSerial;
    serial.IdCardType = THOST_FTDC_ICT_IDCard;
    SetField(serial.CurrencyID, "CNY");
    serial.TradeAmount = amount;
    serial.AvailabilityFlag = THOST_FTDC_AVAF_Valid;
    // Reached only when money has moved, so a transfer the bank refused leaves a notice but no
    // entry for the serial query.
    a.transfers.push_back(serial);
  }
  Publish(a, toFuture ? ctpwire::kRtnFromBankToFutureByFuture : ctpwire::kRtnFromFutureToBankByFuture, &rsp,
          sizeof rsp);
  return Done();
}

Replies Engine::BankQuery(const SessionCtx& s, const CThostFtdcReqQueryAccountField& in) {
  AccountState& a = *Account(s.account);
  auto echo = in;
  std::memset(echo.Password, 0, sizeof echo.Password);
  std::memset(echo.BankPassWord, 0, sizeof echo.BankPassWord);
  auto refuse = [&](const ErrorText& e) {
    CThostFtdcRspInfoField info = InfoOf(e);
    Publish(a, ctpwire::kErrRtnQueryBankBalanceByFuture, &echo, sizeof echo, &info);
    return Replies{ErrorReply(info, Bytes(echo))};
  };
  if (FieldText(in.BrokerID) != s.broker || FieldText(in.AccountID) != s.investor) return refuse(kErrNoPrivilege);
  BankLink* bank = nullptr;
  for (BankLink& b : a.banks)
    if (b.bankId == FieldText(in.BankID)) bank = &b;
  if (!bank) return refuse(kErrBankNotRegistered);
  if (!VerifySecret(a.cfg->fundPasswordHash, FieldText(in.Password))) return refuse(kErrFundPassword);
  // Asked for whenever the link has one, while Transfer asks only for the direction out of the
  // bank.
  if (!bank->passwordHash.empty() && !VerifySecret(bank->passwordHash, FieldText(in.BankPassWord)))
    return refuse(kErrBankPassword);
  auto rec = Zero<CThostFtdcNotifyQueryAccountField>();
  // The same partial copy as in Transfer, with the same need for matching layouts; the passwords
  // have been cleared from echo by now.
  std::memcpy(&rec, &echo, offsetof(CThostFtdcReqQueryAccountField, LongCustomerName));
  SetField(rec.TradeCode, "204002");
  SetField(rec.BankAccount, bank->account);
  SetField(rec.TradeDate, Day(clock_.Now().date));
  SetField(rec.TradeTime, Now());
  SetField(rec.TradingDay, Day(tradingDay_));
  SetField(rec.CurrencyID, "CNY");
  rec.BankUseAmount = bank->balance;
  // Nothing is ever held back at the bank, so the usable and the withdrawable amount are both the
  // full balance.
  rec.BankFetchAmount = bank->balance;
  Publish(a, ctpwire::kRtnQueryBankBalanceByFuture, &rec, sizeof rec);
  return Done();
}

}  // namespace ctpsim
