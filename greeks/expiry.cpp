// Days to expiry and the pricing input of an option record.
#include <cstring>

#include "greeks/pricing.h"
#include "symboltable/symboltable.h"

namespace {

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

// The day number of a yyyymmdd Gregorian date (consecutive days, any origin); false for
// a date that is not one of the years 1 to 9999.
bool DayNumber(LONG lDate, long long& n) {
  if (lDate <= 0) return false;
  int y = lDate / 10000, m = lDate / 100 % 100;
  const int d = lDate % 100;
  if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m)) return false;
  // Count years from March, so that the leap day ends a year.
  if (m <= 2) {
    y -= 1;
    m += 12;
  }
  n = 365LL * y + y / 4 - y / 100 + y / 400 + (153 * (m - 3) + 2) / 5 + d;
  return true;
}

// A number field of up to n characters: optional blanks, an optional '-', digits; it ends
// at the first other character. False when it holds no digit.
bool ParseField(const char* p, size_t n, int& value) {
  size_t i = 0;
  while (i < n && p[i] == ' ') ++i;
  bool negative = false;
  if (i < n && p[i] == '-') {
    negative = true;
    ++i;
  }
  const size_t first = i;
  long long v = 0;
  while (i < n && p[i] >= '0' && p[i] <= '9' && v < 100000000) v = v * 10 + (p[i++] - '0');
  if (i == first) return false;
  value = static_cast<int>(negative ? -v : v);
  return true;
}

}  // namespace

namespace greeks {

int CountDaysToExpiry(LONG lExpireDate, LONG lTradingDate) {
  long long expire, trading;
  if (!DayNumber(lExpireDate, expire) || !DayNumber(lTradingDate, trading)) return 0;
  return static_cast<int>(expire - trading + 1);
}

int GetRemainDays(const CODE_TABLE* pOption, LONG lTradingDate) {
  if (pOption == nullptr) return 0;
  char text[sizeof pOption->szExpireDate + 1] = {};
  std::memcpy(text, pOption->szExpireDate, sizeof pOption->szExpireDate);
  size_t b = 0, e = std::strlen(text);
  while (b < e && text[b] == ' ') ++b;
  while (e > b && text[e - 1] == ' ') --e;
  int expire = 0;
  if (e - b == 8 && ParseField(text + b, 8, expire) && expire > 0) {
    long long ignored;
    if (DayNumber(lTradingDate, ignored) && DayNumber(expire, ignored)) return CountDaysToExpiry(expire, lTradingDate);
  }
  int days = 0;
  return ParseField(pOption->szDaysLeft, sizeof pOption->szDaysLeft, days) ? days : 0;
}

BOOL FillPricingInput(DERIVATIVE_PRICING_INPUT_VALUES& in, const CODE_TABLE* pOption, double dUnderlying,
                      double dRate, LONG lTradingDate) {
  in = DERIVATIVE_PRICING_INPUT_VALUES();
  if (pOption == nullptr) return FALSE;
  char exchange[sizeof pOption->szExchangeId + 1] = {};
  std::memcpy(exchange, pOption->szExchangeId, sizeof pOption->szExchangeId);
  in.nOptKind = CDerivativePricingingLib::GetOptKind(exchange);
  in.chMarketKind = pOption->cInstKind;
  in.nCallPut = pOption->cOptionType == '1' ? DERIVATIVE_CALL : DERIVATIVE_PUT;
  in.dUnderlyingPrice = dUnderlying;
  in.dStrikePrice = pOption->dStrikePrice;
  in.nRemainDays = GetRemainDays(pOption, lTradingDate);
  in.dRiskFreeRate = dRate;
  in.dVolatility = 0.0;
  in.dMultiplier = 1.0;
  static_assert(sizeof in.szCode == sizeof pOption->szCode);
  std::memcpy(in.szCode, pOption->szCode, sizeof in.szCode);
  return TRUE;
}

}  // namespace greeks
