// The option information chart screens opened from their menu entries (5401 to 5407)
// in the connected terminal, each on a demo series or futures from hostsim, with the boxes
// a trader would tick, and pictured.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>

#include "miniplot/miniplot.h"
#include "optdesk/optioninfo.h"
#include "platform/testing/capture.h"
#include "support/blackscholes.h"
#include "support/connected_frame.h"
#include "symboltable/symboltable.h"
#include "widgetplus/combos.h"

namespace fs = std::filesystem;

namespace infoscreensframe {

using termtest::PumpUntil;

// The environment variable wins over the folder compiled in as a macro. The folder is made on each
// call, which does nothing when it exists and throws when it cannot be created, so a capture is
// not started towards a missing folder.
std::string Shot(const char* name) {
  const char* dir = std::getenv("OPTDESK_SCREENSHOT_DIR");
  const std::string folder = dir != nullptr ? dir : OPTDESK_SCREENSHOT_DIR;
  fs::create_directories(folder);
  return folder + "/" + name;
}

// The tests share one sequence: open a screen by its menu number, choose symbols, wait until the
// pane has no request outstanding, tick boxes, wait again, then compare drawn values with numbers
// worked out here or read from the servers. The helpers taking a pane are static and keep no
// state; those that talk to the exchange or the data server need the running fixture.
class InfoScreensFrameTest : public termtest::ConnectedFrameFixture {
 protected:
  bool WithExchange() const override { return true; }
  // The data server's day and clock are the exchange's, so that its histories end where the
  // live quotes go on.
  void ConfigureHostSim(hostsim::HostSimOptions& o) override {
    // Appended at the end, so arguments already in the list stay.
    o.args.insert(o.args.end(), {"--clock", "20261216100000"});
  }

  static inline std::string s_dist;
  // Taken once before the first test, so the source of the menu files stays put if the working
  // directory changes later.
  static void SetUpTestSuite() { s_dist = fs::current_path().string(); }

  // The order matters: the base fixture provides frame_ and folder_, the menu files are copied
  // into the folder, and after that the menu is built in memory.
  void SetUp() override {
    ConnectedFrameFixture::SetUp();
    // A fatal assertion in the base SetUp returns from that function alone. Without this check the
    // lines below would go on with a frame or folder that may not exist.
    if (HasFatalFailure()) return;
    fs::create_directories(folder_->File("Table"));
    fs::create_directories(folder_->File("SysFiles/Default"));
    for (const char* file : {"Table/menu_china.tbl", "Table/menu.tbl", "SysFiles/Default/ScreenDef.ini"})
      fs::copy_file(s_dist + "/" + file, folder_->File(file), fs::copy_options::overwrite_existing);
    // The menu is reached through static calls and so outlives a test. It is emptied before being
    // set up here and again in TearDown, which keeps one test's menu and user level out of the
    // next.
    CMainMenuMan::ResetMainMenuOnMemory();
    CMainMenuMan::ConvUserLevel("S1demo01");
    ASSERT_EQ(CMainMenuMan::SetMainMenuOnMemory(), 1);
    frame_->GetMDIClient()->SetMDIMode(0);
    frame_->SetWindowPos(nullptr, 0, 0, 1300, 760, SWP_NOZORDER | SWP_SHOWWINDOW);
    frame_->RecalcLayout();
    // A condition that is never true turns the wait into plain message pumping until its limit,
    // which lets the messages posted by the move and the layout be handled.
    PumpUntil([] { return false; }, 50);
    ASSERT_EQ(exchange_.Command("sessions open"), "OK");
  }
  void TearDown() override {
    // GoogleTest runs TearDown even when SetUp failed, so the frame may be null here.
    if (frame_ != nullptr) frame_->GetMDIClient()->TerminateAllScreens();
    // Messages left by the closing screens are handled while the frame still exists, before the
    // base fixture takes it down.
    PumpUntil([] { return false; }, 20);
    ConnectedFrameFixture::TearDown();
    CMainMenuMan::ResetMainMenuOnMemory();
    CMainMenuMan::ConvUserLevel("");
  }

