#pragma once
// The user-module manager pane (110): the installation's function objects and functions under
// their two groups, each with its parameters, and the commands that make, edit, copy, delete,
// save and reload them. Every change is saved at once, and the first strategy window then
// rebuilds its module pane.
#include <functional>

#include "autoshared/document.h"
#include "hierview.h"
#include "platform/afxbars.h"
#include "platform/afxwin.h"

class CXTPPropExchangeXMLNode;

namespace autostudio {

class CUserModuleDlg;

class CUserModulePane : public CWnd {
 public:
  enum Command : UINT { kNewFunctionObject = 601, kNewFunction = 602, kEdit = 603, kCopy = 604, kDelete = 605,
                        kSave = 606, kReload = 607 };
  // How the pane runs its module dialog: IDOK when the module was accepted. DoModal unless set.
  using DialogRunner = std::function<INT_PTR(CUserModuleDlg&)>;
  static void SetDialogRunner(DialogRunner runner);

  // The pane shows and changes the list (the studio's, which the frame keeps).
  BOOL Create(CWnd* pParent, UINT nID, autoshared::_USER_MODULES* pModules);
  // Col0Width and Col1Width of the section Pane_UserModule (100 when absent).
  void ExchangeSettings(CXTPPropExchangeXMLNode* pSection);

  // The commands, as the tool bar sends them.
  void NewModule(int nKind);
  void EditSelected();
  void CopySelected();
  void DeleteSelected();
  BOOL SaveModules();
  void ReloadModules();
  // The module of the selected item; null when the selection is no module.
  autoshared::_USER_MODULE* GetSelectedModule() const;
  CTreeGridItem* GetGroupItem(int nKind) const { return nKind == 0 ? m_pObjects : m_pFunctions; }
  CTreeGridCtrl& GetGrid() { return m_wndGrid; }
  CToolBar& GetToolBar() { return m_wndToolBar; }

 protected:
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnCommandRange(UINT nID);
  afx_msg void OnUpdateModuleCommand(CCmdUI* pCmdUI);
  DECLARE_MESSAGE_MAP()

 private:
  void BuildTree();
  void ShowModule(autoshared::_USER_MODULE* pModule, CTreeGridItem* pAfter);
  void ShowParameters(autoshared::_USER_MODULE* pModule);
  void RemoveParameters(autoshared::_USER_MODULE* pModule);
  // Into the sorted list and the tree; selected, its group expanded.
  void AddModule(autoshared::_USER_MODULE* pModule);
  void RemoveModule(autoshared::_USER_MODULE* pModule);
  // A new or copied module through the dialog; added and saved when accepted, else freed.
  void OfferModule(autoshared::_USER_MODULE* pModule);
  INT_PTR RunDialog(CUserModuleDlg& dlg);

  autoshared::_USER_MODULES* m_pModules = nullptr;
  CToolBar m_wndToolBar;
  CTreeGridCtrl m_wndGrid;
  CImageList m_images;
  CTreeGridItem* m_pObjects = nullptr;
  CTreeGridItem* m_pFunctions = nullptr;
};

}  // namespace autostudio
