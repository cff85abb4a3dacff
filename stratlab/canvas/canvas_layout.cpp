// The canvas's layout and painting: the canvas rectangle, the x-axis strip and the pane
// area, pane heights from their shares, the default shares, border drags, minimising and
// restoring, the merge groups' common ranges, and the paint into the view's back buffer.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include "stratlab/canvas/canvas.h"
#include "stratlab/canvas/canvas_view.h"
#include "legacykit.h"
#include "stratlab/objects/indicatorbase.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/basicchart.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xaxis.h"
#include "stratlab/series/xpoint.h"
#include "stratlab/shell/scrolling/scrollbars.h"
#include "stratlab/shell/chartview.h"
#include "stratlab/tools/tool_object.h"

namespace {

// Lays out a canvas's panes and paints them into the view's back buffer. A redraw runs through
// DrawBackBuffer, which refreshes the scroll data, turns pane shares into rectangles, recalculates
// indicators and merged ranges, and draws the layers from back to front; OnPaint then copies the
// buffer to the window. Pane shares are percentages and outlast the rectangles, which LayoutPanes
// derives anew at a paint, so operations that resize a pane must keep both in step.
// m_bBufferBehind asks for a repaint before the buffer is next used, and m_PaintedView tells
// whether the buffer still equals the last paint.
constexpr double kNoValue = 18446744073709551616.0;

// Moves pos on even when the entry is not a stock and null comes back, so callers test the result
// and carry on.
CStock* StockAt(POSITION& pos, CObList& list) { return dynamic_cast<CStock*>(static_cast<CObject*>(list.GetNext(pos))); }

int TextHeight(CDC* pDC) {
  TEXTMETRIC metrics{};
  if (pDC) pDC->GetTextMetrics(&metrics);
  return metrics.tmHeight;
}

}  // namespace

// ---- Drawing contexts ----------------------------------------------------------------------

CDC* CCanvas::GetViewDrawDC() {
  CatchUpBackBuffer();
  return BackBufferDC();
}

// DrawBackBuffer must use this rather than GetViewDrawDC: that one catches up first, and with
// m_bBufferBehind still set it would call DrawBackBuffer again without end.
CDC* CCanvas::BackBufferDC() {
  CCanvasViewWnd* view = GetViewWnd();
  if (!view || !GetSafeHwnd()) return nullptr;
  CDC* dc = view->BeginBackBuffer(this);
  if (dc) PrepareDC(dc);
  // Whoever draws into the back buffer now leaves it other than the last paint.
  m_PaintedView.valid = false;
  return dc;
}

// A context from GetViewDrawDC has to come back here. The view closes its own buffer pass; with no
// view left the context is deleted here.
void CCanvas::ReleaseViewDrawDC(CDC* pDC) {
  if (!pDC) return;
  if (CCanvasViewWnd* view = GetViewWndPointer())
    view->EndBackBuffer(pDC, nullptr, CRect());
  else
    delete pDC;
}

CDC* CCanvas::GetWindowDrawDC() {
  if (!GetViewWnd() || !GetSafeHwnd()) return nullptr;
  auto* dc = new CClientDC(this);
  PrepareDC(dc);
  return dc;
}

// CDC's destructor is virtual, so deleting through the base pointer still runs CClientDC's, which
// releases the window's context.
void CCanvas::ReleaseWindowDrawDC(CDC* pDC) { delete pDC; }

void CCanvas::PrepareDC(CDC* pDC) {
  if (!pDC) return;
  if (m_pCanvasFont) pDC->SelectObject(m_pCanvasFont);
  pDC->SetBkColor(GetBackGroundColor());
  pDC->SetTextColor(static_cast<COLORREF>(m_CanvasProperty.font.FontColor));
  pDC->SetBkMode(TRANSPARENT);
  // One logical unit is one pixel here, so pane rectangles serve directly as drawing coordinates.
  pDC->SetMapMode(MM_TEXT);
}

LOGFONT CCanvas::GetCanvasLogFont(LONG lHeight) const {
  LOGFONT font{};
  font.lfHeight = lHeight;
  font.lfWeight = m_CanvasProperty.font.FontBold ? FW_BOLD : FW_NORMAL;
  font.lfItalic = m_CanvasProperty.font.FontItalic != 0;
  font.lfCharSet = DEFAULT_CHARSET;
  font.lfOutPrecision = OUT_STROKE_PRECIS;
  font.lfClipPrecision = CLIP_STROKE_PRECIS;
  font.lfQuality = DRAFT_QUALITY;
  font.lfPitchAndFamily = FIXED_PITCH;
  std::memcpy(font.lfFaceName, m_CanvasProperty.font.FontKind, 32);
  // The copy can fill the whole name field. With LF_FACESIZE at 32 the index comes to 31, so a
  // name keeps at most 31 characters and stays terminated.
  font.lfFaceName[32 < LF_FACESIZE ? 32 : LF_FACESIZE - 1] = '\0';
  return font;
}

