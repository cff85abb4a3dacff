#include "formparts/orderinputs.h"

#include "formparts/attributes.h"
#include "formparts/drawing.h"
#include "orderinputs/designparts.h"
#include "platform/afxwin.h"

namespace formparts {
namespace {

using designparts::Add;
using designparts::Sub;

constexpr int kButtonsWidth = 38;  // the spin pair and the price button, right of the edit
constexpr int kButtonWidth = 20;
constexpr int kListHeight = 20;

}  // namespace

CBaseOrderPrice::CBaseOrderPrice() : m_nJongCodeCtrlID(0), m_nControlMode(1), m_nSPREQDataIndex(-1), m_bShowBtn(TRUE) {
  Clear();
}

CBaseOrderPrice::~CBaseOrderPrice() = default;

// The special request index is left alone: it is the file's, or -1 from the constructor.
void CBaseOrderPrice::Clear() {
  CBaseObject::Clear();
  m_nJongCodeCtrlID = 0;
  m_nControlMode = 1;
  m_bShowBtn = TRUE;
  m_strFullCode.Empty();
}

CBaseObject* CBaseOrderPrice::CreateObject() { return new CBaseOrderPrice; }

void CBaseOrderPrice::Copy(CBaseObject* pSource) {
  auto* source = CopyBaseFrom<CBaseOrderPrice>(pSource);
  if (source == nullptr) return;
  SetJongCodeCtrlID(source->GetJongCodeCtrlID());
  SetControlMode(source->GetControlMode());
  SetShowBtn(source->IsShowBtn());
  SetFullCode(source->GetFullCode());
}

// Mode 1: the edit box, then the spin pair and the price button when there is room for
// both beside an edit of 38 pixels or more. Other modes: a 20 pixel high pick list with
// its drop-down mark, then the price button.
void CBaseOrderPrice::DrawObject(CDC* pDC, CRect rect) {
  if (pDC == nullptr) return;
  const int buttons = Sub(rect.right, kButtonsWidth);
  const int button = Sub(rect.right, kButtonWidth);
  if (m_nControlMode == 1) {
    designparts::DrawWhiteBox(pDC, CRect(rect.left, rect.top, buttons, rect.bottom));
    if (m_bShowBtn && static_cast<long long>(rect.left) + kButtonsWidth < buttons) {
      designparts::DrawResourceBitmap(pDC, kSpinPairBitmap, buttons, rect.top, CSize(17, 20));
      designparts::DrawResourceBitmap(pDC, kOrderPriceButtonBitmap, button, rect.top, CSize(20, 20));
    }
    return;
  }
  designparts::DrawWhiteBox(pDC, CRect(rect.left, rect.top, button, Add(rect.top, kListHeight)));
  CBaseDrawHelper::DrawDnTriangle(pDC, CPoint(Sub(rect.right, 34), Add(rect.top, 11)), CSize(5, 5));
  designparts::DrawResourceBitmap(pDC, kOrderPriceButtonBitmap, button, rect.top, CSize(20, 20));
}

// A ControlMode of 0 reads as 1, the edit form.
void CBaseOrderPrice::LoadObjectEX(IXMLDOMElementPtr pChild) {
  if (!IsElementNamed(pChild, "Property")) return;
  SetJongCodeCtrlID(ReadLong(pChild, "JongCtrlID", 0));
  const LONG mode = ReadLong(pChild, "ControlMode", 1);
  SetControlMode(mode == 0 ? 1 : mode);
  SetShowBtn(ReadLong(pChild, "ShowBtn", 1));
  SetFullCode(ReadText(pChild, "FullCode", ""));
}

void CBaseOrderPrice::SaveObject(IXMLDOMElementPtr pElement, IXMLDOMDocument2Ptr pDocument) {
  IXMLDOMElementPtr p = SaveBaseAndNewProperty(pElement, pDocument, "OrderPrice");
  WriteLong(p, "JongCtrlID", GetJongCodeCtrlID());
  WriteLong(p, "ControlMode", GetControlMode());
  WriteLong(p, "ShowBtn", IsShowBtn());
  WriteText(p, "FullCode", GetFullCode());
  pElement->appendChild(p);
}

UINT CBaseOrderPrice::ResizeKind() { return 1; }
void CBaseOrderPrice::SetSPREQDataIndex(int nIndex) { m_nSPREQDataIndex = nIndex; }
int CBaseOrderPrice::GetSPREQDataIndex() { return m_nSPREQDataIndex; }
void CBaseOrderPrice::SetJongCodeCtrlID(int nID) { m_nJongCodeCtrlID = nID; }
int CBaseOrderPrice::GetJongCodeCtrlID() { return m_nJongCodeCtrlID; }
void CBaseOrderPrice::SetControlMode(int nMode) { m_nControlMode = nMode; }
int CBaseOrderPrice::GetControlMode() { return m_nControlMode; }
void CBaseOrderPrice::SetShowBtn(BOOL bShow) { m_bShowBtn = bShow; }
BOOL CBaseOrderPrice::IsShowBtn() { return m_bShowBtn; }
void CBaseOrderPrice::SetFullCode(CString strCode) { m_strFullCode = strCode; }
CString CBaseOrderPrice::GetFullCode() { return m_strFullCode; }

}  // namespace formparts
