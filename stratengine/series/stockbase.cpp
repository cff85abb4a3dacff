// The price series base: bars and daily bars, appending and updating, revised prices, price
// figures, texts, bar times between zones and the input of a formula run.
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "legacykit.h"
#include "stratengine/bases.h"
#include "stratengine/series.h"
#include "stratengine/strategy.h"

// Holds the bars of one chart series and keeps them usable by the formulas attached to it. Create
// or change calls hand over the main and daily arrays, then run the price revision and derive the
// last tick time, in that order. Append and update calls change the main bars and leave a status
// with counts, which SetUpdateFormulaData later takes, clears and turns into formula
// recalculations. Chart facts such as the period kind, code record and window come from
// overridable hooks whose defaults here are neutral. Series find each other through the host
// window, where number 0 is the main series and higher numbers are references.
IMPLEMENT_DYNCREATE(CStockBase, CObject)

namespace {

// Upper limit for the main bars in AppendStockData; beyond it the oldest bars give way to the
// newest.
constexpr int32_t kMaxBars = 999999999;

// Decimals outside 0 to 15 are clamped, so a bad count in a code record still yields a usable
// scale: 2 gives 100, -1 gives 1.
double Power10(int digits) {
  if (digits < 0) digits = 0;
  if (digits > 15) digits = 15;
  return std::pow(10.0, digits);
}

// Rounded half up at the decimals (p is 10 to their number).
double RoundAt(double v, double p) { return std::floor(v * p + 0.5) / p; }

// Truncated at the decimals (a hair of tolerance keeps 3.45 at 3.45).
double TruncAt(double v, double p) {
  // Truncation goes toward zero on both sides, hence ceil for negatives. With p at 100, 3.459
  // scales to 345.9 and gives 3.45, and -3.459 gives -3.45.
  const double scaled = v * p;
  return (scaled < 0 ? std::ceil(scaled - 1e-7) : std::floor(scaled + 1e-7)) / p;
}

// For fixed-width record fields: strnlen stops at width, so a field filled to its end without a
// terminator is not read past. A field of blanks gives an empty string.
CString TrimBlanks(const char* text, size_t width) {
  size_t n = strnlen(text, width);
  while (n > 0 && text[n - 1] == ' ') --n;
  return CString(text, static_cast<int>(n));
}

// Takes the pointer by reference and nulls it, so freeing the same variable twice does nothing the
// second time. Another variable holding the same array would be left dangling.
void FreeArray(CDataObjectArrayPtr& bars) {
  if (bars == nullptr) return;
  bars->SetSize(0);
  delete bars;
  bars = nullptr;
}

}  // namespace

CStockBase::CStockBase()
    : m_pMainData(nullptr),
      m_pDailyData(nullptr),
      m_PriceMaster{},
      m_HokaBasic{},
      m_nReferenceNo(0),
      m_nUpdateStatus(0),
      m_nAppendedCount(0),
      m_nRemovedCount(0),
      m_lRefLastDate(0),
      m_nRevised(0),
      m_nRefRevisionDone(0),
      m_llLastTickTime(0),
      m_bNoFormulaUpdate(0),
      m_FormulaList(10),
      m_nUseGMT(1),
      m_lBaseGMTTime(0),
      m_nConvMode(0),
      m_llLastMarketTime(0),
      m_nLastDayIndex(0),
      m_nLastPriceChange(0) {
  // -1 marks the period fields as not filled yet; MakeSDataInfo replaces them once the chart's
  // period is known.
  m_DataInfo.periodKind = -1;
  m_DataInfo.periodLength = -1;
  m_DataInfo.codeCategory = 0;
  m_DataInfo.codeCategoryEx = 0;
  m_DataInfo.unitValue = 0;
  m_DataInfo.bigPointValue = 0;
  m_DataInfo.expirationDate = 0;
  // Points into this same object, so the table lives exactly as long as the series and
  // FreePriceBands empties it in place.
  m_DataInfo.tickTable = &m_PriceBands;
  m_DataInfo.restart = 0;
}

// Virtual calls made from a destructor reach this class's own versions, so the two hooks inside
// RemoveDynamicData do nothing here. A derived class that needs its hooks to see the bars has to
// release them in its own destructor.
CStockBase::~CStockBase() {
  RemoveDynamicData(m_pMainData, m_pDailyData);
  FreePriceBands();
}

// ---- Virtual operations of the base --------------------------------------------------------

void CStockBase::RemoveTmpDynamicData() {}
void CStockBase::SetXAxis(LONGLONG, int) {}
void CStockBase::GetEntireMinMax(double& dLow, double& dHigh) { dLow = dHigh = 0; }
void CStockBase::SetEntireMinMax(double, double) {}
int CStockBase::GetChartPeriodKind() { return 0; }
CODE_INFO* CStockBase::GetChartCodeTable() { return nullptr; }
int CStockBase::GetDownRevisionPriceFlag() { return 0; }
int CStockBase::GetGabRevisionPriceFlag() { return 0; }
int CStockBase::GetChartKind() { return 0; }
int CStockBase::GetChartPeriod() { return 0; }
LONG CStockBase::GetMarketKind() { return 0; }
LONG CStockBase::GetShiftMarketTime() { return 0; }
int CStockBase::GetDataReqCnt() { return 0; }
void CStockBase::ReCalcTools() {}
int CStockBase::GetDataOnlyToday() { return 0; }
CWnd* CStockBase::GetMainWnd() { return nullptr; }
// GetSystemObject accepts kinds 152 and 153, so with this default each attached object counts as a
// candidate there.
int CStockBase::GetFormulaKind(CObject*) { return 152; }
int CStockBase::IsFormulaHideMode(CObject*) { return 0; }
int CStockBase::UpdateFormulaChart() { return 0; }
int CStockBase::CalcFormulaDrawResult(int) { return 0; }
int CStockBase::DrawAutoUpdate() { return 0; }
void CStockBase::SetProperty(void*) {}
void* CStockBase::GetProperty() { return nullptr; }
void CStockBase::CheckRemoveDynamicList(CDataObjectArrayPtr, CDataObjectArrayPtr) {}
void CStockBase::ChangePriceMaster() {}
void CStockBase::AddPreClose(STOCKDYNAMIC*) {}

