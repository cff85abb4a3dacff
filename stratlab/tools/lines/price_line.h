#pragma once
// The price line (kind 522): a horizontal line that the chart's container places at a price
// to show something it manages (an order, a position). It carries the container's record:
// a name and the price labelled on the line, a marker at the right edge, a movable tip
// window with several text lines. A line the user drags offers its new price, truncated to
// the instrument's tick, to the container (CIFSystemChart::TivSendPriceLineInfo), which
// accepts it, possibly changing the record, or refuses it, and the line returns. A double
// click on the marker, the properties command and the tip window's close box reach the
// container the same way. Price lines live in the process only: chart forms skip them.
#include <climits>
#include <cstdint>
#include <memory>

#include "platform/afxwin.h"
#include "stratlab/tools/help_tool.h"

class CHorzPosValueTipWnd;
class CPriceLine;

// The record exchanged with the container, in its field order.
struct PriceLineInfo {
  CString name;        // at the line's left end, and the object name
  CString secondText;  // kept and returned unchanged
  CString tipLines;    // "n|line 1|...|line n"
  int32_t id1 = 0;     // the container's keys, returned unchanged
  int32_t id2 = 0;
  double price = 0;
  int32_t color = 255;  // COLORREF
  int32_t weight = 0;   // the pen is one wider
  int32_t penStyle = 0;  // PS_SOLID .. PS_DASHDOTDOT
  int32_t markerKind = 0;
  int32_t displayMode = 0;
  int32_t scaleFollow = 0;  // 1: a drag beyond the pane's values widens them
};

enum : int {
  PRICE_LINE_MARKER_NONE = 0,
  PRICE_LINE_MARKER_TRIANGLE_BOX = 1,
  PRICE_LINE_MARKER_CIRCLE = 2,
  PRICE_LINE_MARKER_DOUBLE_TRIANGLE = 3,
};

enum : int {
  PRICE_LINE_SHOW_LABELS = 0,  // line with the price and the name
  PRICE_LINE_SHOW_TIP = 1,     // line with the tip window
  PRICE_LINE_SHOW_MARKER = 2,  // the marker only; hit and tip text only there
};

// The actions offered to the container.
enum : unsigned {
  PRICE_LINE_MARKER_DOUBLE_CLICK = 1,  // with the stored price
  PRICE_LINE_DROPPED = 2,
  PRICE_LINE_PROPERTIES = 3,
  PRICE_LINE_TIP_CLOSED = 5,
};

// The tip window of a line in display mode 1: the record's tip lines in white on the line's
// colour with a close box at the top right. Dragged anywhere but the close box it moves (its
// whole face is the caption); a click in the close box offers action 5 to the container.
class STRATLAB_API CPriceLineTipWnd : public CWnd {
 public:
  static constexpr int kMinWidth = 4 + 15;
  static constexpr int kMinHeight = 9;

  explicit CPriceLineTipWnd(CPriceLine* pLine = nullptr) : m_pLine(pLine) {}

  // Count = piece 0 of the "|" list, lines = pieces 1..count.
  void SetLines(const CString& strTipLines);
  const CStringArray& GetLines() const { return m_Lines; }
  // The window's rectangle for the anchor (x, y): widest line + 19 wide, the lines + 9 high,
  // left at x and centred on y; measured on the screen with the tip font.
  CRect CalcRect(int x, int y);
  // A child of the parent at the rectangle, shown without activation.
  BOOL Create(CWnd* pParent, const CRect& rect, COLORREF clrBack);
  void SetLine(CPriceLine* pLine) { m_pLine = pLine; }
  int IsMoving() const { return m_bMoving; }
  // Client coordinates; empty until painted.
  CRect GetCloseRect() const { return m_rcClose; }
  COLORREF GetBackColor() const { return m_clrBack; }
  static CFont* GetTipFont();

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void Paint(CDC* pDC);

  CStringArray m_Lines;
  CRect m_rcWindow;
  CPriceLine* m_pLine;
  int m_bMoving = 0;
  COLORREF m_clrBack = RGB(255, 0, 0);
  CRect m_rcClose;
};

class STRATLAB_API CPriceLine : public CHelpTool {
  DECLARE_DYNCREATE(CPriceLine)

 public:
  // The tip value of a tip that follows its line.
  static constexpr double kTipFollowsLine = 2147483647.0;

  explicit CPriceLine(CChartObject* pOwner = nullptr);
  ~CPriceLine() override;

  // Nothing: price lines are not stored.
  void Serialize(CArchive& ar) override;
  // In copy mode: the line (not in mode 2), the marker, the labels of mode 0 and the tip
  // window of mode 1 with its connector.
  void Draw(CDC* pDC) override;
  // The line in XOR while dragged.
  void DrawDragImage(CDC* pDC) override { DrawShape(pDC); }
  // Except in mode 2: one handle at half the line rectangle's right edge.
  void DrawTracker(CDC* pDC) override;
  // Mode 2: only the marker; else within max(weight, 3) pixels of the line.
  CDrawObject* HitTest(CPoint point) override;
  CString GetName() override { return m_Info.name; }
  // Offers action 3; when the container accepts, the canvas redraws. The container's answer.
  int EditProperty(CCanvas* pCanvas) override;
  int SetColor(COLORREF clr, CCanvas* pCanvas) override;
  // The price at y (through single precision); 1.
  int BeginPlace(CDC* pDC, CXPoint* pXPoint, int x, int y) override;
  int BeginDrag(CDC* pDC, CXPoint* pXPoint, int x, int y) override;
  int DragTo(CDC* pDC, CXPoint* pXPoint, int x, int y) override;
  // The drop: a new price is offered to the container (unless the canvas cleared the
  // notify-on-drop flag); a refused one leaves the line where it was, and the answer is 0.
  int EndDrag(CDC* pDC) override;
  // Mode 2: the tip lines joined with "\n".
  void GetTipText(CString* pText, int* pLines) override;

