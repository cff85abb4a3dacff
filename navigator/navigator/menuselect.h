#pragma once
// CMenuSelectDlg: the choice of the user's menu, the base menu or one of the user menus
// of "\sysfiles\User\menu\". The choice is key Select_Menu of section Sel_Menu in
// ".\SysFiles\User\launcher.ini": empty or the base table's path for the base menu,
// else a user menu's name (its file name without ".tbl"). The current choice is drawn
// in the highlight colour; OK stores the selected item.
#include "navigator/common.h"
#include "widgetplus/lists.h"

class NAVIGATOR_API CMenuSelectDlg : public CDialog {
  DECLARE_DYNAMIC(CMenuSelectDlg)
 public:
  enum { IDD = 982, kListId = 517, kBaseMenuString = 63454 };

  explicit CMenuSelectDlg(CWnd* pParent = nullptr);
  ~CMenuSelectDlg() override;

  // The stored choice, and storing one (through the whole-file writer).
  static CString LoadSelectMenu();
  static BOOL StoreSelectMenu(const CString& strName);
  static CString LauncherFilePath() { return ".\\SysFiles\\User\\launcher.ini"; }

  // The base menu first, then the user menus in the master's order; the current choice
  // highlighted and, when an item's text is exactly the choice past the first, selected.
  void LoadMenuList();

  CSmartListBox m_list;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()
};
