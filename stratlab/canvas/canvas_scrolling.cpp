// The canvas's scrolling: the view's scroll bar by bar, page, thumb and pixel, automatic
// scrolling on timer 400, the wheel and the typed bar count, and the zoom commands with
// their scale entries.
#include <algorithm>
#include <cmath>

#include "stratlab/canvas/canvas.h"
#include "stratlab/canvas/canvas_view.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/basicchart.h"
#include "stratlab/series/chartobject.h"
#include "stratlab/series/xpoint.h"
#include "stratlab/shell/scrolling/scrollbars.h"
#include "stratlab/shell/chartview.h"
#include "stratlab/tools/temp/temp_tools.h"

namespace {
constexpr UINT_PTR kAutoScrollTimer = 400;
// Eight consecutive commands, 33059 to 33066, stand for the speed steps 0 to 7.
constexpr UINT kFirstSpeedCommand = 33059;
constexpr size_t kScrollRequestsKept = 64;
constexpr LONGLONG kDateScale = 10000000000LL;

// Gives null if there is no view, no bar or no window behind the bar yet, so callers need just one
// test before using it.
CHScrollBarExt* ScrollBarOf(CCanvas* pCanvas) {
  CCanvasViewWnd* view = pCanvas->GetViewWnd();
  CHScrollBarExt* bar = view ? view->GetScrollBar() : nullptr;
  return bar && bar->GetSafeHwnd() ? bar : nullptr;
}

// (width - 4) / n, the spacing that shows n bars; 1.0 for no bars.
double SpacingForCount(const CXPoint* pXPoint, int nCount) {
  // The cast makes this a floating-point division, so spacings can be fractions of a pixel. A view
  // 804 wide with 100 bars gives 8.0, and with 1600 bars 0.5.
  return nCount <= 0 ? 1.0 : static_cast<double>(pXPoint->GetViewWidth() - 4) / nCount;
}
}  // namespace

// The axis answers first. If it has no range, the keys of the main series' first and last bars are
// used, so the result then covers all its data. FALSE means there are no bars either.
BOOL CCanvas::GetViewDateRange(LONGLONG& llFirst, LONGLONG& llLast) {
  if (m_pXPoint->GetViewDateRange(llFirst, llLast)) return TRUE;
  if (m_pMainStock == nullptr || m_pMainStock->GetMainStockDataCount() <= 0) return FALSE;
  const STOCKDYNAMIC* head = m_pMainStock->GetHeadStockData();
  const STOCKDYNAMIC* tail = m_pMainStock->GetTailStockData();
  if (head == nullptr || tail == nullptr) return FALSE;
  llFirst = head->secondKey;
  llLast = tail->secondKey;
  return TRUE;
}

CBitmap* CCanvas::GetScrollImage(CSize& size) {
  int width = 0, height = 0;
  CBitmap* bitmap = GetScrollBarMetrics(&width, &height);
  size = CSize(width, height);
  return bitmap;
}

// Keeps the latest 64 requests: when that many are held, the oldest is erased before the new one
// is added.
void CCanvas::AddScrollRequest(CANVAS_SCROLL_REQUEST::Kind kind, int nCode, LONGLONG llValue) {
  if (m_ScrollRequests.size() >= kScrollRequestsKept) m_ScrollRequests.erase(m_ScrollRequests.begin());
  m_ScrollRequests.push_back(CANVAS_SCROLL_REQUEST{kind, nCode, llValue});
}

// ---- Automatic scrolling -----------------------------------------------------------------

UINT CCanvas::GetAutoScrollPeriod(int nSpeedStep) { return 2500u >> std::clamp(nSpeedStep, 0, 7); }

