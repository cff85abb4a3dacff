#pragma once
// The result pane (121): query results and item lists as tables, one tree grid per sheet
// tab, a second table of a name replacing the first.
#include <memory>
#include <vector>

#include "hierview.h"
#include "panes/resultfile.h"
#include "controls/panetoolbar.h"
#include "platform/afxwin.h"
#include "toolkitpro/xtexceltabctrl.h"

namespace autostudio {

class CTabResultPane : public CWnd {
 public:
  CTabResultPane();
  ~CTabResultPane() override;
  BOOL Create(CWnd* pParent, UINT nID);

  // Notice 2007: the result file named, read whole, shown and deleted. A path that is no
  // result file is ignored; a file that cannot be opened shows nothing and stays; a damaged
  // one shows nothing, stays, and the output pane names it with the reason. TRUE when shown.
  BOOL ShowResultFile(LPCSTR lpszPath);
  // Notice 2008: an item list in memory, shown in the tab "A - B".
  BOOL ShowItemList(const void* pData, size_t nSize);
  // Commands 500 and 501 on the current tab.
  void ClearCurrentTab();
  void RemoveCurrentTab();

  int GetTabCount() const { return m_wndTabs.GetItemCount(); }
  CXTExcelTabCtrl& GetTabs() { return m_wndTabs; }
  // The grid of a tab; null for none.
  CTreeGridCtrl* GetGrid(int nTab) const;
  CPaneToolBar& GetToolBar() { return m_wndToolBar; }

 protected:
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg void OnClearTab();
  afx_msg void OnRemoveTab();
  DECLARE_MESSAGE_MAP()

 private:
  // The tab of the name (case ignored) emptied and selected, or a new one at the end.
  CTreeGridCtrl* TakeTab(const CString& strName);
  void Damaged(const CString& strWhat, const CString& strWhy);
  void UpdateButtons();

  CPaneToolBar m_wndToolBar;
  CXTExcelTabCtrl m_wndTabs;
  std::vector<std::unique_ptr<CTreeGridCtrl>> m_grids;  // in tab order
};

}  // namespace autostudio
