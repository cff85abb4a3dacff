#pragma once
// The chart's drawing: the drawing context of one rendering (a GDI+ graphics object with
// the chart's fonts, text brush and axis-strip sizes), the action tree a rendering is built
// as and walked once, and the routines of colours, rounding, value formatting and packed
// date-time values (date x 10^d + time, d the count of time digits) that the axes and
// contents share.
#include "platform/afx.h"
#include "platform/afxtypes.h"
#include "platform/gdiplus.h"

#ifndef MINIPLOT_API
#define MINIPLOT_API PLATFORM_EXPORT
#endif

namespace miniplot {

// COLORREF (0x00BBGGRR) to opaque ARGB (0xFFRRGGBB).
inline Gdiplus::ARGB ToARGB(COLORREF c) {
  return 0xFF000000u | (static_cast<Gdiplus::ARGB>(GetRValue(c)) << 16) |
         (static_cast<Gdiplus::ARGB>(GetGValue(c)) << 8) | GetBValue(c);
}

// COLORREF to ARGB with an alpha.
inline Gdiplus::ARGB ToARGB(BYTE alpha, COLORREF c) {
  return (ToARGB(c) & 0x00FFFFFFu) | (static_cast<Gdiplus::ARGB>(alpha) << 24);
}

// The y-axis sides of a canvas.
enum { YAXIS_RIGHT = 1, YAXIS_LEFT = 2, YAXIS_BOTH = 3 };

class MINIPLOT_API CGDIpGraph {
 public:
  // A context that only draws text (tooltips, titles) passes -1 for both strip sizes.
  CGDIpGraph(HDC hDC, COLORREF clrBack, const LOGFONTA& logFont, COLORREF clrFont, int nXAxisLines,
             int nYAxisChars, int nYAxisSide);
  ~CGDIpGraph();
  CGDIpGraph(const CGDIpGraph&) = delete;
  CGDIpGraph& operator=(const CGDIpGraph&) = delete;

  // Texts are in the system code page; cBold '1' selects the bold font.
  void MeasureText(Gdiplus::RectF* pOut, LPCSTR lpszText, char cBold);
  void DrawText(LPCSTR lpszText, const Gdiplus::RectF& rc, char cBold);
  void DrawTextColor(const Gdiplus::RectF& rc, COLORREF clr, char cBold, LPCSTR lpszText);
  void DrawTextBrush(LPCSTR lpszText, const Gdiplus::RectF& rc, Gdiplus::Brush* pBrush);

  Gdiplus::Graphics* m_pGraphics;
  Gdiplus::Font* m_pFont;
  Gdiplus::Font* m_pBoldFont;
  Gdiplus::StringFormat* m_pFormat;
  Gdiplus::SolidBrush* m_pTextBrush;
  HDC m_hDC;
  COLORREF m_clrBack;
  float m_fCharWidth;
  float m_fCharHeight;
  float m_fXAxisHeight;
  float m_fYAxisWidth;
  int m_nMarginLeft;
  int m_nMarginTop;
  int m_nMarginRight;
  int m_nMarginBottom;
  int m_nYAxisSide;
};

// Takes the y-axis strip (and a gap) off the sides of a rectangle the context's side names.
MINIPLOT_API void ExcludeYAxisStrip(CGDIpGraph* pGraph, RECT* pRect, int nGap);
// The same for a strip width and side.
MINIPLOT_API void ExcludeYAxisStrip(float fYAxisWidth, int nYAxisSide, RECT* pRect, int nGap);

// A drawable node; owns its children, drawn in order.
class MINIPLOT_API CAction {
 public:
  CAction() = default;
  virtual ~CAction();
  CAction(const CAction&) = delete;
  CAction& operator=(const CAction&) = delete;
  virtual void PreDraw(CGDIpGraph* pGraph);
  virtual void Draw(CGDIpGraph* pGraph);
  virtual void PostDraw(CGDIpGraph* pGraph);
  // Pre-draw, draw, each child's walk in order, post-draw.
  void Walk(CGDIpGraph* pGraph);
  void AddChild(CAction* pChild) { m_arChild.Add(pChild); }

  CArray<CAction*, CAction*> m_arChild;
};

class MINIPLOT_API CActionBase : public CAction {
 public:
  CActionBase() = default;
  CActionBase(Gdiplus::ARGB color, const RECT& rect) : m_color(color), m_rect(rect) {}
  Gdiplus::ARGB m_color = 0xFF000000;
  CRect m_rect;
};

// The rendering's background and the plot's frame.
class MINIPLOT_API CCanvasAction : public CActionBase {
 public:
  CCanvasAction(COLORREF clrBack, const RECT& rect, COLORREF clrFrame, int bDrawFrame)
      : CActionBase(ToARGB(clrBack), rect), m_frameColor(ToARGB(clrFrame)), m_bDrawFrame(bDrawFrame) {}
  void Draw(CGDIpGraph* pGraph) override;
  Gdiplus::ARGB m_frameColor;
  int m_bDrawFrame;
};

// The line under a pane.
class MINIPLOT_API CSubCanvasAction : public CActionBase {
 public:
  CSubCanvasAction(COLORREF clrGrid, const RECT& rect) : CActionBase(ToARGB(clrGrid), rect) {}
  void Draw(CGDIpGraph* pGraph) override;
};

// Colours.
MINIPLOT_API COLORREF DarkenColor(COLORREF clr, int n);
MINIPLOT_API COLORREF LightenColor(int n, COLORREF clr);

// Rounding: halves up; halves away from zero at the eighth decimal.
MINIPLOT_API double RoundHalfUp(double x);
MINIPLOT_API double Round8(double x);

// A value as text: decimals (a non-positive count drops the fraction), a fraction base
// (1 for decimal prices, 32 for 32nds ...) with its digit count, thousands separators and
// a suffix.
MINIPLOT_API CString FormatValue(double dValue, int nDecimals, int nFractionBase, int nFractionDigits,
                                 BOOL bThousands, LPCSTR lpszSuffix);

// Packed date-time values with nDigits time digits.
MINIPLOT_API void SplitDateTime(int nDigits, double x, int* pDate, int* pTime);
MINIPLOT_API double MakeDateTime(int nDigits, int nDate, int nTime);
// Hour and minute of a time; 0 for what the digits do not hold.
MINIPLOT_API void TimeHourMinute(int nDigits, int nTime, int* pHour, int* pMinute);
MINIPLOT_API void FormatDateTime(CString& strText, double x, int nDigits);
MINIPLOT_API void FormatDate(double x, int nDigits, CString& strText);
// Seconds from x1 to x2 in local time (x2's hour cut to 23 and minute to 59); an invalid
// date throws CInvalidArgException.
MINIPLOT_API LONGLONG DateTimeDiffSeconds(int nDigits, double x1, double x2);
// x (at second 0) moved by the seconds in local time and packed again (with 4 time digits
// the seconds become hundredths); an invalid date throws CInvalidArgException.
MINIPLOT_API double AddSecondsToDateTime(int nDigits, double dSeconds, double x);

// Minor and major grid steps near a desired step at a scale (10 to the decimals).
MINIPLOT_API void NiceStep(double dStep, double dScale, double* pMinor, double* pMajor);

}  // namespace miniplot