  // SendMessage returns after the frame has handled the request, so the active screen can be read
  // straight away. The result is null when there is no station or the screen is of another type.
  // The checks inside are non-fatal, so a caller must assert on the pointer before using it.
  template <class Screen>
  Screen* OpenFromMenu(int number) {
    frame_->SendMessage(WM_TIV_OPEN_SCREEN, static_cast<WPARAM>(number), 0);
    CDockStation* station = frame_->GetMDIClient()->GetCurrentStation();
    auto* screen = dynamic_cast<Screen*>(station != nullptr ? station->GetActiveScreenBase() : nullptr);
    EXPECT_NE(screen, nullptr) << number;
    if (screen != nullptr) EXPECT_EQ(screen->GetScreenNo(), number);
    return screen;
  }
  // Daily bars: hostsim's minutes end at the exchange's clock.
  static void PressDay(COptionInfoRightWnd* pane) {
    // The pane gets the same WM_COMMAND a real click would send, with the button's handle in
    // lParam. A pane without this button is left as it is.
    if (CWnd* day = pane->GetControl(IDC_OPTINFO_DAY))
      pane->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_OPTINFO_DAY, BN_CLICKED), reinterpret_cast<LPARAM>(day->GetSafeHwnd()));
  }
  // The demo gold series chosen in an option screen's list: the at-the-money row selected.
  static bool ChooseGoldSeries(COptionInfoChartBaseWnd& base, int symbols) {
    // Pressed before the series is chosen, so the period is already set when the first symbol
    // arrives.
    PressDay(base.GetRightWnd());
    COptionInfoJongmokListWnd* list = base.GetLeftWnd()->GetListWnd();
    if (list == nullptr) return false;
    list->SelChangeMonthCombo("SHFE", "au2702", "au2702", "2702");
    // The wait asks for at least this many symbols: 1 for the screens following a single option, 2
    // for those that pair call and put. A caller needing an exact count checks it itself.
    return PumpUntil([&] { return base.GetRightWnd()->GetSymbols().GetSize() >= symbols; }, 15000);
  }
  // A data index alone does not identify an item: a derived item and a symbol's own item can carry
  // the same number, and two symbols each have their own. With p null the first match in list
  // order is taken, whichever symbol it belongs to. The pointer is borrowed from the pane, and
  // null means no match.
  static const ChartItem* Item(COptionInfoRightWnd* pane, int dataIndex, int derived = 0, CODE_TABLE* p = nullptr) {
    for (INT_PTR i = 0; i < pane->GetItems().GetSize(); ++i) {
      auto* item = static_cast<const ChartItem*>(pane->GetItems()[i]);
      if (item->nDataIndex == dataIndex && item->bDerived == derived && (p == nullptr || item->pCode == p)) return item;
    }
    return nullptr;
  }
  // Text for failure messages. An item with 120 points that is shown and linked ends in "/120sL";
  // one with no points that is neither ends in "/0".
  static std::string State(COptionInfoRightWnd* pane) {
    std::string out = "outstanding=" + std::to_string(pane->GetOutstanding()) + " symbols=" +
                      std::to_string(pane->GetSymbols().GetSize()) + " items:";
    for (INT_PTR i = 0; i < pane->GetItems().GetSize(); ++i) {
      auto* item = static_cast<const ChartItem*>(pane->GetItems()[i]);
      out += " " + std::string(item->Key()) + "/" + std::to_string(item->points.GetSize()) + (item->bShown ? "s" : "") +
             (item->bLinked ? "L" : "");
    }
    return out;
  }
  // Outstanding requests are counted for the whole pane, so this stays false while another item is
  // still loading. A null item gives false, which lets a wait look its item up afresh on each pass
  // before it exists.
  static bool Loaded(COptionInfoRightWnd* pane, const ChartItem* item) {
    return pane->GetOutstanding() == 0 && item != nullptr && item->points.GetSize() > 0 && item->bShown;
  }
  static void Tick(COptionInfoRightWnd* pane, int box) {
    // Sending BN_CLICKED does not flip a button by itself, so the state is set first and the
    // handler then finds the box ticked.
    pane->SetChecked(box, 1);
    // Box ids are consecutive: box 3 is IDC_OPTINFO_CHECK0 + 3. The assertion below leaves this
    // helper alone, and the calling test runs on.
    CWnd* control = pane->GetControl(IDC_OPTINFO_CHECK0 + box);
    ASSERT_NE(control, nullptr);
    pane->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_OPTINFO_CHECK0 + box, BN_CLICKED),
                      reinterpret_cast<LPARAM>(control->GetSafeHwnd()));
  }
  // Points without a computed value are plotted as 0, so this counts those that have one. The item
  // must not be null.
  static int Nonzero(const ChartItem* item) {
    int n = 0;
    for (INT_PTR i = 0; i < item->points.GetSize(); ++i) n += static_cast<ChartPoint*>(item->points[i])->dPlot != 0 ? 1 : 0;
    return n;
  }
  bool Content(COptionInfoRightWnd* pane, const ChartItem* item) {
    // The canvas finds a series by its item's key; no content under that key means the item is not
    // drawn, even if it holds points.
    return item != nullptr && pane->GetChart()->GetCanvas()->GetContent(item->Key()) != nullptr;
  }
  // The newest value the chart draws for an item; NAN when it draws none.
  static double Drawn(COptionInfoRightWnd* pane, const ChartItem* item) {
    miniplot::CContent* content = item != nullptr ? pane->GetChart()->GetCanvas()->GetContent(item->Key()) : nullptr;
    // NAN fails every "less than a tolerance" comparison, so a series that is not drawn cannot
    // pass for one that agrees.
    if (content == nullptr || content->GetPointCount() == 0) return NAN;
    // The canvas runs from oldest to newest, so the last point is the newest. An item's own points
    // run the other way, with the newest at index 0.
    return content->GetPoint(content->GetPointCount() - 1)->m_dY;
  }
  // The option's underlying moved by the exchange to factor times its strike: the
  // exchange's new price.
  double MoveUnderlying(const CODE_TABLE* option, double factor) {
    // The length is bounded by the field, because a code that fills it leaves no room for a
    // terminator.
    const std::string code(option->szUnderlyingCode, ::strnlen(option->szUnderlyingCode, sizeof option->szUnderlyingCode));
    // A strike of 600 with factor 1.03 sends 618.000000.
    const std::string answer = exchange_.Command("price " + code + " " + std::to_string(option->dStrikePrice * factor));
    EXPECT_EQ(answer.rfind("OK ", 0), 0u) << answer;
    // The price is read after the three characters "OK ". Callers calculate with this answered
    // price, not with the requested one, which may differ. Another answer gives NAN as well as a
    // failed check.
    return answer.rfind("OK ", 0) == 0 ? std::strtod(answer.c_str() + 3, nullptr) : NAN;
  }
  // A field of the data server's snapshot of a symbol (TR 1130), once it holds the price the
  // chart shows; NAN when it never does.
  double Quoted(const CODE_TABLE* code, size_t at, size_t length, double price) {
    std::string snapshot;
    // The snapshot is asked for up to 20 times, since the chart and the data server need not reach
    // a price at the same moment. The length is tested first: substr throws when its start lies
    // beyond the end of a short answer.
    for (int k = 0; k < 20 && (snapshot.size() < 537 || std::atof(snapshot.substr(40, 16).c_str()) != price); ++k)
      snapshot = Snapshot(code);
    return snapshot.size() < 537 ? NAN : std::atof(snapshot.substr(at, length).c_str());
  }
  termtest::bs::Terms TermsOf(const CODE_TABLE* option, double underlying) {
    // The message returns an integer scaled by 10^8: 2000000 becomes 2000 and then 0.02, a rate of
    // 2 %. The cast comes first so that the divisions keep their fraction.
    const double rate = static_cast<double>(frame_->SendMessage(WM_TIV_GET_CD_INTEREST)) / 1000.0 / 100000.0;
    // The days field is copied with its full size because it need not end in a terminator. Option
    // type '1' is a call.
    return {underlying, option->dStrikePrice, std::atoi(std::string(option->szDaysLeft, sizeof option->szDaysLeft).c_str()),
            rate, option->cOptionType == '1'};
  }
  void Picture(const char* name) {
    PumpUntil([] { return false; }, 300);
    // RDW_UPDATENOW paints before the call returns. The capture reads the screen rectangle, so
    // anything still waiting to be painted would be missing from the picture.
    frame_->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_ERASE);
    CRect rc;
    frame_->GetWindowRect(&rc);
    EXPECT_TRUE(platform::test::CaptureScreenToPng(Shot(name), &rc));
  }
};

