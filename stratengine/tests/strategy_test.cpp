// The strategy object's base: a moving-average cross strategy with a stop loss, made by
// the formula manager and back-tested over the demo market's daily bars; the last bar's signals
// and forced exits handed to the engine window, the signals since a given time, the update
// run on an appended bar, test mode '9', the FX conversion, the text-message switch and the
// settings log.
#include <cmath>
#include <memory>

#include "engine_fixture.h"
#include "platform/detail/paths.h"
#include "formulacore/calendar.h"
#include "instruments.h"
#include "market.h"
#include "formulacore/catalogue.h"
#include "formulacore/syslang.h"
#include "stratengine/series.h"
#include "stratengine/strategy.h"

namespace enginetest {
namespace {

// Both sides of each comparison run this text: Reference parses it as it stands, and the fixture
// hands a scrambled copy to the strategy. It holds two entries and no exit orders, so the
// protective exits come from the stop loss in the trade settings.
const char kCross[] =
    "Value1 = MA(Close, 3);\n"
    "Value2 = MA(Close, 8);\n"
    "If CrossUp(Value1, Value2) Then Buy(\"B\", AtMarket);\n"
    "If CrossDown(Value1, Value2) Then Sell(\"S\", AtMarket);";

// Gives each bar the same time of day, 15:00:00, so keys of two bars differ by date alone. The
// time part is 150000 * 10000 = 1,500,000,000, which still fits in 32 bits.
LONGLONG Key(LONG date) { return legacykit::MergeDateTime(date, 150000u * 10000u); }

// The demo market's daily bars of one copper future up to 2026-12-16, oldest first.
const std::vector<DATA_OBJECT>& DemoDaily() {
  // Built once, on first use, and shared by the tests after that. The reference stays valid for
  // the whole run, so callers may keep references to single bars.
  static const std::vector<DATA_OBJECT> bars = [] {
    static const instruments::InstrumentSet set = instruments::LoadInstrumentSet(INSTRUMENT_DATA_DIR);
    hostsim::MarketData market(set, 20261216);
    std::vector<hostsim::Bar> daily = market.DailyBars(*market.Find("cu2701"), 400);
    std::vector<DATA_OBJECT> out;
    // The market delivers the newest bar first, so the walk is backwards to store the oldest at
    // index 0. The tests depend on this: index count - 1 is the last bar of a series with count
    // bars.
    for (auto it = daily.rbegin(); it != daily.rend(); ++it) {
      DATA_OBJECT b{};
      b.open = it->open;
      b.high = it->high;
      b.low = it->low;
      b.close = it->close;
      b.volume = static_cast<double>(it->volume);
      b.businessDate = it->date;
      // All three keys are equal, so a lookup by any of them finds the same bar, and the tests can
      // compare signal times with secondKey.
      b.firstKey = b.secondKey = b.alignKey = Key(it->date);
      out.push_back(b);
    }
    return out;
  }();
  return bars;
}
// Uses at(), so an index past the available history throws instead of reading beyond the vector.
const DATA_OBJECT& DailyBar(int i) { return DemoDaily().at(static_cast<size_t>(i)); }

// Stands in for the engine's window and records what the strategy reports to it. Calls are
// appended in the order they arrive, and nothing is cleared here, so a test that runs several
// times either clears a list first or checks the totals.
class TestEngineWindow : public CWnd, public CSeriesHost, public CSystemHost {
 public:
  std::vector<int> monitors, smsModes, lastCalc, changes;
  std::vector<LONGLONG> stops;
  // One inner vector per handover. An empty handover still adds an entry, so "called with nothing"
  // and "not called" can be told apart.
  std::vector<std::vector<TRADE_SIGNAL>> signals, exits;
  std::vector<int> sequences;
  std::vector<std::pair<int, int>> logs;  // length, full
  int inits = 0, resetStops = 0, chartType = 0, allData = 1;
  // The answer given to a text-message request. A test sets it to 0 to play a window that could
  // not send.
  int smsAnswer = 1;

  void ModifyMonitorInfo(int code, int) override { monitors.push_back(code); }
  int GetAllStockDataExist() override { return allData; }
  void InitTradeSignal() override { ++inits; }
  void SetStopEndOfDay(LONGLONG v) override { stops.push_back(v); }
  void ResetEstimatedStops() override { ++resetStops; }
  void SetSignalOfLastData(CPtrArray* list) override { signals.push_back(Take(list)); }
  void SetForceExitSignalOfLastData(CPtrArray* list) override { exits.push_back(Take(list)); }
  void SetLastSignalSequence(int n) override { sequences.push_back(n); }
  void SetThreadSystemLastCalcInfo(int done) override { lastCalc.push_back(done); }
  int SendSMSSetting(SYSTRADE_INFO*, int mode) override {
    smsModes.push_back(mode);
    return smsAnswer;
  }
  int GetChartType() override { return chartType; }
  // Returns a new[] buffer of 8 zero bytes that is not kept here. The full flag is parked in
  // pendingFull because the later send call does not receive it.
  BYTE* GetSystemLog(SYSTRADE_INFO*, int& length, int full) override {
    length = 8;
    pendingFull = full;
    return new BYTE[8]();
  }
  void TivSetChangeTradeEXInfo(int mode, void*) override { changes.push_back(mode); }
  // Pairs the length with the flag of the latest GetSystemLog call, so it relies on the log having
  // been fetched just before it is sent.
  void TivSendSystemLog(void*, int length, void*) override { logs.emplace_back(length, pendingFull); }

