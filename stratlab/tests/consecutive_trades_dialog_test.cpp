// The consecutive-trades dialog opened from the winning and losing trades page: the runs it
// colours, the kinds it offers, its trade rows, its remembered widths and its export. Pictures
// go to screenshots/stratlab/reports/runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "modal_script.h"
#include "platform/testing/capture.h"
#include "report_page_fixture.h"
#include "stratlab/graphs/systemperformancecontinualtradedlg.h"
#include "stratlab/reports/simbasicdata.h"
#include "stratlab/reports/systemperformanceprofitlosstradeview.h"
#include "trade_list_fixture.h"

namespace consecutive_trades_dialog_test {
namespace {

using Dialog = CSystemPerformanceContinualTradeDlg;
using charttests::ModalScript;
using charttests::TradeSpec;

// The page record only points at data_, report_ and trades_, so these are declared before page_
// and are destroyed after it. A case fills the trades with Results, shows the page with Open and
// then runs its checks inside the open dialog through View.
class ConsecutiveTradesDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data_.PriceUnit = 2;
    data_.MoneyName = "元";
    data_.Period = 1;
    data_.PeriodKind = 4;
    data_.LastTime = charttests::JanuaryStamp(28);
    // The open trade has no exit, so it is valued at this close: its last row shows 104.00 as the
    // price and 104 - 101 = 3.00 as the result.
    data_.LastClose = 104;
    page_.record.pBasicData = &data_;
    page_.record.pReport = &report_;
    page_.record.pPositions = &trades_.list;
  }
  void TearDown() override {
    // The window goes while the data behind the page still exists; a case that stops before Open
    // has no window to destroy.
    if (page_.Tab().GetSafeHwnd()) page_.Tab().DestroyWindow();
  }
  // One position of one closed long trade per result, then an open one of two contracts.
  void Results(const std::vector<double>& results) {
    int bar = 0;
    for (double r : results) {
      // Trade i enters on bar 2i and leaves on bar 2i + 1. High and low are the same for each
      // closed trade, so the price range is 106 - 95 = 11 whatever the result.
      trades_.Add(trades_.Position(), {.side = 1, .entry = 100, .exit = 100 + r, .high = 106, .low = 95,
                                       .quantity = 1, .profit = r, .entryName = "B", .exitName = "S",
                                       .entryBar = bar, .exitBar = bar + 1});
      bar += 2;
    }
    // The open trade adds two more rows at the end of the dialog's grid and belongs to no winning
    // or losing run.
    trades_.Add(trades_.Position(3, 2), {.side = 1, .entry = 101, .open = true, .high = 106, .low = 99, .quantity = 2,
                                         .entryName = "B", .entryBar = bar});
  }
  void Open() { page_.Open(kPageProfitLoss, 700, 420); }
  CSystemPerformanceProfitLossTradeView& Page() {
    return *static_cast<CSystemPerformanceProfitLossTradeView*>(page_.View(kPageProfitLoss));
  }
  // The page's command 10005 with the script run on the dialog.
  void View(std::function<void(Dialog&)> script) {
    // The script has to be in place before the command is sent, because SendMessage comes back
    // only after the modal dialog has closed. EndDialog follows the checks, or the modal loop
    // would not end.
    ModalScript modal([&script](CDialog& dialog) {
      script(static_cast<Dialog&>(dialog));
      dialog.EndDialog(IDCANCEL);
    });
    Page().SendMessage(WM_COMMAND, 10005);
    // A count of 0 would mean that the dialog did not open and that none of the script's checks
    // ran. A failed ASSERT leaves only this helper, not the calling case.
    ASSERT_EQ(modal.Runs(), 1);
  }
  static COLORREF Back(CUGCtrl& grid, int col, LONG row) {
    CUGCell cell;
    grid.GetCell(col, row, &cell);
    return cell.GetBackColor();
  }
  // The rows in the colour, in column 3.
  static std::vector<LONG> Rows(CUGCtrl& grid, COLORREF colour) {
    // These are grid rows, not trades: trade t fills rows 2t and 2t + 1, its entry and its exit.
    std::vector<LONG> rows;
    for (LONG row = 0; row < grid.GetNumberRows(); ++row)
      if (Back(grid, 3, row) == colour) rows.push_back(row);
    return rows;
  }
  static void Press(Dialog& dialog, UINT id) {
    CWnd* button = dialog.GetDlgItem(id);
    // SetCheck sends no notification, so the click is sent by hand afterwards, when the button
    // already has its new state.
    static_cast<CButton*>(button)->SetCheck(BST_CHECKED);
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button->GetSafeHwnd()));
  }
  static void Choose(Dialog& dialog, int index) {
    // SetCurSel likewise raises no CBN_SELCHANGE; without the message below the dialog would not
    // learn of the new choice.
    dialog.GetLengthList().SetCurSel(index);
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(Dialog::kLengthList, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(dialog.GetLengthList().GetSafeHwnd()));
  }
  static std::string Cell(CUGCtrl& grid, int col, LONG row) { return charttests::ReportPage::Cell(grid, col, row); }

  SimBasicData data_;
  STRATEGY_REPORT report_{};
  charttests::HandMadePositions trades_;
  charttests::ReportPage page_;
};

