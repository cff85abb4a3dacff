#pragma once
// The drawn form of one price series on a canvas (object kind 101 for bars; the base of
// every concrete price chart). It holds the series' bar array (owned by the price series)
// and the index table that aligns the bars with the canvas's shared x positions, computes
// the value range of the visible bars, looks bars up by position and stamp, keeps the
// previous-day closes, and builds the texts of the series: caption, period, data tips.
//
// Index table: entry i is the data index of the bar whose key stamp equals stamp i of the
// x mapping's list. A position without such a bar carries the entry of the last matched
// position; positions before the first bar have 0; positions after the last bar count on
// past the end (count, count + 1 ...), so callers limit entries to count - 1.
//
// A bar's key stamp is its firstKey, or its alignKey when the process's axis mode is 19.
#include "platform/afxcoll.h"
#include "stratlab/series/chartobject.h"
#include "stratengine/bases.h"

class CCanvas;
class CStock;
class CToolObject;
struct PRICE_MASTER;
struct CHART_PROPERTY;

enum : int { CHART_OBJECT_BASIC = 101 };

// One previous-close entry: a trading day (YYYYMMDD) and the close of its last bar.
struct DAY_CLOSE {
  int day;
  double close;
};

class STRATLAB_API CBasicChart : public CChartObject {
  DECLARE_DYNCREATE(CBasicChart)
 public:
  CBasicChart();
  CBasicChart(CCanvas* pCanvas, CStock* pStock, int nObjectKind = CHART_OBJECT_BASIC);
  // Lets the canvas re-evaluate its time zone without this series first.
  ~CBasicChart() override;
  CBasicChart(const CBasicChart&) = delete;
  CBasicChart& operator=(const CBasicChart&) = delete;

  // The key stamp of a bar under the process's axis mode.
  static LONGLONG KeyStamp(const DATA_OBJECT& bar);
  // The double at word nField of a bar (0 owner, 1 open, 2 high, 3 low, 4 close ...);
  // the no-value mark for a field that is no double.
  static double BarField(const DATA_OBJECT& bar, int nField);

  // ---- Overrides ----
  // The chart object's record, then the index of the series' merge group (-1 none); loading
  // joins that group of the pane. Archive failures arrive as CTivException.
  void Serialize(CArchive& ar) override;
  // The pane's index in the canvas (-1 none), then Serialize; loading sets only the pane
  // pointer, as the chart object's record places the series in the pane's list.
  void SerializeWithPaneIndex(CArchive& ar);
  // Resets the visible data range; every chart kind calls this first.
  void Draw(CDC* pDC) override;
  // The selection marks, only after a Draw that showed bars.
  void DrawTracker(CDC* pDC) override;
  // The series' drawing tools follow it to the pane.
  void SetSubCanvas(CSubCanvas* pSubCanvas) override;
  CString GetName() override;
  // Also stored as the y-scale word of the series' record.
  void SetScaleMode(int nMode) override;
  CXPoint* GetXPoint() override { return m_pXPoint; }
  void SetXPoint(CXPoint* pXPoint) { m_pXPoint = pXPoint; }
  void DrawToolObjects(CDC* pDC) override;
  // The range record before each drawing: by scale mode, the data pair, the fixed range or
  // the visible bars' range (kept while the bars holding the extremes stay in view).
  void CalcRange() override;
  // A tool of the kind made and numbered by the price series; the pane and point are used
  // by the bar chart only. Null when the series makes none.
  CDrawObject* CreateToolObject(CSubCanvas* pSubCanvas, int nKind, int x, int y) override;
  int RemoveToolObject(CDrawObject* pTool) override;
  int GetRangeBetween(LONGLONG llFirst, LONGLONG llLast, double* pLow, double* pHigh, int nFlag) override;
  // Field 0 open, 1 high, 2 low, 3 close of the bar at the position with the stamp.
  double GetPrice(int nPosition, LONGLONG llStamp, int nField) override;
  CObList* GetToolList() override;
  int IsLogScale() override;
  // Binary search by key stamp: the matching index, else the last index examined (0 for an
  // empty array).
  int FindIndexOfDateTime(LONGLONG llStamp) override;
  int GetPriceFormat() override;
  CODE_INFO* GetCodeInfo() override;
  void AppendDataTip(int nPosition, LONGLONG llStamp, CString* pText) override;

