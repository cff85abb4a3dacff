// The chart host's side of the toolbar's query controls.
#include "labctl/tivatlchart.h"
#include "platform/comdef.h"
#include "plotwindows/charthost.h"

// Without a chart the call is dropped. A failure raised as _com_error ends here as a trace line,
// so the caller gets no sign of it.
void CTivChartBase::SetChartRequestPeriod(LONG nKind, LONG nCount, LONG nStartDate, LONG nEndDate) {
  if (m_pChart == nullptr) return;
  try {
    ChartCall(m_pChart->SetRequestPeriod(nKind, nCount, nStartDate, nEndDate));
  } catch (const _com_error& e) {
    TRACE("chart host: the request period failed with 0x%08X\n", static_cast<unsigned>(e.Error()));
  }
}
