// The math, list, series and text built-ins on cases with known results.
#include <cmath>

#include "builtins_fixture.h"

namespace {

using namespace builtin_test;

const double kHuge = 1.7976931348623157e308;

struct NumCase {
  const char* name;
  std::vector<double> args;
  double expected;
  double tolerance;
};

// Each case gets a fresh Stack, so nothing carries over. NaN is tested first because it equals
// nothing, itself included; a tolerance of 0 asks for the exact value.
void CheckNumbers(const std::vector<NumCase>& cases) {
  for (const NumCase& c : cases) {
    Stack s;
    double v = s.Of(c.name, c.args);
    std::string label = c.name;
    for (double a : c.args)
      label += " " + std::to_string(a);
    if (std::isnan(c.expected))
      EXPECT_TRUE(std::isnan(v)) << label << " gave " << v;
    else if (c.tolerance > 0)
      EXPECT_NEAR(c.expected, v, c.tolerance) << label;
    else
      EXPECT_EQ(c.expected, v) << label;
  }
}

// Angles are in degrees and pi is 3.141592, so results differ from the true ones in the seventh
// decimal: 30 degrees give 0.4999999057, not 0.5, and 180 degrees give about 6.536e-7, not 0.
TEST(BuiltinMath, DegreesRoundingSignsAndColours) {
  // Round takes halves away from zero (-2.5 to -3) and treats -1 decimals as 0. 1.005 rounds to
  // 1.0 because the nearest double lies just below it. RGB is red + 256 * green + 65536 * blue:
  // 255 in blue gives 16711680, 256 in red wraps to 0, and a NaN counts as 0, leaving 256 from
  // green 1.
  CheckNumbers({
      {"Sin", {30}, 0.4999999057, 1e-10},
      {"Sine", {180}, 6.536e-7, 1e-10},
      {"SinH", {1}, 0.0174541750, 1e-10},
      {"ASin", {1}, 1.5707963, 1e-7},
      {"Cotangent", {0}, kNaN, 0},
      {"Cotangent", {45}, 1.0, 1e-6},
      {"Neg", {-5}, -5, 0},
      {"Neg", {5}, -5, 0},
      {"Neg", {kNaN}, kNaN, 0},
      {"Pos", {-2}, 2, 0},
      {"Sign", {-0.5}, -1, 0},
      {"Sign", {0}, 0, 0},
      {"Round", {2.345, 2}, 2.35, 0},
      {"Round", {-2.5, 0}, -3, 0},
      {"Round", {2.5, 0}, 3, 0},
      {"Round", {5, -1}, 5, 0},
      {"Round", {1.005, 2}, 1.0, 0},
      {"Round", {kNaN, 2}, kNaN, 0},
      {"FMod", {7, 0}, kNaN, 0},
      {"Mod", {-7, 3}, -1, 0},
      {"IntPortion", {-2.7}, -2, 0},
      {"ModF", {-2.75}, -0.75, 0},
      {"Log", {-1}, kNaN, 0},
      {"Log", {0}, -INFINITY, 0},
      {"SqRt", {-4}, kNaN, 0},
      {"Pow", {2, kNaN}, kNaN, 0},
      {"Power", {2, 10}, 1024, 0},
      {"RGB", {255, 0, 0}, 255, 0},
      {"RGB", {256, 0, 0}, 0, 0},
      {"RGB", {0, 0, 255}, 16711680, 0},
      {"RGB", {kNaN, 1, 0}, 256, 0},
      {"Pie", {}, 3.141592, 0},
      {"NoValue", {}, kNaN, 0},
      {"Random", {0}, 0, 0},
      {"Random", {kNaN}, kNaN, 0},
  });
  Stack s;
  ValueCell* nan = s.Call("IsNaN");
  s.Num(kNaN);
  EXPECT_TRUE(s.RunBool(nan));
  for (int i = 0; i < 50; ++i) {
    double r = s.Of("Random", {10});
    EXPECT_GE(r, 0);
    EXPECT_LE(r, 10);
  }
}

// Each value is followed by its type letter, and the count 3 comes last. A condition within the
// tolerance of zero is false: 1e-11 picks the third value, 2, while -1e-9 and NaN pick the second,
// 1. A text picked where a number is read gives NaN.
TEST(BuiltinMath, IffTakesTaggedValuesAndTheTolerance) {
  struct Case {
    double condition;
    bool conditionIsBool;
    bool textSecond;
    double expected;
  } cases[] = {
      {kNaN, false, false, 1}, {1e-11, false, false, 2}, {-1e-9, false, false, 1},
      {1, true, true, kNaN},   {0, true, false, 2},
  };
  for (const Case& c : cases) {
    Stack s;
    ValueCell* call = s.Call("iff");
    if (c.conditionIsBool) {
      s.Bool(c.condition != 0);
      s.Int('B');
    } else {
      s.Num(c.condition);
      s.Int('N');
    }
    if (c.textSecond) {
      s.Text("a");
      s.Int('S');
    } else {
      s.Num(1);
      s.Int('N');
    }
    s.Num(2);
    s.Int('N');
    s.Int(3);
    EXPECT_TRUE(Same(c.expected, s.RunNum(call))) << c.condition;
    EXPECT_EQ(s.temps, s.eval->temps) << "the text argument's temporary is released";
  }
}

// Max and Min skip NaNs; SumList and Avg pass them on. The second-best search counts equal values
// separately (9, 9, 1 gives 9) and shows its starting value if one number is left: 9 with a NaN
// gives -kHuge. The Nth functions take n first: 2 over 4, 8, 6 gives 6, and n = 4 over three
// values gives NaN.
TEST(BuiltinLists, NaNRulesAndStartingValues) {
  CheckNumbers({
      {"Max", {3, kNaN, 7}, 7, 0},
      {"MaxList", {kNaN, kNaN}, kNaN, 0},
      {"Min", {3, kNaN, 7}, 3, 0},
      {"MinList", {kNaN}, kNaN, 0},
      {"MaxList2", {9, 9, 1}, 9, 0},
      {"MaxList2", {5, 5}, 5, 0},
      {"MaxList2", {9, kNaN}, -kHuge, 0},
      {"MaxList2", {kNaN, kNaN}, kNaN, 0},
      {"MinList2", {1, 4, 2}, 2, 0},
      {"MinList2", {1, kNaN}, kHuge, 0},
      {"NthMaxList", {2, 4, 8, 6}, 6, 0},
      {"NthMaxList", {4, 4, 8, 6}, kNaN, 0},
      {"NthMaxList", {1, 4, kNaN, 6}, kNaN, 0},
      {"NthMaxList", {1}, kNaN, 0},
      {"NthMinList", {2, 4, 8, 6}, 6, 0},
      {"NthMinList", {1, 4, 8, 6}, 4, 0},
      {"SumList", {3, kNaN}, kNaN, 0},
      {"SumList", {3, 4.5}, 7.5, 0},
      {"Avg", {1, 2, 6}, 3, 0},
      {"AvgList", {1, kNaN}, kNaN, 0},
  });
  // Max takes up to 256 numbers.
  std::vector<double> many(256, 1.0);
  many[200] = 42;
  Stack s;
  EXPECT_EQ(42, s.Of("Max", many));
}

// A series call on bar `bar`: the series and the length (and n first for the Nth family).
double SeriesCall(Stack& s, ValueCell* call, Series& series, int32_t bar, double length,
                  double n = kNaN) {
  // The series is moved to the bar before its reference is pushed, and n goes ahead of it. A NaN n
  // means the call takes none, so a NaN n itself cannot be tested this way.
  series.At(bar);
  if (!std::isnan(n))
    s.Num(n);
  s.Ref(&series);
  s.Num(length);
  return s.RunNum(call, bar);
}

TEST(BuiltinSeries, WindowFunctionsOverTheHistory) {
  Series prices({5, 3, 9, 4, 2, 8, 1});
  Stack s;
  ValueCell* highest = s.Call("Highest");
  EXPECT_TRUE(std::isnan(SeriesCall(s, highest, prices, 3, 5))) << "four bars so far";
  EXPECT_EQ(9, SeriesCall(s, highest, prices, 4, 5));
  EXPECT_EQ(9, SeriesCall(s, highest, prices, 5, 5));
  EXPECT_EQ(8, SeriesCall(s, highest, prices, 6, 3));
  EXPECT_TRUE(std::isnan(SeriesCall(s, highest, prices, 6, kNaN))) << "a NaN length counts 0";
  EXPECT_TRUE(std::isnan(SeriesCall(s, highest, prices, 6, 0)));
  ValueCell* lowest = s.Call("Lowest");
  EXPECT_EQ(2, SeriesCall(s, lowest, prices, 4, 3));
  ValueCell* ma = s.Call("MA");
  EXPECT_EQ((4 + 2 + 8) / 3.0, SeriesCall(s, ma, prices, 5, 3.9)) << "the length is truncated";

  ValueCell* nth = s.Call("NthHighest");
  // The five values up to bar 6 are 9, 4, 2, 8, 1, so the second highest is 8 and the second
  // lowest 2.
  EXPECT_EQ(8, SeriesCall(s, nth, prices, 6, 5, 2));
  EXPECT_TRUE(std::isnan(SeriesCall(s, nth, prices, 6, 5, 6))) << "n beyond the length";
  EXPECT_TRUE(std::isnan(SeriesCall(s, nth, prices, 6, 5, 0)));
  ValueCell* nthLow = s.Call("NthLowest");
  EXPECT_EQ(2, SeriesCall(s, nthLow, prices, 6, 5, 2));

  // Values current first 5, 7, 7: the more recent of the equal highs ranks first.
  Series ties({7, 7, 5});
  ValueCell* bar = s.Call("NthHighestBar");
  // The result is an offset back from the present bar: 1 is the nearer 7, 2 the older one and 0
  // the 5.
  EXPECT_EQ(1, SeriesCall(s, bar, ties, 2, 3, 1));
  EXPECT_EQ(2, SeriesCall(s, bar, ties, 2, 3, 2));
  EXPECT_EQ(0, SeriesCall(s, bar, ties, 2, 3, 3));
  ValueCell* lowBar = s.Call("NthLowestBar");
  EXPECT_EQ(0, SeriesCall(s, lowBar, ties, 2, 3, 1));
  // A NaN is left out and the sentinel's offset 0 takes its place.
  Series gap({kNaN, 4, 6});
  EXPECT_EQ(0, SeriesCall(s, bar, gap, 2, 3, 3));
}

TEST(BuiltinSeries, EmaWeightsAndItsFirstBar) {
  Series prices({10, 20, 30, 40});
  Stack s;
  // The first bar comes from the look-back: a plain price series needs one bar.
  ValueCell* ema = s.Call("EMA");
  // The look-back values have their own stack: two stand for the two arguments, and BuiltinPrepare
  // replaces them by one result, look[0], moving `top` from look + 2 to look + 1.
  double look[4] = {0, 0, 0, 0};
  double* top = look + 2;
  double run = 0;
  s.Ref(&prices);
  s.Num(3);
  BuiltinPrepare(s.eval, ema, &top, &run);
  ASSERT_EQ(s.base + 8, s.eval->top);
  // The two arguments are still on the evaluation stack; they are dropped here so that the calls
  // below start from its base.
  s.eval->top = s.base;
  EXPECT_EQ(look + 1, top);
  EXPECT_EQ(1, look[0]);
  EXPECT_EQ(1, ema->firstBar);
  EXPECT_TRUE(std::isnan(SeriesCall(s, ema, prices, 0, 3)));
  EXPECT_EQ(20, SeriesCall(s, ema, prices, 1, 3)) << "the price on the first bar";
  // Length 3 weighs the new price 2 / (3 + 1) = 0.5: (20 + 30) / 2 = 25, then (25 + 40) / 2 =
  // 32.5. Repeating bar 2 must not take another step, which would give 27.5.
  EXPECT_EQ(25, SeriesCall(s, ema, prices, 2, 3));
  EXPECT_EQ(25, SeriesCall(s, ema, prices, 2, 3)) << "the same bar again";
  EXPECT_EQ(32.5, SeriesCall(s, ema, prices, 3, 3));

  // This cell was not prepared, so bar 0 is its first. With length 1 the weight is 1 and the price
  // itself comes back.
  ValueCell* one = s.Call("EMA");
  for (int32_t b = 0; b < 4; ++b)
    EXPECT_EQ(prices.values[size_t(b)], SeriesCall(s, one, prices, b, 1));
  ValueCell* minus = s.Call("EMA");
  EXPECT_EQ(10, SeriesCall(s, minus, prices, 0, -1));
  EXPECT_TRUE(std::isnan(SeriesCall(s, minus, prices, 1, -1)));
}

TEST(BuiltinSeries, MafcFollowsMaAndRecoversAfterANaN) {
  std::vector<double> values;
  for (int i = 0; i < 40; ++i)
    values.push_back(100 + std::sin(i) * 7 + i * 0.25);
  values[12] = kNaN;
  Series prices(values);
  Stack s;
  ValueCell* ma = s.Call("MA");
  ValueCell* mafc = s.Call("MAFC");
  for (int32_t b = 0; b < 40; ++b) {
    double plain = SeriesCall(s, ma, prices, b, 5);
    double running = SeriesCall(s, mafc, prices, b, 5);
    if (std::isnan(plain))
      EXPECT_TRUE(std::isnan(running)) << b;
    else
      EXPECT_NEAR(plain, running, 1e-9) << b;
    if (b == 12)
      SeriesCall(s, mafc, prices, b, 5);  // computed again: the same bar once
  }
  // The NaN at bar 12 lies in the windows of bars 12 to 16; 17 is the first without it. The loop
  // alone would also pass if both averages stayed NaN.
  EXPECT_FALSE(std::isnan(SeriesCall(s, mafc, prices, 17, 5))) << "the window has passed";
}

// MidStr counts from 1: 3, 2 in abcdef gives cd; a start of 0 counts as 1, and 10 in abc falls
// back to the last character. In the UpperStr rows the byte 0x61, a plain letter by itself, stays
// as it is behind 0xB0 or 0x81, where it is part of a multi-byte character.
TEST(BuiltinTexts, PartsSearchCaseAndNumbers) {
  struct Case {
    const char* name;
    const char* text;
    std::vector<double> numbers;
    const char* expected;
  } cases[] = {
      {"LeftStr", "abcdef", {3}, "abc"},
      {"LeftStr", "abcdef", {10}, "abcdef"},
      {"LeftStr", "abcdef", {-1}, ""},
      {"RightStr", "abcdef", {2}, "ef"},
      {"RightStr", "abcdef", {kNaN}, ""},
      {"MidStr", "abcdef", {3, 2}, "cd"},
      {"MidStr", "abc", {10, 2}, "c"},
      {"MidStr", "abc", {0, 2}, "ab"},
      {"MidStr", "", {1, 2}, ""},
      {"UpperStr", "abc\xB0\x61Z", {}, "ABC\xB0\x61Z"},
      {"UpperStr", "x\x81\x30\x81\x61y", {}, "X\x81\x30\x81\x61Y"},
      {"LowerStr", "AbC", {}, "abc"},
  };
  for (const Case& c : cases) {
    Stack s;
    ValueCell* call = s.Call(c.name);
    s.Text(c.text);
    for (double n : c.numbers)
      s.Num(n);
    EXPECT_EQ(c.expected, s.RunText(call)) << c.name << " " << c.text;
  }
  // InStr also counts from 1 and gives 0 for no match; an empty text is found at 1. StrToNum reads
  // the leading number and ignores what follows it.
  struct Number {
    const char* name;
    std::vector<const char*> texts;
    double expected;
  } numbers[] = {
      {"InStr", {"abcabc", "ca"}, 3}, {"InStr", {"abc", "x"}, 0}, {"InStr", {"abc", ""}, 1},
      {"StrToNum", {"12.5abc"}, 12.5}, {"StrToNum", {"abc"}, 0}, {"StrToNum", {" -3e2"}, -300},
      {"StrLen", {"abc"}, 3},
  };
  for (const Number& c : numbers) {
    Stack s;
    ValueCell* call = s.Call(c.name);
    for (const char* t : c.texts)
      s.Text(t);
    EXPECT_EQ(c.expected, s.RunNum(call)) << c.name << " " << c.texts[0];
    EXPECT_EQ(s.temps, s.eval->temps);
  }
}

// Negative decimals count as 0, so 1.5 becomes 2. EL_DateStr takes day, month, year; month 13
// turns into 00 while the other parts stay, and a NaN day zeroes the whole date.
TEST(BuiltinTexts, FormattedNumbersDatesAndBlanks) {
  struct Case {
    const char* name;
    std::vector<double> numbers;
    std::string expected;
  } cases[] = {
      {"NumToStr", {3.14159, 2}, "3.14"},
      {"NumToStr", {1.5, -1}, "2"},
      {"NumToStr", {-0.125, 1}, "-0.1"},
      {"NumToStr", {1234567.0, 0}, "1234567"},
      {"EL_DateStr", {18, 3, 2014}, "20140318"},
      {"EL_DateStr", {18, 13, 2014}, "20140018"},
      {"EL_DateStr", {kNaN, 3, 2014}, "00000000"},
      {"Spaces", {3}, "   "},
      {"Spaces", {-2}, ""},
      {"Spaces", {5000}, std::string(1023, ' ')},
      {"NewLine", {}, "\r\n"},
      {"NumToStr", {1e308, 2000}, ""},
  };
  for (const Case& c : cases) {
    Stack s;
    ValueCell* call = s.Call(c.name);
    for (double n : c.numbers)
      s.Num(n);
    std::string text = s.RunText(call);
    // The expected text of this row is built here instead of in the table: 1e308 has 309 digits,
    // the point makes 310, and 1023 - 310 = 713 of the 2000 zeros fit.
    if (c.numbers.size() == 2 && c.numbers[0] == 1e308) {
      EXPECT_EQ(1023u, text.size()) << "cut to 1023 bytes";
      Stack whole;
      ValueCell* digits = whole.Call("NumToStr");
      whole.Num(1e308);
      whole.Num(0);
      std::string integer = whole.RunText(digits);
      EXPECT_EQ(309u, integer.size());
      EXPECT_EQ(integer + "." + std::string(1023 - 310, '0'), text);
    } else {
      EXPECT_EQ(c.expected, text) << c.name;
    }
  }
}

}  // namespace
