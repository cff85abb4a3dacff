// The cross line: a cross hair over the canvas's panes with value tips on the y axes and a
// date tip on the x axis.
#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "legacykit.h"
#include "stratengine/series.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/objects/stock.h"
#include "stratlab/reports/horzposvaluetipwnd.h"
#include "stratlab/series/bartimetext.h"
#include "stratlab/series/chartobject.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xpoint.h"
#include "stratlab/series/yaxis.h"
#include "stratlab/tools/temp/temp_tools.h"

namespace {

// 255 - c equals c xor 255 in each channel, so a colour and its complement xor to white: (16, 32,
// 48) pairs with (239, 223, 207). Draw depends on this.
COLORREF Complement(COLORREF color) {
  return RGB(255 - GetRValue(color), 255 - GetGValue(color), 255 - GetBValue(color));
}

// Uses the instrument's own notation and decimals; without a series or its code information the
// value is written with five decimals.
CString PriceText(CChartObject* pSeries, double dValue) {
  CODE_INFO* code = pSeries ? pSeries->GetCodeInfo() : nullptr;
  if (code != nullptr)
    return legacykit::ConvertDoubleToString(dValue, code->notationBase, code->notationSubBase, code->priceDecimals, 1);
  return legacykit::ConvertDoubleToString(dValue, 1, 0, 5, 1);
}

}  // namespace

CCrossLine::CCrossLine(CCanvas* pCanvas) : CTempTool(TOOL_KIND_CROSS_LINE) {
  m_pCanvas = pCanvas;
  m_nHitPart = TOOL_HIT_BODY;
}

CCrossLine::~CCrossLine() { DestroyTips(); }

// The loop runs over the addresses of the members so that it can null them. That makes a second
// call harmless, which matters as both BeginDrag and the destructor call this.
void CCrossLine::DestroyTips() {
  // Each tip deletes itself with its window.
  for (CHorzPosValueTipWnd** tip : {&m_pRightTip, &m_pLeftTip, &m_pDateTip}) {
    if (*tip == nullptr) continue;
    // A tip that has a window must not be deleted here as well, or it would be freed twice; one
    // without a window has nothing else to free it.
    if ((*tip)->GetSafeHwnd())
      (*tip)->DestroyWindow();
    else
      delete *tip;
    *tip = nullptr;
  }
}

// Picks the pane under the point and turns x into the date key that BeginDrag starts from. It
// gives 0 without a canvas, a pane or a date range, or if x has no key. The pane and owner may
// already have changed by then.
int CCrossLine::BeginPlace(CDC*, CXPoint* pXPoint, int x, int y) {
  CCanvas* canvas = GetCanvas();
  if (canvas == nullptr) return 0;
  m_nPane = canvas->SubCanvasIndexFromPoint(x, y);
  CSubCanvas* pane = canvas->GetSubCanvasAt(m_nPane);
  if (pane == nullptr) return 0;
  SetSubCanvas(pane);
  m_pOwnerChart = dynamic_cast<CChartObject*>(pane->GetFirstObject());
  if (!pXPoint) pXPoint = canvas->GetXPoint();
  LONGLONG first = 0, last = 0;
  if (pXPoint == nullptr || !pXPoint->GetFirstLastDateTime(first, last)) return 0;
  ResetDateRange(first, last);
  return XToKey(x, &m_llDateTime, pXPoint);
}

