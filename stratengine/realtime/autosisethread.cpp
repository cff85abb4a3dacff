// The engine's real-time thread: queueing, filtering and packing of the records of the main
// symbol and of each reference symbol.
#include <cfloat>
#include <cstddef>
#include <cmath>
#include <cstring>
#include <vector>

#include "stratengine/realtime.h"
#include "stratengine/series.h"
#include "stratengine/settings.h"

namespace {

// A record's code (the code, then its exchange from byte 31) is the held one's: the same 40
// bytes, or the same code where the held one names no exchange, as a chart's raw code does.
bool SameRecordCode(const char* pRecordCode, const char* pHeld) {
  if (std::memcmp(pRecordCode, pHeld, 40) == 0) return true;
  // Any character in the held exchange part makes the full comparison final; an empty one, blanks
  // or zeros, lets the first 31 bytes decide.
  for (int i = 31; i < 40; ++i)
    if (pHeld[i] != ' ' && pHeld[i] != 0) return false;
  return std::memcmp(pRecordCode, pHeld, 31) == 0;
}

// Stands in lastHigh and lastLow from the start of a new trade day until its first record. It is
// told apart by ==, which works because a double holds this whole number exactly. DBL_MAX in the
// same fields means that tracking was never seeded.
constexpr double kNewDayMark = 4294967295.0;

// Holds the critical section for a scope and frees it on every return path. The same thread may
// enter it again, so one locked method can call another.
struct Lock {
  explicit Lock(CRITICAL_SECTION& cs) : m(cs) { ::EnterCriticalSection(&m); }
  ~Lock() { ::LeaveCriticalSection(&m); }
  CRITICAL_SECTION& m;
};

// Year and month are checked before the month indexes the table. 20100229 is refused, 20120229
// accepted.
bool IsCalendarDate(uint32_t d) {
  const uint32_t y = d / 10000, m = d / 100 % 100, day = d % 100;
  if (y < 1 || m < 1 || m > 12 || day < 1) return false;
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  const uint32_t last = kDays[m - 1] + ((m == 2 && leap) ? 1 : 0);
  return day <= last;
}

// Takes HHMMSSxxxx and checks hours, minutes and seconds; 24:00:00 is refused, and the last four
// digits are not looked at.
bool IsClockTime(uint32_t t) {
  const uint32_t hhmmss = t / 10000;
  return hhmmss / 10000 < 24 && hhmmss / 100 % 100 < 60 && hhmmss % 100 < 60;
}

// Seconds of day of an HHMMSS value.
int DaySeconds(int hhmmss) { return hhmmss / 10000 * 3600 + hhmmss / 100 % 100 * 60 + hhmmss % 100; }

bool ClosesBar(const UPDATECHART_DATA& r) { return r.updateKind >= 1 && r.updateKind <= 3; }

LONGLONG DateTimeOf(const UPDATECHART_DATA& r) { return legacykit::MergeDateTime(static_cast<LONG>(r.date), r.time); }

// Internal kind and count of a chart period kind.
void MapPeriod(int nKind, int nPeriod, int& kind, int& count) {
  // Kind 1 arrives in seconds and leaves as whole minutes, 300 becoming kind 2 with count 5;
  // PackSymbol multiplies by 60 again. Kinds 3 to 5 on the inside are the day-like ones and need
  // no count.
  switch (nKind) {
    case 0: kind = 0; count = nPeriod; break;
    case 1: kind = 2; count = nPeriod / 60; break;
    case 2: kind = 5; count = 0; break;
    case 3: kind = 4; count = 0; break;
    case 4: kind = 3; count = 0; break;
    case 5: kind = 1; count = nPeriod; break;
    default: kind = nKind; count = nPeriod; break;
  }
}

}  // namespace

namespace {

// Slots of records already packed are null, which delete accepts.
void FreeRecords(CPtrArray& list) {
  for (INT_PTR i = 0; i < list.GetSize(); ++i) delete static_cast<UPDATECHART_DATA*>(list[i]);
  list.RemoveAll();
}

void FreePackedRecords(CPtrArray& list) {
  for (INT_PTR i = 0; i < list.GetSize(); ++i) delete static_cast<PACKED_UPDATE_DATA*>(list[i]);
  list.RemoveAll();
}

// A code blank-filled to 40 characters.
void BlankCode(const char* text, char* out) {
  // The output needs 41 bytes. A null text gives 40 blanks and a longer one is cut, so codes can
  // be compared with memcmp over 40 bytes.
  std::memset(out, ' ', 40);
  out[40] = 0;
  if (!text) return;
  const size_t n = std::strlen(text);
  std::memcpy(out, text, n < 40 ? n : 40);
}

// The sign carries through both parts: -330 gives -10800 - 1800 = -12600.
LONGLONG HhmmSeconds(LONG hhmm) { return (hhmm / 100) * 3600LL + (hhmm % 100) * 60LL; }

// The session of a symbol holding an HHMMSSxxxx time, -1 none.
int SessionOf(const REALTIME_SYMBOL& s, ULONG ulTime) {
  const _MARKET_TIME& mt = s.marketTime;
  const int n = mt.sessionCount < 0 ? 0 : (mt.sessionCount > 5 ? 5 : mt.sessionCount);
  const int t = DaySeconds(static_cast<int>(ulTime / 10000));
  // Kind value 1 or market '9' takes all sessions; otherwise a session needs a bit in common with
  // the kind value.
  const bool all = s.marketKindValue == 1 || mt.marketKind == '9';
  for (int i = 0; i < n; ++i) {
    const _MARKET_SESSION& ses = mt.sessions[i];
    if (!all && (ses.flags & s.marketKindValue) == 0) continue;
    // An earlier opening may fall before midnight and is wrapped into the previous evening, which
    // makes the session an overnight one below.
    int start = DaySeconds(ses.start) - s.sessionShift * 60;
    if (start < 0) start += 86400;
    const int end = DaySeconds(ses.end);
    // The end is exclusive, so a boundary belongs to the session that begins there: with
    // 90000-120000 and 120000-153000, 12:00:00 gives index 1. A start at or after the end runs
    // over midnight.
    const bool inside = start < end ? (t >= start && t < end) : (t >= start || t < end);
    if (inside) return i;
  }
  return -1;
}

// Folds a later record into a packed one: its fields, the packed open, the widened range,
// the summed tick volume and turnover, the later date and time.
void MergeInto(UPDATECHART_DATA& into, const UPDATECHART_DATA& r) {
  const double open = into.open;
  // The range grows by the record's price, not by its own high and low; QueueTaken has queued new
  // extremes as separate ticks for the kinds that need them.
  const double high = into.high > r.price ? into.high : r.price;
  const double low = into.low < r.price ? into.low : r.price;
  const double tickVolume = into.tickVolume + r.tickVolume;
  const double tickTurnover = into.tickTurnover + r.tickTurnover;
  const bool later = r.date > into.date || (r.date == into.date && r.time >= into.time);
  const uint32_t date = later ? r.date : into.date;
  const uint32_t time = later ? r.time : into.time;
  // Overwrites the whole record, so what must survive was saved above. Price, volume, trade count
  // and bar sequence are then the merged record's.
  into = r;
  into.open = open;
  into.high = high;
  into.low = low;
  into.tickVolume = tickVolume;
  into.tickTurnover = tickTurnover;
  into.date = date;
  into.time = time;
}

// Open, high and low of a queued record before packing: the price, except for a foreign
// exchange quote, whose sides the market kind value picks.
void Normalise(UPDATECHART_DATA& r, const REALTIME_SYMBOL& s, bool bOneTick, int nUsage) {
  const bool fx = nUsage == 9 || s.marketTime.marketKind == '9';
  if (!fx || s.marketKindValue == -1) {
    r.open = r.high = r.low = r.price;
  } else if (bOneTick) {
    r.open = r.low;
    r.price = r.high;
  } else if (s.marketKindValue == 2) {
    r.open = r.low = r.price = r.high;
  } else if (s.marketKindValue == 4) {
    r.open = r.high = r.price = r.low;
  }
}

// Usage type 2 counts trades by side: a positive trade count buys, else sells.
void AddSide(PACKED_UPDATE_DATA& p, const UPDATECHART_DATA& r, int n) {
  // A trade count of 0 falls on the sell side. n is the count without its sign.
  if (r.tradeCount > 0) {
    p.buyCount += n;
    p.buyVolume += r.tickVolume;
  } else {
    p.sellCount += n;
    p.sellVolume += r.tickVolume;
  }
}

}  // namespace

