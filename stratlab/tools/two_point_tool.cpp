/*
 * Keeps a chart tool that is defined by two points, each a 64-bit key across and a float price
 * upwards, and converts them to and from screen pixels. Placing puts both points on one spot; a
 * drag then works on screen points taken from the stored ones, and ends by handing the stored
 * fields over for update or by restoring the saved anchors. Pens made at the start of a drag last
 * until one of those two endings. The drawing helpers take the actual figure as a callback, and
 * the archive helpers read two key formats but write one.
 */
#include "stratlab/tools/two_point_tool.h"

#include "platform/afxarch.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/series/hittest.h"

// The screen points are laid out as x1, y1, x2, y2, so 0 and 2 are the horizontal ones. The prices
// stay unchanged.
void CTwoPointTool::TakeScreenKeys() {
  XToKey(m_ScreenPoints[0], &m_llStartKey);
  XToKey(m_ScreenPoints[2], &m_llEndKey);
}

int CTwoPointTool::BeginPlace(CDC* pDC, CXPoint* pXPoint, int x, int y) {
  CHelpTool::BeginPlace(pDC, pXPoint, x, y);
  return PlaceBothAt(pXPoint, x, y);
}

int CTwoPointTool::BeginDrag(CDC* pDC, CXPoint* pXPoint, int x, int y) {
  CHelpTool::BeginDrag(pDC, pXPoint, x, y);
  // These pens stay alive for the whole drag; EndDrag or OnAnchorLost deletes them.
  MakePens();
  int x1 = 0, x2 = 0;
  KeysToX(m_llStartKey, &x1, m_llEndKey, &x2);
  SetScreenPoints(x1, ValueToY(m_fStartPrice), x2, ValueToY(m_fEndPrice));
  // After the screen points: the frame keeps their extent for a body drag held in the range.
  PrepareDrag(pXPoint);
  PrepareValueTip(pDC, x, y);
  return 1;
}

int CTwoPointTool::EndDrag(CDC* pDC) {
  DeletePens();
  return EndPointsDrag(pDC, &m_llStartKey, &m_fStartPrice, &m_llEndKey, &m_fEndPrice);
}

// Ends a drag without its result: the anchors go back to the saved ones, and the pens are deleted
// here because EndDrag is not called from this path.
void CTwoPointTool::OnAnchorLost() {
  TakeSavedAnchors();
  DeletePens();
}

void CTwoPointTool::DrawTracker(CDC* pDC) { DrawPointHandles(pDC); }

void CTwoPointTool::GetEndPoints(LONGLONG* pKey1, double* pValue1, LONGLONG* pKey2, double* pValue2) {
  EndPointsTo(pKey1, pValue1, pKey2, pValue2, false);
}

// Null outputs are skipped. bEndPriceFirst swaps the prices but not the keys: points (100, 5) and
// (200, 9) come out as (100, 9) and (200, 5).
void CTwoPointTool::EndPointsTo(LONGLONG* pKey1, double* pValue1, LONGLONG* pKey2, double* pValue2, bool bEndPriceFirst) const {
  if (pKey1) *pKey1 = m_llStartKey;
  if (pValue1) *pValue1 = bEndPriceFirst ? m_fEndPrice : m_fStartPrice;
  if (pKey2) *pKey2 = m_llEndKey;
  if (pValue2) *pValue2 = bEndPriceFirst ? m_fStartPrice : m_fEndPrice;
}

// Prices are kept as float, so a double loses digits beyond about seven significant ones.
void CTwoPointTool::SetPoints(LONGLONG llStart, double dStartPrice, LONGLONG llEnd, double dEndPrice) {
  m_llStartKey = llStart;
  m_llEndKey = llEnd;
  m_fStartPrice = static_cast<float>(dStartPrice);
  m_fEndPrice = static_cast<float>(dEndPrice);
}

void CTwoPointTool::SetPrices(double dStartPrice, double dEndPrice) {
  m_fStartPrice = static_cast<float>(dStartPrice);
  m_fEndPrice = static_cast<float>(dEndPrice);
}

void CTwoPointTool::InvertHandles(CDC* pDC, const CRect& clip, CPoint first, CPoint second) {
  if (!pDC || clip.IsRectEmpty()) return;
  for (const CPoint& p : {first, second}) InvertHandleIn(pDC, clip, p);
}

void CTwoPointTool::DrawStoredFigure(CDC* pDC, const std::function<void(int, int, int, int)>& figure) {
  int x1 = 0, x2 = 0;
  // Leaving before MakePens means there are no pens to delete when the keys have no screen
  // position.
  if (!pDC || !KeysToX(m_llStartKey, &x1, m_llEndKey, &x2)) return;
  MakePens();
  figure(x1, ValueToY(m_fStartPrice), x2, ValueToY(m_fEndPrice));
  DeletePens();
}

// Draws from the screen points of the drag, not the stored anchors. Pass bPensMade as true when
// the pens already exist, so that they are neither made twice nor deleted under the running drag.
// The labels are hidden even without a device context.
void CTwoPointTool::DrawDragFigure(CDC* pDC, bool bPensMade, const std::function<void(int, int, int, int)>& figure) {
  SetLabelsVisible(0);
  if (!pDC) return;
  if (!bPensMade) MakePens();
  figure(m_ScreenPoints[0], m_ScreenPoints[1], m_ScreenPoints[2], m_ScreenPoints[3]);
  if (!bPensMade) DeletePens();
}

