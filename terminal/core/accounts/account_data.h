#pragma once
// Further accounts of a log-in: the registration file that lists them per log-in, the
// terminal's broker list, the trade-request head of the account checks, and the daily
// settlement statement (confirmation record file, statement page), the log-in password
// change and the authentication wait. The grid dialogs and the statement window are
// declared in core/accounts/account_dialogs.h.
#include <cstddef>

#include "basekit/window_messages.h"
#include "core/app/resource_texts.h"
#include "platform/afxwin.h"
#include "terminal.h"

struct REQ_TRADE;
class CBalanceSheetWnd;

// Resource ids and figures of the account dialogs.
inline constexpr UINT IDD_ACCOUNT_PASSWORD = 15183;
inline constexpr UINT IDD_ACCOUNT_REGISTRATION = 618;
inline constexpr UINT IDD_SETTLEMENT_CONFIRM = 1111;
inline constexpr UINT kAcctCheckTimer = 3509;        // password check answer time-out
inline constexpr UINT kSettlementQueryTimer = 8704;  // statement query time-out
inline constexpr int kTrAccountCheck = 52010;
inline constexpr int kTrSettlementInfo = 52014;
inline constexpr int kTrOrderQuery = 52002;
inline constexpr int kTrPositionQuery2 = 52001;
inline constexpr int kSettlementRecordSize = 548;    // one settlement-information record
inline constexpr int kSettlementContentOffset = 44;  // its 501-character content
inline constexpr int kSettlementContentSize = 501;

// ---------------------------------------------------------------------------------------
// Field helpers of the account dialogs' records and strings

// The text of a fixed-width field (up to its first zero byte), trailing blanks removed.
CString AcctField(const char* p, int nWidth);
// The password the store keeps for the account, as AcctField gives a field; the caller
// wipes the copy (WipeText).
CString StoredAccountPassword(const char* pAccountNo);
// The int at a byte offset of a record (unaligned).
int AcctIntAt(const BYTE* p, int nOffset);

// ---------------------------------------------------------------------------------------
// Broker list and registration file

// One broker the further accounts may use.
struct TERMINAL_API ACCT_BROKER_ENTRY {
  char szCode[11];  // at most 10 characters
  char szName[51];  // display name, at most 50
  char szSite[11];  // site name, at most 10
};

// The log-in values the registration file is keyed by.
struct TERMINAL_API ACCT_OWNER {
  CString strBroker;   // broker code
  CString strAccount;  // log-in account (account record 0)
  CString strSite;     // site name
  char cListLetter = 'C';  // 'C' selects BrokerListCha.ini
  char cSimLetter = 'N';   // simulation letter the broker entries must carry
  // "broker_account_site" (bOld: "broker_account"), each part without trailing blanks.
  CString OwnerKey(BOOL bOld = FALSE) const;
};

// ApiKind of the site's section in ".\SysFiles\Default\Brokers.ini", trimmed; empty when missing.
TERMINAL_API CString GetBrokerApiKind(LPCSTR lpszSite);
// Reads the broker list for this owner when it is still empty (once per process).
TERMINAL_API void LoadTerminalBrokerList(const ACCT_OWNER& owner);
// Frees the broker list (the main frame's WM_DESTROY).
TERMINAL_API void FreeTerminalBrokerList();
TERMINAL_API int GetTerminalBrokerCount();
TERMINAL_API const ACCT_BROKER_ENTRY* GetTerminalBroker(int nIndex);
// The first entry with this code and site (texts of 10 or more characters compared on
// their first 10), or null.
TERMINAL_API const ACCT_BROKER_ENTRY* FindBrokerEntry(LPCSTR lpszCode, LPCSTR lpszSite);

// The registration file, relative to the program folder.
inline constexpr char kRegistrationFile[] = ".\\SysFiles\\User\\VodoZadezavu.inf";

// Record texts "TIVn|owner|broker|account|site" of the registration file. bAllOwners:
// every record as stored (old ones with "TIV0|" in front); otherwise this owner's
// records (owner key equal to the owner's, current or old form) whose broker is in the
// broker list, old ones completed with the entry's site. FALSE when the file cannot be
// read.
TERMINAL_API BOOL ReadRegisteredAccounts(const ACCT_OWNER& owner, BOOL bAllOwners, CStringArray& records,
                                         LPCSTR lpszPath = kRegistrationFile);