void CCanvas::CreateCanvasFont() {
  // A negative height asks GDI for character height without internal leading: a FontSize of 12 is
  // passed as -12, where +12 would mean the height of the cell.
  const LOGFONT font = GetCanvasLogFont(-m_CanvasProperty.font.FontSize);
  auto* made = new CFont;
  // The old font is given up only once the new one exists, so a failure leaves the canvas with the
  // font it had.
  if (!made->CreateFontIndirect(&font)) {
    delete made;
    return;
  }
  delete m_pCanvasFont;
  m_pCanvasFont = made;
}

void CCanvas::FillBackground(CDC* pDC) {
  if (pDC) pDC->FillSolidRect(&m_rcCanvas, GetBackGroundColor());
}

// ---- Rectangles ----------------------------------------------------------------------------

CRect CCanvas::CalcCanvasRect() {
  // The view sizes the canvas window between its caption and its scroll bar.
  CRect rect(0, 0, 0, 0);
  if (GetSafeHwnd()) GetClientRect(&rect);
  m_rcCanvas = rect;
  return rect;
}

CRect CCanvas::GetXAxisPaneRect(CDC* pDC, CSubCanvas* pXAxisPane) {
  // While printing, m_rcCanvas is taken as it stands; CalcCanvasRect would overwrite it with the
  // client area of the window.
  const CRect rect = pDC && pDC->IsPrinting() ? m_rcCanvas : CalcCanvasRect();
  // With text 16 pixels high the strip is 25. In a canvas 400 high it covers 375 to 400, and the
  // pane area returned runs from 0 to 374.
  const int strip = m_CanvasProperty.info.XAxisHide ? 0 : TextHeight(pDC) + 9;
  const int top = rect.bottom - strip;
  if (pXAxisPane) {
    pXAxisPane->SetPaneRect(rect.left, top, rect.right, rect.bottom);
    pXAxisPane->CalcLayout(pDC, 0);
  }
  // A canvas shorter than the strip yields an area of zero height instead of a negative one.
  if (top < 0) return CRect(rect.left, -1, rect.right, -1);
  return CRect(rect.left, 0, rect.right, top - 1);
}

// Relies on the list running from top to bottom: the first pane gives the top edge and the last
// pane the bottom.
CRect CCanvas::GetSubCanvasUnionRect() const {
  if (m_SubCanvasList.IsEmpty()) return CRect();
  const CRect first = static_cast<CSubCanvas*>(m_SubCanvasList.GetHead())->GetPaneRect();
  const CRect last = static_cast<CSubCanvas*>(m_SubCanvasList.GetTail())->GetPaneRect();
  return CRect(first.left, first.top, last.right, last.bottom);
}

CRect CCanvas::GetAxisRect() const { return m_pXAxis && m_pXAxisPane ? m_pXAxisPane->GetChartRect() : CRect(); }

float CCanvas::GetDefaultPaneShare(int nCount) {
  if (nCount <= 1) return 0.0f;
  // The formula reduces to 100 / (nCount + 1): three panes give 25 each, and the 25 left over goes
  // to the main pane in ResetPaneShares, which ends up twice as high as the others.
  return (100.0f - (2.0f / static_cast<float>(nCount + 1)) * 100.0f) / static_cast<float>(nCount - 1);
}

// ---- Pane heights --------------------------------------------------------------------------

namespace {

// The pane of the main series' price chart.
CSubCanvas* MainPaneOf(CStock* pMain) {
  CChartObject* chart = pMain ? pMain->GetPriceChart() : nullptr;
  return chart ? chart->GetSubCanvas() : nullptr;
}

}  // namespace