 private:
  // Takes over the signals: each is copied, then deleted, and the list is emptied so that the
  // sender keeps no dangling pointers. The list must not be null and its entries must be
  // TRADE_SIGNAL objects made with new.
  static std::vector<TRADE_SIGNAL> Take(CPtrArray* list) {
    std::vector<TRADE_SIGNAL> out;
    for (INT_PTR i = 0; i < list->GetSize(); ++i) {
      auto* s = static_cast<TRADE_SIGNAL*>(list->GetAt(i));
      out.push_back(*s);
      delete s;
    }
    list->RemoveAll();
    return out;
  }
  // Stays -1 until a log has been asked for, which would show up in the logs as a send without a
  // fetch.
  int pendingFull = -1;
};

// A daily series whose code record and host window are plain members, so that Attach and single
// tests can change them directly.
class TestSeries : public CStockBase {
 public:
  CODE_INFO code{};
  CWnd* host = nullptr;
  CODE_INFO* GetChartCodeTable() override { return &code; }
  int GetChartPeriodKind() override { return 4; }
  int GetChartPeriod() override { return 1; }
  CWnd* GetMainWnd() override { return host; }
};

// The strategy object of a chart: the engine's bases and the executor made and compiled on
// first use.
class TestStrategy : public CBaseObject, public CFormulaBase, public CSystemBase {
 public:
  // Borrowed pointers set by Attach. They are null in a strategy that was not attached, which is
  // how the run without series or window is tested.
  CStockBase* series = nullptr;
  CWnd* window = nullptr;
  int before = 0, after = 0, afterUpdate = 0, simulationFiles = 0, compiles = 0;

