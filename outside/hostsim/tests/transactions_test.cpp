#include "transactions.h"

#include <cmath>
#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "record.h"
#include "test_client.h"
#include "test_data.h"
#include "wire.h"

namespace hostsim {
namespace {

using testing::SampleRequest;

// The client's rule for delivering an answer body of a TR: the minimum length and the
// counts in the body (decimal text, big-endian or host order) with their row sizes. A body
// here must hold exactly its rows, nothing after them.
struct ClientRule {
  int tr;
  int minimum;
  enum Count { None, Digits, BigEndian, Host } count = None;
  int countOffset = 0;
  int countSize = 0;
  int base = 0;  // where the rows start
  int row = 0;
};

const ClientRule kRules[] = {
    {101, 132, ClientRule::Digits, 128, 4, 132, 1}, {102, 1}, {103, 20}, {501, 62}, {502, 47}, {503, 17},
    {504, 13}, {509, 29}, {510, 358},
    {1001, 222, ClientRule::BigEndian, 218, 4, 222, 84},
    {1004, 4, ClientRule::BigEndian, 0, 4, 4, 194},
    {1026, 311},
    {1033, 55, ClientRule::BigEndian, 35, 4, 55, 4},
    {1093, 14}, {1100, 303},
    {1110, 5, ClientRule::Digits, 0, 5, 5, 358},
    {1111, 5, ClientRule::Digits, 0, 5, 5, 292},
    {1120, 55, ClientRule::Digits, 40, 4, 55, 90},
    {1121, 55, ClientRule::Digits, 40, 4, 55, 140},
    {1123, 56, ClientRule::Digits, 52, 4, 56, 168},
    {1130, 537},
    {1140, 45, ClientRule::Digits, 40, 5, 45, 83},
    {1202, 466}, {1222, 94}, {1223, 111}, {1238, 104},
    {1239, 8, ClientRule::BigEndian, 4, 4, 8, 79},
    {1271, 48, ClientRule::Digits, 44, 4, 48, 188},
    {4001, 211}, {4121, 47},
    {4122, 47, ClientRule::BigEndian, 43, 4, 47, 1},
    {4510, 10},
    {4526, 18, ClientRule::Digits, 16, 2, 18, 96},
    {4530, 89}, {4702, 15}, {4703, 0}, {6001, 71}, {6310, 56},
    {6320, 47, ClientRule::Digits, 42, 5, 47, 341},
    {6440, 36},
    {7001, 4, ClientRule::BigEndian, 0, 4, 4, 113},
    {7002, 392},
    {51000, 4, ClientRule::Host, 0, 4, 4, 408},
};

// Empty when the client takes the body, else why not.
std::string ClientRejects(int tr, const std::string& body, long long* rows = nullptr) {
  const ClientRule* rule = nullptr;
  for (const ClientRule& r : kRules)
    if (r.tr == tr) rule = &r;
  if (tr == 10 || tr == 500) return {};
  if (!rule) return "no rule";
  if (body.size() < size_t(rule->minimum)) return "shorter than " + std::to_string(rule->minimum);
  if (rule->count == ClientRule::None) return {};
  long long n = 0;
  const char* p = body.data() + rule->countOffset;
  switch (rule->count) {
    case ClientRule::Digits:
      for (int i = 0; i < rule->countSize; ++i) {
        if (p[i] < '0' || p[i] > '9') return "count is not digits";
        n = n * 10 + (p[i] - '0');
      }
      break;
    case ClientRule::BigEndian: n = static_cast<int32_t>(GetBE32(p)); break;
    case ClientRule::Host: {
      int32_t v;
      std::memcpy(&v, p, 4);
      n = v;
      break;
    }
    case ClientRule::None: break;
  }
  if (rows) *rows = n;
  if (body.size() != size_t(rule->base) + size_t(n) * size_t(rule->row))
    return "count " + std::to_string(n) + " and length " + std::to_string(body.size()) + " disagree";
  return {};
}

std::string WithAppHeader(std::string_view body) {
  std::string app(kAppHeaderSize, ' ');
  app[0] = app[1] = 'N';
  return app + std::string(body);
}

class TransactionsTest : public ::testing::Test {
 protected:
  TransactionsTest()
      : users_(UserStore::Parse(testing::TestUsersText(), "users.ini")),
        market_(testing::DemoInstruments(), 20261215),
        clock_(Clock::StartingAt(20261215, 93012)),
        tx_(market_, users_, clock_) {}

