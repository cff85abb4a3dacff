// The result graph base: window, back buffer and layout, conversions, the index window with
// its spacing, scrolling and zooming, value tracking, mouse routing and printing. The axis
// painters and series drawers are in simulationresultgraph_draw.cpp.
#include "stratlab/graphs/simulationresultgraph.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <new>

#include "legacykit.h"
#include "platform/afxcdlg.h"
#include "stratlab/graphs/graphsteps.h"
#include "stratlab/reports/horzposvaluetipwnd.h"
#include "stratlab/series/xaxis.h"
#include "widgetlegacy/common.h"

namespace {

constexpr char kClassName[] = "CSimulationResultGraph";
constexpr UINT kFaceName = 60229;
constexpr UINT kZoomCursor = 559;
// The height that MeasureMargins keeps free below the plot for the scroll bar.
constexpr int kScrollBarHeight = 13;

bool g_bClassRegistered = false;

using graphsteps::Trunc;

// Keeps pixel positions within the signed 16-bit range. The first test catches a value that is not
// a number, which std::clamp would let through to an undefined cast.
int Clamp16(double v) {
  if (!(v == v)) return 0;
  return static_cast<int>(std::clamp(v, -32768.0, 32767.0));
}

}  // namespace

// Static, so the graph windows share one mouse mode and one pair of cursors: index 0 is the arrow,
// index 1 the zoom cursor.
int CSimulationResultGraph::s_nMouseMode = CSimulationResultGraph::kModeValue;
HCURSOR CSimulationResultGraph::s_hCursors[2] = {};

BEGIN_MESSAGE_MAP(CSimulationResultGraph, CWnd)
  ON_WM_CREATE()
  ON_WM_HSCROLL()
  ON_WM_SETCURSOR()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_COMMAND(ID_SCROLL_ZOOM, &CSimulationResultGraph::OnZoomSelect)
  ON_COMMAND(ID_SCROLL_ZOOM_BACK, &CSimulationResultGraph::OnZoomBack)
  ON_COMMAND(ID_SCROLL_FEWER_BARS, &CSimulationResultGraph::OnWidenSpacing)
  ON_COMMAND(ID_SCROLL_MORE_BARS, &CSimulationResultGraph::OnNarrowSpacing)
  ON_UPDATE_COMMAND_UI(ID_SCROLL_ZOOM, &CSimulationResultGraph::OnUpdateZoomSelect)
  ON_UPDATE_COMMAND_UI(ID_SCROLL_ZOOM_BACK, &CSimulationResultGraph::OnUpdateZoomBack)
  ON_UPDATE_COMMAND_UI(ID_SCROLL_FEWER_BARS, &CSimulationResultGraph::OnUpdateWidenSpacing)
  ON_UPDATE_COMMAND_UI(ID_SCROLL_MORE_BARS, &CSimulationResultGraph::OnUpdateNarrowSpacing)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, &CSimulationResultGraph::OnIdleUpdateCmdUI)
  ON_MESSAGE(WM_KICKIDLE, &CSimulationResultGraph::OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

CSimulationResultGraph::CSimulationResultGraph()
    : m_dValueLow(DBL_MAX), m_dValueHigh(-DBL_MAX), m_dXLow(DBL_MAX), m_dXHigh(-DBL_MAX) {
  // The rectangles stay empty until MeasureMargins runs. The ranges above start inverted, so the
  // first value compared by min and max replaces both ends.
  m_rcPlot.SetRectEmpty();
  m_rcXBand.SetRectEmpty();
  m_rcValueBand.SetRectEmpty();
  try {
    m_pXAxis = new CProfitXAxis;
  } catch (const std::bad_alloc&) {
    legacykit::AfxThrowMemoryTivException();
  }
  // The axis keeps a pointer back to this graph, which owns it and deletes it in the destructor.
  m_pXAxis->SetGraph(this);
}

CSimulationResultGraph::~CSimulationResultGraph() {
  DestroyValueTip();
  FreeZoomHistory();
  for (HGDIOBJ object : {static_cast<HGDIOBJ>(m_hCrossPen), static_cast<HGDIOBJ>(m_hZoomBrush)})
    if (object) ::DeleteObject(object);
  // The window goes before the axis, so a message handled during its destruction still finds
  // m_pXAxis. By now the derived parts are gone, and virtual calls end in this class.
  if (GetSafeHwnd()) DestroyWindow();
  delete m_pXAxis;
}

// ApplyZoom allocates each entry as an array of one double, hence the cast and delete[].
void CSimulationResultGraph::FreeZoomHistory() {
  for (INT_PTR i = 0; i < m_arZoom.GetSize(); ++i) delete[] static_cast<double*>(m_arZoom[i]);
  m_arZoom.RemoveAll();
}

// Destroys the window and drops the pointer, so it may be called with no tip present and the next
// press creates a new object.
void CSimulationResultGraph::DestroyValueTip() {
  if (m_pValueTip && m_pValueTip->GetSafeHwnd()) m_pValueTip->DestroyWindow();
  m_pValueTip = nullptr;
}

void CSimulationResultGraph::CreateNormalFont(CFont& font) const {
  // The font object is reused by each PrepareMemDC, so an old handle has to be released before a
  // new font can be attached.
  if (font.GetSafeHandle()) font.DeleteObject();
  // A negative height asks for characters 12 units high, not a cell of 12 units.
  font.CreateFont(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                  DEFAULT_QUALITY, DEFAULT_PITCH, widgetlegacy::LoadKitString(kFaceName));
}

// Stores the window as given: the indices are not checked and the scroll bar is not adjusted.
void CSimulationResultGraph::SetIndexWindow(int nCount, int nFirst, int nLast, double dSpacing, double dBarWidth) {
  m_nPointCount = nCount;
  m_nFirst = nFirst;
  m_nLast = nLast;
  m_dSpacing = dSpacing;
  m_dBarWidth = dBarWidth;
}

// ---- Creation and window messages ---------------------------------------------------------

BOOL CSimulationResultGraph::CreateWnd(const RECT& rect, CWnd* pParent, UINT nID) {
  return CreateGraphWnd(pParent, rect.left, rect.top, rect.right, rect.bottom, nID);
}

BOOL CSimulationResultGraph::CreateGraphWnd(CWnd* pParent, int nLeft, int nTop, int nRight, int nBottom, UINT nID) {
  if (!graphsteps::RegisterGraphClass(kClassName, &g_bClassRegistered)) return FALSE;
  if (!Create(kClassName, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_BORDER | WS_TABSTOP,
              CRect(nLeft, nTop, nRight, nBottom), pParent, nID))
    return FALSE;
  // Because the mode is shared, creating one graph takes the other graph windows out of zoom mode
  // as well.
  s_nMouseMode = kModeValue;
  s_hCursors[0] = ::LoadCursor(nullptr, IDC_ARROW);
  // When the kit's resources are not available the entry stays as it was, and OnSetCursor falls
  // back to the arrow for a null handle.
  if (HINSTANCE kit = widgetlegacy::GetKitResourceHandle()) s_hCursors[1] = ::LoadCursor(kit, MAKEINTRESOURCE(kZoomCursor));
  CreateBackBuffer();
  return TRUE;
}

int CSimulationResultGraph::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  // A scroll bar that cannot be created does not fail the window, which is why the other methods
  // test its handle first.
  if (m_ScrollBar.Create(this)) {
    m_ScrollBar.SetScrollRange(0, 0, FALSE);
    m_ScrollBar.SetScrollPos(0, FALSE);
    m_ScrollBar.ShowWindow(SW_SHOW);
  }
  EnableToolTips(TRUE);
  return 0;
}