  // ---- Virtual interface of price charts (defaults here) ----
  virtual CString GetLevelLabel(CString* pOut, int nIndex);
  virtual CString GetLevelText(CString* pOut, int nIndex);
  // Follows bars that arrived (nNew of them; 0 when only the last one changed): 0 here.
  virtual int BuildLevels(CDataObjectArray* pBars, int nNew);
  virtual CDrawObject* HitTestLevel(int x, int y, int* pOut);
  // The keys of the first and last bar, the range new tools may use; both 0 without bars.
  virtual void GetAnchorRange(LONGLONG* pFirst, LONGLONG* pLast);
  // A new tool's date range: the anchor range of pChart (both 0 when it is no series chart)
  // and the first and last stamps of the series.
  static void GiveToolDateRange(CToolObject* pTool, CChartObject* pChart, CStock* pStock);
  // Installs the bars: a main series loads them into the x mapping; the scale mode comes
  // from the record. Engine exceptions pass on.
  virtual void SetData(CDataObjectArray* pData);
  virtual void Attach(CDataObjectArray* pData, CXPoint* pXPoint, CSubCanvas* pSubCanvas);
  virtual int IsChartKind(int nKind);
  virtual int GetMarkPrice(int nIndex, char chSide, double* pOut);
  virtual void SetBarStyle(int nKind);
  // The series title, " - " and the period text.
  virtual CString GetCaption();
  // Called for every bar the full index build matches to a position.
  virtual void OnBarMapped(int nPositions, int nPosition, const DATA_OBJECT* pBar, int bNotFirst, CDC* pDC);
  virtual void RecalcBars();
  virtual COLORREF GetUpColor();
  virtual COLORREF GetDownColor();
  // The bar words (8-byte fields) whose maximum and minimum bound the range.
  virtual int GetRangeHighField();
  virtual int GetRangeLowField();
  virtual int IsVolumeScaled();
  virtual void SetVolumeScaled();

  // ---- Bars and the index table ----
  CDataObjectArray* GetData() const { return m_pData; }
  int GetBarCount() const { return m_pData ? m_pData->GetSize() : 0; }
  void GetVisibleDataRange(int* pFirst, int* pLast) const;
  int GetIndexTableLength() const { return m_nIndexCount; }
  const int* GetIndexTable() const { return m_pIndexTable; }
  int GetFirstMatchedPosition() const { return m_nFirstMatched; }
  int GetLastMatchedPosition() const { return m_nLastMatched; }
  // *pIndex becomes its table entry (a negative index the first entry's, one past the end
  // the last entry's); 0 without a table.
  int MapBarIndex(int* pIndex) const;
  void MapBarIndexPair(int* pFirst, int* pLast) const;
  // The full build against the x mapping's list; the range of every bar it examined goes
  // to low and high (an equal pair widened by 1, (-1, 1) for 0; (0, 0) with no bars).
  // Returns 1 when the range is not empty. Memory failures raise the memory exception.
  int BuildIndexTable(double* pLow, double* pHigh, CDataObjectArray* pData);
  // The full build with the series' bars, stored as the data range.
  int CalcDataRange();
  // Follows a longer or shorter list; added grows to the new positions' count.
  void ResizeIndexTable(int nAdded, int bRealtime);
  void RefreshIndexTail(int nAdded, int bRealtime);
  // A real-time update: matches from the position (-1: the last matched one) to the end.
  void UpdateIndexFrom(int nPosition, int bRealtime);
  // The bar at the position carrying the stamp, or null; *pPreviousClose (when given) the
  // close of the bar before (2^64 for the first).
  DATA_OBJECT* FindBar(LONGLONG llStamp, int nPosition, double* pPreviousClose = nullptr);
  DATA_OBJECT* FindBarInView(LONGLONG llStamp, int nPosition, double* pPreviousClose, int bPositionIsDataIndex);

  // ---- Previous closes (ascending days, owned entries) ----
  // The entry before the day's own (null for the first day, a day <= 0 or an empty list);
  // for a day without an entry, the entry where the search stopped.
  DAY_CLOSE* FindDayClose(int nDay);
  void AppendDayClose(const DATA_OBJECT& bar);
  // At the front, price / 10^decimals; only for a positive day and price.
  void InsertDayClose(int nDay, double dPrice, int nDecimals);
  void ClearDayCloses();
  int GetDayCloseCount() const { return static_cast<int>(m_DayCloses.GetSize()); }
  DAY_CLOSE* GetDayCloseAt(int nIndex) const { return static_cast<DAY_CLOSE*>(m_DayCloses.GetAt(nIndex)); }

