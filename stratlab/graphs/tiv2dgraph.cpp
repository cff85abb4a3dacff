// The report graph base: window, layout, point positions, scrolling, zooming, value
// tracking, the back buffer and printing. The axis painters are in tiv2dgraph_axes.cpp.
#include "stratlab/graphs/tiv2dgraph.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "legacykit.h"
#include "platform/afxcdlg.h"
#include "stratlab/graphs/graphsteps.h"
#include "stratlab/reports/horzposvaluetipwnd.h"
#include "widgetlegacy/common.h"

namespace {

constexpr char kClassName[] = "CTiv2DGraph";
constexpr UINT kScrollBarId = 8075;
constexpr UINT_PTR kUpdateTimer = 867;
constexpr UINT kCaptionList = 62499;
constexpr UINT kFaceName = 60229;
constexpr UINT kZoomCursor = 559;
constexpr UINT kLineCursor = 10785;

// One flag for the whole process, handed to the class registration by address, since a window
// class has to be registered just once however many graphs are created.
bool g_bClassRegistered = false;

using graphsteps::Trunc;

}  // namespace

// Shared by all graph windows: OnZoom switches it to zooming, and releasing the left button or
// creating another graph sets it back to value tracking.
int CTiv2DGraph::s_nMouseMode = CTiv2DGraph::kModeValue;
// Indexed by s_nMouseMode and loaded once for all graphs. An entry that could not be loaded stays
// null, and OnSetCursor shows the arrow in its place.
HCURSOR CTiv2DGraph::s_hCursors[3] = {};

BEGIN_MESSAGE_MAP(CTiv2DGraph, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_HSCROLL()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_SETCURSOR()
  ON_WM_TIMER()
  ON_WM_DESTROY()
  ON_WM_MOUSEACTIVATE()
  ON_MESSAGE(WM_IDLEUPDATECMDUI, &CTiv2DGraph::OnIdleUpdateCmdUI)
  ON_COMMAND(ID_SCROLL_FEWER_BARS, &CTiv2DGraph::OnWiden)
  ON_COMMAND(ID_SCROLL_MORE_BARS, &CTiv2DGraph::OnNarrow)
  ON_COMMAND(ID_SCROLL_ZOOM, &CTiv2DGraph::OnZoom)
  ON_COMMAND(ID_SCROLL_ZOOM_BACK, &CTiv2DGraph::OnZoomBack)
  ON_UPDATE_COMMAND_UI(ID_SCROLL_FEWER_BARS, &CTiv2DGraph::OnUpdateWiden)
  ON_UPDATE_COMMAND_UI(ID_SCROLL_MORE_BARS, &CTiv2DGraph::OnUpdateNarrow)
  ON_UPDATE_COMMAND_UI(ID_SCROLL_ZOOM, &CTiv2DGraph::OnUpdateZoom)
  ON_UPDATE_COMMAND_UI(ID_SCROLL_ZOOM_BACK, &CTiv2DGraph::OnUpdateZoomBack)
END_MESSAGE_MAP()

CTiv2DGraph::CTiv2DGraph()
    : m_nMargin{},
      m_dSpacing(0),
      m_dSavedSpacing(0),
      m_dBarWidth(0),
      m_dSavedBarWidth(0),
      m_nMonthWidth{},
      m_dScaleFactor(1),
      m_nSavedDC(0),
      m_hCrossPen(nullptr),
      m_hZoomPen(nullptr),
      m_hLinePen(nullptr),
      m_hZoomBrush(nullptr),
      m_ptLastMouse(0, 0),
      m_ptCross(0, 0),
      m_ptZoomAnchor(0, 0),
      m_ptZoomCorner(0, 0),
      m_bDateAxis(1),
      m_nXAxisKind(5),
      m_bHideSeconds(0),
      m_bDragging(0),
      m_nGap{},
      m_pValueTip(nullptr),
      m_bLabelsLeft(0),
      m_bLabelsRight(1),
      m_bZoomArmed(0),
      m_pDataSource(nullptr),
      m_nPointCount(0),
      m_pValues(nullptr),
      m_pPositions(nullptr),
      m_nFirst(0),
      m_nLast(0),
      m_dSummary{},
      m_rcPointInfo(0, 0, 0, 0),
      m_nInfoIndex(-1),
      m_bCrossShown(false),
      m_bZoomShown(false) {
  m_rcClient.SetRectEmpty();
  m_rcPlot.SetRectEmpty();
  m_rcXAxis.SetRectEmpty();
  m_rcLeftAxis.SetRectEmpty();
  m_rcRightAxis.SetRectEmpty();
  // Each range starts inverted, low at DBL_MAX and high at -DBL_MAX, so that the first value
  // folded in by minimum and maximum replaces both ends. Until then the span overflows to
  // infinity, and ValueToY answers with the middle of the area.
  for (auto& range : m_dRange) {
    range[0] = DBL_MAX;
    range[1] = -DBL_MAX;
  }
  m_strCaptions = widgetlegacy::LoadKitString(kCaptionList);
  m_fontBold.CreateFont(-12, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, widgetlegacy::LoadKitString(kFaceName));
}

// The tip goes first and its pointer is cleared, so that the OnDestroy triggered by DestroyWindow
// at the end does not touch it again.
CTiv2DGraph::~CTiv2DGraph() {
  if (m_pValueTip && m_pValueTip->GetSafeHwnd()) m_pValueTip->DestroyWindow();
  m_pValueTip = nullptr;
  FreeZoomHistory();
  FreeMarkerStamps();
  delete[] m_pValues;
  delete[] m_pPositions;
  // The cross pen, zoom pen and zoom brush normally live for one drag; whatever an interrupted
  // drag left behind is released here.
  for (HGDIOBJ object : {static_cast<HGDIOBJ>(m_hCrossPen), static_cast<HGDIOBJ>(m_hZoomPen),
                         static_cast<HGDIOBJ>(m_hLinePen), static_cast<HGDIOBJ>(m_hZoomBrush)})
    if (object) ::DeleteObject(object);
  if (GetSafeHwnd()) DestroyWindow();
}

void CTiv2DGraph::CreateNormalFont() {
  // A CFont that already holds a handle cannot take another, so the old font is deleted first. It
  // must not be selected in a DC at that moment.
  if (m_fontNormal.GetSafeHandle()) m_fontNormal.DeleteObject();
  m_fontNormal.CreateFont(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                          widgetlegacy::LoadKitString(kFaceName));
}

// The history owns its ZoomStep objects, and CPtrArray frees just its own slots, so each step is
// deleted before the array is emptied.
void CTiv2DGraph::FreeZoomHistory() {
  for (INT_PTR i = 0; i < m_arZoom.GetSize(); ++i) delete static_cast<ZoomStep*>(m_arZoom[i]);
  m_arZoom.RemoveAll();
}

// ---- Creation and window messages ---------------------------------------------------------

BOOL CTiv2DGraph::CreateGraphWnd(CWnd* pParent, int nLeft, int nTop, int nRight, int nBottom, UINT nID) {
  if (!graphsteps::RegisterGraphClass(kClassName, &g_bClassRegistered)) return FALSE;
  if (!Create(kClassName, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_BORDER | WS_TABSTOP,
              CRect(nLeft, nTop, nRight, nBottom), pParent, nID))
    return FALSE;
  s_nMouseMode = kModeValue;
  if (!s_hCursors[0]) s_hCursors[0] = ::LoadCursor(nullptr, IDC_ARROW);
  if (HINSTANCE kit = widgetlegacy::GetKitResourceHandle()) {
    if (!s_hCursors[1]) s_hCursors[1] = ::LoadCursor(kit, MAKEINTRESOURCE(kZoomCursor));
    if (!s_hCursors[2]) s_hCursors[2] = ::LoadCursor(kit, MAKEINTRESOURCE(kLineCursor));
  }
  CRect client;
  GetClientRect(&client);
  // Creating the window normally sends WM_SIZE, whose handler already builds the bitmap; this
  // covers the case where none exists yet. The size is at least 1 by 1, because a zero side would
  // yield a monochrome bitmap.
  if (!m_bmpBack.GetSafeHandle()) {
    CClientDC dc(this);
    m_bmpBack.CreateCompatibleBitmap(&dc, std::max(1, client.Width()), std::max(1, client.Height()));
    CDC mem;
    mem.CreateCompatibleDC(&dc);
    CBitmap* old = mem.SelectObject(&m_bmpBack);
    mem.FillSolidRect(0, 0, std::max(1, client.Width()), std::max(1, client.Height()), RGB(255, 255, 255));
    mem.SelectObject(old);
  }
  return TRUE;
}

int CTiv2DGraph::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  // The graph works without its scroll bar: if creation fails here, the other methods find no
  // window handle and skip the bar, while scroll positions stay in m_nFirst and m_nLast.
  if (m_ScrollBar.Create(this)) {
    m_ScrollBar.SetDlgCtrlID(kScrollBarId);
    m_ScrollBar.SetScrollRange(0, 0, FALSE);
    m_ScrollBar.SetScrollPos(0, FALSE);
    m_ScrollBar.ShowWindow(SW_SHOW);
  }
  // Ten times a second OnTimer sends WM_IDLEUPDATECMDUI, which runs the OnUpdate handlers. The
  // buttons therefore follow changes of spacing, point count and zoom history without being told.
  SetTimer(kUpdateTimer, 100, nullptr);
  return 0;
}

