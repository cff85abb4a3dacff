// MarketData and MarketDataFX over a host that records their requests and item queries: the
// requests of a live run, which object takes which answer, the quote's properties, the book,
// the previous and investor days, the tick queries, each update kind and the release.
#include <cstdio>
#include <cstring>

#include "autoshared/messages.h"
#include "engine_support.h"

namespace marketdata_tests {

using engine_test::EngineTest;
using Texts = std::vector<std::string>;

// An address that is compared and never dereferenced; it shows whether the quote's record is
// passed on to the host.
CODE_TABLE* const kTable = reinterpret_cast<CODE_TABLE*>(static_cast<uintptr_t>(0x5150));

// Records the requests (kind:detail) and the owners of the daily ones; answers the item queries
// by their arguments and notes whether the quote's own symbol record came with them.
class MarketHost : public engine_test::TestHost {
 public:
  // The type behind pDetail depends on the kind: a CString for a quote, a request struct for daily
  // and investor data. A cast for the wrong kind would read foreign memory.
  int RequestData(SPOT_DATA_REQ* req) override {
    std::string detail;
    if (req->nKind == SPOT_DATA_QUOTE) detail = static_cast<CString*>(req->pDetail)->GetString();
    if (req->nKind == SPOT_DATA_DAILY) {
      const auto* d = static_cast<SPOT_DAILY_REQ*>(req->pDetail);
      // The owner is kept because a daily answer finds its object through this pointer, not
      // through the symbol.
      owners.push_back(d->pOwner);
      detail = std::string(d->strCode.GetString()) + "," + std::to_string(d->nCount) + "," + std::to_string(d->nPeriod) +
               "," + std::to_string(d->nReserved);
    }
    if (req->nKind == SPOT_DATA_INVESTOR) {
      const auto* d = static_cast<SPOT_INVESTOR_REQ*>(req->pDetail);
      detail = std::string(d->strCode.GetString()) + "," + std::to_string(d->nCount);
    }
    data.push_back(std::to_string(req->nKind) + ":" + detail);
    const size_t n = data.size() - 1;
    // The n-th request gets the n-th prepared answer and later ones get 1, so {1, -1} accepts the
    // first and fails the second.
    return n < answers.size() ? answers[n] : 1;
  }
  double GetPriceInfo(CODE_TABLE* t, int field) override {
    Note(t, "info " + std::to_string(field));
    // The value carries the field number: 6.25 in a script means that field 6 was asked.
    return field + 0.25;
  }
  CString GetUnderlyingCode(CODE_TABLE* t, int field) override {
    Note(t, "text " + std::to_string(field));
    // Four bytes for two characters, so a script that sees a length of 2 got the text decoded.
    return "\xB3\xC1\xCE\xC4";  // 沉文, GB18030
  }
  double GetTickSize(CODE_TABLE* t, double price) override {
    char text[64];
    std::snprintf(text, sizeof text, "tick %g", price);
    Note(t, text);
    return 0.2;
  }
  double GetTickValue(CODE_TABLE* t) override {
    Note(t, "value");
    return 300;
  }
  CString ConvertDecimalToNBases(double value, CODE_TABLE* t) override {
    char text[64];
    std::snprintf(text, sizeof text, "to %g", value);
    Note(t, text);
    return "\xD6\xD0 1'2";  // 中 1'2
  }
  double ConvertNBasesToDecimal(const char* text, CODE_TABLE* t) override {
    Note(t, std::string("from ") + text);
    return 1.5;
  }
  // A query with another record than the quote's is marked, so an exact comparison of the calls
  // also checks the record.
  void Note(CODE_TABLE* t, const std::string& what) { calls.push_back((t == kTable ? "" : "other table: ") + what); }