// Starts, switches or stops automatic scrolling. m_dwAutoScroll holds the speed step in its high
// word and the direction in its low word, so step 3 with direction 2 is 0x00030002. Asking for the
// direction that is already running stops it, as does a value other than 1 or 2.
void CCanvas::SetAutoScroll(int nDirection) {
  AddScrollRequest(CANVAS_SCROLL_REQUEST::AutoScroll, nDirection, 0);
  const int speed = static_cast<int>(m_dwAutoScroll >> 16);
  const int running = static_cast<int>(m_dwAutoScroll & 0xFFFFu);
  if (GetSafeHwnd()) KillTimer(kAutoScrollTimer);
  int direction = 0;
  if (nDirection != running && (nDirection == 1 || nDirection == 2)) {
    int first = 0, last = 0;
    m_pXPoint->GetViewIndexRange(first, last);
    // Direction 1 moves towards index 0 and direction 2 towards the last index. If the view is
    // already at that end, no timer is started and the direction is stored as 0.
    const bool canMove = nDirection == 1 ? first > 0 : last < m_pXPoint->GetLastIndex();
    if (canMove && GetSafeHwnd()) {
      direction = nDirection;
      // The period halves with each step, in whole milliseconds: 2500 at step 0, 312 at step 3 and
      // 19 at step 7.
      SetTimer(kAutoScrollTimer, GetAutoScrollPeriod(speed), nullptr);
    }
  }
  // The speed is written back even when scrolling stops, so the next start uses it again.
  m_dwAutoScroll = (static_cast<DWORD>(speed) << 16) | static_cast<DWORD>(direction);
}

// Commands outside the eight speeds return before the timer is touched. 33062 gives step 3. A
// running scroll goes on in its direction with the new period, while a stopped one just remembers
// the step.
void CCanvas::SetAutoScrollSpeed(UINT nCommand) {
  if (nCommand < kFirstSpeedCommand || nCommand > kFirstSpeedCommand + 7) return;
  if (GetSafeHwnd()) KillTimer(kAutoScrollTimer);
  const int speed = static_cast<int>(nCommand - kFirstSpeedCommand);
  const DWORD direction = m_dwAutoScroll & 0xFFFFu;
  m_dwAutoScroll = (static_cast<DWORD>(speed) << 16) | direction;
  if (direction != 0 && GetSafeHwnd()) SetTimer(kAutoScrollTimer, GetAutoScrollPeriod(speed), nullptr);
}

void CCanvas::OnAutoScrollSpeed(UINT nID) { SetAutoScrollSpeed(nID); }

// Moves the view by one bar per timer tick. The timer is stopped first and set again only after
// the redraw, so a slow redraw delays the next step. Reaching the end, or a ScrollBy that does not
// move, ends the scrolling.
void CCanvas::StepAutoScroll() {
  KillTimer(kAutoScrollTimer);
  const int direction = static_cast<int>(m_dwAutoScroll & 0xFFFFu);
  if (direction == 0) return;
  int first = 0, last = 0;
  m_pXPoint->GetViewIndexRange(first, last);
  int step = 0;
  if (direction == 1 && first >= 1) step = -1;
  if (direction == 2 && last + 1 <= m_pXPoint->GetLastIndex()) step = 1;
  if (step != 0 && m_pXPoint->ScrollBy(step)) {
    RedrawPanned();
    SetTimer(kAutoScrollTimer, GetAutoScrollPeriod(static_cast<int>(m_dwAutoScroll >> 16)), nullptr);
    return;
  }
  StopAutoScroll();
}

void CCanvas::StopAutoScroll() {
  if (GetSafeHwnd()) KillTimer(kAutoScrollTimer);
  // Clears the direction only; the speed step in the high word stays.
  m_dwAutoScroll &= 0xFFFF0000u;
  if (CHScrollBarExt* bar = ScrollBarOf(this)) bar->RedrawAll();
}

// ---- The scroll bar -------------------------------------------------------------------------

