// Strategies on a canvas: applying one through its trade settings or with settings the frame
// gives, opening the settings for the frame, and the server's trading-signal strategy for
// daily and weekly charts.
#include <cstring>

#include "stratlab/canvas/canvas.h"
#include "stratlab/objects/system.h"
#include "formulaui/execution.h"
#include "formulaui/manager.h"
#include "legacykit.h"
#include "stratlab/objects/formulachart.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/subcanvas.h"
#include "stratengine/settings.h"
#include "stratengine/tradepage.h"
#include "stratengine/tradesheet.h"
#include "stratlab/shell/chartview.h"
#include "stratengine/ifsystemchart.h"

namespace {

constexpr UINT kQuestion = MB_YESNO | MB_ICONQUESTION;
constexpr UINT kStop = MB_OK | MB_ICONSTOP;
// The numeric ids here are passed to ScreenMsgBox with first argument 4 and no text. Where a ready
// text is shown instead, the first argument is 5 and the id 0.
constexpr UINT kNoSystemOnChartKind = 62754;
constexpr UINT kNoSystemOnPointFigure = 61066;
constexpr UINT kNoSystemOnThreeLineBreak = 61067;
constexpr UINT kAskReplaceAutoOrder = 61055;
constexpr UINT kAskPriceForcedExits = 62696;
constexpr UINT kSignalNeedsCandles = 61178;
constexpr UINT kAskSignalReplaceAutoOrder = 61172;
constexpr UINT kAskSignalRevisedPrices = 61173;
constexpr char kCompoundFolder[] = "\\TivLang\\Conditionbuilder\\Compound\\";
// Host limit bit that switches the trading signal off.
constexpr unsigned kLimitTradingSignal = 0x10;

// The name, kind and path of the strategy, the copy the chart loads and parses its own engine from.
void TakeIdentity(_FORMULA_BASICINFO& own, const _FORMULA_BASICINFO& from) {
  // The data pointer is not taken over. LoadAndParseStrategy loads data for the copy, so deleting
  // the copy later leaves the caller's formula as it was.
  own.name = from.name;
  own.kind = from.kind;
  own.path = from.path;
}

// Frees the two heap blocks a setup points to: the account list, whose entries go first, and the
// extended info, released as a raw block. Both pointers end up null, so a second call on the same
// setup does nothing. A null setup is accepted. Never pass a setup whose pointers are shared with
// another one still in use.
void FreeSetupBlocks(SYSTRADE_SETUP* pSetup) {
  if (pSetup == nullptr) return;
  if (pSetup->AccountList) {
    CSystemSettingMemePage::RemoveAllAccountInfo(pSetup->AccountList);
    delete pSetup->AccountList;
    pSetup->AccountList = nullptr;
  }
  ::operator delete(pSetup->ExtInfo);
  pSetup->ExtInfo = nullptr;
}

// UpdateWindow paints at once instead of waiting for the message queue, so the area a closed
// dialog covered is redrawn before the longer work that may follow.
void UpdateMainWindow() {
  if (CWnd* main = AfxGetMainWnd(); main && main->GetSafeHwnd()) main->UpdateWindow();
}

// Reads the value CreateTivSignalChart stores: 1 for a daily signal, 2 for a weekly one. Without
// an info the answer is 0.
int TradingSignalMode(const SYSTRADE_INFO* pInfo) { return pInfo ? pInfo->RunState[1] : 0; }

}  // namespace

// The order of the tests decides. A path inside the compound folder gives 5 even when the kind is
// KIND_STRATEGY, and a strategy kind gives 4 even when its file ends in ".qesg". The extension is
// compared without regard to case, so "a.QESG" of another kind gives 7.
int CCanvas::GetStrategyOrigin(const _FORMULA_BASICINFO& formula) {
  if (formula.path.Find(kCompoundFolder) >= 0) return 5;
  if (formula.kind == KIND_STRATEGY) return 4;
  if (formula.path.GetLength() >= 5 && formula.path.Right(5).CompareNoCase(".qesg") == 0) return 7;
  return 0;
}

