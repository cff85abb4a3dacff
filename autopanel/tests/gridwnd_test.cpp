// The position book's grid window on basekit's stand-in main frame (2033 and 2032 answered
// and recorded) with the real grids: the request bodies, which positions belong to the book,
// the ledger's changes, the historical volatility and its retries, the snapshots, the batch
// close, the settings section and the saved state.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "ThostFtdcUserApiStruct.h"
#include "basekit/profile.h"
#include "basekit/window_messages.h"
#include "bookfixture.h"
#include "gateway/commdef.h"
#include "gateway/orderrecords.h"
#include "gateway/packetconv.h"
#include "gateway/quoterecords.h"
#include "codetables.h"
#include "instruments.h"
#include "positionbook/gridwnd.h"
#include "positionbook/positiongrid.h"
#include "symboltable/symboltable.h"
#include "testinstruments.h"

namespace gridwndtest {

using autopanel::COPBGridWnd;
using autopanel::COPBMainWnd;
using autopanel::COptPosBook;
using autopanel::OPB_ITEM;

// One data request as the frame saw it. The body is filled for TR 1140 and TR 1110 alone; another
// code is recorded with an empty one.
struct Sent {
  int tr = 0;
  std::string body;
};

// What the batch close handed over. Frames are kept by value, so the checks do not depend on how
// long the window keeps its own.
struct Basket {
  std::vector<ORDER_COMMONFRAME> frames;
  int shown = 0;
};
// The grid window is made from its runtime class, which takes no arguments, so the running test's
// basket has to be reached through a global. Null outside SetUp and TearDown.
Basket* g_basket = nullptr;

// The window under test with its account lookups answered from public fields, which a test may
// change between two messages, and the basket dialog replaced by a recording. All else is the real
// COPBGridWnd.
class CAccountGridWnd : public COPBGridWnd {
  DECLARE_DYNCREATE(CAccountGridWnd)
 public:
  CString broker = "9999", user = "8001", password = "pw";
  int confirmed = 1;

