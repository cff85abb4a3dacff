// The main-toolbar settings page: showing, storing and resetting the layout block, and
// moving rows with "向上" and "向下".
#include <string>
#include <vector>

#include "bars/settings/pages/main_toolbar_page.h"
#include "list_pages_fixture.h"

namespace main_toolbar_page_test {

class MainToolbarPageTest : public listpages::ListPagesTest {
 protected:
  void SetUp() override {
    ListPagesTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(page_.Create(CRect(0, 0, 480, 420), host_.get(), 457));
    Pump();
  }
  void TearDown() override {
    if (page_.GetSafeHwnd()) page_.DestroyWindow();
    ListPagesTest::TearDown();
  }
  // The names of the rows in order, a "-" in front of a hidden one.
  std::vector<std::string> Rows() {
    std::vector<std::string> out;
    CSetupMainTBGrid& grid = page_.Grid();
    for (LONG r = 0; r < grid.GetNumberRows(); ++r)
      out.push_back(std::string(grid.GetRowShown(r) ? "" : "-") + grid.QuickGetText(1, r));
    return out;
  }
  static std::vector<int> Block(int rows, std::vector<int> order, std::vector<int> shown) {
    std::vector<int> b(16, 0);
    b[0] = 3;
    b[1] = rows == 2;
    b[2] = 6;
    for (size_t k = 0; k < 6; ++k) b[3 + k] = order[k], b[9 + k] = shown[k];
    b[15] = 77;
    return b;
  }

  CSetupMainTB page_;
};

TEST_F(MainToolbarPageTest, GridFillsThePlaceholderWithHeadingsFromTheResources) {
  CSetupMainTBGrid& grid = page_.Grid();
  ASSERT_NE(grid.GetSafeHwnd(), nullptr);
  EXPECT_EQ(grid.GetNumberCols(), 3);
  EXPECT_STREQ(grid.QuickGetText(1, -1), "名称");
  EXPECT_STREQ(grid.QuickGetText(2, -1), "内容");
  CRect rc;
  grid.GetWindowRect(&rc);
  EXPECT_EQ(grid.m_nRowHeight, (rc.Height() - 2) / 7);
}

TEST_F(MainToolbarPageTest, ResetShowsSettingsFirstAllShownInOneRow) {
  page_.CheckDlgButton(kSetupMainTBDoubleLine, BST_CHECKED);
  page_.ResetToDefault();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"设置", "账户密码管理", "界面锁定", "界面主题", "界面截图", "界面打印"}));
  EXPECT_EQ(page_.IsDlgButtonChecked(kSetupMainTBDoubleLine), (UINT)BST_UNCHECKED);
  EXPECT_STREQ(page_.Grid().QuickGetText(2, 0), "执行综合环境设置界面");
  Shot(page_.GetSafeHwnd(), "setup_main_toolbar_page");
}

TEST_F(MainToolbarPageTest, ABlockShowsAndStoresBackUnchanged) {
  const std::vector<int> block = Block(2, {0, 1, 2, 3, 4, 5}, {1, 1, 1, 1, 1, 0});
  page_.ApplyRecord(block.data());
  EXPECT_EQ(Rows(), (std::vector<std::string>{"账户密码管理", "界面锁定", "界面主题", "界面截图", "界面打印", "-设置"}));
  EXPECT_EQ(page_.IsDlgButtonChecked(kSetupMainTBDoubleLine), (UINT)BST_CHECKED);
  std::vector<int> stored(16, -1);
  stored[15] = 77;
  page_.StoreSettings(stored.data());
  std::vector<int> expect = block;
  expect[0] = 0;  // the version is always written as 0
  EXPECT_EQ(stored, expect);

  // Whatever the block held, the store writes version 0 and count 6; a count beyond the
  // six positions shows six rows.
  std::vector<int> odd = Block(1, {5, 4, 3, 2, 1, 0}, {0, 1, 0, 1, 0, 1});
  odd[0] = 9;
  odd[2] = 40;
  page_.ApplyRecord(odd.data());
  EXPECT_EQ(page_.Grid().GetNumberRows(), 6);
  page_.StoreSettings(odd.data());
  EXPECT_EQ(odd[0], 0);
  EXPECT_EQ(odd[2], 6);
  EXPECT_EQ(std::vector<int>(odd.begin() + 3, odd.begin() + 15),
            (std::vector<int>{5, 4, 3, 2, 1, 0, 0, 1, 0, 1, 0, 1}));
}

TEST_F(MainToolbarPageTest, MovesWrapAroundAndKeepTheOtherRowsInOrder) {
  page_.ApplyRecord(Block(1, {0, 1, 2, 3, 4, 5}, {0, 1, 1, 1, 1, 1}).data());
  CSetupMainTBGrid& grid = page_.Grid();
  struct Step {
    const char* name;
    LONG current;
    bool up;
    std::vector<std::string> rows;
    LONG after;
  } const steps[] = {
      {"up from the first row goes to the bottom", 0, true,
       {"界面锁定", "界面主题", "界面截图", "界面打印", "设置", "-账户密码管理"}, 5},
      {"down from the last row goes to the top", 5, false,
       {"-账户密码管理", "界面锁定", "界面主题", "界面截图", "界面打印", "设置"}, 0},
      {"up from the middle", 3, true,
       {"-账户密码管理", "界面锁定", "界面截图", "界面主题", "界面打印", "设置"}, 2},
      {"down from the middle", 2, false,
       {"-账户密码管理", "界面锁定", "界面主题", "界面截图", "界面打印", "设置"}, 3},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    grid.GotoCell(0, s.current);
    page_.SendMessage(WM_COMMAND, MAKEWPARAM(s.up ? kSetupMainTBMoveUp : kSetupMainTBMoveDown, BN_CLICKED),
                      (LPARAM)page_.GetDlgItem(s.up ? kSetupMainTBMoveUp : kSetupMainTBMoveDown)->GetSafeHwnd());
    EXPECT_EQ(Rows(), s.rows);
    EXPECT_EQ(grid.GetCurrentRow(), s.after);
  }
  // The moved rows keep their ids: the store gives the order shown.
  std::vector<int> stored(16, 0);
  page_.StoreSettings(stored.data());
  EXPECT_EQ(std::vector<int>(stored.begin() + 3, stored.begin() + 15),
            (std::vector<int>{0, 1, 2, 3, 4, 5, 0, 1, 1, 1, 1, 1}));
}

}  // namespace main_toolbar_page_test
