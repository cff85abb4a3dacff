/*
 * Turns source bars into records, stretches of price movement that begin only when the close has
 * moved far enough, and draws them against the x positions. SetData does the full build through
 * BuildDerivedBars, filling the records and a parallel array of derived bars that must keep the
 * same length and order. BuildLevels handles a changed last bar or newly appended bars: it takes
 * off what the last bar did, starts again from the state saved just before that bar and steps
 * forward, or rebuilds from the start when no state was saved. Drawing then joins records to
 * positions by their stamps.
 */
#include "stratlab/series/pricechart.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "stratlab/canvas/canvas.h"
#include "stratlab/canvas/canvas_property.h"
#include "legacykit.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xpoint.h"
#include "stratlab/series/yaxis.h"

IMPLEMENT_DYNCREATE(CPriceChart, CBasicChart)
IMPLEMENT_DYNCREATE(CPFChart, CPriceChart)
IMPLEMENT_DYNCREATE(CSwingChart, CPFChart)
IMPLEMENT_DYNCREATE(CKagiChart, CPFChart)
IMPLEMENT_DYNCREATE(CRenkoChart, CPFChart)
IMPLEMENT_DYNCREATE(CTlbChart, CPriceChart)
IMPLEMENT_DYNCREATE(CTurnLineChart, CPFChart)


// ---- CPriceChart ------------------------------------------------------------------------------

CPriceChart::CPriceChart() : CPriceChart(nullptr, nullptr, 0) {}

CPriceChart::CPriceChart(CCanvas* pCanvas, CStock* pStock, int nObjectKind) : CBasicChart(pCanvas, pStock, nObjectKind) {}

// The chart owns its records and derived bars. The source bars are only pointed to and are not
// deleted here.
CPriceChart::~CPriceChart() {
  delete m_pRecords;
  delete m_pDerived;
}

// A plain CPriceChart has no rule for deriving bars, so calling SetData on one ends in this
// exception. The chart kinds below supply their own rule.
CDataObjectArray* CPriceChart::BuildDerivedBars(CDataObjectArray*, PriceRecords*) {
  legacykit::AfxThrowGeneralTivException(TIVMSG_NO_DERIVED_ENGINE);
}

int CPriceChart::GetBoxCaption(CString*) { return 0; }
int CPriceChart::IsBarCaptioned(int) { return 1; }

// The pointer leads into the vector itself, so it must not be kept across anything that adds or
// removes records. An index outside the list, -1 included, gives nullptr.
PRICE_RECORD* CPriceChart::GetRecord(int nIndex) const {
  if (!m_pRecords || nIndex < 0 || nIndex >= GetRecordCount()) return nullptr;
  return &(*m_pRecords)[static_cast<size_t>(nIndex)];
}

// Builds into local lists first and replaces the members only when everything that can throw here
// is done, so a failed build leaves the earlier records and bars in place. On success the old
// lists are deleted and the chart takes over the new ones.
void CPriceChart::SetData(CDataObjectArray* pData) {
  PriceRecords* records = nullptr;
  CDataObjectArray* derived = nullptr;
  try {
    records = new PriceRecords;
    records->reserve(10);
  } catch (const std::bad_alloc&) {
    legacykit::AfxThrowMemoryTivException();
  }
  try {
    derived = BuildDerivedBars(pData, records);
    // The x axis is handed the derived bars, not the source bars, since one source bar may yield
    // no derived bar or several.
    if (m_pXPoint && m_pStock) m_pXPoint->SetData(derived, m_pStock->GetChartProperty().request.chartkind, 0);
  } catch (...) {
    delete records;
    delete derived;
    throw;
  }
  delete m_pRecords;
  delete m_pDerived;
  m_pRecords = records;
  m_pDerived = derived;
  m_pSource = pData;
  m_pData = derived;
  double low = 0, high = 0;
  GetRecordRange(&low, &high);
  SetDataRange(low, high);
  // Clears bits 4 to 7 of the format and keeps the rest, so 0x35 becomes 0x05. The qualified call
  // goes straight to CChartObject, past any override.
  if (m_pStock) CChartObject::SetScaleMode(m_pStock->GetChartProperty().yaxis.yaxis_format & ~0xF0);
  // The view shows every derived bar and the margin after them.
  CCanvas* canvas = m_pChartCanvas ? m_pChartCanvas : GetCanvas();
  // Only a chart on the canvas's own x axis may change the view; one with a separate axis leaves
  // the bar count alone.
  if (canvas && canvas->GetViewWnd() && m_pXPoint == canvas->GetXPoint())
    canvas->SetViewBarCount(static_cast<int>(derived->GetSize()) + canvas->GetCanvasProperty()->etc.MaginCount, 0);
}

// The pane and x axis are set before the data because SetData maps the derived bars onto
// m_pXPoint. A CTivException from the build is shown to the user and deleted here, so it doesn't
// reach the caller.
void CPriceChart::Attach(CDataObjectArray* pData, CXPoint* pXPoint, CSubCanvas* pSubCanvas) {
  SetSubCanvas(pSubCanvas);
  SetXPoint(pXPoint);
  try {
    // A chart made before its bars arrive waits for them without a word.
    if (!pData || pData->GetSize() == 0) {
      m_pSource = pData;
      ResetDerived();
    } else {
      SetDataOrReset(pData);
    }
  } catch (CTivException* e) {
    legacykit::ScreenMsgBox(5, 0, GetCanvas(), MB_OK | MB_ICONERROR, e->GetErrorMessage());
    e->Delete();
  }
}

// Spans the lows and highs of the records whose stamps lie from llFirst to llLast, both included.
// With none it answers -100 to 100. A flat range is opened by 5 percent each way, so 200 alone
// gives 190 to 210.
void CPriceChart::GetRecordRange(double* pLow, double* pHigh, LONGLONG llFirst, LONGLONG llLast) const {
  double low = std::numeric_limits<double>::max(), high = std::numeric_limits<double>::lowest();
  bool any = false;
  // Stands in for a missing record list so that the loop simply runs zero times; both sides of the
  // conditional are lvalues, so no list is copied.
  static const PriceRecords kNone;
  for (const PRICE_RECORD& r : m_pRecords ? *m_pRecords : kNone) {
    if (r.stamp < llFirst || r.stamp > llLast) continue;
    low = std::min(low, r.low);
    high = std::max(high, r.high);
    any = true;
  }
  if (!any) {
    low = -100;
    high = 100;
  } else if (low == high) {
    const double v = low;
    low = v - 0.05 * v;
    high = v + 0.05 * v;
  }
  // Opening a flat negative price turns the ends round: -100 gives a low of -95 and a high of
  // -105, which are exchanged here.
  if (low > high) std::swap(low, high);
  *pLow = low;
  *pHigh = high;
}

void CPriceChart::GetRecordRange(double* pLow, double* pHigh) const {
  GetRecordRange(pLow, pHigh, std::numeric_limits<LONGLONG>::min(), std::numeric_limits<LONGLONG>::max());
}

// Answers the end where the record began: the low of a rising record, the high of any other.
// Without a record it writes 0 and returns 0, so the return value has to be checked before the
// price is used.
int CPriceChart::GetMarkPrice(int nIndex, char, double* pOut) {
  const PRICE_RECORD* r = GetRecord(nIndex);
  const double price = r ? (r->direction == 'U' ? r->low : r->high) : 0.0;
  if (pOut) *pOut = price;
  return r ? 1 : 0;
}

// With no records the last index is -1, which GetRecord refuses, and both stamps come out as 0.
void CPriceChart::GetAnchorRange(LONGLONG* pFirst, LONGLONG* pLast) {
  const PRICE_RECORD* first = GetRecord(0);
  const PRICE_RECORD* last = GetRecord(GetRecordCount() - 1);
  if (pFirst) *pFirst = first ? first->stamp : 0;
  if (pLast) *pLast = last ? last->stamp : 0;
}

// ---- CPFChart ---------------------------------------------------------------------------------

CPFChart::CPFChart() : CPFChart(nullptr, nullptr, 0) {}

CPFChart::CPFChart(CCanvas* pCanvas, CStock* pStock, int nObjectKind) : CPriceChart(pCanvas, pStock, nObjectKind) {
  ClearSavedState();
}

