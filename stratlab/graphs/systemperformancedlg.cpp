/*
 * Passes the record of one loaded report to the tab control that shows its pages. SetSavedReport
 * has to run before the dialog opens, because OnInitDialog sends the record's address at once for
 * the selected page. Later page changes arrive in OnTabChanged, where m_bFilled tells a first
 * visit from a return.
 */
#include "stratlab/graphs/systemperformancedlg.h"

#include "platform/afxdlg.h"
#include "stratlab/graphs/savedreport.h"
#include "stratlab/reports/simbasicdata.h"
#include "widgetlegacy/tabs.h"

BEGIN_MESSAGE_MAP(CSystemPerformanceDlg, CDefDlg)
  ON_MESSAGE(WM_TIVCOLORTAB_SELCHANGE, &CSystemPerformanceDlg::OnTabChanged)
END_MESSAGE_MAP()

CSystemPerformanceDlg::CSystemPerformanceDlg(CWnd* pParent) : CDefDlg(IDD, pParent) {}

CSystemPerformanceDlg::~CSystemPerformanceDlg() = default;

void CSystemPerformanceDlg::SetSavedReport(SavedReport& report) {
  // Clearing the record first drops what an earlier call left; the lines below store pointers into
  // the report, not copies.
  m_data = PERFORMANCE_DATA{};
  m_data.pBasicData = &report.BasicData;
  m_data.pReport = report.pReport;
  m_data.pSpecialFuncs = report.StopFlags;
  m_data.pTradeInfo = report.pTradeInfo;
  m_data.pPositions = report.pPositions;
  m_data.pResults = report.pResults;
  m_data.pInputs = report.pInputs;
  m_data.pBars = report.pBars;
}

void CSystemPerformanceDlg::DoDataExchange(CDataExchange* pDX) {
  CDefDlg::DoDataExchange(pDX);
  DDX_Control(pDX, kTabId, m_tab);
  DDX_Control(pDX, kNameId, m_stName);
  DDX_Control(pDX, kPeriodId, m_stPeriod);
}

BOOL CSystemPerformanceDlg::OnInitDialog() {
  CDefDlg::OnInitDialog();
  m_tab.InitReportTab();
  // Set after InitReportTab, so that OnTabChanged ignores a selection message handled while the
  // tab is still being set up.
  m_bPagesMade = TRUE;
  const SimBasicData* basic = m_data.pBasicData;
  CString name, period;
  if (basic) {
    name.Format("%s(%s)", basic->ItemName.GetString(), basic->SystemName.GetString());
    period.Format("%s", basic->Cycle.GetString());
  }
  m_stName.SetWindowText(name);
  m_stPeriod.SetWindowText(period);
  m_tab.SendMessage(WM_TIV_PERFORMANCE_UPDATE, reinterpret_cast<WPARAM>(&m_data), kReportFresh);
  const int page = m_tab.GetCurSel();
  if (page >= 0 && page < kPageCount) m_bFilled[page] = TRUE;
  return TRUE;
}

LRESULT CSystemPerformanceDlg::OnTabChanged(WPARAM, LPARAM) {
  const int page = m_tab.GetCurSel();
  if (!m_bPagesMade || page < 0 || page >= kPageCount) return 0;
  const LPARAM flags = m_bFilled[page] ? kReportPageShown : kReportPageFirst;
  m_bFilled[page] = TRUE;
  // Posted, so the update runs after this handler has returned; the address stays good because
  // m_data is a member, not a local.
  m_tab.PostMessage(WM_TIV_PERFORMANCE_UPDATE, reinterpret_cast<WPARAM>(&m_data), flags);
  return 0;
}
