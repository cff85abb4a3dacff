// The re-login monitor: the lines of the terminal's reconnection log, newest first, read
// once when the window is created.
#include "basekit/kitdata.h"
#include "basekit/profile.h"
#include "monitors/monitorgrid.h"
#include "monitors/monitortexts.h"
#include "monitors/onewindow.h"
#include "platform/afxcoll.h"
#include "tradewatch/monitors.h"

namespace {

constexpr int kColumns = 2;
constexpr int kStartWidths[kColumns] = {35, 213};
constexpr char kWidthSection[] = "ColumnInfo";

}  // namespace

namespace monitors {

CString ReLoginEntryText(const CString& strLine, const CString& strConnected, const CString& strEnded) {
  const CString time = ConvertStringTable(strLine, 0);
  const CString state = ConvertStringTable(strLine, 2);
  const int len = time.GetLength();
  CString text;
  text.Format("[%s:%s:%s] %s", (LPCSTR)time.Left(2), (LPCSTR)time.Mid(2, 2), (LPCSTR)(len >= 6 ? time.Right(2) : time.Mid(4)),
              (LPCSTR)(atoi(state) != 0 ? strConnected : strEnded));
  return text;
}

}  // namespace monitors

// ---------------------------------------------------------------------------------------
// Grid

BEGIN_MESSAGE_MAP(CReLoginMonitorGrid, CBaseGridCtrl)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

void CReLoginMonitorGrid::OnSetup() {
  CBaseGridCtrl::OnSetup();
  monitors::SetUpMonitorGrid(this, kColumns);
  SetUserSizingMode(0);
  const CString texts = monitors::MonitorText(monitors::kTextReLoginColumns);
  CString headings, states;
  AfxExtractSubString(headings, texts, 0, '\n');
  AfxExtractSubString(states, texts, 1, '\n');
  m_strConnected = ConvertStringTable(states, 0);
  m_strEnded = ConvertStringTable(states, 1);
  for (int c = 0; c < kColumns; ++c) {
    QuickSetText(c, -1, ConvertStringTable(headings, c));
    QuickSetAlignment(c, -1, UG_ALIGNCENTER | UG_ALIGNVCENTER);
    SetColWidth(c, kStartWidths[c]);
  }
}

void CReLoginMonitorGrid::FillLog(HWND hMain) {
  CStringArray lines;
  if (hMain != nullptr && ::IsWindow(hMain))
    ::SendMessage(hMain, WM_TIV_GET_RECONNECT_LOG, reinterpret_cast<WPARAM>(&lines), 0);
  const LONG n = static_cast<LONG>(lines.GetSize());
  InitialGrid(n, -10);
  for (LONG i = 0; i < n; ++i) {
    const LONG row = n - 1 - i;
    CString number;
    number.Format("%ld", static_cast<long>(i + 1));
    QuickSetText(0, row, number);
    QuickSetAlignment(0, row, UG_ALIGNCENTER | UG_ALIGNVCENTER);
    QuickSetText(1, row, monitors::ReLoginEntryText(lines[i], m_strConnected, m_strEnded));
    QuickSetAlignment(1, row, UG_ALIGNLEFT | UG_ALIGNVCENTER);
  }
  LONG shares[kColumns] = {2000, 8000};
  ResizeColumn(kColumns, shares, 1, -1);
  RedrawAll();
}

int CReLoginMonitorGrid::SetMakeExcelRange(int& startCol, int& endCol, LONG& startRow, LONG& endRow) {
  monitors::WholeGridRange(this, startCol, endCol, startRow, endRow);
  return 1;
}

void CReLoginMonitorGrid::OnDestroy() {
  monitors::SaveColumnWidths(this, m_strIniPath, kWidthSection, "newWidth", kColumns);
  CBaseGridCtrl::OnDestroy();
}

// ---------------------------------------------------------------------------------------
// Window

CReLoginMonitorWnd* CReLoginMonitorWnd::s_pWnd = nullptr;

CReLoginMonitorWnd::CReLoginMonitorWnd() : CMonitorToolWnd(monitors::kReLoginDialog, "ReLoginMonitor.ini") {}

CReLoginMonitorWnd::~CReLoginMonitorWnd() { monitors::ForgetOne(this); }

BOOL CReLoginMonitorWnd::Create(CWnd* pParent) {
  if (pParent == nullptr) pParent = AfxGetMainWnd();
  return CDialog::Create(monitors::kReLoginDialog, pParent);
}

BOOL CReLoginMonitorWnd::CreateGrid(const CRect& rect) {
  m_Grid.SetIniPath(IniPath());
  if (!m_Grid.CreateGrid(WS_CHILD | WS_VISIBLE | WS_BORDER, rect, this, monitors::kGridID)) return FALSE;
  m_Grid.FillLog(MainWindow());
  return TRUE;
}

void CReLoginMonitorWnd::PlaceControls(int) {
  m_chkTopMost.SetWindowPos(nullptr, 3, 164, 167, 24, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CReLoginMonitorWnd::PostNcDestroy() {
  monitors::ForgetOne(this);
  delete this;
}

void CReLoginMonitorWnd::Run(void*) {
  WindowForceMove();
  ShowWindow(SW_SHOWNOACTIVATE);
}

int CReLoginMonitorWnd::CreateReLoginMonitorWnd(void*) {
  CReLoginMonitorWnd* pWnd = monitors::EnsureOne<CReLoginMonitorWnd>();
  if (pWnd == nullptr) return 0;
  pWnd->Run(nullptr);
  pWnd->ShowWindow(SW_SHOW);
  pWnd->SetActiveWindow();
  return 1;
}

void CReLoginMonitorWnd::ToggleShowWindow() { monitors::ToggleOne<CReLoginMonitorWnd>(); }

int CReLoginMonitorWnd::IsShowingNow() { return IsShown(s_pWnd); }

int CReLoginMonitorWnd::GetReLoginCount() { return monitors::RowsOfOne<CReLoginMonitorWnd>(); }

int CReLoginMonitorWnd::GetCountReLogin() { return GridRowCount(); }