// The expected greeks are not fixed numbers. They are solved from the option price on the chart
// and the underlying price the exchange answered, so the check holds wherever the demo market
// stands.
TEST_F(InfoScreensFrameTest, GreeksOfTheAtTheMoneyCallWithDeltaAndVega) {
  auto* screen = OpenFromMenu<COptionGrixChartScreen>(5406);
  ASSERT_NE(screen, nullptr);
  COptionInfoRightWnd* pane = screen->GetBaseWnd().GetRightWnd();
  ASSERT_TRUE(ChooseGoldSeries(screen->GetBaseWnd(), 1)) << "the at-the-money option reaches the pane";
  EXPECT_EQ(pane->GetSymbols().GetSize(), 1) << "one option across both sides";
  ASSERT_TRUE(PumpUntil([&] { return Loaded(pane, Item(pane, 0)); }, 15000)) << "the option's bars from hostsim " << State(pane);
  Tick(pane, 0);  // Delta
  Tick(pane, 3);  // Vega
  // On this screen box n shows data index n + 1, because index 0 is the option's price: box 0
  // gives item 1 and box 3 gives item 4.
  const ChartItem* delta = Item(pane, 1);
  const ChartItem* vega = Item(pane, 4);
  ASSERT_TRUE(PumpUntil([&] { return Loaded(pane, delta) && Loaded(pane, vega); }, 5000));
  EXPECT_GT(Nonzero(delta), 0) << "the option priced against its underlying";
  // The exchange moves the underlying 3 % above the strike: the newest delta and vega drawn
  // are the test's Black-Scholes of the option's drawn price against the new underlying.
  auto* option = static_cast<CODE_TABLE*>(pane->GetSymbols()[0]);
  const double beforeDelta = Drawn(pane, delta);
  const double underlying = MoveUnderlying(option, 1.03);
  // Price, volatility and greeks are worked out afresh on every call, since the drawn price can
  // change between two passes of the wait. The text is built just for the final call, which passes
  // a string.
  auto agrees = [&](std::string* why) {
    const termtest::bs::Terms terms = TermsOf(option, underlying);
    const double price = Drawn(pane, Item(pane, 0));
    const double iv = termtest::bs::ImpliedVolatility(terms, price);
    const double d = termtest::bs::Delta(terms, iv), v = termtest::bs::Vega(terms, iv);
    if (why != nullptr)
      *why = "price " + std::to_string(price) + ", delta " + std::to_string(Drawn(pane, delta)) + " for " +
             std::to_string(d) + " (before " + std::to_string(beforeDelta) + "), vega " +
             std::to_string(Drawn(pane, vega)) + " for " + std::to_string(v);
    // Delta must have left its old value, or a chart that never reacted could pass by closeness.
    // Vega's tolerance is relative with a small floor: for a vega of 50 it is about 0.05.
    return Drawn(pane, delta) != beforeDelta && std::fabs(Drawn(pane, delta) - d) < 1e-4 &&
           std::fabs(Drawn(pane, vega) - v) < 1e-3 * std::fabs(v) + 1e-6;
  };
  // The result is dropped on purpose: the check after it repeats the comparison and reports the
  // numbers if it fails.
  PumpUntil([&] { return agrees(nullptr); }, 15000);
  std::string why;
  EXPECT_TRUE(agrees(&why)) << why;
  EXPECT_DOUBLE_EQ(Drawn(pane, Item(pane, 0)), Quoted(option, 40, 16, Drawn(pane, Item(pane, 0))))
      << "the option's price as the exchange moved it";
  EXPECT_FALSE(Content(pane, Item(pane, 2))) << "Gamma unticked";
  ASSERT_EQ(pane->GetSeriesOrder().GetSize(), 3);
  // The order follows the data index here: delta and vega take the places after the first entry.
  EXPECT_EQ(static_cast<ChartItem*>(pane->GetSeriesOrder()[1])->nDataIndex, 1);
  EXPECT_EQ(static_cast<ChartItem*>(pane->GetSeriesOrder()[2])->nDataIndex, 4);
  Picture("option-greeks.png");
}

