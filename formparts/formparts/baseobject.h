#pragma once
// CBaseObject: what every screen object of a user screen shares (identity, geometry,
// colours and font, display flags, the event key and the binding to a server transaction)
// and how it is read from and written to its element of the user-screen file:
//
//   <CTRL Type="...">
//     <Rect left=".." top=".." right=".." bottom=".." PositionMode=".." AutoSizing=".."/>
//     <BaseProperty Name=".." Title=".." CTRLID=".." ... SPREQIndex=".."/>
//     ... children of the object's own class (read by LoadObjectEX) ...
//   </CTRL>
//
// Every object class derives from it and calls Clear in its constructor; the base's own
// constructor leaves every field empty or zero. An object is not a window: it draws into a
// device context its caller gives.
//
// Reading is strict where the file is: a present attribute whose text does not convert to
// its type, a missing required attribute (CTRLID; the F_ attributes of an own font) and a
// child that is not an element raise a _com_error whose description names the element and
// the attribute, e.g. "BaseProperty, attribute CTRLID: \"abc\" is not a 32-bit number".
// Fields read before the failure keep their new values.
#include "platform/afx.h"
#include "platform/afxtypes.h"
#include "platform/msxml.h"
#include "platform/wingdi.h"

#ifndef FORMPARTS_API
#define FORMPARTS_API PLATFORM_EXPORT
#endif

class CDC;

namespace formparts {

// The kind of event entry whose on/off flag makes one character of an event key.
inline constexpr LONG kEventKindScript = 3;

// One event entry of the screen designer; of it only the kind and the flag count here.
struct EVENT_ENTRY {
  LONG nKind = 0;
  BOOL bCheck = FALSE;
};
typedef CArray<EVENT_ENTRY, const EVENT_ENTRY&> CEventEntryArray;

// The entries of one owner: "Screen" for the form, else the name of an object.
struct EVENT_ITEM {
  CString strName;
  CEventEntryArray arEntries;
};
typedef CTypedPtrArray<CPtrArray, EVENT_ITEM*> CEventItemArray;

// The font of the system's default GUI stock font, the default of objects and grid cells.
FORMPARTS_API LOGFONTA StockGuiFont();

class FORMPARTS_API CBaseObject {
 public:
  CBaseObject();
  virtual ~CBaseObject();
  CBaseObject(const CBaseObject&) = delete;
  CBaseObject& operator=(const CBaseObject&) = delete;

  // ---- Virtual operations, in slot order ----
  virtual void Clear();
  // CreateObject, then Copy from this object.
  virtual CBaseObject* Clone();
  // A new, constructed object of the same class.
  virtual CBaseObject* CreateObject();
  virtual void Copy(CBaseObject* pSource);
  virtual void Create();
  virtual void DrawObject(CDC* pDC, CRect rect);
  virtual CString GetName();
  virtual void SetName(CString strName);
  virtual CString GetTitle();
  virtual void SetTitle(CString strTitle);
  virtual CRect GetRect();
  virtual void SetRect(CRect rect);
  virtual CRect GetActiveRect();
  virtual void SetActiveRect(CRect rect);
  virtual void SetFaceColor(COLORREF clr);
  virtual COLORREF GetFaceColor();
  virtual void SetTextColor(COLORREF clr);
  virtual COLORREF GetTextColor();
  virtual void SetCtrlID(int nID);
  virtual int GetCtrlID();
  virtual void SetVisible(BOOL bVisible);
  virtual BOOL IsVisible();
  virtual void SetCtrlTip(CString strTip);
  virtual CString GetCtrlTip();
  virtual void SetHAlign(int nAlign);
  virtual int GetHAlign();
  virtual void SetBorderStyle(int nStyle);
  virtual int GetBorderStyle();
  virtual void SetTabStop(BOOL bTabStop);
  virtual BOOL IsTabStop();
  virtual void SetTRID(int nTRID);
  virtual int GetTRID();
  // 0 also sets the request index to -1.
  virtual void SetREQDID(int nDID);
  virtual int GetREQDID();
  // 0 also sets the reply index to -1.
  virtual void SetRCVDID(int nDID);
  virtual int GetRCVDID();
  virtual void SetAutoREQ(BOOL bAuto);
  virtual BOOL IsAutoREQ();
  virtual BOOL IsFixBkgnd();
  virtual void SetFixBkgnd(BOOL bFix);
  // Reads Rect and BaseProperty; hands every other child element to LoadObjectEX.
  virtual void LoadObject(IXMLDOMElementPtr pElement);
  virtual void LoadObjectEX(IXMLDOMElementPtr pChild);
  // Appends Rect and BaseProperty to the object's element; the class writes Type.
  virtual void SaveObject(IXMLDOMElementPtr pElement, IXMLDOMDocument2Ptr pDocument);
  virtual BOOL SetPropertyPan(void* pPan);
  virtual void HidePropertyPan(void* pPan);
  virtual void RenameByPaste();
  // The font of the system's default GUI stock font.
  virtual LOGFONTA GetDefaultFont();
  virtual void SetTypeName(CString strType);
  virtual CString GetTypeName();
  virtual void OnNofifyMsg(int nParam1, int nParam2);
  virtual UINT ResizeKind();
  // The special request index: only the order-price object keeps one.
  virtual void SetSPREQDataIndex(int nIndex);
  virtual int GetSPREQDataIndex();

