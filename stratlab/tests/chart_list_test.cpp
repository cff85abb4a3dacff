// The chart window list and the formula notices between processes: two test processes hold a
// chart each, the formula manager's notices reach both, a program that is not the system's
// is not heard, and the list follows the processes as they end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "formula_notices_fixture.h"
#include "formulaui/manager.h"
#include "platform/detail/modules.h"
#include "platform/winkernel.h"
#include "platform/winprocess.h"
#include "platform/winprofile.h"

namespace charttests {
namespace {

namespace fs = std::filesystem;

// The record starts zeroed and each copy stops one byte short of its field, so the text always
// ends in a null and a longer path is cut. Without a new path that field stays empty.
MODIFY_FORMULA ListRecord(const char* path, const char* newPath = "") {
  MODIFY_FORMULA record{};
  record.kind = 1;
  std::strncpy(record.path, path, sizeof record.path - 1);
  std::strncpy(record.newPath, newPath, sizeof record.newPath - 1);
  return record;
}

// SendMessage returns only after the window has handled the notice, so the record and the
// COPYDATASTRUCT can live on the stack. The answer is 1 if the chart uses the formula and 0 if
// not.
LRESULT SendInUse(HWND hWnd, const char* path) {
  MODIFY_FORMULA record = ListRecord(path);
  COPYDATASTRUCT cds{FORMULA_NOTICE_IN_USE, sizeof record, &record};
  return ::SendMessage(hWnd, WM_COPYDATA, reinterpret_cast<WPARAM>(hWnd), reinterpret_cast<LPARAM>(&cds));
}

// Arguments come as a name followed by its value: with "formula F" on the command line,
// Arg("formula") gives F. A name that is missing, or that stands last with no value, gives an
// empty string.
std::string Arg(const char* name) {
  const auto& args = platform::CommandLineArguments();
  for (size_t i = 1; i + 1 < args.size(); ++i)
    if (args[i] == name) return args[i + 1];
  return {};
}

// ---- The other processes -------------------------------------------------------------------

std::string g_stopFile;
// Points to a window on the stack of the holder test. It is set before the timer starts, since
// PollStop uses it without a check.
CWnd* g_frameParent = nullptr;

// Runs on a timer in the holder's message loop. Only the existence of the stop file counts, not
// its content, and the windows are destroyed before the notification is taken down and the loop is
// told to quit.
void CALLBACK PollStop(HWND, UINT, UINT_PTR, DWORD) {
  if (!fs::exists(g_stopFile)) return;
  g_frameParent->DestroyWindow();  // and the frame with it
  stratlab::DestroyFormulaNotify();  // as the library's unloading does
  ::PostQuitMessage(0);
}

}  // namespace

// A chart holder: a real-time frame whose canvas shows the formula given, until the stop file
// appears.
TEST(ChartListChild, DISABLED_HoldAChart) {
  const std::string folder = Arg("chart-holder"), formula = Arg("formula");
  g_stopFile = Arg("stop");
  // Without its argument the test skips, so a plain run that includes disabled tests does not wait
  // here for a stop file.
  if (folder.empty()) GTEST_SKIP() << "runs only as another process of the chart list tests";
  // The list is read through a path relative to the current directory, so the holder has to work
  // in the same folder as the test that started it.
  fs::current_path(folder);
  App();
  CWnd parent;
  parent.CreateEx(0, AfxRegisterWndClass(0), "holder", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr);
  g_frameParent = &parent;
  Host host;
  auto* frame = new TestFrame;
  CHART_CREATE_INFO info;
  info.hParent = parent.GetSafeHwnd();
  info.host = &host;
  info.rect = CRect(0, 0, 400, 300);
  ASSERT_TRUE(frame->Create(info));
  frame->CreateCanvas(1, 0)->AddFormulaObject(new TestFormula(FORMULA_OBJECT_INDICATOR, "F", formula.c_str()));
  ::SetTimer(nullptr, 0, 20, PollStop);
  // A holder that is never told to stop ends after 60 seconds. The limit is checked only when a
  // message arrives, and the 20-millisecond timer sees to it that one does.
  const DWORD start = ::GetTickCount();
  MSG m;
  while (::GetMessage(&m, nullptr, 0, 0) > 0 && ::GetTickCount() - start < 60000) ::DispatchMessage(&m);
  // Leaves at once, without running the destructors of the locals and statics or the rest of the
  // test program.
  _exit(0);
}

// A sender: asks the window whether the formula is applied and writes the answer.
TEST(ChartListChild, DISABLED_AskAWindow) {
  const std::string window = Arg("ask-window"), formula = Arg("formula"), log = Arg("log");
  if (window.empty()) GTEST_SKIP() << "runs only as another process of the chart list tests";
  // The window handle travels between the processes as a decimal number, in the form AskFrom
  // writes it.
  HWND hWnd = reinterpret_cast<HWND>(static_cast<uintptr_t>(std::stoul(window)));
  // The temporary stream is closed at the end of this statement. That matters because _exit does
  // not flush streams.
  std::ofstream(log) << SendInUse(hWnd, formula.c_str());
  _exit(0);
}

namespace {

std::string SelfPath() {
  // readlink adds no terminating null. The zeroed buffer and the byte held back supply it.
  char self[4096] = {};
  return readlink("/proc/self/exe", self, sizeof self - 1) > 0 ? self : "";
}

HANDLE Start(const std::string& program, const std::string& arguments) {
  // The program's path is quoted because it may contain spaces. The command is kept in a string of
  // its own because CreateProcess takes a writable buffer.
  std::string command = "\"" + program + "\" " + arguments;
  STARTUPINFO si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!::CreateProcess(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return nullptr;
  ::CloseHandle(pi.hThread);
  // The caller owns this handle and must close it; a null result means that the process did not
  // start.
  return pi.hProcess;
}

class ChartList : public ::testing::Test {
 protected:
  // The process number in the folder's name keeps test runs at the same time from sharing a list.
  // The current directory and the manager's directory belong to the whole process, so both are
  // saved for TearDown.
  void SetUp() override {
    App();
    start_ = fs::current_path();
    folder_ = start_ / ("chartlist_" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    fs::current_path(folder_);
    saved_ = CFormulaManager::GetExcuteDirectory();
    CFormulaManager::SetExecuteDirectory(folder_.string().c_str());
    self_ = SelfPath();
  }
  void TearDown() override {
    // Stop files are written for all the names, so holders end even when a test broke off early.
    // The folder is left and removed only after the waits, since the holders work in it.
    for (const std::string& stop : {"a", "b", "c"}) std::ofstream(folder_ / ("stop_" + stop)).put('1');
    for (HANDLE process : processes_) {
      ::WaitForSingleObject(process, 10000);
      ::CloseHandle(process);
    }
    fs::current_path(start_);
    CFormulaManager::SetExecuteDirectory(saved_.c_str());
    fs::remove_all(folder_);
  }

  // A holder of a chart showing the formula; waits until the list counts `listed` windows.
  bool Hold(const char* name, const char* formula, int listed) {
    if (!Launch(name, formula)) return false;
    // Polls for up to about 10 seconds, 1000 times 10 milliseconds, because a holder enters itself
    // in the list some time after its process has started.
    for (int i = 0; i < 1000 && Count() != listed; ++i) ::Sleep(10);
    return Count() == listed;
  }
  bool Launch(const char* name, const char* formula) {
    HANDLE process = Start(self_, "--gtest_also_run_disabled_tests --gtest_filter=ChartListChild.DISABLED_HoldAChart chart-holder \"" + folder_.string() +
                                      "\" formula \"" + formula + "\" stop \"" + (folder_ / ("stop_" + std::string(name))).string() + "\"");
    if (process == nullptr) return false;
    // The position in processes_ is the order of launching, and Stop relies on it: the first
    // holder launched is index 0.
    processes_.push_back(process);
    return true;
  }
  bool Stop(const char* name, size_t index) {
    std::ofstream(folder_ / ("stop_" + std::string(name))).put('1');
    // True only if the process ended within 10 seconds. The handle stays in processes_ and is
    // closed in TearDown.
    return ::WaitForSingleObject(processes_[index], 10000) == WAIT_OBJECT_0;
  }
  std::string ListText() const {
    std::ifstream in(folder_ / "SystemChart.dat", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The default of -1 tells a missing list from one that counts 0. The leading ".\\" makes the
  // profile call look in the current directory and not in the Windows directory.
  static int Count() { return static_cast<int>(::GetPrivateProfileInt("p_list", "count", -1, ".\\SystemChart.dat")); }
  static HWND Listed(const char* key) {
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(::GetPrivateProfileInt("p_list", key, 0, ".\\SystemChart.dat")));
  }
  static DWORD ProcessOf(HWND hWnd) {
    // Stays 0 if the handle names no window, so a stale entry in the list can be recognised.
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hWnd, &pid);
    return pid;
  }
  // The answer of a program (under its file name) asking the window.
  std::string AskFrom(const std::string& program, HWND hWnd, const char* formula) {
    const fs::path log = folder_ / "answer.txt";
    // The old answer is removed first. If the asking program fails, the result is then an empty
    // text and not the answer of an earlier call.
    fs::remove(log);
    HANDLE process = Start(program, "--gtest_also_run_disabled_tests --gtest_filter=ChartListChild.DISABLED_AskAWindow ask-window " +
                                        std::to_string(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(hWnd))) +
                                        " formula \"" + formula + "\" log \"" + log.string() + "\"");
    if (process == nullptr) return "not started";
    ::WaitForSingleObject(process, 10000);
    ::CloseHandle(process);
    std::ifstream in(log);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path start_, folder_;
  std::string saved_, self_;
  std::vector<HANDLE> processes_;
};

TEST_F(ChartList, TwoProcessesAreListedHearTheFormulaManagerAndLeaveTheListAsTheyEnd) {
  ASSERT_TRUE(Hold("a", "C:\\F\\MA.QIN", 1));
  ASSERT_TRUE(Hold("b", "C:\\F\\RSI.QIN", 2));
  // The second holder was launched only after the first was listed, so entry 0 belongs to a and
  // entry 1 to b.
  const HWND a = Listed("0"), b = Listed("1");
  ASSERT_TRUE(a && b) << ListText();
  EXPECT_NE(ProcessOf(a), ProcessOf(b));
  EXPECT_NE(ProcessOf(a), ::GetCurrentProcessId());

  // In use, asked in another letter case.
  EXPECT_EQ(SendInUse(a, "c:\\f\\ma.qin"), 1);
  EXPECT_EQ(SendInUse(b, "c:\\f\\ma.qin"), 0);
  MODIFY_FORMULA record = ListRecord("C:\\F\\ma.qin");
  // One chart uses the formula and the other does not, and the manager's answer is 1: a single yes
  // is enough.
  EXPECT_EQ(CFormulaManager::SendFormulaEditorData(FORMULA_NOTICE_IN_USE, &record), 1);

  // Renamed, then deleted, then changed (no one answers the question there: removed).
  record = ListRecord("C:\\F\\RSI.qin", "C:\\F\\RSI2.qin");
  EXPECT_EQ(CFormulaManager::SendFormulaEditorData(FORMULA_NOTICE_RENAMED, &record), 1);
  // The chart follows the rename, so it now answers to the new path; the notice for the change
  // below has to use that path too.
  EXPECT_EQ(SendInUse(b, "C:\\F\\RSI2.qin"), 1);
  record = ListRecord("C:\\F\\MA.QIN");
  EXPECT_EQ(CFormulaManager::SendFormulaEditorData(FORMULA_NOTICE_DELETED, &record), 1);
  EXPECT_EQ(SendInUse(a, "C:\\F\\MA.QIN"), 0);
  record = ListRecord("C:\\F\\RSI2.qin");
  EXPECT_EQ(CFormulaManager::SendFormulaEditorData(FORMULA_NOTICE_CHANGED, &record), 1);
  EXPECT_EQ(SendInUse(b, "C:\\F\\RSI2.qin"), 0);

  ASSERT_TRUE(Stop("a", 0));
  EXPECT_EQ(Count(), 1);
  // The list closes up when a process leaves: b moves from entry 1 to entry 0.
  EXPECT_EQ(Listed("0"), b);
  ASSERT_TRUE(Stop("b", 1));
  EXPECT_FALSE(fs::exists(folder_ / "SystemChart.dat")) << "the last one deletes the list";
  EXPECT_FALSE(fs::exists(folder_ / "TSystemChart.dat"));
}

TEST_F(ChartList, ProcessesStartingTogetherAreAllListed) {
  // Launch does not wait, so the three processes may write the list at the same moment. If one
  // overwrote another's entry, the count would stay below 3.
  for (const char* name : {"a", "b", "c"}) ASSERT_TRUE(Launch(name, "C:\\F\\MA.QIN"));
  for (int i = 0; i < 1000 && Count() != 3; ++i) ::Sleep(10);
  ASSERT_EQ(Count(), 3) << ListText();
  std::set<DWORD> owners;
  for (const char* key : {"0", "1", "2"}) owners.insert(ProcessOf(Listed(key)));
  // Handles without a living window give process 0, which is dropped here. Three different owners
  // must remain, so one process listed twice would fail as well.
  owners.erase(0);
  EXPECT_EQ(owners.size(), 3u) << ListText();
}

TEST_F(ChartList, AProgramThatIsNotTheSystemsIsNotHeard) {
  ASSERT_TRUE(Hold("a", "C:\\F\\MA.QIN", 1));
  const HWND a = Listed("0");
  EXPECT_EQ(AskFrom(self_, a, "C:\\F\\MA.QIN"), "1") << "the system's own program";
  // The same program under a name that is none of the system's.
  const fs::path foreign = fs::path(self_).parent_path() / ("foreign_chartlist_" + std::to_string(::getpid()));
  std::error_code error;
  fs::remove(foreign, error);
  fs::create_hard_link(self_, foreign, error);
  // Copying is the fallback where links are not possible. It sets the error anew, so the check
  // below judges whichever way was used last.
  if (error) fs::copy_file(self_, foreign, error);
  ASSERT_FALSE(error) << error.message();
  EXPECT_EQ(AskFrom(foreign.string(), a, "C:\\F\\MA.QIN"), "0");
  fs::remove(foreign, error);
}

}  // namespace
}  // namespace charttests
