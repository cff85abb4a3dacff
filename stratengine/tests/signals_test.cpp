// The engine window's real-time strategy check: a moving-average cross with a stop loss run in
// full over the demo market's daily bars, then bar after bar as they come; what the chart's
// host receives, the monitor notices, the text-message settings and the setting log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "charthost.h"
#include "engine_fixture.h"
#include "formulacore/catalogue.h"
#include "formulacore/syslang.h"
#include "market.h"

namespace {

using charttest::TestChartHost;
using charttest::TestEngine;
using charttest::TestStock;

const char kCross[] =
    "Value1 = MA(Close, 3);\n"
    "Value2 = MA(Close, 8);\n"
    "If CrossUp(Value1, Value2) Then Buy(\"B\", AtMarket);\n"
    "If CrossDown(Value1, Value2) Then Sell(\"S\", AtMarket);";

// The demo market's daily bars of one copper future, oldest first.
const std::vector<DATA_OBJECT>& Daily() {
  static const std::vector<DATA_OBJECT> bars = [] {
    std::vector<hostsim::Bar> daily = charttest::Market().DailyBars(*charttest::Market().Find("cu2701"), 400);
    std::vector<DATA_OBJECT> out;
    for (auto it = daily.rbegin(); it != daily.rend(); ++it) {
      DATA_OBJECT b{};
      b.open = it->open;
      b.high = it->high;
      b.low = it->low;
      b.close = it->close;
      b.volume = static_cast<double>(it->volume);
      b.businessDate = it->date;
      b.firstKey = b.secondKey = b.alignKey = legacykit::MergeDateTime(it->date, 1500000000u);
      out.push_back(b);
    }
    return out;
  }();
  return bars;
}

// The strategy object of the chart: the engine's bases and the executor compiled on first use.
class Strategy : public CBaseObject, public CFormulaBase, public CSystemBase {
 public:
  CStockBase* series = nullptr;
  CWnd* window = nullptr;
  void* GetSystemBaseObject() override { return static_cast<CSystemBase*>(this); }
  void* GetFormulaBaseObject() override { return static_cast<CFormulaBase*>(this); }
  _FORMULA_BASICINFO& Formula() { return m_SelectFormula; }
  CObject* GetStockObject() override { return series; }
  CWnd* GetMainWnd() override { return window; }
  CExecuteLang* GetExecuteLang() override {
    if (m_pExecuteLang == nullptr) {
      m_pExecuteLang = new CExecuteLang;
      if (!m_pExecuteLang->ParseExecute(&m_SelectFormula, 1, nullptr)) ThrowParseExecuteLangErrorMsg(m_pExecuteLang);
    }
    return m_pExecuteLang;
  }
  SYSTRADE_INFO& Info() { return m_SysTradeInfo; }
};

// Every order fill of a full back-test over the first count bars: (bar time, type), forced
// exits as the exit of their side.
std::set<std::pair<LONGLONG, int>> FullRunFills(int count, const TRADE_INFO& trade, const SysLangSeriesInfo& series,
                                                int fromBar) {
  CSysLang lang{CString("Reference"), 2, CString(kCross)};
  lang.Parse('N', 1);
  CArrayEx<DATA_OBJECT> bars;
  bars.SetSize(count);
  for (int i = 0; i < count; ++i) bars[i] = Daily()[static_cast<size_t>(i)];
  SysLangSeriesInfo info = series;
  SysLangResultInput input{};
  input.reserved = -1;
  input.barCount = count;
  input.series[0] = input.series[99] = &info;
  input.bars[0] = &bars;
  lang.SetTradeInfo(trade);
  lang.SetData(&input);
  CPtrArray* result = lang.GetResult(&input);
  std::set<std::pair<LONGLONG, int>> out;
  if (result == nullptr) return out;
  auto& table = *static_cast<CPtrArray*>(result->GetAt(0));
  for (int i = fromBar; i < count; ++i) {
    CPtrArray* fills = static_cast<SIGNAL_RESULT*>(table.GetAt(i))->Fills;
    for (INT_PTR j = 0; fills && j < fills->GetSize(); ++j) {
      const auto* c = static_cast<const SIGNAL_CORE*>(fills->GetAt(j));
      if (c->Status == 0) continue;
      const int type = c->Type >= 11 ? (c->Side != -1 ? 2 : 4) : c->Type;
      if (type >= 1 && type <= 4) out.emplace(Daily()[static_cast<size_t>(i)].secondKey, type);
    }
  }
  return out;
}

class SignalsTest : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SetFormulaLanguage(kFormulaLangEnglish);
    enginetest::fs::create_directories(PathOf("TivLang/Functions"));
    MakeFormula(strategy_);
    TRADE_INFO& t = strategy_.Info().Setup.Trade;
    t.FixedContracts = 1;
    t.TradeDirection = 2;
    t.StopLoss.Enabled = 1;
    t.StopLoss.Value = 1.5;  // percent
    strategy_.Info().Name = "Cross";
    engine_ = std::make_unique<TestEngine>();
    engine_->SetMasterIF(&host_);
  }
  void TearDown() override {
    if (stock_) stock_->GetFormulaChartObjectList()->RemoveAll();
    engine_->GetStockList()->RemoveAll();
    engine_.reset();
    EngineTest::TearDown();
  }
  // The cross strategy as the formula manager makes it, its text held scrambled.
  void MakeFormula(Strategy& strategy, const char* pszText = kCross) {
    strategy.Formula().name = "Cross";
    strategy.Formula().kind = KIND_STRATEGY;
    strategy.Formula().path = PathOf("Cross.sts").c_str();
    CFormulaManager manager;
    manager.LoadNewFormula(&strategy.Formula());
    ASSERT_NE(strategy.Formula().data, nullptr);
    CFormulaManager::GetFormulaHeader(&strategy.Formula())->verified = 1;
    CString text(pszText);
    CFormulaManager::SecurityTempSet(text, 1);
    CFormulaManager::GetFormulaBody(&strategy.Formula())->text = text;
  }
  // The main series with the first count bars and the strategy on it, run in full.
  void Load(int count) {
    stock_ = static_cast<TestStock*>(engine_->NewStock());
    stock_->periodKind = 4;
    stock_->period = 0;
    CODE_INFO code{};
    charttest::MakeCodeInfo("cu2701", code);
    auto* bars = new CDataObjectArray;
    for (int i = 0; i < count; ++i) bars->Add(Daily()[static_cast<size_t>(i)]);
    stock_->CreateStockBase(bars, new CDataObjectArray, &code);
    stock_->MakeSDataInfo(1, 1);
    engine_->GetStockList()->AddTail(stock_);
    engine_->mainStock = stock_;
    stock_->AddFormulaList(&strategy_);
    strategy_.series = stock_;
    strategy_.window = engine_.get();
    ASSERT_NE(strategy_.GetSystemDrawInfo(), nullptr);
  }
  // Bar i comes in: appended, the strategy updated, the real-time check run.
  int Arrive(int i) {
    CDataObjectArray one;
    one.Add(Daily()[static_cast<size_t>(i)]);
    stock_->AppendStockData(&one, 1);
    strategy_.GetSystemDrawInfo(2, 1, 1);
    return engine_->CheckAndStratlab(2);
  }
  std::set<std::pair<LONGLONG, int>> Raised() const {
    std::set<std::pair<LONGLONG, int>> out;
    for (const auto& r : host_.raised) out.emplace(r.time, r.type);
    return out;
  }

  Strategy strategy_;
  TestChartHost host_;
  std::unique_ptr<TestEngine> engine_;
  TestStock* stock_ = nullptr;
};

