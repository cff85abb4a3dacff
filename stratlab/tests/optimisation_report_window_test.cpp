// The optimisation report window over a simulation chart: loading the canvas's result file,
// the batch radios, the pages' refreshes, the grid's sorting, star mark and applied row, the
// column dialog, saving, printing and the spreadsheet range. The picture goes to
// screenshots/stratlab/reports/optimisation.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "formulacore/backtest.h"
#include "optimisation_report_fixture.h"
#include "platform/detail/paths.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "stratlab/graphs/optimizedgridcolumnsetdlg.h"
#include "stratlab/graphs/optvalmanager.h"
#include "stratlab/graphs/simoptfileman.h"
#include "stratlab/objects/system.h"
#include "stratlab/reports/optimizedreportview.h"
#include "stratlab/reports/optimizedsimulationreport.h"
#include "stratlab/shell/systemchart.h"

namespace optimisation_window_test {

namespace fs = std::filesystem;
using optimisation_report_fixture::AnsweredReport;
using optimisation_report_fixture::OptimisationWindowTest;

// The column dialog, adding one measure and saving.
class AddingColumnDialog : public COptimizedGridColumnSetDlg {
 public:
  int measure = 0;

 protected:
  BOOL OnInitDialog() override {
    const BOOL result = COptimizedGridColumnSetDlg::OnInitDialog();
    PostMessage(WM_APP + 63);
    return result;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_APP + 63) return COptimizedGridColumnSetDlg::WindowProc(message, wParam, lParam);
    m_AvailableList.SetSel(-1, FALSE);
    m_AvailableList.SetSel(m_AvailableList.FindStringExact(-1, m_Names[measure]), TRUE);
    OnAddItems();
    OnOK();
    if (GetSafeHwnd() && ContinueModal()) EndDialog(IDABORT);
    return 0;
  }
};

TEST_F(OptimisationWindowTest, TheChartCommandOpensTheReportWithTheCanvasResults) {
  frame_->SendMessage(WM_COMMAND, 8252, 0);
  auto* window = static_cast<COptimizedSimulationReport*>(CStratlabChart::GetReportWindow(2));
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetCanvas(), canvas_);
  EXPECT_NE(std::string(window->GetLabel()).find("[Cross]"), std::string::npos) << window->GetLabel().GetString();
  COptimizedReportView* view = ResultView(window);
  ASSERT_NE(view, nullptr);
  COptimizedReportGrid& grid = view->GetGrid();
  ASSERT_EQ(grid.GetNumberRows(), 3) << "all results: the rows of kind 1";
  EXPECT_STREQ(grid.QuickGetText(0, -1), "Fast");
  EXPECT_STREQ(grid.QuickGetText(1, -1), "Slow");
  EXPECT_EQ(grid.GetNumberCols(), 2 + 6) << "two parameters and the six default measures";
  EXPECT_TRUE(Visible(window, COptimizedSimulationReport::kAllId)) << "a one-input-at-a-time run has batches";
  EXPECT_TRUE(Visible(window, COptimizedSimulationReport::kBatchId));

  // The batch radio shows the summary rows.
  static_cast<CButton*>(window->GetDlgItem(COptimizedSimulationReport::kBatchId))->SetCheck(BST_CHECKED);
  window->SendMessage(WM_COMMAND, MAKEWPARAM(COptimizedSimulationReport::kBatchId, BN_CLICKED), 0);
  ASSERT_EQ(grid.GetNumberRows(), 1);
  EXPECT_EQ(Column(grid, 2)[0], "7") << "the batch row's net profit, in the symbol's whole units";
  EXPECT_EQ(view->GetMode(), 2);

  // The picture: two parameters, the radios and the grid.
  window->SendMessage(WM_COMMAND, MAKEWPARAM(COptimizedSimulationReport::kAllId, BN_CLICKED), 0);
  window->SetWindowPos(nullptr, 0, 0, 720, 300, SWP_NOMOVE | SWP_NOZORDER);
  window->SendMessage(WM_IDLEUPDATECMDUI);
  window->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  platform::test::PumpMessages();
  const fs::path dir = fs::path(SCREENSHOT_DIR) / "reports" / "optimisation";
  fs::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(window->GetSafeHwnd(), (dir / "report_window.png").string()));

  // A later run without batches hides the radios and goes back to all results.
  WriteResults(canvas_, "Cross", 0, {{1, 1, 10, 5}, {2, 3, 10, 7}});
  window->SetSystemData(canvas_, 9);
  EXPECT_FALSE(Visible(window, COptimizedSimulationReport::kAllId));
  EXPECT_FALSE(Visible(window, COptimizedSimulationReport::kBatchId));
  EXPECT_EQ(window->GetMode(), 0);
  EXPECT_EQ(grid.GetNumberRows(), 1);
}