void CCanvas::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  CHScrollBarExt* bar = ScrollBarOf(this);
  LONGLONG track = static_cast<int>(nPos);
  CScrollBar* source = pScrollBar && pScrollBar->GetSafeHwnd() ? pScrollBar : bar;
  // The position sent with a Windows scroll message has only 16 bits, so for thumb moves the full
  // position is read from the control. If that fails, the value from nPos is kept.
  if ((nSBCode == SB_THUMBTRACK || nSBCode == SB_THUMBPOSITION) && source) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_TRACKPOS;
    if (source->GetScrollInfo(&info, SIF_TRACKPOS)) track = info.nTrackPos;
  }
  // Recorded before the checks below, so a request is noted even when there is no scroll bar to
  // move.
  AddScrollRequest(CANVAS_SCROLL_REQUEST::HScroll, static_cast<int>(nSBCode), track);
  if (bar == nullptr) return;
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  if (!bar->GetScrollInfo(&info, SIF_ALL)) return;
  const int page = static_cast<int>(info.nPage);
  const int visible = m_pXPoint->GetVisibleBarCount();
  // The lower bound keeps the pixel cases below from dividing by zero.
  const double spacing = std::max(m_pXPoint->GetBarSpacing(), 0.001);
  LONGLONG pos = info.nPos;
  switch (nSBCode) {
    case SB_LINELEFT: pos -= 1; break;
    case SB_LINERIGHT: pos += 1; break;
    case SB_PAGELEFT: pos -= visible; break;
    case SB_PAGERIGHT: pos += visible; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: pos = track; break;
    // Pixels become whole bars, with the fraction dropped: 25 pixels at a spacing of 8.0 move 3
    // bars, and 7 pixels move none.
    case kScrollPixelsLeft: pos -= static_cast<LONGLONG>(static_cast<int>(nPos) / spacing); break;
    case kScrollPixelsRight: pos += static_cast<LONGLONG>(static_cast<int>(nPos) / spacing); break;
    default: return;
  }
  // The last position leaves a full page in view, as the control itself keeps it.
  const int highest = std::max(info.nMin, info.nMax - std::max(page - 1, 0));
  // With a range of 0 to 999 and a page of 100, the highest position is 900. The clamp works on
  // 64-bit values, so a large step is limited before it is narrowed to int.
  const int wanted = static_cast<int>(std::clamp<LONGLONG>(pos, info.nMin, highest));
  // A request that changes nothing returns here, so it does not interrupt automatic scrolling
  // either.
  if (wanted == info.nPos) return;
  bar->SetScrollPos(wanted, TRUE);
  if (m_dwAutoScroll & 0xFFFFu) StopAutoScroll();
  SetRecalcFlag(1);
  // One scroll bar position is one bar, so the axis moves by the difference between the new and
  // old positions.
  m_pXPoint->ScrollBy(wanted - info.nPos);
  if (nSBCode == SB_LINELEFT || nSBCode == SB_LINERIGHT) bar->Invalidate(FALSE);
  RedrawPanned();
}

LRESULT CCanvas::OnSetPage(WPARAM wParam, LPARAM lParam) {
  AddScrollRequest(CANVAS_SCROLL_REQUEST::SetPage, static_cast<int>(wParam), static_cast<LONGLONG>(lParam));
  return OnScrollBars(wParam, lParam);
}

// lParam is the wanted number of bars. With a nonzero wParam the first bar is anchored before the
// count changes; with zero the count changes without that anchor. A count equal to the present one
// does nothing.
LRESULT CCanvas::OnScrollBars(WPARAM wParam, LPARAM lParam) {
  int n = static_cast<int>(lParam);
  int first = 0, last = 0;
  m_pXPoint->GetViewIndexRange(first, last);
  const int visible = m_pXPoint->GetVisibleBarCount();
  if (wParam) {
    const int count = m_pXPoint->GetDataCount();
    if (first + n > count) n = count - first - 1;
    if (n != visible) {
      m_pXPoint->AnchorFirstBar();
      SetViewBarCount(n, 1);
    }
  } else {
    // If the count reaches back before the first bar, the present range is kept. With bars 10 to
    // 30 in view and 50 wanted, 30 - 50 + 1 is negative, so n becomes 21.
    if (last - n + 1 < 0) n = last - first + 1;
    if (n != visible) SetViewBarCount(n, 1);
  }
  return 0;
}

