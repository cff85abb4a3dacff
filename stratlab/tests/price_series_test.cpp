// The price series of a loaded canvas: its factories, its strategy object, the removal of
// formula objects with their profit charts, its record, its market-kind texts, reference
// numbers, the bar-pattern queries, fixed ranges, formula reloads and notices, real-time
// updates, destruction and the price values another library sets.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "legacykit.h"
#include "loaded_canvas_fixture.h"
#include "stratlab/canvas/chart_request.h"
#include "platform/testing/capture.h"
#include "stratlab/graphs/optvalmanager.h"
#include "stratlab/objects/indicator.h"
#include "stratlab/objects/paintbar.h"
#include "stratlab/objects/profitchart.h"
#include "stratlab/objects/showme_barpattern.h"
#include "stratlab/objects/system.h"
#include "stratlab/series/barchart.h"
#include "stratlab/series/pricechart.h"
#include "stratlab/series/volumechart.h"
#include "stratlab/series/xpoint.h"
#include "stratlab/shell/formularegistry.h"
#include "stratlab/tools/elliott/elliott_wave.h"
#include "stratlab/tools/lines/line_tools.h"
#include "stratlab/tools/automatic/automatic_tools.h"
#include "stratlab/tools/pitchfork/andrews_pitchfork.h"
#include "stratlab/tools/temp/temp_tools.h"
#include "stratlab/tools/text/text_tool.h"
#include "stratengine/settings.h"
#include "stratengine/tradepage.h"

namespace price_series_test {

using charttests::LoadedCanvasTest;

// Fills in just the three fields that name a formula. Nothing is read from disk and the record's
// data is not loaded, so tests can use it with paths that do not exist, and can look up registry
// use counts by it.
_FORMULA_BASICINFO Identity(const char* lpszName, int nKind, const char* lpszPath) {
  _FORMULA_BASICINFO f;
  f.name = lpszName;
  f.kind = nKind;
  f.path = lpszPath;
  return f;
}

// The error code of a library exception the call raises; 0 when it raises none.
UINT ErrorOf(const std::function<void()>& call) {
  // The library throws its exceptions as pointers, so the catch is by pointer and must end in
  // Delete. The code is copied out first because the object is gone afterwards. Exceptions of an
  // unrelated type pass through to the test, and an exception whose code were 0 could not be told
  // from no exception.
  try {
    call();
  } catch (CTivException* e) {
    const UINT code = e->m_nErrorCode;
    e->Delete();
    return code;
  }
  return 0;
}

// A series of the canvas that records what it asks of the base and can hold a number.
class RecordingStock : public CStock {
 public:
  // Writes the reference number straight into the member instead of asking AssignReferenceNumber
  // for it. This lets a test occupy chosen numbers with gaps between them, such as 1 and 3.
  explicit RecordingStock(CWnd* pCanvas, int nReference = 0) : CStock(pCanvas) { m_nReferenceNo = nReference; }
  std::vector<std::pair<int, int>> requests;
  void MakeSDataInfo(int nPeriods, int nCodeRecord) override {
    // The arguments are noted before the base runs, so a call is recorded even if the base raises.
    // The call still does its real work; the recording changes nothing for the series.
    requests.emplace_back(nPeriods, nCodeRecord);
    CStock::MakeSDataInfo(nPeriods, nCodeRecord);
  }
};

// Shared fixture of the tests below. It adds helpers to the loaded canvas, whose main series
// (main_stock_), price chart (chart_) and price pane (price_pane_) come from the base fixture.
class PriceSeriesTest : public LoadedCanvasTest {
 protected:
  void TearDown() override {
    // The formula objects go before the base fixture takes the canvas down, while their series and
    // panes still exist. The check lets a test whose set-up stopped before the series was made
    // still end properly.
    if (main_stock_) main_stock_->RemoveAllFormulaCharts();
    LoadedCanvasTest::TearDown();
  }
  CSystem* Strategy(int nKind, int bHidden) {
    auto* object = static_cast<CSystem*>(main_stock_->NewFormulaChart(nKind, 0));
    object->SetSubCanvas(price_pane_);
    object->SetHidden(bHidden, nullptr);
    return object;
  }
  // A simulation in its pane with a profit chart in another.
  CSystem* SimulationWithProfitChart(CProfitChart** ppProfit) {
    // The simulation comes from the series' factory and so is in its formula list; the profit
    // chart is built directly and tied to it through SetProfitChart. Two panes are added, one for
    // each, and the removal test counts on exactly these two disappearing again.
    auto* simulation = static_cast<CSystem*>(main_stock_->NewFormulaChart(FORMULA_OBJECT_SIMULATION, 0));
    CSubCanvas* own = canvas_->AddSubCanvas();
    simulation->SetSubCanvas(own);
    auto* profit = new CProfitChart(simulation, main_stock_);
    profit->SetSubCanvas(canvas_->AddSubCanvas());
    simulation->SetProfitChart(profit);
    *ppProfit = profit;
    return simulation;
  }
  INT_PTR FormulaCount() { return main_stock_->GetFormulaChartObjectList()->GetCount(); }
};

// ---- Factories ----

TEST_F(PriceSeriesTest, FormulaObjectsAreMadeByKindAndListed) {
  // The table is checked with typeid, which demands the exact class: a derived or base class would
  // fail. Kinds 152 and 153 share one class and differ only by the kind they carry, while 0 gives
  // the bar-pattern class.
  const struct {
    int kind;
    const std::type_info& type;
  } cases[] = {{0, typeid(CBPShowMe)},       {151, typeid(CIndicator)}, {152, typeid(CSystem)},
               {153, typeid(CSystem)}, {155, typeid(CShowMe)},   {156, typeid(CPaintBar)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    // Counted anew in each round because the objects stay in the list, so it grows by one per row.
    // They are removed together in TearDown.
    const INT_PTR before = FormulaCount();
    CFormulaChart* object = main_stock_->NewFormulaChart(c.kind, 0);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(typeid(*object), c.type);
    EXPECT_EQ(object->GetStock(), main_stock_);
    EXPECT_EQ(FormulaCount(), before + 1);
    EXPECT_EQ(main_stock_->GetFormulaChartObjectList()->GetTail(), object);
  }
  // 154 lies inside the range of valid kinds and is still refused; 150 and 157 are the neighbours
  // just outside it. The unchanged count shows that a refused kind leaves no entry behind.
  for (int kind : {154, 150, 157, -1}) {
    const INT_PTR before = FormulaCount();
    EXPECT_EQ(main_stock_->NewFormulaChart(kind, 0), nullptr) << kind;
    EXPECT_EQ(FormulaCount(), before) << kind;
  }
}

TEST_F(PriceSeriesTest, PriceChartsAreMadeByChartKind) {
  // Kinds 0 to 8 each have their class. A value outside that range, above (9) or below (-3), falls
  // back to the bar chart instead of giving null, unlike the formula factory.
  const struct {
    int chartKind;
    const std::type_info& type;
  } cases[] = {{0, typeid(CBarChart)},       {1, typeid(CTlbChart)},        {2, typeid(CPFChart)},
               {3, typeid(CSwingChart)},     {4, typeid(CKagiChart)},       {5, typeid(CRenkoChart)},
               {6, typeid(CTurnLineChart)},  {7, typeid(CCountClockChart)}, {8, typeid(CDistributeChart)},
               {9, typeid(CBarChart)},       {-3, typeid(CBarChart)}};
  RecordingStock stock(canvas_);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chartKind);
    // The factory takes no argument: it reads the chart kind from the series' record, so the
    // record has to be stored before NewPriceChart is called.
    CHART_PROPERTY property = stock.GetChartProperty();
    property.request.chartkind = c.chartKind;
    stock.SetProperty(&property);
    // The new chart knows its series, but the series does not hold it until SetPriceChart is
    // called. The test therefore owns it and frees it at the end of each round.
    std::unique_ptr<CBasicChart> chart(stock.NewPriceChart());
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(typeid(*chart), c.type);
    EXPECT_EQ(chart->GetStock(), &stock);
  }
}

