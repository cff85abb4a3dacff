// The engine facade: compile, parameters, run-time errors, and full, update and append runs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "formulacore/backtest.h"
#include "formulacore/machine.h"
#include "platform/afxobj.h"
#include "platform/winkernel.h"
#include "syslang_fixture.h"

namespace {

using namespace syslang_test;

// Copies the values of plot k out of the result. The copy stays as it is when a later run on the
// same engine writes into the result arrays again.
std::vector<double> Values(CPtrArray* result, int k = 0) {
  std::vector<double> out;
  CArrayEx<PLOT_RESULT>& plot = Plot(result, k);
  for (int32_t i = 0; i < plot.GetSize(); ++i)
    out.push_back(plot[i].value);
  return out;
}

// Joins the compile messages, one to a line, as the failure text of assertions. A null list gives
// an empty string.
std::string Messages(CSysLang& engine) {
  std::string all;
  CPtrArray* list = engine.GetErrorInfo();
  for (INT_PTR i = 0; list && i < list->GetSize(); ++i)
    all += std::string(static_cast<ERROR_INFO*>((*list)[i])->text.GetString()) + "\n";
  return all;
}

TEST(SysLang, ComparisonsUseTheToleranceWithTheSecondAgainstTheFirst) {
  const struct {
    double a, b;
    int equal, greater, less;
  } cases[] = {
      {1.0, 2.0, 0, 1, 0},  {2.0, 1.0, 0, 0, 1},      {1.0, 1.0 + 5e-11, 1, 0, 0},
      {1.0, 1.0 - 5e-11, 1, 0, 0}, {1.0, 1.0 + 2e-10, 0, 1, 0}, {-3.0, -3.0, 1, 0, 0},
  };
  // The flags describe b as seen from a: for 1.0 and 2.0 greater is 1, for 2.0 and 1.0 less is 1.
  // The close pairs hold the tolerance between 5e-11, which still counts as equal, and 2e-10,
  // which does not.
  for (const auto& c : cases) {
    EXPECT_EQ(c.equal, CSysLang::IsEqual(c.a, c.b)) << c.a << " " << c.b;
    EXPECT_EQ(c.greater, CSysLang::IsGreatThan(c.a, c.b)) << c.a << " " << c.b;
    EXPECT_EQ(c.less, CSysLang::IsLessThan(c.a, c.b)) << c.a << " " << c.b;
  }
  EXPECT_EQ(0, CSysLang::IsReservedWord("Close"));
  // The low four digits of a key are its milliseconds, so 101500 * 10000 + 12 must split back into
  // time 101500 and 12.
  EXPECT_EQ(20261216, CSysLang::GetDate(Key(101500) + 12));
  EXPECT_EQ(101500, CSysLang::GetTime(Key(101500) + 12));
  EXPECT_EQ(12, CSysLang::GetMsec(Key(101500) + 12));
}

TEST(SysLang, CompilingTwiceGivesZeroAndAFailedCompileKeepsItsMessages) {
  auto engine = Compile("Plot1(Close, \"Price\"); Plot2(Open);", 1);
  ASSERT_TRUE(engine->GetPlotInfo()) << Messages(*engine);
  // Compile has parsed once already. A repeated Parse answers 0, the same number a failed one
  // gives, but leaves the plot list of the first in place.
  EXPECT_EQ(0, engine->Parse('N', 1));
  CArrayEx<PLOT_INFO>* plots = engine->GetPlotInfo();
  ASSERT_EQ(2, plots->GetSize());
  EXPECT_EQ(1, (*plots)[0].number);
  EXPECT_STREQ("Price", (*plots)[0].name.GetString());
  EXPECT_EQ(2, (*plots)[1].number);
  int length = 0;
  const char* code = engine->GetBinCode(length);
  ASSERT_TRUE(code);
  EXPECT_GT(length, 4);

  // The stored code loads into another engine and runs the same.
  CSysLang loaded;
  // This engine gets the stored code instead of the formula text, so Load takes the place of
  // Parse: 1 the first time, 0 when repeated.
  loaded.Init("Test", 1, code, length);
  ASSERT_EQ(1, loaded.Load(0, 1)) << Messages(loaded);
  EXPECT_EQ(0, loaded.Load(0, 1));
  Bars run;
  run.main.Minutes(4, 100);
  loaded.SetData(run.Input(0, 4));
  CPtrArray* result = loaded.GetResult(run.Input(0, 4));
  ASSERT_TRUE(result) << loaded.GetRuntimeError();
  EXPECT_EQ((std::vector<double>{100, 101, 102, 103}), Values(result));

  // The missing bracket makes the compile fail. The lists of plots and parameters are then null,
  // while the messages stay and carry the formula's name.
  auto broken = Compile("Plot1(Close", 1);
  EXPECT_EQ(nullptr, broken->GetPlotInfo());
  EXPECT_EQ(nullptr, broken->GetParameter());
  ASSERT_GT(broken->GetErrorInfo()->GetSize(), 0);
  auto* first = static_cast<ERROR_INFO*>((*broken->GetErrorInfo())[0]);
  EXPECT_STREQ("Test", first->formulaName.GetString());
  EXPECT_EQ(0, first->kind);
  EXPECT_EQ(nullptr, broken->GetResult(run.Input(0, 4)));
  // A run after a failed compile ends with the same error 2 as a run on an engine that was given
  // no formula.
  EXPECT_STREQ(GetRuntimeErrorText(2), broken->GetRuntimeError());
}

TEST(SysLang, ParametersAreSetByPositionWhereTheNamesAgree) {
  // Length * 10 + Shift shows both parameters in one number: 32 means Length 3 and Shift 2, 75
  // means Length 7 and Shift 5.
  auto engine = Compile("Input: Length(3), Shift(2);\nPlot1(Length * 10 + Shift, \"P\");", 1);
  CPtrArray* parameters = engine->GetParameter();
  ASSERT_TRUE(parameters) << Messages(*engine);
  ASSERT_EQ(2, parameters->GetSize());
  auto* length = static_cast<_I_PARAMETER*>((*parameters)[0]);
  EXPECT_STREQ("Length", length->name.GetString());
  EXPECT_EQ(1, length->type);
  EXPECT_STREQ("3", length->value.GetString());

  Bars run;
  run.main.Minutes(2, 100);
  // Sets the given parameters, runs two bars and returns the value of the second, or -1 when the
  // run gives no result. An empty list skips SetParameter, so the run shows what an earlier call
  // has set.
  auto valueAfter = [&](std::vector<_I_PARAMETER> given) {
    if (!given.empty()) {
      EXPECT_EQ(1, engine->SetParameter(given.data(), int(given.size())));
    }
    engine->SetData(run.Input(0, 2));
    CPtrArray* result = engine->GetResult(run.Input(0, 2));
    EXPECT_TRUE(result) << engine->GetRuntimeError() << Messages(*engine);
    return result ? Values(result)[1] : -1;
  };
  // Each name stands at the other's position, so neither value is taken and the defaults give 3 *
  // 10 + 2. SetParameter still answers 1.
  EXPECT_EQ(32, valueAfter({{"shift", 1, "5"}, {"length", 1, "7"}})) << "crossed names";
  // Case does not matter: LENGTH agrees with the first name and sets 7. Other does not agree with
  // Shift, which stays 2, so the value is 72.
  EXPECT_EQ(72, valueAfter({{"LENGTH", 1, "7"}, {"Other", 1, "9"}}));
  // Values last from call to call: Length is still 7. Only the second entry agrees with its
  // position, and the third has no declared parameter to meet, so the value is 7 * 10 + 5.
  EXPECT_EQ(75, valueAfter({{"x", 1, "1"}, {"sHiFt", 1, "5"}, {"extra", 1, "4"}}));
  EXPECT_EQ(0, engine->SetParameter(nullptr, 1));
  // The same call with a list of pointers. It is shorter than the declared parameters, so Length
  // becomes 1, Shift keeps its 5, and the next run gives 15.
  CPtrArray list;
  _I_PARAMETER one{"Length", 1, "1"};
  list.Add(&one);
  EXPECT_EQ(1, engine->SetParameter(&list));
  EXPECT_EQ(15, valueAfter({}));

  // Without a compiled formula there is no parameter to set or to list.
  CSysLang idle;
  EXPECT_EQ(0, idle.SetParameter(&list));
  EXPECT_EQ(nullptr, idle.GetParameter());
}

// Each step leaves out one thing a run needs, and the error text must tell which: 2 for no
// compiled formula, 11 for a user function, 3 for an input without series, 17 for a missing
// reference series. Error 1 stands for a call that finds no earlier result to go on from.
TEST(SysLang, RunTimeErrorsNameWhatIsMissing) {
  Bars run;
  run.main.Minutes(3, 100);
  CSysLang idle;
  EXPECT_EQ(nullptr, idle.GetResult(run.Input(0, 3)));
  EXPECT_STREQ(GetRuntimeErrorText(2), idle.GetRuntimeError());
  EXPECT_EQ(nullptr, idle.GetResult());
  EXPECT_STREQ(GetRuntimeErrorText(2), idle.GetRuntimeError());

  // A function gives its value by assigning to its own name, which is Test here because Compile
  // gives that name to each formula. It compiles, but it has no plots and cannot be run by itself.
  auto function = Compile("Value1 = Close;\nTest = Value1;", 4);
  ASSERT_TRUE(function->GetUserFuncNameList()) << Messages(*function);
  EXPECT_EQ(nullptr, function->GetPlotInfo());
  EXPECT_EQ(nullptr, function->GetResult(run.Input(0, 3)));
  EXPECT_STREQ(GetRuntimeErrorText(11), function->GetRuntimeError());

  auto indicator = Compile("Plot1(Close, \"P\");", 1);
  // Mode 1 updates the last bar of an earlier run. The engine has compiled but not run yet, so
  // there is nothing to update.
  EXPECT_EQ(nullptr, indicator->GetResult(run.Input(1, 3)));
  EXPECT_STREQ(GetRuntimeErrorText(1), indicator->GetRuntimeError());
  EXPECT_EQ(nullptr, indicator->GetResult());
  EXPECT_STREQ(GetRuntimeErrorText(1), indicator->GetRuntimeError());
  // The zeroed input asks for mode 0, a full run, but its series and bars pointers are null.
  SysLangResultInput none{};
  EXPECT_EQ(nullptr, indicator->GetResult(&none));
  EXPECT_STREQ(GetRuntimeErrorText(3), indicator->GetRuntimeError());
  EXPECT_EQ(nullptr, indicator->GetResult(run.Input(5, 3)));
  EXPECT_STREQ(GetRuntimeErrorText(1), indicator->GetRuntimeError());
  indicator->SetData(run.Input(0, 3));
  ASSERT_TRUE(indicator->GetResult(run.Input(0, 3)));
  EXPECT_STREQ("", indicator->GetRuntimeError());
  // After a good run the call without an input hands back the kept result. The update finds the
  // last bar unchanged and returns that same pointer.
  EXPECT_EQ(indicator->GetResult(), indicator->GetResult(run.Input(1, 3)));

  auto strategy = Compile("If Data2(Close) > 0 Then Buy(\"B\", OnClose);", 2);
  ASSERT_TRUE(strategy->GetSpecialFuncInfo()) << Messages(*strategy);
  // dataSets counts from 0, so the use of Data2 marks entry 1. The formula's one order is OnClose,
  // which marks orderKinds[0] and leaves entry 1 clear.
  EXPECT_EQ(1, strategy->GetSpecialFuncInfo()->dataSets[1]);
  EXPECT_EQ(1, strategy->GetSpecialFuncInfo()->orderKinds[0]);
  EXPECT_EQ(0, strategy->GetSpecialFuncInfo()->orderKinds[1]);
  // Input leaves the second series null unless asked for it, so the formula's Data2 has no bars to
  // read.
  EXPECT_EQ(nullptr, strategy->GetResult(run.Input(0, 3)));
  EXPECT_STREQ(GetRuntimeErrorText(17), strategy->GetRuntimeError());
  // The error text follows the language set at the time of the run, not the one set when the
  // formula was compiled. The setting is not part of the engine, so English is put back
  // afterwards.
  SetFormulaLanguage(kFormulaLangJapanese);
  EXPECT_EQ(nullptr, strategy->GetResult(run.Input(0, 3)));
  EXPECT_NE(nullptr, strstr(strategy->GetRuntimeError(), "Data2")) << "the data number";
  SetFormulaLanguage(kFormulaLangEnglish);
}

TEST(SysLang, PlotResultsCarryKeysByTheChartSlotAndTheirStyles) {
  Bars run;
  run.main.Minutes(5, 100);
  auto engine = Compile(
      "Plot1(Close, \"P\", 255, 0, 3);\nPlot2(Open, \"Q\");\n"
      "If Close > 102 Then NoPlot(1);",
      1);
  ASSERT_TRUE(engine->GetPlotInfo()) << Messages(*engine);
  // The chart slot picks which of a bar's keys goes into the results: 17 the first, 18 the second,
  // 19 the align key. Bar 1 covers 10:00 to 10:05 and has Key(100000), Key(100500) + 1 and
  // Key(100500), so a wrong choice shows.
  for (int slot : {17, 18, 19}) {
    ChartInfo info{slot};
    CSysLang::SetChartInfo(&info);
    // Mode 9 runs on an engine without an earlier result, where modes 1 and 5 end with error 1.
    engine->SetData(run.Input(9, 5));
    CPtrArray* result = engine->GetResult(run.Input(9, 5));
    ASSERT_TRUE(result) << engine->GetRuntimeError() << Messages(*engine);
    ASSERT_EQ(2, result->GetSize());
    auto* holder = static_cast<SysLangPlotResults*>((*result)[0]);
    EXPECT_EQ(1, holder->number);
    EXPECT_STREQ("P", holder->name.GetString());
    CArrayEx<PLOT_RESULT>& plot = Plot(result, 0);
    ASSERT_EQ(5, plot.GetSize());
    const DATA_OBJECT& bar = run.main.bars[1];
    EXPECT_EQ(slot == 17 ? bar.firstKey : slot == 18 ? bar.secondKey : bar.alignKey,
              plot[1].key)
        << slot;
    EXPECT_EQ(101, plot[1].value);
    EXPECT_EQ(255, plot[1].color);
    EXPECT_EQ(3, plot[1].width);
    // Close 103 on bar 3 is the first above 102, so NoPlot(1) takes back the value Plot1 has just
    // set there.
    EXPECT_EQ(kNoPlotValue, plot[3].value) << "the no-plot marker is copied";
    CArrayEx<PLOT_RESULT>& second = Plot(result, 1);
    // The fixture opens a bar one below its close, so bar 0 gives 100 - 1.
    EXPECT_EQ(99, second[0].value);
    EXPECT_EQ(-1, second[0].color) << "never set";
    EXPECT_EQ(-1, second[0].width);
  }
  // SetChartInfo is static, so the slot outlasts this test. Later tests compare result keys with
  // the align key and need slot 19.
  ChartInfo alignment{19};
  CSysLang::SetChartInfo(&alignment);
}

TEST(SysLang, EmptyAndOversizedBarCounts) {
  Bars run;
  run.main.Minutes(5, 100);
  auto engine = Compile("Plot1(Close, \"P\");", 1);
  engine->SetData(run.Input(0, 0));
  // No bars is not an error for an indicator: the result is there, with its plot, and the plot's
  // array is empty.
  CPtrArray* empty = engine->GetResult(run.Input(0, 0));
  ASSERT_TRUE(empty) << engine->GetRuntimeError();
  EXPECT_EQ(0, Plot(empty, 0).GetSize()) << "a full run with no bars computes nothing";
  // A count above the bars at hand is cut down to them: 50 asked of 5 bars gives 5 values.
  CPtrArray* whole = engine->GetResult(run.Input(0, 50));
  ASSERT_TRUE(whole) << engine->GetRuntimeError();
  EXPECT_EQ((std::vector<double>{100, 101, 102, 103, 104}), Values(whole));
}

TEST(SysLang, SearchAndPaintBarFormulasGiveTheirResults) {
  Bars run;
  run.main.Minutes(5, 100);
  auto search = Compile("Find(Close > 102);", 3);
  ASSERT_TRUE(search->GetSpecialFuncInfo()) << Messages(*search);
  search->SetData(run.Input(0, 5));
  CPtrArray* found = search->GetResult(run.Input(0, 5));
  ASSERT_TRUE(found) << search->GetRuntimeError() << Messages(*search);
  ASSERT_EQ(1, found->GetSize());
  // A search gives an entry for every bar, not for the hits alone. Bar 2 closes at exactly 102 and
  // gets 0, bar 3 closes at 103 and gets 1.
  CArrayEx<SEARCH_RESULT>& hits = *static_cast<SysLangSearchResults*>((*found)[0])->results;
  ASSERT_EQ(5, hits.GetSize());
  EXPECT_EQ(0, hits[2].value);
  EXPECT_EQ(1, hits[3].value);
  EXPECT_EQ(run.main.bars[3].alignKey, hits[3].key);

  auto paint = Compile("If Close > 101 Then PlotPaintBar(High, Low, \"Up\");", 6);
  ASSERT_TRUE(paint->GetPlotInfo()) << Messages(*paint);
  paint->SetData(run.Input(0, 5));
  CPtrArray* bars = paint->GetResult(run.Input(0, 5));
  ASSERT_TRUE(bars) << paint->GetRuntimeError() << Messages(*paint);
  ASSERT_GE(bars->GetSize(), 2);
  // PlotPaintBar fills two plots, here the high and then the low. Bar 1 closes at 101, not above
  // it, so it keeps the no-result value. Bar 2 closes at 102 and has 102 + 2 and 102 - 2.
  EXPECT_EQ(kNoResultValue, Plot(bars, 0)[1].value);
  EXPECT_EQ(104, Plot(bars, 0)[2].value);
  EXPECT_EQ(100, Plot(bars, 1)[2].value);
}

TEST(SysLang, AnUpdateOnAnUnchangedLastBarReturnsTheSameResult) {
  Bars run;
  run.main.Minutes(4, 100);
  auto engine = Compile("Plot1(Close * 2, \"P\");", 1);
  engine->SetData(run.Input(0, 4));
  CPtrArray* full = engine->GetResult(run.Input(0, 4));
  ASSERT_TRUE(full) << engine->GetRuntimeError();
  // Nothing in this formula asks for its last bar to be computed anew while the bar stays the
  // same, which lets the update below return the kept result.
  EXPECT_EQ(0, engine->IsNecessaryUpdate());
  engine->SetData(run.Input(1, 4));
  EXPECT_EQ(full, engine->GetResult(run.Input(1, 4)));
  EXPECT_EQ(206, Values(full)[3]);
  // A new close on the last bar is computed again, though SetData has seen it first.
  run.main.bars[3].close = 120;
  engine->SetData(run.Input(1, 4));
  CPtrArray* updated = engine->GetResult(run.Input(1, 4));
  ASSERT_TRUE(updated) << engine->GetRuntimeError() << Messages(*engine);
  // Only the changed bar moves: 120 * 2 on bar 3, while bar 2 keeps its 102 * 2.
  EXPECT_EQ(240, Values(updated)[3]);
  EXPECT_EQ(204, Values(updated)[2]);
  EXPECT_EQ(0, engine->IsNecessaryUpdate());
}

// Append runs of 1, 3 and 0 new bars end with the plots of a full run over the same bars.
// A full run writes into the result arrays of the run before: every entry, also one the
// run does not reach, is that of a fresh engine's run over the same bars.
TEST(SysLang, AFullRunAgainGivesWhatAFreshEngineGives) {
  // Plot2 is set on bars closing above 104 alone. On the others its entry must be cleared by the
  // run itself, or a value of the run before would stay.
  const char* text = "Plot1(MA(Close, 3), \"A\"); If Close > 104 Then Plot2(Close, \"B\");";
  auto engine = Compile(text, 1);
  struct Case {
    int count;
    double base;
    int barCount;  // asked of the run
  } const cases[] = {{12, 100, 12}, {12, 200, 12}, {6, 100, 6}, {20, 90, 20}, {20, 95, 9}};
  // The cases set and then uncover Plot2. With closes 200 to 211 it is set on all 12 bars, with
  // 100 to 105 on bar 5 alone. The last case asks for 9 of 20 bars, closing 95 to 103, and sets it
  // on none.
  for (const Case& c : cases) {
    // The number names the case when a check fails: 20 bars with 9 asked for is 20009.
    SCOPED_TRACE(c.count * 1000 + c.barCount);
    Bars bars;
    bars.main.Minutes(c.count, c.base);
    engine->SetData(bars.Input(0, c.barCount));
    CPtrArray* again = engine->GetResult(bars.Input(0, c.barCount));
    ASSERT_TRUE(again) << engine->GetRuntimeError();
    auto fresh = Compile(text, 1);
    fresh->SetData(bars.Input(0, c.barCount));
    CPtrArray* first = fresh->GetResult(bars.Input(0, c.barCount));
    ASSERT_TRUE(first) << fresh->GetRuntimeError();
    ASSERT_EQ(again->GetSize(), first->GetSize());
    for (int k = 0; k < first->GetSize(); ++k) {
      const CArrayEx<PLOT_RESULT>& a = Plot(again, k);
      const CArrayEx<PLOT_RESULT>& b = Plot(first, k);
      ASSERT_EQ(a.GetSize(), b.GetSize()) << "plot " << k;
      // memcmp takes in key, color and width as well as the value, and any padding between them.
      // Entries with equal fields but different leftover bytes would fail.
      for (int32_t i = 0; i < a.GetSize(); ++i)
        EXPECT_EQ(memcmp(&a[i], &b[i], sizeof a[i]), 0) << "plot " << k << " entry " << i;
    }
  }
}

TEST(SysLang, AppendRunsMatchAFullRun) {
  for (bool data2 : {false, true}) {
    Bars run;
    run.main.Minutes(12, 100);
    run.data2.Minutes(6, 500);
    // Adding 20000 raises the time part of the key by 2, so Data2 bar i lies after main bar i and
    // before main bar i + 1.
    for (int32_t i = 0; i < run.data2.bars.GetSize(); ++i) {
      run.data2.bars[i].alignKey += 20000;  // two minutes after the main bars
      run.data2.bars[i].firstKey += 20000;
    }
    // Sums over the bars and a look back: the append must carry the run's state on.
    const char* text = data2 ? "Value1 = Value1 + Close; Plot1(Value1 + Data2(Close), \"P\");"
                             : "Value1 = Value1 + Close; Plot1(Value1 + Close[1], \"P\");";
    Bars partial;
    partial.main.Minutes(12, 100);
    for (int32_t i = 0; i < run.data2.bars.GetSize(); ++i)
      partial.data2.bars.Add(run.data2.bars[i]);
    // The first run gets 8 of the 12 main bars. All six Data2 bars are there from the start, since
    // the last of them comes before main bar 7, so the appends bring main bars alone.
    partial.main.bars.SetSize(8);
    auto engine = Compile(text, 1);
    engine->SetData(partial.Input(0, 8, true));
    ASSERT_TRUE(engine->GetResult(partial.Input(0, 8, true))) << engine->GetRuntimeError();
    int32_t have = 8;
    // In mode 2 the count is that of the new bars, not of the whole series. Adding 1, 3 and 0
    // takes the main series from 8 bars to 9, 12 and 12.
    for (int added : {1, 3, 0}) {
      for (int k = 0; k < added; ++k)
        partial.main.bars.Add(run.main.bars[have++]);
      engine->SetData(partial.Input(2, added, true));
      CPtrArray* appended = engine->GetResult(partial.Input(2, added, true));
      ASSERT_TRUE(appended) << engine->GetRuntimeError() << Messages(*engine);

      // The reference holds the same bars as the appended series at this point, and a new engine
      // runs them in one go.
      Bars reference;
      for (int32_t i = 0; i < have; ++i)
        reference.main.bars.Add(run.main.bars[i]);
      for (int32_t i = 0; i < run.data2.bars.GetSize(); ++i)
        reference.data2.bars.Add(run.data2.bars[i]);
      auto fresh = Compile(text, 1);
      fresh->SetData(reference.Input(0, have, true));
      CPtrArray* full = fresh->GetResult(reference.Input(0, have, true));
      ASSERT_TRUE(full) << fresh->GetRuntimeError();
      // The running sum makes a slip last: a bar counted twice or left out when an append takes
      // over the old last bar would shift that value and those after it.
      EXPECT_EQ(Values(full), Values(appended)) << "data2 " << data2 << " added " << added;
    }
  }
}

}  // namespace

