#pragma once
// A stand-in script editor in a process of its own (tests/editor/editor.cpp), of a window class
// of the test program's own.
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/winkernel.h"
#include "platform/winprocess.h"
#include "platform/winuser.h"
#include "support.h"

namespace autoengine_test {

class Editor {
 public:
  Editor(const std::filesystem::path& output, const std::string& cls, const char* mode) : output_(output), class_(cls) {
    std::filesystem::remove(output_);
    std::string command = std::string("\"") + AUTOENGINE_TEST_EDITOR + "\" \"" + output_.string() + "\" " + cls + " " + mode;
    STARTUPINFO si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    started_ = CreateProcess(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
    if (!started_) return;
    CloseHandle(pi.hThread);
    process_ = pi.hProcess;
    pid_ = pi.dwProcessId;
  }
  ~Editor() {
    if (!process_) return;
    if (WaitForSingleObject(process_, 0) != WAIT_OBJECT_0) TerminateProcess(process_, 9);
    WaitForSingleObject(process_, 10000);
    CloseHandle(process_);
  }
  // Its window, once it shows (NULL when it does not).
  HWND Window() {
    for (int i = 0; i < 1000 && WaitForSingleObject(process_, 0) != WAIT_OBJECT_0; ++i) {
      HWND w = FindWindow(class_.c_str(), nullptr);
      DWORD pid = 0;
      if (w && GetWindowThreadProcessId(w, &pid) && pid == pid_) return w;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return nullptr;
  }
  // The records it received ("<dwData> <cbData> <hex>" each), once it has ended by itself.
  std::vector<std::string> Received() {
    EXPECT_EQ(WaitForSingleObject(process_, 10000), WAIT_OBJECT_0);
    std::istringstream in(autoengine_test::ReadBytes(output_));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  bool started() const { return started_; }

 private:
  std::filesystem::path output_;
  std::string class_;
  BOOL started_ = FALSE;
  HANDLE process_ = nullptr;
  DWORD pid_ = 0;
};

}  // namespace autoengine_test
