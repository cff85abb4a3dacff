/*
 * Carries the shared behaviour of drawing tools spanned by two corners, each a bar key and a float
 * value, while DrawShape, HandlePoints, NearOutline and RunSheet supply the particular figure.
 * Drawing and hit testing turn the keys and values into pixels on every call. A drag goes the
 * other way: BeginDrag sets the screen points, DrawDragImage paints from them and EndDrag turns
 * them back into keys and values. Pens and brushes are shared members: Draw makes and deletes them
 * around its own passes, whereas a drag holds them from BeginDrag until EndDrag or OnAnchorLost.
 */
#include "stratlab/tools/shapes/corner_shape.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "stratlab/canvas/form_limits.h"
#include "platform/afxarch.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/series/hittest.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/tools/sheets/tool_defaults.h"

namespace {

// A BS_NULL brush ignores its colour and leaves the interior untouched, so an unfilled shape shows
// its outline alone.
HBRUSH MakeBrush(COLORREF color, bool bSolid) {
  LOGBRUSH brush{};
  brush.lbStyle = bSolid ? BS_SOLID : BS_NULL;
  brush.lbColor = color;
  return ::CreateBrushIndirect(&brush);
}

}  // namespace

// The prefix is put before each key name, so several styles can share one section. Missing keys
// give line style 0, the caller's colour and fill 1, which is filled; the fill is kept under the
// key "extend".
void LoadShapeStyle(const char* pSection, const char* pPrefix, int32_t nColorMissing, SHAPE_STYLE* pStyle) {
  if (!pStyle) return;
  const CString head(pPrefix);
  auto read = [&](const char* key, int nDefault) {
    return static_cast<int32_t>(::GetPrivateProfileInt(pSection, head + key, nDefault, kToolDefaultsFile));
  };
  pStyle->lineStyle = read("linestyle", 0);
  pStyle->lineColor = read("linecolor", nColorMissing);
  pStyle->lineWeight = PenWeightFromFile(read("lineweight", 0));
  pStyle->fill = read("extend", 1);
}

void SaveShapeStyle(const char* pSection, const char* pPrefix, const SHAPE_STYLE& style) {
  const CToolDefaults file(pSection);
  const CString head(pPrefix);
  file.WriteInt(head + "linestyle", style.lineStyle);
  file.WriteInt(head + "linecolor", style.lineColor);
  file.WriteInt(head + "lineweight", style.lineWeight);
  file.WriteInt(head + "extend", style.fill);
}

CCornerShape::CCornerShape(int nObjectKind, CSubCanvas* pSubCanvas, UINT nNameString, const int (&nHandleParts)[4])
    : CDrawTool(nObjectKind) {
  SetNameString(nNameString);
  SetRestoreRedraw(TOOL_RESTORE_REDRAW_RESTORED);
  // A new shape starts with its second corner as the hit part, so MakeGdi and DrawDragImage treat
  // it as a shape being stretched and not as a body move.
  m_nHitPart = TOOL_HIT_SECOND;
  InitDrawnTool(2, pSubCanvas);
  std::copy(nHandleParts, nHandleParts + 4, m_nHandleParts);
}

CDrawObject* CCornerShape::HitTest(CPoint point) {
  const CRect pane = GetClipRect();
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  if (pane.IsRectEmpty() || !pane.PtInRect(point) || !CornersToScreen(&x1, &y1, &x2, &y2)) return nullptr;
  const int t = HitTolerance();
  CPoint handles[4];
  // Handles are tried before the outline, so a click near both picks the handle. Where handles
  // overlap, the lowest index wins, and m_nHandleParts translates that index into the hit part.
  HandlePoints(x1, y1, x2, y2, handles);
  for (int i = 0; i < 4; ++i) {
    if (CPtInRegion::PtNearPoint(handles[i], point, t)) {
      m_nHitPart = m_nHandleParts[i];
      return this;
    }
  }
  if (!NearOutline(x1, y1, x2, y2, handles, point, t)) return nullptr;
  m_nHitPart = TOOL_HIT_BODY;
  return this;
}

