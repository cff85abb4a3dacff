#pragma once
// The two-corner shapes, rectangle (kind 551) and ellipse (kind 552): dragged from one corner
// to the other, then moved whole or by an edge or corner. Both draw in XOR in two passes,
// first in the canvas's background colour, then in the style's colour, so the chart shows
// through a filled shape and drawing it again restores the screen.
//
// Chart form, after the drawing tools' part (version 1, 2): int64 key 1, int64 key 2, float
// value 2, float value 1, the 16-byte style. Forms of drawing-tool version (1, 1) keep the
// keys as doubles in the old date form (truncated, times 100).
#include <cstdint>

#include "stratlab/tools/draw_tool.h"

// 16 bytes, in the chart form and the tools' settings file.
struct SHAPE_STYLE {
  int32_t lineStyle = 0;  // a pen style
  int32_t lineColor = 0;  // line and fill
  int32_t lineWeight = 0;  // the pen is one wider
  int32_t fill = 1;  // 1 filled with the colour, 0 hollow
};
static_assert(sizeof(SHAPE_STYLE) == 16, "SHAPE_STYLE is a record of the chart form");

// A shape's style from its section of the tools' settings file, keys pPrefix + linestyle,
// linecolor (nColorMissing when absent), lineweight and extend (the fill); and back.
STRATLAB_API void LoadShapeStyle(const char* pSection, const char* pPrefix, int32_t nColorMissing, SHAPE_STYLE* pStyle);
STRATLAB_API void SaveShapeStyle(const char* pSection, const char* pPrefix, const SHAPE_STYLE& style);

class STRATLAB_API CCornerShape : public CDrawTool {
 public:
  ~CCornerShape() override;

  void Serialize(CArchive& ar) override;
  // Nothing when a corner's key does not convert.
  void Draw(CDC* pDC) override;
  int EditProperty(CCanvas* pCanvas) override;
  // Handles clipped to the pane's plotting rectangle.
  void DrawTracker(CDC* pDC) override;
  // A body drag inverts the bounding box; other drags draw the shape from the screen points.
  void DrawDragImage(CDC* pDC) override;
  int BeginPlace(CDC* pDC, CXPoint* pXPoint, int x, int y) override;
  int BeginDrag(CDC* pDC, CXPoint* pXPoint, int x, int y) override;
  int EndDrag(CDC* pDC) override;
  // With a factor, the source's values move up by GetValueOffset(factor).
  void CopyFrom(CToolObject* pSource, float fOffsetFactor) override;
  void GetCorners(LONGLONG* pKey1, double* pValue2, LONGLONG* pKey2, double* pValue1) override;
  void GetEndPoints(LONGLONG* pKey1, double* pValue1, LONGLONG* pKey2, double* pValue2) override;

  // The handles first (parts as the shape names them), then the outline (part 1).
  CDrawObject* HitTest(CPoint point) override;

  void SetCorners(LONGLONG llKey1, double dValue1, LONGLONG llKey2, double dValue2);
  LONGLONG GetKey1() const { return m_llKey1; }
  LONGLONG GetKey2() const { return m_llKey2; }
  float GetValue1() const { return m_fValue1; }
  float GetValue2() const { return m_fValue2; }
  SHAPE_STYLE& Style() { return m_Style; }
  // The hit tolerance: the weight index, at least 3.
  int HitTolerance() const { return m_Style.lineWeight > 3 ? m_Style.lineWeight : 3; }

 protected:
  void OnAnchorLost() override;
  void TakeScreenKeys() override;
  int32_t* LineColor() override { return &m_Style.lineColor; }
  // Named by string nNameString; nHandleParts: the hit part of each handle, in HandlePoints'
  // order.
  CCornerShape(int nObjectKind, CSubCanvas* pSubCanvas, UINT nNameString, const int (&nHandleParts)[4]);

  // The shape on the DC with the pen and brush selected.
  virtual void DrawShape(CDC* pDC, int x1, int y1, int x2, int y2) = 0;
  // The style's sheet: 1 and the new style on OK.
  virtual int RunSheet(CCanvas* pCanvas, SHAPE_STYLE* pStyle) = 0;
  // RunSheet through a shape sheet of the class, on the style as m_Record.
  template <class Sheet>
  int RunStyleSheet(CCanvas* pCanvas, SHAPE_STYLE* pStyle) {
    Sheet sheet(GetDisplayName(), pCanvas);
    return RunRecordSheet(sheet, pStyle) ? 1 : 0;
  }
  // The points of the handles for corners (x1, y1) and (x2, y2).
  virtual void HandlePoints(int x1, int y1, int x2, int y2, CPoint* pOut) = 0;
  // 1 when point lies within nTolerance of the outline through the corners and handles.
  virtual bool NearOutline(int x1, int y1, int x2, int y2, const CPoint* pHandles, CPoint point, int nTolerance) = 0;
  // The screen corners from the keys and values; false when a key does not convert.
  bool CornersToScreen(int* pX1, int* pY1, int* pX2, int* pY2);

  void MakeGdi(bool bBodyDrag);
  void DeleteGdi();
  // The shape in the background objects, then the colour objects, clipped to the pane.
  void DrawPasses(CDC* pDC, int x1, int y1, int x2, int y2, bool bColourFirst);

  HPEN m_hPen = nullptr;
  HBRUSH m_hBrush = nullptr;
  HPEN m_hBackPen = nullptr;
  HBRUSH m_hBackBrush = nullptr;
  LONGLONG m_llKey1 = 0;
  LONGLONG m_llKey2 = 0;
  float m_fValue2 = 0;
  float m_fValue1 = 0;
  SHAPE_STYLE m_Style;

 private:
  int m_nHandleParts[4];
};
