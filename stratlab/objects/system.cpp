// The strategy object: construction, names, the engine's questions, the full and update runs,
// applied results, the settings commands and the simulation result file.
#include "stratlab/objects/system.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "formulaui/dialogs.h"
#include "formulaui/execution.h"
#include "formulaui/manager.h"
#include "legacykit.h"
#include "platform/winglobal.h"
#include "stratengine/formulachoice.h"
#include "stratengine/profitchart.h"
#include "stratengine/tradepage.h"
#include "stratengine/tradesheet.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/graphs/optvalmanager.h"
#include "stratlab/graphs/simoptfileman.h"
#include "stratlab/objects/profitchart.h"
#include "stratlab/objects/stock.h"
#include "stratlab/objects/tivsignalhlpdlg.h"
#include "stratlab/objects/updatefailure.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/shell/chartview.h"

namespace {

constexpr UINT kLetterFace = 60229;     // "宋体"
constexpr UINT kColumnTitle = 60368;    // "策略名称"
constexpr UINT kExecuteModes = 61079;   // "测试应用|警报下单|自动买卖"
constexpr unsigned kLimitMarketHelp = 0x400;
constexpr int kSourceUser = 0;
constexpr int kSourceMarket = 3;
constexpr char kCompoundFolder[] = "\\TivLang\\Conditionbuilder\\Compound\\";

// Shared by the strategy objects and filled by the first one constructed; until then
// GetExecuteModeName gives empty text.
CString g_ExecuteModeNames[3];

// The (date, time) of a bar at the working key slot.
void BarDateTime(const DATA_OBJECT& bar, int32_t* pDate, int32_t* pTime) {
  // A bar carries more than one key; the axis mode decides which one supplies the date and time,
  // so ranges built here follow the current axis.
  const LONGLONG key = legacykit::TIV_AFX_DATA::GetData().nAxisMode == 19 ? bar.alignKey : bar.secondKey;
  LONG date = 0;
  ULONG time = 0;
  legacykit::SeparateDateTime(date, time, key);
  *pDate = static_cast<int32_t>(date);
  *pTime = static_cast<int32_t>(time);
}

LONGLONG BarKey(const DATA_OBJECT& bar) { return CSystemBase::GetBarKey(bar); }

// An input value's text for a name: trailing zeros of a decimal and then a bare point go.
CString TrimValue(CString text) {
  // "1.50" becomes "1.5" and "10.00" becomes "10". Without the test for a point, "100" would be
  // cut to "1".
  if (text.Find('.') >= 0) {
    text.TrimRight('0');
    text.TrimRight('.');
  }
  return text;
}

// The account entries go before the array that holds them; a null list is accepted.
void FreeAccounts(CPtrArray* pList) {
  if (pList == nullptr) return;
  CSystemSettingMemePage::RemoveAllAccountInfo(pList);
  delete pList;
}

// Takes a dialog's settings: blocks the dialog made anew replace the object's, which go.
void TakeSetup(SYSTRADE_SETUP& target, const SYSTRADE_SETUP& fresh) {
  // The dialog may hand back the very blocks the object already has. Comparing the pointers keeps
  // those alive; freeing them would leave the copy below with dangling pointers.
  if (fresh.AccountList != target.AccountList) FreeAccounts(target.AccountList);
  if (fresh.ExtInfo != target.ExtInfo) ::operator delete(target.ExtInfo);
  // This copies the pointers, not the blocks, so from here on the target owns what the dialog
  // made.
  target = fresh;
}

// Frees what a cancelled dialog made besides the object's own blocks.
void DropSetup(SYSTRADE_SETUP* pFresh, const SYSTRADE_SETUP& own) {
  // The counterpart of TakeSetup for a cancelled dialog: blocks shared with the object's own setup
  // are left alone. Both pointers are then cleared so that the dialog's setup no longer refers to
  // freed or borrowed blocks.
  if (pFresh == nullptr) return;
  if (pFresh->AccountList != own.AccountList) FreeAccounts(pFresh->AccountList);
  pFresh->AccountList = nullptr;
  if (pFresh->ExtInfo != own.ExtInfo) ::operator delete(pFresh->ExtInfo);
  pFresh->ExtInfo = nullptr;
}

// The wait cursor over the canvas while an operation runs.
class WaitCursor {
 public:
  // A null or windowless canvas is stored as null, so the constructor and destructor agree on
  // doing nothing and the begin and end calls stay paired.
  explicit WaitCursor(CWnd* pWnd) : m_pWnd(pWnd && pWnd->GetSafeHwnd() ? pWnd : nullptr) {
    if (m_pWnd) m_pWnd->BeginWaitCursor();
  }
  ~WaitCursor() {
    if (m_pWnd) m_pWnd->EndWaitCursor();
  }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  CWnd* m_pWnd;
};

// Marks the engine's run while it lasts.
class RunScope {
 public:
  // A depth rather than a flag, so that runs can nest. GetExecuteLang makes an engine only while
  // the depth is above zero, and the destructor lowers it again when a run throws.
  explicit RunScope(int* pDepth) : m_pDepth(pDepth) { ++*m_pDepth; }
  ~RunScope() { --*m_pDepth; }
  RunScope(const RunScope&) = delete;
  RunScope& operator=(const RunScope&) = delete;

 private:
  int* m_pDepth;
};

// The frame's chart type, 0 without a frame.
int FrameChartType(CCanvas* pCanvas) {
  CStratlabChart* frame = pCanvas ? pCanvas->GetFrame() : nullptr;
  return frame ? frame->GetChartMode() : 0;
}

}  // namespace

// ---- Construction ----------------------------------------------------------------------------

CSystem::CSystem(CStock* pStock) : CFormulaChart(FORMULA_OBJECT_STRATEGY, _FORMULA_BASICINFO(), pStock) {
  // The chart mode is asked once the base has been built, so the base starts with the strategy
  // kind and the real one is set here.
  SetObjectKind(GetChartMode() == 1 ? FORMULA_OBJECT_SIMULATION : FORMULA_OBJECT_STRATEGY);
  Construct();
}

CSystem::CSystem(const _FORMULA_BASICINFO& formula, CStock* pStock)
    : CFormulaChart(FORMULA_OBJECT_STRATEGY, formula, pStock) {
  SetObjectKind(GetChartMode() == 1 ? FORMULA_OBJECT_SIMULATION : FORMULA_OBJECT_STRATEGY);
  Construct();
  // Construct empties both fields, so the formula's name and path must be set after it.
  m_SysTradeInfo.Name = formula.name;
  m_SysTradeInfo.FilePath = formula.path;
}

