// The chart control in the connected terminal: a named control with its settings file on a
// screen of the real main frame, its bars from hostsim (a process of its own) and its live
// quotes from the simulated exchange in process; symbol changes held while the chart waits,
// the symbol the chart shows, the file's fit and indicator, the toolbar's period over the
// file's, and the main frame's context-screen search from the control's toolbar and chart.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "basekit/window_messages.h"
#include "gateway/commdef.h"
#include "codetables.h"
#include "core/lock/screen_lock.h"
#include "dock.h"
#include "formulaui/manager.h"
#include "hostsim_fixture.h"
#include "instruments.h"
#include "labctl/tivatlchart.h"
#include "stratengine/main.h"
#include "platform/afxsock.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "plotwindows/chartcontrol.h"
#include "plotwindows/charttoolbar.h"
#include "plotwindows/module.h"
#include "support/relogin_fixture.h"
#include "support/standins.h"
#include "symboltable/symboltable.h"
#include "widgetplus/buttons.h"

namespace fs = std::filesystem;

namespace controlframe {

// Returns whether done() came true within limitMs. The tests also pass a predicate that is always
// false, which turns the call into a fixed wait that still handles messages.
bool Pump(const std::function<bool()>& done, int limitMs = 15000) { return termtest::PumpUntil(done, limitMs); }

// Stands in as the window that the data-server connection notifies. It only counts: SetUp waits
// for the first state message before it logs in, and for the first data message before it takes
// the login as answered.
class StateWnd : public CWnd {
 public:
  int states = 0, replies = 0;

 protected:
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
    // The message ends here with a result of 1 and doesn't reach CWnd. The comma expression counts
    // first and then gives the return value.
    if (nMsg == WM_TIV_CONNECTION_STATE) return ++states, 1;
    if (nMsg == WM_TIV_RCV_DATA) return ++replies, 0;
    return CWnd::WindowProc(nMsg, wParam, lParam);
  }
};

// The screen that embeds the control; it counts the right clicks the main frame's hook gives it.
class ControlScreen : public CScreenBase {
 public:
  int rightClicks = 0;

 protected:
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
    // The click is consumed with 0, so the base screen doesn't act on it and the count is the only
    // effect a test sees.
    if (nMsg == WM_TIV_SCREEN_RBUTTONUP) return ++rightClicks, 0;
    return CScreenBase::WindowProc(nMsg, wParam, lParam);
  }
};

// A control that logs each symbol change with whether the chart was waiting then, and
// counts the data requests that left it (continuations of a reply aside).
class LoggingControl : public CTivChartControl {
 public:
  std::vector<std::pair<std::string, int>> changes;
  int requests = 0;
  struct Bars {
    std::string code;
    int periodKind, period, count;
  };
  // Loaded compares this list with finals, so a test that starts a new phase has to clear both
  // together. Clearing only one would leave the two counts describing different requests.
  std::vector<Bars> bars;  // the bar requests that left, continuations aside
  int TargetCodeChanged(const char* code, const char* market) override {
    // Logged before the base call, so the flag tells whether an earlier request was still open,
    // not whether this change opened one. A change on an idle chart is logged with 0 even though
    // it leaves the chart waiting.
    changes.emplace_back(code, IsWaitingResponse());
    return CTivChartControl::TargetCodeChanged(code, market);
  }
  int TivSendRequest(void* pRequest, void* pExtra, int nExtraLen) override {
    const auto* request = static_cast<const REQUEST_RECORD*>(pRequest);
    // A request with extra bytes continues an earlier reply and is skipped. Counting it would make
    // bars grow without a matching last part, and Loaded would then wait until its time limit.
    if (request != nullptr && request->kind == REQKIND_BARS && request->data != nullptr &&
        (pExtra == nullptr || nExtraLen <= 0)) {
      const auto* detail = static_cast<const BAR_REQUEST*>(request->data);
      // The code field is read by length, at most 31 characters, and its trailing blanks are cut
      // so that tests can compare it with a plain "cu2701".
      CString code(detail->code, 31);
      code.TrimRight();
      bars.push_back({std::string(code), detail->periodKind, detail->period, detail->count});
      ++requests;
    }
    return CTivChartBase::TivSendRequest(pRequest, pExtra, nExtraLen);
  }

