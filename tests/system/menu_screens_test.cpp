// Every screen of the delivered menu, opened in turn in the connected terminal (the real main
// frame signed in to hostsim and to the simulated exchange, headless): each is opened from
// its menu record as the menu bar opens it, pictured once it has painted and shows what the
// demo servers fill in (rows, items or fields; a chart's bars of the data server's history,
// the newest closing at the server's last price; a few screens stay empty with the demo
// account, each listed with why), and closed as its close button closes it; then nothing
// may be left of it (no window, no thread), and no message box or reported error may have
// come up. Entries that open no screen (dialog and
// outside-program commands, work groups, server pop-ups) are listed with their reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "basekit/scriptchart.h"
#include "basekit/window_messages.h"
#include "labctl/tivatlchart.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "platform/testing/threads.h"
#include "plotwindows/charthost.h"
#include "plotwindows/chartscreen.h"
#include "plotwindows/conditionbuilderscreen.h"
#include "plotwindows/module.h"
#include "support/chart_tag.h"
#include "support/connected_frame.h"
#include "support/standins.h"
#include "symboltable/symboltable.h"
#include "tablekit/ugctrl.h"

namespace menu_screens_tests {

namespace fs = std::filesystem;
using termtest::PumpUntil;

// ---- What came up while a screen was open -------------------------------------------------

struct Happenings {
  std::vector<std::string> boxes;   // message boxes: caption and text
  std::vector<std::string> errors;  // errors the framework reported (an exception left a handler)
  std::set<HWND> painted;           // windows that got WM_PAINT
  std::set<HWND> answered;          // boxes already answered
};
Happenings g_seen;

int RecordAfxBox(HWND, LPCSTR lpszText, LPCSTR lpszCaption, UINT nType) {
  g_seen.boxes.push_back(std::string(lpszCaption != nullptr ? lpszCaption : "") + ": " +
                         (lpszText != nullptr ? lpszText : ""));
  return (nType & MB_TYPEMASK) == MB_YESNO || (nType & MB_TYPEMASK) == MB_YESNOCANCEL ? IDNO : IDOK;
}

int RecordReportedError(LPCSTR lpszMessage, UINT, UINT) {
  g_seen.errors.push_back(lpszMessage != nullptr ? lpszMessage : "");
  return IDOK;
}

std::string WindowText(HWND hwnd) {
  char text[512] = {};
  ::GetWindowText(hwnd, text, sizeof text);
  return text;
}

std::string ClassOf(HWND hwnd) {
  char name[128] = {};
  ::GetClassName(hwnd, name, sizeof name);
  return name;
}

// What a screen shows: grid rows with a text in some cell, list, tree and list box items,
// edits with a text.
struct Content {
  int gridRows = 0, listItems = 0, filledEdits = 0;
  std::string firstRow;  // the first shown row's texts
  bool Shows() const { return gridRows > 0 || listItems > 0 || filledEdits > 0; }
  std::string Text() const {
    return std::to_string(gridRows) + " grid rows, " + std::to_string(listItems) + " list items, " +
           std::to_string(filledEdits) + " filled fields" + (firstRow.empty() ? "" : " (" + firstRow + ")");
  }
};

BOOL CALLBACK AddContent(HWND hwnd, LPARAM lParam) {
  Content& c = *reinterpret_cast<Content*>(lParam);
  if (!::IsWindowVisible(hwnd)) return TRUE;
  const std::string kind = ClassOf(hwnd);
  if (auto* grid = dynamic_cast<CUGCtrl*>(CWnd::FromHandlePermanent(hwnd))) {
    for (LONG row = 0; row < grid->GetNumberRows(); ++row) {
      std::string texts;
      for (int col = 0; col < grid->GetNumberCols(); ++col) {
        CString text;
        grid->QuickGetText(col, row, &text);
        text.Trim();
        if (!text.IsEmpty()) texts += (texts.empty() ? "" : " ") + std::string(text.GetString());
      }
      if (texts.empty()) continue;
      ++c.gridRows;
      if (c.firstRow.empty()) c.firstRow = texts;
    }
  } else if (kind == "SysListView32") {
    // Rows with a value beside their first column (a list of labels alone shows no data), or
    // with a text at all in a list of one column.
    const HWND header = reinterpret_cast<HWND>(::SendMessage(hwnd, LVM_GETHEADER, 0, 0));
    const int columns = header != nullptr ? static_cast<int>(::SendMessage(header, HDM_GETITEMCOUNT, 0, 0)) : 1;
    const int rows = static_cast<int>(::SendMessage(hwnd, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < rows; ++row) {
      std::string texts;
      bool values = false;
      for (int col = 0; col < std::max(columns, 1); ++col) {
        char text[256] = {};
        LVITEMA item{};
        item.iSubItem = col;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        ::SendMessage(hwnd, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
        if (text[0] == '\0') continue;
        texts += (texts.empty() ? "" : " ") + std::string(text);
        values = values || col > 0 || columns <= 1;
      }
      if (!values) continue;
      ++c.listItems;
      if (c.firstRow.empty()) c.firstRow = texts;
    }
  } else if (kind == "SysTreeView32") {
    c.listItems += static_cast<int>(::SendMessage(hwnd, TVM_GETCOUNT, 0, 0));
  } else if (kind == "ListBox") {
    c.listItems += static_cast<int>(::SendMessage(hwnd, LB_GETCOUNT, 0, 0));
  } else if (kind == "Edit" && !WindowText(hwnd).empty()) {
    ++c.filledEdits;
  }
  return TRUE;
}

Content ContentOf(HWND screen) {
  Content c;
  ::EnumChildWindows(screen, AddContent, reinterpret_cast<LPARAM>(&c));
  return c;
}

// ---- Charts --------------------------------------------------------------------------------

// A chart's read interface, taken when the test checks in under the tag it gave the canvas.
// The chart keeps the pointer until it goes, so the readers live as long as the program.
class ChartReader : public IScriptChart {
 public:
  void OnBarAppended(int) override {}
  void SetExportChart(int, IExportChart* pExport) override { data = pExport; }
  void OnChartClosed() override { data = nullptr; }
  void OnRiseIncompleteSignal(CPtrArray*) override {}
  void OnRiseSignal(const SPOT_CHART_SIGNAL*) override {}
  IExportChart* data = nullptr;
};
std::deque<ChartReader> g_readers;

// The chart control's hosts in a screen.
std::vector<HWND> ChartsIn(HWND screen) {
  struct Walk {
    static BOOL CALLBACK Child(HWND hwnd, LPARAM lParam) {
      if (dynamic_cast<CTivChartBase*>(CWnd::FromHandlePermanent(hwnd)) != nullptr && ::IsWindowVisible(hwnd))
        reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hwnd);
      return TRUE;
    }
  };
  std::vector<HWND> charts;
  ::EnumChildWindows(screen, Walk::Child, reinterpret_cast<LPARAM>(&charts));
  return charts;
}

// What a chart showed: its symbol, its bars and the newest bar's close.
struct ChartShown {
  std::string code;
  int bars = 0;
  int date = 0, time = 0;  // the newest bar's
  double close = 0;
  double quoted = 0;  // the data server's last price of the symbol
  std::string Text() const {
    char text[160];
    std::snprintf(text, sizeof text, "%s: %d bars, the newest (%d %06d) closing at %.10g, the data server's last price %.10g",
                  code.c_str(), bars, date, time, close, quoted);
    return text;
  }
};

// The screens that open empty with the demo account, each with why; every other screen must
// show rows, items or filled fields from the demo servers.
const char* EmptyReason(const std::string& screenNo) {
  static const std::map<std::string, const char*> kEmpty = {
      {"2002", "the chart order screen's account lists: demo01 has no unfilled orders, its positions come on a query"},
      {"2003", "the multi-order screen's account lists: demo01 has no unfilled orders, its positions come on a query"},
      {"2004", "the stop order screen's account lists: demo01 has no unfilled orders, its positions come on a query"},
      {"2005", "the option order screen's account lists: demo01 has no unfilled orders, its positions come on a query"},
      {"2101", "today's orders: none before the trader sends one"},
      {"2102", "today's fills: none before an order fills"},
      {"2103", "unfilled orders: none before the trader sends one"},
      {"2105", "today's trades: none before an order fills"},
      {"2106", "exercise orders: none"},
      {"6002", "the signal monitor: no strategy runs"},
      {"6004", "the spot screen's list of strategies: none set up with the demo account"},
      {"9002", "the menu screen's list of the user's own menus: none made with the demo account"},
  };
  const auto found = kEmpty.find(screenNo);
  return found == kEmpty.end() ? nullptr : found->second;
}

// The screens with a chart of the chart control: each must show bars of the data server's
// history, but for those listed with why they cannot here.
const std::map<std::string, const char*>& ChartScreens() {
  static const std::map<std::string, const char*> kCharts = {
      {"1103", nullptr},
      {"6001", nullptr},
      {"6012", "the simulation chart loads its bars from the simulation server, which the test does not run"},
  };
  return kCharts;
}

// A message box of the platform (a dialog of the system class with no framework object):
// its caption and texts are kept and its default button pressed.
BOOL CALLBACK AnswerBox(HWND hwnd, LPARAM) {
  if (!::IsWindowVisible(hwnd) || ClassOf(hwnd) != "#32770" || CWnd::FromHandlePermanent(hwnd) != nullptr ||
      g_seen.answered.count(hwnd) != 0)
    return TRUE;
  g_seen.answered.insert(hwnd);
  std::string text = WindowText(hwnd) + ":";
  struct Texts {
    static BOOL CALLBACK Add(HWND child, LPARAM lParam) {
      const std::string t = WindowText(child);
      if (!t.empty()) *reinterpret_cast<std::string*>(lParam) += " " + t;
      return TRUE;
    }
  };
  ::EnumChildWindows(hwnd, Texts::Add, reinterpret_cast<LPARAM>(&text));
  g_seen.boxes.push_back(text);
  const LRESULT def = ::SendMessage(hwnd, DM_GETDEFID, 0, 0);
  const WORD id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
  ::PostMessage(hwnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
  return TRUE;
}

// Runs in the modal loop of every dialog box of the thread.
LRESULT CALLBACK InDialogLoop(int nCode, WPARAM wParam, LPARAM lParam) {
  if (nCode == MSGF_DIALOGBOX) ::EnumThreadWindows(::GetCurrentThreadId(), AnswerBox, 0);
  return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

// A posted WM_PAINT, seen as it is taken for its window.
LRESULT CALLBACK OnMessageTaken(int nCode, WPARAM wParam, LPARAM lParam) {
  const auto* msg = reinterpret_cast<const MSG*>(lParam);
  if (nCode >= 0 && wParam == PM_REMOVE && msg != nullptr && msg->message == WM_PAINT) g_seen.painted.insert(msg->hwnd);
  return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

// A sent WM_PAINT (an update now), seen once its window has drawn.
LRESULT CALLBACK OnMessageSent(int nCode, WPARAM wParam, LPARAM lParam) {
  const auto* sent = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
  if (nCode >= 0 && sent != nullptr && sent->message == WM_PAINT) g_seen.painted.insert(sent->hwnd);
  return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

// ---- The process's windows -----------------------------------------------------------------

std::set<HWND> OwnWindows() {
  std::set<HWND> all;
  struct Walk {
    static BOOL CALLBACK Child(HWND hwnd, LPARAM lParam) {
      reinterpret_cast<std::set<HWND>*>(lParam)->insert(hwnd);
      return TRUE;
    }
    static BOOL CALLBACK Top(HWND hwnd, LPARAM lParam) {
      DWORD pid = 0;
      ::GetWindowThreadProcessId(hwnd, &pid);
      if (pid != ::GetCurrentProcessId()) return TRUE;
      Child(hwnd, lParam);
      ::EnumChildWindows(hwnd, Child, lParam);
      return TRUE;
    }
  };
  ::EnumWindows(Walk::Top, reinterpret_cast<LPARAM>(&all));
  return all;
}

std::string Describe(HWND hwnd) {
  std::string what = ClassOf(hwnd);
  if (CWnd* wnd = CWnd::FromHandlePermanent(hwnd)) what += std::string(" (") + wnd->GetRuntimeClass()->m_lpszClassName + ")";
  const std::string text = WindowText(hwnd);
  if (!text.empty()) what += " \"" + text + "\"";
  char module[512] = {};
  const auto instance = reinterpret_cast<HINSTANCE>(::GetWindowLongPtr(hwnd, GWLP_HINSTANCE));
  if (instance != nullptr && ::GetModuleFileName(instance, module, sizeof module) > 0)
    what += std::string(" of ") + fs::path(module).filename().string();
  if (HWND parent = ::GetParent(hwnd)) what += " in " + Describe(parent);
  return what;
}

std::vector<DWORD> NewThreads(const std::vector<DWORD>& before) {
  std::vector<DWORD> now = platform::test::RunningThreadIds(), added;
  std::set_difference(now.begin(), now.end(), before.begin(), before.end(), std::back_inserter(added));
  return added;
}

// ---- The menu ------------------------------------------------------------------------------

std::string Field(const char* p, size_t n) {
  std::string s(p, ::strnlen(p, n));
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}

struct Entry {
  int number = 0;        // what the menu bar opens it by
  std::string screenNo;  // the record's screen number
  std::string reason;    // why it opens no screen; empty for a screen
};

// What a dialog entry's command opens (the frame's command handlers).
std::string CommandKind(int command) {
  static const std::map<int, const char*> kinds = {
      {64000, "the composition manager, a modal dialog"},
      {64001, "starts the formula editor, an outside program"},
      {64010, "the personal-information script dialog, modal"},
      {64012, "the transfer dialog"},
      {64013, "starts the user data feed, an outside program"},
      {64032, "a report window of the strategy chart"},
      {64033, "a report window of the strategy chart"},
      {64034, "a report window of the strategy chart"},
      {64041, "starts the automation studio, an outside program"},
      {64043, "the settlement statement window"},
  };
  const auto it = kinds.find(command);
  return it != kinds.end() ? it->second : "a dialog command of the frame";
}

// The screen entries of the main menu as the frame reads them, in menu order.
std::vector<Entry> MenuEntries() {
  std::vector<Entry> entries;
  MAINMENU_INFO* info = CMainMenuMan::GetMainMenuInfo();
  for (int i = 0; i < info->nMainCount; ++i) {
    MAINMENU& record = info->pMainMenu[i];
    if (record.kind != 'N' && record.kind != 'W') continue;
    if (record.title[0] == ' ' || CMainMenuMan::IsViewMenu(&record) == '1') continue;
    Entry e;
    e.screenNo = Field(record.screenNo, sizeof record.screenNo);
    e.number = std::atoi(e.screenNo.substr(0, 4).c_str());
    switch (record.division) {
      case 'D': {
        const int command = 64000 + std::atoi(e.screenNo.substr(4, 2).c_str());
        e.number = command;
        e.reason = "command " + std::to_string(command) + ": " + CommandKind(command) + ", not a screen";
        break;
      }
      case 'U': e.reason = "a saved work group, not a screen"; break;
      case 'S': e.reason = "a server pop-up, not a screen"; break;
      default:
        if (!CMainMenuMan::IsExecuteMenu(&record)) e.reason = "not open to the signed-in user's level";
        break;
    }
    entries.push_back(e);
  }
  return entries;
}

// ---- The connected terminal ----------------------------------------------------------------

class MenuScreensTest : public termtest::ConnectedFrameFixture {
 protected:
  static inline std::string s_dist;
  static void SetUpTestSuite() { s_dist = fs::current_path().string(); }
  bool WithExchange() const override { return true; }
  CSize HostSize() const override { return CSize(10, 10); }
  // The data server on the exchange's day, so that its history leads up to the live quote.
  void ConfigureHostSim(hostsim::HostSimOptions& o) override { o.args.insert(o.args.end(), {"--clock", "20261216100000"}); }

  void SetUp() override {
    ConnectedFrameFixture::SetUp();
    if (HasFatalFailure()) return;
    CopyProgramFolder();
    ::CoInitialize(nullptr);
    ASSERT_TRUE(InitPlotwindows());
    // The wizard control lies in the program folder, which is not this program's own.
    CConditionbuilderScreen::SetControlLibraryName((folder_->Path() + "/builderctl.dll").c_str());
    CMainMenuMan::ResetMainMenuOnMemory();
    CMainMenuMan::ConvUserLevel("S1demo01");
    // The administration menu is shown to its reserved account: the test signs in as it.
    CMainMenuMan::SetReservedUserId("demo01");
    ASSERT_EQ(CMainMenuMan::SetMainMenuOnMemory(), 1);
    frame_->GetMDIClient()->SetMDIMode(0);
    frame_->SetWindowPos(nullptr, 0, 0, 1280, 800, SWP_NOZORDER | SWP_SHOWWINDOW);
    frame_->RecalcLayout();
    SignIn();
    oldBox_ = AfxSetMessageBoxHook(RecordAfxBox);
    oldError_ = AfxSetReportErrorHook(RecordReportedError);
    hooks_[0] = ::SetWindowsHookEx(WH_MSGFILTER, InDialogLoop, nullptr, ::GetCurrentThreadId());
    hooks_[1] = ::SetWindowsHookEx(WH_GETMESSAGE, OnMessageTaken, nullptr, ::GetCurrentThreadId());
    hooks_[2] = ::SetWindowsHookEx(WH_CALLWNDPROCRET, OnMessageSent, nullptr, ::GetCurrentThreadId());
    PumpUntil([] { return false; }, 50);
  }
  void TearDown() override {
    for (HHOOK& hook : hooks_)
      if (hook != nullptr) ::UnhookWindowsHookEx(hook), hook = nullptr;
    AfxSetMessageBoxHook(oldBox_);
    AfxSetReportErrorHook(oldError_);
    CConditionbuilderScreen::SetControlLibraryName("builderctl.dll");
    if (frame_ != nullptr) frame_->GetMDIClient()->TerminateAllScreens();
    PumpUntil([] { return false; }, 20);
    ConnectedFrameFixture::TearDown();
    CMainMenuMan::ResetMainMenuOnMemory();
    CMainMenuMan::SetReservedUserId(nullptr);
    CMainMenuMan::ConvUserLevel("");
  }

  // What the screens read beside the program: the program folder's files (programs and
  // libraries as links), leaving what the fixture wrote.
  void CopyProgramFolder() {
    const fs::path to(folder_->Path());
    for (auto it = fs::recursive_directory_iterator(s_dist); it != fs::recursive_directory_iterator(); ++it) {
      const fs::path relative = it->path().lexically_relative(s_dist);
      const fs::path target = to / relative;
      if (it->is_directory()) {
        fs::create_directories(target);
        continue;
      }
      if (fs::exists(fs::symlink_status(target))) continue;
      // The test's folder holds its programs and libraries as links already.
      if (it->is_symlink())
        fs::create_symlink(fs::canonical(it->path()), target);
      else
        fs::copy_file(it->path(), target);
    }
  }

  // demo01's sign-in and account, as the log-in leaves them.
  void SignIn() {
    LOGIN_INFO_BLOCK& l = frame_->m_LoginInfo;
    auto put = [](char* p, size_t n, const char* s) {
      std::memset(p, ' ', n);
      std::memcpy(p, s, std::strlen(s));
    };
    put(l.szBrokerID, sizeof(l.szBrokerID), "9999");
    put(l.szLoginID, sizeof(l.szLoginID), "demo01");
    put(l.szID, sizeof(l.szID), "demo01");
    put(l.szSiteID, sizeof(l.szSiteID), "DEMO");
    std::memcpy(l.szLevel, "UYYN", 4);
    l.cQuoteOnly = 'N';
    ACCOUNT_RECORD rec;
    rec.Init();
    rec.cKind = '3';
    std::memcpy(rec.szAccNo, "demo01", 6);
    std::memcpy(rec.szBrokerID, "9999", 4);
    std::memcpy(rec.szSiteID, "DEMO", 4);
    std::memcpy(rec.szPassword, "pw-demo01", 9);
    ASSERT_EQ(frame_->m_MFData.SetAccountList(&rec, 1, 0), 0);
  }

  static std::string ShotFolder() {
    const char* dir = std::getenv("SYSTEM_SCREENSHOT_DIR");
    return dir != nullptr && *dir != '\0' ? dir : SYSTEM_SCREENSHOT_DIR;
  }

  // The screen the entry opens; null when none opened.
  CScreenBase* Open(int number, CScreenBase* before) {
    frame_->SendMessage(WM_TIV_OPEN_SCREEN, static_cast<WPARAM>(number), 0);
    CDockStation* station = frame_->GetMDIClient()->GetCurrentStation();
    CScreenBase* screen = station != nullptr ? station->GetActiveScreenBase() : nullptr;
    return screen != before ? screen : nullptr;
  }

  static bool PaintedIn(HWND screen) {
    for (HWND h : g_seen.painted)
      if (h == screen || ::IsChild(screen, h)) return true;
    return false;
  }

  // One opening of an entry: what came up and what was left once the screen had gone.
  struct Round {
    std::string kind;  // the screen's class; empty when none opened
    std::vector<std::string> faults;
    std::vector<std::string> left;  // windows and threads that outlived the screen
    Content content;                // what it showed once the servers' answers were in
    std::vector<ChartShown> charts;  // its charts' bars
  };

  // A chart of the screen once its bars are in: its canvas tagged as a trader tags it, the
  // test checked in under the tag, the bars counted through the chart's read interface and
  // the newest bar's close compared with the data server's last price of the chart's symbol.
  // Answers what went wrong, or an empty text.
  std::string ReadChart(CScreenBase* opened, HWND hChart, ChartShown& shown) {
    auto* chart = dynamic_cast<CTivChartBase*>(CWnd::FromHandlePermanent(hChart));
    if (chart == nullptr || chart->GetATLChart() == nullptr) return "its chart has no chart control";
    // The strategy chart opens on no symbol: it is given copper as a board's link gives it.
    if (auto* screen = dynamic_cast<plotwindows::CStratlabChart*>(opened);
        screen != nullptr && chart->GetATLChart()->GetStockCnt() == 0) {
      const char* texts[2] = {"cu2701", "SHFE"};
      struct {
        int32_t kind;
        const void* data;
      } start{1002, texts};
      screen->SendMessage(WM_TIV_INIT_SCREEN, 0, reinterpret_cast<LPARAM>(&start));
    }
    if (!PumpUntil([&] { return ::IsWindow(hChart) && chart->GetATLChart()->GetStockCnt() > 0; }, 15000))
      return "its chart shows no series";
    CString code, market;
    chart->GetMainCode(code, market);
    shown.code = code.GetString();
    const std::string tag = "MenuChart" + std::to_string(g_readers.size() + 1);
    if (const char* fault = TypeChartTag(hChart, tag.c_str()); *fault != '\0')
      return std::string("its chart could not be tagged: ") + fault;
    ChartReader& reader = g_readers.emplace_back();
    if (chart->SendMessage(WM_TIV_CHART_CHECK_IN, reinterpret_cast<WPARAM>(tag.c_str()), reinterpret_cast<LPARAM>(&reader)) != 1)
      return "its chart took no reader under the tag " + tag;
    if (!PumpUntil([&] { return reader.data != nullptr && reader.data->GetDate(1, 0) > 0; }, 15000))
      return "its chart of " + shown.code + " shows no bars";
    while (shown.bars < 1000000 && reader.data->GetDate(1, shown.bars) > 0) ++shown.bars;
    if (shown.bars < 2) return "its chart of " + shown.code + " shows its newest bar alone, none of the history";
    shown.date = reader.data->GetDate(1, 0);
    shown.time = reader.data->GetTime(1, 0);
    const CODE_TABLE* record = CCodeTableMan::GetCodeRecord(code, market);
    if (record == nullptr) return "its chart's symbol " + shown.code + " is not in the symbol table";
    // The market moves while the test reads: the chart's close and the server's price are
    // read again until they agree.
    for (int attempt = 0; attempt < 20; ++attempt) {
      const std::string quoted = Snapshot(record);
      shown.quoted = quoted.size() >= 56 ? std::atof(quoted.substr(40, 16).c_str()) : 0;
      shown.close = reader.data != nullptr ? reader.data->GetClose(1, 0) : 0;
      // The chart keeps its prices in single precision: equal to within half a tick.
      if (shown.quoted > 0 && std::fabs(shown.close - shown.quoted) < record->dPriceTick / 2) return "";
      PumpUntil([] { return false; }, 250);
    }
    return "its chart's newest bar does not close at the data server's last price: " + shown.Text();
  }

  Round Run(const Entry& e, const std::string& shot) {
    Round r;
    // Let what the last screen set off settle, then take the state before this one.
    platform::test::PumpMessages();
    const std::set<HWND> windowsBefore = OwnWindows();
    const std::vector<DWORD> threadsBefore = platform::test::RunningThreadIds();
    g_seen.boxes.clear();
    g_seen.errors.clear();
    g_seen.painted.clear();
    CDockStation* station = frame_->GetMDIClient()->GetCurrentStation();
    CScreenBase* screen = station != nullptr ? Open(e.number, station->GetActiveScreenBase()) : nullptr;
    if (screen == nullptr) {
      r.faults.push_back("the entry opened no screen");
      AddBoxesAndErrors(r);
      return r;
    }
    const HWND hScreen = screen->GetSafeHwnd();
    r.kind = screen->GetRuntimeClass()->m_lpszClassName;
    // The first paint of the screen or of a window in it.
    if (!PumpUntil([&] { return !::IsWindow(hScreen) || PaintedIn(hScreen); })) r.faults.push_back("it never painted");
    platform::test::PumpMessages();
    // Its content, once the servers' answers have come in (positions and the settlement some
    // seconds after the sign-in); a screen that stays empty is not waited for long, since the
    // terminal locks itself after a minute without the user's input.
    PumpUntil([&] {
      r.content = ::IsWindow(hScreen) ? ContentOf(hScreen) : Content();
      return r.content.Shows();
    }, EmptyReason(e.screenNo) == nullptr ? 10000 : 200);
    const auto charted = ChartScreens().find(e.screenNo);
    if (charted == ChartScreens().end() || charted->second == nullptr) {
      const std::vector<HWND> charts = ::IsWindow(hScreen) ? ChartsIn(hScreen) : std::vector<HWND>();
      if (charts.empty() && charted != ChartScreens().end()) r.faults.push_back("it shows no chart");
      for (HWND hChart : charts) {
        ChartShown shown;
        const std::string fault = ReadChart(screen, hChart, shown);
        if (!fault.empty()) r.faults.push_back(fault);
        else r.charts.push_back(shown);
      }
    }
    if (!::IsWindow(hScreen)) {
      r.faults.push_back("it went away by itself");
    } else {
      CWnd* holder = screen->GetScreenFrame();
      const HWND pictured = holder != nullptr && holder != frame_ ? holder->GetSafeHwnd() : hScreen;
      if (!platform::test::CaptureWindowToPng(pictured, shot)) r.faults.push_back("no picture could be taken");
      // As its close button closes it.
      if (screen->DestroyDockTabScreen() != 1) r.faults.push_back("it refused to close");
      PumpUntil([&] { return !::IsWindow(hScreen); }, 2000);
      if (::IsWindow(hScreen)) r.faults.push_back("it is still there after its close");
    }
    // Windows and threads it started end once it has gone.
    std::vector<HWND> leftWindows;
    std::vector<DWORD> leftThreads;
    PumpUntil([&] {
      leftWindows.clear();
      for (HWND h : OwnWindows())
        if (windowsBefore.count(h) == 0 && h != hScreen) leftWindows.push_back(h);
      leftThreads = NewThreads(threadsBefore);
      return leftWindows.empty() && leftThreads.empty();
    }, 5000);
    for (HWND h : leftWindows) r.left.push_back("window " + Describe(h));
    for (DWORD id : leftThreads) r.left.push_back("thread " + std::to_string(id));
    AddBoxesAndErrors(r);
    return r;
  }
  static void AddBoxesAndErrors(Round& r) {
    for (const std::string& box : g_seen.boxes) r.faults.push_back("a message box: " + box);
    for (const std::string& error : g_seen.errors) r.faults.push_back("a reported error: " + error);
  }

  AFX_MESSAGEBOX_HOOK oldBox_ = nullptr;
  AFX_REPORT_ERROR_HOOK oldError_ = nullptr;
  HHOOK hooks_[3] = {};
};

TEST_F(MenuScreensTest, EveryScreenOpensShowsTheServersDataAndClosesLeavingNothing) {
  const std::string shots = ShotFolder();
  fs::create_directories(shots);
  const std::vector<Entry> entries = MenuEntries();
  ASSERT_FALSE(entries.empty());
  std::vector<std::string> opened, skipped;
  for (const Entry& e : entries) {
    if (!e.reason.empty()) {
      skipped.push_back(e.screenNo);
      std::printf("skipped  %s: %s\n", e.screenNo.c_str(), e.reason.c_str());
      continue;
    }
    std::printf("opening  %s\n", e.screenNo.c_str());
    std::fflush(stdout);
    const std::string shot = shots + "/" + e.screenNo + ".png";
    Round first = Run(e, shot);
    for (const std::string& fault : first.faults) ADD_FAILURE() << e.screenNo << " " << first.kind << ": " << fault;
    if (first.kind.empty()) continue;
    opened.push_back(e.screenNo);
    std::printf("content  %s: %s\n", e.screenNo.c_str(), first.content.Text().c_str());
    for (const ChartShown& chart : first.charts) std::printf("chart    %s: %s\n", e.screenNo.c_str(), chart.Text().c_str());
    if (const auto charted = ChartScreens().find(e.screenNo); charted != ChartScreens().end() && charted->second != nullptr)
      std::printf("  its chart is not read: %s\n", charted->second);
    if (const char* why = EmptyReason(e.screenNo)) {
      std::printf("  empty with the demo account: %s\n", why);
    } else if (!first.content.Shows()) {
      ADD_FAILURE() << e.screenNo << " " << first.kind << " shows nothing: no grid row, list item or filled field";
    }
    if (first.left.empty()) {
      std::printf("closed   %s (%s)\n", e.screenNo.c_str(), first.kind.c_str());
      continue;
    }
    // What outlived the first opening is a leak when a second opening leaves more; else it
    // is a service the screen started on first use and the terminal keeps for later screens.
    Round second = Run(e, shot);
    for (const std::string& fault : second.faults) ADD_FAILURE() << e.screenNo << " " << second.kind << ", opened again: " << fault;
    for (const std::string& left : second.left) ADD_FAILURE() << e.screenNo << " " << second.kind << " left " << left;
    std::printf("closed   %s (%s)%s\n", e.screenNo.c_str(), first.kind.c_str(),
                second.left.empty() ? ", opened again: nothing left" : ", opened again: it leaks");
    if (second.left.empty())
      for (const std::string& left : first.left) std::printf("  kept from its first opening: %s\n", left.c_str());
  }
  std::string list;
  for (const std::string& n : opened) list += " " + n;
  std::printf("%zu screens opened and closed:%s\n%zu entries skipped\n", opened.size(), list.c_str(), skipped.size());
  EXPECT_GT(opened.size(), 0u);
}

}  // namespace menu_screens_tests
