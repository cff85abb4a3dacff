#pragma once
// CTwoPointTool, what the line tools drawn between a start and an end point share: the two
// date-time keys and float prices, a colour change that erases and redraws the tool on the
// view, the handles at the points, placing both points at a press, taking them back from the
// screen points after a drag or from the saved anchors, and the copy rule (with a factor the
// source's prices move up by GetValueOffset(factor), so the copy keeps the place).
#include "stratlab/tools/help_tool.h"

class STRATLAB_API CTwoPointTool : public CHelpTool {
 public:
  explicit CTwoPointTool(int nObjectKind) : CHelpTool(nObjectKind) {}

  // 0 for the colour it has; else erased, recoloured and redrawn on the view, 1.
  int SetColor(COLORREF clr, CCanvas* pCanvas) override;
  void ResetDateRange(LONGLONG llFrom, LONGLONG llTo) override;

  void SetPoints(LONGLONG llStart, double dStartPrice, LONGLONG llEnd, double dEndPrice);
  LONGLONG GetStartKey() const { return m_llStartKey; }
  LONGLONG GetEndKey() const { return m_llEndKey; }
  float GetStartPrice() const { return m_fStartPrice; }
  float GetEndPrice() const { return m_fEndPrice; }

  // 7 x 7 squares inverted around the points, inside the clip rectangle (edges included).
  static void InvertHandles(CDC* pDC, const CRect& clip, CPoint first, CPoint second);

 protected:
  // The style's line colour.
  virtual int32_t* LineColor() = 0;
  // Handles at the points from the stored keys and prices.
  void DrawPointHandles(CDC* pDC);
  // Both points at the press; 1 when the start key lies in the range.
  int PlaceBothAt(CXPoint* pXPoint, int x, int y);
  // Prices and keys from the screen points.
  void TakeScreenPoints();
  // Keys and prices from the saved anchors.
  void TakeSavedAnchors();
  // The source's points; with a factor the source moves up.
  void CopyPoints(CTwoPointTool* pSource, float fOffsetFactor);
  // Reads the two keys: int64 each, or (old forms) doubles truncated and times 100.
  void ReadKeys(CArchive& ar, bool bInt64);

  LONGLONG m_llStartKey = 0;
  LONGLONG m_llEndKey = 0;
  float m_fStartPrice = 0;
  float m_fEndPrice = 0;
};
