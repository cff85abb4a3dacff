// The mini order window and the order dialog against a stand-in main window: start values,
// modes and layout, the quote answer and real-time pushes, checks, sending and notices.
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "basekit/kitdata.h"
#include "basekit/rtreceiver.h"
#include "basekit/window_messages.h"
#include "dptest.h"
#include "gateway/commdef.h"
#include "gateway/rtregister.h"
#include "symboltable/optionsise.h"
#include "widgetplus/accounts.h"
#include "platform/testing/capture.h"

namespace orderwindowtest {

using dptest::DealpadTest;
using dealpad::kNotGiven;

// The main window: records data requests, registrations and orders, and accepts orders.
class COrderMainFrame : public dptest::CTestMainFrame {
 public:
  std::vector<std::string> snapshotAsks;  // the 40-byte inputs of TR 1130
  std::vector<std::pair<int, std::string>> registrations;  // mode, code
  std::vector<ORDER_COMMONFRAME> orders;
  // An answer of 3 stands for an accepted order and is the only one for which the frame gets a
  // sequence number; a test sets another value to have its order refused.
  LRESULT orderAnswer = 3;

 protected:
  // The pointers in lParam belong to the sender's call, so codes, inputs and frames are copied
  // before the handler returns. Messages other than the three handled here go to CTestMainFrame.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIV_REQUEST_DATA) {
      const auto* r = reinterpret_cast<const DATA_REQRECORD*>(lParam);
      // The input is two fixed fields, 9 bytes of exchange and 31 of code, so the length is given
      // instead of relying on a terminator.
      if (r->hdr.nTrCode == 1130) snapshotAsks.emplace_back(static_cast<const char*>(r->pInData), 40);
      return 1;
    }
    if (message == WM_TIV_REGISTER_REALTIME) {
      if (const auto* r = reinterpret_cast<const AUTOUPDATE_REQUEST*>(lParam))
        registrations.emplace_back(r->nMode, std::string(r->pSetInfo->szCode, strnlen(r->pSetInfo->szCode, 31)));
      return 1;
    }
    if (message == WM_TIV_SEND_INTEGRATION_ORDER) {
      auto* f = reinterpret_cast<ORDER_COMMONFRAME*>(lParam);
      // Written before the copy is stored, so the sender's frame and the recorded one both carry
      // 17.
      if (orderAnswer == 3) f->nOrderSeqNo = 17;
      orders.push_back(*f);
      return orderAnswer;
    }
    return dptest::CTestMainFrame::WindowProc(message, wParam, lParam);
  }
};

// A TR 1130 answer of the instrument: current price, limits and five levels.
std::string Snapshot(const char* exchange, const char* code, const char* current, const char* ask1 = "3520.6",
                     const char* bid1 = "3520.2") {
  // Fields sit at fixed offsets in 537 blanks. Just the first ask and bid are filled in; levels
  // two to five stay blank.
  std::string body(537, ' ');
  auto put = [&](int at, const char* text) { std::memcpy(&body[at], text, std::strlen(text)); };
  put(0, exchange);
  // The code field is padded with zero bytes, unlike the rest, so it is cleared before the code is
  // copied in.
  body.replace(9, 31, std::string(31, '\0'));
  put(9, code);
  put(40, current);
  put(173, "3850.0");
  put(189, "3150.0");
  put(257, ask1);
  put(283, bid1);
  return body;
}

class OrderWindowTest : public DealpadTest {
 protected:
  void SetUp() override {
    DealpadTest::SetUp();
    // The master has to be loaded before GetCodeRecord can find the two instruments.
    LoadMaster();
    main_ = new COrderMainFrame;
    ASSERT_TRUE(main_->Create(nullptr, "Terminal"));
    // The application and CCodeTableMan both point at the recording window, so requests and orders
    // arrive there; TearDown points them back at frame_.
    AfxGetApp()->m_pMainWnd = main_;
    CCodeTableMan::SetMainFrameWnd(main_);
    main_->SetAccounts({{"8001234", '1'}});
    main_->accountName = "演示投资者一";
    if_ = CCodeTableMan::GetCodeRecord("IF2701", CString("CFFEX"));
    cu_ = CCodeTableMan::GetCodeRecord("cu2702", CString("SHFE"));
    ASSERT_TRUE(if_ && cu_);
  }
  void TearDown() override {
    // The dialog goes first, because closing it sends an unregistration that main_ still has to
    // receive.
    if (dlg_) {
      if (::IsWindow(dlg_->GetSafeHwnd())) dlg_->DestroyWindow();
      delete dlg_;
    }
    AfxGetApp()->m_pMainWnd = frame_;
    CCodeTableMan::SetMainFrameWnd(frame_);
    if (::IsWindow(main_->GetSafeHwnd())) main_->DestroyWindow();
    DealpadTest::TearDown();
  }

