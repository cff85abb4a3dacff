// The auto-trade and re-login monitors: rows kept by the traders' items, the reconnection
// log listed newest first, showing and hiding, registration with the main frame.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "basekit/kitdata.h"
#include "basekit/screenmsg.h"
#include "basekit/window_messages.h"
#include "platform/testing/capture.h"
#include "tradewatch/monitors.h"

namespace monitors_cases {

namespace fs = std::filesystem;

class MonitorApp : public CWinApp {
 public:
  MonitorApp() : CWinApp("MonitorTest") {}
};

void EnsureApp() {
  static bool done = [] {
    if (!AfxGetApp()) {
      auto* a = new MonitorApp;  // lives as long as the process
      AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
      a->InitApplication();
    }
    ::InitCommonControls();
    TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
    if (data.fontNormal.GetSafeHandle() == nullptr)
      data.fontNormal.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "宋体");
    if (HINSTANCE res = ::LoadLibrary("termres.dll")) AfxSetResourceHandle(res);
    return true;
  }();
  (void)done;
}

std::string Screenshot(const char* name) {
  const char* dir = std::getenv("TRADEWATCH_SCREENSHOT_DIR");
  const std::string folder = dir != nullptr ? dir : TRADEWATCH_SCREENSHOT_DIR;
  fs::create_directories(folder);
  return folder + "/" + name + ".png";
}

// The main window: answers the reconnection log and records the frame requests.
class CMain : public CWnd {
 public:
  CMain() { EXPECT_TRUE(CreateEx(0, AfxRegisterWndClass(0), "main", WS_POPUP, 100, 50, 900, 600, nullptr, nullptr)); }
  ~CMain() override {
    if (GetSafeHwnd() != nullptr) DestroyWindow();
  }
  std::vector<CString> log;
  bool answerLog = true;
  int logAsked = 0;
  std::vector<std::pair<HWND, int>> registrations;
  std::vector<ACTIVATE_SCREEN_INFO> activations;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIV_GET_RECONNECT_LOG) {
      ++logAsked;
      if (!answerLog) return FALSE;
      auto* lines = reinterpret_cast<CStringArray*>(wParam);
      for (const CString& line : log) lines->Add(line);
      return TRUE;
    }
    if (message == WM_TIV_MAINFRAME_REQUEST) {
      const auto* q = reinterpret_cast<const MAINFRAME_REQUEST*>(lParam);
      if (q->nRequestCode == 6) registrations.emplace_back(q->hSender, *static_cast<const int*>(q->pData));
      if (q->nRequestCode == monitors::kRequestActivateScreen)
        activations.push_back(*static_cast<const ACTIVATE_SCREEN_INFO*>(q->pData));
      return 1;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class Monitors : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApp();
    home_ = fs::current_path();
    char tmpl[] = "/tmp/monitorsXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    fs::create_directories(dir_ / "SysFiles" / "User");
    fs::current_path(dir_);
    main_ = std::make_unique<CMain>();
    AfxGetApp()->m_pMainWnd = main_.get();
  }
  void TearDown() override {
    if (CAutoTradeMonitorWnd::s_pWnd != nullptr) CAutoTradeMonitorWnd::s_pWnd->DestroyWindow();
    if (CReLoginMonitorWnd::s_pWnd != nullptr) CReLoginMonitorWnd::s_pWnd->DestroyWindow();
    AfxGetApp()->m_pMainWnd = nullptr;
    main_.reset();
    fs::current_path(home_);
    fs::remove_all(dir_);
  }

  static AUTOTRADE_MONITOR_ITEM Item(BYTE op, CWnd* screen, int key, int group, int number, const char* name,
                                     const std::string& content) {
    AUTOTRADE_MONITOR_ITEM item;
    item.cOperation = op;
    item.pScreen = screen;
    item.nKey = key;
    item.nVirtualScreen = group;
    item.nScreenNo = number;
    std::memset(item.szName, ' ', sizeof item.szName);
    std::memcpy(item.szName, name, std::strlen(name));
    item.nContentLen = static_cast<int>(content.size());
    item.pContent = content.data();
    return item;
  }
  static std::vector<std::string> Row(CBaseGridCtrl& grid, LONG row) {
    std::vector<std::string> out;
    for (int c = 0; c < grid.GetNumberCols(); ++c) out.emplace_back(grid.QuickGetText(c, row));
    return out;
  }

  fs::path home_, dir_;
  std::unique_ptr<CMain> main_;
  CWnd* const chartA_ = reinterpret_cast<CWnd*>(0x1000);
  CWnd* const chartB_ = reinterpret_cast<CWnd*>(0x2000);
};

