// The pane's caption, caption buttons, boundary, price and indicator value tags, hit tests
// and data tip.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "basekit/convert.h"
#include "stratlab/canvas/canvas.h"
#include "legacykit.h"
#include "formulacore/syslang.h"
#include "formulaui/manager.h"
#include "stratlab/objects/indicator.h"
#include "stratlab/objects/stock.h"
#include "stratlab/objects/system.h"
#include "stratlab/series/basicchart.h"
#include "stratlab/series/drawdc.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xpoint.h"
#include "stratlab/series/yaxis.h"
#include "stratlab/tools/boundary/boundary.h"

namespace {

// The first substring of this string labels the line with the chart's name in the data tip.
constexpr UINT kTipLabels = 60327;
constexpr UINT kChangeReferenceChart = 26024;
// A COLORREF keeps blue in its high byte, so this is red 0xDF with green 2 and blue 2, a strong
// red.
constexpr COLORREF kPendingTitleColor = 0x0202DF;
constexpr COLORREF kMarkerColor = 0x646464;
constexpr int kPriceLineTool = 522;

bool IsHiddenObject(CDrawObject* pObject) {
  CChartObject* series = dynamic_cast<CChartObject*>(pObject);
  return series && series->IsHidden();
}

// Without a canvas no limit bit is set, so every flag test then takes its unrestricted branch.
unsigned HostLimits(CCanvas* pCanvas) { return pCanvas ? pCanvas->GetLimitAbility() : 0; }

// Copies four bytes at a byte offset instead of casting the pointer, because the offset need not
// be a multiple of four: 182 leaves a remainder of 2. A null code reads as 0.
int32_t CodeInt(const CODE_INFO* pCode, int nOffset) {
  int32_t v = 0;
  if (pCode) std::memcpy(&v, reinterpret_cast<const char*>(pCode) + nOffset, sizeof v);
  return v;
}

// The decimals of the instrument's code take precedence; nDecimals counts only when there is no
// code.
CString PriceText(double dValue, const CODE_INFO* pCode, int nDecimals) {
  return CYAxis::FormatValue(dValue, pCode ? pCode->priceDecimals : nDecimals, pCode);
}

}  // namespace

// ---- Caption -------------------------------------------------------------------------------

void CSubCanvas::UpdateCaption(LONGLONG llDateTime, int nBarIndex, int nMode) {
  // Panes other than the main one get their caption without a title prefix. The lines after this
  // one use m_pCanvas untested and so depend on a main pane having a canvas.
  if (!IsMainPane()) return RebuildCaption(llDateTime, nBarIndex, nMode, CString());
  // In the main pane mode 0 leaves the existing items and their rectangles as they are. In the
  // other panes mode 0 still reaches RebuildCaption, which clears them.
  if (nMode == 0) return;
  CString prefix;
  const CString title = m_pCanvas->GetTitleText();
  if (!title.IsEmpty() && !(HostLimits(m_pCanvas) & HOST_LIMIT_NO_CAPTION_TITLE)) {
    CStock* stock = m_pCanvas->GetMainStock();
    const COLORREF text = m_pCanvas->HasUpdateListeners() && stock && stock->GetChartKind() == 0
                              ? kPendingTitleColor
                              : static_cast<COLORREF>(m_pCanvas->GetCanvasProperty()->font.FontColor);
    CString label;
    label.Format("[%s] ", title.GetString());
    // The prefix must be one complete segment, or ParseSegments would run it into the series text
    // that follows. With text colour 255, background 16777215 and the title ABC it becomes
    // "255\b16777215\b[ABC] \b".
    prefix.Format("%d\b%d\b", static_cast<int>(text), static_cast<int>(m_pCanvas->GetBackGroundColor()));
    prefix += label + "\b";
  }
  RebuildCaption(llDateTime, nBarIndex, nMode, prefix);
}

// Builds the items from scratch in the order of the object list, which is also the order of the
// lines on the pane. New items have an empty rectangle and cannot be hit until DrawCaptionLine has
// drawn them. Mode 0 just clears, mode 1 keeps one line, and other modes keep a line for each
// eligible series.
void CSubCanvas::RebuildCaption(LONGLONG llDateTime, int nBarIndex, int nMode, const CString& strPrefix) {
  m_Caption.RemoveAll();
  m_Caption.m_strStrategyCaption.Empty();
  if (nMode == 0) return;
  for (int i = 0; i < GetObjectCount(); ++i) {
    CChartObject* series = dynamic_cast<CChartObject*>(GetObjectAt(i));
    if (!series || series->IsHidden()) continue;
    // Counts the items made and not the objects passed, so hidden series and systems without a
    // caption do not use up the one line of mode 1.
    if (nMode == 1 && m_Caption.GetItemCount() > 0) break;
    if (auto* simulation = dynamic_cast<CSystem*>(series); simulation && simulation->m_bNoCaption)
      continue;
    auto* item = new SUBCANVAS_CAPTION_ITEM;
    item->pObject = series;
    series->GetCaptionText(llDateTime, nBarIndex, &item->strSource);
    // Copied before the title prefix is added, so the fallback in GetObjectCaption never shows the
    // title. With several strategies the last one stays.
    if (series->GetObjectKind() == CHART_OBJECT_STRATEGY) m_Caption.m_strStrategyCaption = item->strSource;
    if (!strPrefix.IsEmpty() && m_Caption.GetItemCount() == 0) item->strSource = strPrefix + item->strSource;
    item->strPlain = CSubCanvasCaption::PlainText(item->strSource);
    // Ownership passes to m_Caption here; RemoveAll at the next rebuild ends the item's life, so
    // no pointer to an item may be kept across rebuilds.
    m_Caption.AddItem(item);
  }
}

