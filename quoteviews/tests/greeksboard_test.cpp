// The option greeks board: showing an option, snapshot replies, real-time quotes and books,
// greeks pushes.
#include <cfloat>
#include <cmath>
#include <cstring>
#include <optional>

#include "basekit/kitdata.h"
#include "basekit/rtreceiver.h"
#include "qvtest.h"

namespace qvtest {
namespace {

class GreeksBoardTest : public QuoteviewsTest {
 protected:
  void SetUp() override {
    QuoteviewsTest::SetUp();
    LoadStandard();
    ASSERT_TRUE(grid_.Create(&Host(), CRect(0, 0, 400, 340), 200));
    Pump();
  }
  void TearDown() override {
    if (grid_.GetSafeHwnd()) grid_.DestroyWindow();
    board_.reset();
    QuoteviewsTest::TearDown();
  }

  std::string Cell(int col, LONG row) { return grid_.QuickGetText(col, row); }
  COLORREF Colour(int col, LONG row) { return grid_.QuickGetTextColor(col, row); }
  std::vector<std::string> AllCells() {
    std::vector<std::string> out;
    for (LONG r = 0; r < 13; ++r)
      for (int c = 0; c < 4; ++c) out.push_back(Cell(c, r));
    return out;
  }

  // A TR 1130 reply as the main frame hands it over: the head, then a 537-byte body.
  struct Reply {
    std::vector<char> bytes;
    int length;
  };
  static Reply Snapshot(const char* code, const char* prevSettle = "70000", int result = 0,
                        const char* message = "") {
    Reply r;
    r.length = 537;
    r.bytes.assign(sizeof(DATA_RCVHEADER) + 537, ' ');
    auto* head = reinterpret_cast<DATA_RCVHEADER*>(r.bytes.data());
    std::memset(head, 0, sizeof *head);
    head->nResult = result;
    head->nTrCode = 1130;
    std::strncpy(head->szMessage, message, sizeof head->szMessage);
    char* b = r.bytes.data() + sizeof(DATA_RCVHEADER);
    auto put = [b](int at, const char* text) { std::memcpy(b + at, text, std::strlen(text)); };
    put(0, "SHFE");
    put(9, code);
    put(40, "70500");
    b[56] = '5';
    put(57, "-500");
    put(73, "1200");
    put(83, "3400");
    put(93, prevSettle);
    put(109, "70100");
    put(125, "70600");
    put(141, "69900");
    put(173, "77000");
    put(189, "63000");
    put(205, "3300");
    put(215, "70000");
    put(231, "-0.71");
    return r;
  }
  void Deliver(Reply& r) {
    grid_.SendMessage(WM_TIV_RCV_DATA, static_cast<WPARAM>(r.length), reinterpret_cast<LPARAM>(r.bytes.data()));
  }

  static GREEKS_DATA Greeks(CODE_TABLE* option, double iv) {
    GREEKS_DATA g;
    std::memset(&g, 0, sizeof g);
    g.values.dIV = iv;
    g.values.dDelta = 0.51234;
    g.values.dGamma = 0.0012;
    g.values.dTheta = -12.5;
    g.values.dVega = 85.25;
    g.values.dTheoretical = 1234.567;
    g.values.dTimeValue = 734.5;
    g.values.dIntrinsic = 500;
    g.values.dDiff = std::nan("");
    g.values.dDiffRate = DBL_MIN;  // no value
    g.dHV = 21.456;
    g.pCodeTable = option;
    return g;
  }

