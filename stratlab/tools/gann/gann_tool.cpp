/*
 * Carries the shared life of both Gann tools: placing, drawing, hit testing, editing and storing.
 * The anchors are kept as two time keys and two prices; drawing maps them to pixels and asks the
 * derived tool's Segments for the lines, and hit testing runs the stored screen points through the
 * same Segments. A drag changes screen points first, and EndDrag turns them back into keys and
 * prices before it redraws. Drawing inverts itself, so old and new images must be drawn in strict
 * pairs.
 */
#include "stratlab/tools/gann/gann_tool.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "legacykit.h"
#include "platform/afxarch.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/series/hittest.h"
#include "stratlab/series/xpoint.h"
#include "stratlab/tools/fibonacci/fibo_levels.h"
#include "stratlab/tools/gann/gann_sheets.h"

namespace {

bool BarAt(CXPoint* pXPoint, int x) { return pXPoint->GetDateTimeAtX(x) != kXPointNoStamp; }

// What sets the two tools apart besides their segments: name, tip, style bytes and defaults.
struct GANN_KIND {
  UINT nameString;
  UINT tipString;
  const char* tipFallback;
  int styleBytes;
  void (*loadDefaults)(GANN_STYLE*);
};

const GANN_KIND& KindOf(int nObjectKind) {
  static const GANN_KIND fan{30029, 60032, "开始 : %s|1", kGannFanStyleBytes, LoadGannFanDefaults};
  static const GANN_KIND line{30030, 60033, "开始 : %s\n角度 : %d|2", kGannLineStyleBytes, LoadGannLineDefaults};
  return nObjectKind == TOOL_KIND_GANN_LINE ? line : fan;
}

}  // namespace

// The integer division works in steps of ten bars: 47 visible bars give 4 * 1.5 + 3 = 9, while 15
// give 4.5, so the count may be fractional.
double GannInitialBars(CXPoint* pXPoint) {
  const int count = pXPoint ? pXPoint->GetVisibleBarCount() : 0;
  return count > 5 ? (count / 10) * 1.5 + 3 : 1.0;
}

int GannPlaceCheck(int x, int, CXPoint* pXPoint) {
  if (!pXPoint) return 0;
  const double s = pXPoint->GetBarSpacing();
  if (!BarAt(pXPoint, x) || !BarAt(pXPoint, static_cast<int>(x + s))) return 0;
  for (double n = GannInitialBars(pXPoint); n > 0; n -= 1)
    if (BarAt(pXPoint, x + static_cast<int>(s * n))) return 1;
  return 0;
}

// d divides the run and e the rise. From (100, 200) to (180, 120), d = 1 and e = 2 give (180,
// 160), while d = 2 and e = 1 give (140, 120). Neither divisor may be 0.
CPoint GannPoint(int d, int e, int x1, int y1, int x2, int y2) { return CPoint(x1 + (x2 - x1) / d, y1 - (y1 - y2) / e); }

CGannTool::CGannTool(int nObjectKind, CSubCanvas* pSubCanvas) : CTwoPointTool(nObjectKind) {
  m_nHitPart = TOOL_HIT_BODY;
  InitDrawnTool(2, pSubCanvas);
  m_bValueTipEnabled = 1;
  const GANN_KIND& kind = KindOf(nObjectKind);
  SetNameString(kind.nameString);
  // The size also tells the two tools apart later: tip, sheet and extend handling test it against
  // kGannLineStyleBytes.
  m_nStyleBytes = kind.styleBytes;
  kind.loadDefaults(&m_Style);
}

void CGannTool::GetTipText(CString* pText, int* pLines) {
  const GANN_KIND& kind = KindOf(GetObjectKind());
  CString format;
  int lines = 0;
  SplitTipString(kind.tipString, kind.tipFallback, &format, &lines);
  const int* p = m_ScreenPoints;
  if (pText) {
    // Read from the screen points and not from the stored price, so the tip follows a drag before
    // EndDrag stores anything.
    const CString start = FiboPriceText(this, YToValue(p[1]), 1);
    if (m_nStyleBytes == kGannLineStyleBytes)
      pText->Format(format, start.GetString(), AngleOf(p[2], p[3], p[0], p[1]));
    else
      pText->Format(format, start.GetString());
  }
  if (pLines) *pLines = lines;
}

CGannTool::~CGannTool() { DeletePens(); }

void CGannTool::MakePens() {
  DeletePens();
  MakePenPair(m_Style.lineStyle, m_Style.lineWeight + 1, static_cast<COLORREF>(m_Style.lineColor), &m_hPen, &m_hBackPen);
}

