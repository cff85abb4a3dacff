#pragma once
// The chart's model: the entity every part of it derives from (its parent link carries
// change notices up to the canvas), the canvas with its settings, x axis, panes and
// contents, the panes (sub-canvases) with their value scale and title line, and the merge
// groups whose contents share one scale.
#include <cfloat>

#include "miniplot/drawing.h"
#include "platform/afxgdi.h"

namespace miniplot {

class CAction;
class CChartControl;
class CContent;
class CXAxisBase;
class CSubCanvas;
class CMergeMan;
class CGDIpGraph;

// The last errors of a canvas.
enum { MINIPLOT_ERROR_NONE = 0, MINIPLOT_ERROR_BAD_KIND = 2 };

class MINIPLOT_API CBaseEntity {
 public:
  CBaseEntity() = default;
  CBaseEntity(const CBaseEntity& other) : m_pParent(other.m_pParent) {}
  CBaseEntity& operator=(const CBaseEntity& other) {
    m_pParent = other.m_pParent;
    return *this;
  }
  virtual ~CBaseEntity();
  // Forwards to the parent; 0 without one.
  virtual LONG SetChartChange(int nFlag, ULONG ulValue);
  virtual CAction* CreateAction(CRect rect, CGDIpGraph* pGraph) = 0;

  CBaseEntity* m_pParent = nullptr;
};

// One entry of a pane's title line: a content's text in a colour.
struct MINIPLOT_API _TITLE_CONTENT {
  CContent* pContent;
  COLORREF clrText;
};

class MINIPLOT_API CMergeMan {
 public:
  // The members' widest range, widened about a single value.
  void CalcMinMax();
  void Remove(const CContent* pContent);

  double m_dMax = -DBL_MAX;
  double m_dMin = DBL_MAX;
  CArray<const CContent*, const CContent*> m_arMembers;
};

// Pixel places of one candle.
struct MINIPLOT_API _CANDLE_POINTS {
  char cKind;
  float fX;
  float fOpen, fHigh, fLow, fClose;
};

class MINIPLOT_API CSubCanvas : public CBaseEntity {
 public:
  explicit CSubCanvas(CBaseEntity* pCanvas);
  ~CSubCanvas() override;
  // The separator, the y axis and the contents; the pane uses its own rectangle.
  CAction* CreateAction(CRect rect, CGDIpGraph* pGraph) override;

  void AddContent(CContent* pContent, int nMerge, int nHeightShare);
  // Takes a content out of the lists; a pane left empty is removed and deleted by the
  // canvas before this returns.
  void RemoveContent(CContent* pContent);
  void SetTitle(LPCSTR lpszTitle) { m_strTitle = lpszTitle ? lpszTitle : ""; }
  void AddTitle(LPCSTR lpszCode, COLORREF clr);

  // Value and pixels through the content's scale on the inset rectangle.
  Gdiplus::PointF ValueToPoint(const CContent* pContent, int nIndex, double x, double y, const CRect& rect) const;
  _CANDLE_POINTS CandleToPoints(const CContent* pContent, char cKind, int nIndex, double x, double dClose,
                                double dOpen, double dHigh, double dLow, const CRect& rect) const;
  double PointToValue(const CContent* pContent, int nRow, const CRect& rect) const;
  // The value text of a row (the second scale's when asked and present).
  CString GetValueText(int nSecond, int nRow) const;
  void DrawTitle(CGDIpGraph* pGraph);
  // The content whose scale a second axis shows, or null.
  CContent* SecondScaleContent() const;
  // The inset rule of every vertical mapping.
  CRect ValueRect(const CRect& rect) const;

  int m_bIsLast = 0;
  CRect m_rcPane;
  CRect m_rcInner;
  CMergeMan* m_pMergeMan;
  CString m_strTitle;
  float m_fCharWidth = 0;
  float m_fCharHeight = 0;
  int m_nHeightShare = 0;
  CArray<CContent*, CContent*> m_arContents;
  char m_cTitleMode = '0';
  // The pane's subtree in the control's current action tree (not owned), or null.
  CAction* m_pAction = nullptr;
  CArray<_TITLE_CONTENT*, _TITLE_CONTENT*> m_arTitles;
};

class MINIPLOT_API CCanvas : public CBaseEntity {
 public:
  explicit CCanvas(CChartControl* pOwner);
  ~CCanvas() override;

  void SetXAxisType(int nKind, int nDigits, int nSide);
  void SetXAxisValueInfo(int nDecimals, int nFractionBase, int nFractionDigits);
  void SetForceXDSPKind(int nKind);
  void SetViewCount(int nCount);
  int GetViewCount() const { return m_nViewCount; }
  CXAxisBase* GetXAxis() const { return m_pXAxis; }

