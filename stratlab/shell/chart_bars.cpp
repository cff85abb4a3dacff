// The frame's side of its bars: making, laying out, updating and deleting the top tool bar
// and the status bar, the status bar's strip kept in step with the canvases, and the request
// period the tool bar's period control hands over, applied to each canvas (the active one,
// or every one with apply-to-all).
#include <algorithm>
#include <functional>

#include "stratlab/canvas/canvas.h"
#include "stratlab/canvas/canvas_view.h"
#include "stratlab/canvas/chart_property.h"
#include "stratlab/shell/chartview.h"
#include "stratlab/shell/toolbars/statusbar.h"
#include "stratlab/shell/toolbars/toptoolbar.h"

namespace {

// The active canvas, or every canvas with apply-to-all, takes the change.
void ForEachTarget(CStratlabChart& frame, const std::function<void(CCanvas*)>& change) {
  if (!frame.GetApplyToAll()) {
    if (CCanvas* canvas = frame.GetActiveCanvas()) change(canvas);
    return;
  }
  CObList* canvases = frame.GetCanvasList();
  for (POSITION pos = canvases->GetHeadPosition(); pos;) change(static_cast<CCanvas*>(canvases->GetNext(pos)));
}

}  // namespace

void CStratlabChart::SetRequestCount(int nCount) {
  if (nCount <= 0) return;
  ForEachTarget(*this, [nCount](CCanvas* canvas) { canvas->RequestMainByCount(nCount); });
}

void CStratlabChart::SetRequestDateRange(int nStart, int nEnd) {
  if (nStart <= 0 || nEnd <= 0) return;
  ForEachTarget(*this, [nStart, nEnd](CCanvas* canvas) { canvas->RequestMainByDate(nStart, nEnd); });
}

int CStratlabChart::GetToolBarMinutePeriod() const { return m_pTopToolBar ? m_pTopToolBar->GetMinutePeriod() : 0; }
int CStratlabChart::GetToolBarTickPeriod() const { return m_pTopToolBar ? m_pTopToolBar->GetTickPeriod() : 0; }

void CStratlabChart::CreateBars() {
  if (m_nWithToolBar == 1 && !m_pTopToolBar) {
    m_pTopToolBar = new CSystemChartTopToolBar;
    if (m_pTopToolBar->CreateBar(this, m_nChartMode)) {
      m_pTopToolBar->ShowDropDown(m_nChartMode == CHARTMODE_SIMULATION);
      m_pTopToolBar->SetShortCutPicture(m_nShortCutBarShown);
    } else {
      if (m_pTopToolBar->GetSafeHwnd()) m_pTopToolBar->DestroyWindow();
      delete m_pTopToolBar;
      m_pTopToolBar = nullptr;
    }
  }
  if (!IsWindowMode() || m_pStatusBar) return;
  m_pStatusBar = new CSystemChartStatusBar;
  if (!m_pStatusBar->CreateBar(this, this)) {
    delete m_pStatusBar;
    m_pStatusBar = nullptr;
  }
}

void CStratlabChart::DestroyBars() {
  if (m_pTopToolBar) {
    if (m_pTopToolBar->GetSafeHwnd()) m_pTopToolBar->DestroyWindow();
    delete m_pTopToolBar;
    m_pTopToolBar = nullptr;
  }
  if (m_pStatusBar) {
    if (m_pStatusBar->GetSafeHwnd()) m_pStatusBar->DestroyWindow();
    delete m_pStatusBar;
    m_pStatusBar = nullptr;
  }
}

void CStratlabChart::LayoutBars(CRect& area) {
  if (m_pTopToolBar && m_pTopToolBar->GetSafeHwnd()) {
    const CSize size = m_pTopToolBar->CalcFixedLayout(TRUE, TRUE);
    const int height = std::min<int>(size.cy, area.Height());
    m_pTopToolBar->SetWindowPos(nullptr, area.left, area.top, area.Width(), height, SWP_NOZORDER | SWP_NOACTIVATE);
    area.top += height;
  }
  if (!m_pStatusBar || !m_pStatusBar->GetSafeHwnd()) return;
  // The status bar gives way while the splitter shows its side window.
  const BOOL bShow = !m_Splitter.IsSideWindowShown();
  if (((m_pStatusBar->GetStyle() & WS_VISIBLE) != 0) != (bShow != FALSE))
    m_pStatusBar->ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
  if (!bShow) return;
  const CSize size = m_pStatusBar->CalcFixedLayout(TRUE, TRUE);
  const int height = std::min<int>(size.cy, area.Height());
  m_pStatusBar->SetWindowPos(nullptr, area.left, area.bottom - height, area.Width(), height,
                             SWP_NOZORDER | SWP_NOACTIVATE);
  area.bottom -= height;
  m_pStatusBar->LayoutStrip(GetCanvasCount() * CJongMokListWnd::kSlotWidth - 1 >= area.Width());
}

void CStratlabChart::UpdateBarStates() {
  if (m_pTopToolBar && m_pTopToolBar->GetSafeHwnd()) {
    if (CHART_PROPERTY* property = GetMainChartProperty()) m_pTopToolBar->ShowChartProperty(*property);
    m_pTopToolBar->ShowLinkSwitch(m_Splitter.GetViewCount() > 1);
    m_pTopToolBar->SetShortCutPicture(m_nShortCutBarShown);
    m_pTopToolBar->OnUpdateCmdUI(this, TRUE);
  }
  if (m_pStatusBar && m_pStatusBar->GetSafeHwnd()) {
    m_pStatusBar->OnUpdateCmdUI(this, TRUE);
    if (CJongMokListWnd* strip = m_pStatusBar->GetStrip()) strip->RefreshCaptions();
  }
}

void CStratlabChart::RebuildCanvasStrip() {
  CJongMokListWnd* strip = m_pStatusBar ? m_pStatusBar->GetStrip() : nullptr;
  if (!strip || !strip->GetSafeHwnd()) return;
  // Buttons of canvases that went, then buttons for new canvases; the others stay, so a
  // button that reported a click is never destroyed under it.
  for (int i = strip->GetButtonCount() - 1; i >= 0; --i) {
    CCanvas* canvas = strip->GetButton(i)->GetCanvas();
    if (!m_CanvasList.Find(canvas)) strip->RemoveButton(canvas, FALSE);
  }
  for (POSITION pos = m_CanvasList.GetHeadPosition(); pos;) {
    auto* canvas = static_cast<CCanvas*>(m_CanvasList.GetNext(pos));
    if (!strip->HasButton(canvas)) strip->AddButton(canvas);
  }
  strip->RefreshCaptions();
  strip->RecolourButtons();
  strip->Layout();
  if (CCanvas* active = GetActiveCanvas()) m_pStatusBar->MakeCanvasVisible(active);
}
