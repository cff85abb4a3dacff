/*
 * Draws a titled or plain frame, or a single line, depending on the display kind, and stores that
 * kind and the fix kind as XML attributes. A frame with a title is drawn in two passes: the
 * caption first, then the frame with the caption's area clipped out, so the frame does not cross
 * the text. A line instead takes its thickness from the object's own rectangle when the parent
 * form is running.
 */
#include "buttons/caption.h"
#include "buttons/propertychild.h"
#include "formparts/attributes.h"
#include "formparts/drawing.h"
#include "formparts/form.h"
#include "formparts/panels.h"

namespace formparts {
namespace {

constexpr int kKindFrame = 1;
constexpr int kKindLine = 2;
constexpr int kFixHeight = 1;
constexpr int kEtchDarken = 70;

CRect ToDevice(CDC* pDC, CRect rect) {
  // Clip regions are given in device units, while drawing uses logical ones. A mapping mode that
  // flips an axis would swap the edges, so they are put back in order.
  pDC->LPtoDP(&rect);
  rect.NormalizeRect();
  return rect;
}

}  // namespace

CBaseGroupBox::CBaseGroupBox() : m_nDSPKind(kKindFrame), m_nFixKind(kFixHeight) { Clear(); }

CBaseGroupBox::~CBaseGroupBox() = default;

void CBaseGroupBox::Clear() {
  CBaseObject::Clear();
  m_nDSPKind = kKindFrame;
  m_nFixKind = kFixHeight;
}

CBaseObject* CBaseGroupBox::CreateObject() { return new CBaseGroupBox; }

void CBaseGroupBox::Copy(CBaseObject* pSource) {
  auto* source = CopyBaseFrom<CBaseGroupBox>(pSource);
  if (source == nullptr) return;
  m_nDSPKind = source->GetDSPKind();
  m_nFixKind = source->GetFixKind();
}

void CBaseGroupBox::DrawObject(CDC* pDC, CRect rect) {
  if (pDC == nullptr) return;
  if (m_nDSPKind == kKindLine) {
    DrawLine(pDC, rect);
    return;
  }
  // A display kind other than frame or line, which a file may hold, draws nothing.
  if (m_nDSPKind != kKindFrame) return;
  const CString title = GetTitle();
  if (title.IsEmpty()) {
    DrawFrame(pDC, rect);
    return;
  }
  CRect caption;
  {
    CCaptionScope scope(this, pDC);
    pDC->SetBkColor(GetFaceColor());
    const CSize size = pDC->GetTextExtent(title);
    // The caption is raised by half the font height so that the frame's top edge meets its middle.
    // For a rect at left 10 and top 20, a font height of 12 and a text of 40 by 12, the caption is
    // (22, 13, 67, 25).
    const int top = rect.top - scope.FontHeight() / 2 - 1;
    caption.SetRect(rect.left + size.cy, top, rect.left + size.cy + size.cx + 5, top + size.cy);
    scope.Draw(title, caption, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    scope.LeaveStockFont();
  }
  // The frame is not drawn behind the caption.
  const int saved = pDC->SaveDC();
  CRgn frameRgn, captionRgn, clip;
  frameRgn.CreateRectRgnIndirect(ToDevice(pDC, rect));
  captionRgn.CreateRectRgnIndirect(ToDevice(pDC, caption));
  // CombineRgn needs an existing region as its target, so an empty one is made first.
  clip.CreateRectRgn(0, 0, 0, 0);
  // XOR keeps the points that lie in just one of the two regions, which removes their overlap.
  // RGN_AND below then narrows the clip already in force, and RestoreDC brings that clip back.
  clip.CombineRgn(&captionRgn, &frameRgn, RGN_XOR);
  pDC->SelectClipRgn(&clip, RGN_AND);
  DrawFrame(pDC, rect);
  pDC->RestoreDC(saved);
}

void CBaseGroupBox::DrawFrame(CDC* pDC, CRect rect) {
  if (GetBorderStyle() != 0) {
    CBaseDrawHelper::DrawBorder(pDC, rect, GetBorderStyle());
    return;
  }
  const COLORREF dark = CBaseDrawHelper::DarkenColor(kEtchDarken, GetFaceColor());
  const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
  // Two outlines one pixel apart, with their dark and light sides exchanged, give the look of an
  // etched groove.
  pDC->Draw3dRect(&rect, dark, light);
  rect.DeflateRect(1, 1);
  pDC->Draw3dRect(&rect, light, dark);
}

void CBaseGroupBox::DrawLine(CDC* pDC, CRect rect) {
  // At run time a line keeps the thickness it was given. The parent is the form holding the
  // object.
  auto* form = static_cast<CBaseForm*>(GetParent());
  if (form != nullptr && form->GetFormMode() != '0') {
    const CRect own = GetRect();
    // With fix kind 1 and an own size of 200 by 2, a passed rect of 300 by 10 is drawn 300 by 2.
    // Other fix kinds keep the width and let the height follow.
    if (m_nFixKind == kFixHeight)
      rect.bottom = rect.top + own.Height();
    else
      rect.right = rect.left + own.Width();
  }
  if (GetBorderStyle() == 0)
    pDC->Draw3dRect(&rect, CBaseDrawHelper::DarkenColor(kEtchDarken, GetFaceColor()),
                    ::GetSysColor(COLOR_BTNHIGHLIGHT));
  else
    pDC->Draw3dRect(&rect, GetFaceColor(), GetFaceColor());
}

void CBaseGroupBox::LoadObjectEX(IXMLDOMElementPtr pChild) {
  if (!IsPropertyChild(pChild)) return;
  m_nDSPKind = ReadLong(pChild, "DSPKind", kKindFrame);
  // Despite its name, the FixWidth attribute holds the fix kind, where 1 keeps the height.
  // SaveObject writes it under the same name.
  m_nFixKind = ReadLong(pChild, "FixWidth", kFixHeight);
}

void CBaseGroupBox::SaveObject(IXMLDOMElementPtr pElement, IXMLDOMDocument2Ptr pDocument) {
  IXMLDOMElementPtr p = SaveBaseAndNewProperty(pElement, pDocument, "GroupBox");
  WriteLong(p, "DSPKind", m_nDSPKind);
  WriteLong(p, "FixWidth", m_nFixKind);
  pElement->appendChild(p);
}

}  // namespace formparts