// DBL_MAX means high and low are not tracked yet. The queue pointer starts at the symbol's own
// list; the thread redirects the main symbol's to m_arMainRcvList.
REALTIME_SYMBOL::REALTIME_SYMBOL() : lastHigh(DBL_MAX), lastLow(DBL_MAX), incoming(&ownIncoming) {}

// Frees the own list, not the one incoming points at, so the thread has to free the main list
// itself.
REALTIME_SYMBOL::~REALTIME_SYMBOL() {
  FreeRecords(ownIncoming);
  FreePackedRecords(packed);
}

// Removes the null slots that PackSymbol leaves at the front. It has to run before code that walks
// the queue from index 0 and reads its records.
void REALTIME_SYMBOL::Compact() {
  if (consumed == 0) return;
  incoming->RemoveAt(0, consumed);
  consumed = 0;
}

// Forgets the data but keeps code, key, period and session table. A summer state of 0 makes the
// next accepted record work it out again.
void REALTIME_SYMBOL::Reset() {
  FreeRecords(*incoming);
  consumed = 0;
  FreePackedRecords(packed);
  lastDate = 0;
  lastTime = 0;
  lastVolume = 0;
  lastTradeDay = 0;
  prevTime = 0;
  barStart = nextBar = 0;
  pending = 0;
  tickCount = 0;
  lastSequence = 1;
  summerState = 0;
  marker = '0';
  lastPrice = 0;
  lastHigh = lastLow = DBL_MAX;
  untracked = 0;
}

CSysChartAutoSiseRcvThread::CSysChartAutoSiseRcvThread() {
  // Key 0 names the main symbol in calls that take a key.
  m_Main.key = 0;
  m_Main.incoming = &m_arMainRcvList;
}

CSysChartAutoSiseRcvThread::~CSysChartAutoSiseRcvThread() {
  delete m_pTradeCopy;
  FreeRecords(m_arMainRcvList);
  for (INT_PTR i = 0; i < m_arSubBuffer.GetSize(); ++i) delete static_cast<REALTIME_SYMBOL*>(m_arSubBuffer[i]);
  m_arSubBuffer.RemoveAll();
}

// Callers must hold m_cs, as the list may change under other threads. The first entry with the key
// wins.
REALTIME_SYMBOL* CSysChartAutoSiseRcvThread::FindRef(int nKey) {
  for (INT_PTR i = 0; i < m_arSubBuffer.GetSize(); ++i) {
    auto* s = static_cast<REALTIME_SYMBOL*>(m_arSubBuffer[i]);
    if (s->key == nKey) return s;
  }
  return nullptr;
}

// State 1 is standard time, 2 summer time, 0 not worked out. The cached year starts at 0, so the
// changeover dates are computed afresh on each call.
void CSysChartAutoSiseRcvThread::WorkOutSummerTime(REALTIME_SYMBOL& s, LONG lDate) {
  CODE_INFO code{};
  code.marketTime = s.marketTime;
  LONG year = 0, start = 0, end = 0;
  s.summerState = CMarketTime::GetDiffGMTTime(lDate, year, start, end, &code) != s.marketTime.gmtOffset ? 2 : 1;
  RebuildShiftedTime(s);
}

// Seconds from the symbol's exchange time to the window's zone, 0 while no common zone is set.
// Window 900 with an exchange at 100 in summer time: 32400 - 7200 = 25200.
LONGLONG CSysChartAutoSiseRcvThread::ZoneShiftSeconds(const REALTIME_SYMBOL& s) const {
  if (!m_bTimeZone) return 0;
  const LONG exchange = s.marketTime.gmtOffset + (s.summerState == 2 ? 100 : 0);
  return HhmmSeconds(m_lTimeZoneOffset) - HhmmSeconds(exchange);
}

