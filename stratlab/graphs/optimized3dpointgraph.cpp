/*
 * Sends the inherited series to GL as one batch of points, then sets the point size back to 1 for
 * later drawing.
 */
#include "stratlab/graphs/optimized3dpointgraph.h"

#include "stratlab/graphs/glfunctions.h"

COptimized3DPointGraph::COptimized3DPointGraph() {
  m_nSurfacePrimitive = GL_POINTS;
  m_nPolygonMode = GL_LINE;
}

void COptimized3DPointGraph::DrawSurface() {
  m_gl->glPointSize(m_fPointSize);
  m_gl->glBegin(GL_POINTS);
  for (const GRAPH3D_SERIES& s : m_series) {
    if (!Inside(s)) continue;
    Color(ColorForValue(s.y));
    Vertex(s);
  }
  m_gl->glEnd();
  m_gl->glPointSize(1);
}