// Draws the items made by UpdateCaption, clipped to the plotting rectangle and cut off at the
// leftmost button. The button rectangles are those of the latest DrawYAxisArea, so the text gives
// way to the buttons as last laid out.
void CSubCanvas::PaintCaption(CDC* pDC, int nMode) {
  if (!pDC) return;
  // A region leaves out its right and bottom edges, hence the added 1. The other-panes button is
  // tested first because it stands left of the hidden-menu button, and the minimize button stands
  // left of the close button.
  CRect clip(m_rcChart.left, m_rcChart.top, m_rcChart.right + 1, m_rcChart.bottom + 1);
  if (!m_rcOtherPanes.IsRectEmpty())
    clip.right = m_rcOtherPanes.left;
  else if (!m_rcMinimize.IsRectEmpty())
    clip.right = m_rcMinimize.left;
  // Clip regions are taken in device coordinates while the pane works in logical ones, so the
  // viewport origin is added before the region is made.
  const CPoint origin = pDC->GetViewportOrg();
  clip.OffsetRect(origin);
  CRgn region;
  if (!region.CreateRectRgnIndirect(&clip)) return;
  const int saved = pDC->SaveDC();
  // GDI selects a copy of the region, which is why it can be deleted below. RestoreDC removes the
  // clip and also undoes the colours and background mode that DrawCaptionLine sets.
  pDC->SelectClipRgn(&region);
  if (nMode != 0) {
    CRect box;
    pDC->GetClipBox(&box);
    int y = m_rcChart.top + 1;
    for (int i = 0; i < m_Caption.GetItemCount(); ++i) {
      // All lines are drawn in mode 2 alone; any other nonzero mode stops after the first, however
      // many items there are.
      if (i > 0 && nMode != 2) break;
      y = DrawCaptionLine(pDC, m_Caption.GetItem(i), m_rcChart.left, y, i == 0, box);
    }
  }
  pDC->RestoreDC(saved);
  region.DeleteObject();
}

// Draws one line segment by segment and stores where it landed, for the hit tests and the data
// tip. Returns the y of the next line.
int CSubCanvas::DrawCaptionLine(CDC* pDC, SUBCANVAS_CAPTION_ITEM* pItem, int x, int y, int bFirst,
                                const CRect& rcClipBox) {
  // The first line starts 38 further right when a strategy is present, and a reference chart's
  // line another 10 for its marker box.
  if (bFirst && m_Caption.m_bHasStrategy) x += 38;
  bool marker = false;
  if (auto* chart = dynamic_cast<CBasicChart*>(pItem->pObject); chart && chart->GetStock() &&
                                                                 chart->GetStock()->IsReferenceStock()) {
    x += 10;
    marker = true;
  }
  TEXTMETRIC metrics{};
  pDC->GetTextMetrics(&metrics);
  // This height holds for a text without segments; otherwise the height of the last segment drawn
  // replaces it.
  int lineHeight = metrics.tmHeight;
  pDC->SetBkMode(OPAQUE);
  CString plain;
  for (const CAPTION_SEGMENT& segment : CSubCanvasCaption::ParseSegments(pItem->strSource)) {
    const CString text = segment.strText + " ";
    pDC->SetBkColor(segment.crBack);
    pDC->SetTextColor(segment.crText);
    pDC->TextOut(x, y, text);
    const CSize size = pDC->GetTextExtent(text, text.GetLength());
    x += size.cx;
    lineHeight = size.cy;
    plain += text;
  }
  pItem->strPlain = plain;
  if (marker) {
    CRect rc(1, y, 10, y + lineHeight);
    pDC->FillSolidRect(&rc, RGB(255, 255, 255));
    pDC->Draw3dRect(&rc, kMarkerColor, kMarkerColor);
    CPen pen(PS_SOLID, 1, kMarkerColor);
    CPen* old = pDC->SelectObject(&pen);
    CRect inner = rc;
    inner.DeflateRect(3, 3);
    CDrawDC::DrawDownTriangle(pDC, 5, rc.bottom - 5, inner.Width(), inner.Height());
    pDC->SelectObject(old);
  }
  RECT& rect = pItem->rect;
  // The left edge doubles as a flag: HitCaptionButton recognises a line with a reference marker by
  // the value 10, so both places must change together.
  rect.left = marker ? 10 : 0;
  // PtInRect leaves out the right and bottom edges, so each gets 1 more. With y 1, line height 12
  // and a clip box ending at 200, the rectangle runs from 1 to 14 and the next line starts at 15.
  rect.right = std::min<int>(rcClipBox.right, x) + 1;
  rect.top = std::min<int>(y, rcClipBox.bottom);
  rect.bottom = std::min<int>(rcClipBox.bottom, rect.top + lineHeight) + 1;
  return rect.top + lineHeight + 2;
}

