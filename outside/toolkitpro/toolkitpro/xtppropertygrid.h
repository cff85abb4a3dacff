#pragma once
// The property grid: categories holding items, each a caption and a value drawn in two
// columns, with the selected item's description under the grid. An item edits its value in
// place (an edit over the value), through a drop-down of its choices (the combo button) or
// through its own action (the expand button, three dots); read-only items only show. The
// grid tells its owner about changes with XTPWM_PROPERTYGRID_NOTIFY (wParam the code, lParam
// the item). Items are owned by their parent (the grid for categories) and deleted with it.
#include <functional>
#include <vector>

#include "platform/afxwin.h"
#include "platform/afxstdctl.h"
#include "toolkitpro/xtpglobals.h"

// The grid's notification to its owner.
constexpr UINT XTPWM_PROPERTYGRID_NOTIFY = 10975;
enum XTPPropertyGridNotifyCode {
  XTP_PGN_SORTORDER_CHANGED = 1,
  XTP_PGN_SELECTION_CHANGED = 2,
  XTP_PGN_ITEMVALUE_CHANGED = 3,
  XTP_PGN_EDIT_CHANGED = 4,
  XTP_PGN_INPLACEBUTTONDOWN = 5,
  XTP_PGN_ITEMEXPANDCHANGED = 6,
};

enum XTPPropertyGridSortOrder {
  xtpGridSortCategorized = 0,  // categories in order, their items as added
  xtpGridSortAlphabetical = 1,  // every item of every category, by caption, no categories
  xtpGridSortNoSort = 2,        // categories in order, their items as added
};

enum XTPPropertyGridItemFlags {
  xtpGridItemHasEdit = 1,
  xtpGridItemHasExpandButton = 2,
  xtpGridItemHasComboButton = 4,
};

// Colour sets: 0 the system's, 8 the flat one (white values, light-grey categories).
enum XTPPropertyGridTheme { xtpGridThemeDefault = 0, xtpGridThemeFlat = 8 };

class CXTPPropertyGrid;

// One choice of an item: its text and its stored value.
struct XTP_GRID_CONSTRAINT {
  CString strText;
  DWORD_PTR dwData = 0;
};

class TOOLKITPRO_API CXTPPropertyGridItemConstraints {
 public:
  int AddConstraint(LPCSTR lpszText, DWORD_PTR dwData = 0);
  int GetCount() const { return static_cast<int>(m_items.size()); }
  CString GetAt(int i) const { return i >= 0 && i < GetCount() ? m_items[static_cast<size_t>(i)].strText : CString(); }
  DWORD_PTR GetDataAt(int i) const { return i >= 0 && i < GetCount() ? m_items[static_cast<size_t>(i)].dwData : 0; }
  // The index of the choice with the text (exact) or the stored value; -1 when none has it.
  int FindConstraint(LPCSTR lpszText) const;
  int FindConstraint(DWORD_PTR dwData) const;
  void RemoveAll() {
    m_items.clear();
    m_nCurrent = -1;
  }
  int GetCurrent() const { return m_nCurrent; }
  void SetCurrent(int i) { m_nCurrent = i >= 0 && i < GetCount() ? i : -1; }

 private:
  std::vector<XTP_GRID_CONSTRAINT> m_items;
  int m_nCurrent = -1;
};

class TOOLKITPRO_API CXTPPropertyGridItem {
 public:
  // Called after every value the item took, to write it through to where it belongs.
  using ValueSink = std::function<void(CXTPPropertyGridItem*)>;

  // A caption of its own, or the caption and description of string nID (before and after
  // "\n"); the value, and a text kept equal to the value.
  explicit CXTPPropertyGridItem(LPCSTR lpszCaption, LPCSTR lpszValue = nullptr, CString* pBindString = nullptr);
  explicit CXTPPropertyGridItem(UINT nID, LPCSTR lpszValue = nullptr, CString* pBindString = nullptr);
  CXTPPropertyGridItem(const CXTPPropertyGridItem&) = delete;
  CXTPPropertyGridItem& operator=(const CXTPPropertyGridItem&) = delete;
  virtual ~CXTPPropertyGridItem();

