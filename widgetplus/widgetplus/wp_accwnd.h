#pragma once
// The account and password row of order screens: caption, account combo, holder name,
// password edit and request button, reporting to its owner through CIFAccountWndMan.
#include "basekit/resizing.h"
#include "widgetbase/tpbutton.h"
#include "widgetbase/vcedit.h"
#include "widgetplus/common.h"
#include "widgetplus/accounts.h"

#ifndef WM_TIV_REGISTER_ORDER_WINDOW
#define WM_TIV_REGISTER_ORDER_WINDOW 3577  // to the main frame: wParam 1 add, 2 remove; lParam the window
#endif
#ifndef WM_TIV_CTI_ACCOUNT_INFO
#define WM_TIV_CTI_ACCOUNT_INFO 3578       // from the main frame: wParam byte count, lParam data
#endif
#ifndef WM_TIV_ACCOUNTS_RELOADED
#define WM_TIV_ACCOUNTS_RELOADED 3583      // from the main frame: the account table was rebuilt
#endif

#define IDC_ACCWND_NAME 10241
#define IDC_ACCWND_CAPTION 10242
#define IDC_ACCWND_COMBO 11206
#define IDC_ACCWND_PASSWORD 11106
#define IDC_ACCWND_BUTTON 10145

class CIFAccountWndMan {
 public:
  // kind 0: account number and password; kind 1: broker and user identifiers.
  virtual int RequestAccountInfo(CString strFirst, CString strSecond, int nKind) = 0;
  virtual int SelChangeAccCombo(CString strAccount) = 0;
  virtual void SetMessageInfo(CString strText) = 0;
  virtual int EnChangeEditPW(CString strPassword) = 0;

 protected:
  ~CIFAccountWndMan() = default;
};

class WIDGETPLUS_API CAccNoPassWnd : public CWnd, public CIFBaseControl {
  DECLARE_DYNCREATE(CAccNoPassWnd)
 public:
  CAccNoPassWnd();
  ~CAccNoPassWnd() override;

  virtual int RequestAccountInfo(CString strFirst, CString strSecond, int nKind);
  virtual int SelChangeAccCombo(CString strAccount);
  virtual void SetMessageInfo(CString strText);
  virtual int EnChangeEditPW(CString strPassword);

  void SetMode(unsigned nKindFlags, unsigned nButtonMode, int bIncludeFlagged, int nFourth);
  void SetHiddenMode(int bShowCaption, int bShowPassword, int bShortCaption);
  void SetAccCmbWidth(int nWidth) { m_nComboWidth = nWidth; }
  void SetVertPos(int nTop) { m_nVertPos = nTop; }
  void SetConfirmPassword(int bConfirmed) { m_bConfirmed = bConfirmed; }
  void CheckOrganAccMode(int bOrgan);
  void SetSavedAccNoPass(CString strAccount, CString strPassword);
  void SetInterface(CIFAccountWndMan* pOwner) { m_pOwner = pOwner; }
  BOOL CreateAccWnd(DWORD dwStyle, CRect rect, CWnd* pParent, CIFAccountWndMan* pOwner, UINT nID);

  int GetAccNoPass(CString& strAccount, CString& strPassword);
  int GetBrokerIDUserID(CString& strBroker, CString& strUser);
  CString GetAccountName(int nIndex);
  char GetCurrKejaKind();
  unsigned GetCurrAccComboMode();
  int GetAccCount();
  CVCEdit* GetEditPassWnd();
  CFlatAccCombo* GetAccCombo() const { return m_pCombo; }
  int IsConfirmPassword() const { return m_hWnd ? m_bConfirmed : 0; }
  static int IsStaffMode();
  BYTE GetFocusWnd();
  void SetFocusWnd(BYTE nWhich);
  KEJA_DETAIL* GetDefaultAccInfo();

  int AddAccNo(CString strAccount);
  void RemoveAccNo(CString strAccount);
  void RemoveAllAccInfo();
  void ChangeAccComboMode(unsigned nKindFlags, int bIncludeFlagged, int nFourth);
  void ChangeAccPass(CString strPassword);
  int ChangeBrokerIDUserID(CString strBroker, CString strUser, int bNotify);
  void SetCurrKejaKind(char cKind);

  void SetTextColor(COLORREF clrText) override;
  void SetBackColor(COLORREF clrBack) override;

  // The request flow of the button and of Enter in the password edit.
  void DoRequest();

 protected:
  virtual BOOL CreateControls();
  void MoveControls(int nWidth);
  void SetDefaultAccNo();
  void CreateToolTip();
  CString GetDefaultAccPass(CString strAccount);
  CString GetAccPass();
  CString GetAccBrokerID();
  void SetAccPass(CString strPassword, int bEnable);
  void SetAccName(CString strName);
  void SetCurrentAccName(int nIndex);
  void SetStatusText(UINT nID);
  void SetStatusText(CString strText);
  void EnableReqBtn(int bEnable);
  int CheckRequestAccountInfo(CString strFirst, CString strSecond, int nKind);
  void DeleteAccCombo();
  void OnAccSelChange();
  void OnAccEditChange();

  BOOL PreTranslateMessage(MSG* pMsg) override;
  INT_PTR OnToolHitTest(CPoint point, tagTOOLINFOA* pTI) const override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void Paint(CDC* pDC);
  void Register(int nAction);
  DECLARE_MESSAGE_MAP()

 protected:
  CTPStatic m_stCaption;
  CTPStatic m_stName;
  CFlatAccCombo* m_pCombo;
  CVCEdit m_edPassword;
  CTPBaseButton m_btnRequest;
  int m_bIncludeFlagged;
  int m_bOrganMode;
  int m_nFourth;
  unsigned m_nKindFlags;
  unsigned m_nButtonMode;
  int m_nVertPos;
  int m_bShowCaption;
  int m_bShowPassword;
  int m_bShortCaption;
  CIFAccountWndMan* m_pOwner;
  int m_bConfirmed;
  CString m_strSavedAccNo;
  CString m_strSavedPassword;
  CWnd* m_pOwnerScreen;
  CResizingMan* m_pResizing;
  RECT m_rcOwn;
  int m_bOwnerResizes;
  int m_nComboWidth;
  int m_bRegistered;
};
