/*
 * Draws stored records as a rotatable, zoomable OpenGL plot in an MFC child window, either as
 * loose points or as a coloured surface. Callers append records with AddSeries, fill them by index
 * and set or fit the axis ranges; drawing scales those ranges onto a unit cube centred on the
 * origin. The GL context is built in OnCreate and torn down in OnDestroy, and sizing, dragging and
 * painting do no GL work unless MakeCurrent succeeds. Mouse drags change only angles and field of
 * view and then invalidate, so OnPaint rebuilds the whole picture from the records.
 */
#include "stratlab/graphs/tiv3dgraph.h"

#include <algorithm>
#include <cmath>

#include "legacykit.h"
#include "stratlab/graphs/glfunctions.h"

namespace {

constexpr char kClassName[] = "CTiv3DGraph";
constexpr UINT kFaceString = 60230;
// One display list per character code, from 32 up to 158 (32 + 127 - 1). DrawText relies on the
// same first code to turn a character into its list number.
constexpr int kGlyphFirst = 32, kGlyphCount = 127;
constexpr int kLabelLength = 49;
// Depth limits of the view volume. The cube's corners lie about 0.87 from its centre, so at the
// view distance of 4.5 set in OnCreate they stay between depths 3.63 and 5.37 at any rotation, and
// neither plane cuts them.
constexpr float kNear = 3, kFar = 20;
constexpr float kMinFieldOfView = 10, kMaxFieldOfView = 100;
// A COLORREF holds blue in the high byte and red in the low one, so 0x80FFFF is red 255, green
// 255, blue 128: a light yellow.
constexpr COLORREF kWall = 0x80FFFF, kGridGrey = 0x808080;

// Grid counts are used as divisors when labels and grid lines are placed, so the lower limit of 1
// matters: 0 becomes 1, and 25 becomes 10.
int ClampGrid(int n) { return std::clamp(n, 1, 10); }

// The colour scales of ColorForValue, as their tables list them.
constexpr COLORREF kMixedScale[32] = {
    0x01019E, 0x0202C0, 0x1205C0, 0x1407C2, 0x190CC8, 0x2914C8, 0x3E22CC, 0x512ED4, 0x6837D8, 0x7A44DC, 0x894EE0,
    0xA05BE6, 0xB567EC, 0xD576F0, 0xE583F4, 0xF68EF5, 0xEE77E7, 0xEE77E7, 0xEC6CDE, 0xE45CCF, 0xDE4CC1, 0xDE43BF,
    0xDE3EAF, 0xD43195, 0xD03083, 0xCE296F, 0xCA2259, 0xC61740, 0xC2122B, 0xBE0C1D, 0xB40617, 0x940404};
constexpr COLORREF kPositiveScale[16] = {0x9292FA, 0x8686FA, 0x7979F6, 0x6B6BF0, 0x5E5EEC, 0x5252E4,
                                         0x4646DE, 0x3939D6, 0x2F2FCE, 0x2626C2, 0x2914C8, 0x1E1EB8,
                                         0x1515B0, 0x0D0DAA, 0x0606A4, 0x01019E};
constexpr COLORREF kNegativeScale[16] = {0xF8B0B0, 0xF8A0A0, 0xF29191, 0xEC8383, 0xE87676, 0xE06868,
                                         0xD65B5B, 0xCE5050, 0xC84444, 0xBE3939, 0xB62E2E, 0xAE2424,
                                         0xA61B1B, 0xA01212, 0x9C0A0A, 0x940404};

// A rotation (left button) or a zoom (right button) starts at the press with the mouse
// captured, and ends at the release with the graph drawn again.
void BeginMouseDrag(CWnd& graph, int& bDragging, CPoint& ptFrom, CPoint point) {
  bDragging = 1;
  ptFrom = point;
  // Capture keeps move and release messages coming when the pointer leaves the window, so the
  // release still reaches EndMouseDrag and clears the flag.
  graph.SetCapture();
}

void EndMouseDrag(CWnd& graph, int& bDragging) {
  bDragging = 0;
  ::ReleaseCapture();
  // No background erase is requested, because OnPaint clears the whole buffer itself.
  graph.Invalidate(FALSE);
}

}  // namespace

