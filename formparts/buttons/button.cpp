#include "buttons/caption.h"
#include "buttons/propertychild.h"
#include "formparts/attributes.h"
#include "formparts/buttons.h"
#include "formparts/drawing.h"

namespace formparts {

CBaseButton::CBaseButton()
    : m_nBtnStyle(0), m_bMOverStyle(FALSE), m_clrFaceMOver(0), m_clrTextMOver(0), m_bUseImage(FALSE), m_nClickStyle(0) {
  Clear();
}

CBaseButton::~CBaseButton() = default;

void CBaseButton::Clear() {
  CBaseObject::Clear();
  SetHAlign(1);
  SetBtnStyle(0);
  SetBtnMOverStyle(FALSE);
  SetBtnFaceMOverColor(::GetSysColor(COLOR_BTNFACE));
  SetBtnTextMOverColor(::GetSysColor(COLOR_WINDOWTEXT));
  SetBtnUseImage(FALSE, "");
  SetBtnClickStyle(0);
  SetBtnClickSub("");
  SetFixBkgnd(FALSE);
}

CBaseObject* CBaseButton::CreateObject() { return new CBaseButton; }

void CBaseButton::Copy(CBaseObject* pSource) {
  auto* source = CopyBaseFrom<CBaseButton>(pSource);
  if (source == nullptr) return;
  SetBtnStyle(source->GetBtnStyle());
  SetBtnMOverStyle(source->IsMOverStyle());
  SetBtnFaceMOverColor(source->GetBtnFaceMOverColor());
  SetBtnTextMOverColor(source->GetBtnTextMOverColor());
  SetBtnUseImage(source->IsBtnUseImage(), source->GetBtnImageStr());
  SetBtnClickStyle(source->GetBtnClickStyle());
  SetBtnClickSub(source->GetBtnClickSub());
}

void CBaseButton::DrawObject(CDC* pDC, CRect rect) {
  if (pDC == nullptr) return;
  if (GetBtnStyle() == 1) {
    const COLORREF frame = ::GetSysColor(COLOR_WINDOWTEXT);
    pDC->FillSolidRect(&rect, GetFaceColor());
    pDC->Draw3dRect(&rect, frame, frame);
  } else {
    CBaseDrawHelper::Draw3DFrame(pDC, rect, GetFaceColor());
    CBaseDrawHelper::DrawBorder(pDC, rect, GetBorderStyle());
  }
  CCaptionScope caption(this, pDC);
  caption.Draw(GetTitle(), rect, CaptionFormat(GetHAlign()));
  caption.LeaveStockFont();
}

void CBaseButton::LoadObjectEX(IXMLDOMElementPtr pChild) {
  if (!IsPropertyChild(pChild)) return;
  SetBtnStyle(ReadLong(pChild, "Style", 0));
  SetBtnMOverStyle(ReadLong(pChild, "UseMOver", 0));
  SetBtnFaceMOverColor(ReadULong(pChild, "clrFaceMOver", 0xFFFFFFFF));
  SetBtnTextMOverColor(ReadULong(pChild, "clrTextMOver", 0xFFFFFFFF));
  const CString image = ReadText(pChild, "Image", "");
  SetBtnUseImage(ReadLong(pChild, "UseImage", 0), image);
  SetBtnClickStyle(ReadLong(pChild, "ClickStyle", 0));
  SetBtnClickSub(ReadText(pChild, "ClickStyleSub", ""));
}

void CBaseButton::SaveObject(IXMLDOMElementPtr pElement, IXMLDOMDocument2Ptr pDocument) {
  IXMLDOMElementPtr p = SaveBaseAndNewProperty(pElement, pDocument, "Button");
  WriteLong(p, "Style", GetBtnStyle());
  WriteLong(p, "UseMOver", IsMOverStyle());
  WriteULong(p, "clrFaceMOver", GetBtnFaceMOverColor());
  WriteULong(p, "clrTextMOver", GetBtnTextMOverColor());
  WriteLong(p, "UseImage", IsBtnUseImage());
  WriteText(p, "Image", GetBtnImageStr());
  WriteLong(p, "ClickStyle", GetBtnClickStyle());
  WriteText(p, "ClickStyleSub", GetBtnClickSub());
  pElement->appendChild(p);
}

void CBaseButton::SetBtnStyle(int nStyle) { m_nBtnStyle = nStyle; }
int CBaseButton::GetBtnStyle() { return m_nBtnStyle; }
void CBaseButton::SetBtnMOverStyle(BOOL bMOver) { m_bMOverStyle = bMOver; }
BOOL CBaseButton::IsMOverStyle() { return m_bMOverStyle; }
void CBaseButton::SetBtnFaceMOverColor(COLORREF clr) { m_clrFaceMOver = clr; }
COLORREF CBaseButton::GetBtnFaceMOverColor() { return m_clrFaceMOver; }
void CBaseButton::SetBtnTextMOverColor(COLORREF clr) { m_clrTextMOver = clr; }
COLORREF CBaseButton::GetBtnTextMOverColor() { return m_clrTextMOver; }

void CBaseButton::SetBtnUseImage(BOOL bUse, CString strImage) {
  m_bUseImage = bUse;
  m_strImage = strImage;
}

BOOL CBaseButton::IsBtnUseImage() { return m_bUseImage; }
CString CBaseButton::GetBtnImageStr() { return m_strImage; }
void CBaseButton::SetBtnClickStyle(int nStyle) { m_nClickStyle = nStyle; }
int CBaseButton::GetBtnClickStyle() { return m_nClickStyle; }
void CBaseButton::SetBtnClickSub(CString strSub) { m_strClickSub = strSub; }
CString CBaseButton::GetBtnClickSub() { return m_strClickSub; }

}  // namespace formparts
