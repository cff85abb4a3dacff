/*
 * Checks a composite button built from a main part and an arrow part: its layout, how enabling
 * reaches the parts, and the command id its owner sees. The fixture creates it with id 77 inside a
 * window that records routed commands. A click message sent to the composite can thus be followed
 * up to that owner.
 */
#include <vector>

#include "mainframe_fixture.h"
#include "widgetplus/buttons.h"

namespace {

// Owner that records the commands routed to it.
class COwnerWnd : public CWnd {
 public:
  std::vector<std::pair<UINT, int>> routed;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override {
    // Only codes 0 and -1 are recorded. The call still goes on to the base class, so recording
    // does not change the routing.
    if (nCode == 0 || nCode == -1) routed.emplace_back(nID, nCode);
    return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
  }
};

class TextDropDownTest : public wptest::WpTest {
 protected:
  void SetUp() override {
    WpTest::SetUp();
    ASSERT_TRUE(owner.Create(nullptr, "owner", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 200), Host(), 10));
    ASSERT_EQ(btn.Create(WS_CHILD | WS_VISIBLE, "Buy", CRect(20, 30, 100, 52), CRect(0, 0, 16, 5), &owner, 77),
              1);
  }
  void TearDown() override {
    btn.DestroyWindow();
    owner.DestroyWindow();
    WpTest::TearDown();
  }
  COwnerWnd owner;
  CTextDropDownBtn btn;
};

TEST_F(TextDropDownTest, LaysOutBothButtonsAndStartsDisabled) {
  CRect rc, rcMain, rcArrow;
  btn.GetWindowRect(&rc);
  btn.MainButton().GetWindowRect(&rcMain);
  btn.ArrowButton().GetWindowRect(&rcArrow);
  // The rectangle given covers the main part alone: 100 - 20 = 80, plus 16 for the arrow makes 96.
  // The height is 52 - 30 = 22, and the arrow is stretched to it from the 5 it was given.
  EXPECT_EQ(rc.Width(), 96);
  EXPECT_EQ(rc.Height(), 22);
  EXPECT_EQ(rcMain.left, rc.left);
  EXPECT_EQ(rcMain.Width(), 80);
  EXPECT_EQ(rcArrow.right, rc.right);
  EXPECT_EQ(rcArrow.Width(), 16);
  EXPECT_EQ(rcArrow.Height(), 22);

  EXPECT_FALSE(btn.IsWindowEnabled());
  EXPECT_FALSE(btn.MainButton().IsWindowEnabled());
  EXPECT_FALSE(btn.ArrowButton().IsWindowEnabled());

  EXPECT_EQ(btn.EnableWindow(1), 1);
  EXPECT_TRUE(btn.IsWindowEnabled());
  EXPECT_TRUE(btn.ArrowButton().IsWindowEnabled());
  // Enabling again while the main button is enabled leaves the rest alone.
  btn.ArrowButton().EnableWindow(FALSE);
  btn.EnableWindow(1);
  EXPECT_FALSE(btn.ArrowButton().IsWindowEnabled());
  btn.EnableWindow(0);
  EXPECT_FALSE(btn.IsWindowEnabled());
  EXPECT_FALSE(btn.MainButton().IsWindowEnabled());
}

TEST_F(TextDropDownTest, MainClickGoesToTheOwnerUnderTheCompositeId) {
  btn.SendMessage(WM_COMMAND, MAKEWPARAM(CTextDropDownBtn::IDC_MAIN_BTN, BN_CLICKED),
                  (LPARAM)btn.MainButton().GetSafeHwnd());
  ASSERT_EQ(owner.routed.size(), 1u);
  EXPECT_EQ(owner.routed[0].first, 77u);
  owner.routed.clear();
  // An id that is not the main part's must not reach the owner as a command.
  btn.SendMessage(WM_COMMAND, MAKEWPARAM(555, BN_CLICKED), 0);
  EXPECT_TRUE(owner.routed.empty());
}

}  // namespace