void CCanvas::LayoutPanes(CDC* pDC) {
  if (!m_pXAxisPane) return;
  const CRect area = GetXAxisPaneRect(pDC, m_pXAxisPane);
  const int count = GetSubCanvasCount();
  if (count > 0) {
    CSubCanvas* remainder = MainPaneOf(m_pMainStock);
    // A hidden main pane cannot take up the leftover pixels, so the first visible pane stands in
    // for it.
    if (remainder && remainder->GetHiddenFlag()) remainder = FindVisibleSubCanvasFrom(0);
    const bool listed = remainder && GetSubCanvasIndex(remainder) >= 0;
    std::vector<int> heights;
    int rest = area.Height();
    for (POSITION pos = m_SubCanvasList.GetHeadPosition(); pos;) {
      CSubCanvas* pane = static_cast<CSubCanvas*>(m_SubCanvasList.GetNext(pos));
      // Heights are cut to whole pixels: in an area 374 high, shares of 50, 25 and 25 give 187, 93
      // and 93, and the missing pixel stays in rest. A minimised pane counts as 0 whatever its
      // share says.
      const int h =
          pane->GetDisplayMode() == 1 ? 0 : static_cast<int>(std::trunc(std::trunc(pane->GetPaneRatio() * area.Height()) / 100));
      heights.push_back(h);
      rest -= h;
    }
    // A lone pane fills the area regardless of its stored share.
    if (count == 1)
      heights[0] = area.Height();
    else if (m_pMainStock && listed)
      heights[GetSubCanvasIndex(remainder)] += rest;
    int top = area.top, i = 0;
    for (POSITION pos = m_SubCanvasList.GetHeadPosition(); pos; ++i) {
      CSubCanvas* pane = static_cast<CSubCanvas*>(m_SubCanvasList.GetNext(pos));
      // Capped because the heights can add up to more than the area when no pane takes the
      // difference.
      const int bottom = std::min(top + heights[i], static_cast<int>(area.bottom));
      pane->SetPaneRect(area.left, top, area.right, bottom);
      // GetNext has already moved on, so a null pos marks the last pane.
      pane->CalcLayout(pDC, pos == nullptr);
      top = bottom;
    }
  }
  // Needed even without panes: the point positions depend on the width of the axis pane, which
  // GetXAxisPaneRect has just placed.
  m_pXPoint->SetViewWidth(m_pXAxisPane->GetChartRect().Width());
}

int CCanvas::ResetPaneShares(int bClear, int nMode) {
  if (m_SubCanvasList.IsEmpty() || !m_pXAxisPane) return 0;
  CDC* dc = GetViewDrawDC();
  if (!dc) return 0;
  const CRect area = GetXAxisPaneRect(dc, m_pXAxisPane);
  const int H = area.Height();
  const int count = GetSubCanvasCount();
  CSubCanvas* mainPane = MainPaneOf(m_pMainStock);
  // Three ways to reset: a nonzero bClear brings minimised panes back, bClear 0 with nMode 1
  // leaves the main pane alone at 100 percent, and otherwise minimised panes stay as they are.
  const bool mainOnly = bClear == 0 && nMode == 1;
  float rest = 100.0f;
  int c = area.top;
  for (POSITION pos = m_SubCanvasList.GetHeadPosition(); pos;) {
    CSubCanvas* pane = static_cast<CSubCanvas*>(m_SubCanvasList.GetNext(pos));
    const bool last = pos == nullptr;
    if (mainOnly) {
      if (pane == mainPane) {
        pane->SetPaneRatio(100.0);
        rest = 0.0f;
      } else {
        pane->SetPaneRatio(0.0);
        pane->SetDisplayMode(1);
        pane->SetHiddenFlag(1);
      }
      // Zero height for now; the main pane gets its real height after the loop.
      pane->SetPaneRect(area.left, c, area.right, c);
      pane->CalcLayout(dc, last);
      continue;
    }
    if (bClear) {
      pane->SetDisplayMode(0);
      pane->SetHiddenFlag(0);
    }
    // A minimised pane keeps its stored ratio, and the next line still takes that off the rest.
    if (pane->GetDisplayMode() != 1) pane->SetPaneRatio(GetDefaultPaneShare(count));
    rest -= static_cast<float>(pane->GetPaneRatio());
    const int h = static_cast<int>(std::trunc(H * pane->GetPaneRatio() / 100));
    pane->SetPaneRect(area.left, c, area.right, c + h);
    pane->CalcLayout(dc, last);
    c += h + 1;
  }
  // The rest goes to the main pane, or to the first shown pane while the main pane is
  // minimised.
  if (mainPane && mainPane->GetDisplayMode() == 1) {
    mainPane = nullptr;
    for (POSITION pos = m_SubCanvasList.GetHeadPosition(); pos && !mainPane;) {
      CSubCanvas* pane = static_cast<CSubCanvas*>(m_SubCanvasList.GetNext(pos));
      if (pane->GetDisplayMode() != 1) mainPane = pane;
    }
  }
  if (m_pMainStock && mainPane && GetSubCanvasIndex(mainPane) >= 0) {
    // With three panes at 25 each, rest is 25 and the main pane becomes 50. These shares are the
    // lasting result, since LayoutPanes works the rectangles out of them again at the next paint.
    mainPane->SetPaneRatio(mainPane->GetPaneRatio() + rest);
    const CRect rc = mainPane->GetPaneRect();
    mainPane->SetPaneRect(rc.left, rc.top, rc.right, rc.top + static_cast<int>(std::trunc(H * mainPane->GetPaneRatio() / 100)));
    mainPane->CalcLayout(dc, IsLastSubCanvas(mainPane));
  }
  m_pXPoint->SetViewWidth(m_pXAxisPane->GetChartRect().Width());
  CheckPaneShare();
  ReleaseViewDrawDC(dc);
  return 0;
}

