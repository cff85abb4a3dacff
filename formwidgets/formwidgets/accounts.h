// The account number window and the password window of user screens, each driven through
// its facade. The account window holds widgetplus's account combo (CScriptFlatAccCombo) and
// an optional name label; the password window holds a masked edit and, in commit-button
// mode, a confirm button. A pair is linked both ways: choosing an account hands the
// password window the password the terminal holds for it (asked of the main frame each
// time, never kept here), and the account window passes the focus on to the edit.
//
// Passwords: kept only in the edit (and a saved password a caller may set), shown masked,
// never logged, shown in a status text or written anywhere; buffers that carried one are
// wiped. The facade receives the typed password through OnPassEditChanged and RecvGetPass,
// the terminal inside the account-password-check order (3525, order kind 10).
//
// Accounts: a number is usable when it is not empty and at most 15 characters; order frames
// carry it blank-padded to 15.
//
// Life: a facade makes its window object in LoadAccWnd / LoadPassWnd and owns it. When the
// window is destroyed (its parent going, say) it tells its facade on WM_DESTROY, which
// forgets it, and the object deletes itself after its last message (PostNcDestroy); a facade
// that goes first, or DestroyAccNoWnd / DestroyPassWnd, destroys and deletes it. GUI thread
// only.
#pragma once
#include "formwidgets/export.h"
#include "platform/afxcmn.h"
#include "platform/afxwin.h"
#include "widgetbase/tpbutton.h"
#include "widgetbase/vcedit.h"
#include "widgetplus/accounts.h"
#include "widgetplus/buttons.h"

class CScriptAccNoWnd;
class CScriptPassWnd;
class CWrappingScriptPassWnd;

// The usable form of an account number: trimmed, not empty, at most 15 characters.
FORMWIDGETS_API BOOL IsUsableAccountNumber(const CString& strAccount);

// widgetplus's account combo, dynamically creatable.
class FORMWIDGETS_API CScriptFlatAccCombo : public CFlatAccCombo {
  DECLARE_DYNCREATE(CScriptFlatAccCombo)
};

// What the account and password facades share: the place their window takes (set by
// ChangeSize, taken at the next SetResizeRate) and the steps on their window while it has a
// handle.
class FORMWIDGETS_API CScriptWndPlace {
 public:
  void ChangeSize(int cx, int cy);

 protected:
  static void FocusWnd(CWnd* pWnd);
  static void EnableWnd(CWnd* pWnd, BOOL bEnable);
  static void SetWndFont(CWnd* pWnd, CFont* pFont);
  void MoveToPlace(CWnd* pWnd) const;

  int m_nLeft = 0, m_nTop = 0, m_nRight = 0, m_nBottom = 0;
};

// ---- The account number window -----------------------------------------------------------

class FORMWIDGETS_API CWrappingScriptAccWnd : public CScriptWndPlace {
 public:
  CWrappingScriptAccWnd();
  // Copies share the window pointer; only one of them may delete it.
  CWrappingScriptAccWnd(const CWrappingScriptAccWnd& other);
  CWrappingScriptAccWnd& operator=(const CWrappingScriptAccWnd& other);
  virtual ~CWrappingScriptAccWnd();

  // ---- Notifications, in slot order ----
  virtual void OnSetFocus() {}
  virtual void OnKillFocus() {}
  virtual void OnAccNoCreate() {}
  // A newly selected account number; the answer is not used. Default 1.
  virtual int OnAccComboChanged(const char* lpszAccount);
  virtual void OnAccEditChanged() {}
  virtual CString OnGetDataErrorMsg();

