// Session lookups, bar starts and ends on the trading sessions, daylight-saving dates and
// exchange-time conversion; the engine window's switch between exchange time and one zone.
#include "stratengine/markettime.h"

#include "legacykit.h"
#include "stratengine/series.h"

namespace {

// Gregorian rule: 1900 is a common year, 2000 a leap year.
bool IsLeap(LONG y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must be 1 to 12, since it indexes the table without a check; the leap rule touches
// February alone.
int DaysInMonth(LONG y, int m) {
  static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

// Weekday of a date, 1 Sunday to 7 Saturday.
int Weekday(LONG y, int m, int d) {
  static const int t[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  // January and February count as months of the year before, so a leap day weighs on the dates
  // that follow it.
  if (m < 3) y -= 1;
  // 1 January 2010 uses y = 2009: 2009 + 502 - 20 + 5 + 0 + 1 = 2497, remainder 5 by 7, plus 1
  // gives 6, a Friday.
  return static_cast<int>((y + y / 4 - y / 100 + y / 400 + t[m - 1] + d) % 7) + 1;
}

int WeekdayOfDate(LONG date) { return Weekday(date / 10000, date / 100 % 100, date % 100); }

// Goes through the library's clock arithmetic, so month and year ends roll over; negative days go
// back. Dividing the packed YYYYMMDDHHMMSSxxxx value by 10^10 leaves the date.
LONG NextDate(LONG date, int days) {
  return static_cast<LONG>(legacykit::GetNextDtimeBySec(legacykit::MergeDateTime(date, 0), days * 86400LL) /
                           10000000000LL);
}

int ToSeconds(int hhmmss) { return hhmmss / 10000 * 3600 + hhmmss / 100 % 100 * 60 + hhmmss % 100; }
// Wraps into one day before formatting, so a time moved before midnight stays valid: -600 becomes
// 85800, which is 235000.
int FromSeconds(int s) {
  s = ((s % 86400) + 86400) % 86400;
  return s / 3600 * 10000 + s / 60 % 60 * 100 + s % 60;
}

// Market kind '9' or a flags value of exactly 1 accepts all sessions. Any other value needs a bit
// in common with the session, so 0 matches none.
bool Applies(const _MARKET_TIME* table, const _MARKET_SESSION& s, ULONG flags) {
  return table->marketKind == '9' || flags == 1 || (flags & static_cast<ULONG>(s.flags)) != 0;
}

// Bounds the session loops below: a null table or a negative count gives 0, and a larger count is
// cut to the five entries they may index.
int SessionCount(const _MARKET_TIME* table) {
  if (table == nullptr || table->sessionCount <= 0) return 0;
  return table->sessionCount > 5 ? 5 : table->sessionCount;
}

// A positive shift opens the session earlier, 90000 with 30 minutes becoming 83000. It may cross
// midnight: 1000 becomes 234000, and Contains then sees an overnight session. Zero and negative
// shifts are ignored.
int ShiftedStart(const _MARKET_SESSION& s, LONG shiftMinutes) {
  return shiftMinutes > 0 ? FromSeconds(ToSeconds(s.start) - static_cast<int>(shiftMinutes) * 60) : s.start;
}

// Both ends belong to the session. An end at or before the start means it runs over midnight:
// 180000 to 50000 holds 230000 and 30000 but not 120000. Equal ends hold the whole day.
bool Contains(int start, int end, int t) {
  if (end <= start) return t >= start || t <= end;
  return start <= t && t <= end;
}

// The first applying session that holds the HHMMSS time: its (shifted) start and its end.
bool FindSession(const _MARKET_TIME* table, int t, ULONG flags, LONG shiftMinutes, int& start, int& end) {
  const int n = SessionCount(table);
  for (int i = 0; i < n; ++i) {
    const _MARKET_SESSION& s = table->sessions[i];
    if (!Applies(table, s, flags)) continue;
    const int from = ShiftedStart(s, shiftMinutes);
    // On a time shared by two sessions the earlier table entry wins. Without a match the output
    // arguments keep what the caller put in them.
    if (Contains(from, s.end, t)) {
      start = from;
      end = s.end;
      return true;
    }
  }
  return false;
}

// The first applying session's start and the last applying session's end.
bool TradingDay(const _MARKET_TIME* table, ULONG flags, LONG shiftMinutes, int& start, int& end) {
  bool found = false;
  const int n = SessionCount(table);
  for (int i = 0; i < n; ++i) {
    const _MARKET_SESSION& s = table->sessions[i];
    if (!Applies(table, s, flags)) continue;
    // The start is set once and the end overwritten by later matches, so the result depends on the
    // table listing its sessions in day order.
    if (!found) start = ShiftedStart(s, shiftMinutes);
    end = s.end;
    found = true;
  }
  return found;
}

void Split(LONGLONG dt, LONG& date, ULONG& time) { legacykit::SeparateDateTime(date, time, dt); }

}  // namespace

// ---- Static time functions -----------------------------------------------------------------

int CMarketTime::ConvertPeriodKind(LONG lKind, LONG& lPeriod) {
  switch (lKind) {
    case 1: return 0;
    case 2: return 5;
    case 3: lPeriod *= 60; return 1;
    case 4: return 4;
    case 5: return 3;
    case 6: return 2;
    case 7: return 6;
    case 8: return 7;
    case 9: return 8;
    default: return -1;
  }
}

// Gives 1 when a is earlier than b, comparing the signed upper halves and then the unsigned lower
// ones. Equal times give 0, so a record on the next bar's start does not belong to the current
// bar.
int CMarketTime::CheckPackTime(LONGLONG a, LONGLONG b) {
  const auto ha = static_cast<int32_t>(static_cast<uint64_t>(a) >> 32);
  const auto hb = static_cast<int32_t>(static_cast<uint64_t>(b) >> 32);
  if (ha != hb) return ha < hb ? 1 : 0;
  return static_cast<uint32_t>(a) < static_cast<uint32_t>(b) ? 1 : 0;
}

// Takes off the shift time that AdjustMarketTime adds to a bar start.
LONGLONG CMarketTime::GetNewTime(LONGLONG t) { return legacykit::GetNextDtimeBySec(t, -legacykit::GetShiftTime()); }

// Finds the date of the nth given weekday (1 Sunday to 7 Saturday) of a month in lDate's year;
// week 9 asks for the last one. Out-of-range input gives 0, which is no date.
LONG CMarketTime::CalcSMTime(LONG lDate, short nMonth, short nWeek, int nWeekday) {
  const LONG year = lDate / 10000;
  if (year < 1900 || nMonth < 1 || nMonth > 12 || nWeekday < 1 || nWeekday > 7) return 0;
  const int days = DaysInMonth(year, nMonth);
  // The month's last such weekday: back from the first day of the following month.
  const int lastDay = days - (Weekday(year, nMonth, days) - nWeekday + 7) % 7;
  if (nWeek == 9) return year * 10000 + nMonth * 100 + lastDay;
  // March 2010 begins on a Monday (2), so its first Sunday is 1 + (1 - 2 + 7) % 7 = 7. Week 2 then
  // gives 14, and a week of 0 or less is treated as the first.
  const int first = 1 + (nWeekday - Weekday(year, nMonth, 1) + 7) % 7;
  int day = first + (nWeek > 0 ? nWeek - 1 : 0) * 7;
  // A fifth weekday the month lacks is its last one.
  if (day > days) day = lastDay;
  return year * 10000 + nMonth * 100 + day;
}

// Returns the offset from GMT as HHMM, one hour (100) more in summer time. The caller holds the
// cache, which is keyed by year alone, so it must keep a separate one for each symbol or reset the
// year when the symbol changes.
LONG CMarketTime::GetDiffGMTTime(LONG lDate, LONG& lCachedYear, LONG& lDstStart, LONG& lDstEnd,
                                 const CODE_INFO* pCode) {
  if (pCode == nullptr) return 0;
  const _MARKET_TIME& mt = pCode->marketTime;
  // A start month of 0 marks a market without summer time; the cache stays untouched.
  if (mt.dstStartMonth == 0) return mt.gmtOffset;
  if (lDate / 10000 != lCachedYear) {
    // Both changeovers are looked up as Sundays, weekday 1.
    lDstStart = CalcSMTime(lDate, mt.dstStartMonth, mt.dstStartWeek, 1);
    lDstEnd = CalcSMTime(lDate, mt.dstEndMonth, mt.dstEndWeek, 1);
    lCachedYear = lDate / 10000;
  }
  return lDate >= lDstStart && lDate <= lDstEnd ? mt.gmtOffset + 100 : mt.gmtOffset;
}

// Moves date and time together, so a change of day reaches the date. A nonzero nFlag takes the
// offset off instead of adding it.
void CMarketTime::ConvExchangeTime(LONG lGmtOffset, ULONG& ulDate, ULONG& ulTime, int nFlag) {
  if (lGmtOffset == 0) return;
  // The offset is HHMM: 530 gives 5 * 3600 + 30 * 60 = 19800. Division and remainder both keep the
  // sign, so -330 gives -12600.
  LONGLONG seconds = (lGmtOffset / 100) * 3600LL + (lGmtOffset % 100) * 60LL;
  if (nFlag != 0) seconds = -seconds;
  const LONGLONG moved =
      legacykit::GetNextDtimeBySec(legacykit::MergeDateTime(static_cast<LONG>(ulDate), ulTime), seconds);
  LONG date = 0;
  ULONG time = 0;
  Split(moved, date, time);
  ulDate = static_cast<ULONG>(date);
  ulTime = time;
}

// Gives the end of the session that holds the time, or the time itself when no applying session
// does.
LONGLONG CMarketTime::GetMarketTime(const _MARKET_TIME* pTable, LONGLONG llDateTime, ULONG ulFlags,
                                    LONG lShiftMinutes) {
  LONG date = 0;
  ULONG time = 0;
  Split(llDateTime, date, time);
  const int t = static_cast<int>(time / 10000);
  int start = 0, end = 0;
  if (!FindSession(pTable, t, ulFlags, lShiftMinutes, start, end)) return llDateTime;
  // Before midnight in an overnight session the end lies on the next date: with 180000 to 50000,
  // 230000 moves on a day and 30000 does not.
  if (end <= start && t >= start) date = NextDate(date, 1);
  return legacykit::MergeDateTime(date, static_cast<ULONG>(end) * 10000u);
}

// Gives the start of the bar that holds the time, counted from the session's start rather than
// from the full hour. A table without sessions falls back to the library's plain rounding.
LONGLONG CMarketTime::AdjustMarketTime(const _MARKET_TIME* pTable, LONGLONG llDateTime, int nKind, int nPeriod,
                                       ULONG ulFlags, LONG lShiftMinutes) {
  if (SessionCount(pTable) == 0) return legacykit::AdjustMinTime(llDateTime, nPeriod);
  LONG date = 0;
  ULONG time = 0;
  Split(llDateTime, date, time);
  const int t = static_cast<int>(time / 10000);
  int start = 0, end = 0;
  // Kinds 2 to 4 begin with the trading day's first session; other kinds begin with the session
  // around the time.
  const bool found = nKind >= 2 && nKind <= 4 ? TradingDay(pTable, ulFlags, lShiftMinutes, start, end)
                                              : FindSession(pTable, t, ulFlags, lShiftMinutes, start, end);
  if (!found) return llDateTime;
  // After midnight in an overnight session the start lies on an earlier date. Monday goes back
  // three days to Friday: 03:00 on 20100104 belongs to the session begun on 20100101.
  if (end <= start && t < start && t <= end) date = NextDate(date, WeekdayOfDate(date) == 2 ? -3 : -1);
  LONGLONG result = legacykit::MergeDateTime(date, static_cast<ULONG>(start) * 10000u);
  result = legacykit::GetNextDtimeBySec(result, legacykit::GetShiftTime());
  if ((nKind == 1 || nKind == 5) && nPeriod > 0) {
    const LONGLONG since = legacykit::GetDiffrentSecFromDateTime(result, llDateTime);
    // Whole periods since the start: shift time aside, 09:07:30 in a session from 09:00 with a
    // period of 300 is 450 seconds in, 450 / 300 * 300 = 300, so the bar starts at 09:05.
    if (since > 0) result = legacykit::GetNextDtimeBySec(result, since / nPeriod * nPeriod);
  }
  return result;
}

// Fills secondKey with the bar's end, worked out from its start in firstKey. A null bar is the one
// case that returns 0.
int CMarketTime::ConvertBaseTime(DATA_OBJECT* pBar, int nKind, int nPeriod, const _MARKET_TIME* pTable,
                                 ULONG ulFlags, LONG lShiftMinutes, int, LONG lGmtOffset) {
  if (pBar == nullptr) return 0;
  if (nKind == 0 || (nKind >= 6 && nKind <= 8) || nKind == 1000) {
    pBar->secondKey = pBar->firstKey;
    return 1;
  }
  // The sessions are moved in a copy, so the caller's table keeps its exchange times.
  _MARKET_TIME table{};
  if (pTable) table = *pTable;
  const LONG tradingDate = static_cast<LONG>(pBar->businessDate);
  LONG lastEndDate = tradingDate;
  if (lGmtOffset != 0) {
    const int n = SessionCount(&table);
    for (int i = 0; i < n; ++i) {
      for (int32_t* field : {&table.sessions[i].start, &table.sessions[i].end}) {
        // The date is a mere carrier for the conversion; the moved time alone is kept.
        ULONG d = 20100101, tm = static_cast<ULONG>(*field) * 10000u;
        ConvExchangeTime(lGmtOffset, d, tm, 1);
        *field = static_cast<int32_t>(tm / 10000);
      }
    }
    if (nKind != 1 && nKind != 5 && n > 0 && pTable) {
      // Read from the caller's table because the copy has already been moved. An end of 50000 with
      // offset 900 becomes 200000 on the day before, and that date bounds the bar below.
      ULONG d = static_cast<ULONG>(tradingDate), tm = static_cast<ULONG>(pTable->sessions[n - 1].end) * 10000u;
      ConvExchangeTime(lGmtOffset, d, tm, 1);
      lastEndDate = static_cast<LONG>(d);
    }
  }
  LONG date = 0;
  ULONG time = 0;
  Split(pBar->firstKey, date, time);
  const int t = static_cast<int>(time / 10000);
  if (nKind == 1 || nKind == 5) {
    LONGLONG end = legacykit::GetNextDtimeBySec(pBar->firstKey, nPeriod);
    int start = 0, sessionEnd = 0;
    LONGLONG bound;
    if (FindSession(&table, t, ulFlags, lShiftMinutes, start, sessionEnd)) {
      const LONG boundDate = sessionEnd <= start && t >= start ? NextDate(date, 1) : date;
      bound = legacykit::MergeDateTime(boundDate, static_cast<ULONG>(sessionEnd) * 10000u);
    } else {
      // Outside the sessions the bar may run up to the next midnight.
      bound = legacykit::MergeDateTime(NextDate(date, 1), 0);
    }
    // The bound can shorten the bar but not lengthen it: a 900 second bar from 15:20 in a session
    // ending 15:30 ends at 15:30, not 15:35.
    if (bound >= pBar->firstKey && bound < end) end = bound;
    pBar->secondKey = end;
    return 1;
  }
  int first = 0, last = 0;
  // With no applying session both times are 0, and the test on last <= first below makes that a
  // full day.
  if (!TradingDay(&table, ulFlags, 0, first, last)) {
    first = 0;
    last = 0;
  }
  LONGLONG length = ToSeconds(last) - ToSeconds(first);
  // An overnight day: 180000 to 50000 is 18000 - 64800 + 86400 = 39600 seconds, 11 hours.
  if (last <= first) length += 86400;
  // Four more days carry a bar from its first day's opening to the close of the fifth day.
  if (nKind == 3) length += 4 * 86400LL;
  LONGLONG end = legacykit::GetNextDtimeBySec(pBar->firstKey, length);
  const LONGLONG dayEnd = legacykit::MergeDateTime(lastEndDate, static_cast<ULONG>(last) * 10000u);
  if (tradingDate > 0 && end < dayEnd) end = dayEnd;
  if (nKind == 2) {
    LONG y = date / 10000;
    int m = date / 100 % 100;
    // Steps back over Saturday and Sunday, so January 2010 ends on the 29th. Holidays are not
    // considered. This end replaces the one computed from the length.
    int d = DaysInMonth(y, m);
    while (Weekday(y, m, d) == 1 || Weekday(y, m, d) == 7) --d;
    end = legacykit::MergeDateTime(y * 10000 + m * 100 + d, static_cast<ULONG>(last) * 10000u);
  }
  LONG endDate = 0;
  ULONG endTime = 0;
  Split(end, endDate, endTime);
  // A bar that started after the day's opening would overrun the close by the same amount: from
  // 09:30 with a day of 09:00 to 15:00 it would end at 15:30, and is cut to 15:00.
  const LONGLONG sessionEnd = legacykit::MergeDateTime(endDate, static_cast<ULONG>(last) * 10000u);
  if (sessionEnd > pBar->firstKey && sessionEnd < end) end = sessionEnd;
  pBar->secondKey = end;
  return 1;
}

// ---- The engine window's time zone ---------------------------------------------------------

CSeriesHost::CSeriesHost()
    : m_StockList(10),
      m_nComplexTimeZone(0),
      m_lTimeZone(0),
      m_nTimeZoneApplied(0),
      m_nDestroyMode(0),
      m_lBaseGMTTime(kGmtNotSet) {}

CSeriesHost::~CSeriesHost() = default;

LONG CSeriesHost::GetBaseGMTTime() { return m_lBaseGMTTime; }
void CSeriesHost::SetBaseGMTTime(LONG lOffset) { m_lBaseGMTTime = lOffset; }

// The first stock that is no reference stock; null when there is none, which callers must expect.
CStockBase* CSeriesHost::GetMainStockObject() {
  for (POSITION pos = m_StockList.GetHeadPosition(); pos;) {
    auto* stock = static_cast<CStockBase*>(m_StockList.GetNext(pos));
    if (stock && !stock->IsReferenceStock()) return stock;
  }
  return nullptr;
}

void CSeriesHost::OnAppendStockData(LONG) {}
int CSeriesHost::CalcFormulaDrawResult(int) { return 0; }
void CSeriesHost::SetThreadTimeZone(int, LONG) {}

// Mode 1 shows the series in one common zone, mode 0 in their exchange times. With kGmtNotSet in
// mode 1 the main stock's offset becomes the common zone.
void CSeriesHost::SetComplexTimeZone(int nMode, LONG lOffset) {
  if (nMode == 1 && lOffset == kGmtNotSet) {
    CStockBase* main = GetMainStockObject();
    const CODE_INFO* code = main ? main->GetChartCodeTable() : nullptr;
    if (code) {
      lOffset = code->marketTime.gmtOffset;
      SetBaseGMTTime(lOffset);
    }
  }
  if (nMode == m_nComplexTimeZone && lOffset == m_lTimeZone) return;
  // The series convert into the common zone, or back by their own offsets in exchange time.
  SetBaseGMTTime(nMode == 1 ? lOffset : kGmtNotSet);
  // The member variables keep the old mode and offset until the series have converted. The formula
  // results are recalculated once at the end, and not at all if no series changed.
  int changed = 0;
  for (POSITION pos = m_StockList.GetTailPosition(); pos;) {
    auto* stock = static_cast<CStockBase*>(m_StockList.GetPrev(pos));
    if (stock && stock->ConvBaseGMTTime(nMode)) changed = 1;
  }
  SetThreadTimeZone(nMode, lOffset);
  if (changed) CalcFormulaDrawResult(1);
  m_nTimeZoneApplied = 1;
  m_nComplexTimeZone = nMode;
  m_lTimeZone = lOffset;
}

namespace {
// A missing stock or code table counts as offset 0.
LONG OffsetOf(CStockBase* stock) {
  const CODE_INFO* code = stock ? stock->GetChartCodeTable() : nullptr;
  return code ? code->marketTime.gmtOffset : 0;
}
}  // namespace

// Decides whether the window needs a common zone, by comparing exchange offsets. A stock passed in
// is judged against pCode's offset; without one, the listed stocks decide together with nMode.
void CSeriesHost::CheckTimeZone(const CODE_INFO* pCode, int nMode, CStockBase* pStock) {
  if (m_nDestroyMode) return;
  // A common zone set from outside while the series show their exchange times.
  if (m_nComplexTimeZone == 0 && GetBaseGMTTime() != kGmtNotSet) {
    SetComplexTimeZone(1, GetBaseGMTTime());
    return;
  }
  if (pCode == nullptr) {
    if (nMode != 0) return;
    // Without a code, a lone stock or a window in exchange time goes to exchange time; otherwise
    // the common zone is taken afresh from the main stock.
    if (GetStockCount() == 1 || m_nComplexTimeZone != 1)
      SetComplexTimeZone(0, 0);
    else
      SetComplexTimeZone(1, kGmtNotSet);
    return;
  }
  const LONG codeOffset = pCode->marketTime.gmtOffset;
  auto anyOtherDiffers = [&](CStockBase* skip) {
    for (POSITION pos = m_StockList.GetHeadPosition(); pos;) {
      auto* stock = static_cast<CStockBase*>(m_StockList.GetNext(pos));
      if (stock && stock != skip && OffsetOf(stock) != codeOffset) return true;
    }
    return false;
  };
  if (pStock) {
    if (OffsetOf(pStock) == codeOffset) return;
    // From exchange time the differing offset calls for the common zone. In the common zone it is
    // kept while some other stock still differs from the code; pStock is skipped since it is the
    // one being judged.
    const int mode = m_nComplexTimeZone == 0 ? 1 : (anyOtherDiffers(pStock) ? 1 : 0);
    if (mode == m_nComplexTimeZone) return;
    // The stock's GMT use is off during the switch and on again after it. The test for an
    // unchanged mode comes first, so that return leaves the flag alone.
    pStock->SetUseGMT(0);
    SetComplexTimeZone(mode, mode == 0 ? 0 : kGmtNotSet);
    pStock->SetUseGMT(1);
    return;
  }
  int mode = 0;
  if (m_nComplexTimeZone == 0) {
    mode = nMode == 1 && anyOtherDiffers(nullptr) ? 1 : 0;
  } else if (nMode != 0) {
    mode = 1;
  } else {
    // Leaves the common zone once the listed stocks all share the first one's offset; an empty
    // list also gives mode 0.
    POSITION pos = m_StockList.GetHeadPosition();
    const LONG first = pos ? OffsetOf(static_cast<CStockBase*>(m_StockList.GetNext(pos))) : 0;
    while (pos && mode == 0)
      if (OffsetOf(static_cast<CStockBase*>(m_StockList.GetNext(pos))) != first) mode = 1;
  }
  SetComplexTimeZone(mode, mode == 0 ? 0 : kGmtNotSet);
}