void CSysChartAutoSiseRcvThread::RebuildShiftedTime(REALTIME_SYMBOL& s) {
  // Starts from the exchange table each time, so repeated calls do not add up their shifts.
  s.shiftedTime = s.marketTime;
  const LONGLONG shift = ZoneShiftSeconds(s);
  if (shift == 0) return;
  const int n = s.marketTime.sessionCount < 0 ? 0 : (s.marketTime.sessionCount > 5 ? 5 : s.marketTime.sessionCount);
  auto moved = [shift](int hhmmss) {
    // With a shift of 25200, 200000 is 72000 + 25200 = 97200, wrapped to 10800, which is 30000. A
    // negative remainder is lifted back into the day.
    LONGLONG t = (DaySeconds(hhmmss) + shift) % 86400;
    if (t < 0) t += 86400;
    return static_cast<int32_t>(t / 3600 * 10000 + t / 60 % 60 * 100 + t % 60);
  };
  for (int i = 0; i < n; ++i) {
    s.shiftedTime.sessions[i].start = moved(s.marketTime.sessions[i].start);
    s.shiftedTime.sessions[i].end = moved(s.marketTime.sessions[i].end);
  }
}

// Queues a record unless the history already covers it. The date and time compared with are not
// those of the previous record but the ones set by MergeMainDataBefore or
// RemoveRefCodeBeforeTimeData; until then lastDate is 0 and no record is refused for its age.
int CSysChartAutoSiseRcvThread::TakeRecord(REALTIME_SYMBOL& s, const UPDATECHART_DATA& in) {
  if (s.summerState == 0) WorkOutSummerTime(s, static_cast<LONG>(in.date));
  if (s.lastDate != 0) {
    const LONGLONG t = DateTimeOf(in);
    const LONGLONG last = legacykit::MergeDateTime(s.lastDate, s.lastTime);
    // Usage type 1 also takes a record just under a second (9990 to 9999 units) older.
    const bool justBefore = m_nLibraryUsage == 1 &&
                            static_cast<LONG>(in.date) == s.lastDate && s.lastTime >= in.time &&
                            s.lastTime - in.time >= 9990 && s.lastTime - in.time <= 9999;
    if (t < last && !justBefore) return 0;
    // At the very same time a higher volume shows that the record came later.
    if (t == last && !(in.volume > s.lastVolume)) return 0;
  }
  // Marks the queue as holding records taken before tracking was seeded, so that TrackQueued runs
  // them through QueueTaken again.
  if (s.lastHigh == DBL_MAX) s.untracked = 1;
  QueueTaken(s, in, *s.incoming);
  return 1;
}

// Brings the symbol's state up to the record, then appends a copy to out, preceded where needed by
// ticks for a new high or low. Serves both fresh records and the second pass from TrackQueued.
void CSysChartAutoSiseRcvThread::QueueTaken(REALTIME_SYMBOL& s, const UPDATECHART_DATA& in, CPtrArray& out) {
  const bool tracking = s.lastHigh != DBL_MAX;
  const LONG tradeDay = static_cast<LONG>(in.tradeDate);
  if (tradeDay == s.lastTradeDay) {
    // A new session within the trade day begins a new bar, so the tick count and the bar bounds
    // start over.
    if (s.prevTime != 0 && SessionOf(s, in.time) != SessionOf(s, s.prevTime)) {
      s.tickCount = 0;
      s.barStart = s.nextBar = 0;
    }
  } else if (tradeDay > s.lastTradeDay) {
    // Volume counts from 0 again on a later trade day; a value left from the day before would
    // refuse valid records in TakeRecord.
    s.lastVolume = 0;
    if (tracking) {
      s.marker = '+';
      s.lastHigh = s.lastLow = kNewDayMark;
    }
    // The new date may lie beyond a summer-time changeover.
    WorkOutSummerTime(s, static_cast<LONG>(in.date));
    s.tickCount = 0;
    s.barStart = s.nextBar = 0;
  }
  s.prevTime = in.time;
  s.lastTradeDay = tradeDay;

  UPDATECHART_DATA rec = in;
  if (tracking) {
    // Marker '0' leaves the received sign alone. Otherwise the price movement gives the direction
    // and an unchanged price keeps the last one; the count's size stays and its sign follows the
    // marker.
    if (s.marker != '0') {
      if (legacykit::IsGreatThan(s.lastPrice, rec.price)) s.marker = '+';
      else if (legacykit::IsLessThan(s.lastPrice, rec.price)) s.marker = '-';
      const int n = std::abs(rec.tradeCount);
      rec.tradeCount = s.marker == '+' ? n : -n;
    }
    s.lastPrice = rec.price;
    const int kind = s.periodKind;
    // Kinds 0 and 6 to 8 get no extra ticks, and their last high and low are not updated here.
    if (kind != 0 && (kind < 6 || kind > 8)) {
      auto synthetic = [&](double level) {
        UPDATECHART_DATA tick = rec;
        tick.open = tick.high = tick.low = tick.price = level;
        // The extra tick carries no volume or turnover, so bar totals are not counted twice.
        tick.tickVolume = 0;
        tick.tickTurnover = 0;
        out.Add(new UPDATECHART_DATA(tick));
      };
      // A high reached between two records would be lost once Normalise reduces the record to its
      // price, so it is queued as a tick of its own. On a new trade day the mark lets the first
      // high through unless it equals the price; the low below works alike.
      if (!legacykit::IsEqual(rec.price, rec.high) &&
          (s.lastHigh == kNewDayMark || legacykit::IsGreatThan(s.lastHigh, rec.high)))
        synthetic(rec.high);
      if (!legacykit::IsEqual(rec.price, rec.low) &&
          (s.lastLow == kNewDayMark || legacykit::IsLessThan(s.lastLow, rec.low)))
        synthetic(rec.low);
      s.lastHigh = rec.high;
      s.lastLow = rec.low;
    }
  }
  // The record itself goes last, so the bar's latest price is the traded one and not an extreme.
  out.Add(new UPDATECHART_DATA(rec));
}

// Gives records queued too early the treatment they missed. It takes effect once a period property
// call has seeded lastHigh, so that call must come before the one that trims the queue.
void CSysChartAutoSiseRcvThread::TrackQueued(REALTIME_SYMBOL& s, ULONG ulFromTime) {
  if (!s.untracked || s.lastHigh == DBL_MAX) return;
  s.untracked = 0;
  s.Compact();
  CPtrArray queued;
  // Takes over the pointers, then empties the queue so that QueueTaken can refill it with copies;
  // the old records are deleted one by one.
  queued.Append(*s.incoming);
  s.incoming->RemoveAll();
  // The session comparison begins at the end of the history rather than at a record already seen.
  s.prevTime = ulFromTime;
  for (INT_PTR i = 0; i < queued.GetSize(); ++i) {
    auto* r = static_cast<UPDATECHART_DATA*>(queued[i]);
    QueueTaken(s, *r, *s.incoming);
    delete r;
  }
}

