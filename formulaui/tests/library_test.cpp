// The delivered formula library, read from the test's copy of the program folder: every
// indicator against a plain computation of its definition over one fixed bar series, the
// ShowMe and PaintBar formulas by the bars they mark, every signal by its trade list, and
// the list files that put them in the formula trees.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <map>
#include <string>
#include <vector>

#include "formulacore/backtest.h"
#include "formulacore/machine.h"
#include "formulacore/syslang.h"
#include "formulaui/execution.h"

namespace library_tests {

using Line = std::vector<double>;  // NaN where the definition has no value
using Lines = std::map<std::string, Line>;
const double kNone = std::nan("");

struct Bar {
  double open, high, low, close, volume;
};

// 160 five-minute bars, 40 a day: a walk of whole points with gaps, a quiet stretch of
// equal bars and a steady climb, so every definition meets its empty ranges and crossings.
std::vector<Bar> Series() {
  std::vector<Bar> bars;
  uint32_t seed = 20261216;
  auto next = [&seed](int range) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<uint32_t>(range));
  };
  double close = 3500;
  for (int i = 0; i < 160; ++i) {
    Bar b{};
    if (i >= 60 && i < 70) {  // quiet: every price the same
      b = {close, close, close, close, 10};
    } else {
      double open = close + (i % 37 == 0 ? next(21) - 10 : next(5) - 2);  // now and then a gap
      double drift = i >= 110 && i < 130 ? 3 : 0;                          // a climb
      close = open + next(17) - 8 + drift;
      b.open = open;
      b.close = close;
      b.high = std::max(open, close) + next(6);
      b.low = std::min(open, close) - next(6);
      b.volume = 100 + next(900);
    }
    bars.push_back(b);
  }
  return bars;
}

// ---- The definitions, written out -------------------------------------------------------

Line Field(const std::vector<Bar>& bars, double Bar::*field) {
  Line out;
  for (const Bar& b : bars) out.push_back(b.*field);
  return out;
}

Line Average(const Line& x, int n) {
  Line out(x.size(), kNone);
  for (size_t i = 0; i < x.size(); ++i) {
    if (static_cast<int>(i) + 1 < n) continue;
    double sum = 0;
    bool ok = true;
    for (int k = 0; k < n; ++k) {
      sum += x[i - k];
      ok = ok && !std::isnan(x[i - k]);
    }
    if (ok) out[i] = sum / n;
  }
  return out;
}

// y = x on the first value, then y += weight * (x - y).
Line Smooth(const Line& x, double weight) {
  Line out(x.size(), kNone);
  double y = kNone;
  for (size_t i = 0; i < x.size(); ++i) {
    if (std::isnan(x[i])) continue;
    y = std::isnan(y) ? x[i] : y + weight * (x[i] - y);
    out[i] = y;
  }
  return out;
}

Line Exponential(const Line& x, int n) { return Smooth(x, 2.0 / (n + 1)); }

Line Extreme(const Line& x, int n, bool highest) {
  Line out(x.size(), kNone);
  for (size_t i = n - 1; i < x.size(); ++i) {
    double v = x[i];
    for (int k = 1; k < n; ++k) v = highest ? std::max(v, x[i - k]) : std::min(v, x[i - k]);
    out[i] = v;
  }
  return out;
}

Line Map2(const Line& a, const Line& b, const std::function<double(double, double)>& f) {
  Line out(a.size(), kNone);
  for (size_t i = 0; i < a.size(); ++i)
    if (!std::isnan(a[i]) && !std::isnan(b[i])) out[i] = f(a[i], b[i]);
  return out;
}

Line Back(const Line& x, int n) {
  Line out(x.size(), kNone);
  for (size_t i = n; i < x.size(); ++i) out[i] = x[i - n];
  return out;
}

Line TrueRange(const std::vector<Bar>& bars) {
  Line out(bars.size(), kNone);
  for (size_t i = 1; i < bars.size(); ++i) {
    const double last = bars[i - 1].close;
    out[i] = std::max({bars[i].high - bars[i].low, std::fabs(last - bars[i].high), std::fabs(last - bars[i].low)});
  }
  return out;
}

Lines Ma(const std::vector<Bar>& bars) {
  const Line c = Field(bars, &Bar::close);
  return {{"MA1", Average(c, 5)}, {"MA2", Average(c, 10)}, {"MA3", Average(c, 20)}, {"MA4", Average(c, 60)}};
}

Lines Ema(const std::vector<Bar>& bars) {
  const Line c = Field(bars, &Bar::close);
  return {{"EMA1", Exponential(c, 12)}, {"EMA2", Exponential(c, 26)}};
}

