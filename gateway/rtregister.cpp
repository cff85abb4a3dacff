// The real-time registration table: registrations and frames, the last quote values,
// deal days and quote time stamps.
#include <cctype>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "basekit/window_messages.h"
#include "platform/afxwin.h"
#include "regtable.h"

using namespace gateway;
using namespace gateway::detail;

namespace {

// Implements the real-time registration table and keeps the last quote of each registered code.
// Registration calls go to the shared table template through RtTraits, which creates, counts and
// frees the records. A quote passes through SetCurrentSiseValue, which first has GetCalcDealDay
// date it, merges date and time into one sortable number and then works out changes against the
// stored values. The time helpers split, format and adjust such numbers, and the last functions
// send registration frames and requests.
constexpr int64_t kDateScale = 10000000000LL;  // yyyymmdd * 10^10 + hhmmssffff

void ResetSise(LAST_SISE_DATA& s) {
  // With bValid at 0 the next quote is taken as a first one; '3' is the sign for no change.
  std::memset(&s, 0, sizeof(s));
  s.cChangeSign = '3';
}

double NormalOrZero(double v) { return IsDoubleNormal(v) ? v : 0.0; }

// ---- Calendar (proleptic Gregorian, no time zone) --------------------------------------

int64_t DaysFromCivil(int y, int m, int d) {
  // The year is counted from March, which puts the leap day at its end, so January and February
  // belong to the year before.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // Days since 1 March: 1 February gives (153 * 11 + 2) / 5 = 337.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era of 400 years has 146097 days, and 719468 moves day 0 from 0000-03-01 to 1970-01-01.
  return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil; both must keep the same March-based year and offset.
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// 0 Sunday .. 6 Saturday.
int Weekday(int64_t days) {
  // Day 19782 (2024-02-29) gives 19786 % 7 = 4, a Thursday.
  const int64_t w = (days + 4) % 7;  // 1970-01-01 was a Thursday
  return static_cast<int>(w < 0 ? w + 7 : w);
}

// Exactly eight digits naming a real date.
bool ParseDate(const char* text, size_t n, int64_t* pDays) {
  // On failure *pDays is left unset, so callers must test the result before using it.
  if (!text || n < 8) return false;
  for (int i = 0; i < 8; ++i)
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  if (n > 8 && text[8] != '\0' && text[8] != ' ') return false;
  int v = 0;
  for (int i = 0; i < 8; ++i) v = v * 10 + (text[i] - '0');
  const int y = v / 10000, m = v / 100 % 100, d = v % 100;
  if (y < 1900 || m < 1 || m > 12 || d < 1) return false;
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  // The leap test adds one day to February only.
  if (d > kDays[m - 1] + (m == 2 && leap)) return false;
  *pDays = DaysFromCivil(y, m, d);
  return true;
}

void FormatDate(int64_t days, char* out) {
  int y, m, d;
  CivilFromDays(days, y, m, d);
  char text[32];
  std::snprintf(text, sizeof(text), "%04d%02d%02d", (y % 10000 + 10000) % 10000, m, d);
  // Copies eight digits and the NUL, so out needs room for 9 bytes.
  std::memcpy(out, text, 9);
}

int DateNumber(const char* text, size_t n) {
  int64_t days;
  // 0 stands for no valid date, and SetCurrentSiseValue relies on that to skip its day comparison.
  if (!ParseDate(text, n, &days)) return 0;
  int v = 0;
  for (int i = 0; i < 8; ++i) v = v * 10 + (text[i] - '0');
  return v;
}

// "HH:MM:SS" (or six digits) as hhmmss; -1 when it is no time of day.
int ParseTimeOfDay(const char* text, size_t n) {
  // Collects up to three runs of digits with their lengths; "21:05:00" gives 21, 5 and 0, while
  // "210500" is one run that is split below.
  int runs[3] = {0, 0, 0};
  int lens[3] = {0, 0, 0};
  int nRuns = 0;
  bool inRun = false;
  for (size_t i = 0; i < n && text[i] != '\0'; ++i) {
    const char c = text[i];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      if (!inRun) {
        if (nRuns == 3) return -1;
        ++nRuns;
        inRun = true;
      }
      // The limit of six digits also keeps the run's value from overflowing an int.
      if (++lens[nRuns - 1] > 6) return -1;
      runs[nRuns - 1] = runs[nRuns - 1] * 10 + (c - '0');
    } else if (c == ':' || c == ' ') {
      inRun = false;
    } else {
      return -1;
    }
  }
  int h, m, s;
  if (nRuns == 3) {
    h = runs[0];
    m = runs[1];
    s = runs[2];
  } else if (nRuns == 1 && lens[0] == 6) {
    h = runs[0] / 10000;
    m = runs[0] / 100 % 100;
    s = runs[0] % 100;
  } else {
    return -1;
  }
  if (h > 23 || m > 59 || s > 59) return -1;
  return h * 10000 + m * 100 + s;
}

// A HHMMSSffff value moved by a number of minutes on a 24-hour clock, ffff kept.
UINT ShiftMinutes(UINT value, int minutes) {
  // The highest value, 2359599999, still fits an unsigned 32-bit number but not a signed one, so
  // the type matters here.
  const UINT ffff = value % 10000;
  const UINT hhmmss = value / 10000;
  int secs = static_cast<int>(hhmmss / 10000) * 3600 + static_cast<int>(hhmmss / 100 % 100) * 60 +
             static_cast<int>(hhmmss % 100);
  // The second modulo brings a negative time back into the day: 00:10 moved by -15 minutes is -300
  // seconds, which becomes 86100, or 23:55.
  secs = ((secs + minutes * 60) % 86400 + 86400) % 86400;
  const UINT moved = static_cast<UINT>(secs / 3600 * 10000 + secs / 60 % 60 * 100 + secs % 60);
  return moved * 10000 + ffff;
}

CString Ten(uint64_t value) {
  CString s;
  s.Format("%010llu", static_cast<unsigned long long>(value));
  return s;
}

bool IsTreasuryProduct(const CODE_TABLE* ct) {
  if (!ct) return false;
  // The product field may fill its bytes without a terminator, so it is copied and closed before
  // it is used as text.
  char id[sizeof(ct->szProductId) + 1];
  std::memcpy(id, ct->szProductId, sizeof(ct->szProductId));
  id[sizeof(ct->szProductId)] = '\0';
  CString product(id);
  product.Trim();
  return product.CompareNoCase("T") == 0 || product.CompareNoCase("TF") == 0;
}

// ---- The table's record ---------------------------------------------------------------

struct RtTraits {
  using Info = AUTOUPDATE_CODEINFO;
  // The order of the rows is tied to Count below: row 0 is the tick counter, row 1 the hoka
  // counter.
  static constexpr KindRow kRows[] = {{AUTOUPDATE_BIT_TICK, kTrRealTick, 0}, {AUTOUPDATE_BIT_HOKA, kTrRealHoka, 0}};
  static constexpr int kRowCount = 2;
  static constexpr bool kBigEndianMask = true;