// Entry point for incoming records. It returns 1 if at least one symbol queued the record and 0
// otherwise, including for a wrong length, a flag other than 1 or update kinds 4 and 5.
int CSysChartAutoSiseRcvThread::RcvAutoUpdateData(LONG nLen, BYTE* pData) {
  const auto* header = reinterpret_cast<const UPDATE_DATA_HEADER*>(pData);
  if (!header || nLen != kUpdateChartSize || header->flag != 1 || !header->record) return 0;
  const UPDATECHART_DATA& in = *static_cast<const UPDATECHART_DATA*>(header->record);
  if (in.updateKind == 4 || in.updateKind == 5) return 0;
  Lock g(m_cs);
  const bool main = SameRecordCode(in.code, m_Main.code);
  bool ref = false;
  for (INT_PTR i = 0; i < m_arSubBuffer.GetSize() && !ref; ++i)
    ref = SameRecordCode(in.code, static_cast<REALTIME_SYMBOL*>(m_arSubBuffer[i])->code);
  // Decided before the value checks, so the invalid count covers followed symbols alone.
  if (!main && !ref) return 0;
  // The time conversions of the packing step need calendar values.
  if (!IsCalendarDate(in.date) || !IsClockTime(in.time) || !IsCalendarDate(in.tradeDate)) {
    ++m_nInvalidCount;
    return 0;
  }
  int taken = 0;
  for (INT_PTR i = 0; i < m_arSubBuffer.GetSize(); ++i) {
    auto* s = static_cast<REALTIME_SYMBOL*>(m_arSubBuffer[i]);
    // Several references may hold the same code under different keys; each of them queues its own
    // copy.
    if (SameRecordCode(in.code, s->code)) taken |= TakeRecord(*s, in);
  }
  if (main) taken |= TakeRecord(m_Main, in);
  return taken;
}

int CSysChartAutoSiseRcvThread::RcvAutoUpdateDataEX(LONG, BYTE*, int) { return 0; }

// Folds queued records into one packed record until something ends it. Then pending is set and the
// queue waits until PopPackedRecord fetches the record. Returns whether any record was taken from
// the queue; the caller holds the lock.
bool CSysChartAutoSiseRcvThread::PackSymbol(REALTIME_SYMBOL& s, bool bMain) {
  const int kind = s.periodKind;
  const int count = s.periodCount;
  const LONGLONG period = kind == 1 ? count : (kind == 2 ? static_cast<LONGLONG>(count) * 60 : 0);
  // In packed HHMMSSxxxx values a tenth of a second is 1000, and a minute change skips 40 seconds'
  // worth, 400000. With a setting of 5 the limit is 405000, which is exactly 10:01:00 minus
  // 10:00:59.5.
  const LONGLONG earlyBird = 400000 + 1000LL * m_nEarlyBird;
  const LONGLONG shift = ZoneShiftSeconds(s);
  const bool splitSides = m_nLibraryUsage == 2;
  // Packed records point at this table inside the symbol rather than at a copy, so they depend on
  // the symbol staying alive.
  const _MARKET_TIME* marketTime = m_bTimeZone ? &s.shiftedTime : &s.marketTime;
  CPtrArray& incoming = *s.incoming;
  PACKED_UPDATE_DATA* cur = nullptr;
  if (s.packed.GetSize() > 0) {
    // The finished record has not been fetched yet. Otherwise the last packed one is still open
    // and goes on growing.
    if (s.pending) return false;
    cur = static_cast<PACKED_UPDATE_DATA*>(s.packed[s.packed.GetSize() - 1]);
  }
  bool packed = false;
  while (s.consumed < incoming.GetSize() && !s.pending) {
    auto* queued = static_cast<UPDATECHART_DATA*>(incoming[s.consumed]);
    UPDATECHART_DATA copy = *queued;  // shifted once more at every pass otherwise
    UPDATECHART_DATA* r = &copy;
    Normalise(*r, s, kind == 0 && count == 1, m_nLibraryUsage);
    if (shift) {
      LONG date = 0;
      ULONG time = 0;
      legacykit::SeparateDateTime(date, time, legacykit::GetNextDtimeBySec(DateTimeOf(*r), shift));
      r->date = static_cast<uint32_t>(date);
      r->time = time;
    }
    // Taken after the shift, so it is in the same zone as the bar bounds it is compared with.
    const LONGLONG t = DateTimeOf(*r);
    const int n = std::abs(r->tradeCount);
    // The stop is HHMMSS and the record time has four more digits. A negative stop switches the
    // test off.
    const bool atStop =
        bMain && m_llStopEndOfDay >= 0 && static_cast<LONGLONG>(r->time) >= m_llStopEndOfDay * 10000;
    if (!cur) {
      cur = new PACKED_UPDATE_DATA{};
      cur->data = *r;
      cur->totalCount = n;
      cur->marketTime = marketTime;
      if (splitSides) AddSide(*cur, *r, n);
      // A bar-closing record or a change of bar sequence is handed out at once, without waiting
      // for more records.
      if (ClosesBar(*r) || r->barSequence != s.lastSequence) s.pending = 1;
      s.lastSequence = r->barSequence;
      if (period > 0) {
        // With a period of 60 and nextBar at 09:01:00, a record at 09:01:05 moves the bounds to
        // 09:01:00 and 09:02:00. If only the start is known, from SetBarStartTime, the end is
        // derived from it.
        if (s.nextBar != 0 && t >= s.nextBar) {
          s.barStart = s.nextBar;
          s.nextBar = legacykit::GetNextDtimeBySec(s.nextBar, period);
        } else if (s.barStart != 0 && s.nextBar == 0) {
          s.nextBar = legacykit::GetNextDtimeBySec(s.barStart, period);
        }
        if (kind == 2 && m_nEarlyBird > 0 && s.nextBar != 0) {
          const LONGLONG d = s.nextBar - t;
          // A record just before the next minute bar is counted to that bar: the bounds move on
          // and its time becomes the bar's start.
          if (d > 0 && d <= earlyBird) {
            s.barStart = s.nextBar;
            s.nextBar = legacykit::GetNextDtimeBySec(s.nextBar, period);
            LONG date = 0;
            ULONG time = 0;
            legacykit::SeparateDateTime(date, time, s.barStart);
            cur->data.date = static_cast<uint32_t>(date);
            cur->data.time = time;
          }
        }
      }
      if (kind == 0) {
        // With the tick count already full this record goes out alone. The count is not reset here
        // but by QueueTaken on a new session or day, or by the period setters.
        if (s.tickCount >= count) s.pending = 1;
        else s.tickCount += n;
      }
      if (atStop) s.pending = 1;
      s.packed.Add(cur);
      // Remembers the first packed time for codes beginning with KR, until a record is popped or
      // CleanUp runs.
      if (m_llFirstValidTime < 0 && std::strncmp(s.code, "KR", 2) == 0) m_llFirstValidTime = t;
    } else {
      bool merge = r->tradeDate == cur->data.tradeDate;
      // Bounds of the old trade day mean nothing on the new one.
      if (!merge) s.barStart = s.nextBar = 0;
      merge = merge && !ClosesBar(*r) && r->barSequence == s.lastSequence && !atStop;
      const bool dayLike = kind >= 3 && kind <= 5;
      // Within the day only records at the same price are folded, so each price change reaches the
      // window separately. Day-like bars fold across prices, where the widened high and low are
      // enough.
      if (merge && !dayLike && !legacykit::IsEqual(r->price, cur->data.price)) merge = false;
      if (merge && kind == 0) merge = s.tickCount < count;
      if (merge && kind == 1) {
        // Without known bounds the second of the minute decides; with them the record must lie
        // before the next bar.
        if (s.barStart == 0 || s.nextBar == 0) merge = r->time / 10000 % 100 == cur->data.time / 10000 % 100;
        else merge = CMarketTime::CheckPackTime(t, s.nextBar) != 0;
      }
      if (merge && kind == 2) {
        if (s.barStart == 0 || s.nextBar == 0)
          merge = r->time / 1000000 % 100 == cur->data.time / 1000000 % 100;
        else
          merge = CMarketTime::CheckPackTime(t, s.nextBar) != 0 && (m_nEarlyBird <= 0 || s.nextBar - t > earlyBird);
      }
      if (kind >= 6 && kind <= 8) merge = false;
      if (!merge) {
        // The record stays in the queue untouched and opens the next packed record after the pop.
        // Breaking here skips the delete below.
        s.pending = 1;
        break;
      }
      if (kind == 0) s.tickCount += n;
      MergeInto(cur->data, *r);
      cur->totalCount += n;
      if (splitSides) AddSide(*cur, *r, n);
    }
    delete queued;
    // The slot is nulled, not removed, so a pass does not move the rest of the queue for each
    // record.
    incoming[s.consumed++] = nullptr;
    packed = true;
  }
  // The front is dropped in bulk: a long queue is not moved for every record.
  if (s.consumed >= 4096 || s.consumed * 2 >= incoming.GetSize()) s.Compact();
  return packed;
}

