// The current-price grids with replies and pushes made by the test: the snapshot request
// and its matching reply, the registration, the layouts of kind '5', the pushes of both
// forms, and replies too short for their records.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "basekit/rtreceiver.h"
#include "gateway/commdef.h"
#include "gateway/rtregister.h"
#include "hostfixture.h"
#include "plotwindows/currentgrids.h"
#include "symboltable/symboltable.h"

namespace {

// The column count is the one the grid had while it was sending the request, which shows whether
// the layout changed before or after.
struct SeenRequest {
  int device, tr, columns;
  std::string tag;
};
// Code and market are copied into strings, so a test can check them after the message carrying the
// pointers has returned.
struct SeenRegistration {
  int lead, mode, mask;
  std::string code, market;
};

// Builds an instrument whose market field is blank-padded without a terminator, so an empty market
// gives an all-blank field. The market text must fit the field, because memcpy does not cut it.
// Decimals must be 0 to 9, as they are stored as one digit character: 2 becomes '2'.
CODE_TABLE MakeRecord(const char* code, const char* market, char kind, int decimals, const char* name) {
  CODE_TABLE r;
  std::memset(&r, 0, sizeof r);
  std::strncpy(r.szCode, code, sizeof r.szCode - 1);
  std::memset(r.szExchangeId, ' ', sizeof r.szExchangeId);
  std::memcpy(r.szExchangeId, market, std::strlen(market));
  std::strncpy(r.szName, name, sizeof r.szName - 1);
  r.cInstKind = kind;
  r.cTickDecimals = static_cast<char>('0' + decimals);
  return r;
}

// A data reply as the main frame delivers it: the head, then the body.
std::vector<char> Reply(int tr, const char* code, int result, const std::string& body, const char* message = "") {
  // Zero-filled, so tag and message stay zero-padded after shorter texts. The request's tag is
  // padded with blanks instead, and the grid still has to match the two.
  std::vector<char> out(sizeof(DATA_RCVHEADER) + body.size(), 0);
  auto* head = reinterpret_cast<DATA_RCVHEADER*>(out.data());
  std::strncpy(head->szReqTag, code, sizeof head->szReqTag);
  head->nResult = result;
  head->nTrCode = tr;
  std::strncpy(head->szMessage, message, sizeof head->szMessage);
  std::memcpy(out.data() + sizeof(DATA_RCVHEADER), body.data(), body.size());
  return out;
}

// Copies byte by byte because a record offset need not be aligned for an int. The string must
// already reach at least four bytes past the offset.
void PutInt(std::string& s, int at, int32_t v) { std::memcpy(&s[static_cast<size_t>(at)], &v, 4); }

// A home snapshot of one row: price 75000 and change +120 (two decimals on the wire), sign 2.
std::string HomeSnapshot(const char* code) {
  // The body is a four-byte row count followed by the rows, so its size must be exactly 4 + kSize
  // for the count of 1 written next.
  std::string s(4 + currentgrid::HomeRowLayout::kSize, ' ');
  PutInt(s, 0, 1);
  std::string row(currentgrid::HomeRowLayout::kSize, ' ');
  // The code's 31 bytes are zeroed over the blank fill, so the code ends at a zero byte and not in
  // blanks.
  std::memset(&row[0], 0, 31);
  std::memcpy(&row[0], code, std::strlen(code));
  using L = currentgrid::HomeRowLayout;
  // Two decimals are implied: 7500000 stands for 75000.00, and the change 12000 below for 120.00.
  PutInt(row, L::kPrice, 7500000);
  row[L::kPriceColour] = '2';
  PutInt(row, L::kSign, 2);
  PutInt(row, L::kChange, 12000);
  row[L::kChangeColour] = '2';
  PutInt(row, L::kOpen, 7400000);
  PutInt(row, L::kHigh, 7510000);
  PutInt(row, L::kLow, 7390000);
  PutInt(row, L::kVolume, 1234);
  PutInt(row, L::kBid, 7499000);
  PutInt(row, L::kAsk, 7501000);
  // Replaces as many bytes as the row holds, so the body keeps its length.
  s.replace(4, row.size(), row);
  return s;
}

// Fills a fixed field in the wire manner: blanks after the text, no terminator, and text longer
// than N cut. N comes from the array type, so a plain pointer does not compile here.
template <size_t N>
void PutText(char (&field)[N], const char* text) {
  std::memset(field, ' ', N);
  std::memcpy(field, text, std::min(N, std::strlen(text)));
}

// Builds a pushed quote in which only code, market and price vary; the other values are fixed, so
// tests can look for 0.17 or 73,900 in the cells.
RT_TICK Tick(const char* code, const char* market, const char* price) {
  RT_TICK t;
  std::memset(&t, ' ', sizeof t);
  std::memset(t.szCode, 0, sizeof t.szCode);
  std::strncpy(t.szCode, code, sizeof t.szCode - 1);
  PutText(t.szExchange, market);
  t.cSign = '2';
  PutText(t.szPrice, price);
  PutText(t.szChange, "130");
  PutText(t.szRate, "0.17");
  PutText(t.szOpen, "74000");
  PutText(t.szHigh, "75200");
  PutText(t.szLow, "73900");
  PutText(t.szVolume, "1300");
  // The blank fill also covered this pointer, so it must be cleared or it would hold an address
  // made of space characters.
  t.pCodeTable = nullptr;
  return t;
}

// Stands in for the main frame: the handlers record what a grid asks for, and the helpers feed
// replies and pushes back. The usual order in a test is Make, SetCodeTable, Deliver, then Push,
// since a grid takes a reply only while it waits for one.
class CurrentGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hosttest::StartProgram();
    requests_.clear();
    registrations_.clear();
    hosttest::Frame().Answer(WM_TIV_REQUEST_DATA, [this](WPARAM w, LPARAM l) -> LRESULT {
      const auto* record = reinterpret_cast<const DATA_REQRECORD*>(l);
      // The window handle in wParam leads back to the existing C++ grid object. The cast to the
      // common base serves both the home and the overseas form.
      auto* grid = static_cast<CChartCurrentGrid*>(CWnd::FromHandlePermanent(reinterpret_cast<HWND>(w)));
      // Recorded inside the handler, so the column count is read before SetCodeTable returns. The
      // tag may fill all 20 bytes without a terminator, hence the bounded length.
      requests_.push_back({record->hdr.nDeviceID, record->hdr.nTrCode, grid->GetNumberCols(),
                           std::string(record->hdr.szReqTag, strnlen(record->hdr.szReqTag, 20))});
      return accept_;
    });
    hosttest::Frame().Answer(WM_TIV_REGISTER_REALTIME, [this](WPARAM, LPARAM l) -> LRESULT {
      const auto* r = reinterpret_cast<const AUTOUPDATE_REQUEST*>(l);
      // A null request is answered but not recorded, so the counts in the tests cover real
      // registrations only.
      if (r == nullptr) return 1;
      // Mode 1 is seen when an instrument is registered and 0 when it leaves. The market is kept
      // as nine raw bytes, padding included.
      registrations_.push_back({r->nLead1, r->nMode, r->pSetInfo->nFieldMask,
                                std::string(r->pSetInfo->szCode, strnlen(r->pSetInfo->szCode, 31)),
                                std::string(r->pSetInfo->szExchange, 9)});
      return 1;
    });
  }
  void TearDown() override {
    // A test creates only one of the two grids, so each is destroyed only if its window exists.
    if (::IsWindow(home_.GetSafeHwnd())) home_.DestroyWindow();
    if (::IsWindow(overseas_.GetSafeHwnd())) overseas_.DestroyWindow();
  }
  void Make(CChartCurrentGrid& grid) { ASSERT_TRUE(grid.Create(&hosttest::Screen(), CRect(0, 400, 900, 444), 0xFFFF)); }
  // wParam carries the body's size without the head, while lParam points at the head. A shortened
  // body therefore reaches the grid with its true, shorter length.
  static LRESULT Deliver(CChartCurrentGrid& grid, const std::vector<char>& reply) {
    return grid.SendMessage(WM_TIV_RCV_DATA, reply.size() - sizeof(DATA_RCVHEADER),
                            reinterpret_cast<LPARAM>(reply.data()));
  }
  // The length counts the push head plus the body, and the body itself is passed by pointer. A
  // test can so claim fewer bytes than the record really has.
  static int Push(CChartCurrentGrid& grid, int kind, void* body, int length) {
    RT_PUSH push{1, 0, 0, kind, static_cast<BYTE*>(body)};
    return grid.RcvAutoUpdateData(basekit::kRtPushHeadLen + length, reinterpret_cast<BYTE*>(&push));
  }
  // A cell without text may come back as null, from which a std::string must not be built.
  static std::string Cell(CChartCurrentGrid& grid, int col) { return grid.QuickGetText(col, 0) ? grid.QuickGetText(col, 0) : ""; }

  std::vector<SeenRequest> requests_;
  std::vector<SeenRegistration> registrations_;
  // The frame's answer to a data request; 0 plays a refusal.
  LRESULT accept_ = 1;
  CChartCurrentGridHTS home_;
  CChartCurrentGridGTS overseas_;
};

}  // namespace

