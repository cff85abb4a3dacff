// The symbol list pane in a screen of the dock, in the connected terminal: the option chain
// of a demo month fills from hostsim's TR 1110, follows the simulated exchange's quotes and
// the greeks service, and moves its at-the-money mark with the underlying.
#include <fstream>

#include "connected_frame.h"
#include "dock.h"
#include "quoteviews/symbollist.h"

namespace {

class SymbolListFrameTest : public ConnectedFrameTest {
 protected:
  bool WithExchange() const override { return true; }
  // The underlying plays fixed snapshots: thirty at 896 (nearest strike 900), then thirty at
  // 912, across the mid-point 910 (nearest 920). Everything else walks as usual.
  void ConfigureExchange(ctpsim::ExchangeOptions& x) override {
    replay_ = (std::filesystem::temp_directory_path() /
               ("symbollist-replay-" + std::to_string(::getpid()) + ".csv"))
                  .string();
    std::ofstream out(replay_);
    out << "# instrument,last,volume,turnover,open_interest,bid1,bid_volume1,ask1,ask_volume1\n";
    for (int i = 0; i < 60; ++i) {
      const char* price = i < 30 ? "896" : "912";
      out << "au2702," << price << "," << 10 * (i + 1) << "," << 9000000 * (i + 1) << ",5000," << price << ",5,"
          << price << ".02,5\n";
    }
    x.replayPath = replay_;
  }
  void TearDown() override {
    if (station_ != nullptr) {
      station_->TerminateAllScreen();
      station_->DestroyWindow();
      delete station_;
      station_ = nullptr;
    }
    ConnectedFrameTest::TearDown();
    std::error_code ignored;
    std::filesystem::remove(replay_, ignored);
  }
  static double Number(const std::string& text) { return std::atof(ReConvComma(CString(text.c_str()))); }
  static bool Blank(const char* field, size_t n) {
    for (size_t i = 0; i < n; ++i)
      if (field[i] != ' ' && field[i] != '\0') return false;
    return true;
  }

  std::string replay_;
  CDockStation* station_ = nullptr;
};

TEST_F(SymbolListFrameTest, ChainFollowsTheExchangeAndMarksTheMoneyInADockScreen) {
  constexpr int kScreen = 7301;
  host_.MoveWindow(0, 0, 300, 760);
  station_ = new CDockStation;
  ASSERT_TRUE(station_->Create(CRect(0, 0, 300, 760), &host_, DOCK_STATION_FIRST_ID));
  station_->ShowDockStation(SW_SHOW);
  CScreenBase* screen = station_->CreateScreen(RUNTIME_CLASS(CScreenBase), kScreen);
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(station_->GetRootCraft()->DockScreen(screen, DOCK_DIRECT_TOP));
  CRect client;
  screen->GetClientRect(&client);

  CFuoptLeftWnd pane;
  ASSERT_TRUE(pane.Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, client, screen, 1));
  CFuoptDataInfoWnd* data = pane.GetDataWnd();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->GetScreenID(), kScreen) << "the screen answers through the pane";

  data->GetSelector().SetSelectedInfo("SHFE", "au2702", "2702");
  ASSERT_EQ(data->GetViewKind(), OPTGRID_VIEW_CHAIN);
  CFuoptOptionGrid& grid = data->GetGrid();
  ASSERT_EQ(grid.GetNumberRows(), 12) << "eleven strikes under the title row";
  EXPECT_STREQ(grid.QuickGetText(1, 1), "800.00");
  EXPECT_STREQ(grid.QuickGetText(1, 10), "980.00");
  EXPECT_STREQ(grid.QuickGetText(1, 11), "1000.00");
  pane.MoveControls(client.Width(), client.Height());
  data->MoveControls();  // there is no owner screen to say so here

  // The snapshot: every option's price, as hostsim answers it.
  auto cell = [&](int col, LONG row) { return grid.CellData(col, row); };
  ASSERT_TRUE(PumpUntil([&] {
    for (LONG r = 1; r < grid.GetNumberRows(); ++r)
      for (int col : {0, 2})
        if (cell(col, r) == nullptr || Blank(cell(col, r)->szPrice, 16)) return false;
    return true;
  })) << "TR 1110 fills the chain";
  const LONG middle = 6;  // strike 900
  ASSERT_STREQ(grid.QuickGetText(1, middle), "900.00");
  const std::string snap = Snapshot(cell(0, middle)->pCode);
  ASSERT_GE(snap.size(), 56u);
  EXPECT_DOUBLE_EQ(Number(grid.QuickGetText(0, middle)), Number(snap.substr(40, 16)));

  // Live: the exchange's snapshots reach every listed option and the greeks service, once
  // the registrations have reached the exchange.
  int ticks = 0;
  bool live = false;
  while (ticks < 20 && !live) {
    ASSERT_EQ(exchange_.Command("tick").rfind("OK", 0), 0u);
    ++ticks;
    live = PumpUntil([&] { return cell(0, middle)->nQuoteStamp != 0 && cell(2, middle)->nQuoteStamp != 0; }, 500);
  }
  ASSERT_TRUE(live) << "quotes follow live";
  EXPECT_TRUE(PumpUntil([&] { return cell(0, middle)->nGreeksStamp != 0; })) << "greeks follow live";
  EXPECT_TRUE(PumpUntil([&] { return grid.m_nAtmRow == middle; })) << "896 is nearest to 900";
  EXPECT_EQ(grid.QuickGetTextColor(1, middle), RGB(223, 2, 2));
  EXPECT_STREQ(grid.QuickGetText(2, -1), "896.00");
  // Quiet now: the chain shows the exchange's latest price, as hostsim has it too.
  PumpUntil([] { return false; }, 300);
  EXPECT_DOUBLE_EQ(Number(grid.QuickGetText(0, middle)), Number(Snapshot(cell(0, middle)->pCode).substr(40, 16)));

  // The delta column shows the greeks service's values.
  data->GetButton(4).OnChangeClick();
  data->SendMessage(WM_COMMAND, IDC_DATAINFO_KIND0 + 4, 0);
  const double delta = std::atof(grid.QuickGetText(0, middle));
  EXPECT_GT(delta, 0.3);
  EXPECT_LT(delta, 0.8);
  CString shown;
  shown.Format("%.4f", cell(0, middle)->dDelta);
  EXPECT_EQ(CString(grid.QuickGetText(0, middle)), shown);

  // The underlying crosses the mid-point between 900 and 920.
  ASSERT_EQ(exchange_.Command("tick " + std::to_string(31 - ticks)).rfind("OK", 0), 0u);
  EXPECT_TRUE(PumpUntil([&] { return grid.m_nAtmRow == middle + 1; })) << "912 is nearest to 920";
  EXPECT_EQ(grid.QuickGetTextColor(1, middle + 1), RGB(223, 2, 2));
  EXPECT_EQ(grid.QuickGetTextColor(1, middle), RGB(67, 67, 67));

  const char* dir = std::getenv("QUOTEVIEWS_SCREENSHOT_DIR");
  const std::string folder = dir != nullptr ? dir : QUOTEVIEWS_SCREENSHOT_DIR;
  std::filesystem::create_directories(folder);
  PumpUntil([] { return false; }, 200);
  CRect rc;
  pane.GetWindowRect(&rc);
  EXPECT_TRUE(platform::test::CaptureScreenToPng(folder + "/quote-symbol-pane.png", &rc));
  pane.DestroyWindow();
}

}  // namespace
