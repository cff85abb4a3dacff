// The basket confirmation: its grid and the dialog.
#include <algorithm>
#include <limits>
#include <utility>

#include "basekit/kitdata.h"
#include "common/resstrings.h"
#include "dealpad/confirm.h"
#include "tablekit/ugcell.h"
#include "tablekit/ugdefine.h"

namespace {

constexpr UINT IDS_BASKET_HEADINGS = 62628;
constexpr int kColumns = 7;
constexpr int kRowHeight = 22;
constexpr int kScrollWidth = 16;
LONG kColumnShares[kColumns] = {1200, 2200, 1200, 1100, 1600, 1400, 1300};
const short kColumnAlign[kColumns] = {
    UG_ALIGNRIGHT | UG_ALIGNVCENTER, UG_ALIGNLEFT | UG_ALIGNVCENTER,  UG_ALIGNLEFT | UG_ALIGNVCENTER,
    UG_ALIGNRIGHT | UG_ALIGNVCENTER, UG_ALIGNCENTER | UG_ALIGNVCENTER, UG_ALIGNRIGHT | UG_ALIGNVCENTER,
    UG_ALIGNLEFT | UG_ALIGNVCENTER};

}  // namespace

void COrderPackageGrid::OnSetup() {
  CTablekitCtrl::OnSetup();
  SetMargin(2);
  SetSH_Width(0);
  SetSH_NumberCols(0);
  SetTH_NumberRows(1);
  SetTH_Height(kRowHeight);
  SetDefRowHeight(kRowHeight);
  SetUniformRowHeight(1);  // no height kept per row
  SetVS_Width(kScrollWidth);
  SetCurrentCellMode(2);
  SetHighlightRow(1, 0);
  SetUserSizingMode(1);
  SetDefFont(&TIV_AFX_DATA::GetData().fontNormal);
  SetNumberCols(kColumns, 0);
  for (int c = 0; c < kColumns; ++c) {
    QuickSetText(c, -1, dealpad::ResPiece(IDS_BASKET_HEADINGS, c));
    QuickSetAlignment(c, -1, UG_ALIGNCENTER | UG_ALIGNVCENTER);
  }
  LockColumns(2);
}

void COrderPackageGrid::Show(dealpad::BasketPlan plan) {
  m_plan = std::move(plan);
  const long long rows = std::min<long long>(m_plan.RowCount(), std::numeric_limits<LONG>::max());
  QuickSetText(0, -1, dealpad::BasketNumberHeading(m_plan.RowCount()));
  SetNumberRows(static_cast<LONG>(rows), 0);
  ResizeColumn(kColumns, kColumnShares, -1, -1);
  FitNumberColumn();
  RedrawAll();
}

// The number column as wide as its heading with the count and its last row's number, the
// width taken from the other columns in their proportions.
void COrderPackageGrid::FitNumberColumn() {
  CString heading;
  QuickGetText(0, -1, &heading);
  CString last;
  last.Format("%lld", m_plan.RowCount());
  CClientDC dc(this);
  CFont* pOld = dc.SelectObject(&TIV_AFX_DATA::GetData().fontNormal);
  const int text = std::max(dc.GetTextExtent(heading).cx, dc.GetTextExtent(last).cx);
  dc.SelectObject(pOld);
  const int need = text + 2 * m_GI->m_margin + 4;
  const int have = GetColWidth(0);
  if (need <= have) return;
  int others = 0;
  for (int c = 1; c < kColumns; ++c) others += GetColWidth(c);
  const int take = std::min(need - have, std::max(0, others - (kColumns - 1) * 8));
  if (take <= 0 || others <= 0) return;
  int taken = 0;
  for (int c = 1; c < kColumns; ++c) {
    const int part = c == kColumns - 1 ? take - taken : static_cast<int>(static_cast<long long>(take) * GetColWidth(c) / others);
    SetColWidth(c, GetColWidth(c) - part);
    taken += part;
  }
  SetColWidth(0, have + take);
}

void COrderPackageGrid::OnGetCell(int col, LONG row, CUGCell* cell) {
  if (row < 0 || col < 0 || col >= kColumns) return;
  cell->SetText(m_plan.Cell(row, col));
  cell->SetAlignment(kColumnAlign[col]);
}

COrderPackageConfirm::COrderPackageConfirm(CPtrArray& arrOrders, CWnd* pParent)
    : CDialog(IDD_ORDER_PACKAGE_CONFIRM, pParent), m_pParent(pParent), m_arrOrders(arrOrders) {}

void COrderPackageConfirm::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDOK, m_btnOK);
  DDX_Control(pDX, IDCANCEL, m_btnCancel);
}

BOOL COrderPackageConfirm::OnInitDialog() {
  CDialog::OnInitDialog();
  m_Grid.AttachGrid(this, IDC_ORDER_CONFIRM_AREA);
  m_Grid.Show(dealpad::BasketPlan(m_arrOrders));
  return TRUE;
}
