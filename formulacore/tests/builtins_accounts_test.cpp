// The account queries through a test account interface, and the symbol and bar-information
// built-ins: which bar asks, the defaults passed on, the data set of a call, the last bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basekit/systemaccountinfo.h"
#include "builtins_host_fixture.h"

namespace {

using builtin_test::kNaN;
using host_test::EngineStack;

// Answers from fixed numbers and records every question as "operation account symbol kind".
class TestAccounts : public CIFSystemAccountInfo {
 public:
  CString GetAccount(long n) override {
    Ask("GetAccount", "", "", n);
    return n == 1 ? "A002" : "";
  }
  // Ask runs first for its record, then the comma yields the fixed answer.
  long GetAccountStatus(CString a) override { return Ask("Status", a, "", 0), 7; }
  long GetAccountType(CString a) override { return Ask("Type", a, "", 0), 2; }
  long GetNumAccounts() override { return Ask("Count", "", "", 0), 3; }
  long GetNumPositions(CString a) override { return Ask("Positions", a, "", 0), 4; }
  double GetOpenOrderInitialMargin(CString a) override { return Ask("Margin", a, "", 0), 1.5; }
  double GetPositionAveragePrice(CString a, CString s, long k) override {
    return Ask("Average", a, s, k), 3010.5;
  }
  double GetPositionMarketValue(CString a, CString s) override {
    return Ask("Value", a, s, 0), 9000;
  }
  double GetPositionOpenPL(CString a, CString s, long k) override {
    return Ask("OpenPL", a, s, k), -20;
  }
  long GetPositionQuantity(CString a, CString s, long k) override {
    return Ask("Quantity", a, s, k), 5;
  }
  CString GetPositionSymbol(long n, CString a) override {
    Ask("Symbol", a, "", n);
    return "cu2601";
  }
  double GetUnclearedDeposits(CString a) override { return Ask("Deposits", a, "", 0), 0.25; }

  std::vector<std::string> asked;