CCornerShape::~CCornerShape() { DeleteGdi(); }

void CCornerShape::SetCorners(LONGLONG llKey1, double dValue1, LONGLONG llKey2, double dValue2) {
  m_llKey1 = llKey1;
  m_llKey2 = llKey2;
  m_fValue1 = static_cast<float>(dValue1);
  m_fValue2 = static_cast<float>(dValue2);
}

void CCornerShape::MakeGdi(bool bBodyDrag) {
  // Old handles go first, so that a repeated call doesn't leak them.
  DeleteGdi();
  const COLORREF back = BackgroundColor();
  const COLORREF color = static_cast<COLORREF>(m_Style.lineColor);
  // The stored weight is one less than the pen width: weight 0 draws 1 pixel, weight 2 draws 3.
  const int width = m_Style.lineWeight + 1;
  const bool solid = m_Style.fill == 1;
  m_hPen = ::CreatePen(m_Style.lineStyle, width, color);
  m_hBrush = MakeBrush(color, solid);
  if (bBodyDrag) {
    // A body drag shows a plain box, so the background pen is thin and solid and its brush hollow,
    // whatever the style says.
    m_hBackPen = ::CreatePen(PS_SOLID, 1, back);
    m_hBackBrush = MakeBrush(back, false);
  } else {
    m_hBackPen = ::CreatePen(m_Style.lineStyle, width, back);
    m_hBackBrush = MakeBrush(back, solid);
  }
}

void CCornerShape::DeleteGdi() {
  DeleteGdiHandle(reinterpret_cast<HGDIOBJ*>(&m_hPen));
  DeleteGdiHandle(reinterpret_cast<HGDIOBJ*>(&m_hBrush));
  DeleteGdiHandle(reinterpret_cast<HGDIOBJ*>(&m_hBackPen));
  DeleteGdiHandle(reinterpret_cast<HGDIOBJ*>(&m_hBackBrush));
}

bool CCornerShape::CornersToScreen(int* pX1, int* pY1, int* pX2, int* pY2) {
  // When the keys have no x, the y outputs are left unwritten, so callers must test the result
  // before using them.
  if (!KeysToX(m_llKey1, pX1, m_llKey2, pX2)) return false;
  *pY1 = ValueToY(m_fValue1);
  *pY2 = ValueToY(m_fValue2);
  return true;
}

// On screen both passes are xored, so a pixel of the background colour ends in the shape's colour:
// white FFFFFF xor FFFFFF gives 0, and xor 0000FF gives 0000FF. A second call with the same
// corners and colours restores the pixels, which is how a drag image is erased. In xor the order
// of passes doesn't change the result, but a printer copies the pen, so the last pass stays; Draw
// therefore puts the colour last.
void CCornerShape::DrawPasses(CDC* pDC, int x1, int y1, int x2, int y2, bool bColourFirst) {
  const CRect clip = GetClipRect();
  BeginClip(pDC, clip.left, clip.top, clip.right, clip.bottom, pDC->IsPrinting() ? R2_COPYPEN : R2_XORPEN);
  CPen* oldPen = pDC->GetCurrentPen();
  CBrush* oldBrush = pDC->GetCurrentBrush();
  for (int pass = 0; pass < 2; ++pass) {
    const bool colour = (pass == 0) == bColourFirst;
    pDC->SelectObject(CPen::FromHandle(colour ? m_hPen : m_hBackPen));
    pDC->SelectObject(CBrush::FromHandle(colour ? m_hBrush : m_hBackBrush));
    DrawShape(pDC, x1, y1, x2, y2);
  }
  // The old pen and brush must be back in the context before the caller runs DeleteGdi, as GDI
  // objects shouldn't be deleted while selected.
  pDC->SelectObject(oldPen);
  pDC->SelectObject(oldBrush);
  EndClip(pDC);
}

void CCornerShape::Draw(CDC* pDC) {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  if (!pDC || !CornersToScreen(&x1, &y1, &x2, &y2)) return;
  MakeGdi(false);
  DrawPasses(pDC, x1, y1, x2, y2, false);
  DeleteGdi();
}

