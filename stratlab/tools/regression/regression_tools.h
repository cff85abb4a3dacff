#pragma once
// The regression tools: the least-squares line between two anchor bars (CLinearRegress, 515)
// and the channels around it, whose band lines lie w pixels above and below the line: the
// Raff channel (516, w the largest distance of a high or low from the line), the standard
// deviation channel (518, w = trunc(multiplier x the deviation of the points' rows)) and the
// standard error channel (519, w = multiplier x trunc(the standard error of the fit)).
//
// The fit is made in screen pixels on every drawing pass: bar x positions and the rows of the
// chosen values (open, high, low, close of the bars, or an indicator's plot), single-precision
// sums (Syy a double), the products in 64-bit integers. Only the anchor keys are kept. A plot
// displaced N bars and P percent is fitted on its shifted values and drawn N bar spacings
// right of its bars.
//
// Chart form, after the line tools' part (version 1, 2): the record as it stands (44 bytes for
// the line and the Raff channel, 48 for the other two). Version (1, 1) held both keys as
// doubles of the old date-time form (truncated, times 100).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "stratlab/tools/help_tool.h"

struct FormulaPlotProperty;

enum : int {
  TOOL_KIND_LINEAR_REGRESS = 515,
  TOOL_KIND_RAFF_REGRESS = 516,
  TOOL_KIND_STANDARD_DEV = 518,
  TOOL_KIND_STANDARD_ERROR = 519,
};

#pragma pack(push, 4)
struct REGRESS_PROPERTY {
  int32_t applyItem = 3;  // price series: 0 open .. 3 close; indicator: the plot
  int64_t startKey = 0;
  int64_t endKey = 0;
  int32_t extendLeft = 0;
  int32_t extendRight = 0;
  int32_t dateOnly = 0;
  int32_t lineStyle = 0;
  int32_t lineColor = 0;
  int32_t lineWeight = 0;  // the pen is one wider
};
struct DEVIATION_PROPERTY {
  int32_t applyItem = 3;
  int64_t startKey = 0;
  int64_t endKey = 0;
  int32_t extendLeft = 0;
  int32_t extendRight = 0;
  int32_t dateOnly = 0;
  int32_t multiplier = 2;
  int32_t lineStyle = 0;
  int32_t lineColor = 0;
  int32_t lineWeight = 0;
};
#pragma pack(pop)
static_assert(sizeof(REGRESS_PROPERTY) == 44, "REGRESS_PROPERTY is a record of the chart form");
static_assert(offsetof(REGRESS_PROPERTY, startKey) == 4 && offsetof(REGRESS_PROPERTY, endKey) == 12 &&
                  offsetof(REGRESS_PROPERTY, extendLeft) == 20 && offsetof(REGRESS_PROPERTY, extendRight) == 24 &&
                  offsetof(REGRESS_PROPERTY, dateOnly) == 28 && offsetof(REGRESS_PROPERTY, lineStyle) == 32 &&
                  offsetof(REGRESS_PROPERTY, lineColor) == 36 && offsetof(REGRESS_PROPERTY, lineWeight) == 40,
              "REGRESS_PROPERTY offsets");
static_assert(sizeof(DEVIATION_PROPERTY) == 48, "DEVIATION_PROPERTY is a record of the chart form");
static_assert(offsetof(DEVIATION_PROPERTY, multiplier) == 32 && offsetof(DEVIATION_PROPERTY, lineStyle) == 36 &&
                  offsetof(DEVIATION_PROPERTY, lineColor) == 40 && offsetof(DEVIATION_PROPERTY, lineWeight) == 44,
              "DEVIATION_PROPERTY offsets");

// The sections of the defaults file (a missing key: not extended, solid, black, 1 pixel,
// multiplier 2). Value part: extensions (and multiplier); style part: style, colour, weight.
STRATLAB_API void LoadLinearRegressDefaults(REGRESS_PROPERTY* pRecord);
STRATLAB_API void LoadRaffRegressDefaults(REGRESS_PROPERTY* pRecord);
STRATLAB_API void LoadStandardDevDefaults(DEVIATION_PROPERTY* pRecord);
STRATLAB_API void LoadStandardErrorDefaults(DEVIATION_PROPERTY* pRecord);
// The same by object kind, into the wider record.
STRATLAB_API void LoadRegressionDefaults(int nKind, DEVIATION_PROPERTY* pRecord);
STRATLAB_API void SaveRegressionValueDefaults(int nKind, const DEVIATION_PROPERTY& record);
STRATLAB_API void SaveRegressionStyleDefaults(int nKind, const DEVIATION_PROPERTY& record);

// One bar between the anchors as the fit sees it: its step right from the previous point (the
// first step is the bar spacing), the row of its value and of its high and low (price bars),
// and whether it holds no value (indicator entries).
struct REGRESSION_POINT {
  int dx = 0;
  int y = 0;
  int yHigh = 0;
  int yLow = 0;
  bool missing = false;
  bool hasRange = false;  // a price bar: the Raff band measures its high and low
};

// The fitted line between the anchors' x and the band half-width.
struct REGRESSION_FIT {
  int n = 0;            // contributing points
  int degenerate = 0;   // nothing usable, or both anchors on one bar
  int startY = 0;       // the line's rows at startX and endX; INT32_MIN without a line
  int endY = 0;
  int halfWidth = 0;
};

// The fit of the kind over the points, x starting at xFirst (the left anchor's x minus the
// spacing, as the kind truncates it). Both anchors on one bar when bSameBar.
STRATLAB_API REGRESSION_FIT FitRegression(int nKind, const std::vector<REGRESSION_POINT>& points, int xFirst, int startX,
                                          int endX, int nMultiplier, bool bSameBar);

