#pragma once
// The bar styles of a price series: one object draws one bar from pixel coordinates (the
// bar's centre x and the rows of its open, high, low and close, merged per column by the
// series), holds the pens and brushes for it and answers the hit test of one bar. The
// series sets widths and colours before every walk; a style never reads bars or settings.
//
//   kind  class            one bar                                      top / bottom word
//   0     CCandleBar       wick high-low, body open-close               high / low
//   1     CHLCBar          high-low line, close tick right              high / low
//   2     COHLCBar         as 1 with an open tick left                  high / low
//   3     CCloseBar        segments joining closes                      close / close
//   4     CClosePointBar   dot, triangle, square, circle or histogram   close / close
//   5     CCandleTrendBar  candle coloured against the previous close   high / low
//   6     CVolBarType      candle of a per-bar half width               high / low
//   7     CEquiVolumeBar   high-low box of a per-bar half width         high / low
//   8     CFlowChart       one band polygon through all bars            high / low
//   9     CTowerChart      tower column from the previous close         close / close
//   20    CTivSignalBar    HLC bar in the long, short or flat colour    high / low
//   21    CFXBidAskChart   a bid and an ask segment (never hit)         high / low
//
// Bodies (candles, boxes, columns) with half width h run from x - h to x + h + 1 (right
// edge excluded), x to x + 2 when h is 0. A candle body rising from open row o to close
// row c covers rows c .. o, falling rows o .. c, one row more when c = o + 1: a doji is one
// pixel tall, a falling body one pixel apart three. Hit tests inflate their rectangles by
// 3 pixels on each side.
#include <climits>
#include <vector>

#include "platform/afxgdi.h"

#ifndef STRATLAB_API
#define STRATLAB_API PLATFORM_EXPORT
#endif

class CArchive;

class STRATLAB_API CBarType : public CObject {
  DECLARE_DYNCREATE(CBarType)
 public:
  CBarType() = default;
  ~CBarType() override;
  CBarType(const CBarType&) = delete;
  CBarType& operator=(const CBarType&) = delete;

  void Serialize(CArchive&) override {}
  // The bar words (8-byte fields) that bound a bar: 2 high, 3 low, 4 close.
  virtual int GetRangeHighField() { return 2; }
  virtual int GetRangeLowField() { return 3; }

  void SetWidths(int nPenWidth, int nHalfWidth);
  void SetColors(COLORREF crUp, COLORREF crDown);
  // Solid pens of the pen width in the up and down colour.
  void CreatePens();
  int GetPenWidth() const { return m_nPenWidth; }
  int GetHalfWidth() const { return m_nHalfWidth; }
  COLORREF GetUpColor() const { return m_crUp; }
  COLORREF GetDownColor() const { return m_crDown; }
  int GetKind() const { return m_nKind; }
  void SetKind(int nKind) { m_nKind = nKind; }

  // The body rectangle of a candle (see above).
  static CRect BodyRect(int x, int nHalf, int nOpenY, int nCloseY, bool bRising);
  // Columns [x - h, x + h + 1), or [x, x + 2) for h = 0.
  static void BodyColumns(int x, int nHalf, int* pLeft, int* pRight);
  // The wick (x +- pen width, high .. low) or the body (x +- half, close .. open).
  static BOOL HitCandle(int px, int py, int x, int nOpenY, int nHighY, int nLowY, int nCloseY, int nPenWidth,
                        int nHalf);

 protected:
  static void Renew(CPen& pen, int nWidth, COLORREF cr);
  static void Renew(CBrush& brush, COLORREF cr);
  // A candle: wick, then the body with the pen and brush.
  static void DrawCandleBody(CDC* pDC, int x, int nOpenY, int nHighY, int nLowY, int nCloseY, bool bRising, int nHalf,
                             CPen* pPen, CBrush* pBrush);

