// The three-dimensional report graph's stand-in.
#include "stratlab/graphs/tiv3dgraph.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr char kClassName[] = "CTiv3DGraph";

int ClampGrid(int n) { return std::clamp(n, 1, 10); }

}  // namespace

BEGIN_MESSAGE_MAP(CTiv3DGraph, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CTiv3DGraph::~CTiv3DGraph() {
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL CTiv3DGraph::Create(const RECT& rect, CWnd* pParent, UINT nID) {
  HINSTANCE instance = AfxGetInstanceHandle();
  WNDCLASS wc{};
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
  cs.style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  return CWnd::PreCreateWindow(cs);
}

int CTiv3DGraph::AddSeries() {
  m_series.emplace_back();
  return 0;
}

int CTiv3DGraph::RemoveAllSeries() {
  m_series.clear();
  m_bBoundsValid = 0;
  return 0;
}

int CTiv3DGraph::AddSeriesPoint(float x, float y, float z, int nIndex) {
  if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_series.size()) return 1;
  const float v[3] = {x, y, z};
  for (int axis = 0; axis < 3; ++axis) {
    const float low = std::floor(v[axis]), high = std::ceil(v[axis]);
    m_fBounds[2 * axis] = m_bBoundsValid ? std::min(m_fBounds[2 * axis], low) : low;
    m_fBounds[2 * axis + 1] = m_bBoundsValid ? std::max(m_fBounds[2 * axis + 1], high) : high;
  }
  m_bBoundsValid = 1;
  GRAPH3D_SERIES& s = m_series[static_cast<size_t>(nIndex)];
  s.x = x, s.y = y, s.z = z;
  s.hasPoint = 1;
  return 0;
}

template <class T>
int CTiv3DGraph::SetSeriesField(int nIndex, T GRAPH3D_SERIES::*pField, T value) {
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
  if (xMin < xMax && yMin < yMax && zMin < zMax) {
    const float range[6] = {xMin, xMax, yMin, yMax, zMin, zMax};
    std::copy(std::begin(range), std::end(range), m_fRange);
  }
  return 0;
}

int CTiv3DGraph::FitAxisRange() {
  if (m_bBoundsValid)
    return SetAxisRange(m_fBounds[0], m_fBounds[1], m_fBounds[2], m_fBounds[3], m_fBounds[4], m_fBounds[5]);
  return SetAxisRange(0, 1, 0, 1, 0, 1);
}

void CTiv3DGraph::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(client, RGB(255, 255, 255));
  CRect frame = client;
  frame.DeflateRect(4, 4);
  dc.Draw3dRect(frame, RGB(0, 0, 0), RGB(0, 0, 0));
  CString count;
  count.Format("%d", static_cast<int>(m_series.size()));
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(0, 0, 0));
  dc.DrawText(count, frame, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}
