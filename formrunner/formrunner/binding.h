// The data binding of user-screen controls: what the runtime knows of a control (CIFControl)
// and the binding objects (_IFData) through which the TR layer reads request values from a
// control and hands it reply and real-time values.
//
// A control is tied to its form object (formparts::CBaseObject): the object's data IDs and
// data indexes name the request and reply fields of its TR, and a control without a window
// keeps its value in the object's title, which marks the object for redrawing by the screen
// manager. Every script-visible control derives from CIFControl; the screen manager makes a
// bare CIFControl for a form object that has no control class.
//
// Life: the manager constructs the control, then calls InitControl once, which makes the
// control's own binding and window. The control owns its binding(s) and its own font; the TR
// entities keep pointers to the bindings until the screen goes. GUI thread only.
//
// Geometry: a form object's rectangle is in design coordinates; the window's is the design
// rectangle times the zoom ratios (Zoom), truncated. SetControlRect moves the window to a
// rectangle in the parent's client coordinates and each changed edge of the object by the
// edge's move divided by the ratio of its axis, truncated.
//
// Saved values: a control that feeds a request field may keep its value in the screen's saved
// state as an element named after the object's type, with the attributes "Name" (the object's
// name) and "value".
#pragma once
#include "formrunner/export.h"
#include "platform/afxgdi.h"
#include "platform/afxwin.h"
#include "platform/msxml.h"

namespace formparts {
class CBaseObject;
}

// The 97-byte symbol record of the TR layer and the host; bindings only pass it on.
struct CODE_PARAM;

class CIFControl;

// A binding of one control to the TR fields its form object names. This class is the plain
// binding every control gets from CreateIFData: values go to and come from its owner control;
// the data IDs and indexes are the form object's. The grid and price bindings override it.
class FORMRUNNER_API _IFData {
 public:
  explicit _IFData(CIFControl* pOwner);
  virtual ~_IFData();
  _IFData(const _IFData&) = delete;
  _IFData& operator=(const _IFData&) = delete;

  // ---- Virtual operations, in slot order ----
  // A value of a bound reply field: the owner's SetText; row and symbol unused.
  virtual BOOL SetRcvData(CString strValue, int nRow, const CODE_PARAM* pSymbol);
  // A value of a bound real-time field: as SetRcvData.
  virtual BOOL SetRealData(CString strValue, int nRow, const CODE_PARAM* pSymbol);
  // The text a bound request field takes, into *pOut: the owner's GetText. The record number
  // is not passed on. Answers pOut.
  virtual CString* GetReqData(CString* pOut, int nRecord, int nFieldType, int nFieldSize, BOOL bNext);
  // The form object's request and reply IDs and indexes (0 and -1 without one).
  virtual LONG GetReqDID();
  virtual LONG GetReqDataIndex();
  virtual LONG GetRcvDID();
  virtual LONG GetRcvDataIndex();
  // Offered each repeated record before it is spread; nonzero takes it. Plain: 0.
  virtual int OnRcvLoopData(int nTRNumber, int nRow, int nRecord);
  // The colour of a value: the form object's text colour.
  virtual void SetDataColor(COLORREF clr, int nRow);
  // Rows already shown, added to the row of every value. Plain: 0.
  virtual int GetRowOffset();
  // The symbol of a row of a repeated group. Plain: nothing.
  virtual void SetRowCodeRecord(const CODE_PARAM* pSymbol, int nRow);
  // The 41-character symbol keys shown, for real-time registration, into *pOut. Plain: empty.
  virtual CString* GetAutoCodes(CString* pOut, BOOL bKeep);
  // The control's list of real-time keys. Plain: NULL.
  virtual void* GetAutoKeyList();
  virtual BOOL IsUpDnMode();
  virtual void EnableControl(BOOL bEnable);
  // Before each request of a TR with repeated reply records; TRUE for a continuation.
  virtual void SetNextMode(BOOL bNext);
  // After a repeated record (bRealTime FALSE) or a real-time record was spread.
  virtual void AfterSetData(int nRow, BOOL bRealTime, int nTRNumber);
  // The owner's SetValue.
  virtual void SetData(CString strValue);