void CTiv2DGraph::OnDestroy() {
  KillTimer(kUpdateTimer);
  if (m_pValueTip && m_pValueTip->GetSafeHwnd()) m_pValueTip->DestroyWindow();
  m_pValueTip = nullptr;
  CWnd::OnDestroy();
}

void CTiv2DGraph::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kUpdateTimer) SendMessage(WM_IDLEUPDATECMDUI);
}

LRESULT CTiv2DGraph::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
  UpdateDialogControls(this, TRUE);
  return 0;
}

int CTiv2DGraph::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
  return CWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
}

// m_rcClient has to be current before ResizeBuffer, since the Redraw at its end works from it.
// This can run during window creation, before any data is set, so a Redraw override must cope with
// no points.
void CTiv2DGraph::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  GetClientRect(&m_rcClient);
  if (m_ScrollBar.GetSafeHwnd()) {
    m_ScrollBar.RecalcLayout();
    m_ScrollBar.Invalidate();
  }
  ResizeBuffer(m_rcClient.left, m_rcClient.top, m_rcClient.right, m_rcClient.bottom);
}

// Replaces the back buffer, which loses the old picture. The new bitmap has undefined contents and
// is filled white, then Redraw(0) has the graph drawn again.
void CTiv2DGraph::ResizeBuffer(int nLeft, int nTop, int nRight, int nBottom) {
  CClientDC dc(this);
  if (m_bmpBack.GetSafeHandle()) m_bmpBack.DeleteObject();
  const int width = std::max(1, nRight - nLeft), height = std::max(1, nBottom - nTop);
  m_bmpBack.CreateCompatibleBitmap(&dc, width, height);
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  CBitmap* old = mem.SelectObject(&m_bmpBack);
  mem.FillSolidRect(0, 0, width, height, RGB(255, 255, 255));
  // A bitmap can be selected into one memory DC at a time, so it is released here before Redraw
  // may select it into another.
  mem.SelectObject(old);
  Redraw(0);
}

// The window shows nothing but the back buffer here, so a repaint wipes the cross hair, the zoom
// rectangle and the point info, which are drawn straight onto the window.
void CTiv2DGraph::OnPaint() {
  graphsteps::PaintFromBackBuffer(*this, m_bmpBack);
}

// Sets up a DC that draws into the back buffer, and must be paired with ReleaseMemDC. m_nSavedDC
// holds a single save level and the font and region are members, so two such pairs must not be
// nested.
void CTiv2DGraph::PrepareMemDC(CDC& dc) {
  CClientDC window(this);
  dc.CreateCompatibleDC(&window);
  m_nSavedDC = dc.SaveDC();
  dc.SelectObject(&m_bmpBack);
  dc.SetROP2(R2_COPYPEN);
  // Drawing coordinates start one pixel in from the edge of the bitmap. The overlays set the same
  // origin on the window DC, so that they land on the points as drawn.
  dc.SetViewportOrg(1, 1);
  CreateNormalFont();
  dc.SelectObject(&m_fontNormal);
  if (m_rgnClip.GetSafeHandle()) m_rgnClip.DeleteObject();
  m_rgnClip.CreateRectRgn(0, 0, m_rcClient.right + 1, m_rcClient.bottom + 1);
  // A clip region is taken in device units, so the viewport origin does not shift it. The DC keeps
  // its own copy.
  dc.SelectClipRgn(&m_rgnClip);
  dc.SetBkColor(RGB(255, 255, 255));
  dc.SetTextColor(RGB(0, 0, 0));
  dc.SetBkMode(TRANSPARENT);
  // Starts at -1 because of the viewport origin of 1, so that the first row and column of the
  // bitmap are cleared too.
  dc.FillSolidRect(-1, -1, m_rcClient.Width() + 1, m_rcClient.Height() + 1, RGB(255, 255, 255));
}

// RestoreDC undoes every selection since SaveDC in one step. It has to come first: the font and
// the bitmap must be out of the DC before the font is deleted and the bitmap is used elsewhere.
void CTiv2DGraph::ReleaseMemDC(CDC& dc) {
  dc.RestoreDC(m_nSavedDC);
  dc.DeleteDC();
  if (m_rgnClip.GetSafeHandle()) m_rgnClip.DeleteObject();
  if (m_fontNormal.GetSafeHandle()) m_fontNormal.DeleteObject();
}

// ---- Empty slots ----------------------------------------------------------------------------

