// The optimiser's worker: the full grid of every strategy of the set, all its combinations in
// one parallel loop over the strategy compiled once, with the bookkeeping done in sequence
// order so that a run on any number of threads gives the same rows, the same best and the
// same file.
#include "stratlab/graphs/simoptcalcthread.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <limits>
#include <memory>

#include "formulacore/backtest.h"
#include "formulacore/engine.h"
#include "formulacore/syslang.h"
#include "formulaui/execution.h"
#include "formulaui/manager.h"
#include "legacykit.h"
#include "platform/parallel.h"
#include "stratengine/bases.h"
#include "stratengine/series.h"
#include "stratengine/strategy.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/graphs/simoptcalcprogstatuswnd.h"
#include "stratlab/graphs/simoptfileman.h"
#include "stratlab/objects/stock.h"

namespace {

// Bounds and steps are multiplied by this before counting, so 0.1 to 0.3 by 0.1 is counted as
// 10000 to 30000 by 10000, which gives 3 values.
constexpr double kScale = 100000.0;
// Upper bound of every combination count here. It fits in 32 bits, so counts held below it or
// clamped to it can be cast to int for the loop and the progress texts.
constexpr int64_t kCapacityLimit = 200000000;
// Starting values of the two extremes, chosen at opposite ends so that an ordinary first result
// replaces both. They are also compared with != to tell that no result has come in yet.
constexpr double kNoMinimum = 2147483647.0;
constexpr double kNoMaximum = -2147483648.0;
constexpr UINT kTooManyString = 8011;
constexpr UINT kContinueString = 60252;

CPtrArray* EntriesOf(_FORMULA_BASICINFO* f) { return CStructManager::GetFormulaOptimizeArr(f); }
OptimizeInput* EntryAt(CPtrArray* entries, INT_PTR i) { return static_cast<OptimizeInput*>(entries->GetAt(i)); }

CString ValueText(double value) { return legacykit::CvtDblValidValueToStr(value, 1, 0, 5); }

void SetText(HWND hWnd, const CString& text) {
  if (hWnd && ::IsWindow(hWnd)) ::SetWindowText(hWnd, text);
}

// The result texts a commit changed, shown after its lock.
constexpr int kShowMaximum = 1, kShowMinimum = 2, kShowLast = 4;

// The engines a commit is done with: at the end of the scope, after the lock it was made
// under, each gives its back-test records to the pool bank and is deleted.
class RetiredEngines {
 public:
  explicit RetiredEngines(OptPoolBank& pools) : m_pools(pools) {}
  RetiredEngines(const RetiredEngines&) = delete;
  RetiredEngines& operator=(const RetiredEngines&) = delete;
  ~RetiredEngines() {
    for (CExecuteLang* engine : engines) {
      // A destructor must not let an exception out, since that would end the program.
      try {
        m_pools.Give(engine);
      } catch (...) {
        // Without room for the pool its records go with the engine.
      }
      delete engine;
    }
  }
  std::vector<CExecuteLang*> engines;

 private:
  OptPoolBank& m_pools;
};

}  // namespace

// ---- The shared context ----

void OptRunContext::Pause() { state = 1; }

// The state changes before the event is set: a worker woken in PausePoint() looks at the state
// again and would go back to waiting if it still read 1.
void OptRunContext::Resume() {
  state = 0;
  resumed.SetEvent();
}

void OptRunContext::SetProgressDialog(CSimOptCalcProgStatusDlg* pDialog) {
  progressDialog = pDialog;
  progressWnd = pDialog ? pDialog->GetSafeHwnd() : nullptr;
}

// ---- Rows and ranges ----

double OptResultRow::NetProfit() const {
  // The report is kept as raw bytes, so it is copied into a real structure before its fields are
  // read. Profit and loss are added, so a loss has to be stored as a negative number: 500 and -200
  // give 300.
  STRATEGY_REPORT r;
  std::memcpy(&r, report, sizeof r);
  return r.AllTrades.GrossProfit + r.AllTrades.GrossLoss;
}

double OptResultRow::Trades() const {
  STRATEGY_REPORT r;
  std::memcpy(&r, report, sizeof r);
  return r.AllTrades.TotalTrades;
}

// Number of values from minimum to maximum, both ends included when the step meets them. 10 to 20
// by 3 gives trunc(3.33 + 1) = 4 values: 10, 13, 16 and 19. A zero step, or a step that leads away
// from the maximum, gives 0.
int64_t OptParamRange::Count() const {
  if (scaledStep == 0) return 0;
  const double n = std::trunc((scaledMax - scaledMin) / scaledStep + 1.0);
  // Written as a negated test so that a NaN also ends here. The clamp below comes before the cast
  // because converting a double too large for int64_t is undefined.
  if (!(n >= 1.0)) return 0;
  return n >= static_cast<double>(kCapacityLimit) ? kCapacityLimit : static_cast<int64_t>(n);
}

// Returns one range per optimise entry, at the same index, so a range, its input and a row's value
// can be matched by position. Free slots keep their place for that reason. The result is empty
// when the formula lacks either array.
std::vector<OptParamRange> CSimOptCalcThread::BuildRanges(_FORMULA_BASICINFO* pFormula) {
  std::vector<OptParamRange> ranges;
  CPtrArray* entries = EntriesOf(pFormula);
  if (entries == nullptr || CStructManager::GetFormulaInputPtr(pFormula) == nullptr) return ranges;
  ranges.resize(static_cast<size_t>(entries->GetSize()));
  for (INT_PTR k = 0; k < entries->GetSize(); ++k) {
    const OptimizeInput* e = EntryAt(entries, k);
    OptParamRange& r = ranges[static_cast<size_t>(k)];
    if (e->name.IsEmpty()) continue;  // a free slot: all zero
    // An entry that is switched off becomes a range from its value to its value, so the rest of
    // the code needs no separate case for it.
    r.scaledMin = (e->use ? e->start : e->value) * kScale;
    r.scaledMax = (e->use ? e->end : e->value) * kScale;
    // A range of a single value gets step 1, because Count() answers 0 for a zero step and 1 here.
    r.scaledStep = r.scaledMin != r.scaledMax ? e->step * kScale : 1.0;
    r.current = r.scaledMin / kScale;
    r.inputIndex = static_cast<int32_t>(k);
    r.named = true;
  }
  return ranges;
}

// Product of the counts of the optimised ranges, or -1 when a range has no values or the product
// would reach the limit. With nothing optimised it is 1.
int64_t CSimOptCalcThread::GridCapacity(const std::vector<OptParamRange>& ranges) {
  int64_t capacity = 1;
  for (const OptParamRange& r : ranges) {
    if (!r.Optimised()) continue;
    if (r.scaledStep == 0) return -1;
    const int64_t n = r.Count();
    if (n < 1) return -1;
    // Tested by division before multiplying. For n = 1000 the rounded-up quotient is 200000: a
    // capacity of 199999 passes and becomes 199999000, while 200000 would reach the limit exactly
    // and is refused.
    if (capacity >= (kCapacityLimit + n - 1) / n) return -1;  // the product would reach the cap
    capacity *= n;
  }
  return capacity < kCapacityLimit ? capacity : -1;
}

