// The canvas's own options: the display toggles of the frame's menu and tool bar, the one
// routine that applies a new option record and brings the canvas in line with it, and
// fitting a number of bars into the main pane.
#include <algorithm>
#include <cstring>

#include "stratlab/canvas/canvas.h"
#include "stratlab/canvas/canvas_view.h"
#include "legacykit.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/chartobject.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xpoint.h"
#include "stratlab/shell/chartview.h"
#include "stratlab/shell/scrolling/scrollbars.h"

namespace {
// Turns menu and tool bar commands into changes of the canvas's option record and carries out what
// each change calls for. The toggles and the bar fitting edit a copy of m_CanvasProperty and hand
// it to ApplySeriesSetting, which stores it and compares old and new fields to choose the work.
// Steps that can fail or end the call early come first, then fonts, spacing and axes, and the
// redraw comes after the state it depends on.
constexpr UINT kFirstToggle = 33003;
constexpr UINT kLastToggle = 33012;
constexpr UINT kFixedAxisNeedsOnePeriod = 62698;
constexpr double kLeastBarSpacing = 0.01;
}  // namespace

namespace {
// The record is byte-packed: its fields are read and written as bytes.
int32_t ToggleValue(const int32_t* field) {
  int32_t value;
  std::memcpy(&value, field, sizeof value);
  return value;
}
}  // namespace

// The result points into the record passed in, so it is valid only as long as that record; an id
// outside the ten cases gives null, which callers must test.
int32_t* CCanvas::GetToggleField(CANVAS_PROPERTY& property, UINT nID) {
  switch (nID) {
    case 33003: return &property.info.IsHLPoint;
    case 33004: return &property.info.IsHLPercent;
    case 33005: return &property.info.ShowLimitZone;
    case 33006: return &property.info.IsCurrent;
    case 33007: return &property.info.IsDebi;
    case 33008: return &property.info.IsDungrak;
    case 33009: return &property.background.DayChangeLine;
    case 33010: return &property.background.BackPreCloseLine;
    case 33011: return &property.etc.SaveInverseY;
    case 33012: return &property.etc.Partition;
    default: return nullptr;
  }
}

int CCanvas::SetToggleItem(UINT nID, int nValue) {
  // The edit is made in a copy because ApplySeriesSetting compares its argument with
  // m_CanvasProperty: a value written straight into the member would look unchanged and nothing
  // would be redrawn.
  CANVAS_PROPERTY copy = m_CanvasProperty;
  int32_t* field = GetToggleField(copy, nID);
  const int32_t value = nValue;
  if (field == nullptr || ToggleValue(field) == value) return 0;
  std::memcpy(field, &value, sizeof value);
  return ApplySeriesSetting(copy);
}

void CCanvas::OnToggleOption(UINT nID) {
  CANVAS_PROPERTY copy = m_CanvasProperty;
  if (const int32_t* field = GetToggleField(copy, nID)) SetToggleItem(nID, ToggleValue(field) ? 0 : 1);
}

void CCanvas::OnUpdateCanvasOptionCmd(CCmdUI* pCmdUI) {
  CANVAS_PROPERTY copy = m_CanvasProperty;
  const int32_t* field = pCmdUI->m_nID >= kFirstToggle && pCmdUI->m_nID <= kLastToggle
                             ? GetToggleField(copy, pCmdUI->m_nID)
                             : nullptr;
  pCmdUI->Enable(m_pMainStock != nullptr);
  pCmdUI->SetCheck(field && ToggleValue(field) ? 1 : 0);
}

