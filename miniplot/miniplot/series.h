#pragma once
// The data series: points, the y-value label block, base lines, the content with its
// value range, cross-line text and action building, and its candle, up/down and pie kinds.
#include "miniplot/axes.h"

namespace miniplot {

class MINIPLOT_API CPointBase {
 public:
  CPointBase(double x, double y, const char* lpszText);
  CPointBase(const CPointBase& other);
  CPointBase& operator=(const CPointBase& other);
  virtual ~CPointBase();
  virtual double GetHValue() { return m_dY; }
  virtual double GetLValue() { return m_dY; }
  virtual void CheckValue(double) {}

  double m_dX;
  double m_dY;
  CString m_strText;
};

// The y-value label; the largest double means no value.
struct MINIPLOT_API _YDATA {
  double dValue = DBL_MAX;
  double dSecond = DBL_MAX;
  COLORREF clr = RGB(255, 0, 0);
  char cMark = '0';
};

class MINIPLOT_API CBaseLine {
 public:
  float m_fWidth = 1;
  UINT m_nKey = 0;
  int m_nOrientation = 0;  // 0 horizontal at a y value, 1 vertical at an x value
  double m_dValue = 0;
  COLORREF m_clr = 0;
  int m_bMarkCross = 0;
  CString m_strText;
  CArray<Gdiplus::PointF, const Gdiplus::PointF&> m_arCross;
  int m_nLineStyle = 0;
};

// A session of the market: times of day HHMMSS; a start above the end runs over midnight.
struct MINIPLOT_API _MARKET_SB {
  LONG lStart;
  LONG lEnd;
};

// One placed point: its index in the list, its value and its pixel.
struct MINIPLOT_API _PLACED_POINT {
  int nIndex;
  double dValue;
  Gdiplus::PointF pt;
};

// The content kinds.
enum { CONTENT_LINE = 0, CONTENT_GRADIENT = 1, CONTENT_HISTOGRAM = 2, CONTENT_CANDLE = 3, CONTENT_UPDOWN = 4,
       CONTENT_UPDOWN_FILL = 5, CONTENT_PIE = 6 };

class MINIPLOT_API CContent : public CBaseEntity {
 public:
  CContent(int nKind, CXAxisBase* pXAxis, const char* lpszCode, const char* lpszName);
  ~CContent() override;

  CAction* CreateAction(CRect rect, CGDIpGraph* pGraph) override;
  virtual void GetTextData(int bWithTime, CString& strText);
  virtual void AddPoint(double x, double y, const char* lpszText, double a, double b, double c);
  virtual void InsertPoint(int nIndex, double x, double y, const char* lpszText, double a, double b, double c);
  virtual void SetSize(int nCount);
  virtual void SetPoint(int nIndex, double x, double y);
  virtual void UpdatePoint(int nIndex, double x, double y);
  virtual int FindPoint(const char* lpszText);
  virtual void SetColor(COLORREF c1, COLORREF c2, COLORREF c3, COLORREF c4);
  virtual void BeforeCreatAction(CRect rect, CGDIpGraph* pGraph);
  virtual CAction* CreateActionBase(CRect rect, CGDIpGraph* pGraph);
  virtual void AfterCrateAction(CAction* pAction, CRect rect, CGDIpGraph* pGraph);
  virtual void AfterCaclMinMax();
  virtual void CalcValue();

