// The signal list: the live cap, the symbol, strategy and mode filters, and the cells of a
// record for several accounts.
#include "monitor_fixture.h"

namespace {

using namespace monitortest;

// Feeds the signal list in two ways: Live hands a record to the screen as the manager does, while
// the filter test goes through the report file.
class SignalGridTest : public MonitorTest {
 protected:
  void SetUp() override {
    MonitorTest::SetUp();
    screen_ = OpenMonitor();
    ASSERT_NE(nullptr, screen_);
    pane_ = screen_->GetInfoPane();
  }
  void Live(const RISE_SIGNAL_INFO& record) {
    // The handler receives a writable address, so it gets a copy and the caller's record stays as
    // it was.
    RISE_SIGNAL_INFO copy = record;
    screen_->OnSystemRiseSignalInfo(reinterpret_cast<WPARAM>(&copy), 0);
  }
  void Choose(CComboBox& combo, UINT id, int item) {
    combo.SetCurSel(item);
    // SetCurSel sends no CBN_SELCHANGE, so the command is sent by hand; without it the pane would
    // not refilter.
    pane_->SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo.GetSafeHwnd()));
  }
  CSystemSignalGrid& Grid() { return pane_->m_SignalGrid; }
  CSystemMonitor* screen_ = nullptr;
  CSignalInfoWnd* pane_ = nullptr;
};

TEST_F(SignalGridTest, TheThreeHundredAndFirstLiveSignalPushesTheOldestOut) {
  // Fills the list exactly to its limit, so the next signal has to displace a row: the count stays
  // the same and the new one appears in row 0.
  for (int i = 0; i < kLiveRowLimit; ++i) Live(Record(10001 + i, 1, 1, 0));
  ASSERT_EQ(kLiveRowLimit, Grid().GetNumberRows());
  RISE_SIGNAL_INFO newest = Record(10301, 1, 3, 0);
  std::strncpy(newest.SignalName, "newest", sizeof newest.SignalName);
  Live(newest);
  EXPECT_EQ(kLiveRowLimit, Grid().GetNumberRows());
  EXPECT_EQ("newest", Cell(Grid(), 7, 0));
  EXPECT_EQ("卖出", Cell(Grid(), 2, 0));
}

TEST_F(SignalGridTest, TheFiltersPickBySymbolStrategyAndModeWhateverTheCase) {
  RISE_SIGNAL_INFO upper = Record(10001, 0, 1, 0);
  RISE_SIGNAL_INFO other = Record(10002, 1, 2, 0);
  RISE_SIGNAL_INFO automatic = Record(10003, 2, 4, 0);
  std::strncpy(upper.SymbolName, "IF2701", sizeof upper.SymbolName);
  std::strncpy(other.SymbolName, "IC2701", sizeof other.SymbolName);
  std::strncpy(automatic.SymbolName, "if2701", sizeof automatic.SymbolName);
  std::strncpy(upper.StrategyName, "Trend", sizeof upper.StrategyName);
  WriteReport({upper, other, automatic});
  pane_->SelectTab(1);
  // The symbol filter item carries the exchange name in brackets if there is one, so the expected
  // label is built by the same rule.
  const CString exchange = monitortext::ExchangeName(upper.Detail.Code);
  const CString label = exchange.IsEmpty() ? CString("IF2701") : "IF2701 [" + exchange + "]";
  struct Case {
    int apply;
    const char* display;  // added to the display combo and chosen; null: "全部"
    int mode;
    std::vector<std::string> names;  // column 0, newest first
  };
  // Position 0 of the mode combo means no filter and the others stand for the mode plus one: 3
  // picks mode 2 (if2701), 1 picks mode 0 (IF2701). Symbol and strategy compare without case, so
  // "TREND" finds "Trend".
  const Case cases[] = {
      {0, nullptr, 0, {"if2701", "IC2701", "IF2701"}},
      {1, label.GetString(), 0, {"if2701", "IF2701"}},
      {1, nullptr, 0, {"if2701", "IC2701", "IF2701"}},
      {2, "TREND", 0, {"IF2701"}},
      {0, nullptr, 3, {"if2701"}},
      {0, nullptr, 1, {"IF2701"}},
  };
  for (const Case& c : cases) {
    Choose(pane_->m_ModeCombo, kIdModeCombo, c.mode);
    // Choosing the apply combo puts the display combo back to "全部", as the third case relies on.
    // The display item therefore has to be chosen afterwards.
    Choose(pane_->m_ApplyCombo, kIdApplyCombo, c.apply);
    if (c.display) {
      CSignalInfoWnd::AddFilterItem(pane_->m_DisplayCombo, c.display);
      Choose(pane_->m_DisplayCombo, kIdDisplayCombo, pane_->m_DisplayCombo.FindStringExact(-1, c.display));
    }
    EXPECT_EQ(c.names, Column(Grid(), 0)) << c.apply << " " << c.mode;
  }
}

TEST_F(SignalGridTest, AnAutomaticSignalForTwoAccountsShowsSeveralAndNoQuantity) {
  RISE_SIGNAL_INFO r = Record(-1, 2, 1, 4);
  // Mode 2 with more than one account gives "自动复数", and a dash replaces the quantity of 3.
  r.AccountCount = 2;
  Live(r);
  ASSERT_EQ(1, Grid().GetNumberRows());
  EXPECT_EQ("自动复数", Cell(Grid(), 1, 0));
  EXPECT_EQ("-", Cell(Grid(), 6, 0));
  EXPECT_EQ("09:30:15", Cell(Grid(), 4, 0));
  EXPECT_EQ("AtMarket", Cell(Grid(), 3, 0));
}

}  // namespace
