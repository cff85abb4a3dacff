// The group box that carries its controls, and the radio window reporting the pick.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/testing/display.h"
#include "widgetplus/widgetplus.h"
#include "mainframe_fixture.h"
#include "dialogbundle.h"

namespace {

class GroupControlTest : public wptest::WpTest {
 protected:
  void SetUp() override {
    WpTest::SetUp();
    parent = Host(500, 300);
    // Created with a push button style on purpose: the first check of the move test expects the
    // control to have turned it into BS_GROUPBOX.
    ASSERT_TRUE(group.Create("组", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 210, 160), parent, 100));
    // Inside, straddling the right edge, outside; in this order after the group.
    for (const CRect& rc : {CRect(20, 30, 80, 50), CRect(180, 60, 260, 80), CRect(300, 30, 360, 50)}) {
      auto edit = std::make_unique<CEdit>();
      // The ids are 200, 201 and 202, since the size is read before the new edit is added.
      edit->Create(WS_CHILD | WS_VISIBLE | WS_BORDER, rc, parent, static_cast<UINT>(200 + edits.size()));
      edits.push_back(std::move(edit));
    }
  }
  // Top left corner in the parent's client coordinates, the same system the rectangles in SetUp
  // use.
  CPoint Pos(int i) {
    CRect rc;
    edits[static_cast<size_t>(i)]->GetWindowRect(&rc);
    parent->ScreenToClient(&rc);
    return rc.TopLeft();
  }

  CWnd* parent = nullptr;
  CGroupControl group;
  std::vector<std::unique_ptr<CEdit>> edits;
};

TEST_F(GroupControlTest, MovesOnlyWhatLiesInsideUnlessOverlapIsAllowed) {
  EXPECT_EQ(group.GetStyle() & 0xF, static_cast<DWORD>(BS_GROUPBOX));
  int partial = 0;
  // The straddling edit counts as in the group, and partial tells that it is not wholly inside;
  // the move below uses that difference.
  EXPECT_EQ(group.IsInGroup(edits[1].get(), partial), 1);
  EXPECT_EQ(partial, 1);

  // The group goes from (10, 10) to (30, 20), a shift of (20, 10). The inner edit follows from
  // (20, 30) to (40, 40); the straddling one stays while overlap is not allowed.
  group.SetWindowPos(nullptr, 30, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  EXPECT_EQ(Pos(0), CPoint(40, 40));
  EXPECT_EQ(Pos(1), CPoint(180, 60));
  EXPECT_EQ(Pos(2), CPoint(300, 30));

  group.SetAllowOverlap(TRUE);
  // The group now spans x 30 to 230, so the edit at 180 to 260 still straddles its edge and this
  // time moves along, to (170, 55).
  group.SetWindowPos(nullptr, 20, 15, 0, 0, SWP_NOSIZE | SWP_NOZORDER);  // back by (-10, -5)
  EXPECT_EQ(Pos(0), CPoint(30, 35));
  EXPECT_EQ(Pos(1), CPoint(170, 55));

  group.EnableWindow(FALSE);
  EXPECT_FALSE(edits[0]->IsWindowEnabled());
  EXPECT_TRUE(edits[2]->IsWindowEnabled());
  group.ShowWindow(SW_HIDE);
  EXPECT_FALSE(edits[0]->IsWindowVisible());
  EXPECT_TRUE(edits[2]->IsWindowVisible());

  // From here the group acts on itself alone: showing it again leaves the inner edit hidden.
  group.IgnoreControls(TRUE);
  group.ShowWindow(SW_SHOW);
  EXPECT_FALSE(edits[0]->IsWindowVisible());
}

TEST_F(GroupControlTest, TabOrderWalkStopsAtTheFirstOutsider) {
  // A control inside the group but after the outsider in the parent's order.
  CEdit late;
  late.Create(WS_CHILD | WS_VISIBLE, CRect(30, 100, 90, 120), parent, 299);
  // Static, so that the lambda can reach it without a capture and still convert to a plain
  // function pointer. It outlives the test and is therefore cleared before each use.
  static std::vector<HWND> seen;
  seen.clear();
  auto record = [](CWnd* w, long) {
    seen.push_back(w->GetSafeHwnd());
    return 1;
  };
  // Needed for the straddling edit to be counted; the outsider is passed over, which leaves three.
  group.SetAllowOverlap(TRUE);
  EXPECT_EQ(group.DoGroupControlAction(record, 0), 1);
  EXPECT_EQ(seen.size(), 3u);  // both edits inside and the late one

  seen.clear();
  // The walk now follows the parent's order: inside, straddling, outsider, late. It ends at the
  // outsider, so the late edit is not reached although it lies in the group.
  group.SetUseTabOrder(TRUE);
  EXPECT_EQ(group.DoGroupControlAction(record, 0), 1);
  EXPECT_EQ(seen, (std::vector<HWND>{edits[0]->GetSafeHwnd(), edits[1]->GetSafeHwnd()}));
  EXPECT_EQ(group.DoGroupControlAction(nullptr, 0), 0);
}

class CPickRadio : public CRadioWnd {
 public:
  std::vector<std::pair<int, CString>> picks;
  // Keeps every report, so the test can tell one pick from several.
  void ChangeRadio(int nIndex, CString strData) override { picks.emplace_back(nIndex, strData); }
};

using RadioWndTest = wptest::WpTest;

TEST_F(RadioWndTest, BuildsRadiosAndReportsThePick) {
  CPickRadio empty;
  // Radios must be added before Create; with none, it fails.
  EXPECT_FALSE(empty.Create(nullptr, "r", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 30), Host(), 1));

  CPickRadio radios;
  radios.AddRadio("限价", "1");
  radios.AddRadio("市价", "2");
  radios.AddRadio("对价", "3");
  EXPECT_TRUE(radios.GetSelData().IsEmpty());
  ASSERT_TRUE(radios.Create(nullptr, "r", WS_CHILD | WS_VISIBLE, CRect(10, 10, 400, 40), Host(), 2));
  Pump();
  // Creation selects the first radio without calling ChangeRadio, as the single pick counted after
  // the click shows.
  EXPECT_EQ(radios.GetSelIndex(), 0);
  EXPECT_STREQ(radios.GetSelData(), "1");
  CTPBaseButton* first = radios.GetRadio(0);
  CTPBaseButton* second = radios.GetRadio(1);
  EXPECT_EQ(first->GetDlgCtrlID(), 11032);
  // WS_GROUP on the first radio alone makes the radios one group for the dialog keys; on the
  // second it would start a new group.
  EXPECT_TRUE(first->GetStyle() & WS_GROUP);
  EXPECT_FALSE(second->GetStyle() & WS_GROUP);
  CRect a, b;
  first->GetWindowRect(&a);
  second->GetWindowRect(&b);
  // The radios stand side by side without a gap.
  EXPECT_EQ(b.left, a.right);
  EXPECT_EQ(b.top, a.top);
  EXPECT_EQ(a.Height(), 24);

  CPoint at = wqtest::ScreenPt(second, 6, 12);
  platform::test::InjectClick(platform::test::Button::Left, at.x, at.y);
  Pump();
  ASSERT_EQ(radios.picks.size(), 1u);
  EXPECT_EQ(radios.picks[0].first, 1);
  EXPECT_STREQ(radios.picks[0].second, "2");
  EXPECT_STREQ(radios.GetSelData(), "2");
  Shot(Host(), "radio_window");
  radios.DestroyWindow();
  // Destroying the window also empties the list of radios.
  EXPECT_EQ(radios.GetRadioCount(), 0);
}

}  // namespace
