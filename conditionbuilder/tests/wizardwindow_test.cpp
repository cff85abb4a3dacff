// The wizard's window as a host makes it: four panes, the hand-off file, closing, colours,
// the formula manager's notices and who may send them, and the library's start-up.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "conditionbuilder/panes.h"
#include "conditionbuilder/window.h"
#include "formulaui/manager.h"
#include "legacykit.h"
#include "platform/afxdisp.h"
#include "platform/detail/modules.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "platform/winkernel.h"
#include "platform/winprocess.h"
#include "toolkitex/xtglobals.h"

namespace wizard_window_tests {

namespace fs = std::filesystem;

// The recording panes append to this as they are told something, so it shows which pane was told
// what, and in which order.
std::vector<std::string> g_log;
std::vector<std::string> g_boxes;

int RecordBox(HWND, LPCSTR text, LPCSTR, UINT) {
  g_boxes.emplace_back(text ? text : "");
  return IDOK;
}

// Panes that say when they are told something.
class RecordingConditionList : public CConditionListView {
  // The wizard makes its panes from the runtime class that PaneClass returns, so each recording
  // pane must support creation by class.
  DECLARE_DYNCREATE(RecordingConditionList)
 public:
  void OnColorChanged() override { g_log.push_back("conditions"); }
};
class RecordingCompoundList : public CCompoundListView {
  DECLARE_DYNCREATE(RecordingCompoundList)
 public:
  void OnColorChanged() override { g_log.push_back("compounds"); }
  // The flag is part of the entry, for example "in use MyCompound 1". The base method is not
  // called: only the arrival of the notice is observed.
  void SetInUse(LPCSTR name, BOOL inUse) override { g_log.push_back(std::string("in use ") + name + " " + std::to_string(inUse)); }
};
class RecordingConditionCtrl : public CConditionCtrlView {
  DECLARE_DYNCREATE(RecordingConditionCtrl)
 public:
  void OnColorChanged() override { g_log.push_back("controls"); }
};
class RecordingFinalMerge : public CFinalMergeView {
  DECLARE_DYNCREATE(RecordingFinalMerge)
 public:
  void OnColorChanged() override { g_log.push_back("merge"); }
};
IMPLEMENT_DYNCREATE(RecordingConditionList, CConditionListView)
IMPLEMENT_DYNCREATE(RecordingCompoundList, CCompoundListView)
IMPLEMENT_DYNCREATE(RecordingConditionCtrl, CConditionCtrlView)
IMPLEMENT_DYNCREATE(RecordingFinalMerge, CFinalMergeView)

class RecordingWizard : public CConditionbuilderWnd {
 protected:
  // Swaps the recording panes in without changing how the wizard builds them. The final merge pane
  // is the default case.
  CRuntimeClass* PaneClass(Pane pane) const override {
    switch (pane) {
      case kConditionList: return RUNTIME_CLASS(RecordingConditionList);
      case kCompoundList: return RUNTIME_CLASS(RecordingCompoundList);
      case kConditionCtrl: return RUNTIME_CLASS(RecordingConditionCtrl);
      default: return RUNTIME_CLASS(RecordingFinalMerge);
    }
  }
};

// The Linux link to the running program. The tests use it to start this same program again, under
// its own name or another.
std::string SelfPath() { return fs::read_symlink("/proc/self/exe").string(); }

// Reads from the current folder, which is the test's own. A missing file gives an empty string,
// which never equals the four handle bytes.
std::string HandOffBytes() {
  std::ifstream in("Conditionbuilder.dat", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The lower 32 bits of the handle, lowest byte first, whatever the machine's own byte order:
// 0x00010203 gives 03 02 01 00.
std::string HandleBytes(HWND h) {
  const uint32_t v = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(h));
  const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
  return std::string(b, 4);
}

// Runs the program in another process and pumps this thread's messages until it ends: the
// child's message to a window here is answered meanwhile.
int RunChild(const std::string& program, const std::string& arguments) {
  // The quotes keep a program path with spaces in one piece. CreateProcess may write to its
  // command line, so it gets the string's own buffer and not a constant.
  std::string command = "\"" + program + "\" " + arguments;
  STARTUPINFO si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  // No folder is given, so the child starts in the current one, where the hand-off file is.
  if (!::CreateProcess(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return -1;
  ::CloseHandle(pi.hThread);
  DWORD status = WAIT_TIMEOUT;
  // At most 3000 waits of 10 ms, about 30 seconds. One long wait would block this thread, and a
  // child sending a message to a window here would wait for its answer just as long.
  for (int i = 0; i < 3000 && status == WAIT_TIMEOUT; ++i) {
    platform::test::PumpMessages();
    status = ::WaitForSingleObject(pi.hProcess, 10);
  }
  DWORD code = 1;
  ::GetExitCodeProcess(pi.hProcess, &code);
  ::CloseHandle(pi.hProcess);
  // -1 also stands for a child that did not end in time, so it cannot be mistaken for a normal
  // exit with 0.
  return status == WAIT_OBJECT_0 ? static_cast<int>(code) : -1;
}

// Each test runs in a new folder of its own, because the hand-off file is written to the current
// folder under a fixed name.
class WizardWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(::CoInitialize(nullptr)));
    start_ = fs::current_path();
    // The library binds its resources in the program folder.
    fs::current_path(PROGRAM_FOLDER);
    // Has to run while the program folder is still the current one; only afterwards does the test
    // move to its own folder.
    ASSERT_TRUE(InitConditionbuilder());
    // The process number keeps test programs running side by side from sharing a hand-off file.
    // What an earlier run left under the same number is removed first.
    folder_ = start_ / ("wizard_" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    fs::current_path(folder_);
    ASSERT_TRUE(parent_.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 800,
                                 600, nullptr, nullptr));
    g_log.clear();
    g_boxes.clear();
    oldHook_ = AfxSetMessageBoxHook(RecordBox);
  }
  void TearDown() override {
    AfxSetMessageBoxHook(oldHook_);
    // The parent may never have been made if SetUp failed early, so its handle is tested first.
    if (::IsWindow(parent_.GetSafeHwnd())) parent_.DestroyWindow();
    platform::test::PumpMessages();
    // The test's folder is left before it is deleted. The deletion reports through ec instead of
    // throwing.
    fs::current_path(start_);
    std::error_code ec;
    fs::remove_all(folder_, ec);
    ::CoUninitialize();
  }
  RecordingWizard* MakeRecordingWizard() {
    auto* wnd = new RecordingWizard;
    EXPECT_TRUE(wnd->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 700, 500), &parent_));
    return wnd;
  }
  // A formula notice as the formula manager sends it, from this thread.
  LRESULT Send(HWND wizard, ULONG_PTR code, const void* data, DWORD size) {
    // The size is passed apart from the data, so a test can announce fewer bytes than the record
    // has. The cast is needed because the structure holds a non-const pointer; the record itself
    // is sent as it is.
    COPYDATASTRUCT cds{code, size, const_cast<void*>(data)};
    return ::SendMessage(wizard, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds));
  }

  CWnd parent_;
  fs::path start_, folder_;
  AFX_MESSAGEBOX_HOOK oldHook_ = nullptr;
};

