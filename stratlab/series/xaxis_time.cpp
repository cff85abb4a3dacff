// The labels of time bars and price-only charts: the scheme chosen by period and spacing,
// and the year, month, week, day, hour, interval and time-of-day layouts.
#include <algorithm>
#include <climits>
#include <cmath>
#include <ctime>
#include <initializer_list>

#include "stratlab/canvas/chart_property.h"
#include "legacykit.h"
#include "platform/afxgdi.h"
#include "stratlab/series/calendardate.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xaxis.h"
#include "stratlab/series/xpoint.h"

namespace {

// A stamp is the date yyyymmdd followed by ten digits of time, hour and minute first.
// 202403150930000000 divides into date 20240315 and remainder 930000000, and that remainder /
// 1000000 % 100 gives minute 30.
constexpr LONGLONG kDateScale = 10000000000LL;
const char* const kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

using calendardate::NoonOf;

// mktime reads the fields as local time, so a result means little alone; DrawPriceChartAxis uses
// the difference of two.
long long DayNumber(LONG lDate) {
  std::tm tm = NoonOf(lDate);
  return static_cast<long long>(std::mktime(&tm)) / 86400;
}

// Each end is open or closed by its own flag, so neighbouring ranges in the step tables can meet
// at one value without both claiming it.
bool In(double s, double lo, bool loIn, double hi, bool hiIn) {
  return (loIn ? s >= lo : s > lo) && (hiIn ? s <= hi : s < hi);
}

bool IsMinuteKind(int nKind) { return nKind == 1 || nKind == 5; }

// The week numbers of one paint: positions come in date order, so the last two dates and
// the last 1 January seen take each distinct date through the calendar once.
class WeekNumbers {
 public:
  // Same formula as WeekOfYear. Week 1 holds 1 January and a new week begins on Sunday: if 1
  // January is a Wednesday (3), 4 January gives (3 + 3) / 7 + 1 = 1 and Sunday 5 January gives (3
  // + 4) / 7 + 1 = 2.
  int Of(LONG lDate) {
    for (const Entry& e : m_entries)
      if (e.date == lDate) return e.week;
    const int yday = NoonOf(lDate).tm_yday;
    // Clears month and day, then adds 101: 20240315 becomes 20240101.
    const LONG jan1 = lDate / 10000 * 10000 + 101;
    if (jan1 != m_jan1) {
      m_jan1Weekday = NoonOf(jan1).tm_wday;
      m_jan1 = jan1;
    }
    Entry& slot = m_entries[m_next];
    // Flips between 0 and 1, so the next miss overwrites the older entry. Two entries are enough
    // because DrawWeekLabels asks about a position and the one before it.
    m_next ^= 1;
    slot = {lDate, (m_jan1Weekday + yday) / 7 + 1};
    return slot.week;
  }

 private:
  struct Entry {
    // Date 0 marks an empty slot; a packed calendar date is not zero.
    LONG date = 0;
    int week = 0;
  };
  Entry m_entries[2];
  int m_next = 0;
  // Differs from any value computed in Of, which is at least 101, so the first call looks the
  // weekday up.
  LONG m_jan1 = 0;
  int m_jan1Weekday = 0;
};

}  // namespace

CTimeBaseXAxis::CTimeBaseXAxis(CXAxis* pOwner) : CBaseXAxis(pOwner) {
  if (pOwner) m_bSeconds = pOwner->GetSecondsFlag();
}

CTimeBaseXAxis::~CTimeBaseXAxis() = default;

LONG CTimeBaseXAxis::DateOf(LONGLONG llStamp) { return static_cast<LONG>(llStamp / kDateScale); }
// Must stay unsigned: the latest time of a day, 2359599999, fits 32 unsigned bits but is above the
// signed limit of 2147483647.
ULONG CTimeBaseXAxis::TimeOf(LONGLONG llStamp) { return static_cast<ULONG>(llStamp % kDateScale); }

int CTimeBaseXAxis::IsMonday(LONG lDate) { return NoonOf(lDate).tm_wday == 1 ? 1 : 0; }

// The uncached form of WeekNumbers::Of; it makes two calendar conversions per call, so a loop over
// positions should use the class instead.
int CTimeBaseXAxis::WeekOfYear(LONG lDate) {
  const std::tm tm = NoonOf(lDate);
  const int firstWeekday = NoonOf(lDate / 10000 * 10000 + 101).tm_wday;
  return (firstWeekday + tm.tm_yday) / 7 + 1;
}

// ---- Geometry and drawing helpers ----------------------------------------------------------

int CTimeBaseXAxis::Top() const { return m_pOwner->GetPane()->GetChartRect().top; }
// These helpers use the owner and its pane unchecked; they rely on Draw having tested both before
// any layout runs.
int CTimeBaseXAxis::PlotLeft() const { return m_pOwner->GetPane()->GetChartRect().left; }
int CTimeBaseXAxis::PlotRight() const { return m_pOwner->GetPane()->GetChartRect().right; }

// Positions can run on past the last real bar. m_llLastReal is taken by MeasureAndTakeView, so
// that must run before a layout asks.
bool CTimeBaseXAxis::IsReal(LONGLONG llStamp) const { return llStamp <= m_llLastReal; }

// Works on a copy of x, so the adjustment made for volume bars does not write into the shared
// position list.
int CTimeBaseXAxis::PositionX(int i) {
  int x = m_pPositions[i].x;
  GetXPoint()->CalcVolumeBarX(&x, i);
  return x;
}

// No range check: i must lie in 0 to m_nPositions - 1, and the list must have been loaded by
// SelectLayout or DrawPriceChartAxis in this paint.
LONGLONG CTimeBaseXAxis::PositionStamp(int i) const { return m_pPositions[i].stamp; }