CSubCanvas* CCanvas::InsertSubCanvas(int nIndex, int bAfter) {
  CSubCanvas* pane = nullptr;
  try {
    pane = new CSubCanvas(this);
    // An index past the end finds no position, so the new pane goes to the bottom whatever bAfter
    // says.
    POSITION at = m_SubCanvasList.FindIndex(nIndex);
    if (!at)
      m_SubCanvasList.AddTail(pane);
    else if (bAfter)
      m_SubCanvasList.InsertAfter(at, pane);
    else
      m_SubCanvasList.InsertBefore(at, pane);
  } catch (const std::bad_alloc&) {
    // When creating the pane was what failed, the pointer is still null and the delete does
    // nothing.
    delete pane;
    legacykit::AfxThrowMemoryTivException();
  }
  return pane;
}

// Moves the border below pane nIndex so that this pane becomes nHeight pixels high. Just the two
// neighbours change, and their combined share stays the same; no repaint is started here.
void CCanvas::DragSplitter(int nIndex, int nHeight) {
  CSubCanvas* upper = GetSubCanvasAt(nIndex);
  CSubCanvas* lower = GetSubCanvasAt(nIndex + 1);
  // A hidden pane has no height to trade, so the next visible one further down gives or takes
  // instead.
  if (lower && lower->GetHiddenFlag()) lower = FindVisibleSubCanvasFrom(nIndex + 2);
  if (!upper || !lower) return;
  const CRect all = GetSubCanvasUnionRect();
  // At least 1, since it is a divisor below.
  const float total = static_cast<float>(std::max(1, all.Height()));
  CSubCanvas* mainPane = MainPaneOf(m_pMainStock);
  const double sum = upper->GetPaneRatio() + lower->GetPaneRatio();
  CRect rc = upper->GetPaneRect();
  rc.bottom = rc.top + nHeight;
  upper->SetPaneRect(rc.left, rc.top, rc.right, rc.bottom);
  // A pane dragged to nothing becomes minimised, except the main pane, which stays in normal mode
  // even at zero height.
  upper->SetDisplayMode(rc.Height() <= 0 && upper != mainPane ? 1 : 0);
  upper->SetPaneRatio(static_cast<float>(std::max(0, rc.Height())) / total * 100.0f);
  CRect below = lower->GetPaneRect();
  below.top = rc.bottom + 1;
  lower->SetPaneRect(below.left, below.top, below.right, below.bottom);
  lower->SetDisplayMode(below.Height() <= 0 && lower != mainPane ? 1 : 0);
  // With a total of 400, shares of 25 and 25 and nHeight 150, the upper pane gets 37.5 and the
  // lower 12.5.
  lower->SetPaneRatio(sum - upper->GetPaneRatio());
}

// A toggle: a minimised pane is restored, another one is minimised. A single partner pane gives or
// takes the height, so the remaining panes keep theirs.
void CCanvas::MinimizeSubCanvas(CSubCanvas* pPane) {
  if (!pPane) return;
  CSubCanvas* partner = MainPaneOf(m_pMainStock);
  const CRect all = GetSubCanvasUnionRect();
  const float total = static_cast<float>(std::max(1, all.Height()));
  const bool restoring = pPane->GetDisplayMode() == 1;
  const int height = pPane->GetPaneRect().Height();
  int wanted = 0;
  if (restoring) {
    const int share = static_cast<int>(std::trunc(all.Height() * GetDefaultPaneShare(GetSubCanvasCount()) / 100));
    wanted = pPane->GetSavedHeight();
    // The saved height is limited to the default share. With 400 pixels and three panes that is
    // 100: a saved 60 returns as 60, a saved 150 as 100, and a saved 0 as 100.
    if (wanted <= 0 || wanted > share) wanted = share;
    // The partner must keep at least 10 pixels after giving up the height; if the main pane
    // cannot, the first pane with enough room is taken.
    if (!partner || partner == pPane || partner->GetPaneRect().Height() < wanted + 10) {
      partner = nullptr;
      for (POSITION pos = m_SubCanvasList.GetHeadPosition(); pos && !partner;) {
        CSubCanvas* pane = static_cast<CSubCanvas*>(m_SubCanvasList.GetNext(pos));
        if (pane != pPane && pane->GetPaneRect().Height() >= wanted + 10) partner = pane;
      }
    }
  } else {
    pPane->SetSavedHeight(height);
  }
  // Without a partner nothing is resized. This also keeps the main pane from being minimised,
  // because it would be its own partner.
  if (!partner || partner == pPane) return;
  const double sum = pPane->GetPaneRatio() + partner->GetPaneRatio();
  const int newHeight = restoring ? wanted : 0;
  CRect rc = pPane->GetPaneRect();
  pPane->SetPaneRect(rc.left, rc.top, rc.right, rc.top + newHeight);
  pPane->SetPaneRatio(static_cast<float>(newHeight) / total * 100.0f);
  pPane->SetDisplayMode(restoring ? 0 : 1);
  pPane->SetHiddenFlag(restoring ? 0 : 1);
  CRect other = partner->GetPaneRect();
  // Minimising a pane of 90 adds 90 to the partner; restoring one from 0 to 100 takes 100 away.
  other.bottom += height - newHeight;
  partner->SetPaneRect(other.left, other.top, other.right, other.bottom);
  partner->SetPaneRatio(sum - pPane->GetPaneRatio());
  CheckPaneShare();
  RedrawAll();
}

