// The point maps of the x mapping: date-time lists with their future positions, the layout
// of the visible bars, lookups between stamps, indices and columns, scrolling within the
// list, and the volume-width and volume-axis variants.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "stratlab/canvas/canvas.h"
#include "stratlab/canvas/canvas_view.h"
#include "legacykit.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/xpoint.h"
#include "stratlab/shell/scrolling/scrollbars.h"

// Turns an ascending list of stamps into pixel columns and answers lookups between stamps, list
// indices and columns. The loading and merging methods refill m_Dates, and in the bar maps they
// end by padding it with future days. RecalcPositions then fits the owner's view block to the list
// and fills m_Positions, from which the lookups take the column of the first visible bar. Lookups
// therefore need a fresh RecalcPositions after the list, the spacing or the view has changed. The
// volume-width map also measures its bars in a left-to-right pass after the layout, and the
// volume-axis map keeps volumes where the others keep dates.
IMPLEMENT_DYNCREATE(CChartPoint, CObject)
IMPLEMENT_DYNCREATE(CBarChartPoint, CChartPoint)
IMPLEMENT_DYNCREATE(CVolumeBarPoint, CBarChartPoint)
IMPLEMENT_DYNCREATE(CPriceChartPoint, CChartPoint)
IMPLEMENT_DYNCREATE(CTlbChartPoint, CPriceChartPoint)
IMPLEMENT_DYNCREATE(CPFChartPoint, CPriceChartPoint)
IMPLEMENT_DYNCREATE(CVolumeChartPoint, CChartPoint)

namespace {

// A stamp holds its date as yyyymmdd above ten lower digits for the time, so dividing by this
// scale leaves the date.
constexpr LONGLONG kDateScale = 10000000000LL;
// Where future positions start on an empty list: 2000-12-31 00:00.
constexpr LONGLONG kEmptyListBase = 20001231LL * kDateScale;

// Drops the ten time digits and keeps the last two of the date: a stamp of 20240315 gives 15.
int DayOfMonth(LONGLONG llStamp) { return static_cast<int>(llStamp / kDateScale % 100); }

// The key chosen here fills the list, and FindIndex tests the same axis mode for its rounding
// direction, so a mode change needs the list loaded again.
LONGLONG KeyStamp(const DATA_OBJECT& bar) {
  return legacykit::TIV_AFX_DATA::GetData().nAxisMode == 19 ? bar.alignKey : bar.firstKey;
}

// Half away from zero.
int RoundAway(double v) { return static_cast<int>(v < 0 ? v - 0.5 : v + 0.5); }

// Converting a double outside the int range is undefined in C++, so columns far off screen
// saturate instead. Other values are cut toward zero: 12.9 gives 12.
int ClampToInt(double v) {
  if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(v);
}

// Null as soon as one link of owner, canvas, stock is missing; callers have to test for it.
CDataObjectArray* MainBars(const CXPoint* pOwner) {
  CCanvas* canvas = pOwner ? pOwner->GetCanvas() : nullptr;
  CStock* stock = canvas ? canvas->GetMainStock() : nullptr;
  return stock ? stock->GetStockDynamicList() : nullptr;
}

}  // namespace

// ---- CChartPoint ------------------------------------------------------------------------

CChartPoint::CChartPoint() : m_pOwner(nullptr), m_nPositionCount(0), m_nMergeCursor(-1), m_nAlignMode(1) {}

CChartPoint::~CChartPoint() = default;

// Both are reset together because the lookups test the count before they read m_Positions[0].
void CChartPoint::ClearPositions() {
  m_Positions.clear();
  m_nPositionCount = 0;
}

// Gives 0 for an index outside the list, so the view code can pass the -1 of an empty range.
LONGLONG CChartPoint::StampAt(int nIndex) const {
  return nIndex >= 0 && nIndex < GetDataCount() ? m_Dates[nIndex] : 0;
}