void CGannTool::DeletePens() { DeleteGdiHandles(&m_hPen, &m_hBackPen); }

void CGannTool::DrawFigure(CDC* pDC, int x1, int y1, int x2, int y2) {
  const CRect pane = GetClipRect();
  CPoint segments[2 * kMaxSegments];
  const int count = Segments(x1, y1, x2, y2, pane, segments);
  BeginClip(pDC, pane.left, pane.top, pane.right, pane.bottom, R2_NOTXORPEN);
  // On a background pixel b the pen p leaves NOT(b xor p), and the background pen then turns that
  // into p. A second full drawing cancels both passes, so neither may be skipped.
  for (HPEN pen : {m_hPen, m_hBackPen}) {
    CPen* before = pDC->SelectObject(CPen::FromHandle(pen));
    for (int i = 0; i < count; ++i) {
      pDC->MoveTo(segments[2 * i]);
      pDC->LineTo(segments[2 * i + 1]);
    }
    pDC->SelectObject(before);
  }
  EndClip(pDC);
}

void CGannTool::Draw(CDC* pDC) {
  int x1 = 0, x2 = 0;
  if (!pDC || !KeysToX(m_llStartKey, &x1, m_llEndKey, &x2)) return;
  MakePens();
  DrawFigure(pDC, x1, ValueToY(m_fStartPrice), x2, ValueToY(m_fEndPrice));
  // The pens last for this one call, so a Draw during a drag would leave DrawDragImage without
  // them.
  DeletePens();
}

void CGannTool::DrawDragImage(CDC* pDC) {
  DrawDragFigure(pDC, m_hPen != nullptr, [&](int x1, int y1, int x2, int y2) { DrawFigure(pDC, x1, y1, x2, y2); });
}

CDrawObject* CGannTool::HitTest(CPoint point) {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  if (!StoredPointsAround(point, &x1, &y1, &x2, &y2)) return nullptr;
  const int g = std::max(static_cast<int>(m_Style.lineWeight), 3);
  // Tested before the rays, because one ray runs through the end point and would otherwise report
  // the body there.
  if (HitPointHandle(point, g, x1, y1, x2, y2, TOOL_HIT_BODY)) return this;
  int from = 0, to = 0;
  if (!KeysToX(m_llRangeFrom, &from, m_llRangeTo, &to)) return nullptr;
  CPoint segments[2 * kMaxSegments];
  const int count = Segments(x1, y1, x2, y2, GetClipRect(), segments);
  for (int i = 0; i < count; ++i) {
    if (CPtInRegion::HitTestSegment(segments[2 * i], segments[2 * i + 1], point, g)) {
      m_nHitPart = TOOL_HIT_BODY;
      return this;
    }
  }
  return nullptr;
}

// One press places both points, the end n bars to the right.
int CGannTool::BeginPlace(CDC* pDC, CXPoint* pXPoint, int x, int y) {
  CToolObject::BeginPlace(pDC, pXPoint, x, y);
  // A new tool's drag moves its end point.
  m_nHitPart = TOOL_HIT_SECOND;
  if (!pXPoint) return 0;
  const double s = pXPoint->GetBarSpacing();
  double n = GannInitialBars(pXPoint);
  int w = 0;
  // With a spacing of 8 and n = 9 the end is tried 72 pixels to the right. If no bar is found, w
  // keeps the last offset tried.
  do {
    w = static_cast<int>(n * s);
    if (BarAt(pXPoint, x + w)) break;
    n -= 1;
  } while (n > 0);
  m_fStartPrice = static_cast<float>(YToValue(y));
  m_fEndPrice = static_cast<float>(YToValue(y - w));
  const int start = XToKey(x, &m_llStartKey, pXPoint);
  const int end = XToKey(x + w, &m_llEndKey, pXPoint);
  return start && end ? 1 : 0;
}

// Takes the points back even when a new tool was not moved.
int CGannTool::EndDrag(CDC* pDC) {
  DeletePens();
  // Must precede Draw, which works from the keys and prices and not from the screen points.
  TakeScreenPoints();
  CHelpTool::EndDrag(pDC);
  Draw(pDC);
  DrawTracker(pDC);
  return 1;
}

