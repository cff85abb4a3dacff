// The computations of the automatic tools: turning points, trend lines and their breaks.
#include <cmath>

#include "stratlab/series/basicchart.h"
#include "stratlab/tools/automatic/automatic_tools.h"

namespace {

enum class Side { None, Peak, Trough };

// Strictly above (peak) or below (trough) every bar within n on each side.
Side ClassOf(const CArrayEx<DATA_OBJECT>& bars, int i, int n) {
  const double high = bars[i].high, low = bars[i].low;
  bool peak = true, trough = true;
  for (int j = i - n; j <= i + n && (peak || trough); ++j) {
    if (j == i) continue;
    if (bars[j].high >= high) peak = false;
    if (bars[j].low <= low) trough = false;
  }
  if (trough) return Side::Trough;
  return peak ? Side::Peak : Side::None;
}

AUTO_POINT PointOf(const CArrayEx<DATA_OBJECT>& bars, int i, int nKind) {
  AUTO_POINT point;
  point.kind = nKind;
  point.barIndex = i;
  point.dateTime = CBasicChart::KeyStamp(bars[i]);
  point.high = bars[i].high;
  point.low = bars[i].low;
  return point;
}

void TakeBar(AUTO_POINT* pPoint, const CArrayEx<DATA_OBJECT>& bars, int i) {
  pPoint->barIndex = i;
  pPoint->dateTime = CBasicChart::KeyStamp(bars[i]);
  pPoint->high = bars[i].high;
  pPoint->low = bars[i].low;
}

// The side the walk waits for: its list and kinds, the other side's list and its firm kind,
// and whether a bar goes beyond the side's provisional point.
struct SIDE_WATCH {
  std::vector<AUTO_POINT>* pOwn;
  std::vector<AUTO_POINT>* pOther;
  Side turn;
  int nFirm, nProvisional, nMinor;
  int nOtherFirm;
  bool (*beyond)(const DATA_OBJECT& bar, const AUTO_POINT& point);
};

// One bar while waiting for the side: a plain bar starts or moves its provisional point, a
// turn makes it firm, a bar of the other side makes it minor and is kept there.
void WatchStep(const SIDE_WATCH& watch, const CArrayEx<DATA_OBJECT>& bars, int i, Side d, Side* pState) {
  AUTO_POINT* last = watch.pOwn->empty() ? nullptr : &watch.pOwn->back();
  const bool provisional = last && last->kind == watch.nProvisional;
  if (d == Side::None) {
    if (!provisional) watch.pOwn->push_back(PointOf(bars, i, watch.nProvisional));
    else if (watch.beyond(bars[i], *last)) TakeBar(last, bars, i);
  } else if (d == watch.turn) {
    if (provisional) {
      TakeBar(last, bars, i);
      last->kind = watch.nFirm;
    } else {
      watch.pOwn->push_back(PointOf(bars, i, watch.nFirm));
    }
    *pState = watch.turn;
  } else {
    if (provisional) last->kind = watch.nMinor;
    watch.pOther->push_back(PointOf(bars, i, watch.nOtherFirm));
  }
}

// The lines of one list: each point to the nearest earlier more extreme one, found for all
// points at once with a stack of the points not yet exceeded (a long trend without such a
// point costs no backward search per point).
void LinesOf(const std::vector<AUTO_POINT>& points, int nKind, int nBarCount, int bRecentOnly,
             std::vector<AUTO_TRENDLINE>* pLines) {
  const int count = static_cast<int>(points.size());
  auto price = [&](int i) { return nKind == AUTO_LINE_FALLING ? points[i].high : points[i].low; };
  auto beyond = [&](int j, int k) { return nKind == AUTO_LINE_FALLING ? price(j) > price(k) : price(j) < price(k); };
  std::vector<int> earlier(static_cast<size_t>(count), -1);
  std::vector<int> open;
  for (int k = 0; k < count; ++k) {
    while (!open.empty() && !beyond(open.back(), k)) open.pop_back();
    if (!open.empty()) earlier[static_cast<size_t>(k)] = open.back();
    open.push_back(k);
  }
  for (int k = count - 1; k >= 1; --k) {
    const int j = earlier[static_cast<size_t>(k)];
    if (j < 0) continue;
    AUTO_TRENDLINE line;
    line.first = j;
    line.second = k;
    line.kind = nKind;
    line.firstBar = points[j].barIndex;
    line.secondBar = points[k].barIndex;
    line.endBar = k + 1 < count - 1 ? points[k + 1].barIndex : nBarCount - 1;
    pLines->push_back(line);
    if (bRecentOnly) return;
  }
}

}  // namespace

