// The quantity pop-up: its tables with and without the presets file, picking by a click,
// editing and saving, refused cells, placement at a monitor's edge and closing when the
// main window is activated, with a picture.
#include <filesystem>
#include <string>
#include <vector>

#include "basekit/kitpath.h"
#include "dptest.h"
#include "platform/testing/capture.h"
#include "tablekit/ugdefine.h"

namespace presetstest {

namespace fs = std::filesystem;
using dptest::DealpadTest;

// Drives the quantity pop-up through its real window and compares what the grid, the ini file and
// DoModal give back. DoModal blocks, so a test first hands a step to WhenModal, and that step
// reads cells, clicks or sends commands while the dialog is open. Something in the step has to end
// the dialog, be it a pick, IDCANCEL or an activation message, or DoModal would not return.
// GetSelectedNum then tells a pick from none.
class PresetsTest : public DealpadTest {
 protected:
  // Goes row by row, so cell (c, r) is element r * kPresetCols + c, although Cell takes the column
  // first.
  static std::vector<std::string> Cells(CNumSelectDlg& dlg) {
    std::vector<std::string> out;
    for (int r = 0; r < dealpad::kPresetRows; ++r)
      for (int c = 0; c < dealpad::kPresetCols; ++c) out.push_back(Cell(dlg.Grid(), c, r));
    return out;
  }

  // A left click into a cell of the grid, as the mouse gives it.
  static void ClickCell(CNumSelectGrid& grid, int col, LONG row) {
    RECT rc;
    // A failed ASSERT returns from this helper only: no click is sent, but the calling step goes
    // on.
    ASSERT_EQ(grid.GetCellRect(col, row, &rc), UG_SUCCESS);
    const LPARAM at = MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    grid.m_CUGGrid->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    grid.m_CUGGrid->SendMessage(WM_LBUTTONUP, 0, at);
  }
};

TEST_F(PresetsTest, TablesWithoutAFileShowTheirBuiltInNumbers) {
  struct Case {
    const char* name;
    int kind, step;
    std::vector<std::string> cells;
    bool editShown;
  };
  // Kind 2 counts in multiples of its step: 5 gives 5 x 1 up to 5 x 12 = 60, and 0 counts as 100,
  // ending at 1200. Its numbers are derived, and the edit button stays hidden.
  const std::vector<Case> cases = {
      {"stock", 0, 0, {"10", "20", "30", "40", "50", "60", "70", "80", "90", "100", "200", "300"}, true},
      {"futures", 1, 0, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "20", "30"}, true},
      {"step 0 becomes 100", 2, 0,
       {"100", "200", "300", "400", "500", "600", "700", "800", "900", "1000", "1100", "1200"}, false},
      {"step 5", 2, 5, {"5", "10", "15", "20", "25", "30", "35", "40", "45", "50", "55", "60"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CNumSelectDlg dlg(CPoint(0, 0), c.kind, c.step, "count_S", &Frame());
    WhenModal([&](HWND hDlg) {
      EXPECT_EQ(Cells(dlg), c.cells);
      EXPECT_EQ(::IsWindowVisible(::GetDlgItem(hDlg, IDC_NUM_SELECT_EDIT)) != FALSE, c.editShown);
      ::SendMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.GetSelectedNum(), dealpad::kNoNumberPicked);
  }
}

TEST_F(PresetsTest, ClickOnACellPicksItsNumber) {
  CNumSelectDlg dlg(CPoint(0, 0), 1, 0, nullptr, &Frame());
  WhenModal([&](HWND hDlg) {
    Pump();
    // With four cells to a row, column 2 of row 2 is element 2 x 4 + 2 = 10 of the futures table,
    // which is 20.
    ASSERT_EQ(Cell(dlg.Grid(), 2, 2), "20");
    ClickCell(dlg.Grid(), 2, 2);
    Pump();
    // If the click picked nothing, cancelling lets DoModal return, so the test fails instead of
    // hanging.
    if (dlg.GetSelectedNum() == dealpad::kNoNumberPicked) ::SendMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.GetSelectedNum(), 20);
}

TEST_F(PresetsTest, EditedPresetIsSavedInTheProgramFolderAndReadBack) {
  const std::string file = temp_ + "/Jumuncount.ini";
  EXPECT_EQ(std::string(dealpad::JumunCountIniPath().GetString()), file) << "inside the program folder";
  {
    CNumSelectDlg dlg(CPoint(0, 0), &Frame());
    WhenModal([&](HWND hDlg) {
      Pump();
      ::SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(IDC_NUM_SELECT_EDIT, BN_CLICKED), 0);
      EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(hDlg, IDC_NUM_SELECT_SAVE)));
      EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(hDlg, IDC_NUM_SELECT_EDIT)));
      CUGCell cell;
      dlg.Grid().GetCell(1, 0, &cell);
      EXPECT_EQ(cell.GetBackColor(), RGB(255, 255, 255)) << "white while editing";
      ClickCell(dlg.Grid(), 1, 0);  // starts editing instead of picking
      EXPECT_TRUE(dlg.Grid().IsEditing());
      // Hands the text over as a finished edit. The 15 must outlast the EditCancel that follows,
      // since the save afterwards has to write it.
      EXPECT_TRUE(dlg.Grid().OnEditFinish(1, 0, nullptr, "15", FALSE));
      dlg.Grid().EditCancel();
      ::SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(IDC_NUM_SELECT_SAVE, BN_CLICKED), 0);
      dlg.Grid().GetCell(1, 0, &cell);
      EXPECT_EQ(cell.GetBackColor(), RGB(225, 225, 254));
      ::SendMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.GetSelectedNum(), dealpad::kNoNumberPicked) << "the click while editing picked nothing";
  }
  char value[32] = {};
  ::GetPrivateProfileString("count", "0_1", "", value, sizeof value, file.c_str());
  // The key is row_column, so column 1 of row 0 is 0_1. A missing key would give the empty default
  // and fail here.
  EXPECT_STREQ(value, "15");
  // Catches a path joined without its separator: folder t1 would then yield t1Jumuncount.ini
  // beside the folder instead of a file in it.
  EXPECT_FALSE(fs::exists(fs::path(temp_).parent_path() / (fs::path(temp_).filename().string() + "Jumuncount.ini")));

  CNumSelectDlg again(CPoint(0, 0), &Frame());
  WhenModal([&](HWND hDlg) {
    EXPECT_EQ(Cell(again.Grid(), 1, 0), "15");
    // The neighbour keeps its built-in 30, so the edit changed one cell only.
    EXPECT_EQ(Cell(again.Grid(), 2, 0), "30");
    Pump();
    EXPECT_TRUE(platform::test::CaptureWindowToPng(hDlg, ShotPath("quantity_presets")));
    ::SendMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
  });
  again.DoModal();
}