namespace {

// One thread's work. The bars are borrowed and read by both threads at once, while values and
// failure are written by one thread and must be read after it has been waited for.
struct ThreadRun {
  syslang_test::Bars* bars;
  std::vector<double> values;
  std::string failure;
};

// Has the signature CreateThread needs, yet can be called directly for the run without threads. It
// reports by return value, 0 for success, and by the failure text, and leaves the checks to the
// test.
DWORD WINAPI RunOnThread(LPVOID parameter) {
  auto* job = static_cast<ThreadRun*>(parameter);
  // The series are shared; each engine has its own run input.
  SysLangResultInput input{};
  input.series[0] = &job->bars->main.info;
  input.series[1] = &job->bars->data2.info;
  input.bars[0] = &job->bars->main.bars;
  input.bars[1] = &job->bars->data2.bars;
  input.resultMode = 0;
  input.barCount = input.bars[0]->GetSize();
  // Built here and not through Compile, which would also set the formula language from each
  // thread; the test sets it once before the threads start. The loop adds 2 * (1 + ... + 50) =
  // 2550 on every bar.
  CSysLang engine("Test", 1,
                  "Input: N(2);\nVars: i(0), s(0);\ns = 0; For i = 1 To 50 Begin s = s + i * N; "
                  "End;\nPlot1(s + Close + Data2(Close), \"P\");\n"
                  "Plot2(MA(Close, 5) + Highest(High, 3), \"Q\");");
  if (!engine.Parse('N', 1)) {
    job->failure = "compile";
    return 1;
  }
  // Each round replaces job->values, so the test compares the third round, which ran over the
  // results the engine kept from the first two.
  for (int round = 0; round < 3; ++round) {
    // Callers set the process-wide values on every run.
    ChartInfo chart{19};
    CSysLang::SetChartInfo(&chart);
    CSysLang::SetLocalLanguage(0);
    engine.SetData(&input);
    CPtrArray* result = engine.GetResult(&input);
    if (!result) {
      job->failure = engine.GetRuntimeError();
      return 1;
    }
    job->values = Values(result);
    std::vector<double> second = Values(result, 1);
    // The values of Plot2 follow those of Plot1 in one vector: 120 bars give 240 values.
    job->values.insert(job->values.end(), second.begin(), second.end());
  }
  return 0;
}

// Two engines calculate at once on two threads over one series as one engine does alone.
TEST(SysLang, TwoEnginesOnTwoThreadsGiveTheResultsOfOne) {
  SetFormulaLanguage(kFormulaLangEnglish);
  syslang_test::Bars bars;
  bars.main.Minutes(120, 100);
  bars.data2.Minutes(40, 300);
  for (int32_t i = 0; i < bars.data2.bars.GetSize(); ++i)
    bars.data2.bars[i].alignKey += 10000;
  // The run on the test's own thread comes first and gives the expected values before two engines
  // are at work together.
  ThreadRun alone{&bars, {}, {}};
  ASSERT_EQ(0u, RunOnThread(&alone)) << alone.failure;
  ASSERT_EQ(240u, alone.values.size());
  // The first 120 values are Plot1's, so 120 + 10 is bar 10 of Plot2.
  EXPECT_EQ(108 + 112, alone.values[120 + 10]) << "the average of closes 106..110, high 112";
  ThreadRun jobs[2] = {{&bars, {}, {}}, {&bars, {}, {}}};
  HANDLE threads[2];
  for (int t = 0; t < 2; ++t) {
    threads[t] = ::CreateThread(nullptr, 0, RunOnThread, &jobs[t], 0, nullptr);
    ASSERT_NE(nullptr, threads[t]);
  }
  // The threads write into jobs, which lives on this stack, so both must have ended before the
  // values are compared. The wait gives up after 60 seconds.
  for (HANDLE thread : threads) {
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, 60000));
    CloseHandle(thread);
  }
  for (const ThreadRun& job : jobs) {
    EXPECT_EQ("", job.failure);
    EXPECT_EQ(alone.values, job.values);
  }
}

}  // namespace

