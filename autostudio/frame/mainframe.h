#pragma once
// The studio's main frame: a toolkit MDI frame under the editor window class, which the
// terminal and the engine find it by. It keeps the reference tables for the whole run and
// takes the terminal's account list.
#include "autoshared/document.h"
#include "frame/panes.h"
#include "platform/afxbars.h"
#include "platform/afxwin.h"
#include "tables/referencetables.h"
#include <map>
#include <memory>

#include "toolkitpro.h"
#include "toolkitpro/xtpdockingpane.h"

namespace autostudio {

class CMainFrame : public CXTPMDIFrameWnd {
  DECLARE_DYNCREATE(CMainFrame)
 public:
  CMainFrame();
  ~CMainFrame() override;

  // The studio's frame, when one exists.
  static CMainFrame* Get();

  const CObjectInfoTable& GetObjectInfo() const { return m_objectInfo; }
  const COptionTable& GetOptionTable() const { return m_optionTable; }
  // A strategy window's strategy took another name (a save under a new name): the panes that
  // list it by name follow.
  void OnStrategyRenamed(LPCSTR lpszOldName, LPCSTR lpszNewName);
  const CAccountList& GetAccountList() const { return m_accounts; }
  CPaneNotices& GetPaneNotices() { return m_notices; }
  // The installation's user modules, read when the frame is made; the manager pane changes them.
  autoshared::_USER_MODULES& GetUserModules() { return m_userModules; }
  class CObjectInfoPane* GetObjectInfoPane();
  class CScreenDataPane* GetScreenDataPane();
  class CUserModulePane* GetUserModulePane();

  // The title: the base title alone without a ParentClass; with ParentName while a window
  // of that class of one of the system's programs exists; else with the first line of 60031.
  CString MakeTitle() const;
  // Writes the placement and the open strategies into the layout store (storing).
  void StoreLayout();
  // The tab caption as a strategy name: every '*' removed, trailing blanks cut.
  static CString StrategyNameOfCaption(const CString& caption);

  CXTPDockingPaneManager& GetDockingPaneManager() { return m_paneManager; }
  CXTPTabClientWnd& GetTabClient() { return m_wndTabClient; }
  // Shows the pane of a command 107 to 122, creating it docked right when absent.
  void ShowPane(UINT nID);
  // The editor view of the strategy whose tab caption, without '*' and trailing blanks, is
  // the name (case ignored); null for none.
  class CAutostudioView* FindStrategyView(LPCSTR lpszName);
  // The first strategy window in tab order rebuilds its user-module pane.
  void RefreshFirstUserModules();
  // Find in the strategy files: the dialog with the preset text, then the search.
  void FindInFiles(LPCSTR lpszPreset);
  // The search for the newest text of the find options, shown in their target pane.
  void SearchStrategyFiles();
  // Find-result pane 0 (118) or 1 (119).
  class CFindResultPane* GetFindResultPane(int nPane);
  // The strategy pane (107).
  class CStrategyPane* GetStrategyPane();
  // The output (116), error-log (117) and result (121) panes.
  class COutputPane* GetOutputPane();
  class CErrorLogPane* GetErrorLogPane();
  class CTabResultPane* GetResultPane();

  // Registers the editor window class (double clicks, icon 150); FALSE without a class.
  static BOOL RegisterEditorClass(LPCSTR lpszClass);

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  void OnUpdateFrameTitle(BOOL bAddToTitle) override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg BOOL OnCopyData(CWnd* pWnd, COPYDATASTRUCT* pCopyDataStruct);
  afx_msg void OnDestroy();
  afx_msg void OnClose();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnShowPane(UINT nID);
  afx_msg void OnFindInFiles();
  afx_msg LRESULT OnDockingPaneNotify(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnStrategyAdded(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnStartWarning(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnBarControls(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnCreateControl(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnControlNotify(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  CObjectInfoTable m_objectInfo;
  COptionTable m_optionTable;
  CString m_strStartWarning;
  CAccountList m_accounts;
  autoshared::_USER_MODULES m_userModules;
  BOOL CreateDockingPanes();
  void ExchangePaneLayout();

  BOOL CreateCommandBars();

  CPaneNotices m_notices;
  CXTPTabClientWnd m_wndTabClient;
  CXTPDockingPaneManager m_paneManager;
  std::map<UINT, std::unique_ptr<CWnd>> m_paneWindows;
  CStatusBar m_wndStatusBar;
  CString m_strBaseTitle;
  CString m_strParentName;
  CString m_strParentClass;
};

}  // namespace autostudio
