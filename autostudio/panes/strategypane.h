#pragma once
// The strategy pane (107): a tool bar over the strategy tree. Its commands create, open,
// copy, rename and delete strategies, create, rename and delete groups, and take in the
// strategy files the list lacks; a double click on a strategy opens it.
#include "panes/strategytree.h"
#include "platform/afxbars.h"
#include "platform/afxwin.h"

namespace autostudio {

class CStrategyPane : public CWnd {
 public:
  // A child of the parent; hStudio is the studio's main window, named in every notice.
  BOOL Create(CWnd* pParent, UINT nID, HWND hStudio);

  // The tree's AddStrategy: the path joins the list unless its name is listed.
  BOOL AddStrategy(LPCSTR lpszPath, BOOL bEdit) { return m_wndTree.AddStrategy(lpszPath, bEdit); }
  BOOL SelectStrategy(LPCSTR lpszName) { return m_wndTree.SelectStrategy(lpszName); }
  CStrategyTreeCtrl& GetTree() { return m_wndTree; }
  CToolBar& GetToolBar() { return m_wndToolBar; }

  // Whether a command 200 to 208 can run with the tree's selection.
  BOOL IsCommandEnabled(UINT nID) const;
  // The commands' work.
  void NewGroup();
  void CopyStrategy();
  void OpenSelected();

  // The commands 200 to 208 (its tool bar, and the main frame routes them here too).
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

 protected:
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnTreeDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  void RunCommand(UINT nID);

  CStrategyTreeCtrl m_wndTree;
  CToolBar m_wndToolBar;
  int m_nGroupCounter = 0;  // numbers new groups for the pane's life
};

}  // namespace autostudio
