#pragma once
// The line tools of family 501 (with their bases CHelpTool and CHelpTool3rdPoint) that the
// canvas handles by class: the horizontal line (one value across its pane), the price line
// of the chart's container (price_line.h), the two-point trend line, and the vertical line
// at one bar across all panes, which is also the point-tracking line.
#include <cstdint>
#include <memory>

#include "stratlab/tools/help_tool_3rd_point.h"
#include "stratlab/tools/lines/price_line.h"
#include "stratlab/tools/lines/trend_line.h"

class CArchive;

// The horizontal line's display settings (stored in chart forms) and the sheet's edit copy
// of its value.
struct HorzLineStyle {
  int32_t color = 0;
  int32_t weight = 0;  // the pen is one wider
  int32_t showValue = 1;
  int32_t valueAtRight = 0;
  double value = 0;
};

// HORZLINE_SECTION of the defaults file: colour, weight and the label switches (black, 1
// pixel, labelled at the left edge when a key is missing).
STRATLAB_API void LoadHorzLineDefaults(HorzLineStyle* pStyle);
STRATLAB_API void SaveHorzLineDefaults(const HorzLineStyle& style);

class CHorzPosValueTipWnd;

// CHorizontalLine (kind 502): one value across its pane, labelled with that value just above
// the line at the left or right edge; while it is dragged, value tips ride on the pane's
// y-axis areas. Chart form after the line tools' part (version 1.2): float value, colour,
// weight, show value, value at right; 1.1 holds only colour and weight after the value.
class STRATLAB_API CHorizontalLine : public CHelpTool {
  DECLARE_DYNCREATE(CHorizontalLine)

 public:
  explicit CHorizontalLine(CChartObject* pOwner = nullptr) : CHorizontalLine(TOOL_KIND_HORZ_LINE, pOwner) {}
  ~CHorizontalLine() override;

  void Serialize(CArchive& ar) override;
  // The line in XOR across the plotting rectangle, and the label when labels are on.
  void Draw(CDC* pDC) override;
  // The line only, in XOR.
  void DrawDragImage(CDC* pDC) override;
  // One handle at half the plotting rectangle's right edge.
  void DrawTracker(CDC* pDC) override;
  // Inside the plotting rectangle and within max(weight, 3) pixels of the line.
  CDrawObject* HitTest(CPoint point) override;
  // The sheet with the style and the value; on OK both come back and the canvas redraws.
  int EditProperty(CCanvas* pCanvas) override;

  // The value at y; 1 (no bar is needed).
  int BeginPlace(CDC* pDC, CXPoint* pXPoint, int x, int y) override;
  // The line at its value, its pens and the axis tips the canvas's YAxisMode asks; the grab
  // offset keeps the line's distance to the mouse. 1.
  int BeginDrag(CDC* pDC, CXPoint* pXPoint, int x, int y) override;
  // Only vertical moves count; non-zero when the line moved.
  int DragTo(CDC* pDC, CXPoint* pXPoint, int x, int y) override;
  // Tips and pens gone, the value from the line's row, the line and its handle drawn; 1, so
  // a click places a line at the clicked value.
  int EndDrag(CDC* pDC) override;
  // The source's value and style; with a factor the source moves up by GetValueOffset.
  void CopyFrom(CToolObject* pSource, float fOffsetFactor) override;

  double GetValue() const { return m_fValue; }
  // The value, also kept as the tool's one point for the canvas's range checks.
  void SetValue(double dValue) {
    m_fValue = static_cast<float>(dValue);
    SetToolPoint(0, 0, m_fValue);
  }
  // The line's row; 0 without an owner.
  int GetLineY();
  const HorzLineStyle& GetStyle() const { return m_Style; }
  HorzLineStyle& Style() { return m_Style; }
  CHorzPosValueTipWnd* GetRightTip() const { return m_pRightTip; }
  CHorzPosValueTipWnd* GetLeftTip() const { return m_pLeftTip; }
  // The value at the line's row in the pane's scale and in the second scale of its axis
  // (exchanged when that scale's series is not on the left), with their decimals.
  void GetAxisValues(double& dOwnValue, double& dOtherValue, int& nOwnDecimals, int& nOtherDecimals);
  void UpdateAxisTips();
  // The label text of a value: the symbol's notation and decimals, else plain decimals.
  CString ValueText(double dValue, int nDecimals);

 protected:
  int32_t* LineColor() override { return &m_Style.color; }
  CHorizontalLine(int nObjectKind, CChartObject* pOwner);
  void DestroyTips();
  void MakePens();
  void DeletePens();
  // The XOR line at y across the rectangle.
  void DrawLine(CDC* pDC, const CRect& rect, int y);

