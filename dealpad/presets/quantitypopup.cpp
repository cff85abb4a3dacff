// The quantity pop-up, its number grid and the presets file.
#include "dealpad/presets.h"

#include <cstdlib>

#include "basekit/kitdata.h"
#include "basekit/kitpath.h"
#include "basekit/profile.h"
#include "basekit/screenmsg.h"
#include "common/resstrings.h"
#include "tablekit/ugdefine.h"

namespace dealpad {

namespace numselect {

constexpr UINT kIcon = 6039;
constexpr UINT kStringNotDigits = 60735;
constexpr COLORREF kPickBack = RGB(225, 225, 254);
constexpr COLORREF kEditBack = RGB(255, 255, 255);
constexpr int kMaxDigits = 9;
constexpr int kStockTable[kPresetRows][kPresetCols] = {{10, 20, 30, 40}, {50, 60, 70, 80}, {90, 100, 200, 300}};
constexpr int kFuturesTable[kPresetRows][kPresetCols] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 20, 30}};

CString CellKey(int nRow, int nCol) {
  CString strKey;
  strKey.Format("%d_%d", nRow, nCol);
  return strKey;
}

}  // namespace numselect

CString JumunCountIniPath() { return GetCurrentDirectoryA() + "/Jumuncount.ini"; }

CString PresetSection(int nKind, const CString& strCallerSection) {
  if (nKind == 1) return "count_F";
  if (nKind == 2) return strCallerSection;
  return "count";
}

CString PresetDefault(int nKind, int nStep, int nRow, int nCol) {
  int nValue;
  if (nKind == 1) {
    nValue = numselect::kFuturesTable[nRow][nCol];
  } else if (nKind == 2) {
    if (nStep < 1) nStep = 100;
    nValue = nStep * (nRow * kPresetCols + nCol + 1);
  } else {
    nValue = numselect::kStockTable[nRow][nCol];
  }
  CString strValue;
  strValue.Format("%d", nValue);
  return strValue;
}

bool IsPresetText(LPCSTR lpszText) {
  int nLength = 0;
  for (const char* p = lpszText; p && *p; ++p, ++nLength)
    if (*p < '0' || *p > '9') return false;
  return nLength <= numselect::kMaxDigits;
}

CPoint PlacePresetDialog(CPoint ptWanted, CSize size, const CRect& rcWork) {
  CPoint pt = ptWanted;
  if (pt.x + size.cx > rcWork.right) pt.x = pt.x - size.cx - 20;
  if (pt.y + size.cy > rcWork.bottom) pt.y = rcWork.bottom - size.cy;
  return pt;
}

}  // namespace dealpad

using namespace dealpad::numselect;

// ---- The grid ---------------------------------------------------------------------------------

CNumSelectGrid::CNumSelectGrid() = default;
CNumSelectGrid::~CNumSelectGrid() = default;

void CNumSelectGrid::OnLClicked(int col, LONG row, int updn, RECT*, POINT*, int) {
  if (!updn || col < 0 || row < 0) return;
  if (m_bEdit) {
    StartEdit(col, row, 0);
    return;
  }
  CString strText;
  QuickGetText(col, row, &strText);
  if (CWnd* pParent = GetParent())
    pParent->PostMessage(WM_TIV_NUMBER_PICKED, static_cast<WPARAM>(std::atoi(strText)), 0);
}

int CNumSelectGrid::OnEditFinish(int col, LONG row, CWnd*, LPCSTR text, BOOL cancelled) {
  if (cancelled) return TRUE;
  if (!dealpad::IsPresetText(text)) {
    ScreenMsgBox(4, kStringNotDigits, this, MB_ICONSTOP | MB_TOPMOST);
    return FALSE;
  }
  QuickSetText(col, row, text);
  return TRUE;
}

// ---- The dialog -------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CNumSelectDlg, CDialog)
  ON_BN_CLICKED(IDC_NUM_SELECT_EDIT, &CNumSelectDlg::OnEditButtonClick)
  ON_BN_CLICKED(IDCANCEL, &CNumSelectDlg::OnCancelButtonClick)
  ON_BN_CLICKED(IDC_NUM_SELECT_SAVE, &CNumSelectDlg::OnSaveButtonClick)
  ON_MESSAGE(WM_TIV_NUMBER_PICKED, &CNumSelectDlg::OnDbClickGrid)
  ON_WM_ACTIVATE()
END_MESSAGE_MAP()

CNumSelectDlg::CNumSelectDlg(POINT pt, CWnd* pParent) : CDialog(IDD_NUM_SELECT, pParent), m_ptOpen(pt) {}

CNumSelectDlg::CNumSelectDlg(POINT pt, int nKind, int nStep, LPCSTR lpszSection, CWnd* pParent)
    : CDialog(IDD_NUM_SELECT, pParent), m_nKind(nKind), m_strSection(lpszSection ? lpszSection : ""),
      m_nStep(nStep), m_ptOpen(pt) {}

CNumSelectDlg::~CNumSelectDlg() = default;

void CNumSelectDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_NUM_SELECT_EDIT, m_btnEdit);
  DDX_Control(pDX, IDCANCEL, m_btnCancel);
  DDX_Control(pDX, IDC_NUM_SELECT_SAVE, m_btnSave);
}

BOOL CNumSelectDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  dealpad::SetResIcon(this, kIcon);
  LayoutGrid();
  if (m_nKind == 2) m_btnEdit.ShowWindow(SW_HIDE);
  LoadCells();
  Place();
  return TRUE;
}

