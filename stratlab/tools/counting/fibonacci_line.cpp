#include "stratlab/tools/counting/fibonacci_line.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "legacykit.h"
#include "platform/afxarch.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/canvas/canvas_property.h"
#include "stratlab/series/hittest.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xpoint.h"
#include "stratlab/tools/fibonacci/fibo_levels.h"
#include "stratlab/tools/fibonacci/fibo_line_sheet.h"
#include "stratlab/tools/sheets/tool_defaults.h"

IMPLEMENT_DYNCREATE(CFibonacciLine, CHelpTool)

namespace {

constexpr const char* kSection = "FIBOLINE_SECTION";
constexpr UINT kNameString = 30027;  // "Fibonacci Line\nFibonacci Line"
constexpr UINT kTipString = 60030;   // "日期 : %s\n时间 :  %s|2"
constexpr const char* kTipFallback = "日期 : %s\n时间 :  %s|2";

constexpr FiboStyleKey kStyleKeys[] = {
    {"fiboline_linestyle", 0, 0},    {"fiboline_linecolor", 1, 0}, {"fiboline_lineweight", 2, 0},
    {"FiboLine_DisplayValue", 3, 1}, {"FiboLine_DisplayTop", 4, 0},
};
constexpr int kStyleKeyCount = static_cast<int>(sizeof kStyleKeys / sizeof kStyleKeys[0]);

}  // namespace

void LoadFiboLineDefaults(FIBOLINE_STYLE* pStyle) {
  if (!pStyle) return;
  ReadFiboStyleKeys(kSection, kStyleKeys, kStyleKeyCount, reinterpret_cast<int32_t*>(pStyle));
  pStyle->lineWeight = PenWeightFromFile(pStyle->lineWeight);
}

void SaveFiboLineDefaults(const FIBOLINE_STYLE& style) {
  WriteFiboStyleKeys(kSection, kStyleKeys, kStyleKeyCount, reinterpret_cast<const int32_t*>(&style));
}

CFibonacciLine::CFibonacciLine(CSubCanvas* pSubCanvas) : CHelpTool(TOOL_KIND_FIBO_LINE) {
  SetRestoreRedraw(TOOL_RESTORE_REDRAW_RESTORED);
  SetNameString(kNameString);
  m_nHitPart = TOOL_HIT_BODY;
  m_bValueTipEnabled = 1;
  InitDrawnTool(3, pSubCanvas);
  LoadFiboLineDefaults(&m_Style);
}

CFibonacciLine::~CFibonacciLine() {
  m_Positions.clear();
  DeletePens();
}

void CFibonacciLine::MakePens() {
  DeletePens();
  const COLORREF back = BackgroundColor();
  const COLORREF color = static_cast<COLORREF>(m_Style.lineColor);
  const int width = m_Style.lineWeight + 1;
  m_hDotPen = ::CreatePen(PS_DOT, width, color);
  m_hPen = ::CreatePen(m_Style.lineStyle, width, color);
  m_hDotBackPen = ::CreatePen(PS_DOT, width, back);
  m_hBackPen = ::CreatePen(m_Style.lineStyle, width, back);
}

void CFibonacciLine::DeletePens() { DeleteGdiHandles(&m_hDotPen, &m_hPen, &m_hDotBackPen, &m_hBackPen); }

// ---- Drawing --------------------------------------------------------------------------------

void CFibonacciLine::DrawLabel(CDC* pDC, int nCount, int x, const CRect& rect) {
  LOGFONT lf{};
  CCanvas* canvas = GetCanvas();
  if (canvas) {
    const CANVASPROP_FONT& font = canvas->GetCanvasProperty()->font;
    lstrcpynA(lf.lfFaceName, font.FontKind, sizeof lf.lfFaceName);
    lf.lfHeight = -ValidCanvasFontSize(font.FontSize);
    lf.lfWeight = font.FontBold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = font.FontItalic ? 1 : 0;
  } else {
    lf.lfHeight = -kDefaultCanvasFontSize;
    lf.lfWeight = FW_NORMAL;
  }
  lf.lfEscapement = 900;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfOutPrecision = OUT_STROKE_PRECIS;
  lf.lfClipPrecision = CLIP_STROKE_PRECIS;
  lf.lfQuality = DRAFT_QUALITY;
  lf.lfPitchAndFamily = FIXED_PITCH;
  HFONT hFont = ::CreateFontIndirect(&lf);
  CFont* before = pDC->SelectObject(CFont::FromHandle(hFont));
  CString text;
  text.Format("%d", nCount);
  const CSize size = pDC->GetTextExtent(text);
  const COLORREF oldColor = pDC->SetTextColor(static_cast<COLORREF>(m_Style.lineColor));
  const int oldMode = pDC->SetBkMode(TRANSPARENT);
  if (m_Style.labelsAtTop)
    pDC->TextOut(x - size.cy, rect.top + size.cy + size.cx, text);
  else
    pDC->TextOut(x - size.cy, rect.bottom, text);
  pDC->SetBkMode(oldMode);
  pDC->SetTextColor(oldColor);
  pDC->SelectObject(before);
  ::DeleteObject(hFont);
}

