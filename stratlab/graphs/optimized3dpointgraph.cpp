#include "stratlab/graphs/optimized3dpointgraph.h"

#include "platform/wingl.h"

#include <GL/gl.h>

COptimized3DPointGraph::COptimized3DPointGraph() {
  m_nSurfacePrimitive = GL_POINTS;
  m_nPolygonMode = GL_LINE;
}

void COptimized3DPointGraph::DrawSurface() {
  glPointSize(m_fPointSize);
  glBegin(GL_POINTS);
  for (const GRAPH3D_SERIES& s : m_series) {
    if (!Inside(s)) continue;
    Color(ColorForValue(s.y));
    Vertex(s);
  }
  glEnd();
  glPointSize(1);
}
