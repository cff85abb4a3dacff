#include "stratlab/tools/fibonacci/fibonacci_arc.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "legacykit.h"
#include "platform/afxarch.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/series/hittest.h"
#include "stratlab/tools/fibonacci/fibo_arc_fan_sheets.h"

IMPLEMENT_DYNCREATE(CFibonacciArc, CHelpTool)

namespace {

constexpr const char* kSection = "FIBOARC_SECTION";
constexpr UINT kNameString = 30025;  // "Fibonacci Arc\nFibonacci Arc"
constexpr UINT kTipString = 60028;   // "开始 : %s\n完 : %s\n%s"
constexpr int kStyleBytes11 = 12;
constexpr int kStyleBytes12 = 16;

constexpr FiboStyleKey kStyleKeys[] = {
    {"fiboarc_linestyle", 0, 0},    {"fiboarc_linecolor", 1, 0},    {"fiboarc_lineweight", 2, 0},
    {"fiboarc_lineFull", 3, 0},     {"FiboArc_DisplayValue", 4, 1}, {"FiboArc_DisplayRatio", 5, 1},
    {"FiboArc_DisplayPrice", 6, 1},
};
constexpr int kStyleKeyCount = static_cast<int>(sizeof kStyleKeys / sizeof kStyleKeys[0]);

CRect BoxOf(const ARC_HIT_ITEM& item, int first) {
  return CRect(item.v[first], item.v[first + 1], item.v[first + 2], item.v[first + 3]);
}

}  // namespace

void LoadFiboArcDefaults(FIBOARC_STYLE* pStyle, FIBO_LEVELS* pLevels) {
  if (pStyle) ReadFiboStyleKeys(kSection, kStyleKeys, kStyleKeyCount, reinterpret_cast<int32_t*>(pStyle));
  LoadFiboFanLevels(kSection, pLevels);
}

void SaveFiboArcStyleDefaults(const FIBOARC_STYLE& style) {
  WriteFiboStyleKeys(kSection, kStyleKeys, kStyleKeyCount, reinterpret_cast<const int32_t*>(&style));
}

CFibonacciArc::CFibonacciArc(CSubCanvas* pSubCanvas) : CTwoPointTool(TOOL_KIND_FIBO_ARC) {
  m_nHitPart = TOOL_HIT_SECOND;
  InitDrawnTool(5, pSubCanvas);
  LoadFiboArcDefaults(&m_Style, &m_Levels);
  m_bValueTipEnabled = 1;
}

CFibonacciArc::~CFibonacciArc() {
  DeletePens();
  m_HitList.clear();
}

CString CFibonacciArc::GetName() { return NameFromString(kNameString); }

void CFibonacciArc::MakePens() {
  DeletePens();
  const COLORREF color = static_cast<COLORREF>(m_Style.lineColor);
  MakePenPair(m_Style.lineStyle, m_Style.lineWeight + 1, color, &m_hPen, &m_hBackPen);
  MakeHollowBrushPair(color, &m_hBrush, &m_hBackBrush);
}

void CFibonacciArc::DeletePens() { DeleteGdiHandles(&m_hPen, &m_hBrush, &m_hBackPen, &m_hBackBrush); }

void CFibonacciArc::DrawFigure(CDC* pDC, int x1, int y1, int x2, int y2, bool bRecord) {
  const CRect pane = GetClipRect();
  BeginClip(pDC, pane.left, pane.top, pane.right, pane.bottom, R2_NOTXORPEN);
  const int mode = pDC->SetBkMode(TRANSPARENT);
  if (bRecord) AddFiboHitItem(&m_HitList, ARC_HIT_ITEM{{x1, y1, x2, y2, 0, 0, 0, 0}});
  const FiboArcLook look{m_Style.fullCircle, m_bLabelsVisible == 1 && m_Style.showLabels == 1, m_Style.showRatio,
                         m_Style.showPrice, static_cast<COLORREF>(m_Style.lineColor), true};
  DrawFiboArcs(pDC, this, FiboPens{m_hBackPen, m_hPen, m_hBackBrush, m_hBrush}, x1, y1, x2, y2, m_Levels, look,
               [&](const CRect& full, bool bUpper) {
                 if (!bRecord) return;
                 const CRect half = bUpper ? CRect(full.left, full.top, full.right, y1)
                                           : CRect(full.left, y1, full.right, full.bottom);
                 AddFiboHitItem(&m_HitList, ARC_HIT_ITEM{{half.left, half.top, half.right, half.bottom, full.left,
                                                          full.top, full.right, full.bottom}});
               });
  pDC->SetBkMode(mode);
  EndClip(pDC);
}