TEST_F(CurrentGridTest, TheSameInstrumentAsksOnceAndKindFiveTakesTheShortLayoutBeforeItsRequest) {
  Make(home_);
  EXPECT_EQ(home_.GetNumberCols(), 10);
  CODE_TABLE future = MakeRecord("cu2701", "SHFE", '4', 0, "copper"),
             spot = MakeRecord("IDX1", "SHFE", '5', 2, "index");
  // SetCodeTable gives 1 when a request went out and was accepted, and 0 when nothing was sent or
  // the frame refused.
  EXPECT_EQ(home_.SetCodeTable(&future), 1);
  EXPECT_EQ(home_.SetCodeTable(&future), 0) << "already shown";
  ASSERT_EQ(requests_.size(), 1u);
  EXPECT_EQ(requests_[0].tr, 1004);
  EXPECT_EQ(requests_[0].device, 1);
  EXPECT_EQ(requests_[0].tag, "cu2701              ") << "the code, blank-padded";
  EXPECT_EQ(home_.SetCodeTable(&spot), 1);
  EXPECT_EQ(requests_[1].columns, 8) << "short layout before the request";
  EXPECT_EQ(home_.SetCodeTable(&future), 1);
  EXPECT_EQ(requests_[2].columns, 10) << "full layout again";

  // After a refusal the grid must not be left waiting, since no reply will come.
  accept_ = 0;
  CODE_TABLE other = MakeRecord("cu2702", "SHFE", '4', 0, "copper");
  EXPECT_EQ(home_.SetCodeTable(&other), 0) << "the main window refused";
  EXPECT_FALSE(home_.IsWaiting());
}