// Packs the queues under the lock, then tells the owner window that data is ready.
void CSysChartAutoSiseRcvThread::PackRcvData() {
  HWND target = NULL;
  UINT msg = 0;
  {
    Lock g(m_cs);
    if (m_bExtended) {
      // PackSymbol may have left null slots at the front before the extended mode was switched on;
      // the loop reads every slot.
      m_Main.Compact();
      for (INT_PTR i = 0; i < m_arMainRcvList.GetSize(); ++i) {
        auto* r = static_cast<UPDATECHART_DATA*>(m_arMainRcvList[i]);
        // In extended mode the main symbol's records are not merged or normalised: each becomes a
        // packed record with its side totals. References are still packed as usual.
        auto* p = new PACKED_UPDATE_DATA{};
        p->data = *r;
        p->totalCount = std::abs(r->tradeCount);
        if (r->tradeCount > 0) {
          p->buyCount = p->totalCount;
          p->buyVolume = r->tickVolume;
        } else {
          p->sellCount = p->totalCount;
          p->sellVolume = r->tickVolume;
        }
        p->marketTime = &m_Main.marketTime;
        m_Main.packed.Add(p);
        delete r;
      }
      m_arMainRcvList.RemoveAll();
    } else {
      PackSymbol(m_Main, true);
    }
    // Records left from an earlier pass count too, so the window is told again until it has
    // fetched them.
    bool ready = m_Main.packed.GetSize() > 0;
    for (INT_PTR i = 0; i < m_arSubBuffer.GetSize(); ++i) {
      auto* s = static_cast<REALTIME_SYMBOL*>(m_arSubBuffer[i]);
      PackSymbol(*s, false);
      ready = ready || s->packed.GetSize() > 0;
    }
    const legacykit::UpdateRcvThreadParam* p = GetParams();
    if (ready && p && p->pOwnerWnd) {
      target = p->pOwnerWnd->GetSafeHwnd();
      msg = p->nNotifyMsg;
    }
  }
  // Sent after the lock is released. SendMessage waits for the window, and its handler could block
  // on m_cs when fetching records from another thread.
  if (target) ::SendMessage(target, msg, 0, 0);
}

// Clears the main symbol's data and leaves the references alone. Code, period and the last date,
// time and volume stay; tracking is off until SetMainPeriodProperty seeds it again.
void CSysChartAutoSiseRcvThread::CleanUp() {
  Lock g(m_cs);
  FreePackedRecords(m_Main.packed);
  FreeRecords(m_arMainRcvList);
  m_Main.consumed = 0;
  m_Main.lastHigh = m_Main.lastLow = DBL_MAX;
  m_Main.untracked = 0;
  m_Main.lastSequence = 1;
  m_Main.barStart = m_Main.nextBar = 0;
  m_Main.prevTime = 0;
  m_Main.marker = '0';
  m_Main.tickCount = 0;
  m_Main.pending = 0;
  m_Main.summerState = 0;
  m_llFirstValidTime = -1;
  legacykit::CUpdateRcvBaseThread::CleanUp();
}

LONGLONG CSysChartAutoSiseRcvThread::GetValidFirstDataTime() {
  Lock g(m_cs);
  // m_bStarted is set by MergeMainDataBefore, so there is no valid time before the history has
  // been joined.
  if (m_bSuspend || !m_bStarted) return -1;
  return m_llFirstValidTime >= 0 ? m_llFirstValidTime : legacykit::CUpdateRcvBaseThread::GetValidFirstDataTime();
}