TEST_F(PriceSeriesTest, ToolsAreMadeByKindForThePane) {
  // The kinds whose tools are built have their class; the others of the table their family.
  const struct {
    int kind;
    bool (*is)(CDrawObject*);
  } cases[] = {
      {502, [](CDrawObject* t) { return typeid(*t) == typeid(CHorizontalLine); }},
      {506, [](CDrawObject* t) { return typeid(*t) == typeid(CTrendLine); }},
      {520, [](CDrawObject* t) { return typeid(*t) == typeid(CAndrewsPitchFork); }},
      {522, [](CDrawObject* t) { return typeid(*t) == typeid(CPriceLine); }},
      {523, [](CDrawObject* t) { return typeid(*t) == typeid(CElliottWave2); }},
      {524, [](CDrawObject* t) { return typeid(*t) == typeid(CElliottWave3); }},
      {561, [](CDrawObject* t) { return typeid(*t) == typeid(CTextTool); }},
      {604, [](CDrawObject* t) { return typeid(*t) == typeid(CZoomRect); }},
      {701, [](CDrawObject* t) { return typeid(*t) == typeid(CAutoTrendLine) && static_cast<CAutoTool*>(t)->GetStock(); }},
      {702, [](CDrawObject* t) { return typeid(*t) == typeid(CSRAnalysisLine) && static_cast<CAutoTool*>(t)->GetStock(); }},
  };
  for (const auto& c : cases) {
    // NewToolObject puts the tool in the pane but not in the series' tool list, so the test owns
    // it. The third argument comes back as the creation code, here 7. The pane is let go with
    // SetSubCanvas(nullptr) while the tool still exists, before the pointer destroys it.
    std::unique_ptr<CDrawObject> tool(main_stock_->NewToolObject(c.kind, price_pane_, 7));
    ASSERT_NE(tool, nullptr) << c.kind;
    EXPECT_TRUE(c.is(tool.get())) << c.kind;
    EXPECT_EQ(tool->GetObjectKind(), c.kind);
    EXPECT_EQ(tool->GetSubCanvas(), price_pane_);
    EXPECT_EQ(static_cast<CToolObject*>(tool.get())->GetCreationCode(), 7);
    tool->SetSubCanvas(nullptr);
  }
  for (int kind : {504, 505, 507, 516, 518, 519, 521}) {
    std::unique_ptr<CDrawObject> tool(main_stock_->NewToolObject(kind, price_pane_, 0));
    // The dynamic_cast accepts a class derived from the family, unlike the typeid checks of the
    // table above.
    EXPECT_NE(dynamic_cast<CHelpTool*>(tool.get()), nullptr) << kind;
    tool->SetSubCanvas(nullptr);
  }
  for (int kind = 551; kind <= 563; ++kind) {
    // 561 is left out because the table above already pins it to its own class. The other twelve
    // kinds from 551 to 563 are checked for their family.
    if (kind == 561) continue;
    std::unique_ptr<CDrawObject> tool(main_stock_->NewToolObject(kind, price_pane_, 0));
    EXPECT_NE(dynamic_cast<CDrawTool*>(tool.get()), nullptr) << kind;
    tool->SetSubCanvas(nullptr);
  }
  // The vertical line is the canvas's; 517, profit charts and unknown kinds are nobody's.
  for (int kind : {503, 517, 154, 500, 501, 525, 550, 564, 600, 605, 700, 703}) {
    EXPECT_EQ(main_stock_->NewToolObject(kind, price_pane_, 0), nullptr) << kind;
    // The two entry points report the same refusal differently: NewToolObject returns null, and
    // CreateAndAddObject turns that null into an exception with TIVERR_MEMORY. A caller of the
    // second needs a handler, not a null check.
    EXPECT_EQ(ErrorOf([&] { main_stock_->CreateAndAddObject(kind, price_pane_, chart_, 0); }), TIVERR_MEMORY) << kind;
  }
  // Compared with NewToolObject this also sets the owner chart. Listing remains a separate step
  // through AddObject, so a caller that drops the result without listing or deleting it would leak
  // the tool.
  std::unique_ptr<CDrawObject> owned(main_stock_->CreateAndAddObject(TOOL_KIND_TREND_LINE, price_pane_, chart_, 49));
  EXPECT_EQ(static_cast<CToolObject*>(owned.get())->GetOwnerChart(), chart_);
  EXPECT_EQ(main_stock_->GetToolList()->Find(owned.get()), nullptr) << "the caller lists it";
  owned->SetSubCanvas(nullptr);
}

TEST_F(PriceSeriesTest, PriceLinesAreCountedFromTheirMakingAndNeverBelowZero) {
  // The starting value is kept so that the counts are compared as differences. The count goes up
  // when the factory makes the line and down in DeleteToolObject, which also nulls the caller's
  // pointer; that null is what makes the second call do nothing.
  const int before = main_stock_->GetPriceLineCount();
  CDrawObject* line = main_stock_->NewToolObject(TOOL_KIND_PRICE_LINE, price_pane_, 0);
  EXPECT_EQ(main_stock_->GetPriceLineCount(), before + 1) << "counted before it is listed";
  EXPECT_EQ(main_stock_->GetToolList()->Find(line), nullptr);
  line->SetSubCanvas(nullptr);
  main_stock_->DeleteToolObject(&line);
  EXPECT_EQ(line, nullptr);
  EXPECT_EQ(main_stock_->GetPriceLineCount(), before);
  main_stock_->DeleteToolObject(&line);  // nothing left to delete
  EXPECT_EQ(main_stock_->GetPriceLineCount(), before);

  // A price line made elsewhere is never counted, and deleting it takes nothing below 0.
  ASSERT_EQ(main_stock_->GetPriceLineCount(), 0);
  CDrawObject* foreign = new CPriceLine(chart_);
  main_stock_->DeleteToolObject(&foreign);
  EXPECT_EQ(main_stock_->GetPriceLineCount(), 0);

  // Listed lines go through the removal, the first tool for null.
  CDrawObject* first = main_stock_->CreateAndAddObject(TOOL_KIND_PRICE_LINE, price_pane_, chart_, 0);
  CDrawObject* second = main_stock_->CreateAndAddObject(TOOL_KIND_TREND_LINE, price_pane_, chart_, 0);
  main_stock_->AddObject(first);
  main_stock_->AddObject(second);
  // Two tools were made and listed, but the trend line does not count. The price line counts once
  // although it passed through both making and listing, so AddObject must not raise the count
  // again.
  EXPECT_EQ(main_stock_->GetPriceLineCount(), 1);
  EXPECT_EQ(main_stock_->RemoveToolObject(nullptr), 1);
  EXPECT_EQ(main_stock_->GetToolList()->Find(first), nullptr);
  EXPECT_EQ(main_stock_->GetPriceLineCount(), 0);
  // The result tells whether the list held the tool: 1 when it was taken out, 0 when it was not
  // there. The old pointer serves only as an address to look for.
  EXPECT_EQ(main_stock_->RemoveToolObject(first), 0) << "gone already";
  EXPECT_EQ(main_stock_->RemoveToolObject(second), 1);
}

// ---- The strategy object ----

TEST_F(PriceSeriesTest, TheStrategyObjectIsTheFirstShownOrAHiddenLastOne) {
  // The rule has two steps. The first strategy or simulation that is shown wins; if none is shown,
  // the last entry of the list is taken when it is one of these, even hidden. So a hidden 152
  // followed by a 151 gives none, since the last entry is an indicator, while a 151 followed by a
  // hidden 152 gives index 1. With a hidden 152 before a shown 152 the first step already answers
  // 1.
  const struct {
    std::vector<std::pair<int, int>> list;  // kind, hidden
    int expected;                           // index in the list, -1 none
  } cases[] = {
      {{{152, 1}, {151, 0}}, -1},
      {{{151, 0}, {152, 1}}, 1},
      {{{152, 1}, {152, 0}}, 1},
      {{{153, 1}, {153, 0}}, 1},
      {{{151, 0}, {155, 0}}, -1},
      {{{152, 0}, {153, 0}}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.list));
    // Holds the objects in list order, so the expected index of a row points into it. The pointers
    // are good until RemoveAllFormulaCharts at the end of the round, which is also needed to keep
    // one row's objects out of the next row's search.
    std::vector<CFormulaChart*> made;
    for (const auto& [kind, hidden] : c.list) {
      CFormulaChart* object = main_stock_->NewFormulaChart(kind, 0);
      object->SetSubCanvas(price_pane_);
      object->SetHidden(hidden, nullptr);
      made.push_back(object);
    }
    EXPECT_EQ(main_stock_->GetSystemChart(), c.expected < 0 ? nullptr : made[static_cast<size_t>(c.expected)]);
    EXPECT_EQ(main_stock_->IsFormulaHideMode(made[0]), c.list[0].second);
    main_stock_->RemoveAllFormulaCharts();
  }
  EXPECT_EQ(main_stock_->IsFormulaHideMode(nullptr), 0);
  EXPECT_EQ(main_stock_->GetFormulaKind(nullptr), 0);
}

// ---- Removal ----

TEST_F(PriceSeriesTest, ASimulationShowingItsProfitChartStaysHiddenUntilTheProfitChartGoes) {
  CProfitChart* profit = nullptr;
  CSystem* simulation = SimulationWithProfitChart(&profit);
  // Taken after the helper has added its two panes. Starting from n here, the first removal leaves
  // n - 1 panes and the second n - 2.
  const int panes = canvas_->GetSubCanvasCount();
  canvas_->SetSelectObject(simulation);
  // The result is 1 although the object stays in the list: it is hidden and moved to the price
  // pane, since the profit chart still depends on it. A caller must not take 1 as proof that the
  // pointer is dead.
  EXPECT_EQ(main_stock_->RemoveFormulaChart(simulation), 1);
  EXPECT_NE(main_stock_->GetFormulaChartObjectList()->Find(simulation), nullptr) << "kept";
  EXPECT_EQ(simulation->GetSubCanvas(), price_pane_);
  EXPECT_EQ(simulation->GetHiddenFlag(), 1);
  EXPECT_EQ(simulation->GetProfitChart(), profit);
  EXPECT_EQ(canvas_->GetSelectObject(), nullptr);
  EXPECT_EQ(canvas_->GetSubCanvasCount(), panes - 1) << "its own pane emptied";

  // Through the other removal the profit chart goes first, then the object.
  canvas_->SetSelectObject(profit);
  // The selection is the profit chart, not the object being removed, so the removal must also
  // clear a selection that points at a dependent object. After this call the simulation pointer is
  // used only as an address to search for.
  EXPECT_EQ(main_stock_->RemoveFormulaChartEx(simulation), 1);
  EXPECT_EQ(main_stock_->GetFormulaChartObjectList()->Find(simulation), nullptr);
  EXPECT_EQ(canvas_->GetSelectObject(), nullptr);
  EXPECT_EQ(canvas_->GetSubCanvasCount(), panes - 2) << "the profit chart's pane went with it";
  EXPECT_EQ(price_pane_->FindObject(simulation), -1);

  // Objects the series does not hold are left alone.
  CIndicator stranger(main_stock_);
  // The indicator was built with this series as its owner, yet it is not in the list, and the list
  // decides. It lives on the stack, so a removal that deleted it would break the test.
  EXPECT_EQ(main_stock_->RemoveFormulaChart(&stranger), 0);
  EXPECT_EQ(main_stock_->RemoveFormulaChart(nullptr), 0);
}

// ---- The record ----