void CCornerShape::DrawDragImage(CDC* pDC) {
  if (!pDC) return;
  // During a drag the handles from BeginDrag are reused; outside one they are made for this call
  // and deleted at its end.
  const bool ownGdi = m_hPen == nullptr;
  if (ownGdi) MakeGdi(m_nHitPart == TOOL_HIT_BODY);
  const int x1 = m_ScreenPoints[0], y1 = m_ScreenPoints[1], x2 = m_ScreenPoints[2], y2 = m_ScreenPoints[3];
  if (m_nHitPart == TOOL_HIT_BODY) {
    // Not-xor then xor with the same pen: the pixels under the box's outline are inverted.
    const CRect clip = GetClipRect();
    // Drawing the same box again inverts those pixels back, so the pen's colour has no effect on
    // the result.
    for (int rop : {R2_NOTXORPEN, R2_XORPEN}) {
      BeginClip(pDC, clip.left, clip.top, clip.right, clip.bottom, rop);
      CPen* oldPen = pDC->SelectObject(CPen::FromHandle(m_hBackPen));
      CBrush* oldBrush = pDC->SelectObject(CBrush::FromHandle(m_hBackBrush));
      // GDI leaves out the right and bottom edges of a rectangle. With x1 = 10 and x2 = 20,
      // passing 21 makes the outline cover columns 10 to 20.
      pDC->Rectangle(x1, y1, x2 + 1, y2 + 1);
      pDC->SelectObject(oldPen);
      pDC->SelectObject(oldBrush);
      EndClip(pDC);
    }
  } else {
    DrawPasses(pDC, x1, y1, x2, y2, true);
  }
  if (ownGdi) DeleteGdi();
}

void CCornerShape::DrawTracker(CDC* pDC) {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  const CRect clip = GetClipRect();
  if (!pDC || clip.IsRectEmpty() || !CornersToScreen(&x1, &y1, &x2, &y2)) return;
  CPoint points[4];
  HandlePoints(x1, y1, x2, y2, points);
  for (const CPoint& at : points) InvertHandleIn(pDC, clip, at);
}

int CCornerShape::EditProperty(CCanvas* pCanvas) {
  if (!pCanvas) pCanvas = GetCanvas();
  // The sheet works on a copy, so a cancelled edit leaves the shape's style as it was.
  SHAPE_STYLE style = m_Style;
  if (!RunSheet(pCanvas, &style)) return 0;
  ChangeOnView(pCanvas, [&] { m_Style = style; });
  return 1;
}

int CCornerShape::BeginPlace(CDC* pDC, CXPoint* pXPoint, int x, int y) {
  CToolObject::BeginPlace(pDC, pXPoint, x, y);
  // Both corners start at the mouse point, giving a shape without extent until the drag moves one.
  // An x without a bar sets both keys to 0, and the range test on the key decides the result.
  m_fValue1 = m_fValue2 = static_cast<float>(YToValue(y));
  if (!XsToKeys(x, &m_llKey1, x, &m_llKey2)) m_llKey1 = m_llKey2 = 0;
  return IsKeyInRange(m_llKey1);
}

int CCornerShape::BeginDrag(CDC* pDC, CXPoint* pXPoint, int x, int y) {
  CToolObject::BeginDrag(pDC, pXPoint, x, y);
  // The choice of pens depends on m_nHitPart, so the hit part must be set before the drag begins.
  MakeGdi(m_nHitPart == TOOL_HIT_BODY);
  int x1 = m_ScreenPoints[0], x2 = m_ScreenPoints[2];
  KeysToX(m_llKey1, &x1, m_llKey2, &x2);
  SetScreenPoints(x1, ValueToY(m_fValue1), x2, ValueToY(m_fValue2));
  PrepareDrag(pXPoint);
  // The extent is signed, second corner minus first: corners at (100, 50) and (160, 90) give 60 by
  // 40, and a second corner further left gives a negative width.
  m_szDragExtent = CSize(m_ScreenPoints[2] - m_ScreenPoints[0], m_ScreenPoints[3] - m_ScreenPoints[1]);
  return 1;
}