// Serves both the idle message of frame windows and that of modal dialogs, so the command buttons
// follow the OnUpdate handlers in either host. FALSE leaves controls without a handler enabled.
LRESULT CSimulationResultGraph::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
  UpdateDialogControls(this, FALSE);
  return 0;
}

BOOL CSimulationResultGraph::OnSetCursor(CWnd*, UINT, UINT) {
  HCURSOR cursor = s_hCursors[s_nMouseMode == kModeZoom ? 1 : 0];
  ::SetCursor(cursor ? cursor : ::LoadCursor(nullptr, IDC_ARROW));
  // TRUE ends the processing, so the class cursor is not put back.
  return TRUE;
}

void CSimulationResultGraph::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (m_ScrollBar.GetSafeHwnd()) m_ScrollBar.RecalcLayout();
  // Returns at once while there is no data source, so sizes arriving during creation are harmless.
  Redraw();
}

void CSimulationResultGraph::OnPaint() {
  graphsteps::PaintFromBackBuffer(*this, m_bmpBack);
}

// ---- Back buffer and layout -----------------------------------------------------------------

void CSimulationResultGraph::CreateBackBuffer() {
  if (!GetSafeHwnd()) return;
  CRect client;
  GetClientRect(&client);
  CClientDC window(this);
  if (m_bmpBack.GetSafeHandle()) m_bmpBack.DeleteObject();
  // A minimised or collapsed window has an empty client area; one pixel each way still gives a
  // valid bitmap.
  const int width = std::max(1, client.Width()), height = std::max(1, client.Height());
  m_bmpBack.CreateCompatibleBitmap(&window, width, height);
  CDC mem;
  mem.CreateCompatibleDC(&window);
  CBitmap* old = mem.SelectObject(&m_bmpBack);
  mem.FillSolidRect(0, 0, width, height, RGB(255, 255, 255));
  // The bitmap has to leave this DC, or PrepareMemDC could not select it into its own.
  mem.SelectObject(old);
  // With the origin moved to 1,1 by PrepareMemDC, this leaves a white pixel on each side: a client
  // 403 wide gives 400, and drawing covers pixels 1 to 401.
  m_nDrawWidth = client.Width() - 3;
  m_nDrawHeight = client.Height() - 3;
}

// Sets up the DC for drawing into the back buffer and erases the previous picture. It needs a back
// buffer, and each call must be matched by ReleaseMemDC, which undoes the state saved here.
void CSimulationResultGraph::PrepareMemDC(CDC& dc) {
  CClientDC window(this);
  CreateNormalFont(m_fontNormal);
  if (m_rgnClip.GetSafeHandle()) m_rgnClip.DeleteObject();
  m_rgnClip.CreateRectRgn(1, 1, m_nDrawWidth + 2, m_nDrawHeight + 2);
  dc.CreateCompatibleDC(&window);
  // Saved before anything is selected, so one RestoreDC takes out the bitmap, the font and the
  // clip region together.
  m_nSavedDC = dc.SaveDC();
  dc.SelectObject(&m_bmpBack);
  dc.SetROP2(R2_COPYPEN);
  dc.SetViewportOrg(1, 1);
  dc.SelectObject(&m_fontNormal);
  // Clip regions are in device units and ignore the viewport origin, which is why the region was
  // created from 1,1 and not 0,0.
  dc.SelectClipRgn(&m_rgnClip);
  dc.SetBkColor(RGB(255, 255, 255));
  dc.SetTextColor(RGB(0, 0, 0));
  dc.SetBkMode(TRANSPARENT);
  HGDIOBJ pen = dc.SelectStockObject(WHITE_PEN);
  HGDIOBJ brush = dc.SelectStockObject(WHITE_BRUSH);
  // Rectangle leaves out its right and bottom edges, so the extra 1 is needed to clear the last
  // row and column.
  dc.Rectangle(0, 0, m_nDrawWidth + 1, m_nDrawHeight + 1);
  dc.SelectObject(static_cast<HPEN>(pen));
  dc.SelectObject(static_cast<HBRUSH>(brush));
}

