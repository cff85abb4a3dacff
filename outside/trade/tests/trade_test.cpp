// The account lists, screens and the transfer dialog against a main window that holds an
// account table and answers trade requests as the trade manager does.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

#include "../trade_internal.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"

using namespace trade;

namespace {

CWinApp& App() {
  static CWinApp* app = [] {
    auto* a = new CWinApp("TradeTest");
    AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
    a->InitApplication();
    return a;
  }();
  return *app;
}

void Drain() {
  MSG m;
  int guard = 0;
  while (::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE) && ++guard < 10000)
    if (m.message != WM_QUIT) ::DispatchMessage(&m);
}

// Each cell of a list's shown rows on the screen: a text shows in the list's text colour
// inside its column, as wide as the list's font makes it (whole, not cut), at the column's
// side (a figure on the right, any other text on the left); an empty cell shows no text. The cells are
// placed by the columns' widths. Rows scrolled out of sight are left out. Answers the cells
// that showed a text.
int ExpectCellsShown(CListCtrl& list) {
  list.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  Drain();
  const COLORREF ink = list.GetTextColor();
  CClientDC dc(&list);
  CFont* old = dc.SelectObject(list.GetFont());
  CHeaderCtrl* header = list.GetHeaderCtrl();
  const int columns = header != nullptr ? header->GetItemCount() : 0;
  int shown = 0;
  for (int row = 0; row < list.GetItemCount(); ++row) {
    CRect item;
    if (!list.GetItemRect(row, &item, LVIR_BOUNDS)) continue;
    CRect client, head(0, 0, 0, 0);
    list.GetClientRect(&client);
    if (header != nullptr) header->GetWindowRect(&head);
    if (item.top < head.Height() || item.bottom > client.bottom) continue;  // scrolled out of sight
    int left = item.left;
    for (int col = 0; col < columns; ++col) {
      const int width = list.GetColumnWidth(col);
      CRect cell(left, item.top, left + width, item.bottom);
      left += width;
      const CString text = list.GetItemText(row, col);
      SCOPED_TRACE("row " + std::to_string(row) + " column " + std::to_string(col) + " \"" +
                   std::string(text.GetString()) + "\"");
      // The ink inside the cell's grid lines.
      CRect area(cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1);
      CRect drawn(0, 0, 0, 0);
      for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
          CPoint p(x, y);
          list.ClientToScreen(&p);
          if (platform::test::ReadPixel(p.x, p.y) != ink) continue;
          drawn = drawn.IsRectEmpty() ? CRect(x, y, x + 1, y + 1) : drawn | CRect(x, y, x + 1, y + 1);
        }
      if (text.IsEmpty()) {
        EXPECT_TRUE(drawn.IsRectEmpty()) << "ink in an empty cell";
        continue;
      }
      ++shown;
      if (drawn.IsRectEmpty()) {
        ADD_FAILURE() << "no text shown";
        continue;
      }
      const int extent = dc.GetTextExtent(text).cx;
      EXPECT_LE(std::abs(drawn.Width() - extent), 3) << "shown " << drawn.Width() << " wide, the text " << extent;
      const std::string figure = text.GetString();
      const bool number = figure.find_first_not_of("0123456789,.-") == std::string::npos;
      const int before = drawn.left - cell.left, after = cell.right - drawn.right;
      if (number)
        EXPECT_LT(after, before) << "on the right";
      else
        EXPECT_LE(before, after) << "on the left";
    }
  }
  dc.SelectObject(old);
  return shown;
}

// A request as the main window received it.
struct Sent {
  TradeRequest head;
  std::vector<BYTE> body;
};

// The answer data of a query: a count and the records.
template <typename T>
std::vector<BYTE> Records(const std::vector<T>& records) {
  std::vector<BYTE> out(sizeof(int) + records.size() * sizeof(T));
  int n = (int)records.size();
  std::memcpy(out.data(), &n, sizeof n);
  if (n) std::memcpy(out.data() + sizeof n, records.data(), records.size() * sizeof(T));
  return out;
}

class MainFrame : public CFrameWnd {
 public:
  struct Table {
    int nCount;
    AccountRecord* pRecords;
  } table{0, nullptr};
  AccountRecord accounts[2];
  std::vector<Sent> sent;
  std::vector<CWnd*> listeners;
  // Answers by transaction: result code and data; none: the request is only taken.
  struct Answer {
    int result = 0;
    std::vector<BYTE> data;
  };
  std::map<int, Answer> answers;
  int acceptResult = 3;

