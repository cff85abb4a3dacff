#pragma once
// The line tools of family 501 (with their bases CHelpTool and CHelpTool3rdPoint) that the
// canvas handles by class: the horizontal line (one value across its pane), the price line
// (a horizontal line the user drags to pick a value), the two-point trend line, and the
// vertical line at one bar across all panes, which is also the point-tracking line.
#include <memory>

#include "formulacore/engine.h"
#include "stratlab/tools/help_tool_3rd_point.h"

class CArchive;

// The style a formula's trend lines take: pen, weight, colour, extensions and whether the
// line shows its value.
struct TREND_LINE_STYLE {
  COLORREF color = 0x000000;
  int penStyle = 0;  // 0 solid .. 4
  int weight = 1;
  int extendLeft = 0;
  int extendRight = 0;
  int displayValue = 1;
};

// The built-in trend-line defaults.
STRATLAB_API void LoadTrendLineDefaults(TREND_LINE_STYLE* pStyle);

class STRATLAB_API CHorzLine : public CHelpTool {
 public:
  explicit CHorzLine(CChartObject* pOwner = nullptr) : CHorzLine(TOOL_KIND_HORZ_LINE, pOwner) {}

  // Takes the owner's value at y (x needs no bar); 1.
  int BeginPlace(CDC* pDC, CXPoint* pXPoint, int x, int y) override;
  // The line follows the pointer's y; non-zero when the value changed.
  int DragTo(CDC* pDC, CXPoint* pXPoint, int x, int y) override;
  // The line stays, dragged or not: 1.
  int EndDrag(CDC* pDC) override;
  void Draw(CDC* pDC) override;
  CDrawObject* HitTest(CPoint point) override;
  CString GetName() override { return "HorzLine"; }

  double GetValue() const { return m_Points[0].value; }
  void SetValue(double dValue) { SetToolPoint(0, m_Points[0].stamp, dValue); }
  // The line's row; 0 without an owner.
  int GetLineY();

 protected:
  CHorzLine(int nObjectKind, CChartObject* pOwner) : CHelpTool(nObjectKind, pOwner) { m_nAxisLock = TOOL_AXIS_VERTICAL_ONLY; }
};

class STRATLAB_API CPriceLine : public CHorzLine {
 public:
  explicit CPriceLine(CChartObject* pOwner = nullptr) : CHorzLine(TOOL_KIND_PRICE_LINE, pOwner) {}

  // 1 until the line's first move after its placement.
  int IsFirstMove() const { return m_bFirstMove; }
  // The first move after the placement draws the line's outline once (and erases the
  // handles); 1. Later moves follow the pointer's y.
  int DragTo(CDC* pDC, CXPoint* pXPoint, int x, int y) override;
  // 1 when dragging the line widens its owner's range to the pointer; on by default.
  int GetAutoRange() const { return m_bAutoRange; }
  void SetAutoRange(int bOn) { m_bAutoRange = bOn; }
  // The value under the point becomes the tip's.
  void UpdateValueTip(CPoint pt);
  double GetTipValue() const { return m_dTipValue; }
  // Whether the line is the default price line of its series.
  void SetEnableDefaultFlag(int bEnable) { m_bDefault = bEnable; }
  int GetEnableDefaultFlag() const { return m_bDefault; }
  // 1 when the point lies on the line (which then takes the double click), else 0.
  int OnDoubleClick(CPoint pt);
  CString GetName() override { return "PriceLine"; }

 private:
  int m_bFirstMove = 1;
  int m_bAutoRange = 1;
  int m_bDefault = 1;
  double m_dTipValue = 0;
};

class STRATLAB_API CTrendLine : public CHelpTool {
 public:
  explicit CTrendLine(CChartObject* pOwner = nullptr) : CHelpTool(TOOL_KIND_TREND_LINE, pOwner) {
    m_nHitPart = TOOL_HIT_SECOND;
  }