Lines Sma(const std::vector<Bar>& bars) { return {{"SMA", Smooth(Field(bars, &Bar::close), 1.0 / 12)}}; }

Lines Macd(const std::vector<Bar>& bars, int fast, int slow, int mid) {
  const Line c = Field(bars, &Bar::close);
  const Line dif = Map2(Exponential(c, fast), Exponential(c, slow), [](double a, double b) { return a - b; });
  const Line dea = Exponential(dif, mid);
  return {{"DIF", dif}, {"DEA", dea}, {"MACD", Map2(dif, dea, [](double a, double b) { return 2 * (a - b); })}};
}

Lines Kdj(const std::vector<Bar>& bars) {
  const Line top = Extreme(Field(bars, &Bar::high), 9, true), bottom = Extreme(Field(bars, &Bar::low), 9, false);
  Line k(bars.size(), kNone), d(bars.size(), kNone), j(bars.size(), kNone);
  double kv = 50, dv = 50;
  for (size_t i = 8; i < bars.size(); ++i) {
    const double rsv = top[i] > bottom[i] ? (bars[i].close - bottom[i]) / (top[i] - bottom[i]) * 100 : 50;
    kv = (rsv + 2 * kv) / 3;
    dv = (kv + 2 * dv) / 3;
    k[i] = kv;
    d[i] = dv;
    j[i] = 3 * kv - 2 * dv;
  }
  return {{"K", k}, {"D", d}, {"J", j}};
}

Lines Rsi(const std::vector<Bar>& bars) {
  Lines out;
  const int lengths[] = {6, 12, 24};
  for (int n = 0; n < 3; ++n) {
    Line change(bars.size(), kNone), rise(bars.size(), kNone);
    for (size_t i = 1; i < bars.size(); ++i) {
      change[i] = std::fabs(bars[i].close - bars[i - 1].close);
      rise[i] = std::max(bars[i].close - bars[i - 1].close, 0.0);
    }
    const double w = 1.0 / lengths[n];
    out["RSI" + std::to_string(n + 1)] =
        Map2(Smooth(rise, w), Smooth(change, w), [](double up, double all) { return all > 0 ? up / all * 100 : 50; });
  }
  return out;
}

Lines Boll(const std::vector<Bar>& bars) {
  const Line c = Field(bars, &Bar::close), mid = Average(c, 20);
  Line up(bars.size(), kNone), down(bars.size(), kNone);
  for (size_t i = 19; i < bars.size(); ++i) {
    double sq = 0;
    for (int k = 0; k < 20; ++k) sq += (c[i - k] - mid[i]) * (c[i - k] - mid[i]);
    const double sd = std::sqrt(sq / 19);
    up[i] = mid[i] + 2 * sd;
    down[i] = mid[i] - 2 * sd;
  }
  return {{"MID", mid}, {"UPPER", up}, {"LOWER", down}};
}

Lines Dmi(const std::vector<Bar>& bars) {
  Line plus(bars.size(), kNone), minus(bars.size(), kNone);
  for (size_t i = 1; i < bars.size(); ++i) {
    const double hd = bars[i].high - bars[i - 1].high, ld = bars[i - 1].low - bars[i].low;
    plus[i] = hd > 0 && hd > ld ? hd : 0;
    minus[i] = ld > 0 && ld > hd ? ld : 0;
  }
  const Line tr = Average(TrueRange(bars), 14);
  const Line pdi = Map2(Average(plus, 14), tr, [](double p, double t) { return p * 100 / t; });
  const Line mdi = Map2(Average(minus, 14), tr, [](double m, double t) { return m * 100 / t; });
  const Line adx = Average(Map2(pdi, mdi, [](double p, double m) { return p + m > 0 ? std::fabs(m - p) / (m + p) * 100 : 0; }), 6);
  return {{"PDI", pdi}, {"MDI", mdi}, {"ADX", adx}, {"ADXR", Map2(adx, Back(adx, 6), [](double a, double b) { return (a + b) / 2; })}};
}

Lines Cci(const std::vector<Bar>& bars) {
  Line typ;
  for (const Bar& b : bars) typ.push_back((b.high + b.low + b.close) / 3);
  const Line avg = Average(typ, 14);
  Line cci(bars.size(), kNone);
  for (size_t i = 13; i < bars.size(); ++i) {
    double dev = 0;
    for (int k = 0; k < 14; ++k) dev += std::fabs(typ[i - k] - avg[i]);
    dev /= 14;
    cci[i] = dev > 0 ? (typ[i] - avg[i]) / (0.015 * dev) : 0;
  }
  return {{"CCI", cci}};
}