// Lays out the visible bars in one of three ways: from the left with the first bar kept, from the
// right ending at the last index, or from the start of the list when the view is not filled up to
// that index. The view block's indices and stamps are rewritten to match the result.
void CChartPoint::RecalcPositions() {
  ClearPositions();
  const int count = GetDataCount();
  if (count == 0 || m_pOwner == nullptr) return;
  XPOINT_VIEW_BLOCK& v = *m_pOwner->GetWindowFieldAddress();
  // The stamp follows the index, so the visible range stays one pair.
  if (v.lastIndex >= count) {
    v.lastIndex = count - 1;
    v.lastStamp = m_Dates[v.lastIndex];
  }
  const int n = m_pOwner->GetVisibleBarCount();
  const double spacing = v.spacing;
  // With no room for a bar one placeholder keeps m_Positions non-empty, while the count below 1
  // makes the lookups return early.
  if (n < 1) {
    m_Positions.resize(1, XPOINT_POSITION{0, 0});
    m_nPositionCount = n;
    v.firstIndex = v.lastIndex;
    v.firstStamp = StampAt(v.firstIndex);
    return;
  }
  // True when the bars up to lastIndex more than fill the view: with 50 visible and lastIndex 99,
  // 50 is below 100 and bars 50 to 99 are shown.
  if (n < v.lastIndex + 1) {
    if (m_nAlignMode == 0) {
      // Keeps the first visible bar; only bars the list has are laid out.
      const int first = std::max(0, v.firstIndex);
      // Limits the layout near the end of the list: first 90 of 100 entries with room for 50 shows
      // 10 bars.
      const int shown = std::min(n, count - first);
      m_Positions.resize(shown);
      // The first bar stands half a spacing in: spacing 8 gives columns 4, 12, 20.
      double x = spacing / 2;
      for (int j = 0; j < shown; ++j, x += spacing) m_Positions[j] = XPOINT_POSITION{ClampToInt(x), m_Dates[first + j]};
      m_nPositionCount = shown;
      v.firstIndex = first;
      v.firstStamp = m_Dates[first];
      v.lastIndex = first + shown - 1;
      v.lastStamp = m_Dates[v.lastIndex];
      // Keeping the first bar holds for one layout; the next one aligns to the last bar again.
      m_nAlignMode = 1;
      return;
    }
    m_Positions.resize(n);
    // Filled from right to left. x stays a double so that a fractional spacing does not add up
    // cutting errors: from 100 with spacing 2.5 the columns are 100, 97, 95, 92.
    double x = m_pOwner->GetLastBarX();
    for (int k = 0; k < n; ++k, x -= spacing) {
      const int index = v.lastIndex - k;
      m_Positions[n - 1 - k] = XPOINT_POSITION{ClampToInt(x), m_Dates[index]};
    }
    m_nPositionCount = n;
  } else {
    // Pulls in later bars to use the free room: lastIndex 20 with 50 visible and 30 entries
    // becomes 29, and the layout starts at index 0.
    v.lastIndex = std::min(count, n) - 1;
    v.lastStamp = m_Dates[v.lastIndex];
    const double start = m_pOwner->GetLeftOffset() + m_pOwner->GetBodyWidthAtSpacing();
    m_Positions.resize(v.lastIndex + 1);
    for (int j = 0; j <= v.lastIndex; ++j) m_Positions[j] = XPOINT_POSITION{ClampToInt(start + j * spacing), m_Dates[j]};
    m_nPositionCount = v.lastIndex + 1;
  }
  // Shared by the right-aligned and the unfilled layout: lastIndex 99 with 50 positions gives
  // firstIndex 50.
  v.firstIndex = v.lastIndex - m_nPositionCount + 1;
  v.firstStamp = StampAt(v.firstIndex);
}

// Binary search, so m_Dates must be ascending. A missing stamp yields a neighbour: in 10, 20, 30
// the stamp 25 gives index 2 in axis mode 19 (the next entry) and index 1 otherwise (the previous
// one). Stamps beyond either end give the end entry, and an empty list gives 0, so the result
// alone does not prove that the stamp exists.
int CChartPoint::FindIndex(LONGLONG llStamp) const {
  const int count = GetDataCount();
  if (count == 0) return 0;
  int lo = 0, hi = count - 1, m = 0;
  while (lo <= hi) {
    m = lo + (hi - lo) / 2;
    if (m_Dates[m] == llStamp) return m;
    if (m_Dates[m] < llStamp)
      lo = m + 1;
    else
      hi = m - 1;
  }
  if (legacykit::TIV_AFX_DATA::GetData().nAxisMode == 19) return std::min(llStamp <= m_Dates[m] ? m : m + 1, count - 1);
  return std::max(m_Dates[m] <= llStamp ? m : m - 1, 0);
}

int CChartPoint::FindIndexRange(LONGLONG llFirst, LONGLONG llLast, int& nFirst, int& nLast) const {
  nFirst = nLast = -1;
  nFirst = FindIndex(llFirst);
  if (nFirst < 0) return 0;
  nLast = FindIndex(llLast);
  return nLast >= 0 ? 1 : 0;
}

// A stamp missing from the list gets the column of the neighbour FindIndex picks.
int CChartPoint::GetXOfDateTime(LONGLONG llStamp) {
  if (m_pOwner == nullptr || m_nPositionCount <= 0) return kXPointNoX;
  const XPOINT_VIEW_BLOCK& v = m_pOwner->GetView();
  const int i = FindIndex(llStamp);
  if (i >= v.firstIndex && i < v.firstIndex + m_nPositionCount) return m_Positions[i - v.firstIndex].x;
  // Outside the visible bars the uniform grid is continued: with first index 50 at column 10 and
  // spacing 8, index 45 lies at -30.
  return ClampToInt(m_Positions[0].x + static_cast<double>(i - v.firstIndex) * v.spacing);
}

