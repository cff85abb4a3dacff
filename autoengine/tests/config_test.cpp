// The engine's switches and script limits from .\autoengine.ini, and the script editor link:
// records received byte for byte by an editor window in another process, never waited for
// past the bound.
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <sstream>
#include <thread>

#include "autoengine/config.h"
#include "autoengine/editorlink.h"
#include "platform/winkernel.h"
#include "platform/winmodule.h"
#include "platform/winprocess.h"
#include "support.h"

namespace config_tests {

using autoengine_test::AutoengineTest;
using autoengine_test::WriteBytes;

// Checks the engine's settings reader and its link to the script editor against real files and a
// real second process. The settings tests write an ini file into the test's own folder, load it
// and compare the values read with a table. The link tests first name a window class in that file,
// then start an editor process that owns such a window, send records and compare the lines the
// editor wrote to its output file. The link remembers the class name for the whole process, so it
// has to be forgotten before and after each link test.
struct FlagsCase {
  const char* ini;  // nullptr: no file
  int reference, brokerID, secChart, creditOrder, fx, option, optionMonthly;
};

class ConfigTest : public AutoengineTest {};

TEST_F(ConfigTest, TheSwitchesTakeTheirDefaultsAndOptionMonthlyFollowsOption) {
  // OptionMonthly is not a plain copy of Option: without a key of its own it is 1 for Option 1 but
  // 0 for both 0 and -2. A key of its own wins, as in the third row, where Option is 0 and
  // OptionMonthly 1.
  const FlagsCase cases[] = {
      {nullptr, 1, 0, 1, 0, 0, 1, 1},
      {"[Config]\r\nOption=0\r\n", 1, 0, 1, 0, 0, 0, 0},
      {"[Config]\r\nOption=0\r\nOptionMonthly=1\r\n", 1, 0, 1, 0, 0, 0, 1},
      {"[Config]\r\nOption=-2\r\n", 1, 0, 1, 0, 0, -2, 0},
      {"[Config]\r\nBrokerID=1\r\nReference=0\r\nSecChart=0\r\nCreditOrder=3\r\nFX=1\r\n", 0, 1, 0, 3, 1, 1, 1},
  };
  for (const FlagsCase& c : cases) {
    // The file of the previous row has to go, or the row with a null ini would read it instead of
    // finding no file.
    std::filesystem::remove(Path("autoengine.ini"));
    if (c.ini) WriteBytes(Path("autoengine.ini"), c.ini);
    // Each load has to start again from the defaults: Option is -2 in the fourth row and 1 in the
    // fifth, which does not name it.
    autoengine::LoadSpotConfig(autoengine::kEngineSettingsFile);
    SCOPED_TRACE(c.ini ? c.ini : "no file");
    EXPECT_EQ(CSpotConfigInfo::GetUseReferenceObj(), c.reference);
    EXPECT_EQ(CSpotConfigInfo::GetUseBrokerID(), c.brokerID);
    EXPECT_EQ(CSpotConfigInfo::GetUseSecChart(), c.secChart);
    EXPECT_EQ(CSpotConfigInfo::GetCreditOrder(), c.creditOrder);
    EXPECT_EQ(CSpotConfigInfo::GetUseFXObj(), c.fx);
    EXPECT_EQ(CSpotConfigInfo::GetUseOptionObj(), c.option);
    EXPECT_EQ(CSpotConfigInfo::GetUseOptionMonthly(), c.optionMonthly);
  }
  // The delivered file holds every key at its default.
  autoengine::LoadSpotConfig((runFolder_ / "autoengine.ini").string().c_str());
  const autoengine::SpotConfigFlags& f = autoengine::GetSpotConfig();
  EXPECT_EQ(f.nBrokerID + f.nPrevBalance + f.nCreditOrder + f.nFX, 0);
  // Five switches that default to 1 are checked as one sum and the other four as a sum of 0, so a
  // failure shows a total and not which key differs.
  EXPECT_EQ(f.nReference + f.nInterestGroup + f.nSecChart + f.nOption + f.nOptionMonthly, 5);
  autoengine::LoadSpotConfig(autoengine::kEngineSettingsFile);
}

TEST_F(ConfigTest, TheScriptLimitsAreTheirKeysLeadingNumbersWithinBounds) {
  // Values outside the range are moved to its nearer end: 50 ms becomes 100 and 100000 becomes
  // 60000, while the heap stays within 64 to 4096. 99999999999 does not fit in 32 bits and still
  // has to end at 4096, not wrap. Text without a leading number gives the default, and the number
  // may have a blank or plus sign before it and letters after it.
  struct Case {
    const char* keys;
    int timeMs, heapMb;
  } cases[] = {
      {"", 5000, 512},
      {"ScriptTimeLimit=50\r\nScriptHeapLimit=10\r\n", 100, 64},
      {"ScriptTimeLimit=100000\r\nScriptHeapLimit=99999999999\r\n", 60000, 4096},
      {"ScriptTimeLimit=fast\r\nScriptHeapLimit=big\r\n", 5000, 512},
      {"ScriptTimeLimit= 2500ms\r\nScriptHeapLimit=+1024\r\n", 2500, 1024},
  };
  for (const Case& c : cases) {
    WriteBytes(Path("limits.ini"), std::string("[Config]\r\n") + c.keys);
    const autoengine::ScriptLimits limits = autoengine::ReadScriptLimits(Path("limits.ini").string().c_str());
    EXPECT_EQ(limits.nTimeLimitMs, c.timeMs) << c.keys;
    EXPECT_EQ(limits.nHeapLimitMb, c.heapMb) << c.keys;
  }
  const autoengine::ScriptLimits delivered = autoengine::ReadScriptLimits((runFolder_ / "autoengine.ini").string().c_str());
  EXPECT_EQ(delivered.nTimeLimitMs, 5000);
  EXPECT_EQ(delivered.nHeapLimitMb, 512);
}

TEST_F(ConfigTest, LoadingTheLibraryMadeTheExchangeFoldersBelowTheRunningProgram) {
  char path[4096] = {};
  ASSERT_GT(::GetModuleFileName(nullptr, path, sizeof path), 0u);
  // The folders are expected beside the executable, so the working directory of the test run does
  // not matter.
  const std::filesystem::path program = std::filesystem::path(path).parent_path();
  EXPECT_TRUE(std::filesystem::is_directory(program / "Spot" / "Import"));
  EXPECT_TRUE(std::filesystem::is_directory(program / "Spot" / "Export"));
  EXPECT_TRUE(autoengine::InitAutoengine());  // once only
}

TEST(WholeCharacterPrefix, ACutNeverSplitsAMultibyteCharacter) {
  const std::string two = "\xd6\xd0";              // one two-byte character
  const std::string four = "\x81\x30\x81\x30";     // one four-byte character
  // Limit and expected are byte counts. With "ab" and the four-byte character, a limit of 5 would
  // take three of its bytes, so the answer falls back to 2; a limit of 6 takes it whole.
  struct Case {
    std::string text;
    int limit, expected;
  } cases[] = {
      {"abc", 5, 3}, {"abc", 2, 2}, {"a" + two, 2, 1}, {"a" + two, 3, 3}, {"ab" + four, 5, 2},
      {"ab" + four, 6, 6}, {two + two, 3, 2}, {"", 4, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(autoengine::WholeCharacterPrefix(c.text.data(), static_cast<int>(c.text.size()), c.limit), c.expected)
        << c.limit;
}

// An editor of its own process, of a class of this test program's own.
class Editor {
 public:
  // Starts the process at once. If that fails, started_ stays FALSE and process_ null, so a test
  // has to check started() before it asks for the window or the records.
  Editor(const std::filesystem::path& output, const std::string& cls, const char* mode) : output_(output), class_(cls) {
    // An output file left from before must not be taken for this editor's records.
    std::filesystem::remove(output_);
    std::string command = std::string("\"") + AUTOENGINE_TEST_EDITOR + "\" \"" + output_.string() + "\" " + cls + " " + mode;
    STARTUPINFO si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // CreateProcess may write into the command line it is given, which is why it gets the string's
    // own buffer and not a constant.
    started_ = CreateProcess(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
    if (!started_) return;
    CloseHandle(pi.hThread);
    process_ = pi.hProcess;
    pid_ = pi.dwProcessId;
  }
  // An editor that is still running, such as one that hangs, is ended here. TerminateProcess only
  // starts the ending, so the second wait lets the process go before its handle is closed.
  ~Editor() {
    if (!process_) return;
    if (WaitForSingleObject(process_, 0) != WAIT_OBJECT_0) TerminateProcess(process_, 9);
    WaitForSingleObject(process_, 10000);
    CloseHandle(process_);
  }
  // Its window, once it shows (NULL when it does not).
  HWND Window() {
    // About 10 s at most, 1000 rounds of 10 ms, and less when the process ends before it shows a
    // window.
    for (int i = 0; i < 1000 && WaitForSingleObject(process_, 0) != WAIT_OBJECT_0; ++i) {
      HWND w = FindWindow(class_.c_str(), nullptr);
      DWORD pid = 0;
      // A window of the same class in another process does not count; the process id has to match
      // too.
      if (w && GetWindowThreadProcessId(w, &pid) && pid == pid_) return w;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return nullptr;
  }
  // The records it received ("<dwData> <cbData> <hex>" each), once it has ended by itself.
  std::vector<std::string> Received() {
    // The file is complete only when the process has ended. An editor started with a number ends
    // after that many records, so the number has to match the sends of the test.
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

std::string Hex(const void* data, size_t n) {
  std::string hex;
  char two[3];
  for (size_t i = 0; i < n; ++i) {
    // Without the cast to unsigned char a byte such as d6 could be widened as a negative number
    // and print as ffffffd6, which the buffer would cut to "ff".
    std::snprintf(two, sizeof two, "%02x", static_cast<const unsigned char*>(data)[i]);
    hex += two;
  }
  return hex;
}

// Builds the line the editor writes for one record, so n has to be the exact size in bytes and
// data must hold that many. Null data gives a dash, as in "2006 0 -" for a clear.
std::string Line(ULONG_PTR code, size_t n, const void* data) {
  return std::to_string(code) + " " + std::to_string(n) + " " + (data ? Hex(data, n) : "-");
}

class EditorLinkTest : public AutoengineTest {
 protected:
  void SetUp() override {
    AutoengineTest::SetUp();
    autoengine::ForgetScriptEditorClass();
    // The process id in the class name keeps test runs side by side from finding each other's
    // editor windows.
    class_ = "AutoengineTestEditor" + std::to_string(getpid());
  }
  void TearDown() override {
    autoengine::ForgetScriptEditorClass();
    AutoengineTest::TearDown();
  }
  // Replaces the whole file but does not make the link forget a name it already holds.
  void SetEditorKey(const std::string& value) {
    WriteBytes(Path("autoengine.ini"), "[Config]\r\nScriptEditor=" + value + "\r\n");
  }
  std::string class_;
};

TEST_F(EditorLinkTest, TheClassIsReadAgainWhileEmptyAndKeptOnceRead) {
  SetEditorKey("");
  EXPECT_EQ(ReadScriptEditorClass(), "");
  // With an empty key there is no class to look for. Sends return 0 when the record was not taken
  // and 7 when the test editor answered.
  EXPECT_EQ(autoengine::SendClearToScriptEditor(), 0);
  // No editor window of the class: dropped.
  SetEditorKey(class_ + "x");
  EXPECT_EQ(autoengine::SendClearToScriptEditor(), 0);
  // The send above has fixed the name with the extra x, so it must be forgotten before the empty
  // key can be seen.
  autoengine::ForgetScriptEditorClass();
  SetEditorKey("");
  EXPECT_EQ(autoengine::SendClearToScriptEditor(), 0);
  // The key set while the process runs is read at the next send, then kept.
  Editor editor(Path("received.txt"), class_, "2");
  ASSERT_TRUE(editor.started());
  ASSERT_NE(editor.Window(), nullptr);
  SetEditorKey(class_);
  EXPECT_EQ(autoengine::SendClearToScriptEditor(), 7);
  SetEditorKey(class_ + "x");
  // The file now names a class without a window. Had it been read again, this send would return 0.
  EXPECT_EQ(autoengine::SendClearToScriptEditor(), 7);
  EXPECT_EQ(editor.Received(), (std::vector<std::string>{"2006 0 -", "2006 0 -"}));
  // A name of 255 characters is read whole.
  SetEditorKey(std::string(255, 'c'));
  EXPECT_EQ(ReadScriptEditorClass().GetLength(), 255);
}

TEST_F(EditorLinkTest, TheRecordsArriveByteForByte) {
  SetEditorKey(class_);
  Editor editor(Path("received.txt"), class_, "5");
  ASSERT_TRUE(editor.started());
  ASSERT_NE(editor.Window(), nullptr);
  std::vector<std::string> expected;

  // An empty print: the name area and one zero.
  EXPECT_EQ(autoengine::SendPrintToScriptEditor("Spot%d", "", 0), 7);
  // 52 bytes are the 51 of the name area and the zero that ends the empty text; the initializer
  // fills everything after the name with zeros.
  char empty[52] = "Spot%d";
  expected.push_back(Line(SCRIPTEDITOR_PRINT, 52, empty));

  // A long name and text are cut at their last whole character: the name's 50th byte would be
  // the first half of a two-byte character.
  const std::string name = std::string(49, 'n') + "\xd6\xd0";
  const std::string text = std::string(SCRIPT_PRINT_RECORD::kMaxText - 1, 't') + "\xd6\xd0" + "more";
  EXPECT_EQ(autoengine::SendPrintToScriptEditor(name.c_str(), text.c_str(), static_cast<int>(text.size())), 7);
  // The 49 bytes kept leave two zeros at the end of the 51-byte name area. The text likewise loses
  // the character that would straddle kMaxText, so the record is 51 + kMaxText bytes with its
  // closing zero.
  std::string cut(51, '\0');
  std::memcpy(cut.data(), name.data(), 49);
  cut += std::string(SCRIPT_PRINT_RECORD::kMaxText - 1, 't') + '\0';
  expected.push_back(Line(SCRIPTEDITOR_PRINT, cut.size(), cut.data()));

  // A message: line, column, kind, the name with its percent sign and the text as they are.
  EXPECT_EQ(autoengine::SendMessageToScriptEditor("100%s", "a %s b", kScriptMessageError, 3, 9), 7);
  SCRIPT_MESSAGE_RECORD message;
  // The whole record is sent at its fixed size, so the unused ends of its text fields are compared
  // too and have to be zero.
  std::memset(&message, 0, sizeof message);
  message.nLine = 3;
  message.nColumn = 9;
  message.nKind = 2;
  std::strcpy(message.szName, "100%s");
  std::strcpy(message.szText, "a %s b");
  expected.push_back(Line(SCRIPTEDITOR_MESSAGE, sizeof message, &message));

  EXPECT_EQ(autoengine::SendClearToScriptEditor(), 7);
  expected.push_back(Line(SCRIPTEDITOR_CLEAR, 0, nullptr));
  EXPECT_EQ(autoengine::SendResultPathToScriptEditor("C:\\Spot\\1.qsdb"), 7);
  // The path travels without its closing zero: 14 characters, 14 bytes.
  expected.push_back(Line(SCRIPTEDITOR_DBRESULT, 14, "C:\\Spot\\1.qsdb"));

  EXPECT_EQ(editor.Received(), expected);
}

TEST_F(EditorLinkTest, AnEditorThatDoesNotAnswerDelaysASendByTheBoundOnly) {
  SetEditorKey(class_);
  Editor hung(Path("received.txt"), class_, "hang");
  ASSERT_TRUE(hung.started());
  ASSERT_NE(hung.Window(), nullptr);
  // A steady clock keeps changes of the system time out of the measurement. The 2000 ms added to
  // the bound below allow for a busy machine.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(autoengine::SendMessageToScriptEditor("s", "to an editor that does not answer", kScriptMessageError), 0);
  const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  // The editor sleeps for 10 s before it would answer; the send waits for the bound.
  EXPECT_LT(waited.count(), static_cast<long>(kScriptEditorSendTimeoutMs) + 2000);
}

}  // namespace config_tests
