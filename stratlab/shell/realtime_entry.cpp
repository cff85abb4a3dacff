// The chart frame's real-time entry: size checks, the widening of simple updates, the hand-over
// to every canvas, the update log, and the request limits of the host modes.
#include <cstdio>
#include <cstring>

#include "stratlab/canvas/canvas.h"
#include "stratlab/canvas/chart_property.h"
#include "stratlab/canvas/chart_property_sheet.h"
#include "legacykit.h"
#include "stratlab/shell/process_state.h"
#include "stratengine/realtime.h"
#include "stratlab/shell/chartview.h"

namespace {

constexpr char kSimpleSizeError[] = "UPDATESIMPLE_DATA Update Data Size Error!!";
constexpr char kChartSizeError[] = "UPDATECHART_DATA Size Error!!";

// A zero-filled chart record from a simple one: code, date, time and price, one trade of
// volume 1.
void Widen(const UPDATESIMPLE_DATA& simple, UPDATECHART_DATA& wide) {
  std::memset(&wide, 0, sizeof wide);
  std::memcpy(wide.code, simple.code, sizeof wide.code);
  wide.date = simple.date;
  wide.time = simple.time;
  wide.price = simple.price;
  wide.updateKind = 0;
  wide.tickVolume = 1.0;
  wide.tradeCount = 1;
}

}  // namespace

void CStratlabChart::OnChartUpdateData(void* pHeader, int nSize) {
  auto* header = static_cast<UPDATE_DATA_HEADER*>(pHeader);
  if (m_nWholeTick || header == nullptr || header->flag != 1 || header->record == nullptr) return;
  stratlab::process::UpdateLog& log = stratlab::process::Log();
  if (log.owner == this && (nSize == kUpdateSimpleSize || nSize == kUpdateChartSize))
    stratlab::process::WriteUpdateLog(nSize, header);
  if (m_nChartMode == CHARTMODE_HOST_SIMPLE) {
    if (nSize != kUpdateSimpleSize) return RejectUpdate(kSimpleSizeError);
    UPDATECHART_DATA wide;
    Widen(*static_cast<const UPDATESIMPLE_DATA*>(header->record), wide);
    UPDATE_DATA_HEADER copy{header->kind, header->flag, &wide};
    DeliverUpdate(&copy, kUpdateChartSize);
    return;
  }
  if (nSize != kUpdateChartSize) return RejectUpdate(kChartSizeError);
  DeliverUpdate(header, kUpdateChartSize);
}

int CStratlabChart::IsUpdateLogOwner() const { return stratlab::process::Log().owner == this ? 1 : 0; }

void CStratlabChart::OnChartUpdateDataEX(void* pHeader, int nSize, int nExtra) {
  auto* header = static_cast<UPDATE_DATA_HEADER*>(pHeader);
  if (!m_nWholeTick || IsWindowMode() || header == nullptr || header->flag != 1 || header->record == nullptr) return;
  if (m_nChartMode == CHARTMODE_HOST_SIMPLE) {
    if (nSize != kUpdateSimpleSize) return RejectUpdate(kSimpleSizeError);
    UPDATECHART_DATA wide;
    Widen(*static_cast<const UPDATESIMPLE_DATA*>(header->record), wide);
    UPDATE_DATA_HEADER copy{header->kind, header->flag, &wide};
    DeliverUpdateEX(&copy, kUpdateChartSize, nExtra);
    return;
  }
  if (nSize != kUpdateChartSize) return RejectUpdate(kChartSizeError);
  DeliverUpdateEX(header, kUpdateChartSize, nExtra);
}

void CStratlabChart::DeliverUpdate(void* pHeader, int nSize) {
  for (POSITION pos = m_CanvasList.GetHeadPosition(); pos;)
    static_cast<CCanvas*>(m_CanvasList.GetNext(pos))->TakeUpdate(pHeader, nSize);
}

void CStratlabChart::DeliverUpdateEX(void* pHeader, int nSize, int nExtra) {
  for (POSITION pos = m_CanvasList.GetHeadPosition(); pos;)
    static_cast<CCanvas*>(m_CanvasList.GetNext(pos))->TakeUpdateEX(pHeader, nSize, nExtra);
}

// A stream of wrongly sized updates would stack one modal box per update on the GUI thread:
// the first is shown, the later ones are logged and counted.
void CStratlabChart::RejectUpdate(LPCSTR lpszText) {
  if (m_nRejectedUpdates++ == 0) {
    legacykit::ScreenMsgBox(1, 0, this, MB_ICONSTOP, lpszText, nullptr);
    return;
  }
  std::fprintf(stderr, "stratlab: %s (%d rejected updates)\n", lpszText, m_nRejectedUpdates);
}

void CStratlabChart::ApplyChartInfo(CHART_PROPERTY& property, const CHART_INFO& info) {
  CHART_REQUEST_INFO& r = property.request;
  r.bongcount = info.barCount;
  r.chartkind = info.chartKind % 3;
  r.bongjugi_kind = info.periodKind % 5;
  r.bongjugi = info.period;
  r.sujungjuga = info.revisedPrice;
  r.buntickgap = info.tickGap;
  r.buntickgap_today = info.tickGapToday;
  r.StartDate = info.startDate;
  r.EndDate = info.endDate;
  r.startdaykind = info.startDayKind;
  r.enddaykind = info.endDayKind;
  r.marketKind = info.marketKind;

  if (r.bongjugi_kind == 1 && r.bongjugi > 24000) r.bongjugi = 24000;
  if (r.bongjugi_kind == 0 && r.bongjugi > 300) r.bongjugi = 300;

  if (r.bongcount > 5000) r.bongcount = 5000;
  if (r.bongcount == 0) r.bongcount = 300;
  r.StartDate = 0;
  r.EndDate = 0;
  r.startdaykind = 1;
  r.enddaykind = 0;

  m_nWholeTick = r.bongjugi_kind == 0 && r.bongjugi == -1 ? 1 : 0;
}

CHART_PROPERTY* CStratlabChart::GetDefaultChartProperty() {
  if (m_pDefaultChartProperty == nullptr) {
    m_pDefaultChartProperty = new CHART_PROPERTY;
    ResetChartProperty(*m_pDefaultChartProperty);
    const int type = m_nChartMode == CHARTMODE_SIMULATION || m_nChartMode == CHARTMODE_HOST_SIMPLE ? m_nChartMode : -1;
    CChartPropertySheet::ReadProperty(*m_pDefaultChartProperty, type);
  }
  return m_pDefaultChartProperty;
}

int CStratlabChart::TakeDefaultChartProperty(CHART_PROPERTY& out) {
  if (m_pDefaultChartProperty == nullptr) return 0;
  out = *m_pDefaultChartProperty;
  delete m_pDefaultChartProperty;
  m_pDefaultChartProperty = nullptr;
  return 1;
}