TEST_F(PresetsTest, CellsTakeOnlyUpToNineDigits) {
  const std::pair<const char*, bool> texts[] = {
      {"15", true}, {"", true}, {"999999999", true}, {"1234567890", false}, {"12a", false}, {"-5", false}, {" 7", false},
  };
  // The limit counts digits, not value: 1234567890 would fit a 32-bit int but is refused for its
  // tenth digit.
  for (const auto& [text, ok] : texts) EXPECT_EQ(dealpad::IsPresetText(text), ok) << '"' << text << '"';

  CNumSelectDlg dlg(CPoint(0, 0), 1, 0, nullptr, &Frame());
  WhenModal([&](HWND hDlg) {
    EXPECT_FALSE(dlg.Grid().OnEditFinish(0, 1, nullptr, "1234567890", FALSE));
    EXPECT_EQ(Cell(dlg.Grid(), 0, 1), "5") << "the cell keeps its text";
    ::SendMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
  });
  dlg.DoModal();
  ASSERT_EQ(Frame().boxes.size(), 1u);
  EXPECT_EQ(Frame().boxes[0].text, "不能输入文字.");
  EXPECT_EQ(Frame().boxes[0].style, static_cast<UINT>(MB_ICONSTOP | MB_TOPMOST));
}

TEST_F(PresetsTest, OpensLeftOfThePointNearTheRightEdge) {
  const CRect work(0, 0, 1024, 740);
  const CSize size(250, 90);
  struct Case {
    CPoint wanted, want;
  };
  // 900 + 250 passes 1024, so left becomes 900 - 250 - 20 = 630. 700 + 90 passes 740, so top
  // becomes 740 - 90 = 650. In the last case both sums equal the edges exactly.
  const Case cases[] = {
      {{100, 100}, {100, 100}},  // fits
      {{900, 100}, {630, 100}},  // past the right edge: left of the point, 20 further than the width
      {{100, 700}, {100, 650}},  // past the bottom: ends at the bottom
      {{774, 650}, {774, 650}},  // touching both edges still fits
  };
  for (const Case& c : cases) EXPECT_EQ(dealpad::PlacePresetDialog(c.wanted, size, work), c.want);

  MONITORINFO info{sizeof info};
  ASSERT_TRUE(::GetMonitorInfo(::MonitorFromPoint(CPoint(0, 0), MONITOR_DEFAULTTOPRIMARY), &info));
  // Ten pixels from the real work area's right edge, too little for the dialog, so it has to open
  // on the left.
  const CPoint at(info.rcWork.right - 10, info.rcWork.top + 50);
  ::SetCursorPos(at.x, at.y);
  CNumSelectDlg dlg(at, &Frame());
  WhenModal([&](HWND hDlg) {
    CRect rc;
    ::GetWindowRect(hDlg, &rc);
    EXPECT_EQ(rc.left, at.x - rc.Width() - 20);
    EXPECT_EQ(rc.top, at.y);
    ::SendMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
  });
  dlg.DoModal();
}

TEST_F(PresetsTest, ActivatingTheMainWindowClosesWithoutAPick) {
  for (bool toMain : {true, false}) {
    SCOPED_TRACE(toMain ? "the main window" : "no window of the application");
    CNumSelectDlg dlg(CPoint(0, 0), &Frame());
    // Sends no IDCANCEL: losing activation must itself end the dialog. The LPARAM names the window
    // being activated, and is null when that window belongs to another application.
    WhenModal([&](HWND hDlg) {
      ::SendMessage(hDlg, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(toMain ? Frame().GetSafeHwnd() : nullptr));
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.GetSelectedNum(), -32768);
  }
}

}  // namespace presetstest
