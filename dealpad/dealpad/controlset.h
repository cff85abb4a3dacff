#pragma once
// The order input control set: one byte-packed description of a row of order inputs
// (deal kind, condition, quantity, price, quantity kind, loan date and kind, stop price,
// each with its title label, the edits with a spin and a select button), and
// CTradeControlSetMan, which builds the row from it, keeps the controls consistent with
// the symbol, trade kind and modes, and reads every value back with GetResult.
//
// The records stay inside the process: pCodeTable and pFont are real pointers.
#include "platform/afxwin.h"

#ifndef DEALPAD_API
#define DEALPAD_API PLATFORM_EXPORT
#endif

#ifndef WM_TIV_QUERY_SPIN_PRICE
#define WM_TIV_QUERY_SPIN_PRICE 9824  // price edit to its owner: wParam double* to fill; lParam 1000 the base price (enabling), 0 a start price (a spin step)
#endif

struct CODE_TABLE;
class CDealKindComboBox;
class CConditionKindCmb;
class CCountKindComboBox;
class CLoanDateTimeCtrl;
class CLoanComboBox;
class CStopPriceEdit;
class CTradeControlStatic;

#pragma pack(push, 1)
// One control and its title; nTitleID 0 means the control is not created.
struct TRADE_CONTROL_INFO {
  char szTitle[20];  // not necessarily NUL-terminated
  int nTitleID;
  int dwTitleStyle;
  RECT rcTitle;
  int nReserved;
  int nValue;  // written by GetResult and OnNotifyItemChange
  int nCtrlID;
  int dwCtrlStyle;
  RECT rcCtrl;  // combos: the height includes the list
};

// An edit with its spin button (rcSpin with left == right: no spin).
struct TRADE_EDIT_INFO {
  TRADE_CONTROL_INFO Info;
  int nReserved;
  int nUpperLimit;  // quantity: 0 means 999,999,999, negative no limit
  int nSpinID;
  int dwSpinStyle;
  RECT rcSpin;
};

// A select button (rcButton with left == right: none); in the price group Info is the
// price combo.
struct TRADE_SELECT_INFO {
  TRADE_CONTROL_INFO Info;
  char bMarketBitmap;  // price group: the price and stop buttons' picture follows the market
  int nBitmapID;       // a strip of 4 equal images
  int clrButtonBack;
  char bFollowKindColor;
  int nButtonID;
  int dwButtonStyle;  // WS_VISIBLE is always added
  RECT rcButton;
};

struct DEALPAD_API TRADE_CONTROL_SET {
  char bPackageMode;   // basket rows: no symbol
  int nTradeKind;      // 0 buy, 1 sell, 2 sell to close, 3 buy to close, 4 modify, 5 cancel; basket 50..120
  int nOverTimeMode;   // after-hours single price
  int nCreditKind;
  CODE_TABLE* pCodeTable;
  CFont* pFont;        // null: the owner's font
  TRADE_CONTROL_INFO DealKind;
  TRADE_CONTROL_INFO DealCondition;
  int nCountCtrlKind;  // 0 when Create is called; Create sets 2 in basket mode
  TRADE_EDIT_INFO DealCount;
  TRADE_SELECT_INFO CountSelect;
  int nPriceCtrlKind;  // 0 price edit, 1 editable price combo, 2 price list combo
  TRADE_EDIT_INFO DealPrice;
  TRADE_SELECT_INFO PriceSelect;  // Info: the price combo
  TRADE_CONTROL_INFO CountKind;
  char bCreditMode;
  TRADE_CONTROL_INFO LoanDate;
  TRADE_CONTROL_INFO LoanKind;
  int nStopCtrlKind;
  TRADE_EDIT_INFO StopPrice;
  TRADE_SELECT_INFO StopSelect;

  // The defaults: every control created, ids and styles as the row expects them.
  TRADE_CONTROL_SET();
};
#pragma pack(pop)

static_assert(sizeof(TRADE_CONTROL_INFO) == 76);
static_assert(sizeof(TRADE_EDIT_INFO) == 108);
static_assert(sizeof(TRADE_SELECT_INFO) == 110);

// Control flags: GetValue, SetValue, SetControlFocus, GetControlWnd, SetControlClear and
// the failure code of GetResult.
enum : unsigned {
  TCF_DEAL_KIND = 1,
  TCF_CONDITION = 2,
  TCF_COUNT = 4,
  TCF_PRICE = 8,
  TCF_COUNT_KIND = 16,
  TCF_LOAN_DATE = 32,
  TCF_LOAN_KIND = 64,
  TCF_STOP_PRICE = 128,
};

namespace dealpad {
constexpr int kNoControl = -2;       // combo getters: no such combo
constexpr int kNoValue = -32768;     // GetValue: absent or unreadable
constexpr int kPriceComboRule = 0x100;  // with TCF_PRICE: the price combo's rule

// The enable rule of one control (a TCF_ flag, TCF_PRICE | kPriceComboRule for the price
// combo) from the set, the deal-kind value dk, the quantity-kind value ck and whether the
// combo has items.
DEALPAD_API bool TradeControlEnabled(const TRADE_CONTROL_SET& set, unsigned nRule, int dk, int ck, bool bHasItems);
// The select buttons' background of a trade kind; false (the base background) for an
// unknown kind.
DEALPAD_API bool TradeKindColor(int nTradeKind, COLORREF& clr);
}  // namespace dealpad