// Trend 'I' means that no direction is decided yet. Setting m_chSavedTrend to it also makes
// BeginLevels rebuild from the start, as there is no state to go on from.
void CPFChart::ClearSavedState() {
  m_chTrend = 'I';
  m_chSavedTrend = 'I';
  m_dLast = 0;
  m_SavedBar = DATA_OBJECT{};
  m_SavedRecord = PRICE_RECORD{};
  m_nLastResult = 0;
}

// Here the amount is a price distance: 100 and 3 give 103 for 'U' and 97 for 'D'. CTurnLineChart
// treats the amount as a percentage instead.
double CPFChart::ApplyReversal(double dValue, double dAmount, char chDirection) {
  return chDirection == 'U' ? dValue + dAmount : dValue - dAmount;
}

// The box must be larger than a tenth of the canvas's point value: with 0.5 it has to exceed 0.05.
// Without a canvas the limit is -0.1, so any positive finite box passes.
int CPFChart::IsBoxSizeValid(double dBox) {
  // A box that is no positive number would divide by zero or never reverse.
  if (!std::isfinite(dBox) || dBox <= 0) return 0;
  CCanvas* canvas = GetCanvas();
  const double given = canvas ? canvas->GetOtherChartPointValue() : -1.0;
  return dBox > given / 10 ? 1 : 0;
}

double CPFChart::GetBoxSize() const {
  return m_pStock ? m_pStock->GetChartProperty().display.line.value : 0.0;
}

// Point and figure turns after three boxes, the other kinds after one: a box of 5 gives 15 or 5.
// For the turn line chart the same setting is read as a percentage.
double CPFChart::GetReversalAmount(const CHART_PROPERTY* pProperty) {
  const double box = pProperty ? pProperty->display.line.value : 0.0;
  return GetObjectKind() == CHART_OBJECT_PF ? 3 * box : box;
}

// Keeps copies of the trend, the last close and the newest bar and record. Callers take this
// snapshot after the next-to-last source bar, so that the last bar can be undone and stepped again
// each time it changes. An empty list leaves the earlier copy as it is.
void CPFChart::SaveState(char chTrend, double dLast, const CDataObjectArray* pDerived, const PriceRecords* pRecords) {
  m_chSavedTrend = chTrend;
  m_dLast = dLast;
  if (pDerived && pDerived->GetSize() > 0) m_SavedBar = pDerived->GetAt(pDerived->GetSize() - 1);
  if (pRecords && !pRecords->empty()) m_SavedRecord = pRecords->back();
}

// Returns true when the caller may step on from the saved state. On false the caller must return
// *pAnswer at once: 0 for unusable input, or the result of the full rebuild.
bool CPFChart::BeginLevels(CDataObjectArray* pBars, int nNew, int* pAnswer) {
  *pAnswer = 0;
  if (!pBars || !m_pRecords || !m_pDerived) return false;
  const int count = static_cast<int>(pBars->GetSize());
  // nNew must stay below the bar count because stepping starts at count - nNew - 1: with 5 bars
  // and nNew 5 that would be index -1.
  if (count == 0 || nNew < 0 || nNew >= count) return false;
  m_pSource = pBars;
  if (m_chSavedTrend != 'I') return true;
  *pAnswer = RebuildFromStart(pBars);
  return false;
}

// Recomputes the range over all records, since undoing the last bar may have narrowed it. The 1
// returned tells the caller of BuildLevels that the chart changed.
int CPFChart::EndLevels(const CHART_PROPERTY& property) {
  double low = 0, high = 0;
  GetRecordRange(&low, &high);
  SetDataRange(low, high);
  CChartObject::SetScaleMode(property.yaxis.yaxis_format & ~0xF0);
  return 1;
}

// Call this only after the extended record and its bar have been removed; it appends one entry to
// each list, which keeps them in step, and returns the record's index.
size_t CPFChart::RestoreSavedRecord() {
  m_pRecords->push_back(m_SavedRecord);
  m_pDerived->Add(m_SavedBar);
  return m_pRecords->size() - 1;
}

// Starts from the direction of the last record and the saved close, so there must be at least one
// record and the last bar's work must already be undone. beforeStep may be empty; afterStep is
// called after each step with the bar index, the result, the trend and the last close.
bool CPFChart::StepFromLastRecord(CDataObjectArray* pBars, int nNew, int nPrevious, double dAmount,
                                  const std::function<void()>& beforeStep,
                                  const std::function<void(int, int, char, double)>& afterStep) {
  const int count = static_cast<int>(pBars->GetSize());
  char trend = m_pRecords->back().direction;
  double last = m_dLast;
  int result = 0;
  bool changed = false;
  // The bar that was last before the update is stepped again, as it may have changed since. With
  // 12 bars, 2 of them new, stepping starts at index 9.
  const int first = nNew > 0 ? count - nNew - 1 : count - 1;
  for (int i = first; i < count; ++i) {
    DATA_OBJECT bar = pBars->GetAt(i);
    if (beforeStep) beforeStep();
    result = Step(&trend, bar.close, &last, dAmount, &bar, m_pDerived, m_pRecords, i == first);
    // A result of 0 still counts as a change when the previous result was not 0, because the work
    // of the last bar has been taken off and nothing replaced it.
    if (result != 0 || result != nPrevious) changed = true;
    afterStep(i, result, trend, last);
  }
  m_nLastResult = result;
  m_chTrend = trend;
  return changed;
}

// Owns the new array until build has finished, and deletes it on every exception. A failed
// allocation leaves as the library's memory exception, anything else is passed on unchanged.
CDataObjectArray* CPriceChart::BuildDerived(const std::function<void(CDataObjectArray*)>& build) {
  CDataObjectArray* derived = nullptr;
  try {
    derived = new CDataObjectArray;
  } catch (const std::bad_alloc&) {
    legacykit::AfxThrowMemoryTivException();
  }
  try {
    build(derived);
  } catch (const std::bad_alloc&) {
    delete derived;
    legacykit::AfxThrowMemoryTivException();
  } catch (...) {
    delete derived;
    throw;
  }
  return derived;
}

// The record starts flat, low and high both at the close; later steps stretch it in the direction
// of the trend.
void CPFChart::AddTurnBar(const DATA_OBJECT& bar, char chTrend, CDataObjectArray* pDerived, PriceRecords* pRecords) {
  pDerived->Add(bar);
  PRICE_RECORD record;
  record.stamp = KeyStamp(bar);
  record.low = record.high = bar.close;
  record.direction = chTrend;
  pRecords->push_back(record);
}

// The first close is the base, and bars are passed over until one lies a full reversal away from
// it. With base 100 and reversal 3, a close of 102 leaves the trend at 'I', 103 makes it 'U' and
// 97 makes it 'D'. onTurn then lays the first records, and each later bar goes through Step.
void CPFChart::WalkBars(CDataObjectArray* pSource, double dReversal, CDataObjectArray* pDerived, PriceRecords* pRecords,
                        const TurnStep& onTurn) {
  char trend = 'I';
  int first = -1;
  double last = 0;
  int result = 0;
  const int count = pSource ? static_cast<int>(pSource->GetSize()) : 0;
  for (int i = 0; i < count; ++i) {
    DATA_OBJECT bar = pSource->GetAt(i);
    const double c = bar.close;
    bool passed = false;
    result = 0;
    if (trend != 'I') {
      result = Step(&trend, c, &last, dReversal, &bar, pDerived, pRecords, 0);
    } else if (first < 0) {
      first = i;
      passed = true;
    } else {
      const DATA_OBJECT& start = pSource->GetAt(first);
      const double base = start.close;
      if (c >= base)
        trend = ApplyReversal(base, dReversal, 'U') > c ? 'I' : 'U';
      else
        trend = ApplyReversal(base, dReversal, 'D') < c ? 'I' : 'D';
      passed = trend == 'I';
      if (!passed) result = onTurn(start, &bar, &trend, &last);
    }
    // The state before the last bar is what BuildLevels goes on from. While the trend is still
    // open nothing is saved, so the next update rebuilds from the start.
    if (i == count - 2 && !passed) SaveState(trend, last, pDerived, pRecords);
  }
  m_nLastResult = result;
  m_chTrend = trend;
  // A series that never moved a full reversal from its first close yields no records and is
  // reported as an error.
  if (trend == 'I' || pRecords->empty()) legacykit::AfxThrowGeneralTivException(TIVMSG_NO_DERIVED_BARS);
}

