// The futures and options quote screen in the connected terminal: opened docked from its
// menu entries (the futures list, the option chain), its symbol choice linked to a user
// screen, and the order dialog opened by a double click on a listed price and by the
// buttons; the chosen symbol's order book following the exchange, a click on its price
// opening the order that takes it; the other delivered entries open docked with their
// first set-up and close clean.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "basekit/convert.h"
#include "basekit/window_messages.h"
#include "boardviews/boards.h"
#include "boardviews/optiontotal.h"
#include "clickordergrid.h"
#include "dealpad/orderset.h"
#include "dealpad/orderwindow.h"
#include "formwindow/outerhosts.h"
#include "platform/testing/capture.h"
#include "quoteviews/symbollist.h"
#include "quoteviews/tradegrid.h"
#include "support/connected_frame.h"
#include "symboltable/optionsise.h"
#include "symboltable/symboltable.h"
#include "trade.h"

namespace fs = std::filesystem;

namespace {

using termtest::PumpUntil;

// What the order dialog showed when it came up; the dialog is then cancelled.
struct SeenOrder {
  bool seen = false;
  int mode = -1;
  CString code;
  int price = 0;
  int quantity = 0;
};
// The symbols sent to one window as 1539.
HWND g_linkTarget = nullptr;
std::vector<WPARAM>* g_links = nullptr;
LRESULT CALLBACK RecordLinks(int nCode, WPARAM wParam, LPARAM lParam) {
  const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (nCode >= 0 && g_links != nullptr && sent != nullptr && sent->hwnd == g_linkTarget &&
      sent->message == WM_TIV_SCRIPT_CODE_CHANGE)
    g_links->push_back(sent->wParam);
  return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

CFOTotalHogaClick* g_screen = nullptr;
SeenOrder* g_seen = nullptr;

void CALLBACK LookAtDialog(HWND, UINT, UINT_PTR id, DWORD) {
  auto* dlg = g_screen != nullptr ? static_cast<COrderDlg*>(g_screen->GetOrderDialog()) : nullptr;
  if (dlg == nullptr || !::IsWindow(dlg->GetSafeHwnd()) || g_seen == nullptr || g_seen->seen) return;
  g_seen->seen = true;
  g_seen->mode = dlg->GetMode();
  dlg->MiniWnd().m_stCode.GetWindowText(g_seen->code);
  g_seen->price = dlg->MiniWnd().ControlSet().GetValue(TCF_PRICE);
  g_seen->quantity = dlg->MiniWnd().ControlSet().GetValue(TCF_COUNT);
  ::KillTimer(nullptr, id);
  dlg->PostMessage(WM_COMMAND, IDCANCEL, 0);
}

// The order dialog a click on the book opened: what it showed once its quote had come, and
// its price after the exchange moved far away and the dialog's quote followed.
struct HeldOrder {
  std::string moveAway;   // the exchange command moving the market
  double farScaled = 0;   // how far the dialog's quote must move, in price units of the dialog
  int mode = -1;
  int price = -1;
  double quoteBefore = 0;
  bool quoteMoved = false;
  int priceAfter = -1;
  int waits = 0;
};
HeldOrder* g_held = nullptr;
ctpsim::Exchange* g_exchange = nullptr;

void CALLBACK HoldDialog(HWND, UINT, UINT_PTR id, DWORD) {
  auto* dlg = g_screen != nullptr ? static_cast<COrderDlg*>(g_screen->GetOrderDialog()) : nullptr;
  if (dlg == nullptr || !::IsWindow(dlg->GetSafeHwnd()) || g_held == nullptr) return;
  HeldOrder& h = *g_held;
  const dealpad::MiniMarket& market = dlg->MiniWnd().Market();
  const bool giveUp = ++h.waits > 400;
  if (h.mode < 0) {
    if (market.dCurrent <= 0 && !giveUp) return;  // the dialog's own quote first
    h.mode = dlg->GetMode();
    h.price = dlg->MiniWnd().ControlSet().GetValue(TCF_PRICE);
    h.quoteBefore = market.dCurrent;
    g_exchange->Command(h.moveAway);
    return;
  }
  h.quoteMoved = std::abs(market.dCurrent - h.quoteBefore) >= h.farScaled;
  if (!h.quoteMoved && !giveUp) {
    g_exchange->Command("tick");  // a trade, so that a quote reaches the dialog
    return;
  }
  h.priceAfter = dlg->MiniWnd().ControlSet().GetValue(TCF_PRICE);
  ::KillTimer(nullptr, id);
  dlg->PostMessage(WM_COMMAND, IDCANCEL, 0);
}

class ClickOrderFrameTest : public termtest::ConnectedFrameFixture {
 protected:
  static inline std::string s_dist;
  static void SetUpTestSuite() { s_dist = fs::current_path().string(); }
  bool WithExchange() const override { return true; }

  void SetUp() override {
    ConnectedFrameFixture::SetUp();
    if (HasFatalFailure()) return;
    ::CoInitialize(nullptr);
    std::error_code ignored;
    fs::create_directories(folder_->File("Table"), ignored);
    fs::create_directories(folder_->File("map/Builder"), ignored);
    for (const char* file : {"Table/menu_china.tbl", "Table/menu.tbl", "SysFiles/Default/ScreenDef.ini",
                             "map/Builder/1104.qsf", "map/Builder/6320.qsf", "map/Builder/840100.qsf",
                             "map/Builder/840110.qsf"})
      fs::copy_file(s_dist + "/" + file, folder_->File(file), fs::copy_options::overwrite_existing, ignored);
    CMainMenuMan::ResetMainMenuOnMemory();
    CMainMenuMan::ConvUserLevel("S1demo01");
    ASSERT_EQ(CMainMenuMan::SetMainMenuOnMemory(), 1);
    frame_->GetMDIClient()->SetMDIMode(0);
    frame_->SetWindowPos(nullptr, 0, 0, 1280, 800, SWP_NOZORDER | SWP_SHOWWINDOW);
    frame_->RecalcLayout();
    PumpUntil([] { return false; }, 50);
  }
  void TearDown() override {
    g_screen = nullptr;
    g_seen = nullptr;
    g_held = nullptr;
    g_exchange = nullptr;
    if (frame_ != nullptr) frame_->GetMDIClient()->TerminateAllScreens();
    PumpUntil([] { return false; }, 20);
    ConnectedFrameFixture::TearDown();
    CMainMenuMan::ResetMainMenuOnMemory();
    CMainMenuMan::ConvUserLevel("");
  }

  CScreenBase* Open(int nNumber) {
    frame_->SendMessage(WM_TIV_OPEN_SCREEN, static_cast<WPARAM>(nNumber), 0);
    CDockStation* station = frame_->GetMDIClient()->GetCurrentStation();
    return station != nullptr ? station->GetActiveScreenBase() : nullptr;
  }
  static CString Text(CFuoptOptionGrid& grid, int col, long row) { return grid.QuickGetText(col, row); }
  void Shot(const char* name, CWnd* wnd) {
    const char* dir = std::getenv("TRADE_SCREENSHOT_DIR");
    const std::string folder = dir != nullptr && *dir != '\0' ? dir : TRADE_SCREENSHOT_DIR;
    fs::create_directories(folder);
    PumpUntil([] { return false; }, 200);
    CRect rc;
    wnd->GetWindowRect(&rc);
    EXPECT_TRUE(platform::test::CaptureScreenToPng(folder + "/" + name, &rc));
  }
  // A double click on the window's top left cell, passed through the pre-translation of the
  // windows above it as the application's message loop passes it.
  void DoubleClick(CWnd* wnd) {
    MSG msg{wnd->GetSafeHwnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(30, 8), 0, {}};
    if (!CWnd::WalkPreTranslateTree(frame_->GetSafeHwnd(), &msg)) ::DispatchMessage(&msg);
  }
  // Opens the order dialog through the call and reports what it showed.
  template <typename F>
  SeenOrder OrderOf(CFOTotalHogaClick* screen, F open) {
    SeenOrder seen;
    g_screen = screen;
    g_seen = &seen;
    ::SetTimer(nullptr, 0, 50, LookAtDialog);
    open();
    PumpUntil([&] { return seen.seen && screen->GetOrderDialog() == nullptr; }, 5000);
    g_seen = nullptr;
    return seen;
  }
};

TEST_F(ClickOrderFrameTest, TheQuoteScreenListsFuturesFollowsQuotesAndOpensTheOrderDialog) {
  auto* screen = dynamic_cast<CFOTotalHogaClick*>(Open(2001));
  ASSERT_NE(screen, nullptr) << "2001 opens the futures and options quote screen";
  EXPECT_FALSE(screen->IsChainMode());
  ASSERT_NE(screen->GetLeftWnd(), nullptr);
  ASSERT_NE(screen->GetTradeWnd(), nullptr);
  CFuoptDataInfoWnd* data = screen->GetLeftWnd()->GetDataWnd();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->GetViewKind(), OPTGRID_VIEW_FUTURES);
  CFuoptOptionGrid& grid = data->GetGrid();
  ASSERT_GT(grid.GetNumberRows(), 1);
  ASSERT_NE(screen->GetChosenCode(), nullptr) << "a first symbol is chosen";

  // The list of the demo instrument's exchange: its price arrives and moves with the exchange.
  CODE_TABLE* symbol = CCodeTableMan::GetCodeRecord(set_.instruments.front().code.c_str(), 1);
  ASSERT_NE(symbol, nullptr);
  screen->GetLeftWnd()->SetCodeTable(symbol, 0);
  const LONG row = grid.FindCodeRow(symbol);
  ASSERT_GE(row, 0);
  ASSERT_TRUE(PumpUntil([&] { return screen->ListedPrice(symbol) > 0; }, 5000));
  const double before = screen->ListedPrice(symbol);
  bool moved = false;
  for (int i = 0; i < 60 && !moved; ++i) {
    ASSERT_EQ(exchange_.Command("tick").rfind("OK", 0), 0u);
    moved = PumpUntil([&] { return screen->ListedPrice(symbol) != before; }, 300);
  }
  EXPECT_TRUE(moved) << "the listed price follows the exchange";

  // A click in the list chooses the symbol; the trade window and the bar follow.
  data->SendMessage(WM_QV_GRID_CLICK, 0, row);
  EXPECT_EQ(screen->GetChosenCode(), symbol);
  EXPECT_EQ(screen->GetTradeWnd()->GetClickCode(), symbol);
  CString bar;
  screen->GetDlgItem(CFOTotalHogaClick::IDC_SYMBOL)->GetWindowText(bar);
  EXPECT_EQ(bar.Find(symbol->szCode), 0) << bar.GetString();
  Shot("quote-screen.png", screen);

  // A double click on the price opens a buy at the listed price; the buttons buy and sell.
  // Its first click chooses the symbol at the price listed then: a quote that came in since
  // the click above may have moved it.
  const double listed = screen->ListedPrice(symbol);
  const SeenOrder dbl = OrderOf(screen, [&] {
    data->SendMessage(WM_QV_GRID_CLICK, 0, row);
    DoubleClick(grid.m_CUGGrid);
  });
  ASSERT_TRUE(dbl.seen) << "the double click opened the order dialog";
  EXPECT_EQ(dbl.mode, 0);
  EXPECT_EQ(dbl.code.Find(symbol->szCode), 0) << dbl.code.GetString();
  EXPECT_NEAR(dbl.price / std::pow(10.0, symbol->cTickDecimals - '0'), listed, 1e-6) << dbl.price;

  // A double click on the list's scroll bar or its heading only moves the list: no order
  // opens. The first timer after it comes once the posted messages are handled, inside the
  // dialog's loop if one opened.
  ASSERT_NE(grid.m_CUGVScroll, nullptr);
  ASSERT_NE(grid.m_CUGTopHdg, nullptr);
  for (CWnd* part : {static_cast<CWnd*>(grid.m_CUGVScroll), static_cast<CWnd*>(grid.m_CUGTopHdg)}) {
    static bool s_ticked, s_opened;
    s_ticked = s_opened = false;
    SeenOrder none;
    g_screen = screen;
    g_seen = &none;
    const UINT_PTR closer = ::SetTimer(nullptr, 0, 50, LookAtDialog);
    ::SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR id, DWORD) {
      s_opened = s_opened || g_screen->GetOrderDialog() != nullptr;
      s_ticked = true;
      ::KillTimer(nullptr, id);
    });
    DoubleClick(part);
    PumpUntil([&] { return s_ticked && screen->GetOrderDialog() == nullptr; }, 5000);
    ::KillTimer(nullptr, closer);
    g_seen = nullptr;
    EXPECT_FALSE(s_opened || none.seen) << (part == grid.m_CUGVScroll ? "the scroll bar" : "the heading");
  }
  const SeenOrder sell = OrderOf(screen, [&] { screen->SendMessage(WM_COMMAND, CFOTotalHogaClick::IDC_SELL, 0); });
  ASSERT_TRUE(sell.seen);
  EXPECT_EQ(sell.mode, 1);
  const SeenOrder buy = OrderOf(screen, [&] { screen->SendMessage(WM_COMMAND, CFOTotalHogaClick::IDC_BUY, 0); });
  ASSERT_TRUE(buy.seen);
  EXPECT_EQ(buy.mode, 0);
}

