#pragma once
// The x mapping of a canvas: one CXPoint shared by every pane, series, axis and tool of the
// canvas, mapping bar date-times (or volume values) to pixel columns and back. It keeps the
// view state (width, bar spacing, visible range) and delegates the chart-kind dependent
// part to a point map of the CChartPoint family:
//   CBarChartPoint     time bars, one slot per date-time, future positions after the last;
//   CVolumeBarPoint    time bars whose widths follow their volume;
//   CTlbChartPoint,    price-only charts, one slot per entry of the chart's own list
//   CPFChartPoint      (CPriceChartPoint is their common base);
//   CVolumeChartPoint  a continuous value axis between two values.
// Stamps are signed 64-bit YYYYMMDDhhmmssffff; lists are ascending.
#include <cstdint>
#include <vector>

#include "stratlab/canvas/chart_property.h"
#include "platform/afxcoll.h"
#include "stratlab/shell/module.h"

template <class T>
class CArrayEx;
struct DATA_OBJECT;
class CArchive;
class CCanvas;
class CXPoint;

// One laid-out bar: its column (the bar's centre) and the stamp of the bar drawn there.
struct XPOINT_POSITION {
  int32_t x;
  int64_t stamp;
};

// A trading session of one day: the day YYYYMMDD, two further ints, and the session's start
// and end on the ten-digit time scale of stamps (hhmmssffff), read unsigned since times pass
// 2^31 after 21:47; -1 marks a time that is not set.
struct XPOINT_SESSION {
  int32_t tradingDay;
  int32_t reserved1;
  int32_t reserved2;
  int32_t start;
  int32_t end;
};

#pragma pack(push, 1)
// The view state as chart forms store it: 52 bytes, little-endian, no padding.
struct XPOINT_VIEW_BLOCK {
  int32_t autoFit;        // FitBarsToWidth does nothing while 0
  int32_t width;          // -1 until laid out
  double spacing;         // pixels between the centres of neighbouring bars
  int32_t firstIndex;
  int64_t firstStamp;
  int32_t lastIndex;
  int64_t lastStamp;
  int32_t lastBarIndex;   // the newest bar the user has seen
  int64_t lastBarStamp;
};
#pragma pack(pop)
static_assert(sizeof(XPOINT_VIEW_BLOCK) == 52 && offsetof(XPOINT_VIEW_BLOCK, spacing) == 8 &&
                  offsetof(XPOINT_VIEW_BLOCK, firstStamp) == 20 && offsetof(XPOINT_VIEW_BLOCK, lastIndex) == 28 &&
                  offsetof(XPOINT_VIEW_BLOCK, lastBarIndex) == 40 && offsetof(XPOINT_VIEW_BLOCK, lastBarStamp) == 44,
              "the view block travels in chart forms");

// Not found: stamps of the time maps, x values.
constexpr LONGLONG kXPointNoStamp = 4294967295LL;
constexpr int kXPointNoX = INT32_MIN;

class STRATLAB_API CChartPoint : public CObject {
  DECLARE_DYNCREATE(CChartPoint)
 public:
  CChartPoint();
  ~CChartPoint() override;

  virtual void ClearPositions();
  // Lays out the visible bars for the owner's width, spacing and visible range.
  virtual void RecalcPositions();
  virtual int GetXOfDateTime(LONGLONG llStamp);
  // The index of the bar under x, or -1; pBarX gets that bar's column.
  virtual int GetIndexAtX(int x, int* pBarX = nullptr);
  virtual LONGLONG GetDateTimeAtX(int x);
  // As GetDateTimeAtX; pIndex gets the index even when nothing is found.
  virtual LONGLONG GetDateTimeAtXEx(int x, int* pIndex);
  virtual double GetAverageVolume();
  virtual void CalcVolumeBarX(int* pX, int nPosition);
  virtual int* GetBarWidths();
  virtual int GetBodyWidth(int nPosition);
  virtual int IsTimeAxis();
  virtual void LoadData(CArrayEx<DATA_OBJECT>* pBars, int nChartKind);
  virtual void MergeDates(CArrayEx<DATA_OBJECT>* pFirst, int nFirst, CArrayEx<DATA_OBJECT>* pSecond, int nSecond,
                          CPtrArray* pFirstSessions, CPtrArray* pSecondSessions);
  virtual void InsertDates(const LONGLONG* pStamps, int nCount);
  virtual void AddRealTimeBar(LONGLONG llStamp, int nPeriodSeconds);
  virtual void RemoveBars(int nCount);
  virtual void SetDates(const LONGLONG* pStamps, int nCount);

