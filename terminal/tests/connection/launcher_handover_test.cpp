// The hand-over from a launcher process and the connections it leads to: the stand-in
// launcher (a separate process) writes the hand-over file and sends 2114 when the frame
// reports; with the own-server and exchange stand-ins on loopback the terminal connects
// the exchange API, then the own server, and reports the completed log-in.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "basekit/convert.h"
#include "core/connection/connection_setup.h"
#include "gateway/commthread.h"
#include "platform/afxsock.h"
#include "core/connection/handover_file.h"
#include "support/handover_image.h"
#include "support/mainframe_fixture.h"
#include "platform/testing/display.h"
#define CONNECT_WITH_STANDINS 1
#include "ctpexchange.h"
#include "cx_accounts.h"
#include "hostsim_fixture.h"
#include "support/relogin_fixture.h"
#include "support/standins.h"

extern char** environ;

namespace {

using termtest::BuildHandoverImage;
using termtest::HandoverSpec;

// The stand-in launcher as a child process.
class LauncherProcess {
 public:
  ~LauncherProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  bool Start(const std::string& imagePath, const std::string& folder) {
    std::string bound = "20000";
    std::vector<char*> argv = {const_cast<char*>(TERMINAL_TESTLAUNCHER), const_cast<char*>(imagePath.c_str()),
                               const_cast<char*>(folder.c_str()), bound.data(), nullptr};
    if (::posix_spawn(&pid_, TERMINAL_TESTLAUNCHER, nullptr, nullptr, argv.data(), environ) != 0) return false;
    // Its window stands before the frame looks for it.
    for (int i = 0; i < 1000; ++i) {
      if (::FindWindow(kLauncherWndClass, nullptr) != nullptr) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  // True once the launcher has ended, with its exit code (-1 when a signal ended it).
  bool Ended(int& code) {
    int status = 0;
    if (pid_ <= 0 || ::waitpid(pid_, &status, WNOHANG) != pid_) return false;
    pid_ = -1;
    code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
  }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
};

// Message boxes of the test thread that opened while the frame was served: their texts, each
// answered with No, Cancel or OK so that no question holds the test.
std::vector<std::string> g_answeredBoxes;

BOOL CALLBACK AnswerBox(HWND hWnd, LPARAM) {
  HWND hText = ::GetDlgItem(hWnd, 0xFFFF);
  char kind[64] = {0};
  if (hText == nullptr || !::IsWindowVisible(hWnd) || ::GetClassName(hText, kind, sizeof kind) == 0 ||
      std::strcmp(kind, "PlatformMsgBoxText") != 0)
    return TRUE;  // not a message box
  char text[2048] = {0};
  ::GetWindowText(hText, text, sizeof text);
  g_answeredBoxes.push_back(text);
  for (int id : {IDNO, IDCANCEL, IDOK}) ::PostMessage(hWnd, WM_COMMAND, id, 0);
  ::ShowWindow(hWnd, SW_HIDE);  // answered once
  return TRUE;
}

void CALLBACK LookForBoxes(HWND, UINT, UINT_PTR, DWORD) { ::EnumThreadWindows(::GetCurrentThreadId(), AnswerBox, 0); }

class ConnectLauncherTest : public termtest::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    // The fake launcher window of other tests must not stand in for ours.
    ASSERT_EQ(::FindWindow(kLauncherWndClass, nullptr), nullptr);
    g_answeredBoxes.clear();
    boxTimer_ = ::SetTimer(nullptr, 0, 50, LookForBoxes);  // also served inside a modal loop
  }
  void TearDown() override {
    ::KillTimer(nullptr, boxTimer_);
    MainFrameTest::TearDown();
  }
  std::string WriteImage(const HandoverSpec& h) {
    folder_->Write("handover.img", BuildHandoverImage(h));
    return folder_->File("handover.img");
  }

