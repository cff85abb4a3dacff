// The order price input of user screens. CScriptPriceWnd is a numeric edit with a tick spin
// and a picker button, or a list of the thirteen price levels (pick-list modes); it asks the
// main frame for its own quote snapshot of its symbol (TR 1130), registers the symbol for
// trade and order-book pushes through a receiver thread of its own and keeps every level
// current. CWrappingScriptPriceWnd is the facade the script control embeds; the window calls
// it back on a value change and after each quote reply.
//
// Prices are kept as plain doubles; the missing price is -2^63. The value handed out by
// GetValue is one form in every mode: the price as an integer in units of 10^-d (d the
// symbol's decimals), "" when the order takes no price. GUI thread only; the receiver thread
// only buffers pushes and notifies the window.
#pragma once
#include "formwidgets/export.h"
#include "platform/afxwin.h"

struct CODE_TABLE;
class CColorNumEdit;
class CCustomSpinCtrl;
class CColorComboBox;
class CScriptXTRollOverBtn;
class CCurPriceUpdateRcvThread;
class CWrappingScriptPriceWnd;
struct RT_PUSH;

namespace formwidgets {

constexpr double kMissingPrice = -9223372036854775808.0;
constexpr int kPriceTypes = 13;
// Price types: 1 upper limit, 2..6 ask levels 5..1, 7 current, 8..12 bid levels 1..5, 13 lower.
enum PriceType { kPriceUpperLimit = 1, kPriceAsk1 = 6, kPriceCurrent = 7, kPriceBid1 = 8, kPriceLowerLimit = 13 };
// Hoka types (the order's price condition) the window knows by name.
constexpr int kHokaLimit = 0;
constexpr int kHokaMarket = 3;
constexpr int kHokaAny = -2;

// The price type of a pick-list code; -1 for a code outside the list.
FORMWIDGETS_API int PriceTypeOfListCode(int nListCode);
// Whether an order of hoka type h on a symbol of that market kind takes a price.
FORMWIDGETS_API int PriceNeeded(char cKind, int nHokaType);
// v cut to d decimals toward zero, as text with exactly d decimals. The product v x 10^d is
// first put right where the double only missed a whole unit by its rounding (0.3 stays 0.3).
FORMWIDGETS_API CString TruncatedPriceText(double v, int nDecimals);
// A text typed into the editable list, normalised to d decimals; FALSE for a text with more
// decimals than d, more than one point, an integer text when d > 0, or a minus sign on a
// spread.
FORMWIDGETS_API BOOL NormalisedTypedPrice(CString strText, int nDecimals, BOOL bSpread, CString& strOut);

}  // namespace formwidgets

class FORMWIDGETS_API CScriptPriceWnd : public CWnd {
  DECLARE_DYNAMIC(CScriptPriceWnd)
 public:
  enum Mode { kModeEdit = 0, kModeEditableList = 1, kModeDropList = 2 };
  enum { kEditId = 10022, kSpinId = 467, kListId = 10077, kPickerId = 10145, kPickerSize = 24 };

  CScriptPriceWnd();
  ~CScriptPriceWnd() override;

  void SetMode(int nMode) { m_nMode = nMode; }
  void SetBtnMode(int nBtnMode) { m_nBtnMode = nBtnMode; }
  void SetWrapClass(void* pFacade) { m_pFacade = static_cast<CWrappingScriptPriceWnd*>(pFacade); }
  // Drops the old symbol's registration and prices, takes the record (hoka type back to 0)
  // and asks for its snapshot. The same record again changes nothing.
  void SetCodeTable(void* pCodeRecord);
  CODE_TABLE* GetCodeTable() const { return m_pCode; }
  // The symbol of a full code; 0 (nothing changed) when the symbol master has none.
  int SetFullCode(CString strCode);
  void SetHokaType(int nHokaType);
  int GetHokaType() const { return m_nHokaType; }
  // Shows the price of the type at once when known; with bFollow again on every trade push.
  void SetPriceType(int nType, int bFollow);
  int GetPriceType() const { return m_nFollowType; }
  int GetFollowFlag() const { return m_bFollow; }
  // The price of a type; kMissingPrice before it arrived or for a type outside the table.
  double GetPricebyType(int nType) const;
  // 0 (nothing shown) when the order takes no price, else 1.
  int SetValue(CString strText);
  int SetValue(double dPrice);
  // The value form of the header; 1 when the order's value is right (an empty value when it
  // takes no price), 0 when a wanted price is missing or refused.
  int GetValue(CString& strOut);
  void SetBackColor(COLORREF clr);
  void EnableWindow(int bEnable);
  void SetFocus();
  int CheckEnableStatus() const;
  void CheckedControl();
  CColorComboBox* GetComboWnd() const { return m_pList; }
  CColorNumEdit* GetEditWnd() const { return m_pEdit; }
  CCustomSpinCtrl* GetSpinWnd() const { return m_pSpin; }
  CScriptXTRollOverBtn* GetPickerWnd() const { return m_pPicker; }
  int GetMode() const { return m_nMode; }
  CCurPriceUpdateRcvThread* GetReceiver() const { return m_pThread; }
  CODE_TABLE* GetRegisteredCode() const { return m_pRegistered; }