TEST_F(PriceSeriesTest, TheRecordRenewsTheRequestOnlyForWhatTheRequestDependsOn) {
  RecordingStock stock(canvas_);
  CHART_PROPERTY base = main_stock_->GetChartProperty();
  stock.SetProperty(&base);
  // An expected pair holds the two arguments of MakeSDataInfo: the first is 1 when a chart kind,
  // period or host list value changed, the second when the code changed. Both changes together
  // make one call with {1, 1}, not two calls. Rows that write a fixed value, such as chart kind 1,
  // count as a change only while the main series' record holds another one.
  const struct {
    const char* label;
    void (*change)(CHART_PROPERTY&);
    std::vector<std::pair<int, int>> requests;
  } cases[] = {
      {"nothing", [](CHART_PROPERTY&) {}, {}},
      {"bar count", [](CHART_PROPERTY& p) { p.request.bongcount += 50; }, {}},
      {"revised prices", [](CHART_PROPERTY& p) { p.request.sujungjuga = !p.request.sujungjuga; }, {}},
      {"colours", [](CHART_PROPERTY& p) { p.display.bong.bong_upcolor ^= 0xFF; }, {}},
      {"chart kind", [](CHART_PROPERTY& p) { p.request.chartkind = 1; }, {{1, 0}}},
      {"period", [](CHART_PROPERTY& p) { p.request.bongjugi += 1; }, {{1, 0}}},
      {"period kind", [](CHART_PROPERTY& p) { p.request.bongjugi_kind = 1; }, {{1, 0}}},
      {"host list", [](CHART_PROPERTY& p) { p.request.marketKind += 1; }, {{1, 0}}},
      {"code", [](CHART_PROPERTY& p) { std::memcpy(p.code.shortCode, "al2701", 6); }, {{0, 1}}},
      {"both", [](CHART_PROPERTY& p) { p.request.bongjugi += 1; std::memcpy(p.code.shortCode, "zn", 2); }, {{1, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Each row starts from the same record, since the series compares the new record with the
    // stored one. The recorded calls are cleared after this step so that only SetChartProperty is
    // measured.
    stock.SetProperty(&base);
    stock.requests.clear();
    CHART_PROPERTY changed = base;
    c.change(changed);
    // Changed in each row, including the one that changes nothing else. It shows that a reserved
    // field asks for no new request and is still stored.
    changed.reserved[2] = 77;
    stock.SetChartProperty(changed);
    EXPECT_EQ(stock.requests, c.requests);
    CHART_PROPERTY back;
    EXPECT_EQ(stock.GetChartProperty(&back), &back);
    // Comparing the bytes is possible because the record is packed and has no padding that could
    // differ. It proves that fields which trigger no request, such as the colours, are stored as
    // well.
    EXPECT_EQ(std::memcmp(&back, &changed, sizeof back), 0) << "stored whole";
  }
}

TEST_F(PriceSeriesTest, MarketKindAndSideTextFollowTheRecord) {
  RecordingStock stock(canvas_);
  CHART_PROPERTY p = stock.GetChartProperty();
  // The test macros take their arguments by reference, which cannot be bound to a field of a
  // packed record, so the values are copied to an aligned array first. In a new series the first
  // and last of them are -1.
  int32_t reserved[4] = {};
  std::memcpy(reserved, p.reserved, sizeof reserved);  // the record is packed
  EXPECT_EQ(reserved[0], -1);
  EXPECT_EQ(reserved[3], -1);
  // Flag '0' gives market 1 whatever the host list value is: 7 becomes 1. With the other flags
  // tested the host list value itself is the answer, even when it is -1.
  const struct {
    char flag;
    int hostList;
    LONG market;
  } kinds[] = {{'0', 7, 1}, {'1', 7, 7}, {'9', 3, 3}, {'9', -1, -1}};
  for (const auto& c : kinds) {
    p.code.marketTime.marketKind = c.flag;
    p.request.marketKind = c.hostList;
    stock.SetProperty(&p);
    EXPECT_EQ(stock.GetMarketKind(), c.market) << c.flag << c.hostList;
  }
  const CString longOpen = legacykit::LoadResString(61121), shortOpen = legacykit::LoadResString(61119);
  ASSERT_FALSE(longOpen.IsEmpty());
  // Only period kind 0 with period 1 has no side text: the answer is 0 and the caller's string is
  // left untouched. Otherwise the today-only setting picks the text, whatever the period: 0 gives
  // the string of 61119 and 1 that of 61121.
  const struct {
    int periodKind, period, todayOnly, answer;
    CString text;
  } sides[] = {{0, 1, 0, 0, "kept"}, {0, 1, 1, 0, "kept"}, {0, 2, 0, 1, shortOpen},
               {0, 2, 1, 1, longOpen}, {4, 1, 0, 1, shortOpen}, {1, 1, 1, 1, longOpen}};
  for (const auto& c : sides) {
    p.request.bongjugi_kind = c.periodKind;
    p.request.bongjugi = c.period;
    p.request.buntickgap_today = c.todayOnly;
    stock.SetProperty(&p);
    // Set again in each round, because a row with answer 0 is proved by this very word still being
    // there.
    CString text = "kept";
    EXPECT_EQ(stock.GetSideText(text), c.answer) << c.periodKind << c.period << c.todayOnly;
    EXPECT_EQ(text, c.text) << c.periodKind << c.period << c.todayOnly;
  }
}

TEST_F(PriceSeriesTest, TheMarketKindTextIsTheHostEntryOfTheHostListValue) {
  host_.hostList = {{"first", 5}, {"second", 6}, {"again", 5}};
  RecordingStock stock(canvas_);
  const struct {
    char flag;
    int value;
    const char* text;
  } cases[] = {
      {'9', 5, "again"},   // every entry a candidate, the last match wins
      {'1', 5, "again"},   // the first skipped
      {'9', 6, "second"},
      {'1', 7, "0"},       // nothing answers
      {'0', 5, "0"},       // the host is not asked
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, c.flag) + std::to_string(c.value));
    CHART_PROPERTY p = stock.GetChartProperty();
    p.code.marketTime.marketKind = c.flag;
    p.request.marketKind = c.value;
    stock.SetProperty(&p);
    // Cleared after the record is stored, so that the count of action 100 below covers the text
    // update alone. The update asks the host once, and not at all with flag '0'.
    host_.actions.clear();
    stock.UpdateMarketKindText();
    EXPECT_EQ(std::string(stock.GetStrMarketKind().GetString()), c.text);
    EXPECT_EQ(std::count(host_.actions.begin(), host_.actions.end(), 100), c.flag == '0' ? 0 : 1);
  }
  // Only the first entry has the value: skipped without the all-entries flag.
  host_.hostList = {{"only", 8}, {"other", 9}};
  CHART_PROPERTY p = stock.GetChartProperty();
  p.code.marketTime.marketKind = '1';
  p.request.marketKind = 8;
  stock.SetProperty(&p);
  stock.UpdateMarketKindText();
  EXPECT_EQ(std::string(stock.GetStrMarketKind().GetString()), "0");
  // A changed code renews it through the request.
  host_.hostList = {{"x", 1}, {"renewed", 8}};
  // The flag is still '1' and the value 8, so the first entry is skipped and the second one
  // answers. No explicit update follows: the changed code makes SetChartProperty rebuild the
  // request data, and the text is renewed on that path.
  std::memcpy(p.code.shortCode, "zn2701", 6);
  stock.SetChartProperty(p);
  EXPECT_EQ(std::string(stock.GetStrMarketKind().GetString()), "renewed");
  host_.hostList.clear();
}

// ---- Reference numbers ----

TEST_F(PriceSeriesTest, AReferenceTakesTheLowestFreeNumberAndNoHundredth) {
  CObList* list = canvas_->GetStockList();
  std::vector<RecordingStock*> others;
  // Puts a series with a given number into the canvas's list, which is where AssignReferenceNumber
  // looks for numbers in use.
  auto hold = [&](int n) {
    others.push_back(new RecordingStock(canvas_, n));
    list->AddTail(others.back());
  };
  auto release = [&] {
    for (RecordingStock* s : others) {
      // The list holds bare pointers, so each series is taken out before it is deleted; otherwise
      // later searches for numbers would read dead objects.
      list->RemoveAt(list->Find(s));
      delete s;
    }
    others.clear();
  };
  hold(1);
  hold(3);
  RecordingStock stock(canvas_);
  // With 1 and 3 taken, the search stops at the gap and gives 2, not 4. The number is thus not a
  // running counter, and the number of a removed series is given out again.
  EXPECT_EQ(stock.AssignReferenceNumber(), 2);
  EXPECT_EQ(stock.AssignReferenceNumber(), 2) << "its own number does not count";
  release();

  // Fills the whole range from 1 to 99, so the search ends without a free number. It then raises
  // an error rather than returning a special value, and the series keeps number 0.
  for (int n = 1; n <= 99; ++n) hold(n);
  RecordingStock full(canvas_);
  EXPECT_EQ(ErrorOf([&] { full.AssignReferenceNumber(); }), TIVMSG_TOO_MANY_REFERENCE_SERIES);
  EXPECT_EQ(full.GetReferenceStockNo(), 0);
  // Through the reference set-up nothing is made.
  RecordingStock refused(canvas_);
  EXPECT_EQ(ErrorOf([&] { refused.InitRefStock(price_pane_, "al2701"); }), TIVMSG_TOO_MANY_REFERENCE_SERIES);
  EXPECT_EQ(refused.GetPriceChart(), nullptr);
  EXPECT_EQ(refused.GetReferenceStockNo(), 0);
  // Nor from bars: the chart made for them goes, and so do the bars.
  RecordingStock fromBars(canvas_);
  // The array is handed to the series by the call, also when the call raises, so the test must not
  // delete it. The checks below make sure that the series keeps no pointer to it either.
  auto* bars = new CDataObjectArray;
  bars->Copy(*main_stock_->GetStockDynamicList());
  EXPECT_EQ(ErrorOf([&] { fromBars.CreateRefStock(0, bars, main_stock_->GetChartProperty(), nullptr); }),
            TIVMSG_TOO_MANY_REFERENCE_SERIES);
  EXPECT_EQ(fromBars.GetPriceChart(), nullptr);
  EXPECT_EQ(fromBars.GetStockDynamicList(), nullptr);
  EXPECT_EQ(fromBars.GetReferenceStockNo(), 0);
  release();

  // A free number: the series has its code, its number and a price chart in the pane.
  hold(1);
  CSubCanvas* pane = canvas_->AddSubCanvas();
  auto* made = new RecordingStock(canvas_);
  list->AddTail(made);
  // The series is in the canvas's list before it is set up. Number 1 is held by the other one, so
  // this gets 2, and the result of the call is the number itself. The request data are built once,
  // for both period and code.
  EXPECT_EQ(made->InitRefStock(pane, "al2701"), 2);
  EXPECT_EQ(made->GetReferenceStockNo(), 2);
  EXPECT_EQ(std::string(made->GetFullCode().GetString()), "al2701");
  ASSERT_NE(made->GetPriceChart(), nullptr);
  EXPECT_EQ(made->GetPriceChart()->GetSubCanvas(), pane);
  EXPECT_EQ(made->requests, (std::vector<std::pair<int, int>>{{1, 1}}));
  // A null pane and an unknown code are answered with 0, unlike the exhausted numbers above, which
  // raise. Callers have to handle both ways of failing.
  EXPECT_EQ(made->InitRefStock(nullptr, "al2701"), 0);
  EXPECT_EQ(made->InitRefStock(pane, "nosuchcode"), 0);
  // This series is not in the helper's list, so release would not free it. The canvas removes it,
  // together with its chart in the added pane.
  canvas_->RemoveStock(made);
  release();
}

// ---- Series from bars ----

TEST_F(PriceSeriesTest, SeriesMadeFromBarsHaveTheChartOfTheirKindAndJoinAMergedChart) {
  CHART_PROPERTY property = main_stock_->GetChartProperty();
  property.request.chartkind = 1;
  auto* bars = new CDataObjectArray;
  bars->Copy(*main_stock_->GetStockDynamicList());
  RecordingStock priceOnly(canvas_);
  priceOnly.CreateMainStock(0, bars, nullptr, property, nullptr);
  ASSERT_NE(dynamic_cast<CTlbChart*>(priceOnly.GetPriceChart()), nullptr);
  // The pointers are equal, so the series has taken over the array itself and made no copy. The
  // caller gives up the array with the call.
  EXPECT_EQ(priceOnly.GetStockDynamicList(), bars);
  EXPECT_EQ(priceOnly.GetChartKind(), 1);

  // A reference dropped on the main pane joins the main chart's group when that chart is
  // merged (scale mode 3), else it stands alone.
  CMergeMan* merge = price_pane_->GetMergeMan();
  for (bool merged : {false, true}) {
    chart_->SetScaleMode(merged ? 3 : 1);
    auto* reference = new RecordingStock(canvas_);
    auto* own = new CDataObjectArray;
    own->Copy(*main_stock_->GetStockDynamicList());
    // A pane is passed here, so the new chart is placed in it. The reference number is 1 in both
    // rounds because the series of the first round is removed before the second begins.
    reference->CreateRefStock(0, own, main_stock_->GetChartProperty(), price_pane_);
    canvas_->GetStockList()->AddTail(reference);
    CChartObject* chart = reference->GetPriceChart();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->GetSubCanvas(), price_pane_);
    EXPECT_EQ(reference->GetReferenceStockNo(), 1);
    // FindGroup gives a negative value for a chart in no group, so the sign alone tells whether
    // the chart was merged. The next check makes sure it is the same group as the main chart's and
    // not a new one.
    EXPECT_EQ(merge->FindGroup(chart) >= 0, merged) << merged;
    if (merged) EXPECT_EQ(merge->FindGroup(chart), merge->FindGroup(chart_));
    // The chart leaves its merge group while it still exists, before its series is removed. In the
    // unmerged round it has no group to leave.
    merge->RemoveMerge(chart);
    canvas_->RemoveStock(reference);
  }
  chart_->SetScaleMode(1);
}