TEST_F(CurrentGridTest, OnlyTheInstrumentsWholeReplyFillsTheRowAndRegistersIt) {
  Make(home_);
  CODE_TABLE future = MakeRecord("cu2701", "SHFE", '4', 2, "copper");
  ASSERT_EQ(home_.SetCodeTable(&future), 1);
  const std::string body = HomeSnapshot("cu2701");

  // A reply with another transaction number or another code leaves the wait in place, so the right
  // reply can still arrive.
  EXPECT_EQ(Deliver(home_, Reply(1001, "cu2701", 0, body)), 1) << "another transaction";
  EXPECT_TRUE(home_.IsWaiting());
  EXPECT_EQ(Deliver(home_, Reply(1004, "cu2799", 0, body)), 0) << "another code";
  EXPECT_TRUE(home_.IsWaiting());

  EXPECT_EQ(Deliver(home_, Reply(1004, "cu2701", 0, body.substr(0, body.size() - 1))), 0) << "one byte short";
  EXPECT_FALSE(home_.IsWaiting()) << "a short reply ends the wait";
  EXPECT_EQ(Cell(home_, 1), "");
  EXPECT_TRUE(registrations_.empty());

  // A new request, then the whole reply.
  CODE_TABLE other = MakeRecord("cu2702", "SHFE", '4', 2, "copper");
  // Asking again for the instrument already shown sends nothing, so the test goes through another
  // one to get a fresh request.
  home_.SetCodeTable(&other);
  ASSERT_EQ(home_.SetCodeTable(&future), 1);
  EXPECT_EQ(Deliver(home_, Reply(1004, "cu2701", 0, body)), 1);
  EXPECT_FALSE(home_.IsWaiting());
  EXPECT_EQ(Cell(home_, 0), "copper");
  // The wire value 7500000 becomes 75,000.00: two implied decimals, then the instrument's two tick
  // decimals and thousands separators.
  EXPECT_EQ(Cell(home_, 1), "75,000.00");
  EXPECT_EQ(Cell(home_, 2), "120.00");
  EXPECT_EQ(Cell(home_, 5), "75,010.00") << "best ask";
  EXPECT_EQ(Cell(home_, 6), "74,990.00") << "best bid";
  EXPECT_EQ(Cell(home_, 7), "74,000.00") << "open";
  ASSERT_EQ(registrations_.size(), 1u);
  EXPECT_EQ(registrations_[0].mode, 1);
  EXPECT_EQ(registrations_[0].lead, 2) << "the instrument has a market code";
  EXPECT_EQ(registrations_[0].code, "cu2701");
  EXPECT_EQ(registrations_[0].mask & AUTOUPDATE_BIT_HOKA, AUTOUPDATE_BIT_HOKA);
  EXPECT_EQ(home_.GetRegisteredCodeTable(), &future);

  EXPECT_EQ(Deliver(home_, Reply(1004, "cu2701", 1, "")), 0) << "no longer waiting";

  // A null instrument ends the registration and empties the row.
  EXPECT_EQ(home_.SetCodeTable(nullptr), 0);
  ASSERT_EQ(registrations_.size(), 2u);
  EXPECT_EQ(registrations_[1].mode, 0);
  EXPECT_EQ(Cell(home_, 1), "");
}

