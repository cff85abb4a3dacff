/*
 * Generates one quote per instrument when MarketData is constructed, then expands a quote into
 * daily bars, minute bars or ticks on request. Each expansion starts a new generator from Seed, so
 * the order of calls does not affect the results. Option rows are first generated like those of
 * other instruments, then their prices are replaced by optionmodel::Price applied to the future's
 * rows, while their volumes stay their own. A caller may pass a quote that is not one of the
 * stored ones; the fixture behind it is found by code. Date arithmetic runs on day numbers, and
 * Clock works apart from the market data.
 */
#include "market.h"

#include <sys/time.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <unordered_map>

#include "optionmodel.h"

namespace hostsim {

namespace {

// splitmix64: small, fast, and the same sequence on every machine.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Dropping 11 bits leaves 53, the precision of a double, and the factor is 1 / 2^53, so the
  // result is exact and stays below 1.
  double Uniform() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }  // [0, 1)
  // Sum of uniforms: close enough to a normal for fixtures, and free of libm differences.
  double Normal() {
    // Twelve uniforms have mean 6 and variance 1, so the result is centred on 0 with unit spread
    // and lies in [-6, 6). Each call uses twelve draws, so adding or removing a call shifts all
    // later values of the same generator.
    double s = 0;
    for (int i = 0; i < 12; ++i) s += Uniform();
    return s - 6.0;
  }
  // Both ends are included: Range(0, 1) gives 0 or 1. hi must not be below lo; hi == lo - 1 would
  // make the divisor zero. One draw is used whatever the bounds, so changed bounds leave later
  // draws in step.
  long long Range(long long lo, long long hi) { return lo + static_cast<long long>(Next() % uint64_t(hi - lo + 1)); }

 private:
  uint64_t state_;
};

// Days since 1970-01-01 of a civil date, and back.
long DaysFromCivil(int y, int m, int d) {
  // Years are counted from March so that the leap day comes last. 2024-02-29 belongs to year 2023
  // with month index 11, giving day (153 * 11 + 2) / 5 + 28 = 365, and 2024-03-01 is day 0 of the
  // next year.
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 400 years have 146097 days, and 719468 is the day number of 1970-01-01 counted from
  // 0000-03-01.
  return era * 146097 + doe - 719468;
}

int CivilFromDays(long z) {
  z += 719468;
  // Division truncates toward zero, so negative day numbers are shifted first to get the floor.
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long y = yoe + era * 400;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  const long d = doy - (153 * mp + 2) / 5 + 1;
  const long m = mp + (mp < 10 ? 3 : -9);
  // January and February go back to the following civil year, undoing the shift made in
  // DaysFromCivil.
  y += m <= 2;
  return int(y * 10000 + m * 100 + d);
}

long ToDays(int date) { return DaysFromCivil(date / 10000, date / 100 % 100, date % 100); }

// Minutes of the trading day over the sessions, in trading order (night first); each with
// its calendar date.
struct Minute {
  int date;
  int time;  // hhmm00
};

// The night session of a trading date is placed on the business day before it, so Monday's night
// session carries Friday's date. The end minute of a session is not included.
std::vector<Minute> TradingMinutes(const instruments::Instrument& inst, int tradingDate) {
  std::vector<Minute> out;
  const int nightDate = PreviousBusinessDay(tradingDate);
  for (const instruments::Session& s : inst.sessions) {
    const bool night = s.start >= 18 * 60;
    int m = s.start;
    int date = night ? nightDate : tradingDate;
    // Minutes run past 1440 for a session over midnight, which keeps the loop simple: 21:00 to
    // 02:30 is 1260 to 1590, and minute 1500 becomes 01:00 of the next day.
    int end = s.CrossesMidnight() ? s.end + 24 * 60 : s.end;
    for (; m < end; ++m) {
      int clock = m % (24 * 60);
      // This is the next calendar day, not the next business day: what follows midnight on a
      // Friday night is dated Saturday.
      int day = m >= 24 * 60 ? AddDays(date, 1) : date;
      out.push_back({day, (clock / 60) * 10000 + (clock % 60) * 100});
    }
  }
  // Night sessions first, whatever order the data gives.
  std::stable_sort(out.begin(), out.end(), [&](const Minute& a, const Minute& b) {
    bool an = a.date != tradingDate, bn = b.date != tradingDate;
    return an && !bn;
  });
  return out;
}

