// The option reference board in the connected terminal: each of its six menu entries
// (5101-5106) opens its tab on a demo index-option series, live from the greeks service, and
// is pictured.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "basekit/window_messages.h"
#include "optdesk/optreferboard.h"
#include "platform/testing/capture.h"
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

TEST_F(OptionReferFrameTest, EachMenuEntryOpensItsTabLive) {
  ASSERT_EQ(exchange_.Command("sessions open"), "OK");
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
    ASSERT_GT(grid->GetNumberRows(), 0);
    // The first data column of the first row with an option of the grid's side is filled.
    const int col = grid->GetStrikeCol() == 7 ? 6 : 1;
    EXPECT_TRUE(PumpUntil([&] {
      for (long r = 0; r < grid->GetNumberRows(); ++r)
        if (!CellText(grid, col, r).empty()) return true;
      return false;
    }, 15000));
    EXPECT_EQ(board.GetRequestFlags(), number == 5102 ? 0x101 : 0x301);
    std::string name = "optrefer-" + std::to_string(number) + ".png";
    Picture(name.c_str());
    frame_->GetMDIClient()->TerminateAllScreens();
    PumpUntil([] { return false; }, 20);
  }
}

}  // namespace optreferframe
