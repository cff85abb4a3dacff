#pragma once
// The button objects of a user screen: the push button, the check box and the radio button.
// Each keeps its own settings in a child Property of its CTRL element:
//
//   Button       <Property Style UseMOver clrFaceMOver clrTextMOver UseImage Image
//                          ClickStyle ClickStyleSub/>
//   CheckBox     <Property DefSelect BtnStyle TransData UnTransData/>
//   RadioButton  <Property SelGroup DefSelect TransData/>
//
// Every attribute has a default when it is missing; one that does not convert to its type
// raises the _com_error that ends the reading of the form. The design view draws the frame
// or the box and the caption (the title) in the object's font, text colour and alignment;
// what only the live control shows (images, mouse-over colours, check states other than the
// radio group's head) is stored, not drawn.
#include "formparts/baseobject.h"

namespace formparts {

// A push button: raised or flat, with its mouse-over colours, an optional image and the
// action a click starts. A button read without the mouse-over colours keeps 0xFFFFFFFF in
// them; a cleared one holds the system colours.
class FORMPARTS_API CBaseButton : public CBaseObject {
 public:
  CBaseButton();
  ~CBaseButton() override;

  void Clear() override;
  CBaseObject* CreateObject() override;
  void Copy(CBaseObject* pSource) override;
  // Style 1: a flat face in a window-text frame; any other style: the raised frame and the
  // object's border.
  void DrawObject(CDC* pDC, CRect rect) override;
  void LoadObjectEX(IXMLDOMElementPtr pChild) override;
  void SaveObject(IXMLDOMElementPtr pElement, IXMLDOMDocument2Ptr pDocument) override;

  virtual void SetBtnStyle(int nStyle);
  virtual int GetBtnStyle();
  virtual void SetBtnMOverStyle(BOOL bMOver);
  virtual BOOL IsMOverStyle();
  virtual void SetBtnFaceMOverColor(COLORREF clr);
  virtual COLORREF GetBtnFaceMOverColor();
  virtual void SetBtnTextMOverColor(COLORREF clr);
  virtual COLORREF GetBtnTextMOverColor();
  // The flag and the image always change together.
  virtual void SetBtnUseImage(BOOL bUse, CString strImage);
  virtual BOOL IsBtnUseImage();
  virtual CString GetBtnImageStr();
  virtual void SetBtnClickStyle(int nStyle);
  virtual int GetBtnClickStyle();
  virtual void SetBtnClickSub(CString strSub);
  virtual CString GetBtnClickSub();

 protected:
  int m_nBtnStyle;
  BOOL m_bMOverStyle;
  COLORREF m_clrFaceMOver;
  COLORREF m_clrTextMOver;
  BOOL m_bUseImage;
  CString m_strImage;
  int m_nClickStyle;
  CString m_strClickSub;
};

// A check box with its starting state, its look (0 a box, other values a push-button face)
// and the texts that stand for the checked and the unchecked state.
class FORMPARTS_API CBaseCheckBox : public CBaseObject {
 public:
  CBaseCheckBox();
  ~CBaseCheckBox() override;

  void Clear() override;
  CBaseObject* CreateObject() override;
  void Copy(CBaseObject* pSource) override;
  // The box is always drawn empty; a box-style check box narrower than 15 pixels draws no
  // more than its fixed background.
  void DrawObject(CDC* pDC, CRect rect) override;
  void LoadObjectEX(IXMLDOMElementPtr pChild) override;
  void SaveObject(IXMLDOMElementPtr pElement, IXMLDOMDocument2Ptr pDocument) override;
  UINT ResizeKind() override;

  virtual void SetDefCheck(int nCheck);
  virtual int GetDefCheck();
  virtual void SetChkStyle(int nStyle);
  virtual int GetChkStyle();
  virtual void SetChkTransData(CString strData);
  virtual CString GetChkTransData();
  virtual void SetUnChkTransData(CString strData);
  virtual CString GetUnChkTransData();

 protected:
  int m_nDefCheck;
  int m_nChkStyle;
  CString m_strChkTransData;
  CString m_strUnChkTransData;
};

// A radio button. The head of its group (group flag set) carries the group's transaction
// binding in the file and is drawn selected.
//
// Its Rect and BaseProperty leave out AutoSizing, UseSerialize and SPREQIndex (reading gives
// 0, 1 and -1), and TRID, REQDID, RCVDID and AutoREQ but for the head of a group. Reading
// goes through the base.
class FORMPARTS_API CBaseRadio : public CBaseObject {
 public:
  CBaseRadio();
  ~CBaseRadio() override;

  void Clear() override;
  CBaseObject* CreateObject() override;
  void Copy(CBaseObject* pSource) override;
  // Nothing when narrower than 15 pixels.
  void DrawObject(CDC* pDC, CRect rect) override;
  void LoadObjectEX(IXMLDOMElementPtr pChild) override;
  void SaveObject(IXMLDOMElementPtr pElement, IXMLDOMDocument2Ptr pDocument) override;

  virtual void SetTransData(CString strData);
  virtual CString GetTransData();
  virtual void SetSelGroup(BOOL bGroup);
  virtual BOOL GetSelGroup();
  virtual void SetDefSelect(int nSelect);
  virtual int GetDefSelect();

 protected:
  CString m_strTransData;
  BOOL m_bSelGroup;
  int m_nDefSelect;
};

}  // namespace formparts