  // Makes and creates the window; passwordFacade, when it has a window, is linked with it.
  // 1 when created, else 0 (the object is kept, without window).
  int LoadAccWnd(DWORD dwStyle, CRect rect, CWnd* pParent, void* pNotifyFacade, void* pPasswordFacade, UINT nID,
                 UINT nKindMask, int nShowTrust, int nHiddenValue, int nNameLabelMode);
  void SetWrapPass(void* pPasswordFacade);
  // The selected account's name; "" without window or selection.
  CString GetCurrentAccName();
  // Selects the account and reports a change; 0 when the combo does not hold it or there is
  // no window.
  int SendSetAccNo(const char* lpszAccount);
  // The current account's kind as one character; "0" without window.
  CString RecvGetCurrentAccKind();
  long RecvGetCurrentComboMode();
  long RecvGetAccCount();
  // The current number (at most 15 characters); FALSE with strOut empty without window.
  int RecvGetAccNo(CString& strOut);
  void SetFocus();
  void EnableWindow(BOOL bEnable);
  void SetResizeRate(float fRatioX, float fRatioY);
  void SetAccountFont(CFont* pFont);
  void AccNoKillFocus();
  void DestroyAccNoWnd();

  CScriptAccNoWnd* GetAccWnd() const { return m_pAccWnd; }
  // The window tells its facade it is being destroyed.
  void ForgetAccWnd() { m_pAccWnd = nullptr; }

 protected:
  CScriptAccNoWnd* m_pAccWnd;
};

class FORMWIDGETS_API CScriptAccNoWnd : public CWnd {
  DECLARE_DYNCREATE(CScriptAccNoWnd)
 public:
  // Control ids of the children.
  enum { kComboID = 11206, kNameID = 10241 };
  // TR of the user's total account list, and its input record's size.
  enum { kTotalListTR = 4526, kTotalListInput = 18 };

  CScriptAccNoWnd();
  ~CScriptAccNoWnd() override;

  BOOL Create(DWORD dwStyle, CRect rect, CWnd* pParent, UINT nID);
  // A mask with the sign bit (kind '9') also asks for the total list, with kind '4'.
  void SetMode(UINT nMask, int nShowTrust);
  void SetMode2(UINT nMask, int nShowTrust, char cKind);
  void SetHiddenMode(int nHiddenValue, int nNameLabelMode);
  void ChangeAccComboMode(UINT nMask, int nShowTrust);
  void SetWrapClass(void* pFacade);
  CWrappingScriptAccWnd* GetWrapClass() const { return m_pFacade; }
  void SetPassWnd(CWnd* pPassWnd);
  CScriptPassWnd* GetPassWnd() const { return m_pPassWnd; }
  // The linked window is going.
  void ForgetPassWnd() { m_pPassWnd = nullptr; }
  void SetSavedAccNo(CString strAccount) { m_strSavedAccNo = strAccount; }
  void CheckOrganAccMode(int nMode);
  void SetExceptBankGroup(UINT nFlag) { m_nExceptBankGroup = nFlag; }
  void DeleteBankGroup() {}
  static BOOL IsStaffMode() { return FALSE; }
  void SetZoomRate(float fRatioX, float fRatioY);

  int AddAccNo(CString strAccount);
  void RemoveAccNo(CString strAccount);
  void RemoveAllAccInfo();
  int GetAccCount();
  int GetAccNo(CString& strOut);
  char GetCurrKejaKind();
  UINT GetCurrAccComboMode();
  void SetCurrKejaKind(char cKind);
  CString GetAccountName(int nIndex);
  void SetAccName(CString strName);
  void SetCurrentAccName(int nIndex);
  // An unusable number is replaced by the default record's; then ChangeAccNo with notice.
  void SelectAccNo(CString strAccount);
  void SelectAccNo(int nIndex);
  void GetAccInfoArrayFromBankNo(UINT nMask, CString strBankCode, CPtrArray* pOut, int bFromCombo);
  // Selects the account (reported only when it changed and bNotify); 0 when the combo does
  // not hold it.
  int ChangeAccNo(CString strAccount, int bNotify);
  // The first account of the terminal's table that has a password and is in the combo, else
  // the combo's first item; null without combo.
  KEJA_DETAIL* GetDefaultAccInfo();
  // Sends the total-list request: 0 in connect mode 'Y', 1 otherwise (sent when asked for).
  int ReqTotalAccList();

  CScriptFlatAccCombo* GetCombo() const { return m_pCombo; }
  CTPStatic* GetNameLabel() { return &m_stName; }
  CToolTipCtrl* GetToolTip() { return &m_toolTip; }

