/*
 * Aligns the bars of one price series with the canvas's shared x positions and derives value
 * ranges, bar lookups, previous closes and tip texts from that alignment. SetData installs the
 * bars but matches nothing; CalcDataRange then builds the index table in one pass, which also
 * yields the overall low and high, the day closes and the OnBarMapped calls. ResizeIndexTable and
 * UpdateIndexFrom later match only the tail again through MatchPositions. CalcRange translates
 * visible positions into bar indexes through the table. The searches rely on key stamps ascending
 * in both the bars and the position list. Bars, series, canvas and x mapping are borrowed
 * pointers, while the table, the day closes and the saved zoom states are freed here.
 */
#include "stratlab/series/basicchart.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "stratlab/canvas/canvas.h"
#include "legacykit.h"
#include "stratlab/objects/stock.h"
#include "platform/afxarch.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xpoint.h"
#include "stratlab/series/yaxis.h"
#include "stratlab/tools/tool_object.h"

IMPLEMENT_DYNCREATE(CBasicChart, CChartObject)

namespace {

constexpr UINT kPeriodNames = 60070;
constexpr UINT kTipLabels = 60327;
constexpr UINT kShortOpenLabel = 61119;
constexpr UINT kLongOpenLabel = 61121;
constexpr int kToolCreationCode = 49;
// The search for the low starts here and the search for the high at the negative of it, so the
// first bar with prices replaces both.
constexpr double kSearchLow = 9223372036854775808.0;  // 2^63

// The no-value mark in the open stands for the whole bar. Such a bar is left out of ranges and
// shown as N/A, but its stamp still matches a position.
bool HasValue(const DATA_OBJECT& bar) { return bar.open != kChartNoValue; }

// Copies four bytes from a byte offset, so the word need not be aligned. Without a record the
// result is 0, which callers cannot tell from a stored 0.
int32_t CodeWord(const CODE_INFO* pCode, size_t nOffset) {
  int32_t value = 0;
  if (pCode) std::memcpy(&value, reinterpret_cast<const char*>(pCode) + nOffset, sizeof value);
  return value;
}

// A memory DC like the canvas window's, with the grey pen and brush the scroll bar's
// miniature is drawn with.
// The DC the overview is mapped into; the canvases' waiting overview columns are drawn
// before it goes.
class MappingDC {
 public:
  MappingDC(CCanvas* pCanvas, CCanvas* pOverview) : m_pCanvas(pCanvas), m_pOverview(pOverview) {
    // Without a canvas the window handle is null and GetDC returns the DC of the whole screen. It
    // serves only as the model for the memory DC and is released at once.
    HWND wnd = pCanvas ? pCanvas->GetSafeHwnd() : nullptr;
    HDC screen = ::GetDC(wnd);
    m_dc.Attach(::CreateCompatibleDC(screen));
    ::ReleaseDC(wnd, screen);
    m_pen.CreatePen(PS_SOLID, 1, RGB(80, 80, 80));
    m_brush.CreateSolidBrush(RGB(80, 80, 80));
    m_pOldPen = m_dc.SelectObject(&m_pen);
    m_pOldBrush = m_dc.SelectObject(&m_brush);
  }
  // The order matters: the canvases flush while the DC and its pen and brush are still usable,
  // then the old objects are selected back, and only then is the DC deleted. The pen and brush
  // members are destroyed after this body, when no DC holds them any more. Detach keeps the CDC
  // member from deleting the same handle again.
  ~MappingDC() {
    if (m_pCanvas) m_pCanvas->FlushScrollBar();
    // Both pointers may name the same canvas, which is then flushed once.
    if (m_pOverview && m_pOverview != m_pCanvas) m_pOverview->FlushScrollBar();
    m_dc.SelectObject(m_pOldPen);
    m_dc.SelectObject(m_pOldBrush);
    ::DeleteDC(m_dc.Detach());
  }
  CDC* Get() { return &m_dc; }

 private:
  CCanvas* m_pCanvas;
  CCanvas* m_pOverview;
  CDC m_dc;
  CPen m_pen;
  CBrush m_brush;
  CPen* m_pOldPen = nullptr;
  CBrush* m_pOldBrush = nullptr;
};

}  // namespace

// Dynamic creation needs a constructor without arguments. The object starts with neither canvas
// nor series, which is why the methods test m_pStock and fall back to GetCanvas().
CBasicChart::CBasicChart() : CBasicChart(nullptr, nullptr, 100) {}

CBasicChart::CBasicChart(CCanvas* pCanvas, CStock* pStock, int nObjectKind)
    : CChartObject(nObjectKind, pStock),
      m_nFirstVisible(-1),
      m_nLastVisible(-1),
      m_pChartCanvas(pCanvas),
      m_pXPoint(nullptr),
      m_pData(nullptr),
      m_pIndexTable(nullptr),
      m_nIndexCount(0),
      m_nLastMatched(-1),
      m_nFirstMatched(-1) {}

// The deferred list is emptied without deleting its objects, as they belong to others; day closes
// and saved zoom states are deleted one by one. The bar array is left to the series.
CBasicChart::~CBasicChart() {
  if (m_pChartCanvas && m_pStock) m_pChartCanvas->CheckTimeZone(m_pStock->GetChartCodeTable(), 0, nullptr);
  delete[] m_pIndexTable;
  ClearDayCloses();
  m_Deferred.RemoveAll();
  while (!m_ScaleStack.IsEmpty()) delete static_cast<SCALE_STATE*>(m_ScaleStack.RemoveTail());
}

// The axis mode is read at each call, so a table matched under one mode has to be rebuilt when the
// mode changes, or stamp checks against it can fail.
LONGLONG CBasicChart::KeyStamp(const DATA_OBJECT& bar) {
  return legacykit::TIV_AFX_DATA::GetData().nAxisMode == 19 ? bar.alignKey : bar.firstKey;
}

