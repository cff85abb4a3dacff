// A strategy's ChartEx in the connected terminal, through the automation screen opened from its
// menu entry: the screen opens the pop-up chart, which loads hostsim's minute bars; the
// strategy starts on them and reads the chart, whose newest bar follows the simulated
// exchange's price moves; the play grid's chart menu hides and shows the
// window; the host's close of its windows ends the chart for the strategy, and removing a
// strategy whose chart is open ends both.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "autoengine/enginetesting.h"
#include "autoengine/objectinfo.h"
#include "autoengine/strategylist.h"
#include "autopanel/popupwnds.h"
#include "autopanel/screen.h"
#include "autoshared/autoshared.h"
#include "basekit/window_messages.h"
#include "dock.h"
#include "labctl/tivatlchart.h"
#include "platform/testing/capture.h"
#include "plotwindows/module.h"
#include "plotwindows/spotstratlabchart.h"
#include "support/connected_frame.h"
#include "symboltable/symboltable.h"

namespace popupchart_frame_tests {

namespace fs = std::filesystem;
using termtest::PumpUntil;

// The apply's modal dialogs answered once each is up: the option-data wait gets its poll tick,
// the setting dialog OK.
void CALLBACK AnswerDialog(HWND hWnd, UINT, UINT_PTR nId, DWORD) {
  ::KillTimer(hWnd, nId);
  CWnd* wnd = CWnd::FromHandlePermanent(hWnd);
  if (dynamic_cast<CCheckOptLoadDlg*>(wnd) != nullptr) wnd->SendMessage(WM_TIMER, CCheckOptLoadDlg::kPollTimer);
  else if (dynamic_cast<CSetupSpotdlg*>(wnd) != nullptr) wnd->SendMessage(WM_COMMAND, IDOK);
}
HHOOK g_dialogHook = nullptr;
LRESULT CALLBACK DialogHook(int code, WPARAM wParam, LPARAM lParam) {
  const auto* ret = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
  if (code == HC_ACTION && ret != nullptr && ret->message == WM_INITDIALOG) {
    CWnd* wnd = CWnd::FromHandlePermanent(ret->hwnd);
    if (dynamic_cast<CCheckOptLoadDlg*>(wnd) != nullptr || dynamic_cast<CSetupSpotdlg*>(wnd) != nullptr)
      ::SetTimer(ret->hwnd, 0x7A12, 0, &AnswerDialog);
  }
  return ::CallNextHookEx(g_dialogHook, code, wParam, lParam);
}

class PopupChartFrameTest : public termtest::ConnectedFrameFixture {
 protected:
  // The exchange moves the market; the data server follows it on the exchange's day and clock,
  // so that its minute bars end where the live quotes go on.
  bool WithExchange() const override { return true; }
  void ConfigureHostSim(hostsim::HostSimOptions& o) override { o.args.insert(o.args.end(), {"--clock", "20261216100000"}); }

