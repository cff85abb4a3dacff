#pragma once
// Trading accounts: the account record of the main frame's account table, the account
// combo that lists the accounts of chosen kinds, and the account and password row of order
// screens (caption, account combo, holder name, password edit and request button), which
// reports to its owner through CIFAccountWndMan.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "basekit/resizing.h"
#include "toolkitex/xtmaskedit.h"
#include "widgetbase/tpbutton.h"
#include "widgetbase/vcedit.h"
#include "widgetplus/combos.h"
#include "widgetplus/common.h"

#pragma pack(push, 1)
// One trading account, 189 bytes; text fields are fixed-width, blank- or zero-padded.
struct KEJA_DETAIL {
  char cKind;             // '0' in a fresh record
  char szAccNo[15];
  char szAccName[80];
  char szPassword[40];
  char szBrokerID[10];
  char szProductID[10];
  char szAuthCode[16];
  char szSiteID[10];
  char cStatus[4];        // 'N' in a fresh record; [3] 'Y' marks an excluded account
  char reserved[3];

  // A fresh record: zeros, kind '0', status 'N'.
  void Init() {
    std::memset(this, 0, sizeof(*this));
    cKind = '0';
    std::memset(cStatus, 'N', sizeof(cStatus));
  }
};
#pragma pack(pop)
static_assert(sizeof(KEJA_DETAIL) == 189, "account record is 189 bytes");
static_assert(offsetof(KEJA_DETAIL, szAccNo) == 1);
static_assert(offsetof(KEJA_DETAIL, szAccName) == 16);
static_assert(offsetof(KEJA_DETAIL, szPassword) == 96);
static_assert(offsetof(KEJA_DETAIL, szBrokerID) == 136);
static_assert(offsetof(KEJA_DETAIL, szProductID) == 146);
static_assert(offsetof(KEJA_DETAIL, szAuthCode) == 156);
static_assert(offsetof(KEJA_DETAIL, szSiteID) == 172);
static_assert(offsetof(KEJA_DETAIL, cStatus) == 182);

// The main frame's account table: a count and that many contiguous records.
struct KEJA_TABLE {
  int nCount;
  KEJA_DETAIL* pRecords;
};

// Kind flags of the account filters.
enum : unsigned {
  KEJA_KIND_1 = 0x80000,
  KEJA_KIND_2 = 0x40000,
  KEJA_KIND_3 = 0x20000,
  KEJA_KIND_5 = 0x10000,
  KEJA_KIND_6 = 0x100000,
  KEJA_KIND_7 = 0x200000,
  KEJA_KIND_8 = 0x400000,
  KEJA_KIND_9 = 0x80000000u,
  KEJA_FLAG_183 = 0x1000,  // also admits any account whose byte 183 is not 'N'
  KEJA_FLAG_184 = 0x2000,
};

// The bit of an account kind character, 0 for a kind without one.
WIDGETPLUS_API unsigned KejaKindBit(char cKind);
// A fixed-width text field up to its first zero byte, trimmed of blanks.
WIDGETPLUS_API CString KejaField(const char* pField, int nWidth);
// Overwrites memory so that a compiler cannot drop the write.
WIDGETPLUS_API void WpSecureZero(void* p, size_t n);

class WIDGETPLUS_API CFlatAccCombo : public CColorComboBox {
  DECLARE_DYNAMIC(CFlatAccCombo)
 public:
  CFlatAccCombo();
  ~CFlatAccCombo() override;

  BOOL Create(CWnd* pParent, CRect rect, UINT nID);
  void SetKejaCombo(unsigned nKindFlags, CWnd* pCompanion, int bIncludeFlagged, int nFourth);
  int ReLoadAccNo();
  int AddKeja(const KEJA_DETAIL* pDetail);
  int AddAccNo(CString strAccount);
  int AddString(LPCSTR lpszString) { return CColorComboBox::AddString(lpszString); }
  void RemoveAccNo(CString strAccount);
  void DeleteAllItem();

  KEJA_DETAIL* GetAccDetailInfo(CString strAccount);
  KEJA_DETAIL* GetAccDetailInfo(int nIndex);
  int GetCurrentKejaNum(CString& strNumber);
  void GetKejaNum(int nIndex, CString& strNumber);
  CString GetCurrentBrokerID(CString strAccount);
  CString GetAccountName(int nIndex);
  char GetCurrKejaKind();
  unsigned GetCurrentKejaKind() const { return m_nKindFlags; }
  KEJA_DETAIL* GetSelAccInfo() const { return m_pSelAcc; }
  void RemoveSelAccInfo();
  int IsSameCurrAccNumber(CString strAccount);
  void GetAccInfoArrayFromBankNo(unsigned nKindFlags, CString strPrefix, CPtrArray* pArray);
  static CString GetAccNo_Name(const KEJA_DETAIL* pDetail);
  static CString MakeValidAccNo(CString strAccount);
  int CheckValidAccKind(unsigned nKindFlags, const KEJA_DETAIL* pDetail) const;
  CEdit* GetEditWnd() { return &m_editAcc; }
  int GetDropListWidthHeight(int& nWidth, int& nHeight);

  int SetCurrentKeja(CString& strAccount);
  int SetCurrentBrokerIDUserID(CString& strBroker, CString& strUser);
  int SetSelAccInfo(const KEJA_DETAIL* pDetail);
  void SetAccountNameControl(CWnd* pName);
  void SetAccountName(CString strName);
  void SetAccountName(int nIndex);
  void SetCurrKejaKind(char cKind);
  void WindowEnable(int bEnable, CWnd* pCompanion);
  void CheckOrganAccMode(int bOrgan) { m_bOrganMode = bOrgan; }
  void SetOnlyDropListMode() { m_bDropListOnly = 1; }

  // The main frame's account table, or null.
  static const KEJA_TABLE* GetAccountTable();

  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
  void MeasureItem(LPMEASUREITEMSTRUCT) override {}
  BOOL SubClassEdit() override;

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void Fill();
  void FreeItemRecords();
  CFont* ListFont();
  DECLARE_MESSAGE_MAP()

 protected:
  CXTMaskEdit m_editAcc;
  CWnd* m_pListBox;
  int m_nItemHeight;
  CWnd* m_pNameWnd;
  unsigned m_nKindFlags;
  int m_nFourth;
  int m_bIncludeFlagged;
  int m_bOrganMode;
  KEJA_DETAIL* m_pSelAcc;
  int m_bDropListOnly;
  int m_bEditMode;
};

// ---- Account and password window --------------------------------------------------------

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
  // The resizing manager holds the children at the own size (a window made empty is
  // recorded at its first size instead).
  int m_bResizeRecorded = 0;
  int m_nComboWidth;
  int m_bRegistered;
};