  CString GetCode() const { return m_strCode; }
  CString GetName() const { return m_strName; }
  void SetCode(const char* lpszCode, const char* lpszName);
  void SetSubCanvas(CSubCanvas* pSubCanvas, CMergeMan* pMergeMan);
  CSubCanvas* GetSubCanvas() const { return static_cast<CSubCanvas*>(m_pParent); }
  void SetValueInfo(int nDecimals, int nFractionBase, int nFractionDigits);
  void SetWidth(float fWidth) { m_fWidth = fWidth; }
  void SetLineType(int nType);
  void SetBaseValue(double d) { m_dBaseValue = d; }
  double GetBaseValue() const { return m_dBaseValue; }
  void SetUseYUnit(int bUse);
  int GetUseYUnit() const { return m_bUseYUnit; }
  void SetYUnitLength(int nLength);
  int GetYUnitLength() const { return m_nYUnitLength; }
  void SetUnitString(const char* lpszUnit) { m_strUnit = lpszUnit ? lpszUnit : ""; }
  CString GetUnitString() const { return m_strUnit; }
  void SetPeriod(int nKind, int nLength) {
    m_nPeriodKind = nKind;
    m_nPeriodLength = nLength;
  }
  void GetPeriod(int& nKind, int& nLength) const {
    nKind = m_nPeriodKind;
    nLength = m_nPeriodLength;
  }
  void SetYData(double dValue, COLORREF clr, double dSecond, char cMark);
  const _YDATA* GetYData() const { return &m_yData; }
  void SetYDSP(int nSide) { m_nYDSP = nSide; }
  void SetBDate(ULONG ulDate) { m_ulBDate = ulDate; }
  void SetUpdateKey(ULONG ulKey) { m_ulUpdateKey = ulKey; }
  ULONG GetBDate() const { return m_ulBDate; }
  int GetPointCount() const { return static_cast<int>(m_arPoints.GetSize()); }
  CPointBase* GetPoint(int nIndex) const { return m_arPoints[nIndex]; }

  // The last point whose x is not above x (the first when x is before all); null when empty.
  CPointBase* FindPoint(double x, int& nIndex);
  void CalcMinMax();
  double GetMaxValue() const;
  double GetMinValue() const;

  void InitBaseLine();
  // The points in pixels of a rendering: every point on a value axis, the visible keys on a
  // time axis (with the point before the first one a slot left of the plot).
  void PlacePoints(const CRect& rect, CArray<_PLACED_POINT, const _PLACED_POINT&>& out);
  // Crossings of the marked horizontal base lines by the segment ending at point nIndex.
  void CheckBaseLine(int nIndex, double dPrev, float x1, float y1, float x2, float y2, CRect rect);
  void CreateBaseLineAction(CAction* pParent, CRect rect, CGDIpGraph* pGraph);
  // The column where the segment's line meets row r.
  static float CrossColumn(float x1, float y1, float x2, float y2, float r);

  // Live ticks: type 0 by the period rules, 1 changes the last point, 2 appends.
  int UpdateData(ULONG ulDate, double x, double dValue, ULONG ulKey, int nType);
  // The last point's value changed in view: a repaint of its pane.
  void NewestPointChanged();
  virtual int UpdateDataBase(ULONG ulDate, double x, double dValue);
  virtual int AppendData(ULONG ulDate, double x, double dValue);
  double AdjustTime(double x) const;
  double AdjustMarketTime(double x) const;
  const _MARKET_SB* GetMarket(ULONG ulTime) const;
  double CheckChangeMarket(ULONG ulDate, ULONG ulTime, double x) const;
  void AddMarket(LONG lStart, LONG lEnd);
  void EndPoint(ULONG ulDate, ULONG ulKey);
  // The time digits of the axis (0 without a time axis).
  int TimeDigits() const;
  UINT AddBaseLine(int nOrientation, double dValue, COLORREF clr, int nLineStyle, float fWidth, int bMarkCross,
                   const char* lpszText);
  int ChangeBaseLine(UINT nKey, int nOrientation, double dValue, COLORREF clr, int nLineStyle, float fWidth,
                     int bMarkCross);
  int RemoveBaseLine(UINT nKey);
  // Unlinks the content from its merge group and pane (it stays alive).
  void Remove();

