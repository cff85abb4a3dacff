// The program as the terminal starts it: ".\seriesfeed.exe" from the program folder owns the
// "seriesfeed" window, answers a list request while it is sent, ignores a bad request, leaves
// a second start alone, and ends on WM_CLOSE or when the process that started it ends.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32.h"
#include "platform/winprocess.h"
#include "symbolpick/codeselect.h"
#include "symboltable/symboltable.h"

extern char** environ;

namespace {

// Polls up to 1000 times at 10 ms, about 10 seconds, until the window is there or gone as asked.
// It returns the last look, so on a timeout the result is the opposite of what was wanted and the
// caller's check fails. Messages are dispatched meanwhile to keep this thread's windows alive.
HWND WaitForFeed(bool present) {
  HWND found = nullptr;
  for (int i = 0; i < 1000; ++i) {
    found = ::FindWindow("seriesfeed", nullptr);
    if ((found != nullptr) == present) break;
    MSG m;
    while (::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&m);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return found;
}

// A window of this test that keeps the answers sent to it.
struct Client {
  // Static because the window procedure gets no Client pointer; the test clears it before each
  // request it examines.
  static std::vector<std::pair<ULONG_PTR, std::vector<char>>>& Got() {
    static std::vector<std::pair<ULONG_PTR, std::vector<char>>> got;
    return got;
  }
  static LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    if (msg == WM_COPYDATA) {
      const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(l);
      const char* p = static_cast<const char*>(cds->lpData);
      // The block belongs to the sender and is valid only during this message, so its bytes are
      // copied.
      Got().emplace_back(cds->dwData, std::vector<char>(p, p + cds->cbData));
      return TRUE;
    }
    return ::DefWindowProc(h, msg, w, l);
  }
  HWND hWnd = nullptr;
  Client() {
    WNDCLASS wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = ::GetModuleHandle(nullptr);
    wc.lpszClassName = "seriesfeedclient";
    ::RegisterClass(&wc);
    hWnd = ::CreateWindowEx(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, wc.hInstance, nullptr);
  }
  ~Client() { ::DestroyWindow(hWnd); }
  // Passes this window as the sender, which is where the server sends its answer. SendMessage
  // dispatches that incoming message while it waits, so Proc has run by the time Ask returns. The
  // result is 1 for a request taken, 0 for one refused.
  LRESULT Ask(HWND feed, ULONG_PTR code, std::vector<char> data) {
    COPYDATASTRUCT cds{code, static_cast<DWORD>(data.size()), data.empty() ? nullptr : data.data()};
    return ::SendMessage(feed, WM_COPYDATA, reinterpret_cast<WPARAM>(hWnd), reinterpret_cast<LPARAM>(&cds));
  }
};

// The command line sits in a writable array, as CreateProcess takes a non-const pointer. The
// handles in the result are closed by WaitForExit, so each start is waited for once.
PROCESS_INFORMATION StartAsTheTerminalDoes() {
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  char cmd[] = ".\\seriesfeed.exe";
  EXPECT_TRUE(::CreateProcessA(nullptr, cmd, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  return pi;
}

DWORD WaitForExit(const PROCESS_INFORMATION& pi) {
  EXPECT_EQ(::WaitForSingleObject(pi.hProcess, 10000), WAIT_OBJECT_0);
  // Starts as a failure, so an exit code that could not be fetched does not pass for 0.
  DWORD code = 1;
  ::GetExitCodeProcess(pi.hProcess, &code);
  ::CloseHandle(pi.hThread);
  ::CloseHandle(pi.hProcess);
  return code;
}

TEST(SeriesFeedProgram, StartedAsTheTerminalStartsItItAnswersTheListWhileItIsAsked) {
  // With another server running, the start below would just exit with 0 and the test would
  // question the wrong process.
  ASSERT_EQ(::FindWindow("seriesfeed", nullptr), nullptr);
  // The file the terminal looks for before it starts the program.
  EXPECT_NE(::GetFileAttributesA(".\\seriesfeed.exe"), INVALID_FILE_ATTRIBUTES);
  const PROCESS_INFORMATION pi = StartAsTheTerminalDoes();
  HWND feed = WaitForFeed(true);
  ASSERT_NE(feed, nullptr);
  DWORD feedPid = 0;
  ::GetWindowThreadProcessId(feed, &feedPid);
  EXPECT_EQ(feedPid, pi.dwProcessId);

  Client client;
  Client::Got().clear();
  EXPECT_EQ(client.Ask(feed, 11, {}), 1);
  // Proves the list is sent inside the request; only bars answers are queued until later.
  ASSERT_EQ(Client::Got().size(), 1u) << "the answer came before the request returned";
  EXPECT_EQ(Client::Got()[0].first, 11u);
  const std::vector<char>& list = Client::Got()[0].second;
  CPtrArray records;
  // The terminal's own parser reads the block, so both sides must agree on the layout. The test
  // needs a series file with three series, "$$CUAL" first.
  EXPECT_EQ(symbolpick::ParseUserDataBlock(list.data(), static_cast<DWORD>(list.size()), records), 3);
  ASSERT_EQ(records.GetSize(), 3);
  EXPECT_EQ(std::string(static_cast<CODE_TABLE*>(records[0])->szCode, 6), "$$CUAL");
  for (INT_PTR i = 0; i < records.GetSize(); ++i) delete static_cast<CODE_TABLE*>(records[i]);

  // A description request one byte short is not answered.
  Client::Got().clear();
  // The number in front is right and the size is 15 instead of 16, so the request fails on its
  // size.
  std::vector<char> shortRequest(15, ' ');
  const int32_t twelve = 12;
  std::memcpy(shortRequest.data(), &twelve, 4);
  EXPECT_EQ(client.Ask(feed, 12, shortRequest), 0);
  EXPECT_TRUE(Client::Got().empty());

  // A second start leaves the first one serving.
  const PROCESS_INFORMATION second = StartAsTheTerminalDoes();
  // The second process finds the window and returns 0 before it makes one of its own.
  EXPECT_EQ(WaitForExit(second), 0u);
  EXPECT_EQ(::FindWindow("seriesfeed", nullptr), feed);

  ::PostMessage(feed, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForExit(pi), 0u);
  EXPECT_EQ(WaitForFeed(false), nullptr);
}

TEST(SeriesFeedProgram, ItEndsWithTheProcessThatStartedIt) {
  ASSERT_EQ(::FindWindow("seriesfeed", nullptr), nullptr);
  // A shell starts it and ends a moment later.
  std::string script = std::string("'") + SERIESFEED_PROGRAM + "' & sleep 1";
  const char* argv[] = {"/bin/sh", "-c", script.c_str(), nullptr};
  pid_t shell = -1;
  ASSERT_EQ(::posix_spawn(&shell, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ), 0);
  EXPECT_NE(WaitForFeed(true), nullptr);
  int status = 0;
  ASSERT_EQ(::waitpid(shell, &status, 0), shell);
  // The server compares its parent on a 250 ms timer, well within this wait.
  EXPECT_EQ(WaitForFeed(false), nullptr) << "the server outlived its starter";
}

TEST(SeriesFeedProgram, ABadSeriesFileEndsItWithTheFileAndItsReason) {
  const std::string dir = "seriesfeed_bad_" + std::to_string(::getpid());
  ASSERT_EQ(std::system(("mkdir -p " + dir + "/demo/seriesfeed && printf '[$$A]\\nname=A\\nclose=1.234\\n' > " + dir +
                         "/demo/seriesfeed/series.ini")
                            .c_str()),
            0);
  // The program looks for its series file in the current folder, hence the cd; its own path must
  // be absolute to be found from there.
  const std::string run = "cd " + dir + " && '" + SERIESFEED_PROGRAM + "' 2> err.txt";
  // Returns only when the program has ended, so it must give up before its message loop; the
  // result is a wait status, not the exit code itself.
  const int rc = std::system(run.c_str());
  EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 1) << rc;
  std::FILE* err = std::fopen((dir + "/err.txt").c_str(), "r");
  ASSERT_NE(err, nullptr);
  // Zeroed and read one byte short, so the text is always terminated.
  char text[256] = {};
  (void)!std::fread(text, 1, sizeof text - 1, err);
  std::fclose(err);
  EXPECT_STREQ(text,
               "seriesfeed: demo/seriesfeed/series.ini line 3: close must be a positive price with at most two "
               "decimals, below 1e9\n");
  EXPECT_EQ(::FindWindow("seriesfeed", nullptr), nullptr);
  EXPECT_EQ(std::system(("rm -rf " + dir).c_str()), 0);
}

}  // namespace
