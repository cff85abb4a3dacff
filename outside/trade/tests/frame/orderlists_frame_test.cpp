// The order and position lists in the connected terminal, on the real trade manager and the
// simulated exchange: a working order modified by a double click and cancelled from the
// menu, by Delete and by F3, all of an account's working orders cancelled at once, a cancel
// that comes after the fill refused by the exchange, and a Shanghai position of older and
// today's lots closed by a double click.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "basekit/window_messages.h"
#include "ctp_wire.h"
#include "cx_engine.h"
#include "dealpad/confirm.h"
#include "dealpad/orderwindow.h"
#include "gateway/orderrecords.h"
#include "notices/noticelistgrid.h"
#include "platform/testing/capture.h"
#include "support/connected_frame.h"
#include "symboltable/symboltable.h"
#include "trade.h"
#include "tradewatch/notices.h"
#include "tradewatch/trademanager.h"

namespace fs = std::filesystem;

namespace {

using termtest::PumpUntil;

// Each order dialog or order confirmation that comes up in turn gets the next step (the
// notice list, also a dialog, is left alone).
struct DialogSteps {
  static inline std::vector<std::function<void(CDialog*)>> steps;
  static inline std::set<HWND> handled;
  static inline int done = 0;
  static BOOL CALLBACK Find(HWND hWnd, LPARAM lParam) {
    CWnd* wnd = CWnd::FromHandlePermanent(hWnd);
    if (::IsWindowVisible(hWnd) && handled.count(hWnd) == 0 &&
        (dynamic_cast<COrderDlg*>(wnd) != nullptr || dynamic_cast<COrderConfirmDlg*>(wnd) != nullptr)) {
      *reinterpret_cast<HWND*>(lParam) = hWnd;
      return FALSE;
    }
    return TRUE;
  }
  static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
    if (done >= static_cast<int>(steps.size())) {
      ::KillTimer(nullptr, id);
      return;
    }
    HWND found = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), Find, reinterpret_cast<LPARAM>(&found));
    if (found == nullptr) return;
    handled.insert(found);
    steps[static_cast<size_t>(done++)](static_cast<CDialog*>(CWnd::FromHandlePermanent(found)));
  }
  static void Start(std::vector<std::function<void(CDialog*)>> s) {
    steps = std::move(s);
    handled.clear();
    done = 0;
    ::SetTimer(nullptr, 0, 20, Tick);
  }
};

