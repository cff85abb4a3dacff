// The factory rows of the controls that embed screens, the tab's runtime form object, and the
// saved-state helpers both controls use.
#include "controls/subscreens/embedding.h"

#include "formrunner/screen.h"
#include "formrunner/scripthost.h"
#include "formrunner/subscreens.h"

namespace {

// The tab's form object learns its control.
CIFControl* MakeScriptTab(formparts::CBaseObject* pObject, CWnd** ppSelf) {
  auto* control = new CQVScriptTab;
  // Gives the form object its link to the live control. Without it, CBaseTabEX reports no
  // selection and computes item rectangles through its base class. An object of another type is
  // left unlinked.
  if (auto* tab = dynamic_cast<CBaseTabEX*>(pObject)) tab->SetTabCtrl(control);
  *ppSelf = control;
  // The same object leaves as a CWnd through ppSelf and as a CIFControl here. With several base
  // classes the two addresses can differ, so one must not be cast blindly to the other.
  return control;
}

// The tab needs a maker of its own because of the link to its form object; the screen control uses
// the common template.
const ControlFactoryRow kEmbeddingRows[] = {
    {"ScreenCtrl", MakeControl<CQVScreenCtrl>},
    {"Tab", MakeScriptTab},
};

}  // namespace

CIFControl* CreateEmbeddingControl(const CString& strType, formparts::CBaseObject* pObject, CWnd** ppSelf) {
  return CreateFromRows(kEmbeddingRows, strType, pObject, ppSelf);
}

// Null for a null pointer and for a control that embeds no screens, so callers can use it as a
// test.
CEmbeddingControl* EmbeddingControlOf(CIFControl* pControl) { return dynamic_cast<CEmbeddingControl*>(pControl); }

// ---- The tab's form object ------------------------------------------------------------------

CBaseTabEX::CBaseTabEX() : m_pTabCtrl(nullptr) {}

// The tab control is only referred to, not owned, so nothing is deleted here.
CBaseTabEX::~CBaseTabEX() = default;

// Objects made here are of the derived type, which is what MakeScriptTab's cast looks for.
formparts::CBaseObject* CBaseTabEX::CreateObject() { return new CBaseTabEX; }

void CBaseTabEX::GetDefSelectColor(COLORREF& clrHLight, COLORREF& clrFill1, COLORREF& clrFill2) {
  auto* parent = static_cast<CWnd*>(GetParent());
  if (parent == nullptr || !parent->IsKindOf(RUNTIME_CLASS(CScreenManager))) {
    CBaseTab::GetDefSelectColor(clrHLight, clrFill1, clrFill2);
    return;
  }
  _IFBaseForm* host = static_cast<CScreenManager*>(parent)->GetIFBaseForm();
  if (host == nullptr) {
    CBaseTab::GetDefSelectColor(clrHLight, clrFill1, clrFill2);
    return;
  }
  // The incoming colours seed the locals, so a value the host leaves alone comes back unchanged.
  // Without a screen manager as parent, or without a host, the base class decides.
  DWORD face = clrHLight, text = clrFill1, line = clrFill2;
  host->OnGetBaseFormSelTabColor(face, text, line);
  clrHLight = face;
  clrFill1 = text;
  clrFill2 = line;
}

int CBaseTabEX::GetCurSel() {
  // The qualified call asks the tab window itself. The result -1 covers both a missing window and
  // no selected item.
  return m_pTabCtrl != nullptr && m_pTabCtrl->GetSafeHwnd() != nullptr ? m_pTabCtrl->CTabCtrl::GetCurSel() : -1;
}

void CBaseTabEX::GetItemRectHorz(int nIndex, CRect& rect, int nLength) {
  if (m_pTabCtrl == nullptr || m_pTabCtrl->GetSafeHwnd() == nullptr) {
    CBaseTab::GetItemRectHorz(nIndex, rect, nLength);
    return;
  }
  // The live control knows the real layout, so nLength matters only in the fallback to the base
  // class.
  m_pTabCtrl->GetItemRect(nIndex, &rect);
}

void CBaseTabEX::GetItemRectVert(int nIndex, CRect& rect, int nLength) {
  if (m_pTabCtrl == nullptr || m_pTabCtrl->GetSafeHwnd() == nullptr) {
    CBaseTab::GetItemRectVert(nIndex, rect, nLength);
    return;
  }
  m_pTabCtrl->GetItemRect(nIndex, &rect);
}

// ---- Saved state ----------------------------------------------------------------------------

namespace formrunner {

IXMLDOMElementPtr FindSavedElement(IXMLDOMElementPtr pParent, formparts::CBaseObject* pObject) {
  if (pParent == nullptr || pObject == nullptr) return nullptr;
  const _bstr_t type(static_cast<LPCSTR>(pObject->GetTypeName()));
  const _bstr_t name(static_cast<LPCSTR>(pObject->GetName()));
  for (IXMLDOMNodePtr node = pParent->GetfirstChild(); node != nullptr; node = node->GetnextSibling()) {
    // Text and comment nodes are skipped, as are elements of other types. If several elements
    // match, the first one wins.
    if (node->GetnodeType() != NODE_ELEMENT || node->GetnodeName() != type) continue;
    IXMLDOMElementPtr element = node;
    if (element == nullptr) continue;
    const _variant_t attribute = element->getAttribute(_bstr_t("Name"));
    // A missing attribute arrives as a null variant, whose conversion to _bstr_t would throw, so
    // the type is tested first.
    if (attribute.vt == VT_BSTR && _bstr_t(attribute) == name) return element;
  }
  return nullptr;
}

IXMLDOMElementPtr AppendSavedElement(IXMLDOMDocumentPtr pDocument, IXMLDOMElementPtr pParent,
                                     formparts::CBaseObject* pObject, const _variant_t& value) {
  if (pDocument == nullptr || pParent == nullptr || pObject == nullptr) return nullptr;
  // The tag and the "Name" attribute written here are exactly what FindSavedElement compares, so
  // the two functions must change together.
  IXMLDOMElementPtr element = pDocument->createElement(_bstr_t(static_cast<LPCSTR>(pObject->GetTypeName())));
  element->setAttribute(_bstr_t("Name"), _variant_t(static_cast<LPCSTR>(pObject->GetName())));
  element->setAttribute(_bstr_t("value"), value);
  pParent->appendChild(element);
  return element;
}

void SaveEmbeddedScreen(CWrappingScreen* pScreen, IXMLDOMDocumentPtr pDocument, IXMLDOMElementPtr pElement) {
  CScreenManager* manager = pScreen != nullptr ? pScreen->GetScreenManager() : nullptr;
  // This asks the document for the newer interface and yields null if it is not supported, in
  // which case nothing is saved.
  IXMLDOMDocument2Ptr document(pDocument);
  if (manager != nullptr && document != nullptr) manager->SaveScreenData(document, pElement);
}

void ChangeScreenCode(CWrappingScreen* pScreen, const CString& strCode) {
  CScreenManager* manager = pScreen != nullptr ? pScreen->GetScreenManager() : nullptr;
  if (manager == nullptr) return;
  // OnChangeCode gets a writable buffer, so it works on a private copy and the caller's string
  // stays untouched. ReleaseBuffer then measures the text again in case its length changed.
  CString code = strCode;
  manager->OnChangeCode(code.GetBuffer());
  code.ReleaseBuffer();
}

void LogRefusedIndex(const char* lpszWhere, int nIndex) {
  CString line;
  line.Format("%s: no tab item %d\n", lpszWhere, nIndex);
  WriteScriptLog(line);
}

}  // namespace formrunner
