#pragma once
// The canvas's x axis: the strip below the panes with its line, ticks and labels, the grid
// and day-change lines through all panes and the box with the newest bar's date-time.
// CXAxis keeps the drawing settings and its links to the x mapping and the x-axis pane; each
// paint makes a short-lived label painter: CVolumeBaseXAxis for the volume-based chart kinds
// 7 and 8, CTimeBaseXAxis for the others. CProfitXAxis is the axis of the back-test result
// graph, which paints it itself.
#include <vector>

#include "platform/afxcoll.h"
#include "platform/afxstr.h"
#include "platform/afxtypes.h"
#include "stratlab/shell/module.h"

class CDC;
class CSimulationResultGraph;
class CSubCanvas;
class CXPoint;
struct XPOINT_POSITION;

// The pictures of the newest-bar box (15 x 15).
enum : UINT { IDB_XAXIS_LASTBAR = 791, IDB_XAXIS_TAGBUTTON = 797 };

class STRATLAB_API CXAxis : public CObject {
 public:
  CXAxis();
  ~CXAxis() override;
  CXAxis(const CXAxis&) = delete;
  CXAxis& operator=(const CXAxis&) = delete;

  // Renewed before every paint; a non-zero grid switch is kept as 1.
  void SetDrawInfo(int nPenStyle, COLORREF crColor, int bShowGrid, int bShowDayChange);
  // Both links are set once, after the canvas made its window.
  void Attach(CXPoint* pXPoint, CSubCanvas* pPane);
  CXPoint* GetXPoint() const { return m_pXPoint; }
  CSubCanvas* GetPane() const { return m_pPane; }
  void SetSecondsFlag(int bSeconds) { m_bSeconds = bSeconds; }
  int GetSecondsFlag() const { return m_bSeconds; }
  int GetPenStyle() const { return m_nPenStyle; }
  COLORREF GetGridColor() const { return m_crGrid; }
  int GetShowGrid() const { return m_bShowGrid; }
  int GetShowDayChange() const { return m_bShowDayChange; }
  // Paints the axis for the chart kind of the main series, clipped to the strip's columns
  // and the panes above; then the newest-bar box. A date the calendar refuses ends the paint.
  virtual void Draw(CDC* pDC, int nChartKind);
  // The vertical grid lines the last paint drew, in order: x * 2, plus 1 for a day-change line.
  const std::vector<int>& GetGridLines() const { return m_GridLines; }
  void NoteGridLine(int x, int bDayChange) { m_GridLines.push_back(x * 2 + (bDayChange ? 1 : 0)); }

  // The axis objects alive in the process; the two bitmaps live while there is one.
  static int GetAxisCount();

 protected:
  void DrawLastBarBox(CDC* pDC, int nChartKind);

  int m_nPenStyle;
  COLORREF m_crGrid;
  int m_bShowGrid;
  int m_bShowDayChange;
  CXPoint* m_pXPoint;
  CSubCanvas* m_pPane;
  int m_bSeconds;
  std::vector<int> m_GridLines;
};

// The result graph's x axis: settings the result graph keeps in it and the graph that owns
// it. So far the graph reads only the point placement (1: points sit in cells one spacing
// wide); the other settings are the graph's to define.
class STRATLAB_API CProfitXAxis : public CXAxis {
 public:
  CProfitXAxis() = default;

  // The graph gives itself after creating the axis; not owned.
  void SetGraph(CSimulationResultGraph* pGraph) { m_pGraph = pGraph; }
  CSimulationResultGraph* GetGraph() const { return m_pGraph; }
  int GetPointPlacement() const { return m_nPointPlacement; }

 protected:
  int m_nMode = 0;
  COLORREF m_crColor = 0xFFFFFF;
  int m_bEnabled = 1;
  int m_nPointPlacement = 1;
  int m_nOffset = 0;
  CSimulationResultGraph* m_pGraph = nullptr;
  int m_bSelfPainted = 1;
};

// What every label painter shares: the owner, the label step and the spacing, the date
// change levels, month names and the grid lines.
class STRATLAB_API CBaseXAxis : public CObject {
 public:
  explicit CBaseXAxis(CXAxis* pOwner) : m_pOwner(pOwner) {}
  ~CBaseXAxis() override = default;

  virtual void Draw(CDC* pDC);
  CXPoint* GetXPoint() const { return m_pOwner ? m_pOwner->GetXPoint() : nullptr; }

  // The label step for the x mapping's spacing (stored with it): 1 from 33 pixels down to
  // 31 below 2.
  int CalcLabelStep();
  static int CalcLabelStep(double dSpacing);
  // 7 year, 6 month, 4 day, 3 hour, 2 minute, 1 second, -1 none.
  static int GetDateChangeLevel(LONG lDate1, ULONG ulTime1, LONG lDate2, ULONG ulTime2);
  static int GetDateChangeLevel(LONGLONG llFirst, LONGLONG llSecond);
  // "Jan" .. "Dec" (empty outside 1..12), cut to its first letter where the labels are dense.
  CString FormatMonthLabel(LONG lDate) const;
  // A vertical line from the top down to the strip: kind 1 a day-change line, kind 0 grid.
  void DrawGridLine(CDC* pDC, int x, int y, int nKind);

  int GetLabelStep() const { return m_nStep; }
  double GetSpacing() const { return m_dSpacing; }
  void SetPeriod(int nKind, int nPeriod) {
    m_nPeriodKind = nKind;
    m_nPeriod = nPeriod;
  }