CString CSysChartAutoSiseRcvThread::GetStringLog() {
  CString text = legacykit::CUpdateRcvBaseThread::GetStringLog();
  Lock g(m_cs);
  if (m_Main.packed.GetSize() > 0) {
    CString head, tail;
    head.Format("PeriodKid : %d, PeriodCount : %d\n", m_nMainPeriodKind, m_nMainPeriodCount);
    tail.Format("Main Buffer Size : \t%d\nSub Buffer Size  : \t%d\n", static_cast<int>(m_Main.packed.GetSize()),
                static_cast<int>(m_arSubBuffer.GetSize()));
    text = head + text + tail;
  }
  return text;
}

// The same code leaves everything as it is, the session table included. A new one clears the
// history mark and then the queues through CleanUp.
void CSysChartAutoSiseRcvThread::SetMainCode(const char* pszCode, const _MARKET_TIME* pMarketTime) {
  char code[41];
  BlankCode(pszCode, code);
  {
    Lock g(m_cs);
    if (std::memcmp(code, m_Main.code, 40) == 0) return;
    std::memcpy(m_Main.code, code, 41);
    m_Main.lastDate = 0;
    m_Main.lastTime = 0;
    m_Main.lastVolume = 0;
    m_Main.lastTradeDay = 0;
    if (pMarketTime) m_Main.marketTime = *pMarketTime;
    // In exchange time for now; CleanUp sets the summer state to 0, and the first accepted record
    // then rebuilds the shifted table.
    m_Main.shiftedTime = m_Main.marketTime;
  }
  CleanUp();
}

CString CSysChartAutoSiseRcvThread::GetMainCode() {
  Lock g(m_cs);
  return CString(m_Main.code);
}

// Seeds the state from the chart's last bar. A dLastHigh other than DBL_MAX turns on the high and
// low tracking, a marker other than '0' the direction. Records already queued are reworked later,
// in MergeMainDataBefore.
void CSysChartAutoSiseRcvThread::SetMainPeriodProperty(int nPeriodKind, int nPeriod, double dLastVolume, int nTickCount,
                                                       int nMarketKindValue, double dLastPrice, char chMarker,
                                                       double dLastHigh, double dLastLow, int nSessionShift) {
  Lock g(m_cs);
  MapPeriod(nPeriodKind, nPeriod, m_nMainPeriodKind, m_nMainPeriodCount);
  m_Main.periodKind = m_nMainPeriodKind;
  m_Main.periodCount = m_nMainPeriodCount;
  m_Main.lastVolume = dLastVolume;
  m_Main.tickCount = nTickCount;
  m_Main.marketKindValue = nMarketKindValue;
  m_Main.lastPrice = dLastPrice;
  m_Main.marker = chMarker;
  m_Main.lastHigh = dLastHigh;
  m_Main.lastLow = dLastLow;
  m_Main.sessionShift = nSessionShift;
}

// Keeps a private copy of the trade settings the thread needs; switching off, or a null pInfo,
// deletes it and clears the last trade time and the end-of-day stop.
void CSysChartAutoSiseRcvThread::SetTradeSettings(int bOn, const SYSTRADE_INFO* pInfo) {
  Lock g(m_cs);
  if (bOn && pInfo) {
    m_bTrade = 1;
    m_nExecuteMode = pInfo->Setup.Excute;
    const TRADE_INFO& from = pInfo->Setup.Trade;
    if (!m_pTradeCopy) m_pTradeCopy = new TRADE_INFO{};
    TRADE_INFO& to = *m_pTradeCopy;
    // Cleared first, so fields that are not copied read as zero.
    to = TRADE_INFO{};
    // Quantity and cost fields; the direction, pyramiding and limits are not the thread's.
    to.SizingMethod = from.SizingMethod;
    to.FixedContracts = from.FixedContracts;
    to.TradeAmount = from.TradeAmount;
    to.ContractUnit = from.ContractUnit;
    // Copies the whole run of fields from EntryCommission up to StopTiming; a field added between
    // them in TRADE_INFO is copied as well, so their order there matters.
    std::memcpy(&to.EntryCommission, &from.EntryCommission,
                offsetof(TRADE_INFO, StopTiming) - offsetof(TRADE_INFO, EntryCommission));
    // The forced exits, from the stop timing on.
    std::memcpy(reinterpret_cast<char*>(&to) + kTradeInfoStopPart,
                reinterpret_cast<const char*>(&from) + kTradeInfoStopPart, sizeof(TRADE_INFO) - kTradeInfoStopPart);
    return;
  }
  m_bTrade = 0;
  m_nExecuteMode = 0;
  delete m_pTradeCopy;
  m_pTradeCopy = nullptr;
  m_llLastTradeTime = 0;
  m_llStopEndOfDay = -1;
}

void CSysChartAutoSiseRcvThread::SetSysTradeLastTime(LONGLONG llTime) {
  Lock g(m_cs);
  m_llLastTradeTime = llTime;
}

LONGLONG CSysChartAutoSiseRcvThread::GetSysTradeLastTime() {
  Lock g(m_cs);
  return m_llLastTradeTime;
}

int CSysChartAutoSiseRcvThread::GetTradeSettings(TRADE_INFO* pOut) {
  Lock g(m_cs);
  // Without settings the caller gets a zeroed structure, and the return value tells the two cases
  // apart.
  if (pOut) *pOut = m_pTradeCopy ? *m_pTradeCopy : TRADE_INFO{};
  return m_pTradeCopy ? 1 : 0;
}

int CSysChartAutoSiseRcvThread::GetTradeExecuteMode() {
  Lock g(m_cs);
  // -1 means trading is off, which keeps it apart from execute mode 0.
  return m_bTrade ? m_nExecuteMode : -1;
}

void CSysChartAutoSiseRcvThread::SetEarlyBirdTime(int nTenths) {
  Lock g(m_cs);
  m_nEarlyBird = nTenths;
}

void CSysChartAutoSiseRcvThread::SetStopEndOfDay(LONGLONG llStop) {
  Lock g(m_cs);
  m_llStopEndOfDay = llStop;
}

LONGLONG CSysChartAutoSiseRcvThread::GetStopEndOfDay() {
  Lock g(m_cs);
  return m_llStopEndOfDay;
}

void CSysChartAutoSiseRcvThread::SetExtendedRecordFlag(int bOn) {
  Lock g(m_cs);
  m_bExtended = bOn ? 1 : 0;
}

