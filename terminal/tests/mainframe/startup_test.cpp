// The hidden main frame the start-up makes: its window class, bars and start-up steps,
// the wait for the launcher's hand-over and the work-space group commands.
#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

#include "bars/frame_bars.h"
#include "gateway/commdef.h"
#include "basekit/kitdata.h"
#include "support/mainframe_fixture.h"
#include "platform/clock.h"
#include "platform/testing/display.h"

namespace {

using termtest::MainFrameTest;
using termtest::NoGreeksFrame;

TEST_F(MainFrameTest, StartUpMakesTheHiddenFrameWithItsCommandBars) {
  termtest::FakeLauncherWindow launcher;
  TERMINAL_CMDLINE info;
  ASSERT_TRUE(StartTerminalFrame(AfxGetApp(), info));
  CMainFrame* frame = TerminalMainFrame();
  ASSERT_NE(frame, nullptr);
  frameWnd_ = frame->GetSafeHwnd();
  // Messages still queued by the start-up are handled before the state is read and the launcher's
  // messages are counted.
  platform::test::PumpMessages();

  char cls[64] = {0};
  ::GetClassName(frameWnd_, cls, sizeof(cls));
  EXPECT_STREQ(cls, kTerminalWndClass);
  EXPECT_FALSE(frame->IsWindowVisible()) << "hidden until the log-in completes";
  // With a null title FindWindow matches by class name alone, so this shows that the class is
  // enough to find the hidden frame.
  EXPECT_EQ(::FindWindow(kTerminalWndClass, nullptr), frameWnd_);
  EXPECT_EQ(launcher.Count(WM_TIV_TERMINAL_READY), 1) << "the launcher is told once that the frame stands";
  EXPECT_TRUE(frame->IsGreeksThreadRunning());
  EXPECT_TRUE(frame->IsStartStepsDone());

  CXTPCommandBars* bars = frame->GetCommandBars();
  ASSERT_NE(bars, nullptr);
  CXTPMenuBar* menu = bars->GetMenuBar();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->GetControlCount(), 3) << "the pop-ups of menu 6039";
  EXPECT_STREQ((LPCSTR)menu->GetTitle(), "菜单栏");

  // Each row ties a bar's ID to the class, docking side and title it must have. IsKindOf also
  // accepts a class derived from the one named.
  struct Expected {
    UINT id;
    CRuntimeClass* cls;
    XTPBarPosition position;
    const char* title;
  } const expected[] = {
      {kMainToolbarID, RUNTIME_CLASS(CMainToolbar), xtpBarTop, "菜单工具栏"},
      {kScreenListBarID, RUNTIME_CLASS(CSCreenListToolBar), xtpBarBottom, "界面列表栏"},
      {kTickerBarID, RUNTIME_CLASS(CTickerToolbar), xtpBarBottom, "滚动行情栏"},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.id);
    CXTPToolBar* bar = bars->GetToolBar(e.id);
    // This must be an ASSERT, because the lines below dereference the bar.
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->IsKindOf(e.cls));
    EXPECT_EQ(bar->GetPosition(), e.position);
    EXPECT_STREQ((LPCSTR)bar->GetTitle(), e.title);
    EXPECT_TRUE(bar->IsGripperVisible());
    EXPECT_TRUE(::IsWindow(bar->GetSafeHwnd()));
  }
  EXPECT_TRUE(TIV_AFX_DATA::GetData().fontSmallBold.GetSafeHandle() != nullptr) << "the shared fonts exist";
}

// The close stops the greeks service thread; the frame's own loop goes on, so that the
// log-out and the frame's destruction still come before the program's end.
class GreeksFrame : public CMainFrame {
 public:
  using CMainFrame::StopGreeksThread;
};

