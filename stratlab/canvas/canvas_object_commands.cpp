// The canvas commands on its formula objects and on the canvas as a whole: the property
// sheets of price charts, formula objects and strategies, the canvas settings (26007), the
// removal of the selected price chart (26002), formula object (26015 and its kin), the whole
// chart (8074, 26005) or the view's area (8112), the Delete key, the colour message, the
// profit chart and the strategies' answer to a change of chart mode.
#include "stratlab/canvas/canvas.h"
#include "stratlab/objects/system.h"
#include "stratlab/canvas/canvas_property_sheet.h"
#include "stratlab/canvas/canvas_view.h"
#include "legacykit.h"
#include "stratlab/objects/formulachart.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/basicchart.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xpoint.h"
#include "stratlab/shell/scrolling/scrollbars.h"
#include "stratlab/shell/chartview.h"

#include <vector>

namespace {
constexpr UINT kAskDeleteMainChart = 36000;
constexpr UINT kAskChangeWithListeners = 8010;
constexpr UINT kAskDeleteReferenceTools = 36006;
constexpr UINT kAskDeleteReferenceFormulas = 36007;
// Host limit flags: the chart cannot be deleted; the canvas settings cannot become defaults
// nor go to the other canvases.
constexpr unsigned kHostLimitNoDeleteChart = 0x400;
constexpr unsigned kHostLimitNoDefaultSettings = 0x20000;
constexpr UINT kQuestionStyle = MB_YESNO | MB_ICONQUESTION;
constexpr UINT kOkCancelStyle = MB_OKCANCEL | MB_ICONQUESTION;
// A running strategy's removal: the question and its order-mode labels.
constexpr UINT kStrategyModeLabels = 61042;
constexpr UINT kAskDeleteRunningStrategy = 61043;
// A change of chart mode: an ordering strategy loses its mode; a simulation goes.
constexpr UINT kAskChartTypeDropsOrders = 61044;
constexpr UINT kAskRealTimeDropsSimulation = 62446;
constexpr int kMonitorSettingChanged = 6027;
}  // namespace

// Returns 0 when the object is no price chart or its chart has no series. Otherwise the result is
// that of ApplySeriesPropertyChange.
int CCanvas::OnCommandChartProperty(CDrawObject* pObject) {
  auto* chart = dynamic_cast<CBasicChart*>(pObject);
  CStock* stock = chart ? chart->GetStock() : nullptr;
  if (stock == nullptr) return 0;
  // Copied before the dialog runs, because the bar kind and market kind from before the edit are
  // handed on next to the new ones.
  const CHART_PROPERTY old = stock->GetChartProperty();
  CString code;
  // Starts as a copy of the old property, so a dialog that leaves the market kind alone yields no
  // market change in the comparison below.
  CHART_PROPERTY applied = old;
  const int kind = chart->ShowPropertyDialog(0, &code, &applied);
  return ApplySeriesPropertyChange(kind, stock, applied, old.display.bong.bongkind,
                                   old.request.marketKind != applied.request.marketKind);
}

// The accepted answer of EditProperty is 1; any other answer leaves pane, flags and picture as
// they were. The edited object also moves to the head of its pane's objects.
int CCanvas::ShowFormulaObjectProperty(CDrawObject* pObject) {
  if (pObject == nullptr || pObject->EditProperty(this) != 1) return 0;
  if (CSubCanvas* pane = pObject->GetSubCanvas()) pane->MoveObjectToHead(pObject);
  SetRecalcFlag(1);
  RedrawAll();
  BuildSeriesInfoText();
  return 1;
}

void CCanvas::OnFormulaPropertyCommand() {
  // Weight 150 marks the formula objects here and 100 the price charts, the same split that
  // OnDeleteKey uses to choose a removal.
  if (m_pSelectObject && GetObjectOrderWeight(m_pSelectObject) == 150) ShowFormulaObjectProperty(m_pSelectObject);
}

void CCanvas::OnUpdateFormulaPropertyCmd(CCmdUI* pCmdUI) {
  pCmdUI->Enable(m_pSelectObject && GetObjectOrderWeight(m_pSelectObject) == 150);
}

