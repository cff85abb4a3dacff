/*
 * Turns level sets into stored keys, texts, figures and hit answers. A set comes from the defaults
 * file or a built-in table and is then passed by reference; no state is kept here between calls.
 * Drawing and hit testing both filter rows through IsFiboLevelShown, and the fan pair derives
 * positions from the same PercentPoint calls, so a change to one side needs the same change on the
 * other. The arcs work differently: DrawFiboArcs computes each circle and reports it through
 * onArc, while HitFiboArcs computes none and asks its callback for the boxes.
 */
#include "stratlab/tools/fibonacci/fibo_levels.h"

#include <algorithm>
#include <cmath>

#include "legacykit.h"
#include "stratlab/series/hittest.h"
#include "stratengine/series.h"
#include "stratlab/tools/sheets/tool_defaults.h"

FIBO_LEVELS FiboRetracementLevels() {
  FIBO_LEVELS levels;
  const float builtIn[4] = {23.6f, 38.2f, 50.0f, 61.8f};
  for (int i = 0; i < 4; ++i) {
    // Rows 4 to 7 keep the zeros of the struct's initialisers, which IsFiboLevelShown rejects.
    levels.show[i] = 1;
    levels.percent[i] = builtIn[i];
  }
  levels.count = 4;
  return levels;
}

CString FiboRatioText(double dPercent) { return legacykit::ConvertDoubleToString(dPercent, 1, 0, 2, 0); }

void ReadFiboRatioKeys(const char* pSection, const char* pKeyStem, const FIBO_LEVELS& builtIn, FIBO_LEVELS* pLevels) {
  if (!pLevels) return;
  const CToolDefaults defaults(pSection);
  // All texts are read before any flag, because whether the built-in set applies depends on the
  // eight together.
  CString texts[kFiboLevelCount];
  bool anyText = false;
  for (int i = 0; i < kFiboLevelCount; ++i) {
    CString key;
    key.Format("%s_VAL_%d", pKeyStem, i);
    texts[i] = defaults.ReadString(key, "");
    anyText = anyText || !texts[i].IsEmpty();
  }
  // Flags play no part in this choice: a section holding only _CHK_ keys still yields builtIn. A
  // set saved with every row 0 has non-empty texts, so it is read back as stored and does not turn
  // into the built-in one.
  if (!anyText) {
    *pLevels = builtIn;
    return;
  }
  FIBO_LEVELS levels;
  for (int i = 0; i < kFiboLevelCount; ++i) {
    CString key;
    key.Format("%s_CHK_%d", pKeyStem, i);
    levels.percent[i] = texts[i].IsEmpty() ? 0.0f : static_cast<float>(legacykit::ConvertStringToDouble(texts[i], 1));
    levels.show[i] = defaults.ReadInt(key, 0);
    // Only a flag of exactly 1 counts here, while CountFiboLevels accepts any flag other than 0.
    if (levels.show[i] == 1 && levels.percent[i] != 0) ++levels.count;
  }
  *pLevels = levels;
}

void WriteFiboRatioKeys(const char* pSection, const char* pKeyStem, const FIBO_LEVELS& levels) {
  const CToolDefaults defaults(pSection);
  for (int i = 0; i < kFiboLevelCount; ++i) {
    CString key;
    key.Format("%s_VAL_%d", pKeyStem, i);
    defaults.WriteString(key, FiboRatioText(levels.percent[i]));
    key.Format("%s_CHK_%d", pKeyStem, i);
    defaults.WriteInt(key, levels.show[i]);
  }
}

void ReadFiboStyleKeys(const char* pSection, const FiboStyleKey* pKeys, int nKeys, int32_t* pFields) {
  const CToolDefaults defaults(pSection);
  // The field number indexes pFields directly, so the array must reach the largest field named in
  // pKeys. Fields without a key in the table keep their value.
  for (int i = 0; i < nKeys; ++i) pFields[pKeys[i].field] = defaults.ReadInt(pKeys[i].key, pKeys[i].missing);
}

void WriteFiboStyleKeys(const char* pSection, const FiboStyleKey* pKeys, int nKeys, const int32_t* pFields) {
  const CToolDefaults defaults(pSection);
  for (int i = 0; i < nKeys; ++i) defaults.WriteInt(pKeys[i].key, pFields[pKeys[i].field]);
}

// Negative percentages count here but not in ShownFiboLevels: a row with flag 1 and -5 adds one to
// this result and none to that one. Use the other function for the number of levels drawn.
int CountFiboLevels(const FIBO_LEVELS& levels) {
  int count = 0;
  for (int i = 0; i < kFiboLevelCount; ++i)
    if (levels.show[i] != 0 && levels.percent[i] != 0) ++count;
  return count;
}