  // Quantity and price default to kNotGiven: the dialog then starts without a quantity and takes
  // its price from the quote answer, while a price given here is kept.
  static ORDERDLG_INFO Info(CODE_TABLE* pCode, int nQty = kNotGiven, double dPrice = kNotGiven) {
    ORDERDLG_INFO info;
    std::memset(&info, 0, sizeof info);
    std::memcpy(info.szAccount, "8001234", 7);
    std::memcpy(info.szPassword, "secret", 6);
    info.pCodeTable = pCode;
    info.nQty = nQty;
    info.dPrice = dPrice;
    info.cCondition[0] = '3';
    info.cCondition[1] = '1';
    info.nCloseFlag = 1;
    // The number is stored blank-padded to ten characters; ModesLayOutTheirRows expects it trimmed
    // to "000123".
    std::memcpy(info.szParentOrderNo, "  000123  ", 10);
    std::memcpy(info.szOrderRef, "      12", 8);
    return info;
  }

  // The dialog modeless, as OnInitDialog leaves it.
  COrderDlg& Open(int nMode, const ORDERDLG_INFO& info) {
    // dlg_ remembers one dialog. A test that opens another must destroy and delete the first and
    // clear dlg_, or TearDown loses sight of it.
    dlg_ = new COrderDlg(main_, nMode, info);
    // Create returns once the controls exist, without a modal loop, so tests can work the controls
    // directly.
    EXPECT_TRUE(dlg_->Create(IDD_ORDER_DLG, main_));
    dlg_->ShowWindow(SW_SHOW);
    return *dlg_;
  }

  void Reply(CMiniOrderWnd& wnd, const std::string& body, int nResult = 0, const char* message = "") {
    // Header and body lie in one block, as the window gets a single pointer. The zero fill also
    // ends szMessage for a shorter text.
    std::vector<char> packet(sizeof(DATA_RCVHEADER) + body.size(), 0);
    auto* head = reinterpret_cast<DATA_RCVHEADER*>(packet.data());
    head->nResult = nResult;
    head->nTrCode = 1130;
    std::strncpy(head->szMessage, message, sizeof head->szMessage);
    std::memcpy(packet.data() + sizeof(DATA_RCVHEADER), body.data(), body.size());
    // WPARAM carries the body length without the header. SendMessage returns after the window has
    // handled the packet, so a test can check the results at once.
    wnd.SendMessage(WM_TIV_RCV_DATA, static_cast<WPARAM>(body.size()), reinterpret_cast<LPARAM>(packet.data()));
  }

