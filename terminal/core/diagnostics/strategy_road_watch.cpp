// The strategy driver of the end-to-end watch: the strategy chart screen on the watched
// instrument, the delivered test signal stored through the formula manager and applied to
// the chart with given trade settings, one watch line for each notice the strategy order
// manager gives its monitors, each answer of its order frames and each trade notice that
// reaches it, and the monitor screen's rows and pictures once the signal's orders filled.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "autoorders/autoorders.h"
#include "autoorders/records.h"
#include "basekit/screenmsg.h"
#include "basekit/window_messages.h"
#include "core/diagnostics/end_to_end_watch.h"
#include "core/diagnostics/thread_windows.h"
#include "core/diagnostics/watch_lines.h"
#include "core/mainframe/mainframe.h"
#include "core/mdi/mdi_client.h"
#include "core/protocol/window_messages.h"
#include "dock.h"
#include "formulaui/manager.h"
#include "labctl/tivatlchart.h"
#include "plotwindows/chartscreen.h"
#include "plotwindows/alerts.h"
#include "plotwindows/charttoolbar.h"
#include "plotwindows/chartwindow.h"
#include "plotwindows/systemorderman.h"
#include "platform/testing/capture.h"
#include "signalmonitor/grids.h"
#include "signalmonitor/panes.h"
#include "signalmonitor/systemmonitor.h"
#include "stratengine/settings.h"
#include "symboltable/symboltable.h"

namespace {

constexpr UINT_PTR kStrategyTimer = 1;
constexpr UINT kStrategyTickMs = 100;
constexpr int kChartTicks = 300;     // 30 s for the chart's bars
constexpr int kSignalTicks = 1500;   // 150 s for the entry's and the exit's fills
// The price kind of the strategy's entry and exit orders: the upper limit price for a buy,
// the lower for a sell ("上/下限价"). It takes the best prices of the other side at once, as
// a market order would; the exchange of the watched futures offers no market kind (7).
constexpr int32_t kRoadPriceKind = 8;

// The delivered test signal: long on the first bar after the bars of the load (their count,
// the chart's request count, is written in), out three bars later, once. A bar's number stays
// what it is when the chart calculates its bars again, so the entry does too. The chart
// shows one-tick bars, so that each real-time tick is a bar.
constexpr int kRoadTicks = 1;
std::string RoadSignalText(long nLoaded) {
  char text[320];
  std::snprintf(text, sizeof text,
                "If Index > %ld.5 And MarketPosition < 0.5 And TotalTrades < 0.5 Then Buy(\"RoadEntry\", AtMarket);\r\n"
                "If MarketPosition > 0.5 And BarsSinceEntry > 2.5 Then ExitLong(\"RoadExit\", AtMarket);\r\n",
                nLoaded > 0 ? nLoaded - 1 : 0);
  return text;
}

using watchlines::EnvironmentText;
using watchlines::TrailingTrimmed;

std::string& WatchFileName() {
  static std::string file;
  return file;
}

void Line(const std::string& line) {
  if (!WatchFileName().empty()) watchlines::AppendLine(WatchFileName(), line);
}

// The manager's order traffic: frames' answers and the trade notices it takes.
void WatchTraffic(UINT nMessage, int nValue1, int nValue2, int nValue3, int nSeq) {
  char text[160];
  if (nMessage == WM_TIV_SEND_INTEGRATION_ORDER)
    std::snprintf(text, sizeof text, "strategy-order %u signal=%d answer=%d", nMessage, nValue1, nValue2);
  else
    std::snprintf(text, sizeof text, "strategy-trade %u kind=%d tr=%d result=%d seq=%d", nMessage, nValue1, nValue2,
                  nValue3, nSeq);
  Line(text);
}

}  // namespace