// Null when there is no main window or when that window is not a series host; the callers here
// test for it and fall back.
CSeriesHost* CStockBase::GetSeriesHost() { return dynamic_cast<CSeriesHost*>(GetMainWnd()); }

// The axis mode decides which key stands for a bar's time: alignKey in mode 19, secondKey
// otherwise. Append and the comparison of reference with main bars both go through here, so they
// agree on the key.
LONGLONG CStockBase::BarTime(const DATA_OBJECT& bar) {
  return legacykit::TIV_AFX_DATA::GetData().nAxisMode == 19 ? bar.alignKey : bar.secondKey;
}

// ---- Series information --------------------------------------------------------------------

void CStockBase::FreePriceBands() { CFormulaBase::RemoveHokaUnitArray(&m_PriceBands); }

// The two flags refresh independent halves: the period fields, and what is taken from the code
// record. Either half zeroes the cached tick and market times, which stay zero until
// SetLastTickTime runs again.
void CStockBase::MakeSDataInfo(int nPeriods, int nCodeRecord) {
  if (nPeriods) {
    // The locals start from the current values, so whatever the call leaves untouched is written
    // back unchanged.
    int compression = m_DataInfo.periodKind, interval = m_DataInfo.periodLength;
    CFormulaBase::GetDataCompressAndBarInterval(GetChartKind(), GetChartPeriodKind(), GetChartPeriod(), compression,
                                                interval);
    m_DataInfo.periodKind = compression;
    m_DataInfo.periodLength = interval;
    m_llLastTickTime = 0;
    m_llLastMarketTime = 0;
  }
  if (!nCodeRecord) return;
  // Runs before the null test, so the figures are cleared even when the chart has no code record.
  InitHokaBasic();
  const CODE_INFO* code = GetChartCodeTable();
  if (code == nullptr) return;
  m_DataInfo.symbolCode = TrimBlanks(code->fullCode, sizeof(code->fullCode));
  m_DataInfo.symbolName = TrimBlanks(code->name, sizeof(code->name));
  m_DataInfo.codeCategory = code->subCategory;
  m_DataInfo.codeCategoryEx = code->secondCategory;
  m_DataInfo.unitValue = code->basePriceUnit;
  m_DataInfo.bigPointValue = code->priceUnit;
  CFormulaBase::MakeHokaUnitArray(code, &m_PriceBands);
  m_DataInfo.expirationDate = code->tickFigure;
  m_DataInfo.tickTable = &m_PriceBands;
  m_llLastTickTime = 0;
  m_llLastMarketTime = 0;
}

// ---- Creation --------------------------------------------------------------------------------

void CStockBase::RemoveDynamicData(CDataObjectArrayPtr& pMain, CDataObjectArrayPtr& pDaily) {
  // The hook runs first because it may still need to look at the arrays. The two pointers must be
  // different arrays, since each is deleted on its own.
  CheckRemoveDynamicList(pMain, pDaily);
  FreeArray(pMain);
  FreeArray(pDaily);
  RemoveTmpDynamicData();
}

// Meant for a series that has no bars yet: arrays held before the call are overwritten, not freed.
// ChangePropertyData is the way to replace existing bars.
void CStockBase::CreateStockBase(CDataObjectArrayPtr pMain, CDataObjectArrayPtr pDaily, void* pProperty) {
  // The bars are the stock's from here: whatever fails after frees them.
  m_pMainData = pMain;
  m_pDailyData = pDaily;
  try {
    SetProperty(pProperty);
    m_strCode = GetChartCodeTable() ? TrimBlanks(GetChartCodeTable()->fullCode, 40) : CString();
    // The bars and the property have to be in place by now, as the revision reads the chart's code
    // record and changes the prices in m_pMainData itself.
    SetRevisionPriceData(1, 0, 0);
    SetLastTickTime();
  } catch (CException*) {
    RemoveDynamicData(m_pMainData, m_pDailyData);
    throw;
  }
}

// Takes over pBars and gives the series a reference number if it has none. The lowest free number
// from 1 to 99 is taken, so with 1, 2 and 4 in use the new series becomes 3. A number already held
// is kept, and without a host the search finds nothing in use and yields 1.
void CStockBase::CreateRefStockBase(CDataObjectArrayPtr pBars) {
  if (m_nReferenceNo == 0) {
    bool used[100] = {};
    if (CSeriesHost* host = GetSeriesHost()) {
      CObList* list = host->GetStockList();
      for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* other = static_cast<CStockBase*>(list->GetNext(pos));
        if (other && other != this && other->m_nReferenceNo > 0 && other->m_nReferenceNo < 100)
          used[other->m_nReferenceNo] = true;
      }
    }
    int number = 1;
    while (number < 100 && used[number]) ++number;
    if (number == 100) {
      // Number 0 would put the reference's bars in the main series' slot of a run.
      FreeArray(pBars);
      AfxThrowGeneralTivException(TIVMSG_TOO_MANY_REFERENCE_SERIES);
    }
    m_nReferenceNo = number;
  }
  try {
    m_pMainData = pBars;
    m_strCode = GetChartCodeTable() ? TrimBlanks(GetChartCodeTable()->fullCode, 40) : CString();
    SetRevisionPriceData(1, 0, 0);
    SetLastTickTime();
  } catch (CTivException*) {
    FreeArray(m_pMainData);
    throw;
  }
}