TEST_F(WizardWindow, TheWizardFillsItsRectangleWithFourPanes) {
  _IConditionbuilder host;
  CConditionbuilder wizard;
  CRect where(10, 20, 710, 520);
  // Create answers 1 for success and 0 for failure, not a window or an error code.
  ASSERT_EQ(wizard.Create(&host, &where, &parent_, nullptr), 1);
  CConditionbuilderWnd* wnd = wizard.GetWindow();
  ASSERT_NE(wnd, nullptr);
  EXPECT_EQ(wnd->m_pHost, &host);
  EXPECT_EQ(wnd->GetParent(), &parent_);
  EXPECT_TRUE(wnd->GetStyle() & WS_CHILD);
  ASSERT_NE(wnd->m_pConditionListView, nullptr);
  ASSERT_NE(wnd->m_pCompoundListView, nullptr);
  ASSERT_NE(wnd->m_pConditionCtrlView, nullptr);
  ASSERT_NE(wnd->m_pFinalMergeView, nullptr);
  EXPECT_EQ(wnd->m_wndLeftSplitter.GetPane(0, 0), wnd->m_pConditionListView);
  EXPECT_EQ(wnd->m_wndRightSplitter.GetPane(1, 0), wnd->m_pFinalMergeView);
  // The minimum starts at -1, so the 0 expected below can only come from GetColumnInfo.
  int current = 0, minimum = -1;
  wnd->m_wndSplitter.GetColumnInfo(0, current, minimum);
  EXPECT_EQ(current, 200);
  EXPECT_EQ(minimum, 0);
  wnd->m_wndLeftSplitter.GetRowInfo(0, current, minimum);
  EXPECT_EQ(current, 200);
  wnd->m_wndRightSplitter.GetRowInfo(0, current, minimum);
  EXPECT_EQ(current, 200);
  ASSERT_NE(GetConditionbuilderFont(), nullptr);

  // The hand-off file names the window, for the user only.
  EXPECT_EQ(HandOffBytes(), HandleBytes(wnd->GetSafeHwnd()));
  struct stat st {};
  ASSERT_EQ(::stat("Conditionbuilder.dat", &st), 0);
  // The mask drops the file type and keeps the permission bits; 0600 is read and write for the
  // owner and nothing for anyone else.
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  wizard.MoveWindow(0, 0, 600, 400);
  CRect moved;
  wnd->GetWindowRect(&moved);
  // GetWindowRect answers in screen coordinates, while the wizard is placed in the parent's client
  // area.
  parent_.ScreenToClient(&moved);
  EXPECT_EQ(moved, CRect(0, 0, 600, 400));
  // Lets the panes lay themselves out and paint before the picture is taken.
  platform::test::PumpMessages();
  const fs::path dir = SCREENSHOT_DIR;
  fs::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(parent_.GetSafeHwnd(), (dir / "condition_wizard_panes.png").string()));

  wizard.DestroyWindow();
  platform::test::PumpMessages();
  // From here on wnd serves only as a value to look up and is not dereferenced.
  EXPECT_FALSE(IsLivingConditionbuilderWnd(wnd));
  EXPECT_FALSE(fs::exists("Conditionbuilder.dat"));
  EXPECT_EQ(GetConditionbuilderFont(), nullptr);
}

