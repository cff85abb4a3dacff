#include "transactions.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "livefeed.h"
#include "record.h"
#include "wire.h"

namespace hostsim {

namespace {

// Request sizes after the application header.
const RequestShape kShapes[] = {
    {10, 0},     {500, 0},    {59001, 0},  {1093, 0},   {103, 12},   {501, 46},   {502, 47},
    {503, 13, RequestShape::Digits, 9, 4, 1},
    {504, 9},    {509, 29},
    {510, 358, RequestShape::Digits, 356, 2, 15},
    {1001, 166},
    {1004, 4, RequestShape::BigEndian, 0, 4, 31},
    {1026, 43},  {1033, 39},  {1100, 40},
    {1110, 5, RequestShape::Digits, 0, 5, 40},
    {1111, 9},   {1120, 55},  {1121, 55},  {1123, 52},  {1130, 40},  {1140, 45},  {1202, 40},
    {1222, 32},  {1223, 32},  {1238, 40},
    {1239, 8, RequestShape::BigEndian, 4, 4, 31, 12},
    {1271, 48},  {4001, 211},
    {4121, 47, RequestShape::BigEndian, 43, 4, 1},
    {4122, 47},  {4510, 10},  {4526, 18},  {4530, 20},
    {4702, 23, RequestShape::Digits, 15, 8, 1},
    {4703, 47, RequestShape::Digits, 39, 8, 1},
    {6001, 35},  {6310, 356}, {6320, 47},
    {6440, 28, RequestShape::Digits, 20, 8, 1},
    {7001, 10},  {7002, 18},  {51000, 31}, {59002, 27},
};

// A decimal count field: its leading digits, which may be followed only by NULs or spaces
// (screens write "%04d" and a terminating zero into five-character counts). Anything else
// counts as 0, as the client's converter counts it.
long long DecimalCount(std::string_view field) {
  size_t i = 0;
  long long v = 0;
  while (i < field.size() && field[i] >= '0' && field[i] <= '9' && v < 100000000) v = v * 10 + (field[i++] - '0');
  if (i == 0) return 0;
  for (size_t j = i; j < field.size(); ++j)
    if (field[j] != '\0' && field[j] != ' ') return 0;
  return v;
}

int32_t BE(std::string_view body, size_t offset) {
  return offset + 4 <= body.size() ? static_cast<int32_t>(GetBE32(body.data() + offset)) : 0;
}

std::string Digits(long long v, int n) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%0*lld", n, v < 0 ? 0 : v);
  return buf;
}

Answer Fail(int32_t result, std::string message) {
  Answer a;
  a.result = result;
  a.message = std::move(message);
  return a;
}

Answer BadRequest(int32_t tr, const std::string& why) {
  return Fail(kResultBadRequest, "请求数据格式错误 TR" + std::to_string(tr) + ": " + why);
}

Answer UnknownSymbol(std::string_view code) {
  return Fail(kResultUnknownSymbol, "品种代码不存在: " + std::string(code));
}

Answer Ok(std::string body) {
  Answer a;
  a.body = std::move(body);
  return a;
}

long long Scaled(double v, int decimals) { return std::llround(v * std::pow(10.0, decimals)); }

int32_t Clamp32(long long v) {
  return static_cast<int32_t>(std::max<long long>(INT32_MIN, std::min<long long>(INT32_MAX, v)));
}

char ColourOf(double v, double reference) { return v > reference ? '2' : v < reference ? '5' : '3'; }

// The 358-byte quote record of TR 1110; TR 1111 sends its first 292 bytes.
std::string QuoteRecord(const Quote& q) {
  const int d = q.decimals;
  Record r(358);
  r.Code(0, 9, q.inst->exchange)
      .Code(9, 31, q.inst->code)
      .Number(40, 16, q.last, d)
      .Char(56, q.sign)
      .Number(57, 16, q.change, d)
      .Number(73, 16, q.changeRate, 2)
      .Integer(89, 10, q.lastVolume)
      .Integer(99, 10, q.volume)
      .Number(109, 16, q.bid[0].price, d)
      .Integer(125, 10, q.bid[0].qty)
      .Number(135, 16, q.ask[0].price, d)
      .Integer(151, 10, q.ask[0].qty)
      .Number(161, 16, q.open, d)
      .Number(177, 16, q.high, d)
      .Number(193, 16, q.low, d)
      .Number(209, 16, q.prevClose, d)
      .Digits(225, 10, q.time * 10000LL)
      .Digits(235, 8, q.date)
      .Number(243, 16, q.preSettle, d)
      .Number(259, 16, q.settle, d)
      .Integer(275, 15, static_cast<long long>(q.turnover))
      .Number(290, 16, q.upper, d)
      .Number(306, 16, q.lower, d)
      .Integer(322, 10, q.openInterest)
      .Number(332, 16, q.average, d);
  return r.take();
}

// One day's bar in the 168-byte chart-bar row of TR 1123.
std::string ChartBarRow(const Bar& b, int seq, int decimals) {
  Record r(168);
  r.Digits(0, 8, seq)
      .Digits(8, 8, b.date)
      .Digits(16, 10, b.time * 10000LL)
      .Digits(28, 8, b.date)
      .Digits(36, 10, b.time * 10000LL)
      .Number(48, 16, b.open, decimals)
      .Number(64, 16, b.high, decimals)
      .Number(80, 16, b.low, decimals)
      .Number(96, 16, b.close, decimals)
      .Integer(112, 16, b.volume)
      .Integer(128, 10, b.openInterest)
      .Integer(138, 16, static_cast<long long>(b.turnover));
  return r.take();
}

// Daily bars gathered into weeks (Monday to Sunday) or months, newest first.
std::vector<Bar> Gather(const std::vector<Bar>& daily, bool monthly) {
  std::vector<Bar> out;
  auto key = [&](int date) {
    if (monthly) return date / 100;
    int back = (Weekday(date) + 6) % 7;  // days since Monday
    return AddDays(date, -back);
  };
  for (const Bar& b : daily) {  // newest first
    if (out.empty() || key(out.back().date) != key(b.date)) {
      out.push_back(b);
      continue;
    }
    Bar& g = out.back();  // g is newer; b extends it backwards
    g.open = b.open;
    g.high = std::max(g.high, b.high);
    g.low = std::min(g.low, b.low);
    g.prevClose = b.prevClose;
    g.volume += b.volume;
    g.turnover += b.turnover;
    g.upVolume += b.upVolume;
    g.downVolume += b.downVolume;
    g.upTicks += b.upTicks;
    g.downTicks += b.downTicks;
  }
  return out;
}

// Demo formulas of the formula list (TR 7001).
struct DemoFormula {
  const char* key1;
  const char* key2;
  const char* name;
  char kind;
};
const DemoFormula kFormulas[] = {
    {"MA", "0001", "移动平均线", '1'},
    {"MACD", "0002", "指数平滑异同平均线", '1'},
    {"KDJ", "0003", "随机指标", '2'},
    {"BOLL", "0004", "布林线", '1'},
};

}  // namespace

std::string FieldText(std::string_view bytes) {
  size_t nul = bytes.find('\0');
  if (nul != std::string_view::npos) bytes = bytes.substr(0, nul);
  while (!bytes.empty() && bytes.front() == ' ') bytes.remove_prefix(1);
  while (!bytes.empty() && bytes.back() == ' ') bytes.remove_suffix(1);
  return std::string(bytes);
}

const RequestShape* Transactions::Shape(int32_t tr) {
  for (const RequestShape& s : kShapes)
    if (s.tr == tr) return &s;
  return nullptr;
}

std::vector<int32_t> Transactions::RequestCodes() {
  std::vector<int32_t> out;
  for (const RequestShape& s : kShapes) out.push_back(s.tr);
  return out;
}

