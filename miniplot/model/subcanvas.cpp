// Panes: their contents and merge groups, the value scale with its inset rule, the action
// subtree of separator, y axis and contents, and the title line.
#include <algorithm>
#include <cmath>

#include "miniplot/series.h"

namespace miniplot {

namespace {

// A pixel from a mapped value, truncated toward zero and kept within the int range.
float Truncated(double v) {
  // NaN would pass through the clamp and infinity would stop at the limit, so both become 0 before
  // any arithmetic. Otherwise 12.9 gives 12 and -3.7 gives -3.
  if (!std::isfinite(v)) return 0;
  return static_cast<float>(std::trunc(std::clamp(v, -1e7, 1e7)));
}

// A sentinel still in place means that no member supplied a limit, and such a range must not be
// widened.
bool NoData(double max, double min) { return max == -DBL_MAX || min == DBL_MAX; }

}  // namespace

// Merges the members' own limits, so it has to run after CalcMinMax and AfterCaclMinMax of each
// content. Members read the result back through GetMaxValue and GetMinValue.
void CMergeMan::CalcMinMax() {
  m_dMax = -DBL_MAX;
  m_dMin = DBL_MAX;
  for (INT_PTR i = 0; i < m_arMembers.GetSize(); ++i) {
    m_dMax = std::max(m_dMax, m_arMembers[i]->m_dScaleMax);
    m_dMin = std::min(m_dMin, m_arMembers[i]->m_dScaleMin);
  }
  // Only a flat range is widened below. An empty group keeps its reversed sentinels, whose
  // negative span ValueToPoint and CandleToPoints answer with the bottom row.
  if (m_dMax != m_dMin || NoData(m_dMax, m_dMin)) return;
  const double v = m_dMax;
  // Zero has no logarithm to derive a step from, so it gets a fixed range.
  if (v == 0) {
    m_dMin = -100;
    m_dMax = 100;
    return;
  }
  // The step is a power of ten near a fifth of the value, times five when that fifth is at least
  // five such powers. For 300, s is 60 and e goes from 10 to 50, giving 250 to 350. For 50, e
  // stays 10, giving 40 to 60. Negative values have no logarithm and use a step of 1.
  const double s = v / 5;
  double e = s < 0 ? 1 : std::pow(10.0, std::trunc(std::log10(s)));
  if (s / e >= 5) e *= 5;
  m_dMin -= e;
  m_dMax += e;
}

// Takes the content out of the group without deleting it. The group's limits stay as they were
// until the next CalcMinMax.
void CMergeMan::Remove(const CContent* pContent) {
  for (INT_PTR i = 0; i < m_arMembers.GetSize(); ++i) {
    if (m_arMembers[i] == pContent) {
      m_arMembers.RemoveAt(i);
      return;
    }
  }
}

CSubCanvas::CSubCanvas(CBaseEntity* pCanvas) : m_pMergeMan(new CMergeMan) { m_pParent = pCanvas; }

// The pane owns its title records and the merge group, and frees both. The contents are not
// deleted here.
CSubCanvas::~CSubCanvas() {
  for (INT_PTR i = 0; i < m_arTitles.GetSize(); ++i) delete m_arTitles[i];
  m_arTitles.RemoveAll();
  delete m_pMergeMan;
}

// Only nMerge 1 joins the shared scale. With any other value the content gets a null group and is
// drawn on its own limits. The height share belongs to the pane, so the latest call decides it.
void CSubCanvas::AddContent(CContent* pContent, int nMerge, int nHeightShare) {
  m_arContents.Add(pContent);
  if (nMerge == 1) {
    m_pMergeMan->m_arMembers.Add(pContent);
    pContent->SetSubCanvas(this, m_pMergeMan);
  } else {
    pContent->SetSubCanvas(this, nullptr);
  }
  m_nHeightShare = nHeightShare;
}

void CSubCanvas::RemoveContent(CContent* pContent) {
  for (INT_PTR i = 0; i < m_arContents.GetSize(); ++i) {
    if (m_arContents[i] == pContent) {
      m_arContents.RemoveAt(i);
      break;
    }
  }
  // Title records point at the content, so they go with it. The loop runs backwards because
  // RemoveAt shifts the later entries down, and one content may have several titles.
  for (INT_PTR i = m_arTitles.GetSize() - 1; i >= 0; --i) {
    if (m_arTitles[i]->pContent == pContent) {
      delete m_arTitles[i];
      m_arTitles.RemoveAt(i);
    }
  }
  if (m_arContents.GetSize() == 0) {
    // Deletes this pane: nothing of it may be touched after.
    static_cast<CCanvas*>(m_pParent)->RemoveSubCanvas(this);
  }
}

// A null code clears the titles. Otherwise the first content whose code matches, ignoring case,
// gets a title in the given colour, and an unknown code changes nothing. Both successful paths
// switch DrawTitle to the mode with separately coloured titles.
void CSubCanvas::AddTitle(LPCSTR lpszCode, COLORREF clr) {
  if (!lpszCode) {
    for (INT_PTR i = 0; i < m_arTitles.GetSize(); ++i) delete m_arTitles[i];
    m_arTitles.RemoveAll();
    m_cTitleMode = '1';
    return;
  }
  for (INT_PTR i = 0; i < m_arContents.GetSize(); ++i) {
    if (m_arContents[i]->m_strCode.CompareNoCase(lpszCode) == 0) {
      m_arTitles.Add(new _TITLE_CONTENT{m_arContents[i], clr});
      m_cTitleMode = '1';
      return;
    }
  }
}

// Leaves 5% of the height free at each end, at most 10 pixels above and 15 below, plus a text row
// on top when the canvas title mode is 0. A height of 400 loses 10 and 15, a height of 100 loses 5
// and 5. The character height comes from CreateAction, which must set it first.
CRect CSubCanvas::ValueRect(const CRect& r) const {
  const int h = r.bottom - r.top;
  const CCanvas* pCanvas = static_cast<const CCanvas*>(m_pParent);
  const double t = pCanvas && pCanvas->m_nTitleMode == 0 ? m_fCharHeight : 0;
  CRect out = r;
  out.top = r.top + static_cast<int>(std::min(0.05 * h, 10.0) + t);
  out.bottom = r.bottom - static_cast<int>(std::min(0.05 * h, 15.0));
  return out;
}

// Maps linearly with the maximum at the top: for rows 10 to 110 and a range of 0 to 50, the value
// 25 lands on row 60. CandleToPoints and PointToValue shrink the rectangle in the same way, and
// all three must stay in step or the cursor value drifts from the drawing.
Gdiplus::PointF CSubCanvas::ValueToPoint(const CContent* pContent, int nIndex, double x, double y,
                                         const CRect& rect) const {
  CRect r = rect;
  r.DeflateRect(2, 2);
  const CRect v = ValueRect(r);
  Gdiplus::PointF pt(0, 0);
  // An index of -1 asks for the row alone, as the value label does, and X stays 0.
  if (nIndex != -1) pt.X = Truncated(pContent->m_pXAxis->PixelOfPoint(nIndex, x, v));
  const double max = pContent->GetMaxValue(), min = pContent->GetMinValue();
  const double span = max - min;
  pt.Y = span > 0 && std::isfinite(span) ? Truncated(v.bottom - (y - min) / span * (v.bottom - v.top))
                                         : static_cast<float>(v.bottom);
  return pt;
}

// Uses the same mapping as ValueToPoint but rounds through RoundHalfUp instead of truncating, and
// treats the height as at least one pixel.
_CANDLE_POINTS CSubCanvas::CandleToPoints(const CContent* pContent, char cKind, int nIndex, double x, double dClose,
                                          double dOpen, double dHigh, double dLow, const CRect& rect) const {
  CRect r = rect;
  r.DeflateRect(2, 2);
  const CRect v = ValueRect(r);
  const double max = pContent->GetMaxValue(), min = pContent->GetMinValue();
  const double span = max - min;
  const double height = std::max(v.bottom - v.top, 1);
  auto row = [&](double p) {
    if (!(span > 0) || !std::isfinite(span)) return static_cast<float>(v.bottom);
    return static_cast<float>(RoundHalfUp(std::clamp(v.bottom - (p - min) / span * height, -1e7, 1e7)));
  };
  _CANDLE_POINTS out{};
  out.cKind = cKind;
  out.fX = static_cast<float>(RoundHalfUp(pContent->m_pXAxis->PixelOfPoint(nIndex, x, v)));
  out.fOpen = row(dOpen);
  out.fHigh = row(dHigh);
  out.fLow = row(dLow);
  out.fClose = row(dClose);
  return out;
}

// The inverse of ValueToPoint: with rows 10 to 110 and a range of 0 to 50, row 60 gives 25. Rows
// outside the value area extrapolate beyond the limits.
double CSubCanvas::PointToValue(const CContent* pContent, int nRow, const CRect& rect) const {
  CRect r = rect;
  r.DeflateRect(2, 2);
  const CRect v = ValueRect(r);
  const double max = pContent->GetMaxValue(), min = pContent->GetMinValue();
  int d = v.bottom - v.top;
  if (d <= 1) d = 1;
  return max - (max - min) * (nRow - v.top) / d;
}

// Finds the first content that does not share the first one's group. If the first has no group,
// that is simply the second content. Null means that one scale serves the whole pane.
CContent* CSubCanvas::SecondScaleContent() const {
  if (m_arContents.GetSize() < 2) return nullptr;
  const CMergeMan* pGroup = m_arContents[0]->m_pMergeMan;
  for (INT_PTR i = 1; i < m_arContents.GetSize(); ++i) {
    if (!pGroup || m_arContents[i]->m_pMergeMan != pGroup) return m_arContents[i];
  }
  return nullptr;
}

CString CSubCanvas::GetValueText(int nSecond, int nRow) const {
  if (m_arContents.GetSize() == 0) return CString();
  CContent* pContent = m_arContents[0];
  // A pane with a single scale answers a request for the second one with the first.
  if (nSecond) {
    if (CContent* pSecond = SecondScaleContent()) pContent = pSecond;
  }
  const double divisor = pContent->m_dYValueDivisor != 0 ? pContent->m_dYValueDivisor : 1.0;
  const double value = PointToValue(pContent, nRow, m_rcPane) / divisor;
  return FormatValue(value, pContent->m_nDecimals, pContent->m_nFractionBase, pContent->m_nFractionDigits, FALSE,
                     "");
}

// Builds in a fixed order: character sizes, content limits, group limits, then ticks and child
// actions, since each step reads what the one before has set.
CAction* CSubCanvas::CreateAction(CRect, CGDIpGraph* pGraph) {
  const CCanvas* pCanvas = static_cast<const CCanvas*>(m_pParent);
  CAction* pRoot = m_bIsLast ? new CAction : new CSubCanvasAction(pCanvas->m_clrGrid, m_rcPane);
  m_fCharWidth = pGraph->m_fCharWidth;
  m_fCharHeight = pGraph->m_fCharHeight;
  m_rcInner = m_rcPane;
  ExcludeYAxisStrip(pGraph, &m_rcInner, 0);
  // Every content must finish its limits, including the zero adjustment of histograms, before the
  // group merges them.
  for (INT_PTR i = 0; i < m_arContents.GetSize(); ++i) {
    m_arContents[i]->CalcMinMax();
    m_arContents[i]->AfterCaclMinMax();
  }
  m_pMergeMan->CalcMinMax();
  const CRect rcValue = ValueRect(m_rcInner);
  const CXAxisBase* pAxis = pCanvas->m_pXAxis;
  const int gap = pAxis ? pAxis->m_nSideGap : 2;
  // A pie has no value scale, so its contents go straight under the root without ticks or a y
  // axis.
  if (pAxis && pAxis->m_nKind == XAXIS_PIE) {
    m_rcInner.DeflateRect(gap, 0);
    for (INT_PTR i = 0; i < m_arContents.GetSize(); ++i) {
      if (CAction* p = m_arContents[i]->CreateAction(m_rcInner, pGraph)) pRoot->AddChild(p);
    }
    return pRoot;
  }
  if (m_arContents.GetSize() == 0) return pRoot;
  CContent* pFirst = m_arContents[0];
  CYTicks primary, secondary;
  BuildYTicks(pFirst, this, m_rcInner, rcValue, &primary);
  // With axes on both sides the first scale is shown on the right and the second on the left.
  // CContent::CreateAction uses this side for its value label.
  pFirst->SetYDSP(pCanvas->m_nYAxisSide == YAXIS_BOTH ? YAXIS_RIGHT : pCanvas->m_nYAxisSide);
  if (pCanvas->m_nYAxisSide == YAXIS_BOTH && m_arContents.GetSize() > 1) {
    if (CContent* pSecond = SecondScaleContent()) {
      BuildYTicks(pSecond, this, m_rcInner, rcValue, &secondary);
      pSecond->SetYDSP(YAXIS_LEFT);
    }
  }
  pRoot->AddChild(new CYAxisAction(ToARGB(pCanvas->m_clrGrid), ToARGB(pCanvas->m_clrGrid), m_rcPane,
                                   pCanvas->m_nGridMode, pCanvas->m_nGridType, primary, secondary));
  // The side gap is taken off only after the ticks are built, so they span the full inner width
  // while the contents keep clear of the edges.
  m_rcInner.DeflateRect(gap, 0);
  for (INT_PTR i = 0; i < m_arContents.GetSize(); ++i) {
    if (CAction* p = m_arContents[i]->CreateAction(m_rcInner, pGraph)) pRoot->AddChild(p);
  }
  return pRoot;
}

// Relies on the inner rectangle left by the last CreateAction. Mode '0' draws one string for all
// contents; otherwise the heading and each coloured title follow one another from left to right.
void CSubCanvas::DrawTitle(CGDIpGraph* pGraph) {
  const CCanvas* pCanvas = static_cast<const CCanvas*>(m_pParent);
  const float top = static_cast<float>(m_rcInner.top + 2);
  const float right = static_cast<float>(m_rcInner.right);
  // Measures, places at x and cuts at the inner right edge; true when cut.
  auto place = [&](const CString& text, float x, Gdiplus::RectF* out) {
    pGraph->MeasureText(out, text, '0');
    out->X = x;
    out->Y = top;
    // With the right edge at 200, a text 80 wide placed at 150 is cut to 50. The result tells the
    // title loop to stop.
    if (out->X + out->Width > right) {
      out->Width = right - out->X;
      out->Height += 1;
      return true;
    }
    return false;
  };
  if (m_cTitleMode == '0') {
    CString text = m_strTitle;
    // Only the first content is asked for the time, so it appears once.
    for (INT_PTR i = 0; i < m_arContents.GetSize(); ++i) m_arContents[i]->GetTextData(i == 0 ? 1 : 0, text);
    if (text.IsEmpty()) return;
    Gdiplus::RectF rc;
    place(text, static_cast<float>(m_rcInner.left), &rc);
    pGraph->DrawText(text, rc, '0');
    return;
  }
  float x = static_cast<float>(m_rcInner.left);
  bool cut = false;
  if (!m_strTitle.IsEmpty()) {
    CXAxisBase* pAxis = pCanvas->m_pXAxis;
    if (!pAxis) return;
    CString text;
    // A count of -1 marks a value axis; any other axis is used as a CXAxisTime. Without a usable
    // cursor position the method returns, and the coloured titles are left out too.
    if (pAxis->GetVisibleCount() != -1) {
      const int k = pAxis->GetCursorIndex();
      if (k < 0) return;
      auto* pTime = static_cast<CXAxisTime*>(pAxis);
      if (k >= pTime->m_arKeys.GetSize()) return;
      text = m_strTitle + " " + pTime->KeyText(pTime->m_arKeys[k]) + " ";
    } else {
      if (pAxis->m_nCursorX == -1 || pAxis->m_nCursorY == -1) return;
      CString value;
      pAxis->GetValueText(value, pAxis->m_nCursorX, TRUE);
      text = m_strTitle + " " + value + " ";
    }
    Gdiplus::RectF rc;
    cut = place(text, x, &rc);
    pGraph->DrawText(text, rc, '0');
    x = rc.X + rc.Width;
  }
  for (INT_PTR i = 0; i < m_arTitles.GetSize() && !cut; ++i) {
    CString text;
    m_arTitles[i]->pContent->GetTextData(0, text);
    Gdiplus::RectF rc;
    cut = place(text, x, &rc);
    pGraph->DrawTextColor(rc, m_arTitles[i]->clrText, '0', text);
    x = rc.X + rc.Width;
  }
}

}  // namespace miniplot
