// The strategy list: its cells by setting, sorting by the header buttons, deleting rows,
// the clicks that reach the chart, the ready-signal pop-up and the spreadsheet range.
#include "monitor_fixture.h"

namespace {

using namespace monitortest;

class StrategyListTest : public MonitorTest {
 protected:
  void SetUp() override {
    MonitorTest::SetUp();
    MakeManager();
    screen_ = OpenMonitor();
    ASSERT_NE(nullptr, screen_);
  }
  CSystemKindGrid& Grid() { return screen_->GetInfoPane()->m_StrategyGrid; }
  // Adds strategies of the given names and positions through the manager.
  void Add(std::vector<std::pair<const char*, int>> rows) {
    for (auto& [name, position] : rows) {
      auto s = std::make_unique<Strategy>(&chart_, reinterpret_cast<HWND>(0x2000 + strategies_.size()), name,
                                          "demo01", position);
      man_->SetSystemApplyInfo(&s->info);
      strategies_.push_back(std::move(s));
    }
  }
  CSystemMonitor* screen_ = nullptr;
  std::vector<std::unique_ptr<Strategy>> strategies_;
};

TEST_F(StrategyListTest, SettingsWithoutABlockShowDashesAndWithOneTheirValues) {
  Strategy plain(&chart_, reinterpret_cast<HWND>(0x3001), "plain", "", 0);
  Strategy set(&chart_, reinterpret_cast<HWND>(0x3002), "set", "demo01", 2, 1);
  set.WithBlock();
  set.block.Setting.DelayEntry = 1;
  set.block.Setting.DelaySeconds = 5;
  set.block.Setting.FirstModify = 1;
  set.block.Setting.FirstSeconds = 10;
  set.block.Setting.FirstPriceKind = 13;
  set.info.EnterPrice = 9;
  set.info.ExitPrice = 22;
  man_->SetSystemApplyInfo(&plain.info);
  man_->SetSystemApplyInfo(&set.info);
  ASSERT_EQ(2, Grid().GetNumberRows());
  for (int col = 12; col <= 16; ++col) EXPECT_EQ("-", Cell(Grid(), col, 0)) << col;
  EXPECT_EQ("-", Cell(Grid(), 3, 0));
  EXPECT_EQ("无头寸", Cell(Grid(), 6, 0));
  EXPECT_EQ("-", Cell(Grid(), 8, 0));
  EXPECT_EQ((std::vector<std::string>{"警报", "X", "set", "demo01", "沪深300 2701", "5分", "买入", "2", "-", "所有信号",
                                      "最有利指定价", "用户自定义价格设置", "5秒", "10秒", "优先报价2", "-", "不使用"}),
            [&] {
              std::vector<std::string> row;
              for (int c = 0; c < 17; ++c) row.push_back(Cell(Grid(), c, 1));
              return row;
            }());
}

TEST_F(StrategyListTest, NoReadySignalOpensNoPopupAndReadySignalsOpenOneThatEscapeCloses) {
  Strategy s(&chart_, reinterpret_cast<HWND>(0x3001), "ready", "demo01", 0);
  man_->SetSystemApplyInfo(&s.info);
  Grid().OpenReadySignals(8, 0);
  EXPECT_EQ(nullptr, Grid().GetOpenPopup());
  s.AddReady(3, "LimitEntry", 4001.4);
  man_->SetSystemPosion(s.info.Window, 1, &s.ready, 0);
  EXPECT_EQ("AtLimit >>", Cell(Grid(), 8, 0));
  Grid().OpenReadySignals(8, 0);
  CSigDetailWnd* pPopup = Grid().GetOpenPopup();
  ASSERT_NE(nullptr, pPopup);
  EXPECT_EQ("LimitEntry", Cell(pPopup->GetGrid(), 1, 0));
  EXPECT_EQ(0u, Cell(pPopup->GetGrid(), 2, 0).find("4"));
  Grid().OpenReadySignals(8, 0);  // not twice
  EXPECT_EQ(pPopup, Grid().GetOpenPopup());
  MSG msg{pPopup->GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
  pPopup->PreTranslateMessage(&msg);
  Pump();
  EXPECT_EQ(nullptr, Grid().GetOpenPopup());
  // A press outside closes it too.
  Grid().OpenReadySignals(8, 0);
  ASSERT_NE(nullptr, Grid().GetOpenPopup());
  Grid().GetOpenPopup()->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(500, 500));
  Pump();
  EXPECT_EQ(nullptr, Grid().GetOpenPopup());
}

TEST_F(StrategyListTest, TheQuantityColumnSortsTheLargestFirstAndNamesIgnoreCase) {
  Add({{"beta", 1}, {"Alpha", -2}, {"gamma", 3}, {"delta", 0}});
  Grid().SortColumn(7);
  EXPECT_EQ((std::vector<std::string>{"3", "1", "0", "-2"}), Column(Grid(), 7));
  Grid().SortColumn(2);
  EXPECT_EQ((std::vector<std::string>{"Alpha", "beta", "delta", "gamma"}), Column(Grid(), 2));
  Grid().SortColumn(2);
  EXPECT_EQ((std::vector<std::string>{"gamma", "delta", "beta", "Alpha"}), Column(Grid(), 2));
  // The rows keep their strategies.
  EXPECT_EQ(std::string("gamma"), std::string(Grid().RowStrategy(0)->StrategyName.GetString()));
}

TEST_F(StrategyListTest, DeletingTheLastStrategyLeavesAnEmptyListAndZeroTotals) {
  Add({{"only", 4}});
  EXPECT_EQ(4, screen_->GetInfoPane()->m_Totals.GetLong());
  man_->RemoveSystemInfo(0);
  EXPECT_EQ(0, Grid().GetNumberRows());
  EXPECT_EQ(0, screen_->GetInfoPane()->m_Totals.GetLong());
  EXPECT_EQ(0, screen_->GetInfoPane()->m_Totals.GetShort());
}

TEST_F(StrategyListTest, ClicksAndCommandsAskTheChartForTheirActions) {
  Add({{"clicked", 1}});
  const int hwnd = 0x2000;
  Grid().OnLClicked(0, 0, 0, nullptr, nullptr, 0);
  Grid().OnLClicked(1, 0, 0, nullptr, nullptr, 0);
  Grid().OnLClicked(2, 0, 0, nullptr, nullptr, 0);   // the name asks nothing
  Grid().OnLClicked(0, 0, 1, nullptr, nullptr, 0);   // the press asks nothing
  Grid().SetCurrentRow(0);
  Grid().SendMessage(WM_COMMAND, kCmdViewChart);
  Grid().SendMessage(WM_COMMAND, kCmdPerformanceReport);
  EXPECT_EQ((std::vector<std::pair<int, int>>{{0, hwnd}, {1, hwnd}, {2, hwnd}, {3, hwnd}}), chart_.notices);
}

TEST_F(StrategyListTest, TheSpreadsheetRangeHoldsBothHeaderRows) {
  Add({{"one", 1}, {"two", 2}});
  int startCol = 0, endCol = 0;
  LONG startRow = 0, endRow = 0;
  Grid().SetMakeExcelRange(startCol, endCol, startRow, endRow);
  EXPECT_EQ(0, startCol);
  EXPECT_EQ(16, endCol);
  EXPECT_EQ(-2, startRow);
  EXPECT_EQ(1, endRow);
  EXPECT_EQ("买卖价格", Cell(Grid(), 10, -2));
  EXPECT_EQ("开仓订单", Cell(Grid(), 10, -1));
  EXPECT_EQ("策略名", Cell(Grid(), 2, -2));
}

}  // namespace