  CContent* AddContent(int nKind, const char* lpszCode, const char* lpszName, int nSubCanvas, int nMerge,
                       int nHeightShare);
  void RemoveContent(const char* lpszCode);
  void RemoveAllContents();
  CContent* GetContent(const char* lpszText);
  void RemoveSubCanvas(CSubCanvas* pSubCanvas);
  int GetSubCanvasCount() const { return static_cast<int>(m_arSubCanvas.GetSize()); }
  CSubCanvas* GetSubCanvas(int nIndex) const { return m_arSubCanvas[nIndex]; }
  int GetContentCount() const { return static_cast<int>(m_arContents.GetSize()); }
  void SetSubCanvasTitle(int nIndex, const char* lpszTitle);
  void AddSubCanvasTitle(int nIndex, const char* lpszCode, COLORREF clr);
  void SetDSPTitleMode(int nMode) { m_nTitleMode = nMode; }
  int GetDSPTitleMode() const { return m_nTitleMode; }
  void DrawSubCanvasTitle(CDC* pDC);

  void SetBkColor(COLORREF clr);
  void SetFontColor(COLORREF clr);
  void SetGridColor(COLORREF clr);
  COLORREF GetBkColor() const { return m_clrBack; }
  COLORREF GetFontColor() const { return m_clrFont; }
  COLORREF GetGridColor() const { return m_clrGrid; }
  void SetFont(LOGFONTA font);
  LOGFONTA GetFont() const { return m_font; }
  void SetGridMode(int nMode, int nType);
  int GetGridMode() const { return m_nGridMode; }
  int GetGridType() const { return m_nGridType; }
  void SetMargin(int nLeft, int nTop, int nRight, int nBottom);
  void SetXAxisHeight(int nLines) { m_nXAxisHeight = nLines; }
  int GetXAxisHeight() const { return m_nXAxisHeight; }
  void SetYAxisWidth(int nChars) { m_nYAxisWidth = nChars; }
  int GetYAxisWidth() const { return m_nYAxisWidth; }
  int GetYAxisSide() const { return m_nYAxisSide; }
  void SetLegend(int n) { m_nLegend = n; }
  void SetLegendSwitch(int n) { m_nLegendSwitch = n; }
  int GetLegend() const { return m_nLegend; }
  int GetLegendSwitch() const { return m_nLegendSwitch; }
  void GetCanvasRect(RECT* pRect) const;
  ULONG GetLastErrorBase() const { return m_ulLastError; }
  LONG SetChartChange(ULONG ulValue) { return SetChartChange(0, ulValue); }
  LONG SetChartChange(int nFlag, ULONG ulValue) override;

  void CalcSubCanvasRgn(CGDIpGraph* pGraph);
  // The layout within a client rectangle (the control's, without its scroll bar).
  void LayoutSubCanvas(CRect rcClient, CGDIpGraph* pGraph);
  CAction* CreateAction(CRect rect, CGDIpGraph* pGraph) override;
  void AppendIndex(int nFrom);
  void SetPos(CPoint pt);
  CString GetXValue(CPoint pt);
  CString GetYYValue(CPoint pt, int nSecond);

  CChartControl* m_pOwner;
  CXAxisBase* m_pXAxis = nullptr;
  LOGFONTA m_font;
  int m_nViewCount = -1;
  ULONG m_ulLastError = 0;
  COLORREF m_clrBack = RGB(255, 255, 255);
  COLORREF m_clrFont = RGB(0, 0, 0);
  COLORREF m_clrGrid = RGB(192, 192, 192);
  CRect m_rcCanvas{0, 0, 0, 0};
  int m_nXAxisHeight = 2;
  int m_nYAxisWidth = 7;
  int m_nYAxisSide = YAXIS_RIGHT;
  int m_nGridMode = 3;
  int m_nGridType = 2;
  int m_nMarginLeft = 0;
  int m_nMarginTop = 0;
  int m_nMarginRight = 0;
  int m_nMarginBottom = 0;
  int m_nLegend = 0;
  int m_nLegendSwitch = 0;
  int m_nTitleMode = 0;
  CArray<CSubCanvas*, CSubCanvas*> m_arSubCanvas;
  CArray<CContent*, CContent*> m_arContents;

 protected:
  void SetLastErrorBase(ULONG ulError) { m_ulLastError = ulError; }
};

}  // namespace miniplot
