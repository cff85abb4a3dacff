#pragma once
// CFiboLevelTool, what the two-point tools drawn with a level set share (the Fibonacci
// retracement, arc and fan, the speed-resistance arc and fan): their style record, the
// points' values their sheet shows, the level set, the pens of the two drawing passes (and the
// hollow brushes of the arcs), the drag image drawn from the screen points, the copy and the
// exchange with the sheet. A tool adds its figure (DrawFigure), hit test, tip and record.
//
// CFiboArcTool adds what the two arcs share: the hit list each Draw from the stored points
// records (first the two points and four zeros, then one item per arc), the handles and the
// hit test on that list, and the figure of DrawFiboArcs; an arc says how it records and reads
// an arc's boxes.
//
// CFiboFanTool adds what the two fans share: the figure of DrawFiboFan, drawn and hit only
// while the points and the range keys have x's.
//
// The style records of these tools start with int32 line style, line colour and line weight;
// the pens are one wider than the weight.
#include <algorithm>
#include <vector>

#include "stratlab/tools/fibonacci/fibo_levels.h"
#include "stratlab/tools/two_point_tool.h"

template <class TStyle>
class CFiboLevelTool : public CTwoPointTool {
 public:
  // With bBrushes the hollow brushes are made with the pens.
  CFiboLevelTool(int nObjectKind, bool bBrushes) : CTwoPointTool(nObjectKind), m_bBrushes(bBrushes) {}
  ~CFiboLevelTool() override { DeleteGdiHandles(&m_hPen, &m_hBrush, &m_hBackPen, &m_hBackBrush); }

  // The figure from the stored points.
  void Draw(CDC* pDC) override {
    DrawStoredFigure(pDC, [&](int x1, int y1, int x2, int y2) { DrawFigure(pDC, x1, y1, x2, y2, true); });
  }
  // Labels off; the figure from the screen points, not recorded.
  void DrawDragImage(CDC* pDC) override {
    DrawDragFigure(pDC, m_hPen != nullptr, [&](int x1, int y1, int x2, int y2) { DrawFigure(pDC, x1, y1, x2, y2, false); });
  }
  // The points (with a factor the source's prices move up), the style, values and levels.
  void CopyFrom(CToolObject* pSource, float fOffsetFactor) override {
    auto* source = CopyPointsOf<CFiboLevelTool>(pSource, fOffsetFactor);
    if (!source) return;
    m_Style = source->m_Style;
    m_Values = source->m_Values;
    m_Levels = source->m_Levels;
  }

  TStyle& Style() { return m_Style; }
  FIBO_LEVELS& Levels() { return m_Levels; }
  const FIBO_VALUES& Values() const { return m_Values; }

 protected:
  int32_t* LineColor() override { return &m_Style.lineColor; }
  void MakePens() override {
    DeletePens();
    const COLORREF color = static_cast<COLORREF>(m_Style.lineColor);
    MakePenPair(m_Style.lineStyle, m_Style.lineWeight + 1, color, &m_hPen, &m_hBackPen);
    if (m_bBrushes) MakeHollowBrushPair(color, &m_hBrush, &m_hBackBrush);
  }
  void DeletePens() override { DeleteGdiHandles(&m_hPen, &m_hBrush, &m_hBackPen, &m_hBackBrush); }
  // Both passes at the points, recorded for the tracker and the hit test when bStored (a Draw
  // from the stored points), else a drag image (labels off).
  virtual void DrawFigure(CDC* pDC, int x1, int y1, int x2, int y2, bool bStored) = 0;
  FiboPens Pens() const { return FiboPens{m_hBackPen, m_hPen, m_hBackBrush, m_hBrush}; }

