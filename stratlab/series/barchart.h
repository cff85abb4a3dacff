#pragma once
// The bar series (object kind 101): a price series of chart kind 0 drawn in one of twelve
// bar styles (series/bartype.h). It picks the style from the series' record (bongkind;
// the close line, or bid and ask lines for foreign exchange, on one-tick charts; signal
// bars while a strategy is shown by position), sets the style's pens and widths, walks the
// visible positions, merges bars that fall on one pixel column, decides each bar's
// direction and hands the pixel rows to the style. It also draws the selection marks,
// hit-tests a bar, and creates drawing tools on the series.
//
// Direction: rising when close > open, falling when close < open; a bar whose close equals
// its open is rising unless the previous close lies above it.
//
// One column, several bars: candle-like styles merge bars whose ranges overlap (high the
// highest, low the lowest, open and close of the last bar) and start a new group on the
// same column for a bar that does not overlap; the close line keeps the second bar's close,
// the highest and lowest close and the last close as its vertices; close points and bid/ask
// lines merge every bar; the flow band never merges.
//
// Decorations: the previous-close line per trading day or the latest-price line, the limit
// zone in the right margin, the highest and lowest marks with their labels, the "L:"/"H:"
// percent texts, the volume-at-price profile over the y axis's label intervals, and the
// pane caption entries.
#include <vector>

#include "stratlab/series/basicchart.h"

class CBarType;
class CToolObject;

// One group of bars drawn on one pixel column: the x, the list index of its last position,
// its first and last data index and bar count, the merged prices and direction, and for
// the close line the second bar's close and the highest and lowest close.
struct BAR_GROUP {
  int x = 0;
  int listIndex = -1;
  int firstData = -1;
  int lastData = -1;
  int bars = 0;
  double open = 0, high = 0, low = 0, close = 0;
  double secondClose = 0, maxClose = 0, minClose = 0;
  int rising = 1;
};

class STRATLAB_API CBarChart : public CBasicChart {
  DECLARE_DYNCREATE(CBarChart)
 public:
  CBarChart();
  CBarChart(CCanvas* pCanvas, CStock* pStock);
  ~CBarChart() override;

  // A new style object of the kind (0 .. 9, 20, 21), its kind recorded; null otherwise.
  static CBarType* CreateBarStyle(int nKind);
  CBarType* GetBarStyle() const { return m_pBarType; }
  // The style kind drawn, -1 without a style.
  int GetBarStyleKind() const;
  // 1 rising, 0 falling (see above).
  static int BarDirection(double dOpen, double dClose, double dPreviousClose);
  // The close values a close-line column draws as vertices, in order; their count.
  static int CloseLineVertices(const BAR_GROUP& group, double* pOut);

  // The pane's index in the canvas, then the price series' record; loading takes the
  // canvas's pane of that index. Failures arrive as CTivException.
  void Serialize(CArchive& ar) override;
  void Draw(CDC* pDC) override;
  // Marks on every n-th position counted from the newest entry; with another period than
  // the axis's on every (n + 1)-th distinct bar.
  void DrawTracker(CDC* pDC) override;
  // A handle at the bar's close.
  void DrawTrackerMark(CDC* pDC, int x, LONGLONG llStamp, int nIndex) override;
  // The series when the bar at the position (an index into the x mapping's list) claims the
  // point in its style's geometry; never for the bid/ask lines.
  CDrawObject* HitTestSeries(int x, int y, int nPosition, int nExtra) override;
  COLORREF GetColor() override;
  // The tool with the anchor range and the axis's real stamps, placed at the point (the text
  // tool at the value under it); null, the tool removed, when the placement is refused.
  CDrawObject* CreateToolObject(CSubCanvas* pSubCanvas, int nKind, int x, int y) override;
  CDrawObject* CreateToolObjectAt(int nKind, int x, int y) override;
  void ShiftAnchors(LONGLONG llFirst, LONGLONG llLast) override;
  // Installs the bars and makes the style anew.
  void SetData(CDataObjectArray* pData) override;
  void Attach(CDataObjectArray* pData, CXPoint* pXPoint, CSubCanvas* pSubCanvas) override;
  int IsChartKind(int nKind) override;
  // The close for the close line, the low for side 'U', else the high; 0 for an index
  // outside the data.
  int GetMarkPrice(int nIndex, char chSide, double* pOut) override;
  void SetBarStyle(int nKind) override;
  void RecalcBars() override;
  // A time-bar main or overlay series (not a reference series) hands each mapped bar's
  // close to the canvas's scroll-bar overview.
  void OnBarMapped(int nPositions, int nPosition, const DATA_OBJECT* pBar, int bNotFirst, CDC* pDC) override;
  COLORREF GetUpColor() override;
  COLORREF GetDownColor() override;
  int GetRangeHighField() override;
  int GetRangeLowField() override;

