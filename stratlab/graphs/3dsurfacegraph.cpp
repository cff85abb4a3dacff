#include "stratlab/graphs/3dsurfacegraph.h"

#include "stratlab/graphs/glfunctions.h"

C3DSurfaceGraph::C3DSurfaceGraph() {
  m_nSurfacePrimitive = GL_TRIANGLE_STRIP;
  m_nPolygonMode = GL_FILL;
}
