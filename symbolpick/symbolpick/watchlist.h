#pragma once
// The watch-list manager: a modal dialog in which the user creates, copies, renames and
// deletes watch-list groups of the symbol master, fills the current group from the
// futures and options pages of the symbol selection dialog, reorders and deletes its
// items and saves. At close it tells the main window (2524) which groups changed, and the
// main window passes the change records on to the ticker and every open screen.
// CInterestGroupDlg asks a group name and a shortcut number.
#include "basekit/window_messages.h"
#include "platform/afxcmn.h"
#include "symbolpick/symboldialog.h"
#include "widgetplus/combos.h"
#include "widgetplus/lists.h"

#define IDD_INTEREST_MANAGER 895
#define IDD_INTEREST_GROUP 896
#define IDC_INTEREST_TAB 622
#define IDC_INTEREST_GROUPS 10820
#define IDC_INTEREST_ITEMS 10819
#define IDC_INTEREST_NEW_GROUP 590
#define IDC_INTEREST_COPY_GROUP 591
#define IDC_INTEREST_RENAME_GROUP 592
#define IDC_INTEREST_EXPORT 593
#define IDC_INTEREST_IMPORT 594
#define IDC_INTEREST_DELETE_GROUP 595
#define IDC_INTEREST_ADD 1017
#define IDC_INTEREST_INSERT 1018
#define IDC_INTEREST_ADD_ALL 588
#define IDC_INTEREST_DELETE 1016
#define IDC_INTEREST_DELETE_ALL 589
#define IDC_INTEREST_TOP 513
#define IDC_INTEREST_UP 514
#define IDC_INTEREST_DOWN 515
#define IDC_INTEREST_BOTTOM 516
#define IDC_INTEREST_SAVE 8027
#define IDC_INTEREST_GROUP_NAME 10022
#define IDC_INTEREST_GROUP_NUMBER 10077
#define IDC_INTEREST_GROUP_NUMBER_PLACE 579

#pragma pack(push, 1)
// One change of a watch-list group, as the screens receive it. All other bytes are zero.
struct WATCHLIST_CHANGE {
  int nKind;            // 0 deleted, 1 saved, 2 renamed
  char szName[260];     // the group (for a rename the new name)
  char szOldName[260];  // renames only
};
#pragma pack(pop)
static_assert(sizeof(WATCHLIST_CHANGE) == 524);

#define WATCHLIST_MAX_ITEMS 200

namespace symbolpick {

// A new zeroed change record; names are cut to 259 bytes.
SYMBOLPICK_API WATCHLIST_CHANGE* NewWatchListChange(int nKind, LPCSTR lpszName, LPCSTR lpszOldName = nullptr);
// Sends the change records to the main window with the kind, then frees them and empties
// the list; nothing is sent for an empty list.
SYMBOLPICK_API void BroadcastWatchListChanges(CPtrArray& changes, long lKind);

}  // namespace symbolpick

// The group name and shortcut number dialog: mode 1 new, 2 copy, 3 rename.
class SYMBOLPICK_API CInterestGroupDlg : public CDialog {
 public:
  CInterestGroupDlg(CWnd* pParent, int nMode = -1);
  ~CInterestGroupDlg() override;

  INT_PTR DoModal(const CString& strName, long lKind);
  INT_PTR DoModal() override { return DoModal(m_strName, m_lKind); }
  CString GetName() const { return m_strName; }
  int GetShortIndex() const { return m_nShortIndex; }
  CColorAdjustWidthCombo& NumberCombo() { return m_combo; }

  // FALSE for a name the group files cannot carry: one of \ / : * ? " < > |, a control
  // character, "." or "..".
  static BOOL IsUsableName(const CString& strName);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

  int m_nMode;
  long m_lKind = 1;
  CString m_strName;
  int m_nShortIndex = -1;
  CColorAdjustWidthCombo m_combo;
};

class SYMBOLPICK_API CInterestManager : public CDialog {
 public:
  explicit CInterestManager(CWnd* pParent);
  CInterestManager(CWnd* pParent, CString strStartGroup, int nKind);
  ~CInterestManager() override;