int CCrossLine::BeginDrag(CDC* pDC, CXPoint* pXPoint, int x, int y) {
  CCanvas* canvas = GetCanvas();
  if (!pXPoint) pXPoint = GetXMapping();
  CSubCanvas* firstPane = canvas ? canvas->GetSubCanvasAt(0) : nullptr;
  CSubCanvas* lastPane = canvas ? canvas->GetSubCanvasAt(canvas->GetSubCanvasCount() - 1) : nullptr;
  if (firstPane && lastPane) {
    const CRect top = firstPane->GetChartRect();
    // The area runs from the canvas's top edge to the bottom of the last pane's plot, so the
    // vertical line crosses all panes; left and right are taken from the first pane.
    m_rcArea.SetRect(top.left, 0, top.right, lastPane->GetChartRect().bottom);
  }
  m_crBackground = canvas ? canvas->GetBackGroundColor() : RGB(0, 0, 0);
  m_crComplement = Complement(m_crBackground);
  int crossX = x;
  // The cross starts at the x that belongs to the key, which can differ from the mouse's x; the
  // mouse's x serves when the key has none.
  if (!KeyToX(m_llDateTime, &crossX, pXPoint)) crossX = x;
  int n = 0;
  const XPOINT_POSITION* positions = pXPoint ? pXPoint->GetPositionList(n) : nullptr;
  // Remembers how far the bars reach as the drag starts. DragTo compares later positions with
  // these two values. Without positions the area's edges stand in.
  m_nRangeXFrom = positions && n > 0 ? positions[0].x : m_rcArea.left;
  m_nRangeXTo = positions && n > 0 ? positions[n - 1].x : m_rcArea.right;

  DestroyTips();
  const CANVAS_PROPERTY* property = canvas ? canvas->GetCanvasProperty() : nullptr;
  CSubCanvas* pane = GetSubCanvas();
  if (canvas && canvas->GetSafeHwnd() && property && pane) {
    const int mode = property->info.YAxisMode;
    auto makeTip = [canvas](const CRect& area) {
      auto* tip = new CHorzPosValueTipWnd;
      if (!tip->CreateForY(area.left, area.top, area.right, area.bottom, canvas)) {
        delete tip;
        return static_cast<CHorzPosValueTipWnd*>(nullptr);
      }
      return tip;
    };
    // Mode 1 gives a tip on the right axis, 2 on the left, 3 on both; other modes give none.
    if (mode == 1 || mode == 3) m_pRightTip = makeTip(pane->GetRightAxisRect());
    if (mode == 2 || mode == 3) m_pLeftTip = makeTip(pane->GetLeftAxisRect());
    CString right, left;
    TipPrices(y, &right, &left);
    if (m_pRightTip) m_pRightTip->ShowAtY(right, y);
    if (m_pLeftTip) m_pLeftTip->ShowAtY(left, y);
    if (property->info.XAxisHide == 0 && (m_nLines & kVerticalLine)) {
      const CRect axis = canvas->GetAxisRect();
      m_pDateTip = new CHorzPosValueTipWnd;
      if (m_pDateTip->CreateForX(axis.left, axis.top, axis.right, axis.bottom, canvas)) {
        m_pDateTip->ShowAtX(DateText(m_llDateTime), x);
      } else {
        // Creation failed, so no window will free the tip and it is deleted by hand, as in
        // makeTip.
        delete m_pDateTip;
        m_pDateTip = nullptr;
      }
    }
  }
  CToolObject::BeginDrag(pDC, pXPoint, crossX, y);
  // Points and bounds are set after the base call so that these values are the ones in force when
  // Draw and DragTo use them.
  SetScreenPoints(crossX, y, crossX, y);
  m_rcPane.SetRect(m_nRangeXFrom, m_rcArea.top, m_nRangeXTo, m_rcArea.bottom);
  if (pDC) {
    Draw(pDC);
    // Records that the cross is on the screen. As drawing is by xor, one more Draw at the same
    // points would remove it, so each later Draw relies on this flag being right.
    m_bShown = 1;
  }
  return 1;
}

// Both prices come from the pane's owner unless the axis mode is 3. Then a second series with axis
// side 2 supplies the left price, and one with another side supplies the right; without a second
// series the owner gives both. A null series reads as 0.
void CCrossLine::TipPrices(int y, CString* pRight, CString* pLeft) {
  CChartObject* owner = m_pOwnerChart;
  CSubCanvas* pane = GetSubCanvas();
  CYAxis* axis = pane ? pane->GetYAxis() : nullptr;
  CChartObject* second = axis ? axis->GetSecondSeries() : nullptr;
  CChartObject* rightSeries = owner;
  CChartObject* leftSeries = owner;
  const CANVAS_PROPERTY* property = GetCanvas() ? GetCanvas()->GetCanvasProperty() : nullptr;
  if (property && property->info.YAxisMode == 3) {
    if (second && second->GetAxisSide() == 2) {
      leftSeries = second;
    } else {
      rightSeries = second ? second : owner;
      leftSeries = owner;
    }
  }
  auto at = [y](CChartObject* series) { return series ? series->GetValueAtY(y) : 0.0; };
  *pRight = PriceText(rightSeries, at(rightSeries));
  *pLeft = PriceText(leftSeries, at(leftSeries));
}

