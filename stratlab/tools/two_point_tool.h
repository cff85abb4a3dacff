#pragma once
// CTwoPointTool, what the line tools drawn between a start and an end point share: the two
// date-time keys and float prices, a colour change that erases and redraws the tool on the
// view, the handles at the points, placing both points at a press, taking them back from the
// screen points after a drag or from the saved anchors, and the copy rule (with a factor the
// source's prices move up by GetValueOffset(factor), so the copy keeps the place).
//
// It also holds the drag protocol most of them follow: place both points at the press, drag
// between screen points with the tool's pens made for the drag, take the points back at the
// end; a tool whose step differs overrides it and says why.
#include <functional>

#include "stratlab/tools/help_tool.h"

class STRATLAB_API CTwoPointTool : public CHelpTool {
 public:
  // The drag image is drawn again when the anchors were restored.
  explicit CTwoPointTool(int nObjectKind) : CHelpTool(nObjectKind) { SetRestoreRedraw(TOOL_RESTORE_REDRAW_RESTORED); }

  // Both points at the press (PlaceBothAt).
  int BeginPlace(CDC* pDC, CXPoint* pXPoint, int x, int y) override;
  // The tip buffer, the drag's frame and the pens; the screen points from the stored ones; the
  // tip; 1.
  int BeginDrag(CDC* pDC, CXPoint* pXPoint, int x, int y) override;
  // The pens go; a new tool not yet moved answers 0; else the points from the screen, the tool
  // and its handles drawn, 1.
  int EndDrag(CDC* pDC) override;
  // Handles at the stored points.
  void DrawTracker(CDC* pDC) override;
  // Start key, start price, end key, end price.
  void GetEndPoints(LONGLONG* pKey1, double* pValue1, LONGLONG* pKey2, double* pValue2) override;

  void SetPoints(LONGLONG llStart, double dStartPrice, LONGLONG llEnd, double dEndPrice);
  void SetPrices(double dStartPrice, double dEndPrice);
  LONGLONG GetStartKey() const { return m_llStartKey; }
  LONGLONG GetEndKey() const { return m_llEndKey; }
  float GetStartPrice() const { return m_fStartPrice; }
  float GetEndPrice() const { return m_fEndPrice; }

  // 7 x 7 squares inverted around the points, inside the clip rectangle (edges included).
  static void InvertHandles(CDC* pDC, const CRect& clip, CPoint first, CPoint second);

 protected:
  // The style's line colour.
  int32_t* LineColor() override = 0;
  // The pens (and brushes) the tool draws with, made for a drag and deleted after; none here.
  virtual void MakePens() {}
  virtual void DeletePens() {}
  // The saved anchors come back and the pens go.
  void OnAnchorLost() override;
  void TakeScreenKeys() override;
  // The figure at the stored points, in pens made for it; nothing when a key has no x.
  void DrawStoredFigure(CDC* pDC, const std::function<void(int, int, int, int)>& figure);
  // Labels off; the figure at the screen points, in the drag's pens when they are made
  // (bPensMade), else in pens made for it.
  void DrawDragFigure(CDC* pDC, bool bPensMade, const std::function<void(int, int, int, int)>& figure);
  // Handles at the points from the stored keys and prices.
  void DrawPointHandles(CDC* pDC);
  // The start of a hit test at the stored points: false (nothing hit) when the clip rectangle
  // is empty or misses the point, or a key has no x; else true and the points on the screen.
  bool StoredPointsAround(CPoint point, int* pX1, int* pY1, int* pX2, int* pY2);
  // A point's handle within nTolerance of the point: true with the part set, nStartPart at the
  // start point (the start first), TOOL_HIT_SECOND at the end point.
  bool HitPointHandle(CPoint point, int nTolerance, int x1, int y1, int x2, int y2, int nStartPart = TOOL_HIT_FIRST);
  // Both points at the press; 1 when the start key lies in the range.
  int PlaceBothAt(CXPoint* pXPoint, int x, int y);
  // Prices and keys from the screen points.
  void TakeScreenPoints();
  // Keys and prices from the saved anchors.
  void TakeSavedAnchors();
  // The source's points; with a factor the source moves up.
  void CopyPoints(CTwoPointTool* pSource, float fOffsetFactor);
  // The base copy; from another tool of the class also the points (CopyPoints), and that tool
  // for the rest of the copy (else null).
  template <class Tool>
  Tool* CopyPointsOf(CToolObject* pSource, float fOffsetFactor) {
    CHelpTool::CopyFrom(pSource, fOffsetFactor);
    auto* source = dynamic_cast<Tool*>(pSource);
    if (!source || source == this) return nullptr;
    CopyPoints(source, fOffsetFactor);
    return source;
  }
  // Reads the two keys: int64 each, or (old forms) doubles truncated and times 100.
  void ReadKeys(CArchive& ar, bool bInt64);
  // The points as most tools store them: int64 start and end key, float end and start price.
  void WritePoints(CArchive& ar);
  // The base part, then the points: written (true), or read with the keys as doubles up to
  // version (1, nLastDoubleMinor) (false). The tool's own record follows either way.
  bool SerializeWithPoints(CArchive& ar, int nLastDoubleMinor);
  // Reads them back; the keys as ReadKeys.
  void ReadPoints(CArchive& ar, bool bInt64);
  // The keys with both prices, the end price with the start key when bEndPriceFirst.
  void EndPointsTo(LONGLONG* pKey1, double* pValue1, LONGLONG* pKey2, double* pValue2, bool bEndPriceFirst) const;

  LONGLONG m_llStartKey = 0;
  LONGLONG m_llEndKey = 0;
  float m_fStartPrice = 0;
  float m_fEndPrice = 0;
};