  // The nearest entry by the axis mode (17: at or before, 19: at or after); 0 when empty.
  int FindIndex(LONGLONG llStamp) const;
  int FindIndexRange(LONGLONG llFirst, LONGLONG llLast, int& nFirst, int& nLast) const;
  void ClampViewRange();
  int SyncLastIndex();
  // Moves the visible range by n bars within the list; n becomes the applied amount.
  // 1 when something moved.
  int ScrollBy(int& n);
  void ScrollToEnd();
  int GetLastIndex() const { return GetDataCount() - 1; }
  int GetDataCount() const { return static_cast<int>(m_Dates.size()); }
  const XPOINT_POSITION* GetPositionList(int& nCount) const;
  const LONGLONG* GetDateTimeList(int& nCount) const;
  int GetPositionCount() const { return m_nPositionCount; }
  BOOL GetFirstLastDateTime(LONGLONG& llFirst, LONGLONG& llLast) const;
  // The future positions kept after the last bar: the canvas's MaginCount (5 without a
  // canvas); with bChecked, 10 for an option outside 0..100.
  int GetReservedCount(bool bChecked) const;
  // Appends nCount future positions one calendar day apart, at midnight.
  void AppendFutureDates(int nCount);
  int TakeMergeCursor();
  LONGLONG GetLastRealDateTime() const;

  void SetOwner(CXPoint* pOwner) { m_pOwner = pOwner; }
  CXPoint* GetOwner() const { return m_pOwner; }
  int GetAlignMode() const { return m_nAlignMode; }
  void SetAlignMode(int nMode) { m_nAlignMode = nMode; }

 protected:
  // The list becomes the key stamps of the bars plus the future positions.
  void LoadKeyStamps(CArrayEx<DATA_OBJECT>* pBars);
  // Keeps the first nKeep entries and appends fresh future positions.
  void ReplaceTail(int nKeep, const std::vector<LONGLONG>& added);
  LONGLONG StampAt(int nIndex) const;

  std::vector<LONGLONG> m_Dates;
  CXPoint* m_pOwner;
  int m_nPositionCount;
  std::vector<XPOINT_POSITION> m_Positions;
  int m_nMergeCursor;
  int m_nAlignMode;
};

class STRATLAB_API CBarChartPoint : public CChartPoint {
  DECLARE_DYNCREATE(CBarChartPoint)
 public:
  CBarChartPoint();
  void LoadData(CArrayEx<DATA_OBJECT>* pBars, int nChartKind) override;
  void MergeDates(CArrayEx<DATA_OBJECT>* pFirst, int nFirst, CArrayEx<DATA_OBJECT>* pSecond, int nSecond,
                  CPtrArray* pFirstSessions, CPtrArray* pSecondSessions) override;
  void InsertDates(const LONGLONG* pStamps, int nCount) override;
  void AddRealTimeBar(LONGLONG llStamp, int nPeriodSeconds) override;
  void RemoveBars(int nCount) override;
  void SetDates(const LONGLONG* pStamps, int nCount) override;

  // The record of the day at or after nFrom, searching forward and stopping at a later day.
  static XPOINT_SESSION* FindSession(CPtrArray* pSessions, int nFrom, int nDay);
  static bool CompareDateTime(LONGLONG a, LONGLONG b) { return a < b; }
  // The grid times L + k * period up to v.
  static void FillFixedAxisGaps(LONGLONG llLast, LONGLONG llStamp, int nPeriodSeconds, std::vector<LONGLONG>& out);
  CPtrArray* GetSessions() const { return m_pSessions; }

 protected:
  CPtrArray* m_pSessions;
};

class STRATLAB_API CVolumeBarPoint : public CBarChartPoint {
  DECLARE_DYNCREATE(CVolumeBarPoint)
 public:
  CVolumeBarPoint();
  void ClearPositions() override;
  void RecalcPositions() override;
  int GetIndexAtX(int x, int* pBarX = nullptr) override;
  LONGLONG GetDateTimeAtX(int x) override;
  LONGLONG GetDateTimeAtXEx(int x, int* pIndex) override;
  double GetAverageVolume() override { return m_dAverageVolume; }
  void CalcVolumeBarX(int* pX, int nPosition) override;
  int* GetBarWidths() override { return m_Widths.empty() ? nullptr : m_Widths.data(); }
  int GetBodyWidth(int nPosition) override;