void CSimulationResultGraph::ReleaseMemDC(CDC& dc) {
  // Must come first: the font cannot be deleted while it is selected, and the bitmap must be free
  // for OnPaint.
  dc.RestoreDC(m_nSavedDC);
  dc.DeleteDC();
  if (m_rgnClip.GetSafeHandle()) m_rgnClip.DeleteObject();
  if (m_fontNormal.GetSafeHandle()) m_fontNormal.DeleteObject();
}

// Derives the layout from the digit size of the font in the DC; the margins are top, bottom, left,
// right. With digits of 7 by 15 and a drawing area of 400 by 300 they are 7, 35, 7 and 70, so the
// plot runs from 7,7 to 330,260, the x band lies below it and the value band to its right.
void CSimulationResultGraph::MeasureMargins(CDC* pDC) {
  const CSize nine = pDC->GetTextExtent("9");
  m_nMargin[0] = nine.cy / 2;
  m_nMargin[2] = nine.cy / 2;
  m_nMargin[1] = nine.cy / 2 + kScrollBarHeight + nine.cy;
  m_nMargin[3] = 10 * nine.cx;
  m_rcPlot.SetRect(m_nMargin[2], m_nMargin[0], m_nDrawWidth - m_nMargin[3], m_nDrawHeight - m_nMargin[1] - 5);
  m_rcXBand.SetRect(m_rcPlot.left, m_rcPlot.bottom, m_rcPlot.right, m_nDrawHeight);
  m_rcValueBand.SetRect(m_rcPlot.right, m_rcPlot.top, m_nDrawWidth, m_rcPlot.bottom);
}

void CSimulationResultGraph::RecalcPlotBottom() {
  {
    CClientDC dc(this);
    MeasureMargins(&dc);
  }
  m_rcPlot.bottom = m_nDrawHeight - m_nMargin[1] - m_nMargin[0] + 10;
  // The x band starts where the plot ends, so its top has to follow.
  m_rcXBand.top = m_rcPlot.bottom;
}

// Repaints the points already built into a buffer of the current size. It neither rebuilds them
// nor changes the ranges; without records the buffer stays white.
void CSimulationResultGraph::Redraw() {
  if (!m_pDataSource || !GetSafeHwnd()) return;
  CreateBackBuffer();
  CDC dc;
  PrepareMemDC(dc);
  if (HasRecords()) {
    MeasureMargins(&dc);
    DrawContent(&dc, m_points.data(), m_nPointCount, m_dValueLow, m_dValueHigh, m_rcPlot.left, m_rcPlot.top,
                m_rcPlot.right, m_rcPlot.bottom);
  }
  ReleaseMemDC(dc);
  Invalidate(FALSE);
}

// Draws into the existing buffer with the present layout and does not invalidate the window, so
// the caller has to ask for the repaint. DrawContent may be reached here without records.
void CSimulationResultGraph::RedrawRanges() {
  if (!GetSafeHwnd() || !m_bmpBack.GetSafeHandle()) return;
  CDC dc;
  PrepareMemDC(dc);
  NormalizeRanges();
  DrawContent(&dc, m_points.data(), m_nPointCount, m_dValueLow, m_dValueHigh, m_rcPlot.left, m_rcPlot.top,
              m_rcPlot.right, m_rcPlot.bottom);
  ReleaseMemDC(dc);
}

// The base has no data of its own to build; a derived graph fills m_points and draws them here.
void CSimulationResultGraph::BuildAndDraw() {}

void CSimulationResultGraph::Reserved1(int, int) {}
void CSimulationResultGraph::Reserved2(int, int) {}

// ---- Conversions ----------------------------------------------------------------------------

namespace {
// Half of the last shown decimal place: 0.005 for two decimals, 0.5 for none. The conversions add
// it before truncating.
double HalfUnit(int nDecimals) { return 5.0 / std::pow(10.0, nDecimals + 1); }
}  // namespace

// Maps dHigh to 24 pixels below the band's top and dLow to 10 above its bottom. In a band from 0
// to 234 with a range of 0 to 100, h is 200 and the value 25 lands at 150 + 24 = 174.
int CSimulationResultGraph::ValueToY(double dValue, double dLow, double dHigh, const CRect& rc) const {
  int h = rc.bottom - rc.top - 34;
  if (h == 0) h = 1;
  const double span = dHigh - dLow;
  // A range without extent, or a value that is not finite, is placed in the middle of the band,
  // which avoids the division by zero.
  if (span == 0 || !std::isfinite(span) || !std::isfinite(dValue)) return Clamp16((rc.top + rc.bottom) / 2);
  return Clamp16(std::trunc(rc.top + (dHigh - dValue) * h / span + HalfUnit(GetDecimals())) + 24);
}

// Undoes ValueToY with the same 34 and 24, so both must change together. In the example there, y =
// 174 gives back 25 plus the half unit.
double CSimulationResultGraph::YToValue(int y, double dLow, double dHigh, const CRect& rc) const {
  int h = rc.bottom - rc.top - 34;
  if (h == 0) h = 1;
  return dHigh - (dHigh - dLow) * (y - rc.top - 24) / h + HalfUnit(GetDecimals());
}

int CSimulationResultGraph::ValueToX(double dValue, double dLow, double dHigh, const CRect& rc) const {
  // The 20 pixels stay free at the right end; dLow falls exactly on the band's left edge.
  int w = rc.right - rc.left - 20;
  if (w == 0) w = 1;
  const double span = dHigh - dLow;
  if (span == 0 || !std::isfinite(span) || !std::isfinite(dValue)) return Clamp16((rc.left + rc.right) / 2);
  return Clamp16(std::trunc(rc.left + (dValue - dLow) * w / span + HalfUnit(GetDecimals())));
}

// The inverse of ValueToX, tied to the same 20 pixels.
double CSimulationResultGraph::XToValue(int x, double dLow, double dHigh, const CRect& rc) const {
  int w = rc.right - rc.left - 20;
  if (w == 0) w = 1;
  return dLow + (dHigh - dLow) * (x - rc.left) / w + HalfUnit(GetDecimals());
}