// Loads the formula's data and parses it into a new engine. On 1 the caller owns both the engine
// and the data in pFormula. On 0, or when an exception leaves, the data has been released and
// *ppEngine is null, so callers have nothing of these two to free.
int CCanvas::LoadAndParseStrategy(_FORMULA_BASICINFO* pFormula, const CString& strUser, CExecuteLang** ppEngine) {
  *ppEngine = nullptr;
  if (CStructManager::LoadFormula(pFormula, strUser, 0, 1) != 0 || pFormula->data == nullptr) {
    CFormulaManager::DeleteFormulaPointer(pFormula, FALSE);
    return 0;
  }
  auto* engine = new CExecuteLang;
  if (!engine->ParseExecute(pFormula, 1, GetSafeHwnd())) {
    // The error is reported by exception. The engine and the loaded data are released before it
    // travels on, because *ppEngine has not been set and the caller could not reach the engine.
    try {
      CFormulaBase::ThrowParseExecuteLangErrorMsg(engine);
    } catch (...) {
      delete engine;
      CFormulaManager::DeleteFormulaPointer(pFormula, FALSE);
      throw;
    }
  }
  *ppEngine = engine;
  return 1;
}

INT_PTR CCanvas::RunTradeSettingDialog(CSysTradeSettingDlg& dialog) { return dialog.DoModal(); }

// When a signal needs a chart reload, SetSignalRequest sets applied at once, so this is already 1
// while the reload runs. When the period already fits, it becomes 1 once RcvTivSignalSystem has
// read a valid formula.
int CCanvas::IsTradingSignalActive() {
  return m_SignalRequest.kind == 4 && m_SignalRequest.applied == 1 ? 1 : 0;
}

long CCanvas::GetSettingsDialogValue() const {
  return m_pMainStock ? static_cast<long>(m_pMainStock->GetChartProperty().request.marketKind) : 0;
}

// Needs a main series and a parsed engine. The system goes into the price chart's pane, or is
// added with a null pane when there is no price chart. Callers do not free the engine or the
// formula data after this call, so a path that frees them must not come through here.
CSystem* CCanvas::MakeStrategyObject(_FORMULA_BASICINFO& formula, CExecuteLang* pEngine, const SYSTRADE_INFO& info) {
  CChartObject* price = m_pMainStock->GetPriceChart();
  auto* system = new CSystem(FORMULA_OBJECT_STRATEGY, formula, m_pMainStock);
  system->SetExecuteLang(pEngine, &formula);
  m_pMainStock->AddFormulaChart(FORMULA_OBJECT_STRATEGY, system, price ? price->GetSubCanvas() : nullptr, &formula, 0,
                                &info, 0, '0');
  return system;
}

// Closing steps after the strategy objects changed. The selection is dropped before the redraw,
// since it may point to an object that was just deleted.
void CCanvas::FinishStrategyApply() {
  RecalcLayout();
  SetRecalcFlag(1);
  m_pSelectObject = nullptr;
  RedrawAll();
  SetThreadSystemTradeInfo();
  BuildSeriesInfoText();
}

// Last step of both apply methods: it replaces what is on the chart and takes charge of the
// engine, the formula data and the blocks in info. Chart mode 1 starts an optimization run and
// places no strategy object; the other modes put the strategy on the chart. Callers must not free
// any of the three afterwards.
int CCanvas::PlaceStrategy(_FORMULA_BASICINFO& formula, CExecuteLang* pEngine, SYSTRADE_INFO& info) {
  ResetTivSignalSystem();
  FormulaChartAllDelete(FORMULA_OBJECT_STRATEGY, 1);
  BeginWaitCursor();
  // Ends the wait cursor from a destructor, so an exception thrown on the way ends it too.
  struct WaitEnd {
    CWnd* wnd;
    ~WaitEnd() { wnd->EndWaitCursor(); }
  } waitEnd{this};
  const int mode = m_pFrame ? m_pFrame->GetChartMode() : 0;
  if (mode == 1) {
    // The list needs a heap copy because the run may keep it after this method's formula is gone.
    // Entries still in the list after StartOptimization are deleted with TRUE, which is used for
    // heap structures; FALSE is used for locals and members, whose contents alone are released.
    auto* copy = new _FORMULA_BASICINFO;
    CFormulaManager::CopyFormulaPointer(copy, &formula);
    CPtrArray list;
    list.Add(copy);
    SetSimulationSetup(info.Setup);
    StartOptimization(&list);
    // What the run did not take over (a run's window was up, or there is no view) goes.
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
      CFormulaManager::DeleteFormulaPointer(static_cast<_FORMULA_BASICINFO*>(list[i]), TRUE);
    FreeSetupBlocks(&info.Setup);
    UpdateMainWindow();
    // No chart object took the engine or the formula in this branch, so both are released here.
    delete pEngine;
    CFormulaManager::DeleteFormulaPointer(&formula, FALSE);
  } else {
    MakeStrategyObject(formula, pEngine, info);
    SetSystemReport(this, 9);
  }
  FinishStrategyApply();
  return 1;
}

