// The optimisation report's result measures and its choice of measure columns.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "formulacore/backtest.h"
#include "chart_fixture.h"
#include "stratlab/reports/optimizedreportgrid.h"
#include "stratlab/reports/simbasicdata.h"
#include "stratlab/series/reportvalue.h"

namespace optimisation_report_test {

STRATEGY_REPORT_BLOCK Block() {
  STRATEGY_REPORT_BLOCK b{};
  b.FirstEntryPrice = 100;
  b.GrossLoss = -7;
  b.GrossProfit = 9;
  b.NetProfit = 2;
  b.LargestLosTrade = -4;
  b.LargestWinTrade = 5;
  b.MaxConsecLosers = 2;
  b.MaxConsecWinners = 2;
  b.MaxIDDrawDown = -6;
  b.NumLosTrades = 3;
  b.NumWinTrades = 3;
  b.TotalBarsLosTrades = 6;
  b.TotalBarsWinTrades = 9;
  b.TotalTrades = 7;
  return b;
}

TEST(OptimizeMeasures, TheMeasuresOfAnAllTradesBlock) {
  const double expected[kOptimizeMeasures] = {2,  9, -7, 2 * 365 / 30.0, 7, 3,      3,     300 / 7.0,
                                              2 / 7.0, 9 / 7.0, 5, 3, 2, 3, -4, -7 / 3.0,
                                              2,  2, -6, 1 / 3.0, 9 / 7.0, 106, 200 / 106.0};
  double measures[kOptimizeMeasures];
  CalcOptimizeMeasures(Block(), 30, measures);
  for (int i = 0; i < kOptimizeMeasures; ++i) EXPECT_NEAR(measures[i], expected[i], 1e-12) << "measure " << i;
}

TEST(OptimizeMeasures, ZeroDivisorsGiveZero) {
  STRATEGY_REPORT_BLOCK none{};
  double measures[kOptimizeMeasures];
  CalcOptimizeMeasures(none, 0, measures);
  for (int i = 0; i < kOptimizeMeasures; ++i) EXPECT_EQ(measures[i], 0.0) << "measure " << i;

  // Winners only: the average-win-to-loss ratio and the profit factor have no loss to divide by.
  STRATEGY_REPORT_BLOCK winners = Block();
  winners.GrossLoss = winners.NumLosTrades = winners.TotalBarsLosTrades = 0;
  CalcOptimizeMeasures(winners, 30, measures);
  EXPECT_EQ(measures[9], 0.0);
  EXPECT_EQ(measures[15], 0.0);
  EXPECT_EQ(measures[17], 0.0);
  EXPECT_EQ(measures[20], 0.0);
  EXPECT_NEAR(measures[11], 3, 1e-12);
}

TEST(OptimizeMeasures, TheCellTextsAndColours) {
  charttests::App();
  SimBasicData data;
  data.PriceUnit = 2;
  _ICalcReport report;
  report.SetCodeRecord(&data);
  double measures[kOptimizeMeasures];
  CalcOptimizeMeasures(Block(), 30, measures);
  const char* texts[kOptimizeMeasures] = {"2.00", "9.00",  "-7.00", "24.33", "7",    "3",     "3",    "42.86",
                                          "0.29", "1.29",  "5.00",  "3.00",  "2",    "3",     "-4.00", "-2.33",
                                          "2",    "2",     "-6.00", "0.33",  "1.29", "106.00", "1.89"};
  const COLORREF red = 0x0202DF, blue = 0xCE0000, black = 0;
  for (int i = 0; i < kOptimizeMeasures; ++i) {
    CString text;
    COLORREF colour = 1;
    FormatOptimizeMeasure(report, i, measures[i], &text, &colour);
    EXPECT_STREQ(text.GetString(), texts[i]) << "measure " << i;
    const bool money = i == 0 || i == 1 || i == 2 || i == 3 || i == 8 || i == 10 || i == 11 || i == 14 || i == 15;
    EXPECT_EQ(colour, money ? (measures[i] > 0 ? red : blue) : black) << "measure " << i;
  }
  CString text;
  COLORREF colour = 1;
  FormatOptimizeMeasure(report, 2, 0, &text, &colour);
  EXPECT_EQ(text, "0");
  EXPECT_EQ(colour, black) << "zero reads black";
  FormatOptimizeMeasure(report, 20, kOptimizeUnable, &text, &colour);
  EXPECT_EQ(text, "不能");
  FormatOptimizeMeasure(report, 0, 12345.678, &text, &colour);
  EXPECT_EQ(text, "12,345.68") << "money groups by three";
}

TEST(OptimizeCells, ParameterTexts) {
  const std::pair<double, const char*> cases[] = {{5, "5"}, {2.5, "2.5"}, {0.125, "0.125"}, {-3, "-3"}, {0, "0"}, {100, "100"}};
  for (const auto& [value, text] : cases) EXPECT_STREQ(OptimizeParameterText(value).GetString(), text) << value;
}

TEST(OptimizeCells, SortOrderPutsEmptyCellsLast) {
  const double one = 1, two = 2;
  // Flag 1: the largest first; flag 2: the smallest first.
  EXPECT_EQ(CompareOptimizeCells(&one, &two, 1), 1);
  EXPECT_EQ(CompareOptimizeCells(&two, &one, 1), -1);
  EXPECT_EQ(CompareOptimizeCells(&one, &two, 2), -1);
  EXPECT_EQ(CompareOptimizeCells(&one, &one, 2), 0);
  for (int flags : {1, 2}) {
    EXPECT_EQ(CompareOptimizeCells(nullptr, &one, flags), 1) << flags;
    EXPECT_EQ(CompareOptimizeCells(&one, nullptr, flags), -1) << flags;
    EXPECT_EQ(CompareOptimizeCells(nullptr, nullptr, flags), 0) << flags;
  }
}

TEST(OptimizeCells, ReportDaysCountCalendarDays) {
  EXPECT_EQ(CountReportDays(20240310, 20240310), 1);
  EXPECT_EQ(CountReportDays(20240309, 20240310), 2);
  EXPECT_EQ(CountReportDays(20231231, 20240101), 2) << "over the new year";
  EXPECT_EQ(CountReportDays(20240228, 20240301), 3) << "a leap day";
  EXPECT_EQ(CountReportDays(20240301, 20240310), 10) << "across a daylight-saving change elsewhere";
  EXPECT_EQ(CountReportDays(20240310, 20240301), 1) << "at least 1";
}

class OptimizeColumnsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("optcolumns_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    path_ = (dir_ / "OptGridSetup.dat").string();
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  void Write(const std::vector<int32_t>& words, size_t extraBytes = 0) {
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    for (int32_t w : words)
      for (int b = 0; b < 4; ++b) out.put(static_cast<char>(static_cast<uint32_t>(w) >> (8 * b) & 0xFF));
    for (size_t i = 0; i < extraBytes; ++i) out.put('\0');
  }
  std::filesystem::path dir_;
  std::string path_;
};

TEST_F(OptimizeColumnsTest, TheListedMeasuresInMeasureOrder) {
  Write({3, 20, 3, 0});
  EXPECT_EQ(ReadOptimizeColumns(path_.c_str()), (std::vector<int>{0, 3, 20}));
  Write({4, 22, -1, 23, 5});
  EXPECT_EQ(ReadOptimizeColumns(path_.c_str()), (std::vector<int>{5, 22})) << "indexes outside 0..22 select nothing";
  Write({0});
  EXPECT_TRUE(ReadOptimizeColumns(path_.c_str()).empty()) << "an empty choice stands";
}

TEST_F(OptimizeColumnsTest, AMissingOrDamagedFileGivesTheDefaults) {
  const std::vector<int> defaults{0, 3, 9, 18, 20, 22};
  EXPECT_EQ(ReadOptimizeColumns(path_.c_str()), defaults) << "no file";
  struct Case {
    const char* name;
    std::vector<int32_t> words;
    size_t extra;
  };
  const Case cases[] = {
      {"a million entries in 8 bytes", {1000000, 0}, 0},
      {"a negative count", {-1, 0}, 0},
      {"a count one beyond the bytes", {2, 4}, 3},
      {"a file shorter than its count", {}, 3},
  };
  for (const Case& c : cases) {
    Write(c.words, c.extra);
    EXPECT_EQ(ReadOptimizeColumns(path_.c_str()), defaults) << c.name;
  }
}

}  // namespace optimisation_report_test