TEST_F(SignalsTest, EveryNewSignalIsRaisedOnceAndMatchesAFullRunOverTheSameBars) {
  // Trading on closed bars only: the stop loss, filled inside a bar, stays off here.
  strategy_.Info().Setup.Trade.StopLoss.Enabled = 0;
  const int loaded = 120, last = 200;
  Load(loaded);
  EXPECT_EQ(host_.raised.size(), 0u);
  for (int i = loaded; i < last; ++i) ASSERT_EQ(Arrive(i), 1) << i;
  // A check on the same bar again raises nothing new.
  const size_t raised = host_.raised.size();
  engine_->CheckAndStratlab(1);
  EXPECT_EQ(host_.raised.size(), raised);

  // The fills a full run places on the bars after the load, the forming last bar aside.
  const auto want = FullRunFills(last, strategy_.Info().Setup.Trade, *stock_->GetSDataInfo(), loaded);
  std::set<std::pair<LONGLONG, int>> closed;
  for (const auto& f : want)
    if (f.first != Daily()[last - 1].secondKey) closed.insert(f);
  std::set<std::pair<LONGLONG, int>> got;
  for (const auto& r : Raised())
    if (r.first != Daily()[last - 1].secondKey) got.insert(r);
  ASSERT_FALSE(closed.empty());
  EXPECT_EQ(got, closed);
  std::set<std::tuple<LONGLONG, int, std::string>> once;
  for (const auto& r : host_.raised) EXPECT_TRUE(once.emplace(r.time, r.type, r.name).second) << r.name;

  for (const auto& r : host_.raised) {
    EXPECT_TRUE(r.log);
    EXPECT_EQ(r.incomplete, 0);
    EXPECT_EQ(std::string(r.settings.Code, 6), "cu2701");
    EXPECT_EQ(r.settings.MaxPosition, 0);
    EXPECT_FLOAT_EQ(r.settings.MaxLoss, 1.5f);
    EXPECT_EQ(r.settings.PeriodKind, 0);
    EXPECT_EQ(r.settings.Name, CString("Cross"));
  }
  // Each check told the monitor and reported what it found.
  EXPECT_EQ(host_.positions.size(), static_cast<size_t>(last - loaded + 1));
  EXPECT_GT(host_.monitorRecords, 0);
  EXPECT_NE(std::find(engine_->reports.begin(), engine_->reports.end(), 33), engine_->reports.end());
  EXPECT_NE(std::find(engine_->reports.begin(), engine_->reports.end(), 17), engine_->reports.end());
}

