#pragma once
// The settings page of the main toolbar's button lists (Toolbar.ini): groups (lists)
// are created, renamed, deleted and chosen as the one the toolbar shows; screens picked
// in the screen search are added as buttons or into folders; folders are made, entries
// renamed, removed and reordered by drag and drop in the list tree.
//
// The page edits its own copy of the lists and its own short-name table; nothing is
// written before SaveSetting. The group edited is always the one the combo shows (the
// first list of that name, without regard to case); with none every edit does nothing.
#include "bars/settings/pages/group_trees.h"
#include "navigator/screensearch.h"
#include "navigator/shortnames.h"
#include "widgetplus/layout.h"

inline constexpr UINT kSetupMenuToolbarForm = 632;
inline constexpr UINT kToolbarPageGroupCombo = 470;
inline constexpr UINT kToolbarPageGroupMenuButton = 10149;
inline constexpr UINT kToolbarPageNameEdit = 440;
inline constexpr UINT kToolbarPageApplyName = 10150;
inline constexpr UINT kToolbarPageTree = 441;
inline constexpr UINT kToolbarPageAdd = 10151;
inline constexpr UINT kToolbarPageDelete = 444;
inline constexpr UINT kToolbarPageNewFolder = 445;
inline constexpr UINT kToolbarPageAddAll = 446;
inline constexpr UINT kToolbarPageSearchPlace = 426;
// Menu 636: sub-menu 0 the group menu, sub-menu 2 where an added screen goes.
inline constexpr UINT kToolbarPageMenus = 636;
inline constexpr UINT kToolbarPageNewGroup = 32992;
inline constexpr UINT kToolbarPageRenameGroup = 32994;
inline constexpr UINT kToolbarPageDeleteGroup = 32995;
inline constexpr UINT kToolbarPageAddAsButton = 33089;
inline constexpr UINT kToolbarPageAddToFolder = 33090;
// Messages shown.
inline constexpr UINT kToolbarPageNameTaken = 60718;    // a new group's name exists
inline constexpr UINT kToolbarPageBadName = 60704;      // an empty new name
inline constexpr UINT kToolbarPageRenameTaken = 60730;  // a new name any group has
inline constexpr UINT kToolbarPageAskDelete = 60333;
inline constexpr UINT kToolbarPageNoResults = 62613;

class CSetupMenuToolbar : public CFormWnd {
 public:
  CSetupMenuToolbar();
  ~CSetupMenuToolbar() override;

  // Fills the page from the user files (also done at its first display).
  void LoadSetting();
  // Fills the page from the factory Toolbar.ini, writing nothing.
  void LoadDefaultSetting();
  // Writes Toolbar.ini and the user short names; FALSE when either was not written, the
  // paths of those not written added to *pUnsaved (when given), one a line.
  BOOL SaveSetting(CString* pUnsaved = nullptr);
  // Deletes every list of the page's record.
  void FreeLists();

  // The index of the first list of that name (without regard to case), or -1.
  int FindList(LPCSTR lpszName) const;
  // The list the combo shows, or null.
  TOOLBAR_LIST* EditedList();
  // A folder's name cut to 8 bytes; a button's short name of its screen.
  CString GetLineCaption(LPCSTR lpszLine);
  // The caption of the line, cut to 8 bytes and trimmed, into the name box.
  void ShowCaption(LPCSTR lpszLine);

  // The edits, as the buttons and menus run them.
  void NewGroup();
  void RenameGroup();
  void DeleteGroup();
  void SelectGroup();
  void ApplyName();
  void Add();
  void AddScreen(BOOL bIntoFolder);
  void AddAll();
  void CreateFolder();
  void DeleteEntry();
  void RebuildListFromTree();

  TOOLBAR_INFO& Info() { return m_info; }
  CShortScreenName& ShortNames() { return m_shortNames; }
  int GetToolbarMode() const { return m_nToolbarMode; }

  // Enter anywhere on the page applies the name box.
  BOOL PreTranslateMessage(MSG* pMsg) override;

  CComboBox m_combo;
  CEdit m_edit;
  CToolbarListTree m_tree;
  CScreenSearch m_search;

 protected:
  // The name a group dialog gives (trimmed); FALSE when the user cancels.
  virtual BOOL AskGroupName(LPCSTR lpszInitial, CString& strName);
  // Pops sub-menu nSub of menu 636 up at the lower left corner of the button.
  virtual void PopupMenu(int nSub, UINT nButton);

  void DoDataExchange(CDataExchange* pDX) override;
  void OnInitialUpdate() override;
  void ResetInfo();
  void RefillTree();
  // Field 3 of every button line of the list becomes its screen's short name.
  void RefreshCaptions(TOOLBAR_LIST* pList);
  // The lists of m_info in the combo, the current one selected and the caption of its last
  // line (bSaved: the saved lists, whose captions are refreshed too) or first line in the
  // edit; the current list's index, 0 for none.
  int FillListCombo(bool bSaved);
  // The line index of the tree's selected entry in the edited list, or -1.
  int SelectedLine();
  CString ComboText() const;

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSysColorChange();
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnGroupMenu();
  afx_msg void OnNewGroup() { NewGroup(); }
  afx_msg void OnRenameGroup() { RenameGroup(); }
  afx_msg void OnDeleteGroup() { DeleteGroup(); }
  afx_msg void OnSelectGroup() { SelectGroup(); }
  afx_msg void OnApplyName() { ApplyName(); }
  afx_msg void OnAdd() { Add(); }
  afx_msg void OnAddAsButton() { AddScreen(FALSE); }
  afx_msg void OnAddToFolder() { AddScreen(TRUE); }
  afx_msg void OnDeleteEntry() { DeleteEntry(); }
  afx_msg void OnCreateFolder() { CreateFolder(); }
  afx_msg void OnAddAll() { AddAll(); }
  afx_msg LRESULT OnListSelected(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnListGetInfo(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnListMoved(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnListDblClk(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnOpenScreen(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  CButton m_buttons[7];  // group menu, apply name, add, delete, folder, add all; one spare
  TOOLBAR_INFO m_info;
  int m_nToolbarMode = 0;
  CShortScreenName m_shortNames;
  CImageList m_images;
};
