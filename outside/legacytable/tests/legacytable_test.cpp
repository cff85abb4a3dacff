// The older grid library's common grid with a drop-down cell and a password cell.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "legacytable.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "widgetlegacy/dialogs.h"

namespace {

// The static local runs its initialiser on the first call only, so a second test in this process
// does not start the framework again. An application object that already exists is kept, as
// creating another would conflict with it.
CWinApp* EnsureApp() {
  static CWinApp* app = [] {
    CWinApp* a = AfxGetApp();
    if (!a) a = new CWinApp("legacytable_tests");  // lives as long as the process
    AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
    return a;
  }();
  return app;
}

class LegacyGrid : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApp();
    platform::test::ConfigureDisplay(platform::test::DisplayLayout{});
    ASSERT_TRUE(host_.CreateEx(0, AfxRegisterWndClass(0), "accounts", WS_POPUP | WS_VISIBLE, 20, 20, 360, 140,
                               nullptr, nullptr));
    // A failed ASSERT here skips the test body, while TearDown still runs.
    ASSERT_TRUE(grid_.Create(&host_, CRect(0, 0, 360, 140), 4001));
    platform::test::PumpMessages();
  }
  void TearDown() override {
    // Windows go from the inside out: editor, grid, then host. The pump handles messages left by
    // their destruction before the temporary window map is emptied.
    editor_.DestroyWindow();
    grid_.DestroyWindow();
    host_.DestroyWindow();
    platform::test::PumpMessages();
    CWnd::DeleteTempMap();
  }
  CWnd host_;
  legacytable::CTablekitCtrl grid_;
  legacytable::CUGPassWordEdit editor_;
};

TEST_F(LegacyGrid, DropDownCellAndPasswordCellShownAsStars) {
  grid_.SetNumberCols(3);
  grid_.InitialGrid(3, -10);
  EXPECT_EQ(grid_.GetNumberRows(), 3);
  // The three shares add up to 10000, the whole width.
  LONG widths[] = {3000, 3500, 3500};  // hundredths of a per cent of the width
  grid_.ResizeColumn(3, widths, 0, 0);
  grid_.SetSelectionColor(RGB(200, 220, 255));
  const char* heads[] = {"账户", "接口", "密码"};
  // Row -1 is the heading row above data row 0.
  for (int c = 0; c < 3; ++c) grid_.QuickSetText(c, -1, heads[c]);

  // The drop-down list of the interface column, from a "\n"-separated text.
  CStringList items;
  // The text ends in a separator, which must not produce an empty fourth item.
  grid_.AddGridCtrlComboBox(&items, "CTP\nKingstar\nAX\n");
  EXPECT_EQ(items.GetCount(), 3);
  grid_.QuickSetText(0, 0, "8001");
  grid_.QuickSetCellType(1, 0, legacytable::kDropListCellType);
  // The label carries the choices and the cell's text the chosen one, so both are set.
  grid_.QuickSetLabelText(1, 0, "CTP\nKingstar\nAX\n");
  grid_.QuickSetText(1, 0, "Kingstar");

  // The password column: the cell holds the mask, the editor the typed text.
  legacytable::SetKDefenseLauncherForGrid(nullptr);
  widgetlegacy::CKDefenseLancher launcher;
  launcher.Init(false);  // finds no protection library
  legacytable::SetKDefenseLauncherForGrid(&launcher);
  EXPECT_EQ(legacytable::GetKDefenseLauncherForGrid(), &launcher);
  ASSERT_TRUE(editor_.CreateForGrid(&grid_, 4002));
  editor_.SetCellPassword(2, 0, "s3cret");
  // Six typed characters give six stars; the text itself is read back through the editor below.
  EXPECT_STREQ(grid_.QuickGetText(2, 0), "******");
  CString secret;
  ASSERT_TRUE(editor_.GetCellPassword(2, 0, secret));
  EXPECT_STREQ(secret, "s3cret");

  int marker = 7;
  CUGCell cell;
  // The cell is read, changed and written back, so that its text "8001" stays while the parameter
  // is added.
  grid_.GetCell(0, 0, &cell);
  cell.SetParam(reinterpret_cast<LONG_PTR>(&marker));
  grid_.SetCell(0, 0, &cell);
  EXPECT_EQ(grid_.GetParamPoint(0, 0), reinterpret_cast<LONG_PTR>(&marker));

  grid_.RedrawAll();
  platform::test::PumpMessages();
  const std::string dir = "screenshots/legacytable";
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(host_.GetSafeHwnd(), dir + "/account_grid.png"));
  // launcher is a local and the library holds just its address, so the address is cleared while
  // the object still exists.
  legacytable::SetKDefenseLauncherForGrid(nullptr);
}

}  // namespace
