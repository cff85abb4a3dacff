// The screen mode page: the block into the controls and back, the in-memory flag that
// keeps the controls, and the two fixed previews.
#include "bars/settings/pages/pages_fixture.h"
#include "bars/settings/pages/screen_mode_page.h"

namespace screen_mode_page_test {

class ScreenModePageTest : public pagetest::PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    if (HasFatalFailure()) return;
    CopyDeliveredPictures();
    ASSERT_TRUE(page_.Create(PageRect(), host_.get(), 457));
  }
  int Checked(UINT id) { return page_.IsDlgButtonChecked(id) == BST_CHECKED ? 1 : 0; }
  CSetupScreenMode page_;
};

TEST_F(ScreenModePageTest, BlockIntoTheControlsAndBack) {
  struct Case {
    int block[4];
    int sdi, mdi, newCouple, virtualCouple;
    int stored[4];
    const char* rule;
  } const cases[] = {
      {{0, 1, 0, 0}, 1, 0, 1, 0, {0, 1, 0, 0}, "SDI with linking of new windows"},
      {{1, 0, 1, 0}, 0, 1, 0, 1, {1, 0, 1, 0}, "MDI with linking between virtual screens"},
      {{2, 1, 1, 0}, 0, 1, 1, 1, {1, 1, 1, 0}, "any mode but 0 shows MDI and stores 1"},
      // The flag leaves the controls of the row before; storing clears it.
      {{0, 0, 0, 1}, 0, 1, 1, 1, {1, 1, 1, 0}, "a fourth value of 1 keeps the controls"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    page_.ApplyRecord(c.block);
    EXPECT_EQ(Checked(kScreenModeSdiRadio), c.sdi);
    EXPECT_EQ(Checked(kScreenModeMdiRadio), c.mdi);
    EXPECT_EQ(Checked(kScreenModeNewCoupleCheck), c.newCouple);
    EXPECT_EQ(Checked(kScreenModeVirtualCoupleCheck), c.virtualCouple);
    int stored[4] = {7, 7, 7, 7};
    page_.StoreSettings(stored);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(stored[i], c.stored[i]) << i;
  }
}

TEST_F(ScreenModePageTest, PreviewsShowTheTwoLayoutsInTheirPlaces) {
  EXPECT_EQ(page_.SdiPreview().GetStyle(), 10);
  EXPECT_EQ(page_.MdiPreview().GetStyle(), 11);
  EXPECT_TRUE(page_.SdiPreview().HasPicture());
  EXPECT_TRUE(page_.MdiPreview().HasPicture());
  // Each preview covers its placeholder, the SDI one above the MDI radio button.
  CRect rcSdi, rcMdi, rcRadio;
  page_.SdiPreview().GetWindowRect(rcSdi);
  page_.MdiPreview().GetWindowRect(rcMdi);
  page_.GetDlgItem(kScreenModeMdiRadio)->GetWindowRect(rcRadio);
  EXPECT_LT(rcSdi.bottom, rcRadio.top);
  EXPECT_GT(rcMdi.top, rcRadio.bottom);
  EXPECT_GT(rcSdi.Width(), 400);
  // Choosing the other layout does not change the pictures.
  page_.CheckDlgButton(kScreenModeSdiRadio, BST_UNCHECKED);
  page_.CheckDlgButton(kScreenModeMdiRadio, BST_CHECKED);
  EXPECT_EQ(page_.SdiPreview().GetStyle(), 10);
  int block[4] = {0, 1, 1, 0};
  page_.ApplyRecord(block);
  Shot(host_->GetSafeHwnd(), "screen_mode_page");
}

}  // namespace screen_mode_page_test
