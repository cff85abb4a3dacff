// The confirmation of one order: its grid window and the dialog.
#include <algorithm>

#include "basekit/kitdata.h"
#include "common/resstrings.h"
#include "common/textmeasure.h"
#include "dealpad/confirm.h"
#include "tablekit/ugdefine.h"

namespace {

constexpr int kTitleBottom = 40;
constexpr int kCellMargin = 2;  // the title band ends 40 pixels down
constexpr UINT IDS_FONT_FACE = 60229;
constexpr short kLeft = UG_ALIGNLEFT | UG_ALIGNVCENTER;
constexpr short kRight = UG_ALIGNRIGHT | UG_ALIGNVCENTER;
constexpr short kCentre = UG_ALIGNCENTER | UG_ALIGNVCENTER;

void CommonSetup(CBaseGridCtrl& grid) {
  grid.SetMargin(kCellMargin);
  grid.SetVS_Width(0);
  grid.SetHS_Height(0);
  grid.SetSH_Width(0);
  grid.SetSH_NumberCols(0);
  grid.SetTH_Height(0);
  grid.SetTH_NumberRows(0);
  grid.SetHighlightRow(1, 0);
  grid.SetVirtualFill(0);
  grid.SetUserSizingMode(0);
}

// Order kinds by the colours of their dialog background.
enum class Colours { Buy, Sell, Modify, Cancel, Default };

Colours ColoursOf(int kind) {
  switch (kind) {
    case 0: case 4: case 7: return Colours::Buy;
    case 1: case 5: case 6: return Colours::Sell;
    case 2: case 8: case 11: return Colours::Modify;
    case 3: case 9: case 12: return Colours::Cancel;
    default: return Colours::Default;
  }
}

}  // namespace

// ---- Grids -------------------------------------------------------------------------------

void COrderTitleGrid::OnSetup() {
  CBaseGridCtrl::OnSetup();
  CommonSetup(*this);
}

void COrderTitleGrid::Show(const dealpad::OrderConfirmView& view, int nHeight) {
  m_clrFill = view.titleFill;
  m_clrText = RGB(255, 255, 255);
  m_strTitle = view.title;
  if (m_font.GetSafeHandle() == nullptr)
    m_font.CreateFont(-20, 0, 0, 0, 600, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, dealpad::ResString(IDS_FONT_FACE));
  SetNumberCols(1, 0);
  SetNumberRows(1, 0);
  SetRowHeight(0, nHeight);
  CRect rc;
  GetClientRect(&rc);
  SetColWidth(0, rc.Width());
  QuickSetText(0, 0, m_strTitle);
  QuickSetAlignment(0, 0, kCentre);
  QuickSetBackColor(0, 0, m_clrFill);
  QuickSetHBackColor(0, 0, m_clrFill);
  QuickSetTextColor(0, 0, m_clrText);
  QuickSetHTextColor(0, 0, m_clrText);
  QuickSetFont(0, 0, &m_font);
  QuickSetBorder(0, 0, UG_BDR_BTHIN);
  QuickSetBorderColor(0, 0, m_hInBorderPen);
  RedrawAll();
}

void COrderBodyGrid::OnSetup() {
  CBaseGridCtrl::OnSetup();
  CommonSetup(*this);
  SetDefFont(&TIV_AFX_DATA::GetData().fontNormal);
}

void COrderBodyGrid::Show(const dealpad::OrderConfirmView& view, int nRowHeight) {
  m_nRowCount = view.rowCount;
  m_nQuantityRow = view.quantityRow;
  m_nPriceRow = view.priceRow;
  m_clrHeadingFill = view.headingFill;
  const LONG rows = static_cast<LONG>(view.rows.size());
  SetNumberCols(3, 0);
  SetNumberRows(rows, 0);
  SetDefRowHeight(nRowHeight);
  for (LONG r = 0; r < rows; ++r) SetRowHeight(r, nRowHeight);
  LONG shares[3] = {view.columnShares[0], view.columnShares[1], view.columnShares[2]};
  ResizeColumn(3, shares, 1, -1);
  CFont* figureFont = &TIV_AFX_DATA::GetData().fontBold;
  FitUnitColumn(view, figureFont);
  FitValueColumn(view, figureFont);
  for (LONG r = 0; r < rows; ++r) {
    const dealpad::ConfirmRow& row = view.rows[r];
    QuickSetText(0, r, row.heading);
    QuickSetAlignment(0, r, kCentre);
    QuickSetBackColor(0, r, m_clrHeadingFill);
    QuickSetHBackColor(0, r, m_clrHeadingFill);
    QuickSetBorder(0, r, UG_BDR_RTHIN);
    QuickSetBorderColor(0, r, m_hInBorderPen);
    QuickSetText(1, r, row.value);
    QuickSetAlignment(1, r, row.rightAligned ? kRight : kLeft);
    QuickSetText(2, r, row.unit);
    QuickSetAlignment(2, r, kLeft);
    const bool figure = r == m_nQuantityRow || r == m_nPriceRow;
    if (!figure) JoinCells(1, r, 2, r);
    if (figure)
      for (int c = 0; c < 3; ++c) QuickSetFont(c, r, figureFont);
    if (r == m_nPriceRow)
      for (int c = 0; c < 3; ++c) {
        QuickSetTextColor(c, r, view.priceText);
        QuickSetHTextColor(c, r, view.priceText);
      }
  }
  RedrawAll();
}