// Swaps in new bars and a new property, and undoes the swap if the set-up throws a CTivException.
// The old arrays are freed after the set-up has succeeded, so they are still there to go back to;
// the new ones are not freed here on failure. The new arrays must not be the ones already held,
// because those are deleted at the end.
void CStockBase::ChangePropertyData(CDataObjectArrayPtr pMain, CDataObjectArrayPtr pDaily, void* pProperty) {
  CDataObjectArrayPtr oldMain = m_pMainData, oldDaily = m_pDailyData;
  void* oldProperty = GetProperty();
  const CString oldCode = m_strCode;
  try {
    SetProperty(pProperty);
    m_pMainData = pMain;
    m_pDailyData = pDaily;
    m_strCode = GetChartCodeTable() ? TrimBlanks(GetChartCodeTable()->fullCode, 40) : CString();
    SetRevisionPriceData(1, 0, 0);
    SetLastTickTime();
  } catch (CTivException*) {
    SetProperty(oldProperty);
    m_strCode = oldCode;
    m_pMainData = oldMain;
    m_pDailyData = oldDaily;
    throw;
  }
  // Works on the local copies, so the nulling done while freeing does not touch the members that
  // now hold the new bars.
  RemoveDynamicData(oldMain, oldDaily);
  for (POSITION pos = m_FormulaList.GetHeadPosition(); pos;) {
    // GetNext moves pos on, so the position of the current entry is kept for RemoveAt. Removing it
    // leaves pos valid, as it already names the following entry.
    const POSITION at = pos;
    CObject* object = m_FormulaList.GetNext(pos);
    auto* base = dynamic_cast<CBaseObject*>(object);
    auto* formula = base ? static_cast<CFormulaBase*>(base->GetFormulaBaseObject()) : nullptr;
    if (formula == nullptr || !CFormulaManager::IsExistFomulaBody(formula->GetSelectFormula())) continue;
    try {
      formula->ModifyCheckFormula();
    } catch (CTivException* e) {
      // A formula that fails its check against the new data is dropped from the list and
      // destroyed, while the others stay and the change itself still counts as done.
      e->Delete();
      m_FormulaList.RemoveAt(at);
      delete object;
    }
  }
}

// ---- Appending and updating ------------------------------------------------------------------

int CStockBase::AppendStockData(CDataObjectArrayPtr pBars, int nNoRevision) {
  // Cleared first, so a call that returns early leaves status 0 and SetUpdateFormulaData finds
  // nothing to do.
  SetAutoUpdateStatus(0, 0, 0);
  if (m_pMainData == nullptr || pBars == nullptr || pBars->GetSize() == 0) return 0;
  int32_t oldCount = m_pMainData->GetSize();
  int32_t newCount = pBars->GetSize();
  int32_t from = 0;
  int removed = 0;
  // When the input alone exceeds the limit, its newest bars are kept: 1,000,000,000 bars give from
  // = 1.
  if (newCount >= kMaxBars + 1) {
    from = newCount - kMaxBars;
    newCount = kMaxBars;
  }
  if (static_cast<int64_t>(oldCount) + newCount > kMaxBars) {
    // With 999,999,990 bars held and 20 arriving, the excess is 11, so 999,999,979 stay and the
    // total lands on 999,999,999.
    int32_t excess = static_cast<int32_t>(static_cast<int64_t>(oldCount) + newCount - kMaxBars);
    if (excess > oldCount) excess = oldCount;
    m_pMainData->RemoveAt(0, excess);
    removed = excess;
    oldCount -= excess;
  }
  // Taken by value because growing the array below may move its storage. An empty series gives a
  // zeroed bar, and the uses further down are guarded by oldCount > 0.
  const DATA_OBJECT previousLast = oldCount > 0 ? (*m_pMainData)[oldCount - 1] : DATA_OBJECT{};
  // Grow geometrically so that appends one bar at a time stay cheap.
  if (oldCount + newCount > m_pMainData->GetAllocated()) {
    // Half the present count, but at least 2048: 3,000 bars grow by 2,048 and 10,000 bars by
    // 5,000.
    const int32_t step = oldCount / 2 > 2048 ? oldCount / 2 : 2048;
    m_pMainData->SetGrowBy(step);
  }
  // Out of memory: the series keeps its bars as they were.
  if (!m_pMainData->SetSize(oldCount + newCount)) return 0;
  double low = 0, high = 0;
  GetEntireMinMax(low, high);
  LONGLONG lastTime = 0;
  // Fetched after SetSize, since a pointer taken earlier could refer to storage that has been
  // released.
  DATA_OBJECT* out = m_pMainData->GetData() + oldCount;
  const DATA_OBJECT* in = pBars->GetData() + from;
  for (int32_t i = 0; i < newCount; ++i) {
    out[i] = in[i];
    // The owner field holds the bar's index in the series, not the index it had in the incoming
    // array.
    out[i].owner = oldCount + i;
    if (out[i].low < low) low = out[i].low;
    if (out[i].high > high) high = out[i].high;
  }
  lastTime = BarTime(out[newCount - 1]);
  const int kind = GetChartPeriodKind();
  // In axis mode 19 the system object learns the align time of the bar that was last before this
  // append. It applies to the main series and to period kinds 0, 6, 7 and 8, the same kinds for
  // which SetLastTickTime computes an alignKey.
  if (oldCount > 0 && legacykit::TIV_AFX_DATA::GetData().nAxisMode == 19 && !IsReferenceStock() &&
      (kind == 0 || (kind >= 6 && kind <= 8)))
    SetSysTradeLastTime(previousLast.alignKey);
  if (lastTime) SetXAxis(lastTime, newCount);
  SetEntireMinMax(low, high);
  // Set before the host is notified, so a host that reacts by updating formulas finds the counts
  // of this append.
  SetAutoUpdateStatus(2, newCount, removed);
  if (CSeriesHost* host = GetSeriesHost()) host->OnAppendStockData(m_nReferenceNo);
  // A change of business date between the old and new last bar brings a new day boundary, which
  // may call for a revision of the bars before it. The quick argument lets that run stop early if
  // the newest boundary needs none.
  if (oldCount > 0 && nNoRevision == 0 && out[newCount - 1].businessDate != previousLast.businessDate) {
    if (IsReferenceStock())
      m_lRefLastDate = static_cast<LONG>(out[newCount - 1].businessDate);
    else
      m_nRevised = 0;
    if (SetRevisionPriceData(1, IsReferenceStock(), 1)) {
      m_nRevised = 1;
      ReCalcTools();
    }
  }
  return 1;
}

