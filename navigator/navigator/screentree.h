#pragma once
// CScreenTreeCtrl: the screen menu as folders and screens. A 'P' record opens a folder
// down to its 'X'; 'N' and 'W' records are screens ("NNNN name"); records the user may
// not see are left out. Each item's data is its record's index in the main menu table,
// or, for the added tables (user-made screens, script screens), the main table's count
// plus the index in its own table. A screen outside every folder stands at the root.
//
// In make mode (the menu editor's) the tree shows the symbol master's total menu, lets
// a screen be dragged out of it (payload kind 1000, navigator/dragdrop.h) and releases
// the total menu when it goes. The tree is never a drop target.
#include <set>
#include <vector>

#include "navigator/common.h"
#include "navigator/dragdrop.h"
#include "platform/afxcmn.h"
#include "symboltable/symboltable.h"

class NAVIGATOR_API CScreenTreeCtrl : public CTreeCtrl {
  DECLARE_DYNAMIC(CScreenTreeCtrl)
 public:
  // Folder, selected folder, screen, selected screen: 15 x 15 images masked with white.
  enum { kImageBitmap = 9228, kImageSize = 15 };

  CScreenTreeCtrl();
  ~CScreenTreeCtrl() override;

  // Before Create: a = 1 adds the user-made screens, d = 1 the script screens; b and c
  // have no effect.
  void AddOtherMenu(int a, int b, int c, int d);
  void SetMakeMode(int bMake) { m_bMakeMode = bMake; }
  int GetMakeMode() const { return m_bMakeMode; }

  using CTreeCtrl::Create;
  // Creates the window, loads the menu it shows when that is empty, and fills it; 1, or
  // 0 when the window cannot be created.
  virtual BOOL Create(const RECT& rect, CWnd* pParentWnd, UINT nID, BOOL bImages, BOOL bCheckBoxes,
                      BOOL bDblClkOpen);
  // Fills the tree from the menu tables; a second call refills it.
  void FillMenuList();

  // Sets the check state of every descendant (an item without children is left alone).
  void SetChkChild(HTREEITEM hItem, BOOL bCheck);
  // Adds the checked and unchecked descendants to the counters.
  void GetCheckCnt(HTREEITEM hItem, int& nChecked, int& nUnchecked);
  // Depth first from the item: the first item with that data (or exact text) is
  // selected, scrolled into view and returned; NULL when none.
  HTREEITEM FindData(HTREEITEM hItem, DWORD dwData);
  HTREEITEM FindData(HTREEITEM hItem, CString strText);
  // FindData on each root item in order until one finds the item.
  HTREEITEM MoveSelectItem(DWORD dwData);
  HTREEITEM MoveSelectItem(CString strText);

  bool IsFolder(HTREEITEM hItem) const { return m_folders.count(hItem) != 0; }
  const std::vector<HTREEITEM>& GetRootItems() const { return m_rootItems; }

 protected:
  // The tables the tree shows: the main menu's, or the total menu's in make mode.
  MAINMENU_INFO* Tables() const;
  // The total-menu record of a screen item; NULL for a folder or an unknown number.
  MAINMENU* DragRecord(HTREEITEM hItem) const;

  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg BOOL OnClickTree(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

  // Kept by the derived trees as well.
 protected:
  BOOL m_bImages = FALSE;
  BOOL m_bCheckBoxes = FALSE;
  BOOL m_bDblClkOpen = FALSE;
  int m_nOther[4] = {0, 0, 0, 0};
  int m_bMakeMode = 0;
  std::vector<HTREEITEM> m_rootItems;  // root items in insertion order
  std::set<HTREEITEM> m_folders;
  CImageList m_imageList;
  CMenuOleDragDropTarget m_dropTarget;  // held, never registered
};