  // Pushes a record through the window's receiver and pumps until the window took it.
  bool Push(CMiniOrderWnd& wnd, int nKind, const void* body, int nBody) {
    CCurPriceUpdateRcvThread* rcv = wnd.Receiver();
    if (rcv == nullptr) return false;
    // The header only points at the body, yet the length given below counts both.
    RT_PUSH head{1, 0, 0, nKind, static_cast<BYTE*>(const_cast<void*>(body))};
    if (!rcv->RcvAutoUpdateData(basekit::kRtPushHeadLen + nBody, reinterpret_cast<BYTE*>(&head))) return false;
    CPtrArray probe;
    for (int i = 0; i < 400; ++i) {  // at most 2 seconds
      Pump();
      probe.RemoveAll();
      // GetReadBuffer returning false means the queue is empty, which is how Push knows that the
      // window has taken the record.
      if (!rcv->GetReadBuffer(&probe)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

  static RT_TICK Tick(const char* code, const char* price) {
    RT_TICK t;
    // Text fields are blank-padded and the code zero-padded. One price fills last, ask and bid, so
    // a tick of 3530.2 also makes the best bid 35302.
    std::memset(&t, ' ', sizeof t);
    std::memset(t.szCode, 0, sizeof t.szCode);
    std::memcpy(t.szCode, code, std::strlen(code));
    std::memcpy(t.szPrice, price, std::strlen(price));
    std::memcpy(t.szAsk1, price, std::strlen(price));
    std::memcpy(t.szBid1, price, std::strlen(price));
    // The blank fill covered the pointer too, so it must be reset to null.
    t.pCodeTable = nullptr;
    return t;
  }

  std::string Text(CWnd* p) {
    CString s;
    if (auto* e = dynamic_cast<CTradeControlEdit*>(p))
      e->GetWindowTextA(s);
    else if (p)
      p->GetWindowText(s);
    return s.GetString();
  }

  COrderMainFrame* main_ = nullptr;
  COrderDlg* dlg_ = nullptr;
  CODE_TABLE* if_ = nullptr;
  CODE_TABLE* cu_ = nullptr;
};

TEST_F(OrderWindowTest, ModeTables) {
  // Each row is mode, market and expected kind; -1 means the pair has none. Mode 0 alone gives 4,
  // 0 or -1 for markets '4', '1' and 'G'.
  struct {
    int mode;
    char market;
    int kind;
  } kinds[] = {{0, '4', 4}, {1, '4', 6}, {2, '6', 5}, {3, 'E', 7}, {4, 'S', 8}, {5, '4', 9},
               {0, '1', 0}, {2, 'L', -1}, {4, '8', 2}, {5, '9', 3}, {0, 'G', -1}};
  for (const auto& c : kinds) EXPECT_EQ(dealpad::OrderKindOfMode(c.mode, c.market), c.kind) << c.mode << c.market;
  // Pairs of kind and folded kind: 0 and 4 both become 0, 2 and 8 both become 4, and -1 stays -1.
  const int folded[][2] = {{0, 0}, {4, 0}, {1, 1}, {6, 1}, {5, 2}, {7, 3}, {2, 4}, {8, 4}, {3, 5}, {9, 5}, {-1, -1}};
  for (const auto& f : folded) EXPECT_EQ(dealpad::WorkingOrderKind(f[0]), f[1]) << f[0];
  dealpad::MiniMarket m;
  m.dUpper = 1, m.dLower = 13, m.dCurrent = 7;
  // Chosen so that each price equals its kind: the upper limit is 1, asks run from 6 down to 2,
  // the current price is 7, bids run from 8 to 12 and the lower limit is 13. The loop can then
  // compare x with kind.
  for (int i = 0; i < 5; ++i) m.dAsk[i] = 6 - i, m.dBid[i] = 8 + i;
  for (int kind = 1; kind <= 13; ++kind) {
    double x = 0;
    ASSERT_TRUE(dealpad::PriceOfKind(m, kind, x));
    EXPECT_EQ(x, kind);
  }
  double x = 0;
  EXPECT_FALSE(dealpad::PriceOfKind(m, 0, x));
  EXPECT_FALSE(dealpad::PriceOfKind(m, 14, x));
}

TEST_F(OrderWindowTest, ModesLayOutTheirRows) {
  struct {
    int mode;
    CODE_TABLE** code;
    int orderKind;
    bool account, orderNo, today, priceType;
    const char* shot;
  } cases[] = {
      {0, &if_, ORDERKIND_BUY_OPEN, true, false, false, true, "order_dialog_buy"},
      {2, &cu_, ORDERKIND_SELL_CLOSE, true, false, true, true, "order_dialog_sell_close"},
      {2, &if_, ORDERKIND_SELL_CLOSE, true, false, false, true, nullptr},
      {4, &if_, ORDERKIND_MODIFY, false, true, false, false, "order_dialog_modify"},
  };
  // Set by the mode 0 case and compared in the mode 4 case, so the buy row has to stay ahead of
  // the modify row in the table.
  int heightOfBuy = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    COrderDlg& dlg = Open(c.mode, Info(*c.code, 2));
    CMiniOrderWnd& wnd = dlg.MiniWnd();
    EXPECT_EQ(wnd.Frame().nOrderKind, c.orderKind);
    EXPECT_EQ(wnd.AccountWnd().IsWindowVisible() != FALSE, c.account);
    EXPECT_EQ(wnd.m_stAccountValue.IsWindowVisible() != FALSE, !c.account);
    EXPECT_EQ(wnd.m_stOrderNo.IsWindowVisible() != FALSE, c.orderNo);
    EXPECT_EQ(wnd.m_chkToday.IsWindowVisible() != FALSE, c.today);
    // The price-type control is tested for existence, not visibility: in the modify case
    // GetDlgItem must find nothing.
    EXPECT_EQ(wnd.GetDlgItem(1020) != nullptr, c.priceType);
    if (c.account) {
      // The account window stays inside the mini window; the holder's name of six
      // characters fits the part the combo leaves, measured in the name's font.
      CRect mini, account;
      wnd.GetWindowRect(&mini);
      wnd.AccountWnd().GetWindowRect(&account);
      EXPECT_LE(account.right, mini.right);
      CWnd* pName = wnd.AccountWnd().GetDlgItem(IDC_ACCWND_NAME);
      ASSERT_NE(pName, nullptr);
      CRect name;
      pName->GetWindowRect(&name);
      const CString holder = "演示投资者一";
      CClientDC dc(pName);
      CFont* pOld = pName->GetFont() ? dc.SelectObject(pName->GetFont()) : nullptr;
      const int need = dc.GetTextExtent(holder, holder.GetLength()).cx;
      if (pOld) dc.SelectObject(pOld);
      EXPECT_LE(need + 4, name.Width());
      EXPECT_LE(name.right, mini.right);
    }
    if (c.orderNo) {
      EXPECT_EQ(Text(&wnd.m_stOrderNo), "000123");
      EXPECT_EQ(Text(&wnd.m_stAccountValue), "8001234");
      EXPECT_EQ(wnd.ControlSet().GetCountKindValue(), 1) << "a modify of the lots the quantity says";
      EXPECT_TRUE(wnd.ControlSet().GetControlWnd(TCF_COUNT)->IsWindowEnabled()) << "the quantity can be changed";
    }
    if (c.today) {
      EXPECT_EQ(wnd.Frame().nCloseToday, 0) << "a close flag of 1 closes yesterday's position";
      // A ticked box goes with nCloseToday 0; clearing it gives 1.
      EXPECT_EQ(wnd.m_chkToday.GetCheck(), 1);
      wnd.m_chkToday.SetCheck(0);
      // SetCheck sends no BN_CLICKED, so the notification is sent by hand to make the window read
      // the box.
      wnd.SendMessage(WM_COMMAND, MAKEWPARAM(10217, BN_CLICKED), reinterpret_cast<LPARAM>(wnd.m_chkToday.m_hWnd));
      EXPECT_EQ(wnd.Frame().nCloseToday, 1);
    }
    CRect rc;
    dlg.GetWindowRect(&rc);
    if (c.mode == 0) heightOfBuy = rc.Height();
    if (c.mode == 4) {
      EXPECT_EQ(rc.Height(), heightOfBuy) << "the order-number row takes the price-type row's place";
    }
    EXPECT_GT(dlg.HeightDropped(), 0);
    std::string title = Text(&dlg);
    EXPECT_EQ(title, c.mode == 4 ? "修改/取消  下单" : "下单");
    if (c.shot) {
      dlg.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
      EXPECT_TRUE(platform::test::CaptureWindowToPng(dlg.GetSafeHwnd(), ShotPath(c.shot)));
    }
    dlg.DestroyWindow();
    delete dlg_;
    // Cleared so that TearDown does not meet a deleted dialog if a later case stops early.
    dlg_ = nullptr;
  }
}

// A screen that resizes its windows in proportion (resize mode 1), as the boards an order
// dialog is opened from.
class CProportionalScreen : public CWnd {
 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIV_GET_RESIZE_MODE) return 1;
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// Opened from a screen that resizes in proportion: the account row still lays out at the
// width the dialog gives it (the account window is made empty and sized afterwards), the
// holder's name whole inside the dialog, after the combo.
TEST_F(OrderWindowTest, TheAccountRowFitsWhenItsScreenResizesInProportion) {
  CProportionalScreen screen;
  ASSERT_TRUE(screen.CreateEx(0, AfxRegisterWndClass(0), "board", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
  // Set before Open, so that the screen is known while the dialog lays itself out.
  main_->ownerScreen = &screen;
  COrderDlg& dlg = Open(0, Info(if_, 2));
  CMiniOrderWnd& wnd = dlg.MiniWnd();
  dlg.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  Pump();
  CRect client, account, combo, name;
  dlg.GetClientRect(&client);
  // For a CRect both corners are converted, which makes the client area comparable with the
  // rectangles from GetWindowRect.
  dlg.ClientToScreen(&client);
  wnd.AccountWnd().GetWindowRect(&account);
  CWnd* pCombo = wnd.AccountWnd().GetDlgItem(IDC_ACCWND_COMBO);
  CWnd* pName = wnd.AccountWnd().GetDlgItem(IDC_ACCWND_NAME);
  ASSERT_TRUE(pCombo && pName);
  pCombo->GetWindowRect(&combo);
  pName->GetWindowRect(&name);
  EXPECT_LE(account.right, client.right);
  EXPECT_GT(combo.Width(), 40) << "the combo shows the account number";
  EXPECT_GE(name.left, combo.right) << "the name after the combo";
  EXPECT_LE(name.right, client.right) << "the name inside the dialog";
  const CString holder = "演示投资者一";
  CClientDC dc(pName);
  CFont* pOld = pName->GetFont() ? dc.SelectObject(pName->GetFont()) : nullptr;
  const int need = dc.GetTextExtent(holder, holder.GetLength()).cx;
  if (pOld) dc.SelectObject(pOld);
  EXPECT_LE(need + 4, name.Width()) << "the holder's name whole";
  EXPECT_TRUE(platform::test::CaptureWindowToPng(dlg.GetSafeHwnd(), ShotPath("order_dialog_proportional_screen")));
  // main_ outlives the local screen, so the pointer is taken back before the screen goes.
  main_->ownerScreen = nullptr;
  dlg.DestroyWindow();
  delete dlg_;
  dlg_ = nullptr;
  screen.DestroyWindow();
}

TEST_F(OrderWindowTest, OtherSideButtonTurnsTheOrderRound) {
  COrderDlg& dlg = Open(0, Info(if_));
  CMiniOrderWnd& wnd = dlg.MiniWnd();
  // Opening the dialog has already asked for a quote, so the test counts from here.
  const size_t asks = main_->snapshotAsks.size();
  wnd.SendMessage(WM_COMMAND, MAKEWPARAM(1017, BN_CLICKED), reinterpret_cast<LPARAM>(wnd.m_btnSide2.m_hWnd));
  EXPECT_EQ(wnd.GetMode(), 1);
  EXPECT_EQ(wnd.Frame().nOrderKind, ORDERKIND_SELL_OPEN);
  // The click is sent to the mini window only; the dialog's mode, colour and OK caption have to
  // follow from it.
  EXPECT_EQ(dlg.GetMode(), 1);
  EXPECT_EQ(dlg.BackColor(), TIV_AFX_DATA::GetData().clrOrderPanelBlue);
  EXPECT_EQ(wnd.BackColor(), TIV_AFX_DATA::GetData().clrOrderPanelBlue);
  EXPECT_EQ(Text(&dlg.OkButton()), "卖出");
  EXPECT_EQ(main_->snapshotAsks.size(), asks + 1) << "the current price is asked again";
  EXPECT_EQ(wnd.m_btnSide2.GetCheck(), 1);
  EXPECT_EQ(wnd.m_btnSide1.GetCheck(), 0);
}

TEST_F(OrderWindowTest, QuoteAnswerGivesTheStartPriceAndRegisters) {
  COrderDlg& dlg = Open(0, Info(if_));
  CMiniOrderWnd& wnd = dlg.MiniWnd();
  ASSERT_FALSE(main_->snapshotAsks.empty());
  EXPECT_EQ(main_->snapshotAsks.back().substr(0, 9), "CFFEX    ");
  EXPECT_EQ(main_->snapshotAsks.back().substr(9, 6), "IF2701");
  CWnd* price = wnd.ControlSet().GetControlWnd(TCF_PRICE);
  // An answer for an instrument the master does not know, and a short one, change nothing.
  Reply(wnd, Snapshot("CFFEX", "XX9999", "3520.4"));
  Reply(wnd, Snapshot("CFFEX", "IF2701", "3520.4").substr(0, 300));
  EXPECT_EQ(wnd.Registered(), nullptr);
  // An error answer puts no box over the waiting dialog: it starts at the last price the
  // terminal holds (none here) and takes live updates; a later answer still sets the price.
  Reply(wnd, "", 1, "no such quote");
  EXPECT_TRUE(main_->boxes.empty());
  EXPECT_EQ(Text(price), "");
  EXPECT_EQ(wnd.Registered(), if_);
  Reply(wnd, Snapshot("CFFEX", "IF2701", "3520.4"));
  EXPECT_EQ(Text(price), "3,520.4") << "the current price, as the default buy price kind (one decimal)";
  EXPECT_EQ(wnd.Registered(), if_);
  ASSERT_FALSE(main_->registrations.empty());
  EXPECT_EQ(main_->registrations.back(), std::make_pair(1, std::string("IF2701")));

  // The spin price follows the pushed ticks of the instrument only.
  RT_TICK mine = Tick("IF2701", "3530.2"), other = Tick("cu2702", "70000");
  ASSERT_TRUE(Push(wnd, TIV_PUSH_TICK, &mine, sizeof mine));
  // Pushed last, so a window that took any instrument's tick would answer 70000.
  ASSERT_TRUE(Push(wnd, TIV_PUSH_TICK, &other, sizeof other));
  double spin = 0;
  // The price comes back through the double that WPARAM points to, unscaled, while Market() holds
  // it times ten.
  wnd.SendMessage(WM_TIV_QUERY_SPIN_PRICE, reinterpret_cast<WPARAM>(&spin), 0);
  EXPECT_DOUBLE_EQ(spin, 3530.2);
  RT_HOKA hoka;
  std::memset(&hoka, ' ', sizeof hoka);
  std::memset(hoka.szCode, 0, sizeof hoka.szCode);
  std::memcpy(hoka.szCode, "cu2702", 6);
  std::memcpy(hoka.level[0].szBid, "1.0", 3);
  ASSERT_TRUE(Push(wnd, TIV_PUSH_HOKA, &hoka, sizeof hoka));
  EXPECT_EQ(wnd.Market().dBid[0], 35302) << "another instrument's book changes nothing";
  // The first quote after a registration counts as a quote.
  RT_TICK first = Tick("IF2701", "3531.0");
  ASSERT_TRUE(Push(wnd, TIV_PUSH_FIRST_TICK, &first, sizeof first));
  EXPECT_EQ(wnd.Market().dCurrent, 35310);

  // Closing unregisters the instrument.
  dlg.DestroyWindow();
  ASSERT_FALSE(main_->registrations.empty());
  // Mode 1 registers and mode 0 unregisters.
  EXPECT_EQ(main_->registrations.back().first, 0);
}

TEST_F(OrderWindowTest, ChosenPriceOfNoValueAndCallersPriceAreKept) {
  {
    COrderDlg& dlg = Open(0, Info(if_));
    CMiniOrderWnd& wnd = dlg.MiniWnd();
    wnd.ControlSet().SetValue(TCF_PRICE, 35000);
    // -3276.8 times ten is -32768. The 35000 set above must remain and reads "3,500.0".
    Reply(wnd, Snapshot("CFFEX", "IF2701", "-3276.8"));
    EXPECT_EQ(Text(wnd.ControlSet().GetControlWnd(TCF_PRICE)), "3,500.0") << "a chosen -32768 is not used";
    dlg.DestroyWindow();
    delete dlg_;
    dlg_ = nullptr;
  }
  COrderDlg& dlg = Open(0, Info(if_, 2, 3512.2));
  CMiniOrderWnd& wnd = dlg.MiniWnd();
  EXPECT_EQ(wnd.Frame().nPrice, 35122) << "scaled by its one decimal and rounded";
  // A quote of 3600.0 must not replace the price the caller gave.
  Reply(wnd, Snapshot("CFFEX", "IF2701", "3600.0"));
  EXPECT_EQ(Text(wnd.ControlSet().GetControlWnd(TCF_PRICE)), "3,512.2");
  EXPECT_EQ(Text(wnd.ControlSet().GetControlWnd(TCF_COUNT)), "2");
}

TEST_F(OrderWindowTest, RefusedInputsNameTheirControl) {
  {
    SCOPED_TRACE("no instrument");
    COrderDlg& dlg = Open(0, Info(nullptr));
    ORDER_COMMONFRAME out;
    EXPECT_EQ(dlg.MiniWnd().RequestJumun(out), -1);
    ASSERT_FALSE(main_->boxes.empty());
    EXPECT_EQ(main_->boxes.back().text, "请输入商品代码.");
    dlg.DestroyWindow();
    delete dlg_;
    dlg_ = nullptr;
  }
  COrderDlg& dlg = Open(0, Info(if_));
  CMiniOrderWnd& wnd = dlg.MiniWnd();
  // The answer supplies the price, which leaves the missing quantity as the input to be refused.
  Reply(wnd, Snapshot("CFFEX", "IF2701", "3520.4"));
  ORDER_COMMONFRAME out;
  EXPECT_EQ(wnd.RequestJumun(out), -1);
  EXPECT_EQ(main_->boxes.back().text, "请输入下单数量.");
  CWnd* count = wnd.ControlSet().GetControlWnd(TCF_COUNT);
  // The control set returns the outer window and the focus sits on a window inside it, hence
  // IsChild.
  EXPECT_TRUE(::IsChild(count->GetSafeHwnd(), ::GetFocus())) << "the quantity edit has the focus";
  EXPECT_TRUE(main_->orders.empty());
}

TEST_F(OrderWindowTest, AcceptedOrderClosesTheDialogWithItsNumber) {
  ORDERDLG_INFO info = Info(if_, 3, 3512.2);
  info.cCondition[0] = info.cCondition[1] = '1';  // fill and kill
  // A local dialog run modally, so dlg_ stays null and TearDown has nothing to close.
  COrderDlg dlg(main_, 0, info);
  // Must come before DoModal: the two numbers and the window turn up in the sent frame as
  // nScreenNo, nScreenTrNo and nReqWnd.
  dlg.PreInitScreenInfo(7001, 4501, main_);
  WhenModal([&](HWND) {
    CMiniOrderWnd& wnd = dlg.MiniWnd();
    // Changes the caller's 3 to 4, so the sent quantity is known to come from the input.
    wnd.ControlSet().SetValue(TCF_COUNT, 4);
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  });
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.GetResultOrderSeqNum(), 17);
  ASSERT_EQ(main_->orders.size(), 1u);
  const ORDER_COMMONFRAME& sent = main_->orders[0];
  EXPECT_EQ(sent.nOrderKind, ORDERKIND_BUY_OPEN);
  EXPECT_EQ(sent.nQty, 4);
  EXPECT_EQ(sent.nPrice, 35122);
  EXPECT_EQ(sent.nPriceType, 0);
  EXPECT_EQ(sent.nOrderCond, 1) << "a condition combo without a value keeps the caller's condition";
  EXPECT_EQ(sent.cErrOrderCheck, '1');
  EXPECT_EQ(sent.cConfirmMode, '1');
  EXPECT_EQ(sent.nScreenNo, 7001);
  EXPECT_EQ(sent.nScreenTrNo, 4501);
  // The frame keeps the window handle as an int, so the expected handle is narrowed in the same
  // way.
  EXPECT_EQ(sent.nReqWnd, static_cast<int>(reinterpret_cast<INT_PTR>(main_->GetSafeHwnd())));
  EXPECT_EQ(sent.pCodeTable, if_);
  const ORDER_COMMONFRAME result = dlg.GetResultOrderInfo();
  EXPECT_EQ(result.nOrderSeqNo, 17);
  // Info fills in a password, so 40 zero bytes show that it was kept out of the result.
  EXPECT_EQ(std::string(result.szPassword, 40), std::string(40, '\0')) << "the result carries no password";
}

TEST_F(OrderWindowTest, OrderNotSentKeepsTheDialogOpen) {
  main_->orderAnswer = 1;  // refused by the erroneous-order check
  COrderDlg& dlg = Open(0, Info(if_, 3, 3512.2));
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  EXPECT_TRUE(dlg.IsWindowVisible());
  // An answer of 1 leaves the result at -1, though the order did reach the main window once.
  EXPECT_EQ(dlg.GetResultOrderSeqNum(), -1);
  EXPECT_EQ(main_->orders.size(), 1u);
}

TEST_F(OrderWindowTest, RefusalNoticeShowsItsText) {
  COrderDlg& dlg = Open(0, Info(if_));
  CMiniOrderWnd& wnd = dlg.MiniWnd();
  TRADE_NOTIFY_HEADER head;
  std::memset(&head, 0, sizeof head);
  // With nResult 0 there is no refusal, so the null text pointer must not matter and the answer is
  // 0.
  EXPECT_EQ(wnd.SendMessage(WM_TIV_NOTIFY_TRADE, reinterpret_cast<WPARAM>(&head), 0), 0);
  const char text[] = "价格超出涨跌停板";
  head.nResult = -1;
  // sizeof counts the closing zero byte, so the length covers a terminated text.
  head.nDataLen = sizeof text;
  const size_t before = main_->boxes.size();
  EXPECT_EQ(wnd.SendMessage(WM_TIV_NOTIFY_TRADE, reinterpret_cast<WPARAM>(&head), reinterpret_cast<LPARAM>(text)),
            -1);
  ASSERT_EQ(main_->boxes.size(), before + 1);
  EXPECT_EQ(main_->boxes.back().text, text);
  EXPECT_TRUE(main_->boxes.back().style & MB_TOPMOST);
}

// A modify sends the lots its quantity says, all the unfilled ones unless the trader
// changed it; its replacement closes the lots the working order closed; a cancel takes the
// whole order.
TEST_F(OrderWindowTest, AModifyTakesTheQuantityAndTheCloseOfItsOrder) {
  struct {
    int mode, closeFlag, typed;
    char allOrPart;
    // A qty of -1 is left unchecked, and a typed of 0 leaves the input alone. A close flag of 1
    // gives closeToday 0 and a flag of 0 gives 1.
    int qty, closeToday;
  } cases[] = {
      {4, 1, 0, '0', 3, 0},  // untouched: the three unfilled lots, older lots closed
      {4, 0, 2, '0', 2, 1},  // two of them, today's lots closed
      {5, 1, 2, '1', -1, 0},  // a cancel: the whole order whatever the input says
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode * 10 + c.typed);
    ORDERDLG_INFO info = Info(cu_, 3, 77620);
    info.nCloseFlag = c.closeFlag;
    info.nReplaceKind = ORDERKIND_SELL_CLOSE;
    COrderDlg& dlg = Open(c.mode, info);
    CMiniOrderWnd& wnd = dlg.MiniWnd();
    if (c.typed != 0) wnd.ControlSet().SetValue(TCF_COUNT, c.typed);
    // Emptied for each case, so orders[0] is the order of this case.
    main_->orders.clear();
    ORDER_COMMONFRAME out;
    ASSERT_EQ(wnd.RequestJumun(out), 17);
    ASSERT_EQ(main_->orders.size(), 1u);
    EXPECT_EQ(main_->orders[0].cAllOrPart, c.allOrPart);
    if (c.qty >= 0) EXPECT_EQ(main_->orders[0].nQty, c.qty);
    EXPECT_EQ(main_->orders[0].nCloseToday, c.closeToday);
    EXPECT_EQ(main_->orders[0].nReplaceKind, ORDERKIND_SELL_CLOSE);
    dlg.DestroyWindow();
    delete dlg_;
    dlg_ = nullptr;
  }
}

TEST_F(OrderWindowTest, MarketEChecksThePriceOfItsPriceType) {
  CODE_TABLE e = dptest::Symbol('E', "IF2701", 1);
  COrderDlg& dlg = Open(0, Info(&e, 2));
  CMiniOrderWnd& wnd = dlg.MiniWnd();
  CTradeControlSetMan& set = wnd.ControlSet();
  set.SetValue(TCF_DEAL_KIND, 3);  // market: no price
  EXPECT_FALSE(set.GetControlWnd(TCF_PRICE)->IsWindowEnabled());
  ORDER_COMMONFRAME out;
  EXPECT_EQ(wnd.RequestJumun(out), 17);
  ASSERT_EQ(main_->orders.size(), 1u);
  EXPECT_EQ(main_->orders[0].nPriceType, 3);
  EXPECT_EQ(main_->orders[0].nPrice, 0);
  set.SetValue(TCF_DEAL_KIND, 0);  // limit: the price of "0" is refused
  EXPECT_EQ(Text(set.GetControlWnd(TCF_PRICE)), "0");
  EXPECT_EQ(wnd.RequestJumun(out), -1);
  EXPECT_EQ(main_->boxes.back().text, "请输入下单价格.");
  // Still one order: the refused request stopped before it reached the main window.
  EXPECT_EQ(main_->orders.size(), 1u);
}

TEST_F(OrderWindowTest, EnterMovesTheFocusAlongTheInputs) {
  COrderDlg& dlg = Open(0, Info(if_, 2, 3512.2));
  CMiniOrderWnd& wnd = dlg.MiniWnd();
  CWnd* count = wnd.ControlSet().GetControlWnd(TCF_COUNT);
  CWnd* price = wnd.ControlSet().GetControlWnd(TCF_PRICE);
  auto enter = [&] {
    // No message loop runs here, so the key press is built for the focused window and handed to
    // PreTranslateMessage directly.
    MSG msg{::GetFocus(), WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
    EXPECT_TRUE(wnd.PreTranslateMessage(&msg)) << "the key is consumed";
  };
  // A control may hold the focus itself or through a child window, so both count.
  auto inside = [](CWnd* w) { return w->m_hWnd == ::GetFocus() || ::IsChild(w->m_hWnd, ::GetFocus()); };
  wnd.m_btnSide1.SetFocus();
  enter();
  EXPECT_TRUE(inside(count));
  enter();
  EXPECT_TRUE(inside(price));
  enter();
  EXPECT_EQ(::GetFocus(), dlg.GetDlgItem(IDOK)->m_hWnd);
  // A disabled price is stepped over.
  wnd.ControlSet().EnableControls(nullptr, FALSE);
  // Only the quantity is enabled again; the price stays disabled, and Enter goes from the quantity
  // straight to OK.
  wnd.ControlSet().GetControlWnd(TCF_COUNT)->EnableWindow(TRUE);
  count->SetFocus();
  enter();
  EXPECT_EQ(::GetFocus(), dlg.GetDlgItem(IDOK)->m_hWnd);
}

}  // namespace orderwindowtest
