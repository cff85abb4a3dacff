#include "buttons/caption.h"
#include "buttons/propertychild.h"
#include "formparts/attributes.h"
#include "formparts/buttons.h"

namespace formparts {
namespace {

constexpr int kMinWidth = 15;  // narrower, a radio button draws nothing
constexpr int kButtonSize = 13;
constexpr int kCaptionLeft = 18;

}  // namespace

CBaseRadio::CBaseRadio() : m_bSelGroup(FALSE), m_nDefSelect(0) { Clear(); }

CBaseRadio::~CBaseRadio() = default;

void CBaseRadio::Clear() {
  CBaseObject::Clear();
  SetTransData("");
  SetSelGroup(FALSE);
  SetDefSelect(0);
  SetFixBkgnd(FALSE);
}

CBaseObject* CBaseRadio::CreateObject() { return new CBaseRadio; }

void CBaseRadio::Copy(CBaseObject* pSource) {
  auto* source = CopyBaseFrom<CBaseRadio>(pSource);
  if (source == nullptr) return;
  SetTransData(source->GetTransData());
  SetSelGroup(source->GetSelGroup());
  SetDefSelect(source->GetDefSelect());
}

void CBaseRadio::DrawObject(CDC* pDC, CRect rect) {
  if (pDC == nullptr || rect.Width() < kMinWidth) return;
  const int top = rect.top + rect.Height() / 2 - 7;
  CRect button(rect.left, top, rect.left + kButtonSize, top + kButtonSize);
  if (IsFixBkgnd()) pDC->FillSolidRect(&rect, GetFaceColor());
  pDC->DrawFrameControl(&button, DFC_BUTTON, DFCS_BUTTONRADIO | (GetSelGroup() ? DFCS_CHECKED : 0));
  CCaptionScope caption(this, pDC);
  pDC->SetBkColor(GetFaceColor());
  caption.Draw(GetTitle(), CRect(rect.left + kCaptionLeft, rect.top, rect.right, rect.bottom),
               CaptionFormat(GetHAlign()));
}

void CBaseRadio::LoadObjectEX(IXMLDOMElementPtr pChild) {
  if (!IsPropertyChild(pChild)) return;
  SetSelGroup(ReadLong(pChild, "SelGroup", 0));
  SetDefSelect(ReadLong(pChild, "DefSelect", 0));
  SetTransData(ReadText(pChild, "TransData", ""));
}

void CBaseRadio::SaveObject(IXMLDOMElementPtr pElement, IXMLDOMDocument2Ptr pDocument) {
  if (pElement == nullptr || pDocument == nullptr) _com_issue_error(E_POINTER);
  WriteText(pElement, "Type", "RadioButton");

  // Only the head of a group carries the group's transaction.
  BaseAttributes attributes;
  attributes.bAutoSizing = false;
  attributes.bSerialize = false;
  attributes.bTransaction = GetSelGroup() != FALSE;
  attributes.bSpecialIndex = false;
  AppendBaseElements(pElement, pDocument, attributes);

  IXMLDOMElementPtr property = pDocument->createElement("Property");
  WriteLong(property, "SelGroup", GetSelGroup());
  WriteLong(property, "DefSelect", GetDefSelect());
  WriteText(property, "TransData", GetTransData());
  pElement->appendChild(property);
}

void CBaseRadio::SetTransData(CString strData) { m_strTransData = strData; }
CString CBaseRadio::GetTransData() { return m_strTransData; }
void CBaseRadio::SetSelGroup(BOOL bGroup) { m_bSelGroup = bGroup; }
BOOL CBaseRadio::GetSelGroup() { return m_bSelGroup; }
void CBaseRadio::SetDefSelect(int nSelect) { m_nDefSelect = nSelect; }
int CBaseRadio::GetDefSelect() { return m_nDefSelect; }

}  // namespace formparts