// The menu of a right click, pictured with the screen under it once it waits for input,
// then ended.
CWnd* g_menuScreen = nullptr;
bool g_menuShown = false;
void ShotOf(const char* name, CWnd* wnd);
LRESULT CALLBACK WhileTheMenuIsOpen(int nCode, WPARAM wParam, LPARAM lParam) {
  const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (nCode >= 0 && sent != nullptr && sent->message == WM_ENTERIDLE && sent->wParam == MSGF_MENU && !g_menuShown) {
    g_menuShown = true;
    ShotOf("order-list-menu.png", g_menuScreen);
    ::EndMenu();
  }
  return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

// Message boxes answered yes; their texts kept.
std::vector<std::string> g_asked;
int AnswerYes(HWND, LPCSTR lpszText, LPCSTR, UINT) {
  g_asked.push_back(lpszText != nullptr ? lpszText : "");
  return IDYES;
}

void ShotOf(const char* name, CWnd* wnd) {
  const char* dir = std::getenv("TRADE_SCREENSHOT_DIR");
  const std::string folder = dir != nullptr && *dir != '\0' ? dir : TRADE_SCREENSHOT_DIR;
  fs::create_directories(folder);
  wnd->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  CRect rc;
  wnd->GetWindowRect(&rc);
  EXPECT_TRUE(platform::test::CaptureScreenToPng(folder + "/" + name, &rc));
}

class OrderListsFrameTest : public termtest::ConnectedFrameFixture {
 protected:
  static inline std::string s_dist;
  static void SetUpTestSuite() { s_dist = fs::current_path().string(); }
  bool WithExchange() const override { return true; }
  void ConfigureExchange(ctpsim::ExchangeOptions& x) override {
    x.accountsText += "position=cu2701:long:2:77900\n[user 9999 demo02]\nname=Demo two\npassword=" +
                      ctpsim::HashSecret("pw-demo02") + "\nbalance=10000000\n";
  }

  void SetUp() override {
    ConnectedFrameFixture::SetUp();
    if (HasFatalFailure()) return;
    std::error_code ignored;
    fs::create_directories(folder_->File("Table"), ignored);
    for (const char* file : {"Table/menu_china.tbl", "Table/menu.tbl", "SysFiles/Default/ScreenDef.ini"})
      fs::copy_file(s_dist + "/" + file, folder_->File(file), fs::copy_options::overwrite_existing, ignored);
    CMainMenuMan::ResetMainMenuOnMemory();
    CMainMenuMan::ConvUserLevel("S1demo01");
    ASSERT_EQ(CMainMenuMan::SetMainMenuOnMemory(), 1);
    frame_->GetMDIClient()->SetMDIMode(0);
    frame_->SetWindowPos(nullptr, 0, 0, 1280, 800, SWP_NOZORDER | SWP_SHOWWINDOW);
    frame_->RecalcLayout();
    LOGIN_INFO_BLOCK& l = frame_->m_LoginInfo;
    auto put = [](char* p, size_t n, const char* s) {
      std::memset(p, ' ', n);
      std::memcpy(p, s, std::strlen(s));
    };
    put(l.szBrokerID, sizeof(l.szBrokerID), "9999");
    put(l.szLoginID, sizeof(l.szLoginID), "demo01");
    put(l.szID, sizeof(l.szID), "demo01");
    put(l.szSiteID, sizeof(l.szSiteID), "DEMO");
    std::memcpy(l.szLevel, "UYYN", 4);
    l.cQuoteOnly = 'N';
    ACCOUNT_RECORD rec;
    rec.Init();
    rec.cKind = '3';
    std::memcpy(rec.szAccNo, "demo01", 6);
    std::memcpy(rec.szBrokerID, "9999", 4);
    std::memcpy(rec.szSiteID, "DEMO", 4);
    std::memcpy(rec.szPassword, "pw-demo01", 9);
    ASSERT_EQ(frame_->m_MFData.SetAccountList(&rec, 1, 0), 0);
    SetConfirm(false);
    cu_ = CCodeTableMan::GetCodeRecord("cu2701", 1);
    ASSERT_NE(cu_, nullptr);
    ASSERT_EQ(Move("cu2701", 0).rfind("OK", 0), 0u);
    old_ = AfxSetMessageBoxHook(AnswerYes);
    g_asked.clear();
  }
  void TearDown() override {
    AfxSetMessageBoxHook(old_);
    DialogSteps::steps.clear();
    if (frame_ != nullptr) frame_->GetMDIClient()->TerminateAllScreens();
    PumpUntil([] { return false; }, 20);
    ConnectedFrameFixture::TearDown();
    CMainMenuMan::ResetMainMenuOnMemory();
    CMainMenuMan::ConvUserLevel("");
  }

  // Whether the trade manager asks its confirmation of each order.
  void SetConfirm(bool on) {
    fs::create_directories(folder_->File("SysFiles/user"));
    folder_->Write("SysFiles/user/OrderSet.ini", std::string("[Order Info]\nEnterWnd=") + (on ? "1" : "0") + "\n");
    reinterpret_cast<CTradeManger*>(frame_->SendMessage(WM_TIV_GET_TRADE_MANAGER, 0, 0))->SetOrderSetLoad();
  }
  CTradeScreenBase* Open(int nNumber) {
    frame_->SendMessage(WM_TIV_OPEN_SCREEN, static_cast<WPARAM>(nNumber), 0);
    CDockStation* station = frame_->GetMDIClient()->GetCurrentStation();
    return station != nullptr ? dynamic_cast<CTradeScreenBase*>(station->GetActiveScreenBase()) : nullptr;
  }
  const ctpsim::InstrumentState* State(const char* code, ctpsim::Engine& e) {
    for (const auto& st : e.market().states())
      if (st.inst->code == code) return &st;
    return nullptr;
  }
  double Settle() {
    double settle = 0;
    exchange_.WithEngine([&](ctpsim::Engine& e) { settle = State("cu2701", e)->preSettle; });
    return settle;
  }
  double Tick() {
    double tick = 0;
    exchange_.WithEngine([&](ctpsim::Engine& e) { tick = State("cu2701", e)->tick; });
    return tick;
  }
  std::string Move(const char* code, int nTicks) {
    char price[40];
    std::snprintf(price, sizeof price, "%.4f", Settle() + nTicks * Tick());
    return exchange_.Command("price " + std::string(code) + " " + price);
  }
  // A demo01 order through the trade manager, without its confirmation.
  bool Place(int nKind, double dPrice, int nQty) {
    ORDER_COMMONFRAME f;
    f.Init();
    f.nOrderKind = nKind;
    f.cConfirmMode = '0';
    std::memcpy(f.szAccountNo, "demo01", 6);
    f.nQty = nQty;
    f.nPrice = static_cast<int>(std::lround(dPrice * std::pow(10.0, cu_->cTickDecimals - '0')));
    f.nPriceType = 0;
    f.nOrderCond = 0;
    f.pCodeTable = cu_;
    return frame_->SendMessage(WM_TIV_SEND_INTEGRATION_ORDER, 0, reinterpret_cast<LPARAM>(&f)) == 3;
  }
  // A demo02 order straight into the exchange.
  void PlaceOther(double dPrice) {
    exchange_.WithEngine([&](ctpsim::Engine& e) {
      ctpsim::SessionCtx s;
      s.frontId = 9;
      s.sessionId = 99;
      s.broker = "9999";
      s.user = s.investor = "demo02";
      s.account = "9999/demo02";
      if (otherRef_ == 0) {
        CThostFtdcSettlementInfoConfirmField c{};
        std::strcpy(c.BrokerID, "9999");
        std::strcpy(c.InvestorID, "demo02");
        e.Request(s, ctpwire::kReqSettlementInfoConfirm, reinterpret_cast<const char*>(&c), 1);
      }
      CThostFtdcInputOrderField o{};
      std::strcpy(o.BrokerID, "9999");
      std::strcpy(o.InvestorID, "demo02");
      std::strcpy(o.InstrumentID, "cu2701");
      std::strcpy(o.ExchangeID, "SHFE");
      std::snprintf(o.OrderRef, sizeof o.OrderRef, "%d", ++otherRef_);
      o.Direction = THOST_FTDC_D_Buy;
      o.CombOffsetFlag[0] = THOST_FTDC_OF_Open;
      o.CombHedgeFlag[0] = THOST_FTDC_HF_Speculation;
      o.OrderPriceType = THOST_FTDC_OPT_LimitPrice;
      o.LimitPrice = dPrice;
      o.VolumeTotalOriginal = 1;
      o.TimeCondition = THOST_FTDC_TC_GFD;
      o.VolumeCondition = THOST_FTDC_VC_AV;
      o.MinVolume = 1;
      o.ContingentCondition = THOST_FTDC_CC_Immediately;
      const ctpsim::Replies r = e.Request(s, ctpwire::kReqOrderInsert, reinterpret_cast<const char*>(&o), otherRef_);
      for (const auto& reply : r) EXPECT_EQ(reply.info.ErrorID, 0) << reply.info.ErrorMsg;
    });
  }
  // The exchange's resting orders of an account.
  std::vector<CThostFtdcOrderField> Resting(const char* key) {
    std::vector<CThostFtdcOrderField> out;
    exchange_.WithEngine([&](ctpsim::Engine& e) {
      if (const ctpsim::AccountState* a = e.Account(key))
        for (int i : a->orders)
          if (e.order(i).resting) out.push_back(e.order(i).rec);
    });
    return out;
  }
  int Held(char side) {
    int n = 0;
    exchange_.WithEngine([&](ctpsim::Engine& e) {
      if (const ctpsim::AccountState* a = e.Account("9999/demo01"))
        for (const auto& [key, p] : a->positions)
          if (p.direction == side && e.market().states()[size_t(p.inst)].inst->code == "cu2701") n += p.Total();
    });
    return n;
  }
  // The list's working orders as it shows them: prices and unfilled quantities.
  static std::vector<std::pair<double, int>> Shown(CKejaInfoSubOrderWnd* list) {
    std::vector<std::pair<double, int>> out;
    for (int i = 0; i < list->GetRowCount(); ++i)
      if (list->IsWorkingRow(i)) {
        CString price = list->GetCell(i, 4);
        price.Remove(',');
        out.emplace_back(std::atof(price), std::atoi(list->GetCell(i, 7)));
      }
    return out;
  }
  std::vector<std::pair<double, int>> AtExchange() {
    std::vector<std::pair<double, int>> out;
    for (const auto& o : Resting("9999/demo01")) out.emplace_back(o.LimitPrice, o.VolumeTotal);
    return out;
  }
  static void Shot(const char* name, CWnd* wnd) { ShotOf(name, wnd); }
  void RightClickRow(CListCtrl& list, int nRow) {
    CRect rc;
    ASSERT_TRUE(list.GetItemRect(nRow, &rc, LVIR_BOUNDS));
    const LPARAM at = MAKELPARAM(rc.left + 20, rc.CenterPoint().y);
    list.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, at);
    list.SendMessage(WM_RBUTTONUP, 0, at);
  }
  static std::string Text(const std::vector<std::pair<double, int>>& orders) {
    std::string out;
    for (const auto& [price, qty] : orders) out += std::to_string(price) + "x" + std::to_string(qty) + " ";
    return out;
  }
  // The list and the exchange agree on the working orders, once the list asked again.
  bool Agree(CKejaInfoSubOrderWnd* list) { return Shown(list) == AtExchange(); }
  void DoubleClickRow(CListCtrl& list, int nRow) {
    CRect rc;
    ASSERT_TRUE(list.GetItemRect(nRow, &rc, LVIR_BOUNDS));
    const LPARAM at = MAKELPARAM(rc.left + 20, rc.CenterPoint().y);
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    list.SendMessage(WM_LBUTTONUP, 0, at);
    list.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    list.SendMessage(WM_LBUTTONUP, 0, at);
  }
  void Select(CListCtrl& list, int nRow) {
    list.SetItemState(nRow, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list.SetFocus();
  }
  // The notice list's rows holding the text.
  static int NoticeRows(const char* text) {
    CTradeNotifyListViewWnd* wnd = CTradeNotifyListViewWnd::s_pWnd;
    if (wnd == nullptr || wnd->GetGrid() == nullptr) return 0;
    CTradeNotifyListViewGrid* grid = wnd->GetGrid();
    int n = 0;
    for (LONG r = 0; r < grid->GetNumberRows(); ++r)
      for (int c = 0; c < grid->GetNumberCols(); ++c)
        if (CString(grid->QuickGetText(c, r)).Find(text) >= 0) {
          ++n;
          break;
        }
    return n;
  }

  CODE_TABLE* cu_ = nullptr;
  AFX_MESSAGEBOX_HOOK old_ = nullptr;
  int otherRef_ = 0;
};

TEST_F(OrderListsFrameTest, AWorkingOrderIsModifiedByADoubleClickAndCancelledFromEveryList) {
  const double tick = Tick(), below = Settle() - 30 * tick;
  CTradeScreenBase* quotes = Open(2001);
  ASSERT_NE(quotes, nullptr);
  CTradeScreenBase* unfilled = Open(2103);
  ASSERT_NE(unfilled, nullptr);
  auto* list2001 = dynamic_cast<CKejaInfoSubOrderWnd*>(quotes->GetInfoWnd(0));
  auto* list2103 = dynamic_cast<CKejaInfoSubOrderWnd*>(unfilled->GetInfoWnd(0));
  ASSERT_NE(list2001, nullptr);
  ASSERT_NE(list2103, nullptr);
  ASSERT_TRUE(Place(ORDERKIND_BUY_OPEN, below, 3));
  ASSERT_TRUE(PumpUntil([&] { return list2103->GetWorkingCount() == 1 && list2001->GetWorkingCount() == 1; }, 15000))
      << list2103->GetStatusText().GetString();
  EXPECT_TRUE(Agree(list2103));
  std::vector<UINT> ids;
  list2103->GetRowCommands(0, ids);
  EXPECT_EQ(ids, (std::vector<UINT>{ID_TRADE_ORDER_MODIFY, ID_TRADE_ORDER_CANCEL, ID_TRADE_ORDER_CANCEL_ALL,
                                    ID_TRADE_ROW_COPY}));

  // The double click opens the modify dialog on the order; two lots at two ticks lower.
  int mode = -1, quantity = 0, price = 0;
  const int scale = static_cast<int>(std::lround(std::pow(10.0, cu_->cTickDecimals - '0')));
  DialogSteps::Start({[&](CDialog* d) {
    auto* dlg = dynamic_cast<COrderDlg*>(d);
    ASSERT_NE(dlg, nullptr);
    mode = dlg->GetMode();
    Shot("modify-dialog.png", dlg);
    quantity = dlg->MiniWnd().ControlSet().GetValue(TCF_COUNT);
    price = dlg->MiniWnd().ControlSet().GetValue(TCF_PRICE);
    dlg->MiniWnd().ControlSet().SetValue(TCF_COUNT, 2);
    dlg->MiniWnd().ControlSet().SetValue(TCF_PRICE, static_cast<int>(std::lround((below - 2 * tick) * scale)));
    dlg->PostMessage(WM_COMMAND, IDOK, 0);
  }});
  DoubleClickRow(list2103->GetList(), 0);
  ASSERT_TRUE(PumpUntil([&] { return DialogSteps::done == 1 && list2103->GetOrderDialog() == nullptr; }, 10000));
  EXPECT_EQ(mode, 4);
  EXPECT_EQ(quantity, 3);
  EXPECT_EQ(price, static_cast<int>(std::lround(below * scale)));
  const std::vector<std::pair<double, int>> modified{{below - 2 * tick, 2}};
  ASSERT_TRUE(PumpUntil([&] { return AtExchange() == modified && Agree(list2103) && Agree(list2001); }, 15000))
      << Text(AtExchange()) << " 2103 " << Text(Shown(list2103)) << " 2001 " << Text(Shown(list2001));

  // A right click on 2001's row holds its menu open (pictured, then ended); its 撤单
  // cancels the order without a question when the settings ask none.
  g_menuScreen = quotes;
  g_menuShown = false;
  HHOOK hook = ::SetWindowsHookEx(WH_CALLWNDPROC, WhileTheMenuIsOpen, nullptr, ::GetCurrentThreadId());
  RightClickRow(list2001->GetList(), 0);
  ::UnhookWindowsHookEx(hook);
  EXPECT_TRUE(g_menuShown) << "the right click opened the menu";
  ASSERT_TRUE(list2001->RowCommand(0, ID_TRADE_ORDER_CANCEL));
  ASSERT_TRUE(PumpUntil([&] { return AtExchange().empty() && list2103->GetWorkingCount() == 0 &&
                                     list2001->GetWorkingCount() == 0; }, 15000));

  // Delete in 2103 asks the confirmation the settings ask for; F3 cancels the same way, and
  // the key of the user's accelerator file in its place.
  SetConfirm(true);
  for (UINT key : {static_cast<UINT>(VK_DELETE), static_cast<UINT>(VK_F3), static_cast<UINT>(VK_F6)}) {
    SCOPED_TRACE(key);
    if (key == VK_F6) {
      folder_->Write("SysFiles/user/AccelFile.ini", "[Accel_Order]\r\nCancel=F6\r\nCancelAll=SHIFT+F7\r\n");
      ASSERT_TRUE(Place(ORDERKIND_BUY_OPEN, below, 1));
      ASSERT_TRUE(PumpUntil([&] { return list2103->GetWorkingCount() == 1; }, 15000));
      Select(list2103->GetList(), 0);
      list2103->GetList().SendMessage(WM_KEYDOWN, VK_F3, 0);
      EXPECT_EQ(AtExchange().size(), 1u) << "F3 no longer cancels";
      ASSERT_TRUE(PumpUntil([&] { return list2103->GetWorkingCount() == 1; }, 15000));
    } else {
      ASSERT_TRUE(Place(ORDERKIND_BUY_OPEN, below, 1));
    }
    ASSERT_TRUE(PumpUntil([&] { return list2103->GetWorkingCount() == 1; }, 15000));
    bool confirmed = false;
    DialogSteps::Start({[&](CDialog* d) {
      confirmed = dynamic_cast<COrderConfirmDlg*>(d) != nullptr;
      d->PostMessage(WM_COMMAND, IDOK, 0);
    }});
    Select(list2103->GetList(), 0);
    list2103->GetList().SendMessage(WM_KEYDOWN, key, 0);
    EXPECT_TRUE(confirmed) << "the trade manager's confirmation";
    ASSERT_TRUE(PumpUntil([&] { return AtExchange().empty() && list2103->GetWorkingCount() == 0; }, 15000));
  }
  EXPECT_TRUE(g_asked.empty()) << "a single cancel asks no question of its own";
}

TEST_F(OrderListsFrameTest, CancelAllTakesTheAccountsWorkingOrdersOnlyAfterOneQuestion) {
  const double tick = Tick(), below = Settle() - 30 * tick;
  CTradeScreenBase* orders = Open(2101);
  ASSERT_NE(orders, nullptr);
  auto* list = dynamic_cast<CKejaInfoSubOrderWnd*>(orders->GetInfoWnd(0));
  ASSERT_NE(list, nullptr);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Place(ORDERKIND_BUY_OPEN, below - i * tick, 1));
  PlaceOther(below);
  PlaceOther(below - tick);
  // One that filled: it is listed and offers copy only.
  ASSERT_TRUE(Place(ORDERKIND_BUY_OPEN, Settle() + 20 * tick, 1));
  ASSERT_TRUE(PumpUntil([&] { return list->GetWorkingCount() == 3 && list->GetRowCount() == 4 && Held('2') == 3; }, 15000))
      << list->GetStatusText().GetString();
  ASSERT_EQ(Resting("9999/demo02").size(), 2u);
  for (int i = 0; i < list->GetRowCount(); ++i) {
    if (list->IsWorkingRow(i)) continue;
    std::vector<UINT> ids;
    list->GetRowCommands(i, ids);
    EXPECT_EQ(ids, std::vector<UINT>{ID_TRADE_ROW_COPY}) << "the filled order";
    EXPECT_FALSE(list->RowCommand(i, ID_TRADE_ORDER_CANCEL));
  }

  EXPECT_EQ(list->CancelAll(), 3);
  ASSERT_EQ(g_asked.size(), 1u);
  EXPECT_NE(g_asked[0].find("3 笔"), std::string::npos) << g_asked[0];
  EXPECT_NE(g_asked[0].find("demo01"), std::string::npos) << g_asked[0];
  // The cancelled orders stay listed as such.
  ASSERT_TRUE(PumpUntil([&] { return Resting("9999/demo01").empty() && list->GetRowCount() == 4 &&
                                     list->GetWorkingCount() == 0; }, 15000));
  EXPECT_EQ(Resting("9999/demo02").size(), 2u) << "the other account's orders stay";

  // With nothing working nothing is asked.
  g_asked.clear();
  EXPECT_EQ(list->CancelAll(), 0);
  EXPECT_TRUE(g_asked.empty());
}

