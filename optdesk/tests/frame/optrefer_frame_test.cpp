// The option reference board in the connected terminal: each of its six menu entries
// (5101-5106) opens its tab on a demo index-option series, live from the greeks service, and
// is pictured.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "basekit/window_messages.h"
#include "optdesk/optreferboard.h"
#include "platform/testing/capture.h"
#include "support/blackscholes.h"
#include "support/connected_frame.h"
#include "symboltable/symboltable.h"

namespace fs = std::filesystem;

namespace optreferframe {

using termtest::PumpUntil;

std::string Shot(const char* name) {
  const char* dir = std::getenv("OPTDESK_SCREENSHOT_DIR");
  const std::string folder = dir != nullptr ? dir : OPTDESK_SCREENSHOT_DIR;
  fs::create_directories(folder);
  return folder + "/" + name;
}

std::string CellText(CBasicGridCtrl* g, int col, long row) {
  const char* t = g != nullptr ? g->QuickGetText(col, row) : nullptr;
  return t != nullptr ? t : "";
}

double Number(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), ','), text.end());
  return text.empty() || text == "-" ? NAN : std::strtod(text.c_str(), nullptr);
}

class OptionReferFrameTest : public termtest::ConnectedFrameFixture {
 protected:
  bool WithExchange() const override { return true; }
  void ConfigureExchange(ctpsim::ExchangeOptions& options) override { options.marketMode = 1; }

  static inline std::string s_dist;
  static void SetUpTestSuite() { s_dist = fs::current_path().string(); }

  void SetUp() override {
    ConnectedFrameFixture::SetUp();
    if (HasFatalFailure()) return;
    fs::create_directories(folder_->File("Table"));
    fs::create_directories(folder_->File("SysFiles/Default"));
    for (const char* file : {"Table/menu_china.tbl", "Table/menu.tbl", "SysFiles/Default/ScreenDef.ini"})
      fs::copy_file(s_dist + "/" + file, folder_->File(file), fs::copy_options::overwrite_existing);
    CMainMenuMan::ResetMainMenuOnMemory();
    CMainMenuMan::ConvUserLevel("S1demo01");
    ASSERT_EQ(CMainMenuMan::SetMainMenuOnMemory(), 1);
    frame_->GetMDIClient()->SetMDIMode(0);
    frame_->SetWindowPos(nullptr, 0, 0, 1300, 760, SWP_NOZORDER | SWP_SHOWWINDOW);
    frame_->RecalcLayout();
    PumpUntil([] { return false; }, 50);
  }
  void TearDown() override {
    if (frame_ != nullptr) frame_->GetMDIClient()->TerminateAllScreens();
    PumpUntil([] { return false; }, 20);
    ConnectedFrameFixture::TearDown();
    CMainMenuMan::ResetMainMenuOnMemory();
    CMainMenuMan::ConvUserLevel("");
  }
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
};