// Applies a strategy after the user has confirmed its settings in the dialog. The old strategy
// stays on the chart through the questions, loading and dialog, so a refusal, a load error or a
// cancel returns 0 without replacing it.
int CCanvas::ApplySystemWithSettings(_FORMULA_BASICINFO& formula) {
  if (m_pMainStock == nullptr) return 0;
  const CHART_PROPERTY property = m_pMainStock->GetChartProperty();
  if (property.request.chartkind != 0) {
    legacykit::ScreenMsgBox(4, kNoSystemOnChartKind, this, kStop);
    return 0;
  }
  // While a trading signal is active, the system chart belongs to the signal. It is then treated
  // as no strategy, so its settings are neither offered in the dialog nor carried over.
  CSystem* current = IsTradingSignalActive() ? nullptr : m_pMainStock->GetSystemChart();
  SYSTRADE_INFO* start = current ? current->GetSysTradeInfo() : nullptr;
  if (start && start->Setup.Excute == 2 &&
      legacykit::ScreenMsgBox(4, kAskReplaceAutoOrder, this, kQuestion) != IDYES)
    return 0;
  const CString user = GetUserIdentity();
  SYSTRADE_INFO info;
  info.Name = formula.name;
  info.FilePath = formula.path;
  info.CodeInfo = property.code;
  info.OrderRight = GetTivUserInfo()->flags[0];
  _FORMULA_BASICINFO own;
  TakeIdentity(own, formula);
  CExecuteLang* engine = nullptr;
  try {
    // Both failure exits can leave directly: LoadAndParseStrategy has released the engine and the
    // data, and info holds no blocks yet.
    if (!LoadAndParseStrategy(&own, user, &engine)) return 0;
  } catch (CTivException* e) {
    legacykit::ScreenMsgBox(5, 0, this, MB_OK | MB_ICONERROR, e->GetErrorMessage());
    e->Delete();
    return 0;
  }
  const int mode = m_pFrame ? m_pFrame->GetChartMode() : 0;
  SYSTRADE_SETUP chosen;
  {
    CSysTradeSettingDlg dialog(mode, GetSettingsDialogValue(), this, 0, GetStrategyOrigin(own));
    // With a strategy on the chart the dialog starts from that strategy's setup; otherwise it
    // receives null.
    dialog.SetParam(start ? &start->Setup : nullptr, &info.CodeInfo, info.Name, info.OrderRight, 0,
                    engine ? engine->GetSpecialFuncInfo() : nullptr, engine, &own);
    if (RunTradeSettingDialog(dialog) != IDOK) {
      FreeSetupBlocks(dialog.GetSysTradeSetup());
      UpdateMainWindow();
      delete engine;
      CFormulaManager::DeleteFormulaPointer(&own, FALSE);
      return 0;
    }
    chosen = *dialog.GetSysTradeSetup();
  }
  info.Setup = chosen;
  if (start) {
    // The old strategy's blocks go with it: the new one keeps copies.
    if (info.Setup.AccountList == start->Setup.AccountList) info.Setup.AccountList = nullptr;
    if (info.Setup.ExtInfo == start->Setup.ExtInfo) info.Setup.ExtInfo = nullptr;
    // Pointers shared with the old setup were nulled just above, so this frees the blocks that are
    // not the old strategy's. Freeing shared ones would make the copies below read released
    // memory.
    FreeSetupBlocks(&info.Setup);
    info.Setup.AccountList = new CPtrArray;
    CSystemSettingMemePage::CopyAccountInfo(start->Setup.AccountList, info.Setup.AccountList);
    if (CIFSystemChart* host = GetHost(); host && start->Setup.ExtInfo)
      info.Setup.ExtInfo = host->TivGetCopyTradeExtendInfo(start->Setup.ExtInfo, nullptr);
    DeleteTradeAmount();
    // This must come before PlaceStrategy, which deletes the strategy objects and with them the
    // setup that start points to.
    if (start->Setup.SmsOn == 1) SendSMSSetting(start, 2);
  }
  return PlaceStrategy(own, engine, info);
}