TEST_F(PriceSeriesTest, TheDataTextIsTheBarUnderTheCursorOrNothing) {
  CXPoint* xpoint = canvas_->GetXPoint();
  int count = 0;
  const LONGLONG* stamps = xpoint->GetDateTimeList(count);
  ASSERT_GT(count, 2);
  // Places the cursor on the bar before the newest one. The check on the count above keeps this
  // index valid and clear of the first bar.
  xpoint->SetLastDateTime(stamps[count - 2]);
  CString text = "x";
  main_stock_->AppendInfoText(text, 0);
  const std::string plain = text.GetString();
  // A search that may only match at position 0 is a test for a prefix. The leading x shows that
  // the text is appended to what the caller had: then come the label, a line break, the series'
  // name and another line break.
  EXPECT_EQ(plain.rfind("x" + std::string(legacykit::ExtractSubString(60327, 0).GetString()) + "\n" +
                            main_stock_->GetStockName().GetString() + "\n",
                        0),
            0u)
      << plain;
  // The 3 stands for the x and the two line breaks. The label is not counted, so this is only a
  // lower limit for the length.
  EXPECT_GT(plain.size(), 3 + static_cast<size_t>(main_stock_->GetStockName().GetLength())) << "the bar's lines follow";
  CString headed;
  main_stock_->AppendInfoText(headed, 1);
  // With the flag set, the chart's caption comes first and an empty line separates it from the
  // data; without it the text begins with the label.
  EXPECT_EQ(headed.Find(static_cast<CBasicChart*>(chart_)->GetCaption()), 0);
  EXPECT_GT(headed.Find("\n\n"), 0);

  // A series without a price chart, or without an x mapping to find the bar in: nothing.
  CString none = "x";
  RecordingStock bare(canvas_);
  bare.AppendInfoText(none, 1);
  EXPECT_EQ(none, "x");
  RecordingStock orphan(nullptr);
  // This series has a price chart but no canvas, the opposite of the one before. The two together
  // show that both are needed, and that the text is left as it was rather than shortened or given
  // a heading alone.
  orphan.SetPriceChart(orphan.NewPriceChart());
  orphan.AppendInfoText(none, 1);
  EXPECT_EQ(none, "x");
}

TEST_F(PriceSeriesTest, PreviousClosesReachThePriceChart) {
  auto* chart = static_cast<CBasicChart*>(chart_);
  chart->ClearDayCloses();
  DATA_OBJECT bar{};
  // The close goes in unscaled as 76500 and is appended. The inserted value comes as a whole
  // number with its count of decimals: 7640000 with 2 gives 7640000 / 100 = 76400. Of the four
  // values offered two are stored, and they stand in order of date because the earlier day was put
  // in front.
  bar.businessDate = 20261215;
  bar.close = 76500;
  main_stock_->AddPreClose(&bar);
  main_stock_->InsertPreClose(20261214, 7640000, 2);
  main_stock_->InsertPreClose(0, 10, 0);   // no day
  main_stock_->InsertPreClose(20261213, 0, 0);  // no value
  ASSERT_EQ(chart->GetDayCloseCount(), 2);
  EXPECT_EQ(chart->GetDayCloseAt(0)->close, 76400.0) << "inserted at the front, scaled";
  EXPECT_EQ(chart->GetDayCloseAt(1)->close, 76500.0);
  RecordingStock bare(canvas_);
  bare.AddPreClose(&bar);  // no price chart: nothing
  bare.InsertPreClose(20261214, 1, 0);
  chart->ClearDayCloses();
}

TEST_F(PriceSeriesTest, TheTemporaryBarsAndOptimisationInputsGoTogether) {
  RecordingStock stock(canvas_);
  auto* bars = new CDataObjectArray;
  bars->SetSize(3);
  stock.SetTmpDynamicData(bars);
  stock.SetOptimizeInputs(std::vector<REQUEST_INPUT>(2));
  // One call drops both the bars and the inputs, so inputs cannot outlive the bars they were set
  // with. The array was handed to the series and is not deleted by the test.
  stock.RemoveTmpDynamicData();
  EXPECT_EQ(stock.GetTmpDynamicData(), nullptr);
  EXPECT_TRUE(stock.GetOptimizeInputs().empty());
}

// ---- Bar patterns ----

TEST_F(PriceSeriesTest, BarPatternQueriesKeepTheOneNamedPattern) {
  EXPECT_EQ(main_stock_->HasFormulaByCode(0), 0);
  // The result is 1 when no pattern of the code is left afterwards and 0 when the named one is
  // still in place. An empty list therefore gives 1, although nothing was removed.
  EXPECT_EQ(main_stock_->RemoveFormulasByCodeExcept(0, "Doji"), 1) << "no object had the code";
  CFormulaChart* indicator = main_stock_->NewFormulaChart(FORMULA_OBJECT_INDICATOR, 0);
  EXPECT_EQ(main_stock_->HasFormulaByCode(0), 0);
  // The code -1 finds the indicator, while the code 0 did not. That is why the removals by code 0
  // below leave it in the list.
  EXPECT_EQ(main_stock_->HasFormulaByCode(-1), 1);
  _FORMULA_BASICINFO doji = Identity("Doji", 6, "doji.qsm");
  auto* pattern = dynamic_cast<CBPShowMe*>(main_stock_->AddBarPatternShowMe(&doji, price_pane_));
  ASSERT_NE(pattern, nullptr);
  EXPECT_EQ(pattern->GetSubCanvas(), price_pane_);
  EXPECT_EQ(main_stock_->HasFormulaByCode(0), 1);

  // The name is compared without regard to case. The next call names another pattern, so this one
  // is removed and the result turns to 1.
  EXPECT_EQ(main_stock_->RemoveFormulasByCodeExcept(0, "doji"), 0) << "the only pattern bears the name";
  EXPECT_EQ(FormulaCount(), 2);
  EXPECT_EQ(main_stock_->RemoveFormulasByCodeExcept(0, "Hammer"), 1);
  EXPECT_EQ(main_stock_->GetFormulaChartObjectList()->Find(pattern), nullptr);
  EXPECT_NE(main_stock_->GetFormulaChartObjectList()->Find(indicator), nullptr) << "another folder code";
  EXPECT_EQ(main_stock_->HasFormulaByCode(0), 0);
}