void CSubCanvas::GetObjectCaption(CDrawObject* pObject, CString* pOut) const {
  if (!pOut) return;
  if (const SUBCANVAS_CAPTION_ITEM* item = m_Caption.FindItem(pObject)) {
    *pOut = item->strPlain;
    return;
  }
  // A strategy without an item of its own gets the text of the strategy captioned last; any other
  // object without an item gets an empty text.
  if (m_Caption.m_strStrategyCaption.IsEmpty() || !pObject || pObject->GetObjectKind() != CHART_OBJECT_STRATEGY)
    pOut->Empty();
  else
    *pOut = CSubCanvasCaption::PlainText(m_Caption.m_strStrategyCaption);
}

// ---- Buttons, axis, boundary ---------------------------------------------------------------

void CSubCanvas::DrawYAxisArea(CDC* pDC, int bDrawBoundary) {
  // Empty rectangles are ignored by HitCaptionButton and PaintCaption, so clearing them first
  // keeps buttons that are not drawn in this pass from being clicked or cutting the caption.
  // DrawCaptionButtons sets the ones it draws.
  m_rcMinimize.SetRectEmpty();
  m_rcClose.SetRectEmpty();
  m_rcOtherPanes.SetRectEmpty();
  m_rcHiddenMenu.SetRectEmpty();
  if (m_nDisplayMode == 1 || !pDC) return;
  const int view = GetViewMode();
  const bool printing = pDC->IsPrinting();
  // On screen the first test already passes. In print the buttons are left out when the host sets
  // the no-title limit and, besides, the pane is hidden or the view mode is not 0, 1 or 4.
  if (!printing || (!m_bHidden && (view == 0 || view == 1 || view == 4)) ||
      !(HostLimits(m_pCanvas) & HOST_LIMIT_NO_CAPTION_TITLE))
    DrawCaptionButtons(pDC);
  if (m_pCanvas) {
    const CANVAS_PROPERTY* property = m_pCanvas->GetCanvasProperty();
    // The grid settings must reach the axis before Draw uses them. Only the lowest bit of GridType
    // is passed on.
    m_pYAxis->SetGridInfo(property->background.GridStyle, property->background.GridColor,
                          property->background.GridType & 1);
  }
  m_pYAxis->Draw(pDC);
  // From here on the order decides what covers what: the boundary lies over the axis, the
  // indicator tags over the boundary, and the price tags over all of them.
  if (bDrawBoundary) DrawBoundary(pDC);
  DrawIndicatorTags(pDC);
  const CANVAS_PROPERTY* property = m_pCanvas ? m_pCanvas->GetCanvasProperty() : nullptr;
  if (property && view != 1 && !m_bHidden &&
      (property->info.IsCurrent || property->info.IsDebi || property->info.IsDungrak))
    DrawPriceTags(pDC);
}

// Unlike DrawYAxisArea this ignores the display mode, passes 0 as the last grid setting, draws no
// boundary or buttons and leaves the button rectangles as they were.
void CSubCanvas::DrawAxesOnly(CDC* pDC) {
  if (!pDC) return;
  if (m_pCanvas) {
    const CANVAS_PROPERTY* property = m_pCanvas->GetCanvasProperty();
    m_pYAxis->SetGridInfo(property->background.GridStyle, property->background.GridColor, 0);
  }
  m_pYAxis->Draw(pDC);
  DrawIndicatorTags(pDC);
  const CANVAS_PROPERTY* property = m_pCanvas ? m_pCanvas->GetCanvasProperty() : nullptr;
  if (property && GetViewMode() != 1 && !m_bHidden &&
      (property->info.IsCurrent || property->info.IsDebi || property->info.IsDungrak))
    DrawPriceTags(pDC);
}

// Places the 9 x 9 buttons from the top right corner of the plotting rectangle leftwards and
// records them for the hit test. With a right edge of 500, close takes 490 to 499 and minimize 480
// to 489. The main pane has neither; its buttons concern the other panes and are absent when it is
// the sole pane.
void CSubCanvas::DrawCaptionButtons(CDC* pDC) {
  const CRect& p = m_rcChart;
  auto draw = [pDC](const CRect& rc, UINT nID) {
    if (HBITMAP bitmap = GetSharedBitmap(nID))
      pDC->DrawState(rc.TopLeft(), rc.Size(), bitmap, DST_BITMAP);
  };
  if (!IsMainPane()) {
    m_rcClose.SetRect(p.right - 10, p.top, p.right - 1, p.top + 9);
    m_rcMinimize.SetRect(m_rcClose.left - 10, m_rcClose.top, m_rcClose.left - 1, m_rcClose.bottom);
    draw(m_rcClose, IDB_SUBCANVAS_CLOSE);
    draw(m_rcMinimize, m_nDisplayMode != 0 ? IDB_SUBCANVAS_RESTORE : IDB_SUBCANVAS_MINIMIZE);
    return;
  }
  if (!m_pCanvas || m_pCanvas->GetSubCanvasCount() <= 1) return;
  if (m_pCanvas->HasHiddenSubCanvas()) {
    m_rcHiddenMenu.SetRect(p.right - 10, p.top, p.right - 1, p.top + 9);
    draw(m_rcHiddenMenu, IDB_SUBCANVAS_HIDDEN_MENU);
    // This button overlaps the hidden-menu button by one column: for a right edge of 500 it spans
    // 482 to 491 and the other starts at 490. HitCaptionButton tests this one first, so the shared
    // column belongs to it.
    m_rcOtherPanes.SetRect(m_rcHiddenMenu.left - 8, m_rcHiddenMenu.top, m_rcHiddenMenu.left + 1,
                           m_rcHiddenMenu.bottom);
  } else {
    m_rcOtherPanes.SetRect(p.right - 10, p.top, p.right - 1, p.top + 9);
  }
  draw(m_rcOtherPanes, m_pCanvas->GetPaneShareFlag() ? IDB_SUBCANVAS_MAIN_ONLY : IDB_SUBCANVAS_OTHER_PANES);
}

