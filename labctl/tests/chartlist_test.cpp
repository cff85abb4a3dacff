// The first chart of a process clears the chart window list of entries whose process
// ended and keeps those of live windows in other processes; later charts leave it alone.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "labctl_fixture.h"
#include "platform/detail/modules.h"
#include "platform/winkernel.h"
#include "platform/winprocess.h"
#include "platform/winprofile.h"
#include "platform/winuser.h"

namespace fs = std::filesystem;

namespace {

std::string Arg(const char* name) {
  const auto& args = platform::CommandLineArguments();
  for (size_t i = 1; i + 1 < args.size(); ++i)
    if (args[i] == name) return args[i + 1];
  return {};
}

std::string g_stopFile;

void CALLBACK PollStop(HWND, UINT, UINT_PTR, DWORD) {
  if (fs::exists(g_stopFile)) ::PostQuitMessage(0);
}

}  // namespace

// Another process: a top-level window whose handle it writes to a file, kept until the stop
// file appears.
TEST(LabctlChild, DISABLED_HoldAWindow) {
  const std::string handleFile = Arg("window-to");
  g_stopFile = Arg("stop");
  if (handleFile.empty()) GTEST_SKIP() << "runs only as another process of the chart list test";
  WNDCLASS wc{};
  wc.lpfnWndProc = ::DefWindowProc;
  wc.lpszClassName = "LabctlListedWindow";
  ::RegisterClass(&wc);
  HWND hWnd = ::CreateWindowEx(0, "LabctlListedWindow", "listed", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                               nullptr);
  std::ofstream(handleFile + ".part") << reinterpret_cast<uintptr_t>(hWnd);
  fs::rename(handleFile + ".part", handleFile);
  ::SetTimer(nullptr, 0, 20, PollStop);
  MSG m;
  const DWORD start = ::GetTickCount();
  while (::GetMessage(&m, nullptr, 0, 0) > 0 && ::GetTickCount() - start < 60000) ::DispatchMessage(&m);
  _exit(0);
}

namespace {

class LabctlChartListTest : public LabctlTest {
 protected:
  void SetUp() override {
    LabctlTest::SetUp();
    char self[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    self_ = self;
    // The list sits in the working folder, which the other tests of this program, run side by
    // side, share: this test keeps its own.
    home_ = fs::current_path();
    fs::create_directories(home_ / "chartlist");
    fs::current_path(home_ / "chartlist");
    fs::remove("SystemChart.dat");
  }
  void TearDown() override {
    for (const std::string& name : {"a", "b"}) std::ofstream("stop_" + name).put('1');
    for (HANDLE process : processes_) {
      ::WaitForSingleObject(process, 10000);
      ::CloseHandle(process);
    }
    for (const std::string& name : {"a", "b"}) {
      fs::remove("stop_" + name);
      fs::remove("window_" + name);
    }
    fs::remove("SystemChart.dat");
    fs::current_path(home_);
    LabctlTest::TearDown();
  }

  // Starts a holder and answers its window's handle in decimal; empty when it did not come.
  std::string Hold(const std::string& name) {
    std::string command = "\"" + self_ + "\" --gtest_also_run_disabled_tests --gtest_filter=LabctlChild.DISABLED_HoldAWindow window-to window_" + name +
                          " stop stop_" + name;
    STARTUPINFO si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!::CreateProcess(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return {};
    ::CloseHandle(pi.hThread);
    processes_.push_back(pi.hProcess);
    for (int i = 0; i < 1000 && !fs::exists("window_" + name); ++i) ::Sleep(10);
    std::ifstream in("window_" + name);
    std::string handle;
    in >> handle;
    return handle;
  }
  bool End(const std::string& name, size_t index) {
    std::ofstream("stop_" + name).put('1');
    return ::WaitForSingleObject(processes_[index], 10000) == WAIT_OBJECT_0;
  }
  static std::string ListText() {
    std::ifstream in("SystemChart.dat", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::string self_;
  fs::path home_;
  std::vector<HANDLE> processes_;
};

}  // namespace

TEST_F(LabctlChartListTest, TheFirstChartKeepsLiveWindowsAndDropsEndedOnes) {
  const std::string live = Hold("a");
  const std::string ended = Hold("b");
  ASSERT_FALSE(live.empty());
  ASSERT_FALSE(ended.empty());
  ASSERT_TRUE(End("b", 1));
  std::ofstream("SystemChart.dat", std::ios::binary)
      << "[p_list]\r\ncount=2\r\n0=" << ended << "\r\n1=" << live << "\r\n";

  // No parent window: the chart's Create fails and the control answers 0.
  EXPECT_EQ(control_->CreateChart(0, 0, 0, 0, 0, 0), S_OK);
  EXPECT_EQ(::GetPrivateProfileInt("p_list", "count", -1, ".\\SystemChart.dat"), 1u);
  char first[32] = {};
  ::GetPrivateProfileString("p_list", "0", "", first, sizeof first, ".\\SystemChart.dat");
  EXPECT_EQ(std::string(first), live);

  // Later charts, on this control or another, leave the list as it is.
  const std::string again = "[p_list]\r\ncount=2\r\n0=" + ended + "\r\n1=" + live + "\r\n";
  std::ofstream("SystemChart.dat", std::ios::binary | std::ios::trunc) << again;
  EXPECT_EQ(control_->CreateChart(0, 0, 0, 0, 0, 0), S_OK);
  CTivATLChart* second = new CTivATLChart;
  EXPECT_EQ(second->CreateChart(0, 0, 0, 0, 0, 0), S_OK);
  second->Release();
  EXPECT_EQ(ListText(), again);
}
