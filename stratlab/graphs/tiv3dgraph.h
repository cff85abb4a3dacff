#pragma once
// The three-dimensional report graph: a child window that draws a cloud of points inside a
// unit cube with OpenGL (the platform's WGL, rendered in software): a frame in the x and z
// axis colours, a light yellow wall at x = -1/2, a dotted grid on the back wall, the floor and
// the side wall, value labels on three edges and the letters X, Y and Z, then either the
// plain points or what a subclass builds from them in DrawSurface (a surface, lines or
// coloured points). The left button turns the cube, the right one zooms.
//
// Points are kept in insertion order; with row count R, points 0..R-1 are the first row
// (the second parameter along z), the next R the second row (the first parameter along x).
// A point maps into the cube by u = (v - min) / (max - min) - 1/2 on each axis, with the
// axis range; it is drawn only when min <= v <= max on all three axes. With no more points
// than one row, or a row count below 1, the graph draws the plain points view.
//
// The rendering context is made current at every paint and before every other OpenGL call,
// so several graphs can live side by side. The first graph made loads the platform's OpenGL
// library (glfunctions.h); without it, a pixel format or a context the window stays undrawn. The graph does not repaint when its points or ranges change: its owner
// invalidates it.
#include <vector>

#include "platform/afxwin.h"
#include "stratlab/series/reportvalue.h"
#include "stratlab/shell/module.h"

// One plotted point and its attributes; a record without a point is never drawn. Style,
// line width and point size are kept, not drawn (drawing takes the graph's).
struct GRAPH3D_SERIES {
  int hasPoint = 0;
  COLORREF lineColor = 0x646464;
  COLORREF pointColor = 0x646464;
  int style = 2;
  float lineWidth = 1.0f;
  float pointSize = 5.0f;
  float x = 0, y = 0, z = 0;
};

struct GlFunctions;

class STRATLAB_API CTiv3DGraph : public CWnd, public _ICalcReport {
 public:
  CTiv3DGraph();
  ~CTiv3DGraph() override;
  CTiv3DGraph(const CTiv3DGraph&) = delete;
  CTiv3DGraph& operator=(const CTiv3DGraph&) = delete;

  using CWnd::Create;
  // A visible, bordered child window of the class "CTiv3DGraph"; FALSE when the class
  // cannot be registered or the window made.
  virtual BOOL Create(const RECT& rect, CWnd* pParent, UINT nID);
  // The points as a surface of the graph's primitive and polygon mode: each cell between
  // two neighbouring rows, shaded by the scale colour of its corners' values.
  virtual void DrawSurface();

  // The record functions return 0, or 1 (nothing changed) for an index beyond the records.
  int AddSeries();
  int RemoveAllSeries();
  // Stores the point in record nIndex and widens the data bounds to the whole numbers
  // around it (a coordinate that is no finite number leaves the bounds alone).
  int AddSeriesPoint(float x, float y, float z, int nIndex);
  int SetSeriesLineColor(int nIndex, COLORREF clr);
  int SetSeriesPointColor(int nIndex, COLORREF clr);
  int SetSeriesStyle(int nIndex, int nStyle);
  int SetSeriesLineWidth(int nIndex, float fWidth);
  int SetSeriesPointSize(int nIndex, float fSize);

  // Grid counts are clamped to 1..10; the vertical axis keeps 10.
  int SetXGridCount(int n);
  int SetZGridCount(int n);
  void SetXValueCount(int n) { m_nXValueCount = n; }
  // The row count R.
  void SetZValueCount(int n) { m_nRowCount = n; }
  void SetLineWidth(int n) { m_fLineWidth = static_cast<float>(n); }
  void SetPointSize(int n) { m_fPointSize = static_cast<float>(n); }
  // Kept, not shown: the axes carry the letters X, Y and Z.
  void SetXAxisTitle(const CString& strTitle) { m_strTitle[0] = strTitle; }
  void SetYAxisTitle(const CString& strTitle) { m_strTitle[1] = strTitle; }
  void SetZAxisTitle(const CString& strTitle) { m_strTitle[2] = strTitle; }
  // Taken whole only when min < max on every axis; 0 either way.
  int SetAxisRange(float xMin, float xMax, float yMin, float yMax, float zMin, float zMax);
  // The range of the data bounds, or 0..1 on every axis without points; 0.
  int FitAxisRange();

