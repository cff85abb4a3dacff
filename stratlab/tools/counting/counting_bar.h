#pragma once
// CCountingBar (kind 521): dragged from one bar to another, it draws a bracket 10 pixels above
// (or below) the two points and writes beside it what the span of bars holds:
//   nBAR(rising,falling,unchanged) /close word d(p%) /high-low word d(p%) /range word d(p%) /(volume)
// with the three counts in the rising, falling and third colour of the price chart's bar
// style, and under it the first and last bar's date-time. The close comparison is
// close(last) - close(first); the high/low comparison low(last) - high(first) for a falling
// close, else high(last) - low(first); the range highest high - lowest low; each percentage is
// taken of its second operand, and reads "(N/A)" when that is 0. A difference of 0 reads
// "0(0%)". With the projection flag the bracket goes on for as many bars past the right point.
//
// Every drawing snaps the keys to the bars under the two points and orders them left to
// right; the prices stay in the order they were placed. The bar numbers come from the price
// chart of the pane (the first chart of kind 101), else from the canvas's main price chart.
//
// Chart form, after the line tools' part (version 1, 2): int64 start and end key, float end
// and start price, the 40-byte style, int32 above. Version (1, 1) keeps the keys as doubles
// (truncated, times 100).
#include <cstdint>

#include "stratlab/tools/two_point_tool.h"

class CBasicChart;

enum : int { TOOL_KIND_COUNTING_BAR = 521 };

// Ten int32, 40 bytes; the defaults come from section CountingBar of the tools' settings file.
struct COUNTINGBAR_STYLE {
  int32_t textAtRight = 0;  // the text ends at the right point
  int32_t showClose = 1;
  int32_t showHighLow = 1;
  int32_t showRange = 0;
  int32_t showVolume = 1;
  int32_t showDate = 1;
  int32_t showProjection = 0;
  int32_t lineStyle = 0;
  int32_t lineColor = 0;
  int32_t lineWidth = 0;  // the pen is one wider
};
static_assert(sizeof(COUNTINGBAR_STYLE) == 40, "COUNTINGBAR_STYLE is a record of the chart form");

STRATLAB_API void LoadCountingBarDefaults(COUNTINGBAR_STYLE* pStyle);

// What a span of bars holds: bars i1 to i2 of the price chart's data.
struct COUNTING_SPAN {
  int first = 0;
  int last = -1;
  int bars = 0;
  int rising = 0;
  int falling = 0;
  int unchanged = 0;
  double highest = 0;
  double lowest = 0;
  double volume = 0;
};

// The text of the bracket in the pieces drawn one after the other: the head up to "(", the
// three counts with their commas, and the rest from ")".
struct COUNTING_TEXT {
  CString head, rising, falling, unchanged, tail;
  CString dates;
  CString Line() const { return head + rising + "," + falling + "," + unchanged + tail; }
};

class STRATLAB_API CCountingBar : public CTwoPointTool {
  DECLARE_DYNCREATE(CCountingBar)

 public:
  explicit CCountingBar(CSubCanvas* pSubCanvas = nullptr);
  ~CCountingBar() override;

  void Serialize(CArchive& ar) override;
  void Draw(CDC* pDC) override;
  int EditProperty(CCanvas* pCanvas) override;
  // Hit part 6 at the start point, 9 at the end point, 1 on the bracket or the projection;
  // tolerance the line width, at least 3.
  CDrawObject* HitTest(CPoint point) override;
  void DrawDragImage(CDC* pDC) override;
  // Both points at the press; 0 when no bar lies under it, or no bar chart is at hand.
  int BeginPlace(CDC* pDC, CXPoint* pXPoint, int x, int y) override;
  int BeginDrag(CDC* pDC, CXPoint* pXPoint, int x, int y) override;
  void CopyFrom(CToolObject* pSource, float fOffsetFactor) override;
  // String 62700, six lines, for the span under the screen points.
  void GetTipText(CString* pText, int* pLines) override;
  // Start key, end price, end key, start price.
  void GetEndPoints(LONGLONG* pKey1, double* pValue1, LONGLONG* pKey2, double* pValue2) override;

  COUNTINGBAR_STYLE& Style() { return m_Style; }
  int GetAbove() const { return m_bAbove; }
  void SetAbove(int bAbove) { m_bAbove = bAbove; }
  // The chart whose bars are counted: the one found at placing, else the owner's series'.
  CBasicChart* GetPriceChart();
  void SetPriceChart(CBasicChart* pChart) { m_pPriceChart = pChart; }

  // The data index of the bar under x; -1 for none.
  int BarIndexUnder(int x);
  // What bars i1 to i2 hold (zero counts when i2 < i1).
  COUNTING_SPAN Span(int i1, int i2);
  COUNTING_TEXT Text(const COUNTING_SPAN& span);
  // The rising, falling and third colour of the price chart's bar style.
  void CountColors(COLORREF* pRising, COLORREF* pFalling, COLORREF* pThird);
  // The price text of the difference and "(p%)" of value / base * 100 - 100; "0(0%)" for a
  // difference of 0, "(N/A)" in place of the percentage for a base of 0.
  CString Comparison(double dDifference, double dValue, double dBase);

 private:
  // Where the bracket goes for points (x1, y1) and (x2, y2).
  struct Figure {
    int leftX = 0, leftY = 0, rightX = 0, rightY = 0;
    int bracketY = 0;
    int i1 = -1, i2 = -1;
    int projectedX = 0;
  };
  bool Layout(int x1, int y1, int x2, int y2, bool bSnapKeys, Figure* pOut);
  int ProjectedX(int i1, int i2, int leftX, int rightX);
  void DrawFigure(CDC* pDC, const Figure& figure);
  void DrawLabel(CDC* pDC, const Figure& figure);
  void MakePens() override;
  void DeletePens() override;
  int32_t* LineColor() override { return &m_Style.lineColor; }

  HPEN m_hPen = nullptr;
  HPEN m_hBackPen = nullptr;
  COUNTINGBAR_STYLE m_Style;
  int32_t m_bAbove = 1;
  CBasicChart* m_pPriceChart = nullptr;
  CXPoint* m_pXMap = nullptr;
};