// Keeps the kind it is given and does not ask the chart mode; CStrategySimulation is built through
// this one.
CSystem::CSystem(int nObjectKind, const _FORMULA_BASICINFO& formula, CStock* pStock)
    : CFormulaChart(nObjectKind, formula, pStock) {
  Construct();
  m_SysTradeInfo.Name = formula.name;
  m_SysTradeInfo.FilePath = formula.path;
}

void CSystem::Construct() {
  // A negative height asks for a character height of 13 units, not a cell height.
  m_LetterFont.CreateFont(-13, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH, legacykit::LoadResString(kLetterFace));
  m_SysTradeInfo.Name.Empty();
  m_SysTradeInfo.FilePath.Empty();
  // A starting value; ShowTradeSettings reads the user's own right each time it is called.
  m_SysTradeInfo.OrderRight = '0';
  m_SysTradeInfo.RunState[1] = kSourceUser;
  // The defaults must be in place before the working settings below are copied from them.
  CSysTradeSettingFile::SetDefaultSysTradeInfo(&m_SysTradeInfo.Setup);
  m_WorkSettings.Trade = m_SysTradeInfo.Setup.Trade;
  m_WorkSettings.ProfitChart = m_SysTradeInfo.Setup.ProfitChart;
  // The text is loaded again as long as one of the three names is empty, and left alone after
  // that.
  if (g_ExecuteModeNames[0].IsEmpty() || g_ExecuteModeNames[1].IsEmpty() || g_ExecuteModeNames[2].IsEmpty()) {
    const CString names = legacykit::LoadResString(kExecuteModes);
    int start = 0;
    for (int i = 0; i < 3; ++i) {
      const int bar = names.Find('|', start);
      // "A|B|C" gives A, B and C: the bars are found at 1 and 3, and the last part has none and
      // runs to the end. If the text has fewer parts, start stays at its length and the remaining
      // names are empty.
      g_ExecuteModeNames[i] = bar < 0 ? names.Mid(start) : names.Mid(start, bar - start);
      start = bar < 0 ? names.GetLength() : bar + 1;
    }
  }
}

CSystem::~CSystem() {
  // The profit chart is taken out of its pane before it is deleted, and the pointer is cleared
  // because other methods test it.
  if (m_pProfitChart) {
    m_pProfitChart->SetSubCanvas(nullptr);
    delete m_pProfitChart;
    m_pProfitChart = nullptr;
  }
  FreeMarkRects();
  m_LetterFont.DeleteObject();
  ResetSystemInfo();
  ::operator delete(m_SysTradeInfo.Setup.ExtInfo);
  m_SysTradeInfo.Setup.ExtInfo = nullptr;
  delete m_SysTradeInfo.Setup.AccountList;
  m_SysTradeInfo.Setup.AccountList = nullptr;
  // The result belongs to the engine, which the formula base deletes.
  m_pResultList = nullptr;
  // Both result pointers only refer to the engine's list; deleting them here would free it twice.
  m_pFormResult = nullptr;
}

void CSystem::FreeMarkRects() {
  // The entries are global memory handles, so GlobalFree releases them and not delete. The counts
  // are cleared along with them so that the two lists stay in step.
  for (INT_PTR i = 0; i < m_MarkRects.GetSize(); ++i) ::GlobalFree(static_cast<HGLOBAL>(m_MarkRects[i]));
  m_MarkRects.RemoveAll();
  m_MarkCounts.clear();
}

// A mode outside 0 to 2 gives empty text.
CString CSystem::GetExecuteModeName(int nMode) {
  return nMode >= 0 && nMode < 3 ? g_ExecuteModeNames[nMode] : CString();
}

// ---- Mode, names and colours -----------------------------------------------------------------

int CSystem::GetChartMode() {
  // With a view window the frame decides, and a canvas without a frame counts as 0. Before there
  // is a window, the chart type stored in the series' request answers, so the mode can be asked
  // during construction.
  CCanvas* canvas = GetCanvas();
  if (canvas && canvas->GetViewWnd()) return FrameChartType(canvas);
  return m_pStock ? m_pStock->GetChartProperty().request.charttype : 0;
}

// A strategy shows its plain name. A simulation adds its input values, so that runs of one formula
// can be told apart: name MA with inputs "5.00" and "0.50" gives "MA(5,0.5)". It has no name
// outside chart mode 1 or without a formula body.
CString CSystem::GetName() {
  if (GetObjectKind() != FORMULA_OBJECT_SIMULATION) return m_SelectFormula.name;
  if (GetChartMode() != 1 || m_SelectFormula.data == nullptr) return CString();
  const CPtrArray* inputs = CStructManager::GetFormulaInputPtr(&m_SelectFormula);
  if (inputs == nullptr) return CString();
  CString values;
  for (INT_PTR i = 0; i < inputs->GetSize(); ++i) {
    const auto* input = static_cast<const FormulaInput*>(inputs->GetAt(i));
    if (input == nullptr || input->value.IsEmpty()) continue;
    values += TrimValue(input->value) + ",";
  }
  if (values.IsEmpty()) return m_SelectFormula.name;
  // Each value was added with a comma after it; Left drops the last one.
  return m_SelectFormula.name + "(" + values.Left(values.GetLength() - 1) + ")";
}

CString CSystem::GetColumnTitle() { return legacykit::LoadResString(kColumnTitle); }

int CSystem::GetPriceFormat() { return m_pStock ? m_pStock->GetChartProperty().code.priceDecimals : 0; }

// The first signal's colour stands for the whole strategy; 0 when there is no body or no signal.
COLORREF CSystem::GetColor() {
  if (m_SelectFormula.data == nullptr) return 0;
  const FormulaSignalProperty* first = CStructManager::GetFormulaSignalProperty(&m_SelectFormula, 0);
  return first ? first->color : 0;
}

// Looks at no more than four signals, recolours the first whose colour differs and returns 1 at
// once. 0 means that nothing changed, which includes a strategy without a result.
int CSystem::SetColor(COLORREF clr, CCanvas*) {
  if (m_SelectFormula.data == nullptr || m_pResultList == nullptr) return 0;
  const INT_PTR count = m_pResultList->GetSize() < 4 ? m_pResultList->GetSize() : 4;
  for (int i = 0; i < count; ++i) {
    FormulaSignalProperty* property = CStructManager::GetFormulaSignalProperty(&m_SelectFormula, i);
    if (property && property->color != clr) {
      property->color = clr;
      return 1;
    }
  }
  return 0;
}

