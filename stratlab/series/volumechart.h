#pragma once
// Volume-axis charts: a price series plotted against trading volume instead of time.
// CVolumeChart keeps the close range (y) and the volume range (x) of the series, loads the x
// mapping with the two volumes that bound it (a CVolumeChartPoint maps any volume linearly
// into the plotting width), and answers hit tests and data tips through the hover points its
// subclasses register while drawing.
//   CCountClockChart (chart kind 7, object kind 108): from the n-th bar on, the point
//     (n-bar average volume, n-bar average close); the path through them in time order, its
//     colour changing at each new day, month or year, a start mark "S" and an end mark "E".
//   CDistributeChart (chart kind 8, object kind 109): one dot per bar at (volume, close),
//     coloured by the bar's direction, a ring on the last bar.
//
// Both draw incrementally. The end mark is drawn in XOR mode, first with background pens and
// then in its colours, so on the background it shows in its colours and a second drawing
// removes it exactly. A Draw that is not a full redraw erases the end mark, takes its hover
// point off and goes on from there; a full redraw (after SetData, a changed range, a
// SetVolumeScaled or a change of the x mapping's spacing) starts again from the first point.
#include <vector>

#include "stratlab/series/basicchart.h"

enum : int { CHART_OBJECT_COUNTCLOCK = 108, CHART_OBJECT_DISTRIBUTION = 109 };

// Where a point was drawn and which point (count clock) or bar (distribution) it stands for.
struct VOLUME_HOVER_POINT {
  int x;
  int y;
  int index;
};

class STRATLAB_API CVolumeChart : public CBasicChart {
  DECLARE_DYNCREATE(CVolumeChart)
 public:
  CVolumeChart();
  CVolumeChart(CCanvas* pCanvas, CStock* pStock, int nObjectKind);
  ~CVolumeChart() override;

  // The pane's index in the canvas (32-bit), then the basic chart's record; every failure
  // arrives as CTivException.
  void Serialize(CArchive& ar) override;
  // Only the basic chart's part; the subclasses draw.
  void Draw(CDC* pDC) override;
  // The series when a hover point is hit, else null.
  CDrawObject* HitTestSeries(int x, int y, int nPosition, int nExtra) override;
  // Data, scale and view ranges all [lowest, highest]; the series' record takes them as its
  // y-axis minimum and maximum.
  void CalcRange() override;
  // One entry: the series title.
  void GetCaptionText(LONGLONG llStamp, int nPosition, CString* pText) override;
  // GetPointDate and GetPointValues of the hover record's point; empty outside the records.
  CString GetLevelLabel(CString* pOut, int nIndex) override;
  CString GetLevelText(CString* pOut, int nIndex) override;
  // After nNew bars arrived (0: the last one changed): both ranges widened from the extremes
  // before the last bar; a changed range reloads the x mapping as needed and asks for a full
  // redraw. Always 1.
  int BuildLevels(CDataObjectArray* pBars, int nNew) override;
  // The first hover point within 3 pixels of the 2 x 2 segment from (x, y) to (x + 2, y + 2);
  // *pOut its record index.
  CDrawObject* HitTestLevel(int x, int y, int* pOut) override;
  // The first and last value of the x mapping.
  void GetAnchorRange(LONGLONG* pFirst, LONGLONG* pLast) override;
  // The ranges of all bars, the x mapping loaded with the volume range. No bars raise
  // CTivException 41002 before anything changes.
  void SetData(CDataObjectArray* pData) override;
  // Pane, x mapping and SetData; a SetData that raises is shown and leaves the chart as it was.
  void Attach(CDataObjectArray* pData, CXPoint* pXPoint, CSubCanvas* pSubCanvas) override;
  // Whether the next Draw redraws everything: the full-redraw flag or the x mapping's
  // spacing-changed flag.
  int IsVolumeScaled() override;
  void SetVolumeScaled() override { m_bFullRedraw = 1; }

  // The data tip's date lines and value lines of a point; empty texts here.
  virtual CString GetPointDate(CString* pOut, int nIndex);
  virtual CString GetPointValues(CString* pOut, int nIndex);

  void AddLevelPoint(int x, int y, int nIndex) { m_LevelPoints.push_back({x, y, nIndex}); }
  void ClearLevelPoints() { m_LevelPoints.clear(); }
  const std::vector<VOLUME_HOVER_POINT>& GetLevelPoints() const { return m_LevelPoints; }

  double GetHighest() const { return m_dHighest; }
  double GetLowest() const { return m_dLowest; }
  int GetFullRedrawFlag() const { return m_bFullRedraw; }

 protected:
  // The x mapping's point map takes a two-bar array with the smallest and largest volume.
  void LoadVolumeRange(double dSmallest, double dLargest);
  // The x mapping's two entries; false when it holds fewer.
  bool GetMappedVolumeRange(LONGLONG* pSmallest, LONGLONG* pLargest) const;
  // The end of a full load (the volume map loaded): the price ranges overall and before the
  // last bar, the bars, a redraw from the start.
  void TakeLoadedRanges(CDataObjectArray* pData, double dLow, double dHigh, double dLowBeforeLast,
                        double dHighBeforeLast);
  // The end of an update: the volume map loaded again when its range left the mapped one (or
  // there was none), a redraw from the start when the volume or the price range moved.
  void TakeUpdatedRanges(bool bMapped, LONGLONG llMappedSmallest, LONGLONG llMappedLargest, double dSmallest,
                         double dLargest, double dLow, double dHigh);
  // The date-time text of a stamp and the two value lines of a close and a volume, as the
  // data tip shows them.
  CString FormatPointDate(LONGLONG llStamp);
  CString FormatPointValues(double dClose, double dVolume);
  // Whether this Draw starts again from the first point: IsVolumeScaled, except that a
  // spacing change already drawn counts once. The canvas may draw a pane's first object a
  // second time on top within one paint, before it clears the spacing flag; that drawing
  // goes on incrementally, as a second full redraw over the same background would draw the
  // XOR end mark twice and so remove it.
  bool TakeFullRedraw();
  // The caption entries of one point after the series title: date-time, close, volume.
  void AddPointCaption(LONGLONG llStamp, double dClose, double dVolume, CString* pText);
  // Text colour and back colour of the caption entries.
  void GetCaptionColors(int* pText, int* pBack);
  // The price text of a value in the symbol's format.
  CString FormatPrice(double dValue);
  static CString FormatVolume(double dVolume);