void CFibonacciLine::DrawZones(CDC* pDC, int x0, bool bRecord) {
  CRect rect = GetClipRect();
  rect.bottom += 1;
  if (rect.Width() < 1 || rect.Height() < 1) return;
  BeginClip(pDC, rect.left, rect.top, rect.right, rect.bottom, R2_XORPEN);
  auto line = [&](HPEN back, HPEN pen, int x) {
    for (HPEN p : {back, pen}) {
      CPen* before = pDC->SelectObject(CPen::FromHandle(p));
      pDC->MoveTo(x, rect.top);
      pDC->LineTo(x, rect.bottom);
      pDC->SelectObject(before);
    }
    if (bRecord) m_Positions.push_back(static_cast<unsigned>(x));
  };
  if (x0 > 0) line(m_hDotBackPen, m_hDotPen, x0);
  CXPoint* xpoint = GetXMapping();
  int count = 0;
  const XPOINT_POSITION* positions = xpoint ? xpoint->GetPositionList(count) : nullptr;
  if (positions && count > 0 && xpoint->GetBarSpacing() > 0) {
    const double s = xpoint->GetBarSpacing();
    const int last = positions[count - 1].x;
    int rangeTo = 0;
    if (!KeyToX(m_llRangeTo, &rangeTo)) rangeTo = rect.right;
    const bool labels = GetLabelsVisible() && m_Style.showLabels == 1;
    // 1, 2, 3, 5, 8, ...: each count the sum of the two before.
    long long previous = 1, n = 1;
    for (;;) {
      const int x = static_cast<int>(std::clamp(static_cast<double>(n) * s + x0, -1e9, 1e9));
      const bool inside = x >= 0 && x <= last && x <= rangeTo;
      if (inside) {
        line(m_hBackPen, m_hPen, x);
        if (labels) DrawLabel(pDC, static_cast<int>(n), x, rect);
      }
      if (!(x < 0 || (x <= last && x <= rangeTo))) break;
      const long long next = previous + n;
      previous = n;
      n = next;
    }
  }
  EndClip(pDC);
}

void CFibonacciLine::Draw(CDC* pDC) {
  m_Positions.clear();
  int x0 = 0;
  if (!pDC || !KeyToX(m_llStartKey, &x0)) return;
  MakePens();
  DrawZones(pDC, x0, true);
  DeletePens();
}

void CFibonacciLine::DrawDragImage(CDC* pDC) {
  SetLabelsVisible(0);
  if (!pDC) return;
  const bool ownPens = m_hPen == nullptr;
  if (ownPens) MakePens();
  DrawZones(pDC, m_ScreenPoints[0], false);
  if (ownPens) DeletePens();
}

void CFibonacciLine::DrawTracker(CDC* pDC) {
  CSubCanvas* pane = GetSubCanvas();
  if (!pDC || !pane) return;
  const CRect inner = pane->GetAxisInnerRect();
  const int y = inner.top + inner.Height() / 2;
  const CRect clip = GetClipRect();
  if (clip.IsRectEmpty()) return;
  for (unsigned position : m_Positions) InvertHandleIn(pDC, clip, CPoint(static_cast<int>(position), y));
}

CDrawObject* CFibonacciLine::HitTest(CPoint point) {
  const CRect rect = GetClipRect();
  CSubCanvas* pane = GetSubCanvas();
  if (!pane || rect.IsRectEmpty() || !rect.PtInRect(point)) return nullptr;
  const CRect inner = pane->GetAxisInnerRect();
  const int g = m_Style.lineWeight > 2 ? m_Style.lineWeight : 3;
  for (unsigned x : m_Positions) {
    const int at = static_cast<int>(x);
    if (CPtInRegion::PtInInflatedRect(at, inner.top, at, inner.bottom, point, g)) {
      m_nHitPart = TOOL_HIT_BODY;
      return this;
    }
  }
  return nullptr;
}

// ---- Placing and dragging -------------------------------------------------------------------

int CFibonacciLine::BeginPlace(CDC* pDC, CXPoint* pXPoint, int x, int y) {
  CHelpTool::BeginPlace(pDC, pXPoint, x, y);
  return XToKey(x, &m_llStartKey, pXPoint) ? 1 : 0;
}