  Texts data;
  std::vector<void*> owners;
  std::vector<int> answers;
  Texts calls;
};

// Taken for messages without parameters; with further arguments the template below formats them.
std::string Error(const char* kind, int n) { return std::string(kind) + ": " + autoshared::GetSpotMsg(n); }
template <typename... A>
std::string Error(const char* kind, int n, A... args) {
  // The arguments go on to a printf-like Format, so texts must come as const char pointers and not
  // as std::string.
  CString t;
  t.Format(autoshared::GetSpotMsg(n), args...);
  return std::string(kind) + ": " + t.GetString();
}

// A quote record of the key with distinct values in every field the script reads.
SPOT_QUOTE_REC Quote(const char* key) {
  SPOT_QUOTE_REC q;
  std::memset(&q, 0, sizeof q);
  // The key field is padded with blanks and has no terminator; the key given must fit into it.
  std::memset(q.key, ' ', sizeof q.key);
  std::memcpy(q.key, key, std::strlen(key));
  q.date = 20270104;
  q.time = 3000000000u;  // above INT32_MAX: read unsigned
  q.category = 3;
  q.categoryEx = 4;
  q.tradeUnit = 300;
  q.expirationDate = 20270115;
  q.settlementDate = 20270118;
  q.remainDay = 11;
  q.settlementPrice = 3999.5;
  q.codeTable = kTable;
  q.current = 4001.2;
  q.contrast = 1.2;
  q.open = 4000;
  q.high = 4010;
  q.low = 3990;
  q.volume = 12;
  q.volumeTotal = 3456;
  q.openInterest = 789;
  q.limitUp = 4399.6;
  q.limitDn = 3599.4;
  q.prevClose = 4000.5;
  q.businessDate = 20270105;
  for (int i = 0; i < 10; ++i) {
    // Bids fall and asks rise by 1 a level, and the four amounts and counts start ten apart. Level
    // 10 is index 9: bid 3992, ask 4010.2, counts 39 and 49.
    q.depth.levels[i] = {4001.0 - i, 4001.2 + i, 10 + i, 20 + i, 30 + i, 40 + i};
  }
  q.depth.bidTotalAmount = 101;
  q.depth.askTotalAmount = 102;
  q.depth.bidTotalCount = 103;
  q.depth.askTotalCount = 104;
  q.depth.expectedPrice = 4000.8;
  q.creditRatio = 0.15;
  return q;
}

// Daily records whose fields tell their index: close n + 0.5, date 20260100 + n.
std::vector<SPOT_DAILY_REC> Days(int n) {
  std::vector<SPOT_DAILY_REC> days(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    SPOT_DAILY_REC& d = days[static_cast<size_t>(i)];
    std::memset(&d, 0, sizeof d);
    d.date = 20260100 + i;
    d.open = i + 0.1;
    d.high = i + 0.2;
    d.low = i + 0.3;
    d.close = i + 0.5;
    // Above the largest signed 32-bit number, so a signed read would come out negative.
    d.volume = 4000000000u;
    d.openInterest = 7;
    // Starts at 2^63, where a signed read turns negative. Doubles are 2048 apart there, so the
    // step keeps the days distinct after conversion.
    d.money = 0x8000000000000000ull + static_cast<unsigned long long>(i) * 2048;
    d.upVol = 1;
    d.dnVol = 2;
    d.upTicks = 3;
    d.dnTicks = 4;
    // Negative, to show that this field is read as signed, unlike the volume.
    d.asks = -5;
    d.bids = 6;
  }
  return days;
}

class MarketDataTest : public EngineTest {
 protected:
  // A strategy with the MarketData elements given, run live; the quote answers come later.
  void Open(CWrapSpotCore& engine, const std::string& objects, const std::string& script = "") {
    // Creates the engine and leaves Run to the caller, as some tests read the object before or
    // without a run.
    const std::string path = Strategy("market", objects, script);
    ASSERT_EQ(engine.Create(path.c_str(), &host_, &parent_), 1) << ::testing::PrintToString(host_.messages);
  }
  // The result is 1 when an object took the answer and 0 when it belonged to none.
  static int Answer(CWrapSpotCore& engine, int kind, void* data) {
    SPOT_DATA_RCV reply{kind, data};
    return engine.RcvData(&reply);
  }
  // Pads the key as the quote's is and stamps a fixed date and time, which the tests then look
  // for. The payload must be of the type that the kind calls for.
  static int Feed(CWrapSpotCore& engine, int kind, const char* key, void* payload) {
    SPOT_UPDATE_REC rec{};
    std::memset(rec.szKey, ' ', sizeof rec.szKey);
    std::memcpy(rec.szKey, key, std::strlen(key));
    rec.nDate = 20270106;
    rec.nTime = 93001;
    rec.pPayload = payload;
    SPOT_UPDATE_RCV update{kind, &rec};
    return engine.RcvUpdate(&update);
  }
  // A started strategy of one MarketData "S" of IF2701 with 20 previous days and 3 investor
  // days; its quote answered, the other two kinds still awaited (unless bAll).
  void StartDaily(CWrapSpotCore& engine) {
    Open(engine, "<Object Name=\"S\" Type=\"3\" FullCode=\"IF2701\" ItemName=\"IF\" ShortCode=\"IF01\" ExchangeCode=\"CFX\" "
                 "PrevDay=\"1\" PrevDayCount=\"20\" InvestorDay=\"1\" InvestorDayCount=\"3\"/>");
    // The run comes before the answer, since it is the run that sends the requests being answered.
    ASSERT_EQ(engine.Run(0), 1);
    SPOT_QUOTE_REC quote = Quote("IF2701");
    ASSERT_EQ(Answer(engine, SPOT_DATA_QUOTE, &quote), 1);
  }

