// The graph page of the performance report: the records it builds from the positions and the
// result series, the choice of the nineteen graphs, what each graph is handed, printing, and
// pictures of the page. Pictures go to screenshots/stratlab/reports/graphs.
#include <gtest/gtest.h>

#include <cfloat>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "basekit/datetime.h"
#include "chart_fixture.h"
#include "formulacore/backtest.h"
#include "platform/afxcdlg.h"
#include "modal_dialog_fixture.h"
#include "report_page_fixture.h"
#include "stratengine/bases.h"
#include "stratlab/graphs/simulationaccumtradegraph.h"
#include "stratlab/graphs/simulationefficiencygraph.h"
#include "stratlab/graphs/simulationfundincdecgraph.h"
#include "stratlab/graphs/simulationfundprofitgrpah.h"
#include "stratlab/graphs/simulationmonthlyprofitgraph.h"
#include "stratlab/graphs/simulationnotyetmaxgraph.h"
#include "stratlab/graphs/simulationprofitgraph.h"
#include "stratlab/graphs/simulationprofitlossspreadgraph.h"
#include "stratlab/graphs/simulationtradegraph.h"
#include "stratlab/reports/performancegraphrecords.h"
#include "stratlab/reports/simbasicdata.h"
#include "stratlab/reports/systemperformancegraphview.h"

namespace performance_graph_test {
namespace {

using View = CSystemPerformanceGraphView;

// Date and time are joined as digits with four zeros behind: 20240102 and 93000 give
// 202401020930000000. The cast comes before the first multiplication because the product no longer
// fits in an int.
LONGLONG Stamp(int date, int hhmmss = 0) { return (static_cast<LONGLONG>(date) * 1000000 + hhmmss) * 10000; }

using charttests::CancelDialogs;

// The draw mode the page handed a graph drawn by kind; -1 for the others.
int DrawModeOf(CWnd* graph) {
  // A failed dynamic_cast gives null, so each class is tried in turn; a null graph also ends at
  // -1.
  if (auto* g = dynamic_cast<CSimulationTradeGraph*>(graph)) return g->m_nDrawMode;
  if (auto* g = dynamic_cast<CSimulationEfficiencyGraph*>(graph)) return g->m_nDrawMode;
  if (auto* g = dynamic_cast<CSimulationFundIncDecGraph*>(graph)) return g->m_nDrawMode;
  if (auto* g = dynamic_cast<CSimulationFundProfitGrpah*>(graph)) return g->m_nDrawMode;
  return -1;
}

// The page in a report tab of its own, with hand-made trades, bars and per-bar results.
class PerformanceGraphTest : public ::testing::Test {
 protected:
  // The page record gets the addresses of the fixture's own lists, so trades and bars added later
  // are reached through it. They have to be added before Open, or be followed by a Refresh, to
  // show up in the view's records.
  void SetUp() override {
    basic_.PriceUnit = 2;
    basic_.MoneyName = "元";
    basic_.PeriodKind = 4;
    page_.record.pBasicData = &basic_;
    page_.record.pPositions = &positions_;
    page_.record.pResults = &results_;
    page_.record.pBars = &bars_;
  }
  void TearDown() override {
    for (INT_PTR i = 0; i < positions_.GetSize(); ++i) {
      auto* position = static_cast<POSITION_INFO*>(positions_[i]);
      // The entry and exit signals are left alone here because signals_ owns them; the position,
      // its core array and the cores were made with new in Trade.
      for (INT_PTR c = 0; c < position->Cores->GetSize(); ++c) delete static_cast<POSITION_CORE*>(position->Cores->GetAt(c));
      delete position->Cores;
      delete position;
    }
    for (INT_PTR i = 0; i < results_.GetSize(); ++i) delete static_cast<SIGNAL_RESULT*>(results_[i]);
  }
  // One closed trade (an open one without exit) in a position of its own.
  void Trade(int side, double entry, double high, double low, double exit, double result, int exitSide,
             bool closed = true) {
    // Adds one position with a single core. The page sees the trades in the order of the calls,
    // and the tests rely on that order for numbers and stamps.
    auto* core = new POSITION_CORE{};
    core->Side = side;
    core->HighPrice = high;
    core->LowPrice = low;
    core->Profit.Net = result;
    // The first trade falls on 20240102, the second on 20240103 and so on. This is plain addition
    // on the digits, so up to thirty trades stay on real January dates.
    const int day = 20240102 + static_cast<int>(positions_.GetSize());
    core->EntryStamp = Stamp(day, 93000);
    // An open trade is one with exit stamp 0 and no exit signal.
    core->ExitStamp = closed ? Stamp(day, 150000) : 0;
    // The signals live on the heap one by one, so the raw pointers kept in the cores stay valid
    // when the vector grows.
    signals_.push_back(std::make_unique<SIGNAL_CORE>());
    core->EntrySignal = signals_.back().get();
    core->EntrySignal->Price = entry;
    core->EntrySignal->Side = side;
    if (closed) {
      signals_.push_back(std::make_unique<SIGNAL_CORE>());
      core->ExitSignal = signals_.back().get();
      core->ExitSignal->Price = exit;
      core->ExitSignal->Side = exitSide;
    }
    auto* position = new POSITION_INFO{};
    position->Side = side;
    position->Cores = new CPtrArray;
    position->Cores->Add(core);
    positions_.Add(position);
  }
  // Adds a bar and its result together, so that index i means the same bar in bars_ and results_.
  // The second argument is the running total up to this bar, not the bar's own gain.
  void Bar(int date, double cumulative) {
    DATA_OBJECT bar{};
    bar.businessDate = date;
    bar.firstKey = bar.secondKey = bar.alignKey = Stamp(date, 150000);
    bars_.Add(bar);
    auto* result = new SIGNAL_RESULT{};
    // The result carries the same stamp as its bar.
    result->Stamp = bar.firstKey;
    result->Equity = cumulative;
    results_.Add(result);
  }
  // Opens the tab on the graphs page and hands back its view. The cast is unchecked and rests on
  // kPageGraphs being this view class.
  View& Open(int cx = 640, int cy = 400) {
    page_.Open(kPageGraphs, cx, cy);
    return *static_cast<View*>(page_.View(kPageGraphs));
  }
  // The lists hold untyped pointers, so Record must be the type that the list really stores;
  // nothing checks it.
  template <typename Record>
  static const Record& At(const CPtrArray& list, int i) {
    return *static_cast<const Record*>(list[i]);
  }

