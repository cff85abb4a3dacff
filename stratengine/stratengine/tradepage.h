#pragma once
// The trade page of a strategy's settings and the dialogs it opens: how signals become
// orders (test only, order after an alert, automatic order), the entry and exit price kinds,
// the account with its confirmed password or several accounts in a set order, the notices
// and the alarm sounds, and the last confirmation before automatic orders start.
//
// The page asks the chart host (CIFSystemChart) for everything that depends on the market
// and the user. Lists the host fills (accounts, price kinds, mail groups) hold records the
// host made with new; whoever asked frees them with the Free functions below. Passwords are
// held in memory only and every copy is wiped before it is freed; none reaches a log or a
// message.
#include <cstdint>

#include "basekit/window_messages.h"
#include "platform/afxcdlg.h"
#include "platform/afxcoll.h"
#include "platform/afxprop.h"
#include "platform/afxstr.h"
#include "stratengine/dialogs.h"
#include "stratengine/main.h"
#include "stratengine/settings.h"
#include "widgetlegacy/dialogs.h"

#ifndef STRATENGINE_API
#define STRATENGINE_API PLATFORM_EXPORT
#endif

class CAccountSettingGird;

// One account of the host's account list (TivGetAccountInfo).
struct ACCOUNT_ITEM_INFO {
  CString Number;
  CString Name;
  CString Password;  // stored with the host's account, or empty
  char Kind = '1';   // '1' eligible for multi-account orders, '0' not
  int32_t KindValue = 0;
};
// Frees every item (passwords wiped first) and empties the list; nothing for null.
STRATENGINE_API void FreeAccountItems(CPtrArray* pList);

// One order price kind of TivGetOrderKind, TivGetAddOrderKind and TivGetDelOrderKind.
struct ORDER_KIND_INFO {
  CString Name;
  int32_t Kind = 0;   // the value stored as EnterPrice or ExitPrice
  int32_t Flags = 0;  // kOrderKindEntry, kOrderKindExit
};
enum : int { kOrderKindEntry = 0x1, kOrderKindExit = 0x2 };
STRATENGINE_API void FreeOrderKinds(CPtrArray* pList);
// Mail groups of TivGetMailGroups are CString items.
STRATENGINE_API void FreeMailGroups(CPtrArray* pList);

// The host's caption of the signal-key button: TivGetReportTitle with this kind (empty: no
// signal key).
enum : int { kReportTitleSignalKey = 460 };

// ---- Alarm sounds ------------------------------------------------------------------------

// The four alarm sounds of a strategy's signals (long entry, long exit, short entry, short
// exit). A code that cannot be sold short keeps rows 2 and 3 disabled and unchanged.
class STRATENGINE_API CAlarmSettingDlg : public CDefDlg {
 public:
  enum { IDD = 576 };
  // The record is copied; nShortTrading is the code record's trading direction (0: the
  // code cannot be sold short).
  CAlarmSettingDlg(SYSTRADE_SETUP setup, int nShortTrading, CWnd* pParent = nullptr);
  ~CAlarmSettingDlg() override;

  // The sound a row without one gets: usage type 1 the program folder's
  // "Theme\Sound\acoustic_inst\alert.wav", otherwise "Data/Alert.wav" in the current folder.
  static CString GetDefaultAlarmPath();
  // "...\" and the file name alone, as the file fields show a path.
  static CString ShortFileText(CString strPath);

  SYSTRADE_SETUP m_SysTradeSetup;  // read back after IDOK
  int m_bCheck[4];
  int m_nShortTrading;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  // Runs the file chooser of a browse button (tests answer it).
  virtual INT_PTR RunBrowseDialog(CFileDialog& dialog);
  afx_msg void OnBrowse(UINT nID);
  afx_msg void OnPlay(UINT nID);
  afx_msg void OnCheck(UINT nID);
  DECLARE_MESSAGE_MAP()

