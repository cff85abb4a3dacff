#pragma once
// The automatic tools: drawing tools computed from the bars of the series they are dropped on
// instead of being placed point by point.
//
// CAutoTool (700) finds the turning points of the series: a bar whose high is strictly above
// the highs of the n bars on each side is a peak, one whose low is strictly below their lows a
// trough (a bar that is both counts as a trough). Peaks and troughs alternate: between two
// confirmed peaks the lowest bar becomes a minor (hollow) trough, between two troughs the
// highest bar a minor peak; a provisional point after the last confirmed one is dropped.
//
// CAutoTrendLine (701) joins every peak to the nearest earlier higher peak (falling lines) and
// every trough to the nearest earlier lower trough (rising lines), finds the first close that
// breaks each line and marks it with an arrow. CSRAnalysisLine (702) draws horizontal support
// lines from the newest peaks and resistance lines from the newest troughs to the pane's edge.
//
// Chart form: the trend line stores its 44-byte settings record raw; the support/resistance
// line two int32 1s, then its 52-byte record. Points and lines are never stored: the series
// recalculates its automatic tools after a load and after new bars arrive.
#include <cstdint>
#include <vector>

#include "stratlab/tools/tool_object.h"

class CStock;
template <class T>
class CArrayEx;
struct DATA_OBJECT;

// Object kinds.
enum : int { TOOL_KIND_AUTO = 700, TOOL_KIND_AUTO_TREND = 701, TOOL_KIND_SR_ANALYSIS = 702 };

// Kinds of turning points.
enum : int {
  AUTO_POINT_PEAK = 1,
  AUTO_POINT_PROVISIONAL_PEAK = 2,
  AUTO_POINT_MINOR_PEAK = 3,
  AUTO_POINT_TROUGH = 4,
  AUTO_POINT_PROVISIONAL_TROUGH = 5,
  AUTO_POINT_MINOR_TROUGH = 6,
};

// Kinds of trend lines.
enum : int { AUTO_LINE_FALLING = 0, AUTO_LINE_RISING = 1 };

// One turning point: the bar's values, and where it was last drawn (x is kToolNoX until the
// point is first positioned).
struct AUTO_POINT {
  int32_t kind = 0;
  int32_t barIndex = 0;
  int64_t dateTime = 0;
  double high = 0;
  double low = 0;
  int32_t x = kToolNoX;
  int32_t y = 0;
};

// One trend line between two points of the same list.
struct AUTO_TRENDLINE {
  int32_t first = 0;  // indices in the peak or trough list
  int32_t second = 0;
  int32_t kind = AUTO_LINE_FALLING;
  int32_t firstBar = 0;
  int32_t secondBar = 0;
  int32_t endBar = 0;  // the break search stops before it
  int32_t x1 = kToolNoX, y1 = 0, x2 = kToolNoX, y2 = 0;  // kToolNoX until drawn
  int32_t xEnd = kToolNoX, yEnd = 0;                     // where the drawn line ends
  int64_t breakTime = 0;       // 0: no break
};

// The bar that broke a line.
struct AUTO_BREAK {
  int64_t dateTime = 0;
  double high = 0;
  double low = 0;
  int32_t kind = AUTO_LINE_FALLING;  // of the broken line
  int32_t x = 0, y = 0;              // the arrow at the last drawing
};

// The trend line's settings (44 bytes, stored raw in chart forms).
struct AUTO_TRENDLINE_SETTING {
  int32_t windowLength = 5;  // bars on each side, 1..5000
  int32_t period = 1;        // 0 whole period, 1 recent data only
  int32_t intervalKind = 0;  // 0..3: 3, 10, 60, 120 bars
  int32_t autoInterval = 0;
  int32_t breakMarks = 1;
  int32_t highStyle = 0;  // falling lines, peaks and up arrows
  int32_t highColor = 0x0202DF;
  int32_t highWidth = 0;  // the pen is one wider
  int32_t lowStyle = 0;   // rising lines, troughs and down arrows
  int32_t lowColor = 0xCE0000;
  int32_t lowWidth = 0;
};
static_assert(sizeof(AUTO_TRENDLINE_SETTING) == 44, "the trend line's chart-form record");