  static int& Count(Info& p, int row) { return row == 0 ? p.nTickCount : p.nHokaCount; }

  static Info* Create(const AUTOUPDATE_SETINFO& e, const char* exchange, const char* code, const CPtrArray& table) {
    // The record is zero-filled, so for a code that is not in the code table the decimals stay 0
    // and the exchange pointer stays null; the time functions then leave dates and times
    // unadjusted.
    auto* p = NewRecord<Info>(e, exchange, code);
    if (!p) return nullptr;
    ResetSise(p->stLastSise);
    const CString text = KeyText(p->szCode, sizeof(p->szCode));
    p->pCodeTable = CCodeTableMan::GetCodeRecord(text, 1);
    if (p->pCodeTable) {
      const char d = p->pCodeTable->cTickDecimals;
      p->nPriceDecimals = std::isdigit(static_cast<unsigned char>(d)) ? d - '0' : 0;
      char id[sizeof(EXCHANGE_RECORD::szExchangeCode)];
      MakeKey(p->pCodeTable->szExchangeId, sizeof(p->pCodeTable->szExchangeId), id, sizeof(id));
      CPtrArray* exchanges = CCodeTableMan::GetChinaExchangeArray();
      for (INT_PTR i = 0; exchanges && i < exchanges->GetSize(); ++i) {
        auto* x = static_cast<EXCHANGE_RECORD*>(exchanges->GetAt(i));
        char key[sizeof(id)];
        MakeKey(x->szExchangeCode, sizeof(x->szExchangeCode), key, sizeof(key));
        // An empty id must not match, or a code without an exchange would take the first record
        // with a blank key.
        if (id[0] != '\0' && std::memcmp(key, id, sizeof(key)) == 0) {
          // Points into the exchange array and is not owned by the record.
          p->pExchange = x;
          break;
        }
      }
    }
    // A new code starts from what its link code or its current contract already knows.
    const Info* seed = nullptr;
    // The new record is not in the table yet, so these lookups can only find other registrations.
    const CString latest = CCodeTableMan::GetLatestCode(text);
    if (!latest.IsEmpty()) seed = RegTable<RtTraits>::Lookup(table, latest, nullptr);
    if (!seed || !seed->stLastSise.bValid) {
      seed = nullptr;
      if (const CODE_TABLE* link = CCodeTableMan::GetContinuousCode(text))
        seed = RegTable<RtTraits>::Lookup(table, KeyText(link->szCode, sizeof(link->szCode)), nullptr);
    }
    // The values are copied with bValid set, so the first quote that follows is compared with them
    // and not treated as a first one.
    if (seed && seed->stLastSise.bValid) p->stLastSise = seed->stLastSise;
    return p;
  }