// Compares a position with the one before it. The layouts treat 7 as a new year, 6 a new month, 4
// a new day and 3 a new hour; position 0 has no predecessor and gives -1, which matches none of
// them.
int CTimeBaseXAxis::Level(int i) const { return i <= 0 ? -1 : GetDateChangeLevel(PositionStamp(i - 1), PositionStamp(i)); }

void CTimeBaseXAxis::Tick(int x, int nLength) {
  CPen pen(PS_SOLID, 1, m_pDC->GetTextColor());
  CPen* old = m_pDC->SelectObject(&pen);
  m_pDC->MoveTo(x, Top());
  m_pDC->LineTo(x, Top() + nLength);
  // The old pen goes back before the local one is destroyed, because a GDI object must not be
  // deleted while selected into a device context.
  m_pDC->SelectObject(old);
}

// Bold is made by drawing the text again one pixel to the right, so a bold label covers one pixel
// more than Width reports. A negative nBoldChars thickens the whole text, otherwise just that many
// leading characters.
void CTimeBaseXAxis::Text(int nLeft, const CString& strText, bool bBold, int nBoldChars) {
  m_pDC->TextOut(nLeft, Top() + 7, strText);
  if (!bBold) return;
  const CString bold = nBoldChars < 0 ? strText : strText.Left(nBoldChars);
  m_pDC->TextOut(nLeft + 1, Top() + 7, bold);
}

int CTimeBaseXAxis::Width(const CString& strText) const { return m_pDC->GetTextExtent(strText, strText.GetLength()).cx; }

void CTimeBaseXAxis::Grid(int x, int nKind) { DrawGridLine(m_pDC, x, Top() - 1, nKind); }

// The label's left edge must not be negative and must lie more than g beyond the last right edge.
// With x 100, w 30 and g 10 the left edge is 85, so a last right edge of 74 passes and 75 does
// not.
bool CTimeBaseXAxis::GapAllows(int x, int w, int nLastRight, int g) const {
  return !(x - w / 2 < 0 || nLastRight >= x - w / 2 - g);
}

// Labels position 0 with its year when the view begins at the first bar of the data, when there is
// no date list, or when it is the sole position. On false the outputs are untouched, so callers
// preset them, usually to -1.
bool CTimeBaseXAxis::FirstLabel(int* pRight, Label* pAsLabel) {
  int entries = 0;
  const bool noList = GetXPoint()->GetDateTimeList(entries) == nullptr || entries == 0;
  const bool startsData = m_nFirstIndex == 0 && GetXPoint()->GetDataCount() > 1;
  if (!((IsReal(PositionStamp(0)) && (startsData || noList)) || m_nPositions == 1)) return false;
  const int x = PositionX(0);
  Grid(x, 0);
  Tick(x, 4);
  const CString year = legacykit::__strYY(DateOf(PositionStamp(0)));
  const int w = Width(year);
  // Keeps the text inside the plot: with plot left 0, x 5 and w 30 the centred left edge would be
  // -10, so the label starts at 0 and ends at 30.
  const int left = std::max(PlotLeft(), x - w / 2);
  Text(left, year, true);
  if (pRight) *pRight = left + w;
  if (pAsLabel) {
    pAsLabel->text = year;
    // The centre follows the shifted left edge rather than x; otherwise later labels would be
    // tested against the wrong right edge.
    pAsLabel->centre = left + w / 2;
    pAsLabel->width = w;
    pAsLabel->bold = true;
    pAsLabel->set = false;  // drawn already: it only bounds what follows
  }
  return true;
}

void CTimeBaseXAxis::DrawLabel(const Label& label) {
  Text(label.centre - label.width / 2, label.text, label.bold, label.boldChars);
}

// The candidate wins: the pending label is drawn if it ends before the candidate starts and is
// dropped otherwise. A pending right edge of 120 against a candidate at 130 of width 30, starting
// at 115, loses the older label.
void CTimeBaseXAxis::Offer(Label& pending, const Label& candidate) {
  if (pending.set && pending.Right() < candidate.centre - candidate.width / 2) DrawLabel(pending);
  pending = candidate;
  // Needed after the copy, since candidates arrive with their set flag still off.
  pending.set = true;
}

// The last label has no successor to trigger its drawing. It is left out when it would cross the
// plot's right edge, counting the extra pixel of bold text.
void CTimeBaseXAxis::FinishPending(const Label& pending) {
  if (pending.set && pending.Right() + (pending.bold ? 1 : 0) <= PlotRight()) DrawLabel(pending);
}

// ---- Measuring and choosing --------------------------------------------------------------------

void CTimeBaseXAxis::MeasureMonthNames() {
  // Keeps the widest name met so far; DrawMonthLabels reserves half of it after each label.
  for (const char* name : kMonthNames) m_nMonthWidth = std::max(m_nMonthWidth, Width(name));
}

void CTimeBaseXAxis::MeasureTimeTemplates() {
  // Sub-minute periods of these kinds are measured in the longer form with seconds.
  const bool seconds = (m_nPeriodKind == 0 || m_nPeriodKind == 1 || (m_nPeriodKind >= 5 && m_nPeriodKind <= 8)) &&
                       m_nPeriod < 60;
  // Tries each digit because digits may differ in width in a proportional font; the widest
  // template bounds the time labels.
  for (char d = '0'; d <= '9'; ++d) {
    CString t;
    if (seconds)
      t.Format("%c%c:%c%c:%c%c", d, d, d, d, d, d);
    else
      t.Format("%c%c/%c%c", d, d, d, d);
    m_nTimeWidth = std::max(m_nTimeWidth, Width(t));
  }
}

