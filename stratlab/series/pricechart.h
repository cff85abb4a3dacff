#pragma once
// Price-only charts: the bars of a price series turned into derived bars (columns, lines or
// bricks) that appear only when the price has moved by a set amount. CPriceChart holds the
// derived records and their bars, which stand in the x mapping in place of the time bars;
// CPFChart adds the build engine that point and figure (kind 102), swing (104) and Kagi
// (105) share.
#include <functional>
#include <vector>

#include "stratlab/series/basicchart.h"

struct XPOINT_POSITION;

enum : int { CHART_OBJECT_PF = 102, CHART_OBJECT_TLB = 103, CHART_OBJECT_SWING = 104, CHART_OBJECT_KAGI = 105,
             CHART_OBJECT_RENKO = 106, CHART_OBJECT_TURNLINE = 107 };
// Errors of the build: no engine for the kind, settings that give no derived bar, no
// three-line-break line.
enum : UINT { TIVMSG_NO_DERIVED_ENGINE = 41001, TIVMSG_NO_DERIVED_BARS = 41002, TIVMSG_NO_BREAK_LINE = 41003 };

// One derived record.
struct PRICE_RECORD {
  LONGLONG stamp = 0;  // key stamp of the source bar that last changed the record
  double low = 0, high = 0;
  double rawLow = 0, rawHigh = 0;  // the unsnapped extremes while low and high hold boxes
  char direction = 'U';
  char snapped = '0';              // '9' while low and high hold box-snapped values
  int merged = 1;                  // source bars merged into the record
  int boxes = 0;                   // boxes of a point-and-figure column
};

using PriceRecords = std::vector<PRICE_RECORD>;

// The edit tag of the charts that have a property dialog.
constexpr int kPriceOnlyEditTag = 424080;

// A rounded step for the price range at the decimals: 2, 5 or 10 times a power of ten of
// hundredths of the range's units (the automatic box size).
STRATLAB_API double CalcNiceStep(int nDecimals, double dHigh, double dLow);

class STRATLAB_API CPriceChart : public CBasicChart {
  DECLARE_DYNCREATE(CPriceChart)
 public:
  CPriceChart();
  CPriceChart(CCanvas* pCanvas, CStock* pStock, int nObjectKind);
  ~CPriceChart() override;

  // Builds every derived record into pRecords and returns the new derived bars; the base
  // has no engine and raises 41001.
  virtual CDataObjectArray* BuildDerivedBars(CDataObjectArray* pSource, PriceRecords* pRecords);
  // The caption text of the box setting; 0 (no text) here.
  virtual int GetBoxCaption(CString* pOut);
  // Whether the caption shows prices for the record; 1 here.
  virtual int IsBarCaptioned(int nRecord);

  // Full build from the series' bars: the records and derived bars are replaced (the old
  // ones kept when the build raises), the x mapping takes the derived bars.
  void SetData(CDataObjectArray* pData) override;
  // Pane, x mapping and a full build; a build that raises is shown and leaves the chart
  // without derived bars.
  void Attach(CDataObjectArray* pData, CXPoint* pXPoint, CSubCanvas* pSubCanvas) override;
  int GetMarkPrice(int nIndex, char chSide, double* pOut) override;
  void GetAnchorRange(LONGLONG* pFirst, LONGLONG* pLast) override;
  // The record at the x mapping's index is hit inside its column (the body width on both
  // sides of the bar x, its low to its high) grown by 3 pixels.
  CDrawObject* HitTestSeries(int x, int y, int nIndex, int nBarX) override;
  // Title and period, the box text, the stamp's date, then the prices of the record's bar.
  void GetCaptionText(LONGLONG llStamp, int nIndex, CString* pText) override;
  // A tool placed in the pane, bounded by the first and last records' stamps and the
  // series' stamps; null (the tool discarded) when it does not take the placement.
  CDrawObject* CreateToolObject(CSubCanvas* pSubCanvas, int nKind, int x, int y) override;
  // The series' tools and other objects follow the derived range; the arguments are not
  // read.
  void ShiftAnchors(LONGLONG llFirst, LONGLONG llLast) override;
  COLORREF GetColor() override;
  // The pane's index as one int32 (the pane found again by index on load), then the basic
  // series' record. Archive failures arrive as CTivException.
  void Serialize(CArchive& ar) override;
  // Mode 0 the data range, modes 1, 4 and 5 the records between the first and the last
  // position's stamps, written to the record's fixed range; mode 2 the fixed range.
  void CalcRange() override;