// The saved prices come back with the lower one first.
void CGannTool::OnAnchorLost() {
  // The keys keep their order while the prices are sorted: saved values 12.5 and 10 return as
  // start 10 and end 12.5.
  m_fStartPrice = static_cast<float>(std::min(m_dSavedValueY1, m_dSavedValueY2));
  m_fEndPrice = static_cast<float>(std::max(m_dSavedValueY1, m_dSavedValueY2));
  m_llStartKey = m_llSavedKey1;
  m_llEndKey = m_llSavedKey2;
  DeletePens();
}

void CGannTool::CopyFrom(CToolObject* pSource, float fOffsetFactor) {
  auto* source = CopyPointsOf<CGannTool>(pSource, fOffsetFactor);
  if (!source) return;
  // For a fan this stops short of extend, the last four bytes of the record.
  std::memcpy(&m_Style, &source->m_Style, static_cast<size_t>(m_nStyleBytes));
}

void CGannTool::SplitTipString(UINT nString, const char* pFallback, CString* pFormat, int* pLines) {
  CString text = legacykit::LoadResString(nString);
  if (text.IsEmpty()) text = pFallback;
  *pFormat = legacykit::ConvertStringTable(text, 0);
  *pLines = std::atoi(legacykit::ConvertStringTable(text, 1).GetString());
}

int CGannTool::EditProperty(CCanvas* pCanvas) {
  CXPoint* xpoint = GetXMapping();
  std::unique_ptr<CGannToolSheet> sheet;
  if (m_nStyleBytes == kGannLineStyleBytes)
    sheet = std::make_unique<CGannLineSheet>(GetDisplayName(), this, pCanvas);
  else
    sheet = std::make_unique<CGannFanSheet>(GetDisplayName(), this, pCanvas);
  GANN_STYLE& record = sheet->m_Record;
  record = m_Style;
  record.run = xpoint ? static_cast<double>(xpoint->FindIndex(m_llEndKey) - xpoint->FindIndex(m_llStartKey)) : 0.0;
  record.rise = static_cast<double>(m_fEndPrice) - static_cast<double>(m_fStartPrice);
  if (sheet->DoModal() != IDOK) return 0;
  CDC* dc = pCanvas ? pCanvas->GetViewDrawDC() : nullptr;
  if (dc) {
    // Drawing with the old style and anchors removes the old image, so this must come before any
    // field changes; the Draw at the end paints the new one.
    Draw(dc);
    DrawTracker(dc);
  }
  m_Style.lineStyle = record.lineStyle;
  m_Style.lineColor = record.lineColor;
  m_Style.lineWeight = record.lineWeight;
  if (m_nStyleBytes == kGannLineStyleBytes) m_Style.extend = record.extend;
  // The end price stays fixed: with an end of 20 and a rise of 5 the start becomes 15.
  m_fStartPrice = static_cast<float>(m_fEndPrice - record.rise);
  // In double precision, and beyond the pane's edges no bar is looked up: a large count
  // cannot overflow and falls back to the range's end.
  int x1 = 0;
  LONGLONG key = 0;
  bool found = false;
  if (xpoint && KeyToX(m_llStartKey, &x1)) {
    const CRect pane = GetClipRect();
    // With a start at x 100, a spacing of 8 and a run of 12 this gives 196.
    const double x2 = xpoint->GetBarSpacing() * record.run + x1;
    if (x2 >= pane.left && x2 <= pane.right) found = XToKey(static_cast<int>(x2), &key) != 0;
  }
  m_llEndKey = found ? key : record.run < 0 ? m_llRangeFrom : m_llRangeTo;
  if (dc) {
    Draw(dc);
    DrawTracker(dc);
    pCanvas->ReleaseViewDrawDC(dc);
  }
  return 1;
}

void CGannTool::Serialize(CArchive& ar) {
  CTwoPointTool::Serialize(ar);
  if (ar.IsStoring()) {
    ar << static_cast<int64_t>(m_llStartKey) << static_cast<int64_t>(m_llEndKey) << m_fStartPrice << m_fEndPrice;
    GANN_STYLE style = m_Style;
    style.run = style.rise = 0;
    ar.Write(&style, static_cast<UINT>(m_nStyleBytes));
    return;
  }
  ReadKeys(ar, m_nStoredMajor > 1 || m_nStoredMinor > 1);
  ar >> m_fStartPrice >> m_fEndPrice;
  // A fresh record leaves extend at 0 for a fan, whose 28 bytes do not include it.
  GANN_STYLE style;
  ar.EnsureRead(&style, static_cast<UINT>(m_nStyleBytes));
  style.run = style.rise = 0;
  m_Style = style;
}