 protected:
  void GetAccountIds(CString& b, CString& u) override {
    b = broker;
    u = user;
  }
  // The first string receives the user, not the broker.
  void GetAccountPassword(CString& a, CString& p) override {
    a = user;
    p = password;
  }
  int IsPasswordConfirmed() override { return confirmed; }
  // Adds to the basket on each call, so frames of several baskets would pile up; shown tells how
  // many calls there were.
  void ShowBasketDialog(CPtrArray& frames, const CString&, const CString&) override {
    if (g_basket == nullptr) return;
    ++g_basket->shown;
    for (INT_PTR i = 0; i < frames.GetSize(); ++i)
      g_basket->frames.push_back(*static_cast<ORDER_COMMONFRAME*>(frames[i]));
  }
};
IMPLEMENT_DYNCREATE(CAccountGridWnd, COPBGridWnd)

class CAccountMainWnd : public COPBMainWnd {
 public:
  // Set in the constructor so that the class is in place before the main window creates its grid.
  CAccountMainWnd() { m_pGridClass = RUNTIME_CLASS(CAccountGridWnd); }
};

// First link of the chain that brings the test window in: Open gets this class, NewMainWnd gives
// CAccountMainWnd, and that names CAccountGridWnd as the grid class. SetUp's static_cast to
// CAccountGridWnd relies on the whole chain.
class CAccountBook : public COptPosBook {
  DECLARE_DYNCREATE(CAccountBook)
 protected:
  COPBMainWnd* NewMainWnd() override { return new CAccountMainWnd; }
};
IMPLEMENT_DYNCREATE(CAccountBook, COptPosBook)

using testinstruments::Future;
using testinstruments::Option;

// A position record as CTP delivers it: direction '2' is long, '3' short. Both costs are totals
// over the lots and the contract multiplier, so a call with 2 lots and an open cost of 20000
// averages 20000 / (2 * 5) = 2000.
CThostFtdcInvestorPositionField Position(const char* code, char direction, int yesterday, int qty, double positionCost,
                                         double openCost) {
  CThostFtdcInvestorPositionField p{};
  // The record is zeroed first and one byte is held back, so the code stays terminated even when
  // it is cut.
  std::strncpy(p.InstrumentID, code, sizeof p.InstrumentID - 1);
  p.PosiDirection = direction;
  p.HedgeFlag = '1';
  p.YdPosition = yesterday;
  p.Position = qty;
  p.PositionCost = positionCost;
  p.OpenCost = openCost;
  return p;
}

class GridWndTest : public bookfixture::BookTest {
 protected:
  void SetUp() override {
    BookTest::SetUp();
    instruments::InstrumentSet set;
    set.exchanges = {{"SHFE", "SHFE"}, {"CZCE", "CZCE"}};
    const instruments::Instrument cu2702 = Future("SHFE", "cu2702", 2702);
    const instruments::Instrument cu2703 = Future("SHFE", "cu2703", 2703);
    // Two copper months with options on both, and sugar, so a test can tell apart the same
    // underlying, another month of the product, an option on that other month and another product.
    set.instruments = {cu2702, cu2703, Future("CZCE", "SR703", 2703), Option(cu2702, "cu2702C70000", true),
                       Option(cu2702, "cu2702P70000", false), Option(cu2703, "cu2703C70000", true)};
    // The tables must be on disk before SetCodeTableOnMemory reads them; the reset comes between
    // so that nothing loaded earlier is kept.
    instruments::WriteCodeTables(set, folder_.string());
    CCodeTableMan::ResetCodeTableOnMemory();
    ASSERT_EQ(CCodeTableMan::SetCodeTableOnMemory(), 1) << CCodeTableMan::GetLoadProblems().GetString();
    CCodeTableMan::SetMainFrameWnd(frame_);
    // Runs inside the window's SendMessage. The input is copied here, so later checks do not
    // depend on the sender's buffer.
    frame_->Answer(WM_TIV_REQUEST_DATA, [this](WPARAM, LPARAM l) -> LRESULT {
      const auto* request = reinterpret_cast<const DATA_REQRECORD*>(l);
      Sent sent;
      sent.tr = request->hdr.nTrCode;
      if (sent.tr == 1140) {
        sent.body.assign(static_cast<const char*>(request->pInData), sizeof(TR1140_INPUT));
      } else if (sent.tr == 1110) {
        const auto* input = static_cast<const TR1110_INPUT*>(request->pInData);
        // The count is four digits and a zero byte, and all five are kept. "0001" gives one
        // 40-byte entry, 45 bytes in all.
        sent.body.assign(input->szCount, 5);
        sent.body.append(input->pRows, static_cast<size_t>(std::atoi(input->szCount)) * 40);
      }
      requests_.push_back(sent);
      return dataAnswer_;
    });
    // kinds_, trades_ and tradeBodies_ grow together, so one index names one request. The copied
    // REQ_TRADE still holds the sender's pBody pointer; read the body from tradeBodies_. It is
    // copied by length because it contains zero bytes.
    frame_->Answer(WM_TIV_SEND_ORDER, [this](WPARAM w, LPARAM l) -> LRESULT {
      const auto* req = reinterpret_cast<const REQ_TRADE*>(l);
      kinds_.push_back(static_cast<int>(w));
      trades_.push_back(*req);
      tradeBodies_.emplace_back(reinterpret_cast<const char*>(req->pBody), static_cast<size_t>(req->nBodyLen));
      return 3;
    });
    // Set before the window exists, so no basket call can come too early to be recorded.
    g_basket = &basket_;
    book_ = Open(1000, 640, RUNTIME_CLASS(CAccountBook));
    main_ = book_->GetMainWnd();
    wnd_ = static_cast<CAccountGridWnd*>(main_->GetGridWnd());
    ASSERT_NE(wnd_, nullptr);
    ASSERT_NE(wnd_->GetPositionGrid(), nullptr);
    // Messages posted while the book opened are handled here and not in the middle of a test.
    bookfixture::Pump();
  }
  void TearDown() override {
    // basket_ ends with the fixture, so the global must not go on pointing to it.
    g_basket = nullptr;
    BookTest::TearDown();
  }
  // Clears the requests first: the selection itself sends a TR 1140, and counts after Select are
  // meant to include that one and nothing older.
  void Select(const char* code) {
    requests_.clear();
    wnd_->SelChangeMonthCombo("SHFE", code, code, "");
  }
  // Sends the notice synchronously and returns the window's verdict: in these tests 1 when it was
  // taken, 0 when it was left alone.
  LRESULT Notify(int kind, const void* data, int length, const char* broker = "9999", const char* user = "8001",
                 int result = 0) {
    TRADE_NOTIFY_HEADER head{};
    std::strncpy(head.szBrokerID, broker, sizeof head.szBrokerID);
    std::strncpy(head.szAccountID, user, sizeof head.szAccountID);
    head.nNoticeKind = kind;
    head.nTrCode = kind;
    head.nResult = result;
    head.nDataLen = length;
    return wnd_->SendMessage(WM_TIV_NOTIFY_TRADE, reinterpret_cast<WPARAM>(&head), reinterpret_cast<LPARAM>(data));
  }
  // Builds a position answer: a 4-byte count, then the records without gaps. A count of 0 or more
  // replaces the true number, so an answer can claim more records than it carries.
  LRESULT Answer(const std::vector<CThostFtdcInvestorPositionField>& records, const char* user = "8001",
                 int count = -1) {
    std::string data(4, '\0');
    const int n = count >= 0 ? count : static_cast<int>(records.size());
    std::memcpy(data.data(), &n, 4);
    for (const auto& r : records) data.append(reinterpret_cast<const char*>(&r), sizeof r);
    return Notify(52001, data.data(), static_cast<int>(data.size()), "9999", user);
  }
  // A data reply: the head, then the body.
  LRESULT Reply(int tr, const std::string& body, int result = 0) {
    // The string holds head and body in one block. The length sent in wParam is the body's alone.
    std::string reply(sizeof(DATA_RCVHEADER), '\0');
    auto* head = reinterpret_cast<DATA_RCVHEADER*>(reply.data());
    head->nTrCode = tr;
    head->nResult = result;
    std::strcpy(head->szMessage, "no data");
    reply += body;
    return wnd_->SendMessage(WM_TIV_RCV_DATA, static_cast<WPARAM>(body.size()), reinterpret_cast<LPARAM>(reply.data()));
  }
  // Pads with blanks to a fixed width with no terminator; a longer text is cut.
  static std::string Field(const std::string& text, size_t width) {
    std::string out = text;
    out.resize(width, ' ');
    return out;
  }
  // A TR 1140 reply of the code with its daily closes, newest first (previous close = next).
  static std::string History(const char* code, const std::vector<double>& closes) {
    // Each record pairs a close with the one before it, so n closes make n - 1 records: {1, 2, 3}
    // gives the count "00002". At least one close is needed.
    std::string body = Field("SHFE", 9) + Field(code, 31);
    char count[8];
    std::snprintf(count, sizeof count, "%05d", static_cast<int>(closes.size()) - 1);
    body += std::string(count, 5);
    for (size_t i = 0; i + 1 < closes.size(); ++i) {
      char close[20], prev[20];
      std::snprintf(close, sizeof close, "%17.2f", closes[i]);
      std::snprintf(prev, sizeof prev, "%17.2f", closes[i + 1]);
      // One record is 9 + 17 + 17 + 40 = 83 bytes. The date is the same in all of them; the order
      // alone says which is newest.
      body += Field("20261215", 9) + std::string(close, 17) + std::string(prev, 17) + std::string(40, ' ');
    }
    return body;
  }
  // One line per item, in the book's order: code, direction (0 long, 1 short), yesterday's
  // quantity, quantity, average price. Whole lists can then be compared at once.
  std::vector<std::string> Items() {
    std::vector<std::string> out;
    CPtrArray& items = main_->GetOPBItemArray();
    for (INT_PTR i = 0; i < items.GetSize(); ++i) {
      const auto* item = static_cast<const OPB_ITEM*>(items[i]);
      char line[96];
      std::snprintf(line, sizeof line, "%s:%d:%d:%d:%g", item->pCode->szCode, item->bDirection, item->nYesterdayQty,
                    item->nQty, item->dAvgPrice);
      out.push_back(line);
    }
    return out;
  }
  int Count(int tr) const {
    int n = 0;
    for (const Sent& s : requests_) n += s.tr == tr;
    return n;
  }

