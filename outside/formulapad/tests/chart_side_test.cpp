// The editor against the strategy chart library's own side of the notices: a good save
// reaches the charts' master formula tree at once (no restart), one with an error does not,
// and the chart library's formula-use announcement reaches the editor.
#include <gtest/gtest.h>

#include "editor_fixture.h"
#include "editor_window.h"
#include "stratlab/shell/formulanotify.h"
#include "stratlab/shell/sidebar.h"

namespace formulapad_test {
namespace {

class ChartSide : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    // The chart library lists its window in the current folder's chart list, as in the
    // program folder the system runs in.
    // The formula cipher finds its settings beside its library once, from where the test
    // starts.
    CString warm("x");
    CFormulaManager::SecurityTempSet(warm, 1);
    start_ = fs::current_path();
    fs::current_path(folder_);
    ASSERT_NE(stratlab::CreateFormulaNotify(), nullptr);
    sidebar::FreeSideBarData();
    sidebar::LoadMasterFormulaTrees();
    ASSERT_TRUE(editor_.CreateEditor(SW_SHOW));
  }
  void TearDown() override {
    editor_.DestroyWindow();
    stratlab::DestroyFormulaNotify();
    sidebar::FreeSideBarData();
    fs::current_path(start_);
    ProgramFolderTest::TearDown();
  }
  static _FORMULATREE_NODE_INFO* InMaster(const char* name) {
    CPtrArray* master = sidebar::MasterFormulaTree(KIND_INDICATOR);
    if (master == nullptr || master->GetSize() == 0) return nullptr;
    return CFormulaManager::FindFormulaNodeByName(static_cast<_FORMULATREE_NODE_INFO*>(master->GetAt(0)), name);
  }

  formulapad::CFormulaEditorWnd editor_;
  fs::path start_;
};

TEST_F(ChartSide, AGoodSaveJoinsTheChartsMasterTreeAtOnce) {
  ASSERT_TRUE(editor_.NewFormula(KIND_INDICATOR));
  editor_.TextEdit().SetWindowText("Plot1(Close");
  ASSERT_TRUE(editor_.SaveFormulaAs("LiveAvg"));
  EXPECT_EQ(InMaster("LiveAvg"), nullptr);  // saved with an error: not for the charts

  editor_.TextEdit().SetWindowText("Plot1(MA(Close, 5), \"Avg\");");
  ASSERT_TRUE(editor_.SaveFormula());
  _FORMULATREE_NODE_INFO* node = InMaster("LiveAvg");
  ASSERT_NE(node, nullptr);
  ASSERT_NE(node->item, nullptr);
  EXPECT_EQ(node->item->verified, 1);
  EXPECT_STREQ(node->item->path, editor_.Document().Path());
}

TEST_F(ChartSide, TheChartLibrarysFormulaUseReachesTheEditor) {
  const CString path = editor_.Document().PathForName("OnChart");
  sidebar::AnnounceFormulaUse(KIND_INDICATOR, "OnChart", path, 1);
  EXPECT_TRUE(editor_.IsInUse(path));
  sidebar::AnnounceFormulaUse(KIND_INDICATOR, "OnChart", path, 0);
  EXPECT_FALSE(editor_.IsInUse(path));
}

}  // namespace
}  // namespace formulapad_test