TEST_F(InfoScreensFrameTest, HistoricalVolatilityOfContinuousGoldOverFiveTwentyAndSixtyDays) {
  auto* screen = OpenFromMenu<COptionHVScreen>(5404);
  ASSERT_NE(screen, nullptr);
  COptionInfoChartBaseWnd& base = screen->GetBaseWnd();
  COptionInfoRightWnd* pane = base.GetRightWnd();
  COptionInfoLinkingCodeListWnd* linking = base.GetLeftWnd()->GetLinkingWnd();
  ASSERT_NE(linking, nullptr) << "the linking code list";
  // The record found here is compared by pointer below, so the pane must hold this very entry of
  // the code table.
  CODE_TABLE* gold = CCodeTableMan::GetCodeRecord("au00", 1);
  linking->GetDataWnd()->GetSelector().SetExchangeCodeFu("SHFE");
  // The selection is tried again on each pass, because it succeeds only once the list has a row
  // for the code. The pane must then hold gold and nothing else, so a symbol it had before does
  // not satisfy the wait.
  ASSERT_TRUE(PumpUntil([&] {
    CPtrArray codes;
    codes.Add(gold);
    return linking->SetSelectCode(&codes) == 1 && pane->GetSymbols().GetSize() == 1 && pane->GetSymbols()[0] == gold;
  }, 15000)) << "continuous gold chosen in the list " << State(pane) << " rows "
             << linking->GetDataWnd()->GetGrid().GetNumberRows();
  const ChartItem* five = Item(pane, 0);
  ASSERT_TRUE(PumpUntil([&] { return Loaded(pane, five); }, 15000)) << "the futures' daily history from hostsim " << State(pane);
  // Here the box number equals the data index, unlike on the greeks screen.
  Tick(pane, 2);  // 20 days
  Tick(pane, 4);  // 60 days
  EXPECT_TRUE(Content(pane, five));
  EXPECT_TRUE(Content(pane, Item(pane, 2)));
  const int days = static_cast<int>(five->points.GetSize());
  // The 60-day series is drawn only if the history is long enough, and the test accepts either: 59
  // days expect no content, 60 expect some.
  EXPECT_EQ(Content(pane, Item(pane, 4)), days >= 60) << days << " days of history";
  // The first full five-day window ends on the fifth day, so 30 days give 26 values and 3 days
  // give none.
  EXPECT_EQ(Nonzero(five), days - 4 > 0 ? days - 4 : 0) << "the five-day series leads with four zeros";
  Picture("option-hv.png");
}