double Clamp(double v, double lo, double hi) { return std::max(lo, std::min(hi, v)); }

}  // namespace

// Finds the fewest decimals that make the tick a whole number: 0.2 gives 1 and 0.25 gives 2. The
// tolerance absorbs binary rounding, and the search stops at 6.
int TickDecimals(double tick) {
  for (int d = 0; d <= 6; ++d) {
    double scaled = tick * std::pow(10.0, d);
    if (std::fabs(scaled - std::round(scaled)) < 1e-7) return d;
  }
  return 6;
}

// Without a positive tick the price is returned unrounded. Otherwise 3.27 at a tick of 0.2 becomes
// 16 ticks, and the second rounding removes the binary residue of 16 * 0.2 to leave 3.2.
double RoundToTick(double price, double tick) {
  if (tick <= 0) return price;
  double r = std::round(price / tick) * tick;
  // Keep the printed form exact at the tick's decimals.
  double scale = std::pow(10.0, TickDecimals(tick));
  return std::round(r * scale) / scale;
}

uint64_t Seed(std::string_view code, int date, std::string_view purpose) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  auto mix = [&](std::string_view s) {
    for (unsigned char c : s) {
      h ^= c;
      h *= 1099511628211ull;
    }
    // Closes each part with a byte of its own, so that moving characters from one part to the next
    // changes the hash. Any change here alters all generated data.
    h ^= 0xFF;
    h *= 1099511628211ull;
  };
  mix(code);
  mix(std::to_string(date));
  mix(purpose);
  return h;
}

int AddDays(int date, int days) { return CivilFromDays(ToDays(date) + days); }

int Weekday(int date) {
  long z = ToDays(date);
  // The remainder of a negative day number lies between -6 and 0; adding 11 keeps the sum positive
  // before the second remainder. Day 0 gives 11 % 7 = 4, Thursday.
  return int(((z % 7) + 11) % 7);  // 1970-01-01 was a Thursday
}

int PreviousBusinessDay(int date) {
  // Steps back at least one day, so Saturday, Sunday and Monday all give Friday. Holidays are not
  // considered.
  int d = AddDays(date, -1);
  while (Weekday(d) == 0 || Weekday(d) == 6) d = AddDays(d, -1);
  return d;
}

bool IsValidDate(int date) {
  int y = date / 10000, m = date / 100 % 100, d = date % 100;
  if (y < 1900 || y > 2200 || m < 1 || m > 12 || d < 1) return false;
  // A day that its month lacks does not survive the round trip: 20230230 comes back as 20230302
  // and is rejected.
  return CivilFromDays(DaysFromCivil(y, m, d)) == date;
}

// The offset is the whole-second difference from the present China time: asking for 09:00:00 at
// 14:30:00 on the same date gives -19800. The hundredths still come from the system clock.
Clock Clock::StartingAt(int date, int time) {
  Clock c;
  Clock real;
  DateTime now = real.Now();
  long want = ToDays(date) * 86400 + (time / 10000) * 3600 + (time / 100 % 100) * 60 + time % 100;
  long have = ToDays(now.date) * 86400 + (now.time / 10000) * 3600 + (now.time / 100 % 100) * 60 + now.time % 100;
  c.offset_ = want - have;
  return c;
}