namespace {
// The visible-position offset k of the bar under x on the uniform grid.
int GridOffset(int x, int x0, double spacing) {
  // Rounds to the nearest bar, halves away from zero: with x0 10 and spacing 8, x 22 gives 1.5 and
  // so 2, and x 6 gives -0.5 and so -1.
  const double q = (x - x0) / static_cast<double>(static_cast<float>(spacing));
  return static_cast<int>(q < 0 ? q - 0.5 : q + 0.5);
}
}  // namespace

// The returned index may lie outside the visible bars as long as the list has it, whereas *pBarX
// is held to the first or last visible column. *pBarX is left untouched when there is no layout.
int CChartPoint::GetIndexAtX(int x, int* pBarX) {
  if (m_pOwner == nullptr || m_nPositionCount <= 0) return -1;
  const XPOINT_VIEW_BLOCK& v = m_pOwner->GetView();
  const int k = GridOffset(x, m_Positions[0].x, v.spacing);
  if (pBarX) *pBarX = k < 0 ? 0 : k < m_nPositionCount ? m_Positions[k].x : m_Positions[m_nPositionCount - 1].x;
  const int index = k + v.firstIndex;
  return index >= 0 && index < GetDataCount() ? index : -1;
}

LONGLONG CChartPoint::GetDateTimeAtX(int x) { return GetDateTimeAtXEx(x, nullptr); }

// *pIndex receives the raw grid index even when it lies before or after the list, so a caller can
// still see how far outside x was; the stamp is then kXPointNoStamp.
LONGLONG CChartPoint::GetDateTimeAtXEx(int x, int* pIndex) {
  if (m_pOwner == nullptr || m_nPositionCount <= 0) {
    if (pIndex) *pIndex = -1;
    return kXPointNoStamp;
  }
  const XPOINT_VIEW_BLOCK& v = m_pOwner->GetView();
  const int k = GridOffset(x, m_Positions[0].x, v.spacing);
  const int index = k + v.firstIndex;
  if (pIndex) *pIndex = index;
  return index >= 0 && index < GetDataCount() ? m_Dates[index] : kXPointNoStamp;
}

// Neutral defaults from here on: a map that does not override the loading and updating calls keeps
// its list unchanged when they arrive through the base class.
double CChartPoint::GetAverageVolume() { return 0.0; }
void CChartPoint::CalcVolumeBarX(int*, int) {}
int* CChartPoint::GetBarWidths() { return nullptr; }
int CChartPoint::GetBodyWidth(int) { return m_pOwner ? m_pOwner->GetBodyWidthAtSpacing() : 1; }
int CChartPoint::IsTimeAxis() { return 1; }
void CChartPoint::LoadData(CArrayEx<DATA_OBJECT>*, int) {}
void CChartPoint::MergeDates(CArrayEx<DATA_OBJECT>*, int, CArrayEx<DATA_OBJECT>*, int, CPtrArray*, CPtrArray*) {}
void CChartPoint::InsertDates(const LONGLONG*, int) {}
void CChartPoint::AddRealTimeBar(LONGLONG, int) {}
void CChartPoint::RemoveBars(int) {}
void CChartPoint::SetDates(const LONGLONG*, int) {}

// The stamps lead and the indices follow, which keeps the same dates in view after the list has
// changed. A first stamp outside the list goes to its head and a last stamp outside it to its
// tail.
void CChartPoint::ClampViewRange() {
  if (m_pOwner == nullptr) return;
  XPOINT_VIEW_BLOCK& v = *m_pOwner->GetWindowFieldAddress();
  const int count = GetDataCount();
  if (count == 0) {
    v.firstIndex = v.lastIndex = -1;
    v.firstStamp = v.lastStamp = 0;
    return;
  }
  const LONGLONG head = m_Dates.front(), tail = m_Dates.back();
  if (v.firstStamp < head || v.firstStamp > tail) v.firstStamp = head;
  if (v.lastStamp < head || v.lastStamp > tail) v.lastStamp = tail;
  int first = -1, last = -1;
  FindIndexRange(v.firstStamp, v.lastStamp, first, last);
  v.firstIndex = first;
  v.lastIndex = last;
  if (v.firstIndex < 0) {
    v.firstIndex = 0;
    v.firstStamp = head;
  }
  if (v.lastIndex < 0) {
    v.lastIndex = count - 1;
    v.lastStamp = tail;
  }
}

// Moves the last-bar stamp back to the nearest entry not after it and returns the number of
// entries up to there. In 10, 20, 30 the stamp 25 becomes 20 with index 1, and the result is 2; an
// empty list returns 0.
int CChartPoint::SyncLastIndex() {
  if (m_pOwner == nullptr) return 0;
  XPOINT_VIEW_BLOCK& v = *m_pOwner->GetWindowFieldAddress();
  const int count = GetDataCount();
  if (count == 0) {
    v.lastBarIndex = -1;
    v.lastBarStamp = 0;
    return 0;
  }
  if (v.lastBarStamp < m_Dates.front() || v.lastBarStamp > m_Dates.back()) {
    v.lastBarStamp = m_Dates.back();
    v.lastBarIndex = count - 1;
    return count;
  }
  // The range test above ensures that at least the first entry is not after the stamp, so notAfter
  // is 1 or more and the index below cannot be negative.
  const int notAfter = static_cast<int>(std::upper_bound(m_Dates.begin(), m_Dates.end(), v.lastBarStamp) - m_Dates.begin());
  v.lastBarIndex = notAfter - 1;
  v.lastBarStamp = m_Dates[v.lastBarIndex];
  return notAfter;
}