CPtrArray* CSystem::GetAccountList(int nMode) {
  // Mode 1 asks for the accounts in use for automatic trading, so it gets null unless the execute
  // mode is 2. Other modes get the list as it is, which may be null.
  if (nMode == 1 && GetSystemTradeExcute() != 2) return nullptr;
  return m_SysTradeInfo.Setup.AccountList;
}

// Answers 0 for an index outside the table or an empty slot and leaves *pPosition untouched;
// pPosition may be null when only the existence of a position matters.
int CSystem::GetPositionAt(int nIndex, int* pPosition) const {
  CPtrArray* table = SignalTable();
  if (table == nullptr || nIndex < 0 || nIndex >= table->GetSize()) return 0;
  const auto* bar = static_cast<const SIGNAL_RESULT*>(table->GetAt(nIndex));
  if (bar == nullptr) return 0;
  if (pPosition) *pPosition = bar->Position;
  return 1;
}

// ---- The engine's questions ------------------------------------------------------------------

CObject* CSystem::GetStockObject() { return m_pStock; }

CWnd* CSystem::GetMainWnd() { return GetCanvas(); }

// Compiles the formula on the first question of a run. Outside a run it may return null, so a
// caller that needs an engine must open a RunScope first, as ApplySimulationFormula does.
CExecuteLang* CSystem::GetExecuteLang() {
  // The engine asks during a run; other readers get the engine as it is.
  if (m_pExecuteLang == nullptr && m_nRunDepth > 0) {
    CCanvas* canvas = GetCanvas();
    m_pExecuteLang = new CExecuteLang;
    if (!m_pExecuteLang->ParseExecute(&m_SelectFormula, 1, canvas ? canvas->GetSafeHwnd() : nullptr)) {
      ThrowParseExecuteLangErrorMsg(m_pExecuteLang);
      // Reached when the call above returns without throwing, so that a formula which does not
      // compile still ends the run.
      AfxThrowGeneralTivException(TIVMSG_FORMULA_COMPILE, m_SelectFormula.name);
    }
  }
  return m_pExecuteLang;
}

// The engine's result mode: 9 on a simulation chart, otherwise 0. RunOwnFull passes it on in its
// input.
int CSystem::GetInputMode() { return GetChartMode() == 1 ? 9 : 0; }

// Takes ownership of the engine given. Passing the current engine or null leaves the engine and
// its result as they are.
void CSystem::SetExecuteLang(CExecuteLang* pExecuteLang, _FORMULA_BASICINFO* pFormula) {
  if (pExecuteLang && pExecuteLang != m_pExecuteLang) {
    // The result belongs to the old engine, so both pointers must be dropped before that engine is
    // deleted.
    m_pResultList = nullptr;
    m_pFormResult = nullptr;
    delete m_pExecuteLang;
    m_pExecuteLang = pExecuteLang;
  }
  if (pFormula && pFormula != &m_SelectFormula) {
    // Only the identifying fields are copied; the object's own formula body in data is left as it
    // was.
    m_SelectFormula.name = pFormula->name;
    m_SelectFormula.kind = pFormula->kind;
    m_SelectFormula.path = pFormula->path;
    m_SelectFormula.securityFlags = pFormula->securityFlags;
  }
}

// Called just before the engine computes. The first account's number is used when an engine
// exists, the execute mode is not 0 and there is an account; otherwise the drawing is prepared
// with an empty account.
void CSystem::BaseBeforeGetResult() {
  CString account;
  const CPtrArray* accounts = m_SysTradeInfo.Setup.AccountList;
  if (m_pExecuteLang && GetSystemTradeExcute() != 0 && accounts && accounts->GetSize() > 0)
    if (const auto* first = static_cast<const M_ACCOUNT_INFO*>(accounts->GetAt(0))) account = first->Number;
  PrepareEngineDrawing(account);
  WipeText(account);
}

void CSystem::BaseAfterGetResult() { BuildFormulaTools(); }

void CSystem::BaseAfterGetResultUpdate() { UpdateFormulaTools(); }

// ---- Runs ------------------------------------------------------------------------------------

void CSystem::SetResult(CPtrArray* pResult) {
  // The two pointers are set together and neither owns the list; it lives as long as the engine
  // that made it.
  m_pResultList = pResult;
  m_pFormResult = pResult;
}

// Runs a step and clears the result if the step throws, so that a failed run leaves no list to be
// drawn. A CTivException goes on unchanged and another CException is turned into one, which leaves
// callers a single type to handle.
template <class Step>
auto CSystem::ClearResultOnFailure(Step step) -> decltype(step()) {
  try {
    return step();
  } catch (CTivException*) {
    SetResult(nullptr);
    throw;
  } catch (CException* e) {
    SetResult(nullptr);
    AfxRethrowAsTivException(e);
  }
}

// On a simulation chart the optimisation store may supply the formula's values; other charts keep
// those in the formula.
void CSystem::TakeOptimizeValues() {
  if (GetChartMode() != 1 || m_SelectFormula.data == nullptr) return;
  COptValManager::GetStore().GetOptimizeValue(&m_SelectFormula);
}

int CSystem::RunFull() {
  // Cleared first, so a throw from the engine leaves no old result behind.
  SetResult(nullptr);
  // Must be open before the call below: without it GetExecuteLang would not make a missing engine.
  const RunScope scope(&m_nRunDepth);
  SetResult(CSystemBase::GetSystemDrawInfo());
  return m_pResultList != nullptr ? 1 : 0;
}

// Starts from nothing: the result is dropped, then the engine that owns it, and the formula is
// compiled again during the run. The order matters, since the result would dangle once its engine
// is gone.
int CSystem::ModifyCheckFormula() {
  // A market formula without a body cannot be compiled, so nothing is touched.
  if (GetFormulaSourceKind() == kSourceMarket && m_SelectFormula.data == nullptr) return 0;
  SetResult(nullptr);
  delete m_pExecuteLang;
  m_pExecuteLang = nullptr;
  // Taken before the run, so that the new engine is compiled with these values.
  TakeOptimizeValues();
  return ClearResultOnFailure([this] { return RunFull(); });
}

// Shows the message and leaves the exception itself to the caller, which has to delete it or pass
// it on.
void CSystem::ShowRunError(CTivException* e) {
  legacykit::ScreenMsgBox(5, 0, GetCanvas(), MB_OK | MB_ICONSTOP, e->GetErrorMessage());
}

int CSystem::NotifyStockDynamicListChange(int bShowErrors) {
  // The recheck and the message box are handed over as callbacks; the failure counter is the same
  // one UpdateStockDynamicList uses.
  return updatefailure::Recheck(bShowErrors, m_nUpdateFailures, [this] { ModifyCheckFormula(); },
                                [this](CTivException* e) { ShowRunError(e); });
}