  charttests::ReportPage page_;
  SimBasicData basic_;
  CPtrArray positions_, results_;
  CDataObjectArray bars_;
  std::vector<std::unique_ptr<SIGNAL_CORE>> signals_;
};

// ---- Trade records -----------------------------------------------------------------------------

TEST_F(PerformanceGraphTest, EachClosedTradeGivesItsRunsEfficienciesAndPoints) {
  struct Case {
    const char* name;
    int side;
    double entry, high, low, exit, result;
    int exitSide;
    double runDown, runUp, resultPct, runDownPct, runUpPct, entryEff, exitEff, totalEff;
  };
  // For the long trade the range is 110 - 95 = 15: entry efficiency (110 - 100) / 15, exit
  // efficiency (105 - 95) / 15, total (105 - 100) / 15. The short one mirrors this over 14: 10 /
  // 14, 12 / 14 and 8 / 14. In both the total equals entry plus exit less 100, which is why the
  // trade without direction, with 0 and 0, ends at -100. Entries at 100 make amounts and
  // percentages the same number.
  const Case cases[] = {
      {"long", 1, 100, 110, 95, 105, 5, 1, -5, 10, 5, -5, 10, 66.6667, 66.6667, 33.3333},
      {"short", -1, 100, 104, 90, 92, 8, -1, -4, 10, 8, -4, 10, 71.4286, 85.7143, 57.1429},
      {"no range", 1, 100, 100, 100, 100, -3, 1, 0, 0, 0, 0, 0, 0, 0, 0},
      {"no direction", 0, 100, 110, 95, 105, 2, 0, 0, 0, 2, 0, 0, 0, 0, -100},
  };
  for (const Case& c : cases) Trade(c.side, c.entry, c.high, c.low, c.exit, c.result, c.exitSide);
  View& view = Open();
  // The sizes are asserted first, since the loop indexes both lists without a check.
  ASSERT_EQ(view.GetRunUpDown().GetSize(), 4);
  ASSERT_EQ(view.GetEfficiency().GetSize(), 4);
  for (int i = 0; i < 4; ++i) {
    const Case& c = cases[i];
    const auto& run = At<TRADE_RUN_RECORD>(view.GetRunUpDown(), i);
    const auto& eff = At<TRADE_EFFICIENCY>(view.GetEfficiency(), i);
    EXPECT_EQ(run.Number, i + 1) << c.name;
    // A trade whose high equals its low gets a run record with result 0, even though this one lost
    // 3.
    EXPECT_EQ(run.Result, c.high == c.low ? 0 : c.result) << c.name;
    EXPECT_NEAR(run.RunDown, c.runDown, 1e-9) << c.name;
    EXPECT_NEAR(run.RunUp, c.runUp, 1e-9) << c.name;
    EXPECT_NEAR(run.ResultPercent, c.resultPct, 1e-9) << c.name;
    EXPECT_NEAR(run.RunDownPercent, c.runDownPct, 1e-9) << c.name;
    EXPECT_NEAR(run.RunUpPercent, c.runUpPct, 1e-9) << c.name;
    EXPECT_EQ(run.EntryStamp, Stamp(20240102 + i, 93000)) << c.name;
    EXPECT_EQ(run.ExitStamp, Stamp(20240102 + i, 150000)) << c.name;
    // The expected efficiencies are written with four decimals, hence the wider tolerance than for
    // the runs.
    EXPECT_NEAR(eff.EntryEfficiency, c.entryEff, 1e-4) << c.name;
    EXPECT_NEAR(eff.ExitEfficiency, c.exitEff, 1e-4) << c.name;
    EXPECT_NEAR(eff.TotalEfficiency, c.totalEff, 1e-4) << c.name;
    EXPECT_EQ(eff.EntryNumber, i + 1);
    EXPECT_EQ(eff.TotalNumber, i + 1);
    // The trade points keep the real result, whatever the range.
    EXPECT_EQ(At<TRADE_POINT>(view.GetTradePoints(), i).Value, c.result) << c.name;
  }
}

// The results in order are 5, 0, -3, an open trade and 8. The open trade takes no number, so the 8
// becomes trade 4.
TEST_F(PerformanceGraphTest, WinnersLosersAndRunningSumsAreNumberedFromOne) {
  Trade(1, 100, 110, 95, 105, 5, 1);
  Trade(1, 100, 110, 95, 100, 0, 1);  // neither winner nor loser
  Trade(-1, 100, 104, 90, 103, -3, -1);
  Trade(1, 100, 110, 95, 102, 2, 1, false);  // still open: in no list
  Trade(1, 100, 110, 95, 108, 8, 1);
  View& view = Open();
  // Turns a list into number and value pairs, so that a whole list is compared at once, its length
  // included.
  auto values = [](const CPtrArray& list) {
    std::vector<std::pair<double, double>> out;
    for (INT_PTR i = 0; i < list.GetSize(); ++i) out.emplace_back(At<TRADE_POINT>(list, static_cast<int>(i)).Number,
                                                                  At<TRADE_POINT>(list, static_cast<int>(i)).Value);
    return out;
  };
  using Points = std::vector<std::pair<double, double>>;
  EXPECT_EQ(values(view.GetTradePoints()), (Points{{1, 5}, {2, 0}, {3, -3}, {4, 8}}));
  // The trade with result 0 still gets a point and repeats the sum: 5, 5, 2, 10.
  EXPECT_EQ(values(view.GetAccumPoints()), (Points{{1, 5}, {2, 5}, {3, 2}, {4, 10}}));
  // Winners and losers are counted separately from the trades: the 8 is trade 4 but winner 2, the
  // -3 is trade 3 but loser 1.
  EXPECT_EQ(values(view.GetWinPoints()), (Points{{1, 5}, {2, 8}}));
  EXPECT_EQ(values(view.GetLossPoints()), (Points{{1, -3}}));
  // The loser is the third trade added, so its day is 20240102 + 2.
  EXPECT_EQ(At<TRADE_POINT>(view.GetLossPoints(), 0).ExitStamp, Stamp(20240104, 150000));
  EXPECT_EQ(view.GetMinResult(), -3);
  EXPECT_EQ(view.GetMaxResult(), 8);
}

// ---- Period records ----------------------------------------------------------------------------

TEST_F(PerformanceGraphTest, DaysAndMonthsCloseAtTheirLastBar) {
  // bar is the index of the bar that closes the period; -1 stands for a record without a bar,
  // whose stamp and date are 0.
  struct Record {
    int bar;
    double result, total;
  };
  auto check = [this](const CPtrArray& list, const std::vector<Record>& expected, const char* what) {
    ASSERT_EQ(list.GetSize(), static_cast<INT_PTR>(expected.size())) << what;
    for (size_t i = 0; i < expected.size(); ++i) {
      const auto& m = At<MONTH_RESULT>(list, static_cast<int>(i));
      const int bar = expected[i].bar;
      EXPECT_EQ(m.Stamp, bar < 0 ? 0 : static_cast<SIGNAL_RESULT*>(results_[bar])->Stamp) << what << i;
      EXPECT_EQ(m.Date, bar < 0 ? 0 : static_cast<int>(bars_[bar].businessDate)) << what << i;
      EXPECT_EQ(double{m.Result}, expected[i].result) << what << i;
      EXPECT_EQ(double{m.Total}, expected[i].total) << what << i;
    }
  };
  // The totals 0, 5, 3, 8 give days closing at 5, 3 and 8, with results 5, 3 - 5 = -2 and 8 - 3 =
  // 5. January closes on its last bar at 3, not at its highest total, and February adds 5.
  Bar(20240130, 0);
  Bar(20240130, 5);
  Bar(20240131, 3);
  Bar(20240201, 8);
  Trade(1, 100, 110, 95, 105, 5, 1);
  {
    View& view = Open();
    check(view.GetDailyResults(), {{1, 5, 5}, {2, -2, 3}, {3, 5, 8}}, "daily");
    check(view.GetMonthlyResults(), {{2, 3, 3}, {3, 5, 8}}, "monthly");
  }
  // All bars on one day: one record of each with the final result.
  for (int i = 0; i < 4; ++i) bars_[i].businessDate = 20240130;
  page_.Refresh(kReportFresh);
  View& view = *static_cast<View*>(page_.View(kPageGraphs));
  check(view.GetDailyResults(), {{3, 8, 8}}, "one day");
  check(view.GetMonthlyResults(), {{3, 8, 8}}, "one day");
  // No results: a record of zeros each.
  for (INT_PTR i = 0; i < results_.GetSize(); ++i) delete static_cast<SIGNAL_RESULT*>(results_[i]);
  results_.RemoveAll();
  page_.Refresh(kReportFresh);
  check(view.GetDailyResults(), {{-1, 0, 0}}, "empty");
  check(view.GetMonthlyResults(), {{-1, 0, 0}}, "empty");
}

// ---- The choice --------------------------------------------------------------------------------

TEST_F(PerformanceGraphTest, EachKindListsItsVariantsAndRestoresTheLastOne) {
  View& view = Open();
  // The counts add up to the nineteen graphs.
  const int counts[View::kKinds] = {4, 4, 3, 8};
  for (int kind = 0; kind < View::kKinds; ++kind) {
    view.SelectKind(kind);
    EXPECT_EQ(view.GetVariantList().GetCount(), counts[kind]) << kind;
  }
  CString text;
  // The loop above has left kind 3 selected, so index 7 is the last of its eight variants.
  view.GetVariantList().GetLBText(7, text);
  EXPECT_EQ(text, "最大未实现盈利(%)");
  view.GetKindList().GetLBText(3, text);
  EXPECT_EQ(text, "Run-up/Run-Down图表");
  // Kind 3 is left at variant 5 and kind 1 at variant 2, and each must come back with its own
  // choice. Kind 0 was shown but no variant was picked there, so it stays at 0.
  view.SelectVariant(5);
  view.SelectKind(1);
  view.SelectVariant(2);
  view.SelectKind(3);
  EXPECT_EQ(view.GetVariantList().GetCurSel(), 5);
  view.SelectKind(1);
  EXPECT_EQ(view.GetVariantList().GetCurSel(), 2);
  EXPECT_EQ(view.GetVariant(0), 0);
}

// The index is the period kind and the entry its unit: 1 gives 3, 4 gives 5. A negative kind falls
// back to 5, the same as kinds 4 and 9.
TEST(PerformanceGraphUnits, ThePeriodKindGivesTheDateUnit) {
  const int expected[] = {1, 3, 7, 6, 5, 2, 1, 1, 1, 5};
  for (int kind = 0; kind < 10; ++kind) EXPECT_EQ(View::DateUnitOfPeriodKind(kind), expected[kind]) << kind;
  EXPECT_EQ(View::DateUnitOfPeriodKind(-1), 5);
}

// Every choice makes its graph class with its list, draw mode, settings and unit.
TEST_F(PerformanceGraphTest, EveryChoiceMakesItsGraphWithItsDataAndUnit) {
  Bar(20240102, 0);
  Bar(20240103, 5);
  Trade(1, 100, 110, 95, 105, 5, 1);
  Trade(-1, 100, 104, 90, 103, -3, -1);
  // Period kind 1 gives date unit 3, which is the x axis kind expected below for all but the
  // monthly and daily graphs.
  basic_.PeriodKind = 1;
  basic_.UseSecond = 0;
  View& view = Open();
  struct Case {
    int kind, variant;
    const std::type_info& type;
    // The lists are compared by address: a graph must be handed the very list of the view or the
    // page record, not a copy.
    const CPtrArray* list;
    const char* unit;
  };
  const Case cases[] = {
      {0, 0, typeid(CSimulationProfitGraph), &results_, "(元)"},
      {0, 1, typeid(CSimulationAccumTradeGraph), &view.GetAccumPoints(), "(元)"},
      {0, 2, typeid(CSimulationMonthlyProfitGraph), &view.GetMonthlyResults(), "(元)"},
      {0, 3, typeid(CSimulationMonthlyProfitGraph), &view.GetDailyResults(), "(元)"},
      {1, 0, typeid(CSimulationTradeGraph), &view.GetTradePoints(), "(元)"},
      {1, 1, typeid(CSimulationTradeGraph), &view.GetWinPoints(), "(元)"},
      {1, 2, typeid(CSimulationTradeGraph), &view.GetLossPoints(), "(元)"},
      {1, 3, typeid(CSimulationProfitLossSpreadGraph), &view.GetTradePoints(), "(元)"},
      {2, 0, typeid(CSimulationEfficiencyGraph), &view.GetEfficiency(), "(%)"},
      {2, 1, typeid(CSimulationEfficiencyGraph), &view.GetEfficiency(), "(%)"},
      {2, 2, typeid(CSimulationEfficiencyGraph), &view.GetEfficiency(), "(%)"},
      {3, 0, typeid(CSimulationFundIncDecGraph), &view.GetRunUpDown(), "(元)"},
      {3, 1, typeid(CSimulationFundProfitGrpah), &view.GetRunUpDown(), "(元)"},
      {3, 2, typeid(CSimulationNotYetMaxGraph), &view.GetRunUpDown(), "(元)"},
      {3, 3, typeid(CSimulationNotYetMaxGraph), &view.GetRunUpDown(), "(%)"},
      {3, 4, typeid(CSimulationFundIncDecGraph), &view.GetRunUpDown(), "(元)"},
      {3, 5, typeid(CSimulationFundProfitGrpah), &view.GetRunUpDown(), "(元)"},
      {3, 6, typeid(CSimulationNotYetMaxGraph), &view.GetRunUpDown(), "(元)"},
      {3, 7, typeid(CSimulationNotYetMaxGraph), &view.GetRunUpDown(), "(%)"},
  };
  for (const Case& c : cases) {
    // The kind goes first, because the variant is an index into the list of the current kind.
    view.SelectKind(c.kind);
    view.SelectVariant(c.variant);
    const std::string name = std::to_string(c.kind) + "/" + std::to_string(c.variant);
    // The graph is fetched anew for every choice, since each choice makes another graph object.
    CWnd* graph = view.GetGraph();
    ASSERT_NE(graph, nullptr) << name;
    // typeid on the dereferenced pointer gives the exact class of the object, so a graph of a
    // derived or sibling class would not pass.
    EXPECT_EQ(typeid(*graph), c.type) << name;
    EXPECT_EQ(graph->GetDlgCtrlID(), 10000) << name;
    CRect rect, client;
    graph->GetWindowRect(&rect);
    view.ScreenToClient(&rect);
    view.GetClientRect(&client);
    // The graph fills the client area below the top 20 pixels.
    EXPECT_EQ(rect, CRect(0, 20, client.right, client.bottom)) << name;
    // The graphs come from two class families with different settings. Variant 3 of kind 1 and
    // variants 2, 3, 6 and 7 of kind 3 go to the other branch.
    if (auto* series = dynamic_cast<CSimulationGraph*>(graph)) {
      EXPECT_EQ(series->GetDataSource(), c.list) << name;
      // Outside kind 0 the variant number itself is passed on as the draw mode.
      EXPECT_EQ(DrawModeOf(graph), c.kind == 0 ? -1 : c.variant) << name;
      EXPECT_EQ(series->GetUnitText(), c.unit) << name;
      const bool monthly = c.kind == 0 && c.variant >= 2;
      // The monthly and daily graphs have fixed axis kinds, 7 and 6, and do not hide seconds; the
      // others follow the period kind and UseSecond.
      EXPECT_EQ(series->GetXAxisKind(), monthly ? (c.variant == 2 ? 7 : 6) : 3) << name;
      EXPECT_EQ(series->GetHideSeconds(), monthly ? 0 : 1) << name;
      // The efficiency graphs get no code record.
      EXPECT_EQ(series->GetCodeRecord(), c.kind == 2 ? nullptr : &basic_) << name;
    } else {
      auto* result = dynamic_cast<CSimulationResultGraph*>(graph);
      ASSERT_NE(result, nullptr) << name;
      EXPECT_EQ(result->GetDataSource(), c.list) << name;
      // The distribution graph carries no unit text, so the unit in its table row is not used
      // here.
      EXPECT_EQ(result->GetUnitText(), c.kind == 1 ? "" : c.unit) << name;
      EXPECT_EQ(result->GetCodeRecord(), &basic_) << name;
      if (c.kind == 3) {
        // The scatter graphs keep the variant in m_nDataKind, where the other family has its draw
        // mode.
        EXPECT_EQ(result->m_nDataKind, c.variant) << name;
      }
    }
  }
}

TEST_F(PerformanceGraphTest, TheUnitIsEmptyForAPipMarketShownWithoutPips) {
  Trade(1, 100, 110, 95, 105, 5, 1);
  basic_.MarketKind = '9';
  View& view = Open();
  // The graph is looked up on each call because the message below replaces it; a pointer kept from
  // before would no longer be valid. The cast holds for kinds 0 and 2, the ones shown in this
  // test.
  auto unit = [&view] { return static_cast<CSimulationGraph*>(view.GetGraph())->GetUnitText(); };
  EXPECT_EQ(unit(), "");
  page_.Tab().SendMessage(WM_TIV_RPT_SETPIPVIEW, 1);
  EXPECT_EQ(unit(), "(元)");
  EXPECT_EQ(static_cast<CSimulationGraph*>(view.GetGraph())->GetUsePriceUnit(), 1);
  view.SelectKind(2);
  // The percent sign does not depend on the market or on the pip setting.
  EXPECT_EQ(unit(), "(%)");
}

TEST_F(PerformanceGraphTest, APipChangeRebuildsTheGraphButNotTheRecords) {
  Trade(1, 100, 110, 95, 105, 5, 1);
  View& view = Open();
  view.SelectKind(3);
  view.SelectVariant(2);
  // The address of the first run record is remembered: finding it unchanged in the list afterwards
  // shows that the records were not built again.
  const void* record = view.GetRunUpDown()[0];
  page_.Tab().SendMessage(WM_TIV_RPT_SETPIPVIEW, 1);
  EXPECT_EQ(view.GetRunUpDown()[0], record);
  auto* graph = dynamic_cast<CSimulationNotYetMaxGraph*>(view.GetGraph());
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->GetUsePriceUnit(), 1);
  // Variant 2 shows money and follows the pip setting, variant 3 shows percentages and stays at 0
  // although the setting is still on.
  view.SelectVariant(3);
  EXPECT_EQ(static_cast<CSimulationResultGraph*>(view.GetGraph())->GetUsePriceUnit(), 0) << "percentages keep their unit";
}

TEST_F(PerformanceGraphTest, WithoutPositionsTheListsAreOffAndTheGraphEmpty) {
  Trade(1, 100, 110, 95, 105, 5, 1);
  // The pointer is cleared before Open, so the page meets the missing list on its first build,
  // although a trade exists in the fixture.
  page_.record.pPositions = nullptr;
  View& view = Open();
  EXPECT_FALSE(view.GetKindList().IsWindowEnabled());
  EXPECT_FALSE(view.GetVariantList().IsWindowEnabled());
  auto* graph = dynamic_cast<CSimulationProfitGraph*>(view.GetGraph());
  ASSERT_NE(graph, nullptr) << "an empty graph of the current kind";
  EXPECT_EQ(graph->GetDataSource(), nullptr);
  EXPECT_EQ(view.GetTradePoints().GetSize(), 0);
  // Results come, then the strategy has none.
  page_.record.pPositions = &positions_;
  page_.Refresh(kReportFresh);
  EXPECT_TRUE(view.GetKindList().IsWindowEnabled());
  EXPECT_EQ(view.GetTradePoints().GetSize(), 1);
  page_.record.pPositions = nullptr;
  // Clearing the pointer has no effect until this refresh, which empties the records and disables
  // the lists.
  page_.Refresh(kReportNoResults);
  EXPECT_EQ(view.GetTradePoints().GetSize(), 0);
  EXPECT_FALSE(view.GetKindList().IsWindowEnabled());
  // A live refresh keeps everything.
  page_.record.pPositions = &positions_;
  // Both flags are set and the live one wins: the positions are back, but the lists stay empty as
  // the previous refresh left them.
  page_.Refresh(kReportLiveLast | kReportFresh);
  EXPECT_EQ(view.GetTradePoints().GetSize(), 0);
}

TEST(PerformanceGraphSpread, TheValueRangeIsSymmetricWithWidenedEnds) {
  // This is a plain TEST without the report page, so App() is called here before the graph object
  // is made.
  charttests::App();
  CSimulationProfitLossSpreadGraph graph;
  CPtrArray points;
  TRADE_POINT a{0, 1, -4}, b{0, 2, 5};
  points.Add(&a);
  points.Add(&b);
  // The larger distance from zero, 5, sets both ends: -5 to 5. Twenty classes over 10 give a width
  // of 0.5, and the x axis gets one more class width on each side, hence 5.5.
  graph.SetValueRange(&points, -4, 5);
  EXPECT_EQ(graph.GetDataSource(), &points);
  EXPECT_DOUBLE_EQ(graph.GetClassLow(), -5);
  EXPECT_DOUBLE_EQ(graph.GetClassHigh(), 5);
  EXPECT_DOUBLE_EQ(graph.GetClassWidth(), 0.5);
  EXPECT_DOUBLE_EQ(graph.GetXLow(), -5.5);
  EXPECT_DOUBLE_EQ(graph.GetXHigh(), 5.5);
  // Without trades the extremes are still at their starts: no range.
  CPtrArray none;
  // The graph is the one used above, so the zeros also show that the earlier width of 0.5 and the
  // end at 5.5 do not linger.
  graph.SetValueRange(&none, DBL_MAX, -DBL_MAX);
  EXPECT_EQ(graph.GetClassWidth(), 0);
  EXPECT_EQ(graph.GetXHigh(), 0);
}

// ---- Printing ----------------------------------------------------------------------------------

TEST_F(PerformanceGraphTest, PrintingGoesToTheResultGraphOrTheTwoDimensionalGraph) {
  Trade(1, 100, 110, 95, 105, 5, 1);
  View& view = Open();
  CancelDialogs dialogs;
  // The dialog count runs on over all nineteen choices, so it is compared with a running total and
  // not with 1.
  int expectedDialogs = 0;
  for (int kind = 0; kind < View::kKinds; ++kind) {
    view.SelectKind(kind);
    for (int variant = 0; variant < view.GetVariantList().GetCount(); ++variant) {
      view.SelectVariant(variant);
      // The distribution graph and the four scatter graphs, variants 2, 3, 6 and 7 of kind 3,
      // print themselves as result graphs.
      const bool result = (kind == 1 && variant == 3) || (kind == 3 && (variant % 4 == 2 || variant % 4 == 3));
      CString title, header;
      // The two strings are passed by address; SendMessage returns after the message is handled,
      // so locals are enough.
      page_.Tab().SendMessage(WM_TIV_RPT_PRINT, reinterpret_cast<WPARAM>(&title), reinterpret_cast<LPARAM>(&header));
      ++expectedDialogs;
      const std::string name = std::to_string(kind) + "/" + std::to_string(variant);
      if (result) {
        auto* graph = dynamic_cast<CSimulationResultGraph*>(view.GetGraph());
        ASSERT_NE(graph, nullptr) << name;
        // The count is 1 each time because every choice has made a new graph.
        EXPECT_EQ(graph->GetPrintCount(), 1) << name;
      } else {
        ASSERT_NE(dynamic_cast<CSimulationGraph*>(view.GetGraph()), nullptr) << name;
      }
      EXPECT_EQ(dialogs.seen, expectedDialogs) << name << ": one print dialog";
    }
  }
}

// A distribution graph whose print dialog picks a PDF printer writing to a file.
class PdfSpreadGraph : public CSimulationProfitLossSpreadGraph {
 public:
  std::string pdf;

