// The monitor in the connected terminal: opened by its menu number from the real main frame,
// against the process's order manager with two strategies whose signals go to the simulated
// exchange and come back as answers and fills.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The engine's records first: the socket layer names a macro after one of their members.
#include "charthost.h"  // stratengine's test host and code records of the demo instruments
#include "stratengine/settings.h"
#include "stratengine/signals.h"

#include "basekit/exchcode.h"
#include "cx_engine.h"
#include "basekit/window_messages.h"
#include "platform/testing/capture.h"
#include "dealpad/orderwindow.h"
#include "plotwindows/chartwindow.h"
#include "plotwindows/coderefs.h"
#include "plotwindows/systemorderman.h"
#include "signalmonitor/panes.h"
#include "signalmonitor/systemmonitor.h"
#include "support/connected_frame.h"
#include "symboltable/symboltable.h"

namespace {

namespace fs = std::filesystem;

// The order window's second side button: "取消" of a working order.
constexpr int kCancelSide = 1017;

// Chart host stub for the strategies: both price outputs are set to zero on a call, so a caller
// reads defined values rather than whatever its variables held.
class NoticedChart : public charttest::TestChartHost {
 public:
  double TivGetPriceFX(int, double* pUpper, double* pLower) override {
    *pUpper = 0;
    *pLower = 0;
    return 0;
  }
};

// A strategy of a chart window and its signals as the engine hands them over.
struct ChartStrategy {
  // info.Host points at this member and info.ExtInfo at block, so a ChartStrategy must stay at one
  // address for as long as the manager refers to it; copying or moving it would leave those
  // pointers on the old object.
  NoticedChart chart;
  SYSTEM_MONITOR_INFO info;
  TRADE_EXTEND_INFO block{};
  // Owns the account records that the signals list by raw pointer. The strategy therefore has to
  // outlive the signals made by Signal().
  std::vector<std::unique_ptr<M_ACCOUNT_INFO>> accounts;
  // Holds a raw pointer to readyItem once the test has filled it; neither owns the other.
  CPtrArray ready;
  SEQUENCE_SIGNAL readyItem;

