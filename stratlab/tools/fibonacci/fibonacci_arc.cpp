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
  const COLORREF back = BackgroundColor();
  const COLORREF color = static_cast<COLORREF>(m_Style.lineColor);
  MakePenPair(m_Style.lineStyle, m_Style.lineWeight + 1, color, &m_hPen, &m_hBackPen);
  LOGBRUSH brush{BS_NULL, color, 0};
  m_hBrush = ::CreateBrushIndirect(&brush);
  brush.lbColor = back;
  m_hBackBrush = ::CreateBrushIndirect(&brush);
}

void CFibonacciArc::DeletePens() { DeleteGdiHandles(&m_hPen, &m_hBrush, &m_hBackPen, &m_hBackBrush); }

void CFibonacciArc::AddHitItem(const ARC_HIT_ITEM& item) {
  try {
    m_HitList.push_back(item);
  } catch (const std::bad_alloc&) {
    // Only this item is lost.
  }
}

void CFibonacciArc::DrawFigure(CDC* pDC, int x1, int y1, int x2, int y2, bool bRecord) {
  const CRect pane = GetClipRect();
  BeginClip(pDC, pane.left, pane.top, pane.right, pane.bottom, R2_NOTXORPEN);
  const int mode = pDC->SetBkMode(TRANSPARENT);
  auto twice = [&](auto&& draw) {
    const HPEN pens[2] = {m_hBackPen, m_hPen};
    const HBRUSH brushes[2] = {m_hBackBrush, m_hBrush};
    for (int pass = 0; pass < 2; ++pass) {
      CPen* pen = pDC->SelectObject(CPen::FromHandle(pens[pass]));
      CBrush* brush = pDC->SelectObject(CBrush::FromHandle(brushes[pass]));
      draw();
      pDC->SelectObject(brush);
      pDC->SelectObject(pen);
    }
  };
  twice([&] {
    pDC->MoveTo(x1, y1);
    pDC->LineTo(x2, y2);
  });
  if (bRecord) AddHitItem(ARC_HIT_ITEM{{x1, y1, x2, y2, 0, 0, 0, 0}});
  const double d = std::sqrt(static_cast<double>(x2 - x1) * (x2 - x1) + static_cast<double>(y2 - y1) * (y2 - y1));
  const bool upper = y1 > y2 || (y1 == y2 && x1 >= x2);
  const bool labels = m_bLabelsVisible == 1 && m_Style.showLabels == 1;
  const COLORREF color = static_cast<COLORREF>(m_Style.lineColor);
  for (int i = 0; i < kFiboLevelCount; ++i) {
    if (!IsFiboLevelShown(m_Levels, i)) continue;
    const double r = m_Levels.percent[i] * d / 100;
    const CRect full(static_cast<int>(x1 - r), static_cast<int>(y1 - r), static_cast<int>(r + x1), static_cast<int>(r + y1));
    const CRect half = upper ? CRect(full.left, full.top, full.right, y1) : CRect(full.left, y1, full.right, full.bottom);
    if (labels) {
      const CString text = FiboLevelText(this, m_Levels.percent[i], full.top, m_Style.showRatio, m_Style.showPrice);
      if (!text.IsEmpty()) {
        const CSize size = pDC->GetTextExtent(text);
        const int w = size.cx / 2;
        CRect box = upper ? CRect(x1 - w, full.top - size.cy, x1 + w, full.top)
                          : CRect(x1 - w, full.bottom + 1, x1 + w, full.bottom + size.cy + 1);
        const COLORREF before = pDC->SetTextColor(color);
        pDC->DrawText(text, &box, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
        pDC->SetTextColor(before);
      }
    }
    twice([&] {
      if (m_Style.fullCircle)
        pDC->Ellipse(&full);
      else if (upper)
        pDC->Arc(full.left, full.top, full.right, full.bottom, full.right, y1, full.left, y1);
      else
        pDC->Arc(full.left, full.top, full.right, full.bottom, full.left, y1, full.right, y1);
    });
    if (bRecord)
      AddHitItem(ARC_HIT_ITEM{{half.left, half.top, half.right, half.bottom, full.left, full.top, full.right, full.bottom}});
  }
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
  const int g = std::max(static_cast<int>(m_Style.lineWeight), 3);
  const ARC_HIT_ITEM& first = m_HitList.front();
  const CPoint start(first.v[0], first.v[1]), end(first.v[2], first.v[3]);
  auto hit = [&](int part) {
    m_nHitPart = part;
    return this;
  };
  if (CPtInRegion::PtNearPoint(start, point, g)) return hit(TOOL_HIT_FIRST);
  if (CPtInRegion::PtNearPoint(end, point, g)) return hit(TOOL_HIT_SECOND);
  if (CPtInRegion::HitTestSegment(start, end, point, g)) return hit(TOOL_HIT_BODY);
  for (size_t i = 1; i < m_HitList.size(); ++i) {
    const CRect half = BoxOf(m_HitList[i], 0), full = BoxOf(m_HitList[i], 4);
    const BOOL on = m_Style.fullCircle ? CPtInRegion::PtNearEllipse(full, point, g) : CPtInRegion::PtNearArc(full, half, point, g);
    if (on) return hit(TOOL_HIT_BODY);
  }
  return nullptr;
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
  CTwoPointTool::Serialize(ar);
  if (ar.IsStoring()) {
    WritePoints(ar);
    ar.Write(&m_Style, sizeof m_Style);
    ar.Write(&m_Levels, sizeof m_Levels);
    return;
  }
  const int major = m_nStoredMajor, minor = m_nStoredMinor;
  auto after = [&](int nMinor) { return major > 1 || minor > nMinor; };
  ReadPoints(ar, after(3));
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
