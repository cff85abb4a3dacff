// The strategy object's signals over the price bars: entry, exit and forced-exit marks placed
// so that they do not collide, their names and the bar's position, the price ticks, the
// selection handles and the hit test over the marks drawn in the last paint.
#include <algorithm>
#include <cstring>
#include <vector>

#include "legacykit.h"
#include "platform/mbstring.h"
#include "platform/winglobal.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/canvas/canvas_property.h"
#include "stratlab/objects/captiontips.h"
#include "stratlab/objects/stock.h"
#include "stratlab/objects/system.h"
#include "stratlab/series/bartimetext.h"
#include "stratlab/series/basicchart.h"
#include "stratlab/series/drawdc.h"
#include "stratlab/series/hittest.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xpoint.h"

namespace {

constexpr int kShapeTriangle = 1;
constexpr int kShapeCircle = 2;
constexpr int kShapeBox = 3;

struct MARK_BLOCK_HEADER {
  int32_t count;
};

bool IsEntryOrExit(int type) { return type >= 1 && type <= 4; }

// The colour of a forced exit: kinds 11 to 14 have their own, the rest share the fifth.
COLORREF ForcedExitColor(const TRADE_INFO& trade, int type) {
  const int32_t colors[5] = {trade.StopLoss.Option, trade.StopTrailing.Option, trade.StopProfitTarget.Option,
                             trade.StopInactivity.Option, trade.StopEndOfDay.Option};
  return static_cast<COLORREF>(type >= 11 && type <= 14 ? colors[type - 11] : colors[4]);
}

constexpr UINT kStrategyWord = 61052;  // "策略"
constexpr UINT kHoldingTexts = 61075;  // "多头平仓|空头平仓|持多仓|持空仓"
constexpr int kTipItemLimit = 255;

// The text cut to at most nLimit bytes on a character boundary (GB18030: a lead byte at or
// above 0x81 starts a two- or four-byte character).
CString CutText(const CString& text, int nLimit) {
  if (text.GetLength() <= nLimit) return text;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.GetString());
  int end = 0;
  while (end < nLimit) {
    int step = 1;
    if (bytes[end] >= 0x81 && end + 1 < text.GetLength())
      step = bytes[end + 1] >= 0x30 && bytes[end + 1] <= 0x39 ? 4 : 2;
    if (end + step > nLimit) break;
    end += step;
  }
  return text.Left(end);
}

CString ItemOf(const CString& items, int nIndex) {
  CString part;
  AfxExtractSubString(part, items, nIndex, '|');
  return part;
}

}  // namespace

// ---- The tip -------------------------------------------------------------------------------