 protected:
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
    if (nMsg == WM_TIV_RCV_DATA && lParam != 0) {
      const auto* head = reinterpret_cast<const DATA_RCVHEADER*>(lParam);
      // A status of 'Y' marks a part with more to follow, so a reply in three parts adds one to
      // finals, not three. The count rises before the base class handles the message; if that
      // handling sends another request, bars has grown too by the time Loaded looks again.
      if (head->nTrCode == 1001 && head->cStatus != 'Y') ++finals;
    }
    return CTivChartControl::WindowProc(nMsg, wParam, lParam);
  }

 public:
  int finals = 0;  // last parts of bar replies that reached the host
  // The market is fetched because GetMainCode fills both, then dropped. Loaded therefore compares
  // the code alone.
  CString MainCode() {
    CString code, market;
    GetMainCode(code, market);
    return code;
  }
};

// SetUp goes as far as a logged-in data-server connection and an empty screen. The control isn't
// created there, since a test may first have to write its settings file; each test calls Make
// itself.
class ChartControlFrameTest : public termtest::MainFrameTest {
 protected:
  void SetUp() override {
    // Read before the base SetUp runs, so the loop below lists the directory the test began in,
    // whatever the base does to the current directory.
    const fs::path program = fs::current_path();
    MainFrameTest::SetUp();
    for (const auto& entry : fs::directory_iterator(program)) {
      const std::string name = entry.path().filename().string();
      const fs::path to = fs::path(folder_->Path()) / name;
      // Names already in the test's folder are left alone, because create_symlink throws when its
      // target path exists.
      if ((name.ends_with(".so") || name.ends_with(".res") || name == "TivLib.ini") && !fs::exists(to))
        fs::create_symlink(entry.path(), to);
    }
    ASSERT_TRUE(InitPlotwindows());
    // SetUp runs for each test but a function static is initialised once per process, so later
    // tests reuse the first result.
    static const BOOL s_bSockets = AfxSocketInit();
    ASSERT_TRUE(s_bSockets);
    // The tables have to be on disk before SetCodeTableOnMemory loads them. The tests later
    // compare the control's current record with the one GetCodeRecord finds there.
    instruments::WriteCodeTables(instruments::LoadInstrumentSet(instruments::DefaultDataDir()), folder_->Path());
    ASSERT_EQ(CCodeTableMan::SetCodeTableOnMemory(), 1);
    frame_ = new termtest::ReloginFrame;
    Load(frame_);
    // The application's main window is swapped for the test frame, and the old pointer is kept so
    // that TearDown can put it back.
    oldMain_ = AfxGetApp()->m_pMainWnd;
    AfxGetApp()->m_pMainWnd = frame_;
    frame_->m_SetupInfo.UseReLogin = 0;
    frame_->m_SetupInfo.UseNetErrorSnd = 0;
    termtest::SetDemoLogin(frame_);
    ASSERT_TRUE(states_.CreateEx(0, AfxRegisterWndClass(0), "states", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0));
    ASSERT_TRUE(screen_.CreateEx(0, AfxRegisterWndClass(0), "chart control screen", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                                 CRect(0, 0, 1000, 600), nullptr, 0));
    hostsim::HostSimOptions o;
    o.logPath = folder_->File("hostsim.log");
    o.args = {"--clock", "20261216145600"};
    ASSERT_TRUE(server_.Start(o)) << server_.error();
    entry_ = termtest::StartDataServerConnection(frame_, server_.dataPort(), states_.GetSafeHwnd());
    ASSERT_NE(entry_, nullptr);
    // The order matters from here on: the state message must arrive before the entry is marked
    // connected and the login goes out. StateWnd merely counts that message, so the test sets
    // nState itself.
    ASSERT_TRUE(Pump([&] { return states_.states > 0; }));
    entry_->nState = CONN_CONNECTED;
    frame_->StartPollTimer();
    ASSERT_TRUE(termtest::SendDataServerLogin(frame_, &states_));
    ASSERT_TRUE(Pump([&] { return states_.replies > 0; }));
    fs::create_directories(fs::path(folder_->Path()) / "SysFiles" / "User");
  }
  // The control goes first, while its parent screen and the connection still exist. The connection
  // is closed before the window that receives its messages, and the short pump lets messages
  // already queued be handled. The IsWindow checks skip windows that a test or a failed SetUp left
  // without a handle.
  void TearDown() override {
    if (::IsWindow(control_.GetSafeHwnd())) control_.DestroyWindow();
    EXPECT_TRUE(termtest::CloseConnection(entry_, 15000));
    Pump([] { return false; }, 50);
    if (::IsWindow(screen_.GetSafeHwnd())) screen_.DestroyWindow();
    if (::IsWindow(states_.GetSafeHwnd())) states_.DestroyWindow();
    if (AfxGetApp()) AfxGetApp()->m_pMainWnd = oldMain_;
    MainFrameTest::TearDown();
    server_.Stop();
    CCodeTableMan::ResetCodeTableOnMemory();
  }
  // Call this before Make, which hands the name to Create. Binary mode writes the \r\n line ends
  // exactly as the test spells them.
  void WriteCfg(const char* name, const std::string& text) {
    std::ofstream out(fs::path(folder_->Path()) / "SysFiles" / "User" / (std::string(name) + ".cfg"), std::ios::binary);
    out << text;
  }
  // The control fills the 1000 by 600 screen. Create has to return exactly 1; another nonzero
  // value counts as failure.
  bool Make(const char* name, int flags) {
    return control_.Create(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 1000, 600), &screen_, 0, name, flags) == 1;
  }
  // Until the chart holds the symbol and every bar request that left has its last reply.
  bool Loaded(const char* code) {
    // The symbol alone isn't enough, since it could match before its bars are in. With a held
    // change two requests leave, cu2702 and then cu2703, so finals must reach 2. An empty bars
    // list fails too, so a symbol that matches with nothing asked for isn't taken as loaded.
    const bool done = Pump([&] {
      return control_.MainCode() == code && control_.finals >= static_cast<int>(control_.bars.size()) &&
             !control_.bars.empty();
    });
    // Gives work that follows the last reply 200 ms to finish. The result was settled before this
    // wait and isn't checked again.
    Pump([] { return false; }, 200);
    return done;
  }

  termtest::ReloginFrame* frame_ = nullptr;
  CWnd* oldMain_ = nullptr;
  StateWnd states_;
  ControlScreen screen_;
  hostsim::HostSimProcess server_;
  CONNECTION_ENTRY* entry_ = nullptr;
  LoggingControl control_;
};