namespace {

// A strategy's result has one entry, which is itself a list with a SIGNAL_RESULT for each bar.
CPtrArray& BarList(CPtrArray* result) { return *static_cast<CPtrArray*>((*result)[0]); }

SIGNAL_RESULT* BarAt(CPtrArray* result, int i) {
  return static_cast<SIGNAL_RESULT*>(BarList(result)[i]);
}

// A bar on which nothing filled may have no Fills list at all, which counts as 0.
int FillCount(CPtrArray* result, int i) {
  SIGNAL_RESULT* bar = BarAt(result, i);
  return bar->Fills ? int(bar->Fills->GetSize()) : 0;
}

// Starts from the settings of a new CStrategy, so the fields not named here have their defaults.
// StopTiming must be 0 for the end-of-day test further down, where 1 turns the request for an
// update off.
TRADE_INFO OneContract() {
  CStrategy defaults;
  TRADE_INFO trade = defaults.GetTradeInfo();
  trade.FixedContracts = 1;
  trade.StopTiming = 0;
  return trade;
}

// A strategy's result is the back-test's bar list; an order issued on the last bar fills on
// the bar an append run brings, as in a full run over the same bars.
TEST(SysLang, StrategyOrdersOfTheLastBarFillOnTheAppendedBar) {
  syslang_test::Bars run;
  // Closes run from 100 to 106, so the condition is first true on bar 5. Cutting the series to 6
  // makes that the last bar, and its order has no bar to fill on yet.
  run.main.Minutes(7, 100);
  const char* text = "If Close >= 105 Then Buy(\"B\", AtMarket);";
  auto engine = syslang_test::Compile(text, 2);
  ASSERT_TRUE(engine->GetSpecialFuncInfo()) << Messages(*engine);
  engine->SetTradeInfo(OneContract());
  run.main.bars.SetSize(6);
  engine->SetData(run.Input(0, 6));
  CPtrArray* result = engine->GetResult(run.Input(0, 6));
  ASSERT_TRUE(result) << engine->GetRuntimeError() << Messages(*engine);
  ASSERT_EQ(1, result->GetSize());
  ASSERT_EQ(6, BarList(result).GetSize());
  EXPECT_EQ(0, FillCount(result, 5));
  EXPECT_NE(nullptr, BarAt(result, 5)->Orders) << "the order issued on the last bar";
  EXPECT_EQ(run.main.bars[5].alignKey, BarAt(result, 5)->Stamp);
  EXPECT_TRUE(engine->GetSystemPositionInfo());
  EXPECT_TRUE(engine->GetStrategyReport());

  syslang_test::Bars whole;
  whole.main.Minutes(7, 100);
  auto fresh = syslang_test::Compile(text, 2);
  fresh->SetTradeInfo(OneContract());
  fresh->SetData(whole.Input(0, 7));
  CPtrArray* full = fresh->GetResult(whole.Input(0, 7));
  ASSERT_TRUE(full) << fresh->GetRuntimeError();
  ASSERT_EQ(1, FillCount(full, 6));

  // Bar 6 was cut from the engine's own series above, so it comes from the uncut copy.
  DATA_OBJECT next = whole.main.bars[6];
  run.main.bars.Add(next);
  engine->SetData(run.Input(2, 1));
  CPtrArray* appended = engine->GetResult(run.Input(2, 1));
  ASSERT_TRUE(appended) << engine->GetRuntimeError() << Messages(*engine);
  ASSERT_EQ(7, BarList(appended).GetSize());
  ASSERT_EQ(1, FillCount(appended, 6)) << "the buy of bar 5 fills on bar 6";
  auto* fill = static_cast<SIGNAL_CORE*>((*BarAt(appended, 6)->Fills)[0]);
  auto* expected = static_cast<SIGNAL_CORE*>((*BarAt(full, 6)->Fills)[0]);
  EXPECT_EQ(kSignalBuy, fill->Type);
  EXPECT_EQ(expected->Price, fill->Price);
  EXPECT_EQ(BarAt(full, 6)->Position, BarAt(appended, 6)->Position);
  // The last bar again changes nothing.
  engine->SetData(run.Input(2, 0));
  CPtrArray* again = engine->GetResult(run.Input(2, 0));
  ASSERT_TRUE(again) << engine->GetRuntimeError();
  EXPECT_EQ(1, FillCount(again, 6));
  EXPECT_EQ(BarAt(full, 6)->Position, BarAt(again, 6)->Position);
  // A changed close of the last bar computes it again in place.
  run.main.bars[6].close += 1;
  engine->SetData(run.Input(1, 7));
  CPtrArray* updated = engine->GetResult(run.Input(1, 7));
  // The same pointer comes back: an update changes the kept bar list and does not build another.
  ASSERT_EQ(again, updated) << engine->GetRuntimeError();
  // Computing bar 6 again must start from the state before it. Otherwise the order of bar 5 would
  // fill a second time and the position would grow.
  EXPECT_EQ(1, FillCount(updated, 6));
  EXPECT_EQ(BarAt(full, 6)->Position, BarAt(updated, 6)->Position);
  // A full run without bars leaves no earlier bar list behind.
  EXPECT_EQ(nullptr, engine->GetResult(run.Input(0, 0)));
  // An indicator answers a run over no bars with empty plots; a strategy gives null and error 1,
  // and its positions are gone too.
  EXPECT_STREQ(GetRuntimeErrorText(1), engine->GetRuntimeError());
  EXPECT_EQ(nullptr, engine->GetSystemPositionInfo());
}

// A strategy over Data2 walks the merged time line: an order issued when a Data2 bar
// completes inside main bar 5 fills on bar 6.
// What a back-test leaves, as text: each bar's stamp, equity, position and fills, each
// position, and the report's bytes.
std::string BackTestText(CSysLang& engine, CPtrArray* result) {
  std::string out;
  char line[256];
  for (INT_PTR i = 0; i < BarList(result).GetSize(); ++i) {
    const SIGNAL_RESULT* bar = BarAt(result, int(i));
    // Seventeen significant digits tell any two different doubles apart, so equal text means equal
    // equity.
    snprintf(line, sizeof line, "%lld %.17g %d|", static_cast<long long>(bar->Stamp), bar->Equity, bar->Position);
    out += line;
    for (INT_PTR k = 0; bar->Fills && k < bar->Fills->GetSize(); ++k) {
      const auto* fill = static_cast<const SIGNAL_CORE*>((*bar->Fills)[k]);
      snprintf(line, sizeof line, " %s %d %d %.17g %d %d", fill->Name.GetString(), fill->Type, fill->OrderKind,
               fill->Price, fill->Contracts, fill->Sequence);
      out += line;
    }
    out += "\n";
  }
  CPtrArray* positions = engine.GetSystemPositionInfo();
  for (INT_PTR i = 0; positions && i < positions->GetSize(); ++i) {
    const auto* p = static_cast<const POSITION_INFO*>((*positions)[i]);
    snprintf(line, sizeof line, "position %d %d %d %d %.17g %.17g\n", p->Side, p->EntryBar, p->ExitBar,
             p->MaxContracts, p->RealizedProfit, p->MaxPositionLoss);
    out += line;
  }
  if (const STRATEGY_REPORT* report = engine.GetStrategyReport()) {
    // The report goes in byte by byte, which takes in every field without naming it. This needs a
    // plain struct: a pointer in it would differ from engine to engine.
    const auto* bytes = reinterpret_cast<const unsigned char*>(report);
    for (size_t i = 0; i < sizeof *report; ++i) {
      snprintf(line, sizeof line, "%02x", bytes[i]);
      out += line;
    }
  }
  return out;
}

// The back-test keeps its bars' records from run to run: runs of fewer, more and again
// fewer bars on one engine leave what a fresh engine leaves.
TEST(SysLang, AStrategyRunAgainLeavesTheBackTestOfAFreshEngine) {
  const char* text =
      "If Close > Close[1] + 1 Then Buy(\"B\", OnClose);\n"
      "If Close < Close[1] - 1 Then Sell(\"S\", OnClose);";
  // Minutes sets the keys and the loop then replaces the prices. The closes begin 100, 106, 101,
  // 107, moves of more than 1 both ways, so the buy and the sell condition both come true within a
  // few bars.
  auto walk = [](syslang_test::Bars& bars, int count) {
    bars.main.Minutes(count, 100);
    for (int i = 0; i < count; ++i) {
      const double close = 100 + (i * 7 % 11) - (i % 5);
      DATA_OBJECT& bar = bars.main.bars[i];
      bar.close = close;
      bar.open = close - 1;
      bar.high = close + 2;
      bar.low = close - 2;
    }
  };
  auto again = syslang_test::Compile(text, 2);
  again->SetTradeInfo(OneContract());
  for (int count : {40, 90, 25, 60}) {
    SCOPED_TRACE(count);
    syslang_test::Bars bars;
    walk(bars, count);
    again->SetData(bars.Input(0, count));
    CPtrArray* reused = again->GetResult(bars.Input(0, count));
    ASSERT_TRUE(reused) << again->GetRuntimeError();
    auto fresh = syslang_test::Compile(text, 2);
    fresh->SetTradeInfo(OneContract());
    fresh->SetData(bars.Input(0, count));
    CPtrArray* first = fresh->GetResult(bars.Input(0, count));
    ASSERT_TRUE(first) << fresh->GetRuntimeError();
    const std::string expected = BackTestText(*fresh, first);
    // A fill is written as a space, its name and a space, so this finds a buy. Without it two
    // back-tests that did nothing would compare as equal.
    EXPECT_NE(expected.find(" B "), std::string::npos) << "the walk trades";
    EXPECT_EQ(BackTestText(*again, reused), expected);
  }
}

TEST(SysLang, StrategiesOverReferenceSeriesTradeOnTheMainBars) {
  syslang_test::Bars run;
  run.main.Minutes(9, 100);
  run.data2.Minutes(9, 500);
  for (int32_t i = 0; i < run.data2.bars.GetSize(); ++i)
    run.data2.bars[i].alignKey += 20000;  // 10:02, 10:07, ...
  // Data2 closes at 504 on its bar 4, which lies after main bar 4 and before main bar 5. The
  // market order it sets off fills at the next main bar, number 6.
  auto engine = syslang_test::Compile("If Data2(Close) >= 504 Then Buy(\"B\", AtMarket);", 2);
  ASSERT_TRUE(engine->GetSpecialFuncInfo()) << Messages(*engine);
  engine->SetTradeInfo(OneContract());
  engine->SetData(run.Input(0, 9, true));
  CPtrArray* result = engine->GetResult(run.Input(0, 9, true));
  ASSERT_TRUE(result) << engine->GetRuntimeError() << Messages(*engine);
  EXPECT_EQ(1, engine->GetBneedCvt());
  ASSERT_EQ(9, BarList(result).GetSize());
  // The condition stays true on the later bars as well, yet bar 6 holds the one fill and the
  // position ends at 1.
  for (int i = 0; i < 9; ++i)
    EXPECT_EQ(i == 6 ? 1 : 0, FillCount(result, i)) << i;
  EXPECT_EQ(1, BarAt(result, 8)->Position);
}

// Under an end-of-day exit at a set time, an update recomputes the last bar from that time on.
TEST(SysLang, TheEndOfDayRuleAsksForAnUpdate) {
  syslang_test::Bars run;
  run.main.Minutes(4, 100);  // the last bar at 10:15
  auto engine = syslang_test::Compile("If Close > 0 Then Buy(\"B\", OnClose);", 2);
  engine->SetData(run.Input(0, 4));
  ASSERT_TRUE(engine->GetResult(run.Input(0, 4))) << engine->GetRuntimeError();
  const struct {
    int timing, enabled, time, expected;
  } cases[] = {{0, 1, 101500, 1}, {0, 1, 101000, 1}, {0, 1, 102000, 0},
               {1, 1, 101000, 0}, {0, 0, 101000, 0}, {0, 1, 0, 0}};
  // The last bar is at 101500, so the exit times 101500 and 101000 have been reached and 102000
  // has not. Timing 1, a disabled rule and a time of 0 each turn the request off. New settings
  // count at once, without another run.
  for (const auto& c : cases) {
    TRADE_INFO trade = OneContract();
    trade.StopTiming = c.timing;
    trade.StopEndOfDay.Enabled = c.enabled;
    trade.StopEndOfDay.Time = c.time;
    engine->SetTradeInfo(trade);
    EXPECT_EQ(c.expected, engine->IsNecessaryUpdate()) << c.timing << c.enabled << c.time;
  }
  // An indicator that has run over the same bars has no exit rule and asks for nothing.
  auto indicator = syslang_test::Compile("Plot1(Close, \"P\");", 1);
  indicator->SetData(run.Input(0, 4));
  ASSERT_TRUE(indicator->GetResult(run.Input(0, 4)));
  EXPECT_EQ(0, indicator->IsNecessaryUpdate());
}

}  // namespace