TEST_F(WizardWindow, TheLastWizardMadeIsNamedAndEitherDestroyedRemovesTheFile) {
  CRect where(0, 0, 400, 300);
  CConditionbuilder first, second;
  ASSERT_EQ(first.Create(nullptr, &where, &parent_, nullptr), 1);
  ASSERT_EQ(second.Create(nullptr, &where, &parent_, nullptr), 1);
  // The second wizard overwrites the file, so it names only the newest window.
  EXPECT_EQ(HandOffBytes(), HandleBytes(second.GetWindow()->GetSafeHwnd()));
  CFont* font = GetConditionbuilderFont();
  first.DestroyWindow();
  // The file goes even though it named the second wizard, which is still open.
  EXPECT_FALSE(fs::exists("Conditionbuilder.dat"));
  EXPECT_EQ(GetConditionbuilderFont(), font);  // the second still uses it
  second.DestroyWindow();
  EXPECT_EQ(GetConditionbuilderFont(), nullptr);
}

TEST_F(WizardWindow, AWizardThatCannotWriteItsFileIsNotMade) {
  // A folder cannot be opened as a file, and as it is not empty, a plain remove does not clear it
  // away either.
  fs::create_directories("Conditionbuilder.dat/inside");  // a folder where the file goes
  CRect where(0, 0, 400, 300);
  CConditionbuilder wizard;
  EXPECT_EQ(wizard.Create(nullptr, &where, &parent_, nullptr), 0);
  EXPECT_EQ(wizard.GetWindow(), nullptr);
  // The failed creation must leave no child window in the parent, and no font, since no wizard
  // remains to use it.
  EXPECT_EQ(parent_.GetWindow(GW_CHILD), nullptr);
  EXPECT_EQ(GetConditionbuilderFont(), nullptr);
  // Without a window the operations do nothing, and closing is allowed.
  wizard.MoveWindow(0, 0, 10, 10);
  wizard.ChangeColor(0);
  EXPECT_EQ(wizard.CheckOperation(), 1);
  wizard.DestroyWindow();
}

