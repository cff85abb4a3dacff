#pragma once
// The account dialogs and the settlement statement windows: the account password dialog
// with its grid, the account registration dialog with its grid, the settlement
// confirmation dialog and the statement pop-up window.
#include <string>
#include <vector>

#include "core/accounts/account_data.h"
#include "core/mainframe/frame_data.h"
#include "platform/afxcmn.h"
#include "platform/afxdlg.h"
#include "widgetbase/colorcombo.h"
#include "widgetplus/accounts.h"
#include "widgetplus/notices.h"

class CDialogHeader;

// Control ids of the dialogs.
inline constexpr UINT IDC_ACCT_GRID = 10944;
inline constexpr UINT IDC_ACCT_CONFIRM = 10555;
inline constexpr UINT IDC_ACCT_SHOW_AT_START = 10217;
inline constexpr UINT IDC_ACCT_PASSWORD_EDIT = 3000;
inline constexpr UINT IDC_REG_BROKER = 10077;
inline constexpr UINT IDC_REG_ACCOUNT = 10022;
inline constexpr UINT IDC_REG_ADD = 1017;
inline constexpr UINT IDC_REG_DELETE = 584;
inline constexpr UINT IDC_REG_TOP = 513;
inline constexpr UINT IDC_REG_UP = 514;
inline constexpr UINT IDC_REG_DOWN = 515;
inline constexpr UINT IDC_REG_BOTTOM = 516;
inline constexpr UINT IDC_SETTLE_TEXT = 10022;

// Offset of the order sequence number (the row a check was sent for) in the trade
// notice head.
inline constexpr int kNoticeOrderSeq = 52;

// A password kept only while a dialog needs it: wiped when replaced, cleared or destroyed.
class TERMINAL_API CAcctSecret {
 public:
  CAcctSecret() = default;
  ~CAcctSecret() { Clear(); }
  CAcctSecret(const CAcctSecret&) = delete;
  CAcctSecret& operator=(const CAcctSecret&) = delete;
  void Set(const char* p, size_t n);
  void Set(const char* p) { Set(p, p != nullptr ? std::char_traits<char>::length(p) : 0); }
  void Clear();
  const char* Get() const { return m_text.c_str(); }
  bool Empty() const { return m_text.empty(); }
  bool Equals(const char* p, size_t n) const;

 private:
  std::string m_text;
};

// Wipes the text of an edit control and its CString copy.
TERMINAL_API void WipeText(CString& text);

// The show-at-start setting of the password dialog.
TERMINAL_API int ReadShowAtStart();
TERMINAL_API void WriteShowAtStart(int nValue);

// The grids of the two account dialogs come with the grid library.
#include "tablekit/commongrids.h"
#include "tablekit/quotegrid.h"
#include "tablekit/ugparts.h"

// The layout both account grids start from: heading and rows of 22 pixels, no side heading
// or horizontal bar, a vertical bar of 16 pixels and cell margins of 2.
inline void SetUpAccountGridLayout(CUGCtrl& grid) {
  grid.SetTH_Height(22);
  grid.SetDefRowHeight(22);
  grid.SetSH_Width(0);
  grid.SetVS_Width(16);
  grid.SetHS_Height(0);
  grid.SetMargin(2);
}

class CKejaPWDlg;

// The grid of the account password dialog: one row per further account.
class TERMINAL_API CKejaPWGrid : public CTablekitCtrl {
 public:
  CKejaPWGrid();
  ~CKejaPWGrid() override;

  void Setup(ACCOUNT_TABLE* pTable, int nLedgerMode, int nSubConnect, HWND hMain);
  void LoadPasswordRows();
  // Walks the rows and sends the next check; TRUE while work remains.
  BOOL CheckAllPasswords();
  // Sends the check of one row; TRUE when the main window queued it.
  BOOL SendAccountLogin(int nRow);
  void QueueLedgerQueries(int nRow, const char* pszAccount, const char* pszBroker);
  // Queues the next account of the ledger work; TRUE when the work is complete.
  BOOL NextLedgerAccount(BOOL bIncludeLogin);
  void ClearUnbuiltLedgerMarks();
  void ResizeColumns();

  int GetPendingRow() const { return m_nPendingRow; }
  int GetCheckAllMode() const { return m_nCheckAllMode; }
  int GetCheck(int nCol, LONG nRow);
  void SetCheck(int nCol, LONG nRow, int nValue);
  const CAcctSecret& EnteredPassword(int nRow) const { return *m_passwords[static_cast<size_t>(nRow)]; }
  int GetLedgerItemCount() const { return static_cast<int>(m_ledger.size()); }
  int m_bOkPressed = 0;
  CUGEdit m_editPassword;

