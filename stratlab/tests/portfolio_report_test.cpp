// The portfolio's combination on hand-made entries, the money unit and the yuan box, the
// text export and printing, and one entry's report.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/testing/display.h"
#include "portfolio_fixture.h"
#include "stratlab/reports/systemportfoliocombination.h"
#include "stratlab/reports/systemportfoliographview.h"
#include "stratlab/reports/systemportfoliopageview.h"

namespace portfolio_report_test {
namespace {

using namespace portfolio_fixture;
using Kinds = CSystemPortfolioPeriods;

constexpr int kBuy = kSignalBuy, kExit = kSignalExitLong;

struct Combined {
  std::vector<SavedReport*> entries;
  CSystemPortfolioPeriods periods;
  double drawdown = 0;
  explicit Combined(std::vector<SavedReport*> list) : entries(std::move(list)) {
    CPtrArray array;
    for (SavedReport* e : entries) array.Add(e);
    drawdown = periods.Combine(array, 0, 0);
  }
  ~Combined() {
    for (SavedReport* e : entries) delete e;
  }
};

TEST(PortfolioCombinationTest, MergeStepsDrawdownAndPeriodRows) {
  {
    SCOPED_TRACE("one entry: the totals are its rows, accumulated again");
    Combined c({MakeEntry({{20260105, 900, 10, {{kBuy, 1}}}, {20260105, 1000, 30}, {20260106, 900, 20},
                           {20260203, 900, 50, {{kExit, 1}}}})});
    const std::vector<Row> days = {{20260105, 30, 30}, {20260106, -10, 20}, {20260203, 30, 50}};
    EXPECT_EQ(Rows(c.periods.GetEntryPeriods(Kinds::kDay, 0)), days);
    EXPECT_EQ(Rows(c.periods.GetTotals(Kinds::kDay)), days);
    EXPECT_EQ(Rows(c.periods.GetTotals(Kinds::kMonth)), (std::vector<Row>{{20260106, 20, 20}, {20260203, 30, 50}}));
    EXPECT_EQ(Rows(c.periods.GetTotals(Kinds::kYear)), (std::vector<Row>{{20260203, 50, 50}}));
    EXPECT_DOUBLE_EQ(c.drawdown, 10) << "the first candidate is taken whatever its sign, then 30 - 0 and 20 - 0";
  }
  {
    SCOPED_TRACE("two bar periods: a pending entry adds the value of its next point");
    Combined c({MakeEntry({{20260105, 1000, 0, {{kBuy, 1}}}, {20260105, 1100, -100}, {20260105, 1200, -50}}),
                MakeEntry({{20260105, 1030, 10}, {20260105, 1200, 40}})});
    EXPECT_DOUBLE_EQ(c.drawdown, -90) << "at 10:30 the first entry adds -100, its 11:00 value";
  }
  {
    SCOPED_TRACE("an entry ending early keeps its final value and counts its last signals once");
    Combined c({MakeEntry({{20260105, 1000, 0, {{kBuy, 1}}}, {20260105, 1100, -50, {{kBuy, 1}}}}),
                MakeEntry({{20260105, 1000, 0}, {20260105, 1100, 0}, {20260105, 1200, -500, {{kExit, 2}}},
                           {20260105, 1300, -10, {{kBuy, 1}}}})});
    EXPECT_DOUBLE_EQ(c.drawdown, -60) << "flat at 12:00, then -50 kept plus -10";
    EXPECT_EQ(Rows(c.periods.GetEntryPeriods(Kinds::kDay, 0)), (std::vector<Row>{{20260105, -50, -50}}));
  }
  {
    SCOPED_TRACE("a one-point series gives one row per kind");
    Combined c({MakeEntry({{20260105, 1000, 70}})});
    for (int kind = 0; kind < Kinds::kKinds; ++kind)
      EXPECT_EQ(Rows(c.periods.GetEntryPeriods(kind, 0)), (std::vector<Row>{{20260105, 70, 70}})) << kind;
    EXPECT_DOUBLE_EQ(c.drawdown, 0) << "no step with an open position";
  }
  {
    SCOPED_TRACE("one week across two months: one week row, dated by the row added last");
    Combined c({MakeEntry({{20260930, 1000, 5}}), MakeEntry({{20261001, 1000, 7}})});
    EXPECT_EQ(Rows(c.periods.GetTotals(Kinds::kWeek)), (std::vector<Row>{{20261001, 12, 12}}));
    EXPECT_EQ(Rows(c.periods.GetTotals(Kinds::kMonth)), (std::vector<Row>{{20260930, 5, 5}, {20261001, 7, 12}}));
  }
  {
    SCOPED_TRACE("an entry without points keeps empty rows and adds nothing");
    auto* empty = new SavedReport;
    Combined c({empty, MakeEntry({{20260105, 1000, 0, {{kBuy, 1}}}, {20260106, 1000, -30}})});
    EXPECT_TRUE(Rows(c.periods.GetEntryPeriods(Kinds::kDay, 0)).empty());
    EXPECT_EQ(Rows(c.periods.GetTotals(Kinds::kDay)), (std::vector<Row>{{20260105, 0, 0}, {20260106, -30, -30}}));
    EXPECT_DOUBLE_EQ(c.drawdown, -30);
    EXPECT_EQ(c.periods.GetEntryPeriods(Kinds::kDay, 2), nullptr);
    EXPECT_EQ(c.periods.GetTotals(4), nullptr);
  }
}

class PortfolioWindowTest : public PortfolioFolderTest {};

TEST_F(PortfolioWindowTest, TheChartCommandOpensTheWindowWithItsPagesAndEmptyResults) {
  ASSERT_EQ(CStratlabChart::OpenReportWindow(3, nullptr, nullptr), 1);
  auto* window = static_cast<CSystemPortfolioReportWnd*>(CStratlabChart::GetReportWindow(3));
  ASSERT_NE(window, nullptr);
  CString title;
  window->GetWindowText(title);
  EXPECT_EQ(title, "策略组合分析");
  ASSERT_EQ(window->GetTab().GetViewCount(), 4);
  EXPECT_NE(dynamic_cast<CSystemPortfolioGraphView*>(window->GetPage(3)), nullptr);
  EXPECT_EQ(window->GetPeriodTotals(0)->GetSize(), 0);
  EXPECT_DOUBLE_EQ(window->GetMaxDrawDown(), 0);
  EXPECT_FALSE(window->IsYuanBoxShown());
  EXPECT_TRUE(::IsWindowVisible(window->GetDlgItem(CSystemPortfolioReportWnd::kNoDataId)->GetSafeHwnd()))
      << "without strategies the window says so";
  MINMAXINFO info{};
  window->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMinTrackSize.x, 640);
  EXPECT_EQ(info.ptMinTrackSize.y, 480);
  window->DestroyWindow();
  EXPECT_EQ(CStratlabChart::GetReportWindow(3), nullptr);
}

TEST_F(PortfolioWindowTest, MoneyNamesGiveTheUnitTheYuanBoxAndTheConversion) {
  AnsweredPortfolio* window = OpenAnswered();
  ASSERT_NE(window, nullptr);
  auto foreign = [](double equity, char market = '0') {
    SavedReport* e = MakeEntry({{20260105, 1000, equity}}, "美元", market);
    e->BasicData.ExchangeRate = 7;
    return e;
  };
  struct Case {
    const char* what;
    std::vector<SavedReport*> entries;
    int mixed;
    const char* unit;
    bool box;
    int toYuan;
    double total;
  };
  std::vector<Case> cases;
  cases.push_back({"元 and another", {MakeEntry({{20260105, 1000, 10}}), foreign(10)}, 1, "元", false, 1, 80});
  cases.push_back({"one foreign name", {foreign(10), foreign(5)}, 0, "美元", true, 0, 15});
  cases.push_back({"a foreign-exchange entry", {foreign(10, '9')}, 0, "美元", false, 0, 10});
  cases.push_back({"元 only", {MakeEntry({{20260105, 1000, 3}})}, 0, "元", false, 0, 3});
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    CPtrArray list;
    for (SavedReport* e : c.entries) list.Add(e);
    window->SetReportList(&list);
    window->Recalculate();
    EXPECT_EQ(window->IsMixedCurrency(), c.mixed);
    EXPECT_EQ(window->GetSharedUnit(), c.unit);
    EXPECT_EQ(window->IsYuanBoxShown(), c.box);
    EXPECT_EQ(::IsWindowVisible(window->GetDlgItem(CSystemPortfolioReportWnd::kYuanId)->GetSafeHwnd()) != 0, c.box);
    EXPECT_FALSE(::IsWindowVisible(window->GetDlgItem(CSystemPortfolioReportWnd::kNoDataId)->GetSafeHwnd()));
    EXPECT_EQ(window->IsConvertToYuan(), c.toYuan);
    EXPECT_DOUBLE_EQ(static_cast<const GRAPH_PERIOD_PROFIT*>(window->GetPeriodTotals(0)->GetAt(0))->Total, c.total);
  }
  // Ticking the box of the foreign name converts at the rate.
  CPtrArray list;
  list.Add(foreign(10));
  window->SetReportList(&list);
  auto* box = static_cast<CButton*>(window->GetDlgItem(CSystemPortfolioReportWnd::kYuanId));
  box->SetCheck(BST_CHECKED);
  window->SendMessage(WM_COMMAND, MAKEWPARAM(CSystemPortfolioReportWnd::kYuanId, BN_CLICKED), 0);
  EXPECT_EQ(window->IsConvertToYuan(), 1);
  EXPECT_DOUBLE_EQ(static_cast<const GRAPH_PERIOD_PROFIT*>(window->GetPeriodTotals(0)->GetAt(0))->Total, 70);
  EXPECT_TRUE(window->messages.empty()) << "file entries need no chart";
  // A new list clears the box.
  CPtrArray again;
  again.Add(foreign(10));
  window->SetReportList(&again);
  EXPECT_EQ(box->GetCheck(), BST_UNCHECKED);
  EXPECT_EQ(window->IsConvertToYuan(), 0);
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(PortfolioWindowTest, TheExportWritesCaptionAndBodyAndAFailureKeepsTheEarlierFile) {
  AnsweredPortfolio* window = OpenAnswered();
  ASSERT_NE(window, nullptr);
  const fs::path file = dir_ / "CompositionAnalysis.txt";
  window->exportPath = file.string().c_str();
  window->GetTab().SetActiveView(CSystemPortfolioReportWnd::kPageGraph);
  window->SendMessage(WM_COMMAND, MAKEWPARAM(CSystemPortfolioReportWnd::kSaveId, BN_CLICKED), 0);
  EXPECT_EQ(ReadAll(file.string()), "\r\n策略组合分析\r\n\r\n") << "a new file; the graph page has no body";
  EXPECT_TRUE(window->messages.empty());

  // A path the file cannot take (a folder): the message names it, and what it holds stays.
  const fs::path taken = dir_ / "taken.txt";
  fs::create_directories(taken);
  std::ofstream(taken / "inside") << "earlier";
  window->exportPath = taken.string().c_str();
  window->SendMessage(WM_COMMAND, MAKEWPARAM(CSystemPortfolioReportWnd::kSaveId, BN_CLICKED), 0);
  EXPECT_EQ(ReadAll((taken / "inside").string()), "earlier");
  ASSERT_EQ(window->messages.size(), 1u);
  EXPECT_NE(window->messages[0].find("taken.txt"), std::string::npos) << window->messages[0];

  CString body = "line 1\r\n";
  EXPECT_TRUE(CSystemPortfolioReportWnd::WriteExportText(file.string().c_str(), "T", body, nullptr));
  EXPECT_EQ(ReadAll(file.string()), "\r\nT\r\n\r\nline 1\r\n") << "an earlier file is replaced whole";
}

TEST_F(PortfolioWindowTest, PrintingTakesTheCaptionAndTheTabLabelAndTheGraphPagePrintsItself) {
  AnsweredPortfolio* window = OpenAnswered();
  ASSERT_NE(window, nullptr);
  for (int page : {0, 2, 3}) {
    window->GetTab().SetActiveView(page);
    window->SendMessage(WM_COMMAND, MAKEWPARAM(CSystemPortfolioReportWnd::kPrintId, BN_CLICKED), 0);
  }
  ASSERT_EQ(window->printed.size(), 2u) << "the graph page prints through its view";
  CString body;
  static_cast<CSystemPortfolioPageView*>(window->GetPage(0))->GetReportText(body);
  EXPECT_EQ(window->printed[0], (std::vector<std::string>{body.GetString(), "策略组合分析", "综合分析"}));
  EXPECT_EQ(window->printed[1][2], "期间分析");
}

TEST_F(PortfolioWindowTest, AnEntrysReportOpensExceptForAFirstVersionFile) {
  AnsweredPortfolio* window = OpenAnswered();
  ASSERT_NE(window, nullptr);
  SavedReport* old = MakeEntry({{20260105, 1000, 1}});
  old->nMajor = 1;
  SavedReport* current = MakeEntry({{20260105, 1000, 2}});
  CPtrArray list;
  list.Add(old);
  list.Add(current);
  window->SetReportList(&list);
  window->ShowEntryReport(0);
  window->ShowEntryReport(1);
  window->ShowEntryReport(2);
  window->ShowEntryReport(-1);
  EXPECT_EQ(window->messages, (std::vector<std::string>{" 无法打开文件."}));
  EXPECT_EQ(window->shownReports, (std::vector<const SavedReport*>{current}));
}

}  // namespace
}  // namespace portfolio_report_test
