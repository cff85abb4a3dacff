// The order dialog in the connected terminal: the real main frame with its trade manager,
// hostsim (a process on loopback) answering the quote and following the simulated exchange,
// which takes the orders.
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

#include "basekit/convert.h"
#include "basekit/screenmsg.h"
#include "basekit/window_messages.h"
#include "codetables.h"
#include "ctpexchange.h"
#include "cx_engine.h"
#include "dock.h"
#include "cx_accounts.h"
#include "dealpad/dealpad.h"
#include "gateway/commthread.h"
#include "gateway/exchapi.h"
#include "gateway/rtregister.h"
#include "gateway/tivsvrport.h"
#include "hostsim_fixture.h"
#include "instruments.h"
#include "platform/afxsock.h"
#include "support/relogin_fixture.h"
#include "support/standins.h"
#include "symboltable/symboltable.h"

namespace {

bool PumpUntil(const std::function<bool()>& done, int limitMs = 15000) { return termtest::PumpUntil(done, limitMs); }

// The frame with its connection set-up opened to the test; message boxes are recorded.
class OrderFrame : public termtest::ReloginFrame {
 public:
  std::vector<CString> messages;
  BOOL Build(CONNECTION_ENTRY* pEntry) { return BuildCtpThread(pEntry); }
  BOOL Start(CONNECTION_ENTRY* pEntry) { return StartConnection(pEntry, 60000); }

 protected:
  LRESULT OnShowMessage(WPARAM wParam, LPARAM) {
    const auto* info = reinterpret_cast<const SCREEN_MSGBOX_INFO*>(wParam);
    CString text;
    if (info->lpszText != nullptr) text = info->lpszText;
    else text.LoadString(info->nStringID);
    messages.push_back(text);
    return IDOK;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(OrderFrame, termtest::ReloginFrame)
  ON_MESSAGE(WM_TIV_SHOW_MESSAGE, &OrderFrame::OnShowMessage)
END_MESSAGE_MAP()

// The screen that opens the dialog: keeps the notices it is sent.
class ScreenWnd : public CWnd {
 public:
  struct Notice {
    TRADE_NOTIFY_HEADER head;
    std::string data;
  };
  std::vector<Notice> notices;
  std::vector<int> states;
  int replies = 0;

 protected:
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
    if (nMsg == WM_TIV_NOTIFY_TRADE && wParam != 0) {
      Notice n;
      std::memcpy(&n.head, reinterpret_cast<const void*>(wParam), sizeof n.head);
      if (lParam != 0 && n.head.nDataLen > 0)
        n.data.assign(reinterpret_cast<const char*>(lParam), static_cast<size_t>(n.head.nDataLen));
      notices.push_back(n);
      return 0;
    }
    if (nMsg == WM_TIV_CONNECTION_STATE) {
      states.push_back(static_cast<int>(wParam));
      return 1;
    }
    if (nMsg == WM_TIV_RCV_DATA) {
      ++replies;
      return 0;
    }
    return CWnd::WindowProc(nMsg, wParam, lParam);
  }
};

// Runs fn on the timer ticks that find a visible dialog other than the skipped one, until it
// answers true; after 15 s the dialog is cancelled.
struct DialogWatch {
  static std::function<bool(HWND)> fn;
  static HWND skip;
  static int ticks;
  static BOOL CALLBACK Find(HWND hwnd, LPARAM lParam) {
    if (hwnd != skip && ::IsWindowVisible(hwnd) && dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(hwnd))) {
      *reinterpret_cast<HWND*>(lParam) = hwnd;
      return FALSE;
    }
    return TRUE;
  }
  static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
    HWND found = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), Find, reinterpret_cast<LPARAM>(&found));
    if (found == nullptr || !fn) return;
    if (++ticks > 750) {  // 15 s without the step happening: the dialog is given up
      ::KillTimer(nullptr, id);
      fn = nullptr;
      ::PostMessage(found, WM_COMMAND, IDCANCEL, 0);
      return;
    }
    auto current = std::move(fn);
    fn = nullptr;
    if (current(found)) {
      ::KillTimer(nullptr, id);
    } else if (!fn) {
      fn = std::move(current);  // not yet: the next tick tries again
    }
  }
  static void When(HWND hSkip, std::function<bool(HWND)> f) {
    skip = hSkip;
    ticks = 0;
    fn = std::move(f);
    ::SetTimer(nullptr, 0, 20, Tick);
  }
};
std::function<bool(HWND)> DialogWatch::fn;
HWND DialogWatch::skip = nullptr;
int DialogWatch::ticks = 0;