// Strategies and simulations open their trade settings, a profit chart its own property dialog,
// and other kinds are ignored. Only an accepted change reaches the common tail that recalculates,
// redraws and tells the report windows with code 3.
void CCanvas::OnCommandSystemSetting() {
  if (m_pSelectObject == nullptr) return;
  const int kind = m_pSelectObject->GetObjectKind();
  if (kind == FORMULA_OBJECT_STRATEGY || kind == FORMULA_OBJECT_SIMULATION) {
    auto* system = dynamic_cast<CSystem*>(m_pSelectObject);
    // A dialog left without acceptance still redraws the canvas on this path, while the profit
    // chart path below just returns.
    if (system == nullptr || system->ShowTradeSettings() != 1) {
      RedrawAll();
      return;
    }
    UpdateViewCaption();
  } else if (kind == FORMULA_OBJECT_PROFITCHART) {
    if (m_pSelectObject->EditProperty(this) != 1) return;
  } else {
    return;
  }
  SetRecalcFlag(1);
  RedrawAll();
  SetThreadSystemTradeInfo();
  BuildSeriesInfoText();
  CStratlabChart::NotifyReportWindows(this, 3);
}

void CCanvas::OnEditSelectedObject() { OnCommandSystemSetting(); }

void CCanvas::OnUpdateEditSelectedObject(CCmdUI* pCmdUI) {
  // 0 stands for no selection, which disables the command as long as none of the three kinds has
  // the value 0.
  const int kind = m_pSelectObject ? m_pSelectObject->GetObjectKind() : 0;
  pCmdUI->Enable(kind == FORMULA_OBJECT_STRATEGY || kind == FORMULA_OBJECT_SIMULATION ||
                 kind == FORMULA_OBJECT_PROFITCHART);
}

int CCanvas::RunCanvasPropertySheet(CCanvasPropertySheet& sheet) { return static_cast<int>(sheet.DoModal()); }

// The sheet edits a copy of the settings, and ApplySeriesSetting receives it only after OK.
// Returns 0 on cancel, otherwise what ApplySeriesSetting answered.
int CCanvas::OnCommandCanvasProperty() {
  const int simulation = m_pFrame && m_pFrame->GetChartMode() == 1 ? 1 : 0;
  CCanvasPropertySheet sheet(this, simulation);
  // One host flag closes both ways out of this canvas: saving the settings as defaults and
  // applying them to the other canvases.
  const int allowed = (GetLimitAbility() & kHostLimitNoDefaultSettings) ? 0 : 1;
  sheet.SetEnableDefault(allowed);
  sheet.SetEnableApplyGroup(allowed);
  // The spacing in use is held by m_pXPoint, so it is fetched before the sheet gets its copy;
  // otherwise the sheet could show an older value. It is written to the member itself and
  // therefore stays after a cancel.
  if (GetStockCount() > 0 && m_pMainStock) m_CanvasProperty.etc.BarSpace = m_pXPoint->GetBarSpacing();
  sheet.m_CanvasProperty = m_CanvasProperty;
  if (RunCanvasPropertySheet(sheet) != IDOK) return 0;
  const int applied = ApplySeriesSetting(sheet.m_CanvasProperty);
  // The four pointers serve as switches: a non-null one means that part goes to the other
  // canvases. The call passes this canvas and the switches, not the values, so this canvas takes
  // its new settings first.
  if (const CANVASPROP_APPLY_GROUP* group = sheet.GetApplyGorupInfo(); group && m_pFrame)
    m_pFrame->ApplyCanvasPropertyToOthers(this, group->pInfo != nullptr, group->pBackground != nullptr,
                                          group->pEtc != nullptr, group->pFont != nullptr);
  return applied;
}

void CCanvas::OnCanvasPropertyCommand() { OnCommandCanvasProperty(); }

void CCanvas::OnUpdateCanvasPropertyCmd(CCmdUI* pCmdUI) { pCmdUI->Enable(GetStockCount() > 0); }

// Without listeners the message box is skipped and the answer is 1. With them only Yes gives 1.
int CCanvas::ConfirmWithListeners() {
  return !HasUpdateListeners() || legacykit::ScreenMsgBox(4, kAskChangeWithListeners, this, kQuestionStyle) == IDYES;
}

// ---- Removing the whole chart ----------------------------------------------------------------