 protected:
  // Stands in for the user: no dialog appears, the device context is put where the dialog would
  // leave it, and IDOK lets printing go on. The file name is read here, so pdf must be set before
  // Print.
  INT_PTR RunPrintDialog(CPrintDialog& dialog) override {
    DEVMODE mode{};
    mode.dmSize = sizeof mode;
    // A DEVMODE field counts only when its bit is set in dmFields.
    mode.dmFields = DM_PAPERWIDTH | DM_PAPERLENGTH | DM_PRINTQUALITY;
    // Paper sizes are in tenths of a millimetre, so the page is 210 by 148 mm; a positive print
    // quality is a resolution in dots per inch.
    mode.dmPaperWidth = 2100;
    mode.dmPaperLength = 1480;
    mode.dmPrintQuality = 100;
    dialog.m_pd.hDC = ::CreateDC(nullptr, "PDF", pdf.c_str(), &mode);
    return IDOK;
  }
};

TEST_F(PerformanceGraphTest, AResultGraphPrintsOnePage) {
  Trade(1, 100, 110, 95, 105, 5, 1);
  Trade(-1, 100, 104, 90, 103, -3, -1);
  View& view = Open();
  PdfSpreadGraph graph;
  ASSERT_TRUE(graph.CreateGraphWnd(&view, 0, 20, 400, 300, 10000));
  // The range must be set before BuildAndDraw, which sorts the trades into its classes. The
  // results -3 and 5 give the ends -5 and 5. The const_cast is needed because the view hands out
  // its list as const.
  graph.SetValueRange(const_cast<CPtrArray*>(&view.GetTradePoints()), view.GetMinResult(), view.GetMaxResult());
  graph.BuildAndDraw();
  ASSERT_EQ(graph.GetPoints().size(), 20u) << "twenty classes";
  // Classes of 0.5 from -5: -3 falls in the fifth, the largest result in the last.
  EXPECT_EQ(graph.GetPoints()[4].y, 1);
  // (5 + 5) / 0.5 is 20, one past the last index, so the largest result is counted in class 19
  // instead of being lost. For -3 the same sum gives index 4.
  EXPECT_EQ(graph.GetPoints()[19].y, 1);
  EXPECT_DOUBLE_EQ(graph.GetPoints()[19].x, 4.5) << "a class keeps its start";
  // The file goes to the current directory under a fixed name.
  graph.pdf = (std::filesystem::current_path() / "distribution.pdf").string();
  graph.Print();
  std::ifstream in(graph.pdf, std::ios::binary);
  const std::string pdf((std::istreambuf_iterator<char>(in)), {});
  ASSERT_FALSE(pdf.empty());
  int pages = 0;
  // The page tree node is written as /Type /Pages and begins with the same text, so a match
  // followed by an s is not counted.
  for (size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
    pages += pdf.compare(at, 12, "/Type /Pages") != 0;
  EXPECT_EQ(pages, 1);
  // The window is a child of the view while the graph is a local object, so the window is taken
  // down before the object goes out of scope.
  graph.DestroyWindow();
}

// ---- Pictures ----------------------------------------------------------------------------------

TEST_F(PerformanceGraphTest, PicturesOfTheGraphs) {
  // Forty daily bars over two months and a trade every other day.
  LONG day = 20240102;
  double total = 0;
  std::vector<double> totals;
  for (int i = 0; i < 40; ++i) {
    // The steps run from -4.5 to 5.5 in whole numbers and never hit 0, so every trade moves the
    // total.
    const double r = ((i * 37) % 11) - 4.5;
    // Trades come on the odd bars, long and short in turn. Bar 1 gives 37 % 11 = 4, so r is -0.5
    // and the total -5; bar 3 gives r = -3.5 and the total -40.
    if (i % 2 == 1) {
      Trade(i % 4 == 1 ? 1 : -1, 3500, 3500 + 10 + i % 7, 3490 - i % 5, 3500 + r, r * 10, i % 4 == 1 ? 1 : -1);
      total += r * 10;
    }
    // Even bars repeat the total of the bar before, which gives the curve its flat stretches.
    totals.push_back(total);
    Bar(day, total);
    // Adds a day's seconds to the stamp and cuts it back to a date. Adding 1 to the number would
    // not do, because forty days from 2 January run past the end of the month into February.
    day = static_cast<LONG>(::GetNextDtimeBySec(day * 1e8, 86400) / 1e8);
  }
  View& view = Open(720, 420);
  const struct {
    int kind, variant;
    const char* file;
  } shots[] = {{0, 0, "graphs_profit.png"},       {0, 2, "graphs_monthly.png"},   {1, 0, "graphs_trades.png"},
               {1, 3, "graphs_distribution.png"}, {2, 0, "graphs_efficiency.png"}, {3, 1, "graphs_rundown_result.png"},
               {3, 6, "graphs_runup_scatter.png"}};
  for (const auto& shot : shots) {
    view.SelectKind(shot.kind);
    view.SelectVariant(shot.variant);
    // The picture is taken for every shot; the pixel checks below are for the profit graph alone.
    page_.Picture("graphs", shot.file);
    if (shot.kind != 0 || shot.variant != 0) continue;
    // The profit graph: the running total of every bar, a red line through each bar's place
    // (its column, the total's height on the value axis), higher totals higher up.
    auto* graph = dynamic_cast<CSimulationProfitGraph*>(view.GetGraph());
    ASSERT_NE(graph, nullptr);
    ASSERT_EQ(graph->GetPointCount(), 40);
    const CRect& axis = graph->GetRightAxisRect();
    const CRect& plot = graph->GetPlotRect();
    int drawn = 0;
    for (int i = graph->GetFirstVisible(); i <= graph->GetLastVisible(); ++i) {
      // The graph's value must be the fixture's running total itself, without rounding, so the
      // comparison is exact.
      EXPECT_EQ(graph->GetValues()[i].y, totals[static_cast<size_t>(i)]) << i;
      CPoint at(graph->GetPositions()[i].x,
                graph->ValueToY(totals[static_cast<size_t>(i)], graph->GetValueLow(), graph->GetValueHigh(), axis.left,
                                axis.top, axis.right, axis.bottom));
      // Bars with an unchanged total have no direction to check, and bar 0 has no bar before it.
      if (i > 0 && totals[static_cast<size_t>(i)] != totals[static_cast<size_t>(i - 1)]) {
        const int previous = graph->ValueToY(totals[static_cast<size_t>(i - 1)], graph->GetValueLow(), graph->GetValueHigh(),
                                             axis.left, axis.top, axis.right, axis.bottom);
        // Pixels count downwards, so a higher total must have the smaller y.
        EXPECT_EQ(at.y < previous, totals[static_cast<size_t>(i)] > totals[static_cast<size_t>(i - 1)]) << i;
      }
      // Outside the plot's clip, or the line's last point, which a line leaves out.
      if (!CRect(plot.left + 2, plot.top + 1, plot.right, plot.bottom).PtInRect(at) || i == graph->GetPointCount() - 1) continue;
      // The clip test above works in client coordinates, so the point is converted after it;
      // ReadPixel takes screen coordinates.
      graph->ClientToScreen(&at);
      at += CPoint(1, 1);  // the graph draws one pixel in from its client's corner
      EXPECT_EQ(platform::test::ReadPixel(at.x, at.y), RGB(223, 2, 2)) << "bar " << i;
      ++drawn;
    }
    // The loop may skip bars, so this keeps the test from passing when hardly any pixel was looked
    // at.
    EXPECT_GT(drawn, 20);
  }
}

}  // namespace
}  // namespace performance_graph_test
