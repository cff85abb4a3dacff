// A running main frame: the program log it opens at creation and writes for messages
// 1538 and 1537, its idle pass and colour notices reaching the registered windows, and
// message 9990 with the close-all confirmation.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "basekit/passwordstore.h"
#include "basekit/screenmsg.h"
#include "support/app_fixture.h"
#include "core/app/document_manager.h"
#include "core/mainframe/mainframe.h"
#include "core/diagnostics/program_log.h"
#include "core/mainframe/registered_windows.h"
#include "dock.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the '\r' that the log test looks for at the end of each line. A file that
// cannot be opened gives an empty text.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A window outside the stations that keeps what the frame broadcasts to it.
class Follower : public CWnd {
 public:
  Follower() { CreateEx(0, AfxRegisterWndClass(0), "follower", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr); }
  ~Follower() override {
    // The window may already have been destroyed, in which case there is nothing left to do.
    if (::IsWindow(m_hWnd)) DestroyWindow();
  }
  // Message and wParam in order of arrival. Just the two broadcasts are kept, so the ordinary
  // messages of a window do not disturb the counts.
  std::vector<std::pair<UINT, WPARAM>> seen;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_IDLEUPDATECMDUI || message == WM_TIV_SKIN_CHANGED) seen.emplace_back(message, wParam);
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class CoreFrameScreen : public CScreenBase {
  // The station creates the screen from its runtime class, which is why it needs a constructor
  // without arguments.
  DECLARE_DYNCREATE(CoreFrameScreen)
 public:
  CoreFrameScreen() : CScreenBase(7001) {}
  // Static, because the screen object is gone by the time a test reads what it was told.
  static inline std::vector<int> requests;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIV_MAINFRAME_REQUEST && lParam)
      requests.push_back(reinterpret_cast<MAINFRAME_REQUEST*>(lParam)->nRequestCode);
    return CScreenBase::WindowProc(message, wParam, lParam);
  }
};
IMPLEMENT_DYNCREATE(CoreFrameScreen, CScreenBase)