// Replaces the last bar with the first bar of pBars; further bars in pBars are ignored. The bar
// keeps its index, and status 1 asks for a full recalculation later.
int CStockBase::UpdateStockData(CDataObjectArrayPtr pBars) {
  SetAutoUpdateStatus(0, 0, 0);
  if (m_pMainData == nullptr || m_pMainData->GetSize() == 0 || pBars == nullptr || pBars->GetSize() == 0) return 0;
  DATA_OBJECT& last = (*m_pMainData)[m_pMainData->GetSize() - 1];
  const double index = last.owner;
  last = (*pBars)[0];
  last.owner = index;
  double low = 0, high = 0;
  GetEntireMinMax(low, high);
  // The range only widens here. If the replaced bar held the extreme and the new one does not, the
  // old extreme stays.
  if (last.low < low) low = last.low;
  if (last.high > high) high = last.high;
  SetEntireMinMax(low, high);
  SetAutoUpdateStatus(1, 0, 0);
  if (IsReferenceStock() && static_cast<LONG>(last.businessDate) != m_lRefLastDate) {
    m_lRefLastDate = static_cast<LONG>(last.businessDate);
    if (SetRevisionPriceData(1, 1, 1)) m_nRevised = 1;
  }
  return 1;
}

// ---- Revised prices --------------------------------------------------------------------------

int CStockBase::SetRevisionPriceData(int, int nUpdateMode, int nQuick) {
  const CODE_INFO* code = GetChartCodeTable();
  if (m_pMainData == nullptr || code == nullptr) return 0;
  const int down = GetDownRevisionPriceFlag();
  const int gap = code->gapRevision ? GetGabRevisionPriceFlag() : 0;
  if (!down && !gap) return 0;
  const int kind = GetChartPeriodKind();
  if (kind == 2 || (kind == 3 && !nUpdateMode)) return 0;
  // Cleared when the code has no revision method or its market rules out the base price
  // correction; the run then continues for the gap correction alone.
  int useDown = 1;
  if (code->revisionMethod == 0 || (code->marketTime.marketKind == '1' && GetMarketKind() != 2)) {
    useDown = 0;
    if (!gap) return 0;
  }
  const bool intraday = kind == 0 || kind == 1 || (kind >= 5 && kind <= 8);
  if (gap && !down && !intraday) return 0;
  // The done flag lets a reference series go through this mode a single time.
  if (nUpdateMode) {
    if (m_nRefRevisionDone) return 0;
    if (IsReferenceStock()) m_nRefRevisionDone = 1;
  }
  CDataObjectArray& bars = *m_pMainData;
  const int32_t n = bars.GetSize();
  if (n == 0) return 0;
  const bool additive = code->revisionMethod == 1;
  const double scale = Power10(code->priceDecimals);
  const bool reference = IsReferenceStock() != 0;

  double newerDate = bars[n - 1].businessDate, newerBase = bars[n - 1].basePrice, newerOpen = bars[n - 1].open;
  // u is the accumulated base price correction, a sum or a factor depending on the method, and s
  // is the gap factor. Zero in either means no correction so far.
  double u = 0, s = 0;
  int changed = 0;
  bool firstBoundary = true;
  std::vector<int32_t> queued;
  for (int32_t i = n - 2; i >= 0; --i) {
    DATA_OBJECT& bar = bars[i];
    // Bars of a reference series without volume wait in the queue and do not move the comparison
    // values, so boundaries are judged between traded bars.
    if (reference && bar.volume == 0) {
      queued.push_back(i);
      continue;
    }
    const bool boundary = bar.businessDate != newerDate;
    // Kept before the bar is revised, because the next older boundary has to compare unrevised
    // figures; the accumulated u already carries the newer corrections.
    const double base = bar.basePrice;
    if (boundary && down && useDown && newerBase != 0 && newerBase != bar.close && bar.close != 0) {
      if (additive) {
        // With a newer base of 98 and a previous close of 100, u becomes -2; an older boundary of
        // 97 against 98 makes it -3.
        u += newerBase - bar.close;
      } else {
        // With a newer base of 5000 and a previous close of 10000 the ratio is 0.5, so an older
        // price of 20400 becomes 10200. A further halving at an older boundary makes u 0.25.
        const double ratio = newerBase / bar.close;
        u = u != 0 ? ratio * u : ratio;
      }
    }
    if (u != 0) {
      // The base price is revised with the rest, so a later run finds it equal to the revised
      // close of the day before and does not apply the same correction again.
      double* fields[] = {&bar.open, &bar.high, &bar.low, &bar.close, &bar.basePrice};
      // Prices keep their decimals; truncating at whole numbers would drop a futures tick.
      for (double* f : fields) *f = additive ? *f + u : TruncAt(*f * u, scale);
    }
    // Assigned, not multiplied, because newerOpen is already revised and carries the newer gaps.
    // An open of 110 after a close of 100 gives 1.1; that day's open of 100 becomes 110, and a
    // close of 88 before it then gives 1.25.
    if (boundary && gap && intraday)
      s = newerOpen == 0 || newerOpen == bar.close || bar.close == 0 ? 0 : newerOpen / bar.close;
    if (s != 0) {
      bar.open = RoundAt(bar.open * s, scale);
      bar.high = RoundAt(bar.high * s, scale);
      bar.low = RoundAt(bar.low * s, scale);
      bar.close = RoundAt(bar.close * s, scale);
      if (down) bar.basePrice = RoundAt(bar.basePrice * s, scale);
    }
    if (u != 0 || s != 0) changed = 1;
    // The waiting bars are newer than this one, so they become flat bars at its revised close. If
    // nothing has been revised yet they keep their prices, as do those with no older traded bar
    // before them.
    if (!queued.empty()) {
      if (changed) {
        for (int32_t q : queued) {
          DATA_OBJECT& idle = bars[q];
          idle.open = idle.high = idle.low = idle.close = bar.close;
          idle.basePrice = bar.basePrice;
        }
      }
      queued.clear();
    }
    newerDate = bar.businessDate;
    newerBase = base;
    // Read after the revision on purpose, unlike the base price above, since the gap factor builds
    // on the revised open.
    newerOpen = bar.open;
    if (boundary && firstBoundary) {
      firstBoundary = false;
      // In quick mode a newest day boundary without a correction ends the run, so the usual append
      // does not walk the whole history.
      if (nQuick == 1 && !changed) return 0;
    }
  }
  // The daily bars follow the base price correction; a gap correction alone leaves them as they
  // are.
  if (u != 0) SetRevisonRefDailyData();
  return changed;
}