  MainFrame() {
    std::memset(accounts, 0, sizeof accounts);
    const char* numbers[] = {"880001", "880002"};
    for (int i = 0; i < 2; ++i) {
      accounts[i].cKind = '3';
      std::memcpy(accounts[i].szUserID, numbers[i], std::strlen(numbers[i]));
      std::memcpy(accounts[i].szBrokerID, "9999", 4);
    }
    table = {2, accounts};
  }
  // Sends a notice to a window as the trade manager does: the ledger answers the queries
  // 52001 to 52004 with a head of blanks that names the transaction as the notice kind only.
  void Notify(HWND to, int tr, int result, int noticeKind, const char* account, const std::vector<BYTE>& data) {
    TradeNotice n;
    const bool ledger = tr >= TR_QRY_INVESTOR_POSITION && tr <= TR_QRY_EXEC_ORDER && !noticeKind;
    std::memset(&n, ledger ? ' ' : 0, sizeof n);
    n.nReqWnd = (int)(intptr_t)to;
    if (!ledger) n.nTrCode = tr;
    n.nNoticeKind = noticeKind ? noticeKind : tr;
    n.nResult = result;
    std::memcpy(n.szAccount, account, std::min<size_t>(std::strlen(account), 16));
    n.nDataLen = (int)data.size();
    ::SendMessage(to, WM_TIV_NOTIFY_TRADE, (WPARAM)&n, (LPARAM)(data.empty() ? nullptr : data.data()));
  }
  std::vector<Sent> SentOf(int tr) const {
    std::vector<Sent> out;
    for (auto& s : sent)
      if (s.head.nTrCode == tr) out.push_back(s);
    return out;
  }

 protected:
  afx_msg LRESULT OnTable(WPARAM, LPARAM) { return (LRESULT)&table; }
  afx_msg LRESULT OnSend(WPARAM, LPARAM l) {
    auto* req = reinterpret_cast<TradeRequest*>(l);
    Sent s;
    s.head = *req;
    if (req->pBody && req->nBodyLen > 0) s.body.assign(req->pBody, req->pBody + req->nBodyLen);
    sent.push_back(s);
    if (acceptResult != 3) return acceptResult;
    auto it = answers.find(req->nTrCode);
    if (it != answers.end()) {
      char account[16] = {};
      std::memcpy(account, req->szUserID, 15);
      Notify((HWND)(intptr_t)req->nReqWnd, req->nTrCode, it->second.result, 0, account, it->second.data);
    }
    return 3;
  }
  afx_msg LRESULT OnAdd(WPARAM w, LPARAM) {
    listeners.push_back((CWnd*)w);
    return 0;
  }
  afx_msg LRESULT OnRemove(WPARAM w, LPARAM) {
    for (auto it = listeners.begin(); it != listeners.end(); ++it)
      if (*it == (CWnd*)w) {
        listeners.erase(it);
        break;
      }
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(MainFrame, CFrameWnd)
  ON_MESSAGE(WM_TIV_GET_ACCOUNT_TABLE, &MainFrame::OnTable)
  ON_MESSAGE(WM_TIV_SEND_ORDER, &MainFrame::OnSend)
  ON_MESSAGE(WM_TIV_ADD_ACCOUNT_LISTENER, &MainFrame::OnAdd)
  ON_MESSAGE(WM_TIV_REMOVE_ACCOUNT_LISTENER, &MainFrame::OnRemove)
END_MESSAGE_MAP()

CThostFtdcInvestorPositionField Position(const char* instrument, char direction, int position, int yd, double profit) {
  CThostFtdcInvestorPositionField r;
  std::memset(&r, 0, sizeof r);
  std::strcpy(r.InstrumentID, instrument);
  r.PosiDirection = direction;
  r.Position = position;
  r.YdPosition = yd;
  r.PositionProfit = profit;
  r.OpenCost = 1000.0 * position;
  r.UseMargin = 120.5 * position;
  return r;
}

CThostFtdcOrderField Order(const char* sysId, char status, int volume, int traded) {
  CThostFtdcOrderField r;
  std::memset(&r, 0, sizeof r);
  std::strcpy(r.OrderSysID, sysId);
  std::strcpy(r.InstrumentID, "IF2406");
  r.Direction = '0';
  r.CombOffsetFlag[0] = '0';
  r.LimitPrice = 3500.2;
  r.VolumeTotalOriginal = volume;
  r.VolumeTraded = traded;
  r.VolumeTotal = volume - traded;
  r.OrderStatus = status;
  std::strcpy(r.InsertTime, "09:31:02");
  return r;
}

CThostFtdcTradeField Trade(const char* id, const char* instrument, char dir, char offset, double price, int vol) {
  CThostFtdcTradeField r;
  std::memset(&r, 0, sizeof r);
  std::strcpy(r.TradeID, id);
  std::strcpy(r.InstrumentID, instrument);
  r.Direction = dir;
  r.OffsetFlag = offset;
  r.Price = price;
  r.Volume = vol;
  std::strcpy(r.TradeTime, "10:00:00");
  return r;
}

class TradeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    platform::test::ConfigureDisplay(platform::test::DisplayLayout{});
    Drain();
    main_ = new MainFrame;
    ASSERT_TRUE(main_->Create(nullptr, "trade test", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN,
                              CRect(0, 0, 900, 640)));
    App().m_pMainWnd = main_;
    station_ = new CDockStation;
    CRect rc;
    main_->GetClientRect(&rc);
    ASSERT_TRUE(station_->Create(rc, main_, DOCK_STATION_FIRST_ID));
    station_->ShowDockStation(SW_SHOW);
  }
  void TearDown() override {
    if (station_->m_hWnd) station_->DestroyWindow();
    delete station_;
    if (::IsWindow(main_->m_hWnd)) main_->DestroyWindow();
    App().m_pMainWnd = nullptr;
    Drain();
    CWnd::DeleteTempMap();
  }
  template <typename T>
  T* Open(int number) {
    CScreenBase* s = station_->CreateScreen(RUNTIME_CLASS(T), number);
    if (!s) return nullptr;
    station_->GetRootCraft()->DockScreen(s, 0);
    Drain();
    return static_cast<T*>(s);
  }
  MainFrame* main_ = nullptr;
  CDockStation* station_ = nullptr;
};

