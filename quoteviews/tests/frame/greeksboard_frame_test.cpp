// The library's screen in the connected terminal: the real main frame routes the greeks
// board's TR 1130 requests and their answers, and the board shows what the server answered.
#include "connected_frame.h"

namespace {

using GreeksBoardFrameTest = ConnectedFrameTest;

TEST_F(GreeksBoardFrameTest, ScreenShowsTheServersSnapshotOfADemoOption) {
  CODE_TABLE* option = DemoOption();
  ASSERT_NE(option, nullptr) << "the demo instruments hold an option on a listed future";
  char path[1024] = {};
  ASSERT_GT(::GetModuleFileName(::GetModuleHandle("quoteviews"), path, sizeof path), 0u);
  HMODULE module = ::LoadLibrary(path);
  ASSERT_NE(module, nullptr);
  auto create =
      reinterpret_cast<PFN_CREATEDLLSCREEN>(reinterpret_cast<void*>(::GetProcAddress(module, "CreateDLLScreen")));
  ASSERT_NE(create, nullptr);
  screen_ = dynamic_cast<CQuoteviewsScript*>(create(&host_, CRect(), nullptr, "greeks", CSize(420, 340)));
  ASSERT_NE(screen_, nullptr);
  COptGreeksGrid* board = screen_->GetGreeksGrid();
  ASSERT_NE(board, nullptr);

  char key[41];
  std::snprintf(key, sizeof key, "%-9.9s%-31.31s", CString(option->szExchangeId, 9).Trim().GetString(),
                option->szCode);
  screen_->OnDLLScrnChangeCode(key);
  ASSERT_EQ(board->GetOption(), option);
  ASSERT_NE(board->GetUnderlying(), nullptr);
  auto text = [&](int c, LONG r) { return std::string(board->QuickGetText(c, r)); };
  ASSERT_TRUE(PumpUntil([&] { return !text(1, 1).empty() && !text(1, 0).empty() && text(1, 0) != "-"; }))
      << "both answers reach the board through the frame";

  // The quote cells of the option and the underlying's row are filled.
  for (LONG r = 0; r <= 5; ++r)
    for (int c : {1, 3}) EXPECT_FALSE(text(c, r).empty()) << c << "," << r;
  EXPECT_FALSE(text(2, 0).empty());
  EXPECT_FALSE(text(3, 6).empty());
  EXPECT_FALSE(text(1, 12).empty());
  EXPECT_FALSE(text(3, 12).empty());

  // They are the server's answer.
  const std::string mine = Snapshot(option);
  ASSERT_GE(mine.size(), 247u);
  EXPECT_EQ(text(1, 5), std::string(ConvComma(CString(mine.substr(83, 10).c_str()).Trim(), 0)));
  EXPECT_EQ(text(3, 1), std::string(ConvComma(CString(mine.substr(73, 10).c_str()).Trim(), 0)));
  const std::string und = Snapshot(board->GetUnderlying());
  ASSERT_GE(und.size(), 247u);
  EXPECT_EQ(text(1, 0), std::string(ConvComma(const_cast<char*>(und.data() + 40), 16, 0)));

  const char* dir = std::getenv("QUOTEVIEWS_SCREENSHOT_DIR");
  const std::string folder = dir != nullptr ? dir : QUOTEVIEWS_SCREENSHOT_DIR;
  std::filesystem::create_directories(folder);
  PumpUntil([] { return false; }, 100);
  CRect rc;
  host_.GetWindowRect(&rc);
  EXPECT_TRUE(platform::test::CaptureScreenToPng(folder + "/quote-greeks-board-snapshot.png", &rc));
  screen_->DestroyWindow();
  screen_ = nullptr;
  ::FreeLibrary(module);
}

class GreeksBoardLiveFrameTest : public GreeksBoardFrameTest {
 protected:
  bool WithExchange() const override { return true; }
};

TEST_F(GreeksBoardLiveFrameTest, BoardFollowsTheExchangeAndTheServerAgreesWithIt) {
  CODE_TABLE* option = DemoOption();
  ASSERT_NE(option, nullptr);
  char path[1024] = {};
  ASSERT_GT(::GetModuleFileName(::GetModuleHandle("quoteviews"), path, sizeof path), 0u);
  HMODULE module = ::LoadLibrary(path);
  ASSERT_NE(module, nullptr);
  auto create =
      reinterpret_cast<PFN_CREATEDLLSCREEN>(reinterpret_cast<void*>(::GetProcAddress(module, "CreateDLLScreen")));
  ASSERT_NE(create, nullptr);
  screen_ = dynamic_cast<CQuoteviewsScript*>(create(&host_, CRect(), nullptr, "greeks", CSize(420, 340)));
  ASSERT_NE(screen_, nullptr);
  COptGreeksGrid* board = screen_->GetGreeksGrid();
  char key[41];
  std::snprintf(key, sizeof key, "%-9.9s%-31.31s", CString(option->szExchangeId, 9).Trim().GetString(),
                option->szCode);
  screen_->OnDLLScrnChangeCode(key);
  ASSERT_NE(board->GetUnderlying(), nullptr);
  auto text = [&](int c, LONG r) { return std::string(board->QuickGetText(c, r)); };
  ASSERT_TRUE(PumpUntil([&] { return !text(1, 1).empty() && !text(1, 0).empty(); }));
  PumpUntil([] { return false; }, 300);  // the registrations reach the exchange

  // The exchange moves: the board's underlying row follows its quotes.
  const std::string before = text(1, 0) + text(2, 0);
  bool moved = false;
  for (int i = 0; i < 60 && !moved; ++i) {
    ASSERT_EQ(exchange_.Command("tick").rfind("OK", 0), 0u);
    moved = PumpUntil([&] { return text(1, 0) + text(2, 0) != before; }, 200);
  }
  EXPECT_TRUE(moved) << "the underlying's quotes reach the board";
  // The greeks service computes from the live quotes: the implied volatility is shown.
  EXPECT_TRUE(PumpUntil([&] { return !text(1, 8).empty(); }, 5000));

  // Quiet now: hostsim answers the exchange's latest snapshot, which the board shows.
  PumpUntil([] { return false; }, 500);
  const std::string und = Snapshot(board->GetUnderlying());
  ASSERT_GE(und.size(), 247u);
  EXPECT_EQ(text(1, 0), std::string(ConvComma(const_cast<char*>(und.data() + 40), 16, 0)));

  const char* dir = std::getenv("QUOTEVIEWS_SCREENSHOT_DIR");
  const std::string folder = dir != nullptr ? dir : QUOTEVIEWS_SCREENSHOT_DIR;
  std::filesystem::create_directories(folder);
  CRect rc;
  host_.GetWindowRect(&rc);
  EXPECT_TRUE(platform::test::CaptureScreenToPng(folder + "/quote-greeks-board.png", &rc));
  screen_->DestroyWindow();
  screen_ = nullptr;
  ::FreeLibrary(module);
}

}  // namespace
