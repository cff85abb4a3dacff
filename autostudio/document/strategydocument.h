#pragma once
// The strategy document, its window and its view. The window holds the strategy's data (the
// automation base's strategy, its script objects in order with the main object first, and
// the option-data and reference-data switches); the document reads the strategy file into
// it and the view's editor, and writes them back; the view is the script editor.
#include <memory>
#include <vector>

#include "autoshared/document.h"
#include "autoshared/objects.h"
#include "objects/spotobject.h"
#include "panes/scriptobjectpane.h"
#include "panes/scriptpropertypane.h"
#include "panes/scriptusermodulepane.h"
#include "platform/afxwin.h"
#include "toolkitpro/xtpdockingpane.h"
#include "toolkitpro/xtpsyntaxedit.h"
#include "view/scripteditorview.h"

namespace autostudio {

class CAutostudioDoc : public CXTPSyntaxEditDoc {
  DECLARE_DYNCREATE(CAutostudioDoc)
 public:
  BOOL OnOpenDocument(LPCSTR lpszPathName) override;
  BOOL OnSaveDocument(LPCSTR lpszPathName) override;
  // Save (a path) or save as (none: the strategy dialog asks); with bReplace the path
  // becomes the document's.
  BOOL DoSave(LPCSTR lpszPathName, BOOL bReplace = TRUE);
  // The strategy as its file holds it, into an open file (the verification's copy in memory);
  // FALSE when an object's check fails (it said why) or nothing could be written.
  BOOL WriteStrategy(CFile* pFile);
  // The name without the extension, " *" while modified.
  void SetTitle(LPCSTR lpszTitle) override;
  void SetModifiedFlag(BOOL bModified = TRUE) override;
  // The question before closing a modified strategy; Yes saves (asking for a name when it
  // has none) and closes only when the save succeeded.
  BOOL SaveModified() override;
  // The old engine's "Main::" and "<chart>::" as "Main_" and "<chart>_".
  static CString ConvertOlderScript(const CString& code, const std::vector<CString>& chartNames);

 protected:
  afx_msg void OnFileSave();
  afx_msg void OnFileSaveAs();
  DECLARE_MESSAGE_MAP()

 private:
  class CChildFrame* GetChildFrame() const;
  CAutostudioView* GetEditorView() const;
  // The objects past the ones not written, the editor's script, the switches and the used modules.
  BOOL CollectContent(autoshared::SPOT_STRATEGY_CONTENT& content);
};

class CChildFrame : public CMDIChildWnd, public autoshared::CBaseSpot {
  DECLARE_DYNCREATE(CChildFrame)
 public:
  CChildFrame();
  ~CChildFrame() override;

  // The object list: the main object first.
  const std::vector<std::unique_ptr<CSpotObject>>& GetObjects() const { return m_objects; }
  // A new object of the kind at a position (appended when negative), owned by this window;
  // null for a kind without a class.
  CSpotObject* CreateObject(int nKind, int nPosition = -1);
  std::vector<CSpotObject*> ObjectsOfKind(int nKind) const;
  void DeleteObject(CSpotObject* pObject);
  void DeleteAllObjects();
  BOOL IsObjectNameInUse(LPCSTR lpszName) const;
  // Whether an object already uses a value: 2701 a library's path, 2801 a database's DSN,
  // 2901 an Excel file's path; without regard to case.
  BOOL IsObjectValueInUse(UINT nItem, LPCSTR lpszValue) const;
  int m_nOptionData = 0;
  int m_nReferenceData = 0;

  int IsUsingUserModule(autoshared::_USER_MODULE* pModule) override;
  void SetUsingUserModule(autoshared::_USER_MODULE* pModule) override;
  CXTPDockingPaneManager& GetPaneManager() { return m_paneManager; }
  CScriptObjectPane& GetObjectPane() { return m_wndObjects; }
  CScriptPropertyPane& GetPropertyPane() { return m_wndProperties; }
  // The panes' commands (the object pane's 301 to 314, the property pane's sort orders)
  // before the window's own.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  // Strategy windows fill the tab area unless a stored state shows them otherwise.
  void ActivateFrame(int nCmdShow = -1) override;
  CScriptUserModulePane& GetUserModulePane() { return m_wndUserModules; }
  // The user-module pane rebuilds its list (after the modules were saved).
  void RefreshUserModules() { m_wndUserModules.RefreshUserModules(); }
  // The window's state in a section of the layout store, by the store's direction: the
  // placement, the pane layout.
  void ExchangeLayout(CXTPPropExchangeXMLNode* pSection);

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg LRESULT OnDockingPaneNotify(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTabIcon(WPARAM wParam, LPARAM lParam);
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnClose();
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  std::vector<std::unique_ptr<CSpotObject>> m_objects;
  CXTPDockingPaneManager m_paneManager;
  CScriptObjectPane m_wndObjects;
  CScriptPropertyPane m_wndProperties;
  CScriptUserModulePane m_wndUserModules;
  BOOL m_bLayoutApplied = FALSE;
};

}  // namespace autostudio
