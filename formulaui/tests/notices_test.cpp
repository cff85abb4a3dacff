// Notices to the charts, the condition wizard and the formula editor, each played by a
// process of its own; a window of a program that is not the system's gets nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "formulaui/manager.h"
#include "platform/detail/modules.h"
#include "platform/winkernel.h"
#include "platform/winprocess.h"
#include "platform/winuser.h"

namespace notices_tests {

namespace fs = std::filesystem;

constexpr UINT kQuit = WM_APP + 1;
std::string g_log, g_used;

// The other process logs each record ("code bytes text") and answers 1 for the editor and
// wizard records and for the in-use query of the formula it shows.
LRESULT CALLBACK ChildProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COPYDATA) {
    const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    const char* data = static_cast<const char*>(cds->lpData);
    std::string text;
    if (cds->cbData == sizeof(_EDITOR_DATA)) text = reinterpret_cast<const _EDITOR_DATA*>(data)->path;
    if (cds->cbData == sizeof(MODIFY_FORMULA)) text = reinterpret_cast<const MODIFY_FORMULA*>(data)->path;
    if (cds->cbData == sizeof(_MODIFY_FORMULA_TREE)) text = reinterpret_cast<const _MODIFY_FORMULA_TREE*>(data)->name;
    if (FILE* f = std::fopen(g_log.c_str(), "a")) {
      std::fprintf(f, "%d %u %s|%d\n", int(cds->dwData), unsigned(cds->cbData), text.c_str(),
                   wParam == reinterpret_cast<WPARAM>(hwnd) ? 1 : 0);
      std::fclose(f);
    }
    if (cds->cbData == sizeof(MODIFY_FORMULA)) return text == g_used ? 1 : 0;
    return 1;
  }
  if (msg == kQuit || msg == WM_TIMER) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace notices_tests

using namespace notices_tests;