CDataObjectArray* CPFChart::BuildDerivedBars(CDataObjectArray* pSource, PriceRecords* pRecords) {
  ClearSavedState();
  return BuildDerived([&](CDataObjectArray* derived) {
    const CHART_PROPERTY property = m_pStock ? m_pStock->GetChartProperty() : CHART_PROPERTY{};
    const double box = property.display.line.value;
    const double reversal = GetReversalAmount(&property);
    if (!IsBoxSizeValid(box)) legacykit::AfxThrowGeneralTivException(TIVMSG_NO_DERIVED_BARS);
    // Lays the first record at the base bar and then steps the turning bar into it: base 100 and
    // close 103 give a record from 100 to 103. Where the turning bar is skipped, the result is 2,
    // so undoing it removes the whole record without restoring a saved one.
    auto onTurn = [&](const DATA_OBJECT& start, DATA_OBJECT* pBar, char* pTrend, double* pLast) {
      *pLast = start.close;
      AddTurnBar(start, *pTrend, derived, pRecords);
      if (SkipsTurnBar()) return 2;
      return Step(pTrend, pBar->close, pLast, reversal, pBar, derived, pRecords, 0);
    };
    WalkBars(pSource, reversal, derived, pRecords, onTurn);
    // Snapping is done after the walk because each record starts from where the one before it
    // ended, and the walk itself needs the unsnapped prices.
    if (UsesBoxes()) {
      const PRICE_RECORD& head = pRecords->front();
      double start = head.direction == 'U' ? head.low : head.high;
      for (PRICE_RECORD& record : *pRecords) SnapToBoxes(&record, &start, box);
    }
  });
}

// Returns 0 when the bar changes nothing, 1 when it extends the last record and 2 when it starts a
// new one; BuildLevels relies on these values to undo the bar. Rising with last close 110 and
// reversal 3, a close of 110 or more extends, 108 does nothing, and 107 starts a falling record
// from 107 to 110.
int CPFChart::Step(char* pTrend, double dClose, double* pLast, double dReversal, DATA_OBJECT* pBar,
                   CDataObjectArray* pDerived, PriceRecords* pRecords, int bRestore) {
  const double c = dClose, last = *pLast;
  bool extend = false;
  char turn = 0;
  if (*pTrend == 'D') {
    if (c <= last) extend = true;
    else if (c >= last + dReversal) turn = 'U';
  } else if (*pTrend == 'U') {
    if (c >= last) extend = true;
    else if (c <= last - dReversal) turn = 'D';
  }
  if (turn) {
    pDerived->Add(*pBar);
    PRICE_RECORD record;
    record.stamp = KeyStamp(*pBar);
    record.low = std::min(last, c);
    record.high = std::max(last, c);
    record.direction = turn;
    pRecords->push_back(record);
    *pLast = c;
    *pTrend = turn;
    return 2;
  }
  if (!extend || pRecords->empty() || pDerived->GetSize() == 0) return 0;
  PRICE_RECORD* record = &pRecords->back();
  if (bRestore && m_chSavedTrend != 'I') *record = m_SavedRecord;  // nothing saved while the trend was open
  // The raw prices must come back before the record is extended. If the mark '9' stayed,
  // SnapToBoxes would keep the old raw span and the extension would be lost.
  if (record->snapped == '9') {
    record->snapped = '0';
    record->low = record->rawLow;
    record->high = record->rawHigh;
  }
  record->stamp = KeyStamp(*pBar);
  if (*pTrend == 'D') record->low = c;
  else record->high = c;
  *pLast = c;
  ++record->merged;
  // The derived bar covers all bars merged into it: the first one's open, the lowest low, the
  // highest high, and the close and keys of the newest. The keys must follow the record's stamp,
  // or drawing would no longer find its position.
  DATA_OBJECT& previous = pDerived->ElementAt(pDerived->GetSize() - 1);
  DATA_OBJECT bar = *pBar;
  bar.open = previous.open;
  bar.low = std::min(previous.low, bar.low);
  bar.high = std::max(previous.high, bar.high);
  previous = bar;
  return 1;
}

// Lays the record on whole boxes from *pStart and moves *pStart one box back from its end, ready
// for the opposite direction. With box 5 and start 100, a rising record of raw span 13 gets 2
// boxes, 100 to 110, and leaves 105; a falling one of raw span 15 then runs from 105 to 90 and
// leaves 95.
void CPFChart::SnapToBoxes(PRICE_RECORD* pRecord, double* pStart, double dBox) {
  // The raw ends are stored only on the first snap, so snapping the same record again works from
  // the true prices and not from the rounded ones.
  if (pRecord->snapped != '9') {
    pRecord->rawLow = pRecord->low;
    pRecord->rawHigh = pRecord->high;
  }
  const int digits = m_pStock ? m_pStock->GetChartProperty().code.priceDecimals : 2;
  const double span = legacykit::CalcDoubleValidNumber(pRecord->rawHigh - pRecord->rawLow, 2);
  // The cast drops the part of a box that isn't full: 13 / 5 counts as 2.
  const int n = static_cast<int>(span / dBox);
  pRecord->boxes = n;
  if (pRecord->direction == 'U') {
    pRecord->low = *pStart;
    pRecord->high = legacykit::CalcDoubleValidNumber(*pStart + n * dBox, digits);
    *pStart = pRecord->high - dBox;
  } else {
    pRecord->high = *pStart;
    pRecord->low = legacykit::CalcDoubleValidNumber(*pStart - n * dBox, digits);
    *pStart = pRecord->low + dBox;
  }
  pRecord->snapped = '9';
}

// Brings records, derived bars, x axis and range up to date after nNew bars were appended, or
// after the last bar changed when nNew is 0. Returns 1 when the chart changed and 0 when it can
// stay as it is.
int CPFChart::BuildLevels(CDataObjectArray* pBars, int nNew) {
  int answer = 0;
  if (!BeginLevels(pBars, nNew, &answer)) return answer;
  const int count = static_cast<int>(pBars->GetSize());
  // The last bar's work is undone; an extension gets the record and bar it extended back.
  const int previous = m_nLastResult;
  // The first record this update touches; the boxes are laid anew from there.
  size_t firstChanged = std::numeric_limits<size_t>::max();
  // A result of 2 means the last bar began the record, so removing it is enough. A result of 1
  // means it only extended one, which must return in its saved form.
  if (previous != 0 && !m_pRecords->empty() && m_pDerived->GetSize() > 0) {
    m_pRecords->pop_back();
    m_pDerived->RemoveAt(m_pDerived->GetSize() - 1);
    if (previous == 1) firstChanged = RestoreSavedRecord();
  }
  const CHART_PROPERTY property = m_pStock ? m_pStock->GetChartProperty() : CHART_PROPERTY{};
  const double box = property.display.line.value;
  const double reversal = GetReversalAmount(&property);
  char trend = m_chSavedTrend;
  double last = m_dLast;
  int result = 0;
  bool changed = false;
  if (nNew > 0) {
    // With 12 bars and nNew 2 this steps bars 9, 10 and 11, and saves the state after bar 10. When
    // nNew is 0 the saved state remains right, since the same bar is still the last.
    for (int i = count - nNew - 1; i < count; ++i) {
      DATA_OBJECT bar = pBars->GetAt(i);
      result = Step(&trend, bar.close, &last, reversal, &bar, m_pDerived, m_pRecords, i == count - nNew - 1);
      if (result != 0 || result != previous) changed = true;
      // Both an extended and a new record stand at the end of the list at this point; the minimum
      // keeps the earliest one touched during the whole update.
      if (result != 0) firstChanged = std::min(firstChanged, m_pRecords->size() - 1);
      if (i == count - 2) SaveState(trend, last, m_pDerived, m_pRecords);
    }
  } else {
    DATA_OBJECT bar = pBars->GetAt(count - 1);
    result = Step(&trend, bar.close, &last, reversal, &bar, m_pDerived, m_pRecords, 1);
    changed = previous != 0 || result != 0;
    if (result != 0) firstChanged = std::min(firstChanged, m_pRecords->size() - 1);
  }
  m_nLastResult = result;
  m_chTrend = trend;
  if (!changed) return 0;
  if (m_pXPoint) m_pXPoint->SetData(m_pDerived, property.request.chartkind, 0);
  if (UsesBoxes() && firstChanged < m_pRecords->size()) {
    // Every record from the first one the update touched is snapped again: a restored or
    // extended record holds its unsnapped form.
    const size_t from = firstChanged;
    // Finds the same start that SnapToBoxes would have handed on: a prior rising record snapped to
    // 110 with box 5 gives 105. The prior record must therefore still be in its snapped form.
    double start = 0;
    if (from > 0) {
      const PRICE_RECORD& prior = (*m_pRecords)[from - 1];
      start = prior.direction == 'U' ? prior.high - box : prior.low + box;
    } else {
      const PRICE_RECORD& head = m_pRecords->front();
      start = head.direction == 'U' ? head.low : head.high;
    }
    for (size_t i = from; i < m_pRecords->size(); ++i) SnapToBoxes(&(*m_pRecords)[i], &start, box);
  }
  return EndLevels(property);
}