BEGIN_MESSAGE_MAP(CTiv3DGraph, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CTiv3DGraph::CTiv3DGraph() : m_nSurfacePrimitive(GL_POINTS), m_nPolygonMode(GL_LINE) {
  m_font.CreateFont(12, 0, 0, 0, FW_THIN, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                    legacykit::LoadResString(kFaceString));
}

CTiv3DGraph::~CTiv3DGraph() {
  // The window has to go while the object is still a CTiv3DGraph. In the CWnd destructor the
  // message map would already be the base one, and OnDestroy would not run to free the context and
  // the DC.
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL CTiv3DGraph::Create(const RECT& rect, CWnd* pParent, UINT nID) {
  HINSTANCE instance = AfxGetInstanceHandle();
  WNDCLASS wc{};
  // The class is registered once per module instance; later graphs find it here and go straight on
  // to creating the window. DefWindowProc is enough as the procedure because MFC subclasses the
  // window during creation and routes messages through the message map.
  if (!::GetClassInfo(instance, kClassName, &wc)) {
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ::DefWindowProc;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kClassName;
    if (!AfxRegisterClass(&wc)) return FALSE;
  }
  return CWnd::Create(kClassName, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_BORDER | WS_TABSTOP, rect, pParent,
                      nID);
}

BOOL CTiv3DGraph::PreCreateWindow(CREATESTRUCT& cs) {
  // Windows requires both clip styles on a window that OpenGL draws to; without them
  // SetPixelFormat can fail.
  cs.style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  return CWnd::PreCreateWindow(cs);
}

// ---- Records and ranges ------------------------------------------------------------------

int CTiv3DGraph::AddSeries() {
  // Each record holds a single point with its own colours and style. The return value is a status,
  // not an index: the new record's index is the number of records before the call.
  m_series.emplace_back();
  return 0;
}

int CTiv3DGraph::RemoveAllSeries() {
  m_series.clear();
  // The bounds only ever widen while points are added, so this reset is what lets the next set of
  // points start a fresh range.
  m_bBoundsValid = 0;
  std::fill(std::begin(m_bAxisBounds), std::end(m_bAxisBounds), 0);
  return 0;
}

// Stores the point and widens the bounds that FitAxisRange uses. Returns 1 and changes nothing
// when no record has this index. A non-finite coordinate is still stored, but it leaves its axis
// bounds alone.
int CTiv3DGraph::AddSeriesPoint(float x, float y, float z, int nIndex) {
  if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_series.size()) return 1;
  const float v[3] = {x, y, z};
  for (int axis = 0; axis < 3; ++axis) {
    // A result that is not available (the most negative double, -inf as a float) would
    // stretch the range to infinity and leave nothing drawable.
    if (!std::isfinite(v[axis])) continue;
    // Bounds go outwards to whole numbers: 2.3 gives 2 to 3, and a following 5.1 widens that to 2
    // to 6. The first finite value on an axis replaces whatever the bounds held before.
    const float low = std::floor(v[axis]), high = std::ceil(v[axis]);
    const bool first = !m_bBoundsValid && !m_bAxisBounds[axis];
    m_fBounds[2 * axis] = first ? low : std::min(m_fBounds[2 * axis], low);
    m_fBounds[2 * axis + 1] = first ? high : std::max(m_fBounds[2 * axis + 1], high);
    m_bAxisBounds[axis] = 1;
  }
  // Fitting needs a finite value on all three axes, though these may come from different points.
  m_bBoundsValid = m_bAxisBounds[0] && m_bAxisBounds[1] && m_bAxisBounds[2];
  GRAPH3D_SERIES& s = m_series[static_cast<size_t>(nIndex)];
  s.x = x, s.y = y, s.z = z;
  s.hasPoint = 1;
  return 0;
}

template <class T>
int CTiv3DGraph::SetSeriesField(int nIndex, T GRAPH3D_SERIES::*pField, T value) {
  // Shared by the setters below, which differ only in the member they pass. An index outside the
  // records returns 1 and writes nothing.
  if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_series.size()) return 1;
  m_series[static_cast<size_t>(nIndex)].*pField = value;
  return 0;
}