  CIFControl* GetOwner() const { return m_pOwner; }
  void SetBaseObject(formparts::CBaseObject* pObject) { m_pBaseObject = pObject; }
  formparts::CBaseObject* GetBaseObject() const { return m_pBaseObject; }

 protected:
  CIFControl* m_pOwner;
  formparts::CBaseObject* m_pBaseObject;
};

// The part of a script-visible control that the runtime knows. A bare CIFControl has no
// window and binds and shows values through its form object only.
class FORMRUNNER_API CIFControl {
 public:
  CIFControl();
  virtual ~CIFControl();
  CIFControl(const CIFControl&) = delete;
  CIFControl& operator=(const CIFControl&) = delete;

  // ---- Virtual operations, in slot order ----
  // A new plain binding owned by this control.
  virtual _IFData* CreateIFData();
  // Keeps the form object, also in the own binding.
  virtual void SetBaseObject(formparts::CBaseObject* pObject);
  virtual formparts::CBaseObject* GetBaseObject();
  virtual void SetControlWnd(CWnd* pWnd);
  virtual CWnd* GetControlWnd();
  // Creates the control's window under pParent. Base: nothing.
  virtual void CreateControl(CWnd* pParent);
  virtual _IFData* GetIFData();
  // Further bindings by index 0, 1, ... until NULL. Base: NULL.
  virtual _IFData* GetSubIFData(int nIndex);
  // Up/down bindings by index until NULL. Base: NULL.
  virtual _IFData* GetUpdnIFData(int nIndex);
  virtual void SetFaceColor(COLORREF clr);
  // Makes the own binding, ties the form object (whose parent becomes pParent), creates the
  // window, disables it when the object is disabled, and sets the font. pSelf is the
  // control's window object (NULL for a bare control). The result carries no meaning.
  // formparts reads an object's parent as its form: pParent is the screen manager, a
  // CBaseForm, whose window part lies at its start.
  virtual int InitControl(CWnd* pSelf, formparts::CBaseObject* pObject, CWnd* pParent);
  // WS_CHILD, with WS_VISIBLE, WS_BORDER (border style 3) and WS_TABSTOP as the object says.
  virtual DWORD GetWindowStyle();
  // An own font from the object's description, or the parent window's font (the stock GUI
  // font when it has none), whose description the object then takes. No meaning in result.
  virtual int InitFont();
  // A notification from the screen manager. Base: nothing.
  virtual void OnNotifyMsg(int nCode, int nParam);
  // A real-time record of a TR the control is registered with; nonzero takes it. Base: keeps
  // the symbol, puts the auto row at 0 (-1 without symbol) and takes the record when there
  // is a symbol.
  virtual BOOL OnRealData(CString strValue, CString strCode, const CODE_PARAM* pSymbol, int nTRNumber);
  // The row real-time values are shown at, -1 to drop them.
  virtual int GetAutoRow();
  virtual void SetAutoItemIndex(int nIndex);
  virtual int GetAutoItemIndex();
  // The field ID of the key column of real-time rows. Base: 0.
  virtual int GetUpdateCol();
  // The object's title, then the window text; without a window the object is marked for
  // redrawing. TRUE.
  virtual BOOL SetText(CString strText);
  // The window text, or the object's title without a window, into *pOut. Answers pOut.
  virtual CString* GetText(CString* pOut, int nFieldType, int nFieldSize, BOOL bNext);
  virtual void SetUpDnMode(char cFlag);
  // TRUE when the up/down flag is '1'.
  virtual BOOL IsUpDnMode();
  // Enables or disables the window; never enables one whose form object is disabled.
  virtual void EnableControl(BOOL bEnable);
  // WM_SETFONT (NULL for no font) with redraw.
  virtual void SetControlFont(CFont* pFont);
  // The window's font; NULL without window.
  virtual CFont* GetControlFont();
  virtual void AfterSetData(int nRow, BOOL bRealTime, int nTRNumber);
  // The screen manager's size mode. Base: nothing.
  virtual void SetSizeMode(int nMode);
  virtual BOOL IsTransparentBkgnd();
  // The screen's symbol record, for controls that need it. Base: nothing.
  virtual void SetCodeTable(void* pCodeTable);
  // Keeps the ratios and moves the window to the object's rectangle scaled by them.
  virtual void Zoom(float fRatioX, float fRatioY);
  // The screen manager's default font. Base: nothing.
  virtual void SetDefaultFont(CFont* pFont);
  // SetText.
  virtual void SetValue(CString strValue);
  // Saves the control's value with the screen. Base: nothing.
  virtual void SaveValue(IXMLDOMDocumentPtr pDocument, IXMLDOMElementPtr pParent);
  // Restores a saved value. Base: nothing.
  virtual void LoadValue(IXMLDOMElementPtr pParent);
  // TRUE when the form object feeds a request field (request ID above 0).
  virtual BOOL HasReqData();
  // The window rectangle in screen coordinates, or in the parent's client coordinates when
  // bInParent; all zero without window. Answers pOut.
  virtual RECT* GetControlRect(RECT* pOut, BOOL bInParent);
  // Moves the window to the rectangle (parent's client coordinates) and the form object's
  // changed edges by the unzoomed moves. FALSE without window.
  virtual BOOL SetControlRect(int nLeft, int nTop, int nRight, int nBottom);
  // Moves the window (repainting it) when there is one.
  virtual void MoveControl(int nLeft, int nTop, int nRight, int nBottom);