// The book holds five levels a side, one tick apart with a one-tick spread, as the exchange
// fills them, and shows each level's price and volume.
void ExpectLadder(CClickOrderGridCtrl& book, double tick) {
  for (int i = 0; i < CClickOrderGridCtrl::kLevels; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(book.AskPrice(i), book.AskPrice(0) + i * tick, tick / 100);
    EXPECT_NEAR(book.BidPrice(i), book.BidPrice(0) - i * tick, tick / 100);
    EXPECT_GT(book.AskVolume(i), 0);
    EXPECT_GT(book.BidVolume(i), 0);
    const struct {
      LONG row;
      double price;
      int volume;
    } sides[] = {{CClickOrderGridCtrl::AskRow(i), book.AskPrice(i), book.AskVolume(i)},
                 {CClickOrderGridCtrl::BidRow(i), book.BidPrice(i), book.BidVolume(i)}};
    for (const auto& side : sides) {
      EXPECT_NEAR(std::atof(ReConvComma(book.QuickGetText(CClickOrderGridCtrl::COL_PRICE, side.row))), side.price,
                  tick / 100);
      EXPECT_EQ(std::atoi(book.QuickGetText(CClickOrderGridCtrl::COL_VOLUME, side.row)), side.volume);
    }
  }
  EXPECT_NEAR(book.AskPrice(0) - book.BidPrice(0), tick, tick / 100);
}

