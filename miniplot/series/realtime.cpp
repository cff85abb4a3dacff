// Live ticks: a tick changes the last point or opens a new one per minute period or
// business date, the time axis learns the new key and follows the newest point.
#include <cmath>

#include "miniplot/control.h"

namespace miniplot {

namespace {

// Applies a live tick to the newest point or opens a new one. Time stamps are packed decimals, the
// date followed by as many time digits as the axis uses. UpdateData checks the stamp, the business
// date and the update key, then sends the tick to UpdateDataBase, which changes the last point, or
// to AppendData, which adds one. Both tell the axis about new keys and redraw only if the newest
// points are in view. The stored business date and key carry over from tick to tick and decide
// what is accepted next.
double Pow10(int n) { return std::pow(10.0, n); }

// Whether the date part of a packed value is a calendar date.
bool CalendarDate(int nDigits, double x) {
  int date = 0, time = 0;
  SplitDateTime(nDigits, x, &date, &time);
  const int y = date / 10000, m = date / 100 % 100, d = date % 100;
  // The month has to be checked before it serves as an index into kDays.
  if (y < 1900 || y > 3000 || m < 1 || m > 12 || d < 1) return false;
  static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return d <= (m == 2 ? (leap ? 29 : 28) : kDays[m - 1]);
}

// The calendar day before a YYYYMMDD date.
int PreviousDay(int date) {
  // Starting from noon, a clock change of an hour cannot push the result off the day before:
  // 20240301 gives 20240229.
  const CTime noon(date / 10000, date / 100 % 100, date % 100, 12, 0, 0);
  if (noon.GetTime() == -1) AfxThrowInvalidArgException();
  const CTime before(noon.GetTime() - 24 * 3600);
  return before.GetYear() * 10000 + before.GetMonth() * 100 + before.GetDay();
}

}  // namespace

int CContent::TimeDigits() const {
  if (!m_pXAxis || m_pXAxis->m_nKind != XAXIS_TIME) return 0;
  return static_cast<const CXAxisTime*>(m_pXAxis)->m_nDigits;
}

// Times are given as HHMMSS whatever the digits of the axis. Order matters, because
// AdjustMarketTime takes the start of the first session and the end of the last.
void CContent::AddMarket(LONG lStart, LONG lEnd) { m_arMarkets.Add(_MARKET_SB{lStart, lEnd}); }

// Ticks of the same business date whose nonzero key is not above ulKey are refused by UpdateData
// from here on.
void CContent::EndPoint(ULONG ulDate, ULONG ulKey) {
  m_ulBDate = ulDate;
  m_ulUpdateKey = ulKey;
  SetChartChange(0, 1);
}

// Session times are scaled to the digits of the axis: with 4 digits, 93000 becomes 930. A start
// after the end means a session over midnight, so 2100 to 230 matches 2330 as well as 115. The
// pointer leads into m_arMarkets and may dangle after another AddMarket.
const _MARKET_SB* CContent::GetMarket(ULONG ulTime) const {
  const double f = Pow10(TimeDigits() - 6);
  for (INT_PTR i = 0; i < m_arMarkets.GetSize(); ++i) {
    const _MARKET_SB& m = m_arMarkets[i];
    const auto s = static_cast<ULONG>(static_cast<long long>(m.lStart * f));
    const auto e = static_cast<ULONG>(static_cast<long long>(m.lEnd * f));
    if (s <= e) {
      if (s <= ulTime && ulTime <= e) return &m;
    } else if ((s <= ulTime && ulTime <= static_cast<ULONG>(static_cast<long long>(240000 * f))) || ulTime <= e) {
      return &m;
    }
  }
  return nullptr;
}

double CContent::CheckChangeMarket(ULONG, ULONG, double) const {
  // A change of session does not open a bar of its own: the elapsed time decides.
  return -1;
}

// For period kind 3 the minute is rounded down within its hour: with 4 digits and length 5,
// 202401020937 becomes 202401020935. Other kinds keep the date and set the time to zero.
double CContent::AdjustTime(double x) const {
  const int d = TimeDigits();
  int date = 0, time = 0;
  SplitDateTime(d, x, &date, &time);
  if (m_nPeriodKind != 3) return Pow10(d) * date;
  int hour = 0, minute = 0;
  if (d > 0) TimeHourMinute(d, time, &hour, &minute);
  const int length = m_nPeriodLength >= 1 ? m_nPeriodLength : 1;
  minute -= minute % length;
  return Pow10(d) * date + hour * Pow10(d - 2) + minute * Pow10(d - 4);
}

double CContent::AdjustMarketTime(double x) const {
  if (m_arMarkets.GetSize() == 0 || m_nPeriodKind != 4) return AdjustTime(x);
  const int d = TimeDigits();
  const LONG s = m_arMarkets[0].lStart, e = m_arMarkets[m_arMarkets.GetSize() - 1].lEnd;
  int date = 0, time = 0;
  SplitDateTime(d, x, &date, &time);
  // After midnight, a session that began the evening before still belongs to the previous day.
  // With sessions from 210000 to 23000, 202401030115 becomes 202401022100.
  if (s > e && time * Pow10(6 - d) <= e) date = PreviousDay(date);
  return Pow10(d) * date + s * Pow10(d - 6);
}

// Types 1 and 2 go straight to changing or appending, without the date and key checks. A result of
// 0 means the tick was not applied.
int CContent::UpdateData(ULONG ulDate, double x, double dValue, ULONG ulKey, int nType) {
  if (nType == 1) return UpdateDataBase(ulDate, x, dValue);
  if (nType == 2) return AppendData(ulDate, x, dValue);
  if (nType != 0) return 0;
  const int d = TimeDigits();
  // A stamp without a calendar date changes nothing.
  if (!CalendarDate(d, x)) return 0;
  if (m_arPoints.GetSize() == 0 || !m_arPoints[m_arPoints.GetSize() - 1]) {
    if (ulKey) m_ulUpdateKey = ulKey;
    return AppendData(ulDate, x, dValue);
  }
  try {
    // This comes before the key test, so keys may start again from a low number on a new business
    // date.
    if (ulDate != m_ulBDate) {
      const double at = AdjustMarketTime(x);
      if (ulKey) m_ulUpdateKey = ulKey;
      return AppendData(ulDate, at, dValue);
    }
    // Repeated and late ticks are dropped by their key; a key of 0 turns the test off.
    if (ulKey && m_ulUpdateKey >= ulKey) return 0;
    if (m_nPeriodKind == 4) {
      if (ulKey) m_ulUpdateKey = ulKey;
      return UpdateDataBase(ulDate, x, dValue);
    }
    if (m_nPeriodKind != 3) {
      if (ulKey) m_ulUpdateKey = ulKey;
      return 0;
    }
    const double last = m_arPoints[m_arPoints.GetSize() - 1]->m_dX;
    int lastDate = 0, lastTime = 0;
    SplitDateTime(d, last, &lastDate, &lastTime);
    double appendAt = -1;
    const double session = CheckChangeMarket(static_cast<ULONG>(lastDate), static_cast<ULONG>(lastTime), x);
    if (session > 0) {
      appendAt = session;
    } else if (d >= 4) {
      const int length = m_nPeriodLength >= 1 ? m_nPeriodLength : 1;
      // Whole periods since the last point decide. From 0935 to 0947 with length 5, 720 / 300
      // gives 2, so the new point goes to 0945 and no point is made for 0940. A result of 0 or
      // less changes the last point.
      const LONGLONG q = DateTimeDiffSeconds(d, last, x) / (60LL * length);
      if (q > 0) appendAt = AddSecondsToDateTime(d, static_cast<double>(q * 60 * length), last);
    }
    if (ulKey) m_ulUpdateKey = ulKey;
    if (appendAt > 0) return AppendData(ulDate, appendAt, dValue);
    return UpdateDataBase(ulDate, x, dValue);
  } catch (CInvalidArgException* e) {
    // MFC exceptions caught by pointer have to be released with Delete.
    e->Delete();
    return 0;
  }
}

int CContent::UpdateDataBase(ULONG ulDate, double x, double dValue) {
  const INT_PTR n = m_arPoints.GetSize();
  if (n > 0 && m_arPoints[n - 1]) {
    CPointBase* p = m_arPoints[n - 1];
    // An unchanged value counts as applied but causes no redraw.
    if (p->m_dY == dValue) return 1;
    p->m_dY = dValue;
    p->CheckValue(dValue);
    KeepRunning(dValue);
    int first = -1, last = -1;
    m_pXAxis->GetVisibleRange(first, last);
    if (first == -1 || last == -1 || m_arIndexMap.GetSize() <= last) return 1;
    const int index = static_cast<int>(n - 1);
    // A redraw is needed only when the last point lies between the points mapped to the first and
    // last visible slots.
    if (index >= m_arIndexMap[first] && index <= m_arIndexMap[last]) {
      m_pXAxis->SetScrolled(1);
      NewestPointChanged();
    }
    return 1;
  }
  m_ulBDate = ulDate;
  AddPoint(x, dValue, "", dValue, dValue, dValue);
  if (m_pXAxis->InsertKey(x, this)) {
    m_pXAxis->ScrollAndResetCursor(1);
    SetChartChange(0, 0);
  }
  return 1;
}

void CContent::NewestPointChanged() {
  // The control repaints only this content's pane when it can; otherwise it renders anew.
  CSubCanvas* pSub = GetSubCanvas();
  auto* pCanvas = pSub ? static_cast<CCanvas*>(pSub->m_pParent) : nullptr;
  if (pCanvas && pCanvas->m_pOwner) pCanvas->m_pOwner->PaneChanged(pSub);
  else SetChartChange(0, 0);
}

int CContent::AppendData(ULONG ulDate, double x, double dValue) {
  m_ulBDate = ulDate;
  // Taken before AddPoint, this is the index of the point that was newest so far, or -1 if there
  // was none.
  const int before = static_cast<int>(m_arPoints.GetSize()) - 1;
  AddPoint(x, dValue, "", dValue, dValue, dValue);
  const int added = m_pXAxis->InsertKey(x, this);
  int first = -1, last = -1;
  m_pXAxis->GetVisibleRange(first, last);
  bool follow = false;
  if (first == -1 || last == -1) {
    follow = added > 0;
  } else if (added > 0 && m_arIndexMap.GetSize() > last) {
    // The view follows only if the former newest point was visible, so someone who has scrolled
    // back to older data is not pulled away by a tick.
    follow = before >= m_arIndexMap[first] && before <= m_arIndexMap[last];
  }
  if (follow) {
    m_pXAxis->ScrollAndResetCursor(1);
    SetChartChange(0, 0);
  }
  return 1;
}

}  // namespace miniplot