// Candle bodies on the screen inside a window: the left and right ends of the columns that
// hold a strongly red or blue pixel (rising and falling bars), -1 for none.
std::pair<int, int> CandleColumns(HWND hwnd) {
  // Pixels are read in screen coordinates, while the returned columns are relative to the window's
  // left edge. Another window on top of this one would be sampled instead.
  CRect r;
  ::GetWindowRect(hwnd, &r);
  int first = -1, last = -1;
  // Every second column and every fourth row is sampled, leaving out the top 30 pixels. One hit
  // settles a column, so the inner loop stops there.
  for (int x = r.left; x < r.right; x += 2)
    for (int y = r.top + 30; y < r.bottom; y += 4) {
      const COLORREF c = platform::test::ReadPixel(x, y);
      const int red = GetRValue(c), green = GetGValue(c), blue = GetBValue(c);
      // One channel must be strong and the other two weak. (220, 40, 40) counts as red, while
      // white at (255, 255, 255) and grey fail because all their channels are alike.
      if ((red > 180 && green < 80 && blue < 80) || (blue > 180 && red < 80 && green < 80)) {
        if (first < 0) first = x - r.left;
        last = x - r.left;
        break;
      }
    }
  return {first, last};
}

constexpr int kSelectorFlags = CHARTBAR_A_SELECTOR | CHARTBAR_A_MINUTE | CHARTBAR_A_DAY | CHARTBAR_A_WEEK |
                               CHARTBAR_A_MONTH | CHARTBAR_A_TICK | CHARTBAR_A_INDICATOR;