// ---- Fixed ranges ----

TEST_F(PriceSeriesTest, FixedRangesSetTheUserRangeOfTheAxis) {
  const FIXED_RANGE entries[] = {{10, 20}, {30, 40}, {50, 60}};
  // The list is a count with a pointer to entries owned by the caller. The series keeps its own
  // copy, which the checks read back through a vector.
  const FIXED_RANGE_LIST list{3, entries};
  main_stock_->SetFixedRangeList(&list);
  CHART_PROPERTY p = main_stock_->GetChartProperty();
  // The braces make a copy of the packed field, which the macro could not take by reference.
  // Setting the ranges also switches the axis to format 2; its limits run from the low of the
  // first range, 10, to the high of the last, 60, across the gaps between the ranges.
  EXPECT_EQ(int32_t{p.yaxis.yaxis_format}, 2);
  EXPECT_EQ(double{p.yaxis.yaxis_minvalue}, 10);
  EXPECT_EQ(double{p.yaxis.yaxis_maxvalue}, 60);
  ASSERT_EQ(main_stock_->GetFixedRangeList().size(), 3u);
  EXPECT_EQ(main_stock_->GetFixedRangeList()[1].high, 40);

  main_stock_->SetFixedRangeList(nullptr);
  EXPECT_EQ(main_stock_->GetFixedRangeList().size(), 3u) << "null changes nothing";

  // The pointer is valid and only the count is 0, so it is the count that is refused. Null is
  // silently ignored, while an empty list raises, and by then the earlier list has already been
  // dropped: the call is not all or nothing.
  const FIXED_RANGE_LIST empty{0, entries};
  bool raised = false;
  try {
    main_stock_->SetFixedRangeList(&empty);
  } catch (CInvalidArgException* e) {
    raised = true;
    e->Delete();
  }
  EXPECT_TRUE(raised);
  EXPECT_TRUE(main_stock_->GetFixedRangeList().empty()) << "the old list went first";
  EXPECT_EQ(double{main_stock_->GetChartProperty().yaxis.yaxis_maxvalue}, 60) << "the record as it was";
}

// ---- Formula files ----

