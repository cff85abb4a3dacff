#pragma once
// Stand-in for the three-dimensional report graph: a child window that keeps what its owner
// hands it (one record per point with its drawing attributes, the grid and value counts,
// the line width, the point size, the three axis titles and the axis range fitted to the
// points) and paints a plain frame with its point count. It draws no OpenGL scene yet.
#include <vector>

#include "platform/afxwin.h"
#include "stratlab/series/reportvalue.h"
#include "stratlab/shell/module.h"

// One plotted point and its attributes; a record without a point is never drawn.
struct GRAPH3D_SERIES {
  int hasPoint = 0;
  COLORREF lineColor = 0x646464;
  COLORREF pointColor = 0x646464;
  int style = 2;
  float lineWidth = 1.0f;
  float pointSize = 5.0f;
  float x = 0, y = 0, z = 0;
};

class STRATLAB_API CTiv3DGraph : public CWnd, public _ICalcReport {
 public:
  CTiv3DGraph() = default;
  ~CTiv3DGraph() override;
  CTiv3DGraph(const CTiv3DGraph&) = delete;
  CTiv3DGraph& operator=(const CTiv3DGraph&) = delete;

  using CWnd::Create;
  // A visible, bordered child window of the class "CTiv3DGraph"; FALSE when it cannot be made.
  virtual BOOL Create(const RECT& rect, CWnd* pParent, UINT nID);

  // The record functions return 0, or 1 (nothing changed) for an index beyond the records.
  int AddSeries();
  int RemoveAllSeries();
  // Stores the point in record nIndex and widens the data bounds to the whole numbers
  // around it.
  int AddSeriesPoint(float x, float y, float z, int nIndex);
  int SetSeriesLineColor(int nIndex, COLORREF clr);
  int SetSeriesPointColor(int nIndex, COLORREF clr);
  int SetSeriesStyle(int nIndex, int nStyle);
  int SetSeriesLineWidth(int nIndex, float fWidth);
  int SetSeriesPointSize(int nIndex, float fSize);

  // Grid counts are clamped to 1..10.
  int SetXGridCount(int n);
  int SetZGridCount(int n);
  void SetXValueCount(int n) { m_nXValueCount = n; }
  void SetZValueCount(int n) { m_nRowCount = n; }
  void SetLineWidth(int n) { m_fLineWidth = static_cast<float>(n); }
  void SetPointSize(int n) { m_fPointSize = static_cast<float>(n); }
  void SetXAxisTitle(const CString& strTitle) { m_strTitle[0] = strTitle; }
  void SetYAxisTitle(const CString& strTitle) { m_strTitle[1] = strTitle; }
  void SetZAxisTitle(const CString& strTitle) { m_strTitle[2] = strTitle; }
  // Taken whole only when min < max on every axis; 0 either way.
  int SetAxisRange(float xMin, float xMax, float yMin, float yMax, float zMin, float zMax);
  // The range of the data bounds, or 0..1 on every axis without points; 0.
  int FitAxisRange();

  const std::vector<GRAPH3D_SERIES>& GetSeries() const { return m_series; }
  int GetXGridCount() const { return m_nGrid[0]; }
  int GetZGridCount() const { return m_nGrid[2]; }
  int GetXValueCount() const { return m_nXValueCount; }
  int GetZValueCount() const { return m_nRowCount; }
  float GetLineWidth() const { return m_fLineWidth; }
  float GetPointSize() const { return m_fPointSize; }
  // 0 X, 1 Y, 2 Z.
  const CString& GetAxisTitle(int nAxis) const { return m_strTitle[nAxis]; }
  // xMin, xMax, yMin, yMax, zMin, zMax.
  const float* GetAxisRange() const { return m_fRange; }

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  template <class T>
  int SetSeriesField(int nIndex, T GRAPH3D_SERIES::*pField, T value);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  DECLARE_MESSAGE_MAP()

  std::vector<GRAPH3D_SERIES> m_series;
  float m_fRange[6] = {0, 1, 0, 1, 0, 1};
  float m_fBounds[6] = {};
  int m_bBoundsValid = 0;
  int m_nGrid[3] = {10, 10, 10};
  int m_nXValueCount = 0;
  int m_nRowCount = 0;
  float m_fLineWidth = 1;
  float m_fPointSize = 1;
  CString m_strTitle[3];
};