TEST_F(Monitors, AutoTradeRowsFollowTheTradersNewestFirst) {
  const std::string running = "程序化交易自动下单执行中.";
  std::string content = running;
  AUTOTRADE_MONITOR_ITEM first = Item(1, chartA_, 7, 0, 6001, "策略图表", content);
  ASSERT_EQ(CAutoTradeMonitorWnd::CreateAutoTradeMonitorWnd(&first), 1);
  CAutoTradeMonitorWnd* wnd = CAutoTradeMonitorWnd::s_pWnd;
  ASSERT_NE(wnd, nullptr);
  EXPECT_FALSE(wnd->IsWindowVisible()) << "an item does not show the window";
  EXPECT_EQ(CAutoTradeMonitorWnd::IsShowingNow(), 0);
  ASSERT_EQ(main_->registrations.size(), 1u);
  EXPECT_EQ(main_->registrations[0], std::make_pair(wnd->GetSafeHwnd(), 1));
  content.assign(content.size(), 'x');  // the row keeps its own copy

  // Two strategies of one screen: two rows, the newer on top.
  AUTOTRADE_MONITOR_ITEM second = Item(1, chartA_, 8, 2, 6002, "价差策略", running);
  wnd->Run(&second);
  CAutoTradeMonitorGrid& grid = wnd->Grid();
  ASSERT_EQ(CAutoTradeMonitorWnd::GetAutoTraderCount(), 2);
  EXPECT_EQ(Row(grid, 0), (std::vector<std::string>{"3", "6002", "价差策略", running}));
  EXPECT_EQ(Row(grid, 1), (std::vector<std::string>{"1", "6001", "策略图表", running}));
  CString hint;
  ASSERT_EQ(grid.OnHint(2, 1, UG_GRID, &hint), 1);
  EXPECT_STREQ(hint, ("1 6001 策略图表 " + running).c_str());

  // Operation 1 again for the lower row: it moves to the top.
  wnd->Run(&first);
  ASSERT_EQ(grid.GetNumberRows(), 2);
  EXPECT_EQ(int{grid.RowItem(0)->nKey}, 7);
  EXPECT_EQ(int{grid.RowItem(1)->nKey}, 8);

  // A removal of a trader that is not listed changes nothing; one of the top row removes it.
  AUTOTRADE_MONITOR_ITEM other = Item(0, chartB_, 7, 0, 6001, "", "");
  wnd->Run(&other);
  EXPECT_EQ(CAutoTradeMonitorWnd::GetAutoTraderCount(), 2);
  first.cOperation = 0;
  wnd->Run(&first);
  ASSERT_EQ(CAutoTradeMonitorWnd::GetAutoTraderCount(), 1);
  EXPECT_EQ(int{grid.RowItem(0)->nKey}, 8);

  // A second key of -1 matches any strategy of the screen.
  AUTOTRADE_MONITOR_ITEM any = Item(0, chartA_, -1, 0, 0, "", "");
  wnd->Run(&any);
  EXPECT_EQ(CAutoTradeMonitorWnd::GetAutoTraderCount(), 0);
}

TEST_F(Monitors, AutoTradeDoubleClickAsksForTheScreenAndTheWindowShowsWhenAsked) {
  const std::string running = "程序化交易自动下单执行中.";
  AUTOTRADE_MONITOR_ITEM item = Item(1, chartB_, 42, 1, 6001, "策略图表", running);
  ASSERT_EQ(CAutoTradeMonitorWnd::CreateAutoTradeMonitorWnd(&item), 1);
  CAutoTradeMonitorWnd* wnd = CAutoTradeMonitorWnd::s_pWnd;
  wnd->Grid().OnDClicked(0, 0, nullptr, nullptr, 0);
  wnd->Grid().OnDClicked(0, 5, nullptr, nullptr, 0);  // no such row
  ASSERT_EQ(main_->activations.size(), 1u);
  EXPECT_EQ(main_->activations[0].pScreen, chartB_);
  EXPECT_EQ(main_->activations[0].nIndex, 42);
  EXPECT_EQ(main_->activations[0].nShow, 0);

  // Without an item (the toolbar's request) the window shows, at the main window's
  // bottom-right corner.
  ASSERT_EQ(CAutoTradeMonitorWnd::CreateAutoTradeMonitorWnd(nullptr), 1);
  EXPECT_EQ(CAutoTradeMonitorWnd::IsShowingNow(), 1);
  CRect rc, area;
  wnd->GetWindowRect(&rc);
  main_->GetClientRect(&area);
  main_->ClientToScreen(&area);
  EXPECT_EQ(rc.right, area.right);
  EXPECT_EQ(rc.bottom, area.bottom);
  EXPECT_EQ(rc.Height(), 214);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(wnd->GetSafeHwnd(), Screenshot("autotrade_monitor")));

  // Destroyed with its settings written and its registration taken back.
  wnd->DestroyWindow();
  EXPECT_EQ(CAutoTradeMonitorWnd::s_pWnd, nullptr);
  EXPECT_EQ(CAutoTradeMonitorWnd::GetAutoTraderCount(), 0);
  EXPECT_EQ(main_->registrations.back().second, 0);
  EXPECT_TRUE(fs::exists(dir_ / "SysFiles" / "User" / "AutoTradeMonitor.ini"));
}