TEST_F(CurrentGridTest, HomePushesUpdateTheirInstrumentOnly) {
  Make(home_);
  // With no tick decimals, the pushed text 75130 is shown as 75,130.
  CODE_TABLE future = MakeRecord("cu2701", "SHFE", '4', 0, "copper");
  ASSERT_EQ(home_.SetCodeTable(&future), 1);
  std::string body = HomeSnapshot("cu2701");
  ASSERT_EQ(Deliver(home_, Reply(1004, "cu2701", 0, body)), 1);

  RT_TICK mine = Tick("cu2701", "SHFE", "75130"), blank = Tick("cu2701", "", "1"), other = Tick("cu2702", "SHFE", "2");
  EXPECT_EQ(Push(home_, TIV_PUSH_TICK, &blank, sizeof blank), 0) << "a blank market is another instrument";
  EXPECT_EQ(Push(home_, TIV_PUSH_TICK, &other, sizeof other), 0);
  // The matching record is claimed to be 40 bytes long, so the length alone causes the refusal.
  EXPECT_EQ(Push(home_, TIV_PUSH_TICK, &mine, 40), 0) << "too short for a quote";
  EXPECT_EQ(Push(home_, TIV_PUSH_TICK, &mine, sizeof mine), 1);
  EXPECT_EQ(Cell(home_, 1), "75,130");
  EXPECT_EQ(Cell(home_, 3), "0.17");
  EXPECT_EQ(Cell(home_, 9), "73,900") << "low";

  RT_HOKA book;
  std::memset(&book, ' ', sizeof book);
  std::memset(book.szCode, 0, sizeof book.szCode);
  std::strcpy(book.szCode, "cu2701");
  PutText(book.szExchange, "SHFE");
  PutText(book.level[0].szAsk, "75140");
  PutText(book.level[0].szBid, "75120");
  EXPECT_EQ(Push(home_, TIV_PUSH_HOKA, &book, sizeof book), 1);
  EXPECT_EQ(Cell(home_, 5), "75,140");
  EXPECT_EQ(Cell(home_, 6), "75,120");
  EXPECT_EQ(Push(home_, TIV_PUSH_EXTRA, &book, sizeof book), 1) << "other kinds change nothing";

  // A blank-market instrument takes the blank push; kind '5' has no order book.
  CODE_TABLE spot = MakeRecord("IDX1", "", '5', 0, "index");
  ASSERT_EQ(home_.SetCodeTable(&spot), 1);
  EXPECT_EQ(registrations_.back().mode, 0) << "the previous instrument left first";
  ASSERT_EQ(Deliver(home_, Reply(1004, "IDX1", 0, HomeSnapshot("IDX1"))), 1);
  EXPECT_EQ(registrations_.back().lead, 1) << "blank market";
  RT_TICK spotTick = Tick("IDX1", "", "3210");
  EXPECT_EQ(Push(home_, TIV_PUSH_FIRST_TICK, &spotTick, sizeof spotTick), 1);
  EXPECT_EQ(Cell(home_, 1), "3,210");
  // Clearing first matters because the new code is shorter: writing IDX1 over cu2701 would leave
  // the final 1 behind the terminator.
  std::memset(book.szCode, 0, sizeof book.szCode);
  std::strcpy(book.szCode, "IDX1");
  PutText(book.szExchange, "");
  // The short layout has other columns, so the test compares the cell with its earlier text
  // instead of expecting a price.
  const std::string before = Cell(home_, 5);
  EXPECT_EQ(Push(home_, TIV_PUSH_HOKA, &book, sizeof book), 1);
  EXPECT_EQ(Cell(home_, 5), before) << "no order book for kind '5'";
}

