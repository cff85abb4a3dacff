#pragma once
// The four panes of the wizard's window, each created by its runtime class.
#include "conditionbuilder/merge.h"
#include "conditionbuilder/window.h"

// The tree of condition items (top left).
class CONDITIONBUILDER_API CConditionListView : public CCBBaseView {
  DECLARE_DYNCREATE(CConditionListView)
 public:
  // The control view that shows the chosen item.
  virtual void SetConditionCtrlView(CConditionCtrlView* pView);
  // Chooses the starting item, which loads it into the control view.
  virtual void SelectFirstItem();

 protected:
  CConditionCtrlView* m_pConditionCtrlView = nullptr;
};

// The saved compounds (bottom left).
class CONDITIONBUILDER_API CCompoundListView : public CCBBaseView {
  DECLARE_DYNCREATE(CCompoundListView)
 public:
  virtual void SetFinalMergeView(CFinalMergeView* pView);
  // A formula notice: the compound of that name is in use (bold) or not.
  virtual void SetInUse(LPCSTR lpszName, BOOL bInUse);

 protected:
  CFinalMergeView* m_pFinalMergeView = nullptr;
};

// The form of the chosen item (top right).
class CONDITIONBUILDER_API CConditionCtrlView : public CCBBaseView {
  DECLARE_DYNCREATE(CConditionCtrlView)
 public:
  virtual void SetFinalMergeView(CFinalMergeView* pView);
  // A signal window's entry to change: the form shows a copy of the item and keeps the
  // entry's index (its tree node) for Modify.
  virtual void EditEntry(CONDITION_ITEM* pItem, INT_PTR nEntryIndex);

 protected:
  CFinalMergeView* m_pFinalMergeView = nullptr;
};

// The four signal tabs and the formula made from them (bottom right).
class CONDITIONBUILDER_API CFinalMergeView : public CCBBaseView {
  DECLARE_DYNCREATE(CFinalMergeView)
 public:
  // The windows in order: long entry, long exit, short entry, short exit.
  enum { kLongEntry, kLongExit, kShortEntry, kShortExit, kSignalCount };
  CSignalMergeWnd& GetSignalWnd(int nTab) { return m_wndSignals[nTab]; }

  virtual void SetCompoundListView(CCompoundListView* pView);
  virtual void SetConditionCtrlView(CConditionCtrlView* pView);
  // Whether there is work not yet saved; every user edit of an expression sets it.
  virtual BOOL IsChanged() const;
  void SetChanged(BOOL bChanged) { m_bChanged = bChanged; }
  // The formula text of the four tabs, lines ended by CR LF: every window's inputs, then
  // every window's variables, then each window's assignments and signal. A placeholder or
  // control an item lacks throws the framework's invalid-argument exception.
  virtual CString BuildFormulaText();
  // Saving unsaved work when the host closes: 1 the host may close, 0 not.
  virtual int SaveBeforeClosing();

 protected:
  CCompoundListView* m_pCompoundListView = nullptr;
  CConditionCtrlView* m_pConditionCtrlView = nullptr;
  BOOL m_bChanged = FALSE;
  CWnd m_wndPages;  // holds the four windows as its pages
  CSignalMergeWnd m_wndSignals[kSignalCount];

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()
};