namespace {
// 1 when the user agrees to lose the chart, or nothing needs asking: a canvas without series,
// or one whose only series holds no data.
int ConfirmChartLoss(CCanvas* pCanvas) {
  CStock* main = pCanvas->GetMainStock();
  if (pCanvas->GetStockCount() == 0) return 1;
  CChartObject* chart = main ? main->GetPriceChart() : nullptr;
  const bool holdsData = main && chart && main->GetMainStockDataCount() > 0;
  // Example: a single series with 0 records passes without a question, but two series with an
  // empty main one do ask, since the count 2 is above 1.
  if (!holdsData && pCanvas->GetStockCount() <= 1) return 1;
  auto* object = dynamic_cast<CDrawObject*>(chart);
  // Without a price chart the name is empty, and the question is still asked.
  const CString name = object ? object->GetDisplayName() : CString();
  return legacykit::DisplayMsg(pCanvas, kAskDeleteMainChart, name, nullptr, kQuestionStyle) == IDYES;
}
}  // namespace

// The method asks and announces; it deletes nothing itself. The frame gets a posted message with 0
// and this canvas, so it handles the request only after this command has returned to the message
// loop, and the lines after the post still work on a live canvas.
void CCanvas::OnCommandRemoveChart() {
  if (GetLimitAbility() & kHostLimitNoDeleteChart) return;
  if (!ConfirmChartLoss(this)) return;
  BuildSeriesInfoText();
  if (m_pFrame && m_pFrame->GetSafeHwnd())
    m_pFrame->PostMessage(WM_CANVAS_FRAME_NOTIFY, 0, reinterpret_cast<LPARAM>(this));
  CStratlabChart::NotifyReportWindows(this, 4108);
}

void CCanvas::OnUpdateDeleteChart(CCmdUI* pCmdUI) {
  pCmdUI->Enable(m_pMainStock != nullptr && !HasPendingRequests() && !HasSimOptCalc() &&
                 !(GetLimitAbility() & kHostLimitNoDeleteChart));
}

// Works like OnCommandRemoveChart but adds the question about listeners and posts 1 instead of 0,
// which tells the frame the two requests apart.
void CCanvas::OnCommandCloseArea() {
  if (!ConfirmChartLoss(this)) return;
  if (!ConfirmWithListeners()) return;
  BuildSeriesInfoText();
  if (m_pFrame && m_pFrame->GetSafeHwnd())
    m_pFrame->PostMessage(WM_CANVAS_FRAME_NOTIFY, 1, reinterpret_cast<LPARAM>(this));
  CStratlabChart::NotifyReportWindows(this, 12);
}

// Handles two cases. A reference series is taken out here and the canvas carries on with the rest;
// for the main series the frame is asked to remove the whole chart.
void CCanvas::OnCommandDeleteChart() {
  auto* chart = dynamic_cast<CBasicChart*>(m_pSelectObject);
  CStock* stock = chart ? chart->GetStock() : nullptr;
  if (stock == nullptr) return;
  const bool holdsData = stock->GetMainStockDataCount() > 0;
  UINT question = 0;
  // Formulas on the main series decide first, whether or not the reference series holds data.
  // Without such formulas, data alone brings the milder question about tools, and an empty series
  // goes unasked.
  if (stock != m_pMainStock) {
    const bool mainHasFormulas = m_pMainStock && !m_pMainStock->GetFormulaChartObjectList()->IsEmpty();
    question = mainHasFormulas ? kAskDeleteReferenceFormulas : (holdsData ? kAskDeleteReferenceTools : 0);
  } else if (holdsData || GetStockCount() > 1) {
    question = kAskDeleteMainChart;
  }
  if (question != 0 && legacykit::DisplayMsg(this, question, chart->GetDisplayName(), nullptr, kQuestionStyle) != IDYES)
    return;
  // The listeners matter only when the main chart goes, so removing a reference series never
  // brings this second question.
  if (question == kAskDeleteMainChart && !ConfirmWithListeners()) return;
  if (stock != m_pMainStock) {
    // The code and number are read from the series, so this must come before RemoveSeries;
    // afterwards neither stock nor chart may be used.
    RemoveRefCodeInThread(stock->GetFullCode(), stock->GetReferenceStockNo());
    RemoveSeries(chart);
    // The formulas are loaded again once the series is out, and the time axis is then merged from
    // the series that remain.
    if (m_pMainStock) m_pMainStock->ReloadAllFormulas();
    MergeTimeAxis();
    m_pXPoint->ScrollToEnd();
    RedrawAll();
  } else {
    // The selection is the chart about to go, so it is dropped before the frame is notified.
    m_pSelectObject = nullptr;
    if (m_pFrame && m_pFrame->GetSafeHwnd())
      m_pFrame->PostMessage(WM_CANVAS_FRAME_NOTIFY, 0, reinterpret_cast<LPARAM>(this));
    CCanvasViewWnd* view = GetViewWnd();
    if (CHScrollBarExt* bar = view ? view->GetScrollBar() : nullptr; bar && bar->GetSafeHwnd()) {
      StopAutoScroll();
      // An empty range of 0 to 0 leaves nothing to scroll. The range is set without a repaint and
      // the position with one, so the bar is drawn once.
      bar->SetScrollRange(0, 0, FALSE);
      bar->SetScrollPos(0, TRUE);
    }
  }
  BuildSeriesInfoText();
  SetRecalcFlag(1);
}

