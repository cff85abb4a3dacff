// The basket dialog in the connected terminal: the real main frame with its trade manager,
// hostsim answering the basket's TR 1110 quote request from the simulated exchange, which
// takes the orders the trade manager lets through.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "basekit/screenmsg.h"
#include "basekit/window_messages.h"
#include "codetables.h"
#include "ctpexchange.h"
#include "cx_accounts.h"
#include "dealpad/dealpad.h"
#include "gateway/commthread.h"
#include "gateway/tivsvrport.h"
#include "hostsim_fixture.h"
#include "instruments.h"
#include "platform/afxsock.h"
#include "platform/testing/capture.h"
#include "support/relogin_fixture.h"
#include "support/standins.h"
#include "symboltable/symboltable.h"

// Named, as the frame tests are built as one unit.
namespace basketframe {

using dealpad::BasketScaledPrice;

bool Pump(const std::function<bool()>& done, int limitMs = 15000) { return termtest::PumpUntil(done, limitMs); }

// The frame with its connection set-up opened to the test; message boxes are recorded.
class BasketFrame : public termtest::ReloginFrame {
 public:
  std::vector<UINT> boxes;
  BOOL Build(CONNECTION_ENTRY* pEntry) { return BuildCtpThread(pEntry); }
  BOOL Start(CONNECTION_ENTRY* pEntry) { return StartConnection(pEntry, 60000); }

 protected:
  LRESULT OnShowMessage(WPARAM wParam, LPARAM) {
    boxes.push_back(reinterpret_cast<const SCREEN_MSGBOX_INFO*>(wParam)->nStringID);
    return IDOK;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(BasketFrame, termtest::ReloginFrame)
  ON_MESSAGE(WM_TIV_SHOW_MESSAGE, &BasketFrame::OnShowMessage)
END_MESSAGE_MAP()

class ScreenWnd : public CWnd {
 public:
  int states = 0, replies = 0, refusals = 0;

 protected:
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
    if (nMsg == WM_TIV_CONNECTION_STATE) return ++states, 1;
    if (nMsg == WM_TIV_RCV_DATA) return ++replies, 0;
    if (nMsg == WM_TIV_NOTIFY_TRADE && wParam != 0) {
      const auto* head = reinterpret_cast<const TRADE_NOTIFY_HEADER*>(wParam);
      if (head->nResult != 0) ++refusals;
      return 0;
    }
    return CWnd::WindowProc(nMsg, wParam, lParam);
  }
};

// Runs fn on timer ticks inside the dialog's modal loop until it answers true; after 20 s
// the dialog is cancelled.
struct ModalSteps {
  static std::function<bool(HWND)> fn;
  static int ticks;
  static BOOL CALLBACK Find(HWND hwnd, LPARAM lParam) {
    if (::IsWindowVisible(hwnd) && dynamic_cast<CPackageJumunsDlg*>(CWnd::FromHandlePermanent(hwnd))) {
      *reinterpret_cast<HWND*>(lParam) = hwnd;
      return FALSE;
    }
    return TRUE;
  }
  static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
    HWND found = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), Find, reinterpret_cast<LPARAM>(&found));
    if (found == nullptr || !fn) return;
    if (++ticks > 1000) {
      ::KillTimer(nullptr, id);
      fn = nullptr;
      ::PostMessage(found, WM_COMMAND, IDCANCEL, 0);
      return;
    }
    auto current = std::move(fn);
    fn = nullptr;
    if (current(found)) ::KillTimer(nullptr, id);
    else fn = std::move(current);
  }
  static UINT_PTR timer, guard;
  // A dialog still open 40 s after the start is cancelled, whatever the steps did.
  static void CALLBACK GiveUp(HWND, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(nullptr, id);
    HWND found = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), Find, reinterpret_cast<LPARAM>(&found));
    if (found != nullptr) ::PostMessage(found, WM_COMMAND, IDCANCEL, 0);
  }
  static void When(std::function<bool(HWND)> f) {
    ticks = 0;
    fn = std::move(f);
    timer = ::SetTimer(nullptr, 0, 20, Tick);
    guard = ::SetTimer(nullptr, 0, 40000, GiveUp);
  }
  // After the loop: nothing runs any more.
  static void Done() {
    ::KillTimer(nullptr, timer);
    ::KillTimer(nullptr, guard);
    fn = nullptr;
  }
};
std::function<bool(HWND)> ModalSteps::fn;
int ModalSteps::ticks = 0;
UINT_PTR ModalSteps::timer = 0, ModalSteps::guard = 0;

