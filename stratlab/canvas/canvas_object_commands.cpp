// The canvas commands the pointer and the keys reach for the selection: the property sheets
// of price charts, formula objects and strategies, the canvas settings (26007), and the
// removal of the selected price chart (26002) or formula object (26015 and its kin).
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

namespace {
constexpr UINT kAskDeleteMainChart = 36000;
constexpr UINT kAskChangeWithListeners = 8010;
constexpr UINT kAskDeleteReferenceTools = 36006;
constexpr UINT kAskDeleteReferenceFormulas = 36007;
// Host limit flag: the canvas settings cannot become defaults nor go to the other canvases.
constexpr unsigned kHostLimitNoDefaultSettings = 0x20000;
constexpr UINT kQuestionStyle = MB_YESNO | MB_ICONQUESTION;
// A running strategy's removal: the question and its order-mode labels.
constexpr UINT kStrategyModeLabels = 61042;
constexpr UINT kAskDeleteRunningStrategy = 61043;
}  // namespace

int CCanvas::OnCommandChartProperty(CDrawObject* pObject) {
  auto* chart = dynamic_cast<CBasicChart*>(pObject);
  CStock* stock = chart ? chart->GetStock() : nullptr;
  if (stock == nullptr) return 0;
  const CHART_PROPERTY old = stock->GetChartProperty();
  CString code;
  CHART_PROPERTY applied = old;
  const int kind = chart->ShowPropertyDialog(0, &code, &applied);
  return ApplySeriesPropertyChange(kind, stock, applied, old.display.bong.bongkind,
                                   old.request.marketKind != applied.request.marketKind);
}

int CCanvas::OnFormulaProperties(CDrawObject* pObject) {
  if (pObject == nullptr || pObject->EditProperty(this) != 1) return 0;
  if (CSubCanvas* pane = pObject->GetSubCanvas()) pane->MoveObjectToHead(pObject);
  SetRecalcFlag(1);
  RedrawAll();
  BuildSeriesInfoText();
  return 1;
}

void CCanvas::OnStrategySettings() {
  if (m_pSelectObject == nullptr) return;
  const int kind = m_pSelectObject->GetObjectKind();
  if (kind != FORMULA_OBJECT_STRATEGY && kind != FORMULA_OBJECT_SIMULATION && kind != 154) return;
  // A strategy edits its trade settings; the profit chart its own.
  auto* system = dynamic_cast<CSystem*>(m_pSelectObject);
  if ((system ? system->ShowTradeSettings() : m_pSelectObject->EditProperty(this)) != 1) {
    RedrawAll();
    return;
  }
  SetRecalcFlag(1);
  RedrawAll();
  SetThreadSystemTradeInfo();
  BuildSeriesInfoText();
  CStratlabChart::NotifyReportWindows(this, 3);
}

void CCanvas::OnEditSelectedObject() { OnStrategySettings(); }

void CCanvas::OnUpdateEditSelectedObject(CCmdUI* pCmdUI) {
  const int kind = m_pSelectObject ? m_pSelectObject->GetObjectKind() : 0;
  pCmdUI->Enable(kind == FORMULA_OBJECT_STRATEGY || kind == FORMULA_OBJECT_SIMULATION || kind == 154);
}

int CCanvas::RunCanvasPropertySheet(CCanvasPropertySheet& sheet) { return static_cast<int>(sheet.DoModal()); }

void CCanvas::OnCanvasSettings() {
  const int simulation = m_pFrame && m_pFrame->GetChartMode() == 1 ? 1 : 0;
  CCanvasPropertySheet sheet(this, simulation);
  if (GetLimitAbility() & kHostLimitNoDefaultSettings) {
    sheet.SetEnableDefault(0);
    sheet.SetEnableApplyGroup(0);
  }
  sheet.m_CanvasProperty = m_CanvasProperty;
  if (RunCanvasPropertySheet(sheet) != IDOK) return;
  SetCanvasProperty(sheet.m_CanvasProperty);
  if (const CANVASPROP_APPLY_GROUP* group = sheet.GetApplyGorupInfo(); group && m_pFrame)
    m_pFrame->ApplyCanvasPropertyToOthers(this, group->pInfo != nullptr, group->pBackground != nullptr,
                                          group->pEtc != nullptr, group->pFont != nullptr);
}