// n comes back as the distance really moved: with 100 entries and lastIndex 95, a request for 10
// becomes 4. The view block alone is changed, so the columns stay old until RecalcPositions runs.
int CChartPoint::ScrollBy(int& n) {
  if (m_pOwner == nullptr) {
    n = 0;
    return 0;
  }
  XPOINT_VIEW_BLOCK& v = *m_pOwner->GetWindowFieldAddress();
  const int count = GetDataCount();
  if (n > 0 && v.lastIndex + n >= count) n = count - v.lastIndex - 1;
  if (n < 0 && v.firstIndex + n < 0) n = -v.firstIndex;
  if (n == 0) return 0;
  v.firstIndex += n;
  v.lastIndex += n;
  v.firstStamp = StampAt(v.firstIndex);
  v.lastStamp = StampAt(v.lastIndex);
  return 1;
}

// Takes the window size from the last layout: 100 entries with 30 positions shows 70 to 99. The
// end is that of the whole list, future positions included.
void CChartPoint::ScrollToEnd() {
  if (m_pOwner == nullptr) return;
  XPOINT_VIEW_BLOCK& v = *m_pOwner->GetWindowFieldAddress();
  const int count = GetDataCount();
  v.lastIndex = count - 1;
  // The upper bound is kept at 0 or more because std::clamp is undefined when its bounds are
  // reversed; the empty list gets its -1 afterwards.
  v.firstIndex = std::clamp(v.lastIndex - m_nPositionCount + 1, 0, std::max(0, count - 1));
  if (count == 0) v.firstIndex = -1;
  v.firstStamp = StampAt(v.firstIndex);
  v.lastStamp = StampAt(v.lastIndex);
}

// Points into the map's own storage, which the next layout changes. The pointer can be non-null
// with no usable entries when the view has no room for a bar.
const XPOINT_POSITION* CChartPoint::GetPositionList(int& nCount) const {
  nCount = m_Positions.empty() ? 0 : m_nPositionCount;
  return m_Positions.empty() ? nullptr : m_Positions.data();
}

const LONGLONG* CChartPoint::GetDateTimeList(int& nCount) const {
  nCount = GetDataCount();
  return m_Dates.empty() ? nullptr : m_Dates.data();
}

// The last stamp is a future position when the list is padded; GetLastRealDateTime gives the last
// one before the padding. Both arguments stay unchanged on FALSE.
BOOL CChartPoint::GetFirstLastDateTime(LONGLONG& llFirst, LONGLONG& llLast) const {
  if (m_Dates.empty()) return FALSE;
  llFirst = m_Dates.front();
  llLast = m_Dates.back();
  return TRUE;
}

// The checked form replaces an option outside 0 to 100 by 10, so its result can be added to a
// container size; the unchecked form returns the option as it stands.
int CChartPoint::GetReservedCount(bool bChecked) const {
  CCanvas* canvas = m_pOwner ? m_pOwner->GetCanvas() : nullptr;
  const int option = canvas ? canvas->GetCanvasProperty()->etc.MaginCount : 5;
  if (bChecked && (option < 0 || option > 100)) return 10;
  return option;
}

// Adds to the end, so old padding has to be removed first or it would stay in the list as real
// entries. The scroll bar is updated even when nCount is 0.
void CChartPoint::AppendFutureDates(int nCount) {
  // Unused keys (0) of a series' bars give no date to go on from.
  LONGLONG base = m_Dates.empty() || m_Dates.back() <= 0 ? kEmptyListBase : m_Dates.back();
  for (int i = 0; i < nCount; ++i) {
    // Steps one calendar day at a time and cuts the time to midnight: after 2024-01-05 09:30 come
    // 2024-01-06 00:00 and 2024-01-07 00:00.
    base = legacykit::GetNextDtimeBySec(base, 86400) / kDateScale * kDateScale;
    m_Dates.push_back(base);
  }
  CCanvas* canvas = m_pOwner ? m_pOwner->GetCanvas() : nullptr;
  CCanvasViewWnd* view = canvas ? canvas->GetViewWnd() : nullptr;
  CHScrollBarExt* bar = view ? view->GetScrollBar() : nullptr;
  if (bar && bar->GetSafeHwnd()) {
    const double spacing = canvas->GetCanvasProperty()->etc.BarSpace;  // a copy: the record is packed
    // The lower bound prevents a division by zero.
    const double space = std::max(spacing, 0.001);
    bar->SetBarCountRange(GetDataCount(), ClampToInt((m_pOwner->GetViewWidth() - 4) / space));
  }
}