// Applies a strategy with settings that are handed in, without the dialog. If a strategy is being
// replaced, its accounts, order fields and extended info win over the given ones, while the
// remaining settings come from pInfo. The first argument is not used.
int CCanvas::ApplySystemWithInfo(void*, _FORMULA_BASICINFO* pFormula, SYSTRADE_INFO* pInfo) {
  if (pFormula == nullptr || pInfo == nullptr || m_pMainStock == nullptr) return 0;
  const CHART_PROPERTY property = m_pMainStock->GetChartProperty();
  if (property.request.chartkind == 2) {
    legacykit::ScreenMsgBox(4, kNoSystemOnPointFigure, this, kStop);
    return 0;
  }
  if (property.request.chartkind == 1) {
    legacykit::ScreenMsgBox(4, kNoSystemOnThreeLineBreak, this, kStop);
    return 0;
  }
  SYSTRADE_INFO info = *pInfo;
  info.CodeInfo = property.code;
  // The struct copy brought along the caller's pointers. Clearing them at once means that
  // FreeSetupBlocks on info can never release blocks the caller still owns.
  info.Setup.AccountList = nullptr;
  info.Setup.ExtInfo = nullptr;
  CSystem* current = IsTradingSignalActive() ? nullptr : m_pMainStock->GetSystemChart();
  if (SYSTRADE_INFO* start = current ? current->GetSysTradeInfo() : nullptr) {
    if (start->Setup.Excute == 2 &&
        legacykit::ScreenMsgBox(4, kAskReplaceAutoOrder, this, kQuestion) != IDYES)
      return 0;
    // The question above comes before this allocation, so a refusal has nothing to free.
    info.Setup.AccountList = new CPtrArray;
    CSystemSettingMemePage::CopyAccountInfo(start->Setup.AccountList, info.Setup.AccountList);
    // These fields stay as they were on the running strategy. If it has Excute 2 and pInfo brings
    // 0, the new strategy gets 2 once the user has agreed to the replacement.
    info.Setup.Excute = start->Setup.Excute;
    info.Setup.EnterPrice = start->Setup.EnterPrice;
    info.Setup.ExitPrice = start->Setup.ExitPrice;
    info.Setup.MultiAccount = start->Setup.MultiAccount;
    if (CIFSystemChart* host = GetHost(); host && start->Setup.ExtInfo)
      info.Setup.ExtInfo = host->TivGetCopyTradeExtendInfo(start->Setup.ExtInfo, nullptr);
  } else {
    // A first strategy orders through the given accounts; the caller keeps its own blocks.
    if (pInfo->Setup.AccountList) {
      info.Setup.AccountList = new CPtrArray;
      CSystemSettingMemePage::CopyAccountInfo(pInfo->Setup.AccountList, info.Setup.AccountList);
    }
    // The copy is made by the host, so without a host the extended info stays null.
    if (CIFSystemChart* host = GetHost(); host && pInfo->Setup.ExtInfo)
      info.Setup.ExtInfo = host->TivGetCopyTradeExtendInfo(pInfo->Setup.ExtInfo, nullptr);
  }
  _FORMULA_BASICINFO own;
  TakeIdentity(own, *pFormula);
  CExecuteLang* engine = nullptr;
  try {
    if (!LoadAndParseStrategy(&own, GetUserIdentity(), &engine)) {
      // By now info holds copies of its own, so both failure exits have to release them.
      FreeSetupBlocks(&info.Setup);
      return 0;
    }
  } catch (CTivException* e) {
    FreeSetupBlocks(&info.Setup);
    legacykit::ScreenMsgBox(5, 0, this, MB_OK | MB_ICONERROR, e->GetErrorMessage());
    e->Delete();
    return 0;
  }
  return PlaceStrategy(own, engine, info);
}

