// The chart objects over a test canvas: Chart found by its chart ID, ChartEx with its own
// pop-up chart, their getters, the signal objects and the chart events, and a canvas that
// outlives its object.
#include <cstdio>
#include <memory>

#include "autoshared/messages.h"
#include "engine_support.h"
#include "formulacore/backtest.h"
#include "platform/testing/display.h"

namespace chart_tests {

using engine_test::EngineTest;
using engine_test::TestCanvas;

// Builds the text a script error is expected to give, from the engine's own message table, so the
// tests don't repeat its wording. With text set, the message serves as a printf format for text
// and count; a format with one placeholder simply ignores count.
std::string Message(const char* kind, int n, const char* text = nullptr, int count = 0) {
  CString t;
  if (text != nullptr)
    t.Format(autoshared::GetSpotMsg(n), text, count);
  else
    t = autoshared::GetSpotMsg(n);
  return std::string(kind) + ": " + t.GetString();
}

// The chart windows asked for: a copy of each request's series and strategy; the listener is
// checked in with the pop-up canvas.
class ChartHost : public engine_test::TestHost {
 public:
  // Held by value, so a test can look at a request after Run has returned without relying on how
  // long the engine keeps it. The braces zero the trade data for requests that carry no strategy.
  struct Window {
    std::string name, title;
    std::vector<CHART_SET_SERIES> series;
    std::vector<std::string> indicators;
    bool strategy = false;
    int strategyKind = 0;
    std::string strategyName;
    TRADE_INFO trade{};
  };
  int CreateChartWnd(CREATE_WND_REQ* req) override {
    Window w;
    w.name = req->pszName;
    const CHART_SET_REQUEST& r = *req->pRequest;
    w.title = r.title;
    // The lists hand out untyped pointers and the casts are not checked, so an entry must really
    // be of the named type. The series are copied whole; of the indicators only the names are
    // kept.
    for (INT_PTR i = 0; i < r.series->GetSize(); ++i) w.series.push_back(*static_cast<CHART_SET_SERIES*>(r.series->GetAt(i)));
    for (INT_PTR i = 0; i < r.indicators->GetSize(); ++i)
      w.indicators.push_back(static_cast<CHART_SET_INDICATOR*>(r.indicators->GetAt(i))->name.GetString());
    if (r.strategy != nullptr) {
      w.strategy = true;
      w.strategyKind = r.strategy->kind;
      w.strategyName = r.strategy->name.GetString();
      // Copies raw bytes, so the source must hold at least sizeof(TRADE_INFO) bytes and the type
      // must stay trivially copyable.
      std::memcpy(&w.trade, r.strategy->tradeInfo, sizeof w.trade);
    }
    windows.push_back(w);
    // Check-in comes after the request is recorded, so the window is listed whatever the listener
    // does in response. An answer other than 1 is still recorded but leaves the pop-up without a
    // listener.
    if (windowAnswer == 1 && popup != nullptr) popup->CheckIn(r.listener);
    return windowAnswer;
  }
  std::vector<Window> windows;
  int windowAnswer = 1;
  TestCanvas* popup = nullptr;
};

// The host keeps plain pointers to the two canvases. They are members of the fixture and outlive
// the engines, which are locals of the test bodies, so an ending engine can still check out of its
// canvas.
class ChartTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The main series: a bar of the night session, then 09:31:05 the next day; a reference series.
    canvas_.series = {{{10, 12, 9, 11, 100, 5000, TestCanvas::Stamp(20270104, 221500)},
                       {11, 13, 10, 12.5, 120, 5100, TestCanvas::Stamp(20270105, 93105)}},
                      {{70, 71, 69, 70.5, 7, 800, TestCanvas::Stamp(20270105, 93105)}}};
    // The order matches the series above: scripts count from 1, so C.GetCode(1) is cu2701 and
    // C.GetCode(2) is al2701.
    canvas_.codes = {"cu2701", "al2701"};
    // Two plots with three values each, oldest first. Scripts number plots from 1 and bars back
    // from the newest at 0, so ('MA', 2, 0) reads 6 and ('MA', 1, 2) reads 1.
    canvas_.plots["MA"] = {{1, 2, 3}, {4, 5, 6}};
    // The prefix keeps the study kinds apart: scripts ask for 'Paint' or 'Dots' without it, and
    // GetShowMeData('MA') fails although a plain MA exists.
    canvas_.plots["paint:Paint"] = {{7}};
    canvas_.plots["showme:Dots"] = {{8}};
    canvas_.openContracts = 3;
    // Copied once everything is filled, so the pop-up starts with the same data; later changes to
    // one canvas don't reach the other.
    popup_ = canvas_;
    host_.canvas = &canvas_;
    host_.popup = &popup_;
  }
  // The type argument becomes the script's signalType, while the fixed Type 1 becomes its
  // signalKind. Side and CodeTable hold values that must not turn up in the script object.
  static SEQUENCE_SIGNAL Sequence(const char* name, int type, double price) {
    SEQUENCE_SIGNAL s;
    s.OrderKind = type;
    s.Side = 9;
    s.Type = 1;
    s.Contracts = 2;
    s.CodeTable = 77;
    // Date times 10^10 plus the time gives 202701052215000000; dividing by 10^10 yields the date
    // 20270105 and leaves 2215000000. That remainder is already above the 32-bit limit of
    // 2147483647, hence the LL constants.
    s.BarTime = 20270105LL * 10000000000LL + 2215000000LL;  // 22:15:00.0000
    s.Price = price;
    s.Name = name;
    return s;
  }
  // A live engine with the objects, started once its charts gave their data.
  void Start(CWrapSpotCore& engine, const std::string& objects, const std::string& script) {
    // The test's own script follows the fixed part, so it can add handlers but must not define
    // Main_OnStart again, which would replace the one that sets started.
    const std::string path = Strategy("charts", objects, "var started = 0; function Main_OnStart() { started = 1; }\n" + script);
    ASSERT_EQ(engine.Create(path.c_str(), &host_, &parent_), 1) << ::testing::PrintToString(host_.messages);
    ASSERT_EQ(engine.Run(0), 1) << ::testing::PrintToString(host_.messages);
    // Run returns before the script's start event, which waits in the message queue. A failed
    // ASSERT in this helper leaves only the helper; the calling test goes on.
    platform::test::PumpMessages();
    ASSERT_EQ(Eval(engine, "started"), "1");
  }
  static std::string ChartEx(const std::string& attributes, const std::string& system = "") {
    return "<Object Name=\"X\" Type=\"8\" " + attributes + ">" + system + "<Reference/><Indicator/></Object>";
  }
  static std::string System(const std::string& attributes, const std::string& lossAttributes = "") {
    // Only the stop loss can be varied by the caller. The commission of 1.5 and StopTimeing="1"
    // are in every system, and the window test looks for both in the trade data.
    return "<System " + attributes + "><VarInfo/><CostInfo EnterCommission=\"1.5\"/><Stop StopTimeing=\"1\">"
           "<StopLoss " + lossAttributes + "/><StopTrailing/><StopProfitTarget/><Inactivity/><EndOfDay/></Stop></System>";
  }

  TestCanvas canvas_;
  TestCanvas popup_;
  ChartHost host_;
  const std::string chart_ = "<Object Name=\"C\" Type=\"7\" ChartID=\"Watch\"/>";
};