  // The handle is a made-up value that tells the strategies apart and is not a real window. The
  // mode is passed on to the signals: 2 makes the strategy automatic, 0 a test one that sends no
  // orders.
  ChartStrategy(HWND hWnd, const char* code, const char* name, int mode) {
    info.Host = static_cast<CIFSystemChart*>(&chart);
    info.Window = hWnd;
    info.Excute = mode;
    info.StrategyName = name;
    info.AccountNumber = "demo01";
    // An unknown code gives null here; the key is then built with an empty exchange and the code
    // itself serves as the symbol name.
    CODE_TABLE* pTable = CCodeTableMan::GetCodeRecord(code, 1);
    const CString key = MergeJongExchangeCode(code, pTable ? CString(pTable->szExchangeId, 9).Trim() : CString(), 1);
    // The symbol key is a fixed-width record, so the whole field is copied as bytes and not as a
    // terminated string.
    std::memcpy(info.Code, key.GetString(), sizeof info.Code);
    info.SymbolName = pTable ? CString(pTable->szName, 21).Trim() : CString(code);
    info.PeriodText = "1分";
    info.ExtInfo = &block;
  }
  // Builds a one-contract signal on the strategy's own account. The caller owns the result and
  // keeps it alive during AddRiseSignalInfo. A failed code lookup is recorded by EXPECT_TRUE but
  // does not stop the construction.
  std::unique_ptr<EXPORT_SIGNAL_INFO> Signal(const char* code, int type, double price) {
    auto s = std::make_unique<EXPORT_SIGNAL_INFO>();
    EXPECT_TRUE(charttest::MakeCodeInfo(code, s->CodeInfo));
    CString c, x;
    SeparateJongExchangeCode(s->CodeInfo.shortCode, c, x, 1);
    // The reference is looked up from the code and exchange split out of the finished key, so it
    // belongs to the same symbol as CodeInfo.
    s->CodeInfo.codeTableRef = ChartCodeReference(CCodeTableMan::GetCodeRecord(c, x));
    s->Excute = info.Excute;
    s->Type = type;
    s->OrderKind = 2;
    s->Contracts = 1;
    s->Window = info.Window;
    s->PriceField1 = price;
    s->Time = 202612180931050000LL;
    s->Price = price;
    s->StrategyName = info.StrategyName;
    s->PeriodText = info.PeriodText;
    // Any type other than 1 is named a short entry: type 1 gives LongEntry, the type 3 of the test
    // strategy gives ShortEntry.
    s->SignalName = type == 1 ? "LongEntry" : "ShortEntry";
    auto a = std::make_unique<M_ACCOUNT_INFO>();
    a->Number = "demo01";
    a->Password = "pw-demo01";
    a->Quantity = 1;
    // The raw pointer stays valid after the move below, because moving a unique_ptr, or regrowing
    // the vector, leaves the record itself in place.
    s->Accounts.Add(a.get());
    accounts.push_back(std::move(a));
    s->ExtInfo = &block;
    return s;
  }
};

// Runs a step on the dialog that a modal loop of the thread shows, from a timer of that loop.
struct DialogStep {
  // The state is static because a timer without a window hands its callback no context pointer.
  // One step can be pending at a time.
  static std::function<bool(HWND)> step;
  static std::function<bool(CDialog*)> accept;
  static int ticks;
  static BOOL CALLBACK Find(HWND hwnd, LPARAM lParam) {
    // The permanent map returns the C++ object already attached to the handle, or null, so the
    // cast tells real dialogs from other windows.
    auto* pDlg = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(hwnd));
    if (::IsWindowVisible(hwnd) && pDlg && accept && accept(pDlg)) {
      *reinterpret_cast<HWND*>(lParam) = hwnd;
      // Stops the enumeration at the first visible dialog that accept takes.
      return FALSE;
    }
    return TRUE;
  }
  static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
    HWND found = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), Find, reinterpret_cast<LPARAM>(&found));
    // Ticks without a matching dialog are not counted, so the limit below runs from the moment the
    // dialog is up: 750 ticks of 20 ms are 15 s.
    if (found == nullptr || !step) return;
    if (++ticks > 750) {  // 15 s without the step: the dialog is given up
      ::KillTimer(nullptr, id);
      step = nullptr;
      ::PostMessage(found, WM_COMMAND, IDCANCEL, 0);
      return;
    }
    // The step is taken out before it runs, since it may call When() to arm a follow-up, or pump
    // messages and re-enter Tick, which then finds no step and returns.
    auto current = std::move(step);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly for the
    // tests of step.
    step = nullptr;
    // True ends this timer; a follow-up armed by the step has its own timer and goes on. On false
    // the step is put back for the next tick, unless it has armed another in its place.
    if (current(found)) ::KillTimer(nullptr, id);
    else if (!step) step = std::move(current);
  }
  // Returns at once, so it has to be called before the call that opens the modal dialog; that
  // dialog's message loop then delivers the ticks.
  static void When(std::function<bool(CDialog*)> which, std::function<bool(HWND)> f) {
    accept = std::move(which);
    step = std::move(f);
    ticks = 0;
    ::SetTimer(nullptr, 0, 20, Tick);
  }
};
std::function<bool(HWND)> DialogStep::step;
std::function<bool(CDialog*)> DialogStep::accept;
int DialogStep::ticks = 0;

class MonitorFrameTest : public termtest::ConnectedFrameFixture {
 protected:
  bool WithExchange() const override { return true; }
  CSize HostSize() const override { return CSize(1000, 600); }
  void SetUp() override {
    ConnectedFrameFixture::SetUp();
    // A fatal assertion in the base SetUp returns from that function alone, so the failure has to
    // be checked before the frame is used.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(termtest::SetDemoAccount(frame_));
    // rfind with position 0 tests the prefix: an answer that starts with OK gives 0, any other
    // gives npos.
    ASSERT_EQ(exchange_.Command("tick").rfind("OK", 0), 0u);
    // The delivered menu tables: the monitor's entry 6002 among them.
    fs::create_directories("Table");
    fs::copy_file(fs::path(SIGNALMONITOR_DIST_DIR) / "Table" / "menu_china.tbl", "Table/menu_china.tbl",
                  fs::copy_options::overwrite_existing);
    // The menu in memory is dropped and built again after the copy, so that the delivered table is
    // the one in place when OpenMonitor asks for entry 6002.
    CMainMenuMan::ResetMainMenuOnMemory();
    CMainMenuMan::ConvUserLevel("S1");
    ASSERT_EQ(CMainMenuMan::SetMainMenuOnMemory(), 1);
    ASSERT_NE(CMainMenuMan::GetMenuRecordbyID(6002L, 0), nullptr);
    // The manager must exist before a strategy is applied or the monitor opens, as the monitor
    // looks it up through GetSystemOrderMan.
    man_ = new CSystemOrderManEX(7021);
    ASSERT_TRUE(man_->CreateManager(frame_));
    ASSERT_EQ(CTivChartWindow::GetSystemOrderMan(), man_);
  }
  // The screen goes before the manager because the arrays it shows belong to the manager.
  void DestroyScreen() override {
    if (CScreenBase* pScreen = frame_ ? frame_->FindScreenByIdName("ID_SCREEN_SYSTEMMONITOR") : nullptr)
      pScreen->DestroyWindow();
    // A condition that stays false makes the pump run for its full time, which lets pending
    // messages be handled.
    termtest::PumpUntil([] { return false; }, 50);
    if (man_ && ::IsWindow(man_->GetSafeHwnd())) man_->DestroyWindow();
    man_ = nullptr;
  }
  // Gives null when the menu entry opened no such screen, so callers assert the result.
  CSystemMonitor* OpenMonitor() {
    ::SendMessage(frame_->GetSafeHwnd(), WM_TIV_OPEN_SCREEN, 6002, 0);
    termtest::PumpUntil([] { return false; }, 200);
    return dynamic_cast<CSystemMonitor*>(frame_->FindScreenByIdName("ID_SCREEN_SYSTEMMONITOR"));
  }
  void Shot(CWnd* pWnd, const char* name) {
    const fs::path dir = SIGNALMONITOR_SCREENSHOT_DIR;
    fs::create_directories(dir);
    termtest::PumpUntil([] { return false; }, 100);
    // Forces a complete repaint of the window and its children before the capture, so the picture
    // does not show stale content.
    pWnd->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    EXPECT_TRUE(platform::test::CaptureWindowToPng(pWnd->GetSafeHwnd(), (dir / name).string()));
  }
  // Daily price limit of an instrument, read inside the engine's callback; 0 stands for an unknown
  // instrument.
  double Limit(const char* code, bool bLower) {
    double price = 0;
    exchange_.WithEngine([&](ctpsim::Engine& e) {
      if (const ctpsim::InstrumentState* st = e.market().Find(code)) price = bLower ? st->lower : st->upper;
    });
    return price;
  }
  CSystemOrderManEX* man_ = nullptr;
};