  static void Free(Info* p) {
    if (!p) return;
    // Frees only what the record owns; pCodeTable and pExchange belong to the code tables.
    delete[] p->pLastRecord;
    delete[] p->pWndInfo;
    delete p;
  }
};

using Table = RegTable<RtTraits>;

// Totals of the volumes of levels 1-5 whose price is a number.
void LevelTotals(const CThostFtdcDepthMarketDataField& q, int* pAsk, int* pBid) {
  const double askPrice[5] = {q.AskPrice1, q.AskPrice2, q.AskPrice3, q.AskPrice4, q.AskPrice5};
  const int askVolume[5] = {q.AskVolume1, q.AskVolume2, q.AskVolume3, q.AskVolume4, q.AskVolume5};
  const double bidPrice[5] = {q.BidPrice1, q.BidPrice2, q.BidPrice3, q.BidPrice4, q.BidPrice5};
  const int bidVolume[5] = {q.BidVolume1, q.BidVolume2, q.BidVolume3, q.BidVolume4, q.BidVolume5};
  // Summed in 64 bits because five int volumes can exceed an int; the totals are capped at
  // INT_MAX.
  long long ask = 0, bid = 0;
  for (int i = 0; i < 5; ++i) {
    if (IsDoubleNormal(askPrice[i]) && askVolume[i] > 0) ask += askVolume[i];
    if (IsDoubleNormal(bidPrice[i]) && bidVolume[i] > 0) bid += bidVolume[i];
  }
  *pAsk = static_cast<int>(ask > INT_MAX ? INT_MAX : ask);
  *pBid = static_cast<int>(bid > INT_MAX ? INT_MAX : bid);
}

}  // namespace

// Unlike std::isnormal this accepts 0 and subnormal values; it rejects NaN, infinities and DBL_MAX
// of either sign.
int IsDoubleNormal(double dValue) { return std::isfinite(dValue) && std::fabs(dValue) != DBL_MAX ? 1 : 0; }

CAutoUpdateCodeMemInfoMan::CAutoUpdateCodeMemInfoMan() = default;

CAutoUpdateCodeMemInfoMan::~CAutoUpdateCodeMemInfoMan() { Table::FreeAll(m_arCodeInfo); }

