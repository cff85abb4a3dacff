/*
 * Fits a least-squares line through chart points given in pixels and works out the half width of
 * the band that a channel kind has around it. The remaining functions load and save the user's
 * default extensions, pen and multiplier, with the tool kind choosing the section and key prefix.
 * No state is kept here between calls; results go to the return value, the caller's record or the
 * defaults store. Because the fit is in screen units, it holds only for the axis mapping the
 * points were taken with.
 */
#include <algorithm>
#include <climits>
#include <cmath>

#include "stratlab/tools/regression/regression_tools.h"
#include "stratlab/tools/sheets/tool_defaults.h"

namespace {

// Casting a double outside the int range is undefined in C++, so NaN and the limits are handled
// before the cast. The fraction is dropped toward zero: 7.9 gives 7 and -7.9 gives -7.
int ClampedTrunc(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return INT_MAX;
  if (v <= -2147483648.0) return INT_MIN;
  return static_cast<int>(v);
}

struct Section {
  const char* name;
  const char* prefix;
  bool deviation;
};

// Loading and both save functions take their names from this table, so a changed spelling cuts off
// values that are already stored. A kind without its own case uses the linear regression entry.
Section SectionOf(int nKind) {
  switch (nKind) {
    case TOOL_KIND_RAFF_REGRESS: return {"RAFFREGRESS_SECTION", "reffregress", false};
    case TOOL_KIND_STANDARD_DEV: return {"STANDARD_DEVLATION_SECTION", "standarddev", true};
    case TOOL_KIND_STANDARD_ERROR: return {"STANDARD_ERROR_SECTION", "standarderror", true};
    default: return {"LINEARREGRESS_SECTION", "lenearregress", false};
  }
}

CString Key(const Section& section, const char* name) {
  CString key;
  key.Format("%s_%s", section.prefix, name);
  return key;
}

template <class Record>
void CopyCommon(const DEVIATION_PROPERTY& from, Record* pTo) {
  pTo->applyItem = from.applyItem;
  pTo->startKey = from.startKey;
  pTo->endKey = from.endKey;
  pTo->extendLeft = from.extendLeft;
  pTo->extendRight = from.extendRight;
  pTo->dateOnly = from.dateOnly;
  pTo->lineStyle = from.lineStyle;
  pTo->lineColor = from.lineColor;
  pTo->lineWeight = from.lineWeight;
}

}  // namespace

void LoadRegressionDefaults(int nKind, DEVIATION_PROPERTY* pRecord) {
  if (!pRecord) return;
  const Section section = SectionOf(nKind);
  const CToolDefaults file(section.name);
  // Only extensions, pen and multiplier are filled; anchors, apply item and date flag stay as the
  // caller had them.
  pRecord->extendLeft = file.ReadInt(Key(section, "left"), 0);
  pRecord->extendRight = file.ReadInt(Key(section, "right"), 0);
  if (section.deviation) pRecord->multiplier = file.ReadInt(Key(section, "unit"), 2);
  pRecord->lineStyle = file.ReadLong(Key(section, "linestyle"), 0);
  pRecord->lineColor = file.ReadLong(Key(section, "linecolor"), 0);
  pRecord->lineWeight = PenWeightFromFile(file.ReadLong(Key(section, "lineweight"), 0));
}

void SaveRegressionValueDefaults(int nKind, const DEVIATION_PROPERTY& record) {
  const Section section = SectionOf(nKind);
  const CToolDefaults file(section.name);
  file.WriteInt(Key(section, "left"), record.extendLeft);
  file.WriteInt(Key(section, "right"), record.extendRight);
  if (section.deviation) file.WriteInt(Key(section, "unit"), record.multiplier);
}

void SaveRegressionStyleDefaults(int nKind, const DEVIATION_PROPERTY& record) {
  const Section section = SectionOf(nKind);
  const CToolDefaults file(section.name);
  file.WriteLong(Key(section, "linestyle"), record.lineStyle);
  file.WriteLong(Key(section, "linecolor"), record.lineColor);
  file.WriteLong(Key(section, "lineweight"), record.lineWeight);
}

void LoadLinearRegressDefaults(REGRESS_PROPERTY* pRecord) {
  DEVIATION_PROPERTY wide;
  LoadRegressionDefaults(TOOL_KIND_LINEAR_REGRESS, &wide);
  if (pRecord) CopyCommon(wide, pRecord);
}

