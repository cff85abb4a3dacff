// The frame's operations on its canvases' formulas: the check after a load (forbidden
// kinds, missing bodies, changed, deleted and unreadable files), the trade execution a loaded
// strategy keeps, the removal list of command 33002 and the strategy list for the host.
#include <gtest/gtest.h>

#include "formula_notices_fixture.h"
#include "stratlab/objects/removeformuladlg.h"
#include "stratengine/signals.h"

namespace charttests {
namespace {

// A host that keeps a password for some accounts.
class PasswordHost : public Host {
 public:
  // Accounts not listed here get an empty password. This list replaces the base host's
  // savedPasswords map, which is not consulted.
  std::vector<std::string> withPassword;
  void TivGetAccountPassword(const char* pszAccount, CString& strPassword) override {
    // Cleared first, so an account without a match never keeps text the caller's string already
    // held.
    strPassword.Empty();
    for (const std::string& a : withPassword)
      if (a == pszAccount) strPassword = "secret";
  }
};

// A frame whose removal dialog is answered by the test.
class RemovalFrame : public TestFrame {
 public:
  // Grows over the runs and is not cleared by the dialog override, so a test that opens the dialog
  // again clears it before comparing.
  std::vector<std::string> shown;
  std::vector<int> tick;  // rows to tick before OK
  INT_PTR answer = IDOK;
  int runs = 0;

