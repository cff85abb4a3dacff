// The tick list, the summary window and the chain grid in the connected terminal, with
// hostsim following the simulated exchange.
#include <algorithm>
#include <map>

#include "connected_frame.h"
#include "gateway/rtregister.h"

namespace {

class QuoteScreensFrameTest : public ConnectedFrameTest {
 protected:
  bool WithExchange() const override { return true; }

  // The underlying future of a demo option.
  CODE_TABLE* DemoFuture() {
    CODE_TABLE* option = DemoOption();
    if (option == nullptr) return nullptr;
    return CCodeTableMan::GetCodeRecord(CString(option->szUnderlyingCode, 31).Trim(), 1);
  }
  // Moves the exchange until moved() holds; false when 60 ticks did not do it.
  bool TickUntil(const std::function<bool()>& moved) {
    for (int i = 0; i < 60; ++i) {
      if (exchange_.Command("tick").rfind("OK", 0) != 0) return false;
      if (PumpUntil(moved, 200)) return true;
    }
    return false;
  }
  static double Number(const std::string& text) { return std::atof(ReConvComma(CString(text.c_str()))); }
  void Shot(const char* name, CWnd* wnd = nullptr) {
    const char* dir = std::getenv("QUOTEVIEWS_SCREENSHOT_DIR");
    const std::string folder = dir != nullptr ? dir : QUOTEVIEWS_SCREENSHOT_DIR;
    std::filesystem::create_directories(folder);
    PumpUntil([] { return false; }, 100);
    CRect rc;
    (wnd != nullptr ? wnd : &host_)->GetWindowRect(&rc);
    EXPECT_TRUE(platform::test::CaptureScreenToPng(folder + "/" + name, &rc));
  }
};

TEST_F(QuoteScreensFrameTest, TimePaneGetsTheLatestTradesThenLiveOnes) {
  CODE_TABLE* future = DemoFuture();
  ASSERT_NE(future, nullptr);
  // A few trades on the exchange, which hostsim records.
  for (int i = 0; i < 5; ++i) ASSERT_EQ(exchange_.Command("tick").rfind("OK", 0), 0u);
  PumpUntil([] { return false; }, 300);

  auto* pane = static_cast<CFuoptTimeGridWnd*>(RUNTIME_CLASS(CFuoptTimeGridWnd)->CreateObject());
  pane->m_pCode = future;
  ASSERT_TRUE(pane->Create(nullptr, "times", WS_CHILD | WS_VISIBLE, CRect(0, 0, 420, 340), &host_, 1));
  CFuoptTimeGrid* grid = pane->GetGrid();
  ASSERT_TRUE(PumpUntil([&] { return grid->GetNumberRows() > 0; })) << "the first page arrives";
  EXPECT_FALSE(grid->IsRequestPending());

  // The newest trade is the exchange's latest price, as the server's snapshot gives it.
  const std::string snap = Snapshot(future);
  ASSERT_GE(snap.size(), 56u);
  EXPECT_DOUBLE_EQ(Number(grid->QuickGetText(1, 0)), Number(snap.substr(40, 16)));

  // Live trades go on top.
  PumpUntil([] { return false; }, 300);  // the registration reaches the exchange
  const LONG rows = grid->GetNumberRows();
  EXPECT_TRUE(TickUntil([&] { return grid->GetNumberRows() > rows; })) << "a live trade is inserted";
  const std::string latest = Snapshot(future);
  PumpUntil([] { return false; }, 300);
  EXPECT_DOUBLE_EQ(Number(grid->QuickGetText(1, 0)), Number(Snapshot(future).substr(40, 16)));
  EXPECT_FALSE(latest.empty());
  Shot("quote-timesales.png");
  pane->DestroyWindow();
  delete pane;
}

TEST_F(QuoteScreensFrameTest, SummaryWindowShowsTheServersQuoteAndFollowsTheExchange) {
  CODE_TABLE* future = DemoFuture();
  ASSERT_NE(future, nullptr);
  CFuoptCommSiseWnd wnd;
  ASSERT_TRUE(wnd.Create(nullptr, "summary", WS_CHILD | WS_VISIBLE, CRect(0, 0, 420, 68), &host_, 2));
  wnd.SetQuoteCode(future);
  auto text = [&](int c, LONG r) { return std::string(wnd.GetGrid().QuickGetText(c, r)); };
  ASSERT_TRUE(PumpUntil([&] { return wnd.GetShownCode() == future; })) << "the TR 1100 answer arrives";
  const std::string snap = Snapshot(future);
  ASSERT_GE(snap.size(), 56u);
  EXPECT_DOUBLE_EQ(Number(text(3, 2)), Number(snap.substr(40, 16)));
  EXPECT_NE(text(1, 0), "");

  PumpUntil([] { return false; }, 300);
  const std::string before = text(3, 2) + text(3, 1);
  EXPECT_TRUE(TickUntil([&] { return text(3, 2) + text(3, 1) != before; })) << "live quotes redraw the window";
  PumpUntil([] { return false; }, 300);
  EXPECT_DOUBLE_EQ(Number(text(3, 2)), Number(Snapshot(future).substr(40, 16)));
  // Laid out as an owner screen would (there is none here), then pictured.
  wnd.GetGrid().MoveWindow(1, 0, 419, 68);
  Shot("quote-summary.png", &wnd);
  wnd.DestroyWindow();
}

// A chain's owner as the data-information window will be: rows by strike from the code table.
class CChainOwner : public CWnd, public CFuoptOptionGridOwner {
 public:
  std::vector<AUTOUPDATE_SETINFO> entries;
  void ReqUnderlying(CODE_TABLE*) override {}
  void SendUpdateData(AUTOUPDATE_REQUEST* r) override { entries.assign(r->pSetInfo, r->pSetInfo + r->nCount); }
};

TEST_F(QuoteScreensFrameTest, TestOwnerFillsAChainGridFromTheCodeTable) {
  CODE_TABLE* option = DemoOption();
  ASSERT_NE(option, nullptr);
  const CString series(option->szOptUnderlying, static_cast<int>(::strnlen(option->szOptUnderlying, 31)));
  std::map<double, std::pair<CODE_TABLE*, CODE_TABLE*>> strikes;
  for (const instruments::Instrument& in : set_.instruments) {
    if (!in.IsOption()) continue;
    CODE_TABLE* o = CCodeTableMan::GetCodeRecord(in.code.c_str(), 1);
    if (o == nullptr || CString(o->szOptUnderlying, static_cast<int>(::strnlen(o->szOptUnderlying, 31))) != series)
      continue;
    auto& pair = strikes[o->dStrikePrice];
    (o->cOptionType == '1' ? pair.first : pair.second) = o;
  }
  ASSERT_GE(strikes.size(), 2u);

  CChainOwner owner;
  ASSERT_TRUE(owner.Create(nullptr, "owner", WS_CHILD | WS_VISIBLE, CRect(0, 0, 420, 340), &host_, 3));
  CFuoptOptionGrid grid;
  ASSERT_TRUE(grid.Create(&owner, CRect(0, 0, 420, 340), 4));
  grid.SetViewKind(OPTGRID_VIEW_CHAIN);
  grid.Resize();
  grid.SetNumberRows(static_cast<LONG>(strikes.size()) + 1);
  grid.QuickSetText(0, 0, "Call");
  grid.QuickSetText(2, 0, "Put");
  LONG row = 1;
  for (const auto& [strike, pair] : strikes) {
    grid.QuickSetText(1, row, ConvertDoubleToString(strike, 0, 1));
    grid.QuickSetAlignment(1, row, UG_ALIGNCENTER | UG_ALIGNVCENTER);
    for (int col : {0, 2}) {
      CODE_TABLE* code = col == 0 ? pair.first : pair.second;
      if (code == nullptr) continue;
      auto* d = new OPT_CELL_DATA(code);
      const std::string snap = Snapshot(code);
      if (snap.size() >= 57) {
        std::memcpy(d->szPrice, snap.data() + 40, 16);
        d->cSign = snap[56];
      }
      CUGCell cell;
      grid.GetCell(col, row, &cell);
      cell.SetParam(reinterpret_cast<LONG_PTR>(d));
      grid.SetCell(col, row, &cell);
    }
    ++row;
  }
  grid.ShadeStrikeRows();
  grid.DrawValueKind(0, -1, -1);
  EXPECT_STREQ(grid.QuickGetText(0, 0), "Call");
  for (LONG r = 1; r < grid.GetNumberRows(); ++r)
    if (grid.CellData(0, r) != nullptr) {
      EXPECT_STRNE(grid.QuickGetText(0, r), "") << r;
    }
  EXPECT_GT(grid.FindCodeRow(option), 0);
  EXPECT_EQ(grid.SetGridAutoUpdate(1), 1);
  EXPECT_FALSE(owner.entries.empty());
  Shot("quote-chain-grid.png");
  grid.DestroyWindow();
  owner.DestroyWindow();
}

}  // namespace
