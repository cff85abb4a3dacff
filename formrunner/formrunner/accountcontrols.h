// The script-visible account, password and price-type controls: each is a plain child window
// and at the same time the formwidgets facade of its input window, whose notifications it
// turns into its script events. They share the common frame of controls.h.
//
// An account control followed in the form by a password control is a pair: the screen
// manager links the password control to it before the password control is made, and the
// password control's creation builds its own password window and then the account window
// inside the account control, linked to each other. An account control without a password
// control gets its account window alone when the manager meets the next object or reaches
// the form's end. The account and password controls refuse to give an empty value to a
// request field (CQVException with the facade's text); passwords are never saved with the
// screen. GUI thread only.
#pragma once
#include "formrunner/controls.h"
#include "formwidgets/accounts.h"
#include "formwidgets/pricetype.h"

namespace formparts {
class CBaseAccountNo;
class CBasePassWord;
class CBaseHokaType;
}  // namespace formparts

// ---- The account control ------------------------------------------------------------------------

class FORMRUNNER_API CQVAccountNo : public CWnd,
                                    public CWrappingScriptAccWnd,
                                    public CIFControlFontBridge,
                                    public CScriptControl {
  DECLARE_DYNAMIC(CQVAccountNo)
 public:
  enum Member {
    memberSetAccount = 1, memberGetCurrentAccKind, memberGetCurrentComboMode, memberGetAccountNum,
    memberRecvGetAccount, memberShowWindow, memberEnableWindow, memberSetFocus, memberGetAccountName,
  };
  enum Event { eventAccComboChanged = 1, eventAccEditChanged };

  CQVAccountNo();
  ~CQVAccountNo() override;

  // ---- CWrappingScriptAccWnd ----
  int OnAccComboChanged(const char* lpszAccount) override;
  void OnAccEditChanged() override;

  // ---- CIFControl ----
  void CreateControl(CWnd* pParent) override;
  // The selected number; an empty one raises CQVException with the facade's text.
  CString* GetText(CString* pOut, int nFieldType, int nFieldSize, BOOL bNext) override;
  void Zoom(float fRatioX, float fRatioY) override;

  // Builds the account window, linked to the password facade when one is given. TRUE when
  // the window was made.
  BOOL LoadAccountWnd(CWrappingScriptPassWnd* pPasswordFacade);
  BOOL HasAccountWnd() const { return m_pAccWnd != nullptr && m_pAccWnd->GetSafeHwnd() != nullptr; }
  formparts::CBaseAccountNo* AccountObject() const;

 protected:
  void SetBindingFont(CFont* pFont) override;
  HRESULT InvokeMember(DISPID id, WORD flags, std::vector<VARIANT>& args, VARIANT* result) override;
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  DECLARE_MESSAGE_MAP()
};

// ---- The password control -----------------------------------------------------------------------

class FORMRUNNER_API CQVPassWord : public CWnd,
                                   public CWrappingScriptPassWnd,
                                   public CIFControlFontBridge,
                                   public CScriptControl {
  DECLARE_DYNAMIC(CQVPassWord)
 public:
  enum Member {
    memberSendSetPass = 1, memberRecvGetPass, memberShowWindow, memberEnableWindow, memberSetFocus,
    memberIsConfirmPass, memberSetScriptReqPass, memberSetSel,
  };
  enum Event { eventPassEditChanged = 1, eventVerifyPassWord, eventBtnClick, eventEnterKey };

  CQVPassWord();
  ~CQVPassWord() override;

  // Made by the screen manager before the window: the account control created just before.
  void SetAccountControl(CQVAccountNo* pAccount) { m_pAccount = pAccount; }
  CQVAccountNo* GetAccountControl() const { return m_pAccount; }

  // ---- CWrappingScriptPassWnd ----
  int OnPassEditChanged(const char* lpszText) override;
  void OnVerifyPassWord(CString strMessage) override;
  void OnBtnClick() override;
  void OnEnterKey() override;

  // ---- CIFControl ----
  void CreateControl(CWnd* pParent) override;
  // The password (confirmed, in commit-button mode); an empty one raises CQVException.
  CString* GetText(CString* pOut, int nFieldType, int nFieldSize, BOOL bNext) override;
  void Zoom(float fRatioX, float fRatioY) override;

  formparts::CBasePassWord* PasswordObject() const;

 protected:
  void SetBindingFont(CFont* pFont) override;
  HRESULT InvokeMember(DISPID id, WORD flags, std::vector<VARIANT>& args, VARIANT* result) override;
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  DECLARE_MESSAGE_MAP()

  CQVAccountNo* m_pAccount;  // not owned
  CWnd* m_pOwner;            // not owned: the screen manager
};

// ---- The price-type control ---------------------------------------------------------------------

class FORMRUNNER_API CQVHokaType : public CWnd,
                                   public CWrappingScriptHokaTypeCmb,
                                   public CIFControlFontBridge,
                                   public CScriptControl {
  DECLARE_DYNAMIC(CQVHokaType)
 public:
  enum Member {
    memberSetHokaTypeMode = 1, memberGetValue, memberShowWindow, memberEnableWindow, memberSetFocus,
    memberSetFullCode, memberSetValue,
  };
  enum Event { eventSelectChange = 1 };

  CQVHokaType();
  ~CQVHokaType() override;

  // ---- CWrappingScriptHokaTypeCmb ----
  // The order price controls of the same symbol control take the code first.
  void OnSelectChange(int nCode) override;

  // ---- CIFControl ----
  void CreateControl(CWnd* pParent) override;
  // The selected code as "%d"; "0" without selection.
  CString* GetText(CString* pOut, int nFieldType, int nFieldSize, BOOL bNext) override;
  void EnableControl(BOOL bEnable) override;
  void SetCodeTable(void* pCodeTable) override;
  void Zoom(float fRatioX, float fRatioY) override;

  // The combo's extent: the designed list height scaled by the list ratio (1 while never
  // zoomed) plus the window height, truncated.
  int ListExtent(int cy) const;
  float GetListRatio() const { return m_fListRatio; }
  formparts::CBaseHokaType* HokaObject() const { return m_pHokaObject; }

 protected:
  void SetBindingFont(CFont* pFont) override;
  HRESULT InvokeMember(DISPID id, WORD flags, std::vector<VARIANT>& args, VARIANT* result) override;
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  DECLARE_MESSAGE_MAP()

  formparts::CBaseHokaType* m_pHokaObject;
  float m_fListRatio;  // -1: never zoomed
};

// The screen manager's pairing: a pending account control whose next object is not a password
// control gets its account window alone; a password control is linked to the pending account.
// Nothing for other controls.
FORMRUNNER_API void LoadAccountAlone(CIFControl* pAccount);
FORMRUNNER_API void PairWithAccount(CIFControl* pPassword, CIFControl* pAccount);