HGLOBAL CAutoUpdateCodeMemInfoMan::SetAutoUpdateCode(HWND hWnd, const AUTOUPDATE_REQUEST* pRequest, int* pnSize) {
  if (pnSize) *pnSize = 0;
  if (!pRequest) return nullptr;
  return Table::Register(m_arCodeInfo, hWnd, pRequest->nMode, pRequest->nCount, pRequest->pSetInfo, pnSize);
}

HGLOBAL CAutoUpdateCodeMemInfoMan::RemoveAutoUpdateWindow(HWND hWnd, int* pnSize) {
  return Table::RemoveWindow(m_arCodeInfo, hWnd, pnSize);
}

AUTOUPDATE_CODEINFO* CAutoUpdateCodeMemInfoMan::GetJongMokAutoUpdateCodeInfo(LPCSTR, LPCSTR lpszCode, int* pnIndex) {
  // The exchange argument is ignored, since the table is keyed by code alone. The index holds only
  // until a record is inserted or removed.
  return Table::Lookup(m_arCodeInfo, lpszCode, pnIndex);
}

HGLOBAL CAutoUpdateCodeMemInfoMan::GetWindowAutoUpdateSetList(HWND hWnd, int* pnCount) {
  return Table::WindowSetList(m_arCodeInfo, hWnd, pnCount);
}

HGLOBAL CAutoUpdateCodeMemInfoMan::GetExchangeAutoUpdateSetList(LPCSTR lpszExchange, int* pnSize, int nMode) {
  return Table::ExchangeSetList(m_arCodeInfo, lpszExchange, pnSize, nMode);
}

void CAutoUpdateCodeMemInfoMan::InitLastSiseData(LPCSTR lpszExchange) {
  for (INT_PTR i = 0; i < m_arCodeInfo.GetSize(); ++i) {
    AUTOUPDATE_CODEINFO* p = Table::At(m_arCodeInfo, i);
    if (!ExchangeMatches(p->szExchange, lpszExchange)) continue;
    // Only the quote data is cleared; windows, counters and the subscribed mask stay.
    ResetSise(p->stLastSise);
    delete[] p->pLastRecord;
    // The pointer must be cleared, because Free deletes it again when the record goes.
    p->pLastRecord = nullptr;
    p->nLastRecordLen = 0;
  }
}

int CAutoUpdateCodeMemInfoMan::GetTrCodeToSetCode(int nTrCode) {
  const int r = Table::RowOfTr(nTrCode);
  return r < 0 ? -1 : RtTraits::kRows[r].nBit;
}

// ---- Last quote values ------------------------------------------------------------------