DateTime Clock::Now() const {
  timeval tv{};
  gettimeofday(&tv, nullptr);
  // The eight hours are added by hand, so the result does not depend on the time zone set on the
  // machine.
  int64_t secs = int64_t(tv.tv_sec) + 8 * 3600 + offset_;
  // Rounds down for moments before 1970 too, which keeps the seconds of the day in 0 to 86399.
  int64_t days = secs >= 0 ? secs / 86400 : (secs - 86399) / 86400;
  int64_t rest = secs - days * 86400;
  DateTime dt;
  dt.date = CivilFromDays(long(days));
  dt.time = int(rest / 3600) * 10000 + int(rest / 60 % 60) * 100 + int(rest % 60);
  dt.centis = int(tv.tv_usec / 10000);
  return dt;
}

// The instrument set is held by reference and the quotes point into it, so it must outlive this
// object and its instruments must not move.
MarketData::MarketData(const instruments::InstrumentSet& set, int tradingDate)
    : set_(set), tradingDate_(tradingDate) {
  // Sized once before any quote is made, because MakeQuote receives pointers into this vector and
  // Find hands them out. For a repeated code, emplace keeps the first index.
  quotes_.resize(set.instruments.size());
  for (size_t i = 0; i < set.instruments.size(); ++i) byCode_.emplace(set.instruments[i].code, i);
  // Futures first, so that options and continuous codes follow their underlying.
  auto pass = [&](auto want) {
    for (size_t i = 0; i < set.instruments.size(); ++i) {
      const instruments::Instrument& inst = set.instruments[i];
      if (!want(inst)) continue;
      const Quote* under = nullptr;
      // The series is tried before the underlying. A code whose quote has not been made yet still
      // has a null inst and is passed over, which is why the futures pass must run first.
      for (const std::string* key : {&inst.series, &inst.underlying}) {
        if (key->empty()) continue;
        auto it = byCode_.find(*key);
        if (it != byCode_.end() && quotes_[it->second].inst) {
          under = &quotes_[it->second];
          break;
        }
      }
      quotes_[i] = MakeQuote(inst, under);
    }
  };
  // Needs byCode_ to be filled. at() throws if the future's code is not in the set.
  future_.assign(set.instruments.size(), -1);
  for (size_t i = 0; i < set.instruments.size(); ++i)
    if (const instruments::Instrument* f = optionmodel::Future(set, set.instruments[i])) future_[i] = int(byCode_.at(f->code));
  pass([](const instruments::Instrument& i) { return i.kind == instruments::Kind::Future; });
  pass([](const instruments::Instrument& i) { return i.kind != instruments::Kind::Future; });
}

