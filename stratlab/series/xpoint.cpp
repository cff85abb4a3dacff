// The x mapping's view state: choosing and loading its point map, bar spacing within the
// width and the bar-count control, body widths and anchors, the visible range, and the
// view block that chart forms store.
#include "stratlab/series/xpoint.h"

#include <algorithm>
#include <cstring>

#include "stratlab/canvas/canvas.h"
#include "stratlab/canvas/canvas_view.h"
#include "legacykit.h"
#include "platform/afxarch.h"
#include "stratlab/shell/scrolling/scrollbars.h"

namespace {
// The bar-count control of the canvas's view, or null.
CHScrollBarExt* ScrollBarOf(CCanvas* pCanvas) {
  // Gives null at the first missing link, and also for a control whose window does not exist yet.
  CCanvasViewWnd* view = pCanvas ? pCanvas->GetViewWnd() : nullptr;
  CHScrollBarExt* bar = view ? view->GetScrollBar() : nullptr;
  return bar && bar->GetSafeHwnd() ? bar : nullptr;
}
}  // namespace

CXPoint::CXPoint(CCanvas* pCanvas)
    : m_nScrollTotal(0),
      m_nLastScrollDelta(0),
      m_bSpacingChanged(0),
      m_pCanvas(pCanvas),
      m_pPointMap(nullptr),
      m_nLaidOutCount(0),
      m_View{1, 1, 1.0, -1, 0, -1, 0, -1, 0},
      m_bRelayout(0),
      m_bOwnProperty(0) {
  // Zeroes everything first and then fills the reserved part; in the other order the fill would be
  // lost.
  std::memset(&m_Property, 0, sizeof m_Property);
  std::memset(m_Property.reserved, 0xFF, sizeof m_Property.reserved);  // packed: no int references
}

// The point map is owned and deleted here, while the canvas is merely referred to.
CXPoint::~CXPoint() { DeletePointMap(); }

// ---- Point map ----------------------------------------------------------------------------

CChartPoint* CXPoint::CreatePointMap(int nChartKind, int nBarStyle) {
  CChartPoint* map = nullptr;
  try {
    switch (nChartKind) {
      case 0:
        // The cast gives both branches one pointer type, which the conditional operator needs.
        map = nBarStyle == 6 || nBarStyle == 7 ? static_cast<CChartPoint*>(new CVolumeBarPoint) : new CBarChartPoint;
        break;
      case 1:
        map = new CTlbChartPoint;
        break;
      case 2: case 3: case 4: case 5: case 6:
        map = new CPFChartPoint;
        break;
      case 7: case 8:
        map = new CVolumeChartPoint;
        break;
      default:
        break;
    }
  } catch (const std::bad_alloc&) {
    map = nullptr;
  }
  // Reached for an unknown chart kind as well as for a failed allocation, so both are reported as
  // a memory error.
  if (map == nullptr) AfxThrowMemoryTivException();
  map->SetOwner(this);
  return map;
}

// The new map is built and loaded before the old one is touched. If loading throws, the new map is
// deleted and the old one stays in use.
void CXPoint::CreateAndLoadPointMap(int nChartKind, int nBarStyle, CArrayEx<DATA_OBJECT>* pBars) {
  CChartPoint* map = CreatePointMap(nChartKind, nBarStyle);
  try {
    map->LoadData(pBars, nChartKind);
  } catch (...) {
    delete map;
    throw;
  }
  DeletePointMap();
  m_pPointMap = map;
}

void CXPoint::DeletePointMap() {
  delete m_pPointMap;
  // The forwarding methods take null to mean that there is no map, so the pointer must not keep
  // the deleted address.
  m_pPointMap = nullptr;
}

// Gives the family, not the exact chart kind: 2 stands for kinds 2 to 6 and 7 for 7 and 8. Without
// a map the answer is 1, so callers who care must test the pointer first, as SetData does.
int CXPoint::GetPointMapKind() const {
  if (m_pPointMap == nullptr) return 1;
  if (m_pPointMap->IsKindOf(RUNTIME_CLASS(CBarChartPoint))) return 0;
  if (m_pPointMap->IsKindOf(RUNTIME_CLASS(CPFChartPoint))) return 2;
  if (m_pPointMap->IsKindOf(RUNTIME_CLASS(CVolumeChartPoint))) return 7;
  return 1;
}