 private:
  void ReadChecks();
  void EnableRows();
};

// ---- Automatic-order confirmation --------------------------------------------------------

struct AUTOORDER_CONFIRM_INFO {
  CString Account;
  CString Name;        // the symbol
  CString Quantity;    // a quantity, or an asset amount when QuantityMode is 0
  CString EnterPrice;  // price kind texts
  CString ExitPrice;
  int QuantityMode = 1;
  CWnd* Parent = nullptr;
};

// Shows the conditions of automatic ordering and asks once more; IDOK when confirmed. In
// usage type 1 the agreement text ".\AgreementSignal.txt" is shown too, and without it the
// dialog refuses to open (after a message).
class STRATENGINE_API CAutoOrderConfirm : public CDefDlg {
 public:
  enum { IDD = 15140 };
  static const char* const kAgreementFile;

  explicit CAutoOrderConfirm(const AUTOORDER_CONFIRM_INFO& info);
  ~CAutoOrderConfirm() override;

  CString m_strText[5];  // fields 11071 to 11075
  int m_nQuantityMode;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  DECLARE_MESSAGE_MAP()

 protected:
  widgetlegacy::CXTExtendBtn m_btnOK;
  widgetlegacy::CXTExtendBtn m_btnCancel;
  CEdit m_editAgreement;  // id 5000, usage type 1 only
};

// ---- Multi-account settings --------------------------------------------------------------

// The account grid tells its dialog with WM_ACCOUNT_EDIT_ENABLE (wParam 0 or 1) to disable
// or enable the five buttons, with WM_ACCOUNT_CHECK_DONE to enable them.

// Edits the accounts of multi-account orders in order, each with its password confirmed by
// the host and its own quantity.
class STRATENGINE_API CMultiAccountSettingDlg : public CDefDlg {
 public:
  enum { IDD = 15148 };
  // nTotalLimit -1: no limit. pOutput receives the rows on OK (new M_ACCOUNT_INFO entries);
  // the entries it holds on entry are taken over by the grid and the list emptied.
  // pHostAccounts (ACCOUNT_ITEM_INFO, not owned) is what the account drop-down offers.
  CMultiAccountSettingDlg(int nTotalLimit, CPtrArray* pOutput, CPtrArray* pHostAccounts, CIFSystemChart* pHost,
                          CWnd* pParent = nullptr);
  ~CMultiAccountSettingDlg() override;

  CAccountSettingGird* GetGrid() const { return m_pGrid; }
  // OK's state: every row that holds an entry has a number, a confirmed password and a
  // quantity of at least 1.
  void UpdateOKButton();