// Callers pass the number of real entries as nKeep to put new stamps in place of the old padding.
void CChartPoint::ReplaceTail(int nKeep, const std::vector<LONGLONG>& added) {
  m_Dates.resize(static_cast<size_t>(std::clamp(nKeep, 0, GetDataCount())));
  m_Dates.insert(m_Dates.end(), added.begin(), added.end());
}

void CChartPoint::LoadKeyStamps(CArrayEx<DATA_OBJECT>* pBars) {
  const int reserved = GetReservedCount(true);
  m_Dates.clear();
  try {
    const int n = pBars ? pBars->GetSize() : 0;
    m_Dates.reserve(static_cast<size_t>(n) + reserved);
    for (int i = 0; i < n; ++i) m_Dates.push_back(KeyStamp((*pBars)[i]));
  } catch (const std::bad_alloc&) {
    // Gives the memory back before the exception leaves, so the list is empty rather than half
    // filled.
    m_Dates.clear();
    m_Dates.shrink_to_fit();
    AfxThrowMemoryTivException();
  }
  AppendFutureDates(reserved);
}

// Hands out the position where the last InsertDates began to change the list, once; later calls
// get -1 until another insert.
int CChartPoint::TakeMergeCursor() {
  const int cursor = m_nMergeCursor;
  m_nMergeCursor = -1;
  return cursor;
}

// Steps back over the padding: 105 entries with 5 reserved gives index 99. An unused key of 0 is
// reported as 0, like a list without real entries.
LONGLONG CChartPoint::GetLastRealDateTime() const {
  const int index = GetDataCount() - GetReservedCount(false) - 1;
  if (index < 0 || index >= GetDataCount()) return 0;
  return m_Dates[index] > 0 ? m_Dates[index] : 0;
}

// ---- CBarChartPoint -----------------------------------------------------------------------

CBarChartPoint::CBarChartPoint() : m_pSessions(nullptr) {}

void CBarChartPoint::LoadData(CArrayEx<DATA_OBJECT>* pBars, int) { LoadKeyStamps(pBars); }

// The stamps are copied in the order given, without sorting, so they must already be ascending for
// FindIndex.
void CBarChartPoint::SetDates(const LONGLONG* pStamps, int nCount) {
  const int reserved = GetReservedCount(true);
  m_Dates.clear();
  if (pStamps && nCount > 0) m_Dates.assign(pStamps, pStamps + nCount);
  AppendFutureDates(reserved);
}

// From its first key on, the second list replaces the first: first 1 to 10 with second 8 to 12
// gives 1 to 7, then 8 to 12. The session array is kept as a pointer that AddRealTimeBar reads
// later, so it has to outlive that use.
void CBarChartPoint::MergeDates(CArrayEx<DATA_OBJECT>* pFirst, int, CArrayEx<DATA_OBJECT>* pSecond, int,
                                CPtrArray* pFirstSessions, CPtrArray* pSecondSessions) {
  if (pFirst == nullptr || pSecond == nullptr) return;
  // The same array passed twice would put its bars in the list twice.
  if (pFirst == pSecond) {
    pSecond = nullptr;
    m_pSessions = pFirstSessions;
  } else {
    m_pSessions = pSecondSessions;
  }
  const int reserved = GetReservedCount(true);
  // A second list that is empty or starts with an unused key sets no limit, so the first is taken
  // whole.
  const bool secondUsable = pSecond && pSecond->GetSize() > 0 && KeyStamp((*pSecond)[0]) != 0;
  const LONGLONG limit = secondUsable ? KeyStamp((*pSecond)[0]) : 0;
  m_Dates.clear();
  for (int i = 0; i < pFirst->GetSize(); ++i) {
    const LONGLONG stamp = KeyStamp((*pFirst)[i]);
    if (secondUsable && stamp >= limit) break;
    m_Dates.push_back(stamp);
  }
  if (pSecond)
    for (int i = 0; i < pSecond->GetSize(); ++i) m_Dates.push_back(KeyStamp((*pSecond)[i]));
  AppendFutureDates(reserved);
}

