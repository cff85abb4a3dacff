// A report grid over the older grid library: a joined heading, a check-box cell whose
// change reaches the grid, locked rows, band shading and the column lines continued into the
// blank area below the last row.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "legacytable.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"

namespace {

// Takes the application object if the process already has one, and creates it otherwise. The
// static local keeps the framework's start to the first call.
CWinApp* EnsureReportGridApp() {
  static CWinApp* app = [] {
    CWinApp* a = AfxGetApp();
    if (!a) a = new CWinApp("legacytable_tests");
    AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
    return a;
  }();
  return app;
}

// A grid that records the notifications of its cell types, so that the test can check what a key
// press in a cell reports.
class ReportGrid : public legacytable::CTablekitCtrl {
 public:
  struct Notice {
    int col;
    LONG row;
    LONG msg;
    LONG_PTR param;
  };
  int OnCellTypeNotify(LONG typeId, int col, LONG row, LONG msg, LONG_PTR param) override {
    // Recorded before the message is examined, so notices also holds those passed on to the base
    // class. A check-box change is answered with 1 here and does not reach the base.
    notices.push_back({col, row, msg, param});
    return msg == legacytable::kCheckBoxChanged ? 1 : legacytable::CTablekitCtrl::OnCellTypeNotify(typeId, col, row, msg, param);
  }
  // Every column's line runs on below the last row.
  int IsDrawBottomBlankGrid(int) override { return 1; }
  std::vector<Notice> notices;
};

TEST(LegacyReportGrid, JoinedHeadingCheckBoxLockedRowsAndBlankAreaLines) {
  EnsureReportGridApp();
  platform::test::ConfigureDisplay(platform::test::DisplayLayout{});
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "report", WS_POPUP | WS_VISIBLE, 20, 20, 320, 220, nullptr, nullptr));
  ReportGrid grid;
  ASSERT_TRUE(grid.Create(&host, CRect(0, 0, 320, 220), 4101));
  grid.SetNumberCols(3);
  grid.InitialGrid(4, -10);
  grid.SetTH_NumberRows(2);
  grid.SetTH_Height(40);
  // Adds to the 4 rows from InitialGrid, hence the 6 expected below.
  grid.AddRow(2);
  EXPECT_EQ(6, grid.GetNumberRows());
  for (int c = 0; c < 3; ++c) grid.SetColWidth(c, 100);
  grid.QuickSetText(0, -2, "期间");
  grid.QuickSetText(1, -2, "盈亏");
  // The arguments are start column, start row, end column and end row: columns 1 to 2 of row -2.
  // Row -1 below keeps a heading for each column.
  grid.JoinCells(1, -2, 2, -2);  // one heading over two columns
  grid.QuickSetText(1, -1, "多头");
  grid.QuickSetText(2, -1, "空头");
  const short centred = legacytable::kAlignCenter | legacytable::kAlignVCenter;
  for (int c = 0; c < 3; ++c) {
    grid.QuickSetAlignment(c, -1, centred);
    grid.QuickSetAlignment(c, -2, centred);
  }
  const char* periods[] = {"合计", "2026/10", "2026/11", "2026/12", "", ""};
  // Fills rows 0 to 3 with 100.5, 201, 301.5 and 402; rows 4 and 5 get no values.
  for (LONG r = 0; r < 4; ++r) {
    grid.QuickSetText(0, r, periods[r]);
    grid.QuickSetNumber(1, r, 100.5 * (r + 1));
    grid.QuickSetAlignment(1, r, legacytable::kAlignRight | legacytable::kAlignVCenter);
    grid.QuickSetTextColor(2, r, RGB(0, 0, 206));
  }
  EXPECT_STREQ("2026/11", grid.QuickGetText(0, 2));
  grid.QuickSetBorder(0, 0, legacytable::kBorderThinBottom);
  // The border colour is passed as a pointer to this pen, which stays in scope through the redraw
  // and the capture below.
  CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
  grid.QuickSetBorderColor(0, 0, &pen);
  grid.LockRows(1);  // the total row stays on top
  grid.SetBandShading(1, 1, RGB(236, 242, 250));

  const int nullBox = grid.AddCellType(new legacytable::CUGNullCheckBoxType);
  EXPECT_GT(nullBox, 0);
  grid.QuickSetCellType(2, 1, legacytable::kCheckBoxCellType);
  grid.QuickSetAlignment(2, 1, legacytable::kAlignCenter | legacytable::kAlignVCenter);
  CUGCell cell;
  grid.GetCell(2, 1, &cell);
  // 42 is the cell's own parameter. The check box reports its new state in the notification's
  // parameter, and the two must not overwrite each other.
  cell.SetParam(42);
  grid.SetCell(2, 1, &cell);
  UINT space = VK_SPACE;
  ASSERT_NE(nullptr, grid.GetCellType(2, 1));
  // The key goes straight to the cell type's handler, so the result does not depend on keyboard
  // focus. The space turns the box on, which gives the parameter 1 checked below.
  EXPECT_EQ(1, grid.GetCellType(2, 1)->OnCharDown(2, 1, &space));
  // Must be fatal, since the next lines read notices[0].
  ASSERT_EQ(1u, grid.notices.size());
  EXPECT_EQ(legacytable::kCheckBoxChanged, grid.notices[0].msg);
  EXPECT_EQ(1, grid.notices[0].param);
  EXPECT_EQ(1, grid.notices[0].row);
  // Read again from the grid, because cell still holds the copy made before the key press.
  grid.GetCell(2, 1, &cell);
  EXPECT_EQ(42, cell.GetParam());

  grid.RedrawAll();
  platform::test::PumpMessages();
  const std::string dir = "screenshots/legacytable";
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(host.GetSafeHwnd(), dir + "/report_grid.png"));
  // The grid is a child of host and goes first, while both objects are still in scope.
  grid.DestroyWindow();
  host.DestroyWindow();
  platform::test::PumpMessages();
  CWnd::DeleteTempMap();
}

}  // namespace
