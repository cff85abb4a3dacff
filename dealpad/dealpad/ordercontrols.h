#pragma once
// The order input controls with their value rules, and the stand-alone account combo.
//
// Prices in the controls are integers of the instrument's smallest unit (price x 10^d, d
// its price decimals). Kind lists are lines "text|code\n" (dealpad/ordertexts.h).
#include "dealpad/controlset.h"
#include "platform/afxwin.h"
#include "widgetbase/colorcombo.h"
#include "widgetplus/buttons.h"
#include "widgetplus/combos.h"
#include "widgetplus/edits.h"
#include "widgetplus/statics.h"

#ifndef DEALPAD_API
#define DEALPAD_API PLATFORM_EXPORT
#endif

#ifndef WM_TIV_ACCOUNT_LIST_LOADED
#define WM_TIV_ACCOUNT_LIST_LOADED 1616  // to the account combo's parent, wParam 0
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

// ---- The controls of the order input control set (dealpad/controlset.h) ---------------
// Each keeps a pointer to its manager and reads the manager's copy of the description;
// each reports value changes with OnNotifyItemChange. A control owns its title label and
// its spin and select buttons.

// What a spin or select button tells its control.
class CIFSpinSelectButton {
 public:
  virtual int OnSpinStep(int nStep) = 0;
  virtual int OnSelectButton(unsigned nButtonID) = 0;

 protected:
  ~CIFSpinSelectButton() = default;
};

class DEALPAD_API CTradeControlStatic : public CColorStatic {
 public:
  CTradeControlStatic() = default;
};

class DEALPAD_API CTradeSpinButton : public CCustomSpinCtrl {
 public:
  explicit CTradeSpinButton(CIFSpinSelectButton* pTarget) : m_pTarget(pTarget) {}
  // Style bits | WS_CHILD | WS_VISIBLE | UDS_ARROWKEYS; every click steps by 1.
  BOOL CreateSpin(DWORD dwStyle, const RECT& rect, CWnd* pOwner, UINT nID, CWnd* pBuddy);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  CIFSpinSelectButton* m_pTarget;
};

class DEALPAD_API CTradeSelectButton : public CXTRollOverButton {
 public:
  explicit CTradeSelectButton(CIFSpinSelectButton* pTarget) : m_pTarget(pTarget) {}
  // A push button without text; the bitmap a strip of four images.
  BOOL CreateSelect(const TRADE_SELECT_INFO& info, CWnd* pOwner, CFont* pFont);
  void SetStrip(UINT nBitmapID);

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  CIFSpinSelectButton* m_pTarget;
};

class DEALPAD_API CTradeControlComboBox : public CColorComboBox {
 public:
  CTradeControlComboBox(CTradeControlSetMan* pMan, CTradeControlStatic* pTitle);
  ~CTradeControlComboBox() override;

  virtual int InitialControl() = 0;
  virtual int CheckEnableStatus() = 0;
  virtual int RefreshEnableStatus();

  // Replaces the list (none for a null or empty text), first item selected, then the rule.
  int FillList(const char* lpszList);
  // The selected code; -1 (a success) when disabled; false when enabled without a selection.
  bool ReadValue(int& nValue);
  // Selects the first item with the code and reports it; 0 when there is none.
  int SelectByCode(int nCode);
  // When enabled and not empty, selects the item and reports it.
  void SelectIndex(int nIndex);
  int SelectedCode();
  CTradeControlStatic* GetTitle() const { return m_pTitle; }

 protected:
  // The rule of the flag with the combo's own items (no deal or count kind): 1 enabled, 0
  // not or without a manager.
  int EnabledWhenListed(unsigned nFlag);
  void ApplyState(BOOL bEnable);
  void Report();
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  CTradeControlSetMan* m_pMan;
  CTradeControlStatic* m_pTitle;
};

class DEALPAD_API CDealKindComboBox : public CTradeControlComboBox {
 public:
  using CTradeControlComboBox::CTradeControlComboBox;
  int InitialControl() override { return SetControl(); }
  int CheckEnableStatus() override;
  int SetControl();
  void RemoveDealKind(int nCode);
};

class DEALPAD_API CConditionKindCmb : public CTradeControlComboBox {
 public:
  using CTradeControlComboBox::CTradeControlComboBox;
  int InitialControl() override { return SetControl(); }
  int CheckEnableStatus() override;
  int SetControl();
  void RemoveConditionKind(int nCode);
};

class DEALPAD_API CCountKindComboBox : public CTradeControlComboBox {
 public:
  using CTradeControlComboBox::CTradeControlComboBox;
  int InitialControl() override { return Fill(); }
  int CheckEnableStatus() override;
  int Fill();
};

class DEALPAD_API CLoanComboBox : public CTradeControlComboBox {
 public:
  using CTradeControlComboBox::CTradeControlComboBox;
  int InitialControl() override { return Fill(); }
  int CheckEnableStatus() override;
  int RefreshEnableStatus() override { return CTradeControlComboBox::RefreshEnableStatus(); }
  int Fill();
};