class DEALPAD_API CTradeControlSetMan : public CObject {
 public:
  CTradeControlSetMan();
  ~CTradeControlSetMan() override;

  // 1 built; 0 when the description's nCountCtrlKind is not 0 (nothing changes).
  int Create(CWnd* pOwner, TRADE_CONTROL_SET* pSet, int bBringToTop);
  CWnd* CreateTitleControl(CWnd* pOwner, TRADE_CONTROL_INFO* pInfo, int bBringToTop);
  CWnd* CreateDealKindComboBox(CWnd* pOwner, TRADE_CONTROL_INFO* pInfo, int bBringToTop);
  CWnd* CreateConditionKindComboBox(CWnd* pOwner, TRADE_CONTROL_INFO* pInfo, int bBringToTop);
  CWnd* CreateDealCountEdit(CWnd* pOwner, TRADE_CONTROL_INFO* pInfo, int bBringToTop);
  CWnd* CreateDealPriceEdit(CWnd* pOwner, TRADE_CONTROL_INFO* pInfo, int bBringToTop);
  CWnd* CreatePriceComboBox(CWnd* pOwner, TRADE_CONTROL_INFO* pInfo, int bBringToTop);
  CWnd* CreateCountKindComboBox(CWnd* pOwner, TRADE_CONTROL_INFO* pInfo, int bBringToTop);
  CWnd* CreateCreditLoanDateCtrl(CWnd* pOwner, TRADE_CONTROL_INFO* pInfo, int bBringToTop);
  CWnd* CreateCreditLoanCombo(CWnd* pOwner, TRADE_CONTROL_INFO* pInfo, int bBringToTop);
  CWnd* CreateStopPriceEdit(CWnd* pOwner, TRADE_CONTROL_INFO* pInfo, int bBringToTop);
  void DestoryControls();

  void RefreshControl();
  void RefreshColor();
  void SetJongMokChange(CODE_TABLE* pCode);
  void SetTradeKind(int nTradeKind);
  void SetOverTimeMarketMode(int nMode);
  void SetCreditJumunMode(int nCreditKind, int bCreditMode);

  // -32768 when the control is absent or its value unreadable, or for any other flag.
  int GetValue(unsigned nFlag);
  void SetValue(unsigned nFlag, int nValue);
  // -2 absent, -1 disabled or nothing selected, else the item's code.
  int GetDealKindValue();
  int GetDealConditionValue();
  int GetCountKindValue();
  // 1 complete; 0 with nFailedCtrl the flag of the first control that failed. A price or
  // stop-price failure with bIgnorePriceError is named in nFailedCtrl and reading goes on.
  int GetResult(TRADE_CONTROL_SET& Result, int& nFailedCtrl, int bIgnorePriceError);
  void SetControlFocus(unsigned nFlag);
  CWnd* GetControlWnd(unsigned nFlags);
  void EnableControls(HWND hWnd, int bEnable);
  void SetControlClear(unsigned nFlags);
  void OnNotifyItemChange(CWnd* pControl, int nValue);

  CODE_TABLE* GetJongMokInfo() { return m_TradeControlSet.pCodeTable; }
  TRADE_CONTROL_SET* GetTradeControlSetInfo() { return &m_TradeControlSet; }

  CDealKindComboBox* m_pDealKind = nullptr;
  CConditionKindCmb* m_pDealCondition = nullptr;
  CWnd* m_pDealCount = nullptr;  // CDealCountEdit
  CWnd* m_pDealPrice = nullptr;  // CDealPriceEdit or CPriceComboBox
  CCountKindComboBox* m_pCountKind = nullptr;
  CLoanDateTimeCtrl* m_pLoanDate = nullptr;
  CLoanComboBox* m_pLoanKind = nullptr;
  CStopPriceEdit* m_pStopPrice = nullptr;

 protected:
  // The title label of a control; null when the control is not to be created.
  CTradeControlStatic* TitleFor(CWnd* pOwner, TRADE_CONTROL_INFO* pInfo, int bBringToTop);
  // Finishes a control: font, z-order, hidden deal-kind combos; destroys it on failure.
  CWnd* Finish(CWnd* pOwner, CWnd* pControl, CTradeControlStatic* pTitle, BOOL bCreated, int bBringToTop);
  // A titled control: its title, then make(title, created) gives the object and whether its
  // window was made, then Finish; null when it is not to be created or its window failed.
  template <class TMake>
  CWnd* CreateTitled(CWnd* pOwner, TRADE_CONTROL_INFO* pInfo, int bBringToTop, TMake make);
  void ResetLoanDate();
  void RefreshEnableAll(CWnd* pChanged);

  TRADE_CONTROL_SET m_TradeControlSet;
};
