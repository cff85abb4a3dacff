// The output built-ins through engine runs: print files under .\TivLang\, the records an
// output window of another process receives, a hung window, and the plot-style setters.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "formulacore/engine.h"
#include "formulacore/runcontext.h"
#include "formulacore/syslang.h"
#include "platform/detail/modules.h"
#include "platform/winkernel.h"
#include "platform/winprocess.h"
#include "platform/winuser.h"
#include "syslang_fixture.h"

namespace fs = std::filesystem;

namespace {

// A fresh current folder with a TivLang folder, the previous one restored at the end.
struct PrintFolder {
  // Everything lives under one fresh root, so a file that a print puts beside or above TivLang
  // still lands in a tree the destructor removes. The old current folder is read before the
  // change, or it could not be restored.
  PrintFolder() {
    char name[] = "/tmp/output_test_XXXXXX";
    root = mkdtemp(name);
    previous = fs::current_path();
    fs::create_directories(root / "run" / "TivLang");
    fs::create_directories(root / "outside");
    fs::current_path(root / "run");
  }
  // The current folder belongs to the whole process, so it is put back before its tree goes; a
  // later test would otherwise start in a folder that no longer exists.
  ~PrintFolder() {
    fs::current_path(previous);
    fs::remove_all(root);
  }
  // Binary mode and getline strip just the line feed, so the carriage return of a printed line
  // stays in the result for the test to check. A file that cannot be opened gives an empty list.
  std::vector<std::string> Lines(const fs::path& path) const {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
      lines.push_back(line);
    return lines;
  }
  fs::path root, previous;
};

std::unique_ptr<CSysLang> RunOutputFormula(const char* text, syslang_test::Bars& run, int mode, int count) {
  auto engine = syslang_test::Compile(text, 1);
  EXPECT_TRUE(engine->GetPlotInfo()) << text;
  engine->SetData(run.Input(mode, count));
  EXPECT_TRUE(engine->GetResult(run.Input(mode, count))) << engine->GetRuntimeError();
  return engine;
}

TEST(BuiltinOutput, PrintAppendsStampedLinesInsideItsFolderOnly) {
  PrintFolder folder;
  syslang_test::Bars run;
  run.main.Minutes(3, 100);
  RunOutputFormula("Print(\"log.txt\", \"c=%.1f\", Close); Plot1(Close, \"C\");", run, 0, 3);
  std::vector<std::string> lines = folder.Lines(folder.root / "run" / "TivLang" / "log.txt");
  ASSERT_EQ(3u, lines.size());
  // The first date-time of each bar; an hour below ten starts with a blank.
  EXPECT_EQ("2026-12-16  9:55:00  c=100.0\r", lines[0]);
  EXPECT_EQ("2026-12-16 10:00:00  c=101.0\r", lines[1]);
  EXPECT_EQ("2026-12-16 10:05:00  c=102.0\r", lines[2]);

  // Empty names and formats, names out of the folder, and a link out of it write nothing.
  fs::create_directory_symlink(folder.root / "outside", folder.root / "run" / "TivLang" / "out");
  std::string absolute = (folder.root / "outside" / "abs.txt").string();
  std::string text = "Print(\"\", \"x\"); Print(\"e.txt\", \"\"); Print(\"..\\x.txt\", \"x\");"
                     "Print(\"sub/../../y.txt\", \"x\"); Print(\"out\\z.txt\", \"x\");"
                     "Print(\"" + absolute + "\", \"x\"); Plot1(Close, \"C\");";
  // Six prints on each of three bars, none of which may write. RunOutputFormula also expects the
  // run to succeed, so a refused print is no runtime error.
  RunOutputFormula(text.c_str(), run, 0, 3);
  EXPECT_FALSE(fs::exists(folder.root / "run" / "TivLang" / "e.txt"));
  EXPECT_FALSE(fs::exists(folder.root / "run" / "x.txt"));
  EXPECT_FALSE(fs::exists(folder.root / "y.txt"));
  // Covers two ways out at once: z.txt through the link and abs.txt by its absolute path.
  EXPECT_TRUE(fs::is_empty(folder.root / "outside"));

  // A back-test's full run writes only with the SimulPrint setting.
  RunOutputFormula("Print(\"sim.txt\", \"s\"); Plot1(Close, \"C\");", run, 9, 3);
  // Compares two truths, so the test holds under either setting: with FormulaSimulPrint() at 1 the
  // file must exist, with another value it must not.
  EXPECT_EQ(FormulaSimulPrint() == 1,
            fs::exists(folder.root / "run" / "TivLang" / "sim.txt"));
}

// ---- An output window in another process ---------------------------------------------------

constexpr UINT kOutputCountMsg = WM_APP + 3;
constexpr UINT kOutputQuitMsg = WM_APP + 4;
constexpr char kOutputClass[] = "FormulaOutputWindow";

std::string g_outputRecordFile;
bool g_outputHang = false;
int g_outputReceived = 0;

// Turns each WM_COPYDATA into one line of the record file: dwData, cbData, z or - for a closing
// zero byte, then the text without that zero.
LRESULT CALLBACK OutputProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COPYDATA) {
    ++g_outputReceived;
    auto* record = reinterpret_cast<COPYDATASTRUCT*>(lParam);
    const char* bytes = static_cast<const char*>(record->lpData);
    // cbData is unsigned and may be 0; testing it first keeps cbData - 1 from wrapping round to a
    // huge index.
    bool terminated = record->cbData > 0 && bytes[record->cbData - 1] == 0;
    std::ofstream out(g_outputRecordFile, std::ios::app | std::ios::binary);
    out << record->dwData << ' ' << record->cbData << ' ' << (terminated ? "z" : "-") << ' '
        << (terminated ? std::string(bytes, record->cbData - 1) : std::string()) << '\n';
    // Sleeping here blocks the window's thread, so the sender waits for its answer and later
    // messages queue up. The count was already raised, so a record whose sender gave up waiting is
    // still counted.
    if (g_outputHang)
      std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    return 1;
  }
  if (msg == kOutputCountMsg)
    return g_outputReceived;
  if (msg == kOutputQuitMsg) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// The other process: an output window titled by its argument, recording what it receives.
