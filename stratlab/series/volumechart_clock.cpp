// The count-clock chart: n-bar moving averages of close and volume over rings of the last n
// bars, and the path through them with its start, period and end marks.
#include <algorithm>
#include <limits>
#include <memory>
#include <new>

#include "stratlab/canvas/canvas.h"
#include "legacykit.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/pricechart.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/volumechart.h"
#include "stratlab/series/xpoint.h"

// Turns bars into points of average volume and average close and draws the path through them.
// SetData builds the rings, sums and points in a local state and takes it over only when complete;
// BuildLevels drops the last point and resumes from the window saved before the last bar. Draw
// follows the same pattern on screen: it removes the end mark by drawing it again, then continues
// from that point in the kept colour. That works only while the last hover record is the end mark
// and its position, colour and width are unchanged, so other changes need a full redraw.
IMPLEMENT_DYNCREATE(CCountClockChart, CVolumeChart)

namespace {

constexpr UINT kCaptionAverage = 60899;
// COLORREF values run blue, green, red from the high byte down. The count of 6 is repeated in
// PathColor and in Draw's colour step, so all three change together.
constexpr COLORREF kPathColors[6] = {0x241CED, 0x277FFF, 0x4CB122, 0xE8A200, 0xCC483F, 0xA449A3};
constexpr LONGLONG kDateScale = 10000000000LL;
// The start, period and end marks reach this far from their point.
constexpr int kMarkHalf = 3;
// Labels stand this far below (or above) their point.
constexpr int kLabelGap = 6;

void FillSquare(CDC* pDC, int x, int y, COLORREF clr) {
  // FillRect leaves out the right and bottom edges, hence the extra 1: x = 100 fills columns 97 to
  // 103.
  CBrush brush(clr);
  pDC->FillRect(CRect(x - kMarkHalf, y - kMarkHalf, x + kMarkHalf + 1, y + kMarkHalf + 1), &brush);
}

}  // namespace

CCountClockChart::CCountClockChart(CCanvas* pCanvas, CStock* pStock)
    : CVolumeChart(pCanvas, pStock, CHART_OBJECT_COUNTCLOCK) {}

CCountClockChart::~CCountClockChart() { FreePoints(); }

void CCountClockChart::FreePoints() {
  // The rings become empty as well, which BuildLevels tests because Accumulate takes a remainder
  // by their size.
  m_State = ClockState{};
  m_bHasPoints = false;
}

// The second remainder keeps negative indices in range: -1 gives -1, then 5, then 5.
COLORREF CCountClockChart::PathColor(int nIndex) { return kPathColors[((nIndex % 6) + 6) % 6]; }

const COUNTCLOCK_POINT* CCountClockChart::GetPoint(int nIndex) const {
  // An index of -1, as asked for the last of no points, gives null. A returned pointer refers into
  // the vector and is good only until the points next change.
  if (nIndex < 0 || nIndex >= GetPointCount()) return nullptr;
  return &m_State.points[static_cast<size_t>(nIndex)];
}

int CCountClockChart::AverageLength() const {
  // Without a stock the length is 0, which SetData refuses.
  return m_pStock ? m_pStock->GetChartProperty().display.clock.clock_aveValue : 0;
}

// ---- The windows -------------------------------------------------------------------------------

void CCountClockChart::Accumulate(const CDataObjectArray& bars, int nFrom, Run* pRun, ClockState* pState) {
  const int count = bars.GetSize();
  // The window length is the ring size fixed by SetData, so a changed setting takes effect with
  // the next full load.
  const int n = static_cast<int>(pState->closes.size());
  Window& w = pRun->window;
  for (int i = nFrom; i < count; ++i) {
    const DATA_OBJECT& bar = bars.GetAt(i);
    // On entry this slot's old value is already out of the sums, so it can be overwritten freely.
    // That also lets BuildLevels replay a changed last bar from the saved window without knowing
    // its former value.
    pState->closes[static_cast<size_t>(w.position)] = bar.close;
    pState->volumes[static_cast<size_t>(w.position)] = bar.volume;
    w.closeSum += bar.close;
    w.volumeSum += bar.volume;
    if (i >= n - 1) {
      const COUNTCLOCK_POINT point{KeyStamp(bar), w.closeSum / n, w.volumeSum / n};
      pState->points.push_back(point);
      pRun->low = std::min(pRun->low, point.close);
      pRun->high = std::max(pRun->high, point.close);
      pRun->smallest = std::min(pRun->smallest, point.volume);
      pRun->largest = std::max(pRun->largest, point.volume);
    }
    // Moves to the oldest slot and takes it out in advance. With n = 3 and closes 10, 11, 12, 13,
    // the third bar gives 33 / 3 = 11, then 10 leaves and 23 remains; the fourth gives 36 / 3 =
    // 12. While the rings fill, the zeros put there by SetData make this subtraction harmless.
    w.position = (w.position + 1) % n;
    w.closeSum -= pState->closes[static_cast<size_t>(w.position)];
    w.volumeSum -= pState->volumes[static_cast<size_t>(w.position)];
    // Must follow the subtraction, since a resumed run expects a window already reduced for its
    // next bar. If only the last bar is replayed, this is skipped and the earlier save stays valid
    // for further changes.
    if (i == count - 2) {
      pState->saved = w;
      pState->lowBeforeLast = pRun->low;
      pState->highBeforeLast = pRun->high;
    }
  }
}

