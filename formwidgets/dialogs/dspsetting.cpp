// The display-settings dialog of user-screen grids: list editing and the buttons' enabling.
#include "formwidgets/dspsetting.h"

#include <vector>

CScriptGridDSPSettingDlg::CScriptGridDSPSettingDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

BOOL CScriptGridDSPSettingDlg::Create(UINT nIDTemplate, CWnd* pParent) {
  return CDialog::Create(MAKEINTRESOURCE(nIDTemplate), pParent);
}

void CScriptGridDSPSettingDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kShownList, m_lstShown);
  DDX_Control(pDX, kOfferedList, m_lstOffered);
}

BEGIN_MESSAGE_MAP(CScriptGridDSPSettingDlg, CDialog)
  ON_BN_CLICKED(kAdd, &CScriptGridDSPSettingDlg::OnItemAdd)
  ON_BN_CLICKED(kInsert, &CScriptGridDSPSettingDlg::OnItemInsert)
  ON_BN_CLICKED(kDeleteAll, &CScriptGridDSPSettingDlg::OnItemDeleteAll)
  ON_BN_CLICKED(kDelete, &CScriptGridDSPSettingDlg::OnItemDelete)
  ON_LBN_DBLCLK(kOfferedList, &CScriptGridDSPSettingDlg::OnItemAdd)
  ON_LBN_DBLCLK(kShownList, &CScriptGridDSPSettingDlg::OnItemDelete)
  ON_BN_CLICKED(kTop, &CScriptGridDSPSettingDlg::OnItemTop)
  ON_BN_CLICKED(kUp, &CScriptGridDSPSettingDlg::OnItemUp)
  ON_BN_CLICKED(kDown, &CScriptGridDSPSettingDlg::OnItemDown)
  ON_BN_CLICKED(kBottom, &CScriptGridDSPSettingDlg::OnItemBottom)
  ON_UPDATE_COMMAND_UI(kTop, &CScriptGridDSPSettingDlg::OnUpdateBtn)
  ON_UPDATE_COMMAND_UI(kUp, &CScriptGridDSPSettingDlg::OnUpdateBtn)
  ON_UPDATE_COMMAND_UI(kDown, &CScriptGridDSPSettingDlg::OnUpdateBtn)
  ON_UPDATE_COMMAND_UI(kBottom, &CScriptGridDSPSettingDlg::OnUpdateBtn)
  ON_UPDATE_COMMAND_UI(kDelete, &CScriptGridDSPSettingDlg::OnUpdateBtn)
  ON_UPDATE_COMMAND_UI(kAdd, &CScriptGridDSPSettingDlg::OnUpdateOriListBtn)
  ON_UPDATE_COMMAND_UI(kInsert, &CScriptGridDSPSettingDlg::OnUpdateOriListBtn)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, &CScriptGridDSPSettingDlg::OnIdleUpdateCmdUI)
  ON_MESSAGE(WM_KICKIDLE, &CScriptGridDSPSettingDlg::OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

void CScriptGridDSPSettingDlg::NewItems(CStringArray& items) {
  const int count = m_lstOffered.GetCount();
  for (int i = 0; i < count; ++i) {
    if (m_lstOffered.GetSel(i) <= 0) continue;
    CString text;
    m_lstOffered.GetText(i, text);
    bool shown = false;
    for (int k = 0; k < m_lstShown.GetCount() && !shown; ++k) {
      CString other;
      m_lstShown.GetText(k, other);
      shown = other == text;  // exact text, case included
    }
    for (INT_PTR k = 0; k < items.GetSize() && !shown; ++k) shown = items[k] == text;
    if (!shown) items.Add(text);
  }
}

void CScriptGridDSPSettingDlg::ItemAdd() {
  CStringArray items;
  NewItems(items);
  for (INT_PTR k = 0; k < items.GetSize(); ++k) m_lstShown.AddString(items[k]);
}

void CScriptGridDSPSettingDlg::ItemInsert() {
  CStringArray items;
  NewItems(items);
  if (items.GetSize() == 0) return;
  int at = m_lstShown.GetCurSel();
  if (at < 0) at = 0;
  for (INT_PTR k = 0; k < items.GetSize(); ++k) m_lstShown.InsertString(at++, items[k]);
  if (at < m_lstShown.GetCount()) {
    m_lstShown.SetSel(at, TRUE);
    m_lstShown.SetCaretIndex(at);
  }
}

void CScriptGridDSPSettingDlg::ItemDeleteAll() { m_lstShown.ResetContent(); }

void CScriptGridDSPSettingDlg::ItemDelete() {
  const int selected = m_lstShown.GetSelCount();
  if (selected == LB_ERR || selected <= 0) return;
  std::vector<int> rows(static_cast<size_t>(selected));
  const int got = m_lstShown.GetSelItems(selected, rows.data());
  for (int k = got - 1; k >= 0; --k) m_lstShown.DeleteString(static_cast<UINT>(rows[static_cast<size_t>(k)]));
}

void CScriptGridDSPSettingDlg::MoveCurrent(int nTo) {
  const int from = m_lstShown.GetCurSel();
  if (from < 0 || from == nTo || nTo < 0 || nTo >= m_lstShown.GetCount()) return;
  CString text;
  m_lstShown.GetText(from, text);
  m_lstShown.DeleteString(static_cast<UINT>(from));
  m_lstShown.InsertString(nTo, text);
  m_lstShown.SetSel(nTo, TRUE);
  m_lstShown.SetCaretIndex(nTo);
}

void CScriptGridDSPSettingDlg::ItemTop() { MoveCurrent(0); }

void CScriptGridDSPSettingDlg::ItemUp() {
  const int at = m_lstShown.GetCurSel();
  if (at > 0) MoveCurrent(at - 1);
}

void CScriptGridDSPSettingDlg::ItemDown() {
  const int at = m_lstShown.GetCurSel();
  if (at >= 0 && at + 1 < m_lstShown.GetCount()) MoveCurrent(at + 1);
}

void CScriptGridDSPSettingDlg::ItemBottom() {
  if (m_lstShown.GetCount() > 0) MoveCurrent(m_lstShown.GetCount() - 1);
}

BOOL CScriptGridDSPSettingDlg::UpdateList1Button() {
  return m_lstShown.GetSafeHwnd() != nullptr && m_lstShown.GetSelCount() > 0;
}

BOOL CScriptGridDSPSettingDlg::UpdateList2Button() {
  return m_lstOffered.GetSafeHwnd() != nullptr && m_lstOffered.GetSelCount() > 0;
}

void CScriptGridDSPSettingDlg::OnUpdateBtn(CCmdUI* pCmdUI) { pCmdUI->Enable(UpdateList1Button()); }

void CScriptGridDSPSettingDlg::OnUpdateOriListBtn(CCmdUI* pCmdUI) { pCmdUI->Enable(UpdateList2Button()); }

LRESULT CScriptGridDSPSettingDlg::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
  UpdateDialogControls(this, FALSE);
  return 0;
}