int CAutoUpdateCodeMemInfoMan::SetCurrentSiseValue(AUTOUPDATE_CODEINFO* pInfo, CThostFtdcDepthMarketDataField* pQuote) {
  // Returns 0 for missing arguments and 4 for the first quote. Later quotes give 2, or 10 when a
  // price limit moved, with 1 added when the volume grew, so 11 means both.
  if (!pInfo || !pQuote) return 0;
  LAST_SISE_DATA& s = pInfo->stLastSise;
  CThostFtdcDepthMarketDataField& q = *pQuote;
  double eps = 0.0005;
  // The tolerance shrinks with the price step: up to 2 decimals it is 0.0005, and 4 decimals
  // divide it twice by 10 to 0.000005.
  for (int d = pInfo->nPriceDecimals; d > 2 && d < 20; --d) eps /= 10.0;
  auto equal = [eps](double a, double b) { return std::fabs(a - b) < eps; };

  char day[9];
  // Must come before TradingDay is read below, because it can rewrite that field in the quote.
  GetCalcDealDay(pInfo->pExchange, pQuote, day);
  char time[sizeof(q.UpdateTime) + 1];
  std::memcpy(time, q.UpdateTime, sizeof(q.UpdateTime));
  time[sizeof(q.UpdateTime)] = '\0';
  // Kept before it is overwritten, to tell further down whether two trades share one time stamp.
  const int64_t previousTime = s.nUpdateTime;
  s.nUpdateTime = MergeUpdateDateTime(day, time, q.UpdateMillisec);
  // Read before the flag is set, since the rest of the method depends on whether earlier values
  // exist.
  const bool wasValid = s.bValid != 0;
  s.bValid = 1;
  // Prices are kept as the exchange sends them, its no-value mark included (see
  // IsDoubleNormal); the change below is computed only from two real prices.
  s.dBasePrice = q.PreSettlementPrice;

  int ask, bid;
  LevelTotals(q, &ask, &bid);
  const double upper = q.UpperLimitPrice;
  const double lower = q.LowerLimitPrice;
  // Two limits that are no numbers are the same limit, so a NaN is no change on every record.
  auto sameLimit = [&](double a, double b) { return IsDoubleNormal(a) ? equal(a, b) : !IsDoubleNormal(b); };
  const int tradingDay = DateNumber(q.TradingDay, sizeof(q.TradingDay));
  // A later trading day starts the cumulative values again (the volume restarts at 0).
  const bool newDay = wasValid && tradingDay != 0 && s.nTradingDay != 0 && tradingDay > s.nTradingDay;
  bool limitChanged = false;
  if (wasValid) {
    if (!sameLimit(s.dUpperLimit, upper)) {
      s.dUpperLimit = upper;
      limitChanged = true;
    }
    if (!sameLimit(s.dLowerLimit, lower)) {
      s.dLowerLimit = lower;
      limitChanged = true;
    }
  } else {
    s.dUpperLimit = upper;
    s.dLowerLimit = lower;
  }
  // Sets the starting point that later volumes are measured from. On a new day the volume then
  // equals the stored one, so the day's first quote reports no trade.
  if (!wasValid || newDay) {
    s.nVolume = q.Volume > 0 ? q.Volume : 0;
    s.dTurnover = NormalOrZero(q.Turnover);
    s.dOpenInterest = NormalOrZero(q.OpenInterest);
    s.nAskTotal = ask;
    s.nBidTotal = bid;
  }
  // An unreadable date keeps the last known trading day, so a later quote can still be recognised
  // as a new day.
  if (tradingDay != 0) s.nTradingDay = tradingDay;

  const double last = q.LastPrice;
  s.dLastPrice = last;
  double change = 0;
  if (IsDoubleNormal(last) && IsDoubleNormal(s.dBasePrice) && s.dBasePrice != 0) change = last - s.dBasePrice;
  if (!equal(change, 0) && change > 0) {
    const double up = s.dUpperLimit;
    // '1' is at or above the upper limit and '2' a plain rise; '4' and '5' below do the same for
    // the lower limit and a fall. A limit that is 0 or no number is ignored. With base 100, last
    // 110 and upper limit 110 the sign is '1' and the rate 10 percent.
    s.cChangeSign = IsDoubleNormal(up) && up != 0 && (last > up || equal(last, up)) ? '1' : '2';
  } else if (!equal(change, 0) && change < 0) {
    const double down = s.dLowerLimit;
    s.cChangeSign = IsDoubleNormal(down) && down != 0 && (last < down || equal(last, down)) ? '4' : '5';
  } else {
    change = 0;
    s.cChangeSign = '3';
  }
  s.dChange = change;
  s.dChangeRate = 0;
  if (change != 0) {
    const double base = last - change;
    // A base within the tolerance of 0 leaves the rate at 0 and avoids the division.
    if (!equal(base, 0)) s.dChangeRate = change * 100.0 / base;
  }

  if (!wasValid) {
    s.nTradeVolume = 0;
    s.dTradeTurnover = 0;
    s.dOpenInterestChange = 0;
    return 4;
  }

  int result = limitChanged ? 10 : 2;
  // The volume is cumulative, so only growth is a trade: 1200 after 1150 is a trade of 50. A
  // smaller volume leaves the stored one as it is.
  if (!newDay && q.Volume > 0 && q.Volume > s.nVolume) {
    s.nTradeVolume = q.Volume - s.nVolume;
    result |= 1;
    s.dTradeTurnover = 0;
    // When the turnover is no number the stored one stays, and the next valid difference covers
    // both trades. Open interest below works the same way.
    if (IsDoubleNormal(q.Turnover)) {
      s.dTradeTurnover = q.Turnover - s.dTurnover;
      s.dTurnover = q.Turnover;
    }
    s.dOpenInterestChange = 0;
    if (IsDoubleNormal(q.OpenInterest)) {
      s.dOpenInterestChange = q.OpenInterest - s.dOpenInterest;
      s.dOpenInterest = q.OpenInterest;
    }
    s.nVolume = q.Volume;
    // Trades that share a stamp get rising numbers: the first has sequence T, the next T + 1.
    s.nSameTimeCount = s.nUpdateTime == previousTime ? s.nSameTimeCount + 1 : 0;
    s.nTickSequence = s.nUpdateTime + s.nSameTimeCount;
  } else {
    s.nTradeVolume = 0;
    s.dTradeTurnover = 0;
    s.dOpenInterestChange = 0;
  }
  s.nAskTotal = ask;
  s.nBidTotal = bid;
  return result;
}