TEST_F(SignalsTest, AReloadOfTheBarsKeepsTheStrategysStateAndRaisesNothingTwice) {
  strategy_.Info().Setup.Trade.StopLoss.Enabled = 0;
  strategy_.Info().Setup.Start = 1;  // exits before the first traded entry are only told
  Load(120);
  // Live until an entry has been traded, then a few bars more.
  int i = 120;
  auto tradedEntry = [&] {
    for (const auto& r : host_.raised)
      if (!r.incomplete && (r.type == 1 || r.type == 3)) return true;
    return false;
  };
  for (; i < 260 && !tradedEntry(); ++i) Arrive(i);
  ASSERT_TRUE(tradedEntry());
  for (const int stop = i + 3; i < stop; ++i) Arrive(i);
  ASSERT_EQ(strategy_.Info().RunState[0], 1);
  const size_t before = host_.raised.size();

  // The link is down for five bars; the reload brings them and the strategy runs in full.
  for (const int stop = i + 5; i < stop; ++i) {
    CDataObjectArray one;
    one.Add(Daily()[static_cast<size_t>(i)]);
    stock_->AppendStockData(&one, 1);
  }
  const LONGLONG reloadedLast = Daily()[static_cast<size_t>(i - 1)].secondKey;
  engine_->KeepStrategyStateForReload();
  ASSERT_TRUE(engine_->IsStrategyStateKept());
  ASSERT_NE(strategy_.GetSystemDrawInfo(), nullptr);
  EXPECT_EQ(strategy_.Info().RunState[0], 0) << "the full run starts the strategy over";
  engine_->RestoreKeptStrategyState(stock_);
  EXPECT_FALSE(engine_->IsStrategyStateKept());
  EXPECT_EQ(strategy_.Info().RunState[0], 1);
  // The first check after it raises what a full run fills on the five bars, once, as when
  // several bars come at once; nothing of the bars checked before the loss comes again.
  // (Here the last bar has no signal: a full run counts the last bar's signals and all
  // before them as raised.)
  engine_->CheckAndStratlab(1);
  std::multiset<int> caughtUp, gapFills;
  for (size_t k = before; k < host_.raised.size(); ++k) caughtUp.insert(host_.raised[k].type);
  for (const auto& f : FullRunFills(i, strategy_.Info().Setup.Trade, *stock_->GetSDataInfo(), i - 5))
    gapFills.insert(f.second);
  EXPECT_EQ(caughtUp, gapFills);
  const size_t afterReload = host_.raised.size();

  for (; i < 330; ++i) Arrive(i);
  ASSERT_GT(host_.raised.size(), afterReload);
  bool tradedExit = false;
  for (size_t k = before; k < host_.raised.size(); ++k) {
    const auto& r = host_.raised[k];
    if (k >= afterReload) EXPECT_GT(r.time, reloadedLast);
    EXPECT_EQ(r.incomplete, 0) << "the entry traded before the reload still counts";
    tradedExit = tradedExit || r.type == 2 || r.type == 4;
  }
  EXPECT_TRUE(tradedExit);
  std::set<std::tuple<LONGLONG, int, std::string>> once;
  for (const auto& r : host_.raised) EXPECT_TRUE(once.emplace(r.time, r.type, r.name).second) << r.name << " " << r.time;

  // Without a strategy nothing is kept.
  stock_->GetFormulaChartObjectList()->RemoveAll();
  engine_->KeepStrategyStateForReload();
  EXPECT_FALSE(engine_->IsStrategyStateKept());
}

