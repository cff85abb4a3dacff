// The strategy driver of the end-to-end watch: the strategy chart screen given the watched
// instrument in its toolbar's code box, a delivered strategy applied from the chart toolbar's
// strategy button through the chooser and the trade settings, every step by the trader's
// input (the platform's synthetic mouse and keys where the screen shows the control, each
// seen taken before the next); one watch line for each notice the strategy order manager
// gives its monitors, each answer of its order frames and each trade notice that reaches it,
// and the monitor screen's rows and pictures once the signal's orders filled. Or, on the
// simulation chart, the strategy optimised over two inputs: the progress window and the
// optimisation report's result grid.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "autoorders/autoorders.h"
#include "autoorders/records.h"
#include "basekit/screenmsg.h"
#include "basekit/scriptchart.h"
#include "basekit/window_messages.h"
#include "roads/end_to_end_watch.h"
#include "roads/strategy_notice_line.h"
#include "roads/thread_windows.h"
#include "roads/trader_input.h"
#include "roads/watch_lines.h"
#include "core/mainframe/mainframe.h"
#include "core/mdi/mdi_client.h"
#include "core/protocol/window_messages.h"
#include "dealpad/confirm.h"
#include "dealpad/controlset.h"
#include "dealpad/ordercontrols.h"
#include "dealpad/orderwindow.h"
#include "dock.h"
#include "formulaui/manager.h"
#include "labctl/tivatlchart.h"
#include "plotwindows/chartscreen.h"
#include "plotwindows/alerts.h"
#include "plotwindows/charttoolbar.h"
#include "plotwindows/chartwindow.h"
#include "plotwindows/systemorderman.h"
#include "platform/afxcmn.h"
#include "platform/testing/capture.h"
#include "signalmonitor/grids.h"
#include "signalmonitor/panes.h"
#include "signalmonitor/systemmonitor.h"
#include "stratengine/series.h"
#include "stratengine/settings.h"
#include "support/chart_tag.h"
#include "symbolpick/codeselect.h"
#include "symboltable/symboltable.h"
#include "tablekit/ugparts.h"
#include "trade.h"
#include "widgetplus/edits.h"

namespace {

constexpr UINT_PTR kStrategyTimer = 1;
// The road's steps run on a timer of 25 ms, so that the trader's clicks and keys follow each
// other about as fast as the screen takes them.
constexpr UINT kStrategyTickMs = 25;
constexpr int kTicksPerSecond = 1000 / kStrategyTickMs;
constexpr int kChartTicks = 30 * kTicksPerSecond;     // for the chart's bars
constexpr int kSignalTicks = 150 * kTicksPerSecond;   // for the entry's and the exit's fills
constexpr int kFlatTicks = 60 * kTicksPerSecond;      // for the last orders' fills and the closing
constexpr int kReportTicks = 5 * kTicksPerSecond;     // for the report's trade list
// The positions list screen, whose rows close a position on a double click.
constexpr int kPositionsScreen = 2104;
// The price kind of the strategy's entry and exit orders: the upper limit price for a buy,
// the lower for a sell ("上/下限价"). It takes the best prices of the other side at once, as
// a market order would; the exchange of the watched futures offers no market kind (7).
constexpr int32_t kRoadPriceKind = 8;
// The sheet's price kinds left as the strategy's settings deliver them.
constexpr int32_t kDeliveredPriceKinds = -1;

// The chart shows one-tick bars, so that each real-time tick is a bar.
constexpr int kRoadTicks = 1;
// The tag the timed run gives the chart's canvas, and checks in under to read its bars.
char g_barsTag[] = "RoadBars";
constexpr int kApplyTicks = 30 * kTicksPerSecond;  // for the chooser and the trade settings
constexpr int kRowClickTicks = 1 * kTicksPerSecond;  // for a list to show the row clicked selected
constexpr int kEnableTicks = 10 * kTicksPerSecond;  // for a control shown disabled to be enabled

// Controls of the chooser, the trade settings and the input dialog, as a click reaches them.
constexpr int kChooserList = 11432;
constexpr int kInputList = 10906;
constexpr int kInputEditButton = 10905;
constexpr int kInputValue = 10542;
constexpr int kInputName = 10908;
constexpr int kQuantity = 10914;
constexpr int kRadioAlert = 11050;
constexpr int kRadioAuto = 11051;
constexpr int kEntryPriceList = 10446;
constexpr int kExitPriceList = 10492;
constexpr int kStartList = 10543;
constexpr int kStartAtEntry = 1;  // "进入信号": trading starts at the first entry signal
constexpr int kConfirmFields = 11071;
constexpr int kParameterPage = 0;
constexpr int kCostPage = 3;
constexpr int kTradePage = 5;
const char kChooserTitle[] = "策略选择";
const char kIndicatorChooserTitle[] = "指标选择";
const char kRoadIndicator[] = "MACD";  // unless TERMINAL_WATCH_STRATEGY_INDICATOR names another
const char kSheetTitle[] = "程序化交易设置 - ";
// The performance report: its tab control, the trade list's page, and the shapes of the
// summary grid (27 figures in a label and three value columns) and the trade grid.
constexpr int kReportTab = 10000;
constexpr int kReportTradePage = 1;
constexpr int kSummaryRows = 27, kSummaryCols = 4, kTradeCols = 9;
// What the road runs (TERMINAL_WATCH_STRATEGY_PERIOD, _INPUTS, _PRICE and _MINUTES): the
// chart's period, the strategy's inputs, the price kind of its orders and, for a timed run,
// how many whole minutes of bars it watches after the first live bar.
struct RoadRun {
  int periodKind = 0;  // 0 ticks, 1 minutes
  int period = kRoadTicks;
  // The inputs of the delivered moving-average cross: on one-tick bars the averages of one and
  // two ticks cross at nearly every turn of the price.
  std::vector<std::pair<std::string, std::string>> inputs{{"Fast", "1"}, {"Slow", "2"}};
  int32_t priceKind = kRoadPriceKind;
  int minutes = 0;  // 0: until the first two signals' orders filled
  // The period as the chart reports it: minutes in seconds.
  int ChartPeriod() const { return periodKind == 1 ? period * 60 : period; }
};
// The condition wizard (menu 6003): the delivered item the wizard road adds, and the controls
// of its panes as a click reaches them.
constexpr int kWizardScreen = 6003;
const char kWizardItem[] = "均线交叉";
constexpr int kWizardTree = 10003;     // the condition list's tree
constexpr int kWizardAdd = 10001;      // the item form's Add
constexpr int kWizardName = 10002;     // the final merge's strategy name
constexpr int kWizardSave = 10003;     // and its Save (the compound)
constexpr int kWizardSend = 10004;     // and its Send (the signal formula)
constexpr int kCompoundTree = 10004;   // the compound list's tree
constexpr int kFileNameEdit = 459;     // the file-name dialog's edit
constexpr int kWizardTicks = 15 * kTicksPerSecond;  // for any one step of the wizard
// The optimisation road: the simulation chart of the menu (程序化交易 → 模拟图表), the
// ranges of the strategy's two inputs as the input dialog takes them (name, minimum,
// maximum, step), the dialog's controls, the progress window's caption, and the report
// window's measure the grid is sorted by ("总盈亏", net profit).
constexpr int kSimulationChartScreen = 6012;
const char* const kOptimiseInputs[][4] = {{"Fast", "2", "5", "1"}, {"Slow", "10", "20", "5"}};
constexpr int kOptimiseCheck = 10907;
constexpr int kOptimiseMinimum = 10913;
constexpr int kOptimiseMaximum = 10718;
constexpr int kOptimiseStep = 10909;
const char kProgressCaption[] = "策略模拟执行状态";
const char kNetProfitHeading[] = "总盈亏";
constexpr int kOptimiseTicks = 90 * kTicksPerSecond;  // for the run and the report's grid
constexpr UINT kOptimiseDoneMessage = 4559;  // the run's end, sent to its canvas

using watchlines::EnvironmentText;
using watchlines::TrailingTrimmed;

std::string& WatchFileName() {
  static std::string file;
  return file;
}

void Line(const std::string& line) {
  if (!WatchFileName().empty()) watchlines::AppendLine(WatchFileName(), line);
}

// How many order frames the manager sent.
int& OrderFrames() {
  static int frames = 0;
  return frames;
}

// The signals whose order frame the manager sent and the terminal took (answer 3).
std::set<int>& OrderedSignals() {
  static std::set<int> ordered;
  return ordered;
}

// The signals the strategy raised, by signal number: their types.
std::map<int, int>& RaisedSignals() {
  static std::map<int, int> raised;
  return raised;
}

// The newest signal raised when a trade notice first told that an order's answer was lost
// with the trading link; -1 while none has.
int& RaisedBeforeLoss() {
  static int seq = -1;
  return seq;
}

// The strategy chart the road opened, whose price tag a raised signal's line gives.
HWND& RoadChart() {
  static HWND chart = nullptr;
  return chart;
}

// The current price the chart's price tag shows: the main series' price master.
double ChartCurrentPrice() {
  auto* chart = ::IsWindow(RoadChart()) ? DYNAMIC_DOWNCAST(plotwindows::CStratlabChart, CWnd::FromHandlePermanent(RoadChart()))
                                        : nullptr;
  CTivChartWindow* window = chart != nullptr ? chart->GetChartWindow() : nullptr;
  ITivATLChart* object = window != nullptr ? window->GetATLChart() : nullptr;
  if (object == nullptr) return 0;
  PRICE_MASTER master{};
  object->GetMainPriceMaster(reinterpret_cast<LONG_PTR>(&master), 0);
  return master.price;
}

// The manager's order traffic: frames' answers and the trade notices it takes.
void WatchTraffic(UINT nMessage, int nValue1, int nValue2, int nValue3, int nSeq) {
  char text[160];
  if (nMessage == WM_TIV_SEND_INTEGRATION_ORDER) {
    ++OrderFrames();
    if (nValue2 == 3) OrderedSignals().insert(nValue1);
    std::snprintf(text, sizeof text, "strategy-order %u signal=%d answer=%d", nMessage, nValue1, nValue2);
  } else {
    if (nValue3 < 0 && RaisedBeforeLoss() < 0)
      RaisedBeforeLoss() = RaisedSignals().empty() ? 0 : RaisedSignals().rbegin()->first;
    std::snprintf(text, sizeof text, "strategy-trade %u kind=%d tr=%d result=%d seq=%d", nMessage, nValue1, nValue2,
                  nValue3, nSeq);
  }
  Line(text);
}

// The signals whose orders filled whole (status 13), by signal number: their types.
std::map<int, int>& FilledSignals() {
  static std::map<int, int> filled;
  return filled;
}

// The signals whose orders ended without a fill (refused or cancelled): they move no lots.
std::set<int>& UnfilledSignals() {
  static std::set<int> ended;
  return ended;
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
    if (pRecord == nullptr || pRecord->Detail.SignalSeq <= 0) return 0;
    if (nCode == kNoticeRiseSignal) {
      RaisedSignals()[pRecord->Detail.SignalSeq] = pRecord->Detail.SignalType;
      // The manager prices the signal's order right after this notice, at what the chart shows.
      char text[200];
      std::snprintf(text, sizeof text, "strategy-signal signal=%d type=%d time=%.2f price=%.10g current=%.10g",
                    pRecord->Detail.SignalSeq, pRecord->Detail.SignalType, pRecord->SignalTime, pRecord->SignalPrice,
                    ChartCurrentPrice());
      Line(text);
    }
    const int status = pRecord->Detail.Status;
    if (status == kSignalFilled)
      FilledSignals()[pRecord->Detail.SignalSeq] = pRecord->Detail.SignalType;
    else if (status == kSignalRefused || status == kSignalCancelled || status == kSignalRefusedAfterCancel)
      UnfilledSignals().insert(pRecord->Detail.SignalSeq);
    return 0;
  }
};

// The chart's read interface for the timed run, once checked in under the canvas's tag: the
// main series' appends and the chart's signals as its canvas tells them.
class CBarReader : public IScriptChart {
 public:
  void OnBarAppended(int nDataNo) override {
    if (nDataNo == 1) ++m_nAppended;
  }
  void SetExportChart(int, IExportChart* pExport) override { m_pExport = pExport; }
  void OnChartClosed() override { m_pExport = nullptr; }
  void OnRiseIncompleteSignal(CPtrArray*) override {}
  void OnRiseSignal(const SPOT_CHART_SIGNAL* pSignal) override {
    if (pSignal == nullptr) return;
    char text[200];
    std::snprintf(text, sizeof text, "strategy-chart-signal type=%d kind=%d time=%lld price=%.10g", pSignal->signalKind,
                  pSignal->signalType, static_cast<long long>(pSignal->dateTime), pSignal->price);
    Line(text);
  }
  IExportChart* Data() const { return m_pExport; }
  int Appended() const { return m_nAppended; }