int CSystem::UpdateStockDynamicList(int nKind, int nFirst, int nSecond) {
  try {
    // Without an earlier result there is nothing to update, so a full run takes its place. Its
    // answer is 0 when the engine gives no list.
    if (m_pResultList == nullptr) {
      if (GetFormulaSourceKind() == kSourceMarket && m_SelectFormula.data == nullptr) return 0;
      const int answer = RunFull();
      m_nUpdateFailures = 0;
      return answer;
    }
    // Kept aside because the update is merged against it, and because it is put back when the
    // engine has nothing new.
    CPtrArray* previous = m_pResultList;
    const RunScope scope(&m_nRunDepth);
    CPtrArray* update = CSystemBase::GetSystemDrawInfo(nKind, nFirst, nSecond);
    if (update) {
      // The old and new lists are joined before the new one becomes the result; the kind tells
      // which sort of update this was.
      UpdateFormulaResultList(previous, update, nKind);
      SetResult(update);
    } else {
      SetResult(previous);
    }
  } catch (CTivException* e) {
    // A strategy failing on every tick shows one box; the rest are logged and counted until
    // an update works. The previous result stays.
    return updatefailure::Report(e, m_nUpdateFailures, m_SelectFormula.name,
                                 [this](CTivException* x) { ShowRunError(x); });
  }
  // Reached after a successful update, so the next failure counts as the first again.
  m_nUpdateFailures = 0;
  return 1;
}

void CSystem::ModifyChartInfo(const char* lpszPath) {
  try {
    // Reload, run, then rename: a formula that fails to load or run throws before RenamePath, so
    // the path is not changed for it.
    ReloadChartInfo(lpszPath);
    RunFull();
    RenamePath(lpszPath);
  } catch (CTivException*) {
    throw;
  } catch (CException* e) {
    AfxRethrowAsTivException(e);
  }
}

int CSystem::LoadFormula(CSubCanvas* pPane, _FORMULA_BASICINFO* pFormula) {
  if (pFormula && pFormula != &m_SelectFormula) {
    // The record comes whole; an engine given before stays.
    CExecuteLang* engine = m_pExecuteLang;
    // The engine is out of sight while TakeFormula replaces the record, and goes back afterwards.
    m_pExecuteLang = nullptr;
    TakeFormula(*pFormula);
    m_pExecuteLang = engine;
  }
  WaitCursor wait(GetCanvas());
  // A formula without a body is accepted but not run; the object still gets its pane and the
  // answer is 1.
  if (m_SelectFormula.data) ClearResultOnFailure([this] { return RunFull(); });
  CSubCanvas* pane = pPane;
  // Without a pane of its own the strategy goes where the price chart is; if there is none either,
  // it keeps its present pane.
  if (pane == nullptr && m_pStock && m_pStock->GetPriceChart()) pane = m_pStock->GetPriceChart()->GetSubCanvas();
  if (pane) SetSubCanvas(pane);
  return 1;
}

int CSystem::ReapplyFormula(CSubCanvas* pPane, _FORMULA_BASICINFO* pFormula) {
  return ApplyFormulaEx(pPane, pFormula, 1);
}

// Unlike LoadFormula, this reports a failure itself and answers 0. With bRun other than 1 the
// formula is replaced but not run.
int CSystem::ApplyFormulaEx(CSubCanvas* pPane, _FORMULA_BASICINFO* pFormula, int bRun) {
  WaitCursor wait(GetCanvas());
  try {
    if (pFormula && pFormula != &m_SelectFormula) {
      // A copy is taken over, so the caller keeps its own record. The object's own record is
      // skipped, as it would otherwise replace itself.
      _FORMULA_BASICINFO copy;
      if (!CFormulaManager::CopyFormulaPointer(&copy, pFormula)) legacykit::AfxThrowMemoryTivException();
      SetResult(nullptr);
      TakeFormula(copy);
    }
    if (bRun == 1) {
      // The old engine was compiled from the earlier formula; it goes, after its result, and
      // RunFull compiles a new one.
      SetResult(nullptr);
      delete m_pExecuteLang;
      m_pExecuteLang = nullptr;
      RunFull();
    }
  } catch (CTivException* e) {
    // The object stays without a result after a failure, and the pane is not changed because that
    // step comes after the run.
    SetResult(nullptr);
    ShowRunError(e);
    e->Delete();
    return 0;
  }
  if (pPane) SetSubCanvas(pPane);
  return 1;
}

// ---- Applied results -------------------------------------------------------------------------

void CSystem::AppliedResultStep() {
  // Notes which data a ready-made result stands for and sets the canvas up as after a run, without
  // computing anything.
  if (m_pStock == nullptr) return;
  m_strSeriesName = m_pStock->GetStockName();
  const int count = m_pStock->GetMainStockDataCount();
  // An empty series leaves a range of zeros instead of the one noted last time.
  std::memset(m_AppliedRange, 0, sizeof m_AppliedRange);
  if (count > 0) {
    CDataObjectArray& bars = *m_pStock->GetStockDynamicList();
    // The range holds the first bar's date and time in 0 and 1, the last bar's in 2 and 3, and the
    // bar count in 4.
    BarDateTime(bars[0], &m_AppliedRange[0], &m_AppliedRange[1]);
    BarDateTime(bars[count - 1], &m_AppliedRange[2], &m_AppliedRange[3]);
  }
  m_AppliedRange[4] = count;
  SetTradeStartFlag(0);
  if (CCanvas* canvas = GetCanvas()) {
    canvas->InitTradeSignal();
    canvas->SetStopEndOfDay(m_pExecuteLang ? m_pExecuteLang->GetEstimatedStops() : 0);
    canvas->SetThreadSystemLastCalcInfo(1);
  }
}

