// The option rank analysis in the connected terminal: the table (5301) and the graph (5302)
// opened from their menu entries on a demo series, hostsim's snapshot ranking the table by
// turnover, the greeks service's quotes and greeks moving values without moving rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "basekit/window_messages.h"
#include "optdesk/rankanalysis.h"
#include "platform/testing/capture.h"
#include "support/blackscholes.h"
#include "support/connected_frame.h"
#include "symboltable/symboltable.h"

namespace fs = std::filesystem;

namespace rankanalysisframe {

using termtest::PumpUntil;

// The environment variable OPTDESK_SCREENSHOT_DIR wins over the macro of the same name, which is
// the folder fixed at build time. The folder is created on every call, so a picture can be written
// on a first run.
std::string Shot(const char* name) {
  const char* dir = std::getenv("OPTDESK_SCREENSHOT_DIR");
  const std::string folder = dir != nullptr ? dir : OPTDESK_SCREENSHOT_DIR;
  fs::create_directories(folder);
  return folder + "/" + name;
}

// Fixture for both rank analysis tests: a connected terminal with an exchange, given its own copy
// of the menu tables so that screens can be opened by menu number.
class RankAnalysisFrameTest : public termtest::ConnectedFrameFixture {
 protected:
  bool WithExchange() const override { return true; }

  static inline std::string s_dist;
  // Taken once, before the first SetUp of the suite, so the copies there read from the directory
  // the program was started in, whatever the current directory is by then.
  static void SetUpTestSuite() { s_dist = fs::current_path().string(); }

  void SetUp() override {
    ConnectedFrameFixture::SetUp();
    // An ASSERT that fails in the base SetUp only leaves that function. Without this check the
    // lines below would go on with a frame that may not exist.
    if (HasFatalFailure()) return;
    fs::create_directories(folder_->File("Table"));
    fs::create_directories(folder_->File("SysFiles/Default"));
    for (const char* file : {"Table/menu_china.tbl", "Table/menu.tbl", "SysFiles/Default/ScreenDef.ini"})
      fs::copy_file(s_dist + "/" + file, folder_->File(file), fs::copy_options::overwrite_existing);
    // The menu is static state built from the files just copied, so the copies come first, then
    // the reset, then the user level, and the load last.
    CMainMenuMan::ResetMainMenuOnMemory();
    CMainMenuMan::ConvUserLevel("S1demo01");
    ASSERT_EQ(CMainMenuMan::SetMainMenuOnMemory(), 1);
    frame_->GetMDIClient()->SetMDIMode(0);
    frame_->SetWindowPos(nullptr, 0, 0, 1300, 760, SWP_NOZORDER | SWP_SHOWWINDOW);
    frame_->RecalcLayout();
    PumpUntil([] { return false; }, 50);
  }
  void TearDown() override {
    // Screens are closed while the frame still exists, and the pump lets their pending messages
    // run before the base class takes the frame down. The pointer is null when SetUp failed early.
    if (frame_ != nullptr) frame_->GetMDIClient()->TerminateAllScreens();
    PumpUntil([] { return false; }, 20);
    ConnectedFrameFixture::TearDown();
    CMainMenuMan::ResetMainMenuOnMemory();
    CMainMenuMan::ConvUserLevel("");
  }
  COptRankAnalysisScreen* OpenFromMenu(int number) {
    frame_->SendMessage(WM_TIV_OPEN_SCREEN, static_cast<WPARAM>(number), 0);
    CDockStation* station = frame_->GetMDIClient()->GetCurrentStation();
    // Null both when no station is open and when the active screen is of another type, so the
    // caller's ASSERT_NE covers either case.
    return station != nullptr ? dynamic_cast<COptRankAnalysisScreen*>(station->GetActiveScreenBase()) : nullptr;
  }
  void Picture(const char* name) {
    // The condition is never true, so this is a plain 200 ms wait that keeps handling messages;
    // late updates are painted before the capture.
    PumpUntil([] { return false; }, 200);
    frame_->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_ERASE);
    CRect rc;
    frame_->GetWindowRect(&rc);
    EXPECT_TRUE(platform::test::CaptureScreenToPng(Shot(name), &rc));
  }
  // A demo series with the most options: its exchange, chain key and month.
  bool DemoSeries(CString* exchange, CString* chain, CString* month) {
    INT_PTR best = 0;
    for (const instruments::Instrument& in : set_.instruments) {
      if (!in.IsOption()) continue;
      CODE_TABLE* o = CCodeTableMan::GetCodeRecord(in.code.c_str(), 1);
      if (o == nullptr) continue;
      // The record's text fields are read with a length limit, so a field filled to its end
      // without a terminator is not overrun.
      CString key(o->szOptUnderlying, static_cast<int>(::strnlen(o->szOptUnderlying, 31)));
      CString ex(o->szExchangeId, static_cast<int>(::strnlen(o->szExchangeId, 9)));
      CString m(o->szMonth, static_cast<int>(::strnlen(o->szMonth, 31)));
      key.Trim();
      ex.Trim();
      // Keeps the last four characters: 202702 would become 2702, and a month already of four
      // characters stays as it is.
      m = m.Trim().Right(4);
      CPtrArray codes;
      COptRankAnalysisWnd lister;
      // Only a strictly longer list replaces the best one. Of two series with equally many options
      // the first stays, and an empty list is never taken because best starts at 0.
      if (!lister.GetUseCodeArray(&codes, ex, key, m) || codes.GetSize() <= best) continue;
      best = codes.GetSize();
      *exchange = ex;
      *chain = key;
      *month = m;
    }
    return best > 0;
  }
  // A click on a view's radio button.
  static void Click(CWnd* view, UINT id) {
    CWnd* button = view->GetDlgItem(static_cast<int>(id));
    ASSERT_NE(button, nullptr);
    // BM_CLICK makes the button notify its parent as a mouse click would, so the view's own
    // handler runs before SendMessage returns.
    button->SendMessage(BM_CLICK);
  }
  static std::string Text(COptRankAnalysisTableGrid& grid, int col, LONG row) {
    const char* t = grid.QuickGetText(col, row);
    return t != nullptr ? t : "";
  }
  // Turns a cell's text into a value: "1,234.5" gives 1234.5. An empty cell or "-" gives NAN,
  // which fails every ordered comparison, so a cell not yet filled cannot pass for a match.
  static double Number(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), ','), text.end());
    return text.empty() || text == "-" ? NAN : std::strtod(text.c_str(), nullptr);
  }
  // The rows as record pointers, top to bottom. Two results are equal only if the same records
  // stand in the same rows; changed values inside a record make no difference.
  static std::vector<const RankRowRecord*> Order(COptRankAnalysisTableGrid& grid) {
    std::vector<const RankRowRecord*> out;
    for (LONG r = 0; r < grid.GetNumberRows(); ++r) out.push_back(grid.RowRecord(r));
    return out;
  }
};