TEST_F(WizardWindow, ClosingWithNothingUnsavedAsksNothing) {
  CRect where(0, 0, 400, 300);
  CConditionbuilder wizard;
  ASSERT_EQ(wizard.Create(nullptr, &where, &parent_, nullptr), 1);
  EXPECT_EQ(wizard.CheckOperation(), 1);
  EXPECT_TRUE(g_boxes.empty());
  wizard.DestroyWindow();
}

TEST_F(WizardWindow, NewColoursGoToTheSettingsAndThePanesInTheirOrder) {
  RecordingWizard* wnd = MakeRecordingWizard();
  legacykit::TIV_AFX_DATA& data = legacykit::TIV_AFX_DATA::GetData();
  // Taken before the change, to show afterwards that this setting kept its value.
  const COLORREF screenBack = data.clrScreenBack;
  // Eight different values, so a colour that lands in the wrong setting shows up. Entries 0 and 1
  // each go to two settings.
  const COLORREF colours[8] = {RGB(1, 0, 0), RGB(2, 0, 0), RGB(3, 0, 0), RGB(4, 0, 0),
                               RGB(5, 0, 0), RGB(6, 0, 0), RGB(7, 0, 0), RGB(8, 0, 0)};
  wnd->ChangeColor(colours);
  EXPECT_EQ(data.clrBtnFace, RGB(1, 0, 0));
  EXPECT_EQ(data.clrBtnFace2, RGB(1, 0, 0));
  EXPECT_EQ(data.clrTabHeadText, RGB(2, 0, 0));
  EXPECT_EQ(XT_AUX_DATA::GetData().clr3DShadow, RGB(2, 0, 0));
  EXPECT_EQ(data.clrCheckBack, RGB(3, 0, 0));
  EXPECT_EQ(data.clrScreenBack, screenBack);  // entry 3 is not used
  EXPECT_EQ(data.clrTabBody, RGB(5, 0, 0));
  EXPECT_EQ(data.clrTabHead, RGB(6, 0, 0));
  EXPECT_EQ(data.clrTabSelHead, RGB(7, 0, 0));
  EXPECT_EQ(data.clrTabSelHeadText, RGB(8, 0, 0));
  EXPECT_EQ(g_log, (std::vector<std::string>{"conditions", "compounds", "controls", "merge"}));
  wnd->DestroyWindow();
}

// Code 14 with a whole record reaches the compound list; anything else is dropped, and the
// answer is always 0.
TEST_F(WizardWindow, OnlyAWholeInUseNoticeReachesTheCompoundList) {
  RecordingWizard* wnd = MakeRecordingWizard();
  const HWND h = wnd->GetSafeHwnd();
  _EDITOR_DATA record{};
  record.kind = 3;
  record.parameter = 1;
  std::strcpy(record.name, "MyCompound");
  EXPECT_EQ(Send(h, 14, &record, sizeof record), 0);
  EXPECT_EQ(Send(h, 15, &record, sizeof record), 0);
  // One byte short of a whole record, with the right code: the size alone is enough to have it
  // dropped.
  EXPECT_EQ(Send(h, 14, &record, sizeof record - 1), 0);
  _EDITOR_DATA unterminated{};
  // Fills the name to its last byte without a terminating zero. Read as a string, it would run on
  // past the field.
  std::memset(unterminated.name, 'x', sizeof unterminated.name);
  EXPECT_EQ(Send(h, 14, &unterminated, sizeof unterminated), 0);
  // Four notices were sent and one entry is expected, the first. The answer 0 is the same for all,
  // so only the log tells them apart.
  EXPECT_EQ(g_log, (std::vector<std::string>{"in use MyCompound 1"}));
  wnd->DestroyWindow();
}