Lines Wr(const std::vector<Bar>& bars) {
  Lines out;
  const int lengths[] = {10, 6};
  for (int n = 0; n < 2; ++n) {
    const Line top = Extreme(Field(bars, &Bar::high), lengths[n], true);
    const Line bottom = Extreme(Field(bars, &Bar::low), lengths[n], false);
    Line wr(bars.size(), kNone);
    for (size_t i = 0; i < bars.size(); ++i)
      if (!std::isnan(top[i])) wr[i] = top[i] > bottom[i] ? 100 * (top[i] - bars[i].close) / (top[i] - bottom[i]) : 0;
    out["WR" + std::to_string(n + 1)] = wr;
  }
  return out;
}

Lines Bias(const std::vector<Bar>& bars) {
  const Line c = Field(bars, &Bar::close);
  Lines out;
  const int lengths[] = {6, 12, 24};
  for (int n = 0; n < 3; ++n)
    out["BIAS" + std::to_string(n + 1)] = Map2(c, Average(c, lengths[n]), [](double x, double m) { return (x - m) / m * 100; });
  return out;
}

Lines Obv(const std::vector<Bar>& bars) {
  Line obv(bars.size());
  double total = 0;
  for (size_t i = 0; i < bars.size(); ++i) {
    if (i > 0 && bars[i].close > bars[i - 1].close) total += bars[i].volume;
    if (i > 0 && bars[i].close < bars[i - 1].close) total -= bars[i].volume;
    obv[i] = total;
  }
  return {{"OBV", obv}};
}

Lines Vol(const std::vector<Bar>& bars) {
  const Line v = Field(bars, &Bar::volume);
  return {{"VOLUME", v}, {"MAVOL1", Average(v, 5)}, {"MAVOL2", Average(v, 10)}};
}

Lines Atr(const std::vector<Bar>& bars) {
  const Line tr = TrueRange(bars);
  return {{"TR", tr}, {"ATR", Average(tr, 14)}};
}

Lines Mtm(const std::vector<Bar>& bars) {
  const Line c = Field(bars, &Bar::close);
  const Line move = Map2(c, Back(c, 12), [](double now, double then) { return now - then; });
  return {{"MTM", move}, {"MAMTM", Average(move, 6)}};
}

Lines Roc(const std::vector<Bar>& bars) {
  const Line c = Field(bars, &Bar::close);
  const Line rate = Map2(c, Back(c, 12), [](double now, double then) { return 100 * (now - then) / then; });
  return {{"ROC", rate}, {"MAROC", Average(rate, 6)}};
}

Lines Psy(const std::vector<Bar>& bars) {
  Line share(bars.size(), kNone);
  for (size_t i = 12; i < bars.size(); ++i) {
    int rises = 0;
    for (size_t k = i - 11; k <= i; ++k) rises += bars[k].close > bars[k - 1].close;
    share[i] = rises / 12.0 * 100;
  }
  return {{"PSY", share}, {"PSYMA", Average(share, 6)}};
}

Lines Dma(const std::vector<Bar>& bars) {
  const Line c = Field(bars, &Bar::close);
  const Line gap = Map2(Average(c, 10), Average(c, 50), [](double a, double b) { return a - b; });
  return {{"DIF", gap}, {"DIFMA", Average(gap, 10)}};
}

// Wilder's parabolic stop with a step of 0.02 up to 0.2, started on the second bar.
Lines Sar(const std::vector<Bar>& bars) {
  Line sar(bars.size(), kNone);
  bool up = bars[1].close >= bars[0].close;
  double stop = up ? std::min(bars[0].low, bars[1].low) : std::max(bars[0].high, bars[1].high);
  double extreme = up ? std::max(bars[0].high, bars[1].high) : std::min(bars[0].low, bars[1].low);
  double af = 0.02;
  sar[1] = stop;
  for (size_t i = 2; i < bars.size(); ++i) {
    stop += af * (extreme - stop);
    if (up) {
      stop = std::min({stop, bars[i - 1].low, bars[i - 2].low});
      if (bars[i].low < stop) {
        up = false, stop = extreme, extreme = bars[i].low, af = 0.02;
      } else if (bars[i].high > extreme) {
        extreme = bars[i].high, af = std::min(af + 0.02, 0.2);
      }
    } else {
      stop = std::max({stop, bars[i - 1].high, bars[i - 2].high});
      if (bars[i].high > stop) {
        up = true, stop = extreme, extreme = bars[i].high, af = 0.02;
      } else if (bars[i].low < extreme) {
        extreme = bars[i].low, af = std::min(af + 0.02, 0.2);
      }
    }
    sar[i] = stop;
  }
  return {{"SAR", sar}};
}