  int m_nHalfWidth = 4;
  int m_nPenWidth = 1;
  COLORREF m_crUp = RGB(223, 2, 2);
  COLORREF m_crDown = RGB(0, 0, 206);
  int m_nKind = 0;
  CPen m_penUp;
  CPen m_penDown;
};

class STRATLAB_API CCandleBar : public CBarType {
  DECLARE_DYNCREATE(CCandleBar)
 public:
  // Pens; each brush is its colour when filled, else the DC's background colour.
  void CreateGdi(CDC* pDC, int bFillUp, int bFillDown);
  void DrawCandle(CDC* pDC, int x, int nOpenY, int nHighY, int nLowY, int nCloseY, int bRising);
  BOOL HitTest(int px, int py, int x, int nOpenY, int nHighY, int nLowY, int nCloseY);

 protected:
  CBrush m_brUp;
  CBrush m_brDown;
};

class STRATLAB_API COHLCBar : public CBarType {
  DECLARE_DYNCREATE(COHLCBar)
 public:
  COHLCBar() = default;
  void DrawBar(CDC* pDC, int x, int nOpenY, int nHighY, int nLowY, int nCloseY, int bRising);
  BOOL HitTest(int px, int py, int x, int nOpenY, int nHighY, int nLowY, int nCloseY);

 protected:
  explicit COHLCBar(int bOpenTick) : m_bOpenTick(bOpenTick) {}
  int m_bOpenTick = 1;
};

class STRATLAB_API CHLCBar : public COHLCBar {
  DECLARE_DYNCREATE(CHLCBar)
 public:
  CHLCBar() : COHLCBar(0) {}
};

class STRATLAB_API CCloseBar : public CBarType {
  DECLARE_DYNCREATE(CCloseBar)
 public:
  int GetRangeHighField() override { return 4; }
  int GetRangeLowField() override { return 4; }
  void DrawSegment(CDC* pDC, int x1, int y1, int x2, int y2, int bRising);
  // A hollow mark at a vertex: kind 1 up triangle, 2 down triangle, 3 square, 4 circle.
  void DrawMark(CDC* pDC, int x, int y, int nKind, int nSize, int bRising);
  // Within max(pen width, 3) of the segment.
  BOOL HitTest(int px, int py, int x1, int y1, int x2, int y2);
};

class STRATLAB_API CClosePointBar : public CBarType {
  DECLARE_DYNCREATE(CClosePointBar)
 public:
  int GetRangeHighField() override { return 4; }
  int GetRangeLowField() override { return 4; }
  // Pens; brushes only for a half width above 0 (the histogram), else marks are hollow.
  void CreateGdi(CDC* pDC);
  // Kind 1 up triangle, 2 down triangle, 3 square, 4 circle of half size nSize; 5 a
  // histogram bar from the zero row nSize; others a dot drawn by the pen.
  void DrawPoint(CDC* pDC, int x, int nCloseY, int bRising, int nKind, int nSize);
  BOOL HitTest(int px, int py, int x, int nOpenY, int nHighY, int nLowY, int nCloseY, int nKind, int nZeroY);

 protected:
  CBrush m_brUp;
  CBrush m_brDown;
};

class STRATLAB_API CCandleTrendBar : public CBarType {
  DECLARE_DYNCREATE(CCandleTrendBar)
 public:
  void SetColors3(COLORREF crUp, COLORREF crDown, COLORREF crSame);
  void CreateGdi(CDC* pDC);
  // Trend 2 (close above the previous close) the up pair, 1 the down pair, else the
  // unchanged pair; a rising bar is hollow.
  void DrawCandle(CDC* pDC, int x, int nOpenY, int nHighY, int nLowY, int nCloseY, int nTrend, int bRising);
  BOOL HitTest(int px, int py, int x, int nOpenY, int nHighY, int nLowY, int nCloseY);

 protected:
  CBrush m_brUp;
  CBrush m_brDown;
  CBrush m_brSame;
  CBrush m_brBack;
  CPen m_penSame;
  COLORREF m_crSame = RGB(0, 255, 0);
};