// Applies the base price correction to the daily array with the same sums or factors as the main
// bars. Each daily bar is compared with the next newer one without a date test, and the newest bar
// stays unchanged.
void CStockBase::SetRevisonRefDailyData() {
  const CODE_INFO* code = GetChartCodeTable();
  if (m_pDailyData == nullptr || code == nullptr || m_pDailyData->GetSize() < 2) return;
  CDataObjectArray& bars = *m_pDailyData;
  const bool additive = code->revisionMethod == 1;
  const double scale = Power10(code->priceDecimals);
  double factor = 0;
  double newerBase = bars[bars.GetSize() - 1].basePrice;
  for (int32_t i = bars.GetSize() - 2; i >= 0; --i) {
    DATA_OBJECT& bar = bars[i];
    // Saved unrevised for the comparison with the next older bar, as in the main revision.
    const double base = bar.basePrice;
    if (newerBase != 0 && bar.close != 0 && bar.close != newerBase) {
      if (additive) {
        factor += newerBase - bar.close;
      } else {
        const double ratio = newerBase / bar.close;
        factor = factor != 0 ? ratio * factor : ratio;
      }
    }
    if (factor != 0) {
      double* fields[] = {&bar.open, &bar.high, &bar.low, &bar.close, &bar.basePrice};
      for (double* f : fields) *f = additive ? *f + factor : TruncAt(*f * factor, scale);
    }
    newerBase = base;
  }
}

// ---- Bar access ------------------------------------------------------------------------------

STOCKDYNAMIC* CStockBase::GetHeadStockData() {
  return m_pMainData && m_pMainData->GetSize() > 0 ? &(*m_pMainData)[0] : nullptr;
}

STOCKDYNAMIC* CStockBase::GetTailStockData() {
  return m_pMainData && m_pMainData->GetSize() > 0 ? &(*m_pMainData)[m_pMainData->GetSize() - 1] : nullptr;
}

// -1 means there is no host, main series or bar array, which keeps that apart from an existing but
// empty series, 0.
int CStockBase::GetMainStockDataCount() {
  CSeriesHost* host = GetSeriesHost();
  CStockBase* main = host ? host->GetMainStockObject() : nullptr;
  if (main == nullptr || main->m_pMainData == nullptr) return -1;
  return main->m_pMainData->GetSize();
}

// For period kinds 2 to 4 the main bars themselves serve as the daily data; other kinds use the
// separate daily array. The series remains the owner either way.
CDataObjectArrayPtr CStockBase::GetRefDailyDataPoint() {
  const int kind = GetChartPeriodKind();
  return kind >= 2 && kind <= 4 ? m_pMainData : m_pDailyData;
}

// Without daily bars the target is emptied and the call still returns 1, so a caller has to look
// at the size to tell.
int CStockBase::CopyRefDailyList(CDataObjectArray* pArray) {
  if (pArray == nullptr) return 0;
  if (m_pDailyData) pArray->Copy(*m_pDailyData);
  else pArray->SetSize(0);
  return 1;
}

CDataObjectArrayPtr CStockBase::CopyDynamicData(CDataObjectArrayPtr pArray) { return pArray; }
CDataObjectArrayPtr CStockBase::MakeRefDailyData(CDataObjectArrayPtr pArray) { return pArray; }

// Returns the list's own array, not a copy, and does not free the list structure around it.
CDataObjectArrayPtr CStockBase::MakeDynamicData(BONGLISTSTRUCT* pList) {
  if (pList == nullptr) return nullptr;
  if (pList->bars == nullptr) AfxThrowGeneralTivException(TIVMSG_NO_DATA_IN_RANGE);
  return pList->bars;
}

// The caller receives the structure and a separate copy of the bars, and has to delete both. Later
// revisions or appends to the series do not reach the copy.
BONGLISTSTRUCT* CStockBase::GetBongList() {
  if (m_pMainData == nullptr || m_pMainData->GetSize() == 0) return nullptr;
  auto* list = new BONGLISTSTRUCT;
  list->code = m_strCode;
  list->bars = new CDataObjectArray;
  if (!list->bars->Copy(*m_pMainData)) {
    // Both parts are released before throwing, as nobody else has a pointer to them yet.
    delete list->bars;
    delete list;
    AfxThrowMemoryTivException();
  }
  return list;
}

// The argument counts from 0 while reference numbers start at 1, so 0 finds the series numbered 1.
// The array stays with that series, and a reference series asking gets null.
CDataObjectArrayPtr CStockBase::GetReferenceStockData(int i) {
  if (IsReferenceStock()) return nullptr;
  CSeriesHost* host = GetSeriesHost();
  if (host == nullptr) return nullptr;
  CObList* list = host->GetStockList();
  for (POSITION pos = list->GetHeadPosition(); pos;) {
    auto* other = static_cast<CStockBase*>(list->GetNext(pos));
    if (other && other->m_nReferenceNo == i + 1) return other->m_pMainData;
  }
  return nullptr;
}

DataInfo* CStockBase::GetRefernceDataInfo(int i) {
  CSeriesHost* host = GetSeriesHost();
  if (host == nullptr) return nullptr;
  CObList* list = host->GetStockList();
  for (POSITION pos = list->GetHeadPosition(); pos;) {
    auto* other = static_cast<CStockBase*>(list->GetNext(pos));
    if (other && other->m_nReferenceNo == i + 1) return &other->m_DataInfo;
  }
  return nullptr;
}

// ---- Price figures ---------------------------------------------------------------------------

void CStockBase::InitPriceMaster() { m_PriceMaster = PRICE_MASTER{}; }
void CStockBase::InitHokaBasic() { m_HokaBasic = HOKA_BASIC{}; }