void CTiv2DGraph::DrawGraph(CDC*) {}
void CTiv2DGraph::InitGraph() {}
// The calls here pass 0 after a resize or a print, 2 after a change of spacing or zoom and 3 after
// a scroll. The base draws nothing.
void CTiv2DGraph::Redraw(int) {}
void CTiv2DGraph::Reserved108(int) {}
void CTiv2DGraph::Reserved109(int) {}
void CTiv2DGraph::Reserved111(int) {}
void CTiv2DGraph::SetDateAxis(int bDateAxis) { m_bDateAxis = bDateAxis; }
int CTiv2DGraph::GetDateAxis() { return m_bDateAxis; }
void CTiv2DGraph::SetXAxisKind(int nKind) { m_nXAxisKind = nKind; }
int CTiv2DGraph::GetXAxisKind() { return m_nXAxisKind; }
void CTiv2DGraph::SetHideSeconds(int bHide) { m_bHideSeconds = bHide; }
int CTiv2DGraph::GetHideSeconds() { return m_bHideSeconds; }
// Keeps the pointer without taking ownership: the array has to outlive its use by SetPointCount,
// which must be called again when the number of items changes.
void CTiv2DGraph::SetDataSource(CPtrArray* pSource) { m_pDataSource = pSource; }
int CTiv2DGraph::GetGraphKind() { return -1; }
void CTiv2DGraph::BuildPoints() { AllocPositions(); }

// The array is sized by m_nPointCount, so SetPointCount comes first. The searches and
// RecalcPositions run up to that count, hence a changed count needs a new array before any of them
// is called. Positions and keys start at zero.
void CTiv2DGraph::AllocPositions() {
  delete[] m_pPositions;
  m_pPositions = nullptr;
  if (m_nPointCount > 0) m_pPositions = new PointPos[m_nPointCount]();
}

// ---- Layout and positions -----------------------------------------------------------------

void CTiv2DGraph::Layout(CDC* pDC) {
  // The DC must already hold the font used for the labels. Ten digits stand for the widest label:
  // if they measure 70 pixels, a side with labels gets a margin of 75 and one without gets 5.
  const CSize text = pDC->GetTextExtent("9999999999");
  m_nMargin[0] = m_bLabelsLeft ? text.cx + 5 : 5;
  m_nMargin[1] = 5;
  m_nMargin[2] = m_bLabelsRight ? text.cx + 5 : 5;
  // One and a half text lines for the axis labels plus the scroll bar and 5 pixels: with text 14
  // high this is 14 + 7 + 5 = 26 and the height of the bar.
  m_nMargin[3] = text.cy + text.cy / 2 + m_ScrollBar.GetBarHeight() + 5;
  m_rcPlot.SetRect(m_rcClient.left + m_nMargin[0], m_rcClient.top + m_nMargin[1], m_rcClient.right - m_nMargin[2],
                   m_rcClient.bottom - m_nMargin[3]);
  m_rcXAxis.SetRect(m_rcPlot.left, m_rcPlot.bottom, m_rcPlot.right, m_rcClient.bottom);
  m_rcLeftAxis.SetRect(m_rcClient.left, m_rcPlot.top, m_rcPlot.left, m_rcPlot.bottom);
  m_rcRightAxis.SetRect(m_rcPlot.right, m_rcPlot.top, m_rcClient.right, m_rcPlot.bottom);
  MeasureMonthNames(pDC);
}

// Works in page units and leaves no room for the scroll bar. It overwrites the rectangles that the
// mouse code and the screen drawing use, so the window layout has to be computed again after
// printing.
void CTiv2DGraph::LayoutForPrint(CDC* pDC, int nWidth, int nHeight) {
  const CSize text = pDC->GetTextExtent("9999999999");
  m_nMargin[0] = m_bLabelsLeft ? text.cx + 5 : 5;
  m_nMargin[1] = 5;
  m_nMargin[2] = m_bLabelsRight ? text.cx + 5 : 5;
  m_rcPlot.SetRect(m_nMargin[0], 5, m_nMargin[0] + nWidth - m_nMargin[2], nHeight - (text.cy + text.cy / 2));
  m_rcXAxis.SetRect(m_rcPlot.left, m_rcPlot.bottom, m_rcPlot.right, nHeight);
  m_rcLeftAxis.SetRect(m_nMargin[0], m_rcPlot.top, m_nMargin[0], m_rcPlot.bottom);
  m_rcRightAxis.SetRect(m_rcPlot.right, 5, nWidth + m_nMargin[0], m_rcPlot.bottom);
  MeasureMonthNames(pDC);
}

// Bars take three quarters of the spacing, but below a spacing of 3 they are one pixel wide: 4
// gives 3, 2.5 gives 1.
void CTiv2DGraph::SetBarWidthForSpacing() { m_dBarWidth = m_dSpacing < 3 ? 1 : 0.75 * m_dSpacing; }

// Fits all points into the plot, so Layout must have set m_rcPlot. The width is shared by one more
// place than there are points, which leaves room at the ends: 99 points on 600 pixels get a
// spacing of 6.
void CTiv2DGraph::SetPointCount() {
  if (!m_pDataSource) return;
  m_nPointCount = static_cast<int>(m_pDataSource->GetSize());
  m_dSpacing = static_cast<double>(m_rcPlot.right - m_rcPlot.left) / (m_nPointCount + 1);
  // In a window smaller than its margins the plot width is negative; the spacing then stays at 0.
  if (m_dSpacing < 0) m_dSpacing = 0;
  SetBarWidthForSpacing();
  m_nFirst = 0;
  // With no points m_nLast is 0 as well, so the count and not the index pair tells whether there
  // is anything to draw.
  m_nLast = m_nPointCount > 0 ? m_nPointCount - 1 : 0;
}

