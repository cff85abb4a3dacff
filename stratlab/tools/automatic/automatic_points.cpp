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
  for (int i = n; i <= count - n - 1; ++i) {
    const Side d = ClassOf(bars, i, n);
    AUTO_POINT* lastPeak = pPeaks->empty() ? nullptr : &pPeaks->back();
    AUTO_POINT* lastTrough = pTroughs->empty() ? nullptr : &pTroughs->back();
    const bool provisionalPeak = lastPeak && lastPeak->kind == AUTO_POINT_PROVISIONAL_PEAK;
    const bool provisionalTrough = lastTrough && lastTrough->kind == AUTO_POINT_PROVISIONAL_TROUGH;
    if (state == Side::None) {
      if (d == Side::Peak) pPeaks->push_back(PointOf(bars, i, AUTO_POINT_PEAK));
      if (d == Side::Trough) pTroughs->push_back(PointOf(bars, i, AUTO_POINT_TROUGH));
      state = d;
    } else if (state == Side::Peak) {
      if (d == Side::None) {
        if (!provisionalTrough) pTroughs->push_back(PointOf(bars, i, AUTO_POINT_PROVISIONAL_TROUGH));
        else if (bars[i].low <= lastTrough->low) TakeBar(lastTrough, bars, i);
      } else if (d == Side::Trough) {
        if (provisionalTrough) {
          TakeBar(lastTrough, bars, i);
          lastTrough->kind = AUTO_POINT_TROUGH;
        } else {
          pTroughs->push_back(PointOf(bars, i, AUTO_POINT_TROUGH));
        }
        state = Side::Trough;
      } else {
        if (provisionalTrough) lastTrough->kind = AUTO_POINT_MINOR_TROUGH;
        pPeaks->push_back(PointOf(bars, i, AUTO_POINT_PEAK));
      }
    } else {
      if (d == Side::None) {
        if (!provisionalPeak) pPeaks->push_back(PointOf(bars, i, AUTO_POINT_PROVISIONAL_PEAK));
        else if (bars[i].high >= lastPeak->high) TakeBar(lastPeak, bars, i);
      } else if (d == Side::Peak) {
        if (provisionalPeak) {
          TakeBar(lastPeak, bars, i);
          lastPeak->kind = AUTO_POINT_PEAK;
        } else {
          pPeaks->push_back(PointOf(bars, i, AUTO_POINT_PEAK));
        }
        state = Side::Peak;
      } else {
        if (provisionalPeak) lastPeak->kind = AUTO_POINT_MINOR_PEAK;
        pTroughs->push_back(PointOf(bars, i, AUTO_POINT_TROUGH));
      }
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