Quote MarketData::MakeQuote(const instruments::Instrument& inst, const Quote* under) const {
  Quote q;
  q.inst = &inst;
  q.decimals = TickDecimals(inst.tick);
  q.date = tradingDate_;
  q.preSettle = inst.preSettle;
  q.upper = inst.upperLimit;
  q.lower = inst.lowerLimit;
  const double tick = inst.tick > 0 ? inst.tick : 1;
  // All random fields of the quote come from this one stream, in the order of the code below.
  // Inserting, removing or moving a draw changes the fields after it.
  Rng rng(Seed(inst.code, tradingDate_, "quote"));

  // A link takes over everything from its contract, depth and volume included, and only inst
  // differs. One without a found contract gets generated prices further down.
  if (inst.kind == instruments::Kind::Link && under) {
    Quote copy = *under;
    copy.inst = &inst;
    return copy;
  }
  // An option whose future is not found, or has no positive settlement to serve as reference,
  // falls through to the generated prices.
  if (inst.IsOption() && under && under->preSettle > 0 && !under->inst->IsOption()) {
    // Options are priced from their future's prices; dearer as the future rises for a
    // call, as it falls for a put.
    const double ref = under->inst->preSettle;
    const bool call = inst.kind == instruments::Kind::Call;
    auto price = [&](double f) { return optionmodel::Price(inst, ref, f, tradingDate_); };
    q.preSettle = price(under->preSettle);
    optionmodel::Limits(inst, ref, under->upper, under->lower, tradingDate_, &q.upper, &q.lower);
    // Leaves at least one tick between the option's settlement and its upper limit.
    q.upper = std::max(q.upper, RoundToTick(q.preSettle + tick, tick));
    q.last = price(under->last);
    // Priced as of the business day before, when the option had more time left to expiry.
    q.prevClose = optionmodel::Price(inst, ref, under->prevClose, PreviousBusinessDay(tradingDate_));
    q.open = price(under->open);
    // A put is dearest when the future is lowest, so its high comes from the future's low.
    q.high = price(call ? under->high : under->low);
    q.low = price(call ? under->low : under->high);
  } else {
    const double move = Clamp(rng.Normal() * 0.012, -0.05, 0.05);  // relative change of the day
    // A limit of zero counts as absent; one tick and roughly twice the settlement then bound the
    // prices.
    const double lo = q.lower > 0 ? q.lower : tick, hi = q.upper > 0 ? q.upper : q.preSettle * 2 + tick;
    q.last = RoundToTick(Clamp(q.preSettle * (1 + move), lo, hi), tick);
    if (q.last < tick) q.last = tick;
    q.prevClose = RoundToTick(Clamp(q.preSettle * (1 + rng.Normal() * 0.002), lo, hi), tick);
    q.open = RoundToTick(Clamp(q.prevClose * (1 + rng.Normal() * 0.004), lo, hi), tick);
    double spread = std::fabs(rng.Normal()) * 0.006 * q.preSettle;
    // Starting from the larger of open and last, and from the smaller for the low, keeps both
    // inside the day's range.
    q.high = RoundToTick(Clamp(std::max(q.open, q.last) + spread * rng.Uniform(), lo, hi), tick);
    q.low = RoundToTick(Clamp(std::min(q.open, q.last) - spread * rng.Uniform(), lo, hi), tick);
    if (q.low < tick) q.low = std::min(tick, q.high);
  }
  q.change = RoundToTick(q.last - q.preSettle, tick);
  // In percent with two decimals: a change of 72 on 4000 is 0.018, then 180, then 1.8.
  q.changeRate = q.preSettle > 0 ? std::round(q.change / q.preSettle * 10000.0) / 100.0 : 0;
  // The limits are tested first, since a price at a limit is normally also up or down. The
  // half-tick margins in the later tests absorb floating-point residue.
  if (q.upper > 0 && q.last >= q.upper) q.sign = '1';
  else if (q.lower > 0 && q.last <= q.lower) q.sign = '4';
  else if (q.change > tick / 2) q.sign = '2';
  else if (q.change < -tick / 2) q.sign = '5';
  else q.sign = '3';

  // Front contracts trade more: the liquidity falls with the months to expiry.
  int monthsOut = std::max(0, (inst.month / 100 - tradingDate_ / 1000000) * 12 + inst.month % 100 -
                                  (tradingDate_ / 100 % 100));
  double liquidity = inst.IsOption() ? 0.08 : 1.0 / (1 + monthsOut * 0.5);
  q.volume = std::max<long long>(1, static_cast<long long>(rng.Range(20000, 300000) * liquidity));
  q.openInterest = std::max<long long>(1, static_cast<long long>(rng.Range(40000, 600000) * liquidity));
  // Within a twentieth of the open interest either way; below 20 both bounds are 0 and the two
  // values are equal.
  q.prevOpenInterest = std::max<long long>(0, q.openInterest + rng.Range(-q.openInterest / 20, q.openInterest / 20));
  q.lastVolume = rng.Range(1, 60);
  q.average = RoundToTick((q.open + q.high + q.low + q.last) / 4, tick);
  q.settle = q.average;
  q.turnover = std::round(q.average * double(q.volume) * std::max(1, inst.multiplier));

  // The last price is either the best bid or the best ask: a draw of 0 puts the bid at last, a
  // draw of 1 puts it a tick below and the ask at last.
  double bid1 = q.last - tick * double(rng.Range(0, 1));
  if (q.upper > 0) bid1 = std::min(bid1, q.upper - tick);  // leave the best ask inside the limit
  if (q.lower > 0) bid1 = std::max(bid1, q.lower);
  // Five levels a tick apart on each side; a level past a limit (or under one tick) is
  // empty rather than a repeat of the limit.
  for (int k = 0; k < 5; ++k) {
    q.bid[k].price = RoundToTick(bid1 - tick * k, tick);
    q.ask[k].price = RoundToTick(bid1 + tick * (k + 1), tick);
    q.bid[k].qty = rng.Range(1, 400);
    q.ask[k].qty = rng.Range(1, 400);
    // Half a tick of tolerance keeps a level lying exactly on the limit. Quantities are drawn
    // before levels are emptied, so the stream stays in step, and an empty level adds nothing to
    // the totals.
    if (q.bid[k].price < tick - tick / 2 || (q.lower > 0 && q.bid[k].price < q.lower - tick / 2)) q.bid[k] = Level{};
    if (q.upper > 0 && q.ask[k].price > q.upper + tick / 2) q.ask[k] = Level{};
    q.totalBid += q.bid[k].qty;
    q.totalAsk += q.ask[k].qty;
  }
  // The last trade at the close of the instrument's last day session.
  int lastEnd = 0;
  for (const instruments::Session& s : inst.sessions)
    if (s.start < 18 * 60 && !s.CrossesMidnight()) lastEnd = std::max(lastEnd, s.end);
  // An instrument with night sessions only gets 15:00; 900 minutes become 150000 in the next line.
  if (lastEnd == 0) lastEnd = 15 * 60;
  q.time = (lastEnd / 60) * 10000 + (lastEnd % 60) * 100;
  return q;
}

