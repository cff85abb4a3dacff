#pragma once
// The temporary tools that live while a button is held or the pointer rests: the cross
// line (kind 603) that follows the pointer over the canvas's panes with value tips on the
// y axes and a date tip on the x axis, and the zoom rectangle (kind 604) whose bars and
// prices the canvas zooms to. Both draw XOR figures on the window context, so drawing one
// twice leaves the window as it was; neither is stored.
#include "stratlab/tools/tool_object.h"

class CHorzPosValueTipWnd;

class STRATLAB_API CCrossLine : public CTempTool {
 public:
  // Line flags: bit 0 the vertical line, bit 1 the horizontal one.
  enum : int { kVerticalLine = 1, kHorizontalLine = 2 };

  explicit CCrossLine(CCanvas* pCanvas = nullptr);
  ~CCrossLine() override;  // destroys the tips

  // The pane under the point and the date-time under x; 0 (the canvas discards the tool)
  // outside every pane or where no bar lies.
  int BeginPlace(CDC* pDC, CXPoint* pXPoint, int x, int y) override;
  // The cross at the stored bar and the mouse y, its pens and tips; drawn. 1.
  int BeginDrag(CDC* pDC, CXPoint* pXPoint, int x, int y) override;
  // Follows the mouse (whole bars on a time axis, pixels otherwise) and updates the tips;
  // non-zero when it moved.
  int DragTo(CDC* pDC, CXPoint* pXPoint, int x, int y) override;
  // The cross erased, the pens freed. 1.
  int EndDrag(CDC* pDC) override;
  // The cross at its point, inverted under its lines.
  void Draw(CDC* pDC) override;

  // 2 in price-pick mode (a horizontal line only), else 0.
  void SetMode(int nMode) { m_nLines = nMode == 2 ? kHorizontalLine : kVerticalLine | kHorizontalLine; }
  int GetMode() const { return m_nLines == kHorizontalLine ? 2 : 0; }
  int GetLineFlags() const { return m_nLines; }
  CPoint GetPoint() const { return CPoint(m_ScreenPoints[0], m_ScreenPoints[1]); }
  int IsShown() const { return m_bShown; }
  LONGLONG GetDateTime() override { return m_llDateTime; }
  CHorzPosValueTipWnd* GetRightTip() const { return m_pRightTip; }
  CHorzPosValueTipWnd* GetLeftTip() const { return m_pLeftTip; }
  CHorzPosValueTipWnd* GetDateTip() const { return m_pDateTip; }

  // The date text of a bar: empty for 0; on a time axis by the main series' period,
  // otherwise the number in decimal.
  CString DateText(LONGLONG llDateTime);

 private:
  // The two prices of the tips at y: the right tip's and the left tip's.
  void TipPrices(int y, CString* pRight, CString* pLeft);
  void UpdateTips(int x, int y, bool bMove);
  void DestroyTips();

  CRect m_rcArea;
  COLORREF m_crComplement = RGB(255, 255, 255);
  COLORREF m_crBackground = RGB(0, 0, 0);
  int m_nPane = -1;
  int m_nLines = kVerticalLine | kHorizontalLine;
  LONGLONG m_llDateTime = 0;
  CHorzPosValueTipWnd* m_pRightTip = nullptr;
  CHorzPosValueTipWnd* m_pLeftTip = nullptr;
  CHorzPosValueTipWnd* m_pDateTip = nullptr;
  int m_bShown = 0;
};

class STRATLAB_API CZoomRect : public CTempTool {
 public:
  CZoomRect(CCanvas* pCanvas = nullptr, CChartObject* pOwner = nullptr);

  // Both corners and prices at the point: 1 when a bar in the tool's range lies under x.
  int BeginPlace(CDC* pDC, CXPoint* pXPoint, int x, int y) override;
  // The rectangle starts at the point, inside the pane's plotting rectangle; drawn. 1.
  int BeginDrag(CDC* pDC, CXPoint* pXPoint, int x, int y) override;
  // The far corner follows the mouse by whole bars; non-zero when it moved.
  int DragTo(CDC* pDC, CXPoint* pXPoint, int x, int y) override;
  // 0 when the mouse never moved (no zoom); else the corners ordered, the date-times under
  // them, the low price at the bottom edge and the high at the top, and 1. Works without a
  // context.
  int EndDrag(CDC* pDC) override;
  void Draw(CDC* pDC) override;

  // The date-times of the bars under the left and right edges (0 for none).
  void GetTimeRange(LONGLONG* pLeftDateTime, LONGLONG* pRightDateTime) const;
  // The low and the high price.
  void GetPriceRange(double* pLow, double* pHigh) const;
  // The rectangle, ordered.
  CRect GetRect() const;

 private:
  LONGLONG DateTimeAt(CXPoint* pXPoint, int x);

  LONGLONG m_llLeft = 0;
  LONGLONG m_llRight = 0;
  double m_dLow = 0;
  double m_dHigh = 0;
  int m_bShown = 0;
};