void CFibonacciArc::Draw(CDC* pDC) {
  m_HitList.clear();
  DrawStoredFigure(pDC, [&](int x1, int y1, int x2, int y2) { DrawFigure(pDC, x1, y1, x2, y2, true); });
}

void CFibonacciArc::DrawDragImage(CDC* pDC) {
  DrawDragFigure(pDC, m_hPen != nullptr, [&](int x1, int y1, int x2, int y2) { DrawFigure(pDC, x1, y1, x2, y2, false); });
}

void CFibonacciArc::DrawTracker(CDC* pDC) {
  if (m_HitList.empty()) return;
  const ARC_HIT_ITEM& first = m_HitList.front();
  InvertHandles(pDC, GetClipRect(), CPoint(first.v[0], first.v[1]), CPoint(first.v[2], first.v[3]));
}

CDrawObject* CFibonacciArc::HitTest(CPoint point) {
  const CRect pane = GetClipRect();
  if (m_HitList.empty() || pane.IsRectEmpty() || !pane.PtInRect(point)) return nullptr;
  const ARC_HIT_ITEM& line = m_HitList.front();
  const int part = HitFiboArcs(point, std::max(static_cast<int>(m_Style.lineWeight), 3), CPoint(line.v[0], line.v[1]),
                               CPoint(line.v[2], line.v[3]), m_Style.fullCircle, [&](size_t i, CRect* pFull, CRect* pHalf) {
                                 if (i + 1 >= m_HitList.size()) return false;
                                 *pHalf = BoxOf(m_HitList[i + 1], 0);
                                 *pFull = BoxOf(m_HitList[i + 1], 4);
                                 return true;
                               });
  if (part == TOOL_HIT_NONE) return nullptr;
  m_nHitPart = part;
  return this;
}

void CFibonacciArc::CopyFrom(CToolObject* pSource, float fOffsetFactor) {
  auto* source = CopyPointsOf<CFibonacciArc>(pSource, fOffsetFactor);
  if (!source) return;
  m_Style = source->m_Style;
  m_Values = source->m_Values;
  m_Levels = source->m_Levels;
}

void CFibonacciArc::GetTipText(CString* pText, int* pLines) {
  FiboArcFanTipText(this, m_Levels, kTipString, pText, pLines);
}

// The end price goes with the start key.
void CFibonacciArc::GetEndPoints(LONGLONG* pKey1, double* pValue1, LONGLONG* pKey2, double* pValue2) {
  EndPointsTo(pKey1, pValue1, pKey2, pValue2, true);
}

int CFibonacciArc::EditProperty(CCanvas* pCanvas) {
  m_Values = FiboValuesOf(m_llStartKey, m_llEndKey, m_fStartPrice, m_fEndPrice, IsDailyPeriod());
  CFiboArcSheet sheet(GetDisplayName(), this, pCanvas);
  sheet.m_Record.style = m_Style;
  sheet.m_Record.values = m_Values;
  sheet.m_Record.ratios = m_Levels;
  if (sheet.DoModal() == IDCANCEL) return 0;
  const int countBefore = m_Levels.count;
  m_Style = sheet.m_Record.style;
  m_Values = sheet.m_Record.values;
  m_Levels = sheet.m_Record.ratios;
  SetPrices(m_Values.startPrice, m_Values.endPrice);
  if (m_Levels.count != countBefore) m_nTipWidth = m_nTipHeight = 0;
  if (pCanvas) pCanvas->RedrawAll();
  return 1;
}

void CFibonacciArc::Serialize(CArchive& ar) {
  if (SerializeWithPoints(ar, 3)) {
    ar.Write(&m_Style, sizeof m_Style);
    ar.Write(&m_Levels, sizeof m_Levels);
    return;
  }
  const int major = m_nStoredMajor, minor = m_nStoredMinor;
  auto after = [&](int nMinor) { return major > 1 || minor > nMinor; };
  if (major == 1 && (minor == 1 || minor == 2)) {
    int32_t style[kStyleBytes12 / 4] = {};
    ar.EnsureRead(style, minor == 1 ? kStyleBytes11 : kStyleBytes12);
    m_Style.lineStyle = style[0];
    m_Style.lineColor = style[1];
    m_Style.lineWeight = style[2];
    m_Style.fullCircle = minor == 1 ? 0 : style[3];
  } else {
    ar.EnsureRead(&m_Style, sizeof m_Style);
  }
  if (after(4))
    ar.EnsureRead(&m_Levels, sizeof m_Levels);
  else if (!(major == 1 && minor == 1))
    m_Levels = FiboArcFanLevels();
}