// The chart's way: bars loaded through the host, the strategy updated as a chart formula
// object is when the series changes, and a day of demo ticks streamed in.
class ChartStrategy : public Strategy {
 public:
  int updates = 0;
  int UpdateStockDynamicList(int nMode, int nCount, int nFlag) override {
    ++updates;
    return GetSystemDrawInfo(nMode, nCount, nFlag) ? 1 : 0;
  }
};

TEST_F(SignalsTest, DemoTicksThroughTheThreadReachTheHostOnceASignal) {
  engine_->main.Set("cu2701", 4, 0, 120);
  engine_->SendRequestData();
  engine_->Pump();
  for (int i = 0; i < 20 && !host_.pending.empty(); ++i) {
    host_.Deliver(1);
    engine_->Pump();
  }
  TestStock* stock = engine_->mainStock;
  ASSERT_NE(stock, nullptr);
  ASSERT_EQ(stock->GetMainStockDataCount(), 120);
  stock->MakeSDataInfo(1, 1);
  ChartStrategy strategy;
  MakeFormula(strategy);
  strategy.Info() = strategy_.Info();
  strategy.series = stock;
  strategy.window = engine_.get();
  stock->AddFormulaList(&strategy);
  ASSERT_NE(strategy.GetSystemDrawInfo(), nullptr);
  const int monitorRecords = host_.monitorRecords;
  EXPECT_GT(monitorRecords, 0);  // the full run told the monitor

  // The demo day's ticks as the next trading day's.
  const hostsim::Quote& quote = *charttest::Market().Find("cu2701");
  std::vector<hostsim::Tick> ticks = charttest::Market().Ticks(quote);
  std::reverse(ticks.begin(), ticks.end());
  const uint32_t next = charttest::kTradingDate + 1;
  double high = 0, low = 1e300;
  for (const hostsim::Tick& t : ticks) {
    UPDATECHART_DATA r{};
    std::memset(r.code, ' ', sizeof r.code);
    std::memcpy(r.code, "cu2701", 6);
    r.date = t.time >= 180000 ? charttest::kTradingDate : next;
    r.time = static_cast<uint32_t>(t.time) * 10000;
    r.tradeDate = next;
    r.price = r.open = r.high = r.low = t.price;
    r.volume = static_cast<double>(t.volume);
    r.tickVolume = static_cast<double>(t.tickVolume);
    r.tradeCount = 1;
    r.barSequence = 1;
    UPDATE_DATA_HEADER header{0, 1, &r};
    engine_->SetUpdateData(&header, kUpdateChartSize);
    high = std::max(high, t.price);
    low = std::min(low, t.price);
  }
  // Every tick lands in the new day's bar (whose end is the trading day's until a later
  // record merges into it).
  ASSERT_TRUE(engine_->PumpNotices([&] {
    const DATA_OBJECT& tail = *stock->GetTailStockData();
    return stock->GetMainStockDataCount() == 121 && tail.close == ticks.back().price && tail.high == high &&
           tail.low == low;
  }));
  EXPECT_EQ(stock->GetMainStockDataCount(), 121);
  EXPECT_EQ(stock->GetTailStockData()->high, high);
  EXPECT_EQ(stock->GetTailStockData()->low, low);
  EXPECT_EQ(stock->GetTailStockData()->close, ticks.back().price);
  EXPECT_GT(strategy.updates, 0);
  EXPECT_FALSE(host_.positions.empty());  // every check told the monitor
  std::set<std::tuple<LONGLONG, int, std::string>> once;
  for (const auto& r : host_.raised) {
    EXPECT_TRUE(once.emplace(r.time, r.type, r.name).second) << r.name;
    EXPECT_TRUE(r.log);
  }
  // The strategy taken off an automatic-order chart: its setting log to the server, then the
  // monitor's entry removed.
  strategy.Info().Setup.Excute = 2;
  strategy.ResetSystemInfo();
  EXPECT_EQ(host_.systemLog.size(), 294u);
  EXPECT_EQ(host_.systemLog.substr(0, 2), "88");
  EXPECT_EQ(host_.systemDeletes, 1);
  stock->GetFormulaChartObjectList()->RemoveAll();
}

