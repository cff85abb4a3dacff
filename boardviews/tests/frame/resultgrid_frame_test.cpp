// The result grid in the connected terminal: the real main frame with its data-server
// connection to hostsim and its exchange connection to the simulated exchange routes the
// grid's TR 1110 requests, their answers and the live quotes, in both colour schemes.
#include "frame_fixture.h"

namespace {

using namespace boardframe;

TEST_F(ResultGridFrameTest, GridShowsTheServersSnapshotsAndFollowsTheExchangeInBothSchemes) {
  std::ifstream colours(std::filesystem::current_path() / "SysFiles/Default/TotalViewerColor.ini");
  std::stringstream text;
  text << colours.rdbuf();
  folder_->Write("SysFiles/Default/TotalViewerColor.ini", text.str());
  std::vector<CODE_TABLE*> codes;
  const CString list = FutureCodes(10, codes);
  ASSERT_GE(codes.size(), 3u) << "the demo instruments list futures";

  grid_ = new CResultBaseGrid;
  ASSERT_TRUE(grid_->Create(&host_, CRect(0, 0, 760, 300), 536));
  grid_->ShowWindow(SW_SHOW);
  grid_->SetCodeList(list, TRUE, "");
  ASSERT_EQ(grid_->GetNumberRows(), static_cast<LONG>(codes.size()));
  const int priceCol = grid_->ColumnOfKey(1), timeCol = grid_->ColumnOfKey(14);
  ASSERT_GE(priceCol, 1);
  auto cell = [&](int c, LONG r) {
    CString t;
    grid_->QuickGetText(c, r, &t);
    return std::string(t.GetString());
  };
  ASSERT_TRUE(PumpUntil([&] {
    for (LONG r = 0; r < grid_->GetNumberRows(); ++r)
      if (cell(priceCol, r).empty()) return false;
    return true;
  })) << "the answer of TR 1110 reaches every row through the frame";

  // The row is the server's answer of the symbol's own snapshot.
  const std::string mine = Snapshot(codes[0]);
  ASSERT_GE(mine.size(), 56u);
  const int d = codes[0]->cTickDecimals - '0';
  EXPECT_EQ(cell(priceCol, 0), std::string(boardviews::PriceText(ConvertTrimStrToDouble(const_cast<char*>(mine.data() + 40), 16), d, true)));

  // The exchange moves: a row follows its quotes.
  PumpUntil([] { return false; }, 300);  // the registrations reach the exchange
  std::string before;
  for (LONG r = 0; r < grid_->GetNumberRows(); ++r) before += cell(priceCol, r) + cell(timeCol, r);
  bool moved = false;
  for (int i = 0; i < 60 && !moved; ++i) {
    ASSERT_EQ(exchange_.Command("tick").rfind("OK", 0), 0u);
    moved = PumpUntil([&] {
      std::string now;
      for (LONG r = 0; r < grid_->GetNumberRows(); ++r) now += cell(priceCol, r) + cell(timeCol, r);
      return now != before;
    }, 200);
  }
  EXPECT_TRUE(moved) << "the exchange's quotes reach the grid";

  PumpUntil([] { return false; }, 200);
  CRect rc;
  host_.GetWindowRect(&rc);
  EXPECT_TRUE(platform::test::CaptureScreenToPng(Shot("board-result-grid-skin.png"), &rc));
  grid_->SetTotalViewerColor(TRUE);
  grid_->RedrawAll();
  PumpUntil([] { return false; }, 200);
  EXPECT_TRUE(platform::test::CaptureScreenToPng(Shot("board-result-grid-viewer.png"), &rc));
}

}  // namespace
