// Requests to the terminal: the settings' class and codes, and the platform's check of the
// program that owns the window.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/terminallink.h"
#include "platform/winprocess.h"
#include "support.h"

namespace link_test {

using studio_test::Boxes;
using studio_test::StudioTest;
using studio_test::WriteBytes;

// A window of the class in this process: it notes the code and the sender and answers 5.
struct Receiver {
  static ULONG_PTR& Code() {
    static ULONG_PTR code = 0;
    return code;
  }
  static WPARAM& Sender() {
    static WPARAM sender = 0;
    return sender;
  }
  static LRESULT CALLBACK Proc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COPYDATA) {
      Code() = reinterpret_cast<const COPYDATASTRUCT*>(lParam)->dwData;
      Sender() = wParam;
      return 5;
    }
    return ::DefWindowProc(hWnd, msg, wParam, lParam);
  }
};

HWND MakeWindow(const std::string& cls) {
  WNDCLASS wc{};
  wc.lpfnWndProc = &Receiver::Proc;
  wc.lpszClassName = cls.c_str();
  ::RegisterClass(&wc);
  return ::CreateWindow(cls.c_str(), "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

TEST_F(StudioTest, RequestsByTheSettingsClassAndCodes) {
  const std::string cls = "StudioLinkTerminal" + std::to_string(getpid());
  const std::string file = Path("link.ipc").string();
  HWND studio = reinterpret_cast<HWND>(0x1234);
  struct Case {
    const char* what;
    std::string settings;
    const char* request;
    bool window;
    int answer;
    size_t boxes;
    ULONG_PTR code;
  };
  const Case cases[] = {
      {"no class", "[IPC]\r\nReqAccount=2001\r\n", "ReqAccount", true, 0, 0, 0},
      {"a class without a window", "[IPC]\r\nParentClass=" + cls + "x\r\nReqAccount=2001\r\n", "ReqAccount", true, 0,
       1, 0},
      {"the request's code", "[IPC]\r\nParentClass=" + cls + "\r\nReqAccount=2001\r\n", "ReqAccount", true, 5, 0,
       2001},
      {"a request missing from the file", "[IPC]\r\nParentClass=" + cls + "\r\n", "ReqStock", true, 5, 0, 0},
  };
  HWND window = MakeWindow(cls);
  ASSERT_NE(window, nullptr);
  for (const Case& c : cases) {
    WriteBytes(file, c.settings);
    Boxes::Shown().clear();
    Receiver::Code() = 99;
    EXPECT_EQ(autostudio::SendToParentWith(file.c_str(), studio, c.request, 0, nullptr), c.answer) << c.what;
    EXPECT_EQ(Boxes::Shown().size(), c.boxes) << c.what;
    if (c.answer != 0) {
      EXPECT_EQ(Receiver::Code(), c.code) << c.what;
      EXPECT_EQ(Receiver::Sender(), reinterpret_cast<WPARAM>(studio)) << "the studio's window goes as wParam";
    }
  }
  ::DestroyWindow(window);
}

// Another program with a window of the class: the test editor of the engine, under its own
// name and copied under the terminal's.
class ForeignProgram : public StudioTest {
 protected:
  // Starts the stand-in from the path; waits for its window.
  HANDLE Start(const std::filesystem::path& program, const std::string& cls) {
    std::string command = "\"" + program.string() + "\" \"" + Path("got.txt").string() + "\" " + cls + " 1";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!::CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
      return nullptr;
    ::CloseHandle(pi.hThread);
    for (int i = 0; i < 1000 && ::FindWindow(cls.c_str(), nullptr) == nullptr; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return pi.hProcess;
  }
};

TEST_F(ForeignProgram, OnlyASystemProgramsWindowTakesTheRequests) {
  struct Case {
    const char* name;  // the program's file name
    bool counts;
  };
  const Case cases[] = {{"autoengine_test_editor", false}, {"terminal", true}};
  for (const Case& c : cases) {
    const std::string cls = "StudioForeign" + std::to_string(getpid()) + c.name;
    const std::filesystem::path program = folder_ / c.name;
    std::filesystem::copy_file(AUTOENGINE_TEST_EDITOR, program, std::filesystem::copy_options::overwrite_existing);
    HANDLE process = Start(program, cls);
    ASSERT_NE(process, nullptr) << c.name;
    HWND window = ::FindWindow(cls.c_str(), nullptr);
    ASSERT_NE(window, nullptr) << c.name;
    DWORD pid = 0;
    ::GetWindowThreadProcessId(window, &pid);
    EXPECT_EQ(IsSystemProcess(pid) != FALSE, c.counts) << c.name;
    WriteBytes(Path("link.ipc"), "[IPC]\r\nParentClass=" + cls + "\r\nReqAccount=2001\r\n");
    Boxes::Shown().clear();
    const int answer = autostudio::SendToParentWith(Path("link.ipc").string().c_str(), nullptr, "ReqAccount", 0, nullptr);
    EXPECT_EQ(answer != 0, c.counts) << c.name;
    EXPECT_EQ(Boxes::Shown().size(), c.counts ? 0u : 1u) << c.name;
    // The stand-in ends after one record: one the studio did not send, for the stranger.
    if (!c.counts) {
      COPYDATASTRUCT cds{1, 0, nullptr};
      ::SendMessage(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds));
    }
    EXPECT_EQ(::WaitForSingleObject(process, 10000), WAIT_OBJECT_0) << c.name;
    ::CloseHandle(process);
  }
}

}  // namespace link_test