  // The last position whose x is not right of x, or the next one when x lies beyond that
  // bar's half width; -1 when none.
  int FindPositionAtX(int x) const;

 protected:
  double m_dAverageVolume;
  double m_dRunningX;
  std::vector<int> m_Widths;
};

class STRATLAB_API CPriceChartPoint : public CChartPoint {
  DECLARE_DYNCREATE(CPriceChartPoint)
 public:
  void LoadData(CArrayEx<DATA_OBJECT>* pBars, int nChartKind) override;
};

class STRATLAB_API CTlbChartPoint : public CPriceChartPoint {
  DECLARE_DYNCREATE(CTlbChartPoint)
};

class STRATLAB_API CPFChartPoint : public CPriceChartPoint {
  DECLARE_DYNCREATE(CPFChartPoint)
};

class STRATLAB_API CVolumeChartPoint : public CChartPoint {
  DECLARE_DYNCREATE(CVolumeChartPoint)
 public:
  void RecalcPositions() override;
  int GetXOfDateTime(LONGLONG llValue) override;
  int GetIndexAtX(int, int* = nullptr) override { return 0; }
  LONGLONG GetDateTimeAtX(int x) override;
  LONGLONG GetDateTimeAtXEx(int, int*) override { return -1; }
  int IsTimeAxis() override { return 0; }
  // The list takes the integer part of each bar's volume.
  void LoadData(CArrayEx<DATA_OBJECT>* pBars, int nChartKind) override;
};

class STRATLAB_API CXPoint : public CObject {
 public:
  explicit CXPoint(CCanvas* pCanvas = nullptr);
  ~CXPoint() override;
  CXPoint(const CXPoint&) = delete;
  CXPoint& operator=(const CXPoint&) = delete;

  // ---- Point map ----
  // Chart kind 0 drops the map (SetDataEx installs the merged list); other kinds load the
  // bars into a map of their kind, made anew when the kind changes. Throws as LoadData and
  // CreatePointMap do; a failed load keeps the old map.
  void SetData(CArrayEx<DATA_OBJECT>* pBars, int nChartKind, int nBarStyle);
  void SetDataEx(const LONGLONG* pStamps, int nCount, int nBarStyle);
  // A new map of the kind; throws the memory exception for kinds outside 0..8.
  CChartPoint* CreatePointMap(int nChartKind, int nBarStyle);
  void CreateAndLoadPointMap(int nChartKind, int nBarStyle, CArrayEx<DATA_OBJECT>* pBars);
  void DeletePointMap();
  CChartPoint* GetPointMap() const { return m_pPointMap; }
  // 0 time bars, 2 point and figure family, 7 volume chart, 1 any other and none.
  int GetPointMapKind() const;

  // ---- Width, spacing, bodies ----
  int SetViewWidth(int nWidth);
  int GetViewWidth() const { return m_View.width; }
  static double CalcBarSpacing(int nWidth, int nBars);
  int CalcVisibleBarCount(double dSpacing) const;
  int GetVisibleBarCount() const { return CalcVisibleBarCount(m_View.spacing); }
  double GetBarSpacing() const { return m_View.spacing; }
  bool CanFitSpacing(double dSpacing) const { return dSpacing <= m_View.width - 4; }
  void SetBarSpacing(double dSpacing);
  void SetBarSpacingRaw(double dSpacing);
  int FitBarsToWidth(int nWidth);
  int CalcBodyWidth(double dSpacing) const;
  int GetBodyWidthAtSpacing() const { return CalcBodyWidth(m_View.spacing); }
  int GetBodyWidth(int nPosition) const;
  int GetLeftOffset() const;
  int GetLastBarX() const;
  void SetAutoFit(int bAutoFit) { m_View.autoFit = bAutoFit; }
  int GetAutoFit() const { return m_View.autoFit; }