TEST_F(InfoScreensFrameTest, ImpliedVolatilityWithItsAverageAndDifference) {
  auto* screen = OpenFromMenu<COptionIVChartScreen>(5405);
  ASSERT_NE(screen, nullptr);
  COptionInfoRightWnd* pane = screen->GetBaseWnd().GetRightWnd();
  ASSERT_TRUE(ChooseGoldSeries(screen->GetBaseWnd(), 1));
  ASSERT_TRUE(PumpUntil([&] { return Loaded(pane, Item(pane, 0)); }, 15000)) << "daily bars priced from hostsim " << State(pane);
  EXPECT_EQ(pane->IsChecked(0), 0) << "no series ticked by itself";
  Tick(pane, 0);  // the average
  Tick(pane, 1);  // the call average less the put average
  // The average and the difference are derived items, hence the third argument; the option's own
  // volatility is the plain item 0.
  const ChartItem* average = Item(pane, 1, 1);
  const ChartItem* difference = Item(pane, 2, 1);
  ASSERT_TRUE(PumpUntil([&] { return Loaded(pane, average) && Loaded(pane, difference); }, 5000));
  EXPECT_GT(Nonzero(Item(pane, 0)), 0) << "the option's own IV";
  EXPECT_GT(Nonzero(average), 0);
  // The exchange moves the underlying 3 % below the strike: the newest IV drawn is the
  // test's from the exchange's new prices of the option and the underlying.
  auto* option = static_cast<CODE_TABLE*>(pane->GetSymbols()[0]);
  const double before = Drawn(pane, Item(pane, 0));
  const double underlying = MoveUnderlying(option, 0.97);
  ASSERT_TRUE(PumpUntil([&] { return Drawn(pane, Item(pane, 0)) != before; }, 15000)) << "the IV follows the market";
  // This chart draws the volatility and not the price, so the price has to come from the data
  // server. It is read after the chart has moved, and 56 characters cover the 16-character price
  // at offset 40.
  const std::string quoted = Snapshot(option);
  ASSERT_GE(quoted.size(), 56u);
  const double iv = termtest::bs::ImpliedVolatility(TermsOf(option, underlying), std::atof(quoted.substr(40, 16).c_str()));
  // A second wait, because the first one ended at the first change and the drawn value may still
  // be on its way to the final one.
  EXPECT_TRUE(PumpUntil([&] { return std::fabs(Drawn(pane, Item(pane, 0)) - iv) < 1e-3; }, 5000))
      << Drawn(pane, Item(pane, 0)) << " for " << iv << " (before " << before << ")";
  Picture("option-iv.png");
}