 protected:
  CXAxis* m_pOwner;
  CDC* m_pDC = nullptr;
  int m_nStep = 1;
  double m_dSpacing = 0.0;
  int m_nPeriodKind = 0;
  int m_nPeriod = 0;
  int m_nMonthWidth = 0;
  int m_nTimeWidth = 0;
};

// The labels of the volume-based charts: round values along the value axis.
class STRATLAB_API CVolumeBaseXAxis : public CBaseXAxis {
 public:
  explicit CVolumeBaseXAxis(CXAxis* pOwner) : CBaseXAxis(pOwner) {}
  void Draw(CDC* pDC) override;
  // The label step for values lo .. hi: 2, 5 or 10 times a power of ten near a fifth.
  static long long CalcValueStep(long long llLow, long long llHigh);
};

// The labels of time bars and of the price-only charts.
class STRATLAB_API CTimeBaseXAxis : public CBaseXAxis {
 public:
  // The labelling schemes a paint chooses among.
  enum Layout { LAYOUT_NONE, LAYOUT_TIME, LAYOUT_INTERVAL, LAYOUT_HOUR, LAYOUT_WHOLE_HOUR, LAYOUT_DAY,
                LAYOUT_WEEK, LAYOUT_MONTH, LAYOUT_YEAR };

  explicit CTimeBaseXAxis(CXAxis* pOwner);
  ~CTimeBaseXAxis() override;
  void Draw(CDC* pDC) override;

  void DrawTimeBars();
  void DrawPriceChartAxis();
  // Picks the step and the scheme for the period and spacing; LAYOUT_NONE without positions.
  Layout SelectLayout(int* pInterval = nullptr);
  // The fixed-minute table's step for m minutes a bar at spacing s: -1 when the table gives
  // none (the automatic step stays), 0 when the fixed-minute form is off.
  static int FixedMinuteStep(int nMinutes, double dSpacing);
  // The scheme for period kind 1 of p seconds at spacing s.
  static Layout MinuteLayout(int nSeconds, double dSpacing);
  // The scheme of the other period kinds by step and spacing.
  static Layout KindLayout(int nPeriodKind, int nStep, double dSpacing);

  void DrawTimeOfDayLabels();
  void DrawIntervalLabels(int nSeconds);
  void DrawHourLabels(int bWholeHours);
  void DrawDayLabels();
  void DrawWeekLabels();
  void DrawMonthLabels();
  void DrawYearLabels();
  void MeasureMonthNames();
  void MeasureTimeTemplates();
  int IsDataUnchanged() const;

  // Throw the framework's invalid-argument error for a date the calendar refuses.
  static int IsMonday(LONG lDate);
  static int WeekOfYear(LONG lDate);

  int GetFixedMinuteFlag() const { return m_bFixedMinute; }
  Layout GetLastLayout() const { return m_nLayout; }

 protected:
  struct Label {
    CString text;
    int centre = 0;
    int width = 0;
    bool bold = false;
    int boldChars = -1;  // all when negative
    bool set = false;
    int Right() const { return centre + width / 2; }
  };
  int Top() const;
  int PlotLeft() const;
  int PlotRight() const;
  bool IsReal(LONGLONG llStamp) const;
  int PositionX(int i);
  LONGLONG PositionStamp(int i) const;
  int Level(int i) const;
  void Tick(int x, int nLength);
  void Text(int nLeft, const CString& strText, bool bBold, int nBoldChars = -1);
  int Width(const CString& strText) const;
  void Grid(int x, int nKind);
  // The year at the first bar of the data; false when the view does not start there.
  bool FirstLabel(int* pRight, Label* pAsLabel);
  // Draws the pending label when it ends left of the candidate, drops it otherwise; the
  // candidate becomes pending.
  void Offer(Label& pending, const Label& candidate);
  void DrawLabel(const Label& label);
  // Grids the candidate's position; with room after nLastRight plus g it is ticked long and
  // becomes pending (the pending one drawn first), else ticked short. True when it was taken.
  bool OfferIfRoom(Label& pending, const Label& candidate, int nLastRight, int g);
  // The bold day, month or year label of a level 4, 6 or 7 position, gridded, ticked and offered.
  void OfferDateLabel(Label& pending, Label& candidate, LONGLONG llStamp, int nLevel);
  // visit(x, stamp, level, candidate) for every position after the first with a real stamp;
  // the candidate label is centred at x.
  template <class Visit>
  void ForEachRealPosition(Visit visit);
  // The month names' and time templates' widths, the label step, and the view's first index,
  // scroll base and last real stamp.
  void MeasureAndTakeView(CXPoint* xpoint);
  void FinishPending(const Label& pending);
  // Refused when left of the strip or not g pixels right of the last edge.
  bool GapAllows(int x, int w, int nLastRight, int g) const;
  static LONG DateOf(LONGLONG llStamp);
  static ULONG TimeOf(LONGLONG llStamp);

  int m_nScrollBase = 0;
  CString m_strText;
  int m_nReserved = -1;
  BYTE m_bFixedMinute = 0;
  const XPOINT_POSITION* m_pPositions = nullptr;
  int m_nPositions = 0;
  int m_bSeconds = 1;
  int m_nFirstIndex = 0;
  LONGLONG m_llLastReal = 0;
  Layout m_nLayout = LAYOUT_NONE;
};