CString CCrossLine::DateText(LONGLONG llDateTime) {
  // Key 0 means no date and gives an empty text.
  if (llDateTime == 0) return CString();
  CCanvas* canvas = GetCanvas();
  CXPoint* xpoint = GetXMapping();
  if (xpoint && xpoint->IsTimeAxis()) {
    CStock* main = canvas ? canvas->GetMainStock() : nullptr;
    const int kind = main ? main->GetChartPeriodKind() : 4;
    const int period = main ? main->GetChartPeriod() : 1;
    return FormatBarDateTime(llDateTime, kind, period, 1, 0);
  }
  // Off a time axis the key is a plain number and is shown as such: 125 gives "125".
  CString text;
  text.Format("%" PRId64, static_cast<int64_t>(llDateTime));
  return text;
}

int CCrossLine::DragTo(CDC* pDC, CXPoint* pXPoint, int x, int y) {
  CCanvas* canvas = GetCanvas();
  if (!pXPoint) pXPoint = GetXMapping();
  if (canvas) {
    const int index = canvas->SubCanvasIndexFromPoint(x, y);
    // Between panes the last pane and its owner are kept, so the tips still have a series to read.
    if (CSubCanvas* pane = canvas->GetSubCanvasAt(index)) {
      m_nPane = index;
      SetSubCanvas(pane);
      m_pOwnerChart = dynamic_cast<CChartObject*>(pane->GetFirstObject());
    }
  }
  bool moved = false;
  if (pXPoint && !pXPoint->IsTimeAxis()) {
    // Pixel by pixel, inside the drag bounds.
    const int cx = std::clamp(x, m_rcPane.left, std::max(m_rcPane.left, m_rcPane.right));
    // std::clamp needs its low bound not above its high one. The inner max ensures that for an
    // inverted rectangle: top 100 and bottom 80 give the bounds 100 and 100.
    const int cy = std::clamp(y, m_rcPane.top, std::max(m_rcPane.top, m_rcPane.bottom));
    int n = 0;
    const XPOINT_POSITION* positions = pXPoint->GetPositionList(n);
    const bool barsOutside = positions && n > 0 && (positions[0].x < m_nRangeXFrom || positions[n - 1].x > m_nRangeXTo);
    const bool mouseOutside = x < m_nRangeXFrom || x > m_nRangeXTo;
    // The pixel step is refused only if the mouse is outside the starting range and the bars now
    // reach beyond it too. With range 50 to 500 and bars from 40 to 500, x 510 is refused and x
    // 300 is taken. A refused step goes on to the base class below.
    if ((cx != m_ScreenPoints[0] || cy != m_ScreenPoints[1]) && !(mouseOutside && barsOutside)) {
      // The old cross must be erased before the points change, because xor removes it only when
      // exactly the same pixels are drawn again.
      if (pDC && m_bShown) Draw(pDC);
      SetScreenPoints(cx, cy, cx, cy);
      m_ptLastMouse = CPoint(x, y);
      if (pDC) {
        Draw(pDC);
        m_bShown = 1;
      }
      moved = true;
    }
  }
  if (!moved) {
    const int bounded = std::clamp(y, m_rcPane.top, std::max(m_rcPane.top, m_rcPane.bottom));
    moved = CToolObject::DragTo(pDC, pXPoint, x, bounded) != 0;
    if (moved && pDC) m_bShown = 1;
  }
  if (!moved) return 0;
  // The key is taken from the cross's own x, not the mouse's, so the date shown belongs to the
  // line. It has to come before UpdateTips, which prints it.
  XToKey(m_ScreenPoints[0], &m_llDateTime, pXPoint);
  UpdateTips(x, y, true);
  return 1;
}