namespace {

// Values that change inside a bar make every last-bar update recompute.
TEST(SysLang, RequestsForValuesInsideABarAskForAnUpdate) {
  auto daily = syslang_test::Compile("Plot1(Close + DayVolume(0), \"P\");", 1);
  ASSERT_TRUE(daily->GetPlotInfo()) << Messages(*daily);
  // No run has been made, so the answer comes from the compiled formula alone: DayVolume asks for
  // updates, DayClose does not.
  EXPECT_EQ(1, daily->IsNecessaryUpdate());
  auto plain = syslang_test::Compile("Plot1(Close + DayClose(0), \"P\");", 1);
  ASSERT_TRUE(plain->GetPlotInfo()) << Messages(*plain);
  EXPECT_EQ(0, plain->IsNecessaryUpdate());
  // Both read the daily data; a formula without daily built-ins does not.
  EXPECT_EQ(1, daily->NeedDaliyData());
  EXPECT_EQ(1, plain->NeedDaliyData());
  EXPECT_EQ(0, syslang_test::Compile("Plot1(MA(Close, 3), \"P\");", 1)->NeedDaliyData());
}

// Bars before a plot's first valid bar carry no value and no style.
TEST(SysLang, BarsBeforeTheFirstValidBarHaveNoValue) {
  syslang_test::Bars run;
  run.main.Minutes(5, 100);
  auto engine = syslang_test::Compile("Plot1(Close[2], \"P\", 255);", 1);
  engine->SetData(run.Input(0, 5));
  CPtrArray* result = engine->GetResult(run.Input(0, 5));
  ASSERT_TRUE(result) << engine->GetRuntimeError();
  CArrayEx<PLOT_RESULT>& plot = Plot(result, 0);
  // Close[2] looks two bars back, so bar 2 is the first valid one and shows the 100 of bar 0, and
  // bar 4 shows 102. Bar 1 has its key, but not the color 255 that the formula passes.
  EXPECT_EQ(kNoResultValue, plot[1].value);
  EXPECT_EQ(-1, plot[1].color);
  EXPECT_EQ(-1, plot[1].width);
  EXPECT_EQ(run.main.bars[1].alignKey, plot[1].key);
  EXPECT_EQ(100, plot[2].value);
  EXPECT_EQ(255, plot[2].color);
  EXPECT_EQ(102, plot[4].value);
}

TEST(SysLang, UserFunctionFoldersAreListedOnceEach) {
  // The folder list is shared by all engines, so it is emptied before the test and again at its
  // end.
  CSysLang::ResetUserFunctionFolder();
  char a = 'x', b = 'y';
  EXPECT_EQ("", std::string(CSysLang::GetUserFunctionBody("Anything", a, b).GetString()));
  EXPECT_EQ(1, CSysLang::AddUserfunctionFolder("/tmp/no-such-folder/Func"));
  // Folders are compared without regard to case, so this one is on the list already and the answer
  // is 0.
  EXPECT_EQ(0, CSysLang::AddUserfunctionFolder("/TMP/NO-SUCH-FOLDER/func"));
  EXPECT_EQ(1, CSysLang::AddUserfunctionFolder("/tmp/no-such-folder/Other"));
  EXPECT_EQ("", std::string(CSysLang::GetUserFunctionBody("Anything", a, b).GetString()));
  // A body that is not found comes back as an empty string and leaves the caller's first character
  // argument as it was.
  EXPECT_EQ('x', a);
  // A formula calling a function no folder holds does not compile.
  auto engine = syslang_test::Compile("Plot1(NoSuchFunction(3), \"P\");", 1);
  EXPECT_EQ(nullptr, engine->GetPlotInfo());
  EXPECT_GT(engine->GetErrorInfo()->GetSize(), 0);
  CSysLang::ResetUserFunctionFolder();
  // After the reset the same folder counts as new again.
  EXPECT_EQ(1, CSysLang::AddUserfunctionFolder("/tmp/no-such-folder/Func"));
  CSysLang::ResetUserFunctionFolder();
}

}  // namespace

