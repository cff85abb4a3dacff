#pragma once
// The strategy window's user-module pane (132): the installation's function objects and
// functions under their two groups, each with a check box; the ticked ones are the modules the
// strategy uses. A double click writes a call of the module at the editor's caret and ticks it.
#include "autoshared/document.h"
#include "hierview.h"
#include "platform/afxwin.h"

class CXTPPropExchangeXMLNode;

namespace autostudio {

class CScriptUserModulePane : public CWnd {
 public:
  // The pane shows the window's module list, which ReloadModules replaces.
  BOOL Create(CWnd* pParent, autoshared::_USER_MODULES* pModules);
  // A module's box: read, or ticked (never cleared).
  int GetModuleCheck(CTreeGridItem* pItem) const;
  void SetModuleCheck(CTreeGridItem* pItem);
  int IsUsingUserModule(autoshared::_USER_MODULE* pModule) const;
  void SetUsingUserModule(autoshared::_USER_MODULE* pModule);
  // The list again as a copy of the studio's (after the manager changed it), the ticked names
  // ticked again; the strategy is marked modified when a ticked module is gone.
  void ReloadModules();
  void RefreshUserModules() { ReloadModules(); }
  // The call a double click writes: "new " for a function object, the name, and the
  // parameter names in parentheses when there are any.
  static CString CallText(const autoshared::_USER_MODULE& module);
  // Writes the call of the item's module and ticks it; FALSE for a group or no module.
  BOOL InsertModuleCall(CTreeGridItem* pItem);
  // Col0Width and Col1Width of the section ChildFrame_Pane_ScriptUserModule.
  void ExchangeSettings(CXTPPropExchangeXMLNode* pSection);
  CTreeGridItem* GetGroupItem(int nKind) const { return nKind == 0 ? m_pObjects : m_pFunctions; }
  CTreeGridCtrl& GetGrid() { return m_wndGrid; }

 protected:
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnGridDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnGridCheckChanged(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  void BuildTree();
  autoshared::_USER_MODULE* ModuleOf(CTreeGridItem* pItem) const;
  void MarkModified();
  class CAutostudioView* View() const;

  autoshared::_USER_MODULES* m_pModules = nullptr;
  CFrameWnd* m_pOwner = nullptr;  // the strategy window
  CTreeGridCtrl m_wndGrid;
  CImageList m_images;
  CTreeGridItem* m_pObjects = nullptr;
  CTreeGridItem* m_pFunctions = nullptr;
};

}  // namespace autostudio