  CMergeMan* m_pMergeMan = nullptr;
  float m_fWidth = 2.0f;
  CString m_strCode;
  CString m_strName;
  int m_nDecimals = 0;
  int m_nFractionBase = 1;
  int m_nFractionDigits = 0;
  CString m_strUnit;
  COLORREF m_clr1 = 0;
  COLORREF m_clr2 = 0;
  CXAxisBase* m_pXAxis;
  int m_nMaxIndex = -1;
  int m_nMinIndex = -1;
  double m_dScaleMax = -DBL_MAX;
  double m_dScaleMin = DBL_MAX;
  double m_dRunMax = -DBL_MAX;
  double m_dRunMin = DBL_MAX;
  double m_dBaseValue = 0;
  int m_bFullScan = 1;
  int m_nPeriodKind = 0;
  int m_nPeriodLength = 1;
  int m_nKind;
  int m_nLineType = 0;
  UINT m_nBaseLineKey = 0;
  int m_bUseYUnit = 1;
  int m_nYUnitLength = 0;
  double m_dYValueDivisor = 1.0;
  _YDATA m_yData;
  int m_nYDSP = -1;
  ULONG m_ulBDate = 0;
  ULONG m_ulUpdateKey = 0;
  CArray<CPointBase*, CPointBase*> m_arPoints;
  CArray<int, int> m_arIndexMap;
  CArray<CBaseLine*, CBaseLine*> m_arBaseLines;
  CArray<_MARKET_SB, const _MARKET_SB&> m_arMarkets;
  // Points the last CalcMinMax took into the range.
  int m_nTakenPoints = 0;

 private:
  void Take(int nPoint);
  void KeepRunning(double y);
};

// A candle: y is the close.
class MINIPLOT_API CPointCandle : public CPointBase {
 public:
  CPointCandle(double x, double dClose, const char* lpszText, double dOpen, double dHigh, double dLow);
  double GetHValue() override { return m_dHigh; }
  double GetLValue() override { return m_dLow; }
  // A live close widens the high and the low.
  void CheckValue(double v) override;

  double m_dOpen;
  double m_dHigh;
  double m_dLow;
};

// The string of the candle's cross-line text (close, open, high and low).
enum { IDS_MINIPLOT_CANDLE_TEXT = 1000 };

class MINIPLOT_API CContentCandle : public CContent {
 public:
  CContentCandle(CXAxisBase* pXAxis, const char* lpszCode, const char* lpszName);
  ~CContentCandle() override;
  // x, close, text, open, high, low.
  void AddPoint(double x, double y, const char* lpszText, double a, double b, double c) override;
  void InsertPoint(int nIndex, double x, double y, const char* lpszText, double a, double b, double c) override;
  CAction* CreateActionBase(CRect rect, CGDIpGraph* pGraph) override;
  // In the language of the thread's locale.
  void GetTextData(int bWithTime, CString& strText) override;
  // In a language: its full id, then its primary language.
  void GetTextDataIn(WORD wLanguage, int bWithTime, CString& strText);
  // The format of the candle text in a language; empty when the library has none.
  static CString TextFormat(WORD wLanguage);
  // A candle's direction after the previous close: 'U' rising, 'D' falling.
  static char Direction(double dOpen, double dClose, double dPrevClose);
};

// The candles of a content in pixels, drawn with gradient bodies and wicks.
class MINIPLOT_API CContentBarAction : public CAction {
 public:
  CContentBarAction(COLORREF clrRise, COLORREF clrFall, const RECT& rect,
                    const CArray<_CANDLE_POINTS, const _CANDLE_POINTS&>& bars);
  void Draw(CGDIpGraph* pGraph) override;
  // The half width of a body for the rectangle and candle count.
  int HalfBodyWidth() const;

