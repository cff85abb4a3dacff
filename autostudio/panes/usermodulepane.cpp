// The user-module manager pane.
#include "panes/usermodulepane.h"

#include "controls/panetoolbar.h"

#include <algorithm>
#include <memory>

#include "app/settings.h"
#include "dialogs/usermoduledlg.h"
#include "frame/mainframe.h"
#include "panes/moduletree.h"
#include "panes/objectinfopane.h"
#include "properties/scriptitems.h"
#include "toolkitpro/xtppropexchange.h"
#include "panes/panehost.h"

namespace autostudio {

namespace {

using namespace moduletree;

constexpr UINT kToolBarResource = 164;
constexpr DWORD kGridStyle = 0xE7FDE9;

CUserModulePane::DialogRunner& Runner() {
  static CUserModulePane::DialogRunner runner;
  return runner;
}

int CompareNames(LPCSTR a, LPCSTR b) {
  return ::CompareString(LOCALE_SYSTEM_DEFAULT, NORM_IGNOREWIDTH | SORT_STRINGSORT, a, -1, b, -1);
}

}  // namespace

void CUserModulePane::SetDialogRunner(DialogRunner runner) { Runner() = std::move(runner); }

BEGIN_MESSAGE_MAP(CUserModulePane, CWnd)
  ON_WM_SIZE()
  ON_WM_SETFOCUS()
  ON_COMMAND_RANGE(kNewFunctionObject, kReload, &CUserModulePane::OnCommandRange)
  ON_UPDATE_COMMAND_UI_RANGE(kEdit, kDelete, &CUserModulePane::OnUpdateModuleCommand)
END_MESSAGE_MAP()

BOOL CUserModulePane::Create(CWnd* pParent, UINT nID, autoshared::_USER_MODULES* pModules) {
  m_pModules = pModules;
  if (!panehost::CreateHost(*this, pParent, nID)) return FALSE;
  panehost::CreateToolBar(m_wndToolBar, *this, panehost::kTabStopBarStyle, panehost::kFrameBarID, kToolBarResource);
  if (!panehost::CreateGrid(m_wndGrid, *this, pParent, kGridWindowStyle, kGridID, kGridStyle)) return FALSE;
  if (LoadMaskedImages(m_images, kImagesBitmap)) m_wndGrid.SetImageList(&m_images);
  AddColumns(m_wndGrid);
  BuildTree();
  return TRUE;
}

void CUserModulePane::BuildTree() {
  AddGroups(m_wndGrid, &m_pObjects, &m_pFunctions);
  for (INT_PTR i = 0; m_pModules != nullptr && i < m_pModules->GetSize(); ++i) ShowModule(m_pModules->GetModule(i), TGI_LAST);
  m_wndGrid.Expand(m_pObjects, TVE_EXPAND);
  m_wndGrid.Expand(m_pFunctions, TVE_EXPAND);
}

void CUserModulePane::ShowModule(autoshared::_USER_MODULE* pModule, CTreeGridItem* pAfter) {
  if (AddModuleRow(m_wndGrid, m_pObjects, m_pFunctions, pModule, pAfter) == nullptr) return;
  ShowParameters(pModule);
}

void CUserModulePane::ShowParameters(autoshared::_USER_MODULE* pModule) {
  auto* item = static_cast<CTreeGridItem*>(pModule->pViewLink);
  for (INT_PTR i = 0; i < pModule->arParams.GetSize(); ++i) {
    const auto* parameter = static_cast<const autoshared::_USER_MODULE_PARAM*>(pModule->arParams.GetAt(i));
    CTreeGridItem* row = m_wndGrid.InsertItem(parameter->strName, kImageParameter, kImageParameter, item);
    m_wndGrid.SetItemText(row, parameter->strComment, 1);
  }
}

void CUserModulePane::RemoveParameters(autoshared::_USER_MODULE* pModule) {
  auto* item = static_cast<CTreeGridItem*>(pModule->pViewLink);
  while (CTreeGridItem* child = m_wndGrid.GetChildItem(item)) m_wndGrid.DeleteItem(child);
}

autoshared::_USER_MODULE* CUserModulePane::GetSelectedModule() const {
  return ModuleOfRow(m_wndGrid, m_pObjects, m_pFunctions, m_wndGrid.GetSelectedItem());
}

void CUserModulePane::AddModule(autoshared::_USER_MODULE* pModule) {
  INT_PTR at = 0;
  while (at < m_pModules->GetSize() && CompareNames(m_pModules->GetModule(at)->strName, pModule->strName) == CSTR_LESS_THAN)
    ++at;
  m_pModules->InsertAt(at, pModule);
  // After the nearest module of its kind before it in the list, else first of its group.
  CTreeGridItem* after = TGI_FIRST;
  for (INT_PTR i = at - 1; i >= 0; --i) {
    const autoshared::_USER_MODULE* before = m_pModules->GetModule(i);
    if ((before->nKind == 0) == (pModule->nKind == 0) && before->pViewLink != nullptr) {
      after = static_cast<CTreeGridItem*>(before->pViewLink);
      break;
    }
  }
  ShowModule(pModule, after);
  m_wndGrid.SelectItem(static_cast<CTreeGridItem*>(pModule->pViewLink));
  m_wndGrid.Expand(GetGroupItem(pModule->nKind), TVE_EXPAND);
}

void CUserModulePane::RemoveModule(autoshared::_USER_MODULE* pModule) {
  for (INT_PTR i = 0; i < m_pModules->GetSize(); ++i)
    if (m_pModules->GetModule(i) == pModule) {
      m_pModules->RemoveAt(i);
      break;
    }
  m_wndGrid.DeleteItem(static_cast<CTreeGridItem*>(pModule->pViewLink));
  pModule->pViewLink = nullptr;
}

INT_PTR CUserModulePane::RunDialog(CUserModuleDlg& dlg) { return Runner() ? Runner()(dlg) : dlg.DoModal(); }

void CUserModulePane::OfferModule(autoshared::_USER_MODULE* pModule) {
  std::unique_ptr<autoshared::_USER_MODULE> module(pModule);
  module->pViewLink = nullptr;
  CUserModuleDlg dlg(module.get(), *m_pModules, FALSE, this);
  if (RunDialog(dlg) != IDOK) return;
  AddModule(module.release());
  SaveModules();
}

void CUserModulePane::NewModule(int nKind) {
  auto* module = new autoshared::_USER_MODULE;
  module->nKind = nKind;
  OfferModule(module);
}

void CUserModulePane::CopySelected() {
  const autoshared::_USER_MODULE* selected = GetSelectedModule();
  if (selected == nullptr) return;
  auto* copy = new autoshared::_USER_MODULE(*selected);
  copy->strName.Format("%s_Copy", selected->strName.GetString());
  OfferModule(copy);
}

void CUserModulePane::EditSelected() {
  autoshared::_USER_MODULE* module = GetSelectedModule();
  if (module == nullptr) return;
  autoshared::_USER_MODULE edited(*module);
  CUserModuleDlg dlg(&edited, *m_pModules, TRUE, this);
  if (RunDialog(dlg) != IDOK) return;
  if (edited.strName != module->strName) {
    RemoveModule(module);
    *module = edited;
    module->pViewLink = nullptr;
    AddModule(module);
  } else {
    RemoveParameters(module);
    void* item = module->pViewLink;
    *module = edited;
    module->pViewLink = item;
    m_wndGrid.SetItemText(static_cast<CTreeGridItem*>(item), module->strComment, 1);
    ShowParameters(module);
  }
  SaveModules();
}

void CUserModulePane::DeleteSelected() {
  autoshared::_USER_MODULE* module = GetSelectedModule();
  if (module == nullptr) return;
  CString question;
  question.Format(StudioString(60030), module->strName.GetString());
  if (AfxMessageBox(question, MB_YESNO) != IDYES) return;
  RemoveModule(module);
  delete module;
  SaveModules();
}

BOOL CUserModulePane::SaveModules() {
  const BOOL saved = autoshared::SaveUserScriptModule(*m_pModules, Globals().strProgramFolder) == 1;
  if (CMainFrame* frame = CMainFrame::Get()) frame->RefreshFirstUserModules();
  return saved;
}

void CUserModulePane::ReloadModules() {
  if (AfxMessageBox(StudioString(60032), MB_YESNO) != IDYES) return;
  // A file that no longer reads (the reader has said why) leaves the list as it is.
  autoshared::_USER_MODULES loaded;
  CString why;
  if (!autoshared::LoadUserScriptModule(loaded, Globals().strProgramFolder, &why)) return;
  *m_pModules = loaded;
  m_wndGrid.DeleteAllItems();
  BuildTree();
}

void CUserModulePane::ExchangeSettings(CXTPPropExchangeXMLNode* pSection) { ExchangeColumnWidths(pSection, m_wndGrid, 2); }

void CUserModulePane::OnCommandRange(UINT nID) {
  switch (nID) {
    case kNewFunctionObject:
    case kNewFunction: NewModule(static_cast<int>(nID - kNewFunctionObject)); break;
    case kEdit: EditSelected(); break;
    case kCopy: CopySelected(); break;
    case kDelete: DeleteSelected(); break;
    case kSave: SaveModules(); break;
    case kReload: ReloadModules(); break;
    default: break;
  }
}

void CUserModulePane::OnUpdateModuleCommand(CCmdUI* pCmdUI) { pCmdUI->Enable(GetSelectedModule() != nullptr); }

void CUserModulePane::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  LayoutBelowToolBar(m_wndToolBar, m_wndGrid, cx, cy);
}

void CUserModulePane::OnSetFocus(CWnd*) {
  if (m_wndGrid.GetSafeHwnd() != nullptr) m_wndGrid.SetFocus();
}

}  // namespace autostudio
