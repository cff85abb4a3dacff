// What the auto-trade and the re-login monitor share: options file, registration with the
// main frame, top-most style, layout below the grid, placement and colours.
#include "basekit/kitdata.h"
#include "basekit/monitors.h"
#include "basekit/profile.h"
#include "basekit/screenmsg.h"
#include "basekit/window_messages.h"
#include "monitors/monitorgrid.h"
#include "monitors/monitortexts.h"
#include "tradewatch/monitors.h"

namespace {

constexpr int kRegisterRequest = 6;
constexpr int kGridTop = 5;
constexpr int kGridBottom = 161;
constexpr int kRowTop = 164;
constexpr int kRowHeight = 24;
constexpr int kWindowHeight = 214;

}  // namespace

BEGIN_MESSAGE_MAP(CMonitorToolWnd, CDialog)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_CTLCOLOR()
  ON_COMMAND(8152, &CMonitorToolWnd::OnSendExcel)
  ON_BN_CLICKED(monitors::kTopMostID, &CMonitorToolWnd::OnAlwayUpStyle)
  ON_MESSAGE(WM_TIV_SKIN_CHANGED, &CMonitorToolWnd::OnBroadCastChangeColor)
END_MESSAGE_MAP()

CMonitorToolWnd::CMonitorToolWnd(UINT nIDTemplate, const char* pszIniName)
    : CDialog(nIDTemplate, nullptr), m_strIniName(pszIniName) {}

CMonitorToolWnd::~CMonitorToolWnd() = default;

CString CMonitorToolWnd::IniPath() const {
  char szDir[MAX_PATH] = {};
  ::GetCurrentDirectory(MAX_PATH, szDir);
  return CString(szDir) + "\\SysFiles\\User\\" + m_strIniName;
}

int CMonitorToolWnd::GetWindowRunPos() {
  CProfile ini(IniPath(), "Option");
  return ini.GetProfileIntA("ViewWndPos", 3);
}

int CMonitorToolWnd::GetWindowDelayTime() {
  CProfile ini(IniPath(), "Option");
  const int nDelay = ini.GetProfileIntA("ViewWndDelayTime", 30);
  return nDelay < 0 ? 0 : nDelay;
}

HWND CMonitorToolWnd::MainWindow() const {
  if (CWnd* pOwner = GetOwner()) return pOwner->GetSafeHwnd();
  CWnd* pMain = AfxGetMainWnd();
  return pMain != nullptr ? pMain->GetSafeHwnd() : nullptr;
}

int CMonitorToolWnd::SendTivPopupWnd(int nRegister) {
  HWND hMain = MainWindow();
  if (hMain == nullptr || !::IsWindow(hMain)) return 0;
  int nValue = nRegister ? 1 : 0;
  MAINFRAME_REQUEST request{kRegisterRequest, m_hWnd, &nValue};
  return static_cast<int>(::SendMessage(hMain, WM_TIV_MAINFRAME_REQUEST, 0, reinterpret_cast<LPARAM>(&request)));
}