TEST(BuiltinOutputChild, DISABLED_Run) {
  const auto& args = platform::CommandLineArguments();
  std::string title;
  // The bound i + 2 keeps the title and the record path in range; the word hang after them is
  // optional.
  for (size_t i = 1; i + 2 < args.size(); ++i)
    if (args[i] == "output-window") {
      title = args[i + 1];
      g_outputRecordFile = args[i + 2];
      g_outputHang = i + 3 < args.size() && args[i + 3] == "hang";
    }
  if (title.empty())
    GTEST_SKIP() << "runs only as the other process of the output-window tests";
  WNDCLASSEX wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = OutputProc;
  wc.lpszClassName = kOutputClass;
  RegisterClassEx(&wc);
  HWND w = CreateWindowEx(0, kOutputClass, title.c_str(), WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                          nullptr, nullptr);
  MSG m;
  // Ends by itself after a minute should the test not tell it to.
  SetTimer(w, 1, 60000, [](HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(0); });
  // GetMessage returns 0 for WM_QUIT and -1 on an error, and the loop ends on both. Messages sent
  // from the other process reach OutputProc inside GetMessage; DispatchMessage serves the timer.
  while (GetMessage(&m, nullptr, 0, 0) > 0)
    DispatchMessage(&m);
  DestroyWindow(w);
  _exit(0);
}

