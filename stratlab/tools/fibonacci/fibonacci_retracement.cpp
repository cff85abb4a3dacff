/*
 * Draws the retracement, finds hits on it, edits it through its sheet and reads its chart forms.
 * Drawing and hit testing both take their horizontals from HorizontalExtent and PercentPoint, so a
 * change to the geometry must reach both. Style and levels start from the settings file and are
 * replaced by a loaded chart or an accepted sheet.
 */
#include "stratlab/tools/fibonacci/fibonacci_retracement.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "legacykit.h"
#include "platform/afxarch.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/series/hittest.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/tools/fibonacci/fibo_retracement_sheet.h"
#include "stratlab/tools/sheets/tool_defaults.h"

IMPLEMENT_DYNCREATE(CFibonacciRetracement, CHelpTool)

namespace {

constexpr const char* kSection = "FIBORETRACEMENT_SECTION";
constexpr UINT kNameString = 30028;  // "Fibonacci Retracement\nFibonacci Retracement"
constexpr UINT kTipString = 60031;   // "开始 : %s\n完 : %s\n%s"
constexpr int kStyleBytes11 = 12;
constexpr int kStyleBytes12 = 20;

constexpr const char* kRatioKeyStem = "FIBORET_PROPERTY";
// The second number is the int32 index in FIBORETRACEMENT_STYLE, and the sheet's check box table
// uses the same numbering.
constexpr FiboStyleKey kStyleKeys[] = {
    {"fiboretracement_linestyle", 0, 0},     {"fiboretracement_linecolor", 1, 0},
    {"fiboretracement_lineweight", 2, 0},    {"fiboretracement_line_leftext", 3, 0},
    {"fiboretracement_line_rightext", 4, 0}, {"FiboRetracement_DisplayValue", 5, 1},
    {"FiboRetracement_DisplayRight", 6, 0},  {"FiboRetracement_DisplayRatio", 7, 1},
    {"FiboRetracement_DisplayPrice", 8, 1},
};
constexpr int kStyleKeyCount = static_cast<int>(sizeof kStyleKeys / sizeof kStyleKeys[0]);

}  // namespace

// Each half can be asked for alone: the sheet's display page passes a null pLevels, and a null
// pStyle skips the style.
void LoadFiboRetracementDefaults(FIBORETRACEMENT_STYLE* pStyle, FIBO_LEVELS* pLevels) {
  if (pStyle) {
    ReadFiboStyleKeys(kSection, kStyleKeys, kStyleKeyCount, reinterpret_cast<int32_t*>(pStyle));
    pStyle->lineWeight = PenWeightFromFile(pStyle->lineWeight);
  }
  ReadFiboRatioKeys(kSection, kRatioKeyStem, FiboRetracementLevels(), pLevels);
}

void SaveFiboRetracementStyleDefaults(const FIBORETRACEMENT_STYLE& style) {
  WriteFiboStyleKeys(kSection, kStyleKeys, kStyleKeyCount, reinterpret_cast<const int32_t*>(&style));
}

CFibonacciRetracement::CFibonacciRetracement(CSubCanvas* pSubCanvas) : CFiboLevelTool(TOOL_KIND_FIBO_RETRACEMENT, false) {
  SetNameString(kNameString);
  m_nHitPart = TOOL_HIT_SECOND;
  InitDrawnTool(5, pSubCanvas);
  LoadFiboRetracementDefaults(&m_Style, &m_Levels);
  m_bValueTipEnabled = 1;
}


// Each side is decided separately. With points at x 300 and 100, a pane from 0 to 800 and only
// extendRight set, the horizontals run from 100 to 800.
void CFibonacciRetracement::HorizontalExtent(int x1, int x2, int* pLeft, int* pRight) {
  const CRect pane = GetClipRect();
  *pLeft = m_Style.extendLeft ? pane.left : std::min(x1, x2);
  *pRight = m_Style.extendRight ? pane.right : std::max(x1, x2);
}

