// Trend lines and texts: identifiers, the chart's own objects, the checked ranges, values
// along a line, and what the forming bar and the preparation run leave alone.
#include <gtest/gtest.h>

#include "builtins_host_fixture.h"
#include "platform/afxcoll.h"

namespace {

using builtin_test::kNaN;
using host_test::EngineStack;
using host_test::MinuteTime;

// Together with MinuteTime(i) this names bar i of the series the engine runs on.
const double kDate = 20261216;

// Lines and texts are numbered separately, both from 10001, one of each per finished bar.
// TL_GetBeginVal can read 10001 on bar 0 already, because TL_New comes earlier in the same bar's
// statements.
TEST(BuiltinDrawing, RunsNumberTheirObjectsAndTheFormingBarMakesNone) {
  EngineStack e(
      "Value1 = TL_New(20261216, 100000, 100, 20261216, 101000, 200);"
      "Value2 = Text_New(20261216, 100000, 99, \"t\");"
      "Plot1(Value1, \"L\"); Plot2(Value2, \"T\"); Plot3(TL_GetBeginVal(10001), \"B\");",
      1, 4);
  ASSERT_TRUE(e.result) << e.engine->GetRuntimeError();
  CArrayEx<PLOT_RESULT>& lines = syslang_test::Plot(e.result, 0);
  CArrayEx<PLOT_RESULT>& texts = syslang_test::Plot(e.result, 1);
  CArrayEx<PLOT_RESULT>& begin = syslang_test::Plot(e.result, 2);
  for (int b = 0; b < 3; ++b) {
    EXPECT_EQ(10001 + b, lines[b].value) << b;
    EXPECT_EQ(10001 + b, texts[b].value) << b;
    EXPECT_EQ(100, begin[b].value) << b;
  }
  // The last bar is still forming: nothing is made, what exists is read.
  EXPECT_EQ(kNoResultValue, lines[3].value);
  EXPECT_EQ(kNoResultValue, texts[3].value);
  EXPECT_EQ(100, begin[3].value);
  // One line and one text per finished bar: the preparation run made none.
  DrawingObject* made = e.engine->GetIntDrawingObject();
  ASSERT_TRUE(made && made->trendLines && made->texts);
  EXPECT_EQ(3, made->trendLines->GetSize());
  EXPECT_EQ(3, made->texts->GetSize());
  auto* first = static_cast<TrendLine*>(made->trendLines->GetAt(0));
  // The times were turned into bar indexes: with five-minute bars from 100000, 101000 is bar 2.
  EXPECT_EQ(0, first->beginBar);
  EXPECT_EQ(2, first->endBar);
  EXPECT_EQ(1, first->style);
  EXPECT_EQ(1, first->modified);
}

// Small identifiers belong to the chart, those from 10001 to the formula. The results tell the
// cases apart: -3 refuses the deletion, -1 means no such object, and NaN means the formula has no
// set of its own yet.
TEST(BuiltinDrawing, ChartLinesAreReadAndChangedButNeverDeleted) {
  EngineStack e("Plot1(Close, \"C\");", 1, 30);
  ASSERT_TRUE(e.result) << e.engine->GetRuntimeError();
  TrendLine chartLine;
  chartLine.id = 5;
  chartLine.color = 3;
  // Cleared so that the later 1 can be put down to TL_SetColor.
  chartLine.modified = 0;
  CPtrArray lines;
  lines.Add(&chartLine);
  DrawingObject chart{nullptr, &lines};
  e.engine->SetExtDrawingObject(&chart);

  EXPECT_EQ(-3, e.Num("TL_Delete", {5}));
  EXPECT_EQ(3, e.Num("TL_GetColor", {5}));
  EXPECT_EQ(0, e.Num("TL_SetColor", {5, 9}));
  EXPECT_EQ(9, chartLine.color);
  EXPECT_EQ(1, chartLine.modified);
  EXPECT_EQ(-1, e.Num("TL_GetColor", {6}));
  EXPECT_EQ(-1, e.Num("Text_GetColor", {5}));  // the chart has no texts
  // The refused deletion left the chart's list as it was.
  EXPECT_EQ(1, lines.GetSize());
  // The formula's own set does not exist before its first object.
  EXPECT_TRUE(std::isnan(e.Num("TL_GetColor", {10001})));
  EXPECT_TRUE(std::isnan(e.Num("TL_Delete", {10001})));
}

// A new identifier is one more than the largest in use. The cases below delete from the end, from
// the middle and down to an empty set.
TEST(BuiltinDrawing, IdentifiersRangesAndValuesAlongALine) {
  EngineStack e("Plot1(Close, \"C\");", 1, 30);
  ASSERT_TRUE(e.result) << e.engine->GetRuntimeError();
  double t10 = MinuteTime(10), t20 = MinuteTime(20), t25 = MinuteTime(25);
  // The line climbs 100 over ten bars, so bar 25, fifteen bars from the start, reads 100 + 15 * 10
  // = 250. The second line begins and ends on one bar and has no slope to extend.
  EXPECT_EQ(10001, e.Num("TL_New", {kDate, t10, 100, kDate, t20, 200}));
  EXPECT_EQ(10002, e.Num("TL_New", {kDate, t10, 100, kDate, t10, 300}));
  // The NaN time makes no object and uses up no number.
  EXPECT_TRUE(std::isnan(e.Num("TL_New", {kDate, kNaN, 100, kDate, t10, 300})));
  // Extended beyond its end; a line of one bar keeps its begin value.
  EXPECT_EQ(250, e.Num("TL_GetValue", {10001, kDate, t25}));
  EXPECT_EQ(100, e.Num("TL_GetValue", {10002, kDate, t25}));
  EXPECT_EQ(-1, e.Num("TL_GetValue", {10009, kDate, t25}));
  EXPECT_TRUE(std::isnan(e.Num("TL_GetValue", {10001, kNaN, t25})));

  // A deleted identifier is free again when it was the largest.
  EXPECT_EQ(0, e.Num("TL_Delete", {10002}));
  EXPECT_EQ(10002, e.Num("TL_New", {kDate, t10, 1, kDate, t20, 2}));
  EXPECT_EQ(0, e.Num("TL_Delete", {10001}));
  EXPECT_EQ(-1, e.Num("TL_GetColor", {10001}));
  EXPECT_EQ(-1, e.Num("TL_Delete", {10001}));
  // 10001 is free, but 10002 still exists, so the next number is 10003. Once those two are deleted
  // as well, numbering is back at 10001.
  EXPECT_EQ(10003, e.Num("TL_New", {kDate, t10, 1, kDate, t20, 2}));
  EXPECT_EQ(0, e.Num("TL_Delete", {10002}));
  EXPECT_EQ(0, e.Num("TL_Delete", {10003}));
  EXPECT_EQ(10001, e.Num("TL_New", {kDate, t10, 1, kDate, t20, 2}));

  // Sizes go up to 6 and styles from 1 to 5. A value outside is refused with -3 and the stored one
  // stays, so the last accepted values are read back below.
  struct Case {
    const char* name;
    double value;
    double result;
  } cases[] = {{"TL_SetSize", 7, -3}, {"TL_SetSize", -1, -3}, {"TL_SetSize", 6, 0},
               {"TL_SetStyle", 0, -3}, {"TL_SetStyle", 6, -3}, {"TL_SetStyle", 5, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(c.result, e.Num(c.name, {10001, c.value})) << c.name << " " << c.value;
  EXPECT_EQ(6, e.Num("TL_GetSize", {10001}));
  EXPECT_EQ(5, e.Num("TL_GetStyle", {10001}));
  EXPECT_EQ(-1, e.Num("TL_SetSize", {10009, 2}));

  // Pushed by hand, since Num() passes doubles and the flag is a 4-byte true/false.
  ValueCell* flag = e.Call("TL_SetExtRight");
  e.s.Num(10001);
  e.s.Bool(true);
  EXPECT_EQ(0, e.s.RunNum(flag));
  ValueCell* right = e.Call("TL_GetExtRight");
  e.s.Num(10001);
  EXPECT_TRUE(e.s.RunBool(right));
}

TEST(BuiltinDrawing, TextsKeepTheirStringAndPlacements) {
  EngineStack e("Plot1(Close, \"C\");", 1, 10);
  ASSERT_TRUE(e.result) << e.engine->GetRuntimeError();
  ValueCell* make = e.Call("Text_New");
  e.s.Num(kDate);
  e.s.Num(MinuteTime(3));
  e.s.Num(101.5);
  e.s.Text("note");
  EXPECT_EQ(10001, e.s.RunNum(make));
  // The horizontal placement of 3 is not refused: the call returns 0 and the placement reads back
  // as 0, while the vertical 1 is kept.
  EXPECT_EQ(0, e.Num("Text_SetStyle", {10001, 3, 1}));
  EXPECT_EQ(0, e.Num("Text_GetHStyle", {10001}));
  EXPECT_EQ(1, e.Num("Text_GetVStyle", {10001}));
  EXPECT_EQ(101.5, e.Num("Text_GetValue", {10001}));
  EXPECT_EQ(MinuteTime(3), e.Num("Text_GetTime", {10001}));
  ValueCell* read = e.Call("Text_GetString");
  e.s.Num(10001);
  EXPECT_EQ("note", e.s.RunText(read));
  // An unknown text yields an empty string, still as a temporary that RunText() takes off.
  ValueCell* missing = e.Call("Text_GetString");
  e.s.Num(10002);
  EXPECT_EQ("", e.s.RunText(missing));
  // Identifier 3 is in the chart's range, so deletion is refused although no chart objects were
  // set.
  EXPECT_EQ(-3, e.Num("Text_Delete", {3}));
  EXPECT_EQ(0, e.Num("Text_Delete", {10001}));
  // The formula's set exists by now, even if empty, so a missing text gives -1 and not NaN.
  EXPECT_EQ(-1, e.Num("Text_GetDate", {10001}));
}

}  // namespace
