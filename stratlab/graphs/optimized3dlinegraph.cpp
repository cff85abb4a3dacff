/*
 * Walks the inherited series once and cuts it into strips by index, so the series must hold its
 * rows one after another.
 */
#include "stratlab/graphs/optimized3dlinegraph.h"

#include "stratlab/graphs/glfunctions.h"
#include "stratlab/graphs/seededcolors.h"

COptimized3DLineGraph::COptimized3DLineGraph() {
  m_nSurfacePrimitive = GL_LINE_STRIP;
  m_nPolygonMode = GL_LINE;
}

void COptimized3DLineGraph::DrawSurface() {
  if (m_nRowCount < 1) return;
  SeededColors colors;
  m_gl->glLineWidth(m_fLineWidth);
  m_gl->glBegin(GL_LINE_STRIP);
  Color(colors.Next(256));
  for (size_t i = 0; i < m_series.size(); ++i) {
    if (i > 0 && i % static_cast<size_t>(m_nRowCount) == 0) {
      m_gl->glEnd();
      m_gl->glBegin(GL_LINE_STRIP);
      Color(colors.Next(256));
    }
    // A point outside the range is skipped without ending the strip, so its neighbours are joined
    // directly.
    if (Inside(m_series[i])) Vertex(m_series[i]);
  }
  m_gl->glEnd();
  m_gl->glLineWidth(1);
}