// A full run that drives the engine directly instead of through CSystemBase::GetSystemDrawInfo,
// then hands the last bar's signals to the canvas.
void CSystem::RunOwnFull() {
  CCanvas* canvas = GetCanvas();
  const bool monitor = canvas && FrameChartType(canvas) == 0;
  // Called on the way out of each early return, failure and success, so that the monitor hears of
  // the end of the run in each case.
  auto posted = [&] {
    if (monitor) canvas->ModifyMonitorInfo(kMonitorSystemRunEnded, 0);
  };
  SetResult(nullptr);
  // No bars is no error: the run ends quietly with an empty result. The check also lets the code
  // below read the last bar.
  if (m_pStock == nullptr || canvas == nullptr || m_pStock->GetMainStockDataCount() <= 0) {
    posted();
    return;
  }
  SetTradeStartFlag(0);
  canvas->InitTradeSignal();
  const RunScope scope(&m_nRunDepth);
  try {
    CExecuteLang* lang = GetExecuteLang();
    // The formula uses a second series; until all series have data the run is left out and not
    // reported as an error.
    if (lang->GetBneedData2() && !canvas->GetAllStockDataExist()) {
      posted();
      return;
    }
    SYSTRADE_INFO* info = GetSysTradeInfo();
    SysLangResultInput input{};
    input.resultMode = GetInputMode();
    input.reserved = -1;
    input.barCount = m_pStock->GetMainStockDataCount();
    // A copy, so that the currency conversion below changes what the engine sees and not the
    // stored settings; a second run would otherwise convert them twice.
    TRADE_INFO trade = info->Setup.Trade;
    if (legacykit::TIV_AFX_DATA::GetData().nLibraryUsage == 9 && info->CodeInfo.marketTime.marketKind == '9')
      ConvFXTradingInfo(&trade, info->CodeInfo.marketTime.exchangeRate);
    // The engine gets its trade settings and data first, because GetResult computes from both.
    lang->SetTradeInfo(trade);
    m_pStock->SetTivLangResultInfo(&input, 0);
    lang->SetData(&input);
    BaseBeforeGetResult();
    CPtrArray* result = lang->GetResult(&input);
    // A null list is a failed run and is turned into an exception, so it takes the same way out as
    // other errors.
    if (result == nullptr) {
      ThrowGetResultExecuteLangErrorMsg(lang);
      AfxThrowGeneralTivException(0, "");
    }
    BaseAfterGetResult();
    CheckSysTradeSMSInfo();
    SysTradeSettingLogToServer(1);
    canvas->SetStopEndOfDay(lang->GetEstimatedStops());
    // Set once the steps after the run have succeeded; a throw in one of them leaves the object
    // without a result.
    SetResult(result);
    posted();
  } catch (CTivException*) {
    // The result is cleared before the monitor is told, so a reader answering that message finds
    // no old list.
    SetResult(nullptr);
    posted();
    throw;
  } catch (CException* e) {
    SetResult(nullptr);
    posted();
    AfxRethrowAsTivException(e);
  }
  // The last bar's signals go to the canvas as after the engine's own full run.
  CDataObjectArray& bars = *m_pStock->GetStockDynamicList();
  // Signals are matched by the bar's key, not by its index.
  const LONGLONG last = BarKey(bars[bars.GetSize() - 1]);
  CPtrArray matched, signals, exits;
  const int count = GetMatchingResult(last, &matched);
  for (INT_PTR i = 0; i < matched.GetSize(); ++i) {
    const auto* core = static_cast<const SIGNAL_CORE*>(matched.GetAt(i));
    // Types 1 to 4 are orders and 11 to 15 forced exits; they go to separate lists, and another
    // type or a status other than 1 is skipped.
    const bool order = core->Type >= 1 && core->Type <= 4;
    const bool forced = core->Type >= 11 && core->Type <= 15;
    if (core->Status != 1 || !(order || forced)) continue;
    auto* signal = new TRADE_SIGNAL;
    signal->State = core->Status;
    signal->OrderKind = core->OrderKind;
    signal->Contracts = core->Contracts;
    // An order keeps its type. A forced exit gets one from its side: type 12 with side -1 becomes
    // 4, with another side 2.
    signal->CurrentType = order ? core->Type : (core->Side == -1 ? 4 : 2);
    signal->BarTime = last;
    signal->Name = core->Name;
    signal->Sequence = core->Sequence;
    (order ? signals : exits).Add(signal);
  }
  canvas->SetSignalOfLastData(&signals);
  canvas->SetForceExitSignalOfLastData(&exits);
  for (CPtrArray* list : {&signals, &exits}) {
    // The canvas has had both lists by now. The arrays do not own their entries, so the signals
    // made above are deleted by hand.
    for (INT_PTR i = 0; i < list->GetSize(); ++i) delete static_cast<TRADE_SIGNAL*>(list->GetAt(i));
    list->RemoveAll();
  }
  // The last match counts here even if the loop above skipped it. It must be read before the
  // matched list is reset.
  if (count > 0) canvas->SetLastSignalSequence(static_cast<SIGNAL_CORE*>(matched.GetAt(count - 1))->Sequence);
  ResetSignalCoreList(&matched);
  canvas->SetThreadSystemLastCalcInfo(1);
}

// Turns the object into a simulation of the given formula. With pEngine the result is already
// computed and is taken over along with the engine; without it the formula is compiled and run
// here. Failures reach the caller as exceptions.
int CSystem::ApplySimulationFormula(CSubCanvas* pPane, _FORMULA_BASICINFO* pFormula, CExecuteLang* pEngine,
                                    const SIMULATION_RECORD* pRecord, int nRunCode) {
  WaitCursor wait(GetCanvas());
  ClearResultOnFailure([&] {
    SetResult(nullptr);
    // The old body goes together with the engine compiled from it, and after the result that the
    // engine owns.
    if (m_pExecuteLang) {
      delete m_pExecuteLang;
      m_pExecuteLang = nullptr;
      CFormulaManager::DeleteFormulaPointer(&m_SelectFormula, 0);
    }
    SetObjectKind(FORMULA_OBJECT_SIMULATION);
    if (pFormula && pFormula != &m_SelectFormula) {
      _FORMULA_BASICINFO copy;
      if (!CFormulaManager::CopyFormulaPointer(&copy, pFormula)) {
        // The engine was handed over to this method but no member holds it yet, so it has to be
        // freed before the throw.
        delete pEngine;
        legacykit::AfxThrowMemoryTivException();
      }
      TakeFormula(copy);
    }
    if (pEngine) {
      m_pExecuteLang = pEngine;
    } else {
      // GetExecuteLang makes an engine only inside a run, so one is marked just for this call.
      // Afterwards the engine is there or an exception has left the method.
      const RunScope scope(&m_nRunDepth);
      GetExecuteLang();
    }
    if (CPtrArray* inputs = CStructManager::GetExecuteFormulaInputPtr(&m_SelectFormula))
      m_pExecuteLang->SetParameter(inputs);

    // A record with flags brings the settings, the period and the working settings it was made
    // with. Otherwise the working settings are refreshed from the object's own setup.
    if (pRecord && pRecord->Flags != 0) {
      m_SysTradeInfo.Setup.Trade = pRecord->Trade;
      m_SimulationPeriod[0] = pRecord->Period[0];
      m_SimulationPeriod[1] = pRecord->Period[1];
      m_WorkSettings = pRecord->Settings;
    } else {
      m_WorkSettings.Trade = m_SysTradeInfo.Setup.Trade;
      m_WorkSettings.ProfitChart = m_SysTradeInfo.Setup.ProfitChart;
    }

    if (pEngine) {
      // No second run: the engine's existing list becomes the result, and AppliedResultStep does
      // the bookkeeping.
      SetResult(m_pExecuteLang->GetResult());
      AppliedResultStep();
    } else if (nRunCode == kApplyRunNoProfitChart || nRunCode == kApplyRunOwn) {
      RunOwnFull();
    } else {
      const RunScope scope(&m_nRunDepth);
      SetResult(CSystemBase::GetSystemDrawInfo());
    }

    CChartObject* main = m_pStock ? m_pStock->GetPriceChart() : nullptr;
    CSubCanvas* mainPane = main ? main->GetSubCanvas() : nullptr;
    // The strategy goes to the price chart's pane first. pPane is meant for the profit chart,
    // unless the run code leaves that out; then the strategy itself moves there.
    if (mainPane) SetSubCanvas(mainPane);
    if (m_WorkSettings.ProfitChart.DrawProfit != 0) {
      if (nRunCode == kApplyRunNoProfitChart) {
        if (pPane) SetSubCanvas(pPane);
      } else {
        ShowProfitChart(1, pPane);
      }
    }
  });
  return 1;
}