namespace {

// The global indices the calculate step is asked for, recorded around the evaluator's step.
std::vector<int32_t> g_computed;
// Notes the index and passes the call on unchanged, so the run gives its normal results while the
// test sees where it starts and ends.
int RecordingCalculate(XA_MACHINE_S* machine, int32_t globalIndex, int32_t barIndex) {
  g_computed.push_back(globalIndex);
  return EvaluatorRunSteps()->calculate(machine, globalIndex, barIndex);
}

// Tick bars with the restart flag: an append run computes again from just after the third
// bar from the end; without the flag from the last index computed.
TEST(SysLang, AppendRunsOfTickBarsRestartAfterTheThirdBarFromTheEnd) {
  // The evaluator's own prepare step stays in use; calculate alone is replaced. The steps hold for
  // all engines, so the evaluator's are put back at the end.
  const MachineRunSteps recording = {EvaluatorRunSteps()->prepare, RecordingCalculate};
  SetMachineRunSteps(&recording);
  for (bool restart : {true, false}) {
    syslang_test::Bars run;
    run.main.info.periodKind = 0;
    run.main.info.restart = restart ? 1 : 0;
    run.main.Minutes(8, 100);
    run.data2.Minutes(8, 500);  // two minutes after each main bar
    for (int32_t i = 0; i < run.data2.bars.GetSize(); ++i)
      run.data2.bars[i].alignKey += 20000;
    DATA_OBJECT last = run.main.bars[7];
    // The main series loses its last bar but Data2 keeps all 8, so the appended main bar has a
    // Data2 bar after it.
    run.main.bars.SetSize(7);
    auto engine = syslang_test::Compile("Plot1(Close + Data2(Close), \"P\");", 1);
    engine->SetData(run.Input(0, 7, true));
    ASSERT_TRUE(engine->GetResult(run.Input(0, 7, true))) << engine->GetRuntimeError();
    run.main.bars.Add(last);
    // Drops the indices of the first run, so that front() is where the append run begins.
    g_computed.clear();
    engine->SetData(run.Input(2, 1, true));
    CPtrArray* result = engine->GetResult(run.Input(2, 1, true));
    ASSERT_TRUE(result) << engine->GetRuntimeError();
    ASSERT_FALSE(g_computed.empty());
    // Global times: bar k at 2k, Data2 bar k at 2k + 1; bar 5 of 8 is at 10.
    EXPECT_EQ(restart ? 11 : 12, g_computed.front()) << restart;
    // The run ends on main bar 7 at 2 * 7. The Data2 bar at 15 is not computed as a step of its
    // own.
    EXPECT_EQ(14, g_computed.back());
    // The forming last bar sees the Data2 bar that came after it.
    EXPECT_EQ(107 + 507, Values(result)[7]);
  }
  SetMachineRunSteps(EvaluatorRunSteps());
}

}  // namespace