  // Serves one round of the thread's messages. The frame's log-in completion is counted, not
  // run (it would show the frame and start the program's loading), and so is a close of the
  // frame (which would ask whether to log out).
  void ServeOnce() {
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.hwnd == frameWnd_ && msg.message == WM_TIV_LOGIN_COMPLETE) {
        ++completes_;
        continue;
      }
      if (msg.hwnd == frameWnd_ && (msg.message == WM_CLOSE || msg.message == WM_TIV_EXIT_PROGRAM)) {
        ++closes_;
        continue;
      }
      ::TranslateMessage(&msg);
      ::DispatchMessage(&msg);
    }
  }
  // Serves until done or the frame closes; done() is asked once more at the end.
  bool PumpUntil(const std::function<bool()>& done, int limitMs = 30000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (std::chrono::steady_clock::now() < end && closes_ == 0) {
      ServeOnce();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
  }
  // Serves until the launcher ends: its exit code, or -1 when it does not end within the
  // bound or the frame closes first, which fails the test with what the terminal said.
  int WaitFor(LauncherProcess& launcher, int limitMs = 20000) {
    int code = -1;
    if (PumpUntil([&] { return launcher.Ended(code); }, limitMs)) return code;
    if (closes_ > 0) ADD_FAILURE() << "the terminal closed while the launcher waited:\n" << TerminalWords();
    return -1;
  }
  // The boxes the terminal opened and its program log.
  virtual std::string TerminalWords() const {
    std::string words;
    for (const std::string& box : g_answeredBoxes) words += "box: " + box + "\n";
    if (auto* frame = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(frameWnd_))) {
      const std::string log = (LPCSTR)frame->GetProgramLogFile();
      if (!log.empty()) words += "program log:\n" + folder_->Read(log.substr(log.find_last_of("\\/") + 1));
    }
    return words;
  }

  UINT_PTR boxTimer_ = 0;
  int completes_ = 0, closes_ = 0;
};

TEST_F(ConnectLauncherTest, TheStarterHandsOverWhileTheFrameAnnouncesItself) {
  HandoverSpec h;
  h.tail = false;  // no own server: only the exchange API entry (which nothing answers)
  LauncherProcess launcher;
  ASSERT_TRUE(launcher.Start(WriteImage(h), folder_->Path()));
  auto* frame = new termtest::NoGreeksFrame;
  frame->m_dwLauncherPid = static_cast<DWORD>(launcher.pid());
  Load(frame);  // sends 2115; the launcher answers with 2114 from inside its handler
  EXPECT_EQ(WaitFor(launcher), 0) << "the terminal answered 1";
  EXPECT_TRUE(frame->IsStartSessionTaken());
  EXPECT_FALSE(folder_->Exists("formula.org")) << "read and deleted";
  EXPECT_FALSE(folder_->Exists("handover.img"));
  EXPECT_EQ(std::string((LPCSTR)FieldText(frame->m_LoginInfo.szID, 15, FieldTrim::Spaces)), "u100");
  ASSERT_EQ(frame->m_ConnList.GetCount(), 2);
  EXPECT_EQ(frame->m_ConnList.GetAt(0)->nState, CONN_STARTING);
  platform::test::PumpMessages();
  EXPECT_FALSE(frame->IsWaitingForLauncher()) << "the wait opened by the frame is closed again";
}

TEST_F(ConnectLauncherTest, AnotherProcessCannotHandOver) {
  LauncherProcess launcher;
  ASSERT_TRUE(launcher.Start(WriteImage(HandoverSpec{}), folder_->Path()));
  auto* frame = new termtest::NoGreeksFrame;
  frame->m_dwLauncherPid = static_cast<DWORD>(launcher.pid()) + 100000;  // not the sender
  Load(frame);
  EXPECT_EQ(WaitFor(launcher), 2) << "the terminal answered 0";
  EXPECT_FALSE(frame->IsStartSessionTaken());
  EXPECT_EQ(frame->m_ConnList.GetCount(), 0);
  EXPECT_EQ(frame->m_LoginInfo.szID[0], 0) << "nothing of the file was read";
}

#ifdef CONNECT_WITH_STANDINS

class RecordingFrame : public termtest::ReloginFrame {
 public:
  std::vector<std::string> setupBoxes;

 protected:
  int ConnectMessageBox(LPCSTR lpszText, UINT, LPCSTR) override {
    setupBoxes.push_back(lpszText);
    return IDOK;
  }
};