// What a monitor notice of the strategy order manager shows, as one watch line: the notice
// code, the signal number, type and status, the filled quantity. Only those fields: the
// record's account and password never reach the line.
std::string StrategyNoticeLine(UINT nCode, const RISE_SIGNAL_INFO* pRecord) {
  char text[160];
  if (pRecord == nullptr) {
    std::snprintf(text, sizeof text, "strategy-notice %u", nCode);
    return text;
  }
  std::snprintf(text, sizeof text, "strategy-notice %u signal=%d type=%d status=%d filled=%d qty=%d", nCode,
                pRecord->Detail.SignalSeq, pRecord->Detail.SignalType, pRecord->Detail.Status,
                pRecord->FilledQuantity, pRecord->Detail.Quantity);
  return text;
}

namespace {

// The signals whose orders filled whole (status 13), by signal number: their types.
std::map<int, int>& FilledSignals() {
  static std::map<int, int> filled;
  return filled;
}

// The watch's own monitor: one line per notice.
class CRoadMonitor : public CIFSystemMonitor {
 public:
  LRESULT OnSystemRiseSignalInfo(WPARAM wParam, LPARAM) override { return Notice(kNoticeRiseSignal, wParam); }
  LRESULT OnAcceptOrder(WPARAM wParam, LPARAM) override { return Notice(kNoticeAcceptOrder, wParam); }
  LRESULT OnSystemDelete(WPARAM wParam, LPARAM) override { return Notice(kNoticeSystemDelete, wParam); }
  LRESULT OnSystemPositionString(WPARAM, LPARAM) override {
    Line(StrategyNoticeLine(kNoticeSystemPosition, nullptr));
    return 0;
  }
  LRESULT OnSystemModify(WPARAM wParam, LPARAM) override { return Notice(kNoticeSystemModify, wParam); }
  LRESULT OnAddOrderMsg(WPARAM, LPARAM) override {
    Line(StrategyNoticeLine(kNoticeOrderMessage, nullptr));
    return 0;
  }

 private:
  static LRESULT Notice(UINT nCode, WPARAM wParam) {
    const auto* pRecord = reinterpret_cast<const RISE_SIGNAL_INFO*>(wParam);
    Line(StrategyNoticeLine(nCode, pRecord));
    if (pRecord != nullptr && pRecord->Detail.Status == 13 && pRecord->Detail.SignalSeq > 0)
      FilledSignals()[pRecord->Detail.SignalSeq] = pRecord->Detail.SignalType;
    return 0;
  }
};

// The text of a grid's cell; empty for none.
std::string CellText(CUGCtrl& grid, int col, LONG row) {
  CString text;
  grid.QuickGetText(col, row, &text);
  return std::string(text.GetString());
}

// The chart's canvas window under the screen, found by its class name (the chart library is
// loaded by file name, its classes are not linked here).
HWND FindCanvas(HWND hScreen) {
  struct Walk {
    static BOOL CALLBACK Visit(HWND hwnd, LPARAM lParam) {
      CWnd* p = CWnd::FromHandlePermanent(hwnd);
      if (p == nullptr || std::strcmp(p->GetRuntimeClass()->m_lpszClassName, "CCanvas") != 0) return TRUE;
      *reinterpret_cast<HWND*>(lParam) = hwnd;
      return FALSE;
    }
  };
  HWND found = nullptr;
  ::EnumChildWindows(hScreen, Walk::Visit, reinterpret_cast<LPARAM>(&found));
  return found;
}

// Opens the strategy chart on the instrument, waits for its bars, then stores the signal,
// registers the monitor and applies the strategy to the chart with given trade settings.
// Then it waits for the entry's and the exit's orders to fill (in alert mode pressing the
// alert window's order button for each), pictures the chart, opens the monitor screen
// (6002) and writes its rows and pictures its tabs.
class CStrategyRoadWnd : public CWnd {
 public:
  CStrategyRoadWnd(CMainFrame* pFrame, std::string strategy, std::string code, std::string shots, bool bAlert)
      : m_pFrame(pFrame),
        m_strategy(std::move(strategy)),
        m_code(std::move(code)),
        m_shots(std::move(shots)),
        m_bAlert(bAlert) {}