// ---- Chart ---------------------------------------------------------------------------------------

TEST_F(ChartTest, ChartGettersReadTheCanvasWithTheirChecksInOrder) {
  CWrapSpotCore engine;
  Start(engine, chart_, "");
  EXPECT_EQ(host_.charts, std::vector<std::string>{"Watch"});
  // Besides the values, the table fixes which error goes with which mistake: a wrong argument
  // count is a TypeError, a series or plot number below 1 or a negative bar index a RangeError,
  // and a number past the existing data a ReferenceError.
  const struct {
    const char* script;
    std::string result;
  } cases[] = {
      {"C.GetClose(1, 0)", "12.5"},
      {"C.GetOpen(1, 1)", "10"},
      {"C.GetHigh(1, 0)", "13"},
      {"C.GetLow(2, 0)", "69"},
      {"C.GetVolume(1, 0)", "120"},
      {"C.GetOpenInterest(1, 1)", "5000"},
      {"C.GetClose(1, 2)", Message("ReferenceError", 32, "GetClose")},
      {"C.GetClose(3, 0)", Message("ReferenceError", 32, "GetClose")},
      {"C.GetClose(0, 0)", Message("RangeError", 17, "GetClose")},
      {"C.GetClose(1, -1)", Message("RangeError", 17, "GetClose")},
      {"C.GetClose(1)", Message("TypeError", 23, "GetClose", 2)},
      {"C.GetClose(1, 0, 0)", Message("TypeError", 23, "GetClose", 2)},
      {"C.GetSDate(1, 0)", "20270105"},
      {"C.GetSTime(1, 0)", "9310500"},
      {"C.GetSTime(1, 1)", "22150000"},  // negative as the canvas's int
      {"C.GetSTime(1, 2)", Message("ReferenceError", 32, "GetSTime")},
      {"C.GetSDate(0, 0)", Message("RangeError", 17, "GetSDate")},
      {"C.GetCode(1)", "D:cu2701"},
      {"C.GetCode(2)", "D:al2701"},
      {"C.GetCode(3)", Message("ReferenceError", 32, "GetCode")},
      {"C.GetCode(0)", Message("RangeError", 17, "GetCode")},
      {"C.GetCode()", Message("TypeError", 23, "GetCode", 1)},
      {"C.GetIndicatorData('MA', 2, 0)", "6"},
      {"C.GetIndicatorData('MA', 1, 2)", "1"},
      {"C.GetIndicatorData('MA', 0, 0)", Message("RangeError", 17, "GetIndicatorData")},
      {"C.GetIndicatorData('MA', 1, -1)", Message("RangeError", 17, "GetIndicatorData")},
      {"C.GetIndicatorData('XX', 1, 0)", Message("ReferenceError", 32, "GetIndicatorData")},
      {"C.GetIndicatorData('MA', 3, 0)", Message("ReferenceError", 32, "GetIndicatorData")},
      {"C.GetIndicatorData('MA', 1)", Message("TypeError", 23, "GetIndicatorData", 3)},
      {"C.GetPaintBarData('Paint', 1, 0)", "7"},
      {"C.GetShowMeData('Dots', 1, 0)", "8"},
      {"C.GetShowMeData('MA', 1, 0)", Message("ReferenceError", 32, "GetShowMeData")},
      {"C.GetOpenContracts()", "3"},
      {"C.GetOpenContracts(1)", Message("TypeError", 26, "GetOpenContracts")},
      {"C.GetIncompleteSignal()", "null"},
      {"C.GetIncompleteSignal(1)", Message("TypeError", 26, "GetIncompleteSignal")},
      {"typeof C.GetPaintBarData", "function"},
  };
  for (const auto& c : cases) EXPECT_EQ(Eval(engine, c.script), c.result) << c.script;
}

