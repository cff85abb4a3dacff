// The grid of the code lists: short code and name, whole rows highlighted, the "X"
// buttons and the delete-all row of the history lists; hovering moves the highlight and
// a press or Enter chooses a row.
#include "basekit/kitdata.h"
#include "basekit/window_messages.h"
#include "common/fields.h"
#include "symbolpick/codelists.h"
#include "tablekit/picklist.h"

namespace {

constexpr UINT kDeleteAllString = 63155;  // "全部删除"
constexpr COLORREF kRowHighlight = RGB(221, 248, 177);
constexpr short kLeftCentred = 1 | 32;  // left, vertically centred
constexpr short kCentred = 2 | 32;

COLORREF DefaultText() { return TIV_AFX_DATA::GetData().clrTextSteady; }

}  // namespace

IMPLEMENT_DYNCREATE(CCodeSelectListGrid, CTablekitCtrl)

CCodeSelectListGrid::CCodeSelectListGrid() = default;

CCodeSelectListGrid::~CCodeSelectListGrid() = default;

void CCodeSelectListGrid::OnSetup() {
  CTablekitCtrl::OnSetup();
  SetHoriLine(1);
  SetupPickListGrid(*this);
  SetHS_Height(16);
  SetMargin(2);
  SetDefFont(symbolpick::SharedFont());
  SetDefRowHeight(kRowHeight);
}

void CCodeSelectListGrid::ResetGridCell() {
  EnableUpdate(FALSE);
  SetNumberRows(0, FALSE);
  EnableUpdate(TRUE);
}

void CCodeSelectListGrid::SetResizingScreenBase(CWnd* pScreen) {
  m_pResizingScreen = pScreen;
  m_nResizing = pScreen != nullptr && ::IsWindow(pScreen->GetSafeHwnd()) ? pScreen->SendMessage(WM_TIV_GET_RESIZE_MODE) : 0;
}

void CCodeSelectListGrid::SetXButtonMode() {
  if (m_nButtonIndex < 0) m_nButtonIndex = AddCellType(&m_button);
  SetNumberCols(3);
  SetVS_Width(0);
  SetHS_Height(0);
}

void CCodeSelectListGrid::SetCodeListSize() {
  // The history lists' third column holds the "X" buttons.
  if (GetNumberCols() == 3) {
    LONG widths[3] = {3000, 6000, 1000};
    FitPickListGrid(*this, 3, widths, kNameCol);
  } else {
    LONG widths[2] = {3000, 7000};
    FitPickListGrid(*this, 2, widths, kNameCol);
  }
}

void CCodeSelectListGrid::SetCodeData(CODE_TABLE* pCode, LONG nRow) {
  if (pCode == nullptr || nRow < 0 || nRow >= GetNumberRows()) return;
  if (IsXButtonMode()) {
    // The row may have been the delete-all row of an earlier load.
    UnJoinCells(0, nRow);
    for (int c = 0; c < GetNumberCols(); ++c) QuickSetCellType(c, nRow, 0);
    RepairPrevState(nRow);
  }
  QuickSetText(kCodeCol, nRow, CCodeTableMan::GetDisplayShortCode(pCode));
  QuickSetText(kNameCol, nRow, SP_FIELD(pCode, szName));
  QuickSetAlignment(kCodeCol, nRow, kLeftCentred);
  QuickSetAlignment(kNameCol, nRow, kLeftCentred);
  CUGCell cell;
  GetCell(kCodeCol, nRow, &cell);
  cell.SetParam(reinterpret_cast<LONG_PTR>(pCode));
  SetCell(kCodeCol, nRow, &cell);
}

void CCodeSelectListGrid::SetCodeData(int nCol, LONG nRow, LPCSTR lpszText, COLORREF clrHBack, COLORREF clrHText) {
  QuickSetText(nCol, nRow, lpszText);
  QuickSetHBackColor(nCol, nRow, clrHBack);
  QuickSetHTextColor(nCol, nRow, clrHText);
}

CODE_TABLE* CCodeSelectListGrid::GetRowCode(LONG nRow) {
  if (nRow < 0 || nRow >= GetNumberRows()) return nullptr;
  CUGCell cell;
  if (GetCell(kCodeCol, nRow, &cell) != 0) return nullptr;
  return reinterpret_cast<CODE_TABLE*>(cell.GetParam());
}