// Also rebuilds the series information, which zeroes the cached tick and market times.
void CStockBase::SetPriceMaster(const PRICE_MASTER& master) {
  m_PriceMaster = master;
  MakeSDataInfo(1, 1);
}

// Returns 1 when a price changed and the hook was called. For market kind '9' two prices are
// followed and both changes are computed from the base prices, ignoring dChange: base 100 and
// price 103 give 3. Other kinds store dChange as passed, and an unchanged price returns 0 even if
// dChange differs.
int CStockBase::UpdatePriceMaster(double dPrice, double dChange, double dSecondPrice) {
  const CODE_INFO* code = GetChartCodeTable();
  if (code && code->marketTime.marketKind == '9') {
    if (dPrice == m_PriceMaster.price && dSecondPrice == m_PriceMaster.secondPrice) return 0;
    m_PriceMaster.price = dPrice;
    m_PriceMaster.secondPrice = dSecondPrice;
    m_PriceMaster.change = dPrice - m_PriceMaster.basePrice;
    m_PriceMaster.secondChange = dSecondPrice - m_PriceMaster.secondBasePrice;
    ChangePriceMaster();
    return 1;
  }
  if (dPrice == m_PriceMaster.price) return 0;
  m_PriceMaster.price = dPrice;
  m_PriceMaster.change = dChange;
  ChangePriceMaster();
  return 1;
}

// Status 0 means nothing pending, 1 that the last bar was replaced, and 2 that bars were appended,
// with the counts added at the end and removed at the front.
void CStockBase::SetAutoUpdateStatus(int nStatus, int nAppended, int nRemoved) {
  m_nUpdateStatus = nStatus;
  m_nAppendedCount = nAppended;
  m_nRemovedCount = nRemoved;
}

int CStockBase::GetAutoUpdateStatus(int& nAppended, int& nRemoved) const {
  nAppended = m_nAppendedCount;
  nRemoved = m_nRemovedCount;
  return m_nUpdateStatus;
}

// ---- Formula objects -------------------------------------------------------------------------

CSystemBase* CStockBase::GetSystemObject() {
  for (POSITION pos = m_FormulaList.GetHeadPosition(); pos;) {
    CObject* object = m_FormulaList.GetNext(pos);
    const int kind = GetFormulaKind(object);
    if (kind != 152 && kind != 153) continue;
    if (IsFormulaHideMode(object) && pos != nullptr) continue;
    auto* base = dynamic_cast<CBaseObject*>(object);
    return base ? static_cast<CSystemBase*>(base->GetSystemBaseObject()) : nullptr;
  }
  return nullptr;
}

void CStockBase::SetSysTradeInfo(SYSTRADE_INFO info) {
  if (CSystemBase* system = GetSystemObject()) system->SetSysTradeInfo(info);
}

SYSTRADE_INFO* CStockBase::GetSysTradeInfo() {
  CSystemBase* system = GetSystemObject();
  return system ? system->GetSysTradeInfo() : nullptr;
}

void CStockBase::SetSysTradeLastTime(LONGLONG llTime) {
  if (CSystemBase* system = GetSystemObject()) system->SetSysTradeLastTime(llTime);
}

LONGLONG CStockBase::GetSysTradeLastTime() {
  CSystemBase* system = GetSystemObject();
  return system ? system->GetSysTradeLastTime() : 0;
}

void CStockBase::SetTradeStartFlag(int nFlag) {
  if (CSystemBase* system = GetSystemObject()) system->SetTradeStartFlag(nFlag);
}

namespace {
// Null for list entries that are not CBaseObject or hold no formula object; the loop below passes
// over those.
CFormulaBase* FormulaOf(CObject* object) {
  auto* base = dynamic_cast<CBaseObject*>(object);
  return base ? static_cast<CFormulaBase*>(base->GetFormulaBaseObject()) : nullptr;
}

// Each formula of the series after a change of its bars: notified on a chart of another
// kind, else recalculated in full (whole) or over nCount appended bars.
void UpdateFormulas(CStockBase& stock, bool whole, int nCount, int nFlag) {
  CObList& formulas = *stock.GetFormulaChartObjectList();
  for (POSITION pos = formulas.GetHeadPosition(); pos;) {
    CFormulaBase* formula = FormulaOf(formulas.GetNext(pos));
    if (formula == nullptr) continue;
    try {
      if (stock.GetChartKind() != 0)
        formula->NotifyStockDynamicListChange(1);
      else if (whole)
        formula->UpdateStockDynamicList(1, 0, nFlag);
      else
        formula->UpdateStockDynamicList(2, nCount, nFlag);
    } catch (CTivException* e) {
      // Caught per formula, so one that fails does not keep the rest from being updated. The
      // exception object is owned by the catcher and has to be deleted.
      e->Delete();
    }
  }
}
}  // namespace

void CStockBase::CalcUpdateFormula(int nMode, int nCount, int nFlag) {
  // A reference series passes no count or flag for an appended run. Mode 1 then sets the flag
  // again, so the order of these two lines matters.
  if (IsReferenceStock()) nCount = nFlag = 0;
  if (nMode == 1) nFlag = 1;
  UpdateFormulas(*this, nMode == 1, nCount, nFlag);
}

// Consumes the status left by an append or update. DrawAutoUpdate runs before the status is read,
// and the status is cleared before the formulas run, so the same change is not processed twice.
void CStockBase::SetUpdateFormulaData() {
  DrawAutoUpdate();
  int appended = 0, removed = 0;
  const int status = GetAutoUpdateStatus(appended, removed);
  SetAutoUpdateStatus(0, 0, 0);
  if (status == 0) return;
  // When a reference series had its last bar replaced and that bar is still older than the main
  // series' last bar, the formulas are left alone.
  if (IsReferenceStock() && (status == 1 || appended == 0)) {
    CSeriesHost* host = GetSeriesHost();
    CStockBase* main = host ? host->GetMainStockObject() : nullptr;
    const STOCKDYNAMIC* mine = GetTailStockData();
    const STOCKDYNAMIC* theirs = main ? main->GetTailStockData() : nullptr;
    if (theirs && mine && BarTime(*mine) < BarTime(*theirs)) return;
  }
  const int flag = IsReferenceStock() ? 0 : 1;
  // Status 1 recalculates in full, because the last bar's values were replaced; status 2 covers
  // the appended bars, with a count of 0 for a reference series.
  UpdateFormulas(*this, status == 1, IsReferenceStock() ? 0 : appended, flag);
}