// Widens a range so that it has extent and neither end sits on zero: 5 to 5 becomes 4 to 6, 0 to
// 50 becomes -5 to 50, and -30 to 0 becomes -30 to 3. A range already treated comes out unchanged,
// so repeated calls do not let it grow.
void CSimulationResultGraph::NormalizeRange(double& dLow, double& dHigh) {
  if (dLow == dHigh) {
    dLow -= 1;
    dHigh += 1;
  }
  if (dLow == 0) dLow = -std::fabs(dHigh) / 10;
  if (dHigh == 0) dHigh = std::fabs(dLow) / 10;
}

void CSimulationResultGraph::NormalizeRanges() {
  NormalizeRange(m_dValueLow, m_dValueHigh);
  NormalizeRange(m_dXLow, m_dXHigh);
}

// ---- The index window -----------------------------------------------------------------------

void CSimulationResultGraph::FitAll() {
  m_nFirst = 0;
  m_nLast = m_nPointCount - 1;
  // Five pixels stay free at the right. Twenty points in a plot 323 wide get 318 / 20 = 15.9
  // pixels each and bars of 11.925. The plot rectangle must be measured before this.
  m_dSpacing = m_nPointCount > 0 ? static_cast<double>(m_rcPlot.right - m_rcPlot.left - 5) / m_nPointCount : 0;
  m_dBarWidth = m_dSpacing < 3 ? 1 : 0.75 * m_dSpacing;
  if (m_ScrollBar.GetSafeHwnd()) {
    m_ScrollBar.SetScrollRange(0, 0, FALSE);
    m_ScrollBar.SetScrollPos(0, TRUE);
  }
}

void CSimulationResultGraph::ApplySpacing(double dSpacing, double dBarWidth) {
  // Chooses the index window that fits a new spacing. A window starting at 0 keeps its start, one
  // whose data now fits whole goes back to the start, and any other keeps its first point unless
  // space is left at the right. The bar width is not stored here; callers do that through
  // UpdateSpacing.
  const int left = m_rcPlot.left, right = m_rcPlot.right;
  if (m_nFirst == 0) {
    int last = 0;
    for (int i = 0; i < m_nPointCount; ++i)
      if (left + dBarWidth / 2 + i * dSpacing < right) last = i;
    m_nLast = last;
  } else if ((right - left) - dBarWidth / 2 > m_nPointCount * dSpacing) {
    m_nFirst = 0;
    m_nLast = m_nPointCount - 1;
    if (m_ScrollBar.GetSafeHwnd()) {
      m_ScrollBar.SetScrollRange(0, 0, FALSE);
      m_ScrollBar.SetScrollPos(0, TRUE);
    }
  } else {
    int last = m_nFirst;
    for (int i = m_nFirst; i < m_nPointCount; ++i)
      if (left + (i - m_nFirst) * dSpacing < right - m_dBarWidth) last = i;
    m_nLast = last;
    if (m_nLast == m_nPointCount - 1) {
      // The data ends before the edge: the window moves left by the spacings that are free.
      const double free = right - (left + (m_nLast - m_nFirst) * dSpacing);
      // With 45 pixels free and a spacing of 10, the window starts 4 points earlier, but not
      // before point 1.
      const int back = dSpacing > 0 ? Trunc(free / dSpacing) : 0;
      if (back > 0) m_nFirst = std::max(1, m_nFirst - back);
    }
  }
  // A window of a single point means the spacing is too wide: it is not taken over, and
  // m_bCanWiden disables the widen command until a later spacing fits.
  if (m_nFirst == m_nLast && m_nPointCount > 1) {
    if (m_nFirst == 0) m_nLast = 1;
    m_bCanWiden = 0;
  } else {
    m_dSpacing = dSpacing;
    m_bCanWiden = 1;
  }
  if (m_ScrollBar.GetSafeHwnd()) {
    // The scroll bar counts in pixels of hidden points. With 100 points at a spacing of 10 and the
    // window 20 to 59, the range is 60 * 10 = 600 and the position 19 * 10 = 190.
    m_ScrollBar.SetScrollRange(0, std::max(0, Trunc((m_nFirst + m_nPointCount - m_nLast - 1) * m_dSpacing)), FALSE);
    m_ScrollBar.SetScrollPos(std::max(0, Trunc((m_nFirst - 1) * m_dSpacing)), TRUE);
  }
}

// Stores the two widths and does not repaint.
void CSimulationResultGraph::UpdateSpacing(double dSpacing, double dBarWidth) {
  m_dSpacing = dSpacing;
  m_dBarWidth = dBarWidth;
}