// Toggles like MinimizeSubCanvas, but spreads the change evenly over the other visible panes
// instead of trading with one partner.
void CCanvas::AdjustSubCanvasHeights(CSubCanvas* pPane) {
  if (!pPane) return;
  const bool restoring = pPane->GetDisplayMode() == 1;
  const CRect all = GetSubCanvasUnionRect();
  int visible = 0;
  for (POSITION pos = m_SubCanvasList.GetHeadPosition(); pos;) {
    CSubCanvas* pane = static_cast<CSubCanvas*>(m_SubCanvasList.GetNext(pos));
    if (pane != pPane && !pane->GetHiddenFlag()) ++visible;
  }
  // The pane itself counts only when it is coming back: beside three visible panes the share is 25
  // on restoring and 33.3 on minimising.
  const double share = 100.0 / (restoring ? visible + 1 : std::max(1, visible));
  if (restoring) {
    const int room = static_cast<int>(std::trunc(all.Height() * share / 100));
    const int saved = pPane->GetSavedHeight();
    const int height = saved > 0 ? std::min(saved, room) : room;
    // With 400 pixels, a share of 25 and a saved height of 60, the pane gets 15 percent. A union
    // without height would mean dividing by zero, so the plain share is used then.
    pPane->SetPaneRatio(all.Height() > 0 ? height * 100.0 / all.Height() : share);
    pPane->SetDisplayMode(0);
    pPane->SetHiddenFlag(0);
  } else {
    pPane->SetSavedHeight(pPane->GetPaneRect().Height());
    pPane->SetPaneRatio(0.0);
    pPane->SetDisplayMode(1);
  }
  // The other visible panes share the rest evenly, the last of them taking what is left.
  double used = pPane->GetPaneRatio();
  CSubCanvas* lastVisible = nullptr;
  for (POSITION pos = m_SubCanvasList.GetHeadPosition(); pos;) {
    CSubCanvas* pane = static_cast<CSubCanvas*>(m_SubCanvasList.GetNext(pos));
    if (pane == pPane || pane->GetHiddenFlag()) continue;
    pane->SetPaneRatio(share);
    used += share;
    lastVisible = pane;
  }
  // Continuing that example, 15 plus three times 25 makes 90, so the last pane rises to 35 and the
  // sum is 100 again.
  if (lastVisible) lastVisible->SetPaneRatio(lastVisible->GetPaneRatio() + 100.0 - used);
  CheckPaneShare();
  RedrawAll();
}

void CCanvas::SetSubCanvasDisplayMode(int nIndex, int nMode) {
  CSubCanvas* pane = GetSubCanvasAt(nIndex);
  if (!pane || pane == MainPaneOf(m_pMainStock)) return;
  // MinimizeSubCanvas toggles, so it must not be called for a pane that already has the wanted
  // mode.
  if (pane->GetDisplayMode() != nMode) MinimizeSubCanvas(pane);
}

// ---- Merge groups --------------------------------------------------------------------------