// Merges the stamps that the real entries lack. pStamps must be ascending, since the comparison
// index moves only forward. With 10, 20, 30 and new stamps 15, 20, 25 the cursor is 1, 20 is
// skipped, and sorting from there gives 10, 15, 20, 25, 30.
void CBarChartPoint::InsertDates(const LONGLONG* pStamps, int nCount) {
  if (pStamps == nullptr || nCount <= 0) return;
  const int reserved = GetReservedCount(true);
  const int real = std::max(0, GetDataCount() - reserved);
  // The scratch copy holds the real entries and room for the new ones.
  std::vector<LONGLONG> scratch;
  scratch.reserve(static_cast<size_t>(real) + nCount + reserved);
  scratch.assign(m_Dates.begin(), m_Dates.begin() + real);
  int index = real - 1;
  while (index >= 0 && scratch[index] > pStamps[0]) --index;
  const int cursor = index + 1;
  // With no real entry at or before the first new stamp the scan starts at the first entry.
  if (index < 0) index = 0;
  bool appended = false;
  for (int i = 0; i < nCount; ++i) {
    const LONGLONG s = pStamps[i];
    if (real > 0) {
      if (s > scratch[index])
        while (index < real - 1 && scratch[index] < s) ++index;
      if (s == scratch[index]) continue;
    }
    scratch.push_back(s);
    appended = true;
  }
  // With nothing new the list, its padding and the previous merge cursor stay as they are.
  if (!appended) return;
  m_nMergeCursor = cursor;
  // Entries before the cursor are not after the first new stamp, so sorting the rest is enough.
  std::sort(scratch.begin() + cursor, scratch.end(), CompareDateTime);
  m_Dates.swap(scratch);
  AppendFutureDates(reserved);
}

// Records must be ascending by trading day, because the search stops at the first later day. The
// result is the array's own record, not a copy.
XPOINT_SESSION* CBarChartPoint::FindSession(CPtrArray* pSessions, int nFrom, int nDay) {
  if (pSessions == nullptr) return nullptr;
  for (int i = std::max(0, nFrom); i < pSessions->GetSize(); ++i) {
    auto* record = static_cast<XPOINT_SESSION*>(pSessions->GetAt(i));
    if (record == nullptr) continue;
    if (record->tradingDay == nDay) return record;
    if (record->tradingDay > nDay) break;
  }
  return nullptr;
}

// Adds a stamp for each whole period after llLast: from 09:00 to 09:07 with 120 seconds come
// 09:02, 09:04 and 09:06. The caller must rule out a period of 0.
void CBarChartPoint::FillFixedAxisGaps(LONGLONG llLast, LONGLONG llStamp, int nPeriodSeconds,
                                       std::vector<LONGLONG>& out) {
  const LONGLONG steps = legacykit::GetDiffrentSecFromDateTime(llLast, llStamp) / nPeriodSeconds;
  for (LONGLONG k = 1; k <= steps; ++k)
    out.push_back(legacykit::GetNextDtimeBySec(llLast, k * static_cast<LONGLONG>(nPeriodSeconds)));
}

// Compares with the last real entry rather than the padding, so a stamp that falls among the
// future days is still accepted. A stamp not later than that entry is ignored.
void CBarChartPoint::AddRealTimeBar(LONGLONG llStamp, int nPeriodSeconds) {
  const int reserved = GetReservedCount(true);
  const int real = std::max(0, GetDataCount() - reserved);
  const LONGLONG last = real > 0 ? m_Dates[real - 1] : 0;
  if (llStamp <= last) return;
  CCanvas* canvas = m_pOwner ? m_pOwner->GetCanvas() : nullptr;
  const int lastDay = static_cast<int>(last / kDateScale);
  XPOINT_SESSION session{};
  // The search starts at the last record, so older sessions are not considered.
  const XPOINT_SESSION* found =
      m_pSessions && m_pSessions->GetSize() > 0 ? FindSession(m_pSessions, m_pSessions->GetSize() - 1, lastDay) : nullptr;
  if (found) {
    session = *found;
  } else if (m_pOwner) {
    int32_t stand[4];  // copied out of the packed record
    std::memcpy(stand, m_pOwner->GetStoredSymbolViewInfo().reserved, sizeof stand);
    session = XPOINT_SESSION{lastDay, stand[0], stand[1], stand[2], stand[3]};
  }
  const bool sameDay = DayOfMonth(llStamp) == DayOfMonth(last);
  const bool fixedAxis = canvas && canvas->GetCanvasProperty()->etc.UseFixAxis != 0;
  std::vector<LONGLONG> added;
  // A fixed axis fills the gap within a day. Without a period, or on another day, the stamp goes
  // in unchanged; otherwise it is aligned to the session.
  if (fixedAxis && last != 0 && nPeriodSeconds != 0 && sameDay) {
    FillFixedAxisGaps(last, llStamp, nPeriodSeconds, added);
  } else if (nPeriodSeconds == 0 || !sameDay) {
    added.push_back(llStamp);
  } else {
    const LONGLONG aligned = canvas ? canvas->AlignToSession(last, llStamp, 1, nPeriodSeconds, &session) : 0;
    if (aligned > 0) {
      added.push_back(aligned);
    } else {
      // Without an aligned stamp the bar is placed a whole number of periods after the last one:
      // 09:07 after 09:00 with 120 seconds becomes 09:06, and less than one period adds nothing.
      const LONGLONG n = legacykit::GetDiffrentSecFromDateTime(last, llStamp) / nPeriodSeconds;
      if (n > 0) added.push_back(legacykit::GetNextDtimeBySec(last, n * nPeriodSeconds));
    }
  }
  if (added.empty()) return;
  ReplaceTail(real, added);
  AppendFutureDates(reserved);
}