  // Both points at the bar under x and the value at y; 0 when no bar lies under x or its
  // key is outside the range.
  int BeginPlace(CDC* pDC, CXPoint* pXPoint, int x, int y) override;
  // The screen points from the keys and values, and the drag's frame; 1.
  int BeginDrag(CDC* pDC, CXPoint* pXPoint, int x, int y) override;
  // The keys and values back from the screen points; 0 for a line placed by a click.
  int EndDrag(CDC* pDC) override;
  // The XOR line between the screen points.
  void DrawDragImage(CDC* pDC) override;
  void Draw(CDC* pDC) override;
  // Handles at both ends, inverted: drawn twice they are gone.
  void DrawTracker(CDC* pDC) override;
  // Near an end: that end (6 or 9); on the line: the body (1).
  CDrawObject* HitTest(CPoint point) override;
  CString GetName() override { return "TrendLine"; }

  // ---- Drawn by a formula ----
  // Places the line from the engine's record with the style: each end at its bar's key in
  // the owner's bars when both bar indices are 0 or more, else at its date and time; the
  // pen from the record's style code (1..5, else solid), the weight from its size (at most
  // 5), colour, extensions and line id from the record.
  void SetFormulaDrawing(const TrendLine* pRecord, const TREND_LINE_STYLE* pStyle);
  // The line as the engine's record (owned by the line, rebuilt on each call).
  TrendLine* GetFormulaDrawing();
  void SetFormulaBarCount(int nCount) override { m_nFormulaBarCount = nCount; }
  int IsFormulaDrawingCurrent() override { return IsBarCountCurrent(m_nFormulaBarCount); }
  const TREND_LINE_STYLE& GetStyle() const { return m_Style; }
  int GetFormulaLineId() const { return m_nFormulaId; }

 private:
  TREND_LINE_STYLE m_Style;
  int m_nFormulaId = -1;
  int m_nFormulaBarCount = 0;
  std::unique_ptr<TrendLine> m_pDrawing;
};

class STRATLAB_API CVerticalLine : public CHelpTool {
 public:
  explicit CVerticalLine(CCanvas* pCanvas = nullptr, int nObjectKind = TOOL_KIND_VERT_LINE);

  // At the bar under x (x snaps to it); 0 when no bar lies under x.
  int BeginPlace(CDC* pDC, CXPoint* pXPoint, int x, int y) override;
  // The line's x anew; 1.
  int BeginDrag(CDC* pDC, CXPoint* pXPoint, int x, int y) override;
  // The line goes to the bar under x; non-zero when that bar differs.
  int DragTo(CDC* pDC, CXPoint* pXPoint, int x, int y) override;
  int EndDrag(CDC* pDC) override;
  // The x of the line's stamp anew; non-zero when it moved.
  int SyncX(CXPoint* pXPoint);
  LONGLONG GetDateTime() override { return m_Points[0].stamp; }
  void Draw(CDC* pDC) override;
  CDrawObject* HitTest(CPoint point) override;
  CString GetName() override { return "VertLine"; }

  void SetDateTime(LONGLONG llStamp) { SetToolPoint(0, llStamp, 0); }
  void SetXPos(int x) { m_nX = x; }
  int GetXPos() const { return m_nX; }
  // The line's top end: its x and the top of the canvas's pane area.
  CPoint GetStartPoint();
  // Moves the line to the bar under x (without drawing).
  void MoveToX(int x, int nReserved = 0);
  // The line and a box with its date and time beside its foot.
  void DrawWithLabel(CDC* pDC);
  // The line of the older chart forms: the date (YYYYMMDD) and the time (hhmmss) as two
  // 32-bit integers.
  void LoadDateTime(CArchive& ar);

 private:
  // The rectangle the line runs through: the canvas's panes, or the tool's pane.
  CRect GetLineRect();
  int m_nX = INT32_MIN;  // none yet
};