  // Takes a value: the bound text and the sink follow.
  virtual void SetValue(CString strValue);
  virtual CString GetValue() const { return m_strValue; }
  // A value entered by the user: SetValue, then the owner is told when the value changed.
  virtual void OnValueChanged(CString strValue);
  // The expand button was pressed.
  virtual void OnInplaceButtonDown();
  // Draws the value; FALSE leaves it to the grid.
  virtual BOOL OnDrawItemValue(CDC& dc, CRect rcValue);
  // Just before the item joins its parent.
  virtual void OnBeforeInsert() {}
  // Whether the user may change the value now.
  virtual BOOL OnRequestEdit() { return !m_bReadOnly; }

  // A child at the end; the item owns it.
  CXTPPropertyGridItem* AddChildItem(CXTPPropertyGridItem* pItem);
  // A child at the index (at the end when the index is past it).
  CXTPPropertyGridItem* InsertChildItem(int nIndex, CXTPPropertyGridItem* pItem);
  // Deletes every child (an edit or selection inside them ends first).
  void RemoveChildren();
  int GetChildCount() const { return static_cast<int>(m_children.size()); }
  CXTPPropertyGridItem* GetChild(int i) const {
    return i >= 0 && i < GetChildCount() ? m_children[static_cast<size_t>(i)] : nullptr;
  }
  CXTPPropertyGridItem* GetParentItem() const { return m_pParent; }
  CXTPPropertyGrid* GetGrid() const { return m_pGrid; }
  // The item or a descendant with the id.
  CXTPPropertyGridItem* FindItem(UINT nID);

  UINT GetID() const { return m_nID; }
  void SetID(UINT nID) { m_nID = nID; }
  CString GetCaption() const { return m_strCaption; }
  void SetCaption(LPCSTR lpszCaption) { m_strCaption = lpszCaption; }
  CString GetDescription() const { return m_strDescription; }
  void SetDescription(LPCSTR lpszDescription) { m_strDescription = lpszDescription; }
  BOOL GetReadOnly() const { return m_bReadOnly; }
  void SetReadOnly(BOOL bReadOnly = TRUE);
  UINT GetFlags() const { return m_nFlags; }
  void SetFlags(UINT nFlags);
  CString GetDefaultValue() const { return m_strDefaultValue; }
  void SetDefaultValue(LPCSTR lpszValue) { m_strDefaultValue = lpszValue; }
  // Whether the value differs from the default (drawn bold when the grid highlights changes).
  BOOL IsValueChanged() const { return m_strValue != m_strDefaultValue; }
  BOOL IsCategory() const { return m_bCategory; }
  // A hidden item and its children take no rows; they are still found by id.
  BOOL GetHidden() const { return m_bHidden; }
  void SetHidden(BOOL bHidden);
  BOOL IsExpanded() const { return m_bExpanded; }
  void Expand();
  void Collapse();
  void Select();
  BOOL IsSelected() const;
  CXTPPropertyGridItemConstraints* GetConstraints() { return &m_constraints; }
  void BindToString(CString* pBindString);
  void SetValueSink(ValueSink sink) { m_sink = std::move(sink); }
  DWORD_PTR GetItemData() const { return m_dwData; }
  void SetItemData(DWORD_PTR dwData) { m_dwData = dwData; }

  // A choice of the drop-down was taken: the value becomes its text.
  virtual void OnConstraintChosen(int nIndex);

 protected:
  // Writes the value through (bound text, sink) and redraws.
  void ValueTaken();
  // Sends a notification of this item to the grid's owner; 0 without a grid.
  LRESULT Notify(int nCode);

  CString m_strValue;
  CString m_strDefaultValue;
  CString* m_pBindString = nullptr;

 private:
  friend class CXTPPropertyGrid;
  void Attach(CXTPPropertyGrid* pGrid, CXTPPropertyGridItem* pParent);