// Turns a bar count into a spacing, with the count held between 1 and the scroll bar's maximum. A
// maximum of 0, also used when there is no bar, means no upper limit. With bRedraw 0 the caller
// has to redraw.
void CCanvas::SetViewBarCount(int nCount, int bRedraw) {
  AddScrollRequest(CANVAS_SCROLL_REQUEST::BarCount, bRedraw, nCount);
  CHScrollBarExt* bar = ScrollBarOf(this);
  const int most = bar ? bar->GetMaxBarCount() : 0;
  int n = std::max(1, nCount);
  if (most > 0) n = std::min(n, most);
  const double spacing = SpacingForCount(m_pXPoint, n);
  // An unchanged spacing leaves the positions, the count text and the recalculation flag alone.
  if (spacing == m_pXPoint->GetBarSpacing()) return;
  m_pXPoint->ClearPositionCount();
  m_pXPoint->SetBarSpacing(spacing);
  if (bar) bar->SetBarCountText(n);
  SetRecalcFlag(1);
  if (bRedraw) RedrawAll();
}

void CCanvas::MoveViewToDateTime(LONGLONG llDateTime) {
  AddScrollRequest(CANVAS_SCROLL_REQUEST::MoveToTime, 0, llDateTime);
  if (llDateTime <= 0) return;
  // Splits the value by its decimal digits: the last ten are the time and those before them the
  // date. For example, 200000000003 gives 20 and 3.
  ScrollToTime(static_cast<LONG>(llDateTime / kDateScale), static_cast<ULONG>(llDateTime % kDateScale));
}

BOOL CCanvas::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
  const int mode = m_pFrame ? m_pFrame->GetChartMode() : 0;
  CHScrollBarExt* bar = ScrollBarOf(this);
  // The wheel zooms only in chart modes 0, 1 and 4, with no key or button held, and once the axis
  // has positions.
  if ((mode == 0 || mode == 1 || mode == 4) && nFlags == 0 && m_pXAxisPane && bar &&
      m_pXPoint->GetPositionCount() > 0) {
    // Only the direction of the wheel counts, not its distance. From a page of 100, turning it
    // down shows 101 bars and turning it up 99. A page of 1 turned up gives 0, which is ignored.
    const int n = bar->GetPageSize() + (zDelta < 0 ? 1 : -1);
    if (n != 0) {
      const double spacing = SpacingForCount(m_pXPoint, n);
      if (spacing != m_CanvasProperty.etc.BarSpace) {
        m_pXPoint->ClearPositionCount();
        m_pXPoint->SetBarSpacing(spacing);
        bar->SetBarCountText(n);
        SetRecalcFlag(1);
        RedrawAll();
      }
    }
  }
  // The view handed the wheel over: it must not come back to it.
  if (m_pViewWnd && GetParent() == m_pViewWnd) return TRUE;
  return CSysTradeMain::OnMouseWheel(nFlags, zDelta, pt);
}

// ---- Zoom ---------------------------------------------------------------------------------

int CCanvas::GetZoomStep(int nVisible) {
  // The step is 15 percent of the visible bars, rounded to the nearest whole number: 100 bars give
  // 15. For 2 bars this comes to 0, which the next line raises to 1.
  const int step = static_cast<int>(static_cast<float>(nVisible) * 0.15f + 0.5f);
  return std::max(1, step);
}