// A fast cross on a one-minute chart in automatic ordering: the live ticks of a minute
// whose forming bar crosses back and forth with every second raise the bar's signal once,
// when the bar is done, priced by the settings' default kind at the current price inside
// the day's limits.
TEST_F(SignalsTest, TicksThroughOneMinuteRaiseItsSignalOnceAtTheCurrentPrice) {
  // Bar times and result keys as a chart sets them: the start of each bar's interval.
  legacykit::TIV_AFX_DATA& afx = legacykit::TIV_AFX_DATA::GetData();
  const int savedAxis = afx.nAxisMode;
  const int savedSlot = CSysLang::GetChartInfoSlot();
  afx.nAxisMode = 17;
  const ChartInfo axis{17};
  CExecuteLang::SetChartInfo(&axis);
  struct Restore {
    int axis, slot;
    ~Restore() {
      legacykit::TIV_AFX_DATA::GetData().nAxisMode = axis;
      const ChartInfo info{slot};
      CExecuteLang::SetChartInfo(&info);
    }
  } restore{savedAxis, savedSlot};
  engine_->main.Set("cu2701", 1, 60, 120);
  engine_->SendRequestData();
  engine_->Pump();
  for (int i = 0; i < 20 && !host_.pending.empty(); ++i) {
    host_.Deliver(1);
    engine_->Pump();
  }
  TestStock* stock = engine_->mainStock;
  ASSERT_NE(stock, nullptr);
  stock->MakeSDataInfo(1, 1);
  ChartStrategy strategy;
  MakeFormula(strategy,
              "Value1 = MA(Close, 2);\n"
              "Value2 = MA(Close, 3);\n"
              "If CrossUp(Value1, Value2) Then Buy(\"B\", AtMarket);\n"
              "If CrossDown(Value1, Value2) Then Sell(\"S\", AtMarket);");
  strategy.Info() = strategy_.Info();
  strategy.Info().Setup.Trade.StopLoss.Enabled = 0;
  strategy.Info().Setup.Excute = 2;  // automatic orders
  EXPECT_EQ(strategy.Info().Setup.EnterPrice, 0) << "the default kind";
  EXPECT_EQ(strategy.Info().Setup.ExitPrice, 0);
  strategy.series = stock;
  strategy.window = engine_.get();
  stock->AddFormulaList(&strategy);
  ASSERT_NE(strategy.GetSystemDrawInfo(), nullptr);
  const size_t before = host_.raised.size();
  const hostsim::Quote& quote = *charttest::Market().Find("cu2701");

  // Five minutes of the night session, four ticks a second: two flat minutes well above the
  // history, one lower (the fast average falls below the slow one), one whose price moves
  // between a level above the cross and one below it every second and ends above, and the
  // start of the next at its close.
  const double p = stock->GetTailStockData()->close + 500;
  const uint32_t night = charttest::kTradingDate + 1;
  auto priceAt = [&](int second) {
    const int minute = second / 60;
    if (minute < 2) return p;
    if (minute == 2) return p - 100;
    if (minute == 3) return second % 60 == 59 || second % 2 == 0 ? p + 150 : p + 50;
    return p + 150;
  };
  double volume = 200000;
  for (int second = 0; second < 4 * 60 + 10; ++second) {
    for (int k = 0; k < 4; ++k) {
      const int at = 21 * 3600 + second;
      UPDATECHART_DATA r{};
      std::memset(r.code, ' ', sizeof r.code);
      std::memcpy(r.code, "cu2701", 6);
      r.date = charttest::kTradingDate;
      r.time = static_cast<uint32_t>((at / 3600 * 10000 + at / 60 % 60 * 100 + at % 60) * 10000 + k * 2500);
      r.tradeDate = night;
      r.price = r.open = r.high = r.low = priceAt(second);
      r.volume = volume += 1;
      r.tickVolume = 1;
      r.tradeCount = 1;
      r.barSequence = 1;
      UPDATE_DATA_HEADER header{0, 1, &r};
      engine_->SetUpdateData(&header, kUpdateChartSize);
    }
  }
  const int loaded = 120;
  ASSERT_TRUE(engine_->PumpNotices([&] {
    return stock->GetMainStockDataCount() == loaded + 5 && stock->GetTailStockData()->ticks == 40;
  })) << stock->GetMainStockDataCount();
  const int bars = stock->GetMainStockDataCount();
  auto barStart = [](int minute) { return legacykit::MergeDateTime(charttest::kTradingDate, (2100 + minute) * 1000000); };
  ASSERT_EQ(stock->GetStockDynamicList()->GetAt(bars - 1).firstKey, barStart(4));
  ASSERT_EQ(stock->GetStockDynamicList()->GetAt(bars - 5).firstKey, barStart(0));

  // What was raised live: no bar's signal twice. The lower minute's cross down is raised
  // once, as the short's reversal (the long's exit and the short's entry) at the crossing
  // minute's first tick; that minute's sixty crossings back and forth raise nothing, and its
  // close's cross up is raised once, at the next minute's first tick.
  std::set<std::pair<LONGLONG, int>> once;
  std::vector<TestChartHost::Raised> live;
  for (size_t k = before; k < host_.raised.size(); ++k) {
    const auto& r = host_.raised[k];
    EXPECT_TRUE(once.emplace(r.time, r.type).second) << r.type << " at " << r.time;
    EXPECT_EQ(r.incomplete, 0);
    if (r.time >= barStart(4)) live.push_back(r);
  }
  ASSERT_EQ(live.size(), 4u);
  const struct {
    int type;
    LONGLONG time;
  } want[] = {{2, barStart(4)}, {3, barStart(4)}, {4, barStart(5)}, {1, barStart(5)}};
  for (size_t k = 0; k < live.size(); ++k) {
    const auto& r = live[k];
    SCOPED_TRACE(k);
    EXPECT_EQ(r.type, want[k].type);
    EXPECT_EQ(r.time, want[k].time) << "the raising bar's time";
    EXPECT_EQ(r.name, r.type == 3 ? "S" : (r.type == 1 ? "B" : ""));
    EXPECT_EQ(r.enterPrice, 0);
    EXPECT_EQ(r.exitPrice, 0);
    // The default kind prices the order at the current price, here inside the day's limits
    // that the chart holds.
    EXPECT_NEAR(r.current, p + 150, 1e-6);
    EXPECT_NEAR(r.upper, quote.upper, 1e-6);
    EXPECT_NEAR(r.lower, quote.lower, 1e-6);
  }
  EXPECT_LT(quote.lower, p + 150);
  EXPECT_LT(p + 150, quote.upper);
  stock->GetFormulaChartObjectList()->RemoveAll();
}