// Takes the pending status without running formulas and passes it and the counts to the caller.
// They are read before DrawAutoUpdate, so the caller gets the values from before that call. The
// member flag remembers that appended bars were taken this way.
int CStockBase::SetUpdateNoFormulaData(int& nAppended, int& nRemoved) {
  m_bNoFormulaUpdate = 0;
  const int status = GetAutoUpdateStatus(nAppended, nRemoved);
  DrawAutoUpdate();
  SetAutoUpdateStatus(0, 0, 0);
  if (status == 2) m_bNoFormulaUpdate = 1;
  return status;
}

// ---- Texts -----------------------------------------------------------------------------------

CString CStockBase::GetStockName() {
  const CODE_INFO* code = GetChartCodeTable();
  if (code == nullptr) return CString();
  // The cast to unsigned char matters where char is signed: the byte 0xA1 would then be negative
  // and never compare equal.
  size_t n = strnlen(code->name, sizeof(code->name));
  while (n > 0 && (code->name[n - 1] == ' ' || static_cast<unsigned char>(code->name[n - 1]) == 0xA1)) --n;
  CString name(code->name, static_cast<int>(n));
  const char kind = code->marketTime.marketKind;
  // The market text is left off for kind '0', and for kind '9' on a chart of period kind 0 with
  // length 1.
  if (kind != '0' && !(kind == '9' && GetChartPeriodKind() == 0 && GetChartPeriod() == 1))
    name += " " + m_strMarketKind;
  return name;
}

CString CStockBase::GetPeriodString() {
  // The words come from string resource 60070, split at line breaks, so the pieces must keep their
  // positions there.
  auto piece = [](int i) { return legacykit::ExtractSubString(60070, i, '\n'); };
  const int period = GetChartPeriod();
  CString text;
  switch (GetChartPeriodKind()) {
    case 0: text.Format("%d%s", period, piece(5).GetString()); break;
    // Integer division by 60: a period of 300 shows as 5, and one of 90 as 1.
    case 1: text.Format("%d%s", period / 60, piece(3).GetString()); break;
    case 2: text = piece(2); break;
    case 3: text = piece(1); break;
    case 4: text = piece(0); break;
    case 5: text.Format("%d%s", period, piece(4).GetString()); break;
    case 6:
    case 7:
    case 8: text.Format("%d%s", period, piece(GetChartPeriodKind()).GetString()); break;
    default: break;
  }
  // The reference text has a trailing blank, so number 2 ends in "Data2 )". An unknown period kind
  // leaves the brackets empty.
  CString out = "(" + text;
  if (IsReferenceStock()) {
    CString number;
    number.Format("Data%d ", m_nReferenceNo);
    out += number;
  }
  return out + ")";
}

// ---- Times -----------------------------------------------------------------------------------

void CStockBase::SetLastTickTime() {
  const STOCKDYNAMIC* last = GetTailStockData();
  m_llLastTickTime = last ? last->secondKey : 0;
  const int kind = GetChartPeriodKind();
  if (last && (kind == 0 || (kind >= 6 && kind <= 8)))
    GetTailStockData()->alignKey = GetLastMarketTime(static_cast<ULONG>(last->businessDate), 1);
}

LONGLONG CStockBase::GetLastStartTime() {
  const STOCKDYNAMIC* last = GetTailStockData();
  return last ? last->firstKey : 0;
}

LONGLONG CStockBase::GetLastMarketTime(ULONG ulDate, int nForce) {
  // The cached value serves as long as it is set and not behind the last tick; nForce 1 bypasses
  // it.
  if (nForce != 1 && m_llLastMarketTime != 0 && m_llLastMarketTime >= m_llLastTickTime) return m_llLastMarketTime;
  const CODE_INFO* code = GetChartCodeTable();
  const _MARKET_TIME* table = code ? &code->marketTime : nullptr;
  CSeriesHost* host = GetSeriesHost();
  const LONG base = host ? host->GetBaseGMTTime() : kGmtNotSet;
  LONGLONG result;
  if (m_nUseGMT && base != kGmtNotSet && code) {
    LONG year = 0, start = 0, end = 0;
    // The market time is worked out in the exchange's own time: the tick is converted by the
    // difference between the exchange's offset and the host's base, then the result is converted
    // back with the same shift. Date and time move together, so crossing midnight is carried
    // through.
    const LONG shift = CMarketTime::GetDiffGMTTime(static_cast<LONG>(ulDate), year, start, end, code) - base;
    LONG d = 0;
    ULONG t = 0;
    legacykit::SeparateDateTime(d, t, m_llLastTickTime);
    ULONG date = static_cast<ULONG>(d);
    CMarketTime::ConvExchangeTime(shift, date, t, 0);
    LONGLONG market = CMarketTime::GetMarketTime(table, legacykit::MergeDateTime(static_cast<LONG>(date), t),
                                                 static_cast<ULONG>(GetMarketKind()), GetShiftMarketTime());
    legacykit::SeparateDateTime(d, t, market);
    date = static_cast<ULONG>(d);
    CMarketTime::ConvExchangeTime(shift, date, t, 1);
    result = legacykit::MergeDateTime(static_cast<LONG>(date), t);
  } else {
    result = CMarketTime::GetMarketTime(table, m_llLastTickTime, static_cast<ULONG>(GetMarketKind()),
                                        GetShiftMarketTime());
  }
  m_llLastMarketTime = result;
  return result;
}