TEST_F(ConsecutiveTradesDialogTest, TheChosenRunsAreColouredAndTheOthersCleared) {
  // Winning runs: trades 0-1 and 3-4 (length 2); losing runs: trade 2 (1) and 5-7 (3).
  Results({5, 3, -2, 1, 2, -4, -1, -1});
  Open();
  // The page's selection decides what the dialog opens with: the first entry of the winning grid
  // gives table 0 and run length 2.
  Page().OnRunSelected(&Page().GetWinRunGrid(), 0);
  View([](Dialog& dialog) {
    CSystemPerformanceContTradeGrid& grid = dialog.GetGrid();
    EXPECT_EQ(dialog.GetTable(), 0);
    EXPECT_EQ(static_cast<CButton*>(dialog.GetDlgItem(Dialog::kWinRadio))->GetCheck(), BST_CHECKED);
    EXPECT_EQ(dialog.GetRunLength(), 2);
    EXPECT_EQ(dialog.GetRunWord(), 2) << "the entry's second word";
    // Both runs of length 2 are coloured: trades 0-1 are rows 0 to 3, trades 3-4 are rows 6 to 9.
    // Rows 4 and 5 between them belong to the losing trade 2.
    EXPECT_EQ(Rows(grid, Dialog::kWinColour), (std::vector<LONG>{0, 1, 2, 3, 6, 7, 8, 9}));
    EXPECT_EQ(Back(grid, 8, 9), Dialog::kWinColour) << "every column";
    EXPECT_EQ(grid.GetTopRow(), 0);

    Press(dialog, Dialog::kLossRadio);
    EXPECT_EQ(dialog.GetTable(), 1);
    // The losing runs have the lengths 1 and 3, so the list has two entries, and the shorter one
    // comes first and is chosen.
    ASSERT_EQ(dialog.GetLengthList().GetCount(), 2);
    EXPECT_EQ(dialog.GetLengthList().GetCurSel(), 0);
    EXPECT_TRUE(Rows(grid, Dialog::kWinColour).empty()) << "the winning runs cleared";
    EXPECT_EQ(Rows(grid, Dialog::kLossColour), (std::vector<LONG>{4, 5}));

    Choose(dialog, 1);
    EXPECT_EQ(dialog.GetRunLength(), 3);
    EXPECT_EQ(dialog.GetRunIndex(1), 1);
    // Trades 5 to 7 give rows 10 to 15; rows 4 and 5 of the shorter run have lost the colour.
    EXPECT_EQ(Rows(grid, Dialog::kLossColour), (std::vector<LONG>{10, 11, 12, 13, 14, 15}));
    // The grid has 18 rows for nine trades. Without the six coloured ones and row 17, the open
    // trade's second row, 11 are left.
    EXPECT_EQ(Rows(grid, Dialog::kCleared).size(), 11u) << "the cleared rows and the open trade's entry row are white";

    Press(dialog, Dialog::kWinRadio);
    EXPECT_EQ(Rows(grid, Dialog::kWinColour).size(), 8u);
    EXPECT_TRUE(Rows(grid, Dialog::kLossColour).empty());

    dialog.SetWindowPos(nullptr, 0, 0, 760, 420, SWP_NOZORDER | SWP_NOACTIVATE);
    Choose(dialog, 0);
    dialog.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    platform::test::PumpMessages();
    const std::filesystem::path dir = std::filesystem::path(SCREENSHOT_DIR) / "reports" / "runs";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(platform::test::CaptureWindowToPng(dialog.GetSafeHwnd(), (dir / "consecutive_trades.png").string()));
    // GetWindowRect answers in screen coordinates, so the rectangle is converted before it is
    // compared with a place inside the dialog.
    CRect rect;
    grid.GetWindowRect(&rect);
    dialog.ScreenToClient(&rect);
    EXPECT_EQ(rect.TopLeft(), CPoint(4, 30)) << "below the choosers";
  });
}