  UINT m_nID = 0;
  CString m_strCaption;
  CString m_strDescription;
  BOOL m_bReadOnly = FALSE;
  UINT m_nFlags = xtpGridItemHasEdit;
  BOOL m_bCategory = FALSE;
  BOOL m_bExpanded = FALSE;
  BOOL m_bHidden = FALSE;
  DWORD_PTR m_dwData = 0;
  CXTPPropertyGridItemConstraints m_constraints;
  ValueSink m_sink;
  CXTPPropertyGrid* m_pGrid = nullptr;
  CXTPPropertyGridItem* m_pParent = nullptr;
  std::vector<CXTPPropertyGridItem*> m_children;  // owned
};

// An on/off item: two choices, the true text and the false text.
class TOOLKITPRO_API CXTPPropertyGridItemBool : public CXTPPropertyGridItem {
 public:
  CXTPPropertyGridItemBool(LPCSTR lpszCaption, BOOL bValue = FALSE, BOOL* pBindBool = nullptr);
  CXTPPropertyGridItemBool(UINT nID, BOOL bValue = FALSE, BOOL* pBindBool = nullptr);
  // The texts of the two states (the choices).
  void SetTrueFalseText(LPCSTR lpszTrue, LPCSTR lpszFalse);
  CString GetTrueText() const { return m_strTrue; }
  CString GetFalseText() const { return m_strFalse; }
  virtual void SetBool(BOOL bValue);
  BOOL GetBool() const { return m_bValue; }
  void BindToBool(BOOL* pBindBool);
  // The true text gives on, any other text off.
  void SetValue(CString strValue) override;

 private:
  void Init(BOOL bValue, BOOL* pBindBool);
  BOOL m_bValue = FALSE;
  BOOL* m_pBindBool = nullptr;
  CString m_strTrue = "True";
  CString m_strFalse = "False";
};

// A whole-number item: the text is read as a decimal number (0 when it has none).
class TOOLKITPRO_API CXTPPropertyGridItemNumber : public CXTPPropertyGridItem {
 public:
  CXTPPropertyGridItemNumber(LPCSTR lpszCaption, long nValue = 0, long* pBindNumber = nullptr);
  CXTPPropertyGridItemNumber(UINT nID, long nValue = 0, long* pBindNumber = nullptr);
  virtual void SetNumber(long nValue);
  long GetNumber() const { return m_nValue; }
  void BindToNumber(long* pBindNumber);
  void SetValue(CString strValue) override;

 private:
  long m_nValue = 0;
  long* m_pBindNumber = nullptr;
};

class TOOLKITPRO_API CXTPPropertyGrid : public CWnd {
  DECLARE_DYNAMIC(CXTPPropertyGrid)
 public:
  CXTPPropertyGrid();
  ~CXTPPropertyGrid() override;
  BOOL Create(const RECT& rect, CWnd* pParentWnd, UINT nID, DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP);

  // Removes every category and item (ends an edit first) and forgets the content's owner.
  void ResetContent();
  // Whoever filled the grid (a tag the grid keeps until it is reset).
  void SetContentOwner(const void* pOwner) { m_pContentOwner = pOwner; }
  const void* GetContentOwner() const { return m_pContentOwner; }
  CXTPPropertyGridItem* AddCategory(LPCSTR lpszCaption);
  CXTPPropertyGridItem* AddCategory(UINT nID);
  // A category at the index (at the end when the index is past it).
  CXTPPropertyGridItem* InsertCategory(int nIndex, UINT nID);
  int GetCategoryCount() const { return static_cast<int>(m_categories.size()); }
  CXTPPropertyGridItem* GetCategory(int i) const {
    return i >= 0 && i < GetCategoryCount() ? m_categories[static_cast<size_t>(i)] : nullptr;
  }
  // The first item with the id, categories first in order.
  CXTPPropertyGridItem* FindItem(UINT nID) const;

