// The strategy window's user-module pane.
#include "panes/scriptusermodulepane.h"

#include <algorithm>
#include <vector>

#include "frame/mainframe.h"
#include "panes/moduletree.h"
#include "panes/objectinfopane.h"
#include "properties/scriptitems.h"
#include "view/scripteditorview.h"
#include "panes/panehost.h"

namespace autostudio {

namespace {

using namespace moduletree;

constexpr DWORD kGridStyle = 0xE7FDE9 | TGS_CHECKBOXES;

}  // namespace

BEGIN_MESSAGE_MAP(CScriptUserModulePane, CWnd)
  ON_WM_SIZE()
  ON_WM_SETFOCUS()
  ON_NOTIFY(TGN_DBLCLK, kGridID, &CScriptUserModulePane::OnGridDoubleClick)
  ON_NOTIFY(TGN_CHECKCHANGED, kGridID, &CScriptUserModulePane::OnGridCheckChanged)
END_MESSAGE_MAP()

BOOL CScriptUserModulePane::Create(CWnd* pParent, autoshared::_USER_MODULES* pModules) {
  m_pModules = pModules;
  m_pOwner = DYNAMIC_DOWNCAST(CFrameWnd, pParent);
  if (!panehost::CreateHost(*this, pParent, 0)) return FALSE;
  if (!panehost::CreateGrid(m_wndGrid, *this, pParent, kGridWindowStyle, kGridID, kGridStyle)) return FALSE;
  // Without its images the pane stays empty.
  if (!LoadMaskedImages(m_images, kImagesBitmap)) return TRUE;
  m_wndGrid.SetImageList(&m_images);
  AddColumns(m_wndGrid);
  BuildTree();
  return TRUE;
}

void CScriptUserModulePane::BuildTree() {
  AddGroups(m_wndGrid, &m_pObjects, &m_pFunctions);
  for (CTreeGridItem* group : {m_pObjects, m_pFunctions}) m_wndGrid.SetItemTextBold(group, 0, TRUE);
  for (INT_PTR i = 0; m_pModules != nullptr && i < m_pModules->GetSize(); ++i) {
    autoshared::_USER_MODULE* module = m_pModules->GetModule(i);
    // This pane's module keeps no view link when its row could not be made.
    if (AddModuleRow(m_wndGrid, m_pObjects, m_pFunctions, module) == nullptr) module->pViewLink = nullptr;
  }
  m_wndGrid.Expand(m_pObjects, TVE_EXPAND);
  m_wndGrid.Expand(m_pFunctions, TVE_EXPAND);
}

autoshared::_USER_MODULE* CScriptUserModulePane::ModuleOf(CTreeGridItem* pItem) const {
  return ModuleOfRow(m_wndGrid, m_pObjects, m_pFunctions, pItem);
}

int CScriptUserModulePane::GetModuleCheck(CTreeGridItem* pItem) const {
  return m_wndGrid.IsItem(pItem) ? m_wndGrid.GetCheck(pItem) : 0;
}

void CScriptUserModulePane::SetModuleCheck(CTreeGridItem* pItem) {
  if (m_wndGrid.IsItem(pItem)) m_wndGrid.SetCheck(pItem, 1);
}

int CScriptUserModulePane::IsUsingUserModule(autoshared::_USER_MODULE* pModule) const {
  return pModule != nullptr ? GetModuleCheck(static_cast<CTreeGridItem*>(pModule->pViewLink)) : 0;
}

void CScriptUserModulePane::SetUsingUserModule(autoshared::_USER_MODULE* pModule) {
  if (pModule != nullptr) SetModuleCheck(static_cast<CTreeGridItem*>(pModule->pViewLink));
}

void CScriptUserModulePane::ReloadModules() {
  if (m_pModules == nullptr) return;
  std::vector<CString> ticked;
  for (INT_PTR i = 0; i < m_pModules->GetSize(); ++i)
    if (IsUsingUserModule(m_pModules->GetModule(i))) ticked.push_back(m_pModules->GetModule(i)->strName);
  if (CMainFrame* frame = CMainFrame::Get()) m_pModules->CopyModules(frame->GetUserModules());
  m_wndGrid.DeleteAllItems();
  m_pObjects = m_pFunctions = nullptr;
  if (m_wndGrid.GetColumnCount() > 0) BuildTree();
  size_t again = 0;
  for (INT_PTR i = 0; i < m_pModules->GetSize(); ++i) {
    autoshared::_USER_MODULE* module = m_pModules->GetModule(i);
    if (std::find(ticked.begin(), ticked.end(), module->strName) == ticked.end()) continue;
    SetUsingUserModule(module);
    ++again;
  }
  if (again < ticked.size()) MarkModified();
}

CString CScriptUserModulePane::CallText(const autoshared::_USER_MODULE& module) {
  CString text = module.nKind == 0 ? "new " : "";
  text += module.strName;
  if (module.arParams.GetSize() == 0) return text;
  text += "(";
  for (INT_PTR i = 0; i < module.arParams.GetSize(); ++i) {
    if (i > 0) text += ", ";
    text += static_cast<const autoshared::_USER_MODULE_PARAM*>(module.arParams.GetAt(i))->strName;
  }
  return text + ")";
}

BOOL CScriptUserModulePane::InsertModuleCall(CTreeGridItem* pItem) {
  autoshared::_USER_MODULE* module = ModuleOf(pItem);
  if (module == nullptr) return FALSE;
  if (CAutostudioView* view = View()) view->InsertScriptText(CallText(*module), FALSE);
  SetModuleCheck(pItem);
  return TRUE;
}

CAutostudioView* CScriptUserModulePane::View() const {
  return m_pOwner != nullptr ? DYNAMIC_DOWNCAST(CAutostudioView, m_pOwner->GetActiveView()) : nullptr;
}

void CScriptUserModulePane::MarkModified() {
  if (CAutostudioView* view = View()) view->MarkModified();
}

void CScriptUserModulePane::ExchangeSettings(CXTPPropExchangeXMLNode* pSection) {
  ExchangeColumnWidths(pSection, m_wndGrid, 2);
}

void CScriptUserModulePane::OnGridDoubleClick(NMHDR* pNMHDR, LRESULT* pResult) {
  InsertModuleCall(reinterpret_cast<NMTREEGRID*>(pNMHDR)->pItem);
  *pResult = 0;
}

void CScriptUserModulePane::OnGridCheckChanged(NMHDR*, LRESULT* pResult) {
  MarkModified();
  *pResult = 0;
}

void CScriptUserModulePane::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (m_wndGrid.GetSafeHwnd() != nullptr) m_wndGrid.MoveWindow(0, 0, cx, cy);
}

void CScriptUserModulePane::OnSetFocus(CWnd*) {
  if (m_wndGrid.GetSafeHwnd() != nullptr) m_wndGrid.SetFocus();
}

}  // namespace autostudio
