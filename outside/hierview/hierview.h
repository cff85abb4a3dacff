#pragma once
// The tree-grid control: a tree whose items carry one text per column under a header, with
// images, per-cell colour, boldness and data, check boxes, expanding and selection. Its
// notifications go as WM_NOTIFY (an NMTREEGRID) to the message sender, or to the parent when
// none is set.
#include <memory>
#include <unordered_set>
#include <vector>

#include "platform/afxcmn.h"
#include "platform/afxgdi.h"
#include "platform/afxwin.h"

#ifndef HIERVIEW_API
#define HIERVIEW_API PLATFORM_EXPORT
#endif

// Grid style bits (SetStyle); the other bits of a style are kept and mean nothing here.
constexpr DWORD TGS_HORZLINES = 0x00000001;      // a line under each row
constexpr DWORD TGS_VERTLINES = 0x00000008;      // a line right of each column
constexpr DWORD TGS_HASBUTTONS = 0x00010000;     // a box to expand items with children
constexpr DWORD TGS_HASLINES = 0x00020000;       // dotted lines from parents to children
constexpr DWORD TGS_LINESATROOT = 0x00040000;    // top-level items get buttons and lines too
constexpr DWORD TGS_CHECKBOXES = 0x00080000;     // a check box before each item
constexpr DWORD TGS_FULLROWSELECT = 0x00800000;  // the selection covers the whole row
constexpr DWORD TGS_MULTISELECT = 0x04000000;    // Ctrl+click adds to the selection

// Column format bits (InsertColumn): the cells' alignment; left without one.
constexpr DWORD TGCF_LEFT = 0x0100;
constexpr DWORD TGCF_RIGHT = 0x0200;
constexpr DWORD TGCF_CENTER = 0x0400;

// Notification codes.
constexpr UINT TGN_SELCHANGED = 0u - 1101u;    // pItem: the newly selected item (null: none)
constexpr UINT TGN_DBLCLK = 0u - 1102u;        // pItem, nColumn: the double-clicked cell (or Return)
constexpr UINT TGN_CHECKCHANGED = 0u - 1103u;  // pItem, nCheck: the new state

// Insert-after values besides an item: first or last among the siblings.
class CTreeGridItem;
inline CTreeGridItem* const TGI_FIRST = reinterpret_cast<CTreeGridItem*>(static_cast<intptr_t>(-0x0FFFF));
inline CTreeGridItem* const TGI_LAST = reinterpret_cast<CTreeGridItem*>(static_cast<intptr_t>(-0x0FFFE));

struct NMTREEGRID {
  NMHDR hdr;
  CTreeGridItem* pItem;
  int nColumn;  // -1 when no column applies
  int nCheck;
};

// One item of a tree grid; a handle that stays valid until the item is deleted.
class HIERVIEW_API CTreeGridItem {
 public:
  CTreeGridItem(const CTreeGridItem&) = delete;
  CTreeGridItem& operator=(const CTreeGridItem&) = delete;

 private:
  CTreeGridItem() = default;
  struct Cell {
    CString text;
    DWORD_PTR data = 0;
    COLORREF color = CLR_DEFAULT;
    bool bold = false;
  };
  Cell& CellAt(int nColumn);
  const Cell* FindCell(int nColumn) const;

  CTreeGridItem* m_pParent = nullptr;
  CTreeGridItem* m_pFirstChild = nullptr;
  CTreeGridItem* m_pLastChild = nullptr;
  CTreeGridItem* m_pPrev = nullptr;
  CTreeGridItem* m_pNext = nullptr;
  std::vector<Cell> m_cells;
  DWORD_PTR m_data = 0;
  int m_nImage = -1;
  int m_nSelectedImage = -1;
  UINT m_nState = 0;  // TVIS_SELECTED, TVIS_EXPANDED, TVIS_BOLD
  int m_nCheck = 0;
  friend class CTreeGridCtrl;
};

class HIERVIEW_API CTreeGridCtrl : public CWnd {
  DECLARE_DYNAMIC(CTreeGridCtrl)