  static inline std::string s_dist;
  static void SetUpTestSuite() { s_dist = fs::current_path().string(); }
  void SetUp() override {
    ConnectedFrameFixture::SetUp();
    if (HasFatalFailure()) return;
    // The program folder's libraries, resources and menu, as the terminal finds them.
    for (const auto& entry : fs::directory_iterator(s_dist)) {
      const std::string name = entry.path().filename().string();
      const fs::path to = fs::path(folder_->Path()) / name;
      if ((name.ends_with(".so") || name.ends_with(".res") || name == "TivLib.ini") && !fs::exists(to))
        fs::create_symlink(entry.path(), to);
    }
    ASSERT_TRUE(InitPlotwindows());
    LoadDeliveredMenu(s_dist);
    if (HasFatalFailure()) return;

    ::CoInitialize(nullptr);  // the strategy files' DOM
    const fs::path folder = fs::path(folder_->Path());
    fs::create_directories(folder / "Spot");
    fs::copy_file(fs::path(AUTOPANEL_DIST_DIR) / "Spot" / "ObjectInfo.oit", folder / "Spot" / "ObjectInfo.oit",
                  fs::copy_options::overwrite_existing);
    CSpotFileManager::SetModulePath((folder.string() + "/").c_str());
    autoengine::GetSpotObjManager().RemoveAll();
    ASSERT_EQ(autoengine::GetSpotObjManager().Load(), 1);
    g_dialogHook = ::SetWindowsHookEx(WH_CALLWNDPROCRET, &DialogHook, nullptr, ::GetCurrentThreadId());
    PumpUntil([] { return false; }, 50);
  }
  void TearDown() override {
    if (g_dialogHook != nullptr) ::UnhookWindowsHookEx(g_dialogHook);
    g_dialogHook = nullptr;
    if (frame_ != nullptr) frame_->GetMDIClient()->TerminateAllScreens();
    PumpUntil([] { return false; }, 20);
    ConnectedFrameFixture::TearDown();
    ForgetMenu();
  }
  CTivSpotScreen* OpenFromMenu() {
    return dynamic_cast<CTivSpotScreen*>(OpenMenuEntry(6004));
  }
  std::string Strategy(const std::string& name, const std::string& objects, const std::string& script) {
    const std::string xml = "<Strategy Engine=\"v8\"><Objects>" + objects + "</Objects><Script Language=\"JavaScript\">" +
                            script + "</Script><UseData Option=\"0\" Reference=\"0\"/></Strategy>";
    IXMLDOMDocument2Ptr document = autoshared::CreateXmlDocument();
    VARIANT_BOOL parsed = VARIANT_FALSE;
    platform::xml::LoadXmlCodePageText(document, xml, &parsed);
    EXPECT_EQ(parsed, VARIANT_TRUE);
    const std::string path = (fs::path(folder_->Path()) / "Spot" / (name + ".qssx")).string();
    EXPECT_EQ(autoshared::CSecurityXML::SaveEncryptXML(document, path.c_str(), 0), 1);
    return path;
  }
  static std::string Eval(CWrapSpotWnd* host, const char* script) {
    CString result;
    autoengine::testing::Evaluate(*host->GetCore(), script, result);
    return result.GetString();
  }
  static std::string ChartEx() {
    return "<Object Name=\"X\" Type=\"8\" FullCode=\"cu2701\" Period=\"1\" Kind=\"2\" ReqCount=\"120\">"
           "<Reference/><Indicator/></Object>";
  }
  static SPOT_POPUP_ENTRY* ChartOf(CWrapSpotWnd* host) {
    CPtrArray entries;
    autopanel::GetPopupWnds(entries, host, 0);
    return entries.GetSize() > 0 ? static_cast<SPOT_POPUP_ENTRY*>(entries[0]) : nullptr;
  }
};

TEST_F(PopupChartFrameTest, AChartExOpensItsLiveChartAndTheScreenShowsHidesAndEndsIt) {
  CTivSpotScreen* screen = OpenFromMenu();
  ASSERT_NE(screen, nullptr);
  PumpUntil([] { return false; }, 100);  // the screen's start notice
  CStrategyPlayWnd* play = screen->GetFrame()->m_pPlayPane;
  const std::string path = Strategy("charted", ChartEx(),
                                    "var started = [], received = [];"
                                    "function Main_OnStart() { started.push(X.GetClose(1, 0)); }"
                                    "function Main_OnRcvChartEx(c) { received.push(c.GetClose(1, 0)); }");
  CWrapSpotWnd* host = play->ApplyStrategy(path.c_str());
  ASSERT_NE(host, nullptr);
  SPOT_POPUP_ENTRY* entry = ChartOf(host);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(autopanel::PopupEntries().GetSize(), 1);
  EXPECT_EQ(entry->strName, "X");
  auto* chart = dynamic_cast<CTivSpotStratlabChart*>(entry->pWnd);
  ASSERT_NE(chart, nullptr);
  CString title;
  chart->GetWindowText(title);
  EXPECT_EQ(title.Find("[charted] - X"), 0) << title.GetString();
  EXPECT_EQ(CString(play->m_playGrid.QuickGetText(4, 0)), CString("查看"));
  EXPECT_TRUE(chart->IsWindowVisible());

  // The chart loads hostsim's bars and the strategy starts on them.
  ASSERT_TRUE(PumpUntil([&] { return Eval(host, "typeof started == 'object' && started.length > 0") == "true"; }, 20000))
      << Eval(host, "X.GetClose(1, 0)") << ": " << host->GetCore()->GetRunProblem().GetString();
  ASSERT_NE(chart->GetChartWindow(), nullptr);
  EXPECT_GT(chart->GetChartWindow()->GetATLChart()->GetStockCnt(), 0);
  const double close = std::atof(Eval(host, "X.GetClose(1, 0)").c_str());
  EXPECT_GT(close, 0);
  const std::string first = Eval(host, "started[0]");
  EXPECT_EQ(std::atof(first.c_str()), close);
  // The newest bar closes at the data server's last price.
  const std::string quoted = Snapshot(CCodeTableMan::GetCodeRecord("cu2701", 1));
  ASSERT_GE(quoted.size(), 56u);
  EXPECT_EQ(close, std::atof(quoted.substr(40, 16).c_str())) << "the data server's last price";
  // The exchange moves copper up, then down: each time the chart's newest bar closes at the
  // exchange's new price as the strategy reads it, its high or low taking the move in.
  for (double move : {200.0, -300.0}) {
    const std::string answer = exchange_.Command("price cu2701 " + std::to_string(close + move));
    ASSERT_EQ(answer.rfind("OK ", 0), 0u) << answer;
    const double last = std::strtod(answer.c_str() + 3, nullptr);
    ASSERT_NE(last, std::atof(Eval(host, "X.GetClose(1, 0)").c_str())) << "the move changes the price";
    EXPECT_TRUE(PumpUntil([&] { return std::atof(Eval(host, "X.GetClose(1, 0)").c_str()) == last; }, 15000))
        << "the strategy reads " << Eval(host, "X.GetClose(1, 0)") << " for the exchange's " << last;
    if (move > 0) EXPECT_GE(std::atof(Eval(host, "X.GetHigh(1, 0)").c_str()), last);
    else EXPECT_LE(std::atof(Eval(host, "X.GetLow(1, 0)").c_str()), last);
  }

  // The chart menu of the play grid hides and shows it.
  chart->ShowWindow(SW_SHOWNOACTIVATE);
  chart->SetWindowPos(nullptr, 60, 60, 640, 400, SWP_NOZORDER | SWP_NOACTIVATE);
  play->m_playGrid.ShowPopupMenu(4, 0);
  CChartShowHideList* menu = play->m_playGrid.m_pChartMenu;
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(menu->IsWindowVisible());
  EXPECT_EQ(menu->m_menuGrid.GetNumberRows(), 1);
  menu->m_menuGrid.Choose(2, 0);
  EXPECT_FALSE(chart->IsWindowVisible());
  play->m_playGrid.ShowPopupMenu(4, 0);
  menu->m_menuGrid.Choose(1, 0);
  EXPECT_TRUE(chart->IsWindowVisible());

  chart->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  PumpUntil([] { return false; }, 300);
  const fs::path dir = AUTOPANEL_SCREENSHOT_DIR;
  fs::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(chart->GetSafeHwnd(), (dir / "automation-chart.png").string()));

