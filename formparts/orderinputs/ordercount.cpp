/*
 * Draws, copies and stores a count input: an edit box with a spin pair and a button to its right.
 * The drawing always reserves the strip for the two pictures, even when the box is too narrow to
 * show them. The remaining values are plain settings that pass between the XML property element
 * and the members through the setters and getters.
 */
#include "formparts/orderinputs.h"

#include "formparts/attributes.h"
#include "orderinputs/designparts.h"
#include "platform/afxwin.h"

namespace formparts {
namespace {

using designparts::Sub;

constexpr int kButtonsWidth = 38;  // the spin pair and the count button, right of the edit
constexpr int kButtonWidth = 20;
constexpr int kDefaultButtonWidth = 106;

}  // namespace

CBaseOrderCount::CBaseOrderCount() : m_nJongCodeCtrlID(0), m_bUseButton(TRUE), m_nBtnWidth(kDefaultButtonWidth) {
  Clear();
}

CBaseOrderCount::~CBaseOrderCount() = default;

void CBaseOrderCount::Clear() {
  CBaseObject::Clear();
  m_nJongCodeCtrlID = 0;
  m_bUseButton = TRUE;
  // Clear restores the width to 106, the same value that LoadObjectEX uses when BtnWidth is
  // absent.
  m_nBtnWidth = kDefaultButtonWidth;
}

CBaseObject* CBaseOrderCount::CreateObject() { return new CBaseOrderCount; }

// The button width stays this object's own.
void CBaseOrderCount::Copy(CBaseObject* pSource) {
  auto* source = CopyBaseFrom<CBaseOrderCount>(pSource);
  if (source == nullptr) return;
  SetJongCodeCtrlID(source->GetJongCodeCtrlID());
  SetUseButton(source->IsUseButton());
}

// The edit box, then the spin pair and the count button when there is room for both beside
// an edit of 38 pixels or more.
void CBaseOrderCount::DrawObject(CDC* pDC, CRect rect) {
  if (pDC == nullptr) return;
  // In a rect narrower than 38 this edge falls left of rect.left, and DrawWhiteBox then draws
  // nothing.
  const int buttons = Sub(rect.right, kButtonsWidth);
  designparts::DrawWhiteBox(pDC, CRect(rect.left, rect.top, buttons, rect.bottom));
  // The edit has to be wider than 38. A rect from 0 to 76 puts buttons at 38 and shows no
  // pictures; from 0 to 100 the edit ends at 62, the spin pair starts there with at most 17
  // pixels, and the count button starts at 80.
  if (static_cast<long long>(rect.left) + kButtonsWidth < buttons) {
    designparts::DrawResourceBitmap(pDC, kSpinPairBitmap, buttons, rect.top, CSize(17, 20));
    designparts::DrawResourceBitmap(pDC, kOrderCountButtonBitmap, Sub(rect.right, kButtonWidth), rect.top,
                                    CSize(20, 20));
  }
}

void CBaseOrderCount::LoadObjectEX(IXMLDOMElementPtr pChild) {
  if (!IsElementNamed(pChild, "Property")) return;
  SetJongCodeCtrlID(ReadLong(pChild, "JongCtrlID", 0));
  SetUseButton(ReadLong(pChild, "UseBtn", 1));
  SetBtnWidth(ReadLong(pChild, "BtnWidth", kDefaultButtonWidth));
}

void CBaseOrderCount::SaveObject(IXMLDOMElementPtr pElement, IXMLDOMDocument2Ptr pDocument) {
  // The base part is saved first and hands back the new property element, which joins the tree
  // only through appendChild at the end.
  IXMLDOMElementPtr p = SaveBaseAndNewProperty(pElement, pDocument, "OrderCount");
  WriteLong(p, "JongCtrlID", GetJongCodeCtrlID());
  WriteLong(p, "UseBtn", IsUseButton());
  WriteLong(p, "BtnWidth", GetBtnWidth());
  pElement->appendChild(p);
}

UINT CBaseOrderCount::ResizeKind() { return 1; }
void CBaseOrderCount::SetJongCodeCtrlID(int nID) { m_nJongCodeCtrlID = nID; }
int CBaseOrderCount::GetJongCodeCtrlID() { return m_nJongCodeCtrlID; }
void CBaseOrderCount::SetUseButton(BOOL bUse) { m_bUseButton = bUse; }
BOOL CBaseOrderCount::IsUseButton() { return m_bUseButton; }
void CBaseOrderCount::SetBtnWidth(int nWidth) { m_nBtnWidth = nWidth; }
int CBaseOrderCount::GetBtnWidth() { return m_nBtnWidth; }

}  // namespace formparts