// Returns 1 also when there is nothing to compare. Otherwise the first position must be the first
// list entry without also being the last, so a list holding one stamp gives 0.
int CTimeBaseXAxis::IsDataUnchanged() const {
  CXPoint* xpoint = GetXPoint();
  int entries = 0, positions = 0;
  const LONGLONG* list = xpoint ? xpoint->GetDateTimeList(entries) : nullptr;
  const XPOINT_POSITION* first = xpoint ? xpoint->GetPositionList(positions) : nullptr;
  if (!list || entries == 0 || !first || positions == 0) return 1;
  return first[0].stamp == list[0] && first[0].stamp != list[entries - 1] ? 1 : 0;
}

// Gives the number of bars between marks for bars of m minutes at spacing s. Zero tells
// SelectLayout to leave the fixed-minute scheme, and -1 tells it to keep the step it already has.
int CTimeBaseXAxis::FixedMinuteStep(int m, double s) {
  struct Cell {
    double lo;
    bool loIn;
    double hi;
    bool hiIn;
    int step;
  };
  // A finite bound far beyond any spacing, which stands for an open end in the tables.
  constexpr double kInf = 1e300;
  auto pick = [s](std::initializer_list<Cell> cells) {
    for (const Cell& c : cells)
      if (In(s, c.lo, c.loIn, c.hi, c.hiIn)) return c.step;
    return -1;
  };
  switch (m) {
    // At spacing 15 the cell from 13 up to 18 applies: 15 bars of one minute, a mark each quarter
    // hour. At 203 and above the step is 0.
    case 1:
      return pick({{-kInf, true, 1, true, 180}, {1, false, 3, false, 60}, {3, true, 13, false, 30},
                   {13, true, 18, false, 15}, {18, true, 27, false, 10}, {27, true, 203, false, 5}, {203, true, kInf, true, 0}});
    case 2:
      return pick({{-kInf, true, 1, true, 90}, {1, false, 3, false, 60}, {3, true, 13, false, 30},
                   {13, true, 21, false, 15}, {21, true, 32, false, 10}, {32, true, 203, false, 5}, {203, true, kInf, true, 0}});
    case 3:
      return pick({{-kInf, true, 1, true, 60}, {1, false, 4, false, 40}, {4, true, 8, false, 20},
                   {8, true, 21, false, 10}, {21, true, 173, false, 5}, {173, true, kInf, true, 0}});
    // Steps count bars, not minutes: spacing 8 gives 12 bars of five minutes, one hour, and
    // spacing 4 gives 24 bars, two hours.
    case 5:
      return pick({{-kInf, true, 1, true, 31}, {1, false, 3, false, 36}, {3, true, 6, false, 24},
                   {6, true, 11, false, 12}, {11, true, 31, false, 6}, {31, true, 173, false, 4}, {173, true, kInf, true, 0}});
    case 6:
      return pick({{-kInf, true, 1, true, 31}, {1, false, 3, true, 30}, {3, false, 6, false, 20},
                   {6, true, 13, false, 10}, {13, true, 203, false, 5}, {203, true, kInf, true, 0}});
    case 10:
      return pick({{-kInf, true, 1, true, 31}, {1, false, 3, true, 48}, {3, false, 6, false, 24},
                   {6, true, 25, false, 12}, {25, true, 33, false, 6}, {33, true, 284, false, 3}, {284, true, kInf, true, 0}});
    case 15:
      return pick({{-kInf, true, 1, true, 31}, {1, false, 3, false, 32}, {3, true, 9, false, 12},
                   {9, true, 16, false, 8}, {16, true, 72, false, 4}, {72, true, 284, false, 2}, {284, true, kInf, true, 0}});
    case 20:
      return pick({{-kInf, true, 1, true, 31}, {2, true, 2, true, 48}, {3, true, 6, false, 24},
                   {6, true, 13, false, 9}, {13, true, 33, false, 6}, {33, true, 247, false, 3}, {247, true, kInf, true, 0}});
    case 30:
      return pick({{-kInf, true, 1, true, 31}, {1, false, 3, false, 32}, {3, true, 6, false, 16},
                   {6, true, 17, false, 8}, {17, true, 36, false, 4}, {36, true, 249, false, 2}, {249, true, kInf, true, 0}});
    case 60:
      return pick({{-kInf, true, 1, true, 31}, {2, true, 2, true, 32}, {3, true, 18, false, 8},
                   {18, true, 33, false, 3}, {33, true, 249, false, 2}, {249, true, kInf, true, 0}});
    case 120:
      return pick({{-kInf, true, 1, true, 31}, {2, true, 2, true, 16}, {3, true, 6, false, 8},
                   {6, true, 13, false, 6}, {13, true, 33, false, 4}, {33, true, 249, false, 2}, {249, true, kInf, true, 0}});
    // Other bar lengths have no table, so the general step stands.
    default:
      return -1;
  }
}