int CCanvas::CalcScaleGroup(CSubCanvas* pPane) {
  if (!pPane) return 1;
  CMergeMan* merges = pPane->GetMergeMan();
  for (int g = 0; g < merges->GetGroupCount(); ++g) {
    CPtrArray* group = merges->GetGroup(g);
    // Starting from the opposite extremes lets the first member's range replace both ends.
    double low = std::numeric_limits<double>::max(), high = std::numeric_limits<double>::lowest();
    bool any = false;
    for (INT_PTR m = 0; m < group->GetSize(); ++m) {
      auto* member = static_cast<CChartObject*>(group->GetAt(m));
      // A hidden or collapsed member (the price chart of a hidden series) has no say.
      if (member->IsHidden()) continue;
      // A flat indicator, ShowMe or PaintBar keeps its base value inside the range; one flat
      // without a value (nothing of it in view: its -100..100 stands for no value) has no say.
      auto* plots = dynamic_cast<CIndicatorBase*>(member);
      const int kind = member->GetObjectKind();
      if (plots && (kind == 151 || kind == 155 || kind == 156) && plots->GetFlatFlag() &&
          plots->GetFlatValue() == kPlotMissing)
        continue;
      if (plots && (kind == 151 || kind == 155 || kind == 156) && plots->GetFlatFlag() &&
          plots->GetFlatValue() != kPlotMissing) {
        // Merging is switched off before the range is read, so that the member answers for itself
        // and not with the common range of an earlier pass.
        member->SetMerged(0);
        double a = 0, b = 0;
        member->GetValueRange(&a, &b);
        const double base = plots->GetFlatValue();
        // Both ends go into the minimum and the maximum, so a reversed range still counts. A range
        // of 20 to 60 with base 0 widens the group to 0.
        low = std::min({low, a, b, base});
        high = std::max({high, a, b, base});
        any = true;
        continue;
      }
      auto* chart = dynamic_cast<CBasicChart*>(member);
      if (chart && chart->GetStock() && chart->GetStock()->GetPriceChart() == chart) {
        const int scale = chart->GetStock()->GetChartProperty().yaxis.yaxis_format;
        // A price chart with one of these scales decides alone: its range replaces what earlier
        // members gave, and the break leaves later ones unasked.
        if (scale == 2 || scale == 4) {
          member->SetMerged(0);
          member->GetValueRange(&low, &high);
          any = true;
          break;
        }
      }
      member->SetMerged(0);
      double a = 0, b = 0;
      member->GetValueRange(&a, &b);
      // One missing end would stretch the common range beyond use, so the member is passed over.
      if (a == kNoValue || b == kNoValue) continue;
      low = std::min({low, a, b});
      high = std::max({high, a, b});
      any = true;
    }
    // A group with nothing to show keeps its members' own ranges.
    if (!any) continue;
    // A range without extent cannot be scaled, so it is opened up: 0 becomes -100 to 100, and 50
    // becomes 47.5 to 52.5.
    if (low == high) {
      if (low == 0) {
        low = -100;
        high = 100;
      } else {
        const double v = low;
        low = v - v * 0.05;
        high = v + v * 0.05;
      }
    }
    // The five percent step turns a negative value round: -50 gives a low of -47.5 and a high of
    // -52.5, which are exchanged here.
    if (low > high) std::swap(low, high);
    // Hidden members and those without a value take the common range too, although they had no
    // part in forming it.
    for (INT_PTR m = 0; m < group->GetSize(); ++m) {
      auto* member = static_cast<CChartObject*>(group->GetAt(m));
      member->SetMerged(1);
      member->SetMergedRange(low, high);
    }
  }
  return 1;
}

// ---- Scroll information and the redraws ----------------------------------------------------

void CCanvas::UpdateScrollInfo(CDC* pDC) {
  if (!m_pXAxisPane) return;
  // Called for its effect on the axis pane, whose chart width the next line reads; the returned
  // area is not needed.
  GetXAxisPaneRect(pDC, m_pXAxisPane);
  m_pXPoint->SetViewWidth(m_pXAxisPane->GetChartRect().Width());
  const bool stale = (m_pXPoint->GetPointMapKind() == 0 && m_pXPoint->GetSpacingChanged()) ||
                     m_pXPoint->GetLastScrollDelta() != 0 || m_pXPoint->GetPositionCount() == 0;
  // Done before the scroll bar is looked for, because painting needs the positions even when there
  // is no bar.
  if (stale) m_pXPoint->RecalcPositions();
  CCanvasViewWnd* view = GetViewWnd();
  CHScrollBarExt* bar = view ? view->GetScrollBar() : nullptr;
  if (!bar || !bar->GetSafeHwnd()) return;
  int first = 0, last = 0;
  m_pXPoint->GetViewIndexRange(first, last);
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = 0;
  info.nMax = m_pXPoint->GetDataCount();
  // The page size is unsigned, so a negative bar count would turn into a huge page.
  info.nPage = static_cast<UINT>(std::max(0, m_pXPoint->GetVisibleBarCount()));
  info.nPos = first;
  bar->SetScrollInfo(&info, TRUE);
}

void CCanvas::RecalcLayout() {
  CalcCanvasRect();
  if (!m_pXAxis || !m_pXPoint || !m_pXAxisPane) return;
  CDC* dc = GetViewDrawDC();
  GetXAxisPaneRect(dc, m_pXAxisPane);
  ReleaseViewDrawDC(dc);
  // Kept to see afterwards whether fitting the bars to the new width changed the spacing.
  const double spacing = m_pXPoint->GetBarSpacing();
  m_pXPoint->FitBarsToWidth(m_pXAxisPane->GetChartRect().Width());
  bool fitted = false;
  if (m_CanvasProperty.etc.FitAllBars && m_pXPoint->GetPointMap()) fitted = SetFitBarCount(m_pXPoint->GetDataCount()) == 1;
  if (!fitted && m_pXPoint->GetBarSpacing() == spacing) {
    CCanvasViewWnd* view = GetViewWnd();
    CHScrollBarExt* bar = view ? view->GetScrollBar() : nullptr;
    // The count shown is the usable width over the bar space: a view 604 wide with bars 6 apart
    // gives 600 / 6 = 100. The test for a positive BarSpace guards the division.
    if (bar && bar->GetSafeHwnd() && m_CanvasProperty.etc.BarSpace > 0)
      bar->SetBarCountText(static_cast<int>((m_pXPoint->GetViewWidth() - 4) / m_CanvasProperty.etc.BarSpace));
  }
  RedrawAll();
}