// Rewrites the file: other owners' records unchanged, this owner's replaced by one
// current record per entry of rows ("broker|account|site"). FALSE when nothing was
// written. The file is replaced atomically.
TERMINAL_API BOOL WriteRegisteredAccounts(const ACCT_OWNER& owner, const CStringArray& rows,
                                          LPCSTR lpszPath = kRegistrationFile);
// Field nField of a '|'-separated record text.
TERMINAL_API CString RecordField(const CString& record, int nField);

// Lower-case hexadecimal, two digits per byte, and back (FALSE for an odd length or a
// character that is not a hexadecimal digit).
TERMINAL_API CString AcctHexEncode(const void* pData, int nLength);
TERMINAL_API BOOL AcctHexDecode(const CString& text, CString& out);
// A line of a keyed text file: enciphered and hex-encoded, and back.
TERMINAL_API CString EncodeKeyedLine(const CString& text, LONG lKey);
TERMINAL_API BOOL DecodeKeyedLine(const CString& line, LONG lKey, CString& out);

// ---------------------------------------------------------------------------------------
// Trade requests of the account checks

// A head as every trade request of these dialogs starts: spaces, zeroed numbers and
// handles, server kind 2, the value 1, 'N'.
TERMINAL_API void InitTradeRequest(REQ_TRADE& req);

// The exchange-API log-in record of a password check (118 bytes).
struct ACCT_CHECK_FIELDS {
  CString strBroker, strAccount, strProduct, strAuthCode, strSite;
};
// Fills a 52010 check request and its body. cKind '0' (password setting) or '\t'
// (registration, whose request number stays -1); nRequestNo the running request number
// (ignored for '\t'). The body is the caller's and must be wiped by it after sending.
TERMINAL_API void BuildAccountCheck(REQ_TRADE& req, BYTE* pBody118, char cKind, HWND hAsker, HWND hMain, int nRow,
                                    const ACCT_CHECK_FIELDS& fields, const char* pszPassword, int nRequestNo);

// ---------------------------------------------------------------------------------------
// Settlement statement

// The statement text of a 52014 answer (count, then 548-byte records).
TERMINAL_API CString SettlementText(const BYTE* pData);
// The confirmation record file: working folder + "\SysFiles\user\SettlementCheck.ini".
TERMINAL_API CString SettlementCheckPath();
TERMINAL_API BOOL IsSettlementConfirmed(LPCSTR lpszUserKey);
TERMINAL_API void MarkSettlementConfirmed(LPCSTR lpszUserKey);
// The page "<working folder>/SysFiles/user/Settlement.html" with the text as
// preformatted, entity-escaped content; its path.
TERMINAL_API CString BuildSettlementPage(const CString& text);
// Mode 1: replace the file in one step, creating its folders (a failure keeps the old
// file); mode 4: append, creating folder and file when needed; other modes: append to an
// existing file. 1 (modes 3, 4), 0 (others), -1 on failure.
TERMINAL_API int WriteTextFile(LPCSTR lpszPath, const CString& text, int nMode);
// The log-in user key: the first 15 characters of the log-in block up to a zero byte.
TERMINAL_API CString SettlementUserKey(const char* pLoginInfo);

// ---------------------------------------------------------------------------------------
// Log-in password change and the authentication wait

class CImageStatic;
class CXTRollOverButton;
struct LOGIN_INFO_BLOCK;
struct KEJA_TABLE;

