// The two-column grid of the screen lists: number and name, whole rows highlighted; the
// mouse over a row makes it current, a click or Enter chooses it.
#include "navigator/screencombo.h"

#include "basekit/convert.h"
#include "tablekit/picklist.h"

IMPLEMENT_DYNCREATE(CMenuSelectListGrid, CBaseGridCtrl)

CMenuSelectListGrid::CMenuSelectListGrid() = default;

CMenuSelectListGrid::~CMenuSelectListGrid() = default;

CScreenComboList* CMenuSelectListGrid::List() const { return DYNAMIC_DOWNCAST(CScreenComboList, GetParent()); }

void CMenuSelectListGrid::OnSetup() {
  CBaseGridCtrl::OnSetup();
  SetupPickListGrid(*this);
  SetHS_Height(0);
  SetMargin(5);
  SetVirtualFill(0);
  SetDefRowHeight(kRowHeight);
}

void CMenuSelectListGrid::ResetGridCell() {
  EnableUpdate(FALSE);
  for (int i = 0; i < CScreenComboList::kRecentCount && GetNumberRows() > 0; ++i) DeleteRow(0);
  SetNumberRows(0, FALSE);
  EnableUpdate(TRUE);
}

void CMenuSelectListGrid::SetCodeListSize() {
  LONG widths[2] = {3000, 7000};
  FitPickListGrid(*this, 2, widths, kNameCol);
}

void CMenuSelectListGrid::SetCodeData(const char* pszNumber4, const char* pszName40, int nRow) {
  if (nRow < 0 || nRow >= GetNumberRows()) return;
  QuickSetText(kNumberCol, nRow, FieldText(pszNumber4, 4, FieldTrim::TrailingWhiteSpace));
  QuickSetText(kNameCol, nRow, FieldText(pszName40, 40, FieldTrim::TrailingWhiteSpace));
  QuickSetAlignment(kNumberCol, nRow, 33);
  QuickSetAlignment(kNameCol, nRow, 33);
}

void CMenuSelectListGrid::OnMouseMove(int col, LONG row, POINT* point, UINT nFlags, int processed) {
  CBaseGridCtrl::OnMouseMove(col, row, point, nFlags, processed);
  const UINT kHeld = MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_SHIFT | MK_CONTROL;
  if ((nFlags & kHeld) == 0 && row >= 0 && row < GetNumberRows() && row != GetCurrentRow()) SetCurrentRow(row);
}

void CMenuSelectListGrid::OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) {
  CUGGridSubBase::OnLClicked(col, row, updn, rect, point, processed);
  if (updn && row >= 0)
    if (CScreenComboList* pList = List()) pList->SelectListRow(row);
}

BOOL CMenuSelectListGrid::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYUP && pMsg->wParam == VK_RETURN) {
    if (CScreenComboList* pList = List()) pList->SelectListRow(GetCurrentRow());
    return TRUE;
  }
  return CBaseGridCtrl::PreTranslateMessage(pMsg);
}

int CMenuSelectListGrid::DrawVirtualGridLine(int, int, LONG, CDC*) { return 0; }