int AutoIntervalBars(int nKind) {
  switch (nKind) {
    case 0: return 3;
    case 1: return 10;
    case 2: return 60;
    case 3: return 120;
    default: return 0;
  }
}

void FindAutoPoints(const CArrayEx<DATA_OBJECT>& bars, int n, std::vector<AUTO_POINT>* pPeaks,
                    std::vector<AUTO_POINT>* pTroughs) {
  pPeaks->clear();
  pTroughs->clear();
  const int count = bars.GetSize();
  if (n <= 0) return;
  Side state = Side::None;
  // After a peak the walk looks for a trough, after a trough for a peak.
  const SIDE_WATCH troughWatch{pTroughs, pPeaks, Side::Trough, AUTO_POINT_TROUGH, AUTO_POINT_PROVISIONAL_TROUGH,
                               AUTO_POINT_MINOR_TROUGH, AUTO_POINT_PEAK,
                               [](const DATA_OBJECT& bar, const AUTO_POINT& point) { return bar.low <= point.low; }};
  const SIDE_WATCH peakWatch{pPeaks, pTroughs, Side::Peak, AUTO_POINT_PEAK, AUTO_POINT_PROVISIONAL_PEAK,
                             AUTO_POINT_MINOR_PEAK, AUTO_POINT_TROUGH,
                             [](const DATA_OBJECT& bar, const AUTO_POINT& point) { return bar.high >= point.high; }};
  for (int i = n; i <= count - n - 1; ++i) {
    const Side d = ClassOf(bars, i, n);
    if (state == Side::None) {
      if (d == Side::Peak) pPeaks->push_back(PointOf(bars, i, AUTO_POINT_PEAK));
      if (d == Side::Trough) pTroughs->push_back(PointOf(bars, i, AUTO_POINT_TROUGH));
      state = d;
    } else {
      WatchStep(state == Side::Peak ? troughWatch : peakWatch, bars, i, d, &state);
    }
  }
  if (!pPeaks->empty() && pPeaks->back().kind == AUTO_POINT_PROVISIONAL_PEAK) pPeaks->pop_back();
  if (!pTroughs->empty() && pTroughs->back().kind == AUTO_POINT_PROVISIONAL_TROUGH) pTroughs->pop_back();
}

void BuildAutoTrendLines(const std::vector<AUTO_POINT>& peaks, const std::vector<AUTO_POINT>& troughs, int nBarCount,
                         int bRecentOnly, std::vector<AUTO_TRENDLINE>* pLines) {
  pLines->clear();
  LinesOf(peaks, AUTO_LINE_FALLING, nBarCount, bRecentOnly, pLines);
  LinesOf(troughs, AUTO_LINE_RISING, nBarCount, bRecentOnly, pLines);
}

int64_t FindAutoBreak(const CArrayEx<DATA_OBJECT>& bars, const AUTO_TRENDLINE& line, AUTO_BREAK* pBreak) {
  const int count = bars.GetSize();
  const int b1 = line.firstBar, b2 = line.secondBar;
  if (b1 < 0 || b2 < 0 || b1 >= count || b2 >= count) return 0;
  auto price = [&](int i) { return line.kind == AUTO_LINE_FALLING ? bars[i].high : bars[i].low; };
  const double reference = std::fabs(std::atan2(price(b1) - price(b2), static_cast<double>(b1 - b2)));
  const int end = line.endBar < count ? line.endBar : count;
  for (int i = b1 + 1; i < end; ++i) {
    const double angle = std::fabs(std::atan2(price(b1) - bars[i].close, static_cast<double>(b1 - i)));
    if (angle < reference) continue;
    if (pBreak) {
      pBreak->dateTime = CBasicChart::KeyStamp(bars[i]);
      pBreak->high = bars[i].high;
      pBreak->low = bars[i].low;
      pBreak->kind = line.kind;
    }
    return CBasicChart::KeyStamp(bars[i]);
  }
  return 0;
}
