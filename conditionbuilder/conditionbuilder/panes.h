#pragma once
// The four panes of the wizard's window, each created by its runtime class.
#include "conditionbuilder/merge.h"
#include "conditionbuilder/window.h"
#include "platform/afxstdctl.h"
#include "widgetlegacy/tabs.h"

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

// The saved compounds (bottom left): open, copy, rename and delete them; a compound that
// another window uses is shown bold. Every change is told to the terminal's windows.
class CONDITIONBUILDER_API CCompoundListView : public CCBBaseView {
  DECLARE_DYNCREATE(CCompoundListView)
 public:
  enum { IDC_OPEN = 10000, IDC_COPY = 10001, IDC_RENAME = 10002, IDC_DELETE = 10003, IDC_COMPOUND_TREE = 10004 };

  CCompoundListView();
  ~CCompoundListView() override;

  virtual void SetFinalMergeView(CFinalMergeView* pView);
  // A formula notice: the compound of that name is in use (bold) or not.
  virtual void SetInUse(LPCSTR lpszName, BOOL bInUse);
  // A compound saved under a name not yet listed joins the list.
  void AddCompound(LPCSTR lpszName, LPCSTR lpszPath);
  // Index of the entry of that name, or -1; where a new name belongs, or -1 when listed.
  int FindByName(LPCSTR lpszName) const;
  int FindInsertPos(LPCSTR lpszName) const;
  void OnColorChanged() override;

  int GetCount() const { return static_cast<int>(m_entries.GetSize()); }
  const COMPOUND_FILE_INFO& GetEntry(int nIndex) const { return *m_entries[nIndex]; }
  CXTTreeCtrl& GetTree() { return m_wndTree; }

 protected:
  void OnDraw(CDC* pDC) override;
  COMPOUND_FILE_INFO* SelectedEntry() const;
  void InsertEntry(COMPOUND_FILE_INFO* pEntry, int nIndex);
  // Code 1: whether a window uses the file; true when one answered so.
  static bool IsInUse(LPCSTR lpszPath, LPCSTR lpszNewPath, LPCSTR lpszName, LPCSTR lpszNewName);
  static void Notify(int nCode, LPCSTR lpszPath, LPCSTR lpszNewPath, LPCSTR lpszName, LPCSTR lpszNewName);
  static void NotifyTree(int nAction, LPCSTR lpszName, LPCSTR lpszPath, LPCSTR lpszOldName, LPCSTR lpszOldPath);

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnOpen();
  afx_msg void OnCopy();
  afx_msg void OnRename();
  afx_msg void OnDelete();
  afx_msg void OnTreeDblClick(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnTreeKeyDown(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

  widgetlegacy::CXTRollOverButton m_btnOpen;
  widgetlegacy::CXTRollOverButton m_btnCopy;
  widgetlegacy::CXTRollOverButton m_btnRename;
  widgetlegacy::CXTRollOverButton m_btnDelete;
  CXTTreeCtrl m_wndTree;
  CCompoundFileArray m_entries;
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
  // Ends the changing of an entry of another tab.
  virtual void EndEntryEdit();

 protected:
  CFinalMergeView* m_pFinalMergeView = nullptr;
};

// The four signal tabs and the formula made from them (bottom right): the strategy name,
// New, Save (the composition as a compound file) and Send (the formula as a signal formula
// of the formula manager).
class CONDITIONBUILDER_API CFinalMergeView : public CCBBaseView {
  DECLARE_DYNCREATE(CFinalMergeView)
 public:
  // The windows in order: long entry, long exit, short entry, short exit.
  enum { kLongEntry, kLongExit, kShortEntry, kShortExit, kSignalCount };
  enum {
    IDC_NEW = 10000,
    IDC_NAME_CAPTION = 10001,
    IDC_NAME = 10002,
    IDC_SAVE = 10003,
    IDC_SEND = 10004,
    IDC_TABS = 10005,
    IDC_FIRST_SIGNAL = 10006,
  };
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

  // The control view's Add and Modify, into the window of the selected tab.
  void AddItemToCurrentTab(CONDITION_ITEM* pItem);
  void ReplaceItemInCurrentTab(CONDITION_ITEM* pItem, HTREEITEM hNode);
  // 1 when the four expressions may be used; else the refused tab is selected and focused.
  int CheckAllExpressions();
  void LoadCompound(LPCSTR lpszPath);
  int SaveCompound();
  int SaveCompoundAsking();
  int OnNew();
  void SaveStrategy();
  void OnColorChanged() override;

  int GetCurrentTab() const;
  void SelectTab(int nTab);
  CString GetStrategyName() const;
  void SetStrategyName(LPCSTR lpszName);

 protected:
  // The file-name dialog: FALSE when cancelled.
  virtual BOOL AskFileName(LPCSTR lpszPrompt, CString& strName);
  // The whole composition as a compound document; null when none can be made.
  IXMLDOMDocument2Ptr BuildCompound(const CString& name, const CString& text);
  int WriteCompound(bool tellList, bool askName);
  void OnDraw(CDC* pDC) override;

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnNewButton();
  afx_msg void OnSaveButton();
  afx_msg void OnSendButton();
  afx_msg LRESULT OnTabChanged(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  CCompoundListView* m_pCompoundListView = nullptr;
  CConditionCtrlView* m_pConditionCtrlView = nullptr;
  BOOL m_bChanged = FALSE;
  widgetlegacy::CColorStatic m_wndNameCaption;
  widgetlegacy::CColorStatic m_wndHint;
  CEdit m_wndName;
  widgetlegacy::CXTTipButton2 m_btnNew;
  widgetlegacy::CXTTipButton2 m_btnSave;
  widgetlegacy::CXTTipButton2 m_btnSend;
  widgetlegacy::CXTTivColorTab m_wndTabs;
  CSignalMergeWnd m_wndSignals[kSignalCount];
};
