// The strategy order grid: the fill-state tabs, the status and modification texts, the
// updates in place and by reload, and what "改/取" allows.
#include "monitor_fixture.h"

namespace {

using namespace monitortest;

// Opens a monitor for each test and keeps its order pane at hand. The base SetUp must run first:
// it provides the program and the folder the report is read from.
class OrderGridTest : public MonitorTest {
 protected:
  void SetUp() override {
    MonitorTest::SetUp();
    screen_ = OpenMonitor();
    ASSERT_NE(nullptr, screen_);
    pane_ = screen_->GetOrderPane();
  }
  void Tab(int t) {
    pane_->SetSelectedTab(t);
    // Sends the tab notice by hand after the selection, so the pane responds as it does to a
    // user's click and lists the records for that tab.
    pane_->SendMessage(WM_TIV_TAB_SELCHANGED, kIdPaneTab, 0);
  }
  std::vector<std::string> Listed() {
    std::vector<std::string> out;
    // Parameter 0 of a row carries the signal number, which identifies the order whatever the
    // cells show.
    for (LONG r = 0; r < pane_->m_Grid.GetNumberRows(); ++r)
      out.push_back(std::to_string(pane_->m_Grid.GetParamPoint(0, r)));
    return out;
  }
  CSystemMonitor* screen_ = nullptr;
  CSignalOrderWnd* pane_ = nullptr;
};

TEST_F(OrderGridTest, TheTabsListByFillState) {
  // The records differ in mode and status. Tab 0 leaves out 10004 (mode 0) and 10005 (status 1);
  // tab 1 takes status 13; tab 2 takes 4 and 12 but neither 7 nor 0. The record written last is
  // listed first.
  WriteReport({Record(10001, 2, 1, 13), Record(10002, 2, 1, 12), Record(10003, 2, 1, 7), Record(10004, 0, 1, 4),
               Record(10005, 1, 1, 1), Record(10006, 1, 1, 4), Record(10007, 2, 1, 0)});
  const struct {
    int tab;
    std::vector<std::string> seqs;
  } cases[] = {
      {0, {"10007", "10006", "10003", "10002", "10001"}},
      {1, {"10001"}},
      {2, {"10006", "10002"}},
  };
  for (const auto& c : cases) {
    Tab(c.tab);
    EXPECT_EQ(c.seqs, Listed()) << c.tab;
  }
}

TEST_F(OrderGridTest, StatusAndModificationTextsByState) {
  // The type matters in the status 0 rows: 1, 3 and 12 give three different texts. With status 4
  // the modify value picks the second text: 1 counts an automatic change, 6 reports the stop, 7
  // falls back to a dash. Statuses 15 and -1 give a dash, while 14 gives an empty text.
  const struct {
    int status, modify, type;
    const char* statusText;
    const char* modifyText;
  } cases[] = {
      {0, 0, 1, "产生买入信号", "-"},  {0, 0, 3, "产生卖出信号", "-"}, {0, 0, 12, "强制平仓", "-"},
      {1, 0, 1, "无法下单 (开始信号不一致)", "-"},
      {2, 0, 1, "拒绝下单", "-"},      {3, 0, 1, "下单障碍", "-"},      {4, 0, 1, "下单接收", "-"},
      {5, 0, 1, "取消下单", "取消"},   {6, 0, 1, "修改下单", "修改"},   {7, 0, 1, "-", "部分"},
      {8, 0, 1, "拒绝下单", "取消"},   {9, 0, 1, "下单障碍", "取消"},   {10, 0, 1, "拒绝下单", "修改"},
      {11, 0, 1, "下单障碍", "修改"},  {12, 0, 1, "部分成交", "-"},     {13, 0, 1, "全部成交", "-"},
      {14, 0, 1, "", "-"},             {15, 0, 1, "-", "-"},            {-1, 0, 1, "-", "-"},
      {4, 1, 1, "下单接收", "1次自动修改"}, {4, 6, 1, "下单接收", "自动修改停止删除策略)"}, {4, 7, 1, "下单接收", "-"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.statusText, std::string(monitortext::OrderStatus(c.status, c.type).GetString())) << c.status;
    EXPECT_EQ(c.modifyText, std::string(monitortext::ModifyText(c.modify, c.status).GetString())) << c.status;
  }
}

TEST_F(OrderGridTest, ARowShowsItsOrderAndTheButtonOnlyWhileTheOrderWorks) {
  RISE_SIGNAL_INFO market = Record(10001, 2, 1, 4);
  // A price of zero is what makes the price cell read "市价".
  market.Detail.OrderPrice = 0.0;
  RISE_SIGNAL_INFO part = Record(10002, 2, 1, 7);
  RISE_SIGNAL_INFO twoAccounts = Record(-1, 2, 1, 4);
  twoAccounts.AccountCount = 2;
  // The grid reverses the file, so twoAccounts is row 0, part is row 1 and market is row 2.
  WriteReport({market, part, twoAccounts});
  screen_->SetSystemSignalInfo(kReloadOrders);
  CSystemOrderGrid& grid = pane_->m_Grid;
  ASSERT_EQ(3, grid.GetNumberRows());
  EXPECT_EQ("-", Cell(grid, 12, 0));      // two accounts
  EXPECT_EQ("-", Cell(grid, 17, 1));      // status 7
  EXPECT_EQ("部分", Cell(grid, 16, 1));
  EXPECT_EQ("市价", Cell(grid, 10, 2));
  EXPECT_EQ("3", Cell(grid, 12, 2));
  EXPECT_EQ("改/取", Cell(grid, 0, 2));
  CUGCell cell;
  grid.GetCell(0, 2, &cell);
  EXPECT_EQ(grid.m_nButtonType, cell.GetCellType());
  grid.GetCell(0, 1, &cell);
  EXPECT_NE(grid.m_nButtonType, cell.GetCellType());
  // With a quantity of 3, the order may change at status 4 while 1 is filled. Status 7, an empty
  // order number, or 3 filled of 3 each refuse it.
  EXPECT_FALSE(OrderCanChange(part.Detail.OrderNumber, 3, 0, 7));
  EXPECT_TRUE(OrderCanChange(market.Detail.OrderNumber, 3, 1, 4));
  EXPECT_FALSE(OrderCanChange("", 3, 0, 4));
  EXPECT_FALSE(OrderCanChange(market.Detail.OrderNumber, 3, 3, 4));
}

TEST_F(OrderGridTest, AFillOfAnUnfilledListedOrderReloadsAndTheOrderLeaves) {
  RISE_SIGNAL_INFO r = Record(10001, 2, 1, 4);
  WriteReport({r, Record(10002, 2, 1, 4)});
  Tab(2);
  ASSERT_EQ((std::vector<std::string>{"10002", "10001"}), Listed());
  // An answer that keeps it working updates the row in place.
  r.Detail.Status = 12;
  r.FilledQuantity = 1;
  r.FillPrice = 4000.4;
  // The notice takes a writable pointer, so it gets a copy and r stays usable for the next step.
  RISE_SIGNAL_INFO image = r;
  screen_->OnAcceptOrder(reinterpret_cast<WPARAM>(&image), 0);
  EXPECT_EQ("部分成交", Cell(pane_->m_Grid, 17, 1));
  EXPECT_EQ("1", Cell(pane_->m_Grid, 14, 1));
  // The fill the file has too: reloaded, no longer listed.
  r.Detail.Status = 13;
  r.FilledQuantity = 3;
  // The file has to hold the fill before the notice is sent, because the reload takes its rows
  // from there. Tab 2 does not list status 13, so 10001 goes and 10002 stays.
  WriteReport({r, Record(10002, 2, 1, 4)});
  image = r;
  screen_->OnAcceptOrder(reinterpret_cast<WPARAM>(&image), 0);
  EXPECT_EQ((std::vector<std::string>{"10002"}), Listed());
}

}  // namespace