TEST_F(OrderListsFrameTest, ACancelAfterTheFillIsRefusedByTheExchangeAndShownOnce) {
  const double tick = Tick(), below = Settle() - 10 * tick;
  CTradeScreenBase* unfilled = Open(2103);
  ASSERT_NE(unfilled, nullptr);
  auto* list = dynamic_cast<CKejaInfoSubOrderWnd*>(unfilled->GetInfoWnd(0));
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(Place(ORDERKIND_BUY_OPEN, below, 1));
  ASSERT_TRUE(PumpUntil([&] { return list->GetWorkingCount() == 1; }, 15000));
  // The market comes down through the order before the list hears of it: the row still
  // shows it working when the cancel goes out.
  ASSERT_EQ(Move("cu2701", -20).rfind("OK", 0), 0u);
  ASSERT_TRUE(Resting("9999/demo01").empty()) << "filled at the exchange";
  ASSERT_TRUE(list->IsWorkingRow(0));
  ASSERT_TRUE(list->CancelOrder(0));
  ASSERT_TRUE(PumpUntil([&] { return NoticeRows("不能再撤") > 0 && list->GetWorkingCount() == 0; }, 15000));
  // Everything the exchange says of it came before the answer of a query asked after it.
  ASSERT_EQ(list->Query(), 1);
  ASSERT_TRUE(PumpUntil([&] { return list->GetStatusText() != "正在查询..."; }, 15000));
  EXPECT_EQ(NoticeRows("不能再撤"), 1);
  EXPECT_EQ(Held('2'), 3);
}