  // The sheet's record (style, values, levels), the values taken from the points first.
  template <class Record>
  Record SheetRecord() {
    m_Values = FiboValuesOf(m_llStartKey, m_llEndKey, m_fStartPrice, m_fEndPrice, IsDailyPeriod());
    return Record{m_Style, m_Values, m_Levels};
  }
  // The record back with both prices; the tip is measured anew when the level count changed.
  template <class Record>
  void TakeSheetRecord(const Record& record) {
    const auto& [style, values, levels] = record;
    if (levels.count != m_Levels.count) m_nTipWidth = m_nTipHeight = 0;
    m_Style = style;
    m_Values = values;
    m_Levels = levels;
    SetPrices(m_Values.startPrice, m_Values.endPrice);
  }
  // The base part and the points, then the style and the level set: written (true), or the
  // points read with the keys as doubles up to version (1, nLastDoubleMinor) (false); the
  // tool reads its style and levels after them.
  bool SerializeLevelRecord(CArchive& ar, int nLastDoubleMinor) {
    if (!SerializeWithPoints(ar, nLastDoubleMinor)) return false;
    ar.Write(&m_Style, sizeof m_Style);
    ar.Write(&m_Levels, sizeof m_Levels);
    return true;
  }
  // A style of an old form: its first nBytes over zeros, of which the line style, colour and
  // weight are taken; the four first fields for the tool.
  void ReadOldStyle(CArchive& ar, int nBytes, int32_t (&fields)[5]) {
    ar.EnsureRead(fields, nBytes);
    m_Style.lineStyle = fields[0];
    m_Style.lineColor = fields[1];
    m_Style.lineWeight = fields[2];
  }
  // The stored level set, or the built-in one of forms that have none.
  void ReadLevels(CArchive& ar, bool bStored, const FIBO_LEVELS& builtIn) {
    if (bStored)
      ar.EnsureRead(&m_Levels, sizeof m_Levels);
    else
      m_Levels = builtIn;
  }

  HPEN m_hPen = nullptr;
  HBRUSH m_hBrush = nullptr;
  HPEN m_hBackPen = nullptr;
  HBRUSH m_hBackBrush = nullptr;
  TStyle m_Style;
  FIBO_VALUES m_Values;
  FIBO_LEVELS m_Levels;

 private:
  bool m_bBrushes;
};

// THit: eight int32 (v); TStyle also has fullCircle, showLabels, showRatio and showPrice.
template <class TStyle, class THit>
class CFiboArcTool : public CFiboLevelTool<TStyle> {
  using Base = CFiboLevelTool<TStyle>;

 public:
  // nRasterOp: the mode of both passes; bEvenLabelBox as FiboArcLook.
  CFiboArcTool(int nObjectKind, int nRasterOp, bool bEvenLabelBox)
      : Base(nObjectKind, true), m_nRasterOp(nRasterOp), m_bEvenLabelBox(bEvenLabelBox) {}

  // Clears the hit list, draws from the stored values and records it anew.
  void Draw(CDC* pDC) override {
    m_HitList.clear();
    Base::Draw(pDC);
  }
  // The handles at the points of the last Draw.
  void DrawTracker(CDC* pDC) override {
    if (m_HitList.empty()) return;
    const THit& line = m_HitList.front();
    this->InvertHandles(pDC, this->GetClipRect(), CPoint(line.v[0], line.v[1]), CPoint(line.v[2], line.v[3]));
  }
  // Hit part 6 at the start point, 9 at the end point, 1 on the line or an arc (a circle
  // anywhere with full circles); none before a Draw recorded the figure.
  CDrawObject* HitTest(CPoint point) override {
    const CRect pane = this->GetClipRect();
    if (m_HitList.empty() || pane.IsRectEmpty() || !pane.PtInRect(point)) return nullptr;
    const THit& line = m_HitList.front();
    const int part = HitFiboArcs(point, std::max(static_cast<int>(this->m_Style.lineWeight), 3), CPoint(line.v[0], line.v[1]),
                                 CPoint(line.v[2], line.v[3]), this->m_Style.fullCircle,
                                 [&](size_t i, CRect* pFull, CRect* pHalf) {
                                   if (i + 1 >= m_HitList.size()) return false;
                                   ArcBoxes(m_HitList[i + 1], pFull, pHalf);
                                   return true;
                                 });
    if (part == TOOL_HIT_NONE) return nullptr;
    this->m_nHitPart = part;
    return this;
  }

  const std::vector<THit>& HitList() const { return m_HitList; }

