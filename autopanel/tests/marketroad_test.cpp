// The strategy market-data road: requests to the data server, the data server's replies in
// hostsim's layouts into the engine's records, registrations, and pushed quotes and order
// books into the strategy's update events.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "accountinfo_recorder.h"
#include "autoengine/enginetesting.h"
#include "basekit/spotoptioninfo.h"
#include "basekit/rtreceiver.h"
#include "hostfixture.h"
#include "push_feed.h"
#include "screen/marketrecords.h"
#include "symboltable/symboltable.h"

namespace marketroad_test {

using hostfixture::HostTest;

// A fixed-width reply or push body written by offsets.
struct Body {
  explicit Body(size_t n) : bytes(n, ' ') {}
  Body& Text(size_t at, size_t width, const std::string& s) {
    std::memset(&bytes[at], ' ', width);
    std::memcpy(&bytes[at], s.data(), std::min(width, s.size()));
    return *this;
  }
  Body& Number(size_t at, size_t width, double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%*.*f", static_cast<int>(width), decimals, v);
    return Text(at, width, buf);
  }
  std::string bytes;
};

// A TR 1130 answer as hostsim writes it.
Body Quote(const char* code, const char* exchange, double last) {
  Body b(537);
  b.Text(0, 9, exchange).Text(9, 31, code).Number(40, 16, last, 2).Text(56, 1, "2").Number(57, 16, 12.5, 2);
  b.Number(73, 10, 1234, 0).Number(83, 10, 567, 0).Number(93, 16, 70000, 2).Number(109, 16, 70001, 2);
  b.Number(125, 16, 70500, 2).Number(141, 16, 69500, 2).Number(157, 16, 69990, 2).Number(173, 16, 77000, 2);
  b.Number(189, 16, 63000, 2).Text(247, 10, "0930150000");
  for (int k = 0; k < 5; ++k) {
    b.Number(257 + 52 * k, 16, 70020 + k, 2).Number(273 + 52 * k, 10, 10 + k, 0);
    b.Number(283 + 52 * k, 16, 70010 - k, 2).Number(299 + 52 * k, 10, 20 + k, 0);
  }
  b.Number(517, 10, 111, 0).Number(527, 10, 222, 0);
  return b;
}

// The account's positions as the trade manager's ledger answers them by index.
struct Position {
  std::string code;
  int side;  // 1 short, 2 long
  int count;
};
class PositionBook : public engine_test::RecordingAccountInfo {
 public:
  std::vector<Position> rows;
  int OnGetTheNumberOfBalances(LPCSTR) override { return static_cast<int>(rows.size()); }
  CString OnGetBalanceItemCode(LPCSTR, int i) override { return Row(i) ? Row(i)->code.c_str() : ""; }
  int OnGetBalanceCount(LPCSTR, int i) override { return Row(i) ? Row(i)->count : 0; }
  int OnGetBalanceOrderKind(LPCSTR, int i) override { return Row(i) ? Row(i)->side : 0; }