void CCountClockChart::SetData(CDataObjectArray* pData) {
  const int n = AverageLength();
  const int count = pData ? pData->GetSize() : 0;
  // A length below 1 has no window (and would divide by zero); fewer bars than n give no
  // point. Checked before the rings are sized by n.
  if (n < 1 || count < n) legacykit::AfxThrowGeneralTivException(TIVMSG_NO_DERIVED_BARS);
  ClockState state;
  Run run{Window{}, std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest(),
          std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest()};
  try {
    state.closes.assign(static_cast<size_t>(n), 0.0);
    state.volumes.assign(static_cast<size_t>(n), 0.0);
    // Bars n - 1 to count - 1 each give one point: 10 bars with n = 3 make 8.
    state.points.reserve(static_cast<size_t>(count - n + 1));
    state.lowBeforeLast = std::numeric_limits<double>::max();
    state.highBeforeLast = std::numeric_limits<double>::lowest();
    Accumulate(*pData, 0, &run, &state);
  } catch (const std::bad_alloc&) {
    legacykit::AfxThrowMemoryTivException();
  }
  if (state.points.empty()) legacykit::AfxThrowGeneralTivException(TIVMSG_NO_DERIVED_BARS);
  // The averages are complete by now, so a failed allocation above leaves the mapping and the
  // former points untouched.
  LoadVolumeRange(run.smallest, run.largest);
  m_State = std::move(state);
  m_bHasPoints = true;
  TakeLoadedRanges(pData, run.low, run.high, m_State.lowBeforeLast, m_State.highBeforeLast);
}

int CCountClockChart::BuildLevels(CDataObjectArray* pBars, int nNew) {
  const int count = pBars ? pBars->GetSize() : 0;
  if (!m_bHasPoints || count == 0 || m_State.closes.empty()) return 1;
  // This point includes the old last bar, which is run again below; keeping it would leave that
  // bar with two points.
  if (!m_State.points.empty()) m_State.points.pop_back();
  LONGLONG mappedSmallest = 0, mappedLargest = 0;
  const bool mapped = GetMappedVolumeRange(&mappedSmallest, &mappedLargest);
  // Close extremes resume from before the last bar and may shrink, while the volume bounds resume
  // from the mapping and only widen.
  Run run{m_State.saved, m_State.lowBeforeLast, m_State.highBeforeLast,
          mapped ? static_cast<double>(mappedSmallest) : std::numeric_limits<double>::max(),
          mapped ? static_cast<double>(mappedLargest) : std::numeric_limits<double>::lowest()};
  try {
    Accumulate(*pBars, std::max(0, count - std::max(nNew, 0) - 1), &run, &m_State);
  } catch (const std::bad_alloc&) {
    legacykit::AfxThrowMemoryTivException();
  }
  m_pData = pBars;
  m_dLowBeforeLast = m_State.lowBeforeLast;
  m_dHighBeforeLast = m_State.highBeforeLast;
  // Without points the run may still hold its reversed starting extremes, so they are not passed
  // on as ranges.
  if (m_State.points.empty()) {
    m_bFullRedraw = 1;
    return 1;
  }
  TakeUpdatedRanges(mapped, mappedSmallest, mappedLargest, run.smallest, run.largest, run.low, run.high);
  return 1;
}

// ---- Drawing -----------------------------------------------------------------------------------

bool CCountClockChart::IsNewPeriod(LONGLONG llPrevious, LONGLONG llStamp) const {
  // Dropping the last ten digits leaves a yyyymmdd number. For 20240331 and 20240401, kind 4
  // compares 202403 with 202404 and finds a new period, while kinds 2 and 3 compare 2024 with 2024
  // and find none.
  const LONGLONG a = llPrevious / kDateScale, b = llStamp / kDateScale;
  const int kind = m_pStock ? m_pStock->GetChartProperty().request.bongjugi_kind : 0;
  switch (kind) {
    case 2: case 3: return a / 10000 != b / 10000;
    case 4: return a / 100 != b / 100;
    case 0: case 1: case 5: case 6: case 7: case 8: return a != b;
    default: return false;
  }
}