void CCanvas::RedrawAll() {
  CCanvasViewWnd* view = GetViewWnd();
  if (!view || !view->IsWindowVisible() || !GetSafeHwnd()) return;
  // The hover cross line is drawn on the window only: the repaint would leave it stale.
  FinishHoverCrossLine();
  if (!DrawBackBuffer()) return;
  // No erase is asked for, since OnPaint covers the client area from the buffer and erasing first
  // would flicker; UpdateWindow makes the paint happen at once.
  Invalidate(FALSE);
  UpdateWindow();
}

void CCanvas::CatchUpBackBuffer() {
  // If the view is not visible the paint gives up before clearing the flag, so a later call tries
  // again.
  if (m_bBufferBehind) DrawBackBuffer();
}

bool CCanvas::DrawBackBuffer() {
  CCanvasViewWnd* view = GetViewWnd();
  if (!view || !view->IsWindowVisible() || !GetSafeHwnd()) return false;
  CDC* dc = BackBufferDC();
  if (!dc) return false;
  // Cleared before drawing starts, so code that asks for GetViewDrawDC during the paint does not
  // set off another one.
  m_bBufferBehind = false;
  m_bLastPaintPanned = 0;
  m_PaintedView.taken = false;
  CalcCanvasRect();
  CBasicChart* mainChart = m_pMainStock ? dynamic_cast<CBasicChart*>(m_pMainStock->GetPriceChart()) : nullptr;
  // PrepareLayers and DrawLayers decide by the same condition whether to recalculate and to draw
  // the axes; the three must stay in agreement.
  if (!m_pMainStock || !mainChart || mainChart->IsVolumeScaled()) FillBackground(dc);
  bool tracker = false;
  if (GetStockCount() > 0 && IsSerializeLoadOK() && m_pXAxisPane) {
    // The order matters: this settles the bar positions and the axis width, LayoutPanes then fixes
    // the rectangles, and drawing uses both.
    UpdateScrollInfo(dc);
    LayoutPanes(dc);
    DrawAll(dc);
    m_pXPoint->ClearRedrawFlags();
    auto* selectedTool = dynamic_cast<CToolObject*>(m_pSelectObject);
    if (m_pSelectObject && !(selectedTool && selectedTool->IsHidden())) {
      m_pSelectObject->DrawTracker(dc);
      tracker = true;
    }
  }
  ReleaseViewDrawDC(dc);
  // BackBufferDC has cleared valid. It is set again only if the view was recorded during this
  // paint and no selection tracker lies on top of it.
  m_PaintedView.valid = m_PaintedView.taken && !tracker;
  return true;
}

int CCanvas::DrawAll(CDC* pDC) {
  if (GetStockCount() == 0 || !pDC) return 0;
  PrepareLayers();
  const bool screen = !pDC->IsPrinting();
  // A printed pass leaves the record alone, since it says nothing about what the screen buffer
  // holds.
  if (screen) TakePaintedView(m_PaintedView);
  DrawLayers(pDC);
  if (screen && m_pXAxis) m_PaintedView.gridLines = m_pXAxis->GetGridLines();
  return 1;
}

void CCanvas::PrepareLayers() {
  CBasicChart* mainChart = m_pMainStock ? dynamic_cast<CBasicChart*>(m_pMainStock->GetPriceChart()) : nullptr;
  if (m_pMainStock && mainChart && !mainChart->IsVolumeScaled()) return;
  // Three full passes in a fixed order: the merged ranges are read from the members' values, so
  // the indicators of all series come first, and the overlay objects follow once the ranges stand.
  for (POSITION pos = m_StockList.GetHeadPosition(); pos;)
    if (CStock* stock = StockAt(pos, m_StockList)) stock->RecalcIndicators();
  for (POSITION pos = m_SubCanvasList.GetHeadPosition(); pos;)
    CalcScaleGroup(static_cast<CSubCanvas*>(m_SubCanvasList.GetNext(pos)));
  for (POSITION pos = m_StockList.GetHeadPosition(); pos;)
    if (CStock* stock = StockAt(pos, m_StockList)) stock->RecalcOverlayObjects();
}

