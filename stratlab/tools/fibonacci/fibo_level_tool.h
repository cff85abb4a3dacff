#pragma once
// CFiboLevelTool, what the two-point tools drawn with a level set share (the Fibonacci
// retracement, arc and fan, the speed-resistance arc and fan): their style record, the
// points' values their sheet shows, the level set, the pens of the two drawing passes (and the
// hollow brushes of the arcs), the drag image drawn from the screen points, the copy and the
// exchange with the sheet. A tool adds its figure (DrawFigure), hit test, tip and record.
//
// The style records of these tools start with int32 line style, line colour and line weight;
// the pens are one wider than the weight.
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