  // ---- Overlays drawn on top of the bars ----
  void AddDeferredObject(CDrawObject* pObject);
  // Draws the listed objects that stand on a pane, then empties the list.
  void DrawDeferredObjects(CDC* pDC);

  // ---- Texts ----
  CString GetSeriesTitle();
  // "(5分)", "(日均)", "(30Tick)"; empty for a tick period of -1.
  CString GetPeriodText(const CHART_PROPERTY* pProperty);
  // The period without parentheses (empty for a kind outside 0 .. 8).
  static CString GetPeriodName(int nKind, int nPeriod);
  // Labels from string 60327: the date line, and the time to the second when the process
  // usage type is 2 and the code record allows seconds.
  CString GetDateTipText(LONGLONG llStamp);
  CString BuildBarTip(int nPosition, LONGLONG llStamp, const DATA_OBJECT* pBar);
  void GetPriceMaster(PRICE_MASTER* pOut);
  CCanvas* GetChartCanvas() const { return m_pChartCanvas; }

  // ---- Settings (the series record, stored back whole) ----
  // 1 when the request parts of the two records differ (the data must be asked for again).
  static int RequestDiffers(const CHART_PROPERTY& current, const CHART_PROPERTY& next);
  // Checks and applies a new record: 0 refused (a message was shown) or failed; 1 applied;
  // 2 the data must be requested with *pApplied (the record is not stored when the request
  // part differs); 3 applied, the adjusted-price or tick-gap setting changed. *pApplied
  // takes the record for 1 and 2.
  int ApplyChartProperty(CHART_PROPERTY next, CHART_PROPERTY* pApplied);
  // The series' property sheet, then ApplyChartProperty; 0 when cancelled. The first
  // argument is not read; *pCodeText becomes the series' full code.
  int ShowPropertyDialog(int, CString* pCodeText, CHART_PROPERTY* pApplied);
  // The bar style and the merge state anew from the stored record; 0 when the style failed.
  int ApplyStyleAndMerge(int bWithSignals);
  // Both colours of the current bar style (chart kind 0) or of the line (kinds 1, 2).
  int SetColor(COLORREF clr, CCanvas* pCanvas) override;
  // Zoom states, newest last (SCALE_STATE, owned).
  CPtrList* GetScaleStack() override { return &m_ScaleStack; }
  // Saves the state and fixes the range (scale mode 2); 0 when memory ran out.
  int PushScale(int nDepth, double dSpacing, int bAutoFit, int nScaleMode, double dViewLow, double dViewHigh,
                double dNewLow, double dNewHigh) override;
  // Restores the fixed range and scale mode of the last state; 0 on an empty stack.
  int PopScale() override;
  // The view pair, stored as the record's fixed range too.
  void SetFixedViewRange(double dLow, double dHigh);

 protected:
  // The chart kind of the series' record (0 without a series).
  int ChartKind() const;
  // Entries from..to-1 matched against the bars, starting with the carried entry cur; the
  // last matched position follows when bTrack is set.
  void MatchPositions(int nFrom, int nCur, int bTrack);
  // Asks the canvas to fit the positions when it fits all bars into the width.
  void FitAllBars(int nPositions);
  // OnBarMapped for every table entry whose bar differs from the previous entry's, into a
  // memory DC like the canvas window's.
  void MapBarsForOverview();
  // The canvas's confirmation of a change of chart type, removing what no longer fits; 1
  // here (nothing to remove).
  virtual int ConfirmChartType(int nNewType);
  // A new price-only data set from the series' bars and daily bars under the record; 0 when
  // the series has no bars.
  int RebuildPriceOnlyData(const CHART_PROPERTY& property);
  // The signal-bar style applies: a strategy whose signal kind is neither 0 nor 3.
  bool ShowsSignalBars();

  int m_nFirstVisible;
  int m_nLastVisible;
  CCanvas* m_pChartCanvas;
  CXPoint* m_pXPoint;
  CPtrArray m_Deferred;
  CDataObjectArray* m_pData;
  int* m_pIndexTable;
  int m_nIndexCount;
  int m_nLastMatched;
  int m_nFirstMatched;
  CPtrArray m_DayCloses;
  CPtrList m_ScaleStack;
};

// One saved zoom state.
struct SCALE_STATE {
  int depth;
  double spacing;
  int autoFit;
  int scaleMode;
  double viewLow;
  double viewHigh;
};