namespace {

// The global index at which the step throws. No index is -1, so that value turns it off. With a
// single series the global index is the bar's index.
int g_throwAt = -1;
bool g_throwArgument = false;  // the library's exception object, else a standard one
// Throws before the evaluator's step has touched the bar. The two kinds of exception have
// different types, and the run must turn both into error 12.
int ThrowingCalculate(XA_MACHINE_S* machine, int32_t globalIndex, int32_t barIndex) {
  if (globalIndex == g_throwAt && g_throwArgument)
    AfxThrowInvalidArgException();
  if (globalIndex == g_throwAt)
    throw std::bad_alloc();
  return EvaluatorRunSteps()->calculate(machine, globalIndex, barIndex);
}

// Memory running out inside a bar fails the run with a run-time error; the engine runs again.
TEST(SysLang, AnExceptionInsideABarFailsTheRunAndLeavesTheEngineUsable) {
  const MachineRunSteps throwing = {EvaluatorRunSteps()->prepare, ThrowingCalculate};
  SetMachineRunSteps(&throwing);
  syslang_test::Bars run;
  run.main.Minutes(5, 100);
  auto engine = syslang_test::Compile("Plot1(Close, \"P\");", 1);
  engine->SetData(run.Input(0, 5));
  g_throwAt = 3;
  EXPECT_EQ(nullptr, engine->GetResult(run.Input(0, 5)));
  EXPECT_STREQ(GetRuntimeErrorText(12), engine->GetRuntimeError());
  EXPECT_EQ(nullptr, engine->GetResult()) << "a failed full run leaves no result";
  g_throwAt = -1;
  // The failed run needs no cleaning up by the caller: the same input runs again without another
  // SetData.
  CPtrArray* result = engine->GetResult(run.Input(0, 5));
  ASSERT_TRUE(result) << engine->GetRuntimeError();
  EXPECT_EQ((std::vector<double>{100, 101, 102, 103, 104}), Values(result));
  // A failed update keeps the result of the full run.
  run.main.bars[4].close = 200;
  // The new close makes the update compute bar 4, where the step throws.
  engine->SetData(run.Input(1, 5));
  g_throwAt = 4;
  EXPECT_EQ(nullptr, engine->GetResult(run.Input(1, 5)));
  // Unlike a failed full run, a failed update leaves the earlier result in reach under its old
  // pointer.
  EXPECT_EQ(result, engine->GetResult());
  g_throwArgument = true;
  EXPECT_EQ(nullptr, engine->GetResult(run.Input(1, 5)));
  EXPECT_STREQ(GetRuntimeErrorText(12), engine->GetRuntimeError());
  g_throwArgument = false;
  g_throwAt = -1;
  SetMachineRunSteps(EvaluatorRunSteps());
}

}  // namespace

