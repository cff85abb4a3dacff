#pragma once
// The four panes of the wizard's window, each created by its runtime class.
#include <memory>

#include "conditionbuilder/merge.h"
#include "conditionbuilder/window.h"
#include "platform/afxstdctl.h"
#include "toolkitex/xtlists.h"
#include "widgetlegacy/buttons.h"
#include "widgetlegacy/colors.h"
#include "widgetlegacy/tabs.h"

// The tree of condition items (top left): a search box with Find and Next above the tree of
// the list file's groups and items. The item chosen last is kept as "Last_CB" in
// ".\Conditionbuilder.ini" [Config] and chosen again at the next start.
class CONDITIONBUILDER_API CConditionListView : public CCBBaseView {
  DECLARE_DYNCREATE(CConditionListView)
 public:
  enum { IDC_SEARCH = 10000, IDC_FIND = 10001, IDC_NEXT = 10002, IDC_TREE = 10003 };
  CConditionListView();
  ~CConditionListView() override;

  // The control view that shows the chosen item.
  virtual void SetConditionCtrlView(CConditionCtrlView* pView);
  // Chooses the starting item (the last chosen, else the first), which loads it into the
  // control view.
  virtual void SelectFirstItem();
  void OnColorChanged() override;

  CComboBox& GetSearchBox() { return m_wndSearch; }
  CXTTreeCtrl& GetTree() { return m_wndTree; }
  HTREEITEM GetFirstItem() const { return m_hFirstItem; }
  HTREEITEM GetLastItem() const { return m_hLastItem; }

 protected:
  // Selects the first tree item from hStart on (in the tree's walk) whose text holds the
  // search text; 1 when one was found.
  BOOL SelectMatch(HTREEITEM hStart);
  void InsertNode(CONDITION_LIST_NODE* pNode);

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnDestroy();
  afx_msg void OnFind();
  afx_msg void OnNext();
  afx_msg void OnSearchSelChange();
  afx_msg void OnItemExpanded(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

  CComboBox m_wndSearch;
  widgetlegacy::CXTTipButton2 m_btnFind;
  widgetlegacy::CXTTipButton2 m_btnNext;
  CXTTreeCtrl m_wndTree;
  CConditionListNodeArray m_nodes;
  CConditionCtrlView* m_pConditionCtrlView = nullptr;
  CString m_strLastItem;
  HTREEITEM m_hFirstItem = nullptr;
  HTREEITEM m_hLastItem = nullptr;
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
  // A compound saved under a name not yet listed joins the list: its entry, null when listed.
  COMPOUND_FILE_INFO* AddCompound(LPCSTR lpszName, LPCSTR lpszPath);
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

// The form of one condition item: the reference-bar row (the current bar, the bar n bars
// back, any bar of the last n bars) above the item's own controls. It owns the shown item
// and its windows.
class CONDITIONBUILDER_API CConditionCtrlWnd : public CWnd {
 public:
  enum { IDC_RADIO_CURRENT = 1000, IDC_RADIO_BACK = 1001, IDC_RADIO_RANGE = 1002 };
  CConditionCtrlWnd();
  ~CConditionCtrlWnd() override;

  // Shows the item of ".\TivLang\Conditionbuilder\Wizard\<name>.qfw" fresh from its file.
  void LoadItem(LPCSTR lpszName);
  // Shows a copy of an entry's item; every check box stays visible.
  void LoadItemCopy(CONDITION_ITEM* pItem, INT_PTR nEntryIndex);
  // Takes the reference bar into the item; 0 (the user told) when its count is below 1
  // or no condition is checked.
  BOOL ValidateItem();
  // A copy with the values now in the windows (the caller owns it); null without an item.
  CONDITION_ITEM* GetItemCopy();
  INT_PTR GetEntryIndex() const { return m_nEntryIndex; }
  void SetEntryIndex(INT_PTR nIndex) { m_nEntryIndex = nIndex; }
  CONDITION_ITEM* GetItem() const { return m_pItem; }
  void Recolour();

  CCBXMLManager m_manager;
  widgetlegacy::CColorButton m_btnRadio[3];
  widgetlegacy::CColorStatic m_wndSeparator;
  CEdit m_editBack;
  CEdit m_editRange;
  widgetlegacy::CColorStatic m_wndLabel;
  widgetlegacy::CColorStatic m_wndLabelBack;
  widgetlegacy::CColorStatic m_wndLabelRange;

 protected:
  void SetRadiosFromItem();
  void FreeShownItem();

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnRadio(UINT nID);
  DECLARE_MESSAGE_MAP()

  CONDITION_ITEM* m_pItem = nullptr;
  INT_PTR m_nEntryIndex = 0;
};

// The form of the chosen item (top right) with its title and the Add, Modify and Reset
// buttons that hand the filled item to the final merge view.
class CONDITIONBUILDER_API CConditionCtrlView : public CCBBaseView {
  DECLARE_DYNCREATE(CConditionCtrlView)
 public:
  enum { IDC_FORM = 10000, IDC_ADD = 10001, IDC_MODIFY = 10002, IDC_RESET = 10003 };

  virtual void SetFinalMergeView(CFinalMergeView* pView);
  // An item chosen in the condition list, fresh from its file.
  virtual void ShowItem(LPCSTR lpszName);
  // An entry of a signal tab, to be modified in place.
  virtual void EditEntry(CONDITION_ITEM* pItem, INT_PTR nEntryIndex);
  // The final merge view changed tab: no entry is being edited.
  virtual void EndEntryEdit();
  void OnColorChanged() override;

  CConditionCtrlWnd& GetForm() { return m_wndForm; }
  const CString& GetItemName() const { return m_strItemName; }
  widgetlegacy::CColorStatic m_wndTitle;
  widgetlegacy::CXTTipButton2 m_btnAdd;
  widgetlegacy::CXTTipButton2 m_btnModify;
  widgetlegacy::CXTTipButton2 m_btnReset;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnAdd();
  afx_msg void OnModify();
  afx_msg void OnReset();
  DECLARE_MESSAGE_MAP()

  CConditionCtrlWnd m_wndForm;
  CFinalMergeView* m_pFinalMergeView = nullptr;
  CString m_strItemName;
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
  // The control view's Add and Modify (the filled item owned from now on), into the window
  // of the selected tab; both set the changed flag.
  virtual void AddItemToCurrentTab(CONDITION_ITEM* pItem);
  virtual void ReplaceItemInCurrentTab(CONDITION_ITEM* pItem, HTREEITEM hNode);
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
  bool m_bCompoundNotWritten = false;  // the last compound save met a write the disk refused
  widgetlegacy::CColorStatic m_wndNameCaption;
  widgetlegacy::CColorStatic m_wndHint;
  CEdit m_wndName;
  widgetlegacy::CXTTipButton2 m_btnNew;
  widgetlegacy::CXTTipButton2 m_btnSave;
  widgetlegacy::CXTTipButton2 m_btnSend;
  widgetlegacy::CXTTivColorTab m_wndTabs;
  CSignalMergeWnd m_wndSignals[kSignalCount];
};