// Reads the 8-byte word at offset 8 * nField: field 4 takes bytes 32 to 39. Numbers outside 0 to
// 16 give the no-value mark instead of a read.
double CBasicChart::BarField(const DATA_OBJECT& bar, int nField) {
  if (nField < 0 || nField > 16) return kChartNoValue;
  double value = 0;
  std::memcpy(&value, reinterpret_cast<const char*>(&bar) + 8 * nField, sizeof value);
  return value;
}

int CBasicChart::ChartKind() const { return m_pStock ? m_pStock->GetChartProperty().request.chartkind : 0; }

// ---- Overrides --------------------------------------------------------------------------------

void CBasicChart::SerializeWithPaneIndex(CArchive& ar) {
  try {
    CCanvas* canvas = m_pChartCanvas ? m_pChartCanvas : GetCanvas();
    if (ar.IsStoring()) {
      ar << static_cast<int32_t>(canvas ? canvas->GetSubCanvasIndex(GetSubCanvas()) : -1);
    } else {
      int32_t index = -1;
      ar >> index;
      // The qualified call passes by this class's SetSubCanvas, which would also hand the pane to
      // the series' tools. The pane is set before Serialize runs because that method finds the
      // merge group through GetSubCanvas().
      if (CSubCanvas* pane = canvas ? canvas->GetSubCanvasAt(index) : nullptr) CDrawObject::SetSubCanvas(pane);
    }
    // Named with its class, so an override in a derived chart is not called from here.
    CBasicChart::Serialize(ar);
  } catch (CTivException*) {
    throw;
  } catch (CException* e) {
    AfxRethrowAsTivException(e);
  }
}

void CBasicChart::Serialize(CArchive& ar) {
  try {
    CChartObject::Serialize(ar);
    CSubCanvas* pane = GetSubCanvas();
    if (ar.IsStoring()) {
      ar << static_cast<int32_t>(pane ? pane->GetMergeMan()->FindGroup(this) : -1);
    } else {
      int32_t group = -1;
      // The group is read even when there is no pane to join, which keeps the archive position in
      // step with what was stored.
      ar >> group;
      if (pane && group >= 0) pane->GetMergeMan()->AddToGroup(group, this);
    }
  } catch (CTivException*) {
    throw;
  } catch (CException* e) {
    AfxRethrowAsTivException(e);
  }
}

// Derived charts set the range again while drawing; if they show no bar it stays at -1 and
// DrawTracker draws no marks.
void CBasicChart::Draw(CDC*) { m_nFirstVisible = m_nLastVisible = -1; }

void CBasicChart::DrawTracker(CDC* pDC) {
  if (m_nFirstVisible >= 0 && m_nLastVisible >= 0) CChartObject::DrawTracker(pDC);
}

void CBasicChart::SetSubCanvas(CSubCanvas* pSubCanvas) {
  CChartObject::SetSubCanvas(pSubCanvas);
  if (m_pStock) m_pStock->SetToolsPane(pSubCanvas);
}

CString CBasicChart::GetName() { return m_pStock ? m_pStock->GetStockName() : CString(); }

void CBasicChart::SetScaleMode(int nMode) {
  CChartObject::SetScaleMode(nMode);
  // Written straight into the series' record, from which SetData later takes the scale mode back.
  if (m_pStock) static_cast<CHART_PROPERTY*>(m_pStock->GetProperty())->yaxis.yaxis_format = nMode;
}

void CBasicChart::DrawToolObjects(CDC* pDC) {
  if (m_pStock) m_pStock->DrawDrawingTools(pDC);
}