// Runs the settings dialog for the caller and leaves the chart's strategies alone. On 1
// pOut->Setup holds the confirmed settings and the caller owns its blocks. The dialog reads
// pOut->CodeInfo as it came in, so the caller fills that beforehand.
int CCanvas::ShowSystemTradeSetting(_FORMULA_BASICINFO* pFormula, SYSTRADE_INFO* pOut) {
  if (pFormula == nullptr || pOut == nullptr) return 0;
  pOut->OrderRight = GetTivUserInfo()->flags[0];
  pOut->Name = pFormula->name;
  // Cleared before loading, so a failed load leaves these zeroed too. It also means the
  // RunState[2] given to the dialog below is 0.
  std::memset(pOut->RunFlags, 0, sizeof pOut->RunFlags);
  std::memset(pOut->RunState, 0, sizeof pOut->RunState);
  _FORMULA_BASICINFO own;
  TakeIdentity(own, *pFormula);
  CExecuteLang* engine = nullptr;
  try {
    if (!LoadAndParseStrategy(&own, GetUserIdentity(), &engine)) return 0;
  } catch (CTivException* e) {
    legacykit::ScreenMsgBox(5, 0, this, MB_OK | MB_ICONERROR, e->GetErrorMessage());
    e->Delete();
    return 0;
  }
  const int mode = m_pFrame ? m_pFrame->GetChartMode() : 0;
  int result = 0;
  {
    CSysTradeSettingDlg dialog(mode, GetSettingsDialogValue(), this, 0, GetStrategyOrigin(own));
    dialog.SetParam(nullptr, &pOut->CodeInfo, pOut->Name, pOut->OrderRight, pOut->RunState[2],
                    engine ? engine->GetSpecialFuncInfo() : nullptr, engine, &own);
    if (RunTradeSettingDialog(dialog) == IDOK) {
      pOut->Setup = *dialog.GetSysTradeSetup();
      const TRADE_INFO& t = pOut->Setup.Trade;
      // The four forced exits that may count in price amounts, each set with a value.
      auto byPrice = [](int32_t enabled, int32_t unit, double value) { return enabled && unit == 1 && value != 0; };
      // One match is enough to ask. A stop loss that is enabled with unit 1 and value 500 counts;
      // the same stop with value 0, or with another unit, does not.
      const bool priceExits = byPrice(t.StopLoss.Enabled, t.StopLoss.Unit, t.StopLoss.Value) ||
                              byPrice(t.StopTrailing.Enabled, t.StopTrailing.Unit, t.StopTrailing.Value) ||
                              byPrice(t.StopProfitTarget.Enabled, t.StopProfitTarget.Unit, t.StopProfitTarget.Value) ||
                              byPrice(t.StopBreakEven.Enabled, t.StopBreakEven.Unit, t.StopBreakEven.Value);
      result = 1;
      // Answering no turns the confirmed dialog into a refusal: the blocks just taken over are
      // freed and the caller gets 0.
      if (priceExits && legacykit::ScreenMsgBox(4, kAskPriceForcedExits, this, kQuestion) == IDNO) {
        FreeSetupBlocks(&pOut->Setup);
        result = 0;
      }
    } else {
      FreeSetupBlocks(dialog.GetSysTradeSetup());
    }
  }
  UpdateMainWindow();
  // The engine and formula served the dialog alone. They are released after its scope has closed,
  // because the dialog was given pointers to both.
  delete engine;
  CFormulaManager::DeleteFormulaPointer(&own, FALSE);
  return result;
}

// ---- Trading signals ----