int CFibonacciLine::BeginDrag(CDC* pDC, CXPoint* pXPoint, int x, int y) {
  int x1 = 0;
  KeyToX(m_llStartKey, &x1, pXPoint);
  CSubCanvas* pane = GetSubCanvas();
  const CRect inner = pane ? pane->GetAxisInnerRect() : CRect();
  SetScreenPoints(x1, inner.top, x1, inner.Height());
  PrepareDrag(pXPoint);
  MakePens();
  CHelpTool::BeginDrag(pDC, pXPoint, x, y);
  PrepareValueTip(pDC, x, y);
  CXPoint* xpoint = pXPoint ? pXPoint : GetXMapping();
  int count = 0;
  const XPOINT_POSITION* positions = xpoint ? xpoint->GetPositionList(count) : nullptr;
  const CRect plot = GetClipRect();
  if (positions && count > 0) m_rcPane = CRect(positions[0].x, plot.top, positions[count - 1].x, plot.bottom);
  return 1;
}

int CFibonacciLine::EndDrag(CDC* pDC) {
  DeletePens();
  XToKey(m_ScreenPoints[0], &m_llStartKey);
  CHelpTool::EndDrag(pDC);
  Draw(pDC);
  DrawTracker(pDC);
  return 1;
}

void CFibonacciLine::OnAnchorLost() {
  m_llStartKey = m_llSavedKey1;
  DeletePens();
}

void CFibonacciLine::CopyFrom(CToolObject* pSource, float fOffsetFactor) {
  CHelpTool::CopyFrom(pSource, fOffsetFactor);
  auto* source = dynamic_cast<CFibonacciLine*>(pSource);
  if (!source || source == this) return;
  m_llStartKey = source->m_llStartKey;
  m_Positions.insert(m_Positions.end(), source->m_Positions.begin(), source->m_Positions.end());
  m_Style = source->m_Style;
}

void CFibonacciLine::TakeScreenKeys() {
  XToKey(m_ScreenPoints[0], &m_llStartKey);
}

void CFibonacciLine::GetTipText(CString* pText, int* pLines) {
  CString text = legacykit::LoadResString(kTipString);
  if (text.IsEmpty()) text = kTipFallback;
  if (pLines) *pLines = std::atoi(legacykit::ConvertStringTable(text, 1).GetString());
  if (!pText) return;
  CXPoint* xpoint = GetXMapping();
  const LONGLONG key = xpoint ? xpoint->GetDateTimeAtX(m_ScreenPoints[0]) : kXPointNoStamp;
  LONG date = 0;
  ULONG time = 0;
  if (key != kXPointNoStamp) legacykit::SeparateDateTime(date, time, key);
  pText->Format(legacykit::ConvertStringTable(text, 0), legacykit::__strYYYYMMDD(date).GetString(),
                legacykit::__strhhmm(time).GetString());
}

void CFibonacciLine::GetEndPoints(LONGLONG* pKey1, double* pValue1, LONGLONG* pKey2, double* pValue2) {
  if (pKey1) *pKey1 = m_llRangeFrom;
  if (pValue1) *pValue1 = 0;
  if (pKey2) *pKey2 = m_llRangeTo;
  if (pValue2) *pValue2 = 0;
}

int CFibonacciLine::EditProperty(CCanvas* pCanvas) {
  CFiboLineSheet sheet(GetDisplayName(), this, pCanvas);
  sheet.m_Record = m_Style;
  if (sheet.DoModal() == IDCANCEL) return 0;
  m_Style = sheet.m_Record;
  if (pCanvas) pCanvas->RedrawAll();
  return 1;
}

// ---- Chart form -----------------------------------------------------------------------------

void CFibonacciLine::Serialize(CArchive& ar) {
  CHelpTool::Serialize(ar);
  if (ar.IsStoring()) {
    ar << static_cast<int64_t>(m_llRangeFrom) << static_cast<int64_t>(m_llRangeTo) << static_cast<int64_t>(m_llStartKey);
    ar.Write(&m_Style, sizeof m_Style);
    return;
  }
  const bool int64Keys = m_nStoredMajor > 1 || m_nStoredMinor > 2;
  LONGLONG keys[3] = {};
  for (LONGLONG& key : keys) {
    if (int64Keys) {
      int64_t value = 0;
      ar >> value;
      key = value;
    } else {
      double value = 0;
      ar >> value;
      key = static_cast<LONGLONG>(value) * 100;
    }
  }
  FIBOLINE_STYLE style;
  ar.EnsureRead(&style, sizeof style);
  if (m_nStoredMajor == 1 && m_nStoredMinor == 1) {
    m_Style.lineStyle = style.lineStyle;
    m_Style.lineColor = style.lineColor;
    m_Style.lineWeight = style.lineWeight;
  } else {
    m_Style = style;
  }
  m_llRangeFrom = keys[0];
  m_llRangeTo = keys[1];
  m_llStartKey = keys[2];
}
