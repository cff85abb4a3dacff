#pragma once
// The accelerator page of the settings dialog: an on-screen keyboard, the list of the
// keys that may carry a shortcut with the screen bound to each, and a screen search to
// pick screens from.
//
// AccelFile.ini (user copy ".\SysFiles\user\", factory copy ".\SysFiles\default\"):
//   [Accel_Ctrl], [Accel_Shift]  <key>=<screen name>|<screen number>, "|" when unbound;
//                                EnableCount = bound keys of the list shown at the last
//                                store, 0 for the other list
//   [Accel_Order]                Cancel, CancelAll: the keys of the order lists that cancel
//                                the selected order and all of the account's ("F3",
//                                "SHIFT+F3"); shown and edited in two inputs of the page
//   [Accel_Setting]              the five switches of the setting record (not written
//                                here: the page hands them to the record's block)
// The page shows one list, Ctrl or Shift. A switch keeps the rows of the list left as
// they were read from the file (edits made in it are dropped); the next store writes the
// shown list from the rows and the kept list from those records.
#include <vector>

#include "navigator/screensearch.h"
#include "widgetplus/layout.h"

inline constexpr UINT kSetupAccelForm = 641;
inline constexpr UINT kSetupAccelSearchPlace = 464;
inline constexpr UINT kSetupAccelList = 465;
inline constexpr UINT kSetupAccelUse = 466;
inline constexpr UINT kSetupAccelCtrl = 467;
inline constexpr UINT kSetupAccelShift = 468;
inline constexpr UINT kSetupAccelEscKey = 6059;
inline constexpr UINT kSetupAccelHomeKey = 6060;
inline constexpr UINT kSetupAccelCancelKey = 6062;
inline constexpr UINT kSetupAccelCancelAllKey = 6064;
inline constexpr UINT kSetupAccelFirstKey = 1001;
inline constexpr UINT kSetupAccelLastKey = 1067;
inline constexpr UINT kSetupAccelColumns = 62615;  // "快捷键|号码|界面名"

// One row's record: the binding as read from the file.
struct ACCEL_ROW {
  CString strNumber;
  CString strName;
  CString strKey;
};

class CSetupAccel;

// The shortcut list: a double click unbinds a bound row or binds the selected screen.
class CSetupAccelList : public CListCtrl {
 public:
  CSetupAccelList();
  ~CSetupAccelList() override;

 protected:
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  DECLARE_MESSAGE_MAP()
};

class CSetupAccel : public CFormWnd {
  DECLARE_DYNAMIC(CSetupAccel)
 public:
  CSetupAccel();
  ~CSetupAccel() override;

  // The accelerator block of the setting record: five ints from SETUP_INFO::Check_Accel
  // (use shortcuts, Ctrl list, Shift list, Esc closes the screen, Home opens the search).
  //
  // Sets the five controls from the block and fills the list from the user copy.
  void ApplyRecord(const int* pBlock);
  // Copies the five controls into the block and writes the shortcut sections of the user
  // copy in one replacement of the file; FALSE when the file could not be replaced (it
  // then stays as it was, its path added to *pUnsaved when given, one a line). The kept
  // rows are released either way.
  BOOL StoreSettings(int* pBlock, CString* pUnsaved = nullptr);
  // Releases the rows' records (bFree 1: and deletes the rows; 0: only empties their
  // columns) and the kept rows.
  void ClearAssignments(int bFree);
  // Sets the five controls from the block, drops the kept rows and fills the list from
  // the factory copy.
  void ResetToDefaultList(const int* pBlock);

  void FillUserList();
  void FillDefaultList();

  // "CTRL+" while the Ctrl list is checked, else "SHIFT+".
  CString Prefix() const;
  // The key of a row: column 0 without its prefix, blanks trimmed.
  CString RowKey(int nRow) const;
  // The screen the key buttons bind: the first result when the result list has rows and
  // none is selected, else the selected screen of the tree (its first four characters).
  CString SelectedScreen(BOOL bForDoubleClick) const;
  // Binds the screen to the row; FALSE when the screen has no menu record, or (with
  // bScreensOnly) a record of a kind other than 'N' and 'W'.
  BOOL BindRow(int nRow, const CString& strScreen, BOOL bScreensOnly);
  // Unbinds the row and enables its key button.
  void UnbindRow(int nRow);
  int FindRow(const CString& strKey) const;
  CWnd* KeyButton(const CString& strKey);

  static CString UserFilePath();
  static CString DefaultFilePath();

  CSetupAccelList m_list;
  CScreenSearch m_search;
  CButton m_btnUse;
  CButton m_btnCtrl;
  CButton m_btnShift;
  CButton m_btnEscKey;
  CButton m_btnHomeKey;
  CEdit m_editCancel;
  CEdit m_editCancelAll;

  // An order-list key as the file keeps it ("F3", "SHIFT+F3"; a function key, a letter or
  // a digit, Shift optional); empty for a text that names none.
  static CString OrderKeyText(const CString& strTyped);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnInitialUpdate() override;
  void FillList(const CString& strPath, BOOL bDefault);
  void DeleteRows();
  void FreeKeptRows();
  void SetChecks(const int* pBlock);
  // The order-list keys of the file (the user copy falls back to the factory copy).
  void ShowOrderKeys(BOOL bDefault);

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnSysColorChange();
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnSwitchList(UINT nID);
  afx_msg void OnKeyButton(UINT nID);
  DECLARE_MESSAGE_MAP()

  std::vector<ACCEL_ROW*> m_keptRows;
  int m_bShowsCtrl = 1;  // the list shown is the Ctrl list
};