// ---- Deal days and time stamps ----------------------------------------------------------

void CAutoUpdateCodeMemInfoMan::GetCalcDealDay(const EXCHANGE_RECORD* pExchange, CThostFtdcDepthMarketDataField* pQuote,
                                               char* pszDealDay) {
  // The buffer needs 9 bytes. It gets the trading day first, and the early returns below keep that
  // as the answer.
  if (!pszDealDay) return;
  pszDealDay[0] = '\0';
  if (!pQuote) return;
  CThostFtdcDepthMarketDataField& q = *pQuote;
  size_t n = 0;
  while (n < 8 && n < sizeof(q.TradingDay) && q.TradingDay[n] != '\0') ++n;
  std::memcpy(pszDealDay, q.TradingDay, n);
  pszDealDay[n] = '\0';
  if (!pExchange) return;
  const EXCHANGE_PERIOD& night = pExchange->stPeriod[0];
  // Without a night session the deal day is the trading day itself.
  if (night.nStart == 0 || night.nEnd == 0) return;
  int64_t days;
  if (!ParseDate(q.TradingDay, sizeof(q.TradingDay), &days)) return;
  const int t = ParseTimeOfDay(q.UpdateTime, sizeof(q.UpdateTime));
  if (t < 0) return;
  // Dropping the last four digits turns HHMMSSffff into hhmmss, the form ParseTimeOfDay returns.
  const int lead1 = static_cast<int>(night.nLead / 10000);
  const int end1 = static_cast<int>(night.nEnd / 10000);
  const int lead2 = static_cast<int>(pExchange->stPeriod[1].nLead / 10000);
  const int weekday = Weekday(days);

  char exchange[sizeof(pExchange->szExchangeCode)];
  MakeKey(pExchange->szExchangeCode, sizeof(pExchange->szExchangeCode), exchange, sizeof(exchange));
  if (KeyText(exchange, sizeof(exchange)).CompareNoCase("CZCE") == 0 && lead1 < t && t <= end1) {
    // Zhengzhou's night quotes carry the calendar date as their trading day: that is the
    // deal day, and the record gets its real trading day. A record whose trading day is
    // already after its action day is dated by the rules below.
    int64_t actionDays;
    const bool hasAction = ParseDate(q.ActionDay, sizeof(q.ActionDay), &actionDays);
    if (!hasAction || actionDays >= days) {
      // Changes the caller's quote, while pszDealDay already holds the calendar date. A night
      // quote marked Friday 20240301 keeps that deal day and gets trading day 20240304; other days
      // move on by one.
      FormatDate(days + (weekday == 5 ? 3 : 1), q.TradingDay);
      return;
    }
  }
  int back;
  // True outside the hours after midnight: either the day session's lead has begun or the night
  // session has ended. The night lead then separates day trading from the evening.
  if (t >= lead2 || t > end1) {
    if (t < lead1) return;               // day trading
    back = weekday == 1 ? 3 : 1;         // the evening before (Friday for a Monday)
  } else {
    back = weekday == 1 ? 2 : 0;         // after midnight (Saturday for a Monday)
  }
  // For Monday 20240304 a quote in the evening session becomes 20240301, and one after midnight
  // 20240302.
  FormatDate(days - back, pszDealDay);
}