TEST_F(OptimisationWindowTest, WhichCallsLoadAndWhatAMissingOrDamagedFileLeaves) {
  AnsweredReport* window = Open();
  ASSERT_NE(window, nullptr);
  window->SetSystemData(canvas_, 9);
  const CString label = window->GetLabel();
  ASSERT_FALSE(label.IsEmpty());
  COptimizedReportGrid& grid = ResultView(window)->GetGrid();
  ASSERT_EQ(grid.GetNumberRows(), 3);

  WriteResults(canvas_, "Renamed", 1, {{1, 1, 10, 5}});
  window->SetSystemData(canvas_, 0x31);
  EXPECT_EQ(window->GetLabel(), label) << "0x30 is ignored";
  CCanvas* other = frame_->CreateCanvas(1, 0);
  ASSERT_NE(other, nullptr);
  window->SetSystemData(other, 0x401);
  EXPECT_EQ(window->GetCanvas(), canvas_) << "0x400 for another canvas is ignored";
  EXPECT_EQ(grid.GetNumberRows(), 3);
  window->SetSystemData(canvas_, 0x401);
  EXPECT_NE(std::string(window->GetLabel()).find("[Renamed]"), std::string::npos) << "the shown canvas reloads";
  EXPECT_EQ(grid.GetNumberRows(), 1);

  const std::string path = platform::ResolvePath(CSimOptFileMan::GetResultTablePath(canvas_));
  std::string bytes;
  {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  struct Case {
    const char* what;
    std::string content;  // empty: no file
  };
  std::string counted = bytes;
  const int32_t huge = 0x7FFFFFF0;
  std::memcpy(counted.data() + 406, &huge, 4);
  const Case cases[] = {{"no file", ""}, {"a cut header", bytes.substr(0, 200)}, {"a count beyond the bytes", counted}};
  for (const Case& c : cases) {
    fs::remove(path);
    if (!c.content.empty()) std::ofstream(path, std::ios::binary) << c.content;
    window->SetSystemData(canvas_, 9);
    EXPECT_TRUE(window->GetLabel().IsEmpty()) << c.what;
    CString shown;
    window->GetDlgItem(COptimizedSimulationReport::kLabelId)->GetWindowText(shown);
    EXPECT_FALSE(shown.IsEmpty()) << c.what << ": the window says it has no results";
    EXPECT_EQ(window->GetResultHeader(), nullptr) << c.what;
    EXPECT_FALSE(Visible(window, COptimizedSimulationReport::kAllId)) << c.what;
    EXPECT_EQ(grid.GetNumberRows(), 0) << c.what;
  }
  window->SetSystemData(nullptr, 3);
  EXPECT_EQ(window->GetCanvas(), nullptr);
}

TEST_F(OptimisationWindowTest, TheDayCountAndThePipBox) {
  legacykit::TIV_AFX_DATA& data = legacykit::TIV_AFX_DATA::GetData();
  const int usage = data.nLibraryUsage;
  data.nLibraryUsage = 9;
  AnsweredReport* window = Open();
  data.nLibraryUsage = usage;
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(Visible(window, COptimizedSimulationReport::kPipId)) << "usage type 9 shows the pip box";
  EXPECT_EQ(window->GetDayCount(), 1);
  window->SetSystemData(canvas_, 9);
  CDataObjectArray* bars = canvas_->GetMainStock()->GetStockDynamicList();
  ASSERT_GT(bars->GetSize(), 1);
  LONG first = 0, last = 0;
  ULONG time = 0;
  legacykit::SeparateDateTime(first, time, bars->GetAt(0).secondKey);
  legacykit::SeparateDateTime(last, time, bars->GetAt(bars->GetSize() - 1).secondKey);
  EXPECT_EQ(window->GetDayCount(), CountReportDays(first, last));
  EXPECT_GT(window->GetDayCount(), 1);
  EXPECT_EQ(COptimizedSimulationReport::CountBarDays(nullptr, 7), 7) << "without two bars the count stays";
}

TEST_F(OptimisationWindowTest, TheFirstSwitchToAPageAfterALoadCarriesTheFirstDeliveryFlag) {
  AnsweredReport* window = Open();
  ASSERT_NE(window, nullptr);
  window->SetSystemData(canvas_, 9);
  CWnd* graphs = window->GetPage(COptimizedSimulationReport::kPageGraphs);
  ASSERT_NE(graphs, nullptr);
  optimisation_report_fixture::UpdateRecorder updates(graphs->GetSafeHwnd());
  window->GetTab().SetActiveView(1);
  window->GetTab().SetActiveView(0);
  window->GetTab().SetActiveView(1);
  EXPECT_EQ(updates.flags, (std::vector<LPARAM>{0x200 | 0x80 | 0x02, 0x200 | 0x80}));
  window->SetSystemData(canvas_, 9);  // a load while the graphs show reaches them with its flags
  window->GetTab().SetActiveView(0);
  window->GetTab().SetActiveView(1);
  ASSERT_EQ(updates.flags.size(), 4u);
  EXPECT_EQ(updates.flags[2], 9 | 0x80);
  EXPECT_EQ(updates.flags[3], 0x200 | 0x80) << "the graphs had this load already";
  window->SendMessage(WM_IDLEUPDATECMDUI);
  EXPECT_FALSE(Visible(window, COptimizedSimulationReport::kSaveId)) << "no saving from the graphs";
}

TEST_F(OptimisationWindowTest, SortingTheStarAndTheAppliedRow) {
  AnsweredReport* window = Open();
  ASSERT_NE(window, nullptr);
  window->SetSystemData(canvas_, 9);
  COptimizedReportGrid& grid = ResultView(window)->GetGrid();
  ASSERT_EQ(grid.GetNumberRows(), 3);
  grid.ClickHeading(2);  // net profit
  EXPECT_EQ(Column(grid, 2), (std::vector<std::string>{"12", "5", "-2"})) << "the largest first";
  grid.ClickHeading(2);
  EXPECT_EQ(Column(grid, 2), (std::vector<std::string>{"-2", "5", "12"})) << "the same column reverses";
  grid.ClickHeading(0);  // Fast: opposite to the last sort
  EXPECT_EQ(Column(grid, 0), (std::vector<std::string>{"5", "3", "1"}));

  // The stored settings of the strategy travel with the applied row when the counts match.
  OptimizeKind kind{1, 4};
  std::vector<OptimizeInput> records{{"Fast", 1, 0, 2, 6, 2}, {"Slow", 0, 20, 20, 20, 1}};
  CPtrArray stored;
  for (OptimizeInput& r : records) stored.Add(&r);
  COptValManager::GetStore().InsertOptimize("Cross", &kind, &stored);
  grid.OnDClicked(0, 1, nullptr, nullptr, 0);  // Fast 3, Slow 10
  EXPECT_EQ(grid.GetStarRow(), 1);
  EXPECT_EQ(std::string(grid.QuickGetText(-1, 1)).front(), '*');
  CSystem* applied = canvas_->GetMainStock()->GetSystemChart();
  ASSERT_NE(applied, nullptr);
  CPtrArray* inputs = CFormulaManager::GetFormulaInputs(applied->GetSelectFormula());
  ASSERT_TRUE(inputs && inputs->GetSize() == 2);
  EXPECT_EQ(std::string(static_cast<FormulaInput*>(inputs->GetAt(0))->value), "3.000000");
  EXPECT_EQ(std::string(static_cast<FormulaInput*>(inputs->GetAt(1))->value), "10.000000");
  CPtrArray* list = CFormulaManager::GetOptimizeInputs(applied->GetSelectFormula());
  ASSERT_TRUE(list && list->GetSize() == 2);
  EXPECT_EQ(static_cast<OptimizeInput*>(list->GetAt(0))->end, 6);
  EXPECT_EQ(CFormulaManager::GetOptimizeKind(applied->GetSelectFormula())->value, 4);

  // The star follows the sorts.
  grid.ClickHeading(0);
  EXPECT_EQ(Column(grid, 0), (std::vector<std::string>{"1", "3", "5"}));
  EXPECT_EQ(grid.GetStarRow(), 1);
  grid.ClickHeading(2);
  const std::vector<std::string> profits = Column(grid, 2);
  ASSERT_GE(grid.GetStarRow(), 0);
  EXPECT_EQ(profits[static_cast<size_t>(grid.GetStarRow())], "-2") << "the starred row is Fast 3";
}

TEST_F(OptimisationWindowTest, SaveAndPrintTextsTheRangeAndTheLayout) {
  AnsweredReport* window = Open();
  ASSERT_NE(window, nullptr);
  window->SetSystemData(canvas_, 9);
  COptimizedReportGrid& grid = ResultView(window)->GetGrid();
  const std::string text = window->BuildSaveText().GetString();
  std::istringstream lines(text);
  std::string first, heading, row;
  std::getline(lines, first);
  EXPECT_EQ(first, "***** " + std::string(window->GetLabel()) + " *****\r");
  std::getline(lines, heading);
  std::getline(lines, row);
  EXPECT_EQ(heading.size(), row.size()) << "cells padded to their column's widest text";
  EXPECT_NE(heading.find("Fast"), std::string::npos);
  EXPECT_EQ(heading.find("参数"), std::string::npos) << "one heading line";
  int lineCount = 0;
  for (char c : text) lineCount += c == '\n';
  EXPECT_EQ(lineCount, 1 + 1 + 3);

  window->savePath = (dir_ / "saved.txt").string().c_str();
  window->SendMessage(WM_COMMAND, MAKEWPARAM(COptimizedSimulationReport::kSaveId, BN_CLICKED), 0);
  std::ifstream saved(dir_ / "saved.txt", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), text);
  fs::create_directories(dir_ / "folder.txt");
  window->savePath = (dir_ / "folder.txt").string().c_str();
  window->SendMessage(WM_COMMAND, MAKEWPARAM(COptimizedSimulationReport::kSaveId, BN_CLICKED), 0);
  ASSERT_EQ(window->errors.size(), 1u) << "a failed write is reported";
  EXPECT_FALSE(window->errors[0].empty());

  window->SendMessage(WM_COMMAND, MAKEWPARAM(COptimizedSimulationReport::kPrintId, BN_CLICKED), 0);
  ASSERT_EQ(window->printed.size(), 1u);
  EXPECT_EQ(window->printed[0][1], "策略优化报告");
  EXPECT_EQ(window->printed[0][2], "优化结果");

  int startCol = -5, endCol = -5;
  LONG startRow = -5, endRow = -5;
  grid.SetMakeExcelRange(startCol, endCol, startRow, endRow);
  EXPECT_EQ(startCol, 0);
  EXPECT_EQ(endCol, grid.GetNumberCols()) << "the ends are one past the last column and row";
  EXPECT_EQ(startRow, -1);
  EXPECT_EQ(endRow, 3);

  CRect client;
  window->GetClientRect(&client);
  EXPECT_EQ(Place(window, COptimizedSimulationReport::kLabelId).TopLeft(), CPoint(5, 5));
  EXPECT_EQ(Place(window, COptimizedSimulationReport::kColumnsId).left, client.right - 60);
  EXPECT_EQ(Place(window, COptimizedSimulationReport::kSaveId).left, client.right - 40);
  EXPECT_EQ(Place(window, COptimizedSimulationReport::kPrintId).left, client.right - 20);
  EXPECT_GT(Place(window, COptimizedSimulationReport::kAllId).left, Place(window, COptimizedSimulationReport::kLabelId).right);
  EXPECT_FALSE(Visible(window, COptimizedSimulationReport::kPipId)) << "the pip box needs usage type 9";

  window->GetTab().SetActiveView(1);
  EXPECT_EQ(std::string(window->BuildSaveText()), first + "\n") << "the graphs save the heading line only";
}

TEST_F(OptimisationWindowTest, TheColumnDialogsChoiceReachesTheGridThroughThePropertyFolder) {
  fs::create_directories(dir_ / "props");
  CSystemChart chart;
  chart.SetPropertyDirectory("name", (dir_ / "props").string().c_str());
  AnsweredReport* window = Open();
  ASSERT_NE(window, nullptr);
  window->SetSystemData(canvas_, 9);
  window->columnDialog = [] {
    AddingColumnDialog dialog;
    dialog.measure = 4;  // the number of trades
    return dialog.DoModal() == IDOK;
  };
  window->SendMessage(WM_COMMAND, MAKEWPARAM(COptimizedSimulationReport::kColumnsId, BN_CLICKED), 0);
  chart.SetPropertyDirectory(nullptr, nullptr);
  COptimizedReportGrid& grid = ResultView(window)->GetGrid();
  ASSERT_EQ(grid.GetNumberCols(), 2 + 7);
  EXPECT_STREQ(grid.QuickGetText(3, -1), "年均盈利");
  EXPECT_STREQ(grid.QuickGetText(4, -1), "总交易次数");
  EXPECT_EQ(Column(grid, 4), (std::vector<std::string>{"4", "4", "4"}));
}

}  // namespace optimisation_window_test