// Each tab follows the exchange: the underlying moved by the exchange, the price of an
// option in the middle of the tab becomes the exchange's new price for it, and where the tab
// shows them, its implied volatility and delta are the ones a Black-Scholes of the test gives
// from the underlying's new price and the option's shown price.
TEST_F(OptionReferFrameTest, EachMenuEntryOpensItsTabLive) {
  ASSERT_EQ(exchange_.Command("sessions open"), "OK");
  const double rate = static_cast<double>(frame_->SendMessage(WM_TIV_GET_CD_INTEREST)) / 1000.0 / 100000.0;
  for (int number = 5101; number <= 5106; ++number) {
    SCOPED_TRACE(number);
    auto* screen = dynamic_cast<COptionReferEx*>(OpenFromMenu(number));
    ASSERT_NE(screen, nullptr);
    OptionReferExWnd& board = screen->GetBoard();
    ASSERT_NE(board.GetSafeHwnd(), nullptr);
    EXPECT_EQ(board.GetTabIdx(), number - 5101) << "the entry's letter";
    board.GetSelector().SetSelectedInfo("CFFEX", "IF2701", "2701");
    ASSERT_TRUE(PumpUntil([&] { return board.GetOptionList().GetSize() > 0 && board.GetDrawnBatches() > 0; }, 20000));
    COptionReferExGrid* grid = board.GetGrid();
    ASSERT_NE(grid, nullptr);
    ASSERT_GT(grid->GetNumberRows(), 2);
    EXPECT_EQ(board.GetRequestFlags(), number == 5102 ? 0x101 : 0x301);
    // An option of the grid's side in its middle row.
    const char side = grid->ShowsSide('1') ? '1' : '2';
    const long row = grid->GetNumberRows() / 2;
    CODE_TABLE* option = grid->SideCode(row, side);
    ASSERT_NE(option, nullptr);
    const int priceCol = grid->ColumnOf(optrefer::kPrice, side);
    const int ivCol = grid->ColumnOf(optrefer::kIV, side);
    const int deltaCol = grid->ColumnOf(optrefer::kDelta, side);
    ASSERT_GE(priceCol, 0);
    ASSERT_TRUE(PumpUntil([&] { return !CellText(grid, priceCol, row).empty(); }, 15000)) << "the option's first quote";
    // The underlying's row shows its quote before it trades.
    CODE_TABLE* future = CCodeTableMan::GetCodeRecord("IF2701", 1);
    ASSERT_NE(future, nullptr);
    const std::string quoted = Snapshot(future);
    ASSERT_GE(quoted.size(), 56u);
    EXPECT_TRUE(PumpUntil([&] { return Number(CellText(&board.GetTargetGrid(), 1, 0)) == Number(quoted.substr(40, 16)); }, 15000))
        << "the underlying shows " << CellText(&board.GetTargetGrid(), 1, 0) << " for " << quoted.substr(40, 16);
    const std::string before = CellText(grid, priceCol, row);
    // The underlying 3 % from the strike, above it and below it in turn.
    const double strike = grid->GetRowStrikePrice(row);
    const std::string answer =
        exchange_.Command("price IF2701 " + std::to_string(strike * (number % 2 == 1 ? 1.03 : 0.97)));
    ASSERT_EQ(answer.rfind("OK ", 0), 0u) << answer;
    const double underlying = std::strtod(answer.c_str() + 3, nullptr);
    const int days = std::atoi(std::string(option->szDaysLeft, sizeof option->szDaysLeft).c_str());
    // What the tab shows against the exchange's underlying and the test's own pricing of the
    // option's shown price; the disagreements in why.
    auto agrees = [&](std::string* why) {
      std::string out;
      const std::string price = CellText(grid, priceCol, row);
      const std::string shownUnderlying = CellText(&board.GetTargetGrid(), 1, 0);
      if (price.empty() || price == before) out += "price " + price + " unchanged; ";
      if (!(std::fabs(Number(shownUnderlying) - underlying) < 1e-6))
        out += "underlying " + shownUnderlying + " for the exchange's " + std::to_string(underlying) + "; ";
      const termtest::bs::Terms terms{underlying, option->dStrikePrice, days, rate, side == '1'};
      const double iv = termtest::bs::ImpliedVolatility(terms, Number(price));
      if (ivCol >= 0 && !(std::fabs(Number(CellText(grid, ivCol, row)) - iv) <= 0.005 + 1e-9))
        out += "IV " + CellText(grid, ivCol, row) + " for " + std::to_string(iv) + "; ";
      const double delta = termtest::bs::Delta(terms, iv);
      if (deltaCol >= 0 && !(std::fabs(Number(CellText(grid, deltaCol, row)) - delta) <= 0.00005 + 1e-9))
        out += "delta " + CellText(grid, deltaCol, row) + " for " + std::to_string(delta) + "; ";
      if (why != nullptr) *why = out;
      return out.empty();
    };
    PumpUntil([&] { return agrees(nullptr); }, 15000);
    std::string why;
    EXPECT_TRUE(agrees(&why)) << option->szCode << ": " << why;
    // The price is the exchange's, as the data server has it too.
    std::string snapshot;
    for (int k = 0; k < 20 && (snapshot.size() < 56 || Number(snapshot.substr(40, 16)) != Number(CellText(grid, priceCol, row))); ++k)
      snapshot = Snapshot(option);
    ASSERT_GE(snapshot.size(), 56u);
    EXPECT_DOUBLE_EQ(Number(CellText(grid, priceCol, row)), Number(snapshot.substr(40, 16))) << option->szCode;
    std::string name = "optrefer-" + std::to_string(number) + ".png";
    Picture(name.c_str());
    frame_->GetMDIClient()->TerminateAllScreens();
    PumpUntil([] { return false; }, 20);
  }
}

}  // namespace optreferframe