// nCount is taken off the end of the whole list, padding included, before new future days are
// added.
void CBarChartPoint::RemoveBars(int nCount) {
  const int reserved = std::max(0, GetReservedCount(false));
  ReplaceTail(GetDataCount() - std::max(0, nCount), {});
  AppendFutureDates(reserved);
}

// ---- CVolumeBarPoint ----------------------------------------------------------------------

CVolumeBarPoint::CVolumeBarPoint() : m_dAverageVolume(0), m_dRunningX(0) {}

void CVolumeBarPoint::ClearPositions() {
  CBarChartPoint::ClearPositions();
  m_Widths.clear();
}

// Prepares the measuring pass: average volume, zeroed widths and a restarted running column.
// CalcVolumeBarX depends on all three.
void CVolumeBarPoint::RecalcPositions() {
  CBarChartPoint::RecalcPositions();
  m_dAverageVolume = 0;
  m_dRunningX = 0;
  if (m_nPositionCount <= 0 || m_pOwner == nullptr) return;
  m_Widths.assign(static_cast<size_t>(m_nPositionCount), 0);
  const CDataObjectArray* bars = MainBars(m_pOwner);
  if (bars == nullptr) return;
  const int first = m_pOwner->GetView().firstIndex;
  int k = 0;
  for (int p = 0; p < m_nPositionCount; ++p) {
    const int b = first + p;
    // Future positions have no bar and must not pull the average down.
    if (b < 0 || b >= bars->GetSize()) continue;
    const double volume = (*bars)[b].volume;
    // A running mean: volumes 10, 20, 60 give 10, 15, 30.
    m_dAverageVolume = k == 0 ? volume : (m_dAverageVolume * k + volume) / (k + 1);
    ++k;
  }
}

// Must be called for the visible positions from left to right, since each call starts where the
// previous bar ended. A bar's share of the width follows its volume: spacing 8, average 30 and
// volume 60 give 16 pixels, with the centre 8 further on. *pX stays unchanged when the call is
// refused.
void CVolumeBarPoint::CalcVolumeBarX(int* pX, int nPosition) {
  if (m_dAverageVolume == 0 || m_pOwner == nullptr || nPosition < 0 || nPosition >= m_nPositionCount) return;
  const CDataObjectArray* bars = MainBars(m_pOwner);
  const double spacing = m_pOwner->GetBarSpacing();
  const int b = m_pOwner->GetView().firstIndex + nPosition;
  const double share = bars && b >= 0 && b < bars->GetSize() ? spacing * (*bars)[b].volume / m_dAverageVolume : spacing;
  m_Widths[nPosition] = m_pOwner->CalcBodyWidth(share);
  if (m_dRunningX == 0) m_dRunningX = m_pOwner->GetLeftOffset() + 2;
  if (pX) *pX = ClampToInt(m_dRunningX + share / 2);
  m_dRunningX += share;
  // The last position ends the pass; with the average at 0 further calls do nothing until
  // RecalcPositions.
  if (nPosition == m_nPositionCount - 1) {
    m_dAverageVolume = 0;
    m_dRunningX = 0;
  }
}

// Gives 0 for a position the measuring pass has not reached, and the uniform width when no widths
// exist.
int CVolumeBarPoint::GetBodyWidth(int nPosition) {
  if (!m_Widths.empty() && nPosition >= 0 && nPosition < m_nPositionCount) return m_Widths[nPosition];
  return CBarChartPoint::GetBodyWidth(nPosition);
}

// The columns are unevenly spaced, so they are searched instead of computed. Past a bar's half
// width the next bar is taken: with bars at 10 and 30 and width 6, x 15 gives position 0 and x 17
// gives 1.
int CVolumeBarPoint::FindPositionAtX(int x) const {
  if (m_nPositionCount <= 0) return -1;
  const auto end = m_Positions.begin() + m_nPositionCount;
  const auto after = std::upper_bound(m_Positions.begin(), end, x,
                                      [](int value, const XPOINT_POSITION& p) { return value < p.x; });
  int p = static_cast<int>(after - m_Positions.begin()) - 1;
  if (p < 0) return -1;
  const int half = p < static_cast<int>(m_Widths.size()) ? m_Widths[p] : 0;
  if (x > m_Positions[p].x + half && p + 1 < m_nPositionCount) ++p;
  return p;
}

// Columns outside the layout snap to the first or last visible bar, unlike the base map, which
// carries its grid on.
int CVolumeBarPoint::GetIndexAtX(int x, int* pBarX) {
  if (m_pOwner == nullptr || m_nPositionCount <= 0) return -1;
  const XPOINT_VIEW_BLOCK& v = m_pOwner->GetView();
  const XPOINT_POSITION& head = m_Positions[0];
  const XPOINT_POSITION& tail = m_Positions[m_nPositionCount - 1];
  if (x < head.x) {
    if (pBarX) *pBarX = head.x;
    return v.firstIndex;
  }
  if (x > tail.x) {
    if (pBarX) *pBarX = tail.x;
    return v.lastIndex;
  }
  const int p = FindPositionAtX(x);
  if (p < 0) return -1;
  if (pBarX) *pBarX = m_Positions[p].x;
  return v.firstIndex + p;
}

