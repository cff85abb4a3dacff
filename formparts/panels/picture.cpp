/*
 * Keeps an image's file name and a border flag, copies, loads and saves them through the Property
 * child, and draws a white box for the image in the form designer. Clearing, copying and loading
 * go through the same two setters and set both values.
 */
#include "buttons/propertychild.h"
#include "formparts/attributes.h"
#include "formparts/panels.h"
#include "platform/afxwin.h"

namespace formparts {

CBasePicture::CBasePicture() : m_bUseBorder(FALSE) { Clear(); }

CBasePicture::~CBasePicture() = default;

void CBasePicture::Clear() {
  CBaseObject::Clear();
  SetFileName("");
  SetUseBorder(FALSE);
}

CBaseObject* CBasePicture::CreateObject() { return new CBasePicture; }

void CBasePicture::Copy(CBaseObject* pSource) {
  auto* source = CopyBaseFrom<CBasePicture>(pSource);
  // Null for a source of another class, which passes on just the common settings.
  if (source == nullptr) return;
  SetFileName(source->GetFileName());
  SetUseBorder(source->IsUseBorder());
}

// A white placeholder: the runtime shows the image.
void CBasePicture::DrawObject(CDC* pDC, CRect rect) {
  if (pDC == nullptr) return;
  pDC->FillSolidRect(&rect, RGB(255, 255, 255));
  if (IsUseBorder()) {
    const COLORREF frame = ::GetSysColor(COLOR_WINDOWTEXT);
    // The frame lies on the outermost pixels: a rect from 0 to 100 gets lines at x = 0 and x = 99.
    pDC->Draw3dRect(&rect, frame, frame);
  }
}

void CBasePicture::LoadObjectEX(IXMLDOMElementPtr pChild) {
  if (!IsPropertyChild(pChild)) return;
  SetFileName(ReadText(pChild, "FileName", ""));
  // A missing Border reads as 0, which is no frame.
  SetUseBorder(ReadLong(pChild, "Border", 0));
}

void CBasePicture::SaveObject(IXMLDOMElementPtr pElement, IXMLDOMDocument2Ptr pDocument) {
  IXMLDOMElementPtr p = SaveBaseAndNewProperty(pElement, pDocument, "Picture");
  WriteText(p, "FileName", GetFileName());
  WriteLong(p, "Border", IsUseBorder());
  pElement->appendChild(p);
}

void CBasePicture::SetFileName(CString strName) { m_strFileName = strName; }
CString CBasePicture::GetFileName() { return m_strFileName; }
void CBasePicture::SetUseBorder(BOOL bUse) { m_bUseBorder = bUse; }
BOOL CBasePicture::IsUseBorder() { return m_bUseBorder; }

}  // namespace formparts
