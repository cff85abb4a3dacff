#pragma once
// The line tools of family 501 (with their bases CHelpTool and CHelpTool3rdPoint) that the
// canvas handles by class: the horizontal line (one value across its pane), the price line
// (a horizontal line the user drags to pick a value), the two-point trend line, and the
// vertical line at one bar across all panes, which is also the point-tracking line.
#include <memory>

#include "stratlab/tools/help_tool_3rd_point.h"
#include "stratlab/tools/lines/trend_line.h"

class CArchive;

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