namespace {
void ShiftBar(DATA_OBJECT& bar, LONG offset, int flag) {
  for (int64_t* key : {&bar.firstKey, &bar.secondKey, &bar.alignKey}) {
    // A zero key means no time is set and stays zero. The business date is not shifted, so a bar
    // moved across midnight still belongs to the same trading day.
    if (*key == 0) continue;
    LONG d = 0;
    ULONG t = 0;
    legacykit::SeparateDateTime(d, t, *key);
    ULONG date = static_cast<ULONG>(d);
    CMarketTime::ConvExchangeTime(offset, date, t, flag);
    *key = legacykit::MergeDateTime(static_cast<LONG>(date), t);
  }
}
}  // namespace

// Moves the bars of both arrays by one fixed offset and returns 1 if there were bars to move.
int CStockBase::ConvBaseTime(CDataObjectArrayPtr pMain, CDataObjectArrayPtr pDaily, LONG lOffset) {
  if (lOffset == 0) return 0;
  int moved = 0;
  for (CDataObjectArrayPtr bars : {pMain, pDaily}) {
    if (bars == nullptr) continue;
    for (int32_t i = 0; i < bars->GetSize(); ++i) ShiftBar((*bars)[i], lOffset, 1);
    moved |= bars->GetSize() > 0 ? 1 : 0;
  }
  return moved;
}

// Unlike ConvBaseTime, the offset is looked up for each bar by its business date, so bars on
// either side of a daylight saving change can move by different amounts.
int CStockBase::ConvBaseTimeS(CDataObjectArrayPtr pMain, CDataObjectArrayPtr pDaily, LONG lOffset,
                              const CODE_INFO* pCode, int nDirection) {
  if (pCode == nullptr) return 0;
  if (lOffset == 0 && pCode->marketTime.gmtOffset == 0 && pCode->marketTime.dstStartMonth == 0) return 0;
  LONG year = 0, start = 0, end = 0;
  int moved = 0;
  for (CDataObjectArrayPtr bars : {pMain, pDaily}) {
    if (bars == nullptr) continue;
    for (int32_t i = 0; i < bars->GetSize(); ++i) {
      DATA_OBJECT& bar = (*bars)[i];
      const LONG zone = CMarketTime::GetDiffGMTTime(static_cast<LONG>(bar.businessDate), year, start, end, pCode);
      // The two directions are opposite: a zone of 540 and an offset of 60 give 480 in direction 1
      // and -480 otherwise, so one undoes the other.
      const LONG shift = nDirection == 1 ? zone - lOffset : lOffset - zone;
      if (shift == 0) continue;
      ShiftBar(bar, shift, 1);
      moved = 1;
    }
  }
  return moved;
}

int CStockBase::ConvBaseGMTTimeBase(LONG lOffset) { return ConvBaseTime(m_pMainData, m_pDailyData, lOffset); }

int CStockBase::ConvBaseGMTTImeBaseS(LONG lOffset, const CODE_INFO* pCode, int nMode) {
  m_nConvMode = nMode;
  return ConvBaseTimeS(m_pMainData, m_pDailyData, lOffset, pCode, nMode);
}

// Brings the bar times to the host's base time and records the applied offset in m_lBaseGMTTime.
// The bars are changed in place, so that member has to match what was really done to them, or the
// next call would shift by the wrong amount. Returns 0 when nothing moved.
int CStockBase::ConvBaseGMTTime(int nMode) {
  const CODE_INFO* code = GetChartCodeTable();
  if (!m_nUseGMT || m_pMainData == nullptr || m_pMainData->GetSize() == 0 || code == nullptr) return 0;
  CSeriesHost* host = GetSeriesHost();
  const LONG base = host ? host->GetBaseGMTTime() : kGmtNotSet;
  LONG target, perBar;
  if (base == kGmtNotSet) {
    perBar = code->marketTime.gmtOffset - m_lBaseGMTTime;
    target = 0;
  } else {
    target = code->marketTime.gmtOffset - base;
    perBar = base;
  }
  int moved;
  if ((m_lBaseGMTTime != 0 || nMode == m_nConvMode) && nMode != 0) {
    if (target == m_lBaseGMTTime) return 0;
    // The bars already carry the earlier offset, so just the difference is applied: going from 60
    // to 540 moves them by 480.
    moved = ConvBaseGMTTimeBase(target - m_lBaseGMTTime);
  } else {
    moved = ConvBaseGMTTImeBaseS(perBar, code, nMode);
    if (!moved) {
      m_lBaseGMTTime = 0;
      return 0;
    }
  }
  m_lBaseGMTTime = target;
  if (nMode == 0) {
    // The zone handling is switched off around this call, so GetLastMarketTime uses the tick time
    // as it stands, without converting it to and from the exchange's time.
    m_nUseGMT = 0;
    SetLastTickTime();
    m_nUseGMT = 1;
  } else {
    SetLastTickTime();
  }
  return moved;
}

// ---- Formula run input -----------------------------------------------------------------------

void CStockBase::SetTivLangResultInfo(void* pInput, int nMode) {
  auto* input = static_cast<SysLangResultInput*>(pInput);
  if (input == nullptr) return;
  input->userId = GetEngineUserIdentifier();
  if (nMode == 1) return;
  for (int i = 0; i < kRunSeries; ++i) {
    // Cleared first, so a slot without a series reads as null and nothing stays from an earlier
    // run.
    input->series[i] = nullptr;
    input->bars[i] = nullptr;
  }
  CSeriesHost* host = GetSeriesHost();
  if (host == nullptr) return;
  CObList* list = host->GetStockList();
  const int count = host->GetStockCount();
  for (POSITION pos = list->GetHeadPosition(); pos;) {
    auto* stock = static_cast<CStockBase*>(list->GetNext(pos));
    if (stock == nullptr) continue;
    const int n = stock->m_nReferenceNo;
    // The reference number is the slot index, so numbers beyond the stock count or the array's
    // size are passed over.
    if (n > count || n >= kRunSeries) continue;
    input->series[n] = &stock->m_DataInfo;
    input->bars[n] = stock->m_pMainData;
    if (n == 0) {
      // The main series appears twice: slot 0 has its chart bars, and the last slot has its daily
      // bars with the same information.
      input->series[kRunSeries - 1] = &stock->m_DataInfo;
      input->bars[kRunSeries - 1] = stock->GetRefDailyDataPoint();
    }
  }
}