TEST(NoticeChild, DISABLED_Run) {
  const auto& args = platform::CommandLineArguments();
  std::string cls, title;
  for (size_t i = 1; i + 4 < args.size(); ++i)
    if (args[i] == "notice-window") cls = args[i + 1], title = args[i + 2], g_log = args[i + 3], g_used = args[i + 4];
  if (cls.empty()) GTEST_SKIP() << "runs only as the other process of the notice tests";
  WNDCLASSEX wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = ChildProc;
  wc.lpszClassName = cls.c_str();
  RegisterClassEx(&wc);
  HWND w = CreateWindowEx(0, cls.c_str(), title.c_str(), WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  SetTimer(w, 1, 30000, nullptr);  // ends by itself should the test not stop it
  MSG m;
  while (GetMessage(&m, nullptr, 0, 0) > 0) DispatchMessage(&m);
  DestroyWindow(w);
  _exit(0);
}

namespace notices_tests {

std::string SelfPath() {
  char self[4096] = {};
  return readlink("/proc/self/exe", self, sizeof self - 1) > 0 ? self : "";
}

// One window in a process of its own.
struct Child {
  HWND window = nullptr;
  HANDLE process = nullptr;
  std::string log, program;

  bool Start(const std::string& program_, const char* cls, const std::string& title, const fs::path& logFile,
             const std::string& used = "-") {
    program = program_;
    log = logFile.string();
    std::string command = "\"" + program + "\" --gtest_also_run_disabled_tests --gtest_filter=NoticeChild.DISABLED_Run notice-window " + cls + " " + title +
                          " \"" + log + "\" \"" + used + "\"";
    STARTUPINFO si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcess(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return false;
    CloseHandle(pi.hThread);
    process = pi.hProcess;
    for (int i = 0; i < 1000 && !window; ++i) {
      window = FindWindow(cls, title.c_str());
      if (!window) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return window != nullptr;
  }
  std::string Log() const {
    std::ifstream in(log, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  ~Child() {
    if (window) PostMessage(window, kQuit, 0, 0);
    if (process) {
      EXPECT_EQ(WaitForSingleObject(process, 10000), WAIT_OBJECT_0);
      CloseHandle(process);
    }
  }
};

std::string Handle(HWND h) { return std::to_string(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(h))); }

class Notices : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = CFormulaManager::GetExcuteDirectory();
    CString warm("x");
    CFormulaManager::SecurityTempSet(warm, 1);  // the cipher reads its settings from the program folder once
    start_ = fs::current_path();
    folder_ = start_ / ("notices_" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    fs::current_path(folder_);
    CFormulaManager::SetExecuteDirectory(folder_.string().c_str());
    self_ = SelfPath();
    ASSERT_FALSE(self_.empty());
  }
  void TearDown() override {
    fs::current_path(start_);
    CFormulaManager::SetExecuteDirectory(saved_.c_str());
    fs::remove_all(folder_);
  }
  std::string Title(const char* what) const { return std::string(what) + "-" + std::to_string(::getpid()); }
  void ChartList(const std::string& text) { std::ofstream(folder_ / "SystemChart.dat", std::ios::binary) << text; }
  void WizardFile(const std::string& bytes) { std::ofstream(folder_ / "Conditionbuilder.dat", std::ios::binary) << bytes; }
  static MODIFY_FORMULA InUse(const char* path) {
    MODIFY_FORMULA record{};
    record.kind = KIND_INDICATOR;
    std::strncpy(record.path, path, 255);
    return record;
  }

  fs::path start_, folder_;
  std::string saved_, self_;
};

TEST_F(Notices, ChartsAnswerWhetherTheyShowTheFormula) {
  Child first, second;
  ASSERT_TRUE(first.Start(self_, "NoticeTestChart", Title("chart1"), folder_ / "first.log"));
  ASSERT_TRUE(second.Start(self_, "NoticeTestChart", Title("chart2"), folder_ / "second.log", "C:\\f\\Used.qin"));
  MODIFY_FORMULA used = InUse("C:\\f\\Used.qin"), other = InUse("C:\\f\\Other.qin");
  EXPECT_EQ(CFormulaManager::SendFormulaEditorData(FORMULA_NOTICE_IN_USE, &used), 0);  // no list yet
  EXPECT_EQ(CFormulaManager::IsThereAnyChart(), nullptr);

  ChartList("[p_list]\r\ncount=2\r\n0=" + Handle(first.window) + "\r\n1=" + Handle(second.window) + "\r\n");
  EXPECT_EQ(CFormulaManager::SendFormulaEditorData(FORMULA_NOTICE_IN_USE, &used), 1);
  EXPECT_EQ(CFormulaManager::SendFormulaEditorData(FORMULA_NOTICE_IN_USE, &other), 0);
  EXPECT_EQ(CFormulaManager::IsThereAnyChart(), first.window);
  // Count 3 with key "1" missing: the windows of keys 0 and 2 only.
  ChartList("[p_list]\r\ncount=3\r\n0=" + Handle(first.window) + "\r\n2=" + Handle(second.window) + "\r\n");
  _MODIFY_FORMULA_TREE tree{};
  tree.action = 1;
  std::strcpy(tree.name, "Added");
  EXPECT_EQ(CFormulaManager::SendFormulaEditorData(FORMULA_NOTICE_TREE, &tree), 1);
  const std::string firstLog = "1 1029 C:\\f\\Used.qin|1\n1 1029 C:\\f\\Other.qin|1\n5 1293 Added|1\n";
  EXPECT_EQ(first.Log(), firstLog);
  EXPECT_EQ(second.Log(), firstLog);
  ChartList("[p_list]\r\ncount=0\r\n0=" + Handle(first.window) + "\r\n");
  EXPECT_EQ(CFormulaManager::SendFormulaEditorData(FORMULA_NOTICE_TREE, &tree), 0);
  EXPECT_EQ(first.Log(), firstLog);
}

TEST_F(Notices, FormulaListsAskTheChartsWhichFormulasAreInUse) {
  fs::create_directories(folder_ / "TivLang" / "Indicators");
  SetFormulaKeyClock([](SYSTEMTIME* t) { *t = SYSTEMTIME{2026, 12, 3, 16, 10, 0, 0, 0}; });
  CString used;
  for (const char* name : {"Shown", "Idle"}) {
    _FORMULA_BASICINFO f;
    f.kind = KIND_INDICATOR;
    f.name = name;
    f.path = CString(CFormulaManager::GetExcuteDirectory()) + CFormulaManager::GetFormulaPath(KIND_INDICATOR) + name + ".qin";
    if (std::strcmp(name, "Shown") == 0) used = f.path;
    CFormulaManager manager;
    manager.LoadNewFormula(&f);
    ASSERT_EQ(manager.SaveFormula(&f), 0);
    CFormulaManager::DeleteFormulaPointer(&f, FALSE);
  }
  SetFormulaKeyClock(nullptr);
  Child chart;
  ASSERT_TRUE(chart.Start(self_, "NoticeTestChart", Title("lists"), folder_ / "lists.log", used.GetString()));
  ChartList("[p_list]\r\ncount=1\r\n0=" + Handle(chart.window) + "\r\n");
  CPtrArray* items = CFormulaManager::GetFormulaFileList(KIND_INDICATOR, FALSE);
  ASSERT_NE(items, nullptr);
  ASSERT_EQ(items->GetSize(), 2);
  for (INT_PTR i = 0; i < items->GetSize(); ++i) {
    auto* item = static_cast<_OPEN_ITEM_STRUCT*>(items->GetAt(i));
    EXPECT_EQ(item->inUse, item->title == "Shown" ? 1 : 0) << item->title.GetString();
    delete item;
  }
  delete items;
  // The tree built from the folder asks the same.
  CPtrArray tree, flat;
  CFormulaManager::GetFormulaFileInfoTree(&tree, &flat, KIND_INDICATOR, FALSE, FALSE);
  ASSERT_EQ(flat.GetSize(), 2);
  EXPECT_EQ(CFormulaManager::FindFormulaNodeByName(&flat, "Shown")->item->inUse, 1);
  EXPECT_EQ(CFormulaManager::FindFormulaNodeByName(&flat, "Idle")->item->inUse, 0);
  CFormulaManager::FreeFormulaTreeNode(static_cast<_FORMULATREE_NODE_INFO*>(tree[0]));
}

TEST_F(Notices, TheWizardAndTheEditorGetTheirRecords) {
  _EDITOR_DATA record{};
  record.kind = KIND_NONE;
  std::strcpy(record.path, "C:\\f\\Open.qst");
  EXPECT_EQ(CFormulaManager::SendEditorSetData(FORMULA_NOTICE_OPEN_FILE, &record), 0);  // no editor
  EXPECT_EQ(CFormulaManager::SendConditionbuilderSetData(FORMULA_NOTICE_OPEN_FORMULA, &record), 0);  // no file

  Child editor, wizard;
  ASSERT_TRUE(editor.Start(self_, "FormulaEditorClass_4", Title("editor"), folder_ / "editor.log"));
  ASSERT_TRUE(wizard.Start(self_, "NoticeTestWizard", Title("wizard"), folder_ / "wizard.log"));
  EXPECT_EQ(CFormulaManager::SendEditorSetData(FORMULA_NOTICE_OPEN_FILE, &record), 1);
  _EDITOR_DATA id{};
  std::strcpy(id.path, "trader01");
  EXPECT_EQ(CFormulaManager::SendEditorSetData(FORMULA_NOTICE_USER_ID, &id), 1);
  EXPECT_EQ(editor.Log(), "6 521 C:\\f\\Open.qst|1\n7 521 trader01|1\n");

  const uint32_t h = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(wizard.window));
  std::string bytes(reinterpret_cast<const char*>(&h), 4);
  WizardFile(bytes.substr(0, 3));  // shorter than a handle: handle 0
  EXPECT_EQ(CFormulaManager::SendConditionbuilderSetData(FORMULA_NOTICE_OPEN_FORMULA, &record), 0);
  WizardFile(bytes);
  EXPECT_EQ(CFormulaManager::SendConditionbuilderSetData(FORMULA_NOTICE_OPEN_FORMULA, &record), 1);
  EXPECT_EQ(wizard.Log(), "14 521 C:\\f\\Open.qst|1\n");
}

TEST_F(Notices, AWindowOfAForeignProgramGetsNothing) {
  // The same program under a name that is none of the system's.
  const fs::path foreign = fs::path(self_).parent_path() / ("foreign_notice_" + std::to_string(::getpid()));
  std::error_code error;
  fs::remove(foreign, error);
  fs::create_hard_link(self_, foreign, error);
  if (error) fs::copy_file(self_, foreign, error);
  ASSERT_FALSE(error) << error.message();
  {
    Child stranger;
    ASSERT_TRUE(stranger.Start(foreign.string(), "FormulaEditorClass_4", Title("stranger"), folder_ / "stranger.log",
                               "C:\\f\\Used.qin"));
    DWORD pid = 0;
    GetWindowThreadProcessId(stranger.window, &pid);
    EXPECT_FALSE(IsSystemProcess(pid));
    EXPECT_TRUE(IsSystemProcess(GetCurrentProcessId()));
    _EDITOR_DATA record{};
    std::strcpy(record.path, "trader01");
    EXPECT_EQ(CFormulaManager::SendEditorSetData(FORMULA_NOTICE_USER_ID, &record), 0);
    EXPECT_EQ(CFormulaManager::FindFormulaEditor(), nullptr);
    const uint32_t h = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(stranger.window));
    WizardFile(std::string(reinterpret_cast<const char*>(&h), 4));
    EXPECT_EQ(CFormulaManager::SendConditionbuilderSetData(FORMULA_NOTICE_OPEN_FORMULA, &record), 0);
    ChartList("[p_list]\r\ncount=1\r\n0=" + Handle(stranger.window) + "\r\n");
    MODIFY_FORMULA used = InUse("C:\\f\\Used.qin");
    EXPECT_EQ(CFormulaManager::SendFormulaEditorData(FORMULA_NOTICE_IN_USE, &used), 0);
    EXPECT_EQ(CFormulaManager::IsThereAnyChart(), nullptr);
    EXPECT_EQ(stranger.Log(), "");
  }
  fs::remove(foreign, error);
}

}  // namespace notices_tests