  // The host's close of its windows with the strategy running: the chart ends for it.
  const HWND window = chart->GetSafeHwnd();
  POPUP_WND_REQ request{0, 0, nullptr, host, nullptr, nullptr};
  autopanel::ClosePopupWnds(&request);
  EXPECT_FALSE(::IsWindow(window));
  EXPECT_EQ(ChartOf(host), nullptr);
  EXPECT_TRUE(host->IsRunning());
  EXPECT_EQ(Eval(host, "X.GetClose(1, 0)"), "ReferenceError: " + std::string(autoshared::GetSpotMsg(11)));

  // A chart asked for while running opens as well and reports its data through Main.
  EXPECT_EQ(Eval(host, "Main.ReqChartEx({ code: 'cu2701', count: 60, countKind: 0, cycle: 1, period: 2 })"), "true");
  ASSERT_NE(ChartOf(host), nullptr);
  ASSERT_TRUE(PumpUntil([&] { return Eval(host, "received.length") != "0"; }, 20000));
  EXPECT_GT(std::atof(Eval(host, "received[0]").c_str()), 0);

  // A second strategy removed while its chart is open ends with it.
  CWrapSpotWnd* second = play->ApplyStrategy(Strategy("removed", ChartEx(), "").c_str());
  ASSERT_NE(second, nullptr);
  SPOT_POPUP_ENTRY* open = ChartOf(second);
  ASSERT_NE(open, nullptr);
  const HWND secondWindow = open->pWnd->GetSafeHwnd();
  PumpUntil([] { return false; }, 200);
  play->RemoveStrategy(1);
  PumpUntil([] { return false; }, 200);
  EXPECT_FALSE(::IsWindow(secondWindow));
  EXPECT_EQ(play->hosts.GetSize(), 1);
  EXPECT_EQ(autopanel::PopupEntries().GetSize(), 1);  // the first strategy's requested chart
  EXPECT_EQ(ChartOf(second), nullptr);
}

}  // namespace popupchart_frame_tests