int CAutoUpdateCodeMemInfoMan::CheckUpdateSiseTime(const AUTOUPDATE_CODEINFO* pInfo, int64_t nTime, CString& strOut) {
  // Removes the date and keeps HHMMSSffff; a negative time counts as 0.
  const uint64_t t = nTime < 0 ? 0 : static_cast<uint64_t>(nTime % kDateScale);
  if (!pInfo || !pInfo->pExchange) {
    strOut = Ten(t);
    return 0;
  }
  const EXCHANGE_RECORD& x = *pInfo->pExchange;
  UINT s2 = x.stPeriod[1].nStart;
  UINT l2 = x.stPeriod[1].nLead;
  if (s2 != 0 && IsTreasuryProduct(pInfo->pCodeTable)) {
    // The order matters, because the lead is taken from the start already moved: a start of 09:30
    // becomes 09:15 and its lead 09:10.
    s2 = ShiftMinutes(s2, -15);
    l2 = ShiftMinutes(s2, -5);
  }
  const UINT s1 = x.stPeriod[0].nStart, l1 = x.stPeriod[0].nLead;
  const UINT s3 = x.stPeriod[2].nStart, l3 = x.stPeriod[2].nLead;
  // A time between a session's lead and its start is shown as the start. The result names the
  // session, 8, 1 or 2; the first two give 0 when the time already lies in the same second as the
  // start.
  if (s1 != 0 && l1 <= t && t < s1) {
    strOut = Ten(s1);
    return t / 10000 != s1 / 10000 ? 8 : 0;
  }
  if (s2 != 0 && l2 <= t && t < s2) {
    strOut = Ten(s2);
    return t / 10000 != s2 / 10000 ? 1 : 0;
  }
  if (s3 != 0 && l3 <= t && t < s3) {
    strOut = Ten(s3);
    return 2;
  }
  strOut = Ten(t);
  return 0;
}

int64_t CAutoUpdateCodeMemInfoMan::MergeUpdateDateTime(LPCSTR lpszDate, LPCSTR lpszTime, int nMilliSec) {
  // More than four digits of milliseconds would carry into the seconds. 0 is the answer for
  // unusable input.
  if (!lpszDate || nMilliSec < 0 || nMilliSec > 9999) return 0;
  int64_t date = 0;
  int digits = 0;
  for (const char* p = lpszDate; *p; ++p) {
    if (!std::isdigit(static_cast<unsigned char>(*p))) return 0;
    if (++digits > 8) return 0;
    date = date * 10 + (*p - '0');
  }
  if (digits == 0) return 0;
  int64_t time = 0;
  digits = 0;
  // A null or empty time counts as midnight, and reading ends after six digits.
  for (const char* p = lpszTime ? lpszTime : ""; *p && digits < 6; ++p) {
    if (std::isdigit(static_cast<unsigned char>(*p))) {
      time = time * 10 + (*p - '0');
      ++digits;
    } else if (*p != ':' && *p != ' ') {
      return 0;
    }
  }
  // "20240301", "21:00:05" and 500 give 202403012100050500. Such values sort by time, and
  // SeparateUpdateDateTime splits them again.
  return date * kDateScale + time * 10000 + nMilliSec;
}

void CAutoUpdateCodeMemInfoMan::SeparateUpdateDateTime(int64_t nDateTime, CString& strDate, CString& strTime) {
  const uint64_t v = nDateTime < 0 ? 0 : static_cast<uint64_t>(nDateTime);
  strDate.Format("%0*llu", 8, static_cast<unsigned long long>(v / kDateScale));
  strTime.Format("%0*llu", 10, static_cast<unsigned long long>(v % kDateScale));
}