// Shows, refreshes or removes the profit chart from the working settings, which must therefore be
// up to date before the call.
void CSystem::ShowProfitChart(int bShow, CSubCanvas* pPane, int bNewPane) {
  if (!bShow) {
    // Removal goes through the series' list of formula objects; the pointer is cleared afterwards
    // so that later calls do not reach the removed chart.
    if (m_pProfitChart && m_pStock) m_pStock->RemoveFormulaChart(m_pProfitChart);
    m_pProfitChart = nullptr;
    return;
  }
  // An existing chart is given the new settings and kept, so repeated calls do not add a second
  // one. bNewPane has no effect in that case.
  if (auto* existing = dynamic_cast<CProfitChart*>(m_pProfitChart)) {
    existing->SetSettings(pPane, &m_WorkSettings, 1);
    return;
  }
  // From the settings dialog (as the canvas's profit-chart command): in a new pane at the top.
  CCanvas* canvas = GetCanvas();
  // A pane is inserted when none is given, a new one is asked for and there is a canvas; otherwise
  // pPane is passed on, null included.
  CSubCanvas* made = pPane == nullptr && bNewPane && canvas ? canvas->InsertSubCanvas(1, 0) : nullptr;
  auto* profit = new CProfitChart(this, m_pStock);
  profit->SetSettings(made ? made : pPane, &m_WorkSettings, 0);
  m_pProfitChart = profit;
  // Inserting a pane changes the layout of the others; without a new pane nothing has to be laid
  // out again.
  if (made) canvas->RecalcLayout();
}

void CSystem::CalcRange() {
  CFormulaChart::CalcRange();
  // The profit chart depends on this object, so its range is calculated along with the strategy's
  // own.
  if (m_pProfitChart) m_pProfitChart->CalcRange();
}

CPtrList* CSystem::GetScaleStack() {
  // A simulation with a profit chart is scaled through that chart, so its stack answers for this
  // object. PopScale makes the same choice, and the two must agree.
  if (GetObjectKind() == FORMULA_OBJECT_SIMULATION && m_pProfitChart) return m_pProfitChart->GetScaleStack();
  return CFormulaChart::GetScaleStack();
}

int CSystem::PopScale() {
  if (GetObjectKind() == FORMULA_OBJECT_SIMULATION && m_pProfitChart) return m_pProfitChart->PopScale();
  return 0;
}

void CSystem::AppendDataTip(int nIndex, LONGLONG llStamp, CString* pText) {
  if (m_pProfitChart) m_pProfitChart->AppendDataTip(nIndex, llStamp, pText);
}

// ---- The simulation result file --------------------------------------------------------------

void CSystem::SetMakeSimulationFile() {
  CCanvas* canvas = GetCanvas();
  // Written for simulation charts, and not while the canvas is loading a simulation.
  if (canvas == nullptr || m_pStock == nullptr || GetChartMode() != 1 || canvas->IsLoadingSimulation()) return;
  const CHART_PROPERTY property = m_pStock->GetChartProperty();
  OptimizeResultHeader header;
  std::memcpy(header.series.code, &property.code, sizeof header.series.code);
  header.series.periodKind = property.request.bongjugi_kind;
  header.series.period = property.request.bongjugi;
  header.series.revised = property.request.sujungjuga;
  header.series.tickGap = property.request.buntickgap;
  const int count = m_pStock->GetMainStockDataCount();
  if (count > 0) {
    CDataObjectArray& bars = *m_pStock->GetStockDynamicList();
    // BarDateTime fills signed values while the header keeps its times unsigned, so they pass
    // through this array.
    int32_t times[2] = {};
    BarDateTime(bars[0], &header.range.firstDate, &times[0]);
    BarDateTime(bars[count - 1], &header.range.lastDate, &times[1]);
    header.range.firstTime = static_cast<uint32_t>(times[0]);
    header.range.lastTime = static_cast<uint32_t>(times[1]);
    header.range.firstClose = bars[0].close;
    header.range.lastClose = bars[count - 1].close;
  }
  // Set for an empty series too; the header's range then stays as constructed, with a count of 0.
  header.range.barCount = count;
  std::memcpy(header.settings.trade, &m_SysTradeInfo.Setup.Trade, sizeof header.settings.trade);
  std::memcpy(header.settings.extra, &m_SysTradeInfo.Setup.ProfitChart, sizeof header.settings.extra);
  header.mode = 0;  // a single run
  header.name = m_SelectFormula.name;
  const CPtrArray* inputs = CStructManager::GetFormulaInputPtr(&m_SelectFormula);
  const CPtrArray* entries = CStructManager::GetFormulaOptimizeArr(&m_SelectFormula);
  // Optimise entries and formula inputs are matched by position. There may be fewer inputs than
  // entries, so the index is checked against both.
  for (INT_PTR i = 0; entries && i < entries->GetSize(); ++i) {
    const auto* entry = static_cast<const OptimizeInput*>(entries->GetAt(i));
    const auto* input =
        inputs && i < inputs->GetSize() ? static_cast<const FormulaInput*>(inputs->GetAt(i)) : nullptr;
    // The value comes from the input's text if there is one, then from the entry, then it is 0. An
    // input "12.5" gives 12.5 even if the entry holds 10.
    header.AddEntry(entry ? entry->name : CString(), 0, input ? std::atof(input->value) : entry ? entry->value : 0.0,
                    entry ? entry->start : 0.0, entry ? entry->end : 0.0, entry ? entry->step : 0.0);
  }

  OptimizeResultRow row;
  if (const STRATEGY_REPORT* report = m_pExecuteLang ? m_pExecuteLang->GetStrategyReport() : nullptr)
    std::memcpy(row.report, report, sizeof row.report);
  // Without inputs the count is 0, which keeps the loop below from reading a null list.
  row.SetPairCount(inputs ? static_cast<int32_t>(inputs->GetSize()) : 0);
  for (int32_t i = 0; i < row.n; ++i) {
    const auto* input = static_cast<const FormulaInput*>(inputs->GetAt(i));
    row.indexes[i] = i;
    row.values[i] = input ? std::atof(input->value) : 0.0;
  }
  try {
    // The header creates the file and the row is added to it, so the order cannot be changed.
    CSimOptFileMan::CreateOptimizeResult(canvas->GetSafeHwnd(), header);
    CSimOptFileMan::AppendOptimizeResult(canvas->GetSafeHwnd(), row);
  } catch (CTivException* e) {
    // A file that cannot be written is traced and otherwise ignored; the run and its result on the
    // chart stay valid.
    AfxTrace("%s: the simulation result file was not written: %s\n", m_SelectFormula.name.GetString(),
             e->GetErrorMessage().GetString());
    e->Delete();
  }
}