// ---- Removing formula objects ----------------------------------------------------------------

int CCanvas::ConfirmStrategyRemoval(CSystem* pSystem) {
  SYSTRADE_INFO* info = pSystem ? pSystem->GetSysTradeInfo() : nullptr;
  if (info == nullptr || info->Setup.Excute <= 0) return 1;
  // The mode number picks one label out of the string resource, and that label goes into the
  // question.
  const CString mode = legacykit::ConvertStringTable(legacykit::LoadResString(kStrategyModeLabels), info->Setup.Excute);
  CString text;
  // The format comes from a resource and must keep two string placeholders, the strategy's name
  // first and the mode second. GetString passes plain pointers, as a variable argument list
  // requires.
  text.Format(legacykit::LoadResString(kAskDeleteRunningStrategy).GetString(), pSystem->GetName().GetString(),
              mode.GetString());
  if (legacykit::ScreenMsgBox(4, 0, this, kQuestionStyle, text) != IDYES) return 0;
  SendSMSSetting(info, 2);
  DeleteTradeAmount();
  return 1;
}

void CCanvas::OnCommandDeleteFormula() {
  if (m_pSelectObject == nullptr || GetObjectOrderWeight(m_pSelectObject) != 150) return;
  // Only a strategy can be running with orders, so simulations, profit charts and other formula
  // objects are removed without this question.
  if (m_pSelectObject->GetObjectKind() == FORMULA_OBJECT_STRATEGY &&
      !ConfirmStrategyRemoval(dynamic_cast<CSystem*>(m_pSelectObject))) {
    RedrawAll();
    return;
  }
  // The kind is read before the removal, because the object may no longer exist afterwards.
  // Removing a profit chart sends no notice to the report windows.
  const int profitChart = m_pSelectObject->GetObjectKind() == FORMULA_OBJECT_PROFITCHART;
  RemoveFormulaObject(m_pSelectObject);
  RedrawAll();
  if (!profitChart) CStratlabChart::NotifyReportWindows(this, 12);
  BuildSeriesInfoText();
}

void CCanvas::OnDeleteKey() {
  if (m_pSelectObject == nullptr) return;
  switch (GetObjectOrderWeight(m_pSelectObject)) {
    case 100: OnCommandDeleteChart(); break;
    case 150: OnCommandDeleteFormula(); break;
    // Anything that is neither price chart nor formula object goes through the regular tool
    // deletion command, sent synchronously, so it has been handled on return.
    default: SendMessage(WM_COMMAND, ID_TOOL_DELETE, 0); break;
  }
}

// ---- Colour ----------------------------------------------------------------------------------

