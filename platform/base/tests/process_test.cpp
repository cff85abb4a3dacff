/*
 * Runs real child processes against the Windows-style process calls by starting this same test
 * program again in a helper role. A child enters through ProcessChild.DISABLED_Run, which picks
 * the role named by its "child:" argument, passes on the arguments after it and makes the role's
 * result the exit code. The parent reads that code back, usually through RunChild, so a role
 * reports its findings as a small number or, for "report", in a file. The fixture gives each test
 * its own temp directory, and children inherit the environment that points there.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "childproc.h"
#include "platform/detail/modules.h"
#include "platform/detail/process.h"
#include "platform/winfile.h"
#include "platform/winkernel.h"
#include "platform/winprocess.h"

// The child side of every two-process test.
TEST(ProcessChild, DISABLED_Run) {
  const auto& args = platform::CommandLineArguments();
  std::string role;
  std::vector<std::string> rest;
  for (size_t i = 1; i < args.size(); ++i) {
    // Arguments before the role, such as the gtest flags, are passed over. "child:exit 9" gives
    // role "exit" and rest {"9"}; a later argument that also starts with "child:" is plain data,
    // because role is already set.
    if (role.empty() && args[i].rfind("child:", 0) == 0)
      role = args[i].substr(6);
    else if (!role.empty())
      rest.push_back(args[i]);
  }
  // Reached when someone runs the disabled tests without naming a role.
  if (role.empty()) GTEST_SKIP() << "runs only as a helper process";
  auto it = childproc::Roles().find(role);
  // 99 means an unknown role. The roles use 98 for a missing argument and 97 for a failed call, so
  // these do not mix with their results 0 and 1.
  int code = it == childproc::Roles().end() ? 99 : it->second(rest);
  // _exit skips the stdio flush, static destructors and gtest's summary, so buffered output has to
  // be flushed by hand first.
  std::fflush(nullptr);
  _exit(code);
}

namespace {

int ExitRole(const std::vector<std::string>& a) { return a.empty() ? 0 : std::atoi(a[0].c_str()); }
int SleepRole(const std::vector<std::string>&) {
  // pause returns after a handled signal, hence the loop: this child ends only when something ends
  // it.
  for (;;) pause();
}
// Writes its current directory and its arguments, one a line, to the file named first.
int ReportRole(const std::vector<std::string>& a) {
  if (a.empty()) return 98;
  std::ofstream out(platform::AcpToUtf8(a[0]));
  char buf[4096];
  out << (getcwd(buf, sizeof(buf)) ? buf : "?") << "\n";
  for (size_t i = 1; i < a.size(); ++i) out << a[i] << "\n";
  return 0;
}
// Returns 0 when the name was free, 1 when another holder has it and 97 when no token came back.
// The token lives until the return, so the claim is held while the result is worked out.
int ClaimRole(const std::vector<std::string>& a) {
  bool elsewhere = false;
  auto token = platform::ClaimSystemName(a.at(0), &elsewhere);
  return !token ? 97 : elsewhere ? 1 : 0;
}
// Creates a named mutex, as a program's single-instance check does: 1 when it already existed.
int MutexRole(const std::vector<std::string>& a) {
  HANDLE m = CreateMutex(nullptr, FALSE, a.at(0).c_str());
  if (!m) return 97;
  // A handle comes back in both cases; only the last error tells a new mutex from an existing one,
  // so it is read before any other call can change it.
  return GetLastError() == ERROR_ALREADY_EXISTS ? 1 : 0;
}
// These static objects register the roles before main runs, so the table is filled when the child
// looks its role up.
childproc::RegisterRole r1("exit", ExitRole), r2("sleep", SleepRole), r3("report", ReportRole),
    r4("claim", ClaimRole), r5("mutex", MutexRole);

// Gives each test a fresh directory in dir_ and points XDG_RUNTIME_DIR at it, then puts the
// environment back and deletes the directory.
class ProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X characters, so this must be a writable array.
    char tmpl[] = "/tmp/proctestXXXXXX";
    ASSERT_NE(nullptr, mkdtemp(tmpl));
    dir_ = tmpl;
    // Lock files and sockets of the session go to the temp directory (children inherit it).
    const char* old = getenv("XDG_RUNTIME_DIR");
    // Presence is kept apart from the value, so that a variable that was unset is unset again and
    // not left empty.
    hadRuntime_ = old != nullptr;
    if (old) oldRuntime_ = old;
    setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
  }
  void TearDown() override {
    if (hadRuntime_)
      setenv("XDG_RUNTIME_DIR", oldRuntime_.c_str(), 1);
    else
      unsetenv("XDG_RUNTIME_DIR");
    std::string cmd = "rm -rf '" + dir_ + "'";
    ASSERT_EQ(0, system(cmd.c_str()));
  }
  // Starts the child and waits for it; returns the exit code.
  DWORD RunChild(std::string cmd, const char* directory = nullptr, DWORD* pid = nullptr) {
    STARTUPINFO si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    // With no application name the program is taken from the command line. The call wants a
    // writable buffer, which is why cmd is passed by value.
    if (!CreateProcess(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, directory, &si, &pi)) {
      ADD_FAILURE() << "CreateProcess failed: " << GetLastError();
      return 0xFFFFFFFF;
    }
    if (pid) *pid = pi.dwProcessId;
    // The limit keeps a hung child from blocking the whole run; the exit code read next would then
    // be STILL_ACTIVE.
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(pi.hProcess, 30000));
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return code;
  }
  // An empty line counts as an entry, so an empty last argument written by the report role is
  // still seen. A file that cannot be opened gives an empty list.
  std::vector<std::string> Lines(const std::string& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    std::string line;
    while (std::getline(in, line)) out.push_back(line);
    return out;
  }
  std::string dir_;
  bool hadRuntime_ = false;
  std::string oldRuntime_;
};

TEST_F(ProcessTest, ExitCodeAfterWait) {
  EXPECT_EQ(42u, RunChild(childproc::CommandLine("exit", {"42"})));
  EXPECT_EQ(0u, RunChild(childproc::CommandLine("exit", {"0"})));
}

TEST_F(ProcessTest, ModuleNameMappingDirectoryAndArguments) {
  // "ChildProg.exe" finds the program "childprog" in any letter case.
  std::string link = dir_ + "/childprog";
  ASSERT_EQ(0, symlink(platform::ProgramPath().c_str(), link.c_str()));
  ASSERT_EQ(0, mkdir((dir_ + "/Work").c_str(), 0700));
  std::string out = dir_ + "/report.txt";
  // Each argument strains one quoting rule: a blank, an inner quote, a backslash right before the
  // closing quote, and an empty string.
  std::vector<std::string> args{out, "two words", "quote\"inside", "trailing\\", ""};
  std::string cmd = childproc::CommandLine("report", args, dir_ + "\\ChildProg.exe");
  std::string work = dir_ + "\\WORK";  // the folder in another letter case
  EXPECT_EQ(0u, RunChild(cmd, work.c_str()));
  auto lines = Lines(out);
  // The directory and four arguments make five lines; the first argument is the report's own path
  // and is not written.
  ASSERT_EQ(5u, lines.size());
  char real[4096];
  // getcwd reports a path with links resolved, so the expected one is resolved as well. It also
  // has the spelling on disk, "Work", not the "WORK" that was asked for.
  ASSERT_NE(nullptr, realpath((dir_ + "/Work").c_str(), real));
  EXPECT_EQ(real, lines[0]);
  EXPECT_EQ("two words", lines[1]);
  EXPECT_EQ("quote\"inside", lines[2]);
  EXPECT_EQ("trailing\\", lines[3]);
  EXPECT_EQ("", lines[4]);

  // A bare name is looked up in the current directory too.
  char old[4096];
  // The current directory belongs to the whole process, so it is put back before the result is
  // checked.
  ASSERT_NE(nullptr, getcwd(old, sizeof(old)));
  ASSERT_EQ(0, chdir(dir_.c_str()));
  std::string bare = childproc::CommandLine("exit", {"5"}, "childprog.exe");
  DWORD code = RunChild(bare);
  ASSERT_EQ(0, chdir(old));
  EXPECT_EQ(5u, code);
}

TEST_F(ProcessTest, MissingProgramsAndFolders) {
  // A missing file and a missing folder on the way to it give different errors. cmd is not const
  // because CreateProcess gets it as a writable buffer.
  struct Case {
    std::string cmd;
    DWORD error;
  } cases[] = {
      {"no-such-program-here.exe arg", ERROR_FILE_NOT_FOUND},
      {dir_ + "\\missing\\prog.exe", ERROR_PATH_NOT_FOUND},
      {dir_ + "\\prog.exe", ERROR_FILE_NOT_FOUND},
  };
  for (Case& k : cases) {
    SCOPED_TRACE(k.cmd);
    PROCESS_INFORMATION pi{};
    STARTUPINFO si{};
    EXPECT_FALSE(CreateProcess(nullptr, k.cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    EXPECT_EQ(k.error, GetLastError());
  }
  // WinExec returns its error code directly; values above 31 mean success.
  EXPECT_EQ(UINT(ERROR_FILE_NOT_FOUND), WinExec("no-such-program-here.exe", 1));
  EXPECT_GT(WinExec(childproc::CommandLine("exit", {"0"}).c_str(), 1), 31u);
  std::string cmd = childproc::CommandLine("exit", {"0"});
  PROCESS_INFORMATION pi{};
  STARTUPINFO si{};
  // The command itself is good here, so the starting folder is the only possible cause of the
  // failure.
  std::string bad = dir_ + "/nowhere";
  EXPECT_FALSE(CreateProcess(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, bad.c_str(), &si, &pi));
  EXPECT_EQ(DWORD(ERROR_DIRECTORY), GetLastError());
}

TEST_F(ProcessTest, TerminateOpenAndList) {
  std::string cmd = childproc::CommandLine("sleep", {});
  STARTUPINFO si{};
  PROCESS_INFORMATION pi{};
  ASSERT_TRUE(CreateProcess(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  EXPECT_EQ(pi.dwProcessId, GetProcessId(pi.hProcess));
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
  EXPECT_EQ(DWORD(STILL_ACTIVE), code);
  // A zero timeout only asks for the state and does not wait.
  EXPECT_EQ(DWORD(WAIT_TIMEOUT), WaitForSingleObject(pi.hProcess, 0));

  // The process shows in the listing with us as its parent.
  HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  ASSERT_NE(INVALID_HANDLE_VALUE, snap);
  PROCESSENTRY32 pe{};
  // The size must be set before the first call, which uses it to check the structure.
  pe.dwSize = sizeof(pe);
  bool seen = false;
  for (BOOL ok = Process32First(snap, &pe); ok; ok = Process32Next(snap, &pe)) {
    if (pe.th32ProcessID == pi.dwProcessId) {
      seen = true;
      EXPECT_EQ(GetCurrentProcessId(), pe.th32ParentProcessID);
      EXPECT_NE(nullptr, strstr(pe.szExeFile, ".exe"));
    }
  }
  // Tells a listing that reached its end from one that broke off with another error.
  EXPECT_EQ(DWORD(ERROR_NO_MORE_FILES), GetLastError());
  EXPECT_TRUE(seen);
  CloseHandle(snap);

  // A second, independent handle: ending the process through it must signal both handles, and the
  // first must report exit code 7.
  HANDLE other = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, pi.dwProcessId);
  ASSERT_NE(nullptr, other);
  ASSERT_TRUE(TerminateProcess(other, 7));
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(pi.hProcess, 30000));
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(other, 30000));
  ASSERT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
  EXPECT_EQ(7u, code);
  // A process that has already ended cannot be terminated again.
  EXPECT_FALSE(TerminateProcess(pi.hProcess, 8));
  CloseHandle(other);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);

  EXPECT_EQ(nullptr, OpenProcess(SYNCHRONIZE, FALSE, 0));
  EXPECT_EQ(DWORD(ERROR_INVALID_PARAMETER), GetLastError());
}

TEST_F(ProcessTest, ShellExecuteOpensOnlyWhatItShould) {
  std::vector<std::string> opened;
  // Records targets instead of opening them. The lambda refers to the local list, so the previous
  // opener is put back before the list goes away.
  auto previous = platform::SetDesktopOpener([&](const std::string& t) {
    opened.push_back(t);
    return true;
  });
  std::string file = dir_ + "/Notes.TXT";
  std::ofstream(file) << "x";
  // 42 stands for any result above 32, since ShellExecute reports errors as values up to 32. An
  // empty opened means the opener must not be called at all.
  struct Case {
    std::string target;
    intptr_t result;  // 42 = success
    std::string opened;
  } cases[] = {
      {"http://quotes.example/a?b=1&c=2", 42, "http://quotes.example/a?b=1&c=2"},
      {"HTTPS://quotes.example/", 42, "HTTPS://quotes.example/"},
      {"file:///tmp/x.html", 42, "file:///tmp/x.html"},
      {"mailto:someone@example.com", SE_ERR_NOASSOC, ""},
      {"javascript:alert(1)", SE_ERR_NOASSOC, ""},
      {"ftp://host/x", SE_ERR_NOASSOC, ""},
      {"http://bad\nline", SE_ERR_FNF, ""},
      {dir_ + "\\notes.txt", 42, file},
      {dir_ + "\\absent.txt", SE_ERR_FNF, ""},
      {dir_ + "\\absent\\x.txt", SE_ERR_PNF, ""},
      {"no-such-program-here.exe", SE_ERR_FNF, ""},
      {"0", SE_ERR_FNF, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.target);
    opened.clear();
    intptr_t r = reinterpret_cast<intptr_t>(ShellExecute(nullptr, nullptr, k.target.c_str(), nullptr, nullptr, 10));
    if (k.result == 42)
      EXPECT_GT(r, 32);
    else
      EXPECT_EQ(k.result, r);
    if (k.opened.empty()) {
      EXPECT_TRUE(opened.empty());
    } else {
      ASSERT_EQ(1u, opened.size());
      EXPECT_EQ(k.opened, opened[0]);
    }
  }
  EXPECT_EQ(SE_ERR_NOASSOC,
            reinterpret_cast<intptr_t>(ShellExecute(nullptr, "print", file.c_str(), nullptr, nullptr, 1)));

  // A program of the system by name, in the folder given, with parameters.
  ASSERT_EQ(0, symlink(platform::ProgramPath().c_str(), (dir_ + "/childprog").c_str()));
  SHELLEXECUTEINFO sei{};
  sei.cbSize = sizeof(sei);
  // Without this flag no process handle is returned to wait on.
  sei.fMask = SEE_MASK_NOCLOSEPROCESS;
  sei.lpVerb = "Open";
  sei.lpFile = "childprog.exe";
  // The child's entry is a disabled test, so it needs both the filter and the flag that enables
  // disabled tests.
  std::string params = "--gtest_also_run_disabled_tests --gtest_filter=ProcessChild.DISABLED_Run --gtest_brief=1 child:exit 9";
  sei.lpParameters = params.c_str();
  sei.lpDirectory = dir_.c_str();
  ASSERT_TRUE(ShellExecuteEx(&sei));
  ASSERT_NE(nullptr, sei.hProcess);
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(sei.hProcess, 30000));
  DWORD code = 0;
  GetExitCodeProcess(sei.hProcess, &code);
  EXPECT_EQ(9u, code);
  CloseHandle(sei.hProcess);
  // The list was last cleared for the final table case, so this covers the "print" call and the
  // program start alike.
  EXPECT_TRUE(opened.empty());
  platform::SetDesktopOpener(previous);
}

TEST_F(ProcessTest, SystemNamesAreSeenAcrossProcesses) {
  // The process id keeps test runs going on at the same time from sharing a name.
  std::string name = "proctest-single-instance-" + std::to_string(getpid());
  // Starts as true so that the false expected below must have been written by the call.
  bool elsewhere = true;
  auto token = platform::ClaimSystemName(name, &elsewhere);
  ASSERT_NE(nullptr, token);
  EXPECT_FALSE(elsewhere);
  EXPECT_TRUE(platform::SystemNameHeld(name));
  EXPECT_EQ(1u, RunChild(childproc::CommandLine("claim", {name})));
  // Dropping the token gives up the name, so the next child finds it free.
  token.reset();
  EXPECT_FALSE(platform::SystemNameHeld(name));
  EXPECT_EQ(0u, RunChild(childproc::CommandLine("claim", {name})));
}

TEST_F(ProcessTest, NamedMutexTellsASecondInstanceItExists) {
  std::string name = "Global\\proctest-instance-" + std::to_string(getpid());
  HANDLE m = CreateMutex(nullptr, TRUE, name.c_str());
  ASSERT_NE(nullptr, m);
  EXPECT_EQ(static_cast<DWORD>(ERROR_SUCCESS), GetLastError());
  EXPECT_EQ(1u, RunChild(childproc::CommandLine("mutex", {name})));
  // The mutex was created as owned, so it is released before its handle is closed. The first child
  // has exited by now, so this was the last handle and the name disappears with it.
  ReleaseMutex(m);
  CloseHandle(m);
  EXPECT_EQ(0u, RunChild(childproc::CommandLine("mutex", {name})));
}

}  // namespace
