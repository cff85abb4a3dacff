#pragma once
// The panel objects of a user screen: the group box, the picture and the HTML view. Each
// keeps its own settings in a child Property of its CTRL element:
//
//   GroupBox  <Property DSPKind FixWidth/>
//   Picture   <Property FileName Border/>
//   HtmlView  <Property URL/>
//
// A missing attribute takes its default; one that does not convert to its type raises the
// _com_error that ends the reading of the form. The image and the page are shown by the
// user-screen runtime: here the picture and the HTML view hold their settings and draw a
// white placeholder.
#include "formparts/baseobject.h"

namespace formparts {

// A frame with an optional caption (display kind 1), a separator line (2), or nothing (any
// other kind).
class FORMPARTS_API CBaseGroupBox : public CBaseObject {
 public:
  CBaseGroupBox();
  ~CBaseGroupBox() override;

  void Clear() override;
  CBaseObject* CreateObject() override;
  void Copy(CBaseObject* pSource) override;
  // The frame is etched unless a border style is set; a caption interrupts its top edge. At
  // run time (the parent form's mode other than '0') a line keeps the object's own height
  // (fix kind 1) or width (any other fix kind).
  void DrawObject(CDC* pDC, CRect rect) override;
  void LoadObjectEX(IXMLDOMElementPtr pChild) override;
  void SaveObject(IXMLDOMElementPtr pElement, IXMLDOMDocument2Ptr pDocument) override;

  void SetDSPKind(int nKind) { m_nDSPKind = nKind; }
  int GetDSPKind() const { return m_nDSPKind; }
  void SetFixKind(int nKind) { m_nFixKind = nKind; }
  int GetFixKind() const { return m_nFixKind; }

 protected:
  int m_nDSPKind;
  int m_nFixKind;

 private:
  void DrawFrame(CDC* pDC, CRect rect);
  void DrawLine(CDC* pDC, CRect rect);
};

// An image file shown in a rectangle, with or without a frame.
class FORMPARTS_API CBasePicture : public CBaseObject {
 public:
  CBasePicture();
  ~CBasePicture() override;

  void Clear() override;
  CBaseObject* CreateObject() override;
  void Copy(CBaseObject* pSource) override;
  void DrawObject(CDC* pDC, CRect rect) override;
  void LoadObjectEX(IXMLDOMElementPtr pChild) override;
  void SaveObject(IXMLDOMElementPtr pElement, IXMLDOMDocument2Ptr pDocument) override;

  virtual void SetFileName(CString strName);
  virtual CString GetFileName();
  virtual void SetUseBorder(BOOL bUse);
  virtual BOOL IsUseBorder();

 protected:
  CString m_strFileName;
  BOOL m_bUseBorder;
};

// A web page shown in a rectangle.
class FORMPARTS_API CBaseHtmlView : public CBaseObject {
 public:
  CBaseHtmlView();
  ~CBaseHtmlView() override;

  void Clear() override;
  CBaseObject* CreateObject() override;
  void Copy(CBaseObject* pSource) override;
  void DrawObject(CDC* pDC, CRect rect) override;
  void LoadObjectEX(IXMLDOMElementPtr pChild) override;
  void SaveObject(IXMLDOMElementPtr pElement, IXMLDOMDocument2Ptr pDocument) override;

  virtual void SetHtmlViewURL(CString strURL);
  virtual CString GetHtmlViewRUL();

 protected:
  CString m_strURL;
};

}  // namespace formparts