class BasketFrameTest : public termtest::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    ASSERT_TRUE(InitDealpad());
    static const BOOL s_bSockets = AfxSocketInit();
    ASSERT_TRUE(s_bSockets);
    const ctpsim::ExchangeOptions x = termtest::DemoExchangeOptions();
    ASSERT_TRUE(exchange_.Start(x)) << exchange_.error();
    set_ = instruments::LoadInstrumentSet(instruments::DefaultDataDir());
    instruments::WriteCodeTables(set_, folder_->Path());
    ASSERT_EQ(CCodeTableMan::SetCodeTableOnMemory(), 1);
    // No confirmation; the erroneous-order check refuses prices more than 5 ticks away.
    folder_->Write("SysFiles/User/OrderSet.ini",
                   "[Order Info]\nEnterWnd=0\n[Fuopt Info]\nFuture Limit Price=1\nFUture Limit Price Value=5\n");
    termtest::WriteDemoBrokers(*folder_, exchange_);
    frame_ = new BasketFrame;
    Load(frame_);
    oldMain_ = AfxGetApp()->m_pMainWnd;
    AfxGetApp()->m_pMainWnd = frame_;
    frame_->m_SetupInfo.UseReLogin = 0;
    frame_->m_SetupInfo.UseNetErrorSnd = 0;
    ASSERT_TRUE(termtest::SetDemoAccount(frame_));

    screen_.CreateEx(0, AfxRegisterWndClass(0), "screen", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
    hostsim::HostSimOptions o;
    o.logPath = folder_->File("hostsim.log");
    o.args = {"--md-front", exchange_.mdFront()};
    ASSERT_TRUE(server_.Start(o)) << server_.error();
    ConnectDataServer();
    api_ = new CONNECTION_ENTRY;
    api_->nKind = CONN_KIND_CTPAPI;
    api_->nDeviceNo = 1;
    api_->nTimerID = 12346;
    frame_->m_ConnList.Add(api_);
    ASSERT_TRUE(frame_->Build(api_));
    ASSERT_TRUE(frame_->Start(api_));
    ASSERT_TRUE(Pump([&] { return api_->nState == CONN_CONNECTED; })) << "state " << api_->nState;
    for (const instruments::Instrument& in : set_.instruments) {
      if (in.IsOption()) continue;
      CODE_TABLE* c = CCodeTableMan::GetCodeRecord(in.code.c_str(), CString(in.exchange.c_str()));
      if (c == nullptr || c->cInstKind != '4') continue;
      if (in.exchange == "SHFE" && shanghai_ == nullptr) shanghai_ = c;
      if (in.exchange != "SHFE" && in.exchange != "INE" && future_ == nullptr) future_ = c;
    }
    ASSERT_NE(future_, nullptr);
    ASSERT_NE(shanghai_, nullptr);
  }
  void TearDown() override {
    for (CONNECTION_ENTRY* e : {entry_, api_}) EXPECT_TRUE(termtest::CloseConnection(e, 15000));
    Pump([] { return false; }, 50);
    if (::IsWindow(screen_.GetSafeHwnd())) screen_.DestroyWindow();
    if (AfxGetApp()) AfxGetApp()->m_pMainWnd = oldMain_;
    MainFrameTest::TearDown();
    server_.Stop();
    exchange_.Stop();
    CCodeTableMan::ResetCodeTableOnMemory();
  }
  void ConnectDataServer() {
    entry_ = termtest::StartDataServerConnection(frame_, server_.dataPort(), screen_.GetSafeHwnd());
    ASSERT_NE(entry_, nullptr);
    ASSERT_TRUE(Pump([&] { return screen_.states > 0; }));
    entry_->nState = CONN_CONNECTED;
    frame_->StartPollTimer();
    ASSERT_TRUE(termtest::SendDataServerLogin(frame_, &screen_));
    ASSERT_TRUE(Pump([&] { return screen_.replies > 0; }));
  }
  ORDER_COMMONFRAME Order(int nKind, CODE_TABLE* pCode) {
    ORDER_COMMONFRAME f;
    f.Init();
    f.nOrderKind = nKind;
    f.nQty = 1;
    f.pCodeTable = pCode;
    f.cErrOrderCheck = '1';
    f.nReqWnd = static_cast<int>(reinterpret_cast<INT_PTR>(screen_.GetSafeHwnd()));
    std::memcpy(f.szPassword, "caller-secret", 13);
    return f;
  }
  static std::string ShotPath(const char* name) {
    const char* dir = std::getenv("DEALPAD_SCREENSHOT_DIR");
    const std::string folder = dir != nullptr ? dir : DEALPAD_SCREENSHOT_DIR;
    std::filesystem::create_directories(folder);
    return folder + "/" + name + ".png";
  }
  static std::string Cell(CUGCtrl& grid, int col, LONG row) {
    CString text;
    grid.QuickGetText(col, row, &text);
    return text.GetString();
  }

  instruments::InstrumentSet set_;
  BasketFrame* frame_ = nullptr;
  CWnd* oldMain_ = nullptr;
  CONNECTION_ENTRY* entry_ = nullptr;
  CONNECTION_ENTRY* api_ = nullptr;
  ctpsim::Exchange exchange_;
  hostsim::HostSimProcess server_;
  ScreenWnd screen_;
  CODE_TABLE* future_ = nullptr;
  CODE_TABLE* shanghai_ = nullptr;
};

