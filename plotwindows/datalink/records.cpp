// The data link's byte-exact bodies and its conversions into the chart's records.
#include <cmath>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "basekit/convert.h"
#include "plotwindows/chartdata.h"
#include "plotwindows/coderefs.h"
#include "stratengine/main.h"
#include "symboltable/symboltable.h"
#include "symboltable/optionsise.h"

namespace {

size_t TextLength(const char* p, size_t n) {
  size_t len = strnlen(p, n);
  while (len > 0 && p[len - 1] == ' ') --len;
  return len;
}

void PutText(char* out, size_t width, const char* text, size_t len) {
  std::memset(out, ' ', width);
  std::memcpy(out, text, len < width ? len : width);
}

int32_t Int(const void* p) {
  int32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

uint32_t Digits(const char* p, int n) {
  uint32_t v = 0;
  for (int i = 0; i < n; ++i) {
    if (p[i] < '0' || p[i] > '9') {
      if (p[i] == ' ' || p[i] == 0) continue;
      break;
    }
    v = v * 10 + static_cast<uint32_t>(p[i] - '0');
  }
  return v;
}

double Number(const char* p, int n) { return ConvertTrimStrToDouble(const_cast<char*>(p), n); }

// A number field whose first character 'F' marks no value.
double NumberOrNone(const char* p, int n) { return p[0] == 'F' ? 0.0 : Number(p, n); }

int32_t Truncated(const char* p, int n) { return static_cast<int32_t>(std::trunc(Number(p, n))); }

// HHMMSS moved by a number of minutes within the day.
int32_t ShiftTime(int32_t hhmmss, int minutes) {
  int seconds = hhmmss / 10000 * 3600 + hhmmss / 100 % 100 * 60 + hhmmss % 100 + minutes * 60;
  seconds = (seconds % 86400 + 86400) % 86400;
  return seconds / 3600 * 10000 + seconds / 60 % 60 * 100 + seconds % 60;
}

// The entries a list's count may name: no more than the keys its section holds, and a
// bound, so that a damaged count costs nothing.
int BoundedListCount(LPCSTR lpszSection, LPCSTR lpszCountKey, int nMax, LPCSTR lpszFile) {
  const int count = static_cast<int>(::GetPrivateProfileInt(lpszSection, lpszCountKey, 0, lpszFile));
  if (count <= 0) return 0;
  std::vector<char> names(64 * 1024);
  const DWORD n = ::GetPrivateProfileString(lpszSection, nullptr, "", names.data(), static_cast<DWORD>(names.size()),
                                            lpszFile);
  int keys = 0;
  for (DWORD i = 0; i < n; ++i) keys += names[i] == 0 ? 1 : 0;
  return std::min({count, keys, nMax});
}

bool TradesAtNight(const CODE_TABLE& code) {
  if (code.cInstKind == '6') return true;
  const CString product = CString(code.szProductId, static_cast<int>(TextLength(code.szProductId, sizeof code.szProductId)));
  return IsNightMarketProduct(product, ".\\SysFiles\\default\\NightMarketStockList.tbl") != FALSE;
}

void FillSessions(CODE_INFO& info, const CODE_TABLE& code) {
  CPtrArray* exchanges = CCodeTableMan::GetChinaExchangeArray();
  if (exchanges == nullptr || exchanges->GetSize() == 0) return;
  const CString product = CString(code.szProductId, static_cast<int>(TextLength(code.szProductId, sizeof code.szProductId)));
  const bool wider = product == "T" || product == "TF";
  const bool night = TradesAtNight(code);
  const size_t marketLen = TextLength(code.szExchangeId, sizeof code.szExchangeId);
  for (INT_PTR i = 0; i < exchanges->GetSize(); ++i) {
    const auto* exchange = static_cast<const EXCHANGE_RECORD*>(exchanges->GetAt(i));
    if (TextLength(exchange->szExchangeCode, sizeof exchange->szExchangeCode) != marketLen ||
        std::memcmp(exchange->szExchangeCode, code.szExchangeId, marketLen) != 0)
      continue;
    _MARKET_TIME& time = info.marketTime;
    int16_t count = 0;
    auto add = [&](UINT start, UINT end) {
      if (count >= 5) return;
      time.sessions[count].start = static_cast<int32_t>(start / 10000);
      time.sessions[count].end = static_cast<int32_t>(end / 10000);
      ++count;
    };
    if (night && exchange->stPeriod[0].nStart != 0 && exchange->stPeriod[0].nEnd != 0)
      add(exchange->stPeriod[0].nStart, exchange->stPeriod[0].nEnd);
    const int firstDay = count;
    add(exchange->stPeriod[1].nStart, exchange->stPeriod[1].nEnd);
    add(exchange->stPeriod[2].nStart, exchange->stPeriod[2].nEnd);
    if (wider && count > firstDay) {
      time.sessions[firstDay].start = ShiftTime(time.sessions[firstDay].start, -15);
      time.sessions[count - 1].end = ShiftTime(time.sessions[count - 1].end, 15);
    }
    time.sessionCount = count;
    return;
  }
}

}  // namespace

BOOL IsNightMarketProduct(LPCSTR lpszProduct, LPCSTR lpszFile) {
  const CString product = lpszProduct != nullptr ? lpszProduct : "";
  if (product.IsEmpty() || lpszFile == nullptr) return FALSE;
  constexpr int kMaxNightProducts = 1000;
  const int count = BoundedListCount("Info", "Count", kMaxNightProducts, lpszFile);
  for (int i = 0; i < count; ++i) {
    char key[16], value[64] = {};
    std::snprintf(key, sizeof key, "Code%d", i);
    ::GetPrivateProfileString("Info", key, "", value, sizeof value, lpszFile);
    if (product.GetLength() == static_cast<int>(std::strlen(value)) && product.CompareNoCase(value) == 0) {
      if (::GetPrivateProfileInt("Info", "Logging", 0, lpszFile) == 9) {
        CString text;
        text.Format("ProdutID[%s] NmTimeuse[%d]", (LPCSTR)product, 1);
        AfxMessageBox(text);
      }
      return TRUE;
    }
  }
  return FALSE;
}

BOOL BuildChartDataRequest(const BAR_REQUEST& detail, const CODE_TABLE* pCode, const void* pExtra, int nExtraLen,
                           TR1001_REQUEST& body) {
  if (pCode == nullptr) return FALSE;
  std::memset(&body, 0, sizeof body);
  const int kind = detail.periodKind;
  const bool special = kind == 7 || kind == 8 || kind == 9;
  body.nKind = kind == 7 ? 2 : kind == 8 ? 4 : kind == 9 ? 3 : 1;
  const size_t codeLen = TextLength(detail.code, 31);
  const size_t marketLen = TextLength(detail.code + 31, 9);
  PutText(body.szMarket, sizeof body.szMarket, pCode->szExchangeId,
          std::min<size_t>({marketLen, sizeof body.szMarket, strnlen(pCode->szExchangeId, sizeof pCode->szExchangeId)}));
  PutText(body.szCode, sizeof body.szCode, pCode->szCode,
          std::min<size_t>({codeLen, sizeof body.szCode, strnlen(pCode->szCode, sizeof pCode->szCode)}));
  body.szCode[28] = body.szCode[29] = ' ';
  body.nDetail52 = detail.count;
  body.nDetail56 = detail.startDate;
  body.nDetail60 = detail.endDate;
  body.nPeriodKind = special ? 1 : kind;
  body.nPeriod = special ? 1 : detail.period;
  body.nDetail48 = detail.countUnit;
  body.nDetail64 = detail.marketTimeB;
  body.nDetail68 = detail.adjusted;
  body.nDetail72 = detail.todayTickGap;
  body.nDetail76 = detail.emptyBars;
  char text[16];
  std::snprintf(text, sizeof text, "%d", detail.period);
  PutText(body.szPeriodText, sizeof body.szPeriodText, text, std::strlen(text));
  if (pExtra != nullptr && nExtraLen > 0)
    std::memcpy(body.szExtra, pExtra, static_cast<size_t>(std::min(nExtraLen, 40)));
  return TRUE;
}

void BuildSymbolPriceRequest(const CODE_TABLE& code, TR1238_REQUEST& body) {
  std::memcpy(body.szMarket, code.szExchangeId, sizeof body.szMarket);
  std::memcpy(body.szCode, code.szCode, sizeof body.szCode);
}

BAR_RECORD* ConvertAnswerBars(const void* pSource, int nCount, double dFactor) {
  if (pSource == nullptr || nCount <= 0) return nullptr;
  auto* bars = new (std::nothrow) BAR_RECORD[static_cast<size_t>(nCount)];
  if (bars == nullptr) return nullptr;
  const auto* source = static_cast<const char*>(pSource);
  for (int i = 0; i < nCount; ++i) {
    const char* s = source + static_cast<size_t>(i) * kTr1001BarSize;
    auto at = [s](int k) { return Int(s + 4 * k); };
    BAR_RECORD& b = bars[nCount - 1 - i];
    b.date1 = at(1);
    b.time1 = at(2);
    b.date2 = at(3);
    b.time2 = at(4);
    b.tradingDate = static_cast<uint32_t>(at(0));
    b.open = dFactor * at(5);
    b.high = dFactor * at(6);
    b.low = dFactor * at(7);
    b.close = dFactor * at(8);
    b.volume = at(9);
    int64_t turnover;
    std::memcpy(&turnover, s + 40, sizeof turnover);
    b.q2 = static_cast<double>(turnover);
    for (int k = 0; k < 6; ++k) b.ints[k] = at(12 + k);
    b.q3 = at(18);
    b.q4 = at(19);
    b.basePrice = dFactor * at(20);
  }
  return bars;
}

void FillChartDataHead(const TR1001_ANSWER& a, BOOL bMore, double f, BAR_REPLY_HEADER& head) {
  std::memset(&head, ' ', sizeof head);
  auto* bytes = reinterpret_cast<char*>(&head);
  std::memcpy(bytes, a.szCode, sizeof a.szCode);
  std::memcpy(bytes + 31, a.szMarket, sizeof a.szMarket);
  BAR_REQUEST& r = head.request;
  r.periodKind = a.nMarketKind == 2 ? 7 : a.nMarketKind == 4 ? 8 : a.nMarketKind == 3 ? 9 : a.nEcho54;
  if (a.nMarketKind == 1) {
    r.period = a.nEcho58;
  } else {
    CString number(a.szNumber, sizeof a.szNumber);
    number.Trim();
    r.period = std::atoi(number);
  }
  r.countUnit = a.nEcho62;
  r.count = a.nEcho42;
  r.startDate = a.nEcho46;
  r.endDate = a.nEcho50;
  r.marketTimeB = a.nEcho66;
  r.adjusted = a.nEcho70;
  r.todayTickGap = a.nEcho74;
  r.emptyBars = a.nEcho78;
  r.marketTimeA = 0;
  head.p1 = f * a.nPrice166;
  head.d1 = f * a.nPrice174;
  head.d2 = f * a.nPrice178;
  head.p2 = f * a.nPrice170;
  head.unused1 = f * a.nPrice186;
  head.p3 = f * a.nPrice190;
  head.p4 = f * a.nPrice194;
  head.morePages = bMore ? '1' : '0';
  head.count = a.nBarCount;
  head.exponent2 = a.nValue202;
  head.exponent3 = a.nValue206;
  head.h1 = a.nValue214;
  head.h2 = a.nValue182;
  head.unused2 = '0';
  head.c1 = a.nValue210 > 0 ? '+' : '-';
  head.records = nullptr;
}

void FillSymbolPriceReply(const char* pBody, PRICE_MASTER_REPLY& reply) {
  std::memset(&reply, ' ', sizeof reply);
  PutText(reply.code, 31, pBody + 9, TextLength(pBody + 9, 31));
  std::memcpy(reply.code + 31, pBody, TextLength(pBody, 9));
  reply.r1 = Number(pBody + 40, 16);
  reply.r2 = Number(pBody + 56, 16);
  reply.r3 = Number(pBody + 72, 16);
  reply.r4 = Number(pBody + 88, 16);
}

BOOL FillCodeInfoFromCodeTable(CODE_INFO& info, const CODE_TABLE& code, int nDigits, BOOL bFullName) {
  PutText(info.shortCode, 40, "", 0);
  std::memcpy(info.shortCode, code.szCode, strnlen(code.szCode, sizeof code.szCode));
  std::memcpy(info.shortCode + 31, code.szExchangeId, strnlen(code.szExchangeId, sizeof code.szExchangeId));
  PutText(info.fullCode, sizeof info.fullCode, code.szRawCode, TextLength(code.szRawCode, sizeof code.szRawCode));
  std::memset(info.name, 0, sizeof info.name);
  if (bFullName) {
    std::memcpy(info.name, code.szName, TextLength(code.szName, sizeof code.szName));
  } else {
    const CString merged = CCodeTableMan::GetContMergeName(const_cast<CODE_TABLE*>(&code));
    std::memcpy(info.name, (LPCSTR)merged, std::min<size_t>(sizeof info.name - 1, static_cast<size_t>(merged.GetLength())));
  }
  const bool chartKind = code.cInstKind == '4' || code.cInstKind == '6';
  info.hostValue1 = 0;
  if (chartKind) std::memcpy(&info.hostValue1, "Pt", 2);
  info.hostValue2 = 0;
  info.hostValue3 = 0;
  if (code.cInstKind == '4') {
    info.subCategory = 4;
    info.secondCategory = 21;
  } else if (code.cInstKind == '6') {
    info.subCategory = 6;
    info.secondCategory = code.cOptionType == '2' ? 32 : 31;
  }
  info.priceDecimals = nDigits;
  info.hostValue4 = 0;
  info.hostValue5 = 0;
  info.tradingDirection = 2;
  info.orderFlag = code.cTradingFlag == '0' ? 0 : 1;
  info.hostValues6[0] = 0;
  info.hostValues6[3] = 6;
  info.orderField = 2;
  info.hostValues7[0] = chartKind ? 0 : 1;
  info.hostValues7[1] = 0;
  info.priceUnit = code.nMultiplier;
  info.basePriceUnit = 1.0;
  info.hostValue8 = 1.0;
  info.revisionMethod = 0;
  info.gapRevision = 1;
  info.marketTime.exchangeRate = 1.0;
  // The regular market: every real-time record of the code counts, and the name has no
  // market suffix.
  info.marketTime.marketKind = '0';
  if (!chartKind) return FALSE;
  FillSessions(info, code);
  info.codeTableRef = ChartCodeReference(&code);
  return TRUE;
}

void BuildUpdateChartData(const RT_TICK& b, UPDATECHART_DATA& u) {
  std::memset(&u, 0, sizeof u);
  PutText(u.code, sizeof u.code, "", 0);
  std::memcpy(u.code, b.szCode, TextLength(b.szCode, sizeof b.szCode));
  std::memcpy(u.code + 31, b.szExchange, TextLength(b.szExchange, sizeof b.szExchange));
  u.date = Digits(b.szDate, 8);
  u.time = Digits(b.szTime, 10);
  u.tradeDate = Digits(b.szHead, 8);
  u.price = Number(b.szPrice, 16);
  u.changeSign = Number(&b.cSign, 1);
  u.change = Number(b.szChange, 16);
  u.open = Number(b.szOpen, 16);
  u.high = Number(b.szHigh, 16);
  u.low = Number(b.szLow, 16);
  u.auxPrice1 = NumberOrNone(b.szAsk1, 16);
  u.auxPrice2 = NumberOrNone(b.szBid1, 16);
  u.auxValue1 = Truncated(b.szTotal1, 10);
  u.auxValue2 = Truncated(b.szTotal2, 10);
  u.volume = Number(b.szVolume, 10);
  u.tickVolume = Number(b.szTickVolume, 10);
  u.turnover = Number(b.szTurnover, 15);
  u.tickTurnover = Number(b.szTickTurnover, 15);
  u.openInterest = Truncated(b.szOpenInt, 10);
  u.tradeCount = 1;
}