// Joins the chart kind's resource text with the formatted box size in brackets. Without a code
// table the size is shown with 2 decimals.
int CPFChart::GetBoxCaption(CString* pOut) {
  if (!pOut) return 0;
  const int kind = GetObjectKind();
  const UINT text = kind == CHART_OBJECT_PF ? 60895 : kind == CHART_OBJECT_RENKO ? 60897 : 60896;
  const CODE_INFO* code = m_pStock ? m_pStock->GetChartCodeTable() : nullptr;
  pOut->Format("%s(%s)", legacykit::LoadResString(text).GetString(),
               CYAxis::FormatValue(GetBoxSize(), code ? code->priceDecimals : 2, code).GetString());
  return 1;
}

void CPFChart::AppendDataTip(int nIndex, LONGLONG llStamp, CString* pText) {
  if (!pText) return;
  const DATA_OBJECT* bar = FindBar(llStamp, nIndex);
  if (!bar) return;
  CStringArray labels;
  CString all = legacykit::LoadResString(60328);
  // Splits the resource text at each '|'. The last piece has no separator after it and ends the
  // loop.
  for (int start = 0;;) {
    const int sep = all.Find('|', start);
    labels.Add(sep < 0 ? all.Mid(start) : all.Mid(start, sep - start));
    if (sep < 0) break;
    start = sep + 1;
  }
  // A label missing from the resource text becomes an empty string, so the lines of the tip keep
  // their order of label and value.
  auto label = [&](int i) { return i < labels.GetSize() ? labels[i] : CString(); };
  const CODE_INFO* code = m_pStock ? m_pStock->GetChartCodeTable() : nullptr;
  const int decimals = code ? code->priceDecimals : 2;
  auto price = [&](double v) { return CYAxis::FormatValue(v, decimals, code); };
  LONG date = 0;
  ULONG time = 0;
  legacykit::SeparateDateTime(date, time, KeyStamp(*bar));
  const bool seconds = legacykit::TIV_AFX_DATA::GetData().nLibraryUsage == 2;
  CString text;
  text.Format("%s\n%s\n%s\n%s\n%s\n%s\n%s\n%s\n%s\n%s\n%s\n%s\n", label(1).GetString(),
              legacykit::__strYYYYMMDD(date).GetString(), label(2).GetString(),
              (seconds ? legacykit::__strhhmmss(time) : legacykit::__strhhmm(time)).GetString(), label(3).GetString(),
              price(bar->open).GetString(), label(4).GetString(), price(bar->high).GetString(), label(5).GetString(),
              price(bar->low).GetString(), label(6).GetString(), price(bar->close).GetString());
  *pText += text;
  // The merged and box counts come from the record with the same stamp. If there is none, the tip
  // ends with the prices. A falling record of 3 boxes is shown as -3.
  for (int i = 0; i < GetRecordCount(); ++i) {
    const PRICE_RECORD* r = GetRecord(i);
    if (r->stamp != llStamp) continue;
    CString counts;
    counts.Format("%s\n%d\n%s\n%c%d\n", label(7).GetString(), r->merged, label(8).GetString(),
                  r->direction == 'U' ? '+' : '-', r->boxes);
    *pText += counts;
    break;
  }
}

// Picks a step of 2, 5 or 10 times a power of ten, just above a hundredth of the range. With 2
// decimals, 100 to 150 is 5000 units, a hundredth is 50 with leading digit 5, and the step is 100
// units, or 1.0. A range of 30 gives 0.5, and one too small to leave any units gives 0.02.
double CalcNiceStep(int nDecimals, double dHigh, double dLow) {
  double scale = 1;
  for (int i = 0; i < (nDecimals < 0 ? -nDecimals : nDecimals); ++i) scale *= 10;
  if (nDecimals < 0) scale = 1 / scale;
  const long long units = (static_cast<long long>(dHigh * scale) - static_cast<long long>(dLow * scale)) / 100;
  const int k = units > 0 ? static_cast<int>(std::log10(static_cast<double>(units))) : 0;
  long long p = 1;
  for (int i = 0; i < k; ++i) p *= 10;
  const long long lead = units / p;
  const long long step = lead > 4 ? 10 * p : lead > 1 ? 5 * p : 2 * p;
  return static_cast<double>(step) / scale;
}

// ---- Drawing ------------------------------------------------------------------------------------

const XPOINT_POSITION* CPriceChart::BeginRecordDrawing(CDC* pDC, int* pCount, RECORD_DRAWING* pState) {
  CSubCanvas* pane = GetSubCanvas();
  // On nullptr nothing has been selected or clipped, so EndRecordDrawing must be called only after
  // a non-null answer. The positions and their count come from the x axis.
  if (!pDC || !pane || !m_pXPoint || !m_pStock || !m_pRecords || m_pRecords->empty() || IsHidden()) return nullptr;
  const XPOINT_POSITION* list = m_pXPoint->GetPositionList(*pCount);
  if (!list || *pCount <= 0) return nullptr;
  const CHART_LINE_INFO style = m_pStock->GetChartProperty().display.line;
  pState->up.CreatePen(PS_SOLID, style.lineweight + 1, static_cast<COLORREF>(style.upcolor));
  pState->down.CreatePen(PS_SOLID, style.lineweight + 1, static_cast<COLORREF>(style.downcolor));
  const CRect chart = pane->GetChartRect();
  BeginClip(pDC, chart.left, chart.top, chart.right, chart.bottom, R2_COPYPEN);
  // The pens live in *pState, which therefore has to outlast the drawing. The previous pen and
  // brush are kept there for EndRecordDrawing.
  pState->oldPen = pDC->SelectObject(&pState->up);
  pState->oldBrush = pDC->SelectStockObject(HOLLOW_BRUSH);
  return list;
}

// Puts the old objects back before the pens in the state are destroyed, as GDI objects must not be
// deleted while selected, and closes the clip opened by BeginRecordDrawing.
void CPriceChart::EndRecordDrawing(CDC* pDC, const RECORD_DRAWING& state) {
  pDC->SelectObject(state.oldPen);
  if (state.oldBrush) pDC->SelectObject(state.oldBrush);
  EndClip(pDC);
}

void CPFChart::Draw(CDC* pDC) {
  CBasicChart::Draw(pDC);
  int positions = 0;
  RECORD_DRAWING drawing;
  const XPOINT_POSITION* list = BeginRecordDrawing(pDC, &positions, &drawing);
  if (!list) return;
  // These point into the local drawing state for the benefit of DrawRecord, and are cleared again
  // before the function returns so that they never outlive the pens.
  m_pUpPen = &drawing.up;
  m_pDownPen = &drawing.down;
  const int spacing = static_cast<int>(m_pXPoint->GetBarSpacing());
  const double box = GetBoxSize();
  // A previous x of -1 marks the first record drawn, which has no connecting line to its left.
  int prevX = -1, bottomY = std::numeric_limits<int>::max(), topY = std::numeric_limits<int>::max();
  m_dShoulder = m_dWaist = 2147483647.0;
  m_nThick = -1;
  size_t next = 0;
  for (int p = 0; p < positions && next < m_pRecords->size(); ++p) {
    // Positions and records are both walked in rising stamp order. The search uses its own index,
    // and next moves only on a match, so a position without a record doesn't use up the records
    // after it.
    size_t at = next;
    while (at < m_pRecords->size() && (*m_pRecords)[at].stamp < list[p].stamp) ++at;
    if (at >= m_pRecords->size() || (*m_pRecords)[at].stamp != list[p].stamp) continue;
    next = at + 1;
    if (m_nFirstVisible < 0) m_nFirstVisible = static_cast<int>(at);
    m_nLastVisible = static_cast<int>(at);
    DrawRecord(pDC, list[p].x, spacing, &prevX, &(*m_pRecords)[at], box, &bottomY, &topY);
  }
  EndRecordDrawing(pDC, drawing);
  m_pUpPen = m_pDownPen = nullptr;
}

