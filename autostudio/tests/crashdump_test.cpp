// Crash dumps: a child of the test that faults leaves its report in the dump folder under
// the program's name and the time; a fatal error of the script runtime leaves its text.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <v8.h>

#include <filesystem>
#include <vector>

#include "app/crashdump.h"
#include "platform/scriptruntime.h"
#include "support.h"

namespace crashdump_test {

using studio_test::StudioTest;

// The store goes through a null pointer, so the kernel raises SIGSEGV for address 0, the address
// the report is later searched for. The pointer and its target are both volatile, so the optimiser
// can neither reason from the null value nor drop the store.
[[gnu::noinline]] void NullWrite() {
  volatile int* volatile p = nullptr;
  *p = 1;
}

// Calling ToLocalChecked on an empty MaybeLocal is a fatal error in V8, not an exception a script
// could catch, so the process aborts inside Run.
[[gnu::noinline]] void ScriptRuntimeFatal() {
  platform::ScriptContext context(platform::kScriptHeapLimitMinMb);
  context.AddFunction(u"misuse", [](const std::vector<VARIANT>&, VARIANT*) {
    (void)v8::MaybeLocal<v8::Value>().ToLocalChecked();
  });
  context.Run(u"misuse()");
}

class CrashDumpTest : public StudioTest {
 protected:
  // The child's status; its error output in errors.txt.
  int RunChild(void (*fn)(), const std::string& folder) {
    const std::string errors = Path("errors.txt").string();
    const pid_t pid = ::fork();
    // Only the child goes in here. Should fn return, _exit(0) gives a normal status, which the
    // callers' WIFSIGNALED check rejects, and skips the exit handlers copied from the test
    // process.
    if (pid == 0) {
      struct rlimit none {};
      ::setrlimit(RLIMIT_CORE, &none);
      // Redirected before the dump folder is set, so a message about that folder also lands in the
      // file.
      std::freopen(errors.c_str(), "w", stderr);
      autostudio::SetDumpFolder(folder.c_str());
      fn();
      ::_exit(0);
    }
    // Waiting for the child to end means its report and errors.txt are complete before the test
    // reads them.
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
  }
  // The reports in the folder.
  std::vector<std::filesystem::path> Dumps(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> out;
    std::error_code error;
    // With the error_code form a folder that does not exist yields an empty list instead of an
    // exception, and the size check of the caller then fails.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) out.push_back(entry.path());
    return out;
  }
};

TEST_F(CrashDumpTest, AFaultWritesItsReportInTheDumpFolder) {
  const int status = RunChild(NullWrite, Folder() + "Spot\\dmp\\");
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);
  const auto dumps = Dumps(folder_ / "Spot" / "dmp");
  ASSERT_EQ(dumps.size(), 1u) << "the folder is made";
  const std::string name = dumps[0].filename().string();
  // autostudio_tests.yy.mm.dd.hh.mm.ss.dmp
  ASSERT_EQ(name.rfind("autostudio_tests.", 0), 0u) << name;
  // For autostudio_tests.25.03.07.14.05.09.dmp the rest is .25.03.07.14.05.09.dmp: six groups of a
  // dot and two digits make 18 characters, and .dmp makes 22.
  const std::string stamp = name.substr(std::string("autostudio_tests").size());
  ASSERT_EQ(stamp.size(), 22u) << name;
  for (size_t i = 0; i < 18; i += 3) {
    EXPECT_EQ(stamp[i], '.') << name;
    EXPECT_TRUE(isdigit(stamp[i + 1]) && isdigit(stamp[i + 2])) << name;
  }
  EXPECT_EQ(stamp.substr(18), ".dmp");
  const std::string text = studio_test::ReadBytes(dumps[0]);
  for (const char* part : {"Exception code: S[C0000005 ACCESS_VIOLATION]E", "Access address: S[0000000000000000]E",
                           "\nRegisters:\nRAX:", "\nCall stack:\n", "\nLoaded modules:\n"})
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
  // The search starts at the call stack heading, so the program's name earlier in the report does
  // not count. Without that heading the start is npos and nothing is found.
  EXPECT_NE(text.find("autostudio_tests(", text.find("\nCall stack:\n")), std::string::npos) << "a back trace";
}

TEST_F(CrashDumpTest, AScriptRuntimeFatalErrorLeavesItsText) {
  const int status = RunChild(ScriptRuntimeFatal, Folder());
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGABRT);
  std::vector<std::filesystem::path> dumps;
  // RunChild puts errors.txt into this same folder, so the reports are picked out by extension.
  for (const auto& path : Dumps(folder_))
    if (path.extension() == ".dmp") dumps.push_back(path);
  ASSERT_EQ(dumps.size(), 1u);
  const std::string text = studio_test::ReadBytes(dumps[0]);
  EXPECT_NE(text.find("Script fatal error: S[JavaScript runtime fatal error in v8::ToLocalChecked"), std::string::npos)
      << text;
}

TEST_F(CrashDumpTest, AFolderThatCannotBeMadeIsSaid) {
  // An ordinary file stands where the path needs a folder, so dmp cannot be made below it. The
  // child must still end by its signal.
  studio_test::WriteBytes(Path("file"), "x");
  const int status = RunChild(NullWrite, Folder() + "file\\dmp\\");
  ASSERT_TRUE(WIFSIGNALED(status));
  const std::string errors = studio_test::ReadBytes(Path("errors.txt"));
  EXPECT_NE(errors.find("Cannot create file("), std::string::npos) << errors;
  EXPECT_NE(errors.find("dmp"), std::string::npos) << "with the path: " << errors;
}

TEST(CrashDumpName, TheProgramAndTheLocalTime) {
  SYSTEMTIME t{};
  t.wYear = 2025;
  t.wMonth = 3;
  t.wDay = 7;
  t.wHour = 14;
  t.wMinute = 5;
  t.wSecond = 9;
  EXPECT_EQ(autostudio::DumpFileName("autostudio", t), "autostudio.25.03.07.14.05.09.dmp");
}

}  // namespace crashdump_test