TEST_F(TradeTest, ThePositionQueryIsATradeRequestOfTheFirstAccount) {
  auto* screen = Open<CJangoScreen>(3105);
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->GetWndCount(), 2);
  auto positions = main_->SentOf(TR_QRY_INVESTOR_POSITION);
  ASSERT_EQ(positions.size(), 1u);
  const TradeRequest& h = positions[0].head;
  EXPECT_EQ(h.nKind, 2);
  EXPECT_EQ(h.nOne, 1);
  EXPECT_EQ(h.cType, 'N');
  EXPECT_EQ(h.nReqWnd, (int)(intptr_t)screen->GetInfoWnd(1)->m_hWnd);
  EXPECT_EQ(h.nScreenTR, 3105);
  EXPECT_EQ(h.nOrderSeq, -1);
  EXPECT_EQ(Field(h.szBrokerID), "9999");
  EXPECT_EQ(Field(h.szUserID), "880001");
  EXPECT_EQ(h.szHead[0], ' ');
  ASSERT_EQ(positions[0].body.size(), sizeof(CThostFtdcQryInvestorPositionField));
  EXPECT_STREQ(reinterpret_cast<const char*>(positions[0].body.data()), "9999");
  EXPECT_STREQ(reinterpret_cast<const char*>(positions[0].body.data()) + 11, "880001");
  EXPECT_EQ(main_->SentOf(TR_QRY_TRADING_ACCOUNT).size(), 1u);
  // Both lists listen for the account's ledger changes.
  EXPECT_EQ(main_->listeners.size(), 2u);
  screen->DestroyWindow();
  Drain();
  EXPECT_TRUE(main_->listeners.empty());
}

TEST_F(TradeTest, PositionsAndFundsFromTheAnswerAreShown) {
  main_->answers[TR_QRY_INVESTOR_POSITION].data =
      Records<CThostFtdcInvestorPositionField>({Position("IF2406", '2', 3, 1, 1500.5), Position("rb2410", '3', 0, 0, 0),
                                                Position("au2412", '3', 2, 2, -200.25)});
  CThostFtdcTradingAccountField funds;
  std::memset(&funds, 0, sizeof funds);
  funds.Balance = 1234567.891;
  funds.Available = 1000000;
  funds.PositionProfit = 1300.25;  // the positions' profit, as the exchange counts it
  funds.PreBalance = 1200000;
  std::strcpy(funds.TradingDay, "20240611");
  main_->answers[TR_QRY_TRADING_ACCOUNT].data = Records<CThostFtdcTradingAccountField>({funds});
  auto* screen = Open<CJangoScreen>(1);
  auto* balance = static_cast<CKejaInfoSubBalanceWnd*>(screen->GetInfoWnd(0));
  auto* jango = static_cast<CKejaInfoSubJangoWnd*>(screen->GetInfoWnd(1));
  ASSERT_EQ(jango->GetRowCount(), 2);  // the empty position is left out
  EXPECT_EQ(jango->GetCell(0, 0), "IF2406");
  EXPECT_EQ(jango->GetCell(0, 1), "多");
  EXPECT_EQ(jango->GetCell(0, 2), "3");
  EXPECT_EQ(jango->GetCell(0, 4), "2");
  EXPECT_EQ(jango->GetCell(0, 6), "1,500.50");
  EXPECT_EQ(jango->GetCell(1, 1), "空");
  EXPECT_EQ(jango->GetCell(1, 6), "-200.25");
  EXPECT_DOUBLE_EQ(jango->GetTotalPositionProfit(), 1300.25);
  EXPECT_DOUBLE_EQ(balance->GetBalance(), 1234567.891);
  bool found = false;
  for (int i = 0; i < balance->GetRowCount(); ++i)
    if (balance->GetCell(i, 0) == "动态权益") {
      EXPECT_EQ(balance->GetCell(i, 1), "1,234,567.89");
      found = true;
    }
  EXPECT_TRUE(found);
  EXPECT_NE(balance->GetStatusText().Find("20240611"), -1);
}

