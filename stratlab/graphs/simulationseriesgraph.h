#pragma once
// What the two-dimensional graphs of the performance report's graph page share for now: each
// item of the page's list becomes one point (a date-time or a trade number on the x axis and
// one value), drawn as a line, as bars from zero or as markers over the value axis, with an
// optional second value as markers. A graph class says how it reads its records. The page
// keeps the list; the graph reads it and never frees it.
#include "stratlab/graphs/tiv2dgraph.h"

class STRATLAB_API CSimulationSeriesGraph : public CTiv2DGraph {
 public:
  enum { kStyleLine = 0, kStyleBars = 1, kStyleMarkers = 2 };
  // nCaption: the field of the caption list over the value axis.
  CSimulationSeriesGraph(int nStyle, int nCaption, BOOL bDateAxis);
  ~CSimulationSeriesGraph() override;

  // Which of its records' fields the graph draws; the page sets it before the set-up.
  int m_nDrawMode = 0;

  CPtrArray* GetDataSource() const { return m_pDataSource; }
  const CString& GetUnitText() const { return m_strUnit; }
  // The value of a point as read from its item.
  double GetPointValue(int nIndex) const;
  int GetPrintCount() const { return m_nPrints; }

  void InitGraph() override;
  void Redraw(int nReason) override;
  void BuildPoints() override;
  void DrawGraph(CDC* pDC) override;
  void Print() override;

 protected:
  // The x key (a date-time on a date axis, else the number shown) and the value of one item.
  virtual void ReadPoint(const void* pItem, int nIndex, LONGLONG& llKey, double& dValue) const = 0;
  // A second value of the item, drawn as a marker; FALSE when the graph has none.
  virtual BOOL ReadSecond(const void*, double&) const { return FALSE; }

  int m_nStyle;
  int m_nCaption;
  double* m_pSecond = nullptr;  // owned, one per point, when the graph has second values
  int m_nPrints = 0;
};
