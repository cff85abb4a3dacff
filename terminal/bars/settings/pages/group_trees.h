#pragma once
// The two trees of the settings dialog.
//
// CSetupGroupTree lists the setting pages of string 62722: field 0 the number of entries,
// then one field per entry, a level code and the caption:
//   0  a page at the current level (under the open group, else at the top)
//   1  a group at the current level; the entries that follow go under it
//   2  the last page of the open group, which closes after it
// Each item's data is the entry's index from 0; the top-level items are the base's root
// items, so MoveSelectItem selects any entry by its index. A click on an item sends
// WM_SETUP_GROUP_CLICKED to the parent.
//
// CToolbarListTree shows one button list of the parent's TOOLBAR_INFO (asked for with
// WM_TOOLBARLIST_GETINFO): folders at the top with their members under them, top-level
// buttons beside them. Each item's data is the index of its line in the list. Entries
// are moved by drag and drop; the parent then rebuilds the list from the tree.
//
// Both keep CScreenTreeCtrl's construction and virtuals but not its message handlers:
// their maps chain to the plain tree control.
#include "bars/toolbar/toolbar_lists.h"
#include "navigator/screentree.h"

// To the group tree's parent: wParam the item's text (LPCSTR), lParam the entry index.
inline constexpr UINT WM_SETUP_GROUP_CLICKED = 1596;
// From the list tree to its parent, each sent and answered at once:
//   1003 wParam the clicked entry's line (LPCSTR, "" without lines); result ignored
//   1004 no parameters; the parent's TOOLBAR_INFO*, or 0
//   1005 no parameters: the tree was reordered by a drop
//   1006 wParam the double-clicked entry's line (LPCSTR), lParam its line index
inline constexpr UINT WM_TOOLBARLIST_SELECTED = 1003;
inline constexpr UINT WM_TOOLBARLIST_GETINFO = 1004;
inline constexpr UINT WM_TOOLBARLIST_MOVED = 1005;
inline constexpr UINT WM_TOOLBARLIST_DBLCLK = 1006;

inline constexpr UINT kSetupGroupString = 62722;

// Images of both trees: folder and selected folder (0, 1), button and selected button
// (2, 3), from bitmap 9228, 15 x 15 with white transparent.
enum { kTreeFolderImage = 0, kTreeFolderSelImage = 1, kTreeButtonImage = 2, kTreeButtonSelImage = 3 };
BOOL MakeSetupTreeImages(CImageList& images);

class CSetupGroupTree : public CScreenTreeCtrl {
 public:
  CSetupGroupTree();
  ~CSetupGroupTree() override;

  using CScreenTreeCtrl::Create;
  // Creates the tree and fills it from string 62722; 0 when the window cannot be made.
  BOOL Create(const RECT& rect, CWnd* pParentWnd, UINT nID);
  // Fills the tree from a group string (the resource's text by default).
  void FillGroups(LPCSTR lpszGroups = nullptr);

 protected:
  afx_msg BOOL OnClickTree(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

  CImageList m_images;
};

class CToolbarListTree : public CScreenTreeCtrl {
 public:
  CToolbarListTree();
  ~CToolbarListTree() override;

  using CScreenTreeCtrl::Create;
  BOOL Create(const RECT& rect, CWnd* pParentWnd, UINT nID);
  // Refills the tree with list nList of the parent's record; empty when the parent has
  // no record, no lists or no such list. The last visible item is selected.
  void ShowList(int nList);
  int GetListIndex() const { return m_nListIndex; }

  // The text of a line's item: a folder's name cut to 8 bytes; for a button the first
  // four characters of its screen number, a blank and its caption cut to 8 bytes.
  // Trailing blanks removed.
  static CString ItemTextOf(LPCSTR lpszLine);

  // The drop of an item onto another (what the button release does after a drag):
  // FALSE, with nothing changed, for no target, the item itself, one of its members, or
  // a folder that already holds 99 members. Onto a top-level item the entry goes to the
  // top right after it, with its members; onto a member of a folder, a button goes into
  // that folder after the member and a folder goes to the top after that folder. The
  // moved item is selected and the parent told with WM_TOOLBARLIST_MOVED.
  BOOL DropItem(HTREEITEM hDragged, HTREEITEM hTarget);

  BOOL IsDragging() const { return m_bDragging != 0; }

 protected:
  TOOLBAR_INFO* ParentInfo() const;
  const TOOLBAR_LIST* ShownList() const;
  CString LineOf(HTREEITEM hItem) const;
  // The item under a client point when the point lies on its icon or label.
  HTREEITEM ItemOnLabel(CPoint point) const;
  // A copy of the item (and of its children) inserted under hParent after hAfter.
  HTREEITEM CopyItem(HTREEITEM hItem, HTREEITEM hParent, HTREEITEM hAfter);
  void EndDragging();

  afx_msg BOOL OnClickTree(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnNcPaint();
  DECLARE_MESSAGE_MAP()

  int m_nListIndex = -1;
  int m_bDragging = 0;
  CImageList* m_pDragImage = nullptr;
  HTREEITEM m_hDragItem = nullptr;
  HTREEITEM m_hDropTarget = nullptr;
  CImageList m_images;
};
