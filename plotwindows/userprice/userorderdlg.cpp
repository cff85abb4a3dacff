// CUserOrderSettingDlg: the user price settings of one half of a strategy's order block.
#include "plotwindows/userprice.h"

#include <algorithm>

#include "basekit/convert.h"

namespace {

constexpr UINT kOrderTypes = 8408;  // only the designated price is offered
constexpr UINT kTitles = 8415;      // entry | exit
constexpr UINT kBasePrices = 8416;
constexpr int kMinTicks = -10;
constexpr int kMaxTicks = 10;
constexpr int kSpinWidth = 18;
constexpr int kDropRoom = 120;  // height of a combo's list below its field

// The base prices offered, in order: (part of string 8416, price kind).
constexpr int kBaseChoices[][2] = {{0, 6}, {5, 17}, {6, 0}, {7, 12}};

void SelectByData(CComboBox& combo, int nData) {
  combo.SetCurSel(-1);
  for (int i = 0; i < combo.GetCount(); ++i)
    if (static_cast<int>(combo.GetItemData(i)) == nData) {
      combo.SetCurSel(i);
      return;
    }
}

// The selected item's data, or -1 without a selection.
int SelectedData(CComboBox& combo) {
  const int nSel = combo.GetCurSel();
  return nSel == CB_ERR ? -1 : static_cast<int>(combo.GetItemData(nSel));
}

}  // namespace

BEGIN_MESSAGE_MAP(CUserOrderSettingDlg, CDialog)
  ON_MESSAGE(WM_KICKIDLE, &CUserOrderSettingDlg::OnKickIdle)
  ON_CONTROL_RANGE(CBN_SELCHANGE, 10077, 10088, &CUserOrderSettingDlg::OnSelChange)
END_MESSAGE_MAP()

CUserOrderSettingDlg::CUserOrderSettingDlg(CWnd* pParent) : CDialog(kTemplate, pParent) {}
CUserOrderSettingDlg::~CUserOrderSettingDlg() = default;

BOOL CUserOrderSettingDlg::ColumnUsable(int side) const {
  if (m_bBothDirections) return TRUE;
  return side == kBuy ? m_nEntry != 0 : m_nEntry == 0;
}

BOOL CUserOrderSettingDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_grid.SetEntry(m_nEntry ? 1 : 0);
  m_grid.AttachGrid(this, kGridPlace);
  CFont* pFont = GetFont();
  for (int i = 0; i < 3; ++i)
    for (int side = kBuy; side <= kSell; ++side) CreateRow(side, i, pFont);
  SetWindowText(GetExtractSubString(kTitles, m_nEntry ? 0 : 1, '|'));
  UpdateStates();
  return TRUE;
}

void CUserOrderSettingDlg::CreateRow(int side, int i, CFont* pFont) {
  const int row = CUserOrderGrid::kFirstSettingRow + i;
  const ORDER_SETTING& setting = Setting(side, i);
  const DWORD comboStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST;

  CRect rc = m_grid.CellRect(TypeColumn(side), row);
  rc.DeflateRect(1, 1);
  rc.bottom += kDropRoom;
  CXTFlatComboBox& type = m_comboType[side][i];
  type.Create(comboStyle, rc, &m_grid, TypeComboID(side, i));
  type.SetFont(pFont);
  type.SetItemData(type.AddString(GetExtractSubString(kOrderTypes, 0, '|')), 0);
  SelectByData(type, setting.MarketFlag);

  rc = m_grid.CellRect(BaseColumn(side), row);
  rc.DeflateRect(1, 1);
  rc.bottom += kDropRoom;
  CXTFlatComboBox& base = m_comboBase[side][i];
  base.Create(comboStyle, rc, &m_grid, BaseComboID(side, i));
  base.SetFont(pFont);
  for (const auto& choice : kBaseChoices)
    base.SetItemData(base.AddString(GetExtractSubString(kBasePrices, choice[0], '|')), static_cast<DWORD_PTR>(choice[1]));
  SelectByData(base, setting.PriceKind);

  CRect cell = m_grid.CellRect(TickColumn(side), row);
  cell.DeflateRect(1, 1);
  CRect rcSpin(cell.right - kSpinWidth, cell.top, cell.right, cell.bottom);
  CRect rcEdit = cell;
  rcEdit.right -= kSpinWidth;
  rcEdit.DeflateRect(4, 2);
  CIntNumEditEX& ticks = m_editTicks[side][i];
  ticks.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_RIGHT | ES_AUTOHSCROLL, rcEdit, &m_grid, TickEditID(side, i));
  ticks.SetFont(pFont);
  ticks.SetLimits(kMinTicks, kMaxTicks);
  ticks.SetMinus(1);
  ticks.SetValue(std::clamp(static_cast<int>(setting.Ticks), kMinTicks, kMaxTicks));
  CSpinButtonCtrl& spin = m_spinTicks[side][i];
  spin.Create(WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS, rcSpin, &m_grid,
              SpinID(side, i));
  spin.SetRange32(kMinTicks, kMaxTicks);
  spin.SetBuddy(&ticks);
  spin.SetPos32(std::clamp(static_cast<int>(setting.Ticks), kMinTicks, kMaxTicks));
}

void CUserOrderSettingDlg::UpdateStates() {
  for (int side = kBuy; side <= kSell; ++side) {
    const BOOL bColumn = ColumnUsable(side);
    for (int i = 0; i < 3; ++i) {
      CXTFlatComboBox& type = m_comboType[side][i];
      CXTFlatComboBox& base = m_comboBase[side][i];
      if (type.m_hWnd == nullptr || base.m_hWnd == nullptr) continue;
      const BOOL bBase = bColumn && SelectedData(type) == 0;
      const BOOL bTicks = bBase && SelectedData(base) == 0;
      type.EnableWindow(bColumn);
      base.EnableWindow(bBase);
      m_editTicks[side][i].EnableWindow(bTicks);
      m_spinTicks[side][i].EnableWindow(bTicks);
      const COLORREF clrCell = ::GetSysColor(bTicks ? COLOR_WINDOW : COLOR_BTNFACE);
      if (m_clrTickCell[side][i] != clrCell) {
        m_clrTickCell[side][i] = clrCell;
        const int row = CUserOrderGrid::kFirstSettingRow + i;
        m_grid.QuickSetBackColor(TickColumn(side), row, clrCell);
        m_grid.RedrawCell(TickColumn(side), row);
      }
    }
  }
}

LRESULT CUserOrderSettingDlg::OnKickIdle(WPARAM, LPARAM) {
  UpdateStates();
  return 0;
}

void CUserOrderSettingDlg::OnSelChange(UINT) { UpdateStates(); }

void CUserOrderSettingDlg::OnOK() {
  for (int side = kBuy; side <= kSell; ++side)
    for (int i = 0; i < 3; ++i) {
      ORDER_SETTING& setting = Setting(side, i);
      // A combo without a selection leaves its value as it was.
      if (const int nType = SelectedData(m_comboType[side][i]); nType != -1) setting.MarketFlag = nType;
      if (const int nKind = SelectedData(m_comboBase[side][i]); nKind != -1) setting.PriceKind = nKind;
      setting.Ticks = m_editTicks[side][i].GetValue();
    }
  CDialog::OnOK();
}