// Draws one record with the pen of its direction, using half the bar spacing on each side of x.
// The previous x and the two y values carry the end of one record to the next for the kinds that
// join their records with lines.
void CPFChart::DrawRecord(CDC* pDC, int x, int nSpacing, int* pPrevX, const PRICE_RECORD* r, double dBox,
                          int* pLastBottomY, int* pLastTopY) {
  const int h = nSpacing / 2;
  const bool rising = r->direction == 'U';
  pDC->SelectObject(rising ? m_pUpPen : m_pDownPen);
  switch (GetObjectKind()) {
    case CHART_OBJECT_PF:
      for (int i = 0; i < r->boxes; ++i) {
        // Box i reaches from low + i * dBox to one box higher, so the record must be snapped for
        // the marks to line up with those of its neighbours.
        const int bottom = GetYPos(r->low + i * dBox), top = GetYPos(r->low + (i + 1) * dBox);
        if (rising) {
          // At a half width of 0 the mark would have no width, so the right edge is moved out by a
          // pixel; the line below does the same for boxes less than a pixel high.
          const int right = h == 0 ? x + h + 1 : x + h;
          const int lower = bottom == top ? bottom + 1 : bottom;
          pDC->MoveTo(x - h, top);
          pDC->LineTo(right, lower);
          pDC->MoveTo(x - h, lower);
          pDC->LineTo(right, top);
        } else {
          pDC->Ellipse(x - h, top, h == 0 ? x + 2 : x + h, bottom);
        }
      }
      break;
    case CHART_OBJECT_SWING: {
      const bool firstRecord = *pPrevX < 0;
      // The first record starts at its own beginning, the low when rising and the high when
      // falling. Later ones start at the y where the previous record ended.
      const int start = firstRecord ? GetYPos(rising ? r->low : r->high) : (rising ? *pLastBottomY : *pLastTopY);
      const int end = GetYPos(rising ? r->high : r->low);
      pDC->MoveTo(firstRecord ? x - h : *pPrevX, start);
      pDC->LineTo(x + 1, start);
      pDC->MoveTo(x, start);
      pDC->LineTo(x, end);
      pDC->MoveTo(x, end);
      pDC->LineTo(x + h + 1, end);
      // The next record starts where this one ended.
      *pLastBottomY = *pLastTopY = end;
      *pPrevX = x + h;
      break;
    }
    case CHART_OBJECT_KAGI:
      DrawKagiRecord(pDC, x, h, pPrevX, r, pLastBottomY, pLastTopY);
      break;
    case CHART_OBJECT_RENKO: {
      const int top = GetYPos(r->high), bottom = GetYPos(r->low);
      // Rectangle leaves out its right and bottom edges, hence the added 1. Another 1 is added
      // where the brick would otherwise have no width or no height.
      pDC->Rectangle(x - h, top, x + h + 1 + (h == 0 ? 1 : 0), bottom + 1 + (top == bottom ? 1 : 0));
      break;
    }
    default:
      break;
  }
}

namespace {

// LineTo doesn't draw its end pixel, which is why several callers pass an end one pixel further
// on.
void Line(CDC* pDC, int x1, int y1, int x2, int y2) {
  pDC->MoveTo(x1, y1);
  pDC->LineTo(x2, y2);
}

}  // namespace

// Line thickness carries over from record to record: rising above the last shoulder makes it
// thick, falling below the last waist makes it thin. Records must therefore be drawn from left to
// right. The first record is thick when rising and thin when falling. The short line at m marks
// the middle of the vertical.
void CPFChart::DrawKagiRecord(CDC* pDC, int x, int h, int* pPrevX, const PRICE_RECORD* r, int* pLastBottomY,
                              int* pLastTopY) {
  const int right = x + h;
  const bool first = *pPrevX < 0;
  const int prevX = first ? x - h : *pPrevX;
  CPen* thickPen = m_pUpPen;
  CPen* thinPen = m_pDownPen;
  // A thick line is the up pen twice, one pixel apart (dy -1 or dx -1).
  auto thickLine = [&](int x1, int y1, int x2, int y2, bool vertical) {
    pDC->SelectObject(thickPen);
    Line(pDC, x1, y1, x2, y2);
    if (vertical) Line(pDC, x1 - 1, y1, x2 - 1, y2);
    else Line(pDC, x1, y1 - 1, x2, y2 - 1);
  };
  auto thinLine = [&](int x1, int y1, int x2, int y2) {
    pDC->SelectObject(thinPen);
    Line(pDC, x1, y1, x2, y2);
  };
  if (r->direction == 'U') {
    int start = *pLastBottomY;
    if (first) {
      m_nThick = 1;
      m_dShoulder = m_dWaist = r->low;
      start = GetYPos(r->low);
    } else if (m_nThick == 1) {
      thickLine(prevX, start, x + 1, start, false);
    } else {
      thinLine(prevX, start, x + 1, start);
    }
    const int top = GetYPos(r->high);
    const int m = start + (top - start) / 2;
    if (m_nThick == 1) {
      thickLine(x, top, x, start, true);
      thickLine(x, top, right + 1, top, false);
      thickLine(x, m, right, m, false);
    } else if (r->high > m_dShoulder) {
      const int shoulder = GetYPos(m_dShoulder);
      thinLine(x, shoulder, x, start);
      thickLine(x, top, x, shoulder, true);
      thickLine(x, top, right + 1, top, false);
      // A smaller y is higher on the screen, so the middle mark is thick only when it lies on the
      // thick part above the shoulder.
      if (m < shoulder) thickLine(x, m, right, m, false);
      else thinLine(x, m, right, m);
      m_nThick = 1;
    } else {
      thinLine(x, top, x, start);
      thinLine(x, top, right + 1, top);
      thinLine(x, m, right, m);
    }
    // Set only after the comparison above, so each rise is measured against the high of the rise
    // before it.
    m_dShoulder = r->high;
  } else {
    int start = *pLastTopY;
    if (first) {
      m_nThick = 0;
      m_dShoulder = m_dWaist = r->high;
      start = GetYPos(r->high);
    } else if (m_nThick == 1) {
      thickLine(prevX, start, x, start, false);
    } else {
      thinLine(prevX, start, x, start);
    }
    const int bottom = GetYPos(r->low);
    const int m = start + (bottom - start) / 2;
    // A fall that stops at or above the last waist stays thick. One that goes below it is drawn
    // thick down to the waist and thin from there on.
    if (m_nThick == 1 && r->low >= m_dWaist) {
      thickLine(x, start, x, bottom, true);
      thickLine(x, bottom, right + 1, bottom, false);
      thickLine(x, m, right, m, false);
    } else if (m_nThick == 1) {
      const int waist = GetYPos(m_dWaist);
      thickLine(x, start, x, waist, true);
      thinLine(x, waist, x, bottom);
      thinLine(x, bottom, right + 1, bottom);
      if (m < waist) thickLine(x, m, right, m, false);
      else thinLine(x, m, right, m);
      m_nThick = 0;
    } else {
      thinLine(x, start, x, bottom);
      thinLine(x, bottom, right + 1, bottom);
      thinLine(x, m, right, m);
    }
    // As with the shoulder, the new waist counts only for the falls that follow.
    m_dWaist = r->low;
  }
  *pLastBottomY = GetYPos(r->low);
  *pLastTopY = GetYPos(r->high);
  *pPrevX = right;
}

// ---- CRenkoChart --------------------------------------------------------------------------------

