/*
 * Draws and edits a horizontal line across the whole pane at one value, with an optional value
 * label, and shows that value in axis tips while the line is dragged. Outside a drag m_fValue
 * holds the position and the row is worked out from it on demand. During a drag the row lives in
 * m_ScreenPoints, and EndDrag turns it back into a value. BeginDrag creates the pens and tips for
 * the drag; EndDrag releases them, or the destructor if the drag never ends.
 */
#include <algorithm>

#include "legacykit.h"
#include "platform/afxarch.h"
#include "stratengine/series.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/canvas/canvas_property.h"
#include "stratlab/reports/horzposvaluetipwnd.h"
#include "stratlab/series/chartobject.h"
#include "stratlab/series/hittest.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/yaxis.h"
#include "stratlab/tools/lines/horz_vert_line_sheets.h"
#include "stratlab/tools/lines/line_tools.h"
#include "stratlab/tools/sheets/tool_defaults.h"

namespace {

constexpr UINT kNameString = 30033;
constexpr const char* kSection = "HORZLINE_SECTION";

}  // namespace

// Load and save share this table, so a field is read and written under the same name.
constexpr TOOL_DEFAULT_KEY kHorzLineKeys[] = {
    LongKey("horzline_linecolor", offsetof(HorzLineStyle, color), 0),
    LongKey("horzline_lineweight", offsetof(HorzLineStyle, weight), 0),
    LongKey("HorzLine_DisplayValue", offsetof(HorzLineStyle, showValue), 1),
    LongKey("HorzLine_DisplayPosition", offsetof(HorzLineStyle, valueAtRight), 0),
};

void LoadHorzLineDefaults(HorzLineStyle* pStyle) {
  CToolDefaults(kSection).ReadKeys(kHorzLineKeys, pStyle);
  pStyle->weight = PenWeightFromFile(pStyle->weight);
}

void SaveHorzLineDefaults(const HorzLineStyle& style) { CToolDefaults(kSection).WriteKeys(kHorzLineKeys, &style); }

IMPLEMENT_DYNCREATE(CHorizontalLine, CHelpTool)

CHorizontalLine::CHorizontalLine(int nObjectKind, CChartObject* pOwner) : CHelpTool(nObjectKind, pOwner) {
  SetNameString(kNameString, "数据转换水平线");
  m_nAxisLock = TOOL_AXIS_VERTICAL_ONLY;
  m_nHitPart = TOOL_HIT_BODY;
  InitDrawnTool(2, nullptr);
  LoadHorzLineDefaults(&m_Style);
}

CHorizontalLine::~CHorizontalLine() {
  // A tool destroyed in the middle of a drag still holds the tips and pens from BeginDrag.
  DestroyTips();
  DeletePens();
}

// The old pair goes first, so a second call, such as Draw during a drag, leaks no handles. A
// stored weight of 0 gives a pen 1 wide, 2 gives 3.
void CHorizontalLine::MakePens() {
  DeletePens();
  MakePenPair(PS_SOLID, m_Style.weight + 1, static_cast<COLORREF>(m_Style.color), &m_hPen, &m_hBackPen);
}

void CHorizontalLine::DeletePens() { DeleteGdiHandles(&m_hPen, &m_hBackPen); }

int CHorizontalLine::GetLineY() { return ValueToY(m_fValue); }

CString CHorizontalLine::ValueText(double dValue, int nDecimals) {
  if (CODE_INFO* code = GetChartCodeInfo())
    return legacykit::ConvertDoubleToString(dValue, code->notationBase, code->notationSubBase, nDecimals, 0);
  return legacykit::ConvertDoubleToString(dValue, 1, 0, nDecimals, 0);
}

void CHorizontalLine::DrawLine(CDC* pDC, const CRect& rect, int y) {
  // The earlier pen is selected back each time because GDI must not delete a pen that is still
  // selected. LineTo leaves out its end point, hence right + 1.
  for (HPEN pen : {m_hBackPen, m_hPen}) {
    CPen* before = pDC->SelectObject(CPen::FromHandle(pen));
    pDC->MoveTo(rect.left, y);
    pDC->LineTo(rect.right + 1, y);
    pDC->SelectObject(before);
  }
}