LRESULT CCanvas::OnSetObjectColor(WPARAM, LPARAM lParam) {
  const auto colour = static_cast<COLORREF>(lParam);
  if (m_pSelectObject) {
    const int answer = m_pSelectObject->SetColor(colour, this);
    if (answer == 1) {
      SetRecalcFlag(1);
      // A chart object needs the full redraw; for other objects a repaint of the view is enough,
      // and FALSE keeps it from erasing the background first.
      if (dynamic_cast<CChartObject*>(m_pSelectObject)) {
        RedrawAll();
      } else if (CCanvasViewWnd* view = GetViewWnd(); view && view->GetSafeHwnd()) {
        view->Invalidate(FALSE);
      }
    }
    return answer;
  }
  if (colour == GetBackGroundColor()) return 0;
  // The canvas keeps two background colours. The strategy one is changed when trade info exists
  // and the frame is not in mode 1; a canvas without a frame counts as not being in mode 1.
  const bool strategy = GetSysTradeInfo() != nullptr && !(m_pFrame && m_pFrame->GetChartMode() == 1);
  (strategy ? m_CanvasProperty.background.BackGroundColorSystem : m_CanvasProperty.background.BackGroundColor) =
      static_cast<int32_t>(colour);
  SetRecalcFlag(1);
  RedrawAll();
  return 1;
}

// ---- The profit chart ------------------------------------------------------------------------

void CCanvas::ShowProfitChart(int bShow) {
  if (m_pMainStock == nullptr) return;
  CSystem* simulation = nullptr;
  CObList* list = m_pMainStock->GetFormulaChartObjectList();
  for (POSITION pos = list->GetHeadPosition(); pos && simulation == nullptr;) {
    auto* system = dynamic_cast<CSystem*>(list->GetNext(pos));
    if (system && system->GetObjectKind() == FORMULA_OBJECT_SIMULATION) simulation = system;
  }
  if (simulation == nullptr) return;
  if (CFormulaChart* profit = simulation->GetProfitChart()) {
    if (!bShow) RemoveFormulaObject(profit);
    return;
  }
  if (bShow) simulation->ShowProfitChart(1, nullptr, 1);
}

// ---- A change between real-time and simulation chart -------------------------------------

int CCanvas::SetSystemTradeState() {
  // The objects are taken first: removals change the lists.
  std::vector<CSystem*> systems;
  for (POSITION pos = m_StockList.GetHeadPosition(); pos;) {
    auto* stock = static_cast<CStock*>(m_StockList.GetNext(pos));
    CObList* list = stock->GetFormulaChartObjectList();
    for (POSITION at = list->GetHeadPosition(); at;) {
      auto* system = dynamic_cast<CSystem*>(list->GetNext(at));
      const int kind = system ? system->GetObjectKind() : 0;
      if (kind == FORMULA_OBJECT_STRATEGY || kind == FORMULA_OBJECT_SIMULATION) systems.push_back(system);
    }
  }
  // Compares pointers without reading through them, so it can be asked about a system that an
  // earlier round of the loop took away.
  auto stillHeld = [this](CSystem* pSystem) {
    for (POSITION pos = m_StockList.GetHeadPosition(); pos;)
      if (static_cast<CStock*>(m_StockList.GetNext(pos))->GetFormulaChartObjectList()->Find(pSystem)) return true;
    return false;
  };
  for (CSystem* system : systems) {
    // Must stay ahead of any use of system: removing one object can take others from the lists
    // while the vector still holds their pointers.
    if (!stillHeld(system)) continue;
    CStock* stock = system->GetStock();
    SYSTRADE_INFO* info = system->GetSysTradeInfo();
    // A system without trade info counts as state 0 and so is treated as a strategy that places no
    // orders.
    const int state = info ? info->Setup.Excute : 0;
    if (system->GetObjectKind() == FORMULA_OBJECT_SIMULATION) {
      if (legacykit::ScreenMsgBox(4, kAskRealTimeDropsSimulation, this, kOkCancelStyle) == IDCANCEL) return 0;
      RemoveFormulaObject(system);
    } else if (state == 1 || state == 2) {
      if (legacykit::ScreenMsgBox(4, kAskChartTypeDropsOrders, this, kQuestionStyle) != IDYES) {
        RedrawAll();
        return 0;
      }
      // Sent while the trade info still carries the running mode; the mode is set to 0 only in the
      // copy written back below.
      SendSMSSetting(info, 2);
      DeleteTradeAmount();
      system->SetObjectKind(FORMULA_OBJECT_SIMULATION);
      SYSTRADE_INFO changed = *info;
      changed.Setup.Excute = 0;
      system->SetSysTradeInfo(changed);
      RedrawAll();
      BuildSeriesInfoText();
      CStratlabChart::NotifyReportWindows(this, 12);
      return 1;
    } else {
      const SYSTRADE_INFO* own = stock ? stock->GetSysTradeInfo() : nullptr;
      if (own && own->RunState[1] != 0) {
        // A strategy of the signal service goes; only it: what the user had selected stays
        // and is selected again while the canvas still holds it.
        CDrawObject* kept = m_pSelectObject != system ? m_pSelectObject : nullptr;
        // The doomed system is made the selection before its removal. Afterwards the former
        // selection is restored only if HoldsObject still finds it, since it may have gone along.
        SelectObject(m_pSelectObject, system);
        RemoveFormulaObject(system);
        if (kept && HoldsObject(kept)) m_pSelectObject = kept;
      } else {
        // Any other strategy stays on the chart and becomes a simulation, without a question.
        ModifyMonitorInfo(kMonitorSettingChanged, 0);
        if (state == 2) system->SysTradeSettingLogToServer(0);
        system->SetObjectKind(FORMULA_OBJECT_SIMULATION);
      }
    }
    RedrawAll();
    BuildSeriesInfoText();
    CStratlabChart::NotifyReportWindows(this, 12);
  }
  return 1;
}