 public:
  CTreeGridCtrl();
  ~CTreeGridCtrl() override;

  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  // The previous grid style.
  DWORD SetStyle(DWORD dwGridStyle);
  DWORD GetGridStyle() const { return m_dwGridStyle; }
  void SetImageList(CImageList* pImageList);
  CImageList* GetImageList() const { return m_pImageList; }
  void SetMsgSender(CWnd* pSender) { m_pMsgSender = pSender; }
  CWnd* GetMsgSender() const { return m_pMsgSender; }

  // Columns. The column's index; -1 on failure. A width of -1 fits the cells, -2 the cells
  // and the title.
  int InsertColumn(LPCSTR lpszTitle, DWORD dwFormat, int nWidth, int nMinWidth = 0, int nReserved1 = 0,
                   int nReserved2 = 0);
  BOOL DeleteColumn(int nColumn);
  int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
  int GetColumnWidth(int nColumn) const;
  BOOL SetColumnWidth(int nColumn, int nWidth, int nReserved1 = 0, int nReserved2 = 0);
  CString GetColumnTitle(int nColumn) const;
  DWORD GetColumnFormat(int nColumn) const;

  // Items: a null parent is the top level; insert-after is an item of the parent, TGI_FIRST
  // or TGI_LAST (null counts as last). Null when the parent or the item after is not valid.
  CTreeGridItem* InsertItem(LPCSTR lpszText, CTreeGridItem* pParent = nullptr, CTreeGridItem* pAfter = TGI_LAST);
  CTreeGridItem* InsertItem(LPCSTR lpszText, int nImage, int nSelectedImage, CTreeGridItem* pParent = nullptr,
                            CTreeGridItem* pAfter = TGI_LAST);
  BOOL DeleteItem(CTreeGridItem* pItem);
  BOOL DeleteAllItems();
  BOOL SetItemText(CTreeGridItem* pItem, LPCSTR lpszText, int nColumn = 0);
  CString GetItemText(CTreeGridItem* pItem, int nColumn = 0) const;
  BOOL SetItemData(CTreeGridItem* pItem, DWORD_PTR dwData);
  BOOL SetItemData(CTreeGridItem* pItem, int nColumn, DWORD_PTR dwData);
  DWORD_PTR GetItemData(CTreeGridItem* pItem) const;
  DWORD_PTR GetItemData(CTreeGridItem* pItem, int nColumn) const;
  BOOL SetItemTextColor(CTreeGridItem* pItem, int nColumn, COLORREF clr);
  COLORREF GetItemTextColor(CTreeGridItem* pItem, int nColumn) const;
  BOOL SetItemTextBold(CTreeGridItem* pItem, int nColumn, BOOL bBold);
  BOOL GetItemTextBold(CTreeGridItem* pItem, int nColumn) const;
  // Image and selected image (-1: none); the other two are reserved.
  BOOL SetItemImage(CTreeGridItem* pItem, int nImage, int nSelectedImage, int nReserved1 = 0, int nReserved2 = 0);
  BOOL GetItemImage(CTreeGridItem* pItem, int& nImage, int& nSelectedImage) const;
  // TVIS_SELECTED, TVIS_EXPANDED and TVIS_BOLD.
  BOOL SetItemState(CTreeGridItem* pItem, UINT nState, UINT nStateMask);
  UINT GetItemState(CTreeGridItem* pItem, UINT nStateMask) const;
  // TVE_EXPAND, TVE_COLLAPSE or TVE_TOGGLE; with bAll the item's whole subtree.
  BOOL Expand(CTreeGridItem* pItem, UINT nCode, int bAll = FALSE);
  // Selects the item alone (with bAdd, beside the others when the grid selects several) and
  // scrolls it into view, its parents expanded; null clears the selection. With bNotify the
  // message sender hears the change.
  BOOL SelectItem(CTreeGridItem* pItem, int bAdd = FALSE, int bNotify = FALSE);
  int GetCheck(CTreeGridItem* pItem) const;
  BOOL SetCheck(CTreeGridItem* pItem, int nCheck = 1);
  BOOL EnsureVisible(CTreeGridItem* pItem);

