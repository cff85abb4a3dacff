// Signals imported by another process: every started strategy gets them, in address order;
// a block that is short or whose texts are not terminated, and any other dwData, are ignored.
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "autoengine/importsignal.h"
#include "engine_support.h"
#include "platform/testing/display.h"
#include "platform/winprocess.h"
#include "platform/winuser.h"

namespace importsignal_tests {

using engine_test::EngineTest;

// The block is laid out by fixed offsets: first text at 0 (256 bytes), flag at 256, second text at
// 257 (256 bytes), int at 513, double at 517, third text from 525 to the end.
TEST(ImportSignalBlock, TheFixedPartAndTerminatedTextsAreRequired) {
  std::vector<char> block(530, '\0');
  std::strcpy(block.data(), "a");
  block[256] = 1;
  std::strcpy(block.data() + 257, "b");
  const int value = -3;
  // Copied bytewise because offset 513 is not aligned for an int, nor 517 for a double.
  std::memcpy(block.data() + 513, &value, 4);
  const double number = 1.25;
  std::memcpy(block.data() + 517, &number, 8);
  std::strcpy(block.data() + 525, "c");
  IMPORT_SIGNAL s;
  ASSERT_TRUE(ParseImportSignal(block.data(), block.size(), s));
  EXPECT_EQ(s.strFirst, "a");
  EXPECT_TRUE(s.bFlag);
  EXPECT_EQ(s.strSecond, "b");
  EXPECT_EQ(s.nValue, -3);
  EXPECT_EQ(s.dValue, 1.25);
  EXPECT_EQ(s.strThird, "c");
  IMPORT_SIGNAL untouched;
  untouched.strFirst = "kept";
  // The fixed part is 256 + 1 + 256 + 4 + 8 = 525 bytes, so at this size not even the third text's
  // terminator is there.
  EXPECT_FALSE(ParseImportSignal(block.data(), 525, untouched));  // no third text
  std::vector<char> empty = block;
  empty[525] = '\0';
  // This parse succeeds and overwrites the output, so the marker has to be set again before the
  // refusals below.
  EXPECT_TRUE(ParseImportSignal(empty.data(), 526, untouched));  // an empty third text
  untouched.strFirst = "kept";
  std::vector<char> open = block;
  // Fills bytes 257 to 512, which leaves the second text without a terminator before the int
  // begins.
  std::memset(open.data() + 257, 'y', 256);
  EXPECT_FALSE(ParseImportSignal(open.data(), open.size(), untouched));
  std::vector<char> tail = block;
  // The last five bytes, 525 to 529, lose their terminator, so the third text would run past the
  // end of the block.
  std::memset(tail.data() + 525, 'z', 5);
  EXPECT_FALSE(ParseImportSignal(tail.data(), tail.size(), untouched));
  EXPECT_FALSE(ParseImportSignal(nullptr, 600, untouched));
  // The refused parses since the reset have left the output as it was.
  EXPECT_EQ(untouched.strFirst, "kept");
}

class ImportSignalTest : public EngineTest {};

TEST_F(ImportSignalTest, ASignalFromAnotherProcessReachesEveryStartedStrategy) {
  // The process id keeps the importer's FindWindow from reaching the window of another test run.
  const std::string cls = "AutoengineTestNotify" + std::to_string(getpid());
  autoengine_test::WriteBytes(Path("autostudio.ipc"), "[IPC]\r\nCoreClass=" + cls + "\r\nImportSignal=4321\r\n");
  const std::string script =
      "var got = ''; function Main_OnImportSignal(a, b, c, d, e, f) { got += [a, b, c, d, e, f].join(',') + ';'; }";
  // The third engine is created like the others but is not run below.
  CWrapSpotCore first, second, loaded;
  for (CWrapSpotCore* engine : {&first, &second, &loaded}) {
    const std::string path = Strategy("import", "", script);
    ASSERT_EQ(engine->Create(path.c_str(), &host_, &parent_), 1);
  }
  ASSERT_EQ(first.Run(0), 1);
  ASSERT_EQ(second.Run(0), 1);
  // The importer's send is answered by this thread's message loop while it waits for the program.
  auto send = [&](const char* dwData, const char* mode) -> DWORD {
    std::string command = std::string("\"") + AUTOENGINE_TEST_IMPORTER + "\" " + cls + " " + dwData + " " + mode;
    STARTUPINFO si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // CreateProcess needs a writable command line, hence data() of a local string; 99 is not among
    // the importer's own exit codes.
    if (!CreateProcess(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return 99;
    CloseHandle(pi.hThread);
    // The result WAIT_OBJECT_0 + 1 means that messages are waiting; the end of the process or ten
    // seconds of silence ends the loop.
    while (MsgWaitForMultipleObjects(1, &pi.hProcess, FALSE, 10000, QS_ALLINPUT) == WAIT_OBJECT_0 + 1)
      platform::test::PumpMessages();
    DWORD code = 98;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hProcess);
    return code;
  };
  ASSERT_EQ(send("4321", "full"), 0u);
  const std::string one = "sig,true,IF2701,7,2.5,note;";
  EXPECT_EQ(Eval(first, "got"), one);
  EXPECT_EQ(Eval(second, "got"), one);
  EXPECT_EQ(Eval(loaded, "typeof got"), "undefined");  // not started: not on the list
  // Ignored: another dwData, 0, a short block, an unterminated text.
  for (auto [dwData, mode] : {std::pair{"4322", "full"}, std::pair{"0", "full"}, std::pair{"4321", "short"},
                              std::pair{"4321", "open"}})
    EXPECT_EQ(send(dwData, mode), 0u);
  // The four sends ended with 0, so they arrived; the unchanged texts show that the engines did
  // not act on them.
  EXPECT_EQ(Eval(first, "got"), one);
  EXPECT_EQ(Eval(second, "got"), one);
}

}  // namespace importsignal_tests
