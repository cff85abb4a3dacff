#include "rttest.h"

#include <stdlib.h>
#include <time.h>

#include <cfloat>
#include <cstring>
#include <filesystem>

#include "codetables.h"

namespace rttest {

namespace {

std::string Field(const char* p, size_t n) {
  size_t len = 0;
  while (len < n && p[len] != '\0') ++len;
  return std::string(p, len);
}

instruments::Instrument Future(const std::string& exchange, const std::string& code, const std::string& product,
                               int month, double tick, std::vector<instruments::Session> sessions) {
  instruments::Instrument in;
  in.exchange = exchange;
  in.code = code;
  in.name = code;
  in.kind = instruments::Kind::Future;
  in.product = product;
  in.productName = product;
  in.month = month;
  in.multiplier = 10;
  in.tick = tick;
  in.openDate = 20260101;
  in.expireDate = 20000000 + month * 100 + 15;
  in.startDelivDate = in.expireDate;
  in.endDelivDate = in.expireDate;
  in.preSettle = 100;
  in.upperLimit = 110;
  in.lowerLimit = 90;
  in.longMargin = 0.1;
  in.shortMargin = 0.1;
  in.maxLimitVolume = 500;
  in.sessions = std::move(sessions);
  in.file = exchange + ".csv";
  return in;
}

UINT Lead(UINT hhmmss, int minutes) {
  int secs = static_cast<int>(hhmmss / 10000) * 3600 + static_cast<int>(hhmmss / 100 % 100) * 60 +
             static_cast<int>(hhmmss % 100);
  secs = ((secs - minutes * 60) % 86400 + 86400) % 86400;
  return static_cast<UINT>(secs / 3600 * 10000 + secs / 60 % 60 * 100 + secs % 60) * 10000;
}

}  // namespace

Frame TakeFrame(HGLOBAL hFrame, int nSize, bool bBigEndianMask) {
  Frame f;
  f.size = nSize;
  if (!hFrame) return f;
  f.null = false;
  const BYTE* p = static_cast<const BYTE*>(::GlobalLock(hFrame));
  EXPECT_NE(p, nullptr);
  if (p && nSize >= 8) {
    f.bytes.assign(reinterpret_cast<const char*>(p), static_cast<size_t>(nSize));
    int count = 0;
    std::memcpy(&f.mode, p, 4);
    std::memcpy(&count, p + 4, 4);
    EXPECT_EQ(nSize, 8 + 48 * count);
    for (int i = 0; i < count; ++i) {
      const BYTE* e = p + 8 + 48 * i;
      SentItem item;
      item.raw.assign(reinterpret_cast<const char*>(e), 48);
      item.exchange = Field(reinterpret_cast<const char*>(e), 9);
      item.code = Field(reinterpret_cast<const char*>(e + 9), 31);
      if (bBigEndianMask)
        item.mask = uint32_t(e[40]) << 24 | uint32_t(e[41]) << 16 | uint32_t(e[42]) << 8 | e[43];
      else
        std::memcpy(&item.mask, e + 40, 4);
      item.kind = static_cast<char>(e[44]);
      f.items.push_back(item);
    }
  }
  ::GlobalUnlock(hFrame);
  ::GlobalFree(hFrame);
  return f;
}

AUTOUPDATE_SETINFO SetInfo(const std::string& code, const std::string& exchange, int mask, char kind) {
  AUTOUPDATE_SETINFO e;
  std::memset(&e, 0, sizeof(e));
  std::memcpy(e.szCode, code.data(), std::min(code.size(), sizeof(e.szCode)));
  std::memcpy(e.szExchange, exchange.data(), std::min(exchange.size(), sizeof(e.szExchange)));
  e.cCodeKind = kind;
  e.nFieldMask = mask;
  return e;
}

AUTOUPDATE_REQUEST Request(int mode, std::vector<AUTOUPDATE_SETINFO>& entries) {
  AUTOUPDATE_REQUEST r{1, 0, 'N', mode, static_cast<int>(entries.size()), entries.data()};
  return r;
}

Frame Apply(CAutoUpdateCodeMemInfoMan& table, HWND hWnd, int mode, std::vector<AUTOUPDATE_SETINFO> entries) {
  AUTOUPDATE_REQUEST r = Request(mode, entries);
  int size = -1;
  HGLOBAL h = table.SetAutoUpdateCode(hWnd, &r, &size);
  return TakeFrame(h, size, true);
}

HWND Window(int n) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(0x1000 + n)); }