// Forecast of the back-tests of one strategy, for the progress total. Mode 0 multiplies the counts
// and the other modes add them and multiply by the rounds: inputs with 5 and 4 values give 20 in
// mode 0, and 27 in another mode with 3 rounds.
int64_t CSimOptCalcThread::CountBacktests(_FORMULA_BASICINFO* pFormula, int nMode, int nRounds, int* pAnyOn) {
  int64_t result = nMode == 0 ? 1 : 0;
  CPtrArray* entries = EntriesOf(pFormula);
  for (INT_PTR k = 0; entries && k < entries->GetSize(); ++k) {
    const OptimizeInput* e = EntryAt(entries, k);
    if (e->name.IsEmpty()) continue;
    // Noted before the range is examined, so an input that is switched on is reported even when
    // its range adds nothing to the count.
    if (e->use == 1 && pAnyOn) *pAnyOn = 1;
    if (!e->use || e->step == 0 || e->start == e->end) continue;
    OptParamRange r;
    r.scaledMin = e->start * kScale;
    r.scaledMax = e->end * kScale;
    r.scaledStep = e->step * kScale;
    const int64_t n = r.Count();
    if (n < 1) continue;
    // Clamped after every factor: both operands are then at most 200000000 and their product stays
    // far inside 64 bits.
    if (nMode == 0) result = std::min<int64_t>(result * n, kCapacityLimit);
    else result += n;
  }
  return nMode == 0 ? result : result * nRounds;
}

// Orders rows by their values, first input first, and then by RowKind. Rows equal in both compare
// as 0, and the stable sort in OptimizeStrategy() leaves them in the order they were committed.
int CSimOptCalcThread::CompareOptRows(const OptResultRow& a, const OptResultRow& b) {
  for (size_t k = 0; k < a.Values.size() && k < b.Values.size(); ++k) {
    if (b.Values[k] < a.Values[k]) return 1;
    if (b.Values[k] > a.Values[k]) return -1;
  }
  if (a.RowKind > b.RowKind) return 1;
  if (a.RowKind < b.RowKind) return -1;
  return 0;
}

// ---- One back-test ----

OptPoolBank::~OptPoolBank() {
  for (const Kept& kept : m_pools) delete kept.pool;
}

// Moves the engine's records into a fresh holder before taking the lock, so the lock covers little
// more than the list. The tag is the calling thread, which after a commit in order need not be the
// one that ran the back-test.
void OptPoolBank::Give(CExecuteLang* pEngine) {
  if (pEngine == nullptr || pEngine->GetEngine() == nullptr) return;
  auto* pool = new CStrategy;
  pool->TakePool(*pEngine->GetEngine()->GetStrategy());
  CSingleLock hold(&m_lock, TRUE);
  m_pools.push_back({::GetCurrentThreadId(), pool});
}

// Hands a kept pool to a new engine. An empty bank changes nothing, and the engine starts without
// one.
void OptPoolBank::Lend(CExecuteLang* pEngine) {
  CStrategy* pool = nullptr;
  {
    CSingleLock hold(&m_lock, TRUE);
    if (m_pools.empty()) return;
    // The pool this thread gave last, its memory still in this core's caches and its own
    // allocator's; another thread's only when this one kept none.
    const DWORD self = ::GetCurrentThreadId();
    auto kept = m_pools.end() - 1;
    for (auto k = m_pools.rbegin(); k != m_pools.rend(); ++k)
      if (k->thread == self) {
        // A reverse iterator's base() points one element past the one it refers to, hence the step
        // back to get the forward iterator that erase() needs.
        kept = k.base() - 1;
        break;
      }
    pool = kept->pool;
    // Taken off the list while the lock is held, so two threads cannot pick the same pool. The
    // records themselves are moved after the lock is released.
    m_pools.erase(kept);
  }
  pEngine->GetEngine()->GetStrategy()->TakePool(*pool);
  delete pool;
}

// Runs one back-test and returns its engine, which the caller then owns. The engine is loaded or
// parsed first, then given its parameters, trade settings and data before the result is asked for.
// Any failure, thrown or not, comes back as nullptr, so callers have to test for it.
CExecuteLang* CSimOptCalcLib::RunBacktest(OptBacktestInput in) {
  CExecuteLang* engine = nullptr;
  try {
    engine = new CExecuteLang;
    if (in.pools) in.pools->Lend(engine);
    const int made = in.compiled ? engine->LoadExecute(in.formula, *in.compiled, 1, nullptr)
                                 : engine->ParseExecute(in.formula, 1, nullptr);
    if (!made) CFormulaBase::ThrowParseExecuteLangErrorMsg(engine);
    if (in.inputs && in.inputCount > 0) engine->SetParameter(in.inputs, in.inputCount);
    SysLangResultInput data{};
    if (in.userId) data.userId = in.userId;
    data.resultMode = 9;
    data.reserved = -1;
    data.barCount = in.mainBars ? static_cast<int32_t>(in.mainBars->GetSize()) : 0;
    // Works on a copy, because the conversion below takes a pointer to it and the original
    // settings are shared by back-tests running at the same time.
    TRADE_INFO trade = *in.trade;
    if (legacykit::TIV_AFX_DATA::GetData().nLibraryUsage == 9) CSystemBase::ConvFXTradingInfo(&trade, in.exchangeRate);
    engine->SetTradeInfo(trade);
    const bool needsDaily = engine->GetBneedData2() != 0;
    if (in.mainBars == nullptr || in.mainBars->GetSize() == 0) {
      delete engine;
      return nullptr;
    }
    data.series[0] = in.mainInfo;
    data.bars[0] = in.mainBars;
    // Slot 0 is the main series, so reference k - 1 goes to slot k. A reference without info
    // leaves its slot empty.
    for (int k = 1; k < kRunSeries; ++k) {
      SysLangSeriesInfo* info = in.referenceInfos ? in.referenceInfos[k - 1] : nullptr;
      if (info == nullptr) continue;
      CArrayEx<DATA_OBJECT>* bars = in.referenceBars ? in.referenceBars[k - 1] : nullptr;
      // When the engine asks for the second data, a reference that has info but no bars ends the
      // run without a result. Otherwise the slot is filled with whatever bars there are, even
      // none.
      if (needsDaily && (bars == nullptr || bars->GetSize() == 0)) {
        delete engine;
        return nullptr;
      }
      data.series[k] = info;
      data.bars[k] = bars;
    }
    // The last bar slot belongs to the daily bars, whatever the loop put there. If no info was set
    // for it, it borrows that of the main series.
    data.bars[kRunSeries - 1] = in.dailyBars;
    if (data.series[kRunSeries - 1] == nullptr) data.series[kRunSeries - 1] = in.mainInfo;
    engine->SetData(&data);
    if (engine->GetResult(&data) == nullptr) CFormulaBase::ThrowGetResultExecuteLangErrorMsg(engine);
    return engine;
  } catch (CException* e) {
    e->Delete();
  } catch (...) {
  }
  // Reached only from the handlers. The pointer is still null if the engine could not be created,
  // and deleting null does nothing.
  delete engine;
  return nullptr;
}

// ---- The thread object ----

CSimOptCalcThread::CSimOptCalcThread() = default;

// Frees the rows still held and the context, which belongs to this object once SetRunContext() has
// stored it.
CSimOptCalcThread::~CSimOptCalcThread() {
  for (OptResultRow* row : m_Results) delete row;
  FreeResultSet();
  delete m_pContext;
}

// Links the context and the thread object in both directions. This has to happen before the worker
// starts, since OptimizeWorkerProc() finds the object through the context and returns at once
// without it. A null context only clears the pointers.
void CSimOptCalcThread::SetRunContext(OptRunContext* pContext) {
  m_pContext = pContext;
  m_pThreadParams = pContext;
  if (pContext == nullptr) return;
  pContext->thread = this;
  m_hCanvasWnd = pContext->canvas ? pContext->canvas->GetSafeHwnd() : nullptr;
}