int CCornerShape::EndDrag(CDC* pDC) {
  DeleteGdi();
  // A new shape that was never moved is refused here, before its keys and values are overwritten.
  if (!WasMovedOrNotNew()) return 0;
  // The anchors must be updated before Draw and DrawTracker, which work from the keys and values
  // and not from the screen points.
  ScreenPointsTo(&m_llKey1, &m_fValue1, &m_llKey2, &m_fValue2);
  CToolObject::EndDrag(pDC);
  Draw(pDC);
  DrawTracker(pDC);
  return 1;
}

void CCornerShape::OnAnchorLost() {
  // The anchors return to their saved values, and the drag's pens and brushes are released because
  // EndDrag may not follow.
  SavedAnchorsTo(&m_llKey1, &m_fValue1, &m_llKey2, &m_fValue2);
  DeleteGdi();
}

void CCornerShape::CopyFrom(CToolObject* pSource, float fOffsetFactor) {
  CToolObject::CopyFrom(pSource, fOffsetFactor);
  auto* source = dynamic_cast<CCornerShape*>(pSource);
  // A source of another type, or the shape itself, gets no further than the base class's copy.
  if (!source || source == this) return;
  m_llKey1 = source->m_llKey1;
  m_llKey2 = source->m_llKey2;
  m_fValue1 = source->m_fValue1;
  m_fValue2 = source->m_fValue2;
  m_Style = source->m_Style;
  if (fOffsetFactor != 0.0f) {
    const double offset = source->GetValueOffset(fOffsetFactor);
    source->m_fValue1 = static_cast<float>(source->m_fValue1 + offset);
    source->m_fValue2 = static_cast<float>(source->m_fValue2 + offset);
  }
}

// Just the keys are taken from the screen points; the values stay as they are.
void CCornerShape::TakeScreenKeys() {
  XToKey(m_ScreenPoints[0], &m_llKey1);
  XToKey(m_ScreenPoints[2], &m_llKey2);
}

// The parameters pair the first key with the second value and the second key with the first.
// GetEndPoints swaps its value pointers in the call so that its own pairs match. A null pointer
// skips that output.
void CCornerShape::GetCorners(LONGLONG* pKey1, double* pValue2, LONGLONG* pKey2, double* pValue1) {
  if (pKey1) *pKey1 = m_llKey1;
  if (pValue2) *pValue2 = m_fValue2;
  if (pKey2) *pKey2 = m_llKey2;
  if (pValue1) *pValue1 = m_fValue1;
}

void CCornerShape::GetEndPoints(LONGLONG* pKey1, double* pValue1, LONGLONG* pKey2, double* pValue2) {
  GetCorners(pKey1, pValue2, pKey2, pValue1);
}

void CCornerShape::Serialize(CArchive& ar) {
  CDrawTool::Serialize(ar);
  if (ar.IsStoring()) {
    // The second value is stored before the first, and loading reads them in the same order. The
    // style follows as raw bytes, so the layout of SHAPE_STYLE is part of the stored form.
    ar << static_cast<long long>(m_llKey1) << static_cast<long long>(m_llKey2) << m_fValue2 << m_fValue1;
    ar.Write(&m_Style, sizeof m_Style);
    return;
  }
  // Everything is read into locals first, so an exception partway leaves this class's corners and
  // style unchanged.
  LONGLONG key1 = 0, key2 = 0;
  if (HasOldDateKeys()) {
    double old1 = 0, old2 = 0;
    ar >> old1 >> old2;
    key1 = OldFormKey(old1);
    key2 = OldFormKey(old2);
  } else {
    long long k1 = 0, k2 = 0;
    ar >> k1 >> k2;
    key1 = k1;
    key2 = k2;
  }
  float value2 = 0, value1 = 0;
  ar >> value2 >> value1;
  SHAPE_STYLE style;
  if (ar.Read(&style, sizeof style) != sizeof style) AfxThrowArchiveException(CArchiveException::endOfFile);
  m_llKey1 = key1;
  m_llKey2 = key2;
  m_fValue2 = value2;
  m_fValue1 = value1;
  m_Style = style;
}