namespace {

// Counts the engine's text objects; a missing drawing object or text list counts as 0.
int32_t TextCount(CSysLang& engine) {
  DrawingObject* objects = engine.GetIntDrawingObject();
  return objects && objects->texts ? int32_t(objects->texts->GetSize()) : 0;
}

// Every completed main bar makes its drawing objects once: not the forming last bar, not a
// last-bar update; an append run completes the old last bar.
TEST(SysLang, DrawingObjectsAreMadeOnceForEveryCompletedBar) {
  syslang_test::Bars run;
  run.main.Minutes(6, 100);
  // Bar 5 is copied before the cut, so that the append run can bring it back later.
  DATA_OBJECT next = run.main.bars[5];
  run.main.bars.SetSize(5);
  auto engine = syslang_test::Compile("Value1 = Text_New(Date, Time, Close, \"x\");", 1);
  // The formula draws texts and has no plot, yet the plot list is not null once it has compiled.
  ASSERT_TRUE(engine->GetPlotInfo()) << Messages(*engine);
  engine->SetData(run.Input(0, 5));
  ASSERT_TRUE(engine->GetResult(run.Input(0, 5))) << engine->GetRuntimeError();
  // Of the five bars the last is still forming, so bars 0 to 3 have made one text each.
  EXPECT_EQ(4, TextCount(*engine));
  // The new close has the last bar computed again, which must not add a text for a bar still
  // forming.
  run.main.bars[4].close += 1;
  engine->SetData(run.Input(1, 5));
  ASSERT_TRUE(engine->GetResult(run.Input(1, 5))) << engine->GetRuntimeError();
  EXPECT_EQ(4, TextCount(*engine));
  run.main.bars.Add(next);
  engine->SetData(run.Input(2, 1));
  ASSERT_TRUE(engine->GetResult(run.Input(2, 1))) << engine->GetRuntimeError();
  // Bar 5 completes bar 4, which now makes its text: 4 + 1. Bar 5 is the forming one and adds
  // none.
  EXPECT_EQ(5, TextCount(*engine));
  engine->SetData(run.Input(0, 6));
  ASSERT_TRUE(engine->GetResult(run.Input(0, 6))) << engine->GetRuntimeError();
  // Bars 0 to 4 are complete and make 5 texts; had the earlier ones stayed, the count would be 10.
  EXPECT_EQ(5, TextCount(*engine)) << "a full run starts a new drawing set";
}

}  // namespace