class ConnectStandInTest : public ConnectLauncherTest {
 protected:
  void SetUp() override {
    ConnectLauncherTest::SetUp();
    static const BOOL s_bSockets = AfxSocketInit();  // the test application skips InitInstance
    ASSERT_TRUE(s_bSockets);
    ctpsim::ExchangeOptions o = termtest::DemoExchangeOptions();
    o.accountsText = "[broker 9999]\nname=Demo broker\n[user 9999 demo01]\nname=Demo one\npassword=" +
                     ctpsim::HashSecret("pw-demo01") + "\nbalance=1000000\n";
    ASSERT_TRUE(exchange_.Start(o)) << exchange_.error();
    hostsim::HostSimOptions ho;
    ho.logPath = folder_->File("hostsim.log");
    ASSERT_TRUE(server_.Start(ho)) << server_.error();
    termtest::WriteDemoBrokers(*folder_, exchange_);
  }
  void TearDown() override {
    if (frame_ != nullptr && ::IsWindow(frameWnd_)) frame_->CloseAllConnections();
    server_.Stop();
    exchange_.Stop();
    ConnectLauncherTest::TearDown();
  }
  std::string TerminalWords() const override {
    std::string words;
    if (frame_ != nullptr) {
      for (const CString& b : frame_->boxes) words += std::string("relogin box: ") + (LPCSTR)b + "\n";
      for (const std::string& b : frame_->setupBoxes) words += "set-up box: " + b + "\n";
      for (const CString& d : frame_->dialogs) words += std::string("dialog: ") + (LPCSTR)d + "\n";
    }
    return words + ConnectLauncherTest::TerminalWords();
  }

  ctpsim::Exchange exchange_;
  hostsim::HostSimProcess server_;
  RecordingFrame* frame_ = nullptr;
};

TEST_F(ConnectStandInTest, TheExchangeApiThenTheOwnServerConnectAndTheLogInCompletes) {
  folder_->Write("LogingMessage.ini", "[Flag]\r\nOK=1\r\nNetwork=1\r\n");
  HandoverSpec h;
  h.loginId = "demo01";
  h.userId = "demo01";
  h.userPwd = "pw-demo01";
  h.broker = "9999";
  h.site = "DEMO";
  h.level = "UYYN";
  h.port = std::to_string(server_.dataPort());
  h.subConnect = "0";
  LauncherProcess launcher;
  ASSERT_TRUE(launcher.Start(WriteImage(h), folder_->Path()));
  frame_ = new RecordingFrame;
  frame_->m_dwLauncherPid = static_cast<DWORD>(launcher.pid());
  frame_->nDialogAnswer = IDCANCEL;
  Load(frame_);
  ASSERT_EQ(WaitFor(launcher), 0);
  ASSERT_EQ(frame_->m_ConnList.GetCount(), 2);
  CONNECTION_ENTRY* api = frame_->m_ConnList.GetAt(0);
  CONNECTION_ENTRY* own = frame_->m_ConnList.GetAt(1);
  // The hand-over's wait serves messages, so the set-up may already have gone on; what
  // holds is the order: the own server starts only once the exchange API is connected.
  EXPECT_GE(api->nState, CONN_STARTING);
  if (own->nState != CONN_IDLE) {
    EXPECT_EQ(api->nState, CONN_CONNECTED) << "the own server waits for the exchange API";
  }

  EXPECT_TRUE(PumpUntil([&] { return api->nState == CONN_CONNECTED; })) << "exchange API state " << api->nState;
  EXPECT_TRUE(PumpUntil([&] { return own->nState == CONN_CONNECTED && own->bLoginDone; }))
      << "own server state " << own->nState;
  EXPECT_TRUE(PumpUntil([&] { return completes_ == 1; })) << "2116 posted once";
  if (HasFailure()) {
    std::printf("hostsim log:\n%s\n", folder_->Read("hostsim.log").c_str());
    std::printf("own server %s:%u\n", (LPCSTR)frame_->m_strOwnServerAddress, frame_->m_nOwnServerPort);
    std::printf("%s", TerminalWords().c_str());
  }
  EXPECT_TRUE(frame_->setupBoxes.empty());
  EXPECT_TRUE(g_answeredBoxes.empty()) << g_answeredBoxes.front();
  EXPECT_EQ(closes_, 0);
}

#endif  // CONNECT_WITH_STANDINS

}  // namespace