  // A full build whose refusal (41001 to 41003) is shown in the canvas's message box and
  // leaves the chart without records; 1 when built. Other exceptions pass on.
  int SetDataOrReset(CDataObjectArray* pData);
  // New bars of the series (nNew of them, 0 when only the last changed) through
  // BuildLevels; a chart without records tries a full build instead, quietly.
  int FollowBars(CDataObjectArray* pData, int nNew);

  int GetRecordCount() const { return m_pRecords ? static_cast<int>(m_pRecords->size()) : 0; }
  PRICE_RECORD* GetRecord(int nIndex) const;
  char GetTrend() const { return m_chTrend; }
  // Lowest low and highest high of the records whose stamps lie between the two (both
  // included); -100..100 without one, v +- 5 % for a single value v.
  void GetRecordRange(double* pLow, double* pHigh, LONGLONG llFirst, LONGLONG llLast) const;
  void GetRecordRange(double* pLow, double* pHigh) const;
  // The index of the first record with the stamp from nFrom on; -1 when none.
  int FindRecord(LONGLONG llStamp, int nFrom = 0) const;

 protected:
  // A new array of derived bars filled by build; freed when build throws (no memory: the
  // memory error).
  static CDataObjectArray* BuildDerived(const std::function<void(CDataObjectArray*)>& build);
  // Inverts the tracker square at (x, y(dPrice)) inside the plotting rectangle.
  void DrawMarkAt(CDC* pDC, int x, double dPrice);
  // The start of drawing the records: null (nothing to draw) without a context, pane, x
  // mapping, series or records, when hidden or without positions; else the positions and
  // their count, the pens of rising and falling records in the line style's colours (one
  // wider than its weight), the pane's chart rectangle as the clip, the up pen and a hollow
  // brush selected, the pen and brush they replaced in the state.
  struct RECORD_DRAWING {
    CPen up;
    CPen down;
    CGdiObject* oldPen = nullptr;
    CGdiObject* oldBrush = nullptr;
  };
  const XPOINT_POSITION* BeginRecordDrawing(CDC* pDC, int* pCount, RECORD_DRAWING* pState);
  // The pen and brush back and the clip ended.
  void EndRecordDrawing(CDC* pDC, const RECORD_DRAWING& state);
  // The records and derived bars emptied (the x mapping takes the empty array).
  void ResetDerived();
  // A full build in place of an update whose saved state has no direction yet (the last
  // bar fixed the first one, and a step cannot fix it again); a refusal empties the chart
  // quietly. 1 always (the chart changed).
  int RebuildFromStart(CDataObjectArray* pBars);
  PriceRecords* m_pRecords = nullptr;     // owned
  CDataObjectArray* m_pSource = nullptr;  // the series' bars, not owned
  CDataObjectArray* m_pDerived = nullptr;  // owned; also the chart's bars
  char m_chTrend = 'I';
};

class STRATLAB_API CPFChart : public CPriceChart {
  DECLARE_DYNCREATE(CPFChart)
 public:
  CPFChart();
  CPFChart(CCanvas* pCanvas, CStock* pStock, int nObjectKind = CHART_OBJECT_PF);

  CDataObjectArray* BuildDerivedBars(CDataObjectArray* pSource, PriceRecords* pRecords) override;
  // The chart's property dialog.
  int GetEditTag() override { return kPriceOnlyEditTag; }

  // value + amount rising, value - amount otherwise.
  virtual double ApplyReversal(double dValue, double dAmount, char chDirection);
  // 1 when the box is a positive finite number above a tenth of the canvas's box.
  virtual int IsBoxSizeValid(double dBox);
  // 1 when the bar that fixes the first direction is not stepped.
  virtual int SkipsTurnBar() { return 1; }
  // 1 when the records are snapped to whole boxes (point and figure).
  virtual int UsesBoxes() { return GetObjectKind() == CHART_OBJECT_PF ? 1 : 0; }
  // One source bar: 0 nothing changed, 1 the last record extended, 2 a record added.
  virtual int Step(char* pTrend, double dClose, double* pLast, double dReversal, DATA_OBJECT* pBar,
                   CDataObjectArray* pDerived, PriceRecords* pRecords, int bRestore);
  // Three boxes for point and figure, one for the others.
  virtual double GetReversalAmount(const CHART_PROPERTY* pProperty);

  // Undoes the last bar and steps it again with the new ones (nNew of them, or only the
  // changed last bar for 0); the x mapping takes the derived bars when anything changed.
  // 1 when something changed.
  int BuildLevels(CDataObjectArray* pBars, int nNew) override;
  // "3格转换(box)" for point and figure, "最小反转幅(box)" for swing and Kagi, "最小变化幅(brick)"
  // for Renko.
  int GetBoxCaption(CString* pOut) override;
  // The bar's date, time and prices, then the merged and box counts of its record.
  void AppendDataTip(int nIndex, LONGLONG llStamp, CString* pText) override;