// The object exists from the start of the run, but its getters work only between the canvas's load
// and its close. Outside that span they fail with message 11.
TEST_F(ChartTest, ChartGettersNeedTheChartsInterfaceFromItsLoadUntilItCloses) {
  canvas_.loaded = false;
  const std::string path = Strategy("charts", chart_, "var started = 0; function Main_OnStart() { started = 1; }");
  CWrapSpotCore engine;
  ASSERT_EQ(engine.Create(path.c_str(), &host_, &parent_), 1);
  ASSERT_EQ(engine.Run(0), 1);
  platform::test::PumpMessages();
  // "undefined" shows that the script text itself has not run yet; if only Main_OnStart were
  // missing, the typeof would be "number" from var started = 0.
  EXPECT_EQ(Eval(engine, "typeof started"), "undefined") << "the script waits for the chart's data";
  const std::string notConnected = "ReferenceError: " + std::string(autoshared::GetSpotMsg(11));
  EXPECT_EQ(Eval(engine, "C.GetClose(1, 0)"), notConnected);
  // The argument count is checked before the connection, so this mistake is reported even while
  // the chart has no data.
  EXPECT_EQ(Eval(engine, "C.GetClose(1)"), Message("TypeError", 23, "GetClose", 2)) << "the count first";
  canvas_.Load();
  canvas_.Load();  // a second load posts nothing more
  platform::test::PumpMessages();
  EXPECT_EQ(Eval(engine, "started"), "1");
  EXPECT_EQ(Eval(engine, "C.GetClose(1, 0)"), "12.5");
  canvas_.Close();
  // After the close every kind of getter has to notice the lost interface, not just the one for
  // prices.
  for (const char* script : {"C.GetClose(1, 0)", "C.GetSTime(1, 0)", "C.GetCode(1)", "C.GetIndicatorData('MA', 1, 0)",
                             "C.GetOpenContracts()", "C.GetIncompleteSignal()"})
    EXPECT_EQ(Eval(engine, script), notConnected) << script;
}