  // The main series' bars: how many, and the newest's date and time (-1 without one).
  int BarCount() const {
    int n = 0;
    while (m_pExport != nullptr && n < 1000000 && m_pExport->GetDate(1, n) >= 0) ++n;
    return n;
  }
  std::string BarText(int nBarsAgo) const {
    if (m_pExport == nullptr) return "none";
    return std::to_string(m_pExport->GetDate(1, nBarsAgo)) + " " + std::to_string(m_pExport->GetTime(1, nBarsAgo));
  }
  // The bar's start in minutes (the date's days as 1440 minutes each, enough within a month).
  long long BarMinute(int nBarsAgo) const {
    if (m_pExport == nullptr) return -1;
    const long long date = m_pExport->GetDate(1, nBarsAgo), time = m_pExport->GetTime(1, nBarsAgo);
    if (date < 0 || time < 0) return -1;
    const long long hhmm = time / 1000000;
    return date * 1440 + hhmm / 100 * 60 + hhmm % 100;
  }

 private:
  IExportChart* m_pExport = nullptr;
  int m_nAppended = 0;
};

// The text of a grid's cell; empty for none.
std::string CellText(CUGCtrl& grid, int col, LONG row) {
  CString text;
  grid.QuickGetText(col, row, &text);
  return std::string(text.GetString());
}

std::string WindowText(HWND hWnd) {
  char text[256] = {};
  ::GetWindowText(hWnd, text, sizeof text);
  return text;
}

// The first visible window of that control id under the window, else the first hidden one.
HWND Descendant(HWND hParent, int nId) {
  struct Search {
    int id;
    HWND visible = nullptr, hidden = nullptr;
    static BOOL CALLBACK Visit(HWND hwnd, LPARAM lParam) {
      auto* self = reinterpret_cast<Search*>(lParam);
      if (::GetDlgCtrlID(hwnd) != self->id) return TRUE;
      if (::IsWindowVisible(hwnd)) {
        self->visible = hwnd;
        return FALSE;
      }
      if (self->hidden == nullptr) self->hidden = hwnd;
      return TRUE;
    }
  } search{nId};
  ::EnumChildWindows(hParent, Search::Visit, reinterpret_cast<LPARAM>(&search));
  return search.visible != nullptr ? search.visible : search.hidden;
}

// The texts of a window's children, joined by blanks (what a message box says).
std::string ChildTexts(HWND hWnd) {
  struct Walk {
    static BOOL CALLBACK Visit(HWND hwnd, LPARAM lParam) {
      const std::string text = WindowText(hwnd);
      if (!text.empty()) *reinterpret_cast<std::string*>(lParam) += " " + text;
      return TRUE;
    }
  };
  std::string texts;
  ::EnumChildWindows(hWnd, Walk::Visit, reinterpret_cast<LPARAM>(&texts));
  return texts;
}

// The property sheet among a dialog's children: the one that answers its current page.
HWND PagesOf(HWND hDialog) {
  for (HWND child = ::GetWindow(hDialog, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT))
    if (::SendMessage(child, PSM_GETCURRENTPAGEHWND, 0, 0) != 0) return child;
  return nullptr;
}