  double m_dHighest;
  double m_dLowest;
  double m_dLowBeforeLast;
  double m_dHighBeforeLast;
  std::vector<VOLUME_HOVER_POINT> m_LevelPoints;
  int m_bFullRedraw = 1;
  int m_bSpacingDrawn = 0;  // the x mapping's spacing flag as the last Draw saw it
};

// One point of the count clock: the stamp of the bar that completes the window and the two
// averages.
struct COUNTCLOCK_POINT {
  LONGLONG stamp;
  double close;
  double volume;
};

class STRATLAB_API CCountClockChart : public CVolumeChart {
  DECLARE_DYNCREATE(CCountClockChart)
 public:
  CCountClockChart(CCanvas* pCanvas = nullptr, CStock* pStock = nullptr);
  ~CCountClockChart() override;

  // The points from every window of n bars (n = clock_aveValue); fewer bars than n, or an n
  // below 1, raise CTivException 41002 and leave the chart as it was.
  void SetData(CDataObjectArray* pData) override;
  // The last point comes off and the windows are run again from the bar before the new ones,
  // with the state saved after the previous second-to-last bar. Always 1.
  int BuildLevels(CDataObjectArray* pBars, int nNew) override;
  void Draw(CDC* pDC) override;
  // The series title, "移动平均(n)", then the last point's date-time, average close and
  // average volume, whatever stamp is asked.
  void GetCaptionText(LONGLONG llStamp, int nPosition, CString* pText) override;
  CString GetPointDate(CString* pOut, int nIndex) override;
  CString GetPointValues(CString* pOut, int nIndex) override;

  // Draws (and, drawn again, erases) the end mark: the last segment, a block at its end and
  // the letter E beside it; the colour index is kept for the next erase.
  void DrawEndMarker(CDC* pDC, int nColor, int x0, int y0, int x1, int y1);
  void FreePoints();

  int GetPointCount() const { return static_cast<int>(m_State.points.size()); }
  const COUNTCLOCK_POINT* GetPoint(int nIndex) const;
  int GetColorIndex() const { return m_nColor; }
  // The path colours, cycled at each new period.
  static COLORREF PathColor(int nIndex);

 private:
  // The running window: ring position and sums already reduced by the values that leave
  // with the next bar.
  struct Window {
    int position = 0;
    double closeSum = 0;
    double volumeSum = 0;
  };
  // What the windows build: the rings of the last n closes and volumes, the points, the
  // window and the average-close extremes saved after the second-to-last bar.
  struct ClockState {
    std::vector<double> closes;
    std::vector<double> volumes;
    std::vector<COUNTCLOCK_POINT> points;
    Window saved;
    double lowBeforeLast = 0;
    double highBeforeLast = 0;
  };
  // One run: the window and the ranges of average close and average volume so far.
  struct Run {
    Window window;
    double low, high, smallest, largest;
  };
  // Runs the windows over the bars from nFrom on into the state.
  static void Accumulate(const CDataObjectArray& bars, int nFrom, Run* pRun, ClockState* pState);
  // Whether a new period starts between two stamps for the series' period kind.
  bool IsNewPeriod(LONGLONG llPrevious, LONGLONG llStamp) const;
  CPoint PointPosition(int nIndex);
  // The rectangle of a one-letter label beside (x, y): below the point, moved left or above
  // it to stay in the plotting rectangle.
  CRect LabelRect(CDC* pDC, const char* pszLetter, int x, int y);
  // The moving-average length of the series' record.
  int AverageLength() const;

  ClockState m_State;
  bool m_bHasPoints = false;  // false until the first SetData that made points
  int m_nColor = 0;
};

class STRATLAB_API CDistributeChart : public CVolumeChart {
  DECLARE_DYNCREATE(CDistributeChart)
 public:
  CDistributeChart(CCanvas* pCanvas = nullptr, CStock* pStock = nullptr);

  void Draw(CDC* pDC) override;
  // The series title, then the last bar's date-time, close and volume, whatever stamp is
  // asked.
  void GetCaptionText(LONGLONG llStamp, int nPosition, CString* pText) override;
  CString GetPointDate(CString* pOut, int nIndex) override;
  CString GetPointValues(CString* pOut, int nIndex) override;

  // Draws (and, drawn again, erases) the ring on the last bar; the direction is kept.
  void DrawEndMarker(CDC* pDC, int nRising, int x, int y);
  int GetDirection() const { return m_nDirection; }
  // Each channel v of the colour raised by MulDiv(255 - v, 120, 255).
  static COLORREF LightColor(COLORREF clr);
  // 1 rising, 0 falling: by close against open, an equal pair by the previous close (rising
  // unless that was above the close); the first bar (no previous close) is falling.
  static int Direction(const DATA_OBJECT& bar, const DATA_OBJECT* pPrevious);

 private:
  int m_nDirection = 0;
};