int CRenkoChart::Step(char* pTrend, double dClose, double*, double dBrick, DATA_OBJECT* pBar,
                      CDataObjectArray* pDerived, PriceRecords* pRecords, int bRestore) {
  // Measures from the last brick, not from the last close: on from its far edge, or back from its
  // opposite edge. With a last rising brick 100 to 105 and size 5, a close of 116 adds 105 to 110
  // and 110 to 115 and returns 1; a close of 94 adds a falling brick 100 to 95 and returns 2.
  if (pRecords->empty() || !(dBrick > 0) || (*pTrend != 'U' && *pTrend != 'D')) return 0;
  if (bRestore && m_chSavedTrend != 'I') pRecords->back() = m_SavedRecord;
  const PRICE_RECORD reference = pRecords->back();
  const double c = dClose;
  char direction = *pTrend;
  int result = 1;
  double from = 0, distance = 0;
  if (*pTrend == 'D') {
    if (c <= reference.low) {
      from = reference.low;
      distance = reference.low - c;
    } else {
      direction = 'U';
      result = 2;
      from = reference.high;
      distance = c - reference.high;
    }
  } else {
    if (c >= reference.high) {
      from = reference.high;
      distance = c - reference.high;
    } else {
      direction = 'D';
      result = 2;
      from = reference.low;
      distance = reference.low - c;
    }
  }
  // A close inside the last brick gives a negative distance: no brick.
  const double count = std::floor(distance / dBrick);
  // Written as a negation so that a count that is not a number also ends here.
  if (!(count >= 1)) return 0;
  // The limit keeps the conversion to int in range and bounds the number of bricks one bar can
  // add.
  const int n = static_cast<int>(std::min(count, 1e6));
  DATA_OBJECT bar = *pBar;
  for (int k = 0; k < n; ++k) {
    PRICE_RECORD record;
    record.stamp = KeyStamp(bar);
    if (direction == 'U') {
      record.low = from;
      record.high = from + dBrick;
      from = record.high;
    } else {
      record.high = from;
      record.low = from - dBrick;
      from = record.low;
    }
    record.direction = direction;
    // Numbers the bricks of one source bar from 0. BuildLevels removes bricks from the end until
    // it has taken off number 0.
    record.merged = k;
    pRecords->push_back(record);
    pDerived->Add(bar);
    // All bricks of a bar come from the same keys, so each further one is moved on by 1. That
    // gives it a stamp of its own to be matched with a position.
    ++bar.firstKey;
    ++bar.secondKey;
    ++bar.alignKey;
  }
  *pTrend = direction;
  return result;
}

// Differs from the general version in the undo, as one bar may have added several bricks and
// bricks are never stretched, so there is no saved record to put back.
int CRenkoChart::BuildLevels(CDataObjectArray* pBars, int nNew) {
  int answer = 0;
  if (!BeginLevels(pBars, nNew, &answer)) return answer;
  const int count = static_cast<int>(pBars->GetSize());
  const int previous = m_nLastResult;
  if (previous != 0) {
    // Off come the last bar's bricks, its first one (number 0) included.
    while (!m_pRecords->empty() && m_pDerived->GetSize() > 0) {
      const int number = m_pRecords->back().merged;
      m_pRecords->pop_back();
      m_pDerived->RemoveAt(m_pDerived->GetSize() - 1);
      if (number == 0) break;
    }
  }
  // Without a remaining brick there is nothing to measure the next close from.
  if (m_pRecords->empty()) return 0;
  const CHART_PROPERTY property = m_pStock ? m_pStock->GetChartProperty() : CHART_PROPERTY{};
  const double brick = GetReversalAmount(&property);
  const auto afterStep = [&](int i, int, char trend, double last) {
    if (nNew > 0 && i == count - 2) SaveState(trend, last, m_pDerived, m_pRecords);
  };
  if (!StepFromLastRecord(pBars, nNew, previous, brick, nullptr, afterStep)) return 0;
  if (m_pXPoint) m_pXPoint->SetData(m_pDerived, property.request.chartkind, 0);
  return EndLevels(property);
}

// ---- CTlbChart --------------------------------------------------------------------------------

namespace {

// Marks an end that isn't filled yet. A power of two is held exactly in a double, so comparing
// with == is reliable.
constexpr double kUnsetEnd = 1.8446744073709552e19;  // 2^64

}  // namespace

CTlbChart::LineState::LineState() : ends{kUnsetEnd, kUnsetEnd, kUnsetEnd} { last = kUnsetEnd; }

CTlbChart::CTlbChart(CCanvas* pCanvas, CStock* pStock) : CPriceChart(pCanvas, pStock, CHART_OBJECT_TLB) {}

// Adds a line when the close passes the last one, or turns when it passes the oldest of three kept
// ends; e[0] is the newest, e[2] the oldest. Rising with last close 110 and ends 108, 105, 103, a
// close of 111 extends, 104 does nothing and 102 turns. Lines are never stretched, so the result
// is only 0 or 1.
int CTlbChart::Step(LineState& st, const DATA_OBJECT& bar, CDataObjectArray* pDerived, PriceRecords* pRecords) {
  const double c = bar.close;
  double* e = st.ends;
  char direction = 0;
  const bool rising = st.trend == 'U';
  if (st.trend != 'U' && st.trend != 'D') return 0;
  const bool further = rising ? c > st.last : c < st.last;
  // Before the first line there are no three ends to break, so any close on the other side of the
  // starting price turns the trend.
  const bool turns = rising ? (e[2] != kUnsetEnd && c < e[2]) || (st.firstLine && c < st.last)
                            : (e[2] != kUnsetEnd && c > e[2]) || (st.firstLine && c > st.last);
  if (further) {
    if (st.firstLine) {
      e[0] = e[1] = e[2] = st.last;
      st.firstLine = false;
    } else {
      // The ends move one place back and the previous close becomes the newest: 108, 105, 103 with
      // last close 110 become 110, 108, 105.
      e[2] = e[1];
      e[1] = e[0];
      e[0] = st.last;
    }
    st.last = c;
    if (rising) {
      st.bottom = st.top;
      st.top = c;
    } else {
      st.top = st.bottom;
      st.bottom = c;
    }
    direction = st.trend;
  } else if (turns) {
    st.firstLine = false;
    // After a turn the top just left fills the two older places, so turning back needs a close
    // beyond it. With e[0] at 108 and last close 110, the ends become 108, 110, 110.
    e[2] = e[1] = st.last;
    if (e[0] == kUnsetEnd) e[0] = st.last;
    st.last = c;
    // The new line starts at the near end of the line before it: after a rising line from 108 to
    // 110, a close of 102 gives a falling line from 108 to 102.
    if (rising) {
      st.top = st.bottom;
      st.bottom = c;
    } else {
      st.bottom = st.top;
      st.top = c;
    }
    direction = rising ? 'D' : 'U';
    st.trend = direction;
  } else {
    return 0;
  }
  const LONGLONG stamp = KeyStamp(bar);
  DATA_OBJECT line{};
  line.firstKey = line.secondKey = line.alignKey = stamp;
  line.high = st.top;
  line.low = st.bottom;
  line.open = direction == 'U' ? st.bottom : st.top;
  line.close = direction == 'U' ? st.top : st.bottom;
  pDerived->Add(line);
  PRICE_RECORD record;
  record.stamp = stamp;
  record.low = st.bottom;
  record.high = st.top;
  record.direction = direction;
  pRecords->push_back(record);
  return 1;
}

// The first bar only supplies the starting price and the second decides the trend. An equal close
// sets 'U' but adds no line, because Step asks for a close strictly beyond the last.
CDataObjectArray* CTlbChart::BuildDerivedBars(CDataObjectArray* pSource, PriceRecords* pRecords) {
  m_State = LineState();
  m_Saved = LineState();
  return BuildDerived([&](CDataObjectArray* derived) {
    LineState st;
    int first = -1;
    int result = 0;
    const int count = pSource ? static_cast<int>(pSource->GetSize()) : 0;
    for (int i = 0; i < count; ++i) {
      const DATA_OBJECT& bar = pSource->GetAt(i);
      result = 0;
      if (st.trend == 'I' && first < 0) {
        first = i;
      } else {
        if (st.trend == 'I') {
          st.last = st.bottom = st.top = pSource->GetAt(first).close;
          st.trend = bar.close >= st.last ? 'U' : 'D';
        }
        result = Step(st, bar, derived, pRecords);
      }
      // With two bars this saves a state whose trend is still 'I', and the next update then
      // rebuilds from the start.
      if (i == count - 2) m_Saved = st;
    }
    st.result = result;
    m_State = st;
    m_chTrend = st.trend;
    if (derived->GetSize() == 0) legacykit::AfxThrowGeneralTivException(TIVMSG_NO_BREAK_LINE);
  });
}