// Shows fewer bars by widening the spacing: from 100 visible bars the step is 15, leaving 85. The
// old positions are cleared before the new spacing is set, as in the other zoom methods.
void CCanvas::ZoomIn() {
  const double old = m_pXPoint->GetBarSpacing();
  const int visible = m_pXPoint->GetVisibleBarCount();
  const int n = std::max(1, visible - GetZoomStep(visible));
  double spacing = SpacingForCount(m_pXPoint, n);
  // With one bar in view the count cannot fall further and the spacing may come out the same. A
  // fixed increase then still makes the command take effect.
  if (spacing == old) spacing = old >= 1 ? old + 1 : old + 0.005;
  m_pXPoint->ClearPositionCount();
  m_pXPoint->SetBarSpacing(spacing);
  SetRecalcFlag(1);
  RedrawAll();
}

void CCanvas::ZoomOut() {
  const double old = m_pXPoint->GetBarSpacing();
  if (old <= 0.001) return;
  CHScrollBarExt* bar = ScrollBarOf(this);
  const int most = bar ? bar->GetMaxBarCount() : 0;
  const int visible = m_pXPoint->GetVisibleBarCount();
  int n = visible + GetZoomStep(visible);
  if (most > 0) n = std::min(n, most);
  // The maximum can hold the count at or below what is visible; one more bar is then used instead.
  // With 100 visible, a maximum of 110 gives 110, while a maximum of 100 gives 101.
  if (n <= visible) n = visible + 1;
  double spacing = SpacingForCount(m_pXPoint, n);
  if (spacing == old) spacing = old > 1 ? old - 1 : old - 0.005;
  m_pXPoint->ClearPositionCount();
  m_pXPoint->SetBarSpacing(spacing);
  SetRecalcFlag(1);
  RedrawAll();
}

// Visits each series' price chart and then its formula charts, in list order. The last one with a
// nonempty scale stack is returned, with the depth of its newest entry; depths are not compared.
// If there is none, the result is null and the depth 0.
CChartObject* CCanvas::FindLastScaleOwner(int* pDepth) {
  CChartObject* owner = nullptr;
  int depth = 0;
  auto consider = [&](CChartObject* object) {
    CPtrList* stack = object ? object->GetScaleStack() : nullptr;
    if (stack == nullptr || stack->IsEmpty()) return;
    owner = object;
    depth = static_cast<const SCALE_STATE*>(stack->GetTail())->depth;
  };
  for (POSITION pos = m_StockList.GetHeadPosition(); pos;) {
    auto* stock = dynamic_cast<CStock*>(static_cast<CObject*>(m_StockList.GetNext(pos)));
    if (stock == nullptr) continue;
    consider(stock->GetPriceChart());
    CObList* formulas = stock->GetFormulaChartObjectList();
    for (POSITION f = formulas->GetHeadPosition(); f;) consider(dynamic_cast<CChartObject*>(formulas->GetNext(f)));
  }
  if (pDepth) *pDepth = depth;
  return owner;
}

// Fits the bars and prices inside the rectangle to the view and stores the present scale for
// UndoZoom. It returns 0 without changing the view if the rectangle has no chart, covers no bars
// or the scale cannot be stored.
int CCanvas::ZoomToRange(CZoomRect* pRect) {
  CChartObject* owner = pRect ? pRect->GetOwnerChart() : nullptr;
  if (owner == nullptr) return 0;
  int depth = 0;
  FindLastScaleOwner(&depth);
  LONGLONG from = 0, to = 0;
  pRect->GetTimeRange(&from, &to);
  int first = -1, last = -1;
  // The rectangle's times may come in either order, so they are sorted before the search.
  if (!m_pXPoint->FindIndexRange(std::min(from, to), std::max(from, to), first, last) || first < 0 || last < first)
    return 0;
  double low = 0, high = 0, newLow = 0, newHigh = 0;
  owner->GetViewRange(&low, &high);
  pRect->GetPriceRange(&newLow, &newHigh);
  const int autoFit = m_pXPoint->GetAutoFit();
  // Must run before the axis is changed below, because the entry has to hold the spacing and auto
  // fit to go back to. Its depth is one above that of the entry found.
  if (!owner->PushScale(depth + 1, m_pXPoint->GetBarSpacing(), autoFit, owner->GetScaleMode(), low, high, newLow,
                        newHigh))
    return 0;
  int count = 0;
  const LONGLONG* stamps = m_pXPoint->GetDateTimeList(count);
  m_pXPoint->SetAutoFit(1);
  m_pXPoint->SetViewIndexRange(first, last);
  if (stamps && first < count && last < count) m_pXPoint->SetViewDateRange(stamps[first], stamps[last]);
  // Both ends count, so indexes 10 to 29 make 20 bars.
  m_pXPoint->SetLaidOutCount(last - first + 1);
  m_pXPoint->FitBarsToWidth(m_pXPoint->GetViewWidth());
  RedrawAll();
  // Auto fit is switched on only for the fitting and the redraw; the earlier setting returns
  // afterwards.
  m_pXPoint->SetAutoFit(autoFit);
  return 1;
}