// Gives every point its x, with m_nFirst at the left edge of the plot, and measures in m_nGap the
// widest stretch in pixels between two successive changes of day, week, month and so on. Must run
// after any change of spacing, first point or plot rectangle.
void CTiv2DGraph::RecalcPositions() {
  std::fill(std::begin(m_nGap), std::end(m_nGap), 0);
  if (!m_pPositions || m_nPointCount <= 0) return;
  m_nFirst = std::clamp(m_nFirst, 0, m_nPointCount - 1);
  const int x0 = m_rcPlot.left + std::max(1, Trunc(m_dSpacing / 2));
  int lastBoundary[kGapCount];
  for (int k = m_nFirst; k < m_nPointCount; ++k) {
    // Reckoned from the first visible point rather than from the previous one, so that rounding
    // does not add up along the axis.
    const int x = x0 + Trunc((k - m_nFirst) * m_dSpacing);
    m_pPositions[k].x = x;
    // The first visible point counts as the starting boundary of each kind; gaps are measured from
    // there to the end of the data, not just to the right edge.
    if (k == m_nFirst) {
      std::fill(std::begin(lastBoundary), std::end(lastBoundary), x);
      continue;
    }
    if (!m_bDateAxis) continue;
    int flags = CompareDateTime(m_pPositions[k].key, m_pPositions[k - 1].key);
    // CompareDateTime compares the day number alone before it looks at the time, so 15 January
    // 09:00 to 15 February 10:00 also reports an hour change. Time gaps count within one day,
    // hence these flags are dropped when the date moved.
    if (flags & (kYearChanged | kMonthChanged | kWeekChanged | kDayChanged))
      flags &= ~(kHourChanged | kMinuteChanged | kSecondChanged);
    // The same step from 15 January to 15 February reports no day change, though the day is new.
    // Larger changes therefore imply the smaller ones, and a year change likewise implies a month
    // change.
    if (flags & (kWeekChanged | kMonthChanged | kYearChanged)) flags |= kDayChanged;
    if (flags & kYearChanged) flags |= kMonthChanged;
    static constexpr int kBits[kGapCount] = {kDayChanged,  kWeekChanged,   kMonthChanged, kYearChanged,
                                             kHourChanged, kMinuteChanged, kSecondChanged};
    for (int g = 0; g < kGapCount; ++g) {
      if (!(flags & kBits[g])) continue;
      // Boundaries of one kind at x 10, 40 and 90 leave a gap of 50. A kind that does not change
      // keeps 0.
      m_nGap[g] = std::max(m_nGap[g], x - lastBoundary[g]);
      lastBoundary[g] = x;
    }
  }
  // Points scrolled out on the left get x values below the first one. The array thus stays in
  // ascending order as a whole, which the binary search in IndexAtX relies on.
  for (int j = 1; j <= m_nFirst; ++j) m_pPositions[m_nFirst - j].x = x0 - Trunc(j * m_dSpacing);
}

// Takes back empty room on the right while points are hidden on the left, as after narrowing. It
// changes m_nFirst but not m_nLast; UpdateScrollBar has to follow for that.
void CTiv2DGraph::FitToView() {
  if (!m_pPositions || m_nPointCount <= 0) return;
  RecalcPositions();
  const int firstX = m_pPositions[0].x, lastX = m_pPositions[m_nPointCount - 1].x;
  if (firstX < m_rcPlot.left && lastX <= m_rcPlot.right) {
    // With the plot ending at 600, a spacing of 10 and the last point at 555, (600 - 5 - 555) / 10
    // moves the first point back by 4. The divisor is at least 1, since the spacing can be below
    // one pixel.
    const int back = (m_rcPlot.right - Trunc(m_dSpacing / 2) - lastX) / std::max(1, Trunc(m_dSpacing));
    if (back > 0) {
      m_nFirst = std::max(0, m_nFirst - back);
      RecalcPositions();
    }
  }
}

// Derives m_nLast from the current positions, so RecalcPositions must have run. The last visible
// point is the one before the first that reaches the right edge, but not before m_nFirst.
void CTiv2DGraph::UpdateScrollBar() {
  if (!m_pPositions || m_nPointCount <= 0) {
    m_nLast = 0;
    if (m_ScrollBar.GetSafeHwnd()) {
      m_ScrollBar.SetScrollRange(0, 0, FALSE);
      m_ScrollBar.SetScrollPos(0, TRUE);
    }
    return;
  }
  m_nLast = m_nPointCount - 1;
  for (int i = m_nFirst; i < m_nPointCount; ++i) {
    if (m_pPositions[i].x >= m_rcPlot.right) {
      m_nLast = std::max(m_nFirst, i - 1);
      break;
    }
  }
  if (!m_ScrollBar.GetSafeHwnd()) return;
  if (m_pPositions[m_nPointCount - 1].x > m_rcPlot.right || m_pPositions[0].x < m_rcPlot.left) {
    // The range ends at the largest useful first index, the count less the visible points: 100
    // points with 20 to 59 visible give 100 + 20 - 59 - 1 = 60. The scroll position is m_nFirst
    // itself, which OnHScroll depends on.
    m_ScrollBar.SetScrollRange(0, std::max(0, m_nPointCount + m_nFirst - m_nLast - 1), FALSE);
    m_ScrollBar.SetScrollPos(m_nFirst, TRUE);
  } else {
    m_ScrollBar.SetScrollRange(0, 0, FALSE);
    m_ScrollBar.SetScrollPos(0, TRUE);
  }
}

// ---- Conversions and searches -------------------------------------------------------------

int CTiv2DGraph::ValueToY(double dValue, double dLow, double dHigh, int, int nTop, int, int nBottom) const {
  // The high value lies 24 pixels below the top and the low value 10 above the bottom, together
  // 34. For an area from 0 to 234 and a range of 0 to 100, the value 75 lands on 25 * 200 / 100 +
  // 24 = 74.
  int h = nBottom - nTop - 34;
  if (h == 0) h = 1;
  // An empty or broken range has no scale: everything sits in the middle of the area.
  const double span = dHigh - dLow;
  if (span == 0 || !std::isfinite(span) || !std::isfinite(dValue)) return std::clamp((nTop + nBottom) / 2, -32768, 32767);
  // The 0.005 lifts a result that rounding left just below a whole pixel, which truncation would
  // otherwise move up by one row.
  const double y = std::trunc((dHigh - dValue) * h / span + nTop + 0.005) + 24;
  // Limited while still a double, because converting one outside the int range is undefined.
  return static_cast<int>(std::clamp(y, -32768.0, 32767.0));
}

// Reverses ValueToY and adds half a unit of the last decimal, so that cutting the value off at
// that many decimals rounds it. With two decimals, row 74 of an area from 0 to 234 and a range of
// 0 to 100 gives 75.005.
double CTiv2DGraph::YToValue(int y, double dLow, double dHigh, int, int nTop, int, int nBottom) const {
  int h = nBottom - nTop - 34;
  if (h == 0) h = 1;
  return dHigh - (dHigh - dLow) * (y - nTop - 24) / h + 5.0 / std::pow(10.0, GetDecimals() + 1);
}

// Binary search over all points, including those scrolled out of view. Returns 0 without points,
// so the caller checks the count. With points at 10, 20 and 30, x 26 ends on the last probe 30,
// which is nearer than 20.
int CTiv2DGraph::IndexAtX(int x) const {
  if (!m_pPositions || m_nPointCount <= 0) return 0;
  int lo = 0, hi = m_nPointCount - 1, probe = 0;
  while (lo <= hi) {
    probe = (lo + hi) / 2;
    const int px = m_pPositions[probe].x;
    if (px == x) return probe;
    if (x < px)
      hi = probe - 1;
    else
      lo = probe + 1;
  }
  // The nearest of the last probe and its neighbours; ties go to the probe, then the left one.
  int best = probe;
  auto distance = [&](int i) { return std::abs(m_pPositions[i].x - x); };
  if (probe > 0 && distance(probe - 1) < distance(best)) best = probe - 1;
  if (probe + 1 < m_nPointCount && distance(probe + 1) < distance(best)) best = probe + 1;
  return best;
}

