// Strategy signals and trading notices of the canvas: signals to the host and the update
// listeners, the strategy's setting log for the host, the guard on item changes while a
// strategy orders, and the notices of the chart frame.
#include <cstring>

#include "stratlab/canvas/canvas.h"
#include "stratlab/objects/system.h"
#include "stratlab/canvas/canvas_view.h"
#include "formulacore/engine.h"
#include "formulaui/execution.h"
#include "legacykit.h"
#include "stratlab/objects/formulachart.h"
#include "stratlab/objects/stock.h"
#include "stratengine/settings.h"
#include "stratengine/signals.h"
#include "stratengine/tradepage.h"
#include "stratengine/tradesheet.h"
#include "stratlab/shell/chartview.h"
#include "stratengine/ifsystemchart.h"

namespace {
constexpr UINT kQuestion = MB_YESNO | MB_ICONQUESTION;
constexpr UINT kStopNotice = MB_OK | MB_ICONSTOP;
constexpr UINT kAskChangeWhileLoading = 8009;
constexpr UINT kNoticeAutoOrder = 60043;
constexpr UINT kAskKeepAutoOrder = 60044;
constexpr UINT kNoticeAlertOrder = 60680;
constexpr UINT kAskKeepAlertOrder = 60681;
// The host's extended actions: the strategy's setting log, and whether a given period counts.
constexpr int kHostActionSystemLog = 1001;
constexpr int kHostActionPeriodGiven = 101;
constexpr UINT kFrameCommandAfterActivate = 8251;
}  // namespace

void CCanvas::AddUpdateListener(IScriptChart* pListener) {
  if (pListener == nullptr) return;
  m_UpdateListeners.Add(pListener);
  if (CanExportData() && m_pMainStock) pListener->SetExportChart(1, this);
  if (m_UpdateListeners.GetSize() == 1) RedrawAll();
}

void CCanvas::NotifyListenersDataReady() {
  for (INT_PTR i = 0; i < m_UpdateListeners.GetSize(); ++i)
    static_cast<IScriptChart*>(m_UpdateListeners[i])->SetExportChart(1, this);
}

void CCanvas::NotifyListenersBarAppended(const CStock* pSeries) {
  if (pSeries == nullptr || m_pMainStock == nullptr || m_pMainStock->GetChartKind() != 0) return;
  const int number = pSeries == m_pMainStock ? 1 : pSeries->GetReferenceStockNo() + 1;
  // A listener may check out from its call.
  CPtrArray listeners;
  listeners.Copy(m_UpdateListeners);
  for (INT_PTR i = 0; i < listeners.GetSize(); ++i) static_cast<IScriptChart*>(listeners[i])->OnBarAppended(number);
}

void CCanvas::NotifyListenersDestroyed() {
  // A listener may check out from its call: the list is taken over first.
  CPtrArray listeners;
  listeners.Copy(m_UpdateListeners);
  m_UpdateListeners.RemoveAll();
  for (INT_PTR i = 0; i < listeners.GetSize(); ++i) static_cast<IScriptChart*>(listeners[i])->OnChartClosed();
}

void CCanvas::RemoveUpdateListener(IScriptChart* pListener) {
  for (INT_PTR i = m_UpdateListeners.GetSize() - 1; i >= 0; --i)
    if (m_UpdateListeners[i] == pListener) m_UpdateListeners.RemoveAt(i);
}

CANVAS_SIGNAL_NOTICE CCanvas::MakeSignalNotice(const EXPORT_SIGNAL_INFO& signal) {
  CANVAS_SIGNAL_NOTICE notice;
  notice.code = CString(signal.CodeInfo.shortCode, static_cast<int>(strnlen(signal.CodeInfo.shortCode, 40)));
  notice.name = signal.SignalName;
  notice.apply = signal.Excute;
  notice.count = signal.Contracts;
  notice.signalKind = signal.Type;
  notice.signalType = signal.OrderKind;
  notice.price = signal.Price;
  notice.dateTime = static_cast<int64_t>(signal.Time);
  return notice;
}