void CSubCanvas::DrawBoundary(CDC* pDC) {
  if (!m_pCanvas) return;
  // The line separates two visible panes, so nothing is drawn when no visible pane follows.
  CSubCanvas* next = m_pCanvas->FindVisibleSubCanvasFrom(m_pCanvas->GetSubCanvasIndex(this) + 1);
  if (!next) return;
  const int view = GetViewMode();
  int y = m_rcInner.bottom - 2;
  // In view modes 2 and 3, when the next pane is the last and has display mode 1, the line moves
  // down from 2 above the bottom edge to the edge itself.
  if ((view == 2 || view == 3) && next->GetDisplayMode() == 1 && m_pCanvas->IsLastSubCanvas(next))
    y = m_rcInner.bottom;
  const CANVAS_PROPERTY* property = m_pCanvas->GetCanvasProperty();
  CRect clip = m_rcInner;
  if (property->info.ShowLimitZone) clip.right += m_pCanvas->GetHostExtActionMode() + 3;
  CBoundary::DrawBoundaryLine(pDC, clip, y, property->font.FontColor, property->background.BackGroundColor);
}

// ---- Value tags ----------------------------------------------------------------------------

int CSubCanvas::GetTagArea(CRect* pArea, int* pAxisOnLeft) const {
  // A result of 1 also tells the caller that there is a canvas; both tag painters rely on this and
  // use m_pCanvas without a further test. On 0 the output arguments stay untouched. Axis mode 2
  // means left, any other nonzero mode right.
  const int mode = m_pCanvas ? m_pCanvas->GetCanvasProperty()->info.YAxisMode : 0;
  if (mode == 0) return 0;
  *pAxisOnLeft = mode == 2 ? 1 : 0;
  *pArea = mode == 2 ? m_rcLeftLabel : m_rcRightLabel;
  if (mode == 2) pArea->right -= 1;
  return 1;
}

// Tags the axis's main series and the basic charts merged with it, and stores each tag's rectangle
// in its stock. A main series outside any merge group is tagged alone.
void CSubCanvas::DrawPriceTags(CDC* pDC) {
  CRect area;
  int onLeft = 0;
  if (!GetTagArea(&area, &onLeft)) return;
  CChartObject* main = m_pYAxis->GetMainSeries();
  if (!main) return;
  std::vector<CChartObject*> members;
  const int group = m_MergeMan.FindGroup(main);
  if (CPtrArray* list = group >= 0 ? m_MergeMan.GetGroup(group) : nullptr)
    for (INT_PTR i = 0; i < list->GetSize(); ++i) members.push_back(static_cast<CChartObject*>(list->GetAt(i)));
  else
    members.push_back(main);
  const CANVAS_PROPERTY* property = m_pCanvas->GetCanvasProperty();
  for (CChartObject* series : members) {
    CStock* stock = series->GetStock();
    if (series->GetObjectKind() != CHART_OBJECT_BASIC || !stock) continue;
    // A series left untagged keeps no rectangle of an earlier pass.
    stock->SetPriceTagRect(0, CRect());
    stock->SetPriceTagRect(1, CRect());
    CHART_PROPERTY* chart = static_cast<CHART_PROPERTY*>(stock->GetProperty());
    if (series->IsHidden() || CodeInt(&chart->code, 182) == 1) continue;
    double price = 0, change = 0, second = 0, secondChange = 0, upper = 0, lower = 0;
    CDataObjectArray* bars = stock->GetStockDynamicList();
    const int count = bars ? static_cast<int>(bars->GetSize()) : 0;
    // With CloseOpt the tag follows the last bar in view, so it changes as the chart is scrolled;
    // otherwise it shows the stock's current price data.
    if (property->info.CloseOpt) {
      // DrawPriceTag looks at a limit only when it is above 0, so -1 rules out the limit arrows
      // for prices taken from bars.
      upper = lower = -1;
      int index = -1, first = 0, last = -1;
      if (CXPoint* xpoint = m_pCanvas->GetXPoint()) {
        xpoint->GetViewIndexRange(first, last);
        index = last;
      }
      // The index from the x-axis counts in the view's terms, so it is mapped to the chart's own
      // bars before being held to the last existing bar. The first bar has no predecessor and gets
      // a change of 0.
      if (auto* basic = dynamic_cast<CBasicChart*>(series)) basic->MapBarIndex(&index);
      index = std::min(index, count - 1);
      if (index >= 0) {
        const DATA_OBJECT& bar = bars->GetAt(index);
        price = bar.close;
        second = bar.low;
        change = index > 0 ? bar.close - bars->GetAt(index - 1).close : 0;
        secondChange = index > 0 ? bar.low - bars->GetAt(index - 1).low : 0;
      }
    } else {
      const PRICE_MASTER master = stock->GetPriceMaster();
      price = master.price;
      change = master.change;
      upper = master.upperLimit;
      lower = master.lowerLimit;
      second = master.secondPrice;
      secondChange = master.secondChange;
    }
    // Replaces the changes found above by the distance from the first bar: with a first close of
    // 100 and a price of 105 the change is 5, and the rate in the tag is then also relative to
    // 100.
    if (property->info.InfoReserved == 1) {
      change = count > 0 ? price - bars->GetAt(0).close : 0;
      secondChange = count > 0 ? second - bars->GetAt(0).low : 0;
    }
    CRect tag;
    DrawPriceTag(pDC, series, area, onLeft, price, change, upper, lower, &tag);
    stock->SetPriceTagRect(0, tag);
    // The second tag uses the second price with the same limits. When this condition fails,
    // rectangle 1 stays empty from the reset above.
    if (chart->request.bongjugi_kind == 0 && chart->request.bongjugi == 1 && chart->code.marketTime.marketKind == '9') {
      DrawPriceTag(pDC, series, area, onLeft, second, secondChange, upper, lower, &tag);
      stock->SetPriceTagRect(1, tag);
    }
  }
}