bool Transactions::CheckRequest(int32_t tr, std::string_view body, std::string* why) {
  const RequestShape* s = Shape(tr);
  if (!s) return *why = "unknown TR", false;
  long long rows = 0;
  if (s->count != RequestShape::None) {
    if (body.size() < size_t(s->base)) {
      *why = "body of " + std::to_string(body.size()) + " bytes, at least " + std::to_string(s->base) + " expected";
      return false;
    }
    std::string_view field = body.substr(size_t(s->countOffset), size_t(s->countSize));
    rows = s->count == RequestShape::Digits ? DecimalCount(field) : static_cast<int32_t>(GetBE32(field.data()));
    if (rows < 0 || rows > 100000) return *why = "count " + std::to_string(rows) + " out of range", false;
  }
  size_t want = size_t(s->base) + size_t(rows) * size_t(s->rowSize);
  if (body.size() == want) return true;
  if (s->altRowSize && body.size() == size_t(s->base) + size_t(rows) * size_t(s->altRowSize)) return true;
  *why = "body of " + std::to_string(body.size()) + " bytes, " + std::to_string(want) + " expected";
  return false;
}

const Transactions::Entry Transactions::kEntries[] = {
    {10, &Transactions::Empty, false},
    {500, &Transactions::Empty, false},
    {501, &Transactions::Login, false},
    {502, &Transactions::Logout, false},
    {1093, &Transactions::ServerTime, false},
    {103, &Transactions::Tr103, true},
    {503, &Transactions::Tr503, true},
    {504, &Transactions::Tr504, true},
    {509, &Transactions::Echo, true},
    {510, &Transactions::Echo, true},
    {1001, &Transactions::ChartData, true},
    {1004, &Transactions::SnapshotList, true},
    {1026, &Transactions::PriceLadder, true},
    {1033, &Transactions::MinuteCloses, true},
    {1100, &Transactions::Summary, true},
    {1110, &Transactions::Quotes, true},
    {1111, &Transactions::ExchangeQuotes, true},
    {1120, &Transactions::TickList, true},
    {1121, &Transactions::MinuteList, true},
    {1123, &Transactions::ChartBars, true},
    {1130, &Transactions::Snapshot, true},
    {1140, &Transactions::DailyHistory, true},
    {1202, &Transactions::OrderBook, true},
    {1222, &Transactions::ContractInfo, true},
    {1223, &Transactions::SymbolInfo, true},
    {1238, &Transactions::SymbolPrices, true},
    {1239, &Transactions::CodeList, true},
    {1271, &Transactions::DailySeries, true},
    {4001, &Transactions::Registration, true},
    {4121, &Transactions::Tr4121, true},
    {4122, &Transactions::Tr4122, true},
    {4510, &Transactions::Tr4510, true},
    {4526, &Transactions::AccountList, true},
    {4530, &Transactions::AccountInfo, true},
    {4702, &Transactions::Upload15, true},
    {4703, &Transactions::RunReport, true},
    {6001, &Transactions::SessionTimes, true},
    {6310, &Transactions::OrderLogStore, true},
    {6320, &Transactions::OrderLogQuery, true},
    {6440, &Transactions::ProgramLog, true},
    {7001, &Transactions::FormulaList, true},
    {7002, &Transactions::FormulaText, true},
    {51000, &Transactions::MasterRecord, true},
    {59001, &Transactions::NoSessions, true},
    {59002, &Transactions::NoSessions, true},
};

const Transactions::Entry* Transactions::Find(int32_t tr) {
  for (const Entry& e : kEntries)
    if (e.tr == tr) return &e;
  return nullptr;
}

Transactions::Transactions(const MarketData& market, const UserStore& users, const Clock& clock)
    : market_(market), users_(users), clock_(clock) {}

Answer Transactions::Handle(PortKind port, Session& session, int32_t tr, std::string_view body,
                            const HandleOptions& options) {
  if (tr == 10) {
    // The connection notice: on the data port a bare frame, on the simulation port with the
    // application header every answer there carries.
    Answer a;
    a.appHeader = port == PortKind::Simulation;
    return a;
  }
  const Entry* entry = Find(tr);
  if (!entry) return Fail(kResultUnknownTr, "不支持的交易代码: " + std::to_string(tr));
  if (body.size() < size_t(kAppHeaderSize))
    return BadRequest(tr, "body of " + std::to_string(body.size()) + " bytes, no application header");
  std::string_view request = body.substr(kAppHeaderSize);
  std::string why;
  if (!CheckRequest(tr, request, &why)) return BadRequest(tr, why);
  if (entry->needsLogin && port == PortKind::Data && !session.loggedIn) return Fail(kResultNotLoggedIn, "未登录");
  if (tr == 501 && options.refuseLogin) {
    session.loggedIn = false;
    return Fail(kResultLoginRefused, options.refuseText.empty() ? std::string("登录被拒绝") : options.refuseText);
  }
  return (this->*entry->handler)(session, request);
}

std::string Transactions::NoticeBody(std::string_view title, std::string_view text) {
  std::string t = CutText(text, 9999);
  Record head(132);
  head.Text(0, 128, title).Digits(128, 4, static_cast<long long>(t.size()));
  return head.take() + t;
}

std::string Transactions::DuplicateLoginBody(bool close, std::string_view text) {
  return std::string(1, close ? 'N' : 'Y') + std::string(text);
}

const Quote* Transactions::FindKey(std::string_view exchange, std::string_view code) const {
  std::string c = FieldText(code), e = FieldText(exchange);
  if (c.empty()) return nullptr;
  if (const Quote* q = market_.Find(c, e)) return q;
  return e.empty() ? nullptr : market_.Find(c);  // an exchange field the screen left blank or short
}

// A 40-byte symbol block of unknown order: exchange then code, or code then exchange.
const Quote* Transactions::FindLoose(std::string_view bytes) const {
  if (bytes.size() >= 40) {
    if (const Quote* q = FindKey(bytes.substr(0, 9), bytes.substr(9, 31))) return q;
    if (const Quote* q = FindKey(bytes.substr(31, 9), bytes.substr(0, 31))) return q;
  }
  // Any word of the block that names an instrument.
  std::string word;
  for (size_t i = 0; i <= bytes.size(); ++i) {
    char c = i < bytes.size() ? bytes[i] : ' ';
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '-') {
      word.push_back(c);
    } else {
      if (!word.empty())
        if (const Quote* q = market_.Find(word)) return q;
      word.clear();
    }
  }
  return nullptr;
}

// ---- Session transactions ----

// TR 501 answer, 142 bytes: +0 broker (10), +10 log-in ID (15), +25 address (20), +45 language,
// +46 user name (40), +86 registered 'Y'/'N', +87 account count (2 digits), +89 37 blanks,
// +126 server date yyyymmdd, +134 server time HHMMSS00.
Answer Transactions::Login(Session& session, std::string_view req) {
  std::string broker = FieldText(req.substr(0, 10)), id = FieldText(req.substr(10, 15));
  session.loggedIn = false;
  const User* user = users_.Find(id);
  if (!user) return Fail(kResultUnknownUser, "用户不存在: " + id);
  if (!user->enabled) return Fail(kResultUserDisabled, "用户已停用: " + id);
  if (!user->broker.empty() && user->broker != broker)
    return Fail(kResultWrongBroker, "经纪公司代码不符: " + broker);
  DateTime now = clock_.Now();
  session.loggedIn = true;
  session.userId = id;
  session.broker = broker;
  session.language = req[45];
  session.loginDate = now.date;
  session.loginTime = now.time;
  Record r(142);
  r.Raw(0, 46, req)
      .Text(46, 40, ToCodePage(user->name))
      .Char(86, user->registered ? 'Y' : 'N')
      .Digits(87, 2, std::min<size_t>(99, user->accounts.size()))
      .Digits(126, 8, now.date)
      .Digits(134, 8, now.time * 100LL);
  Answer a = Ok(r.take());
  a.message = "登录成功";
  return a;
}