// ---- Running the delivered files ---------------------------------------------------------

struct Formula {
  Formula(int kind, const char* name) {
    info.kind = kind;
    info.name = name;
    info.path = CString(std::filesystem::current_path().c_str()) + CFormulaManager::GetFormulaPath(kind) + name +
                CFormulaManager::GetFormulaDotExtension(kind);
    info.path.Replace('\\', '/');
    loadCode = manager.LoadFormula(&info, TRUE, TRUE);
    if (loadCode == 0) compiled = engine.ParseExecute(&info, 1, nullptr) == 1;
  }
  ~Formula() { CFormulaManager::DeleteFormulaPointer(&info, FALSE); }

  CPtrArray* Execute(const std::vector<Bar>& bars) {
    prices.SetSize(0);
    for (size_t i = 0; i < bars.size(); ++i) {
      DATA_OBJECT d{};
      d.open = bars[i].open;
      d.high = bars[i].high;
      d.low = bars[i].low;
      d.close = bars[i].close;
      d.volume = bars[i].volume;
      const int64_t date = 20261201 + static_cast<int64_t>(i / 40);
      const int minutes = 9 * 60 + 5 * static_cast<int>(i % 40);
      d.businessDate = static_cast<double>(date);
      d.firstKey = d.secondKey = d.alignKey = (date * 1000000 + (minutes / 60) * 10000 + (minutes % 60) * 100) * 10000;
      prices.Add(d);
    }
    series.periodKind = 2;
    series.periodLength = 5;
    series.unitValue = 1;
    series.bigPointValue = 1;
    input.barCount = static_cast<int32_t>(bars.size());
    input.series[0] = &series;
    input.bars[0] = &prices;
    CStrategy defaults;
    TRADE_INFO trade = defaults.GetTradeInfo();
    trade.FixedContracts = 1;
    trade.StopTiming = 0;
    engine.SetTradeInfo(trade);
    engine.SetData(&input);
    return engine.GetResult(&input);
  }

  // Each plot line by name, NaN where the formula plotted nothing.
  Lines Plots(const std::vector<Bar>& bars) {
    Lines out;
    CPtrArray* result = Execute(bars);
    for (INT_PTR i = 0; result && i < result->GetSize(); ++i) {
      const auto* plot = static_cast<const SysLangPlotResults*>(result->GetAt(i));
      Line line(bars.size(), kNone);
      for (int k = 0; plot->results && k < plot->results->GetSize() && k < static_cast<int>(bars.size()); ++k) {
        const double v = (*plot->results)[k].value;
        if (v != kNoResultValue && v != kNoPlotValue) line[k] = v;
      }
      out.emplace(plot->name.GetString(), line);  // a paint bar's first price: its high
    }
    return out;
  }

  std::string Messages() {
    std::string text;
    if (CPtrArray* errors = engine.GetErrorInfo())
      for (INT_PTR i = 0; i < errors->GetSize(); ++i) text += static_cast<ERROR_INFO*>(errors->GetAt(i))->text.GetString();
    if (LPCSTR failure = engine.GetRuntimeError()) text += failure;
    return text;
  }

  CFormulaManager manager;
  _FORMULA_BASICINFO info;
  CExecuteLang engine;
  int loadCode = -1;
  bool compiled = false;
  CArrayEx<DATA_OBJECT> prices;
  SysLangSeriesInfo series{};
  SysLangResultInput input{};
};

// Every bar of every line: the same bars have values, and the values agree; only the first
// `lead` values of a line may be missing (a formula plots once every value it reads back to
// is there). The first few differing bars of a line are named.
void ExpectLines(const Lines& expected, const Lines& got, int lead, int minimum = 50) {
  ASSERT_EQ(expected.size(), got.size());
  for (const auto& [name, line] : expected) {
    SCOPED_TRACE(name);
    const auto found = got.find(name);
    ASSERT_NE(found, got.end());
    int compared = 0, differing = 0, leading = lead;
    std::string report;
    for (size_t i = 0; i < line.size(); ++i) {
      const double want = line[i], have = found->second[i];
      if (!std::isnan(want) && leading > 0) {
        --leading;
        if (std::isnan(have)) continue;
      }
      const bool same = std::isnan(want) ? std::isnan(have)
                                         : !std::isnan(have) && std::fabs(have - want) <= 1e-9 * std::max(1.0, std::fabs(want));
      compared += !std::isnan(want);
      if (same) continue;
      if (++differing <= 3) report += " bar " + std::to_string(i) + ": " + std::to_string(have) + " for " + std::to_string(want) + ";";
    }
    EXPECT_EQ(differing, 0) << report;
    EXPECT_GE(compared, minimum);
  }
}