TEST_F(Monitors, ReLoginListsTheReconnectionLogNewestFirst) {
  main_->log = {"093015|Login|1|", "101500|Logout|0|", "101502|Login|1|"};
  ASSERT_EQ(CReLoginMonitorWnd::CreateReLoginMonitorWnd(nullptr), 1);
  CReLoginMonitorWnd* wnd = CReLoginMonitorWnd::s_pWnd;
  ASSERT_NE(wnd, nullptr);
  EXPECT_EQ(CReLoginMonitorWnd::IsShowingNow(), 1);
  CReLoginMonitorGrid& grid = wnd->Grid();
  ASSERT_EQ(CReLoginMonitorWnd::GetReLoginCount(), 3);
  EXPECT_EQ(Row(grid, 0), (std::vector<std::string>{"3", "[10:15:02] 连接"}));
  EXPECT_EQ(Row(grid, 1), (std::vector<std::string>{"2", "[10:15:00] 连接结束"}));
  EXPECT_EQ(Row(grid, 2), (std::vector<std::string>{"1", "[09:30:15] 连接"}));
  EXPECT_STREQ(grid.QuickGetText(0, -1), "序号");
  EXPECT_STREQ(grid.QuickGetText(1, -1), "连接内容");
  EXPECT_TRUE(platform::test::CaptureWindowToPng(wnd->GetSafeHwnd(), Screenshot("relogin_monitor")));

  // Showing again does not read the log again.
  main_->log.push_back("110000|Login|1|");
  CReLoginMonitorWnd::ToggleShowWindow();
  CReLoginMonitorWnd::ToggleShowWindow();
  EXPECT_EQ(main_->logAsked, 1);
  EXPECT_EQ(CReLoginMonitorWnd::GetReLoginCount(), 3);
}

TEST_F(Monitors, ToggleTwiceCreatesAndShowsThenHides) {
  main_->answerLog = false;  // an unreadable log lists nothing
  ASSERT_EQ(CReLoginMonitorWnd::s_pWnd, nullptr);
  CReLoginMonitorWnd::ToggleShowWindow();
  ASSERT_NE(CReLoginMonitorWnd::s_pWnd, nullptr);
  EXPECT_EQ(CReLoginMonitorWnd::IsShowingNow(), 1);
  EXPECT_EQ(CReLoginMonitorWnd::GetReLoginCount(), 0);
  CReLoginMonitorWnd::ToggleShowWindow();
  EXPECT_EQ(CReLoginMonitorWnd::IsShowingNow(), 0);
  EXPECT_NE(CReLoginMonitorWnd::s_pWnd, nullptr) << "closing only hides";

  CAutoTradeMonitorWnd::ToggleShowWindow();
  EXPECT_EQ(CAutoTradeMonitorWnd::IsShowingNow(), 1);
  CAutoTradeMonitorWnd::s_pWnd->SendMessage(WM_COMMAND, IDCANCEL, 0);  // the close button
  EXPECT_EQ(CAutoTradeMonitorWnd::IsShowingNow(), 0);
  EXPECT_NE(CAutoTradeMonitorWnd::s_pWnd, nullptr);
}

TEST(ReLoginEntryText, TimeAndStateFromFieldsZeroAndTwo) {
  struct Case {
    const char* line;
    const char* text;
  } const cases[] = {
      {"093015|Login|1|", "[09:30:15] 连接"},
      {"101500|Logout|0|", "[10:15:00] 连接结束"},
      {"101500|Login", "[10:15:00] 连接结束"},  // no field 2: integer 0
      {"0930|Login|2", "[09:30:] 连接"},        // a short time gives short parts
      {"", "[::] 连接结束"},
  };
  for (const Case& c : cases)
    EXPECT_STREQ(monitors::ReLoginEntryText(c.line, "连接", "连接结束"), c.text) << c.line;
}

}  // namespace monitors_cases