 private:
  int Ask(const char* what, const CString& a, const CString& s, long k) {
    // Empty parts still leave their blanks, so a query without account or symbol reads "Count   0"
    // and one without a symbol "Status A001  0". The expected lists depend on this spacing.
    asked.push_back(std::string(what) + " " + a.GetString() + " " + s.GetString() + " " +
                    std::to_string(k));
    return 0;
  }
};

// The number of questions matters as much as the values: three built-ins over four bars leave
// three records, while bars 0 to 2 hold the no-result value. Asking on each bar would leave
// twelve.
TEST(BuiltinAccounts, AFullRunAsksOnlyOnTheLastBar) {
  TestAccounts accounts;
  AccountInfo info{CString("A001"), &accounts};
  syslang_test::Bars run;
  run.main.Minutes(4, 100);
  auto engine = syslang_test::Compile(
      "Plot1(GetNumAccounts, \"N\"); Plot2(GetAccountStatus, \"S\");"
      "Plot3(GetPositionQuantity(\"cu2601\"), \"Q\");",
      1);
  ASSERT_TRUE(engine->GetPlotInfo());
  engine->SetAccountInfo(&info);
  engine->SetData(run.Input(0, 4));
  CPtrArray* result = engine->GetResult(run.Input(0, 4));
  ASSERT_TRUE(result) << engine->GetRuntimeError();
  for (int b = 0; b < 3; ++b)
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(kNoResultValue, syslang_test::Plot(result, k)[b].value) << b << " " << k;
  EXPECT_EQ(3, syslang_test::Plot(result, 0)[3].value);
  EXPECT_EQ(7, syslang_test::Plot(result, 1)[3].value);
  EXPECT_EQ(5, syslang_test::Plot(result, 2)[3].value);
  // The default account, and the interface's order of account, symbol and kind.
  std::vector<std::string> expected = {"Count   0", "Status A001  0", "Quantity A001 cu2601 0"};
  EXPECT_EQ(expected, accounts.asked);
}

TEST(BuiltinAccounts, ArgumentsPassInTheInterfacesOrder) {
  TestAccounts accounts;
  AccountInfo info{CString("A001"), &accounts};
  EngineStack e("Plot1(Close, \"C\");", 1, 3);
  ASSERT_TRUE(e.result) << e.engine->GetRuntimeError();
  e.engine->SetAccountInfo(&info);
  const int32_t last = 2;

  // Not the last bar of a full run: nothing is asked.
  EXPECT_TRUE(std::isnan(e.Num("GetNumAccounts", {}, 1)));
  EXPECT_TRUE(accounts.asked.empty());

  // The formula gives symbol, account and kind, while the interface takes account, symbol and
  // kind; the record "Average B7 ag2606 2" shows the swap. The number pushed last is the count of
  // arguments given. With a count of 1 the market value below uses the default account A001.
  ValueCell* average = e.Call("GetPositionAveragePrice");
  e.s.Text("ag2606");
  e.s.Text("B7");
  e.s.Num(2);
  e.s.Int(3);
  EXPECT_EQ(3010.5, e.s.RunNum(average, last));
  ValueCell* value = e.Call("GetPositionMarketValue");
  e.s.Text("ag2606");
  e.s.Int(1);
  EXPECT_EQ(9000, e.s.RunNum(value, last));
  // With a NaN kind the result is NaN and the interface is not called, so no OpenPL line appears
  // in the expected list.
  ValueCell* nanKind = e.Call("GetPositionOpenPL");
  e.s.Text("ag2606");
  e.s.Text("B7");
  e.s.Num(kNaN);
  e.s.Int(3);
  EXPECT_TRUE(std::isnan(e.s.RunNum(nanKind, last)));
  ValueCell* margin = e.Call("GetOpenOrderInitialMargin");
  e.s.Text("C9");
  e.s.Int(1);
  EXPECT_EQ(1.5, e.s.RunNum(margin, last));
  ValueCell* symbol = e.Call("GetPositionSymbol");
  e.s.Num(4);
  e.s.Int(1);
  EXPECT_EQ("cu2601", e.s.RunText(symbol, last));
  ValueCell* name = e.Call("GetAccount");
  e.s.Num(1);
  EXPECT_EQ("A002", e.s.RunText(name, last));
  // GetAccount takes its number without a count after it. A NaN one gives an empty text and again
  // no record.
  ValueCell* none = e.Call("GetAccount");
  e.s.Num(kNaN);
  EXPECT_EQ("", e.s.RunText(none, last));
  std::vector<std::string> expected = {"Average B7 ag2606 2", "Value A001 ag2606 0",
                                       "Margin C9  0", "Symbol A001  4", "GetAccount   1"};
  EXPECT_EQ(expected, accounts.asked);

  // Without an interface every query is NaN or empty.
  e.engine->SetAccountInfo(nullptr);
  EXPECT_TRUE(std::isnan(e.Num("GetUnclearedDeposits", {}, last)));
}

// ---- Symbol and bar information ------------------------------------------------------------

template <class T>
T PopStack(builtin_test::Stack& s) {
  // top stands just past the last value, so it is lowered before the copy. T must be the very type
  // that was pushed, or top ends up at the wrong place; memcpy also works where the cell is not
  // aligned for T.
  T v;
  s.eval->top -= sizeof v;
  memcpy(&v, s.eval->top, sizeof v);
  return v;
}

TEST(BuiltinSymbolInfo, TheCallsDataSetGivesItsSymbol) {
  EngineStack e("Plot1(Close, \"C\");", 1, 3);
  ASSERT_TRUE(e.result) << e.engine->GetRuntimeError();
  SysLangSeriesInfo second{};
  second.symbolCode = "rb2605";
  second.symbolName = "Rebar";
  second.codeCategory = 3;
  CData data;
  // Data sets count from 1 in a call and from 0 in series: set 2 reads series[1]. Set 3 has no
  // series here, so its category is NaN.
  data.series[0] = &e.run.main.info;
  data.series[1] = &second;
  e.run.main.info.symbolCode = "cu2601";
  e.s.eval->data = &data;

  ValueCell* main = e.Call("SymbolCode");
  EXPECT_EQ("cu2601", e.s.RunText(main));
  ValueCell* code = e.Call("SymbolCode");
  code->dataSet = 2;
  EXPECT_EQ("rb2605", e.s.RunText(code));
  ValueCell* nameOf = e.Call("SymbolName");
  nameOf->dataSet = 2;
  EXPECT_EQ("Rebar", e.s.RunText(nameOf));
  ValueCell* category = e.Call("CodeCategory");
  category->dataSet = 2;
  EXPECT_EQ(3, e.s.RunNum(category));
  ValueCell* third = e.Call("CodeCategoryEx");
  third->dataSet = 3;
  EXPECT_TRUE(std::isnan(e.s.RunNum(third)));

  // The preparation run reads the category too, and the alert switch; texts stay empty.
  double look[4] = {};
  // Each of the three BuiltinPrepare calls moves lookTop on by one, from look + 1 to look + 4,
  // which uses up the array. A further call needs a larger one.
  double* lookTop = look + 1;
  double runLook = 0;
  BuiltinPrepare(e.s.eval, category, &lookTop, &runLook);
  EXPECT_EQ(3, PopStack<double>(e.s));
  ValueCell* alerts = e.Call("AlertEnabled");
  BuiltinPrepare(e.s.eval, alerts, &lookTop, &runLook);
  EXPECT_EQ(1, PopStack<int32_t>(e.s));
  BuiltinPrepare(e.s.eval, code, &lookTop, &runLook);
  EXPECT_EQ("", std::string(PopStack<builtin_test::TextCell>(e.s).text));
  // The text result also counts in temps, which PopStack does not touch, so it is taken back by
  // hand.
  --e.s.eval->temps;
  EXPECT_EQ(look + 4, lookTop);
  EXPECT_EQ(e.s.base, e.s.eval->top);
  // second lives in this test and the main series in e, so data gives up both pointers before it
  // goes out of scope.
  data.series[0] = data.series[1] = nullptr;
}

TEST(BuiltinSymbolInfo, TheLastBarAndTheNextOpen) {
  EngineStack e("Plot1(LastBarOnChart, \"L\"); Plot2(NextBarOpen, \"N\");", 1, 5);
  ASSERT_TRUE(e.result) << e.engine->GetRuntimeError();
  CArrayEx<PLOT_RESULT>& last = syslang_test::Plot(e.result, 0);
  CArrayEx<PLOT_RESULT>& next = syslang_test::Plot(e.result, 1);
  // Bars 0 to 3 take the next open from bar b + 1; the last bar has none and so holds no result.
  for (int b = 0; b < 5; ++b) {
    EXPECT_EQ(b == 4 ? 1 : 0, last[b].value) << b;
    EXPECT_EQ(b == 4 ? kNoResultValue : e.run.main.bars[b + 1].open, next[b].value) << b;
  }
  // Minutes of the last bar's first and second date-time: 10:15 and 10:20.
  EXPECT_EQ(615, e.Num("LastCalcMMTime", {}, 1));
  // The answer is for the last bar though the call is made on bar 1: 10 x 60 + 15 = 615 and 10 x
  // 60 + 20 = 620. Argument 1 chooses the second date-time; 2 chooses neither and gives NaN.
  EXPECT_EQ(620, e.Num("LastCalcMMTime", {1}, 1));
  EXPECT_TRUE(std::isnan(e.Num("LastCalcMMTime", {2}, 1)));
}

}  // namespace
