// The order price (CQVOrderPrice, form type "OrderPrice") and order count (CQVOrderCount,
// "OrderCount") controls of user screens: windows over formwidgets' order price and order
// count facades. Each follows the symbol the screen manager hands to the order inputs that
// name its symbol code control (SetCodeTable), raises "OnChange" when its value changes and,
// for the price, "OnRcvPrice" after each quote reply. A request field bound to the price
// takes the price as an integer in units of 10^-d ("" when the order takes no price), the
// special-price field the current price; one bound to the count takes "%d" of the quantity
// ("0" without one). GUI thread only.
#pragma once
#include "formrunner/binding.h"
#include "formrunner/controls.h"
#include "formwidgets/ordercount.h"
#include "formwidgets/orderprice.h"

namespace formparts {
class CBaseOrderPrice;
class CBaseOrderCount;
}  // namespace formparts

class FORMRUNNER_API CQVOrderPrice : public CWnd,
                                     public CWrappingScriptPriceWnd,
                                     public CIFPriceControl,
                                     public CScriptControl {
  DECLARE_DYNAMIC(CQVOrderPrice)
 public:
  enum Member {
    memberSetHokaType = 1, memberSetPriceType, memberSetBackColor, memberSetValue, memberGetValue,
    memberEnableWindow, memberGetPricebyType, memberGetPriceType, memberShowWindow, memberSetFocus,
    memberSetFullCode,
  };
  enum Event { eventChange = 1, eventRcvPrice };

  CQVOrderPrice();
  ~CQVOrderPrice() override;

  // ---- CWrappingScriptPriceWnd ----
  void OnEditChange() override;
  void OnRcvPrice() override;

  // ---- CIFControl ----
  void CreateControl(CWnd* pParent) override;
  void SetFaceColor(COLORREF clr) override;
  // The window's value text, whatever its result.
  CString* GetText(CString* pOut, int nFieldType, int nFieldSize, BOOL bNext) override;
  void EnableControl(BOOL bEnable) override;
  void SetControlFont(CFont* pFont) override;
  void SetCodeTable(void* pCodeTable) override;
  LONG GetCurrentPrice() override;

  formparts::CBaseOrderPrice* PriceObject() const;

 protected:
  HRESULT InvokeMember(DISPID id, WORD flags, std::vector<VARIANT>& args, VARIANT* result) override;
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  DECLARE_MESSAGE_MAP()
};

class FORMRUNNER_API CQVOrderCount : public CWnd,
                                     public CWrappingScriptCountWnd,
                                     public CIFControl,
                                     public CScriptControl {
  DECLARE_DYNAMIC(CQVOrderCount)
 public:
  enum Member {
    memberSetBackColor = 1, memberSetValue, memberGetValue, memberEnableWindow, memberShowWindow, memberSetFocus,
    memberSetFullCode,
  };
  enum Event { eventChange = 1 };

  CQVOrderCount();
  ~CQVOrderCount() override;

  // ---- CWrappingScriptCountWnd ----
  void OnEditChange() override;

  // ---- CIFControl ----
  void CreateControl(CWnd* pParent) override;
  void SetFaceColor(COLORREF clr) override;
  // "%d" of the quantity, "0" without one.
  CString* GetText(CString* pOut, int nFieldType, int nFieldSize, BOOL bNext) override;
  void EnableControl(BOOL bEnable) override;
  void SetControlFont(CFont* pFont) override;
  void SetCodeTable(void* pCodeTable) override;

  formparts::CBaseOrderCount* CountObject() const;

 protected:
  HRESULT InvokeMember(DISPID id, WORD flags, std::vector<VARIANT>& args, VARIANT* result) override;
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()
};

// The control of an "OrderPrice" or "OrderCount" form object, and its window object; NULL
// for any other type.
FORMRUNNER_API CIFControl* CreateOrderInputControl(const CString& strType, formparts::CBaseObject* pObject,
                                                   CWnd** ppSelf);