void CSysChartAutoSiseRcvThread::SetLibraryUsage(int nUsage) {
  Lock g(m_cs);
  m_nLibraryUsage = nUsage;
}

// Moves packed records alone. Queued ones stay in exchange time, since PackSymbol shifts a copy
// when it packs them.
void CSysChartAutoSiseRcvThread::ShiftPacked(REALTIME_SYMBOL& s, LONGLONG llSeconds) {
  if (llSeconds == 0) return;
  for (INT_PTR i = 0; i < s.packed.GetSize(); ++i) {
    auto* p = static_cast<PACKED_UPDATE_DATA*>(s.packed[i]);
    LONG date = 0;
    ULONG time = 0;
    legacykit::SeparateDateTime(date, time, legacykit::GetNextDtimeBySec(DateTimeOf(p->data), llSeconds));
    p->data.date = static_cast<uint32_t>(date);
    p->data.time = time;
  }
}

// Records packed earlier are moved by the difference between the new and the old shift: going from
// zone 900 to 800 moves them by 28800 - 32400 = -3600 seconds.
void CSysChartAutoSiseRcvThread::SetComplexTimeZone(int bOn, LONG lOffset) {
  Lock g(m_cs);
  const int on = bOn ? 1 : 0;
  // Off has one form, offset 0, so switching off twice is seen as no change.
  if (!on) lOffset = 0;
  if (on == m_bTimeZone && lOffset == m_lTimeZoneOffset) return;
  std::vector<LONGLONG> before;
  // Must be read before the zone fields change. Entry 0 is the main symbol and entry i + 1 the
  // reference at index i.
  before.push_back(ZoneShiftSeconds(m_Main));
  for (INT_PTR i = 0; i < m_arSubBuffer.GetSize(); ++i)
    before.push_back(ZoneShiftSeconds(*static_cast<REALTIME_SYMBOL*>(m_arSubBuffer[i])));
  m_bTimeZone = on;
  m_lTimeZoneOffset = lOffset;
  // The bar bounds were in the old zone; SetBarStartTime can supply new ones once both are 0.
  m_Main.barStart = m_Main.nextBar = 0;
  RebuildShiftedTime(m_Main);
  ShiftPacked(m_Main, ZoneShiftSeconds(m_Main) - before[0]);
  for (INT_PTR i = 0; i < m_arSubBuffer.GetSize(); ++i) {
    auto* s = static_cast<REALTIME_SYMBOL*>(m_arSubBuffer[i]);
    s->barStart = 0;
    RebuildShiftedTime(*s);
    ShiftPacked(*s, ZoneShiftSeconds(*s) - before[static_cast<size_t>(i) + 1]);
  }
}

void CSysChartAutoSiseRcvThread::SetBarStartTime(int nKey, LONGLONG llStart) {
  Lock g(m_cs);
  REALTIME_SYMBOL* s = nKey == 0 ? &m_Main : FindRef(nKey);
  // Accepted just while no bounds are known, so a running bar is not disturbed. PackSymbol derives
  // the bar's end from it.
  if (s && s->barStart == 0 && s->nextBar == 0) s->barStart = llStart;
}

// Joins live data to the loaded history ending at llTime. Queued records up to then are folded
// into pOut or, with a null pOut, dropped; later ones stay queued. Returns 1 if pOut was filled.
int CSysChartAutoSiseRcvThread::MergeMainDataBefore(LONGLONG llTime, LONG lTradingDay, PACKED_UPDATE_DATA* pOut) {
  Lock g(m_cs);
  m_bStarted = 1;
  LONG date = 0;
  ULONG time = 0;
  legacykit::SeparateDateTime(date, time, llTime);
  m_Main.lastDate = date;
  m_Main.lastTime = time;
  // Without a trading day the calendar date stands in for it.
  m_Main.lastTradeDay = lTradingDay ? lTradingDay : date;
  m_Main.Compact();
  int taken = 0;
  for (INT_PTR i = 0; i < m_arMainRcvList.GetSize();) {
    auto* r = static_cast<UPDATECHART_DATA*>(m_arMainRcvList[i]);
    const LONGLONG t = DateTimeOf(*r);
    // Newer than the history, or at the same time with more volume: kept for packing.
    if (t > llTime || (t == llTime && r->volume > m_Main.lastVolume)) {
      ++i;
      continue;
    }
    Normalise(*r, m_Main, false, m_nLibraryUsage);
    if (pOut) {
      if (!taken) {
        *pOut = PACKED_UPDATE_DATA{};
        pOut->data = *r;
        pOut->totalCount = std::abs(r->tradeCount);
        pOut->marketTime = m_bTimeZone ? &m_Main.shiftedTime : &m_Main.marketTime;
        taken = 1;
      } else if (r->tradeDate == pOut->data.tradeDate) {
        MergeInto(pOut->data, *r);
        // Records of another trade date than the first folded one are not added, yet are removed
        // like the rest.
        pOut->totalCount += std::abs(r->tradeCount);
      }
    }
    delete r;
    // Removal moves the next record to this index, so i does not advance.
    m_arMainRcvList.RemoveAt(i);
  }
  // What was queued before high/low tracking was seeded gets its direction and session ticks.
  TrackQueued(m_Main, time);
  return taken;
}

// Hands the oldest packed record to the caller, who owns it from then on. Clearing pending lets
// the next PackSymbol go on with the queue.
void CSysChartAutoSiseRcvThread::PopPackedRecord(int nKey, CPtrArray* pOut) {
  Lock g(m_cs);
  REALTIME_SYMBOL* s = nKey == 0 ? &m_Main : FindRef(nKey);
  if (!s || !pOut || s->packed.GetSize() == 0) return;
  pOut->Add(s->packed[0]);
  s->packed.RemoveAt(0);
  s->pending = 0;
  m_llFirstValidTime = -1;
}

// Does not look for an existing entry, so adding a code twice gives two entries, which
// SetRefPeriodProperty can give different keys.
void CSysChartAutoSiseRcvThread::AddRefCode(const char* pszCode, const _MARKET_TIME* pMarketTime) {
  auto* s = new REALTIME_SYMBOL;
  BlankCode(pszCode, s->code);
  if (pMarketTime) s->marketTime = *pMarketTime;
  s->shiftedTime = s->marketTime;
  Lock g(m_cs);
  // Reads the zone fields and therefore runs under the lock.
  RebuildShiftedTime(*s);
  m_arSubBuffer.Add(s);
}

