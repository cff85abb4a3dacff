/*
 * Draws, resizes, copies and stores a drop-down box of fixed height whose open list has a
 * rectangle of its own. m_rect holds the closed box and m_rectCombo the list; the combo mode
 * decides which of them GetRect reports and whether a new rectangle also becomes the list's.
 * DrawObject records where the drop-down button lies, and SetHitPoint tests a point against that
 * record to set the mode, so a hit can open the list only after the box has been drawn.
 */
#include "formparts/orderinputs.h"

#include "formparts/attributes.h"
#include "formparts/drawing.h"
#include "orderinputs/designparts.h"
#include "platform/afxwin.h"
#include "textobjects/listarea.h"

namespace formparts {
namespace {

using designparts::Add;
using designparts::Sub;

constexpr int kDropButtonWidth = 20;
const CRect kNoRect(-1, -1, -1, -1);

// Heights and widths of rectangles read from a file, without overflow.
long long Height(const CRect& rect) { return static_cast<long long>(rect.bottom) - rect.top; }
long long Width(const CRect& rect) { return static_cast<long long>(rect.right) - rect.left; }

}  // namespace

CBaseHokaType::CBaseHokaType()
    : m_rectDnBtn(kNoRect),
      m_rectCombo(kNoRect),
      m_bComboMode(FALSE),
      m_ptHit(0, 0),
      m_nJongCodeCtrlID(0),
      m_nTradeKind(-1),
      m_bOTMarket(FALSE),
      m_bDaejuOrderMode(FALSE) {
  // Inside a constructor this virtual call runs CBaseHokaType's own Clear, even when a derived
  // object is being built.
  Clear();
}

CBaseHokaType::~CBaseHokaType() = default;

void CBaseHokaType::Clear() {
  CBaseObject::Clear();
  // An empty rectangle contains no point, so after a reset SetHitPoint turns the combo mode off
  // until a draw records a button again.
  m_rectDnBtn = kNoRect;
  m_rectCombo = kNoRect;
  m_bComboMode = FALSE;
  m_ptHit = CPoint(0, 0);
  m_nJongCodeCtrlID = 0;
  m_nTradeKind = -1;
  m_bOTMarket = FALSE;
  m_bDaejuOrderMode = FALSE;
}

CBaseObject* CBaseHokaType::CreateObject() { return new CBaseHokaType; }

void CBaseHokaType::Copy(CBaseObject* pSource) {
  auto* source = CopyBaseFrom<CBaseHokaType>(pSource);
  if (source == nullptr) return;
  // ListFor works out the list from this object's m_rect, so this follows the base copy. The hit
  // point, button rectangle and combo mode are not carried over.
  SetComboRect(source->GetComboRect());
  SetJongCodeCtrlID(source->GetJongCodeCtrlID());
  SetTradeKind(source->GetTradeKind());
  SetOTMarket(source->IsOTMarket());
  SetDaejuOrderMode(source->IsDaejuOrderMode());
}

// The combo box is 24 pixels high whatever the rect; its drop-down button, where a hit
// opens the list, is the rightmost 20 pixels when the box is wider than that.
void CBaseHokaType::DrawObject(CDC* pDC, CRect rect) {
  if (pDC == nullptr) return;
  const int bottom = Add(rect.top, kHeight);
  designparts::DrawWhiteBox(pDC, CRect(rect.left, rect.top, rect.right, bottom));
  // The sum is widened so that a left edge near INT_MAX cannot wrap. With left 0 and right 100 the
  // button covers x from 80 to 99, because PtInRect leaves out the right edge; a box exactly 20
  // wide records no button.
  if (static_cast<long long>(rect.left) + kDropButtonWidth < rect.right) {
    CBaseDrawHelper::DrawDnTriangle(pDC, CPoint(Sub(rect.right, 14), Add(rect.top, 13)), CSize(5, 5));
    m_rectDnBtn = CRect(Sub(rect.right, kDropButtonWidth), rect.top, rect.right, bottom);
  }
  if (m_bComboMode == 1 && Height(rect) > kHeight) m_rectCombo = rect;
}

void CBaseHokaType::LoadObjectEX(IXMLDOMElementPtr pChild) {
  if (IsElementNamed(pChild, "Property")) {
    SetJongCodeCtrlID(ReadLong(pChild, "JongCtrlID", 0));
    SetTradeKind(ReadLong(pChild, "TradeKind", -1));
    SetOTMarket(ReadLong(pChild, "OTMarket", 0));
    SetDaejuOrderMode(ReadLong(pChild, "DaeJuMode", 0));
  } else if (IsElementNamed(pChild, "HokaComboRect")) {
    SetComboRect(listarea::ReadListRect(pChild, "HokaCombo"));
  }
}

void CBaseHokaType::SaveObject(IXMLDOMElementPtr pElement, IXMLDOMDocument2Ptr pDocument) {
  IXMLDOMElementPtr p = SaveBaseAndNewProperty(pElement, pDocument, "HokaType");
  WriteLong(p, "JongCtrlID", GetJongCodeCtrlID());
  WriteLong(p, "TradeKind", GetTradeKind());
  WriteLong(p, "OTMarket", IsOTMarket());
  WriteLong(p, "DaeJuMode", IsDaejuOrderMode());
  pElement->appendChild(p);
  listarea::AppendListRect(pElement, pDocument, "HokaCombo", GetComboRect());
}

// Both conditions are needed: with the list open but no taller than the closed box, the box itself
// is reported.
CRect CBaseHokaType::GetRect() { return m_bComboMode == 1 && Height(m_rectCombo) > kHeight ? m_rectCombo : m_rect; }

void CBaseHokaType::SetRect(CRect rect) {
  if (m_bComboMode == 1 && Height(rect) > kHeight) m_rectCombo = rect;
  // The widths are compared before m_rect is replaced below, as the old width would be lost
  // afterwards. With the list open, (10, 10, 110, 200) becomes the list's rectangle while the box
  // is kept as (10, 10, 110, 34); with it closed, a changed width still passes the new left and
  // right edges to the list.
  if (Width(rect) != Width(m_rect)) {
    m_rectCombo.left = rect.left;
    m_rectCombo.right = rect.right;
  }
  m_rect = CRect(rect.left, rect.top, rect.right, Add(rect.top, kHeight));
}

UINT CBaseHokaType::ResizeKind() { return m_bComboMode == 1 ? 2 : 1; }

void CBaseHokaType::SetHitPoint(CPoint point) {
  m_ptHit = point;
  m_bComboMode = m_rectDnBtn.PtInRect(point) ? 1 : 0;
}

CRect CBaseHokaType::GetDnBtnRect() { return m_rectDnBtn; }
CRect CBaseHokaType::GetComboRect() { return listarea::ListOrBox(m_rectCombo, m_rect, kHeight); }
void CBaseHokaType::SetComboRect(CRect rect) { m_rectCombo = listarea::ListFor(m_rect, rect, kHeight); }

void CBaseHokaType::SetComboMode(BOOL bMode) { m_bComboMode = bMode; }
BOOL CBaseHokaType::GetComboMode() { return m_bComboMode; }
void CBaseHokaType::SetJongCodeCtrlID(int nID) { m_nJongCodeCtrlID = nID; }
int CBaseHokaType::GetJongCodeCtrlID() { return m_nJongCodeCtrlID; }
void CBaseHokaType::SetTradeKind(int nKind) { m_nTradeKind = nKind; }
int CBaseHokaType::GetTradeKind() { return m_nTradeKind; }
void CBaseHokaType::SetOTMarket(BOOL bOTMarket) { m_bOTMarket = bOTMarket; }
BOOL CBaseHokaType::IsOTMarket() { return m_bOTMarket; }
void CBaseHokaType::SetDaejuOrderMode(BOOL bMode) { m_bDaejuOrderMode = bMode; }
BOOL CBaseHokaType::IsDaejuOrderMode() { return m_bDaejuOrderMode; }

}  // namespace formparts