class STRATLAB_API CRegressionTool : public CHelpTool {
 public:
  CRegressionTool(int nObjectKind, CSubCanvas* pSubCanvas);
  ~CRegressionTool() override;

  void Serialize(CArchive& ar) override;
  void Draw(CDC* pDC) override;
  // The sheet of the kind; on OK the anchors snap to bars in ascending order and the tool is
  // redrawn, 1. Cancel, or anchors without bars: 0, nothing changed.
  int EditProperty(CCanvas* pCanvas) override;
  void DrawTracker(CDC* pDC) override;
  // Tolerance: the weight when above 2, else 3. The start handle (4), the end handle (5), the
  // line (1); a channel's band lines count as the end (5).
  CDrawObject* HitTest(CPoint point) override;
  CString GetName() override;
  // The fit at the screen anchors, with the range lines of a drag.
  void DrawDragImage(CDC* pDC) override;
  // Both keys at the bar under x; the closes of a price series, plot 0 of an indicator (refused
  // when no plot is in view; on a displaced plot the drag takes the bars d left of the mouse).
  int BeginPlace(CDC* pDC, CXPoint* pXPoint, int x, int y) override;
  int BeginDrag(CDC* pDC, CXPoint* pXPoint, int x, int y) override;
  // The base step, refused (0, the previous position kept) when a displaced plot would put an
  // anchor outside the valid range.
  int DragTo(CDC* pDC, CXPoint* pXPoint, int x, int y) override;
  // 0 for a click without a drag and for a degenerate fit (the canvas removes the tool).
  int EndDrag(CDC* pDC) override;
  void CopyFrom(CToolObject* pSource, float fOffsetFactor) override;
  void GetTipText(CString* pText, int* pLines) override;
  void GetChannelPoints(LONGLONG* pFrom, LONGLONG* pTo) override;
  void GetEndPoints(LONGLONG* pKey1, double* pValue1, LONGLONG* pKey2, double* pValue2) override;

  // The settings in the wider record (the multiplier unused by the line and the Raff channel).
  DEVIATION_PROPERTY& Record() { return m_Record; }
  const REGRESSION_FIT& GetFit() const { return m_Fit; }
  // The source of the apply item: 0..3 a price field, 10 + n plot n; the previous one.
  int SetApplyItem(int nItem);
  int GetSourceKind() const { return m_nSource; }
  // The fit at the anchor keys with the current mapping and scale; the line's ends.
  void CalcRegression();
  void GetLineEnds(int* pStartX, int* pStartY, int* pEndX, int* pEndY) const;
  bool IsChannel() const { return GetObjectKind() != TOOL_KIND_LINEAR_REGRESS; }
  bool HasDeviationRecord() const {
    return GetObjectKind() == TOOL_KIND_STANDARD_DEV || GetObjectKind() == TOOL_KIND_STANDARD_ERROR;
  }

 protected:
  void OnAnchorLost() override;
  void TakeScreenKeys() override;
  int32_t* LineColor() override { return &m_Record.lineColor; }
  void MakePens();
  void DeletePens();
  // The drawn lines (centre, then upper and lower for channels), ordered left to right and
  // extended as the record asks.
  int Lines(CPoint* pOut);
  void DrawFigure(CDC* pDC, bool bRangeLines);
  // The points between the anchor bars and the first x.
  bool CollectPoints(std::vector<REGRESSION_POINT>* pPoints, int* pXFirst, bool* pSameBar);
  // The property record of the followed plot (null on a price series).
  const FormulaPlotProperty* PlotRecord();
  // The plot's displacement in pixels at the current spacing; its bars.
  int ShiftPixels(int* pBars);
  // The key of the bar dx pixels from the key's x (kept at or left of the range end's x when
  // asked); 0 when either has no bar.
  int MoveKeyByX(LONGLONG llKey, int dx, LONGLONG* pKey, bool bKeepToRangeEnd);

  DEVIATION_PROPERTY m_Record;
  REGRESSION_FIT m_Fit;
  int m_nSource = 3;
  int m_nStartX = 0, m_nEndX = 0;
  int m_nShift = 0;  // pixels a displaced plot is drawn right of its bars
  int m_bPlacingShifted = 0;  // a new tool on a plot: the mouse marks the drawn, displaced bars
  int m_bDrawn = 0;
  HPEN m_hCentrePen = nullptr, m_hCentreBack = nullptr, m_hBandPen = nullptr, m_hBandBack = nullptr;
};

class STRATLAB_API CLinearRegress : public CRegressionTool {
  DECLARE_DYNCREATE(CLinearRegress)
 public:
  explicit CLinearRegress(CSubCanvas* pSubCanvas = nullptr) : CRegressionTool(TOOL_KIND_LINEAR_REGRESS, pSubCanvas) {}
};

class STRATLAB_API CRaffRegress : public CRegressionTool {
  DECLARE_DYNCREATE(CRaffRegress)
 public:
  explicit CRaffRegress(CSubCanvas* pSubCanvas = nullptr) : CRegressionTool(TOOL_KIND_RAFF_REGRESS, pSubCanvas) {}
};

class STRATLAB_API CStandardDev : public CRegressionTool {
  DECLARE_DYNCREATE(CStandardDev)
 public:
  explicit CStandardDev(CSubCanvas* pSubCanvas = nullptr) : CRegressionTool(TOOL_KIND_STANDARD_DEV, pSubCanvas) {}
};

class STRATLAB_API CStandardError : public CRegressionTool {
  DECLARE_DYNCREATE(CStandardError)
 public:
  explicit CStandardError(CSubCanvas* pSubCanvas = nullptr) : CRegressionTool(TOOL_KIND_STANDARD_ERROR, pSubCanvas) {}
};
