// The strategy driver of the end-to-end watch: the strategy chart screen on the watched
// instrument, the delivered test signal stored through the formula manager, and one watch
// line for each notice the strategy order manager gives its monitors, each answer of its
// order frames and each trade notice that reaches it.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "autoorders/autoorders.h"
#include "autoorders/records.h"
#include "basekit/screenmsg.h"
#include "basekit/window_messages.h"
#include "core/diagnostics/end_to_end_watch.h"
#include "core/mainframe/mainframe.h"
#include "core/mdi/mdi_client.h"
#include "core/protocol/window_messages.h"
#include "dock.h"
#include "formulaui/manager.h"
#include "labctl/tivatlchart.h"
#include "plotwindows/chartscreen.h"
#include "plotwindows/chartwindow.h"
#include "plotwindows/systemorderman.h"
#include "symboltable/symboltable.h"

namespace {

constexpr UINT_PTR kStrategyTimer = 1;
constexpr UINT kStrategyTickMs = 100;
constexpr int kChartTicks = 300;  // 30 s for the chart's bars

// The delivered test signal: long on the first bar after the load, out three bars later.
constexpr const char* kRoadSignalText =
    "If LastBarOnChart And MarketPosition = 0 Then Buy(\"RoadEntry\", AtMarket);\r\n"
    "If MarketPosition = 1 And BarsSinceEntry >= 3 Then ExitLong(\"RoadExit\", AtMarket);\r\n";

std::string Env(const char* name) {
  char buffer[4096];
  DWORD n = ::GetEnvironmentVariable(name, buffer, sizeof buffer);
  return n > 0 && n < sizeof buffer ? std::string(buffer, n) : std::string();
}

std::string& WatchFileName() {
  static std::string file;
  return file;
}

void Line(const std::string& line) {
  if (WatchFileName().empty()) return;
  try {
    CFile f(WatchFileName().c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite | CFile::shareDenyNone);
    f.SeekToEnd();
    const std::string text = line + "\n";
    f.Write(text.data(), static_cast<UINT>(text.size()));
    f.Close();
  } catch (CException* e) {
    e->Delete();
  }
}

std::string Trimmed(const char* p, size_t n) {
  size_t len = strnlen(p, n);
  while (len > 0 && p[len - 1] == ' ') --len;
  return std::string(p, len);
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
    Line(StrategyNoticeLine(nCode, reinterpret_cast<const RISE_SIGNAL_INFO*>(wParam)));
    return 0;
  }
};

// Opens the strategy chart on the instrument, waits for its bars, then stores the signal,
// registers the monitor and opens the monitor screen (6002).
class CStrategyRoadWnd : public CWnd {
 public:
  CStrategyRoadWnd(CMainFrame* pFrame, std::string strategy, std::string code)
      : m_pFrame(pFrame), m_strategy(std::move(strategy)), m_code(std::move(code)) {}

