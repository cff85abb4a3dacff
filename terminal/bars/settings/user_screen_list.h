#pragma once
// The user-defined screen slots: the 'N' records of the user-made menu table
// ("Table\makeusermenu.tbl"), listed to be named with the current work space, renamed,
// cleared and reordered, and saved back into the table and its file.
#include "terminal.h"
#include "platform/afxcmn.h"
#include "symboltable/symboltable.h"

inline constexpr UINT kUserScreenListDialog = 634;
inline constexpr UINT kUserScreenColumnsString = 62607;
inline constexpr UINT kUserScreenNoNameString = 62678;
inline constexpr UINT kUserScreenOverwriteString = 63002;
inline constexpr UINT kUserScreenDeleteString = 63003;
inline constexpr UINT kUserScreenNoTableString = 63006;
inline constexpr char kUserScreenTablePath[] = "Table\\makeusermenu.tbl";

// Sent by the list to its dialog after a press: the name box takes the focus.
#define WM_TIV_FOCUS_NAME_EDIT 1034

enum : UINT {
  kUserScreenList = 449,
  kUserScreenName = 430,
  kUserScreenRename = 451,
  kUserScreenUp = 452,
  kUserScreenDown = 10147,
  kUserScreenRegister = 421,
  kUserScreenDelete = 453,
  kUserScreenClose = 454,
};

// The name field of a slot: the text cut to 40 bytes on a character boundary, blank-filled.
TERMINAL_API void SetSlotName(MAINMENU& slot, LPCSTR lpszName);
// The name of a slot, blanks removed at both ends.
TERMINAL_API CString SlotName(const MAINMENU& slot);
// The slot's four-character number, trailing blanks removed.
TERMINAL_API CString SlotNumber(const MAINMENU& slot);

class TERMINAL_API CUserScreenList : public CListCtrl {
 protected:
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()
};

class TERMINAL_API CUserScreenListDlg : public CDialog {
 public:
  CUserScreenListDlg();
  ~CUserScreenListDlg() override;

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  void FillUserScreenList();
  void RegisterUserScreen();
  void RenameUserScreen();
  void DeleteUserScreen();
  void MoveUserScreenRows(BOOL bUp);
  // Writes the table: every record of the user-made table, its slots replaced by the
  // rows in list order. The file is replaced whole, then the table in memory takes the
  // rows and the main frame is told (1224). FALSE, with a message and nothing written,
  // for a table that is not framed by 'P' and 'X' or a file that cannot be replaced.
  BOOL SaveUserScreenTable(BOOL bFreeRows);
  // The enabling rules of the buttons (run when the dialog is idle).
  void UpdateButtons();

  CUserScreenList& List() { return m_list; }
  BOOL IsFilled() const { return m_bFilled; }
  BOOL IsModified() const { return m_bModified; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  int SelectedRow() const;
  MAINMENU* RowRecord(int nRow) const;
  CString NameText() const;
  void ShowRow(int nRow);
  void InsertRow(int nRow, MAINMENU* pRecord);
  void SendSaveWorkGroup(const MAINMENU& slot);
  void FreeRows();

  afx_msg void OnRename();
  afx_msg void OnRegister();
  afx_msg void OnDeleteSlot();
  afx_msg void OnCloseList();
  afx_msg void OnUp();
  afx_msg void OnDown();
  afx_msg void OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg LRESULT OnKickIdle(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnFocusNameEdit(WPARAM wParam, LPARAM lParam);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

  CUserScreenList m_list;
  MAINMENU_INFO* m_pMenuInfo = nullptr;
  BOOL m_bFilled = FALSE;
  BOOL m_bModified = FALSE;
};