class OrderFrameTest : public termtest::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    ASSERT_TRUE(InitDealpad()) << "the language resources of the program folder";
    static const BOOL s_bSockets = AfxSocketInit();
    ASSERT_TRUE(s_bSockets);
    const ctpsim::ExchangeOptions x = termtest::DemoExchangeOptions();
    ASSERT_TRUE(exchange_.Start(x)) << exchange_.error();
    set_ = instruments::LoadInstrumentSet(instruments::DefaultDataDir());
    instruments::WriteCodeTables(set_, folder_->Path());
    ASSERT_EQ(CCodeTableMan::SetCodeTableOnMemory(), 1);
    // Orders are confirmed, and the erroneous-order check refuses prices more than 5 ticks
    // from the current price.
    folder_->Write("SysFiles/User/OrderSet.ini",
                   "[Order Info]\nEnterWnd=1\n[Fuopt Info]\nFuture Limit Price=1\nFUture Limit Price Value=5\n");
    termtest::WriteDemoBrokers(*folder_, exchange_);
    frame_ = new OrderFrame;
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
    ASSERT_TRUE(PumpUntil([&] { return api_->nState == CONN_CONNECTED; })) << "state " << api_->nState;
    for (const instruments::Instrument& in : set_.instruments) {
      if (in.IsOption()) continue;
      CODE_TABLE* c = CCodeTableMan::GetCodeRecord(in.code.c_str(), CString(in.exchange.c_str()));
      if (c != nullptr && c->cInstKind == '4') {
        future_ = c;
        break;
      }
    }
    ASSERT_NE(future_, nullptr);
  }
  void TearDown() override {
    for (CONNECTION_ENTRY* e : {entry_, api_}) EXPECT_TRUE(termtest::CloseConnection(e, 15000));
    PumpUntil([] { return false; }, 50);
    if (::IsWindow(screen_.GetSafeHwnd())) screen_.DestroyWindow();
    if (::IsWindow(docked_.GetSafeHwnd())) docked_.DestroyWindow();
    if (AfxGetApp()) AfxGetApp()->m_pMainWnd = oldMain_;
    MainFrameTest::TearDown();
    server_.Stop();
    exchange_.Stop();
    CCodeTableMan::ResetCodeTableOnMemory();
  }
  void ConnectDataServer() {
    entry_ = termtest::StartDataServerConnection(frame_, server_.dataPort(), screen_.GetSafeHwnd());
    ASSERT_NE(entry_, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return !screen_.states.empty(); }));
    entry_->nState = CONN_CONNECTED;
    frame_->StartPollTimer();
    ASSERT_TRUE(termtest::SendDataServerLogin(frame_, &screen_));
    ASSERT_TRUE(PumpUntil([&] { return screen_.replies > 0; }));
  }
  ORDERDLG_INFO Info() {
    ORDERDLG_INFO info;
    std::memset(&info, 0, sizeof info);
    std::memcpy(info.szAccount, "demo01", 6);
    info.pCodeTable = future_;
    info.nQty = dealpad::kNotGiven;
    info.dPrice = dealpad::kNotGiven;
    std::memcpy(info.szBrokerID, "9999", 4);
    std::memcpy(info.szUserID, "demo01", 6);
    return info;
  }
  // An order screen docked in the frame's current station (the frame relays fills to the
  // station screens), with the window that opens the dialog inside it.
  ScreenWnd* StationScreen() {
    CDockStation* station = frame_->GetMDIClient()->GetCurrentStation();
    if (station == nullptr) return nullptr;
    station->ShowDockStation(SW_SHOW);
    CScreenBase* screen = station->CreateScreen(RUNTIME_CLASS(CScreenBase), 7001);
    if (screen == nullptr || !station->GetRootCraft()->DockScreen(screen, DOCK_DIRECT_TOP)) return nullptr;
    if (!docked_.CreateEx(0, AfxRegisterWndClass(0), "order screen", WS_CHILD, 0, 0, 10, 10, screen->GetSafeHwnd(),
                          nullptr))
      return nullptr;
    return &docked_;
  }
  // The exchange's own quote of the future, the book orders meet.
  CThostFtdcDepthMarketDataField Depth() {
    CThostFtdcDepthMarketDataField d{};
    std::string code(future_->szCode, strnlen(future_->szCode, sizeof future_->szCode));
    code.erase(code.find_last_not_of(' ') + 1);
    exchange_.WithEngine([&](ctpsim::Engine& e) {
      for (const auto& st : e.market().states())
        if (st.inst->code == code) d = e.Depth(st.index);
    });
    return d;
  }
  int Decimals() const { return future_->cTickDecimals >= '0' && future_->cTickDecimals <= '9' ? future_->cTickDecimals - '0' : 0; }
  int Scaled(double price) const { return static_cast<int>(std::lround(price * std::pow(10.0, Decimals()))); }
  CString PriceText(COrderDlg& dlg) {
    CString s;
    if (auto* e = dynamic_cast<CTradeControlEdit*>(dlg.MiniWnd().ControlSet().GetControlWnd(TCF_PRICE)))
      e->GetWindowTextA(s);
    return s;
  }

  instruments::InstrumentSet set_;
  OrderFrame* frame_ = nullptr;
  CWnd* oldMain_ = nullptr;
  CONNECTION_ENTRY* entry_ = nullptr;
  CONNECTION_ENTRY* api_ = nullptr;
  ctpsim::Exchange exchange_;
  hostsim::HostSimProcess server_;
  ScreenWnd screen_;
  ScreenWnd docked_;
  CODE_TABLE* future_ = nullptr;
};

