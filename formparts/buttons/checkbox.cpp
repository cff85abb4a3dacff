#include "buttons/caption.h"
#include "buttons/propertychild.h"
#include "formparts/attributes.h"
#include "formparts/buttons.h"
#include "formparts/drawing.h"

namespace formparts {
namespace {

constexpr int kMinBoxWidth = 15;  // narrower, a box-style check box has no room for its box
constexpr int kBoxSize = 13;
constexpr int kBoxCaptionLeft = 18;  // the caption's offset from the left edge beside the box
constexpr int kPushCaptionLeft = 5;

}  // namespace

CBaseCheckBox::CBaseCheckBox() : m_nDefCheck(0), m_nChkStyle(0) { Clear(); }

CBaseCheckBox::~CBaseCheckBox() = default;

void CBaseCheckBox::Clear() {
  CBaseObject::Clear();
  SetDefCheck(0);
  SetChkStyle(0);
  SetChkTransData("");
  SetUnChkTransData("");
  SetFixBkgnd(FALSE);
}

CBaseObject* CBaseCheckBox::CreateObject() { return new CBaseCheckBox; }

void CBaseCheckBox::Copy(CBaseObject* pSource) {
  auto* source = CopyBaseFrom<CBaseCheckBox>(pSource);
  if (source == nullptr) return;
  SetDefCheck(source->GetDefCheck());
  SetChkStyle(source->GetChkStyle());
  SetChkTransData(source->GetChkTransData());
  SetUnChkTransData(source->GetUnChkTransData());
}

void CBaseCheckBox::DrawObject(CDC* pDC, CRect rect) {
  if (pDC == nullptr) return;
  if (IsFixBkgnd()) pDC->FillSolidRect(&rect, GetFaceColor());
  CRect text;
  if (GetChkStyle() != 0) {
    const COLORREF frame = ::GetSysColor(COLOR_WINDOWTEXT);
    CBaseDrawHelper::Draw3DFrame(pDC, rect, GetFaceColor());
    pDC->Draw3dRect(&rect, frame, frame);
    text.SetRect(rect.left + kPushCaptionLeft, rect.top, rect.right, rect.bottom);
  } else {
    if (rect.Width() < kMinBoxWidth) return;
    const int top = rect.top + rect.Height() / 2 - 5;
    const CRect box(rect.left, top, rect.left + kBoxSize, top + kBoxSize);
    CBaseDrawHelper::Draw3DSunkenFrameBox(pDC, box, RGB(255, 255, 255));
    text.SetRect(rect.left + kBoxCaptionLeft, top, rect.right, top + kBoxSize);
  }
  CCaptionScope caption(this, pDC);
  caption.Draw(GetTitle(), text, CaptionFormat(GetHAlign()));
}

void CBaseCheckBox::LoadObjectEX(IXMLDOMElementPtr pChild) {
  if (!IsPropertyChild(pChild)) return;
  SetDefCheck(ReadLong(pChild, "DefSelect", 0));
  SetChkStyle(ReadLong(pChild, "BtnStyle", 0));
  SetChkTransData(ReadText(pChild, "TransData", ""));
  SetUnChkTransData(ReadText(pChild, "UnTransData", ""));
}

void CBaseCheckBox::SaveObject(IXMLDOMElementPtr pElement, IXMLDOMDocument2Ptr pDocument) {
  IXMLDOMElementPtr p = SaveBaseAndNewProperty(pElement, pDocument, "CheckBox");
  WriteLong(p, "DefSelect", GetDefCheck());
  WriteLong(p, "BtnStyle", GetChkStyle());
  WriteText(p, "TransData", GetChkTransData());
  WriteText(p, "UnTransData", GetUnChkTransData());
  pElement->appendChild(p);
}

UINT CBaseCheckBox::ResizeKind() { return 3; }

void CBaseCheckBox::SetDefCheck(int nCheck) { m_nDefCheck = nCheck; }
int CBaseCheckBox::GetDefCheck() { return m_nDefCheck; }
void CBaseCheckBox::SetChkStyle(int nStyle) { m_nChkStyle = nStyle; }
int CBaseCheckBox::GetChkStyle() { return m_nChkStyle; }
void CBaseCheckBox::SetChkTransData(CString strData) { m_strChkTransData = strData; }
CString CBaseCheckBox::GetChkTransData() { return m_strChkTransData; }
void CBaseCheckBox::SetUnChkTransData(CString strData) { m_strUnChkTransData = strData; }
CString CBaseCheckBox::GetUnChkTransData() { return m_strUnChkTransData; }

}  // namespace formparts