int CCanvas::ConfirmWithListeners() {
  return !HasUpdateListeners() || legacykit::ScreenMsgBox(4, kAskChangeWithListeners, this, kQuestionStyle) == IDYES;
}

void CCanvas::OnCommandCloseArea() {
  if (m_pMainStock && m_pMainStock->GetPriceChart()) {
    auto* chart = dynamic_cast<CDrawObject*>(m_pMainStock->GetPriceChart());
    const CString name = chart ? chart->GetDisplayName() : CString();
    if (legacykit::DisplayMsg(this, kAskDeleteMainChart, name, nullptr, kQuestionStyle) != IDYES) return;
    if (!ConfirmWithListeners()) return;
  }
  if (m_pFrame && m_pFrame->GetSafeHwnd())
    m_pFrame->PostMessage(WM_CANVAS_FRAME_NOTIFY, 1, reinterpret_cast<LPARAM>(this));
  SetSystemReport(this, 12);
}

void CCanvas::OnCommandDeleteChart() {
  auto* chart = dynamic_cast<CBasicChart*>(m_pSelectObject);
  CStock* stock = chart ? chart->GetStock() : nullptr;
  if (stock == nullptr) return;
  const bool holdsData = stock->GetMainStockDataCount() > 0;
  UINT question = 0;
  if (stock != m_pMainStock) {
    const bool mainHasFormulas = m_pMainStock && !m_pMainStock->GetFormulaChartObjectList()->IsEmpty();
    question = mainHasFormulas ? kAskDeleteReferenceFormulas : (holdsData ? kAskDeleteReferenceTools : 0);
  } else if (holdsData || GetStockCount() > 1) {
    question = kAskDeleteMainChart;
  }
  if (question != 0 && legacykit::DisplayMsg(this, question, chart->GetDisplayName(), nullptr, kQuestionStyle) != IDYES)
    return;
  if (question == kAskDeleteMainChart && !ConfirmWithListeners()) return;
  if (stock != m_pMainStock) {
    RemoveRefCodeInThread(stock->GetFullCode(), stock->GetReferenceStockNo());
    RemoveSeries(chart);
    if (m_pMainStock) m_pMainStock->ReloadAllFormulas();
    MergeTimeAxis();
    m_pXPoint->ScrollToEnd();
    RedrawAll();
  } else {
    m_pSelectObject = nullptr;
    if (m_pFrame && m_pFrame->GetSafeHwnd())
      m_pFrame->PostMessage(WM_CANVAS_FRAME_NOTIFY, 0, reinterpret_cast<LPARAM>(this));
    CCanvasViewWnd* view = GetViewWnd();
    if (CHScrollBarExt* bar = view ? view->GetScrollBar() : nullptr; bar && bar->GetSafeHwnd()) {
      StopAutoScroll();
      bar->SetScrollRange(0, 0, FALSE);
      bar->SetScrollPos(0, TRUE);
    }
  }
  BuildSeriesInfoText();
  SetRecalcFlag(1);
}

int CCanvas::ConfirmStrategyRemoval(CSystem* pSystem) {
  SYSTRADE_INFO* info = pSystem ? pSystem->GetSysTradeInfo() : nullptr;
  if (info == nullptr || info->Setup.Excute <= 0) return 1;
  const CString mode = legacykit::ConvertStringTable(legacykit::LoadResString(kStrategyModeLabels), info->Setup.Excute);
  CString text;
  text.Format(legacykit::LoadResString(kAskDeleteRunningStrategy).GetString(), pSystem->GetName().GetString(),
              mode.GetString());
  if (legacykit::ScreenMsgBox(4, 0, this, kQuestionStyle, text) != IDYES) return 0;
  SendSMSSetting(info, 2);
  DeleteTradeAmount();
  return 1;
}

void CCanvas::OnDeleteFormulaObject() {
  if (m_pSelectObject == nullptr || GetObjectOrderWeight(m_pSelectObject) != 150) return;
  if (m_pSelectObject->GetObjectKind() == FORMULA_OBJECT_STRATEGY &&
      !ConfirmStrategyRemoval(dynamic_cast<CSystem*>(m_pSelectObject))) {
    RedrawAll();
    return;
  }
  const int profitChart = m_pSelectObject->GetObjectKind() == 154;
  RemoveFormulaObject(m_pSelectObject);
  RedrawAll();
  if (!profitChart) CStratlabChart::NotifyReportWindows(this, 12);
  BuildSeriesInfoText();
}