  // ---- Added virtual operations, in slot order ----
  // Reports the account to the facade when bNotify is 1; the password is not passed on.
  virtual int RequestAccountInfo(CString strAccount, CString strPassword, int bNotify);
  virtual int SelChangeAccCombo(CString strAccount);

 protected:
  BOOL CreateControls();
  void SetDefaultAccNo();
  void CreateToolTip();
  void MoveControl();
  int CheckRequestAccountInfo(CString strAccount, CString strPassword, int bNotify);
  // The password the linked window asks the terminal for; "" without one.
  CString DefaultPasswordOf(const CString& strAccount);
  // Hands a known password to the linked window, confirming it in plain mode.
  void HandPassword(const CString& strPassword);
  void OnComboSelChange();
  void OnComboEditChange();
  LRESULT OnNotifyDataLoad(WPARAM wParam, LPARAM lParam);
  void OnKejaReLoad();
  void RegisterOrderWindow(int nAction);
  void Unlink();
  void Paint(CDC* pDC);

  BOOL PreTranslateMessage(MSG* pMsg) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;

  BYTE m_bListRequest;
  char m_cListKind;
  CTPStatic m_stName;
  CScriptFlatAccCombo* m_pCombo;
  CScriptPassWnd* m_pPassWnd;
  CWrappingScriptAccWnd* m_pFacade;
  RECT m_rcDropped;
  UINT m_nExceptBankGroup;
  float m_fRatioX, m_fRatioY;
  int m_nShowTrust;
  int m_nOrganMode;
  UINT m_nKindMask;
  int m_nHiddenValue;
  int m_nNameLabelMode;
  CString m_strSavedAccNo;
  int m_bTracking;
  TOOLINFOA m_toolInfo;
  CToolTipCtrl m_toolTip;
  BOOL m_bDeleteAfterDestroy;
};

// ---- The password window ----------------------------------------------------------------

class FORMWIDGETS_API CWrappingScriptPassWnd : public CScriptWndPlace {
 public:
  CWrappingScriptPassWnd();
  CWrappingScriptPassWnd(const CWrappingScriptPassWnd& other);
  CWrappingScriptPassWnd& operator=(const CWrappingScriptPassWnd& other);
  // Destroys and deletes a window it still holds.
  virtual ~CWrappingScriptPassWnd();

  // ---- Notifications, in slot order ----
  virtual void OnSetFocus() {}
  virtual void OnKillFocus() {}
  virtual void OnPassCreate() {}
  // Every edit of the password, with its text; the answer is not used. Default 1.
  virtual int OnPassEditChanged(const char* lpszText);
  // A verification result or message; empty: the password was accepted.
  virtual void OnVerifyPassWord(CString strMessage) {}
  virtual void OnBtnClick() {}
  virtual CString OnGetDataErrorMsg();
  virtual void OnEnterKey() {}

  // Mode 1: commit-button mode. 1 when created, else 0 (the object released).
  int LoadPassWnd(DWORD dwStyle, CRect rect, CWnd* pParent, void* pNotifyFacade, UINT nID, int nMode);
  CWnd* GetPassWnd() const;
  void SetAccWnd(CWnd* pAccWnd);
  int SendSetPass(const char* lpszPassword);
  // The typed password; "" without window, or in commit-button mode while unconfirmed.
  CString RecvGetPass();
  int GetIsConfirmPass();
  void SetScriptReqPass();
  void SetSel(int nStart, int nEnd);
  void SetFocus();
  void EnableWindow(BOOL bEnable);
  void SetResizeRate(float fRatioX, float fRatioY);
  void SetPassFont(CFont* pFont);
  void DestroyPassWnd();

  CScriptPassWnd* GetPassWindow() const { return m_pPassWnd; }
  void ForgetPassWnd() { m_pPassWnd = nullptr; }

 protected:
  CScriptPassWnd* m_pPassWnd;
};