TEST_F(ConsecutiveTradesDialogTest, AKindWithoutRunsIsDisabledAndAnIndexOutsideItsListTakesTheFirst) {
  // The first four fields are the input, the last four what the dialog must show; a length of 0
  // stands for no chosen run.
  struct Case {
    std::vector<double> results;
    int table, winIndex, lossIndex;
    bool winEnabled, lossEnabled;
    int shownTable, length;
  };
  // A result of 0 neither wins nor loses, so {0, 0} has no runs. In {1, -1, 2, 2, -1} the winning
  // runs have the lengths 1 and 2 and both losing runs have length 1, which makes 7 and 5 indexes
  // outside their lists.
  const Case cases[] = {
      {{1, 2, 3}, 1, 0, 0, true, false, 0, 3},         // no losing run: winning runs
      {{-1, 2}, 0, 0, 0, true, true, 0, 1},
      {{0, 0}, 0, 0, 0, false, true, 1, 0},            // no run at all: losing runs, nothing chosen
      {{1, -1, 2, 2, -1}, 0, 7, 0, true, true, 0, 1},  // index 7 of two lengths: the first
      {{1, -1, 2, 2, -1}, 1, 0, 5, true, true, 1, 1},
  };
  for (const Case& c : cases) {
    trades_.Clear();
    Results(c.results);
    // The page is opened once, with the first case's trades; the later cases keep the window and
    // depend on Refresh to take in the replaced trades.
    if (!page_.Tab().GetSafeHwnd()) Open();
    page_.Refresh(kReportFresh);
    ModalScript modal([&c](CDialog& shown) {
      auto& dialog = static_cast<Dialog&>(shown);
      EXPECT_EQ(dialog.GetDlgItem(Dialog::kWinRadio)->IsWindowEnabled() != FALSE, c.winEnabled);
      EXPECT_EQ(dialog.GetDlgItem(Dialog::kLossRadio)->IsWindowEnabled() != FALSE, c.lossEnabled);
      EXPECT_EQ(dialog.GetTable(), c.shownTable);
      EXPECT_EQ(dialog.GetRunLength(), c.length);
      if (c.length == 0) {
        EXPECT_EQ(dialog.GetLengthList().GetCount(), 0);
        EXPECT_TRUE(Rows(dialog.GetGrid(), Dialog::kWinColour).empty());
        EXPECT_TRUE(Rows(dialog.GetGrid(), Dialog::kLossColour).empty());
      } else {
        EXPECT_EQ(dialog.GetLengthList().GetCurSel(), 0);
      }
      shown.EndDialog(IDCANCEL);
    });
    // The dialog is made directly instead of through the page's command, so that the table and
    // both indexes can be given freely.
    Dialog dialog(&Page());
    dialog.SetTable(c.table);
    dialog.SetRunIndexes(c.winIndex, c.lossIndex);
    dialog.DoModal();
    EXPECT_EQ(modal.Runs(), 1);
  }
}

