#include "stratlab/graphs/optimized3dlinegraph.h"

#include "platform/wingl.h"
#include "stratlab/graphs/seededcolors.h"

#include <GL/gl.h>

COptimized3DLineGraph::COptimized3DLineGraph() {
  m_nSurfacePrimitive = GL_LINE_STRIP;
  m_nPolygonMode = GL_LINE;
}

void COptimized3DLineGraph::DrawSurface() {
  if (m_nRowCount < 1) return;
  SeededColors colors;
  glLineWidth(m_fLineWidth);
  glBegin(GL_LINE_STRIP);
  Color(colors.Next(256));
  for (size_t i = 0; i < m_series.size(); ++i) {
    if (i > 0 && i % static_cast<size_t>(m_nRowCount) == 0) {
      glEnd();
      glBegin(GL_LINE_STRIP);
      Color(colors.Next(256));
    }
    if (Inside(m_series[i])) Vertex(m_series[i]);
  }
  glEnd();
  glLineWidth(1);
}