// The code decides alone, and the exchange can only reject the match. The pointer refers to an
// element of quotes_ and lives as long as this object.
const Quote* MarketData::Find(std::string_view code, std::string_view exchange) const {
  auto it = byCode_.find(code);
  if (it == byCode_.end()) return nullptr;
  const Quote& q = quotes_[it->second];
  if (!exchange.empty()) {
    const std::string& ex = q.inst->exchange;
    if (ex.size() != exchange.size()) return nullptr;
    for (size_t i = 0; i < ex.size(); ++i)
      if (std::toupper(static_cast<unsigned char>(ex[i])) != std::toupper(static_cast<unsigned char>(exchange[i])))
        return nullptr;
  }
  return &q;
}

// Comparing addresses lists a repeated code once, as its first entry. An empty exchange lists the
// quotes of all exchanges.
std::vector<const Quote*> MarketData::OfExchange(std::string_view exchange) const {
  std::vector<const Quote*> out;
  for (const Quote& q : quotes_)
    if (Find(q.inst->code, exchange) == &q) out.push_back(&q);
  return out;
}

// Looks up by code rather than by address, so a copy of an option's quote works too. The result is
// the stored fixture, not a live quote.
const Quote* MarketData::FutureOf(const Quote& option) const {
  auto it = byCode_.find(option.inst->code);
  if (it == byCode_.end() || future_[it->second] < 0) return nullptr;
  return &quotes_[size_t(future_[it->second])];
}

namespace {

// A continuous code trades as its contract: its past is the contract's.
const std::string& HistoryCode(const instruments::Instrument& inst) {
  // Used for seeding as well as lookup, which gives a link and its contract the same sequence of
  // draws.
  return inst.kind == instruments::Kind::Link && !inst.underlying.empty() ? inst.underlying : inst.code;
}

// An option's bar priced on its future's bar of the same day or minute: the open and the
// close at the future's, the high and low at the future's end dearest and cheapest for
// it; the turnover follows the new prices.
void PriceOn(Bar& b, const Bar& f, const instruments::Instrument& option, double reference, int date, int prevDate) {
  // Volumes and open interest are left alone. The callers recompute the turnover afterwards,
  // because it depends on the new prices.
  const bool call = option.kind == instruments::Kind::Call;
  auto price = [&](double p, int day) { return optionmodel::Price(option, reference, p, day); };
  b.open = price(f.open, date);
  b.close = price(f.close, date);
  b.high = price(call ? f.high : f.low, date);
  b.low = price(call ? f.low : f.high, date);
  b.prevClose = price(f.prevClose, prevDate);
}

}  // namespace