// Kind 0 just drops the map, and SetDataEx builds the next one from dates. Other kinds reload a
// map of the same family in place: kind 5 is looked up as 2, so going from kind 3 to 5 creates
// nothing.
void CXPoint::SetData(CArrayEx<DATA_OBJECT>* pBars, int nChartKind, int nBarStyle) {
  m_bOwnProperty = 0;
  if (nChartKind == 0) {
    DeletePointMap();
    return;
  }
  int wanted = nChartKind;
  if (nChartKind == 1) wanted = 1;
  else if (nChartKind == 7 || nChartKind == 8) wanted = 7;
  else if (nChartKind >= 2 && nChartKind <= 6) wanted = 2;
  if (m_pPointMap && GetPointMapKind() == wanted) {
    m_pPointMap->LoadData(pBars, nChartKind);
    return;
  }
  CreateAndLoadPointMap(nChartKind, nBarStyle, pBars);
}

// Creates a map for bars over time if there is none; nBarStyle matters in that case alone, as an
// existing map just takes the new dates. Until the new map is stored, a failure has to delete it
// here.
void CXPoint::SetDataEx(const LONGLONG* pStamps, int nCount, int nBarStyle) {
  if (m_pPointMap == nullptr) {
    CChartPoint* map = CreatePointMap(0, nBarStyle);
    try {
      map->SetDates(pStamps, nCount);
    } catch (...) {
      delete map;
      throw;
    }
    m_pPointMap = map;
  } else {
    m_pPointMap->SetDates(pStamps, nCount);
  }
  m_bSpacingChanged = 1;
}

// ---- Width, spacing, bodies ---------------------------------------------------------------

int CXPoint::SetViewWidth(int nWidth) {
  // -1 is kept as the mark for an unknown width, which SetBarSpacing tests; other values are
  // raised to at least 1.
  m_View.width = nWidth == -1 ? -1 : std::max(1, nWidth);
  return m_View.width;
}

// Four units of the width stay free: width 804 with 100 bars gives 8.0. Zero bars give 1.0 instead
// of a division by zero.
double CXPoint::CalcBarSpacing(int nWidth, int nBars) { return nBars == 0 ? 1.0 : (nWidth - 4) / static_cast<double>(nBars); }

int CXPoint::CalcVisibleBarCount(double dSpacing) const {
  // The inverse of CalcBarSpacing, with a floor on the spacing that keeps the division finite.
  const double bars = (m_View.width - 4) / std::max(dSpacing, 0.001);
  return static_cast<int>(legacykit::CalcDoubleValidNumber(bars, 2));
}

// A fixed bar count on the canvas comes first, then the limit of the bar-count control, then the
// requested spacing capped at the usable width. At width 804 a request of 2.0 means 400 bars; a
// limit of 300 turns it into 800 / 300, about 2.67.
void CXPoint::SetBarSpacing(double dSpacing) {
  // With no width or canvas there is nothing to limit against, so the request is stored as it is.
  if (m_View.width == -1 || m_pCanvas == nullptr) {
    m_View.spacing = dSpacing;
    return;
  }
  const int n = CalcVisibleBarCount(dSpacing);
  CHScrollBarExt* bar = ScrollBarOf(m_pCanvas);
  // A control whose range is not set yet limits nothing.
  const int most = bar ? bar->GetMaxBarCount() : 0;
  const int fixed = m_pCanvas->GetFixedBarCount();
  double spacing;
  if (fixed > 0)
    spacing = CalcBarSpacing(m_View.width, fixed);
  else if (most > 0 && most <= n)
    spacing = CalcBarSpacing(m_View.width, most);
  else
    spacing = std::min(dSpacing, static_cast<double>(m_View.width - 4));
  m_View.spacing = std::max(spacing, 0.001);
  m_pCanvas->SetViewBarSpacing(m_View.spacing);
  if (bar) bar->SetBarCountText(n);
  m_bSpacingChanged = 1;
}

// Skips the limits and informs neither the canvas nor the bar-count control.
void CXPoint::SetBarSpacingRaw(double dSpacing) {
  m_View.spacing = dSpacing;
  m_bSpacingChanged = 1;
}

// The width and the changed flag are set in every case. The return value tells whether the bars
// were respaced too, which needs a ready canvas, auto fit, a valid visible range and an earlier
// layout.
int CXPoint::FitBarsToWidth(int nWidth) {
  m_View.width = std::max(1, nWidth);
  m_bSpacingChanged = 1;
  if (m_pCanvas == nullptr || !m_pCanvas->IsFrameLayoutReady() || m_pCanvas->GetResponseWaitMode() != 0 ||
      m_View.autoFit == 0 || m_View.firstIndex < 0 || m_View.lastIndex < 0 || m_nLaidOutCount == 0)
    return 0;
  SetBarSpacing(std::max(CalcBarSpacing(m_View.width, m_nLaidOutCount), 0.001));
  m_bSpacingChanged = 1;
  return 1;
}