namespace {

void AppendDigitRuns(LPCSTR lpszTime, CString& strOut) {
  if (!lpszTime) return;
  const char* p = lpszTime;
  while (*p) {
    if (!std::isdigit(static_cast<unsigned char>(*p))) {
      ++p;
      continue;
    }
    long long v = 0;
    int n = 0;
    while (std::isdigit(static_cast<unsigned char>(*p))) {
      // Digits past the ninth are skipped to keep the number small.
      if (n < 9) v = v * 10 + (*p - '0');
      ++n;
      ++p;
    }
    CString part;
    // Pads each run to two digits, so "9:5:3" becomes "090503".
    part.Format("%02lld", v);
    strOut += part;
  }
}

}  // namespace

void CAutoUpdateCodeMemInfoMan::ConvUpdateTime(LPCSTR lpszTime, int nMilliSec, CString& strOut) {
  // The output is emptied before the input is read, so lpszTime must not point into strOut.
  strOut.Empty();
  AppendDigitRuns(lpszTime, strOut);
  CString ms;
  ms.Format("%04d", nMilliSec);
  strOut += ms;
}

void CAutoUpdateCodeMemInfoMan::ConvUpdateTimeNoMilliSec(LPCSTR lpszTime, CString& strOut) {
  strOut.Empty();
  AppendDigitRuns(lpszTime, strOut);
}

// ---- Sending a frame in pieces ------------------------------------------------------------

int CAutoUpdateCodeMemInfoMan::SendAutoUpdateFrame(CCommThread* pThread, const BYTE* pFrame, int nSize, int nPark) {
  if (!pThread || !pFrame || nSize < kRegFrameHeadSize) return 0;
  AUTOUPDATE_FRAMEHEAD head;
  std::memcpy(&head, pFrame, sizeof(head));
  // The size must match the entry count exactly, so the copies below cannot read past the frame.
  if (head.nCount < 1 || head.nCount > kMaxRegEntries ||
      static_cast<long long>(nSize) != kRegFrameHeadSize + static_cast<long long>(head.nCount) * kSendItemSize)
    return 0;
  BYTE piece[kRegFrameHeadSize + kFramePieceEntries * kSendItemSize];
  for (int first = 0; first < head.nCount; first += kFramePieceEntries) {
    const int n = head.nCount - first < kFramePieceEntries ? head.nCount - first : kFramePieceEntries;
    // Each piece is a complete frame with the original mode and its own entry count.
    const AUTOUPDATE_FRAMEHEAD pieceHead{head.nMode, n};
    std::memcpy(piece, &pieceHead, sizeof(pieceHead));
    std::memcpy(piece + kRegFrameHeadSize, pFrame + kRegFrameHeadSize + static_cast<size_t>(first) * kSendItemSize,
                static_cast<size_t>(n) * kSendItemSize);
    // Stops at the first failure; pieces sent before it are not taken back, so 0 can also mean a
    // partly sent frame.
    if (!pThread->SendAutoUpdatePacket(piece, kRegFrameHeadSize + n * kSendItemSize, nPark)) return 0;
  }
  return 1;
}

void gateway::SendRealtimeRequest(CIFAutoCommRcv* pReceiver, AUTOUPDATE_SETINFO* pEntries, int nCount,
                                  int bRegister) {
  AUTOUPDATE_REQUEST request{};
  request.nLead1 = 1;
  request.nLead2 = 0;
  request.cLead = 'N';
  request.nMode = bRegister ? 1 : 0;
  request.nCount = nCount;
  // The entries are borrowed. SendMessage returns only after the message is handled, so the local
  // request outlives its use; without a main window nothing is sent.
  request.pSetInfo = pEntries;
  if (CWnd* frame = AfxGetMainWnd())
    frame->SendMessage(WM_TIV_REGISTER_REALTIME, reinterpret_cast<WPARAM>(pReceiver), reinterpret_cast<LPARAM>(&request));
}