// Separates two situations: without a chart screen Run fails at once and names object and chart
// ID, while a screen that lacks this ID lets Run succeed and the script wait.
TEST_F(ChartTest, AChartStartsOnlyWithAStrategyChartScreenAndWaitsForItsID) {
  host_.chartAnswer = 0;  // no strategy chart screen
  const std::string path = Strategy("charts", chart_, "var started = 0; function Main_OnStart() { started = 1; }");
  CWrapSpotCore refused;
  ASSERT_EQ(refused.Create(path.c_str(), &host_, &parent_), 1);
  EXPECT_EQ(refused.Run(0), 0);
  EXPECT_EQ(host_.messages, std::vector<std::string>{"C(Watch) : " + std::string(autoshared::GetSpotMsg(11))});
  host_.chartAnswer = 1;
  host_.canvasTitle = "Other";  // a screen, but no chart of that ID
  CWrapSpotCore waiting;
  ASSERT_EQ(waiting.Create(path.c_str(), &host_, &parent_), 1);
  EXPECT_EQ(waiting.Run(0), 1);
  platform::test::PumpMessages();
  EXPECT_EQ(Eval(waiting, "typeof started"), "undefined");
}

TEST_F(ChartTest, IncompleteSignalsFromTheChartAreNewObjectsThatStayReadable) {
  canvas_.sequence = {Sequence("Buy1", 4, 61000), Sequence("Sell2", 5, 61010.5)};
  CWrapSpotCore engine;
  Start(engine, chart_, "var a = null, b = null;");
  // Two calls give separate objects for the same signal, so a[0] !== b[0] although both describe
  // Buy1.
  EXPECT_EQ(Eval(engine, "a = C.GetIncompleteSignal(); b = C.GetIncompleteSignal(); [a.length, a[0] !== b[0]].join()"),
            "2,true");
  // Traces the second entry: count 2 from Contracts, signalKind 1 from Type, signalType 5 from the
  // type argument, and date and time from the two halves of BarTime.
  EXPECT_EQ(Eval(engine, "var s = a[1]; [s.code, s.count, s.date, s.name, s.price, s.signalKind, s.signalType, s.time].join()"),
            "D:cu2701,2,20270105,Sell2,61010.5,1,5,2215000000");
  EXPECT_EQ(Eval(engine, "[a[0].name, b[0].name, 'aux' in a[0]].join()"), "Buy1,Buy1,false");
  EXPECT_EQ(Eval(engine, "Object.keys(a[0]).join()"), "code,count,date,name,price,signalKind,signalType,time");
  // One of them leaves the engine's list; the others stay.
  Eval(engine, "Main.RemoveIncompleteSignal(a[0])");
  EXPECT_EQ(Eval(engine, "b[1].price"), "61010.5");
}