// The funds record the ledger sends to the positions lists after a positions answer shows
// in the account's funds list; 查询 asks again for both lists of the screen.
TEST_F(TradeTest, TheFundsListFollowsTheLedgersFundsRecordAndQueryAsksForEveryList) {
  main_->answers[TR_QRY_INVESTOR_POSITION].data =
      Records<CThostFtdcInvestorPositionField>({Position("IF2406", '2', 3, 1, 150)});
  auto funds = [](const char* account, double balance) {
    CThostFtdcTradingAccountField f;
    std::memset(&f, 0, sizeof f);
    std::strcpy(f.AccountID, account);
    f.Balance = balance;
    f.Available = balance / 2;
    f.PositionProfit = 150;
    return Records<CThostFtdcTradingAccountField>({f});
  };
  main_->answers[TR_QRY_TRADING_ACCOUNT].data = funds("880001", 1000);
  auto* screen = Open<CJangoScreen>(1);
  auto* balance = static_cast<CKejaInfoSubBalanceWnd*>(screen->GetInfoWnd(0));
  const HWND positions = screen->GetInfoWnd(1)->m_hWnd;
  ASSERT_DOUBLE_EQ(balance->GetBalance(), 1000);
  main_->Notify(positions, TR_QRY_TRADING_ACCOUNT, 0, 0, "880001", funds("880001", 2000));
  EXPECT_DOUBLE_EQ(balance->GetBalance(), 2000);
  EXPECT_DOUBLE_EQ(balance->GetAvailable(), 1000);
  EXPECT_DOUBLE_EQ(balance->GetPositionProfit(), 150);
  main_->Notify(positions, TR_QRY_TRADING_ACCOUNT, 0, 0, "880002", funds("880002", 3000));
  EXPECT_DOUBLE_EQ(balance->GetBalance(), 2000) << "another account's record";
  EXPECT_EQ(screen->GetInfoWnd(1)->GetRowCount(), 1) << "a funds record is no positions answer";

  const size_t askedPositions = main_->SentOf(TR_QRY_INVESTOR_POSITION).size();
  const size_t askedFunds = main_->SentOf(TR_QRY_TRADING_ACCOUNT).size();
  balance->SendMessage(WM_COMMAND, MAKEWPARAM(2002, BN_CLICKED), 0);
  EXPECT_EQ(main_->SentOf(TR_QRY_INVESTOR_POSITION).size(), askedPositions + 1);
  EXPECT_EQ(main_->SentOf(TR_QRY_TRADING_ACCOUNT).size(), askedFunds + 1);
  EXPECT_DOUBLE_EQ(balance->GetBalance(), 1000) << "the funds answer again";
}