// ---- Settings commands -----------------------------------------------------------------------

INT_PTR CSystem::RunMarketHelpDialog(CWnd* pParent) {
  CMarketFormulaExHlpDlg dialog(pParent);
  return dialog.DoModal();
}

INT_PTR CSystem::RunSignalHelpDialog(CWnd* pParent) {
  CTivSignalHlpDlg dialog(pParent);
  return dialog.DoModal();
}

INT_PTR CSystem::RunProfitChartSettingDialog(CProfitChartSettingDlg& dialog) { return dialog.DoModal(); }

// Edits the formula's inputs and properties. 1 means the edit was taken over; 0 covers cancelling,
// a help dialog shown in its place and a failed run.
int CSystem::EditProperty(CCanvas* pCanvas) {
  CCanvas* canvas = pCanvas ? pCanvas : GetCanvas();
  const int source = GetFormulaSourceKind();
  // If the canvas has this bit set, a market formula gets the help dialog and cannot be edited.
  if (source == kSourceMarket && canvas && (canvas->GetLimitAbility() & kLimitMarketHelp)) {
    RunMarketHelpDialog(canvas);
    return 0;
  }
  if (source != kSourceUser && source != kSourceMarket) {
    RunSignalHelpDialog(canvas);
    return 0;
  }
  if (m_SelectFormula.data == nullptr) return 0;
  CFormulaPropertySheet sheet(&m_SelectFormula, 1, 1, 0, canvas, 0);
  const INT_PTR answer = canvas ? canvas->RunFormulaPropertySheet(sheet) : sheet.DoModal();
  if (answer != IDOK) return 0;
  // Repaints the area the closed dialog covered before a run that may take a while.
  if (HWND mainWnd = legacykit::TIV_AFX_DATA::GetData().hMainFrame) ::UpdateWindow(mainWnd);
  _FORMULA_BASICINFO* work = sheet.GetFormulaInfo();
  if (work == nullptr || work->data == nullptr) return 0;

  bool changed = false;
  const CPtrArray* oldInputs = CStructManager::GetFormulaInputPtr(&m_SelectFormula);
  const CPtrArray* newInputs = CStructManager::GetFormulaInputPtr(work);
  const INT_PTR oldCount = oldInputs ? oldInputs->GetSize() : 0;
  const INT_PTR newCount = newInputs ? newInputs->GetSize() : 0;
  if (oldCount != newCount) changed = true;
  // Runs when the counts are equal, so the index fits both lists, and stops at the first
  // difference.
  for (INT_PTR i = 0; !changed && i < oldCount; ++i) {
    const auto* a = static_cast<const FormulaInput*>(oldInputs->GetAt(i));
    const auto* b = static_cast<const FormulaInput*>(newInputs->GetAt(i));
    // Compared as numbers: "5" and "5.0" are the same value and cause no new run.
    if (std::atof(a->value) != std::atof(b->value)) changed = true;
  }
  const FormulaSignalPyramiding* oldPyramid = CStructManager::GetFormulaPyramiding(&m_SelectFormula);
  const FormulaSignalPyramiding* newPyramid = CStructManager::GetFormulaPyramiding(work);
  if (oldPyramid && newPyramid &&
      (oldPyramid->pyramiding != newPyramid->pyramiding || oldPyramid->openEntries != newPyramid->openEntries ||
       oldPyramid->openContracts != newPyramid->openContracts)) {
    changed = true;
    TRADE_INFO& trade = m_SysTradeInfo.Setup.Trade;
    // The same limits also live in the trade settings, so they are carried over there to keep both
    // in agreement.
    trade.PyramidingMode = newPyramid->pyramiding;
    trade.EntryLimit = newPyramid->openEntries;
    trade.ContractLimit = newPyramid->openContracts;
  }
  // The edited record replaces the object's; the engine compiled from the old text stays.
  _FORMULA_BASICINFO copy;
  // The edited record belongs to the sheet, which goes at the end of this method; the object needs
  // a copy of its own.
  if (!CFormulaManager::CopyFormulaPointer(&copy, work)) return 0;
  CExecuteLang* engine = m_pExecuteLang;
  CPtrArray* result = m_pResultList;
  // Engine and result are both set aside while the record is replaced, then put back as a pair,
  // since the result belongs to that engine.
  m_pExecuteLang = nullptr;
  TakeFormula(copy);
  m_pExecuteLang = engine;
  SetResult(result);
  // An edit that leaves inputs and pyramiding alone, such as a new colour, ends without a new run.
  if (changed) {
    if (m_pExecuteLang)
      if (CPtrArray* inputs = CStructManager::GetExecuteFormulaInputPtr(&m_SelectFormula))
        m_pExecuteLang->SetParameter(inputs);
    if (!NotifyStockDynamicListChange(1)) return 0;
  }
  if (canvas) canvas->SetThreadSystemLastCalcInfo(1);
  return 1;
}