// Each test loads one symbol first and looks at the next.
// An indicator file of the formula folder, as the formula editor saves one.
void WriteIndicator(const char* name, const char* text) {
  // Backslashes become slashes here because the folder is created through std::filesystem. The
  // formula's own path below is built again without that change.
  std::string folder = (CString(CFormulaManager::GetExcuteDirectory()) + CFormulaManager::GetFormulaPath(KIND_INDICATOR)).GetString();
  std::replace(folder.begin(), folder.end(), '\\', '/');
  fs::create_directories(folder);
  _FORMULA_BASICINFO f;
  f.kind = KIND_INDICATOR;
  CFormulaManager manager;
  // The kind is set before this call, which prepares the record for it; the data pointer is then
  // used as an INDICATOR.
  manager.LoadNewFormula(&f);
  f.name = name;
  f.path = CString(CFormulaManager::GetExcuteDirectory()) + CFormulaManager::GetFormulaPath(KIND_INDICATOR) + name +
           CFormulaManager::GetFormulaDotExtension(KIND_INDICATOR);
  // Its one plot's record.
  auto* block = static_cast<INDICATOR*>(f.data);
  // The list is created only when the new formula has none, so an existing one isn't replaced.
  if (block->plots == nullptr) block->plots = new CPtrArray;
  auto* plot = new FormulaPlotProperty;
  CFormulaManager::InitFormulaPropertys(plot, KIND_INDICATOR, 0);
  block->plots->Add(plot);
  CString body = text;
  CFormulaManager::SecurityTempSet(body, 1);
  CFormulaManager::GetFormulaBody(&f)->text = body;
  CFormulaManager::GetFormulaHeader(&f)->verified = 1;
  EXPECT_EQ(manager.SaveFormula(&f), 0) << f.path.GetString();
  CFormulaManager::DeleteFormulaPointer(&f, FALSE);
}