  // Grid notifications.
  void OnSetup() override;
  int OnEditStart(int col, LONG row, CWnd** edit) override;
  int OnEditVerify(int col, LONG row, CWnd* edit, UINT* key) override;
  int OnEditFinish(int col, LONG row, CWnd* edit, LPCSTR text, BOOL cancelled) override;
  int OnEditContinue(int oldCol, LONG oldRow, int* newCol, LONG* newRow) override;
  void OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) override;
  int OnCellTypeNotify(LONG typeId, int col, LONG row, LONG msg, LONG_PTR param) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  struct LedgerItem {
    char szAccount[16];
    int nCount;
    int nRow;
  };
  void ResetRow(int nRow);
  void OnCheckAnswer(const BYTE* pNotice, const BYTE* pData);
  void OnLedgerAnswer(int nTr, const BYTE* pNotice);
  int NextOpenRow(int nFrom) const;
  // Whether the trade manager's ledger keeps both books of the account.
  bool IsManagedAccount(const char* pszAccount) const;
  CWnd* Dialog() const { return GetParent(); }

  afx_msg LRESULT OnNotifyTrade(WPARAM wParam, LPARAM lParam);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

  ACCOUNT_TABLE* m_pTable = nullptr;
  int m_nLedgerMode = 0;
  int m_nSubConnect = 0;
  HWND m_hMain = nullptr;
  int m_nPendingRow = -1;
  int m_nCheckAllMode = 0;
  char m_cNetworkProvide = '0';
  std::vector<CAcctSecret*> m_passwords;
  std::vector<int> m_ledgerMarks;  // per row: the ledger of the account is built
  std::vector<LedgerItem> m_ledger;
};

// The account password dialog (template 15183).
class TERMINAL_API CKejaPWDlg : public CDialog {
 public:
  CKejaPWDlg(int nSubConnect, ACCOUNT_TABLE* pTable, CWnd* pOwner, int nLedgerMode, int nBanner,
             HWND hMain = nullptr);
  ~CKejaPWDlg() override;