void CBasicChart::CalcRange() {
  CChartObject::CalcRange();
  if (!m_pStock) return;
  CHART_PROPERTY* property = static_cast<CHART_PROPERTY*>(m_pStock->GetProperty());
  double low = 0, high = 0;
  // Mode 0 copies the data range, mode 2 takes the fixed pair from the record, and modes 1, 3, 4
  // and 5 go on to the calculation below. Any other mode keeps what the base class has set.
  switch (m_nScaleMode) {
    case 0:
      GetDataRange(&low, &high);
      SetViewRange(low, high);
      property->yaxis.yaxis_minvalue = low;
      property->yaxis.yaxis_maxvalue = high;
      return;
    case 2:
      SetViewRange(property->yaxis.yaxis_minvalue, property->yaxis.yaxis_maxvalue);
      return;
    case 1: case 3: case 4: case 5:
      break;
    default:
      return;
  }
  if (!m_pXPoint || m_pXPoint->GetPositionCount() <= 0) {
    GetDataRange(&low, &high);
  } else {
    bool done = false;
    if (m_pXPoint->GetRelayout()) {
      const double single = m_pStock->GetSingleValue();
      if (single != kChartNoValue)
        low = high = single;
      else
        GetScaleRange(&low, &high);
      // A pair of (0, 0) counts as no range yet, so the full calculation below runs in spite of
      // the relayout.
      if (!(low == 0 && high == 0)) {
        m_pStock->ExtendMinMaxWithLast(&low, &high);
        done = true;
      }
    }
    if (!done) {
      int first = 0, last = 0;
      m_pXPoint->GetViewIndexRange(first, last);
      int lastPos = last;
      CCanvas* canvas = m_pChartCanvas ? m_pChartCanvas : GetCanvas();
      if (canvas && canvas->GetCanvasProperty()->etc.KeepXMargin) {
        const int margin = canvas->GetCanvasProperty()->etc.MaginCount;
        // Leaves the empty positions at the right edge out of the range. With positions 100 to 220
        // in view and a margin of 10, the last one considered is 210. A margin as wide as the view
        // is ignored, as nothing would remain.
        if (margin < last - first && margin < last) lastPos = last - margin;
      }
      int dFirst = first, dLast = lastPos;
      // Turns positions into bar indexes. Entries after the last bar run past the end of the
      // array, so both are limited to count - 1, and negative entries are raised to 0.
      MapBarIndexPair(&dFirst, &dLast);
      const int count = GetBarCount();
      if (count > 0) {
        dFirst = std::min(dFirst, count - 1);
        dLast = std::min(dLast, count - 1);
      }
      dFirst = std::max(dFirst, 0);
      // The previous range stands while the bars holding its extremes stay in view; only
      // the bars that scrolled in are looked at.
      bool kept = false;
      const int minBar = m_pStock->GetMinBarIndex(), maxBar = m_pStock->GetMaxBarIndex();
      LONGLONG viewFirst = 0, viewLast = 0;
      // The stored extremes can be reused only if the bar spacing is unchanged and both bar
      // indexes still exist in the array; the stamps are then compared with the view's dates.
      if (!m_pXPoint->GetSpacingChanged() && minBar >= 0 && maxBar >= 0 && minBar < count && maxBar < count &&
          m_pXPoint->GetViewDateRange(viewFirst, viewLast)) {
        const LONGLONG minKey = KeyStamp((*m_pData)[minBar]), maxKey = KeyStamp((*m_pData)[maxBar]);
        if (minKey >= viewFirst && minKey <= viewLast && maxKey >= viewFirst && maxKey <= viewLast) {
          GetScaleRange(&low, &high);
          const int delta = m_pXPoint->GetLastScrollDelta();
          // Without scrolling the stored pair stands as it is. Otherwise UpdateViewMinMax gets
          // positions, not bar indexes, and a zero result leads to the full scan below.
          kept = delta == 0 || m_pStock->UpdateViewMinMax(&low, &high, first, last, delta);
        }
      }
      if (!kept) m_pStock->CalcViewMinMax(&low, &high, dFirst, dLast);
    }
  }
  if (m_pStock) m_pStock->ExtendRangeWithFollowingLines(&low, &high);
  // The pair is stored in three places: the scale range, from which the next call starts when it
  // keeps the extremes; the view range; and the record, whose values mode 2 uses as the fixed
  // range.
  SetScaleRange(low, high);
  SetViewRange(low, high);
  property->yaxis.yaxis_minvalue = low;
  property->yaxis.yaxis_maxvalue = high;
}

CDrawObject* CBasicChart::CreateToolObject(CSubCanvas*, int nKind, int, int) {
  if (!m_pStock) return nullptr;
  // A kind the series does not make places nothing.
  auto* tool = static_cast<CToolObject*>(m_pStock->NewToolObject(nKind, GetSubCanvas(), kToolCreationCode));
  if (!tool) return nullptr;
  tool->SetOwnerChart(this);
  try {
    m_pStock->AddObject(tool);
  } catch (CException*) {
    // AddObject may fail before or after the tool entered the list. A zero result means the list
    // did not hold it, so it is still owned here and deleted; otherwise its removal is left to the
    // series.
    if (!m_pStock->RemoveToolObject(tool)) delete tool;
    throw;
  }
  return tool;
}

int CBasicChart::RemoveToolObject(CDrawObject* pTool) { return m_pStock ? m_pStock->RemoveToolObject(pTool) : 0; }

int CBasicChart::GetRangeBetween(LONGLONG llFirst, LONGLONG llLast, double* pLow, double* pHigh, int) {
  if (!m_pStock) return 0;
  // The two stamps may come in either order.
  if (llFirst > llLast) std::swap(llFirst, llLast);
  double low = 0, high = 0;
  const int result = m_pStock->GetPriceRangeBetween(&low, &high, llFirst, llLast, nullptr);
  if (pLow) *pLow = low;
  if (pHigh) *pHigh = high;
  return result;
}

double CBasicChart::GetPrice(int nPosition, LONGLONG llStamp, int nField) {
  const DATA_OBJECT* bar = FindBar(llStamp, nPosition);
  if (!bar) return kChartNoValue;
  // These field numbers are one below those of BarField: the close is 3 here and 4 there.
  switch (nField) {
    case 0: return bar->open;
    case 1: return bar->high;
    case 2: return bar->low;
    case 3: return bar->close;
    default: return kChartNoValue;
  }
}

CObList* CBasicChart::GetToolList() { return m_pStock ? m_pStock->GetToolList() : nullptr; }

int CBasicChart::IsLogScale() { return m_pStock && m_pStock->GetChartProperty().yaxis.yaxis_away == 1 ? 1 : 0; }