// Takes off the line the last bar added, if any, and steps on from a copy of m_Saved. The whole
// state is in LineState, so no single record needs restoring.
int CTlbChart::BuildLevels(CDataObjectArray* pBars, int nNew) {
  if (!pBars || !m_pRecords || !m_pDerived) return 0;
  const int count = static_cast<int>(pBars->GetSize());
  if (count == 0 || nNew < 0 || nNew >= count) return 0;
  m_pSource = pBars;
  if (m_Saved.trend == 'I') return RebuildFromStart(pBars);
  const int previous = m_State.result;
  if (previous == 1 && !m_pRecords->empty() && m_pDerived->GetSize() > 0) {
    m_pRecords->pop_back();
    m_pDerived->RemoveAt(m_pDerived->GetSize() - 1);
  }
  LineState st = m_Saved;
  st.firstLine = false;
  double low = 0, high = 0;
  // The range starts from the present one and is only widened here, not computed again from all
  // lines.
  GetDataRange(&low, &high);
  bool added = false;
  int result = 0;
  const int first = nNew > 0 ? count - nNew - 1 : count - 1;
  for (int i = first; i < count; ++i) {
    result = Step(st, pBars->GetAt(i), m_pDerived, m_pRecords);
    if (result == 1) {
      added = true;
      if (nNew > 0 || previous == 0) {
        low = std::min(low, m_pRecords->back().low);
        high = std::max(high, m_pRecords->back().high);
      }
    }
    // Saved after every bar but the last, so it ends as the state just before the last bar. When
    // nNew is 0 the old saved state still holds.
    if (nNew > 0 && i < count - 1) m_Saved = st;
  }
  st.result = result;
  m_State = st;
  m_chTrend = st.trend;
  const CHART_PROPERTY property = m_pStock ? m_pStock->GetChartProperty() : CHART_PROPERTY{};
  // With no new bars, a line taken off counts as a change even when no other takes its place.
  const bool remap = nNew > 0 ? added : (previous == 1 || result == 1);
  if (!remap) return 0;
  if (m_pXPoint) m_pXPoint->SetData(m_pDerived, property.request.chartkind, 0);
  SetDataRange(low, high);
  return 1;
}

// ---- CTurnLineChart ---------------------------------------------------------------------------

namespace {

double RecordEnd(const PRICE_RECORD& r) { return r.direction == 'U' ? r.high : r.low; }

// The three keys move together, so that the bar's stamp and its other keys stay the same distance
// apart.
void ShiftStamps(DATA_OBJECT& bar, LONGLONG n) {
  bar.firstKey += n;
  bar.secondKey += n;
  bar.alignKey += n;
}

}  // namespace

// The amount is a percentage of the value: 200 and 5 give 210 for 'U' and 190 for 'D'.
double CTurnLineChart::ApplyReversal(double dValue, double dAmount, char chDirection) {
  const double step = dValue * dAmount / 100;
  return chDirection == 'U' ? dValue + step : dValue - step;
}

// The setting is a percentage here, so it isn't compared with the canvas's point value as a box
// size is.
int CTurnLineChart::IsBoxSizeValid(double dBox) { return std::isfinite(dBox) && dBox > 0 ? 1 : 0; }

// Fillers, marked by boxes of -1, get no caption. An index without a record answers 1.
int CTurnLineChart::IsBarCaptioned(int nRecord) {
  const PRICE_RECORD* r = GetRecord(nRecord);
  return r && r->boxes == -1 ? 0 : 1;
}

CDataObjectArray* CTurnLineChart::BuildDerivedBars(CDataObjectArray* pSource, PriceRecords* pRecords) {
  ClearSavedState();
  return BuildDerived([&](CDataObjectArray* derived) {
    const CHART_PROPERTY property = m_pStock ? m_pStock->GetChartProperty() : CHART_PROPERTY{};
    const double percent = GetReversalAmount(&property);
    if (!IsBoxSizeValid(percent)) legacykit::AfxThrowGeneralTivException(TIVMSG_NO_DERIVED_BARS);
    // The turn keeps both the start and the turning bar.
    auto onTurn = [&](const DATA_OBJECT& start, DATA_OBJECT* pBar, char* pTrend, double* pLast) {
      AddTurnBar(start, *pTrend, derived, pRecords);
      AddTurnBar(*pBar, *pTrend, derived, pRecords);
      *pLast = pBar->close;
      return 2;
    };
    WalkBars(pSource, percent, derived, pRecords, onTurn);
    // Fillers are laid only after the walk, so Step sees real records alone and the state saved on
    // the way holds the record as it was before its fillers.
    InsertFillers(pRecords, derived, 0, percent);
  });
}

int CTurnLineChart::Step(char* pTrend, double dClose, double* pLast, double dPercent, DATA_OBJECT* pBar,
                         CDataObjectArray* pDerived, PriceRecords* pRecords, int bRestore) {
  // An extension replaces the last derived bar with a flat one at the new close, where
  // CPFChart::Step would merge the two. A turn starts a flat record at the close: rising from 200
  // with 5 percent, that takes a close of 190 or lower. The return values are the same 0, 1 and 2.
  const double c = dClose, last = *pLast;
  if (pRecords->empty() || pDerived->GetSize() == 0) return 0;
  const bool extend = (*pTrend == 'D' && c <= last) || (*pTrend == 'U' && c >= last);
  if (extend) {
    PRICE_RECORD* record = &pRecords->back();
    if (bRestore && m_chSavedTrend != 'I') *record = m_SavedRecord;
    record->stamp = KeyStamp(*pBar);
    if (*pTrend == 'D') record->low = c;
    else record->high = c;
    DATA_OBJECT bar = *pBar;
    bar.open = bar.high = bar.low = bar.close = c;
    pDerived->ElementAt(pDerived->GetSize() - 1) = bar;
    *pLast = c;
    return 1;
  }
  const bool turns = (*pTrend == 'D' && c >= last * (1 + dPercent / 100)) ||
                     (*pTrend == 'U' && c <= last * (1 - dPercent / 100));
  if (!turns) return 0;
  const char direction = *pTrend == 'D' ? 'U' : 'D';
  pDerived->Add(*pBar);
  PRICE_RECORD record;
  record.stamp = KeyStamp(*pBar);
  record.low = record.high = c;
  record.direction = direction;
  record.merged = 0;
  pRecords->push_back(record);
  *pTrend = direction;
  *pLast = c;
  return 2;
}