// TR 502: the request's 47 bytes back.
Answer Transactions::Logout(Session& session, std::string_view req) {
  session.loggedIn = false;
  Answer a = Ok(std::string(req));
  a.message = "退出成功";
  return a;
}

// TR 1093, 16 bytes: date yyyymmdd, time hhmmss, hundredths of a second.
Answer Transactions::ServerTime(Session&, std::string_view) {
  DateTime now = clock_.Now();
  return Ok(Digits(now.date, 8) + Digits(now.time, 6) + Digits(now.centis, 2));
}

Answer Transactions::Empty(Session&, std::string_view) { return Ok({}); }

Answer Transactions::Echo(Session&, std::string_view req) { return Ok(std::string(req)); }

// TR 103, 20 bytes: the request's 12 bytes and the trading date.
Answer Transactions::Tr103(Session&, std::string_view req) {
  return Ok(std::string(req) + Digits(market_.tradingDate(), 8));
}

// TR 503, 17 bytes: the request's first 13 bytes and an empty data length "0000".
Answer Transactions::Tr503(Session&, std::string_view req) { return Ok(std::string(req.substr(0, 13)) + "0000"); }

// TR 504, 13 bytes: the request's 9 bytes and "0000".
Answer Transactions::Tr504(Session&, std::string_view req) { return Ok(std::string(req) + "0000"); }

// ---- Chart data ----

// TR 1001 answer: 222-byte head and bars of 21 big-endian integers (84 bytes).
// Head: +0 BE period kind (request +0), +4 market (8, request +4), +12 code (30, request +12),
// +42 ten BE (request +42..+78), +82 period text (12, request +82), +94 32 zeros,
// +126 continuation key (40; "HS" and the next bar's index as 10 digits when more parts
// follow, else zeros), then BE: +166 last, +170 the price the change counts from, +174 high,
// +178 low, +182 previous close, +186 previous settlement, +190 upper limit, +194 lower limit
// (prices in units of 10^-decimals; the chart takes +170 as its base price and +190 and +194
// as the bounds of its orders' prices), +198 decimals, +202 and +206 the powers of ten of the volumes and turnovers
// (0: as they stand), +210 change, +214 multiplier, +218 bar count.
// Bar: s0 trading date, s1 date, s2 time hhmmss, s3 end date, s4 end time (the bar's own
// date and time), s5..s8 open high low close (scaled),
// s9 volume, s10/s11 turnover (64-bit), s12 open interest, s13 up volume, s14 down volume,
// s15..s19 0, s20 previous close (scaled). Bars go oldest last, newest first.
// The request's period kind at +54 (the chart's request kinds: 1 ticks, 2 seconds, 3 minutes
// with the period in minutes at +58, 4 days, 5 weeks, 6 months; ticks and seconds come as
// one-minute bars) chooses the bars; the count at +42 (1..5000, else 300; the count unit at
// +62 is not looked at).
Answer Transactions::ChartData(Session&, std::string_view req) {
  Quote scratch;
  const Quote* q = Current(FindKey(req.substr(4, 8), req.substr(12, 30)), &scratch);
  if (!q) return UnknownSymbol(FieldText(req.substr(12, 30)));
  const int kind = BE(req, 54), period = BE(req, 58);
  int count = BE(req, 42);
  if (count < 1 || count > 5000) count = 300;
  std::vector<Bar> bars;
  const bool intraday = kind == 1 || kind == 2 || kind == 3;
  if (intraday) {
    int interval = kind == 3 ? std::max(1, period) : 1;
    bars = Minutes(*q, interval, count);
  } else if (kind == 5 || kind == 6) {
    bars = Gather(Daily(*q, std::min(2000, count * (kind == 6 ? 23 : 5))), kind == 6);
    if (bars.size() > size_t(count)) bars.resize(size_t(count));
  } else {
    bars = Daily(*q, count);
  }
  // Long answers go in parts of 1000 bars; the continuation key says where the next starts.
  size_t start = 0;
  std::string_view key = req.substr(126, 40);
  if (key.substr(0, 2) == "HS") start = size_t(DecimalCount(key.substr(2, 10)));
  if (start > bars.size()) start = bars.size();
  const size_t part = std::min<size_t>(1000, bars.size() - start);
  const bool more = start + part < bars.size();
  const int d = q->decimals;
  Record head(222, '\0');
  head.BE32(0, BE(req, 0)).Raw(4, 8, req.substr(4, 8)).Raw(12, 30, req.substr(12, 30));
  for (int i = 0; i < 10; ++i) head.BE32(42 + 4 * size_t(i), BE(req, 42 + 4 * size_t(i)));
  head.Raw(82, 12, req.substr(82, 12));
  if (more) head.Raw(126, 12, "HS" + Digits(static_cast<long long>(start + part), 10));
  head.BE32(166, Clamp32(Scaled(q->last, d)))
      .BE32(170, Clamp32(Scaled(q->last - q->change, d)))
      .BE32(174, Clamp32(Scaled(q->high, d)))
      .BE32(178, Clamp32(Scaled(q->low, d)))
      .BE32(182, Clamp32(Scaled(q->prevClose, d)))
      .BE32(186, Clamp32(Scaled(q->preSettle, d)))
      .BE32(190, Clamp32(Scaled(q->upper, d)))
      .BE32(194, Clamp32(Scaled(q->lower, d)))
      .BE32(198, d)
      .BE32(202, 0)
      .BE32(206, 0)
      .BE32(210, Clamp32(Scaled(q->change, d)))
      .BE32(214, q->inst->multiplier)
      .BE32(218, static_cast<int32_t>(part));
  std::string body = head.take();
  for (size_t i = start; i < start + part; ++i) {
    const Bar& b = bars[i];
    Record r(84, '\0');
    r.BE32(0, intraday ? market_.tradingDate() : b.date)
        .BE32(4, b.date)
        .BE32(8, b.time)
        .BE32(12, b.date)
        .BE32(16, b.time)
        .BE32(20, Clamp32(Scaled(b.open, d)))
        .BE32(24, Clamp32(Scaled(b.high, d)))
        .BE32(28, Clamp32(Scaled(b.low, d)))
        .BE32(32, Clamp32(Scaled(b.close, d)))
        .BE32(36, Clamp32(b.volume))
        .BE64(40, static_cast<int64_t>(b.turnover))
        .BE32(48, Clamp32(b.openInterest))
        .BE32(52, Clamp32(b.upVolume))
        .BE32(56, Clamp32(b.downVolume))
        .BE32(80, Clamp32(Scaled(b.prevClose, d)));
    body += r.bytes();
  }
  Answer a = Ok(std::move(body));
  a.status = more ? 'Y' : 'N';
  return a;
}