TEST_F(ChartTest, ChartEventsReachTheObjectsHandlersWithTheSignalObjectsReadableInside) {
  canvas_.sequence = {Sequence("One", 1, 1), Sequence("Two", 2, 2), Sequence("Three", 3, 3)};
  CWrapSpotCore engine;
  Start(engine, chart_,
        "var log = [], kept = null, objects = [];\n"
        "function C_OnBarAppended(n) { log.push('bar' + n + ':' + C.GetClose(n, 0)); }\n"
        "function C_OnRiseSignal(s) { kept = s; var keys = []; for (var k in s) keys.push(k);\n"
        "  log.push(keys.join() + '=' + [s.apply, s.code, s.count, s.date, s.name, s.price, s.signalKind, s.signalType, s.time].join()); }\n"
        "function C_OnRiseIncompleteSignal(s) { objects.push(s); log.push(s.name + s.price); }\n");
  // The canvas counts series from 0 and the script from 1, so series 0 arrives as n = 1. Its new
  // close 13.5 is already readable inside the handler.
  canvas_.AppendBar(0, {12, 14, 12, 13.5, 9, 1, TestCanvas::Stamp(20270105, 93200)});
  canvas_.AppendBar(1, {71, 72, 70, 71.5, 9, 1, TestCanvas::Stamp(20270105, 93200)});
  EXPECT_EQ(Eval(engine, "log.length"), "0") << "the bar event waits for the engine window";
  platform::test::PumpMessages();
  EXPECT_EQ(Eval(engine, "log.join('|')"), "bar1:13.5|bar2:71.5");

  SPOT_CHART_SIGNAL signal;
  signal.code = "cu2701";
  signal.name = "Cross";
  signal.apply = 2;
  signal.count = 3;
  signal.signalKind = 1;
  signal.signalType = 4;
  signal.price = 61230.5;
  signal.dateTime = 20270105LL * 10000000000LL + 2215000000LL;
  canvas_.RaiseSignal(signal);
  canvas_.RaiseIncompleteSignals();
  platform::test::PumpMessages();
  // slice(2) skips the two bar entries. The signal adds one entry that lists its keys and then its
  // values, and each of the three incomplete signals adds one more.
  EXPECT_EQ(Eval(engine, "log.slice(2).join('|')"),
            "apply,code,count,date,name,price,signalKind,signalType,time=2,D:cu2701,3,20270105,Cross,61230.5,1,4,2215000000|"
            "One1|Two2|Three3");
  // The signal object is only readable while its handler runs. A script that keeps it gets message
  // 22 on any later read, unlike the objects returned by GetIncompleteSignal.
  EXPECT_EQ(Eval(engine, "kept.price"), "ReferenceError: " + std::string(autoshared::GetSpotMsg(22)));
  EXPECT_EQ(Eval(engine, "kept.code"), "ReferenceError: " + std::string(autoshared::GetSpotMsg(22)));
  // The handler ran three times but received one and the same object, refilled for each signal, so
  // scripts have to copy the values they want to keep.
  EXPECT_EQ(Eval(engine, "[objects.length, objects[0] === objects[2]].join()"), "3,true");
  EXPECT_EQ(Eval(engine, "objects[0].name"), "ReferenceError: " + std::string(autoshared::GetSpotMsg(22)));
  // Six entries are two bars, one signal and three incomplete signals. The assignment to the kept
  // object raises no error and is ignored.
  EXPECT_EQ(Eval(engine, "kept.price = 5; log.length"), "6") << "assignments change nothing";

  // A second signal refills the kept object for its handler only.
  signal.name = "Again";
  canvas_.RaiseSignal(signal);
  platform::test::PumpMessages();
  EXPECT_NE(Eval(engine, "log[log.length - 1]").find("Again"), std::string::npos);

  // Paused: the events are dropped, not delayed.
  engine.Pause();
  canvas_.AppendBar(0, {12, 14, 12, 14.5, 9, 1, TestCanvas::Stamp(20270105, 93300)});
  canvas_.RaiseSignal(signal);
  canvas_.RaiseIncompleteSignals();
  platform::test::PumpMessages();
  // Still the seven entries from before the pause, the seventh being the second signal.
  EXPECT_EQ(Eval(engine, "log.length"), "7");
}

TEST_F(ChartTest, WithoutHandlersTheChartsCallsRaiseNothing) {
  canvas_.sequence = {Sequence("One", 1, 1)};
  CWrapSpotCore engine;
  Start(engine, chart_, "var x = 1;");
  canvas_.AppendBar(0, {12, 14, 12, 13.5, 9, 1, TestCanvas::Stamp(20270105, 93200)});
  SPOT_CHART_SIGNAL signal;
  canvas_.RaiseSignal(signal);
  canvas_.RaiseIncompleteSignals();
  platform::test::PumpMessages();
  EXPECT_TRUE(host_.messages.empty()) << ::testing::PrintToString(host_.messages);
}

// The canvas keeps the chart interface from check-in on: an engine that ends first leaves it a
// link that does nothing; one that ends connected checks out.
TEST_F(ChartTest, ACanvasThatOutlivesItsChartObjectCallsNothingThatIsGone) {
  // Without data the engine ends before its chart is connected, yet the canvas already holds its
  // listener. The calls after the block go through that leftover link.
  canvas_.loaded = false;
  {
    const std::string path = Strategy("charts", chart_, "function C_OnBarAppended(n) {}");
    CWrapSpotCore engine;
    ASSERT_EQ(engine.Create(path.c_str(), &host_, &parent_), 1);
    ASSERT_EQ(engine.Run(0), 1);
    ASSERT_EQ(canvas_.listeners.size(), 1u);
  }
  canvas_.Load();
  canvas_.AppendBar(0, {12, 14, 12, 13.5, 9, 1, TestCanvas::Stamp(20270105, 93200)});
  SPOT_CHART_SIGNAL signal;
  canvas_.RaiseSignal(signal);
  canvas_.sequence = {Sequence("One", 1, 1)};
  canvas_.RaiseIncompleteSignals();
  platform::test::PumpMessages();
  canvas_.Close();  // frees the link
  // No check-out is counted, since the engine ended before it was connected and the link was
  // released by the canvas's Close instead.
  EXPECT_EQ(canvas_.checkOuts, 0);

  canvas_.loaded = true;
  {
    CWrapSpotCore engine;
    Start(engine, chart_, "");
    // Exactly one listener shows that Close removed the link left by the first engine before this
    // one checked in.
    ASSERT_EQ(canvas_.listeners.size(), 1u);
  }
  EXPECT_EQ(canvas_.checkOuts, 1);
  EXPECT_TRUE(canvas_.listeners.empty());
}