void CCanvas::OnRiseSignal(void* pSignal, void* pLog) {
  CSysTradeMain::OnRiseSignal(pSignal, pLog);
  if (pSignal == nullptr || m_pMainStock == nullptr || m_pMainStock->GetChartKind() != 0) return;
  const CANVAS_SIGNAL_NOTICE notice = MakeSignalNotice(*static_cast<EXPORT_SIGNAL_INFO*>(pSignal));
  for (INT_PTR i = 0; i < m_UpdateListeners.GetSize(); ++i)
    static_cast<IScriptChart*>(m_UpdateListeners[i])->OnRiseSignal(&notice);
}

void CCanvas::OnRiseIncompletionSignal(CPtrArray* pSignals) {
  if (pSignals == nullptr || pSignals->GetSize() < 1 || m_pMainStock == nullptr || m_pMainStock->GetChartKind() != 0)
    return;
  for (INT_PTR i = 0; i < m_UpdateListeners.GetSize(); ++i)
    static_cast<IScriptChart*>(m_UpdateListeners[i])->OnRiseIncompleteSignal(pSignals);
}

void CCanvas::NotifyMainSystemLog() {
  CSystem* system = m_pMainStock ? m_pMainStock->GetSystemChart() : nullptr;
  CExecuteLang* engine = system ? system->GetExecuteLang() : nullptr;
  CIFSystemChart* host = GetHost();
  if (engine == nullptr || host == nullptr) return;
  const SpecialFuncInfo* special = engine->GetSpecialFuncInfo();
  int length = 0;
  BYTE* log = GetSystemLog(system->GetSysTradeInfo(), length, 1);
  CANVAS_SYSTEM_LOG_NOTICE notice;
  notice.log = log;
  // The special functions the strategy calls: the four order kinds, then the daily data.
  const int32_t flags[5] = {special ? special->orderKinds[0] : 0, special ? special->orderKinds[1] : 0,
                            special ? special->orderKinds[2] : 0, special ? special->orderKinds[3] : 0,
                            special ? special->dailyData : 0};
  for (int i = 0; i < 5; ++i) notice.flags[i] = flags[i] == 1 ? '1' : '0';
  notice.count = length;
  host->TivSetEXTAction(kHostActionSystemLog, &notice);
  delete[] log;
}

INT_PTR CCanvas::RunTradeModeDialog(CSysTradeSettingDlg& dialog) { return dialog.DoModal(); }