// Kinds 1 and 2 use half the spacing and the others leave 2 free first: spacing 10 gives 5 or 4.
// The result is at least 1, so a body does not vanish.
int CXPoint::CalcBodyWidth(double dSpacing) const {
  const int kind = GetPointMapKind();
  if (kind == 1 || kind == 2) return std::max(1, static_cast<int>(dSpacing / 2));
  if (dSpacing < 2) return 1;
  return std::max(1, static_cast<int>((dSpacing - 2) / 2));
}

int CXPoint::GetBodyWidth(int nPosition) const {
  return m_pPointMap ? m_pPointMap->GetBodyWidth(nPosition) : GetBodyWidthAtSpacing();
}

int CXPoint::GetLeftOffset() const {
  if (m_pCanvas == nullptr) return 0;
  const int mode = m_pCanvas->GetCanvasProperty()->info.YAxisMode;
  return mode == 2 || mode == 3 ? m_pCanvas->GetLeftAxisWidth() : 0;
}

// Leaves room for half a body unless that exceeds half the spacing. Off a time axis, width 804 at
// spacing 10 gives 804 - 3 - 4 = 797; at spacing 4 the 3 is dropped and it gives 800. The left
// axis offset is added to either.
int CXPoint::GetLastBarX() const {
  const int half = IsTimeAxis() ? GetBodyWidthAtSpacing() : 3;
  const int c = half > m_View.spacing / 2 ? 0 : half;
  return m_View.width - c - 4 + GetLeftOffset();
}

// ---- Layout and visible range ---------------------------------------------------------------

void CXPoint::RecalcPositions() {
  if (m_pPointMap == nullptr) return;
  m_pPointMap->RecalcPositions();
  // Filled just while it is zero, so FitBarsToWidth keeps spreading the same number of bars across
  // later recalculations.
  if (m_nLaidOutCount == 0) m_nLaidOutCount = m_pPointMap->GetPositionCount();
}

void CXPoint::AnchorFirstBar() {
  if (m_pPointMap) m_pPointMap->SetAlignMode(0);
}

void CXPoint::GetViewIndexRange(int& nFirst, int& nLast) const {
  nFirst = m_View.firstIndex;
  nLast = m_View.lastIndex;
}

void CXPoint::SetViewIndexRange(int nFirst, int nLast) {
  m_View.firstIndex = nFirst;
  m_View.lastIndex = nLast;
}

// On FALSE the outputs are not written. The stamps count as valid only while both view indices are
// set.
BOOL CXPoint::GetViewDateRange(LONGLONG& llFirst, LONGLONG& llLast) const {
  if (m_pPointMap == nullptr || m_View.firstIndex < 0 || m_View.lastIndex < 0) return FALSE;
  llFirst = m_View.firstStamp;
  llLast = m_View.lastStamp;
  return TRUE;
}

void CXPoint::SetViewDateRange(LONGLONG llFirst, LONGLONG llLast) {
  m_View.firstStamp = llFirst;
  m_View.lastStamp = llLast;
}

const XPOINT_POSITION* CXPoint::GetPositionList(int& nCount) const {
  // Cleared first, so a null list comes with a count of 0.
  nCount = 0;
  return m_pPointMap ? m_pPointMap->GetPositionList(nCount) : nullptr;
}

int CXPoint::GetPositionCount() const { return m_pPointMap ? m_pPointMap->GetPositionCount() : 0; }

const LONGLONG* CXPoint::GetDateTimeList(int& nCount) const {
  nCount = 0;
  return m_pPointMap ? m_pPointMap->GetDateTimeList(nCount) : nullptr;
}

int CXPoint::GetDataCount() const { return m_pPointMap ? m_pPointMap->GetDataCount() : 0; }
int CXPoint::GetLastIndex() const { return m_pPointMap ? m_pPointMap->GetLastIndex() : -1; }

BOOL CXPoint::GetFirstLastDateTime(LONGLONG& llFirst, LONGLONG& llLast) const {
  return m_pPointMap ? m_pPointMap->GetFirstLastDateTime(llFirst, llLast) : FALSE;
}

// ---- Lookups ------------------------------------------------------------------------------

int CXPoint::FindIndex(LONGLONG llStamp) const { return m_pPointMap ? m_pPointMap->FindIndex(llStamp) : -1; }

int CXPoint::FindIndexRange(LONGLONG llFirst, LONGLONG llLast, int& nFirst, int& nLast) const {
  // Both outputs hold -1 if there is no map to search.
  nFirst = nLast = -1;
  return m_pPointMap ? m_pPointMap->FindIndexRange(llFirst, llLast, nFirst, nLast) : 0;
}

int CXPoint::GetXOfDateTime(LONGLONG llStamp) const {
  return m_pPointMap ? m_pPointMap->GetXOfDateTime(llStamp) : kXPointNoX;
}