// The first window under hParent (itself included) whose class is named so.
HWND DescendantOfClass(HWND hParent, const char* pszClass) {
  struct Search {
    const char* name;
    HWND found = nullptr;
    static bool Is(HWND hwnd, const char* name) {
      CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
      return wnd != nullptr && std::strcmp(wnd->GetRuntimeClass()->m_lpszClassName, name) == 0;
    }
    static BOOL CALLBACK Visit(HWND hwnd, LPARAM lParam) {
      auto* self = reinterpret_cast<Search*>(lParam);
      if (!Is(hwnd, self->name)) return TRUE;
      self->found = hwnd;
      return FALSE;
    }
  } search{pszClass};
  if (Search::Is(hParent, pszClass)) return hParent;
  ::EnumChildWindows(hParent, Search::Visit, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The grids under a window.
std::vector<CUGCtrl*> GridsUnder(HWND hParent) {
  struct Walk {
    static BOOL CALLBACK Visit(HWND hwnd, LPARAM lParam) {
      if (auto* grid = dynamic_cast<CUGCtrl*>(CWnd::FromHandlePermanent(hwnd)))
        reinterpret_cast<std::vector<CUGCtrl*>*>(lParam)->push_back(grid);
      return TRUE;
    }
  };
  std::vector<CUGCtrl*> grids;
  ::EnumChildWindows(hParent, Walk::Visit, reinterpret_cast<LPARAM>(&grids));
  return grids;
}

// A figure as a report cell shows it ("1,234.5", "-20"); digits gets the decimals shown.
double Figure(const std::string& text, int* digits) {
  std::string plain;
  for (char c : text)
    if (c != ',' && c != ' ') plain += c;
  if (const size_t dot = plain.find('.'); dot != std::string::npos && digits != nullptr)
    *digits = std::max(*digits, static_cast<int>(plain.size() - dot - 1));
  return std::strtod(plain.c_str(), nullptr);
}

// The list's row of that name, or -1.
int RowNamed(HWND hList, const char* pszName) {
  LVFINDINFOA find{};
  find.flags = LVFI_STRING;
  find.psz = pszName;
  return static_cast<int>(::SendMessage(hList, LVM_FINDITEMA, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)));
}

// The row clicked with the mouse where the list shows it. A row scrolled out of view is
// reached as the trader reaches it: a click on the top row shown (its index in *pFrom), then,
// once the list holds the focus, the arrow keys to it, which select it and scroll it into
// view. False when the screen shows no row of the list.
bool ClickRow(HWND hList, int nRow, int* pFrom) {
  *pFrom = -1;
  RECT rc{};
  rc.left = LVIR_LABEL;
  if (::SendMessage(hList, LVM_GETITEMRECT, static_cast<WPARAM>(nRow), reinterpret_cast<LPARAM>(&rc)) != 0 &&
      traderinput::ClickIn(hList, POINT{rc.left + 4, (rc.top + rc.bottom) / 2}))
    return true;
  const int top = static_cast<int>(::SendMessage(hList, LVM_GETTOPINDEX, 0, 0));
  RECT first{};
  first.left = LVIR_LABEL;
  if (top < 0 || ::SendMessage(hList, LVM_GETITEMRECT, static_cast<WPARAM>(top), reinterpret_cast<LPARAM>(&first)) == 0 ||
      !traderinput::ClickIn(hList, POINT{first.left + 4, (first.top + first.bottom) / 2}))
    return false;
  *pFrom = top;
  return true;
}

// The edit of a combo box that takes typing, or null.
HWND EditOf(HWND hCombo) {
  for (HWND child = hCombo != nullptr ? ::GetWindow(hCombo, GW_CHILD) : nullptr; child != nullptr;
       child = ::GetWindow(child, GW_HWNDNEXT)) {
    char name[32] = {};
    ::GetClassName(child, name, sizeof name);
    if (::strcasecmp(name, "Edit") == 0) return child;
  }
  return nullptr;
}

// Whether the window's object is of the named class or derives from it.
bool IsOfClass(HWND hWnd, const char* pszClass) {
  CWnd* wnd = CWnd::FromHandlePermanent(hWnd);
  for (CRuntimeClass* c = wnd != nullptr ? wnd->GetRuntimeClass() : nullptr; c != nullptr; c = c->m_pBaseClass)
    if (std::strcmp(c->m_lpszClassName, pszClass) == 0) return true;
  return false;
}

// The first window under hParent of the named class (or one derived from it).
HWND DescendantOfKind(HWND hParent, const char* pszClass) {
  struct Search {
    const char* name;
    HWND found = nullptr;
    static BOOL CALLBACK Visit(HWND hwnd, LPARAM lParam) {
      auto* self = reinterpret_cast<Search*>(lParam);
      if (!IsOfClass(hwnd, self->name)) return TRUE;
      self->found = hwnd;
      return FALSE;
    }
  } search{pszClass};
  ::EnumChildWindows(hParent, Search::Visit, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The tree item of that text, depth first; null when there is none.
HTREEITEM TreeItemNamed(HWND hTree, HTREEITEM hFirst, const char* pszText) {
  for (HTREEITEM item = hFirst; item != nullptr;
       item = reinterpret_cast<HTREEITEM>(::SendMessage(hTree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)))) {
    char text[260] = {};
    TVITEMA tv{};
    tv.mask = TVIF_TEXT;
    tv.hItem = item;
    tv.pszText = text;
    tv.cchTextMax = sizeof text;
    ::SendMessage(hTree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
    if (std::strcmp(text, pszText) == 0) return item;
    const auto child = reinterpret_cast<HTREEITEM>(::SendMessage(hTree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item)));
    if (HTREEITEM found = child != nullptr ? TreeItemNamed(hTree, child, pszText) : nullptr) return found;
  }
  return nullptr;
}
HTREEITEM TreeItemNamed(HWND hTree, const char* pszText) {
  return TreeItemNamed(hTree, reinterpret_cast<HTREEITEM>(::SendMessage(hTree, TVM_GETNEXTITEM, TVGN_ROOT, 0)), pszText);
}

// Why a control cannot take the trader's click: missing, disabled or not where the screen shows it.
std::string Unpressable(HWND hControl) {
  if (hControl == nullptr || !::IsWindow(hControl)) return "no such control";
  if (!::IsWindowEnabled(hControl)) return "disabled";
  return "not shown";
}

// Opens the strategy chart, types the instrument and the period into its toolbar, waits for
// its bars, registers the monitor and applies the strategy from the toolbar's strategy
// button: the chooser, then the trade settings with the inputs, one lot, the order mode and
// the price kinds. Then it waits for the first two signals' orders to fill (in alert mode
// pressing the alert window's order button for each), reads the performance report from the
// toolbar's performance button, pictures the
// chart and closes it, closes the lots the strategy still holds from the positions list, opens
// the monitor screen (6002) and writes its rows and pictures its tabs.
class CStrategyRoadWnd : public CWnd {
 public:
  // A wizard formula named first is sent and applied in alert mode, its chart closed, and the
  // strategy's road follows in its own mode.
  CStrategyRoadWnd(CMainFrame* pFrame, std::string strategy, std::string code, std::string shots, bool bAlert,
                   bool bWizard, bool bOptimise, std::string wizardFirst = std::string())
      : m_pFrame(pFrame),
        m_strategy(std::move(strategy)),
        m_code(std::move(code)),
        m_shots(std::move(shots)),
        m_bAlert(bAlert),
        m_bWizard(bWizard),
        m_bOptimise(bOptimise) {
    if (!wizardFirst.empty()) {
      m_then = std::move(m_strategy);
      m_bThenAlert = m_bAlert;
      m_strategy = std::move(wizardFirst);
      m_bWizard = true;
      m_bAlert = true;
    }
  }
  ~CStrategyRoadWnd() override {
    if (m_hHook != nullptr) ::UnhookWindowsHookEx(m_hHook);
    if (m_hSendHook != nullptr) ::UnhookWindowsHookEx(m_hSendHook);
  }

  // The indicator the chart's indicator chooser picks before the strategy.
  void SetIndicator(std::string name) { m_indicator = std::move(name); }
  void SetRun(RoadRun run) { m_run = std::move(run); }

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
  enum {
    kWaitGo = -1,
    kWaitBars = 0,
    kWaitTickBars = 1,
    kApplying = 2,
    kRunning = 3,
    kEnded = 4,
    kFlattening = 5,
    kWizard = 6,
    kOptimising = 7,
    kMonitor = 8
  };
  // The wizard's phases: its item chosen in the condition list, added from the item's form,
  // the strategy's name typed and the compound saved, the signal sent with the name in the
  // file-name dialog, the box that says it was saved.
  enum { kWizardItemPhase, kWizardAddPhase, kWizardSavePhase, kWizardSendPhase, kWizardNamePhase, kWizardSentPhase };
  // The closing phases: the report's trade list filled, the chart closed, the sent orders'
  // fills, the positions list's answer, the close dialog of a row's double click, the list
  // back to the lots before.
  enum {
    kFlatStarting,
    kFlatReportOpening,
    kFlatReport,
    kFlatChart,
    kFlatChartClosing,
    kFlatOrders,
    kFlatList,
    kFlatClosing,
    kFlatTyping,
    kFlatBack
  };
  // What follows the chart's closing: the closing of the strategy's lots, the monitor screen
  // (the timed run), or the strategy's road after the wizard's.
  enum { kAfterCloseFlat, kAfterCloseFinish, kAfterCloseThen };
  struct Side {
    bool bLong;
    int nLots;
  };
  // The apply road's phases.
  enum { kPressIndicator, kIndicator, kIndicatorClose, kPressStrategy, kChoose, kInputs, kWaitInput, kTrade, kWaitClose };

  void OpenChart() {
    const int screen = m_bOptimise ? kSimulationChartScreen : 6001;
    int detail[2] = {1, screen};
    MAINFRAME_REQUEST request{18, nullptr, detail};
    m_pFrame->SendMessage(WM_TIV_MAINFRAME_REQUEST, 0, reinterpret_cast<LPARAM>(&request));
    m_pFrame->SendMessage(WM_TIV_OPEN_SCREEN, screen, 0);
    auto* chart = DYNAMIC_DOWNCAST(plotwindows::CStratlabChart, ActiveScreen());
    const CODE_TABLE* pCode = CCodeTableMan::GetCodeRecord(m_code.c_str());
    if (chart == nullptr || pCode == nullptr) {
      Line("strategy-chart " + m_code + " refused: no chart screen or no such instrument");
      return;
    }
    m_hChart = chart->GetSafeHwnd();
    RoadChart() = m_hChart;
    m_bSymbolTyped = false;
    m_bSymbolShown = false;
  }

  // The instrument typed into the chart toolbar's code box and Enter, as the trader gives the
  // chart its instrument; true once the chart shows it (false while it does not, or when the
  // road ended).
  bool ShowSymbol(plotwindows::CStratlabChart* chart, CTivChartWindow* window) {
    CString code, market;
    window->GetMainCode(code, market);
    if (m_bSymbolTyped && code == m_code.c_str()) {
      const CODE_TABLE* pCode = CCodeTableMan::GetCodeRecord(m_code.c_str());
      const std::string exchange = pCode != nullptr ? TrailingTrimmed(pCode->szExchangeId, sizeof pCode->szExchangeId) : "";
      Line("strategy-chart opened " + exchange + ":" + m_code +
           " kind=" + std::to_string(chart->GetChartKind()));
      return true;
    }
    if (m_bSymbolTyped) {
      if (++m_ticks > kChartTicks) End("strategy-chart shows " + std::string(code.GetString()) + ", not the code typed into its toolbar");
      return false;
    }
    auto* bar = dynamic_cast<CTivChartControlToolBar*>(window->GetToolBar());
    CWnd* selector = bar != nullptr ? bar->GetJongCodeInputWnd() : nullptr;
    const HWND edit = selector != nullptr ? ::GetDlgItem(selector->GetSafeHwnd(), IDC_CODESELECT_EDIT) : nullptr;
    if (TypeStep(edit, m_code, "the chart toolbar's code box", true) <= 0) return false;
    m_bSymbolTyped = true;
    m_ticks = 0;
    return false;
  }

  CScreenBase* ActiveScreen() {
    CDockStation* station = m_pFrame->GetMDIClient() != nullptr ? m_pFrame->GetMDIClient()->GetCurrentStation() : nullptr;
    return station != nullptr ? station->GetActiveScreenBase() : nullptr;
  }

  // The condition wizard from its menu entry, as the menu bar opens it.
  void OpenWizard() {
    int detail[2] = {1, kWizardScreen};
    MAINFRAME_REQUEST request{18, nullptr, detail};
    m_pFrame->SendMessage(WM_TIV_MAINFRAME_REQUEST, 0, reinterpret_cast<LPARAM>(&request));
    m_pFrame->SendMessage(WM_TIV_OPEN_SCREEN, kWizardScreen, 0);
    CScreenBase* screen = ActiveScreen();
    m_hWizard = screen != nullptr ? screen->GetSafeHwnd() : nullptr;
    Line("wizard-screen opened " +
         (screen != nullptr ? std::string(screen->GetRuntimeClass()->m_lpszClassName) : std::string("nothing")));
    m_wizard = kWizardItemPhase;
    m_ticks = 0;
  }

  // A message box of the thread over the wizard (its text), or null.
  HWND WizardBox(std::string* pText) {
    for (HWND h : VisibleThreadWindows()) {
      if (h == m_pFrame->GetSafeHwnd() || Descendant(h, kFileNameEdit) != nullptr ||
          (::GetDlgItem(h, IDOK) == nullptr && ::GetDlgItem(h, IDYES) == nullptr))
        continue;
      if (pText != nullptr) *pText = WindowText(h) + ":" + ChildTexts(h);
      return h;
    }
    return nullptr;
  }

  // One step of the wizard: whatever its pane shows gets the trader's click or keys.
  void WizardStep() {
    if (++m_ticks > kWizardTicks) {
      End("wizard gave up in phase " + std::to_string(m_wizard));
      return;
    }
    if (!::IsWindow(m_hWizard)) {
      End("wizard-screen is not open");
      return;
    }
    const HWND list = DescendantOfKind(m_hWizard, "CConditionListView");
    const HWND form = DescendantOfKind(m_hWizard, "CConditionCtrlView");
    const HWND merge = DescendantOfKind(m_hWizard, "CFinalMergeView");
    const HWND compounds = DescendantOfKind(m_hWizard, "CCompoundListView");
    if (list == nullptr || form == nullptr || merge == nullptr || compounds == nullptr) return;  // not made yet
    std::string text;
    const HWND box = WizardBox(&text);
    if (box != nullptr && m_wizard != kWizardSentPhase) {
      End("wizard showed a message " + text);
      return;
    }
    switch (m_wizard) {
      case kWizardItemPhase: {
        // The item clicked in the condition list: its form comes up beside it.
        const HWND tree = Descendant(list, kWizardTree);
        HTREEITEM item = tree != nullptr ? TreeItemNamed(tree, kWizardItem) : nullptr;
        if (item == nullptr) return;
        if (ClickTreeItem(tree, item, std::string("the condition list's ") + kWizardItem) <= 0) return;
        Line(std::string("wizard-item chose ") + kWizardItem);
        m_wizard = kWizardAddPhase;
        return;
      }
      case kWizardAddPhase:
        if (!Press(form, kWizardAdd)) return;
        Line("wizard-item added");
        Shot("wizard-item", m_hWizard);
        m_wizard = kWizardSavePhase;
        return;
      case kWizardSavePhase: {
        const HWND name = ::GetDlgItem(merge, kWizardName);
        if (name == nullptr) {
          End("wizard has no name box");
          return;
        }
        if (TypeStep(name, m_strategy, "the wizard's name box") <= 0) return;
        Line("wizard-name typed " + m_strategy);
        if (!Press(merge, kWizardSave)) return;
        m_wizard = kWizardSendPhase;
        return;
      }
      case kWizardSendPhase: {
        // Saved: the compound is listed by its name; then Send.
        const HWND tree = Descendant(compounds, kCompoundTree);
        if (tree == nullptr || TreeItemNamed(tree, m_strategy.c_str()) == nullptr) return;
        Line("wizard-compound listed " + m_strategy);
        if (!Press(merge, kWizardSend)) return;
        m_wizard = kWizardNamePhase;
        return;
      }
      case kWizardNamePhase: {
        HWND dialog = nullptr;
        for (HWND h : VisibleThreadWindows())
          if (Descendant(h, kFileNameEdit) != nullptr) dialog = h;
        if (dialog == nullptr) return;
        const HWND edit = Descendant(dialog, kFileNameEdit);
        if (m_hTyped != edit) Line("wizard-file-name dialog " + WindowText(dialog) + " shows " + WindowText(edit));
        if (TypeStep(edit, m_strategy, "the file-name dialog's edit") <= 0) return;
        if (!Press(dialog, IDOK)) return;
        m_wizard = kWizardSentPhase;
        return;
      }
      case kWizardSentPhase:
        if (box == nullptr) return;
        Line("wizard-sent box " + text);
        if (!Press(box, IDOK)) return;
        Shot("wizard-sent", m_hWizard);
        // The sent signal applied on the strategy chart, as the strategy road applies its own.
        m_step = kWaitBars;
        m_ticks = 0;
        OpenChart();
        return;
      default:
        return;
    }
  }

  // A tree item clicked where the tree shows it: 1 once clicked; 0 while it is out of view and
  // the trader goes to it from the first item shown: a click there, then, once the tree holds
  // the focus, Down (or Up) to it, which scrolls it into view; -1 when the tree shows it nowhere
  // or the keys do not bring it (the road ended).
  int ClickTreeItem(HWND hTree, HTREEITEM hItem, const std::string& what) {
    RECT client{}, rc{};
    ::GetClientRect(hTree, &client);
    *reinterpret_cast<HTREEITEM*>(&rc) = hItem;
    if (::SendMessage(hTree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rc)) != 0 && rc.top >= client.top &&
        rc.bottom <= client.bottom) {
      m_hTreeKeyed = nullptr;
      return ClickAt(hTree, POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}, 1, what) ? 1 : -1;
    }
    if (m_hTreeKeyed == hItem) {
      ++m_nTreeTicks;
      if (m_nTreeKeys != 0 && ::GetFocus() == hTree) {
        // The click has been taken: the keys go to the tree.
        for (int i = 0; i < std::abs(m_nTreeKeys); ++i) traderinput::PressKey(m_nTreeKeys > 0 ? VK_DOWN : VK_UP);
        m_nTreeKeys = 0;
        m_nTreeTicks = 0;
        return 0;
      }
      if (m_nTreeTicks <= kRowClickTicks) return 0;
      End("strategy-press " + what + " refused: " +
          (m_nTreeKeys != 0 ? "the click left the focus out of the tree" : "the keys did not scroll it into view"));
      return -1;
    }
    const auto next = [&](HTREEITEM h, WPARAM how) {
      return reinterpret_cast<HTREEITEM>(::SendMessage(hTree, TVM_GETNEXTITEM, how, reinterpret_cast<LPARAM>(h)));
    };
    // The steps from the first item shown down to it, else up to it.
    const HTREEITEM first = next(nullptr, TVGN_FIRSTVISIBLE);
    int steps = 0;
    HTREEITEM at = first;
    while (at != nullptr && at != hItem && steps < 10000) at = next(at, TVGN_NEXTVISIBLE), ++steps;
    if (at != hItem) {
      steps = 0;
      at = first;
      while (at != nullptr && at != hItem && steps < 10000) at = next(at, TVGN_PREVIOUSVISIBLE), --steps;
    }
    RECT top{};
    *reinterpret_cast<HTREEITEM*>(&top) = first;
    if (at != hItem || ::SendMessage(hTree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&top)) == 0) {
      End("strategy-press " + what + " refused: not shown");
      return -1;
    }
    if (!ClickAt(hTree, POINT{(top.left + top.right) / 2, (top.top + top.bottom) / 2}, 1, what + "'s first item shown"))
      return -1;
    Line("strategy-press " + what + " out of view: " + std::to_string(std::abs(steps)) + (steps > 0 ? " down" : " up") +
         " from the first item shown");
    m_hTreeKeyed = hItem;
    m_nTreeKeys = steps;
    m_nTreeTicks = 0;
    return 0;
  }

  // The row of that name chosen as the trader chooses it: clicked, then seen selected on a
  // later step before anything else is pressed. 1 once it is selected, 0 while the click is on
  // its way, -1 when the list shows no such row or the click selects nothing (the road ended).
  int ChooseRow(HWND hList, const char* pszName, const std::string& what) {
    const int row = hList != nullptr ? RowNamed(hList, pszName) : -1;
    if (row < 0) {
      End(what + " shows no " + pszName);
      return -1;
    }
    if (::SendMessage(hList, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED) == row) {
      m_hRowList = nullptr;
      return 1;
    }
    if (m_hRowList == hList && m_nRowClicked == row) {
      ++m_nRowTicks;
      if (m_nRowKeys != 0 && ::GetFocus() == hList) {
        // The click on the top row shown has been taken: the keys go to the list.
        for (int i = 0; i < std::abs(m_nRowKeys); ++i) traderinput::PressKey(m_nRowKeys > 0 ? VK_DOWN : VK_UP);
        m_nRowKeys = 0;
        m_nRowTicks = 0;
        return 0;
      }
      if (m_nRowTicks <= kRowClickTicks) return 0;
      End(what + (m_nRowKeys != 0 ? " kept no focus after the click on its top row shown, for " : " took no click on its row ") +
          pszName);
      return -1;
    }
    int from = -1;
    if (!ClickRow(hList, row, &from)) {
      End("strategy-press " + what + "'s row " + pszName + " refused: not shown");
      return -1;
    }
    if (from >= 0)
      Line("strategy-press " + what + "'s row " + pszName + " out of view: the keys from row " + std::to_string(from));
    m_hRowList = hList;
    m_nRowClicked = row;
    m_nRowKeys = from >= 0 ? row - from : 0;
    m_nRowTicks = 0;
    return 0;
  }

  // A dialog's button pressed by a click of the mouse where the screen shows it. A button the
  // screen does not show, or shows disabled, ends the road as it would stop the trader.
  bool Press(HWND hDialog, int nId) {
    if (traderinput::PressButton(hDialog, nId)) return true;
    End("strategy-press button " + std::to_string(nId) + " of '" + WindowText(hDialog) +
        "' refused: " + Unpressable(::GetDlgItem(hDialog, nId)));
    return false;
  }
  // The same for any control, named in the end line.
  bool Click(HWND hControl, const std::string& what) {
    if (traderinput::ClickControl(hControl)) return true;
    End("strategy-press " + what + " refused: " + Unpressable(hControl));
    return false;
  }
  // A click (or two) at a client point of a window; it ends the road where the screen shows another.
  bool ClickAt(HWND hWnd, POINT at, int nClicks, const std::string& what) {
    if (traderinput::ClickIn(hWnd, at, nClicks)) return true;
    End("strategy-press " + what + " refused: not shown");
    return false;
  }

  // Text typed over an edit's text as the trader types it: a click into the edit; once it has
  // the focus, the keys (and Enter when asked); then the text seen in the edit before anything
  // else is done (with Enter, the caller watches what it does). 1 once done, 0 while the click
  // or the keys are on their way, -1 when the edit cannot take them (the road ended).
  int TypeStep(HWND hEdit, const std::string& text, const std::string& what, bool bEnter = false) {
    if (m_hTyped != hEdit || m_typed != text) {
      if (const int enabled = WaitEnabled(hEdit, what); enabled <= 0) return enabled;
      if (!traderinput::ClickControl(hEdit)) {
        End("strategy-press " + what + " refused: " + Unpressable(hEdit));
        return -1;
      }
      m_hTyped = hEdit;
      m_typed = text;
      m_bKeysSent = false;
      m_nTypedTicks = 0;
      return 0;
    }
    if (!m_bKeysSent) {
      if (::GetFocus() != hEdit) {
        if (++m_nTypedTicks > kRowClickTicks) End("strategy-press " + what + " took no focus from the click");
        return 0;
      }
      if (!traderinput::TypeOver(text)) {
        End("strategy-press " + what + " cannot be typed: '" + text + "'");
        return -1;
      }
      if (bEnter) traderinput::PressKey(VK_RETURN);
      m_bKeysSent = true;
      m_nTypedTicks = 0;
      if (!bEnter) return 0;
      m_hTyped = nullptr;
      return 1;
    }
    std::string shown = WindowText(hEdit);
    shown.erase(std::remove(shown.begin(), shown.end(), ','), shown.end());
    if (shown == text) {
      m_hTyped = nullptr;
      return 1;
    }
    if (++m_nTypedTicks <= kRowClickTicks) return 0;
    End("strategy-press " + what + " took no keys: it shows '" + WindowText(hEdit) + "', not '" + text + "'");
    return -1;
  }

  // The page of a property sheet shown by a click on its tab: true once the sheet shows it,
  // false while the click is on its way or when the road ended.
  bool ShowPage(HWND hSheet, int nPage) {
    HWND pages = PagesOf(hSheet);
    const auto current = pages != nullptr ? reinterpret_cast<HWND>(::SendMessage(pages, PSM_GETCURRENTPAGEHWND, 0, 0)) : nullptr;
    if (pages != nullptr && current != nullptr && ::SendMessage(pages, PSM_HWNDTOINDEX, reinterpret_cast<WPARAM>(current), 0) == nPage) {
      m_nPageClicked = -1;
      return true;
    }
    const std::string what = "the sheet's tab " + std::to_string(nPage);
    if (m_nPageClicked == nPage) {
      if (++m_nPageTicks > kRowClickTicks) End("strategy-press " + what + " took no click: the sheet shows another page");
      return false;
    }
    const HWND tab = pages != nullptr ? reinterpret_cast<HWND>(::SendMessage(pages, PSM_GETTABCONTROL, 0, 0)) : nullptr;
    if (!traderinput::ClickTab(tab, nPage)) {
      End("strategy-press " + what + " refused: " + Unpressable(tab));
      return false;
    }
    m_nPageClicked = nPage;
    m_nPageTicks = 0;
    return false;
  }

  // An item of a drop-down list chosen as the trader chooses it: a click that drops the list;
  // once dropped, the keys to the item and Enter; then the item seen chosen with the list
  // closed. 1 once it is, 0 while the click or the keys are on their way, -1 when the road
  // ended.
  int ChooseStep(HWND hCombo, int nItem, const std::string& what) {
    if (m_hChosen != hCombo) {
      if (!traderinput::ClickControl(hCombo)) {
        End("strategy-press " + what + " refused: " + Unpressable(hCombo));
        return -1;
      }
      m_hChosen = hCombo;
      m_bKeysSent = false;
      m_nChosenTicks = 0;
      return 0;
    }
    if (!m_bKeysSent) {
      if (::SendMessage(hCombo, CB_GETDROPPEDSTATE, 0, 0) == 0 || ::GetFocus() != hCombo) {
        if (++m_nChosenTicks > kRowClickTicks) End("strategy-press " + what + " dropped no list on the click");
        return 0;
      }
      traderinput::ChooseDroppedItem(nItem);
      m_bKeysSent = true;
      m_nChosenTicks = 0;
      return 0;
    }
    if (::SendMessage(hCombo, CB_GETCURSEL, 0, 0) == nItem && ::SendMessage(hCombo, CB_GETDROPPEDSTATE, 0, 0) == 0) {
      m_hChosen = nullptr;
      return 1;
    }
    if (++m_nChosenTicks <= kRowClickTicks) return 0;
    End("strategy-press " + what + " took no keys: it shows item " +
        std::to_string(::SendMessage(hCombo, CB_GETCURSEL, 0, 0)) + ", not " + std::to_string(nItem));
    return -1;
  }

  // A control the screen shows disabled is waited for as the trader waits for it (the chart's
  // toolbar enables its controls on its idle update): 1 once enabled, 0 while waiting, -1
  // when it stays disabled or does not exist (the road ended).
  int WaitEnabled(HWND hControl, const std::string& what) {
    if (hControl != nullptr && ::IsWindow(hControl) && ::IsWindowEnabled(hControl)) {
      m_nEnableTicks = 0;
      return 1;
    }
    if (hControl != nullptr && ::IsWindow(hControl) && ++m_nEnableTicks <= kEnableTicks) return 0;
    m_nEnableTicks = 0;
    End("strategy-press " + what + " refused: " + Unpressable(hControl));
    return -1;
  }

  // A button of the chart's toolbar clicked once it is enabled: 1 once clicked, 0 while it is
  // waited for, -1 when it cannot be clicked (the road ended).
  int ToolButton(UINT nId, const std::string& what) {
    auto* chart = ::IsWindow(m_hChart) ? DYNAMIC_DOWNCAST(plotwindows::CStratlabChart, CWnd::FromHandlePermanent(m_hChart))
                                       : nullptr;
    CTivChartWindow* window = chart != nullptr ? chart->GetChartWindow() : nullptr;
    CWnd* bar = window != nullptr ? window->GetToolBar() : nullptr;
    const HWND button = bar != nullptr ? ::GetDlgItem(bar->GetSafeHwnd(), static_cast<int>(nId)) : nullptr;
    if (const int enabled = WaitEnabled(button, "the chart toolbar's " + what); enabled <= 0) return enabled;
    return Click(button, "the chart toolbar's " + what) ? 1 : -1;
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
        if (m_bWizard) {
          m_step = kWizard;
          OpenWizard();
          return;
        }
        m_step = kWaitBars;
        OpenChart();
        return;
      case kWizard:
        WizardStep();
        return;
      case kWaitBars:
      case kWaitTickBars:
        WaitForBars();
        return;
      case kApplying:
        ApplyStep();
        return;
      case kRunning:
        WatchSignals();
        return;
      case kFlattening:
        FlatStep();
        return;
      case kOptimising:
        OptimiseStep();
        return;
      case kMonitor:
        MonitorStep();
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
    if (m_step == kWaitBars && window != nullptr && !m_bSymbolShown) {
      if (!ShowSymbol(chart, window)) return;
      m_bSymbolShown = true;
      m_ticks = 0;
    }
    int kind = -1, period = 0;
    if (object != nullptr) window->GetCurrentPeriod(kind, period);
    if (series <= 0 || waiting != 0 ||
        (m_step == kWaitTickBars && (kind != m_run.periodKind || period != m_run.ChartPeriod()))) {
      if (++m_ticks > kChartTicks || chart == nullptr)
        End(m_step == kWaitTickBars && series > 0 && waiting == 0
                ? "strategy-chart shows the period " + std::to_string(kind) + ":" + std::to_string(period) +
                      ", not the one typed into its toolbar"
                : std::string("strategy-chart has no bars"));
      return;
    }
    if (m_step == kWaitBars && m_bOptimise) {
      Line("strategy-chart series=" + std::to_string(series) + " period=" + std::to_string(kind) + ":" +
           std::to_string(period));
      // The progress window is watched from its creation to its end, whenever they come.
      s_pHooked = this;
      m_hHook = ::SetWindowsHookEx(WH_CBT, &CStrategyRoadWnd::WatchWindows, nullptr, ::GetCurrentThreadId());
      m_hSendHook = ::SetWindowsHookEx(WH_CALLWNDPROC, &CStrategyRoadWnd::WatchSent, nullptr, ::GetCurrentThreadId());
      m_step = kApplying;
      m_phase = kPressStrategy;
      m_ticks = 0;
      return;
    }
    if (m_step == kWaitBars) {
      if (m_hTyped == nullptr)
        Line("strategy-chart series=" + std::to_string(series) + " period=" + std::to_string(kind) + ":" +
             std::to_string(period));
      auto* bar = dynamic_cast<CTivChartControlToolBar*>(window->GetToolBar());
      if (bar == nullptr) {
        End("strategy-chart has no toolbar");
        return;
      }
      // The number typed into the period's box and Enter, as the trader gives the chart its period.
      const bool minutes = m_run.periodKind == 1;
      CWnd* box = bar->GetDlgItem(minutes ? kChartCmdMinutePeriod : kChartCmdTickPeriod);
      const HWND edit = box != nullptr ? EditOf(box->GetSafeHwnd()) : nullptr;
      if (TypeStep(edit, std::to_string(m_run.period), std::string("the toolbar's ") + (minutes ? "minute" : "tick") + " period box",
                   true) <= 0)
        return;
      m_step = kWaitTickBars;
      m_ticks = 0;
      return;
    }
    LONG requestKind = 0, count = 0, start = 0, end = 0;
    object->GetRequestPeriod(&requestKind, &count, &start, &end);
    Line("strategy-chart period=" + std::to_string(kind) + ":" + std::to_string(period) + " count=" + std::to_string(count));
    if (m_run.minutes > 0 && !CheckInForBars(window)) return;
    static CRoadMonitor s_monitor;  // registered once, for the rest of the process
    if (!m_bMonitorRegistered) {
      CSystemOrderMan::AddIFMonitor(&s_monitor);
      CSystemOrderManEX::SetTrafficObserver(&WatchTraffic);
      Line(std::string("strategy-monitor registered manager=") + (CSystemOrderManEX::GetInstance() ? "1" : "0"));
      m_bMonitorRegistered = true;
    }
    // The chart toolbar's indicator button, then its strategy button, clicked; the choosers
    // run modally from the message loop, and the steps below answer their dialogs.
    m_step = kApplying;
    m_ticks = 0;
    m_phase = m_bWizard ? kPressStrategy : kPressIndicator;
  }

  // One step of the apply road: whichever of its dialogs is up gets the trader's click.
  void ApplyStep() {
    if (++m_ticks > kApplyTicks) {
      std::string shown;
      for (HWND h : VisibleThreadWindows()) shown += " '" + WindowText(h) + "'";
      const HWND focus = ::GetFocus();
      End("strategy-applied nothing: no answer in phase " + std::to_string(m_phase) + " step " +
          std::to_string(m_tradeStep) + " (the focus on control " + std::to_string(focus != nullptr ? ::GetDlgCtrlID(focus) : 0) +
          " '" + WindowText(focus) + "', typing into " + std::to_string(m_hTyped != nullptr ? ::GetDlgCtrlID(m_hTyped) : 0) +
          (m_bKeysSent ? " typed" : "") + " ranges " + std::to_string(m_nRangeTyped) + ", shown:" + shown + ")");
      return;
    }
    if (m_phase == kPressIndicator || m_phase == kPressStrategy) {
      const bool indicator = m_phase == kPressIndicator;
      if (ToolButton(indicator ? kChartCmdIndicator : kChartCmdStrategy, indicator ? "indicator button" : "strategy button") ==
          1)
        m_phase = indicator ? kIndicator : kChoose;
      return;
    }
    HWND indicators = nullptr, chooser = nullptr, sheet = nullptr, input = nullptr, confirm = nullptr, other = nullptr;
    std::vector<HWND> others;
    for (HWND h : VisibleThreadWindows()) {
      const std::string text = WindowText(h);
      if (text == kIndicatorChooserTitle)
        indicators = h;
      else if (text == kChooserTitle)
        chooser = h;
      else if (text.rfind(kSheetTitle, 0) == 0)
        sheet = h;
      else if (Descendant(h, kInputValue) != nullptr && Descendant(h, kInputName) != nullptr)
        input = h;
      else if (Descendant(h, kConfirmFields) != nullptr)
        confirm = h;
      else if ((::GetWindowLong(h, GWL_STYLE) & WS_CAPTION) == WS_CAPTION)
        others.push_back(h);
    }
    // A captioned window over one of the road's dialogs: a message box the road does not answer.
    for (HWND h : others)
      if (HWND owner = ::GetWindow(h, GW_OWNER); owner != nullptr && (owner == indicators || owner == chooser || owner == sheet || owner == input || owner == confirm))
        other = h;
    if (other != nullptr) {
      End("strategy-applied nothing: a message " + WindowText(other) + ": " + ChildTexts(other));
      return;
    }
    if (input != nullptr) {
      if (m_phase != kWaitInput) return;
      if (m_bOptimise) {
        OptimiseInput(input);
        return;
      }
      const auto& [name, value] = m_run.inputs[m_input];
      if (TypeStep(Descendant(input, kInputValue), value, "the input's value box") <= 0) return;
      Line("strategy-sheet input " + name + "=" + value);
      if (!Press(input, IDOK)) return;
      ++m_input;
      m_phase = kInputs;
      return;
    }
    if (confirm != nullptr) {
      // The automatic mode's confirmation comes with the click on its radio, or with OK.
      if ((m_phase != kWaitClose && m_phase != kTrade) || confirm == m_hConfirmPressed) return;
      m_hConfirmPressed = confirm;
      Line("strategy-confirm " + WindowText(confirm) + " pressed");
      Press(confirm, IDOK);
      return;
    }
    if (indicators != nullptr) {
      if (m_phase != kIndicator) return;
      if (ChooseRow(Descendant(indicators, kChooserList), m_indicator.c_str(), "strategy-chooser") <= 0) return;
      Line(std::string("strategy-chooser ") + kIndicatorChooserTitle + " chose " + m_indicator);
      if (!Press(indicators, IDOK)) return;
      m_phase = kIndicatorClose;
      return;
    }
    if (m_phase == kIndicatorClose) {
      m_phase = kPressStrategy;
      return;
    }
    if (chooser != nullptr) {
      if (m_phase == kChoose) Choose(chooser);
      return;
    }
    if (sheet != nullptr) {
      if (m_phase == kInputs) Inputs(sheet);
      if (m_phase == kTrade) Trade(sheet);
      return;
    }
    if (m_phase != kWaitClose) return;
    if (m_bOptimise) {
      // The sheet closed: the chart runs the optimiser.
      m_step = kOptimising;
      m_ticks = 0;
      return;
    }
    auto* chart = DYNAMIC_DOWNCAST(plotwindows::CStratlabChart, CWnd::FromHandlePermanent(m_hChart));
    CTivChartWindow* window = chart != nullptr ? chart->GetChartWindow() : nullptr;
    ITivATLChart* object = window != nullptr ? window->GetATLChart() : nullptr;
    int applied = 0;
    if (object != nullptr) object->IsExistSystem(reinterpret_cast<LONG_PTR>(&applied));
    char text[96];
    std::snprintf(text, sizeof text, "strategy-applied mode=%d price=%s qty=1 result=%d", m_bAlert ? 1 : 2,
                  m_priceText.c_str(), applied != 0 ? 1 : 0);
    Line(text);
    if (applied == 0) {
      End("strategy-applied nothing: the chart shows no strategy");
      return;
    }
    if (m_bWizard && !m_then.empty()) {
      ThenStrategy();
      return;
    }
    if (m_bWizard) {
      // The wizard road ends with the signal applied: its picture, then the end line.
      Shot("wizard-chart", m_hChart);
      Line("strategy-done");
      m_step = kEnded;
      KillTimer(kStrategyTimer);
      return;
    }
    m_step = kRunning;
    m_ticks = 0;
    if (m_run.minutes > 0) StartTimedRun();
  }

  // After the wizard's signal was applied: its chart closed by its close box (the question
  // whether to end its orders answered yes from the closing step), then the strategy's own
  // chart and road.
  void ThenStrategy() {
    Shot("wizard-chart", m_hChart);
    m_step = kFlattening;
    CloseChart(kAfterCloseThen);
  }
  void FollowWizard() {
    m_strategy = std::move(m_then);
    m_then.clear();
    m_bWizard = false;
    m_bAlert = m_bThenAlert;
    m_hChart = nullptr;
    m_hAsked = nullptr;
    m_flat = kFlatOrders;
    m_phase = kPressIndicator;
    m_input = 0;
    m_step = kWaitBars;
    m_ticks = 0;
    Line("strategy-then " + m_strategy);
    OpenChart();
  }

  // The delivered strategy's row selected in the chooser, then its "打开".
  void Choose(HWND hChooser) {
    if (ChooseRow(Descendant(hChooser, kChooserList), m_strategy.c_str(), "strategy-chooser") <= 0) return;
    Line(std::string("strategy-chooser ") + kChooserTitle + " chose " + m_strategy);
    if (!Press(hChooser, IDOK)) return;
    m_phase = kInputs;
    m_input = 0;
  }

  // Each input of the parameter page: its row selected, then the page's edit button, whose
  // dialog the next steps answer.
  void Inputs(HWND hSheet) {
    const char* const(*inputs)[4] = m_bOptimise ? kOptimiseInputs : nullptr;
    const int count = m_bOptimise ? static_cast<int>(std::size(kOptimiseInputs)) : static_cast<int>(m_run.inputs.size());
    if (m_bWizard || m_input >= count) {
      m_phase = kTrade;
      return;
    }
    const char* name = inputs != nullptr ? inputs[m_input][0] : m_run.inputs[m_input].first.c_str();
    HWND pages = PagesOf(hSheet);
    if (pages != nullptr && !ShowPage(hSheet, kParameterPage)) return;
    HWND list = Descendant(hSheet, kInputList);
    HWND button = Descendant(hSheet, kInputEditButton);
    if (pages == nullptr || list == nullptr || button == nullptr) {
      End(std::string("strategy-sheet has no input ") + name);
      return;
    }
    if (ChooseRow(list, name, "strategy-sheet's input list") <= 0) return;
    if (Click(button, "the input's edit button")) m_phase = kWaitInput;
  }

  // The input dialog of the optimisation road: its 最优化 box ticked as a click ticks it, the
  // range typed into the minimum, maximum and step that it shows then, and 确认.
  void OptimiseInput(HWND hInput) {
    const char* const* range = kOptimiseInputs[m_input];
    const HWND check = Descendant(hInput, kOptimiseCheck);
    if (check == nullptr || !::IsWindowVisible(check)) {
      End(std::string("strategy-sheet input ") + range[0] + " cannot be optimised");
      return;
    }
    // The box ticked by a click; its range shows on the next step.
    if (::SendMessage(check, BM_GETCHECK, 0, 0) != BST_CHECKED) {
      if (m_hTicked == check) {
        End(std::string("strategy-sheet input ") + range[0] + ": its 最优化 box took no tick from the click");
        return;
      }
      m_hTicked = check;
      Click(check, "the input's 最优化 box");
      return;
    }
    const int ids[3] = {kOptimiseMinimum, kOptimiseMaximum, kOptimiseStep};
    const char* names[3] = {"minimum", "maximum", "step"};
    for (int i = 0; i < 3; ++i) {
      const HWND edit = Descendant(hInput, ids[i]);
      if (edit == nullptr || !::IsWindowVisible(edit)) {
        End(std::string("strategy-sheet input ") + range[0] + " shows no range");
        return;
      }
      // One edit at a time: typed, then seen holding its figure.
      if (i < m_nRangeTyped) continue;
      if (TypeStep(edit, range[i + 1], std::string("the input's ") + names[i] + " box") <= 0) return;
      m_nRangeTyped = i + 1;
    }
    m_nRangeTyped = 0;
    Line(std::string("strategy-sheet optimise ") + range[0] + "=" + range[1] + ".." + range[2] + "/" + range[3]);
    if (!Press(hInput, IDOK)) return;
    m_hTicked = nullptr;
    ++m_input;
    m_phase = kInputs;
  }

  // The messages sent to the thread's windows: the run's end reaches its canvas while the
  // progress window still shows the run's last state; it is pictured then, with its texts.
  static LRESULT CALLBACK WatchSent(int nCode, WPARAM wParam, LPARAM lParam) {
    CStrategyRoadWnd* self = s_pHooked;
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (self != nullptr && nCode == HC_ACTION && sent != nullptr && sent->message == kOptimiseDoneMessage &&
        self->m_hProgress != nullptr && ::IsWindow(self->m_hProgress)) {
      Line(std::string("strategy-progress at the end ") + (::IsWindowVisible(self->m_hProgress) ? "shown" : "hidden") +
           " texts=" + ChildTexts(self->m_hProgress));
      self->Shot("optimise-progress", self->m_hProgress);
    }
    return self != nullptr && self->m_hSendHook != nullptr ? ::CallNextHookEx(self->m_hSendHook, nCode, wParam, lParam) : 0;
  }

  // The thread's window hook: the progress window noted when it is made and when it goes (the
  // run's end closes it once its best result is applied).
  static LRESULT CALLBACK WatchWindows(int nCode, WPARAM wParam, LPARAM lParam) {
    CStrategyRoadWnd* self = s_pHooked;
    if (self != nullptr && nCode == HCBT_CREATEWND) {
      const auto* create = reinterpret_cast<const CBT_CREATEWND*>(lParam);
      const char* name = create != nullptr && create->lpcs != nullptr ? create->lpcs->lpszName : nullptr;
      if (name != nullptr && std::strcmp(name, kProgressCaption) == 0 && self->m_hProgress == nullptr) {
        self->m_hProgress = reinterpret_cast<HWND>(wParam);
        Line(std::string("strategy-progress opened ") + kProgressCaption);
      }
    } else if (self != nullptr && nCode == HCBT_DESTROYWND && reinterpret_cast<HWND>(wParam) == self->m_hProgress &&
               self->m_hProgress != nullptr) {
      self->m_hProgress = nullptr;
      Line("strategy-progress closed");
      self->m_bProgressClosed = true;
    }
    return self != nullptr && self->m_hHook != nullptr ? ::CallNextHookEx(self->m_hHook, nCode, wParam, lParam) : 0;
  }

  // After the run: the optimisation report that its end opens, its result grid once filled,
  // sorted by net profit with a click on that heading (again when the first click sorted the
  // smallest first), every row written, the top row named the best, a picture.
  void OptimiseStep() {
    if (++m_ticks > kOptimiseTicks) {
      End(std::string("strategy-optimise gave up: ") + (m_bProgressClosed ? "no report grid" : "the run did not end"));
      return;
    }
    if (!m_bProgressClosed) return;
    // The report: the window whose grid has the measure headings of the optimisation results.
    HWND report = nullptr;
    CUGCtrl* grid = nullptr;
    for (HWND h : VisibleThreadWindows()) {
      if (h == m_pFrame->GetSafeHwnd()) continue;
      for (CUGCtrl* g : GridsUnder(h))
        for (int c = 0; c < g->GetNumberCols() && grid == nullptr; ++c)
          if (CellText(*g, c, -1) == kNetProfitHeading && g->IsWindowVisible()) report = h, grid = g;
    }
    if (grid == nullptr || grid->GetNumberRows() <= 0) return;
    if (m_hReport != report) {
      m_hReport = report;
      Line("strategy-optimise report " + WindowText(report) + " rows=" + std::to_string(grid->GetNumberRows()));
    }
    // The columns: the inputs', then the measures'.
    int net = -1;
    std::vector<int> inputs;
    for (int c = 0; c < grid->GetNumberCols(); ++c) {
      const std::string heading = CellText(*grid, c, -1);
      if (heading == kNetProfitHeading) net = c;
      for (const auto& range : kOptimiseInputs)
        if (heading == range[0]) inputs.push_back(c);
    }
    if (net < 0 || inputs.size() != std::size(kOptimiseInputs)) {
      End("strategy-optimise grid has no column " + std::string(net < 0 ? kNetProfitHeading : "of each input"));
      return;
    }
    auto value = [&](LONG row) { return Figure(CellText(*grid, net, row), nullptr); };
    bool sorted = true;
    for (LONG r = 1; r < grid->GetNumberRows(); ++r)
      if (value(r) > value(r - 1)) sorted = false;
    if (!sorted || m_nSortClicks == 0) {
      if (++m_nSortClicks > 2) {
        End("strategy-optimise grid does not sort by its heading");
        return;
      }
      ClickHeading(*grid, net);
      return;
    }
    for (LONG r = 0; r < grid->GetNumberRows(); ++r) {
      std::string line = "strategy-optimise row " + std::to_string(r);
      for (size_t i = 0; i < inputs.size(); ++i) line += std::string(" ") + kOptimiseInputs[i][0] + "=" + CellText(*grid, inputs[i], r);
      line += " net=" + CellText(*grid, net, r) + " number=" + CellText(*grid, -1, r);
      Line(line);
    }
    std::string best = "strategy-optimise best";
    for (size_t i = 0; i < inputs.size(); ++i) best += std::string(" ") + kOptimiseInputs[i][0] + "=" + CellText(*grid, inputs[i], 0);
    Line(best + " net=" + CellText(*grid, net, 0) + " clicks=" + std::to_string(m_nSortClicks));
    Shot("optimise-report", report);
    // The chart carries the best result as its strategy.
    auto* chart = DYNAMIC_DOWNCAST(plotwindows::CStratlabChart, CWnd::FromHandlePermanent(m_hChart));
    CTivChartWindow* window = chart != nullptr ? chart->GetChartWindow() : nullptr;
    ITivATLChart* object = window != nullptr ? window->GetATLChart() : nullptr;
    int applied = 0;
    if (object != nullptr) object->IsExistSystem(reinterpret_cast<LONG_PTR>(&applied));
    Line("strategy-optimise chart strategy=" + std::to_string(applied != 0 ? 1 : 0));
    Shot("optimise-chart", m_hChart);
    Line("strategy-done");
    m_step = kEnded;
    KillTimer(kStrategyTimer);
  }

  // A click on a column's heading, in the middle of its heading cell, as the mouse gives it.
  void ClickHeading(CUGCtrl& grid, int nCol) {
    CUGTopHdg* heading = grid.m_CUGTopHdg;
    RECT cell{};
    if (heading == nullptr || heading->GetCellRect(nCol, -1, &cell) != 0) {
      End("strategy-optimise grid shows no heading of its column");
      return;
    }
    if (!ClickAt(heading->GetSafeHwnd(), POINT{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2}, 1,
                 std::string("the heading ") + kNetProfitHeading))
      return;
    Line(std::string("strategy-optimise heading ") + kNetProfitHeading + " clicked");
  }

  // One lot on the cost page; on the trade page the order mode, the price kinds and the start;
  // then OK. Each by the trader's clicks and keys, one a step, each seen taken before the next.
  void Trade(HWND hSheet) {
    if (PagesOf(hSheet) == nullptr) {
      End("strategy-sheet has no pages");
      return;
    }
    switch (m_tradeStep) {
      case 0: {
        if (!ShowPage(hSheet, kCostPage)) return;
        HWND quantity = Descendant(hSheet, kQuantity);
        if (quantity == nullptr) {
          End("strategy-sheet has no quantity");
          return;
        }
        if (TypeStep(quantity, "1", "the sheet's quantity") <= 0) return;
        if (m_bOptimise) {
          // A simulation sends no orders: one lot on the cost page, and the sheet's OK starts the run.
          Line("strategy-sheet simulation " + WindowText(hSheet) + " qty=1 confirmed");
          m_phase = kWaitClose;
          Press(hSheet, IDOK);
          return;
        }
        m_tradeStep = 1;
        return;
      }
      case 1: {
        if (!ShowPage(hSheet, kTradePage)) return;
        HWND radio = Descendant(hSheet, m_bAlert ? kRadioAlert : kRadioAuto);
        if (radio == nullptr || !::IsWindowEnabled(radio)) {
          End("strategy-sheet offers no order mode");
          return;
        }
        if (::SendMessage(radio, BM_GETCHECK, 0, 0) != BST_CHECKED || m_hTicked != radio) {
          if (m_hTicked == radio) {
            if (++m_nTicks > kRowClickTicks) End("strategy-press the order mode took no click");
            return;
          }
          m_hTicked = radio;
          m_nTicks = 0;
          Click(radio, m_bAlert ? "the alert mode" : "the automatic mode");
          return;
        }
        m_hTicked = nullptr;
        m_tradeStep = 2;
        return;
      }
      case 2:
      case 3: {
        // The entry's price kind, then the exit's.
        const int id = m_tradeStep == 2 ? kEntryPriceList : kExitPriceList;
        const std::string what = m_tradeStep == 2 ? "the entry's price list" : "the exit's price list";
        HWND box = Descendant(hSheet, id);
        const int count = box != nullptr ? static_cast<int>(::SendMessage(box, CB_GETCOUNT, 0, 0)) : 0;
        int at = -1;
        if (m_run.priceKind == kDeliveredPriceKinds) {
          at = box != nullptr ? static_cast<int>(::SendMessage(box, CB_GETCURSEL, 0, 0)) : -1;
          if (at < 0) {
            End("strategy-sheet shows no price kind");
            return;
          }
          m_kinds[m_tradeStep - 2] = std::to_string(::SendMessage(box, CB_GETITEMDATA, at, 0));
          ++m_tradeStep;
          return;
        }
        for (int i = 0; i < count && at < 0; ++i)
          if (::SendMessage(box, CB_GETITEMDATA, i, 0) == m_run.priceKind) at = i;
        if (at < 0) {
          End("strategy-sheet offers no price kind " + std::to_string(m_run.priceKind));
          return;
        }
        if (ChooseStep(box, at, what) <= 0) return;
        m_kinds[m_tradeStep - 2] = std::to_string(m_run.priceKind);
        ++m_tradeStep;
        return;
      }
      default: {
        m_priceText = m_kinds[0] == m_kinds[1] ? m_kinds[0] : m_kinds[0] + "/" + m_kinds[1];
        // The strategy's position from before the apply is not the account's: its trading starts
        // at the next entry, an exit before that is told and not sent.
        HWND start = Descendant(hSheet, kStartList);
        if (start == nullptr || ::SendMessage(start, CB_GETCOUNT, 0, 0) <= kStartAtEntry) {
          End("strategy-sheet offers no start at the entry");
          return;
        }
        if (ChooseStep(start, kStartAtEntry, "the start list") <= 0) return;
        char text[96];
        std::snprintf(text, sizeof text, "strategy-sheet mode=%d price=%s qty=1 start=entry", m_bAlert ? 1 : 2,
                      m_priceText.c_str());
        Line(text);
        m_phase = kWaitClose;
        m_tradeStep = 0;
        Press(hSheet, IDOK);
        return;
      }
    }
  }

  // The timed run reads the chart's bars as a trader's strategy reads them: the canvas tagged
  // from its tag button, then connected under the tag through the main window, as the
  // automation screen's Chart object connects (the main window hands it to the strategy chart).
  bool CheckInForBars(CTivChartWindow* window) {
    const char* fault = TypeChartTag(window->GetSafeHwnd(), g_barsTag);
    const LRESULT taken = *fault == '\0' ? m_pFrame->SendMessage(WM_TIV_FORWARD_TO_STRATEGY_CHARTS,
                                                                 reinterpret_cast<WPARAM>(g_barsTag),
                                                                 reinterpret_cast<LPARAM>(&m_reader))
                                         : 0;
    Line(std::string("strategy-bars tag=") + g_barsTag + " checked-in=" + std::to_string(taken) +
         " count=" + std::to_string(m_reader.BarCount()) + (*fault != '\0' ? std::string(" ") + fault : std::string()));
    if (taken != 0 && m_reader.Data() != nullptr) return true;
    End("strategy-bars cannot read the chart's bars");
    return false;
  }

  // The bars and the day's limits as the strategy starts.
  void StartTimedRun() {
    m_nBarsAtApply = m_reader.BarCount();
    m_applyNewest = m_reader.BarText(0);
    m_nAppendedSeen = m_reader.Appended();
    double upper = 0, lower = 0;
    const CODE_TABLE* pCode = CCodeTableMan::GetCodeRecord(m_code.c_str());
    if (pCode != nullptr && DayLimits(pCode, upper, lower)) {
      char text[96];
      std::snprintf(text, sizeof text, "strategy-limits upper=%.10g lower=%.10g", upper, lower);
      Line(text);
    }
    Line("strategy-bars at-apply count=" + std::to_string(m_nBarsAtApply) + " newest=" + m_applyNewest);
  }

  // Each append to the main series as its canvas tells it; the run ends once the newest bar
  // starts the given minutes after the first bar appended after the apply, and one minute more:
  // that many whole minutes of bars lie between.
  void WatchTimedRun() {
    if (m_reader.Data() == nullptr) {
      End("strategy-bars lost the chart's read interface");
      return;
    }
    const long long newest = m_reader.BarMinute(0);
    if (m_reader.Appended() != m_nAppendedSeen) {
      m_nAppendedSeen = m_reader.Appended();
      Line("strategy-bar appended=" + std::to_string(m_nAppendedSeen) + " newest=" + m_reader.BarText(0) +
           " count=" + std::to_string(m_reader.BarCount()));
      if (m_firstLive < 0) m_firstLive = newest;
    }
    if (m_firstLive >= 0 && newest >= m_firstLive + m_run.minutes + 1) {
      EndTimedRun();
      return;
    }
    if (++m_ticks > (m_run.minutes + 3) * 60 * kTicksPerSecond) {
      Line("strategy-bars the run did not reach its last minute");
      EndTimedRun();
    }
  }

  // The bars since the apply (back from the newest to the one that was newest then), the
  // chart's picture and its close box, then the monitor screen.
  void EndTimedRun() {
    const int count = m_reader.BarCount();
    int gained = 0;
    while (gained < count && m_reader.BarText(gained) != m_applyNewest) ++gained;
    if (gained == count) gained = count - m_nBarsAtApply;  // the bar of the apply scrolled out
    auto* chart = DYNAMIC_DOWNCAST(plotwindows::CStratlabChart, CWnd::FromHandlePermanent(m_hChart));
    CTivChartWindow* window = chart != nullptr ? chart->GetChartWindow() : nullptr;
    Line("strategy-bars at-end count=" + std::to_string(count) + " gained=" + std::to_string(gained) +
         " appended=" + std::to_string(m_reader.Appended()) + " newest=" + m_reader.BarText(0) +
         " live-updates=" + std::to_string(window != nullptr ? window->GetLiveUpdateCount() : 0));
    for (int k = std::min(gained, 1000) - 1; k >= 0; --k) Line("strategy-bar-time " + m_reader.BarText(k));
    m_step = kFlattening;
    CloseChart(kAfterCloseFinish);
  }

  // Until the first two signals' orders filled (the entry and the exit after it): in alert
  // mode the alert window's order button for each signal it shows.
  void WatchSignals() {
    if (m_run.minutes > 0) {
      WatchTimedRun();
      return;
    }
    // Orders whose answers were lost with the trading link: the run goes on until an exit
    // raised after the loss has ended (filled, or refused when its entry was lost), which
    // shows the strategy still trades once the link is back.
    bool exitAfterLoss = RaisedBeforeLoss() < 0;
    for (const auto& [seq, type] : RaisedSignals())
      if (seq > RaisedBeforeLoss() && (type == 2 || type == 4) &&
          (FilledSignals().count(seq) != 0 || UnfilledSignals().count(seq) != 0))
        exitAfterLoss = true;
    // Once two filled, no more alerts are pressed; those pressed send their orders first.
    const bool filled = FilledSignals().size() >= 2 && exitAfterLoss;
    if (m_bAlert && !filled) WatchAlert();
    if (filled && OrderFrames() >= m_nPresses)
      EndTrading();
    else if (++m_ticks > kSignalTicks)
      Finish(false);
  }

  // The report from the toolbar's performance button, the chart's last figures and picture; then the
  // chart screen closed by its close box, which takes the strategy off, and the strategy's
  // lots closed.
  void EndTrading() {
    // The report's and the pictures' message loops run this window's timer meanwhile: the
    // steps wait until the report is open.
    m_step = kFlattening;
    m_flat = kFlatStarting;
    m_ticks = 0;
    m_flat = OpenReport() ? kFlatReportOpening : kFlatChart;
  }

  // The chart's last figures and picture, then a click on its close box; the steps answer the
  // question it asks and go on once it is closed.
  void CloseChart(int nAfter = kAfterCloseFlat) {
    m_flat = kFlatChartClosing;
    m_afterClose = nAfter;
    m_ticks = 0;
    auto* chart = ::IsWindow(m_hChart) ? DYNAMIC_DOWNCAST(plotwindows::CStratlabChart, CWnd::FromHandlePermanent(m_hChart))
                                       : nullptr;
    if (chart == nullptr) return;
    if (CTivChartWindow* window = chart->GetChartWindow())
      Line("strategy-chart live updates=" + std::to_string(window->GetLiveUpdateCount()));
    if (m_afterClose != kAfterCloseThen) Shot("strategy-chart", m_hChart);
    // The close box of the screen's frame.
    CWnd* frame = chart->GetScreenFrame();
    if (frame != nullptr && frame->GetSafeHwnd() != m_pFrame->GetSafeHwnd() &&
        !traderinput::ClickCloseBox(frame->GetSafeHwnd()))
      Line("strategy-press the chart's close box refused: not shown");
  }

  // The chart closed (or not, in time): the line, then what follows.
  void ChartClosed() {
    const bool closed = !::IsWindow(m_hChart);
    Line(std::string(m_afterClose == kAfterCloseThen ? "wizard-chart" : "strategy-chart") + " closed " +
         (closed ? "yes" : "no"));
    m_ticks = 0;
    if (m_afterClose == kAfterCloseThen) {
      FollowWizard();
      return;
    }
    if (m_afterClose == kAfterCloseFinish) {
      Finish(true);
      return;
    }
    m_flat = kFlatOrders;
  }

  // Once every order the strategy sent has filled, the positions list (2104) answers for the
  // account; each side the strategy still holds lots of (its filled signals' sum) is closed
  // by a double click on the list's row of that side, which opens the order dialog in its
  // close mode: the strategy's lots at the day's limit that crosses the book, the
  // confirmation accepted, a second dialog of the side's other lots cancelled; then the list
  // is watched until it shows the side's lots as they were before the strategy traded.
  void FlatStep() {
    if (m_flat == kFlatStarting) return;
    if (m_flat == kFlatChartClosing) {
      // The screen asks whether to close it and so end the strategy's orders: yes.
      for (HWND h : VisibleThreadWindows())
        if (h != m_hAsked && ChildTexts(h).find("关闭界面") != std::string::npos) {
          m_hAsked = h;
          Line("strategy-chart asked" + ChildTexts(h));
          Press(h, IDYES);
        }
      if (!::IsWindow(m_hChart) || ++m_ticks > kReportTicks * 4) ChartClosed();
      return;
    }
    if (m_flat == kFlatReportOpening) {
      if (FindReport(++m_ticks > kReportTicks)) m_ticks = 0;
      return;
    }
    if (m_flat == kFlatReport) {
      if (ReadReport(++m_ticks > kReportTicks)) CloseChart();
      return;
    }
    if (m_flat == kFlatChart) {
      CloseChart();
      return;
    }
    if (++m_ticks > kFlatTicks) {
      Line("strategy-flat gave up in phase " + std::to_string(m_flat));
      Finish(true);
      return;
    }
    if (m_flat == kFlatOrders) {
      // Every order sent has ended: filled, or refused (an entry the exchange lost with its
      // process is refused once the terminal has settled it, and so is an exit of it).
      for (int seq : OrderedSignals())
        if (FilledSignals().count(seq) == 0 && UnfilledSignals().count(seq) == 0) return;
      // The exchange keeps a long and a short position apart: each side's lots are its entries
      // less its exits (1 long entry, 2 long exit, 3 short entry, 4 short exit).
      int lots[2] = {0, 0};
      for (const auto& [seq, type] : FilledSignals())
        if (OrderedSignals().count(seq) != 0 && type >= 1 && type <= 4) lots[(type - 1) / 2] += type % 2 == 1 ? 1 : -1;
      Line("strategy-flat orders=" + std::to_string(OrderedSignals().size()) + " filled long=" + std::to_string(lots[0]) +
           " short=" + std::to_string(lots[1]));
      if (!UnfilledSignals().empty()) Line("strategy-flat unfilled=" + std::to_string(UnfilledSignals().size()));
      m_sides.clear();
      for (int i = 0; i < 2; ++i)
        if (lots[i] > 0) m_sides.push_back({i == 0, lots[i]});
      m_pFrame->SendMessage(WM_TIV_OPEN_SCREEN, kPositionsScreen, 0);
      const auto lists = FindThreadWindows<CKejaInfoSubJangoWnd>();
      m_pPositions = lists.empty() ? nullptr : *lists.begin();
      if (m_pPositions == nullptr) {
        Line("strategy-flat has no positions list");
        Finish(true);
        return;
      }
      m_hPositions = m_pPositions->GetSafeHwnd();
      m_flat = kFlatList;
      return;
    }
    if (!::IsWindow(m_hPositions)) {
      Line("strategy-flat lost the positions list");
      Finish(true);
      return;
    }
    const CString status = m_pPositions->GetStatusText();
    const bool answered = !status.IsEmpty() && status != "正在查询...";
    if (m_sides.empty()) {
      if (!answered) return;
      Line("strategy-flat every side closed");
      Finish(true);
      return;
    }
    const Side& closing = m_sides.front();
    const char* side = closing.bLong ? "多" : "空";
    if (m_flat == kFlatList) {
      if (!answered) return;
      m_nSideLots = SideLots(side);
      Line("strategy-flat positions " + m_code + " " + side + "=" + std::to_string(m_nSideLots));
      const int row = SideRow(side);
      CRect rc;
      if (row < 0 || !m_pPositions->GetList().GetItemRect(row, &rc, LVIR_BOUNDS)) {
        Line("strategy-flat has no row of the side");
        Finish(true);
        return;
      }
      // A double click on the row, as the mouse sends it.
      if (!ClickAt(m_pPositions->GetList().GetSafeHwnd(), POINT{rc.left + 20, rc.CenterPoint().y}, 2,
                   "the positions row of the side"))
        return;
      Line("strategy-flat row " + std::to_string(row) + " double-clicked");
      m_nDialogs = 0;
      m_flat = kFlatClosing;
      return;
    }
    AcceptConfirmation();
    auto* dialog = dynamic_cast<COrderDlg*>(m_pPositions->GetOrderDialog());
    if (dialog != nullptr && ::IsWindow(dialog->GetSafeHwnd()) && dialog->GetSafeHwnd() != m_hDialog) {
      m_hDialog = dialog->GetSafeHwnd();
      if (++m_nDialogs > 1) {
        Line("strategy-flat dialog of the other lots cancelled");
        Press(m_hDialog, IDCANCEL);
        return;
      }
      m_flat = kFlatTyping;
      m_closeStep = 0;
      return;
    }
    if (m_flat == kFlatTyping) {
      if (dialog == nullptr || dialog->GetSafeHwnd() != m_hDialog) {
        Line("strategy-flat close dialog went before it was filled");
        m_flat = kFlatBack;
        return;
      }
      CloseLots(dialog, closing);
      return;
    }
    // The list asks again when the ledger changes: the side back to its lots before the strategy.
    const int before = m_nSideLots - closing.nLots;
    if (m_flat != kFlatBack || dialog != nullptr || !answered || SideLots(side) != before) return;
    Line("strategy-flat positions " + m_code + " " + side + "=" + std::to_string(before) + " as before");
    m_sides.erase(m_sides.begin());
    m_flat = kFlatList;
    m_ticks = 0;
  }

  // The close dialog sends the side's lots at the day's limit that crosses the book: both
  // typed into its quantity and price as the trader types them, then its OK.
  void CloseLots(COrderDlg* dialog, const Side& closing) {
    const CODE_TABLE* pCode = CCodeTableMan::GetCodeRecord(m_code.c_str());
    if (m_closeStep == 0) {
      double upper = 0, lower = 0;
      if (pCode == nullptr || !DayLimits(pCode, upper, lower)) {
        Line("strategy-flat knows no day's limits");
        Press(dialog->GetSafeHwnd(), IDCANCEL);
        m_flat = kFlatBack;
        return;
      }
      const int decimals = pCode->cTickDecimals >= '0' && pCode->cTickDecimals <= '9' ? pCode->cTickDecimals - '0' : 0;
      char text[48];
      std::snprintf(text, sizeof text, "%.*f", decimals, closing.bLong ? lower : upper);
      m_closePrice = text;
      m_closeStep = 1;
    }
    const auto edit = [&](unsigned nControl) {
      CWnd* control = dialog->MiniWnd().ControlSet().GetControlWnd(nControl);
      return control != nullptr ? ::GetDlgItem(control->GetSafeHwnd(), CColorEditWnd::kEditId) : nullptr;
    };
    if (m_closeStep == 1) {
      if (TypeStep(edit(TCF_COUNT), std::to_string(closing.nLots), "the close dialog's quantity") <= 0) return;
      m_closeStep = 2;
    }
    if (TypeStep(edit(TCF_PRICE), m_closePrice, "the close dialog's price") <= 0) return;
    char text[120];
    std::snprintf(text, sizeof text, "strategy-flat close dialog mode=%d qty=%d price=%s", dialog->GetMode(),
                  closing.nLots, m_closePrice.c_str());
    Line(text);
    Shot("close-dialog", dialog->GetSafeHwnd());
    m_flat = kFlatBack;
    Press(dialog->GetSafeHwnd(), IDOK);
  }

  // The lots of the watched code on a side ("多", "空") over the list's rows.
  int SideLots(const char* side) const {
    int lots = 0;
    for (int r = 0; r < m_pPositions->GetRowCount(); ++r)
      if (std::string(m_pPositions->GetCell(r, 0)) == m_code && std::string(m_pPositions->GetCell(r, 1)) == side)
        lots += std::atoi(m_pPositions->GetCell(r, 2));
    return lots;
  }
  int SideRow(const char* side) const {
    for (int r = 0; r < m_pPositions->GetRowCount(); ++r)
      if (std::string(m_pPositions->GetCell(r, 0)) == m_code && std::string(m_pPositions->GetCell(r, 1)) == side)
        return r;
    return -1;
  }

  // The order confirmation, when one is up, accepted once.
  void AcceptConfirmation() {
    for (COrderConfirmDlg* p : FindThreadWindows<COrderConfirmDlg>()) {
      if (!::IsWindowVisible(p->GetSafeHwnd()) || p->GetSafeHwnd() == m_hConfirmed) continue;
      m_hConfirmed = p->GetSafeHwnd();
      Line("strategy-flat confirmation " + WindowText(m_hConfirmed) + " accepted");
      if (!Press(m_hConfirmed, IDOK)) return;
    }
  }

  // The day's limits of a code as the main window knows them.
  BOOL DayLimits(const CODE_TABLE* pCode, double& upper, double& lower) const {
    char buffer[56] = {};
    std::memcpy(buffer, pCode->szExchangeId, ::strnlen(pCode->szExchangeId, sizeof pCode->szExchangeId));
    std::memcpy(buffer + 9, pCode->szCode, ::strnlen(pCode->szCode, sizeof pCode->szCode));
    if (m_pFrame->SendMessage(WM_TIV_GET_DAY_LIMITS, 0, reinterpret_cast<LPARAM>(buffer)) == 0) return FALSE;
    std::memcpy(&upper, buffer + 40, sizeof upper);
    std::memcpy(&lower, buffer + 48, sizeof lower);
    return upper > 0 && lower > 0 && upper < 1e15;
  }

  // The alert window's order button for its selected row; pressed again for the next row once
  // the press sent its order (the strategy's signals may come faster than their orders).
  void WatchAlert() {
    if (m_hAlert != nullptr && !(::IsWindow(m_hAlert) && ::IsWindowVisible(m_hAlert))) {
      m_hAlert = nullptr;
      Line("strategy-alert closed");
      return;
    }
    for (CSysAlertDlg* p : FindThreadWindows<CSysAlertDlg>()) {
      if (!::IsWindowVisible(p->GetSafeHwnd()) || p->GetRowCount() <= 0 || p->GetSelectedRow() < 0) continue;
      if (OrderFrames() < m_nPresses) return;
      if (m_hAlert == nullptr) {
        m_hAlert = p->GetSafeHwnd();
        ++m_nAlerts;
        Line("strategy-alert shown rows=" + std::to_string(p->GetRowCount()));
        Shot(m_nAlerts == 1 ? "alert-window" : "alert-window-exit", m_hAlert);
      }
      ++m_nPresses;
      // The order button ("下单"), as a click on it sends it.
      CWnd* button = p->GetDlgItem(IDOK);
      CString caption;
      if (button != nullptr) button->GetWindowText(caption);
      Line(std::string("strategy-alert pressed ") + caption.GetString());
      Press(p->GetSafeHwnd(), IDOK);
      return;
    }
  }

  void Shot(const std::string& name, HWND hWnd) {
    if (m_shots.empty() || hWnd == nullptr) return;
    const bool ok = platform::test::CaptureWindowToPng(hWnd, m_shots + "/" + name + ".png");
    Line("strategy-screenshot " + name + (ok ? " ok" : " failed"));
  }

  // The performance report from the chart toolbar's performance button ("绩效报告"),
  // pictured; its summary figures for all trades next to the same figures summed from its
  // trade list page, chosen by a click on its tab. Each figure is shown rounded, so a sum of n
  // of them lies within n + 1 halves of the last digit shown. False when the button cannot be
  // clicked.
  bool OpenReport() {
    auto* chart = ::IsWindow(m_hChart) ? DYNAMIC_DOWNCAST(plotwindows::CStratlabChart, CWnd::FromHandlePermanent(m_hChart))
                                       : nullptr;
    CTivChartWindow* window = chart != nullptr ? chart->GetChartWindow() : nullptr;
    CWnd* bar = window != nullptr ? window->GetToolBar() : nullptr;
    const HWND button = bar != nullptr ? ::GetDlgItem(bar->GetSafeHwnd(), kChartCmdPerformance) : nullptr;
    if (traderinput::ClickControl(button)) return true;
    Line("strategy-press the chart toolbar's performance button refused: " + Unpressable(button));
    return false;
  }

  // The report the click opened, once it shows: pictured, and its trade list's tab clicked.
  // True once done or given up (the chart is closed then).
  bool FindReport(bool bLast) {
    for (HWND h : VisibleThreadWindows()) {
      if (h == m_pFrame->GetSafeHwnd()) continue;
      for (CUGCtrl* grid : GridsUnder(h))
        if (grid->GetNumberCols() == kSummaryCols && grid->GetNumberRows() == kSummaryRows) m_hReport = h;
    }
    HWND tab = m_hReport != nullptr ? ::GetDlgItem(m_hReport, kReportTab) : nullptr;
    if (tab == nullptr) {
      if (!bLast) return false;
      Line("strategy-report opened nothing");
      CloseChart();
      return true;
    }
    Line("strategy-report opened " + WindowText(m_hReport));
    Shot("backtest-report", m_hReport);
    if (!traderinput::ClickTab(tab, kReportTradePage)) {
      Line("strategy-report shows no tab of its trade list");
      CloseChart();
      return true;
    }
    m_flat = kFlatReport;
    return true;
  }

  // The report's figures once its trade list page has filled its grid (false until then).
  bool ReadReport(bool bLast) {
    HWND tab = ::IsWindow(m_hReport) ? ::GetDlgItem(m_hReport, kReportTab) : nullptr;
    if (tab == nullptr) {
      Line("strategy-report closed before it was read");
      return true;
    }
    CUGCtrl* summary = nullptr;
    CUGCtrl* trades = nullptr;
    for (CUGCtrl* grid : GridsUnder(m_hReport)) {
      if (grid->GetNumberCols() == kSummaryCols && grid->GetNumberRows() == kSummaryRows) summary = grid;
      if (grid->GetNumberCols() == kTradeCols && grid->IsWindowVisible()) trades = grid;
    }
    const int page = static_cast<int>(::SendMessage(tab, TCM_GETCURSEL, 0, 0));
    if (summary == nullptr || trades == nullptr || page != kReportTradePage || trades->GetNumberRows() == 0) {
      if (!bLast) return false;
      Line("strategy-report has no summary or trade list (page " + std::to_string(page) + ")");
      return true;
    }
    Shot("backtest-trades", m_hReport);
    // The trade list: an entry row and an exit row a trade; an open trade's exit has no name.
    int digits = 0, closed = 0, winners = 0, losers = 0;
    double net = 0, open = 0, won = 0, lost = 0;
    for (LONG row = 0; row + 1 < trades->GetNumberRows(); row += 2) {
      const double profit = Figure(CellText(*trades, 4, row + 1), &digits);
      if (CellText(*trades, 2, row + 1).empty()) {
        open += profit;
        continue;
      }
      ++closed;
      net += profit;
      if (profit > 0) ++winners, won += profit;
      if (profit < 0) ++losers, lost += profit;
    }
    // The list's own running total after its last trade.
    const LONG last = trades->GetNumberRows() - 1;
    const double running = last >= 1 ? Figure(CellText(*trades, 5, last), &digits) : 0;
    struct Pair {
      const char* name;
      int row;
      double listed;
    } const figures[] = {{"net", 0, net},          {"net-with-open", 1, net + open}, {"running-total", 1, running},
                         {"gross-profit", 2, won},  {"gross-loss", 3, lost},          {"trades", 8, double(closed)},
                         {"winners", 9, double(winners)}, {"losers", 10, double(losers)}};
    std::vector<double> shown;
    for (const Pair& f : figures) shown.push_back(Figure(CellText(*summary, 1, f.row), &digits));
    double unit = 1;
    for (int i = 0; i < digits; ++i) unit /= 10;
    Line("strategy-report trade-list rows=" + std::to_string(trades->GetNumberRows()) +
         " closed=" + std::to_string(closed));
    for (size_t i = 0; i < std::size(figures); ++i) {
      char text[200];
      std::snprintf(text, sizeof text, "strategy-report figure %s summary=%.10g list=%.10g within=%.10g",
                    figures[i].name, shown[i], figures[i].listed, figures[i].row < 8 ? (closed + 2) * unit / 2 : 0.0);
      Line(text);
    }
    return true;
  }

  // The monitor screen opened again: its signal and order rows (every cell but the
  // account's) and a picture of each tab, each tab shown by a click on it.
  void Finish(bool bFilled) {
    m_bFilled = bFilled;
    m_step = kMonitor;
    m_monitorStep = 0;
    m_hTabClicked = nullptr;
    // A run that gave up: whether the chart still took live quotes.
    if (!bFilled)
      if (auto* chart = ::IsWindow(m_hChart) ? DYNAMIC_DOWNCAST(plotwindows::CStratlabChart, CWnd::FromHandlePermanent(m_hChart))
                                             : nullptr)
        if (CTivChartWindow* window = chart->GetChartWindow())
          Line("strategy-chart live updates=" + std::to_string(window->GetLiveUpdateCount()));
    m_pFrame->SendMessage(WM_TIV_OPEN_SCREEN, 6002, 0);
    auto* monitor = dynamic_cast<CSystemMonitor*>(ActiveScreen());
    if (monitor == nullptr || monitor->GetInfoPane() == nullptr || monitor->GetOrderPane() == nullptr) {
      Line("strategy-monitor-screen opened nothing");
      Done();
      return;
    }
    Line("strategy-monitor-screen opened CSystemMonitor");
    m_hMonitor = monitor->GetSafeHwnd();
  }

  void Done() {
    Line(m_bFilled ? "strategy-done" : "strategy-done incomplete");
    m_step = kEnded;
    KillTimer(kStrategyTimer);
  }

  // A pane's tab shown: true once it is; else a click on it, seen on a later step.
  bool ShowTab(CXTFlatManyColorTab& tab, int nItem, const char* pszPane) {
    if (tab.GetCurSel() == nItem) {
      m_hTabClicked = nullptr;
      return true;
    }
    const std::string what = std::string("the monitor's ") + pszPane + " tab " + std::to_string(nItem);
    if (m_hTabClicked == tab.GetSafeHwnd() && m_nTabClicked == nItem) {
      if (++m_nTicks > kRowClickTicks) End("strategy-press " + what + " took no click");
      return false;
    }
    if (!traderinput::ClickTab(tab.GetSafeHwnd(), nItem)) {
      End("strategy-press " + what + " refused: " + Unpressable(tab.GetSafeHwnd()));
      return false;
    }
    m_hTabClicked = tab.GetSafeHwnd();
    m_nTabClicked = nItem;
    m_nTicks = 0;
    return false;
  }

  // The monitor's tabs in turn: the signals with the order rows, then each fill state's orders.
  void MonitorStep() {
    auto* monitor = ::IsWindow(m_hMonitor) ? dynamic_cast<CSystemMonitor*>(CWnd::FromHandlePermanent(m_hMonitor)) : nullptr;
    CSignalInfoWnd* info = monitor != nullptr ? monitor->GetInfoPane() : nullptr;
    CSignalOrderWnd* orders = monitor != nullptr ? monitor->GetOrderPane() : nullptr;
    if (info == nullptr || orders == nullptr) {
      End("strategy-monitor-screen closed");
      return;
    }
    if (m_monitorStep == 0) {
      if (!ShowTab(info->m_Tab, 1, "signal")) return;
      WriteRows("strategy-monitor-signal", info->m_SignalGrid);
      WriteRows("strategy-monitor-order", orders->m_Grid);
      Shot("monitor-signals", monitor->GetSafeHwnd());
      m_monitorStep = 1;
      return;
    }
    if (m_monitorStep <= 3) {
      const int tab = m_monitorStep - 1;
      const char* names[3] = {"monitor-orders-all", "monitor-orders-filled", "monitor-orders-unfilled"};
      if (!ShowTab(info->m_Tab, tab == 0 ? 1 : (tab == 1 ? 2 : 0), "signal") || !ShowTab(orders->m_Tab, tab, "order"))
        return;
      Line("strategy-monitor-tab " + std::to_string(tab) + " rows=" + std::to_string(orders->m_Grid.GetNumberRows()));
      Shot(names[tab], monitor->GetSafeHwnd());
      ++m_monitorStep;
      return;
    }
    if (!ShowTab(orders->m_Tab, 0, "order")) return;
    Done();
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
  bool m_bWizard;
  bool m_bOptimise;
  std::string m_then;  // the strategy whose road follows the wizard's, or empty
  std::string m_indicator = kRoadIndicator;
  RoadRun m_run;
  std::string m_priceText;  // the price kinds the sheet was left with
  std::string m_kinds[2];  // the entry's and the exit's
  CBarReader m_reader;
  long long m_firstLive = -1;  // the first bar appended after the apply, in minutes
  int m_nAppendedSeen = 0;
  int m_nBarsAtApply = 0;
  std::string m_applyNewest;  // the newest bar's date and time at the apply
  bool m_bThenAlert = false;
  bool m_bMonitorRegistered = false;
  static inline CStrategyRoadWnd* s_pHooked = nullptr;  // the road whose hook watches the thread
  HHOOK m_hHook = nullptr;
  HHOOK m_hSendHook = nullptr;
  HWND m_hProgress = nullptr;
  bool m_bProgressClosed = false;
  int m_nSortClicks = 0;
  HWND m_hWizard = nullptr;
  int m_wizard = kWizardItemPhase;
  std::string m_go;
  HWND m_hChart = nullptr;
  HWND m_hAlert = nullptr;
  int m_nAlerts = 0;
  int m_nPresses = 0;
  int m_flat = kFlatOrders;
  CKejaInfoSubJangoWnd* m_pPositions = nullptr;
  HWND m_hPositions = nullptr;
  std::vector<Side> m_sides;  // the sides the strategy still holds lots of, closed in turn
  int m_nSideLots = 0;  // the account's lots of the side being closed, before the closing
  int m_nDialogs = 0;
  HWND m_hDialog = nullptr;
  HWND m_hTicked = nullptr;  // the optimise box of the input dialog the road clicked
  HWND m_hRowList = nullptr;  // the list whose row the road clicked, until it shows it selected
  int m_nRowClicked = -1;
  int m_nRowTicks = 0;
  HWND m_hConfirmed = nullptr;
  HWND m_hConfirmPressed = nullptr;  // the automatic mode's confirmation the road pressed
  HTREEITEM m_hTreeKeyed = nullptr;  // the tree item the road's keys go to
  int m_nTreeKeys = 0;               // Down (positive) or Up presses still to give it
  int m_nRowKeys = 0;                // the same for the row of a list
  int m_nTreeTicks = 0;
  HWND m_hTyped = nullptr;  // the edit the road typed into, until it shows the text
  std::string m_typed;
  int m_nTypedTicks = 0;
  int m_nEnableTicks = 0;
  bool m_bKeysSent = false;
  int m_nPageClicked = -1;  // the sheet's page whose tab the road clicked, until it shows
  int m_nPageTicks = 0;
  HWND m_hChosen = nullptr;  // the drop-down list the road chose in, until it shows the item
  int m_nChosenTicks = 0;
  int m_nTicks = 0;  // ticks since the road clicked a box or a tab, until it shows the click
  int m_tradeStep = 0;
  int m_closeStep = 0;  // the close dialog's fields typed
  std::string m_closePrice;
  bool m_bSymbolTyped = false;  // the instrument typed into the chart's code box
  bool m_bSymbolShown = false;  // and shown by the chart
  int m_nRangeTyped = 0;  // the range boxes of the input dialog typed and shown
  int m_afterClose = 0;  // what follows the chart's closing
  int m_monitorStep = 0;
  HWND m_hMonitor = nullptr;
  HWND m_hTabClicked = nullptr;  // the tab control the road clicked, until it shows the tab
  int m_nTabClicked = -1;
  bool m_bFilled = false;
  HWND m_hReport = nullptr;
  HWND m_hAsked = nullptr;
  int m_step = kWaitGo;
  int m_phase = kIndicator;
  int m_input = 0;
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
  const std::string mode = EnvironmentText("TERMINAL_WATCH_STRATEGY_MODE");
  // TERMINAL_WATCH_WIZARD: "1", the wizard's road under the strategy's name; a formula name,
  // the wizard's road under it first, then the strategy's.
  const std::string wizard = EnvironmentText("TERMINAL_WATCH_WIZARD");
  std::string wizardFirst = wizard != "1" ? wizard : std::string();
  for (char c : wizardFirst)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') {
      Line("strategy refused: the wizard's name is not a formula name");
      return;
    }
  RoadRun run;
  // "minute:N" or "tick:N"
  if (const std::string period = EnvironmentText("TERMINAL_WATCH_STRATEGY_PERIOD"); !period.empty()) {
    const size_t colon = period.find(':');
    const std::string kind = period.substr(0, colon);
    const int n = colon == std::string::npos ? 1 : std::atoi(period.c_str() + colon + 1);
    if ((kind != "minute" && kind != "tick") || n < 1 || n > 999) {
      Line("strategy refused: the period is not minute:N or tick:N");
      return;
    }
    run.periodKind = kind == "minute" ? 1 : 0;
    run.period = n;
  }
  // "NAME=VALUE,NAME=VALUE"
  if (const std::string inputs = EnvironmentText("TERMINAL_WATCH_STRATEGY_INPUTS"); !inputs.empty()) {
    run.inputs.clear();
    size_t at = 0;
    while (at <= inputs.size()) {
      const size_t comma = std::min(inputs.find(',', at), inputs.size());
      const std::string item = inputs.substr(at, comma - at);
      const size_t equals = item.find('=');
      if (equals == std::string::npos || equals == 0 || equals + 1 == item.size()) {
        Line("strategy refused: the inputs are not NAME=VALUE,...");
        return;
      }
      run.inputs.emplace_back(item.substr(0, equals), item.substr(equals + 1));
      at = comma + 1;
    }
  }
  // A price kind's number, or "delivered": the sheet's kinds as the settings give them.
  if (const std::string price = EnvironmentText("TERMINAL_WATCH_STRATEGY_PRICE"); !price.empty())
    run.priceKind = price == "delivered" ? kDeliveredPriceKinds : std::atoi(price.c_str());
  if (const std::string minutes = EnvironmentText("TERMINAL_WATCH_STRATEGY_MINUTES"); !minutes.empty())
    run.minutes = std::max(0, std::min(60, std::atoi(minutes.c_str())));
  s_pRoad = new CStrategyRoadWnd(pFrame, strategy, code, folder, mode == "alert", wizard == "1", mode == "optimise",
                                 wizardFirst);
  if (const std::string indicator = EnvironmentText("TERMINAL_WATCH_STRATEGY_INDICATOR"); !indicator.empty())
    s_pRoad->SetIndicator(indicator);
  s_pRoad->SetRun(std::move(run));
  if (!s_pRoad->Start()) Line("strategy refused: no window");
}