LONGLONG CVolumeBarPoint::GetDateTimeAtX(int x) { return GetDateTimeAtXEx(x, nullptr); }

// Beyond the visible bars the index is estimated with the width of the end bar: last column 100,
// width 6 and x 124 give 24 / 12, two bars after lastIndex.
LONGLONG CVolumeBarPoint::GetDateTimeAtXEx(int x, int* pIndex) {
  if (pIndex) *pIndex = -1;
  if (m_pOwner == nullptr || m_nPositionCount <= 0 || m_Widths.empty()) return kXPointNoStamp;
  const XPOINT_VIEW_BLOCK& v = m_pOwner->GetView();
  const int lastPos = m_nPositionCount - 1;
  // A bar not yet measured counts one pixel wide on each side.
  auto step = [this](int p) { return 2.0 * std::max(1, m_Widths[p]); };
  int index;
  if (x < m_Positions[0].x) {
    index = v.firstIndex + RoundAway((x - m_Positions[0].x) / step(0));
  } else if (x > m_Positions[lastPos].x) {
    index = v.lastIndex + RoundAway((x - m_Positions[lastPos].x) / step(lastPos));
  } else {
    const int p = FindPositionAtX(x);
    if (p < 0) return kXPointNoStamp;
    index = v.firstIndex + p;
  }
  if (pIndex) *pIndex = index;
  return index >= 0 && index < GetDataCount() ? m_Dates[index] : kXPointNoStamp;
}

// ---- Price-only charts ----------------------------------------------------------------------

void CPriceChartPoint::LoadData(CArrayEx<DATA_OBJECT>* pBars, int) { LoadKeyStamps(pBars); }

// ---- CVolumeChartPoint ----------------------------------------------------------------------

void CVolumeChartPoint::LoadData(CArrayEx<DATA_OBJECT>* pBars, int) {
  // Volumes take the place of stamps, with fractions cut off, and no future positions follow.
  m_Dates.clear();
  try {
    const int n = pBars ? pBars->GetSize() : 0;
    m_Dates.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) m_Dates.push_back(static_cast<LONGLONG>((*pBars)[i].volume));
  } catch (const std::bad_alloc&) {
    m_Dates.clear();
    m_Dates.shrink_to_fit();
    AfxThrowMemoryTivException();
  }
}

// The first two entries become the ends of a linear axis, near the left and right edges; later
// entries get no position.
void CVolumeChartPoint::RecalcPositions() {
  ClearPositions();
  if (m_Dates.empty() || m_pOwner == nullptr) return;
  XPOINT_VIEW_BLOCK& v = *m_pOwner->GetWindowFieldAddress();
  m_Positions.push_back(XPOINT_POSITION{m_pOwner->GetLeftOffset() + 2, m_Dates[0]});
  v.firstIndex = 0;
  v.firstStamp = m_Dates[0];
  v.lastIndex = 0;
  v.lastStamp = m_Dates[0];
  if (m_Dates.size() >= 2) {
    m_Positions.push_back(XPOINT_POSITION{m_pOwner->GetLastBarX() - 2, m_Dates[1]});
    v.lastIndex = 1;
    v.lastStamp = m_Dates[1];
  }
  m_nPositionCount = static_cast<int>(m_Positions.size());
}

// Interpolates between the two ends and continues the line outside them: with 0 at column 2 and
// 1000 at column 402, the value 250 lies at 102.
int CVolumeChartPoint::GetXOfDateTime(LONGLONG llValue) {
  if (m_pOwner == nullptr || m_nPositionCount <= 0) return kXPointNoX;
  const XPOINT_POSITION& a = m_Positions[0];
  // A single end or two equal values would mean dividing by zero, so the left column is returned.
  if (m_nPositionCount < 2 || m_Positions[1].stamp == a.stamp) return a.x;
  const XPOINT_POSITION& b = m_Positions[1];
  return ClampToInt(a.x + static_cast<double>(llValue - a.stamp) / static_cast<double>(b.stamp - a.stamp) * (b.x - a.x));
}

// The inverse of GetXOfDateTime: on the same axis column 102 gives 250. The result is a volume,
// not a date, and -1 when there is no layout.
LONGLONG CVolumeChartPoint::GetDateTimeAtX(int x) {
  if (m_pOwner == nullptr || m_nPositionCount <= 0) return -1;
  const XPOINT_POSITION& a = m_Positions[0];
  const XPOINT_POSITION& b = m_nPositionCount >= 2 ? m_Positions[1] : a;
  const int divisor = b.x == a.x ? 1 : b.x - a.x;
  return a.stamp + static_cast<LONGLONG>(static_cast<double>(x - a.x) * static_cast<double>(b.stamp - a.stamp) / divisor);
}