void LoadRaffRegressDefaults(REGRESS_PROPERTY* pRecord) {
  DEVIATION_PROPERTY wide;
  LoadRegressionDefaults(TOOL_KIND_RAFF_REGRESS, &wide);
  if (pRecord) CopyCommon(wide, pRecord);
}

void LoadStandardDevDefaults(DEVIATION_PROPERTY* pRecord) { LoadRegressionDefaults(TOOL_KIND_STANDARD_DEV, pRecord); }

void LoadStandardErrorDefaults(DEVIATION_PROPERTY* pRecord) { LoadRegressionDefaults(TOOL_KIND_STANDARD_ERROR, pRecord); }

REGRESSION_FIT FitRegression(int nKind, const std::vector<REGRESSION_POINT>& points, int xFirst, int startX, int endX,
                             int nMultiplier, bool bSameBar) {
  REGRESSION_FIT fit;
  float sx = 0, sy = 0, sxy = 0, sxx = 0;
  double syy = 0;
  int missing = 0;
  int64_t x = xFirst;
  for (const REGRESSION_POINT& p : points) {
    // A missing point is skipped before x moves, so the next present point takes the next step.
    if (p.missing) {
      ++missing;
      continue;
    }
    x += p.dx;
    ++fit.n;
    const int64_t y = p.y;
    sx += static_cast<float>(x);
    sy += static_cast<float>(y);
    sxy += static_cast<float>(x * y);
    sxx += static_cast<float>(x * x);
    syy += static_cast<double>(y * y);
  }
  // An empty list also counts as degenerate, since 0 points equal 0 missing ones.
  fit.degenerate = (static_cast<int>(points.size()) == missing || bSameBar) ? 1 : 0;
  if (fit.n == 0) {
    // INT_MIN marks "no line"; the tool tests startY for it before drawing or hit testing.
    fit.startY = fit.endY = INT_MIN;
    return fit;
  }
  const int n = fit.n;
  const float nf = static_cast<float>(n);
  const float num = nf * sxy - sx * sy;
  float slope = 0;
  // Points (10,20) and (20,40) give num 2*1000 - 30*60 = 200 over 2*500 - 30*30 = 100, so slope 2
  // and intercept 0. A single point gives num 0 and stays flat, which avoids 0/0.
  if (num != 0) slope = num / (nf * sxx - sx * sx);
  const float intercept = (sy - sx * slope) / nf;
  fit.startY = ClampedTrunc(slope * static_cast<float>(startX) + intercept);
  fit.endY = ClampedTrunc(slope * static_cast<float>(endX) + intercept);

  switch (nKind) {
    case TOOL_KIND_RAFF_REGRESS: {
      int w = 0;
      // This walk must step x exactly as the summing loop did, or heights are measured against the
      // wrong part of the line.
      int64_t xw = xFirst;
      for (const REGRESSION_POINT& p : points) {
        if (p.missing) continue;
        xw += p.dx;
        const int lineY = ClampedTrunc(static_cast<float>(xw) * slope + intercept);
        if (p.hasRange)
          w = std::max({w, std::abs(p.yHigh - lineY), std::abs(p.yLow - lineY)});
        else
          w = std::max(w, std::abs(p.y - lineY));
      }
      fit.halfWidth = w;
      break;
    }
    case TOOL_KIND_STANDARD_DEV: {
      const float mean = sy / nf;
      // Population variance: heights 10 and 20 give (500 - 15*15*2) / 2 = 25, so multiplier 2
      // makes the half width 10. Rounding can push the radicand below zero, hence the test before
      // the root.
      const double radicand = (syy - static_cast<double>(mean) * mean * nf) / n;
      fit.halfWidth = radicand > 0 ? ClampedTrunc(std::sqrt(radicand) * nMultiplier) : 0;
      break;
    }
    case TOOL_KIND_STANDARD_ERROR: {
      // The divisor n * (n - 2) is zero for two points, so the width keeps its initial value.
      if (n <= 2) break;
      const float a = sy * sy;
      float b = static_cast<float>(static_cast<double>(nf) * sxy - static_cast<double>(sx) * sy);
      b = b * b;
      const float c = sx * sx;
      const double radicand = (n * syy - a - b / (nf * sxx - c)) / (static_cast<double>(n) * (n - 2));
      // The root is cut to whole pixels before it is multiplied: 5.8 with multiplier 2 gives 10,
      // not 11. A NaN radicand fails the comparison and gives 0.
      fit.halfWidth = radicand > 0 ? ClampedTrunc(std::trunc(std::sqrt(radicand)) * nMultiplier) : 0;
      break;
    }
    default: break;
  }
  return fit;
}