// An order book record of a code: bids from the best price down, asks from one tick above
// it up, volumes 10, 20, ... by level; levels past the filled ones without a price, as the
// terminal writes an absent price.
RT_HOKA Book(const char* code, double best, double tick, int filled = CClickOrderGridCtrl::kLevels) {
  RT_HOKA b;
  std::memset(&b, ' ', sizeof b);
  b.pCodeTable = nullptr;
  auto put = [](char* field, size_t n, const std::string& text) {
    std::memcpy(field, text.data(), std::min(n, text.size()));
  };
  put(b.szCode, sizeof b.szCode, code);
  for (int i = 0; i < CClickOrderGridCtrl::kLevels; ++i) {
    if (i >= filled) {
      std::memset(b.level[i].szBid, 'F', 16);
      std::memset(b.level[i].szAsk, 'F', 16);
      put(b.level[i].szBidVol, 10, "0");
      put(b.level[i].szAskVol, 10, "0");
      continue;
    }
    put(b.level[i].szBid, 16, std::to_string(best - i * tick));
    put(b.level[i].szBidVol, 10, std::to_string(10 * (i + 1)));
    put(b.level[i].szAsk, 16, std::to_string(best + (i + 1) * tick));
    put(b.level[i].szAskVol, 10, std::to_string(10 * (i + 1) + 5));
  }
  return b;
}

