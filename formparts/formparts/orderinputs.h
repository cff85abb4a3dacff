#pragma once
// The input objects of order screens: the symbol code input (CBaseJongCode, Type
// "JongCode"), the order price (CBaseOrderPrice, "OrderPrice"), the order count
// (CBaseOrderCount, "OrderCount") and the price-type combo (CBaseHokaType, "HokaType").
// Each keeps the settings the screen runtime builds its live control from, stores them in
// a child Property of its CTRL element and draws a design view of the control's parts.
//
// The price and count inputs and the price type name the symbol code input they follow by
// its control id (JongCtrlID). Reading takes the defaults of each class's Property, which
// for some settings differ from what a new object gets (see the classes).
//
// Pictures the design views use, none of them held by this library:
//   \Image\SysChartBtn03.bmp under the running program's folder: a strip of 20 x 20 images,
//     the second of which is the search button of the symbol code input;
//   bitmap resources of the resource chain: 134 an up-down pair (17 x 20), 135 and 133 the
//     buttons (20 x 20) of the price and of the count.
// A picture that is not found leaves its place empty.
//
// The price type's own rectangle is always 24 pixels tall. In the designer its list can be
// opened (a hit on the drop-down button); while it is open, GetRect and SetRect work on the
// list rectangle, which the file stores in HokaComboRect:
//
//   <CTRL Type="HokaType"><Rect .../><BaseProperty .../>
//     <Property JongCtrlID=".." TradeKind=".." OTMarket=".." DaeJuMode=".."/>
//     <HokaComboRect HokaComboLeft=".." HokaComboRight=".." HokaComboTop=".." HokaComboBottom=".."/>
//   </CTRL>
#include "formparts/baseobject.h"

namespace formparts {

// Bitmap resources of the order-input design views.
inline constexpr UINT kOrderCountButtonBitmap = 133;  // 20 x 20
inline constexpr UINT kSpinPairBitmap = 134;          // 17 x 20
inline constexpr UINT kOrderPriceButtonBitmap = 135;  // 20 x 20

// The symbol code input: an optional exchange combo, the code edit with its drop-down
// list, an optional history button, the search button, and optional boxes for the symbol's
// name and further information, left to right.
//
//   setting               Property attribute  read default  new object
//   item name box         ItemName            1             1
//   item name length      ItemNameLength      30            30          (pixels)
//   symbol category       TabStyle            1             1
//   category style        CategoryStyle       1             1
//   history button        HistoryBtnMode      0             0
//   GTS mode              GtsMode             1             0
//   show exchange combo   ShowExchange        0             0
//   code type             GetCodeSelect       1             0
//   nation                NationCode          1             1
//   exchange              ExchangeCode        0             1
//   item information box  ItemInfo            1             0
//   item info length      ItemInfoLength      30            30          (pixels)
//
// A new object is no tab stop. Category, style, code type, exchange and nation are the
// runtime's; this class keeps them only.
class FORMPARTS_API CBaseJongCode : public CBaseObject {
 public:
  CBaseJongCode();
  ~CBaseJongCode() override;

  void Clear() override;
  CBaseObject* CreateObject() override;
  // The shown exchange combo is copied as the source shows it (off without GTS mode).
  void Copy(CBaseObject* pSource) override;
  void DrawObject(CDC* pDC, CRect rect) override;
  void LoadObjectEX(IXMLDOMElementPtr pChild) override;
  void SaveObject(IXMLDOMElementPtr pElement, IXMLDOMDocument2Ptr pDocument) override;
  UINT ResizeKind() override;

  void SetItemNameWndMode(BOOL bMode) { m_bItemNameWndMode = bMode; }
  BOOL IsItemNameWndMode() const { return m_bItemNameWndMode; }
  void SetGtsMode(BOOL bMode) { m_bGtsMode = bMode; }
  BOOL IsGtsMode() const { return m_bGtsMode; }
  void SetJongCategory(UINT nCategory) { m_nJongCategory = nCategory; }
  UINT GetJongCategory() const { return m_nJongCategory; }
  void SetCategoryStyle(UINT nStyle) { m_nCategoryStyle = nStyle; }
  UINT GetCategoryStyle() const { return m_nCategoryStyle; }
  // The stored flag; IsShowExchangeCombo answers it only in GTS mode, else 0.
  void SetShowExchangeCombo(BOOL bShow) { m_bShowExchangeCombo = bShow; }
  BOOL IsShowExchangeCombo() const { return m_bGtsMode ? m_bShowExchangeCombo : FALSE; }
  // 1 draws the history button and makes room for it; another non-zero mode draws it only.
  void SetHistoryBtnMode(BOOL bMode) { m_bHistoryBtnMode = bMode; }
  BOOL IsHistoryBtnMode() const { return m_bHistoryBtnMode; }
  void SetItemNameLength(int nLength) { m_nItemNameLength = nLength; }
  int GetItemNameLength() const { return m_nItemNameLength; }
  void SetCodeType(int nType) { m_nCodeType = nType; }
  int GetCodeType() const { return m_nCodeType; }
  void SetExchange(int nExchange) { m_nExchange = nExchange; }
  int GetExchange() const { return m_nExchange; }
  void SetNation(int nNation) { m_nNation = nNation; }
  int GetNation() const { return m_nNation; }
  void SetShowItemInfo(BOOL bShow) { m_bShowItemInfo = bShow; }
  BOOL IsShowItemInfo() const { return m_bShowItemInfo; }
  void SetItemInfoLength(int nLength) { m_nItemInfoLength = nLength; }
  int GetItemInfoLength() const { return m_nItemInfoLength; }