void CCrossLine::UpdateTips(int x, int y, bool bMove) {
  CSubCanvas* pane = GetSubCanvas();
  if (pane == nullptr) return;
  const CRect plot = pane->GetChartRect();
  // Leaving here keeps all three tips as they were, the date tip too. In the last pane both bounds
  // are the same row while the layout is as it was in BeginDrag, so this test doesn't hold there.
  if (y > plot.bottom && y < m_rcArea.bottom) return;  // over the axis strip below the pane
  CString right, left;
  TipPrices(y, &right, &left);
  const CRect rightArea = pane->GetRightAxisRect(), leftArea = pane->GetLeftAxisRect();
  // The vertical limits are those of the whole area, not of this pane, since the cross may move
  // from pane to pane during one drag.
  if (m_pRightTip) {
    if (bMove)
      m_pRightTip->MoveAndShowAtY(right, y, rightArea.left, m_rcArea.top, rightArea.right, m_rcArea.bottom);
    else
      m_pRightTip->ShowAtY(right, y);
  }
  if (m_pLeftTip) {
    if (bMove)
      m_pLeftTip->MoveAndShowAtY(left, y, leftArea.left, m_rcArea.top, leftArea.right, m_rcArea.bottom);
    else
      m_pLeftTip->ShowAtY(left, y);
  }
  if (m_pDateTip && GetCanvas()) {
    const CRect axis = GetCanvas()->GetAxisRect();
    if (bMove)
      m_pDateTip->MoveAndShowAtX(DateText(m_llDateTime), x, axis.left, axis.top, axis.right, axis.bottom);
    else
      m_pDateTip->ShowAtX(DateText(m_llDateTime), x);
  }
}

int CCrossLine::EndDrag(CDC* pDC) {
  CToolObject::EndDrag(pDC);
  // One more xor pass takes the cross off. If it isn't on the screen this would paint it instead,
  // hence the test. The tips are not closed here; DestroyTips does that.
  if (pDC && m_bShown) Draw(pDC);
  m_bShown = 0;
  return 1;
}

void CCrossLine::Draw(CDC* pDC) {
  if (!pDC || m_rcArea.IsRectEmpty()) return;
  const int x = m_ScreenPoints[0], y = m_ScreenPoints[1];
  const int saved = pDC->SaveDC();
  // The clip's right and bottom edges are exclusive, so adding 2 leaves room for one pixel beyond
  // the last one the lines paint.
  pDC->IntersectClipRect(m_rcArea.left, m_rcArea.top, m_rcArea.right + 2, m_rcArea.bottom + 2);
  pDC->SetROP2(R2_XORPEN);
  // The background pen and then its complement: together they invert what lies under the
  // lines. The vertical line skips the crossing pixel, which the horizontal one turns.
  for (COLORREF color : {m_crBackground, m_crComplement}) {
    CPen pen(PS_SOLID, 1, color);
    CPen* old = pDC->SelectObject(&pen);
    if (m_nLines & kHorizontalLine) {
      pDC->MoveTo(m_rcArea.left, y);
      // LineTo leaves out its end pixel, so the + 1 is what paints the area's right column: left
      // 10 and right 20 cover 10 to 20.
      pDC->LineTo(m_rcArea.right + 1, y);
    }
    if (m_nLines & kVerticalLine) {
      const bool crossing = (m_nLines & kHorizontalLine) != 0;
      pDC->MoveTo(x, m_rcArea.top);
      // With top 0, y 40 and bottom 99 the two strokes cover rows 0 to 39 and 41 to 99. Were row
      // 40 painted here too, its two inversions would cancel and leave a gap at the crossing.
      pDC->LineTo(x, crossing ? y : m_rcArea.bottom + 1);
      if (crossing) {
        pDC->MoveTo(x, y + 1);
        pDC->LineTo(x, m_rcArea.bottom + 1);
      }
    }
    // The old pen goes back in before this pass's pen is destroyed, as GDI can't delete a pen that
    // is still selected.
    pDC->SelectObject(old);
  }
  pDC->RestoreDC(saved);
}
