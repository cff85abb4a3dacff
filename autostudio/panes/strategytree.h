#pragma once
// The strategy tree: the groups and strategies of the strategy list, each group's child
// groups and then its strategies in name order. It owns the list, loads it when created,
// saves it after every change and when destroyed, and tells the terminal of each change.
// Strategies are renamed by label editing and moved between groups by dragging.
#include "autoengine/strategylist.h"
#include "panes/strategynotice.h"
#include "platform/afxcmn.h"
#include "platform/afxgdi.h"
#include "toolkitex/xtlists.h"

namespace autostudio {

class CStrategyTreeCtrl : public CXTTreeCtrl {
  DECLARE_DYNAMIC(CStrategyTreeCtrl)
 public:
  // Tree images: a collapsed group, an expanded group, a strategy.
  enum { kImageCollapsed = 1, kImageExpanded = 2, kImageStrategy = 3 };
  static constexpr UINT_PTR kScrollUpTimer = 10001;
  static constexpr UINT_PTR kScrollDownTimer = 10002;

  CStrategyTreeCtrl();
  ~CStrategyTreeCtrl() override;

  // The window whose handle goes with each notice (the studio's main window).
  void SetStudioWindow(HWND hStudio) { m_hStudio = hStudio; }

  // A strategy file joins the top level, selected, unless its name is already listed;
  // bEdit opens its label for editing. FALSE when the name was listed.
  BOOL AddStrategy(LPCSTR lpszPath, BOOL bEdit);
  // A new group of the name at the top level.
  _QV_STRATEGY_LIST* AddGroup(LPCSTR lpszName);
  // The selected strategy, after the user confirmed: its file, item and record.
  void DeleteStrategy();
  // The selected group, after the user confirmed when it holds anything: its item, its
  // records and the files of its own strategies.
  void DeleteGroup();
  // Strategy files of the Spot folder that the list lacks join it.
  void ReloadStrategies();

  // A group of the name anywhere (index in its own array); null when none.
  _QV_STRATEGY_LIST* FindGroup(LPCSTR lpszName, int* pIndex = nullptr);
  // A strategy of the name in the group or below it (index in its own array, -1 when none).
  _QV_STRATEGY_LIST* FindStrategy(_QV_STRATEGY_LIST* pGroup, LPCSTR lpszName, int* pIndex = nullptr);
  // Where the name goes in a sorted array of records; -1 when it is there.
  static int InsertionIndex(const CPtrArray& records, LPCSTR lpszName);
  // The order of names: the system locale's, character width ignored, string sort.
  static int CompareNames(LPCSTR lpszA, LPCSTR lpszB);
  // The file-name part of a path, without folder and extension.
  static CString NameOfPath(LPCSTR lpszPath);

  _QV_STRATEGY_LIST& GetRoot() { return m_root; }
  _QV_STRATEGY_LIST* GetRecord(HTREEITEM hItem) const;
  _QV_STRATEGY_LIST* GetSelectedRecord() const;
  // Selects the strategy of the name; FALSE when it is not listed.
  BOOL SelectStrategy(LPCSTR lpszName);

  // Dragging, as the mouse drives it (client coordinates).
  BOOL BeginDragging(HTREEITEM hItem, CPoint point);
  void DragTo(CPoint point);
  void DropAt(CPoint point);
  BOOL IsDragging() const { return m_bDragging; }
  BOOL CanDrop() const { return m_bCanDrop; }
  HTREEITEM GetDropItem() const { return m_hDropItem; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnCaptureChanged(CWnd* pWnd);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnKeyDown(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnItemExpanded(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  BOOL CreateImageList();
  void InsertChildren(_QV_STRATEGY_LIST* pGroup);
  HTREEITEM ItemOf(const _QV_STRATEGY_LIST* pGroup) const;
  HTREEITEM InsertGroupItem(_QV_STRATEGY_LIST* pGroup, int nIndex);
  HTREEITEM InsertStrategyItem(_QV_STRATEGY_LIST* pStrategy, int nIndex);
  void ShowExpandState(_QV_STRATEGY_LIST* pGroup);
  void Save();
  void Notify(int nKind, const CStrategyNoticeTexts& texts);
  // A rename of the item's record to the text: the error text, empty when it was done.
  CString RenameGroup(_QV_STRATEGY_LIST* pGroup, const CString& name);
  CString RenameStrategy(_QV_STRATEGY_LIST* pStrategy, const CString& name, BOOL* pFailed);
  void EditLabelLater(HTREEITEM hItem);
  BOOL MakeDragImage(HTREEITEM hItem);
  void EndDragging();

  _QV_STRATEGY_LIST m_root;
  HWND m_hStudio = nullptr;
  CImageList m_imageList;
  // The drag state.
  HTREEITEM m_hDragItem = nullptr;
  HTREEITEM m_hDropItem = nullptr;  // null: the top level
  HTREEITEM m_hHoverItem = nullptr;
  CImageList* m_pDragImage = nullptr;
  BOOL m_bDragging = FALSE;
  BOOL m_bCanDrop = FALSE;
  HCURSOR m_hNoCursor = nullptr;
  HCURSOR m_hArrowCursor = nullptr;
};

}  // namespace autostudio