void CSimulationResultGraph::OnHScroll(UINT nSBCode, UINT, CScrollBar* pScrollBar) {
  if (!m_ScrollBar.GetSafeHwnd() || (pScrollBar && pScrollBar->GetSafeHwnd() != m_ScrollBar.GetSafeHwnd())) return;
  // The codes above SB_THUMBTRACK, such as SB_ENDSCROLL, move nothing.
  if (nSBCode > SB_THUMBTRACK) return;
  int lowest = 0, highest = 0;
  m_ScrollBar.GetScrollRange(&lowest, &highest);
  const int p = m_ScrollBar.GetScrollPos();
  int pos = p;
  const double s = m_dSpacing;
  switch (nSBCode) {
    case SB_LINELEFT:
      if (m_nFirst > 0) {
        --m_nFirst, --m_nLast;
        // A spacing below one pixel would truncate to 0, so the position moves by at least 1 to
        // follow the window.
        pos = s < 1 ? p - 1 : p - Trunc(s);
      } else {
        pos = lowest;
      }
      break;
    case SB_LINERIGHT:
      // Here the window's end may reach m_nPointCount itself, whereas FitAll ends it at the last
      // index.
      if (m_nLast < m_nPointCount) {
        ++m_nFirst, ++m_nLast;
        pos = s < 1 ? p + 1 : p + Trunc(s);
      } else {
        pos = highest;
      }
      break;
    case SB_PAGELEFT: {
      // A page is the window's span, cut short near the start: 30 to 49 moves by 19 to 11 to 30,
      // and 5 to 24 moves by 4 to 1 to 20.
      const int page = std::min(m_nLast - m_nFirst, m_nFirst - 1);
      m_nFirst -= page, m_nLast -= page;
      pos = page * s < 1 ? p - 1 : p - Trunc(page * s);
      break;
    }
    case SB_PAGERIGHT: {
      const int page = std::min(m_nLast - m_nFirst, m_nPointCount - m_nLast);
      m_nFirst += page, m_nLast += page;
      pos = p + std::max(1, Trunc(page * s));
      break;
    }
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
      const int track = graphsteps::ThumbTrackPosition(m_ScrollBar);
      // Turns the drag into whole points, so the thumb settles on multiples of the spacing: from
      // 190 dragged to 245 at a spacing of 10 gives 5 points and the position 240.
      const int n = s > 0 ? Trunc((track - p) / s) : 0;
      if (n < 0) {
        if (m_nFirst + n < 2) {
          // m_nLast is shifted first because the shift is computed from the old m_nFirst: 4 to 23
          // becomes 1 to 20, with the span kept.
          m_nLast += 1 - m_nFirst, m_nFirst = 1, pos = lowest;
        } else {
          m_nFirst += n, m_nLast += n;
          pos = n * s > -1 ? p - 1 : p + Trunc(n * s);
        }
      } else if (n > 0) {
        if (m_nLast + n < m_nPointCount) {
          m_nFirst += n, m_nLast += n;
          pos = p + std::max(1, Trunc(n * s));
        } else {
          // The same care at the right end: m_nFirst moves by the points remaining before m_nLast
          // is set to the end.
          m_nFirst += m_nPointCount - m_nLast, m_nLast = m_nPointCount, pos = highest;
        }
      } else if (p >= highest) {
        // A drag shorter than one point with the thumb already at the end still brings the window
        // fully to the end; the next branch does the same for the start.
        m_nFirst += m_nPointCount - m_nLast, m_nLast = m_nPointCount;
      } else if (p <= lowest) {
        m_nLast += 1 - m_nFirst, m_nFirst = 1;
      }
      break;
    }
    default:
      return;
  }
  m_ScrollBar.SetScrollPos(pos, TRUE);
  if (m_ScrollBar.GetScrollPos() != p) UpdateSpacing(m_dSpacing, m_dBarWidth);
}

// ---- Spacing and zoom commands --------------------------------------------------------------

void CSimulationResultGraph::OnWidenSpacing() {
  if (m_dSpacing > 499.95) {
    m_bCanWiden = 0;
    return;
  }
  const double s = 1.1 * m_dSpacing, w = 0.75 * s;
  ApplySpacing(s, w);
  RecalcPlotBottom();
  // Takes m_dSpacing and not s, because ApplySpacing may have refused the wider spacing.
  UpdateSpacing(m_dSpacing, w);
}

void CSimulationResultGraph::OnNarrowSpacing() {
  if (m_dSpacing < 0.05) return;
  // Narrowing does not exactly undo widening: 10 goes to 11 and then to 9.9.
  const double s = 0.9 * m_dSpacing, w = 0.75 * s;
  RecalcPlotBottom();
  ApplySpacing(s, w);
  UpdateSpacing(s, w);
}

void CSimulationResultGraph::OnZoomSelect() {
  s_nMouseMode = kModeZoom;
  // The armed flag lets RouteMouseMove keep zoom mode while the mouse moves over the plot;
  // FinishButtonUp clears it after one zoom.
  m_bZoomArmed = 1;
}

void CSimulationResultGraph::OnZoomBack() { ZoomBack(); }

void CSimulationResultGraph::OnUpdateWidenSpacing(CCmdUI* pCmdUI) { pCmdUI->Enable(m_nPointCount >= 2 && m_bCanWiden); }

void CSimulationResultGraph::OnUpdateNarrowSpacing(CCmdUI* pCmdUI) {
  pCmdUI->Enable(m_nPointCount >= 2 && m_dSpacing > 0.05);
}

void CSimulationResultGraph::OnUpdateZoomSelect(CCmdUI* pCmdUI) { pCmdUI->Enable(m_nPointCount > 0); }

void CSimulationResultGraph::OnUpdateZoomBack(CCmdUI* pCmdUI) { pCmdUI->Enable(m_arZoom.GetSize() > 0); }

// Moves x to the centre of the nearest point's bar. With the plot's left at 7, spacing 10 and bar
// width 6, x = 56 gives k = 4, and the remainder 49 - 40 - 3 = 6 exceeds half a spacing, so k
// becomes 5 and the result is 7 + 50 + 3 + 1 = 61.
int CSimulationResultGraph::SnapZoomX(int x) const {
  int k = 1;
  if (m_nPointCount > 1 && m_dSpacing > 0) {
    k = Trunc((x - m_rcPlot.left) / m_dSpacing);
    if ((x - m_rcPlot.left) - k * m_dSpacing - m_dBarWidth / 2 > m_dSpacing / 2) ++k;
  }
  const int snapped = Trunc(m_rcPlot.left + k * m_dSpacing + m_dBarWidth / 2) + 1;
  // std::clamp requires its lower bound not to exceed the upper one; the max keeps this true for a
  // plot without width.
  return std::clamp(snapped, m_rcPlot.left, std::max<int>(m_rcPlot.left, m_rcPlot.right - 1));
}

void CSimulationResultGraph::DrawZoomFrame(int x, int y) {
  CClientDC dc(this);
  // With R2_NOTXORPEN a second identical drawing restores the pixels. The begin, move and end
  // methods rely on this, so each frame drawn must be drawn once more with the same corners and
  // brush.
  const int mode = dc.SetROP2(R2_NOTXORPEN);
  HGDIOBJ oldBrush = ::SelectObject(dc.GetSafeHdc(), m_hZoomBrush ? m_hZoomBrush : ::GetStockObject(NULL_BRUSH));
  m_hReplacedBrush = static_cast<HBRUSH>(oldBrush);
  dc.Rectangle(m_ptAnchor.x, m_ptAnchor.y, x, y);
  ::SelectObject(dc.GetSafeHdc(), oldBrush);
  dc.SetROP2(mode);
}