// The flag goes up before the event is set, so that PausePoint() finds the stop when it wakes and
// does not wait again.
void CSimOptCalcThread::RequestStop() {
  m_bStopRequested = 1;
  if (m_pContext) m_pContext->resumed.SetEvent();  // a paused run ends too
}

HWND CSimOptCalcThread::ProgressWnd() const { return m_pContext ? m_pContext->progressWnd.load() : nullptr; }

// Setting the text of a window owned by another thread waits for that thread to handle the
// message. Callers therefore copy their texts under a lock and come here after releasing it.
void CSimOptCalcThread::ShowText(UINT nId, const CString& text) {
  HWND dialog = ProgressWnd();
  if (dialog && ::IsWindow(dialog)) SetText(::GetDlgItem(dialog, static_cast<int>(nId)), text);
}

void CSimOptCalcThread::ShowBar(int nPosition, int nTotal) {
  HWND dialog = ProgressWnd();
  if (dialog == nullptr || !::IsWindow(dialog)) return;
  HWND bar = ::GetDlgItem(dialog, IDC_OPT_PROGRESS_BAR);
  if (bar == nullptr || !::IsWindow(bar)) return;
  // A negative total leaves the range as it is and moves only the position.
  if (nTotal >= 0) ::SendMessage(bar, PBM_SETRANGE32, 0, nTotal);
  ::SendMessage(bar, PBM_SETPOS, static_cast<WPARAM>(nPosition), 0);
}

// The first 32 bits of the trade settings decide the unit: when they are not zero, a percent sign
// follows the number. Without settings there is no sign.
CString CSimOptCalcThread::ResultText(double dValue) const {
  const int32_t percent = m_pTrade ? *reinterpret_cast<const int32_t*>(m_pTrade) : 0;
  CString text;
  text.Format("%s%s", legacykit::ConvertDoubleToString(dValue, 1, 0, 2, 1).GetString(), percent ? "%" : "");
  return text;
}

// Copies the three texts under the lock and shows them after it, so a slow window does not hold up
// threads that are storing new ones. The last result is shown whenever there is one.
void CSimOptCalcThread::ShowResultTexts(bool bMaximum, bool bMinimum) {
  CString maximum, minimum, last;
  {
    CSingleLock hold(&m_TextLock, TRUE);
    maximum = m_strMaximumText;
    minimum = m_strMinimumText;
    last = m_strLastText;
  }
  if (bMaximum) ShowText(IDC_OPT_MAXIMUM, maximum);
  if (bMinimum) ShowText(IDC_OPT_MINIMUM, minimum);
  if (!last.IsEmpty()) ShowText(IDC_OPT_LAST_RESULT, last);
}

// The text is stored as well as shown, so RefreshProgress() can fill a dialog that is attached in
// the middle of a run. Parallel back-tests overwrite each other here, and the text is that of
// whichever came last.
void CSimOptCalcThread::SetParamText(const CString& text) {
  {
    CSingleLock hold(&m_ParamTextLock, TRUE);
    m_strParamText = text;
  }
  ShowText(IDC_OPT_PARAMETERS, text);
}

// Mode 0 counts back-tests against the total and moves the bar. The other modes show the current
// round out of the rounds and leave the bar alone.
void CSimOptCalcThread::ShowProgress() {
  CString text;
  if (m_nMode != 0) {
    text.Format("%d/%d", m_nRoundCounter.load(), m_nRounds);
  } else {
    text.Format("%d/%d", m_pContext->position.load(), static_cast<int>(m_nTotal.load()));
  }
  ShowText(IDC_OPT_PROGRESS_TEXT, text);
  if (m_nMode == 0) ShowBar(m_pContext->position.load());
}

// Fills a dialog from the state the run has kept, so one opened late shows the same as one that
// was there from the start. Values and texts are copied out under their own locks, one after
// another, and no lock is held during the window calls.
void CSimOptCalcThread::RefreshProgress(OptRunContext* pContext) {
  if (pContext == nullptr || pContext->progressDialog == nullptr) return;
  CSimOptCalcProgStatusDlg* dialog = pContext->progressDialog;
  // Stored first, because ShowText() and ShowBar() below find the dialog only through this handle.
  pContext->progressWnd = dialog->GetSafeHwnd();
  if (pContext->canvas == nullptr) return;
  ShowProgress();
  ShowBar(pContext->position.load(), static_cast<int>(m_nTotal.load()));
  double maximum = 0, minimum = 0;
  {
    CSingleLock hold(&pContext->progressLock, TRUE);
    maximum = pContext->canvas->GetOptimizeProgress()->p1;
    minimum = pContext->canvas->GetOptimizeProgress()->p2;
  }
  CString strategy, last, parameters;
  {
    CSingleLock hold(&m_TextLock, TRUE);
    strategy = m_strStrategy;
    last = m_strLastText;
  }
  {
    CSingleLock hold(&m_ParamTextLock, TRUE);
    parameters = m_strParamText;
  }
  // The starting values mean that no result has been committed, and those fields are then left
  // untouched.
  if (maximum != kNoMaximum) ShowText(IDC_OPT_MAXIMUM, ResultText(maximum));
  if (minimum != kNoMinimum) ShowText(IDC_OPT_MINIMUM, ResultText(minimum));
  ShowText(IDC_OPT_STRATEGY, strategy);
  ShowText(IDC_OPT_PARAMETERS, parameters);
  ShowText(IDC_OPT_LAST_RESULT, last);
  dialog->UpdatePauseButton();
}

void CSimOptCalcThread::AdvanceProgress(int nBy) {
  // The atomic addition gives each caller its own new position even when several back-tests finish
  // together.
  const int position = (m_pContext->position += nBy);
  {
    CSingleLock hold(&m_pContext->progressLock, TRUE);
    m_pContext->canvas->GetOptimizeProgress()->c1 = position;
  }
  ShowProgress();
}

// Blocks the caller while a pause is on and no stop was asked for. `held` is true while it waits.
// After waking, the loop checks again, since a new pause may have been set in the meantime.
void CSimOptCalcThread::PausePoint() {
  // Cleared before the flags are looked at again, so a resume or stop in between wakes it.
  while (m_pContext->state.load() == 1 && !m_bStopRequested) {
    m_pContext->resumed.ResetEvent();
    if (m_pContext->state.load() != 1 || m_bStopRequested) break;
    m_pContext->held = true;
    m_pContext->resumed.Lock();
  }
  m_pContext->held = false;
}