// TR 1004 answer: BE count, then 194-byte rows of integers (prices scaled by 10^decimals):
// +0 code (31), +31 kind ('4' future, '6' option), +32 BE decimals, +36 ' ', +37 BE multiplier,
// +41 ' ', +42 BE time hhmmss, +46 colour of the price ('2' up, '3' same, '5' down), +47 BE
// price; then 22 pairs {BE value, colour} from +51, 5 bytes each: sign code, change, change
// rate (hundredths of a percent), open, high, low, previous close, previous settlement, last
// volume, volume, bid, bid quantity, ask, ask quantity, upper limit, lower limit, open
// interest, previous open interest, average, settlement, total bid, total ask quantity;
// +161 BE date; five pairs from +165: bid 2, ask 2, bid 3, ask 3, bid 4; +190 BE ask 4.
// Unknown codes are left out.
Answer Transactions::SnapshotList(Session&, std::string_view req) {
  const int32_t n = BE(req, 0);
  std::vector<Quote> found;
  for (int32_t i = 0; i < n; ++i) {
    Quote scratch;
    if (const Quote* q = Current(market_.Find(FieldText(req.substr(4 + 31 * size_t(i), 31))), &scratch))
      found.push_back(*q);
  }
  if (n > 0 && found.empty()) return UnknownSymbol(FieldText(req.substr(4, 31)));
  Record head(4);
  head.BE32(0, static_cast<int32_t>(found.size()));
  std::string body = head.take();
  for (const Quote& each : found) {
    const Quote* q = &each;
    const int d = q->decimals;
    const double ref = q->preSettle;
    Record r(194, ' ');
    r.Code(0, 31, q->inst->code)
        .Char(31, q->inst->IsOption() ? '6' : '4')
        .BE32(32, d)
        .BE32(37, q->inst->multiplier)
        .BE32(42, q->time)
        .Char(46, ColourOf(q->last, ref))
        .BE32(47, Clamp32(Scaled(q->last, d)));
    const struct {
      long long value;
      char colour;
    } pairs[22] = {
        {q->sign - '0', ColourOf(q->last, ref)},
        {Scaled(q->change, d), ColourOf(q->last, ref)},
        {std::llround(q->changeRate * 100), ColourOf(q->last, ref)},
        {Scaled(q->open, d), ColourOf(q->open, ref)},
        {Scaled(q->high, d), ColourOf(q->high, ref)},
        {Scaled(q->low, d), ColourOf(q->low, ref)},
        {Scaled(q->prevClose, d), '3'},
        {Scaled(q->preSettle, d), '3'},
        {q->lastVolume, '3'},
        {q->volume, '3'},
        {Scaled(q->bid[0].price, d), ColourOf(q->bid[0].price, ref)},
        {q->bid[0].qty, '3'},
        {Scaled(q->ask[0].price, d), ColourOf(q->ask[0].price, ref)},
        {q->ask[0].qty, '3'},
        {Scaled(q->upper, d), '1'},
        {Scaled(q->lower, d), '4'},
        {q->openInterest, '3'},
        {q->prevOpenInterest, '3'},
        {Scaled(q->average, d), ColourOf(q->average, ref)},
        {Scaled(q->settle, d), ColourOf(q->settle, ref)},
        {q->totalBid, '3'},
        {q->totalAsk, '3'},
    };
    for (size_t k = 0; k < 22; ++k) r.BE32(51 + 5 * k, Clamp32(pairs[k].value)).Char(55 + 5 * k, pairs[k].colour);
    r.BE32(161, q->date);
    const double more[5] = {q->bid[1].price, q->ask[1].price, q->bid[2].price, q->ask[2].price, q->bid[3].price};
    for (size_t k = 0; k < 5; ++k)
      r.BE32(165 + 5 * k, Clamp32(Scaled(more[k], d))).Char(169 + 5 * k, ColourOf(more[k], ref));
    r.BE32(190, Clamp32(Scaled(q->ask[3].price, d)));
    body += r.bytes();
  }
  return Ok(std::move(body));
}

// TR 1026 answer, 311 bytes: the request's three BE, +12 code (31), +43 the first four
// characters of the exchange, +47 trading date (8), then 64 BE from +55: the daily closes,
// newest first, scaled by 10^decimals.
Answer Transactions::PriceLadder(Session&, std::string_view req) {
  Quote scratch;
  const Quote* q = Current(market_.Find(FieldText(req.substr(12, 31))), &scratch);
  if (!q) return UnknownSymbol(FieldText(req.substr(12, 31)));
  Record r(311, ' ');
  r.BE32(0, BE(req, 0)).BE32(4, BE(req, 4)).BE32(8, BE(req, 8)).Code(12, 31, q->inst->code);
  r.Text(43, 4, q->inst->exchange).Digits(47, 8, market_.tradingDate());
  std::vector<Bar> days = Daily(*q, 64);
  for (size_t i = 0; i < 64; ++i) r.BE32(55 + 4 * i, i < days.size() ? Clamp32(Scaled(days[i].close, q->decimals)) : 0);
  return Ok(r.take());
}

// TR 1033 answer: code (31), six BE: decimals, n, trading date, last time hhmmss, last price
// (scaled), volume; then n BE minute closes, newest first. n = the request's first integer
// (+31), 60 when it is not 1..1000.
Answer Transactions::MinuteCloses(Session&, std::string_view req) {
  Quote scratch;
  const Quote* q = Current(market_.Find(FieldText(req.substr(0, 31))), &scratch);
  if (!q) return UnknownSymbol(FieldText(req.substr(0, 31)));
  int n = BE(req, 31);
  if (n < 1 || n > 1000) n = 60;
  std::vector<Bar> bars = Minutes(*q, 1, n);
  Record r(55 + 4 * bars.size(), '\0');
  r.Code(0, 31, q->inst->code)
      .BE32(31, q->decimals)
      .BE32(35, static_cast<int32_t>(bars.size()))
      .BE32(39, market_.tradingDate())
      .BE32(43, q->time)
      .BE32(47, Clamp32(Scaled(q->last, q->decimals)))
      .BE32(51, Clamp32(q->volume));
  for (size_t i = 0; i < bars.size(); ++i) r.BE32(55 + 4 * i, Clamp32(Scaled(bars[i].close, q->decimals)));
  return Ok(r.take());
}

// ---- Quotes ----

// TR 1100 answer, 303 bytes: +0 exchange (9), +9 code (31), +40 name (21), +92 price (16),
// +108 sign, +109 change (16), +125 change rate (16), +145 previous close (16), +161 open,
// +177 high, +193 low, +209 previous settlement, +225 upper limit, +241 lower limit (16 each),
// +257 volume (10), +267 open interest (10), +277 turnover (16), +293 time (10).
const Quote* Transactions::Current(const Quote* q, Quote* scratch) const {
  if (q == nullptr || live_ == nullptr || !live_->Latest(q->inst->code, scratch)) return q;
  return scratch;
}

std::vector<Bar> Transactions::Daily(const Quote& q, int count) const {
  Quote scratch;
  const Quote* future = market_.FutureOf(q);
  return market_.DailyBars(q, count, future != nullptr ? Current(future, &scratch) : nullptr);
}

std::vector<Bar> Transactions::Minutes(const Quote& q, int interval, int count) const {
  Quote scratch;
  const Quote* future = market_.FutureOf(q);
  return market_.MinuteBars(q, interval, count, future != nullptr ? Current(future, &scratch) : nullptr);
}

Answer Transactions::Summary(Session&, std::string_view req) {
  Quote scratch;
  const Quote* q = Current(FindKey(req.substr(0, 9), req.substr(9, 31)), &scratch);
  if (!q) return UnknownSymbol(FieldText(req.substr(9, 31)));
  const int d = q->decimals;
  Record r(303);
  r.Code(0, 9, q->inst->exchange)
      .Code(9, 31, q->inst->code)
      .Text(40, 21, ToCodePage(q->inst->name))
      .Number(92, 16, q->last, d)
      .Char(108, q->sign)
      .Number(109, 16, q->change, d)
      .Number(125, 16, q->changeRate, 2)
      .Number(145, 16, q->prevClose, d)
      .Number(161, 16, q->open, d)
      .Number(177, 16, q->high, d)
      .Number(193, 16, q->low, d)
      .Number(209, 16, q->preSettle, d)
      .Number(225, 16, q->upper, d)
      .Number(241, 16, q->lower, d)
      .Integer(257, 10, q->volume)
      .Integer(267, 10, q->openInterest)
      .Integer(277, 16, static_cast<long long>(q->turnover))
      .Digits(293, 10, q->time * 10000LL);
  return Ok(r.take());
}