  std::vector<Sent> requests_;
  std::vector<int> kinds_;
  std::vector<REQ_TRADE> trades_;
  std::vector<std::string> tradeBodies_;
  LRESULT dataAnswer_ = 1;
  Basket basket_;
  COptPosBook* book_ = nullptr;
  COPBMainWnd* main_ = nullptr;
  CAccountGridWnd* wnd_ = nullptr;
};

TEST_F(GridWndTest, TheRequestBodiesByteForByte) {
  // TR 1140: exchange, code, the period's days as four digits and a zero byte.
  const char* days[] = {"0030", "0060", "0090", "0180", "0270", "0360"};
  for (int conDay = 0; conDay < 6; ++conDay) {
    // ConDay is the index of the chosen period, so index 0 must yield "0030" and index 5 "0360".
    main_->GetConditionProperty()->ConDay = conDay;
    requests_.clear();
    ASSERT_EQ(wnd_->RequestVolatilityData(CCodeTableMan::GetCodeRecord("cu2702", 1)), 1);
    ASSERT_EQ(requests_.size(), 1u);
    EXPECT_EQ(requests_[0].tr, 1140);
    EXPECT_EQ(requests_[0].body, Field("SHFE", 9) + Field("cu2702", 31) + days[conDay] + std::string(1, '\0'));
  }
  // TR 52001 through the local ledger: the position-query field, the request head.
  trades_.clear();
  // Opening the book may already have sent trade requests; all three lists are emptied together to
  // keep their indexes matched.
  tradeBodies_.clear();
  kinds_.clear();
  ASSERT_EQ(wnd_->RequestPositions(), 1);
  ASSERT_EQ(trades_.size(), 1u);
  EXPECT_EQ(kinds_[0], 2000);
  EXPECT_EQ(trades_[0].nTrCode, 52001);
  EXPECT_EQ(trades_[0].nReqWnd, static_cast<int>(reinterpret_cast<uintptr_t>(wnd_->GetSafeHwnd())));
  EXPECT_EQ(trades_[0].nValue3, -1);
  EXPECT_EQ(std::string(trades_[0].szBrokerID, 4), "9999");
  EXPECT_EQ(std::string(trades_[0].szUserID, 4), "8001");
  // The broker field is 11 bytes wide, so "9999" is followed by seven zeros and the user starts at
  // byte 11. The remaining 40 zeros bring the body to 55 bytes.
  EXPECT_EQ(tradeBodies_[0], std::string("9999") + std::string(7, '\0') + "8001" + std::string(55 - 15, '\0'));

  // TR 1110: the futures among the items, 40-byte entries.
  main_->GetConditionProperty()->ConDay = 1;
  Select("cu2702");
  // A future and an option are held, so the body below shows that the option is left out of the
  // snapshot request: its count is one.
  ASSERT_EQ(Answer({Position("cu2702", '2', 0, 1, 0, 350000), Position("cu2702C70000", '2', 0, 2, 0, 20000)}), 1);
  ASSERT_EQ(Reply(1140, History("cu2702", {70000, 70100, 69900, 70050})), 1);
  ASSERT_EQ(Count(1110), 1);
  EXPECT_EQ(requests_.back().body, std::string("0001", 4) + std::string(1, '\0') + Field("SHFE", 9) + Field("cu2702", 31));
}

// Which positions of an answer are the book's, and at which average price.
TEST_F(GridWndTest, ThePositionAnswerKeepsTheUnderlyingsPositions) {
  Select("cu2702");
  ASSERT_EQ(Answer({
                Position("cu2702C70000", '2', 0, 2, 99999, 20000),  // today's: the open cost
                Position("cu2702P70000", '3', 2, 2, 15000, 99999),  // yesterday's: the position cost
                Position("cu2703", '2', 0, 1, 0, 351000),           // a future of the product
                Position("cu2703C70000", '2', 0, 1, 0, 10000),      // another underlying's option
                Position("SR703", '3', 0, 5, 0, 1000),              // another product
                Position("cu2702", '2', 0, 0, 0, 0),                // nothing held
                Position("zz9999", '2', 0, 1, 0, 1),                // not listed
            }),
            1);
  // The multiplier is 5: 351000 / (1 * 5) = 70200, 15000 / (2 * 5) = 1500, 20000 / (2 * 5) = 2000.
  // The 99999 costs would show up here if the wrong cost were used. The kept items stand in the
  // reverse of the answer's order.
  EXPECT_EQ(Items(), (std::vector<std::string>{"cu2703:0:0:1:70200", "cu2702P70000:1:2:2:1500",
                                                "cu2702C70000:0:0:2:2000"}));
  // Another account's answer, a longer account number with the same start, changes nothing.
  for (const char* user : {"80012", "800", ""}) {
    SCOPED_TRACE(user);
    EXPECT_EQ(Answer({Position("cu2702", '2', 0, 1, 0, 350000)}, user), 0);
    EXPECT_EQ(Items().size(), 3u);
  }
  // Blanks and leading zeros do not make another account.
  EXPECT_EQ(Answer({Position("cu2702", '2', 0, 1, 0, 350000)}, " 08001 "), 1);
  // An accepted answer replaces the list and does not add to it: three items become one.
  EXPECT_EQ(Items().size(), 1u);
  // A window without an account matches nothing.
  wnd_->user = "";
  // Both account numbers are empty and so equal, yet the answer must be refused.
  EXPECT_EQ(Answer({Position("cu2702", '2', 0, 1, 0, 350000)}, ""), 0);
  EXPECT_EQ(Items().size(), 1u);
  wnd_->user = "8001";
  // The count is not trusted past the data.
  EXPECT_EQ(Answer({Position("cu2702", '2', 0, 1, 0, 350000)}, "8001", 1000), 1);
  EXPECT_EQ(Items().size(), 1u);
  // A spread is never the book's.
  CODE_TABLE spread{};
  // Built by hand, since the code tables written in SetUp list no spread.
  std::strcpy(spread.szCode, "cu2702&cu2703");
  spread.cInstKind = '5';
  EXPECT_FALSE(wnd_->BelongsToBook(&spread));
  // An error notice goes to the status bar and changes nothing.
  const char text[] = "refused";
  EXPECT_EQ(Notify(52001, text, sizeof text, "9999", "8001", 1), 0);
  EXPECT_EQ(Items().size(), 1u);
}

TEST_F(GridWndTest, TheLedgersRowsAddChangeAndRemoveItems) {
  Select("cu2702");
  // An empty answer is still accepted and gives the ledger's rows an empty list to start from.
  ASSERT_EQ(Answer({}), 1);
  CODE_TABLE* call = CCodeTableMan::GetCodeRecord("cu2702C70000", 1);
  CODE_TABLE* sugar = CCodeTableMan::GetCodeRecord("SR703", 1);
  // Change kind 0 adds, 1 changes, 2 removes. Both costs are equal, so the averages below do not
  // depend on which one the window picks.
  auto row = [](int kind, CODE_TABLE* code, int yesterday, int qty, char side, double cost) {
    auto* r = new GWJANGO_UPDATE{};
    r->nChangeKind = kind;
    r->pCodeTable = code;
    r->nYdPosition = yesterday;
    r->nPosition = qty;
    r->cSide = side;
    r->cHedgeFlag = '1';
    r->dPositionCost = r->dOpenCost = cost;
    return r;
  };
  // The update carries pointers to the rows, not bytes, hence the length 0. The rows are deleted
  // once the message returns, so the window may not hold on to them.
  auto send = [&](std::initializer_list<GWJANGO_UPDATE*> rows, const char* user = "8001") {
    GW_UPDATEDATA update;
    std::strcpy(update.szBrokerID, "9999");
    std::strcpy(update.szAccount, user);
    for (GWJANGO_UPDATE* r : rows) update.arrJango.Add(r);
    const LRESULT result = Notify(3000, &update, 0, "9999", user);
    for (GWJANGO_UPDATE* r : rows) delete r;
    return result;
  };
  // Two rows of one instrument and side with different yesterday quantities: two items.
  EXPECT_EQ(send({row(0, call, 1, 1, '2', 1000), row(0, call, 0, 2, '2', 3000), row(0, sugar, 0, 1, '2', 10)}), 1);
  // The averages are 1000 / (1 * 5) = 200 and 3000 / (2 * 5) = 300. The sugar row is skipped
  // without spoiling the result of the whole update.
  EXPECT_EQ(Items(), (std::vector<std::string>{"cu2702C70000:0:1:1:200", "cu2702C70000:0:0:2:300"}));
  // The yesterday quantity 0 picks the second of the two call items: 8000 / (4 * 5) = 400, while
  // the first stays at 200.
  EXPECT_EQ(send({row(1, call, 0, 4, '2', 8000)}), 1);
  EXPECT_EQ(Items(), (std::vector<std::string>{"cu2702C70000:0:1:1:200", "cu2702C70000:0:0:4:400"}));
  EXPECT_EQ(send({row(2, call, 1, 0, '2', 0)}), 1);
  EXPECT_EQ(Items(), (std::vector<std::string>{"cu2702C70000:0:0:4:400"}));
  // The ledger's rows of a closed yesterday position carry the yesterday quantity left (0):
  // the item of the code and side goes.
  CODE_TABLE* put = CCodeTableMan::GetCodeRecord("cu2702P70000", 1);
  EXPECT_EQ(send({row(0, put, 3, 3, '3', 3000)}), 1);
  // The item has yesterday quantity 3 and the row has 1. With no exact match the item of the same
  // code and side is changed, and no second one is added.
  EXPECT_EQ(send({row(1, put, 1, 1, '3', 1000)}), 1);
  EXPECT_EQ(Items(), (std::vector<std::string>{"cu2702C70000:0:0:4:400", "cu2702P70000:1:1:1:200"}));
  EXPECT_EQ(send({row(2, put, 0, 0, '3', 0)}), 1);
  EXPECT_EQ(Items(), (std::vector<std::string>{"cu2702C70000:0:0:4:400"}));
  // Another account's change, and one before the password is confirmed, are left.
  EXPECT_EQ(send({row(0, call, 0, 1, '3', 1000)}, "80012"), 0);
  // The account is the right one this time, so the missing confirmation alone holds the row back.
  wnd_->confirmed = 0;
  EXPECT_EQ(send({row(0, call, 0, 1, '3', 1000)}), 0);
  EXPECT_EQ(Items().size(), 1u);
}

TEST_F(GridWndTest, TheHistoricalVolatilityFromTheDailyClosesAndItsRetries) {
  Select("cu2702");
  EXPECT_EQ(Count(1140), 1);
  EXPECT_EQ(wnd_->GetVolatilityRequests(), 1);
  // Error answers ask again, four requests in all.
  for (int i = 0; i < 6; ++i) Reply(1140, "", 1);
  // The selection's request and three retries; the other three error answers send nothing.
  EXPECT_EQ(Count(1140), 4);
  EXPECT_EQ(wnd_->GetVolatilityRequests(), 4);

  // Newest first: six closes give five pairs and so five returns. The first is the last price, the
  // second the previous close.
  const std::vector<double> closes = {70500, 70000, 70300, 69800, 70100, 69900};
  ASSERT_EQ(Reply(1140, History("cu2702", closes)), 1);
  // Points at the window's live record, so the later checks through u see what later messages did
  // to it.
  const autopanel::OPB_UNDERLYING* u = wnd_->GetUnderlyingRecord();
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(u->bVolatilityReady, 1);
  EXPECT_EQ(u->nCloseCount, 5);
  EXPECT_EQ(u->dLastPrice, 70500);
  EXPECT_EQ(u->dPrevClose, 70000);
  // The sample deviation of the five daily log returns, a year of 244 days, in percent.
  std::vector<double> returns;
  for (size_t i = 0; i + 1 < closes.size(); ++i) returns.push_back(std::log(closes[i] / closes[i + 1]));
  double mean = 0;
  for (double r : returns) mean += r / returns.size();
  double var = 0;
  // Divides by n - 1, here 4, as a sample deviation does.
  for (double r : returns) var += (r - mean) * (r - mean) / (returns.size() - 1);
  EXPECT_NEAR(u->dHistoricalVolatility, std::sqrt(var) * std::sqrt(244.0) * 100, 1e-9);
  // A reply of another code leaves the record.
  ASSERT_EQ(Reply(1140, History("cu2703", {1, 2, 3})), 1);
  // The reply for cu2703 was answered with 1 as well; only the unchanged count shows that it was
  // not used.
  EXPECT_EQ(u->nCloseCount, 5);
  // A real-time price moves today's return.
  const double before = u->dHistoricalVolatility;
  wnd_->SetUnderlyingPrice(71000);
  EXPECT_EQ(u->dLastPrice, 71000);
  EXPECT_NE(u->dHistoricalVolatility, before);
}

TEST_F(GridWndTest, NoAnswerInTenSecondsShowsTheErrorBox) {
  Select("cu2702");
  // The timer message is sent by hand, so the test does not wait the ten seconds.
  wnd_->SendMessage(WM_TIMER, COPBGridWnd::kVolatilityTimer, 0);
  ASSERT_EQ(frame_->boxes.size(), 1u);
  EXPECT_EQ(frame_->boxes[0].text, "服务器没有响应[ tr1140 查看|搜索 发生错误 ]");
  EXPECT_EQ(frame_->boxes[0].style & MB_ICONERROR, static_cast<UINT>(MB_ICONERROR));
}

TEST_F(GridWndTest, SnapshotsOfCodesNotInTheBookChangeNothingButRecalculate) {
  Select("cu2702");
  ASSERT_EQ(Answer({Position("cu2702", '2', 0, 1, 0, 350000)}), 1);
  ASSERT_EQ(Reply(1140, History("cu2702", {70000, 70100, 69900})), 1);
  autopanel::COPBBaseGrid* grid = wnd_->GetPositionGrid();
  ASSERT_EQ(grid->GetNumberRows(), 1);
  // A snapshot row with every field blank first and the values laid over it without a terminator,
  // as fixed-width fields are sent.
  auto row = [](const char* exchange, const char* code, const char* price) {
    TR1110_ROW r;
    std::memset(&r, ' ', sizeof r);
    std::memcpy(r.szExchange, exchange, std::strlen(exchange));
    std::memcpy(r.szCode, code, std::strlen(code));
    std::memcpy(r.szPrice, price, std::strlen(price));
    return std::string(reinterpret_cast<const char*>(&r), sizeof r);
  };
  ASSERT_EQ(Reply(1110, "00001" + row("CZCE", "SR703", "5700")), 1);
  // The reply is accepted, but SR703 has no row in the grid and the cu2702 row must not take its
  // price.
  EXPECT_EQ(grid->GetRowData(0)->dPrice, 0);
  // The count is not trusted past the rows.
  ASSERT_EQ(Reply(1110, "00009" + row("SHFE", "cu2702", "70250")), 1);
  // Nine rows are announced and one is there: that one is used and reading stops at the end of the
  // data.
  EXPECT_EQ(grid->GetRowData(0)->dPrice, 70250);
}

TEST_F(GridWndTest, TheBatchCloseSendsTheCheckedPricedItemsInOneBasket) {
  Select("cu2702");
  ASSERT_EQ(Answer({Position("cu2702C70000", '2', 0, 2, 0, 20000), Position("cu2702P70000", '3', 2, 3, 15000, 0),
                    Position("cu2702", '2', 0, 1, 0, 350000)}),
            1);
  ASSERT_EQ(Reply(1140, History("cu2702", {70000, 70100, 69900})), 1);
  autopanel::COPBBaseGrid* grid = wnd_->GetPositionGrid();
  ASSERT_EQ(grid->GetNumberRows(), 3);
  for (LONG r = 0; r < 3; ++r) grid->GetRowData(r)->pItem->pCode->cTradingFlag = '1';
  // Nothing checked: no basket, the button disabled.
  for (LONG r = 0; r < 3; ++r) grid->GetRowData(r)->pItem->bChecked = 0;
  // The click is sent straight to the window, so its handler has to cope with an empty selection
  // by itself.
  wnd_->SendMessage(WM_COMMAND, MAKEWPARAM(COPBGridWnd::kBatchCloseId, BN_CLICKED), 0);
  EXPECT_EQ(basket_.shown, 0);
  EXPECT_EQ(wnd_->IsBatchCloseEnabled(), 0);
  // Checked: a short closes by a buy (7), a long by a sell (5); a row without a price stays out.
  for (LONG r = 0; r < 3; ++r) {
    autopanel::OPB_ROW_DATA* data = grid->GetRowData(r);
    data->pItem->bChecked = 1;
    // Kind '4' is the future here: it is checked like the others but has price 0, so two of three
    // rows reach the basket.
    data->dPrice = data->pItem->pCode->cInstKind == '4' ? 0 : 123.4;
  }
  wnd_->SendMessage(WM_COMMAND, MAKEWPARAM(COPBGridWnd::kBatchCloseId, BN_CLICKED), 0);
  ASSERT_EQ(basket_.shown, 1);
  ASSERT_EQ(basket_.frames.size(), 2u);
  // Each frame is identified by its code, so the basket's order does not matter.
  for (const ORDER_COMMONFRAME& f : basket_.frames) {
    const std::string code = f.pCodeTable->szCode;
    SCOPED_TRACE(code);
    EXPECT_EQ(f.nOrderKind, code == "cu2702P70000" ? 7 : 5);
    EXPECT_EQ(f.nQty, code == "cu2702P70000" ? 3 : 2);
    // The put has yesterday lots and is not closed as today's; the call was opened today, so its
    // flag is 1.
    EXPECT_EQ(f.nCloseToday, code == "cu2702P70000" ? 0 : 1);
    // The order price is whole, 123.4 becoming 123, while the reference price keeps the fraction.
    EXPECT_EQ(f.nPrice, 123);
    EXPECT_EQ(f.dRefPrice, 123.4);
    EXPECT_EQ(f.cErrOrderCheck, '1');
    EXPECT_EQ(std::string(f.szAccountNo, 4), "8001");
    EXPECT_EQ(f.nReqWnd, static_cast<int>(reinterpret_cast<uintptr_t>(wnd_->GetSafeHwnd())));
  }
}

TEST_F(GridWndTest, TheSettingsSectionAndTheSavedState) {
  wnd_->GetQuoteAlertCheck().SetCheck(1);
  // SetCheck sends no notification, so the click that makes the window store the setting is sent
  // separately.
  wnd_->SendMessage(WM_COMMAND, MAKEWPARAM(COPBGridWnd::kQuoteAlertId, BN_CLICKED), 0);
  CString section;
  // The section is the screen number padded to four digits, so screen 7 would use "0007".
  section.Format("%04d", book_->GetScreenNo());
  EXPECT_EQ(CProfile(".\\SysFiles\\User\\launcher.ini", section).GetProfileIntA("SiseAlarm", 0), 1);

  CMemFile file;
  {
    // The inner block ends the archive's life, which flushes its buffer into the file; rewinding
    // before that could leave the reader without data.
    CArchive ar(&file, CArchive::store);
    wnd_->SerializeState(ar);
  }
  file.SeekToBegin();
  {
    CArchive ar(&file, CArchive::load);
    wnd_->SerializeState(ar);
  }
  EXPECT_EQ(wnd_->GetQuoteAlertCheck().GetCheck(), 1);
  // A length past what a field holds restores nothing.
  CMemFile bad;
  {
    CArchive ar(&bad, CArchive::store);
    // A leading 1, then a length of 100000 with no data behind it.
    ar << int32_t(1) << int32_t(100000);
  }
  bad.SeekToBegin();
  wnd_->GetQuoteAlertCheck().SetCheck(0);
  CArchive ar(&bad, CArchive::load);
  bool thrown = false;
  try {
    wnd_->SerializeState(ar);
  } catch (CArchiveException* e) {
    thrown = true;
    // MFC throws this exception by pointer, and the catcher has to free it with Delete.
    e->Delete();
  }
  EXPECT_TRUE(thrown);
  // The box was cleared before loading and must still be clear: the failed load changed nothing.
  EXPECT_EQ(wnd_->GetQuoteAlertCheck().GetCheck(), 0);
}

}  // namespace gridwndtest