class STRATLAB_API CVolBarType : public CCandleBar {
  DECLARE_DYNCREATE(CVolBarType)
 public:
  virtual void DrawBar(CDC* pDC, int x, int nOpenY, int nHighY, int nLowY, int nCloseY, int bRising, int nHalf);
  virtual BOOL HitTestBar(int px, int py, int x, int nOpenY, int nHighY, int nLowY, int nCloseY, int nHalf);
};

class STRATLAB_API CEquiVolumeBar : public CVolBarType {
  DECLARE_DYNCREATE(CEquiVolumeBar)
 public:
  // A box from high to low without a wick.
  void DrawBar(CDC* pDC, int x, int nOpenY, int nHighY, int nLowY, int nCloseY, int bRising, int nHalf) override;
  BOOL HitTestBar(int px, int py, int x, int nOpenY, int nHighY, int nLowY, int nCloseY, int nHalf) override;
};

class STRATLAB_API CFlowChart : public CBarType {
  DECLARE_DYNCREATE(CFlowChart)
 public:
  // A width-1 pen and a brush in the band (up) colour, and 2n points at (0, 0).
  void CreateGdi(CDC* pDC, int nCount);
  // Point i is (x, upper), point 2n - 1 - i is (x, lower).
  void SetPoint(int nIndex, int x, int nUpperY, int nLowerY);
  // One polygon of all points; the DC's pen and brush are restored.
  void DrawBand(CDC* pDC);
  BOOL HitTest(int px, int py, int x, int nOpenY, int nHighY, int nLowY, int nCloseY);
  const std::vector<POINT>& GetPoints() const { return m_Points; }

 protected:
  CBrush m_brBand;
  CPen m_penBand;
  std::vector<POINT> m_Points;
};

// What the series keeps across one tower walk.
struct TOWER_STATE {
  double beforePrevious = 0;
  double previous = 0;
  int baseY = 0;
  int farY = INT_MAX;  // INT_MAX before the first column
  int trend = 1;       // 1 rising, 0 falling
};

class STRATLAB_API CTowerChart : public CBarType {
  DECLARE_DYNCREATE(CTowerChart)
 public:
  int GetRangeHighField() override { return 4; }
  int GetRangeLowField() override { return 4; }
  // Pens; the up brush is the DC's background colour (hollow), the down brush the down
  // colour.
  void CreateGdi(CDC* pDC);
  // One column for the close v at row nCloseY: it continues the trend from the previous
  // column's far end, or, when the close passes both previous closes against the trend,
  // repaints the previous span in the old trend's colours and turns.
  void DrawColumn(CDC* pDC, int x, double dClose, int nCloseY, TOWER_STATE& state);
  BOOL HitTest(int px, int py, int x, int nFromY, int nCloseY);

 protected:
  void FillSpan(CDC* pDC, int x, int nFromY, int nToY, CPen* pPen, CBrush* pBrush);
  CBrush m_brUp;
  CBrush m_brDown;
};

class STRATLAB_API CTivSignalBar : public CHLCBar {
  DECLARE_DYNCREATE(CTivSignalBar)
 public:
  enum : COLORREF { kFlatColor = RGB(0, 128, 0) };
  // The flat pen, then the up and down pens.
  void CreateGdi(CDC* pDC);
  // Code 2 long (up pen), 1 short (down pen), else flat.
  void DrawBar(CDC* pDC, int x, int nHighY, int nLowY, int nCloseY, int nCode);

 protected:
  CPen m_penFlat;
};

class STRATLAB_API CFXBidAskChart : public CBarType {
  DECLARE_DYNCREATE(CFXBidAskChart)
 public:
  // The bid segment in the up pen, the ask segment in the down pen.
  void DrawSegments(CDC* pDC, int x1, int x2, int nBidY1, int nBidY2, int nAskY1, int nAskY2);
};
