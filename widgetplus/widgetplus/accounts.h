#pragma once
// The account record of the main frame's account table and the account combo that
// lists the accounts of chosen kinds.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "toolkitex/xtmaskedit.h"
#include "widgetplus/common.h"
#include "widgetplus/combos.h"

#ifndef WM_TIV_GET_ACCOUNT_TABLE
#define WM_TIV_GET_ACCOUNT_TABLE 1528     // result: KEJA_TABLE* of the current log-in, or 0
#endif
#ifndef WM_TIV_GET_ACCOUNT_PASSWORD
#define WM_TIV_GET_ACCOUNT_PASSWORD 1533  // wParam 41-byte buffer or 0, lParam number text
#endif
#ifndef WM_TIV_GET_ACCOUNT_INFO
#define WM_TIV_GET_ACCOUNT_INFO 3533      // wParam kind flags, lParam 15-byte number in/out
#endif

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