int ShownFiboLevels(const FIBO_LEVELS& levels) {
  int count = 0;
  for (int i = 0; i < kFiboLevelCount; ++i)
    if (IsFiboLevelShown(levels, i)) ++count;
  return count;
}

CString FiboPriceText(CToolObject* pTool, double dValue, int nFlag) {
  // Three cases: the symbol record's notation and decimals, the chart's decimals when the tool has
  // no record, and two decimals when there is no tool.
  const CODE_INFO* code = pTool ? pTool->GetChartCodeInfo() : nullptr;
  if (code) return legacykit::ConvertDoubleToString(dValue, code->notationBase, code->notationSubBase, code->priceDecimals, nFlag);
  return legacykit::ConvertDoubleToString(dValue, 1, 0, pTool ? pTool->GetChartDecimals() : 2, nFlag);
}

CString FiboLevelText(CToolObject* pTool, double dPercent, int y, int bShowRatio, int bShowPrice) {
  CString text;
  if (bShowRatio) text.Format("%.2f%%", dPercent);
  if (bShowPrice) {
    // The price is read back from the pixel row, not calculated from the percentage, so it is the
    // value of the line as drawn. With 61.8 and a price text of 12.34 the label becomes
    // "61.80%(12.34)", or "12.34" when the ratio is off.
    const CString price = FiboPriceText(pTool, pTool ? pTool->YToValue(y) : 0.0, 0);
    if (text.IsEmpty())
      text = price;
    else
      text += "(" + price + ")";
  }
  return text;
}