// Collects what the back-tests read from the chart: pointers to the bars and infos, and the fixed
// blocks for the result header. The pointers are not copies of the data. RunOptimize() calls this
// on the canvas's own thread when the canvas has a window.
void CSimOptCalcThread::TakeChartSnapshot(CCanvas* pCanvas) {
  CStock* stock = pCanvas->GetMainStock();
  if (stock == nullptr) AfxThrowGeneralTivException(0, "");
  m_pMainBars = stock->GetStockDynamicList();
  m_pDailyBars = stock->GetRefDailyDataPoint();
  m_pMainInfo = stock->GetSDataInfo();
  for (int k = 0; k < 99; ++k) {
    m_pReferenceBars[k] = stock->GetReferenceStockData(k);
    m_pReferenceInfos[k] = stock->GetRefernceDataInfo(k);
  }
  SysLangResultInput id{};
  stock->SetTivLangResultInfo(&id, 1);
  m_strUserId = id.userId;
  const CHART_PROPERTY* chart = pCanvas->GetChartPropertyP();
  // Cleared first because the copies leave gaps: bytes 0 to 39 and 44 to 59 are written, and the
  // four between them stay zero in every header.
  std::memset(m_SymbolBlock, 0, sizeof m_SymbolBlock);
  std::memcpy(m_SymbolBlock, &chart->code, 40);
  const int32_t fields[4] = {chart->request.bongjugi_kind, chart->request.bongjugi, chart->request.sujungjuga,
                             chart->request.buntickgap};
  std::memcpy(m_SymbolBlock + 44, fields, sizeof fields);
  // Layout: five 32-bit numbers for the first date and time, the last date and time and the bar
  // count, then the two closing prices at bytes 20 and 28. Without bars the block stays zero.
  std::memset(m_BarBlock, 0, sizeof m_BarBlock);
  if (m_pMainBars && m_pMainBars->GetSize() > 0) {
    const DATA_OBJECT& first = (*m_pMainBars)[0];
    const DATA_OBJECT& last = (*m_pMainBars)[m_pMainBars->GetSize() - 1];
    LONG date = 0;
    ULONG time = 0;
    int32_t block[5];
    legacykit::SeparateDateTime(date, time, first.secondKey);
    block[0] = static_cast<int32_t>(date);
    block[1] = static_cast<int32_t>(time);
    legacykit::SeparateDateTime(date, time, last.secondKey);
    block[2] = static_cast<int32_t>(date);
    block[3] = static_cast<int32_t>(time);
    block[4] = static_cast<int32_t>(m_pMainBars->GetSize());
    std::memcpy(m_BarBlock, block, sizeof block);
    std::memcpy(m_BarBlock + 20, &first.close, 8);
    std::memcpy(m_BarBlock + 28, &last.close, 8);
  }
  static_assert(sizeof(TRADE_INFO) == 224, "the settings block begins with TRADE_INFO");
  std::memcpy(m_SettingsBlock, pCanvas->GetOptimizeTradeInfo(), 224);
  std::memcpy(m_SettingsBlock + 224, pCanvas->GetOptimizeExtraInfo(), 64);
  // Also the sign that the snapshot was completed: RunOptimize() gives up when this is still null.
  m_pTrade = pCanvas->GetOptimizeTradeInfo();
  // The name of the series joins the caption of the window that holds the dialog.
  if (HWND dialog = ProgressWnd()) {
    HWND frame = ::GetParent(dialog);
    CString caption;
    const int length = frame ? ::GetWindowTextLength(frame) : 0;
    if (frame) ::GetWindowText(frame, caption.GetBuffer(length + 1), length + 1);
    // Needed before the string is used again, as it sets the length to that of the text written
    // into the buffer. The extra character asked for above holds the terminating null.
    caption.ReleaseBuffer();
    SetText(frame, caption + " : " + stock->GetStockName());
  }
}

// Writes the description that the strategy's rows refer to. Free slots are added too, so an
// entry's place in the header equals the input index stored in the rows. A resumed strategy skips
// this.
void CSimOptCalcThread::WriteHeader(_FORMULA_BASICINFO* pFormula) {
  OptimizeResultHeader header;
  std::memcpy(&header.series, m_SymbolBlock, sizeof m_SymbolBlock);
  std::memcpy(&header.range, m_BarBlock, sizeof m_BarBlock);
  std::memcpy(&header.settings, m_SettingsBlock, sizeof m_SettingsBlock);
  header.mode = m_nMode;
  header.name = pFormula->name;
  CPtrArray* entries = EntriesOf(pFormula);
  for (INT_PTR k = 0; entries && k < entries->GetSize(); ++k) {
    const OptimizeInput* e = EntryAt(entries, k);
    header.AddEntry(e->name, e->use, e->value, e->start, e->end, e->step);
  }
  CSimOptFileMan::CreateOptimizeResult(m_hCanvasWnd, header);
}

// The best of the run into the canvas: the shared formula with the row's values.
void CSimOptCalcThread::StoreBestFormula(_FORMULA_BASICINFO* pFormula, const OptResultRow& row) {
  CSingleLock best(&m_BestFormulaLock, TRUE);
  _FORMULA_BASICINFO* target = m_pContext->canvas->GetOptimizeMainFormula();
  // What the canvas held for the previous best is released before the new copy is made into the
  // same structure.
  CFormulaManager::DeleteFormulaPointer(target, FALSE);
  {
    // Held just for the copy, because running back-tests copy the same formula under this lock. It
    // is taken inside m_BestFormulaLock, and any new code that needs both should keep that order.
    CSingleLock formula(&m_FormulaLock, TRUE);
    if (!CFormulaManager::CopyFormulaPointer(target, pFormula)) return;
  }
  CPtrArray* inputs = CStructManager::GetFormulaInputPtr(target);
  for (size_t k = 0; inputs && k < row.Indexes.size(); ++k) {
    const int32_t index = row.Indexes[k];
    // An index of -1 marks a position that no named range filled, so the formula keeps its own
    // value there.
    if (index < 0 || index >= inputs->GetSize()) continue;
    static_cast<FormulaInput*>(inputs->GetAt(index))->value.Format("%f", row.Values[k]);
  }
}

// Fills the row and returns the engine, which the caller owns. With ranges the values come from
// each range's current value, and without them from the text of the inputs. A failed run returns
// nullptr and leaves the report in the row as it was.
CExecuteLang* CSimOptCalcThread::Backtest(_FORMULA_BASICINFO* pFormula, std::vector<_I_PARAMETER>& inputs,
                                          const std::vector<OptParamRange>* pRanges, OptResultRow& row) {
  const size_t count = inputs.size();
  row.Indexes.assign(count, -1);
  row.Values.assign(count, 0.0);
  const int counted = m_nCounted.load();
  {
    CSingleLock hold(&m_pContext->progressLock, TRUE);
    CCanvas::OptimizeProgress* p = m_pContext->canvas->GetOptimizeProgress();
    // Raised but never lowered here: a parallel back-test may have read a smaller count earlier
    // and get the lock later.
    if (counted > p->c2) p->c2 = counted;
  }
  CString text;
  for (size_t k = 0; k < count; ++k) {
    CString item;
    if (pRanges) {
      const OptParamRange& r = (*pRanges)[k];
      if (!r.named) continue;
      const size_t at = static_cast<size_t>(r.inputIndex);
      if (at >= count) continue;
      row.Indexes[at] = r.inputIndex;
      row.Values[at] = r.current;
      item = ValueText(r.current);
    } else {
      row.Indexes[k] = static_cast<int32_t>(k);
      row.Values[k] = std::atof(inputs[k].value);
      item = inputs[k].value;
    }
    if (!text.IsEmpty()) text += ",";
    text += item;
  }
  SetParamText(text);
  CExecuteLang* engine = RunPrivateBacktest(pFormula, inputs);
  // The report is copied because the row outlives the engine, which may be deleted soon after the
  // commit.
  if (engine)
    if (STRATEGY_REPORT* report = engine->GetStrategyReport()) std::memcpy(row.report, report, sizeof row.report);
  return engine;
}