void CTwoPointTool::DrawPointHandles(CDC* pDC) {
  int x1 = 0, x2 = 0;
  if (!pDC || !KeysToX(m_llStartKey, &x1, m_llEndKey, &x2)) return;
  InvertHandles(pDC, GetClipRect(), CPoint(x1, ValueToY(m_fStartPrice)), CPoint(x2, ValueToY(m_fEndPrice)));
}

// Succeeds only for a point inside the pane, where PtInRect leaves out the right and bottom edges.
// On false the Y outputs are not set.
bool CTwoPointTool::StoredPointsAround(CPoint point, int* pX1, int* pY1, int* pX2, int* pY2) {
  const CRect pane = GetClipRect();
  if (pane.IsRectEmpty() || !pane.PtInRect(point) || !KeysToX(m_llStartKey, pX1, m_llEndKey, pX2)) return false;
  *pY1 = ValueToY(m_fStartPrice);
  *pY2 = ValueToY(m_fEndPrice);
  return true;
}

// The start point is tested first, so it wins when both points coincide, as they do right after
// PlaceBothAt. On a miss m_nHitPart keeps its value.
bool CTwoPointTool::HitPointHandle(CPoint point, int nTolerance, int x1, int y1, int x2, int y2, int nStartPart) {
  if (CPtInRegion::PtNearPoint(CPoint(x1, y1), point, nTolerance))
    m_nHitPart = nStartPart;
  else if (CPtInRegion::PtNearPoint(CPoint(x2, y2), point, nTolerance))
    m_nHitPart = TOOL_HIT_SECOND;
  else
    return false;
  return true;
}

// Both points are set even when the key turns out to be out of range; only the result tells the
// caller.
int CTwoPointTool::PlaceBothAt(CXPoint* pXPoint, int x, int y) {
  m_fStartPrice = m_fEndPrice = static_cast<float>(YToValue(y));
  LONGLONG key = 0;
  XToKey(x, &key, pXPoint);
  m_llStartKey = m_llEndKey = key;
  return IsKeyInRange(m_llStartKey);
}

void CTwoPointTool::TakeScreenPoints() { ScreenPointsTo(&m_llStartKey, &m_fStartPrice, &m_llEndKey, &m_fEndPrice); }

void CTwoPointTool::TakeSavedAnchors() { SavedAnchorsTo(&m_llStartKey, &m_fStartPrice, &m_llEndKey, &m_fEndPrice); }

// This tool takes the old position and the source is the one that moves. With prices 10 and 12 and
// an offset of 0.5, the copy keeps 10 and 12 while the source gets 10.5 and 12.5.
void CTwoPointTool::CopyPoints(CTwoPointTool* pSource, float fOffsetFactor) {
  m_llStartKey = pSource->m_llStartKey;
  m_llEndKey = pSource->m_llEndKey;
  m_fStartPrice = pSource->m_fStartPrice;
  m_fEndPrice = pSource->m_fEndPrice;
  if (fOffsetFactor == 0.0f) return;
  // Computed once before either price changes, so both ends shift equally.
  const double offset = pSource->GetValueOffset(fOffsetFactor);
  pSource->m_fStartPrice = static_cast<float>(pSource->m_fStartPrice + offset);
  pSource->m_fEndPrice = static_cast<float>(pSource->m_fEndPrice + offset);
}

void CTwoPointTool::ReadKeys(CArchive& ar, bool bInt64) {
  if (bInt64) {
    int64_t start = 0, end = 0;
    ar >> start >> end;
    m_llStartKey = start;
    m_llEndKey = end;
  } else {
    double start = 0, end = 0;
    ar >> start >> end;
    // Older keys are doubles in units 100 times larger. The fraction is cut off before
    // multiplying, so 1234.9 becomes 123400.
    m_llStartKey = static_cast<LONGLONG>(start) * 100;
    m_llEndKey = static_cast<LONGLONG>(end) * 100;
  }
}

void CTwoPointTool::WritePoints(CArchive& ar) {
  // The end price goes before the start price; ReadPoints relies on this order.
  ar << static_cast<int64_t>(m_llStartKey) << static_cast<int64_t>(m_llEndKey) << m_fEndPrice << m_fStartPrice;
}

bool CTwoPointTool::SerializeWithPoints(CArchive& ar, int nLastDoubleMinor) {
  // The qualified name avoids virtual dispatch, which could lead back into a derived Serialize
  // that called this method.
  CTwoPointTool::Serialize(ar);
  if (ar.IsStoring()) {
    WritePoints(ar);
    return true;
  }
  // With nLastDoubleMinor 3, version 1.3 is read as doubles and 1.4 as 64-bit integers, as is any
  // version with a major above 1.
  ReadPoints(ar, m_nStoredMajor > 1 || m_nStoredMinor > nLastDoubleMinor);
  return false;
}

void CTwoPointTool::ReadPoints(CArchive& ar, bool bInt64) {
  ReadKeys(ar, bInt64);
  ar >> m_fEndPrice >> m_fStartPrice;
}