 protected:
  // The item recorded for an arc in its full box (the upper half when bUpper) around a start
  // point at height y1.
  virtual THit ArcItem(const CRect& full, bool bUpper, int y1) = 0;
  // An arc's full box and the half it runs through, from its item.
  virtual void ArcBoxes(const THit& item, CRect* pFull, CRect* pHalf) = 0;

  void DrawFigure(CDC* pDC, int x1, int y1, int x2, int y2, bool bRecord) override {
    const CRect pane = this->GetClipRect();
    this->BeginClip(pDC, pane.left, pane.top, pane.right, pane.bottom, m_nRasterOp);
    const int mode = pDC->SetBkMode(TRANSPARENT);
    if (bRecord) AddFiboHitItem(&m_HitList, THit{{x1, y1, x2, y2, 0, 0, 0, 0}});
    const TStyle& style = this->m_Style;
    const FiboArcLook look{style.fullCircle, this->m_bLabelsVisible == 1 && style.showLabels == 1, style.showRatio,
                           style.showPrice, static_cast<COLORREF>(style.lineColor), m_bEvenLabelBox};
    DrawFiboArcs(pDC, this, this->Pens(), x1, y1, x2, y2, this->m_Levels, look, [&](const CRect& full, bool bUpper) {
      if (bRecord) AddFiboHitItem(&m_HitList, ArcItem(full, bUpper, y1));
    });
    pDC->SetBkMode(mode);
    this->EndClip(pDC);
  }

 private:
  int m_nRasterOp;
  bool m_bEvenLabelBox;
  std::vector<THit> m_HitList;
};

// TStyle also has timeFan and priceFan.
template <class TStyle>
class CFiboFanTool : public CFiboLevelTool<TStyle> {
  using Base = CFiboLevelTool<TStyle>;

 public:
  // nRasterOp: the mode of both passes; bTrendRay as DrawFiboFan; with bKeepDrawnPoints a Draw
  // from the stored points makes them the screen points.
  CFiboFanTool(int nObjectKind, int nRasterOp, bool bTrendRay, bool bKeepDrawnPoints)
      : Base(nObjectKind, false), m_nRasterOp(nRasterOp), m_bTrendRay(bTrendRay), m_bKeepDrawnPoints(bKeepDrawnPoints) {}

  // Nothing when a key of the points or the range has no x.
  void Draw(CDC* pDC) override {
    int from = 0, to = 0;
    if (this->KeysToX(this->m_llRangeFrom, &from, this->m_llRangeTo, &to)) Base::Draw(pDC);
  }
  // Hit part 6 at the start point, 9 at the end point, else 1 on the trend, the box, a division
  // or its ray (cut at the range's x's and the pane's top and bottom).
  CDrawObject* HitTest(CPoint point) override {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0, from = 0, to = 0;
    if (!this->StoredPointsAround(point, &x1, &y1, &x2, &y2) ||
        !this->KeysToX(this->m_llRangeFrom, &from, this->m_llRangeTo, &to))
      return nullptr;
    const TStyle& style = this->m_Style;
    const int part = HitFiboFan(point, std::max(static_cast<int>(style.lineWeight), 3), this->GetClipRect(), from, to,
                                x1, y1, x2, y2, this->m_Levels, style.timeFan, style.priceFan);
    if (part == TOOL_HIT_NONE) return nullptr;
    this->m_nHitPart = part;
    return this;
  }

 protected:
  void DrawFigure(CDC* pDC, int x1, int y1, int x2, int y2, bool bStored) override {
    if (bStored && m_bKeepDrawnPoints) this->SetScreenPoints(x1, y1, x2, y2);
    const CRect pane = this->GetClipRect();
    this->BeginClip(pDC, pane.left, pane.top, pane.right, pane.bottom, m_nRasterOp);
    DrawFiboFan(pDC, this->Pens(), pane, x1, y1, x2, y2, this->m_Levels, this->m_Style.timeFan, this->m_Style.priceFan,
                m_bTrendRay);
    this->EndClip(pDC);
  }

 private:
  int m_nRasterOp;
  bool m_bTrendRay;
  bool m_bKeepDrawnPoints;
};