TEST_F(ChartControlFrameTest, ANamedControlShowsTheDataServersBarsByItsSettingsFile) {
  WriteIndicator("MA", "Plot1(MA(Close, 5));");
  // The indicator is saved before the control is made, so it exists when the settings name it. The
  // first of the two entries has an empty name, so finding MA also shows that an empty entry
  // doesn't end the list.
  WriteCfg("livechart",
           "[ChartData]\r\nCount=80\r\nPeriodKind=1\r\nPeriod=10\r\n"
           "[ForeGround]\r\nShowDataTip=0\r\nFixBarCount=40\r\n"
           "[BackGround]\r\nBKColor=15794175\r\n"
           "[Indicator]\r\nCount=2\r\n[Indicator_0]\r\nName=\r\n[Indicator_1]\r\nName=MA\r\nPos=0\r\n");
  ASSERT_TRUE(Make("livechart", kSelectorFlags));
  ASSERT_NE(control_.GetJongCodeInputWnd(), nullptr);
  // The first symbol meets an empty chart and the second one a loaded chart. Both requests must
  // carry the file's count of 80 and period of 10.
  ASSERT_EQ(control_.TargetCodeChanged("cu2702", "SHFE"), 1);
  ASSERT_TRUE(Loaded("cu2702")) << folder_->Read("hostsim.log");
  ASSERT_FALSE(control_.bars.empty());
  EXPECT_EQ(control_.bars[0].count, 80) << "the empty chart's first symbol takes the file's count too";
  EXPECT_EQ(control_.bars[0].period, 10);
  // With both cleared, bars[0] is the next symbol's request and Loaded can't be satisfied by
  // replies to the last one.
  control_.bars.clear(), control_.finals = 0;
  ASSERT_EQ(control_.TargetCodeChanged("cu2701", "SHFE"), 1);
  ASSERT_TRUE(Loaded("cu2701")) << folder_->Read("hostsim.log");
  ASSERT_FALSE(control_.bars.empty());
  EXPECT_EQ(control_.bars[0].code, "cu2701");
  EXPECT_EQ(control_.bars[0].count, 80) << "the file's count";
  EXPECT_EQ(control_.bars[0].period, 10) << "the file's 10 minutes";
  EXPECT_GT(control_.GetATLChart()->GetStockCnt(), 0);
  // The result of 1 is what shows that the chart has an indicator of this name.
  EXPECT_EQ(control_.GetATLChart()->SetHideIndicator(const_cast<char*>("MA"), 0), 1) << "the file's indicator";
  EXPECT_EQ(control_.GetCurrentCodeTable(), CCodeTableMan::GetCodeRecord("cu2701", CString("SHFE")));
  EXPECT_EQ(control_.GetFixedBarCount(), 40) << "the file's fit";
  // The focus went to the toolbar's symbol selector.
  const HWND focus = ::GetFocus();
  // The focus may sit on the selector or on a child window inside it, so both are accepted.
  const HWND selector = control_.GetJongCodeInputWnd()->GetSafeHwnd();
  EXPECT_TRUE(focus == selector || ::IsChild(selector, focus));

  // RDW_UPDATENOW paints before the call returns. The pixel test reads the screen, so it needs the
  // finished picture.
  screen_.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pump([] { return false; }, 200);
  // The fit of 40 bars on the live minute chart spreads its bars across the chart.
  const auto [left, right] = CandleColumns(screen_.GetSafeHwnd());
  // On a screen 1000 pixels wide the bars must begin before column 200 and reach beyond 700. Bars
  // packed against either side would break one of the two limits.
  EXPECT_GE(left, 0) << "no bars drawn";
  EXPECT_LT(left, 200);
  EXPECT_GT(right, 700);
  const fs::path dir = PLOTWINDOWS_SCREENSHOT_DIR;
  fs::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(screen_.GetSafeHwnd(), (dir / "chartcontrol_hostsim.png").string()));
}

// Symbol changes while the chart waits for its bars: only the last is kept, and it is asked
// for once the bars are in.
TEST_F(ChartControlFrameTest, SymbolChangesWhileTheChartWaitsApplyOnlyTheLastAfterTheBars) {
  ASSERT_TRUE(Make("", 0));
  ASSERT_EQ(control_.TargetCodeChanged("cu2701", "SHFE"), 1);
  ASSERT_TRUE(Loaded("cu2701")) << folder_->Read("hostsim.log");
  EXPECT_EQ(control_.IsWaitingResponse(), 0) << "the bars are in";
  control_.bars.clear(), control_.finals = 0, control_.changes.clear();
  ASSERT_EQ(control_.TargetCodeChanged("cu2702", "SHFE"), 1);
  // No Pump runs between this change and the next two, so the test gives the reply no chance to
  // arrive and end the wait early.
  EXPECT_EQ(control_.IsWaitingResponse(), 1) << "its bars are on their way";
  ASSERT_EQ(control_.TargetCodeChanged("al2701", "SHFE"), 1);
  ASSERT_EQ(control_.TargetCodeChanged("cu2703", "SHFE"), 1);
  // cu2702 finds the chart idle and is logged with 0; al2701 and cu2703 find it waiting and are
  // logged with 1. Each call is logged once, so applying the held symbol later doesn't go through
  // TargetCodeChanged again.
  const std::vector<std::pair<std::string, int>> held = {{"cu2702", 0}, {"al2701", 1}, {"cu2703", 1}};
  EXPECT_EQ(control_.changes, held);
  ASSERT_TRUE(Loaded("cu2703")) << folder_->Read("hostsim.log");
  ASSERT_FALSE(control_.bars.empty());
  // Loaded has waited for both replies, so front and back show the order sent: the request already
  // under way, then the last held symbol.
  EXPECT_EQ(control_.bars.front().code, "cu2702");
  EXPECT_EQ(control_.bars.back().code, "cu2703");
  for (const auto& b : control_.bars) EXPECT_NE(b.code, "al2701") << "replaced while held";
}