TEST_F(TradeTest, AnErrorAnswerShowsItsTextAndABadAnswerIsRefused) {
  auto* screen = Open<CChegScreen>(1);
  CKejaInfoBaseWnd* w = screen->GetInfoWnd(0);
  HWND h = w->m_hWnd;
  main_->Notify(h, TR_QRY_TRADE, 0, 0, "880001",
                Records<CThostFtdcTradeField>({Trade("T1", "IF2406", '0', '0', 3500, 1)}));
  ASSERT_EQ(w->GetRowCount(), 1);
  EXPECT_EQ(w->GetCell(0, 4), "3,500.00") << "prices are grouped as in the other lists";
  // Count larger than the data: nothing changes but the status.
  std::vector<BYTE> bad = Records<CThostFtdcTradeField>({Trade("T2", "IF2406", '0', '0', 3500, 1)});
  int lie = 5;
  std::memcpy(bad.data(), &lie, sizeof lie);
  main_->Notify(h, TR_QRY_TRADE, 0, 0, "880001", bad);
  EXPECT_EQ(w->GetRowCount(), 1);
  EXPECT_EQ(w->GetStatusText(), "接收数据大小出错");
  std::vector<BYTE> text{'<', '8', '8', '>', ' ', 'N', 'o', ' ', 'd', 'a', 't', 'a'};
  main_->Notify(h, TR_QRY_TRADE, 31, 0, "880001", text);
  EXPECT_EQ(w->GetStatusText(), "<88> No data");
  EXPECT_EQ(w->GetRowCount(), 0);
  EXPECT_EQ(w->GetLastResult(), 31);
  // The exchange found nothing: an empty list, not an error.
  main_->Notify(h, TR_QRY_TRADE, 0, 0, "880001",
                Records<CThostFtdcTradeField>({Trade("T4", "IF2406", '0', '0', 3500, 1)}));
  main_->Notify(h, TR_QRY_TRADE, 10001, 0, "880001", text);
  EXPECT_EQ(w->GetRowCount(), 0);
  EXPECT_EQ(w->GetStatusText(), "0 笔成交");
  EXPECT_EQ(w->GetLastResult(), 10001);
  // An answer for another window, or of another transaction, is not this list's.
  main_->Notify(main_->m_hWnd, TR_QRY_TRADE, 0, 0, "880001",
                Records<CThostFtdcTradeField>({Trade("T3", "IF2406", '0', '0', 1, 1)}));
  main_->Notify(h, TR_QRY_ORDER, 0, 0, "880001", Records<CThostFtdcTradeField>({}));
  EXPECT_EQ(w->GetRowCount(), 0);
}

TEST_F(TradeTest, LedgerChangesOfTheAccountAskAgain) {
  auto* screen = Open<CMiChegScreen>(1);
  HWND h = screen->GetInfoWnd(0)->m_hWnd;
  size_t before = main_->SentOf(TR_QRY_ORDER).size();
  main_->Notify(h, 53000, 0, TRADE_NOTICE_ORDER_ANSWER, "880001", {});
  main_->Notify(h, 53002, 0, TRADE_NOTICE_FILL, "880001", {});
  main_->Notify(h, 53002, 0, TRADE_NOTICE_FILL, "880002", {});
  main_->Notify(h, 53002, 0, 1234, "880001", {});
  EXPECT_EQ(main_->SentOf(TR_QRY_ORDER).size(), before + 2);
}

TEST_F(TradeTest, UnfilledOrdersAreTheQueueingOnes) {
  main_->answers[TR_QRY_ORDER].data = Records<CThostFtdcOrderField>(
      {Order("1", '0', 2, 2), Order("2", '1', 3, 1), Order("3", '3', 1, 0), Order("4", '5', 1, 0)});
  auto* unfilled = Open<CMiChegScreen>(1);
  CKejaInfoBaseWnd* w = unfilled->GetInfoWnd(0);
  ASSERT_EQ(w->GetRowCount(), 2);
  EXPECT_EQ(w->GetCell(0, 0), "2");
  EXPECT_EQ(w->GetCell(0, 7), "2");
  EXPECT_EQ(w->GetCell(1, 0), "3");
  EXPECT_EQ(w->GetCell(1, 8), "未成交");
  unfilled->DestroyWindow();
  Drain();
  auto* all = Open<CJumunListScreen>(2);
  EXPECT_EQ(all->GetInfoWnd(0)->GetRowCount(), 4);
  EXPECT_EQ(all->GetInfoWnd(0)->GetCell(3, 8), "已撤单");
}

// A refill (another answer of the list's query) keeps the trader's row selected, found by
// its order number wherever it now stands; a row gone leaves nothing selected.
TEST_F(TradeTest, ARefillKeepsTheSelectedOrder) {
  main_->answers[TR_QRY_ORDER].data =
      Records<CThostFtdcOrderField>({Order("1", '3', 1, 0), Order("2", '3', 1, 0), Order("3", '3', 1, 0)});
  auto* screen = Open<CJumunListScreen>(1);
  CKejaInfoBaseWnd* w = screen->GetInfoWnd(0);
  HWND h = w->m_hWnd;
  ASSERT_EQ(w->GetRowCount(), 3);
  w->GetList().SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  ASSERT_EQ(w->GetSelectedRow(), 1);
  main_->Notify(h, TR_QRY_ORDER, 0, 0, "880001",
                Records<CThostFtdcOrderField>(
                    {Order("0", '3', 1, 0), Order("1", '3', 1, 0), Order("2", '1', 1, 1), Order("3", '3', 1, 0)}));
  ASSERT_EQ(w->GetRowCount(), 4);
  ASSERT_EQ(w->GetSelectedRow(), 2);
  EXPECT_EQ(w->GetCell(2, 0), "2");
  EXPECT_EQ(w->GetCell(2, 6), "1") << "the row shows the new answer";
  main_->Notify(h, TR_QRY_ORDER, 0, 0, "880001",
                Records<CThostFtdcOrderField>({Order("0", '3', 1, 0), Order("3", '3', 1, 0)}));
  EXPECT_EQ(w->GetSelectedRow(), -1);
}

