// Windows of another process: found by class and title, sent WM_COPYDATA and text, posted
// to, shown, asked for their thread, process and state, while the sender keeps answering the
// messages the other side sends back during the call.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/detail/modules.h"
#include "platform/detail/process.h"
#include "platform/winkernel.h"
#include "platform/winprocess.h"
#include "platform/winuser.h"

namespace {

constexpr UINT kQuit = WM_APP + 1;
constexpr UINT kCallBack = WM_APP + 5;
constexpr char kClass[] = "RemoteTestWindow";

LRESULT CALLBACK ChildProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COPYDATA) {
    auto* cds = reinterpret_cast<COPYDATASTRUCT*>(lParam);
    std::string text(static_cast<const char*>(cds->lpData), cds->cbData);
    // Calls the sender back before answering: the sender must serve it while it waits.
    LRESULT back = SendMessage(reinterpret_cast<HWND>(wParam), kCallBack, 0, 0);
    return static_cast<LRESULT>(cds->dwData) + static_cast<LRESULT>(text.size()) + back;
  }
  if (msg == kQuit) {
    PostQuitMessage(static_cast<int>(wParam));
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

int g_callBacks = 0;
LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == kCallBack) {
    ++g_callBacks;
    return 100;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

void Register(const char* name, WNDPROC proc) {
  WNDCLASSEX wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = proc;
  wc.lpszClassName = name;
  RegisterClassEx(&wc);
}

}  // namespace

// The other process: a window titled by its argument, until it is told to quit.
TEST(RemoteChild, DISABLED_Run) {
  const auto& args = platform::CommandLineArguments();
  std::string title;
  for (size_t i = 1; i + 1 < args.size(); ++i)
    if (args[i] == "remote-window") title = args[i + 1];
  if (title.empty()) GTEST_SKIP() << "runs only as the other process of RemoteWindows";
  Register(kClass, ChildProc);
  HWND w = CreateWindowEx(0, kClass, title.c_str(), WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  MSG m;
  int code = 1;
  while (GetMessage(&m, nullptr, 0, 0) > 0) DispatchMessage(&m);
  if (m.message == WM_QUIT) code = static_cast<int>(m.wParam);
  DestroyWindow(w);
  _exit(code);
}

TEST(RemoteWindows, FoundSentToAndPostedToAcrossProcesses) {
  std::string title = "remote-" + std::to_string(getpid());
  char self[4096] = {};
  ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
  std::string command = std::string("\"") + self + "\" --gtest_also_run_disabled_tests --gtest_filter=RemoteChild.DISABLED_Run remote-window " + title;
  STARTUPINFO si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  ASSERT_TRUE(CreateProcess(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  CloseHandle(pi.hThread);
  HANDLE process = pi.hProcess;
  const DWORD pid = pi.dwProcessId;

  Register("RemoteTestParent", ParentProc);
  HWND mine = CreateWindowEx(0, "RemoteTestParent", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);

  HWND other = nullptr;
  for (int i = 0; i < 1000 && !other; ++i) {
    other = FindWindow(kClass, title.c_str());
    if (!other) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_NE(other, nullptr);
  EXPECT_TRUE(IsWindow(other));
  DWORD otherPid = 0;
  EXPECT_NE(GetWindowThreadProcessId(other, &otherPid), 0u);
  EXPECT_EQ(otherPid, pid);
  EXPECT_EQ(FindWindow(kClass, "no such title"), nullptr);

  std::string payload(100 * 1024, 'x');
  COPYDATASTRUCT cds{7, static_cast<DWORD>(payload.size()), payload.data()};
  EXPECT_EQ(SendMessage(other, WM_COPYDATA, reinterpret_cast<WPARAM>(mine), reinterpret_cast<LPARAM>(&cds)),
            static_cast<LRESULT>(7 + payload.size() + 100));
  EXPECT_EQ(g_callBacks, 1);

  struct Seen {
    HWND want;
    bool found = false;
  } seen{other};
  EnumWindows([](HWND h, LPARAM p) -> BOOL {
    auto* s = reinterpret_cast<Seen*>(p);
    if (h == s->want) s->found = true;
    return TRUE;
  }, reinterpret_cast<LPARAM>(&seen));
  EXPECT_TRUE(seen.found);
  EXPECT_FALSE(ShowWindow(other, SW_SHOWNA));  // was hidden
  EXPECT_TRUE(ShowWindow(other, SW_HIDE));     // was shown
  // Its state as its own process holds it: a second start restores a minimised one.
  EXPECT_FALSE(IsIconic(other));
  ShowWindow(other, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(other));
  EXPECT_FALSE(IsZoomed(other));
  ShowWindow(other, SW_MAXIMIZE);
  EXPECT_FALSE(IsIconic(other));
  EXPECT_TRUE(IsZoomed(other));
  ShowWindow(other, SW_HIDE);

  EXPECT_TRUE(SendMessage(other, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("新标题")));
  char text[32] = {};
  EXPECT_EQ(GetWindowText(other, text, sizeof text), static_cast<int>(std::strlen("新标题")));
  EXPECT_STREQ(text, "新标题");

  // Data that lives here does not cross with a message that does not wait.
  EXPECT_FALSE(PostMessage(other, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds)));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MESSAGE_SYNC_ONLY));

  EXPECT_TRUE(PostMessage(other, kQuit, 3, 0)) << "error " << GetLastError();
  ASSERT_EQ(WaitForSingleObject(process, 10000), WAIT_OBJECT_0);
  DWORD code = 0;
  GetExitCodeProcess(process, &code);
  EXPECT_EQ(code, 3u);
  EXPECT_FALSE(IsWindow(other));
  EXPECT_FALSE(PostMessage(other, kQuit, 0, 0));
  CloseHandle(process);
  DestroyWindow(mine);
}

// A socket's address holds 107 bytes: the registry must not depend on how deep the runtime
// folder lies. The test above runs again in a process whose runtime folder is 200 deep.
TEST(RemoteWindows, WorkFromARuntimeFolderOfAnyDepth) {
  char cwd[4096] = {};
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  std::string top = std::string(cwd) + "/remote-runtime-" + std::to_string(getpid());
  std::string deep = top;
  while (deep.size() < 200) deep += "/runtime-folder-of-some-depth";
  ASSERT_GE(deep.size(), 200u);
  std::filesystem::create_directories(deep);
  ASSERT_EQ(chmod(deep.c_str(), 0700), 0);

  char self[4096] = {};
  ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
  std::string command = "XDG_RUNTIME_DIR='" + deep + "' '" + self +
                        "' --gtest_brief=1 --gtest_filter=RemoteWindows.FoundSentToAndPostedToAcrossProcesses";
  int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
  // The registry used the deep folder (its slot claims are there) and still reached the other process.
  EXPECT_TRUE(std::filesystem::exists(deep + "/terminal-platform/names"));
  std::filesystem::remove_all(top);
}