  // ---- Layout and visible range ----
  void RecalcPositions();
  void ClearPositionCount() { m_nLaidOutCount = 0; }
  int GetLaidOutCount() const { return m_nLaidOutCount; }
  // The count the next FitBarsToWidth fits into the width.
  void SetLaidOutCount(int nCount) { m_nLaidOutCount = nCount; }
  void AnchorFirstBar();
  void GetViewIndexRange(int& nFirst, int& nLast) const;
  void SetViewIndexRange(int nFirst, int nLast);
  // FALSE while no bar is visible.
  BOOL GetViewDateRange(LONGLONG& llFirst, LONGLONG& llLast) const;
  void SetViewDateRange(LONGLONG llFirst, LONGLONG llLast);
  LONGLONG GetLastDateTime() const { return m_View.lastBarStamp; }
  void SetLastDateTime(LONGLONG llStamp) { m_View.lastBarStamp = llStamp; }
  int GetLastBarIndex() const { return m_View.lastBarIndex; }

  const XPOINT_POSITION* GetPositionList(int& nCount) const;
  int GetPositionCount() const;
  const LONGLONG* GetDateTimeList(int& nCount) const;
  int GetDataCount() const;
  int GetLastIndex() const;
  BOOL GetFirstLastDateTime(LONGLONG& llFirst, LONGLONG& llLast) const;

  // ---- Lookups (not found: -1, kXPointNoX, kXPointNoStamp) ----
  int FindIndex(LONGLONG llStamp) const;
  int FindIndexRange(LONGLONG llFirst, LONGLONG llLast, int& nFirst, int& nLast) const;
  int GetXOfDateTime(LONGLONG llStamp) const;
  int GetIndexAtX(int x, int* pBarX = nullptr) const;
  LONGLONG GetDateTimeAtX(int x) const;
  LONGLONG GetDateTimeAtXEx(int x, int* pIndex) const;

  // ---- Scrolling and the data range ----
  int ScrollBy(int n);
  void AddScroll(int n);
  int GetScrollTotal() const { return m_nScrollTotal; }
  int GetLastScrollDelta() const { return m_nLastScrollDelta; }
  void ScrollToEnd();
  void ClampViewRange();
  int SyncLastIndex();
  void RefreshDataRange();
  LONGLONG GetLastRealDateTime() const;
  void RemoveBars(int nCount);
  void InsertDates(const LONGLONG* pStamps, int nCount);
  int TakeMergeCursor();
  void AddRealTimeBar(LONGLONG llStamp, int nPeriodSeconds);

  // ---- Volume-width bars ----
  void CalcVolumeBarX(int* pX, int nPosition);
  int* GetExtraState() const;
  int IsTimeAxis() const;

  // ---- Flags and the merged axis's properties ----
  int GetSpacingChanged() const { return m_bSpacingChanged; }
  void SetSpacingChanged(int bChanged) { m_bSpacingChanged = bChanged; }
  // After a full redraw: the last scroll delta, the spacing change and the relayout flag.
  void ClearRedrawFlags() {
    m_nLastScrollDelta = 0;
    m_bSpacingChanged = 0;
    m_bRelayout = 0;
  }
  int GetRelayout() const { return m_bRelayout; }
  void SetRelayout(int bRelayout) { m_bRelayout = bRelayout; }
  int GetOwnProperty() const { return m_bOwnProperty; }
  void SetOwnProperty(int bOwn) { m_bOwnProperty = bOwn; }
  void SetSymbolViewInfo(const CHART_PROPERTY& property) { m_Property = property; }
  // The main series' properties (0 without one), or the stored copy (1) while the
  // own-property flag is set.
  int GetSymbolViewInfo(CHART_PROPERTY& out) const;
  const CHART_PROPERTY& GetStoredSymbolViewInfo() const { return m_Property; }

  // The view block, raw; an archive failure becomes the library's file exception.
  void Serialize(CArchive& ar) override;
  XPOINT_VIEW_BLOCK* GetWindowFieldAddress() { return &m_View; }
  const XPOINT_VIEW_BLOCK& GetView() const { return m_View; }
  CCanvas* GetCanvas() const { return m_pCanvas; }

 private:
  int m_nScrollTotal;
  int m_nLastScrollDelta;
  int m_bSpacingChanged;
  CCanvas* m_pCanvas;
  CChartPoint* m_pPointMap;
  int m_nLaidOutCount;
  XPOINT_VIEW_BLOCK m_View;
  CHART_PROPERTY m_Property;
  int m_bRelayout;
  int m_bOwnProperty;
};