int CTiv2DGraph::XOfIndex(int nIndex) const {
  if (!m_pPositions || !m_pValues || nIndex < 0 || nIndex >= m_nPointCount) return 0;
  return m_pPositions[nIndex].x;
}

// Holds a drag that leaves the plot to the visible points; IndexAtX alone could answer with one
// that is scrolled out.
int CTiv2DGraph::SnapIndex(int x) const {
  if (x <= m_rcPlot.left) return m_nFirst;
  if (x >= m_rcPlot.right) return m_nLast;
  return IndexAtX(x);
}

namespace {
// A key holds the date as YYYYMMDD, then hhmmss and four more digits. For the date 20240315,
// granularity 0 gives 20240315, 2 gives 202403 and 3 gives 2024; 1 joins the year and the week
// number, and anything else compares the full key.
LONGLONG KeyAtGranularity(LONGLONG key, int granularity) {
  const LONGLONG date = key / 10000000000LL;
  switch (granularity) {
    case 0:
      return date;
    case 1:
      return date / 10000 * 100 + legacykit::GetWeeksFromDateTime(static_cast<LONG>(date));
    case 2:
      return date / 100;
    case 3:
      return date / 10000;
    default:
      return key;
  }
}
}  // namespace

// Needs keys in ascending order. Among several points of the same period it returns whichever the
// search meets first, not the earliest. Without a match it returns a neighbour of the place where
// the key would be, so the caller must compare if it needs an exact hit.
int CTiv2DGraph::FindIndexOfDateTime(LONGLONG llKey, int nGranularity) const {
  if (!m_pPositions || m_nPointCount <= 0) return 0;
  const LONGLONG want = KeyAtGranularity(llKey, nGranularity);
  int lo = 0, hi = m_nPointCount - 1, probe = 0;
  while (lo <= hi) {
    probe = (lo + hi) / 2;
    const LONGLONG have = KeyAtGranularity(m_pPositions[probe].key, nGranularity);
    if (have == want) return probe;
    if (want < have)
      hi = probe - 1;
    else
      lo = probe + 1;
  }
  return probe;
}

// The date parts are compared independently, while day, hour, minute and second form a chain in
// which just the first difference is reported: 09:59:30 to 10:00:00 on one day sets the hour flag
// alone. RecalcPositions fills in what larger changes imply.
int CTiv2DGraph::CompareDateTime(LONGLONG llKey, LONGLONG llPrevious) {
  const LONGLONG d1 = llKey / 10000000000LL, d2 = llPrevious / 10000000000LL;
  const LONGLONG t1 = llKey % 10000000000LL, t2 = llPrevious % 10000000000LL;
  int flags = 0;
  if (d1 / 10000 != d2 / 10000) flags |= kYearChanged;
  if (d1 / 100 % 100 != d2 / 100 % 100) flags |= kMonthChanged;
  if (d1 != d2 &&
      legacykit::GetWeeksFromDateTime(static_cast<LONG>(d1)) != legacykit::GetWeeksFromDateTime(static_cast<LONG>(d2)))
    flags |= kWeekChanged;
  if (d1 % 100 != d2 % 100)
    flags |= kDayChanged;
  else if (t1 / 100000000 != t2 / 100000000)
    flags |= kHourChanged;
  else if (t1 / 1000000 % 100 != t2 / 1000000 % 100)
    flags |= kMinuteChanged;
  else if (t1 / 10000 % 100 != t2 / 10000 % 100)
    flags |= kSecondChanged;
  return flags;
}

// Fields count from 0; an index past the last field gives an empty string.
CString CTiv2DGraph::ExtractField(const CString& strText, int nIndex, char chSeparator) {
  CString field;
  AfxExtractSubString(field, strText, nIndex, chSeparator);
  return field;
}

// ---- Spacing, scrolling and zooming -------------------------------------------------------

void CTiv2DGraph::OnWiden() {
  // The x positions still follow the old spacing until RecalcPositions runs. Widening and
  // narrowing do not cancel exactly: 10 becomes 11 and then 9.9.
  m_dSpacing *= 1.1;
  m_dBarWidth = 0.75 * m_dSpacing;
  Redraw(2);
}

void CTiv2DGraph::OnNarrow() {
  m_dSpacing *= 0.9;
  m_dBarWidth = 0.75 * m_dSpacing;
  Redraw(2);
}

// Nothing is zoomed yet: the next press inside the plot starts the rectangle, and the next release
// ends the mode, whether or not one was drawn.
void CTiv2DGraph::OnZoom() {
  s_nMouseMode = kModeZoom;
  m_bZoomArmed = 1;
}

// Takes the latest step off the history and returns to its points and its value range, so repeated
// calls undo the zooms one by one.
void CTiv2DGraph::OnZoomBack() {
  if (m_arZoom.GetSize() == 0) return;
  auto* step = static_cast<ZoomStep*>(m_arZoom[m_arZoom.GetSize() - 1]);
  m_arZoom.RemoveAt(m_arZoom.GetSize() - 1);
  m_dRange[1][0] = step->low;
  m_dRange[1][1] = step->high;
  m_nFirst = static_cast<int>(step->first);
  m_nLast = static_cast<int>(step->last);
  delete step;
  // The spacing is worked out anew rather than stored, so it suits the plot even if the window was
  // resized since. As in SetPointCount there is one place more than points: 20 to 78 on 600 pixels
  // gives 600 / 60 = 10.
  m_dSpacing = static_cast<double>(m_rcPlot.right - m_rcPlot.left) / (m_nLast - m_nFirst + 2);
  SetBarWidthForSpacing();
  RecalcPositions();
  Redraw(2);
}

void CTiv2DGraph::OnUpdateWiden(CCmdUI* pCmdUI) {
  // The limit is tested before the step, so a spacing of 199 can still grow once, to 218.9.
  pCmdUI->Enable(m_dSpacing < 200 && m_nPointCount > 0);
  if (m_ScrollBar.GetSafeHwnd()) m_ScrollBar.EnableWindow(m_nPointCount > 0);
}

void CTiv2DGraph::OnUpdateNarrow(CCmdUI* pCmdUI) { pCmdUI->Enable(m_dSpacing >= 0 && m_nPointCount > 0); }

void CTiv2DGraph::OnUpdateZoom(CCmdUI* pCmdUI) { pCmdUI->Enable(m_dSpacing < 200 && m_nPointCount > 0); }

void CTiv2DGraph::OnUpdateZoomBack(CCmdUI* pCmdUI) { pCmdUI->Enable(m_arZoom.GetSize() > 0 && m_nPointCount > 0); }