// TR 1110 answer: count (5 digits), then 358-byte quote records (QuoteRecord) of the known
// symbols in request order; unknown symbols are left out.
Answer Transactions::Quotes(Session&, std::string_view req) {
  const long long n = DecimalCount(req.substr(0, 5));
  std::string records;
  int found = 0;
  for (long long i = 0; i < n; ++i) {
    std::string_view item = req.substr(5 + 40 * size_t(i), 40);
    Quote scratch;
    if (const Quote* q = Current(FindKey(item.substr(0, 9), item.substr(9, 31)), &scratch)) {
      records += QuoteRecord(*q);
      ++found;
    }
  }
  if (n > 0 && found == 0) return UnknownSymbol(FieldText(req.substr(5 + 9, 31)));
  return Ok(Digits(found, 5) + records);
}

// TR 1111 answer: count (5 digits), then the first 292 bytes of the quote record of every
// instrument of the exchange.
Answer Transactions::ExchangeQuotes(Session&, std::string_view req) {
  std::string exchange = FieldText(req.substr(0, 9));
  std::vector<const Quote*> quotes = market_.OfExchange(exchange);
  if (quotes.empty()) return Fail(kResultNoData, "没有数据: 交易所 " + exchange);
  std::string body = Digits(static_cast<long long>(quotes.size()), 5);
  for (const Quote* q : quotes) {
    Quote scratch;
    body += QuoteRecord(*Current(q, &scratch)).substr(0, 292);
  }
  return Ok(std::move(body));
}

namespace {

// Paging of the lists of TR 1120, 1121: rows wanted at +40 (4 digits; 50 when 0, at most
// 500), next-page key at +44 (10 digits: the index of the next row) and flag at +54 ('Y'
// continues from the key).
struct Page {
  size_t start = 0;
  size_t count = 50;
};

Page ReadPage(std::string_view req) {
  Page p;
  long long want = DecimalCount(req.substr(40, 4));
  p.count = size_t(want <= 0 ? 50 : std::min<long long>(want, 500));
  if (req[54] == 'Y') p.start = size_t(DecimalCount(req.substr(44, 10)));
  return p;
}

std::string PageHead(const Quote& q, size_t rows, size_t next, bool more) {
  Record r(55);
  r.Code(0, 9, q.inst->exchange)
      .Code(9, 31, q.inst->code)
      .Digits(40, 4, static_cast<long long>(rows))
      .Digits(44, 10, more ? static_cast<long long>(next) : 0)
      .Char(54, more ? 'Y' : 'N');
  return r.take();
}

}  // namespace

// TR 1120 answer: 55-byte head (symbol, rows (4), next-page key (10), flag 'Y' more / 'N'),
// then 90-byte trade rows, newest first: +0 time HHMMSSffff, +10 price (16), +26 sign,
// +27 change (16), +43 change rate (16), +59 volume (10), +69 tick volume (10), +79
// direction ('1' up, '2' down).
Answer Transactions::TickList(Session&, std::string_view req) {
  Quote scratch;
  const Quote* fixture = FindKey(req.substr(0, 9), req.substr(9, 31));
  const Quote* q = Current(fixture, &scratch);
  if (!q) return UnknownSymbol(FieldText(req.substr(9, 31)));
  // The trades seen live come first, newest first; the fixture's older ones page on.
  std::vector<Tick> ticks = live_ != nullptr ? live_->Trades(q->inst->code) : std::vector<Tick>();
  for (const Tick& t : market_.Ticks(*fixture))
    if (ticks.empty() || t.date < ticks.back().date || (t.date == ticks.back().date && t.time < ticks.back().time))
      ticks.push_back(t);
  Page page = ReadPage(req);
  size_t start = std::min(page.start, ticks.size());
  size_t end = std::min(ticks.size(), start + page.count);
  std::string body = PageHead(*q, end - start, end, end < ticks.size());
  const int d = q->decimals;
  for (size_t i = start; i < end; ++i) {
    const Tick& t = ticks[i];
    double change = t.price - q->preSettle;
    Record r(90);
    r.Digits(0, 10, t.time * 10000LL)
        .Number(10, 16, t.price, d)
        .Char(26, change > 0 ? '2' : change < 0 ? '5' : '3')
        .Number(27, 16, change, d)
        .Number(43, 16, q->preSettle > 0 ? change / q->preSettle * 100 : 0, 2)
        .Integer(59, 10, t.volume)
        .Integer(69, 10, t.tickVolume)
        .Char(79, t.direction);
    body += r.bytes();
  }
  return Ok(std::move(body));
}

// TR 1121 answer: the 55-byte head of TR 1120, then 140-byte minute rows, newest first:
// +0 time HHMMSS00, +8 close (16), +24 change (16), +40 sign, +41 change rate (16), +57 volume
// (10), +67 turnover (15), +82 open, +98 high, +114 low (16 each), +130 open interest (10).
Answer Transactions::MinuteList(Session&, std::string_view req) {
  Quote scratch;
  const Quote* q = Current(FindKey(req.substr(0, 9), req.substr(9, 31)), &scratch);
  if (!q) return UnknownSymbol(FieldText(req.substr(9, 31)));
  std::vector<Bar> bars = Minutes(*q, 1, 1 << 20);
  Page page = ReadPage(req);
  size_t start = std::min(page.start, bars.size());
  size_t end = std::min(bars.size(), start + page.count);
  std::string body = PageHead(*q, end - start, end, end < bars.size());
  const int d = q->decimals;
  for (size_t i = start; i < end; ++i) {
    const Bar& b = bars[i];
    double change = b.close - q->preSettle;
    Record r(140);
    r.Digits(0, 8, b.time * 100LL)
        .Number(8, 16, b.close, d)
        .Number(24, 16, change, d)
        .Char(40, change > 0 ? '2' : change < 0 ? '5' : '3')
        .Number(41, 16, q->preSettle > 0 ? change / q->preSettle * 100 : 0, 2)
        .Integer(57, 10, b.volume)
        .Integer(67, 15, static_cast<long long>(b.turnover))
        .Number(82, 16, b.open, d)
        .Number(98, 16, b.high, d)
        .Number(114, 16, b.low, d)
        .Integer(130, 10, b.openInterest);
    body += r.bytes();
  }
  return Ok(std::move(body));
}

// TR 1123 answer: 56-byte head: +0 exchange (8), +8 code (31), +39 the request's flag, +40
// period code, +41 interval (4), +52 bar count (4 digits); then 168-byte bars, newest first
// (ChartBarRow: +0 index, +8 date, +16 time HHMMSSffff, +28 second date, +36 second time,
// +48 open, +64 high, +80 low, +96 close, +112 volume, +128 open interest, +138 turnover).
// Period '4' daily bars, any other code minute bars of the interval (+48, 4 digits); the
// count at +40 (4 digits, 1..1000; 250 otherwise).
Answer Transactions::ChartBars(Session&, std::string_view req) {
  Quote scratch;
  const Quote* q = Current(FindKey(req.substr(0, 8), req.substr(8, 30)), &scratch);
  if (!q) return UnknownSymbol(FieldText(req.substr(8, 30)));
  long long count = DecimalCount(req.substr(40, 4));
  if (count < 1 || count > 1000) count = 250;
  const char period = req[44];
  long long interval = std::max<long long>(1, DecimalCount(req.substr(48, 4)));
  std::vector<Bar> bars = period == '4' ? Daily(*q, int(count))
                                        : Minutes(*q, int(std::min<long long>(interval, 240)), int(count));
  Record head(56);
  head.Text(0, 8, q->inst->exchange)
      .Code(8, 31, q->inst->code)
      .Char(39, req[38])
      .Char(40, period)
      .Digits(41, 4, interval)
      .Digits(52, 4, static_cast<long long>(bars.size()));
  std::string body = head.take();
  for (size_t i = 0; i < bars.size(); ++i) body += ChartBarRow(bars[i], int(i), q->decimals);
  return Ok(std::move(body));
}