CExecuteLang* CSimOptCalcThread::RunPrivateBacktest(_FORMULA_BASICINFO* pFormula, std::vector<_I_PARAMETER>& inputs) {
  const size_t count = inputs.size();
  // A private copy of the strategy takes this combination's values.
  _FORMULA_BASICINFO copy;
  {
    // Parallel back-tests all copy from this one formula, so the copying is done one at a time.
    // The run itself works on the private copy without the lock.
    CSingleLock hold(&m_FormulaLock, TRUE);
    if (!CFormulaManager::CopyFormulaPointer(&copy, pFormula)) return nullptr;
  }
  if (copy.kind == KIND_STRATEGY) {
    CPtrArray* execute = CStructManager::GetExecuteFormulaInputPtr(&copy);
    // Inputs are matched by position and the shorter of the two lists sets the limit.
    for (INT_PTR k = 0; execute && k < execute->GetSize() && static_cast<size_t>(k) < count; ++k)
      static_cast<FormulaInput*>(execute->GetAt(k))->value = inputs[static_cast<size_t>(k)].value;
  }
  OptBacktestInput in;
  in.trade = m_pTrade;
  in.inputCount = static_cast<int>(count);
  in.inputs = count ? inputs.data() : nullptr;
  in.formula = &copy;
  in.mainBars = m_pMainBars;
  in.dailyBars = m_pDailyBars;
  in.referenceBars = m_pReferenceBars;
  in.mainInfo = m_pMainInfo;
  in.referenceInfos = m_pReferenceInfos;
  in.exchangeRate = m_dExchangeRate;
  in.userId = m_strUserId;
  // Null when the strategy did not compile, and RunBacktest() then parses the private copy
  // instead.
  in.compiled = m_pCompiled.get();
  in.pools = &m_Pools;
  CExecuteLang* engine = CSimOptCalcLib::RunBacktest(in);
  // RunBacktest() turns exceptions into a null result, so the copy is released after a failed run
  // as well.
  CFormulaManager::DeleteFormulaPointer(&copy, FALSE);
  return engine;
}

// Books one finished back-test and takes over both pointers: the row goes to m_Results, the engine
// to the canvas if it is the best and otherwise to `retired`. Nothing is deleted or shown here, as
// that would lengthen the time under the caller's lock.
void CSimOptCalcThread::Commit(_FORMULA_BASICINFO* pFormula, OptResultRow* pRow, CExecuteLang* pEngine,
                               bool bPlain, std::vector<CExecuteLang*>& retired) {
  // Under m_BestEngineLock (the caller's).
  const double profit = pRow->NetProfit();
  const double trades = pRow->Trades();
  const double previous = m_dMaximum;
  bool best = false, maximumText = false;
  const bool minimumText = profit < m_dMinimum;
  if (minimumText) m_dMinimum = profit;
  // A strict comparison, so of two equal profits the earlier one in sequence stays the best.
  // Together with commits in order, this makes the choice independent of the number of threads.
  if (profit > m_dMaximum) {
    m_dMaximum = profit;
    best = maximumText = true;
  } else if (previous == 0 && m_dTradesOfBest == 0 && (bPlain || trades != 0)) {
    // A best of 0 without a single trade gives way to a result that did trade, even at a loss:
    // after 0 with no trades, -150 with 12 trades becomes the best. For a plain back-test the
    // trades are not required.
    m_dMaximum = profit;
    best = true;
  }
  CCanvas* canvas = m_pContext->canvas;
  if (best) {
    CExecuteLang* held = canvas->GetOptimizeEngine();
    canvas->SetOptimizeEngine(pEngine);  // the best's engine, or none when it had none
    // The previous best's engine is only put aside here and is deleted after the lock. Clearing
    // pEngine below keeps the new one, now the canvas's, from being retired at the end.
    if (held) retired.push_back(held);
    pEngine = nullptr;
    KeepBest(pFormula, *pRow);
  }
  PostExtremes(best ? pRow : nullptr);
  KeepResultTexts(maximumText, minimumText, profit);
  {
    CSingleLock hold(&m_ResultListLock, TRUE);
    m_Results.push_back(pRow);
  }
  ++m_nDone;
  if (pEngine) retired.push_back(pEngine);
  // Bits are added rather than stored, so a change committed by another thread and not yet shown
  // is not lost.
  m_nTextsToShow |= (maximumText ? kShowMaximum : 0) | (minimumText ? kShowMinimum : 0) | kShowLast;
}

// Shows the texts of finished commits without holding the commit lock. One thread shows at a time,
// and the others leave their bits behind and go back to work.
void CSimOptCalcThread::ShowCommittedTexts() {
  while (m_nTextsToShow.load() != 0) {
    bool idle = false;
    if (!m_bShowingTexts.compare_exchange_strong(idle, true)) return;  // the one showing sees these
    const int which = m_nTextsToShow.exchange(0);
    if (which != 0) ShowResultTexts(which & kShowMaximum, which & kShowMinimum);
    // Lowered before the loop tests the bits again. A thread turned away just before this has
    // already set its bits, and the next test finds them.
    m_bShowingTexts = false;
  }
}

void CSimOptCalcThread::KeepBest(_FORMULA_BASICINFO* pFormula, const OptResultRow& row) {
  StoreBestFormula(pFormula, row);
  m_dTradesOfBest = row.Trades();
  // A copy, because the row itself goes to m_Results and is deleted later.
  m_Best = row;
  m_bHasBest = true;
}

void CSimOptCalcThread::PostExtremes(const OptResultRow* pBest) {
  CSingleLock hold(&m_pContext->progressLock, TRUE);
  CCanvas::OptimizeProgress* p = m_pContext->canvas->GetOptimizeProgress();
  p->p1 = m_dMaximum;
  p->p2 = m_dMinimum;
  p->p4 = m_dTradesOfBest;
  if (pBest) {
    // The progress structure owns this array, so the old one is freed and a new one made under the
    // same lock that protects its readers. A best without values leaves a null pointer and a count
    // of 0.
    delete[] p->values;
    p->k = static_cast<int32_t>(pBest->Values.size());
    p->values = p->k > 0 ? new double[static_cast<size_t>(p->k)] : nullptr;
    for (int32_t i = 0; i < p->k; ++i) p->values[i] = pBest->Values[static_cast<size_t>(i)];
  }
}

void CSimOptCalcThread::KeepResultTexts(bool bMaximum, bool bMinimum, double dLast) {
  CSingleLock hold(&m_TextLock, TRUE);
  if (bMaximum) m_strMaximumText = ResultText(m_dMaximum);
  if (bMinimum) m_strMinimumText = ResultText(m_dMinimum);
  m_strLastText = ResultText(dLast);
}

// ---- The full grid ----

struct CSimOptCalcThread::Grid {
  _FORMULA_BASICINFO* formula = nullptr;
  // Matched with `ranges` by index.
  std::vector<_I_PARAMETER> inputs;
  std::vector<OptParamRange> ranges;
  // Positions in `ranges` of the inputs that vary, outermost first.
  std::vector<size_t> optimised;
};

// The combinations finish in any order; their bookkeeping is done in order. Only those that
// finished before an earlier one wait here.
struct CSimOptCalcThread::Sweep {
  struct Slot {
    std::unique_ptr<OptResultRow> row;
    CExecuteLang* engine = nullptr;
    // Tells a finished combination from a gap left for one still running. A slot can be ready with
    // no row when its combination was skipped on resume or failed.
    bool ready = false;
  };
  std::deque<Slot> pending;           // from combination `next` on
  std::atomic<int64_t> next{0};       // the first combination not yet committed
  int64_t inner = 1;                  // combinations of one innermost sweep
  std::atomic<int64_t> decided{-1};   // the innermost sweeps decided so far, in order
  std::atomic<int64_t> stopAt{std::numeric_limits<int64_t>::max()};  // the first one skipped
  std::atomic<bool> failed{false};
  CMutex gate;     // taken with a timeout (SweepGoesOn)
  CEvent drained;  // set after each commit round
  // Engines whose turn to be committed never came are still owned here. Their rows free
  // themselves.
  ~Sweep() {
    for (Slot& slot : pending) delete slot.engine;
  }
};

