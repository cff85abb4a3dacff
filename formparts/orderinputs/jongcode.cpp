/*
 * Draws, copies and stores a code input made of a row of optional parts. DrawObject first takes
 * the widths of the information and name boxes off the right edge, lays the exchange combo, edit
 * and buttons into what remains, and then gives those widths back one at a time as it draws the
 * two boxes. A running x carries the left edge from part to part, so the order of the drawing
 * steps is the order on screen. Edges go through the clamped Add and Sub, because lengths and
 * rectangles may come from a file with extreme values.
 */
#include "formparts/orderinputs.h"

#include <cstring>

#include "formparts/attributes.h"
#include "formparts/drawing.h"
#include "orderinputs/designparts.h"
#include "platform/afxwin.h"

namespace formparts {
namespace {

using designparts::Add;
using designparts::Sub;

constexpr int kHistoryButtonWidth = 11;
constexpr int kSearchButtonWidth = 20;
constexpr int kEditButtonRoom = 22;  // the search button and its gap, right of the edit
constexpr int kExchangePercent = 35;
constexpr int kMarkedEditWidth = 20;  // an edit wider than this shows its drop-down mark

}  // namespace

CBaseJongCode::CBaseJongCode()
    : m_bItemNameWndMode(1),
      m_bGtsMode(0),
      m_nJongCategory(1),
      m_nCategoryStyle(1),
      m_bShowExchangeCombo(0),
      m_bHistoryBtnMode(0),
      m_nItemNameLength(30),
      m_nCodeType(0),
      m_nExchange(1),
      m_nNation(1),
      m_bShowItemInfo(0),
      m_nItemInfoLength(30) {
  Clear();
}

CBaseJongCode::~CBaseJongCode() = default;

void CBaseJongCode::Clear() {
  CBaseObject::Clear();
  // Set after the base Clear so that the base reset cannot override it.
  SetTabStop(FALSE);
  m_bItemNameWndMode = 1;
  m_bGtsMode = 0;
  m_nJongCategory = 1;
  m_nCategoryStyle = 1;
  m_bShowExchangeCombo = 0;
  m_bHistoryBtnMode = 0;
  m_nItemNameLength = 30;
  m_nCodeType = 0;
  m_nExchange = 1;
  m_nNation = 1;
  m_bShowItemInfo = 0;
  m_nItemInfoLength = 30;
}

CBaseObject* CBaseJongCode::CreateObject() { return new CBaseJongCode; }

void CBaseJongCode::Copy(CBaseObject* pSource) {
  auto* source = CopyBaseFrom<CBaseJongCode>(pSource);
  if (source == nullptr) return;
  m_bItemNameWndMode = source->IsItemNameWndMode();
  m_bGtsMode = source->IsGtsMode();
  m_nJongCategory = source->GetJongCategory();
  m_nCategoryStyle = source->GetCategoryStyle();
  m_bShowExchangeCombo = source->IsShowExchangeCombo();
  m_bHistoryBtnMode = source->IsHistoryBtnMode();
  m_nItemNameLength = source->GetItemNameLength();
  m_nCodeType = source->GetCodeType();
  m_nExchange = source->GetExchange();
  m_nNation = source->GetNation();
  m_bShowItemInfo = source->IsShowItemInfo();
  m_nItemInfoLength = source->GetItemInfoLength();
}

// Left to right: exchange combo, code edit (with its drop-down mark when it has room),
// history button, search button, then the name and information boxes in the room kept for
// them at the right.
void CBaseJongCode::DrawObject(CDC* pDC, CRect rect) {
  if (pDC == nullptr) return;
  int right = rect.right;
  // Both lengths come off before anything is placed. For a rect from 0 to 300 with both boxes
  // shown at 30 each, right becomes 240.
  if (m_bShowItemInfo) right = Sub(right, m_nItemInfoLength);
  if (m_bItemNameWndMode) right = Sub(right, m_nItemNameLength);
  const int history = m_bHistoryBtnMode == 1 ? kHistoryButtonWidth : 0;
  int x = rect.left;

  if (m_bGtsMode && m_bShowExchangeCombo == 1) {
    const long long span = static_cast<long long>(right) - rect.left;
    // The combo takes 35 percent of the remaining span, so a span of 240 from 0 ends it at 84 and
    // the edit starts at 85. The product is formed in 64 bits and only the sum is clamped.
    const int combo = Add(rect.left, span * kExchangePercent / 100);
    designparts::DrawWhiteBox(pDC, CRect(x, rect.top, combo, rect.bottom));
    x = Add(combo, 1);
  }

  // With right at 240, no exchange combo and no history button, the edit ends at 218 and the
  // search image starts there. The name box then runs from 239 to 270 and the information box from
  // 271 to 300.
  const int edit = Sub(right, static_cast<long long>(history) + kEditButtonRoom);
  designparts::DrawWhiteBox(pDC, CRect(x, rect.top, edit, rect.bottom));
  int editEnd = edit;
  if (static_cast<long long>(edit) - x > kMarkedEditWidth) {
    // The two edges are added in 64 bits, as their sum may not fit in an int although their middle
    // does.
    const int middle = static_cast<int>((static_cast<long long>(rect.top) + rect.bottom) / 2);
    CBaseDrawHelper::DrawDnTriangle(pDC, CPoint(Sub(edit, 15), Add(middle, 1)), CSize(5, 5));
    // Here edit is more than 20 above x, so this plain subtraction cannot wrap. It lets the next
    // part start right at the edit's edge, whereas an edit without the mark leaves one pixel of
    // gap.
    editEnd = edit - 1;
  }
  x = Add(editEnd, 1);

  if (m_bHistoryBtnMode) {
    // Only where it can show: the spin button's arithmetic is for on-screen coordinates.
    const CRect button(x, rect.top, Add(x, kHistoryButtonWidth), rect.bottom);
    if (pDC->RectVisible(&button)) CBaseDrawHelper::DrawArrowButton(pDC, button, 0, 0, 0);
    x = Add(x, kHistoryButtonWidth + 1);
  }

  designparts::DrawSearchImage(pDC, CPoint(x, rect.top), designparts::ProgramFolder());
  x = Add(x, kSearchButtonWidth + 1);

  if (m_bItemNameWndMode == 1) {
    designparts::DrawFramedBox(pDC, CRect(x, rect.top, Add(right, m_nItemNameLength), rect.bottom));
    right = Add(right, m_nItemNameLength);
    x = Add(right, 1);
  }
  if (m_bShowItemInfo == 1)
    designparts::DrawFramedBox(pDC, CRect(x, rect.top, Add(right, m_nItemInfoLength), rect.bottom));

  // The stock font stays selected in the device context when the method returns.
  pDC->SelectStockObject(ANSI_VAR_FONT);
}

void CBaseJongCode::LoadObjectEX(IXMLDOMElementPtr pChild) {
  if (!IsElementNamed(pChild, "Property")) return;
  // The defaults here apply to attributes absent from the element and are not all those of Clear:
  // without GtsMode the value reads as 1, while a fresh object has 0. The same holds for
  // GetCodeSelect, ExchangeCode and ItemInfo.
  m_bItemNameWndMode = ReadLong(pChild, "ItemName", 1);
  m_nItemNameLength = ReadLong(pChild, "ItemNameLength", 30);
  m_nJongCategory = ReadULong(pChild, "TabStyle", 1);
  m_nCategoryStyle = ReadULong(pChild, "CategoryStyle", 1);
  m_bHistoryBtnMode = ReadLong(pChild, "HistoryBtnMode", 0);
  m_bGtsMode = ReadLong(pChild, "GtsMode", 1);
  m_bShowExchangeCombo = ReadLong(pChild, "ShowExchange", 0);
  m_nCodeType = ReadLong(pChild, "GetCodeSelect", 1);
  m_nNation = ReadLong(pChild, "NationCode", 1);
  m_nExchange = ReadLong(pChild, "ExchangeCode", 0);
  m_bShowItemInfo = ReadLong(pChild, "ItemInfo", 1);
  m_nItemInfoLength = ReadLong(pChild, "ItemInfoLength", 30);
}

void CBaseJongCode::SaveObject(IXMLDOMElementPtr pElement, IXMLDOMDocument2Ptr pDocument) {
  IXMLDOMElementPtr p = SaveBaseAndNewProperty(pElement, pDocument, "JongCode");
  WriteLong(p, "ItemName", m_bItemNameWndMode);
  WriteLong(p, "ItemNameLength", m_nItemNameLength);
  // Some attribute names differ from the members they carry: TabStyle holds the category and
  // GetCodeSelect the code type. They must match the names read in LoadObjectEX, or a saved value
  // comes back as its default.
  WriteULong(p, "TabStyle", m_nJongCategory);
  WriteULong(p, "CategoryStyle", m_nCategoryStyle);
  WriteLong(p, "HistoryBtnMode", m_bHistoryBtnMode);
  WriteLong(p, "GtsMode", m_bGtsMode);
  WriteLong(p, "ShowExchange", m_bShowExchangeCombo);
  WriteLong(p, "GetCodeSelect", m_nCodeType);
  WriteLong(p, "NationCode", m_nNation);
  WriteLong(p, "ExchangeCode", m_nExchange);
  WriteLong(p, "ItemInfo", m_bShowItemInfo);
  WriteLong(p, "ItemInfoLength", m_nItemInfoLength);
  pElement->appendChild(p);
}

UINT CBaseJongCode::ResizeKind() { return 1; }

}  // namespace formparts
