#include <algorithm>

#include "accountinputs/inputparts.h"
#include "formparts/accountinputs.h"
#include "formparts/attributes.h"
#include "formparts/drawing.h"
#include "platform/afxwin.h"

namespace formparts {

namespace {
constexpr int kEditWidth = 57;
constexpr int kButtonMaxWidth = 30;
}  // namespace

CBasePassWord::CBasePassWord() : m_bCommitBtnMode(FALSE) { Clear(); }

CBasePassWord::~CBasePassWord() = default;

void CBasePassWord::Clear() {
  CBaseObject::Clear();
  SetTabStop(FALSE);
  SetCommitBtnMode(TRUE);
}

CBaseObject* CBasePassWord::CreateObject() { return new CBasePassWord; }

void CBasePassWord::Copy(CBaseObject* pSource) {
  auto* source = CopyBaseFrom<CBasePassWord>(pSource);
  if (source == nullptr) return;
  SetCommitBtnMode(source->IsCommitBtnMode());
}

void CBasePassWord::DrawObject(CDC* pDC, CRect rect) {
  if (pDC == nullptr) return;
  CRect edit = rect;
  const bool narrowed = rect.Width() > kEditWidth;
  if (narrowed) edit.right = edit.left + kEditWidth;
  inputparts::DrawWhiteBox(pDC, edit);
  if (narrowed && IsCommitBtnMode() == 1) {
    CRect button(edit.right + 1, rect.top, rect.right, rect.bottom);
    button.right = std::min(button.right, button.left + kButtonMaxWidth);
    // An object one pixel wider than the edit leaves the button no room.
    if (button.right > button.left) CBaseDrawHelper::Draw3DFrameBox(pDC, button, GetFaceColor(), GetBorderStyle());
  }
  pDC->SelectStockObject(ANSI_VAR_FONT);
}

void CBasePassWord::LoadObjectEX(IXMLDOMElementPtr pChild) {
  if (!IsElementNamed(pChild, "Property")) return;
  SetCommitBtnMode(ReadLong(pChild, "CommitBtn", 1));
}

void CBasePassWord::SaveObject(IXMLDOMElementPtr pElement, IXMLDOMDocument2Ptr pDocument) {
  IXMLDOMElementPtr property = SaveBaseAndNewProperty(pElement, pDocument, "PassWord");
  WriteLong(property, "CommitBtn", IsCommitBtnMode());
  pElement->appendChild(property);
}

UINT CBasePassWord::ResizeKind() { return 1; }

}  // namespace formparts