  // Waits for the file "strategy-go" in the folder first (the connection's first quotes in).
  bool Start() {
    m_go = m_shots + "/strategy-go";
    if (!CreateEx(0, AfxRegisterWndClass(0), "strategy road", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr)) return false;
    Line("strategy-waiting");
    SetTimer(kStrategyTimer, kStrategyTickMs, nullptr);
    return true;
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIMER && wParam == kStrategyTimer) {
      Step();
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }

 private:
  enum { kWaitGo = -1, kWaitBars = 0, kWaitTickBars = 1, kRunning = 2, kEnded = 3 };

  void OpenChart() {
    int detail[2] = {1, 6001};
    MAINFRAME_REQUEST request{18, nullptr, detail};
    m_pFrame->SendMessage(WM_TIV_MAINFRAME_REQUEST, 0, reinterpret_cast<LPARAM>(&request));
    m_pFrame->SendMessage(WM_TIV_OPEN_SCREEN, 6001, 0);
    auto* chart = DYNAMIC_DOWNCAST(plotwindows::CStratlabChart, ActiveScreen());
    const CODE_TABLE* pCode = CCodeTableMan::GetCodeRecord(m_code.c_str());
    if (chart == nullptr || pCode == nullptr) {
      Line("strategy-chart " + m_code + " refused: no chart screen or no such instrument");
      return;
    }
    const std::string exchange = TrailingTrimmed(pCode->szExchangeId, sizeof pCode->szExchangeId);
    const char* texts[2] = {m_code.c_str(), exchange.c_str()};
    struct {
      int32_t kind;
      const void* data;
    } start{1002, texts};
    chart->SendMessage(WM_TIV_INIT_SCREEN, 0, reinterpret_cast<LPARAM>(&start));
    m_hChart = chart->GetSafeHwnd();
    Line("strategy-chart opened " + exchange + ":" + m_code);
  }

  CScreenBase* ActiveScreen() {
    CDockStation* station = m_pFrame->GetMDIClient() != nullptr ? m_pFrame->GetMDIClient()->GetCurrentStation() : nullptr;
    return station != nullptr ? station->GetActiveScreenBase() : nullptr;
  }

  // The road cannot go on: the reason, then the end line the road waits for.
  void End(const std::string& line) {
    Line(line);
    Line("strategy-done incomplete");
    m_step = kEnded;
    KillTimer(kStrategyTimer);
  }

  void Step() {
    switch (m_step) {
      case kWaitGo:
        if (::GetFileAttributes(m_go.c_str()) == INVALID_FILE_ATTRIBUTES) return;
        ::DeleteFile(m_go.c_str());
        m_step = kWaitBars;
        OpenChart();
        return;
      case kWaitBars:
      case kWaitTickBars:
        WaitForBars();
        return;
      case kRunning:
        WatchSignals();
        return;
      default:
        return;
    }
  }