  // ---- Plain accessors ----
  void SetUseBoldFont(BOOL bUse) { m_bUseBoldFont = bUse; }
  BOOL IsUseBoldFont() const { return m_bUseBoldFont; }
  void SetUseMyFont(BOOL bUse) { m_bUseMyFont = bUse; }
  BOOL IsUseMyFont() const { return m_bUseMyFont; }
  void SetFont(LOGFONTA font) { m_logFont = font; }
  LOGFONTA GetFont() const { return m_logFont; }
  void SetEnable(BOOL bEnable) { m_bEnable = bEnable; }
  BOOL IsEnable() const { return m_bEnable; }
  void SetEventKey(CString strKey) { m_strEventKey = strKey; }
  CString GetEventKey() const { return m_strEventKey; }
  void SetPositionMode(int nMode) { m_nPositionMode = nMode; }
  int GetPositionMode() const { return m_nPositionMode; }
  void SetAutoSizing(int nMode) { m_nAutoSizing = nMode; }
  int GetAutoSizing() const { return m_nAutoSizing; }
  void SetReDrawMode(BOOL bMode) { m_bReDrawMode = bMode; }
  BOOL GetReDrawMode() const { return m_bReDrawMode; }
  void SetSerialize(BOOL bSerialize) { m_bSerialize = bSerialize; }
  BOOL IsSerialize() const { return m_bSerialize; }
  void SetJongCodeID(int nID) { m_nJongCodeID = nID; }
  int GetJongCodeID() const { return m_nJongCodeID; }
  void SetREQDataIndex(int nIndex) { m_nREQDataIndex = nIndex; }
  int GetREQDataIndex() const { return m_nREQDataIndex; }
  void SetRCVDataIndex(int nIndex) { m_nRCVDataIndex = nIndex; }
  int GetRCVDataIndex() const { return m_nRCVDataIndex; }
  void SetParent(void* pParent) { m_pParent = pParent; }
  void* GetParent() const { return m_pParent; }
  // The size the last LoadObject read from Rect (right - left, bottom - top).
  CSize GetLoadedSize() const { return CSize(m_nLoadedWidth, m_nLoadedHeight); }

  // Rebuilds this object's event key from the designer's entries (null: the key empties).
  void SetEventKey(const CEventEntryArray* pEntries) { SetEventKey(pEntries, m_strEventKey); }
  // TR number, data ids and auto request 0; both indexes -1.
  void ClearNetData();

  // The attribute's value, or a copy of vDefault when the element has none. A null
  // element raises a _com_error (E_POINTER).
  static _variant_t GetAttibute(IXMLDOMElementPtr pElement, LPCTSTR lpszName, const _variant_t& vDefault);
  // Empties strKey, then appends '1' or '0' for each entry of kind kEventKindScript as
  // its flag is set or not; other kinds add nothing.
  static void SetEventKey(const CEventEntryArray* pEntries, CString& strKey);

 protected:
  CString m_strTypeName;
  CString m_strName;
  CString m_strTitle;
  CRect m_rect;
  CRect m_rectActive;
  BOOL m_bUseBoldFont;
  BOOL m_bUseMyFont;
  LOGFONTA m_logFont;
  int m_nCtrlID;
  BOOL m_bVisible;
  COLORREF m_clrFace;
  COLORREF m_clrText;
  CString m_strCtrlTip;
  int m_nHAlign;
  int m_nBorderStyle;
  BOOL m_bTabStop;
  BOOL m_bFixBkgnd;
  BOOL m_bEnable;
  CString m_strEventKey;
  int m_nPositionMode;
  int m_nAutoSizing;
  BOOL m_bReDrawMode;
  int m_nLoadedWidth;
  int m_nLoadedHeight;
  BOOL m_bSerialize;
  int m_nJongCodeID;
  int m_nTRID;
  int m_nREQDID;
  int m_nREQDataIndex;
  int m_nRCVDID;
  int m_nRCVDataIndex;
  BOOL m_bAutoREQ;
  void* m_pParent;

  // The attributes of Rect and BaseProperty that a class writing them itself may leave out;
  // SaveObject writes them all.
  struct BaseAttributes {
    bool bAutoSizing = true;    // Rect's AutoSizing
    bool bSerialize = true;     // UseSerialize
    bool bTransaction = true;   // TRID, REQDID, RCVDID and AutoREQ
    bool bSpecialIndex = true;  // SPREQIndex, when GetSPREQDataIndex is above 0
  };
  // The first step of a kind's Copy: the base's copy, then the source as that kind; null when
  // the source is of another kind or the object itself, which leaves the kind's own settings.
  template <class TKind>
  TKind* CopyBaseFrom(CBaseObject* pSource) {
    CBaseObject::Copy(pSource);
    auto* source = dynamic_cast<TKind*>(pSource);
    return source == this ? nullptr : source;
  }
  // Writes the element's Type, then the base's Rect and BaseProperty (SaveObject of this
  // class), and returns a new Property element for the class's own settings, which the class
  // fills and appends.
  IXMLDOMElementPtr SaveBaseAndNewProperty(IXMLDOMElementPtr pElement, IXMLDOMDocument2Ptr pDocument, LPCTSTR lpszType);
  // Appends Rect: left, top, right, bottom, PositionMode, then AutoSizing when bAutoSizing.
  void AppendRect(IXMLDOMElementPtr pElement, IXMLDOMDocument2Ptr pDocument, bool bAutoSizing);
  // Appends Rect and BaseProperty in the order SaveObject writes them, leaving out what
  // attributes turns off.
  void AppendBaseElements(IXMLDOMElementPtr pElement, IXMLDOMDocument2Ptr pDocument, const BaseAttributes& attributes);

 private:
  void LoadRect(IXMLDOMElementPtr pRect);
  void LoadBaseProperty(IXMLDOMElementPtr pProperty);
  void LoadOwnFont(IXMLDOMElementPtr pProperty);
};

}  // namespace formparts