class DEALPAD_API CPriceComboBox : public CTradeControlComboBox, public CIFSpinSelectButton {
 public:
  CPriceComboBox(CTradeControlSetMan* pMan, CTradeControlStatic* pTitle);
  ~CPriceComboBox() override;
  int InitialControl() override;
  int CheckEnableStatus() override;
  int RefreshEnableStatus() override;
  int Fill();
  // After another control changed: the default item when the rule allows it, else none.
  void Reselect();
  // As ReadValue; a typed text is read as a price of the symbol.
  bool ReadPrice(int& nValue);
  int OnSpinStep(int) override { return 1; }
  int OnSelectButton(unsigned nButtonID) override;
  CTradeSelectButton* GetSelectButton() const { return m_pSelect; }
  int GetDefaultIndex() const { return m_nDefaultIndex; }

 protected:
  CTradeSelectButton* m_pSelect = nullptr;
  int m_nDefaultIndex = -1;
};

class DEALPAD_API CTradeControlEdit : public CColorNumEdit, public CIFSpinSelectButton {
 public:
  CTradeControlEdit(CTradeControlSetMan* pMan, CTradeControlStatic* pTitle);
  ~CTradeControlEdit() override;

  virtual int InitialControl() = 0;
  virtual int CheckEnableStatus() = 0;
  virtual int OnValueChanged() { return 0; }
  int OnSpinStep(int) override { return 0; }
  int OnSelectButton(unsigned) override { return 0; }

  // Clears the text, sets the limits from the symbol, refreshes the rule.
  virtual void Reset() = 0;
  virtual int RefreshEnableStatus();
  virtual bool ReadValue(int& nValue) = 0;
  virtual int WriteValue(int nValue) = 0;
  // Enables the edit and its spin and select buttons; the title stays enabled.
  void EnableWindow(BOOL bEnable) override;

  CString Text();
  void SelectAll();
  CTradeSpinButton* GetSpin() const { return m_pSpin; }
  CTradeSelectButton* GetSelectButton() const { return m_pSelect; }
  CTradeControlStatic* GetTitle() const { return m_pTitle; }
  void SetSelectBack(COLORREF clr);
  bool FollowsKindColor() const { return m_bFollowKindColor; }

 protected:
  // The edit changes state (its own text rule), then the parts follow it.
  virtual void OnStateChange(BOOL bEnable) = 0;
  // Creates the spin and select buttons of the groups.
  void CreateParts(const TRADE_EDIT_INFO& edit, const TRADE_SELECT_INFO& select);
  // The parts of the set's groups for this edit (none without a manager), then Reset; 1.
  int InitialFrom(TRADE_EDIT_INFO TRADE_CONTROL_SET::*pEdit, TRADE_SELECT_INFO TRADE_CONTROL_SET::*pSelect);
  // The rule of the flag at the current deal and count kinds: 1 enabled, 0 not or without a
  // manager.
  int EnabledAtKinds(unsigned nFlag);
  CPoint PickerCorner(unsigned nButtonID);
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnEnChange() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void DestroyButtons();
  void ClearQuietly();

  CTradeControlSetMan* m_pMan;
  CTradeControlStatic* m_pTitle;
  CTradeSpinButton* m_pSpin = nullptr;
  CTradeSelectButton* m_pSelect = nullptr;
  bool m_bFollowKindColor = false;
  bool m_bQuiet = false;
};

class DEALPAD_API CDealCountEdit : public CTradeControlEdit {
 public:
  using CTradeControlEdit::CTradeControlEdit;
  int InitialControl() override;
  int CheckEnableStatus() override;
  int OnValueChanged() override;
  int OnSpinStep(int nStep) override;
  int OnSelectButton(unsigned nButtonID) override;
  void Reset() override;
  bool ReadValue(int& nValue) override;
  int WriteValue(int nValue) override;

 protected:
  void OnStateChange(BOOL bEnable) override;
};

class DEALPAD_API CDealPriceEdit : public CTradeControlEdit {
 public:
  using CTradeControlEdit::CTradeControlEdit;
  int InitialControl() override;
  int CheckEnableStatus() override;
  int OnValueChanged() override;
  int OnSpinStep(int nStep) override;
  int OnSelectButton(unsigned nButtonID) override;
  void Reset() override;
  bool ReadValue(int& nValue) override;
  int WriteValue(int nValue) override;

 protected:
  void OnStateChange(BOOL bEnable) override;
  // The owner's base price (plain units), 0 for none.
  double AskSpinPrice(LPARAM lParam);
};

class DEALPAD_API CStopPriceEdit : public CDealPriceEdit {
 public:
  using CDealPriceEdit::CDealPriceEdit;
  int InitialControl() override;
  int CheckEnableStatus() override;
};

class DEALPAD_API CLoanDateTimeCtrl : public CColorBaseDateTime {
 public:
  explicit CLoanDateTimeCtrl(CTradeControlStatic* pTitle) : m_pTitle(pTitle) {}
  ~CLoanDateTimeCtrl() override;
  // yyyymmdd (local time); false when not above 0.
  bool ReadValue(int& nValue);
  // 0 for a value of 0 or less or an invalid date.
  int WriteValue(int nValue);
  CTradeControlStatic* GetTitle() const { return m_pTitle; }

 protected:
  CTradeControlStatic* m_pTitle;
};