// Keeps the entry's key and period but drops its data. The summer state is 0 after the reset, so
// the shifted table uses the standard offset until a record arrives.
void CSysChartAutoSiseRcvThread::ChangeRefCode(const char* pszCode, int nKey, const _MARKET_TIME* pMarketTime) {
  Lock g(m_cs);
  REALTIME_SYMBOL* s = FindRef(nKey);
  if (!s) return;
  BlankCode(pszCode, s->code);
  s->Reset();
  if (pMarketTime) s->marketTime = *pMarketTime;
  RebuildShiftedTime(*s);
}

int CSysChartAutoSiseRcvThread::RemoveRefCode(const char* pszCode, int nKey) {
  char code[41];
  BlankCode(pszCode, code);
  Lock g(m_cs);
  for (INT_PTR i = 0; i < m_arSubBuffer.GetSize(); ++i) {
    auto* s = static_cast<REALTIME_SYMBOL*>(m_arSubBuffer[i]);
    if (std::memcmp(s->code, code, 40) != 0) continue;
    // A key of -1 removes the first entry with the code, and an entry whose own key is -1 matches
    // any key.
    if (nKey != -1 && s->key != nKey && s->key != -1) continue;
    delete s;
    m_arSubBuffer.RemoveAt(i);
    return 1;
  }
  return 0;
}

void CSysChartAutoSiseRcvThread::RemoveAllRefCodes() {
  Lock g(m_cs);
  for (INT_PTR i = 0; i < m_arSubBuffer.GetSize(); ++i) delete static_cast<REALTIME_SYMBOL*>(m_arSubBuffer[i]);
  m_arSubBuffer.RemoveAll();
}

void CSysChartAutoSiseRcvThread::ResetRefCodeBuffers() {
  Lock g(m_cs);
  for (INT_PTR i = 0; i < m_arSubBuffer.GetSize(); ++i) static_cast<REALTIME_SYMBOL*>(m_arSubBuffer[i])->Reset();
}

void CSysChartAutoSiseRcvThread::SetRefPeriodProperty(const char* pszCode, int nKey, int nPeriodKind, int nPeriod,
                                                      double dLastVolume, int nTickCount, int nMarketKindValue,
                                                      double dLastPrice, char chMarker, double dLastHigh,
                                                      double dLastLow, int nSessionShift) {
  char code[41];
  BlankCode(pszCode, code);
  Lock g(m_cs);
  for (INT_PTR i = 0; i < m_arSubBuffer.GetSize(); ++i) {
    auto* s = static_cast<REALTIME_SYMBOL*>(m_arSubBuffer[i]);
    // An entry with key -1 is claimed by the first call with its code. With one code added twice,
    // a call for key 1 takes the first entry, and a call for key 2 passes over it and takes the
    // second.
    if (std::memcmp(s->code, code, 40) != 0 || (s->key != -1 && s->key != nKey)) continue;
    s->key = nKey;
    MapPeriod(nPeriodKind, nPeriod, s->periodKind, s->periodCount);
    s->lastVolume = dLastVolume;
    s->tickCount = nTickCount;
    s->marketKindValue = nMarketKindValue;
    s->lastPrice = dLastPrice;
    s->marker = chMarker;
    s->lastHigh = dLastHigh;
    s->lastLow = dLastLow;
    s->sessionShift = nSessionShift;
    return;
  }
}

// The entry still belongs to the thread and the lock is gone on return, so the pointer holds until
// a remove call deletes the entry.
REALTIME_SYMBOL* CSysChartAutoSiseRcvThread::GetRefCodeThreadInfo(const char* pszCode) {
  char code[41];
  BlankCode(pszCode, code);
  Lock g(m_cs);
  for (INT_PTR i = 0; i < m_arSubBuffer.GetSize(); ++i) {
    auto* s = static_cast<REALTIME_SYMBOL*>(m_arSubBuffer[i]);
    if (std::memcmp(s->code, code, 40) == 0) return s;
  }
  return nullptr;
}

// The blank-filled codes run together without a separator, 40 characters each.
CString CSysChartAutoSiseRcvThread::GetRefCodeList() {
  Lock g(m_cs);
  CString list;
  for (INT_PTR i = 0; i < m_arSubBuffer.GetSize(); ++i) list += static_cast<REALTIME_SYMBOL*>(m_arSubBuffer[i])->code;
  return list;
}

int CSysChartAutoSiseRcvThread::GetRefCodeCount() {
  Lock g(m_cs);
  return static_cast<int>(m_arSubBuffer.GetSize());
}

// The reference counterpart of MergeMainDataBefore: sets the history mark and deletes queued
// records the history covers, without folding them into a bar.
void CSysChartAutoSiseRcvThread::RemoveRefCodeBeforeTimeData(LONGLONG llTime, const char*, int nKey,
                                                             ULONG ulTradingDay) {
  Lock g(m_cs);
  REALTIME_SYMBOL* s = FindRef(nKey);
  if (!s) return;
  LONG date = 0;
  ULONG time = 0;
  legacykit::SeparateDateTime(date, time, llTime);
  s->lastDate = date;
  s->lastTime = time;
  s->prevTime = time;
  s->lastTradeDay = ulTradingDay ? static_cast<LONG>(ulTradingDay) : date;
  // In a common zone the shift must fit the history's last date before further records are packed.
  if (m_bTimeZone) WorkOutSummerTime(*s, date);
  s->Compact();
  for (INT_PTR i = 0; i < s->incoming->GetSize();) {
    auto* r = static_cast<UPDATECHART_DATA*>((*s->incoming)[i]);
    const LONGLONG t = DateTimeOf(*r);
    if (t > llTime || (t == llTime && r->volume > s->lastVolume)) {
      ++i;
      continue;
    }
    delete r;
    s->incoming->RemoveAt(i);
  }
  // Runs after the trimming, so that records covered by the history do not affect direction, highs
  // and lows.
  TrackQueued(*s, time);
}

int CSysChartAutoSiseRcvThread::GetInvalidRecordCount() {
  Lock g(m_cs);
  return m_nInvalidCount;
}

int CSysChartAutoSiseRcvThread::GetMainPeriodKind() {
  Lock g(m_cs);
  return m_nMainPeriodKind;
}

int CSysChartAutoSiseRcvThread::GetMainTickCount() {
  Lock g(m_cs);
  return m_Main.tickCount;
}