void CSystem::GetCaptionText(LONGLONG llStamp, int nPosition, CString* pText) {
  if (pText == nullptr) return;
  pText->Empty();
  if (m_bNoCaption) return;
  CCanvas* canvas = GetCanvas();
  const int back = captiontips::BackColor(canvas);
  const int color = captiontips::FontColor(canvas);
  CString item = captiontips::PaneSeriesName(*this);
  CString name = GetObjectKind() == FORMULA_OBJECT_SIMULATION ? GetName() : GetDisplayName();
  if (name.GetLength() > 100) name = CutText(name, 97) + "...)";
  item += name + " ";
  if (GetObjectKind() == FORMULA_OBJECT_STRATEGY)
    item += "(" + legacykit::LoadResString(kStrategyWord) + " " + GetExecuteModeName(GetSystemTradeExcute()) + ")";
  if (!AddTipItem(color, back, item.GetString(), item.GetLength(), pText)) return;
  if (llStamp != 0 && m_pStock) {
    const CString when = captiontips::BarTime(*m_pStock, llStamp);
    if (!AddTipItem(color, back, when.GetString(), when.GetLength(), pText)) return;
  }
  CPtrArray* table = SignalTable();
  const int barCount = m_pStock ? m_pStock->GetMainStockDataCount() : 0;
  if (m_SelectFormula.data == nullptr || table == nullptr || barCount <= 0) return;
  CDataObjectArray& bars = *m_pStock->GetStockDynamicList();
  const LONGLONG lastKey = CBasicChart::KeyStamp(bars[barCount - 1]);
  if (llStamp > lastKey) return;
  int index = nPosition;
  if (auto* chart = dynamic_cast<CBasicChart*>(m_pStock->GetPriceChart())) chart->MapBarIndex(&index);
  if (index < 0 || index >= table->GetSize()) return;
  auto* bar = static_cast<SIGNAL_RESULT*>(table->GetAt(index));
  if (bar == nullptr) return;
  CString longText, shortText;
  for (INT_PTR i = 0; bar->Fills && i < bar->Fills->GetSize(); ++i)
    GetPreSignalStatus(longText, shortText, static_cast<SIGNAL_CORE*>(bar->Fills->GetAt(i)));
  const CString holding = legacykit::LoadResString(kHoldingTexts);
  if (bar->Position > 0 && longText.IsEmpty()) longText = ItemOf(holding, 2);
  if (bar->Position < 0 && shortText.IsEmpty()) shortText = ItemOf(holding, 3);
  CString status = CutText(longText, kTipItemLimit);
  if (!status.IsEmpty() && !shortText.IsEmpty()) status += " ";
  status += CutText(shortText, kTipItemLimit - 1 - status.GetLength());
  if (!status.IsEmpty() && !AddTipItem(color, back, status.GetString(), status.GetLength(), pText)) return;
  // Pending orders of the last bar, in grey.
  if (index != barCount - 1 || bar->Orders == nullptr) return;
  const SIGNAL_SEQUENCE_CORE& o = *bar->Orders;
  const CPtrArray* lists[12] = {o.BuyClose,      o.BuyMarket,      o.BuyPrice,      o.SellClose,
                                o.SellMarket,    o.SellPrice,      o.ExitLongClose, o.ExitLongMarket,
                                o.ExitLongPrice, o.ExitShortClose, o.ExitShortMarket, o.ExitShortPrice};
  CString pendingLong, pendingShort;
  for (const CPtrArray* orders : lists)
    for (INT_PTR i = 0; orders && i < orders->GetSize(); ++i)
      GetPreSignalStatus(pendingLong, pendingShort, static_cast<SIGNAL_CORE*>(orders->GetAt(i)));
  if (pendingLong.IsEmpty() && pendingShort.IsEmpty()) return;
  CString pending = " " + pendingLong;
  if (!pendingLong.IsEmpty() && !pendingShort.IsEmpty()) pending += " ";
  pending += pendingShort;
  AddTipItem(0x808080, back, pending.GetString(), pending.GetLength(), pText);
}

// ---- The mark rectangle store ----------------------------------------------------------------

int CSystem::AppendSignalRect(HGLOBAL* pBlock, int nLeft, int nTop, int nRight, int nBottom, int* pCount) {
  if (pBlock == nullptr || *pBlock == nullptr || pCount == nullptr) return 0;
  const int count = *pCount;
  auto* rects = static_cast<int32_t*>(::GlobalLock(*pBlock));
  if (rects && count > 0) {
    const int32_t* last = rects + (count - 1) * 4;
    if (last[0] == nLeft && last[1] == nTop && last[2] == nRight && last[3] == nBottom) {
      ::GlobalUnlock(*pBlock);
      return 1;
    }
  }
  if (rects) ::GlobalUnlock(*pBlock);
  HGLOBAL grown = ::GlobalReAlloc(*pBlock, static_cast<SIZE_T>(count + 1) * 4 * sizeof(int32_t), GMEM_MOVEABLE);
  if (grown == nullptr) return 0;
  *pBlock = grown;
  rects = static_cast<int32_t*>(::GlobalLock(grown));
  if (rects == nullptr) return 0;
  int32_t* slot = rects + count * 4;
  slot[0] = nLeft;
  slot[1] = nTop;
  slot[2] = nRight;
  slot[3] = nBottom;
  ::GlobalUnlock(grown);
  *pCount = count + 1;
  return 1;
}

int CSystem::GetMarkRects(std::vector<CRect>* pRects) const {
  if (pRects) pRects->clear();
  int total = 0;
  for (INT_PTR i = 0; i < m_MarkRects.GetSize(); ++i) {
    auto block = static_cast<HGLOBAL>(m_MarkRects[i]);
    const int count = static_cast<int>(i < static_cast<INT_PTR>(m_MarkCounts.size()) ? m_MarkCounts[i] : 0);
    const auto* rects = static_cast<const int32_t*>(::GlobalLock(block));
    for (int j = 0; rects && j < count; ++j)
      if (pRects) pRects->emplace_back(rects[j * 4], rects[j * 4 + 1], rects[j * 4 + 2], rects[j * 4 + 3]);
    if (rects) ::GlobalUnlock(block);
    total += count;
  }
  return total;
}