int CCanvas::ApplySeriesSetting(CANVAS_PROPERTY property) {
  // A full copy, not a reference: the member is overwritten two lines on, while the old values are
  // still needed for the comparisons below and for the rollback.
  const CANVAS_PROPERTY old = m_CanvasProperty;
  if (std::memcmp(&old, &property, sizeof old) == 0) return 0;
  m_CanvasProperty = property;
  const CANVASPROP_ETC& was = old.etc;
  const CANVASPROP_ETC& now = property.etc;

  // The fixed time axis asks every series again, which all need the main series' period.
  if (was.UseFixAxis != now.UseFixAxis || (was.UseFixAxis == 1 && now.UseFixAxis == 1 && was.ShowRSTIME != now.ShowRSTIME)) {
    if (IsAllSamePeriod()) {
      // Any answer but -1 ends the call here with that answer, so the font, spacing and redraw
      // steps below are skipped.
      const int asked = RerequestAllSeries(0);
      if (asked != -1) return asked;
    } else {
      legacykit::ScreenMsgBox(4, kFixedAxisNeedsOnePeriod, this, MB_OK | MB_ICONINFORMATION);
      // Only this field goes back; the other changes stay in the member and are still applied
      // below.
      m_CanvasProperty.etc.UseFixAxis = was.UseFixAxis;
    }
  }
  // The empty places at the right end.
  if (was.MaginCount != now.MaginCount && m_pMainStock) {
    try {
      CChartObject* chart = m_pMainStock->GetPriceChart();
      const CHART_PROPERTY& record = m_pMainStock->GetChartProperty();
      // Kind 0 only drops the old empty places; other kinds have their positions built again from
      // the stock's data.
      if (record.request.chartkind == 0)
        m_pXPoint->RemoveBars(was.MaginCount);
      else if (chart)
        m_pXPoint->SetData(m_pMainStock->GetStockDynamicList(), record.request.chartkind, record.display.bong.bongkind);
      RefreshAllStocks();
      // Scrolls by the difference, so going from 5 empty places to 8 moves the view by 3.
      m_pXPoint->ScrollBy(now.MaginCount - was.MaginCount);
    } catch (CTivException* e) {
      // The whole old record returns, not just the margin, and the font, spacing and axis steps
      // have not run yet. The message is read before Delete, which ends the exception's life.
      m_CanvasProperty = old;
      legacykit::ScreenMsgBox(5, 0, this, MB_ICONSTOP, e->GetErrorMessage());
      e->Delete();
      return 0;
    }
  }
  CChartObject* mainChart = m_pMainStock ? m_pMainStock->GetPriceChart() : nullptr;
  const bool fontChanged = std::memcmp(&old.font, &property.font, sizeof old.font) != 0;
  if (fontChanged) CreateCanvasFont();
  if ((fontChanged || was.SaveInverseY != now.SaveInverseY) && !m_pXPoint->IsTimeAxis() && mainChart)
    mainChart->CalcRange();
  if (was.BarSpace != now.BarSpace) m_pXPoint->SetBarSpacing(now.BarSpace);
  if (was.EarlyBirdTime != now.EarlyBirdTime) SetEarlyBirdTime(now.EarlyBirdTime);
  m_pXPoint->SetAutoFit(now.AutoSize);
  m_pXPoint->ClearPositionCount();
  if (old.info.SubTitleKind != property.info.SubTitleKind) UpdateCursorCaptions();

  const int oldAxes = old.info.YAxisMode, newAxes = property.info.YAxisMode;
  CCanvasViewWnd* view = GetViewWnd();
  if (oldAxes != newAxes) {
    // Only modes 1 and 2 are passed on to the charts; a change to another mode leaves each chart's
    // side as it was.
    if (newAxes == 1 || newAxes == 2) {
      for (POSITION pos = m_SubCanvasList.GetHeadPosition(); pos;) {
        auto* pane = static_cast<CSubCanvas*>(m_SubCanvasList.GetNext(pos));
        for (int i = 0; i < pane->GetObjectCount(); ++i)
          if (auto* chart = dynamic_cast<CChartObject*>(pane->GetObjectAt(i))) chart->SetAxisSide(newAxes);
      }
    }
    if (newAxes == 3 || oldAxes == 3) {
      CHScrollBarExt* bar = view ? view->GetScrollBar() : nullptr;
      // The spacing test also keeps the division below from a zero divisor. A view 800 wide at
      // spacing 8 shows 100.
      if (bar && bar->GetSafeHwnd() && m_CanvasProperty.etc.BarSpace > 0)
        bar->SetBarCountText(static_cast<int>(m_pXPoint->GetViewWidth() / m_CanvasProperty.etc.BarSpace));
    }
    m_pXPoint->SetRelayout(1);
  }
  SetRecalcFlag(1);
  if (old.background.BaseGMT != property.background.BaseGMT) {
    CheckTimeZone(nullptr, 0, nullptr);
    CalcFormulaDrawResult(1);
  }
  RedrawAll();
  BuildSeriesInfoText();
  CStratlabChart::NotifyReportWindows(this, 3);
  if (oldAxes != newAxes && view && view->GetSafeHwnd()) view->PlaceCaptionButtons();
  if (was.HScrollViewMode != now.HScrollViewMode && view) {
    view->SetBorderMode(now.HScrollViewMode);
    // The active view takes its new bars by being activated again; another canvas (a group
    // applied to the frame's others) leaves the activation alone.
    if (m_pFrame && m_pFrame->GetSafeHwnd() && view->GetSafeHwnd() && m_pFrame->GetActiveCanvas() == this)
      m_pFrame->SetActiveCanvas(view, TRUE);
  }
  return 1;
}

int CCanvas::SetFitBarCount(int nCount) {
  // A count below one would divide by nothing or give a negative spacing.
  if (nCount < 1 || (m_nMinBarCount > 0 && nCount < m_nMinBarCount)) return 0;
  CChartObject* chart = m_pMainStock ? m_pMainStock->GetPriceChart() : nullptr;
  CSubCanvas* pane = chart ? chart->GetSubCanvas() : nullptr;
  if (pane == nullptr) return 0;
  CANVAS_PROPERTY copy = m_CanvasProperty;
  // A chart 804 wide fitted to 100 bars gives (804 - 4) / 100 = 8.0. For 100000 bars the quotient
  // 0.008 is raised to 0.01.
  copy.etc.BarSpace = std::max((pane->GetChartRect().Width() - 4) / static_cast<double>(nCount), kLeastBarSpacing);
  // The result is dropped on purpose of the return value: 1 tells that the count was accepted,
  // even when the spacing was already this one.
  ApplySeriesSetting(copy);
  return 1;
}