CPoint CCountClockChart::PointPosition(int nIndex) {
  const COUNTCLOCK_POINT& p = m_State.points[static_cast<size_t>(nIndex)];
  // The x mapping takes a volume where its name speaks of a date-time, cut to a whole number.
  // Neither the mapping nor the index is checked here; Draw does that beforehand.
  return CPoint(m_pXPoint->GetXOfDateTime(static_cast<LONGLONG>(p.volume)), GetYPos(p.close));
}

CRect CCountClockChart::LabelRect(CDC* pDC, const char* pszLetter, int x, int y) {
  const CSize size = pDC->GetTextExtent(pszLetter, 1);
  CRect rect(x, y + kLabelGap, x + size.cx, y + kLabelGap + size.cy);
  CSubCanvas* pane = GetSubCanvas();
  const CRect plot = pane ? pane->GetChartRect() : rect;
  if (rect.right > plot.right) rect.OffsetRect(plot.right - rect.right, 0);
  // Puts the bottom edge 6 above the point: for y = 100 and a height of 12 the box 106 to 118
  // moves by -24 to 82 to 94. Without a pane the plot equals the box and nothing moves.
  if (rect.bottom > plot.bottom) rect.OffsetRect(0, y - kLabelGap - rect.bottom);
  return rect;
}

void CCountClockChart::DrawEndMarker(CDC* pDC, int nColor, int x0, int y0, int x1, int y1) {
  CSubCanvas* pane = GetSubCanvas();
  if (!pDC || !pane) return;
  CCanvas* canvas = m_pChartCanvas ? m_pChartCanvas : GetCanvas();
  const COLORREF back = canvas ? canvas->GetBackGroundColor() : RGB(255, 255, 255);
  const COLORREF font = canvas ? static_cast<COLORREF>(canvas->GetCanvasProperty()->font.FontColor) : RGB(0, 0, 0);
  const int width = (m_pStock ? m_pStock->GetChartProperty().display.clock.clock_lineweight : 0) + 1;
  // The letter's box as the "S" label's, narrowed by a pixel on each side and two shorter.
  const CRect label = LabelRect(pDC, "E", x1, y1);
  const int left = label.left + 1, right = label.right - 1, top = label.top, bottom = label.bottom - 2;
  const int middle = top + (label.Height() - 2) / 2;
  const CRect plot = pane->GetChartRect();
  BeginClip(pDC, plot.left, plot.top, plot.right, plot.bottom, R2_XORPEN);
  CGdiObject* oldPen = pDC->SelectStockObject(NULL_PEN);
  // Every pixel is drawn once a pass, so the two passes cancel where the shapes overlap no
  // earlier drawing, and the second call of the pair restores everything.
  auto pass = [&](COLORREF clrLine, COLORREF clrLetter) {
    // These pens live for one pass, so the null pen is selected at its end: a pen must not be
    // deleted while the device context still holds it.
    CPen line(PS_SOLID, width, clrLine), mark(PS_SOLID, 1, clrLine), letter(PS_SOLID, 1, clrLetter);
    pDC->SelectObject(&line);
    pDC->MoveTo(x0, y0);
    pDC->LineTo(x1, y1);
    pDC->SelectObject(&mark);
    for (int row = y1 - kMarkHalf; row < y1 + kMarkHalf; ++row) {
      pDC->MoveTo(x1 - kMarkHalf, row);
      pDC->LineTo(x1 + kMarkHalf + 1, row);
    }
    pDC->SelectObject(&letter);
    pDC->MoveTo(left, top);
    pDC->LineTo(right, top);
    // LineTo leaves out its end pixel, and the strokes start one pixel in where they would meet. A
    // pixel hit twice by the letter within a pass would cancel itself in XOR mode.
    pDC->MoveTo(left, top + 1);
    pDC->LineTo(left, bottom);
    pDC->MoveTo(left, bottom);
    pDC->LineTo(right, bottom);
    pDC->MoveTo(left + 1, middle);
    pDC->LineTo(right, middle);
    pDC->SelectStockObject(NULL_PEN);
  };
  // On background B the first pass gives B ^ B = 0 and the second 0 ^ C = C. Calling again gives C
  // ^ B ^ C = B, which is the erase.
  pass(back, back);
  pass(PathColor(nColor), font);
  if (oldPen) pDC->SelectObject(oldPen);
  EndClip(pDC);
  m_nColor = nColor;
}