void CFibonacciRetracement::DrawFigure(CDC* pDC, int x1, int y1, int x2, int y2, bool bLabels) {
  const CRect pane = GetClipRect();
  int left = 0, right = 0;
  HorizontalExtent(x1, x2, &left, &right);
  // Both flags are compared with 1, so another nonzero value shows no labels.
  const bool labels = bLabels && m_bLabelsVisible == 1 && m_Style.showLabels == 1;
  const COLORREF color = static_cast<COLORREF>(m_Style.lineColor);
  BeginClip(pDC, pane.left, pane.top, pane.right, pane.bottom, R2_NOTXORPEN);
  const int mode = pDC->SetBkMode(TRANSPARENT);
  auto line = [&](int ax, int ay, int bx, int by) {
    pDC->MoveTo(ax, ay);
    pDC->LineTo(bx, by);
  };
  auto label = [&](double percent, int y) {
    if (labels)
      DrawFiboLabel(pDC, this, percent, y, left, right, m_Style.labelsAtRight, m_Style.showRatio, m_Style.showPrice, color);
  };
  // Not-xor with the background colour turns background pixels white, and not-xor of white with
  // the tool's pen gives exactly the pen's colour. Each line therefore has to be drawn in both
  // passes; one left out of either would show a wrong colour.
  for (int pass = 0; pass < 2; ++pass) {
    CPen* pen = CPen::FromHandle(pass == 0 ? m_hBackPen : m_hPen);
    CPen* before = pDC->SelectObject(pen);
    line(left, y1, right, y1);
    line(left, y2, right, y2);
    line(x1, y1, x2, y2);
    if (pass == 1) {
      label(0.0, y2);
      label(100.0, y1);
    }
    for (int i = 0; i < kFiboLevelCount; ++i) {
      if (!IsFiboLevelShown(m_Levels, i)) continue;
      // The end point comes first, so percentages count from it: a start at y 400 and an end at y
      // 200 put 25 % at y 250.
      const int y = PercentPoint(y2, y1, m_Levels.percent[i]);
      line(left, y, right, y);
      label(m_Levels.percent[i], y);
    }
    // The earlier pen goes back after each pass, so the device context never keeps the tool's pen
    // selected.
    pDC->SelectObject(before);
  }
  pDC->SetBkMode(mode);
  EndClip(pDC);
}

CDrawObject* CFibonacciRetracement::HitTest(CPoint point) {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  if (!StoredPointsAround(point, &x1, &y1, &x2, &y2)) return nullptr;
  // A weight of 1 still gives a tolerance of 3, while a weight of 5 gives 5.
  const int g = std::max(static_cast<int>(m_Style.lineWeight), 3);
  // The handles are tested before the lines, since the lines run through both points and would
  // otherwise claim the hit as the body.
  if (HitPointHandle(point, g, x1, y1, x2, y2)) return this;
  const CPoint start(x1, y1), end(x2, y2);
  int left = 0, right = 0;
  HorizontalExtent(x1, x2, &left, &right);
  // Besides the drawn diagonal and horizontals, the vertical sides of the box between the two
  // points also take a hit.
  bool on = CPtInRegion::PtOnSegment(start, end, point, g) ||
            CPtInRegion::PtOnSegment(CPoint(left, y1), CPoint(right, y1), point, g) ||
            CPtInRegion::PtOnSegment(CPoint(x1, y1), CPoint(x1, y2), point, g) ||
            CPtInRegion::PtOnSegment(CPoint(left, y2), CPoint(right, y2), point, g) ||
            CPtInRegion::PtOnSegment(CPoint(x2, y1), CPoint(x2, y2), point, g);
  // The loop ends at the first level hit, and hidden levels cannot be hit.
  for (int i = 0; !on && i < kFiboLevelCount; ++i) {
    if (!IsFiboLevelShown(m_Levels, i)) continue;
    const int y = PercentPoint(y2, y1, m_Levels.percent[i]);
    on = CPtInRegion::PtOnSegment(CPoint(left, y), CPoint(right, y), point, g);
  }
  if (!on) return nullptr;
  m_nHitPart = TOOL_HIT_BODY;
  return this;
}

// The levels count from the end point: 0 % on the end price.
void CFibonacciRetracement::GetTipText(CString* pText, int* pLines) {
  FiboLevelTipText(this, m_Levels, kTipString, pText, pLines, true);
}

// The end price goes with the start key.
void CFibonacciRetracement::GetEndPoints(LONGLONG* pKey1, double* pValue1, LONGLONG* pKey2, double* pValue2) {
  EndPointsTo(pKey1, pValue1, pKey2, pValue2, true);
}

int CFibonacciRetracement::EditProperty(CCanvas* pCanvas) {
  CFiboRetracementSheet sheet(GetDisplayName(), this, pCanvas);
  // Replaces the defaults loaded by the sheet's constructor, so the pages open with this tool's
  // own settings.
  sheet.m_Record = SheetRecord<FIBORETRACEMENT_PROPERTY>();
  if (sheet.DoModal() == IDCANCEL) return 0;
  TakeSheetRecord(sheet.m_Record);
  if (pCanvas) pCanvas->RedrawAll();
  return 1;
}

void CFibonacciRetracement::Serialize(CArchive& ar) {
  // What follows only reads from the archive, so a true result must end the work here.
  if (SerializeLevelRecord(ar, 3)) return;
  const int major = m_nStoredMajor, minor = m_nStoredMinor;
  if (major == 1 && (minor == 1 || minor == 2)) {
    // Five fields hold the larger old form exactly, 20 bytes.
    int32_t fields[5] = {};
    ReadOldStyle(ar, minor == 1 ? kStyleBytes11 : kStyleBytes12, fields);
    // The constructor may have taken extensions from the settings; these forms have none, so both
    // are cleared.
    m_Style.extendLeft = m_Style.extendRight = 0;
  } else {
    ar.EnsureRead(&m_Style, sizeof m_Style);
  }
  // Form 1.5 and later carry levels; for 1.4 and earlier the built-in set is handed over, so the
  // user's stored default levels do not alter an old chart.
  ReadLevels(ar, major > 1 || minor > 4, FiboRetracementLevels());
}