  // The records of the visible positions, each through DrawRecord.
  void Draw(CDC* pDC) override;
  // Draws one record at x: X and O boxes for point and figure, a step line for swing, the
  // thick and thin Kagi line, a brick for Renko (the turn-line chart draws its own).
  virtual void DrawRecord(CDC* pDC, int x, int nSpacing, int* pPrevX, const PRICE_RECORD* pRecord, double dBox,
                          int* pLastBottomY, int* pLastTopY);

  // At the record with the stamp: half a box under a rising record's high, a falling
  // record's low.
  void DrawTrackerMark(CDC* pDC, int x, LONGLONG llStamp, int nIndex) override;

  // The box (brick, percentage) of the series' record.
  double GetBoxSize() const;
  int GetLastStepResult() const { return m_nLastResult; }

 protected:
  void DrawKagiRecord(CDC* pDC, int x, int h, int* pPrevX, const PRICE_RECORD* pRecord, int* pLastBottomY,
                      int* pLastTopY);
  // Snaps the record to whole boxes from the running start price.
  void SnapToBoxes(PRICE_RECORD* pRecord, double* pStart, double dBox);
  // The trend, last value, last derived bar and last record as they stand now.
  void SaveState(char chTrend, double dLast, const CDataObjectArray* pDerived, const PriceRecords* pRecords);
  void ClearSavedState();
  // The start of BuildLevels: true when the new bars are to be stepped (the source taken);
  // else false with the answer: 0 for no records or bars out of range, the rebuild's answer
  // while no trend is saved.
  bool BeginLevels(CDataObjectArray* pBars, int nNew, int* pAnswer);
  // The end of a BuildLevels that changed the records: the data range from them and the
  // scale mode of the property; 1.
  int EndLevels(const CHART_PROPERTY& property);
  // The saved last record and bar back at the end; the record's index.
  size_t RestoreSavedRecord();
  // The steps of the charts that go on from the last record's trend (Renko, turn line): each
  // bar from the first new one (the last bar when none is new) stepped by dAmount, with
  // beforeStep (when given) before and afterStep(index, result, trend, last) after each step;
  // the last result and the trend kept. Whether a step answered or nPrevious is undone.
  bool StepFromLastRecord(CDataObjectArray* pBars, int nNew, int nPrevious, double dAmount,
                          const std::function<void()>& beforeStep,
                          const std::function<void(int, int, char, double)>& afterStep);
  // The walk of the source bars: the first bar is the start; each later one whose close left
  // the start's by the reversal (ApplyReversal) sets the trend, and onTurn records the turn
  // (the step result); after it every bar is stepped. The state is saved before the last bar;
  // no trend or no records is the no-derived-bars error.
  using TurnStep = std::function<int(const DATA_OBJECT& start, DATA_OBJECT* pBar, char* pTrend, double* pLast)>;
  void WalkBars(CDataObjectArray* pSource, double dReversal, CDataObjectArray* pDerived, PriceRecords* pRecords,
                const TurnStep& onTurn);
  // A derived bar and its record of the bar's close in the trend.
  static void AddTurnBar(const DATA_OBJECT& bar, char chTrend, CDataObjectArray* pDerived, PriceRecords* pRecords);

  double m_dLast = 0;
  CPen* m_pUpPen = nullptr;    // alive during Draw
  CPen* m_pDownPen = nullptr;
  // The Kagi line's state during Draw: the last shoulder and waist, and whether it is thick
  // (the turn line's colour flag: 1 up colour, 0 down colour).
  double m_dShoulder = 0, m_dWaist = 0;
  int m_nThick = -1;
  DATA_OBJECT m_SavedBar{};
  PRICE_RECORD m_SavedRecord{};
  char m_chSavedTrend = 'I';
  int m_nLastResult = 0;
};

class STRATLAB_API CSwingChart : public CPFChart {
  DECLARE_DYNCREATE(CSwingChart)
 public:
  CSwingChart(CCanvas* pCanvas = nullptr, CStock* pStock = nullptr) : CPFChart(pCanvas, pStock, CHART_OBJECT_SWING) {}
};

class STRATLAB_API CKagiChart : public CPFChart {
  DECLARE_DYNCREATE(CKagiChart)
 public:
  CKagiChart(CCanvas* pCanvas = nullptr, CStock* pStock = nullptr) : CPFChart(pCanvas, pStock, CHART_OBJECT_KAGI) {}
};