TEST_F(MainFrameTest, StoppingTheGreeksThreadLeavesTheFramesLoopRunning) {
  auto* frame = new GreeksFrame;
  Load(frame);
  ASSERT_TRUE(frame->IsGreeksThreadRunning());
  frame->StopGreeksThread();
  EXPECT_FALSE(frame->IsGreeksThreadRunning());
  MSG msg;
  // The filter lets only WM_QUIT through, so other queued messages stay untouched. A quit posted
  // to this thread would end the frame's own loop, which still has work to do after the greeks
  // thread has stopped.
  EXPECT_FALSE(::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "no quit for the frame's thread";
  EXPECT_TRUE(::IsWindow(frame->GetSafeHwnd()));
}

TEST_F(MainFrameTest, AFailedGreeksThreadIsLoggedAndStartUpGoesOn) {
  // The flag file is written before Load, because the start-up steps whose log is read below run
  // in there.
  folder_->Write("LogingMessage.ini", "[Flag]\r\nOK=1\r\n");
  auto* frame = new NoGreeksFrame;
  Load(frame);
  // One try only: a failure is logged and not repeated.
  EXPECT_EQ(frame->nGreeksTries, 1);
  EXPECT_FALSE(frame->IsGreeksThreadRunning());
  EXPECT_TRUE(frame->IsStartStepsDone()) << "the steps after the greeks thread ran";
  EXPECT_NE(frame->GetMainToolbar(), nullptr);
  CString log = frame->GetProgramLogFile();
  ASSERT_FALSE(log.IsEmpty());
  std::string name = (LPCSTR)log;
  // Keeps what follows the last slash or backslash. With no separator find_last_of gives npos, and
  // npos + 1 wraps to 0, so the whole name is kept.
  std::string file = name.substr(name.find_last_of("\\/") + 1);
  EXPECT_NE(folder_->Read(file).find("Greeks service thread could not be created"), std::string::npos);
}

TEST_F(MainFrameTest, TheHandOverIsTakenOnceInsideTheWait) {
  auto* frame = new NoGreeksFrame;
  Load(frame);
  EXPECT_TRUE(frame->IsWaitingForLauncher());
  // SendMessage returns only after the handler has run, so the flags can be read at once. The
  // answer is 1 when the hand-over is taken and 0 when it is ignored.
  EXPECT_EQ(frame->SendMessage(WM_TIV_START_SESSION, 0, 1234), 1);
  EXPECT_TRUE(frame->IsStartSessionTaken());
  EXPECT_FALSE(frame->IsWaitingForLauncher());
  EXPECT_EQ(frame->SendMessage(WM_TIV_START_SESSION, 0, 1234), 0) << "a second hand-over is ignored";
}

TEST_F(MainFrameTest, WithoutAHandOverTheFrameEndsAfterTheBound) {
  // The manual clock is put in place before Load, so the waiting time begun during start-up is
  // measured on it and the test need not wait in real time.
  platform::ManualClock clock;
  auto* frame = new NoGreeksFrame;
  Load(frame);
  platform::test::PumpMessages();
  // The two steps look at both sides of the bound: first 1000 ms before it, then, after 2000 more,
  // 1000 ms past it.
  clock.AdvanceMs(kLauncherReplyBoundMs - 1000);
  platform::test::PumpMessages();
  ASSERT_TRUE(::IsWindow(frameWnd_)) << "still waiting";
  EXPECT_TRUE(frame->IsWaitingForLauncher());
  clock.AdvanceMs(2000);
  MSG m;
  // PM_NOREMOVE only looks at the timer message and leaves it queued. The pump below must still
  // deliver it, since its handling is what ends the frame.
  ASSERT_TRUE(::PeekMessage(&m, frameWnd_, WM_TIMER, WM_TIMER, PM_NOREMOVE));
  EXPECT_EQ(m.wParam, kLauncherReplyTimer);
  platform::test::PumpMessages();
  // Only the saved handle is used from here on, not the frame pointer, because the object may have
  // gone with its window.
  EXPECT_FALSE(::IsWindow(frameWnd_)) << "a frame never handed over goes";
}

TEST_F(MainFrameTest, GroupCommandsSelectTheGroup) {
  auto* frame = new NoGreeksFrame;
  Load(frame);
  EXPECT_EQ(frame->GetScreenGroup(), 0);
  // The command IDs are 34003, 34005 and 34000. Ending on group 0 also shows that the first group
  // can be selected again, and it sets the value that the refused selection below must leave
  // alone.
  for (int g : {3, 5, 0}) {
    frame->SendMessage(WM_COMMAND, 34000 + g, 0);
    EXPECT_EQ(frame->GetScreenGroup(), g);
    EXPECT_EQ(frame->GetMainToolbar()->GetSelectedGroupTab(), g);
    EXPECT_TRUE(frame->GetScreenListBar()->IsShowButtons());
    EXPECT_EQ(frame->GetScreenListBar()->GetButtonCount(), 0) << "no station holds screens";
  }
  // Group 6 is just past the range and is ignored, so the frame stays on the 0 left by the loop.
  frame->SelectScreenGroup(6);
  EXPECT_EQ(frame->GetScreenGroup(), 0) << "only groups 0 to 5";
  EXPECT_EQ(frame->SendMessage(WM_TIV_IS_RECONNECT_START, 0, 0), 0);
}

TEST_F(MainFrameTest, ClosingWithNothingToConfirmAsksNothing) {
  int boxes = 0;
  static int* s_boxes = &boxes;
  // The lambda captures nothing, so that it can serve as a plain function pointer, and reaches the
  // local counter through the static pointer. The comma expression counts the box and then answers
  // IDNO.
  AFX_MESSAGEBOX_HOOK old = AfxSetMessageBoxHook([](HWND, LPCSTR, LPCSTR, UINT) { return ++*s_boxes, IDNO; });
  auto* frame = new NoGreeksFrame;
  Load(frame);
  EXPECT_EQ(frame->QueryCloseProgram(1), 1);
  EXPECT_TRUE(frame->IsClosingProgram());
  // The former hook is put back before the test returns, as this one writes to a local variable.
  AfxSetMessageBoxHook(old);
  EXPECT_EQ(boxes, 0);
}

}  // namespace

