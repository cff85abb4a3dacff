#pragma once
// Stand-in for the optimisation report's two-dimensional graph (points, or points joined by
// lines, over the first parameter; one series per value of the second). It keeps the lists
// and captions it is handed and paints, on the report graph base's back buffer, a plain
// frame with the number of results it holds. The lists stay the caller's.
#include "stratlab/graphs/tiv2dgraph.h"

class STRATLAB_API COptimizedPointGraph : public CTiv2DGraph {
 public:
  COptimizedPointGraph() = default;

  // The first parameter's values, the results (in the caller's point order) and the second
  // parameter's values or null, each a list of pointers to double; nLineMode 1 joins the
  // points by lines.
  void SetData(CPtrArray* pXValues, CPtrArray* pResults, CPtrArray* pZValues, int nLineMode);
  // The caption before the legend of the series (two parameters).
  void SetSeriesCaption(const CString& strCaption) { m_strSeriesCaption = strCaption; }
  // The caption before the value (one parameter).
  void SetPointCaption(const CString& strCaption) { m_strPointCaption = strCaption; }

  void InitGraph() override;
  void Redraw(int nReason) override;

  int GetLineMode() const { return m_nLineMode; }
  const CPtrArray* GetXValues() const { return m_pXValues; }
  const CPtrArray* GetZValues() const { return m_pZValues; }
  const CPtrArray* GetResults() const { return m_pResults; }
  const CString& GetSeriesCaption() const { return m_strSeriesCaption; }
  const CString& GetPointCaption() const { return m_strPointCaption; }
  // The times InitGraph filled the graph.
  int GetInitCount() const { return m_nInits; }

 protected:
  void PaintFrame();

  int m_nLineMode = 0;
  CPtrArray* m_pXValues = nullptr;
  CPtrArray* m_pZValues = nullptr;
  CPtrArray* m_pResults = nullptr;
  CString m_strSeriesCaption;
  CString m_strPointCaption;
  int m_nInits = 0;
};