// Moves m_nFirst and m_nLast together, which keeps the number of visible points, and the scroll
// position in step with m_nFirst. Messages from any other scroll bar are ignored.
void CTiv2DGraph::OnHScroll(UINT nSBCode, UINT, CScrollBar* pScrollBar) {
  if (pScrollBar == nullptr || pScrollBar->GetSafeHwnd() != m_ScrollBar.GetSafeHwnd() || m_nPointCount <= 0) return;
  int lowest = 0, highest = 0;
  m_ScrollBar.GetScrollRange(&lowest, &highest);
  const int old = m_ScrollBar.GetScrollPos();
  int pos = old;
  const int page = m_nLast - m_nFirst + 1;
  switch (nSBCode) {
    case SB_LINELEFT:
      if (m_nFirst > 0) {
        --m_nFirst, --m_nLast, --pos;
      } else {
        pos = lowest;
      }
      break;
    case SB_LINERIGHT:
      if (m_nLast < m_nPointCount - 1) {
        ++m_nFirst, ++m_nLast, ++pos;
      } else {
        pos = highest;
      }
      break;
    case SB_PAGELEFT: {
      // A page is cut short at the start of the data: with 40 points visible and m_nFirst at 7,
      // the step is 7.
      const int step = m_nFirst >= page ? page : m_nFirst;
      m_nFirst -= step, m_nLast -= step, pos -= step;
      break;
    }
    case SB_PAGERIGHT: {
      // Likewise at the end: with 100 points, m_nLast at 90 and a page of 40, the step is 9 and
      // the last point becomes visible.
      const int step = m_nLast + page >= m_nPointCount - 1 ? m_nPointCount - 1 - m_nLast : page;
      m_nFirst += step, m_nLast += step, pos += step;
      break;
    }
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
      // The position is asked for separately because the scroll message carries just 16 bits of
      // it, too few for long series.
      const int track = graphsteps::ThumbTrackPosition(m_ScrollBar);
      const int d = track - old;
      if (m_nFirst + d < 0) {
        m_nLast -= m_nFirst;
        m_nFirst = 0;
        pos = lowest;
      } else if (m_nLast + d >= m_nPointCount) {
        m_nFirst += m_nPointCount - 1 - m_nLast;
        m_nLast = m_nPointCount - 1;
        pos = highest;
      } else {
        m_nFirst += d, m_nLast += d;
        pos = track;
      }
      break;
    }
    default:
      return;
  }
  m_ScrollBar.SetScrollPos(pos, TRUE);
  // At either end the position does not change and the redraw is saved. Otherwise the positions
  // must be renewed first, as they are relative to m_nFirst.
  if (pos != old) {
    RecalcPositions();
    Redraw(3);
  }
}

// Drawing with R2_NOTXORPEN a second time at the same place restores the pixels, so this one
// method both shows and erases. Erasing needs the same corners, pen and brush as the drawing did.
void CTiv2DGraph::DrawZoomRect(const CPoint& ptCorner) {
  CClientDC dc(this);
  dc.SetViewportOrg(1, 1);
  const int mode = dc.SetROP2(R2_NOTXORPEN);
  HGDIOBJ oldPen = ::SelectObject(dc.GetSafeHdc(), m_hZoomPen ? m_hZoomPen : ::GetStockObject(BLACK_PEN));
  HGDIOBJ oldBrush = ::SelectObject(dc.GetSafeHdc(), m_hZoomBrush ? m_hZoomBrush : ::GetStockObject(NULL_BRUSH));
  dc.Rectangle(m_ptZoomAnchor.x, m_ptZoomAnchor.y, ptCorner.x, ptCorner.y);
  ::SelectObject(dc.GetSafeHdc(), oldBrush);
  ::SelectObject(dc.GetSafeHdc(), oldPen);
  dc.SetROP2(mode);
}

void CTiv2DGraph::BeginZoomRect(int x, int y) {
  if (m_hZoomPen) ::DeleteObject(m_hZoomPen);
  if (m_hZoomBrush) ::DeleteObject(m_hZoomBrush);
  m_hZoomPen = ::CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  // On white, R2_NOTXORPEN leaves the colour of the brush itself, so the selected area appears in
  // this pale tint and the outline in black.
  m_hZoomBrush = ::CreateSolidBrush(RGB(255, 240, 255));
  // Snapped to the x of a visible point, so that the rectangle spans whole points from the start.
  m_ptZoomAnchor.SetPoint(XOfIndex(SnapIndex(x)), y);
  m_ptZoomCorner = m_ptZoomAnchor;
  m_ptZoomCorner.y = std::clamp(m_ptZoomCorner.y, m_rcPlot.top + 1, m_rcPlot.bottom - 2);
  DrawZoomRect(m_ptZoomCorner);
  m_bZoomShown = true;
  // With the capture, moves and the release reach this window even when the pointer is outside it.
  SetCapture();
}

void CTiv2DGraph::MoveZoomRect(int x, int y) {
  if (m_bZoomShown) DrawZoomRect(m_ptZoomCorner);
  m_ptZoomCorner.SetPoint(XOfIndex(SnapIndex(x)), std::clamp(y, m_rcPlot.top + 1, m_rcPlot.bottom - 2));
  DrawZoomRect(m_ptZoomCorner);
  m_bZoomShown = true;
}

void CTiv2DGraph::EndZoomRect(int x, int y) {
  // The rectangle is erased where it was last drawn; the corner takes the release point.
  if (m_bZoomShown) DrawZoomRect(m_ptZoomCorner);
  m_bZoomShown = false;
  m_ptZoomCorner.SetPoint(XOfIndex(IndexAtX(x)), y);
  // Pen and brush are needed for the erasing draw above, hence they are deleted after it.
  if (m_hZoomPen) ::DeleteObject(m_hZoomPen);
  if (m_hZoomBrush) ::DeleteObject(m_hZoomBrush);
  m_hZoomPen = nullptr;
  m_hZoomBrush = nullptr;
  if (GetCapture() == this) ReleaseCapture();
}

// Turns the finished rectangle into a new point range and value range. Expects EndZoomRect to have
// set the corner and erased the rectangle.
void CTiv2DGraph::ApplyZoomRect() {
  const int a = std::min(m_ptZoomAnchor.x, m_ptZoomCorner.x), b = std::max(m_ptZoomAnchor.x, m_ptZoomCorner.x);
  // A click or a narrow drag is no zoom: a width of 10 pixels is ignored, 11 is accepted.
  if (b - a < 11 || m_nPointCount <= 0) return;
  auto* step = new ZoomStep{static_cast<double>(m_nFirst), static_cast<double>(m_nLast), m_dRange[1][0],
                            m_dRange[1][1]};
  m_arZoom.Add(step);
  // Both indices must be looked up before RecalcPositions, while the positions still match what
  // the rectangle was drawn over.
  m_nFirst = IndexAtX(a);
  m_nLast = IndexAtX(b);
  m_dSpacing = static_cast<double>(m_rcPlot.right - m_rcPlot.left) / (m_nLast - m_nFirst + 2);
  SetBarWidthForSpacing();
  RecalcPositions();
  const CRect& r = m_rcRightAxis;
  // Screen rows grow downwards, so the larger y gives the low end of the new range.
  const int lower = std::max(m_ptZoomAnchor.y, m_ptZoomCorner.y), upper = std::min(m_ptZoomAnchor.y, m_ptZoomCorner.y);
  const double low = YToValue(lower, step->low, step->high, r.left, r.top, r.right, r.bottom);
  const double high = YToValue(upper, step->low, step->high, r.left, r.top, r.right, r.bottom);
  // A rectangle of one row has no value range; the old one stays.
  if (low < high) {
    m_dRange[1][0] = low;
    m_dRange[1][1] = high;
  }
  Redraw(2);
}

