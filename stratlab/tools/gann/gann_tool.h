#pragma once
// The Gann tools: CGannTool, what the Gann fan (gann_fan.h) and the Gann line (gann_line.h)
// share, and the placement check the canvas asks before it makes one at a press.
//
// Both tools are placed by one press: BeginPlace puts the end point n bars right of the press
// and as many pixels higher, so the new tool starts at 45 screen degrees; n comes from the
// bars in view (more than 5: trunc(count / 10) * 1.5 + 3, else 1) and shrinks one bar at a
// time until a bar lies under the end. The drag then moves the end point (a placed tool's
// hit part is 9; a constructed one's is 1).
//
// Drawing is in two passes in not-xor mode, once with the tool's pen and once with a pen in
// the canvas's background colour, so the tool shows in its own colour and drawing it again
// restores the pixels.
//
// Chart form, after the line tools' part (version 1, 2): int64 start and end key, float start
// and end price, the style record (28 bytes for the fan, 32 for the line). Version (1, 1)
// keeps the keys as doubles (truncated, times 100).
#include <cstdint>

#include "stratlab/tools/two_point_tool.h"

enum : int { TOOL_KIND_GANN_LINE = 511, TOOL_KIND_GANN_FAN = 512 };

#pragma pack(push, 4)
// The style record of both tools and the settings record of their sheets: run (bars from the
// start anchor to the end anchor) and rise (end value - start value), which only the sheet
// fills and the tool keeps and stores as zeros; then int32 line style, colour, weight (the pen
// is one wider); the line adds its extend flag (1: continued beyond the start point too).
struct GANN_STYLE {
  double run = 0;
  double rise = 0;
  int32_t lineStyle = 0;
  int32_t lineColor = 0;
  int32_t lineWeight = 0;
  int32_t extend = 0;
};
#pragma pack(pop)
static_assert(sizeof(GANN_STYLE) == 32, "GANN_STYLE is a record of the chart form");
using GANNFAN_PROPERTY = GANN_STYLE;   // the fan's 28 bytes
using GANNLINE_PROPERTY = GANN_STYLE;  // the line's 32
constexpr int kGannFanStyleBytes = 28;
constexpr int kGannLineStyleBytes = 32;

// The factors of the fan's flatter and steeper rays.
constexpr int kGannFactors[4] = {2, 3, 4, 8};

// Run and rise 0, the display fields from GANNFAN_SECTION or GANNLINE_SECTION of the tools'
// defaults file (gann_sheets.cpp).
STRATLAB_API void LoadGannFanDefaults(GANNFAN_PROPERTY* pProperty);
STRATLAB_API void LoadGannLineDefaults(GANNLINE_PROPERTY* pProperty);

// The bars BeginPlace first tries for the x mapping (see the file's opening comment).
STRATLAB_API double GannInitialBars(CXPoint* pXPoint);
// 1 when a Gann tool can be placed at a press at x: bars under x, under trunc(x + spacing)
// and under x + trunc(spacing * n) for some n from GannInitialBars down to 1.
STRATLAB_API int GannPlaceCheck(int x, int y, CXPoint* pXPoint);
// The point (x1 + (x2 - x1) / d, y1 - (y1 - y2) / e), both divisions truncating.
STRATLAB_API CPoint GannPoint(int d, int e, int x1, int y1, int x2, int y2);

class STRATLAB_API CGannTool : public CTwoPointTool {
 public:
  // Name, style bytes and defaults after the kind (TOOL_KIND_GANN_FAN or _LINE).
  CGannTool(int nObjectKind, CSubCanvas* pSubCanvas);
  ~CGannTool() override;

  void Serialize(CArchive& ar) override;
  // The fan's string 60032: the start price, one line; the line's 60033: the start price and
  // the line's screen angle, two lines.
  void GetTipText(CString* pText, int* pLines) override;
  void Draw(CDC* pDC) override;
  // The sheet on the style with run and rise; on OK the style back, the start price moved to
  // end price - rise and the end key run bars right of the start (the range's ends when that
  // leads outside it); 1. 0 for any other end.
  int EditProperty(CCanvas* pCanvas) override;
  // Hit part 1 at the start point, 9 at the end point, 1 on a ray; tolerance the line weight,
  // at least 3.
  CDrawObject* HitTest(CPoint point) override;
  void DrawDragImage(CDC* pDC) override;
  int BeginPlace(CDC* pDC, CXPoint* pXPoint, int x, int y) override;
  // Prices and keys from the screen points, always (a press without a drag keeps its 45
  // degrees); 1.
  int EndDrag(CDC* pDC) override;
  void CopyFrom(CToolObject* pSource, float fOffsetFactor) override;

  GANN_STYLE& Style() { return m_Style; }

  // The segments the tool draws for the points in the pane rectangle: pairs of points.
  virtual int Segments(int x1, int y1, int x2, int y2, const CRect& pane, CPoint* pOut) = 0;
  static constexpr int kMaxSegments = 9;

 protected:
  // When the anchor is lost: the smaller saved value becomes the start price.
  void OnAnchorLost() override;
  // The tip's string: its format field 0, its line count field 1.
  void SplitTipString(UINT nString, const char* pFallback, CString* pFormat, int* pLines);
  int StyleBytes() const { return m_nStyleBytes; }

  HPEN m_hPen = nullptr;
  HPEN m_hBackPen = nullptr;
  GANN_STYLE m_Style;
  int m_nStyleBytes = kGannFanStyleBytes;

 protected:
  int32_t* LineColor() override { return &m_Style.lineColor; }

 private:
  void MakePens() override;
  void DeletePens() override;
  void DrawFigure(CDC* pDC, int x1, int y1, int x2, int y2);
};