void CSimulationResultGraph::BeginZoomRect(int x, int y) {
  if (m_hZoomBrush) ::DeleteObject(m_hZoomBrush);
  // On the white background R2_NOTXORPEN shows the brush's own colour.
  m_hZoomBrush = ::CreateSolidBrush(0xFFBEFF);
  m_ptAnchor.SetPoint(SnapZoomX(x), std::clamp(y, m_rcPlot.top, std::max<int>(m_rcPlot.top, m_rcPlot.bottom - 1)));
  m_ptCurrent = m_ptAnchor;
  DrawZoomFrame(m_ptCurrent.x, m_ptCurrent.y);
  // Capture keeps the moves and the button release coming when the mouse leaves the window.
  SetCapture();
  m_bCapture = 1;
}

void CSimulationResultGraph::MoveZoomRect(int x, int y) {
  // Removes the old frame, and so must precede the change of m_ptCurrent.
  DrawZoomFrame(m_ptCurrent.x, m_ptCurrent.y);
  m_ptCurrent.SetPoint(SnapZoomX(x), std::clamp(y, m_rcPlot.top, std::max<int>(m_rcPlot.top, m_rcPlot.bottom - 1)));
  DrawZoomFrame(m_ptCurrent.x, m_ptCurrent.y);
}

void CSimulationResultGraph::EndZoomRect(int, int) {
  // Erases at the last corner drawn, not at the release point, which may differ; this is why the
  // parameters are unused.
  DrawZoomFrame(m_ptCurrent.x, m_ptCurrent.y);
  if (m_hZoomBrush) ::DeleteObject(m_hZoomBrush);
  m_hZoomBrush = nullptr;
  m_bCapture = 0;
}

void CSimulationResultGraph::ApplyZoom(int x, int) {
  if (m_dSpacing <= 0 || m_nPointCount <= 0) return;
  const int lo = std::min(m_ptAnchor.x, x), hi = std::max(m_ptAnchor.x, x);
  // Both ends are computed from the old m_nFirst before it is replaced.
  int last = Trunc(hi / m_dSpacing + m_nFirst);
  int first = m_nFirst + Trunc(lo / m_dSpacing);
  if (last < first) last = first + 1;
  if (last > m_nPointCount) last = m_nPointCount;
  if (first > m_nPointCount) last = m_nPointCount, first = m_nPointCount - 1;
  if (first < 1) first = 1;
  m_nFirst = first;
  m_nLast = last;
  // The history keeps just the old spacing, not the old window, so ZoomBack restores the scale and
  // lets ApplySpacing choose the window from the current first point.
  m_arZoom.Add(new double[1]{m_dSpacing});
  const double spacing = static_cast<double>(m_rcPlot.right - m_rcPlot.left) / std::max(1, m_nLast - m_nFirst + 1);
  if (m_ScrollBar.GetSafeHwnd()) {
    m_ScrollBar.SetScrollRange(0, std::max(0, Trunc(spacing * (m_nFirst + m_nPointCount - m_nLast - 1))), FALSE);
    m_ScrollBar.SetScrollPos(std::max(0, Trunc((m_nFirst - 1) * spacing)), TRUE);
  }
  RecalcPlotBottom();
  UpdateSpacing(spacing, 0.75 * spacing);
}

void CSimulationResultGraph::ZoomBack() {
  // The spacing used when the history is empty.
  double spacing = 1.0;
  if (m_arZoom.GetSize() > 0) {
    auto* entry = static_cast<double*>(m_arZoom[m_arZoom.GetSize() - 1]);
    m_arZoom.RemoveAt(m_arZoom.GetSize() - 1);
    spacing = entry[0];
    delete[] entry;
  }
  RecalcPlotBottom();
  const double bar = spacing < 3 ? 3 : 0.75 * spacing;
  ApplySpacing(spacing, bar);
  UpdateSpacing(spacing, bar);
}

// ---- The derived graphs' rubber rectangle ---------------------------------------------------

void CSimulationResultGraph::DrawFreeZoomFrame(int x, int y) {
  CClientDC dc(this);
  const int mode = dc.SetROP2(R2_NOTXORPEN);
  // m_hCrossPen serves the free rectangle as well as the cross-hair, so each begin method replaces
  // the pen with one of its own width.
  HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), m_hCrossPen ? m_hCrossPen : ::GetStockObject(BLACK_PEN));
  const POINT outline[5] = {{m_ptAnchor.x, m_ptAnchor.y}, {m_ptAnchor.x, y}, {x, y}, {x, m_ptAnchor.y},
                            {m_ptAnchor.x, m_ptAnchor.y}};
  ::Polyline(dc.GetSafeHdc(), outline, 5);
  ::SelectObject(dc.GetSafeHdc(), old);
  dc.SetROP2(mode);
}

namespace {
// Holds a point inside the plot, whose right and bottom edges are excluded; an empty plot yields
// its top left corner.
CPoint HoldInPlot(const CRect& plot, int x, int y) {
  return CPoint(std::clamp(x, plot.left, std::max<int>(plot.left, plot.right - 1)),
                std::clamp(y, plot.top, std::max<int>(plot.top, plot.bottom - 1)));
}
}  // namespace

void CSimulationResultGraph::BeginFreeZoomRect(int x, int y) {
  if (m_hCrossPen) ::DeleteObject(m_hCrossPen);
  m_hCrossPen = ::CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
  m_ptAnchor = HoldInPlot(m_rcPlot, x, y);
  m_ptCurrent = m_ptAnchor;
  DrawFreeZoomFrame(m_ptCurrent.x, m_ptCurrent.y);
  SetCapture();
  m_bCapture = 1;
}

