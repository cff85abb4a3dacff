// The script log: a registered log window first, else a designer in another process, found
// again when the one remembered has gone or did not answer, and never waited for past the bound.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/winkernel.h"
#include "platform/winprocess.h"
#include "script_test_support.h"

namespace scriptlog_tests {

using script_test::LogLines;

TEST(ScriptLog, ALogWindowGetsEachLineAndWithoutOneOrADesignerLinesAreDropped) {
  {
    script_test::LogWindow log;
    WriteScriptLog("one");
    WriteScriptLogF("two %d %s", 2, std::string(600, 'x').c_str());  // longer than the small buffer
    ASSERT_EQ(LogLines().size(), 2u);
    EXPECT_EQ(LogLines()[0], "one");
    EXPECT_EQ(LogLines()[1], "two 2 " + std::string(600, 'x'));
  }
  EXPECT_EQ(GetScriptLogWindow(), nullptr);
  ASSERT_EQ(FindWindow(kScreenDesignerClass, nullptr), nullptr) << "a designer of another test runs in this session";
  WriteScriptLog("dropped");
  WriteScriptLog(nullptr);
  // Dropped, not kept for a log window that comes later.
  script_test::LogWindow later;
  WriteScriptLog("three");
  ASSERT_EQ(LogLines().size(), 1u);
  EXPECT_EQ(LogLines()[0], "three");
}

// A designer of its own process; ended when the test lets it go.
class Designer {
 public:
  Designer(const std::string& output, const char* mode) : output_(output) {
    std::remove(output_.c_str());
    std::string command = std::string("\"") + FORMRUNNER_TEST_DESIGNER + "\" \"" + output + "\" " + mode;
    STARTUPINFO si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    started_ = CreateProcess(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
    if (!started_) return;
    CloseHandle(pi.hThread);
    process_ = pi.hProcess;
    pid_ = pi.dwProcessId;
  }
  ~Designer() {
    if (!process_) return;
    if (WaitForSingleObject(process_, 0) != WAIT_OBJECT_0) TerminateProcess(process_, 9);
    WaitForSingleObject(process_, 10000);
    CloseHandle(process_);
    std::remove(output_.c_str());
  }
  // Its window, once it shows (NULL when it does not).
  HWND Window() {
    for (int i = 0; i < 1000 && WaitForSingleObject(process_, 0) != WAIT_OBJECT_0; ++i) {
      HWND w = FindWindow(kScreenDesignerClass, nullptr);
      DWORD pid = 0;
      if (w && GetWindowThreadProcessId(w, &pid) && pid == pid_) return w;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return nullptr;
  }
  // What it wrote, once it has ended by itself.
  std::string Received() {
    EXPECT_EQ(WaitForSingleObject(process_, 10000), WAIT_OBJECT_0);
    std::ifstream in(output_, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  bool started() const { return started_; }

 private:
  std::string output_;
  BOOL started_ = FALSE;
  HANDLE process_ = nullptr;
  DWORD pid_ = 0;
};

// The lines of a text, sorted.
std::vector<std::string> SortedLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::sort(lines.begin(), lines.end());
  return lines;
}

// One case for every designer, so that no two run at once.
TEST(ScriptLogDesigner, LinesReachTheDesignerWithTheirZeroAndAHungOneDelaysALineByTheBoundOnly) {
  ASSERT_EQ(GetScriptLogWindow(), nullptr);
  const std::string base = "designer_" + std::to_string(getpid());
  // Test programs running beside this one may log to the designer too: it keeps only the
  // lines of this process, which start with the tag.
  const std::string tag = "p" + std::to_string(getpid()) + " ";
  {
    Designer first(base + "_1.txt", ("2 " + tag).c_str());
    ASSERT_TRUE(first.started());
    ASSERT_NE(first.Window(), nullptr);
    WriteScriptLog((tag + "first line").c_str());
    WriteScriptLog("");
    // On a busy machine a line whose send outlasts the bound still arrives, after the next.
    EXPECT_EQ(SortedLines(first.Received()),
              SortedLines("0 " + std::to_string(tag.size() + 11) + " " + tag + "first line zero\n0 1  zero\n"));
  }
  {
    // The designer remembered has gone: the next one is found.
    Designer second(base + "_2.txt", ("1 " + tag).c_str());
    ASSERT_TRUE(second.started());
    ASSERT_NE(second.Window(), nullptr);
    WriteScriptLog((tag + "Line:3 Error:1002").c_str());
    EXPECT_EQ(second.Received(), "0 " + std::to_string(tag.size() + 18) + " " + tag + "Line:3 Error:1002 zero\n");
  }
  {
    Designer hung(base + "_3.txt", "hang");
    ASSERT_TRUE(hung.started());
    ASSERT_NE(hung.Window(), nullptr);
    auto start = std::chrono::steady_clock::now();
    WriteScriptLog("to a designer that does not answer");
    auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    // The designer sleeps for 10 s before it would answer; the line waits for the bound.
    EXPECT_LT(waited.count(), static_cast<long>(kScriptLogSendTimeoutMs) + 2000);
  }
  // The hung designer ended with its case; the next line finds none and is dropped.
  WriteScriptLog("dropped");
}

}  // namespace scriptlog_tests