  // The cast matters because the result travels as void*. With several base classes the
  // CSystemBase part has its own address, and a bare this would give the caller the address of the
  // whole object instead.
  void* GetSystemBaseObject() override { return static_cast<CSystemBase*>(this); }
  void* GetFormulaBaseObject() override { return static_cast<CFormulaBase*>(this); }
  _FORMULA_BASICINFO& Formula() { return m_SelectFormula; }
  CObject* GetStockObject() override { return series; }
  CWnd* GetMainWnd() override { return window; }
  // The executor is made on the first call and reused by later runs, even when the bars change.
  // The compiles counter lets a test prove that two runs compile the text once.
  CExecuteLang* GetExecuteLang() override {
    if (m_pExecuteLang == nullptr) {
      ++compiles;
      m_pExecuteLang = new CExecuteLang;
      if (!m_pExecuteLang->ParseExecute(&m_SelectFormula, 1, nullptr))
        ThrowParseExecuteLangErrorMsg(m_pExecuteLang);
    }
    return m_pExecuteLang;
  }
  // Follows the test mode, so switching to '9' through SetTestModeBase also changes the input mode
  // from 0 to 9.
  int GetInputMode() override { return GetTestMode() == '9' ? 9 : 0; }
  void SetMakeSimulationFile() override { ++simulationFiles; }
  void BaseBeforeGetResult() override { ++before; }
  void BaseAfterGetResult() override { ++after; }
  void BaseAfterGetResultUpdate() override { ++afterUpdate; }
  void SetTestModeBase(char mode) override { SetTestMode(mode); }
  char GetTestModeBase() override { return GetTestMode(); }
  SYSTRADE_SETUP& Setup() { return m_SysTradeInfo.Setup; }
  CExecuteLang* Executor() { return m_pExecuteLang; }
  // Plants a hand-made result without passing ownership. A test must set it back to null before
  // its table is destroyed, because the strategy is a fixture member and outlives it.
  void SetResult(CPtrArray* result) { m_pResultList = result; }
};

// The same back-test straight through the formula engine.
struct Reference {
  // The input block holds pointers to info and bars, so all of them are members and live as long
  // as the engine that reads them. The tests keep the object in scope while they read the result.
  CSysLang lang{CString("Reference"), 2, CString(kCross)};
  CArrayEx<DATA_OBJECT> bars;
  SysLangSeriesInfo info{};
  SysLangResultInput input{};
  CPtrArray* Run(int count, const TRADE_INFO& trade, const SysLangSeriesInfo& series) {
    lang.Parse('N', 1);
    bars.SetSize(count);
    for (int i = 0; i < count; ++i) bars[i] = DailyBar(i);
    // Works on a copy of the series record, since the input needs a pointer to a record that can
    // be changed.
    info = series;
    input = SysLangResultInput{};
    input.resultMode = 0;
    input.reserved = -1;
    input.barCount = count;
    input.series[0] = input.series[99] = &info;
    input.bars[0] = &bars;
    lang.SetTradeInfo(trade);
    lang.SetData(&input);
    return lang.GetResult(&input);
  }
};

// Deletes the signals and empties the list, so the same list can be filled again by the next
// query. It fits lists of TRADE_SIGNAL; lists of matched cores have their own reset functions in
// CSystemBase.
void FreeSignals(CPtrArray& list) {
  for (INT_PTR i = 0; i < list.GetSize(); ++i) delete static_cast<TRADE_SIGNAL*>(list.GetAt(i));
  list.RemoveAll();
}

// Element 0 of a result is the table with one entry per bar; Entry and Fills build on this. The
// result must not be null.
CPtrArray& Table(CPtrArray* result) { return *static_cast<CPtrArray*>(result->GetAt(0)); }
SIGNAL_RESULT* Entry(CPtrArray* result, INT_PTR i) { return static_cast<SIGNAL_RESULT*>(Table(result).GetAt(i)); }
// Turns a missing fill list into an empty vector, so callers can loop without a null check. The
// cores still belong to the result and must not be deleted or used after it is gone.
std::vector<const SIGNAL_CORE*> Fills(CPtrArray* result, INT_PTR i) {
  std::vector<const SIGNAL_CORE*> out;
  if (CPtrArray* f = Entry(result, i)->Fills)
    for (INT_PTR j = 0; j < f->GetSize(); ++j) out.push_back(static_cast<const SIGNAL_CORE*>(f->GetAt(j)));
  return out;
}

class StrategyTest : public EngineTest {
 protected:
  // Prepares the formula in a fixed order: the manager first creates the data block, and only then
  // can the header and body be written. The assertion on data stops the setup before a null block
  // is used.
  void SetUp() override {
    EngineTest::SetUp();
    SetFormulaLanguage(kFormulaLangEnglish);
    fs::create_directories(platform::ResolvePath(CString(CFormulaManager::GetExcuteDirectory()) +
                                                 CFormulaManager::GetFormulaPath(KIND_FUNCTION)));
    ASSERT_TRUE(window.CreateEx(0, AfxRegisterWndClass(0), "engine", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    // The strategy as the formula manager makes it, its text held scrambled.
    strategy.Formula().name = "Cross";
    strategy.Formula().kind = KIND_STRATEGY;
    strategy.Formula().path = PathOf("Cross.sts").c_str();
    CFormulaManager manager;
    manager.LoadNewFormula(&strategy.Formula());
    ASSERT_NE(strategy.Formula().data, nullptr);
    // The text is written straight into the body below, so the verified mark is set by hand as
    // well.
    CFormulaManager::GetFormulaHeader(&strategy.Formula())->verified = 1;
    CString text(kCross);
    // Scrambles the local copy in place; kCross stays readable for the reference run.
    CFormulaManager::SecurityTempSet(text, 1);
    CFormulaManager::GetFormulaBody(&strategy.Formula())->text = text;
    // The reference runs receive this same Trade block, so both back-tests apply the same 1.5
    // percent stop.
    TRADE_INFO& t = strategy.Setup().Trade;
    t.StopLoss.Enabled = 1;
    t.StopLoss.Unit = 0;
    t.StopLoss.Value = 1.5;  // percent
  }
  void TearDown() override {
    // The list holds the plain address of the fixture's series, so it is emptied before the window
    // goes.
    window.GetStockList()->RemoveAll();
    window.DestroyWindow();
    EngineTest::TearDown();
  }
  // The series with its first count daily bars, on the engine window.
  void Attach(int count) {
    // Starts from a blank record, so changes made by an earlier attachment do not carry over.
    series.code = CODE_INFO{};
    // The full code is a fixed-width field padded with blanks and without a terminator. The short
    // code keeps the zeros of the fresh record after its six characters.
    std::memset(series.code.fullCode, ' ', sizeof series.code.fullCode);
    std::memcpy(series.code.fullCode, "IF2612", 6);
    std::memcpy(series.code.shortCode, "IF2612", 6);
    series.code.basePriceUnit = series.code.priceUnit = series.code.hostValue8 = 1;
    series.code.notationBase = 1;
    // A recognisable value that tests look for later, in the settings and in copied sequence
    // signals, to prove that this record was passed on.
    series.code.codeTableRef = 0xC0DEu;
    // With this rate a commission of 1.5 becomes 10.5 in the FX test. The market kind '0' below is
    // the ordinary case, which that test changes to '9'.
    series.code.marketTime.exchangeRate = 7.0;
    series.code.marketTime.marketKind = '0';
    series.host = &window;
    auto* bars = new CDataObjectArray;
    // A count of 0 leaves the list empty, which the test without bars uses.
    for (int i = 0; i < count; ++i) bars->Add(DailyBar(i));
    series.CreateStockBase(bars, new CDataObjectArray, nullptr);
    series.MakeSDataInfo(1, 1);
    // Every call adds the same address again, so a test that attaches a second time clears the
    // list first. Otherwise the window would list the series twice.
    window.GetStockList()->AddTail(&series);
    strategy.series = &series;
    strategy.window = &window;
  }
  // The smallest bar count from 20 on whose last bar fills a core of the wanted kind.
  int CountWithLastFill(bool forcedExit) {
    // Runs a fresh reference for each length, so nothing carries over between tries. Attach must
    // have been called, because the series record is read from there. The result is -1 when a run
    // fails or no length up to 199 fits, and callers check for a positive count.
    for (int n = 20; n < 200; ++n) {
      Reference r;
      CPtrArray* result = r.Run(n, strategy.Setup().Trade, *series.GetSDataInfo());
      if (!result) {
        ADD_FAILURE() << r.lang.GetRuntimeError();
        return -1;
      }
      // The range test is compared with the flag, so one line serves both searches. A filled core
      // of type 11 matches when forcedExit is true; one of type 1 gives false == false and matches
      // when it is false.
      for (const SIGNAL_CORE* c : Fills(result, n - 1))
        if (c->Status == 1 && ((c->Type >= 11 && c->Type <= 15) == forcedExit)) return n;
    }
    return -1;
  }

  // Members are destroyed in reverse order: the strategy goes first, while the series and window
  // it points to still exist.
  TestEngineWindow window;
  TestSeries series;
  TestStrategy strategy;
};

// Runs the strategy on two lengths, one ending on an ordinary signal and one on a forced exit, and
// checks each against the reference bar by bar.
TEST_F(StrategyTest, FullRunIsTheRuntimesBackTestAndHandsOnTheLastBarsSignals) {
  // One bar is enough here. The search takes its bars from the demo data and needs the series for
  // its description alone.
  Attach(1);
  const int withSignal = CountWithLastFill(false);
  const int withStop = CountWithLastFill(true);
  ASSERT_GT(withSignal, 0);
  ASSERT_GT(withStop, 0);
  window.GetStockList()->RemoveAll();

  for (int count : {withSignal, withStop}) {
    SCOPED_TRACE(count);
    Attach(count);
    // The handed-over lists are cleared for each pass, while the counters run on; that is why the
    // checks after the loop expect 2 of each.
    window.signals.clear();
    window.exits.clear();
    CPtrArray* result = strategy.GetSystemDrawInfo();
    ASSERT_NE(result, nullptr) << strategy.Executor()->GetRuntimeError();
    EXPECT_EQ(strategy.GetResultList(), result);
    Reference r;
    CPtrArray* expected = r.Run(count, strategy.Setup().Trade, *series.GetSDataInfo());
    ASSERT_EQ(Table(result).GetSize(), Table(expected).GetSize());
    for (INT_PTR i = 0; i < Table(result).GetSize(); ++i) {
      auto mine = Fills(result, i), theirs = Fills(expected, i);
      ASSERT_EQ(mine.size(), theirs.size()) << "bar " << i;
      for (size_t j = 0; j < mine.size(); ++j) {
        EXPECT_EQ(mine[j]->Type, theirs[j]->Type);
        EXPECT_EQ(mine[j]->Price, theirs[j]->Price);
      }
    }
    EXPECT_EQ(strategy.GetOpenContract(), Entry(expected, count - 1)->Position);

    // The last bar's fills, split into signals and forced exits.
    std::vector<TRADE_SIGNAL> wantSignals, wantExits;
    for (const SIGNAL_CORE* c : Fills(expected, count - 1)) {
      TRADE_SIGNAL s;
      // A forced exit is reported as the exit of its side: type 11 on side 1 becomes 2, on side -1
      // it becomes 4. An ordinary type such as 3 is passed on unchanged.
      s.CurrentType = c->Type >= 11 ? (c->Side != -1 ? 2 : 4) : c->Type;
      s.Sequence = c->Sequence;
      s.Name = c->Name;
      (c->Type >= 11 ? wantExits : wantSignals).push_back(s);
    }
    // Both lists must arrive exactly once per run, even if one of them is empty.
    ASSERT_EQ(window.signals.size(), 1u);
    ASSERT_EQ(window.exits.size(), 1u);
    ASSERT_EQ(window.signals[0].size(), wantSignals.size());
    ASSERT_EQ(window.exits[0].size(), wantExits.size());
    // Sizes are asserted before this is called, so indexing want by the length of got stays in
    // range.
    auto same = [&](const std::vector<TRADE_SIGNAL>& got, const std::vector<TRADE_SIGNAL>& want) {
      for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].CurrentType, want[i].CurrentType);
        EXPECT_EQ(got[i].CompletedType, 0);
        // Signals pushed after a run carry no price, shown as -1. Forced exits fetched through
        // GetForceExitSignal do carry one, as a later test checks.
        EXPECT_EQ(got[i].CurrentPrice, -1.0);
        EXPECT_EQ(got[i].CompletedPrice, -1.0);
        EXPECT_EQ(got[i].BarTime, DailyBar(count - 1).secondKey);
        EXPECT_EQ(got[i].Sequence, want[i].Sequence);
        EXPECT_STREQ(got[i].Name, want[i].Name);
      }
    };
    same(window.signals[0], wantSignals);
    same(window.exits[0], wantExits);
    EXPECT_FALSE(window.sequences.empty());
    window.GetStockList()->RemoveAll();
  }
  EXPECT_EQ(strategy.compiles, 1);  // made and compiled once
  EXPECT_EQ(window.inits, 2);
  EXPECT_EQ(window.lastCalc, (std::vector<int>{1, 1}));
  EXPECT_EQ(window.monitors, (std::vector<int>{kMonitorSystemRunEnded, kMonitorSystemRunEnded}));
  EXPECT_EQ(strategy.before, 2);
  EXPECT_EQ(strategy.after, 2);
  EXPECT_EQ(strategy.simulationFiles, 2);
  EXPECT_TRUE(window.stops.empty());  // no same-day exit
  // The settings carry the series' code record.
  EXPECT_EQ(strategy.GetSysTradeInfo()->CodeInfo.codeTableRef, 0xC0DEu);
}

// An empty series still reports the end of the run, but the trade signals are not initialised. A
// strategy with neither series nor window must answer every query with null or 0.
TEST_F(StrategyTest, WithoutBarsOrDailyDataTheRunEnds) {
  Attach(0);
  EXPECT_EQ(strategy.GetSystemDrawInfo(), nullptr);
  EXPECT_EQ(window.monitors, std::vector<int>{kMonitorSystemRunEnded});
  EXPECT_EQ(window.inits, 0);
  TestStrategy alone;
  EXPECT_EQ(alone.GetSystemDrawInfo(), nullptr);
  EXPECT_EQ(alone.GetSystemDrawInfo(2, 1, 1), nullptr);
  EXPECT_EQ(alone.GetTradeSignal(nullptr, 0, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(alone.GetOpenContract(), 0);
}

TEST_F(StrategyTest, SignalsAndForcedExitsSinceATime) {
  const int count = 160;
  Attach(count);
  ASSERT_NE(strategy.GetSystemDrawInfo(), nullptr);
  CPtrArray* result = strategy.GetResultList();
  const LONGLONG previous = DailyBar(count - 2).secondKey;

  // Everything from the first bar: signals oldest first, of the bars before the last.
  CPtrArray current, completed;
  LONGLONG last = 0;
  const LONGLONG from = DailyBar(0).secondKey;
  ASSERT_EQ(strategy.GetTradeSignal(&series, from, &last, &current, &completed), 1);
  EXPECT_EQ(last, DailyBar(count - 1).secondKey);
  std::vector<std::pair<LONGLONG, int>> want;
  int stopsBefore = 0;
  // Stops before the last bar: with 160 bars it covers indexes 0 to 158. Bar 159 belongs to the
  // current signals, not to the completed ones.
  for (int i = 0; i < count - 1; ++i)
    for (const SIGNAL_CORE* c : Fills(result, i)) {
      if (c->Type <= 4 && c->Status) want.emplace_back(DailyBar(i).secondKey, c->Type);
      if (c->Type >= 11 && c->Type <= 15) ++stopsBefore;
    }
  ASSERT_EQ(static_cast<size_t>(completed.GetSize()), want.size());
  for (INT_PTR i = 0; i < completed.GetSize(); ++i) {
    auto* s = static_cast<TRADE_SIGNAL*>(completed.GetAt(i));
    EXPECT_EQ(s->BarTime, want[i].first);
    EXPECT_EQ(s->CompletedType, want[i].second);
    EXPECT_EQ(s->CurrentType, 0);
    EXPECT_EQ(s->CurrentPrice, -1.0);
  }
  // For the last bar the status is not tested, so pending cores count as current signals too,
  // unlike the completed ones above.
  const auto lastFills = Fills(result, count - 1);
  EXPECT_EQ(current.GetSize(), std::count_if(lastFills.begin(), lastFills.end(),
                                             [](const SIGNAL_CORE* c) { return c->Type <= 4; }));
  FreeSignals(current);
  FreeSignals(completed);

  // Forced exits: only the 12 newest matched records of the earlier bars are looked at.
  CPtrArray range;
  strategy.GetMatchingResult(from, previous, &range);
  // There must be more than 12 records, or the limit would not come into play.
  ASSERT_GT(range.GetSize(), 12);
  int exitsInFirst12 = 0;
  for (INT_PTR i = 0; i < 12; ++i) {
    const SIGNAL_CORE* c = static_cast<SIGNAL_CORE_EX*>(range.GetAt(i))->Core;
    if (c->Type >= 11 && c->Status) ++exitsInFirst12;
  }
  // These entries are SIGNAL_CORE_EX records rather than TRADE_SIGNAL objects, so FreeSignals must
  // not be used on them.
  CSystemBase::ResetSignalCoreExList(&range);
  // At least one forced exit has to lie beyond the 12 records. Without that, a query that ignored
  // the limit would give the same number and pass.
  ASSERT_GT(stopsBefore, exitsInFirst12);
  ASSERT_EQ(strategy.GetForceExitSignal(&series, from, &current, &completed), 1);
  EXPECT_EQ(completed.GetSize(), exitsInFirst12);
  LONGLONG previousTime = 0;
  for (INT_PTR i = 0; i < completed.GetSize(); ++i) {
    auto* s = static_cast<TRADE_SIGNAL*>(completed.GetAt(i));
    EXPECT_TRUE(s->CompletedType == 2 || s->CompletedType == 4);
    EXPECT_GE(s->BarTime, previousTime);  // oldest first
    previousTime = s->BarTime;
  }
  FreeSignals(current);
  FreeSignals(completed);

  // Forced exits fire at once (ForceExit 0): from the previous bar there is nothing to add.
  ASSERT_EQ(strategy.GetForceExitSignal(&series, previous, &current, &completed), 1);
  EXPECT_EQ(completed.GetSize(), 0);
  FreeSignals(current);
}

TEST_F(StrategyTest, ForcedExitsTakeTheirSidesExitType) {
  // A stop of a long position is a long exit, of a short one a short exit.
  Attach(1);
  window.GetStockList()->RemoveAll();
  const int count = CountWithLastFill(true);
  ASSERT_GT(count, 0);
  Attach(count);
  ASSERT_NE(strategy.GetSystemDrawInfo(), nullptr);
  CPtrArray current;
  // Accepts a null completed list when the caller wants the current exits alone, and a start time
  // of 0 still delivers those of the last bar.
  ASSERT_EQ(strategy.GetForceExitSignal(&series, 0, &current, nullptr), 1);
  const auto lastFills = Fills(strategy.GetResultList(), count - 1);
  std::vector<int> want;
  for (const SIGNAL_CORE* c : lastFills)
    if (c->Type >= 11) want.push_back(c->Side == -1 ? 4 : 2);
  ASSERT_EQ(static_cast<size_t>(current.GetSize()), want.size());
  for (INT_PTR i = 0; i < current.GetSize(); ++i) {
    auto* s = static_cast<TRADE_SIGNAL*>(current.GetAt(i));
    EXPECT_EQ(s->CurrentType, want[i]);
    EXPECT_NE(s->CurrentPrice, -1.0);  // the core's price
  }
  FreeSignals(current);
}

TEST_F(StrategyTest, UpdateRunOnAnAppendedBarMatchesAFullRun) {
  const int count = 90;
  Attach(count);
  ASSERT_NE(strategy.GetSystemDrawInfo(), nullptr);
  // The new bar goes into the series' dynamic list, apart from the 90 daily bars, so the update
  // has to read across both to see 91.
  series.GetStockDynamicList()->Add(DailyBar(count));
  CPtrArray* updated = strategy.GetSystemDrawInfo(2, 1, 1);
  ASSERT_NE(updated, nullptr) << strategy.Executor()->GetRuntimeError();
  EXPECT_EQ(strategy.afterUpdate, 1);
  Reference r;
  CPtrArray* expected = r.Run(count + 1, strategy.Setup().Trade, *series.GetSDataInfo());
  ASSERT_EQ(Table(updated).GetSize(), count + 1);
  // Compares indexes 87 to 90, the appended bar and the three before it, where an update could
  // differ from a full run.
  for (int i = count - 3; i <= count; ++i) {
    auto mine = Fills(updated, i), theirs = Fills(expected, i);
    ASSERT_EQ(mine.size(), theirs.size()) << "bar " << i;
    for (size_t j = 0; j < mine.size(); ++j) EXPECT_EQ(mine[j]->Type, theirs[j]->Type);
  }
  EXPECT_EQ(strategy.GetOpenContract(), Entry(expected, count)->Position);
  // Mode 1 recalculates the last bar; other modes do nothing.
  EXPECT_NE(strategy.GetSystemDrawInfo(1, 0, 1), nullptr);
  // Still 1 after the mode 1 call: the hook after an update belongs to mode 2.
  EXPECT_EQ(strategy.afterUpdate, 1);
  EXPECT_EQ(strategy.GetSystemDrawInfo(3, 0, 1), nullptr);
}

// Test mode '9' limits the run by the last day index instead of by the number of bars.
TEST_F(StrategyTest, TestModeNineRunsToTheLastDayOnlyAndNeverUpdates) {
  Attach(60);
  series.SetLastDayIndex(39);
  strategy.SetTestModeBase('9');
  CPtrArray* result = strategy.GetSystemDrawInfo();
  ASSERT_NE(result, nullptr) << strategy.Executor()->GetRuntimeError();
  // Counts the bars the run has reached by their stamp. Last day index 39 includes bars 0 to 39,
  // so 40 of the 60 are stamped.
  int stamped = 0;
  for (INT_PTR i = 0; i < Table(result).GetSize(); ++i)
    if (Entry(result, i)->Stamp > 0) ++stamped;
  EXPECT_EQ(stamped, 40);
  EXPECT_EQ(strategy.GetSystemDrawInfo(2, 1, 1), nullptr);
}

TEST_F(StrategyTest, FxConversionOnlyInUsageTypeNine) {
  // Method or unit 1 marks an amount, which is multiplied by the rate; 0 marks a percentage, which
  // is left alone. At a rate of 2 the stop loss of 4 becomes 8, while the trailing stop of 5 stays
  // 5.
  TRADE_INFO t{};
  t.CommissionMethod = 1;
  t.EntryCommission = t.ExitCommission = 2;
  t.SlippageMethod = 0;
  t.EntrySlippage = t.ExitSlippage = 3;
  t.StopLoss = {1, 1, 4, 0};
  t.StopTrailing = {1, 0, 0, 5, 0, 0};
  t.StopProfitTarget = {1, 1, 6, 0};
  t.StopInactivity = {1, 1, 10, 7, 0};
  CSystemBase::ConvFXTradingInfo(&t, 2.0);
  EXPECT_EQ(t.EntryCommission, 4);
  EXPECT_EQ(t.ExitCommission, 4);
  EXPECT_EQ(t.EntrySlippage, 3);  // percent: unchanged
  EXPECT_EQ(t.StopLoss.Value, 8);
  EXPECT_EQ(t.StopTrailing.Value, 5);
  EXPECT_EQ(t.StopProfitTarget.Value, 12);
  EXPECT_EQ(t.StopInactivity.Value, 14);

  // This setting is shared by the whole process, hence the reference and the saved value that is
  // put back below.
  int& usage = legacykit::TIV_AFX_DATA::GetData().nLibraryUsage;
  const int saved = usage;
  Attach(40);
  series.code.marketTime.marketKind = '9';
  strategy.Setup().Trade.CommissionMethod = 1;
  strategy.Setup().Trade.EntryCommission = 1.5;
  for (int kind : {0, 9}) {
    usage = kind;
    ASSERT_NE(strategy.GetSystemDrawInfo(), nullptr);
    // The engine gets a converted copy: 1.5 * 7.0 = 10.5 for usage 9, and the plain 1.5 for usage
    // 0.
    EXPECT_EQ(strategy.Executor()->GetEngine()->GetStrategy()->GetTradeInfo().EntryCommission, kind == 9 ? 10.5 : 1.5);
  }
  usage = saved;
  // If the conversion changed the settings themselves, every further run would multiply them by
  // the rate again.
  EXPECT_EQ(strategy.Setup().Trade.EntryCommission, 1.5);  // the settings stay
}

// Notices follow changes of state. The window hears mode 1 when messages go on and mode 2 when
// they go off, and repeated runs in the same state send nothing.
TEST_F(StrategyTest, TextMessageSwitchIsSentOnceEachWay) {
  Attach(30);
  strategy.SetSystemTradeExcute(2);
  strategy.SetSystemTradeExcute(2);
  EXPECT_EQ(window.changes, std::vector<int>{2});
  strategy.Setup().SmsOn = 1;
  ASSERT_NE(strategy.GetSystemDrawInfo(), nullptr);
  ASSERT_NE(strategy.GetSystemDrawInfo(), nullptr);
  EXPECT_EQ(window.smsModes, std::vector<int>{1});
  EXPECT_EQ(strategy.GetSMSState(), 1);
  strategy.SetSystemTradeExcute(1);  // clears SmsOn
  EXPECT_EQ(strategy.Setup().SmsOn, 0);
  ASSERT_NE(strategy.GetSystemDrawInfo(), nullptr);
  ASSERT_NE(strategy.GetSystemDrawInfo(), nullptr);
  EXPECT_EQ(window.smsModes, (std::vector<int>{1, 2}));
  EXPECT_EQ(strategy.GetSMSState(), 2);
  // A notice the window could not send is tried again on the next run.
  strategy.SetSystemTradeExcute(2);
  strategy.Setup().SmsOn = 1;
  // A failed send must not count as done. Both checks therefore send mode 1, which adds two
  // entries, and the state settles with the second.
  window.smsAnswer = 0;
  strategy.CheckSysTradeSMSInfo();
  window.smsAnswer = 1;
  strategy.CheckSysTradeSMSInfo();
  EXPECT_EQ(window.smsModes, (std::vector<int>{1, 2, 1, 1}));
}

TEST_F(StrategyTest, SettingsLogOnlyForChartTypeZero) {
  Attach(30);
  struct Row {
    int chartType, excute;
    size_t logs;
  };
  // A log needs both chart type 0 and execution mode 2; the second and third rows each break one
  // of the two conditions.
  for (Row row : {Row{0, 2, 1}, Row{1, 2, 0}, Row{0, 1, 0}}) {
    // Packs the row into one number for failure messages: chart type 1 with mode 2 shows as 12.
    SCOPED_TRACE(row.chartType * 10 + row.excute);
    window.logs.clear();
    window.chartType = row.chartType;
    strategy.Setup().Excute = row.excute;
    ASSERT_NE(strategy.GetSystemDrawInfo(), nullptr);
    ASSERT_EQ(window.logs.size(), row.logs);
    if (row.logs) EXPECT_EQ(window.logs[0], std::make_pair(8, 1));
  }

  // Resetting sends the short log in automatic mode and frees the accounts and extra block.
  window.logs.clear();
  window.chartType = 0;
  strategy.Setup().Excute = 2;
  // The list, the account and the extra block are handed over to the settings, so the reset has to
  // free them and clear both pointers. The test does not delete them itself.
  strategy.Setup().AccountList = new CPtrArray;
  auto* account = new M_ACCOUNT_INFO;
  account->Password = "secret";
  strategy.Setup().AccountList->Add(account);
  strategy.Setup().ExtInfo = ::operator new(16);
  window.monitors.clear();
  strategy.ResetSystemInfo();
  EXPECT_EQ(window.logs, (std::vector<std::pair<int, int>>{{8, 0}}));
  EXPECT_EQ(window.monitors, std::vector<int>{kMonitorSystemReset});
  EXPECT_EQ(window.resetStops, 1);
  EXPECT_EQ(strategy.Setup().AccountList, nullptr);
  EXPECT_EQ(strategy.Setup().ExtInfo, nullptr);
}

// A per-bar table made by hand: three bars with their fills and order blocks.
class ResultTable {
 public:
  // Builds the same shape the engine returns, with the bar table as element 0. Each bar starts
  // with an empty fill list and no order block.
  ResultTable() {
    auto* bars = new CPtrArray;
    list.Add(bars);
    for (LONG date : {20261201, 20261202, 20261203}) {
      auto* bar = new SIGNAL_RESULT{Key(date), 0, 0, new CPtrArray, nullptr};
      bars->Add(bar);
    }
  }
  // The table owns every core placed in it, so a core may sit in one list only; a second place
  // would delete it twice.
  ~ResultTable() {
    auto* bars = static_cast<CPtrArray*>(list[0]);
    for (INT_PTR i = 0; i < bars->GetSize(); ++i) {
      auto* bar = static_cast<SIGNAL_RESULT*>(bars->GetAt(i));
      Free(bar->Fills);
      if (SIGNAL_SEQUENCE_CORE* o = bar->Orders) {
        // Names all twelve order lists, because each is a separate pointer. Lists that a test did
        // not fill are null and are skipped by Free.
        for (CPtrArray* a : {o->BuyClose, o->BuyMarket, o->BuyPrice, o->SellClose, o->SellMarket, o->SellPrice,
                             o->ExitLongClose, o->ExitLongMarket, o->ExitLongPrice, o->ExitShortClose,
                             o->ExitShortMarket, o->ExitShortPrice})
          Free(a);
        delete o;
      }
      delete bar;
    }
    delete bars;
  }
  SIGNAL_RESULT* Bar(int i) { return static_cast<SIGNAL_RESULT*>(static_cast<CPtrArray*>(list[0])->GetAt(i)); }
  // Makes a filled core unless another state is given. The price follows from the type, for
  // example 120 for type 12, so cores of different types can be told apart.
  static SIGNAL_CORE* Core(int type, int kind, int state = 1, const char* name = "n") {
    auto* c = new SIGNAL_CORE{};
    c->Status = state;
    c->Type = type;
    c->OrderKind = kind;
    c->Name = name;
    c->Price = type * 10;
    return c;
  }
  void Fill(int bar, SIGNAL_CORE* core) { Bar(bar)->Fills->Add(core); }
  // Creates the order block on first use and returns the same one afterwards. It starts zeroed, so
  // a list counts only once the test sets both its pointer and its count.
  SIGNAL_SEQUENCE_CORE& Orders(int bar) {
    if (!Bar(bar)->Orders) Bar(bar)->Orders = new SIGNAL_SEQUENCE_CORE{};
    return *Bar(bar)->Orders;
  }
  static CPtrArray* Of(std::initializer_list<SIGNAL_CORE*> cores) {
    auto* a = new CPtrArray;
    for (SIGNAL_CORE* c : cores) a->Add(c);
    return a;
  }
  CPtrArray list;

 private:
  static void Free(CPtrArray* a) {
    if (!a) return;
    for (INT_PTR i = 0; i < a->GetSize(); ++i) delete static_cast<SIGNAL_CORE*>(a->GetAt(i));
    delete a;
  }
};

// The first bar of the range is filtered more strictly than later ones. Of its five cores, the
// type 1 order of kind 1 stays, the one of kind 2 drops out, types 14 and 7 drop out, and type 11
// stays only when StopTiming is 1.
TEST_F(StrategyTest, MatchingOverARangeKeepsOnlyTheFirstBarsCloseSignals) {
  ResultTable table;
  table.Fill(0, ResultTable::Core(1, 1, 1, "at close"));
  table.Fill(0, ResultTable::Core(1, 2, 1, "market"));
  table.Fill(0, ResultTable::Core(14, 1));
  table.Fill(0, ResultTable::Core(11, 1, 1, "stop"));
  table.Fill(0, ResultTable::Core(7, 1));
  table.Fill(1, ResultTable::Core(3, 2));
  table.Fill(1, ResultTable::Core(12, 2));
  table.Fill(2, ResultTable::Core(2, 2));
  strategy.SetResult(&table.list);
  const LONGLONG t1 = Key(20261201), t2 = Key(20261202), t3 = Key(20261203);

  struct Row {
    int forceExit;
    LONGLONG from, to;
    std::vector<std::pair<LONGLONG, int>> want;  // time and type, newest first
  };
  // The fourth row shows the filter moving with the range: when it starts at t2, both cores of
  // that bar have kind 2 and vanish, though they count when the range starts at t1. A start of 0
  // matches no bar and gives nothing.
  const Row rows[] = {
      {0, t1, t3, {{t3, 2}, {t2, 12}, {t2, 3}, {t1, 1}}},
      {1, t1, t3, {{t3, 2}, {t2, 12}, {t2, 3}, {t1, 11}, {t1, 1}}},
      {0, t1, t2, {{t2, 12}, {t2, 3}, {t1, 1}}},
      {0, t2, t3, {{t3, 2}}},  // on the first bar only orders at the close count
      {0, 0, t3, {}},
  };
  for (const Row& row : rows) {
    strategy.Setup().Trade.StopTiming = row.forceExit;
    CPtrArray out;
    EXPECT_EQ(strategy.GetMatchingResult(row.from, row.to, &out), static_cast<int>(row.want.size()));
    ASSERT_EQ(out.GetSize(), static_cast<INT_PTR>(row.want.size()));
    for (INT_PTR i = 0; i < out.GetSize(); ++i) {
      auto* pair = static_cast<SIGNAL_CORE_EX*>(out.GetAt(i));
      EXPECT_EQ(pair->Time, row.want[i].first) << i;
      EXPECT_EQ(pair->Core->Type, row.want[i].second) << i;
    }
    CSystemBase::ResetSignalCoreExList(&out);
  }

  // At one time: copies of that bar's cores; a time between bars matches nothing.
  CPtrArray at;
  EXPECT_EQ(strategy.GetMatchingResult(t2, &at), 2);
  // The pointers must differ, because the next line deletes the returned cores while the table
  // goes on owning its own.
  EXPECT_NE(at[0], table.Bar(1)->Fills->GetAt(0));
  CSystemBase::ResetSignalCoreList(&at);
  EXPECT_EQ(strategy.GetMatchingResult(t2 + 1, &at), 0);
  EXPECT_EQ(strategy.GetOpenContract(), 0);
  strategy.SetResult(nullptr);
}

TEST_F(StrategyTest, SequenceCopiesTakeTheNewestBarsFirstPairsAndThePreviousBarsThird) {
  Attach(30);
  ResultTable table;
  SIGNAL_SEQUENCE_CORE& newest = table.Orders(2);
  // In the list for orders at the close, the core of kind 1 is left out and the one of kind 2 is
  // copied, although both have status 0.
  newest.BuyClose = ResultTable::Of({ResultTable::Core(1, 1, 0), ResultTable::Core(1, 2, 0, "kept")});
  newest.BuyCloseCount = 2;
  // The count decides, not the array's size: with a count of 1 the second core is ignored.
  newest.BuyMarket = ResultTable::Of({ResultTable::Core(1, 2, 1, "m1"), ResultTable::Core(1, 2, 1, "beyond count")});
  newest.BuyMarketCount = 1;
  // A price order on the newest bar is not copied. Price orders are taken from the bar before it,
  // which is why "sp" appears with the earlier time and the previous bar's close order does not
  // appear.
  newest.BuyPrice = ResultTable::Of({ResultTable::Core(1, 3)});
  newest.BuyPriceCount = 1;
  newest.ExitShortMarket = ResultTable::Of({ResultTable::Core(4, 2, 1, "xs")});
  newest.ExitShortMarketCount = 1;
  SIGNAL_SEQUENCE_CORE& previous = table.Orders(1);
  previous.SellPrice = ResultTable::Of({ResultTable::Core(3, 3, 1, "sp")});
  previous.SellPriceCount = 1;
  previous.SellClose = ResultTable::Of({ResultTable::Core(3, 1)});
  previous.SellCloseCount = 1;
  strategy.SetResult(&table.list);
  strategy.GetSysTradeInfo();

  CPtrArray out;
  // Appends new objects that the caller owns; the loop below deletes each after checking it.
  strategy.CopySignalSeqCore(&out);
  const std::vector<std::pair<std::string, LONGLONG>> want = {
      {"kept", Key(20261203)}, {"m1", Key(20261203)}, {"xs", Key(20261203)}, {"sp", Key(20261202)}};
  ASSERT_EQ(static_cast<size_t>(out.GetSize()), want.size());
  for (INT_PTR i = 0; i < out.GetSize(); ++i) {
    auto* s = static_cast<SEQUENCE_SIGNAL*>(out.GetAt(i));
    EXPECT_EQ(std::string(s->Name), want[i].first);
    EXPECT_EQ(s->BarTime, want[i].second);
    EXPECT_EQ(s->CodeTable, 0xC0DEu);
    delete s;
  }
  strategy.SetResult(nullptr);
}

TEST_F(StrategyTest, CopiesCarryTheSettingsAndTheLastTradeTime) {
  Attach(30);
  strategy.Setup().Excute = 1;
  strategy.Setup().AlertSounds[0].File = "a.wav";
  SYSTRADE_INFO info = *strategy.GetSysTradeInfo();
  info.Name = "Cross";
  strategy.SetSysTradeInfo(info);
  EXPECT_EQ(strategy.GetSysTradeLastTime(), DailyBar(29).secondKey);
  // The copy is a plain CSystemBase without the overrides of TestStrategy, so the last trade time
  // must have come along as data and is not read from the series again.
  CSystemBase copy(strategy);
  EXPECT_STREQ(copy.GetSysTradeInfo()->Name, "Cross");
  EXPECT_EQ(copy.GetSystemTradeExcute(), 1);
  EXPECT_EQ(copy.GetSysTradeLastTime(), DailyBar(29).secondKey);
  EXPECT_EQ(copy.GetSMSState(), 2);
  CSystemBase assigned;
  assigned = strategy;
  EXPECT_STREQ(assigned.GetSysTradeInfo()->Setup.AlertSounds[0].File, "a.wav");
  EXPECT_EQ(assigned.GetTestModeBase(), '0');
}


// Types 1 and 2 write to the long text, 3 and 4 to the short one. Forced exits have no side in
// their type, so Side decides: 11 on side 1 goes to the long text, 15 on side -1 to the short one.
TEST_F(StrategyTest, PreviousSignalTextsComeFromTheSignalAndExitStrings) {
  struct Case {
    int status, type, side;
    const char* wantLong;
    const char* wantShort;
  };
  const Case cases[] = {
      {0, 1, 1, "", ""},  // a pending core says nothing
      {1, 1, 1, "多头开仓", ""},
      {1, 2, 1, "多头平仓", ""},
      {1, 3, -1, "", "空头开仓"},
      {1, 4, -1, "", "空头平仓"},
      {1, 11, 1, "止损", ""},
      {1, 15, -1, "", "当日平仓"},
  };
  // Both texts start empty for each case, so the check also proves that the other side was left
  // untouched.
  for (const Case& c : cases) {
    SIGNAL_CORE core{};
    core.Status = c.status;
    core.Type = c.type;
    core.Side = c.side;
    CString longText, shortText;
    strategy.GetPreSignalStatus(longText, shortText, &core);
    EXPECT_STREQ(longText, c.wantLong) << "type " << c.type;
    EXPECT_STREQ(shortText, c.wantShort) << "type " << c.type;
  }
  // Appended pieces are separated by a blank.
  SIGNAL_CORE core{};
  core.Status = 1;
  core.Type = 12;
  core.Side = 1;
  CString longText("多头开仓"), shortText;
  strategy.GetPreSignalStatus(longText, shortText, &core);
  EXPECT_STREQ(longText, "多头开仓 对比最大盈利下跌");
}

}  // namespace
}  // namespace enginetest