inline constexpr UINT IDD_PASSWORD_CHANGE = 1100;
inline constexpr UINT IDD_CERT_WAIT = 1007;
inline constexpr UINT IDC_PWCHANGE_USER = 599;
inline constexpr UINT IDC_PWCHANGE_HOLDER = 600;
inline constexpr UINT IDC_PWCHANGE_OLD = 10023;
inline constexpr UINT IDC_PWCHANGE_NEW = 10024;
inline constexpr UINT IDC_PWCHANGE_REPEAT = 10025;
inline constexpr UINT IDC_CERT_WAIT_TEXT = 10946;
inline constexpr UINT IDC_CERT_WAIT_CANCEL = 460;
inline constexpr UINT kPasswordChangeTimer = 8704;     // answer time-out of the change
inline constexpr UINT kPasswordChangeTimeoutMs = 10000;
inline constexpr int kTrPasswordChange = 52011;
inline constexpr int kLoginPasswordChars = 40;

#pragma pack(push, 1)
// The exchange API's user-password update: the body of TR 52011 (zero-filled).
struct PASSWORD_CHANGE_BODY {
  char szBrokerID[11];     // 0
  char szUserID[16];       // 11, at most 13 characters
  char szOldPassword[41];  // 27
  char szNewPassword[41];  // 68
};
#pragma pack(pop)
static_assert(sizeof(PASSWORD_CHANGE_BODY) == 109);
static_assert(offsetof(PASSWORD_CHANGE_BODY, szUserID) == 11);
static_assert(offsetof(PASSWORD_CHANGE_BODY, szOldPassword) == 27);
static_assert(offsetof(PASSWORD_CHANGE_BODY, szNewPassword) == 68);

// Fills the 52011 request of hAsker and its body (the caller's; wiped by it after sending).
TERMINAL_API void BuildPasswordChange(REQ_TRADE& req, PASSWORD_CHANGE_BODY& body, HWND hAsker, LPCSTR lpszBroker,
                                      LPCSTR lpszUser, const char* pszOld, const char* pszNew);

// After a change: the log-in password (the lock's), the server part's password and,
// when it is the log-in account, account record 0's password become the new one.
TERMINAL_API void ApplyChangedLoginPassword(LOGIN_INFO_BLOCK& login, KEJA_TABLE& table, const char* pszNew);

// Changes the log-in user's password at the exchange-API session (template 1100). After
// IDOK the new password is kept until WipeNewPassword or the end of the object.
class TERMINAL_API CPWChangeDlg : public CDialog {
 public:
  // hMain: the window the request and the look-ups go to (null: the main window).
  explicit CPWChangeDlg(CWnd* pParent = nullptr, HWND hMain = nullptr);
  ~CPWChangeDlg() override;

  const char* GetNewPassword() const { return m_szNewPassword; }
  void WipeNewPassword();
  BOOL IsPending() const { return m_bPending; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg LRESULT OnNotifyTrade(WPARAM wParam, LPARAM lParam);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

  HWND MainWnd() const;
  void EnableInputs(BOOL bEnable);
  void ClearInputs();
  BOOL SendChange(const CString& strOld, const CString& strNew);

  HWND m_hMain;
  CString m_strUser, m_strBroker;
  BOOL m_bPending = FALSE;
  int m_nAnswers = 0;                                   // answers seen, also inside a request
  char m_szSentPassword[kLoginPasswordChars + 1] = {};  // the new password of the last request
  char m_szNewPassword[kLoginPasswordChars + 1] = {};   // accepted by the server
};

// The box shown while the session authenticates (template 1007): no caption, always on
// top, Enter and Escape do nothing; its button abandons the log-in. It deletes itself
// when destroyed and clears the slot that holds it.
class TERMINAL_API CUserCertWaitDlg : public CDialog {
 public:
  CUserCertWaitDlg(CWnd* pOwner, CWnd** ppSlot);
  ~CUserCertWaitDlg() override;
  BOOL CreateBox();

 protected:
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnOK() override {}
  void OnCancel() override {}
  void PostNcDestroy() override;
  afx_msg void OnCancelLogin();
  DECLARE_MESSAGE_MAP()

  CWnd* m_pOwner;
  CWnd** m_ppSlot;
  CImageStatic* m_pImage = nullptr;
  CXTRollOverButton* m_pButton = nullptr;
};

// Creates and shows the authentication-wait box owned by pOwner; *ppSlot holds it until
// it is destroyed. Null when it could not be created.
TERMINAL_API CWnd* CreateCertWaitDlg(CWnd* pOwner, CWnd** ppSlot);