TEST_F(SignalsTest, TradingDirectionAndTheFirstOrderDecideWhatReachesTheHost) {
  struct Case {
    const char* name;
    int direction, start;
  } cases[] = {
      {"long only: short entries dropped, still examined", 0, 0},
      {"orders from an entry: exits before it go out incomplete", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host_.raised.clear();
    host_.positions.clear();
    engine_ = std::make_unique<TestEngine>();
    engine_->SetMasterIF(&host_);
    // The run itself trades both ways; the check then applies the direction.
    strategy_.Info().Setup.Trade.TradeDirection = 2;
    strategy_.Info().Setup.Start = c.start;
    strategy_.Info().Setup.SignalKey = "KEY01";
    strategy_.Info().RunState[0] = 0;
    strategy_.Info().Setup.AlertSounds[0].OnOff = 1;  // a path that plays nothing
    Load(120);
    strategy_.Info().Setup.Trade.TradeDirection = c.direction;
    strategy_.Info().Setup.Start = c.start;
    strategy_.Info().RunState[0] = 0;
    bool droppedButExamined = false;
    for (int i = 120; i < 200; ++i) {
      const size_t before = host_.raised.size();
      Arrive(i);
      ASSERT_FALSE(host_.positions.empty());
      droppedButExamined = droppedButExamined || (host_.raised.size() == before && host_.positions.back().second == 1 &&
                                                  engine_->reports.back() == 33);
    }
    ASSERT_FALSE(host_.raised.empty());
    bool sawIncomplete = false, sawEntry = false;
    for (const auto& r : host_.raised) {
      if (c.direction == 0 && !r.incomplete) EXPECT_TRUE(r.type == 1 || r.type == 2) << r.type;
      if (r.incomplete) {
        sawIncomplete = true;
        EXPECT_FALSE(sawEntry);  // only before the first order
        EXPECT_FALSE(r.log);
        EXPECT_TRUE(r.type == 2 || r.type == 4);
        EXPECT_EQ(r.accounts, 0);
        EXPECT_EQ(r.key, "");
      } else {
        EXPECT_TRUE(r.log);
        EXPECT_EQ(r.key, r.type == 2 || r.type == 4 ? "KEY01" : "");
        if (r.type == 1 || r.type == 3) sawEntry = true;
      }
    }
    if (c.start == 1) EXPECT_TRUE(sawIncomplete);
    // A check whose only signal was a short entry: nothing raised, yet the monitor hears 1
    // and the report is 33.
    if (c.start == 0) EXPECT_TRUE(droppedButExamined);
    engine_->GetStockList()->RemoveAll();
    stock_->GetFormulaChartObjectList()->RemoveAll();
  }
}

TEST_F(SignalsTest, ANewTickBarOnAMarketTimeAxisIsReported) {
  Load(120);
  auto& afx = legacykit::TIV_AFX_DATA::GetData();
  const int axis = afx.nAxisMode;
  for (int kind : {4, 0}) {
    stock_->periodKind = kind;
    afx.nAxisMode = 19;
    engine_->reports.clear();
    Arrive(120 + kind);
    afx.nAxisMode = axis;
    EXPECT_EQ(std::count(engine_->reports.begin(), engine_->reports.end(), 8192), kind == 0 ? 1 : 0) << kind;
  }
}

TEST_F(SignalsTest, TextMessageSettingsGoThroughTheAccountsUntilOneAnswers) {
  SYSTRADE_INFO info;
  memcpy(info.CodeInfo.shortCode, "cu2701", 6);
  CPtrArray accounts;
  for (const char* number : {"A1", "A2", "A3"}) {
    auto* a = new M_ACCOUNT_INFO;
    a->Number = number;
    accounts.Add(a);
  }
  EXPECT_EQ(engine_->SendSMSSetting(&info, 1), 0);  // no accounts
  info.Setup.AccountList = &accounts;
  host_.smsAnswers = {0, 1, 1};
  EXPECT_EQ(engine_->SendSMSSetting(&info, 1), 1);
  EXPECT_EQ(host_.smsAccounts, (std::vector<std::string>{"A1", "A2"}));
  host_.smsAnswers.clear();
  EXPECT_EQ(engine_->SendSMSSetting(&info, 2), 0);
  EXPECT_EQ(host_.smsAccounts.size(), 5u);
  CSystemSettingMemePage::RemoveAllAccountInfo(&accounts);
}

TEST_F(SignalsTest, TheSettingLogIsLaidOutByteForByte) {
  strcpy(CSysTradeMain::GetTivUserInfo()->userId, "trader0123456");
  auto series = [&](const char* code, int kind, int period, LONG marketKind) {
    auto* s = static_cast<TestStock*>(engine_->NewStock());
    s->periodKind = kind;
    s->period = period;
    s->marketKind = marketKind;
    CODE_INFO info{};
    charttest::MakeCodeInfo(code, info);
    s->CreateStockBase(new CDataObjectArray, nullptr, &info);
    engine_->GetStockList()->AddTail(s);
    return s;
  };
  engine_->mainStock = series("cu2701", 1, 300, 1);
  SYSTRADE_INFO info;
  info.Name = "Cross";
  SYSTRADE_SETUP& s = info.Setup;
  s.Start = 1;
  s.EnterPrice = 3;
  s.ExitPrice = 12;
  s.SignalKey = "KEY-0123456789";
  s.Trade.FixedContracts = 2;
  s.Trade.PyramidingMode = 1;
  s.Trade.EntryLimit = 3;
  s.Trade.ContractLimit = 4;
  s.Trade.StopLoss.Enabled = 1;
  s.Trade.StopEndOfDay = {1, 145500, 0};

  int length = 0;
  char* log = static_cast<char*>(CSysTradeMain::GetSystemLog(engine_.get(), &info, length, 1));
  ASSERT_NE(log, nullptr);
  ASSERT_EQ(length, 294);
  EXPECT_EQ(log[294], '\0');
  const std::string text(log, 294);
  delete[] log;
  char handle[9];
  snprintf(handle, sizeof handle, "%08x", static_cast<unsigned>(reinterpret_cast<uintptr_t>(engine_->GetSafeHwnd())));
  std::string want = "88trader0123" + std::string("Cross") + std::string(27, ' ') + std::string(12, ' ') + handle;
  CODE_INFO code{};
  charttest::MakeCodeInfo("cu2701", code);
  want += std::string(code.shortCode, 40);
  want += "01005" "0000000000" "1" "1" "1" "000000000003" "000000000004" "000000000002" "010001" "145500" "03" "12";
  want += std::string(88, ' ') + "KEY-012345678" + "1" "00" "0000" "0000" + std::string(8, ' ');
  EXPECT_EQ(text, want);

  // A reference series and two accounts: 55 and 32 bytes more each.
  series("cu2702", 0, 30, 2);
  CPtrArray accounts;
  for (const char* number : {"ACC-1", "ACCOUNT-NUMBER-0123456789"}) {
    auto* a = new M_ACCOUNT_INFO;
    a->Number = number;
    a->Quantity = 7;
    accounts.Add(a);
  }
  s.AccountList = &accounts;
  log = static_cast<char*>(CSysTradeMain::GetSystemLog(engine_.get(), &info, length, 0));
  ASSERT_EQ(length, 294 + 55 + 64);
  const std::string more(log, static_cast<size_t>(length));
  delete[] log;
  EXPECT_EQ(more.substr(119, 1), "0");
  EXPECT_EQ(more.substr(276, 10), "0100000002");
  EXPECT_EQ(more.substr(294, 55), "cu2702" + std::string(34, ' ') + "0" "030" "0000000000" "2");
  EXPECT_EQ(more.substr(349, 32), "000000000002ACC-1" + std::string(15, ' '));
  EXPECT_EQ(more.substr(381, 32), "000000000002ACCOUNT-NUMBER-01234");
  s.MultiAccount = 1;
  log = static_cast<char*>(CSysTradeMain::GetSystemLog(engine_.get(), &info, length, 0));
  EXPECT_EQ(std::string(log + 349, 12), "000000000007");
  delete[] log;

  // Sent to the host as built.
  engine_->TivSendSystemLog(const_cast<char*>(more.c_str()), length, nullptr);
  EXPECT_EQ(host_.systemLog, more);
  CSystemSettingMemePage::RemoveAllAccountInfo(&accounts);
  memset(CSysTradeMain::GetTivUserInfo()->userId, 0, 20);
}

}  // namespace