TEST_F(TradeTest, TodaysTradesAreSummedBySideAndOffset) {
  main_->answers[TR_QRY_TRADE].data = Records<CThostFtdcTradeField>(
      {Trade("1", "IF2406", '0', '0', 3500, 1), Trade("2", "IF2406", '0', '0', 3510, 3),
       Trade("3", "IF2406", '1', '3', 3520, 2), Trade("4", "rb2410", '0', '0', 3600, 5)});
  auto* screen = Open<CTodayTradeScreen>(1);
  CKejaInfoBaseWnd* w = screen->GetInfoWnd(0);
  ASSERT_EQ(w->GetRowCount(), 3);
  EXPECT_EQ(w->GetCell(0, 3), "4");
  EXPECT_EQ(w->GetCell(0, 4), "3,507.50");
  EXPECT_EQ(w->GetCell(0, 5), "2");
  EXPECT_EQ(w->GetCell(1, 2), "平今");
  EXPECT_EQ(w->GetCell(2, 0), "rb2410");
}

TEST_F(TradeTest, SettlementPiecesAreJoinedInSequence) {
  std::vector<CThostFtdcSettlementInfoField> pieces(2);
  std::memset(pieces.data(), 0, sizeof(CThostFtdcSettlementInfoField) * 2);
  pieces[0].SequenceNo = 2;
  std::strcpy(pieces[0].Content, "line two\r\nline three\n");
  pieces[1].SequenceNo = 1;
  std::strcpy(pieces[1].Content, "line one\nline ");
  main_->answers[TR_QRY_SETTLEMENT_INFO].data = Records(pieces);
  auto* screen = Open<CSettlementScreen>(1);
  CKejaInfoBaseWnd* w = screen->GetInfoWnd(0);
  ASSERT_EQ(w->GetRowCount(), 3);
  EXPECT_EQ(w->GetCell(0, 0), "line one");
  EXPECT_EQ(w->GetCell(1, 0), "line line two");
  EXPECT_EQ(w->GetCell(2, 0), "line three");
}

TEST_F(TradeTest, AnAccountLinkSwitchesEveryListAndTheScreenTellsItsAccount) {
  auto* screen = Open<CJangoScreen>(1);
  AccountRecord rec;
  std::memset(&rec, 0, sizeof rec);
  rec.cKind = '3';
  std::memcpy(rec.szUserID, "880002", 6);
  ScreenLinkNotice n{};
  n.bValid = 1;
  n.bWhat = kLinkAccount;
  n.pData = &rec;
  main_->sent.clear();
  screen->SendMessage(WM_TIV_INTERLOCKING, (WPARAM)&n, 0);
  EXPECT_EQ(screen->GetInfoWnd(0)->GetAccount(), "880002");
  EXPECT_EQ(screen->GetInfoWnd(1)->GetAccount(), "880002");
  ASSERT_EQ(main_->sent.size(), 2u);
  EXPECT_EQ(Field(main_->sent[0].head.szUserID), "880002");
  BYTE info[200] = {};
  EXPECT_EQ(screen->GetScreenLinkInfo(info, nullptr), 1);
  auto* li = reinterpret_cast<ScreenLinkInfo*>(info);
  EXPECT_EQ(li->nFlags & kLinkAccount, kLinkAccount);
  EXPECT_EQ(Field(li->szAccount), "880002");
  // A symbol link leaves the account alone.
  n.bWhat = kLinkSymbol;
  screen->SendMessage(WM_TIV_INTERLOCKING, (WPARAM)&n, 0);
  EXPECT_EQ(screen->GetInfoWnd(0)->GetAccount(), "880002");
}

TEST_F(TradeTest, TheAccountIsKeptWithTheScreensRecord) {
  auto* screen = Open<CChegScreen>(1);
  screen->SetAccount("880002");
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    screen->Serialize(ar);
  }
  file.SeekToBegin();
  auto* other = Open<CChegScreen>(2);
  EXPECT_EQ(other->GetInfoWnd(0)->GetAccount(), "880001");
  {
    CArchive ar(&file, CArchive::load);
    other->Serialize(ar);
  }
  EXPECT_EQ(other->GetInfoWnd(0)->GetAccount(), "880002");
}