// ---- ChartEx -------------------------------------------------------------------------------------

TEST_F(ChartTest, AChartExWithoutItemCodeShowsItsBoxAndDoesNotStart) {
  const std::string path = Strategy("charts", ChartEx("FullCode=\"\""));
  CWrapSpotCore engine;
  ASSERT_EQ(engine.Create(path.c_str(), &host_, &parent_), 1);
  EXPECT_EQ(engine.Run(0), 0);
  // The refusal shows up in two places: a message box with the reason and a host message naming
  // the object. No window is requested, so the check comes before CreateChartWnd.
  EXPECT_EQ(autoengine_test::Boxes::Shown(), std::vector<std::string>{autoshared::GetSpotMsg(11)});
  CString refused;
  refused.Format(autoshared::GetSpotMsg(27), "X");
  EXPECT_EQ(host_.messages, std::vector<std::string>{refused.GetString()});
  EXPECT_TRUE(host_.windows.empty());
}

TEST_F(ChartTest, AChartExAsksForItsWindowWithTheChartsPeriodsAndItsSystem) {
  // The periods show the conversion: Kind 2 with Period 5 becomes periodKind 1 and 300, that is 5
  // * 60, while the other kinds pass their period on unchanged. A system with Use="0" yields no
  // strategy.
  const struct {
    std::string object;
    int periodKind, period;
    bool strategy;
  } cases[] = {
      {ChartEx("FullCode=\"cu2701\" Period=\"5\" Kind=\"2\" ReqCount=\"150\""), 1, 300, false},
      {ChartEx("FullCode=\"cu2701\" Period=\"1\" Kind=\"3\"", System("Name=\"Breakout\" Kind=\"2\" Use=\"0\"")), 4, 1, false},
      {ChartEx("FullCode=\"cu2701\" Period=\"30\" Kind=\"1\"", System("Name=\"\" Kind=\"2\" Use=\"1\"")), 5, 30, false},
      {ChartEx("FullCode=\"cu2701\" Period=\"2\" Kind=\"4\"",
               System("Name=\"Breakout\" Kind=\"2\" Use=\"1\" Capital=\"750000\" Contracts=\"3\" Pymiding=\"1\"",
                      "Flag=\"1\" Method=\"1\" StopLossMaxLoss=\"25\"")),
       3, 2, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.object);
    // The host is shared by all cases, so earlier requests must go before the check for exactly
    // one window.
    host_.windows.clear();
    CWrapSpotCore engine;
    Start(engine, c.object, "");
    ASSERT_EQ(host_.windows.size(), 1u);
    const ChartHost::Window& w = host_.windows[0];
    EXPECT_EQ(w.name, "X");
    EXPECT_EQ(w.title[0], '#');
    ASSERT_EQ(w.series.size(), 1u);
    EXPECT_EQ(std::string(w.series[0].code.GetString()), "cu2701");
    EXPECT_EQ(w.series[0].periodKind, c.periodKind);
    EXPECT_EQ(w.series[0].period, c.period);
    EXPECT_EQ(w.strategy, c.strategy);
    if (!c.strategy) continue;
    EXPECT_EQ(w.strategyName, "Breakout");
    EXPECT_EQ(w.strategyKind, 2);
    EXPECT_EQ(w.trade.TradeAmount, 750000);
    EXPECT_EQ(w.trade.FixedContracts, 3);
    EXPECT_EQ(w.trade.PyramidingMode, 1);
    // Neither the direction nor a break-even stop is given in the XML, so both have to arrive as 0
    // rather than as leftovers.
    EXPECT_EQ(w.trade.TradeDirection, 0);
    EXPECT_EQ(w.trade.EntryCommission, 1.5);
    EXPECT_EQ(w.trade.StopTiming, 1);
    EXPECT_EQ(w.trade.StopLoss.Enabled, 1);
    EXPECT_EQ(w.trade.StopLoss.Unit, 1);
    EXPECT_EQ(w.trade.StopLoss.Value, 25);
    EXPECT_EQ(w.trade.StopBreakEven.Enabled, 0);
  }
}