  // The extremes of the bars drawn last, and the list index of the positions that set them.
  double GetViewHighest() const { return m_dViewHigh; }
  double GetViewLowest() const { return m_dViewLow; }
  int GetViewHighestPosition() const { return m_nHighPos; }
  // Where the last paint drew the marks and texts placed by the view rather than by a bar:
  // the extremes' marks and the extremes' percentages.
  const std::vector<CRect>& GetViewPlacedRects() const { return m_ViewPlaced; }
  int GetViewLowestPosition() const { return m_nLowPos; }
  LONGLONG GetLastDrawnStamp() const { return m_llLastDrawn; }

  // The coloured caption entries of the bar at the stamp and position.
  void GetCaptionText(LONGLONG llStamp, int nPosition, CString* pText) override;
  // "H: x.xx%" and "L: x.xx%" of the close against the view's highest and lowest, "N/A"
  // when the close has no value or an extreme is 0 or unset.
  static void FormatExtremePercent(CString* pHigh, CString* pLow, double dClose, double dHighest, double dLowest);
  // The profile bins of the last pass, each double[4]: lower bound, upper bound, volume and
  // percent of the total; the total and the largest bin volume.
  const CPtrArray& GetVolumeProfile() const { return m_ProfileBins; }
  double GetProfileTotal() const { return m_dProfileTotal; }
  double GetProfileLargest() const { return m_dProfileLargest; }
  void ClearVolumeProfile();
  // Whether the series draws its profile in the pane (see DrawVolumeProfile).
  bool ShowsVolumeProfile();
  // The darkened colour of the profile's frame and labels: each channel * 155 / 255.
  static COLORREF DarkenProfileColor(COLORREF crColor);

 protected:
  struct Walk;

  // The style kind the record asks for.
  int WantedStyle(int bWithPosition);
  bool IsForeignExchange();
  bool HasTradeInfo();
  // Pens, brushes and widths of the style from the record, before a walk.
  void PrepareStyle(CDC* pDC);
  // The bar at the position's stamp from the cursor on (bars before it move the previous
  // close), or -1 with the cursor left on the later bar.
  int FetchBar(LONGLONG llStamp, Walk& walk);
  // The next group of bars on one column starting at the position p; false when the
  // position has no bar (p still advances).
  bool NextGroup(Walk& walk, BAR_GROUP& group);
  // Every group the walk draws passes here first.
  virtual void OnGroup(const BAR_GROUP&) {}
  void UpdateViewExtremes(const DATA_OBJECT& bar, int nListIndex, int nHighField, int nLowField);
  void DrawWalk(CDC* pDC, int nFirstData);
  // The position code of the strategy at the bar: 2 long, 1 short, 0 flat or unknown.
  int PositionCode(int nDataIndex);
  // The placement of a tool made on the series; a refused tool is removed and null given.
  CDrawObject* PlaceTool(CDrawObject* pTool, CSubCanvas* pSubCanvas, int x, int y, bool bTextAtValue, bool bMustBeListed);

  // ---- Decorations ----
  // The previous-close state reset and its pen made anew; the line is drawn only for
  // intraday period kinds with BackPreCloseLine 1.
  virtual void ResetReferenceLine();
  // A found bar at the column x: a change of trading day draws the finished segment.
  virtual void StepReferenceLine(CDC* pDC, const DATA_OBJECT& bar, int x);
  // The day's reference price (the previous day's close) from the cursor on; false when
  // there is none.
  bool FindReferencePrice(int nDay, double* pPrice);
  // The open segment up to the plotting area's right edge.
  virtual void FinishReferenceLine(CDC* pDC);
  // The line at the latest price (and at the ask of one-tick FX charts).
  void DrawPriceLine(CDC* pDC);
  // Limit zone, extreme marks, price line and percent texts of the pane's first series.
  virtual void DrawOverlays(CDC* pDC);
  void DrawLimitZone(CDC* pDC);
  void FillZoneBox(CDC* pDC, const CRect& rc, COLORREF crColor);
  void DrawExtremeMark(CDC* pDC, bool bHighest);
  virtual void DrawVolumeProfile(CDC* pDC);
  // Bins from the pane's y-axis label intervals filled with the visible bars' volumes, then
  // drawn; the host is offered the bins in usage type 0.
  void CalcVolumeProfile(CDC* pDC, int nFirstPosition);
  void ClipLikeDraw(CDC* pDC);

  CBarType* m_pBarType;
  std::vector<CRect> m_ViewPlaced;
  double m_dViewHigh;
  double m_dViewLow;
  int m_nHighPos;
  int m_nLowPos;
  LONGLONG m_llLastDrawn;
  CPtrArray m_ProfileBins;  // double[4], owned
  int m_nRefDay;
  int m_nRefStartX;
  double m_dRefPrice;
  int m_nRefCursor;
  bool m_bRefLine;
  CPen m_RefPen;
  double m_dProfileTotal;
  double m_dProfileLargest;
};