// The unit column is at least as wide as its widest unit in the figure font with the
// cell margins; the value column gives up what it takes.
void COrderBodyGrid::FitUnitColumn(const dealpad::OrderConfirmView& view, CFont* pFigureFont) {
  CStringArray units;
  for (size_t r = 0; r < view.rows.size(); ++r)
    if (static_cast<int>(r) == m_nQuantityRow || static_cast<int>(r) == m_nPriceRow) units.Add(view.rows[r].unit);
  const int need = dealpad::WidestText(this, units, pFigureFont) + 2 * kCellMargin + 2;
  const int have = GetColWidth(2);
  if (need <= have) return;
  const int value = GetColWidth(1);
  const int take = std::min(need - have, std::max(0, value - 1));
  SetColWidth(1, value - take);
  SetColWidth(2, have + take);
}

// A figure wider than the value column (right-aligned, it would lose its first characters)
// takes what the heading column can spare beyond its own widest heading.
void COrderBodyGrid::FitValueColumn(const dealpad::OrderConfirmView& view, CFont* pFigureFont) {
  // Headings of the figure rows are drawn in the figure font, the others in the grid's own.
  CStringArray values, figureHeadings, headings;
  for (size_t r = 0; r < view.rows.size(); ++r) {
    const bool figure = static_cast<int>(r) == m_nQuantityRow || static_cast<int>(r) == m_nPriceRow;
    (figure ? figureHeadings : headings).Add(view.rows[r].heading);
    if (figure) values.Add(view.rows[r].value);
  }
  const int need = dealpad::WidestText(this, values, pFigureFont) + 2 * kCellMargin + 2;
  const int have = GetColWidth(1);
  if (need <= have) return;
  const int heading = GetColWidth(0);
  const int keep = std::max(dealpad::WidestText(this, figureHeadings, pFigureFont),
                            dealpad::WidestText(this, headings, &TIV_AFX_DATA::GetData().fontNormal)) +
                   2 * kCellMargin + 2;
  const int take = std::min(need - have, std::max(0, heading - keep));
  SetColWidth(0, heading - take);
  SetColWidth(1, have + take);
}

void COrderTailGrid::OnSetup() {
  CBaseGridCtrl::OnSetup();
  CommonSetup(*this);
}

void COrderTailGrid::Show(const dealpad::OrderConfirmView& view, int nHeight) {
  SetNumberCols(1, 0);
  SetNumberRows(1, 0);
  SetRowHeight(0, nHeight > 0 ? nHeight : 1);
  CRect rc;
  GetClientRect(&rc);
  SetColWidth(0, rc.Width());
  QuickSetText(0, 0, view.question);
  QuickSetAlignment(0, 0, kCentre);
  QuickSetBorder(0, 0, UG_BDR_TTHIN);
  QuickSetBorderColor(0, 0, m_hInBorderPen);
  RedrawAll();
}

// ---- The grid window ---------------------------------------------------------------------

BOOL COrderGridWnd::Create(CWnd* pParent, const CRect& rect) {
  return CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect,
                  pParent, IDC_ORDER_GRID_WND);
}

void COrderGridWnd::Show(const dealpad::OrderConfirmView& view) {
  CRect rc;
  GetClientRect(&rc);
  const int n = view.rowCount;
  const int span = rc.bottom - kTitleBottom;
  const int rowHeight = n > 0 ? span / n : 0;
  const int tailHeight = n > 1 ? rowHeight + span % n - 1 : 0;

  m_TitleGrid.Create(this, CRect(rc.left, rc.top, rc.right, kTitleBottom), IDC_ORDER_TITLE_GRID);
  m_BodyGrid.Create(this, CRect(rc.left, kTitleBottom, rc.right, rc.bottom), IDC_ORDER_BODY_GRID);
  m_TailGrid.Create(this, CRect(rc.left, rc.bottom - tailHeight, rc.right, rc.bottom), IDC_ORDER_TAIL_GRID);
  m_BodyGrid.MoveWindow(rc.left, kTitleBottom, rc.Width(), (rc.bottom - tailHeight + 1) - kTitleBottom);

  m_TitleGrid.Show(view, kTitleBottom - rc.top);
  m_BodyGrid.Show(view, rowHeight);
  m_TailGrid.Show(view, tailHeight);
}

// ---- The dialog --------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(COrderConfirmDlg, CDialog)
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

COrderConfirmDlg::COrderConfirmDlg(const ORDER_COMMONFRAME& frame, CWnd* pParent)
    : CDialog(IDD_ORDER_CONFIRM, pParent), m_pParent(pParent) {
  m_Frame.Init();
  m_Frame = frame;
}

void COrderConfirmDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDOK, m_btnOK);
  DDX_Control(pDX, IDCANCEL, m_btnCancel);
}

BOOL COrderConfirmDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_view = dealpad::DescribeOrderConfirm(m_Frame);
  CRect area;
  if (CWnd* pArea = GetDlgItem(IDC_ORDER_CONFIRM_AREA)) {
    pArea->GetWindowRect(&area);
    ScreenToClient(&area);
  }
  m_GridWnd.Create(this, area);
  m_GridWnd.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  m_GridWnd.Show(m_view);
  SetWindowText(m_view.caption);
  return TRUE;
}

HBRUSH COrderConfirmDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  const TIV_AFX_DATA& kit = TIV_AFX_DATA::GetData();
  switch (ColoursOf(m_Frame.nOrderKind)) {
    case Colours::Buy: pDC->SetBkColor(kit.clrOrderPanelRed); return kit.hbrOrderPanelRed;
    case Colours::Sell: pDC->SetBkColor(kit.clrOrderPanelBlue); return kit.hbrOrderPanelBlue;
    case Colours::Modify: pDC->SetBkColor(kit.clrOrderPanelGreen); return kit.hbrOrderPanelGreen;
    case Colours::Cancel: pDC->SetBkColor(kit.clrOrderPanelOlive); return kit.hbrOrderPanelOlive;
    case Colours::Default: break;
  }
  return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}