TEST_F(CurrentGridTest, TheOverseasFormReadsItsTextRecords) {
  Make(overseas_);
  EXPECT_EQ(overseas_.GetNumberCols(), 11);
  CODE_TABLE crude = MakeRecord("CL2702", "NYMEX", '1', 2, "crude");
  ASSERT_EQ(overseas_.SetCodeTable(&crude), 1);
  ASSERT_EQ(requests_.size(), 1u);
  EXPECT_EQ(requests_[0].tr, 11003);
  EXPECT_EQ(requests_[0].device, 2);

  using L = currentgrid::OverseasLayout;
  // Here the fields are blank-padded text with the decimal point written out, unlike the scaled
  // integers of the home snapshot.
  std::string snap(L::kSnapshotSize, ' ');
  auto put = [&](int at, const char* text) { std::memcpy(&snap[static_cast<size_t>(at)], text, std::strlen(text)); };
  put(L::kLast, "71.25");
  put(L::kChange, "0.50");
  snap[L::kSign] = '2';
  put(L::kAsk, "71.26");
  put(L::kBid, "71.24");
  put(L::kOpen, "70.80");
  put(L::kHigh, "71.40");
  put(L::kLow, "70.60");
  put(L::kVolume, "15000");
  // The reply's market code stands in its message text from the fourth character.
  EXPECT_EQ(Deliver(overseas_, Reply(11003, "CL2702", 0, snap.substr(0, L::kSnapshotSize - 1), "   NYMEX")), 0)
      << "short";
  // Setting null drops the instrument, so that choosing it again sends a new request after the
  // short reply.
  overseas_.SetCodeTable(nullptr);
  ASSERT_EQ(overseas_.SetCodeTable(&crude), 1);
  EXPECT_EQ(Deliver(overseas_, Reply(11003, "CL2702", 0, snap, "   CME")), 0) << "another market";
  EXPECT_EQ(Deliver(overseas_, Reply(11003, "CL2702", 0, snap, "   NYMEX")), 1);
  EXPECT_EQ(Cell(overseas_, 1), "crude");
  EXPECT_EQ(Cell(overseas_, 2), "71.25");
  EXPECT_EQ(Cell(overseas_, 6), "71.26");
  EXPECT_EQ(Cell(overseas_, 10), "70.60");

  std::string quote(L::kQuoteSize, ' ');
  auto putq = [&](std::string& s, int at, const char* text) { std::memcpy(&s[static_cast<size_t>(at)], text, std::strlen(text)); };
  // The first byte holds the kind and matches the instrument's '1'.
  quote[0] = '1';
  putq(quote, L::kQuoteMarket, "NYMEX");
  putq(quote, L::kQuoteCode, "CL2702");
  quote[L::kQuoteSign] = '5';
  putq(quote, L::kQuoteChange, "0.10");
  putq(quote, L::kQuoteLast, "71.05");
  putq(quote, L::kQuoteOpen, "70.80");
  putq(quote, L::kQuoteHigh, "71.40");
  putq(quote, L::kQuoteLow, "70.50");
  putq(quote, L::kQuoteVolume, "15100");
  EXPECT_EQ(Push(overseas_, currentgrid::kPushOverseasQuote, quote.data(), L::kQuoteSize), 1);
  EXPECT_EQ(Cell(overseas_, 2), "71.05");
  EXPECT_EQ(Cell(overseas_, 10), "70.50");
  std::string book(L::kHokaSize, ' ');
  book[0] = '1';
  putq(book, L::kQuoteMarket, "NYMEX");
  putq(book, L::kQuoteCode, "CL2702");
  putq(book, L::kHokaAsk, "71.07");
  putq(book, L::kHokaBid, "71.03");
  EXPECT_EQ(Push(overseas_, currentgrid::kPushOverseasHoka, book.data(), L::kHokaSize), 1);
  EXPECT_EQ(Cell(overseas_, 6), "71.07");
  EXPECT_EQ(Cell(overseas_, 7), "71.03");
  // Only the kind and the ask differ from the accepted book, so a 99.99 in the cell would show
  // that the kind was ignored. The push still returns 1.
  book[0] = '5';
  putq(book, L::kHokaAsk, "99.99");
  EXPECT_EQ(Push(overseas_, currentgrid::kPushOverseasHoka, book.data(), L::kHokaSize), 1);
  EXPECT_EQ(Cell(overseas_, 6), "71.07") << "an order book of kind '5' changes nothing";
}