TEST_F(InfoScreensFrameTest, OpenInterestOfTheAtTheMoneyCall) {
  auto* screen = OpenFromMenu<COptionOpenInterestScreen>(5403);
  ASSERT_NE(screen, nullptr);
  COptionInfoRightWnd* pane = screen->GetBaseWnd().GetRightWnd();
  ASSERT_TRUE(ChooseGoldSeries(screen->GetBaseWnd(), 1));
  const ChartItem* interest = Item(pane, 1);
  ASSERT_TRUE(PumpUntil([&] { return Loaded(pane, interest) && Loaded(pane, Item(pane, 2)); }, 15000)) << State(pane);
  EXPECT_GT(Nonzero(interest), 0) << "open interest from hostsim's bars";
  // The exchange moves the underlying and with it the option's price and open interest: the
  // newest drawn are the exchange's.
  auto* option = static_cast<CODE_TABLE*>(pane->GetSymbols()[0]);
  const double before = Drawn(pane, Item(pane, 0));
  MoveUnderlying(option, 1.03);
  // The price is waited for first; its new value then tells Quoted which snapshot to look for, so
  // that open interest and price are compared from the same market state.
  ASSERT_TRUE(PumpUntil([&] { return Drawn(pane, Item(pane, 0)) != before; }, 15000)) << "the price follows the market";
  EXPECT_DOUBLE_EQ(Drawn(pane, interest), Quoted(option, 83, 10, Drawn(pane, Item(pane, 0)))) << "the exchange's open interest";
  ASSERT_EQ(pane->GetSeriesOrder().GetSize(), 2) << "the changes share the open interest's pane";
  Picture("option-oi.png");
}

TEST_F(InfoScreensFrameTest, PriceCompositionOfTheAtTheMoneyStraddle) {
  auto* screen = OpenFromMenu<COptionPriceComposeScreen>(5407);
  ASSERT_NE(screen, nullptr);
  COptionInfoRightWnd* pane = screen->GetBaseWnd().GetRightWnd();
  ASSERT_TRUE(ChooseGoldSeries(screen->GetBaseWnd(), 2)) << "the at-the-money call and put";
  auto* call = static_cast<CODE_TABLE*>(pane->GetSymbols()[0]);
  auto* put = static_cast<CODE_TABLE*>(pane->GetSymbols()[1]);
  // Both options have a plain item 0, so the code is needed to tell them apart.
  ASSERT_TRUE(PumpUntil([&] { return Loaded(pane, Item(pane, 0, 0, call)) && Loaded(pane, Item(pane, 0, 0, put)); }, 15000)) << State(pane);
  Tick(pane, 1);  // 综合价格
  const ChartItem* sum = Item(pane, 1, 1);
  ASSERT_TRUE(PumpUntil([&] { return Loaded(pane, sum); }, 5000));
  const auto* newest = static_cast<const ChartPoint*>(sum->points[0]);
  // The legs' bars are matched by date and time and not by position, since one option can have a
  // bar the other lacks. A call at 12.5 and a put at 9.0 must plot 21.5.
  const ChartPoint* c = pane->FindPoint(newest->dDate, newest->dTime, Item(pane, 0, 0, call)->points);
  const ChartPoint* p = pane->FindPoint(newest->dDate, newest->dTime, Item(pane, 0, 0, put)->points);
  ASSERT_NE(c, nullptr);
  ASSERT_NE(p, nullptr);
  EXPECT_NEAR(newest->dPlot, c->dValue + p->dValue, 1e-9) << "the straddle's sum";
  Picture("option-price-compose.png");
}

