// The engine's real-time thread: queueing, filtering and packing of the main symbol's records.
#include <cfloat>
#include <cmath>
#include <cstring>

#include "stratengine/realtime.h"

namespace {

constexpr double kNewDayMark = 4294967295.0;

struct Lock {
  explicit Lock(CRITICAL_SECTION& cs) : m(cs) { ::EnterCriticalSection(&m); }
  ~Lock() { ::LeaveCriticalSection(&m); }
  CRITICAL_SECTION& m;
};

bool IsCalendarDate(uint32_t d) {
  const uint32_t y = d / 10000, m = d / 100 % 100, day = d % 100;
  if (y < 1 || m < 1 || m > 12 || day < 1) return false;
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  const uint32_t last = kDays[m - 1] + ((m == 2 && leap) ? 1 : 0);
  return day <= last;
}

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

CSysChartAutoSiseRcvThread::CSysChartAutoSiseRcvThread() : m_dLastHigh(DBL_MAX), m_dLastLow(DBL_MAX) {}

CSysChartAutoSiseRcvThread::~CSysChartAutoSiseRcvThread() {
  for (INT_PTR i = 0; i < m_arMainRcvList.GetSize(); ++i) delete static_cast<UPDATECHART_DATA*>(m_arMainRcvList[i]);
  m_arMainRcvList.RemoveAll();
  for (INT_PTR i = 0; i < m_arMainBuffer.GetSize(); ++i) delete static_cast<PACKED_UPDATE_DATA*>(m_arMainBuffer[i]);
  m_arMainBuffer.RemoveAll();
}

void CSysChartAutoSiseRcvThread::QueueCopy(const UPDATECHART_DATA& rec) { m_arMainRcvList.Add(new UPDATECHART_DATA(rec)); }

int CSysChartAutoSiseRcvThread::SessionOf(ULONG ulTime) const {
  const int n = m_MainMarketTime.sessionCount < 0 ? 0 : (m_MainMarketTime.sessionCount > 5 ? 5 : m_MainMarketTime.sessionCount);
  const int t = DaySeconds(static_cast<int>(ulTime / 10000));
  const bool all = m_nMarketKindValue == 1 || m_MainMarketTime.marketKind == '9';
  for (int i = 0; i < n; ++i) {
    const _MARKET_SESSION& s = m_MainMarketTime.sessions[i];
    if (!all && (s.flags & m_nMarketKindValue) == 0) continue;
    int start = DaySeconds(s.start) - m_nSessionShift * 60;
    if (start < 0) start += 86400;
    const int end = DaySeconds(s.end);
    const bool inside = start < end ? (t >= start && t < end) : (t >= start || t < end);
    if (inside) return i;
  }
  return -1;
}

int CSysChartAutoSiseRcvThread::RcvAutoUpdateData(LONG nLen, BYTE* pData) {
  const auto* header = reinterpret_cast<const UPDATE_DATA_HEADER*>(pData);
  if (!header || nLen != kUpdateChartSize || header->flag != 1 || !header->record) return 0;
  const UPDATECHART_DATA& in = *static_cast<const UPDATECHART_DATA*>(header->record);
  if (in.updateKind == 4 || in.updateKind == 5) return 0;
  Lock g(m_cs);
  if (std::memcmp(in.code, m_szMainCode, 40) != 0) return 0;
  // The time conversions of the packing step need calendar values.
  if (!IsCalendarDate(in.date) || !IsClockTime(in.time) || !IsCalendarDate(in.tradeDate)) {
    ++m_nInvalidCount;
    return 0;
  }
  if (m_lLastDate != 0) {
    const LONGLONG t = DateTimeOf(in);
    const LONGLONG last = legacykit::MergeDateTime(m_lLastDate, m_ulLastTime);
    if (t < last) return 0;
    if (t == last && !(in.volume > m_dLastVolume)) return 0;
  }
  const bool tracking = m_dLastHigh != DBL_MAX;
  const LONG tradeDay = static_cast<LONG>(in.tradeDate);
  if (tradeDay == m_lLastTradeDay) {
    if (m_ulPrevTime != 0 && SessionOf(in.time) != SessionOf(m_ulPrevTime)) {
      m_nTickCount = 0;
      m_llBarStart = m_llNextBar = 0;
    }
  } else if (tradeDay > m_lLastTradeDay) {
    m_dLastVolume = 0;
    if (tracking) {
      m_chMarker = '+';
      m_dLastHigh = m_dLastLow = kNewDayMark;
    }
    m_nTickCount = 0;
    m_llBarStart = m_llNextBar = 0;
  }
  m_ulPrevTime = in.time;
  m_lLastTradeDay = tradeDay;

  UPDATECHART_DATA rec = in;
  if (tracking) {
    if (m_chMarker != '0') {
      if (legacykit::IsGreatThan(m_dLastPrice, rec.price)) m_chMarker = '+';
      else if (legacykit::IsLessThan(m_dLastPrice, rec.price)) m_chMarker = '-';
      const int n = std::abs(rec.tradeCount);
      rec.tradeCount = m_chMarker == '+' ? n : -n;
    }
    m_dLastPrice = rec.price;
    const int kind = m_nMainPeriodKind;
    if (kind != 0 && (kind < 6 || kind > 8)) {
      auto synthetic = [&](double level) {
        UPDATECHART_DATA s = rec;
        s.open = s.high = s.low = s.price = level;
        s.tickVolume = 0;
        s.tickTurnover = 0;
        QueueCopy(s);
      };
      if (!legacykit::IsEqual(rec.price, rec.high) &&
          (m_dLastHigh == kNewDayMark || legacykit::IsGreatThan(m_dLastHigh, rec.high)))
        synthetic(rec.high);
      if (!legacykit::IsEqual(rec.price, rec.low) &&
          (m_dLastLow == kNewDayMark || legacykit::IsLessThan(m_dLastLow, rec.low)))
        synthetic(rec.low);
      m_dLastHigh = rec.high;
      m_dLastLow = rec.low;
    }
  }
  QueueCopy(rec);
  return 1;
}

int CSysChartAutoSiseRcvThread::RcvAutoUpdateDataEX(LONG, BYTE*, int) { return 0; }

bool CSysChartAutoSiseRcvThread::PackMain() {
  const int kind = m_nMainPeriodKind;
  const int count = m_nMainPeriodCount;
  const LONGLONG period = kind == 1 ? count : (kind == 2 ? static_cast<LONGLONG>(count) * 60 : 0);
  const LONGLONG earlyBird = 400000 + 1000LL * m_nEarlyBird;
  PACKED_UPDATE_DATA* cur = nullptr;
  if (m_arMainBuffer.GetSize() > 0) {
    if (m_bPending) return false;
    cur = static_cast<PACKED_UPDATE_DATA*>(m_arMainBuffer[m_arMainBuffer.GetSize() - 1]);
  }
  bool packed = false;
  while (m_arMainRcvList.GetSize() > 0 && !m_bPending) {
    auto* queued = static_cast<UPDATECHART_DATA*>(m_arMainRcvList[0]);
    UPDATECHART_DATA copy = *queued;  // shifted once more at every pass otherwise
    UPDATECHART_DATA* r = &copy;
    r->open = r->high = r->low = r->price;
    if (const LONGLONG shift = ZoneShiftSeconds()) {
      LONG date = 0;
      ULONG time = 0;
      legacykit::SeparateDateTime(date, time, legacykit::GetNextDtimeBySec(DateTimeOf(*r), shift));
      r->date = static_cast<uint32_t>(date);
      r->time = time;
    }
    const LONGLONG t = DateTimeOf(*r);
    const int n = std::abs(r->tradeCount);
    const bool atStop = m_llStopEndOfDay >= 0 && static_cast<LONGLONG>(r->time) >= m_llStopEndOfDay * 10000;
    if (!cur) {
      cur = new PACKED_UPDATE_DATA{};
      cur->data = *r;
      cur->totalCount = n;
      cur->marketTime = &m_MainMarketTime;
      if (ClosesBar(*r) || r->barSequence != m_nLastSequence) m_bPending = 1;
      m_nLastSequence = r->barSequence;
      if (period > 0) {
        if (m_llNextBar != 0 && t >= m_llNextBar) {
          m_llBarStart = m_llNextBar;
          m_llNextBar = legacykit::GetNextDtimeBySec(m_llNextBar, period);
        } else if (m_llBarStart != 0 && m_llNextBar == 0) {
          m_llNextBar = legacykit::GetNextDtimeBySec(m_llBarStart, period);
        }
        if (kind == 2 && m_nEarlyBird > 0 && m_llNextBar != 0) {
          const LONGLONG d = m_llNextBar - t;
          if (d > 0 && d <= earlyBird) {
            m_llBarStart = m_llNextBar;
            m_llNextBar = legacykit::GetNextDtimeBySec(m_llNextBar, period);
            LONG date = 0;
            ULONG time = 0;
            legacykit::SeparateDateTime(date, time, m_llBarStart);
            cur->data.date = static_cast<uint32_t>(date);
            cur->data.time = time;
          }
        }
      }
      if (kind == 0) {
        if (m_nTickCount >= count) m_bPending = 1;
        else m_nTickCount += n;
      }
      if (atStop) m_bPending = 1;
      m_arMainBuffer.Add(cur);
      if (m_llFirstValidTime < 0) m_llFirstValidTime = t;
    } else {
      bool merge = r->tradeDate == cur->data.tradeDate;
      if (!merge) m_llBarStart = m_llNextBar = 0;
      merge = merge && !ClosesBar(*r) && r->barSequence == m_nLastSequence && !atStop;
      const bool dayLike = kind >= 3 && kind <= 5;
      if (merge && !dayLike && !legacykit::IsEqual(r->price, cur->data.price)) merge = false;
      if (merge && kind == 0) merge = m_nTickCount < count;
      if (merge && kind == 1) {
        if (m_llBarStart == 0 || m_llNextBar == 0) merge = r->time / 10000 % 100 == cur->data.time / 10000 % 100;
        else merge = CMarketTime::CheckPackTime(t, m_llNextBar) != 0;
      }
      if (merge && kind == 2) {
        if (m_llBarStart == 0 || m_llNextBar == 0)
          merge = r->time / 1000000 % 100 == cur->data.time / 1000000 % 100;
        else
          merge = CMarketTime::CheckPackTime(t, m_llNextBar) != 0 && (m_nEarlyBird <= 0 || m_llNextBar - t > earlyBird);
      }
      if (kind >= 6 && kind <= 8) merge = false;
      if (!merge) {
        m_bPending = 1;
        break;
      }
      if (kind == 0) m_nTickCount += n;
      const double open = cur->data.open;
      const double high = cur->data.high > r->price ? cur->data.high : r->price;
      const double low = cur->data.low < r->price ? cur->data.low : r->price;
      const double tickVolume = cur->data.tickVolume + r->tickVolume;
      const double tickTurnover = cur->data.tickTurnover + r->tickTurnover;
      const bool later = r->date > cur->data.date || (r->date == cur->data.date && r->time >= cur->data.time);
      const uint32_t date = later ? r->date : cur->data.date;
      const uint32_t time = later ? r->time : cur->data.time;
      cur->data = *r;
      cur->data.open = open;
      cur->data.high = high;
      cur->data.low = low;
      cur->data.tickVolume = tickVolume;
      cur->data.tickTurnover = tickTurnover;
      cur->data.date = date;
      cur->data.time = time;
      cur->totalCount += n;
    }
    delete queued;
    m_arMainRcvList.RemoveAt(0);
    packed = true;
  }
  return packed;
}

void CSysChartAutoSiseRcvThread::PackRcvData() {
  HWND target = NULL;
  UINT msg = 0;
  {
    Lock g(m_cs);
    if (m_bExtended) {
      while (m_arMainRcvList.GetSize() > 0) {
        auto* r = static_cast<UPDATECHART_DATA*>(m_arMainRcvList[0]);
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
        p->marketTime = &m_MainMarketTime;
        m_arMainBuffer.Add(p);
        delete r;
        m_arMainRcvList.RemoveAt(0);
      }
    } else {
      PackMain();
    }
    const legacykit::UpdateRcvThreadParam* p = GetParams();
    if (m_arMainBuffer.GetSize() > 0 && p && p->pOwnerWnd) {
      target = p->pOwnerWnd->GetSafeHwnd();
      msg = p->nNotifyMsg;
    }
  }
  if (target) ::SendMessage(target, msg, 0, 0);
}

void CSysChartAutoSiseRcvThread::CleanUp() {
  Lock g(m_cs);
  for (INT_PTR i = 0; i < m_arMainBuffer.GetSize(); ++i) delete static_cast<PACKED_UPDATE_DATA*>(m_arMainBuffer[i]);
  m_arMainBuffer.RemoveAll();
  for (INT_PTR i = 0; i < m_arMainRcvList.GetSize(); ++i) delete static_cast<UPDATECHART_DATA*>(m_arMainRcvList[i]);
  m_arMainRcvList.RemoveAll();
  m_dLastHigh = m_dLastLow = DBL_MAX;
  m_nLastSequence = 1;
  m_llBarStart = m_llNextBar = 0;
  m_ulPrevTime = 0;
  m_llFirstValidTime = -1;
  m_chMarker = '0';
  m_nTickCount = 0;
  m_bPending = 0;
  legacykit::CUpdateRcvBaseThread::CleanUp();
}

LONGLONG CSysChartAutoSiseRcvThread::GetValidFirstDataTime() {
  Lock g(m_cs);
  if (m_bSuspend || !m_bStarted) return -1;
  return m_llFirstValidTime >= 0 ? m_llFirstValidTime : legacykit::CUpdateRcvBaseThread::GetValidFirstDataTime();
}

CString CSysChartAutoSiseRcvThread::GetStringLog() {
  CString text = legacykit::CUpdateRcvBaseThread::GetStringLog();
  Lock g(m_cs);
  if (m_arMainBuffer.GetSize() > 0) {
    CString head, tail;
    head.Format("PeriodKid : %d, PeriodCount : %d\n", m_nMainPeriodKind, m_nMainPeriodCount);
    tail.Format("Main Buffer Size : \t%d\nSub Buffer Size  : \t%d\n", static_cast<int>(m_arMainBuffer.GetSize()), 0);
    text = head + text + tail;
  }
  return text;
}

void CSysChartAutoSiseRcvThread::SetMainCode(const char* pszCode, const _MARKET_TIME* pMarketTime) {
  char code[40];
  std::memset(code, ' ', sizeof code);
  if (pszCode) {
    const size_t n = std::strlen(pszCode);
    std::memcpy(code, pszCode, n < 40 ? n : 40);
  }
  bool changed;
  {
    Lock g(m_cs);
    changed = std::memcmp(code, m_szMainCode, 40) != 0;
    if (!changed) return;
    std::memcpy(m_szMainCode, code, 40);
    m_lLastDate = 0;
    m_ulLastTime = 0;
    m_dLastVolume = 0;
    m_lLastTradeDay = 0;
    if (pMarketTime) m_MainMarketTime = *pMarketTime;
  }
  CleanUp();
}

CString CSysChartAutoSiseRcvThread::GetMainCode() {
  Lock g(m_cs);
  return CString(m_szMainCode);
}

void CSysChartAutoSiseRcvThread::SetMainPeriodProperty(int nPeriodKind, int nPeriod, double dLastVolume, int nTickCount,
                                                       int nMarketKindValue, double dLastPrice, char chMarker,
                                                       double dLastHigh, double dLastLow, int nSessionShift) {
  Lock g(m_cs);
  MapPeriod(nPeriodKind, nPeriod, m_nMainPeriodKind, m_nMainPeriodCount);
  m_dLastVolume = dLastVolume;
  m_nTickCount = nTickCount;
  m_nMarketKindValue = nMarketKindValue;
  m_dLastPrice = dLastPrice;
  m_chMarker = chMarker;
  m_dLastHigh = dLastHigh;
  m_dLastLow = dLastLow;
  m_nSessionShift = nSessionShift;
}

void CSysChartAutoSiseRcvThread::SetEarlyBirdTime(int nTenths) {
  Lock g(m_cs);
  m_nEarlyBird = nTenths;
}

void CSysChartAutoSiseRcvThread::SetStopEndOfDay(LONGLONG llStop) {
  Lock g(m_cs);
  m_llStopEndOfDay = llStop;
}

void CSysChartAutoSiseRcvThread::SetExtendedRecordFlag(int bOn) {
  Lock g(m_cs);
  m_bExtended = bOn ? 1 : 0;
}

namespace {
LONGLONG HhmmSeconds(LONG hhmm) { return (hhmm / 100) * 3600LL + (hhmm % 100) * 60LL; }
}  // namespace

LONGLONG CSysChartAutoSiseRcvThread::ZoneShiftSeconds() const {
  if (!m_bTimeZone) return 0;
  return HhmmSeconds(m_lTimeZoneOffset) - HhmmSeconds(m_MainMarketTime.gmtOffset);
}

void CSysChartAutoSiseRcvThread::ShiftPacked(LONGLONG llSeconds) {
  if (llSeconds == 0) return;
  for (INT_PTR i = 0; i < m_arMainBuffer.GetSize(); ++i) {
    auto* p = static_cast<PACKED_UPDATE_DATA*>(m_arMainBuffer[i]);
    LONG date = 0;
    ULONG time = 0;
    legacykit::SeparateDateTime(date, time, legacykit::GetNextDtimeBySec(DateTimeOf(p->data), llSeconds));
    p->data.date = static_cast<uint32_t>(date);
    p->data.time = time;
  }
}

void CSysChartAutoSiseRcvThread::SetComplexTimeZone(int bOn, LONG lOffset) {
  Lock g(m_cs);
  const int on = bOn ? 1 : 0;
  if (!on) lOffset = 0;
  const LONGLONG before = ZoneShiftSeconds();
  if (on == m_bTimeZone && lOffset == m_lTimeZoneOffset) return;
  m_bTimeZone = on;
  m_lTimeZoneOffset = lOffset;
  m_llBarStart = m_llNextBar = 0;
  ShiftPacked(ZoneShiftSeconds() - before);
}

void CSysChartAutoSiseRcvThread::SetBarStartTime(int nKey, LONGLONG llStart) {
  Lock g(m_cs);
  if (nKey == 0 && m_llBarStart == 0 && m_llNextBar == 0) m_llBarStart = llStart;
}

int CSysChartAutoSiseRcvThread::MergeMainDataBefore(LONGLONG llTime, LONG lTradingDay, PACKED_UPDATE_DATA* pOut) {
  Lock g(m_cs);
  m_bStarted = 1;
  LONG date = 0;
  ULONG time = 0;
  legacykit::SeparateDateTime(date, time, llTime);
  m_lLastDate = date;
  m_ulLastTime = time;
  m_lLastTradeDay = lTradingDay ? lTradingDay : date;
  int taken = 0;
  for (INT_PTR i = 0; i < m_arMainRcvList.GetSize();) {
    auto* r = static_cast<UPDATECHART_DATA*>(m_arMainRcvList[i]);
    const LONGLONG t = DateTimeOf(*r);
    if (t > llTime || (t == llTime && r->volume > m_dLastVolume)) {
      ++i;
      continue;
    }
    r->open = r->high = r->low = r->price;
    if (pOut) {
      if (!taken) {
        *pOut = PACKED_UPDATE_DATA{};
        pOut->data = *r;
        pOut->totalCount = std::abs(r->tradeCount);
        pOut->marketTime = &m_MainMarketTime;
        taken = 1;
      } else if (r->tradeDate == pOut->data.tradeDate) {
        PACKED_UPDATE_DATA& o = *pOut;
        const double open = o.data.open, high = o.data.high > r->price ? o.data.high : r->price;
        const double low = o.data.low < r->price ? o.data.low : r->price;
        const double tv = o.data.tickVolume + r->tickVolume, tt = o.data.tickTurnover + r->tickTurnover;
        o.data = *r;
        o.data.open = open;
        o.data.high = high;
        o.data.low = low;
        o.data.tickVolume = tv;
        o.data.tickTurnover = tt;
        o.totalCount += std::abs(r->tradeCount);
      }
    }
    delete r;
    m_arMainRcvList.RemoveAt(i);
  }
  return taken;
}

void CSysChartAutoSiseRcvThread::PopPackedRecord(int nKey, CPtrArray* pOut) {
  Lock g(m_cs);
  if (nKey != 0 || !pOut || m_arMainBuffer.GetSize() == 0) return;
  pOut->Add(m_arMainBuffer[0]);
  m_arMainBuffer.RemoveAt(0);
  m_bPending = 0;
  m_llFirstValidTime = -1;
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
  return m_nTickCount;
}
