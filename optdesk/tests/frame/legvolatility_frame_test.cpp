// The strategy-analysis screen's legs in the connected terminal: what they solve back from
// the demo servers' option prices is the volatility the servers price the series at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "basekit/datetime.h"
#include "basekit/window_messages.h"
#include "greeks/pricing.h"
#include "optdesk/analysis.h"
#include "optdesk/leggrid.h"
#include "optionmodel.h"
#include "platform/testing/capture.h"
#include "support/connected_frame.h"
#include "symboltable/symboltable.h"

namespace fs = std::filesystem;

namespace legvolatilityframe {

using termtest::PumpUntil;

// OPTDESK_SCREENSHOT_DIR is both an environment variable, read at run time, and a macro that
// serves when the variable is not set.
std::string Shot(const char* name) {
  const char* dir = std::getenv("OPTDESK_SCREENSHOT_DIR");
  const std::string folder = dir != nullptr ? dir : OPTDESK_SCREENSHOT_DIR;
  fs::create_directories(folder);
  return folder + "/" + name;
}

// The exchange's trading day is the terminal's, so both count the same days to expiry.
class LegVolatilityFrameTest : public termtest::ConnectedFrameFixture {
 protected:
  bool WithExchange() const override { return true; }
  void ConfigureExchange(ctpsim::ExchangeOptions& o) override {
    // The date is worked out once and kept, so the exchange and the later count of days use the
    // same value even if the terminal's trading day rolls over during the test.
    o.startDate = CalcTradingDate();
    tradingDay_ = o.startDate;
  }
  static inline std::string s_dist;
  static void SetUpTestSuite() { s_dist = fs::current_path().string(); }
  void SetUp() override {
    ConnectedFrameFixture::SetUp();
    // Stops here if the base fixture failed, since the code below uses its folder and frame.
    if (HasFatalFailure()) return;
    fs::create_directories(folder_->File("Table"));
    fs::create_directories(folder_->File("SysFiles/Default"));
    // The delivered menu, as the program folder holds it.
    for (const char* file : {"Table/menu_china.tbl", "Table/menu.tbl", "SysFiles/Default/ScreenDef.ini"})
      fs::copy_file(s_dist + "/" + file, folder_->File(file), fs::copy_options::overwrite_existing);
    // User level and menu are static state shared by the whole process; TearDown clears both
    // again.
    CMainMenuMan::ResetMainMenuOnMemory();
    CMainMenuMan::ConvUserLevel("S1demo01");
    ASSERT_EQ(CMainMenuMan::SetMainMenuOnMemory(), 1);
    frame_->GetMDIClient()->SetMDIMode(0);
    frame_->SetWindowPos(nullptr, 0, 0, 1300, 760, SWP_NOZORDER | SWP_SHOWWINDOW);
    frame_->RecalcLayout();
    PumpUntil([] { return false; }, 50);
  }
  void TearDown() override {
    // Screens are closed while the frame is alive, and the pump after it handles what they posted.
    // The frame is null if SetUp stopped early.
    if (frame_ != nullptr) frame_->GetMDIClient()->TerminateAllScreens();
    PumpUntil([] { return false; }, 20);
    ConnectedFrameFixture::TearDown();
    CMainMenuMan::ResetMainMenuOnMemory();
    CMainMenuMan::ConvUserLevel("");
  }
  // A demo option whose underlying futures is in the code table, and that futures.
  CODE_TABLE* DemoOption(CODE_TABLE** future) {
    // Options missing from the code table, of another kind, or without a known futures are passed
    // over. The out parameter is written only on success; with no match the result is null and it
    // keeps its value.
    for (const instruments::Instrument& in : set_.instruments) {
      if (!in.IsOption()) continue;
      CODE_TABLE* o = CCodeTableMan::GetCodeRecord(in.code.c_str(), 1);
      if (o == nullptr || o->cInstKind != '6') continue;
      // The code is cut at its terminator or at 31 characters, and the lookup below uses it
      // trimmed of padding.
      CString und(o->szUnderlyingCode, static_cast<int>(::strnlen(o->szUnderlyingCode, 31)));
      if (CODE_TABLE* f = CCodeTableMan::GetCodeRecord(und.Trim(), 1)) {
        *future = f;
        return o;
      }
    }
    return nullptr;
  }
  // The index is not checked, so it must be below the size of the leg list.
  static OPT_JONGINFO* Leg(COptionMainWnd* main, int i) { return static_cast<OPT_JONGINFO*>(main->GetLegList()[i]); }
  CScreenBase* OpenFromMenu(int number) {
    frame_->SendMessage(WM_TIV_OPEN_SCREEN, static_cast<WPARAM>(number), 0);
    CDockStation* station = frame_->GetMDIClient()->GetCurrentStation();
    return station != nullptr ? station->GetActiveScreenBase() : nullptr;
  }
  void Picture(const char* name) {
    PumpUntil([] { return false; }, 200);
    frame_->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_ERASE);
    CRect rc;
    frame_->GetWindowRect(&rc);
    EXPECT_TRUE(platform::test::CaptureScreenToPng(Shot(name), &rc));
  }
  int tradingDay_ = 0;
};

