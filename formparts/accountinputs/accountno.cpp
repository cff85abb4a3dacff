#include <algorithm>

#include "accountinputs/inputparts.h"
#include "formparts/accountinputs.h"
#include "formparts/attributes.h"
#include "formparts/drawing.h"
#include "platform/afxwin.h"

namespace formparts {

namespace {
constexpr int kComboWidth = 105;
constexpr int kNameBoxMaxWidth = 150;
constexpr DWORD kReadComboStyle = 0x80000;
constexpr int kReadShowTrust = 30;
}  // namespace

CBaseAccountNo::CBaseAccountNo()
    : m_bAccNameWndMode(FALSE), m_bStaffMode(FALSE), m_dwAccComboStyle(0), m_nShowTrust(0) {
  Clear();
}

CBaseAccountNo::~CBaseAccountNo() = default;

void CBaseAccountNo::Clear() {
  CBaseObject::Clear();
  SetTabStop(FALSE);
  SetAccNameWndMode(TRUE);
  SetStaffMode(FALSE);
  SetAccComboStyle(1);
  SetShowTrust(0);
}

CBaseObject* CBaseAccountNo::CreateObject() { return new CBaseAccountNo; }

void CBaseAccountNo::Copy(CBaseObject* pSource) {
  auto* source = CopyBaseFrom<CBaseAccountNo>(pSource);
  if (source == nullptr) return;
  SetAccNameWndMode(source->IsAccNameWndMode());
  SetStaffMode(source->IsStaffMode());
  SetAccComboStyle(source->GetAccComboStyle());
  SetShowTrust(source->IsShowTrust());
}

void CBaseAccountNo::DrawObject(CDC* pDC, CRect rect) {
  if (pDC == nullptr) return;
  CRect combo = rect;
  const bool narrowed = rect.Width() > kComboWidth;
  if (narrowed) combo.right = combo.left + kComboWidth;
  inputparts::DrawWhiteBox(pDC, combo);
  if (rect.left + 20 < rect.right)
    CBaseDrawHelper::DrawDnTriangle(pDC, CPoint(combo.right - 14, (rect.top + rect.bottom) / 2 + 1), CSize(5, 5));
  if (!narrowed) return;
  if (IsAccNameWndMode()) {
    CRect name(combo.right + 1, rect.top, rect.right, rect.bottom);
    name.right = std::min(name.right, name.left + kNameBoxMaxWidth);
    CBaseDrawHelper::Draw3DSunkenFrameBox(pDC, name, GetFaceColor());
  }
  pDC->SelectStockObject(ANSI_VAR_FONT);
}

void CBaseAccountNo::LoadObjectEX(IXMLDOMElementPtr pChild) {
  if (!IsElementNamed(pChild, "Property")) return;
  SetAccNameWndMode(ReadLong(pChild, "AccName", 1));
  SetAccComboStyle(ReadULong(pChild, "AccStyle", kReadComboStyle));
  SetShowTrust(ReadLong(pChild, "ShowTrust", kReadShowTrust));
}

void CBaseAccountNo::SaveObject(IXMLDOMElementPtr pElement, IXMLDOMDocument2Ptr pDocument) {
  IXMLDOMElementPtr property = SaveBaseAndNewProperty(pElement, pDocument, "AccountNo");
  WriteLong(property, "AccName", IsAccNameWndMode());
  WriteULong(property, "AccStyle", GetAccComboStyle());
  WriteLong(property, "ShowTrust", IsShowTrust());
  pElement->appendChild(property);
}

UINT CBaseAccountNo::ResizeKind() { return 1; }

}  // namespace formparts