int CCanvas::CheckTradingSignalAllowed() {
  // The refusal comes first, then the questions, and a no to either question stops the request. A
  // chart kind other than 0 also resets the signal state.
  if (m_pMainStock == nullptr) return 0;
  const CHART_PROPERTY property = m_pMainStock->GetChartProperty();
  if (property.request.chartkind != 0) {
    legacykit::ScreenMsgBox(4, kSignalNeedsCandles, this, kStop);
    ResetTivSignalSystem();
    return 0;
  }
  CSystem* current = m_pMainStock->GetSystemChart();
  if (current && current->GetSysTradeInfo()->Setup.Excute == 2 &&
      legacykit::ScreenMsgBox(4, kAskSignalReplaceAutoOrder, this, kQuestion) == IDNO)
    return 0;
  // The signal is requested on revised prices: RequestTradingSignal sets sujungjuga to 1. A chart
  // that has 0 there would change its prices, so the user is asked first.
  if (property.request.sujungjuga == 0 &&
      legacykit::ScreenMsgBox(4, kAskSignalRevisedPrices, this, kQuestion) == IDNO)
    return 0;
  return 1;
}

// Records one of two ways to get a signal. With (0, 1) the chart already fits and the formula is
// asked for now, so applied stays 0 until it arrives. With (1, 0) the chart is reloaded with
// another period first. The received flag and status are cleared for both.
void CCanvas::SetSignalRequest(int bApplyAfterReload, int bRequestNow) {
  m_SignalRequest.kind = 4;
  m_SignalRequest.applied = bApplyAfterReload;
  m_SignalRequest.requestOnOpen = bRequestNow;
  m_bSignalReceived = 0;
  m_SignalRequest.status = 0;
  if (bRequestNow == 1) m_bSignalRequestPending = 1;
}

void CCanvas::RequestTradingSignal(int nPeriodKind, int bToggle) {
  if (m_pMainStock == nullptr || (m_pFrame && m_pFrame->GetChartMode() != 0)) return;
  const CHART_PROPERTY property = m_pMainStock->GetChartProperty();
  // The period kind alone is not enough: the chart must also show revised prices. A daily chart
  // with sujungjuga 0 is therefore reloaded for a daily signal.
  const bool samePeriod = property.request.bongjugi_kind == nPeriodKind && property.request.sujungjuga != 0;
  // Switches an active signal off. With a daily signal showing, the daily command meets samePeriod
  // and removes it, whereas the weekly command, sent with bToggle 0, goes on and changes the
  // period.
  if (IsTradingSignalActive() && (bToggle || samePeriod)) {
    ResetTivSignalSystem();
    FormulaChartAllDelete(FORMULA_OBJECT_STRATEGY, 1);
    return;
  }
  if (!CheckTradingSignalAllowed()) return;
  // Stored after the checks have passed. CreateTivSignalChart later reads it to mark the strategy
  // as daily or weekly.
  m_SignalRequest.periodKind = nPeriodKind;
  if (samePeriod) {
    SetSignalRequest(0, 1);
    SendRequestData();
    return;
  }
  // The request must be recorded before RequestMainAgain sends anything, so that the reload runs
  // with the signal state already set.
  SetSignalRequest(1, 0);
  CHART_PROPERTY changed = property;
  changed.request.bongjugi_kind = nPeriodKind;
  changed.request.bongjugi = 0;
  changed.request.sujungjuga = 1;
  RequestMainAgain(&changed);
}

void CCanvas::OnTradingSignalCommand(UINT nID) {
  switch (nID) {
    case ID_TRADING_SIGNAL: {
      // The general command reuses the last signal period. Kind 3 stays weekly; any other stored
      // value, including one never set, becomes 4, which is daily.
      const int kind = m_SignalRequest.periodKind == 3 ? 3 : 4;
      RequestTradingSignal(kind, 1);
      break;
    }
    case ID_TRADING_SIGNAL_DAILY: RequestTradingSignal(4, 0); break;
    case ID_TRADING_SIGNAL_WEEKLY: RequestTradingSignal(3, 0); break;
    default: break;
  }
}

