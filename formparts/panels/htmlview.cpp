/*
 * Keeps the address of a web-page control as one string, draws its box in the form designer, and
 * carries the string through the URL attribute of the control's Property child. Clear, Copy and
 * LoadObjectEX store it through the same setter.
 */
#include "buttons/propertychild.h"
#include "formparts/attributes.h"
#include "formparts/panels.h"
#include "platform/afxwin.h"

namespace formparts {

CBaseHtmlView::CBaseHtmlView() { Clear(); }

CBaseHtmlView::~CBaseHtmlView() = default;

void CBaseHtmlView::Clear() {
  CBaseObject::Clear();
  SetHtmlViewURL("");
}

CBaseObject* CBaseHtmlView::CreateObject() { return new CBaseHtmlView; }

void CBaseHtmlView::Copy(CBaseObject* pSource) {
  auto* source = CopyBaseFrom<CBaseHtmlView>(pSource);
  // CopyBaseFrom has already taken the common settings; a source of another class has no URL to
  // give.
  if (source == nullptr) return;
  SetHtmlViewURL(source->GetHtmlViewRUL());
}

// A sunken white placeholder: the runtime shows the page.
void CBaseHtmlView::DrawObject(CDC* pDC, CRect rect) {
  if (pDC == nullptr) return;
  pDC->FillSolidRect(&rect, RGB(255, 255, 255));
  // One pixel short on the right and bottom, so a 100 wide rect has its outer line at x = 98 and
  // stays white at x = 99.
  CRect edge(rect.left, rect.top, rect.right - 1, rect.bottom - 1);
  pDC->Draw3dRect(&edge, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
  edge.DeflateRect(1, 1);
  pDC->Draw3dRect(&edge, ::GetSysColor(COLOR_3DDKSHADOW), ::GetSysColor(COLOR_3DLIGHT));
}

void CBaseHtmlView::LoadObjectEX(IXMLDOMElementPtr pChild) {
  if (!IsPropertyChild(pChild)) return;
  SetHtmlViewURL(ReadText(pChild, "URL", ""));
}

void CBaseHtmlView::SaveObject(IXMLDOMElementPtr pElement, IXMLDOMDocument2Ptr pDocument) {
  IXMLDOMElementPtr p = SaveBaseAndNewProperty(pElement, pDocument, "HtmlView");
  WriteText(p, "URL", GetHtmlViewRUL());
  pElement->appendChild(p);
}

void CBaseHtmlView::SetHtmlViewURL(CString strURL) { m_strURL = strURL; }
CString CBaseHtmlView::GetHtmlViewRUL() { return m_strURL; }

}  // namespace formparts