// Renko (kind 106): bricks of the box size, one record each; the bricks one bar lays get
// successive stamps and their number among them as merged count.
class STRATLAB_API CRenkoChart : public CPFChart {
  DECLARE_DYNCREATE(CRenkoChart)
 public:
  CRenkoChart(CCanvas* pCanvas = nullptr, CStock* pStock = nullptr) : CPFChart(pCanvas, pStock, CHART_OBJECT_RENKO) {}
  int SkipsTurnBar() override { return 0; }
  int Step(char* pTrend, double dClose, double* pLast, double dReversal, DATA_OBJECT* pBar,
           CDataObjectArray* pDerived, PriceRecords* pRecords, int bRestore) override;
  // The last bar's bricks come off (nothing is put back) and the bars are stepped again.
  int BuildLevels(CDataObjectArray* pBars, int nNew) override;
};

// Three-line break (kind 103): a new line for every close beyond the last line's end; a
// turn needs the close beyond the far end of the last three lines.
class STRATLAB_API CTlbChart : public CPriceChart {
  DECLARE_DYNCREATE(CTlbChart)
 public:
  CTlbChart(CCanvas* pCanvas = nullptr, CStock* pStock = nullptr);
  int GetEditTag() override { return kPriceOnlyEditTag; }
  CDataObjectArray* BuildDerivedBars(CDataObjectArray* pSource, PriceRecords* pRecords) override;
  // Takes back the last bar's line and steps it again with the new ones; 1 when a line
  // came or went.
  int BuildLevels(CDataObjectArray* pBars, int nNew) override;
  int GetLastStepResult() const { return m_State.result; }
  // Line boxes laid out from the right, touching: rising hollow in the up colour, falling
  // filled in the down colour.
  void Draw(CDC* pDC) override;
  // At a rising line's high, a falling line's low.
  void DrawTrackerMark(CDC* pDC, int x, LONGLONG llStamp, int nIndex) override;

 private:
  struct LineState {
    char trend = 'I';
    double last = 0;
    double ends[3];  // the ends of the earlier lines, the most recent first; unset 2^64
    double bottom = 0, top = 0;
    int result = 0;
    bool firstLine = true;
    LineState();
  };
  // One bar: 1 when it added a line.
  int Step(LineState& state, const DATA_OBJECT& bar, CDataObjectArray* pDerived, PriceRecords* pRecords);
  LineState m_State, m_Saved;
};

// Turn line (kind 107): a line that turns when the close moves the percentage against it;
// filler records (box count -1) in front of a record give the line one position for each
// whole percentage step it covers.
class STRATLAB_API CTurnLineChart : public CPFChart {
  DECLARE_DYNCREATE(CTurnLineChart)
 public:
  CTurnLineChart(CCanvas* pCanvas = nullptr, CStock* pStock = nullptr)
      : CPFChart(pCanvas, pStock, CHART_OBJECT_TURNLINE) {}
  CDataObjectArray* BuildDerivedBars(CDataObjectArray* pSource, PriceRecords* pRecords) override;
  // The percentage of the value.
  double ApplyReversal(double dValue, double dAmount, char chDirection) override;
  // A percentage that is no positive finite number gives no line.
  int IsBoxSizeValid(double dBox) override;
  int Step(char* pTrend, double dClose, double* pLast, double dReversal, DATA_OBJECT* pBar,
           CDataObjectArray* pDerived, PriceRecords* pRecords, int bRestore) override;
  int BuildLevels(CDataObjectArray* pBars, int nNew) override;
  // 0 for a filler record.
  int IsBarCaptioned(int nRecord) override;
  // "转换比率(p)" with the percentage to four decimals.
  int GetBoxCaption(CString* pOut) override;
  // The line from the last turning point to the next one, switching from the up to the
  // down colour where a falling line passes the last bottom and back where a rising line
  // passes the last top; fillers are passed over.
  void DrawRecord(CDC* pDC, int x, int nSpacing, int* pPrevX, const PRICE_RECORD* pRecord, double dBox,
                  int* pLastBottomY, int* pLastTopY) override;
  // Within 3 pixels of the segment between the real records around the point.
  CDrawObject* HitTestSeries(int x, int y, int nIndex, int nBarX) override;
  // A mark at the end of every real record in view.
  void DrawTracker(CDC* pDC) override;

 private:
  // Inserts the fillers in front of every record from nFrom on, the level starting at the
  // end of the record before it (unset from the first record).
  void InsertFillers(PriceRecords* pRecords, CDataObjectArray* pDerived, size_t nFrom, double dPercent);
};