  // Once the chart shows its series: the tick period as the toolbar sets it (the number in
  // its tick box, then its tick button), and once that is loaded the strategy.
  void WaitForBars() {
    auto* chart = ::IsWindow(m_hChart) ? DYNAMIC_DOWNCAST(plotwindows::CStratlabChart, CWnd::FromHandlePermanent(m_hChart))
                                       : nullptr;
    CTivChartWindow* window = chart != nullptr ? chart->GetChartWindow() : nullptr;
    ITivATLChart* object = window != nullptr ? window->GetATLChart() : nullptr;
    const long series = object != nullptr ? static_cast<long>(object->GetStockCnt()) : 0;
    const long waiting = object != nullptr ? static_cast<long>(object->GetResponseWaitMode()) : 1;
    int kind = -1, period = 0;
    if (object != nullptr) window->GetCurrentPeriod(kind, period);
    if (series <= 0 || waiting != 0 || (m_step == kWaitTickBars && (kind != 0 || period != kRoadTicks))) {
      if (++m_ticks > kChartTicks || chart == nullptr) End("strategy-chart has no bars");
      return;
    }
    if (m_step == kWaitBars) {
      Line("strategy-chart series=" + std::to_string(series) + " period=" + std::to_string(kind) + ":" +
           std::to_string(period));
      auto* bar = dynamic_cast<CTivChartControlToolBar*>(window->GetToolBar());
      if (bar == nullptr) {
        End("strategy-chart has no toolbar");
        return;
      }
      bar->SetTickPeriod(kRoadTicks);
      window->SendMessage(WM_COMMAND, kChartCmdTick, 0);
      m_step = kWaitTickBars;
      m_ticks = 0;
      return;
    }
    LONG requestKind = 0, count = 0, start = 0, end = 0;
    object->GetRequestPeriod(&requestKind, &count, &start, &end);
    Line("strategy-chart period=" + std::to_string(kind) + ":" + std::to_string(period) + " count=" + std::to_string(count));
    const CString path = StoreSignal(count);
    static CRoadMonitor s_monitor;  // registered for the rest of the process
    CSystemOrderMan::AddIFMonitor(&s_monitor);
    CSystemOrderManEX::SetTrafficObserver(&WatchTraffic);
    Line(std::string("strategy-monitor registered manager=") + (CSystemOrderManEX::GetInstance() ? "1" : "0"));
    if (path.IsEmpty() || !Apply(path)) {
      End("strategy-applied nothing");
      return;
    }
    m_step = kRunning;
    m_ticks = 0;
  }

  // The delivered signal in the demo folder of the signals' folder, written through the
  // formula manager; its path, empty when it could not be stored.
  CString StoreSignal(long nLoaded) {
    CString base = CFormulaManager::GetExcuteDirectory();
    if (base.IsEmpty()) base = ".";
    CString folder = base + CFormulaManager::GetFormulaPath(KIND_SIGNAL);
    folder.TrimRight('\\');
    folder += "\\demo";
    // Each level of the folder below the program folder, as far as it is missing.
    for (int at = base.GetLength() + 1; at > 0 && at <= folder.GetLength(); ++at)
      if (at == folder.GetLength() || folder[at] == '\\') ::CreateDirectory(folder.Left(at), nullptr);
    auto* info = new _FORMULA_BASICINFO;
    info->kind = KIND_SIGNAL;
    info->name = m_strategy.c_str();
    info->path = folder + "\\" + info->name + CFormulaManager::GetFormulaDotExtension(KIND_SIGNAL);
    CFormulaManager manager;
    manager.LoadNewFormula(info);
    int result = -1;
    if (FormulaBody* body = CFormulaManager::GetFormulaBody(info)) {
      CString text(RoadSignalText(nLoaded).c_str());
      CFormulaManager::SecurityTempSet(text, 1);
      body->text = text;
      result = manager.SaveFormula(info);
    }
    Line("strategy-formula " + m_strategy + " stored=" + std::to_string(result));
    const CString path = result == 0 ? info->path : CString();
    CFormulaManager::DeleteFormulaPointer(info, TRUE);
    return path;
  }