CThostFtdcDepthMarketDataField Quote(const char* tradingDay, const char* time, int ms, double last, double preSettle,
                                     int volume, double turnover, double openInterest, double upper, double lower) {
  CThostFtdcDepthMarketDataField q;
  std::memset(&q, 0, sizeof(q));
  std::strncpy(q.TradingDay, tradingDay, sizeof(q.TradingDay) - 1);
  std::strncpy(q.UpdateTime, time, sizeof(q.UpdateTime) - 1);
  q.UpdateMillisec = ms;
  q.LastPrice = last;
  q.PreSettlementPrice = preSettle;
  q.Volume = volume;
  q.Turnover = turnover;
  q.OpenInterest = openInterest;
  q.UpperLimitPrice = upper;
  q.LowerLimitPrice = lower;
  for (double* p : {&q.BidPrice1, &q.BidPrice2, &q.BidPrice3, &q.BidPrice4, &q.BidPrice5, &q.AskPrice1, &q.AskPrice2,
                    &q.AskPrice3, &q.AskPrice4, &q.AskPrice5})
    *p = DBL_MAX;
  return q;
}

EXCHANGE_RECORD ExchangeRecord(const char* code, UINT night, UINT nightEnd, UINT morning, UINT afternoon) {
  EXCHANGE_RECORD x;
  std::memset(&x, 0, sizeof(x));
  std::strncpy(x.szExchangeCode, code, sizeof(x.szExchangeCode) - 1);
  const UINT starts[3] = {night, morning, afternoon};
  const int leads[3] = {180, 5, 5};
  for (int p = 0; p < 3; ++p) {
    if (!starts[p]) continue;
    x.stPeriod[p].nStart = starts[p] * 10000;
    x.stPeriod[p].nLead = Lead(starts[p], leads[p]);
  }
  x.stPeriod[0].nEnd = nightEnd * 10000;
  if (morning) x.stPeriod[1].nEnd = 113000 * 10000;
  if (afternoon) x.stPeriod[2].nEnd = 150000 * 10000;
  return x;
}

void CodeTableTest::SetUp() {
  gwtest::EnsureApp();
  const char* zone = getenv("TZ");
  hadZone_ = zone != nullptr;
  savedZone_ = zone ? zone : "";
  setenv("TZ", "Asia/Shanghai", 1);
  tzset();
  dist_ = std::filesystem::current_path().string();
  char pattern[] = "/tmp/rtregister-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  temp_ = pattern;
  ASSERT_TRUE(::SetCurrentDirectory(temp_.c_str()));

  using instruments::Session;
  const std::vector<Session> shfe{{21 * 60, 60}, {9 * 60, 10 * 60 + 15}, {10 * 60 + 30, 11 * 60 + 30},
                                  {13 * 60 + 30, 15 * 60}};
  const std::vector<Session> czce{{21 * 60, 23 * 60}, {9 * 60, 11 * 60 + 30}, {13 * 60 + 30, 15 * 60}};
  instruments::InstrumentSet set;
  set.exchanges = {{"SHFE", "SHFE"}, {"CZCE", "CZCE"}};
  set.instruments.push_back(Future("SHFE", "cu2901", "cu", 2901, 10, shfe));
  set.instruments.push_back(Future("SHFE", "cu2902", "cu", 2902, 10, shfe));
  set.instruments.push_back(Future("SHFE", "au2902", "au", 2902, 0.02, shfe));
  instruments::Instrument link = Future("SHFE", "cu00", "cu", 2902, 10, shfe);
  link.kind = instruments::Kind::Link;
  link.underlying = "cu2902";
  set.instruments.push_back(link);
  set.instruments.push_back(Future("CZCE", "SR905", "SR", 2905, 1, czce));
  instruments::WriteCodeTables(set, temp_);
  CCodeTableMan::ResetCodeTableOnMemory();
  ASSERT_EQ(CCodeTableMan::SetCodeTableOnMemory(), 1);
}

void CodeTableTest::TearDown() {
  CCodeTableMan::ResetCodeTableOnMemory();
  ::SetCurrentDirectory(dist_.c_str());
  std::error_code ignored;
  if (!temp_.empty()) std::filesystem::remove_all(temp_, ignored);
  if (hadZone_)
    setenv("TZ", savedZone_.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

}  // namespace rttest
