// The futures and options quote screen in the connected terminal: opened docked from its
// menu entries (the futures list, the option chain), its symbol choice linked to a user
// screen, and the order dialog opened by a double click on a listed price and by the
// buttons; the other delivered entries open docked with their first set-up and close clean.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "basekit/window_messages.h"
#include "boardviews/boards.h"
#include "boardviews/optiontotal.h"
#include "dealpad/orderwindow.h"
#include "formwindow/outerhosts.h"
#include "platform/testing/capture.h"
#include "quoteviews/symbollist.h"
#include "quoteviews/tradegrid.h"
#include "support/connected_frame.h"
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
  const SeenOrder sell = OrderOf(screen, [&] { screen->SendMessage(WM_COMMAND, CFOTotalHogaClick::IDC_SELL, 0); });
  ASSERT_TRUE(sell.seen);
  EXPECT_EQ(sell.mode, 1);
  const SeenOrder buy = OrderOf(screen, [&] { screen->SendMessage(WM_COMMAND, CFOTotalHogaClick::IDC_BUY, 0); });
  ASSERT_TRUE(buy.seen);
  EXPECT_EQ(buy.mode, 0);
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