std::vector<Bar> MarketData::DailyBars(const Quote& q, int count, const Quote* future) const {
  std::vector<Bar> out = OwnDailyBars(q, count);
  if (!q.inst->IsOption()) return out;
  if (future == nullptr) future = FutureOf(q);
  if (future == nullptr) return out;
  const std::vector<Bar> days = OwnDailyBars(*future, count);
  const double ref = future->inst->preSettle;
  // Row i has the same date in both lists, since both start at the trading date and step back by
  // business days. Row 0 keeps the quote's prices; its previous close is set after the loop, once
  // row 1 has been repriced.
  for (size_t i = 1; i < out.size() && i < days.size(); ++i) {
    Bar& b = out[i];
    PriceOn(b, days[i], *q.inst, ref, b.date, PreviousBusinessDay(b.date));
    b.turnover = std::round((b.open + b.high + b.low + b.close) / 4 * double(b.volume) * std::max(1, q.inst->multiplier));
  }
  // The trading date's row is the option's quote; its previous close the day before's.
  if (out.size() > 1) out[0].prevClose = out[1].close;
  return out;
}

std::vector<Bar> MarketData::OwnDailyBars(const Quote& q, int count) const {
  count = std::clamp(count, 0, 2000);
  std::vector<Bar> out;
  if (count == 0) return out;
  const double tick = q.inst->tick > 0 ? q.inst->tick : 1;
  // count is not part of the seed, so a longer request repeats the rows of a shorter one and adds
  // older ones.
  Rng rng(Seed(HistoryCode(*q.inst), tradingDate_, "daily"));
  // The walk goes backwards from the known last price, and each row's previous close becomes the
  // close of the next, older row.
  double close = q.last, prev = q.prevClose > 0 ? q.prevClose : q.preSettle;
  int date = tradingDate_;
  long long oi = q.openInterest;
  for (int i = 0; i < count; ++i) {
    Bar b;
    b.date = date;
    b.close = close;
    b.prevClose = prev;
    if (i == 0) {
      b.open = q.open, b.high = q.high, b.low = q.low, b.volume = q.volume;
    } else {
      b.open = RoundToTick(std::max(tick, prev * (1 + rng.Normal() * 0.004)), tick);
      double span = std::fabs(rng.Normal()) * 0.008 * close;
      b.high = RoundToTick(std::max(b.open, close) + span * rng.Uniform(), tick);
      b.low = RoundToTick(std::max(tick, std::min(b.open, close) - span * rng.Uniform()), tick);
      // Between 0.6 and 1.4 times the quote's volume.
      b.volume = std::max<long long>(1, static_cast<long long>(double(q.volume) * (0.6 + rng.Uniform() * 0.8)));
    }
    b.openInterest = oi;
    b.turnover = std::round((b.open + b.high + b.low + b.close) / 4 * double(b.volume) * std::max(1, q.inst->multiplier));
    b.upVolume = b.volume / 2 + rng.Range(0, b.volume / 10 + 1);
    // With a volume of 0 the draw above can still give an up volume of 1, hence the floor at zero.
    b.downVolume = std::max<long long>(0, b.volume - b.upVolume);
    b.upTicks = rng.Range(100, 2000);
    b.downTicks = rng.Range(100, 2000);
    out.push_back(b);
    // One day further back.
    close = prev;
    // Dividing makes the draw the forward change of the day: with a draw worth 1 percent, a close
    // of 4040 came from 4000.
    prev = RoundToTick(std::max(tick, close / (1 + rng.Normal() * 0.012)), tick);
    oi = std::max<long long>(1, oi + rng.Range(-oi / 30, oi / 30));
    date = PreviousBusinessDay(date);
  }
  return out;
}