TEST_F(ClickOrderFrameTest, TheOrderBookFollowsTheExchangeAndAClickOnAnAskBuysAtThatPrice) {
  auto* screen = dynamic_cast<CFOTotalHogaClick*>(Open(2001));
  ASSERT_NE(screen, nullptr);
  const instruments::Instrument& inst = set_.instruments.front();
  CODE_TABLE* symbol = CCodeTableMan::GetCodeRecord(inst.code.c_str(), 1);
  ASSERT_NE(symbol, nullptr);
  screen->GetLeftWnd()->SetCodeTable(symbol, 0);
  CFuoptDataInfoWnd* data = screen->GetLeftWnd()->GetDataWnd();
  const LONG listRow = data->GetGrid().FindCodeRow(symbol);
  ASSERT_GE(listRow, 0);
  data->SendMessage(WM_QV_GRID_CLICK, 0, listRow);
  CClickOrderGridCtrl* book = screen->GetBookGrid();
  ASSERT_NE(book, nullptr);
  ASSERT_EQ(book->GetCode(), symbol) << "the book shows the chosen symbol";

  // The exchange's order books fill all five levels.
  auto full = [&] {
    for (int i = 0; i < CClickOrderGridCtrl::kLevels; ++i)
      if (book->AskPrice(i) <= 0 || book->BidPrice(i) <= 0) return false;
    return true;
  };
  bool shown = false;
  for (int i = 0; i < 60 && !shown; ++i) {
    ASSERT_EQ(exchange_.Command("tick").rfind("OK", 0), 0u);
    shown = PumpUntil(full, 300);
  }
  ASSERT_TRUE(shown) << "an order book reached the grid";
  ExpectLadder(*book, inst.tick);

  // The next book, far from this one, replaces it.
  const double target = book->AskPrice(0) + 20 * inst.tick;
  const int d = symbol->cTickDecimals - '0';
  CString move;
  move.Format("price %s %.*f", inst.code.c_str(), d, target);
  ASSERT_EQ(exchange_.Command(static_cast<LPCSTR>(move)).rfind("OK", 0), 0u);
  ASSERT_TRUE(PumpUntil([&] { return book->BidPrice(0) > target - 1.5 * inst.tick; }, 5000)) << book->BidPrice(0);
  EXPECT_LE(book->BidPrice(0), target + inst.tick / 100) << "the best bid at or one tick under the last price";
  ExpectLadder(*book, inst.tick);
  Shot("order-book.png", screen);

  // A click on the best ask opens a buy at that price; the price stays when the market
  // moves away and the dialog's quote follows it.
  const double ask = book->AskPrice(0);
  const double scale = std::pow(10.0, d);
  HeldOrder held;
  move.Format("price %s %.*f", inst.code.c_str(), d, ask - 30 * inst.tick);
  held.moveAway = static_cast<LPCSTR>(move);
  held.farScaled = 10 * inst.tick * scale;
  g_held = &held;
  g_exchange = &exchange_;
  g_screen = screen;
  ::SetTimer(nullptr, 0, 50, HoldDialog);
  RECT cell;
  book->GetCellRect(CClickOrderGridCtrl::COL_PRICE, CClickOrderGridCtrl::AskRow(0), &cell);
  const LPARAM at = MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
  book->m_CUGGrid->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
  book->m_CUGGrid->SendMessage(WM_LBUTTONUP, 0, at);
  ASSERT_TRUE(PumpUntil([&] { return held.priceAfter >= 0 && screen->GetOrderDialog() == nullptr; }, 30000));
  EXPECT_EQ(book->GetClickedSide(), 0);
  EXPECT_EQ(held.mode, 0) << "an ask is taken by a buy";
  EXPECT_EQ(held.price, std::lround(ask * scale));
  EXPECT_TRUE(held.quoteMoved) << "the dialog's quote followed the market";
  EXPECT_EQ(held.priceAfter, held.price) << "the clicked price stays";

  // A click on a bid sells at it; a click on a label takes nothing (the click is taken,
  // or not, while the button goes down).
  const double bid = book->BidPrice(2);
  SeenOrder sell = OrderOf(screen, [&] { EXPECT_TRUE(book->ClickRow(CClickOrderGridCtrl::BidRow(2))); });
  ASSERT_TRUE(sell.seen);
  EXPECT_EQ(sell.mode, 1);
  EXPECT_EQ(sell.price, std::lround(bid * scale));
  book->GetCellRect(CClickOrderGridCtrl::COL_LABEL, CClickOrderGridCtrl::AskRow(0), &cell);
  const LPARAM label = MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
  book->m_CUGGrid->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, label);
  book->m_CUGGrid->SendMessage(WM_LBUTTONUP, 0, label);
  EXPECT_EQ(book->GetClickedSide(), 1) << "the label click took nothing";
  EXPECT_NEAR(book->GetClickedPrice(), bid, inst.tick / 100);

  // A continuous code shows the book of the contract it stands for, and its click orders
  // that contract. (The books are handed to the grid here, so the case does not wait on
  // the market.)
  const instruments::Instrument* link = nullptr;
  for (const instruments::Instrument& i : set_.instruments)
    if (i.kind == instruments::Kind::Link && link == nullptr) link = &i;
  ASSERT_NE(link, nullptr);
  CODE_TABLE* continuous = CCodeTableMan::GetCodeRecord(link->code.c_str(), 1);
  CODE_TABLE* contract = CCodeTableMan::GetCodeRecord(CCodeTableMan::GetLatestCode(link->code.c_str()), 1);
  ASSERT_NE(continuous, nullptr);
  ASSERT_NE(contract, nullptr);
  screen->ChooseSymbol(continuous, FALSE);
  EXPECT_EQ(book->GetCode(), continuous);
  EXPECT_EQ(book->GetBookCode(), contract);
  EXPECT_EQ(book->QuickGetText(CClickOrderGridCtrl::COL_LABEL, -1), CString(contract->szCode));
  EXPECT_EQ(book->AskPrice(0), 0) << "the previous symbol's levels are gone";
  const double contractTick = link->tick;
  const double best = link->preSettle;
  EXPECT_FALSE(book->DrawBook(Book(continuous->szCode, best, contractTick))) << "a book of another code";
  ASSERT_TRUE(book->DrawBook(Book(contract->szCode, best, contractTick)));
  ExpectLadder(*book, contractTick);
  // The order settings fix the quantity: the click takes it.
  ::WritePrivateProfileString("Fuopt Info", "PriceVol Set", "1", dealpad::OrderSetUserPath());
  ::WritePrivateProfileString("Fuopt Info", "Vol Value", "3", dealpad::OrderSetUserPath());
  SeenOrder linked = OrderOf(screen, [&] { EXPECT_TRUE(book->ClickRow(CClickOrderGridCtrl::AskRow(0))); });
  ASSERT_TRUE(linked.seen);
  EXPECT_EQ(linked.mode, 0);
  EXPECT_EQ(linked.code.Find(contract->szCode), 0) << linked.code.GetString();
  EXPECT_EQ(linked.price, std::lround((best + contractTick) * std::pow(10.0, contract->cTickDecimals - '0')));
  EXPECT_EQ(linked.quantity, 3);

  // A book of one level (as an exchange that gives one): the other levels are blank and
  // take no click.
  ASSERT_TRUE(book->DrawBook(Book(contract->szCode, best, contractTick, 1)));
  EXPECT_GT(book->AskPrice(0), 0);
  for (int i = 1; i < CClickOrderGridCtrl::kLevels; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(book->AskPrice(i), 0);
    EXPECT_EQ(book->BidVolume(i), 0);
    EXPECT_EQ(book->QuickGetText(CClickOrderGridCtrl::COL_PRICE, CClickOrderGridCtrl::BidRow(i)), CString());
    EXPECT_FALSE(book->ClickRow(CClickOrderGridCtrl::AskRow(i)));
  }
}