namespace {

class AppStart : public termtest::MainFrameTest {
 protected:
  // Runs InitInstance with the given command line. The application's string is released with free,
  // so the replacement must come from strdup and not from a literal. Afterwards the pointer is set
  // to null, so the application keeps no pointer to released memory.
  BOOL Init(CTivMain_ChinaApp* app, const char* line) {
    std::free(app->m_lpCmdLine);
    app->m_lpCmdLine = ::strdup(line);
    BOOL ok = app->InitInstance();
    std::free(app->m_lpCmdLine);
    app->m_lpCmdLine = nullptr;
    return ok;
  }
};

TEST_F(AppStart, ANormalStartRunsHiddenAndASecondStartBringsTheFirstForward) {
  auto* app = dynamic_cast<CTivMain_ChinaApp*>(AfxGetApp());
  // A process has one MFC application object. If the test program runs with another kind,
  // InitInstance of this class cannot be tried, so the test is skipped and not failed.
  if (!app) GTEST_SKIP() << "another application object owns this process";
  ASSERT_TRUE(Init(app, "ChinaVerLogOnFinished|0100|0|0|-1/2/|0"));
  CMainFrame* frame = TerminalMainFrame();
  ASSERT_NE(frame, nullptr);
  frameWnd_ = frame->GetSafeHwnd();
  EXPECT_STREQ(AfxGetAppName(), "TivTrader(China)");
  EXPECT_FALSE(app->IsUpdateMode());
  EXPECT_FALSE(frame->IsWindowVisible());
  // The line is split at the bars: the fifth field, "-1/2/", becomes the identity, with its
  // slashes kept.
  EXPECT_STREQ((LPCSTR)TerminalCommandLine().strIdentity, "-1/2/");

  // A second terminal (no multi-run switch) ends and leaves the first one running.
  app->m_pMainWnd = nullptr;
  EXPECT_FALSE(Init(app, "ChinaVerLogOnFinished|0100|0|0|-1/2/|0"));
  // The pointer was cleared before the second start, so null here means that the refused start
  // made no frame of its own.
  EXPECT_EQ(app->m_pMainWnd, nullptr);
  EXPECT_EQ(::FindWindow(kTerminalWndClass, nullptr), frameWnd_);
  app->m_pMainWnd = frame;
}

TEST_F(AppStart, TheMultiRunSwitchAllowsASecondTerminal) {
  auto* app = dynamic_cast<CTivMain_ChinaApp*>(AfxGetApp());
  if (!app) GTEST_SKIP() << "another application object owns this process";
  // Only this file makes the difference: in the test above, a second start with the switch absent
  // returns FALSE.
  folder_->Write("SysFiles/Default/MultiRunMode.ini", "[MultiRun]\r\nCheck=1\r\n");
  ASSERT_TRUE(Init(app, "ChinaVerLogOnFinished|0100|0|0|x|0"));
  HWND first = app->m_pMainWnd->GetSafeHwnd();
  frameWnd_ = first;
  app->m_pMainWnd = nullptr;
  ASSERT_TRUE(Init(app, "ChinaVerLogOnFinished|0100|0|0|x|0"));
  HWND second = app->m_pMainWnd->GetSafeHwnd();
  EXPECT_NE(first, second);
  // MFC ends the message loop when the window in m_pMainWnd is destroyed. Clearing the pointer
  // first keeps the destruction of the second frame from posting a quit to the test's thread.
  app->m_pMainWnd = nullptr;
  ::DestroyWindow(second);
}

}  // namespace