int CXPoint::GetIndexAtX(int x, int* pBarX) const { return m_pPointMap ? m_pPointMap->GetIndexAtX(x, pBarX) : -1; }

LONGLONG CXPoint::GetDateTimeAtX(int x) const { return m_pPointMap ? m_pPointMap->GetDateTimeAtX(x) : kXPointNoStamp; }

LONGLONG CXPoint::GetDateTimeAtXEx(int x, int* pIndex) const {
  if (m_pPointMap) return m_pPointMap->GetDateTimeAtXEx(x, pIndex);
  if (pIndex) *pIndex = -1;
  return kXPointNoStamp;
}

// ---- Scrolling and the data range -----------------------------------------------------------

int CXPoint::ScrollBy(int n) {
  if (m_pPointMap == nullptr) return 0;
  const int moved = m_pPointMap->ScrollBy(n);
  // Records the requested distance, not the distance moved. It is assigned after the map has
  // scrolled, so it replaces anything AddScroll added during that call.
  m_nLastScrollDelta = n;
  return moved;
}

void CXPoint::AddScroll(int n) {
  m_nScrollTotal += n;
  m_nLastScrollDelta += n;
}

void CXPoint::ScrollToEnd() {
  if (m_pPointMap) m_pPointMap->ScrollToEnd();
}

void CXPoint::ClampViewRange() {
  if (m_pPointMap) m_pPointMap->ClampViewRange();
}

int CXPoint::SyncLastIndex() { return m_pPointMap ? m_pPointMap->SyncLastIndex() : 0; }

// The last index is brought up to date before the view range is clamped.
void CXPoint::RefreshDataRange() {
  SyncLastIndex();
  ClampViewRange();
  ClearPositionCount();
}

// Without a map the answer is 0, earlier than any dated stamp.
LONGLONG CXPoint::GetLastRealDateTime() const { return m_pPointMap ? m_pPointMap->GetLastRealDateTime() : 0; }

void CXPoint::RemoveBars(int nCount) {
  if (m_pPointMap) m_pPointMap->RemoveBars(nCount);
  if (m_pCanvas) m_pCanvas->ResetAllStockScales();
}

void CXPoint::InsertDates(const LONGLONG* pStamps, int nCount) {
  if (m_pPointMap) m_pPointMap->InsertDates(pStamps, nCount);
}

int CXPoint::TakeMergeCursor() { return m_pPointMap ? m_pPointMap->TakeMergeCursor() : -1; }

void CXPoint::AddRealTimeBar(LONGLONG llStamp, int nPeriodSeconds) {
  if (m_pPointMap) m_pPointMap->AddRealTimeBar(llStamp, nPeriodSeconds);
}

// Without a map *pX keeps its value, so the caller's plain bar position stands.
void CXPoint::CalcVolumeBarX(int* pX, int nPosition) {
  if (m_pPointMap) m_pPointMap->CalcVolumeBarX(pX, nPosition);
}

int* CXPoint::GetExtraState() const { return m_pPointMap ? m_pPointMap->GetBarWidths() : nullptr; }

int CXPoint::IsTimeAxis() const { return m_pPointMap ? m_pPointMap->IsTimeAxis() : 1; }

// ---- Properties and the archive ---------------------------------------------------------------

int CXPoint::GetSymbolViewInfo(CHART_PROPERTY& out) const {
  // The object's own property copy takes precedence over the canvas's. SetData clears the flag and
  // so returns to the main chart's. With neither source the result is 0 and out is not written.
  if (m_bOwnProperty) {
    out = m_Property;
    return 1;
  }
  return m_pCanvas ? m_pCanvas->GetMainChartProperty(out) : 0;
}

// The view is stored as raw bytes, so the size and field order of XPOINT_VIEW_BLOCK are part of
// the saved format; changing them makes existing forms unreadable.
void CXPoint::Serialize(CArchive& ar) {
  try {
    if (ar.IsStoring())
      ar.Write(&m_View, sizeof m_View);
    else {
      XPOINT_VIEW_BLOCK block;  // a short block leaves the view as it was
      ar.EnsureRead(&block, sizeof block);
      m_View = block;
    }
  } catch (CException* e) {
    auto* file = dynamic_cast<CFileException*>(e);
    // Any other kind of exception is passed on as an end-of-file error, so callers see one
    // exception type.
    const UINT cause = file ? static_cast<UINT>(file->m_cause) : static_cast<UINT>(CFileException::endOfFile);
    // The cause has to be read before this, as Delete may free the exception; the new one is
    // thrown afterwards.
    e->Delete();
    AfxThrowFileTivException(cause, nullptr);
  }
}