// ---- Drawing -------------------------------------------------------------------------------

void CSystem::Draw(CDC* pDC) {
  if (pDC == nullptr) return;
  if (GetObjectKind() == FORMULA_OBJECT_STRATEGY && m_pResultList == nullptr) return;
  if (m_pProfitChart) m_pProfitChart->Draw(pDC);
  FreeMarkRects();
  if (GetHideMode() != 0) {
    SetTradeStartFlag(0);
    if (CCanvas* canvas = GetCanvas()) canvas->InitTradeSignal();
    return;
  }
  HGLOBAL block = nullptr;
  int count = 0;
  PaintMarks(pDC, &block, &count);
  if (block == nullptr) return;
  try {
    m_MarkRects.Add(block);
    m_MarkCounts.push_back(count);
  } catch (...) {
    if (m_MarkRects.GetSize() > static_cast<INT_PTR>(m_MarkCounts.size())) m_MarkRects.RemoveAt(m_MarkRects.GetSize() - 1);
    ::GlobalFree(block);
  }
}

void CSystem::PaintMarks(CDC* pDC, HGLOBAL* pBlock, int* pCount) {
  CPtrArray* table = SignalTable();
  CSubCanvas* pane = GetSubCanvas();
  CXPoint* xpoint = GetXPoint();
  auto* main = m_pStock ? dynamic_cast<CBasicChart*>(m_pStock->GetPriceChart()) : nullptr;
  if (table == nullptr || pane == nullptr || xpoint == nullptr || main == nullptr) return;
  *pBlock = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 1);
  if (*pBlock == nullptr) return;
  int positions = 0, viewFirst = 0, viewLast = -1;
  const XPOINT_POSITION* list = xpoint->GetPositionList(positions);
  xpoint->GetViewIndexRange(viewFirst, viewLast);
  const int barCount = m_pStock->GetMainStockDataCount();
  int first = viewFirst;
  if (list == nullptr || positions <= 0 || !main->MapBarIndex(&first) || first < 0 || first >= barCount) return;

  const CRect chart = pane->GetChartRect();
  const int savedRop = BeginClip(pDC, chart.left, chart.top, chart.right, chart.bottom, R2_COPYPEN);
  CCanvas* canvas = GetCanvas();
  m_bInverseY = canvas && canvas->GetCanvasProperty()->etc.SaveInverseY ? 1 : 0;
  CDataObjectArray& bars = *m_pStock->GetStockDynamicList();
  const FormulaSignalShow* show = CStructManager::GetFormulaSignalShow(&m_SelectFormula);
  CPen profitPen, lossPen;
  if (show && show->linkSignal) {
    profitPen.CreatePen(show->linkLineType, show->linkLineThick + 1, show->linkProfitColor);
    lossPen.CreatePen(show->linkLineType, show->linkLineThick + 1, show->linkLossColor);
  }
  CChartObject* prices = m_pStock->GetPriceChart();
  // The x of a bar by its index, -1 when it is not in view.
  auto xOfBar = [&](int nBar) {
    if (nBar < 0 || nBar >= barCount) return -1;
    const LONGLONG key = CBasicChart::KeyStamp(bars[nBar]);
    for (int p = 0; p < positions; ++p)
      if (list[p].stamp == key) return static_cast<int>(list[p].x);
    return -1;
  };
  int lastVisible = viewLast;
  main->MapBarIndex(&lastVisible);
  int previous = -1;
  for (int p = 0; p < positions && viewFirst + p <= viewLast; ++p) {
    int index = viewFirst + p;
    if (!main->MapBarIndex(&index)) continue;
    if (index < 0) continue;
    if (index >= table->GetSize() || index >= barCount) break;
    const auto* bar = static_cast<const SIGNAL_RESULT*>(table->GetAt(index));
    if (bar == nullptr || bar->Fills == nullptr || index == previous || CBasicChart::KeyStamp(bars[index]) != list[p].stamp) continue;
    previous = index;
    std::memset(&m_LastMarkAbove, 0, sizeof m_LastMarkAbove);
    std::memset(&m_LastMarkBelow, 0, sizeof m_LastMarkBelow);
    CRect last;
    char side = 0;
    for (INT_PTR j = bar->Fills->GetSize() - 1; j >= 0; --j) {
      const auto* core = static_cast<const SIGNAL_CORE*>(bar->Fills->GetAt(j));
      if (core == nullptr || core->Status != 1) continue;
      // The line of the core's trade: drawn from its exit, or from its entry when the exit
      // lies past the screen.
      const POSITION_CORE* trade = core->Entry;
      if (show && show->linkSignal && trade && trade->ExitSignal && trade->EntrySignal &&
          (trade->ExitSignal == core || (trade->EntrySignal == core && trade->ExitBar > lastVisible))) {
        const int x1 = xOfBar(trade->EntryBar);
        int x2 = xOfBar(trade->ExitBar);
        if (x2 < 0 && trade->ExitBar > lastVisible) x2 = chart.right;
        if (x1 >= 0 || x2 >= 0) {
          CPen* old = pDC->SelectObject(trade->Profit.Net > 0 ? &profitPen : &lossPen);
          pDC->MoveTo(x1 >= 0 ? x1 : chart.left, prices->GetYPos(trade->EntrySignal->Price));
          pDC->LineTo(x2, prices->GetYPos(trade->ExitSignal->Price));
          pDC->SelectObject(old);
        }
      }
      CRect rect;
      if (DrawSignalMark(pDC, *core, bars[index], list[p].x, 1, &rect, &side))
        AppendSignalRect(pBlock, rect.left, rect.top, rect.right, rect.bottom, pCount), last = rect;
    }
    // The last bar's pending orders, hollow: the first of each group.
    if (index == barCount - 1 && bar->Orders) {
      const SIGNAL_SEQUENCE_CORE& o = *bar->Orders;
      const CPtrArray* groups[4][3] = {{o.BuyClose, o.BuyMarket, o.BuyPrice},
                                       {o.SellClose, o.SellMarket, o.SellPrice},
                                       {o.ExitLongClose, o.ExitLongMarket, o.ExitLongPrice},
                                       {o.ExitShortClose, o.ExitShortMarket, o.ExitShortPrice}};
      for (const auto& group : groups) {
        const SIGNAL_CORE* pending = nullptr;
        for (const CPtrArray* orders : group)
          if (pending == nullptr && orders && orders->GetSize() > 0)
            pending = static_cast<const SIGNAL_CORE*>(orders->GetAt(0));
        CRect rect;
        char pendingSide = 0;
        if (pending && DrawSignalMark(pDC, *pending, bars[index], list[p].x, 0, &rect, &pendingSide))
          AppendSignalRect(pBlock, rect.left, rect.top, rect.right, rect.bottom, pCount);
      }
    }
    if (show && show->option3 == 0 && side != 0) {
      char text[16] = {};
      ::_itoa(bar->Position, text, 10);
      CRect label = DrawSignalLabel(pDC, text, list[p].x, side == 'U' ? last.bottom : last.top, side);
      AppendSignalRect(pBlock, label.left, label.top, label.right, label.bottom, pCount);
    }
  }
  EndClip(pDC);
  pDC->SetROP2(savedRop);
}

