#pragma once
// CTrendLine (kind 506): a segment between a start and an end anchor of one pane, each a bar
// date-time and a value, optionally extended to the pane's edge on either side, with a label
// (the screen angle and the change from the left end to the right end), a value tip while it
// is dragged, and value snapping to the bars (its apply kind). Formulas draw trend lines
// through the engine's TrendLine records. The sheet that edits it is trend_line_sheet.h.
//
// Chart form, after the line tools' part (version 1, 5): int64 start and end time, float end
// and start value, the nine display fields (36 bytes), int32 apply kind and apply value.
// Older versions: 1.1 to 1.3 hold the times as doubles (truncated, times 100); 1.1 holds only
// pen style, colour and weight (both extensions cleared), 1.2 adds the extensions, 1.3 and
// 1.4 hold all nine display fields. Fields a version lacks keep the values the line had.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "stratlab/tools/two_point_tool.h"

struct TrendLine;

// Apply kinds: how a dragged end takes its value from the bars.
enum : int { TRENDLINE_APPLY_FREE = 0, TRENDLINE_APPLY_FIXED = 1, TRENDLINE_APPLY_MAGNET = 2, TRENDLINE_APPLY_HIGH_LOW = 3 };

// The display settings (stored in chart forms), the sheet's edit copy of the anchors and the
// apply settings.
struct TrendLineStyle {
  int32_t penStyle = 0;  // 0 solid .. 4 dash-dot-dot
  int32_t color = 0;
  int32_t weight = 0;  // the pen is one wider
  int32_t extendLeft = 0;
  int32_t extendRight = 0;
  int32_t showLabel = 1;
  int32_t labelAtRight = 0;
  int32_t showAngle = 1;
  int32_t showRatio = 1;
  int64_t startTime = 0;
  int64_t endTime = 0;
  double startValue = 0;
  double endValue = 0;
  int32_t dailyPeriod = 0;  // the sheet shows dates only
  int32_t applyKind = TRENDLINE_APPLY_FREE;
  int32_t applyValue = 0;  // bar field 0 open .. 3 close, or the indicator's plot
};
// The display fields as the chart form holds them.
constexpr int kTrendLineDisplayBytes = 36;
static_assert(offsetof(TrendLineStyle, showRatio) + sizeof(int32_t) == kTrendLineDisplayBytes,
              "the display fields of the chart form");

// TRENDLINE_SECTION of the defaults file: the nine display keys, the two apply keys, and
// both (a missing key gives its default: solid, black, 1 pixel, not extended, labelled with
// angle and ratio on the left, free).
STRATLAB_API void LoadTrendLineStyleDefaults(TrendLineStyle* pStyle);
STRATLAB_API void LoadTrendLineApplyDefaults(TrendLineStyle* pStyle);
STRATLAB_API void LoadTrendLineDefaults(TrendLineStyle* pStyle);
STRATLAB_API void SaveTrendLineStyleDefaults(const TrendLineStyle& style);
STRATLAB_API void SaveTrendLineApplyDefaults(const TrendLineStyle& style);

// The label of a line from (x1, y1) to (x2, y2) whose left and right ends read the values:
// "45°(10.00%)", "10.00%" without the angle; a zero change reads "(0%)" / "0%", and a left
// value of 0 leaves the ratio out.
STRATLAB_API CString TrendLineLabel(const TrendLineStyle& style, const CString& angleFormat, int x1, int y1, int x2,
                                    int y2, double dLeftValue, double dRightValue);

class STRATLAB_API CTrendLine : public CTwoPointTool {
  DECLARE_DYNCREATE(CTrendLine)

 public:
  // With cLoadDefaults '1' the style comes from the defaults file; otherwise it waits for
  // SetFormulaDrawing.
  explicit CTrendLine(CSubCanvas* pSubCanvas = nullptr, char cLoadDefaults = '1');
  ~CTrendLine() override;

