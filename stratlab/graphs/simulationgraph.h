#pragma once
// What the performance report's graphs share over the report graph base: building once from
// the item array, redrawing from the built points, placing the points by index from the first
// visible one, the trade graphs' point building and average line with markers, and the frame
// of the point texts. The item array stays the caller's.
#include "stratlab/graphs/tiv2dgraph.h"

class STRATLAB_API CSimulationGraph : public CTiv2DGraph {
 public:
  CPtrArray* GetDataSource() const { return m_pDataSource; }
  const CString& GetUnitText() const { return m_strUnit; }
  const PointValue* GetValues() const { return m_pValues; }
  // The average value of the points, where the graph has one.
  double GetAverage() const { return m_dSummary[0]; }

  // Lays out, builds the points and draws them once; nothing without an item array.
  void InitGraph() override;
  // 0 after a resize (layout and fit), 2 after a zoom or spacing change (fit), others as
  // the points lie; the window is repainted from the back buffer.
  void Redraw(int nReason) override;
  // Keeps the last point at the right edge when the view is scrolled past the end.
  void FitToView() override;
  // Every point's pixel column from the first visible index; the boundary gaps stay.
  void RecalcPositions() override;

 protected:
  // Lays out on the back buffer, frames the plot and builds the points, draws them when
  // drawable(), asked after the building, says so, and repaints the window.
  template <class Drawable>
  void BuildAndDraw(Drawable drawable) {
    CDC dc;
    PrepareMemDC(dc);
    Layout(&dc);
    dc.Rectangle(m_rcPlot);
    SetPointCount();
    BuildPoints();
    if (drawable()) DrawGraph(&dc);
    ReleaseMemDC(dc);
    Invalidate(FALSE);
  }
  // Points of GRAPH_ACCUM_TRADE items: the trade number as key, the value over it, and the
  // average of the values.
  void BuildTradePoints();
  // The value range once the points are in: an empty range gets one either side.
  void WidenEqualRange();
  // The average line and the markers of a trade list kind: 0 all trades, 1 winning trades,
  // 2 losing trades; other kinds draw neither.
  void DrawAverageAndMarkers(CDC* pDC, int nKind);
  // The value axis with its caption field, the trade-number axis with its caption, and a clip
  // to the plot's interior; the caller restores the DC state it saves first.
  void DrawTradeFrame(CDC* pDC, int nCaption);
  // The value axis with its caption field nCaption, the x axis (the trade-number axis when
  // bIndexAxis, else the date axis) with its caption field nXCaption, and a clip to the plot's
  // interior.
  void DrawValueFrame(CDC* pDC, int nCaption, bool bIndexAxis, int nXCaption);
  // A polyline of the values from one before the first visible point to one after the last,
  // scaled in an axis area by a range.
  void DrawValueLineSeries(CDC* pDC, const PointValue* pValues, double dLow, double dHigh, const CRect& rcArea,
                           COLORREF clr);
  // Frees an array of the graph's and puts a fresh one of one value per point in its place
  // (null without points); a byte size past 32 bits fails as the framework's memory exception.
  void RenewPointValues(PointValue*& pArray) const;
  // The pixel column of the first point: the plot's left edge plus half a spacing, at least 1.
  int FirstPointX() const;
  // The pixel column of a point as first built: the first point's plus whole spacings.
  int BuiltPointX(int nIndex) const;

  // The point texts: black on the window (white when erasing) from a start point, one text
  // after the other with a 10-pixel gap.
  class PointText {
   public:
    PointText(CSimulationGraph& graph, BOOL bErase, int x, int y);
    ~PointText();
    PointText(const PointText&) = delete;
    PointText& operator=(const PointText&) = delete;
    // The report date-time by the graph's x-axis kind, when the date axis is on.
    void Date(LONGLONG llStamp);
    // A text in the base colour; bGap leaves the 10-pixel gap after it.
    void Plain(const CString& strText, BOOL bGap = TRUE);
    // "0" in the base colour, else the formatted value in clrNonZero.
    void Value(double dValue, COLORREF clrNonZero, BOOL bGap = TRUE);
    // A value red above zero and blue otherwise.
    void Money(double dValue, BOOL bGap = TRUE) { Value(dValue, dValue > 0 ? kRise : kFall, bGap); }
    void MoveTo(int x, int y) { m_x = x, m_y = y; }
    int X() const { return m_x; }
    // The width of the texts written so far, gaps included, from where they started.
    int Width() const { return m_x - m_start; }

   private:
    void Write(const CString& strText, COLORREF clr, BOOL bGap);
    CSimulationGraph& m_graph;
    CClientDC m_dc;
    CFont* m_pOldFont;
    BOOL m_bErase;
    int m_x, m_y, m_start;
  };
  // Whether a point text can be written for an index: points are built and the index lies
  // within the items.
  BOOL CanShowPoint(int nIndex) const;
  // Records the point whose text is on the window (-1 after erasing it).
  void NotePointShown(int nIndex, BOOL bErase) { m_nInfoIndex = bErase ? -1 : nIndex; }

 public:
  static constexpr COLORREF kRise = RGB(223, 2, 2);
  static constexpr COLORREF kFall = RGB(0, 0, 206);
};