namespace {

// A frame that records the data requests it is asked to send.
class UploadFrame : public termtest::NoGreeksFrame {
 public:
  int nTrCode = 0;
  std::string body;

 protected:
  LRESULT OnRequestData(WPARAM, LPARAM lParam) {
    auto* request = reinterpret_cast<DATA_REQRECORD*>(lParam);
    nTrCode = request->hdr.nTrCode;
    const char* p = static_cast<const char*>(request->pInData);
    // The body begins with a 32-byte name field and an 8-byte decimal length, then the text. The
    // length field is copied into a string of its own because atoi needs an end, and the text
    // could follow with further digits.
    int nLen = atoi(std::string(p + 32, 8).c_str());
    // The bytes are copied during the call, since the test reads them after SendProgramLog has
    // returned.
    body.assign(p, 40 + nLen);
    return 1;
  }
  // The answer is an address passed as a number. A string literal lives as long as the program, so
  // it stays valid after the return.
  LRESULT OnSession(WPARAM, LPARAM) { return (LRESULT) "trader7"; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(UploadFrame, termtest::NoGreeksFrame)
  ON_MESSAGE(WM_TIV_REQUEST_DATA, &UploadFrame::OnRequestData)
  ON_MESSAGE(WM_TIV_GET_SESSION_INFO, &UploadFrame::OnSession)
END_MESSAGE_MAP()

TEST_F(MainFrameTest, TheCrashLogIsUploadedByItsTailAndDeletedWithTheFrame) {
  std::string log;
  // Numbers 1000 to 1699 all have four digits, so each line is exactly 10 bytes and 700 lines make
  // 7000.
  for (int i = 0; i < 700; ++i) log += "line " + std::to_string(1000 + i) + "\n";  // 7000 bytes
  ASSERT_EQ(log.size(), 7000u);
  folder_->Write("terminal.LOG", log);
  ::SetFileAttributes(".\\terminal.LOG", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
  auto* frame = new UploadFrame;
  Load(frame);
  // The file is read-only and hidden by now, so both the upload and the later deletion have to
  // cope with these attributes.
  frame->SendProgramLog();
  EXPECT_EQ(frame->nTrCode, 6440);
  ASSERT_EQ(frame->body.size(), 40u + 6000u);
  // "trader7" has 7 characters and is padded with 25 blanks to fill the 32 bytes.
  EXPECT_EQ(frame->body.substr(0, 32), "trader7" + std::string(25, ' '));
  EXPECT_EQ(atoi(frame->body.substr(32, 8).c_str()), 6000);
  EXPECT_EQ(frame->body.substr(40), log.substr(1000)) << "the last 6000 bytes";
  // Sending leaves the file in place; it goes only when the frame is destroyed.
  EXPECT_TRUE(folder_->Exists("terminal.LOG"));
  frame->DestroyWindow();
  EXPECT_FALSE(folder_->Exists("terminal.LOG"));
}

}  // namespace
