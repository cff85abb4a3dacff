// The trade window: account queries, answers, ledger change notices, clicks and symbol
// changes over the standard instrument set (SHFE copper futures and options).
#include <cstring>
#include <string>
#include <vector>

#include "ThostFtdcUserApiStruct.h"
#include "codetables.h"
#include "basekit/window_messages.h"
#include "gateway/commdef.h"
#include "gateway/orderrecords.h"
#include "qvtest.h"
#include "quoteviews/quotewindow.h"
#include "quoteviews/symbollist.h"
#include "quoteviews/tradegrid.h"

namespace qvtest {
namespace {

// One captured trade request. The frame and the body are held as copies, so a test can still read
// them after the send has returned, whatever the sender then does with its buffers.
struct SentQuery {
  WPARAM kind;
  std::vector<unsigned char> frame;  // the 131 bytes
  std::string body;
};

// Stands in for the main window: records the trade requests.
class CTradeFrame : public CWnd {
 public:
  std::vector<SentQuery> sent;
  std::vector<std::string> quoteKeys;  // the exchange and code of each TR 1100 asked

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIV_SEND_ORDER) {
      const auto* req = reinterpret_cast<const REQ_TRADE*>(lParam);
      const auto* raw = reinterpret_cast<const unsigned char*>(req);
      // The body lies behind a pointer in the record, so copying the record's bytes alone would
      // not capture it. It is taken by nBodyLen because it holds embedded zeros, at which a C
      // string would end.
      sent.push_back({wParam, std::vector<unsigned char>(raw, raw + sizeof *req),
                      std::string(reinterpret_cast<const char*>(req->pBody), static_cast<size_t>(req->nBodyLen))});
      return 3;
    }
    if (message == WM_TIV_GET_FRAME_VALUE_F) return 0;
    if (message == WM_TIV_REQUEST_DATA) {
      const auto* req = reinterpret_cast<const DATA_REQRECORD*>(lParam);
      if (req->hdr.nTrCode == 1100) {
        const auto* key = static_cast<const char*>(req->pInData);
        // The first nine bytes are the blank-padded exchange and are taken by length; the code
        // after them is read up to its zero. "SHFE", five blanks and "cu2702" give "SHFE
        // cu2702".
        quoteKeys.push_back(std::string(key, 9) + std::string(key + 9));
      }
      return 1;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class CParentSink : public CWnd {
 public:
  // Grows in step with params: entry i of both belongs to the same message, until a test clears
  // one without the other.
  std::vector<std::pair<UINT, WPARAM>> got;  // message, wParam
  std::vector<LPARAM> params;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_QV_QUANTITY_CLICK || message == WM_QV_SYMBOL_CHOSEN) {
      got.push_back({message, wParam});
      params.push_back(lParam);
      return 1;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// Zero-pads the text into a field of n bytes. A text of n characters or more is cut to n and
// leaves no terminator.
void Fixed(char* field, size_t n, const char* text) {
  std::memset(field, 0, n);
  std::memcpy(field, text, std::min(n, std::strlen(text)));
}

struct Pos {
  const char* code;
  char side;
  int yd, qty;
};

// Builds the data of a 52001 answer: a four-byte count, then the records back to back. With
// claimed left at -1 the count is the true one; a value from 0 up replaces it, so a test can
// announce more records than the buffer holds.
std::vector<char> PositionAnswer(const std::vector<Pos>& rows, int claimed = -1) {
  std::vector<char> data(4 + rows.size() * sizeof(CThostFtdcInvestorPositionField), 0);
  const int count = claimed >= 0 ? claimed : static_cast<int>(rows.size());
  std::memcpy(data.data(), &count, 4);
  for (size_t i = 0; i < rows.size(); ++i) {
    CThostFtdcInvestorPositionField r{};
    Fixed(r.InstrumentID, sizeof r.InstrumentID, rows[i].code);
    r.PosiDirection = rows[i].side;
    r.YdPosition = rows[i].yd;
    r.Position = rows[i].qty;
    // The records start at byte 4, which need not suit the struct's alignment, so each one is
    // filled as a local and copied in as bytes.
    std::memcpy(data.data() + 4 + i * sizeof r, &r, sizeof r);
  }
  return data;
}

// Builds host, parent and trade window as a chain of children and makes frame2_ the application's
// main window, where the tests look for the requests. Account and symbol are left unset; most
// tests set both with ShowCallChain.
class TradeWndTest : public QuoteviewsTest {
 protected:
  void SetUp() override {
    QuoteviewsTest::SetUp();
    // The code tables must be in memory before a test looks up a symbol with Code. Load is
    // virtual, so a derived fixture can put in its own instruments at this point.
    Load();
    ASSERT_TRUE(frame2_.CreateEx(0, AfxRegisterWndClass(0), "trade frame", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    saved_ = AfxGetApp()->m_pMainWnd;
    // Swapped before the trade window exists, so that whatever it sends to the main window lands
    // in frame2_.
    AfxGetApp()->m_pMainWnd = &frame2_;
    ASSERT_TRUE(parent_.CreateEx(0, AfxRegisterWndClass(0), "parent", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 600),
                                 &Host(), 501));
    ASSERT_TRUE(wnd_.Create(nullptr, "trade", WS_CHILD | WS_VISIBLE, CRect(0, 0, 560, 560), &parent_, 502));
    wnd_.SetMessageParent(&parent_);
  }
  void TearDown() override {
    // The child goes before its parent. The handle checks matter because GoogleTest also runs
    // TearDown after a fatal failure in SetUp, when some windows may not have been created.
    if (wnd_.GetSafeHwnd()) wnd_.DestroyWindow();
    if (parent_.GetSafeHwnd()) parent_.DestroyWindow();
    // Put back before frame2_ is destroyed, so the application does not point at a dead window in
    // between.
    AfxGetApp()->m_pMainWnd = saved_;
    if (frame2_.GetSafeHwnd()) frame2_.DestroyWindow();
    QuoteviewsTest::TearDown();
  }
  virtual void Load() { LoadStandard(); }
  // Delivers a trade notice as the gateway message: header in wParam, data in lParam. SendMessage
  // returns after the window has handled it, so the local header lives long enough. The status
  // argument travels in nOrderSeqNo.
  LRESULT Notify(int tr, const char* broker, const char* user, const void* data, int length, int result = 0,
                 int status = 0) {
    TRADE_NOTIFY_HEADER head{};
    head.nNoticeKind = tr;
    head.nResult = result;
    head.nOrderSeqNo = status;
    Fixed(head.szBrokerID, sizeof head.szBrokerID, broker);
    Fixed(head.szAccountID, sizeof head.szAccountID, user);
    head.nDataLen = length;
    return wnd_.SendMessage(WM_TIV_NOTIFY_TRADE, reinterpret_cast<WPARAM>(&head), reinterpret_cast<LPARAM>(data));
  }
  // Sets the account first, which sends the two queries, then chooses a call, which builds the
  // option chain and the futures list. In the chain, columns 0 to 2 belong to the call, 3 to the
  // strike and the ones after it to the put; one strike takes two rows.
  void ShowCallChain() {
    wnd_.SetBrokerIDUserID("1001", "800001");
    wnd_.SetJongmokByParent(Code("cu2702C70000"), "", 1);
  }
  // A std::string must not be built from a null pointer, so a cell without text reads as empty.
  static std::string Str(const char* p) { return p != nullptr ? p : ""; }
  std::string Fut(int col, LONG row) { return Str(wnd_.FuturesGrid().QuickGetText(col, row)); }
  std::string Opt(int col, LONG row) { return Str(wnd_.OptionGrid().QuickGetText(col, row)); }
  // Looks the row up instead of assuming an order. The result stays -1 unless FindSymbolCell sets
  // it, so tests check it before reading cells.
  LONG FutRow(const char* code) {
    int row = -1, col = -1;
    wnd_.FuturesGrid().FindSymbolCell(Code(code), row, col);
    return row;
  }

  CTradeFrame frame2_;
  CWnd* saved_ = nullptr;
  CParentSink parent_;
  CFuoptTradeWnd wnd_;
};

TEST_F(TradeWndTest, QueriesCarryTheAccountInTheirFrames) {
  // A broker without a user is not yet an account, so no query may go out.
  wnd_.SetBrokerIDUserID("1001", "");
  EXPECT_TRUE(frame2_.sent.empty());
  EXPECT_EQ(wnd_.SetBrokerIDUserID("1001", "800001"), 1);
  ASSERT_EQ(frame2_.sent.size(), 2u);
  // Setting the same account again reports 0, meaning no change.
  EXPECT_EQ(wnd_.SetBrokerIDUserID("1001", "800001"), 0);
  // The two queries in the order they are sent: 52001 for positions and 52002 for orders, with the
  // body length of each below.
  const int trs[2] = {52001, 52002};
  const int lengths[2] = {55, 103};
  for (int i = 0; i < 2; ++i) {
    const SentQuery& q = frame2_.sent[static_cast<size_t>(i)];
    EXPECT_EQ(q.kind, 2000u);
    const auto* req = reinterpret_cast<const REQ_TRADE*>(q.frame.data());
    int head[2];
    std::memcpy(head, q.frame.data(), sizeof head);
    EXPECT_EQ(head[0], 2);
    EXPECT_EQ(head[1], 1);
    // Raw offsets are used here on purpose. A shift in the record's layout would go unnoticed
    // through member names, since both sides would move together. The blanks and zeros next to
    // each other show which bytes are filler and which end a text.
    EXPECT_EQ(q.frame[8], 'N');
    EXPECT_EQ(q.frame[9], ' ');
    EXPECT_EQ(q.frame[48], 0);
    EXPECT_EQ(q.frame[49], ' ');
    EXPECT_EQ(q.frame[70], ' ');
    EXPECT_EQ(q.frame[71], 0);
    EXPECT_EQ(req->nReqWnd, gateway::HandleToInt(wnd_.GetSafeHwnd()));
    EXPECT_EQ(req->nTrCode, trs[i]);
    EXPECT_EQ(std::string(req->szBrokerID), "1001");
    EXPECT_EQ(std::string(req->szUserID), "800001");
    EXPECT_EQ(req->nBodyLen, lengths[i]);
    ASSERT_EQ(q.body.size(), static_cast<size_t>(lengths[i]));
    // The explicit length makes the terminating zero part of the comparison. The user starts at
    // byte 11, so the broker has eleven bytes although "1001" needs five.
    EXPECT_EQ(q.body.substr(0, 5), std::string("1001\0", 5));
    EXPECT_EQ(q.body.substr(11, 7), std::string("800001\0", 7));
  }
}

TEST_F(TradeWndTest, PositionAnswerTalliesAndIgnoresOtherAccounts) {
  ShowCallChain();
  ASSERT_EQ(wnd_.OptionGrid().GetNumberRows(), 2);
  const LONG cu2702 = FutRow("cu2702");
  ASSERT_GE(cu2702, 0);
  // Expected result: the two long rows of cu2702 add up to 2 + 3 = 5, its short row is left out,
  // the call shows a short 1, the put a long 4, and IF2701 touches neither grid.
  auto data = PositionAnswer({{"cu2702", '2', 0, 2},
                              {"cu2702", '2', 0, 3},
                              {"cu2702", '3', 4, 9},  // yesterday's, on a Shanghai-type exchange
                              {"cu2702C70000", '3', 0, 1},
                              {"cu2702P70000", '2', 0, 4},
                              {"IF2701", '2', 0, 6}},
                             1000);  // a count beyond the data
  // The true size of six records goes along with the count of 1000, so the window has to stop at
  // the length and not at the count.
  const int length = static_cast<int>(data.size());
  // Ids that only begin with the window's, and a notice before an account is set.
  EXPECT_EQ(Notify(52001, "1001", "8000012", data.data(), length), 0);
  EXPECT_EQ(Notify(52001, "10012", "800001", data.data(), length), 0);
  EXPECT_EQ(Fut(4, cu2702), "");
  EXPECT_EQ(Notify(52001, "1001", "800001", data.data(), length), 1);
  EXPECT_EQ(Fut(4, cu2702), "5");
  // Column 1 is the short side. It stays empty because the row of 9 with 4 from yesterday is not
  // taken over.
  EXPECT_EQ(Fut(1, cu2702), "");
  // The class total is 5 and not 11: the 6 of IF2701, which has no row here, does not count.
  EXPECT_EQ(wnd_.FuturesGrid().GetTotal(TRADE_CLASS_FUTURES, TALLY_LONG), 5);
  EXPECT_EQ(Str(wnd_.FuturesGrid().GetTail()->QuickGetText(4, 0)), "5");
  // Short quantities are shown with a minus sign, in the lower of the strike's two rows.
  EXPECT_EQ(Opt(0, 1), "-1");
  EXPECT_EQ(Opt(4, 0), "4");
  EXPECT_EQ(wnd_.OptionGrid().GetTotal(TRADE_CLASS_PUTS, TALLY_LONG), 4);

  // An error answer with status 1 zeroes the position totals and changes no row.
  EXPECT_EQ(Notify(52001, "1001", "800001", nullptr, 0, 5, 1), 1);
  // Result 5 counts with status 1 but is refused with status 0, while result 2001 counts even with
  // status 0.
  EXPECT_EQ(Notify(52001, "1001", "800001", nullptr, 0, 5, 0), 0);
  EXPECT_EQ(Notify(52001, "1001", "800001", nullptr, 0, 2001, 0), 1);
  EXPECT_EQ(wnd_.FuturesGrid().GetTotal(TRADE_CLASS_FUTURES, TALLY_LONG), 0);
  EXPECT_EQ(Str(wnd_.FuturesGrid().GetTail()->QuickGetText(4, 0)), "0");
  // The tail already shows 0 while the row keeps its 5: an error resets the sums alone.
  EXPECT_EQ(Fut(4, cu2702), "5");

  CThostFtdcOrderField orders[2]{};
  Fixed(orders[0].InstrumentID, sizeof orders[0].InstrumentID, "cu2702");
  Fixed(orders[0].ExchangeID, sizeof orders[0].ExchangeID, "SHFE");
  // A sell order that opens a position and is still queued, with 2 lots left. These are the codes
  // of the CTP interface.
  orders[0].Direction = '1';
  orders[0].CombOffsetFlag[0] = '0';
  orders[0].OrderStatus = '3';
  orders[0].VolumeTotal = 2;
  // The copy keeps the 2 remaining lots and differs in status alone. If finished orders were
  // counted, the cell would show -4.
  orders[1] = orders[0];
  orders[1].OrderStatus = '0';  // all traded
  std::vector<char> od(4 + sizeof orders);
  const int two = 2;
  std::memcpy(od.data(), &two, 4);
  std::memcpy(od.data() + 4, orders, sizeof orders);
  EXPECT_EQ(Notify(52002, "1001", "800001", od.data(), static_cast<int>(od.size())), 1);
  // The cell carries the minus sign of a sell, while the tally behind it is kept as a positive 2.
  EXPECT_EQ(Fut(2, cu2702), "-2");
  EXPECT_EQ(wnd_.FuturesGrid().GetTotal(TRADE_CLASS_FUTURES, TALLY_OPEN_SELL), 2);
}

TEST_F(TradeWndTest, ChangeNoticeAppliesTheItemsOfShownSymbols) {
  ShowCallChain();
  const LONG cu2703 = FutRow("cu2703"), cu2702 = FutRow("cu2702");
  ASSERT_GE(cu2703, 0);
  // IF2701 is not among the shown symbols, so its 8 must appear in neither a row nor a total; the
  // total below is 7, not 15.
  GWJANGO_UPDATE foreign{}, mine{};
  foreign.nChangeKind = 0;
  foreign.pCodeTable = Code("IF2701");
  foreign.cSide = '2';
  foreign.nPosition = 8;
  mine = foreign;
  mine.pCodeTable = Code("cu2703");
  mine.nPosition = 7;
  GWMICHE_UPDATE added{}, filled{};
  added.nChangeKind = 0;
  added.pCodeTable = Code("cu2702");
  added.cDirection = '0';
  added.cOffsetFlag = '0';
  added.nRemain = 3;
  filled = added;
  filled.nChangeKind = 1;
  // The order comes in with 3 remaining and then 1 is filled, so 2 are left. The items therefore
  // have to be applied in the order of the array.
  filled.nLastChange = 1;
  GW_UPDATEDATA notice;
  Fixed(notice.szBrokerID, sizeof notice.szBrokerID, "1001");
  Fixed(notice.szAccount, sizeof notice.szAccount, "800001");
  // The arrays take the addresses of these locals. Later edits of mine reach the window through
  // the same notice without adding it again.
  notice.arrJango.Add(&foreign);
  notice.arrJango.Add(&mine);
  notice.arrMiche.Add(&added);
  notice.arrMiche.Add(&filled);
  EXPECT_EQ(Notify(3000, "1001", "800001", &notice, 0), 1);
  EXPECT_EQ(Fut(4, cu2703), "7");
  EXPECT_EQ(Fut(5, cu2702), "2");
  EXPECT_EQ(wnd_.FuturesGrid().GetTotal(TRADE_CLASS_FUTURES, TALLY_LONG), 7);
  EXPECT_EQ(wnd_.FuturesGrid().GetTotal(TRADE_CLASS_FUTURES, TALLY_OPEN_BUY), 2);

  // A change to 0 empties the cell; another account's notice is ignored.
  mine.nChangeKind = 1;
  mine.nPosition = 0;
  // Drops the foreign item and leaves mine. The order items go too, or they would be applied a
  // second time.
  notice.arrJango.RemoveAt(0);
  notice.arrMiche.RemoveAll();
  Fixed(notice.szAccount, sizeof notice.szAccount, "8000011");
  // Called directly, without a message header, so this tests the account inside the notice itself.
  // "8000011" begins with the window's account and must still be refused.
  EXPECT_EQ(wnd_.RcvUpdateData(&notice), 0);
  EXPECT_EQ(Fut(4, cu2703), "7");
  Fixed(notice.szAccount, sizeof notice.szAccount, "800001");
  EXPECT_EQ(wnd_.RcvUpdateData(&notice), 1);
  EXPECT_EQ(Fut(4, cu2703), "");
  EXPECT_EQ(wnd_.FuturesGrid().GetTotal(TRADE_CLASS_FUTURES, TALLY_LONG), 0);
}

TEST_F(TradeWndTest, ClicksReportQuantitiesAndSymbols) {
  ShowCallChain();
  // wParam names the grid; lParam holds the column in its low word and the row in its high word.
  // The call has no quantity yet, so the click reports the symbol alone.
  wnd_.SendMessage(WM_QV_GRID_CLICK, TRADE_KIND_OPTIONS, MAKELPARAM(0, 0));
  ASSERT_EQ(parent_.got.size(), 1u);
  EXPECT_EQ(parent_.got[0].first, static_cast<UINT>(WM_QV_SYMBOL_CHOSEN));
  EXPECT_EQ(parent_.got[0].second, reinterpret_cast<WPARAM>(Code("cu2702C70000")));
  parent_.got.clear();
  parent_.params.clear();

  wnd_.OptionGrid().Record(0, 0)->nTally[TALLY_LONG] = 3;
  wnd_.SendMessage(WM_QV_GRID_CLICK, TRADE_KIND_OPTIONS, MAKELPARAM(0, 0));
  // With a quantity in the cell two messages arrive, and the quantity comes before the symbol.
  ASSERT_EQ(parent_.got.size(), 2u);
  EXPECT_EQ(parent_.got[0].first, static_cast<UINT>(WM_QV_QUANTITY_CLICK));
  EXPECT_EQ(parent_.got[0].second, 3u);
  // The second parameter tells the side: 1 for this long quantity, 2 for the put's open sell
  // further down.
  EXPECT_EQ(parent_.params[0], 1);
  EXPECT_EQ(parent_.got[1].first, static_cast<UINT>(WM_QV_SYMBOL_CHOSEN));
  // params is not cleared here and keeps its two entries. After the next pair it has four, which
  // is why the quantity's entry is then read at size - 2.
  parent_.got.clear();

  wnd_.SendMessage(WM_QV_GRID_CLICK, TRADE_KIND_OPTIONS, MAKELPARAM(3, 0));  // strike
  EXPECT_TRUE(parent_.got.empty());
  // The put side of the pair, by double click.
  wnd_.OptionGrid().Record(4, 0)->nTally[TALLY_OPEN_SELL] = 6;
  // The 6 was stored through cell (4, 0) and is found through (5, 1): the put's cells in both rows
  // share one record.
  wnd_.SendMessage(WM_QV_GRID_DBLCLICK, TRADE_KIND_OPTIONS, MAKELPARAM(5, 1));
  ASSERT_EQ(parent_.got.size(), 2u);
  EXPECT_EQ(parent_.got[0].second, 6u);
  EXPECT_EQ(parent_.params[parent_.params.size() - 2], 2);
  EXPECT_EQ(parent_.got[1].second, reinterpret_cast<WPARAM>(Code("cu2702P70000")));
  EXPECT_EQ(wnd_.OptionGrid().GetCurrentCol(), 0);  // the click code is still the call
}

TEST_F(TradeWndTest, SymbolChangesRebuildOnlyForANewKey) {
  ShowCallChain();
  EXPECT_EQ(wnd_.RebuildCount(), 1);
  EXPECT_EQ(Opt(3, 0), "70000");
  wnd_.SetJongmokByParent(Code("cu2702C70000"), "", 1);
  EXPECT_EQ(wnd_.RebuildCount(), 1);
  // The put of the same month and strike is already in the chain, so the selection moves to the
  // right-hand cells and nothing is rebuilt.
  wnd_.SetJongmokByParent(Code("cu2702P70000"), "", 1);
  EXPECT_EQ(wnd_.RebuildCount(), 1);
  EXPECT_EQ(wnd_.OptionGrid().GetCurrentCol(), 3);
  EXPECT_TRUE(wnd_.OptionGrid().IsSelected(5, 1));
  EXPECT_FALSE(wnd_.OptionGrid().IsSelected(1, 1));
  // Another month is a new key, which counts as the second build and brings the strike of that
  // chain.
  wnd_.SetJongmokByParent(Code("cu2703C71000"), "", 1);
  EXPECT_EQ(wnd_.RebuildCount(), 2);
  EXPECT_EQ(Opt(3, 0), "71000");
  // A future: the exchange's futures of the product, no chain.
  wnd_.SetJongmokByParent(Code("cu2702"), "", 1);
  EXPECT_EQ(wnd_.RebuildCount(), 3);
  EXPECT_EQ(wnd_.OptionGrid().GetNumberRows(), 0);
  EXPECT_EQ(wnd_.FuturesGrid().GetNumberRows(), 2);
  EXPECT_EQ(wnd_.FuturesGrid().GetCurrentRow(), FutRow("cu2702"));
}

TEST_F(TradeWndTest, UnderlyingPriceMarksTheNearestStrike) {
  ShowCallChain();
  EXPECT_EQ(wnd_.GetAtmRow(), -1);
  // Blanks stand for empty text fields in the reply. The header is zeroed separately, which gives
  // it a result of 0.
  std::vector<char> bytes(sizeof(DATA_RCVHEADER) + sizeof(TR1100_REPLY), ' ');
  auto* head = reinterpret_cast<DATA_RCVHEADER*>(bytes.data());
  std::memset(head, 0, sizeof *head);
  head->nTrCode = 1100;
  auto* reply = reinterpret_cast<TR1100_REPLY*>(bytes.data() + sizeof(DATA_RCVHEADER));
  std::memcpy(reply->szExchange, "SHFE", 4);
  std::memcpy(reply->szPrice, "70400", 5);
  // wParam is the length of the body without the header in front of it.
  wnd_.SendMessage(WM_TIV_RCV_DATA, sizeof(TR1100_REPLY), reinterpret_cast<LPARAM>(bytes.data()));
  EXPECT_EQ(wnd_.GetUnderlyingPrice(), 70400.0);
  // The chain holds one strike, 70000, so it is the nearest for a price of 70400.
  EXPECT_EQ(wnd_.GetAtmRow(), 0);
  EXPECT_EQ(wnd_.OptionGrid().QuickGetTextColor(3, 0), RGB(223, 2, 2));
  // A reply whose body begins with four zero bytes is not a price.
  std::memset(reply, 0, 4);
  // A price unlike the first, so that a wrongly accepted reply would show in the check below.
  std::memcpy(reply->szPrice, "90000", 5);
  wnd_.SendMessage(WM_TIV_RCV_DATA, sizeof(TR1100_REPLY), reinterpret_cast<LPARAM>(bytes.data()));
  EXPECT_EQ(wnd_.GetUnderlyingPrice(), 70400.0);

  // The data server's new log-in: the underlying's price is asked again and moves the mark.
  ASSERT_EQ(frame2_.quoteKeys.size(), 1u);
  EXPECT_EQ(wnd_.SendMessage(::RegisterWindowMessage(TIV_MSGNAME_DATA_LINK_RESTORED), 0, 0), 1);
  ASSERT_EQ(frame2_.quoteKeys.size(), 2u);
  EXPECT_EQ(frame2_.quoteKeys[1], "SHFE     cu2702");
  // Restores the bytes zeroed above; otherwise this reply would be dropped as well.
  std::memcpy(reply->szExchange, "SHFE", 4);
  std::memcpy(reply->szPrice, "71100", 5);
  wnd_.SendMessage(WM_TIV_RCV_DATA, sizeof(TR1100_REPLY), reinterpret_cast<LPARAM>(bytes.data()));
  EXPECT_EQ(wnd_.GetUnderlyingPrice(), 71100.0);
  EXPECT_EQ(wnd_.GetAtmRow(), 0);
}

// Makes an instrument that differs from its siblings in code, product and kind alone; month and
// dates are the same for each. The product is the text before the first digit, so "al2702" gives
// "al".
instruments::Instrument FutureOf(const std::string& code, instruments::Kind kind = instruments::Kind::Future) {
  instruments::Instrument in;
  in.exchange = "SHFE";
  in.code = code;
  in.name = code;
  in.kind = kind;
  in.product = code.substr(0, code.find_first_of("0123456789"));
  in.productName = in.product;
  in.month = 2702;
  in.multiplier = 5;
  in.tick = 10;
  in.openDate = 20260101;
  in.expireDate = in.startDelivDate = in.endDelivDate = 20270215;
  in.file = "SHFE.csv";
  return in;
}

// Two products of one exchange and a continuous link of copper.
class TradeWndFuturesTest : public TradeWndTest {
 protected:
  void Load() override {
    instruments::InstrumentSet set;
    set.exchanges = {{"SHFE", "SHFE"}};
    set.instruments = {FutureOf("cu2702"), FutureOf("cu2703"), FutureOf("al2702"),
                       FutureOf("cu00", instruments::Kind::Link)};
    // back() is the link, so it has to stay last in the list above. It stands for cu2702.
    set.instruments.back().underlying = "cu2702";
    // The tables are written to the temporary directory first, then loaded into memory from there.
    instruments::WriteCodeTables(set, temp_);
    ASSERT_EQ(CCodeTableMan::SetCodeTableOnMemory(), 1) << CCodeTableMan::GetLoadProblems().GetString();
  }
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    for (LONG r = 0; r < wnd_.FuturesGrid().GetNumberRows(); ++r) rows.push_back(Fut(0, r));
    return rows;
  }
};

TEST_F(TradeWndFuturesTest, LinksShowTheirContractAndFiltersChooseProducts) {
  ASSERT_NE(Code("cu00"), nullptr);
  wnd_.SetJongmokByParent(Code("cu00"), "", 1);
  // The link is replaced by its contract: clicks use cu2702, and cu00 gets no row of its own
  // below.
  EXPECT_EQ(wnd_.GetClickCode(), Code("cu2702"));
  using Rows_ = std::vector<std::string>;
  EXPECT_EQ(Rows(), (Rows_{"al2702", "cu2702", "cu2703"}));
  EXPECT_EQ(wnd_.FuturesGrid().GetCurrentRow(), 1);
  const struct {
    const char* filter;
    Rows_ rows;
  } cases[] = {{"al", {"al2702"}}, {"A", {"al2702", "cu2702", "cu2703"}}, {"cu", {"cu2702", "cu2703"}}};
  for (const auto& c : cases) {
    // The symbol is the same in each case, so the filter alone decides the rows. "al" even hides
    // the chosen copper contract, and "A" gives both products.
    wnd_.SetJongmokByParent(Code("cu2703"), c.filter, 1);
    EXPECT_EQ(Rows(), c.rows) << c.filter;
  }
  // Taken after the loop, whose last case was "cu". Another contract under the same filter must
  // not rebuild.
  const int rebuilds = wnd_.RebuildCount();
  wnd_.SetJongmokByParent(Code("cu2702"), "cu", 1);
  EXPECT_EQ(wnd_.RebuildCount(), rebuilds);
}

}  // namespace
}  // namespace qvtest

namespace qvtest {
namespace {

class TradeWndThreadTest : public TradeWndTest {};

// The underlying's quotes pushed from another thread while the window moves its
// at-the-money mark and the caller reads it: the last price stands at the end.
TEST_F(TradeWndThreadTest, UnderlyingQuotesFromAnotherThreadEndWithTheLastPrice) {
  ShowCallChain();
  // The ticks are handed to this thread and not to the window, so the test cannot go on without
  // it.
  ASSERT_NE(wnd_.GetPriceThread(), nullptr);
  // The underlying's snapshot registers it for quotes.
  std::vector<char> bytes(sizeof(DATA_RCVHEADER) + sizeof(TR1100_REPLY), ' ');
  auto* head = reinterpret_cast<DATA_RCVHEADER*>(bytes.data());
  std::memset(head, 0, sizeof *head);
  head->nTrCode = 1100;
  auto* reply = reinterpret_cast<TR1100_REPLY*>(bytes.data() + sizeof(DATA_RCVHEADER));
  std::memcpy(reply->szExchange, "SHFE", 4);
  std::memcpy(reply->szPrice, "68000", 5);
  wnd_.SendMessage(WM_TIV_RCV_DATA, sizeof(TR1100_REPLY), reinterpret_cast<LPARAM>(bytes.data()));
  ASSERT_EQ(wnd_.GetUnderlyingPrice(), 68000.0);
  constexpr int kCount = 200;
  std::vector<RT_TICK> ticks;
  // The prices rise by 10 from 69010 to 71000. The start of 68000 is not among them, so it cannot
  // be mistaken for a pushed price.
  for (int i = 1; i <= kCount; ++i) {
    RT_TICK t = Tick("cu2702", 20261216, 1000000000u + unsigned(i));
    const std::string price = std::to_string(69000 + 10 * i);
    // The field is blank-padded without a terminator, so the old content has to be overwritten
    // over its whole width first.
    std::memset(t.szPrice, ' ', 16);
    std::memcpy(t.szPrice, price.data(), price.size());
    ticks.push_back(t);
  }
  int marks = 0;
  {
    Pusher pusher(wnd_.GetPriceThread(), ticks);
    // Reads the mark while ticks come in and ends once the last price, 69000 + 10 * 200 = 71000,
    // has arrived.
    EXPECT_TRUE(ReadWhilePushing(
        pusher, [&] { marks += wnd_.GetAtmRow() >= 0; },
        [&] { return wnd_.GetUnderlyingPrice() == 69000.0 + 10 * kCount; }))
        << wnd_.GetUnderlyingPrice();
    EXPECT_EQ(pusher.Refused(), 0);
  }
  // At least one read must have seen a mark; otherwise the window was not read in a meaningful
  // state.
  EXPECT_GT(marks, 0);
  EXPECT_EQ(wnd_.GetAtmRow(), 0) << "the chain's only strike";
}

}  // namespace
}  // namespace qvtest