int CTiv3DGraph::SetSeriesLineColor(int nIndex, COLORREF clr) {
  return SetSeriesField(nIndex, &GRAPH3D_SERIES::lineColor, clr);
}
int CTiv3DGraph::SetSeriesPointColor(int nIndex, COLORREF clr) {
  return SetSeriesField(nIndex, &GRAPH3D_SERIES::pointColor, clr);
}
int CTiv3DGraph::SetSeriesStyle(int nIndex, int nStyle) {
  return SetSeriesField(nIndex, &GRAPH3D_SERIES::style, nStyle);
}
int CTiv3DGraph::SetSeriesLineWidth(int nIndex, float fWidth) {
  return SetSeriesField(nIndex, &GRAPH3D_SERIES::lineWidth, fWidth);
}
int CTiv3DGraph::SetSeriesPointSize(int nIndex, float fSize) {
  return SetSeriesField(nIndex, &GRAPH3D_SERIES::pointSize, fSize);
}

int CTiv3DGraph::SetXGridCount(int n) {
  m_nGrid[0] = ClampGrid(n);
  return 0;
}

int CTiv3DGraph::SetZGridCount(int n) {
  m_nGrid[2] = ClampGrid(n);
  return 0;
}

int CTiv3DGraph::SetAxisRange(float xMin, float xMax, float yMin, float yMax, float zMin, float zMax) {
  // The six limits are taken together or not at all. Requiring each minimum to be below its
  // maximum keeps the divisor in Vertex from being zero; a refused range leaves the old one in
  // place and still returns 0.
  if (xMin < xMax && yMin < yMax && zMin < zMax) {
    const float range[6] = {xMin, xMax, yMin, yMax, zMin, zMax};
    std::copy(std::begin(range), std::end(range), m_fRange);
  }
  return 0;
}

int CTiv3DGraph::FitAxisRange() {
  // Whole-number points that all share one value on an axis give equal bounds there, for example 3
  // to 3, which SetAxisRange refuses, so the previous range stays. Without bounds on all axes the
  // range becomes 0 to 1.
  if (m_bBoundsValid)
    return SetAxisRange(m_fBounds[0], m_fBounds[1], m_fBounds[2], m_fBounds[3], m_fBounds[4], m_fBounds[5]);
  return SetAxisRange(0, 1, 0, 1, 0, 1);
}

// Picks a colour from the value's place in the Y range. A range that crosses zero is cut into 32
// equal steps from the top down; otherwise 16 steps run outwards from zero, not from the nearer
// limit. A value past the last step gets 0, black.
COLORREF CTiv3DGraph::ColorForValue(double v) const {
  const double low = m_fRange[2], high = m_fRange[3];
  if (low < 0 && 0 < high) {
    // For a range of -16 to 16 the step is 1, so 15.5 matches at i = 1 and takes the first entry,
    // while 0 matches at i = 16 and takes the sixteenth. Values above the range also take the
    // first entry.
    const double step = std::fabs(high - low) / 32;
    for (int i = 1; i <= 32; ++i)
      if (v >= high - i * step) return kMixedScale[i - 1];
  } else if (low >= 0) {
    // With a high of 16, the value 3.5 is first covered at i = 4 (4 * 16 / 16) and takes the
    // fourth entry. A range of 8 to 16 therefore starts at the eighth entry.
    for (int i = 1; i <= 16; ++i)
      if (v <= i * std::fabs(high) / 16) return kPositiveScale[i - 1];
  } else if (high <= 0) {
    // Mirror image of the positive case: with a low of -16, the value -3.5 is first reached at i =
    // 4, where the limit is -4.
    for (int i = 1; i <= 16; ++i)
      if (v >= -(i * std::fabs(low) / 16)) return kNegativeScale[i - 1];
  }
  return 0;
}