// p is the period in seconds and s the bar spacing; wider spacing moves to finer labels. For p 300
// and s 0.5 the row 240 to 360 applies: 0.5 is above 0.2 and not above 0.7, so weeks are chosen.
CTimeBaseXAxis::Layout CTimeBaseXAxis::MinuteLayout(int p, double s) {
  if (p == 60) {
    if (s < 0.005) return LAYOUT_YEAR;
    if (s < 0.01) return LAYOUT_MONTH;
    if (s < 0.05) return LAYOUT_WEEK;
    if (s < 0.6) return LAYOUT_DAY;
    if (s <= 1) return LAYOUT_HOUR;
    return LAYOUT_TIME;
  }
  // Month below m, week in (m, w], day in (w, d], hour in (d, h] where given.
  struct Row {
    // Both ends are inclusive. Periods that fall between two rows, such as 200, use the general
    // limits after the loop.
    int from, to;
    double month;
    bool monthIn;
    double week, day, hour;
  };
  static const Row rows[] = {
      {120, 180, 0.2, false, 0.4, 1, 0},  {240, 360, 0.2, false, 0.7, 1, 0}, {420, 600, 0.3, false, 1, 4, 10},
      {660, 1080, 0.5, false, 1, 5, 0},   {1140, 1620, 0.7, false, 2, 5, 0}, {1680, 2160, 0.8, false, 3, 15, 0},
      {2220, 2700, 1, true, 4, 10, 0},    {2760, 3600, 1, true, 5, 15, 0},   {3660, 4320, 1, true, 6, 15, 0},
      {4380, 5400, 1, true, 8, 15, 0},
  };
  for (const Row& r : rows) {
    if (p < r.from || p > r.to) continue;
    if (r.monthIn ? s <= r.month : s < r.month) return LAYOUT_MONTH;
    if (s > r.month && s <= r.week) return LAYOUT_WEEK;
    if (s > r.week && s <= r.day) return LAYOUT_DAY;
    // An hour limit of 0 means the row has no hour layout. In the row 420 to 600, spacing 7 lies
    // above 4 and within 10 and gives hours.
    if (r.hour > 0 && s > r.day && s <= r.hour) return LAYOUT_HOUR;
    return LAYOUT_TIME;
  }
  if (s <= 2) return LAYOUT_MONTH;
  if (s <= 10) return LAYOUT_WEEK;
  if (s <= 19) return LAYOUT_DAY;
  // Beyond 10800 seconds, three hours, day labels stay even at the widest spacing.
  return p > 10800 ? LAYOUT_DAY : LAYOUT_TIME;
}

// Chooses by the label step k as well as the spacing, for kinds other than 1, which SelectLayout
// sends to MinuteLayout.
CTimeBaseXAxis::Layout CTimeBaseXAxis::KindLayout(int nKind, int k, double s) {
  switch (nKind) {
    case 2: return k > 3 ? LAYOUT_YEAR : LAYOUT_MONTH;
    case 3: return k < 3 ? LAYOUT_DAY : (k < 11 ? LAYOUT_MONTH : LAYOUT_YEAR);
    case 4:
      // The order of these tests matters: k 8 satisfies both, giving months from spacing 1 upward
      // and weeks below it.
      if (k > 7 && s >= 1) return LAYOUT_MONTH;
      if (k >= 3 && k <= 8) return LAYOUT_WEEK;
      return s < 1 ? LAYOUT_YEAR : LAYOUT_DAY;
    case 0:
    case 5:
    case 6:
    case 7:
    case 8:
      if (s < 0.005) return LAYOUT_MONTH;
      if (s < 0.01) return LAYOUT_WEEK;
      if (s < 0.05) return LAYOUT_DAY;
      if (s < 0.6) return LAYOUT_HOUR;
      return LAYOUT_TIME;
    // With LAYOUT_NONE the axis line is still drawn by Draw, but no labels follow.
    default: return LAYOUT_NONE;
  }
}

// Loads the positions, prepares the measurements and step, then picks the layout; a mode set on
// the pane overrides the automatic choice. *pInterval is written for modes 5 and 6 alone, so the
// caller must initialise it.
CTimeBaseXAxis::Layout CTimeBaseXAxis::SelectLayout(int* pInterval) {
  CXPoint* xpoint = GetXPoint();
  m_pPositions = xpoint->GetPositionList(m_nPositions);
  if (!m_pPositions || m_nPositions <= 0) return m_nLayout = LAYOUT_NONE;
  // Has to come before the fixed-minute step below, because it runs CalcLabelStep and the table's
  // step must have the last word.
  MeasureAndTakeView(xpoint);
  if (m_bFixedMinute) {
    const int step = FixedMinuteStep(m_nPeriod / 60, m_dSpacing);
    // Bars are wide enough to mark one by one, so the step becomes 1 and the minute anchors are
    // switched off for this paint.
    if (step == 0) {
      m_nStep = 1;
      m_bFixedMinute = 0;
    } else if (step > 0) {
      m_nStep = step;
    }
  }
  int mode = 0, period = 0;
  m_pOwner->GetPane()->GetXAxisSettings(&mode, &period);
  switch (mode) {
    case 1: return m_nLayout = LAYOUT_DAY;
    case 2: return m_nLayout = LAYOUT_WEEK;
    case 3: return m_nLayout = LAYOUT_MONTH;
    case 4: return m_nLayout = LAYOUT_WHOLE_HOUR;
    case 5:
      // Mode 5 holds minutes and mode 6 seconds; DrawIntervalLabels expects seconds.
      if (pInterval) *pInterval = period * 60;
      return m_nLayout = LAYOUT_INTERVAL;
    case 6:
      if (pInterval) *pInterval = period;
      return m_nLayout = LAYOUT_INTERVAL;
    default: break;
  }
  if (m_nPeriodKind == 1) return m_nLayout = MinuteLayout(m_nPeriod, m_dSpacing);
  return m_nLayout = KindLayout(m_nPeriodKind, m_nStep, m_dSpacing);
}

// ---- The painter ---------------------------------------------------------------------------------

void CTimeBaseXAxis::Draw(CDC* pDC) {
  CXPoint* xpoint = GetXPoint();
  CSubCanvas* pane = m_pOwner ? m_pOwner->GetPane() : nullptr;
  if (!pDC || !xpoint || !pane) return;
  // The drawing and measuring helpers work through this pointer, so it must be set before any of
  // them is called.
  m_pDC = pDC;
  const CRect plot = pane->GetChartRect();
  CPen line(PS_SOLID, 1, pDC->GetTextColor());
  CPen* old = pDC->SelectObject(&line);
  // The axis line lies one row above the plot's top. LineTo leaves out its end point, so the line
  // ends at plot.right + 1.
  pDC->MoveTo(plot.left - 1, plot.top - 1);
  pDC->LineTo(plot.right + 2, plot.top - 1);
  pDC->SelectObject(old);
  // Kind 0 is bars over time, and kinds 1 and 2 are charts whose columns follow price. Any other
  // kind gets the line without labels.
  const int kind = xpoint->GetPointMapKind();
  if (kind == 0)
    DrawTimeBars();
  else if (kind == 1 || kind == 2)
    DrawPriceChartAxis();
}