void CCanvas::DrawTimeAxis(CDC* pDC) {
  if (!m_pXAxis) return;
  const CANVASPROP_BACKGROUND& back = m_CanvasProperty.background;
  m_pXAxis->SetDrawInfo(back.GridStyle, static_cast<COLORREF>(back.GridColor), back.GridType & 2, back.DayChangeLine);
  int16_t labels = 1;
  if (m_pMainStock) {
    const CHART_PROPERTY property = m_pMainStock->GetChartProperty();
    // Reads two bytes at a fixed offset in CHART_PROPERTY, so changing the layout of the structure
    // before that point changes what is read here. Without a main series the value stays 1 and the
    // seconds flag is on.
    std::memcpy(&labels, reinterpret_cast<const char*>(&property) + 198, sizeof labels);
  }
  m_pXAxis->SetSecondsFlag(labels != 0);
  m_pXAxis->Draw(pDC, m_pMainStock ? m_pMainStock->GetChartKind() : 0);
}

void CCanvas::DrawLayers(CDC* pDC) {
  CBasicChart* mainChart = m_pMainStock ? dynamic_cast<CBasicChart*>(m_pMainStock->GetPriceChart()) : nullptr;
  if (!m_pMainStock || !mainChart || mainChart->IsVolumeScaled()) {
    DrawTimeAxis(pDC);
    for (POSITION pos = m_SubCanvasList.GetHeadPosition(); pos;) {
      CSubCanvas* pane = static_cast<CSubCanvas*>(m_SubCanvasList.GetNext(pos));
      // The partition line is asked for between panes only; pos is null at the last one.
      pane->DrawYAxisArea(pDC, m_CanvasProperty.etc.Partition && pos != nullptr);
    }
  }
  // The layers go in separate passes over the series, so no series' prices cover the formulas of
  // another.
  for (POSITION pos = m_StockList.GetHeadPosition(); pos;)
    if (CStock* stock = StockAt(pos, m_StockList)) stock->DrawPriceLayer(pDC);
  for (POSITION pos = m_StockList.GetHeadPosition(); pos;)
    if (CStock* stock = StockAt(pos, m_StockList)) stock->DrawFormulaLayer(pDC);
  // With this option the first object of a shown pane is drawn after the formula layers, which
  // brings it in front of them.
  if (m_CanvasProperty.etc.IsDrawOrder) {
    for (POSITION pos = m_SubCanvasList.GetHeadPosition(); pos;) {
      CSubCanvas* pane = static_cast<CSubCanvas*>(m_SubCanvasList.GetNext(pos));
      if (pane->GetDisplayMode() == 1) continue;
      CDrawObject* head = pane->GetFirstObject();
      if (head == nullptr) continue;
      head->Draw(pDC);
      // A price chart heading its pane draws the bar marks its series left for it.
      auto* chart = dynamic_cast<CChartObject*>(head);
      CStock* stock = chart ? chart->GetStock() : nullptr;
      if (stock && stock->GetPriceChart() == chart) stock->DrawBarMarks(pDC);
    }
  }
  for (POSITION pos = m_StockList.GetHeadPosition(); pos;)
    if (CStock* stock = StockAt(pos, m_StockList)) stock->DrawToolLayer(pDC);
  // An object that is not a CToolObject has no hidden state here and counts as visible.
  auto hiddenTool = [](CDrawObject* pObject) {
    auto* tool = dynamic_cast<CToolObject*>(pObject);
    return tool && tool->IsHidden();
  };
  for (POSITION pos = m_CanvasTools.GetHeadPosition(); pos;)
    if (CDrawObject* tool = dynamic_cast<CDrawObject*>(m_CanvasTools.GetNext(pos)); tool && !hiddenTool(tool))
      tool->Draw(pDC);
  if (m_pTrackingLine && !hiddenTool(m_pTrackingLine)) m_pTrackingLine->Draw(pDC);
}

void CCanvas::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  // The last paint of the back buffer is copied; without one the background shows.
  CCanvasViewWnd* view = GetViewWnd();
  // Must come before the buffer is opened below, because the repaint opens and closes it itself.
  CatchUpBackBuffer();
  // Taken from the view directly, not through BackBufferDC: copying does not alter the buffer, so
  // m_PaintedView stays valid.
  CDC* buffer = view ? view->BeginBackBuffer(this) : nullptr;
  if (!buffer) {
    dc.FillSolidRect(&client, GetBackGroundColor());
    return;
  }
  view->EndBackBuffer(buffer, &dc, client);
}

void CCanvas::OnSize(UINT nType, int cx, int cy) {
  CSysTradeMain::OnSize(nType, cx, cy);
  SetRecalcFlag(1);
  // A minimised window has no client area to lay out; the recalculation flag above is set all the
  // same.
  if (nType != SIZE_MINIMIZED) RecalcLayout();
}

// ---- Canvas tools ----------------------------------------------------------------------------

void CCanvas::SetTrackingLine(CDrawObject* pLine) {
  // The canvas owns the line and deletes the one it replaces. Without this test, passing the
  // current line again would delete the very object being kept; null just removes it.
  if (m_pTrackingLine == pLine) return;
  delete m_pTrackingLine;
  m_pTrackingLine = pLine;
}