TEST_F(RankAnalysisFrameTest, TheTableRanksADemoSeriesByTurnoverAndFollowsTheMarket) {
  ASSERT_EQ(exchange_.Command("sessions open"), "OK");
  COptRankAnalysisScreen* screen = OpenFromMenu(5301);
  ASSERT_NE(screen, nullptr) << "5301 opens the rank analysis screen";
  COptRankAnalysisWnd& main = screen->GetMainWnd();
  EXPECT_EQ(main.GetTabIdx(), 0) << "mode A: the table";
  EXPECT_EQ(std::string(screen->GetTitle()), "排名表");
  auto* table = dynamic_cast<COptRankAnalysisTableWnd*>(main.GetView());
  ASSERT_NE(table, nullptr);
  EXPECT_TRUE(main.IsInitialized());
  CString exchange, chain, month;
  ASSERT_TRUE(DemoSeries(&exchange, &chain, &month));
  // Trades at the exchange give three calls of the series different turnovers, which
  // hostsim's quotes follow.
  CPtrArray series;
  ASSERT_TRUE(main.GetUseCodeArray(&series, exchange, chain, month));
  int traded = 0;
  for (INT_PTR i = 0; i < series.GetSize() && traded < 3; ++i) {
    const auto* option = static_cast<const CODE_TABLE*>(series[i]);
    if (option->cOptionType != '1') continue;
    const instruments::Instrument* in = nullptr;
    for (const instruments::Instrument& x : set_.instruments)
      if (x.code == option->szCode) in = &x;
    // A call without a positive previous settlement is passed over, as that price is the one sent
    // to the exchange below.
    if (in == nullptr || in->preSettle <= 0) continue;
    ++traded;
    // traded is already counted up here, so the three calls get 2, 4 and 6 price commands, each at
    // the call's own previous settlement.
    for (int k = 0; k < traded * 2; ++k) {
      const std::string answer = exchange_.Command("price " + in->code + " " + std::to_string(in->preSettle));
      ASSERT_EQ(answer.rfind("OK", 0), 0u) << answer;
    }
  }
  ASSERT_EQ(traded, 3);
  // Turnover first: the ranking waits for hostsim's snapshot.
  main.SelChangeMonthCombo(exchange, chain, "", month);
  ASSERT_GT(main.GetCodes().GetSize(), 2);
  EXPECT_EQ(main.GetRegisterKind(), RANK_REGISTER_TABLE);
  Click(table, IDC_RANK_RADIO0 + 2);
  COptRankAnalysisTableGrid& calls = table->GetCallGrid();
  ASSERT_GT(calls.GetNumberRows(), 1);
  auto turnover = [](const RankRowRecord* r) { return r->values[RANK_TURNOVER]; };
  auto withTurnover = [&] {
    int n = 0;
    for (LONG r = 0; r < calls.GetNumberRows(); ++r) n += turnover(calls.RowRecord(r)) > 0 ? 1 : 0;
    return n;
  };
  // hostsim takes the exchange's trades from its feed: the series is asked again until its
  // snapshot holds them.
  for (int round = 0; round < 10 && withTurnover() < 3; ++round) {
    main.SelChangeMonthCombo(exchange, chain, "", month);
    PumpUntil([&] { return withTurnover() >= 3; }, 1500);
  }
  ASSERT_GE(withTurnover(), 3) << "hostsim's TR 1110 gives the traded calls' turnover";
  PumpUntil([&] { return !calls.IsHeld(); }, 5000);
  EXPECT_FALSE(calls.IsHeld()) << "released by the quotes or the wait";
  for (COptRankAnalysisTableGrid* grid : {&table->GetCallGrid(), &table->GetPutGrid()}) {
    const std::vector<const RankRowRecord*> order = Order(*grid);
    // Neighbours may be equal: options that have not traded all share a turnover of 0.
    for (size_t i = 1; i < order.size(); ++i)
      EXPECT_GE(turnover(order[i - 1]), turnover(order[i])) << "row " << i << " by turnover, descending";
  }
  CUGCell head;
  calls.GetCellIndirect(5, -1, &head);
  EXPECT_EQ(head.GetBitmap(), calls.GetArrow(3)) << "the descending arrow over the turnover";
  Picture("rank-table-live.png");

  // The exchange moves the series' underlying 3 % above the middle strike: the three calls
  // nearest to it show new prices, and their IV and delta are the test's Black-Scholes of
  // the shown price against the new underlying; the rows stay where the ranking put them.
  const std::vector<const RankRowRecord*> before = Order(calls);
  const CODE_TABLE* first = before.front()->pCode;
  const std::string underlyingCode(first->szUnderlyingCode, ::strnlen(first->szUnderlyingCode, 31));
  std::vector<double> strikes;
  for (const RankRowRecord* r : before) strikes.push_back(r->pCode->dStrikePrice);
  std::sort(strikes.begin(), strikes.end());
  // The middle strike is the one at index size / 2: of 3800, 3900 and 4000 it is 3900, and the
  // price asked for is 4017. With an even count it is the upper of the two middle ones.
  const std::string answer =
      exchange_.Command("price " + underlyingCode + " " + std::to_string(strikes[strikes.size() / 2] * 1.03));
  ASSERT_EQ(answer.rfind("OK ", 0), 0u) << answer;
  // The price is read from the exchange's answer, after "OK ", and not from the request, so the
  // expected values rest on what the exchange reports.
  const double underlying = std::strtod(answer.c_str() + 3, nullptr);
  std::vector<LONG> near;
  for (LONG r = 0; r < calls.GetNumberRows(); ++r) near.push_back(r);
  std::sort(near.begin(), near.end(), [&](LONG a, LONG b) {
    return std::fabs(calls.RowRecord(a)->pCode->dStrikePrice - underlying) < std::fabs(calls.RowRecord(b)->pCode->dStrikePrice - underlying);
  });
  // Shrinks the list to the three nearest rows. The earlier check for three calls with turnover
  // ensures that at least three exist; with fewer, resize would add row 0 again.
  near.resize(3);
  std::vector<std::string> prices;
  for (LONG r : near) prices.push_back(Text(calls, 1, r));
  // The message returns a whole number that is divided by 100,000,000 in all: 2,500,000 would be a
  // rate of 0.025, a fraction and not a percentage.
  const double rate = static_cast<double>(frame_->SendMessage(WM_TIV_GET_CD_INTEREST)) / 1000.0 / 100000.0;
  // True when all three rows show a changed price and the matching IV and delta. The polling
  // passes null for why; the final call passes a string to get the disagreements for the failure
  // message.
  auto agrees = [&](std::string* why) {
    std::string out;
    for (size_t i = 0; i < near.size(); ++i) {
      const LONG r = near[i];
      const CODE_TABLE* code = calls.RowRecord(r)->pCode;
      const termtest::bs::Terms terms{underlying, code->dStrikePrice,
                                      std::atoi(std::string(code->szDaysLeft, sizeof code->szDaysLeft).c_str()), rate, true};
      const double iv = termtest::bs::ImpliedVolatility(terms, Number(Text(calls, 1, r)));
      const double delta = termtest::bs::Delta(terms, iv);
      // Columns 1, 6 and 12 hold price, IV and delta. The limits are half a unit of the last shown
      // decimal: an IV shown as 18.37 may stand for 18.365 to 18.375. Writing !(x <= limit)
      // instead of x > limit makes a NAN count as a disagreement.
      if (Text(calls, 1, r) == prices[i] || !(std::fabs(Number(Text(calls, 6, r)) - iv) <= 0.005 + 1e-9) ||
          !(std::fabs(Number(Text(calls, 12, r)) - delta) <= 0.00005 + 1e-9))
        out += std::string(code->szCode) + ": price " + Text(calls, 1, r) + " (before " + prices[i] + "), IV " +
               Text(calls, 6, r) + " for " + std::to_string(iv) + ", delta " + Text(calls, 12, r) + " for " +
               std::to_string(delta) + "; ";
    }
    if (why != nullptr) *why = out;
    return out.empty();
  };
  // The result is not used: whether the wait succeeds or times out, the call after it decides and
  // collects the reasons.
  PumpUntil([&] { return agrees(nullptr); }, 15000);
  std::string why;
  EXPECT_TRUE(agrees(&why)) << why;
  // Prices and greeks have changed by now, yet each record must still be in the row it had before
  // the move.
  EXPECT_EQ(Order(calls), before);

  // A header clicked twice: descending, then ascending.
  calls.OnTH_LClicked(1, -1, 1, nullptr, nullptr, 0);
  // Row -1 is the header. This first click moves the ranking from turnover to the price column and
  // starts it descending; the second click on the same column reverses it.
  EXPECT_TRUE(calls.IsRankDescending());
  Picture("rank-table-price-descending.png");
  calls.OnTH_LClicked(1, -1, 1, nullptr, nullptr, 0);
  EXPECT_FALSE(calls.IsRankDescending());
  Picture("rank-table-price-ascending.png");
}