TEST_F(InfoScreensFrameTest, CallPutRatiosOfTheAtTheMoneyPair) {
  auto* screen = OpenFromMenu<COptionRatioScreen>(5401);
  ASSERT_NE(screen, nullptr);
  COptionInfoRightWnd* pane = screen->GetBaseWnd().GetRightWnd();
  ASSERT_TRUE(ChooseGoldSeries(screen->GetBaseWnd(), 2)) << "the at-the-money call and put";
  // This box is ticked without the test's doing, which is why only the amount ratio is ticked
  // below.
  EXPECT_EQ(pane->IsChecked(0), 1) << "the volume ratio ticked for the first option";
  Tick(pane, 1);  // the trading-amount ratio
  const ChartItem* volume = Item(pane, 1, 1);
  const ChartItem* amount = Item(pane, 2, 1);
  ASSERT_TRUE(PumpUntil([&] { return Loaded(pane, volume) && Loaded(pane, amount); }, 15000)) << State(pane);
  EXPECT_GT(Nonzero(volume), 0) << "hostsim's bars trade both sides";
  // By hand at the newest bar both options have.
  auto* call = static_cast<CODE_TABLE*>(pane->GetSymbols()[0]);
  auto* put = static_cast<CODE_TABLE*>(pane->GetSymbols()[1]);
  // The pane's order of the two is not assumed. It would not matter for a sum, but the ratio is
  // put over call.
  if (call->cOptionType != '1') std::swap(call, put);
  const auto* at = static_cast<const ChartPoint*>(volume->points[1]);
  const ChartPoint* c = pane->FindPoint(at->dDate, at->dTime, Item(pane, 5, 0, call)->points);
  const ChartPoint* p = pane->FindPoint(at->dDate, at->dTime, Item(pane, 5, 0, put)->points);
  ASSERT_NE(c, nullptr);
  ASSERT_NE(p, nullptr);
  // A put volume of 30 against a call volume of 40 gives 75; a call volume of 0 gives 0 instead of
  // a division by zero.
  EXPECT_NEAR(at->dPlot, c->dValue != 0 ? p->dValue / c->dValue * 100 : 0, 1e-9) << "a day's put volume against its call volume";
  // The pane keeps each option's own volume as input for the ratio without drawing it.
  EXPECT_FALSE(Content(pane, Item(pane, 5, 0, call))) << "the own series are not drawn";
  Picture("option-ratio.png");
}

TEST_F(InfoScreensFrameTest, RiseAndFallRatesOfTheAtTheMoneyPairAgainstBothBases) {
  auto* screen = OpenFromMenu<COptionTodayDungrakRateScreen>(5402);
  ASSERT_NE(screen, nullptr);
  // The period, the base selector and the rate base are reached through this derived pane type, so
  // the cast is checked before use.
  auto* pane = dynamic_cast<COptionTodayDungrakRightWnd*>(screen->GetBaseWnd().GetRightWnd());
  ASSERT_NE(pane, nullptr);
  // By day: hostsim's minutes end at the exchange's clock.
  pane->SetPeriod(4, 1);
  ASSERT_TRUE(ChooseGoldSeries(screen->GetBaseWnd(), 2)) << "the at-the-money call and put";
  auto* call = static_cast<CODE_TABLE*>(pane->GetSymbols()[0]);
  ASSERT_TRUE(PumpUntil([&] { return Loaded(pane, Item(pane, 0, 0, call)); }, 15000)) << State(pane);
  const ChartItem* rate = Item(pane, 0, 0, call);
  // The next lines read indices 1 and 2, the two bars behind the newest, so at least three are
  // needed.
  ASSERT_GT(rate->points.GetSize(), 2);
  const auto* day = static_cast<const ChartPoint*>(rate->points[1]);
  const auto* before = static_cast<const ChartPoint*>(rate->points[2]);
  // A close of 103 after one of 100 plots 3.
  EXPECT_NEAR(day->dPlot, (day->dPrice - before->dPrice) / before->dPrice * 100, 1e-9) << "against the day before's close";
  // The open as the base: the bars come again.
  pane->GetBaseSelector()->SetCurSel(1);
  // SetCurSel changes the selection without notifying the parent, so the notification is sent by
  // hand.
  pane->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_OPTINFO_RATE_BASE, CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(pane->GetBaseSelector()->GetSafeHwnd()));
  EXPECT_EQ(pane->GetRateBase(), 1);
  // The item is looked up again and not taken from rate, which was found before the reload.
  ASSERT_TRUE(PumpUntil([&] { return Loaded(pane, Item(pane, 0, 0, call)); }, 15000)) << State(pane);
  EXPECT_GT(Nonzero(Item(pane, 0, 0, call)), 0);
  Picture("option-rate.png");
}

}  // namespace infoscreensframe