  HPEN m_hPen = nullptr;
  HPEN m_hBackPen = nullptr;
  CHorzPosValueTipWnd* m_pRightTip = nullptr;
  CHorzPosValueTipWnd* m_pLeftTip = nullptr;
  int m_nGrabOffset = 0;
  float m_fValue = 0;
  HorzLineStyle m_Style;
};

// The vertical line's display settings (stored in chart forms).
struct VertLineStyle {
  int32_t color = 0;
  int32_t weight = 0;  // the pen is one wider
  int32_t showDate = 1;
  int32_t dateAtBottom = 0;
};

// VERTLINE_SECTION of the defaults file (black, 1 pixel, the date at the top when a key is
// missing).
STRATLAB_API void LoadVertLineDefaults(VertLineStyle* pStyle);
STRATLAB_API void SaveVertLineDefaults(const VertLineStyle& style);

// CVerticalLine (kind 503): one bar across all panes of its canvas, which keeps it in its own
// list, with the bar's date written upwards just left of the line and a date tip on the x
// axis while it is dragged. The point-tracking line (kind 605) is one too, drawn as a thin
// inverted line with its date in a box at its foot. Chart form after the line tools' part
// (version 1.3): int64 date-time, colour, weight, show date, date at bottom; 1.1 and 1.2 hold
// the date-time as a double (truncated, times 100).
class STRATLAB_API CVerticalLine : public CHelpTool {
  DECLARE_DYNCREATE(CVerticalLine)

 public:
  explicit CVerticalLine(CCanvas* pCanvas = nullptr, int nObjectKind = TOOL_KIND_VERT_LINE);
  ~CVerticalLine() override;

  void Serialize(CArchive& ar) override;
  // The valid range from the bars, the date-time under x; 0 when no bar lies under x.
  int BeginPlace(CDC* pDC, CXPoint* pXPoint, int x, int y) override;
  // Pens, the date tip (unless the x axis is hidden), the valid x range and the drag bounds
  // from the first to the last bar. 1.
  int BeginDrag(CDC* pDC, CXPoint* pXPoint, int x, int y) override;
  // Whole bars, only horizontal moves count; non-zero when the line went to another bar.
  int DragTo(CDC* pDC, CXPoint* pXPoint, int x, int y) override;
  // The tip and pens gone, the date-time from the line's x, the line and its handle drawn. 1.
  int EndDrag(CDC* pDC) override;
  void DrawDragImage(CDC* pDC) override { DrawWithLabel(pDC); }
  // The x of the line's stamp anew; non-zero when it moved.
  int SyncX(CXPoint* pXPoint);
  LONGLONG GetDateTime() override { return m_Points[0].stamp; }
  // Nothing without bars or where the date-time has no x.
  void Draw(CDC* pDC) override;
  // One handle halfway down the panes.
  void DrawTracker(CDC* pDC) override;
  // Within max(weight, 3) pixels of the line across the panes.
  CDrawObject* HitTest(CPoint point) override;
  CString GetName() override;
  int EditProperty(CCanvas* pCanvas) override;
  void CopyFrom(CToolObject* pSource, float fOffsetFactor) override;

  void SetDateTime(LONGLONG llStamp) { SetToolPoint(0, llStamp, 0); }
  void SetXPos(int x) { m_nX = x; }
  int GetXPos() const { return m_nX; }
  // The line's top end: its x and the top of the canvas's pane area.
  CPoint GetStartPoint();
  // Moves the line to the bar under x (without drawing); the tip follows.
  void MoveToX(int x, int nReserved = 0);
  // The line in XOR and, with labels on and the date shown, the date upwards beside it.
  void DrawWithLabel(CDC* pDC);
  // The date text of a bar by the main series' period; empty for 0.
  CString GetDateText(LONGLONG llDateTime);
  // The line of the older canvas parts: the date-time as a double (truncated, times 100),
  // colour and weight.
  void LoadDateTime(CArchive& ar);
  const VertLineStyle& GetStyle() const { return m_Style; }
  VertLineStyle& Style() { return m_Style; }
  CHorzPosValueTipWnd* GetDateTip() const { return m_pDateTip; }

 protected:
  int32_t* LineColor() override { return &m_Style.color; }

 private:
  // The rectangle the line runs through: the canvas's panes, or the tool's pane.
  CRect GetLineRect();
  // The panes with the top at 0 and the bottom one less.
  CRect GetClip();
  bool IsTrackingLine() const { return GetObjectKind() == TOOL_KIND_TRACKING_LINE; }
  void DrawTrackingLine(CDC* pDC, bool bLabel);
  void MakePens();
  void DeletePens();
  void UpdateDateTip();
  void DestroyDateTip();

  int m_nX = INT32_MIN;  // none yet
  HPEN m_hPen = nullptr;
  HPEN m_hBackPen = nullptr;
  CHorzPosValueTipWnd* m_pDateTip = nullptr;
  VertLineStyle m_Style;
};

