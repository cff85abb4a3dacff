// The docking panes' layout read from a property exchange: each pane goes where the layout
// puts it, and a layout that names a pane twice still leaves it in exactly one group.
#include <map>

#include "platform/objbase.h"
#include "protest.h"
#include "toolkitpro/xtpdockingpane.h"
#include "toolkitpro/xtppropexchange.h"

namespace dockingpane_test {

// Loads a docking layout from an XML string into a frame with three panes and checks where each
// pane ends up. SetUp docks panes 1, 2 and 3 on the left, Load runs the manager's property
// exchange over the given sections, and GroupsHolding then counts in how many groups each pane
// sits. A pane placed twice would show a count of 2, and a lost one would be missing from the map.
class PaneFrame : public CFrameWnd {
 public:
  CXTPDockingPaneManager panes;
};

class DockingPaneTest : public protest::ProTest {
 protected:
  void SetUp() override {
    protest::ProTest::SetUp();
    // Static, so COM is initialised once for the process and later tests check the same result.
    static const HRESULT com = ::CoInitialize(nullptr);
    ASSERT_TRUE(SUCCEEDED(com));
    frame_ = new PaneFrame;  // deletes itself with its window
    ASSERT_TRUE(frame_->Create(nullptr, "panes", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600)));
    ASSERT_TRUE(frame_->panes.InstallDockingPanes(frame_));
    for (UINT id : {1u, 2u, 3u}) frame_->panes.CreatePane(id, CRect(0, 0, 200, 150), xtpPaneDockLeft);
  }
  void TearDown() override {
    // The frame deletes itself here, so frame_ must not be used afterwards.
    frame_->DestroyWindow();
    protest::ProTest::TearDown();
  }
  // How many groups of the sides and floating windows hold each pane.
  std::map<UINT, int> GroupsHolding() const {
    std::map<UINT, int> count;
    auto add = [&count](CXTPDockingPaneSide* side) {
      for (const auto& group : side->Groups())
        for (CXTPDockingPane* pane : group->panes) ++count[pane->GetID()];
    };
    // Directions 0 to 3 are the four sides; the floating windows are counted separately below.
    for (int d = 0; d < 4; ++d) add(frame_->panes.GetSide(static_cast<XTPDockingPaneDirection>(d)));
    for (int i = 0; i < frame_->panes.GetFloatingCount(); ++i) add(frame_->panes.GetFloating(i));
    return count;
  }
  void Load(const char* panes) {
    CXTPPropExchangeXMLNode store(TRUE, nullptr, "Config");
    // A failed ASSERT leaves Load but not the test that called it.
    ASSERT_TRUE(store.LoadFromString((std::string("<Config>") + panes + "</Config>").c_str()));
    frame_->panes.DoPropExchange(&store);
  }
  PaneFrame* frame_ = nullptr;
};

TEST_F(DockingPaneTest, APaneTheLayoutNamesTwiceKeepsItsFirstPlaceInOneGroup) {
  // Pane 2 is named three times, with sides 1, 3 and 0. Side 1 comes first and has to win, which
  // puts the pane on the right.
  Load("<Key Name=\"Panes\" Value=\"4\"/>"
       "<Section Name=\"Pane0\"><Key Name=\"ID\" Value=\"2\"/><Key Name=\"Side\" Value=\"1\"/></Section>"
       "<Section Name=\"Pane1\"><Key Name=\"ID\" Value=\"2\"/><Key Name=\"Side\" Value=\"3\"/><Key Name=\"Group\" Value=\"1\"/></Section>"
       "<Section Name=\"Pane2\"><Key Name=\"ID\" Value=\"3\"/><Key Name=\"Side\" Value=\"3\"/></Section>"
       "<Section Name=\"Pane3\"><Key Name=\"ID\" Value=\"2\"/><Key Name=\"Side\" Value=\"0\"/></Section>");
  // Pane 1 is not in the layout and still has to be counted once.
  EXPECT_EQ(GroupsHolding(), (std::map<UINT, int>{{1, 1}, {2, 1}, {3, 1}}));
  EXPECT_EQ(frame_->panes.FindPane(2)->GetDirection(), xtpPaneDockRight) << "the first place named";
  EXPECT_EQ(frame_->panes.FindPane(3)->GetDirection(), xtpPaneDockBottom);
  EXPECT_EQ(frame_->panes.FindPane(1)->GetDirection(), xtpPaneDockLeft) << "a pane the layout leaves out stays";
  // The second entry for pane 2 must not have brought it together with pane 3 at the bottom.
  EXPECT_EQ(frame_->panes.FindPane(2)->GetGroupPanes(), std::vector<CXTPDockingPane*>{frame_->panes.FindPane(2)});
}

}  // namespace dockingpane_test