void DrawFiboLabel(CDC* pDC, CToolObject* pTool, double dPercent, int y, int nLeft, int nRight, int bAtRight, int bShowRatio,
                   int bShowPrice, COLORREF clrText) {
  if (!pDC) return;
  const CString text = FiboLevelText(pTool, dPercent, y, bShowRatio, bShowPrice);
  if (text.IsEmpty()) return;
  // The extent depends on the font selected in pDC, so the caller selects it beforehand. A text 40
  // by 12 at y 100 with nLeft 10 gets the box (10, 88, 50, 100); at the right with nRight 300 it
  // runs from 260 to 300.
  const CSize size = pDC->GetTextExtent(text);
  CRect box(nLeft, y - size.cy, nLeft + size.cx, y);
  if (bAtRight) box = CRect(nRight - size.cx, y - size.cy, nRight, y);
  const COLORREF before = pDC->SetTextColor(clrText);
  pDC->DrawText(text, &box, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
  pDC->SetTextColor(before);
}

FIBO_VALUES FiboValuesOf(LONGLONG llStart, LONGLONG llEnd, float fStartPrice, float fEndPrice, int bDaily) {
  FIBO_VALUES values;
  values.startKey = llStart;
  values.endKey = llEnd;
  values.startPrice = fStartPrice;
  values.endPrice = fEndPrice;
  values.daily = bDaily;
  return values;
}

void FiboLevelTipText(CToolObject* pTool, const FIBO_LEVELS& levels, UINT nString, CString* pText, int* pLines,
                      bool bFromEnd) {
  CString lines, line;
  int shown = 0;
  // Screen points are stored as x, y pairs, so 1 and 3 are the two y's. pTool is used without a
  // test and must not be null, unlike in FiboPriceText.
  const int* points = pTool->GetScreenPoints();
  const int y1 = points[1], y2 = points[3];
  for (int i = 0; i < kFiboLevelCount; ++i) {
    if (!IsFiboLevelShown(levels, i)) continue;
    line.Format("%.2f %% : %.2f\n", levels.percent[i], pTool->YToValue(bFromEnd ? CToolObject::PercentPoint(y2, y1, levels.percent[i])
                                                               : CToolObject::PercentPoint(y1, y2, levels.percent[i])));
    lines += line;
    ++shown;
  }
  // The resource string must take exactly three %s, in the order start price, end price, level
  // lines. GetString is called because the arguments are variadic; the temporaries live until
  // Format returns.
  CString format = legacykit::LoadResString(nString);
  if (format.IsEmpty()) format = "%s\n%s\n%s";
  if (pText)
    pText->Format(format, FiboPriceText(pTool, pTool->YToValue(y1), 1).GetString(),
                  FiboPriceText(pTool, pTool->YToValue(y2), 1).GetString(), lines.GetString());
  if (pLines) *pLines = 2 + shown;
}

namespace {

// Draws in the back pass's pen (and brush), then in the tool's.
template <class Draw>
void InBothPasses(CDC* pDC, const FiboPens& pens, Draw&& draw) {
  // The back pass comes first so that the tool's own pen ends up on top.
  const HPEN penOf[2] = {pens.backPen, pens.pen};
  const HBRUSH brushOf[2] = {pens.backBrush, pens.brush};
  for (int pass = 0; pass < 2; ++pass) {
    CPen* pen = pDC->SelectObject(CPen::FromHandle(penOf[pass]));
    // A null brush handle leaves the brush already in the DC selected, and then there is nothing
    // to restore.
    CBrush* brush = brushOf[pass] ? pDC->SelectObject(CBrush::FromHandle(brushOf[pass])) : nullptr;
    // This runs twice, so draw must give the same result each time and set its own start with
    // MoveTo, since LineTo moves the current position.
    draw();
    if (brush) pDC->SelectObject(brush);
    pDC->SelectObject(pen);
  }
}

}  // namespace

void DrawFiboFan(CDC* pDC, const FiboPens& pens, const CRect& pane, int x1, int y1, int x2, int y2,
                 const FIBO_LEVELS& levels, int bTimeFan, int bPriceFan, bool bTrendRay) {
  auto line = [&](int ax, int ay, int bx, int by) {
    pDC->MoveTo(ax, ay);
    pDC->LineTo(bx, by);
  };
  auto ray = [&](int tx, int ty) {
    POINT edge;
    CToolObject::ExtendRay(&edge, x1, y1, tx, ty, pane.left, pane.top, pane.right, pane.bottom);
    line(x1, y1, edge.x, edge.y);
  };
  InBothPasses(pDC, pens, [&] {
    if (bTrendRay)
      ray(x2, y2);
    else
      line(x1, y1, x2, y2);
  });
  // With x1 100, x2 200 and a level of 50, xp is 150: a vertical at 150 across the box, and a ray
  // from the start point through (150, y2).
  for (int i = 0; i < kFiboLevelCount; ++i) {
    if (!IsFiboLevelShown(levels, i)) continue;
    const double p = levels.percent[i];
    if (bTimeFan) {
      const int xp = CToolObject::PercentPoint(x1, x2, p);
      InBothPasses(pDC, pens, [&] {
        line(xp, y1, xp, y2);
        ray(xp, y2);
      });
    }
    if (bPriceFan) {
      const int yp = CToolObject::PercentPoint(y1, y2, p);
      InBothPasses(pDC, pens, [&] {
        line(x1, yp, x2, yp);
        ray(x2, yp);
      });
    }
  }
  // The box comes last, so its edges lie over the divisions that end on them.
  InBothPasses(pDC, pens, [&] {
    pDC->MoveTo(x1, y1);
    pDC->LineTo(x2, y1);
    pDC->LineTo(x2, y2);
    pDC->LineTo(x1, y2);
    pDC->LineTo(x1, y1);
  });
}

int HitFiboFan(CPoint point, int nTolerance, const CRect& pane, int nFrom, int nTo, int x1, int y1, int x2, int y2,
               const FIBO_LEVELS& levels, int bTimeFan, int bPriceFan) {
  const CPoint start(x1, y1), end(x2, y2);
  // The end points are tested first because they also lie on the trend line and the box; tested
  // later, they would be reported as TOOL_HIT_BODY.
  if (CPtInRegion::PtNearPoint(start, point, nTolerance)) return TOOL_HIT_FIRST;
  if (CPtInRegion::PtNearPoint(end, point, nTolerance)) return TOOL_HIT_SECOND;
  auto on = [&](CPoint a, CPoint b) { return CPtInRegion::HitTestSegment(a, b, point, nTolerance) != 0; };
  auto onRay = [&](int tx, int ty) {
    POINT edge;
    // nFrom and nTo may come in either order, but ExtendRay is given left before right.
    CToolObject::ExtendRay(&edge, x1, y1, tx, ty, std::min(nFrom, nTo), pane.top, std::max(nFrom, nTo), pane.bottom);
    return on(start, CPoint(edge));
  };
  bool hit = on(start, end) || on(CPoint(x1, y1), CPoint(x2, y1)) || on(CPoint(x2, y1), CPoint(x2, y2)) ||
             on(CPoint(x2, y2), CPoint(x1, y2)) || on(CPoint(x1, y2), CPoint(x1, y1));
  for (int i = 0; !hit && i < kFiboLevelCount; ++i) {
    if (!IsFiboLevelShown(levels, i)) continue;
    const double p = levels.percent[i];
    if (bTimeFan) {
      const int xp = CToolObject::PercentPoint(x1, x2, p);
      hit = on(CPoint(xp, y1), CPoint(xp, y2)) || onRay(xp, y2);
    }
    // Without the !hit test this assignment would overwrite a hit just found on the time division.
    if (!hit && bPriceFan) {
      const int yp = CToolObject::PercentPoint(y1, y2, p);
      hit = on(CPoint(x1, yp), CPoint(x2, yp)) || onRay(x2, yp);
    }
  }
  return hit ? TOOL_HIT_BODY : TOOL_HIT_NONE;
}

void DrawFiboArcs(CDC* pDC, CToolObject* pTool, const FiboPens& pens, int x1, int y1, int x2, int y2,
                  const FIBO_LEVELS& levels, const FiboArcLook& look,
                  const std::function<void(const CRect& full, bool bUpper)>& onArc) {
  InBothPasses(pDC, pens, [&] {
    pDC->MoveTo(x1, y1);
    pDC->LineTo(x2, y2);
  });
  // The differences are widened to double before multiplying, so the squares cannot overflow an
  // int.
  const double d = std::sqrt(static_cast<double>(x2 - x1) * (x2 - x1) + static_cast<double>(y2 - y1) * (y2 - y1));
  // Screen y grows downwards, so y1 > y2 means the end lies above the start. Coinciding points
  // count as upper, with every radius 0.
  const bool upper = y1 > y2 || (y1 == y2 && x1 >= x2);
  for (int i = 0; i < kFiboLevelCount; ++i) {
    if (!IsFiboLevelShown(levels, i)) continue;
    // For offsets of 60 and 80, d is 100 and level 38.2 gives r 38.2. Around (200, 300) the casts
    // cut the box to (161, 261, 238, 338), so it can be off centre by a pixel.
    const double r = levels.percent[i] * d / 100;
    const CRect full(static_cast<int>(x1 - r), static_cast<int>(y1 - r), static_cast<int>(x1 + r), static_cast<int>(y1 + r));
    if (look.labels) {
      const CString text = FiboLevelText(pTool, levels.percent[i], full.top, look.showRatio, look.showPrice);
      if (!text.IsEmpty()) {
        const CSize size = pDC->GetTextExtent(text);
        const int left = x1 - size.cx / 2;
        // A text 41 wide gives left = x1 - 20; the right edge is then x1 + 20 with evenLabelBox
        // and x1 + 21 without.
        const int right = look.evenLabelBox ? x1 + size.cx / 2 : left + size.cx;
        CRect box = upper ? CRect(left, full.top - size.cy, right, full.top)
                          : CRect(left, full.bottom + 1, right, full.bottom + size.cy + 1);
        const COLORREF before = pDC->SetTextColor(look.color);
        pDC->DrawText(text, &box, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
        pDC->SetTextColor(before);
      }
    }
    // Arc runs counterclockwise by default, so right to left passes over the top and left to right
    // under the bottom; swapping the end points would draw the other half. Ellipse also fills its
    // inside with the selected brush.
    InBothPasses(pDC, pens, [&] {
      if (look.fullCircle)
        pDC->Ellipse(&full);
      else if (upper)
        pDC->Arc(full.left, full.top, full.right, full.bottom, full.right, y1, full.left, y1);
      else
        pDC->Arc(full.left, full.top, full.right, full.bottom, full.left, y1, full.right, y1);
    });
    // Only shown levels are reported, so the n-th call need not belong to row n.
    if (onArc) onArc(full, upper);
  }
}

int HitFiboArcs(CPoint point, int nTolerance, CPoint start, CPoint end, int bFullCircle,
                const std::function<bool(size_t, CRect*, CRect*)>& box) {
  if (CPtInRegion::PtNearPoint(start, point, nTolerance)) return TOOL_HIT_FIRST;
  if (CPtInRegion::PtNearPoint(end, point, nTolerance)) return TOOL_HIT_SECOND;
  if (CPtInRegion::HitTestSegment(start, end, point, nTolerance)) return TOOL_HIT_BODY;
  CRect full, half;
  // box must hold a callable, must fill the rectangles on each true answer and must answer false
  // in the end, as nothing else stops the loop when no circle is hit.
  for (size_t i = 0; box(i, &full, &half); ++i) {
    const BOOL on = bFullCircle ? CPtInRegion::PtNearEllipse(full, point, nTolerance)
                                : CPtInRegion::PtNearArc(full, half, point, nTolerance);
    if (on) return TOOL_HIT_BODY;
  }
  return TOOL_HIT_NONE;
}
