// The value, text and pie x axis: the range of the contents' x values, the linear mapping
// and its ticks.
#include <algorithm>
#include <cmath>

#include "miniplot/series.h"

namespace miniplot {

namespace {

// Counts two values as equal when they differ by less than 1e-8. Equal inputs give log10(0), which
// is minus infinity, and the isfinite test turns that into true. The tick loops need the tolerance
// because repeated adding of a step drifts.
bool Meets(double a, double b) {
  const double lg = std::log10(std::fabs(a - b));
  return !std::isfinite(lg) || lg < -8;
}

// Ticks of a linear range can run long for a very small step; a bound keeps the loop finite.
constexpr int kMaxTicks = 10000;

}  // namespace

CXAxisBase::CXAxisBase(CBaseEntity* pCanvas, int nKind) : m_nKind(nKind) { m_pParent = pCanvas; }

CXAxisBase::~CXAxisBase() = default;

void CXAxisBase::RebuildIndexMaps(CArray<CContent*, CContent*>&, int) {}

// The range starts inverted, so the first point read replaces both ends. With no usable point
// m_dMax stays below m_dMin, which PixelToValue and CreateAction take as the empty case.
void CXAxisBase::RebuildKeys(CArray<CContent*, CContent*>& contents) {
  m_dMax = -DBL_MAX;
  m_dMin = DBL_MAX;
  m_nCursorX = m_nCursorY = -1;
  if (m_nKind == XAXIS_PIE) {
    for (INT_PTR i = 0; i < contents.GetSize(); ++i) contents[i]->CalcValue();
    return;
  }
  if (m_nKind == XAXIS_TEXT) {
    m_arTextAxis.RemoveAll();
    for (INT_PTR i = 0; i < contents.GetSize(); ++i) {
      for (INT_PTR p = 0; p < contents[i]->m_arPoints.GetSize(); ++p) {
        const CPointBase* pt = contents[i]->m_arPoints[p];
        // A null point gets no label. Points that share an x are not merged: each adds its own
        // label.
        if (!pt) continue;
        CTextAxis label;
        label.strText = pt->m_strText;
        label.dValue = pt->m_dX;
        m_arTextAxis.Add(label);
        m_dMin = std::min(m_dMin, pt->m_dX);
        m_dMax = std::max(m_dMax, pt->m_dX);
      }
    }
    return;
  }
  for (INT_PTR i = 0; i < contents.GetSize(); ++i) {
    const CContent* c = contents[i];
    const INT_PTR n = c->m_arPoints.GetSize();
    // Just the two end points are read, so the range is right only while a content's points are
    // ordered by rising x.
    if (n == 0 || !c->m_arPoints[0] || !c->m_arPoints[n - 1]) continue;
    m_dMax = std::max(m_dMax, c->m_arPoints[n - 1]->m_dX);
    m_dMin = std::min(m_dMin, c->m_arPoints[0]->m_dX);
  }
}

float CXAxisBase::XToPixel(double x, const CRect& rect) {
  // A single x value (or none) sits in the middle.
  if (!(m_dMax > m_dMin)) return static_cast<float>((rect.left + rect.right) / 2.0);
  // With a range of 10 to 20 and a rect from 100 to 300, x = 15 gives 0.5 * 200 + 100 = 200.
  return static_cast<float>((x - m_dMin) / (m_dMax - m_dMin) * std::max(rect.right - rect.left, 1) + rect.left);
}

float CXAxisBase::PixelOfPoint(int, double x, const CRect& rect) { return XToPixel(x, rect); }

// CChartControl reads -1 as "does not scroll": SetScroll then gives the bar a single position and
// OnHScroll returns early.
int CXAxisBase::GetVisibleCount() { return -1; }
void CXAxisBase::GetVisibleRange(int&, int&) {}
int CXAxisBase::ScrollBy(int) { return 0; }
int CXAxisBase::ScrollAndResetCursor(int) { return 0; }
int CXAxisBase::IsScrolled() { return 0; }
void CXAxisBase::SetScrolled(int) {}
int CXAxisBase::GetLastScroll() { return 0; }
int CXAxisBase::InsertKey(double, CContent*) { return 0; }
int CXAxisBase::GetCursorIndex() { return -1; }

void CXAxisBase::SetCursorPos(int x, int y) {
  m_nCursorX = x;
  m_nCursorY = y;
}

// The inverse of XToPixel, based on m_rcAxis and so on the rect of the latest CreateAction. For a
// range of 10 to 20 on an axis from 100 to 300, column 150 gives 12.5. Columns outside the axis
// are extrapolated, not clamped.
double CXAxisBase::PixelToValue(int nColumn) {
  if (m_dMax < m_dMin) return 0;
  if (m_dMax == m_dMin) return m_dMin;
  return m_dMin + (m_dMax - m_dMin) * (nColumn - m_rcAxis.left) / std::max(m_rcAxis.right - m_rcAxis.left, 1);
}

void CXAxisBase::GetValueText(CString& strText, int nColumn, BOOL bThousands) {
  strText = FormatValue(PixelToValue(nColumn), m_nDecimals, m_nFractionBase, m_nFractionDigits, bThousands, "");
}

void CXAxisBase::SetForceKind(int) {}
int CXAxisBase::GetKeyCount() { return -1; }
float CXAxisBase::GetSlotWidth() { return -1.0f; }

CAction* CXAxisBase::CreateAction(CRect rect, CGDIpGraph* pGraph) {
  if (m_nKind == XAXIS_PIE) return new CAction;
  const CCanvas* pCanvas = Canvas();
  CArray<CVDSPInfo, const CVDSPInfo&> ticks;
  if (m_nKind == XAXIS_TEXT) {
    const INT_PTR n = m_arTextAxis.GetSize();
    // Half of one label's share of the width: 300 pixels and 3 labels give 50. The test keeps n =
    // 0 out of the division.
    if (n >= 1) m_nSideGap = static_cast<int>((rect.right - rect.left) / n / 2);
    ExcludeYAxisStrip(pGraph, &rect, m_nSideGap);
    m_rcAxis = rect;
    for (INT_PTR i = 0; i < n; ++i) {
      CVDSPInfo tick;
      tick.fPos = PixelOfPoint(static_cast<int>(i), m_arTextAxis[i].dValue, rect);
      tick.strText = m_arTextAxis[i].strText;
      ticks.Add(tick);
    }
  } else {
    ExcludeYAxisStrip(pGraph, &rect, 2);
    m_rcAxis = rect;
    if (m_dMax >= m_dMin) {
      const double scale = std::pow(10.0, m_nDecimals);
      double minor = 0, major = 0;
      NiceStep((m_dMax - m_dMin) / 5, scale, &minor, &major);
      const double mid = (m_dMin + m_dMax) / 2;
      // The walk starts at the multiple of major nearest the middle: a middle of 45 with major 20
      // gives 40.
      double anchor = RoundHalfUp(mid / major) * major;
      // A middle that rounds to zero majors falls back to minor steps. With major 20 and minor 4,
      // a middle of 3 gives 4, and a middle of 1 gives 20.
      if (RoundHalfUp(mid / major) == 0) {
        const double k = RoundHalfUp(mid / minor);
        anchor = k == 0 ? major : k * minor;
      }
      auto tick = [&](double v, bool label) {
        CVDSPInfo t;
        t.fPos = XToPixel(v, rect);
        if (label) t.strText = FormatValue(v, m_nDecimals, m_nFractionBase, m_nFractionDigits, FALSE, "");
        ticks.Add(t);
      };
      tick(anchor, true);
      if (minor > 0) {
        double next = anchor + major;
        int count = 0;
        // From 40 with minor 5 and major 20, the ticks 45, 50 and 55 stay bare and 60 gets a
        // label. The strict comparison leaves out a tick at m_dMax itself.
        for (double v = anchor + minor; v < m_dMax && count < kMaxTicks; v += minor, ++count) {
          const bool label = Meets(v, next);
          if (label) next += major;
          tick(v, label);
        }
        // The downward walk needs its own next label value and a fresh count, so the bound holds
        // for each direction separately.
        next = anchor - major;
        count = 0;
        for (double v = anchor - minor; v > m_dMin && count < kMaxTicks; v -= minor, ++count) {
          const bool label = Meets(v, next);
          if (label) next -= major;
          tick(v, label);
        }
      }
    }
  }
  CRect rcAction = rect;
  rcAction.right += 2;
  const Gdiplus::ARGB grid = ToARGB(pCanvas->m_clrGrid);
  return new CXAxisAction(grid, rcAction, 1.0, ticks, grid, pCanvas->m_nGridMode, pCanvas->m_nGridType);
}

}  // namespace miniplot
