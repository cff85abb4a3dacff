// The removal dialog of a chart's formula objects and its grid.
#include "stratlab/objects/removeformuladlg.h"

#include "legacykit.h"
#include "stratlab/objects/formulachart.h"
#include "stratlab/objects/removelistlayout.h"

namespace {
constexpr UINT kGridPlaceholder = 10241;
constexpr UINT kHeadings = 62692;   // "类型|目录"
constexpr UINT kKindNames = 62693;  // "指标|策略|搜索|强调"
constexpr int kColCheck = 0, kColKind = 1, kColName = 2;
constexpr LONG kCheckStyle = 4096;

// Item nIndex of a '|'-separated text.
CString Item(const CString& strText, int nIndex) {
  CString item;
  AfxExtractSubString(item, strText, nIndex, '|');
  return item;
}
}  // namespace

const LONG CFormulaObjectGrid::kColumnShares[3] = {800, 2000, 6200};

CFormulaObjectGrid::CFormulaObjectGrid() : legacytable::CTablekitCtrl(0) {}
CFormulaObjectGrid::~CFormulaObjectGrid() = default;

CString CFormulaObjectGrid::GetKindName(int nKind) {
  int item = -1;
  // Kinds 152 and 153 share item 1, so a strategy and a simulation read the same. An unlisted kind
  // returns before the string is loaded, so the lookup never sees -1.
  switch (nKind) {
    case FORMULA_OBJECT_INDICATOR: item = 0; break;
    case FORMULA_OBJECT_STRATEGY:
    case FORMULA_OBJECT_SIMULATION: item = 1; break;
    case FORMULA_OBJECT_SHOWME: item = 2; break;
    case FORMULA_OBJECT_PAINTBAR: item = 3; break;
    default: return CString();
  }
  return Item(legacykit::LoadResString(kKindNames), item);
}

void CFormulaObjectGrid::OnSetup() {
  removelist::LayOut(*this, 3);
  const CString headings = legacykit::LoadResString(kHeadings);
  // Row -1 is the heading row. Column 1 takes item 0 of the headings and column 2 takes item 1;
  // the check box column gets no text.
  for (int col : {kColKind, kColName}) {
    QuickSetText(col, -1, Item(headings, col - 1));
    QuickSetAlignment(col, -1, legacytable::kAlignCenter | legacytable::kAlignVCenter);
  }
  const INT_PTR count = m_pList ? m_pList->GetSize() : 0;
  if (count > 0) {
    InitialGrid(static_cast<LONG>(count), -10);
    for (LONG row = 0; row < static_cast<LONG>(count); ++row) {
      auto* entry = static_cast<REMOVE_FORMULA_ITEM*>(m_pList->GetAt(row));
      QuickSetCellType(kColCheck, row, legacytable::kCheckBoxCellType);
      QuickSetCellTypeEx(kColCheck, row, kCheckStyle);
      QuickSetNumber(kColCheck, row, 0);
      QuickSetText(kColKind, row, entry ? GetKindName(entry->kind) : CString());
      QuickSetAlignment(kColKind, row, legacytable::kAlignLeft | legacytable::kAlignVCenter);
      CUGCell cell;
      GetCell(kColName, row, &cell);
      cell.SetText(entry ? entry->name : CString());
      cell.SetAlignment(legacytable::kAlignLeft | legacytable::kAlignVCenter);
      // The entry travels in the name cell's param, so CollectTicked can still find it by row
      // after emptying the list. A null entry gets a row too, with blank texts.
      cell.SetParam(reinterpret_cast<LONG_PTR>(entry));
      SetCell(kColName, row, &cell);
    }
  }
  AdjustComponentSizes();
  ResizeColumn(3, const_cast<LONG*>(kColumnShares), -1, -1);
  AdjustComponentSizes();
}

int CFormulaObjectGrid::OnCellTypeNotify(LONG nTypeId, int nCol, LONG nRow, LONG nMsg, LONG_PTR nParam) {
  // A check box change is answered here and does not reach the base class; other messages do.
  if (nMsg == UGCT_CHECKBOXSET) return 1;
  return legacytable::CTablekitCtrl::OnCellTypeNotify(nTypeId, nCol, nRow, nMsg, nParam);
}

int CFormulaObjectGrid::GetCheck(LONG nRow) {
  CUGCell cell;
  // A cell that cannot be read counts as unticked, and at OK that means its entry is deleted.
  if (GetCell(kColCheck, nRow, &cell) != UG_SUCCESS) return 0;
  return cell.GetNumber() != 0 ? 1 : 0;
}

void CFormulaObjectGrid::SetCheck(LONG nRow, int bTicked) { QuickSetNumber(kColCheck, nRow, bTicked ? 1 : 0); }

void CFormulaObjectGrid::CollectTicked() {
  if (m_pList == nullptr) return;
  // Emptying a CPtrArray drops the pointers but leaves the objects alive; the rows' entries are
  // then added back or deleted. With rows A, B and C and only B cleared, the list ends as A, C and
  // B is freed. B's cell still holds the old pointer, so this may run just once per filled grid.
  m_pList->RemoveAll();
  for (LONG row = 0; row < GetNumberRows(); ++row) {
    CUGCell cell;
    GetCell(kColName, row, &cell);
    auto* entry = reinterpret_cast<REMOVE_FORMULA_ITEM*>(cell.GetParam());
    if (entry == nullptr) continue;
    if (GetCheck(row))
      m_pList->Add(entry);
    else
      delete entry;
  }
}

CRemoveFormulaDlg::CRemoveFormulaDlg(CPtrArray* pItems, CWnd* pParent) : CDefDlg(IDD, pParent) {
  m_Grid.SetEntryList(pItems);
}

CRemoveFormulaDlg::~CRemoveFormulaDlg() = default;

BOOL CRemoveFormulaDlg::OnInitDialog() {
  CDefDlg::OnInitDialog();
  m_Grid.AttachGrid(this, kGridPlaceholder);
  return TRUE;
}

void CRemoveFormulaDlg::OnOK() {
  // The ticks are collected before the base call ends the dialog, so the caller finds the list
  // already reduced when DoModal returns.
  m_Grid.CollectTicked();
  CDialog::OnOK();
}