 protected:
  // Plays the user without a modal loop: creates the dialog as a child of the frame, notes its
  // rows, ticks the chosen ones and returns the set answer. The dialog object stays the caller's.
  INT_PTR RunRemoveFormulaDialog(CRemoveFormulaDlg& dialog) override {
    ++runs;
    if (!dialog.Create(CRemoveFormulaDlg::IDD, this)) {
      ADD_FAILURE() << "the dialog did not come up";
      return IDCANCEL;
    }
    CFormulaObjectGrid& grid = dialog.GetGrid();
    // Column 2 gives the formula's name. Rows are read before OK, while the grid window still
    // exists.
    for (LONG row = 0; row < grid.GetNumberRows(); ++row) shown.emplace_back(grid.QuickGetText(2, row));
    for (int row : tick) grid.SetCheck(row, 1);
    // OK goes through the dialog's own command handling, before its window is destroyed. On cancel
    // nothing is sent and only the return value tells the frame.
    if (answer == IDOK) dialog.SendMessage(WM_COMMAND, IDOK, 0);
    dialog.DestroyWindow();
    return answer;
  }
};

class ChartFormulas : public FormulaChartTest {
 protected:
  void TearDown() override {
    // Reset before the base teardown runs, so that one no longer sees the usage a test left, such
    // as the 3 of the last row below.
    legacykit::TIV_AFX_DATA::GetData().nLibraryUsage = 0;
    FormulaChartTest::TearDown();
  }
  // Puts a strategy on the canvas with the given trade execution and one account entry per number.
  // With no accounts the list is empty, not null.
  static TestStrategy* Strategy(CCanvas* canvas, int nMode, std::vector<const char*> accounts) {
    auto* strategy = new TestStrategy("Cross", "C:\\F\\Cross.qst");
    SYSTRADE_INFO info;
    info.Name = "Cross";
    info.Setup.Excute = nMode;
    info.Setup.AccountList = new CPtrArray;
    for (const char* number : accounts) {
      auto* account = new M_ACCOUNT_INFO;
      account->Number = number;
      info.Setup.AccountList->Add(account);
    }
    // The settings go in before the canvas gets the strategy, so it is never on the canvas without
    // them.
    strategy->SetSysTradeInfo(info);
    canvas->AddFormulaObject(strategy);
    return strategy;
  }
};

// Seven formulas go in and three stay. State 1 is reported as changed, 2 as deleted and 3 as
// unreadable.
TEST_F(ChartFormulas, TheCheckAfterALoadRemovesWhatTheHostForbidsAndWhatTheFilesNoLongerHold) {
  host_.limitAbility = 0x8;  // no strategies
  TestFrame* frame = FrameWithCanvases(2);
  ASSERT_NE(frame, nullptr);
  CCanvas* a = frame->Canvas(0);
  CCanvas* b = frame->Canvas(1);
  Strategy(a, 0, {});
  Apply(a, FORMULA_OBJECT_INDICATOR, "MA", "C:\\F\\MA.qin");
  Apply(b, FORMULA_OBJECT_INDICATOR, "MA", "C:\\F\\MA.qin")->state = 2;  // only the first of a path is asked
  Apply(a, FORMULA_OBJECT_INDICATOR, "Gone", "C:\\F\\Gone.qin")->state = 2;
  Apply(b, FORMULA_OBJECT_SHOWME, "Bad", "C:\\F\\Bad.qsm")->state = 3;
  // A formula without a body is removed with no message, like the forbidden strategy, hence three
  // texts for four removals and one change.
  Apply(b, FORMULA_OBJECT_PAINTBAR, "Empty", "C:\\F\\Empty.qpb")->body = false;
  int reapplied = 0;
  TestFormula* changed = Apply(b, FORMULA_OBJECT_PAINTBAR, "Fresh", "C:\\F\\Fresh.qpb");
  changed->state = 1;
  changed->reapplied = &reapplied;
  // Yes to the question about the changed file, which makes the check apply "Fresh" again exactly
  // once.
  main_.answer = IDYES;

  frame->CheckLoadedChart();
  EXPECT_EQ(Paths(a), std::vector<std::string>{"C:\\F\\MA.qin"});
  EXPECT_EQ(Paths(b), (std::vector<std::string>{"C:\\F\\MA.qin", "C:\\F\\Fresh.qpb"}));
  EXPECT_EQ(a->GetSystemObject(), nullptr) << "strategies are forbidden";
  EXPECT_EQ(reapplied, 1);
  ASSERT_EQ(main_.texts.size(), 3u);
  EXPECT_EQ(main_.texts[0], "指标 \"Gone\"已删除.\n在使用该项的所有图表窗口里删除相关图表.\\.");
  EXPECT_EQ(main_.texts[1], "搜索 \"Bad\"信息无法读取.\n在使用该项的所有图表窗口里删除相关图表.");
  EXPECT_NE(main_.texts[2].find("强调 \"Fresh\"已变更"), std::string::npos) << main_.texts[2];
  EXPECT_EQ(frame->GetModified(), 1);
  EXPECT_EQ(frame->IsLoaded(), 1);
}

// Each row's strategy asks for execution 2 and the check may only lower it. With usage 2, A1 and
// A2 both have passwords and 2 stays, while B9 has none and the result is 1.
TEST_F(ChartFormulas, ALoadedStrategyKeepsTheTradeExecutionItsUsageAndPasswordsAllow) {
  PasswordHost host;
  host.withPassword = {"A1", "A2"};
  struct Row {
    const char* rule;
    int usage;
    std::vector<const char*> accounts;
    int expected;
  } rows[] = {
      {"usage 0 tests only", 0, {"A1"}, 0},
      {"usage 2 with a password for every account keeps automatic orders", 2, {"A1", "A2"}, 2},
      {"usage 2 with an account without one orders after alerts", 2, {"A1", "B9"}, 1},
      {"usage 3 orders after alerts", 3, {"A1"}, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.rule);
    legacykit::TIV_AFX_DATA::GetData().nLibraryUsage = row.usage;
    // Built by hand because MakeFrame always passes the fixture's host_, and this test needs its
    // own PasswordHost.
    auto* frame = new TestFrame;
    CHART_CREATE_INFO info;
    info.hParent = parent_.GetSafeHwnd();
    info.host = &host;
    info.rect = CRect(0, 0, 600, 400);
    ASSERT_TRUE(frame->Create(info));
    frames_.push_back(frame->GetSafeHwnd());
    TestStrategy* strategy = Strategy(frame->CreateCanvas(1, 0), 2, row.accounts);
    frame->CheckLoadedChart();
    SYSTRADE_INFO* kept = strategy->GetSysTradeInfo();
    EXPECT_EQ(kept->Setup.Excute, row.expected);
    // The chart counts as modified only when the check changed the execution, so the row that
    // keeps 2 expects 0.
    EXPECT_EQ(frame->GetModified(), row.expected != 2 ? 1 : 0);
    const auto* first = static_cast<M_ACCOUNT_INFO*>(kept->Setup.AccountList->GetAt(0));
    EXPECT_EQ(first->Password, "secret") << "the stored password is kept with the account";
    // Destroyed inside the loop because the host is local to this test and would be gone by
    // TearDown. The handle left in frames_ is skipped there by the IsWindow check.
    frame->DestroyWindow();
  }
}

TEST_F(ChartFormulas, RemovingAppliedFormulasListsStrategiesFirstAndRemovesTheTickedOnes) {
  auto* frame = MakeFrame<RemovalFrame>(CHARTMODE_REALTIME);
  ASSERT_NE(frame, nullptr);
  frame->CreateCanvas(1, 0);
  ASSERT_TRUE(Command(frame, 8076));  // a second view with its canvas
  ASSERT_TRUE(Command(frame, CStratlabChart::kCommandRemoveFormulas));
  EXPECT_TRUE(frame->shown.empty() && frame->runs == 0) << "without apply-to-all the active canvas has the command";
  frame->SetApplyToAll(1);
  ASSERT_EQ(frame->GetApplyToAll(), 1);
  ASSERT_TRUE(Command(frame, CStratlabChart::kCommandRemoveFormulas));
  EXPECT_EQ(frame->runs, 1);
  EXPECT_TRUE(frame->shown.empty()) << "no formula: an empty list";

  Apply(frame->Canvas(0), FORMULA_OBJECT_INDICATOR, "MA", "C:\\F\\MA.qin");
  Strategy(frame->Canvas(0), 0, {});
  Apply(frame->Canvas(1), FORMULA_OBJECT_INDICATOR, "MA", "C:\\F\\MA.qin");
  Apply(frame->Canvas(1), FORMULA_OBJECT_SHOWME, "Break", "C:\\F\\Break.qsm");
  // Rows 2 and 3 are both MA from the same file. Ticking row 3 alone also takes MA off the first
  // canvas.
  frame->tick = {3};  // MA of the second canvas
  Command(frame, CStratlabChart::kCommandRemoveFormulas);
  EXPECT_EQ(frame->shown, (std::vector<std::string>{"Cross", "Break", "MA", "MA"}));
  EXPECT_EQ(Paths(frame->Canvas(0)), std::vector<std::string>{"C:\\F\\Cross.qst"});
  EXPECT_EQ(Paths(frame->Canvas(1)), std::vector<std::string>{"C:\\F\\Break.qsm"}) << "apply-to-all: every canvas";

  frame->shown.clear();
  // With MA gone the rows are Cross and Break, so both remaining formulas are ticked when the
  // dialog is cancelled.
  frame->tick = {0, 1};
  frame->answer = IDCANCEL;
  Command(frame, CStratlabChart::kCommandRemoveFormulas);
  EXPECT_EQ(Paths(frame->Canvas(1)), std::vector<std::string>{"C:\\F\\Break.qsm"}) << "cancel removes nothing";
}

TEST_F(ChartFormulas, TheStrategyListHasOneEntryPerStrategyOfARealTimeChartAndNoneInSimulation) {
  for (int mode : {CHARTMODE_REALTIME, CHARTMODE_SIMULATION}) {
    SCOPED_TRACE(mode);
    TestFrame* frame = FrameWithCanvases(2, mode);
    ASSERT_NE(frame, nullptr);
    for (int i = 0; i < 2; ++i) {
      CCanvas* canvas = frame->Canvas(i);
      // A simulation chart asks for data only while a view shows it.
      const bool asks = mode != CHARTMODE_SIMULATION || canvas->GetViewWnd() != nullptr;
      EXPECT_EQ(canvas->RequestChartData("cu2701", nullptr) != FALSE, asks);
      host_.Deliver();
    }
    // Only the second canvas gets a strategy, so the real-time list has one entry for two
    // canvases.
    Strategy(frame->Canvas(1), 1, {"A1"});
    CPtrArray list;
    frame->GetSystemInfo(&list);
    if (mode == CHARTMODE_SIMULATION) {
      EXPECT_EQ(list.GetSize(), 0);
      continue;
    }
    ASSERT_EQ(list.GetSize(), 1);
    auto* entry = static_cast<SYSTEM_MONITOR_INFO*>(list[0]);
    EXPECT_EQ(entry->Excute, 1);
    EXPECT_EQ(entry->Window, frame->Canvas(1)->GetSafeHwnd());
    EXPECT_EQ(entry->StrategyName, "Cross");
    EXPECT_EQ(entry->AccountNumber, "A1");
    EXPECT_EQ(entry->Host, static_cast<void*>(&host_));
    ASSERT_NE(entry->Sequences, nullptr);
    // The caller owns each entry and its Sequences, and CPtrArray frees neither. Sequences goes
    // first, as its pointer is held in the entry.
    delete entry->Sequences;
    delete entry;
  }
}

}  // namespace
}  // namespace charttests