void CTimeBaseXAxis::DrawTimeBars() {
  CHART_PROPERTY property;
  if (!GetXPoint()->GetSymbolViewInfo(property)) return;
  SetPeriod(property.request.bongjugi_kind, property.request.bongjugi);
  static const int kFixedMinutes[] = {1, 2, 3, 5, 6, 10, 15, 20, 30, 60, 120};
  // Reset on each paint, since the bar length may have changed since the last one and SelectLayout
  // may have cleared the flag.
  m_bFixedMinute = 0;
  if (m_nPeriodKind == 1)
    for (int m : kFixedMinutes)
      if (m_nPeriod / 60 == m) m_bFixedMinute = 1;
  // Stays 0 unless an interval mode fills it, and DrawIntervalLabels draws nothing for 0.
  int interval = 0;
  switch (SelectLayout(&interval)) {
    case LAYOUT_TIME: DrawTimeOfDayLabels(); break;
    case LAYOUT_INTERVAL: DrawIntervalLabels(interval); break;
    case LAYOUT_HOUR: DrawHourLabels(0); break;
    case LAYOUT_WHOLE_HOUR: DrawHourLabels(1); break;
    case LAYOUT_DAY: DrawDayLabels(); break;
    case LAYOUT_WEEK: DrawWeekLabels(); break;
    case LAYOUT_MONTH: DrawMonthLabels(); break;
    case LAYOUT_YEAR: DrawYearLabels(); break;
    case LAYOUT_NONE: break;
  }
}

void CTimeBaseXAxis::MeasureAndTakeView(CXPoint* xpoint) {
  MeasureMonthNames();
  MeasureTimeTemplates();
  CalcLabelStep();
  int first = 0, last = 0;
  xpoint->GetViewIndexRange(first, last);
  m_nFirstIndex = first;
  // Counting marks from this base ties them to bars instead of screen places. With step 5, base 12
  // marks i = 3 and 8, and base 13 marks i = 2 and 7, one place to the left.
  m_nScrollBase = xpoint->GetScrollTotal() + first;
  m_llLastReal = xpoint->GetLastRealDateTime();
}

// The opposite rule to Offer: here the candidate gives way. Without room it leaves a grid line and
// a short tick, and the pending label stays. The caller must pass the right edge of the last
// accepted label, because on success the pending one is drawn with no further test.
bool CTimeBaseXAxis::OfferIfRoom(Label& pending, const Label& candidate, int nLastRight, int g) {
  const int x = candidate.centre;
  Grid(x, 0);
  if (!GapAllows(x, candidate.width, nLastRight, g)) {
    Tick(x, 3);
    return false;
  }
  Tick(x, 4);
  if (pending.set) DrawLabel(pending);
  pending = candidate;
  pending.set = true;
  return true;
}

// Day, month and year labels go through Offer, so they displace an overlapping time label. The
// text and width are filled into the caller's candidate, which then uses its right edge for the
// next gap test.
void CTimeBaseXAxis::OfferDateLabel(Label& pending, Label& candidate, LONGLONG llStamp, int nLevel) {
  const int x = candidate.centre;
  candidate.text = nLevel == 4   ? legacykit::__strDD(DateOf(llStamp))
                   : nLevel == 6 ? FormatMonthLabel(DateOf(llStamp))
                                 : legacykit::__strYY(DateOf(llStamp));
  // Day lines have kind 1 up to a period of 600 and kind 0 above; month and year lines have kind
  // 1.
  Grid(x, nLevel == 4 ? (m_nPeriod < 601 ? 1 : 0) : 1);
  Tick(x, nLevel == 4 ? 4 : 6);
  candidate.width = Width(candidate.text);
  candidate.bold = true;
  Offer(pending, candidate);
}

// Starts at 1, as position 0 belongs to FirstLabel. The visitor gets a fresh candidate centred on
// x, and a return inside it just moves on to the next position.
template <class Visit>
void CTimeBaseXAxis::ForEachRealPosition(Visit visit) {
  for (int i = 1; i < m_nPositions; ++i) {
    const int x = PositionX(i);
    const LONGLONG stamp = PositionStamp(i);
    if (!IsReal(stamp)) continue;
    const int level = Level(i);
    Label candidate;
    candidate.centre = x;
    visit(x, stamp, level, candidate);
  }
}

// These charts skip SelectLayout and its pane modes; the calendar span of the visible columns
// decides. Missing symbol properties leave the period as it was and do not stop the drawing.
void CTimeBaseXAxis::DrawPriceChartAxis() {
  CXPoint* xpoint = GetXPoint();
  CHART_PROPERTY property;
  if (xpoint->GetSymbolViewInfo(property)) SetPeriod(property.request.bongjugi_kind, property.request.bongjugi);
  m_pPositions = xpoint->GetPositionList(m_nPositions);
  if (!m_pPositions || m_nPositions <= 0) return;
  MeasureAndTakeView(xpoint);
  // Stops at the last real bar, so empty space on the right does not lengthen the span.
  const LONGLONG end = std::min(PositionStamp(m_nPositions - 1), m_llLastReal);
  const long long span = DayNumber(DateOf(end)) - DayNumber(DateOf(PositionStamp(0)));
  // Tested from the longest down. 20240101 to 20240401 is 91 days and gives months, one day less
  // gives weeks, and fewer than 3 days gives times.
  if (span >= 401)
    m_nLayout = LAYOUT_YEAR, DrawYearLabels();
  else if (span >= 91)
    m_nLayout = LAYOUT_MONTH, DrawMonthLabels();
  else if (span >= 61)
    m_nLayout = LAYOUT_WEEK, DrawWeekLabels();
  else if (span < 3)
    m_nLayout = LAYOUT_TIME, DrawTimeOfDayLabels();
  else
    m_nLayout = LAYOUT_DAY, DrawDayLabels();
}

