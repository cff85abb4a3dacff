#pragma once
// Dialogs: the display-item dialogs of grids, where the user picks which columns a grid
// shows and in which order (CGridDSPSettingDlg edits a column list that its caller owns;
// the dynamic dialog keeps the whole set in a settings file, INI form, named by its
// caller), the symbol auto-rotation interval dialog and the new group name dialog.
#include "basekit/dlgheader.h"
#include "platform/afxdlg.h"
#include "platform/afxwin.h"
#include "widgetplus/buttons.h"
#include "widgetplus/common.h"
#include "widgetplus/edits.h"

// ---- Display-item dialogs ---------------------------------------------------------------

// Templates, controls, strings and bitmaps (language resource library).
#define IDD_GRID_DSP_SETTING 15089
#define IDD_DYNAMIC_GRID_DSP_SETTING 671
#define IDC_DSP_SHOWN_LIST 10824
#define IDC_DSP_BASIC_LIST 10825
#define IDC_DSP_ADD 10826
#define IDC_DSP_INSERT 10827
#define IDC_DSP_DELETE 10821
#define IDC_DSP_DELETE_ALL 10822
#define IDC_DSP_TOP 513
#define IDC_DSP_UP 514
#define IDC_DSP_DOWN 515
#define IDC_DSP_BOTTOM 516
#define IDC_DYNDSP_TOP 11328
#define IDC_DYNDSP_UP 11329
#define IDC_DYNDSP_DOWN 11330
#define IDC_DYNDSP_BOTTOM 11331
#define IDS_DSP_HEADER 62665       // "title|description"
#define IDS_DSP_NEED_ONE_ITEM 60535
#define IDB_DSP_ARROW_RIGHT 9155
#define IDB_DSP_ARROW_LEFT 9093
#define IDB_DSP_HEADER 582

// A column of a grid whose items come from a fixed name table: the item's index in the
// table and the column width (-1: the item's default width). Allocated with new and
// owned by the caller's CPtrArray.
struct GRID_DSP_COLUMN {
  int nItemId;
  int nWidth;
};
static_assert(sizeof(GRID_DSP_COLUMN) == 8, "two ints");

// An item of the dynamic dialog's settings file.
struct GRID_DSP_ITEM {
  int nItemId;
  int nWidth;
  CString strName;
};

// What the two display-item dialogs share: the offered (basic) and the shown list, the
// header, the template from the language resources, and the add, insert, delete and move
// steps, which each dialog maps to its own buttons.
class WIDGETPLUS_API CDSPItemListDlg : public CDialog {
 public:
  CDSPItemListDlg(UINT nIDTemplate, CWnd* pParent);
  ~CDSPItemListDlg() override;

  INT_PTR DoModal() override;

  CListBox& ShownList() { return m_lstShown; }
  CListBox& BasicList() { return m_lstBasic; }
  CDialogHeader& Header() { return m_header; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  // FALSE, with the error box, when the shown list is empty.
  BOOL CheckSomeShown();

  afx_msg void OnItemAdd();
  afx_msg void OnItemInsert();
  afx_msg void OnItemDelete();
  afx_msg void OnItemDeleteAll();
  afx_msg void OnItemTop();
  afx_msg void OnItemUp();
  afx_msg void OnItemDown();
  afx_msg void OnItemBottom();

  UINT m_nTemplateId;
  CDialogHeader m_header;
  CListBox m_lstShown;
  CListBox m_lstBasic;
};

// Columns chosen from a '|'-separated table of item names. Items 0..fixedLast always
// come first and the fixedBack items from baseCount on always come last; neither is
// offered. The caller's columns change only on OK.
class WIDGETPLUS_API CGridDSPSettingDlg : public CDSPItemListDlg {
 public:
  CGridDSPSettingDlg(CWnd* pParent, CString strItemNames, UINT nTotalCount, UINT nCurCount, CPtrArray* pColumns,
                     int nFixedLast = -1, int nFixedBack = 0);
  ~CGridDSPSettingDlg() override;

  // The id of an offered item by its name (whole text, case ignored); FALSE when it is
  // not offered or its id lies outside 0..baseCount-1.
  BOOL GetBasicItemId(CString strName, int& nId);
  // Fills the shown list from the caller's columns (the movable ones).
  void GetSaveItems();
  // The toolkit look with a 10 x 9 arrow icon, right-pointing or left-pointing.
  void SetArrowImage(CWnd* pButton, BOOL bLeft);
  // Field nId of the name table.
  CString GetItemName(int nId) const;

  int GetBaseCount() const { return m_nBaseCount; }
  int GetFixedLast() const { return m_nFixedLast; }
  int GetFixedBack() const { return m_nFixedBack; }

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;