// Two rows of one instrument and a Shanghai instrument; the quotes come from hostsim, the
// second row is priced beyond the check's band: the first OK sends two rows with 3526, the
// refused one stays and a second OK sends it alone with 3525.
TEST_F(BasketFrameTest, QuotedBasketSendsWhatPassesAndKeepsTheRefusedRow) {
  std::vector<ORDER_COMMONFRAME> frames{Order(ORDERKIND_SELL_OPEN, future_), Order(ORDERKIND_BUY_OPEN, future_),
                                        Order(ORDERKIND_BUY_OPEN, shanghai_)};
  CPtrArray list;
  for (ORDER_COMMONFRAME& f : frames) list.Add(&f);
  CPackageJumunsDlg dlg(&screen_, 0, 1, &list, PACKAGEJUMUN_NEW, 1, "9999", "demo01", 0);
  int step = 0;
  bool leftOne = false, confirmed = false;
  std::vector<std::string> typesOffered;
  ModalSteps::When([&](HWND hDlg) {
    auto& grid = *dynamic_cast<CPackageJumunGrid*>(dlg.Grid());
    if (step == 0) {
      if (grid.PriceItems().size() < 2) return false;  // hostsim's answer
      EXPECT_EQ(dlg.QuoteRequestCount(), 2) << "the instrument of two rows is asked once";
      confirmed = dlg.AccountWnd().IsConfirmPassword() != 0;
      const int type = grid.GridCol(CPackageJumunsBaseGrid::kColType);
      for (LONG row : {0L, 2L}) {
        CStringList lines;
        grid.OnCellTypeNotify(1, type, row, UGCT_DROPLISTSTART, reinterpret_cast<LONG_PTR>(&lines));
        typesOffered.push_back(std::to_string(lines.GetCount()));
      }
      // Market, then limit again: the limit price comes from the quote.
      grid.OnCellTypeNotify(1, type, 0, UGCT_DROPLISTSELECTED, 1);
      EXPECT_EQ(frames[0].nPrice, 0);
      grid.OnCellTypeNotify(1, type, 0, UGCT_DROPLISTSELECTED, 0);
      grid.ApplyHeadingCommand(ID_PACKAGE_PRICE_CURRENT);
      // The screens give the current price for the check, as the order window does.
      for (ORDER_COMMONFRAME& f : frames) f.dRefPrice = f.nPrice / std::pow(10.0, f.pCodeTable->cTickDecimals - '0');
      const int tick = BasketScaledPrice(future_->dPriceTick, future_->cTickDecimals - '0');
      EXPECT_GT(frames[0].nPrice, 0);
      // A buy 20 ticks above the current price: the erroneous-order check refuses it.
      frames[1].nPrice += 20 * tick;
      grid.SetGridData();
      EXPECT_TRUE(platform::test::CaptureWindowToPng(hDlg, ShotPath("basket_frame")));
      step = 1;
      dlg.SendMessage(WM_COMMAND, IDOK);
      leftOne = ::IsWindowVisible(hDlg) && dlg.Pending().GetSize() == 1 && dlg.Pending().GetAt(0) == &frames[1];
      EXPECT_EQ(Cell(grid, -1, 0), "!1");
      // The price is brought back to the current price; the second OK sends only this row.
      grid.ApplyHeadingCommand(ID_PACKAGE_PRICE_CURRENT);
      ::PostMessage(hDlg, WM_COMMAND, IDOK, 0);
      return true;
    }
    return false;
  });
  const INT_PTR result = dlg.DoModal();
  ModalSteps::Done();
  EXPECT_EQ(result, IDOK);
  EXPECT_TRUE(confirmed) << "the account row takes the account's stored password";
  EXPECT_EQ(typesOffered, (std::vector<std::string>{"2", "1"})) << "a Shanghai instrument offers only the limit";
  EXPECT_TRUE(leftOne) << "the refused row stays, the dialog stays open";
  EXPECT_FALSE(frame_->boxes.empty());
  EXPECT_TRUE(Pump([&] { return screen_.refusals > 0; }, 5000));
  EXPECT_EQ(screen_.refusals, 1) << "the check refused one row once";
  for (const ORDER_COMMONFRAME& f : frames) {
    EXPECT_GT(f.nOrderSeqNo, 0) << "every row went out in the end";
    EXPECT_EQ(std::string(f.szAccountNo, 6), "demo01");
    EXPECT_EQ(std::string(f.szPassword, 40).find_first_not_of(std::string("\0 ", 2)), std::string::npos)
        << "no password left in the caller's frame";
  }
  EXPECT_NE(frames[0].nOrderSeqNo, frames[1].nOrderSeqNo);
}

}  // namespace basketframe