// ---- Layouts -------------------------------------------------------------------------------------

void CTimeBaseXAxis::DrawYearLabels() {
  // -1 means no label yet; FirstLabel replaces it when it draws.
  int lastRight = -1;
  FirstLabel(&lastRight, nullptr);
  for (int i = 1; i < m_nPositions; ++i) {
    const int x = PositionX(i);
    if (!IsReal(PositionStamp(i)) || Level(i) != 7) continue;
    Grid(x, 1);
    const CString year = legacykit::__strYY(DateOf(PositionStamp(i)));
    const int w = Width(year);
    if (GapAllows(x, w, lastRight, 10)) {
      Tick(x, 4);
      Text(x - w / 2, year, true);
      // Moves on a drawn label alone, so a year that got just a short tick does not push later
      // ones away.
      lastRight = x + w / 2;
    } else {
      Tick(x, 3);
    }
  }
}

void CTimeBaseXAxis::DrawMonthLabels() {
  int lastRight = -1;
  bool lastIsYear = FirstLabel(&lastRight, nullptr);
  for (int i = 1; i < m_nPositions; ++i) {
    const int x = PositionX(i);
    const LONGLONG stamp = PositionStamp(i);
    if (!IsReal(stamp)) continue;
    const int level = Level(i);
    if (level == 6) {
      const CString name = FormatMonthLabel(DateOf(stamp));
      Grid(x, 0);
      const int w = Width(name);
      if (!GapAllows(x, w, lastRight, 0)) {
        Tick(x, 3);
      } else {
        Tick(x, 4);
        Text(x - w / 2, name, false);
        lastIsYear = false;
        // Reserves half the widest month name instead of half this one, so spacing stays even
        // whichever month is drawn.
        lastRight = x + m_nMonthWidth / 2;
      }
    } else if (level == 7) {
      const CString year = legacykit::__strYY(DateOf(stamp));
      const int w = Width(year);
      Grid(x, 1);
      Tick(x, 4);
      // A year is withheld just where the previous label is also a year and reaches into it; an
      // earlier month label does not hold it back.
      if (!(lastIsYear && lastRight >= x - w / 2)) {
        Text(x - w / 2, year, true);
        lastIsYear = true;
      }
      // Set even if the text was withheld, so the next month keeps clear of this tick.
      lastRight = x + m_nMonthWidth / 2;
    }
  }
}

void CTimeBaseXAxis::DrawWeekLabels() {
  const int x0 = PositionX(0);
  // Position 0 has no predecessor to reveal a change of week, so a Monday date is taken as the
  // sign of one.
  if (IsReal(PositionStamp(0)) && IsMonday(DateOf(PositionStamp(0)))) {
    Grid(x0, 0);
    Tick(x0, 3);
  }
  Label pending, first;
  // The first label is already drawn and cannot be displaced. It merely limits what follows, until
  // some label is accepted and pending takes over that role.
  bool bounded = FirstLabel(nullptr, &first);
  const int g = IsMinuteKind(m_nPeriodKind) ? 10 : 0;
  WeekNumbers weeks;
  for (int i = 1; i < m_nPositions; ++i) {
    const int x = PositionX(i);
    const LONGLONG stamp = PositionStamp(i);
    if (!IsReal(stamp)) continue;
    const int level = Level(i);
    // Month and year changes are handled first below, so the restart of week numbers in January
    // does not produce a day label.
    const bool weekChanged = weeks.Of(DateOf(PositionStamp(i - 1))) != weeks.Of(DateOf(stamp));
    Label candidate;
    if (level == 6 || level == 7) {
      candidate.text = level == 6 ? FormatMonthLabel(DateOf(stamp)) : legacykit::__strYY(DateOf(stamp));
      if (level == 7 || IsMinuteKind(m_nPeriodKind)) Grid(x, 1);
      if (level == 6 && weekChanged) Grid(x, 0);
      Tick(x, 6);
      candidate.centre = x;
      candidate.width = Width(candidate.text);
      candidate.bold = true;
      // Month and year names replace a crowding day number, while the day numbers below must find
      // room for themselves.
      Offer(pending, candidate);
      bounded = false;
    } else if (level == 4 && weekChanged) {
      // The label is the date of the first bar in the new week, which need not be a Monday.
      candidate.text = legacykit::__strDD(DateOf(stamp));
      candidate.centre = x;
      candidate.width = Width(candidate.text);
      // The edge to respect is the pending label, else the first year label, else -1 for none.
      const int lastRight = pending.set ? pending.Right() : (bounded ? first.Right() : -1);
      if (OfferIfRoom(pending, candidate, lastRight, g)) bounded = false;
    }
  }
  FinishPending(pending);
}

// Follows the week layout's rules but offers every change of day, so crowded days end up as short
// ticks.
void CTimeBaseXAxis::DrawDayLabels() {
  Label pending, first;
  bool bounded = FirstLabel(nullptr, &first);
  const int g = IsMinuteKind(m_nPeriodKind) ? 10 : 0;
  ForEachRealPosition([&](int x, LONGLONG stamp, int level, Label& candidate) {
    if (level == 6 || level == 7) {
      candidate.text = level == 6 ? FormatMonthLabel(DateOf(stamp)) : legacykit::__strYY(DateOf(stamp));
      Grid(x, IsMinuteKind(m_nPeriodKind) ? 1 : 0);
      Tick(x, 6);
      candidate.width = Width(candidate.text);
      candidate.bold = true;
      Offer(pending, candidate);
      bounded = false;
    } else if (level == 4) {
      candidate.text = legacykit::__strDD(DateOf(stamp));
      candidate.width = Width(candidate.text);
      const int lastRight = pending.set ? pending.Right() : (bounded ? first.Right() : -1);
      if (OfferIfRoom(pending, candidate, lastRight, g)) bounded = false;
    }
  });
  FinishPending(pending);
}