TEST_F(ClickOrderFrameTest, TheChainEntryShowsAnOptionChainAndItsChoiceReachesTheGreeksBoard) {
  frame_->OpenRecentSymbolFiles();  // as at the end of the log-in
  auto* greeks = dynamic_cast<CScriptScreen*>(Open(1104));
  ASSERT_NE(greeks, nullptr) << "1104 opens the greeks board's user screen";
  auto* chain = dynamic_cast<CFOTotalHogaClick*>(Open(5202));
  ASSERT_NE(chain, nullptr);
  EXPECT_TRUE(chain->IsChainMode());
  CFuoptDataInfoWnd* data = chain->GetLeftWnd()->GetDataWnd();
  EXPECT_EQ(data->GetViewKind(), OPTGRID_VIEW_CHAIN);
  CFuoptOptionGrid& grid = data->GetGrid();
  ASSERT_GT(grid.GetNumberRows(), 2);
  // A call of the chain chosen: the linked greeks board takes it.
  const OPT_CELL_DATA* call = grid.CellData(0, 1);
  ASSERT_NE(call, nullptr);
  ASSERT_EQ(call->pCode->cOptionType, '1');
  std::vector<WPARAM> links;
  g_links = &links;
  g_linkTarget = greeks->GetHost()->GetSafeHwnd();
  HHOOK hook = ::SetWindowsHookEx(WH_CALLWNDPROC, RecordLinks, nullptr, ::GetCurrentThreadId());
  data->SendMessage(WM_QV_GRID_CLICK, 0, 1);
  ::UnhookWindowsHookEx(hook);
  g_links = nullptr;
  EXPECT_EQ(chain->GetChosenCode(), call->pCode);
  EXPECT_EQ(links, std::vector<WPARAM>{reinterpret_cast<WPARAM>(call->pCode)}) << "the link reached the greeks board";
  Shot("option-chain.png", chain);

  // The option overview opened next starts on the chosen option.
  auto* total = dynamic_cast<COptTotalScreen*>(Open(1103));
  ASSERT_NE(total, nullptr);
  EXPECT_EQ(total->GetCurrentCodeTable(), call->pCode);
}