int CCanvas::CheckTradeModeChange(LPCSTR lpszCode, int nPeriod) {
  if (!IsDataLoadComplete() || GetStockCount() == 0) return 1;
  if (HasUpdateListeners() && legacykit::ScreenMsgBox(4, kAskChangeWhileLoading, this, kQuestion) != IDYES)
    return 0;
  CSystem* system = m_pMainStock ? m_pMainStock->GetSystemChart() : nullptr;
  SYSTRADE_INFO* current = system ? system->GetSysTradeInfo() : nullptr;
  if (current == nullptr || current->Setup.Excute == 0) return 1;
  CIFSystemChart* host = GetHost();
  CODE_INFO code{};
  if (host == nullptr || lpszCode == nullptr || !host->TivGetCodeInfo(lpszCode, &code)) return 1;
  int accepted = 1;
  if (current->Setup.AccountList && current->Setup.AccountList->GetSize() > 0)
    accepted = host->TivCheckAccountInfo(current->Setup.AccountList->GetAt(0), &code) != 0 ? 1 : 0;
  SYSTRADE_INFO prepared = *current;
  prepared.CodeInfo = code;
  std::memset(prepared.RunFlags, 0, sizeof prepared.RunFlags);
  prepared.RunState[0] = 0;
  long period = GetSettingsDialogValue();
  if (nPeriod != -1 && host->TivSetEXTAction(kHostActionPeriodGiven, nullptr) != 0) {
    period = nPeriod;
    accepted = 1;
  }
  const bool automatic = current->Setup.Excute == 2;
  if (!accepted && code.orderFlag != 0) {
    if (legacykit::ScreenMsgBox(4, automatic ? kAskKeepAutoOrder : kAskKeepAlertOrder, this, kQuestion) ==
        IDYES)
      return 1;
  } else {
    legacykit::ScreenMsgBox(4, automatic ? kNoticeAutoOrder : kNoticeAlertOrder, this, kStopNotice);
  }
  CExecuteLang* engine = system->GetExecuteLang();
  const int mode = m_pFrame ? m_pFrame->GetChartMode() : 0;
  SYSTRADE_SETUP chosen;
  {
    CSysTradeSettingDlg dialog(mode, period, this, 0, 0);
    dialog.SetParam(&prepared.Setup, &prepared.CodeInfo, prepared.Name, prepared.OrderRight, prepared.RunState[2],
                    engine ? engine->GetSpecialFuncInfo() : nullptr, engine, system->GetSelectFormula());
    if (RunTradeModeDialog(dialog) != IDOK) {
      if (CWnd* main = AfxGetMainWnd(); main && main->GetSafeHwnd()) main->UpdateWindow();
      return 0;
    }
    chosen = *dialog.GetSysTradeSetup();
  }
  prepared.Setup = chosen;
  system->SetSysTradeInfo(prepared);
  m_pMainStock->SetTradeStartFlag(0);
  return 1;
}

LRESULT CCanvas::OnTradeSettingMessage(WPARAM wParam, LPARAM) {
  CSystem* system = m_pMainStock && GetStockCount() > 0 ? m_pMainStock->GetSystemChart() : nullptr;
  SYSTRADE_INFO* info = system ? system->GetSysTradeInfo() : nullptr;
  if (info == nullptr || info->Setup.Excute != 2 || wParam != 0) return 0;
  info->Setup.Excute = 1;
  system->SysTradeSettingLogToServer(0);
  system->NotifyStockDynamicListChange(0);
  SetRecalcFlag(1);
  RedrawAll();
  return 1;
}

void CCanvas::OnFrameActivate() {
  if (m_pFrame == nullptr) return;
  CCanvasViewWnd* view = GetViewWnd();
  if (view == nullptr) {
    CCanvasViewWnd* active = m_pFrame->GetActiveView();
    if (active == nullptr) return;
    active->AttachCanvas(this);
    view = active;
  }
  if (view != m_pFrame->GetActiveView()) m_pFrame->SetActiveCanvas(view, TRUE);
}

int CCanvas::UpdateViewCaption() {
  CCanvasViewWnd* view = GetViewWnd();
  if (view == nullptr) return 0;
  view->Invalidate(FALSE);
  return 1;
}

void CCanvas::SelectAndRunStrategyCommand(int bDelete) {
  OnFrameActivate();
  CSystem* system = m_pMainStock ? m_pMainStock->GetSystemChart() : nullptr;
  if (system == nullptr) return;
  m_pSelectObject = system;
  if (bDelete)
    OnCommandDeleteFormula();
  else
    OnEditSelectedObject();
}

LRESULT CCanvas::OnFrameEditStrategy(WPARAM, LPARAM) {
  SelectAndRunStrategyCommand(0);
  return 0;
}

LRESULT CCanvas::OnFrameDeleteStrategy(WPARAM, LPARAM) {
  SelectAndRunStrategyCommand(1);
  return 0;
}

LRESULT CCanvas::OnFrameActivateMessage(WPARAM, LPARAM) {
  if (m_pFrame) OnFrameActivate();
  return 0;
}

LRESULT CCanvas::OnFrameActivateCommand(WPARAM, LPARAM) {
  if (m_pFrame == nullptr) return 0;
  OnFrameActivate();
  m_pFrame->SendMessage(WM_COMMAND, kFrameCommandAfterActivate, 0);
  return 0;
}