TEST_F(RankAnalysisFrameTest, TheGraphOpensOnItsTabAndDrawsTheSeries) {
  ASSERT_EQ(exchange_.Command("sessions open"), "OK");
  COptRankAnalysisScreen* screen = OpenFromMenu(5302);
  ASSERT_NE(screen, nullptr);
  COptRankAnalysisWnd& main = screen->GetMainWnd();
  EXPECT_EQ(main.GetTabIdx(), 1) << "mode B: the graph";
  EXPECT_EQ(std::string(screen->GetTitle()), "排名图");
  auto* graph = dynamic_cast<COptRankAnalysisGraphWnd*>(main.GetView());
  ASSERT_NE(graph, nullptr);
  CString exchange, chain, month;
  ASSERT_TRUE(DemoSeries(&exchange, &chain, &month));
  main.SelChangeMonthCombo(exchange, chain, "", month);
  EXPECT_EQ(main.GetRegisterKind(), RANK_REGISTER_GRAPH);
  ASSERT_GT(graph->GetGrid().GetNumberRows(), 1);
  Click(graph, IDC_RANK_RADIO0 + 6);
  // A positive maximum in either of the grid's two ranges is enough, so the wait ends as soon as
  // one of them has values.
  ASSERT_TRUE(PumpUntil([&] { return graph->GetGrid().GetRange(0).dMax > 0 || graph->GetGrid().GetRange(1).dMax > 0; },
                        15000))
      << "prices from the greeks service's quotes";
  for (int i = 0; i < 5; ++i) ASSERT_EQ(exchange_.Command("tick").rfind("OK", 0), 0u);
  // The ticks reach the screen through the message loop, so they need this pumping to be in the
  // picture.
  PumpUntil([] { return false; }, 300);
  Picture("rank-graph-live.png");
}

}  // namespace rankanalysisframe