  // The stored signal applied to the chart's canvas: automatic or alert orders of one lot
  // for the signed-in account, whose saved password the canvas takes from its host.
  bool Apply(const CString& path) {
    HWND hCanvas = ::IsWindow(m_hChart) ? FindCanvas(m_hChart) : nullptr;
    const std::string account = TrailingTrimmed(m_pFrame->m_LoginInfo.szID, sizeof m_pFrame->m_LoginInfo.szID);
    SYSTRADE_APPLY_REQUEST request;
    std::memset(&request, 0, sizeof request);
    if (hCanvas == nullptr || account.empty() || account.size() >= sizeof request.Account ||
        m_strategy.size() >= sizeof request.FormulaName || static_cast<size_t>(path.GetLength()) >= sizeof request.FormulaPath) {
      Line(std::string("strategy-applied refused: ") + (hCanvas == nullptr ? "no canvas" : "no account"));
      return false;
    }
    std::memcpy(request.FormulaName, m_strategy.data(), m_strategy.size());
    std::memcpy(request.FormulaPath, path.GetString(), static_cast<size_t>(path.GetLength()));
    request.FormulaKind = KIND_SIGNAL;
    request.Excute = m_bAlert ? 1 : 2;
    request.EnterPrice = kRoadPriceKind;
    request.ExitPrice = kRoadPriceKind;
    request.Quantity = 1;
    std::memcpy(request.Account, account.data(), account.size());
    const LRESULT applied = ::SendMessage(hCanvas, WM_CANVAS_APPLY_STRATEGY, 0, reinterpret_cast<LPARAM>(&request));
    char text[96];
    std::snprintf(text, sizeof text, "strategy-applied mode=%d price=%d qty=1 result=%d", request.Excute,
                  kRoadPriceKind, static_cast<int>(applied));
    Line(text);
    return applied == 1;
  }

  // Until the entry's and the exit's orders filled: in alert mode the alert window's order
  // button for each signal it shows.
  void WatchSignals() {
    if (m_bAlert) WatchAlert();
    bool entry = false, exit = false;
    for (const auto& [seq, type] : FilledSignals()) {
      entry = entry || type == 1;
      exit = exit || type == 2;
    }
    if (entry && exit && m_hAlert == nullptr)
      Finish(true);
    else if (++m_ticks > kSignalTicks)
      Finish(false);
  }

  void WatchAlert() {
    if (m_hAlert != nullptr) {
      if (::IsWindow(m_hAlert) && ::IsWindowVisible(m_hAlert)) return;
      m_hAlert = nullptr;
      Line("strategy-alert closed");
      return;
    }
    for (CSysAlertDlg* p : FindThreadWindows<CSysAlertDlg>()) {
      if (!::IsWindowVisible(p->GetSafeHwnd()) || p->GetRowCount() <= 0 || p->GetSelectedRow() < 0) continue;
      m_hAlert = p->GetSafeHwnd();
      ++m_nAlerts;
      Line("strategy-alert shown rows=" + std::to_string(p->GetRowCount()));
      Shot(m_nAlerts == 1 ? "alert-window" : "alert-window-exit", m_hAlert);
      // The order button ("下单"), as a click on it sends it.
      CWnd* button = p->GetDlgItem(IDOK);
      CString caption;
      if (button != nullptr) button->GetWindowText(caption);
      Line(std::string("strategy-alert pressed ") + caption.GetString());
      p->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                     reinterpret_cast<LPARAM>(button != nullptr ? button->GetSafeHwnd() : nullptr));
      return;
    }
  }

  void Shot(const std::string& name, HWND hWnd) {
    if (m_shots.empty() || hWnd == nullptr) return;
    const bool ok = platform::test::CaptureWindowToPng(hWnd, m_shots + "/" + name + ".png");
    Line("strategy-screenshot " + name + (ok ? " ok" : " failed"));
  }