  // The colour of a value on the scale of the y axis range: the mixed scale of 32 entries
  // (top first) when the range spans 0, else the positive or negative scale of 16 entries
  // (nearest zero first); black when no entry takes the value.
  COLORREF ColorForValue(double v) const;
  // The text of an axis label: the formatted value, cut to 49 characters.
  CString LabelText(double dValue) const;
  // The values an axis (0 x, 1 y, 2 z) is labelled with: every fifth of its grid divisions
  // from the minimum, up to the count.
  std::vector<double> LabelValues(int nAxis) const;

  const std::vector<GRAPH3D_SERIES>& GetSeries() const { return m_series; }
  int GetXGridCount() const { return m_nGrid[0]; }
  int GetYGridCount() const { return m_nGrid[1]; }
  int GetZGridCount() const { return m_nGrid[2]; }
  int GetXValueCount() const { return m_nXValueCount; }
  int GetZValueCount() const { return m_nRowCount; }
  float GetLineWidth() const { return m_fLineWidth; }
  float GetPointSize() const { return m_fPointSize; }
  // 0 X, 1 Y, 2 Z.
  const CString& GetAxisTitle(int nAxis) const { return m_strTitle[nAxis]; }
  // xMin, xMax, yMin, yMax, zMin, zMax.
  const float* GetAxisRange() const { return m_fRange; }
  // Degrees about x, y and z.
  float GetRotation(int nAxis) const { return m_fRotation[nAxis]; }
  float GetFieldOfView() const { return m_fFieldOfView; }
  HGLRC GetRenderingContext() const { return m_hRC; }

 protected:
  // Whether the point of a record is given and lies inside the axis range.
  bool Inside(const GRAPH3D_SERIES& s) const;
  // A record's point as a vertex in cube units.
  void Vertex(const GRAPH3D_SERIES& s) const;
  void Color(COLORREF clr) const;
  bool MakeCurrent();
  void SetPerspective(int cx, int cy);
  void DrawScene();
  void DrawAxisLabels();
  void DrawFrame();
  void DrawGrid();
  void DrawMesh();
  void DrawPoints();
  void DrawText(const CString& strText);

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  template <class T>
  int SetSeriesField(int nIndex, T GRAPH3D_SERIES::*pField, T value);
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

 protected:
  const GlFunctions* m_gl = nullptr;  // bound when the window is made
  int m_nPixelFormat = 0;
  HGLRC m_hRC = nullptr;
  CPoint m_ptZoom{0, 0};
  CPoint m_ptRotate{0, 0};
  int m_bZooming = 0;
  int m_bRotating = 0;
  float m_fRotation[3] = {19, -43, 0};
  float m_fRange[6] = {0, 1, 0, 1, 0, 1};
  float m_fBounds[6] = {};
  float m_fViewDistance = 4.5f;
  float m_fFieldOfView = 20;
  float m_fLineWidth = 1;
  float m_fPointSize = 1;
  unsigned int m_nSurfacePrimitive;  // an OpenGL primitive kind
  unsigned int m_nPolygonMode;       // an OpenGL polygon mode
  COLORREF m_clrBack = 0xFFFFFF;
  COLORREF m_clrAxis[3] = {0x0202DF, 0x00FF00, 0xCE0000};
  int m_nProjection = 1;  // 1 orthographic at creation
  std::vector<GRAPH3D_SERIES> m_series;
  int m_nGrid[3] = {10, 10, 10};
  int m_bBoundsValid = 0;
  int m_bAxisBounds[3] = {};  // per axis: a finite coordinate has been given
  CFont m_font;
  int m_nXValueCount = 0;
  int m_nRowCount = 0;
  CRect m_rcClient;
  CString m_strTitle[3];
  HDC m_hDC = nullptr;
  unsigned int m_nGlyphBase = 0;
};
