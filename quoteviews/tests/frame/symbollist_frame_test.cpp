// The symbol list pane in a screen of the dock, in the connected terminal: the option chain
// of a demo month fills from hostsim's TR 1110, follows the simulated exchange's quotes and
// the greeks service, and moves its at-the-money mark with the underlying.
#include <cmath>
#include <fstream>

#include "connected_frame.h"
#include "dock.h"
#include "greeks/pricing.h"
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
  static constexpr int kScreen = 7301;
  // The pane in a screen of a dock, its chain on the gold options of 2702.
  void OpenChain(CFuoptLeftWnd& pane) {
    host_.MoveWindow(0, 0, 300, 760);
    station_ = new CDockStation;
    ASSERT_TRUE(station_->Create(CRect(0, 0, 300, 760), &host_, DOCK_STATION_FIRST_ID));
    station_->ShowDockStation(SW_SHOW);
    CScreenBase* screen = station_->CreateScreen(RUNTIME_CLASS(CScreenBase), kScreen);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(station_->GetRootCraft()->DockScreen(screen, DOCK_DIRECT_TOP));
    CRect client;
    screen->GetClientRect(&client);
    ASSERT_TRUE(pane.Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, client, screen, 1));
    ASSERT_NE(pane.GetDataWnd(), nullptr);
    pane.GetDataWnd()->GetSelector().SetSelectedInfo("SHFE", "au2702", "2702");
    ASSERT_EQ(pane.GetDataWnd()->GetViewKind(), OPTGRID_VIEW_CHAIN);
    pane.MoveControls(client.Width(), client.Height());
    pane.GetDataWnd()->MoveControls();  // there is no owner screen to say so here
  }
  // Every call and put of the chain has a price.
  static bool Priced(CFuoptOptionGrid& grid) {
    for (LONG r = 1; r < grid.GetNumberRows(); ++r)
      for (int col : {0, 2})
        if (grid.CellData(col, r) == nullptr || Blank(grid.CellData(col, r)->szPrice, 16)) return false;
    return true;
  }

  std::string replay_;
  CDockStation* station_ = nullptr;
};