  // ---- What the user does, as the buttons and keys do it ----
  void OnNewGroup();
  void OnCopyGroup();
  void OnRenameGroup();
  void OnDeleteGroup();
  void OnAddItem();
  void OnInsertItem();
  void OnAddAllItem();
  void OnDeleteItem();
  void OnDeleteAllItem();
  void OnMoveTop();
  void OnMoveUp();
  void OnMoveDown();
  void OnMoveBottom();
  void OnSave();
  void OnSelChangeGroupList();

  CListBox& GroupList() { return m_listGroup; }
  CJongmokListCtrl& ItemList() { return m_listItem; }
  CXTPageTabCtrl& PageTab() { return m_tab; }
  CJongMokSelectChinaFuturePage* FuturePage() { return m_pFuture; }
  CJongMokSelectChinaOptPage* OptionPage() { return m_pOption; }
  int GetCurrentGroup() const { return m_nCurGroup; }
  int IsModified() const { return m_bModified; }
  const CPtrArray& Changes() const { return m_arrChanges; }
  // The group name of a list-box line: the line less its first three characters.
  CString GroupNameOf(int nLine) const;
  // The record of item row n (null for an empty slot or no such row).
  CODE_TABLE* ItemCode(int nRow);

  // Group line text: two-digit shortcut and a blank, or three blanks, then the name.
  static CString GroupLineText(int nShortIndex, const CString& strName);

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnCancel() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  afx_msg void OnDestroy();
  afx_msg LRESULT OnKickIdle(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnDbClickGrid(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGridDbClickGrid(WPARAM wParam, LPARAM lParam);
  afx_msg void OnItemDblClk(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnUpdateItemSelected(CCmdUI* pCmdUI);
  afx_msg void OnUpdateAlways(CCmdUI* pCmdUI);
  afx_msg void OnUpdateNever(CCmdUI* pCmdUI);
  afx_msg void OnUpdateHasItems(CCmdUI* pCmdUI);
  afx_msg void OnUpdateGroupSelected(CCmdUI* pCmdUI);
  afx_msg void OnUpdateSave(CCmdUI* pCmdUI);
  DECLARE_MESSAGE_MAP()

  void CreateTabWnd();
  void DeleteTabWnd();
  void FillInterestGroupList();
  BOOL LoadInterestGroupItem();  // FALSE when the current group cannot be read
  void FillInterestGroupItem();
  void FreeLoadedItems();
  void ClearItemList();
  // Stores the current group; a failure is told and leaves the list as it is, modified.
  BOOL SaveInterestGroupItem();
  enum { kNothingToSave, kSaved, kSaveDeclined, kSaveFailed };
  // Asks whether to save a modified current group; one of the four above.
  int OfferSave();
  int FindGroupLine(const CString& strName) const;
  // The code grid of the active page, or null; bOptions for the option chain.
  CJongMokSelectGrid* ActiveGrid(BOOL& bOptions);
  // The records of a grid row: column 0 and, on the options page, the put of column 2;
  // only selected cells unless bAll.
  static void RowRecords(CJongMokSelectGrid& grid, BOOL bOptions, LONG row, BOOL bAll, CPtrArray& records);
  // Adds records at nPos (-1: the end); answers the number refused and moves nPos on.
  int AddRecords(const CPtrArray& records, int& nPos);
  BOOL RealAdd(CODE_TABLE* pCode, int nPos);
  void AddSelected(BOOL bInsert);
  void SelectOnly(int nRow);
  void RenumberFrom(int nRow);
  void SetRow(int nRow, INTEREST_ITEM* pItem, BOOL bInsert);
  // Rewrites every row from the given order, selecting the flagged rows.
  void RewriteRows(const CPtrArray& items, const CByteArray& selected);
  void MoveStep(BOOL bUp);
  void MoveToEnd(BOOL bTop);

  long m_lKind = 1;
  CString m_strStartGroup;
  int m_nCurGroup = -1;
  int m_bModified = 0;
  CStringList m_groupNames;
  CListBox m_listGroup;
  CJongmokListCtrl m_listItem;
  CPtrArray m_arrLoaded;   // INTEREST_ITEM*, owned until the list takes them
  CPtrArray m_arrChanges;  // WATCHLIST_CHANGE*, owned
  CXTPageTabCtrl m_tab;
  CJongMokSelectChinaFuturePage* m_pFuture = nullptr;
  CJongMokSelectChinaOptPage* m_pOption = nullptr;
};