// Draws up to three rows, price, change and rate, in one box centred on the price's y, and returns
// the box. The rows follow IsCurrent, IsDebi and IsDungrak, and each switched-off row moves the
// later ones up.
void CSubCanvas::DrawPriceTag(CDC* pDC, CChartObject* pSeries, const CRect& area, int bAxisOnLeft, double dPrice,
                              double dChange, double dUpper, double dLower, CRect* pTagRect) {
  const CANVAS_PROPERTY* property = m_pCanvas->GetCanvasProperty();
  const int current = property->info.IsCurrent == 1, debi = property->info.IsDebi == 1,
            rateLine = property->info.IsDungrak == 1;
  const CODE_INFO* code = pSeries->GetCodeInfo();
  const CString priceText = PriceText(dPrice, code, pSeries->GetPriceFormat());
  const CString changeText = PriceText(std::fabs(dChange), code, pSeries->GetPriceFormat());
  const CSize priceSize = pDC->GetTextExtent(priceText, priceText.GetLength());
  const CSize changeSize = pDC->GetTextExtent(changeText, changeText.GetLength());
  const int h = priceSize.cy;
  // The 12 extra units beside the change leave room for its arrow or triangle.
  const int w = std::max<int>(priceSize.cx, changeSize.cx + 12);
  const int d = h * (current + debi + rateLine);

  const int y = pSeries->GetYPos(dPrice);
  const int x = bAxisOnLeft ? area.right - w - 10 : area.left + 5;
  int top;
  int side = 0;  // 1 above the area, 2 below it
  // The tag moves inside the top edge as soon as its box would stick out, even if the price itself
  // is in the area; at the bottom the price itself must be outside. With three rows of 12 (d is
  // 36) and an area top of 0, a price at y 100 gives top 81, while one at y 10 would give -9 and
  // so gets top 5 and the upward triangle.
  if (y < area.top || y - d / 2 - 1 < area.top) {
    top = area.top + 5;
    side = 1;
  } else if (y > area.bottom) {
    top = area.bottom - d - 5;
    side = 2;
  } else {
    top = y - d / 2 - 1;
  }
  const CRect box(x, top, x + w + 4, top + d + 2);
  *pTagRect = box;
  {
    // Clears the ground in the DC's background colour, so that grid lines or earlier tags do not
    // show through the rows that have no fill of their own.
    const COLORREF back = pDC->GetBkColor();
    CPen pen(PS_SOLID, 1, back);
    CBrush brush(back);
    CPen* oldPen = pDC->SelectObject(&pen);
    CBrush* oldBrush = pDC->SelectObject(&brush);
    pDC->Rectangle(box.left, box.top, box.right + 2, box.bottom + 2);
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
  }
  const COLORREF color = legacykit::IsEqual(dChange, 0.0) ? static_cast<COLORREF>(property->background.NNColor)
                         : dChange > 0         ? static_cast<COLORREF>(property->background.UpColor)
                                               : static_cast<COLORREF>(property->background.DNColor);
  const bool printing = pDC->IsPrinting();
  // Marks are four times as large in print, which is why the offsets below have separate printing
  // values.
  const int s = printing ? 20 : 5;
  CPen markPen(PS_SOLID, 1, color);
  CBrush markBrush(color);
  CPen* oldPen = pDC->SelectObject(&markPen);
  const int centre = (box.left + box.right) / 2;
  if (side == 1) CDrawDC::DrawUpTriangle(pDC, centre, area.top, s, s);
  if (side == 2) CDrawDC::DrawDownTriangle(pDC, centre, area.bottom + 1, s, s);

  const int savedBk = pDC->SetBkMode(TRANSPARENT);
  const COLORREF savedText = pDC->GetTextColor();
  int x1 = x, b = top;
  if (current) {
    pDC->FillSolidRect(box.left, box.top, box.Width(), h + 2, color);
    // White text would vanish on a white fill, so that one colour gets black text.
    pDC->SetTextColor(color == RGB(255, 255, 255) ? RGB(0, 0, 0) : RGB(255, 255, 255));
    pDC->TextOut(x + w - priceSize.cx + 2, top + 2, priceText);
    // The price row shifts the origin of the rows below by 2 in both directions; without it they
    // start at the box's corner.
    x1 = x + 2;
    b = top + 2;
  }
  pDC->SetTextColor(color);
  if (debi) {
    const int y1 = current ? b + h + 1 : b + 1;
    // The limit cases must come before the plain rise and fall: a price at or beyond its limit
    // gets a filled arrow, any other change a triangle. A change of 0 gets no mark.
    if (dChange > 0 && dUpper > 0 && dPrice >= dUpper) {
      CBrush* oldBrush = pDC->SelectObject(&markBrush);
      if (printing)
        CDrawDC::DrawUpArrow(pDC, x1 + 12, y1 + 3, s, s);
      else
        CDrawDC::DrawUpArrow(pDC, x1 + 3, y1, s, s);
      pDC->SelectObject(oldBrush);
    } else if (dChange > 0) {
      if (printing)
        CDrawDC::DrawUpTriangle(pDC, x1 + 16, y1 + 15, s + 1, s);
      else
        CDrawDC::DrawUpTriangle(pDC, x1 + 4, y1 + 3, s + 1, s);
    } else if (dChange < 0 && dLower > 0 && dLower >= dPrice) {
      CBrush* oldBrush = pDC->SelectObject(&markBrush);
      if (printing)
        CDrawDC::DrawDownArrow(pDC, x1 + 12, y1 + 39, s, s);
      else
        CDrawDC::DrawDownArrow(pDC, x1 + 3, y1 + 9, s, s);
      pDC->SelectObject(oldBrush);
    } else if (dChange < 0) {
      if (printing)
        CDrawDC::DrawDownTriangle(pDC, x1 + 16, y1 + 31, s + 1, s + 1);
      else
        CDrawDC::DrawDownTriangle(pDC, x1 + 4, y1 + 7, s + 1, s + 1);
    }
    pDC->TextOut(x1 + w - changeSize.cx, y1, changeText);
  }
  if (rateLine) {
    // Price less change gives back the price the change was measured from: 105 with a change of 5
    // gives 100 and a rate of 5 percent. A base of 0 yields a rate of 0 instead of a division by
    // zero. The sign is dropped, as colour and mark show the direction.
    const double base = dPrice - dChange;
    const double rate = base == 0 ? 0.0 : std::fabs(dChange / base * 100.0);
    const CString rateText = legacykit::GetStringUint(rate, STRUNIT_PERCENT, 0);
    // With h 12 and both rows above present, the change row starts at top + 15 and the rate row at
    // top + 27.
    const int y2 = b + 2 + (current ? h - 1 : 0) + (debi ? h : 0);
    pDC->TextOut(x1 + w - priceSize.cx + 2, y2, rateText);
  }
  pDC->SetTextColor(savedText);
  pDC->SetBkMode(savedBk);
  // The old pen must be back in the DC before markPen is destroyed at the end of the function.
  pDC->SelectObject(oldPen);
}