  // Waits for the file "strategy-go" in the folder first (the connection's first quotes in).
  bool Start(std::string go) {
    m_go = std::move(go);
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
  void OpenChart() {
    int detail[2] = {1, 6001};
    MAINFRAME_REQUEST request{18, nullptr, detail};
    m_pFrame->SendMessage(WM_TIV_MAINFRAME_REQUEST, 0, reinterpret_cast<LPARAM>(&request));
    m_pFrame->SendMessage(WM_TIV_OPEN_SCREEN, 6001, 0);
    CDockStation* station = m_pFrame->GetMDIClient() != nullptr ? m_pFrame->GetMDIClient()->GetCurrentStation() : nullptr;
    CScreenBase* screen = station != nullptr ? station->GetActiveScreenBase() : nullptr;
    auto* chart = DYNAMIC_DOWNCAST(plotwindows::CStratlabChart, screen);
    const CODE_TABLE* pCode = CCodeTableMan::GetCodeRecord(m_code.c_str());
    if (chart == nullptr || pCode == nullptr) {
      Line("strategy-chart " + m_code + " refused: no chart screen or no such instrument");
      return;
    }
    const std::string exchange = Trimmed(pCode->szExchangeId, sizeof pCode->szExchangeId);
    const char* texts[2] = {m_code.c_str(), exchange.c_str()};
    struct {
      int32_t kind;
      const void* data;
    } start{1002, texts};
    chart->SendMessage(WM_TIV_INIT_SCREEN, 0, reinterpret_cast<LPARAM>(&start));
    m_hChart = chart->GetSafeHwnd();
    Line("strategy-chart opened " + exchange + ":" + m_code);
  }

  void Step() {
    if (m_step == -1) {
      if (::GetFileAttributes(m_go.c_str()) == INVALID_FILE_ATTRIBUTES) return;
      ::DeleteFile(m_go.c_str());
      m_step = 0;
      OpenChart();
      return;
    }
    if (m_step != 0) return;
    auto* chart = ::IsWindow(m_hChart) ? DYNAMIC_DOWNCAST(plotwindows::CStratlabChart, CWnd::FromHandlePermanent(m_hChart))
                                       : nullptr;
    CTivChartWindow* window = chart != nullptr ? chart->GetChartWindow() : nullptr;
    ITivATLChart* object = window != nullptr ? window->GetATLChart() : nullptr;
    const long bars = object != nullptr ? static_cast<long>(object->GetStockCnt()) : 0;
    if (bars <= 0) {
      if (++m_ticks > kChartTicks || chart == nullptr) {
        Line("strategy-chart has no bars");
        m_step = 1;
        KillTimer(kStrategyTimer);
      }
      return;
    }
    m_step = 1;
    KillTimer(kStrategyTimer);
    Line("strategy-chart series=" + std::to_string(bars));
    StoreSignal();
    static CRoadMonitor s_monitor;  // registered for the rest of the process
    CSystemOrderMan::AddIFMonitor(&s_monitor);
    CSystemOrderManEX::SetTrafficObserver(&WatchTraffic);
    Line(std::string("strategy-monitor registered manager=") + (CSystemOrderManEX::GetInstance() ? "1" : "0"));
    // The monitor screen of the menu beside it, as a trader opens it.
    m_pFrame->SendMessage(WM_TIV_OPEN_SCREEN, 6002, 0);
    CDockStation* station = m_pFrame->GetMDIClient() != nullptr ? m_pFrame->GetMDIClient()->GetCurrentStation() : nullptr;
    CScreenBase* screen = station != nullptr ? station->GetActiveScreenBase() : nullptr;
    Line(std::string("strategy-monitor-screen opened ") +
         (screen != nullptr ? screen->GetRuntimeClass()->m_lpszClassName : "nothing"));
  }

  // The delivered signal in the demo folder of the signals' folder, written through the
  // formula manager.
  void StoreSignal() {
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
      CString text(kRoadSignalText);
      CFormulaManager::SecurityTempSet(text, 1);
      body->text = text;
      result = manager.SaveFormula(info);
    }
    Line("strategy-formula " + m_strategy + " stored=" + std::to_string(result));
    CFormulaManager::DeleteFormulaPointer(info, TRUE);
  }

  CMainFrame* m_pFrame;
  std::string m_strategy;
  std::string m_code;
  std::string m_go;
  HWND m_hChart = nullptr;
  int m_step = -1;
  int m_ticks = 0;
};

}  // namespace

void E2EWatchStartStrategy(CMainFrame* pFrame, const std::string& file) {
  const std::string strategy = Env("TERMINAL_WATCH_STRATEGY");
  if (strategy.empty() || pFrame == nullptr) return;
  WatchFileName() = file;
  // A name is a file name of the signals' folder: letters, digits and '_' only.
  for (char c : strategy)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') {
      Line("strategy refused: not a formula name");
      return;
    }
  std::string code = Env("TERMINAL_WATCH_INSTRUMENT");
  if (size_t colon = code.find(':'); colon != std::string::npos) code = code.substr(colon + 1);
  static CStrategyRoadWnd* s_pRoad = nullptr;  // lives as long as the process
  if (s_pRoad != nullptr) return;
  s_pRoad = new CStrategyRoadWnd(pFrame, strategy, code);
  std::string folder = Env("TERMINAL_WATCH_SHOTS");
  if (folder.empty()) {
    const size_t slash = file.find_last_of("/\\");
    folder = slash == std::string::npos ? std::string(".") : file.substr(0, slash);
  }
  if (!s_pRoad->Start(folder + "/strategy-go")) Line("strategy refused: no window");
}