std::vector<Bar> MarketData::MinuteBars(const Quote& q, int interval, int count, const Quote* future) const {
  std::vector<Bar> out = OwnMinuteBars(q, interval, count);
  if (!q.inst->IsOption() || out.empty()) return out;
  if (future == nullptr) future = FutureOf(q);
  if (future == nullptr) return out;
  std::unordered_map<long long, const Bar*> byMinute;
  // The count exceeds the minutes of a day, so no future bar is cut off. The map holds pointers
  // into this vector, which must stay unchanged while the map is used.
  const std::vector<Bar> minutes = OwnMinuteBars(*future, interval, 1 << 20);
  for (const Bar& f : minutes) byMinute.emplace(static_cast<long long>(f.date) * 1000000 + f.time, &f);
  const double ref = future->inst->preSettle;
  for (Bar& b : out) {
    auto it = byMinute.find(static_cast<long long>(b.date) * 1000000 + b.time);
    // A bar without a counterpart in the future's bars keeps its own generated prices.
    if (it == byMinute.end()) continue;
    // The trading date serves for both days, so night bars with an earlier calendar date are
    // priced with the same days to expiry as the rest.
    PriceOn(b, *it->second, *q.inst, ref, tradingDate_, tradingDate_);
    b.prevClose = b.open;
    b.turnover = std::round((b.open + b.close) / 2 * double(b.volume) * std::max(1, q.inst->multiplier));
  }
  // The newest bar closes at the option's last price.
  Bar& newest = out.front();
  newest.close = q.last;
  newest.high = std::max(newest.high, q.last);
  newest.low = std::min(newest.low, q.last);
  return out;
}