// Tags each shown and tagged plot with its value at the indicator's last bar, whatever part of the
// chart is in view. Nothing is drawn when the main stock's chart kind is not 0.
void CSubCanvas::DrawIndicatorTags(CDC* pDC) {
  CRect area;
  int onLeft = 0;
  if (!GetTagArea(&area, &onLeft)) return;
  CStock* mainStock = m_pCanvas->GetMainStock();
  if (mainStock && mainStock->GetChartKind() != 0) return;
  const int s = pDC->IsPrinting() ? 20 : 5;
  // Runs from the end of the list, so where tags overlap, that of the earlier object ends up on
  // top.
  for (int i = GetObjectCount() - 1; i >= 0; --i) {
    CIndicator* indicator = dynamic_cast<CIndicator*>(GetObjectAt(i));
    if (!indicator) continue;
    const int last = indicator->GetBarCount() - 1;
    for (int n = 0; n < indicator->GetPlotCount(); ++n) {
      const FormulaPlotProperty* settings = indicator->GetPlotProperty(n);
      const CArrayEx<PLOT_RESULT>* values = indicator->GetPlotPoints(n);
      // value7 shows the plot, value8 tags it on the value axis.
      if (!settings || !settings->value7 || !settings->value8 || !values || values->GetSize() == 0) continue;
      if (last < 0 || last >= values->GetSize()) continue;
      const struct {
        COLORREF color;
        int lineWidth;
      } plot{settings->color, settings->style};
      const double value = (*values)[last].value;
      // Two different marks stand for a missing value, and both must be tested or the mark itself
      // would be printed as a number.
      if (value == kChartNoValue || value == kFormulaNoValue) continue;
      char format[16];
      // Builds the number format at run time: 2 decimals give "%.2f". The clamp to 15 bounds the
      // text too, as the largest double needs 309 digits, which with sign, point and decimals
      // makes 326 characters, within the 400 of the buffer.
      std::snprintf(format, sizeof format, "%%.%df", std::clamp(indicator->GetDecimals(), 0, 15));
      char buffer[400];
      std::snprintf(buffer, sizeof buffer, format, value);
      const CString text(buffer);
      const CSize size = pDC->GetTextExtent(text, text.GetLength());
      const int y = indicator->ValueToY(value, plot.lineWidth);
      const int x = onLeft ? area.right - 1 - size.cx - 7 : area.left + 7;
      int textTop = y - size.cy / 2;
      int mark = 0;
      // Here both edges are tested against the text box. A tag that would stick out is set 7
      // inside the edge, and a triangle at that edge shows the side on which it was cut off.
      if (textTop < area.top) {
        textTop = area.top + 7;
        mark = 1;
      } else if (textTop + size.cy > area.bottom) {
        textTop = area.bottom - size.cy - 7;
        mark = 2;
      }
      CPen pen(PS_SOLID, 1, plot.color);
      CBrush brush(plot.color);
      CPen* oldPen = pDC->SelectObject(&pen);
      CBrush* oldBrush = pDC->SelectObject(&brush);
      pDC->Rectangle(x - 2, textTop - 1, x + size.cx + 2, textTop + size.cy + 1);
      const int centre = x + size.cx / 2;
      if (mark == 1) CDrawDC::DrawUpTriangle(pDC, centre, area.top, s, s);
      if (mark == 2) CDrawDC::DrawDownTriangle(pDC, centre, area.bottom + 1, s, s);
      const int savedBk = pDC->SetBkMode(OPAQUE);
      const COLORREF savedBack = pDC->SetBkColor(plot.color);
      const COLORREF savedText = pDC->SetTextColor(RGB(255, 255, 255));
      pDC->TextOut(x, textTop, text);
      pDC->SetTextColor(savedText);
      pDC->SetBkColor(savedBack);
      pDC->SetBkMode(savedBk);
      pDC->SelectObject(oldBrush);
      pDC->SelectObject(oldPen);
    }
  }
}