// TR 1130 answer, 537 bytes: +0 exchange (9), +9 code (31), +40 price (16), +56 sign, +57
// change (16), +73 volume (10), +83 open interest (10), +93 previous settlement, +109 open,
// +125 high, +141 low, +157 previous close, +173 upper limit, +189 lower limit (16 each),
// +205 previous open interest (10), +215 average (16), +231 change rate (16), +247 time
// HHMMSSffff; five levels of 52 bytes from +257: ask price (16), ask quantity (10), bid price
// (16), bid quantity (10); +517 total ask quantity (10), +527 total bid quantity (10).
Answer Transactions::Snapshot(Session&, std::string_view req) {
  Quote scratch;
  const Quote* q = Current(FindKey(req.substr(0, 9), req.substr(9, 31)), &scratch);
  if (!q) return UnknownSymbol(FieldText(req.substr(9, 31)));
  const int d = q->decimals;
  Record r(537);
  r.Code(0, 9, q->inst->exchange)
      .Code(9, 31, q->inst->code)
      .Number(40, 16, q->last, d)
      .Char(56, q->sign)
      .Number(57, 16, q->change, d)
      .Integer(73, 10, q->volume)
      .Integer(83, 10, q->openInterest)
      .Number(93, 16, q->preSettle, d)
      .Number(109, 16, q->open, d)
      .Number(125, 16, q->high, d)
      .Number(141, 16, q->low, d)
      .Number(157, 16, q->prevClose, d)
      .Number(173, 16, q->upper, d)
      .Number(189, 16, q->lower, d)
      .Integer(205, 10, q->prevOpenInterest)
      .Number(215, 16, q->average, d)
      .Number(231, 16, q->changeRate, 2)
      .Digits(247, 10, q->time * 10000LL);
  for (size_t k = 0; k < 5; ++k) {
    r.Number(257 + 52 * k, 16, q->ask[k].price, d)
        .Integer(273 + 52 * k, 10, q->ask[k].qty)
        .Number(283 + 52 * k, 16, q->bid[k].price, d)
        .Integer(299 + 52 * k, 10, q->bid[k].qty);
  }
  r.Integer(517, 10, q->totalAsk).Integer(527, 10, q->totalBid);
  return Ok(r.take());
}

// TR 1140 answer: +0 exchange (9), +9 code (31), +40 day count (5 digits); 83-byte rows,
// newest first (row 0 the trading date): +0 date (9), +9 close (17), +26 previous close (17),
// +43 volume (10), +53 open interest (10), +63 turnover (20). The day count is the request's
// (+40, 4 digits; 1..2000, else 30).
Answer Transactions::DailyHistory(Session&, std::string_view req) {
  Quote scratch;
  const Quote* q = Current(FindKey(req.substr(0, 9), req.substr(9, 31)), &scratch);
  if (!q) return UnknownSymbol(FieldText(req.substr(9, 31)));
  long long days = DecimalCount(req.substr(40, 4));
  if (days < 1 || days > 2000) days = 30;
  std::vector<Bar> bars = Daily(*q, int(days));
  Record head(45);
  head.Code(0, 9, q->inst->exchange).Code(9, 31, q->inst->code).Digits(40, 5, static_cast<long long>(bars.size()));
  std::string body = head.take();
  for (const Bar& b : bars) {
    Record r(83);
    r.Digits(0, 8, b.date)
        .Number(9, 17, b.close, q->decimals)
        .Number(26, 17, b.prevClose, q->decimals)
        .Integer(43, 10, b.volume)
        .Integer(53, 10, b.openInterest)
        .Integer(63, 20, static_cast<long long>(b.turnover));
    body += r.bytes();
  }
  return Ok(std::move(body));
}

// TR 1202 answer, 466 bytes: +0 exchange (9), +9 code (31), five 72-byte levels from +40:
// ask price (16), bid price (16), ask quantity (10), bid quantity (10), ask orders (10), bid
// orders (10); +400 total ask (10), +410 total bid (10), +420 time HHMMSSffff, +430 price
// (16), 20 blanks.
Answer Transactions::OrderBook(Session&, std::string_view req) {
  Quote scratch;
  const Quote* q = Current(FindLoose(req), &scratch);
  if (!q) return UnknownSymbol(FieldText(req));
  const int d = q->decimals;
  Record r(466);
  r.Code(0, 9, q->inst->exchange).Code(9, 31, q->inst->code);
  for (size_t k = 0; k < 5; ++k) {
    size_t o = 40 + 72 * k;
    r.Number(o, 16, q->ask[k].price, d)
        .Number(o + 16, 16, q->bid[k].price, d)
        .Integer(o + 32, 10, q->ask[k].qty)
        .Integer(o + 42, 10, q->bid[k].qty)
        .Integer(o + 52, 10, 1 + q->ask[k].qty / 7)
        .Integer(o + 62, 10, 1 + q->bid[k].qty / 7);
  }
  r.Integer(400, 10, q->totalAsk).Integer(410, 10, q->totalBid).Digits(420, 10, q->time * 10000LL);
  r.Number(430, 16, q->last, d);
  return Ok(r.take());
}

// TR 1222 answer, 94 bytes: code (31), underlying or series code (31), then BE: kind (4
// future, 6 option), strike (scaled), decimals, multiplier, expire date, days to expiry from
// the trading date, option side (2 call, 3 put, 0 future), open date.
Answer Transactions::ContractInfo(Session&, std::string_view req) {
  const Quote* q = market_.Find(FieldText(req.substr(0, 31)));
  if (!q) return UnknownSymbol(FieldText(req.substr(0, 31)));
  const instruments::Instrument& i = *q->inst;
  int daysLeft = 0;
  if (i.expireDate >= market_.tradingDate()) {
    for (int d = market_.tradingDate(); d < i.expireDate && daysLeft < 3000; d = AddDays(d, 1)) ++daysLeft;
  }
  Record r(94, '\0');
  r.Code(0, 31, i.code)
      .Code(31, 31, !i.series.empty() ? i.series : i.underlying)
      .BE32(62, i.IsOption() ? 6 : 4)
      .BE32(66, Clamp32(Scaled(i.strike, q->decimals)))
      .BE32(70, q->decimals)
      .BE32(74, i.multiplier)
      .BE32(78, i.expireDate)
      .BE32(82, daysLeft)
      .BE32(86, i.kind == instruments::Kind::Call ? 2 : i.kind == instruments::Kind::Put ? 3 : 0)
      .BE32(90, i.openDate);
  return Ok(r.take());
}

// TR 1223 answer, 111 bytes: code (31); +31 exchange (9), +40 11 blanks, +51 short name (20);
// +71 product name and product id, separated by a comma (40).
Answer Transactions::SymbolInfo(Session&, std::string_view req) {
  const Quote* q = market_.Find(FieldText(req.substr(0, 31)));
  if (!q) return UnknownSymbol(FieldText(req.substr(0, 31)));
  Record r(111);
  r.Code(0, 31, q->inst->code)
      .Text(31, 9, q->inst->exchange)
      .Text(51, 20, ToCodePage(q->inst->name))
      .Text(71, 40, ToCodePage(q->inst->productName) + "," + q->inst->product);
  return Ok(r.take());
}