std::vector<Bar> MarketData::OwnMinuteBars(const Quote& q, int interval, int count) const {
  std::vector<Bar> out;
  interval = std::max(1, interval);
  if (count <= 0) return out;
  std::vector<Minute> minutes = TradingMinutes(*q.inst, tradingDate_);
  // The day so far: no minute starts after the quote's own time (a live quote's is the
  // exchange's clock), so the newest bar is the one its next trades extend.
  const long long now = static_cast<long long>(q.date) * 1000000 + q.time;
  minutes.erase(std::remove_if(minutes.begin(), minutes.end(),
                               [now](const Minute& m) { return static_cast<long long>(m.date) * 1000000 + m.time > now; }),
                minutes.end());
  // Before the first minute of the day there are no bars; returning here also protects the
  // divisions by n below.
  if (minutes.empty()) return out;
  const double tick = q.inst->tick > 0 ? q.inst->tick : 1;
  Rng rng(Seed(HistoryCode(*q.inst), tradingDate_, "minutes"));
  // A bridge from the open to the last price, kept inside the day's range. A live quote's
  // open, high and low count from the exchange's start only: the day before it keeps the
  // fixture's open and range, widened by the live one.
  double open = q.open, low = q.low, high = q.high;
  // For a stored quote of the contract itself, Find returns the same address and nothing changes.
  if (const Quote* fixture = Find(HistoryCode(*q.inst)); fixture != nullptr && fixture != &q) {
    open = fixture->open;
    low = std::min(fixture->low, q.low);
    high = std::max(fixture->high, q.high);
  }
  const size_t n = minutes.size();
  std::vector<double> path(n + 1);
  double walk = 0;
  std::vector<double> steps(n);
  // The whole walk is summed first, because the bridge needs its end value at every step.
  for (size_t i = 0; i < n; ++i) walk += (steps[i] = rng.Normal());
  double acc = 0;
  path[0] = open;
  // A sum of n unit steps spreads by about the square root of n, so dividing by it ties the swings
  // to the day's range whatever the number of minutes.
  const double scale = (high - low) / std::sqrt(double(n)) * 0.8;
  for (size_t i = 0; i < n; ++i) {
    acc += steps[i];
    double t = double(i + 1) / double(n);
    // Subtracting walk * t brings the random part back to zero at the end. With steps 1, -1, 2, 0
    // the walk is 2; halfway acc is 0 and the offset is -1 times scale, and at t = 1 it is 0.
    double bridge = open + (q.last - open) * t + scale * (acc - walk * t);
    path[i + 1] = RoundToTick(Clamp(bridge, low, high), tick);
  }
  // Set directly, as clamping and rounding could have moved the end point off the last price.
  path[n] = q.last;
  long long perMinute = std::max<long long>(1, q.volume / static_cast<long long>(n));
  long long oi = q.prevOpenInterest;
  std::vector<Bar> ones(n);
  for (size_t i = 0; i < n; ++i) {
    Bar& b = ones[i];
    b.date = minutes[i].date;
    b.time = minutes[i].time;
    b.open = path[i];
    b.close = path[i + 1];
    b.high = RoundToTick(std::min(high, std::max(b.open, b.close) + tick * double(rng.Range(0, 2))), tick);
    b.low = RoundToTick(std::max(low, std::min(b.open, b.close) - tick * double(rng.Range(0, 2))), tick);
    // From half to one and a half times the average, 50 to 150 for an average of 100, so the bars
    // add up to the day's volume only roughly.
    b.volume = std::max<long long>(1, perMinute / 2 + rng.Range(0, perMinute));
    oi += (q.openInterest - q.prevOpenInterest) / static_cast<long long>(n);
    b.openInterest = std::max<long long>(0, oi);
    b.prevClose = b.open;
    b.turnover = std::round((b.open + b.close) / 2 * double(b.volume) * std::max(1, q.inst->multiplier));
  }
  // Group into bars of the interval, then newest first.
  for (size_t i = 0; i < n; i += size_t(interval)) {
    // Groups are counted from the oldest minute, so the newest may be short: 7 minutes at interval
    // 5 make bars of 5 and 2. They count trading minutes, so one bar can span a break between
    // sessions. Date, time, open and previous close stay those of the first minute.
    Bar b = ones[i];
    for (size_t j = i + 1; j < std::min(n, i + size_t(interval)); ++j) {
      b.high = std::max(b.high, ones[j].high);
      b.low = std::min(b.low, ones[j].low);
      b.close = ones[j].close;
      b.volume += ones[j].volume;
      b.turnover += ones[j].turnover;
      b.openInterest = ones[j].openInterest;
    }
    out.push_back(b);
  }
  std::reverse(out.begin(), out.end());
  // Cutting after the reversal drops the oldest bars.
  if (out.size() > size_t(count)) out.resize(size_t(count));
  return out;
}

std::vector<Tick> MarketData::Ticks(const Quote& q) const {
  // No future is passed, so an option's ticks are priced on the stored quote of its future.
  std::vector<Bar> bars = MinuteBars(q, 1, 1 << 20);  // newest first
  std::vector<Tick> out;
  out.reserve(bars.size());
  long long total = q.volume;
  for (size_t i = 0; i < bars.size(); ++i) {
    const Bar& b = bars[i];
    Tick t;
    t.date = b.date;
    t.time = b.time + 59 > 235959 ? b.time : b.time + 59 - (b.time % 100);  // the minute's last second
    t.price = b.close;
    t.tickVolume = b.volume;
    // The total runs back from the day's volume by one bar at a time. The bars may add up to more
    // than that volume, so it is held at zero.
    t.volume = std::max<long long>(0, total);
    t.openInterest = b.openInterest;
    t.direction = b.close >= b.open ? '1' : '2';
    total -= b.volume;
    out.push_back(t);
  }
  return out;
}

}  // namespace hostsim