TEST_F(MonitorFrameTest, TheMenuEntryOpensTheMonitorThatFollowsTwoStrategiesToTheirFills) {
  // Both strategies trade the same instrument and differ in handle, name and mode, so the rows are
  // told apart by strategy and not by symbol.
  ChartStrategy copper(reinterpret_cast<HWND>(0x5101), "cu2701", "breakout", 2);
  ChartStrategy test(reinterpret_cast<HWND>(0x5102), "cu2701", "Trend", 0);
  man_->SetSystemApplyInfo(&copper.info);
  man_->SetSystemApplyInfo(&test.info);

  CSystemMonitor* pScreen = OpenMonitor();
  ASSERT_NE(pScreen, nullptr) << "menu entry 6002 opens the monitor";
  CSignalInfoWnd* pInfo = pScreen->GetInfoPane();
  CSignalOrderWnd* pOrders = pScreen->GetOrderPane();
  ASSERT_TRUE(pInfo && pOrders);
  EXPECT_EQ(pScreen->GetTitle(), "策略监控");
  // The strategies were applied before the screen opened, so this checks the initial fill and not
  // the notices.
  ASSERT_EQ(pInfo->m_StrategyGrid.GetNumberRows(), 2);

  // The automatic strategy's entry reaches the exchange and fills; the test one sends nothing.
  TIVLOG_INFO log;
  auto entry = copper.Signal("cu2701", 1, 83390);
  man_->AddRiseSignalInfo(&copper.chart, entry.get(), &log);
  auto probe = test.Signal("cu2701", 3, 83000);
  man_->AddRiseSignalInfo(&test.chart, probe.get(), &log);
  ASSERT_TRUE(termtest::PumpUntil([&] {
    return pOrders->m_Grid.GetNumberRows() == 1 && std::string(pOrders->m_Grid.QuickGetText(17, 0)) == "全部成交";
  })) << "the fill reaches the order grid";
  // Both signals are listed although one order exists: the test strategy's signal is shown without
  // producing an order row.
  EXPECT_EQ(pInfo->m_SignalGrid.GetNumberRows(), 2);

  // The engine's position notice after the fill, with a ready exit.
  copper.readyItem.OrderKind = 2;
  // With order kind 2 the cell checked below reads AtMarket, not the price set here.
  copper.readyItem.Name = "LongExit";
  copper.readyItem.Price = 83000;
  copper.ready.Add(&copper.readyItem);
  // Finds the strategy by its window handle. The ready list is filled beforehand because the call
  // passes it along with the position.
  man_->SetSystemPosion(copper.info.Window, 1, &copper.ready, 1);
  EXPECT_EQ(std::string(pInfo->m_StrategyGrid.QuickGetText(6, 0)), "买入");
  EXPECT_EQ(std::string(pInfo->m_StrategyGrid.QuickGetText(8, 0)), "AtMarket >>");
  EXPECT_EQ(pInfo->m_Totals.GetLong(), 1);

  Shot(pScreen, "monitor_strategies.png");
  pInfo->SelectTab(1);
  Shot(pScreen, "monitor_signals.png");
  pInfo->SelectTab(2);
  Shot(pScreen, "monitor_order_messages.png");
  pInfo->SelectTab(0);
  pInfo->m_StrategyGrid.OpenReadySignals(8, 0);
  ASSERT_NE(pInfo->m_StrategyGrid.GetOpenPopup(), nullptr);
  termtest::PumpUntil([] { return false; }, 100);
  CRect rc;
  pScreen->GetWindowRect(&rc);
  // Captured from the screen area because the pop-up is a window of its own lying over the
  // monitor.
  EXPECT_TRUE(platform::test::CaptureScreenToPng(
      (fs::path(SIGNALMONITOR_SCREENSHOT_DIR) / "monitor_ready_signals.png").string(), &rc));
  pInfo->m_StrategyGrid.GetOpenPopup()->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
}