TEST_F(OrderListsFrameTest, ADoubleClickClosesAShanghaiPositionsOlderAndTodaysLots) {
  const double tick = Tick();
  CTradeScreenBase* funds = Open(2104);
  ASSERT_NE(funds, nullptr);
  auto* positions = dynamic_cast<CKejaInfoSubJangoWnd*>(funds->GetInfoWnd(1));
  ASSERT_NE(positions, nullptr);
  ASSERT_TRUE(Place(ORDERKIND_BUY_OPEN, Settle() + 20 * tick, 1));
  ASSERT_TRUE(PumpUntil([&] { return Held('2') == 3 && positions->GetRowCount() == 2; }, 15000))
      << positions->GetStatusText().GetString() << " rows " << positions->GetRowCount() << " held " << Held('2');
  std::vector<UINT> ids;
  positions->GetRowCommands(0, ids);
  EXPECT_EQ(ids, (std::vector<UINT>{ID_TRADE_POSITION_CLOSE, ID_TRADE_POSITION_CLOSE_ALL, ID_TRADE_ROW_COPY}));

  // Two dialogs: the older lots, then today's; each sells below the market.
  struct Seen {
    int mode = -1, quantity = 0, older = -1;
  };
  Seen seen[2];
  const int scale = static_cast<int>(std::lround(std::pow(10.0, cu_->cTickDecimals - '0')));
  auto step = [&](Seen& s) {
    return [&s, this, tick, scale](CDialog* d) {
      auto* dlg = dynamic_cast<COrderDlg*>(d);
      ASSERT_NE(dlg, nullptr);
      s.mode = dlg->GetMode();
      s.quantity = dlg->MiniWnd().ControlSet().GetValue(TCF_COUNT);
      s.older = dlg->MiniWnd().m_chkToday.GetCheck();
      dlg->MiniWnd().ControlSet().SetValue(TCF_PRICE, static_cast<int>(std::lround((Settle() - 20 * tick) * scale)));
      dlg->PostMessage(WM_COMMAND, IDOK, 0);
    };
  };
  DialogSteps::Start({step(seen[0]), step(seen[1])});
  DoubleClickRow(positions->GetList(), 1);
  ASSERT_TRUE(PumpUntil([&] { return DialogSteps::done == 2 && positions->GetOrderDialog() == nullptr; }, 15000));
  EXPECT_EQ(seen[0].mode, 2);
  EXPECT_EQ(seen[0].quantity, 2);
  EXPECT_EQ(seen[0].older, 1) << "the older lots";
  EXPECT_EQ(seen[1].mode, 2);
  EXPECT_EQ(seen[1].quantity, 1);
  EXPECT_EQ(seen[1].older, 0) << "today's lot";
  ASSERT_TRUE(PumpUntil([&] { return Held('2') == 0 && positions->GetRowCount() == 0; }, 15000))
      << positions->GetStatusText().GetString();
  EXPECT_EQ(Held('3'), 0) << "nothing opened short";
  EXPECT_TRUE(Resting("9999/demo01").empty());
}

TEST_F(OrderListsFrameTest, CloseAllClosesEveryPositionAfterOneQuestionNamingThem) {
  CTradeScreenBase* quotes = Open(2001);
  ASSERT_NE(quotes, nullptr);
  auto* positions = dynamic_cast<CKejaInfoSubJangoWnd*>(quotes->GetInfoWnd(1));
  ASSERT_NE(positions, nullptr);
  ASSERT_TRUE(Place(ORDERKIND_BUY_OPEN, Settle() + 20 * Tick(), 1));
  ASSERT_TRUE(PumpUntil([&] { return Held('2') == 3 && positions->GetRowCount() == 2; }, 15000));
  EXPECT_EQ(positions->CloseAll(), 2) << "one order for the older lots, one for today's";
  ASSERT_EQ(g_asked.size(), 1u);
  EXPECT_NE(g_asked[0].find("cu2701"), std::string::npos) << g_asked[0];
  ASSERT_TRUE(PumpUntil([&] { return Held('2') == 0 && positions->GetRowCount() == 0; }, 15000))
      << positions->GetStatusText().GetString();
  EXPECT_EQ(Held('3'), 0);
}

}  // namespace