// Commits from the front for as long as the next combination in order is ready. If 0 and 2 have
// finished, 0 is committed and 2 waits; when 1 arrives, both go. The caller holds
// m_BestEngineLock.
void CSimOptCalcThread::Drain(Grid& grid, Sweep& sweep, std::vector<CExecuteLang*>& retired) {
  while (!sweep.pending.empty() && sweep.pending.front().ready) {
    Sweep::Slot s = std::move(sweep.pending.front());
    sweep.pending.pop_front();
    // A slot without a row has nothing to book but still moves `next` on, so the later ones are
    // not blocked behind it.
    if (s.row) Commit(grid.formula, s.row.release(), s.engine, false, retired);
    ++sweep.next;  // after the commit: a pause waiting for it sees the row counted
  }
  sweep.drained.SetEvent();
}

// Tells whether the combinations of sweep nGroup may run. Sweeps are decided once and in order, by
// whichever thread gets the gate first. Later callers for the same sweep read the answer without
// taking it.
bool CSimOptCalcThread::SweepGoesOn(Grid& grid, Sweep& sweep, int64_t nGroup) {
  // After a stop the loop still hands out every later combination: each is let go at once.
  if (nGroup >= sweep.stopAt.load() || nGroup <= sweep.decided.load()) return nGroup < sweep.stopAt.load();
  // The holder of the gate may be waiting for this very sweep to be committed (a pause after
  // it): once decided, the sweep needs the gate no more.
  CSingleLock hold(&sweep.gate);
  while (!hold.Lock(5))
    if (nGroup <= sweep.decided.load()) return nGroup < sweep.stopAt.load();
  // With two or more optimised inputs each sweep is a value of the outer inputs: before it,
  // the pause point after the sweep before and the stop check of the outer loop.
  const bool outer = grid.optimised.size() >= 2;
  // A thread may ask for sweep 3 before anyone has asked for sweep 2, so the ones in between are
  // decided here as well.
  for (int64_t d = sweep.decided.load() + 1; d <= nGroup; ++d) {
    if (outer && d < sweep.stopAt.load()) {
      if (sweep.failed) {
        sweep.stopAt = d;
      } else {
        // No pause comes before the first sweep. Before sweep d the wait lasts until d * inner
        // combinations are committed: with 5 to a sweep, sweep 3 waits for 15.
        if (d > 0) {
          // A pause holds once the sweep before has been committed whole.
          if (m_pContext->state.load() == 1 && !m_bStopRequested)
            while (sweep.next.load() < d * sweep.inner) sweep.drained.Lock();
          PausePoint();
        }
        // Checked after the pause point, because a stop request also ends a pause.
        if (m_bStopRequested) sweep.stopAt = d;
      }
    }
    // Published after stopAt, so a thread that reads it without the gate finds the final answer
    // for this sweep.
    sweep.decided = d;
  }
  return nGroup < sweep.stopAt.load();
}

// Runs every combination of the grid and leaves the committed rows in m_Results. Without optimised
// inputs this is a single back-test with the fixed values.
void CSimOptCalcThread::EnumerateGrid(Grid& grid) {
  const size_t optimised = grid.optimised.size();
  if (optimised == 0) {
    auto* row = new OptResultRow;
    ++m_nCounted;
    CExecuteLang* engine = nullptr;
    try {
      engine = Backtest(grid.formula, grid.inputs, &grid.ranges, *row);
    } catch (...) {
      // The row is not yet in m_Results, so nothing else would free it.
      delete row;
      throw;
    }
    {
      RetiredEngines retired(m_Pools);
      CSingleLock hold(&m_BestEngineLock, TRUE);
      Commit(grid.formula, row, engine, false, retired.engines);
    }
    ShowCommittedTexts();
    AdvanceProgress(1);
    return;
  }
  // Every combination in one loop, the first optimised input outermost and the last one
  // innermost, all values upward from the minimum: combination k is the k-th of the nested
  // sweeps. Its sequence number is the counted results when the grid began + 1 + k.
  int64_t total = 1;
  // OptimizeStrategy() has already checked the grid against the limit, so neither this product nor
  // the cast to int below can overflow.
  for (size_t r : grid.optimised) total *= grid.ranges[r].Count();
  if (total < 1) return;
  ::Sleep(10);
  Sweep sweep;
  sweep.inner = grid.ranges[grid.optimised[optimised - 1]].Count();
  // Read before the loop, since the back-tests raise m_nCounted while they run.
  const int base = m_nCounted.load();
  const int done = m_nResumeDone;
  platform::ParallelFor(static_cast<int>(total), [&](int k) {
    // A combination let go here is not stored, so `next` never moves past the first skipped sweep.
    if (!SweepGoesOn(grid, sweep, k / sweep.inner)) return;
    std::unique_ptr<OptResultRow> row;
    CExecuteLang* engine = nullptr;
    const int sequence = base + 1 + k;
    // Counts the combinations skipped on resume too, so the count again covers the part done
    // before.
    ++m_nCounted;
    int ran = 0;
    auto store = [&]() {
      {
        // Declared before the lock and therefore destroyed after it, so the engines are deleted
        // with the lock already released.
        RetiredEngines retired(m_Pools);
        CSingleLock hold(&m_BestEngineLock, TRUE);
        // `next` changes only while this lock is held, so the distance from it stays the right
        // place in the queue.
        const size_t at = static_cast<size_t>(k - sweep.next.load());
        if (sweep.pending.size() <= at) sweep.pending.resize(at + 1);
        Sweep::Slot& slot = sweep.pending[at];
        slot.row = std::move(row);
        slot.engine = engine;
        slot.ready = true;
        Drain(grid, sweep, retired.engines);
      }
      ShowCommittedTexts();
    };
    try {
      // With a saved count of 8, `done` is 7: in a strategy counted from 0, combinations 0 to 6
      // only store an empty slot and combination 7 is the first to run.
      if (sequence > done) {  // the first `done` ran before the state was saved
        std::vector<_I_PARAMETER> inputs = grid.inputs;
        std::vector<OptParamRange> ranges = grid.ranges;
        int64_t rest = k;
        // Splits k into one position per input, the innermost first. With 3 outer and 4 inner
        // values, k = 7 gives 7 % 4 = 3, the fourth inner value, and 7 / 4 = 1, the second outer
        // value.
        for (size_t level = optimised; level-- > 0;) {
          OptParamRange& r = ranges[grid.optimised[level]];
          const int64_t n = r.Count();
          r.current = r.Value(rest % n);
          rest /= n;
          const size_t at = static_cast<size_t>(r.inputIndex);
          if (at < inputs.size()) inputs[at].value = ValueText(r.current);
        }
        row.reset(new OptResultRow);
        engine = Backtest(grid.formula, inputs, &ranges, *row);
        ran = 1;
      }
    } catch (...) {
      delete engine;
      engine = nullptr;
      row.reset();
      sweep.failed = true;  // the sweeps under way complete, no other one starts
      store();              // the order goes on without it
      throw;
    }
    store();
    if (ran) AdvanceProgress(1);
  });
  // The pause point after the last sweep.
  if (optimised >= 2 && !sweep.failed && (total - 1) / sweep.inner < sweep.stopAt.load()) PausePoint();
}