void CCanvas::OnUpdateTradingSignal(CCmdUI* pCmdUI) {
  const int mode = m_pFrame ? m_pFrame->GetChartMode() : 0;
  pCmdUI->Enable(m_pMainStock != nullptr && GetResponseWaitMode() == 0 && mode == 0 &&
                 !(GetLimitAbility() & kLimitTradingSignal) && !HasSimOptCalc());
  // The check mark follows the info of the strategy on the chart and not the request state, so a
  // signal still being loaded shows no mark.
  const int signal = TradingSignalMode(m_pMainStock ? m_pMainStock->GetSysTradeInfo() : nullptr);
  if (pCmdUI->m_nID == ID_TRADING_SIGNAL) pCmdUI->SetCheck(signal == 1 || signal == 2);
}

// Takes the signal formula the server sent. Data that is missing, unreadable or without content
// resets the signal and returns 0. Otherwise the formula is kept in m_SignalFormula and, if it was
// requested for a chart that already fits, placed at once.
int CCanvas::RcvTivSignalSystem(void* pData, int nLength) {
  m_bSignalReceived = 1;
  // The member is used again for each signal, so the previous formula's data is released before
  // the new one is read into it.
  CFormulaManager::DeleteFormulaPointer(&m_SignalFormula, FALSE);
  m_SignalFormula.kind = KIND_SIGNAL;
  CFormulaManager manager;
  if (pData == nullptr || nLength <= 0 ||
      manager.GetFrameInfo(&m_SignalFormula, static_cast<const BYTE*>(pData), nLength) != kFormulaFileOk ||
      m_SignalFormula.data == nullptr) {
    ResetTivSignalSystem();
    return 0;
  }
  // Here the formula is kept and marked with status 2, and the pending series data is looked at
  // next; no strategy object is made in this branch.
  if (m_SignalRequest.requestOnOpen != 1) {
    m_SignalRequest.status = 2;
    return CheckNextRefBongData() == -1 ? 0 : 1;
  }
  m_SignalRequest.applied = 1;
  if (CreateTivSignalChart(1) == 0) {
    ResetTivSignalSystem();
    return 0;
  }
  m_SignalRequest.status = 2;
  m_SignalRequest.requestOnOpen = 0;
  const int sent = SendRequestData();
  if (sent == -1) return 0;
  // With any result other than -1 and 1 the wait mode is ended here, followed by the redraw and
  // the report. With 1 these steps are left out.
  if (sent != 1) {
    ResetReponseWaitMode(1);
    SetRecalcFlag(1);
    m_pSelectObject = nullptr;
    RedrawAll();
    SetThreadSystemTradeInfo();
    BuildSeriesInfoText();
    SetSystemReport(this, 9);
  }
  return 1;
}

// Builds the strategy from a copy of m_SignalFormula, because the chart object takes the data it
// is given and the member has to keep its own. A parse failure returns 0 without a message.
int CCanvas::CreateTivSignalChart(int) {
  if (m_pMainStock == nullptr || m_SignalFormula.data == nullptr) return 0;
  _FORMULA_BASICINFO own;
  if (CFormulaManager::CopyFormulaPointer(&own, &m_SignalFormula) == 0 && own.data == nullptr) return 0;
  auto* engine = new CExecuteLang;
  if (!engine->ParseExecute(&own, 1, GetSafeHwnd())) {
    delete engine;
    CFormulaManager::DeleteFormulaPointer(&own, FALSE);
    return 0;
  }
  // The old strategy is deleted after the new formula has parsed, so a formula that fails leaves
  // it in place.
  FormulaChartAllDelete(FORMULA_OBJECT_STRATEGY, 0);
  SYSTRADE_INFO info;
  info.Name = own.name;
  info.FilePath = own.path;
  info.CodeInfo = m_pMainStock->GetChartProperty().code;
  info.RunState[1] = m_SignalRequest.periodKind == 3 ? 2 : 1;
  MakeStrategyObject(own, engine, info);
  return 1;
}

// Callers that also want the strategy off the chart call FormulaChartAllDelete right after this.
void CCanvas::ResetTivSignalSystem() { ResetSignalService(); }