void CTimeBaseXAxis::DrawHourLabels(int bWholeHours) {
  Label pending;
  int lastRight = -1;
  FirstLabel(&lastRight, nullptr);
  ForEachRealPosition([&](int x, LONGLONG stamp, int level, Label& candidate) {
    if (level == 3) {
      const ULONG time = TimeOf(stamp);
      // Skips an hour whose first bar is not on the hour: 901000000 / 1000000 % 100 is 1, so 09:01
      // gets no mark at all.
      if (bWholeHours && time / 1000000 % 100 != 0) return;
      candidate.text = legacykit::__strhhmm(time);
      candidate.width = Width(candidate.text);
      if (OfferIfRoom(pending, candidate, lastRight, 10)) lastRight = candidate.Right();
    } else if (level == 4 || level == 6 || level == 7) {
      OfferDateLabel(pending, candidate, stamp, level);
      // Reads the width that OfferDateLabel has just filled in, so it must follow that call.
      lastRight = candidate.Right();
    }
  });
  FinishPending(pending);
}

void CTimeBaseXAxis::DrawIntervalLabels(int nSeconds) {
  // Also keeps the remainder below from dividing by zero.
  if (nSeconds <= 0) return;
  Label pending;
  int lastRight = -1;
  FirstLabel(&lastRight, nullptr);
  // The count starts at the first visible position, so the marked times depend on where the view
  // begins.
  LONGLONG lastMarked = PositionStamp(0);
  for (int i = 1; i < m_nPositions; ++i) {
    const int x = PositionX(i);
    const LONGLONG stamp = PositionStamp(i);
    if (!IsReal(stamp)) continue;
    const int level = Level(i);
    // Below a day change, the distance from the last mark must be a whole multiple. With 300
    // seconds and a mark at 09:00, 09:05 passes and 09:07 leaves 120 and is skipped. A new day,
    // month or year passes regardless and restarts the count.
    if (level <= 3 && legacykit::GetDiffrentSecFromDateTime(lastMarked, stamp) % nSeconds != 0) continue;
    // Tested before lastMarked moves, so such a position does not become the base of the count.
    if (level <= 1) continue;
    lastMarked = stamp;
    Label candidate;
    candidate.centre = x;
    if (level == 2 || level == 3) {
      candidate.text = legacykit::__strhhmm(TimeOf(stamp));
      candidate.width = Width(candidate.text);
      if (OfferIfRoom(pending, candidate, lastRight, 10)) lastRight = candidate.Right();
    } else {
      OfferDateLabel(pending, candidate, stamp, level);
      lastRight = candidate.Right();
    }
  }
  FinishPending(pending);
}

namespace {

// Whether a bar of minute n may anchor the fixed-minute marks of m minutes a bar at step k
// and spacing s.
bool FixedMinuteAnchor(int n, int m, int k, double s) {
  // The minute sets below go with the steps of FixedMinuteStep: an anchor on the wrong minute
  // would shift every mark counted from it.
  auto any = [n](std::initializer_list<int> set) { return std::find(set.begin(), set.end(), n) != set.end(); };
  switch (m) {
    case 1: {
      bool on;
      if (k == 10)
        on = n % 10 == 0;
      else if (k < 5)
        on = n % 5 == 0;
      else
        on = (s == 10 || s > 30) ? any({0, 15, 30, 45}) : any({0, 30});
      // Above spacing 26 the step table gives 5 bars, so any fifth minute may anchor as well.
      return on || (s > 26 && n % 5 == 0);
    }
    case 2:
      if (k < 3) return n % 10 == 0;
      // Here the step is 10 bars of two minutes, hence 0, 20 and 40. Below 21 the steps come to
      // half hours or multiples of them, hence 0 and 30.
      if (s >= 21 && s < 32) return any({0, 20, 40});
      if (s < 21) return any({0, 30});
      return n % 10 == 0;
    case 3: return k > 2 && s < 21 ? any({0, 30}) : any({0, 15, 30, 45});
    case 5:
      if (k < 3) return n % 10 == 0;
      // From 31 up to 173 the step is 4 bars of five minutes, so marks fall every 20 minutes.
      return s >= 31 && s < 173 ? any({0, 20, 40}) : any({0, 30});
    case 6: return any({0, 30});
    case 10: return k < 3 || (s >= 33 && s < 284) ? any({0, 30}) : n == 0;
    case 15: return k < 3 ? any({0, 30}) : n == 0;
    default: return n == 0;
  }
}

}  // namespace

