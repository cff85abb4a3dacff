/*
 * Keeps one state per instrument and moves it through the trading day by seeded draws, replay
 * rows, a copied contract or an option model. The constructor resolves references between
 * instruments, StartDay resets the day, and Step then makes the snapshots, whose levels come from
 * FillLevels unless they are copied or replayed. MoveTo and ApplyTrade change the same states
 * between steps, and Snapshot turns a state into the API's record without altering it. Settle
 * reads the day's last prices, so it has to run before the next StartDay, which clears them.
 */
#include "cx_market.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "cx_text.h"
#include "optionmodel.h"

namespace ctpsim {

namespace {

// splitmix64: the same sequence on every machine.
uint64_t Next(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
// Takes the top 53 bits, as many as a double holds exactly, so the result is at least 0 and always
// below 1.
double Uniform(uint64_t& s) { return double(Next(s) >> 11) * (1.0 / 9007199254740992.0); }
// Both ends are included, and hi must not be below lo: hi = lo - 1 would divide by zero.
long long Range(uint64_t& s, long long lo, long long hi) { return lo + (long long)(Next(s) % uint64_t(hi - lo + 1)); }

// The API's mark for a price that does not exist; 0 would read as a real price.
constexpr double kNone = DBL_MAX;

// Cuts the text to N - 1 bytes and zeroes the rest, so the field is always terminated.
template <size_t N>
void Put(char (&field)[N], std::string_view text) {
  size_t n = text.size() < N - 1 ? text.size() : N - 1;
  std::memcpy(field, text.data(), n);
  std::memset(field + n, 0, N - n);
}

}  // namespace

// The fewest decimals that write the tick exactly: 5 gives 0, 0.2 gives 1, 0.05 gives 2. The
// tolerance absorbs binary rounding.
int TickDecimals(double tick) {
  for (int d = 0; d <= 6; ++d) {
    double scaled = tick * std::pow(10.0, d);
    if (std::fabs(scaled - std::round(scaled)) < 1e-6) return d;
  }
  return 6;
}

// Rounds twice: to a whole number of ticks, then to the tick's decimals, which removes the noise
// of the multiplication. With tick 0.05, 3.14 is 62.8 ticks, so 63, so 3.15.
double RoundToTick(double price, double tick) {
  if (tick <= 0) return price;
  double n = std::round(price / tick);
  int d = TickDecimals(tick);
  double p = std::pow(10.0, d);
  return std::round(n * tick * p) / p;
}

bool OnTick(double price, double tick) {
  if (tick <= 0) return true;
  double n = price / tick;
  return std::fabs(n - std::round(n)) < 1e-6;
}

// Hashes the code byte by byte and the day as one value. Any change here changes every walk and
// every opening figure drawn from it.
uint64_t SeedOf(uint64_t seed, std::string_view code, int day) {
  uint64_t h = 1469598103934665603ull ^ seed;
  for (char c : code) h = (h ^ uint8_t(c)) * 1099511628211ull;
  h = (h ^ uint64_t(day)) * 1099511628211ull;
  return h;
}

// The states keep pointers into the set, so the set must outlive the model.
MarketModel::MarketModel(const instruments::InstrumentSet& set, uint64_t seed) : set_(set), seed_(seed) {
  states_.reserve(set.instruments.size());
  for (const instruments::Instrument& inst : set.instruments) {
    InstrumentState s;
    s.inst = &inst;
    s.index = int(states_.size());
    s.exchangeGb = inst.exchange;
    s.tick = inst.tick > 0 ? inst.tick : 1;
    s.decimals = TickDecimals(s.tick);
    s.preSettle = inst.preSettle;
    s.preClose = inst.preSettle;
    s.upper = inst.upperLimit;
    s.lower = inst.lowerLimit;
    // emplace keeps the first entry when a code occurs twice.
    byCode_.emplace(inst.code, s.index);
    states_.push_back(std::move(s));
  }
  // A second pass, because an instrument may refer to one that stands later in the set. A
  // reference that is not found leaves the index at -1.
  for (InstrumentState& s : states_)
    if (s.inst->kind == instruments::Kind::Link) {
      auto it = byCode_.find(s.inst->underlying);
      if (it != byCode_.end()) s.link = it->second;
    } else if (const instruments::Instrument* f = optionmodel::Future(set, *s.inst)) {
      auto it = byCode_.find(f->code);
      if (it != byCode_.end()) {
        s.future = it->second;
        s.reference = f->preSettle;
      }
    }
}

double MarketModel::ModelPrice(const InstrumentState& s) const {
  if (s.future < 0) return 0;
  return optionmodel::Price(*s.inst, s.reference, states_[size_t(s.future)].last, tradingDay_);
}

InstrumentState* MarketModel::Find(std::string_view code) {
  auto it = byCode_.find(code);
  return it == byCode_.end() ? nullptr : &states_[size_t(it->second)];
}

const InstrumentState* MarketModel::Find(std::string_view code) const {
  auto it = byCode_.find(code);
  return it == byCode_.end() ? nullptr : &states_[size_t(it->second)];
}

void MarketModel::StartDay(int tradingDay) {
  tradingDay_ = tradingDay;
  for (InstrumentState& s : states_) {
    // Reseeding by day makes the walk independent of how many draws earlier days used.
    s.rng = SeedOf(seed_, s.inst->code, tradingDay);
    s.steps = 0;
    s.traded = false;
    s.last = s.preSettle;
    s.open = s.high = s.low = 0;
    s.volume = 0;
    s.turnover = 0;
    // Day 0 gives the same opening figure on every day, and the separate generator leaves the
    // walk's own draws untouched.
    uint64_t oiSeed = SeedOf(seed_, s.inst->code, 0);
    s.preOpenInterest = double(Range(oiSeed, 2000, 200000));
    s.openInterest = s.preOpenInterest;
    s.updated = DateTime{};
    if (s.future < 0) FillLevels(s);
  }
  // Options after their futures: limits from the future's. Before the first settlement
  // the book stands at the price for the future's previous settlement, and the previous
  // settlement is the instrument file's (that price when the file has none).
  for (InstrumentState& s : states_) {
    if (s.future < 0) continue;
    const InstrumentState& f = states_[size_t(s.future)];
    // Zero means that Settle has not run yet; afterwards the option opens at its own settlement,
    // set as last in the first loop.
    if (s.settlement == 0) {
      s.last = optionmodel::Price(*s.inst, s.reference, f.preSettle, tradingDay);
      if (!(s.inst->preSettle > 0)) s.preSettle = s.preClose = s.last;
    }
    optionmodel::Limits(*s.inst, s.reference, f.upper, f.lower, tradingDay, &s.upper, &s.lower);
    // Keeps at least one tick of room above the previous settlement, which the model's limit may
    // not reach.
    if (s.upper < s.preSettle + s.tick) s.upper = RoundToTick(s.preSettle + s.tick, s.tick);
    FillLevels(s);
  }
}

// Carries the limits over as ratios, taken before preSettle is overwritten. From 4000 with limits
// 4400 and 3600, a last price of 4100 gives 4510 and 3690. An instrument without a trade keeps its
// previous settlement.
void MarketModel::Settle() {
  for (InstrumentState& s : states_) {
    double settle = s.traded ? s.last : s.preSettle;
    s.settlement = settle;
    double upRatio = s.preSettle > 0 ? (s.upper - s.preSettle) / s.preSettle : 0.1;
    double downRatio = s.preSettle > 0 ? (s.preSettle - s.lower) / s.preSettle : 0.1;
    s.preClose = s.traded ? s.last : s.preSettle;
    s.preSettle = settle;
    s.upper = RoundToTick(settle * (1 + upRatio), s.tick);
    s.lower = std::max(s.tick, RoundToTick(settle * (1 - downRatio), s.tick));
  }
}

// Replaces all ten levels, including what orders had taken from them. With last 100, tick 1 and a
// draw of 1, bids run from 99 down to 95 and asks from 100 up to 104. At the upper limit with a
// draw of 0, the ask side is empty.
void MarketModel::FillLevels(InstrumentState& s) {
  // The spread is one tick, bid at or one tick under the last price; levels that would
  // pass a limit are empty.
  double bid1 = s.last - (Range(s.rng, 0, 1) ? s.tick : 0);
  if (bid1 < s.lower) bid1 = s.lower;
  double ask1 = bid1 + s.tick;
  for (int i = 0; i < 5; ++i) {
    double b = RoundToTick(bid1 - i * s.tick, s.tick);
    double a = RoundToTick(ask1 + i * s.tick, s.tick);
    // The small slack keeps a level that lies exactly on the limit despite binary rounding. An
    // empty level draws no volume.
    s.bid[i] = b >= s.lower - 1e-9 ? Level{b, int(Range(s.rng, 1, 40))} : Level{};
    s.ask[i] = a <= s.upper + 1e-9 ? Level{a, int(Range(s.rng, 1, 40))} : Level{};
  }
}

// Replay rows win over every other source. StartDay must have run, and a linked contract must be
// stepped before its link, or the link shows the previous snapshot.
void MarketModel::Step(InstrumentState& s, const DateTime& t) {
  s.updated = t;
  auto replay = replay_.find(s.index);
  if (replay != replay_.end() && !replay->second.empty()) {
    // Rows repeat: with three rows, the fifth snapshot (steps = 4) plays the second row. MoveTo
    // also raises steps and so skips a row.
    const ReplayRow& row = replay->second[size_t(s.steps % (long long)replay->second.size())];
    s.last = row.last;
    s.volume = row.volume;
    s.turnover = row.turnover;
    s.openInterest = row.openInterest;
    for (int i = 0; i < 5; ++i) {
      s.bid[i] = row.bid[i];
      s.ask[i] = row.ask[i];
    }
  } else if (s.link >= 0) {
    const InstrumentState& under = states_[size_t(s.link)];
    s.last = under.last;
    s.volume = under.volume;
    s.turnover = under.turnover;
    s.openInterest = under.openInterest;
    for (int i = 0; i < 5; ++i) {
      s.bid[i] = under.bid[i];
      s.ask[i] = under.ask[i];
    }
  } else if (s.future >= 0) {
    double price = ModelPrice(s);
    if (price > s.upper) price = s.upper;
    if (price < s.lower) price = s.lower;
    s.last = price;
    long long tickVolume = Range(s.rng, 0, 40);
    s.volume += tickVolume;
    s.turnover += double(tickVolume) * price * s.inst->multiplier;
    s.openInterest = std::max(0.0, s.openInterest + double(Range(s.rng, -8, 10)));
    FillLevels(s);
  } else {
    // Moves of -3..+3 ticks, drawn towards the reference price as the walk strays.
    double u = Uniform(s.rng);
    // Symmetric odds: 40% no move, 20% for one tick each way, 8% for two and 2% for three.
    int move = u < 0.40 ? 0 : u < 0.60 ? 1 : u < 0.80 ? -1 : u < 0.88 ? 2 : u < 0.96 ? -2 : u < 0.98 ? 3 : -3;
    double stray = s.preSettle > 0 ? (s.last - s.preSettle) / s.preSettle : 0;
    // At 2% above the reference an upward move is turned round with probability 0.4; the cap of
    // 0.9 is reached at 4.5%.
    if (stray > 0.01 && move > 0 && Uniform(s.rng) < std::min(0.9, stray * 20)) move = -move;
    if (stray < -0.01 && move < 0 && Uniform(s.rng) < std::min(0.9, -stray * 20)) move = -move;
    double price = RoundToTick(s.last + move * s.tick, s.tick);
    if (price > s.upper) price = s.upper;
    if (price < s.lower) price = s.lower;
    s.last = price;
    long long tickVolume = Range(s.rng, 0, 40);
    s.volume += tickVolume;
    s.turnover += double(tickVolume) * price * s.inst->multiplier;
    s.openInterest = std::max(0.0, s.openInterest + double(Range(s.rng, -8, 10)));
    FillLevels(s);
  }
  // The first snapshot sets all three, because a low left at 0 would survive every min below.
  if (!s.traded || s.open == 0) {
    s.open = s.high = s.low = s.last;
  }
  s.high = std::max(s.high, s.last);
  s.low = std::min(s.low, s.last);
  s.traded = true;
  ++s.steps;
}

// A walk goes on from the new price, while an option, a link or a replayed instrument takes its
// price from its own source again at the next Step.
void MarketModel::MoveTo(InstrumentState& s, double price, const DateTime& t) {
  s.updated = t;
  price = RoundToTick(price, s.tick);
  if (s.upper > 0 && price > s.upper) price = s.upper;
  if (price < s.lower) price = s.lower;
  s.last = price;
  // A last price is a trade: one lot, so that quote feeds take the move as a trade.
  s.volume += 1;
  s.turnover += price * s.inst->multiplier;
  FillLevels(s);
  if (!s.traded || s.open == 0) s.open = s.high = s.low = s.last;
  s.high = std::max(s.high, s.last);
  s.low = std::min(s.low, s.last);
  s.traded = true;
  ++s.steps;
}

// Leaves the levels, open interest and steps alone, and takes the price as given, without rounding
// or clamping.
void MarketModel::ApplyTrade(InstrumentState& s, double price, int volume) {
  s.last = price;
  s.volume += volume;
  s.turnover += price * volume * s.inst->multiplier;
  if (!s.traded) {
    s.open = s.high = s.low = price;
    s.traded = true;
  }
  s.high = std::max(s.high, price);
  s.low = std::min(s.low, price);
}

CThostFtdcDepthMarketDataField MarketModel::Snapshot(const InstrumentState& s) const {
  CThostFtdcDepthMarketDataField d;
  std::memset(&d, 0, sizeof d);
  Put(d.TradingDay, std::to_string(tradingDay_));
  Put(d.InstrumentID, s.inst->code);
  Put(d.ExchangeID, s.inst->exchange);
  Put(d.ExchangeInstID, s.inst->code);
  d.LastPrice = s.last;
  d.PreSettlementPrice = s.preSettle;
  d.PreClosePrice = s.preClose;
  d.PreOpenInterest = s.preOpenInterest;
  d.OpenPrice = s.traded ? s.open : kNone;
  d.HighestPrice = s.traded ? s.high : kNone;
  d.LowestPrice = s.traded ? s.low : kNone;
  // The API's field is an int, so the 64-bit count is capped before the cast.
  d.Volume = int(std::min<long long>(s.volume, 2000000000));
  d.Turnover = s.turnover;
  d.OpenInterest = s.openInterest;
  d.ClosePrice = kNone;
  d.SettlementPrice = kNone;
  d.UpperLimitPrice = s.upper;
  d.LowerLimitPrice = s.lower;
  d.PreDelta = 0;
  d.CurrDelta = kNone;
  const DateTime& t = s.updated;
  // The time is packed as HHMMSS: 93005 becomes 09:30:05.
  Put(d.UpdateTime, Format("%02d:%02d:%02d", t.time / 10000, t.time / 100 % 100, t.time % 100));
  d.UpdateMillisec = t.millis >= 500 ? 500 : 0;
  double* bidPrice[5] = {&d.BidPrice1, &d.BidPrice2, &d.BidPrice3, &d.BidPrice4, &d.BidPrice5};
  int* bidVolume[5] = {&d.BidVolume1, &d.BidVolume2, &d.BidVolume3, &d.BidVolume4, &d.BidVolume5};
  double* askPrice[5] = {&d.AskPrice1, &d.AskPrice2, &d.AskPrice3, &d.AskPrice4, &d.AskPrice5};
  int* askVolume[5] = {&d.AskVolume1, &d.AskVolume2, &d.AskVolume3, &d.AskVolume4, &d.AskVolume5};
  // A level whose volume is used up is shown like a missing one: no price and volume 0.
  for (int i = 0; i < 5; ++i) {
    *bidPrice[i] = s.bid[i].price > 0 && s.bid[i].volume > 0 ? s.bid[i].price : kNone;
    *bidVolume[i] = s.bid[i].price > 0 ? s.bid[i].volume : 0;
    *askPrice[i] = s.ask[i].price > 0 && s.ask[i].volume > 0 ? s.ask[i].price : kNone;
    *askVolume[i] = s.ask[i].price > 0 ? s.ask[i].volume : 0;
  }
  // Turnover over volume: a price times the multiplier, except at Zhengzhou.
  double average = s.volume > 0 ? s.turnover / double(s.volume) : 0;
  if (s.inst->exchange == "CZCE" && s.inst->multiplier > 0) average /= s.inst->multiplier;
  d.AveragePrice = average;
  // Before the first snapshot there is no date yet, so the trading day stands in.
  Put(d.ActionDay, std::to_string(t.date ? t.date : tradingDay_));
  return d;
}

// Rows are gathered aside and swapped in at the end, so a bad file leaves the earlier replay in
// place and a good one replaces it whole.
void MarketModel::LoadReplay(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path + ":0: cannot be read");
  std::string line;
  int lineNo = 0;
  std::map<int, std::vector<ReplayRow>> rows;
  while (std::getline(in, line)) {
    ++lineNo;
    std::string_view l = Trim(line);
    if (l.empty() || l[0] == '#') continue;
    std::vector<std::string_view> f;
    for (;;) {
      size_t c = l.find(',');
      f.push_back(Trim(l.substr(0, c)));
      if (c == std::string_view::npos) break;
      l.remove_prefix(c + 1);
    }
    // Always throws, so the code after a failed check can rely on it, as with s being non-null.
    auto fail = [&](const std::string& why) {
      throw std::runtime_error(path + ":" + std::to_string(lineNo) + ": " + why);
    };
    // Five leading fields plus four per level allow exactly 9, 13, 17, 21 or 25 fields.
    if (f.size() < 9 || (f.size() - 5) % 4 != 0 || f.size() > 25)
      fail("expected instrument,last,volume,turnover,open_interest and one to five bid/ask levels");
    const InstrumentState* s = Find(f[0]);
    if (!s) fail("unknown instrument '" + std::string(f[0]) + "'");
    ReplayRow row;
    long long volume = 0;
    if (!ParseDouble(f[1], &row.last) || row.last <= 0 || !ParseInt(f[2], 0, 2000000000, &volume) ||
        !ParseDouble(f[3], &row.turnover) || !ParseDouble(f[4], &row.openInterest))
      fail("bad number");
    row.volume = volume;
    for (size_t i = 0; 5 + i * 4 < f.size(); ++i) {
      long long bv = 0, av = 0;
      if (!ParseDouble(f[5 + i * 4], &row.bid[i].price) || !ParseInt(f[6 + i * 4], 0, 100000000, &bv) ||
          !ParseDouble(f[7 + i * 4], &row.ask[i].price) || !ParseInt(f[8 + i * 4], 0, 100000000, &av))
        fail("bad level " + std::to_string(i + 1));
      row.bid[i].volume = int(bv);
      row.ask[i].volume = int(av);
    }
    if (!OnTick(row.last, s->tick)) fail("last price not on the tick");
    rows[s->index].push_back(row);
  }
  replay_ = std::move(rows);
}

}  // namespace ctpsim
