/*
 * Holds a user-screen form: loads it from an enciphered XML file, writes it back and paints it.
 * LoadForm has the file deciphered and parsed, after which ReadForm takes the settings, then the
 * controls, then the script; SaveForm enciphers the document that BuildDocument lays out with the
 * same element names. Loops over the form's objects run until GetBaseObject or GetDrawBaseObject
 * returns null, which the versions here do at once, since this class stores no objects. Painting
 * goes through OnPaint into a memory bitmap, and from there to the window.
 */
#include <memory>

#include "form/objectkinds.h"
#include "formparts/attributes.h"
#include "formparts/drawing.h"
#include "formparts/form.h"
#include "xml/documentfile.h"

namespace formparts {
namespace {

constexpr char kDeclaration[] = "version=\"1.0\" encoding=\"UTF-8\"";

// The file title of a path: its name without folder and extension.
CString FileTitle(const CString& path) {
  // ReverseFind gives -1 where a separator is absent, so a bare name starts at 0. With
  // "C:\scr\0101.frm" the last separator is at 6, the name is "0101.frm" and the title "0101";
  // ".frm" keeps its dot and all.
  const int slash = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
  CString name = path.Mid(slash + 1);
  const int dot = name.ReverseFind('.');
  return dot > 0 ? name.Left(dot) : name;
}

CString DescriptionOf(const _com_error& error) {
  const _bstr_t description = error.Description();
  const char* text = description.length() > 0 ? static_cast<const char*>(description) : nullptr;
  return text != nullptr ? CString(text) : CString(error.ErrorMessage());
}

// Raises the error again with the file in front of its description, kept in *record.
[[noreturn]] void RaiseForFile(const _com_error& error, const CString& path, CString* record) {
  const CString text = path + ": " + DescriptionOf(error);
  if (record != nullptr) *record = text;
  ThrowFormError(error.Error(), nullptr, text);
}

// Never returns null: a missing child raises E_POINTER with its name, so callers use the result
// unchecked.
IXMLDOMElementPtr RequiredChild(IXMLDOMElementPtr parent, LPCTSTR name) {
  IXMLDOMElementPtr child = FindChildElement(parent, name);
  if (child == nullptr) {
    CString why;
    why.Format("element %s is missing", name);
    ThrowFormError(E_POINTER, parent, why);
  }
  return child;
}

// The text children of an element as they stand; the DOM's text property would trim the
// white space at either end of a script.
CString ElementText(IXMLDOMElementPtr element) {
  _bstr_t text;
  for (IXMLDOMNodePtr child = element->GetfirstChild(); child != nullptr; child = child->GetnextSibling()) {
    const DOMNodeType type = child->GetnodeType();
    if (type == NODE_TEXT || type == NODE_CDATA_SECTION) text += _bstr_t(child->GetnodeValue());
  }
  return text.length() > 0 ? CString(static_cast<LPCWSTR>(text)) : CString();
}

}  // namespace

IMPLEMENT_DYNAMIC(CBaseForm, CWnd)

BEGIN_MESSAGE_MAP(CBaseForm, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CBaseForm::CBaseForm()
    : m_strScriptLanguage("JavaScript"),
      m_nBkDSPKind(0),
      m_clrBkgnd(0),
      m_rect(0, 0, 0, 0),
      m_rectActive(0, 0, 0, 0),
      m_bFixBkgnd(FALSE),
      m_nSizeMode(1),
      m_bDLLForm(FALSE),
      m_bUseThread(FALSE),
      m_nThreadSec(5),
      m_nSplitMode(1),
      m_nSplitterWidth(0),
      m_rectDef(0, 0, 0, 0),
      m_pIFBaseForm(nullptr) {
  // During construction a call resolves to this class's GetBaseObject, which returns null, so this
  // sets m_clrBkgnd and touches no object, whatever a derived class overrides.
  SetBackgroundColor(::GetSysColor(COLOR_BTNFACE));
}

CBaseForm::~CBaseForm() = default;

void CBaseForm::BeginModalState() {
  if (GetSafeHwnd() != nullptr) EnableWindow(FALSE);
}

void CBaseForm::EndModalState() {
  if (GetSafeHwnd() != nullptr) EnableWindow(TRUE);
}

// The defaults for a form without objects. Null from an index getter means the end of the list, so
// a class that stores objects must return them without gaps: a null in the middle would hide every
// later object from drawing or saving.
void CBaseForm::AddBaseObject(CBaseObject*) {}
CBaseObject* CBaseForm::GetBaseObject(int) { return nullptr; }
CBaseObject* CBaseForm::GetDrawBaseObject(int) { return nullptr; }
CBaseObject* CBaseForm::GetNewBaseObject(CString strType) { return NewObjectOfKind(strType); }

// ---- Reading --------------------------------------------------------------------------------

void CBaseForm::LoadForm(CString strPath) {
  if (strPath.IsEmpty()) return;
  // Clears the record of an earlier load, so that kLoadDone, an empty text and position 0, 0 stand
  // unless this load fails. An empty path, returned above, leaves the old record as it was.
  m_strLoadError.Empty();
  m_nLoadFailure = kLoadDone;
  m_nLoadErrorLine = m_nLoadErrorColumn = 0;
  IXMLDOMDocument2Ptr document = NewFormDocument();
  if (document == nullptr) {
    m_strLoadError = strPath + ": the XML document cannot be created";
    m_nLoadFailure = kLoadCannotOpen;
    return;
  }
  // Runs before the file is read, so also for a file that then fails; BaseFormInitCreate runs only
  // after ReadForm has finished.
  BaseFormPreCreate();
  CString why;
  const DocumentRead read = ReadEncipheredDocument(document, strPath, &why);
  // The missing Form element, not the value of read, decides failure; read only picks the failure
  // code. This path records the error and returns quietly, while an error inside ReadForm is
  // recorded and raised again, so a caller has to allow for both.
  IXMLDOMElementPtr form = FindChildElement(document, "Form");
  if (form == nullptr) {
    m_strLoadError = strPath + ": " + (why.IsEmpty() ? CString("no Form element: not a user-screen file") : why);
    NoteReadFailure(static_cast<int>(read), document);
    return;
  }
  try {
    ReadForm(form, strPath);
  } catch (const _com_error& error) {
    m_nLoadFailure = kLoadBadForm;
    RaiseForFile(error, strPath, &m_strLoadError);
  }
  BaseFormInitCreate();
}

// Turns the read result into a load failure code. Only a parse failure goes on to ask the document
// for a line and column; a file that was read but has no Form element falls to the default case.
void CBaseForm::NoteReadFailure(int nRead, IXMLDOMDocument2Ptr pDocument) {
  switch (static_cast<DocumentRead>(nRead)) {
    case DocumentRead::kCannotOpen:
    case DocumentRead::kTooLarge:
      m_nLoadFailure = kLoadCannotOpen;
      return;
    case DocumentRead::kCipher:
    case DocumentRead::kNotDeciphered:
      m_nLoadFailure = kLoadCannotDecipher;
      return;
    case DocumentRead::kNotParsed:
      break;
    default:
      m_nLoadFailure = kLoadNotForm;
      return;
  }
  m_nLoadFailure = kLoadXmlError;
  // The raw get_parseError call hands over a counted reference in a plain pointer, hence the
  // Release by hand.
  IXMLDOMParseError* error = nullptr;
  if (pDocument == nullptr || FAILED(pDocument->get_parseError(&error)) || error == nullptr) return;
  LONG line = 0, column = 0;
  error->get_line(&line);
  error->get_linepos(&column);
  error->Release();
  m_nLoadErrorLine = line;
  m_nLoadErrorColumn = column;
}

void CBaseForm::ReadForm(IXMLDOMElementPtr pForm, const CString& strPath) {
  m_strFormName = ReadText(pForm, "FormName", "");
  m_strScreenNumber = FileTitle(strPath);

  const IXMLDOMElementPtr rect = RequiredChild(pForm, "Rect");
  const LONG left = ReadLong(rect, "Left", 0);
  const LONG top = ReadLong(rect, "Top", 0);
  const LONG right = ReadLong(rect, "Right", 0);
  const LONG bottom = ReadLong(rect, "Bottom", 0);
  // The subtraction is done in 64 bits because extreme file values could overflow a LONG. A stored
  // 10, 20, 410, 320 gives the size 400 x 300: with SetLoadingSize as it stands here m_rect
  // becomes 0, 0, 400, 300, while m_rectDef keeps the stored position. BuildDocument writes
  // GetRect(), not m_rectDef.
  SetLoadingSize(CSize(static_cast<int>(static_cast<long long>(right) - left),
                       static_cast<int>(static_cast<long long>(bottom) - top)));
  SetDefRect(CRect(left, top, right, bottom));

  // Must come before the controls, since ReadControls gives objects the background colour read
  // here.
  ReadProperty(RequiredChild(pForm, "Property"));

  // Optional: BuildDocument leaves ATTRS out when the list is empty, but a child without NUM
  // raises an error.
  if (const IXMLDOMElementPtr attrs = FindChildElement(pForm, "ATTRS"))
    ForEachChildElement(attrs, [this](IXMLDOMElementPtr tr) { m_arTRList.Add(ReadRequiredULong(tr, "NUM")); });

  ReadControls(RequiredChild(pForm, "Controls"));

  const IXMLDOMElementPtr script = RequiredChild(pForm, "Script");
  m_strScriptLanguage = ReadRequiredText(script, "Language");
  m_strScriptCode = ElementText(script);
  m_strEventKey = ReadText(script, "EKey", "");
}

// The first three attributes must be present; the rest fall back to defaults, which can differ
// from the constructor's: a file without ThreadSec gives 0, not 5.
void CBaseForm::ReadProperty(IXMLDOMElementPtr p) {
  SetBKDSPKind(ReadRequiredLong(p, "BkDSPKind"));
  SetBackgroundColor(ReadRequiredULong(p, "clrBkgnd"));
  SetFixBkgnd(ReadRequiredLong(p, "FixBkgnd"));
  SetDLLForm(ReadLong(p, "DLL", 0));
  SetDLLName(ReadText(p, "DLL_Name", ""));
  SetDLLArgument(ReadText(p, "DLL_Argument", ""));
  m_bUseThread = ReadLong(p, "UThread", 0);
  m_nThreadSec = ReadLong(p, "ThreadSec", 0);
  SetSplitMode(ReadLong(p, "SplitMode", 1));
  SetFirstScrnTitle(ReadText(p, "FirstScrnNum", "0"));
  SetSecondScrnTitle(ReadText(p, "SecondScrnNum", "0"));
  SetSplitterWidth(ReadLong(p, "SplitterWidth", 0));
}

void CBaseForm::ReadControls(IXMLDOMElementPtr pControls) {
  ForEachChildElement(pControls, [this](IXMLDOMElementPtr control) {
    const CString type = ReadRequiredText(control, "Type");
    std::unique_ptr<CBaseObject> object(GetNewBaseObject(type));
    // A control of an unknown Type is dropped without an error, so it is also absent from the form
    // when it is saved again.
    if (object == nullptr) return;
    object->SetTypeName(type);
    object->LoadObject(control);
    // Follows LoadObject so that the flag as loaded decides: an object without its own fixed
    // background takes the form's colour.
    if (!object->IsFixBkgnd()) object->SetFaceColor(m_clrBkgnd);
    // Until release() an exception in loading still deletes the object; from here AddBaseObject
    // receives the bare pointer.
    AddBaseObject(object.release());
  });
}

CString CBaseForm::GetFormName(LPCTSTR lpszPath) {
  const CString path(lpszPath);
  IXMLDOMDocument2Ptr document = NewFormDocument();
  if (document == nullptr) return CString();
  CString why;
  ReadEncipheredDocument(document, path, &why);
  try {
    IXMLDOMElementPtr form = FindChildElement(document, "Form");
    // Raised inside the try so that the handler puts the path in front of this text too. Unlike
    // LoadForm, a file without a Form element ends in an exception here, and the form's own load
    // record is not touched.
    if (form == nullptr)
      ThrowFormError(E_POINTER, nullptr, why.IsEmpty() ? "no Form element: not a user-screen file" : why.GetString());
    return ReadRequiredText(form, "FormName");
  } catch (const _com_error& error) {
    RaiseForFile(error, path, nullptr);
  }
}

// ---- Writing --------------------------------------------------------------------------------

void CBaseForm::SaveForm(CString strPath) {
  if (strPath.IsEmpty()) return;
  IXMLDOMDocument2Ptr document = BuildDocument();
  if (document != nullptr) CXMLDocMan::SaveEncryptXML(document, strPath);
}

IXMLDOMDocument2Ptr CBaseForm::BuildDocument() {
  IXMLDOMDocument2Ptr document = NewFormDocument();
  if (document == nullptr) return nullptr;
  document->appendChild(document->createProcessingInstruction("xml", kDeclaration));
  IXMLDOMElementPtr form = document->createElement("Form");
  WriteText(form, "FormName", m_strFormName);
  document->appendChild(form);

  const CRect rect = GetRect();
  IXMLDOMElementPtr r = document->createElement("Rect");
  WriteLong(r, "Left", rect.left);
  WriteLong(r, "Top", rect.top);
  WriteLong(r, "Right", rect.right);
  WriteLong(r, "Bottom", rect.bottom);
  form->appendChild(r);

  IXMLDOMElementPtr p = document->createElement("Property");
  WriteLong(p, "BkDSPKind", GetBKDSPKind());
  WriteULong(p, "clrBkgnd", m_clrBkgnd);
  WriteLong(p, "FixBkgnd", IsFixBkgnd());
  WriteLong(p, "DLL", IsDLLForm());
  WriteText(p, "DLL_Name", GetDLLName());
  WriteText(p, "DLL_Argument", GetDLLArgument());
  WriteLong(p, "UThread", m_bUseThread);
  WriteLong(p, "ThreadSec", m_nThreadSec);
  WriteLong(p, "SplitMode", GetSplitMode());
  WriteText(p, "FirstScrnNum", GetFirstScrnTitle());
  WriteLong(p, "SplitterWidth", GetSplitterWidth());
  WriteText(p, "SecondScrnNum", GetSecondScrnTitle());
  form->appendChild(p);

  if (m_arTRList.GetSize() > 0) {
    IXMLDOMElementPtr attrs = document->createElement("ATTRS");
    for (INT_PTR i = 0; i < m_arTRList.GetSize(); ++i) {
      IXMLDOMElementPtr tr = document->createElement("TR");
      WriteULong(tr, "NUM", m_arTRList[i]);
      attrs->appendChild(tr);
    }
    form->appendChild(attrs);
  }

  IXMLDOMElementPtr controls = document->createElement("Controls");
  for (int i = 0; CBaseObject* object = GetBaseObject(i); ++i) {
    IXMLDOMElementPtr control = document->createElement("CTRL");
    object->SaveObject(control, document);
    controls->appendChild(control);
  }
  form->appendChild(controls);

  IXMLDOMElementPtr script = document->createElement("Script");
  WriteText(script, "Language", m_strScriptLanguage);
  WriteText(script, "EKey", m_strEventKey);
  // Stored as a text node, so the DOM escapes characters such as ampersands and less-than signs in
  // the script.
  if (!m_strScriptCode.IsEmpty()) script->appendChild(document->createTextNode(_bstr_t(m_strScriptCode.GetString())));
  form->appendChild(script);
  return document;
}

// ---- Settings -------------------------------------------------------------------------------

void CBaseForm::SetBKDSPKind(int nKind) { m_nBkDSPKind = nKind; }
int CBaseForm::GetBKDSPKind() { return m_nBkDSPKind; }

void CBaseForm::SetBackgroundColor(COLORREF clr) {
  m_clrBkgnd = clr;
  for (int i = 0; CBaseObject* object = GetBaseObject(i); ++i)
    if (!object->IsFixBkgnd()) object->SetFaceColor(clr);
}

CRect CBaseForm::GetRect() { return m_rect; }
void CBaseForm::SetRect(CRect rect) { m_rect = rect; }
CRect CBaseForm::GetActiveRect() { return m_rectActive; }
void CBaseForm::SetActiveRect(CRect rect) { m_rectActive = rect; }

// ---- Drawing --------------------------------------------------------------------------------

void CBaseForm::DrawBackground(CDC* pDC, CRect rect) {
  if (pDC == nullptr) return;
  if (m_nBkDSPKind == 0) pDC->FillSolidRect(&rect, m_clrBkgnd);
  else CBaseDrawHelper::DrawGradientFace(pDC, rect, m_clrBkgnd);
}

void CBaseForm::EraseBackground(CDC*, CRect) {}

void CBaseForm::DrawObjects(CDC* pDC) {
  for (int i = 0; CBaseObject* object = GetDrawBaseObject(i); ++i) object->DrawObject(pDC, object->GetRect());
}

void CBaseForm::Draw(CDC* pDC, CRect rect) {
  DrawBackground(pDC, rect);
  DrawObjects(pDC);
}

CRect CBaseForm::GetDrawRect() { return GetRect(); }
void CBaseForm::SetLoadingSize(CSize size) { SetRect(CRect(0, 0, size.cx, size.cy)); }
BOOL CBaseForm::IsFixBkgnd() { return m_bFixBkgnd; }
void CBaseForm::SetFixBkgnd(BOOL bFix) { m_bFixBkgnd = bFix; }
void CBaseForm::SetSizeMode(int nMode) { m_nSizeMode = nMode; }
int CBaseForm::GetSizeMode() { return m_nSizeMode; }
_IFBaseForm* CBaseForm::GetIFBaseForm() { return m_pIFBaseForm; }
void CBaseForm::SetIFBaseForm(_IFBaseForm* pIFBaseForm) { m_pIFBaseForm = pIFBaseForm; }

void CBaseForm::OnPaint() {
  // Constructed before any return, because BeginPaint validates the update region; without it
  // WM_PAINT would keep coming.
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  if (client.IsRectEmpty()) return;
  CDC memory;
  CBitmap bitmap;
  if (!memory.CreateCompatibleDC(&dc) || !bitmap.CreateCompatibleBitmap(&dc, client.Width(), client.Height())) return;
  CBitmap* previous = memory.SelectObject(&bitmap);
  const DWORD style = GetStyle();
  const CPoint scroll((style & WS_HSCROLL) ? GetScrollPos(SB_HORZ) : 0,
                      (style & WS_VSCROLL) ? GetScrollPos(SB_VERT) : 0);
  EraseBackground(&memory, client);
  // Moves the logical origin to the scroll position: scrolled down by 50, an object at y 60 lands
  // on bitmap row 10. EraseBackground ran before it, in plain client coordinates, and BitBlt then
  // names scroll.x, scroll.y as its source, which is the bitmap's top left corner.
  memory.SetWindowOrg(scroll);
  Draw(&memory, GetDrawRect());
  dc.BitBlt(0, 0, client.Width(), client.Height(), &memory, scroll.x, scroll.y, SRCCOPY);
  // The bitmap is destroyed before memory, and GDI will not delete a bitmap still selected into a
  // DC.
  memory.SelectObject(previous);
}

// TRUE stops the default erase, which would flicker; OnPaint's blit covers the whole client area.
BOOL CBaseForm::OnEraseBkgnd(CDC*) { return TRUE; }

// ---- Drag and drop and the rest ---------------------------------------------------------------

DROPEFFECT CBaseForm::OnDragOver(COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
BOOL CBaseForm::OnDrop(COleDataObject*, DROPEFFECT, CPoint) { return FALSE; }
void CBaseForm::OnDragLeave(CWnd*) {}
CImageList* CBaseForm::OnCreateDragImageList(COleDataObject*, CPoint) { return nullptr; }
void CBaseForm::BaseFormPreCreate() {}
void CBaseForm::BaseFormInitCreate() {}
void CBaseForm::SetDLLForm(BOOL bDLL) { m_bDLLForm = bDLL; }
BOOL CBaseForm::IsDLLForm() { return m_bDLLForm; }
void CBaseForm::SetDLLName(CString strName) { m_strDLLName = strName; }
CString CBaseForm::GetDLLName() { return m_strDLLName; }
void CBaseForm::SetDLLArgument(CString strArgument) { m_strDLLArgument = strArgument; }
CString CBaseForm::GetDLLArgument() { return m_strDLLArgument; }
TCHAR CBaseForm::GetFormMode() { return '1'; }
CString CBaseForm::GetTranAccount(CString) { return CString(); }
CString CBaseForm::GetShortCode(int) { return CString(); }
void CBaseForm::SetSplitMode(int nMode) { m_nSplitMode = nMode; }
int CBaseForm::GetSplitMode() { return m_nSplitMode; }
void CBaseForm::SetFirstScrnTitle(CString strTitle) { m_strFirstScrnTitle = strTitle; }
CString CBaseForm::GetSecondScrnTitle() { return m_strSecondScrnTitle; }
void CBaseForm::SetSecondScrnTitle(CString strTitle) { m_strSecondScrnTitle = strTitle; }
CString CBaseForm::GetFirstScrnTitle() { return m_strFirstScrnTitle; }
void CBaseForm::SetSplitterWidth(int nWidth) { m_nSplitterWidth = nWidth; }
int CBaseForm::GetSplitterWidth() { return m_nSplitterWidth; }
void CBaseForm::SetDefRect(CRect rect) { m_rectDef = rect; }
CRect CBaseForm::GetDefRect() { return m_rectDef; }

// ---- Event keys -----------------------------------------------------------------------------

void CBaseForm::SetScriptCode(CString strCode, const CEventItemArray* pItems) {
  m_strScriptCode = strCode;
  if (pItems == nullptr) return;
  for (INT_PTR i = 0; i < pItems->GetSize(); ++i) {
    const EVENT_ITEM* item = pItems->GetAt(i);
    if (item == nullptr) continue;
    // An item named Screen, in any case, sets the form's own event key. Any other goes to the
    // first object of that name, ignoring case, and is passed over when none matches.
    if (item->strName.CompareNoCase("Screen") == 0) {
      CBaseObject::SetEventKey(&item->arEntries, m_strEventKey);
      continue;
    }
    for (int n = 0; CBaseObject* object = GetBaseObject(n); ++n) {
      if (object->GetName().CompareNoCase(item->strName) == 0) {
        object->SetEventKey(&item->arEntries);
        break;
      }
    }
  }
}

void CBaseForm::SetCheckItemArray(const CEventEntryArray* pEntries) {
  CBaseObject::SetEventKey(pEntries, m_strEventKey);
}

IXMLDOMDocument2Ptr NewFormDocument() {
  IXMLDOMDocument2Ptr document;
  if (FAILED(document.CreateInstance(CLSID_DOMDocument)) || document == nullptr) {
    ::AfxMessageBox("XML 인스턴스를 생성할 수 없습니다.", MB_OK);
    return nullptr;
  }
  // Synchronous, so a load is complete when it returns; otherwise a search for Form could run on a
  // half-read document.
  document->Putasync(VARIANT_FALSE);
  return document;
}

}  // namespace formparts