class PriceSeriesFormulaTest : public PriceSeriesTest {
 protected:
  void SetUp() override {
    PriceSeriesTest::SetUp();
    // The process number is part of the name so that test processes running side by side do not
    // write into one another's files.
    folder_ = std::filesystem::temp_directory_path() / ("price_series_formulas_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    // The objects that use the files go first, then the folder. The form of remove_all with an
    // error code is used so that a file which cannot be deleted does not throw out of the
    // teardown.
    PriceSeriesTest::TearDown();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  // A formula file of the kind with the text; the record comes back loaded (owned by the
  // caller).
  _FORMULA_BASICINFO Write(const char* lpszName, int nKind, const char* lpszText) {
    _FORMULA_BASICINFO f = Identity(lpszName, nKind, "");
    CFormulaManager manager;
    // Gives the record its data blocks, which the code below writes into. Kind, name and path are
    // set after this call, so they hold whatever it put there.
    manager.LoadNewFormula(&f);
    f.kind = nKind;
    f.name = lpszName;
    f.path = (folder_ / (std::string(lpszName) + CFormulaManager::GetFormulaDotExtension(nKind).GetString()))
                 .string()
                 .c_str();
    CString text = lpszText;
    // The body is given the text in the form this call leaves it in, not as plain text. The reload
    // test has to do the same when it replaces the text of a loaded body.
    CFormulaManager::SecurityTempSet(text, 1);
    CFormulaManager::GetFormulaBody(&f)->text = text;
    CFormulaManager::GetFormulaHeader(&f)->verified = 1;
    EXPECT_EQ(manager.SaveFormula(&f), 0) << f.path.GetString();
    return f;
  }
  // An indicator of the file in the price pane, compiled.
  CFormulaChart* Apply(_FORMULA_BASICINFO& formula) {
    return main_stock_->AddFormulaChart(FORMULA_OBJECT_INDICATOR, nullptr, price_pane_, &formula, nullptr, nullptr, 0,
                                        '0');
  }
  std::filesystem::path folder_;
};

TEST_F(PriceSeriesFormulaTest, ObjectsWhoseFormulaNoLongerCompilesGoAndTheOthersStay) {
  // All three files compile at first. The one that will break is applied between the other two, so
  // that removing it while the list is walked would be noticed if its neighbour were skipped.
  _FORMULA_BASICINFO good = Write("Good", 1, "Plot1(Close);");
  _FORMULA_BASICINFO bad = Write("Broken", 1, "Plot1(Close);");
  _FORMULA_BASICINFO other = Write("Other", 1, "Plot1(Open);");
  // Copied now because the identity is needed again after the object and its record are gone.
  const CString badPath = bad.path;
  CFormulaChart* kept = Apply(good);
  CFormulaChart* broken = Apply(bad);
  CFormulaChart* last = Apply(other);
  ASSERT_NE(kept, nullptr);
  ASSERT_NE(broken, nullptr);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(stratlab::registry::GetUseCount(*broken->GetSelectFormula()), 1);

  // The file is written again with a syntax error, and the object's record carries it.
  _FORMULA_BASICINFO rewrite = Write("Broken", 1, "Plot1(Close;");
  // This record was only needed to write the file. The object works on its own loaded record, so
  // changing the file alone would not reach it, and the text is changed there too.
  CFormulaManager::DeleteFormulaPointer(&rewrite, FALSE);
  CString brokenText = "Plot1(Close;";
  CFormulaManager::SecurityTempSet(brokenText, 1);
  CFormulaManager::GetFormulaBody(broken->GetSelectFormula())->text = brokenText;
  // The registry is asked by name, kind and path. A fresh identity is used since the one inside
  // the object goes with it.
  const _FORMULA_BASICINFO brokenId = Identity("Broken", 1, badPath);
  EXPECT_EQ(main_stock_->ReloadAllFormulas(), 1);
  EXPECT_EQ(FormulaCount(), 2);
  EXPECT_EQ(main_stock_->GetFormulaChartObjectList()->Find(broken), nullptr);
  EXPECT_NE(main_stock_->GetFormulaChartObjectList()->Find(kept), nullptr);
  EXPECT_NE(main_stock_->GetFormulaChartObjectList()->Find(last), nullptr);
  EXPECT_EQ(stratlab::registry::GetUseCount(brokenId), 0) << "released";
  EXPECT_TRUE(main_.texts.empty()) << "nothing shown";

  // A new object of the broken file cannot be evaluated: the draw-result pass removes it.
  auto* stale = static_cast<CFormulaChart*>(main_stock_->NewFormulaChart(FORMULA_OBJECT_INDICATOR, 0));
  _FORMULA_BASICINFO reread = Identity("Broken", 1, badPath);
  // Loading succeeds although the text has a syntax error: reading a file does not compile it. The
  // error comes up only when the object is evaluated.
  ASSERT_EQ(CFormulaBase::LoadFormula(&reread, 0, 1), 1);
  stale->TakeFormula(reread);
  canvas_->SetSelectObject(stale);
  // The result is 0 when an object had to be removed and 1 when all could be evaluated, as the
  // second call shows. The stale object was selected, so its removal must clear the selection as
  // well.
  EXPECT_EQ(main_stock_->CalcFormulaDrawResult(0), 0);
  EXPECT_EQ(main_stock_->GetFormulaChartObjectList()->Find(stale), nullptr);
  EXPECT_EQ(canvas_->GetSelectObject(), nullptr);
  EXPECT_EQ(FormulaCount(), 2);
  EXPECT_EQ(main_stock_->CalcFormulaDrawResult(0), 1) << "nothing more to remove";
  EXPECT_EQ(main_stock_->UpdateFormulaChart(), 1);
  EXPECT_EQ(FormulaCount(), 2);
}

TEST_F(PriceSeriesFormulaTest, ACombinedStrategyFollowsItsRenamedAndChangedComponent) {
  // No file is ever written under these two paths. The renaming works on the names taken from the
  // paths, here from Cross to Cross2, and on the objects and combined files that refer to them.
  const CString signalPath = CString((folder_ / "Cross.qsg").string().c_str());
  const CString renamedPath = CString((folder_ / "Cross2.qsg").string().c_str());
  _FORMULA_BASICINFO file = Write("Combined", KIND_STRATEGY, "Value1 = Close;");
  auto* strategy = static_cast<STRATEGY*>(file.data);
  // A new record may come without a list. The entries are then added in a fixed order, so index 0
  // is the bystander that must stay as it is and index 1 the component that is renamed.
  if (!strategy->signals) strategy->signals = new CPtrArray;
  for (const char* name : {"Other", "Cross"}) {
    auto* signal = new SignalNameInStrategy;
    signal->name = name;
    signal->convertedName = name;
    strategy->signals->Add(signal);
  }
  CFormulaManager manager;
  // The file was first saved by Write, before it had any components. It is saved again so that the
  // renaming finds them in the file as well as in the object.
  ASSERT_EQ(manager.SaveFormula(&file), 0);
  const CString combinedPath = file.path;
  auto* system = new CSystem(FORMULA_OBJECT_STRATEGY, file, main_stock_);
  ASSERT_EQ(main_stock_->AddFormulaChart(FORMULA_OBJECT_STRATEGY, system, price_pane_, &file, nullptr, nullptr, 0,
                                         '0'),
            system);

  // The component's file is renamed: both texts take the new name, the file is written back.
  EXPECT_EQ(main_stock_->RenameFormulaPath(signalPath, renamedPath), 1);
  const auto* signals = static_cast<STRATEGY*>(system->GetSelectFormula()->data)->signals;
  const auto* renamed = static_cast<const SignalNameInStrategy*>(signals->GetAt(1));
  EXPECT_EQ(renamed->name, "Cross2");
  EXPECT_EQ(renamed->convertedName, "Cross2");
  EXPECT_EQ(static_cast<const SignalNameInStrategy*>(signals->GetAt(0))->name, "Other");
  // Read from disk into a separate record, since the object in memory could be right while the
  // file still had the old name. The test frees this record itself.
  _FORMULA_BASICINFO stored = Identity("Combined", KIND_STRATEGY, combinedPath);
  ASSERT_EQ(CFormulaBase::LoadFormula(&stored, 0, 1), 1);
  const auto* storedSignals = static_cast<STRATEGY*>(stored.data)->signals;
  ASSERT_NE(storedSignals, nullptr);
  ASSERT_EQ(storedSignals->GetSize(), 2);
  EXPECT_EQ(static_cast<const SignalNameInStrategy*>(storedSignals->GetAt(1))->name, "Cross2");
  CFormulaManager::DeleteFormulaPointer(&stored, FALSE);
  EXPECT_EQ(main_stock_->RenameFormulaPath(signalPath, renamedPath), 0) << "nothing uses the old name any more";
  EXPECT_EQ(main_stock_->RenameFormulaPath("other.qid", "other2.qid"), 0);

  // The renamed component changes: the user is told, the optimisation entry goes and so does
  // the strategy.
  OptimizeKind storedKind{0, 1};
  COptValManager::GetStore().InsertOptimize("Combined", &storedKind, nullptr);
  main_.texts.clear();
  // While a chart loads, the boxes that ask nothing are queued for its end.
  CStringArray& queued = legacykit::TIV_AFX_DATA::GetData().arLoadMessages;
  // Messages may already be waiting in the queue, so only those added after this point are
  // counted.
  const INT_PTR before = queued.GetSize();
  // The path differs from the stored one in case, and -1 stands for any kind. It is the path of
  // the component and not that of the strategy, so the match goes through the component list.
  EXPECT_EQ(main_stock_->OnFormulaChanged(-1, CString(folder_.string().c_str()) + "\\cross2.QSG"), 1);
  EXPECT_EQ(main_stock_->GetSystemChart(), nullptr);
  EXPECT_EQ(COptValManager::GetStore().GetItem("Combined"), nullptr);
  std::vector<std::string> told = main_.texts;
  // The message may have been shown at once or queued, depending on whether the chart is still
  // loading. Both places are joined, and exactly one message must be found in total.
  for (INT_PTR i = before; i < queued.GetSize(); ++i) told.emplace_back(queued[i].GetString());
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("Combined"), std::string::npos) << told[0];
  EXPECT_NE(told[0].find(CFormulaManager::GetFormulaKindString(KIND_STRATEGY).GetString()), std::string::npos);
  EXPECT_EQ(main_stock_->OnFormulaChanged(-1, renamedPath), 0) << "nothing left to remove";
}

TEST_F(PriceSeriesFormulaTest, AStrategyIsAppliedWithItsTradeRecordOrRemoved) {
  _FORMULA_BASICINFO good = Write("Entry", KIND_SIGNAL, "If Close > Open Then Buy(\"B\", AtMarket);");
  _FORMULA_BASICINFO bad = Write("Broken", KIND_SIGNAL, "If Close > Then Buy(;");
  SYSTRADE_INFO info;
  info.Name = "Entry";
  // The marker that shows whether the trade record reached the strategy: it is read back below
  // from the strategy's own record.
  info.Setup.Excute = 1;
  CSystem* strategy = main_stock_->AddStrategy(price_pane_, &good, &info, 1);
  ASSERT_NE(strategy, nullptr);
  EXPECT_EQ(strategy->GetObjectKind(), FORMULA_OBJECT_STRATEGY);
  EXPECT_EQ(strategy->GetSubCanvas(), price_pane_);
  EXPECT_EQ(main_stock_->GetSystemChart(), strategy);
  ASSERT_NE(strategy->GetSysTradeInfo(), nullptr);
  EXPECT_EQ(strategy->GetSysTradeInfo()->Setup.Excute, 1);
  EXPECT_NE(canvas_->GetFormulaObjects()->Find(strategy), nullptr);

  const INT_PTR count = FormulaCount();
  // A formula that does not compile gives null here and no exception. The count is the same as
  // before, so the first strategy stays as well.
  EXPECT_EQ(main_stock_->AddStrategy(price_pane_, &bad, nullptr, 1), nullptr);
  EXPECT_EQ(FormulaCount(), count) << "the failed one is not kept";
  // The records stay the test's own after AddStrategy, including the one of the strategy that is
  // still applied, so they are freed here.
  CFormulaManager::DeleteFormulaPointer(&good, FALSE);
  CFormulaManager::DeleteFormulaPointer(&bad, FALSE);
}

TEST_F(PriceSeriesTest, AnEntryOfARestoredListNamesItsObjectAndPane) {
  CSubCanvas* second = canvas_->AddSubCanvas();
  const int index = canvas_->GetSubCanvasIndex(second);
  FORMULA_OBJECT_ENTRY entry;
  entry.nKind = FORMULA_OBJECT_INDICATOR;
  // The entry stores the pane as an index, which is turned back into a pane of the canvas. The
  // second pane is used so that a fallback to the price pane would be noticed.
  entry.nPane = index;
  entry.bWithFolder = 1;
  entry.strName = "MACD";
  CFormulaChart* object = main_stock_->AddFormulaFromEntry(&entry);
  ASSERT_NE(object, nullptr);
  EXPECT_NE(dynamic_cast<CIndicator*>(object), nullptr);
  EXPECT_EQ(object->GetSubCanvas(), second);
  EXPECT_EQ(std::string(object->GetName().GetString()), "MACD");
  // The entry has a name but no path: the path is made from the name. Only the identity is set,
  // and the formula's data stay null until something loads them.
  EXPECT_NE(std::string(object->GetFormulaPath().GetString()).find("MACD"), std::string::npos);
  EXPECT_EQ(object->GetSelectFormula()->data, nullptr) << "not loaded";
  entry.nKind = FORMULA_OBJECT_PROFITCHART;
  const INT_PTR count = FormulaCount();
  EXPECT_EQ(main_stock_->AddFormulaFromEntry(&entry), nullptr);
  EXPECT_EQ(FormulaCount(), count);
}

TEST_F(PriceSeriesFormulaTest, AnIndicatorWithTheLineAndTextItsFormulaDrawsOnScreen) {
  // The condition holds on one bar only, so one line and one text are made rather than one per
  // bar. The line runs from the low 20 bars back to the high of bar 30, and the text stands at the
  // high 10 bars back.
  _FORMULA_BASICINFO formula = Write("Drawn", 1,
                                     "Plot1(MA(Close, 5), \"MA5\");\r\n"
                                     "If CurrentBar == 30 Then Value1 = TL_New(Date[20], Time[20], Low[20], Date, Time, High);\r\n"
                                     "If CurrentBar == 30 Then Value2 = Text_New(Date[10], Time[10], High[10], \"Top\");");
  // One plot in orange, on the price chart's scale.
  auto* block = static_cast<INDICATOR*>(formula.data);
  if (block->plots == nullptr) block->plots = new CPtrArray;
  auto* plot = new FormulaPlotProperty;
  // Fills the plot with the defaults of its kind, so the colour has to be set after it. These
  // changes are made after the file was saved: they exist only in this record, which Apply passes
  // on.
  CFormulaManager::InitFormulaPropertys(plot, KIND_INDICATOR, 0);
  plot->color = RGB(230, 120, 0);
  block->plots->Add(plot);
  block->scale.scaleMode = 3;
  CFormulaChart* object = nullptr;
  // The exception is turned into a test failure with its message, so that the record below is
  // freed on both paths before the check for null ends the test.
  try {
    object = Apply(formula);
  } catch (CTivException* e) {
    ADD_FAILURE() << e->GetErrorMessage().GetString();
    e->Delete();
  }
  CFormulaManager::DeleteFormulaPointer(&formula, FALSE);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->GetFormulaTrendLineCount(), 1);
  EXPECT_EQ(object->GetFormulaTextCount(), 1);
  // The drawn tools are the series' tools, owned by the price chart and marked as the formula's.
  int drawn = 0;
  for (POSITION pos = main_stock_->GetToolList()->GetHeadPosition(); pos;) {
    auto* tool = dynamic_cast<CToolObject*>(main_stock_->GetToolList()->GetNext(pos));
    if (tool && tool->GetOwnerFormula() == object) {
      // The count must reach two: the line and the text. Tools of the list that belong to no
      // formula, or to another one, are passed over.
      ++drawn;
      EXPECT_EQ(tool->GetOwnerChart(), chart_);
    }
  }
  EXPECT_EQ(drawn, 2);
  canvas_->RedrawAll();
  // Painting must not evaluate the formula again and add a second line.
  EXPECT_EQ(object->GetFormulaTrendLineCount(), 1) << "still current after a paint";
  const std::string dir = std::string(SCREENSHOT_DIR) + "/objects";
  std::filesystem::create_directories(dir);
  const HWND view = frame_->GetActiveView()->GetSafeHwnd();
  // The picture is written to be looked at. The test checks that it could be captured, not what it
  // shows.
  EXPECT_TRUE(platform::test::CaptureWindowToPng(view, dir + "/indicator_with_drawn_line_and_text.png"));
  main_stock_->RemoveFormulaChartEx(object);
  EXPECT_EQ(main_stock_->GetToolList()->GetCount(), 0) << "its tools go with it";
}