// ---- Value tracking ----------------------------------------------------------------------

void CTiv2DGraph::DrawCrossHair() {
  CClientDC dc(this);
  dc.SetViewportOrg(1, 1);
  const int mode = dc.SetROP2(R2_NOTXORPEN);
  HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), m_hCrossPen ? m_hCrossPen : ::GetStockObject(BLACK_PEN));
  // The limited y is stored, not just used, so that the erasing call meets the same lines and
  // ShowValueTip reads the row where the line really is.
  m_ptCross.y = std::clamp(m_ptCross.y, m_rcPlot.top + 1, m_rcPlot.bottom - 2);
  dc.MoveTo(m_ptCross.x, m_rcPlot.top + 1);
  dc.LineTo(m_ptCross.x, m_rcPlot.bottom - 1);
  dc.MoveTo(m_rcPlot.left + 1, m_ptCross.y);
  dc.LineTo(m_rcPlot.right - 1, m_ptCross.y);
  ::SelectObject(dc.GetSafeHdc(), old);
  dc.SetROP2(mode);
}

CString CTiv2DGraph::ValueTipText(int y) {
  const CRect& r = m_rcRightAxis;
  // A factor of zero or less counts as 1, which avoids a division by zero.
  const double factor = m_dScaleFactor > 0 ? m_dScaleFactor : 1;
  const double value = YToValue(y, m_dRange[1][0] / factor, m_dRange[1][1] / factor, r.left, r.top, r.right, r.bottom);
  CString text;
  FormatValue(&text, value, 1, GetDecimals());
  int width = 0;
  if (m_pValueTip && m_pValueTip->GetSafeHwnd()) {
    CClientDC dc(m_pValueTip);
    width = dc.GetTextExtent(text).cx;
  } else {
    CClientDC dc(this);
    width = dc.GetTextExtent(text).cx;
  }
  // A text too wide for the axis loses its decimals: 1234.56 becomes 1234.
  if (width > r.Width() - 7) {
    const int point = text.Find('.');
    if (point >= 0) text = text.Left(point);
  }
  return text;
}

void CTiv2DGraph::ShowValueTip() {
  if (m_pValueTip) m_pValueTip->ShowAtY(ValueTipText(m_ptCross.y), m_ptCross.y);
}

// The old info is taken off before the lines are drawn. Its removal copies a piece of the back
// buffer, which would cut a hole into a new cross hair, and the next erasing draw would then leave
// marks there.
void CTiv2DGraph::PlaceCrossHair(int x, int y) {
  ShowPointInfo(m_nInfoIndex, TRUE);
  const int index = SnapIndex(x);
  m_ptCross.SetPoint(XOfIndex(index), y);
  DrawCrossHair();
  m_bCrossShown = true;
  ShowPointInfo(index, FALSE);
}

void CTiv2DGraph::BeginValueTrack(int x, int y) {
  if (m_hCrossPen) ::DeleteObject(m_hCrossPen);
  m_hCrossPen = ::CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  PlaceCrossHair(x, y);
  if (m_pValueTip && m_pValueTip->GetSafeHwnd()) m_pValueTip->DestroyWindow();
  m_pValueTip = new CHorzPosValueTipWnd;
  // If the tip cannot be created, tracking goes on without it: ShowValueTip does nothing for a
  // null pointer.
  if (!m_pValueTip->CreateForY(m_rcRightAxis.left, m_rcRightAxis.top, m_rcRightAxis.right, m_rcPlot.bottom, this)) {
    delete m_pValueTip;
    m_pValueTip = nullptr;
  }
  ShowValueTip();
  SetCapture();
}

void CTiv2DGraph::MoveValueTrack(int x, int y) {
  // The lines are erased first, then the info. Where the info text covered a line, this erasing
  // spoils pixels, and the copy from the back buffer made next by PlaceCrossHair repairs them.
  if (m_bCrossShown) DrawCrossHair();
  PlaceCrossHair(x, y);
  ShowValueTip();
}

void CTiv2DGraph::EndValueTrack(int x, int y) {
  // The overlays leave the window as the back buffer has it.
  if (m_bCrossShown) DrawCrossHair();
  m_bCrossShown = false;
  ShowPointInfo(m_nInfoIndex, TRUE);
  m_ptCross.SetPoint(XOfIndex(IndexAtX(x)), y);
  if (m_hCrossPen) ::DeleteObject(m_hCrossPen);
  m_hCrossPen = nullptr;
  if (m_pValueTip && m_pValueTip->GetSafeHwnd()) m_pValueTip->DestroyWindow();
  m_pValueTip = nullptr;
  if (GetCapture() == this) ReleaseCapture();
}

// Shows the date and value of a point in the top left corner of the plot, or takes them off. When
// erasing, nIndex is not used: m_rcPointInfo tells what to restore, and an empty rectangle means
// nothing is shown.
void CTiv2DGraph::ShowPointInfo(int nIndex, BOOL bErase) {
  if (bErase) {
    // The info is taken off by copying the back buffer over it.
    if (!m_rcPointInfo.IsRectEmpty() && m_bmpBack.GetSafeHandle()) {
      CClientDC dc(this);
      CDC mem;
      mem.CreateCompatibleDC(&dc);
      CBitmap* old = mem.SelectObject(&m_bmpBack);
      dc.BitBlt(m_rcPointInfo.left, m_rcPointInfo.top, m_rcPointInfo.Width(), m_rcPointInfo.Height(), &mem,
                m_rcPointInfo.left, m_rcPointInfo.top, SRCCOPY);
      mem.SelectObject(old);
    }
    m_rcPointInfo.SetRectEmpty();
    m_nInfoIndex = -1;
    return;
  }
  if (!m_pPositions || !m_pValues || nIndex < 0 || nIndex >= m_nPointCount) return;
  CClientDC dc(this);
  CreateNormalFont();
  CFont* oldFont = dc.SelectObject(&m_fontNormal);
  dc.SetViewportOrg(1, 1);
  dc.SetBkMode(TRANSPARENT);
  const int x = m_rcPlot.left + 3, y = m_rcPlot.top + 3;
  CString date;
  if (m_bDateAxis) {
    LONG day = 0;
    ULONG time = 0;
    legacykit::SeparateDateTime(day, time, m_pPositions[nIndex].key);
    // The axis kind decides how much of the key is shown: kinds 1 and 2 include the time, with
    // seconds unless they are hidden, 3 stops at the minutes, 7 at the month, and the rest show
    // the day.
    switch (m_nXAxisKind) {
      case 1:
      case 2:
        date = m_bHideSeconds ? legacykit::__strYYYYMMDDhhmm(day, time) : legacykit::__strYYYYMMDDhhmmss(day, time);
        break;
      case 3:
        date = legacykit::__strYYYYMMDDhhmm(day, time);
        break;
      case 7:
        date = legacykit::__strYYYYMM(day);
        break;
      default:
        date = legacykit::__strYYYYMMDD(day);
        break;
    }
  }
  CString value("0");
  if (m_pValues[nIndex].y != 0) FormatValue(&value, m_pValues[nIndex].y, 0, GetDecimals());
  int width = 0;
  if (!date.IsEmpty()) {
    dc.SetTextColor(RGB(0, 0, 0));
    dc.TextOut(x, y, date);
    width = dc.GetTextExtent(date).cx + 10;
  }
  dc.SetTextColor(RGB(223, 2, 2));
  dc.TextOut(x + width, y, value);
  const CSize extent = dc.GetTextExtent(value);
  dc.SelectObject(oldFont);
  // Client coordinates of what was drawn (the viewport is one pixel in).
  m_rcPointInfo.SetRect(x + 1, y + 1, x + 1 + width + extent.cx + 2, y + 1 + extent.cy + 1);
  m_nInfoIndex = nIndex;
}