CString CTiv3DGraph::LabelText(double dValue) const {
  CString text;
  FormatValue(&text, dValue, 1, -1);
  return text.GetLength() > kLabelLength ? text.Left(kLabelLength) : text;
}

std::vector<double> CTiv3DGraph::LabelValues(int nAxis) const {
  std::vector<double> values;
  const int n = m_nGrid[nAxis];
  const float low = m_fRange[2 * nAxis], step = (m_fRange[2 * nAxis + 1] - low) / n;
  // Only every fifth grid line gets a label. A range of 0 to 10 with 10 divisions yields 0, 5 and
  // 10; with fewer than 5 divisions only the low end is labelled.
  for (int i = 0; i <= n; i += 5) values.push_back(low + i * step);
  return values;
}

bool CTiv3DGraph::Inside(const GRAPH3D_SERIES& s) const {
  const float v[3] = {s.x, s.y, s.z};
  for (int axis = 0; axis < 3; ++axis)
    if (!(m_fRange[2 * axis] <= v[axis] && v[axis] <= m_fRange[2 * axis + 1])) return false;
  return s.hasPoint != 0;
}

void CTiv3DGraph::Vertex(const GRAPH3D_SERIES& s) const {
  // Maps the axis range onto -0.5 to 0.5: in a range of 0 to 10, the value 7.5 becomes 0.25.
  // Callers check Inside first, which keeps vertices within the cube.
  const auto cube = [this](float v, int axis) {
    return (v - m_fRange[2 * axis]) / (m_fRange[2 * axis + 1] - m_fRange[2 * axis]) - 0.5f;
  };
  m_gl->glVertex3f(cube(s.x, 0), cube(s.y, 1), cube(s.z, 2));
}

void CTiv3DGraph::Color(COLORREF clr) const {
  m_gl->glColor3f(GetRValue(clr) / 255.0f, GetGValue(clr) / 255.0f, GetBValue(clr) / 255.0f);
}

// ---- The window and its context -----------------------------------------------------------

bool CTiv3DGraph::MakeCurrent() { return m_gl && m_hRC && m_hDC && m_gl->wglMakeCurrent(m_hDC, m_hRC); }

// Needs the context to be current. It leaves the matrix mode on GL_MODELVIEW, which OnPaint counts
// on when it pushes and rotates. A zero height takes an aspect of 1 to avoid dividing by zero.
void CTiv3DGraph::SetPerspective(int cx, int cy) {
  m_gl->glMatrixMode(GL_PROJECTION);
  m_gl->glLoadIdentity();
  m_gl->gluPerspective(m_fFieldOfView, cy == 0 ? 1.0 : static_cast<double>(cx) / cy, kNear, kFar);
  m_gl->glMatrixMode(GL_MODELVIEW);
  m_gl->glViewport(0, 0, cx, cy);
}