// Opens the trade settings dialog and applies what was changed: a plain chart runs again, a
// simulation chart optimises, runs again or just refreshes its profit chart.
int CSystem::ShowTradeSettings() {
  CCanvas* canvas = GetCanvas();
  if (canvas == nullptr) return 0;
  // Remembered so that leaving automatic trading can be noticed after the dialog.
  const int modeBefore = GetSystemTradeExcute();
  m_SysTradeInfo.OrderRight = CSysTradeMain::GetTivUserInfo()->flags[0];
  const int source = GetFormulaSourceKind();
  if (source == kSourceMarket && (canvas->GetLimitAbility() & kLimitMarketHelp)) {
    RunMarketHelpDialog(canvas);
    return 0;
  }
  if (source != kSourceUser && source != kSourceMarket) {
    RunSignalHelpDialog(canvas);
    return 0;
  }
  const int chartMode = GetChartMode();
  int origin = 0;
  CString folder = kCompoundFolder;
  folder.Remove('.');
  const CString& path = m_SelectFormula.path;
  const int dot = path.ReverseFind('.');
  // The folder is tested first, so a file in it gets 5 whatever its extension. Elsewhere the
  // extension is compared without regard to case: "a.QESG" gives 7, and other files stay at 0.
  if (path.Find(folder) >= 0)
    origin = 5;
  else if (dot >= 0 && path.Mid(dot).CompareNoCase(".qesg") == 0)
    origin = 7;
  if (chartMode == 1) {
    // On a simulation chart the current limits are in the working settings, so they are copied
    // into the setup that the dialog shows.
    m_SysTradeInfo.Setup.ProfitChart.MinValue = m_WorkSettings.ProfitChart.MinValue;
    m_SysTradeInfo.Setup.ProfitChart.MaxValue = m_WorkSettings.ProfitChart.MaxValue;
  }
  SYSTRADE_INFO* info = GetSysTradeInfo();
  CSysTradeSettingDlg dialog(chartMode == 1 ? 1 : 0,
                             m_pStock ? static_cast<long>(m_pStock->GetChartProperty().request.marketKind) : 0, canvas,
                             0, origin);
  CExecuteLang* engine = m_pExecuteLang;
  dialog.SetParam(&info->Setup, &info->CodeInfo, info->Name, info->OrderRight, info->RunState[2],
                  engine ? engine->GetSpecialFuncInfo() : nullptr, engine, &m_SelectFormula);
  if (canvas->RunTradeSettingDialog(dialog) != IDOK) {
    // The object's setup is passed along so that blocks shared with the dialog survive the cancel.
    DropSetup(dialog.GetSysTradeSetup(), m_SysTradeInfo.Setup);
    return 0;
  }
  const int optimizeChanged = dialog.GetChangeOptimizeInfo();
  // From here the object owns the dialog's new blocks, and the setup below already holds the new
  // values.
  TakeSetup(m_SysTradeInfo.Setup, *dialog.GetSysTradeSetup());
  const SYSTRADE_SETUP& setup = m_SysTradeInfo.Setup;
  // Tells the server when the execute mode leaves 2; other changes of mode are not logged here.
  if (modeBefore == 2 && setup.Excute != 2) SysTradeSettingLogToServer(0);

  if (chartMode != 1) {
    if (!NotifyStockDynamicListChange(1)) return 0;
    return 1;
  }
  if (optimizeChanged) {
    // The optimisation works on a heap copy, so entries it takes from the list can outlive this
    // method. The dialog's formula is preferred to the object's own.
    auto* copy = new _FORMULA_BASICINFO;
    _FORMULA_BASICINFO* source = dialog.GetFormulaInfo() ? dialog.GetFormulaInfo() : &m_SelectFormula;
    if (!CFormulaManager::CopyFormulaPointer(copy, source)) {
      delete copy;
      return 0;
    }
    // Stored before the start, so that the optimisation finds the new setup.
    canvas->SetSimulationSetup(setup);
    CPtrArray list;
    list.Add(copy);
    canvas->StartOptimization(&list);
    // What the optimisation did not take goes.
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
      auto* left = static_cast<_FORMULA_BASICINFO*>(list[i]);
      CFormulaManager::DeleteFormulaPointer(left, FALSE);
      delete left;
    }
    return 1;
  }
  if (std::memcmp(&setup.Trade, &m_WorkSettings.Trade, sizeof(TRADE_INFO)) != 0) {
    // The working settings are changed for the run and put back if it fails, so they keep
    // describing the last run that worked.
    const STRATEGY_TRADE_SETTINGS kept = m_WorkSettings;
    m_WorkSettings.Trade = setup.Trade;
    if (!NotifyStockDynamicListChange(1)) {
      m_WorkSettings = kept;
      return 0;
    }
  } else if (std::memcmp(&setup.ProfitChart, &m_WorkSettings.ProfitChart, sizeof(PROFITCHART_INFO)) != 0) {
    m_WorkSettings.ProfitChart = setup.ProfitChart;
    // Only the profit settings differ, so the strategy is not run again; the chart is shown or
    // removed, in a new pane if it has to be made.
    ShowProfitChart(setup.ProfitChart.DrawProfit != 0, nullptr, 1);
  }
  if (setup.ProfitChart.DrawProfit != 0) canvas->SetThreadSystemLastCalcInfo(1);
  return 1;
}

int CSystem::ShowProfitChartSettings() {
  SYSTRADE_SETUP& setup = m_SysTradeInfo.Setup;
  // The limits in use are in the working settings; they are copied first so that the dialog opens
  // with them.
  setup.ProfitChart.MinValue = m_WorkSettings.ProfitChart.MinValue;
  setup.ProfitChart.MaxValue = m_WorkSettings.ProfitChart.MaxValue;
  SYSTRADE_INFO* info = GetSysTradeInfo();
  CProfitChartSettingDlg dialog(setup.ProfitChart, &info->CodeInfo, 1, nullptr);
  if (RunProfitChartSettingDialog(dialog) != IDOK) return 0;
  // Both the setup and the working settings receive the answer, since ShowProfitChart reads the
  // working ones. The strategy is not run again.
  setup.ProfitChart = dialog.GetProfitChartInfo();
  if (std::memcmp(&setup.ProfitChart, &m_WorkSettings.ProfitChart, sizeof(PROFITCHART_INFO)) != 0)
    m_WorkSettings.ProfitChart = setup.ProfitChart;
  if (CCanvas* canvas = GetCanvas()) canvas->SetThreadSystemLastCalcInfo(1);
  return 1;
}