 private:
  const Position* Row(int i) const { return i >= 0 && i < static_cast<int>(rows.size()) ? &rows[i] : nullptr; }
};

// The option quote window's deltas by code; a code it has no delta for answers NaN.
class DeltaBoard : public ISpotOptionInfo {
 public:
  virtual ~DeltaBoard() = default;
  std::map<std::string, double> deltas;
  CString OnSpotOI_GetATMCallCode(int, int) override { return ""; }
  int OnSpotOI_GetATMCount(int, int) override { return -1; }
  CString OnSpotOI_GetATMPutCode(int, int) override { return ""; }
  CString OnSpotOI_GetCodeByExercisePrice(int, double) override { return ""; }
  double OnSpotOI_GetItemValue(const char* code, int item, int) override {
    auto it = deltas.find(code);
    return item == 0 && it != deltas.end() ? it->second : std::numeric_limits<double>::quiet_NaN();
  }
  double OnSpotOI_GetItemValue(int, int, int, int) override { return std::numeric_limits<double>::quiet_NaN(); }
  double OnSpotOI_GetRiskFreeRate() override { return 0.03; }
  double OnSpotOI_GetVolatility() override { return 0.2; }
};

class MarketRoadTest : public HostTest {
 protected:
  LRESULT Reply(CWrapSpotWnd& host, int tr, const std::string& body, int result = 0, const char* tag = "") {
    std::string packet(sizeof(DATA_RCVHEADER), '\0');
    DATA_RCVHEADER head;
    std::memset(&head, 0, sizeof head);
    std::memset(head.szReqTag, ' ', sizeof head.szReqTag);
    std::memcpy(head.szReqTag, tag, std::strlen(tag));
    head.nResult = result;
    head.nTrCode = tr;
    if (result != 0) std::memcpy(head.szMessage, "server says no", 14);
    std::memcpy(packet.data(), &head, sizeof head);
    packet += body;
    return host.SendMessage(WM_TIV_RCV_DATA, static_cast<WPARAM>(body.size()), reinterpret_cast<LPARAM>(packet.data()));
  }
  // Queues one pushed record with the host's receiver.
  static void Push(CWrapSpotWnd& host, int kind, std::string& body) {
    RT_PUSH fields{2, 1, 0, kind, reinterpret_cast<BYTE*>(body.data())};
    std::vector<BYTE> head(offsetof(RT_PUSH, nBodyLen));
    std::memcpy(head.data(), &fields, head.size());
    ASSERT_EQ(host.GetUpdateThread()->RcvAutoUpdateData(basekit::kRtPushHeadLen + static_cast<LONG>(body.size()), head.data()), 1);
  }
  static std::string Tick(const char* code, const char* exchange, double price) {
    RT_TICK t;
    std::memset(&t, ' ', sizeof t);
    Body b(sizeof t);
    b.Text(offsetof(RT_TICK, szHead), 8, "20270105").Text(offsetof(RT_TICK, szTime), 10, "0931000000");
    b.Text(offsetof(RT_TICK, szCode), 31, code).Text(offsetof(RT_TICK, szExchange), 9, exchange);
    b.Number(offsetof(RT_TICK, szPrice), 16, price, 2).Text(offsetof(RT_TICK, cSign), 1, "5");
    b.Number(offsetof(RT_TICK, szTickVolume), 10, 3, 0).Number(offsetof(RT_TICK, szVolume), 10, 99, 0);
    b.Number(offsetof(RT_TICK, szOpenInt), 10, 4321, 0);
    return b.bytes;
  }
  static std::string Book(const char* code, const char* exchange, double bid) {
    Body b(sizeof(RT_HOKA));
    b.Text(offsetof(RT_HOKA, szTime), 10, "0931010000").Text(offsetof(RT_HOKA, szCode), 31, code);
    b.Text(offsetof(RT_HOKA, szExchange), 9, exchange).Number(offsetof(RT_HOKA, level[0].szBid), 16, bid, 2);
    b.Number(offsetof(RT_HOKA, szTotal1), 10, 7, 0).Number(offsetof(RT_HOKA, szTotal2), 10, 8, 0);
    return b.bytes;
  }
  static std::string Eval(CWrapSpotCore& engine, const char* script) {
    CString result;
    autoengine::testing::Evaluate(engine, script, result);
    return result.GetString();
  }
  // Serves messages until the condition holds, waiting for the next one in between.
  template <class F>
  static bool PumpUntil(F done) {
    for (int i = 0; i < 500; ++i) {
      Pump();
      if (done()) return true;
      ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    return done();
  }
  const std::string kScript = "var seen = []; function Main_OnUpdateMarket(code, kind) { seen.push(kind + ':' + code); }";
};

TEST_F(MarketRoadTest, TheQuoteReplyFillsTheQuoteRecord) {
  const Body body = Quote("cu2701", "SHFE", 70010.5);
  CODE_TABLE* cu = Code("cu2701");
  SPOT_QUOTE_REC r;
  ASSERT_TRUE(autopanel::FillQuoteRecord(r, body.bytes.data(), 537, cu, 20270105));
  EXPECT_EQ(std::string(r.key, 40), Key("cu2701", "SHFE"));
  struct {
    const char* field;
    double got, want;
  } cases[] = {
      {"date", double(r.date), 20270105}, {"time", double(r.time), 930150000}, {"category", double(r.category), 4},
      {"categoryEx", double(r.categoryEx), 21}, {"settlement", r.settlementPrice, 70000}, {"current", r.current, 70010.5},
      {"flag", double(r.flagChar), '2'}, {"contrast", r.contrast, 12.5}, {"open", r.open, 70001}, {"high", r.high, 70500},
      {"low", r.low, 69500}, {"volumeTotal", double(r.volumeTotal), 1234}, {"volume", double(r.volume), 0},
      {"openInterest", double(r.openInterest), 567}, {"limitUp", r.limitUp, 77000}, {"limitDn", r.limitDn, 63000},
      {"prevClose", r.prevClose, 69990}, {"bid1", r.depth.levels[0].bid, 70010}, {"ask1", r.depth.levels[0].ask, 70020},
      {"bid5", r.depth.levels[4].bid, 70006}, {"askAmount5", double(r.depth.levels[4].askAmount), 14},
      {"bidAmount1", double(r.depth.levels[0].bidAmount), 20}, {"bidTotal", double(r.depth.bidTotalAmount), 222},
      {"askTotal", double(r.depth.askTotalAmount), 111}, {"level6", r.depth.levels[5].bid, 0},
  };
  for (const auto& c : cases) EXPECT_NEAR(c.got, c.want, 1e-6) << c.field;
  EXPECT_EQ(r.codeTable, cu);
  EXPECT_FALSE(autopanel::FillQuoteRecord(r, body.bytes.data(), 536, cu, 0));
}

// Numbers beyond a field's range are clamped, never undefined.
TEST_F(MarketRoadTest, NumberTextsAreClampedToTheirFields) {
  struct {
    const char* text;
    int32_t asInt;
    uint32_t asUnsigned;
  } cases[] = {{"  42.9", 42, 42}, {" -42.9", -42, 0}, {"99999999999", INT32_MAX, UINT32_MAX},
               {"-99999999999", INT32_MIN, 0}, {"2359599999", INT32_MAX, 2359599999u}, {"", 0, 0}, {"abc", 0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(autopanel::TextInt(c.text, static_cast<int>(std::strlen(c.text))), c.asInt) << c.text;
    EXPECT_EQ(autopanel::TextUInt(c.text, static_cast<int>(std::strlen(c.text))), c.asUnsigned) << c.text;
  }
  // A number too long for a double is no number: 0, not an infinity.
  const std::string nines(400, '9');
  EXPECT_EQ(autopanel::TextDouble(nines.data(), 400), 0.0);
  EXPECT_EQ(autopanel::TextInt(nines.data(), 400), 0);
  EXPECT_NEAR(autopanel::TextDouble(" -7.5 ", 6), -7.5, 1e-6);
}

TEST_F(MarketRoadTest, AQuoteTakenByTheStrategyRegistersItsSymbol) {
  auto host = Host(Strategy("quote", MarketData("MD", "cu2701", "SHFE"), kScript));
  ASSERT_NE(host, nullptr);
  ASSERT_NE(host->Run(), 0);
  ASSERT_EQ(frame_->requests.size(), 1u);
  EXPECT_EQ(frame_->requests[0].tr, 1130);
  EXPECT_EQ(frame_->requests[0].body.substr(0, 9), std::string("SHFE") + std::string(5, '\0'));
  EXPECT_EQ(frame_->requests[0].body.substr(9, 6), "cu2701");
  EXPECT_EQ(frame_->requests[0].from, host->GetSafeHwnd());
  EXPECT_EQ(std::string(frame_->requests[0].head.szReqTag, 20), std::string(20, ' '));
  frame_->registrations.clear();
  EXPECT_EQ(Reply(*host, 1130, Quote("cu2701", "SHFE", 70010).bytes), 1);
  ASSERT_EQ(frame_->registrations.size(), 1u);
  EXPECT_EQ(frame_->registrations[0].code, "cu2701");
  EXPECT_EQ(frame_->registrations[0].mode, 1);
  // The engine takes a symbol's quote once, while it waits for it: a second registers nothing.
  EXPECT_EQ(Reply(*host, 1130, Quote("cu2701", "SHFE", 70020).bytes), 1);
  EXPECT_EQ(frame_->registrations.size(), 1u);
  EXPECT_EQ(host->GetRealKeys().GetSize(), 1);
  // A quote of a symbol the strategy does not hold registers nothing.
  EXPECT_EQ(Reply(*host, 1130, Quote("IF2701", "CFFEX", 4000).bytes), 1);
  EXPECT_EQ(frame_->registrations.size(), 1u);
  // A symbol the master does not know, and an error reply, are shown.
  EXPECT_EQ(Reply(*host, 1130, Quote("zz9999", "SHFE", 1).bytes), 1);
  CString unknown;
  unknown.LoadString(60982);
  EXPECT_EQ(play_.hostMessages.back().strText, unknown);
  EXPECT_EQ(Reply(*host, 1130, "", 9001), 0);
  EXPECT_EQ(play_.hostMessages.back().strText, "server says no");
}

TEST_F(MarketRoadTest, RequestsOfUnknownSymbolsAndKindsSendNothing) {
  auto host = Host(Strategy("plain", ""));
  ASSERT_NE(host, nullptr);
  CString key = Key("zz9999", "SHFE").c_str();
  SPOT_DATA_REQ quote{SPOT_DATA_QUOTE, &key};
  EXPECT_EQ(host->RequestData(&quote), 0);
  SPOT_INVESTOR_REQ investor{Key("cu2701", "SHFE").c_str(), 3};
  SPOT_DATA_REQ request{SPOT_DATA_INVESTOR, &investor};
  EXPECT_EQ(host->RequestData(&request), 0);
  CString shortKey = "cu2701";
  SPOT_DATA_REQ tooShort{SPOT_DATA_QUOTE, &shortKey};
  EXPECT_EQ(host->RequestData(&tooShort), 0);
  EXPECT_TRUE(frame_->requests.empty());
  frame_->requestAnswer = -1;
  key = Key("cu2701", "SHFE").c_str();
  EXPECT_EQ(host->RequestData(&quote), -1);
  frame_->requestAnswer = 0;
  EXPECT_EQ(host->RequestData(&quote), 0);
}

TEST_F(MarketRoadTest, DailyRowsGatherUnderTheirRequestUntilTheEngineTakesThem) {
  auto host = Host(Strategy("plain", ""));
  ASSERT_NE(host, nullptr);
  int owner = 0;
  SPOT_DAILY_REQ daily{&owner, Key("cu2701", "SHFE").c_str(), 5, 8, 0};
  SPOT_DATA_REQ request{SPOT_DATA_DAILY, &daily};
  EXPECT_EQ(host->RequestData(&request), 1);
  EXPECT_EQ(host->GetPendingChartCount(), 1);
  ASSERT_EQ(frame_->requests.size(), 1u);
  const auto& sent = frame_->requests[0];
  EXPECT_EQ(sent.tr, 1271);
  EXPECT_EQ(sent.body[40], '2');
  EXPECT_EQ(sent.body.substr(44, 4), "0005");
  const std::string tag(sent.head.szReqTag, 8);
  EXPECT_EQ(tag.find_first_not_of("0123456789ABCDEF"), std::string::npos) << tag;

  Body reply(48 + 2 * 188);
  reply.Text(0, 9, "SHFE").Text(9, 31, "cu2701").Text(44, 4, "0002");
  for (int i = 0; i < 2; ++i) {
    const size_t row = 48 + 188 * static_cast<size_t>(i);
    reply.Number(row, 8, i, 0).Text(row + 8, 8, "2027010" + std::to_string(4 - i)).Number(row + 36, 16, 70000 + i, 2);
    reply.Number(row + 84, 16, 70100 + i, 2).Number(row + 100, 10, 5000, 0).Number(row + 124, 15, 123456789012345.0, 0);
  }
  EXPECT_EQ(Reply(*host, 1271, reply.bytes, 0, tag.c_str()), 1);
  // No object of the engine owns the request: it stays, and a later reply adds to it.
  EXPECT_EQ(host->GetPendingChartCount(), 1);
  Body none(48);
  none.Text(0, 9, "SHFE").Text(9, 31, "cu2701").Text(44, 4, "0000");
  EXPECT_EQ(Reply(*host, 1271, none.bytes, 0, tag.c_str()), 1);
  // A count beyond the body reads only the rows that are there.
  Body overstated = reply;
  overstated.Text(44, 4, "0009");
  EXPECT_EQ(Reply(*host, 1271, overstated.bytes, 0, tag.c_str()), 1);

  CString text;
  text.LoadString(60983);
  EXPECT_EQ(Reply(*host, 1271, reply.bytes, 0, "FFFFFFF0"), 0);
  EXPECT_EQ(play_.hostMessages.back().strText, text);
  Body stranger = reply;
  stranger.Text(9, 31, "zz9999");
  EXPECT_EQ(Reply(*host, 1271, stranger.bytes, 0, tag.c_str()), 1);
  text.LoadString(60984);
  EXPECT_EQ(play_.hostMessages.back().strText, text);

  SPOT_DAILY_REC rec;
  autopanel::FillDailyRecord(rec, reply.bytes.data() + 48);
  EXPECT_EQ(rec.date, 20270104);
  EXPECT_DOUBLE_EQ(rec.open, 70000);
  EXPECT_DOUBLE_EQ(rec.close, 70100);
  EXPECT_EQ(rec.volume, 5000u);
  EXPECT_EQ(rec.money, 123456789012345ull);
}

// The first tick after a registration, ticks and order books reach the strategy; an item of a
// symbol the master does not know is skipped and the rest still go.
TEST_F(MarketRoadTest, PushedQuotesAndBooksBecomeTheStrategysUpdates) {
  auto host = Host(Strategy("live", MarketData("MD", "cu2701", "SHFE"), kScript));
  ASSERT_NE(host, nullptr);
  ASSERT_NE(host->Run(), 0);
  ASSERT_EQ(Reply(*host, 1130, Quote("cu2701", "SHFE", 70010).bytes), 1);
  std::string first = Tick("cu2701", "SHFE", 70011);
  std::string stranger = Tick("zz9999", "SHFE", 1);
  std::string second = Tick("cu2701", "SHFE", 70012);
  std::string book = Book("cu2701", "SHFE", 70009);
  std::string other = Tick("cu2701", "SHFE", 70013);
  Push(*host, TIV_PUSH_FIRST_TICK, first);
  Push(*host, TIV_PUSH_TICK, stranger);
  Push(*host, TIV_PUSH_TICK, second);
  Push(*host, TIV_PUSH_HOKA, book);
  Push(*host, TIV_PUSH_EXTRA, other);
  const std::string code = CCodeTableMan::GetDisplayShorCodeString(Code("cu2701")).GetString();
  const std::string expected = "20001:" + code + ";20001:" + code + ";20002:" + code;
  ASSERT_TRUE(PumpUntil([&] { return Eval(*host->GetCore(), "seen.join(';')") == expected; }))
      << Eval(*host->GetCore(), "seen.join(';')");

  SPOT_TICK_UPDATE t;
  autopanel::FillTickUpdate(t, first.data());
  EXPECT_DOUBLE_EQ(t.current, 70011);
  EXPECT_EQ(t.flagChar, '5');
  EXPECT_EQ(t.volume, 3);
  EXPECT_EQ(t.volumeTotal, 99);
  EXPECT_EQ(t.openInterest, 4321);
  EXPECT_EQ(t.businessDate, 20270105);
  SPOT_DEPTH_REC d;
  autopanel::FillDepthUpdate(d, book.data());
  EXPECT_DOUBLE_EQ(d.levels[0].bid, 70009);
  EXPECT_EQ(d.askTotalAmount, 7);
  EXPECT_EQ(d.bidTotalAmount, 8);
}

// The delivered strategies trade by their own rules on the quotes they are given: the moving
// averages' cross buys and its reverse sells back; the breakout buys a new high and its stop
// sells back below the entry. Their account is bound as the setting dialog binds it.
TEST_F(MarketRoadTest, TheDeliveredStrategiesOrderByTheirOwnRules) {
  frame_->AddAccount("demo01", "pw");
  const std::vector<double> flat(20, 70000);
  struct Order {
    int nClass;  // SPOT_ORDER_NOTE's: 0 buy, 4 exit long
    double dPrice;
    int nQuantity;
  };
  struct Case {
    const char* name;
    std::vector<double> ticks;  // after the 20 flat ones
    std::vector<Order> orders;  // at the limits of the quote reply
  } const cases[] = {
      // Short 5 over long 20: 70100 lifts the short average above; the fall puts it below.
      {"MACross", {70100, 70200, 70200, 69000, 69000, 69000}, {{0, 77000, 1}, {4, 63000, 1}}},
      // A price over the last 20 buys; 100 points under the entry sells; nothing more after.
      {"Breakout", {70010, 69950, 69910, 69000, 70005}, {{0, 77000, 1}, {4, 63000, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    play_.orders.clear();
    const std::filesystem::path file = folder_ / "Spot" / (std::string(c.name) + ".qssx");
    std::filesystem::copy_file(runFolder_ / "Spot" / file.filename(), file, std::filesystem::copy_options::overwrite_existing);
    auto host = Host(file.string());
    ASSERT_NE(host, nullptr);
    CPtrArray accounts;
    host->GetAccounts(accounts);
    ASSERT_EQ(accounts.GetSize(), 1);
    auto* account = static_cast<SPOT_ACCOUNT_ITEM*>(accounts[0]);
    *account->pAccountNumber = *account->pDisplayAccountNumber = "demo01";
    ASSERT_NE(host->Run(), 0);
    ASSERT_EQ(Reply(*host, 1130, Quote("cu2701", "SHFE", 70000).bytes), 1);
    std::vector<std::string> ticks;
    for (double price : flat) ticks.push_back(Tick("cu2701", "SHFE", price));
    for (double price : c.ticks) ticks.push_back(Tick("cu2701", "SHFE", price));
    for (size_t i = 0; i < ticks.size(); ++i) Push(*host, i == 0 ? TIV_PUSH_FIRST_TICK : TIV_PUSH_TICK, ticks[i]);
    // Every tick delivered: the strategy has seen the last price.
    const std::string last = std::to_string(static_cast<int>(c.ticks.back()));
    ASSERT_TRUE(PumpUntil([&] { return Eval(*host->GetCore(), "Cu.current") == last; }))
        << Eval(*host->GetCore(), "Cu.current");
    ASSERT_EQ(play_.orders.size(), c.orders.size());
    for (size_t i = 0; i < c.orders.size(); ++i) {
      EXPECT_EQ(play_.orders[i].nOrderClass, c.orders[i].nClass) << i;
      EXPECT_DOUBLE_EQ(play_.orders[i].dPrice, c.orders[i].dPrice) << i;
      EXPECT_EQ(play_.orders[i].nQuantity, c.orders[i].nQuantity) << i;
      EXPECT_EQ(std::string(play_.orders[i].strAccount), "demo01") << i;
    }
  }
}

// The delivered delta hedge: on each quote of cu2702 it sums the account's cu2702 options'
// deltas and the future's lots and, outside the band of 1 lot, sends one order of minus the
// rounded net delta, closing the opposite future position when that covers it; the next
// quote waits for that order. The lots and the order's kind are worked out here from the
// positions and deltas.
TEST_F(MarketRoadTest, TheDeliveredDeltaHedgeOrdersMinusTheRoundedNetDelta) {
  frame_->AddAccount("demo01", "pw");
  const std::string fut = CCodeTableMan::GetDisplayShorCodeString(Code("cu2702")).GetString();
  const std::map<std::string, double> deltas = {
      {"cu2702C78000", 0.42}, {"cu2702P76000", -0.35}, {"cu2702C76000", 0.6}, {"cu2702P80000", -0.5},
      {"cu2701C70000", 0.5}};
  struct Case {
    const char* name;
    std::vector<Position> positions;
  } const cases[] = {
      // The demo account: 1 + 2 x 0.42 + 3 x 0.35 = 2.89, sold as 3 new lots; cu2701's call is
      // another underlying's.
      {"the demo book", {{fut, 2, 1}, {"cu2702C78000", 2, 2}, {"cu2702P76000", 1, 3}, {"cu2701C70000", 2, 5}}},
      {"inside the band", {{"cu2702C78000", 2, 2}}},
      {"short calls are bought back", {{"cu2702C76000", 1, 4}}},                 // -2.4: buy 2
      {"a short future covers the buy", {{fut, 1, 2}, {"cu2702C78000", 2, 2}}},  // -1.16: exit short 1
      {"a long future covers the sale", {{fut, 2, 3}, {"cu2702P80000", 2, 1}}},  // 2.5: exit long 3
      {"a held option without its delta", {{fut, 2, 5}, {"cu2702C77000", 2, 1}}},
  };
  PositionBook book;
  DeltaBoard board;
  board.deltas = deltas;
  ISpotAccountInfo* const saved = CWrapSpotCore::GetIAccountInfo();
  CWrapSpotCore::SetIAccountInfo(&book);
  const std::filesystem::path file = folder_ / "Spot" / "DeltaHedge.qssx";
  std::filesystem::copy_file(runFolder_ / "Spot" / file.filename(), file, std::filesystem::copy_options::overwrite_existing);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    play_.orders.clear();
    book.rows = c.positions;
    // The rule, worked out independently.
    double net = 0;
    int longs = 0, shorts = 0;
    bool known = true;
    for (const Position& p : c.positions) {
      const int sign = p.side == 2 ? 1 : -1;
      if (p.code == fut) {
        net += sign * p.count;
        (sign > 0 ? longs : shorts) += p.count;
      } else if (p.code.rfind("cu2702", 0) == 0) {
        auto it = deltas.find(p.code);
        if (it == deltas.end()) known = false;
        else net += sign * p.count * it->second;
      }
    }
    const int lots = known && std::fabs(net) > 1 ? -static_cast<int>(std::lround(net)) : 0;
    const int orderClass = lots > 0 ? (shorts >= lots ? 5 : 0) : (longs >= -lots ? 4 : 1);

    auto host = Host(file.string());
    ASSERT_NE(host, nullptr);
    host->GetCore()->SetISpotOptionInfo("cu2702", static_cast<ISpotOptionInfo*>(&board));
    CPtrArray accounts;
    host->GetAccounts(accounts);
    ASSERT_EQ(accounts.GetSize(), 1);
    auto* account = static_cast<SPOT_ACCOUNT_ITEM*>(accounts[0]);
    *account->pAccountNumber = *account->pDisplayAccountNumber = "demo01";
    ASSERT_NE(host->Run(), 0);
    ASSERT_EQ(Reply(*host, 1130, Quote("cu2702", "SHFE", 70000).bytes), 1);
    // Three checks: the first orders, the later ones wait for its fill.
    std::vector<std::string> ticks = {Tick("cu2702", "SHFE", 70010), Tick("cu2702", "SHFE", 70020),
                                      Tick("cu2702", "SHFE", 70030)};
    for (size_t i = 0; i < ticks.size(); ++i) Push(*host, i == 0 ? TIV_PUSH_FIRST_TICK : TIV_PUSH_TICK, ticks[i]);
    ASSERT_TRUE(PumpUntil([&] { return Eval(*host->GetCore(), "Fut.current") == "70030"; }))
        << Eval(*host->GetCore(), "Fut.current");
    ASSERT_EQ(play_.orders.size(), lots != 0 ? 1u : 0u) << "net delta " << net;
    if (lots == 0) continue;
    EXPECT_EQ(play_.orders[0].nOrderClass, orderClass);
    EXPECT_EQ(play_.orders[0].nQuantity, std::abs(lots));
    EXPECT_DOUBLE_EQ(play_.orders[0].dPrice, lots > 0 ? 77000 : 63000);
    EXPECT_EQ(std::string(play_.orders[0].strAccount), "demo01");
  }
  CWrapSpotCore::SetIAccountInfo(saved);
}

class MarketRoadThreadTest : public MarketRoadTest {
 protected:
  // Quotes of cu2701 a point apart from 70011.
  static std::vector<testframe::PushRecord> Rising(int first, int count) {
    std::vector<testframe::PushRecord> records;
    for (int i = first; i < first + count; ++i) records.push_back({TIV_PUSH_TICK, Tick("cu2701", "SHFE", 70011 + i)});
    return records;
  }
};

// Quotes pushed from another thread while the host hands them to its running strategy and
// the strategy is read, then while the host closes: the strategy ends on the last quote,
// and the closed host leaves the pusher no receiver.
TEST_F(MarketRoadThreadTest, QuotesFromAnotherThreadWhileTheStrategyRunsAndTheHostCloses) {
  testframe::CPushFeed feed(testframe::CPushFeed::Head::Realtime, *frame_, WM_TIV_REGISTER_REALTIME);
  auto host = Host(Strategy("live", MarketData("MD", "cu2701", "SHFE"), kScript));
  ASSERT_NE(host, nullptr);
  ASSERT_NE(host->Run(), 0);
  ASSERT_EQ(Reply(*host, 1130, Quote("cu2701", "SHFE", 70010).bytes), 1);
  ASSERT_EQ(feed.Receivers(), 1);
  feed.Start(Rising(0, 200));
  std::string current;
  EXPECT_TRUE(feed.ServeUntil(
      [&] {
        host->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        current = Eval(*host->GetCore(), "String(MD.current)");
      },
      [&] { return feed.Ended() && current == "70210"; }))
      << current;
  EXPECT_EQ(feed.Refused(), 0);
  EXPECT_NE(Eval(*host->GetCore(), "seen.length"), "0");

  feed.Start(Rising(200, 400));
  ASSERT_TRUE(feed.ServeUntil([] {}, [&] { return feed.Queued() >= 300; }));
  host->DestroyWindow();
  EXPECT_EQ(feed.Receivers(), 0) << "the stopped receiver is out of the table";
  const int queued = feed.Queued();
  EXPECT_TRUE(feed.ServeUntil([] {}, [&] { return feed.Ended(); }));
  EXPECT_EQ(feed.Queued(), queued) << "nothing reached the closed host's receiver";
}

}  // namespace marketroad_test
