#pragma once
// The toolkit's list, tree and date-time controls: the common controls with a sort arrow
// in the list's header, column sizing, and helpers for trees.
#include "toolkitex/xtglobals.h"

class TOOLKITEX_API CXTListCtrl : public CListCtrl {
  DECLARE_DYNAMIC(CXTListCtrl)
 public:
  CXTListCtrl();
  ~CXTListCtrl() override;

  // Fits a column (-1: every column) to the wider of its heading and its texts.
  void AutoSizeColumn(int nCol = -1);
  int GetColumnCount() const;
  // Sorts the rows by the texts of a column (numbers by value when both texts are
  // numbers); marks the column in the header.
  virtual BOOL SortColumn(int nCol, BOOL bAscending);
  int GetSortColumn() const { return m_nSortColumn; }
  BOOL IsSortAscending() const { return m_bSortAscending; }
  // A click on a heading sorts by it (again: the other way round).
  void EnableAutoSort(BOOL bEnable = TRUE) { m_bAutoSort = bEnable; }
  // Full-row selection and grid lines in one call.
  void SetExtendedListStyle(BOOL bFullRow, BOOL bGridLines);

 protected:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  DECLARE_MESSAGE_MAP()

 protected:
  int m_nSortColumn;
  BOOL m_bSortAscending;
  BOOL m_bAutoSort;
};

class TOOLKITEX_API CXTTreeCtrl : public CTreeCtrl {
  DECLARE_DYNAMIC(CXTTreeCtrl)
 public:
  CXTTreeCtrl();
  ~CXTTreeCtrl() override;

  // The first item under hParent (TVI_ROOT: the whole tree) whose text equals the text,
  // depth first; nullptr when none.
  HTREEITEM FindItem(LPCSTR lpszText, BOOL bCaseSensitive = FALSE, HTREEITEM hParent = TVI_ROOT);
  // The last item of the tree in display order, expanded or not.
  HTREEITEM GetLastItem(HTREEITEM hItem = nullptr);
  // The item after hItem in depth-first order, nullptr after the last.
  HTREEITEM GetNextItemDepthFirst(HTREEITEM hItem);
  int CountChildren(HTREEITEM hItem);
  void ExpandAll(HTREEITEM hItem = TVI_ROOT, UINT nCode = TVE_EXPAND);

  // An item's own text colour (drawn through custom draw); (COLORREF)-1 takes the tree's.
  void SetItemColor(HTREEITEM hItem, COLORREF color);
  COLORREF GetItemColor(HTREEITEM hItem) const;
  void SetItemBold(HTREEITEM hItem, BOOL bBold = TRUE);
  BOOL GetItemBold(HTREEITEM hItem) const;

 protected:
  afx_msg BOOL OnItemCustomDraw(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg BOOL OnItemDeleted(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

  CMap<void*, void*, COLORREF, COLORREF> m_itemColors;
};

class TOOLKITEX_API CXTDateTimeCtrl : public CDateTimeCtrl {
  DECLARE_DYNAMIC(CXTDateTimeCtrl)
 public:
  CXTDateTimeCtrl();
  ~CXTDateTimeCtrl() override;

 protected:
  DECLARE_MESSAGE_MAP()
};