  CKejaPWGrid& Grid() { return m_grid; }
  // The second half of OK, once nothing is left to check.
  void ContinueOk();
  BOOL IsOkDisabled();

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnConfirmPassword();
  afx_msg LRESULT OnAccountEditEnable(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnAccountCheckDone(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  CKejaPWGrid m_grid;
  CDialogHeader* m_pHeader = nullptr;
  ACCOUNT_TABLE* m_pTable;
  int m_nSubConnect;
  int m_nLedgerMode;
  int m_nBanner;
  HWND m_hMain;
  BOOL m_bShownOnce = FALSE;
  BOOL m_bLedgerOkDone = FALSE;
};

class CKejaRegDlg;

// The grid of the account registration dialog.
class TERMINAL_API CKejaRegGrid : public CBasicGridCtrl {
 public:
  CKejaRegGrid();
  ~CKejaRegGrid() override;

  enum { kColSelect = 0, kColBroker, kColAccount, kColPassword, kColButton, kColRemark, kColConfirmed, kColKept,
         kColCount };
  void Setup(int nSubConnect, HWND hMain);
  // Appends a row; FALSE (with the duplicate message) when refused.
  BOOL AddRegistrationRow(const ACCT_BROKER_ENTRY* pEntry, const CString& account, int bConfirmed,
                          BOOL bQuiet = FALSE);
  BOOL FindDuplicateRegistration(const ACCT_BROKER_ENTRY* pEntry, const CString& account);
  BOOL VerifyRegisteredPassword(int nRow);
  void DeleteTickedRows();
  BOOL MoveRow(int nFrom, int nTo);
  void Renumber();
  void ResizeColumns();
  void ConfirmRow(int nRow, const CString& name);
  int FirstUnconfirmedRow() const;
  int IsConfirmed(int nRow) const;
  const ACCT_BROKER_ENTRY* RowEntry(int nRow) const;
  int GetPending() const { return m_nPending; }
  int TickedCount();
  void SetLoginAccount(const CString& broker, const CString& account) {
    m_strLoginBroker = broker;
    m_strLoginAccount = account;
  }

  void OnSetup() override;
  int OnEditStart(int col, LONG row, CWnd** edit) override;
  int OnEditVerify(int col, LONG row, CWnd* edit, UINT* key) override;
  int OnEditFinish(int col, LONG row, CWnd* edit, LPCSTR text, BOOL cancelled) override;
  int OnEditContinue(int oldCol, LONG oldRow, int* newCol, LONG* newRow) override;
  void OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) override;
  int OnCellTypeNotify(LONG typeId, int col, LONG row, LONG msg, LONG_PTR param) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  CUGEdit m_editPassword;

 protected:
  struct RowValues {
    const ACCT_BROKER_ENTRY* pEntry;
    int bConfirmed;
    CAcctSecret* pPassword;  // the entered password (the hidden column 7 of the grid)
  };
  void PaintRow(int nRow);
  afx_msg LRESULT OnNotifyTrade(WPARAM wParam, LPARAM lParam);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

  std::vector<RowValues> m_rows;
  int m_nSubConnect = 0;
  HWND m_hMain = nullptr;
  int m_nChecking = -1;
  int m_nPending = -1;
  char m_cNetworkProvide = '0';
  CString m_strLoginBroker, m_strLoginAccount;
};

// The account registration dialog (template 618).
class TERMINAL_API CKejaRegDlg : public CDialog {
 public:
  CKejaRegDlg(const ACCT_OWNER& owner, int nMultiCount, int nSubConnect, CWnd* pOwner, HWND hMain = nullptr);
  ~CKejaRegDlg() override;
  CKejaRegGrid& Grid() { return m_grid; }
  BOOL IsChanged() const { return m_bChanged; }
  void EnableEditButtons(BOOL bEnable);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnAdd();
  afx_msg void OnDelete();
  afx_msg void OnMove(UINT nID);
  afx_msg void OnBrokerChange();
  afx_msg LRESULT OnAccountEditEnable(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  friend class CKejaRegGrid;
  CKejaRegGrid m_grid;
  ACCT_OWNER m_owner;
  int m_nMultiCount;
  int m_nSubConnect;
  HWND m_hMain;
  BOOL m_bChanged = FALSE;
};


// The settlement confirmation dialog (template 1111): closes only through OK.
class TERMINAL_API CBalanceSheetDlg : public CDialog {
 public:
  CBalanceSheetDlg(const BYTE* pAnswer, const CString& userKey, CWnd* pParent);
  ~CBalanceSheetDlg() override;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

  const BYTE* m_pAnswer;
  CString m_strUserKey;
  CFont m_font;
};

// The settlement statement pop-up window (class "classBSPopupWnd").
class TERMINAL_API CBalanceSheetWnd : public CWnd, public CIFAccountWndMan {
 public:
  explicit CBalanceSheetWnd(CBalanceSheetWnd** ppSlot = nullptr);
  ~CBalanceSheetWnd() override;

  // Registers the class, creates, centres and shows the window owned by pOwner.
  BOOL CreateSheetWnd(CWnd* pOwner);
  // Sends the statement query of the chosen account and date; FALSE when not taken.
  BOOL Query();
  BOOL SaveText();
  const CString& SavedText() const { return m_strSaved; }
  const CString& PagePath() const { return m_strPage; }
  CColorBaseDateTime& DatePicker() { return m_date; }
  CAccNoPassWnd& AccountWnd() { return m_account; }
  void PlaceControls(int cx, int cy);

  int RequestAccountInfo(CString strFirst, CString strSecond, int nKind) override;
  int SelChangeAccCombo(CString strAccount) override;
  void SetMessageInfo(CString strText) override {}
  int EnChangeEditPW(CString strPassword) override { return 0; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  afx_msg void OnQueryButton();
  afx_msg void OnSaveButton();
  afx_msg void OnPrintButton();
  afx_msg void OnCloseButton();
  afx_msg void OnDateCloseUp(NMHDR* pNotify, LRESULT* pResult);
  afx_msg LRESULT OnNotifyTrade(WPARAM wParam, LPARAM lParam);
  void PostNcDestroy() override;
  DECLARE_MESSAGE_MAP()

  void ShowPage(const CString& text);

  CAccNoPassWnd m_account;
  CColorBaseDateTime m_date;
  CButton m_btnQuery, m_btnSave, m_btnPrint, m_btnClose;
  CHtmlCtrl* m_pHtml = nullptr;
  CString m_strSaved;
  CString m_strPage;
  int m_nScreenNo = 0;
  BYTE m_body[33] = {};
  CBalanceSheetWnd** m_ppSlot;
  BOOL m_bLive = FALSE;  // created: the object goes with its window
};