// Puts one filler in front of a record for every whole step between the end of the record before
// it and its own. From 100 at 5 percent, a rise to 117 spans 17 with a step of 5 and gets 3
// fillers. Records from nFrom on must not have fillers yet, or they would be doubled.
void CTurnLineChart::InsertFillers(PriceRecords* pRecords, CDataObjectArray* pDerived, size_t nFrom, double dPercent) {
  bool levelSet = nFrom > 0;
  double level = levelSet ? RecordEnd((*pRecords)[nFrom - 1]) : 0;
  for (size_t i = nFrom; i < pRecords->size(); ++i) {
    PRICE_RECORD& r = (*pRecords)[i];
    // The first record of the chart has nothing before it to be measured from, so it only sets the
    // level.
    if (!levelSet) {
      level = r.high;
      levelSet = true;
      continue;
    }
    const double end = RecordEnd(r);
    const double step = level * dPercent / 100;
    const double span = r.direction == 'U' ? end - level : level - end;
    double whole = step > 0 ? std::floor(span / step) : 0;
    // A span in the other direction, or one that is not a number, gives no fillers.
    if (!(whole > 0)) whole = 0;
    const int n = static_cast<int>(std::min(whole, 1e6));
    level = end;
    r.merged = n;
    if (n == 0) continue;
    // Copies are needed because the insertion below may move the vector's storage, after which r
    // no longer refers to this record.
    const PRICE_RECORD real = r;
    const DATA_OBJECT realBar = pDerived->GetAt(static_cast<int32_t>(i));
    std::vector<PRICE_RECORD> fillers(static_cast<size_t>(n), real);
    for (int k = 0; k < n; ++k) {
      // The fillers take the stamps from the real record's own upwards, and the real record moves
      // behind them: with stamp s and 3 fillers they get s, s + 1 and s + 2, and the record gets s
      // + 3.
      fillers[static_cast<size_t>(k)].stamp = real.stamp + k;
      fillers[static_cast<size_t>(k)].merged = k;
      fillers[static_cast<size_t>(k)].boxes = -1;
    }
    pRecords->insert(pRecords->begin() + static_cast<std::ptrdiff_t>(i), fillers.begin(), fillers.end());
    CDataObjectArray tail;
    // The bars from this one on are set aside, the array is cut, and fillers and tail are
    // appended, so that the bars again match the records index for index.
    for (int32_t j = static_cast<int32_t>(i); j < pDerived->GetSize(); ++j) tail.Add(pDerived->GetAt(j));
    pDerived->SetSize(static_cast<int32_t>(i));
    for (int k = 0; k < n; ++k) {
      DATA_OBJECT filler = realBar;
      ShiftStamps(filler, k);
      pDerived->Add(filler);
    }
    for (int32_t j = 0; j < tail.GetSize(); ++j) pDerived->Add(tail.GetAt(j));
    // Steps past the fillers to the real record, which must be looked up anew. The loop then goes
    // on with the record after it.
    i += static_cast<size_t>(n);
    PRICE_RECORD& moved = (*pRecords)[i];
    moved.stamp += n;
    ShiftStamps(pDerived->ElementAt(static_cast<int32_t>(i)), n);
  }
}

// Works as the general version does, but the fillers have to be kept out of the stepping: they are
// removed with their record and laid again from the first record that changed.
int CTurnLineChart::BuildLevels(CDataObjectArray* pBars, int nNew) {
  int answer = 0;
  if (!BeginLevels(pBars, nNew, &answer)) return answer;
  const int count = static_cast<int>(pBars->GetSize());
  const int previous = m_nLastResult;
  size_t firstChanged = std::numeric_limits<size_t>::max();
  // The size test leaves the chart's first record in place, as later records need it as their
  // starting level.
  if (previous != 0 && m_pRecords->size() > 1) {
    // Off comes the last real record with the fillers in front of it.
    m_pRecords->pop_back();
    m_pDerived->RemoveAt(m_pDerived->GetSize() - 1);
    while (!m_pRecords->empty() && m_pRecords->back().boxes == -1) {
      m_pRecords->pop_back();
      m_pDerived->RemoveAt(m_pDerived->GetSize() - 1);
    }
    if (previous == 1) firstChanged = RestoreSavedRecord();
  }
  if (m_pRecords->empty()) return 0;
  const CHART_PROPERTY property = m_pStock ? m_pStock->GetChartProperty() : CHART_PROPERTY{};
  const double percent = GetReversalAmount(&property);
  size_t fillers = 0;
  bool hadFillers = false;
  const auto beforeStep = [&] {
    // A record that already has its fillers is stepped in its form before them.
    const PRICE_RECORD& tail = m_pRecords->back();
    fillers = 0;
    // Counts the fillers directly in front of the last record by walking back until a real one is
    // met.
    for (size_t k = m_pRecords->size() - 1; k > 0 && (*m_pRecords)[k - 1].boxes == -1; --k) ++fillers;
    // A record put back or touched earlier in this update is already without fillers, and is
    // recognised by its index in firstChanged.
    hadFillers = fillers > 0 && tail.boxes != -1 && firstChanged != m_pRecords->size() - 1;
  };
  const auto afterStep = [&](int i, int result, char trend, double last) {
    if (result == 1) {
      size_t index = m_pRecords->size() - 1;
      if (hadFillers) {
        // The extended record sheds its fillers; they are laid again below.
        m_pRecords->erase(m_pRecords->end() - 1 - static_cast<std::ptrdiff_t>(fillers), m_pRecords->end() - 1);
        const DATA_OBJECT lastBar = m_pDerived->GetAt(m_pDerived->GetSize() - 1);
        // Cuts off the fillers and the last bar together, then appends that bar again: three
        // fillers and a real bar become the real bar alone. Its stamp needs no shifting back,
        // since Step has just given it the keys of the source bar.
        m_pDerived->SetSize(m_pDerived->GetSize() - static_cast<int32_t>(fillers) - 1);
        m_pDerived->Add(lastBar);
        index = m_pRecords->size() - 1;
      }
      firstChanged = std::min(firstChanged, index);
    } else if (result == 2) {
      firstChanged = std::min(firstChanged, m_pRecords->size() - 1);
    }
    if (nNew > 0 && i == count - 2) {
      SaveState(trend, last, m_pDerived, m_pRecords);
      // The saved record is the record as it stands before its fillers.
      size_t n = 0;
      for (size_t k = m_pRecords->size() - 1; k > 0 && (*m_pRecords)[k - 1].boxes == -1; --k) ++n;
      // An untouched record still carries the shift its fillers caused, so n is taken off the
      // stamps of both saved copies. A record touched in this update has its plain stamp already.
      if (m_SavedRecord.boxes != -1 && firstChanged != m_pRecords->size() - 1) {
        m_SavedRecord.stamp -= static_cast<LONGLONG>(n);
        ShiftStamps(m_SavedBar, -static_cast<LONGLONG>(n));
      }
      m_SavedRecord.merged = 0;
    }
  };
  if (!StepFromLastRecord(pBars, nNew, previous, percent, beforeStep, afterStep)) return 0;
  // Must come before the axis and the range are updated, since the fillers add bars that need
  // positions of their own.
  if (firstChanged < m_pRecords->size()) InsertFillers(m_pRecords, m_pDerived, firstChanged, percent);
  if (m_pXPoint) m_pXPoint->SetData(m_pDerived, property.request.chartkind, 0);
  return EndLevels(property);
}

// Draws from right to left, so that each box can end where the box on its right begins. Rising
// lines are hollow, falling ones filled with the down colour.
void CTlbChart::Draw(CDC* pDC) {
  CBasicChart::Draw(pDC);
  int positions = 0;
  RECORD_DRAWING drawing;
  const XPOINT_POSITION* list = BeginRecordDrawing(pDC, &positions, &drawing);
  if (!list) return;
  CBrush fill(static_cast<COLORREF>(m_pStock->GetChartProperty().display.line.downcolor));
  const int w = m_pXPoint->GetBodyWidthAtSpacing();
  int leftEdge = 0;
  bool drawnOne = false;
  // Positions from the last backwards, the records in step with them.
  int at = static_cast<int>(m_pRecords->size()) - 1;
  for (int p = positions - 1; p >= 0 && at >= 0; --p) {
    while (at >= 0 && (*m_pRecords)[static_cast<size_t>(at)].stamp > list[p].stamp) --at;
    if (at < 0 || (*m_pRecords)[static_cast<size_t>(at)].stamp != list[p].stamp) continue;
    const PRICE_RECORD& r = (*m_pRecords)[static_cast<size_t>(at)];
    const int left = list[p].x - w;
    // Only the rightmost box uses its own width on the right. The others reach to the left edge of
    // the box drawn before them, which closes the gaps.
    const int right = drawnOne ? leftEdge : list[p].x + w;
    const bool rising = r.direction == 'U';
    pDC->SelectObject(rising ? &drawing.up : &drawing.down);
    if (rising) pDC->SelectStockObject(HOLLOW_BRUSH);
    else pDC->SelectObject(&fill);
    // The added 1 makes up for the right and bottom edges that Rectangle leaves out, and keeps a
    // line visible when both prices fall on one pixel.
    pDC->Rectangle(left, GetYPos(r.high), right + 1, GetYPos(r.low) + 1);
    // Walking backwards, the first record drawn is the last visible one, and the first visible
    // index moves down with every box.
    if (m_nLastVisible < 0) m_nLastVisible = at;
    m_nFirstVisible = at;
    leftEdge = left;
    drawnOne = true;
    --at;
  }
  // Puts the old brush back while fill still exists, so it is no longer selected when it is
  // destroyed.
  EndRecordDrawing(pDC, drawing);
}