int CTiv3DGraph::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  m_hDC = ::GetDC(m_hWnd);
  m_gl = LoadGlFunctions();
  // From here on a failed step returns 0 rather than -1: the window still exists, but with no
  // usable context MakeCurrent fails and painting draws nothing.
  if (m_gl == nullptr) return 0;
  PIXELFORMATDESCRIPTOR pfd{};
  pfd.nSize = sizeof pfd;
  pfd.nVersion = 1;
  pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_DRAW_TO_BITMAP | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER | PFD_STEREO_DONTCARE;
  pfd.iPixelType = PFD_TYPE_RGBA;
  pfd.cColorBits = 32;
  pfd.cRedBits = 8;
  pfd.cRedShift = 16;
  pfd.cGreenBits = 8;
  pfd.cGreenShift = 8;
  pfd.cBlueBits = 8;
  pfd.cAccumBits = 64;
  pfd.cAccumRedBits = pfd.cAccumGreenBits = pfd.cAccumBlueBits = 16;
  pfd.cDepthBits = 32;
  pfd.cStencilBits = 8;
  pfd.iLayerType = PFD_MAIN_PLANE;
  m_nPixelFormat = m_gl->ChoosePixelFormat(m_hDC, &pfd);
  if (m_nPixelFormat == 0) {
    m_nPixelFormat = 1;
    if (m_gl->DescribePixelFormat(m_hDC, m_nPixelFormat, sizeof pfd, &pfd) == 0) return 0;
  }
  // The pixel format must be set before the context is created, and Windows lets a window's format
  // be set only once.
  if (!m_gl->SetPixelFormat(m_hDC, m_nPixelFormat, &pfd)) return 0;
  m_hRC = m_gl->wglCreateContext(m_hDC);
  if (!MakeCurrent()) return 0;
  m_gl->glClearDepth(1.0);
  m_gl->glEnable(GL_DEPTH_TEST);
  m_fViewDistance = 4.5f;
  m_gl->glMatrixMode(GL_PROJECTION);
  m_gl->glLoadIdentity();
  if (m_nProjection == 1) {
    m_gl->glOrtho(-1, 1, -1, 1, kNear, kFar);
  } else {
    GetClientRect(&m_rcClient);
    m_gl->gluPerspective(m_fFieldOfView, m_rcClient.Height() == 0 ? 1.0 : double(m_rcClient.Width()) / m_rcClient.Height(),
                   kNear, kFar);
  }
  m_gl->glMatrixMode(GL_MODELVIEW);
  return 0;
}

void CTiv3DGraph::OnDestroy() {
  // The order matters: the context is released from the thread, then deleted, and the DC is given
  // back while the window still exists. Clearing both handles makes any later MakeCurrent fail.
  if (m_gl && m_gl->wglGetCurrentContext()) m_gl->wglMakeCurrent(nullptr, nullptr);
  if (m_hRC) m_gl->wglDeleteContext(m_hRC);
  m_hRC = nullptr;
  if (m_font.GetSafeHandle()) m_font.DeleteObject();
  m_series.clear();
  if (m_hDC) ::ReleaseDC(m_hWnd, m_hDC);
  m_hDC = nullptr;
  CWnd::OnDestroy();
}

void CTiv3DGraph::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  m_rcClient.SetRect(0, 0, cx, cy);
  if (MakeCurrent()) SetPerspective(cx, cy);
}

// ---- Mouse --------------------------------------------------------------------------------

void CTiv3DGraph::OnLButtonDown(UINT nFlags, CPoint point) {
  BeginMouseDrag(*this, m_bRotating, m_ptRotate, point);
  CWnd::OnLButtonDown(nFlags, point);
}

void CTiv3DGraph::OnLButtonUp(UINT nFlags, CPoint point) {
  EndMouseDrag(*this, m_bRotating);
  CWnd::OnLButtonUp(nFlags, point);
}

void CTiv3DGraph::OnRButtonDown(UINT nFlags, CPoint point) {
  BeginMouseDrag(*this, m_bZooming, m_ptZoom, point);
  CWnd::OnRButtonDown(nFlags, point);
}

void CTiv3DGraph::OnRButtonUp(UINT nFlags, CPoint point) {
  EndMouseDrag(*this, m_bZooming);
  CWnd::OnRButtonUp(nFlags, point);
}

void CTiv3DGraph::OnMouseMove(UINT nFlags, CPoint point) {
  if (m_bZooming) {
    if (point == m_ptZoom) return;
    const float before = m_fFieldOfView;
    // Integer division gives one degree per three pixels: dragging up 10 pixels widens the view by
    // 3 degrees, which makes the cube look smaller. A step that would leave 10 to 100 is undone,
    // so 99 plus 2 stays at 99.
    m_fFieldOfView += static_cast<float>((m_ptZoom.y - point.y) / 3);
    m_ptZoom = point;
    if (m_fFieldOfView < kMinFieldOfView || m_fFieldOfView > kMaxFieldOfView) {
      m_fFieldOfView = before;
      return;
    }
  }
  if (m_bRotating) {
    if (point == m_ptRotate) return;
    // Sideways movement turns the cube about Y and vertical movement about X, at two degrees per
    // three pixels in whole degrees: 10 pixels give 20 / 3 = 6.
    m_fRotation[1] += static_cast<float>((2 * (point.x - m_ptRotate.x)) / 3);
    m_fRotation[0] += static_cast<float>((2 * (point.y - m_ptRotate.y)) / 3);
    m_ptRotate = point;
  }
  if (m_bZooming || m_bRotating) {
    if (MakeCurrent()) SetPerspective(m_rcClient.Width(), m_rcClient.Height());
    Invalidate(FALSE);
  }
  CWnd::OnMouseMove(nFlags, point);
}

