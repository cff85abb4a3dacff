#pragma once
// The OpenGL, GLU and WGL functions the three-dimensional graphs call. The chart does not
// link the platform's OpenGL library: the first graph made loads it (and the software
// renderer beneath it) and binds these, so a chart that never shows a 3-D graph never maps
// them.
#include "platform/wingl.h"

// After the platform's headers, whose APIENTRY the OpenGL headers keep.
#include <GL/gl.h>
#include <GL/glu.h>

#define STRATLAB_GL_FUNCTIONS(X)                                                                                  \
  X(ChoosePixelFormat) X(DescribePixelFormat) X(SetPixelFormat) X(SwapBuffers) X(wglCreateContext)              \
  X(wglDeleteContext) X(wglMakeCurrent) X(wglGetCurrentContext) X(wglUseFontBitmapsA) X(gluPerspective)          \
  X(glBegin) X(glCallLists) X(glClear) X(glClearColor) X(glClearDepth) X(glColor3f) X(glDeleteLists)             \
  X(glDisable) X(glEnable) X(glEnd) X(glFinish) X(glGenLists) X(glLineStipple) X(glLineWidth) X(glListBase)      \
  X(glLoadIdentity) X(glMatrixMode) X(glOrtho) X(glPointSize) X(glPolygonMode) X(glPolygonOffset) X(glPopAttrib) \
  X(glPopMatrix) X(glPushAttrib) X(glPushMatrix) X(glRasterPos3f) X(glRotatef) X(glShadeModel) X(glTranslatef)   \
  X(glVertex3f) X(glViewport)

struct GlFunctions {
#define STRATLAB_GL_SLOT(name) decltype(&::name) name = nullptr;
  STRATLAB_GL_FUNCTIONS(STRATLAB_GL_SLOT)
#undef STRATLAB_GL_SLOT
};

// The functions, bound once for the process (the library stays loaded); null when the
// library or one of its functions cannot be found.
const GlFunctions* LoadGlFunctions();