  // The handlers, public for the tests that drive them without input.
  int OnSpinButton(int nSteps);
  void OnButton();

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
  afx_msg void OnPickerClicked();
  afx_msg void OnEditChange();
  afx_msg void OnSelectChange();
  afx_msg LRESULT OnSpinDelta(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnNotifyDataLoad(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnThreadReturn(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  static int GetDecimalPlace(const CODE_TABLE* pCode);
  int SetCombo();
  int SetStringValue(const char* lpszList);
  int RequestPrice();
  int SetSiseHokaAutoUpdate(CODE_TABLE* pCode, int bOn);
  double GetValuePrice() const;
  void ApplyPickerImages();
  void ApplyNumberFormat();
  // The thirteen prices of a TR 1130 body of at least the length the window reads.
  void ReadSnapshot(const char* pBody);
  // One pushed record of a batch; FALSE ends the batch (a trade of a symbol nobody knows).
  BOOL TakePush(const RT_PUSH* pPush);
  // Sets the edit's or list's text without reporting it as the user's change.
  void ShowQuietly(const CString& strText);
  void ClearPrices();
  BOOL ValueText(CString& strOut);

  CColorNumEdit* m_pEdit;
  CCustomSpinCtrl* m_pSpin;
  CColorComboBox* m_pList;
  CScriptXTRollOverBtn* m_pPicker;
  COLORREF m_clrBack;
  int m_nMode;
  int m_nBtnMode;
  CODE_TABLE* m_pCode;
  int m_nHokaType;
  int m_nFollowType;
  int m_bFollow;
  double m_dPrices[formwidgets::kPriceTypes];
  CCurPriceUpdateRcvThread* m_pThread;
  CWrappingScriptPriceWnd* m_pFacade;
  int m_bBusy;
  CODE_TABLE* m_pRegistered;
  int m_bQuiet;
};

class FORMWIDGETS_API CWrappingScriptPriceWnd {
 public:
  CWrappingScriptPriceWnd();
  virtual ~CWrappingScriptPriceWnd();
  CWrappingScriptPriceWnd(const CWrappingScriptPriceWnd& other);
  CWrappingScriptPriceWnd& operator=(const CWrappingScriptPriceWnd& other);

  // The window's value changed (typing, SetValue, stepping). Nothing here.
  virtual void OnEditChange();
  // A quote reply was taken, of TR 1130 or any other. Nothing here.
  virtual void OnRcvPrice();

  int CreateOrderPrice(CWnd* pParent, void* pCallback, CRect rect, UINT nID, long nMode, int nButtonMode);
  void MovePriceWnd(int cx, int cy);
  void SendCode(void* pCodeRecord);
  void SetHokaType(int nHokaType);
  void SetPriceType(int nType, int bFollow);
  void SetBackColor(COLORREF clr);
  void SetFocus();
  void EnableWindow(int bEnable);
  void SetValue(CString strText);
  long GetValue(CString& strOut);
  long GetCurrentPrice();
  // The price with its fraction dropped; -2147483648 (INT_MIN) before it arrived.
  long GetPricebyType(long nType);
  long GetPriceType();
  void SetFullCode(CString strCode);
  void SetPriceFont(CFont* pFont);
  CScriptPriceWnd* GetPriceWnd() const { return m_pPriceWnd; }

 protected:
  CScriptPriceWnd* m_pPriceWnd;  // owned
  bool m_bOwnsWnd;               // copies share the window and leave it to the original
};