 protected:
  BOOL m_bItemNameWndMode;
  BOOL m_bGtsMode;
  UINT m_nJongCategory;
  UINT m_nCategoryStyle;
  BOOL m_bShowExchangeCombo;
  BOOL m_bHistoryBtnMode;
  int m_nItemNameLength;
  int m_nCodeType;
  int m_nExchange;
  int m_nNation;
  BOOL m_bShowItemInfo;
  int m_nItemInfoLength;
};

// The order price: control mode 1 is an edit with the spin pair and the price button, any
// other mode a pick list with the price button. Property: JongCtrlID (0), ControlMode (1;
// a stored 0 reads as 1), ShowBtn (1), FullCode (""). It keeps the special request index
// of BaseProperty's SPREQIndex: -1 until a form is read or it is set.
class FORMPARTS_API CBaseOrderPrice : public CBaseObject {
 public:
  CBaseOrderPrice();
  ~CBaseOrderPrice() override;

  void Clear() override;
  CBaseObject* CreateObject() override;
  void Copy(CBaseObject* pSource) override;
  void DrawObject(CDC* pDC, CRect rect) override;
  void LoadObjectEX(IXMLDOMElementPtr pChild) override;
  void SaveObject(IXMLDOMElementPtr pElement, IXMLDOMDocument2Ptr pDocument) override;
  UINT ResizeKind() override;
  void SetSPREQDataIndex(int nIndex) override;
  int GetSPREQDataIndex() override;

  virtual void SetJongCodeCtrlID(int nID);
  virtual int GetJongCodeCtrlID();
  virtual void SetControlMode(int nMode);
  virtual int GetControlMode();
  virtual void SetShowBtn(BOOL bShow);
  virtual BOOL IsShowBtn();
  virtual void SetFullCode(CString strCode);
  virtual CString GetFullCode();

 protected:
  int m_nJongCodeCtrlID;
  int m_nControlMode;
  int m_nSPREQDataIndex;
  BOOL m_bShowBtn;
  CString m_strFullCode;
};

// The order count: an edit with the spin pair and the count button. Property: JongCtrlID
// (0), UseBtn (1), BtnWidth (106); the use flag and the width are the runtime's and leave
// the design view as it is. A copy keeps its own button width.
class FORMPARTS_API CBaseOrderCount : public CBaseObject {
 public:
  CBaseOrderCount();
  ~CBaseOrderCount() override;

  void Clear() override;
  CBaseObject* CreateObject() override;
  void Copy(CBaseObject* pSource) override;
  void DrawObject(CDC* pDC, CRect rect) override;
  void LoadObjectEX(IXMLDOMElementPtr pChild) override;
  void SaveObject(IXMLDOMElementPtr pElement, IXMLDOMDocument2Ptr pDocument) override;
  UINT ResizeKind() override;

  virtual void SetJongCodeCtrlID(int nID);
  virtual int GetJongCodeCtrlID();
  virtual void SetUseButton(BOOL bUse);
  virtual BOOL IsUseButton();
  virtual void SetBtnWidth(int nWidth);
  virtual int GetBtnWidth();

 protected:
  int m_nJongCodeCtrlID;
  BOOL m_bUseButton;
  int m_nBtnWidth;
};

// The price type combo. Property: JongCtrlID (0), TradeKind (-1), OTMarket (0), DaeJuMode
// (0), kept for the runtime. The list rectangle counts as the opened list only when it is
// more than 24 pixels tall; otherwise it stands for the object's own rectangle.
class FORMPARTS_API CBaseHokaType : public CBaseObject {
 public:
  CBaseHokaType();
  ~CBaseHokaType() override;

  void Clear() override;
  CBaseObject* CreateObject() override;
  // Takes the source's list height, not its open state or hit point.
  void Copy(CBaseObject* pSource) override;
  void DrawObject(CDC* pDC, CRect rect) override;
  void LoadObjectEX(IXMLDOMElementPtr pChild) override;
  void SaveObject(IXMLDOMElementPtr pElement, IXMLDOMDocument2Ptr pDocument) override;
  // The list rectangle while the list is open, else the object's.
  CRect GetRect() override;
  // A rect more than 24 tall sets the open list's; a new width moves the list's sides; the
  // object's own rect takes the rect's top, left and right, 24 pixels tall.
  void SetRect(CRect rect) override;
  // 2 while the list is open, else 1.
  UINT ResizeKind() override;

  // Opens the list when the point lies in the drop-down button last drawn, else closes it.
  virtual void SetHitPoint(CPoint point);
  virtual CRect GetDnBtnRect();
  virtual CRect GetComboRect();
  // A height over 24 gives a list from the object's top, that tall, with the object's
  // sides; a lower one makes the list the object's rectangle.
  virtual void SetComboRect(CRect rect);
  virtual void SetComboMode(BOOL bMode);
  virtual BOOL GetComboMode();
  virtual void SetJongCodeCtrlID(int nID);
  virtual int GetJongCodeCtrlID();
  virtual void SetTradeKind(int nKind);
  virtual int GetTradeKind();
  virtual void SetOTMarket(BOOL bOTMarket);
  virtual BOOL IsOTMarket();
  virtual void SetDaejuOrderMode(BOOL bMode);
  virtual BOOL IsDaejuOrderMode();

  // The height of the object's own rectangle.
  static constexpr int kHeight = 24;

 protected:
  CRect m_rectDnBtn;
  CRect m_rectCombo;
  BOOL m_bComboMode;
  CPoint m_ptHit;
  int m_nJongCodeCtrlID;
  int m_nTradeKind;
  BOOL m_bOTMarket;
  BOOL m_bDaejuOrderMode;
};

}  // namespace formparts