  CArray<_CANDLE_POINTS, const _CANDLE_POINTS&> m_arBars;
  int m_nLeft, m_nTop, m_nRight, m_nBottom;
  Gdiplus::ARGB m_riseStart, m_risePen, m_riseEnd, m_fallStart, m_fallPen, m_fallEnd;
};

class MINIPLOT_API CContentBaseLine : public CContent {
 public:
  CContentBaseLine(int nBaseKind, CXAxisBase* pXAxis, const char* lpszCode, const char* lpszName);
  ~CContentBaseLine() override;
  void SetColor(COLORREF c1, COLORREF c2, COLORREF c3, COLORREF c4) override;
  CAction* CreateActionBase(CRect rect, CGDIpGraph* pGraph) override;
  COLORREF m_clr3 = 0;
  COLORREF m_clr4 = 0;
  int m_nBaseKind;
};

// A slice: x is the explode flag, y the value, the text its name.
class MINIPLOT_API CPointPie : public CPointBase {
 public:
  CPointPie(double dExplode, double dValue, const char* lpszName, COLORREF clr)
      : CPointBase(dExplode, dValue, lpszName), m_clr(clr) {}
  COLORREF m_clr;
};

// One slice's label, kept while a pie is laid out.
struct MINIPLOT_API _PIETEXT_INFO_ {
  float fBoxLeft, fBoxTop, fBoxWidth, fBoxHeight;
  float fX, fY;
  CString strText;
  COLORREF clr;
};

class MINIPLOT_API CContentPie : public CContent {
 public:
  CContentPie(CXAxisBase* pXAxis, const char* lpszCode, const char* lpszName);
  ~CContentPie() override;
  // Explode flag, value, name, colour (its low 32 bits a COLORREF); the last two are unused.
  void AddPoint(double x, double y, const char* lpszText, double a, double b, double c) override;
  void InsertPoint(int nIndex, double x, double y, const char* lpszText, double a, double b, double c) override;
  // The total and the longest name for the legend column.
  void CalcValue() override;
  // The slices, legend rows and labels as children of a plain action.
  CAction* CreateActionBase(CRect rect, CGDIpGraph* pGraph) override;
  // The label of a slice by the canvas's legend flags.
  CString LabelText(const CPointBase* pPoint) const;

  double m_dTotal = 1;
  int m_bMargin = 1;
  CString m_strLongest;
};

class MINIPLOT_API CContentPieAction : public CAction {
 public:
  CContentPieAction(float fX, float fY, double dRadius, double dStart, double dSweep, const Gdiplus::RectF& box,
                    COLORREF clr, const RECT& rcPlot);
  ~CContentPieAction() override;
  void PreDraw(CGDIpGraph* pGraph) override;
  void Draw(CGDIpGraph* pGraph) override;
  void PostDraw(CGDIpGraph* pGraph) override;

  float m_fX, m_fY;
  double m_dRadiusX, m_dRadiusY;
  double m_dStart, m_dSweep;  // GDI+ degrees
  float m_fBoxLeft, m_fBoxTop, m_fBoxWidth, m_fBoxHeight;
  Gdiplus::ARGB m_color, m_darkColor;
  int m_nLeft, m_nTop, m_nRight, m_nBottom;
  int m_nSavedSmoothing = Gdiplus::SmoothingModeHighSpeed;
  Gdiplus::Region* m_pClip = nullptr;
};

class MINIPLOT_API CPieTextAction : public CAction {
 public:
  explicit CPieTextAction(const _PIETEXT_INFO_& info);
  void Draw(CGDIpGraph* pGraph) override;
  // Whether the label, in the bold font, is no wider than its slice's box.
  bool Fits(CGDIpGraph* pGraph, Gdiplus::RectF* pMeasured = nullptr) const;

  float m_fBoxLeft, m_fBoxTop, m_fBoxWidth, m_fBoxHeight;
  Gdiplus::ARGB m_color;
  float m_fX, m_fY;
  CString m_strText;
};

class MINIPLOT_API CLegendAction : public CAction {
 public:
  CLegendAction(COLORREF clr, const RECT& rect, const CString& strText);
  void Draw(CGDIpGraph* pGraph) override;

  Gdiplus::ARGB m_color;
  int m_nLeft, m_nTop, m_nRight, m_nBottom;
  CString m_strText;
};

// The series' actions.

// What the line actions share: smoothing and a clip to their rectangle while they draw,
// and their pen (width, dash style 0 to 4, round joins).
class MINIPLOT_API CLineActionBase : public CActionBase {
 public:
  CLineActionBase(Gdiplus::ARGB color, const RECT& rect, float fWidth, int nDash)
      : CActionBase(color, rect), m_fWidth(fWidth), m_nDash(nDash) {}
  ~CLineActionBase() override;
  void PreDraw(CGDIpGraph* pGraph) override;
  void PostDraw(CGDIpGraph* pGraph) override;
  // The pen's join and dash for this line (its colour and width are the pen's own).
  void SetUpPen(Gdiplus::Pen* pPen) const;

