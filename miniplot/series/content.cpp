// Contents: points, the value range with its incremental path, the cross-line text, the
// frame of the action building, and base lines.
#include <algorithm>
#include <cmath>

#include "miniplot/series.h"

namespace miniplot {

namespace {

// True for zero, whose logarithm is not finite, and for magnitudes below 1e-8. CalcMinMax uses it
// to treat a nearly flat span as flat.
bool TinyLog(double v) {
  const double lg = std::log10(v);
  return !std::isfinite(lg) || lg < -8;
}

}  // namespace

CPointBase::CPointBase(double x, double y, const char* lpszText) : m_dX(x), m_dY(y), m_strText(lpszText ? lpszText : "") {}
CPointBase::CPointBase(const CPointBase& other) : m_dX(other.m_dX), m_dY(other.m_dY), m_strText(other.m_strText) {}
CPointBase& CPointBase::operator=(const CPointBase& other) {
  m_dX = other.m_dX;
  m_dY = other.m_dY;
  m_strText = other.m_strText;
  return *this;
}
CPointBase::~CPointBase() = default;

CContent::CContent(int nKind, CXAxisBase* pXAxis, const char* lpszCode, const char* lpszName)
    : m_strCode(lpszCode ? lpszCode : ""), m_strName(lpszName ? lpszName : ""), m_pXAxis(pXAxis), m_nKind(nKind) {}

// The content owns its points and base lines. Slots left null by SetSize need no check, as
// deleting null does nothing. Leaving the pane is the job of Remove, not of the destructor.
CContent::~CContent() {
  for (INT_PTR i = 0; i < m_arPoints.GetSize(); ++i) delete m_arPoints[i];
  m_arPoints.RemoveAll();
  for (INT_PTR i = 0; i < m_arBaseLines.GetSize(); ++i) delete m_arBaseLines[i];
  m_arBaseLines.RemoveAll();
}

void CContent::SetCode(const char* lpszCode, const char* lpszName) {
  m_strCode = lpszCode ? lpszCode : "";
  m_strName = lpszName ? lpszName : "";
}

// Stores both links without registering anything; CSubCanvas::AddContent does the registering. A
// null group means that the content is scaled by its own limits.
void CContent::SetSubCanvas(CSubCanvas* pSubCanvas, CMergeMan* pMergeMan) {
  m_pParent = pSubCanvas;
  m_pMergeMan = pMergeMan;
}

// The base class keeps two colours and ignores the others; CContentBaseLine overrides this to keep
// all four.
void CContent::SetColor(COLORREF c1, COLORREF c2, COLORREF, COLORREF) {
  m_clr1 = c1;
  m_clr2 = c2;
}

void CContent::SetValueInfo(int nDecimals, int nFractionBase, int nFractionDigits) {
  m_nDecimals = nDecimals;
  m_nFractionBase = nFractionBase;
  m_nFractionDigits = nFractionDigits;
}

void CContent::SetLineType(int nType) {
  m_nLineType = nType;
  SetChartChange(0, 0);
}

void CContent::SetUseYUnit(int bUse) {
  m_bUseYUnit = bUse;
  SetChartChange(0, 0);
}

void CContent::SetYUnitLength(int nLength) {
  m_nYUnitLength = nLength;
  SetChartChange(0, 0);
}

// DBL_MAX as dValue switches the label off in CreateAction, and as dSecond it leaves the second
// text empty.
void CContent::SetYData(double dValue, COLORREF clr, double dSecond, char cMark) {
  m_yData.dValue = dValue;
  m_yData.clr = clr;
  m_yData.dSecond = dSecond;
  m_yData.cMark = cMark;
}

// These limits only ever widen: replacing or dropping a point does not narrow them. CalcMinMax
// takes them as the whole range on a value axis.
void CContent::KeepRunning(double y) {
  if (y > m_dRunMax) m_dRunMax = y;
  if (y < m_dRunMin) m_dRunMin = y;
}

// The unnamed arguments carry the extra prices that CContentCandle uses in its override.
void CContent::AddPoint(double x, double y, const char* lpszText, double, double, double) {
  x = Round8(x);
  y = Round8(y);
  m_arPoints.Add(new CPointBase(x, y, lpszText));
  KeepRunning(y);
}

void CContent::InsertPoint(int nIndex, double x, double y, const char* lpszText, double, double, double) {
  if (nIndex < 0 || nIndex > m_arPoints.GetSize()) AfxThrowInvalidArgException();
  x = Round8(x);
  y = Round8(y);
  m_arPoints.InsertAt(nIndex, new CPointBase(x, y, lpszText));
  KeepRunning(y);
}

void CContent::SetSize(int nCount) {
  if (nCount < 0) AfxThrowInvalidArgException();
  // The array holds bare pointers, so points beyond the new size are deleted before it shrinks:
  // going from 5 to 3 frees entries 3 and 4.
  for (INT_PTR i = nCount; i < m_arPoints.GetSize(); ++i) {
    delete m_arPoints[i];
    m_arPoints[i] = nullptr;
  }
  const INT_PTR old = m_arPoints.GetSize();
  m_arPoints.SetSize(nCount);
  // New slots stay null until SetPoint fills them, which is why readers of the array test for
  // null.
  for (INT_PTR i = old; i < nCount; ++i) m_arPoints[i] = nullptr;
}

void CContent::SetPoint(int nIndex, double x, double y) {
  CPointBase*& slot = m_arPoints[nIndex];  // checks the index before anything changes
  y = Round8(y);
  // The new point is created before the old one is deleted, so a failed allocation leaves the slot
  // intact.
  auto* p = new CPointBase(Round8(x), y, "");
  delete slot;
  slot = p;
  KeepRunning(y);
}

void CContent::UpdatePoint(int nIndex, double x, double y) {
  CPointBase* p = m_arPoints[nIndex];
  if (!p) AfxThrowInvalidArgException();
  p->m_dX = x;
  p->m_dY = y;
}

// Returns the first match in array order and skips empty slots. A null text is searched for as an
// empty string.
int CContent::FindPoint(const char* lpszText) {
  const CString text = lpszText ? lpszText : "";
  for (INT_PTR i = 0; i < m_arPoints.GetSize(); ++i) {
    if (m_arPoints[i] && m_arPoints[i]->m_strText == text) return static_cast<int>(i);
  }
  return -1;
}

// A binary search that needs the points in ascending x; an empty slot counts as x 0. Without an
// exact match it returns the nearest point to the left, or the first point when x lies before it.
// With 10, 20 and 30, searching 25 gives 20 and searching 5 gives 10. An empty array returns null
// and leaves nIndex untouched.
CPointBase* CContent::FindPoint(double x, int& nIndex) {
  const int n = static_cast<int>(m_arPoints.GetSize());
  if (n == 0) return nullptr;
  int lo = 0, hi = n - 1, mid = 0;
  while (lo <= hi) {
    mid = (lo + hi) / 2;
    const double at = m_arPoints[mid] ? m_arPoints[mid]->m_dX : 0;
    if (at == x) {
      nIndex = mid;
      return m_arPoints[mid];
    }
    if (at < x) lo = mid + 1;
    else hi = mid - 1;
  }
  // The search may end on the right-hand neighbour, as on 30 when looking for 25, so it steps back
  // once.
  if (m_arPoints[mid] && m_arPoints[mid]->m_dX > x && mid > 0) --mid;
  nIndex = mid;
  return m_arPoints[mid];
}

// Widens the limits by one point and records which point set them. CalcMinMax needs those indices
// to tell whether a limit is still in view. Equal values keep the earlier index.
void CContent::Take(int nPoint) {
  CPointBase* p = m_arPoints[nPoint];
  if (!p) return;
  ++m_nTakenPoints;
  const double h = p->GetHValue(), l = p->GetLValue();
  if (h > m_dScaleMax) {
    m_dScaleMax = h;
    m_nMaxIndex = nPoint;
  }
  if (l < m_dScaleMin) {
    m_dScaleMin = l;
    m_nMinIndex = nPoint;
  }
}

// Finds the content's own limits: from the running ones on a value axis, or from the visible keys
// on a time axis. There it avoids a full scan when the previous limits can be carried over.
// CMergeMan::CalcMinMax reads the result, so this comes first.
void CContent::CalcMinMax() {
  m_nTakenPoints = 0;
  const int count = static_cast<int>(m_arPoints.GetSize());
  bool widen = true;
  if (count == 0) {
    // The range stays as it is.
  } else if (m_pXAxis->GetVisibleCount() == -1) {
    m_dScaleMax = m_dRunMax;
    m_dScaleMin = m_dRunMin;
  } else if (m_arIndexMap.GetSize() == 0) {
    // No keys yet.
  } else {
    int first = -1, last = -1;
    m_pXAxis->GetVisibleRange(first, last);
    const CArray<int, int>& m = m_arIndexMap;
    bool full = true;
    // The short paths build on the limits of the previous pass, so they are closed while a full
    // scan is pending.
    if (!m_bFullScan && m_pXAxis->IsScrolled() && first >= 0 && last >= first) {
      const int s = m_pXAxis->GetLastScroll();
      const bool initial = m_dScaleMax == -DBL_MAX && m_dScaleMin == DBL_MAX;
      if (s != 0) {
        const int lo = m[first], hi = m[last];
        // If both extreme points are still in the window, only the keys that came into view can
        // widen the range. If either has left, the limits may have to shrink, which takes a full
        // scan.
        if (m_nMaxIndex >= lo && m_nMaxIndex <= hi && m_nMinIndex >= lo && m_nMinIndex <= hi) {
          // For a window of 10 to 20, a scroll of 3 takes keys 17 to 20 and a scroll of -3 takes
          // 10 to 13. The one key of overlap does no harm, since Take only widens.
          const int from = s > 0 ? std::max(first, last - s) : first;
          const int to = s > 0 ? last : std::min(last, first - s);
          for (int k = from; k <= to; ++k) Take(m[k]);
          return;
        }
      } else if (!initial) {
        // Without movement only the newest point is considered. If it is out of view, the limits
        // stand.
        const int lastPoint = count - 1;
        if (m[last] != lastPoint) return;
        // If the newest point set a limit itself, its value may have moved inward, and only a full
        // scan can narrow the range. Otherwise taking it once is enough.
        if (lastPoint != m_nMaxIndex && lastPoint != m_nMinIndex) {
          if (m[first] > lastPoint) return;
          Take(lastPoint);
          return;
        }
      }
    }
    if (full) {
      // Starting from the reversed sentinels lets the first point taken set both limits.
      m_dScaleMax = -DBL_MAX;
      m_dScaleMin = DBL_MAX;
      m_nMaxIndex = m_nMinIndex = -1;
      if (first >= 0 && first <= last) {
        for (int k = first; k <= last; ++k) Take(m[k]);
      }
      m_bFullScan = 0;
    }
  }
  if (!widen || m_dScaleMax == -DBL_MAX || m_dScaleMin == DBL_MAX) return;
  if (!TinyLog(std::fabs(m_dScaleMin - m_dScaleMax))) return;
  // A grouped content keeps its flat range, because the group widens the merged one; widening here
  // would distort the other members' scale.
  if (m_pMergeMan) return;
  // The widened limits belong to no point, so the next pass on a time axis must not build on them.
  m_bFullScan = 1;
  if (TinyLog(std::fabs(m_dScaleMax))) {
    m_dScaleMax = 100;
    m_dScaleMin = -100;
    return;
  }
  // Widens by about a fifth of the value: for 300, e is 60 and the step grows from 10 to 50,
  // giving 250 to 350. A negative value has no logarithm, and its step falls back to 1.
  const double e = m_dScaleMax / 5;
  double step = std::pow(10.0, std::trunc(std::log10(e)));
  if (!std::isfinite(step) || step == 0) step = 1;
  if (e / step >= 5) step *= 5;
  m_dScaleMax += step;
  m_dScaleMin -= step;
}

// A histogram's range always includes zero, so limits of 5 to 20 become 0 to 20. This runs before
// the group merges its members.
void CContent::AfterCaclMinMax() {
  if (m_nKind != CONTENT_HISTOGRAM) return;
  m_dScaleMin = std::min(m_dScaleMin, 0.0);
  m_dScaleMax = std::max(m_dScaleMax, 0.0);
}

// Grouped contents answer with the shared limits, which are current only after
// CMergeMan::CalcMinMax has run in this pass.
double CContent::GetMaxValue() const { return m_pMergeMan ? m_pMergeMan->m_dMax : m_dScaleMax; }
double CContent::GetMinValue() const { return m_pMergeMan ? m_pMergeMan->m_dMin : m_dScaleMin; }

void CContent::CalcValue() {}

// Appends the name and the value under the cursor to strText, so several contents can build one
// line. Text and pie axes add nothing, and neither does a missing cursor.
void CContent::GetTextData(int bWithTime, CString& strText) {
  if (!m_pXAxis || m_pXAxis->m_nKind == XAXIS_TEXT || m_pXAxis->m_nKind == XAXIS_PIE) return;
  CString t = m_strName;
  if (!t.IsEmpty()) t += " ";
  if (m_pXAxis->GetVisibleCount() == -1) {
    if (m_pXAxis->m_nCursorX == -1 || m_pXAxis->m_nCursorY == -1) return;
    const double x = m_pXAxis->PixelToValue(m_pXAxis->m_nCursorX);
    int index = 0;
    CPointBase* p = FindPoint(x, index);
    if (!p) return;
    double value = p->m_dY;
    if (index + 1 < m_arPoints.GetSize() && m_arPoints[index + 1]) {
      const CPointBase* q = m_arPoints[index + 1];
      // Interpolates between the neighbours of the cursor: with points (10, 100) and (20, 200), x
      // 13 gives 130. Points with equal x would divide by zero, so the later one's value is used.
      // After the last point its value stands as it is.
      if (q->m_dX == p->m_dX || q->m_dY == p->m_dY) value = q->m_dY;
      else value = q->m_dY + (x - q->m_dX) * (q->m_dY - p->m_dY) / (q->m_dX - p->m_dX);
    }
    t += FormatValue(value, m_nDecimals, m_nFractionBase, m_nFractionDigits, TRUE, "");
  } else {
    const int k = m_pXAxis->GetCursorIndex();
    if (k == -1) return;
    auto* pTime = static_cast<CXAxisTime*>(m_pXAxis);
    if (!t.IsEmpty()) t += " ";
    const int index = m_arIndexMap[k];
    const CPointBase* p = index < m_arPoints.GetSize() ? m_arPoints[index] : nullptr;
    // A key for which this content has no point of its own shows N/A.
    if (!p || p->m_dX != pTime->m_arKeys[k]) {
      t += "N/A";
    } else {
      if (bWithTime) t += pTime->KeyText(pTime->m_arKeys[k]) + " ";
      t += FormatValue(p->m_dY, m_nDecimals, m_nFractionBase, m_nFractionDigits, TRUE, "");
    }
  }
  strText += " " + t;
}

// The fixed frame for the kinds of content: reset the base lines, let CreateActionBase draw, add
// the base lines, then wrap the result in a value label if one is set.
CAction* CContent::CreateAction(CRect rect, CGDIpGraph* pGraph) {
  BeforeCreatAction(rect, pGraph);
  CAction* pAction = CreateActionBase(rect, pGraph);
  if (!pAction) return nullptr;  // a kind without drawing: nor its base lines and label
  AfterCrateAction(pAction, rect, pGraph);
  if (m_yData.dValue == DBL_MAX) return pAction;
  CSubCanvas* pSub = GetSubCanvas();
  const float row = pSub ? pSub->ValueToPoint(this, -1, 0, m_yData.dValue, rect).Y : 0;
  const CString text1 = FormatValue(m_yData.dValue, m_nDecimals, m_nFractionBase, m_nFractionDigits, FALSE, "");
  const CString text2 = m_yData.dSecond == DBL_MAX
                            ? CString()
                            : FormatValue(m_yData.dSecond, m_nDecimals, m_nFractionBase, m_nFractionDigits, FALSE, "");
  int side = m_nYDSP;
  // A side of -1 means that none was set by the pane. The graph's side is used then, with the
  // right one standing for both.
  if (side == -1) side = pGraph->m_nYAxisSide == YAXIS_BOTH ? YAXIS_RIGHT : pGraph->m_nYAxisSide;
  auto* pLabel = new CContentYdataAction(ToARGB(255, m_yData.clr), rect, row, text1, text2, m_yData.cMark,
                                         static_cast<char>(side));
  // The label becomes the parent of the content's action, so callers receive the label as the
  // root.
  pLabel->AddChild(pAction);
  return pLabel;
}

void CContent::BeforeCreatAction(CRect, CGDIpGraph*) { InitBaseLine(); }

void CContent::AfterCrateAction(CAction* pAction, CRect rect, CGDIpGraph* pGraph) {
  CreateBaseLineAction(pAction, rect, pGraph);
}

// Drops the crossings left from an earlier pass, so they do not pile up when the actions are built
// again.
void CContent::InitBaseLine() {
  for (INT_PTR i = 0; i < m_arBaseLines.GetSize(); ++i) m_arBaseLines[i]->m_arCross.RemoveAll();
}

namespace {
// What a base line's owner sets when it adds or changes it.
void SetBaseLineLook(CBaseLine* p, int nOrientation, double dValue, COLORREF clr, int nLineStyle, float fWidth,
                     int bMarkCross) {
  p->m_nOrientation = nOrientation;
  p->m_dValue = dValue;
  p->m_clr = clr;
  p->m_nLineStyle = nLineStyle;
  p->m_fWidth = fWidth;
  p->m_bMarkCross = bMarkCross;
}
}  // namespace

UINT CContent::AddBaseLine(int nOrientation, double dValue, COLORREF clr, int nLineStyle, float fWidth, int bMarkCross,
                           const char* lpszText) {
  auto* pLine = new CBaseLine;
  // The counter only goes up, so removing a line does not free its key for a later one.
  pLine->m_nKey = ++m_nBaseLineKey;
  SetBaseLineLook(pLine, nOrientation, dValue, clr, nLineStyle, fWidth, bMarkCross);
  pLine->m_strText = lpszText ? lpszText : "";
  m_arBaseLines.Add(pLine);
  return 0;
}

// Changes the look, position and value of the line with this key but keeps its text. An unknown
// key changes nothing.
int CContent::ChangeBaseLine(UINT nKey, int nOrientation, double dValue, COLORREF clr, int nLineStyle, float fWidth,
                             int bMarkCross) {
  for (INT_PTR i = 0; i < m_arBaseLines.GetSize(); ++i) {
    CBaseLine* p = m_arBaseLines[i];
    if (p->m_nKey == nKey) SetBaseLineLook(p, nOrientation, dValue, clr, nLineStyle, fWidth, bMarkCross);
  }
  return 0;
}

// Deletes the line as well as its entry, so pointers to it become invalid. Returns 1 if the key
// was found and 0 if not.
int CContent::RemoveBaseLine(UINT nKey) {
  for (INT_PTR i = 0; i < m_arBaseLines.GetSize(); ++i) {
    if (m_arBaseLines[i]->m_nKey == nKey) {
      delete m_arBaseLines[i];
      m_arBaseLines.RemoveAt(i);
      return 1;
    }
  }
  return 0;
}

void CContent::Remove() {
  // The group must be left first: removing the last content deletes the pane, and its destructor
  // frees the group.
  if (m_pMergeMan) m_pMergeMan->Remove(this);
  m_pMergeMan = nullptr;
  // The pane is fetched before the link to it is cleared, and is not used again after
  // RemoveContent, which may have deleted it. The content itself lives on and is not freed here.
  CSubCanvas* pSub = GetSubCanvas();
  m_pParent = nullptr;
  if (pSub) pSub->RemoveContent(this);
}


CContentBaseLine::CContentBaseLine(int nBaseKind, CXAxisBase* pXAxis, const char* lpszCode, const char* lpszName)
    : CContent(CONTENT_LINE, pXAxis, lpszCode, lpszName), m_nBaseKind(nBaseKind) {}
CContentBaseLine::~CContentBaseLine() = default;

void CContentBaseLine::SetColor(COLORREF c1, COLORREF c2, COLORREF c3, COLORREF c4) {
  m_clr1 = c1;
  m_clr2 = c2;
  m_clr3 = c3;
  m_clr4 = c4;
}


}  // namespace miniplot