// The support/resistance line's settings (52 bytes).
struct SR_ANALYSIS_SETTING {
  int32_t windowLength = 5;
  int32_t supportCount = 10;     // lines at the newest peaks
  int32_t resistanceCount = 10;  // lines at the newest troughs
  int32_t intervalMode = 0;      // 0 the window length, 1 the interval kind
  int32_t intervalKind = 0;
  int32_t supportShown = 1;
  int32_t resistanceShown = 1;
  int32_t highStyle = 0;
  int32_t highColor = 0x0202DF;
  int32_t highWidth = 0;
  int32_t lowStyle = 0;
  int32_t lowColor = 0xCE0000;
  int32_t lowWidth = 0;
};
static_assert(sizeof(SR_ANALYSIS_SETTING) == 52, "the support/resistance line's chart-form record");

// The bars of an interval kind: 3, 10, 60, 120; 0 for any other kind.
STRATLAB_API int AutoIntervalBars(int nKind);

// The turning points of the bars with window n (see the file's opening comment). Both lists
// are emptied first; fewer than 2n + 1 bars give none.
STRATLAB_API void FindAutoPoints(const CArrayEx<DATA_OBJECT>& bars, int n, std::vector<AUTO_POINT>* pPeaks,
                                 std::vector<AUTO_POINT>* pTroughs);
// The falling lines newest first, then the rising lines newest first; with bRecentOnly at most
// one of each. nBarCount bounds the break search of the newest lines.
STRATLAB_API void BuildAutoTrendLines(const std::vector<AUTO_POINT>& peaks, const std::vector<AUTO_POINT>& troughs,
                                      int nBarCount, int bRecentOnly, std::vector<AUTO_TRENDLINE>* pLines);
// The first bar after the line's first point (before its end bar) whose close breaks it; its
// record goes to pBreak. Returns the bar's date-time, 0 without a break.
STRATLAB_API int64_t FindAutoBreak(const CArrayEx<DATA_OBJECT>& bars, const AUTO_TRENDLINE& line, AUTO_BREAK* pBreak);

class STRATLAB_API CAutoTool : public CToolObject {
  DECLARE_DYNCREATE(CAutoTool)

 public:
  explicit CAutoTool(int nObjectKind = TOOL_KIND_AUTO, CStock* pStock = nullptr, CSubCanvas* pSubCanvas = nullptr);
  ~CAutoTool() override;

  // Nothing of the base is stored.
  void Serialize(CArchive& ar) override;
  // The turning-point marks.
  void Draw(CDC* pDC) override;
  // A handle at every drawn point.
  void DrawTracker(CDC* pDC) override;

  // 0 (lists kept) without series, bars or with n <= 0; else the points anew and 1.
  virtual int Calculate(int n);
  // Calculate with the tool's window length; nothing here.
  virtual int Recalculate() { return 0; }
  // The settings record; null here.
  virtual const void* GetSettings() { return nullptr; }
  // 1 when the records differ in what needs a new calculation; 0 here.
  virtual int IsSettingChanged(const void*, const void*) { return 0; }
  virtual COLORREF GetPointColor(BOOL bPeak);

  CStock* GetStock() const { return m_pStock; }
  void SetStock(CStock* pStock) { m_pStock = pStock; }
  const std::vector<AUTO_POINT>& GetPeaks() const { return m_Peaks; }
  const std::vector<AUTO_POINT>& GetTroughs() const { return m_Troughs; }
  // The series' bars; null without.
  CArrayEx<DATA_OBJECT>* GetBars() const;

 protected:
  // Every positioned point takes the date-time at its last x.
  void TakeScreenKeys() override;
  static bool IsPrinting(CDC* pDC);
  // Positions every point that has an x and draws its mark.
  void DrawMarks(CDC* pDC);
  // A 7 x 7 inverted square at (x, y), clipped to the pane.
  void InvertHandle(CDC* pDC, int x, int y);
  // Turning points that hit (3 pixels).
  bool HitsPoint(CPoint point) const;
  // The chart mode of the canvas's frame (0 without).
  int GetChartMode();
  // Placed through a bar series of its own series: only there are there bars to work on.
  bool IsOnBarSeries() const;
  // Ends a placement, confirmed or refused.
  int FinishPlacement(int bConfirmed);
  // A placement through the tool's sheet, opened with the file's defaults: refused at once
  // off a bar series and when the sheet is cancelled; else the sheet's record becomes the
  // setting and the points are calculated (Recalculate).
  template <class Sheet, class Setting>
  int PlaceThroughSheet(CDC* pDC, CXPoint* pXPoint, int x, int y, Setting* pSetting);