TEST_F(TradeTest, EveryScreenOfTheLibraryIsMadeByItsRuntimeClass) {
  const char* names[] = {"CChegScreen",       "CMiChegScreen",    "CJangoScreen",      "CTodayTradeScreen",
                         "CJumunListScreen",  "CExecOrderScreen", "CFOTotalHogaClick", "CSettlementScreen",
                         "CChartClickOrder",  "CMultiOrderScreen", "CStopOrderScreen", "COptionSameTimeOrderScreen"};
  for (const char* n : names) {
    CRuntimeClass* rc = CRuntimeClass::FromName(n);
    ASSERT_NE(rc, nullptr) << n;
    EXPECT_TRUE(rc->IsDerivedFrom(RUNTIME_CLASS(CScreenBase))) << n;
    CScreenBase* s = station_->AddNewFloat(rc, 100, 400, 250);
    ASSERT_NE(s, nullptr) << n;
    EXPECT_GT(s->m_nScreenID, 0) << n;
    s->DestroyWindow();
  }
  EXPECT_EQ(CChegScreen().m_nScreenID, CScreenBase::GetScreenID("ID_SCREEN_KEJAINFO1"));
  EXPECT_EQ(CSettlementScreen().m_nScreenID, CScreenBase::GetScreenID("ID_SCREEN_SETTLEMENT"));
}

TEST_F(TradeTest, WithoutAccountsNothingIsAsked) {
  main_->table.nCount = 0;
  auto* screen = Open<CChegScreen>(1);
  EXPECT_TRUE(main_->sent.empty());
  EXPECT_EQ(screen->GetInfoWnd(0)->Query(), 0);
  EXPECT_EQ(screen->GetInfoWnd(0)->GetStatusText(), "当前无注册账户.");
}

// ---------------------------------------------------------------------------------------
// The transfer dialog.

class TransferTest : public TradeTest {
 protected:
  void SetUp() override {
    TradeTest::SetUp();
    std::vector<CThostFtdcContractBankField> banks(2);
    std::memset(banks.data(), 0, sizeof(CThostFtdcContractBankField) * 2);
    std::strcpy(banks[0].BankID, "1");
    std::strcpy(banks[0].BankBrchID, "0000");
    std::strcpy(banks[0].BankName, "工商银行");
    std::strcpy(banks[1].BankID, "3");
    std::strcpy(banks[1].BankName, "建设银行");
    main_->answers[TR_QRY_CONTRACT_BANK].data = Records(banks);
  }
};

TEST_F(TransferTest, TheDialogKeepsItsHolderAndListsTheBrokersBanks) {
  CTransferDlg* holder = nullptr;
  auto* dlg = new CTransferDlg(main_);
  ASSERT_TRUE(dlg->Create(&holder));
  EXPECT_EQ(holder, dlg);
  EXPECT_TRUE(dlg->IsWindowVisible());
  EXPECT_EQ(dlg->GetBankCount(), 2);
  auto* banks = static_cast<CComboBox*>(dlg->GetDlgItem(CTransferDlg::IDC_BANK));
  ASSERT_NE(banks, nullptr);
  EXPECT_EQ(banks->GetCount(), 2);
  auto q = main_->SentOf(TR_QRY_CONTRACT_BANK);
  ASSERT_EQ(q.size(), 1u);
  EXPECT_STREQ(reinterpret_cast<const char*>(q[0].body.data()), "9999");
  dlg->DestroyWindow();
  EXPECT_EQ(holder, nullptr);
}

TEST_F(TransferTest, BadAmountsAreRefusedBeforeAnythingIsSent) {
  CTransferDlg* holder = nullptr;
  auto* dlg = new CTransferDlg(main_);
  ASSERT_TRUE(dlg->Create(&holder));
  for (const char* amount : {"", "abc", "-5", "0", "12x", "1e12", "nan"}) {
    main_->sent.clear();
    dlg->SetDlgItemText(CTransferDlg::IDC_AMOUNT, amount);
    EXPECT_EQ(dlg->SendTransfer(), 0) << amount;
    EXPECT_TRUE(main_->sent.empty()) << amount;
    EXPECT_EQ(dlg->GetStatusText(), "转账金额有误.") << amount;
  }
  dlg->DestroyWindow();
}