// Keeps one label pending, as the other layouts do, but decides marks by counting bars. The count
// runs from the scroll base, or from an anchor once a date change or a fixed minute has supplied
// one.
void CTimeBaseXAxis::DrawTimeOfDayLabels() {
  Label pending;
  // Far left of any x, so the first position past the real bars passes its distance test when
  // nothing was marked before.
  int lastMarkX = INT_MIN / 2;
  int lastAcceptedRight = -50;
  // 0 means no anchor so far; the counts then start from m_nScrollBase.
  int anchor = 0;
  bool anchorPending = true, firstDay = false, hourSeen = false;
  int entries = 0;
  const bool noList = GetXPoint()->GetDateTimeList(entries) == nullptr || entries == 0;
  // A label cut by the left edge is pushed inside when the view starts at the first bar or there
  // is no date list; elsewhere it may stay cut off.
  const bool leftClamp = m_nFirstIndex == 0 || noList;
  auto flush = [&]() {
    if (!pending.set) return;
    Label drawn = pending;
    if (leftClamp && drawn.centre - drawn.width / 2 < PlotLeft()) drawn.centre = PlotLeft() + drawn.width / 2;
    DrawLabel(drawn);
    // Cleared when the bold label is really drawn. If that label is dropped, the hour emphasis
    // carries over to a later one.
    if (drawn.bold) hourSeen = false;
    pending.set = false;
  };
  int start = 0;
  // With free steps, position 0 is marked here if its count is a multiple of the step, and the
  // loop starts at 1. Otherwise it goes through the loop, where Level gives it -1.
  if (!m_bFixedMinute && IsReal(PositionStamp(0)) && m_nStep > 0 && m_nScrollBase % m_nStep == 0) {
    const int x = PositionX(0);
    Grid(x, 0);
    Tick(x, 4);
    if (m_nScrollBase == 0) Text(std::max(x, PlotLeft()), legacykit::__strYY(DateOf(PositionStamp(0))), true);
    lastMarkX = x;
    start = 1;
  }
  const bool shortPeriod = m_nPeriod < 60;
  // If the widest time plus 3 fits in one bar's spacing, each mark may carry a label (1);
  // otherwise every second one (2).
  const int r = m_nTimeWidth + 3 <= m_dSpacing ? 1 : 2;
  for (int i = start; i < m_nPositions; ++i) {
    const int x = PositionX(i);
    const LONGLONG stamp = PositionStamp(i);
    if (!IsReal(stamp)) {
      // Past the last real bar there are no times to test, so marks continue by distance: step 5
      // at spacing 8 puts the next one at least 40 to the right.
      if (x >= m_nStep * m_dSpacing + lastMarkX) {
        flush();
        Grid(x, 0);
        Tick(x, 3);
        lastMarkX = x;
      }
      continue;
    }
    const int f = Level(i);
    if (f == 4 || f == 6 || f == 7) {
      Label candidate;
      candidate.centre = x;
      if (f == 4) {
        Grid(x, m_nPeriod == 24000 ? 0 : 1);
        // The first day change in view uses the __strMMDD form and later ones the shorter __strDD.
        candidate.text = firstDay ? legacykit::__strDD(DateOf(stamp)) : legacykit::__strMMDD(DateOf(stamp));
        firstDay = true;
        Tick(x, 4);
        candidate.bold = m_nPeriod != 24000;
      } else {
        if (m_nPeriodKind < 2 || m_nPeriodKind > 4) Grid(x, 1);
        candidate.text = f == 6 ? FormatMonthLabel(DateOf(stamp)) : legacykit::__strYY(DateOf(stamp));
        Tick(x, f == 6 ? 6 : 4);
        candidate.bold = true;
      }
      // Marks restart from the first bar of the new date: with an anchor at 40 and step 6 they
      // fall on 46, 52 and so on.
      anchor = i;
      anchorPending = false;
      candidate.width = Width(candidate.text);
      // A date label displaces a time label it would overlap; one that ends clear of it is drawn
      // first.
      if (pending.set && pending.Right() < candidate.centre - candidate.width / 2) flush();
      pending = candidate;
      pending.set = true;
      lastAcceptedRight = candidate.Right();
      continue;
    }
    if (f == 3) hourSeen = true;
    // Time marks.
    bool mark;
    if (!m_bFixedMinute || !anchorPending) {
      const int h = anchor == 0 ? m_nScrollBase + i : i - anchor;
      mark = m_nStep > 0 && h % m_nStep == 0;
    } else {
      // In the fixed-minute scheme no time is marked until a bar falls on a suitable minute. From
      // then on marks are counted in steps from that bar.
      mark = FixedMinuteAnchor(static_cast<int>(TimeOf(stamp) / 1000000 % 100), m_nPeriod / 60, m_nStep, m_dSpacing);
      if (mark) {
        anchor = i;
        anchorPending = false;
      }
    }
    if (!mark) continue;
    Grid(x, 0);
    const bool withSeconds = shortPeriod && legacykit::TIV_AFX_DATA::GetData().nLibraryUsage == 2;
    Label candidate;
    candidate.text = withSeconds ? legacykit::__strhhmmss(TimeOf(stamp)) : legacykit::__strhhmm(TimeOf(stamp));
    candidate.centre = x;
    candidate.width = Width(candidate.text);
    bool labelled = true;
    if (!m_bFixedMinute) {
      if (anchor != 0 && r == 2) {
        // Labels alternate from the anchor. With anchor 40 and step 5, bar 45 counts 1 and bar 50
        // counts 2; minute kinds label the odd counts, the others the even ones.
        const bool odd = ((i - anchor) / m_nStep) % 2 == 1;
        labelled = IsMinuteKind(m_nPeriodKind) ? odd : !odd;
      } else if (anchor == 0) {
        labelled = ((m_nScrollBase + i) / m_nStep) % r == 0;
      }
    }
    if (!labelled) {
      Tick(x, 3);
      lastMarkX = x;
      // Draws the waiting label now, after which a later date label can no longer displace it.
      flush();
      continue;
    }
    Tick(x, 4);
    flush();
    if (candidate.centre - candidate.width / 2 > lastAcceptedRight) {
      pending = candidate;
      pending.set = true;
      // With periods under 60, the first label accepted after a change of hour has its first three
      // characters in bold.
      pending.bold = hourSeen && shortPeriod;
      pending.boldChars = pending.bold ? 3 : -1;
      lastAcceptedRight = candidate.Right();
    }
    lastMarkX = x;
  }
  // The same right-edge test as FinishPending, but drawn through flush to keep the left clamp.
  if (pending.set && pending.Right() + (pending.bold ? 1 : 0) <= PlotRight()) flush();
}
