#include "formulacore/calendar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

TEST(Calendar, DateNumbersToDayCounts) {
  const struct {
    double date;
    double days;
  } cases[] = {
      {19000101, 0},     {19000102, 1},     {20000101, 36524}, {20000229, 36583},
      {20140318, 41714}, {19700101, 25567}, {19000000, 0},     {0, 0},
      {-20000101, 0},    {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(c.days, CalcDateToJulian(c.date)) << c.date;
}

TEST(Calendar, DayCountsToDatesAndWeekdays) {
  EXPECT_EQ(19000102, CalcJulianToDate(1));
  EXPECT_EQ(0, CalcJulianToDate(0));
  EXPECT_EQ(0, CalcJulianToDate(-5));
  EXPECT_EQ(0, CalcJulianToDate(18446744073709551616.0));
  EXPECT_EQ(20000229, CalcJulianToDate(36583));
  EXPECT_EQ(1, CalcDayOfWeek(0));
  EXPECT_EQ(6, CalcDayOfWeek(36524));
  EXPECT_EQ(0, CalcDayOfWeek(36525));
}

TEST(Calendar, EveryDayFrom1900To2100RoundTrips) {
  int year = 1900, month = 1, day = 2;
  const int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (double n = 1; year <= 2100; ++n) {
    double date = year * 10000 + month * 100 + day;
    ASSERT_EQ(n, CalcDateToJulian(date)) << date;
    ASSERT_EQ(date, CalcJulianToDate(n)) << n;
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    int last = monthDays[month - 1] + (month == 2 && leap ? 1 : 0);
    if (++day > last) {
      day = 1;
      if (++month > 12) {
        month = 1;
        ++year;
      }
    }
  }
}

TEST(Calendar, Comparators) {
  double a = 1, b = 2;
  EXPECT_EQ(-1, CompareAscending(&a, &b));
  EXPECT_EQ(1, CompareAscending(&b, &a));
  EXPECT_EQ(0, CompareAscending(&a, &a));
  EXPECT_EQ(1, CompareDescending(&a, &b));
  EXPECT_EQ(-1, CompareDescending(&b, &a));
}

std::string Print(const char* format, const char* types = "", PrintArg a = {}, PrintArg b = {},
                  int size = 256, int* rc = nullptr) {
  PrintArg args[2] = {a, b};
  char out[256];
  memset(out, 'Z', sizeof out);
  int result = FormatPrintArgs(args, out, size, format, 1 + int(strlen(types)), types);
  if (rc)
    *rc = result;
  return std::string(out);
}

PrintArg Num(double v) {
  PrintArg a;
  a.number = v;
  return a;
}
PrintArg Flag(bool v) {
  PrintArg a = {};
  a.flag = v;
  return a;
}
PrintArg Text(const char* v) {
  PrintArg a;
  a.text = v;
  return a;
}

TEST(PrintFormat, PiecesAndArguments) {
  const struct {
    std::string expected;
    std::string got;
  } cases[] = {
      {"x=3.14", Print("x=%.2f", "N", Num(3.14159))},
      {"TRUE", Print("%s", "B", Flag(true))},
      {"FALSE!", Print("%s!", "B", Flag(false))},
      {"100% done", Print("100%% done")},
      {"a=7 b=hi", Print("a=%d b=%s", "NS", Num(7.9), Text("hi"))},
      {"  0x1f", Print("%#6x", "N", Num(31))},
      {"a \nb \tc\\d", Print("a\\nb\\tc\\d")},
      {"plain", Print("plain")},
      // Unsafe or mismatched pieces are written as they stand.
      {"%n", Print("%n", "N", Num(1))},
      {"%s", Print("%s", "N", Num(1))},
      {"%*d", Print("%*d", "N", Num(1))},
      {"%ld", Print("%ld", "N", Num(1))},
      {"%f", Print("%f", "S", Text("x"))},
      {"%d", Print("%d", "N", Num(std::nan("")))},
      {"%d", Print("%d", "N", Num(1e30))},
      {"%99999d", Print("%99999d", "N", Num(1))},
      // Pieces beyond the arguments are dropped.
      {"v=1 ", Print("v=%.0f %d", "N", Num(1))},
      // An argument without a type letter is not formatted.
      {"%d", [] {
         PrintArg args[1] = {Num(5)};
         char out[16];
         FormatPrintArgs(args, out, sizeof out, "%d", 2, "");
         return std::string(out);
       }()},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.expected, c.got);
}

TEST(PrintFormat, BarePercentAtTheEndFails) {
  int rc = 0;
  Print("total %", "N", Num(1), {}, 256, &rc);
  EXPECT_EQ(-1, rc);
  Print("total %%", "", {}, {}, 256, &rc);
  EXPECT_EQ(0, rc);
}

TEST(PrintFormat, OutputIsCutWithinItsSize) {
  EXPECT_EQ("abcd", Print("abcdefgh", "", {}, {}, 5));
  // A piece that does not fit is dropped whole.
  EXPECT_EQ("ab", Print("ab%.0f", "N", Num(12345), {}, 5));
  EXPECT_EQ("ab12", Print("ab%.0f", "N", Num(12), {}, 5));
}

TEST(PrintFormat, ManyPiecesAndLongPiecesStayInBounds) {
  std::string format;
  for (int i = 0; i < 300; ++i)
    format += "%%";
  std::string out(70000, 'Z');
  PrintArg none = {};
  ASSERT_EQ(0, FormatPrintArgs(&none, &out[0], 60000, format.c_str(), 1, ""));
  size_t length = strlen(out.c_str());
  EXPECT_EQ(265u + 35u * 2, length);  // the last kept piece carries the rest as text

  std::string longPiece = "%.0f" + std::string(5000, 'y');
  PrintArg one = Num(1);
  ASSERT_EQ(0, FormatPrintArgs(&one, &out[0], 60000, longPiece.c_str(), 2, "N"));
  EXPECT_EQ(4095u, strlen(out.c_str()));
}

}  // namespace