// Runs the strategy once with the input values it has. The result can still become the best, but
// its row is removed again.
void CSimOptCalcThread::PlainBacktest(_FORMULA_BASICINFO* pFormula, std::vector<_I_PARAMETER>& inputs) {
  // Its row is not written.
  auto* row = new OptResultRow;
  // Frees the row if the back-test throws. Commit() takes it over through release().
  std::unique_ptr<OptResultRow> hold(row);
  CExecuteLang* engine = Backtest(pFormula, inputs, nullptr, *row);
  {
    RetiredEngines retired(m_Pools);
    CSingleLock best(&m_BestEngineLock, TRUE);
    Commit(pFormula, hold.release(), engine, true, retired.engines);
  }
  ShowCommittedTexts();
  AdvanceProgress(1);
  for (OptResultRow* r : m_Results) delete r;
  m_Results.clear();
}

// Takes one strategy from header to written rows. It compiles, builds ranges and inputs, and
// chooses between a plain back-test, the quick mode and the full grid. The grid's rows are sorted
// before they are written.
void CSimOptCalcThread::OptimizeStrategy(_FORMULA_BASICINFO* pFormula, bool bResumed) {
  if (!bResumed) WriteHeader(pFormula);
  // Compiled once for all its back-tests, which share the code and load it.
  struct CompiledForTheStrategy {
    // Refers to the member itself, so the compiled code is dropped on every way out, exceptions
    // included, and cannot be used for the next strategy.
    std::unique_ptr<CompiledFormula>& held;
    ~CompiledForTheStrategy() { held.reset(); }
  } compiledForTheStrategy{m_pCompiled};
  {
    auto compiled = std::make_unique<CompiledFormula>();
    CSingleLock hold(&m_FormulaLock, TRUE);
    // A failed compilation is not reported here: the member stays empty and each back-test parses
    // the formula itself.
    if (compiled->Compile(pFormula)) m_pCompiled = std::move(compiled);
  }
  Grid grid;
  grid.formula = pFormula;
  grid.ranges = BuildRanges(pFormula);
  CPtrArray* formulaInputs = CStructManager::GetFormulaInputPtr(pFormula);
  // One parameter per range, in the same order. A range beyond the formula's inputs gets a
  // parameter with no name or value set here.
  for (size_t k = 0; k < grid.ranges.size(); ++k) {
    _I_PARAMETER p;
    p.type = 1;
    if (formulaInputs && static_cast<INT_PTR>(k) < formulaInputs->GetSize()) {
      const auto* input = static_cast<const FormulaInput*>(formulaInputs->GetAt(static_cast<INT_PTR>(k)));
      p.name = input->name;
      p.value = input->value;
    }
    grid.inputs.push_back(p);
  }
  // The combination count: invalid (-1) with an optimised range of step 0 in the full grid;
  // one input at a time adds trunc((max - min) / step) + 1 of each range with a step.
  int64_t combinations = grid.ranges.empty() ? 0 : (m_nMode == 1 ? 0 : 1);
  for (const OptParamRange& r : grid.ranges) {
    if (!r.named || !r.Optimised()) continue;
    if (m_nMode == 1) {
      if (r.scaledStep != 0) combinations += static_cast<int64_t>(std::trunc((r.scaledMax - r.scaledMin) / r.scaledStep)) + 1;
      continue;
    }
    if (r.scaledStep == 0) {
      combinations = -1;
      break;
    }
    combinations = std::min<int64_t>(combinations * r.Count(), kCapacityLimit);
  }
  if (m_nMode == 1) combinations = std::min<int64_t>(combinations, kCapacityLimit);
  // RunOptimize() uses this to move the progress past a strategy that ended in an error, so an
  // invalid count becomes 0.
  m_nStrategyCombinations = static_cast<int>(combinations < 0 ? 0 : combinations);
  for (OptResultRow* row : m_Results) delete row;
  m_Results.clear();

  // A range that leads away from its maximum counts 0 and ends up here as a plain back-test. An
  // invalid count of -1 goes on to the capacity check, which reports it.
  if (grid.ranges.empty() || combinations == 0) {
    PlainBacktest(pFormula, grid.inputs);
    return;
  }
  if (m_nMode == 1) {
    m_nStrategyCombinations = static_cast<int>(std::min<int64_t>(m_nStrategyCombinations * std::max(m_nRounds, 0),
                                                                 kCapacityLimit));
    OptimizeQuick(pFormula, bResumed, grid.inputs, grid.ranges);
    return;
  }
  {
    CSingleLock hold(&m_pContext->progressLock, TRUE);
    // The count of published best values is cleared until PostExtremes() sets it for a new best.
    m_pContext->canvas->GetOptimizeProgress()->k = 0;
  }
  const int64_t capacity = GridCapacity(grid.ranges);
  if (capacity < 1) {
    legacykit::ScreenMsgBox(4, kTooManyString, nullptr, MB_OK, nullptr);
    return;
  }
  for (size_t k = 0; k < grid.ranges.size(); ++k)
    if (grid.ranges[k].named && grid.ranges[k].Optimised()) grid.optimised.push_back(k);
  // Room for the whole grid is made now, so adding a row during a commit does not have to move the
  // list.
  m_Results.reserve(static_cast<size_t>(capacity));
  try {
    EnumerateGrid(grid);
  } catch (...) {
    for (OptResultRow* row : m_Results) delete row;
    m_Results.clear();
    throw;
  }
  std::stable_sort(m_Results.begin(), m_Results.end(),
                   [](const OptResultRow* a, const OptResultRow* b) { return CompareOptRows(*a, *b) < 0; });
  std::vector<OptResultRow*> rows;
  // The rows move to a local list, leaving m_Results empty whatever happens while they are
  // written.
  rows.swap(m_Results);
  try {
    for (OptResultRow* row : rows) {
      OptimizeResultRow out;
      out.RoundIndex = row->RoundIndex;
      out.RowKind = row->RowKind;
      std::memcpy(out.report, row->report, sizeof out.report);
      out.SetPairCount(static_cast<int32_t>(row->Values.size()));
      for (size_t k = 0; k < row->Values.size(); ++k) {
        out.indexes[k] = row->Indexes[k];
        out.values[k] = row->Values[k];
      }
      CSimOptFileMan::AppendOptimizeResult(m_hCanvasWnd, out);
    }
  } catch (...) {
    for (OptResultRow* row : rows) delete row;
    throw;
  }
  for (OptResultRow* row : rows) delete row;
}

// Shows the message, frees the exception and returns the answer; IDYES means go on with the next
// strategy. Without a dialog nobody is asked and the run goes on. The line about continuing is
// left out for the last strategy.
int CSimOptCalcThread::ReportError(CException* e, bool bLast) {
  TCHAR message[1024] = {};
  e->GetErrorMessage(message, sizeof message);
  e->Delete();
  CString text = message;
  if (!bLast) text.Format("%s\n%s", message, legacykit::LoadResString(kContinueString).GetString());
  if (ProgressWnd() == nullptr) return IDYES;
  return legacykit::ScreenMsgBox(4, 0, nullptr, MB_YESNO | MB_ICONQUESTION, text);
}