// TR 1238 answer, 104 bytes: +0 exchange (9), +9 code (31), then 16 characters each: +40
// price, +56 the reference price the change is counted from, +72 upper limit, +88 lower
// limit, as whole numbers of the price scaled by its decimals (the chart divides them and
// takes the limits as the bounds of its orders' prices).
Answer Transactions::SymbolPrices(Session&, std::string_view req) {
  Quote scratch;
  const Quote* q = Current(FindLoose(req), &scratch);
  if (!q) return UnknownSymbol(FieldText(req));
  const double scale = std::pow(10.0, q->decimals);
  auto scaled = [scale](double price) { return std::round(price * scale); };
  Record r(104);
  r.Code(0, 9, q->inst->exchange)
      .Code(9, 31, q->inst->code)
      .Number(40, 16, scaled(q->last), 0)
      .Number(56, 16, scaled(q->last - q->change), 0)
      .Number(72, 16, scaled(q->upper), 0)
      .Number(88, 16, scaled(q->lower), 0);
  return Ok(r.take());
}

// TR 1239 answer: the request's first BE, BE count, then 79-byte rows: code (31) and twelve BE:
// decimals, price, change, change rate (hundredths of a percent), open, high, low, volume,
// open interest, bid, ask (prices scaled), time hhmmss. Codes of 31 or 12 characters.
Answer Transactions::CodeList(Session&, std::string_view req) {
  const int32_t n = BE(req, 4);
  const size_t width = n > 0 ? (req.size() - 8) / size_t(n) : 31;
  std::vector<Quote> found;
  for (int32_t i = 0; i < n; ++i) {
    Quote scratch;
    if (const Quote* q = Current(market_.Find(FieldText(req.substr(8 + width * size_t(i), width))), &scratch))
      found.push_back(*q);
  }
  if (n > 0 && found.empty()) return UnknownSymbol(FieldText(req.substr(8, width)));
  Record head(8);
  head.BE32(0, BE(req, 0)).BE32(4, static_cast<int32_t>(found.size()));
  std::string body = head.take();
  for (const Quote& each : found) {
    const Quote* q = &each;
    const int d = q->decimals;
    Record r(79, '\0');
    r.Code(0, 31, q->inst->code);
    const long long v[12] = {d,
                             Scaled(q->last, d),
                             Scaled(q->change, d),
                             std::llround(q->changeRate * 100),
                             Scaled(q->open, d),
                             Scaled(q->high, d),
                             Scaled(q->low, d),
                             q->volume,
                             q->openInterest,
                             Scaled(q->bid[0].price, d),
                             Scaled(q->ask[0].price, d),
                             q->time};
    for (size_t k = 0; k < 12; ++k) r.BE32(31 + 4 * k, Clamp32(v[k]));
    body += r.bytes();
  }
  return Ok(std::move(body));
}

// TR 1271 answer: the request's 48 bytes with the row count at +44 (4 digits), then 188-byte
// rows, newest first: +0 index (8), +8 date (8), +36 open, +52 high, +68 low, +84 close (16
// each), +100 volume (10), +112 open interest (10), +124 turnover (15), +140 up volume, +152
// down volume, +164 up ticks, +176 down ticks (10 each). Period '1' days, '2' weeks, '3'
// months (+40); the count at +44 (1..2000, else 100).
Answer Transactions::DailySeries(Session&, std::string_view req) {
  Quote scratch;
  const Quote* q = Current(FindKey(req.substr(0, 9), req.substr(9, 31)), &scratch);
  if (!q) return UnknownSymbol(FieldText(req.substr(9, 31)));
  long long count = DecimalCount(req.substr(44, 4));
  if (count < 1 || count > 2000) count = 100;
  const char period = req[40];
  std::vector<Bar> bars;
  if (period == '2' || period == '3') {
    bars = Gather(Daily(*q, int(std::min<long long>(2000, count * (period == '3' ? 23 : 5)))), period == '3');
    if (bars.size() > size_t(count)) bars.resize(size_t(count));
  } else {
    bars = Daily(*q, int(count));
  }
  Record head(48);
  head.Raw(0, 48, req).Digits(44, 4, static_cast<long long>(bars.size()));
  std::string body = head.take();
  const int d = q->decimals;
  for (size_t i = 0; i < bars.size(); ++i) {
    const Bar& b = bars[i];
    Record r(188);
    r.Digits(0, 8, static_cast<long long>(i))
        .Digits(8, 8, b.date)
        .Number(36, 16, b.open, d)
        .Number(52, 16, b.high, d)
        .Number(68, 16, b.low, d)
        .Number(84, 16, b.close, d)
        .Integer(100, 10, b.volume)
        .Integer(112, 10, b.openInterest)
        .Integer(124, 15, static_cast<long long>(b.turnover))
        .Integer(140, 10, b.upVolume)
        .Integer(152, 10, b.downVolume)
        .Integer(164, 10, b.upTicks)
        .Integer(176, 10, b.downTicks);
    body += r.bytes();
  }
  return Ok(std::move(body));
}

// ---- Accounts and users ----

// TR 4001 answer: the request's 211 bytes; result 0 for a registered user, else 9009.
Answer Transactions::Registration(Session& session, std::string_view req) {
  std::string id = FieldText(req.substr(10, 15));
  const User* user = users_.Find(id.empty() ? session.userId : id);
  if (!user) return Fail(kResultUnknownUser, "用户不存在: " + id);
  if (!user->registered) return Fail(kResultNotRegistered, "未注册用户: " + user->id);
  return Ok(std::string(req));
}

// TR 4121 answer, 47 bytes: the request's 35 bytes and first two BE, and a data length 0.
Answer Transactions::Tr4121(Session&, std::string_view req) {
  Record r(47);
  r.Raw(0, 35, req).BE32(35, BE(req, 35)).BE32(39, BE(req, 39)).BE32(43, 0);
  return Ok(r.take());
}

// TR 4122 answer, 47 bytes: the request's 35 bytes and two BE, and no data (BE 0).
Answer Transactions::Tr4122(Session&, std::string_view req) {
  Record r(47);
  r.Raw(0, 35, req).BE32(35, BE(req, 35)).BE32(39, BE(req, 39)).BE32(43, 0);
  return Ok(r.take());
}

// TR 4510 answer, 12 bytes: the request's 10 bytes and "00".
Answer Transactions::Tr4510(Session&, std::string_view req) { return Ok(std::string(req) + "00"); }

// TR 4526 answer: +0 kind, +1 user ID (15), +16 count (2 digits), then 96-byte entries:
// account number (15), kind, name (80).
Answer Transactions::AccountList(Session& session, std::string_view req) {
  std::string id = FieldText(req.substr(1, 15));
  const User* user = users_.Find(id.empty() ? session.userId : id);
  if (!user) return Fail(kResultUnknownUser, "用户不存在: " + id);
  const size_t n = std::min<size_t>(99, user->accounts.size());
  Record head(18);
  head.Char(0, req[0]).Text(1, 15, user->id).Digits(16, 2, static_cast<long long>(n));
  std::string body = head.take();
  for (size_t i = 0; i < n; ++i) {
    Record r(96);
    r.Text(0, 15, user->accounts[i].number).Char(15, req[0]).Text(16, 80, ToCodePage(user->accounts[i].name));
    body += r.bytes();
  }
  return Ok(std::move(body));
}

// TR 4530 answer, 89 bytes: the request's 20 bytes, the account's name (40) when the request
// starts with one of the user's account numbers, blanks.
Answer Transactions::AccountInfo(Session& session, std::string_view req) {
  Record r(89);
  r.Raw(0, 20, req);
  if (const User* user = users_.Find(session.userId)) {
    std::string number = FieldText(req.substr(0, 15));
    for (const Account& a : user->accounts)
      if (a.number == number) r.Text(20, 40, ToCodePage(a.name));
  }
  return Ok(r.take());
}

