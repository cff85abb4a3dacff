// The colour tool bar: places for hosted controls, skin changes passed on to them, its
// background and the command state asked of its parent.
#include <gtest/gtest.h>

#include <vector>

#include "basekit/kitdata.h"
#include "platform/testing/capture.h"
#include "widgetplus/widgetplus.h"
#include "mainframe_fixture.h"

namespace {

// The ids become buttons in this order, so kCombo, which gets the control, has a real button after
// it to measure against.
constexpr UINT kFind = 41001, kCombo = 41002, kPrint = 41003;

// A hosted control that records the skin changes it is told about.
class SkinProbe : public CWnd {
 public:
  // One entry for each message, in arrival order, so a test can check both the area sent and how
  // many times it came.
  std::vector<WPARAM> areas;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIV_SKIN_CHANGED) areas.push_back(wParam);
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// The parent: disables the print command.
class BarParent : public CWnd {
 public:
  // Counts requests for kPrint; those for kFind leave it alone.
  int asked = 0;

 protected:
  afx_msg void OnUpdatePrint(CCmdUI* pCmdUI) {
    ++asked;
    pCmdUI->Enable(FALSE);
  }
  afx_msg void OnUpdateFind(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(BarParent, CWnd)
  ON_UPDATE_COMMAND_UI(kPrint, &BarParent::OnUpdatePrint)
  ON_UPDATE_COMMAND_UI(kFind, &BarParent::OnUpdateFind)
END_MESSAGE_MAP()

class ColorToolBarTest : public wptest::WpTest {
 protected:
  void SetUp() override {
    WpTest::SetUp();
    // The popup's white background differs from the colour the paint test expects, and
    // WS_CLIPCHILDREN keeps the parent from painting over the bar.
    parent_.CreateEx(0, AfxRegisterWndClass(0, nullptr, (HBRUSH)::GetStockObject(WHITE_BRUSH)), "bar parent",
                     WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 30, 30, 400, 80, nullptr, nullptr);
    ASSERT_TRUE(bar_.CreateEx(&parent_, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP));
    const UINT ids[] = {kFind, kCombo, kPrint};
    ASSERT_TRUE(bar_.SetButtons(ids, 3));
    // The bar gets a fixed 400 x 30 place, so the pixel test samples a known rectangle.
    bar_.MoveWindow(0, 0, 400, 30);
  }
  void TearDown() override {
    // Destroying the parent also destroys the bar, its child window. The check covers a setup that
    // failed before the window existed.
    if (::IsWindow(parent_.GetSafeHwnd())) parent_.DestroyWindow();
    WpTest::TearDown();
  }

  BarParent parent_;
  CColorToolBar bar_;
};

TEST_F(ColorToolBarTest, InsertControlMakesRoomForAHostedControl) {
  const CRect place = bar_.InsertControl(120, 20, kCombo);
  EXPECT_EQ(place.Width(), 120);
  EXPECT_EQ(place.top, 2);
  EXPECT_EQ(place.bottom, 22);
  const int index = bar_.CommandToIndex(kCombo);
  UINT id = 0, style = 0;
  int width = 0;
  bar_.GetButtonInfo(index, id, style, width);
  EXPECT_EQ(id, kCombo);
  EXPECT_TRUE(style & TBBS_SEPARATOR);
  // The separator is one pixel wider than the control: 120 + 1 = 121. The returned place starts at
  // the item's left edge and stays 120 wide.
  EXPECT_EQ(width, 121);
  CRect item;
  bar_.GetItemRect(index, &item);
  EXPECT_EQ(place.left, item.left);
  // The next button starts after the separator.
  CRect next;
  bar_.GetItemRect(index + 1, &next);
  EXPECT_GE(next.left, place.right);

  EXPECT_TRUE(bar_.InsertControl(50, 20, 49999).IsRectEmpty());  // no such command
}

TEST_F(ColorToolBarTest, SkinChangesReachEveryHostedControl) {
  SkinProbe child, grandchild;
  const CRect place = bar_.InsertControl(120, 20, kCombo);
  ASSERT_TRUE(child.Create(AfxRegisterWndClass(0), "probe", WS_CHILD | WS_VISIBLE, place, &bar_, 5));
  // The inner window hangs below the probe, not below the bar, and is hidden, so it shows that the
  // message reaches deeper levels and invisible windows.
  ASSERT_TRUE(grandchild.Create(AfxRegisterWndClass(0), "inner", WS_CHILD, CRect(0, 0, 5, 5), &child, 6));

  bar_.OnSubControlChangeColor(2);
  EXPECT_EQ(bar_.GetDesignArea(), 2);
  // The braces make a vector with the single element 2, so a second delivery would fail the
  // comparison too.
  EXPECT_EQ(child.areas, std::vector<WPARAM>{2});
  EXPECT_EQ(grandchild.areas, std::vector<WPARAM>{2});

  // From the main frame: wParam 0 keeps the area, another value sets it; not passed on.
  const struct {
    // The rows depend on their order: the area is 2 from the call above, the first 0 keeps it, 3
    // replaces it and the last 0 keeps 3.
    WPARAM wParam;
    int area;
  } table[] = {{0, 2}, {3, 3}, {0, 3}};
  for (const auto& row : table) {
    EXPECT_EQ(bar_.SendMessage(WM_TIV_SKIN_CHANGED, row.wParam, 0), 1);
    EXPECT_EQ(bar_.GetDesignArea(), row.area) << row.wParam;
  }
  // Still the one entry from OnSubControlChangeColor, although the bar itself received three
  // messages since.
  EXPECT_EQ(child.areas.size(), 1u);
}

TEST_F(ColorToolBarTest, PaintsTheControlBackgroundWhateverTheArea) {
  TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
  const COLORREF saved = data.clrScreenBack;
  data.clrScreenBack = RGB(210, 220, 200);
  // The areas include a negative one; the expected colour is the same for all three.
  for (int area : {0, 2, -1}) {
    bar_.SetDesignArea(area);
    bar_.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    Pump();
    CRect rc;
    // ReadPixel takes screen coordinates, hence the window rectangle and not the client one.
    bar_.GetWindowRect(&rc);
    EXPECT_EQ(platform::test::ReadPixel(rc.right - 5, rc.top + rc.Height() / 2), RGB(210, 220, 200)) << area;
    EXPECT_EQ(platform::test::ReadPixel(rc.left + 3, rc.top + 3), RGB(210, 220, 200)) << area;  // no buttons drawn
  }
  CComboBox combo;
  CRect place = bar_.InsertControl(120, 20, kCombo);
  // A drop-down combo box's creation height includes its list, so the 20 pixels of the place are
  // extended by 120.
  place.bottom += 120;
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, place, &bar_, 5));
  combo.SetFont(&data.fontNormal);
  combo.AddString("沪铜2702");
  combo.SetCurSel(0);
  Shot(&parent_, "colortoolbar");
  data.clrScreenBack = saved;
}

TEST_F(ColorToolBarTest, IdleUpdateAsksTheParentWhileVisible) {
  EXPECT_EQ(bar_.SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0), 0);
  EXPECT_EQ(parent_.asked, 1);
  EXPECT_FALSE(bar_.GetToolBarCtrl().IsButtonEnabled(kPrint));
  EXPECT_TRUE(bar_.GetToolBarCtrl().IsButtonEnabled(kFind));

  // Enabled again by hand: if the hidden bar still asked, the parent would disable the button and
  // raise its count to 2.
  bar_.GetToolBarCtrl().EnableButton(kPrint, TRUE);
  bar_.ShowWindow(SW_HIDE);
  bar_.SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
  EXPECT_EQ(parent_.asked, 1);
  EXPECT_TRUE(bar_.GetToolBarCtrl().IsButtonEnabled(kPrint));
}

}  // namespace