TEST_F(PriceSeriesTest, ChangedFormulaFilesTakeTheirObjectsOfTheKind) {
  // Makes objects that have an identity but no file behind it, which is enough here because the
  // matching is done on the path text.
  auto add = [&](int nKind, const char* lpszPath) {
    CFormulaChart* object = main_stock_->NewFormulaChart(nKind, 0);
    object->SetFormulaIdentity(Identity("F", 1, lpszPath));
    object->SetSubCanvas(price_pane_);
    return object;
  };
  CFormulaChart* indicator = add(FORMULA_OBJECT_INDICATOR, "C:\\F\\MA.qid");
  CFormulaChart* showMe = add(FORMULA_OBJECT_SHOWME, "C:\\F\\MA.qid");
  CFormulaChart* other = add(FORMULA_OBJECT_INDICATOR, "C:\\F\\RSI.qid");
  CProfitChart* profit = nullptr;
  CSystem* simulation = SimulationWithProfitChart(&profit);
  simulation->SetFormulaIdentity(Identity("S", 5, "C:\\F\\S.qst"));
  canvas_->SetSelectObject(indicator);
  // The indicator has the same path as the show-me, but the kind limits the removal to one of
  // them. The path is matched without regard to case.
  EXPECT_EQ(main_stock_->OnFormulaChanged(FORMULA_OBJECT_SHOWME, "c:\\f\\ma.QID"), 1);
  EXPECT_EQ(main_stock_->GetFormulaChartObjectList()->Find(showMe), nullptr);
  EXPECT_NE(main_stock_->GetFormulaChartObjectList()->Find(indicator), nullptr) << "another kind";
  // With -1 the kind is left open and the path alone decides, so the indicator goes and the one
  // with the other path stays for the renaming below.
  EXPECT_EQ(main_stock_->OnFormulaChanged(-1, "C:\\F\\MA.qid"), 1);
  EXPECT_EQ(canvas_->GetSelectObject(), nullptr);
  // Here the simulation does not stay hidden behind its profit chart, as it does after
  // RemoveFormulaChart: both go in one call.
  EXPECT_EQ(main_stock_->OnFormulaChanged(-1, "C:\\F\\S.qst"), 1);
  EXPECT_EQ(main_stock_->GetSystemChart(), nullptr) << "the simulation went with its profit chart";
  EXPECT_EQ(main_stock_->OnFormulaChanged(-1, "C:\\F\\none.qid"), 0);
  // The old path matches in spite of its case, and the object takes over the new path as written.
  // Its name is made anew from the file name without the extension.
  EXPECT_EQ(main_stock_->RenameFormulaPath("C:\\F\\rsi.qid", "C:\\G\\RSI3.qid"), 1);
  EXPECT_EQ(std::string(other->GetFormulaPath().GetString()), "C:\\G\\RSI3.qid");
  EXPECT_EQ(std::string(other->GetName().GetString()), "RSI3");
}

// ---- Real time ----

// A price-only chart whose rebuild cannot take the bars.
class RefusingChart : public CTlbChart {
 public:
  using CTlbChart::CTlbChart;
  bool refuse = true;
  int rebuilds = 0;
  void SetData(CDataObjectArray* pData) override {
    // Counted before the refusal, so a rebuild that fails is counted too.
    ++rebuilds;
    if (refuse) AfxThrowGeneralTivException(TIVMSG_FORMULA_COMPILE, "bad bar");
    CTlbChart::SetData(pData);
  }
};

TEST_F(PriceSeriesTest, APriceOnlyChartThatCannotBeRebuiltDropsTheNewestBar) {
  RecordingStock stock(canvas_);
  CHART_PROPERTY p = main_stock_->GetChartProperty();
  p.request.chartkind = 1;
  CDataObjectArray* mainBars = main_stock_->GetStockDynamicList();
  auto* copy = new CDataObjectArray;
  // The series gets an array of its own, so the bar it loses below is not missing from the main
  // series' array.
  for (INT_PTR i = 0; i < mainBars->GetSize(); ++i) copy->Add(mainBars->GetAt(i));
  stock.CreateStockBase(copy, nullptr, &p);
  const INT_PTR bars = stock.GetStockDynamicList()->GetSize();
  ASSERT_GT(bars, 2);
  auto* chart = new RefusingChart(canvas_, &stock);
  // Replaces the chart of the series with the refusing one. This must not rebuild it, or the count
  // of two at the end would not hold.
  stock.SetPriceChart(chart);
  for (bool refuse : {true, false}) {
    chart->refuse = refuse;
    // The status is set again before each draw, so both rounds ask for the same update. The
    // refused rebuild is answered with 0 and takes the newest bar out of the array; the next one
    // succeeds with the bars that are left. From n bars the array goes to n - 1 and stays there.
    stock.SetAutoUpdateStatus(2, 1, 1);
    EXPECT_EQ(stock.DrawAutoUpdate(), refuse ? 0 : 1) << refuse;
  }
  EXPECT_EQ(chart->rebuilds, 2);
  EXPECT_EQ(stock.GetStockDynamicList()->GetSize(), bars - 1) << "only the refused rebuild lost a bar";
}

TEST_F(PriceSeriesTest, NewBarsOnAnAutoFitCanvasKeepEveryBarInView) {
  CXPoint* xpoint = canvas_->GetXPoint();
  for (int autoFit : {0, 1}) {
    CANVAS_PROPERTY property = *canvas_->GetCanvasProperty();
    property.etc.AutoSize = autoFit;
    property.etc.BarSpace = 9;
    canvas_->ApplySeriesSetting(property);
    // Read back from the canvas rather than assumed to be 9, since applying the settings may
    // adjust the value.
    const double spacing = canvas_->GetCanvasProperty()->etc.BarSpace;
    main_stock_->SetAutoUpdateStatus(2, 0, 0);
    EXPECT_EQ(main_stock_->DrawAutoUpdate(), 1);
    int count = 0;
    xpoint->GetDateTimeList(count);
    ASSERT_GT(count, 0);
    const double fitted = canvas_->GetCanvasProperty()->etc.BarSpace;
    if (autoFit) {
      const int width = chart_->GetSubCanvas()->GetChartRect().Width();
      // The width less 4 is shared among the bars, with 1 as the smallest spacing. A pane 604 wide
      // with 100 bars gives 6, while one 404 wide with 1000 bars would give 0.4 and is held at 1.
      EXPECT_DOUBLE_EQ(fitted, std::max((width - 4) / static_cast<double>(count), 1.0)) << "fitted";
    } else {
      EXPECT_DOUBLE_EQ(fitted, spacing) << "left as it was";
    }
  }
}

TEST_F(PriceSeriesTest, AnAutomaticToolWithTheSettingsOfAnotherIsNotUnique) {
  // Only this tool is put into the series' list. The two made after it are candidates that are
  // compared with the listed ones, so they are deleted directly at the end.
  auto* first = static_cast<CAutoTrendLine*>(main_stock_->CreateAndAddObject(TOOL_KIND_AUTO_TREND, price_pane_, chart_, 0));
  main_stock_->AddObject(first);
  auto* second = static_cast<CAutoTrendLine*>(main_stock_->CreateAndAddObject(TOOL_KIND_AUTO_TREND, price_pane_, chart_, 0));
  auto* other = static_cast<CSRAnalysisLine*>(main_stock_->CreateAndAddObject(TOOL_KIND_SR_ANALYSIS, price_pane_, chart_, 0));
  EXPECT_EQ(main_stock_->IsToolUnique(second), 0) << "the same settings";
  EXPECT_EQ(main_stock_->IsToolUnique(other), 1) << "another kind";
  EXPECT_EQ(main_stock_->IsToolUnique(first), 1) << "itself does not count";
  // A single differing setting is enough to make a tool unique again.
  second->Setting().windowLength = first->Setting().windowLength + 3;
  EXPECT_EQ(main_stock_->IsToolUnique(second), 1);
  delete second;
  delete other;
  main_stock_->RemoveAllToolObjects();
}

TEST_F(PriceSeriesTest, TheCanvasLetsGoOfBarsASeriesFrees) {
  // The main series' arrays: the canvas keeps empty ones of its own instead.
  CDataObjectArray* canvasBars = canvas_->GetMainBars();
  ASSERT_NE(canvasBars, nullptr);
  RecordingStock stock(canvas_);
  // The series has reference number 0, so it is treated as a main series and the array is compared
  // with the canvas's own. The canvas must let go of it before it is freed, and it gets an empty
  // array instead of null, so code that reads the bars needs no null check.
  stock.CheckRemoveDynamicList(canvasBars, nullptr);
  ASSERT_NE(canvas_->GetMainBars(), nullptr);
  EXPECT_NE(canvas_->GetMainBars(), canvasBars);
  EXPECT_EQ(canvas_->GetMainBars()->GetSize(), 0);
  delete canvasBars;  // what the series would free
  CDataObjectArray other;
  CDataObjectArray* now = canvas_->GetMainBars();
  stock.CheckRemoveDynamicList(&other, nullptr);
  EXPECT_EQ(canvas_->GetMainBars(), now) << "not the canvas's";

  // A reference: the request that holds the array drops it, and its daily array with it.
  CHART_PROPERTY daily = main_stock_->GetChartProperty();
  CHART_REQUEST* request = canvas_->AddReferenceRequest("al2701", &daily, -1, nullptr);
  // Both pointers are saved first because the request sets its own to null. Once it has let go of
  // them the test has to free them.
  CDataObjectArray* bars = request->bars;
  CDataObjectArray* days = request->daily;
  // A reference number other than 0 turns the search from the canvas's own arrays to its reference
  // requests. The request is found by the array it holds, not by the number.
  RecordingStock reference(canvas_, 5);
  reference.CheckRemoveDynamicList(bars, days);
  EXPECT_EQ(request->bars, nullptr);
  EXPECT_EQ(request->daily, nullptr);
  delete bars;
  delete days;
}

// ---- Lifecycle ----