// TR 4702 answer, 15 bytes: the upload's first 15 bytes.
Answer Transactions::Upload15(Session&, std::string_view req) { return Ok(std::string(req.substr(0, 15))); }

// TR 4703 answer: empty. The request is a strategy's run report: user (15), window (4), the
// strategy file's time (19), running flag, the text's length (8 digits) and the text.
Answer Transactions::RunReport(Session&, std::string_view) { return Ok(std::string()); }

// TR 6001 answer, 71 bytes: the request's 35 bytes, log-in date (8) and time (10, HHMMSSffff)
// of this connection's log-in, log-out date and time (now).
Answer Transactions::SessionTimes(Session& session, std::string_view req) {
  DateTime now = clock_.Now();
  Record r(71);
  r.Raw(0, 35, req)
      .Digits(35, 8, session.loginDate)
      .Digits(43, 10, session.loginTime * 10000LL)
      .Digits(53, 8, now.date)
      .Digits(61, 10, now.time * 10000LL + now.centis * 100LL);
  return Ok(r.take());
}

// TR 6310: the 356-byte order-log record is kept for TR 6320 under the session's user,
// whatever user the record names; answer the record's first 56 bytes. At most 10,000
// records a user are kept.
Answer Transactions::OrderLogStore(Session& session, std::string_view req) {
  if (session.userId.empty()) return Fail(kResultNotLoggedIn, "未登录");
  {
    std::lock_guard<std::mutex> lock(logLock_);
    auto& records = orderLog_[session.userId];
    if (records.size() >= 10000) records.erase(records.begin());
    records.emplace_back(req);
  }
  return Ok(std::string(req.substr(0, 56)));
}

// TR 6320 answer: +0 user (15), +15 day (8), +23 continuation flag ('Y' more), +24 key (18
// digits: the index of the next row), +42 row count (5 digits); then 341-byte rows: kind,
// screen number (6), date and time (14), address (15), text length (5), text (300), taken
// from the kept TR 6310 records of the session's user and that day; a request that names
// another user is refused. Rows a page: +42 of the request (20 when 0, at most 200).
Answer Transactions::OrderLogQuery(Session& session, std::string_view req) {
  std::string user = FieldText(req.substr(0, 15));
  if (session.userId.empty()) return Fail(kResultNotLoggedIn, "未登录");
  if (user != session.userId) return Fail(kResultOtherUser, "只能查询本用户的下单记录");
  std::string day(req.substr(15, 8));
  size_t start = req[23] == 'Y' ? size_t(DecimalCount(req.substr(24, 18))) : 0;
  long long per = DecimalCount(req.substr(42, 5));
  size_t page = size_t(per <= 0 ? 20 : std::min<long long>(per, 200));
  std::vector<std::string> rows;
  {
    std::lock_guard<std::mutex> lock(logLock_);
    auto it = orderLog_.find(user);
    if (it != orderLog_.end())
      for (const std::string& rec : it->second)
        if (rec.compare(22, 8, day) == 0) rows.push_back(rec);
  }
  start = std::min(start, rows.size());
  size_t end = std::min(rows.size(), start + page);
  const bool more = end < rows.size();
  Record head(47);
  head.Raw(0, 23, req)
      .Char(23, more ? 'Y' : 'N')
      .Digits(24, 18, more ? static_cast<long long>(end) : 0)
      .Digits(42, 5, static_cast<long long>(end - start));
  std::string body = head.take();
  for (size_t i = start; i < end; ++i) {
    const std::string& rec = rows[i];
    Record r(341);
    r.Raw(0, 1, rec.substr(15, 1)).Raw(1, 6, rec.substr(16, 6)).Raw(7, 14, rec.substr(22, 14));
    r.Raw(21, 15, rec.substr(36, 15)).Raw(36, 5, rec.substr(51, 5)).Raw(41, 300, rec.substr(56, 300));
    body += r.bytes();
  }
  if (start == end && start == 0) return Fail(kResultNoData, "没有数据");
  return Ok(std::move(body));
}

// TR 6440 answer, 36 bytes: the request's user (20) and length (8), blanks, '0' at +34 (the
// upload is taken; the terminal then deletes its log).
Answer Transactions::ProgramLog(Session&, std::string_view req) {
  Record r(36);
  r.Raw(0, 28, req).Char(34, '0');
  return Ok(r.take());
}

// TR 7001 answer: BE count, then 113-byte formula records: +0 first key (8), +8 blanks (10),
// +18 second key (8), +26 name (64), +90 "00000000", +98 '1', +99 blanks (13), +112 kind.
Answer Transactions::FormulaList(Session&, std::string_view) {
  Record head(4);
  head.BE32(0, static_cast<int32_t>(std::size(kFormulas)));
  std::string body = head.take();
  for (const DemoFormula& f : kFormulas) {
    Record r(113);
    r.Text(0, 8, f.key1).Text(18, 8, f.key2).Text(26, 64, f.name).Raw(90, 8, "00000000").Char(98, '1').Char(112, f.kind);
    body += r.bytes();
  }
  return Ok(std::move(body));
}

// TR 7002 answer, 392 bytes: the request's 18 bytes and the formula's description (374).
Answer Transactions::FormulaText(Session&, std::string_view req) {
  std::string key = FieldText(req.substr(0, 8));
  Record r(392);
  r.Raw(0, 18, req);
  for (const DemoFormula& f : kFormulas)
    if (key == f.key1) r.Text(18, 374, std::string(f.name) + " (" + f.key1 + ")");
  return Ok(r.take());
}

// TR 51000 answer: count 1 as a host-order integer, then one 408-byte master record: +0 code
// (31), +31 exchange (9), +40 name (21), +61 product id (31), +92 kind ('4' future, '6'
// option), +93 decimals digit, +94 multiplier (10), +104 tick (16), +120 previous settlement,
// +136 upper limit, +152 lower limit, +168 strike (16 each), +184 expire date (8), +192
// option side ('1' call, '2' put, ' ' future), +193 underlying (31), +224 product name (40).
Answer Transactions::MasterRecord(Session&, std::string_view req) {
  const Quote* q = market_.Find(FieldText(req.substr(0, 31)));
  if (!q) return UnknownSymbol(FieldText(req.substr(0, 31)));
  const instruments::Instrument& i = *q->inst;
  const int d = q->decimals;
  Record head(4);
  head.Host32(0, 1);
  Record r(408);
  r.Code(0, 31, i.code)
      .Code(31, 9, i.exchange)
      .Text(40, 21, ToCodePage(i.name))
      .Text(61, 31, i.product)
      .Char(92, i.IsOption() ? '6' : '4')
      .Char(93, char('0' + d))
      .Integer(94, 10, i.multiplier)
      .Number(104, 16, i.tick, d)
      .Number(120, 16, i.preSettle, d)
      .Number(136, 16, i.upperLimit, d)
      .Number(152, 16, i.lowerLimit, d)
      .Number(168, 16, i.strike, d)
      .Digits(184, 8, i.expireDate)
      .Char(192, i.kind == instruments::Kind::Call ? '1' : i.kind == instruments::Kind::Put ? '2' : ' ')
      .Code(193, 31, i.underlying)
      .Text(224, 40, ToCodePage(i.productName));
  return Ok(head.take() + r.take());
}

// TR 59001, 59002: the exchange-API sessions live with the exchange-API connection; the data
// server holds none.
Answer Transactions::NoSessions(Session&, std::string_view) { return Fail(kResultNoData, "No data"); }

}  // namespace hostsim