void CMonitorToolWnd::WindowStyleChange() {
  SetWindowPos(m_bTopMost ? &CWnd::wndTopMost : &CWnd::wndNoTopMost, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

int CMonitorToolWnd::IsScreenValidZone(POINT pt) {
  CPtrArray rects;
  GetAllMonitorRect(&rects);
  int nZone = -1;
  for (INT_PTR i = 0; i < rects.GetSize(); ++i) {
    const RECT* p = static_cast<const RECT*>(rects[i]);
    if (nZone == -1 && p->left <= pt.x && pt.x <= p->right) {
      nZone = 0;
      if (pt.x >= p->right - 15) nZone |= 1;
      if (pt.y >= p->bottom - 15) nZone |= 2;
    }
  }
  for (INT_PTR i = 0; i < rects.GetSize(); ++i) delete static_cast<RECT*>(rects[i]);
  return nZone;
}

void CMonitorToolWnd::ToggleShown() {
  if (IsWindowVisible()) {
    ShowWindow(SW_HIDE);
    return;
  }
  WindowForceMove();
  ShowWindow(SW_SHOW);
  SetActiveWindow();
}

int CMonitorToolWnd::IsShown(CMonitorToolWnd* pWnd) {
  return pWnd != nullptr && ::IsWindow(pWnd->GetSafeHwnd()) && pWnd->IsWindowVisible() ? 1 : 0;
}

int CMonitorToolWnd::GridRowCount() {
  CBaseGridCtrl* grid = GetGrid();
  return grid != nullptr && ::IsWindow(grid->GetSafeHwnd()) ? static_cast<int>(grid->GetNumberRows()) : 0;
}

void CMonitorToolWnd::WindowForceMove() {
  const int nPos = GetWindowRunPos();
  if (nPos == m_nLastPos) return;
  m_nLastPos = nPos;
  CRect rc;
  GetWindowRect(&rc);
  CRect area(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
  HWND hMain = MainWindow();
  if (hMain != nullptr && ::IsWindow(hMain)) {
    ::GetClientRect(hMain, &area);
    ::ClientToScreen(hMain, reinterpret_cast<POINT*>(&area.left));
    ::ClientToScreen(hMain, reinterpret_cast<POINT*>(&area.right));
  }
  const CPoint centre(area.left + (area.Width() - rc.Width()) / 2, area.top + (area.Height() - rc.Height()) / 2);
  CPoint at = centre;
  switch (nPos) {
    case 0: at = CPoint(area.left, area.top); break;
    case 1: at = CPoint(area.left, area.bottom - rc.Height()); break;
    case 2: at = CPoint(area.right - rc.Width(), area.top); break;
    case 3: at = CPoint(area.right - rc.Width(), area.bottom - rc.Height()); break;
    case 5: {
      CPoint cursor;
      ::GetCursorPos(&cursor);
      const int nZone = IsScreenValidZone(cursor);
      if (nZone == -1) break;
      at = cursor;
      if (nZone & 1) at.x = cursor.x - rc.Width();
      if (nZone & 2) at.y = cursor.y - rc.Height();
      break;
    }
    default: break;
  }
  SetWindowPos(nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CMonitorToolWnd::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDCANCEL, m_btnClose);
  DDX_Control(pDX, monitors::kTopMostID, m_chkTopMost);
}

int CMonitorToolWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CDialog::OnCreate(lpCreateStruct) == -1) return -1;
  SendTivPopupWnd(1);
  CProfile ini(IniPath(), "Option");
  m_bTopMost = ini.GetProfileIntA("ViewWndTopMost", 1) ? 1 : 0;
  WindowStyleChange();
  return 0;
}

BOOL CMonitorToolWnd::OnInitDialog() {
  CDialog::OnInitDialog();
  m_Caption.Install(this, CAPTION_TYPE_DIALOG);
  CRect client;
  GetClientRect(&client);
  const CRect rcGrid(3, kGridTop, client.Width() - 3, kGridBottom);
  if (CWnd* pHolder = GetDlgItem(monitors::kGridID)) pHolder->DestroyWindow();
  CreateGrid(rcGrid);
  m_btnClose.SetWindowPos(nullptr, rcGrid.right - 38, kRowTop, 38, kRowHeight, SWP_NOZORDER | SWP_NOACTIVATE);
  PlaceControls(rcGrid.right);
  SetWindowPos(nullptr, 0, 0, client.Width() + 2, kWindowHeight, SWP_NOZORDER | SWP_NOACTIVATE);
  WindowForceMove();
  m_chkTopMost.SetCheck(m_bTopMost ? BST_CHECKED : BST_UNCHECKED);
  return TRUE;
}

void CMonitorToolWnd::PlaceControls(int) {}

void CMonitorToolWnd::OnCancel() { ShowWindow(SW_HIDE); }

void CMonitorToolWnd::OnDestroy() {
  SendTivPopupWnd(0);
  CProfile ini(IniPath(), "Option");
  ini.WriteProfileInt("ViewWndTopMost", m_bTopMost);
  m_Caption.UnInstall();
  CDialog::OnDestroy();
}

HBRUSH CMonitorToolWnd::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
  if ((nCtlColor != CTLCOLOR_DLG && nCtlColor != CTLCOLOR_STATIC) || data.hbrScreenBack == nullptr)
    return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
  pDC->SetBkColor(data.clrScreenBack);
  return data.hbrScreenBack;
}

void CMonitorToolWnd::OnSendExcel() {
  if (CBaseGridCtrl* pGrid = GetGrid()) pGrid->SendExcelData();
}

void CMonitorToolWnd::OnAlwayUpStyle() {
  m_bTopMost = m_chkTopMost.GetCheck() == BST_CHECKED ? 1 : 0;
  WindowStyleChange();
}

LRESULT CMonitorToolWnd::OnBroadCastChangeColor(WPARAM wParam, LPARAM lParam) {
  SendMessageToDescendants(WM_TIV_SKIN_CHANGED, wParam, lParam);
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
  return 1;
}

void monitors::SetUpMonitorGrid(CBaseGridCtrl* pGrid, int nColumns) {
  pGrid->UseHints(TRUE);
  pGrid->SetMargin(2);
  pGrid->SetSH_Width(0);
  pGrid->SetMainMenu(0, 1);
  pGrid->SetDefFont(&TIV_AFX_DATA::GetData().fontNormal);
  pGrid->SetTH_NumberRows(1);
  pGrid->SetTH_Height(22);
  pGrid->SetDefRowHeight(22);
  pGrid->SetVirtualFill(1);
  pGrid->SetShowAlwaysScrollBar(1);
  pGrid->EnableCellOverLap(FALSE);
  pGrid->SetNumberRows(0);
  pGrid->SetNumberCols(nColumns);
  pGrid->SetMultiSelectMode(0);
  pGrid->SetHighlightRow(1, 1);
  pGrid->SetCurrentCellMode(2);
}

void monitors::WholeGridRange(CBaseGridCtrl* pGrid, int& startCol, int& endCol, LONG& startRow, LONG& endRow) {
  startCol = 0;
  endCol = pGrid->GetNumberCols() - 1;
  startRow = -1;
  endRow = pGrid->GetNumberRows() - 1;
}

void monitors::SaveColumnWidths(CBaseGridCtrl* pGrid, const CString& strIniPath, const char* pszSection,
                                const char* pszKeyPrefix, int nColumns) {
  CProfile ini(strIniPath, pszSection);
  for (int c = 0; c < nColumns && c < pGrid->GetNumberCols(); ++c) {
    CString key;
    key.Format("%s%d", pszKeyPrefix, c);
    ini.WriteProfileInt(key, pGrid->GetColWidth(c));
  }
}