  afx_msg void OnConfirmAll();
  afx_msg void OnClearRows();
  afx_msg void OnDeleteRow();
  afx_msg void OnMoveUp();
  afx_msg void OnMoveDown();

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg LRESULT OnEnableButtons(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnButtonsOn(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnKickIdle(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 protected:
  void EnableButtons(BOOL bEnable);

  CAccountSettingGird* m_pGrid;
  CPtrArray* m_pOutput;
};

// ---- The trade page ----------------------------------------------------------------------

// What the trade page asks of the settings dialog that holds it: the dialog, the sheet or
// a window above them implements it.
class STRATENGINE_API CTradePageOwner {
 public:
  virtual int GetChartType() = 0;  // 1 a back-test chart, 0 trading use
  // Non-zero while the strategy runs (its state bit 0x400): price kinds and start are fixed.
  virtual int IsSystemRunning() = 0;

 protected:
  ~CTradePageOwner() = default;
};

class STRATENGINE_API CSystemSettingMemePage : public CPropertyPage, public CIFPasswordStatus {
 public:
  enum { IDD = 15226 };
  CSystemSettingMemePage();
  ~CSystemSettingMemePage() override;

  // Copies the record; a code record whose first 40 bytes are not all zero is copied too
  // and the page starts its own account list as a copy of the record's.
  void SetParam(const SYSTRADE_SETUP* pSetup, const CODE_INFO* pCode, char chOrderRight, long lSystemKind,
                CIFSystemChart* pHost);
  // A copy of the page's record; its account list and ExtInfo stay the page's.
  SYSTRADE_SETUP GetSysTradeSetup() const { return m_SysTradeSetup; }
  SYSTRADE_SETUP* GetSetup() { return &m_SysTradeSetup; }
  // Moves the controls into the page's record.
  void PutValues();
  // 1 when the dialog's OK may be enabled.
  int GetOKStatus();
  // Shows the automatic-order confirmation for the record; 1 when confirmed.
  int AutoOrderConfirm(SYSTRADE_SETUP* pSetup);
  char GetOrderRight() const { return m_chOrderRight; }
  int IsPasswordHeld() const { return m_bHoldPassword; }
  int IsRequestPending() const { return m_bRequestPending; }

  // Appends a new copy of every non-null entry of pSource (nothing for a null source).
  static void CopyAccountInfo(const CPtrArray* pSource, CPtrArray* pTarget);
  // Frees every entry, its password wiped first, and empties the array (nothing for null).
  static void RemoveAllAccountInfo(CPtrArray* pList);

  // The host's answers.
  void RcvPasswordStatus(int nStatus, const char* lpszMessage) override;
  void RcvSignalKey(const char* lpszKey, CString strText) override;

  // The commands.
  afx_msg void OnKejaChange();
  afx_msg void OnCheckPW();
  afx_msg void OnExcuteRadio(UINT nID);
  afx_msg void OnCheckMuti();
  afx_msg void OnMutiAccount();
  afx_msg void OnAlarmSet();
  afx_msg void OnExtendSetting(UINT nID);
  afx_msg void OnSelChangeEntry();
  afx_msg void OnSelChangeExit();
  afx_msg void OnCheckSMS();
  afx_msg void OnSignalKey();

 protected:
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  afx_msg void OnDestroy();
  afx_msg LRESULT OnKickIdle(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 protected:
  // The modal runs of the commands (tests answer them).
  virtual INT_PTR RunAlarmDialog(CAlarmSettingDlg& dialog);
  virtual INT_PTR RunMultiAccountDialog(CMultiAccountSettingDlg& dialog);
  virtual INT_PTR RunConfirmDialog(CAutoOrderConfirm& dialog);

  CTradePageOwner* FindOwner() const;
  int IsCodeSet() const { return m_bCodeSet; }
  CString CodeText() const;  // the code record's 40-character code
  M_ACCOUNT_INFO* FirstEntry() const;
  ACCOUNT_ITEM_INFO* ChosenAccount() const;
  void LoadPriceKinds();
  void AddOrderKinds(CPtrArray* pKinds, int bSelectSaved);
  void ShowSettingButton(int nListID, int nButtonID);
  void HoldPassword(const CString& strPassword);
  void EnableAccountControls(BOOL bAccount, BOOL bPassword);
  void UpdateSMSCheck();
  void UpdateSignalKey();
  void FallBackToTest();
  int AskOrderRight();
  int IsOKAccount() const;

  SYSTRADE_SETUP m_SysTradeSetup;
  unsigned char m_code[sizeof(CODE_INFO)];
  int m_bCodeSet;
  CPtrArray m_AccountList;  // the page's own account entries (M_ACCOUNT_INFO)
  CIFSystemChart* m_pHost;
  char m_chOrderRight;
  long m_lSystemKind;
  int m_nSavedEnter, m_nSavedExit, m_nSavedGroup;
  int m_bAutoPassword;
  CString m_strUserID;
  CString m_strSignalKey;
  CString m_strPassword;  // the last password text, wiped when replaced
  int m_bHoldPassword;
  int m_bTestMode;
  int m_bRequestPending;
  int m_bAccountFound;
  widgetlegacy::CPasswordEdit m_editPassword;
};
