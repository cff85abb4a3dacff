#pragma once
// The settings page of the menu-bar entries: the visible main menu as a check-box tree,
// whose ticks are written to Usermenulist.ini (bars/settings/pages/user_menu_list.h).
//
// A tick follows the tree: clicking a box gives every entry below the clicked one the new
// state, and each popup above it is ticked when the new state is ticked or another of its
// children is, else unticked.
#include "terminal.h"
#include "toolkitex/xtlists.h"
#include "widgetplus/layout.h"

struct MAINMENU;
class CProfileWriter;

inline constexpr UINT kSetupMenuListForm = 631;
inline constexpr UINT kMenuListTree = 427;
inline constexpr UINT kMenuListPresetAll = 428;
inline constexpr UINT kMenuListPresetStock = 429;
inline constexpr UINT kMenuListPresetFutures = 10147;
inline constexpr UINT kMenuListStateBitmap = 804;
// State images of the tree.
inline constexpr int kMenuListShownImage = 1;
inline constexpr int kMenuListHiddenImage = 2;

// One entry of the tree, made from a menu record.
struct MENU_LIST_ITEM {
  CString strName;      // the 40 name characters, trailing blanks removed
  char cKind = 0;       // the record's kind letter
  char cKind2 = 0;      // its second kind letter
  CString strScreenNo;  // the 4 number characters, trailing blanks removed
  int nShown = 0;       // 1 shown, 0 not
  CPtrArray children;   // MENU_LIST_ITEM*, in menu order
};

// Builds the tree's items from the symbol master's main menu.
class TERMINAL_API CMenuListManager : public CObject {
 public:
  CMenuListManager();
  ~CMenuListManager() override;

  // The visible records of the main menu, nested by their popups, without separators and
  // closing records; each screen's shown flag from the file, each popup's from its
  // children. Appends to items; the number of top-level items.
  int BuildMenuListItems(CPtrArray& items);

  // The item's children array (it is a member: always there).
  CPtrArray* CreateChildren(MENU_LIST_ITEM* pItem) { return pItem != nullptr ? &pItem->children : nullptr; }
  // Deletes the items of the array, from its end, with their children.
  void DeleteItems(CPtrArray& items);
  // Name, kinds and number from the record; shown from the file.
  void FillItem(MENU_LIST_ITEM* pItem, const MAINMENU* pRecord);
  // Renames a file of ".\SysFiles\User\" when the old one exists; a file error is thrown
  // as a CFileException. FALSE when there was nothing to rename.
  BOOL RenameUserFile(LPCSTR lpszOldName, LPCSTR lpszNewName);
};

class TERMINAL_API CMenuListTree : public CXTTreeCtrl {
  DECLARE_DYNAMIC(CMenuListTree)
 public:
  CMenuListTree();
  ~CMenuListTree() override;

  // Inserts the items last under hParent (their children below them) and empties the
  // array; the tree owns them from then on.
  void FillMenuListTree(HTREEITEM hParent, CPtrArray& items);
  // 0 ticks everything, 1 the screens of the stock set, 2 those of the futures and
  // options set; an entry without a menu record keeps its tick at the top level and
  // takes the walk's below it.
  void SetMenuListPreset(int nPreset);
  // Writes every entry to the user copy in one replacement of the file and sets the write
  // flag; FALSE (the file as it was, its path in *pFailedFile when given) when the file
  // cannot be written.
  BOOL SaveMenuList(CString* pFailedFile = nullptr);
  void ClearWriteFlag() { m_bWrite = 0; }
  int GetWriteFlag() const { return m_bWrite; }

  BOOL IsShown(HTREEITEM hItem) const;
  void SetShown(HTREEITEM hItem, BOOL bShown);
  MENU_LIST_ITEM* GetEntry(HTREEITEM hItem) const;
  // A click on the state image of an item, as the tree's click handling does it.
  void ToggleFromClick(HTREEITEM hItem);

 protected:
  void InsertItems(HTREEITEM hParent, CPtrArray& items);
  void PresetChildren(HTREEITEM hParent, int nPreset, BOOL bCarried);
  BOOL PresetState(HTREEITEM hItem, int nPreset, BOOL bCarried, BOOL& bFound) const;
  void SetSubtree(HTREEITEM hItem, BOOL bShown);
  // Each entry below hParent, children before their parent.
  void WriteEntries(CProfileWriter& writer, HTREEITEM hParent);
  void DeleteEntries(HTREEITEM hParent);
  afx_msg void OnClick(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

  int m_bWrite;
};

class TERMINAL_API CSetupMenuList : public CFormWnd {
  DECLARE_DYNAMIC(CSetupMenuList)
 public:
  CSetupMenuList();
  ~CSetupMenuList() override;

  // The fill: the tree from the main menu and the file (first display does it).
  void FillTree();
  // The dialog's save (Apply and OK): SaveMenuList, the path not written added to
  // *pUnsaved (when given).
  BOOL SaveSettings(CString* pUnsaved = nullptr);
  // The dialog's reset: every entry ticked; nothing is read or written.
  void ResetToDefault();
  // The dialog's apply step clears the write flag right after the save.
  void ClearWriteFlag();

  CMenuListTree& Tree() { return m_tree; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnInitialUpdate() override;
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSysColorChange();
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnPresetAll();
  afx_msg void OnPresetStock();
  afx_msg void OnPresetFutures();
  DECLARE_MESSAGE_MAP()

  CMenuListTree m_tree;
  CMenuListManager m_manager;
  CImageList m_stateImages;
  CButton m_btnAll;
  CButton m_btnStock;
  CButton m_btnFutures;
};