// One main frame for the suite, created from its resources with the log switched on, in
// a temporary program folder that held an old log of another day.
class MainFrameCoreTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    termtest::EnsureApp();
    start_ = fs::current_path();
    // The resources must be in place before LoadFrame, which builds the frame from them.
    resources_ = ::LoadLibrary("termres.dll");
    ASSERT_NE(resources_, nullptr) << "termres must be in the program folder";
    oldRes_ = AfxGetResourceHandle();
    AfxSetResourceHandle(resources_);
    char tmpl[] = "/tmp/mainframe_core_test_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    // The switch file and the old log are written here, and the frame looks for them in the
    // current folder, so this has to happen before the frame is created.
    fs::current_path(dir_);
    std::ofstream(dir_ / "LogingMessage.ini") << "[Flag]\r\nOK=1\r\n";
    std::ofstream(dir_ / "20250101.tmp") << "[10:00:00] => old\r\n";

    oldMain_ = AfxGetApp()->m_pMainWnd;
    frame_ = new CMainFrame;
    ASSERT_TRUE(frame_->LoadFrame(IDR_TERMINAL_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
    // The handle is kept beside the pointer, since it can still be tested after the frame object
    // has gone.
    hFrame_ = frame_->m_hWnd;
    AfxGetApp()->m_pMainWnd = frame_;
  }
  static void TearDownTestSuite() {
    // The earlier main window is put back before the frame is destroyed, so the application does
    // not keep a pointer to a dead one.
    if (AfxGetApp()) AfxGetApp()->m_pMainWnd = oldMain_;
    if (::IsWindow(hFrame_)) ::DestroyWindow(hFrame_);
    frame_ = nullptr;
    hFrame_ = nullptr;
    // The frame's end quits the message loop; later tests' loops must not see that.
    MSG msg;
    while (::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    AfxSetResourceHandle(oldRes_);
    // The temporary folder is left before it is deleted, so that later tests do not run in a
    // folder that no longer exists.
    fs::current_path(start_);
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  void SetUp() override {
    // The tests share one frame, so if one of them lost it the others would fail here with a clear
    // reason.
    ASSERT_TRUE(::IsWindow(hFrame_));
    // The list belongs to the process and not to the frame, so it is emptied before and after each
    // test.
    RegisteredWindowList::RemoveAll();
  }
  void TearDown() override { RegisteredWindowList::RemoveAll(); }
  static fs::path TodaysLog() {
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    char name[32];
    // Year, month and day with leading zeros: 1 January 2025 gives "20250101.tmp".
    snprintf(name, sizeof(name), "%04d%02d%02d.tmp", now.wYear, now.wMonth, now.wDay);
    return dir_ / name;
  }

  static inline fs::path start_, dir_;
  static inline HINSTANCE resources_ = nullptr, oldRes_ = nullptr;
  static inline CWnd* oldMain_ = nullptr;
  static inline CMainFrame* frame_ = nullptr;
  static inline HWND hFrame_ = nullptr;
};

TEST_F(MainFrameCoreTest, CreationOpensTodaysLogAndTheMessagesWriteIt) {
  EXPECT_FALSE(fs::exists(dir_ / "20250101.tmp")) << "another day's log is cleared at start-up";
  const CString name = frame_->GetProgramLogFile();
  ASSERT_FALSE(name.IsEmpty());
  // 13 characters are the backslash and the twelve of a name such as "20250101.tmp".
  EXPECT_EQ(name.Right(13), CString("\\") + TodaysLog().filename().c_str());

  // The log-in password (in the password store) and an account's auth code are secrets
  // wherever they show.
  passwordstore::Set(passwordstore::kLogIn, "Tr4der!pw", 9);
  EXPECT_EQ(::SendMessage(hFrame_, WM_TIV_WRITE_LOG, 0, (LPARAM) "Login user=trader1 password=Tr4der!pw"), 1);
  // Here no "password=" precedes the secret, so it can be masked only by comparing with the stored
  // password.
  EXPECT_EQ(::SendMessage(hFrame_, WM_TIV_WRITE_LOG, 1, (LPARAM) "echo Tr4der!pw"), 1);
  EXPECT_EQ(::SendMessage(hFrame_, WM_TIV_WRITE_LOG, 0, 0), 0);
  // The answer is 0 although a line is written: the text of the string resource is the last line
  // expected below.
  EXPECT_EQ(::SendMessage(hFrame_, WM_TIV_LOG_STRING_ID, 0, AFX_IDP_FAILED_TO_CREATE_DOC), 0);

  const std::string file = ReadAll(TodaysLog());
  EXPECT_EQ(file.find("Tr4der!pw"), std::string::npos) << file;
  std::istringstream lines(file);
  std::vector<std::string> texts;
  for (std::string line; std::getline(lines, line);) {
    // "[hh:mm:ss] => " then the text, each line ended by "\r\n".
    ASSERT_GE(line.size(), 15u) << line;
    EXPECT_EQ(line[0], '[');
    EXPECT_EQ(line.substr(9, 5), "] => ");
    EXPECT_EQ(line.back(), '\r');
    // The prefix takes 14 characters, "[hh:mm:ss]" being 10 and " => " 4. With the closing '\r'
    // that is 15 characters to leave out of the length.
    texts.push_back(line.substr(14, line.size() - 15));
  }
  ASSERT_GE(texts.size(), 3u);
  const size_t n = texts.size();
  // Counted from the end, because the frame may have written lines of its own when it was created.
  EXPECT_EQ(texts[n - 3], "Login user=trader1 password=******");
  EXPECT_EQ(texts[n - 2], "echo ******");
  EXPECT_EQ(texts[n - 1], "未能创建空文档。");
}

// The frame passes the idle message on with its wParam unchanged, TRUE in the first round and
// FALSE in the second. The second window stays registered to show that removing one does not cut
// off the others.
TEST_F(MainFrameCoreTest, RegisteredWindowsFollowTheIdlePass) {
  Follower a, b;
  RegisteredWindowList::Add(a.m_hWnd);
  RegisteredWindowList::Add(b.m_hWnd);
  ::SendMessage(hFrame_, WM_IDLEUPDATECMDUI, TRUE, 0);
  ASSERT_EQ(a.seen.size(), 1u);
  EXPECT_EQ(a.seen[0], (std::pair<UINT, WPARAM>{WM_IDLEUPDATECMDUI, TRUE}));
  EXPECT_EQ(b.seen.size(), 1u);

  RegisteredWindowList::Remove(a.m_hWnd);
  ::SendMessage(hFrame_, WM_IDLEUPDATECMDUI, FALSE, 0);
  EXPECT_EQ(a.seen.size(), 1u) << "an unregistered window hears nothing more";
  ASSERT_EQ(b.seen.size(), 2u);
  EXPECT_EQ(b.seen[1].second, (WPARAM)FALSE);
}

TEST_F(MainFrameCoreTest, WindowsThatRegisterByRequestHearTheColourChange) {
  Follower a, b;
  const int on = 1, off = 0;
  // Request 6 registers the window when the int behind its pointer is 1 and removes it when that
  // is 0. The cast is needed because the request holds a pointer that is not const.
  MAINFRAME_REQUEST join{6, a.m_hWnd, const_cast<int*>(&on)};
  MAINFRAME_REQUEST joinB{6, b.m_hWnd, const_cast<int*>(&on)};
  EXPECT_EQ(::SendMessage(hFrame_, WM_TIV_MAINFRAME_REQUEST, 0, (LPARAM)&join), 1);
  EXPECT_EQ(::SendMessage(hFrame_, WM_TIV_MAINFRAME_REQUEST, 0, (LPARAM)&joinB), 1);
  ::SendMessage(hFrame_, WM_TIV_APPLY_SKIN, 0, 0);
  EXPECT_EQ(a.seen, (std::vector<std::pair<UINT, WPARAM>>{{WM_TIV_SKIN_CHANGED, 0}}));
  EXPECT_EQ(b.seen, (std::vector<std::pair<UINT, WPARAM>>{{WM_TIV_SKIN_CHANGED, 0}}));

  MAINFRAME_REQUEST leave{6, a.m_hWnd, const_cast<int*>(&off)};
  EXPECT_EQ(::SendMessage(hFrame_, WM_TIV_MAINFRAME_REQUEST, 0, (LPARAM)&leave), 1);
  ::SendMessage(hFrame_, WM_TIV_APPLY_SKIN, 0, 0);
  EXPECT_EQ(a.seen.size(), 1u);
  EXPECT_EQ(b.seen.size(), 2u);
}

// Sends 9990; while the confirmation is up, act(dialog) runs once. Records whether it
// showed (the driver's timer ticks in the dialog's loop).
class DialogDriver : public CWnd {
 public:
  DialogDriver() { CreateEx(0, AfxRegisterWndClass(0), "driver", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr); }
  ~DialogDriver() override {
    if (::IsWindow(m_hWnd)) DestroyWindow();
  }
  // Used for one dialog only; while it is empty, timer messages go on to the base class.
  std::function<void(HWND)> act;
  bool shown = false;
  int tries = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIMER && act) {
      HWND hDlg = ::FindWindow(nullptr, "关闭窗口确认");
      if (!hDlg || !::IsWindowVisible(hDlg)) {
        // Gives up after 500 ticks, about five seconds at 10 ms each, so a dialog that does not
        // come up leaves no timer running.
        if (++tries >= 500) KillTimer(1);
        return 0;
      }
      // Stopped before the action runs, since pressing a button can process further messages and
      // bring in another tick.
      KillTimer(1);
      shown = true;
      auto fn = std::move(act);
      // A std::function that was moved from has no defined content, so it is cleared explicitly. A
      // nested call then finds nothing to run.
      act = nullptr;
      fn(hDlg);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// SendMessage returns when the frame has finished, with any dialog already closed. By then the
// driver has done its work, and its window and timer end with the scope.
LRESULT CloseAll(HWND hFrame, std::function<void(HWND)> act, bool& dialogShown) {
  DialogDriver driver;
  driver.act = std::move(act);
  driver.SetTimer(1, 10, nullptr);
  LRESULT result = ::SendMessage(hFrame, WM_TIV_CLOSE_ALL_SCREENS, 0, 0);
  dialogShown = driver.shown;
  return result;
}

TEST_F(MainFrameCoreTest, CloseAllWithoutScreensAsksNothing) {
  bool shown = false;
  // With nothing to close the answer is 1 straight away. The action is there so that an unexpected
  // dialog would be dismissed and not block the test.
  EXPECT_EQ(CloseAll(hFrame_, [](HWND h) { ::SendMessage(h, WM_COMMAND, IDCANCEL, 0); }, shown), 1);
  EXPECT_FALSE(shown);
}

TEST_F(MainFrameCoreTest, CloseAllAsksAndClosesOnlyWhenConfirmed) {
  struct Case {
    const char* what;
    // The control id of the button to press; 3 is the one that closes all groups.
    int button;
    LRESULT result;
    bool closed;
  } cases[] = {
      {"cancel closes nothing", IDCANCEL, 0, false},
      {"current group", IDOK, 1, true},
      {"all groups", 3, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CDockStation station;
    ASSERT_TRUE(station.Create(CRect(0, 0, 400, 300), frame_, DOCK_STATION_FIRST_ID));
    station.ShowDockStation(SW_SHOW);
    CScreenBase* screen = station.CreateScreen(RUNTIME_CLASS(CoreFrameScreen), 7001);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(station.GetRootCraft()->DockScreen(screen, DOCK_DIRECT_TOP));
    // Taken now, because after a confirmed closing the pointer no longer leads to a living screen.
    HWND hScreen = screen->m_hWnd;
    // Cleared after docking, so that requests sent while the screen was set up are not counted.
    CoreFrameScreen::requests.clear();
    ASSERT_EQ(frame_->CountWorkspaceScreens(), 1);

    bool shown = false;
    const int button = c.button;
    EXPECT_EQ(CloseAll(hFrame_, [button](HWND h) { ::SendMessage(::GetDlgItem(h, button), BM_CLICK, 0, 0); }, shown),
              c.result);
    EXPECT_TRUE(shown);
    // Judged by the window handle, which is valid to ask about even when the window is gone.
    EXPECT_EQ(::IsWindow(hScreen) == FALSE, c.closed);
    EXPECT_EQ(frame_->CountWorkspaceScreens(), c.closed ? 0 : 1);
    if (c.closed) EXPECT_EQ(CoreFrameScreen::requests, std::vector<int>{9000}) << "told before it closes";
    else EXPECT_TRUE(CoreFrameScreen::requests.empty());
    // After a cancel the screen is still docked, so it is ended here before its station is
    // destroyed.
    station.TerminateAllScreen();
    station.DestroyWindow();
  }
}

// The windows beside the work space that close with its screens: a report window (a frame of
// its own owned by the main frame) and the settlement statement; either alone is asked
// about, and the question stands in front of the statement, which is always on top.
TEST_F(MainFrameCoreTest, CloseAllClosesTheReportWindowsAndTheStatementWithTheScreens) {
  auto* report = new CFrameWnd;  // deletes itself when its window goes
  ASSERT_TRUE(report->Create(nullptr, "策略性能报告", WS_OVERLAPPEDWINDOW, CRect(20, 20, 320, 220), frame_));
  report->ShowWindow(SW_SHOW);
  // The object deletes itself on closing, so the later checks use the handle and not the pointer.
  const HWND hReport = report->GetSafeHwnd();
  frame_->OpenSettlementWindow();
  ASSERT_NE(frame_->GetSettlementWindow(), nullptr);
  const HWND hStatement = ::FindWindow("classBSPopupWnd", nullptr);
  ASSERT_TRUE(::IsWindowVisible(hStatement));
  // No screens are open, so a question can come only from the two windows opened here.
  ASSERT_EQ(frame_->CountWorkspaceScreens(), 0);

  bool shown = false, topmost = false;
  EXPECT_EQ(CloseAll(hFrame_,
                     [&](HWND h) {
                       // Must be read while the dialog is up; the style is gone once its window is
                       // destroyed.
                       topmost = (::GetWindowLong(h, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
                       ::SendMessage(::GetDlgItem(h, IDCANCEL), BM_CLICK, 0, 0);
                     },
                     shown),
            0);
  EXPECT_TRUE(shown) << "open windows are asked about";
  EXPECT_TRUE(topmost);
  // The same two windows serve for the second round, so they have to survive the cancel.
  EXPECT_TRUE(::IsWindow(hReport) && ::IsWindow(hStatement)) << "cancel closes nothing";

  EXPECT_EQ(CloseAll(hFrame_, [](HWND h) { ::SendMessage(::GetDlgItem(h, IDOK), BM_CLICK, 0, 0); }, shown), 1);
  EXPECT_TRUE(shown);
  EXPECT_FALSE(::IsWindow(hReport));
  EXPECT_FALSE(::IsWindow(hStatement));
  // The frame has to drop its pointer as well, or the next opening would deal with a window that
  // no longer exists.
  EXPECT_EQ(frame_->GetSettlementWindow(), nullptr);
  EXPECT_TRUE(::IsWindow(hFrame_));
}

}  // namespace