TEST_F(ChartControlFrameTest, TheShownSymbolChangesOnlyTheDataSettingAndAnEmptyCodeEmptiesTheChart) {
  ASSERT_TRUE(Make("", 0));  // no name, no toolbar: every default
  ASSERT_EQ(control_.TargetCodeChanged("cu2701", "SHFE"), 1);
  ASSERT_TRUE(Loaded("cu2701")) << folder_->Read("hostsim.log");
  control_.bars.clear(), control_.finals = 0;
  ASSERT_EQ(control_.TargetCodeChanged("cu2702", "SHFE"), 1);
  ASSERT_TRUE(Loaded("cu2702")) << folder_->Read("hostsim.log");
  ASSERT_FALSE(control_.bars.empty());
  EXPECT_EQ(control_.bars[0].code, "cu2702");
  EXPECT_EQ(control_.bars[0].count, 100) << "100 bars by default";
  EXPECT_EQ(control_.bars[0].period, 5) << "5 minutes by default";
  EXPECT_EQ(control_.GetCurrentCodeTable(), CCodeTableMan::GetCodeRecord("cu2702", CString("SHFE")));

  // The symbol the chart shows: only the data setting changes.
  control_.bars.clear(), control_.finals = 0;
  // The case differs from the shown "cu2702" and "SHFE", yet the chart must treat it as the same
  // symbol and keep its own spelling.
  ASSERT_EQ(control_.TargetCodeChanged("CU2702", "shfe"), 1);
  // A fixed wait, because the test doesn't demand that a request leaves. The loop below passes
  // with no requests and checks the code of those there are.
  Pump([] { return false; }, 300);
  for (const auto& b : control_.bars) EXPECT_EQ(b.code, "cu2702");
  EXPECT_EQ(control_.MainCode(), "cu2702");
  // An empty code empties the chart.
  ASSERT_EQ(control_.TargetCodeChanged("", ""), 1);
  EXPECT_EQ(control_.GetATLChart()->GetStockCnt(), 0);
}