  Answer Call(int tr, std::string_view body, PortKind port = PortKind::Data, const HandleOptions& o = {}) {
    return tx_.Handle(port, session_, tr, WithAppHeader(body), o);
  }
  Answer LoginAs(const std::string& id, const std::string& broker = "9999", const HandleOptions& o = {}) {
    Record r(46);
    r.Text(0, 10, broker).Text(10, 15, id).Text(25, 20, "127.000.000.001").Char(45, 'C');
    return Call(501, r.bytes(), PortKind::Data, o);
  }

  UserStore users_;
  MarketData market_;
  Clock clock_;
  Transactions tx_;
  Session session_;
};

TEST_F(TransactionsTest, EveryRequestCodeIsAnsweredInAFormTheClientTakes) {
  ASSERT_EQ(LoginAs("demo01").result, kResultOk);
  for (int tr : Transactions::RequestCodes()) {
    SCOPED_TRACE("TR " + std::to_string(tr));
    std::string request = SampleRequest(tr);
    std::string why;
    ASSERT_TRUE(Transactions::CheckRequest(tr, request, &why)) << why;
    Answer a = tr == 10 ? tx_.Handle(PortKind::Data, session_, tr, {}) : Call(tr, request);
    if (tr == 59001 || tr == 59002) {
      EXPECT_EQ(a.result, kResultNoData);
      continue;
    }
    ASSERT_EQ(a.result, kResultOk) << a.message;
    EXPECT_EQ(ClientRejects(tr, a.body), "");
    if (tr == 502) {
      ASSERT_EQ(LoginAs("demo01").result, kResultOk);  // log back in after the log-out
    }
  }
}

TEST_F(TransactionsTest, ListsHoldTheRowsAsked) {
  ASSERT_EQ(LoginAs("demo01").result, kResultOk);
  long long rows = 0;
  Answer a = Call(1110, SampleRequest(1110));
  ASSERT_EQ(ClientRejects(1110, a.body, &rows), "");
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(a.body.substr(5 + 9, 6), std::string("cu2701"));
  EXPECT_EQ(a.body[5 + 358 + 9], 'I');  // the option, second
  a = Call(1140, SampleRequest(1140));
  ASSERT_EQ(ClientRejects(1140, a.body, &rows), "");
  EXPECT_EQ(rows, 30);
  EXPECT_EQ(a.body.substr(45, 8), "20261215");  // newest first
  a = Call(1111, SampleRequest(1111));
  ASSERT_EQ(ClientRejects(1111, a.body, &rows), "");
  EXPECT_EQ(size_t(rows), market_.OfExchange("CFFEX").size());
}

TEST_F(TransactionsTest, QuoteFieldsSitAtTheirOffsets) {
  ASSERT_EQ(LoginAs("demo01").result, kResultOk);
  const Quote& q = *market_.Find("cu2701");
  auto number = [](const std::string& body, size_t at, size_t n) { return std::stod(body.substr(at, n)); };
  Answer a = Call(1130, SampleRequest(1130));
  ASSERT_EQ(a.result, kResultOk);
  EXPECT_EQ(std::string(a.body.data(), 4), "SHFE");
  EXPECT_EQ(a.body[4], '\0');  // codes are NUL-padded, as the code tables hold them
  EXPECT_EQ(number(a.body, 40, 16), q.last);
  EXPECT_EQ(number(a.body, 173, 16), q.upper);
  EXPECT_EQ(number(a.body, 189, 16), q.lower);
  EXPECT_EQ(number(a.body, 257, 16), q.ask[0].price);
  EXPECT_EQ(number(a.body, 283, 16), q.bid[0].price);
  EXPECT_EQ(number(a.body, 257 + 52 * 4, 16), q.ask[4].price);
  a = Call(1100, SampleRequest(1100));
  EXPECT_EQ(number(a.body, 92, 16), q.last);
  EXPECT_EQ(number(a.body, 225, 16), q.upper);
  a = Call(1110, SampleRequest(1110));
  EXPECT_EQ(number(a.body, 5 + 40, 16), q.last);
  EXPECT_EQ(number(a.body, 5 + 322, 10), double(q.openInterest));
  // A chart's symbol prices: the price, the price the change counts from and the two limits,
  // in units of the last decimal, as the chart divides them.
  for (auto [exchange, code] : {std::pair{"SHFE", "cu2701"}, std::pair{"CFFEX", "IF2701"}}) {
    SCOPED_TRACE(code);
    const Quote& p = *market_.Find(code);
    const double scale = std::pow(10.0, p.decimals);
    Record key(40, '\0');
    key.Code(0, 9, exchange).Code(9, 31, code);
    a = Call(1238, key.bytes());
    ASSERT_EQ(a.result, kResultOk);
    ASSERT_EQ(a.body.size(), 104u);
    EXPECT_EQ(number(a.body, 40, 16), std::round(p.last * scale));
    EXPECT_EQ(number(a.body, 56, 16), std::round((p.last - p.change) * scale));
    EXPECT_EQ(number(a.body, 72, 16), std::round(p.upper * scale));
    EXPECT_EQ(number(a.body, 88, 16), std::round(p.lower * scale));
  }
  EXPECT_EQ(market_.Find("IF2701")->decimals, 1);
  // The chart data's head: the chart's base price and the bounds of its orders' prices.
  a = Call(1001, SampleRequest(1001));
  ASSERT_EQ(a.result, kResultOk);
  ASSERT_GE(a.body.size(), 222u);
  auto be = [&a](size_t at) {
    const auto* b = reinterpret_cast<const uint8_t*>(a.body.data()) + at;
    return static_cast<int32_t>(uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | uint32_t(b[3]));
  };
  EXPECT_EQ(be(166), q.last);
  EXPECT_EQ(be(170), q.last - q.change);
  EXPECT_EQ(be(186), q.preSettle);
  EXPECT_EQ(be(190), q.upper);
  EXPECT_EQ(be(194), q.lower);
}

TEST_F(TransactionsTest, LogInAnswerCarriesTheServerDateAndTime) {
  Answer a = LoginAs("demo01");
  ASSERT_EQ(a.result, kResultOk);
  ASSERT_EQ(a.body.size(), 142u);
  EXPECT_EQ(a.body.substr(126, 8), "20261215");
  EXPECT_EQ(a.body.substr(134, 4), "0930");  // HHMMSS00 from the clock started at 09:30:12
  EXPECT_EQ(a.body.substr(10, 6), "demo01");
  EXPECT_TRUE(session_.loggedIn);
  Answer t = Call(1093, "");
  ASSERT_EQ(t.body.size(), 16u);
  EXPECT_EQ(t.body.substr(0, 8), "20261215");
}

TEST_F(TransactionsTest, LogInRefusalsHaveTheirCodes) {
  struct Case {
    std::string id, broker;
    int32_t result;
  } cases[] = {
      {"nobody", "9999", kResultUnknownUser},
      {"demo01", "1111", kResultWrongBroker},
      {"off03", "9999", kResultUserDisabled},
      {"anyb04", "4321", kResultOk},  // a user without broker takes any
  };
  for (const Case& c : cases) {
    Answer a = LoginAs(c.id, c.broker);
    EXPECT_EQ(a.result, c.result) << c.id;
    EXPECT_EQ(session_.loggedIn, c.result == kResultOk) << c.id;
    if (c.result != kResultOk) {
      EXPECT_FALSE(a.message.empty()) << c.id;
    }
  }
  HandleOptions refuse;
  refuse.refuseLogin = true;
  refuse.refuseText = "维护中";
  Answer a = LoginAs("demo01", "9999", refuse);
  EXPECT_EQ(a.result, kResultLoginRefused);
  EXPECT_EQ(a.message, "维护中");
  EXPECT_FALSE(session_.loggedIn);
}

TEST_F(TransactionsTest, BadRequestsGetTheirResultCodes) {
  // Data before a log-in.
  EXPECT_EQ(Call(1130, SampleRequest(1130)).result, kResultNotLoggedIn);
  // The simulation port serves without a log-in.
  EXPECT_EQ(Call(1130, SampleRequest(1130), PortKind::Simulation).result, kResultOk);
  ASSERT_EQ(LoginAs("demo01").result, kResultOk);
  EXPECT_EQ(Call(4242, "").result, kResultUnknownTr);
  EXPECT_EQ(Call(1130, SampleRequest(1130) + "x").result, kResultBadRequest);
  EXPECT_EQ(Call(1130, SampleRequest(1130).substr(1)).result, kResultBadRequest);
  EXPECT_EQ(tx_.Handle(PortKind::Data, session_, 1130, "short").result, kResultBadRequest);  // no app header
  // A count that promises more rows than the body holds.
  std::string quotes = SampleRequest(1110);
  quotes[3] = '3';
  EXPECT_EQ(Call(1110, quotes).result, kResultBadRequest);
  Record unknown(40, '\0');
  unknown.Code(0, 9, "SHFE").Code(9, 31, "zz9999");
  Answer a = Call(1130, unknown.bytes());
  EXPECT_EQ(a.result, kResultUnknownSymbol);
  EXPECT_NE(a.message.find("zz9999"), std::string::npos);
  EXPECT_EQ(Call(1111, std::string("NOWHERE\0\0", 9)).result, kResultNoData);
}

TEST_F(TransactionsTest, RegistrationCheckFollowsTheUser) {
  ASSERT_EQ(LoginAs("demo01").result, kResultOk);
  EXPECT_EQ(Call(4001, SampleRequest(4001)).result, kResultOk);
  std::string other = SampleRequest(4001);
  std::memcpy(other.data() + 10, "demo02", 6);
  EXPECT_EQ(Call(4001, other).result, kResultNotRegistered);
}

TEST_F(TransactionsTest, LongChartAnswersComeInParts) {
  ASSERT_EQ(LoginAs("demo01").result, kResultOk);
  std::string req = SampleRequest(1001);
  Record r(166, '\0');
  r.Raw(0, 166, req).BE32(54, 3).BE32(58, 1).BE32(42, 5000).BE32(62, 1);  // minute bars, as many as there are
  req = r.take();
  Answer first = Call(1001, req);
  ASSERT_EQ(first.result, kResultOk);
  long long rows = 0;
  ASSERT_EQ(ClientRejects(1001, first.body, &rows), "");
  size_t total = market_.MinuteBars(*market_.Find("cu2701"), 1, 5000).size();
  ASSERT_GT(total, 0u);
  size_t seen = size_t(rows);
  char status = first.status;
  std::string body = first.body;
  while (status == 'Y') {
    std::memcpy(req.data() + 126, body.data() + 126, 40);  // the continuation key
    Answer next = Call(1001, req);
    ASSERT_EQ(ClientRejects(1001, next.body, &rows), "");
    seen += size_t(rows);
    status = next.status;
    body = next.body;
    ASSERT_LE(seen, total);
  }
  EXPECT_EQ(seen, total);
}

TEST_F(TransactionsTest, TickListPagesThroughTheDay) {
  ASSERT_EQ(LoginAs("demo01").result, kResultOk);
  std::string req = SampleRequest(1120);
  size_t total = market_.Ticks(*market_.Find("cu2701")).size();
  size_t seen = 0;
  for (int page = 0; page < 100; ++page) {
    Answer a = Call(1120, req);
    long long rows = 0;
    ASSERT_EQ(ClientRejects(1120, a.body, &rows), "");
    seen += size_t(rows);
    if (a.body[54] != 'Y') break;
    std::memcpy(req.data() + 44, a.body.data() + 44, 11);  // key and flag
  }
  EXPECT_EQ(seen, total);
}

TEST_F(TransactionsTest, OrderLogRecordsComeBackByUserAndDay) {
  ASSERT_EQ(LoginAs("demo01").result, kResultOk);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(Call(6310, SampleRequest(6310)).result, kResultOk);
  Answer a = Call(6320, SampleRequest(6320));
  long long rows = 0;
  ASSERT_EQ(ClientRejects(6320, a.body, &rows), "");
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(a.body.substr(47 + 41, 10), "order sent");
  std::string otherDay = SampleRequest(6320);
  std::memcpy(otherDay.data() + 15, "20261216", 8);
  EXPECT_EQ(Call(6320, otherDay).result, kResultNoData);
}

TEST_F(TransactionsTest, OrderLogBelongsToTheSessionsUser) {
  ASSERT_EQ(LoginAs("demo01").result, kResultOk);
  std::string forged = SampleRequest(6310);
  std::memcpy(forged.data(), "demo02         ", 15);  // stored under demo01 all the same
  ASSERT_EQ(Call(6310, forged).result, kResultOk);
  long long rows = 0;
  Answer own = Call(6320, SampleRequest(6320));
  ASSERT_EQ(ClientRejects(6320, own.body, &rows), "");
  EXPECT_EQ(rows, 1);

  std::string other = SampleRequest(6320);
  std::memcpy(other.data(), "demo02         ", 15);
  EXPECT_EQ(Call(6320, other).result, kResultOtherUser);
  ASSERT_EQ(LoginAs("demo02").result, kResultOk);
  EXPECT_EQ(Call(6320, other).result, kResultNoData) << "demo02 stored nothing";
}

TEST_F(TransactionsTest, NoticesHaveTheirLayouts) {
  std::string body = Transactions::NoticeBody("标题", "正文内容");
  long long rows = 0;
  EXPECT_EQ(ClientRejects(101, body, &rows), "");
  EXPECT_EQ(body.substr(0, 4), "标题");
  EXPECT_EQ(body.substr(132), "正文内容");
  EXPECT_EQ(Transactions::DuplicateLoginBody(true, "x"), "Nx");
}

}  // namespace
}  // namespace hostsim