  // For the controls' SaveValue and LoadValue; both do nothing unless HasReqData. Appends
  // to pParent an element named after the object's type with "Name" and "value".
  void WriteSavedValue(IXMLDOMElementPtr pParent, IXMLDOMDocumentPtr pDocument, const VARIANT& value);
  // The "value" of pParent's child element of this object's type and name, compared as
  // texts; VT_NULL when there is none.
  _variant_t ReadSavedValue(IXMLDOMElementPtr pParent);

  float GetRatioX() const { return m_fRatioX; }
  float GetRatioY() const { return m_fRatioY; }
  // The symbol of the last real-time record the control took.
  const CODE_PARAM* GetCodeRecord() const { return m_pCodeParam; }

 protected:
  // The control window when it exists (a live window), else NULL.
  CWnd* LiveWindow() const;

  char m_cUpDnMode;
  _IFData* m_pIFData;
  CFont* m_pFont;
  CWnd* m_pControlWnd;
  formparts::CBaseObject* m_pBaseObject;
  int m_nAutoRow;
  int m_nAutoItemIndex;
  const CODE_PARAM* m_pCodeParam;
  float m_fRatioX;
  float m_fRatioY;
};

class CIFPriceControl;

// The order price control's second binding: its current price feeds the special-price
// request field.
class FORMRUNNER_API IFPriceDataEX : public _IFData {
 public:
  explicit IFPriceDataEX(CIFPriceControl* pOwner);

  // "%d" of the owner's current price; empty without window.
  CString* GetReqData(CString* pOut, int nRecord, int nFieldType, int nFieldSize, BOOL bNext) override;
  // The form object's special-price request index.
  LONG GetReqDataIndex() override;
};

// A control with a current price (the order price control), which owns the price binding.
class FORMRUNNER_API CIFPriceControl : public CIFControl {
 public:
  CIFPriceControl();
  ~CIFPriceControl() override;

  // Index 0: the price binding, made on the first call when the form object's special-price
  // request index is above 0 (NULL otherwise); any other index: NULL.
  _IFData* GetSubIFData(int nIndex) override;

  // The price window's current price, its fraction dropped.
  virtual LONG GetCurrentPrice() = 0;

 protected:
  IFPriceDataEX* m_pPriceData;
};