  // Makes the tip window at (x, y) on the first call, then moves it by the anchor's change
  // (or to the value where the user left it); shown only while y lies inside the line's
  // rectangle.
  virtual void ShowTipWindow(CDC* pDC, int x, int y);
  // The record; the line shows itself again. 1.
  virtual int SetInfo(const PriceLineInfo& info);
  virtual void GetPrice(double& dPrice) { dPrice = m_Info.price; }

  const PriceLineInfo& GetInfo() const { return m_Info; }
  // The pane's plotting rectangle, its right edge moved right by the container's width.
  CRect GetLineRect();
  void SetLastMouse(int x, int y) { m_ptLastMouse = CPoint(x, y); }
  // The price truncated to a multiple of the tick of its band, at the symbol's decimals.
  double RoundToTick(double dPrice);
  // The tick arithmetic: bands are {upper bound, tick} pairs; the first whose bound is above
  // the price gives the tick, the last one prices above every bound; without bands or with a
  // tick below one unit of the decimals the price is truncated to the decimals.
  static double RoundToTick(double dPrice, const double (*pBands)[2], int nBands, int nDecimals);
  // Offers the action with the line's record (a drop the price at the line's row, the other
  // actions the line's price; rounded, except for action 1); a non-zero answer makes the
  // line take the record back, unless the container removed the line meanwhile.
  int NotifyHost(unsigned nAction);
  // 1 when the point lies in the marker: action 1 was offered.
  int OnMarkerDoubleClick(CPoint point);
  // Around a move of the tip window by hand: 1 erases the connector of the remembered
  // rectangle, 0 draws it for the window's rectangle and remembers that.
  void DrawTipConnector(CDC* pDC, int nMode);
  // The tip stays at the value of its window's top from now on.
  void OnTipMoved();
  void UpdateAxisTips();
  void SetNotifyOnDrop(int bNotify) { m_bNotifyOnDrop = bNotify; }
  int GetNotifyOnDrop() const { return m_bNotifyOnDrop; }
  CPriceLineTipWnd* GetTipWnd() const { return m_pTipWnd; }
  CRect GetMarkerRect() const { return m_rcMarker; }
  CRect GetTipRect() const { return m_rcTipWnd; }
  double GetTipValue() const { return m_dTipValue; }
  CHorzPosValueTipWnd* GetRightTip() const { return m_pRightTip; }
  CHorzPosValueTipWnd* GetLeftTip() const { return m_pLeftTip; }
  int GetLineY() { return ValueToY(m_Info.price); }
  // A drag with scale follow reaching past the pane's values: the pane's range takes the
  // value in until the drag ends.
  void SetFollowValue(double dValue) {
    m_dFollowValue = dValue;
    m_bFollowing = 1;
  }
  int GetFollowValue(double* pValue) const {
    if (m_bFollowing && pValue) *pValue = m_dFollowValue;
    return m_bFollowing;
  }
  // The dragged line put back at the value after the pane's range changed under it.
  void PlaceDragAt(double dValue);

 protected:
  // The marker of the kind ending at x, centred on y; empty for none.
  CRect DrawMarker(CDC* pDC, int nKind, int x, int y, int n, int w, COLORREF clr);
  // The segment from the tip window's edge to the line's row (only while the tip shows).
  void DrawConnector(CDC* pDC, const CRect& rcTip, int y);
  // The XOR line of the screen points across the line rectangle.
  void DrawShape(CDC* pDC);
  CRect ClampTip(CRect rect, int y, const CRect& bounds) const;
  void MakePens();
  void DeletePens();
  void DestroyTips();
  CString PriceText(double dPrice, int nDecimals);

  HPEN m_hPen = nullptr;
  HPEN m_hBackPen = nullptr;
  CHorzPosValueTipWnd* m_pRightTip = nullptr;
  CHorzPosValueTipWnd* m_pLeftTip = nullptr;
  CPriceLineTipWnd* m_pTipWnd = nullptr;
  int m_bNotifyOnDrop = 1;
  CPoint m_ptTipAnchor;
  CRect m_rcTipWnd;
  double m_dTipValue = kTipFollowsLine;
  int m_nGrabOffset = 0;
  double m_dFollowValue = 0;
  int m_bFollowing = 0;
  CRect m_rcMarker;
  int32_t m_nColor = 255;
  int32_t m_nWeight = 0;
  int m_bShown = 1;
  int m_nReserved = 0;
  PriceLineInfo m_Info;
  // False once the line is gone: the container may remove it while it is told.
  std::shared_ptr<bool> m_pAlive = std::make_shared<bool>(true);
};