TEST_F(TransferTest, ATransferCarriesTheFormAndForgetsThePasswords) {
  CThostFtdcRspTransferField answer;
  std::memset(&answer, 0, sizeof answer);
  answer.TradeAmount = 5000;
  main_->answers[TR_FUTURE_TO_BANK].data = Records<CThostFtdcRspTransferField>({answer});
  CTransferDlg* holder = nullptr;
  auto* dlg = new CTransferDlg(main_);
  ASSERT_TRUE(dlg->Create(&holder));
  dlg->CheckRadioButton(CTransferDlg::IDC_DIRECTION_IN, CTransferDlg::IDC_DIRECTION_OUT,
                        CTransferDlg::IDC_DIRECTION_OUT);
  static_cast<CComboBox*>(dlg->GetDlgItem(CTransferDlg::IDC_BANK))->SetCurSel(1);
  dlg->SetDlgItemText(CTransferDlg::IDC_AMOUNT, "5000.456");
  dlg->SetDlgItemText(CTransferDlg::IDC_FUTURE_PASSWORD, "fpw");
  dlg->SetDlgItemText(CTransferDlg::IDC_BANK_PASSWORD, "bpw");
  ASSERT_EQ(dlg->SendTransfer(), 1);
  auto t = main_->SentOf(TR_FUTURE_TO_BANK);
  ASSERT_EQ(t.size(), 1u);
  ASSERT_EQ(t[0].body.size(), sizeof(CThostFtdcReqTransferField));
  CThostFtdcReqTransferField body;
  std::memcpy(&body, t[0].body.data(), sizeof body);
  EXPECT_STREQ(body.TradeCode, "202002");
  EXPECT_STREQ(body.BankID, "3");
  EXPECT_STREQ(body.BrokerID, "9999");
  EXPECT_STREQ(body.AccountID, "880001");
  EXPECT_STREQ(body.Password, "fpw");
  EXPECT_STREQ(body.BankPassWord, "bpw");
  EXPECT_STREQ(body.CurrencyID, "CNY");
  EXPECT_DOUBLE_EQ(body.TradeAmount, 5000.46);
  CString pw;
  dlg->GetDlgItemText(CTransferDlg::IDC_FUTURE_PASSWORD, pw);
  EXPECT_TRUE(pw.IsEmpty());
  dlg->GetDlgItemText(CTransferDlg::IDC_BANK_PASSWORD, pw);
  EXPECT_TRUE(pw.IsEmpty());
  EXPECT_NE(dlg->GetStatusText().Find("5,000.00"), -1);
  EXPECT_NE(dlg->GetStatusText().Find("期货转银行"), -1);
  dlg->DestroyWindow();
}

TEST_F(TransferTest, ScreenshotsOfTheFundsScreenAndTheTransferDialog) {
  main_->answers[TR_QRY_INVESTOR_POSITION].data = Records<CThostFtdcInvestorPositionField>(
      {Position("IF2406", '2', 3, 1, 1500.5), Position("au2412", '3', 2, 2, -200.25)});
  CThostFtdcTradingAccountField funds;
  std::memset(&funds, 0, sizeof funds);
  funds.PreBalance = 1000000;
  funds.Balance = 1001300.25;
  funds.Available = 886000;
  funds.CurrMargin = 115300.25;
  funds.PositionProfit = 1300.25;
  std::strcpy(funds.TradingDay, "20240611");
  main_->answers[TR_QRY_TRADING_ACCOUNT].data = Records<CThostFtdcTradingAccountField>({funds});
  auto* screen = Open<CJangoScreen>(3105);
  screen->SetTitle("[3105] 资金与持仓");
  Drain();
  ::CreateDirectoryA("screenshots", nullptr);
  ::CreateDirectoryA("screenshots/framekit", nullptr);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(main_->m_hWnd, "screenshots/framekit/trade_funds_positions.png"));
  // Both lists show every cell's text whole in its column, as its alignment puts it.
  auto* balance = static_cast<CKejaInfoBaseWnd*>(screen->GetInfoWnd(0));
  auto* positions = static_cast<CKejaInfoBaseWnd*>(screen->GetInfoWnd(1));
  ASSERT_EQ(positions->GetRowCount(), 2);
  EXPECT_GE(ExpectCellsShown(balance->GetList()), 4) << "the funds list";
  EXPECT_EQ(ExpectCellsShown(positions->GetList()), 2 * 8) << "the positions list";
  CTransferDlg* holder = nullptr;
  auto* dlg = new CTransferDlg(main_);
  ASSERT_TRUE(dlg->Create(&holder));
  Drain();
  EXPECT_TRUE(platform::test::CaptureWindowToPng(dlg->m_hWnd, "screenshots/framekit/trade_transfer_dialog.png"));
  dlg->DestroyWindow();
}

}  // namespace