TEST_F(OrderFrameTest, TypedOrderIsConfirmedSentAndNoticed) {
  ScreenWnd* pScreen = StationScreen();
  ASSERT_NE(pScreen, nullptr);
  ScreenWnd& screen = *pScreen;
  // The screen listens to the account's notices, as order screens do.
  frame_->SendMessage(WM_TIV_ADD_ACCOUNT_LISTENER, reinterpret_cast<WPARAM>(&screen), 0);
  ASSERT_EQ(exchange_.Command("tick").rfind("OK", 0), 0u);  // a book to trade against
  const CThostFtdcDepthMarketDataField book = Depth();
  ASSERT_GT(book.AskVolume1, 0);
  const int nAsk = Scaled(book.AskPrice1);
  COrderDlg dlg(&screen, 0, Info());
  dlg.PreInitScreenInfo(7001, 4501, &screen);
  std::string startPrice, confirmed;
  bool bSent = false;
  DialogWatch::When(nullptr, [&](HWND hDlg) {
    if (!PriceText(dlg).IsEmpty() && PriceText(dlg) != "0") {
      startPrice = PriceText(dlg).GetString();
      // Buy one lot at the exchange's best ask: it trades at once.
      CTradeControlSetMan& set = dlg.MiniWnd().ControlSet();
      set.SetValue(TCF_COUNT, 1);
      set.SetValue(TCF_PRICE, nAsk);
      DialogWatch::When(hDlg, [&](HWND hConfirm) {
        CString text;
        ::GetWindowText(hConfirm, text.GetBuffer(256), 256);
        text.ReleaseBuffer();
        confirmed = text.GetString();
        ::SendMessage(hConfirm, WM_COMMAND, IDOK, 0);
        bSent = true;
        return true;
      });
      ::PostMessage(hDlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
      return true;
    }
    return false;
  });
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(bSent) << "the order settings ask for the confirmation";
  EXPECT_FALSE(startPrice.empty()) << "TR 1130's price is the start price";
  EXPECT_GT(dlg.GetResultOrderSeqNum(), 0);
  // The screen window hears of the acceptance and of the fill.
  EXPECT_EQ(confirmed, "买入确认");
  EXPECT_EQ(dlg.GetResultOrderInfo().nPrice, nAsk);
  // The screen window hears of the order from the exchange.
  auto notice = [&](int nKind) -> const ScreenWnd::Notice* {
    for (const auto& n : screen.notices)
      if (n.head.nNoticeKind == nKind && n.head.nOrderSeqNo == dlg.GetResultOrderSeqNum()) return &n;
    return nullptr;
  };
  ASSERT_TRUE(PumpUntil([&] { return notice(orders::kNoticeOrderAnswer) != nullptr; })) << "the order notice";
  const ScreenWnd::Notice* answer = notice(orders::kNoticeOrderAnswer);
  EXPECT_EQ(answer->head.nResult, 0);
  ASSERT_GE(answer->data.size(), offsetof(RCV_CONTRACT, szStatusMsg));
  const auto* contract = reinterpret_cast<const RCV_CONTRACT*>(answer->data.data());
  EXPECT_EQ(contract->nOrderVolume, 1);
  EXPECT_EQ(contract->cDirection, '0');
  EXPECT_EQ(contract->cTimeCondition, '3') << "good for the day, the caller's condition";
  // ... and of the fill at the book's price, through the frame's relay to its station screens;
  // a fill is known by the order's exchange number.
  const std::string orderSysID(contract->szOrderSysID, sizeof contract->szOrderSysID);
  auto fillNotice = [&]() -> const ScreenWnd::Notice* {
    for (const auto& n : screen.notices)
      if (n.head.nNoticeKind == orders::kNoticeFill && n.data.size() >= offsetof(RCV_CONTRACT, szStatusMsg) &&
          orderSysID == std::string(reinterpret_cast<const RCV_CONTRACT*>(n.data.data())->szOrderSysID,
                                    sizeof contract->szOrderSysID))
        return &n;
    return nullptr;
  };
  ASSERT_TRUE(PumpUntil([&] { return fillNotice() != nullptr; })) << "the fill notice";
  const ScreenWnd::Notice* fill = fillNotice();
  EXPECT_EQ(fill->head.nResult, 0);
  const auto* traded = reinterpret_cast<const RCV_CONTRACT*>(fill->data.data());
  EXPECT_EQ(traded->nVolume, 1);
  EXPECT_EQ(traded->cDirection, '0');
  EXPECT_DOUBLE_EQ(traded->dTradePrice, book.AskPrice1);
}

// The data server's link down: the dialog's snapshot request is answered as not connected.
// No box comes over the dialog: it starts at the last price the terminal holds, takes live
// updates, and its Cancel ends it.
TEST_F(OrderFrameTest, WithoutTheDataServerTheDialogStartsAtTheLastPriceAndCancels) {
  struct Receiver : CIFAutoCommRcv {
    int RcvAutoUpdateData(LONG, BYTE*) override { return 1; }
    unsigned int GetScreenID() override { return 0; }
  } receiver;
  AUTOUPDATE_SETINFO entry;
  std::memset(&entry, 0, sizeof entry);
  std::memcpy(entry.szCode, future_->szCode, strnlen(future_->szCode, sizeof entry.szCode - 1));
  std::memcpy(entry.szExchange, future_->szExchangeId, strnlen(future_->szExchangeId, sizeof entry.szExchange - 1));
  entry.cCodeKind = '1';
  entry.nFieldMask = AUTOUPDATE_BIT_TICK;
  AUTOUPDATE_REQUEST request{1, 0, 'N', 1, 1, &entry};
  ASSERT_GT(frame_->SendMessage(WM_TIV_REGISTER_REALTIME, reinterpret_cast<WPARAM>(static_cast<CIFAutoCommRcv*>(&receiver)),
                                reinterpret_cast<LPARAM>(&request)),
            0);
  char asked[72] = {};
  ASSERT_TRUE(PumpUntil([&] {
    exchange_.Command("tick");
    std::memset(asked, 0, sizeof asked);
    std::memcpy(asked, entry.szExchange, std::strlen(entry.szExchange));
    std::memcpy(asked + 9, entry.szCode, std::strlen(entry.szCode));
    return frame_->SendMessage(WM_TIV_GET_LAST_QUOTE, 0, reinterpret_cast<LPARAM>(asked)) != 0;
  })) << "a live quote of the future";
  const int nLast = Scaled(std::atof(asked + 40));

  entry_->nState = CONN_LOST;
  COrderDlg dlg(&screen_, 0, Info());
  dlg.PreInitScreenInfo(7001, 4501, &screen_);
  int nStart = 0;
  bool bRegistered = false;
  DialogWatch::When(nullptr, [&](HWND hDlg) {
    if (PriceText(dlg).IsEmpty()) return false;
    nStart = dlg.MiniWnd().ControlSet().GetValue(TCF_PRICE);
    bRegistered = dlg.MiniWnd().Registered() != nullptr;
    ::PostMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
    return true;
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(nStart, nLast) << "the last price the terminal holds";
  EXPECT_TRUE(bRegistered) << "live updates follow without the snapshot";
  EXPECT_TRUE(frame_->messages.empty()) << frame_->messages[0].GetString();
  entry_->nState = CONN_CONNECTED;
  frame_->SendMessage(WM_TIV_REGISTER_REALTIME, reinterpret_cast<WPARAM>(static_cast<CIFAutoCommRcv*>(&receiver)), 0);
}

TEST_F(OrderFrameTest, PriceBeyondTheBandIsRefusedByTheCheck) {
  COrderDlg dlg(&screen_, 0, Info());
  dlg.PreInitScreenInfo(7001, 4501, &screen_);
  bool bStillOpen = false;
  int nRefusals = 0;
  DialogWatch::When(nullptr, [&](HWND hDlg) {
    CMiniOrderWnd& wnd = dlg.MiniWnd();
    if (wnd.Registered() == nullptr) return false;  // the quote answer registers the instrument
    // 20 ticks above the current price.
    CTradeControlSetMan& set = wnd.ControlSet();
    set.SetValue(TCF_COUNT, 1);
    set.SetValue(TCF_PRICE, static_cast<int>(wnd.Market().dCurrent + 20 * future_->dPriceTick));
    DialogWatch::When(hDlg, [&](HWND hConfirm) {
      ::SendMessage(hConfirm, WM_COMMAND, IDOK, 0);
      return true;
    });
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    bStillOpen = ::IsWindowVisible(hDlg) != FALSE;
    PumpUntil([&] {
      nRefusals = 0;
      for (const auto& n : screen_.notices) nRefusals += n.head.nResult != 0;
      return nRefusals > 0;
    }, 5000);
    dlg.SendMessage(WM_COMMAND, IDCANCEL, 0);
    return true;
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_TRUE(bStillOpen) << "a refused order keeps the dialog open";
  EXPECT_EQ(dlg.GetResultOrderSeqNum(), -1);
  ASSERT_GT(nRefusals, 0) << "the screen window gets the refusal";
  for (const auto& n : screen_.notices) {
    if (n.head.nResult == 0) continue;
    EXPECT_EQ(n.head.nResult, orders::kRefuseErroneousOrder);
    EXPECT_FALSE(n.data.empty()) << "the refusal carries its text";
  }
}

TEST_F(OrderFrameTest, SpinPriceFollowsTheExchangesTicks) {
  COrderDlg dlg(&screen_, 0, Info());
  dlg.PreInitScreenInfo(7001, 4501, &screen_);
  double dStart = 0, dSpin = 0, dLast = 0;
  bool bFollowed = false;
  DialogWatch::When(nullptr, [&](HWND) {
    CMiniOrderWnd& wnd = dlg.MiniWnd();
    if (wnd.Registered() == nullptr || wnd.Market().dCurrent == 0) return false;
    wnd.SendMessage(WM_TIV_QUERY_SPIN_PRICE, reinterpret_cast<WPARAM>(&dStart), 0);
    // The exchange moves until the window shows a last price other than the start; each
    // tick's price push reaches the window.
    for (int i = 0; i < 60 && !bFollowed; ++i) {
      exchange_.Command("tick");
      dLast = Depth().LastPrice;
      bFollowed = Scaled(dLast) != static_cast<int>(dStart * std::pow(10.0, Decimals()) + 0.5) &&
                  PumpUntil([&] { return static_cast<int>(wnd.Market().dCurrent) == Scaled(dLast); }, 300);
    }
    wnd.SendMessage(WM_TIV_QUERY_SPIN_PRICE, reinterpret_cast<WPARAM>(&dSpin), 0);
    dlg.SendMessage(WM_COMMAND, IDCANCEL, 0);
    return true;
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  ASSERT_TRUE(bFollowed) << "the window's price after the exchange's ticks: " << dlg.MiniWnd().Market().dCurrent;
  EXPECT_NE(dStart, dLast);
  EXPECT_DOUBLE_EQ(dSpin, dLast) << "the spin starts from the current price (the settings' kind 7)";
}

}  // namespace