  // Navigation.
  CTreeGridItem* GetRootItem() const { return m_pFirst; }
  CTreeGridItem* GetChildItem(CTreeGridItem* pItem) const;
  CTreeGridItem* GetNextSiblingItem(CTreeGridItem* pItem) const;
  CTreeGridItem* GetPrevSiblingItem(CTreeGridItem* pItem) const;
  CTreeGridItem* GetParentItem(CTreeGridItem* pItem) const;
  BOOL ItemHasChildren(CTreeGridItem* pItem) const;
  // The first selected item in tree order.
  CTreeGridItem* GetSelectedItem() const;
  // The selected items in tree order.
  POSITION GetFirstSelectedItemPosition() const;
  CTreeGridItem* GetNextSelectedItem(POSITION& pos) const;
  // Every item, and the items a user sees (their parents expanded), in tree order.
  int GetCount() const { return static_cast<int>(m_items.size()); }
  int GetVisibleCount() const;
  CTreeGridItem* GetNextVisibleItem(CTreeGridItem* pItem) const;
  // The item and column under a client point; null on none.
  CTreeGridItem* HitTest(CPoint point, int* pColumn = nullptr) const;
  // A cell's rectangle in client coordinates; FALSE when the item is not shown.
  BOOL GetItemRect(CTreeGridItem* pItem, int nColumn, LPRECT lpRect) const;
  BOOL IsItem(const CTreeGridItem* pItem) const { return pItem != nullptr && m_items.count(pItem) != 0; }
  int GetRowHeight() const;

  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  void PreSubclassWindow() override;
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg UINT OnGetDlgCode();
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetFont(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  struct Column {
    CString title;
    DWORD format = 0;
    int width = 100;
    int minWidth = 0;
  };
  enum class Part { None, Button, Check, Cell };

  CTreeGridItem* Valid(CTreeGridItem* pItem) const { return IsItem(pItem) ? pItem : nullptr; }
  void Unlink(CTreeGridItem* pItem);
  void FreeSubtree(CTreeGridItem* pItem);
  int Depth(const CTreeGridItem* pItem) const;
  // The rows a user sees, rebuilt when the tree changes.
  const std::vector<CTreeGridItem*>& Rows() const;
  int RowOf(const CTreeGridItem* pItem) const;
  void Changed();
  CTreeGridItem* HitTestPart(CPoint point, int* pColumn, Part* pPart) const;
  int ColumnLeft(int nColumn) const;
  int IndentOf(const CTreeGridItem* pItem) const;
  int HeaderHeight() const;
  int PageRows() const;
  void UpdateScrollBars();
  void ScrollToRow(int nTop);
  BOOL SetCheckState(CTreeGridItem* pItem, int nCheck, bool bNotify);
  void Notify(UINT nCode, CTreeGridItem* pItem, int nColumn, int nCheck);
  int FitWidth(int nColumn, bool bTitle);
  void DrawRow(CDC& dc, CTreeGridItem* pItem, int y, const CRect& client);
  CFont* FontFor(bool bBold);

  DWORD m_dwGridStyle = 0;
  CImageList* m_pImageList = nullptr;
  CWnd* m_pMsgSender = nullptr;
  HFONT m_hFont = nullptr;
  CFont m_boldFont;
  HFONT m_hBoldFrom = nullptr;
  std::vector<Column> m_columns;
  CTreeGridItem* m_pFirst = nullptr;
  CTreeGridItem* m_pLast = nullptr;
  std::unordered_set<const CTreeGridItem*> m_items;
  CTreeGridItem* m_pFocus = nullptr;  // the keyboard's item
  mutable std::vector<CTreeGridItem*> m_rows;
  mutable bool m_bRowsValid = false;
  int m_nTopRow = 0;
  int m_nLeft = 0;  // horizontal scroll, pixels
  int m_nSizing = -1;  // the column whose right edge is dragged
  int m_nSizingFrom = 0;
};