void CSimulationResultGraph::MoveFreeZoomRect(int x, int y) {
  DrawFreeZoomFrame(m_ptCurrent.x, m_ptCurrent.y);
  m_ptCurrent = HoldInPlot(m_rcPlot, x, y);
  DrawFreeZoomFrame(m_ptCurrent.x, m_ptCurrent.y);
}

void CSimulationResultGraph::EndFreeZoomRect(int, int) {
  // Must precede the deletion of the pen, since erasing takes the same pen that drew the frame.
  DrawFreeZoomFrame(m_ptCurrent.x, m_ptCurrent.y);
  if (m_hCrossPen) ::DeleteObject(m_hCrossPen);
  m_hCrossPen = nullptr;
  m_bCapture = 0;
}

// ---- Value tracking -------------------------------------------------------------------------

int CSimulationResultGraph::SnapTrackX(int x) const {
  // For a bar of 7.5 this gives 4. With the plot's left at 7 and spacing 10, x = 50 has k = 4 and
  // a remainder of -1, so the result is 7 + 4 + 40 = 51.
  const int half = Trunc(m_dBarWidth / 2 + 0.5);
  int k = 1;
  if (m_nPointCount > 1 && m_dSpacing > 0) {
    k = Trunc((x - m_rcPlot.left) / m_dSpacing);
    if ((x - m_rcPlot.left) - half - k * m_dSpacing > m_dSpacing / 2) ++k;
  }
  const int snapped = m_rcPlot.left + half + Trunc(k * m_dSpacing);
  return std::clamp(snapped, m_rcPlot.left + 1, std::max<int>(m_rcPlot.left + 1, m_rcPlot.right - 1));
}

void CSimulationResultGraph::DrawCrossHair(int x, int y) {
  CClientDC dc(this);
  // Inverting mode again: the tracking methods draw the cross-hair a second time at m_ptCurrent to
  // remove it.
  const int mode = dc.SetROP2(R2_NOTXORPEN);
  HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), m_hCrossPen ? m_hCrossPen : ::GetStockObject(BLACK_PEN));
  dc.MoveTo(x, m_rcPlot.top + 2);
  dc.LineTo(x, m_rcPlot.bottom);
  dc.MoveTo(m_rcPlot.left + 2, y);
  dc.LineTo(m_rcPlot.right, y);
  ::SelectObject(dc.GetSafeHdc(), old);
  dc.SetROP2(mode);
}

void CSimulationResultGraph::BeginValueTrack(int x, int y) {
  if (m_hCrossPen) ::DeleteObject(m_hCrossPen);
  m_hCrossPen = ::CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  m_ptCurrent.SetPoint(SnapTrackX(x), std::clamp(y, m_rcPlot.top, std::max<int>(m_rcPlot.top, m_rcPlot.bottom - 1)));
  DestroyValueTip();
  m_pValueTip = new CHorzPosValueTipWnd;
  if (!m_pValueTip->CreateForY(m_rcValueBand.left, m_rcValueBand.top, m_rcValueBand.right, m_rcPlot.bottom, this)) {
    delete m_pValueTip;
    m_pValueTip = nullptr;
  }
  if (m_pValueTip) {
    CString text;
    // Uses the same range and band as the drawing, so the tip agrees with the value axis at that
    // height.
    FormatValue(&text, YToValue(m_ptCurrent.y, m_dValueLow, m_dValueHigh, m_rcValueBand), 0, -1);
    m_pValueTip->ShowAtY(text, m_ptCurrent.y);
  }
  DrawCrossHair(m_ptCurrent.x, m_ptCurrent.y);
  SetCapture();
  m_bCapture = 1;
}

void CSimulationResultGraph::MoveValueTrack(int x, int y) {
  DrawCrossHair(m_ptCurrent.x, m_ptCurrent.y);
  m_ptCurrent.SetPoint(SnapTrackX(x), std::clamp(y, m_rcPlot.top, std::max<int>(m_rcPlot.top, m_rcPlot.bottom - 1)));
  DrawCrossHair(m_ptCurrent.x, m_ptCurrent.y);
  if (m_pValueTip) {
    CString text;
    FormatValue(&text, YToValue(m_ptCurrent.y, m_dValueLow, m_dValueHigh, m_rcValueBand), 0, -1);
    m_pValueTip->ShowAtY(text, m_ptCurrent.y);
  }
}

void CSimulationResultGraph::EndValueTrack(int, int) {
  DrawCrossHair(m_ptCurrent.x, m_ptCurrent.y);
  // The pen is released after the erasing above has used it. The tip is not touched here;
  // OnLButtonUp removes it.
  if (m_hCrossPen) ::DeleteObject(m_hCrossPen);
  m_hCrossPen = nullptr;
  m_bCapture = 0;
}

// Prepares just the pen and an unsnapped position; the derived graph adds the tip, the cross-hair
// and the capture.
void CSimulationResultGraph::BeginPlainTrack(int x, int y) {
  if (m_hCrossPen) ::DeleteObject(m_hCrossPen);
  m_hCrossPen = ::CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  ClampTrack(x, y, 1);
}

void CSimulationResultGraph::ClampTrack(int x, int y, int nLeftInset) {
  m_ptCurrent.SetPoint(std::clamp(x, m_rcPlot.left + nLeftInset, std::max<int>(m_rcPlot.left + nLeftInset, m_rcPlot.right - 1)),
                       std::clamp(y, m_rcPlot.top, std::max<int>(m_rcPlot.top, m_rcPlot.bottom - 1)));
}

// ---- Mouse ----------------------------------------------------------------------------------

void CSimulationResultGraph::OnLButtonDown(UINT nFlags, CPoint point) {
  // A press outside the plot starts no drag, so m_bCapture is not set by it.
  if (point.x < m_rcPlot.left || point.x > m_rcPlot.right || point.y < m_rcPlot.top || point.y > m_rcPlot.bottom) return;
  if (s_nMouseMode == kModeZoom) {
    // m_ptPress keeps the raw press point, while BeginZoomRect replaces the anchor and current
    // point with snapped ones.
    m_ptAnchor = m_ptPress = m_ptCurrent = point;
    BeginZoomRect(point.x, point.y);
  } else {
    BeginValueTrack(point.x, point.y);
  }
  CWnd::OnLButtonDown(nFlags, point);
}