// ---- Painting -----------------------------------------------------------------------------

void CTiv3DGraph::OnPaint() {
  // Constructed before the context check so that the update region is validated even when nothing
  // can be drawn; otherwise Windows would keep sending WM_PAINT.
  CPaintDC dc(this);
  if (!MakeCurrent()) return;
  m_nGlyphBase = m_gl->glGenLists(kGlyphCount);
  CFont* oldFont = dc.SelectObject(&m_font);
  // Builds the glyph lists from the font selected in this DC, so the selection has to come first.
  // The lists live only for this paint: DrawScene uses them, and they are deleted after the swap.
  m_gl->wglUseFontBitmapsA(dc.GetSafeHdc(), kGlyphFirst, kGlyphCount, m_nGlyphBase);
  m_gl->glClearColor(GetRValue(m_clrBack) / 255.0f, GetGValue(m_clrBack) / 255.0f, GetBValue(m_clrBack) / 255.0f, 1.0f);
  m_gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  m_gl->glPushMatrix();
  // GL applies the last call to the vertices first, so the cube is rotated about its own centre
  // and then moved away from the eye.
  m_gl->glTranslatef(0, 0, -m_fViewDistance);
  m_gl->glRotatef(m_fRotation[0], 1, 0, 0);
  m_gl->glRotatef(m_fRotation[1], 0, 1, 0);
  m_gl->glRotatef(m_fRotation[2], 0, 0, 1);
  DrawScene();
  m_gl->glPopMatrix();
  m_gl->glFinish();
  m_gl->SwapBuffers(dc.GetSafeHdc());
  m_gl->glDeleteLists(m_nGlyphBase, kGlyphCount);
  dc.SelectObject(oldFont);
}

void CTiv3DGraph::DrawScene() {
  // A row count below 1 has no rows to build a surface from: the plain points show.
  const bool surface = m_nRowCount >= 1 && static_cast<int>(m_series.size()) > m_nRowCount;
  DrawAxisLabels();
  // Filled polygons are pushed slightly back in depth, so that grid and mesh lines lying in the
  // same plane are not lost to depth fighting. It is switched off again once the fills are drawn.
  m_gl->glEnable(GL_POLYGON_OFFSET_FILL);
  m_gl->glPolygonOffset(1, 1);
  DrawFrame();
  if (surface) {
    DrawSurface();
    m_gl->glDisable(GL_POLYGON_OFFSET_FILL);
    DrawGrid();
    if (m_nSurfacePrimitive == GL_TRIANGLE_STRIP) DrawMesh();
  } else {
    m_gl->glDisable(GL_POLYGON_OFFSET_FILL);
    DrawPoints();
    DrawGrid();
  }
}

void CTiv3DGraph::DrawText(const CString& strText) {
  m_gl->glPushAttrib(GL_LIST_BIT);
  // Offsetting the base lets character codes serve directly as list numbers: "A" is 65 and calls
  // the list at glyph base + 33. The attribute push and pop restore the previous base.
  m_gl->glListBase(m_nGlyphBase - kGlyphFirst);
  m_gl->glCallLists(strText.GetLength(), GL_UNSIGNED_BYTE, strText.GetString());
  m_gl->glPopAttrib();
}