TEST_F(SymbolListFrameTest, ChainFollowsTheExchangeAndMarksTheMoneyInADockScreen) {
  CFuoptLeftWnd pane;
  OpenChain(pane);
  if (HasFatalFailure()) return;
  CFuoptDataInfoWnd* data = pane.GetDataWnd();
  EXPECT_EQ(data->GetScreenID(), kScreen) << "the screen answers through the pane";
  CFuoptOptionGrid& grid = data->GetGrid();
  ASSERT_EQ(grid.GetNumberRows(), 12) << "eleven strikes under the title row";
  EXPECT_STREQ(grid.QuickGetText(1, 1), "800.00");
  EXPECT_STREQ(grid.QuickGetText(1, 10), "980.00");
  EXPECT_STREQ(grid.QuickGetText(1, 11), "1000.00");

  // The snapshot: every option's price, as hostsim answers it.
  auto cell = [&](int col, LONG row) { return grid.CellData(col, row); };
  ASSERT_TRUE(PumpUntil([&] { return Priced(grid); })) << "TR 1110 fills the chain";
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

// Implied volatility and greeks of the chain recomputed from what it shows: its underlying,
// the strike, the option's price and its days to expiry, with the rate of the settings.
TEST_F(SymbolListFrameTest, GreeksAgreeWithTheShownUnderlyingAndPrices) {
  CFuoptLeftWnd pane;
  OpenChain(pane);
  if (HasFatalFailure()) return;
  CFuoptDataInfoWnd* data = pane.GetDataWnd();
  CFuoptOptionGrid& grid = data->GetGrid();
  ASSERT_EQ(grid.GetNumberRows(), 12);
  ASSERT_TRUE(PumpUntil([&] { return Priced(grid); })) << "TR 1110 fills the chain";
  const double rate = static_cast<double>(frame_->SendMessage(WM_TIV_GET_CD_INTEREST)) / 1000.0 / 100000.0;

  struct Option {
    int col;
    LONG row;
    const char* what;
  };
  // Strikes 840 (call, in the money), 900 (call, near the money), 940 (put, in the money).
  const Option options[] = {{0, 3, "C840"}, {0, 6, "C900"}, {2, 8, "P940"}};
  const int decimals[8] = {0, 0, 0, 2, 4, 4, 4, 4};
  CDerivativePricingingLib lib;
  // The values of kinds 3 to 7 as the model gives them from the shown figures.
  auto recompute = [&](const Option& o, double out[8]) {
    const OPT_CELL_DATA* d = grid.CellData(o.col, o.row);
    DERIVATIVE_PRICING_INPUT_VALUES in;
    in.nOptKind = CDerivativePricingingLib::GetOptKind(const_cast<char*>("SHFE"));
    in.chMarketKind = '6';
    in.nCallPut = o.col == 0 ? DERIVATIVE_CALL : DERIVATIVE_PUT;
    in.dUnderlyingPrice = Number(grid.QuickGetText(2, -1));
    in.dStrikePrice = Number(grid.QuickGetText(1, o.row));
    in.nRemainDays = std::atoi(std::string(d->pCode->szDaysLeft, sizeof d->pCode->szDaysLeft).c_str());
    in.dRiskFreeRate = rate;
    std::memcpy(in.szCode, d->pCode->szCode, sizeof in.szCode);
    out[3] = lib.GetIV(Number(std::string(d->szPrice, 16)), &in);
    in.dVolatility = out[3];
    double rho = 0;
    lib.GetGreeks(&in, out[4], out[5], out[6], out[7], rho);
  };
  // Whether every value shown agrees with the recomputed one to its last digit; the
  // disagreements are described in why.
  auto agree = [&](std::string* why) {
    bool all = true;
    double want[3][8];
    for (size_t i = 0; i < 3; ++i) recompute(options[i], want[i]);
    for (int kind = 3; kind <= 7; ++kind) {
      data->GetButton(kind).OnChangeClick();
      data->SendMessage(WM_COMMAND, IDC_DATAINFO_KIND0 + kind, 0);
      for (size_t i = 0; i < 3; ++i) {
        const CString text = grid.QuickGetText(options[i].col, options[i].row);
        const double shown = Number(std::string(text));
        if (text != "-" && std::fabs(shown - want[i][kind]) <= 0.5 * std::pow(10.0, -decimals[kind]) + 1e-9) continue;
        all = false;
        if (why) *why += std::string(options[i].what) + " kind " + std::to_string(kind) + ": shown " +
                         std::string(text) + ", from the screen " + std::to_string(want[i][kind]) + "\n";
      }
    }
    return all;
  };
  auto greeksIn = [&] {
    for (const Option& o : options)
      if (grid.CellData(o.col, o.row)->dIV == OPT_NO_VALUE) return false;
    return std::string(grid.QuickGetText(2, -1)).find_first_of("0123456789") != std::string::npos;
  };

  // From the snapshots and the history, before the exchange has moved.
  ASSERT_TRUE(PumpUntil(greeksIn)) << "greeks and the underlying arrive";
  std::string why;
  EXPECT_TRUE(PumpUntil([&] { return agree(nullptr); }, 3000) || agree(&why))
      << "underlying " << grid.QuickGetText(2, -1) << "\n" << why;

  // Live, then quiet: the replay holds the underlying at 896.
  bool live = false;
  for (int ticks = 0; ticks < 20 && !live; ++ticks) {
    ASSERT_EQ(exchange_.Command("tick").rfind("OK", 0), 0u);
    live = PumpUntil([&] { return grid.CellData(2, 8)->nGreeksStamp != 0 && grid.CellData(0, 3)->nGreeksStamp != 0; }, 500);
  }
  ASSERT_TRUE(live) << "greeks follow live";
  ASSERT_TRUE(PumpUntil([&] { return std::string(grid.QuickGetText(2, -1)) == "896.00"; }));
  why.clear();
  EXPECT_TRUE(PumpUntil([&] { return agree(nullptr); }, 3000) || agree(&why))
      << "underlying " << grid.QuickGetText(2, -1) << "\n" << why;
  pane.DestroyWindow();
}

}  // namespace