// Needs ascending keys. The result is no proof of a match, and the bar returned can lie on either
// side of the stamp: with keys 10, 20 and 30, stamp 25 ends at index 2 (key 30) and stamp 15 at
// index 0 (key 10). A caller that needs an exact hit must compare the key.
int CBasicChart::FindIndexOfDateTime(LONGLONG llStamp) {
  const int count = GetBarCount();
  int lo = 0, hi = count - 1, mid = 0;
  while (lo <= hi) {
    mid = (lo + hi) / 2;
    const LONGLONG key = KeyStamp((*m_pData)[mid]);
    if (key == llStamp) break;
    if (key <= llStamp)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  return mid;
}

int CBasicChart::GetPriceFormat() { return CodeWord(GetCodeInfo(), 150); }

CODE_INFO* CBasicChart::GetCodeInfo() { return m_pStock ? m_pStock->GetChartCodeTable() : nullptr; }

void CBasicChart::AppendDataTip(int nPosition, LONGLONG llStamp, CString* pText) {
  if (!pText) return;
  // A bar that is not found goes on as null. BuildBarTip then searches once more with stamp -1 and
  // writes N/A lines if that finds nothing either.
  const DATA_OBJECT* bar = FindBar(llStamp, nPosition);
  *pText += BuildBarTip(nPosition, -1, bar);
}

// ---- Defaults of the price-chart interface -----------------------------------------------------

CString CBasicChart::GetLevelLabel(CString* pOut, int) {
  if (pOut) pOut->Empty();
  return CString();
}

CString CBasicChart::GetLevelText(CString* pOut, int) {
  if (pOut) pOut->Empty();
  return CString();
}

int CBasicChart::BuildLevels(CDataObjectArray*, int) { return 0; }
CDrawObject* CBasicChart::HitTestLevel(int, int, int*) { return nullptr; }

void CBasicChart::GiveToolDateRange(CToolObject* pTool, CChartObject* pChart, CStock* pStock) {
  LONGLONG first = 0, last = 0, firstStamp = 0, lastStamp = 0;
  // The cast gives null for a chart of another class as well as for a null pointer, and the anchor
  // range then stays (0, 0). The tool and the series are used without a test, so callers must pass
  // both.
  if (auto* basic = dynamic_cast<CBasicChart*>(pChart)) basic->GetAnchorRange(&first, &last);
  pStock->GetDateTimeRange(&firstStamp, &lastStamp);
  pTool->SetDateRange(first, last, firstStamp, lastStamp);
}

void CBasicChart::GetAnchorRange(LONGLONG* pFirst, LONGLONG* pLast) {
  const int n = m_pData ? static_cast<int>(m_pData->GetSize()) : 0;
  if (pFirst) *pFirst = n > 0 ? KeyStamp((*m_pData)[0]) : 0;
  if (pLast) *pLast = n > 0 ? KeyStamp((*m_pData)[n - 1]) : 0;
}

void CBasicChart::SetData(CDataObjectArray* pData) {
  if (m_pStock) {
    const CHART_PROPERTY property = m_pStock->GetChartProperty();
    // Only a main series defines the shared x positions; a reference series is matched to
    // positions that are already there.
    if (!m_pStock->IsReferenceStock() && m_pXPoint)
      m_pXPoint->SetData(pData, property.request.chartkind, property.display.bong.bongkind);
    m_pData = pData;
    // Clears bits 4 to 7 of the stored word, so 0x12 becomes mode 2. The base method is called
    // directly because this class's own SetScaleMode would write the masked value back into the
    // record.
    CChartObject::SetScaleMode(property.yaxis.yaxis_format & ~0xF0);
    return;
  }
  m_pData = pData;
}

void CBasicChart::Attach(CDataObjectArray*, CXPoint*, CSubCanvas*) {}
int CBasicChart::IsChartKind(int) { return 0; }
int CBasicChart::GetMarkPrice(int, char, double*) { return 0; }
void CBasicChart::SetBarStyle(int) {}

CString CBasicChart::GetCaption() {
  CString caption = GetSeriesTitle() + " - ";
  if (m_pStock) {
    const CHART_PROPERTY property = m_pStock->GetChartProperty();
    caption += GetPeriodName(property.request.bongjugi_kind, property.request.bongjugi);
  }
  return caption;
}

void CBasicChart::OnBarMapped(int, int, const DATA_OBJECT*, int, CDC*) {}
void CBasicChart::RecalcBars() {}
COLORREF CBasicChart::GetUpColor() { return RGB(223, 2, 2); }
COLORREF CBasicChart::GetDownColor() { return RGB(0, 0, 206); }
int CBasicChart::GetRangeHighField() { return 2; }
int CBasicChart::GetRangeLowField() { return 3; }
int CBasicChart::IsVolumeScaled() { return 1; }
void CBasicChart::SetVolumeScaled() {}

// ---- Index table -------------------------------------------------------------------------------

void CBasicChart::GetVisibleDataRange(int* pFirst, int* pLast) const {
  if (pFirst) *pFirst = m_nFirstVisible;
  if (pLast) *pLast = m_nLastVisible;
}

int CBasicChart::MapBarIndex(int* pIndex) const {
  if (!m_pIndexTable || m_nIndexCount <= 0 || !pIndex) return 0;
  const int i = std::clamp(*pIndex, 0, m_nIndexCount - 1);
  *pIndex = m_pIndexTable[i];
  return 1;
}

// The results of both calls are ignored: without a table the two values stay positions, so callers
// must limit them to the bars themselves, as CalcRange does.
void CBasicChart::MapBarIndexPair(int* pFirst, int* pLast) const {
  MapBarIndex(pFirst);
  MapBarIndex(pLast);
}

// Walks the positions and the bars side by side, with cur as the bar index reached so far. For
// bars with keys 10, 20 and 30 and positions 5, 10, 15, 20, 30, 40 and 50, the entries become 0,
// 0, 0, 1, 2, 3 and 4: 15 repeats the entry of 10, and 40 and 50 count on past the last bar.
int CBasicChart::BuildIndexTable(double* pLow, double* pHigh, CDataObjectArray* pData) {
  m_nLastMatched = m_nFirstMatched = -1;
  if (!pData) return 0;
  int n = 0;
  const LONGLONG* stamps = m_pXPoint ? m_pXPoint->GetDateTimeList(n) : nullptr;
  if (!stamps) n = 0;
  delete[] m_pIndexTable;
  // Pointer and count are reset before the allocation, so a memory exception leaves a consistent
  // empty table rather than a dangling pointer.
  m_pIndexTable = nullptr;
  m_nIndexCount = 0;
  if (n > 0) {
    m_pIndexTable = new (std::nothrow) int[n];
    if (!m_pIndexTable) AfxThrowMemoryTivException();
    m_nIndexCount = n;
  }
  const int count = pData->GetSize();
  LONGLONG firstStamp = 0, lastStamp = 0;
  CCanvas* canvas = m_pChartCanvas ? m_pChartCanvas : GetCanvas();
  if (count > 0) {
    firstStamp = KeyStamp((*pData)[0]);
    lastStamp = KeyStamp((*pData)[count - 1]);
  } else if (canvas) {
    canvas->ResetPriceScale(this);
  }
  // The loop below collects the day closes anew. Entries added by InsertDayClose are dropped too,
  // so they have to be inserted after a build.
  ClearDayCloses();
  // Lives until the function returns, so its destructor flushes the canvases after the last
  // OnBarMapped call has drawn.
  MappingDC dc(canvas, GetCanvas());

  int cur = 0;
  bool first = true, found = false;
  LONGLONG previousKey = -1;
  int day = 0;
  const DATA_OBJECT* previous = nullptr;
  double low = kSearchLow, high = -kSearchLow;
  for (int i = 0; i < n; ++i) {
    const LONGLONG s = stamps[i];
    m_pIndexTable[i] = cur;
    // A first stamp of 0 means there are no bars. Positions before the first bar keep entry 0.
    if (firstStamp == 0 || s < firstStamp) continue;
    if (s > lastStamp) m_pIndexTable[i] = ++cur;
    // Starts at the last matched bar, which is therefore looked at again for the next position.
    // That adds no second day close, because the previous bar and its day move on only with a
    // larger key.
    for (int j = std::max(cur, 0); j < count; ++j) {
      const DATA_OBJECT& bar = (*pData)[j];
      const LONGLONG key = KeyStamp(bar);
      if (HasValue(bar)) {
        found = true;
        low = std::min(low, bar.low);
        high = std::max(high, bar.high);
      }
      // A later business date shows that the previous bar closed its day. The last day thus gets
      // no entry, as no later bar follows it, and FindDayClose relies on this.
      if (previousKey != -1 && bar.businessDate - day > 0 && previous) AppendDayClose(*previous);
      if (key > previousKey) {
        previous = &bar;
        previousKey = key;
        day = static_cast<int>(bar.businessDate);
      }
      // No bar carries this stamp. The position keeps the carried entry, and the next position
      // starts from the same cur.
      if (s < key) break;
      if (s == key) {
        // Called before the table entry and the matched positions are updated, so an override
        // should work from its arguments and not from the table.
        OnBarMapped(n, i, &bar, first ? 0 : 1, dc.Get());
        m_pIndexTable[i] = cur = j;
        m_nLastMatched = i;
        if (first) m_nFirstMatched = i;
        first = false;
        break;
      }
    }
  }
  // Keeps the last matched position out of the right margin: with 120 positions and a margin of 10
  // it is at most 109. A list shorter than the margin makes it negative, possibly below -1, so
  // users test for less than 0.
  if (canvas) m_nLastMatched = std::min(m_nLastMatched, n - canvas->GetCanvasProperty()->etc.MaginCount - 1);

  if (found) {
    // A flat range would have no height to scale by: 50 and 50 become 49 and 51.
    if (low == high) {
      const double v = low;
      low = v == 0 ? -1 : v - 1;
      high = v == 0 ? 1 : v + 1;
    }
    if (low > high) std::swap(low, high);
  } else {
    low = high = 0;
  }
  if (pLow) *pLow = low;
  if (pHigh) *pHigh = high;
  if (ChartKind() == 0) FitAllBars(n);
  return high - low != 0 ? 1 : 0;
}

int CBasicChart::CalcDataRange() {
  double low = 0, high = 0;
  const int result = BuildIndexTable(&low, &high, m_pData);
  // The pair is narrowed to float, which holds whole numbers exactly up to 16,777,216 and rounds
  // some of those above.
  SetDataRange(static_cast<float>(low), static_cast<float>(high));
  return result;
}

void CBasicChart::FitAllBars(int nPositions) {
  CCanvas* canvas = m_pChartCanvas ? m_pChartCanvas : GetCanvas();
  if (canvas && canvas->GetCanvasProperty()->etc.FitAllBars) canvas->SetFitBarCount(nPositions);
}

void CBasicChart::MapBarsForOverview() {
  if (!m_pIndexTable) return;
  MappingDC dc(m_pChartCanvas ? m_pChartCanvas : GetCanvas(), GetCanvas());
  const int count = GetBarCount();
  int previous = -1;
  bool first = true;
  for (int i = 0; i < m_nIndexCount; ++i) {
    const int d = m_pIndexTable[i];
    // Repeated entries and those past the last bar are skipped. With three bars and entries 0, 0,
    // 1, 2, 2, 3, the calls come at positions 0, 2 and 3.
    if (d == previous || d < 0 || d >= count) continue;
    previous = d;
    OnBarMapped(m_nIndexCount, i, &(*m_pData)[d], first ? 0 : 1, dc.Get());
    first = false;
  }
}

// The same forward walk as in the full build, but without ranges, day closes or OnBarMapped. nCur
// must be the entry that precedes nFrom: the search does not go back, so too large a value would
// miss earlier bars.
void CBasicChart::MatchPositions(int nFrom, int nCur, int bTrack) {
  int n = 0;
  const LONGLONG* stamps = m_pXPoint ? m_pXPoint->GetDateTimeList(n) : nullptr;
  const int count = GetBarCount();
  if (!m_pIndexTable) return;
  if (!stamps || count == 0) {
    for (int i = std::max(nFrom, 0); i < m_nIndexCount; ++i) m_pIndexTable[i] = nCur;
    return;
  }
  const LONGLONG firstStamp = KeyStamp((*m_pData)[0]), lastStamp = KeyStamp((*m_pData)[count - 1]);
  int cur = nCur;
  // The table and the stamp list can differ in length; the shorter one limits the walk.
  const int end = std::min(n, m_nIndexCount);
  for (int i = std::max(nFrom, 0); i < end; ++i) {
    const LONGLONG s = stamps[i];
    m_pIndexTable[i] = cur;
    if (s < firstStamp) continue;
    if (s > lastStamp) m_pIndexTable[i] = ++cur;
    for (int j = std::max(cur, 0); j < count; ++j) {
      const LONGLONG key = KeyStamp((*m_pData)[j]);
      if (s < key) break;
      if (s == key) {
        m_pIndexTable[i] = cur = j;
        if (bTrack) m_nLastMatched = i;
        break;
      }
    }
  }
}

void CBasicChart::ResizeIndexTable(int nAdded, int bRealtime) {
  int n = 0;
  // Called for the number of positions alone, which it returns through n.
  if (m_pXPoint) m_pXPoint->GetDateTimeList(n);
  if (n != m_nIndexCount) {
    int* table = nullptr;
    if (n > 0) {
      table = new (std::nothrow) int[n]();
      // The old table is still in place when this throws, so a memory failure leaves the index as
      // it was.
      if (!table) AfxThrowMemoryTivException();
      if (m_pIndexTable) std::memcpy(table, m_pIndexTable, sizeof(int) * std::min(n, m_nIndexCount));
    }
    // Must come before the count is overwritten: a table growing from 100 to 103 entries raises
    // nAdded to at least 3.
    nAdded = std::max(nAdded, n - m_nIndexCount);
    delete[] m_pIndexTable;
    m_pIndexTable = table;
    m_nIndexCount = n;
  } else if (!bRealtime || nAdded <= 0) {
    return;
  }
  RefreshIndexTail(nAdded, bRealtime);
}

void CBasicChart::RefreshIndexTail(int nAdded, int bRealtime) {
  if (!m_pIndexTable) return;
  CCanvas* canvas = m_pChartCanvas ? m_pChartCanvas : GetCanvas();
  int margin = canvas ? canvas->GetCanvasProperty()->etc.MaginCount : 10;
  if (margin < 0 || margin > 100) margin = 10;
  // A real-time update starts at the last matched position, whose bar may have company now.
  // Otherwise the start lies before the margin and the new positions: with 120 entries, a margin
  // of 10 and 2 added it is 108, and the entry at 107 is carried in.
  int c = bRealtime ? m_nLastMatched : m_nIndexCount - margin - nAdded;
  int carried = 0;
  if (c < 0) {
    c = 0;
    // With -1 carried, the search still begins at bar 0, while positions before the first bar get
    // -1, which the lookups reject.
    carried = -1;
  } else if (c > 0) {
    // After the list has shrunk, the last matched position may lie beyond the table, hence the
    // limit.
    carried = m_pIndexTable[std::min(c, m_nIndexCount) - 1];
  }
  MatchPositions(c, carried, bRealtime);
  if (ChartKind() == 0) FitAllBars(m_nIndexCount);
}

void CBasicChart::UpdateIndexFrom(int nPosition, int bRealtime) {
  int n = 0;
  if (m_pXPoint) m_pXPoint->GetDateTimeList(n);
  if (n > m_nIndexCount) {
    int* table = new (std::nothrow) int[n]();
    if (!table) AfxThrowMemoryTivException();
    if (m_pIndexTable) std::memcpy(table, m_pIndexTable, sizeof(int) * m_nIndexCount);
    delete[] m_pIndexTable;
    m_pIndexTable = table;
    m_nIndexCount = n;
  } else if (n < m_nIndexCount || !bRealtime) {
    return;
  }
  int start = nPosition;
  if (nPosition == -1) {
    if (!bRealtime || m_nLastMatched < 0) return;
    start = m_nLastMatched;
  }
  start = std::clamp(start, 0, m_nIndexCount);
  if (m_nLastMatched >= 0 && m_nLastMatched < m_nIndexCount) {
    const int d = m_pIndexTable[m_nLastMatched];
    // The value 2 marks an update of the last matched bar, unlike the 0 and 1 of a build. The DC
    // is null here and the bar can be null, so overrides must accept both.
    OnBarMapped(m_nIndexCount, m_nLastMatched, d >= 0 && d < GetBarCount() ? &(*m_pData)[d] : nullptr, 2, nullptr);
    // Entries that counted past the old end could now name real bars, so they are matched again.
    // If position 4 is the last match with entry 9, positions 5 and 6 hold 10 and 11, and start is
    // 7, the walk goes back to 4.
    if (bRealtime && start > 0 && m_pIndexTable[start - 1] > d) {
      int k = start - 1;
      while (k > 0 && m_pIndexTable[k] > d) --k;
      start = k;
    }
  }
  MatchPositions(start, start > 0 ? m_pIndexTable[start - 1] : 0, bRealtime);
}

DATA_OBJECT* CBasicChart::FindBar(LONGLONG llStamp, int nPosition, double* pPreviousClose) {
  if (!m_pData || nPosition < 0) return nullptr;
  const int count = m_pData->GetSize();
  // Other chart kinds are searched by stamp alone; the position matters only in not being
  // negative, and *pPreviousClose is not written. The ascending keys let the scan stop at the
  // first larger one.
  if (ChartKind() != 0) {
    for (int i = 0; i < count; ++i) {
      const LONGLONG key = KeyStamp((*m_pData)[i]);
      if (key == llStamp) return &(*m_pData)[i];
      if (key > llStamp) break;
    }
    return nullptr;
  }
  if (!m_pIndexTable || nPosition >= m_nIndexCount) return nullptr;
  const int d = m_pIndexTable[nPosition];
  // The stamp test rejects positions that merely carry the entry of an earlier bar.
  if (d < 0 || d >= count || KeyStamp((*m_pData)[d]) != llStamp) return nullptr;
  if (pPreviousClose) *pPreviousClose = d == 0 ? kChartNoValue : (*m_pData)[d - 1].close;
  return &(*m_pData)[d];
}

DATA_OBJECT* CBasicChart::FindBarInView(LONGLONG llStamp, int nPosition, double* pPreviousClose,
                                        int bPositionIsDataIndex) {
  // Does the lookup through an existing table for every chart kind and refuses stamps that
  // IsBeforeMargin does not accept. With bPositionIsDataIndex set, nPosition is used as the bar
  // index directly, but its stamp must still agree.
  if (!m_pIndexTable || !m_pData || !IsBeforeMargin(llStamp) || nPosition < 0) return nullptr;
  int d = nPosition;
  if (!bPositionIsDataIndex) {
    if (nPosition >= m_nIndexCount) return nullptr;
    d = m_pIndexTable[nPosition];
  }
  if (d < 0 || d >= m_pData->GetSize() || KeyStamp((*m_pData)[d]) != llStamp) return nullptr;
  if (ChartKind() == 0 && pPreviousClose) *pPreviousClose = d == 0 ? kChartNoValue : (*m_pData)[d - 1].close;
  return &(*m_pData)[d];
}

// ---- Previous closes ---------------------------------------------------------------------------

DAY_CLOSE* CBasicChart::FindDayClose(int nDay) {
  // Answers with the close before the given day. With entries for days 3 and 4, day 4 returns the
  // entry of 3 and day 3 returns null. Day 5, the running day without an entry, ends the search at
  // the last entry, that of day 4, which is again the previous close.
  const int count = GetDayCloseCount();
  if (nDay <= 0 || count == 0) return nullptr;
  int lo = 0, hi = count - 1, mid = 0;
  while (lo <= hi) {
    mid = (lo + hi) / 2;
    const int day = GetDayCloseAt(mid)->day;
    if (day == nDay) return mid == 0 ? nullptr : GetDayCloseAt(mid - 1);
    if (day < nDay)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  return GetDayCloseAt(mid);
}

void CBasicChart::AppendDayClose(const DATA_OBJECT& bar) {
  DAY_CLOSE* entry = new (std::nothrow) DAY_CLOSE{static_cast<int>(bar.businessDate), bar.close};
  if (!entry) AfxThrowMemoryTivException();
  m_DayCloses.Add(entry);
}

// Gives the first day of the bars a predecessor, which FindDayClose otherwise lacks. The day must
// be earlier than every entry present, or the binary search loses its order. A price of 12345 with
// 2 decimals is stored as 123.45.
void CBasicChart::InsertDayClose(int nDay, double dPrice, int nDecimals) {
  if (nDay <= 0 || dPrice <= 0) return;
  double divisor = 1;
  for (int i = 0; i < nDecimals; ++i) divisor *= 10;
  DAY_CLOSE* entry = new (std::nothrow) DAY_CLOSE{nDay, dPrice / divisor};
  if (!entry) AfxThrowMemoryTivException();
  m_DayCloses.InsertAt(0, entry);
}

void CBasicChart::ClearDayCloses() {
  for (INT_PTR i = 0; i < m_DayCloses.GetSize(); ++i) delete static_cast<DAY_CLOSE*>(m_DayCloses[i]);
  m_DayCloses.RemoveAll();
}

// ---- Overlays ------------------------------------------------------------------------------------

void CBasicChart::AddDeferredObject(CDrawObject* pObject) {
  // Only the pointer is kept, so the object has to live until DrawDeferredObjects has run or the
  // list is emptied.
  if (pObject) m_Deferred.Add(pObject);
}

void CBasicChart::DrawDeferredObjects(CDC* pDC) {
  for (INT_PTR i = 0; i < m_Deferred.GetSize(); ++i) {
    auto* object = static_cast<CDrawObject*>(m_Deferred[i]);
    if (object->GetSubCanvas()) object->Draw(pDC);
  }
  // The list serves one drawing: objects skipped for want of a pane are dropped as well and must
  // be added again for the next one.
  m_Deferred.RemoveAll();
}

// ---- Texts ---------------------------------------------------------------------------------------

CString CBasicChart::GetSeriesTitle() {
  CCanvas* canvas = m_pChartCanvas ? m_pChartCanvas : GetCanvas();
  if (CodeWord(GetCodeInfo(), 182) == 1 && canvas && canvas->GetMainStock())
    return canvas->GetMainStock()->GetStockName() + "_" + GetName();
  return GetName();
}

CString CBasicChart::GetPeriodName(int nKind, int nPeriod) {
  // The names are parts of one string resource, split at line breaks. Their order differs from the
  // kinds: kinds 2, 3 and 4 take entries 2, 1 and 0, while 6, 7 and 8 take the entry of their own
  // number.
  auto entry = [](int nIndex) { return legacykit::ExtractSubString(kPeriodNames, nIndex, '\n'); };
  CString number;
  switch (nKind) {
    case 0:
      number.Format("%d", nPeriod);
      return number + entry(5);
    case 1:
      // Kind 1 stores its period in sixtieths of the unit shown, so 300 appears as 5. The other
      // numbered kinds show the stored number unchanged.
      number.Format("%d", nPeriod / 60);
      return number + entry(3);
    case 2:
      return entry(2);
    case 3:
      return entry(1);
    case 4:
      return entry(0);
    case 5:
      number.Format("%d", nPeriod);
      return number + entry(4);
    case 6: case 7: case 8:
      number.Format("%d", nPeriod);
      return number + entry(nKind);
    default:
      return CString();
  }
}

CString CBasicChart::GetPeriodText(const CHART_PROPERTY* pProperty) {
  if (!pProperty) return CString();
  const int kind = pProperty->request.bongjugi_kind, period = pProperty->request.bongjugi;
  if (kind == 0 && period == -1) return CString();
  CString text = "(" + GetPeriodName(kind, period);
  CCanvas* canvas = m_pChartCanvas ? m_pChartCanvas : GetCanvas();
  if (m_pStock && m_pStock->IsReferenceStock() && canvas && canvas->GetCanvasProperty()->etc.ShowRefText) {
    CString reference;
    // Reference series are numbered from 0 but shown from 1, so number 0 reads "Data1".
    reference.Format("Data%d ", m_pStock->GetReferenceStockNo() + 1);
    text += reference;
  }
  return text + ")";
}

CString CBasicChart::GetDateTipText(LONGLONG llStamp) {
  LONG date = 0;
  ULONG time = 0;
  legacykit::SeparateDateTime(date, time, llStamp);
  // Labels and values alternate, one per line. BuildBarTip uses entries 3 to 6 of the same string
  // for the four prices.
  CString text = legacykit::ExtractSubString(kTipLabels, 1) + "\n" + legacykit::__strYYYYMMDD(date) + "\n";
  text += legacykit::ExtractSubString(kTipLabels, 2) + "\n";
  const bool seconds = legacykit::TIV_AFX_DATA::GetData().nLibraryUsage == 2 && CodeWord(GetCodeInfo(), 198) == 0;
  text += (seconds ? legacykit::__strhhmmss(time) : legacykit::__strhhmm(time)) + "\n";
  return text;
}

CString CBasicChart::BuildBarTip(int nPosition, LONGLONG llStamp, const DATA_OBJECT* pBar) {
  // A caller that passes no bar gets it looked up here; stamp -1 together with a negative position
  // means there is nothing to search for.
  if (!pBar && !(llStamp == -1 && nPosition < 0)) pBar = FindBar(llStamp, nPosition);
  const bool valid = pBar && HasValue(*pBar);
  const int usage = legacykit::TIV_AFX_DATA::GetData().nLibraryUsage;
  const CHART_PROPERTY property = m_pStock ? m_pStock->GetChartProperty() : CHART_PROPERTY{};
  const int style = property.display.bong.bongkind;
  const bool closeOnly = usage == 0 && ChartKind() == 0 && (style == 3 || style == 4);

  // The base of the percentages: the previous day's close for intraday periods, the bar
  // before for the others.
  bool hasBase = false;
  double base = 0;
  const int kind = property.request.bongjugi_kind;
  if (kind == 0 || kind == 1 || (kind >= 5 && kind <= 8)) {
    // Without day closes the base comes from the price master: a price of 105 with a change of 5
    // gives 100. This needs no valid bar, but it is left out when the pane's view mode is 1.
    if (GetDayCloseCount() == 0) {
      CSubCanvas* pane = GetSubCanvas();
      if (m_pStock && !(pane && pane->GetViewMode() == 1)) {
        const PRICE_MASTER master = m_pStock->GetPriceMaster();
        base = master.price - master.change;
        hasBase = true;
      }
    } else if (valid) {
      if (const DAY_CLOSE* close = FindDayClose(static_cast<int>(pBar->businessDate))) {
        base = close->close;
        hasBase = true;
      }
    }
  } else if (valid && pBar->owner > 0) {
    // The owner word serves as the bar's own index, so one less is the bar before it: owner 5
    // takes the close of bar 4. Owner 0, the first bar, has no base.
    const int index = static_cast<int>(pBar->owner) - 1;
    if (index >= 0 && index < GetBarCount()) {
      base = (*m_pData)[index].close;
      hasBase = true;
    }
  }

  const CODE_INFO* code = GetCodeInfo();
  const int decimals = code ? code->priceDecimals : 2;
  auto value = [&](double v) { return CYAxis::FormatValue(v, decimals, code); };
  CString text, line;
  const bool fx = usage == 9 || (code && code->marketTime.marketKind == '9');
  // This case shows just the high and the low under their own labels and returns before any
  // percentage is added.
  if (fx && kind == 0 && property.request.bongjugi == 1) {
    text += legacykit::LoadResString(kLongOpenLabel) + "\n";
    text += valid ? value(pBar->high) + "\n" : CString("N/A\n");
    text += legacykit::LoadResString(kShortOpenLabel) + "\n";
    text += valid ? value(pBar->low) + "\n" : CString("N/A\n");
    return text;
  }
  const double prices[4] = {valid ? pBar->open : 0, valid ? pBar->high : 0, valid ? pBar->low : 0,
                            valid ? pBar->close : 0};
  for (int f = closeOnly ? 3 : 0; f < 4; ++f) {
    text += legacykit::ExtractSubString(kTipLabels, 3 + f) + "\n";
    if (!valid) {
      text += "N/A\n";
      continue;
    }
    const double v = prices[f];
    if (hasBase) {
      const double diff = v - base;
      // The two are equal when the base is 0, and the division below would then be by zero, so
      // 0.00% is printed instead. Normally v - diff is the base again: 105 against 100 gives 5 /
      // 100, shown as 5.00%.
      if (diff == v)
        line.Format("%s (0.00%%)\n", static_cast<const char*>(value(v)));
      else
        line.Format("%s (%.2f%%)\n", static_cast<const char*>(value(v)), diff / (v - diff) * 100);
    } else {
      line.Format("%s\n", static_cast<const char*>(value(v)));
    }
    text += line;
  }
  return text;
}

void CBasicChart::GetPriceMaster(PRICE_MASTER* pOut) {
  // Without a series *pOut keeps its former content, so callers should initialise it.
  if (pOut && m_pStock) *pOut = m_pStock->GetPriceMaster();
}
