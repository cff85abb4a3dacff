#pragma once
// The value rules of the order input controls and the stand-alone account combo.
//
// Prices in the controls are integers of the instrument's smallest unit (price x 10^d, d
// its price decimals). Kind lists are lines "text|code\n" (dealpad/ordertexts.h).
#include "platform/afxwin.h"
#include "widgetplus/combos.h"

#ifndef DEALPAD_API
#define DEALPAD_API PLATFORM_EXPORT
#endif

#ifndef WM_TIV_ACCOUNT_LIST_LOADED
#define WM_TIV_ACCOUNT_LIST_LOADED 1616  // to the account combo's parent, wParam 0
#endif
#ifndef WM_TIV_QUERY_SPIN_PRICE
#define WM_TIV_QUERY_SPIN_PRICE 9824     // to a price edit's owner: lParam 1000 the base price, 0 a start price
#endif

struct CODE_TABLE;

namespace dealpad {

// Empties the combo and adds the list's items (the code as item data), with redrawing
// switched off; reading stops at an empty line, a line without a bar or one that starts
// with it. Selects the first item when there is one. Answers the number of items.
DEALPAD_API int FillKindCombo(CComboBox& combo, const char* lpszList);

// The quantity after a spin step from v (+1 up, -1 down, 0 none) by the trading unit: up
// to the next multiple, down to the multiple below (one unit lower when v is a multiple);
// capped at nUpperLimit, 999,999,999 for a limit of 0, not at all for a negative one. A
// result below 1 means an empty edit.
DEALPAD_API int QuantitySpinStep(int v, int nStep, int nUnit, int nUpperLimit);

// The price list of the price combo and its default item; the no-preset line counts in
// the index. With no symbol or price kind 0 in basket mode the kind becomes 1. Empty when
// the combo has no list.
DEALPAD_API CString PriceComboList(const CODE_TABLE* pCode, int& nPriceCtrlKind, int nTradeKind, bool bBasket,
                                   int& nDefaultIndex);

// A price typed into the editable price combo ("," ignored): without a symbol a plain
// integer; with one a number of at most d decimals, its value scaled by 10^d and its text
// shown with d decimals. A minus sign needs a symbol whose code has '4' as its fourth
// character, or a spread. False for anything else.
DEALPAD_API bool ReadTypedPrice(const CString& strText, const CODE_TABLE* pCode, int& nValue, CString& strShown);

// The price edit's text of a smallest-unit value, and its value back (false for an empty
// or invalid text, or 0 unless the code's fourth character is '4').
DEALPAD_API CString PriceEditText(long lValue, const CODE_TABLE* pCode);
DEALPAD_API bool ReadPriceEditText(const CString& strText, const CODE_TABLE* pCode, long& lValue);

// Account list answer (TR 4526): a two-digit count at body +16, then 96-byte entries from
// +18 (number 15, kind 1, holder name 80).
constexpr int kAccountEntrySize = 96;
constexpr int kAccountListAt = 18;
// Whether the combo's kind flags (0x10000 '1', 0x20000 '2', 0x40000 '3', 0x80000 '5',
// 0x100000 '6', 0x200000 '7', 0x400000 '8', 0x800000 '9') take the kind.
DEALPAD_API bool AccountKindAccepted(DWORD dwFlags, char cKind);
// "nnn-nn-nnnnnn  nnnn" and the holder name, of one entry.
DEALPAD_API CString AccountItemText(const char* lpszEntry);
// The account number of an item text: the two dashes and the two blanks removed, cut to
// 15 characters, without trailing blanks.
DEALPAD_API CString AccountFromItemText(const CString& strText);
// The number of entries the body holds; -1 when it is shorter than its count says.
DEALPAD_API int AccountListCount(const char* pBody, int nLength);

// Runs the dialog as a picker: created modeless from its template, owned by pOwner and
// shown, then the thread's messages are pumped until the dialog ends. A left click on a
// window that is neither the dialog nor one of its children, or SC_CLOSE, cancel it;
// WM_QUIT ends the loop (and is posted again for the outer loop). Answers the dialog's
// result (-1 when it cannot be created); the window is destroyed before returning.
DEALPAD_API INT_PTR RunPickerLoop(CDialog& dlg, CWnd* pOwner);

}  // namespace dealpad

// A picker dialog run by RunPickerLoop: DoModal keeps its caller's code, while the other
// windows of the thread keep working.
template <class TDialog>
class NonModalDialog : public TDialog {
 public:
  using TDialog::TDialog;
  INT_PTR DoModal() override { return dealpad::RunPickerLoop(*this, this->m_pParentWnd); }
};

// A colour combo listing the user's accounts of the kinds its flags take, asked of the
// data server when it is created; disabled until the answer has added an account.
class DEALPAD_API CTAccountComboBox : public CColorComboBox {
 public:
  CTAccountComboBox();
  ~CTAccountComboBox() override;

  BOOL Create(DWORD dwKindFlags, CWnd* pParent, CRect rect, UINT nID, char cAccountKind);
  void LoadAccountList();
  // 1 and the account number of the selection, 0 for an empty text.
  int GetCurrAccount(CString& strAccount);
  char GetCurrAccountKind();
  void AddAccout(const char* lpszEntry);

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg LRESULT OnNotifyDataLoad(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 protected:
  DWORD m_dwKindFlags = 0;
  char m_cAccountKind = '3';
};