void CTiv3DGraph::DrawAxisLabels() {
  for (int axis = 0; axis < 3; ++axis) {
    const int n = m_nGrid[axis];
    // The colour must be set before glRasterPos3f, which latches the current colour for the
    // bitmaps that follow.
    Color(m_clrAxis[axis]);
    int i = 0;
    for (double value : LabelValues(axis)) {
      const float at = static_cast<float>(i) / n - 0.5f;
      if (axis == 0) m_gl->glRasterPos3f(at, 0.5f, -0.5f);
      if (axis == 1) m_gl->glRasterPos3f(-0.5f, at, 0.5f);
      if (axis == 2) m_gl->glRasterPos3f(0.5f, -0.5f, at);
      DrawText(LabelText(value));
      // Has to advance by the same 5 as LabelValues, or the captions would drift away from their
      // grid positions.
      i += 5;
    }
  }
  Color(m_clrAxis[0]);
  m_gl->glRasterPos3f(0, 0.6f, -0.5f);
  DrawText("X");
  Color(m_clrAxis[1]);
  m_gl->glRasterPos3f(-0.6f, 0, 0.5f);
  DrawText("Y");
  Color(m_clrAxis[2]);
  m_gl->glRasterPos3f(-0.5f, 0.6f, 0);
  DrawText("Z");
}

void CTiv3DGraph::DrawFrame() {
  constexpr float h = 0.5f;
  m_gl->glLineWidth(1);
  // Both parts form one continuous strip: the X part traces three sides of the back wall, the
  // first Z vertex closes its left side, and the rest runs round the floor.
  m_gl->glBegin(GL_LINE_STRIP);
  Color(m_clrAxis[0]);
  const float xPart[6][3] = {{-h, -h, -h}, {h, -h, -h}, {h, -h, -h}, {h, h, -h}, {h, h, -h}, {-h, h, -h}};
  for (const auto& v : xPart) m_gl->glVertex3f(v[0], v[1], v[2]);
  Color(m_clrAxis[2]);
  const float zPart[7][3] = {{-h, -h, -h}, {-h, -h, h}, {-h, -h, h}, {h, -h, h}, {h, -h, h}, {h, -h, h}, {h, -h, -h}};
  for (const auto& v : zPart) m_gl->glVertex3f(v[0], v[1], v[2]);
  m_gl->glEnd();
  Color(kWall);
  m_gl->glBegin(GL_QUADS);
  m_gl->glVertex3f(-h, -h, -h);
  m_gl->glVertex3f(-h, h, -h);
  m_gl->glVertex3f(-h, h, h);
  m_gl->glVertex3f(-h, -h, h);
  m_gl->glEnd();
}

void CTiv3DGraph::DrawGrid() {
  constexpr float h = 0.5f;
  m_gl->glLineWidth(1);
  m_gl->glEnable(GL_LINE_STIPPLE);
  m_gl->glLineStipple(1, 0x5555);
  Color(kGridGrey);
  m_gl->glBegin(GL_LINES);
  // Each pass draws a pair of lines that meet at an edge, here on the back wall and the floor.
  // With 4 divisions they lie at -0.5, -0.25, 0 and 0.25; the far edge at 0.5 gets none.
  for (int i = 0; i < m_nGrid[0]; ++i) {
    const float a = static_cast<float>(i) / m_nGrid[0] - h;
    m_gl->glVertex3f(a, -h, -h), m_gl->glVertex3f(a, h, -h);
    m_gl->glVertex3f(a, -h, -h), m_gl->glVertex3f(a, -h, h);
  }
  for (int j = 0; j < m_nGrid[1]; ++j) {
    const float b = static_cast<float>(j) / m_nGrid[1] - h;
    m_gl->glVertex3f(-h, b, -h), m_gl->glVertex3f(h, b, -h);
    m_gl->glVertex3f(-h, b, -h), m_gl->glVertex3f(-h, b, h);
  }
  for (int k = 0; k < m_nGrid[2]; ++k) {
    const float c = static_cast<float>(k) / m_nGrid[2] - h;
    m_gl->glVertex3f(-h, -h, c), m_gl->glVertex3f(h, -h, c);
    m_gl->glVertex3f(-h, -h, c), m_gl->glVertex3f(-h, h, c);
  }
  m_gl->glEnd();
  m_gl->glDisable(GL_LINE_STIPPLE);
  m_gl->glLineWidth(1);
}