struct IndicatorCase {
  const char* name;
  std::function<Lines(const std::vector<Bar>&)> definition;
  int lead = 0;
};

TEST(Library, EveryIndicatorFollowsItsDefinition) {
  const std::vector<Bar> bars = Series();
  const IndicatorCase cases[] = {
      {"MA", Ma},
      {"MA_T", Ma},
      {"EMA", Ema, 1},
      {"SMA", Sma, 1},
      {"MACD", [](const std::vector<Bar>& b) { return Macd(b, 12, 26, 9); }, 1},
      {"MACD_T", [](const std::vector<Bar>& b) { return Macd(b, 12, 26, 9); }, 1},
      {"KDJ", Kdj, 1},
      {"KDJ_T", Kdj, 1},
      {"RSI", Rsi, 1},
      {"BOLL", Boll},
      {"BOLL_T", Boll},
      {"DMI", Dmi},
      {"CCI", Cci},
      {"WR", Wr},
      {"BIAS", Bias},
      {"OBV", Obv, 1},
      {"VOL", Vol},
      {"ATR", Atr},
      {"SAR", Sar, 1},
      {"MTM", Mtm},
      {"ROC", Roc},
      {"PSY", Psy},
      {"DMA", Dma},
  };
  for (const IndicatorCase& c : cases) {
    SCOPED_TRACE(c.name);
    Formula run(KIND_INDICATOR, c.name);
    ASSERT_EQ(run.loadCode, 0);
    ASSERT_TRUE(run.compiled) << run.Messages();
    ExpectLines(c.definition(bars), run.Plots(bars), c.lead);
  }
}

// A mark at `price` on every bar where `when` holds, from bar `from`.
Line Marks(const std::vector<Bar>& bars, size_t from, const std::function<bool(size_t)>& when,
           double Bar::*price) {
  Line out(bars.size(), kNone);
  for (size_t i = from; i < bars.size(); ++i)
    if (when(i)) out[i] = bars[i].*price;
  return out;
}