// ---- Mouse routing -------------------------------------------------------------------------

void CTiv2DGraph::OnLButtonDown(UINT nFlags, CPoint point) {
  m_ptLastMouse = point;
  if (m_rcPlot.PtInRect(point)) {
    if (s_nMouseMode == kModeValue && m_nPointCount > 0 && m_pPositions) {
      // Paints whatever is pending before the first overlay. A later repaint from the back buffer
      // would wipe the lines, and the next erasing draw would then paint them instead of removing
      // them.
      SendMessage(WM_PAINT);
      if (m_ScrollBar.GetSafeHwnd()) {
        m_ScrollBar.SendMessage(WM_PAINT);
        m_ScrollBar.RepaintButtons();
      }
      m_bDragging = 1;
      BeginValueTrack(point.x, point.y);
    } else if (s_nMouseMode == kModeZoom && m_nPointCount > 0 && m_pPositions) {
      m_bDragging = 1;
      BeginZoomRect(point.x, point.y);
    }
  }
  CWnd::OnLButtonDown(nFlags, point);
}

bool CTiv2DGraph::MoveDrag(UINT nFlags, CPoint point) {
  // Accepts the left button alone; with a second button held the overlay stays where it is.
  // m_bDragging shows that the press began inside the plot with points present.
  if ((nFlags & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) != MK_LBUTTON || !m_bDragging) return false;
  if (s_nMouseMode == kModeValue)
    MoveValueTrack(point.x, point.y);
  else if (s_nMouseMode == kModeZoom)
    MoveZoomRect(point.x, point.y);
  return true;
}

void CTiv2DGraph::OnMouseMove(UINT nFlags, CPoint point) {
  // Windows may send a move without a change of position; skipping it avoids needless erasing and
  // redrawing.
  if (point == m_ptLastMouse || m_nPointCount <= 0) return;
  MoveDrag(nFlags, point);
  m_ptLastMouse = point;
  CWnd::OnMouseMove(nFlags, point);
}

void CTiv2DGraph::OnLButtonUp(UINT nFlags, CPoint point) {
  if (s_nMouseMode == kModeValue && m_bDragging) {
    EndValueTrack(point.x, point.y);
  } else if (s_nMouseMode == kModeZoom) {
    if (m_bDragging) {
      // The rectangle has to be erased before ApplyZoomRect, which redraws the graph beneath it
      // and takes its corners from here.
      EndZoomRect(point.x, point.y);
      ApplyZoomRect();
    }
    m_bZoomArmed = 0;
  }
  s_nMouseMode = kModeValue;
  m_bDragging = 0;
  m_ptLastMouse = point;
  CWnd::OnLButtonUp(nFlags, point);
}

void CTiv2DGraph::OnLButtonDblClk(UINT nFlags, CPoint point) {
  Invalidate();
  CWnd::OnLButtonDblClk(nFlags, point);
}

BOOL CTiv2DGraph::OnSetCursor(CWnd*, UINT, UINT) {
  HCURSOR cursor = s_hCursors[std::clamp(s_nMouseMode, 0, 2)];
  ::SetCursor(cursor ? cursor : ::LoadCursor(nullptr, IDC_ARROW));
  // Reports the message as handled, so that no default processing puts another cursor in place.
  return TRUE;
}

// ---- Printing ----------------------------------------------------------------------------

INT_PTR CTiv2DGraph::RunPrintDialog(CPrintDialog& dialog) { return dialog.DoModal(); }

void CTiv2DGraph::Print() {
  CPrintDialog dialog(FALSE, PD_ALLPAGES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE | PD_NOSELECTION | PD_RETURNDC, this);
  if (RunPrintDialog(dialog) != IDOK) return;
  const bool drawn = graphsteps::PrintGraphPage(this, dialog.GetPrinterDC(), [this](CDC* pDC, int nWidth, int nHeight) {
    DrawForPrint(pDC, nWidth, nHeight);
  });
  // The saved spacing is set in DrawForPrint. If no page was drawn it is stale, and restoring it
  // would spoil the graph on screen.
  if (drawn) RestoreAfterPrint();
}

// Draws the visible points on a page with the members that the screen uses, so the spacing and bar
// width are saved first and RestoreAfterPrint must follow.
void CTiv2DGraph::DrawForPrint(CDC* pDC, int nWidth, int nHeight) {
  m_dSavedSpacing = m_dSpacing;
  m_dSavedBarWidth = m_dBarWidth;
  CreateNormalFont();
  CFont* old = pDC->SelectObject(&m_fontNormal);
  LayoutForPrint(pDC, nWidth, nHeight);
  // The visible points are spread over the page: 20 to 59 on a plot 2000 wide gives 2000 / 40 =
  // 50.
  m_dSpacing = static_cast<double>(m_rcPlot.right - m_rcPlot.left) / std::max(1, m_nLast - m_nFirst + 1);
  m_dBarWidth = 0.75 * m_dSpacing;
  // Rectangle fills its inside with the current brush; the null brush leaves just the frame.
  HGDIOBJ oldBrush = pDC->SelectStockObject(NULL_BRUSH);
  pDC->Rectangle(m_rcPlot);
  pDC->SelectObject(static_cast<HBRUSH>(oldBrush));
  // This order matters: FitToView sets the positions for the new spacing and perhaps a new first
  // point, and UpdateScrollBar derives m_nLast from them before DrawGraph.
  FitToView();
  UpdateScrollBar();
  pDC->SetBkMode(TRANSPARENT);
  DrawGraph(pDC);
  pDC->SelectObject(old);
}

void CTiv2DGraph::RestoreAfterPrint() {
  m_dSpacing = m_dSavedSpacing;
  m_dBarWidth = m_dSavedBarWidth;
  Redraw(0);
}