void CHorizontalLine::Draw(CDC* pDC) {
  const CRect rect = GetClipRect();
  if (!pDC || rect.IsRectEmpty()) return;
  const int y = GetLineY();
  MakePens();
  BeginClip(pDC, rect.left, rect.top, rect.right, rect.bottom, R2_XORPEN);
  DrawLine(pDC, rect, y);
  if (m_bLabelsVisible && m_Style.showValue) {
    const CString text = ValueText(m_fValue, GetChartDecimals());
    // Text is measured on the attribute DC, which in MFC can differ from the output DC, as in
    // print preview.
    CDC* measure = pDC->m_hAttribDC ? CDC::FromHandle(pDC->m_hAttribDC) : pDC;
    const CSize size = measure->GetTextExtent(text);
    // The label stands on the line: with y = 100 and text 12 high the box runs from 88 to 100.
    CRect box(rect.left, y - size.cy, rect.left + size.cx, y);
    if (m_Style.valueAtRight) box = CRect(rect.right - size.cx, y - size.cy, rect.right, y);
    pDC->SetTextColor(static_cast<COLORREF>(m_Style.color));
    pDC->DrawText(text, &box, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
  }
  EndClip(pDC);
  DeletePens();
}

void CHorizontalLine::DrawDragImage(CDC* pDC) {
  const CRect rect = GetClipRect();
  if (!pDC || rect.IsRectEmpty()) return;
  // A drag normally finds the pens of BeginDrag and must leave them for the next move. If a Draw
  // in between has deleted them, a pair is made for this call alone.
  const bool ownPens = m_hPen == nullptr || m_hBackPen == nullptr;
  if (ownPens) MakePens();
  BeginClip(pDC, rect.left, rect.top, rect.right, rect.bottom, R2_XORPEN);
  DrawLine(pDC, rect, m_ScreenPoints[3]);
  EndClip(pDC);
  if (ownPens) DeletePens();
}

void CHorizontalLine::DrawTracker(CDC* pDC) {
  DrawRowHandle(pDC, GetClipRect(), GetLineY());
}

CDrawObject* CHorizontalLine::HitTest(CPoint point) {
  const CRect rect = GetClipRect();
  if (rect.IsRectEmpty() || !rect.PtInRect(point)) return nullptr;
  const int y = GetLineY();
  // The tolerance is never below 3, so a thin line stays easy to grab: weight 0 gives 3, weight 5
  // gives 5.
  return CPtInRegion::PtInInflatedRect(0, y, rect.right, y, point, std::max<int>(m_Style.weight, 3)) ? this : nullptr;
}

int CHorizontalLine::BeginPlace(CDC*, CXPoint*, int, int y) {
  m_bNewlyPlaced = 1;
  SetValue(YToValue(y));
  return 1;
}

void CHorizontalLine::DestroyTips() {
  DestroyAxisTips(&m_pRightTip, &m_pLeftTip);
}

void CHorizontalLine::GetAxisValues(double& dOwnValue, double& dOtherValue, int& nOwnDecimals, int& nOtherDecimals) {
  const int y = m_ScreenPoints[1];
  CSubCanvas* pane = GetSubCanvas();
  CYAxis* axis = pane ? pane->GetYAxis() : nullptr;
  // A missing axis or a unit that is not positive counts as 1, which keeps the division below
  // valid.
  const double unit = axis && axis->GetUnitValue() > 0 ? axis->GetUnitValue() : 1.0;
  dOwnValue = YToValue(y) / unit;
  nOwnDecimals = GetChartDecimals();
  CChartObject* second = axis ? axis->GetSecondSeries() : nullptr;
  // With no second series, or the owner itself in that place, both tips show the same number.
  if (second == nullptr || second == m_pOwnerChart) {
    dOtherValue = dOwnValue;
    nOtherDecimals = nOwnDecimals;
    return;
  }
  dOtherValue = second->GetValueAtY(y);
  const CODE_INFO* code = second->GetCodeInfo();
  nOtherDecimals = code ? code->priceDecimals : nOwnDecimals;
  // The first pair feeds the right tip and the second the left one. Unless the second series has
  // scale mode 2, its value belongs on the right, so values and decimals change places together.
  if (second->GetScaleMode() != 2) {
    std::swap(dOwnValue, dOtherValue);
    std::swap(nOwnDecimals, nOtherDecimals);
  }
}

void CHorizontalLine::UpdateAxisTips() {
  if (!m_pRightTip && !m_pLeftTip) return;
  double own = 0, other = 0;
  int ownDecimals = 0, otherDecimals = 0;
  GetAxisValues(own, other, ownDecimals, otherDecimals);
  const int y = m_ScreenPoints[1];
  if (m_pRightTip) m_pRightTip->ShowAtY(ValueText(own, ownDecimals), y);
  if (m_pLeftTip) m_pLeftTip->ShowAtY(ValueText(other, otherDecimals), y);
}

int CHorizontalLine::BeginDrag(CDC* pDC, CXPoint* pXPoint, int x, int y) {
  const CRect rect = GetClipRect();
  const int lineY = GetLineY();
  BeginRowDrag(rect, lineY, &m_pRightTip, &m_pLeftTip);
  MakePens();
  UpdateAxisTips();
  // Keeps the line from jumping to the mouse: grabbed at 102 with the line at 100 the offset is
  // -2, and a move to 150 puts the line at 148.
  m_nGrabOffset = lineY - y;
  CHelpTool::BeginDrag(pDC, pXPoint, x, lineY);
  m_rcPane = rect;
  return 1;
}

int CHorizontalLine::DragTo(CDC* pDC, CXPoint*, int x, int y) {
  m_ptLastMouse = CPoint(x, y);
  // A refused move returns 0 and leaves the tips as they were, though the mouse position is
  // already recorded.
  if (!m_bDragging || !MoveRowTo(pDC, y + m_nGrabOffset)) return 0;
  UpdateAxisTips();
  return 1;
}

int CHorizontalLine::EndDrag(CDC* pDC) {
  DestroyTips();
  DeletePens();
  // The value is taken before the base ends the drag, while m_bDragging still tells whether one
  // was running.
  if (m_bDragging) SetValue(YToValue(m_ScreenPoints[1]));
  CHelpTool::EndDrag(pDC);
  if (pDC) {
    Draw(pDC);
    DrawTracker(pDC);
  }
  return 1;
}

void CHorizontalLine::CopyFrom(CToolObject* pSource, float fOffsetFactor) {
  CHelpTool::CopyFrom(pSource, 0);
  auto* source = dynamic_cast<CHorizontalLine*>(pSource);
  // A source of another class gives only what the base has copied.
  if (!source) return;
  m_nGrabOffset = source->m_nGrabOffset;
  SetValue(source->m_fValue);
  m_bLabelsVisible = source->m_bLabelsVisible;
  m_Style = source->m_Style;
  if (fOffsetFactor != 0.0f) source->SetValue(source->m_fValue + source->GetValueOffset(fOffsetFactor));
}

int CHorizontalLine::EditProperty(CCanvas* pCanvas) {
  // The sheet edits the value inside the style record, while drawing uses m_fValue, so it is
  // copied in before the sheet and set back after OK.
  m_Style.value = m_fValue;
  CHorzLineSheet sheet(GetDisplayName(), this, pCanvas);
  if (!RunRecordSheet(sheet, &m_Style)) return 0;
  SetValue(m_Style.value);
  if (pCanvas) pCanvas->RedrawAll();
  return 1;
}

void CHorizontalLine::Serialize(CArchive& ar) {
  CHelpTool::Serialize(ar);
  if (ar.IsStoring()) {
    ar << m_fValue << m_Style.color << m_Style.weight << m_Style.showValue << m_Style.valueAtRight;
    return;
  }
  float value = 0;
  ar >> value >> m_Style.color >> m_Style.weight;
  // Version 1.1 ends after the weight; reading on would take bytes of whatever follows. The label
  // switches then keep the values the object already has.
  if (m_nStoredMajor > 1 || m_nStoredMinor > 1) ar >> m_Style.showValue >> m_Style.valueAtRight;
  SetValue(value);
}