// ---- Hit tests -----------------------------------------------------------------------------

INT_PTR CSubCanvas::HitCaptionButton(int x, int y, UINT nMessage) {
  const CPoint point(x, y);
  if (nMessage != 0) {
    const struct {
      const CRect* rect;
      int result, button;
    } buttons[] = {{&m_rcMinimize, 1, SUBCANVAS_BUTTON_MINIMIZE},
                   {&m_rcClose, 2, SUBCANVAS_BUTTON_CLOSE},
                   {&m_rcOtherPanes, 1, SUBCANVAS_BUTTON_OTHER_PANES},
                   {&m_rcHiddenMenu, 1, SUBCANVAS_BUTTON_HIDDEN_MENU}};
    for (const auto& button : buttons) {
      // Buttons not drawn in the last pass have empty rectangles and are passed over. Any nonzero
      // message reports a hit, but only a left press tells the canvas.
      if (button.rect->IsRectEmpty() || !button.rect->PtInRect(point)) continue;
      if (nMessage == WM_LBUTTONDOWN && m_pCanvas && m_pCanvas->GetSafeHwnd())
        m_pCanvas->PostMessage(WM_SUBCANVAS_CAPTION_CLICK, reinterpret_cast<WPARAM>(this), button.button);
      return button.result;
    }
  }
  CDrawObject* found = nullptr;
  bool markerHit = false;
  for (int i = 0; i < m_Caption.GetItemCount() && !found; ++i) {
    const SUBCANVAS_CAPTION_ITEM* item = m_Caption.GetItem(i);
    // A left edge of 10 marks a line with a reference marker. The strip from 0 to 9 beside it lies
    // outside the stored rectangle and is tested separately, for a left press alone.
    if (nMessage == WM_LBUTTONDOWN && item->rect.left == 10 &&
        CRect(0, item->rect.top, 10, item->rect.bottom).PtInRect(point)) {
      markerHit = true;
      found = item->pObject;
    } else if (CRect(item->rect).PtInRect(point)) {
      found = item->pObject;
    }
  }
  // When the host forbids changing the reference chart, a press on the marker falls through and
  // counts as a hit on the line's object. Otherwise the object must be selected before the command
  // is posted, since the command carries no object.
  if (markerHit && !(HostLimits(m_pCanvas) & HOST_LIMIT_NO_REFERENCE_CHANGE)) {
    m_pCanvas->SetSelectObject(found);
    if (m_pCanvas->GetSafeHwnd()) m_pCanvas->PostMessage(WM_COMMAND, kChangeReferenceChart, 0);
    return 1;
  }
  return reinterpret_cast<INT_PTR>(found);
}

CDrawObject* CSubCanvas::HitTestList(int x, int y, int bWithCaption, bool bSkipLines) {
  // In the main pane the price line tools of the main stock are tried before the listed objects
  // and before x is matched to a bar, so they win over any series beneath them.
  if (!bSkipLines && IsMainPane()) {
    CObList* tools = m_pCanvas->GetMainStock()->GetToolList();
    for (POSITION pos = tools->GetHeadPosition(); pos;) {
      CDrawObject* tool = dynamic_cast<CDrawObject*>(tools->GetNext(pos));
      if (!tool || tool->GetObjectKind() != kPriceLineTool) continue;
      if (CDrawObject* hit = tool->HitTest(CPoint(x, y))) return hit;
    }
  }
  int index = -1, barX = x;
  CXPoint* xpoint = m_pCanvas ? m_pCanvas->GetXPoint() : nullptr;
  if (xpoint && xpoint->GetPointMap()) {
    index = xpoint->GetIndexAtX(x, &barX);
    // With a point map, an x that belongs to no bar ends the whole test; the caption is not tried
    // either. Without a map the series are tested with index -1.
    if (index < 0) return nullptr;
  }
  for (int i = 0; i < GetObjectCount(); ++i) {
    CChartObject* series = dynamic_cast<CChartObject*>(GetObjectAt(i));
    if (!series) continue;
    const int kind = series->GetObjectKind();
    // Kinds 502 to 524 are the line tools; the range includes kPriceLineTool, whose tool list was
    // already skipped above.
    if (bSkipLines && kind >= 502 && kind <= 524) continue;
    if (CDrawObject* hit = series->HitTestSeries(x, y, index, barX)) return hit;
  }
  // Message 0 skips the button tests and the marker, so the result is an object address or 0 and
  // never the codes 1 or 2; the cast depends on that.
  if (bWithCaption) return reinterpret_cast<CDrawObject*>(HitCaptionButton(x, y, 0));
  return nullptr;
}