  // The rows as drawn: categories (categorised order) and the items of expanded ones.
  int GetRowCount() const { return static_cast<int>(m_rows.size()); }
  CXTPPropertyGridItem* GetRow(int i) const {
    return i >= 0 && i < GetRowCount() ? m_rows[static_cast<size_t>(i)] : nullptr;
  }
  CRect GetRowRect(int i) const;
  CRect GetValueRect(int i) const;
  CRect GetButtonRect(int i) const;
  int GetRowHeight() const { return m_nRowHeight; }
  // The first row shown (the scroll position).
  int GetTopIndex() const { return m_nTopRow; }
  void SetTopIndex(int nRow);

  CXTPPropertyGridItem* GetSelectedItem() const { return m_pSelected; }
  void SetSelectedItem(CXTPPropertyGridItem* pItem);

  void SetTheme(int nTheme);
  int GetCurrentTheme() const { return m_nTheme; }
  void HighlightChangedItems(BOOL bHighlight = TRUE);
  BOOL IsHighlightChangedItems() const { return m_bHighlightChanged; }
  void SetPropertySort(XTPPropertyGridSortOrder sort);
  XTPPropertyGridSortOrder GetPropertySort() const { return m_sort; }
  void ShowHelp(BOOL bShow = TRUE);
  // The height of the description area under the rows.
  int GetHelpHeight() const { return m_bHelpVisible ? m_nHelpHeight : 0; }

  // The in-place edit over the selected item's value: starts it (FALSE when the item cannot
  // be edited), takes its text, or drops it.
  BOOL StartEdit();
  void CommitEdit();
  void CancelEdit();
  CEdit* GetInplaceEdit() { return m_wndEdit.GetSafeHwnd() != nullptr ? &m_wndEdit : nullptr; }
  // The drop-down of the selected item's choices, and the choice taken from it.
  BOOL DropDown();
  void ChooseFromDropDown(int nIndex);
  CListBox* GetDropDown() { return m_wndList.GetSafeHwnd() != nullptr ? &m_wndList : nullptr; }
  // Presses the selected item's button: the drop-down or the item's own action.
  void PressButton();

  // A notification of an item to the owner (the parent when no owner is set).
  LRESULT SendNotifyMessage(WPARAM nCode, LPARAM lParam);

  // Lays the rows out again after items were added, expanded or collapsed, and redraws.
  void Refresh();

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg UINT OnGetDlgCode();
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  DECLARE_MESSAGE_MAP()

 private:
  friend class CXTPPropertyGridItem;
  class CInplaceEdit : public CEdit {
   public:
    CXTPPropertyGrid* m_pGrid = nullptr;
   protected:
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg UINT OnGetDlgCode();
    DECLARE_MESSAGE_MAP()
  };
  class CInplaceList : public CListBox {
   public:
    CXTPPropertyGrid* m_pGrid = nullptr;
   protected:
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg UINT OnGetDlgCode();
    DECLARE_MESSAGE_MAP()
  };

  void BuildRows();
  // Before the item's children are deleted: ends an edit and a selection within them.
  void ChildrenRemoved(CXTPPropertyGridItem* pItem);
  int RowOf(const CXTPPropertyGridItem* pItem) const;
  void EnsureVisible(int nRow);
  void UpdateScroll();
  void CloseInplace();
  void DrawRow(CDC& dc, int nRow, BOOL bFocused);
  void DrawHelp(CDC& dc, const CRect& rc);
  COLORREF Color(int nPart) const;

  std::vector<CXTPPropertyGridItem*> m_categories;  // owned
  std::vector<CXTPPropertyGridItem*> m_rows;
  CXTPPropertyGridItem* m_pSelected = nullptr;
  CXTPPropertyGridItem* m_pEditing = nullptr;
  CInplaceEdit m_wndEdit;
  CInplaceList m_wndList;
  CFont m_font, m_fontBold;
  int m_nTheme = xtpGridThemeDefault;
  BOOL m_bHighlightChanged = FALSE;
  BOOL m_bHelpVisible = TRUE;
  XTPPropertyGridSortOrder m_sort = xtpGridSortCategorized;
  int m_nRowHeight = 20;
  int m_nHelpHeight = 58;
  int m_nTopRow = 0;
  int m_nGutter = 14;
  BOOL m_bClosing = FALSE;
  const void* m_pContentOwner = nullptr;
};