// Prepares the run and then takes the strategies in order. Returns 0 when the preparation fails,
// when the user declines to go on after an error, or on an unknown exception. It returns 1
// otherwise, also after a stop.
int CSimOptCalcThread::RunOptimize(OptRunContext* pContext) {
  CCanvas* canvas = pContext->canvas;
  CPtrArray* formulas = canvas->GetOptimizationFormulas();
  CCanvas::OptimizeProgress* p = canvas->GetOptimizeProgress();
  CString finished, resumed;
  try {
    // The snapshot is taken on the canvas's thread, between its messages: a run started while
    // a form is read sees the chart once the reading has ended.
    struct Snapshot {
      CSimOptCalcThread* self;
      CCanvas* canvas;
      CException* error;
    } snapshot{this, canvas, nullptr};
    auto take = [](void* p) -> LRESULT {
      auto* s = static_cast<Snapshot*>(p);
      try {
        s->self->TakeChartSnapshot(s->canvas);
      } catch (CException* e) {
        // The exception is carried back as a pointer and thrown again below on the worker's
        // thread, where the handler for it is.
        s->error = e;
      }
      return 0;
    };
    if (m_hCanvasWnd && ::IsWindow(m_hCanvasWnd)) AfxCallOnWindowThread(m_hCanvasWnd, take, &snapshot);
    else take(&snapshot);
    if (snapshot.error) throw snapshot.error;
    if (m_pTrade == nullptr) AfxThrowGeneralTivException(0, "");  // the canvas went first
    int resuming = 0;
    {
      CSingleLock hold(&pContext->progressLock, TRUE);
      resuming = p->continueFlag;
      // A resumed run takes mode, rounds, position and extremes from the saved progress. A fresh
      // one resets them.
      if (resuming) {
        finished = p->s1;  // s1 the finished strategies, s2 the one in progress, s3 those started
        resumed = p->s2;
        m_nMode = p->q1;
        m_nRounds = p->q3;
        p->s1.Empty();
        p->s2.Empty();
        p->s3.Empty();
      } else {
        p->s1.Empty();
        p->s2.Empty();
        p->s3.Empty();
        pContext->position = 0;
        p->c1 = 0;
        p->q1 = 0;
        p->c2 = 0;
        p->p1 = kNoMaximum;
        p->p2 = kNoMinimum;
        p->p4 = 0;
      }
    }
    int64_t total = 0;
    int anyOn = 0;
    for (INT_PTR f = 0; f < formulas->GetSize(); ++f) {
      auto* formula = static_cast<_FORMULA_BASICINFO*>(formulas->GetAt(f));
      if (!resuming) {
        const OptimizeKind* kind = CStructManager::GetOptimizeKind(formula);
        m_nMode = kind ? kind->method : 0;
        m_nRounds = kind ? kind->value : 0;
        CSingleLock hold(&pContext->progressLock, TRUE);
        p->q1 = m_nMode;
        p->q3 = m_nRounds;
      }
      int kindMode = 0, kindRounds = 0;
      if (const OptimizeKind* kind = CStructManager::GetOptimizeKind(formula)) {
        kindMode = kind->method;
        kindRounds = kind->value;
      }
      total += CountBacktests(formula, kindMode, kindRounds, &anyOn);
    }
    if (anyOn) canvas->SetOptimizedInput(1);
    m_nTotal = total;
    {
      // Loaded in both cases: a fresh run gets the starting values set above, a resumed one goes
      // on from the extremes it had reached.
      CSingleLock hold(&pContext->progressLock, TRUE);
      m_dMaximum = p->p1;
      m_dMinimum = p->p2;
      m_dTradesOfBest = p->p4;
    }
    ShowProgress();
    ShowBar(pContext->position.load(), static_cast<int>(total));
    if (resuming) {
      CSingleLock hold(&m_TextLock, TRUE);
      if (m_dMaximum != kNoMaximum) m_strMaximumText = ResultText(m_dMaximum);
      if (m_dMinimum != kNoMinimum) m_strMinimumText = ResultText(m_dMinimum);
    }
    if (resuming) ShowResultTexts(m_dMaximum != kNoMaximum, m_dMinimum != kNoMinimum);
  } catch (CException* e) {
    TCHAR message[1024] = {};
    e->GetErrorMessage(message, sizeof message);
    e->Delete();
    if (ProgressWnd()) legacykit::ScreenMsgBox(5, 0, nullptr, MB_OK | MB_ICONSTOP, message);
    return 0;
  }

  for (INT_PTR f = 0; f < formulas->GetSize() && !m_bStopRequested; ++f) {
    auto* formula = static_cast<_FORMULA_BASICINFO*>(formulas->GetAt(f));
    const CString name = formula->name;
    bool isResumed = false;
    // Both names are empty in a fresh run, and every strategy is then run from its beginning.
    if (!finished.IsEmpty() || !resumed.IsEmpty()) {
      bool skip = false;
      for (int i = 0;; ++i) {
        const CString field = legacykit::ConvertStringTable(finished, i);
        if (field.IsEmpty()) break;
        if (field.CompareNoCase(name) == 0) skip = true;
      }
      if (skip) {
        CSingleLock hold(&pContext->progressLock, TRUE);
        // The saved lists were emptied at the start, so a skipped strategy is entered again;
        // otherwise a later resume would run it once more.
        p->s1 += name + "|";
        p->s3 += name + "|";
        continue;
      }
      isResumed = name.CompareNoCase(resumed) == 0;
    }
    // Counted per strategy, so the sequence numbers that a resume compares with start at 1 for
    // each.
    m_nCounted = 0;
    {
      CSingleLock hold(&pContext->progressLock, TRUE);
      if (!isResumed) p->c2 = 0;
      // The saved form counts one ahead of the back-tests that finished.
      m_nResumeDone = isResumed && p->c2 > 0 ? p->c2 - 1 : 0;
      p->s3 += name + "|";
      p->s2 = name;
    }
    {
      CSingleLock hold(&m_TextLock, TRUE);
      m_strStrategy = name;
    }
    ShowText(IDC_OPT_STRATEGY, name);
    try {
      OptimizeStrategy(formula, isResumed);
    } catch (CException* e) {
      const bool last = f == formulas->GetSize() - 1;
      if (ReportError(e, last) != IDYES) return 0;
      // Moves the progress over the combinations that will not run: with 100 combinations and 40
      // counted it advances by 60.
      AdvanceProgress(m_nStrategyCombinations - m_nCounted.load());
    } catch (...) {
      return 0;
    }
    // Also reached after an error the user chose to pass over, so that strategy is listed as
    // finished too.
    CSingleLock hold(&pContext->progressLock, TRUE);
    p->s1 += name + "|";
  }
  return 1;
}

// Entry point of the worker thread. It needs a context that SetRunContext() has tied to its thread
// object, runs the optimisation and reports the end to the canvas window.
UINT CSimOptCalcThread::OptimizeWorkerProc(LPVOID pContext) {
  auto* context = static_cast<OptRunContext*>(pContext);
  CSimOptCalcThread* self = context ? context->thread : nullptr;
  if (self == nullptr || context->canvas == nullptr) return 0;
  self->SetThreadPriority(THREAD_PRIORITY_LOWEST);
  self->m_nRunResult = self->RunOptimize(context);
  while (context->canvas->GetOptimizePause()) ::Sleep(10);
  if (self->m_hCanvasWnd == nullptr) return 0;
  // SendMessage returns only after the canvas has handled the message. Neither the context nor the
  // thread object is touched after it, so this has to stay the last step.
  return static_cast<UINT>(::SendMessage(self->m_hCanvasWnd, WM_TIV_OPTIMIZE_DONE,
                                         static_cast<WPARAM>(self->m_bStopRequested.load()),
                                         reinterpret_cast<LPARAM>(context)));
}