void CTiv3DGraph::DrawPoints() {
  // GL does not accept a size change between glBegin and glEnd, so one size serves the whole
  // batch, while the colour may change per vertex.
  m_gl->glPointSize(m_fPointSize);
  m_gl->glBegin(GL_POINTS);
  for (const GRAPH3D_SERIES& s : m_series) {
    if (!Inside(s)) continue;
    Color(s.pointColor);
    Vertex(s);
  }
  m_gl->glEnd();
  m_gl->glPointSize(1);
}

// Treats the records as consecutive runs of m_nRowCount and draws one cell per record that has a
// neighbour in its run and in the next. With runs of 3 and 9 records, record 0 makes the cell 0,
// 3, 1, 4, and record 4 makes the last one, 4, 7, 5, 8.
void CTiv3DGraph::DrawSurface() {
  const int n = static_cast<int>(m_series.size()), rows = m_nRowCount;
  if (rows < 1) return;
  m_gl->glEnable(GL_DEPTH_TEST);
  m_gl->glPolygonMode(GL_FRONT_AND_BACK, m_nPolygonMode);
  m_gl->glShadeModel(GL_SMOOTH);
  for (int i = 0; i <= n - 2; ++i) {
    if (i > n - rows - 1 || i + rows + 1 > n - 1) break;  // the fourth corner would not exist
    const GRAPH3D_SERIES& a = m_series[static_cast<size_t>(i)];
    // The last record of a run is skipped, because i + 1 already belongs to the next run and the
    // cell would wrap across the surface.
    if (i % rows == rows - 1 || !a.hasPoint) continue;
    const GRAPH3D_SERIES& b = m_series[static_cast<size_t>(i + rows)];
    const GRAPH3D_SERIES& c = m_series[static_cast<size_t>(i + 1)];
    const GRAPH3D_SERIES& d = m_series[static_cast<size_t>(i + rows + 1)];
    m_gl->glBegin(m_nSurfacePrimitive);
    // The order a, b, c, d suits a triangle strip, giving triangles a-b-c and b-c-d. The first
    // three corners share the colour of a's Y value and d has its own, so smooth shading blends
    // between them. If a is out of range the whole cell stays empty.
    if (Inside(a)) {
      Color(ColorForValue(a.y));
      for (const GRAPH3D_SERIES* corner : {&a, &b, &c})
        if (Inside(*corner)) Vertex(*corner);
      Color(ColorForValue(d.y));
      if (Inside(d)) Vertex(d);
    }
    m_gl->glEnd();
  }
}

void CTiv3DGraph::DrawMesh() {
  const int n = static_cast<int>(m_series.size()), rows = m_nRowCount;
  if (rows < 1) return;
  for (int i = 0; i <= n - 2; ++i) {
    const GRAPH3D_SERIES& s = m_series[static_cast<size_t>(i)];
    if (!s.hasPoint) continue;
    // Each record is looped with one neighbour in its own run and one in an adjacent run. With
    // runs of 3 and 9 records, record 0 joins 3 and 1; record 2, at the end of a run, joins 5 and
    // 4; record 6, in the last run, joins 7 and 4.
    int first = i + rows, second = i + 1;
    if (i % rows == rows - 1) {
      second = i + rows - 1;
    } else if (i >= n - rows) {
      first = i + 1;
      second = i + 1 - rows;
    }
    Color(s.lineColor);
    m_gl->glLineWidth(1);
    m_gl->glBegin(GL_LINE_LOOP);
    // A short last row leaves a neighbour past the records: the mesh ends there.
    if (first < 0 || first > n - 1 || second < 0 || second > n - 1) {
      // The open glBegin must be closed before leaving the loop, or the GL calls that follow would
      // be invalid.
      m_gl->glEnd();
      break;
    }
    for (int k : {i, first, second})
      if (Inside(m_series[static_cast<size_t>(k)])) Vertex(m_series[static_cast<size_t>(k)]);
    m_gl->glEnd();
  }
  m_gl->glLineWidth(1);
}