// Two calls and two puts at the strikes around the futures' price follow the exchange's
// ticks, and what the legs solve back from the demo servers' prices is the volatility the
// servers price the series at.
TEST_F(LegVolatilityFrameTest, FourLegsFollowTheExchangeAtTheServersVolatility) {
  CODE_TABLE* future = nullptr;
  CODE_TABLE* option = DemoOption(&future);
  ASSERT_NE(option, nullptr);
  // A null screen passes through dynamic_cast as null, so one assertion covers both a screen that
  // did not open and one of another type.
  auto* screen = dynamic_cast<COptStgAnalysisScreen*>(OpenFromMenu(5501));
  ASSERT_NE(screen, nullptr);
  COptionMainWnd* main = screen->GetMainWnd();
  COptionBaseGrid* grid = main->GetGridWnd()->GetLegGrid();
  // The series code and the futures code come from different fields and are passed on separately.
  // The series code also finds the instrument whose previous settlement the volatilities are taken
  // at.
  const CString series(option->szOptUnderlying, static_cast<int>(::strnlen(option->szOptUnderlying, 31)));
  const CString futures(future->szCode, static_cast<int>(::strnlen(future->szCode, 31)));
  main->SelChangeMonthCombo(CString(future->szExchangeId), series, futures, CString(future->szMonth));
  const instruments::Instrument* seriesFuture = set_.Find(series.GetString());
  ASSERT_NE(seriesFuture, nullptr);
  // The maps sort by strike, which the search for the neighbouring strikes relies on.
  std::map<double, CODE_TABLE*> calls, puts;
  for (const instruments::Instrument& in : set_.instruments) {
    // Futures and options missing from the code table both become null here and are skipped by one
    // test.
    CODE_TABLE* o = in.IsOption() ? CCodeTableMan::GetCodeRecord(in.code.c_str(), 1) : nullptr;
    if (o == nullptr || CString(o->szOptUnderlying, static_cast<int>(::strnlen(o->szOptUnderlying, 31))) != series)
      continue;
    (o->cOptionType == '1' ? calls : puts)[o->dStrikePrice] = o;
  }
  // With strikes 3900, 4000 and 4100 and a settlement of 4020, high is 4100 and low 4000. A
  // settlement of exactly 4000 gives 4000 and 3900.
  auto above = calls.lower_bound(seriesFuture->preSettle);
  ASSERT_NE(above, calls.end());
  // Without a strike below, std::prev would step before the start of the map.
  ASSERT_NE(above, calls.begin());
  const double high = above->first, low = std::prev(above)->first;
  // Checked before the puts are read with operator[], which would insert a null code for a missing
  // strike.
  ASSERT_TRUE(puts.count(high) && puts.count(low));
  CPtrArray legs;
  for (CODE_TABLE* code : {calls[low], calls[high], puts[low], puts[high]}) {
    auto* leg = new OPT_JONGINFO;
    leg->pCode = code;
    // The size before adding gives sides 0, 1, 0, 1, so the calls and the puts each get both
    // sides.
    leg->bSide = static_cast<BYTE>(legs.GetSize() % 2);
    legs.Add(leg);
  }
  main->AddFromStrategy(&legs, 0);
  ASSERT_EQ(main->GetLegList().GetSize(), 4);
  ASSERT_TRUE(PumpUntil([&] {
    for (LONG r = 0; r < 4; ++r)
      if (grid->RowRecord(r) == nullptr || grid->RowRecord(r)->legStatus < 0) return false;
    return true;
  }, 15000)) << "the four legs' quotes";
  // Each leg's implied volatility against the servers' volatility of its option.
  auto checkVolatilities = [&](const char* when) {
    // Row r of the grid is compared with leg r of the list, so the two must stay in the same
    // order.
    for (LONG r = 0; r < 4; ++r) {
      const OPT_LEG_ROW* row = grid->RowRecord(r);
      const CODE_TABLE* code = Leg(main, static_cast<int>(r))->pCode;
      const instruments::Instrument* in = set_.Find(code->szCode);
      ASSERT_NE(in, nullptr);
      // One byte more than is copied and zeroed, so the text ends properly even when all four
      // characters are digits.
      char days[5] = {};
      std::memcpy(days, code->szDaysLeft, 4);
      // Compared before the volatility, because a different day count would shift the solved value
      // and hide the cause.
      ASSERT_EQ(std::atoi(days), greeks::CountDaysToExpiry(in->expireDate, tradingDay_)) << "the same days as the servers";
      // The expected value uses the previous settlement, not the moving price, so it stays the
      // same from tick to tick.
      EXPECT_NEAR(row->dIV, optionmodel::Volatility(*in, seriesFuture->preSettle), 0.5)
          << when << " " << in->code << " at " << row->dPrice;
    }
  };
  checkVolatilities("snapshot");
  // The exchange's ticks move every leg's price; the volatilities stay.
  double first[4];
  for (LONG r = 0; r < 4; ++r) first[r] = grid->RowRecord(r)->dPrice;
  auto allMoved = [&] {
    // Stricter than the first wait: the status must be exactly 1 and the price must differ from
    // the first one. A leg that has come back to its first price counts as not moved.
    for (LONG r = 0; r < 4; ++r)
      if (grid->RowRecord(r)->dPrice == first[r] || grid->RowRecord(r)->legStatus != 1) return false;
    return true;
  };
  // One tick need not move all four legs, so up to 60 are sent, and the loop ends as soon as every
  // leg has moved. The volatilities are checked after each tick, not just at the end.
  for (int i = 0; i < 60 && !allMoved(); ++i) {
    ASSERT_EQ(exchange_.Command("tick").rfind("OK", 0), 0u);
    PumpUntil([&] { return allMoved(); }, 300);
    checkVolatilities("tick");
  }
  // The loop also ends when its ticks run out, so the outcome is tested here.
  EXPECT_TRUE(allMoved()) << "every leg followed the exchange";
  // Lets quotes still under way arrive before the last comparison.
  PumpUntil([] { return false; }, 300);
  checkVolatilities("last tick");
  Picture("strategy-legs-volatility.png");
}

}  // namespace legvolatilityframe