  afx_msg void OnUpdateBtn(CCmdUI* pCmdUI);
  afx_msg void OnUpdateOriListBtn(CCmdUI* pCmdUI);
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnKickIdle(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  CString m_strItemNames;
  int m_nBaseCount;
  int m_nFixedLast;
  int m_nFixedBack;
  UINT m_nCurCount;  // kept for the caller; not used
  CPtrArray* m_pColumns;
  CXTExtendBtn m_btnAdd;
  CXTExtendBtn m_btnInsert;
  CXTExtendBtn m_btnDelete;
  CXTExtendBtn m_btnDeleteAll;
  CImageList m_imgArrows[2];  // right, left
  HICON m_hArrowIcons[2];
};

// Columns kept in a settings file: offered items in [DefaultItems], shown ones in
// [Items], counts in [ItemCount]. OK rewrites [Items] and Count as one replacement of
// the file; Cancel writes nothing.
class WIDGETPLUS_API CDynamicGridDSPSettingDlg : public CDSPItemListDlg {
 public:
  CDynamicGridDSPSettingDlg(CWnd* pParent, CString strFileName);
  ~CDynamicGridDSPSettingDlg() override;

  // (Re)read the offered, resp. the shown, items from the file.
  void ReadGridBasicInfo();
  void ReadGridUseInfo();
  // Appends each record's name to the list.
  void GetItems(CPtrArray* pRecords, CListBox* pList);

  const CString& GetFileName() const { return m_strFileName; }
  const CPtrArray& BasicItems() const { return m_arrBasic; }
  const CPtrArray& UsedItems() const { return m_arrUsed; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

  DECLARE_MESSAGE_MAP()

  static void FreeItems(CPtrArray& arr);
  // One section's items: count from [ItemCount] key pszCountKey.
  void ReadItems(CPtrArray& arr, LPCSTR pszSection, LPCSTR pszCountKey);
  // Writes [Items] and Count into the file in one replacement, keeping what else it
  // holds; FALSE with the last error set (file untouched) when that fails.
  BOOL SaveShownItems(const CPtrArray& items);

  CString m_strFileName;
  CPtrArray m_arrBasic;
  CPtrArray m_arrUsed;
};

// ---- Symbol auto-rotation and group-name dialogs ----------------------------------------

#define IDD_AUTOROTATE_SETTING 15104
#define IDC_AUTOROTATE_TIME 10818
#define IDD_NEW_GROUP_NAME 15150
#define IDC_NEW_GROUP_NAME 10882
#define IDS_GROUP_NAME_CHARS 60716
#define IDS_GROUP_NAME_LENGTH 60717

// Sets the interval, in seconds (2 to 60), at which a screen rotates through its symbols.
// Store kind 0 keeps it in "./SysFiles/User/JongmokSearch.cfg" [AutoRotate], kind 1 in
// ".\SysFiles\User\launcher.ini" [5200]; other kinds keep nothing and read the default.
class WIDGETPLUS_API CJongmokAutoRotateSettingDlg : public CDialog {
 public:
  explicit CJongmokAutoRotateSettingDlg(CWnd* pParent = nullptr, int nStoreKind = 0);
  ~CJongmokAutoRotateSettingDlg() override;

  INT_PTR DoModal() override;
  int GetAutoRotateTime();
  void SetAutoRotateTime(int nSeconds);
  int GetStoreKind() const { return m_nStoreKind; }

  enum { kDefaultSeconds = 5, kMinSeconds = 2, kMaxSeconds = 60 };

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(CDataExchange* pDX) override;
  // The settings file and section of the store kind; false when it names none.
  bool StorePlace(CString& strFile, CString& strSection) const;

  CButton m_btnOK;
  CButton m_btnCancel;
  CTivMaskEdit m_edtTime;
  int m_nStoreKind;
};

// Asks for the name of a new group, which also becomes a file name. The name belongs to
// the dialog object: DoModal sets it, OK replaces it with the trimmed edit text.
class WIDGETPLUS_API CNewGroupNameDlg : public CDialog {
 public:
  explicit CNewGroupNameDlg(CWnd* pParent = nullptr);
  CNewGroupNameDlg(CString strTitle, int nNameKind, CWnd* pParent = nullptr);
  ~CNewGroupNameDlg() override;

  virtual INT_PTR DoModal(CString strInitialName);
  INT_PTR DoModal() override;
  CString getValue() const { return m_strGroupName; }

  // FALSE when the name holds one of " * / : < > ? \ | (checked by character, so a
  // trail byte is never taken for a sign) or is "." or "..".
  static BOOL IsFilenameAvailable(CString& strName);
  // FALSE when the name, as the file system spells it, leaves no room in a file name for
  // an extension of up to four bytes.
  static BOOL IsFilenameLengthAvailable(const CString& strName);
  // TRUE for a non-empty name of letters and double-byte characters, digits and '_'
  // allowed after the first character.
  static BOOL IsAvaliableCommName(LPCSTR lpszName);

  enum { kShortNameKind = 4, kShortNameChars = 8 };

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnCancelMode();
  void CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType = 0) override {
    CDialog::CalcWindowRect(lpClientRect, nAdjustType);
  }
  // The name edit of the template.
  CEdit* NameEdit();
  DECLARE_MESSAGE_MAP()

  CString m_strTitle;
  int m_nNameKind;
  CString m_strGroupName;
};
