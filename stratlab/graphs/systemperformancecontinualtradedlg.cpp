#include "stratlab/graphs/systemperformancecontinualtradedlg.h"

#include "platform/afxwin.h"
#include "stratlab/reports/systemperformanceprofitlosstradeview.h"

namespace {
CSystemPerformanceContinualTradeDlg::Request g_last;
int g_nOpenCount = 0;
}  // namespace

CSystemPerformanceContinualTradeDlg::CSystemPerformanceContinualTradeDlg(CSystemPerformanceProfitLossTradeView* pParent)
    : m_pParent(pParent) {}

int CSystemPerformanceContinualTradeDlg::DoModal() {
  if (m_pParent) {
    m_request.WinRows = static_cast<int>(m_pParent->GetWinRuns().size());
    m_request.LossRows = static_cast<int>(m_pParent->GetLossRuns().size());
  }
  g_last = m_request;
  ++g_nOpenCount;
  return IDCANCEL;
}

const CSystemPerformanceContinualTradeDlg::Request& CSystemPerformanceContinualTradeDlg::GetLastRequest() {
  return g_last;
}

int CSystemPerformanceContinualTradeDlg::GetOpenCount() { return g_nOpenCount; }