void CCodeSelectListGrid::RepairPrevState(LONG nRow) {
  if (nRow < 0) nRow = GetCurrentRow();
  if (nRow < 0 || nRow >= GetNumberRows()) return;
  const int nCols = GetNumberCols();
  for (int c = 0; c < nCols; ++c) {
    QuickSetTextColor(c, nRow, DefaultText());
    QuickSetHTextColor(c, nRow, DefaultText());
    QuickSetAlignment(c, nRow, kLeftCentred);
    QuickSetBackColor(c, nRow, RGB(255, 255, 255));
    QuickSetHBackColor(c, nRow, kRowHighlight);
  }
  if (nCols == 3) {
    QuickSetCellType(kDelCol, nRow, 0);
    QuickSetText(kDelCol, nRow, "");
  }
}

void CCodeSelectListGrid::SetDelButton(LONG nRow) {
  if (!IsXButtonMode() || nRow < 0 || nRow >= GetNumberRows()) return;
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
  QuickSetText(kDelCol, nRow, "X");
  QuickSetAlignment(kDelCol, nRow, kCentred);
  QuickSetTextColor(kDelCol, nRow, RGB(0, 0, 0));
  QuickSetHTextColor(kDelCol, nRow, RGB(0, 0, 0));
  QuickSetBackColor(kDelCol, nRow, face);
  QuickSetHBackColor(kDelCol, nRow, face);
  QuickSetCellType(kDelCol, nRow, m_nButtonIndex);
}

void CCodeSelectListGrid::SetDelAllButton() {
  const LONG nRow = GetNumberRows() - 1;
  if (!IsXButtonMode() || nRow < 0) return;
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
  CUGCell cell;
  GetCell(kCodeCol, nRow, &cell);
  cell.SetParam(0);
  SetCell(kCodeCol, nRow, &cell);
  for (int c = 0; c < GetNumberCols(); ++c) {
    QuickSetText(c, nRow, "");
    QuickSetBackColor(c, nRow, face);
    QuickSetHBackColor(c, nRow, face);
  }
  QuickSetText(kCodeCol, nRow, symbolpick::ResString(kDeleteAllString));
  QuickSetTextColor(kCodeCol, nRow, DefaultText());
  QuickSetHTextColor(kCodeCol, nRow, DefaultText());
  QuickSetAlignment(kCodeCol, nRow, kCentred);
  QuickSetCellType(kCodeCol, nRow, m_nButtonIndex);
  JoinCells(0, nRow, GetNumberCols() - 1, nRow);
}

void CCodeSelectListGrid::OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) {
  CTablekitCtrl::OnLClicked(col, row, updn, rect, point, processed);
  if (updn && row >= 0 && GetParent() != nullptr)
    GetParent()->SendMessage(WM_LIST_ROW_CHOSEN, static_cast<WPARAM>(col), static_cast<LPARAM>(GetCurrentRow()));
}

BOOL CCodeSelectListGrid::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYUP && pMsg->wParam == VK_RETURN && GetParent() != nullptr) {
    GetParent()->SendMessage(WM_LIST_ROW_CHOSEN, 0, static_cast<LPARAM>(GetCurrentRow()));
    return TRUE;
  }
  return CTablekitCtrl::PreTranslateMessage(pMsg);
}

void CCodeSelectListGrid::OnMouseMove(int col, LONG row, POINT* point, UINT nFlags, int processed) {
  CTablekitCtrl::OnMouseMove(col, row, point, nFlags, processed);
  const UINT kHeld = MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_SHIFT | MK_CONTROL;
  if ((nFlags & kHeld) != 0 || row < 0 || row >= GetNumberRows()) return;
  const LONG nCurrent = GetCurrentRow();
  if (IsXButtonMode() && row != nCurrent) {
    const LONG nLast = GetNumberRows() - 1;
    if (nCurrent >= 0 && nCurrent != nLast) RepairPrevState(nCurrent);
    if (row != nLast) SetDelButton(row);
  }
  if (row != nCurrent || col != GetCurrentCol()) GotoCell(col, row);
}

int CCodeSelectListGrid::DrawVirtualGridLine(int, int, LONG, CDC*) { return 0; }