  // Ended before the base's tear-down frees the code table that its option points into: its
  // threads unregister the option as they stop.
  std::optional<COptGreeksGrid> board_{std::in_place};
  COptGreeksGrid& grid_ = *board_;
};

TEST_F(GreeksBoardTest, ShowingAnOptionRequestsRegistersAndFillsItsFixedCells) {
  EXPECT_EQ(grid_.InquiryData(nullptr), 0);
  EXPECT_EQ(grid_.InquiryData(Code("cu2702")), 0);  // a future
  EXPECT_TRUE(Frame().requests.empty());
  EXPECT_TRUE(Frame().registrations.empty());
  EXPECT_EQ(Cell(0, 1), "开盘价");
  EXPECT_EQ(Cell(2, 12), "剩余日");

  CODE_TABLE* call = Code("cu2702C70000");
  ASSERT_NE(call, nullptr);
  std::memcpy(call->szDaysLeft, "0005", 4);
  ASSERT_EQ(grid_.InquiryData(call), 1);
  const auto snaps = Frame().RequestsOf(1130);
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_EQ(snaps[0].requester, grid_.GetSafeHwnd());
  EXPECT_EQ(snaps[0].key.substr(0, 21), "SHFE     cu2702C70000");
  EXPECT_EQ(snaps[1].key.substr(0, 15), "SHFE     cu2702");
  EXPECT_EQ(snaps[1].key[15], '\0');
  EXPECT_EQ(Frame().RegisteredCount("cu2702C70000"), 1);
  EXPECT_EQ(Frame().RegisteredCount("cu2702"), 1);
  for (const Registration& r : Frame().registrations) {
    EXPECT_EQ(r.receiver, static_cast<CIFAutoCommRcv*>(grid_.GetQuoteThread()));
    EXPECT_EQ(r.entries[0].nFieldMask, std::string(r.entries[0].szCode) == "cu2702" ? 1 : 3);
  }
  ASSERT_FALSE(Frame().greeks.empty());
  const GreeksRequest& g = Frame().greeks.back();
  EXPECT_EQ(g.receiver, static_cast<CIFAutoCommRcv*>(grid_.GetGreeksThread()));
  EXPECT_EQ(g.mode, 1);
  EXPECT_EQ(g.count, 1);
  EXPECT_EQ(std::string(g.underlying.c_str()), "cu2702");
  EXPECT_EQ(std::string(g.series.c_str()), std::string(call->szOptUnderlying, ::strnlen(call->szOptUnderlying, 31)));
  EXPECT_STREQ(g.entry.szCode, "cu2702C70000");
  EXPECT_EQ(g.entry.cCodeKind, ' ');
  EXPECT_EQ(g.entry.nFieldMask, 1);
  EXPECT_EQ(Cell(0, 0), "cu2702fut");
  EXPECT_EQ(Cell(3, 6), "70000");
  EXPECT_EQ(Cell(1, 12), "2027/02/15");
  EXPECT_EQ(Cell(3, 12), "4");

  // Another option of the same underlying: one request, the underlying stays registered.
  const size_t regs = Frame().registrations.size();
  ASSERT_EQ(grid_.InquiryData(Code("cu2702P70000")), 1);
  EXPECT_EQ(Frame().RequestsOf(1130).size(), 3u);
  EXPECT_EQ(Frame().registrations.size(), regs + 2);  // the call out, the put in
  EXPECT_EQ(Frame().RegisteredCount("cu2702"), 1);
  EXPECT_EQ(Frame().RegisteredCount("cu2702C70000"), 0);
  EXPECT_EQ(Frame().RegisteredCount("cu2702P70000"), 1);
  const auto& gs = Frame().greeks;
  ASSERT_GE(gs.size(), 3u);
  EXPECT_EQ(gs[gs.size() - 2].mode, 0);
  EXPECT_STREQ(gs[gs.size() - 2].entry.szCode, "cu2702C70000");
  EXPECT_STREQ(gs.back().entry.szCode, "cu2702P70000");

  // An option of another underlying moves the underlying's registration.
  ASSERT_EQ(grid_.InquiryData(Code("cu2703C71000")), 1);
  EXPECT_EQ(Frame().RequestsOf(1130).size(), 5u);
  EXPECT_EQ(Frame().RegisteredCount("cu2702"), 0);
  EXPECT_EQ(Frame().RegisteredCount("cu2703"), 1);
  EXPECT_EQ(grid_.GetUnderlying(), Code("cu2703"));

  // An underlying missing from the code table: its code stands in for the name.
  ASSERT_EQ(grid_.InquiryData(Code("cu2709C72000")), 1);
  EXPECT_EQ(grid_.GetUnderlying(), nullptr);
  EXPECT_EQ(Cell(0, 0), "cu2709");
  for (int c = 1; c < 4; ++c) EXPECT_EQ(Cell(c, 0), "-") << c;
  EXPECT_EQ(Frame().RequestsOf(1130).size(), 6u);
  EXPECT_EQ(std::string(Frame().greeks.back().underlying.c_str()), "cu2709");

  grid_.DestroyWindow();
}

TEST_F(GreeksBoardTest, SnapshotRepliesDrawTheirOwnSymbolAndErrorsGoToTheScreen) {
  ASSERT_EQ(grid_.InquiryData(Code("cu2702C70000")), 1);
  const TIV_AFX_DATA& k = TIV_AFX_DATA::GetData();

  Reply option = Snapshot("cu2702C70000");
  Deliver(option);
  EXPECT_EQ(Cell(1, 1), "70,100");
  EXPECT_EQ(Colour(1, 1), k.clrTextUp);
  EXPECT_EQ(Cell(1, 3), "69,900");
  EXPECT_EQ(Colour(1, 3), k.clrTextDown);
  EXPECT_EQ(Cell(3, 3), "70,000");
  EXPECT_EQ(Colour(3, 3), k.clrTextSteady);
  EXPECT_EQ(Cell(1, 4), "77,000");
  EXPECT_EQ(Cell(3, 4), "63,000");
  EXPECT_EQ(Cell(1, 5), "3,400");
  EXPECT_EQ(Cell(3, 1), "1,200");
  EXPECT_EQ(Cell(3, 5), "3,300");

  Reply underlying = Snapshot("cu2702");
  Deliver(underlying);
  EXPECT_EQ(Cell(1, 0), "70,500");
  EXPECT_EQ(Colour(1, 0), k.clrTextDown);
  EXPECT_EQ(Cell(2, 0), "500");
  EXPECT_EQ(Cell(3, 0), "-0.71");

  // Replies that must change nothing.
  const auto before = AllCells();
  Reply other = Snapshot("cu2703");
  Deliver(other);
  Reply shortBody = Snapshot("cu2702C70000", "1");
  shortBody.length = 100;
  Deliver(shortBody);
  Reply empty = Snapshot("cu2702C70000", "1");
  std::memset(empty.bytes.data() + sizeof(DATA_RCVHEADER), 0, 4);
  Deliver(empty);
  EXPECT_EQ(AllCells(), before);

  // An error reply: its text goes to the owner screen, nothing is drawn.
  CTestScreen screen;
  ASSERT_TRUE(screen.CreateEx(0, AfxRegisterWndClass(0), "screen", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  Frame().ownerScreen = &screen;
  Reply error = Snapshot("cu2702C70000", "1", 8, "无此合约");
  Deliver(error);
  ASSERT_EQ(screen.texts.size(), 1u);
  EXPECT_EQ(screen.texts[0].first, grid_.GetSafeHwnd());
  EXPECT_EQ(screen.texts[0].second, "无此合约");
  EXPECT_EQ(AllCells(), before);
  Frame().ownerScreen = nullptr;
  screen.DestroyWindow();
}

TEST_F(GreeksBoardTest, RealTimeQuotesAndBooksDrawTheNewestOfABatch) {
  ASSERT_EQ(grid_.InquiryData(Code("cu2702C70000")), 1);
  Reply option = Snapshot("cu2702C70000");
  Deliver(option);
  CCurPriceUpdateRcvThread* rcv = grid_.GetQuoteThread();
  ASSERT_NE(rcv, nullptr);

  // One batch: two option quotes, a stale one of another option, two books, one underlying quote.
  rcv->SetSuspendMode(0);
  RT_TICK older = Tick("cu2702C70000", 20261216, 930000000);
  std::memcpy(older.szOpen, "70200           ", 16);
  RT_TICK newer = Tick("cu2702C70000", 20261216, 930010000);
  std::memcpy(newer.szOpen, "70300           ", 16);
  std::memcpy(newer.szVolume, "1500      ", 10);
  RT_TICK stale = Tick("cu2702P70000", 20261216, 930020000);
  std::memcpy(stale.szOpen, "99999           ", 16);
  RT_TICK und = Tick("cu2702", 20261216, 930010000);
  RT_HOKA bookOld, bookNew;
  for (RT_HOKA* b : {&bookOld, &bookNew}) {
    std::memset(b, ' ', sizeof *b);
    std::memcpy(b->szCode, "cu2702C70000", 12);
  }
  std::memcpy(bookOld.szPrice2, "69000", 5);
  std::memcpy(bookNew.szPrice2, "71000", 5);
  PushQuote(rcv, TIV_PUSH_FIRST_TICK, &older, sizeof older);
  PushQuote(rcv, TIV_PUSH_HOKA, &bookNew, sizeof bookNew);
  PushQuote(rcv, TIV_PUSH_TICK, &newer, sizeof newer);
  PushQuote(rcv, TIV_PUSH_TICK, &stale, sizeof stale);
  PushQuote(rcv, TIV_PUSH_HOKA, &bookOld, sizeof bookOld);
  PushQuote(rcv, TIV_PUSH_TICK, &und, sizeof und);
  rcv->SetSuspendMode(1);
  ASSERT_TRUE(PumpUntil([&] { return Cell(1, 0) == "70,500"; }));
  EXPECT_EQ(Cell(1, 1), "70,300");
  EXPECT_EQ(Cell(3, 1), "1,500");
  EXPECT_EQ(Cell(3, 2), "69,000");  // the newer book of the batch
  EXPECT_EQ(Colour(3, 2), TIV_AFX_DATA::GetData().clrTextDown);
  EXPECT_EQ(Cell(2, 0), "500");

  // An older quote is dropped; a flagged one is skipped; the first quote kind is drawn.
  RT_TICK earlier = Tick("cu2702C70000", 20261216, 920000000);
  std::memcpy(earlier.szOpen, "11111           ", 16);
  PushQuote(rcv, TIV_PUSH_TICK, &earlier, sizeof earlier);
  RT_TICK flagged = Tick("cu2702C70000", 20261216, 940000000);
  std::memcpy(flagged.szOpen, "22222           ", 16);
  PushQuote(rcv, TIV_PUSH_TICK, &flagged, sizeof flagged, 1);
  RT_TICK first = Tick("cu2702C70000", 20261217, 210000000);
  std::memcpy(first.szOpen, "70400           ", 16);
  PushQuote(rcv, TIV_PUSH_FIRST_TICK, &first, sizeof first);
  ASSERT_TRUE(PumpUntil([&] { return Cell(1, 1) != "70,300"; }));
  EXPECT_EQ(Cell(1, 1), "70,400");

  // After a switch, quotes of the option left behind are not drawn.
  ASSERT_EQ(grid_.InquiryData(Code("cu2702P70000")), 1);
  RT_TICK late = Tick("cu2702C70000", 20261218, 1);
  std::memcpy(late.szOpen, "33333           ", 16);
  PushQuote(rcv, TIV_PUSH_TICK, &late, sizeof late);
  RT_TICK put = Tick("cu2702P70000", 20261218, 2);
  std::memcpy(put.szOpen, "60000           ", 16);
  PushQuote(rcv, TIV_PUSH_TICK, &put, sizeof put);
  ASSERT_TRUE(PumpUntil([&] { return Cell(1, 1) == "60,000"; }));
  Pump();
  EXPECT_EQ(Cell(1, 1), "60,000");
}

TEST_F(GreeksBoardTest, GreeksPushesDrawOnlyTheShownOptionsNewestValues) {
  CODE_TABLE* call = Code("cu2702C70000");
  ASSERT_EQ(grid_.InquiryData(call), 1);
  Reply option = Snapshot("cu2702C70000");
  Deliver(option);
  Reply underlying = Snapshot("cu2702");
  Deliver(underlying);
  CGreeksUpdateRcvThread* rcv = grid_.GetGreeksThread();
  ASSERT_NE(rcv, nullptr);

  rcv->SetSuspendMode(0);
  GREEKS_DATA oldest = Greeks(call, 10.0);
  GREEKS_DATA newest = Greeks(call, 25.5);
  GREEKS_DATA foreign = Greeks(Code("cu2702P70000"), 99.0);
  GREEKS_DATA noSymbol = Greeks(nullptr, 88.0);
  PushGreeks(rcv, oldest);
  PushGreeks(rcv, newest);
  PushGreeks(rcv, foreign);
  PushGreeks(rcv, noSymbol);
  rcv->SetSuspendMode(1);
  ASSERT_TRUE(PumpUntil([&] { return !Cell(1, 8).empty(); }));
  EXPECT_EQ(Cell(1, 8), "25.50%");
  EXPECT_EQ(Cell(3, 8), "21.46%");
  EXPECT_EQ(Cell(1, 6), "1,234.57");
  EXPECT_EQ(Cell(1, 7), "-");   // NaN
  EXPECT_EQ(Cell(3, 7), "");    // the no-value mark
  EXPECT_EQ(Cell(1, 9), "0.5123");
  EXPECT_EQ(Cell(3, 9), "0.0012");
  EXPECT_EQ(Cell(1, 10), "-12.5000");
  EXPECT_EQ(Cell(3, 10), "85.2500");
  EXPECT_EQ(Cell(1, 11), "500.00");
  EXPECT_EQ(Cell(3, 11), "734.50");

  // Every cell of the board holds a value now but the two deliberately empty ones.
  int filled = 0;
  for (const std::string& s : AllCells()) filled += s.empty() ? 0 : 1;
  EXPECT_EQ(filled, 13 * 4 - 1);
  CRect rc;
  grid_.GetWindowRect(&rc);
  Shot(rc, "greeks-board");

  // A push for the option left behind arrives after the switch: not drawn.
  ASSERT_EQ(grid_.InquiryData(Code("cu2702P70000")), 1);
  GREEKS_DATA stale = Greeks(call, 77.0);
  PushGreeks(rcv, stale);
  GREEKS_DATA fresh = Greeks(Code("cu2702P70000"), 30.0);
  fresh.values.dDelta = -0.25;
  PushGreeks(rcv, fresh);
  ASSERT_TRUE(PumpUntil([&] { return Cell(1, 8) != "25.50%"; }));
  EXPECT_EQ(Cell(1, 8), "30.00%");
  EXPECT_EQ(Cell(1, 9), "-0.2500");
}

}  // namespace
}  // namespace qvtest