TEST_F(ChartTest, AChartExReadsItsChartAndRaisesMainsEventsWithItselfFirst) {
  CWrapSpotCore engine;
  Start(engine, ChartEx("FullCode=\"cu2701\""),
        "var log = [];\n"
        "function Main_OnBarAppended(c, n) { log.push((c === X) + ':bar' + n); }\n"
        "function Main_OnRiseSignal(c, s) { log.push((c === X) + ':' + s.name); }\n"
        "function Main_OnRiseIncompleteSignal(c, s) { log.push((c === X) + ':' + s.name); }\n");
  // Argument checks differ between getters of the same object: GetHigh takes a missing bar index
  // as 0 and ignores a third argument, while GetClose insists on two. With no signals the result
  // here is an empty array, where a Chart gives null.
  const struct {
    const char* script;
    std::string result;
  } cases[] = {
      {"X.GetHigh()", Message("RangeError", 17, "GetHigh")},
      {"X.GetHigh(1, 0, 5)", "13"},
      {"X.GetHigh(1)", "13"},
      {"X.GetClose(1)", Message("TypeError", 23, "GetClose", 2)},
      {"JSON.stringify(X.GetIncompleteSignal())", "[]"},
      {"[typeof X.GetPaintBarData, typeof X.GetShowMeData, typeof X.GetIndicatorData].join()", "undefined,undefined,function"},
  };
  for (const auto& c : cases) EXPECT_EQ(Eval(engine, c.script), c.result) << c.script;

  // The events come from the pop-up, not from the chart screen's canvas. They reach Main's
  // handlers with the ChartEx as first argument, which is the same object as the global X.
  popup_.AppendBar(0, {12, 14, 12, 13.5, 9, 1, TestCanvas::Stamp(20270105, 93200)});
  SPOT_CHART_SIGNAL signal;
  signal.name = "Cross";
  popup_.RaiseSignal(signal);
  popup_.sequence = {Sequence("Open", 1, 1)};
  popup_.RaiseIncompleteSignals();
  platform::test::PumpMessages();
  EXPECT_EQ(Eval(engine, "log.join('|')"), "true:bar1|true:Cross|true:Open");

  popup_.Close();
  for (const char* script : {"X.GetClose(1, 0)", "X.GetHigh()", "X.GetSDate(1, 0)", "X.GetIncompleteSignal()"})
    EXPECT_EQ(Eval(engine, script), "ReferenceError: " + std::string(autoshared::GetSpotMsg(11))) << script;
}

TEST_F(ChartTest, AChartExRequestedWhileRunningReportsItsChartThroughMain) {
  // Keeping the data back separates the two stages: ReqChartEx returns true and asks for the
  // window at once, while Main_OnRcvChartEx has to wait for the load.
  popup_.loaded = false;
  CWrapSpotCore engine;
  Start(engine, "",
        "var ready = [];\n"
        "function Main_OnRcvChartEx(c) { ready.push(c.GetClose(1, 0)); }\n"
        "var item = { code: 'cu2701', count: 200, countKind: 0, cycle: 5, period: 2 };\n");
  EXPECT_EQ(Eval(engine, "Main.ReqChartEx(item)"), "true");
  ASSERT_EQ(host_.windows.size(), 1u);
  // The item's cycle 5 becomes 300 here as well, by the same factor of 60 as a Period in the
  // strategy's XML.
  EXPECT_EQ(host_.windows[0].series[0].period, 300);
  EXPECT_EQ(Eval(engine, "ready.length"), "0");
  popup_.Load();
  platform::test::PumpMessages();
  // The handler reads a price itself, which shows that the chart is already connected when the
  // event arrives.
  EXPECT_EQ(Eval(engine, "ready.join()"), "12.5");
  popup_.Load();  // connected: a later load changes nothing
  platform::test::PumpMessages();
  EXPECT_EQ(Eval(engine, "ready.length"), "1");
}

}  // namespace chart_tests