  HPEN m_hMarkPen = nullptr;
  HBRUSH m_hMarkBrush = nullptr;
  std::vector<AUTO_POINT> m_Peaks;
  std::vector<AUTO_POINT> m_Troughs;
  CStock* m_pStock = nullptr;
  int32_t m_nFormInts[4] = {1, 1, 1, 1};
};

class STRATLAB_API CAutoTrendLine : public CAutoTool {
  DECLARE_DYNCREATE(CAutoTrendLine)

 public:
  explicit CAutoTrendLine(CStock* pStock = nullptr, CSubCanvas* pSubCanvas = nullptr);
  ~CAutoTrendLine() override;

  void Serialize(CArchive& ar) override;
  // Marks, the visible lines (the newest of each kind to the pane's edge), the break arrows.
  void Draw(CDC* pDC) override;
  // The sheet with the tool's record; on OK the points, the lines or nothing are made anew
  // (see CompareSettings) and the canvas redraws: 1. Cancel: 0.
  int EditProperty(CCanvas* pCanvas) override;
  void DrawTracker(CDC* pDC) override;
  CDrawObject* HitTest(CPoint point) override;
  // The sheet with the file's defaults: on OK the record and the points, 1; else 0. Refused
  // at once on anything but a bar series.
  int BeginPlace(CDC* pDC, CXPoint* pXPoint, int x, int y) override;

  // The points, then the lines when that succeeded.
  int Calculate(int n) override;
  int Recalculate() override;
  const void* GetSettings() override { return &m_Setting; }
  // 1 when window length, period, interval kind, automatic interval or break marks differ.
  int IsSettingChanged(const void* pOld, const void* pNew) override;
  COLORREF GetPointColor(BOOL bPeak) override;

  // The window, or the interval kind's bars when the automatic interval is on.
  int GetWindowLength() const;
  // 2 for a new calculation (the switch, or the length it governs, differs), 1 for new lines
  // (the period differs), else 0.
  static int CompareSettings(const AUTO_TRENDLINE_SETTING& old, const AUTO_TRENDLINE_SETTING& now);
  // The lines and breaks anew from the kept points.
  void BuildLines();
  // 1 unless both dates lie before the first or after the last visible bar.
  int IsSpanInView(int64_t llFirst, int64_t llSecond);

  AUTO_TRENDLINE_SETTING& Setting() { return m_Setting; }
  const std::vector<AUTO_TRENDLINE>& GetLines() const { return m_Lines; }
  const std::vector<AUTO_BREAK>& GetBreaks() const { return m_Breaks; }

 private:
  void DrawLine(CDC* pDC, AUTO_TRENDLINE* pLine, bool bLimited);
  void DrawBreakMark(CDC* pDC, AUTO_BREAK* pBreak);
  // The visible bar range through the price chart's index table.
  bool VisibleBars(int* pFirst, int* pLast);

  HPEN m_hLinePen = nullptr;
  HPEN m_hArrowPen = nullptr;
  HBRUSH m_hArrowBrush = nullptr;
  AUTO_TRENDLINE_SETTING m_Setting;
  std::vector<AUTO_TRENDLINE> m_Lines;
  std::vector<AUTO_BREAK> m_Breaks;
};

class STRATLAB_API CSRAnalysisLine : public CAutoTool {
  DECLARE_DYNCREATE(CSRAnalysisLine)

 public:
  explicit CSRAnalysisLine(CStock* pStock = nullptr, CSubCanvas* pSubCanvas = nullptr);

  void Serialize(CArchive& ar) override;
  // Marks, then support lines from the newest peaks and resistance lines from the newest
  // troughs to the pane's edge. A point never positioned draws no line.
  void Draw(CDC* pDC) override;
  // On OK the points anew (in chart mode 1 only when the window length changed): 1.
  int EditProperty(CCanvas* pCanvas) override;
  CDrawObject* HitTest(CPoint point) override;
  int BeginPlace(CDC* pDC, CXPoint* pXPoint, int x, int y) override;

  int Recalculate() override;
  const void* GetSettings() override { return &m_Setting; }
  int IsSettingChanged(const void* pOld, const void* pNew) override;
  COLORREF GetPointColor(BOOL bPeak) override;

  // The window in interval mode 0, else the interval kind's bars.
  int GetWindowLength() const;
  SR_ANALYSIS_SETTING& Setting() { return m_Setting; }

 private:
  // The segments drawn and hit: (point, right edge + 1) of the counted newest points.
  template <class Visit>
  void ForEachLine(Visit visit);

  SR_ANALYSIS_SETTING m_Setting;
};