TEST_F(ConsecutiveTradesDialogTest, TheRowsOfTheTradesAndTheOpenOne) {
  Results({5, -2});
  Open();
  Page().OnRunSelected(&Page().GetWinRunGrid(), 0);
  View([](Dialog& dialog) {
    CSystemPerformanceContTradeGrid& grid = dialog.GetGrid();
    // Two closed trades and the open one, two rows each.
    ASSERT_EQ(grid.GetNumberRows(), 6);
    struct Case {
      int col;
      LONG row;
      const char* text;
    };
    // Trade 0 enters at 100 and leaves at 105 in a range of 11: column 6 has 106 - 100 and 95 -
    // 100, column 7 has 6 / 11 and 10 / 11, column 8 has 5 / 11. Column 5 adds up the results: 5,
    // then 5 - 2 = 3, then 3 + 3 = 6 with the open trade.
    const Case cases[] = {
        {4, 0, "1"},      {6, 0, "6.00"},  {6, 1, "-5.00"}, {7, 0, "54.55"}, {7, 1, "90.91"}, {8, 1, "45.45"},
        {5, 1, "5.00"},   {5, 3, "3.00"},  {4, 4, "2"},     {6, 4, "5.00"},  {6, 5, "-2.00"},  // no quantity
        {1, 5, "评价"},   {3, 5, "104.00"}, {4, 5, "3.00"}, {5, 5, "6.00"},  {7, 5, ""},       {8, 5, "-28.57"},
    };
    for (const Case& c : cases) EXPECT_EQ(Cell(grid, c.col, c.row), c.text) << c.col << "," << c.row;
    CUGCell cell;
    grid.GetCell(3, 5, &cell);
    EXPECT_EQ(cell.GetTextColor(), RGB(223, 2, 2));
    EXPECT_EQ(grid.GetCurrentRow(), 5) << "the last row current";
    // Both rows start from a value that is not the expected one, so -1 and 6 must have been
    // written by the call.
    int startCol = 9, endCol = 9;
    LONG startRow = 9, endRow = 9;
    grid.SetMakeExcelRange(startCol, endCol, startRow, endRow);
    EXPECT_EQ(startRow, -1) << "from the second heading row";
    EXPECT_EQ(endRow, 6);
    EXPECT_EQ(endCol, 9);
  });
}

TEST_F(ConsecutiveTradesDialogTest, RunsOfOneLengthSideBySideFormOneBlockAndAMissingLengthColoursNothing) {
  Results({1, 1, 1, 1});
  Open();
  View([](Dialog& dialog) {
    CSystemPerformanceContTradeGrid& grid = dialog.GetGrid();
    // Trades 0-1 and 2-3 are passed as two separate runs of two, although no trade lies between
    // them.
    CUIntArray starts, ends;
    for (unsigned r : {0u, 2u}) {
      starts.Add(r);
      ends.Add(r + 1);
    }
    grid.PaintRuns(starts, ends, 4, Dialog::kCleared);
    // The result is the row to show at the top. It is 0 here because the first run begins there,
    // and also 0 below, where no run has the length.
    EXPECT_EQ(grid.PaintRuns(starts, ends, 2, RGB(1, 2, 3)), 0);
    EXPECT_EQ(Rows(grid, RGB(1, 2, 3)), (std::vector<LONG>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(grid.PaintRuns(starts, ends, 5, RGB(4, 5, 6)), 0) << "no run of five: the top";
    EXPECT_TRUE(Rows(grid, RGB(4, 5, 6)).empty());
  });
}

TEST_F(ConsecutiveTradesDialogTest, ItsWidthsAreItsOwnAndTheExportStartsAtTheSecondHeading) {
  ASSERT_TRUE(AfxOleInit());
  Results({1, -1});
  Open();
  const std::string folder = std::filesystem::current_path().string();
  std::string file;
  View([&](Dialog& dialog) {
    int width = 77;
    // Setting the width alone is not the user's drag, so the notification that follows a drag is
    // called as well.
    dialog.GetGrid().SetColWidth(0, width);
    dialog.GetGrid().OnColSized(0, &width);
    file = charttests::ExportedWorkbook(folder, [&dialog] { dialog.SendMessage(WM_COMMAND, 8152); });
  });
  // Keys count from 1, so column 0 is stored as Col1. The fallback of 0 shows that Col9 was
  // written too, although only one column was resized.
  EXPECT_EQ(::GetPrivateProfileInt("Profit_Trade_Dlg", "Col1", 0, ".\\SPR.ini"), 77u);
  EXPECT_EQ(::GetPrivateProfileInt("Profit_Trade_Dlg", "Col9", 0, ".\\SPR.ini"), 50u);
  EXPECT_NE(::GetPrivateProfileInt("Trade_Page", "Col1", 0, ".\\SPR.ini"), 77u) << "the trade list's own";
  View([](Dialog& dialog) { EXPECT_EQ(dialog.GetGrid().GetColWidth(0), 77) << "reopened"; });
  ASSERT_NE(file, "");
  // The workbook's first row is the second heading row and its second row is the first trade's
  // entry, with the entry name B.
  EXPECT_EQ(charttests::WorkbookTexts(file, "B1:C2"), "平仓类型;平仓名;\n多头开仓;B;\n");
}

}  // namespace
}  // namespace consecutive_trades_dialog_test