TEST_F(ClickOrderFrameTest, EveryDeliveredEntryOpensDockedWithItsSetUpAndClosesClean) {
  struct Entry {
    int number;
    CRuntimeClass* expected;
  } entries[] = {
      {2001, RUNTIME_CLASS(CFOTotalHogaClick)}, {5202, RUNTIME_CLASS(CFOTotalHogaClick)},
      {1104, RUNTIME_CLASS(CScriptScreen)},     {6320, RUNTIME_CLASS(CScriptScreen)},
      {1103, RUNTIME_CLASS(COptTotalScreen)},
  };
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.number);
    CScreenBase* screen = Open(e.number);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetRuntimeClass(), e.expected);
    EXPECT_EQ(screen->GetDockStation(), frame_->GetMDIClient()->GetCurrentStation()) << "a screen of the station";
    screen->UpdateWindow();
    if (auto* script = dynamic_cast<CScriptScreen*>(screen)) {
      // The library form's screen is made in the set-up.
      ASSERT_NE(script->GetHost(), nullptr);
      EXPECT_NE(script->GetHost()->GetWrappingScreen(), nullptr) << "its form loaded";
      EXPECT_GT(::GetWindow(script->GetHost()->GetSafeHwnd(), GW_CHILD) != nullptr, 0) << "the library's window";
    }
    const HWND hWnd = screen->GetSafeHwnd();
    screen->DestroyDockTabScreen();
    ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(hWnd); }));
  }
  CPtrArray left;
  EXPECT_EQ(frame_->GetMDIClient()->GetCurrentStation()->GetScreenList(left, 0), 0);
}

}  // namespace