TEST_F(ChartControlFrameTest, APeriodPickedOnTheToolbarOutlivesTheNextSymbol) {
  WriteCfg("daychart", "[ChartData]\r\nPeriodKind=4\r\nPeriod=1\r\nCount=60\r\n");
  ASSERT_TRUE(Make("daychart", kSelectorFlags));
  ASSERT_EQ(control_.TargetCodeChanged("cu2703", "SHFE"), 1);
  ASSERT_TRUE(Loaded("cu2703")) << folder_->Read("hostsim.log");
  ASSERT_EQ(control_.TargetCodeChanged("cu2701", "SHFE"), 1);
  ASSERT_TRUE(Loaded("cu2701")) << folder_->Read("hostsim.log");
  int fileKind = -1, filePeriod = -1;
  // The kind from the settings file is kept so that the final check can compare against it rather
  // than against a fixed number.
  ASSERT_EQ(control_.GetCurrentPeriod(fileKind, filePeriod), 1);
  // The user's pick: 3 minutes in the combo, the minute button marked as the host marks it.
  auto* bar = static_cast<CTivChartControlToolBar*>(control_.GetToolBar());
  // The pick has two parts, the period in the combo and the checked minute button, and the test
  // sets both by hand instead of clicking.
  ASSERT_EQ(bar->SetPeriodInfo(1, 3), 1);
  dynamic_cast<CXTRollOverButton*>(bar->GetDlgItem(kChartCmdMinute))->SetNewCheck(TRUE);
  control_.bars.clear(), control_.finals = 0;
  ASSERT_EQ(control_.TargetCodeChanged("cu2702", "SHFE"), 1);
  // Checked without pumping: the chart is idle, so the request must leave during the call itself.
  // The assertion also guards the bars[0] reads that follow.
  ASSERT_FALSE(control_.bars.empty());
  EXPECT_EQ(control_.bars[0].period, 3) << "the toolbar's minutes, not the file's days";
  EXPECT_EQ(control_.bars[0].count, 60) << "the file's count stays";
  ASSERT_TRUE(Loaded("cu2702")) << "waiting " << control_.IsWaitingResponse() << " main " << control_.MainCode().GetString()
                                << "\n" << folder_->Read("hostsim.log");
  int kind = -1, period = -1;
  ASSERT_EQ(control_.GetCurrentPeriod(kind, period), 1);
  EXPECT_NE(kind, fileKind) << "minutes now, days before";
}

TEST_F(ChartControlFrameTest, ARightClickOnTheToolbarFindsTheScreenOneOnTheChartDoesNot) {
  ASSERT_TRUE(Make("", kSelectorFlags));
  auto* bar = static_cast<CTivChartControlToolBar*>(control_.GetToolBar());
  ASSERT_NE(bar, nullptr);
  // The walk itself.
  EXPECT_EQ(frame_->FindContextScreen(bar), &screen_);
  EXPECT_EQ(frame_->FindContextScreen(&control_), nullptr);
  // The toolbar and the chart are both direct children of the control, so the child that isn't the
  // toolbar is taken as the chart.
  HWND chart = nullptr;
  for (HWND h = ::GetWindow(control_.GetSafeHwnd(), GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT))
    if (h != bar->GetSafeHwnd()) chart = h;
  ASSERT_NE(chart, nullptr) << "the chart's own window";
  EXPECT_EQ(frame_->FindContextScreen(CWnd::FromHandle(chart)), nullptr);
  CWnd* minute = bar->GetDlgItem(kChartCmdMinute);
  ASSERT_NE(minute, nullptr);
  EXPECT_EQ(frame_->FindContextScreen(minute), nullptr) << "a roll-over button keeps its own menu";
  // Real right clicks through the main frame's mouse hook.
  CRect barRect;
  bar->GetWindowRect(&barRect);
  // The point lies 40 pixels right of the last toolbar control, on bare toolbar. The next
  // assertion makes sure of it, since a button under the pointer would find no screen.
  const CPoint onBar(barRect.left + bar->GetLastToolBarControlPos() + 40, barRect.top + 14);
  ASSERT_EQ(::WindowFromPoint(onBar), bar->GetSafeHwnd());
  platform::test::InjectClick(platform::test::Button::Right, onBar.x, onBar.y);
  Pump([] { return false; }, 200);
  EXPECT_EQ(screen_.rightClicks, 1) << "the toolbar's right click belongs to the screen";
  CRect chartRect;
  ::GetWindowRect(chart, &chartRect);
  const CPoint onChart = chartRect.CenterPoint();
  ASSERT_TRUE(::WindowFromPoint(onChart) == chart || ::IsChild(chart, ::WindowFromPoint(onChart)));
  platform::test::InjectClick(platform::test::Button::Right, onChart.x, onChart.y);
  Pump([] { return false; }, 200);
  // The count is still the 1 from the toolbar click, so the second click added nothing.
  EXPECT_EQ(screen_.rightClicks, 1) << "the chart keeps its own context menu";
}

}  // namespace controlframe
