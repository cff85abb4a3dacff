// The boards in the connected terminal: the total favourites board asks hostsim for the
// futures of four exchanges (TR 1111) and their quotes (TR 1110) through the main frame and
// follows the simulated exchange; the watch-list viewer shows a group in the same way.
#include <algorithm>
#include <set>

#include "frame_fixture.h"
#include "symbolpick/watchlist.h"

namespace {

using namespace boardframe;

class BoardsFrameTest : public ResultGridFrameTest {
 protected:
  void TearDown() override {
    if (screen_ != nullptr && ::IsWindow(screen_->GetSafeHwnd())) screen_->DestroyWindow();
    delete screen_;
    screen_ = nullptr;
    ResultGridFrameTest::TearDown();
  }
  template <class Screen>
  Screen* Open() {
    host_.MoveWindow(0, 0, 900, 560);
    auto* screen = new Screen;
    screen_ = screen;
    EXPECT_TRUE(screen->Create(nullptr, "board", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 560), &host_, 11));
    return screen;
  }
  static std::string Cell(CResultBaseGrid* grid, UINT key, LONG row) {
    CString t;
    grid->QuickGetText(grid->ColumnOfKey(key), row, &t);
    return t.GetString();
  }
  // The first rows on screen have their snapshot prices (the grid asks only for the rows
  // on screen and as many around them).
  static bool AllPriced(CResultBaseGrid* grid) {
    if (grid->GetNumberRows() == 0) return false;
    for (LONG r = 0; r < std::min<LONG>(grid->GetNumberRows(), 3); ++r)
      if (Cell(grid, 1, r).empty()) return false;
    return true;
  }
  static std::string Prices(CInterestSplitterBaseWnd* board, int rows, int cols) {
    std::string all;
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) {
        CResultBaseGrid* grid = board->GetPane(r, c)->GetResultGrid();
        for (LONG row = 0; row < std::min<LONG>(grid->GetNumberRows(), 3); ++row) all += Cell(grid, 1, row) + Cell(grid, 14, row);
      }
    return all;
  }
  // Ticks the exchange until a price or time shown on the board changes.
  bool Follows(CInterestSplitterBaseWnd* board, int rows, int cols) {
    PumpUntil([] { return false; }, 300);  // the registrations reach the exchange
    const std::string before = Prices(board, rows, cols);
    for (int i = 0; i < 60; ++i) {
      if (exchange_.Command("tick").rfind("OK", 0) != 0) return false;
      if (PumpUntil([&] { return Prices(board, rows, cols) != before; }, 200)) return true;
    }
    return false;
  }

  static std::string Rows(CInterestSplitterBaseWnd* board) {
    std::string out;
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 2; ++c) {
        CResultBaseGrid* grid = board->GetPane(r, c)->GetResultGrid();
        out += std::string(board->PaneText(r, c).GetString()) + "=" + std::to_string(grid->GetNumberRows()) +
               (AllPriced(grid) ? " priced " : " not priced ");
      }
    return out;
  }

  CScreenBase* screen_ = nullptr;
};

TEST_F(BoardsFrameTest, TheTotalBoardShowsFourExchangesAndFollowsTheExchange) {
  auto* screen = Open<CTotalFavoritesScreen>();
  CTotalFavoritesLeftWnd* board = screen->GetLeftWnd();
  ASSERT_NE(board, nullptr);
  board->SendMessage(WM_COMMAND, IDC_BOARD_BAR_TOGGLE, 0);
  board->ShowRowCol(2, 2);
  std::set<std::string> exchanges;
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) exchanges.insert(board->PaneText(r, c).GetString());
  EXPECT_EQ(exchanges.size(), 4u);
  EXPECT_EQ(exchanges.count(""), 0u);
  ASSERT_TRUE(PumpUntil([&] {
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 2; ++c)
        if (!AllPriced(board->GetPane(r, c)->GetResultGrid())) return false;
    return true;
  }, 20000)) << "TR 1111 and TR 1110 answered for every pane: " << Rows(board);
  EXPECT_TRUE(Follows(board, 2, 2)) << "the exchange's quotes reach the board";
  PumpUntil([] { return false; }, 200);
  CRect rc;
  host_.GetWindowRect(&rc);
  EXPECT_TRUE(platform::test::CaptureScreenToPng(Shot("board-total-favourites-live.png"), &rc));
}

TEST_F(BoardsFrameTest, TheViewerShowsAGroupAndFollowsTheExchange) {
  CPtrArray rows;
  int added = 0;
  for (const instruments::Instrument& in : set_.instruments) {
    if (added == 6 || in.IsOption()) continue;
    CODE_TABLE* c = CCodeTableMan::GetCodeRecord(in.code.c_str(), 1);
    if (c == nullptr || c->cInstKind != '4') continue;
    rows.Add(new INTEREST_ITEM{0, 0, c});
    ++added;
  }
  ASSERT_EQ(CInterestCodeMan::AddNewGroup("live", &rows, 1), 1);
  auto* screen = Open<CInterestViewerScreen>();
  CInterestViewerWnd* board = screen->GetViewerWnd();
  board->ShowRowCol(1, 1);
  ASSERT_EQ(board->PaneText(0, 0), "live");
  ASSERT_TRUE(PumpUntil([&] { return AllPriced(board->GetPane(0, 0)->GetResultGrid()); }, 20000));
  EXPECT_EQ(board->GetPane(0, 0)->GetResultGrid()->GetNumberRows(), added);
  EXPECT_TRUE(Follows(board, 1, 1));
  CRect rc;
  host_.GetWindowRect(&rc);
  EXPECT_TRUE(platform::test::CaptureScreenToPng(Shot("board-watchlist-viewer-live.png"), &rc));
}

}  // namespace