// Pass no null: a series without a price chart would compare equal to it. SetSystemTradeState
// tests its pointer first for that reason.
bool CCanvas::HoldsObject(CDrawObject* pObject) {
  // Pointers are only compared: the object may have gone already.
  if (m_CanvasTools.Find(pObject)) return true;
  for (POSITION pos = m_StockList.GetHeadPosition(); pos;) {
    auto* stock = static_cast<CStock*>(m_StockList.GetNext(pos));
    if (stock->GetPriceChart() == pObject || stock->GetFormulaChartObjectList()->Find(pObject) ||
        stock->HasDrawingTool(pObject))
      return true;
  }
  return false;
}

// ---- The signal service ----------------------------------------------------------------------

SYSTRADE_INFO* CCanvas::ResetSignalService() {
  // FALSE is passed because the structure is a member of the canvas and not a heap object; the
  // formulas in FreeFormulaList are heap objects and get TRUE. The assignment that follows leaves
  // no old pointers behind.
  CFormulaManager::DeleteFormulaPointer(&m_SignalFormula, FALSE);
  m_SignalFormula = _FORMULA_BASICINFO();
  m_bSignalReceived = 0;
  m_bSignalRequestPending = 0;
  // Saved before the request is reset, as it is the one value carried over. 3 stays 3 and anything
  // else, such as 0 or 1, becomes 4.
  const int periodKind = m_SignalRequest.periodKind;
  m_SignalRequest = TIV_SIGNAL_REQINFO();
  m_SignalRequest.periodKind = periodKind == 3 ? 3 : 4;
  CSystem* system = m_pMainStock ? m_pMainStock->GetSystemChart() : nullptr;
  SYSTRADE_INFO* info = system ? system->GetSysTradeInfo() : nullptr;
  if (info == nullptr) return nullptr;
  // In states 0 and 3 the strategy objects are left alone.
  if (info->RunState[1] == 0 || info->RunState[1] == 3) return info;
  SYSTRADE_INFO changed = *info;
  // The state is cleared through a copy before the strategies are deleted. After the deletion info
  // may point to a vanished object, so the result is looked up afresh.
  changed.RunState[1] = 0;
  system->SetSysTradeInfo(changed);
  if (CChartObject* price = m_pMainStock->GetPriceChart()) price->SetScaleMode(0);
  FormulaChartAllDelete(FORMULA_OBJECT_STRATEGY, 1);
  // What is left of the main series' strategy after its signal objects went.
  CSystem* left = m_pMainStock->GetSystemChart();
  return left ? left->GetSysTradeInfo() : nullptr;
}

CWnd* CCanvas::GetScreenBase() {
  const int mode = m_pFrame ? m_pFrame->GetChartMode() : 0;
  // Without a frame the mode is 0 and the method ends here, so m_pFrame is not null below.
  if (mode != 2 && mode != 3) return nullptr;
  return m_pFrame->GetSafeHwnd() ? m_pFrame->GetParent() : nullptr;
}