// "改/取" on a resting order opens the order dialog in its working mode; the cancel chosen
// there reaches the exchange, and the manager's notices turn the row into a cancelled one.
TEST_F(MonitorFrameTest, TheModifyButtonOfARestingOrderOpensTheOrderDialogWhoseCancelReachesTheExchange) {
  ChartStrategy copper(reinterpret_cast<HWND>(0x5101), "cu2701", "breakout", 2);
  man_->SetSystemApplyInfo(&copper.info);
  CSystemMonitor* pScreen = OpenMonitor();
  ASSERT_NE(pScreen, nullptr);
  CSystemOrderGrid& grid = pScreen->GetOrderPane()->m_Grid;
  const double lower = Limit("cu2701", true);
  ASSERT_GT(lower, 0);
  TIVLOG_INFO log;
  auto entry = copper.Signal("cu2701", 1, lower);  // a buy at the lower limit rests in the book
  man_->AddRiseSignalInfo(&copper.chart, entry.get(), &log);
  ASSERT_TRUE(termtest::PumpUntil([&] {
    return grid.GetNumberRows() == 1 && std::string(grid.QuickGetText(17, 0)) == "下单接收";
  })) << "the order rests: " << (grid.GetNumberRows() ? std::string(grid.QuickGetText(17, 0)) : std::string());
  CUGCell cell;
  grid.GetCell(0, 0, &cell);
  // The button in column 0 marks an order that can still be changed.
  ASSERT_EQ(cell.GetCellType(), grid.m_nButtonType);

  std::string caption;
  bool bCancelled = false;
  // Armed before ModifyOrder, which does not return until the dialog has closed; for the same
  // reason the locals captured by reference are still alive when the step runs.
  DialogStep::When([](CDialog* p) { return dynamic_cast<COrderDlg*>(p) != nullptr; }, [&](HWND hDlg) {
    CString text;
    ::GetWindowText(hDlg, text.GetBuffer(256), 256);
    text.ReleaseBuffer();
    caption = text.GetString();
    const fs::path dir = SIGNALMONITOR_SCREENSHOT_DIR;
    fs::create_directories(dir);
    platform::test::CaptureWindowToPng(hDlg, (dir / "order_dialog_mode4.png").string());
    auto* pDlg = dynamic_cast<COrderDlg*>(CWnd::FromHandlePermanent(hDlg));
    if (!pDlg) return false;
    // The cancel side of the working order, then the order button; a confirmation is accepted.
    ::SendMessage(::GetDlgItem(pDlg->MiniWnd().GetSafeHwnd(), kCancelSide), BM_CLICK, 0, 0);
    // The follow-up excludes the order dialog by its handle, captured by value because this step's
    // locals are gone by then.
    DialogStep::When([hDlg](CDialog* p) {
                       CString title;
                       p->GetWindowText(title);
                       return p->GetSafeHwnd() != hDlg && title.Find("确认") >= 0;
                     },
                     [](HWND hConfirm) {
      ::SendMessage(hConfirm, WM_COMMAND, IDOK, 0);
      return true;
    });
    ::PostMessage(hDlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    // The order button was posted, not sent, so this step returns and its timer ends before the
    // confirmation opens its own loop.
    bCancelled = true;
    return true;
  });
  EXPECT_TRUE(grid.ModifyOrder(0));
  EXPECT_TRUE(bCancelled);
  EXPECT_EQ(caption, "修改/取消  下单");
  // The cancel is answered asynchronously, so the row is polled until the status changes.
  ASSERT_TRUE(termtest::PumpUntil([&] { return std::string(grid.QuickGetText(17, 0)) == "取消下单"; }))
      << "status " << std::string(grid.QuickGetText(17, 0));
  EXPECT_EQ(std::string(grid.QuickGetText(16, 0)), "取消");
  // The earlier cell is a copy and has to be read again to show the row's present type.
  grid.GetCell(0, 0, &cell);
  EXPECT_NE(cell.GetCellType(), grid.m_nButtonType) << "a cancelled order cannot change again";
}

}  // namespace