CRect CSystem::DrawSignalLabel(CDC* pDC, const char* lpszText, int x, int nEdge, char chSide) {
  TEXTMETRIC metric{};
  pDC->GetTextMetrics(&metric);
  const int half = (pDC->IsPrinting() ? 34 : 14) / 2;
  CRect box;
  if (chSide == 'D') {
    box = CRect(x - half, nEdge - metric.tmHeight, x + half, nEdge + 1);
    m_LastMarkAbove.top = box.top;
  } else {
    box = CRect(x - half, nEdge + 2, x + half, nEdge + metric.tmHeight + 2);
    m_LastMarkBelow.bottom = box.bottom;
  }
  const int mode = pDC->SetBkMode(TRANSPARENT);
  pDC->DrawText(lpszText, static_cast<int>(std::strlen(lpszText)), &box, DT_NOCLIP | DT_BOTTOM | DT_CENTER);
  pDC->SetBkMode(mode);
  return box;
}

int CSystem::DrawSignalMark(CDC* pDC, const SIGNAL_CORE& core, const DATA_OBJECT& bar, int x, int bFilled,
                            CRect* pRect, char* pSide) {
  const TRADE_INFO& trade = m_SysTradeInfo.Setup.Trade;
  if (core.Type == 1 && trade.TradeDirection == 1) return 0;
  if (core.Type == 3 && trade.TradeDirection == 0) return 0;
  const bool forced = core.Type >= 11;
  if (!forced && !IsEntryOrExit(core.Type)) return 0;
  // Long exits of a forced kind take property 1, the others property 3.
  const bool longExit = forced && core.Side != -1;
  const int propertyIndex = forced ? (longExit ? 1 : 3) : core.Type - 1;
  const FormulaSignalProperty* property = CStructManager::GetFormulaSignalProperty(&m_SelectFormula, propertyIndex);
  const COLORREF color = forced ? ForcedExitColor(trade, core.Type) : property ? property->color : 0;
  const int shape = property ? property->shape : 0;
  char side = forced ? (longExit ? 'D' : 'U') : (core.Type == 1 || core.Type == 4 ? 'U' : 'D');
  if (!forced && m_bInverseY) side = side == 'U' ? 'D' : 'U';
  const double nearValue = side == 'U' ? bar.low : bar.high;
  const double farValue = side == 'U' ? bar.high : bar.low;
  // Prices map as the main chart maps its bars.
  CChartObject* prices = m_pStock && m_pStock->GetPriceChart() ? m_pStock->GetPriceChart() : this;
  CPoint point(x, prices->GetYPos(nearValue));
  const int farY = prices->GetYPos(farValue);
  const CSize size = GetSignalMarkSize(pDC, side, &point, property ? property->size : 0);
  const int w = size.cx, h = size.cy;

  // Room for the labels below or above the mark.
  TEXTMETRIC metric{};
  pDC->GetTextMetrics(&metric);
  const FormulaSignalShow* show = CStructManager::GetFormulaSignalShow(&m_SelectFormula);
  int room = forced ? metric.tmHeight : 0;
  if (!forced && show && show->option2 == 1) room = metric.tmHeight * 2;
  if (!forced && show && show->option3 == 0) room = (room ? room : metric.tmHeight) * 2;
  const CRect chart = GetSubCanvas()->GetChartRect();
  const int gap = forced ? 16 : 2;
  const int away = forced ? (pDC->IsPrinting() ? 47 : 20) : (pDC->IsPrinting() ? 16 : 8);
  const bool belowUsed = m_LastMarkBelow.bottom != 0 || m_LastMarkBelow.top != 0;
  const bool aboveUsed = m_LastMarkAbove.bottom != 0 || m_LastMarkAbove.top != 0;
  char placed = side;
  int y = point.y;
  if (side == 'U') {
    int start = belowUsed ? std::max<int>(point.y, m_LastMarkBelow.bottom + (forced ? 0 : 2)) : point.y;
    if (chart.bottom < start + h + room + gap) {
      const int edge = aboveUsed ? std::min<int>(farY, m_LastMarkAbove.top) : farY;
      y = edge - h - away;
      placed = 'D';
    } else {
      y = start;
    }
  } else {
    int start = aboveUsed ? std::min<int>(point.y, m_LastMarkAbove.top - (forced ? 0 : 2)) : point.y;
    if (start - h - room - gap < chart.top) {
      const int edge = belowUsed ? std::max<int>(farY, m_LastMarkBelow.bottom) : farY;
      y = edge + h + away;
      placed = 'U';
    } else {
      y = start;
    }
  }

  CPen pen(PS_SOLID, 1, color);
  CBrush brush(color);
  CBrush hollow(pDC->GetBkColor());
  CPen* oldPen = pDC->SelectObject(&pen);
  CBrush* oldBrush = pDC->SelectObject(bFilled ? &brush : &hollow);
  CRect rect;
  const bool exitKind = !forced && (core.Type == 2 || core.Type == 4);
  switch (shape) {
    case kShapeTriangle:
      rect = side == 'U' ? (bFilled ? CDrawDC::DrawUpTriangle(pDC, x, y, w, h) : CDrawDC::DrawUpTrianglePolygon(pDC, x, y, w))
                         : (bFilled ? CDrawDC::DrawDownTriangle(pDC, x, y, w, h)
                                    : CDrawDC::DrawDownTrianglePolygon(pDC, x, y, w));
      break;
    case kShapeCircle:
      rect = side == 'U' ? CDrawDC::DrawCircleBelow(pDC, x, y, w, h) : CDrawDC::DrawCircleAbove(pDC, x, y, w, h);
      break;
    case kShapeBox:
      rect = side == 'U' ? CDrawDC::DrawBoxBelow(pDC, x, y, w, h) : CDrawDC::DrawBoxAbove(pDC, x, y, w, h);
      break;
    default:
      if (exitKind)
        rect = side == 'U' ? (bFilled ? CDrawDC::DrawUpArrowFoot(pDC, x, y, w, h)
                                      : CDrawDC::DrawUpArrowFootPolygon(pDC, x, y, w, h))
                           : (bFilled ? CDrawDC::DrawDownArrowFoot(pDC, x, y, w, h)
                                      : CDrawDC::DrawDownArrowFootPolygon(pDC, x, y, w, h));
      else
        rect = side == 'U' ? (bFilled ? CDrawDC::DrawUpArrow(pDC, x, y, w, h) : CDrawDC::DrawUpArrowPolygon(pDC, x, y, w, h))
                           : (bFilled ? CDrawDC::DrawDownArrow(pDC, x, y, w, h)
                                      : CDrawDC::DrawDownArrowPolygon(pDC, x, y, w, h));
      break;
  }
  (placed == 'U' ? m_LastMarkBelow : m_LastMarkAbove) = rect;

  if (forced) {
    // The letter circle on the mark's outer edge.
    const int diameter = pDC->IsPrinting() ? 34 : 14;
    const int left = rect.left + rect.Width() / 2 - diameter / 2;
    CRect circle;
    if (placed == 'D')
      circle = CRect(left, rect.top - diameter, left + diameter, rect.top + 1);
    else
      circle = CRect(left, rect.bottom - 1, left + diameter, rect.bottom - 1 + diameter);
    pDC->Ellipse(circle);
    CFont* oldFont = pDC->SelectObject(&m_LetterFont);
    const COLORREF oldText = pDC->SetTextColor(bFilled ? pDC->GetBkColor() : color);
    const int mode = pDC->SetBkMode(TRANSPARENT);
    const char letter[2] = {core.Type >= 11 && core.Type <= 14 ? 'S' : 'X', 0};
    const CSize extent = pDC->GetTextExtent(letter, 1);
    pDC->TextOut(circle.left + (diameter - extent.cx) / 2, circle.top + (circle.Height() - extent.cy) / 2, letter, 1);
    pDC->SetBkMode(mode);
    pDC->SetTextColor(oldText);
    pDC->SelectObject(oldFont);
    if (placed == side) {
      rect.UnionRect(&rect, &circle);
      (placed == 'U' ? m_LastMarkBelow : m_LastMarkAbove) = rect;
    }
  }
  // The price tick beside the bar.
  if (show && show->option1 != 0 && core.Price > 0) {
    const int b = GetXPoint() ? GetXPoint()->GetBodyWidthAtSpacing() : 2;
    const int py = prices->GetYPos(core.Price);
    const bool left = core.Type == 1 || core.Type == 4 || (forced && !longExit);
    const int tip = left ? x - b : x + b;
    const int base = left ? tip - 2 : tip + 2;
    const POINT points[3] = {{tip, py}, {base, py - 2}, {base, py + 2}};
    pDC->Polygon(points, 3);
  }
  pDC->SelectObject(oldBrush);
  pDC->SelectObject(oldPen);
  if (!forced && show && show->option2 == 1 && !core.Name.IsEmpty()) {
    const CRect label = DrawSignalLabel(pDC, core.Name, x, placed == 'U' ? rect.bottom : rect.top, placed);
    rect.UnionRect(&rect, &label);
  }
  *pRect = rect;
  *pSide = placed;
  return 1;
}

void CSystem::DrawTracker(CDC* pDC) {
  CSubCanvas* pane = GetSubCanvas();
  auto* drawDC = dynamic_cast<CDrawDC*>(pDC);
  if (pane == nullptr || drawDC == nullptr) return;
  const CRect chart = pane->GetChartRect();
  CTracker tracker(drawDC, chart.left, chart.top, chart.right, chart.bottom);
  std::vector<CRect> rects;
  GetMarkRects(&rects);
  for (const CRect& r : rects) tracker.DrawHandle(r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2);
}

CDrawObject* CSystem::HitTestSeries(int x, int y, int nPosition, int nExtra) {
  if (IsHidden()) return nullptr;
  CSubCanvas* pane = GetSubCanvas();
  if (pane && pane->GetChartRect().PtInRect(CPoint(x, y))) {
    std::vector<CRect> rects;
    GetMarkRects(&rects);
    for (const CRect& r : rects)
      if (CPtInRegion::PtInInflatedRect(r.left, r.top, r.right, r.bottom, CPoint(x, y), 3)) return this;
  }
  if (m_pProfitChart) return m_pProfitChart->HitTestSeries(x, y, nPosition, nExtra);
  return nullptr;
}