BOOL CSimulationResultGraph::RouteMouseMove(UINT nFlags, CPoint point) {
  // Windows can send a move without any change of position; dropping it avoids needless erasing
  // and redrawing. FALSE tells the caller that nothing was handled.
  if (point == m_ptLast) return FALSE;
  m_ptLast = point;
  if ((nFlags & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == MK_LBUTTON && m_bCapture) {
    if (s_nMouseMode == kModeValue)
      MoveValueTrack(point.x, point.y);
    else
      MoveZoomRect(point.x, point.y);
  } else {
    // Outside a drag with the left button alone, the position chooses the mode: zoom while armed
    // and not past the plot's right or bottom edge, otherwise value tracking.
    s_nMouseMode = m_bZoomArmed && point.x <= m_rcPlot.right && point.y <= m_rcPlot.bottom ? kModeZoom : kModeValue;
  }
  return TRUE;
}

void CSimulationResultGraph::OnMouseMove(UINT nFlags, CPoint point) {
  if (RouteMouseMove(nFlags, point)) CWnd::OnMouseMove(nFlags, point);
}

void CSimulationResultGraph::FinishButtonUp(CPoint point) {
  m_nSavedMode = s_nMouseMode;
  if (GetCapture() != this || !m_bCapture) {
    // A capture lost elsewhere leaves no rectangle or cross-hair state behind.
    m_bCapture = 0;
    return;
  }
  // Released once the check above has passed, since that check needs the capture still in place.
  ReleaseCapture();
  if (s_nMouseMode == kModeZoom) {
    EndZoomRect(point.x, point.y);
    // Compares raw positions, so a click without sideways movement erases the frame but does not
    // zoom.
    if (point.x != m_ptPress.x) ApplyZoom(point.x, point.y);
    s_nMouseMode = kModeValue;
    m_bZoomArmed = 0;
  } else {
    EndValueTrack(point.x, point.y);
  }
  Invalidate(FALSE);
}

void CSimulationResultGraph::OnLButtonUp(UINT nFlags, CPoint point) {
  DestroyValueTip();
  // Read before FinishButtonUp, which gives up the capture and clears m_bCapture.
  const bool held = GetCapture() == this && m_bCapture;
  FinishButtonUp(point);
  if (held) CWnd::OnLButtonUp(nFlags, point);
}

// ---- Printing -------------------------------------------------------------------------------

INT_PTR CSimulationResultGraph::RunPrintDialog(CPrintDialog& dialog) { return dialog.DoModal(); }

void CSimulationResultGraph::Print() {
  ++m_nPrints;
  CPrintDialog dialog(FALSE, PD_NOPAGENUMS | PD_SHOWHELP | PD_HIDEPRINTTOFILE, this);
  if (RunPrintDialog(dialog) != IDOK) return;
  // The page lays the plot out afresh; the screen keeps its ranges and layout.
  const double ranges[4] = {m_dXLow, m_dXHigh, m_dValueLow, m_dValueHigh};
  const bool drawn = graphsteps::PrintGraphPage(this, dialog.GetPrinterDC(), [this](CDC* pDC, int nWidth, int nHeight) {
    DrawForPrint(pDC, nWidth, nHeight);
  });
  if (!drawn) return;
  // DrawForPrint has normalised the ranges, so they are put back before Redraw. Redraw then
  // measures the window again, which replaces the page's rectangles and drawing size.
  m_dXLow = ranges[0], m_dXHigh = ranges[1], m_dValueLow = ranges[2], m_dValueHigh = ranges[3];
  Redraw();
}

// Lays out the page from the width of ten digits. For text of 140 by 30 on a page of 2000 by 1500,
// the plot runs from 5,5 to 1860,1455 and the value band from 1860 to 2005.
void CSimulationResultGraph::LayoutForPrint(CDC* pDC, int nWidth, int nHeight) {
  const CSize text = pDC->GetTextExtent("9999999999");
  m_nMargin[0] = 5;
  m_nMargin[2] = 5;
  m_nMargin[3] = text.cx + 5;
  m_nMargin[1] = text.cy + text.cy / 2 + 5;
  m_rcPlot.SetRect(5, 5, nWidth - text.cx, nHeight - text.cy - text.cy / 2);
  m_rcXBand.SetRect(5, m_rcPlot.bottom, m_rcPlot.right, nHeight - text.cy - text.cy / 2 - 5);
  m_rcValueBand.SetRect(m_rcPlot.right, 5, nWidth + 5, m_rcPlot.bottom);
  // The drawers take the value band's right edge and the x band's bottom from the drawable
  // size, which on paper is the page's.
  m_nDrawWidth = nWidth + 5;
  m_nDrawHeight = nHeight;
}

void CSimulationResultGraph::DrawForPrint(CDC* pDC, int nWidth, int nHeight) {
  CFont font;
  CreateNormalFont(font);
  CFont* old = pDC->SelectObject(&font);
  pDC->SetBkMode(TRANSPARENT);
  // Has to follow the font selection, because it measures text in the DC.
  LayoutForPrint(pDC, nWidth, nHeight);
  DrawFrame(pDC, m_rcPlot.left, m_rcPlot.top, m_rcPlot.right, m_rcPlot.bottom);
  // This changes the member ranges, which is why Print keeps copies of them.
  NormalizeRanges();
  DrawContent(pDC, m_points.data(), m_nPointCount, m_dValueLow, m_dValueHigh, m_rcPlot.left, m_rcPlot.top,
              m_rcPlot.right, m_rcPlot.bottom);
  // The local font must be out of the DC before its destructor deletes it.
  pDC->SelectObject(old);
}