CDrawObject* CSubCanvas::HitTestObjects(int x, int y, int bWithCaption) { return HitTestList(x, y, bWithCaption, false); }

CDrawObject* CSubCanvas::HitTestNonLineObjects(int x, int y, int bWithCaption) {
  return HitTestList(x, y, bWithCaption, true);
}

// Asks the basic charts in list order and stops at the first hit. pOut must point to an int, which
// HitTestLevel receives.
CDrawObject* CSubCanvas::HitTestBasicCharts(int x, int y, void* pOut) {
  for (int i = 0; i < GetObjectCount(); ++i) {
    CBasicChart* chart = dynamic_cast<CBasicChart*>(GetObjectAt(i));
    if (!chart) continue;
    if (CDrawObject* hit = chart->HitTestLevel(x, y, static_cast<int*>(pOut))) return hit;
  }
  return nullptr;
}

// ---- Data tip ------------------------------------------------------------------------------

void CSubCanvas::FormatTipLines(const CString& strText, CString* pOut, int bAllWide) {
  if (!pOut) return;
  std::vector<CString> parts;
  int start = 0;
  for (;;) {
    const int end = strText.Find('\n', start);
    if (end < 0) {
      parts.push_back(strText.Mid(start));
      break;
    }
    parts.push_back(strText.Mid(start, end - start));
    start = end + 1;
  }
  bool firstLabel = true;
  char buffer[256];
  for (size_t i = 0; i < parts.size(); i += 2) {
    const CString& label = parts[i];
    if (!label.IsEmpty()) {
      // Both formats are 13 wide for labels that fit (10 + 3, or 1 + 9 + 3), so the values line up
      // while the labels after the first are indented by one.
      std::snprintf(buffer, sizeof buffer, firstLabel || bAllWide ? "%-10s : " : " %-9s : ", label.GetString());
      *pOut += buffer;
      firstLabel = false;
    }
    if (i + 1 < parts.size() && !parts[i + 1].IsEmpty()) {
      std::snprintf(buffer, sizeof buffer, "%s\n", parts[i + 1].GetString());
      *pOut += buffer;
    }
  }
}

// Fills pOut in two ways, told apart by the result: 0 with a text is the coloured source of the
// caption line under the point, 1 is a formatted data tip. An empty text with 0 means no tip.
int CSubCanvas::GetDataTipText(int x, int y, CString* pOut) {
  if (!pOut) return 0;
  pOut->Empty();
  for (int i = m_Caption.GetItemCount() - 1; i >= 0; --i) {
    const SUBCANVAS_CAPTION_ITEM* item = m_Caption.GetItem(i);
    if (CRect(item->rect).PtInRect(CPoint(x, y))) {
      *pOut = item->strSource;
      break;
    }
  }
  if (!m_pCanvas || !pOut->IsEmpty()) return 0;
  if (m_pCanvas->GetCanvasProperty()->info.ShowDataTip == 0) return 0;
  CXPoint* xpoint = m_pCanvas->GetXPoint();
  CStock* mainStock = m_pCanvas->GetMainStock();
  CBasicChart* mainChart = mainStock ? dynamic_cast<CBasicChart*>(mainStock->GetPriceChart()) : nullptr;
  const CString label = legacykit::ExtractSubString(kTipLabels, 0);
  if (!xpoint) return 0;
  if (xpoint->IsTimeAxis()) {
    // On a time axis a tip needs a series under the point, line tools not counting. Once there is
    // one, the tip lists every visible series of the pane at that bar and not just the one hit.
    if (!HitTestNonLineObjects(x, y, 0)) return 0;
    int index = -1;
    const LONGLONG stamp = xpoint->GetDateTimeAtXEx(x, &index);
    if (mainChart) FormatTipLines(mainChart->GetDateTipText(stamp), pOut, 1);
    for (int i = 0; i < GetObjectCount(); ++i) {
      CChartObject* series = dynamic_cast<CChartObject*>(GetObjectAt(i));
      if (!series || series->IsHidden()) continue;
      CString part;
      if (auto* chart = dynamic_cast<CBasicChart*>(series)) {
        CString values;
        chart->AppendDataTip(index, stamp, &values);
        // A price chart's own values are preceded by a pair of label and name, which keeps the
        // alternation of labels and values that FormatTipLines expects.
        part = label + "\n" + chart->GetName() + "\n" + values;
      } else {
        series->AppendDataTip(index, stamp, &part);
      }
      FormatTipLines(part, pOut, 0);
    }
  } else {
    int level = -1;
    // Without a time axis the tip describes one price level of the main chart, so the point must
    // hit that chart; a hit on another basic chart gives no tip.
    if (!mainChart || HitTestBasicCharts(x, y, &level) != mainChart) return 0;
    CString levelLabel, levelText;
    mainChart->GetLevelLabel(&levelLabel, level);
    FormatTipLines(levelLabel, pOut, 1);
    mainChart->GetLevelText(&levelText, level);
    FormatTipLines(label + "\n" + mainChart->GetName() + "\n" + levelText, pOut, 0);
  }
  // Each value line ends in a newline, and the last one would leave an empty line at the foot of
  // the tip.
  if (!pOut->IsEmpty()) pOut->Delete(pOut->GetLength() - 1);
  return 1;
}