TEST(Library, ShowMeAndPaintBarFormulasMarkTheirBars) {
  const std::vector<Bar> bars = Series();
  const Line high = Extreme(Field(bars, &Bar::high), 20, true), low = Extreme(Field(bars, &Bar::low), 20, false);
  const Line close = Field(bars, &Bar::close), fast = Average(close, 5), slow = Average(close, 20), ma = Average(close, 20);
  const auto& b = bars;
  const struct {
    int kind;
    const char* name;
    Lines marks;
  } cases[] = {
      {KIND_SHOWME, "NewHigh", {{"NewHigh", Marks(b, 19, [&](size_t i) { return b[i].high >= high[i]; }, &Bar::high)}}},
      {KIND_SHOWME, "NewHigh_T", {{"NewHigh", Marks(b, 19, [&](size_t i) { return b[i].high >= high[i]; }, &Bar::high)}}},
      {KIND_SHOWME, "NewLow", {{"NewLow", Marks(b, 19, [&](size_t i) { return b[i].low <= low[i]; }, &Bar::low)}}},
      {KIND_SHOWME, "GapUp", {{"GapUp", Marks(b, 1, [&](size_t i) { return b[i].low > b[i - 1].high; }, &Bar::low)}}},
      {KIND_SHOWME, "GapDown", {{"GapDown", Marks(b, 1, [&](size_t i) { return b[i].high < b[i - 1].low; }, &Bar::high)}}},
      {KIND_SHOWME, "MACross",
       {{"Cross", Marks(b, 20, [&](size_t i) { return fast[i] > slow[i] && fast[i - 1] <= slow[i - 1]; }, &Bar::close)}}},
      {KIND_PAINTBAR, "UpBar", {{"Up", Marks(b, 0, [&](size_t i) { return b[i].close > b[i].open; }, &Bar::high)}}},
      {KIND_PAINTBAR, "UpBar_T", {{"Up", Marks(b, 0, [&](size_t i) { return b[i].close > b[i].open; }, &Bar::high)}}},
      {KIND_PAINTBAR, "AboveMA", {{"Above", Marks(b, 19, [&](size_t i) { return b[i].close > ma[i]; }, &Bar::high)}}},
      {KIND_PAINTBAR, "OutsideBar",
       {{"Outside", Marks(b, 1, [&](size_t i) { return b[i].high > b[i - 1].high && b[i].low < b[i - 1].low; }, &Bar::high)}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Formula run(c.kind, c.name);
    ASSERT_EQ(run.loadCode, 0);
    ASSERT_TRUE(run.compiled) << run.Messages();
    ExpectLines(c.marks, run.Plots(bars), 0, 1);
  }
}

// ---- Signals --------------------------------------------------------------------------------

struct Trade {
  int side;  // 1 long, -1 short
  int entryBar;
  double entryPrice;
  int exitBar;  // -1 while open
  double exitPrice;
  bool operator==(const Trade&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Trade& t) {
  return out << (t.side > 0 ? "long " : "short ") << t.entryBar << "@" << t.entryPrice << " to " << t.exitBar << "@"
             << t.exitPrice;
}

// A market order issued on a bar's close fills at the next bar's open; an order against the
// position closes it there and turns it round.
struct Book {
  void Enter(int side, int bar, double price) {
    if (side == position) return;
    if (position != 0) Exit(bar, price);
    trades.push_back({side, bar, price, -1, 0});
    position = side;
  }
  void Exit(int bar, double price) {
    trades.back().exitBar = bar;
    trades.back().exitPrice = price;
    position = 0;
  }
  int position = 0;
  std::vector<Trade> trades;
};

bool CrossesUp(const Line& a, const Line& b, size_t i) {
  return i > 0 && !std::isnan(a[i - 1]) && !std::isnan(b[i - 1]) && a[i] > b[i] && a[i - 1] <= b[i - 1];
}

std::vector<Trade> MovingAverageCross(const std::vector<Bar>& bars) {
  const Line c = Field(bars, &Bar::close), fast = Average(c, 5), slow = Average(c, 20);
  Book book;
  for (size_t i = 20; i + 1 < bars.size(); ++i) {
    if (CrossesUp(fast, slow, i)) book.Enter(1, int(i + 1), bars[i + 1].open);
    if (CrossesUp(slow, fast, i)) book.Enter(-1, int(i + 1), bars[i + 1].open);
  }
  return book.trades;
}

std::vector<Trade> ChannelBreakout(const std::vector<Bar>& bars) {
  const Line top = Back(Extreme(Field(bars, &Bar::high), 20, true), 1);
  const Line bottom = Back(Extreme(Field(bars, &Bar::low), 20, false), 1);
  Book book;
  for (size_t i = 20; i + 1 < bars.size(); ++i) {
    if (bars[i].close > top[i]) book.Enter(1, int(i + 1), bars[i + 1].open);
    if (bars[i].close < bottom[i]) book.Enter(-1, int(i + 1), bars[i + 1].open);
  }
  return book.trades;
}

// Long on the close crossing above its 10-bar average; from the bar after the entry a sell
// stop 8 points under the entry price and a sell limit 12 points over it, each filled at its
// price or at a worse open. The series has no bar that reaches both.
std::vector<Trade> StopAndTarget(const std::vector<Bar>& bars) {
  const Line c = Field(bars, &Bar::close), ma = Average(c, 10);
  Book book;
  bool exits = false;
  for (size_t i = 0; i < bars.size(); ++i) {
    const Bar& b = bars[i];
    if (exits) {
      const double stop = book.trades.back().entryPrice - 8, target = book.trades.back().entryPrice + 12;
      EXPECT_FALSE(b.low <= stop && b.high >= target) << "bar " << i << " reaches stop and target";
      if (b.low <= stop)
        book.Exit(int(i), std::min(b.open, stop));
      else if (b.high >= target)
        book.Exit(int(i), std::max(b.open, target));
    }
    exits = book.position == 1;
    if (book.position == 0 && CrossesUp(c, ma, i) && i + 1 < bars.size()) {
      book.Enter(1, int(i + 1), bars[i + 1].open);
      exits = false;
    }
  }
  return book.trades;
}

TEST(Library, EverySignalTradesAsItsRulesSay) {
  const std::vector<Bar> bars = Series();
  const struct {
    const char* name;
    std::function<std::vector<Trade>(const std::vector<Bar>&)> rules;
  } cases[] = {
      {"MACross", MovingAverageCross},     {"MACross_T", MovingAverageCross}, {"ChannelBreakout", ChannelBreakout},
      {"ChannelBreakout_T", ChannelBreakout}, {"StopAndTarget", StopAndTarget},  {"StopAndTarget_T", StopAndTarget},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Formula run(KIND_SIGNAL, c.name);
    ASSERT_EQ(run.loadCode, 0);
    ASSERT_TRUE(run.compiled) << run.Messages();
    ASSERT_NE(run.Execute(bars), nullptr) << run.Messages();
    std::vector<Trade> traded;
    const CPtrArray* positions = run.engine.GetSystemPositionInfo();
    for (INT_PTR p = 0; positions && p < positions->GetSize(); ++p) {
      const auto* position = static_cast<const POSITION_INFO*>(positions->GetAt(p));
      for (INT_PTR k = 0; position->Cores && k < position->Cores->GetSize(); ++k) {
        const auto* entry = static_cast<const POSITION_CORE*>(position->Cores->GetAt(k));
        traded.push_back({entry->Side, entry->EntryBar, entry->EntrySignal->Price, entry->ExitBar,
                          entry->ExitSignal ? entry->ExitSignal->Price : 0});
      }
    }
    const std::vector<Trade> expected = c.rules(bars);
    EXPECT_GE(expected.size(), 3u);
    EXPECT_EQ(traded, expected);
  }
}

// ---- The list files -------------------------------------------------------------------------

// The formula trees as the strategy chart's side bar and choosers build them: from the
// delivered list files, verified formulas only, signals with an entry order.
TEST(Library, TheListFilesPutEveryFormulaInItsTree) {
  const CString saved = CFormulaManager::GetExcuteDirectory();
  CFormulaManager::SetExecuteDirectory(std::filesystem::current_path().c_str());
  const struct {
    int kind;
    const char* root;
    std::vector<const char*> names;
  } cases[] = {
      {KIND_INDICATOR, "RootOfIndicators",
       {"ATR", "BIAS", "BOLL", "BOLL_T", "CCI", "DMA", "DMI", "EMA", "KDJ", "KDJ_T", "MA", "MACD", "MACD_T", "MA_T", "MTM",
        "OBV", "PSY", "ROC", "RSI", "SAR", "SMA", "VOL", "WR"}},
      {KIND_SHOWME, "RootOfShowMes", {"GapDown", "GapUp", "MACross", "NewHigh", "NewHigh_T", "NewLow"}},
      {KIND_PAINTBAR, "RootOfPaintBars", {"AboveMA", "OutsideBar", "UpBar", "UpBar_T"}},
      {KIND_SIGNAL, "RootOfSignals",
       {"ChannelBreakout", "ChannelBreakout_T", "MACross", "MACross_T", "StopAndTarget", "StopAndTarget_T"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.root);
    CPtrArray tree, flat;
    CFormulaManager::GetFormulaFileInfoTree(&tree, &flat, c.kind, c.kind == KIND_SIGNAL, TRUE);
    ASSERT_EQ(tree.GetSize(), 1);
    auto* root = static_cast<_FORMULATREE_NODE_INFO*>(tree[0]);
    EXPECT_STREQ(root->name, c.root);
    EXPECT_GE(flat.GetSize(), static_cast<INT_PTR>(c.names.size()));  // other tests may store theirs
    for (const char* name : c.names) {
      const _FORMULATREE_NODE_INFO* node = CFormulaManager::FindFormulaNodeByName(root, name);
      ASSERT_NE(node, nullptr) << name;
      EXPECT_EQ(node->listed, 1) << name;
      EXPECT_EQ(node->nodeKind, CFormulaManager::GetFormulaKindToTreeNodeKind(c.kind)) << name;
      EXPECT_EQ(node->item->verified, 1) << name;
      EXPECT_FALSE(node->item->description.IsEmpty()) << name;
    }
    CFormulaManager::FreeFormulaTreeNode(root);
  }
  CFormulaManager::SetExecuteDirectory(saved);
}

// What the builder takes from a source besides its text: the inputs with their defaults, the
// plots' names, colours and draw types, the price scale of an overlay, a signal's orders.
TEST(Library, DeliveredFormulasCarryTheirInputsLinesAndOrders) {
  Formula macd(KIND_INDICATOR, "MACD");
  ASSERT_EQ(macd.loadCode, 0);
  const auto* block = static_cast<const INDICATOR*>(macd.info.data);
  EXPECT_EQ(block->header.dialect, 'Q');
  EXPECT_EQ(block->header.description, "平滑异同移动平均线 MACD");  // in the system's code page
  ASSERT_NE(block->inputs, nullptr);
  std::string inputs;
  for (INT_PTR i = 0; i < block->inputs->GetSize(); ++i) {
    const auto* input = static_cast<const FormulaInput*>(block->inputs->GetAt(i));
    inputs += std::string(input->name) + "=" + input->value.GetString() + " ";
  }
  EXPECT_EQ(inputs, "Short=12 Long=26 Mid=9 ");
  ASSERT_NE(block->plots, nullptr);
  ASSERT_EQ(block->plots->GetSize(), 3);
  const auto plot = [&](int i) { return static_cast<const FormulaPlotProperty*>(block->plots->GetAt(i)); };
  EXPECT_EQ(plot(0)->name, "DIF");
  EXPECT_EQ(plot(0)->color, RGB(0, 0, 0x80));
  EXPECT_EQ(plot(1)->color, RGB(0xE0, 0x80, 0));
  EXPECT_EQ(plot(2)->color, RGB(0xDF, 2, 2));
  EXPECT_EQ(plot(0)->value2, 0);  // a line
  EXPECT_EQ(plot(2)->value2, 1);  // bars
  EXPECT_EQ(plot(2)->value7, 1);  // shown
  EXPECT_EQ(block->scale.scaleMode, 1);

  Formula boll(KIND_INDICATOR, "BOLL");
  ASSERT_EQ(boll.loadCode, 0);
  EXPECT_EQ(static_cast<const INDICATOR*>(boll.info.data)->scale.scaleMode, 3);  // over the prices
  EXPECT_EQ(static_cast<const INDICATOR*>(boll.info.data)->scale.option2, 1);

  // A ShowMe's mark takes its colour and keeps the kind's draw type.
  Formula low(KIND_SHOWME, "NewLow");
  ASSERT_EQ(low.loadCode, 0);
  const CPtrArray* marks = static_cast<const SHOWME*>(low.info.data)->plots;
  ASSERT_NE(marks, nullptr);
  ASSERT_EQ(marks->GetSize(), 1);
  FormulaPlotProperty fresh;
  CFormulaManager::InitFormulaPropertys(&fresh, KIND_SHOWME, 0);
  EXPECT_EQ(static_cast<const FormulaPlotProperty*>(marks->GetAt(0))->color, RGB(0, 0x80, 0));
  EXPECT_EQ(static_cast<const FormulaPlotProperty*>(marks->GetAt(0))->value2, fresh.value2);

  Formula cross(KIND_SIGNAL, "MACross_T");
  ASSERT_EQ(cross.loadCode, 0);
  const auto* signal = static_cast<const SIGNAL*>(cross.info.data);
  EXPECT_EQ(signal->header.dialect, 'T');
  const int orders[] = {1, 1, 0, 0};  // buy and sell, no exits
  EXPECT_TRUE(std::equal(std::begin(orders), std::end(orders), signal->orderKinds));
  ASSERT_NE(signal->optimizeInputs, nullptr);
  ASSERT_EQ(signal->optimizeInputs->GetSize(), 2);
  EXPECT_EQ(static_cast<const OptimizeInput*>(signal->optimizeInputs->GetAt(1))->name, "Slow");
  EXPECT_EQ(static_cast<const OptimizeInput*>(signal->optimizeInputs->GetAt(1))->value, 20);
}

// MACD's bars keep their line's colour above zero and turn green below it.
TEST(Library, MacdBarsBelowZeroAreGreen) {
  const std::vector<Bar> bars = Series();
  for (const char* name : {"MACD", "MACD_T"}) {
    SCOPED_TRACE(name);
    Formula run(KIND_INDICATOR, name);
    ASSERT_TRUE(run.compiled) << run.Messages();
    CPtrArray* result = run.Execute(bars);
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->GetSize(), 3);
    const CArrayEx<PLOT_RESULT>& points = *static_cast<const SysLangPlotResults*>(result->GetAt(2))->results;
    int below = 0, above = 0;
    for (int i = 1; i < points.GetSize(); ++i) {
      const bool negative = points[i].value < 0;
      EXPECT_EQ(points[i].color, negative ? static_cast<int32_t>(RGB(0, 150, 0)) : -1) << i;
      (negative ? below : above) += 1;
    }
    EXPECT_GT(below, 10);
    EXPECT_GT(above, 10);
  }
}

// An indicator's inputs reach the run: MACD over 5, 10 and 4 bars.
TEST(Library, AnIndicatorRunsWithTheInputsItIsGiven) {
  const std::vector<Bar> bars = Series();
  Formula run(KIND_INDICATOR, "MACD");
  ASSERT_EQ(run.loadCode, 0);
  CPtrArray* inputs = static_cast<INDICATOR*>(run.info.data)->inputs;
  const char* values[] = {"5", "10", "4"};
  for (int i = 0; i < 3; ++i) static_cast<FormulaInput*>(inputs->GetAt(i))->value = values[i];
  ASSERT_EQ(run.engine.ParseExecute(&run.info, 1, nullptr), 1) << run.Messages();
  ExpectLines(Macd(bars, 5, 10, 4), run.Plots(bars), 1);
}

}  // namespace library_tests