TEST_F(PriceSeriesTest, ADestroyedSeriesReleasesItsFormulasAndDeletesItsTools) {
  auto* stock = new RecordingStock(canvas_);
  _FORMULA_BASICINFO ma = Identity("SeriesMA", 1, "C:\\F\\SeriesMA.qid");
  _FORMULA_BASICINFO find = Identity("SeriesFind", 6, "C:\\F\\SeriesFind.qsm");
  // The objects are added without a pane, and their paths lead to no file, yet the registry counts
  // one use for each.
  ASSERT_NE(stock->AddFormulaChart(FORMULA_OBJECT_INDICATOR, nullptr, nullptr, &ma, nullptr, nullptr, 0, '0'), nullptr);
  ASSERT_NE(stock->AddFormulaChart(FORMULA_OBJECT_SHOWME, nullptr, nullptr, &find, nullptr, nullptr, 0, '0'), nullptr);
  EXPECT_EQ(stratlab::registry::GetUseCount(ma), 1);
  EXPECT_EQ(stratlab::registry::GetUseCount(find), 1);
  CDrawObject* line = stock->CreateAndAddObject(TOOL_KIND_PRICE_LINE, nullptr, chart_, 0);
  stock->AddObject(line);
  stock->AddObject(stock->CreateAndAddObject(TOOL_KIND_TREND_LINE, nullptr, chart_, 0));
  EXPECT_EQ(stock->GetToolList()->GetCount(), 2);
  EXPECT_EQ(canvas_->GetFormulaObjects()->GetCount(), 2);
  // Deletes the series directly, without removing its objects first. The destructor alone has to
  // give back the registry uses and clear the canvas's formula list, which would otherwise hold
  // dead pointers.
  delete stock;
  EXPECT_EQ(stratlab::registry::GetUseCount(ma), 0);
  EXPECT_EQ(stratlab::registry::GetUseCount(find), 0);
  EXPECT_TRUE(canvas_->GetFormulaObjects()->IsEmpty());
}

TEST_F(PriceSeriesTest, TheCanvasFormulaListFollowsTheSeries) {
  // Fetched once and used throughout. The canvas keeps this second list beside the one of the
  // series, and each way of removing an object has to update both.
  CObList* applied = canvas_->GetFormulaObjects();
  _FORMULA_BASICINFO ma = Identity("MA", 1, "C:\\F\\MA.qid");
  _FORMULA_BASICINFO rsi = Identity("RSI", 1, "C:\\F\\RSI.qid");
  CFormulaChart* first =
      main_stock_->AddFormulaChart(FORMULA_OBJECT_INDICATOR, nullptr, price_pane_, &ma, nullptr, nullptr, 0, '0');
  CFormulaChart* second =
      main_stock_->AddFormulaChart(FORMULA_OBJECT_INDICATOR, nullptr, price_pane_, &rsi, nullptr, nullptr, 0, '0');
  ASSERT_EQ(applied->GetCount(), 2);
  EXPECT_EQ(applied->GetHead(), first);
  EXPECT_EQ(main_stock_->RemoveFormulaChartEx(first), 1);
  EXPECT_EQ(applied->GetCount(), 1);
  // The chart-wide removal by path takes the object from its series.
  canvas_->SetSelectObject(second);
  // The removal starts from the canvas and finds the path without regard to case. It must reach
  // into the series that holds the object and clear the selection too.
  EXPECT_EQ(canvas_->RemoveFormula("c:\\f\\rsi.qid"), 1);
  EXPECT_TRUE(applied->IsEmpty());
  EXPECT_EQ(FormulaCount(), 0);
  EXPECT_EQ(canvas_->GetSelectObject(), nullptr);
  // So does the removal of every object of a kind.
  main_stock_->AddFormulaChart(FORMULA_OBJECT_INDICATOR, nullptr, price_pane_, &ma, nullptr, nullptr, 0, '0');
  EXPECT_EQ(canvas_->FormulaChartAllDelete(FORMULA_OBJECT_INDICATOR, 0), 1);
  EXPECT_TRUE(applied->IsEmpty());
  EXPECT_EQ(FormulaCount(), 0);
}

TEST_F(PriceSeriesTest, AStrategySimulationCopiesTheAccountsOfTheSeriesStrategy) {
  _FORMULA_BASICINFO formula = Identity("Cross", 5, "C:\\F\\Cross.qst");
  SYSTRADE_INFO info;
  info.Name = "Cross";
  info.Setup.Excute = 1;
  info.Setup.AccountList = new CPtrArray;
  auto* account = new M_ACCOUNT_INFO;
  account->Number = "8001";
  account->Password = "secret";
  info.Setup.AccountList->Add(account);
  auto* strategy = static_cast<CSystem*>(main_stock_->AddFormulaChart(
      FORMULA_OBJECT_STRATEGY, new CSystem(FORMULA_OBJECT_STRATEGY, formula), price_pane_, &formula, nullptr, &info, 0,
      '0'));
  ASSERT_NE(strategy, nullptr);
  // A raw block whose content does not matter; only its address is compared. It is set on the
  // strategy's own trade record after the strategy was added, so it can reach the simulation only
  // from there and not from the local record.
  void* block = ::operator new(8);
  strategy->GetSysTradeInfo()->Setup.ExtInfo = block;

  _FORMULA_BASICINFO source = Identity("Cross", 5, "C:\\F\\Cross.qst");
  CFormulaManager manager;
  manager.LoadNewFormula(&source);
  // Set again after the load, so that it holds whatever LoadNewFormula put there.
  source.kind = 5;
  // No trade record is passed, so the accounts the simulation ends up with must come from the
  // strategy of the series. The new CExecuteLang is handed over and is not deleted here.
  ASSERT_EQ(main_stock_->AddStrategySimulation(&source, nullptr, nullptr, 0, new CExecuteLang, nullptr, -1), 1);
  CFormulaManager::DeleteFormulaPointer(&source, FALSE);
  auto* simulation = dynamic_cast<CSystem*>(main_stock_->GetFormulaChartObjectList()->GetTail());
  ASSERT_NE(simulation, nullptr);
  EXPECT_EQ(simulation->GetObjectKind(), FORMULA_OBJECT_SIMULATION);
  EXPECT_EQ(simulation->GetSubCanvas(), price_pane_);
  EXPECT_NE(simulation->GetExecuteLang(), nullptr);
  SYSTRADE_INFO* copied = simulation->GetSysTradeInfo();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->OrderRight, '1');
  EXPECT_EQ(copied->Setup.Excute, 1);
  // The code is a field of fixed width, so six characters are compared without relying on an end
  // mark. It is the code of the series, which the local record never had.
  EXPECT_EQ(std::string(copied->CodeInfo.fullCode, 6), "cu2701");
  ASSERT_NE(copied->Setup.AccountList, nullptr);
  EXPECT_NE(copied->Setup.AccountList, info.Setup.AccountList) << "a copy of its own";
  ASSERT_EQ(copied->Setup.AccountList->GetSize(), 1);
  // Reading a field of the entry shows that the copy holds complete accounts and not just a list
  // of the right length.
  EXPECT_EQ(static_cast<M_ACCOUNT_INFO*>(copied->Setup.AccountList->GetAt(0))->Password, "secret");
  // The host's order block: the host copies the strategy's for the simulation.
  EXPECT_EQ(host_.copiedExtBlocks, std::vector<void*>{block});
  EXPECT_NE(copied->Setup.ExtInfo, nullptr);
  EXPECT_NE(copied->Setup.ExtInfo, block);
  // Both go with their objects (each frees its own list).
  main_stock_->RemoveAllFormulaCharts();
}

TEST_F(PriceSeriesTest, PriceValuesRedrawOnlyWhenTheyChange) {
  main_stock_->SetPriceValues(1.5, 2.5);
  // Read after the first call, which only brings the values to a known state. The same pair again
  // must leave the counter alone.
  const int draws = canvas_->drawAll;
  main_stock_->SetPriceValues(1.5, 2.5);
  EXPECT_EQ(canvas_->drawAll, draws);
  main_stock_->SetPriceValues(1.5, 3.0);
  // Only a rise is required, not a fixed number of draws. One changed value is enough, first the
  // second argument, which is the lower limit, and further down the first, the upper limit.
  EXPECT_GT(canvas_->drawAll, draws);
  EXPECT_EQ(double{main_stock_->GetPriceMaster().lowerLimit}, 3.0);
  const int again = canvas_->drawAll;
  main_stock_->SetPriceValues(2.0, 3.0);
  EXPECT_GT(canvas_->drawAll, again);
  EXPECT_EQ(double{main_stock_->GetPriceMaster().upperLimit}, 2.0);
  _IFPriceMaster* master = main_stock_;
  const int last = canvas_->drawAll;
  // The same call through the interface that other libraries use. It must reach the same
  // comparison, so equal values draw nothing here either.
  master->SetPriceValues(2.0, 3.0);
  EXPECT_EQ(canvas_->drawAll, last);
}

// ---- On screen ----

TEST_F(PriceSeriesTest, AMainAndAReferenceSeriesOnScreen) {
  CHART_PROPERTY daily = main_stock_->GetChartProperty();
  ASSERT_EQ(canvas_->RequestReference("al2701", daily), 1);
  // The request only queues its data, and the host answers when it is told to deliver. A delivery
  // may lead to further requests, so it is repeated; the limit of 10 keeps a request that never
  // ends from hanging the test.
  for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
  ASSERT_EQ(canvas_->GetStockCount(), 2);
  auto* reference = static_cast<CStock*>(canvas_->GetStockList()->GetTail());
  ASSERT_NE(reference->GetPriceChart(), nullptr);
  EXPECT_EQ(reference->GetReferenceStockNo(), 1);
  // A requested reference gets a pane of its own, unlike one that is created with the price pane
  // as its target.
  EXPECT_NE(reference->GetPriceChart()->GetSubCanvas(), price_pane_);
  canvas_->RedrawAll();
  const std::string dir = std::string(SCREENSHOT_DIR) + "/series";
  std::filesystem::create_directories(dir);
  const HWND view = frame_->GetActiveView()->GetSafeHwnd();
  EXPECT_TRUE(platform::test::CaptureWindowToPng(view, dir + "/main_and_reference.png"));
}

}  // namespace price_series_test