// Another process: the system's own program reaches the wizard through the formula manager
// and the hand-off file; the same program under a foreign name does not.
TEST_F(WizardWindow, ANoticeFromAnotherProcessIsHeardOnlyFromTheSystemsPrograms) {
  RecordingWizard* wnd = MakeRecordingWizard();
  const std::string self = SelfPath();
  // The filter picks the one disabled test that sends the notice. The last word is no option of
  // the test framework; the child looks for it before it sends.
  const std::string arguments = "--gtest_also_run_disabled_tests --gtest_filter=WizardNoticeChild.DISABLED_Send notice-sender";
  // Exit code 0 says only that nothing failed in the child, and a skipped test gives it too. The
  // log is what shows that the notice arrived.
  EXPECT_EQ(RunChild(self, arguments), 0);
  EXPECT_EQ(g_log, (std::vector<std::string>{"in use FromChild 1"}));

  g_log.clear();
  // Placed beside the original, so a hard link stays on one file system and the folder is the same
  // for both: only the file name differs.
  const fs::path foreign = fs::path(self).parent_path() / ("foreign_wizard_" + std::to_string(::getpid()));
  std::error_code error;
  fs::remove(foreign, error);
  fs::create_hard_link(self, foreign, error);
  // Where a hard link cannot be made, a copy serves as well; it has the same contents under the
  // other name.
  if (error) fs::copy_file(self, foreign, error);
  ASSERT_FALSE(error) << error.message();
  // The child ends with 0 here too, as sending reports no refusal. The empty log is the proof.
  EXPECT_EQ(RunChild(foreign.string(), arguments), 0);
  EXPECT_TRUE(g_log.empty());
  fs::remove(foreign, error);
  wnd->DestroyWindow();
}

// The other process of the test above, in the wizard's folder.
TEST(WizardNoticeChild, DISABLED_Send) {
  bool child = false;
  // Asking for disabled tests without this word would otherwise send a notice from an ordinary
  // run.
  for (const std::string& arg : platform::CommandLineArguments()) child = child || arg == "notice-sender";
  if (!child) GTEST_SKIP() << "runs only as another process of the notice test";
  _EDITOR_DATA record{};
  record.kind = 3;
  record.parameter = 1;
  std::strcpy(record.name, "FromChild");
  CFormulaManager::SendConditionbuilderSetData(14, &record);
}

// ---- The library entry without the language resources ----

TEST(WizardLoadChild, DISABLED_WithoutResources) {
  bool child = false;
  for (const std::string& arg : platform::CommandLineArguments()) child = child || arg == "without-resources";
  if (!child) GTEST_SKIP() << "runs only as another process of the library entry's test";
  // Nothing has initialised the library in this new process yet, so the check at the end speaks
  // for the entry call alone.
  EXPECT_FALSE(IsConditionbuilderReady());
  using EntryFn = BOOL(WINAPI*)(HINSTANCE, DWORD, LPVOID);
  HMODULE library = nullptr;
  // Finds the module by the address of one of its functions, so no file name is needed. The
  // reference count stays unchanged, so there is nothing to free.
  ASSERT_TRUE(::GetModuleHandleEx(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                  reinterpret_cast<LPCSTR>(&InitConditionbuilder), &library));
  auto entry = reinterpret_cast<EntryFn>(::GetProcAddress(library, "DllMain"));
  ASSERT_NE(entry, nullptr);
  // Calling the entry directly makes its answer visible. FALSE on process attach is how a library
  // refuses to be loaded.
  EXPECT_FALSE(entry(nullptr, DLL_PROCESS_ATTACH, nullptr));
  EXPECT_FALSE(IsConditionbuilderReady());
}

TEST(WizardLibrary, RefusesToLoadWithoutTheLanguageResources) {
  // A new, empty folder holds no language resources, and the child is started from inside it.
  const fs::path dir = fs::temp_directory_path() / ("conditionbuilder_nores_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string out = (dir / "out.txt").string();
  // The program runs only if the change of folder worked. Standard error is redirected after
  // standard output, so both end up in out.txt.
  const std::string command = "cd '" + dir.string() + "' && '" + SelfPath() +
                              "' --gtest_also_run_disabled_tests --gtest_filter=WizardLoadChild.DISABLED_WithoutResources without-resources > '" + out + "' 2>&1";
  const int rc = std::system(command.c_str());
  std::ifstream in(out);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(rc, 0) << text;
  EXPECT_NE(text.find("conditionbuilder: the language resource library of the common libraries is missing"),
            std::string::npos)
      << text;
  // A filter that matches nothing, or a skipped test, also ends with 0. Only this line shows that
  // the child's test ran and passed.
  EXPECT_NE(text.find("[  PASSED  ] 1 test"), std::string::npos) << text;
  fs::remove_all(dir);
}

}  // namespace wizard_window_tests