void CCountClockChart::Draw(CDC* pDC) {
  CVolumeChart::Draw(pDC);
  CSubCanvas* pane = GetSubCanvas();
  // Leaving before TakeFullRedraw keeps a pending full redraw in force until the chart can really
  // be drawn.
  if (!pDC || !pane || !m_pXPoint || !m_pStock || !m_bHasPoints || IsHidden()) return;
  const int count = GetPointCount();
  int start = 0, color = 0;
  bool hasPrevious = false;
  CPoint previous;
  LONGLONG previousStamp = 0;
  if (TakeFullRedraw()) {
    ClearLevelPoints();
  } else if (!m_LevelPoints.empty()) {
    // Erase the end mark and go on from the point it ended at.
    const VOLUME_HOVER_POINT end = m_LevelPoints.back();
    m_LevelPoints.pop_back();
    if (end.index >= 1 && end.index < count) {
      previous = PointPosition(end.index - 1);
      // The earlier stamp is restored too, because the former end point may now be an inner one
      // and start a new period.
      previousStamp = m_State.points[static_cast<size_t>(end.index - 1)].stamp;
      hasPrevious = true;
      // The end position comes from the record and not from the points, since BuildLevels may have
      // changed that point since it was drawn.
      DrawEndMarker(pDC, m_nColor, previous.x, previous.y, end.x, end.y);
      start = end.index;
      color = m_nColor;
    }
  }
  const int width = m_pStock->GetChartProperty().display.clock.clock_lineweight + 1;
  auto pen = std::make_unique<CPen>(PS_SOLID, width, PathColor(color));
  CGdiObject* oldPen = pDC->SelectObject(pen.get());
  for (int i = start; i < count; ++i) {
    const CPoint at = PointPosition(i);
    const LONGLONG stamp = m_State.points[static_cast<size_t>(i)].stamp;
    if (!hasPrevious) {
      previous = at;
      previousStamp = stamp;
      hasPrevious = true;
      continue;
    }
    const bool newPeriod = IsNewPeriod(previousStamp, stamp);
    // The last segment belongs to the end mark and is not drawn as a normal line, so it can be
    // taken off later. Its record is added last, where the next Draw looks for it.
    if (i == count - 1) {
      DrawEndMarker(pDC, color, previous.x, previous.y, at.x, at.y);
      AddLevelPoint(at.x, at.y, i);
      break;
    }
    pDC->MoveTo(previous);
    pDC->LineTo(at);
    // The start mark waits until point 1 is an inner point; with just two points the end mark
    // stands alone.
    if (i == 1) {
      FillSquare(pDC, previous.x, previous.y, PathColor(color));
      const CRect label = LabelRect(pDC, "S", previous.x, previous.y);
      const int mode = pDC->SetBkMode(TRANSPARENT);
      pDC->TextOut(label.left, label.top, "S", 1);
      pDC->SetBkMode(mode);
      AddLevelPoint(previous.x, previous.y, 0);
    } else if (newPeriod) {
      color = (color + 1) % 6;
      auto next = std::make_unique<CPen>(PS_SOLID, width, PathColor(color));
      // The new pen is selected before the move below destroys the old one, which the device
      // context would otherwise still hold.
      pDC->SelectObject(next.get());
      pen = std::move(next);
      FillSquare(pDC, at.x, at.y, PathColor(color));
      AddLevelPoint(at.x, at.y, i);
    }
    previous = at;
    previousStamp = stamp;
  }
  // Restored before the path pen is destroyed at the end of the method.
  if (oldPen) pDC->SelectObject(oldPen);
  m_bFullRedraw = 0;
}

// ---- Texts -------------------------------------------------------------------------------------

void CCountClockChart::GetCaptionText(LONGLONG llStamp, int nPosition, CString* pText) {
  if (!pText) return;
  // Has to come first, as it empties the text before adding the title.
  CVolumeChart::GetCaptionText(llStamp, nPosition, pText);
  int textColor = 0, backColor = 0;
  GetCaptionColors(&textColor, &backColor);
  CString average;
  average.Format("%s(%d)", legacykit::LoadResString(kCaptionAverage).GetString(), AverageLength());
  AddTipItem(textColor, backColor, average.GetString(), average.GetLength(), pText);
  if (const COUNTCLOCK_POINT* last = GetPoint(GetPointCount() - 1))
    AddPointCaption(last->stamp, last->close, last->volume, pText);
}

CString CCountClockChart::GetPointDate(CString* pOut, int nIndex) {
  // nIndex is a point index, already translated from the hover record by GetLevelLabel; outside
  // the points the text is empty.
  const COUNTCLOCK_POINT* p = GetPoint(nIndex);
  const CString text = p ? FormatPointDate(p->stamp) : CString();
  if (pOut) *pOut = text;
  return text;
}

CString CCountClockChart::GetPointValues(CString* pOut, int nIndex) {
  const COUNTCLOCK_POINT* p = GetPoint(nIndex);
  const CString text = p ? FormatPointValues(p->close, p->volume) : CString();
  if (pOut) *pOut = text;
  return text;
}
