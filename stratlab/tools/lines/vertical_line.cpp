/*
 * Draws a vertical line across the panes of a canvas at one date-time and handles its placing,
 * dragging, hit-testing, defaults and archive form. The stamp in m_Points[0] is the lasting
 * position; m_nX is the pixel column worked out from it and goes stale when the chart scrolls.
 * BeginDrag makes the pens and the date tip that DragTo uses, and EndDrag releases both and draws
 * the line anew. The line is drawn by XOR, so the same stroke again takes it off. When
 * IsTrackingLine is true, a plain white line without handle or date tip is drawn instead.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "legacykit.h"
#include "stratlab/canvas/form_limits.h"
#include "platform/afxarch.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/canvas/canvas_property.h"
#include "stratlab/objects/stock.h"
#include "stratlab/reports/horzposvaluetipwnd.h"
#include "stratlab/series/bartimetext.h"
#include "stratlab/series/hittest.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xpoint.h"
#include "stratlab/tools/lines/horz_vert_line_sheets.h"
#include "stratlab/tools/lines/line_tools.h"
#include "stratlab/tools/sheets/tool_defaults.h"

namespace {

constexpr UINT kNameString = 30076;
constexpr const char* kSection = "VERTLINE_SECTION";

// A date-time of the older forms: a double of date * 10^8 + hhmmssff, truncated, times 100.
LONGLONG OldDateTime(double dValue) { return OldFormKey(dValue); }

}  // namespace

// Saved settings are found by these key strings, so their spelling has to stay as it is. The field
// offsets let one table serve both loading and saving.
constexpr TOOL_DEFAULT_KEY kVertLineKeys[] = {
    LongKey("vertline_linecolor", offsetof(VertLineStyle, color), 0),
    LongKey("verline_lineweight", offsetof(VertLineStyle, weight), 0),
    LongKey("VertLine_DisplayValue", offsetof(VertLineStyle, showDate), 1),
    LongKey("VertLine_DisplayPosition", offsetof(VertLineStyle, dateAtBottom), 0),
};

void LoadVertLineDefaults(VertLineStyle* pStyle) {
  CToolDefaults(kSection).ReadKeys(kVertLineKeys, pStyle);
  pStyle->weight = PenWeightFromFile(pStyle->weight);
}

void SaveVertLineDefaults(const VertLineStyle& style) { CToolDefaults(kSection).WriteKeys(kVertLineKeys, &style); }

IMPLEMENT_DYNCREATE(CVerticalLine, CHelpTool)

CVerticalLine::CVerticalLine(CCanvas* pCanvas, int nObjectKind) : CHelpTool(nObjectKind, nullptr) {
  m_pCanvas = pCanvas;
  m_nAxisLock = TOOL_AXIS_HORIZONTAL_ONLY;
  m_nHitPart = TOOL_HIT_BODY;
  InitDrawnTool(3, nullptr);
  LoadVertLineDefaults(&m_Style);
}

CVerticalLine::~CVerticalLine() {
  // A tool deleted in the middle of a drag still holds the tip and the pens.
  DestroyDateTip();
  DeletePens();
}

CString CVerticalLine::GetName() {
  if (IsTrackingLine()) return "VertLine";
  CString name;
  // The name is the second newline-separated part of the resource string; the literal below covers
  // a missing string or part.
  AfxExtractSubString(name, legacykit::LoadResString(kNameString), 1, '\n');
  return name.IsEmpty() ? CString("数据转换垂直线") : name;
}

void CVerticalLine::MakePens() {
  DeletePens();
  // Weight counts from 0, so 0 gives a pen 1 pixel wide and 2 gives one of 3.
  MakePenPair(PS_SOLID, m_Style.weight + 1, static_cast<COLORREF>(m_Style.color), &m_hPen, &m_hBackPen);
}

void CVerticalLine::DeletePens() { DeleteGdiHandles(&m_hPen, &m_hBackPen); }

void CVerticalLine::DestroyDateTip() {
  if (m_pDateTip == nullptr) return;
  // The tip deletes itself with its window.
  if (m_pDateTip->GetSafeHwnd())
    m_pDateTip->DestroyWindow();
  else
    delete m_pDateTip;
  m_pDateTip = nullptr;
}

int CVerticalLine::BeginPlace(CDC*, CXPoint* pXPoint, int x, int) {
  m_bNewlyPlaced = 1;
  if (!pXPoint) pXPoint = GetXMapping();
  LONGLONG first = 0, last = 0;
  if (pXPoint && pXPoint->GetFirstLastDateTime(first, last)) CHelpTool::ResetDateRange(first, last);
  const LONGLONG stamp = pXPoint ? pXPoint->GetDateTimeAtX(x) : kXPointNoStamp;
  // Both values are taken as no date at x. A missing mapping also ends here, which is why pXPoint
  // can be used unchecked below.
  if (stamp == kXPointNoStamp || stamp == -1) return 0;
  SetDateTime(stamp);
  // Read back from the stamp, so the line stands on the column the mapping gives that date, which
  // may differ from the clicked pixel.
  m_nX = pXPoint->GetXOfDateTime(stamp);
  return 1;
}

int CVerticalLine::BeginDrag(CDC* pDC, CXPoint* pXPoint, int x, int y) {
  if (!pXPoint) pXPoint = GetXMapping();
  SyncX(pXPoint);
  const CRect clip = GetClip();
  SetScreenPoints(m_nX, 0, m_nX, clip.bottom - clip.top);
  m_szDragExtent = CSize(0, clip.bottom - clip.top);
  if (!IsTrackingLine()) {
    MakePens();
    CCanvas* canvas = GetCanvas();
    if (canvas && canvas->GetSafeHwnd() && canvas->GetCanvasProperty()->info.XAxisHide == 0 && !m_pDateTip) {
      const CRect axis = canvas->GetAxisRect();
      auto* tip = new CHorzPosValueTipWnd;
      // Without a window the tip would not free itself, so a failed one is deleted here.
      if (tip->CreateForX(axis.left, axis.top, axis.right, axis.bottom, canvas))
        m_pDateTip = tip;
      else
        delete tip;
      UpdateDateTip();
    }
  }
  CHelpTool::BeginDrag(pDC, pXPoint, x, y);
  int n = 0;
  const XPOINT_POSITION* positions = pXPoint ? pXPoint->GetPositionList(n) : nullptr;
  m_nRangeXFrom = positions && n > 0 ? positions[0].x : clip.left;
  m_nRangeXTo = positions && n > 0 ? positions[n - 1].x : clip.right;
  m_rcPane = CRect(m_nRangeXFrom, 0, m_nRangeXTo, clip.bottom);
  return 1;
}

int CVerticalLine::DragTo(CDC* pDC, CXPoint* pXPoint, int x, int y) {
  m_ptLastMouse = CPoint(x, y);
  if (!pXPoint) pXPoint = GetXMapping();
  if (!pXPoint) return 0;
  int n = 0;
  // The list has to run from left to right, because std::clamp needs its lower bound not to exceed
  // the upper. With bars from 40 to 600, a mouse at 650 is taken as 600.
  const XPOINT_POSITION* positions = pXPoint->GetPositionList(n);
  if (!positions || n <= 0) return 0;
  // Past the bars the line stops at the first or the last one.
  const int bounded = std::clamp(x, positions[0].x, positions[n - 1].x);
  const LONGLONG stamp = pXPoint->GetDateTimeAtX(bounded);
  // A move that stays on the same date returns 0 before anything is drawn, which spares a redraw
  // for mouse steps within one bar.
  if (stamp == kXPointNoStamp || stamp == -1 || (m_nPoints > 0 && stamp == m_Points[0].stamp)) return 0;
  m_bFirstMovePending = 0;
  // Takes the line off at its old column by drawing it again in XOR, so it must come before the
  // stamp and m_nX change. The second call draws it at the new column.
  if (pDC) DrawWithLabel(pDC);
  SetDateTime(stamp);
  m_nX = pXPoint->GetXOfDateTime(stamp);
  m_ScreenPoints[0] = m_ScreenPoints[2] = m_nX;
  if (pDC) DrawWithLabel(pDC);
  UpdateDateTip();
  return 1;
}

int CVerticalLine::EndDrag(CDC* pDC) {
  DestroyDateTip();
  DeletePens();
  CHelpTool::EndDrag(pDC);
  if (pDC && !IsTrackingLine()) {
    Draw(pDC);
    DrawTracker(pDC);
  }
  return 1;
}

void CVerticalLine::UpdateDateTip() {
  if (!m_pDateTip) return;
  CXPoint* xpoint = GetXMapping();
  const LONGLONG stamp = xpoint ? xpoint->GetDateTimeAtX(m_nX) : kXPointNoStamp;
  m_pDateTip->ShowAtX(GetDateText(stamp == kXPointNoStamp || stamp == -1 ? 0 : stamp), m_nX);
}

int CVerticalLine::SyncX(CXPoint* pXPoint) {
  if (!pXPoint) pXPoint = GetXMapping();
  if (!pXPoint || m_nPoints == 0) return 0;
  const int x = pXPoint->GetXOfDateTime(m_Points[0].stamp);
  if (x == m_nX) return 0;
  m_nX = x;
  return 1;
}

CRect CVerticalLine::GetLineRect() {
  if (CCanvas* canvas = GetCanvas()) {
    const CRect all = canvas->GetSubCanvasUnionRect();
    if (!all.IsRectEmpty()) return all;
  }
  return GetClipRect();
}

// Cuts the area down to inclusive rows from 0: a bottom of 500 becomes 499, and DrawWithLabel adds
// 1 again for LineTo because GDI leaves the end pixel out.
CRect CVerticalLine::GetClip() {
  CRect clip = GetLineRect();
  clip.top = 0;
  clip.bottom -= 1;
  return clip;
}

CPoint CVerticalLine::GetStartPoint() { return CPoint(m_nX, GetLineRect().top); }

void CVerticalLine::MoveToX(int x, int) {
  CXPoint* xpoint = GetXMapping();
  const LONGLONG stamp = xpoint ? xpoint->GetDateTimeAtX(x) : kXPointNoStamp;
  if (stamp == kXPointNoStamp || stamp == -1) {
    // Without a date only the pixel column moves. The stamp keeps its old value, and a later Draw
    // or SyncX that can convert it puts the line back there.
    m_nX = x;
    return;
  }
  SetDateTime(stamp);
  m_nX = xpoint->GetXOfDateTime(stamp);
  UpdateDateTip();
}

CString CVerticalLine::GetDateText(LONGLONG llDateTime) {
  if (llDateTime == 0) return CString();
  CCanvas* canvas = GetCanvas();
  CStock* main = canvas ? canvas->GetMainStock() : nullptr;
  const int kind = main ? main->GetChartPeriodKind() : 4;
  const int period = main ? main->GetChartPeriod() : 1;
  return FormatBarDateTime(llDateTime, kind, period, 1, 0);
}

void CVerticalLine::Draw(CDC* pDC) {
  if (!pDC) return;
  if (IsTrackingLine()) {
    DrawTrackingLine(pDC, false);
    return;
  }
  CXPoint* xpoint = GetXMapping();
  int n = 0;
  if (!xpoint || !xpoint->GetPositionList(n) || n <= 0 || m_nPoints == 0) return;
  LONGLONG first = 0, last = 0;
  if (xpoint->GetFirstLastDateTime(first, last)) CHelpTool::ResetDateRange(first, last);
  int x = 0;
  if (!KeyToX(m_Points[0].stamp, &x, xpoint)) return;
  m_nX = x;
  m_ScreenPoints[0] = m_ScreenPoints[2] = x;
  MakePens();
  DrawWithLabel(pDC);
  DeletePens();
}

void CVerticalLine::DrawWithLabel(CDC* pDC) {
  if (!pDC) return;
  if (IsTrackingLine()) {
    DrawTrackingLine(pDC, true);
    return;
  }
  const CRect clip = GetClip();
  if (clip.IsRectEmpty() || m_nX == INT32_MIN) return;
  // Pens already made by Draw or BeginDrag are used and left alone; with none at hand a pair is
  // made for this one call.
  const bool ownPens = m_hPen == nullptr || m_hBackPen == nullptr;
  if (ownPens) MakePens();
  BeginClip(pDC, clip.left, clip.top, clip.right, clip.bottom, R2_XORPEN);
  // Both strokes are XORed onto the same pixels, so a second call with the same column and pens
  // restores what was there.
  for (HPEN pen : {m_hBackPen, m_hPen}) {
    CPen* before = pDC->SelectObject(CPen::FromHandle(pen));
    pDC->MoveTo(m_nX, clip.top);
    pDC->LineTo(m_nX, clip.bottom + 1);
    pDC->SelectObject(before);
  }
  const CString text = m_bLabelsVisible && m_Style.showDate && m_nPoints > 0 ? GetDateText(m_Points[0].stamp) : CString();
  CCanvas* canvas = GetCanvas();
  if (!text.IsEmpty() && canvas) {
    const CANVASPROP_FONT& props = canvas->GetCanvasProperty()->font;
    LOGFONT lf{};
    lf.lfHeight = -ValidCanvasFontSize(props.FontSize);
    lf.lfWeight = props.FontBold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = props.FontItalic ? 1 : 0;
    // The angle is in tenths of a degree, so 900 makes the text run straight up.
    lf.lfEscapement = lf.lfOrientation = 900;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfPitchAndFamily = FIXED_PITCH;
    lstrcpyn(lf.lfFaceName, props.FontKind, LF_FACESIZE);
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* before = pDC->SelectObject(&font);
    CDC* measure = pDC->m_hAttribDC ? CDC::FromHandle(pDC->m_hAttribDC) : pDC;
    // Measured unrotated: the width runs up the line, the height across it.
    CFont flat;
    LOGFONT upright = lf;
    upright.lfEscapement = upright.lfOrientation = 0;
    flat.CreateFontIndirect(&upright);
    CFont* measureBefore = measure == pDC ? nullptr : measure->SelectObject(&flat);
    // If drawing and measuring share one context, the upright font is swapped in for the
    // measurement only, and the rotated one is put back before the text is drawn.
    if (measure == pDC) pDC->SelectObject(&flat);
    const CSize size = measure->GetTextExtent(text);
    if (measure == pDC) pDC->SelectObject(&font);
    if (measureBefore) measure->SelectObject(measureBefore);
    pDC->SetTextColor(static_cast<COLORREF>(m_Style.color));
    pDC->SetBkMode(TRANSPARENT);
    // This is where the upward text starts, its lower end. With a text 80 wide and 14 high and a
    // clip top of 0, a date at the top starts at 94 and ends at 14.
    const int y = m_Style.dateAtBottom ? clip.bottom : clip.top + size.cx + size.cy;
    pDC->TextOut(m_nX - size.cy, y, text);
    pDC->SelectObject(before);
  }
  EndClip(pDC);
  if (ownPens) DeletePens();
}

void CVerticalLine::DrawTrackingLine(CDC* pDC, bool bLabel) {
  const CRect rect = GetLineRect();
  if (rect.IsRectEmpty() || m_nX == INT32_MIN) return;
  // The line spans every pane, so it is clipped to their union rather than to one pane.
  const int saved = pDC->SaveDC();
  // A white pen under XOR inverts the pixels, so the same stroke again removes the line. RestoreDC
  // ends this mode before the label is drawn.
  pDC->SetROP2(R2_XORPEN);
  CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
  CPen* old = pDC->SelectObject(&pen);
  pDC->MoveTo(m_nX, rect.top);
  pDC->LineTo(m_nX, rect.bottom + 1);
  pDC->SelectObject(old);
  pDC->RestoreDC(saved);
  if (!bLabel || m_nPoints == 0) return;
  const LONGLONG stamp = m_Points[0].stamp;
  // The stamp is the date times 10^10, then hhmmss, then four more digits. A stamp ending in
  // 0930150000 leaves 930150000, which becomes 93015 and prints as 093015.
  const LONGLONG date = stamp / 10000000000LL, time = stamp % 10000000000LL / 10000;
  CString label;
  label.Format("%08lld %06lld", date, time);
  const CSize size = pDC->GetTextExtent(label);
  // With m_nX at 100 and a text 90 wide, the box runs from 102 to 196 and the text starts at 104,
  // which leaves 2 pixels on either side.
  const CRect box(m_nX + 2, rect.bottom - size.cy - 2, m_nX + 6 + size.cx, rect.bottom);
  pDC->FillSolidRect(&box, RGB(255, 255, 225));
  const int oldMode = pDC->SetBkMode(TRANSPARENT);
  const COLORREF oldColor = pDC->SetTextColor(RGB(0, 0, 0));
  pDC->TextOut(box.left + 2, box.top + 1, label);
  pDC->SetTextColor(oldColor);
  pDC->SetBkMode(oldMode);
}

void CVerticalLine::DrawTracker(CDC* pDC) {
  if (IsTrackingLine()) return;
  int x = 0;
  const CRect rect = GetLineRect();
  if (!pDC || rect.IsRectEmpty() || m_nPoints == 0 || !KeyToX(m_Points[0].stamp, &x)) return;
  InvertHandleIn(pDC, rect, CPoint(x, (rect.bottom - rect.top) / 2));
}

CDrawObject* CVerticalLine::HitTest(CPoint point) {
  const CRect rect = GetLineRect();
  if (rect.IsRectEmpty() || m_nX == INT32_MIN) return nullptr;
  if (IsTrackingLine()) {
    if (point.y < rect.top || point.y > rect.bottom) return nullptr;
    return std::abs(point.x - m_nX) <= 3 ? this : nullptr;
  }
  int x = 0;
  if (m_nPoints == 0 || !KeyToX(m_Points[0].stamp, &x)) return nullptr;
  // The reach grows with the pen: weight 1 still gives 3 pixels, weight 6 gives 6. The column
  // comes from the stamp, so a stale m_nX does no harm here.
  return CPtInRegion::PtInInflatedRect(x, 0, x, rect.bottom - rect.top, point, std::max<int>(m_Style.weight, 3)) ? this
                                                                                                                  : nullptr;
}

void CVerticalLine::CopyFrom(CToolObject* pSource, float) {
  // The offset factor is dropped, so a copy lies on the same date as its source.
  CHelpTool::CopyFrom(pSource, 0);
  auto* source = dynamic_cast<CVerticalLine*>(pSource);
  if (!source) return;
  if (source->m_nPoints > 0) SetDateTime(source->m_Points[0].stamp);
  m_nX = source->m_nX;
  m_Style = source->m_Style;
}

int CVerticalLine::EditProperty(CCanvas* pCanvas) {
  CVertLineSheet sheet(GetDisplayName(), this, pCanvas);
  if (!RunRecordSheet(sheet, &m_Style)) return 0;
  if (pCanvas) pCanvas->RedrawAll();
  return 1;
}

void CVerticalLine::Serialize(CArchive& ar) {
  CHelpTool::Serialize(ar);
  if (ar.IsStoring()) {
    ar << static_cast<int64_t>(m_nPoints > 0 ? m_Points[0].stamp : 0) << m_Style.color << m_Style.weight
       << m_Style.showDate << m_Style.dateAtBottom;
    return;
  }
  LONGLONG stamp = 0;
  // Major 1 up to minor 2 holds the date as a double, later forms as a 64-bit integer. Both take 8
  // bytes, so the wrong branch would misread the date without a read error.
  if (m_nStoredMajor == 1 && m_nStoredMinor <= 2) {
    double old = 0;
    ar >> old;
    stamp = OldDateTime(old);
  } else {
    int64_t value = 0;
    ar >> value;
    stamp = value;
  }
  ar >> m_Style.color >> m_Style.weight >> m_Style.showDate >> m_Style.dateAtBottom;
  SetDateTime(stamp);
  // Without a mapping at load time this leaves m_nX alone; Draw works the column out from the
  // stamp later.
  SyncX(nullptr);
}

void CVerticalLine::LoadDateTime(CArchive& ar) {
  if (ar.IsStoring()) return;
  SetLabelsVisible(1);
  // This shorter record ends after the weight, so showDate and dateAtBottom keep the values the
  // constructor loaded.
  double old = 0;
  ar >> old >> m_Style.color >> m_Style.weight;
  SetDateTime(OldDateTime(old));
  SyncX(nullptr);
}