  int m_nSavedSmoothing = Gdiplus::SmoothingModeHighSpeed;
  float m_fWidth;
  int m_nDash;
  Gdiplus::Region* m_pClip = nullptr;
};

class MINIPLOT_API CContentLine : public CLineActionBase {
 public:
  CContentLine(Gdiplus::ARGB color, const RECT& rect, float fWidth, int nDash,
               const CArray<Gdiplus::PointF, const Gdiplus::PointF&>& points);
  void Draw(CGDIpGraph* pGraph) override;

  CArray<Gdiplus::PointF, const Gdiplus::PointF&> m_arPoints;
};

class MINIPLOT_API CContentGLine : public CContentLine {
 public:
  CContentGLine(Gdiplus::ARGB color, Gdiplus::ARGB fillColor, const RECT& rect, float fWidth, int nDash,
                const CArray<Gdiplus::PointF, const Gdiplus::PointF&>& points);
  void Draw(CGDIpGraph* pGraph) override;

  CArray<Gdiplus::PointF, const Gdiplus::PointF&> m_arPolygon;
  Gdiplus::ARGB m_fillColor;
};

class MINIPLOT_API CContentHistogram : public CActionBase {
 public:
  CContentHistogram(COLORREF clrRise, COLORREF clrFall, const RECT& rect, float fBaseRow,
                    const CArray<Gdiplus::PointF, const Gdiplus::PointF&>& points);
  void Draw(CGDIpGraph* pGraph) override;
  // The half width of a bar for the rectangle and point count.
  int HalfBarWidth() const;

  CArray<Gdiplus::PointF, const Gdiplus::PointF&> m_arPoints;
  float m_fBaseRow;
  Gdiplus::ARGB m_risePen, m_riseEnd, m_fallStart, m_fallPen, m_fallEnd;
};

class MINIPLOT_API CContentYdataAction : public CActionBase {
 public:
  CContentYdataAction(Gdiplus::ARGB color, const RECT& rect, float fRow, const CString& strText1,
                      const CString& strText2, char cMark, char cSide);
  void Draw(CGDIpGraph* pGraph) override;
  // The shape of a mark in the second box (empty for none).
  static void MarkPolygon(char cMark, float x0, float y0, float h1, CArray<Gdiplus::PointF, const Gdiplus::PointF&>* pOut);

  float m_fRow;
  CString m_strText1;
  CString m_strText2;
  char m_cMark;
  char m_cSide;
};

class MINIPLOT_API CBaseLineAction : public CActionBase {
 public:
  CBaseLineAction(Gdiplus::ARGB color, const RECT& rect, const CBaseLine& line, float fPos);
  void Draw(CGDIpGraph* pGraph) override;

  float m_fWidth;
  CArray<Gdiplus::PointF, const Gdiplus::PointF&> m_arCross;
  int m_nOrientation;
  int m_nDash;
  float m_fPos;
  CString m_strText;
};

// One segment of an up/down series: 'u' above the base value, 'd' below.
struct MINIPLOT_API InfoPoints {
  char cDirection = 'u';
  CArray<Gdiplus::PointF, const Gdiplus::PointF&> arPoints;
};

class MINIPLOT_API CContentBaseLineAction : public CLineActionBase {
 public:
  CContentBaseLineAction(Gdiplus::ARGB riseColor, Gdiplus::ARGB fallColor, const RECT& rect, float fWidth, int nDash,
                         CArray<InfoPoints*, InfoPoints*>& segments);
  ~CContentBaseLineAction() override;
  void Draw(CGDIpGraph* pGraph) override;

  Gdiplus::ARGB m_fallColor;
  CArray<InfoPoints*, InfoPoints*> m_arSegments;
};

class MINIPLOT_API CContentBaseGLineAction : public CContentBaseLineAction {
 public:
  CContentBaseGLineAction(Gdiplus::ARGB riseColor, Gdiplus::ARGB fallColor, const RECT& rect, float fWidth, int nDash,
                          CArray<InfoPoints*, InfoPoints*>& segments, float fBaseRow, Gdiplus::ARGB riseFill,
                          Gdiplus::ARGB fallFill);
  void Draw(CGDIpGraph* pGraph) override;

  float m_fBaseRow;
  Gdiplus::ARGB m_riseFill;
  Gdiplus::ARGB m_fallFill;
};

}  // namespace miniplot