  // The chart with its signals, then the monitor screen opened again: its signal and order
  // rows (every cell but the account's) and a picture of each tab.
  void Finish(bool bFilled) {
    m_step = kEnded;
    KillTimer(kStrategyTimer);
    if (auto* chart = ::IsWindow(m_hChart) ? DYNAMIC_DOWNCAST(plotwindows::CStratlabChart, CWnd::FromHandlePermanent(m_hChart))
                                           : nullptr) {
      if (CTivChartWindow* window = chart->GetChartWindow())
        Line("strategy-chart live updates=" + std::to_string(window->GetLiveUpdateCount()));
      Shot("strategy-chart", m_hChart);
    }
    m_pFrame->SendMessage(WM_TIV_OPEN_SCREEN, 6002, 0);
    auto* monitor = dynamic_cast<CSystemMonitor*>(ActiveScreen());
    if (monitor == nullptr || monitor->GetInfoPane() == nullptr || monitor->GetOrderPane() == nullptr) {
      Line("strategy-monitor-screen opened nothing");
    } else {
      Line("strategy-monitor-screen opened CSystemMonitor");
      CSignalInfoWnd* info = monitor->GetInfoPane();
      CSignalOrderWnd* orders = monitor->GetOrderPane();
      info->SelectTab(1);
      WriteRows("strategy-monitor-signal", info->m_SignalGrid);
      WriteRows("strategy-monitor-order", orders->m_Grid);
      Shot("monitor-signals", monitor->GetSafeHwnd());
      const char* names[3] = {"monitor-orders-all", "monitor-orders-filled", "monitor-orders-unfilled"};
      for (int tab = 0; tab < 3; ++tab) {
        info->SelectTab(tab == 0 ? 1 : (tab == 1 ? 2 : 0));
        orders->SetSelectedTab(tab);
        orders->SendMessage(WM_TIV_TAB_SELCHANGED, kIdPaneTab, 0);
        Line("strategy-monitor-tab " + std::to_string(tab) + " rows=" + std::to_string(orders->m_Grid.GetNumberRows()));
        Shot(names[tab], monitor->GetSafeHwnd());
      }
      orders->SetSelectedTab(0);
      orders->SendMessage(WM_TIV_TAB_SELCHANGED, kIdPaneTab, 0);
    }
    Line(bFilled ? "strategy-done" : "strategy-done incomplete");
  }

  // One line a row: the cells joined by '|', the account column's left out.
  static void WriteRows(const char* prefix, CUGCtrl& grid) {
    int accountCol = -1;
    for (int c = 0; c < grid.GetNumberCols(); ++c)
      if (CellText(grid, c, -1) == "账号") accountCol = c;
    for (LONG r = 0; r < grid.GetNumberRows(); ++r) {
      std::string line = std::string(prefix) + " ";
      for (int c = 0; c < grid.GetNumberCols(); ++c) {
        if (c == accountCol) continue;
        line += "|" + CellText(grid, c, r);
      }
      Line(line);
    }
  }

  CMainFrame* m_pFrame;
  std::string m_strategy;
  std::string m_code;
  std::string m_shots;
  bool m_bAlert;
  std::string m_go;
  HWND m_hChart = nullptr;
  HWND m_hAlert = nullptr;
  int m_nAlerts = 0;
  int m_step = kWaitGo;
  int m_ticks = 0;
};

}  // namespace

void E2EWatchStartStrategy(CMainFrame* pFrame, const std::string& file) {
  const std::string strategy = EnvironmentText("TERMINAL_WATCH_STRATEGY");
  if (strategy.empty() || pFrame == nullptr) return;
  WatchFileName() = file;
  // A name is a file name of the signals' folder: letters, digits and '_' only.
  for (char c : strategy)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') {
      Line("strategy refused: not a formula name");
      return;
    }
  std::string code = EnvironmentText("TERMINAL_WATCH_INSTRUMENT");
  if (size_t colon = code.find(':'); colon != std::string::npos) code = code.substr(colon + 1);
  static CStrategyRoadWnd* s_pRoad = nullptr;  // lives as long as the process
  if (s_pRoad != nullptr) return;
  std::string folder = EnvironmentText("TERMINAL_WATCH_SHOTS");
  if (folder.empty()) {
    const size_t slash = file.find_last_of("/\\");
    folder = slash == std::string::npos ? std::string(".") : file.substr(0, slash);
  }
  s_pRoad = new CStrategyRoadWnd(pFrame, strategy, code, folder, EnvironmentText("TERMINAL_WATCH_STRATEGY_MODE") == "alert");
  if (!s_pRoad->Start()) Line("strategy refused: no window");
}