class FORMWIDGETS_API CScriptPassWnd : public CWnd {
  DECLARE_DYNCREATE(CScriptPassWnd)
 public:
  enum { kEditID = 11106, kButtonID = 10145 };
  // The focus targets of SetFocusWnd / GetFocusWnd.
  enum { kFocusEdit = 2, kFocusButton = 3 };
  // String ids of the language library: "please enter the password", the button caption.
  enum { kTextEnterPassword = 60813, kTextConfirm = 63144 };

  CScriptPassWnd();
  ~CScriptPassWnd() override;

  BOOL Create(DWORD dwStyle, CRect rect, CWnd* pParent, UINT nID);
  // 1 becomes 0 in staff mode.
  void SetMode(int nMode);
  int GetMode() const { return m_nMode; }
  void SetWrapClass(void* pFacade);
  CWrappingScriptPassWnd* GetWrapClass() const { return m_pFacade; }
  void SetAccWnd(CWnd* pAccWnd);
  CScriptAccNoWnd* GetAccWnd() const { return m_pAccWnd; }
  void ForgetAccWnd() { m_pAccWnd = nullptr; }
  // An empty saved password also clears the account window's saved number.
  void SetSavedPass(CString strPassword);
  CString GetSavePass() const { return m_strSavedPass; }
  void SetConfirmPassword(int bConfirmed) { m_bConfirmed = bConfirmed; }
  int IsConfirmPassword();
  // The terminal's simulation answer, read at each construction.
  static BOOL IsStaffMode();
  CWnd* GetEditPassWnd();
  CVCEdit* GetEdit() { return &m_edPass; }
  CPublicCustomButton* GetConfirmButton() { return &m_btnConfirm; }
  CString GetPass();
  CString GetAccPass() { return GetPass(); }
  // The password the terminal holds for the account, trimmed; "" when it holds none.
  CString GetDefaultAccPass(CString strAccount);
  void SetDefaultPass(CString strPassword);
  void SetAccPass(CString strPassword, int bEnabled);
  int ChangePass(CString strPassword);
  void SetFocusWnd(BYTE nWhich);
  BYTE GetFocusWnd();
  void SetSelectSel(int nStart, int nEnd);
  void EnableReqBtn(BOOL bEnable);
  void SetZoomRate(float fRatioX, float fRatioY);
  void SetStatusText(UINT nID);
  void SetStatusText(CString strText);
  void RcvPassWord(void*) {}
  // Has the terminal check the password (order kind 10); TRUE when it accepted the order.
  int ReqPassWord(CString strAccount, CString strPassword);
  void ScriptReqPass();
  int IsScriptRequest() const { return m_bScriptRequest; }
  int CheckRequestAccountInfo(CString strAccount, CString strPassword, int nFlag);
  // The confirm action of the button and of Enter in the edit.
  void OnReqBtn();

  // ---- Added virtual operations, in slot order ----
  virtual int RequestAccountInfo(CString strAccount, CString strPassword, int nFlag);
  virtual void SetMessageInfo(CString strMessage);
  virtual int EnChangeEditPW(CString strText);

  // The check order's frame as it is sent, built here so that tests can read its layout;
  // the caller wipes it.
  static void FillCheckOrder(void* pFrame, const CString& strAccount, const CString& strPassword, HWND hOwner);
  // Bytes 21 to 28 of a pushed account record: the password (blank-padded).
  enum { kPushedPassOffset = 21, kPushedPassLength = 8 };
  int OnRcvAccInfoFromCTI(WPARAM nLength, const void* pRecord);

 protected:
  BOOL CreateControls();
  void MoveControls();
  void OnPassEditChanged();
  void RegisterOrderWindow(int nAction);
  void Unlink();
  void Paint(CDC* pDC);

  BOOL PreTranslateMessage(MSG* pMsg) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;

  CVCEdit m_edPass;
  CPublicCustomButton m_btnConfirm;
  CScriptAccNoWnd* m_pAccWnd;
  CWrappingScriptPassWnd* m_pFacade;
  int m_nMode;
  int m_bConfirmed;
  CString m_strSavedPass;
  int m_bScriptRequest;
  float m_fRatioX, m_fRatioY;
  BOOL m_bDeleteAfterDestroy;
};