struct OutputWindow {
  explicit OutputWindow(bool hang) {
    char name[] = "/tmp/output_window_XXXXXX";
    folder = mkdtemp(name);
    records = (folder / "records.txt").string();
    // The process id keeps test programs running side by side from finding each other's windows.
    std::string title = "output-" + std::to_string(getpid()) + (hang ? "-hang" : "");
    char self[4096] = {};
    EXPECT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    // The filter picks the child test alone. Title and record path go unquoted, which works
    // because neither holds a blank.
    std::string command = std::string("\"") + self +
                          "\" --gtest_also_run_disabled_tests --gtest_filter=BuiltinOutputChild.DISABLED_Run output-window " + title +
                          " " + records + (hang ? " hang" : "");
    STARTUPINFO si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    EXPECT_TRUE(CreateProcess(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                              nullptr, &si, &pi));
    CloseHandle(pi.hThread);
    process = pi.hProcess;
    // The child needs time to start, so the search repeats for about ten seconds: 1000 tries with
    // 10 ms between them.
    for (int i = 0; i < 1000 && !window; ++i) {
      window = FindWindow(kOutputClass, title.c_str());
      if (!window)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A constructor cannot use ASSERT, so each test checks `window` itself before it goes on.
    EXPECT_NE(nullptr, window);
  }
  // What the window received so far; it answers after the records it is still working on.
  int Received() {
    // Stays 0 if the query times out.
    DWORD_PTR count = 0;
    SendMessageTimeout(window, kOutputCountMsg, 0, 0, SMTO_BLOCK, 20000, &count);
    return int(count);
  }
  // Received() comes first as a barrier: once the count is answered, the lines of earlier records
  // are in the file.
  std::vector<std::string> Records() {
    Received();
    std::ifstream in(records, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
      lines.push_back(line);
    return lines;
  }
  // Order matters: the child is told to quit and waited for before its folder is removed, since it
  // writes there.
  ~OutputWindow() {
    if (window)
      SendMessageTimeout(window, kOutputQuitMsg, 0, 0, SMTO_BLOCK, 20000, nullptr);
    if (process) {
      WaitForSingleObject(process, 20000);
      CloseHandle(process);
    }
    fs::remove_all(folder);
  }
  fs::path folder;
  std::string records;
  HANDLE process = nullptr;
  HWND window = nullptr;
};

TEST(BuiltinOutput, TheOutputWindowReceivesLogLinesClearsAndAlerts) {
  OutputWindow out(false);
  ASSERT_NE(nullptr, out.window);
  syslang_test::Bars run;
  run.main.Minutes(3, 100);
  auto engine = syslang_test::Compile(
      "PrintLog(True, 1.5, \"abc\"); MessageLog(\"v=%.1f %s;%n\", Close, Close, Close);"
      "ClearDebug; Alert(\"A%.0f\", Close); Plot1(Close, \"C\");",
      1);
  engine->SetOutDevice(SysLangOutDevice{out.window, 0, 1, CString("HDR")});
  engine->SetData(run.Input(0, 3));
  ASSERT_TRUE(engine->GetResult(run.Input(0, 3))) << engine->GetRuntimeError();

  const std::string stamps[] = {"2026-12-16  9:55:00|", "2026-12-16 10:00:00|",
                                "2026-12-16 10:05:00|"};
  std::vector<std::string> expected;
  for (int b = 0; b < 3; ++b) {
    std::string log = stamps[b] + "    TRUE    " + "            1.500000" + "    abc";
    expected.push_back("102 " + std::to_string(log.size() + 1) + " z " + log);
    // A number given to %s and the %n conversion are printed as they stand.
    std::string message = stamps[b] + "v=" + std::to_string(100 + b) + ".0 %s;%n";
    // The length counts the closing zero: on the first bar 20 characters of stamp and 13 of text
    // make 33, sent as 34.
    expected.push_back("102 " + std::to_string(message.size() + 1) + " z " + message);
    // ClearDebug sends a single zero byte, hence length 1 and no text.
    expected.push_back("103 1 z ");
  }
  // One alert for the whole run, after the records of all three bars: the last close, 102, gives
  // HDR|A102, 8 characters and a zero.
  expected.push_back("101 9 z HDR|A102");
  EXPECT_EQ(expected, out.Records());

  // With the alert switch off no alert goes.
  engine->SetOutDevice(SysLangOutDevice{out.window, 0, 0, CString("HDR")});
  engine->SetData(run.Input(0, 3));
  ASSERT_TRUE(engine->GetResult(run.Input(0, 3))) << engine->GetRuntimeError();
  std::vector<std::string> again = out.Records();
  // The file still holds the first run's ten records; three per bar add nine, so an alert would
  // show as a twentieth.
  ASSERT_EQ(expected.size() + 9, again.size());
  EXPECT_NE("101", again.back().substr(0, 3));
}

TEST(BuiltinOutput, AHungWindowCostsOneTimeOutPerRun) {
  OutputWindow out(true);
  ASSERT_NE(nullptr, out.window);
  syslang_test::Bars run;
  run.main.Minutes(6, 100);
  auto engine = syslang_test::Compile(
      "PrintLog(Close); MessageLog(\"m\"); ClearDebug; Plot1(Close, \"C\");", 1);
  engine->SetOutDevice(SysLangOutDevice{out.window, 0, 1, CString()});
  engine->SetData(run.Input(0, 6));
  ASSERT_TRUE(engine->GetResult(run.Input(0, 6))) << engine->GetRuntimeError();
  // The first send of the run timed out; the other seventeen, which the window would have
  // taken one by one after its pause, were not made.
  EXPECT_EQ(1, out.Received());
  // The next full run tries once again.
  engine->SetData(run.Input(0, 6));
  ASSERT_TRUE(engine->GetResult(run.Input(0, 6))) << engine->GetRuntimeError();
  EXPECT_EQ(2, out.Received());
}

// ---- Plot styles ---------------------------------------------------------------------------

TEST(BuiltinOutput, PlotStylesKeepWholeColoursAndAByteOfWidth) {
  syslang_test::Bars run;
  run.main.Minutes(2, 100);
  auto engine = RunOutputFormula(
      "SetPlotColor(1, 255); SetPlotBGColor(1, 16711680); SetPlotWidth(1, 300);"
      "SetPlotColor(2, 4278190080); SetPlotColor(100, 7); SetPlotWidth(3, 5);"
      "Plot1(Close, \"A\"); Plot2(Close, \"B\");",
      run, 0, 2);
  // Slots are counted from 0, so plot 1 is slot 0; styles 0, 1 and 2 hold colour, background
  // colour and width.
  const XA_MACHINE_S* m = engine->GetMachine();
  const auto* slots = static_cast<const PlotSlot*>(m->mainUnit->slots);
  EXPECT_EQ(255, slots[0].styles[0]);
  EXPECT_EQ(16711680, slots[0].styles[1]);
  EXPECT_EQ(44, slots[0].styles[2]);  // 300 keeps its low byte
  // 4278190080 does not fit a signed 32-bit number; its bits 0xFF000000 are kept and read back as
  // -16777216.
  EXPECT_EQ(int32_t(0xFF000000u), slots[1].styles[0]);
  // -1 marks a style the formula did not set.
  EXPECT_EQ(-1, slots[1].styles[1]);
  EXPECT_EQ(-1, slots[1].styles[2]);
  CPtrArray* result = engine->GetResult();
  ASSERT_TRUE(result);
  EXPECT_EQ(255, syslang_test::Plot(result, 0)[1].color);
  EXPECT_EQ(44, syslang_test::Plot(result, 0)[1].width);
}

}  // namespace
