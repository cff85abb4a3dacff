/*
 * Holds the properties a form object has in common with others and moves them to and from the XML
 * of a screen file. LoadObject hands each child element to a reader for the rectangle, one for the
 * base properties, or the LoadObjectEX hook; SaveObject writes the first two back through
 * AppendBaseElements. Clone builds a new object and fills it through Copy. Readers and writers
 * must agree on attribute names and on the defaults for attributes left out. The request and
 * receive ids also control their data indexes, so an id has to be set before its index.
 */
#include "formparts/baseobject.h"

#include "formparts/attributes.h"
#include "platform/afxwin.h"

namespace formparts {
namespace {

// Character set, output precision, clipping precision and pitch-and-family of an own font.
constexpr BYTE kOwnFontCharSet = 1;
constexpr BYTE kOwnFontOutPrecision = 3;
constexpr BYTE kOwnFontClipPrecision = 2;
constexpr BYTE kOwnFontPitchAndFamily = 1;

}  // namespace

// A new object is hidden, disabled and black on black, with data indexes of 0. The usual starting
// values, visible and enabled with indexes of -1, come from Clear, so call that, or fill the
// object by Copy or LoadObject, before use.
CBaseObject::CBaseObject()
    : m_rect(0, 0, 0, 0),
      m_rectActive(0, 0, 0, 0),
      m_bUseBoldFont(FALSE),
      m_bUseMyFont(FALSE),
      m_logFont{},
      m_nCtrlID(0),
      m_bVisible(FALSE),
      m_clrFace(0),
      m_clrText(0),
      m_nHAlign(0),
      m_nBorderStyle(0),
      m_bTabStop(FALSE),
      m_bFixBkgnd(FALSE),
      m_bEnable(FALSE),
      m_nPositionMode(0),
      m_nAutoSizing(0),
      m_bReDrawMode(FALSE),
      m_nLoadedWidth(0),
      m_nLoadedHeight(0),
      m_bSerialize(FALSE),
      m_nJongCodeID(0),
      m_nTRID(0),
      m_nREQDID(0),
      m_nREQDataIndex(0),
      m_nRCVDID(0),
      m_nRCVDataIndex(0),
      m_bAutoREQ(FALSE),
      m_pParent(nullptr) {}

CBaseObject::~CBaseObject() = default;

// Resets the object to its starting values and detaches it from its parent. The active rectangle
// and the loaded width and height are left as they were.
void CBaseObject::Clear() {
  SetTypeName("");
  m_pParent = nullptr;
  SetRect(CRect(0, 0, 0, 0));
  SetName("");
  SetTitle("");
  // The system colours are stored as plain values, so a later change of the desktop colours does
  // not reach the object.
  SetFaceColor(::GetSysColor(COLOR_BTNFACE));
  SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
  SetCtrlID(0);
  SetVisible(TRUE);
  SetCtrlTip("");
  SetHAlign(0);
  SetBorderStyle(0);
  SetTabStop(TRUE);
  SetTRID(0);
  SetREQDID(0);
  SetRCVDID(0);
  SetAutoREQ(FALSE);
  m_bUseBoldFont = FALSE;
  m_bUseMyFont = FALSE;
  m_logFont = GetDefaultFont();
  SetFixBkgnd(FALSE);
  m_nREQDataIndex = -1;
  m_nRCVDataIndex = -1;
  m_bEnable = TRUE;
  m_strEventKey.Empty();
  m_nPositionMode = 1;
  m_nAutoSizing = 0;
  m_bSerialize = TRUE;
}

// CreateObject decides the class of the copy and Copy its contents, so a class with fields of its
// own needs both. The caller owns the result, which is null when CreateObject gives null.
CBaseObject* CBaseObject::Clone() {
  CBaseObject* copy = CreateObject();
  if (copy != nullptr) copy->Copy(this);
  return copy;
}

CBaseObject* CBaseObject::CreateObject() { return new CBaseObject; }

// Copying from null or from itself does nothing. The parent pointer, active rectangle and loaded
// size are not taken over, so a copy has to be attached to its parent separately.
void CBaseObject::Copy(CBaseObject* pSource) {
  if (pSource == nullptr || pSource == this) return;
  SetTypeName(pSource->GetTypeName());
  SetName(pSource->GetName());
  SetTitle(pSource->GetTitle());
  SetRect(pSource->GetRect());
  SetFaceColor(pSource->GetFaceColor());
  SetTextColor(pSource->GetTextColor());
  SetVisible(pSource->IsVisible());
  SetCtrlTip(pSource->GetCtrlTip());
  SetHAlign(pSource->GetHAlign());
  SetBorderStyle(pSource->GetBorderStyle());
  SetTabStop(pSource->IsTabStop());
  SetCtrlID(pSource->GetCtrlID());
  SetTRID(pSource->GetTRID());
  SetREQDID(pSource->GetREQDID());
  SetRCVDID(pSource->GetRCVDID());
  SetAutoREQ(pSource->IsAutoREQ());
  // The indexes follow the ids because SetREQDID and SetRCVDID put an index to -1 for an id of 0;
  // the other way round, a source with id 0 and index 4 would be copied with -1.
  SetREQDataIndex(pSource->GetREQDataIndex());
  SetRCVDataIndex(pSource->GetRCVDataIndex());
  SetUseBoldFont(pSource->IsUseBoldFont());
  SetUseMyFont(pSource->IsUseMyFont());
  SetFont(pSource->GetFont());
  SetFixBkgnd(pSource->IsFixBkgnd());
  SetEnable(pSource->IsEnable());
  SetEventKey(pSource->GetEventKey());
  SetPositionMode(pSource->GetPositionMode());
  SetAutoSizing(pSource->GetAutoSizing());
  SetSPREQDataIndex(pSource->GetSPREQDataIndex());
  SetSerialize(pSource->IsSerialize());
}

void CBaseObject::Create() {}
void CBaseObject::DrawObject(CDC*, CRect) {}
CString CBaseObject::GetName() { return m_strName; }
void CBaseObject::SetName(CString strName) { m_strName = strName; }
CString CBaseObject::GetTitle() { return m_strTitle; }
void CBaseObject::SetTitle(CString strTitle) { m_strTitle = strTitle; }
CRect CBaseObject::GetRect() { return m_rect; }
void CBaseObject::SetRect(CRect rect) { m_rect = rect; }
CRect CBaseObject::GetActiveRect() { return m_rectActive; }
void CBaseObject::SetActiveRect(CRect rect) { m_rectActive = rect; }
void CBaseObject::SetFaceColor(COLORREF clr) { m_clrFace = clr; }
COLORREF CBaseObject::GetFaceColor() { return m_clrFace; }
void CBaseObject::SetTextColor(COLORREF clr) { m_clrText = clr; }
COLORREF CBaseObject::GetTextColor() { return m_clrText; }
void CBaseObject::SetCtrlID(int nID) { m_nCtrlID = nID; }
int CBaseObject::GetCtrlID() { return m_nCtrlID; }
void CBaseObject::SetVisible(BOOL bVisible) { m_bVisible = bVisible; }
BOOL CBaseObject::IsVisible() { return m_bVisible; }
void CBaseObject::SetCtrlTip(CString strTip) { m_strCtrlTip = strTip; }
CString CBaseObject::GetCtrlTip() { return m_strCtrlTip; }
void CBaseObject::SetHAlign(int nAlign) { m_nHAlign = nAlign; }
int CBaseObject::GetHAlign() { return m_nHAlign; }
void CBaseObject::SetBorderStyle(int nStyle) { m_nBorderStyle = nStyle; }
int CBaseObject::GetBorderStyle() { return m_nBorderStyle; }
void CBaseObject::SetTabStop(BOOL bTabStop) { m_bTabStop = bTabStop; }
BOOL CBaseObject::IsTabStop() { return m_bTabStop; }
void CBaseObject::SetTRID(int nTRID) { m_nTRID = nTRID; }
int CBaseObject::GetTRID() { return m_nTRID; }

// An id of 0 means there is no request, so its index is dropped as well. Any other id leaves the
// index alone, and setting an id again does not bring a dropped index back.
void CBaseObject::SetREQDID(int nDID) {
  m_nREQDID = nDID;
  if (nDID == 0) m_nREQDataIndex = -1;
}
int CBaseObject::GetREQDID() { return m_nREQDID; }

// Works like SetREQDID, for the receive side.
void CBaseObject::SetRCVDID(int nDID) {
  m_nRCVDID = nDID;
  if (nDID == 0) m_nRCVDataIndex = -1;
}
int CBaseObject::GetRCVDID() { return m_nRCVDID; }

void CBaseObject::SetAutoREQ(BOOL bAuto) { m_bAutoREQ = bAuto; }
BOOL CBaseObject::IsAutoREQ() { return m_bAutoREQ; }
BOOL CBaseObject::IsFixBkgnd() { return m_bFixBkgnd; }
void CBaseObject::SetFixBkgnd(BOOL bFix) { m_bFixBkgnd = bFix; }

// ---- Reading --------------------------------------------------------------------------------

void CBaseObject::LoadObject(IXMLDOMElementPtr pElement) {
  if (pElement == nullptr) _com_issue_error(E_POINTER);
  // An element that is neither Rect nor BaseProperty goes to LoadObjectEX, so a derived class can
  // read its own elements there without repeating this loop.
  ForEachChildElement(pElement, [this](IXMLDOMElementPtr child) {
    if (IsElementNamed(child, "Rect"))
      LoadRect(child);
    else if (IsElementNamed(child, "BaseProperty"))
      LoadBaseProperty(child);
    else
      LoadObjectEX(child);
  });
}

void CBaseObject::LoadRect(IXMLDOMElementPtr pRect) {
  const int left = ReadLong(pRect, "left", 0);
  const int top = ReadLong(pRect, "top", 0);
  const int right = ReadLong(pRect, "right", 0);
  const int bottom = ReadLong(pRect, "bottom", 0);
  // Wider than an int by design: a hostile rect cannot overflow the subtraction.
  m_nLoadedWidth = static_cast<int>(static_cast<long long>(right) - left);
  m_nLoadedHeight = static_cast<int>(static_cast<long long>(bottom) - top);
  SetRect(CRect(left, top, right, bottom));
  // The defaults of 1 and 0 equal those set by Clear. AppendRect may leave AutoSizing out, and it
  // then reads back as 0.
  m_nPositionMode = ReadLong(pRect, "PositionMode", 1);
  m_nAutoSizing = ReadLong(pRect, "AutoSizing", 0);
}

void CBaseObject::LoadBaseProperty(IXMLDOMElementPtr p) {
  SetName(ReadText(p, "Name", ""));
  SetTitle(ReadText(p, "Title", ""));
  // The control id is the one attribute here read without a default.
  SetCtrlID(ReadRequiredLong(p, "CTRLID"));
  SetVisible(ReadLong(p, "Visible", 1));
  // The spelling belongs to the file format and matches the one AppendBaseElements writes;
  // changing one side alone would make each object load as enabled.
  SetEnable(ReadLong(p, "Eable", 1));
  SetFaceColor(ReadULong(p, "clrFace", ::GetSysColor(COLOR_BTNFACE)));
  SetTextColor(ReadULong(p, "clrText", ::GetSysColor(COLOR_WINDOWTEXT)));
  SetCtrlTip(ReadText(p, "TipStr", ""));
  SetHAlign(ReadLong(p, "HAlign", 0));
  SetBorderStyle(ReadLong(p, "BorderStyle", 0));
  // A missing TabStop gives 0, although Clear turns the tab stop on.
  SetTabStop(ReadLong(p, "TabStop", 0));
  SetFixBkgnd(ReadLong(p, "FixBkgnd", 0));
  m_strEventKey = ReadText(p, "EKey", "");
  m_bUseBoldFont = ReadLong(p, "UseBoldFont", 0);
  m_bUseMyFont = ReadLong(p, "UseMyFont", 0);
  m_bSerialize = ReadLong(p, "UseSerialize", 1);
  // The bold font takes precedence over an own font. When no own font is read, m_logFont keeps
  // what it held before.
  if (!m_bUseBoldFont && m_bUseMyFont) LoadOwnFont(p);
  SetTRID(ReadLong(p, "TRID", 0));
  SetREQDID(ReadLong(p, "REQDID", 0));
  SetRCVDID(ReadLong(p, "RCVDID", 0));
  SetAutoREQ(ReadLong(p, "AutoREQ", 0));
  // Read after the ids, whose setters would otherwise overwrite the index with -1 when the id is
  // 0.
  m_nREQDataIndex = ReadLong(p, "REQIndex", -1);
  m_nRCVDataIndex = ReadLong(p, "RCVIndex", -1);
  SetSPREQDataIndex(ReadLong(p, "SPREQIndex", -1));
}

// The four fixed fields are set after the attributes are read, so they hold whatever the element
// says.
void CBaseObject::LoadOwnFont(IXMLDOMElementPtr p) {
  ReadFontAttributes(p, m_logFont);
  m_logFont.lfCharSet = kOwnFontCharSet;
  m_logFont.lfOutPrecision = kOwnFontOutPrecision;
  m_logFont.lfClipPrecision = kOwnFontClipPrecision;
  m_logFont.lfPitchAndFamily = kOwnFontPitchAndFamily;
}

// Does nothing here, so unknown elements are ignored unless a derived class handles them.
void CBaseObject::LoadObjectEX(IXMLDOMElementPtr) {}

// ---- Writing --------------------------------------------------------------------------------

void CBaseObject::SaveObject(IXMLDOMElementPtr pElement, IXMLDOMDocument2Ptr pDocument) {
  if (pElement == nullptr || pDocument == nullptr) _com_issue_error(E_POINTER);
  // The default BaseAttributes decides which optional attributes are written; a class that needs
  // another choice can call AppendBaseElements itself.
  AppendBaseElements(pElement, pDocument, BaseAttributes());
}

// Writes the type and the common elements, then hands back a new Property element. That element is
// not yet in the tree: the caller fills it and appends it to pElement.
IXMLDOMElementPtr CBaseObject::SaveBaseAndNewProperty(IXMLDOMElementPtr pElement, IXMLDOMDocument2Ptr pDocument,
                                                      LPCTSTR lpszType) {
  if (pElement == nullptr || pDocument == nullptr) _com_issue_error(E_POINTER);
  WriteText(pElement, "Type", lpszType);
  // The qualified call stays in this class; an unqualified one could lead back into a derived
  // SaveObject that called this function, without end.
  CBaseObject::SaveObject(pElement, pDocument);
  return pDocument->createElement("Property");
}

void CBaseObject::AppendRect(IXMLDOMElementPtr pElement, IXMLDOMDocument2Ptr pDocument, bool bAutoSizing) {
  const CRect rect = GetRect();
  IXMLDOMElementPtr r = pDocument->createElement("Rect");
  WriteLong(r, "left", rect.left);
  WriteLong(r, "top", rect.top);
  WriteLong(r, "right", rect.right);
  WriteLong(r, "bottom", rect.bottom);
  WriteLong(r, "PositionMode", m_nPositionMode);
  if (bAutoSizing) WriteLong(r, "AutoSizing", m_nAutoSizing);
  pElement->appendChild(r);
}

// Attributes switched off here are simply absent from the file, and LoadBaseProperty replaces them
// with its defaults: UseSerialize becomes 1, the transaction ids 0.
void CBaseObject::AppendBaseElements(IXMLDOMElementPtr pElement, IXMLDOMDocument2Ptr pDocument,
                                     const BaseAttributes& attributes) {
  AppendRect(pElement, pDocument, attributes.bAutoSizing);
  IXMLDOMElementPtr p = pDocument->createElement("BaseProperty");
  WriteText(p, "Name", GetName());
  WriteText(p, "Title", GetTitle());
  WriteLong(p, "CTRLID", GetCtrlID());
  WriteLong(p, "Visible", IsVisible());
  WriteLong(p, "Eable", m_bEnable);
  WriteULong(p, "clrFace", GetFaceColor());
  WriteULong(p, "clrText", GetTextColor());
  WriteText(p, "TipStr", GetCtrlTip());
  WriteLong(p, "HAlign", GetHAlign());
  WriteLong(p, "BorderStyle", GetBorderStyle());
  WriteLong(p, "TabStop", IsTabStop());
  WriteLong(p, "FixBkgnd", IsFixBkgnd());
  WriteText(p, "EKey", m_strEventKey);
  if (attributes.bSerialize) WriteLong(p, "UseSerialize", m_bSerialize);
  WriteLong(p, "UseBoldFont", m_bUseBoldFont);
  WriteLong(p, "UseMyFont", m_bUseMyFont);
  // The same condition as in LoadBaseProperty, so font attributes are written exactly when they
  // would be read.
  if (!m_bUseBoldFont && m_bUseMyFont) WriteFontAttributes(p, m_logFont);
  if (attributes.bTransaction) {
    WriteLong(p, "TRID", GetTRID());
    WriteLong(p, "REQDID", GetREQDID());
    WriteLong(p, "RCVDID", GetRCVDID());
    WriteLong(p, "AutoREQ", IsAutoREQ());
  }
  // The two indexes are written even when the transaction ids are left out.
  WriteLong(p, "REQIndex", m_nREQDataIndex);
  WriteLong(p, "RCVIndex", m_nRCVDataIndex);
  // An index of 0 or less is not written, and the reader then takes -1. The getter of this class
  // returns -1, so a plain object never writes the attribute.
  if (attributes.bSpecialIndex && GetSPREQDataIndex() > 0) WriteLong(p, "SPREQIndex", GetSPREQDataIndex());
  pElement->appendChild(p);
}

// ---- The rest ---------------------------------------------------------------------------------

BOOL CBaseObject::SetPropertyPan(void*) { return TRUE; }
void CBaseObject::HidePropertyPan(void*) {}
void CBaseObject::RenameByPaste() {}

LOGFONTA StockGuiFont() {
  // The font starts zeroed, so it stays all zero if the stock object cannot be had. A stock object
  // is shared by the system and needs no deletion.
  LOGFONTA font{};
  const HGDIOBJ stock = ::GetStockObject(DEFAULT_GUI_FONT);
  if (stock != nullptr) ::GetObject(stock, sizeof(font), &font);
  return font;
}

LOGFONTA CBaseObject::GetDefaultFont() { return StockGuiFont(); }

void CBaseObject::SetTypeName(CString strType) { m_strTypeName = strType; }
CString CBaseObject::GetTypeName() { return m_strTypeName; }
void CBaseObject::OnNofifyMsg(int, int) {}
UINT CBaseObject::ResizeKind() { return 3; }
// This class keeps no such index: the value is dropped and the getter answers -1. A derived class
// that needs one has to supply both.
void CBaseObject::SetSPREQDataIndex(int) {}
int CBaseObject::GetSPREQDataIndex() { return -1; }

// Brings the transaction fields to the values Clear gives them but leaves the rest of the object
// alone. The members are set directly, without going through the setters.
void CBaseObject::ClearNetData() {
  m_nTRID = 0;
  m_nREQDID = 0;
  m_nRCVDID = 0;
  m_bAutoREQ = FALSE;
  m_nREQDataIndex = -1;
  m_nRCVDataIndex = -1;
}

_variant_t CBaseObject::GetAttibute(IXMLDOMElementPtr pElement, LPCTSTR lpszName, const _variant_t& vDefault) {
  if (pElement == nullptr) _com_issue_error(E_POINTER);
  _variant_t value = pElement->getAttribute(lpszName);
  // MSXML returns a null variant for a missing attribute, which selects the default. An attribute
  // that is present but empty comes back as an empty string, not as the default.
  if (value.vt == VT_NULL || value.vt == VT_EMPTY) return vDefault;
  return value;
}

// Builds a key with one character for each script entry, in array order. Entries of another kind
// leave no gap: a checked script entry, one of another kind and an unchecked script entry give
// "10". The positions therefore depend on the order of the script entries. A null array gives an
// empty key.
void CBaseObject::SetEventKey(const CEventEntryArray* pEntries, CString& strKey) {
  strKey.Empty();
  if (pEntries == nullptr) return;
  for (INT_PTR i = 0; i < pEntries->GetSize(); ++i) {
    const EVENT_ENTRY& entry = pEntries->GetAt(i);
    if (entry.nKind == kEventKindScript) strKey += entry.bCheck ? '1' : '0';
  }
}

}  // namespace formparts