// Takes back one zoom step: the spacing comes from the newest scale entry, and PopScale deals with
// the owner's own scale. The bars that were in view are not stored, so the scroll position is not
// restored.
void CCanvas::UndoZoom() {
  CChartObject* owner = FindLastScaleOwner(nullptr);
  if (owner == nullptr) return;
  const auto* entry = static_cast<const SCALE_STATE*>(owner->GetScaleStack()->GetTail());
  // Copied now because the entry must not be read once PopScale has taken it off the stack.
  const int autoFit = entry->autoFit;
  m_pXPoint->SetAutoFit(0);
  m_pXPoint->ClearPositionCount();
  m_pXPoint->SetBarSpacing(entry->spacing);
  owner->PopScale();
  RedrawAll();
  m_pXPoint->SetAutoFit(autoFit);
}

void CCanvas::OnScrollCommand(UINT nID) {
  AddScrollRequest(CANVAS_SCROLL_REQUEST::Command, static_cast<int>(nID), 0);
  switch (nID) {
    case ID_SCROLL_FEWER_BARS: ZoomIn(); break;
    case ID_SCROLL_MORE_BARS: ZoomOut(); break;
    case ID_SCROLL_ZOOM: SetToolKind(TOOL_KIND_ZOOM_RECT); break;
    case ID_SCROLL_ZOOM_BACK: UndoZoom(); break;
    default: break;
  }
}

// Sets the state of the zoom commands. Apart from the zoom tool, which is always available, they
// need a main series and a point map.
void CCanvas::OnUpdateScrollCommand(CCmdUI* pCmdUI) {
  const bool ready = GetStockCount() > 0 && m_pMainStock && m_pXPoint->GetPointMap();
  const double spacing = m_pXPoint->GetBarSpacing();
  CHScrollBarExt* bar = ScrollBarOf(this);
  const int most = bar ? bar->GetMaxBarCount() : 0;
  switch (pCmdUI->m_nID) {
    case ID_SCROLL_FEWER_BARS:
      // Tests the same increase that ZoomIn falls back on: one pixel from a spacing of 1 upwards,
      // and 0.005 below it.
      pCmdUI->Enable(ready && m_pXPoint->CanFitSpacing(spacing + (spacing >= 1 ? 1 : 0.005)));
      break;
    case ID_SCROLL_MORE_BARS:
      // Without a scroll bar the maximum is 0, so the command is disabled.
      pCmdUI->Enable(ready && m_pXPoint->GetVisibleBarCount() < most);
      break;
    case ID_SCROLL_ZOOM:
      pCmdUI->Enable(TRUE);
      pCmdUI->SetCheck(GetToolKind() == TOOL_KIND_ZOOM_RECT);
      break;
    case ID_SCROLL_ZOOM_BACK:
      pCmdUI->Enable(ready && FindLastScaleOwner(nullptr) != nullptr);
      break;
    default:
      break;
  }
}
