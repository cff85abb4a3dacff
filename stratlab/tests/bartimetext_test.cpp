// The date and time texts of bars by period kind.
#include <gtest/gtest.h>

#include "stratlab/series/bartimetext.h"

namespace bartimetext_test {

// Runs one fixed stamp through the axis, bar and report formatters and compares each result with a
// table row of period kind and flags. The stamp never varies, so two rows differ only through
// their kind or flags.
constexpr LONGLONG kStamp = 202603050930051234LL;  // 2026-03-05 09:30:05, trailing digits 1234

TEST(BarTimeText, TextsFollowThePeriodKind) {
  struct {
    int kind;
    int withSeconds;
    const char* axis;
  } axis[] = {
      {1, 1, "09:30"},     // minutes never show seconds
      {2, 0, "03/05"},     {3, 1, "03/05"},    {4, 0, "03/05"},
      {5, 1, "09:30:05"},  {5, 0, "09:30"},    {0, 1, "09:30:05"}, {8, 0, "09:30"},
      {9, 1, ""},          {-1, 0, ""},
  };
  // A failure prints the kind alone, so the two rows of kind 5 are told apart by their expected
  // text.
  for (const auto& c : axis) EXPECT_EQ(FormatAxisTime(kStamp, c.kind, 0, c.withSeconds), CString(c.axis)) << c.kind;

  struct {
    int kind;
    int withYear;
    int withSeconds;
    const char* bar;
  } bars[] = {
      {4, 1, 1, "2026/03/05"},  {4, 0, 0, "2026/03/05"},  // a day shows its date only
      {2, 0, 1, "2026/03/05"},  {3, 1, 0, "2026/03/05"},
      {1, 1, 1, "2026/03/05 09:30"},  {1, 0, 1, "03/05 09:30"},
      {0, 1, 1, "2026/03/05 09:30:05"}, {0, 0, 1, "03/05 09:30:05"},  // ticks show seconds
      {5, 1, 0, "2026/03/05 09:30"},  {7, 0, 0, "03/05 09:30"},
      {9, 1, 1, ""},
  };
  for (const auto& c : bars)
    EXPECT_EQ(FormatBarDateTime(kStamp, c.kind, 0, c.withYear, c.withSeconds), CString(c.bar))
        << c.kind << " " << c.withYear << c.withSeconds;

  // The same kind number gives another text here than in the tables above: 5 yields a date, where
  // it yielded a time. Kinds 0, 4 and 8 yield an empty text.
  struct {
    int kind;
    int withSeconds;
    const char* report;
  } reports[] = {
      {1, 1, "2026/03/05 09:30:05"}, {2, 0, "2026/03/05 09:30"}, {3, 1, "2026/03/05 09:30"},
      {5, 1, "2026/03/05"},          {6, 0, "2026/03/05"},       {7, 1, "2026/03"},
      {0, 1, ""},                    {4, 1, ""},                 {8, 1, ""},
  };
  for (const auto& c : reports)
    EXPECT_EQ(FormatReportDateTime(kStamp, c.kind, c.withSeconds), CString(c.report)) << c.kind;
}

}  // namespace bartimetext_test