  void Serialize(CArchive& ar) override;
  // Not drawn when a time has no x, nor, without extensions, when neither end is in view.
  void Draw(CDC* pDC) override;
  // The sheet with the line's style; on OK the record comes back (fixed and high/low values
  // snap again, free and magnet values are the typed ones) and the canvas redraws; 1.
  int EditProperty(CCanvas* pCanvas) override;
  // Tolerance max(weight, 3): the start handle (6), the end handle (9), then the segment as
  // drawn, extensions included (1).
  CDrawObject* HitTest(CPoint point) override;
  // The segment (with its extensions) in XOR, background pen then line pen, and the label.
  void DrawDragImage(CDC* pDC) override;
  // Both anchors at the bar under x; the value from y, snapped by the apply kind. The apply
  // settings survive only on a bar series. 0 when no bar lies under x or it is out of range.
  int BeginPlace(CDC* pDC, CXPoint* pXPoint, int x, int y) override;
  int BeginDrag(CDC* pDC, CXPoint* pXPoint, int x, int y) override;
  // 0 for a new line that was not dragged; else the anchors from the screen points, the line
  // and its handles drawn, 1.
  int EndDrag(CDC* pDC) override;
  // The source's anchors and style; the source becomes free and, with a factor, moves up by
  // GetValueOffset(factor).
  void CopyFrom(CToolObject* pSource, float fOffsetFactor) override;
  // Free: the base move (SHIFT snaps to tens of degrees). Otherwise the point moves and its y
  // snaps to the bar it was on.
  void SnapMove(int* pPoint, const int* pReference, int* pDx, int* pDy, int bAllowSnap) override;
  // String 60040: start value, end value, angle; three lines.
  void GetTipText(CString* pText, int* pLines) override;

  // The row the value of the bar at nBarIndex gives for a point at y, and that value in
  // dValue (the empty-value marker when nothing snaps; y is then answered).
  int SnapToBar(int nBarIndex, int y, int nApplyKind, int nApplyValue, double* pValue);
  // The index of the bar with the key in the owner's bars (or plot); -1 for none.
  int GetIndexOfTime(LONGLONG llTime);

  // ---- Drawn by a formula ----
  // The style, then the anchors: at the bars of both bar indices when both are 0 or more,
  // else at date and hhmmss plus the time shift; pen from the style code (1..5, else solid),
  // weight from the size (at most 5), colour, extensions and line id from the record.
  void SetFormulaDrawing(const TrendLine* pRecord, const TrendLineStyle* pStyle);
  // The line as the engine reads it (owned by the line): hhmmss with the shift taken off,
  // the style code, and bar indices -1, so that SetFormulaDrawing gives the line back.
  TrendLine* GetFormulaDrawing();
  void SetFormulaBarCount(int nCount) override { m_nFormulaBarCount = nCount; }
  int IsFormulaDrawingCurrent() override { return IsBarCountCurrent(m_nFormulaBarCount); }
  int GetFormulaLineId() const { return m_nFormulaDrawingId; }

  const TrendLineStyle& GetStyle() const { return m_Style; }
  TrendLineStyle& Style() { return m_Style; }

 protected:
  int32_t* LineColor() override { return &m_Style.color; }

 private:
  void MakePens() override;
  void DeletePens() override;
  // The segment's ends as drawn: left and right point, each extended when asked.
  void DrawnSegment(int x1, int y1, int x2, int y2, CPoint* pFrom, CPoint* pTo);
  // The value at y for a point on the bar at nBarIndex: snapped by the apply kind, else the
  // owner's value at y.
  double ValueForPoint(int nBarIndex, int y);

  HPEN m_hPen = nullptr;
  HPEN m_hBackPen = nullptr;
  TrendLineStyle m_Style;
  std::unique_ptr<TrendLine> m_pFormulaRecord;
  int m_nFormulaBarCount = -1;
};
