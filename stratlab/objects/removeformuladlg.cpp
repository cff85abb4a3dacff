// The removal dialog of applied formulas.
#include "stratlab/objects/removeformuladlg.h"

namespace {
constexpr UINT kTemplate = 15330;
constexpr UINT kList = 1001;
constexpr UINT kApplyAll = 1002;
}  // namespace

CRemoveFormulaDlg::CRemoveFormulaDlg(CPtrArray* pItems, CWnd* pParent)
    : CDefDlg(kTemplate, pParent), m_pItems(pItems), m_bApplyAll(1) {}

CRemoveFormulaDlg::~CRemoveFormulaDlg() = default;

BOOL CRemoveFormulaDlg::OnInitDialog() {
  CDefDlg::OnInitDialog();
  m_List.SubclassDlgItem(kList, this);
  for (INT_PTR i = 0; m_pItems != nullptr && i < m_pItems->GetSize(); ++i) {
    const auto* item = static_cast<const REMOVE_FORMULA_ITEM*>(m_pItems->GetAt(i));
    m_List.AddString(item != nullptr ? item->name : CString());
  }
  CheckDlgButton(kApplyAll, m_bApplyAll ? BST_CHECKED : BST_UNCHECKED);
  return TRUE;
}

void CRemoveFormulaDlg::OnOK() {
  for (INT_PTR i = 0; m_pItems != nullptr && i < m_pItems->GetSize(); ++i)
    if (auto* item = static_cast<REMOVE_FORMULA_ITEM*>(m_pItems->GetAt(i)))
      item->remove = m_List.GetCheck(static_cast<int>(i)) == 1 ? 1 : 0;
  m_bApplyAll = IsDlgButtonChecked(kApplyAll) == BST_CHECKED ? 1 : 0;
  CDefDlg::OnOK();
}