  // Hides the base fixture's host, so the tests here and the helpers above work with the recording
  // one.
  MarketHost host_;
};

TEST_F(MarketDataTest, RequestsGoOutInOrderAndStopAtTheFirstFailure) {
  const std::string objects = "<Object Name=\"S\" Type=\"3\" FullCode=\"IF2701\" PrevDay=\"1\" PrevDayCount=\"20\" "
                              "InvestorDay=\"1\" InvestorDayCount=\"3\"/>";
  // An empty answer list accepts all three requests. 0 and -1 both count as failure; the failed
  // request is still recorded, but none after it. The 21 is the 20 days asked plus one.
  const struct {
    std::vector<int> answers;
    int run;
    Texts sent;
  } rows[] = {
      {{}, 1, {"1:IF2701", "2:IF2701,21,4,0", "4:IF2701,3"}},
      {{0}, 0, {"1:IF2701"}},
      {{1, -1}, 0, {"1:IF2701", "2:IF2701,21,4,0"}},
      {{1, 1, 0}, 0, {"1:IF2701", "2:IF2701,21,4,0", "4:IF2701,3"}},
  };
  for (const auto& row : rows) {
    host_.data.clear();
    host_.answers = row.answers;
    // A new engine for each row, as a run that failed must not affect the next.
    CWrapSpotCore engine;
    Open(engine, objects);
    EXPECT_EQ(engine.Run(0), row.run) << row.answers.size();
    EXPECT_EQ(host_.data, row.sent);
  }
  // A verification asks nothing; without previous or investor days only the quote is asked.
  host_.data.clear();
  host_.answers.clear();
  {
    CWrapSpotCore engine;
    Open(engine, objects);
    EXPECT_EQ(engine.Run(1), 1);
    EXPECT_TRUE(host_.data.empty());
  }
  CWrapSpotCore engine;
  // PrevDayCount without PrevDay="1" asks for no daily data.
  Open(engine, "<Object Name=\"S\" Type=\"3\" FullCode=\"IF2701\" PrevDayCount=\"20\"/>");
  EXPECT_EQ(engine.Run(0), 1);
  EXPECT_EQ(host_.data, Texts{"1:IF2701"});
}

TEST_F(MarketDataTest, EachAnswerIsTakenByTheObjectsItBelongsTo) {
  CWrapSpotCore engine;
  Open(engine,
       "<Object Name=\"A\" Type=\"3\" FullCode=\"IF2701   \" PrevDay=\"1\" PrevDayCount=\"2\" InvestorDay=\"1\" "
       "InvestorDayCount=\"1\"/><Object Name=\"B\" Type=\"3\" FullCode=\"IF2701\" PrevDay=\"1\" PrevDayCount=\"2\"/>",
       "var started = 0; function Main_OnStart() { started = 1; }");
  ASSERT_EQ(engine.Run(0), 1);
  // Two daily requests, in the order of the objects: the first owner is A's, the second B's.
  ASSERT_EQ(host_.owners.size(), 2u);
  // Kind 1: both objects of the symbol take it, trailing blanks aside.
  SPOT_QUOTE_REC quote = Quote("IF2701");
  EXPECT_EQ(Answer(engine, SPOT_DATA_QUOTE, &quote), 1);
  EXPECT_EQ(Eval(engine, "A.current + ' ' + B.current"), "4001.2 4001.2");
  // A key that is just the beginning of the symbol does not match.
  SPOT_QUOTE_REC other = Quote("IF27");
  EXPECT_EQ(Answer(engine, SPOT_DATA_QUOTE, &other), 0);
  // Kind 2: only the owner named in the answer.
  std::vector<SPOT_DAILY_REC> days = Days(3);
  // B asked second and is answered first; the order of the answers is free, and A still has no
  // days afterwards.
  SPOT_DAILY_REPLY forB{host_.owners[1], 3, days.data()};
  EXPECT_EQ(Answer(engine, SPOT_DATA_DAILY, &forB), 1);
  EXPECT_EQ(Eval(engine, "A.GetPrevCount() + ' ' + B.GetPrevCount()"), "-1 2");
  // The address of the local vector serves as an owner that no object has.
  SPOT_DAILY_REPLY stranger{&days, 3, days.data()};
  EXPECT_EQ(Answer(engine, SPOT_DATA_DAILY, &stranger), 0);
  SPOT_DAILY_REPLY forA{host_.owners[0], 3, days.data()};
  EXPECT_EQ(Answer(engine, SPOT_DATA_DAILY, &forA), 1);
  // Kind 4: only an exact match of the key, blanks included.
  SPOT_INVESTOR_REC investor{};
  investor.date = 20261231;
  SPOT_INVESTOR_REPLY trimmed{"IF2701", 1, &investor};
  EXPECT_EQ(Answer(engine, SPOT_DATA_INVESTOR, &trimmed), 0);
  EXPECT_EQ(Eval(engine, "typeof started"), "undefined");  // the script waits for every object's data
  SPOT_INVESTOR_REPLY exact{"IF2701   ", 1, &investor};
  EXPECT_EQ(Answer(engine, SPOT_DATA_INVESTOR, &exact), 1);
  // With A's investor data the last awaited answer is in, and the script is loaded and started
  // within that call.
  EXPECT_EQ(Eval(engine, "started + ' ' + A.GetInvestorInfoDate(1)"), "1 20261231");
}

TEST_F(MarketDataTest, PropertiesReadTheQuoteTheDataObjectAndTheHost) {
  CWrapSpotCore engine;
  Open(engine, "<Object Name=\"S\" Type=\"3\" FullCode=\"IF2701\" ItemName=\"\xB9\xC9\xD6\xB8\" ShortCode=\"IF01\" "
               "ExchangeCode=\"CFX\"/>");
  // Walks the object's enumerable members and keeps names and values of those that are not
  // functions, in the same order, so the two lists below can be read side by side.
  const std::string all =
      "var k = [], v = []; for (var n in S) { var x = S[n]; if (typeof x != 'function') { k.push(n); v.push(x); } } ";
  // Before the answer every number is 0 and the book reads zeros.
  EXPECT_EQ(Eval(engine, all + "v.filter(function (x) { return typeof x == 'number' && x != 0; }).join(',') + '|' + S.Ask(1)"),
            "6.25,4.25,5.25|0");  // only the host's item figures
  SPOT_QUOTE_REC quote = Quote("IF2701");
  ASSERT_EQ(Answer(engine, SPOT_DATA_QUOTE, &quote), 1);
  EXPECT_EQ(Eval(engine, all + "k.join(',')"),
            "askTotalAmount,askTotalCount,bidTotalAmount,bidTotalCount,businessDate,category,categoryEx,code,contrast,"
            "creditRatio,current,date,exchangeCode,expectedPrice,expirationDate,high,limitDn,limitUp,low,name,open,"
            "openInterest,prevClose,priceSize,remainDay,settlementDate,settlementPrice,tickSize,tickValue,time,tradeUnit,"
            "underlying,volume,volumeTotal");
  host_.calls.clear();
  // The order is that of the names above. priceSize, tickSize and tickValue are 6.25, 4.25 and
  // 5.25, the host's answers for fields 6, 4 and 5.
  EXPECT_EQ(Eval(engine, all + "v.join(',')"),
            "102,104,101,103,20270105,3,4,IF01,1.2,0.15,4001.2,20270104,CFX,4000.8,20270115,4010,3599.4,4399.6,3990,"
            "\xB9\xC9\xD6\xB8,4000,789,4000.5,6.25,11,20270118,3999.5,4.25,5.25,3000000000,300,\xB3\xC1\xCE\xC4,12,3456");
  // One query for each of the four host-backed properties, in the order of reading, and with the
  // quote's record since none is marked.
  EXPECT_EQ(host_.calls, (Texts{"info 6", "info 4", "info 5", "text 3"}));
  EXPECT_EQ(Eval(engine, "S.underlying.length + ' ' + S.name.length"), "2 2");
  // The assignment is ignored without an error, and the quote's value stays.
  EXPECT_EQ(Eval(engine, "S.current = 1; S.current"), "4001.2");
  // The book, level by level.
  EXPECT_EQ(Eval(engine, "[S.Bid(1), S.Ask(1), S.BidAmount(2), S.AskAmount(2), S.BidCount(10), S.AskCount(10)].join(',')"),
            "4001,4001.2,11,21,39,49");
  // Levels run from 1 to 10. These lie just outside or are negative, and the error names the
  // method, which is cut out of the call below.
  for (const char* call : {"S.Ask(0)", "S.Ask(11)", "S.BidCount(-1)"}) {
    const std::string name = std::string(call).substr(2, std::string(call).find('(') - 2);
    EXPECT_EQ(Eval(engine, call), Error("RangeError", 17, name.c_str())) << call;
  }
  EXPECT_EQ(Eval(engine, "S.Ask()"), Error("TypeError", 23, "Ask", 1));
  // The conversions and the tick queries with the quote's symbol record.
  host_.calls.clear();
  EXPECT_EQ(Eval(engine, "S.ConvertDecimalToNBases(2.5)"), "\xD6\xD0 1'2");
  EXPECT_EQ(Eval(engine, "S.ConvertNBasesToDecimal('1\\'2')"), "1.5");
  EXPECT_EQ(Eval(engine, "S.GetTickSize()"), "0.2");
  EXPECT_EQ(Eval(engine, "S.GetTickSize(3900)"), "0.2");
  // Too many arguments give a ReferenceError with message 25 here, while Ask reports its count as
  // a TypeError with message 23.
  EXPECT_EQ(Eval(engine, "S.GetTickSize(1, 2)"), Error("ReferenceError", 25, "GetTickSize", 1));
  EXPECT_EQ(Eval(engine, "S.GetTickValue(1, 2, 3)"), "300");
  // Without an argument the tick size is asked for the current price, 4001.2. The refused call
  // with two arguments did not reach the host.
  EXPECT_EQ(host_.calls, (Texts{"to 2.5", "from 1'2", "tick 4001.2", "tick 3900", "value"}));
}

TEST_F(MarketDataTest, ThePreviousDaysFamilyReadsDaysOneToCountLessOne) {
  // Record 0 is not counted as a previous day. Thirty records are cut to the 21 requested, which
  // leaves 20 days; five give 4; none gives -1.
  const struct {
    int records;  // in the answer, 20 asked (21 counted)
    const char* count;
    const char* range;  // the message 16 range's upper end
  } rows[] = {{30, "20", "20"}, {5, "4", "4"}, {0, "-1", "-1"}};
  for (const auto& row : rows) {
    CWrapSpotCore engine;
    StartDaily(engine);
    std::vector<SPOT_DAILY_REC> days = Days(row.records);
    // The host collects owners across the rows, so the one of this row's engine is the last.
    SPOT_DAILY_REPLY reply{host_.owners.back(), row.records, days.data()};
    ASSERT_EQ(Answer(engine, SPOT_DATA_DAILY, &reply), 1);
    EXPECT_EQ(Eval(engine, "S.GetPrevCount()"), row.count) << row.records;
    const int last = std::atoi(row.count);
    if (last >= 1) {
      const std::string n = std::to_string(last);
      // Day n is record n of the answer: with five records the last day is 4, which reads 4.5 and
      // 20260104.
      EXPECT_EQ(Eval(engine, "S.GetPrevClose(" + n + ") + ' ' + S.GetPrevDate(" + n + ")"),
                std::to_string(last) + ".5 " + std::to_string(20260100 + last));
    }
    // Both edges of the range. Without records last is -1, so both calls ask for day 0 and the
    // message gives the range 1 to -1.
    for (const std::string& call : {std::string("GetPrevClose(0)"), "GetPrevClose(" + std::to_string(last + 1) + ")"})
      EXPECT_EQ(Eval(engine, "S." + call), Error("ReferenceError", 16, "GetPrevClose", 1, last)) << call;
  }
  // Every field of a day, the unsigned ones and the 64-bit money above 2^63 positive.
  CWrapSpotCore engine;
  StartDaily(engine);
  std::vector<SPOT_DAILY_REC> days = Days(3);
  SPOT_DAILY_REPLY reply{host_.owners.back(), 3, days.data()};
  ASSERT_EQ(Answer(engine, SPOT_DATA_DAILY, &reply), 1);
  // Day 2 is record 2, so its prices are 2.1 to 2.5; -5 and 4000000000 show the signed and the
  // unsigned read.
  EXPECT_EQ(Eval(engine,
                 "['Asks','Bids','Close','Date','DnTicks','DnVol','High','Low','Open','OpenInterest','Volume','UpTicks',"
                 "'UpVol'].map(function (f) { return S['GetPrev' + f](2); }).join(',')"),
            "-5,6,2.5,20260102,4,2,2.2,2.3,2.1,7,4000000000,3,1");
  // The value is 2^63 + 4096, about 9.22e18.
  EXPECT_EQ(Eval(engine, "S.GetPrevMoney(2) > 9.2e18"), "true");
  EXPECT_EQ(Eval(engine, "S.GetPrevOpen()"), Error("TypeError", 23, "GetPrevOpen", 1));
  // Without previous days: count -1 and message 12.
  CWrapSpotCore none;
  Open(none, "<Object Name=\"T\" Type=\"3\" FullCode=\"IH2701\"/>");
  EXPECT_EQ(Eval(none, "T.GetPrevCount()"), "-1");
  // Message 12 comes before the range check: the object was not set up for previous days at all.
  EXPECT_EQ(Eval(none, "T.GetPrevOpen(1)"), Error("ReferenceError", 12));
}

TEST_F(MarketDataTest, TheInvestorMethodsCheckTheirRangesAndTheirData) {
  CWrapSpotCore engine;
  StartDaily(engine);
  const char* name = "GetInvestorInfoByCategory";
  // No investor answer yet: the date's range is 1 to 0 and the category read has message 34.
  EXPECT_EQ(Eval(engine, "S.GetInvestorInfoCount()"), "0");
  // With no days the upper end of the range is the count, 0, and so even day 1 is refused.
  EXPECT_EQ(Eval(engine, "S.GetInvestorInfoDate(1)"), Error("RangeError", 16, "GetInvestorInfoDate", 1, 0));
  EXPECT_EQ(Eval(engine, "S.GetInvestorInfoByCategory(1, 0, 1, 1)"), Error("ReferenceError", 34));
  SPOT_INVESTOR_REC days[2] = {};
  days[0].date = 20270104;
  days[1].date = 20270105;
  // The script passes category, half, item and day. The half counts from 0 and the others from 1,
  // so (12, 1, 2, 2) reads values[11][1][1] of the second record.
  days[1].values[11][1][1] = 7.5;  // category 12, half 1, item 2
  days[0].values[0][0][0] = 1.25;
  SPOT_INVESTOR_REPLY reply{"IF2701", 2, days};
  ASSERT_EQ(Answer(engine, SPOT_DATA_INVESTOR, &reply), 1);
  // Each argument is tried just outside its range, and the message gives that argument's own
  // limits. For the day the upper limit is the number of records received, 2.
  const struct {
    const char* call;
    std::string expected;
  } rows[] = {
      {"S.GetInvestorInfoCount()", "2"},
      {"S.GetInvestorInfoDate(1)", "20270104"},
      {"S.GetInvestorInfoDate(2)", "20270105"},
      {"S.GetInvestorInfoDate(3)", Error("RangeError", 16, "GetInvestorInfoDate", 1, 2)},
      {"S.GetInvestorInfoDate(0)", Error("RangeError", 16, "GetInvestorInfoDate", 1, 2)},
      {"S.GetInvestorInfoByCategory(12, 1, 2, 2)", "7.5"},
      {"S.GetInvestorInfoByCategory(1, 0, 1, 1)", "1.25"},
      {"S.GetInvestorInfoByCategory(13, 0, 1, 1)", Error("RangeError", 16, name, 1, 12)},
      {"S.GetInvestorInfoByCategory(0, 0, 1, 1)", Error("RangeError", 16, name, 1, 12)},
      {"S.GetInvestorInfoByCategory(1, 2, 1, 1)", Error("RangeError", 16, name, 0, 1)},
      {"S.GetInvestorInfoByCategory(1, 0, 3, 1)", Error("RangeError", 16, name, 1, 2)},
      {"S.GetInvestorInfoByCategory(1, 0, 1, 3)", Error("RangeError", 16, name, 1, 2)},
      {"S.GetInvestorInfoByCategory(1, 0, 1)", Error("TypeError", 23, name, 4)},
      {"S.GetInvestorInfoDate()", Error("TypeError", 23, "GetInvestorInfoDate", 1)},
  };
  for (const auto& row : rows) EXPECT_EQ(Eval(engine, row.call), row.expected) << row.call;
}

TEST_F(MarketDataTest, EachUpdateKindChangesItsFieldsAndNothingElse) {
  CWrapSpotCore engine;
  Open(engine, "<Object Name=\"S\" Type=\"3\" FullCode=\"IF2701\"/>",
       "var log = []; function Main_OnUpdateMarket(code, kind) { log.push(kind); }");
  ASSERT_EQ(engine.Run(0), 1);
  SPOT_QUOTE_REC quote = Quote("IF2701");
  ASSERT_EQ(Answer(engine, SPOT_DATA_QUOTE, &quote), 1);
  // Reads the same fields after each update, so a field that should have stayed is checked along
  // with those that change.
  const std::string read =
      "[S.date, S.time, S.current, S.contrast, S.open, S.high, S.low, S.volume, S.volumeTotal, S.openInterest, "
      "S.businessDate, S.limitUp, S.limitDn, S.prevClose, S.Bid(1), S.Ask(10), S.bidTotalAmount, S.expectedPrice].join(',')";
  EXPECT_EQ(Eval(engine, read),
            "20270104,3000000000,4001.2,1.2,4000,4010,3990,12,3456,789,20270105,4399.6,3599.4,4000.5,4001,4010.2,101,4000.8");
  // A trade: date, time and the trade fields; limits, previous close and the book stay.
  SPOT_TICK_UPDATE tick{4002.4, 0x35, 2.4, 4000.2, 4011, 3989, 3, 3459, 790, 20270106};
  // S.date and S.time come from the update record that Feed fills; the other changed fields come
  // from the payload.
  EXPECT_EQ(Feed(engine, SPOT_UPDATE_QUOTATION, "IF2701", &tick), 1);
  EXPECT_EQ(Eval(engine, read),
            "20270106,93001,4002.4,2.4,4000.2,4011,3989,3,3459,790,20270106,4399.6,3599.4,4000.5,4001,4010.2,101,4000.8");
  // A book: time and the whole book; date and trade fields stay.
  SPOT_DEPTH_REC book{};
  book.levels[0].bid = 4002;
  book.levels[9].ask = 4012;
  book.bidTotalAmount = 55;
  book.expectedPrice = 4001.5;
  EXPECT_EQ(Feed(engine, SPOT_UPDATE_ASKSBIDS, "IF2701", &book), 1);
  EXPECT_EQ(Eval(engine, read),
            "20270106,93001,4002.4,2.4,4000.2,4011,3989,3,3459,790,20270106,4399.6,3599.4,4000.5,4002,4012,55,4001.5");
  // The limits, from a key that differs only in trailing blanks (the feed pads it).
  SPOT_LIMIT_UPDATE limits{4400.8, 3600.2};
  EXPECT_EQ(Feed(engine, SPOT_UPDATE_LIMITUPDN, "IF2701 ", &limits), 1);
  EXPECT_EQ(Eval(engine, "S.limitUp + ',' + S.limitDn + ',' + S.current"), "4400.8,3600.2,4002.4");
  // An update for a symbol that no object has is not taken, and the log below shows that the
  // handler was not called for it.
  EXPECT_EQ(Feed(engine, SPOT_UPDATE_QUOTATION, "IH2701", &tick), 0);
  EXPECT_EQ(Eval(engine, "log.join(',')"), "20001,20002,20005");
}

// The handler gets the code as the host shows it, plain ASCII or with a character of the code
// page; the handler called is the one the script holds at the update, also once it replaced it.
TEST_F(MarketDataTest, AnUpdateCallsTheHandlerTheScriptHoldsWithTheCodeShown) {
  CWrapSpotCore engine;
  // On its second call the handler replaces itself, so the third update shows whether the engine
  // calls the old function or the one the script now holds.
  Open(engine, "<Object Name=\"S\" Type=\"3\" FullCode=\"IF2701\"/>",
       "var log = []; function Main_OnUpdateMarket(code, kind) { log.push(code + '/' + code.length);"
       " if (log.length == 2) Main_OnUpdateMarket = function (c) { log.push('new ' + c); }; }");
  ASSERT_EQ(engine.Run(0), 1);
  SPOT_QUOTE_REC quote = Quote("IF2701");
  ASSERT_EQ(Answer(engine, SPOT_DATA_QUOTE, &quote), 1);
  SPOT_TICK_UPDATE tick{4002.4, 0x35, 2.4, 4000.2, 4011, 3989, 3, 3459, 790, 20270106};
  EXPECT_EQ(Feed(engine, SPOT_UPDATE_QUOTATION, "IF2701", &tick), 1);
  host_.displayPrefix = "\xB9\xC9:";  // one character of the code page
  EXPECT_EQ(Feed(engine, SPOT_UPDATE_QUOTATION, "IF2701", &tick), 1);
  EXPECT_EQ(Feed(engine, SPOT_UPDATE_QUOTATION, "IF2701", &tick), 1);
  host_.displayPrefix = "";
  EXPECT_EQ(Feed(engine, SPOT_UPDATE_QUOTATION, "IF2701", &tick), 1);
  // Both lengths are 8: "D:" is two characters, and the prefix of three bytes is also two, one
  // double-byte character and a colon, before the six of the code.
  EXPECT_EQ(Eval(engine, "log.join('|')"), "D:IF2701/8|\xB9\xC9:IF2701/8|new \xB9\xC9:IF2701|new IF2701");
}

TEST_F(MarketDataTest, ReleaseEmptiesCodeNameAndSeriesButNotTheQuote) {
  CWrapSpotCore engine;
  StartDaily(engine);
  std::vector<SPOT_DAILY_REC> days = Days(3);
  SPOT_DAILY_REPLY reply{host_.owners.back(), 3, days.data()};
  ASSERT_EQ(Answer(engine, SPOT_DATA_DAILY, &reply), 1);
  SPOT_INVESTOR_REC investor{};
  SPOT_INVESTOR_REPLY investors{"IF2701", 1, &investor};
  ASSERT_EQ(Answer(engine, SPOT_DATA_INVESTOR, &investors), 1);
  EXPECT_EQ(Eval(engine, "Main.RemoveMarketData(S)"), "true");
  // The host is told the symbol, so the code must be passed on before the object empties it.
  EXPECT_EQ(host_.removed, Texts{"IF2701"});
  // The exchange code and the quote's price remain readable after the release.
  EXPECT_EQ(Eval(engine, "'[' + S.code + '][' + S.name + '] ' + S.exchangeCode + ' ' + S.current"), "[][] CFX 4001.2");
  EXPECT_EQ(Eval(engine, "S.GetPrevCount() + ' ' + S.GetInvestorInfoCount()"), "-1 0");
  // The same message as for an object that was never set up for previous days.
  EXPECT_EQ(Eval(engine, "S.GetPrevClose(1)"), Error("ReferenceError", 12));
}

// ---- MarketDataFX ------------------------------------------------------------------------------

SPOT_FX_QUOTE_REC FxQuote(const char* key) {
  SPOT_FX_QUOTE_REC q;
  // Zeroed first, so that fields not set below are defined; the key is blank-padded and must fit
  // its field.
  std::memset(&q, 0, sizeof q);
  std::memset(q.key, ' ', sizeof q.key);
  std::memcpy(q.key, key, std::strlen(key));
  q.time = 101500;
  q.category = 9;
  q.categoryEx = 10;
  q.codeTable = kTable;
  q.businessDate = 20270104;
  q.buy = 1.1012;
  q.sell = 1.1014;
  q.low = 1.1;
  q.high = 1.11;
  q.spread = 2;
  q.pipcost = 10;
  q.interestbuy = 0.5;
  q.interestsell = -0.25;
  return q;
}

TEST_F(MarketDataTest, MarketDataFXReadsItsQuoteTwoPriceSetsAndItsUpdates) {
  // The key: a name field of 31 characters and a code field of 9, blank-padded.
  const std::string key = std::string("EURUSD") + std::string(25, ' ') + "EU" + std::string(7, ' ');
  CWrapSpotCore engine;
  Open(engine,
       "<Object Name=\"F\" Type=\"15\" FullCode=\"" + key + "\" ItemName=\"Euro\" PrevDay=\"1\" PrevDayCount=\"5\"/>",
       "var log = []; function Main_OnUpdateMarket(code, kind) { log.push(kind); }");
  ASSERT_EQ(engine.Run(0), 1);
  // The key goes out whole, inner and trailing blanks included, and the daily count is again one
  // more than the days asked: 5 + 1.
  EXPECT_EQ(host_.data, (Texts{"1:" + key, "2:" + key + ",6,4,0"}));
  // Before any answer the count is -1 and the prices are 0.
  EXPECT_EQ(Eval(engine, "F.GetPrevCount() + ' ' + F.buy"), "-1 0");
  EXPECT_EQ(Eval(engine, "F.GetPrevDate(1)"), Error("ReferenceError", 12));
  SPOT_FX_QUOTE_REC quote = FxQuote("EURUSD");
  EXPECT_EQ(Answer(engine, SPOT_DATA_QUOTE, &quote), 0);  // the name field alone is not the key
  quote = FxQuote(key.c_str());
  ASSERT_EQ(Answer(engine, SPOT_DATA_QUOTE, &quote), 1);
  std::vector<SPOT_FX_DAILY_REC> days(9);
  // Record i has two sets of prices, i + 0.1 to i + 0.4 and i + 0.6 to i + 0.9, so a value tells
  // its day and its set.
  for (int i = 0; i < 9; ++i) days[static_cast<size_t>(i)] = {0, 20260100 + i, 0, i + 0.1, i + 0.2, i + 0.3, i + 0.4,
                                                              i + 0.6, i + 0.7, i + 0.8, i + 0.9};
  // Nine records come for the six requested; the days are cut to 5. The FX records travel in the
  // same reply struct as the others.
  SPOT_DAILY_REPLY reply{host_.owners.back(), 9, days.data()};
  ASSERT_EQ(Answer(engine, SPOT_DATA_DAILY, &reply), 1);
  host_.calls.clear();
  // No filter this time, so the methods are listed too, after the properties.
  EXPECT_EQ(Eval(engine, "var k = []; for (var n in F) k.push(n); k.join(',')"),
            "businessDate,buy,category,categoryEx,code,fdm,high,interestbuy,interestsell,low,name,pipcost,sell,spread,"
            "ticksize,tickvalue,time,GetPrevCount,GetPrevOpen,GetPrevHigh,GetPrevLow,GetPrevClose,GetPrevDate");
  // Named one by one without the code, whose inner blanks are checked separately; fdm joins as an
  // empty text.
  EXPECT_EQ(Eval(engine, "['businessDate','buy','category','categoryEx','fdm','high','interestbuy','interestsell','low',"
                         "'name','pipcost','sell','spread','ticksize','tickvalue','time'].map(function (n) { return F[n]; }).join(',')"),
            "20270104,1.1012,9,10,,1.11,0.5,-0.25,1.1,Euro,10,1.1014,2,0.2,300,101500");
  // The tick size is asked with a price of 0 here, where MarketData passes its current price.
  EXPECT_EQ(host_.calls, (Texts{"tick 0", "value"}));
  // The trailing blanks are dropped and those between the two fields stay.
  EXPECT_EQ(Eval(engine, "'[' + F.code + ']'"), "[EURUSD" + std::string(25, ' ') + "EU]");
  // The second argument picks the price set: 1 takes the first, and 2, 0 and 7 take the second.
  // For day 1 the opens are 1.1 and 1.6. GetPrevDate takes the day alone.
  const struct {
    const char* call;
    std::string expected;
  } rows[] = {
      {"F.GetPrevCount()", "5"},
      {"F.GetPrevOpen(1, 1)", "1.1"},
      {"F.GetPrevOpen(1, 2)", "1.6"},
      {"F.GetPrevOpen(1, 0)", "1.6"},
      {"F.GetPrevOpen(1, 7)", "1.6"},
      {"[F.GetPrevHigh(5, 1), F.GetPrevLow(5, 1), F.GetPrevClose(5, 1), F.GetPrevClose(5, 2), F.GetPrevDate(5)].join(',')",
       "5.2,5.3,5.4,5.9,20260105"},
      {"F.GetPrevOpen(1)", Error("TypeError", 23, "GetPrevOpen", 2)},
      {"F.GetPrevDate(1, 1)", Error("TypeError", 23, "GetPrevDate", 1)},
      {"F.GetPrevClose(6, 1)", Error("ReferenceError", 16, "GetPrevClose", 1, 5)},
      {"F.GetPrevClose(0, 1)", Error("ReferenceError", 16, "GetPrevClose", 1, 5)},
  };
  for (const auto& row : rows) EXPECT_EQ(Eval(engine, row.call), row.expected) << row.call;
  // FX updates change the quote; a trade or book update changes nothing and is still reported.
  SPOT_FX_UPDATE fx{1.2, 1.21, 1.25, 1.15, 11, 3, 20270106};
  EXPECT_EQ(Feed(engine, SPOT_UPDATE_FX, key.c_str(), &fx), 1);
  // Filled with nines so that a field wrongly taken from it would stand out in the read below.
  SPOT_TICK_UPDATE tick{9, 0, 9, 9, 9, 9, 9, 9, 9, 9};
  EXPECT_EQ(Feed(engine, SPOT_UPDATE_QUOTATION, key.c_str(), &tick), 1);
  EXPECT_EQ(Eval(engine, "[F.buy, F.sell, F.high, F.low, F.pipcost, F.spread, F.businessDate, F.time, F.interestbuy].join(',')"),
            "1.2,1.21,1.25,1.15,11,3,20270106,93001,0.5");
  EXPECT_EQ(Eval(engine, "log.join(',')"), "20004,20001");
  EXPECT_EQ(Eval(engine, "Main.RemoveMarketData(F)"), "true");
  EXPECT_EQ(host_.removed, Texts{key});
  // As with MarketData, the release empties the code and the days, while the last buy price stays.
  EXPECT_EQ(Eval(engine, "'[' + F.code + '] ' + F.GetPrevCount() + ' ' + F.buy"), "[] -1 1.2");
}

}  // namespace marketdata_tests