void CNumSelectDlg::LayoutGrid() {
  CRect rcClient, rcWindow, rcEdit;
  GetClientRect(&rcClient);
  GetWindowRect(&rcWindow);
  m_btnEdit.GetWindowRect(&rcEdit);
  const int nWidth = rcClient.Width() - (rcWindow.right - rcEdit.left) - (rcWindow.right - rcEdit.right);
  const int nHeight = rcClient.Height();
  if (!m_grid.Create(this, CRect(0, 0, nWidth, nHeight), IDC_NUM_SELECT_GRID)) return;

  m_grid.SetSH_Width(0);
  m_grid.SetSH_NumberCols(0);
  m_grid.SetTH_Height(0);
  m_grid.SetTH_NumberRows(0);
  m_grid.SetVS_Width(0);
  m_grid.SetHS_Height(0);
  m_grid.SetMargin(3);
  m_grid.SetDefFont(&TIV_AFX_DATA::GetData().fontNormal);
  m_grid.SetNumberCols(dealpad::kPresetCols, 0);
  m_grid.SetNumberRows(dealpad::kPresetRows, 0);
  m_grid.LockColumns(dealpad::kPresetCols);
  m_grid.LockRows(dealpad::kPresetRows);

  CRect rcGrid;
  m_grid.GetClientRect(&rcGrid);
  const int nRow = rcGrid.Height() / 3;
  m_grid.SetRowHeight(0, nRow);
  m_grid.SetRowHeight(1, nRow);
  m_grid.SetRowHeight(2, rcGrid.Height() - 2 * nRow);
  const int nCol = rcGrid.Width() / 4;
  for (int c = 0; c < dealpad::kPresetCols; ++c)
    m_grid.SetColWidth(c, c < 3 ? nCol : nCol + rcGrid.Width() % 4);
  for (int r = 0; r < dealpad::kPresetRows; ++r)
    for (int c = 0; c < dealpad::kPresetCols; ++c) {
      m_grid.QuickSetAlignment(c, r, UG_ALIGNCENTER | UG_ALIGNVCENTER);
      if (c < 3) m_grid.QuickSetBorder(c, r, UG_BDR_RTHIN);
    }
}

void CNumSelectDlg::LoadCells() {
  SetGridBackColor(kPickBack);
  CProfile profile(dealpad::JumunCountIniPath(), dealpad::PresetSection(m_nKind, m_strSection));
  for (int r = 0; r < dealpad::kPresetRows; ++r)
    for (int c = 0; c < dealpad::kPresetCols; ++c)
      m_grid.QuickSetText(c, r, profile.GetProfileStringA(CellKey(r, c), dealpad::PresetDefault(m_nKind, m_nStep, r, c)));
  m_grid.RedrawAll();
}

void CNumSelectDlg::Place() {
  if (m_ptOpen.x == 0 || m_ptOpen.y == 0) return;
  CRect rcDlg;
  GetWindowRect(&rcDlg);
  CPoint pt = m_ptOpen;
  POINT ptCursor;
  if (::GetCursorPos(&ptCursor)) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (::GetMonitorInfo(::MonitorFromPoint(ptCursor, MONITOR_DEFAULTTONEAREST), &info))
      pt = dealpad::PlacePresetDialog(pt, rcDlg.Size(), info.rcWork);
  }
  SetWindowPos(nullptr, pt.x, pt.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CNumSelectDlg::SetGridBackColor(COLORREF clr) {
  if (m_grid.GetSafeHwnd() == nullptr) return;
  for (int r = 0; r < dealpad::kPresetRows; ++r)
    for (int c = 0; c < dealpad::kPresetCols; ++c) m_grid.QuickSetBackColor(c, r, clr);
  m_grid.RedrawAll();
}

void CNumSelectDlg::OnEditButtonClick() {
  m_btnEdit.ShowWindow(SW_HIDE);
  m_btnSave.ShowWindow(SW_SHOW);
  m_grid.m_bEdit = 1;
  SetGridBackColor(kEditBack);
}

void CNumSelectDlg::OnSaveButtonClick() {
  m_grid.m_bEdit = 0;
  m_btnEdit.ShowWindow(SW_SHOW);
  m_btnSave.ShowWindow(SW_HIDE);
  SetGridBackColor(kPickBack);
  CProfile profile(dealpad::JumunCountIniPath(), dealpad::PresetSection(m_nKind, m_strSection));
  for (int r = 0; r < dealpad::kPresetRows; ++r)
    for (int c = 0; c < dealpad::kPresetCols; ++c) {
      CString strText;
      m_grid.QuickGetText(c, r, &strText);
      profile.WriteProfileStringA(CellKey(r, c), strText);
    }
}

void CNumSelectDlg::OnCancelButtonClick() { EndDialog(IDCANCEL); }

LRESULT CNumSelectDlg::OnDbClickGrid(WPARAM wParam, LPARAM) {
  m_nSelected = static_cast<int>(wParam);
  EndDialog(IDOK);
  return 0;
}

void CNumSelectDlg::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
  CDialog::OnActivate(nState, pWndOther, bMinimized);
  if (nState != WA_INACTIVE) return;
  if (pWndOther == nullptr) {
    EndDialog(IDCANCEL);
    return;
  }
  if (pWndOther == AfxGetMainWnd() || pWndOther->IsKindOf(RUNTIME_CLASS(CFrameWnd))) PostMessage(WM_CLOSE);
}
